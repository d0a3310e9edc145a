// Time values: conversions, differences and sums, and the text of a time.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "GenUtil.h"
#include "ZtChrInterne.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

namespace {

// Blanks before Debut..Fin up to Largeur characters, into Dst within Taille.
void AlignerADroite(char* Dst, std::size_t Taille, const char* Debut, const char* Fin,
                    int Largeur) {
    char b[96];
    const int n = static_cast<int>(Fin - Debut);
    const int Blancs = std::clamp(Largeur - n, 0, static_cast<int>(sizeof b) - 1 - n);
    std::memset(b, ' ', static_cast<std::size_t>(Blancs));
    std::memcpy(b + Blancs, Debut, static_cast<std::size_t>(n));
    ZtChrInterne::Poser(Dst, Taille, b, b + Blancs + n);
}

bool ModeSport(int Mode) {
    return Mode == ZT_MODE_A || Mode == ZT_MODE_B || Mode == ZT_MODE_C;
}

// The fraction of a time as a point and its five digits (".%05d"); returns the end.
char* TexteFraction(char (&Txt)[24], int32_t Fraction) {
    Txt[0] = '.';
    return GenEcrireEntier(Txt + 1, static_cast<int>(Fraction), 5);
}

} // namespace

namespace ZtChrInterne {

void Poser(char* Dst, std::size_t Taille, const char* Debut, const char* Fin) {
    if (Taille == 0) return;
    const std::size_t n = std::min(static_cast<std::size_t>(Fin - Debut), Taille - 1);
    std::memmove(Dst, Debut, n);
    Dst[n] = '\0';
}

void Copier(char* Dst, std::size_t Taille, const char* Src) {
    Poser(Dst, Taille, Src, Src + std::strlen(Src));
}

void Nombre(char* Dst, std::size_t Taille, long long v, int Largeur) {
    char t[24];
    AlignerADroite(Dst, Taille, t, GenEcrireEntier(t, v), Largeur);
}

void TexteFixe(char* Txt, std::size_t Taille, double Val, int Precision) {
    if (Taille == 0) return;
    auto [Fin, Err] =
        std::to_chars(Txt, Txt + Taille - 1, Val, std::chars_format::fixed, Precision);
    if (Err != std::errc()) {
        Copier(Txt, Taille, "0");
        return;
    }
    *Fin = '\0';
}

bool Qv860() {
    return ZtComG.Modele == ZT_MODELE_QV860;
}

} // namespace ZtChrInterne

using namespace ZtChrInterne;

// ---- time values ------------------------------------------------------------------------

double ZtChrEnSec(ZtChrTime Temps) {
    // The fraction is written as ".%05d" and read back as a 32-bit float, so that a time
    // keeps exactly the value the device's texts give (41 s + .70000 is 41.69999998807907).
    char Txt[24];
    const char* Fin = TexteFraction(Txt, Temps.Fraction);
    float f = 0.0f;
    auto Res = std::from_chars(Txt, Fin, f);
    if (Res.ec != std::errc()) f = 0.0f;
    double s = 3600.0 * Temps.Heure;
    s += 60.0 * Temps.Minute;
    s += Temps.Seconde;
    s += f;
    return s;
}

double ZtChrEnMin(ZtChrTime Temps) {
    double m = ZtChrEnSec(Temps) / 60.0;
    return std::trunc(m * 10000.0) / 10000.0;
}

void ZtChrEnTime(double Secondes, ZtChrTime* Temps) {
    if (Temps == nullptr) return;
    double x = std::fabs(Secondes);
    if (!std::isfinite(x)) x = 0.0;
    double q = std::floor(x);
    double f = x - q;

    // Fraction: the five digits of f written with five decimals; a fraction that rounds
    // up to a whole second carries into the seconds.
    char Txt[32];
    TexteFixe(Txt, sizeof Txt, f, 5);
    int Fraction = 0;
    if (Txt[0] == '1') {
        q += 1.0;
    } else {
        const char* p = std::strchr(Txt, '.');
        if (p != nullptr) {
            for (int i = 1; i <= 5 && p[i] >= '0' && p[i] <= '9'; ++i)
                Fraction = Fraction * 10 + (p[i] - '0');
        }
    }
    Temps->Fraction = Fraction;

    double r = q / 60.0;
    Temps->Seconde = GenArrondir((r - std::trunc(r)) * 60.0);
    q = std::trunc(r);
    r = q / 60.0;
    Temps->Minute = GenArrondir((r - std::trunc(r)) * 60.0);
    q = std::trunc(r);
    r = q / 24.0;
    Temps->Heure = GenArrondir((r - std::trunc(r)) * 24.0);
    q = std::trunc(r);
    Temps->NbJours = GenArrondir(q);
}

