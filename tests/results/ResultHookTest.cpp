// The result hook through the real time list bound to the main window's table: for each
// sport edition and mode, the lines handed in, the calls the hook makes in their order
// (append with its flag, display mirror, race intake), the records stored and the colour
// bands of the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DialogsTestUtil.h"
#include "Journal.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "ResultsFixture.h"
#include "ZtChrono.h"
#include "ZtComDonnees.h"
#include "ZtHooks.h"
#include "ZtModeles.h"

namespace {

// These are short names for the three row backgrounds, so that each case's Couleurs list reads as
// its bands, one letter per stored row in row order.
constexpr int B = ZTCHR_BLANC, G = ZTCHR_GRIS, J = ZTCHR_JAUNE;

// A result line as the decoder hands it: the code ("RR", "IR", "-R", "GR", "!T"), the
// number, the time number and the time "hh:mm:ss.fffff", on input 1, with reserved bytes
// that are not zero (so that the derived rows show whether they copied them).
ZtChrChrono L(const char* Code, int Num, int NumTemps, const char* Temps) {
    // Zeroing the whole record first leaves every field not set below at zero, the day count
    // included. Decrire and the store comparison then depend only on what each case gives.
    ZtChrChrono r;
    std::memset(&r, 0, sizeof r);
    r.Type = Code[0];
    r.Etat = Code[1];
    r.Canal[0] = ' ';
    r.Canal[1] = '1';
    // Eight bytes are copied but not the string's terminating zero. The reserved bytes are all
    // nonzero, so Decrire ends each such record with " r".
    std::memcpy(r.Reserve, "rsvdrsvd", 8);
    r.Num = Num;
    r.NumTemps = NumTemps;
    // The digits after the dot are read as a whole number, so the fraction needs all five digits:
    // "00:00:42.25000" gives Fraction 25000, while "00:00:42.25" would give 25. A field that fails
    // to parse stays zero from the memset.
    std::sscanf(Temps, "%d:%d:%d.%d", &r.Temps.Heure, &r.Temps.Minute, &r.Temps.Seconde,
                &r.Temps.Fraction);
    return r;
}

// The clock record of a PILOT in mode A.
ZtChrChrono Horloge(const char* Temps) {
    // Built on L, then both channel characters become blanks and the reserved bytes zero. Decrire
    // therefore writes it as "9999 9999 !T__ 14:00:00.00000" with no trailing " r", as the PILOT
    // cases expect.
    ZtChrChrono r = L("!T", 9999, 9999, Temps);
    r.Canal[0] = r.Canal[1] = ' ';
    std::memset(r.Reserve, 0, 8);
    r.Temps.NbJours = 0;
    return r;
}

// Each case sets the edition and mode, then feeds its lines in order. Appels is compared entry for
// entry with the journal, and Couleurs must hold exactly one value per stored row.
struct Cas {
    const char* Nom;
    int Edition;
    int Mode;
    std::vector<ZtChrChrono> Lignes;
    std::vector<std::string> Appels; // the journal, in order
    std::vector<int> Couleurs;       // background of the stored rows
    // Extra checks on the hook's global state. They run after the journal, store and colour
    // checks, and stay null when a case needs none.
    std::function<void()> Apres = nullptr;
};

// Lets googletest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const Cas& c, std::ostream* os) {
    *os << c.Nom;
}

