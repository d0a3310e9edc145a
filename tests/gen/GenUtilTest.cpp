// Day numbers, rounding, duration text and random helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "GenUtil.h"

namespace {

// Gregorian leap rule, kept here as a reference that does not depend on GenUtil: every fourth
// year, except centuries not divisible by 400, so 2000 and 2400 are leap years and 1900 and 2100
// are not.
bool Bissextile(long long an) {
    return (an % 4 == 0 && an % 100 != 0) || an % 400 == 0;
}

// Reference month length. Any month other than 2, 4, 6, 9 and 11 gives 31, including 0, 13 and
// negative months, as the expected table below also requires.
int JoursDuMois(long long mois, long long an) {
    if (mois == 2) return Bissextile(an) ? 29 : 28;
    if (mois == 4 || mois == 6 || mois == 9 || mois == 11) return 30;
    return 31;
}

// The day number summed month by month, the slow way, kept to 16 bits.
unsigned short NbJoursLent(int jour, int mois, int an) {
    // Summed in long long so that a million years, or a jour of INT_MAX, cannot overflow before
    // the mask. Year 0 is 2000, and a negative year skips the loop.
    long long total = 0;
    for (long long a = 0; a < an; ++a)
        for (int m = 1; m <= 12; ++m)
            total += JoursDuMois(m, 2000 + a);
    // A month of 0 or less adds nothing. Each month past 12 adds 31, because JoursDuMois treats it
    // as a 31-day month.
    for (long long m = 1; m < mois; ++m)
        total += JoursDuMois(m, 2000LL + an);
    // This can be negative. For example, jour 0 on 1.1 of year 0 gives a total of -1.
    total += static_cast<long long>(jour) - 1;
    // The conversion to unsigned is modular, so the mask keeps the low 16 bits in two's
    // complement. A total of -1 becomes 65535.
    return static_cast<unsigned short>(static_cast<unsigned long long>(total) & 0xFFFFu);
}

} // namespace

// ---------------------------------------------------------------- calendar

struct CasMois {
    int mois, an, jours;
};

// Months outside 1..12 are expected to give 31, like any long month.
TEST(GenCalendrier, DaysOfMonthFollowTheGregorianRule) {
    const CasMois cas[] = {
        {2, 2000, 29},  {2, 2100, 28},  {2, 2016, 29}, {2, 2015, 28},
        {2, 1900, 28},  {2, 2400, 29},  {1, 2016, 31}, {3, 2016, 31},
        {4, 2016, 30},  {6, 2016, 30},  {9, 2016, 30}, {11, 2016, 30},
        {12, 2016, 31}, {13, 2016, 31}, {0, 2016, 31}, {-1, 2016, 31},
    };
    for (const auto& c : cas)
        EXPECT_EQ(GenGregorienDerJourMois(c.mois, c.an), c.jours) << c.mois << "/" << c.an;
}

// nbJours counts from day 0, which is 1 January of year 0. Year a means 2000 + a, as the
// month-length check in the round-trip test shows.
struct CasDate {
    int nbJours, jour, mois, an;
};

TEST(GenCalendrier, KnownDatesConvertBothWays) {
    // Worked cases: year 0 is leap, so 1 March is 31 + 29 = 60 and 1.1.1 is 366. Sixteen years,
    // four of them leap, give 5844 days; adding 31 + 29 + 9 gives 5913 for 10.3.16. Sixty-four
    // years with 16 leap years give 23376 days, so 31.12.63 is day 23375.
    const CasDate cas[] = {
        {0, 1, 1, 0},      {30, 31, 1, 0},     {59, 29, 2, 0},
        {60, 1, 3, 0},     {365, 31, 12, 0},   {366, 1, 1, 1},
        {5913, 10, 3, 16}, {6209, 31, 12, 16}, {23375, 31, 12, 63},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(GenGregorienNbJours(c.jour, c.mois, c.an), c.nbJours)
            << c.jour << "." << c.mois << "." << c.an;
        // Preset to -1 so that a call that leaves the outputs untouched cannot pass by chance.
        int j = -1, m = -1, a = -1;
        GenGregorienDate(c.nbJours, &j, &m, &a);
        EXPECT_EQ(j, c.jour) << c.nbJours;
        EXPECT_EQ(m, c.mois) << c.nbJours;
        EXPECT_EQ(a, c.an) << c.nbJours;
    }
}

