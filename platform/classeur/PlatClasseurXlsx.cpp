// Office Open XML workbooks (.xlsx): a zip archive of XML parts. The workbook part is
// found through the package relationships, its worksheets (not its chart sheets) in the
// order its sheet list gives through its own relationships, and the shared strings through the
// workbook's first relationship of that kind. A number shown as a date or time by its cell's style
// (the styles part) is the text of that date.
//
// Every part is parsed as it is unpacked, without holding it or a tree of it: a sheet
// keeps only the cells its reader asked for, and the shared strings only those texts that
// the kept cells name. A part beyond the bounds of PlatClasseurInterne.h, or beyond those
// of its markup below, is refused. Every part is parsed as UTF-8, the encoding its bounds
// are counted in: a part in UTF-16 is converted first. The whole reading is done by the
// reading helper (PlatOuvrirParLecteur), given the file the program opened: what the bounds
// of the markup and of the archive do not count (the names the parser keeps, the tokens it
// parses again at each block, what libzip makes of the directory) is bounded by its own.
#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "PlatClasseur.h"
#include "PlatClasseurDate.h"
#include "PlatClasseurInterne.h"

namespace {

// Relationships of one part, sheets and cell styles of one workbook: a workbook of more is
// refused.
constexpr std::size_t kRelationsMax = 65536;
constexpr std::size_t kFeuillesMax = 65535;
constexpr std::size_t kStylesMax = 65536;
constexpr std::size_t kTailleBloc = 64 << 10;
// Entries of one archive: a spreadsheet program writes some tens, a few thousand for a
// workbook of hundreds of sheets; 65,535 is also the most the archive's own end record
// counts without its zip64 extension.
constexpr uint64_t kEntreesMax = 65535;
// Size of the central directory of one archive: as many entries, each of 256 bytes (a
// spreadsheet program writes under a hundred: the 46 bytes of the entry, its name and some
// extra fields).
constexpr uint64_t kOctetsRepertoireMax = kEntreesMax * 256;

// Bounds of the markup of one part, far above what a spreadsheet program writes (elements
// some ten deep, a dozen attributes, a few kilobytes in the longest; a cell of 32,767
// characters): the parser holds every element open around the one it reads and the whole
// of a tag, comment or reference until it ends, and a cell's text is held while it is read.
constexpr int kProfondeurMax = 256;                  // elements open at once
constexpr std::size_t kAttributsMax = 256;           // attributes of one element
constexpr std::size_t kOctetsAttributMax = 1u << 20; // value of one attribute
constexpr std::size_t kOctetsBaliseMax = 4u << 20;   // one tag, comment, declaration or reference
constexpr std::size_t kOctetsTexteCelluleMax = 1u << 20; // text of one cell, as the part holds it

const char* NomLocal(const char* Nom) {
    const char* d = std::strrchr(Nom, ':');
    return d ? d + 1 : Nom;
}
bool Egal(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}
const char* Attribut(const char** Attr, const char* Nom) {
    for (; *Attr; Attr += 2)
        if (Egal(Attr[0], Nom)) return Attr[1];
    return nullptr;
}
bool FinitPar(const std::string& s, const char* Fin) {
    const std::size_t n = std::strlen(Fin);
    return s.size() >= n && s.compare(s.size() - n, n, Fin) == 0;
}

// "_x000D_" and the like stand for characters XML cannot carry.
std::string Decoder(const std::string& s) {
    std::string r;
    const char* t = s.data();
    const std::size_t n = s.size();
    r.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (t[i] == '_' && i + 6 < n && t[i + 1] == 'x' && t[i + 6] == '_') {
            unsigned v = 0;
            auto c = std::from_chars(t + i + 2, t + i + 6, v, 16);
            if (c.ec == std::errc() && c.ptr == t + i + 6) {
                // As UTF-8; the code units this escape can name fit in three bytes.
                if (v < 0x80) {
                    r += static_cast<char>(v);
                } else if (v < 0x800) {
                    r += static_cast<char>(0xC0 | (v >> 6));
                    r += static_cast<char>(0x80 | (v & 0x3F));
                } else {
                    r += static_cast<char>(0xE0 | (v >> 12));
                    r += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
                    r += static_cast<char>(0x80 | (v & 0x3F));
                }
                i += 6;
                continue;
            }
        }
        r += t[i];
    }
    return r;
}

// Folder part of a part name ("xl/workbook.xml" gives "xl").
std::string Dossier(const std::string& Partie) {
    const std::size_t p = Partie.rfind('/');
    return p == std::string::npos ? std::string() : Partie.substr(0, p);
}

// Target of a relationship, relative to the folder of its source, as a part name.
std::string Resoudre(const std::string& Base, const std::string& Cible) {
    std::string Chemin =
        Cible[0] == '/' ? Cible.substr(1) : (Base.empty() ? "" : Base + "/") + Cible;
    std::vector<std::string> Pas;
    std::size_t d = 0;
    while (d <= Chemin.size()) {
        std::size_t f = Chemin.find('/', d);
        if (f == std::string::npos) f = Chemin.size();
        std::string s = Chemin.substr(d, f - d);
        if (s == "..") {
            if (!Pas.empty()) Pas.pop_back();
        } else if (!s.empty() && s != ".") {
            Pas.push_back(s);
        }
        d = f + 1;
    }
    std::string r;
    for (const std::string& s : Pas)
        r += (r.empty() ? "" : "/") + s;
    return r;
}

// ---- parts read as a stream of elements -------------------------------------------------

