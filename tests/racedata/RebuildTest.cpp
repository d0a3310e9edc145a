// The rebuild of the race table from the stored records, on the real race window: rankings
// with shared ranks and gaps, the gaps of mode C, RALLY C end times, which records get a
// row, the swimming views, the Best of Best view, the statistics popup, the buttons of the
// mode and the sort mark.
#include <QHeaderView>
#include <QTableView>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../dialogs/DialogsTestUtil.h"
#include "FZnxGen.h"
#include "Q86RaceInterne.h"
#include "RaceDataSupport.h"

namespace {

using rd::Cellule;
using rd::Enregistrer;
using rd::Fond;
using rd::Sec;
using rd::T;
using rd::Valeur;

// ---- the two-decimal value ----------------------------------------------------------------

TEST(RaceRebuild, TwoDecimalValueLosesAHundredthInSinglePrecision) {
    // Q86RaceH gives a record's time as float seconds. The expected values pin down which times
    // come out one hundredth low in single precision (0.29, 61.07, 31.07, 3600.99) and which stay
    // exact.
    struct {
        ZtChrTime Temps;
        float H;
    } cas[] = {
        {Sec(0, 29000), 0.28f},   {Sec(61, 7000), 61.06f},  {Sec(12, 34000), 12.34f},
        {Sec(62, 31000), 62.31f}, {Sec(0), 0.0f},           {Sec(3600, 99000), 3600.98f},
        {Sec(31, 7000), 31.06f},  {Sec(31, 29000), 31.29f},
    };
    for (const auto& c : cas) {
        Q86RaceCr r{};
        r.TTemps = c.Temps;
        EXPECT_EQ(Q86RaceH(&r), c.H) << rd::Txt(c.Temps);
    }
}

// ---- rankings ----------------------------------------------------------------------------

TEST(RaceRebuild, WinterARanksShareTheBestRankOfEqualTimes) {
    // Among 62.31, 61.07, 61.06 and 63.00 s, the time 61.07 counts as 61.06. Records 1 and 2
    // therefore share rank 1, the next is rank 3 and rank 2 is skipped. The gaps to 61.06 are
    // 1.25, 0, 0 and 1.94.
    rd::Preparer(ZT_MODE_A, ZT_EDITION_WINTER);
    const ZtChrTime Temps[] = {Sec(62, 31000), Sec(61, 7000), Sec(61, 6000), Sec(63)};
    for (int i = 0; i < 4; ++i)
        Enregistrer(10 + i, i + 1, Temps[i]).TInter[0] = Sec(30 + i);
    Q86RaceAfficher();
    const int Rangs[] = {3, 1, 1, 4};
    const ZtChrTime Ecarts[] = {Sec(1, 25000), Sec(0), Sec(0), Sec(1, 94000)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Q86RaceCrG[i].Rang, Rangs[i]);
        EXPECT_TEMPS(Q86RaceCrG[i].TEcart, Ecarts[i]);
    }
    ASSERT_EQ(rd::NbLignes(), 4);
    const char* Col5[] = {"3", "BEST", "BEST", "4"};
    // The expected background of each row, which must be the same in column 1 and column 9. Both
    // winners are yellow.
    const int Fonds[] = {ZTCHR_GRIS, ZTCHR_JAUNE, ZTCHR_JAUNE, ZTCHR_BLANC};
    for (int l = 1; l <= 4; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(Cellule(l, 5), Col5[l - 1]);
        // Column 6 still shows each record's intermediate, 30 to 33 s. The ranking does not
        // overwrite it.
        EXPECT_EQ(Valeur(l, 6), std::to_string(29 + l) + ".00"); // the intermediate stays
        EXPECT_EQ(Fond(l, 1), Fonds[l - 1]);
        EXPECT_EQ(Fond(l, 9), Fonds[l - 1]);
    }
    EXPECT_EQ(Valeur(1, 7), "1:02.31");
    rd::Photo("race_winter_A_ranked");
}

// The winner is 48.25 s. The gaps are 50.50 − 48.25 = 2.25 and 49 − 48.25 = 0.75, and the winner's
// own gap cell stays empty.
TEST(RaceRebuild, CircuitBGapsToTheWinnerEmptyForTheWinner) {
    rd::Preparer(ZT_MODE_B, ZT_EDITION_CIRCUIT);
    Enregistrer(4, 1, Sec(50, 50000));
    Enregistrer(5, 2, Sec(48, 25000));
    Enregistrer(6, 3, Sec(49));
    Q86RaceAfficher();
    EXPECT_EQ(Cellule(1, 5), "3");
    EXPECT_EQ(Valeur(1, 6), "2.25");
    EXPECT_EQ(Cellule(2, 5), "BEST");
    EXPECT_EQ(Cellule(2, 6), "");
    EXPECT_EQ(Fond(2, 3), ZTCHR_JAUNE);
    EXPECT_EQ(Cellule(3, 5), "2");
    EXPECT_EQ(Valeur(3, 6), "0.75");
}

