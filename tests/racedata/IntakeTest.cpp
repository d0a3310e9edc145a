// The intake: which reports are admitted, and what each mode and edition stores from them
// (new records, values left in the free slot, per-number times and the two pairing values).
#include <cstring>
#include <functional>
#include <vector>

#include "RaceDataSupport.h"

namespace {

using rd::Rapport;
using rd::Sec;
using rd::T;

// Gives stored record i straight from the global record table. It is only meaningful after
// rd::Preparer has pointed Q86RaceCrG at the test tables. Index Q86RaceNbCrG is the free slot just
// past the committed records, which some cases read to see values that were pended but not
// committed.
const Q86RaceCr& Cr(int i) {
    return Q86RaceCrG[i];
}

// One table-driven intake case. It names a mode and an edition, lists reports that are fed in
// order through rd::Inserer, and gives the number of records that must end up committed. It can
// also carry checks to run afterwards and a setup step that runs after Preparer and before the
// first report.
struct CasIntake {
    const char* Nom;
    int Mode;
    int Edition;
    std::vector<Rapport> Rapports;
    // Compared with Q86RaceNbCrG, so it counts committed records only. A number pended in the free
    // slot does not count.
    int NbAttendu;
    std::function<void()> Verifier;   // may be empty
    std::function<void()> Avant = {}; // sets the link record up before the reports
};

// Built once, on the first call, as a function-local static. Every case starts again from
// rd::Preparer, so no record, pending number or held intermediate carries over from the case
// before it.
const std::vector<CasIntake>& Cas() {
    static const std::vector<CasIntake> c = {
        {"stopwatch: laps to the record before, also an event record",
         ZT_MODE_STOPWATCH,
         ZT_EDITION_WINTER,
         {{3, 1, 'R', 'R', Sec(10, 50000)},
          {9999, 2, 'A', 'T', Sec(14)},
          {4, 3, 'R', 'R', Sec(12, 25000)}},
         3,
         [] {
             // In stopwatch mode the first record has a zero gap, and each later record takes the
             // absolute difference to the record before it. Event record 9999 at 14 s gives 14 −
             // 10.50 = 3.50, and number 4 at 12.25 s gives |12.25 − 14| = 1.75. The event record
             // is stored and takes part in the chain.
             EXPECT_TEMPS(Cr(0).TEcart, T(0, 0, 0));
             EXPECT_TEMPS(Cr(1).TEcart, Sec(3, 50000));
             EXPECT_TEMPS(Cr(2).TEcart, Sec(1, 75000)); // absolute difference
             EXPECT_EQ(Cr(1).Num, 9999);
             EXPECT_EQ(Cr(2).Code, 3);
             EXPECT_TEMPS(Cr(2).TTemps, Sec(12, 25000));
         }},
        {"time: start = time + device clock, past midnight",
         ZT_MODE_TIME,
         ZT_EDITION_JUMPING,
         {{5, 9, 'T', 'R', Sec(10, 50000)}},
         1,
         [] {
             // The device clock of 23:59:55 plus 10.50 s gives 24:00:05.50. That is expected as
             // 0:00:05.50 with one day carried, so the sum rolls over midnight.
             EXPECT_TEMPS(Cr(0).TDepart, T(0, 0, 5, 50000, 1));
             EXPECT_TEMPS(Cr(0).TTemps, Sec(10, 50000));
             EXPECT_EQ(Cr(0).Code, 9);
         },
         [] {
             // Puts the device clock five seconds before midnight, so that adding the report time
             // must cross into the next day.
             ZtComG.ZtComHorloge.Heure = 23;
             ZtComG.ZtComHorloge.Minute = 59;
             ZtComG.ZtComHorloge.Seconde = 55;
             ZtComG.ZtComHorloge.Jour = 14; // the date takes no part
         }},
        {"pilot A: a result before any clock reply changes nothing",
         ZT_MODE_A,
         ZT_EDITION_PILOT,
         {{17, 3, 'R', 'R', Sec(60)}},
         0,
         [] { EXPECT_EQ(Cr(0).Num, 0); }},
        {"pilot A: clock replies numbered 0, 1, 2; a result renumbers the last one",
         ZT_MODE_A,
         ZT_EDITION_PILOT,
         {{9999, 0, '!', 'T', T(10, 0, 0, 0, 6000)},
          {9999, 0, '!', 'T', T(11, 0, 0, 0, 6000)},
          {9999, 0, '!', 'T', T(23, 30, 0, 0, 6001)},
          {17, 4, 'R', 'R', T(1, 0, 0, 50000)},
          {9999, 0, '!', 'T', T(8, 0, 0, 0, 6002)}},
         4,
         [] {
             // The three '!' replies are stored as records numbered 0, 1 and 2. The result of
             // number 17 renumbers the last of them, index 2, and gives it code 4 and the flight
             // time while its start stays. The reply after that is numbered 18, one past the
             // renumbered record, which makes four records in all.
             EXPECT_EQ(Cr(0).Num, 0);
             EXPECT_EQ(Cr(1).Num, 1);
             EXPECT_EQ(Cr(2).Num, 17);
             EXPECT_EQ(Cr(2).Code, 4);
             EXPECT_TEMPS(Cr(2).TDepart, T(23, 30, 0, 0, 6001)); // day number kept
             EXPECT_TEMPS(Cr(2).TTemps, T(1, 0, 0, 50000));
             // Start 23:30:00 plus a flight of 1:00:00.50 gives 24:30:00.50. That is expected as
             // 0:30:00.50 with one day carried.
             EXPECT_TEMPS(Cr(2).TInter[0], T(0, 30, 0, 50000, 1)); // landing past midnight
             EXPECT_EQ(Cr(3).Num, 18);
             EXPECT_TEMPS(Cr(1).TTemps, T(0, 0, 0)); // a clock record has no flight time
         }},
        {"swimming A: 1029 with 14 strokes is swimmer 10, lap 29",
         ZT_MODE_A,
         ZT_EDITION_SWIMMING,
         {{14, 1029, 'R', 'R', Sec(31)}},
         1,
         [] {
             // The time number 1029 is split into swimmer 10 and lap 29. The report number 14 is
             // not the swimmer here; it goes into Aux as the stroke count.
             EXPECT_EQ(Cr(0).Num, 10);
             EXPECT_EQ(Cr(0).Code, 29);
             EXPECT_EQ(Cr(0).Aux, 14);
             EXPECT_TEMPS(Cr(0).TTemps, Sec(31));
         }},
        {"athletics A: intermediates 1 and 2 kept, 5 ignored, taken by the result",
         ZT_MODE_A,
         ZT_EDITION_ATHLETICS,
         {{7, 1, 'I', 'R', Sec(10)},
          {7, 2, 'I', 'R', Sec(20)},
          {7, 5, 'I', 'R', Sec(50)},
          {9999, 3, 'I', 'R', Sec(30)},
          {7, 9, 'R', 'T', Sec(40)}},
         1,
         [] {
             // Intermediates 1 and 2 of number 7 land in TInter[0] and TInter[1]. Intermediate 5
             // has no slot among the four, so it is dropped. The event record's intermediate 3 is
             // not given to number 7, so TInter[2] stays zero. The result commits even though its
             // state is 'T'.
             EXPECT_EQ(Cr(0).Num, 7);
             EXPECT_EQ(Cr(0).Code, 9);
             EXPECT_TEMPS(Cr(0).TInter[0], Sec(10));
             EXPECT_TEMPS(Cr(0).TInter[1], Sec(20));
             EXPECT_TEMPS(Cr(0).TInter[2], T(0, 0, 0));
             EXPECT_TEMPS(Cr(0).TInter[3], T(0, 0, 0));
             EXPECT_TEMPS(Cr(0).TTemps, Sec(40));
         }},
        {"athletics A: intermediates of another number go to the next result",
         ZT_MODE_A,
         ZT_EDITION_ATHLETICS,
         {{3, 4, 'I', 'R', Sec(44)}, {9999, 1, 'R', 'R', Sec(1)}, {8, 1, 'R', 'R', Sec(60)}},
         1,
         [] {
             // Intermediate 4, although it belongs to number 3, fills TInter[3] of the next stored
             // result, which is number 8. The event result in between is not stored and does not
             // take it, as the count of one shows.
             EXPECT_EQ(Cr(0).Num, 8);
             EXPECT_TEMPS(Cr(0).TInter[3], Sec(44));
         }},
        {"rally A: early finish gives the absolute delta and -1; '-' a record without time",
         ZT_MODE_A,
         ZT_EDITION_RALLY,
         {{12, 4, 'I', 'R', T(1, 0, 0)},
          {12, 10, 'R', 'R', T(0, 59, 58)},
          {12, 10, '-', 'R', T(0, 59, 30)},
          {13, 10, 'R', 'R', T(0, 0, 5)}},
         3,
         [] {
             // Intermediate 4 sets the ideal time for number 12, which becomes TDepart. A finish
             // at 0:59:58 is two seconds early, so the gap is 0:00:02 and Aux is −1. The '-'
             // report is stored with no time but keeps the ideal time. Number 13 has no ideal
             // time, so its finish at 5 s counts as late and takes no mark.
             EXPECT_EQ(Cr(0).Code, 10);
             EXPECT_TEMPS(Cr(0).TDepart, T(1, 0, 0));
             EXPECT_TEMPS(Cr(0).TTemps, T(0, 59, 58));
             EXPECT_TEMPS(Cr(0).TEcart, T(0, 0, 2));
             EXPECT_EQ(Cr(0).Aux, -1);
             EXPECT_TEMPS(Cr(1).TDepart, T(1, 0, 0)); // the ideal time is kept for the number
             EXPECT_TEMPS(Cr(1).TTemps, T(0, 0, 0));
             EXPECT_EQ(Cr(1).Aux, 0);
             EXPECT_EQ(Cr(2).Aux, 0); // late: no mark
             EXPECT_TEMPS(Cr(2).TEcart, T(0, 0, 5));
         }},
        {"rally B: 5, 7, 5, 5 give one record of the last two",
         ZT_MODE_B,
         ZT_EDITION_RALLY,
         {{5, 1, 'R', 'R', Sec(10)},
          {7, 2, 'R', 'R', Sec(20)},
          {5, 3, 'G', 'R', Sec(30)},
          {5, 4, 'A', 'T', Sec(40)}},
         1,
         [] {
             // The sequence is 5, 7, 5, 5. Number 5 waits first; 7 differs and replaces it, with
             // its time kept for number 7; the second 5 replaces 7 in turn. Only the final 5
             // matches the number that is waiting, so it forms a pair with start 30 s and end 40
             // s, and the waiting number goes back to 0.
             EXPECT_EQ(Cr(0).Num, 5);
             EXPECT_EQ(Cr(0).Code, 4);
             EXPECT_TEMPS(Cr(0).TDepart, Sec(30));
             EXPECT_TEMPS(Cr(0).TTemps, Sec(40));
             EXPECT_EQ(Q86RaceNumAttenteG, 0);
             EXPECT_TEMPS(Q86RaceTimeNumG[7], Sec(20)); // stays for number 7
         }},
        {"rally C: the pair rule of mode B",
         ZT_MODE_C,
         ZT_EDITION_RALLY,
         {{9, 1, 'R', 'R', Sec(100)}, {9, 2, 'R', 'R', Sec(160)}, {9, 3, 'R', 'R', Sec(200)}},
         1,
         [] {
             // The reports at 100 s and 160 s close a pair. The third report of 9 opens a new
             // wait, so number 9 is left pending.
             EXPECT_TEMPS(Cr(0).TDepart, Sec(100));
             EXPECT_TEMPS(Cr(0).TTemps, Sec(160));
             EXPECT_EQ(Q86RaceNumAttenteG, 9);
         }},
        {"winter A: the intermediate of the number, again for its second result",
         ZT_MODE_A,
         ZT_EDITION_WINTER,
         {{8, 1, 'I', 'R', Sec(30)},
          {8, 2, 'R', 'R', Sec(75)},
          {8, 3, 'R', 'T', Sec(80)},
          {9999, 4, 'R', 'R', Sec(90)},
          {6, 5, 'R', 'R', Sec(95)}},
         3,
         [] {
             // The intermediate of number 8 is copied into both of its results, the 'T' one
             // included. The event result 9999 is not stored, which leaves three records. Number 6
             // never had an intermediate, so its slot stays zero.
             EXPECT_TEMPS(Cr(0).TInter[0], Sec(30));
             EXPECT_TEMPS(Cr(1).TInter[0], Sec(30));
             EXPECT_TEMPS(Cr(1).TTemps, Sec(80));
             EXPECT_EQ(Cr(2).Num, 6);
             EXPECT_TEMPS(Cr(2).TInter[0], T(0, 0, 0));
         }},
        {"winter B: net time from the start; a number without start keeps its full time",
         ZT_MODE_B,
         ZT_EDITION_WINTER,
         {{8, 1, 'I', 'R', T(0, 1, 0)},
          {8, 2, 'R', 'R', T(0, 3, 30)},
          {4, 3, 'R', 'R', T(0, 2, 10)},
          {4, 4, 'R', 'T', T(0, 2, 20)}},
         2,
         [] {
             // The intermediate of number 8 acts as its start, so its net time is 3:30 − 1:00 =
             // 2:30. Number 4 has no start and keeps 2:10. Its second report, in state 'T', is not
             // stored, as the count of two shows.
             EXPECT_TEMPS(Cr(0).TDepart, T(0, 1, 0));
             EXPECT_TEMPS(Cr(0).TTemps, T(0, 2, 30));
             EXPECT_TEMPS(Cr(1).TTemps, T(0, 2, 10));
         }},
        {"jumping B: the last intermediate goes to every later result",
         ZT_MODE_B,
         ZT_EDITION_JUMPING,
         {{3, 1, 'I', 'X', Sec(20)},
          {3, 2, 'R', 'R', Sec(45)},
          {4, 3, 'R', 'R', Sec(47)},
          {9999, 10, 'R', 'R', Sec(50)}},
         3,
         [] {
             // The intermediate, in state 'X', is held in Q86RaceInterG. It is copied into each
             // later result, including the result of number 4, but not into the event record. It
             // is still held after the last report.
             EXPECT_TEMPS(Cr(0).TInter[0], Sec(20));
             EXPECT_TEMPS(Cr(0).TTemps, Sec(45));
             EXPECT_TEMPS(Cr(1).TInter[0], Sec(20));
             EXPECT_EQ(Cr(2).Num, 9999);
             EXPECT_EQ(Cr(2).Code, 10);
             EXPECT_TEMPS(Cr(2).TInter[0], T(0, 0, 0)); // not for an event record
             EXPECT_TEMPS(Q86RaceInterG, Sec(20));
         }},
        {"circuit B: only a competitor's result commits; the others pend their numbers",
         ZT_MODE_B,
         ZT_EDITION_CIRCUIT,
         {{3, 1, 'I', 'R', Sec(20)},
          {9999, 2, 'R', 'R', Sec(21)},
          {5, 3, 'R', 'R', Sec(22)},
          {6, 4, 'A', 'R', Sec(23)}},
         1,
         [] {
             // Neither the intermediate nor the event result stores anything. The result of number
             // 5 commits as record 0. The 'A' report of number 6 only writes its number into slot
             // 1, the free slot, with no time.
             EXPECT_EQ(Cr(0).Num, 5);
             EXPECT_EQ(Cr(0).Code, 3);
             EXPECT_EQ(Cr(1).Num, 6); // pended in the free slot, not committed
             EXPECT_TEMPS(Cr(1).TTemps, T(0, 0, 0));
         }},
        {"winter C: every 'R' commits, event records too",
         ZT_MODE_C,
         ZT_EDITION_WINTER,
         {{3, 1, 'I', 'R', Sec(20)}, {9999, 2, 'R', 'T', Sec(21)}, {5, 3, 'R', 'R', Sec(22)}},
         2,
         [] {
             // In this mode the event result commits despite its 'T' state. The intermediate of
             // number 3 is not copied into the later result of number 5.
             EXPECT_EQ(Cr(0).Num, 9999);
             EXPECT_EQ(Cr(1).Num, 5);
             EXPECT_TEMPS(Cr(1).TInter[0], T(0, 0, 0));
         }},
        {"swimming B: swimmer, run and crossing",
         ZT_MODE_B,
         ZT_EDITION_SWIMMING,
         {{2, 307, 'R', 'R', Sec(33)}},
         1,
         [] {
             // The time number 307 is split into run 3, held in Aux, and crossing 7, held in Code.
             // The report number 2 stays the swimmer.
             EXPECT_EQ(Cr(0).Num, 2);
             EXPECT_EQ(Cr(0).Aux, 3);
             EXPECT_EQ(Cr(0).Code, 7);
         }},
        {"pilot B stores nothing", ZT_MODE_B, ZT_EDITION_PILOT, {{3, 1, 'R', 'R', Sec(5)}}, 0, {}},
        {"mode CD stores nothing",
         ZT_MODE_CD,
         ZT_EDITION_JUMPING,
         {{3, 1, 'R', 'R', Sec(5)}},
         0,
         {}},
        {"mode DATE stores nothing",
         ZT_MODE_DATE,
         ZT_EDITION_JUMPING,
         {{3, 1, 'R', 'R', Sec(5)}},
         0,
         {}},
        {"industry A stores every report",
         ZT_MODE_A,
         ZT_EDITION_INDUSTRY,
         {{3, 1, 'I', 'R', Sec(5)}, {9999, 2, '-', 'T', Sec(6)}},
         2,
         {}},
        // Numbers past the per-number table: stored as numbers whose time was never kept.
        {"rally A past 9999: no ideal time kept, the finish stored without it",
         ZT_MODE_A,
         ZT_EDITION_RALLY,
         {{12000, 4, 'I', 'R', T(1, 0, 0)}, {12000, 10, 'R', 'R', T(0, 59, 58)}},
         1,
         [] {
             // The per-number table has no slot for 12000, so no ideal time is kept. The finish's
             // gap is then taken against zero and comes out as the full 0:59:58.
             EXPECT_EQ(Cr(0).Num, 12000);
             EXPECT_TEMPS(Cr(0).TDepart, T(0, 0, 0));
             EXPECT_TEMPS(Cr(0).TEcart, T(0, 59, 58));
         }},
        {"winter B past 9999: the full time",
         ZT_MODE_B,
         ZT_EDITION_WINTER,
         {{10000, 1, 'I', 'R', T(0, 1, 0)}, {10000, 2, 'R', 'R', T(0, 3, 30)}},
         1,
         [] { EXPECT_TEMPS(Cr(0).TTemps, T(0, 3, 30)); }},
        {"rally B past 9999: the pair still forms, without its first time",
         ZT_MODE_B,
         ZT_EDITION_RALLY,
         {{2147483647, 1, 'R', 'R', Sec(10)}, {2147483647, 2, 'R', 'R', Sec(20)}},
         1,
         [] {
             // The pair still forms, because the waiting number itself is kept. Only the first
             // time, which needs a per-number slot, is lost, so TDepart stays zero.
             EXPECT_EQ(Cr(0).Num, 2147483647);
             EXPECT_TEMPS(Cr(0).TDepart, T(0, 0, 0));
             EXPECT_TEMPS(Cr(0).TTemps, Sec(20));
         }},
        {"winter A past 9999: stored without the intermediate",
         ZT_MODE_A,
         ZT_EDITION_WINTER,
         {{10001, 1, 'I', 'R', Sec(30)}, {10001, 2, 'R', 'R', Sec(75)}},
         1,
         [] { EXPECT_TEMPS(Cr(0).TInter[0], T(0, 0, 0)); }},
    };
    return c;
}

// For each case the test resets everything, runs the optional setup, feeds the reports in order,
// compares the committed count and runs the optional checks. rd::VerifierGardes then confirms that
// the guard slot past each table is still zero. SCOPED_TRACE labels any failure with the case
// name.
TEST(RaceIntake, EachModeAndEditionStoresByItsRules) {
    for (const CasIntake& c : Cas()) {
        SCOPED_TRACE(c.Nom);
        rd::Preparer(c.Mode, c.Edition);
        if (c.Avant) c.Avant();
        rd::Inserer(c.Rapports);
        EXPECT_EQ(Q86RaceNbCrG, c.NbAttendu);
        if (c.Verifier) c.Verifier();
        rd::VerifierGardes();
    }
}

// A report is admitted only with an open link (TypeCom) or the device-less mode (ModeLocal), with
// a number above zero, and with a count below Q86RACE_NB_MAX. At 9998 one more record fits; at
// 9999 nothing is added. Counts outside the table, such as 20000 or −1, are left unchanged, and
// the guard check shows that nothing was written past the tables.
TEST(RaceIntake, AdmissionNeedsALinkAPositiveNumberAndRoom) {
    struct {
        const char* Nom;
        int TypeCom, ModeLocal, Num, NbAvant, NbApres;
    } cas[] = {
        {"link open", 1, 0, 3, 0, 1},
        {"device-less mode", 0, 1, 3, 0, 1},
        {"no link", 0, 0, 3, 0, 0},
        {"number 0", 1, 0, 0, 0, 0},
        {"negative number", 1, 0, -5, 0, 0},
        {"9998 records: one more", 1, 0, 3, 9998, 9999},
        {"9999 records: full", 1, 0, 3, 9999, 9999},
        {"count beyond the table", 1, 0, 3, 20000, 20000},
        {"negative count", 1, 0, 3, -1, -1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        rd::Preparer(ZT_MODE_A, ZT_EDITION_JUMPING);
        // The case fields are int and the link record's fields are uint8_t, hence the explicit
        // narrowing.
        ZtComG.TypeCom = static_cast<uint8_t>(c.TypeCom);
        ZtComG.ModeLocal = static_cast<uint8_t>(c.ModeLocal);
        Q86RaceNbCrG = c.NbAvant;
        rd::Inserer({{c.Num, 1, 'R', 'R', Sec(5)}});
        EXPECT_EQ(Q86RaceNbCrG, c.NbApres);
        rd::VerifierGardes();
    }
}

// The first record gives the data its edition: reports that come under another edition
// store, pend and keep nothing, the same edition in another mode goes on, and emptied data
// take the edition of their next record.
TEST(RaceIntake, AReportUnderAnotherEditionThanTheRecordsIsDropped) {
    // Report 4 sets the ideal time and report 10 the finish, which gives one RALLY A record. From
    // this first record on, the data carry the RALLY edition.
    rd::Preparer(ZT_MODE_A, ZT_EDITION_RALLY);
    rd::Inserer({{21, 4, 'R', 'R', T(10, 0, 0)}, {21, 10, 'R', 'R', T(10, 5, 30, 50000)}});
    ASSERT_EQ(Q86RaceNbCrG, 1);
    EXPECT_EQ(Q86RaceEditionG, ZT_EDITION_RALLY);
    // Whole copies of the record table and the per-number table are taken, including the free slot
    // and the guard slot. Each foreign report is then compared against them byte for byte.
    const rd::Tables& t = rd::LesTables();
    const std::vector<Q86RaceCr> Records(t.Cr);
    const std::vector<ZtChrTime> Temps(t.Num);
    struct {
        const char* Nom;
        int Mode, Edition;
        Rapport R;
    } autres[] = {
        {"SWIMMING B swimmer", ZT_MODE_B, ZT_EDITION_SWIMMING, {1, 101, 'R', 'R', Sec(31)}},
        {"ATHLETICS A intermediate", ZT_MODE_A, ZT_EDITION_ATHLETICS, {21, 2, 'I', 'R', Sec(12)}},
        {"WINTER A intermediate", ZT_MODE_A, ZT_EDITION_WINTER, {21, 1, 'I', 'R', Sec(40)}},
        {"JUMPING A result", ZT_MODE_A, ZT_EDITION_JUMPING, {5, 2, 'R', 'R', Sec(65)}},
    };
    // Only the mode and the edition of the link record change between reports. Each report must
    // leave the count, the edition and every byte of both tables exactly as they were.
    for (const auto& c : autres) {
        SCOPED_TRACE(c.Nom);
        ZtComG.Mode = c.Mode;
        ZtComG.Edition = c.Edition;
        rd::Inserer({c.R});
        EXPECT_EQ(Q86RaceNbCrG, 1);
        EXPECT_EQ(Q86RaceEditionG, ZT_EDITION_RALLY);
        EXPECT_EQ(std::memcmp(t.Cr.data(), Records.data(), Records.size() * sizeof(Q86RaceCr)), 0)
            << "records or the free slot changed";
        EXPECT_EQ(std::memcmp(t.Num.data(), Temps.data(), Temps.size() * sizeof(ZtChrTime)), 0)
            << "per-number times changed";
    }
    // The same RALLY edition under mode B is still accepted: the pair of number 22 commits a
    // second record.
    ZtComG.Mode = ZT_MODE_B;
    ZtComG.Edition = ZT_EDITION_RALLY;
    rd::Inserer({{22, 1, 'R', 'R', Sec(10)}, {22, 2, 'R', 'R', Sec(20)}});
    EXPECT_EQ(Q86RaceNbCrG, 2);
    // Raz resets the edition to −1, so the next record decides it again. That is why the SWIMMING
    // report is then stored.
    Q86RaceRaz();
    EXPECT_EQ(Q86RaceEditionG, -1);
    ZtComG.Edition = ZT_EDITION_SWIMMING;
    rd::Inserer({{1, 101, 'R', 'R', Sec(31)}});
    EXPECT_EQ(Q86RaceNbCrG, 1);
    EXPECT_EQ(Q86RaceEditionG, ZT_EDITION_SWIMMING);
    rd::VerifierGardes();
}

// The table is set to full, with a known number on the last record. A pilot result would normally
// renumber that last record, but with the count at Q86RACE_NB_MAX it must leave number 4 in place.
TEST(RaceIntake, FullTableDropsAPilotResultToo) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_PILOT);
    Q86RaceNbCrG = Q86RACE_NB_MAX;
    Q86RaceCrG[Q86RACE_NB_MAX - 1].Num = 4;
    rd::Inserer({{17, 3, 'R', 'R', Sec(60)}});
    EXPECT_EQ(Q86RaceCrG[Q86RACE_NB_MAX - 1].Num, 4);
}