// Receives the elements of one part as it is parsed: local names (any prefix left out),
// depth from 1 for the root element, and the character data of the open element.
class Analyseur {
  public:
    virtual ~Analyseur() = default;
    virtual void Debut(int Profondeur, const char* Nom, const char** Attr) = 0;
    virtual void Fin(int Profondeur) = 0;
    virtual void Texte(const char*, std::size_t) {}
    // Set by a handler to end the read with that code.
    int Arret = 0;
};

// The bytes of a part as the parser and the markup bounds take them: UTF-8. A part in
// UTF-16, told as XML tells it (by its byte-order mark, or without one by a zero byte among
// its first two), is converted, and so is one that declares ISO-8859-1, the other encoding
// the parser knows of itself; any other part is taken as it is. The parser is made for
// UTF-8, so that no declaration of the part makes it read other characters than those the
// bounds were counted on.
class Decodage {
  public:
    // The UTF-8 of the next n bytes of the part (the last ones when Fin) in Sortie and
    // Taille, valid until the next call; 0, or EXR_FORMAT for UTF-16 that is not whole
    // (a unit cut, a surrogate without its pair) or holds U+0000, which no XML carries.
    int Passer(const char* s, std::size_t n, bool Fin, const char*& Sortie, std::size_t& Taille) {
        Sortie = s;
        Taille = n;
        if (genre_ == Inconnu) {
            // The kind is known from two bytes on, or for bytes from the end of the XML
            // declaration that the part opens with.
            tete_.append(s, n);
            if (!Reconnaitre(Fin)) {
                Taille = 0;
                return 0;
            }
            Sortie = tete_.data();
            Taille = tete_.size();
        }
        if (genre_ == Octets) return 0;
        if (genre_ == Latin1) {
            u8_.clear();
            for (std::size_t i = 0; i < Taille; ++i)
                Ecrire(static_cast<unsigned char>(Sortie[i]));
            Sortie = u8_.data();
            Taille = u8_.size();
            return 0;
        }
        return Convertir(reinterpret_cast<const unsigned char*>(Sortie), Taille, Fin, Sortie,
                         Taille);
    }

  private:
    enum Genre : uint8_t { Inconnu, Octets, Latin1, Le, Be };

    // The declaration is looked for in this many bytes at most.
    static constexpr std::size_t kTeteMax = 512;

    // Decides the kind from tete_; false while more bytes are needed.
    bool Reconnaitre(bool Fin) {
        if (tete_.size() < 2 && !Fin) return false;
        const unsigned char a = static_cast<unsigned char>(tete_[0]);
        const unsigned char b = tete_.size() > 1 ? static_cast<unsigned char>(tete_[1]) : 1;
        if ((a == 0xFE && b == 0xFF) || a == 0) {
            genre_ = Be;
            return true;
        }
        if ((a == 0xFF && b == 0xFE) || b == 0) {
            genre_ = Le;
            return true;
        }
        genre_ = Octets;
        if (tete_.compare(0, 5, "<?xml") != 0 && tete_.size() >= 5) return true;
        const std::size_t f = tete_.find("?>");
        if (f == std::string::npos && !Fin && tete_.size() < kTeteMax) {
            genre_ = Inconnu;
            return false;
        }
        if (f == std::string::npos) return true;
        // encoding="ISO-8859-1" (or in single quotes, with spaces around the sign), told
        // without regard to case as the parser tells it.
        std::string Decl = tete_.substr(0, f);
        for (char& c : Decl)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const std::size_t e = Decl.find("encoding");
        if (e == std::string::npos) return true;
        std::size_t i = e + 8;
        auto Blancs = [&] {
            while (i < Decl.size() &&
                   (Decl[i] == ' ' || Decl[i] == '\t' || Decl[i] == '\r' || Decl[i] == '\n'))
                ++i;
        };
        Blancs();
        if (i >= Decl.size() || Decl[i] != '=') return true;
        ++i;
        Blancs();
        if (i >= Decl.size() || (Decl[i] != '"' && Decl[i] != '\'')) return true;
        const char q = Decl[i++];
        const std::size_t j = Decl.find(q, i);
        if (j != std::string::npos && Decl.compare(i, j - i, "iso-8859-1") == 0) genre_ = Latin1;
        return true;
    }

    int Convertir(const unsigned char* s, std::size_t n, bool Fin, const char*& Sortie,
                  std::size_t& Taille) {
        u8_.clear();
        u8_.reserve(n / 2 * 3 + 4);
        for (std::size_t i = 0; i < n; ++i) {
            if (impair_ < 0) {
                impair_ = s[i];
                continue;
            }
            const unsigned u = genre_ == Le ? unsigned(impair_) | unsigned(s[i]) << 8
                                            : unsigned(impair_) << 8 | unsigned(s[i]);
            impair_ = -1;
            if (const int e = Unite(u)) return e;
        }
        if (Fin && (impair_ >= 0 || haut_)) return EXR_FORMAT;
        Sortie = u8_.data();
        Taille = u8_.size();
        return 0;
    }

    int Unite(unsigned u) {
        const bool Premiere = !vu_;
        vu_ = true;
        if (haut_) {
            if (u < 0xDC00 || u > 0xDFFF) return EXR_FORMAT;
            Ecrire(0x10000 + ((haut_ - 0xD800) << 10) + (u - 0xDC00));
            haut_ = 0;
            return 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            haut_ = u;
            return 0;
        }
        if (u == 0 || (u >= 0xDC00 && u <= 0xDFFF)) return EXR_FORMAT;
        if (Premiere && u == 0xFEFF) return 0; // the byte-order mark
        Ecrire(u);
        return 0;
    }