// The event record at 5 s takes rank 1 and is the reference for the gaps, but gets no row. Number
// 7 is therefore shown with rank 2 and a gap of 20 − 5 = 15 s.
TEST(RaceRebuild, EventRecordsHaveNoRowButCountInTheRanking) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_WINTER);
    Enregistrer(7, 1, Sec(20));
    Enregistrer(9999, 10, Sec(5));
    Enregistrer(8, 2, Sec(21));
    Q86RaceAfficher();
    ASSERT_EQ(rd::NbLignes(), 2);
    EXPECT_EQ(Q86RaceCrG[1].Rang, 1);
    EXPECT_EQ(Valeur(1, 1), "7");
    EXPECT_EQ(Cellule(1, 5), "2");
    EXPECT_EQ(Valeur(2, 1), "8");
    EXPECT_EQ(Cellule(2, 5), "3");
    EXPECT_TEMPS(Q86RaceCrG[0].TEcart, Sec(15));
}

// In mode C the reference is the first stored record even when it has no row, and no record is
// ranked. Number 3 gets |25.50 − 30| = 4.50.
TEST(RaceRebuild, CircuitCGapsToTheFirstRecordWithoutRank) {
    rd::Preparer(ZT_MODE_C, ZT_EDITION_CIRCUIT);
    Enregistrer(9999, 10, Sec(30)); // the reference even without a row
    Enregistrer(3, 1, Sec(25, 50000));
    Enregistrer(4, 2, Sec(31, 7000));
    Q86RaceAfficher();
    EXPECT_EQ(Q86RaceCrG[1].Rang, 0);
    EXPECT_TEMPS(Q86RaceCrG[0].TEcart, Sec(0));
    EXPECT_TEMPS(Q86RaceCrG[1].TEcart, Sec(4, 50000));
    EXPECT_TEMPS(Q86RaceCrG[2].TEcart, Sec(1, 6000)); // 31.07 s counts as 31.06
    EXPECT_EQ(rd::NbLignes(), 2);
}

// The end time is start plus net: 10:00:00 + 0:45:30.25 = 10:45:30.25. It is stored in TInter[0]
// and shown in column 6, beside the start in column 5 and the net time in column 7.
TEST(RaceRebuild, RallyCEndTimeIsStartPlusNetTime) {
    rd::Preparer(ZT_MODE_C, ZT_EDITION_RALLY);
    Q86RaceCr& r = Enregistrer(3, 1, T(0, 45, 30, 25000));
    r.TDepart = T(10, 0, 0);
    Q86RaceAfficher();
    EXPECT_TEMPS(Q86RaceCrG[0].TInter[0], T(10, 45, 30, 25000));
    EXPECT_EQ(Valeur(1, 5), "10:00:00.00");
    EXPECT_EQ(Valeur(1, 6), "10:45:30.25");
    EXPECT_EQ(Valeur(1, 7), "45:30.25");
}

// A gap of whole days is no tie with the winner, and a record at or above the ranking's
// bound (10^9 s, only in a damaged file) ranks after all the others, even when its gap
// less its whole days equals the gap of another record.
TEST(RaceRebuild, WholeDayGapsAndRecordsPastTheBoundRankAfterTheOthers) {
    // Runs under both A and B. The expected ranks are winner 1, 20 s at 2, record 5 at 3, the
    // record one day behind at 4, and the record past the bound at 5. The day-behind row is not
    // yellow, although its gap less one day is only 0:00:00.
    for (int Mode : {ZT_MODE_A, ZT_MODE_B}) {
        SCOPED_TRACE(Mode);
        rd::Preparer(Mode, ZT_EDITION_CIRCUIT);
        Enregistrer(1, 1, Sec(10));      // the winner
        Enregistrer(2, 2, T(24, 0, 10)); // one day behind
        Enregistrer(3, 3, Sec(20));
        Enregistrer(4, 4, T(277778, 0, 0)); // 1,000,000,800 s
        // The gap of the record past the bound is computed through the same float conversion as
        // the ranking. Its remainder after whole days is then given to record 5 as its own gap.
        // Requiring more than 10 s puts record 5 behind the 20 s record.
        const float Gap = Q86RaceH(&Q86RaceCrG[3]) - Q86RaceH(&Q86RaceCrG[0]);
        const int Reste = static_cast<int>(std::fmod(static_cast<double>(Gap), 86400.0));
        ASSERT_GT(Reste, 10);
        Enregistrer(5, 5, Sec(10 + Reste)); // the same gap less its whole days
        Q86RaceAfficher();
        const int Rangs[] = {1, 4, 2, 5, 3};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Q86RaceCrG[i].Rang, Rangs[i]);
            EXPECT_EQ(Cellule(i + 1, 5), i == 0 ? "BEST" : std::to_string(Rangs[i]));
        }
        EXPECT_EQ(Q86RaceCrG[1].TEcart.NbJours, 1);
        EXPECT_NE(Fond(2, 3), ZTCHR_JAUNE);
    }
}

