// BIFF workbooks (.xls), read through FreeXL; its texts come out in UTF-8. Its worksheets
// are those of its sheets that the workbook's sheet list marks as worksheets.
//
// FreeXL can read outside its buffers on a damaged file, and holds every cell of the file
// at once. The workbook is therefore read by the reading helper (PlatOuvrirParLecteur),
// given the file the program opened; FreeXL, which opens files by name only, opens that
// very file under the name of its descriptor.
#include <freexl.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlatClasseur.h"
#include "PlatClasseurDate.h"
#include "PlatClasseurInterne.h"
#include "testing/PlatClasseurTest.h"

namespace {

volatile sig_atomic_t gDansFreeXl = 0;

// FreeXL at work: marked for the hooks of the fuzz targets.
struct DansFreeXl {
    DansFreeXl() { gDansFreeXl = 1; }
    ~DansFreeXl() { gDansFreeXl = 0; }
};

// The cells R keeps of one sheet of an open workbook, in the form of a sheet read.
int LireFeuilleFreeXl(const void* h, unsigned Index, const PlatRestriction& R,
                      PlatFeuilleCellules& Cellules) {
    unsigned int NbLignes = 0;
    unsigned short NbColonnes = 0;
    {
        DansFreeXl d;
        if (freexl_select_active_worksheet(h, static_cast<unsigned short>(Index)) != FREEXL_OK ||
            freexl_worksheet_dimensions(h, &NbLignes, &NbColonnes) != FREEXL_OK)
            return EXR_FORMAT;
    }
    PlatBudget Budget;
    const unsigned Fin = std::min<unsigned>(NbLignes, R.Derniere);
    for (unsigned int l = R.Premiere - 1; l < Fin; ++l) {
        for (unsigned short k = 0; k < NbColonnes; ++k) {
            if (!R.Garde(l + 1, k + 1u)) continue;
            FreeXL_CellValue v;
            {
                DansFreeXl d;
                if (freexl_get_cell_value(h, l, k, &v) != FREEXL_OK) continue;
            }
            PlatCelluleClasseur c;
            switch (v.type) {
            case FREEXL_CELL_INT:
                c.G = PlatCelluleClasseur::Nombre;
                c.N = v.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                c.G = PlatCelluleClasseur::Nombre;
                c.N = v.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (!v.value.text_value) continue;
                c.G = PlatCelluleClasseur::Texte;
                c.T = v.value.text_value;
                if (v.type != FREEXL_CELL_TEXT && v.type != FREEXL_CELL_SST_TEXT)
                    PlatNormaliserDate(c.T);
                break;
            default:
                continue;
            }
            if (!Budget.Prendre(c.T.size())) return EXR_DEMESURE;
            Cellules[PlatCleCellule(l + 1, k + 1u)] = std::move(c);
        }
    }
    return 0;
}

// ---- the kinds of the sheets ---------------------------------------------------------------
// FreeXL counts every sheet of the workbook's list, charts among them. The kind of each is
// read here from the sheet list at the start of the file's "Workbook" stream, in the
// compound file that holds it; every offset is checked against the file.

class Composite {
  public:
    explicit Composite(std::string Octets) : f_(std::move(Octets)) {}

    // The bytes of the stream named Nom (ASCII, any case); false when there is none or
    // the file is damaged.
    bool Flux(const char* Nom, std::string& Sortie) {
        uint32_t Taille = 0, Mini = 0;
        uint16_t Decalage = 0, DecalageMini = 0;
        if (!Lire(0x1E, Decalage) || !Lire(0x20, DecalageMini) || !Lire(0x38, Mini)) return false;
        if ((Decalage != 9 && Decalage != 12) || DecalageMini != 6) return false;
        secteur_ = 1u << Decalage;
        if (!Fat()) return false;
        std::string Repertoire;
        uint32_t Premier = 0;
        if (!Lire(0x30, Premier) || !Chaine(Premier, fat_, secteur_, UINT64_MAX, Repertoire, false))
            return false;
        for (std::size_t e = 0; e + 128 <= Repertoire.size(); e += 128) {
            uint16_t Longueur = 0;
            std::memcpy(&Longueur, Repertoire.data() + e + 0x40, 2);
            const uint8_t Type = static_cast<uint8_t>(Repertoire[e + 0x42]);
            if (e == 0) { // the root: the stream of the small streams
                std::memcpy(&racine_, Repertoire.data() + e + 0x74, 4);
                std::memcpy(&tailleRacine_, Repertoire.data() + e + 0x78, 4);
            }
            if (Type != 2 || !MemeNom(Repertoire.data() + e, Longueur, Nom)) continue;
            uint32_t Debut = 0;
            std::memcpy(&Debut, Repertoire.data() + e + 0x74, 4);
            std::memcpy(&Taille, Repertoire.data() + e + 0x78, 4);
            if (Taille >= Mini) return Chaine(Debut, fat_, secteur_, Taille, Sortie, false);
            return MiniFat() && Chaine(Debut, minifat_, 64, Taille, Sortie, true);
        }
        return false;
    }

