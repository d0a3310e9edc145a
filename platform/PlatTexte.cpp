/*
 * Converts between Windows-1252 bytes and QString. Bytes 0x80 to 0x9F go through kHaut1252, and
 * every other byte is the code point of the same value. The reverse conversion looks each
 * character up the same way and writes '?' for one that has no byte.
 */
#include "PlatTexte.h"

#include <cstring>

namespace {

// Code points of the bytes 0x80 to 0x9F; the five holes keep their C1 value.
const char16_t kHaut1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char OctetDe(char16_t c) {
    // Latin-1 range passes straight through: U+00E9 becomes byte 0xE9.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHaut1252[i] == c) return static_cast<char>(0x80 + i);
    // Characters outside Windows-1252 are lost as '?'.
    return '?';
}

} // namespace

QString PlatDe1252(const char* Texte, std::size_t Longueur) {
    QString r;
    r.reserve(static_cast<qsizetype>(Longueur));
    for (std::size_t i = 0; i < Longueur; ++i) {
        unsigned char b = static_cast<unsigned char>(Texte[i]);
        // Byte 0x80 gives kHaut1252[0], U+20AC.
        r.append(QChar(b >= 0x80 && b < 0xA0 ? kHaut1252[b - 0x80] : char16_t(b)));
    }
    return r;
}

QString PlatDe1252(const char* Texte) {
    // A null pointer yields an empty string.
    if (!Texte) return QString();
    return PlatDe1252(Texte, std::strlen(Texte));
}

QByteArray PlatVers1252(const QString& Texte) {
    QByteArray r;
    r.reserve(Texte.size());
    for (QChar c : Texte)
        r.append(OctetDe(c.unicode()));
    return r;
}

void PlatCopier1252(const QString& Texte, char* Dest, std::size_t Taille) {
    if (!Dest || Taille == 0) return;
    QByteArray b = PlatVers1252(Texte);
    std::size_t n = static_cast<std::size_t>(b.size());
    // Leaves room for the terminator, so Taille 1 gives an empty string.
    if (n > Taille - 1) n = Taille - 1;
    std::memcpy(Dest, b.constData(), n);
    Dest[n] = '\0';
}
