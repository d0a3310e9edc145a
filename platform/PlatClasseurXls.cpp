// BIFF workbooks (.xls), read through FreeXL; its texts come out in UTF-8.
//
// FreeXL can read outside its buffers on a damaged file. Where processes can be forked,
// the whole workbook is therefore read by a child process that hands its cells over a
// pipe: a file that makes it fail, crash or hang is only a file that is not a workbook.
#include <freexl.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "PlatClasseur.h"
#include "PlatClasseurInterne.h"

namespace {

// Longest time a workbook may take to be read before it is given up.
constexpr int kAttenteLectureMs = 30000;

using Feuilles = std::vector<PlatFeuilleCellules>;

int LireFeuilleFreeXl(const void* h, unsigned short Index, PlatFeuilleCellules& Cellules) {
    unsigned int NbLignes = 0;
    unsigned short NbColonnes = 0;
    if (freexl_select_active_worksheet(h, Index) != FREEXL_OK ||
        freexl_worksheet_dimensions(h, &NbLignes, &NbColonnes) != FREEXL_OK)
        return EXR_FORMAT;
    for (unsigned int l = 0; l < NbLignes; ++l) {
        for (unsigned short k = 0; k < NbColonnes; ++k) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, l, k, &v) != FREEXL_OK) continue;
            PlatCellule c;
            switch (v.type) {
            case FREEXL_CELL_INT:
                c.G = PlatCellule::Nombre;
                c.N = v.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                c.G = PlatCellule::Nombre;
                c.N = v.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (!v.value.text_value) continue;
                c.G = PlatCellule::Texte;
                c.T = v.value.text_value;
                break;
            default:
                continue;
            }
            Cellules[PlatCleCellule(l + 1, k + 1u)] = std::move(c);
        }
    }
    return 0;
}

// Every sheet of the workbook; 0 or an EXR_ code.
int LireClasseurFreeXl(const std::string& Chemin, Feuilles& F) {
    const void* h = nullptr;
    unsigned int Nb = 0;
    // A damaged file may be reported as opened without a handle.
    const bool Ok = freexl_open(Chemin.c_str(), &h) == FREEXL_OK && h &&
                    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &Nb) == FREEXL_OK && Nb > 0 &&
                    Nb <= 0xFFFF;
    int r = Ok ? 0 : EXR_FORMAT;
    if (Ok) {
        F.resize(Nb);
        for (unsigned int i = 0; i < Nb && r == 0; ++i)
            r = LireFeuilleFreeXl(h, static_cast<unsigned short>(i), F[i]);
    }
    if (h) freexl_close(h);
    return r;
}

// ---- the cells across the pipe -----------------------------------------------------------
// Per sheet: its cell count (u32), then per cell: row (u32), column (u32), kind (u8) and a
// number (8 bytes) or a text (length u32, bytes).