// Mostly a kept line yields its add, any derived adds, then show and race, while Swimming B shows
// both swimmers of a lap before storing the pair. A line absent from Appels must cause no call at
// all. In Rally A, number 21's start 10:00:00 and finish 10:05:30.5 give "DT.." 00:05:30.50000. A
// finish ten seconds before the start gives "DT.!" 00:00:10.00000.
const Cas kCas[] = {
    {"JumpingTakesEveryIAndTheRLinesOfOtherTimeNumbers",
     ZT_EDITION_JUMPING,
     ZT_MODE_B,
     {L("RR", 7, 11, "00:00:10.00000"), L("RR", 7, 1, "00:00:11.00000"),
      L("IR", 9999, 9999, "00:00:12.00000"), L("IR", 3, 11, "00:00:13.00000"),
      L("GR", 7, 2, "00:00:14.00000"), L("-R", 7, 2, "00:00:15.00000"),
      L("RR", 0, 2, "00:00:16.00000"), L("RR", 9999, 3, "00:00:17.00000"),
      L("RR", 12345, 4, "00:00:18.00000")},
     {
         "add 1: 9999 9999 IR_1 00:00:12.00000 r",
         "show: 9999 9999 IR_1 00:00:12.00000 r",
         "race: 9999 9999 IR_1 00:00:12.00000 r",
         "add 1: 3 11 IR_1 00:00:13.00000 r",
         "show: 3 11 IR_1 00:00:13.00000 r",
         "race: 3 11 IR_1 00:00:13.00000 r",
         "add 1: 0 2 RR_1 00:00:16.00000 r",
         "show: 0 2 RR_1 00:00:16.00000 r",
         "race: 0 2 RR_1 00:00:16.00000 r",
         "add 1: 9999 3 RR_1 00:00:17.00000 r",
         "show: 9999 3 RR_1 00:00:17.00000 r",
         "race: 9999 3 RR_1 00:00:17.00000 r",
         "add 1: 12345 4 RR_1 00:00:18.00000 r",
         "show: 12345 4 RR_1 00:00:18.00000 r",
         "race: 12345 4 RR_1 00:00:18.00000 r",
     },
     {G, B, G, B, G}},
    {"AnEditionOutsideTheEightFollowsJumping",
     9,
     ZT_MODE_A,
     {L("RR", 5, 11, "00:00:10.00000"), L("IR", 5, 11, "00:00:11.00000")},
     {"add 1: 5 11 IR_1 00:00:11.00000 r", "show: 5 11 IR_1 00:00:11.00000 r",
      "race: 5 11 IR_1 00:00:11.00000 r"},
     {G}},
    {"CircuitAExchangesTheNumbersAndDropsAZeroTime",
     ZT_EDITION_CIRCUIT,
     ZT_MODE_A,
     {L("IR", 12, 3, "00:00:42.25000"), L("IR", 12, 3, "00:00:00.00000"),
      L("RR", 9999, 3, "00:00:42.25000"), L("GR", 12, 3, "00:00:42.25000")},
     {"add 1: 3 12 IR_1 00:00:42.25000 r", "show: 3 12 IR_1 00:00:42.25000 r",
      "race: 3 12 IR_1 00:00:42.25000 r"},
     {G}},
    {"CircuitBTakesValidIAndRLines",
     ZT_EDITION_CIRCUIT,
     ZT_MODE_B,
     {L("IR", 12, 3, "00:00:01.00000"), L("RR", 0, 4, "00:00:02.00000"),
      L("RR", 9999, 4, "00:00:03.00000"), L("RR", 5, 9999, "00:00:04.00000")},
     {"add 1: 12 3 IR_1 00:00:01.00000 r", "show: 12 3 IR_1 00:00:01.00000 r",
      "race: 12 3 IR_1 00:00:01.00000 r", "add 1: 0 4 RR_1 00:00:02.00000 r",
      "show: 0 4 RR_1 00:00:02.00000 r", "race: 0 4 RR_1 00:00:02.00000 r"},
     {G, B}},
    {"CircuitInTimeModeTakesValidRLinesOnly",
     ZT_EDITION_CIRCUIT,
     ZT_MODE_TIME,
     {L("IR", 12, 3, "00:00:01.00000"), L("RR", 12, 3, "00:00:02.00000")},
     {"add 1: 12 3 RR_1 00:00:02.00000 r", "show: 12 3 RR_1 00:00:02.00000 r",
      "race: 12 3 RR_1 00:00:02.00000 r"},
     {G}},
    {"RallyAAddsTheStartToFinishTimeAndMarksAnEarlyFinish",
     ZT_EDITION_RALLY,
     ZT_MODE_A,
     {L("RR", 21, 4, "10:00:00.00000"), L("RR", 21, 10, "10:05:30.50000"),
      L("RR", 22, 4, "10:00:00.00000"), L("RR", 22, 10, "09:59:50.00000"),
      L("-R", 23, 10, "10:10:00.00000"), L("RR", 24, 5, "10:11:00.00000"),
      L("RI", 24, 5, "10:11:00.00000")},
     {
         "add 1: 21 4 RR_1 10:00:00.00000 r",  "show: 21 4 RR_1 10:00:00.00000 r",
         "race: 21 4 RR_1 10:00:00.00000 r",   "add 0: 21 10 RR_1 10:05:30.50000 r",
         "add 0: 21 10 DT.. 00:05:30.50000",   "show: 21 10 RR_1 10:05:30.50000 r",
         "race: 21 10 RR_1 10:05:30.50000 r",  "add 1: 22 4 RR_1 10:00:00.00000 r",
         "show: 22 4 RR_1 10:00:00.00000 r",   "race: 22 4 RR_1 10:00:00.00000 r",
         "add 0: 22 10 RR_1 09:59:50.00000 r", "add 0: 22 10 DT.! 00:00:10.00000",
         "show: 22 10 RR_1 09:59:50.00000 r",  "race: 22 10 RR_1 09:59:50.00000 r",
         "add 1: 23 10 -R_1 10:10:00.00000 r", "show: 23 10 -R_1 10:10:00.00000 r",
         "race: 23 10 -R_1 10:10:00.00000 r",  "add 1: 24 5 RR_1 10:11:00.00000 r",
         "show: 24 5 RR_1 10:11:00.00000 r",   "race: 24 5 RR_1 10:11:00.00000 r",
     },
     // The derived row has Etat 'T'.
     {G, G, G, B, B, B, G, B}},
    {"RallyBStartsABandOnTheSecondResultOfANumber",
     ZT_EDITION_RALLY,
     ZT_MODE_B,
     {L("RR", 3, 2, "00:01:00.00000"), L("RR", 5, 3, "00:02:00.00000"),
      L("RR", 5, 4, "00:03:00.00000"), L("RR", 5, 5, "00:04:00.00000"),
      L("IR", 5, 6, "00:05:00.00000")},
     {
         "add 1: 3 2 RR_1 00:01:00.00000 r",
         "show: 3 2 RR_1 00:01:00.00000 r",
         "race: 3 2 RR_1 00:01:00.00000 r",
         "add 0: 5 3 RR_1 00:02:00.00000 r",
         "show: 5 3 RR_1 00:02:00.00000 r",
         "race: 5 3 RR_1 00:02:00.00000 r",
         "add 0: 5 4 RR_1 00:03:00.00000 r",
         "show: 5 4 RR_1 00:03:00.00000 r",
         "race: 5 4 RR_1 00:03:00.00000 r",
         "add 1: 5 5 RR_1 00:04:00.00000 r",
         "show: 5 5 RR_1 00:04:00.00000 r",
         "race: 5 5 RR_1 00:04:00.00000 r",
     },
     {G, G, G, B}},
    {"RallyInTimeModeTakesRLinesOnly",
     ZT_EDITION_RALLY,
     ZT_MODE_TIME,
     {L("-R", 3, 2, "00:01:00.00000"), L("RR", 3, 2, "00:01:00.00000")},
     {"add 1: 3 2 RR_1 00:01:00.00000 r", "show: 3 2 RR_1 00:01:00.00000 r",
      "race: 3 2 RR_1 00:01:00.00000 r"},
     {G}},
    {"AthleticsAStartsABandOnANewNumber",
     ZT_EDITION_ATHLETICS,
     ZT_MODE_A,
     {L("RR", 5, 2, "00:00:10.00000"), L("IR", 5, 3, "00:00:11.00000"),
      L("RR", 7, 4, "00:00:12.00000"), L("GR", 7, 5, "00:00:13.00000")},
     {"add 1: 5 2 RR_1 00:00:10.00000 r", "show: 5 2 RR_1 00:00:10.00000 r",
      "race: 5 2 RR_1 00:00:10.00000 r", "add 0: 5 3 IR_1 00:00:11.00000 r",
      "show: 5 3 IR_1 00:00:11.00000 r", "race: 5 3 IR_1 00:00:11.00000 r",
      "add 1: 7 4 RR_1 00:00:12.00000 r", "show: 7 4 RR_1 00:00:12.00000 r",
      "race: 7 4 RR_1 00:00:12.00000 r"},
     {G, G, B},
     [] { EXPECT_EQ(Q86NouveauGroupeG, 1); }},
    {"AthleticsCStartsABandOnEveryRow",
     ZT_EDITION_ATHLETICS,
     ZT_MODE_C,
     {L("RR", 5, 101, "00:00:10.00000"), L("GR", 5, 102, "00:00:10.50000"),
      L("IR", 5, 102, "00:00:11.00000"), L("RR", 5, 103, "00:00:12.00000")},
     {"add 1: 5 101 RR_1 00:00:10.00000 r", "show: 5 101 RR_1 00:00:10.00000 r",
      "race: 5 101 RR_1 00:00:10.00000 r", "add 1: 5 102 IR_1 00:00:11.00000 r",
      "show: 5 102 IR_1 00:00:11.00000 r", "race: 5 102 IR_1 00:00:11.00000 r",
      "add 1: 5 103 RR_1 00:00:12.00000 r", "show: 5 103 RR_1 00:00:12.00000 r",
      "race: 5 103 RR_1 00:00:12.00000 r"},
     {G, B, G}},
    {"AthleticsBTakesValidRLines",
     ZT_EDITION_ATHLETICS,
     ZT_MODE_B,
     {L("IR", 5, 2, "00:00:10.00000"), L("RR", 5, 9999, "00:00:10.00000"),
      L("RR", 5, 3, "00:00:11.00000")},
     {"add 1: 5 3 RR_1 00:00:11.00000 r", "show: 5 3 RR_1 00:00:11.00000 r",
      "race: 5 3 RR_1 00:00:11.00000 r"},
     {G}},
    {"PilotAClockRecordStartsABandTheResultsContinueIt",
     ZT_EDITION_PILOT,
     ZT_MODE_A,
     {Horloge("14:00:00.00000"), L("RR", 1, 2, "14:00:31.00000"), L("-R", 1, 3, "14:00:32.00000"),
      L("RR", 1, 9999, "14:00:33.00000"), L("RR", 2, 4, "14:01:02.00000")},
     {"add 1: 9999 9999 !T__ 14:00:00.00000", "show: 9999 9999 !T__ 14:00:00.00000",
      "race: 9999 9999 !T__ 14:00:00.00000", "add 0: 1 2 RR_1 14:00:31.00000 r",
      "show: 1 2 RR_1 14:00:31.00000 r", "race: 1 2 RR_1 14:00:31.00000 r",
      "add 0: 2 4 RR_1 14:01:02.00000 r", "show: 2 4 RR_1 14:01:02.00000 r",
      "race: 2 4 RR_1 14:01:02.00000 r"},
     {G, G, G}},
    {"PilotBTakesValidRLines",
     ZT_EDITION_PILOT,
     ZT_MODE_B,
     {Horloge("14:00:00.00000"), L("IR", 1, 2, "14:00:31.00000"), L("RR", 1, 2, "14:00:31.00000")},
     {"add 1: 1 2 RR_1 14:00:31.00000 r", "show: 1 2 RR_1 14:00:31.00000 r",
      "race: 1 2 RR_1 14:00:31.00000 r"},
     {G}},
    {"SwimmingAStoresNumberAndTimeDifferencesBehindAHeatHeader",
     ZT_EDITION_SWIMMING,
     ZT_MODE_A,
     {L("RR", 4, 203, "00:01:00.00000"), L("RR", 6, 204, "00:01:30.00000"),
      L("IR", 9, 301, "00:00:20.00000")},
     {
         "add -1: 0 203 XR.. 00:01:00.00000",
         "add 1: 4 203 RR_1 00:01:00.00000 r",
         "show: 4 203 RR_1 00:01:00.00000 r",
         "race: 4 203 RR_1 00:01:00.00000 r",
         "add 1: 2 204 RR_1 00:00:30.00000 r",
         "show: 2 204 RR_1 00:00:30.00000 r",
         "race: 2 204 RR_1 00:00:30.00000 r",
         // A new heat starts from number 0 and the zero time.
         "add -1: 0 301 XR.. 00:00:20.00000",
         "add 1: 9 301 IR_1 00:00:20.00000 r",
         "show: 9 301 IR_1 00:00:20.00000 r",
         "race: 9 301 IR_1 00:00:20.00000 r",
     },
     {J, B, G, J, B},
     [] { EXPECT_EQ(Q86G.Serie, 3); }},
    {"SwimmingBStoresAPairOnceBothSwimmersReachedTheLap",
     ZT_EDITION_SWIMMING,
     ZT_MODE_B,
     {L("RR", 1, 101, "00:00:31.00000"), L("RR", 2, 101, "00:00:30.00000"),
      L("IR", 2, 102, "00:01:05.00000"), L("RR", 1, 102, "00:01:02.50000"),
      L("RR", 2, 201, "00:00:40.00000"), L("RR", 1, 201, "00:00:40.00000")},
     {
         "add -1: 1 101 XR.. 00:00:31.00000",
         "show: 1 101 RR_1 00:00:31.00000 r",
         "show: 2 101 RR_1 00:00:30.00000 r",
         "add 1: 2 101 RR_1 00:00:30.00000 r",
         "race: 2 101 RR_1 00:00:30.00000 r",
         "add 0: 1 101 RR_1 00:00:31.00000 r",
         "race: 1 101 RR_1 00:00:31.00000 r",
         "add 0: 0 0 RRD. 00:00:01.00000",
         // Lap 2: swimmer 2 in 35 s, swimmer 1 in 31.5 s.
         "show: 2 102 IR_1 00:00:35.00000 r",
         "show: 1 102 RR_1 00:00:31.50000 r",
         "add 1: 1 102 RR_1 00:00:31.50000 r",
         "race: 1 102 RR_1 00:00:31.50000 r",
         "add 0: 2 102 IR_1 00:00:35.00000 r",
         "race: 2 102 IR_1 00:00:35.00000 r",
         "add 0: 0 0 RRD. 00:00:03.50000",
         // A new heat: its header carries the number of the swimmer who opens it; equal
         // lap times put swimmer 1 first.
         "add -1: 2 201 XR.. 00:00:40.00000",
         "show: 2 201 RR_1 00:00:40.00000 r",
         "show: 1 201 RR_1 00:00:40.00000 r",
         "add 1: 1 201 RR_1 00:00:40.00000 r",
         "race: 1 201 RR_1 00:00:40.00000 r",
         "add 0: 2 201 RR_1 00:00:40.00000 r",
         "race: 2 201 RR_1 00:00:40.00000 r",
         "add 0: 0 0 RRD. 00:00:00.00000",
     },
     {J, B, B, B, G, G, G, J, B, B, B},
     [] { EXPECT_EQ(Q86G.Serie, 2); }},
    {"SwimmingBKeepsNoLapBeyond44NorSwimmersOtherThan1And2",
     ZT_EDITION_SWIMMING,
     ZT_MODE_B,
     {L("RR", 3, 101, "00:00:31.00000"), L("RR", 0, 101, "00:00:31.00000"),
      L("RR", -1, 101, "00:00:31.00000"), L("RR", 12345, 101, "00:00:31.00000"),
      L("RR", 1, 145, "00:00:31.00000"), L("RR", 2, 199, "00:00:31.00000"),
      L("RR", 1, -101, "00:00:31.00000"), L("RR", 9999, 101, "00:00:31.00000"),
      L("RR", 1, 9999, "00:00:31.00000"), L("GR", 1, 101, "00:00:31.00000"),
      L("RR", 1, 144, "00:00:31.00000"), L("RR", 2, 144, "00:00:33.00000")},
     {
         "add -1: 1 144 XR.. 00:00:31.00000",
         "show: 1 144 RR_1 00:00:31.00000 r",
         "show: 2 144 RR_1 00:00:33.00000 r",
         "add 1: 1 144 RR_1 00:00:31.00000 r",
         "race: 1 144 RR_1 00:00:31.00000 r",
         "add 0: 2 144 RR_1 00:00:33.00000 r",
         "race: 2 144 RR_1 00:00:33.00000 r",
         "add 0: 0 0 RRD. 00:00:02.00000",
     },
     {J, B, B, B},
     [] {
         // The only lines kept are the two with time number 144, and both lap counters are
         // expected at 44 afterwards. The lines with 145, 199, a negative lap or another swimmer
         // number leave no trace.
         EXPECT_EQ(Q86TourNageur1G, 44);
         EXPECT_EQ(Q86TourNageur2G, 44);
     }},
    {"SwimmingCAddsALapRowFromTheSecondResultOn",
     ZT_EDITION_SWIMMING,
     ZT_MODE_C,
     {L("RR", 1, 3, "00:00:30.00000"), L("RR", 2, 3, "00:01:05.00000"),
      L("IR", 3, 3, "00:01:45.25000"), L("GR", 4, 3, "00:01:50.00000")},
     {
         "add -1: 0 3 XR.. 00:00:30.00000",
         "add 1: 1 3 RR_1 00:00:30.00000 r",
         "show: 1 3 RR_1 00:00:30.00000 r",
         "race: 1 3 RR_1 00:00:30.00000 r",
         "add 1: 2 3 RR_1 00:01:05.00000 r",
         "add 0: 2 3 RRD1 00:00:35.00000 r",
         "show: 2 3 RR_1 00:01:05.00000 r",
         "race: 2 3 RR_1 00:01:05.00000 r",
         "add 1: 3 3 IR_1 00:01:45.25000 r",
         "add 0: 3 3 IRD1 00:00:40.25000 r",
         "show: 3 3 IR_1 00:01:45.25000 r",
         "race: 3 3 IR_1 00:01:45.25000 r",
     },
     {J, B, G, G, B, B},
     [] { EXPECT_EQ(Q86G.Serie, 3); }},
    {"SwimmingInTimeModeTakesRLinesOfOtherTimeNumbers",
     ZT_EDITION_SWIMMING,
     ZT_MODE_TIME,
     {L("IR", 1, 3, "00:00:30.00000"), L("RR", 1, 11, "00:00:30.00000"),
      L("RR", 9999, 9999, "00:00:31.00000")},
     {"add 1: 9999 9999 RR_1 00:00:31.00000 r", "show: 9999 9999 RR_1 00:00:31.00000 r",
      "race: 9999 9999 RR_1 00:00:31.00000 r"},
     {G}},
    {"IndustryCAddsTwoRunTimeRowsInTheSameBand",
     ZT_EDITION_INDUSTRY,
     ZT_MODE_C,
     {L("RR", 5, 2, "00:02:03.45000"), L("IR", 6, 3, "00:02:04.00000"),
      L("RR", 9999, 4, "00:02:05.00000")},
     {
         "add 1: 5 2 RR_1 00:02:03.45000 r",
         "add 0: 5 2 XM.. 00:02:03.45000",
         "add 0: 5 2 XH.. 00:02:03.45000",
         "show: 5 2 RR_1 00:02:03.45000 r",
         "race: 5 2 RR_1 00:02:03.45000 r",
         "add 1: 6 3 IR_1 00:02:04.00000 r",
         "show: 6 3 IR_1 00:02:04.00000 r",
         "race: 6 3 IR_1 00:02:04.00000 r",
         "add 1: 9999 4 RR_1 00:02:05.00000 r",
         "show: 9999 4 RR_1 00:02:05.00000 r",
         "race: 9999 4 RR_1 00:02:05.00000 r",
     },
     {G, G, G, B, G}},
    {"WinterBAddsTheDifferenceToTheIntermediateTime",
     ZT_EDITION_WINTER,
     ZT_MODE_B,
     {L("IR", 8, 2, "00:00:40.00000"), L("RR", 8, 3, "00:01:10.00000"),
      L("RR", 0, 4, "00:00:25.00000"), L("IR", 0, 5, "00:00:10.00000"),
      L("RR", 0, 6, "00:00:25.00000")},
     {
         "add 1: 8 2 IR_1 00:00:40.00000 r",
         "show: 8 2 IR_1 00:00:40.00000 r",
         "race: 8 2 IR_1 00:00:40.00000 r",
         "add 1: 8 3 RR_1 00:01:10.00000 r",
         "add 1: 8 3 XR.. 00:00:30.00000",
         "show: 8 3 RR_1 00:01:10.00000 r",
         "race: 8 3 RR_1 00:01:10.00000 r",
         // Number 0 has its intermediate time too (none yet: the time itself).
         "add 1: 0 4 RR_1 00:00:25.00000 r",
         "add 1: 0 4 XR.. 00:00:25.00000",
         "show: 0 4 RR_1 00:00:25.00000 r",
         "race: 0 4 RR_1 00:00:25.00000 r",
         "add 1: 0 5 IR_1 00:00:10.00000 r",
         "show: 0 5 IR_1 00:00:10.00000 r",
         "race: 0 5 IR_1 00:00:10.00000 r",
         "add 1: 0 6 RR_1 00:00:25.00000 r",
         "add 1: 0 6 XR.. 00:00:15.00000",
         "show: 0 6 RR_1 00:00:25.00000 r",
         "race: 0 6 RR_1 00:00:25.00000 r",
     },
     {G, B, G, B, G, B, G, B},
     [] {
         // Slot 8 holds the 40 s of IR 8, which RR 8 at 1:10 subtracted to give XR 00:00:30. Slot
         // 0 holds the 10 s of IR 0, from which RR 0 at 25 s gives 15 s. Before that IR, RR 0 at
         // 25 s had no intermediate time, so its XR kept the whole 25 s.
         EXPECT_EQ(Q86TempsNumG[8].Seconde, 40);
         EXPECT_EQ(Q86TempsNumG[0].Seconde, 10);
     }},
    {"WinterBKeepsNoIntermediateTimeOutsideNumbers0To9998",
     ZT_EDITION_WINTER,
     ZT_MODE_B,
     {L("IR", 10000, 2, "00:00:40.00000"), L("RR", 10000, 3, "00:01:10.00000"),
      L("IR", -1, 4, "00:00:41.00000"), L("RR", -1, 5, "00:01:11.00000"),
      L("IR", 9999, 6, "00:00:42.00000"), L("RR", 9999, 7, "00:01:12.00000"),
      L("IR", 9998, 8, "00:00:43.00000"), L("RR", 9998, 9, "00:01:13.00000")},
     {
         "add 1: 10000 2 IR_1 00:00:40.00000 r", "show: 10000 2 IR_1 00:00:40.00000 r",
         "race: 10000 2 IR_1 00:00:40.00000 r",  "add 1: 10000 3 RR_1 00:01:10.00000 r",
         "show: 10000 3 RR_1 00:01:10.00000 r",  "race: 10000 3 RR_1 00:01:10.00000 r",
         "add 1: -1 4 IR_1 00:00:41.00000 r",    "show: -1 4 IR_1 00:00:41.00000 r",
         "race: -1 4 IR_1 00:00:41.00000 r",     "add 1: -1 5 RR_1 00:01:11.00000 r",
         "show: -1 5 RR_1 00:01:11.00000 r",     "race: -1 5 RR_1 00:01:11.00000 r",
         "add 1: 9999 6 IR_1 00:00:42.00000 r",  "show: 9999 6 IR_1 00:00:42.00000 r",
         "race: 9999 6 IR_1 00:00:42.00000 r",   "add 1: 9999 7 RR_1 00:01:12.00000 r",
         "show: 9999 7 RR_1 00:01:12.00000 r",   "race: 9999 7 RR_1 00:01:12.00000 r",
         "add 1: 9998 8 IR_1 00:00:43.00000 r",  "show: 9998 8 IR_1 00:00:43.00000 r",
         "race: 9998 8 IR_1 00:00:43.00000 r",   "add 1: 9998 9 RR_1 00:01:13.00000 r",
         "add 1: 9998 9 XR.. 00:00:30.00000",    "show: 9998 9 RR_1 00:01:13.00000 r",
         "race: 9998 9 RR_1 00:01:13.00000 r",
     },
     {G, B, G, B, G, B, G, B, G},
     [] {
         // Only slot 9998 was written.
         int Ecrits = 0;
         // Counting nonzero seconds relies on the fixture's Temps elements starting at zero and on
         // every intermediate time here having 40 to 43 seconds. Numbers 10000, -1 and 9999 must
         // leave every slot untouched.
         for (int i = 0; i < Q86_NB_TEMPS_NUM; ++i)
             if (Q86TempsNumG[i].Seconde != 0) ++Ecrits;
         EXPECT_EQ(Ecrits, 1);
         // Slot 9998 holds the 43 s of IR 9998, so RR 9998 at 1:13 produced the only XR row of the
         // case, 00:00:30.
         EXPECT_EQ(Q86TempsNumG[9998].Seconde, 43);
     }},
};