// ---- ranking equivalence -------------------------------------------------------------------

// The ranking as first written: one pass over all records per rank, then the shared ranks.
void ClasserQuadratique(std::vector<Q86RaceCr>& Tab) {
    // The reference ranking. Each pass takes the unranked record with the smallest time strictly
    // below 10^9 s; with '<', the first of several equal times wins. That record gets rank k+1.
    // The gaps are the absolute float difference to the first pick. Finally any later record whose
    // gap in seconds equals an earlier record's takes that earlier rank, which gives shared ranks
    // with gaps after them.
    const int n = static_cast<int>(Tab.size());
    for (auto& r : Tab)
        r.Rang = 0;
    int Gagnant = -1;
    for (int k = 0; k < n; ++k) {
        float Best = 1000000000.0f;
        int Cand = -1;
        for (int i = 0; i < n; ++i)
            if (Tab[i].Rang == 0 && Q86RaceH(&Tab[i]) < Best) {
                Best = Q86RaceH(&Tab[i]);
                Cand = i;
            }
        // Once no unranked record below the bound remains, the leftover passes do nothing. Records
        // at or above the bound keep rank 0 until the sharing step.
        if (Cand < 0) continue;
        Tab[Cand].Rang = k + 1;
        if (k == 0) Gagnant = Cand;
    }
    for (auto& r : Tab) {
        const float d = Q86RaceH(&r) - Q86RaceH(&Tab[Gagnant]);
        ZtChrEnTime(std::fabs(d), &r.TEcart);
    }
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            if (ZtChrEnSec(Tab[j].TEcart) == ZtChrEnSec(Tab[i].TEcart)) Tab[j].Rang = Tab[i].Rang;
}

// The fixed seed gives the same 60 trials of 1 to 300 records on every run. Every rank starts at
// 55, so the ranking under test cannot rely on zeroed ranks. Ranks and gaps must match the
// reference record by record.
TEST(RaceRanking, FastOrderingGivesTheRanksGapsAndSharedRanksOfTheQuadraticOne) {
    std::mt19937 Alea(860);
    // Times that collide in single precision (61.06/61.07, 0.28/0.29), exact ties, five-digit
    // fractions, hours, and a wide spread.
    const ZtChrTime Pieges[] = {Sec(61, 7000),  Sec(61, 6000),  Sec(0, 29000),     Sec(0, 28000),
                                Sec(12, 34000), Sec(12, 34999), T(2, 0, 0, 99999), Sec(0)};
    for (int Essai = 0; Essai < 60; ++Essai) {
        SCOPED_TRACE(Essai);
        const int n = 1 + static_cast<int>(Alea() % 300);
        std::vector<Q86RaceCr> Tab(static_cast<std::size_t>(n));
        for (auto& r : Tab) {
            r = Q86RaceCr{};
            r.Num = 1 + static_cast<int>(Alea() % 50);
            // A quarter of the times come from the trap list. A quarter lie between 60 and 62 s
            // with fractions of 0, 1000 or 2000, which gives many ties. The rest are random times
            // up to about three hours.
            const unsigned choix = Alea() % 4;
            if (choix == 0)
                r.TTemps = Pieges[Alea() % std::size(Pieges)];
            else if (choix == 1)
                r.TTemps =
                    Sec(60 + static_cast<int>(Alea() % 3), static_cast<int>(Alea() % 3) * 1000);
            else
                r.TTemps = T(static_cast<int>(Alea() % 3), static_cast<int>(Alea() % 60),
                             static_cast<int>(Alea() % 60), static_cast<int>(Alea() % 100000));
            r.Rang = 55; // anything left from an earlier ranking
        }
        std::vector<Q86RaceCr> Ref = Tab;
        ClasserQuadratique(Ref);
        Q86RaceClasser(Tab.data(), n);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(Tab[i].Rang, Ref[i].Rang) << "record " << i;
            ASSERT_TRUE(rd::MemeTemps(Tab[i].TEcart, Ref[i].TEcart)) << "record " << i;
        }
    }
}