template <class T> void Poser(std::string& o, T v) {
    o.append(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string Serialiser(const Feuilles& F) {
    std::string o;
    Poser<uint32_t>(o, static_cast<uint32_t>(F.size()));
    for (const PlatFeuilleCellules& f : F) {
        Poser<uint32_t>(o, static_cast<uint32_t>(f.size()));
        for (const auto& [Cle, c] : f) {
            Poser<uint32_t>(o, static_cast<uint32_t>(Cle >> 32));
            Poser<uint32_t>(o, static_cast<uint32_t>(Cle));
            Poser<uint8_t>(o, c.G);
            if (c.G == PlatCellule::Nombre) {
                Poser<double>(o, c.N);
            } else {
                Poser<uint32_t>(o, static_cast<uint32_t>(c.T.size()));
                o += c.T;
            }
        }
    }
    return o;
}

class Lecture {
  public:
    explicit Lecture(const std::string& s) : s_(s) {}
    template <class T> bool Prendre(T& v) {
        if (s_.size() - p_ < sizeof v) return false;
        std::memcpy(&v, s_.data() + p_, sizeof v);
        p_ += sizeof v;
        return true;
    }
    bool Texte(std::string& t, uint32_t n) {
        if (s_.size() - p_ < n) return false;
        t.assign(s_, p_, n);
        p_ += n;
        return true;
    }

  private:
    const std::string& s_;
    std::size_t p_ = 0;
};

bool Deserialiser(const std::string& s, Feuilles& F) {
    Lecture L(s);
    uint32_t Nb = 0;
    if (!L.Prendre(Nb) || Nb == 0 || Nb > 0xFFFF) return false;
    F.assign(Nb, {});
    for (PlatFeuilleCellules& f : F) {
        uint32_t NbCellules = 0;
        if (!L.Prendre(NbCellules)) return false;
        for (uint32_t i = 0; i < NbCellules; ++i) {
            uint32_t l = 0, k = 0;
            uint8_t g = 0;
            PlatCellule c;
            if (!L.Prendre(l) || !L.Prendre(k) || !L.Prendre(g)) return false;
            c.G = static_cast<PlatCellule::Genre>(g);
            if (c.G == PlatCellule::Nombre) {
                if (!L.Prendre(c.N)) return false;
            } else {
                uint32_t n = 0;
                if (c.G != PlatCellule::Texte || !L.Prendre(n) || !L.Texte(c.T, n)) return false;
            }
            f[PlatCleCellule(l, k)] = std::move(c);
        }
    }
    return true;
}

#if !defined(_WIN32)
void EcrireTout(int fd, const std::string& s) {
    std::size_t p = 0;
    while (p < s.size()) {
        const ssize_t n = ::write(fd, s.data() + p, s.size() - p);
        if (n <= 0) return;
        p += static_cast<std::size_t>(n);
    }
}

int LireClasseurIsole(const std::string& Chemin, Feuilles& F) {
    int Tube[2];
    if (::pipe(Tube) != 0) return LireClasseurFreeXl(Chemin, F);
    const pid_t Enfant = ::fork();
    if (Enfant < 0) {
        ::close(Tube[0]);
        ::close(Tube[1]);
        return LireClasseurFreeXl(Chemin, F);
    }
    if (Enfant == 0) {
        // The child only reads and writes, then leaves without running any exit handler
        // of the program.
        ::close(Tube[0]);
        Feuilles Lues;
        if (LireClasseurFreeXl(Chemin, Lues) == 0) EcrireTout(Tube[1], Serialiser(Lues));
        ::close(Tube[1]);
        ::_exit(0);
    }
    ::close(Tube[1]);
    std::string Recu;
    bool Abandon = false;
    char Tampon[65536];
    for (;;) {
        pollfd p = {Tube[0], POLLIN, 0};
        const int r = ::poll(&p, 1, kAttenteLectureMs);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            Abandon = true;
            break;
        }
        const ssize_t n = ::read(Tube[0], Tampon, sizeof Tampon);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        Recu.append(Tampon, static_cast<std::size_t>(n));
    }
    ::close(Tube[0]);
    if (Abandon) ::kill(Enfant, SIGKILL);
    int Etat = 0;
    while (::waitpid(Enfant, &Etat, 0) < 0 && errno == EINTR) {
    }
    if (Abandon || !WIFEXITED(Etat) || WEXITSTATUS(Etat) != 0) return EXR_FORMAT;
    return Deserialiser(Recu, F) ? 0 : EXR_FORMAT;
}
#endif

class LecteurXls : public PlatLecteurClasseur {
  public:
    explicit LecteurXls(Feuilles&& F) : f_(std::move(F)) {}
    int NbFeuilles() const override { return static_cast<int>(f_.size()); }
    int LireFeuille(int Index, PlatFeuilleCellules& Cellules) override {
        Cellules = f_[static_cast<std::size_t>(Index)];
        return 0;
    }

  private:
    Feuilles f_;
};

} // namespace

std::unique_ptr<PlatLecteurClasseur> PlatOuvrirXls(const std::string& CheminNatif, int& Erreur) {
    Feuilles F;
#if !defined(_WIN32)
    Erreur = LireClasseurIsole(CheminNatif, F);
#else
    Erreur = LireClasseurFreeXl(CheminNatif, F);
#endif
    if (Erreur < 0) return nullptr;
    return std::make_unique<LecteurXls>(std::move(F));
}