    void Ecrire(unsigned v) {
        if (v < 0x80) {
            u8_ += static_cast<char>(v);
        } else if (v < 0x800) {
            u8_ += static_cast<char>(0xC0 | (v >> 6));
            u8_ += static_cast<char>(0x80 | (v & 0x3F));
        } else if (v < 0x10000) {
            u8_ += static_cast<char>(0xE0 | (v >> 12));
            u8_ += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
            u8_ += static_cast<char>(0x80 | (v & 0x3F));
        } else {
            u8_ += static_cast<char>(0xF0 | (v >> 18));
            u8_ += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
            u8_ += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
            u8_ += static_cast<char>(0x80 | (v & 0x3F));
        }
    }

    Genre genre_ = Inconnu;
    std::string tete_;  // the first bytes, until the kind is known
    int impair_ = -1;   // first byte of a unit split between two blocks
    unsigned haut_ = 0; // a high surrogate waiting for its pair
    bool vu_ = false;   // a unit was seen
    std::string u8_;    // the last block converted
};

// Goes through the bytes of a part before the parser takes them, so that a tag, comment,
// instruction or reference beyond the bounds above is refused before the parser holds it.
// The bytes are UTF-8 (see Decodage): every byte of markup is the character it is.
class Balisage {
  public:
    // 0, EXR_DEMESURE once the bytes seen break a bound, or EXR_FORMAT at the start of a
    // document type or any other declaration: no workbook part carries one, and the parser
    // would hold all of it.
    int Passer(const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (const int e = Octet(s[i])) return e;
        return 0;
    }
    // True while the bytes seen end inside a tag, comment, instruction or reference.
    bool DansBalise() const { return etat_ != Texte && etat_ != Cdata; }

  private:
    enum Etat : uint8_t {
        Texte,
        Chevron,
        Exclamation,
        Balise,
        Valeur,
        Commentaire,
        Cdata,
        Instruction,
        Reference
    };

    int Octet(char c) {
        if (etat_ != Texte && etat_ != Cdata && ++long_ > kOctetsBaliseMax) return EXR_DEMESURE;
        switch (etat_) {
        case Texte:
            if (c == '<' || c == '&') Ouvrir(c == '<' ? Chevron : Reference);
            break;
        case Chevron:
            etat_ = c == '!' ? Exclamation : c == '?' ? Instruction : Balise;
            break;
        case Exclamation: {
            // "<!--" opens a comment, "<![CDATA[" character data, anything else a
            // declaration.
            static const char kCommentaire[] = "--", kCdata[] = "[CDATA[";
            debut_ += c;
            const std::size_t n = debut_.size();
            const bool PeutCommentaire = n <= 2 && debut_.compare(0, n, kCommentaire, n) == 0;
            const bool PeutCdata = n <= 7 && debut_.compare(0, n, kCdata, n) == 0;
            if (PeutCommentaire && n == 2)
                etat_ = Commentaire, suite_ = 0;
            else if (PeutCdata && n == 7)
                etat_ = Cdata, suite_ = 0;
            else if (!PeutCommentaire && !PeutCdata)
                return EXR_FORMAT;
            break;
        }
        case Balise:
            if (c == '"' || c == '\'') {
                if (++attributs_ > kAttributsMax) return EXR_DEMESURE;
                guillemet_ = c;
                valeur_ = 0;
                etat_ = Valeur;
            } else if (c == '>') {
                etat_ = Texte;
            }
            break;
        case Valeur:
            if (c == guillemet_)
                etat_ = Balise;
            else if (++valeur_ > kOctetsAttributMax)
                return EXR_DEMESURE;
            break;
        case Commentaire: // up to "-->"
        case Cdata:       // up to "]]>"
        {
            const char Marque = etat_ == Commentaire ? '-' : ']';
            if (c == '>' && suite_ >= 2) etat_ = Texte;
            suite_ = c == Marque ? suite_ + 1 : 0;
            break;
        }
        case Instruction: // up to "?>"
            if (c == '>' && suite_ >= 1) etat_ = Texte;
            suite_ = c == '?' ? 1 : 0;
            break;
        case Reference:
            if (c == ';' || c == '<') etat_ = Texte;
            if (c == '<') Ouvrir(Chevron);
            break;
        }
        return 0;
    }
    void Ouvrir(Etat e) {
        etat_ = e;
        long_ = 1;
        attributs_ = 0;
        suite_ = 0;
        debut_.clear();
    }

    Etat etat_ = Texte;
    char guillemet_ = 0;
    std::size_t long_ = 0;      // bytes of the markup being read
    std::size_t valeur_ = 0;    // bytes of the attribute value being read
    std::size_t attributs_ = 0; // attributes of the tag being read
    std::size_t suite_ = 0;     // end marks in a row
    std::string debut_;         // what follows "<!", up to 7 bytes
};

struct Contexte {
    XML_Parser P;
    Analyseur* A;
    int Profondeur = 0;
    uint64_t Noeuds = 0;
    int Code = 0;
};

void Arreter(Contexte& c, int Code) {
    if (c.Code == 0) c.Code = Code;
    XML_StopParser(c.P, XML_FALSE);
}

// The handlers never let an exception cross the parser: an allocation that fails ends
// the read like a bound.
template <class F> void Appeler(Contexte& c, F&& f) {
    if (c.Code) return;
    try {
        f();
    } catch (const std::bad_alloc&) {
        c.A->Arret = EXR_DEMESURE;
    }
    if (c.A->Arret) Arreter(c, c.A->Arret);
}

