// Workbooks made by the tests themselves: small archives that unpack far beyond any
// competitor list, and the measure of the memory a read takes, in a child process whose
// address space is bounded so that a reader that runs away fails there and not on the
// machine.
#pragma once

#include <gtest/gtest.h>

#include <zip.h>

#include <poll.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PlatClasseur.h"
#include "testing/PlatClasseurTest.h"

namespace hostile {

// How many times longer the reading child may take in this build, as the reader gives it.
inline const int kLenteur = PlatClasseurTestLenteur();

using Parties = std::vector<std::pair<std::string, std::string>>;

// Writes an archive of the given parts, deflated at Niveau (1 to 9, 0 for libzip's own);
// false when it cannot be written.
inline bool EcrireZip(const std::string& Chemin, const Parties& P, int Niveau = 0) {
    int e = 0;
    zip_t* z = zip_open(Chemin.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    if (!z) return false;
    for (const auto& [Nom, Texte] : P) {
        zip_source_t* s = zip_source_buffer(z, Texte.data(), Texte.size(), 0);
        const zip_int64_t i = s ? zip_file_add(z, Nom.c_str(), s, ZIP_FL_OVERWRITE) : -1;
        if (i < 0 ||
            (Niveau > 0 && zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE,
                                                    static_cast<zip_uint32_t>(Niveau)) != 0)) {
            if (i < 0) zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// The bytes of a file; empty when it cannot be read.
inline std::string LireOctets(const std::string& Chemin) {
    std::string s;
    if (std::FILE* f = std::fopen(Chemin.c_str(), "rb")) {
        char b[65536];
        std::size_t n = 0;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0)
            s.append(b, n);
        std::fclose(f);
    }
    return s;
}
inline bool EcrireOctets(const std::string& Chemin, const std::string& Octets) {
    std::FILE* f = std::fopen(Chemin.c_str(), "wb");
    if (!f) return false;
    const bool Ok = std::fwrite(Octets.data(), 1, Octets.size(), f) == Octets.size();
    return std::fclose(f) == 0 && Ok;
}

inline const char* kEntete = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The parts of a one-sheet workbook around the sheet's data and the shared strings
// (none when Chaines is empty), the strings named by NbRelations relationships.
inline Parties Classeur(const std::string& Donnees, const std::string& Chaines = "",
                        int NbRelations = 1) {
    Parties P;
    P.emplace_back("[Content_Types].xml",
                   std::string(kEntete) +
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                       "content-types\"><Default Extension=\"xml\" "
                       "ContentType=\"application/xml\"/></Types>");
    P.emplace_back("_rels/.rels",
                   std::string(kEntete) +
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                       "relationships\"><Relationship Id=\"rId1\" "
                       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                       "relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                       "</Relationships>");
    P.emplace_back("xl/workbook.xml",
                   std::string(kEntete) +
                       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                       "main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                       "relationships\"><sheets><sheet name=\"Liste\" sheetId=\"1\" "
                       "r:id=\"rId1\"/></sheets></workbook>");
    std::string Rels = std::string(kEntete) +
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                       "relationships\"><Relationship Id=\"rId1\" "
                       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                       "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    if (!Chaines.empty())
        for (int i = 0; i < NbRelations; ++i)
            Rels += "<Relationship Id=\"rS" + std::to_string(i) +
                    "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    P.emplace_back("xl/_rels/workbook.xml.rels", Rels + "</Relationships>");
    P.emplace_back("xl/worksheets/sheet1.xml",
                   std::string(kEntete) +
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
                       "2006/main\"><sheetData>" +
                       Donnees + "</sheetData></worksheet>");
    if (!Chaines.empty())
        P.emplace_back("xl/sharedStrings.xml",
                       std::string(kEntete) +
                           "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                           "main\">" +
                           Chaines + "</sst>");
    return P;
}

// Rows 2 to NbLignes + 1 of a competitor list: the number in A, in B the shared string
// of index Chaine(i) when given, else an inline name.
inline std::string Lignes(int NbLignes, const std::function<int(int)>& Chaine = nullptr) {
    std::string s;
    char b[256];
    for (int i = 1; i <= NbLignes; ++i) {
        const int r = i + 1;
        if (Chaine)
            std::snprintf(b, sizeof b,
                          "<row r=\"%d\"><c r=\"A%d\"><v>%d</v></c><c r=\"B%d\" "
                          "t=\"s\"><v>%d</v></c></row>",
                          r, r, i, r, Chaine(i));
        else
            std::snprintf(b, sizeof b,
                          "<row r=\"%d\"><c r=\"A%d\"><v>%d</v></c><c r=\"B%d\" "
                          "t=\"inlineStr\"><is><t>Nom%05d</t></is></c><c r=\"E%d\" "
                          "t=\"inlineStr\"><is><t>FRA</t></is></c></row>",
                          r, r, i, r, i, r);
        s += b;
    }
    return s;
}

// Text repeated until it takes Octets bytes.
inline std::string Repete(const std::string& Motif, std::size_t Octets) {
    std::string s;
    s.reserve(Octets + Motif.size());
    while (s.size() < Octets)
        s += Motif;
    return s;
}

// UTF-8 text as UTF-16, little-endian unless GrosBoutiste, after a byte-order mark when
// Marque.
inline std::string Utf16(const std::string& Utf8, bool GrosBoutiste = false, bool Marque = false) {
    std::string r;
    auto Unite = [&](unsigned u) {
        const char a = static_cast<char>(u & 0xFF), b = static_cast<char>(u >> 8);
        r += GrosBoutiste ? b : a;
        r += GrosBoutiste ? a : b;
    };
    if (Marque) Unite(0xFEFF);
    for (std::size_t i = 0; i < Utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(Utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned v = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < n && i + k < Utf8.size(); ++k)
            v = v << 6 | (static_cast<unsigned char>(Utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(n);
        if (v >= 0x10000) {
            Unite(0xD800 + ((v - 0x10000) >> 10));
            Unite(0xDC00 + ((v - 0x10000) & 0x3FF));
        } else {
            Unite(v);
        }
    }
    return r;
}

// The part Nom of P in UTF-16 (as Utf16), its declaration naming that encoding.
inline void EnUtf16(Parties& P, const std::string& Nom, bool GrosBoutiste, bool Marque) {
    for (auto& [n, Texte] : P) {
        if (n != Nom) continue;
        const std::string Avant = "encoding=\"UTF-8\"";
        const std::size_t e = Texte.find(Avant);
        if (e != std::string::npos) Texte.replace(e, Avant.size(), "encoding=\"UTF-16\"");
        Texte = Utf16(Texte, GrosBoutiste, Marque);
    }
}

// A one-sheet workbook whose sheet is in UTF-16 (little-endian, with its mark), the UTF-16
// of the one "@" of Donnees replaced by the bytes Remplissage.
inline Parties FeuilleUtf16(const std::string& Donnees, const std::string& Remplissage) {
    Parties P = Classeur(Donnees);
    EnUtf16(P, "xl/worksheets/sheet1.xml", false, true);
    for (auto& [n, Texte] : P)
        if (n == "xl/worksheets/sheet1.xml") Texte.replace(Texte.find(Utf16("@")), 2, Remplissage);
    return P;
}

// The character U+3E22 in UTF-16 little-endian: the bytes of a quote, then ">".
inline const std::string kGuillemetChevron = "\x22\x3E";

// The entries of an archive a spreadsheet program never writes so many of.
constexpr int kEntreesTropNombreuses = 70000;

// The hostile workbooks of the tests and benchmarks, each a small file, and the code each
// is refused with.
struct Bombe {
    const char* Nom;
    Parties (*Faire)();
    int Code = EXR_DEMESURE;
};
inline const std::vector<Bombe>& Bombes() {
    static const std::vector<Bombe> b = {
        // 63 MB of empty elements in the sheet.
        {"elements-vides.xlsx",
         [] {
             return Classeur(Lignes(10) + "<row r=\"20\">" + Repete("<c/>", 63 << 20) + "</row>");
         }},
        // 63 MB of empty shared strings.
        {"chaines-vides.xlsx",
         [] { return Classeur(Lignes(10, [](int i) { return i; }), Repete("<si/>", 63 << 20)); }},
        // One 4 MB shared string named by 20,000 cells.
        {"chaine-geante.xlsx",
         [] {
             return Classeur(Lignes(20000, [](int) { return 0; }),
                             "<si><t>" + std::string(4 << 20, 'x') + "</t></si>");
         }},
        // 3.9 million elements nested in one cell.
        {"imbrication.xlsx",
         [] {
             const std::size_t n = 3900000;
             return Classeur(Lignes(10) + "<row r=\"20\"><c r=\"B20\">" + Repete("<x>", 3 * n) +
                             Repete("</x>", 4 * n) + "</c></row>");
         }},
        // 2.5 million attributes on one cell.
        {"attributs.xlsx",
         [] {
             std::string a;
             a.reserve(40 << 20);
             char b[32];
             for (int i = 0; i < 2500000; ++i) {
                 std::snprintf(b, sizeof b, " a%d=\"\"", i);
                 a += b;
             }
             return Classeur(Lignes(10) + "<row r=\"20\"><c r=\"B20\"" + a + "/></row>");
         }},
        // One attribute of 60 MB on a cell.
        {"attribut-long.xlsx",
         [] {
             return Classeur(Lignes(10) + "<row r=\"20\"><c r=\"B20\" x=\"" +
                             std::string(60 << 20, 'x') + "\"/></row>");
         }},
        // One shared string of 30 MB, the name of one competitor.
        {"chaine-30-mo.xlsx",
         [] {
             return Classeur(Lignes(1, [](int) { return 0; }),
                             "<si><t>" + std::string(30 << 20, 'x') + "</t></si>");
         }},
        // One shared string of 60 MB, the name of every competitor.
        {"chaine-longue.xlsx",
         [] {
             return Classeur(Lignes(10, [](int) { return 0; }),
                             "<si><t>" + std::string(60 << 20, 'x') + "</t></si>");
         }},
        // One attribute of 30 million characters U+3E22 on a cell of a UTF-16 sheet.
        {"utf16-attribut-long.xlsx",
         [] {
             std::string Valeur;
             Valeur.reserve(60000000);
             for (int i = 0; i < 30000000; ++i)
                 Valeur += kGuillemetChevron;
             return FeuilleUtf16(Lignes(10) + "<row r=\"20\"><c r=\"B20\" x=\"@\"/></row>", Valeur);
         }},
        // 2.5 million attributes on one cell of a UTF-16 sheet, each value U+3E22.
        {"utf16-attributs.xlsx",
         [] {
             std::string a;
             a.reserve(64 << 20);
             char b[32];
             for (int i = 0; i < 2500000; ++i) {
                 std::snprintf(b, sizeof b, " a%d=\"", i);
                 a += Utf16(b) + kGuillemetChevron + Utf16("\"");
             }
             return FeuilleUtf16(Lignes(10) + "<row r=\"20\"><c r=\"B20\"@/></row>", a);
         }},
        // A document type whose literal holds 60 MB of ">", ahead of the sheet.
        {"doctype.xlsx",
         [] {
             Parties P = Classeur(Lignes(10));
             for (auto& [n, Texte] : P)
                 if (n == "xl/worksheets/sheet1.xml")
                     Texte.insert(std::strlen(kEntete), "<!DOCTYPE worksheet SYSTEM \"" +
                                                            std::string(60 << 20, '>') + "\">");
             return P;
         },
         EXR_FORMAT},
        // A workbook among 70,000 empty entries.
        {"entrees.xlsx",
         [] {
             Parties P = Classeur(Lignes(10));
             for (int i = 0; i < kEntreesTropNombreuses; ++i)
                 P.emplace_back("x/" + std::to_string(i), "");
             return P;
         }},
    };
    return b;
}

// ---- archives rewritten byte by byte -----------------------------------------------------

// A little-endian field of n bytes (zeros beyond the eighth).
inline void Champ(std::string& s, uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        s += static_cast<char>(i < 8 ? v >> (8 * i) & 0xFF : 0);
}
inline uint64_t LuChamp(const std::string& s, std::size_t p, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[p + static_cast<std::size_t>(i)]);
    return v;
}

// The archive Zip, as EcrireZip writes it (its end record last, without a comment or a zip64
// record), with empty stored entries added up to NbEntrees, Extra bytes of empty extra
// fields on each entry of its directory (none on the entries themselves), and its end
// record copied CopiesFin times into the archive's comment. The end record counts the
// entries on its two bytes, wrapped past 65,535, without a zip64 record.
inline std::string Gonfler(const std::string& Zip, std::size_t NbEntrees, std::size_t Extra = 0,
                           int CopiesFin = 0) {
    if (Zip.size() < 22) return "";
    const std::size_t Fin = Zip.size() - 22;
    const std::size_t NbAvant = LuChamp(Zip, Fin + 10, 2);
    const std::size_t TailleRep = LuChamp(Zip, Fin + 12, 4), PosRep = LuChamp(Zip, Fin + 16, 4);
    std::string Locales = Zip.substr(0, PosRep), Rep;
    // Empty extra fields (an id of no meaning, no data) up to Extra bytes beyond Deja.
    auto Extras = [Extra](std::size_t Deja) {
        std::string e;
        for (std::size_t k = Deja; k + 4 <= Extra; k += 4)
            e += std::string("\x66\x66\0\0", 4);
        return e;
    };
    for (std::size_t p = PosRep; p + 46 <= PosRep + TailleRep;) {
        const std::size_t Nom = LuChamp(Zip, p + 28, 2), Ex = LuChamp(Zip, p + 30, 2),
                          Com = LuChamp(Zip, p + 32, 2);
        std::string e = Zip.substr(p, 46 + Nom + Ex);
        const std::string Plus = Extras(Ex);
        std::string Longueur;
        Champ(Longueur, Ex + Plus.size(), 2);
        e.replace(30, 2, Longueur);
        Rep += e + Plus + Zip.substr(p + 46 + Nom + Ex, Com);
        p += 46 + Nom + Ex + Com;
    }
    const std::string Plus = Extras(0);
    Locales.reserve(Locales.size() + (NbEntrees - std::min(NbEntrees, NbAvant)) * 40);
    Rep.reserve(Rep.size() + (NbEntrees - std::min(NbEntrees, NbAvant)) * (56 + Plus.size()));
    for (std::size_t i = NbAvant; i < NbEntrees; ++i) {
        const std::string Nom = "y/" + std::to_string(i);
        const std::size_t Position = Locales.size();
        Locales += "PK\3\4";
        Champ(Locales, 10, 2);   // version needed
        Champ(Locales, 0, 4);    // flags, method: stored
        Champ(Locales, 0, 2);    // time
        Champ(Locales, 0x21, 2); // date: 1980-01-01
        Champ(Locales, 0, 12);   // crc, sizes: empty
        Champ(Locales, Nom.size(), 2);
        Champ(Locales, 0, 2);
        Locales += Nom;
        Rep += "PK\1\2";
        Champ(Rep, 20, 2);
        Champ(Rep, 10, 2);
        Champ(Rep, 0, 4);
        Champ(Rep, 0, 2);
        Champ(Rep, 0x21, 2);
        Champ(Rep, 0, 12);
        Champ(Rep, Nom.size(), 2);
        Champ(Rep, Plus.size(), 2);
        Champ(Rep, 0, 8); // comment, disk, internal and external attributes
        Champ(Rep, 0, 2);
        Champ(Rep, Position, 4);
        Rep += Nom + Plus;
    }
    std::string Record = "PK\5\6";
    Champ(Record, 0, 4);
    Champ(Record, NbEntrees & 0xFFFF, 2);
    Champ(Record, NbEntrees & 0xFFFF, 2);
    Champ(Record, Rep.size(), 4);
    Champ(Record, Locales.size(), 4);
    std::string Commentaire;
    for (int i = 0; i < CopiesFin; ++i) {
        Commentaire += Record;
        Champ(Commentaire, 0, 2);
    }
    std::string r = Locales + Rep + Record;
    Champ(r, Commentaire.size(), 2);
    return r + Commentaire;
}

// The n-th of many distinct names of four characters (52 x 64 x 64 x 64 of them).
inline std::string NomDistinct(std::size_t n) {
    static const char kPremier[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const char kSuite[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.";
    std::string s(4, ' ');
    s[0] = kPremier[n % 52];
    n /= 52;
    for (int i = 1; i < 4; ++i, n /= 64)
        s[static_cast<std::size_t>(i)] = kSuite[n % 64];
    return s;
}

// The parts of a workbook whose reading needs its shared strings, Motif inserted Fois times
// into each part the reader reads, right after the start of its root element.
inline Parties DansChaquePartie(const std::string& Motif, int Fois) {
    Parties P = Classeur(Lignes(10, [](int i) { return i; }), Repete("<si><t>Nom</t></si>", 220));
    const std::string Ajout = Repete(Motif, Motif.size() * static_cast<std::size_t>(Fois));
    for (auto& [Nom, Texte] : P)
        if (Nom != "[Content_Types].xml")
            Texte.insert(Texte.find('>', std::strlen(kEntete)) + 1, Ajout);
    return P;
}

// Workbooks within every bound the reader counts whose reading still costs seconds or
// hundreds of megabytes in the parser or the archive library, each written to Chemin by
// Ecrire, and the codes its read may end with.
struct Gouffre {
    const char* Nom;
    bool (*Ecrire)(const std::string& Chemin);
    std::vector<int> Codes;
};
// A tag, comment or reference as long as a part may hold sixteen of.
constexpr std::size_t kOctetsGrandeBalise = (4u << 20) - 1024;
inline const std::vector<Gouffre>& Gouffres() {
    static const std::vector<Gouffre> g = {
        // 7 million distinct attribute names, 256 on each element: the parser keeps every
        // name of the document.
        {"noms-attributs.xlsx",
         [](const std::string& Chemin) {
             const std::size_t Nb = 7000000, ParElement = 256;
             std::string d = Lignes(10) + "<row r=\"20\">";
             d.reserve(Nb * 8 + Nb / ParElement * 8 + 4096);
             for (std::size_t i = 0; i < Nb; ++i) {
                 if (i % ParElement == 0) d += i ? "/><x" : "<x";
                 d += ' ' + NomDistinct(i) + "=\"\"";
             }
             return EcrireZip(Chemin, Classeur(d + "/></row>"), 1);
         },
         {0, EXR_FORMAT, EXR_DEMESURE}},
        // 3.9 million distinct element names.
        {"noms-elements.xlsx",
         [](const std::string& Chemin) {
             std::string d = Lignes(10) + "<row r=\"20\">";
             d.reserve(3900000 * 7 + 4096);
             for (std::size_t i = 0; i < 3900000; ++i)
                 d += '<' + NomDistinct(i) + "/>";
             return EcrireZip(Chemin, Classeur(d + "</row>"), 1);
         },
         {0, EXR_FORMAT, EXR_DEMESURE}},
        // 900 entries, each with 65,532 bytes of empty extra fields in the directory.
        {"champs-extra.xlsx",
         [](const std::string& Chemin) {
             return EcrireZip(Chemin, Classeur(Lignes(10))) &&
                    EcrireOctets(Chemin, Gonfler(LireOctets(Chemin), 900, 65532));
         },
         {EXR_DEMESURE}},
        // 16 comments of 4 MiB in each part: the parser parses the whole of an unfinished
        // one again at each block it is given.
        {"commentaires.xlsx",
         [](const std::string& Chemin) {
             return EcrireZip(
                 Chemin,
                 DansChaquePartie("<!--" + std::string(kOctetsGrandeBalise - 7, 'x') + "-->", 16),
                 1);
         },
         {0, EXR_FORMAT}},
        // 16 tags of 4 MiB in each part.
        {"balises.xlsx",
         [](const std::string& Chemin) {
             return EcrireZip(
                 Chemin,
                 DansChaquePartie("<x" + std::string(kOctetsGrandeBalise - 4, ' ') + "/>", 16), 1);
         },
         {0, EXR_FORMAT}},
        // 1,000,000 entries, the end record's counts wrapped to 16,960, no zip64 record.
        {"million-entrees.xlsx",
         [](const std::string& Chemin) {
             return EcrireZip(Chemin, Classeur(Lignes(10))) &&
                    EcrireOctets(Chemin, Gonfler(LireOctets(Chemin), 1000000));
         },
         {EXR_DEMESURE}},
        // 65,000 entries, the end record copied 20 times into the archive's comment.
        {"fins-multiples.xlsx",
         [](const std::string& Chemin) {
             return EcrireZip(Chemin, Classeur(Lignes(10))) &&
                    EcrireOctets(Chemin, Gonfler(LireOctets(Chemin), 65000, 0, 20));
         },
         {EXR_FORMAT}},
    };
    return g;
}

// The largest workbook the reader's bounds let through, read whole: a sheet of NbLignes rows
// of ten cells of 64 characters (half of them inline, half shared strings of their own),
// 500,000 cells and 32 MB of text at 50,000 rows; the sheet and the shared strings each
// padded to some 4 million elements and to 64 MiB. Kept cells, text, elements and bytes
// are at their bounds; the rows are in A to J.
inline Parties LePlusGrand(std::size_t NbLignes = 50000) {
    constexpr std::size_t kPartieMax = (64u << 20) - 4096, kElementsMax = 3990000;
    const std::string Texte(64, 'n');
    std::string d;
    d.reserve(kPartieMax);
    const std::size_t NbPartagees = NbLignes * 5;
    // Empty elements to put in each row, then blanks to reach the part's size.
    const std::size_t ParLigneVides =
        (kElementsMax - std::min(kElementsMax, NbLignes * 26)) / std::max<std::size_t>(1, NbLignes);
    const std::size_t OctetsLigne = 11 + 5 * 101 + 5 * 26 + 4 * ParLigneVides;
    const std::size_t Blancs =
        kPartieMax > 400 + NbLignes * OctetsLigne ? (kPartieMax - 400) / NbLignes - OctetsLigne : 0;
    char b[64];
    for (std::size_t l = 0; l < NbLignes; ++l) {
        d += "<row>";
        for (int k = 0; k < 5; ++k)
            d += "<c t=\"inlineStr\"><is><t>" + Texte + "</t></is></c>";
        for (int k = 0; k < 5; ++k) {
            std::snprintf(b, sizeof b, "<c t=\"s\"><v>%06zu</v></c>",
                          l * 5 + static_cast<std::size_t>(k));
            d += b;
        }
        for (std::size_t k = 0; k < ParLigneVides; ++k)
            d += "<x/>";
        d.append(Blancs, ' ');
        d += "</row>";
    }
    std::string c;
    c.reserve(kPartieMax);
    for (std::size_t i = 0; i < NbPartagees; ++i)
        c += "<si><t>" + Texte + "</t></si>";
    const std::size_t Vides = kElementsMax - std::min(kElementsMax, 2 * NbPartagees);
    for (std::size_t i = 0; i < Vides; ++i)
        c += "<si/>";
    if (c.size() + 400 < kPartieMax) c.append(kPartieMax - 400 - c.size(), ' ');
    return Classeur(d, c);
}

// 10,000 competitors whose names are 200,000 shared strings, the strings part named by
// 200 relationships.
inline Parties ChainesNommeesDeuxCentsFois() {
    std::string Chaines;
    char b[64];
    for (int i = 0; i < 200000; ++i) {
        std::snprintf(b, sizeof b, "<si><t>Nom%06d</t></si>", i);
        Chaines += b;
    }
    return Classeur(Lignes(10000, [](int i) { return i * 19; }), Chaines, 200);
}

// ---- memory of a read ------------------------------------------------------------------

// A field of /proc/self/status in kB, -1 when absent.
inline long long Statut(const char* Champ) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char l[256];
    long long v = -1;
    const std::size_t n = std::strlen(Champ);
    while (std::fgets(l, sizeof l, f))
        if (std::strncmp(l, Champ, n) == 0 && l[n] == ':') v = std::atoll(l + n + 1);
    std::fclose(f);
    return v;
}

struct Mesure {
    bool Fini = false;           // the child ended normally and answered
    int Code = -100;             // what Lire returned
    long long CroissanceKo = -1; // peak resident memory over that at the start
    long long EnfantsKo = -1;    // same for the processes the read started
    double Secondes = -1;        // how long Lire took
};

// Runs Lire in a child process whose address space may grow by MargeMo at most, and
// measures the peak of its resident memory and the time it took.
inline Mesure DansEnfant(const std::function<int()>& Lire, long long MargeMo = 1024) {
    Mesure m;
    int t[2];
    if (::pipe(t) != 0) return m;
    const pid_t p = ::fork();
    if (p == 0) {
        ::close(t[0]);
        if (MargeMo < 16) {
            // A tight margin counts only if the heap has no room left over from the tests
            // before: what it holds free is taken first, so that the read needs new memory.
            std::size_t Demande = ::mallinfo2().fordblks / 2;
            for (int k = 0; k < 10000 && Demande >= 4096; ++k) {
                const std::size_t Avant = ::mallinfo2().fordblks;
                if (Avant < 64 * 1024) break;
                char* b = static_cast<char*>(std::malloc(Demande));
                if (!b) break;
                if (::mallinfo2().fordblks >= Avant) {
                    std::free(b); // taken from new memory: ask for less
                    Demande /= 2;
                    continue;
                }
                b[0] = 1; // kept: that room is no longer free
            }
        }
        rlimit r{};
        r.rlim_cur = r.rlim_max = static_cast<rlim_t>((Statut("VmSize") + MargeMo * 1024) * 1024);
        ::setrlimit(RLIMIT_AS, &r);
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f); // the peak starts again from here
            std::fclose(f);
        }
        const long long Avant = Statut("VmRSS");
        long long Reponse[4] = {0, 0, 0, 0};
        const auto Debut = std::chrono::steady_clock::now();
        // Nothing may leave the child but its answer: an exception ends it as a failure,
        // rather than running the rest of the test program in it.
        try {
            Reponse[0] = Lire();
        } catch (...) {
            ::_exit(3);
        }
        Reponse[3] = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - Debut)
                         .count();
        Reponse[1] = Statut("VmHWM") - Avant;
        rusage u{};
        ::getrusage(RUSAGE_CHILDREN, &u);
        // The reading helper is a program of its own: its peak is all its own.
        Reponse[2] = u.ru_maxrss > 0 ? u.ru_maxrss : 0;
        if (::write(t[1], Reponse, sizeof Reponse) != sizeof Reponse) ::_exit(2);
        ::_exit(0);
    }
    ::close(t[1]);
    long long Reponse[4] = {0, 0, 0, 0};
    pollfd q = {t[0], POLLIN, 0};
    bool Lu = false;
    if (p > 0 && ::poll(&q, 1, 300000) == 1)
        Lu = ::read(t[0], Reponse, sizeof Reponse) == sizeof Reponse;
    ::close(t[0]);
    int Etat = 0;
    if (p > 0) {
        if (!Lu) ::kill(p, SIGKILL);
        ::waitpid(p, &Etat, 0);
    }
    m.Fini = Lu && WIFEXITED(Etat) && WEXITSTATUS(Etat) == 0;
    m.Code = static_cast<int>(Reponse[0]);
    m.CroissanceKo = Reponse[1];
    m.EnfantsKo = Reponse[2];
    m.Secondes = static_cast<double>(Reponse[3]) / 1e6;
    return m;
}

} // namespace hostile