// Each parameter runs on its own FenetrePrincipale, so the main window, time list, intermediate
// times, heat number and journal all start from SetUp.
class CrochetResultat : public FenetrePrincipale, public ::testing::WithParamInterface<Cas> {};

TEST_P(CrochetResultat, StoresShowsAndPassesOnInOrder) {
    const Cas& c = GetParam();
    // The hook reads the edition and mode from ZtComG, so they must be set before the first line.
    // The carry-over test shows that a change between two lines takes effect at once.
    ZtComG.Edition = c.Edition;
    ZtComG.Mode = c.Mode;
    // Each line is copied because the hook takes a non-const pointer and kCas is const. The case's
    // own records therefore stay as written.
    for (ZtChrChrono l : c.Lignes)
        ZtChrTraiterCrResult(&l);
    // The whole journal is compared, so any missing, extra or reordered call fails. So does a
    // dropped line that still triggered a call.
    EXPECT_EQ(jr::Journal(), c.Appels);

    // The store holds what was appended, byte for byte as described.
    std::vector<std::string> Ajouts;
    // Each add entry with its "add F: " prefix removed is the record as appended; for example,
    // "add -1: 0 203 XR.. 00:01:00.00000" becomes "0 203 XR.. 00:01:00.00000". The store must hold
    // these in the same order, so every append is expected to land, derived rows included.
    for (const std::string& a : c.Appels)
        if (a.rfind("add ", 0) == 0) Ajouts.push_back(a.substr(a.find(": ") + 2));
    EXPECT_EQ(Store(), Ajouts);
    // A failed row count inside TableConforme is fatal only there. This stops the test too,
    // instead of reading colours from a table out of step with the store.
    ASSERT_NO_FATAL_FAILURE(TableConforme());
    std::vector<int> Couleurs;
    // Rows are 1-based up to ChrG.Nb. The two trailing empty rows belong to no band.
    for (int i = 1; i <= ChrG.Nb; ++i)
        Couleurs.push_back(Couleur(i));
    // In these cases, a row with flag 1 takes the other of G and B, flag 0 keeps the previous
    // band, and flag -1 is J; the first banded row after J is B. For example, Rally A's flags
    // 1,0,0,1,0,0,1,1 give G,G,G,B,B,B,G,B.
    EXPECT_EQ(Couleurs, c.Couleurs);
    // Runs last, once the journal, store and table checks are done.
    if (c.Apres) c.Apres();
    // The picture's name is built from the case name, so each parameter gets its own.
    dlgtest::Photo(Q86FIhmG, (std::string("results_") + c.Nom).c_str());
}