void XMLCALL SurDebut(void* u, const XML_Char* Nom, const XML_Char** Attr) {
    Contexte& c = *static_cast<Contexte*>(u);
    if (c.Code) return;
    if (++c.Noeuds > kPlatNoeudsPartieMax) return Arreter(c, EXR_DEMESURE);
    const int p = ++c.Profondeur;
    if (p > kProfondeurMax) return Arreter(c, EXR_DEMESURE);
    Appeler(c, [&] { c.A->Debut(p, NomLocal(Nom), Attr); });
}
void XMLCALL SurFin(void* u, const XML_Char*) {
    Contexte& c = *static_cast<Contexte*>(u);
    const int p = c.Profondeur--;
    Appeler(c, [&] { c.A->Fin(p); });
}
void XMLCALL SurTexte(void* u, const XML_Char* s, int n) {
    Contexte& c = *static_cast<Contexte*>(u);
    Appeler(c, [&] { c.A->Texte(s, static_cast<std::size_t>(n)); });
}
// The parts of a workbook carry no document type: one that does is not ours, and
// refusing it keeps entity definitions out.
void XMLCALL SurDoctype(void* u, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    Arreter(*static_cast<Contexte*>(u), EXR_FORMAT);
}

struct FermerZip {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct LibererParseur {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

// Parses the part named Partie through A; 0 or an EXR_ code.
int LirePartie(zip_t* z, const std::string& Partie, Analyseur& A) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (Partie.empty() || zip_stat(z, Partie.c_str(), 0, &st) != 0) return EXR_FORMAT;
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kPlatOctetsPartieMax) return EXR_DEMESURE;
    std::unique_ptr<zip_file_t, FermerZip> f(zip_fopen(z, Partie.c_str(), 0));
    if (!f) return EXR_FORMAT;
    std::unique_ptr<XML_ParserStruct, LibererParseur> P(XML_ParserCreate("UTF-8"));
    if (!P) return EXR_DEMESURE;
    Contexte c{P.get(), &A};
    XML_SetUserData(P.get(), &c);
    XML_SetElementHandler(P.get(), SurDebut, SurFin);
    XML_SetCharacterDataHandler(P.get(), SurTexte);
    XML_SetStartDoctypeDeclHandler(P.get(), SurDoctype);
    std::unique_ptr<char[]> Bloc(new char[kTailleBloc]);
    Decodage D;
    Balisage B;
    // The parser takes up an unfinished tag, comment or reference from its start again at
    // each block it is given, so that one of megabytes given a block at a time would cost
    // it the square of its length: the blocks that end inside one wait here and are given
    // once it is whole, or once they hold as much as the longest one the scanner lets
    // through (then the one unfinished is taken up once more, at the most, when it ends).
    std::string Attente;
    uint64_t Total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), Bloc.get(), kTailleBloc);
        // The archive library, or the parser below, out of memory: more than can be had, not
        // a damaged workbook.
        if (n < 0)
            return zip_error_code_zip(zip_file_get_error(f.get())) == ZIP_ER_MEMORY ? EXR_DEMESURE
                                                                                    : EXR_FORMAT;
        // The size the archive states is not trusted: what is unpacked is counted.
        Total += static_cast<uint64_t>(n);
        if (Total > kPlatOctetsPartieMax) return EXR_DEMESURE;
        const char* u = nullptr;
        std::size_t m = 0;
        if (const int e = D.Passer(Bloc.get(), static_cast<std::size_t>(n), n == 0, u, m)) return e;
        if (const int e = B.Passer(u, m)) return e;
        if (n != 0 && B.DansBalise() && Attente.size() + m < kOctetsBaliseMax) {
            Attente.append(u, m);
            continue;
        }
        if (!Attente.empty()) {
            Attente.append(u, m);
            u = Attente.data();
            m = Attente.size();
        }
        if (XML_Parse(P.get(), u, static_cast<int>(m), n == 0) != XML_STATUS_OK)
            return c.Code                                             ? c.Code
                   : XML_GetErrorCode(P.get()) == XML_ERROR_NO_MEMORY ? EXR_DEMESURE
                                                                      : EXR_FORMAT;
        Attente.clear();
        if (n == 0) return 0;
    }
}

// ---- relationships and the workbook part -------------------------------------------------

struct Relation {
    std::string Type;
    std::string Cible; // part name
};
using Relations = std::map<std::string, Relation>;

class AnalyseRelations : public Analyseur {
  public:
    AnalyseRelations(const std::string& Base, Relations& R) : base_(Base), r_(R) {}
    void Debut(int p, const char* Nom, const char** Attr) override {
        if (p == 1) racine_ = Egal(Nom, "Relationships");
        if (p != 2 || !racine_ || !Egal(Nom, "Relationship")) return;
        const char* Cible = Attribut(Attr, "Target");
        const char* Mode = Attribut(Attr, "TargetMode");
        if (!Cible || !*Cible || (Mode && Egal(Mode, "External"))) return;
        const char* Id = Attribut(Attr, "Id");
        const char* Type = Attribut(Attr, "Type");
        r_[Id ? Id : ""] = {Type ? Type : "", Resoudre(base_, Cible)};
        if (r_.size() > kRelationsMax) Arret = EXR_DEMESURE;
    }
    void Fin(int) override {}

  private:
    const std::string& base_;
    Relations& r_;
    bool racine_ = false;
};

// The relationship ids of the sheet list, in its order ("" for a sheet without one), and
// whether its dates count from 1904.
class AnalyseClasseur : public Analyseur {
  public:
    explicit AnalyseClasseur(std::vector<std::string>& Ids) : ids_(Ids) {}
    void Debut(int p, const char* Nom, const char** Attr) override {
        if (p == 1) racine_ = Egal(Nom, "workbook");
        if (p == 2 && racine_ && Egal(Nom, "workbookPr"))
            if (const char* d = Attribut(Attr, "date1904"))
                Depuis1904 = Egal(d, "1") || Egal(d, "true");
        if (p == 2 && racine_ && !vues_ && Egal(Nom, "sheets")) dans_ = vues_ = true;
        if (p != 3 || !dans_ || !Egal(Nom, "sheet")) return;
        std::string Id;
        for (const char** a = Attr; *a; a += 2)
            if (std::strchr(a[0], ':') && Egal(NomLocal(a[0]), "id")) Id = a[1];
        ids_.push_back(std::move(Id));
        if (ids_.size() > kFeuillesMax) Arret = EXR_DEMESURE;
    }
    void Fin(int p) override {
        if (p == 2) dans_ = false;
    }