TEST(GenCalendrier, EveryDayOfTheSixtyFourYearsRoundTrips) {
    int jourAvant = 0, moisAvant = 0, anAvant = 0;
    // Covers every day number from 0 to 23375, the last day of year 63.
    for (int n = 0; n <= 23375; ++n) {
        int j = 0, m = 0, a = 0;
        GenGregorienDate(n, &j, &m, &a);
        ASSERT_GE(m, 1);
        ASSERT_LE(m, 12);
        ASSERT_GE(j, 1);
        ASSERT_LE(j, GenGregorienDerJourMois(m, 2000 + a));
        ASSERT_EQ(GenGregorienNbJours(j, m, a), n) << j << "." << m << "." << a;
        if (n > 0) {
            // Consecutive day numbers are consecutive dates.
            bool suivant = (j == jourAvant + 1 && m == moisAvant && a == anAvant) ||
                           (j == 1 && m == moisAvant + 1 && a == anAvant) ||
                           (j == 1 && m == 1 && moisAvant == 12 && a == anAvant + 1);
            ASSERT_TRUE(suivant) << n;
        }
        jourAvant = j;
        moisAvant = m;
        anAvant = a;
    }
}

// Day numbers of 23376 and above leave the outputs untouched. Negative ones write month 1 and year
// 0, with jour = nbJours + 1: -5 gives -4, and INT_MIN gives INT_MIN + 1.
TEST(GenCalendrier, DayNumbersOutsideTheRangeOfDates) {
    struct Cas {
        int nbJours;
        bool ecrit;
        int jour;
    };
    const Cas cas[] = {
        {23376, false, 0}, {100000, false, 0}, {INT_MAX, false, 0},
        {-1, true, 0},     {-5, true, -4},     {INT_MIN, true, INT_MIN + 1},
    };
    for (const auto& c : cas) {
        // The sentinels 77, 88 and 99 show whether the call wrote anything.
        int j = 77, m = 88, a = 99;
        GenGregorienDate(c.nbJours, &j, &m, &a);
        if (c.ecrit) {
            EXPECT_EQ(j, c.jour) << c.nbJours;
            EXPECT_EQ(m, 1) << c.nbJours;
            EXPECT_EQ(a, 0) << c.nbJours;
        } else {
            EXPECT_EQ(j, 77) << c.nbJours;
            EXPECT_EQ(m, 88) << c.nbJours;
            EXPECT_EQ(a, 99) << c.nbJours;
        }
    }
    GenGregorienDate(10, nullptr, nullptr, nullptr); // null outputs are skipped
}