  private:
    static constexpr uint32_t kFin = 0xFFFFFFFA; // numbers from here on mark no sector

    template <class T> bool Lire(std::size_t Pos, T& v) const {
        if (Pos > f_.size() || f_.size() - Pos < sizeof v) return false;
        std::memcpy(&v, f_.data() + Pos, sizeof v);
        return true;
    }
    // Offset of sector n in the file.
    bool Secteur(uint32_t n, std::size_t& Pos) const {
        if (n >= kFin) return false;
        const uint64_t p = (uint64_t(n) + 1) * secteur_;
        if (p > f_.size() || f_.size() - p < secteur_) return false;
        Pos = static_cast<std::size_t>(p);
        return true;
    }
    // The sector numbers of the allocation table, from the header's list and its sequel.
    bool Fat() {
        std::vector<uint32_t> Secteurs;
        for (std::size_t i = 0; i < 109; ++i) {
            uint32_t n = 0;
            if (!Lire(0x4C + 4 * i, n)) return false;
            if (n < kFin) Secteurs.push_back(n);
        }
        uint32_t Suite = 0, NbSuite = 0;
        if (!Lire(0x44, Suite) || !Lire(0x48, NbSuite)) return false;
        const std::size_t ParSecteur = secteur_ / 4;
        for (uint32_t k = 0; Suite < kFin; ++k) {
            std::size_t Pos = 0;
            if (k >= NbSuite || k > f_.size() / secteur_ || !Secteur(Suite, Pos)) return false;
            for (std::size_t i = 0; i + 1 < ParSecteur; ++i) {
                uint32_t n = 0;
                std::memcpy(&n, f_.data() + Pos + 4 * i, 4);
                if (n < kFin) Secteurs.push_back(n);
            }
            std::memcpy(&Suite, f_.data() + Pos + 4 * (ParSecteur - 1), 4);
        }
        if (Secteurs.size() > f_.size() / secteur_ + 1) return false;
        for (uint32_t n : Secteurs) {
            std::size_t Pos = 0;
            if (!Secteur(n, Pos)) return false;
            const std::size_t d = fat_.size();
            fat_.resize(d + ParSecteur);
            std::memcpy(fat_.data() + d, f_.data() + Pos, secteur_);
        }
        return true;
    }
    bool MiniFat() {
        uint32_t Premier = 0;
        std::string t;
        if (!Lire(0x3C, Premier) || !Chaine(Premier, fat_, secteur_, UINT64_MAX, t, false) ||
            !Chaine(racine_, fat_, secteur_, tailleRacine_, mini_, false))
            return false;
        minifat_.resize(t.size() / 4);
        std::memcpy(minifat_.data(), t.data(), minifat_.size() * 4);
        return true;
    }
    // The sectors of a chain from Debut, Taille bytes at most (or all of them), of the
    // file or, Mini, of the small streams' stream.
    bool Chaine(uint32_t Debut, const std::vector<uint32_t>& Table, uint32_t Unite, uint64_t Taille,
                std::string& Sortie, bool Mini) const {
        Sortie.clear();
        for (uint32_t n = Debut, Pas = 0; n < kFin && Sortie.size() < Taille; n = Table[n]) {
            if (n >= Table.size() || ++Pas > Table.size()) return false;
            const char* Octets = nullptr;
            if (Mini) {
                const uint64_t p = uint64_t(n) * Unite;
                if (p > mini_.size() || mini_.size() - p < Unite) return false;
                Octets = mini_.data() + p;
            } else {
                std::size_t Pos = 0;
                if (!Secteur(n, Pos)) return false;
                Octets = f_.data() + Pos;
            }
            Sortie.append(Octets, Unite);
        }
        if (Taille != UINT64_MAX) {
            if (Sortie.size() < Taille) return false;
            Sortie.resize(static_cast<std::size_t>(Taille));
        }
        return true;
    }
    static bool MemeNom(const char* Entree, uint16_t Longueur, const char* Nom) {
        const std::size_t n = std::strlen(Nom);
        if (Longueur != 2 * (n + 1) || Longueur > 64) return false;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char a = static_cast<unsigned char>(Entree[2 * i]);
            if (Entree[2 * i + 1] != 0 || (a | 0x20) != (static_cast<unsigned char>(Nom[i]) | 0x20))
                return false;
        }
        return true;
    }