    bool Depuis1904 = false;

  private:
    std::vector<std::string>& ids_;
    bool racine_ = false, vues_ = false, dans_ = false;
};

// What each cell style shows of a date, by the style's index: the number formats of the
// styles part, then its cell formats.
class AnalyseStyles : public Analyseur {
  public:
    explicit AnalyseStyles(std::vector<PlatGenreDate>& Genres) : genres_(Genres) {}
    void Debut(int p, const char* Nom, const char** Attr) override {
        if (p == 1) racine_ = Egal(Nom, "styleSheet");
        if (p == 2) {
            formats_ = racine_ && Egal(Nom, "numFmts");
            cellules_ = racine_ && !vues_ && Egal(Nom, "cellXfs");
            vues_ = vues_ || cellules_;
        }
        if (p != 3) return;
        const char* Id = Attribut(Attr, "numFmtId");
        const int n = Id ? std::atoi(Id) : 0;
        if (formats_ && Egal(Nom, "numFmt")) {
            const char* Code = Attribut(Attr, "formatCode");
            if (Code) codes_[n] = PlatGenreFormat(n, Code);
            if (codes_.size() > kStylesMax) Arret = EXR_DEMESURE;
        } else if (cellules_ && Egal(Nom, "xf")) {
            auto it = codes_.find(n);
            genres_.push_back(it != codes_.end() ? it->second : PlatGenreFormat(n, nullptr));
            if (genres_.size() > kStylesMax) Arret = EXR_DEMESURE;
        }
    }
    void Fin(int p) override {
        if (p == 2) formats_ = cellules_ = false;
    }

  private:
    std::vector<PlatGenreDate>& genres_;
    std::map<int, PlatGenreDate> codes_;
    bool racine_ = false, formats_ = false, cellules_ = false, vues_ = false;
};

// How the numbers of a workbook's cells show as dates.
struct Dates {
    std::vector<PlatGenreDate> Genres; // by cell style
    bool Depuis1904 = false;
};

// ---- a worksheet -------------------------------------------------------------------------

// Collects the character data of one element, at most kOctetsTexteCelluleMax bytes.
class Collecte {
  public:
    void Ouvrir() {
        t_.clear();
        ouvert_ = true;
    }
    // False when the text goes beyond the bound.
    bool Ajouter(const char* s, std::size_t n) {
        if (!ouvert_) return true;
        if (n > kOctetsTexteCelluleMax - t_.size()) return false;
        t_.append(s, n);
        return true;
    }
    std::string& Fermer() {
        ouvert_ = false;
        return t_;
    }
    bool Ouvert() const { return ouvert_; }

  private:
    std::string t_;
    bool ouvert_ = false;
};

// A kept cell whose text is a shared string, to be filled once the strings are read.
struct Renvoi {
    uint32_t Index;
    uint64_t Cle;
};

class AnalyseFeuille : public Analyseur {
  public:
    AnalyseFeuille(const PlatRestriction& R, PlatFeuilleCellules& C, PlatBudget& B,
                   std::vector<Renvoi>& Renvois, const Dates& D)
        : r_(R), c_(C), b_(B), renvois_(Renvois), d_(D) {}

    void Debut(int p, const char* Nom, const char** Attr) override {
        switch (p) {
        case 1:
            racine_ = Egal(Nom, "worksheet");
            break;
        case 2:
            donnees_ = racine_ && !vues_ && Egal(Nom, "sheetData");
            vues_ = vues_ || donnees_;
            break;
        case 3:
            rang_ = donnees_ && Egal(Nom, "row");
            if (rang_) {
                const char* r = Attribut(Attr, "r");
                char* Fin = nullptr;
                const unsigned long v = r ? std::strtoul(r, &Fin, 10) : 0;
                ligne_ = v && v <= 0xFFFFFFFFu ? static_cast<uint32_t>(v) : ligne_ + 1;
                colonne_ = 0;
            }
            break;
        case 4:
            cellule_ = rang_ && Egal(Nom, "c") && DebutCellule(Attr);
            break;
        case 5:
            if (!cellule_) break;
            if (!vVu_ && Egal(Nom, "v")) {
                vVu_ = true;
                v_.Ouvrir();
            } else if (!isVu_ && Egal(Nom, "is")) {
                isVu_ = dansIs_ = true;
                is_.clear();
            }
            break;
        case 6:
            dansR_ = false;
            if (!dansIs_) break;
            if (Egal(Nom, "t"))
                t_.Ouvrir(), tProf_ = 6;
            else if (Egal(Nom, "r"))
                dansR_ = true, tR_ = false;
            break;
        case 7:
            if (dansR_ && !tR_ && Egal(Nom, "t")) {
                tR_ = true;
                t_.Ouvrir();
                tProf_ = 7;
            }
            break;
        default:
            break;
        }
    }
    void Fin(int p) override {
        if (t_.Ouvert() && p == tProf_) {
            is_ += Decoder(t_.Fermer());
            if (is_.size() > kOctetsTexteCelluleMax) Arret = EXR_DEMESURE;
        }
        if (p == 5 && v_.Ouvert()) v_.Fermer();
        if (p == 5) dansIs_ = false;
        if (p == 6) dansR_ = false;
        if (p == 4 && cellule_) FinCellule();
        if (p == 4) cellule_ = false;
        if (p == 3) rang_ = false;
        if (p == 2) donnees_ = false;
    }
    void Texte(const char* s, std::size_t n) override {
        if (!cellule_) return;
        if (!v_.Ajouter(s, n) || !t_.Ajouter(s, n)) Arret = EXR_DEMESURE;
    }