// The test names come from Nom, so each Nom must be unique and use only letters, digits and
// underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Editions, CrochetResultat, ::testing::ValuesIn(kCas),
                         [](const ::testing::TestParamInfo<Cas>& i) { return i.param.Nom; });

// The flag left by one edition's rule carries over to the next result, whatever the edition.
TEST_F(FenetrePrincipale, TheGroupFlagCarriesOverFromOneEditionToTheNext) {
    ZtComG.Edition = ZT_EDITION_RALLY;
    ZtComG.Mode = ZT_MODE_B;
    ZtChrChrono a = L("RR", 3, 2, "00:01:00.00000");
    ZtChrTraiterCrResult(&a); // leaves flag 0
    ZtComG.Edition = ZT_EDITION_JUMPING;
    ZtChrChrono b = L("RR", 4, 2, "00:01:01.00000");
    ZtChrTraiterCrResult(&b);
    // Both lines must have been stored before their rows and journal entries are indexed.
    ASSERT_EQ(ChrG.Nb, 2);
    // Entries 0 to 2 are a's add, show and race, so entry 3 is b's add. Jumping appended it with
    // the flag 0 left by Rally B, not the 1 its own cases show.
    EXPECT_EQ(jr::Journal()[3], "add 0: 4 2 RR_1 00:01:01.00000 r");
    // Flag 0 keeps b in a's band, so both rows are G.
    EXPECT_EQ(Couleur(1), G);
    EXPECT_EQ(Couleur(2), G);
}

