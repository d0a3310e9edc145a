// Calendar, rounding, duration text and random helpers.
#include "GenUtil.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool EstBissextile(int An) {
    return (An % 4 == 0 && An % 100 != 0) || An % 400 == 0;
}

// The leap rule repeats every 400 years, and 2000 starts such a cycle: the year
// 2000 + Decalage behaves like 2000 + (Decalage modulo 400), whatever its size.
int AnDuCycle(int Decalage) {
    return 2000 + ((Decalage % 400) + 400) % 400;
}

// Days in one 400-year cycle of the Gregorian calendar.
constexpr unsigned int JoursParCycle = 146097u;

// A real held within the int range (NaN gives 0), then truncated toward zero.
int VersEntierBorne(double v, double limite) {
    if (std::isnan(v)) return 0;
    if (v > limite) return static_cast<int>(limite);
    if (v < -limite) return static_cast<int>(-limite);
    return static_cast<int>(v);
}

// One draw of the generator in 0 to 32767, the range the helpers are built for
// (the C library's own range may be wider).
int Tirage() {
    return std::rand() % 32768;
}

} // namespace

unsigned char GenGregorienDerJourMois(int Mois, int An) {
    switch (Mois) {
    case 2:
        return EstBissextile(An) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

void GenGregorienDate(int NbJours, int* pJour, int* pMois, int* pAn) {
    long long reste = static_cast<long long>(NbJours) + 1;
    for (int an = 0; an < 64; ++an) {
        for (int mois = 1; mois <= 12; ++mois) {
            int jours = GenGregorienDerJourMois(mois, 2000 + an);
            if (jours >= reste) {
                if (pJour) *pJour = static_cast<int>(reste);
                if (pMois) *pMois = mois;
                if (pAn) *pAn = an;
                return;
            }
            reste -= jours;
        }
    }
    // Beyond 31 December 2063: the outputs keep their values.
}

unsigned short GenGregorienNbJours(int Jour, int Mois, int An) {
    // The sum is kept to 16 bits. It is built in unsigned arithmetic, which wraps
    // instead of overflowing; whole 400-year cycles and the months beyond 12
    // (31 days each) are added by multiplication so that no value sent by the
    // chronometer makes the loops long.
    unsigned int total = 0;
    if (An > 0) {
        total += static_cast<unsigned int>(An / 400) * JoursParCycle;
        for (int an = 0; an < An % 400; ++an)
            total += EstBissextile(2000 + an) ? 366u : 365u;
    }
    int anDate = AnDuCycle(An);
    for (int mois = 1; mois < Mois && mois <= 12; ++mois)
        total += GenGregorienDerJourMois(mois, anDate);
    if (Mois > 13) total += static_cast<unsigned int>(Mois - 13) * 31u;
    total += static_cast<unsigned int>(Jour) - 1u;
    return static_cast<unsigned short>(total & 0xFFFFu);
}

int GenArrondir(double Val) {
    if (std::isnan(Val)) return 0;
    double a = std::fabs(Val);
    double i = std::floor(a);
    if (a - i > 0.5) i += 1.0;
    double r = Val < 0 ? -i : i;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

void GenSecondesHMS(double Duree, char* pTxt, std::size_t Taille, int Precision) {
    if (!pTxt || Taille == 0) return;

    const char* format;
    const char* formatSecondes;
    switch (Precision) {
    case 0:
        format = "%02d:%02d:%02.0f";
        formatSecondes = "%02.0f";
        break;
    case 1:
        format = "%02d:%02d:%04.1f";
        formatSecondes = "%04.1f";
        break;
    case 2:
        format = "%02d:%02d:%05.2f";
        formatSecondes = "%05.2f";
        break;
    default:
        format = "%02d:%02d:%06.3f";
        formatSecondes = "%06.3f";
        break;
    }

    // Hours and minutes are truncated toward zero; the limits keep the carry
    // below from overflowing.
    const double limite = 2000000000.0;
    int h = 0;
    int m = 0;
    double s = Duree;
    if (std::isfinite(Duree)) {
        h = VersEntierBorne(Duree / 3600.0, limite);
        m = VersEntierBorne((Duree - 3600.0 * h) / 60.0, limite);
        s = Duree - 3600.0 * h - 60.0 * m;
    }

    // Seconds that print as 60 at this precision (59.96 with one decimal) are a
    // whole minute: carry it, and carry a whole hour the same way.
    char texteSecondes[64];
    std::snprintf(texteSecondes, sizeof texteSecondes, formatSecondes, s);
    if (std::strtod(texteSecondes, nullptr) >= 60.0) {
        s = 0.0;
        if (++m >= 60) {
            m = 0;
            ++h;
        }
    }
    std::snprintf(pTxt, Taille, format, h, m, s);
}

int GenEntierAleatoire(int BorneMin, int BorneMax) {
    if (BorneMax == BorneMin) return BorneMin;
    long long ecart = static_cast<long long>(BorneMax) - BorneMin;
    long long q = 32767 / ecart;
    // A span wider than 32767 would make the step 0: use single steps instead,
    // which keeps every result within the span.
    if (q == 0) q = ecart > 0 ? 1 : -1;
    double v = static_cast<double>(Tirage()) / static_cast<double>(q) + BorneMin;
    return VersEntierBorne(v, static_cast<double>(INT_MAX));
}

int GenBooleenAleatoire(void) {
    return Tirage() >= 16383 ? 1 : 0;
}

char* GenEcrireEntier(char* p, long long v, int Largeur) {
    char t[24];
    int n = 0;
    unsigned long long u =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        t[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) {
        *p++ = '-';
        --Largeur;
    }
    for (int i = n; i < Largeur; ++i)
        *p++ = '0';
    while (n > 0)
        *p++ = t[--n];
    return p;
}