  private:
    // Places the cell; false when it is not to be kept.
    bool DebutCellule(const char** Attr) {
        uint32_t l = ligne_, k = colonne_ + 1;
        if (const char* Ref = Attribut(Attr, "r"))
            if (!PlatNomCellule(Ref, l, k)) return false;
        colonne_ = k;
        if (!r_.Garde(l, k)) return false;
        cle_ = PlatCleCellule(l, k);
        const char* t = Attribut(Attr, "t");
        type_ = t ? t : "";
        const char* Style = Attribut(Attr, "s");
        const unsigned long n = Style ? std::strtoul(Style, nullptr, 10) : 0;
        genre_ = n < d_.Genres.size() ? d_.Genres[n] : PlatGenreDate::Aucun;
        vVu_ = isVu_ = dansIs_ = dansR_ = false;
        v_.Fermer().clear();
        is_.clear();
        return true;
    }

    void FinCellule() {
        PlatCelluleClasseur r;
        const std::string& Texte = v_.Fermer();
        if (type_ == "inlineStr") {
            r.G = PlatCelluleClasseur::Texte;
            r.T = isVu_ ? std::move(is_) : Decoder(Texte);
        } else if (!vVu_ || (Texte.empty() && type_ != "str")) {
            // No value: a formatted empty cell, or a formula never computed.
            return;
        } else if (type_ == "s") {
            // The index is a whole decimal number, nothing before or after it.
            unsigned i = 0;
            const char* Fin = Texte.data() + Texte.size();
            auto f = std::from_chars(Texte.data(), Fin, i);
            if (f.ec != std::errc() || f.ptr != Fin) {
                r.G = PlatCelluleClasseur::Erreur;
            } else {
                r.G = PlatCelluleClasseur::Texte;
                renvois_.push_back({i, cle_});
            }
        } else if (type_ == "str" || type_ == "d") {
            r.G = PlatCelluleClasseur::Texte;
            r.T = Decoder(Texte);
        } else if (type_ == "e") {
            r.G = PlatCelluleClasseur::Erreur;
            r.T = Texte;
        } else if (type_ == "b") {
            r.G = PlatCelluleClasseur::Booleen;
            r.N = Texte != "0" && Texte != "false";
        } else {
            const char* Fin = Texte.data() + Texte.size();
            auto f = std::from_chars(Texte.data(), Fin, r.N);
            r.G = f.ec == std::errc() && f.ptr == Fin && !Texte.empty()
                      ? PlatCelluleClasseur::Nombre
                      : PlatCelluleClasseur::Erreur;
            if (r.G == PlatCelluleClasseur::Erreur) r.T = Texte;
            // A date is its text, as the .xls reader gives it.
            if (r.G == PlatCelluleClasseur::Nombre &&
                PlatTexteDate(r.N, d_.Depuis1904, genre_, r.T)) {
                r.G = PlatCelluleClasseur::Texte;
                r.N = 0;
            }
        }
        if (!b_.Prendre(r.T.size())) {
            Arret = EXR_DEMESURE;
            return;
        }
        c_[cle_] = std::move(r);
    }

    const PlatRestriction& r_;
    PlatFeuilleCellules& c_;
    PlatBudget& b_;
    std::vector<Renvoi>& renvois_;
    const Dates& d_;
    PlatGenreDate genre_ = PlatGenreDate::Aucun;
    bool racine_ = false, vues_ = false, donnees_ = false, rang_ = false, cellule_ = false;
    bool vVu_ = false, isVu_ = false, dansIs_ = false, dansR_ = false, tR_ = false;
    uint32_t ligne_ = 0, colonne_ = 0;
    int tProf_ = 0;
    uint64_t cle_ = 0;
    std::string type_;
    Collecte v_, t_;
    std::string is_;
};

// The shared strings of the sorted indexes Voulus, into Textes (same order); the others
// are passed over unread. Nb counts every string item.
class AnalyseChaines : public Analyseur {
  public:
    AnalyseChaines(const std::vector<uint32_t>& Voulus, std::vector<std::string>& Textes)
        : voulus_(Voulus), textes_(Textes) {}
    void Debut(int p, const char* Nom, const char**) override {
        if (p == 1) racine_ = Egal(Nom, "sst");
        if (p == 2) {
            item_ = racine_ && Egal(Nom, "si");
            if (!item_) return;
            while (pos_ < voulus_.size() && voulus_[pos_] < Nb)
                ++pos_;
            voulu_ = pos_ < voulus_.size() && voulus_[pos_] == Nb;
            ++Nb;
            texte_.clear();
        }
        if (!item_ || !voulu_) return;
        if (p == 3) {
            dansR_ = Egal(Nom, "r");
            tR_ = false;
            if (Egal(Nom, "t")) t_.Ouvrir(), tProf_ = 3;
        }
        if (p == 4 && dansR_ && !tR_ && Egal(Nom, "t")) {
            tR_ = true;
            t_.Ouvrir();
            tProf_ = 4;
        }
    }
    void Fin(int p) override {
        if (t_.Ouvert() && p == tProf_) {
            texte_ += Decoder(t_.Fermer());
            if (texte_.size() > kOctetsTexteCelluleMax) Arret = EXR_DEMESURE;
        }
        if (p == 3) dansR_ = false;
        if (p == 2 && item_) {
            if (voulu_) textes_[pos_] = std::move(texte_);
            item_ = voulu_ = false;
        }
    }
    void Texte(const char* s, std::size_t n) override {
        if (!t_.Ajouter(s, n)) Arret = EXR_DEMESURE;
    }