// The same comparison, made through the full rebuild under WINTER B. The expectations that follow
// trace it: 0.29 equals 0.28, giving a three-way tie at rank 1. The two 5 s times share rank 4,
// and 61.07 and 61.06 share rank 6.
TEST(RaceRanking, TheRebuildRanksAsTheQuadraticOrdering) {
    rd::Preparer(ZT_MODE_B, ZT_EDITION_WINTER);
    const ZtChrTime Temps[] = {Sec(0, 29000), Sec(0, 28000), Sec(5), Sec(0, 28000),
                               Sec(61, 7000), Sec(61, 6000), Sec(5)};
    for (int i = 0; i < 7; ++i)
        Enregistrer(i + 1, 1, Temps[i]);
    std::vector<Q86RaceCr> Ref(Q86RaceCrG, Q86RaceCrG + 7);
    ClasserQuadratique(Ref);
    Q86RaceAfficher();
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Q86RaceCrG[i].Rang, Ref[static_cast<std::size_t>(i)].Rang);
        EXPECT_EQ(Cellule(i + 1, 5), Ref[static_cast<std::size_t>(i)].Rang == 1
                                         ? std::string("BEST")
                                         : std::to_string(Ref[static_cast<std::size_t>(i)].Rang));
    }
    EXPECT_EQ(Q86RaceCrG[0].Rang, 1); // 0.29 counts as 0.28: three-way tie for the best
    EXPECT_EQ(Q86RaceCrG[2].Rang, 4);
    EXPECT_EQ(Q86RaceCrG[6].Rang, 4);
    EXPECT_EQ(Q86RaceCrG[4].Rang, 6);
    EXPECT_EQ(Q86RaceCrG[5].Rang, 6);
}

// ---- swimming views ------------------------------------------------------------------------

TEST(RaceRebuild, SwimmingAGroupsEachSwimmerUnderItsTotalAndAverage) {
    // Each swimmer gets a total row and an average row before its laps. The total shows the last
    // lap times the 25 m pool set by Preparer, 2 × 25 = 50 m, then 20 + 40 = 60 strokes and 40 +
    // 55.5 = 95.5 s. The average row shows 60 strokes over 2 laps as 30.0.
    rd::Preparer(ZT_MODE_A, ZT_EDITION_SWIMMING);
    rd::AjouterConcurrent(3, "Dupont", "Anne", "FR");
    Enregistrer(3, 1, Sec(40)).Aux = 20;
    Enregistrer(3, 2, Sec(55, 50000)).Aux = 40;
    Enregistrer(5, 1, Sec(33)).Aux = 18;
    Q86RaceAfficher();
    const char* Col1[] = {" 3 Total", " 3 Moy.", " 3-01", " 3-02", " 5 Total", " 5 Moy.", " 5-01"};
    const int Fonds[] = {ZTCHR_JAUNE, ZTCHR_JAUNE, ZTCHR_GRIS, ZTCHR_BLANC,
                         ZTCHR_JAUNE, ZTCHR_JAUNE, ZTCHR_GRIS};
    ASSERT_EQ(rd::NbLignes(), 7);
    for (int l = 1; l <= 7; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(Cellule(l, 1), Col1[l - 1]);
        EXPECT_EQ(Fond(l), Fonds[l - 1]);
    }
    // The total of swimmer 3: last lap 2 (50 m), 60 strokes, 95.5 s; its average row.
    EXPECT_EQ(Cellule(1, 5), "   50");
    EXPECT_EQ(Cellule(1, 6), "60");
    EXPECT_EQ(Valeur(1, 7), "1:35.50");
    EXPECT_EQ(Cellule(2, 5), " 0.83");
    EXPECT_EQ(Cellule(2, 6), " 30.0");
    EXPECT_EQ(Cellule(2, 7), "37.70");
    // The competitor's name appears on every row of swimmer 3. Swimmer 5 has no competitor entry,
    // so its name cell stays empty.
    EXPECT_EQ(Cellule(1, 2), "Dupont");
    EXPECT_EQ(Cellule(2, 2), "Dupont");
    EXPECT_EQ(Cellule(3, 2), "Dupont");
    EXPECT_EQ(Cellule(5, 2), "");
    rd::Photo("race_swimming_A");
}

