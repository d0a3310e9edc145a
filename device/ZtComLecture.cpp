// The bounded scanner of the decoder: scanf-like formats read within a text's length and
// every destination's size.
#include <cstring>

#include "ZtComInterne.h"

using namespace ZtComInterne;

namespace {

// Matches the six blanks of isspace in the "C" locale, and is used for blanks in both the format
// and the text.
bool EstBlanc(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Gives the digit's value in the base, or -1. In base 10 the letters map to 10 to 15, which fail
// the last test: 'B' gives 11 in base 16 but -1 in base 10.
int ValeurChiffre(unsigned char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

// Length of a text held in a buffer of Taille bytes (the buffer need not be
} // namespace

int ZtComScanner(const char* Texte, std::size_t Longueur, const char* Format,
                 const ZtScanCible* Cibles, int NbCibles) {
    // The length is bounded by Longueur, so a text without a terminator is never read past that
    // size.
    const std::size_t n = LongueurBornee(Texte, Longueur);
    const unsigned char* t = reinterpret_cast<const unsigned char*>(Texte);
    std::size_t pos = 0;
    int ecrits = 0;
    int iCible = 0;
    // The text ends where input was still expected.
    auto finTexte = [&]() { return ecrits > 0 ? ecrits : -1; };

    const unsigned char* f = reinterpret_cast<const unsigned char*>(Format);
    while (*f) {
        // One blank in the format skips any run of blanks in the text, including none.
        if (EstBlanc(*f)) {
            while (pos < n && EstBlanc(t[pos]))
                pos++;
            f++;
            continue;
        }
        // Matches an ordinary character or "%%" (a literal '%'). A mismatch stops with the count
        // so far.
        if (*f != '%' || f[1] == '%') {
            if (*f == '%') f++;
            if (pos >= n) return finTexte();
            if (t[pos] != *f) return ecrits;
            pos++;
            f++;
            continue;
        }
        f++;
        std::size_t largeur = 0;
        while (EstChiffre(*f)) {
            // The width stops growing once it reaches 1000, so a long run of digits cannot
            // overflow it.
            if (largeur < 1000) largeur = largeur * 10 + (*f - '0');
            f++;
        }
        const unsigned char conv = *f;
        if (conv == '\0') return ecrits;
        f++;
        // More conversions than destinations stops the scan, so Cibles is never read past
        // NbCibles.
        if (iCible >= NbCibles) return ecrits;
        const ZtScanCible& cible = Cibles[iCible++];

        switch (conv) {
        case 'c': {
            if (pos >= n) return finTexte();
            // A destination of the wrong kind stops the scan without writing anything.
            if (cible.Genre != ZtScanCible::CARACTERE) return ecrits;
            *static_cast<char*>(cible.Adresse) = static_cast<char>(t[pos++]);
            ecrits++;
            break;
        }
        case 's': {
            while (pos < n && EstBlanc(t[pos]))
                pos++;
            if (pos >= n) return finTexte();
            if (cible.Genre != ZtScanCible::MOT || cible.Taille == 0) return ecrits;
            char* dest = static_cast<char*>(cible.Adresse);
            // A width of 0 means no width, so the word runs to the next blank.
            std::size_t max = largeur ? largeur : static_cast<std::size_t>(-1);
            std::size_t copies = 0;
            while (pos < n && !EstBlanc(t[pos]) && copies < max) {
                // Characters past Taille-1 are consumed but not stored. With Taille 8 and
                // "ABCDEFGHIJ", 7 characters are kept, copies reaches 10 and the terminator goes
                // at index 7.
                if (copies + 1 < cible.Taille) dest[copies] = static_cast<char>(t[pos]);
                copies++;
                pos++;
            }
            dest[copies < cible.Taille ? copies : cible.Taille - 1] = '\0';
            ecrits++;
            break;
        }
        case 'd':
        case 'u':
        case 'x':
        case 'X': {
            while (pos < n && EstBlanc(t[pos]))
                pos++;
            if (pos >= n) return finTexte();
            if (cible.Genre != ZtScanCible::ENTIER) return ecrits;
            const int base = (conv == 'x' || conv == 'X') ? 16 : 10;
            std::size_t reste = largeur ? largeur : static_cast<std::size_t>(-1);
            std::size_t q = pos;
            bool negatif = false;
            if (q < n && (t[q] == '+' || t[q] == '-')) {
                negatif = t[q] == '-';
                q++;
                // A sign uses one unit of the width. With width 1, "-5" reads no digit and stops.
                reste--;
            }
            // "0x" is skipped only when a hex digit follows and the width leaves room for it.
            // "0xg" reads 0 and stops at 'x'.
            if (base == 16 && reste >= 3 && q + 2 < n && t[q] == '0' &&
                (t[q + 1] == 'x' || t[q + 1] == 'X') && ValeurChiffre(t[q + 2], 16) >= 0) {
                q += 2;
                reste -= 2;
            }
            // Accumulated value, held just above the 32-bit range.
            const unsigned long long plafond = 0x1FFFFFFFFULL;
            unsigned long long v = 0;
            std::size_t chiffres = 0;
            while (reste > 0 && q < n) {
                int d = ValeurChiffre(t[q], base);
                if (d < 0) break;
                v = v * base + d;
                // Holding v at 0x1FFFFFFFF keeps it above every 32-bit value, so the clamps below
                // still see an overflow. The next v*16+15 also stays far inside unsigned long
                // long.
                if (v > plafond) v = plafond;
                q++;
                reste--;
                chiffres++;
            }
            // When there are no digits, pos stays where it was.
            if (chiffres == 0) return ecrits;
            pos = q;
            uint32_t bits;
            if (conv == 'd') {
                // With %d, "-3000000000" gives INT32_MIN and "5000000000" gives INT32_MAX.
                long long s = negatif ? -static_cast<long long>(v) : static_cast<long long>(v);
                if (s > INT32_MAX) s = INT32_MAX;
                if (s < INT32_MIN) s = INT32_MIN;
                bits = static_cast<uint32_t>(static_cast<int32_t>(s));
            } else {
                // Unsigned values wrap negatives: "-1" gives 0xFFFFFFFF. Anything beyond the range
                // is held at 0xFFFFFFFF, whatever its sign.
                uint32_t u = v > 0xFFFFFFFFULL ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
                if (negatif && v <= 0xFFFFFFFFULL) u = 0u - u;
                bits = u;
            }
            // Four bytes are copied, which is the size every ENTIER destination built by ZtCible
            // has.
            std::memcpy(cible.Adresse, &bits, sizeof bits);
            ecrits++;
            break;
        }
        default:
            return ecrits;
        }
    }
    return ecrits;
}