    uint32_t Nb = 0;

  private:
    const std::vector<uint32_t>& voulus_;
    std::vector<std::string>& textes_;
    std::size_t pos_ = 0;
    bool racine_ = false, item_ = false, voulu_ = false, dansR_ = false, tR_ = false;
    int tProf_ = 0;
    Collecte t_;
    std::string texte_;
};

class LecteurXlsx : public PlatLecteurClasseur {
  public:
    explicit LecteurXlsx(zip_t* Z) : z_(Z) {}
    ~LecteurXlsx() override { zip_discard(z_); }

    int Charger() {
        Relations Paquet;
        if (const int e = LireRelations("", "_rels/.rels", Paquet); e == EXR_DEMESURE) return e;
        std::string Classeur = "xl/workbook.xml";
        for (const auto& [Id, R] : Paquet)
            if (FinitPar(R.Type, "/officeDocument")) Classeur = R.Cible;

        std::vector<std::string> Ids;
        AnalyseClasseur A(Ids);
        if (const int e = LirePartie(z_, Classeur, A)) return e;
        const std::string Base = Dossier(Classeur);
        const std::size_t p = Classeur.rfind('/');
        Relations Rels;
        const int e = LireRelations(
            Base, (Base.empty() ? "" : Base + "/") + "_rels/" + Classeur.substr(p + 1) + ".rels",
            Rels);
        if (e == EXR_DEMESURE) return e;
        for (const std::string& Id : Ids) {
            auto it = Id.empty() ? Rels.end() : Rels.find(Id);
            // Worksheets only are counted: a chart, dialog or macro sheet takes no index. A
            // sheet without its part still takes its place in the order: it is empty.
            if (it != Rels.end() && !FinitPar(it->second.Type, "/worksheet")) continue;
            feuilles_.push_back(it == Rels.end() ? std::string() : it->second.Cible);
        }
        if (feuilles_.empty()) return EXR_FORMAT;
        // However many relationships name shared strings, one part is read.
        for (const auto& [Id, R] : Rels)
            if (FinitPar(R.Type, "/sharedStrings")) {
                chaines_ = R.Cible;
                break;
            }
        if (!chaines_.empty() && zip_name_locate(z_, chaines_.c_str(), 0) < 0) return EXR_FORMAT;
        dates_.Depuis1904 = A.Depuis1904;
        // Without a readable styles part no number shows as a date.
        for (const auto& [Id, R] : Rels)
            if (FinitPar(R.Type, "/styles")) {
                AnalyseStyles S(dates_.Genres);
                const int es = LirePartie(z_, R.Cible, S);
                if (es == EXR_DEMESURE) return es;
                if (es) dates_.Genres.clear();
                break;
            }
        return 0;
    }

    int NbFeuilles() const override { return static_cast<int>(feuilles_.size()); }

    int LireFeuille(int Index, const PlatRestriction& R, PlatFeuilleCellules& Cellules) override {
        const std::string& Partie = feuilles_[static_cast<std::size_t>(Index)];
        if (Partie.empty()) return 0;
        PlatBudget Budget;
        std::vector<Renvoi> Renvois;
        AnalyseFeuille A(R, Cellules, Budget, Renvois, dates_);
        if (const int e = LirePartie(z_, Partie, A)) return e;
        if (Renvois.empty()) return 0;

        std::vector<uint32_t> Voulus;
        Voulus.reserve(Renvois.size());
        for (const Renvoi& v : Renvois)
            Voulus.push_back(v.Index);
        std::sort(Voulus.begin(), Voulus.end());
        Voulus.erase(std::unique(Voulus.begin(), Voulus.end()), Voulus.end());
        std::vector<std::string> Textes(Voulus.size());
        AnalyseChaines S(Voulus, Textes);
        if (!chaines_.empty())
            if (const int e = LirePartie(z_, chaines_, S)) return e;
        for (const Renvoi& v : Renvois) {
            PlatCelluleClasseur& c = Cellules[v.Cle];
            if (v.Index >= S.Nb) {
                // A shared string that does not exist.
                c.G = PlatCelluleClasseur::Erreur;
                continue;
            }
            const auto i = std::lower_bound(Voulus.begin(), Voulus.end(), v.Index) - Voulus.begin();
            const std::string& t = Textes[static_cast<std::size_t>(i)];
            if (!Budget.Ajouter(t.size())) return EXR_DEMESURE;
            c.T = t;
        }
        return 0;
    }

  private:
    int LireRelations(const std::string& Base, const std::string& Partie, Relations& R) const {
        AnalyseRelations A(Base, R);
        const int e = LirePartie(z_, Partie, A);
        if (e) R.clear(); // a damaged list names nothing
        return e;
    }

    zip_t* z_;
    std::vector<std::string> feuilles_; // part names, in the workbook's order
    std::string chaines_;               // part name of the shared strings, if any
    Dates dates_;
};

// ---- the archive -------------------------------------------------------------------------

