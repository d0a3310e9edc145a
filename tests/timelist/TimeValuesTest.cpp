// Time values: conversions, differences and sums, and the time texts of every form.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "ZtChrono.h"
#include "ZtComDonnees.h"

namespace {

ZtChrTime T(int h, int m, int s, int f, int j = 0) {
    return ZtChrTime{h, m, s, f, j};
}

std::string Seize(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.16g", v);
    return b;
}

// The link record as a standard model would leave it, then the given model, edition, mode.
void Appareil(int Modele, int Edition, int Mode) {
    std::memset(&ZtComG, 0, sizeof ZtComG);
    ZtComG.Modele = Modele;
    ZtComG.Edition = Edition;
    ZtComG.Mode = Mode;
    ZtComG.ZtComParam.NbDecimales = 2;
}

TEST(TimeValues, SecondsGoThroughSinglePrecisionFraction) {
    EXPECT_EQ(Seize(ZtChrEnSec(T(0, 0, 41, 70000))), "41.69999998807907");
    EXPECT_EQ(ZtChrEnSec(T(1, 2, 3, 0)), 3723.0);
    EXPECT_EQ(ZtChrEnSec(T(0, 0, 0, 50000)), 0.5);
    // The day number is ignored.
    EXPECT_EQ(ZtChrEnSec(T(0, 0, 5, 0, 7000)), 5.0);
    // A fraction out of its range never reads past its text.
    EXPECT_EQ(ZtChrEnSec(T(0, 0, 1, -5)), 1.0);
    EXPECT_EQ(ZtChrEnSec(T(INT_MAX, INT_MAX, INT_MAX, INT_MAX)),
              3600.0 * INT_MAX + 60.0 * INT_MAX + INT_MAX +
                  static_cast<double>(static_cast<float>(0.2147483647)));
}

TEST(TimeValues, MinutesAreTruncatedToFourDecimals) {
    EXPECT_EQ(ZtChrEnMin(T(0, 0, 41, 70000)), 0.6949);
    EXPECT_EQ(ZtChrEnMin(T(0, 0, 30, 0)), 0.5);
    EXPECT_EQ(ZtChrEnMin(T(0, 1, 30, 0)), 1.5);
    // 59.99999 s is 0.99999983 min: truncated, not rounded up.
    EXPECT_EQ(ZtChrEnMin(T(0, 0, 59, 99999)), 0.9999);
}

struct CasEnTime {
    double Secondes;
    ZtChrTime Attendu;
};

TEST(TimeValues, SecondsToTimeValue) {
    const CasEnTime Cas[] = {
        {-3723.456789, T(1, 2, 3, 45679, 0)}, // sign dropped, fraction rounded
        {90061.5, T(1, 1, 1, 50000, 1)},      // one whole day
        {9.9999999999, T(0, 0, 10, 0, 0)},    // fraction rounding to a whole second
        {59.999996, T(0, 1, 0, 0, 0)},        // ...that carries into the minutes
        {86399.999999, T(0, 0, 0, 0, 1)},     // ...and into the days
        {0.0, T(0, 0, 0, 0, 0)},
        {0.000004, T(0, 0, 0, 0, 0)},
        {0.000005, T(0, 0, 0, 1, 0)},
        {41.69999998807907, T(0, 0, 41, 70000, 0)},
        {3 * 86400.0 + 23 * 3600 + 59 * 60 + 59.25, T(23, 59, 59, 25000, 3)},
    };
    for (const auto& c : Cas) {
        ZtChrTime r = T(-1, -1, -1, -1, -1);
        ZtChrEnTime(c.Secondes, &r);
        SCOPED_TRACE(Seize(c.Secondes));
        EXPECT_EQ(r.Heure, c.Attendu.Heure);
        EXPECT_EQ(r.Minute, c.Attendu.Minute);
        EXPECT_EQ(r.Seconde, c.Attendu.Seconde);
        EXPECT_EQ(r.Fraction, c.Attendu.Fraction);
        EXPECT_EQ(r.NbJours, c.Attendu.NbJours);
    }
}

struct CasDifSomme {
    ZtChrTime a, b;
    double Dif;
    ZtChrTime ResDif;
    double Somme;
    ZtChrTime ResSomme;
};

TEST(TimeValues, DifferencesAndSums) {
    const CasDifSomme Cas[] = {
        // A negative difference returns its sign, the time value its absolute value.
        {T(10, 0, 0, 0), T(10, 0, 5, 0), -5.0, T(0, 0, 5, 0), 72005.0, T(20, 0, 5, 0)},
        {T(0, 1, 5, 50000), T(0, 0, 5, 25000), 60.25, T(0, 1, 0, 25000), 70.75, T(0, 1, 10, 75000)},
        // The sum carries into a day.
        {T(23, 59, 59, 0), T(0, 0, 2, 0), 86397.0, T(23, 59, 57, 0), 86401.0, T(0, 0, 1, 0, 1)},
        // Same fraction: the difference is a whole number of seconds.
        {T(0, 0, 12, 70000), T(0, 0, 7, 70000), 5.0, T(0, 0, 5, 0), 0.0, T(0, 0, 0, 0)},
    };
    for (const auto& c : Cas) {
        ZtChrTime r{};
        const double d = ZtChrCalculDifTime(c.a, c.b, &r);
        EXPECT_NEAR(d, c.Dif, 1e-5);
        EXPECT_EQ(r.Heure, c.ResDif.Heure);
        EXPECT_EQ(r.Minute, c.ResDif.Minute);
        EXPECT_EQ(r.Seconde, c.ResDif.Seconde);
        EXPECT_EQ(r.Fraction, c.ResDif.Fraction);
        EXPECT_EQ(r.NbJours, c.ResDif.NbJours);
        if (c.Somme == 0.0) continue;
        const double s = ZtChrCalculSommeTime(c.a, c.b, &r);
        EXPECT_NEAR(s, c.Somme, 1e-5);
        EXPECT_EQ(r.Heure, c.ResSomme.Heure);
        EXPECT_EQ(r.Minute, c.ResSomme.Minute);
        EXPECT_EQ(r.Seconde, c.ResSomme.Seconde);
        EXPECT_EQ(r.Fraction, c.ResSomme.Fraction);
        EXPECT_EQ(r.NbJours, c.ResSomme.NbJours);
    }
}

struct CasTexte {
    int Modele, Edition, Mode;
    int Signe, NbDec;
    char Court, Espace;
    ZtChrTime t;
    const char* Attendu;
};

TEST(TimeText, EveryForm) {
    const CasTexte Cas[] = {
        // Long and short forms of a standard model.
        {636, 0, 0, 0, 2, 0, 1, T(1, 2, 3, 45678), " 01 : 02 : 03.45"},
        {636, 0, 0, 0, 2, 1, 1, T(1, 2, 3, 45678), "   1 : 02 : 03.45"},
        {636, 0, 0, 0, 2, 1, 0, T(1, 2, 3, 45678), " 1:02:03.45"},
        {636, 0, 0, 0, 2, 0, 0, T(1, 2, 3, 45678), " 01:02:03.45"},
        {636, 0, 0, -1, 3, 0, 0, T(1, 2, 3, 45678), "-01:02:03.456"},
        {636, 0, 0, 1, 2, 0, 0, T(1, 2, 3, 45678), " 01:02:03.45"}, // only -1 gives '-'
        {636, 0, 0, 0, 2, 1, 1, T(12, 2, 3, 45678), " 12 : 02 : 03.45"},
        {636, 0, 0, 0, 2, 1, 0, T(12, 2, 3, 45678), " 12:02:03.45"},
        {636, 0, 0, 0, 2, 1, 1, T(0, 12, 5, 12678), "        12 : 05.12"},
        {636, 0, 0, 0, 2, 1, 0, T(0, 12, 5, 12678), "   12:05.12"},
        {636, 0, 0, 0, 2, 1, 1, T(0, 3, 5, 12678), "          3 : 05.12"},
        {636, 0, 0, 0, 2, 1, 0, T(0, 3, 5, 12678), "    3:05.12"},
        {636, 0, 0, 0, 2, 1, 1, T(0, 0, 42, 12678), "               42.12"},
        {636, 0, 0, 0, 2, 1, 0, T(0, 0, 42, 12678), "      42.12"},
        {636, 0, 0, 0, 2, 1, 1, T(0, 0, 7, 5000), "                 7.05"},
        {636, 0, 0, 0, 2, 1, 0, T(0, 0, 7, 5000), "       7.05"},
        {636, 0, 0, -1, 2, 1, 0, T(0, 0, 7, 5000), "      -7.05"},
        // All zeros: empty in the short forms only.
        {636, 0, 0, 0, 2, 1, 1, T(0, 0, 0, 0), ""},
        {636, 0, 0, 0, 2, 1, 0, T(0, 0, 0, 0), ""},
        {636, 0, 0, 0, 2, 0, 1, T(0, 0, 0, 0), " 00 : 00 : 00.00"},
        // The test is on the fraction itself, not on its shown digits.
        {636, 0, 0, 0, 0, 1, 0, T(0, 0, 0, 40), "       0"},
        // Decimals: cut, never rounded; none for 0 or less; five at most.
        {636, 0, 0, 0, 2, 0, 0, T(0, 0, 1, 12999), " 00:00:01.12"},
        {636, 0, 0, 0, 0, 0, 0, T(0, 0, 1, 12999), " 00:00:01"},
        {636, 0, 0, 0, -3, 0, 0, T(0, 0, 1, 12999), " 00:00:01"},
        {636, 0, 0, 0, 5, 0, 0, T(0, 0, 1, 12), " 00:00:01.00012"},
        {636, 0, 0, 0, 9, 0, 0, T(0, 0, 1, 12), " 00:00:01.00012"},
        // QV-860 JUMPING sport modes: whole seconds, 20 or 14 wide, no sign.
        {860, 0, 4, -1, 2, 1, 1, T(0, 1, 5, 12678), "               65.12"},
        {860, 0, 4, 0, 2, 0, 0, T(0, 1, 5, 12678), "         65.12"},
        {860, 0, 3, 0, 0, 0, 0, T(2, 0, 0, 0), "          7200"},
        {860, 0, 5, 0, 2, 0, 1, T(0, 0, 0, 0), "                0.00"},
        {860, 0, 1, 0, 2, 0, 1, T(0, 1, 5, 12678), " 00 : 01 : 05.12"}, // not a sport mode
        {636, 0, 4, 0, 2, 0, 0, T(0, 1, 5, 12678), " 00:01:05.12"},     // not a QV-860
        // QV-860 INDUSTRY modes A and B: minutes.
        {860, 3, 3, -1, 2, 1, 0, T(0, 1, 30, 0), "             1.5000"},
        {860, 3, 4, 0, 0, 0, 1, T(0, 0, 41, 70000), "             0.6949"},
        {860, 3, 5, 0, 2, 0, 0, T(0, 1, 30, 0), " 00:01:30.00"},
    };
    for (const auto& c : Cas) {
        Appareil(c.Modele, c.Edition, c.Mode);
        char Txt[ZTCHR_TAILLE_TXT];
        std::memset(Txt, 'Z', sizeof Txt);
        ZtChrTxtTime(Txt, c.Signe, c.NbDec, c.Court, c.Espace, c.t);
        EXPECT_STREQ(Txt, c.Attendu)
            << "model " << c.Modele << " edition " << c.Edition << " mode " << c.Mode
            << " decimals " << c.NbDec << " short " << int(c.Court) << " spaced " << int(c.Espace);
    }
}

// Fields out of their range, as a damaged file gives them: the sign takes a place of the
// zero-filled width, wider values are written whole, a negative fraction keeps its sign
// among the decimals.
TEST(TimeText, FieldsOutOfTheirRange) {
    const CasTexte Cas[] = {
        {636, 0, 0, 0, 2, 0, 0, T(-3, 2, 3, 45678), " -3:02:03.45"},
        {636, 0, 0, 0, 3, 1, 0, T(0, 0, 0, -12), "       0.-00"},
        {636, 0, 0, -1, 1, 1, 1, T(0, -4, -7, 50000), "         --4 : -7.5"},
        {636, 0, 0, 0, 0, 0, 1, T(123, -1, 5, 0), " 123 : -1 : 05"},
        {860, 0, 4, 0, 2, 0, 0, T(0, -1, 5, -5), "        -55.-0"},
    };
    for (const auto& c : Cas) {
        Appareil(c.Modele, c.Edition, c.Mode);
        char Txt[ZTCHR_TAILLE_TXT];
        std::memset(Txt, 'Z', sizeof Txt);
        ZtChrTxtTime(Txt, c.Signe, c.NbDec, c.Court, c.Espace, c.t);
        EXPECT_STREQ(Txt, c.Attendu) << c.Attendu;
    }
}

TEST(TimeText, NeverRunsPastItsBuffer) {
    Appareil(636, 0, 0);
    const ZtChrTime Extreme = T(INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX);
    for (int Modele : {636, 860})
        for (int Edition : {0, 3})
            for (int Mode : {0, 3, 4}) {
                Appareil(Modele, Edition, Mode);
                for (char Court : {0, 1})
                    for (char Espace : {0, 1}) {
                        char Zone[48];
                        std::memset(Zone, 'Z', sizeof Zone);
                        ZtChrTxtTime(Zone, ZTCHR_TAILLE_TXT, -1, 5, Court, Espace, Extreme);
                        EXPECT_LT(std::strlen(Zone), static_cast<std::size_t>(ZTCHR_TAILLE_TXT));
                        for (std::size_t i = ZTCHR_TAILLE_TXT; i < sizeof Zone; ++i)
                            ASSERT_EQ(Zone[i], 'Z');
                        char Petit[6];
                        std::memset(Petit, 'Z', sizeof Petit);
                        ZtChrTxtTime(Petit, -1, 5, Court, Espace, T(1, 2, 3, 45678));
                        EXPECT_LT(std::strlen(Petit), sizeof Petit);
                    }
            }
}

} // namespace