// The rules keep their state whether or not the list took the row.
TEST_F(FenetrePrincipale, TheRulesFollowTheResultsWhileTheListTakesNothing) {
    ZtComG.Edition = ZT_EDITION_SWIMMING;
    ZtComG.Mode = ZT_MODE_A;
    // With storing off the list takes no row, yet the swimming rule still advances, as Serie 2
    // shows.
    ZtComG.StockageActif = 0;
    ZtChrChrono a = L("RR", 4, 203, "00:01:00.00000");
    ZtChrTraiterCrResult(&a);
    EXPECT_EQ(ChrG.Nb, 0);
    EXPECT_EQ(Q86G.Serie, 2);
    ZtComG.StockageActif = 1;
    ZtChrChrono b = L("RR", 6, 204, "00:01:30.00000");
    ZtChrTraiterCrResult(&b);
    // Row b is stored as its difference from a (6 − 4 = 2 and 1:30 − 1:00 = 30 s), so the rule
    // kept a's number and time although a never reached the list. No heat header is added for b,
    // because its heat opened with a.
    EXPECT_EQ(Store(), (std::vector<std::string>{"2 204 RR_1 00:00:30.00000 r"}));
}

// A full list drops the rows silently; the hook still shows and passes the line on.
TEST_F(FenetrePrincipale, AFullListDropsTheRowsAndTheHookGoesOn) {
    ZtComG.Edition = ZT_EDITION_INDUSTRY;
    ZtComG.Mode = ZT_MODE_C;
    // Rows 1 to ZTCHR_NB_MAX − 1 are filled from tl::Enregistrement, leaving exactly one free
    // slot. Tab is indexed from 1, so Tab[ZTCHR_NB_MAX] is that last slot.
    for (int i = 1; i < ZTCHR_NB_MAX; ++i)
        ChrG.Tab[i] = tl::Enregistrement(i);
    ChrG.Nb = ZTCHR_NB_MAX - 1;
    ZtChrChrono a = L("RR", 5, 2, "00:02:03.45000");
    // Industry C appends the line and two run-time rows, as in its parameterized case, but only
    // the first fits.
    ZtChrTraiterCrResult(&a);
    EXPECT_EQ(ChrG.Nb, ZTCHR_NB_MAX);
    // The last slot holds the line itself, not one of the XM or XH rows derived from it.
    EXPECT_EQ(jr::Decrire(ChrG.Tab[ZTCHR_NB_MAX]), "5 2 RR_1 00:02:03.45000 r");
    // There are five entries because all three adds are recorded even though two rows were
    // dropped; show and race follow, proving the hook went on after the list was full.
    EXPECT_EQ(jr::Journal().size(), 5u);
    EXPECT_EQ(jr::Journal().back(), "race: 5 2 RR_1 00:02:03.45000 r");
}

} // namespace