// The first two reports of number 5 form a pair. Number 6 at 30 s is left waiting, with its time
// held in slot 6 of the per-number table.
TEST(RaceIntake, ClearEmptiesRecordsAndTimesButKeepsThePairingValues) {
    rd::Preparer(ZT_MODE_B, ZT_EDITION_RALLY);
    rd::Inserer({{5, 1, 'R', 'R', Sec(10)}, {5, 2, 'R', 'R', Sec(20)}, {6, 3, 'R', 'R', Sec(30)}});
    Q86RaceInterG = Sec(7);
    Q86RaceNbConcurrentG = 1;
    Q86RaceConcurrentG[0].Num = 9;
    ASSERT_EQ(Q86RaceNbCrG, 1);
    // Raz zeroes the records, the count and the per-number times. It leaves alone the waiting
    // number, the held intermediate and the competitor table, which were set by hand just before.
    Q86RaceRaz();
    EXPECT_EQ(Q86RaceNbCrG, 0);
    EXPECT_EQ(Q86RaceCrG[0].Num, 0);
    EXPECT_TEMPS(Q86RaceTimeNumG[6], T(0, 0, 0));
    EXPECT_EQ(Q86RaceNumAttenteG, 6);
    EXPECT_TEMPS(Q86RaceInterG, Sec(7));
    EXPECT_EQ(Q86RaceNbConcurrentG, 1);
    EXPECT_EQ(Q86RaceConcurrentG[0].Num, 9);
    // The pair that waited completes with the cleared first time.
    rd::Inserer({{6, 4, 'R', 'R', Sec(40)}});
    ASSERT_EQ(Q86RaceNbCrG, 1);
    EXPECT_TEMPS(Q86RaceCrG[0].TDepart, T(0, 0, 0));
    EXPECT_TEMPS(Q86RaceCrG[0].TTemps, Sec(40));
}

