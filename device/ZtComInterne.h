// What the sources of the link record, the scanner, the decoder and the parameters share:
// the bounded text helpers and the reading of the received message.
#pragma once

#include <cstddef>
#include <cstring>

#include "ZtCom.h"
#include "ZtComGere.h"

namespace ZtComInterne {

inline bool EstChiffre(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Length of a text held in a buffer of Taille bytes (the buffer need not be
// terminated).
inline std::size_t LongueurBornee(const char* Texte, std::size_t Taille) {
    std::size_t n = 0;
    while (n < Taille && Texte[n] != '\0')
        n++;
    return n;
}

// Copies Source into a field of Taille bytes: the text is cut to the field and
// every byte behind it is zero.
inline void CopierChamp(char* Champ, std::size_t Taille, const char* Source) {
    std::memset(Champ, 0, Taille);
    if (Taille == 0) return;
    std::size_t n = LongueurBornee(Source, Taille - 1);
    std::memcpy(Champ, Source, n);
}
template <std::size_t N> void CopierChamp(char (&Champ)[N], const char* Source) {
    CopierChamp(Champ, N, Source);
}

// Reads the received message with Format into the given destinations.
template <class... C> int Lire(const char* Format, C... Cibles) {
    const ZtScanCible t[] = {Cibles...};
    return ZtComScanner(ZtComMessageG, sizeof ZtComMessageG, Format, t,
                        static_cast<int>(sizeof...(C)));
}

// Length of the received message.
inline std::size_t LongueurMessage() {
    return LongueurBornee(ZtComMessageG, sizeof ZtComMessageG);
}

// The leading word of a message (the code word) has room for 7 characters.
enum { TAILLE_MOT_CODE = 8 };

} // namespace ZtComInterne