uint64_t Lu(const unsigned char* p, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

bool LireA(std::FILE* f, uint64_t Position, unsigned char* b, std::size_t n) {
#if defined(_WIN32)
    if (Position > uint64_t(INT64_MAX) || _fseeki64(f, static_cast<__int64>(Position), SEEK_SET))
        return false;
#else
    if (Position > uint64_t(INT64_MAX) || fseeko(f, static_cast<off_t>(Position), SEEK_SET))
        return false;
#endif
    return std::fread(b, 1, n, f) == n;
}

// libzip reads the whole central directory of an archive when it opens it, by the size its
// end record states and with every extra field of each entry, and it tries each end record
// it finds in the archive's last 64 KiB (with the zip64 record the one before it names),
// reading the directory once more for each. Before it opens the archive, the counts of
// entries and the directory size every such record states are checked (a size of all ones
// is the zip64 record's to state), within a wider end of the file: EXR_DEMESURE when one is
// beyond its bound. An end record is that of this archive only when the directory it states
// ends where the record (or the zip64 record before it) starts: the end record of an archive
// stored whole as the last part of a workbook (an embedded package) is none, nor is a copy
// of the record in the comment. EXR_FORMAT when there is more than one such end record where
// libzip looks for it, or any record after the archive's own (in its comment), which no
// archive writer makes; else 0 (what else the records hold is libzip's to judge).
int VerifierEntrees(std::FILE* f) {
#if defined(_WIN32)
    if (_fseeki64(f, 0, SEEK_END)) return EXR_FORMAT;
    const int64_t Taille = _ftelli64(f);
#else
    if (fseeko(f, 0, SEEK_END)) return EXR_FORMAT;
    const int64_t Taille = ftello(f);
#endif
    if (Taille < 0) return EXR_FORMAT;
    constexpr std::size_t kFinLue = 128 << 10;
    const std::size_t n = static_cast<std::size_t>(std::min<int64_t>(Taille, kFinLue));
    const uint64_t Debut = static_cast<uint64_t>(Taille) - n;
    std::vector<unsigned char> b(n);
    if (!LireA(f, Debut, b.data(), n)) return EXR_FORMAT;
    constexpr std::size_t kFinCentrale = 22, kLocalisateur = 20, kFinZip64 = 56;
    constexpr uint64_t kTout = 0xFFFFFFFF;
    // Where libzip looks for the end record: the record and the longest comment after it.
    constexpr std::size_t kFinCherchee = kFinCentrale + 0xFFFF;
    std::size_t Fins = 0;
    for (std::size_t i = 0; i + kFinCentrale <= n; ++i) {
        if (std::memcmp(&b[i], "PK\5\6", 4) != 0) continue;
        const bool Candidat = n - i <= kFinCherchee;
        const uint64_t TailleRep = Lu(&b[i + 12], 4), DebutRep = Lu(&b[i + 16], 4);
        if (Lu(&b[i + 8], 2) > kEntreesMax || Lu(&b[i + 10], 2) > kEntreesMax ||
            (Candidat && TailleRep > kOctetsRepertoireMax && TailleRep != kTout))
            return EXR_DEMESURE;
        bool Fin = TailleRep != kTout && DebutRep != kTout && DebutRep + TailleRep == Debut + i;
        if (i >= kLocalisateur && std::memcmp(&b[i - kLocalisateur], "PK\6\7", 4) == 0) {
            const uint64_t Position = Lu(&b[i - kLocalisateur + 8], 8);
            unsigned char z[kFinZip64];
            if (LireA(f, Position, z, sizeof z) && std::memcmp(z, "PK\6\6", 4) == 0) {
                if (Lu(z + 24, 8) > kEntreesMax || Lu(z + 32, 8) > kEntreesMax ||
                    (Candidat && Lu(z + 40, 8) > kOctetsRepertoireMax))
                    return EXR_DEMESURE;
                const uint64_t Taille64 = Lu(z + 40, 8), Debut64 = Lu(z + 48, 8);
                Fin = Fin || (Debut64 <= Position && Position - Debut64 == Taille64);
            }
        }
        if (Candidat && Fins > 0) return EXR_FORMAT;
        Fins += Candidat && Fin;
    }
    return 0;
}

struct FermerFichier {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

std::unique_ptr<PlatLecteurClasseur> PlatOuvrirXlsxEnPlace(std::FILE* Fichier, int& Erreur) {
    // The archive is checked, then opened by libzip, through the same open file.
    std::unique_ptr<std::FILE, FermerFichier> f(Fichier);
    if (!f) {
        Erreur = EXR_FICHIER_ABSENT;
        return nullptr;
    }
    if ((Erreur = VerifierEntrees(f.get())) != 0) return nullptr;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* s = zip_source_filep_create(f.get(), 0, -1, &ze);
    if (s) f.release(); // closed with the source
    zip_t* z = s ? zip_open_from_source(s, ZIP_RDONLY, &ze) : nullptr;
    const int e = zip_error_code_zip(&ze);
    zip_error_fini(&ze);
    if (!z) {
        if (s) zip_source_free(s);
        Erreur = e == ZIP_ER_NOENT || e == ZIP_ER_OPEN || e == ZIP_ER_READ ? EXR_FICHIER_ABSENT
                 : e == ZIP_ER_MEMORY                                      ? EXR_DEMESURE
                                                                           : EXR_FORMAT;
        return nullptr;
    }
    auto L = std::make_unique<LecteurXlsx>(z);
    Erreur = L->Charger();
    if (Erreur < 0) return nullptr;
    return L;
}

bool PlatNomCellule(const char* Nom, uint32_t& Ligne, uint32_t& Colonne) {
    if (!Nom) return false;
    const char* p = Nom;
    uint32_t c = 0;
    int NbLettres = 0;
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        if (++NbLettres > 3) return false;
        c = c * 26 + static_cast<uint32_t>((*p & ~0x20) - 'A' + 1);
    }
    if (NbLettres == 0 || c > 16384 || *p < '1' || *p > '9') return false;
    uint32_t l = 0;
    for (int n = 0; *p >= '0' && *p <= '9'; ++p) {
        if (++n > 7) return false;
        l = l * 10 + static_cast<uint32_t>(*p - '0');
    }
    if (*p != '\0' || l > 1048576) return false;
    Ligne = l;
    Colonne = c;
    return true;
}