// The group of number 0 that comes first gets no total or average row. The later group of number
// 0, after swimmer 4, does get them.
TEST(RaceRebuild, SwimmingAGroupOfNumberZeroFirstHasNoTotals) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_SWIMMING);
    Enregistrer(0, 1, Sec(40));
    Enregistrer(4, 1, Sec(41));
    Enregistrer(0, 2, Sec(42));
    Q86RaceAfficher();
    const char* Col1[] = {" 0-01", " 4 Total", " 4 Moy.", " 4-01", " 0 Total", " 0 Moy.", " 0-02"};
    ASSERT_EQ(rd::NbLignes(), 7);
    for (int l = 1; l <= 7; ++l)
        EXPECT_EQ(Cellule(l, 1), Col1[l - 1]) << l;
}

// Preparer leaves the band colour and the last crossing alone, so they are set here. The expected
// row colours depend on them.
TEST(RaceRebuild, SwimmingBRunHeaderTotalsAndCrossingDeltas) {
    rd::Preparer(ZT_MODE_B, ZT_EDITION_SWIMMING);
    Q86RaceCouleurG = ZTCHR_BLANC;
    Q86RaceTraverseeG = 0;
    // Run 2: swimmer 1 is faster in all.
    auto Nage = [](int Nageur, int Traversee, ZtChrTime t) {
        Q86RaceCr& r = Enregistrer(Nageur, Traversee, t);
        r.Aux = 2;
    };
    Nage(1, 1, Sec(30));
    Nage(2, 1, Sec(31, 50000));
    Nage(1, 2, Sec(32));
    Nage(2, 2, Sec(32));
    Q86RaceAfficher();
    ASSERT_EQ(rd::NbLignes(), 7);
    // Row 1 is the run header. Rows 2 and 3 are the swimmer totals: 30 + 32 = 62 s wins, and 31.5
    // + 32 = 63.5 s is 1.50 behind. Rows 4 to 7 are the crossings.
    EXPECT_EQ(Cellule(1, 1), " 2 RUN");
    for (int c = 5; c <= 7; ++c)
        EXPECT_EQ(Cellule(1, c), "") << c;
    EXPECT_EQ(Cellule(2, 1), " 2-01");
    EXPECT_EQ(Cellule(2, 5), "Total :");
    EXPECT_EQ(Cellule(2, 6), "WIN");
    EXPECT_EQ(Valeur(2, 7), "1:02.00");
    EXPECT_EQ(Cellule(3, 1), " 2-02");
    EXPECT_EQ(Cellule(3, 6), "      -1.50"); // the slower swimmer's delta, '-' as sign
    // Crossing rows: bands by crossing, deltas within each pair.
    EXPECT_EQ(Cellule(4, 5), "01");
    EXPECT_EQ(Cellule(4, 6), "WIN");
    EXPECT_EQ(Cellule(5, 6), "      -1.50");
    EXPECT_EQ(Cellule(7, 6), "WIN"); // equal times
    EXPECT_EQ(Fond(4), ZTCHR_GRIS);
    EXPECT_EQ(Fond(5), ZTCHR_GRIS);
    EXPECT_EQ(Fond(6), ZTCHR_BLANC);
    EXPECT_EQ(Fond(1), ZTCHR_JAUNE);
    EXPECT_EQ(Fond(2), ZTCHR_JAUNE);
    // After the rebuild the last crossing is 2. Rebuilding again leaves crossing 1 grey; with the
    // last crossing set to 1, crossing 1 turns white.
    EXPECT_EQ(Q86RaceTraverseeG, 2);
    // The next rebuild starts from the last crossing: crossing 1 switches again.
    Q86RaceAfficher();
    EXPECT_EQ(Fond(4), ZTCHR_GRIS);
    Q86RaceTraverseeG = 1;
    Q86RaceAfficher();
    EXPECT_EQ(Fond(4), ZTCHR_BLANC);
    rd::Photo("race_swimming_B");
}

// Both totals are 30 s. Swimmer 1 is listed first although it was stored second, and both rows
// show WIN.
TEST(RaceRebuild, SwimmingBEqualTotalsListSwimmerOneFirst) {
    rd::Preparer(ZT_MODE_B, ZT_EDITION_SWIMMING);
    Enregistrer(2, 1, Sec(30)).Aux = 1;
    Enregistrer(1, 1, Sec(30)).Aux = 1;
    Q86RaceAfficher();
    EXPECT_EQ(Cellule(2, 1), " 1-01");
    EXPECT_EQ(Cellule(2, 6), "WIN");
    EXPECT_EQ(Cellule(3, 1), " 1-02");
    EXPECT_EQ(Cellule(3, 6), "WIN");
}

