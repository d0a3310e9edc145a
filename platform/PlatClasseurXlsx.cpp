// Office Open XML workbooks (.xlsx): a zip archive of XML parts. The workbook part is
// found through the package relationships, its worksheets in the order its sheet list
// gives through its own relationships, and the shared strings once for all sheets.
#include <zip.h>

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <map>
#include <vector>

#include "PlatClasseur.h"
#include "PlatClasseurInterne.h"

namespace {

// A 20,000-row list takes a few megabytes; larger parts are refused unread, so that a
// small archive cannot make the reader hold gigabytes.
constexpr zip_uint64_t kTaillePartieMax = 64u << 20;

// Local name of a possibly prefixed XML name: "x:sheet" gives "sheet", and a name without a colon
// comes back whole, so parts may use any namespace prefix.
const char* NomLocal(const char* Nom) {
    const char* d = std::strrchr(Nom, ':');
    return d ? d + 1 : Nom;
}
// True only for element nodes, so text, comments and processing instructions never match a name.
bool Est(const pugi::xml_node& n, const char* Nom) {
    return n.type() == pugi::node_element && std::strcmp(NomLocal(n.name()), Nom) == 0;
}
// First child element with that local name, or pugixml's empty node, whose own children and value
// are empty; so chains such as Enfant(Enfant(Doc, ...)) need no check between steps.
pugi::xml_node Enfant(const pugi::xml_node& n, const char* Nom) {
    for (pugi::xml_node e : n.children())
        if (Est(e, Nom)) return e;
    return {};
}
// Whether s ends with Fin; a Fin longer than s gives false rather than a bad compare.
bool FinitPar(const std::string& s, const char* Fin) {
    const std::size_t n = std::strlen(Fin);
    return s.size() >= n && s.compare(s.size() - n, n, Fin) == 0;
}

// "_x000D_" and the like stand for characters XML cannot carry.
std::string Decoder(const char* t) {
    std::string r;
    const std::size_t n = std::strlen(t);
    r.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // An escape is seven characters, i through i + 6: "_x0041_" gives v = 0x41, that is "A".
        // Exactly four hex digits must reach the closing underscore; otherwise the '_' is copied
        // as it stands and scanning goes on at the next character.
        if (t[i] == '_' && i + 6 < n && t[i + 1] == 'x' && t[i + 6] == '_') {
            unsigned v = 0;
            auto c = std::from_chars(t + i + 2, t + i + 6, v, 16);
            if (c.ec == std::errc() && c.ptr == t + i + 6) {
                // As UTF-8; the code units this escape can name fit in three bytes.
                if (v < 0x80) {
                    r += static_cast<char>(v);
                } else if (v < 0x800) {
                    // Two bytes up to 0x7FF: v = 0xE9 gives 0xC3 0xA9.
                    r += static_cast<char>(0xC0 | (v >> 6));
                    r += static_cast<char>(0x80 | (v & 0x3F));
                } else {
                    // Four hex digits reach at most 0xFFFF, so three bytes always suffice: v =
                    // 0x20AC gives 0xE2 0x82 0xAC.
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

// The text of a string item: its own <t>, or its runs' <t>; phonetic runs left out.
std::string TexteChaine(const pugi::xml_node& si) {
    std::string r;
    // Children other than <t> and <r>, such as phonetic runs, add nothing; each run gives only its
    // first <t>.
    for (pugi::xml_node e : si.children()) {
        if (Est(e, "t"))
            r += Decoder(e.child_value());
        else if (Est(e, "r"))
            r += Decoder(Enfant(e, "t").child_value());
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
    // Cible must not be empty; Relations skips empty targets before calling. With Base "xl":
    // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", "../x.xml" gives "x.xml", and
    // "/xl/a.xml" gives "xl/a.xml". A ".." above the root is dropped, and empty or "." steps
    // vanish.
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

struct Relation {
    std::string Type;
    std::string Cible; // part name
};

class LecteurXlsx : public PlatLecteurClasseur {
  public:
    explicit LecteurXlsx(zip_t* Z) : z_(Z) {}
    ~LecteurXlsx() override { zip_discard(z_); }

    int Charger() {
        // Without package relationships or an officeDocument entry the usual part name is tried;
        // if several entries match, the one with the last Id in map order wins.
        std::map<std::string, Relation> Paquet;
        Relations("", "_rels/.rels", Paquet);
        std::string Classeur = "xl/workbook.xml";
        for (const auto& [Id, R] : Paquet)
            if (FinitPar(R.Type, "/officeDocument")) Classeur = R.Cible;

        pugi::xml_document Doc;
        if (!Lire(Classeur, Doc)) return EXR_FORMAT;
        const std::string Base = Dossier(Classeur);
        // With no '/' in the name, p is npos and p + 1 wraps to 0, so the whole name is kept:
        // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
        const std::size_t p = Classeur.rfind('/');
        std::map<std::string, Relation> Rels;
        Relations(Base,
                  (Base.empty() ? "" : Base + "/") + "_rels/" + Classeur.substr(p + 1) + ".rels",
                  Rels);

        pugi::xml_node Liste = Enfant(Enfant(Doc, "workbook"), "sheets");
        for (pugi::xml_node s : Liste.children()) {
            if (!Est(s, "sheet")) continue;
            std::string Partie;
            for (pugi::xml_attribute a : s.attributes()) {
                // The relationship id is any prefixed attribute named "id" (usually r:id),
                // whatever its prefix; an id with no relationship leaves Partie empty.
                if (std::strchr(a.name(), ':') && std::strcmp(NomLocal(a.name()), "id") == 0) {
                    auto it = Rels.find(a.value());
                    if (it != Rels.end()) Partie = it->second.Cible;
                }
            }
            // A sheet without its part still takes its place in the order: it is empty.
            feuilles_.push_back(Partie);
        }
        // A workbook listing no sheet at all is refused.
        if (feuilles_.empty()) return EXR_FORMAT;

        // Every sharedStrings relationship appends its items, in Id order, to one index space; a
        // listed part that cannot be read fails the whole load.
        for (const auto& [Id, R] : Rels) {
            if (!FinitPar(R.Type, "/sharedStrings")) continue;
            pugi::xml_document Sst;
            if (!Lire(R.Cible, Sst)) return EXR_FORMAT;
            for (pugi::xml_node si : Enfant(Sst, "sst").children())
                if (Est(si, "si")) chaines_.push_back(TexteChaine(si));
        }
        return 0;
    }

    int NbFeuilles() const override { return static_cast<int>(feuilles_.size()); }

    int LireFeuille(int Index, PlatFeuilleCellules& Cellules) override {
        // Index must lie in 0 to NbFeuilles() - 1; it is not checked here.
        const std::string& Partie = feuilles_[static_cast<std::size_t>(Index)];
        if (Partie.empty()) return 0;
        pugi::xml_document Doc;
        if (!Lire(Partie, Doc)) return EXR_FORMAT;
        uint32_t Ligne = 0;
        for (pugi::xml_node Rang : Enfant(Enfant(Doc, "worksheet"), "sheetData").children()) {
            if (!Est(Rang, "row")) continue;
            // A row without a usable "r" (absent or 0) follows the previous row; the first such
            // row is row 1.
            const unsigned r = Rang.attribute("r").as_uint(0);
            Ligne = r ? r : Ligne + 1;
            uint32_t Colonne = 0;
            for (pugi::xml_node c : Rang.children()) {
                if (!Est(c, "c")) continue;
                // A cell without a reference takes the column after the previous cell; one whose
                // reference PlatNomCellule rejects is skipped and leaves the column count as it
                // was.
                uint32_t l = Ligne, k = Colonne + 1;
                if (pugi::xml_attribute Ref = c.attribute("r"))
                    if (!PlatNomCellule(Ref.value(), l, k)) continue;
                Colonne = k;
                PlatCellule Val = Valeur(c);
                // Empty cells are not stored, so the map holds only cells with a value or an
                // error.
                if (Val.G != PlatCellule::Vide) Cellules[PlatCleCellule(l, k)] = std::move(Val);
            }
        }
        return 0;
    }

  private:
    PlatCellule Valeur(const pugi::xml_node& c) const {
        PlatCellule r;
        const std::string Type = c.attribute("t").value();
        pugi::xml_node v = Enfant(c, "v");
        const char* Texte = v.child_value();
        if (Type == "inlineStr") {
            pugi::xml_node is = Enfant(c, "is");
            r.G = PlatCellule::Texte;
            r.T = is ? TexteChaine(is) : Decoder(Texte);
            return r;
        }
        // No value: a formatted empty cell, or a formula never computed.
        if (!v || (!*Texte && Type != "str")) return r;
        if (Type == "s") {
            unsigned i = 0;
            auto f = std::from_chars(Texte, Texte + std::strlen(Texte), i);
            // A shared string index that is not a number or lies past the table yields an error
            // cell without text.
            if (f.ec != std::errc() || i >= chaines_.size()) {
                r.G = PlatCellule::Erreur;
                return r;
            }
            r.G = PlatCellule::Texte;
            r.T = chaines_[i];
        } else if (Type == "str" || Type == "d") {
            r.G = PlatCellule::Texte;
            r.T = Decoder(Texte);
        } else if (Type == "e") {
            r.G = PlatCellule::Erreur;
            r.T = Texte;
        } else if (Type == "b") {
            r.G = PlatCellule::Booleen;
            // Any value other than "0" or "false" counts as true; N holds 1 or 0.
            r.N = std::strcmp(Texte, "0") != 0 && std::strcmp(Texte, "false") != 0;
        } else {
            const char* Fin = Texte + std::strlen(Texte);
            // The whole text must be a number: "1.5" gives 1.5, while "1.5x" or "" give an error
            // cell keeping the raw text.
            auto f = std::from_chars(Texte, Fin, r.N);
            r.G = f.ec == std::errc() && f.ptr == Fin && Fin != Texte ? PlatCellule::Nombre
                                                                      : PlatCellule::Erreur;
            if (r.G == PlatCellule::Erreur) r.T = Texte;
        }
        return r;
    }

    bool Lire(const std::string& Partie, pugi::xml_document& Doc) const {
        zip_stat_t st;
        zip_stat_init(&st);
        // The size is checked before any allocation; a part with an unknown size or one over the
        // cap is refused.
        if (Partie.empty() || zip_stat(z_, Partie.c_str(), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE) || st.size > kTaillePartieMax)
            return false;
        zip_file_t* f = zip_fopen(z_, Partie.c_str(), 0);
        if (!f) return false;
        const std::size_t n = static_cast<std::size_t>(st.size);
        // Allocated through pugixml's own function because load_buffer_inplace_own later frees it
        // with pugixml's deallocator; a zero-size part still gets one byte.
        void* Tampon = pugi::get_memory_allocation_function()(n ? n : 1);
        if (!Tampon) {
            zip_fclose(f);
            return false;
        }
        const zip_int64_t Lu = n ? zip_fread(f, Tampon, n) : 0;
        zip_fclose(f);
        // A short or failed read frees the buffer here, since the document has not taken it yet.
        if (Lu < 0 || static_cast<std::size_t>(Lu) != n) {
            pugi::get_memory_deallocation_function()(Tampon);
            return false;
        }
        // The document takes the buffer and parses it in place.
        return Doc.load_buffer_inplace_own(Tampon, n, pugi::parse_default | pugi::parse_ws_pcdata);
    }

    // A missing or unreadable relationships part adds nothing and is no error. External and empty
    // targets are skipped, and a repeated Id keeps the later entry.
    void Relations(const std::string& Base, const std::string& Partie,
                   std::map<std::string, Relation>& Rels) const {
        pugi::xml_document Doc;
        if (!Lire(Partie, Doc)) return;
        for (pugi::xml_node r : Enfant(Doc, "Relationships").children()) {
            if (!Est(r, "Relationship")) continue;
            const std::string Cible = r.attribute("Target").value();
            if (Cible.empty() || std::string(r.attribute("TargetMode").value()) == "External")
                continue;
            Rels[r.attribute("Id").value()] = {r.attribute("Type").value(), Resoudre(Base, Cible)};
        }
    }

    // Owned archive, opened read-only and discarded by the destructor.
    zip_t* z_;
    std::vector<std::string> feuilles_; // part names, in the workbook's order
    std::vector<std::string> chaines_;  // shared strings
};

} // namespace

std::unique_ptr<PlatLecteurClasseur> PlatOuvrirXlsx(const std::string& CheminNatif, int& Erreur) {
    int e = 0;
    zip_t* z = zip_open(CheminNatif.c_str(), ZIP_RDONLY, &e);
    if (!z) {
        // Only absence, open or read errors count as a missing file; anything else, such as a file
        // that is not a zip, is a format error.
        Erreur = e == ZIP_ER_NOENT || e == ZIP_ER_OPEN || e == ZIP_ER_READ ? EXR_FICHIER_ABSENT
                                                                           : EXR_FORMAT;
        return nullptr;
    }
    auto L = std::make_unique<LecteurXlsx>(z);
    Erreur = L->Charger();
    // On failure the reader is destroyed here, which also discards the archive.
    if (Erreur < 0) return nullptr;
    return L;
}