double ZtChrCalculDifTime(ZtChrTime Temps1, ZtChrTime Temps2, ZtChrTime* Resultat) {
    double d = ZtChrEnSec(Temps1) - ZtChrEnSec(Temps2);
    ZtChrEnTime(d, Resultat);
    return d;
}

double ZtChrCalculSommeTime(ZtChrTime Temps1, ZtChrTime Temps2, ZtChrTime* Resultat) {
    double d = ZtChrEnSec(Temps1) + ZtChrEnSec(Temps2);
    ZtChrEnTime(d, Resultat);
    return d;
}

void ZtChrTxtTime(char* Txt, std::size_t Taille, int Signe, int NbDec, char Court, char Espace,
                  ZtChrTime Temps) {
    if (Txt == nullptr || Taille == 0) return;
    const char c = (Signe == -1) ? '-' : ' ';

    // Decimals: a point and the first NbDec digits of the fraction, cut, not rounded.
    char Dec[16] = "";
    int NbCarDec = 0;
    if (NbDec > 0) {
        char Tmp[24];
        const char* Fin = TexteFraction(Tmp, Temps.Fraction);
        NbCarDec = std::min(static_cast<int>(Fin - Tmp), (NbDec > 5 ? 5 : NbDec) + 1);
        std::memcpy(Dec, Tmp, static_cast<std::size_t>(NbCarDec));
        Dec[NbCarDec] = '\0';
    }

    const int H = Temps.Heure, M = Temps.Minute, S = Temps.Seconde;
    if (Qv860() && ZtComG.Edition == ZT_EDITION_JUMPING && ModeSport(ZtComG.Mode)) {
        // Whole seconds, right-aligned; no sign.
        char Tmp[48];
        long long Tot = 3600LL * H + 60LL * M + S;
        char* Fin = GenEcrireEntier(Tmp, Tot);
        std::memcpy(Fin, Dec, static_cast<std::size_t>(NbCarDec));
        AlignerADroite(Txt, Taille, Tmp, Fin + NbCarDec, Espace ? 20 : 14);
        return;
    }
    if (Qv860() && ZtComG.Edition == ZT_EDITION_INDUSTRY &&
        (ZtComG.Mode == ZT_MODE_A || ZtComG.Mode == ZT_MODE_B)) {
        // Minutes with four decimals.
        char Tmp[48];
        TexteFixe(Tmp, sizeof Tmp, ZtChrEnMin(Temps), 4);
        AlignerADroite(Txt, Taille, Tmp, Tmp + std::strlen(Tmp), 19);
        return;
    }

    // Blanks, the sign character, then hours, minutes and seconds from the first field
    // shown, each of two digits but the first of a short form, then the decimals.
    int Blancs = 0;
    int Premier = 0; // 0 hours, 1 minutes, 2 seconds
    int LargeurPremier = 2;
    if (!Court) {
    } else if (H != 0 && H < 10) {
        Blancs = Espace ? 2 : 0;
        LargeurPremier = 1;
    } else if (H != 0) {
    } else if (M != 0 && M < 10) {
        Blancs = Espace ? 9 : 3;
        Premier = 1;
        LargeurPremier = 1;
    } else if (M != 0) {
        Blancs = Espace ? 7 : 2;
        Premier = 1;
    } else if (S >= 10) {
        Blancs = Espace ? 14 : 5;
        Premier = 2;
    } else if (S == 0 && Temps.Fraction == 0) {
        Txt[0] = '\0';
        return;
    } else {
        Blancs = Espace ? 16 : 6;
        Premier = 2;
        LargeurPremier = 1;
    }
    char b[96];
    char* p = b;
    std::memset(p, ' ', static_cast<std::size_t>(Blancs));
    p += Blancs;
    *p++ = c;
    const int Champs[3] = {H, M, S};
    for (int i = Premier; i < 3; ++i) {
        if (i > Premier) {
            if (Espace) *p++ = ' ';
            *p++ = ':';
            if (Espace) *p++ = ' ';
        }
        p = GenEcrireEntier(p, Champs[i], i == Premier ? LargeurPremier : 2);
    }
    std::memcpy(p, Dec, static_cast<std::size_t>(NbCarDec));
    p += NbCarDec;
    Poser(Txt, Taille, b, p);
}