// The deltas are set on odd indexes against the record before, whatever the crossings are. Record
// 1 gets 31 − 30 = 1 s and record 3 gets 40 − 35 = 5 s, while records 2 and 4 stay at zero.
TEST(RaceRebuild, SwimmingBOddRecordCountPairsByIndexParity) {
    rd::Preparer(ZT_MODE_B, ZT_EDITION_SWIMMING);
    const int Nageurs[] = {1, 1, 2, 1, 2};
    const int Traversees[] = {1, 2, 2, 3, 3};
    const int Secondes[] = {30, 31, 35, 40, 44};
    for (int i = 0; i < 5; ++i)
        Enregistrer(Nageurs[i], Traversees[i], Sec(Secondes[i])).Aux = 1;
    Q86RaceAfficher();
    EXPECT_TEMPS(Q86RaceCrG[1].TEcart, Sec(1)); // crossing 2 against crossing 1
    EXPECT_TEMPS(Q86RaceCrG[2].TEcart, Sec(0));
    EXPECT_TEMPS(Q86RaceCrG[3].TEcart, Sec(5)); // crossing 3 against crossing 2
    EXPECT_TEMPS(Q86RaceCrG[4].TEcart, Sec(0));
}

TEST(RaceRebuild, SwimmingCHeadersAndLapTimesAcrossRebuilds) {
    rd::Preparer(ZT_MODE_C, ZT_EDITION_SWIMMING);
    Q86RaceTimePrecG = Sec(10);
    Enregistrer(2, 1, Sec(25));
    Enregistrer(3, 1, Sec(52));
    Enregistrer(1, 2, Sec(28));
    Enregistrer(2, 2, Sec(57, 50000));
    Q86RaceAfficher();
    EXPECT_TEMPS(Q86RaceCrG[0].TEcart, Sec(15)); // against the last time of before
    EXPECT_TEMPS(Q86RaceCrG[1].TEcart, Sec(27));
    EXPECT_TEMPS(Q86RaceCrG[2].TEcart, Sec(0)); // lap 1: not computed
    EXPECT_TEMPS(Q86RaceCrG[3].TEcart, Sec(29, 50000));
    const char* Col1[] = {" 1 RUN", " 1-02", " 1-03", " 2 RUN", " 2-01", " 2-02"};
    ASSERT_EQ(rd::NbLignes(), 6);
    for (int l = 1; l <= 6; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(Cellule(l, 1), Col1[l - 1]);
        EXPECT_EQ(Cellule(l, 5), "");
    }
    EXPECT_EQ(Fond(1), ZTCHR_JAUNE);
    EXPECT_EQ(Cellule(1, 6), "");
    EXPECT_EQ(Valeur(2, 6), "15.00");
    EXPECT_EQ(Cellule(5, 6), "");
    EXPECT_EQ(Valeur(6, 7), "57.50");
    // The held time is now the last record's 57.50 s. The next rebuild's first gap is |25 − 57.50|
    // = 32.50.
    EXPECT_TEMPS(Q86RaceTimePrecG, Sec(57, 50000));
    // A second rebuild takes the first lap against the last time of the first one.
    Q86RaceAfficher();
    EXPECT_TEMPS(Q86RaceCrG[0].TEcart, Sec(32, 50000));
}

// ---- Best of Best ------------------------------------------------------------------------

TEST(RaceRebuild, BestOfBestKeepsTheBestRecordOfEachNumberUpToTheLastOne) {
    // Only numbers up to the last record's number, 3, are looked at, and each keeps its best
    // record. Number 3 at 49 s is BEST, number 1 is 1.00 behind at rank 2, and number 2 is at rank
    // 3. The ranks go to the view only, not to the stored records.
    rd::Preparer(ZT_MODE_A, ZT_EDITION_CIRCUIT);
    Enregistrer(1, 1, Sec(50));
    Enregistrer(3, 1, Sec(52));
    Enregistrer(2, 1, Sec(51));
    Enregistrer(3, 2, Sec(49));
    Q86RaceAfficherBest();
    ASSERT_EQ(rd::NbLignes(), 3);
    EXPECT_EQ(Cellule(1, 1), " 1-01");
    EXPECT_EQ(Cellule(2, 1), " 2-01");
    EXPECT_EQ(Cellule(3, 1), " 3-02");
    EXPECT_EQ(Cellule(3, 5), "BEST");
    EXPECT_EQ(Cellule(1, 5), "2");
    EXPECT_EQ(Valeur(1, 6), "1.00");
    EXPECT_EQ(Cellule(2, 5), "3");
    EXPECT_EQ(Q86RaceCrG[1].Rang, 0); // the stored records are not ranked
    rd::Photo("race_circuit_A_best");

    // Now the last record is number 2, so only numbers 1 and 2 are shown. Of the two equal 51 s
    // records of number 2, the first is kept.
    Enregistrer(2, 2, Sec(51)); // the last record is number 2 now: 3 is not looked at
    Q86RaceAfficherBest();
    ASSERT_EQ(rd::NbLignes(), 2);
    EXPECT_EQ(Cellule(2, 1), " 2-01"); // the first of two equal times
    EXPECT_EQ(Cellule(1, 5), "BEST");
}