    std::string f_;
    std::string mini_;
    uint32_t secteur_ = 512;
    uint32_t racine_ = kFin, tailleRacine_ = 0;
    std::vector<uint32_t> fat_, minifat_;
};

// The kind of each sheet of the workbook's list, in its order (0 a worksheet, 1 a macro
// sheet, 2 a chart, 6 a module); empty when it cannot be read.
std::vector<uint8_t> TypesDesFeuilles(std::FILE* f) {
    std::vector<uint8_t> Types;
    if (std::fseek(f, 0, SEEK_SET) != 0) return Types;
    std::string Octets;
    char b[65536];
    std::size_t n = 0;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0 && Octets.size() <= kPlatOctetsFichierXlsMax)
        Octets.append(b, n);
    std::string Flux;
    Composite c(std::move(Octets));
    if (!c.Flux("Workbook", Flux) && !c.Flux("Book", Flux)) return Types;
    // The records of the workbook's globals, up to their end.
    for (std::size_t p = 0; p + 4 <= Flux.size();) {
        uint16_t Id = 0, Longueur = 0;
        std::memcpy(&Id, Flux.data() + p, 2);
        std::memcpy(&Longueur, Flux.data() + p + 2, 2);
        p += 4;
        if (Longueur > Flux.size() - p || (p == 4 && Id != 0x0809)) return {};
        if (Id == 0x000A) return Types; // end of the globals
        if (Id == 0x0085 && Longueur >= 6) Types.push_back(static_cast<uint8_t>(Flux[p + 5]));
        p += Longueur;
    }
    return {};
}

// Opens the workbook of the file f, which the name Ouvert opens too; the FreeXL indexes of
// its worksheets, in their order, in Feuilles. 0 or an EXR_ code; *h to close in any case.
int OuvrirFreeXl(std::FILE* f, const std::string& Ouvert, const void** h,
                 std::vector<unsigned>& Feuilles) {
    if (const int e = PlatTailleXlsAdmise(f); e != 0) return e;
    unsigned Nb = 0;
    {
        DansFreeXl d;
        // A damaged file may be reported as opened without a handle.
        const int r = freexl_open(Ouvert.c_str(), h);
        if (r == FREEXL_INSUFFICIENT_MEMORY) return EXR_DEMESURE;
        const bool Ok = r == FREEXL_OK && *h &&
                        freexl_get_info(*h, FREEXL_BIFF_SHEET_COUNT, &Nb) == FREEXL_OK && Nb > 0 &&
                        Nb <= 0xFFFF;
        if (!Ok) return EXR_FORMAT;
    }
    // Where the kinds cannot be told, every sheet is taken for a worksheet.
    const std::vector<uint8_t> Types = TypesDesFeuilles(f);
    for (unsigned i = 0; i < Nb; ++i)
        if (Types.size() != Nb || Types[i] == 0) Feuilles.push_back(i);
    return Feuilles.empty() ? EXR_FORMAT : 0;
}

// The workbook read in this process.
class LecteurXls : public PlatLecteurClasseur {
  public:
    explicit LecteurXls(std::FILE* f) : f_(f) {}
    ~LecteurXls() override {
        if (h_) freexl_close(h_);
        std::fclose(f_);
    }
    int Demarrer(const std::string& Ouvert) { return OuvrirFreeXl(f_, Ouvert, &h_, feuilles_); }
    int NbFeuilles() const override { return static_cast<int>(feuilles_.size()); }
    int LireFeuille(int Index, const PlatRestriction& R, PlatFeuilleCellules& Cellules) override {
        return LireFeuilleFreeXl(h_, feuilles_[static_cast<std::size_t>(Index)], R, Cellules);
    }

  private:
    std::FILE* f_;
    const void* h_ = nullptr;
    std::vector<unsigned> feuilles_;
};

} // namespace

bool PlatClasseurTestDansFreeXl() {
    return gDansFreeXl != 0;
}

int PlatTailleXlsAdmise(std::FILE* f) {
    // FreeXL reads the whole file: one far beyond any competitor list is refused unread.
    // Only a regular file is read, as the program opened it.
    struct stat st;
    if (!f || ::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return EXR_FICHIER_ABSENT;
    return static_cast<uint64_t>(st.st_size) > kPlatOctetsFichierXlsMax ? EXR_DEMESURE : 0;
}

std::unique_ptr<PlatLecteurClasseur>
PlatOuvrirXlsEnPlace(std::FILE* Fichier, const std::string& CheminOuvert, int& Erreur) {
    if (!Fichier) {
        Erreur = EXR_FICHIER_ABSENT;
        return nullptr;
    }
    auto L = std::make_unique<LecteurXls>(Fichier);
    Erreur = L->Demarrer(CheminOuvert);
    if (Erreur < 0) return nullptr;
    return L;
}