// Two rows are drawn first, so the check that the row count drops to zero after Q86RaceEffacer
// means something.
TEST(RaceIntake, EraseEmptiesTheDataAndTheTable) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_JUMPING);
    rd::Inserer({{5, 1, 'R', 'R', Sec(10)}, {6, 2, 'R', 'R', Sec(20)}});
    Q86RaceAfficher();
    ASSERT_EQ(rd::NbLignes(), 2);
    Q86RaceEffacer();
    EXPECT_EQ(Q86RaceNbCrG, 0);
    EXPECT_EQ(rd::NbLignes(), 0);
}

// All three table pointers are null while the counts are non-zero, so any entry point that indexed
// the tables would fault. Every call has to return quietly and draw no row. Raz and Effacer still
// reset the count, and Q86RaceAjouterLigne with null returns 0.
TEST(RaceIntake, NothingHappensWhileTheTablesAreNotAllocated) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_WINTER);
    Q86RaceCrG = nullptr;
    Q86RaceTimeNumG = nullptr;
    Q86RaceConcurrentG = nullptr;
    Q86RaceNbCrG = 3;
    Q86RaceNbConcurrentG = 3;
    rd::Inserer({{5, 1, 'I', 'R', Sec(10)}, {5, 2, 'R', 'R', Sec(20)}});
    ZtChrChrono c = rd::Chrono({5, 2, 'R', 'R', Sec(20)});
    Q86RaceStockerCr(&c);
    Q86RaceInsererCr(nullptr);
    Q86RaceAfficher();
    EXPECT_EQ(rd::NbLignes(), 0);
    Q86RaceAfficherBest();
    Q86RaceSwimmingA();
    Q86RaceSwimmingB();
    Q86RaceSwimmingC();
    EXPECT_EQ(rd::NbLignes(), 0);
    Q86RaceRaz();
    Q86RaceEffacer();
    EXPECT_EQ(Q86RaceNbCrG, 0);
    EXPECT_EQ(Q86RaceAjouterLigne(nullptr, 0), 0);
}

} // namespace