// A row is drawn first, so reaching zero rows with a count of 0 shows that the Best of Best view
// empties the table. The table stays visible.
TEST(RaceRebuild, BestOfBestOfNoRecordIsAnEmptyTable) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_CIRCUIT);
    Enregistrer(3, 1, Sec(50));
    Q86RaceAfficher();
    ASSERT_EQ(rd::NbLignes(), 1);
    Q86RaceNbCrG = 0;
    Q86RaceAfficherBest();
    EXPECT_EQ(rd::NbLignes(), 0);
    EXPECT_EQ(rd::Visible(FQ86R_TAB), 1);
}

// ---- records of another edition -------------------------------------------------------------

// RALLY A records stored by the intake, then the rebuild and the Best of Best view under
// editions whose rules would rank them, write gaps or deltas, or lay them out as swimmers:
// the records stay byte for byte as stored and the table shows none of them. Under RALLY
// again they show as they were.
TEST(RaceRebuild, RecordsOfAnotherEditionAreNeitherRewrittenNorShown) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_RALLY);
    rd::Inserer({{21, 4, 'R', 'R', T(10, 0, 0)},
                 {21, 10, 'R', 'R', T(10, 15, 30, 25000)},
                 {22, 4, 'R', 'R', T(10, 5, 0)},
                 {22, 10, 'R', 'R', T(10, 9, 0)}});
    ASSERT_EQ(Q86RaceNbCrG, 2);
    Q86RaceAfficher();
    ASSERT_EQ(rd::NbLignes(), 2);
    // The snapshot takes three records, so the free slot is compared too.
    const std::vector<Q86RaceCr> Stockes(Q86RaceCrG, Q86RaceCrG + 3);
    const struct {
        int Mode, Edition;
    } autres[] = {{ZT_MODE_B, ZT_EDITION_SWIMMING}, {ZT_MODE_C, ZT_EDITION_SWIMMING},
                  {ZT_MODE_A, ZT_EDITION_SWIMMING}, {ZT_MODE_A, ZT_EDITION_WINTER},
                  {ZT_MODE_A, ZT_EDITION_CIRCUIT},  {ZT_MODE_C, ZT_EDITION_CIRCUIT}};
    for (const auto& c : autres) {
        // Folds the edition and the mode into one number that labels the failing combination.
        SCOPED_TRACE(c.Edition * 10 + c.Mode);
        ZtComG.Mode = c.Mode;
        ZtComG.Edition = c.Edition;
        Q86RaceAfficher();
        EXPECT_EQ(rd::NbLignes(), 0);
        Q86RaceAfficherBest();
        EXPECT_EQ(rd::NbLignes(), 0);
        EXPECT_EQ(std::memcmp(Q86RaceCrG, Stockes.data(), Stockes.size() * sizeof(Q86RaceCr)), 0)
            << "stored records rewritten";
    }
    ZtComG.Mode = ZT_MODE_A;
    ZtComG.Edition = ZT_EDITION_RALLY;
    Q86RaceAfficher();
    ASSERT_EQ(rd::NbLignes(), 2);
    // The net times are 10:15:30.25 − 10:00:00 = 15:30.25 and 10:09:00 − 10:05:00 = 4:00.00.
    EXPECT_EQ(Valeur(1, 7), "15:30.25");
    EXPECT_EQ(Valeur(2, 7), "4:00.00");
}

// ---- buttons, scroll bars and the sort mark ------------------------------------------------

TEST(RaceRebuild, ButtonsOfTheModeAndColumnOneLabel) {
    // The Best buttons show only for CIRCUIT A and the Max buttons only for INDUSTRY A. The column
    // 1 label gets its "-Lap" suffix exactly when the Best buttons show.
    struct {
        int Mode, Edition, Best, Max;
    } cas[] = {
        {ZT_MODE_A, ZT_EDITION_CIRCUIT, 1, 0},
        {ZT_MODE_A, ZT_EDITION_INDUSTRY, 0, 1},
        {ZT_MODE_B, ZT_EDITION_CIRCUIT, 0, 0},
        {ZT_MODE_A, ZT_EDITION_WINTER, 0, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Edition * 10 + c.Mode);
        rd::Preparer(c.Mode, c.Edition);
        // Resets the label before each rebuild, so a suffix left by an earlier case cannot pass
        // the check.
        SetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, 1, ATTR_LABEL_TEXT, "N\xB0");
        Q86RaceAfficher();
        EXPECT_EQ(rd::Visible(FQ86R_BP_BEST), c.Best);
        EXPECT_EQ(rd::Visible(FQ86R_DECO_BEST), c.Best);
        EXPECT_EQ(rd::Visible(FQ86R_BP_MAX), c.Max);
        EXPECT_EQ(rd::Visible(FQ86R_DECO_MAX), c.Max);
        EXPECT_EQ(rd::Visible(FQ86R_TAB), 1);
        const QString Label = rd::Table()->model()->headerData(0, Qt::Horizontal).toString();
        EXPECT_EQ(Label, c.Best ? QString::fromUtf8("N°-Lap") : QString::fromUtf8("N°"));
    }
}