// Compared with the slow sum for inputs the round trip never reaches: years far past 63, zero or
// negative days and months, months past 12, and extreme ints. For example, {0, 1, 0} sums to -1
// and must give 65535. {40, 2, 16} runs past the end of February: 5844 + 31 + 39 = 5914.
TEST(GenCalendrier, DayNumberOfAnyDateIsTheMonthByMonthSumKeptTo16Bits) {
    struct Cas {
        int jour, mois, an;
    };
    const Cas cas[] = {
        {1, 1, 99},      {31, 12, 99},    {1, 1, 178},     {31, 12, 178}, {1, 1, 179},
        {15, 6, 400},    {1, 1, 12345},   {0, 1, 0},       {0, 0, 0},     {40, 2, 16},
        {1, 13, 16},     {1, 14, 16},     {1, 200, 5},     {5, 3, -3},    {-20, -4, 2},
        {1, 1, 1000000}, {INT_MAX, 1, 0}, {INT_MIN, 1, 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(GenGregorienNbJours(c.jour, c.mois, c.an), NbJoursLent(c.jour, c.mois, c.an))
            << c.jour << "." << c.mois << "." << c.an;
}

TEST(GenCalendrier, HugeMonthOrYearFromTheLinkStillAnswers) {
    // A month of INT_MAX in 2000: 12 real months (366 days), then INT_MAX - 13
    // months of 31 days.
    long long attendu = 366 + (static_cast<long long>(INT_MAX) - 13) * 31;
    EXPECT_EQ(GenGregorienNbJours(1, INT_MAX, 0), static_cast<unsigned short>(attendu & 0xFFFF));
    // A year of INT_MAX: whole 400-year cycles plus the rest.
    long long cycles = INT_MAX / 400, reste = INT_MAX % 400, jours = cycles * 146097;
    for (long long a = 0; a < reste; ++a)
        jours += Bissextile(2000 + a) ? 366 : 365;
    EXPECT_EQ(GenGregorienNbJours(1, 1, INT_MAX), static_cast<unsigned short>(jours & 0xFFFF));
}

// ---------------------------------------------------------------- rounding

TEST(GenArrondi, NearestIntegerWithExactHalvesTowardZero) {
    struct Cas {
        double val;
        int attendu;
    };
    // Exact halves go toward zero: 2.5 gives 2, -2.5 gives -2 and 0.5 gives 0. Anything past a
    // half rounds away. Values beyond int, including the infinities, clamp to INT_MAX or INT_MIN,
    // and NaN gives 0.
    const Cas cas[] = {
        {2.5, 2},
        {2.51, 3},
        {-2.5, -2},
        {-2.51, -3},
        {0.4, 0},
        {-0.4, 0},
        {0.0, 0},
        {0.5, 0},
        {-0.5, 0},
        {1.5, 1},
        {0.50001, 1},
        {99999.5, 99999},
        {3.49999, 3},
        {-7.0, -7},
        {7.9, 8},
        {2147483647.0, INT_MAX},
        {-2147483648.0, INT_MIN},
        {1e12, INT_MAX},
        {-1e12, INT_MIN},
        {INFINITY, INT_MAX},
        {-INFINITY, INT_MIN},
        {NAN, 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(GenArrondir(c.val), c.attendu) << c.val;
}

// ---------------------------------------------------------------- duration text

TEST(GenDuree, HoursMinutesSecondsAtEachPrecision) {
    struct Cas {
        double duree;
        int precision;
        const char* attendu;
    };
    // Precisions above 3 or below 0 both print three decimals, as 7 and -1 show. Hours do not wrap
    // at 24: 360000 s prints 100:00:00. With no decimals, 3725.5 prints seconds 06, so the half
    // goes up here, unlike GenArrondir.
    const Cas cas[] = {
        {3725.5, 1, "01:02:05.5"},
        {3725.5, 0, "01:02:06"},
        {0.0, 0, "00:00:00"},
        {0.0, 3, "00:00:00.000"},
        {59.4, 0, "00:00:59"},
        {3725.123, 2, "01:02:05.12"},
        {3725.1234, 3, "01:02:05.123"},
        {3725.1234, 7, "01:02:05.123"},
        {3725.1234, -1, "01:02:05.123"},
        {360000.0, 0, "100:00:00"},
        // Seconds that would print as 60 carry into the minutes and hours.
        {59.96, 1, "00:01:00.0"},
        {59.96, 2, "00:00:59.96"},
        {59.9996, 3, "00:01:00.000"},
        {59.7, 0, "00:01:00"},
        {119.99, 1, "00:02:00.0"},
        {3599.96, 1, "01:00:00.0"},
        {86399.99, 1, "24:00:00.0"},
    };
    for (const auto& c : cas) {
        char t[32];
        // The three-argument call bounds the text by the array it is given. The next test shows
        // this when the text is cut to the 13 bytes of its array.
        GenSecondesHMS(c.duree, t, c.precision);
        EXPECT_STREQ(t, c.attendu) << c.duree << " / " << c.precision;
    }
}

TEST(GenDuree, TextIsCutToTheBufferAndNeverOverruns) {
    // garde lies right after texte, so any byte written past texte's 13 bytes would change a 'G'.
    struct Tampon {
        char texte[13];
        char garde[8];
    } tampon;
    std::memset(&tampon, 'G', sizeof tampon);
    // Thirteen bytes hold 12 characters plus the terminator, so the last decimal is dropped.
    GenSecondesHMS(360000.0, tampon.texte, 3); // "100:00:00.000" needs 14 bytes
    EXPECT_STREQ(tampon.texte, "100:00:00.00");
    for (char c : tampon.garde)
        EXPECT_EQ(c, 'G');

    char petit[6];
    std::memset(petit, 'x', sizeof petit);
    // The four-argument form takes the size before the precision. A size of 4 leaves room for
    // "01:" and the terminator, and petit[4] keeps its 'x'.
    GenSecondesHMS(3725.5, petit, 4, 1);
    EXPECT_STREQ(petit, "01:");
    EXPECT_EQ(petit[4], 'x');
    GenSecondesHMS(3725.5, petit, 0, 1); // no room at all: untouched
    // The '0' here is the one written by the previous call.
    EXPECT_EQ(petit[0], '0');
    GenSecondesHMS(3725.5, nullptr, 10, 1);

    char grand[64];
    GenSecondesHMS(1e300, grand, 1); // far beyond any real duration: still bounded
    EXPECT_LT(std::strlen(grand), sizeof grand);
    GenSecondesHMS(NAN, grand, 1);
    EXPECT_LT(std::strlen(grand), sizeof grand);
}

// ---------------------------------------------------------------- random helpers

TEST(GenAleatoire, IntegersStayWithinTheirSpan) {
    // The results run from BorneMin in steps of 1/q of a draw, truncated toward
    // zero: the top value BorneMin + 32767 / q is rare, and with a negative
    // BorneMin truncation can give one more than BorneMax.
    struct Cas {
        int min, max;
        int plusPetit, plusGrand; // every draw lies within these
        int distincts;            // fewest different values seen over the draws
    };
    // {-10, -5} may yield -4 through truncation. {0, 1} and {1000, 1001} need only one value,
    // because the top one is rare. A span wider than 32767 is reached only up to BorneMin + 32767,
    // so {INT_MIN, INT_MAX} stays within INT_MIN..INT_MIN + 32767.
    const Cas cas[] = {
        {5, 5, 5, 5, 1},
        {1, 6, 1, 6, 5},
        {0, 10, 0, 10, 10},
        {-10, -5, -10, -4, 5},
        {0, 1, 0, 1, 1},
        {1000, 1001, 1000, 1001, 1},
        {0, 32767, 0, 32767, 10000},
        {0, 100000, 0, 32767, 10000}, // wider than the generator
        {INT_MIN, INT_MAX, INT_MIN, INT_MIN + 32767, 10000},
    };
    // A fixed seed makes the draws repeat from run to run with the same C library.
    std::srand(12345);
    for (const auto& c : cas) {
        std::set<int> vus;
        for (int i = 0; i < 20000; ++i) {
            int v = GenEntierAleatoire(c.min, c.max);
            ASSERT_GE(v, c.plusPetit) << c.min << ".." << c.max;
            ASSERT_LE(v, c.plusGrand) << c.min << ".." << c.max;
            vus.insert(v);
        }
        EXPECT_GE(static_cast<int>(vus.size()), c.distincts) << c.min << ".." << c.max;
        // Only small non-negative spans must show BorneMin. With a negative BorneMin, truncation
        // toward zero moves fractional results up, so BorneMin itself comes only from an exact
        // step.
        if (c.distincts < 100 && c.min >= 0) {
            EXPECT_TRUE(vus.count(c.min)) << c.min << ".." << c.max;
        }
    }
}

TEST(GenAleatoire, BooleansAreZeroOrOneAndBothOccur) {
    std::srand(777);
    int uns = 0;
    for (int i = 0; i < 4000; ++i) {
        int b = GenBooleenAleatoire();
        ASSERT_TRUE(b == 0 || b == 1);
        uns += b;
    }
    // Between 1000 and 3000 ones out of 4000 shows that both values occur.
    EXPECT_GT(uns, 1000);
    EXPECT_LT(uns, 3000);
}