// ATHLETICS A shows both scroll bars. ATHLETICS B shows only the vertical one.
TEST(RaceRebuild, AthleticsAHasBothScrollBarsTheOthersTheVerticalOne) {
    int v = -1;
    rd::Preparer(ZT_MODE_A, ZT_EDITION_ATHLETICS);
    Q86RaceAfficher();
    GetCtrlAttribute(Q86RaceFenG, FQ86R_TAB, ATTR_SCROLL_BARS, &v);
    EXPECT_EQ(v, VAL_BOTH_SCROLL_BARS);
    rd::Preparer(ZT_MODE_B, ZT_EDITION_ATHLETICS);
    Q86RaceAfficher();
    GetCtrlAttribute(Q86RaceFenG, FQ86R_TAB, ATTR_SCROLL_BARS, &v);
    EXPECT_EQ(v, VAL_VERT_SCROLL_BAR);
}

TEST(RaceRebuild, ARebuildClearsTheSortMark) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_JUMPING);
    Enregistrer(3, 1, Sec(50));
    // Sets a sort mark on column 4 by hand. The rebuild must reset the column to 0 and its label
    // colour to white.
    Q86RaceColTriG = 4;
    SetTableColumnAttribute(Q86RaceFenG, FQ86R_TAB, 4, ATTR_LABEL_COLOR, ZTCHR_JAUNE);
    Q86RaceAfficher();
    EXPECT_EQ(Q86RaceColTriG, 0);
    // Model header 3 is panel column 4, since the model counts columns from 0. The mask drops the
    // alpha byte before the colour is compared.
    EXPECT_EQ(qvariant_cast<QBrush>(
                  rd::Table()->model()->headerData(3, Qt::Horizontal, Qt::ForegroundRole))
                      .color()
                      .rgb() &
                  0xFFFFFF,
              static_cast<unsigned>(ZTCHR_BLANC));
}

// ---- the statistics popup --------------------------------------------------------------------

// Runs the popup, reads its title and text and closes it with its button.
std::pair<std::string, std::string> Statistiques() {
    // The scheduled action waits for a panel other than the race window to become active. It then
    // reads the popup's title and text and presses its OK button. Clic.Fait confirms that this
    // happened, and the watchdog guards against a popup that never comes.
    dlgtest::ChienDeGarde Garde;
    std::string Titre, Texte;
    dlgtest::Planifie Clic([&] {
        int f = GetActivePanel();
        if (f <= 0 || f == Q86RaceFenG) return false;
        Titre = dlgtest::Texte(f, FZNX_POPUP_TITRE);
        Texte = dlgtest::Texte(f, FZNX_POPUP_TXT);
        return dlgtest::Cliquer(f, FZNX_POPUP_OK);
    });
    Q86RaceAfficherMax(Q86RaceFenG);
    EXPECT_TRUE(Clic.Fait());
    return {Titre, Texte};
}

TEST(RaceRebuild, StatisticsShowMaximumAverageAndMinimumInMinutes) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_INDUSTRY);
    Enregistrer(1, 1, Sec(90));
    Enregistrer(9999, 10, Sec(3000));
    Enregistrer(2, 2, Sec(135));
    auto [Titre, Texte] = Statistiques();
    EXPECT_EQ(Titre, "Analyze Time");
    EXPECT_EQ(Texte, "Max. :       2.2500 min\nMoy. :       1.8750 min\nMin. :       1.5000 min");
}

// With only an event record there is no time to count, so all three values show as zero.
TEST(RaceRebuild, StatisticsWithoutATimeShowZeros) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_INDUSTRY);
    Enregistrer(9999, 10, Sec(3000));
    auto [Titre, Texte] = Statistiques();
    EXPECT_EQ(Texte, "Max. :       0.0000 min\nMoy. :       0.0000 min\nMin. :       0.0000 min");
}

} // namespace
