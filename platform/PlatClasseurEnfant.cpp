// The reading child of the workbook readers. Where processes can be forked, every workbook
// is read by a child process of its own, bounded in address space, in processor time and,
// on the program's side, in the time the program waits for it: it opens the workbook, tells
// its sheet count, then answers each sheet asked for with the cells kept by the reader's
// restriction only, over a socket pair (which, unlike a pipe, never raises a signal in the
// program when the child is gone). A file that makes it fail, crash, run out of memory or
// of time, or hang is only a file that is not a workbook: whatever the file, the program
// waits 2 s at most in all for the child of one workbook, and that child works 2 s of
// processor time at most.
//
// The program's end of the link is closed on exec, so that no program started meanwhile
// (the viewer of a visible workbook) holds it; the child keeps no descriptor of the program
// but its end of the link, the workbook's file when it was given one, and the standard error.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "PlatClasseur.h"
#include "PlatClasseurInterne.h"
#include "testing/PlatClasseurTest.h"

namespace {

void (*gPreparerEnfant)() = nullptr;
void (*gAvantFeuille)() = nullptr;
int gDelaiEnfantMs = 0; // 0: kAttenteEnfantMs
int gFinEnfant = -1;

// A build under the address sanitizer reads several times slower: its reading child is
// given that much more time, so that it refuses each file by the same bound as a build
// without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLenteur = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kLenteur = 4;
#else
constexpr int kLenteur = 1;
#endif
#else
constexpr int kLenteur = 1;
#endif

#if !defined(_WIN32)

// What the child of one workbook may take: the time the program waits for its answers, in
// all, and its processor time, both far above what a workbook within the bounds takes
// (a fifth of a second for 20,000 rows); and the address space beyond the program's own.
constexpr int kAttenteEnfantMs = 2000 * kLenteur;
constexpr rlim_t kProcesseurEnfantS = 2 * kLenteur;
constexpr uint64_t kMemoireEnfant = 160u << 20;

// The pieces a sheet message is written in.
constexpr std::size_t kTailleMorceau = 256 << 10;

// The descriptors of the link and of the workbook's file in the child.
constexpr int kLienEnfant = 3;
constexpr int kFichierEnfant = 4;

using Horloge = std::chrono::steady_clock;

// ---- the cells across the link -----------------------------------------------------------
// Each message: its length (u32), then a code (i32) and, for a sheet, its cell count
// (u32), then per cell: row (u32), column (u32), kind (u8) and a number (8 bytes, also a
// boolean's 0 or 1) or a text (length u32, bytes; also an error value's). The answer to the
// opening carries the sheet count (u32) instead. A request: sheet index, column mask,
// first and last row (4 x u32).

template <class T> void Poser(std::string& o, T v) {
    o.append(reinterpret_cast<const char*>(&v), sizeof v);
}

bool EstNombre(PlatCelluleClasseur::Genre g) {
    return g == PlatCelluleClasseur::Nombre || g == PlatCelluleClasseur::Booleen;
}

// The bytes of one cell in a sheet message.
std::size_t TailleCellule(const PlatCelluleClasseur& c) {
    return 9 + (EstNombre(c.G) ? sizeof c.N : 4 + c.T.size());
}

void PoserCellule(std::string& o, uint64_t Cle, const PlatCelluleClasseur& c) {
    Poser<uint32_t>(o, static_cast<uint32_t>(Cle >> 32));
    Poser<uint32_t>(o, static_cast<uint32_t>(Cle));
    Poser<uint8_t>(o, c.G);
    if (EstNombre(c.G)) {
        Poser<double>(o, c.N);
    } else {
        Poser<uint32_t>(o, static_cast<uint32_t>(c.T.size()));
        o += c.T;
    }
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

// The cells of a sheet message; false when it is damaged or beyond the bounds.
bool PrendreFeuille(Lecture& L, PlatFeuilleCellules& f) {
    uint32_t NbCellules = 0;
    if (!L.Prendre(NbCellules) || NbCellules > kPlatCellulesMax) return false;
    f.reserve(NbCellules);
    PlatBudget Budget;
    for (uint32_t i = 0; i < NbCellules; ++i) {
        uint32_t l = 0, k = 0;
        uint8_t g = 0;
        PlatCelluleClasseur c;
        if (!L.Prendre(l) || !L.Prendre(k) || !L.Prendre(g)) return false;
        c.G = static_cast<PlatCelluleClasseur::Genre>(g);
        if (EstNombre(c.G)) {
            if (!L.Prendre(c.N)) return false;
        } else {
            uint32_t n = 0;
            if ((c.G != PlatCelluleClasseur::Texte && c.G != PlatCelluleClasseur::Erreur) ||
                !L.Prendre(n) || n > kPlatOctetsTexteMax || !L.Texte(c.T, n))
                return false;
        }
        if (!Budget.Prendre(c.T.size())) return false;
        f[PlatCleCellule(l, k)] = std::move(c);
    }
    return true;
}

// ---- the child ---------------------------------------------------------------------------

// In the child right after the fork: its link becomes kLienEnfant and the workbook's file
// (Fichier, when not -1) kFichierEnfant, the standard input and output read and write
// nothing, and every other descriptor of the program (serial ports, files, the links of
// other readers) is closed. Only calls safe after a fork are made.
void GarderLeLienSeul(int Lien, int Fichier) {
    // Both are first moved above the two places they take, so that neither is put over
    // the other.
    const int l = ::fcntl(Lien, F_DUPFD, kFichierEnfant + 1);
    const int f = Fichier >= 0 ? ::fcntl(Fichier, F_DUPFD, kFichierEnfant + 1) : -1;
    if (l < 0 || (Fichier >= 0 && f < 0)) ::_exit(0);
    if (::dup2(l, kLienEnfant) < 0) ::_exit(0);
    if (f >= 0 && ::dup2(f, kFichierEnfant) < 0) ::_exit(0);
    const int Nul = ::open("/dev/null", O_RDWR);
    if (Nul >= 0) {
        ::dup2(Nul, 0);
        ::dup2(Nul, 1);
        if (Nul > 2) ::close(Nul);
    }
    const int Premier = f >= 0 ? kFichierEnfant + 1 : kLienEnfant + 1;
#if defined(__linux__)
    if (::close_range(static_cast<unsigned>(Premier), ~0u, 0) == 0) return;
#endif
    long Max = ::sysconf(_SC_OPEN_MAX);
    if (Max < 0 || Max > (1 << 20)) Max = 1 << 20;
    for (int fd = Premier; fd < Max; ++fd)
        ::close(fd);
}

// Lowers a limit of the process to Valeur, never raising what it was given.
void Abaisser(int Ressource, rlim_t Valeur) {
    rlimit r{};
    if (::getrlimit(Ressource, &r) == 0 && r.rlim_cur != RLIM_INFINITY && r.rlim_cur < Valeur)
        Valeur = r.rlim_cur;
    r.rlim_cur = r.rlim_max = Valeur;
    ::setrlimit(Ressource, &r);
}

// The child's bounds: its address space what it holds at its start and kMemoireEnfant
// more; its processor time kProcesseurEnfantS, after which the system kills it (the soft
// limit at the hard one: no signal it could stay alive through).
void Borner() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long long Pages = 0;
    if (f) {
        if (std::fscanf(f, "%llu", &Pages) != 1) Pages = 0;
        std::fclose(f);
    }
    if (Pages > 0)
        Abaisser(RLIMIT_AS,
                 static_cast<rlim_t>(Pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)) +
                                     kMemoireEnfant));
    Abaisser(RLIMIT_CPU, kProcesseurEnfantS);
}

bool EcrireTout(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t e = ::send(fd, p, n, MSG_NOSIGNAL);
        if (e < 0 && errno == EINTR) continue;
        if (e <= 0) return false;
        p += e;
        n -= static_cast<std::size_t>(e);
    }
    return true;
}

bool EcrireMessage(int fd, const std::string& Corps) {
    std::string m;
    Poser<uint32_t>(m, static_cast<uint32_t>(Corps.size()));
    return EcrireTout(fd, m.data(), m.size()) && EcrireTout(fd, Corps.data(), Corps.size());
}

// The message of a sheet read: written a piece at a time, so that the child never holds
// the message beside the sheet. False when it could not be written whole (the link then
// carries no more messages).
bool EcrireFeuille(int fd, const PlatFeuilleCellules& f) noexcept try {
    uint64_t Taille = sizeof(int32_t) + sizeof(uint32_t);
    for (const auto& [Cle, c] : f)
        Taille += TailleCellule(c);
    std::string o;
    o.reserve(kTailleMorceau + (64 << 10));
    Poser<uint32_t>(o, static_cast<uint32_t>(Taille));
    Poser<int32_t>(o, 0);
    Poser<uint32_t>(o, static_cast<uint32_t>(f.size()));
    for (const auto& [Cle, c] : f) {
        PoserCellule(o, Cle, c);
        if (o.size() >= kTailleMorceau) {
            if (!EcrireTout(fd, o.data(), o.size())) return false;
            o.clear();
        }
    }
    return EcrireTout(fd, o.data(), o.size());
} catch (...) {
    return false;
}

// Reads exactly n bytes; with Reste, waiting that long at most, and what it waited is
// taken off Reste. False at the end of the link or once the time is out.
bool LireTout(int fd, char* p, std::size_t n, Horloge::duration* Reste) {
    while (n > 0) {
        if (Reste) {
            if (*Reste <= Horloge::duration::zero()) return false;
            const auto Debut = Horloge::now();
            pollfd q = {fd, POLLIN, 0};
            const int r = ::poll(
                &q, 1,
                static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*Reste).count()));
            *Reste -= Horloge::now() - Debut;
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
        }
        const ssize_t e = ::read(fd, p, n);
        if (e < 0 && errno == EINTR) continue;
        if (e <= 0) return false;
        p += e;
        n -= static_cast<std::size_t>(e);
    }
    return true;
}

// The child: opens the workbook through Ouvrir, tells how it went, then answers each
// request until the parent closes its end.
[[noreturn]] void Enfant(PlatOuvreurClasseur Ouvrir, const std::string& Chemin, bool AvecFichier) {
    std::unique_ptr<PlatLecteurClasseur> Lecteur;
    int32_t Code = 0;
    try {
        std::FILE* f = AvecFichier ? ::fdopen(kFichierEnfant, "rb") : nullptr;
        int e = EXR_FORMAT;
        if (AvecFichier && !f)
            e = EXR_FICHIER_ABSENT;
        else
            Lecteur = Ouvrir(f, Chemin, e);
        Code = Lecteur ? 0 : e < 0 ? e : EXR_FORMAT;
    } catch (...) {
        Code = EXR_DEMESURE;
    }
    const uint32_t Nb = Lecteur ? static_cast<uint32_t>(Lecteur->NbFeuilles()) : 0;
    std::string o;
    Poser<int32_t>(o, Code);
    Poser<uint32_t>(o, Nb);
    if (!EcrireMessage(kLienEnfant, o) || Code != 0) ::_exit(0);
    for (;;) {
        uint32_t d[4];
        if (!LireTout(kLienEnfant, reinterpret_cast<char*>(d), sizeof d, nullptr)) break;
        if (gAvantFeuille) gAvantFeuille();
        PlatRestriction R;
        R.Colonnes = d[1];
        R.Premiere = std::max<uint32_t>(1, d[2]);
        R.Derniere = d[3];
        o.clear();
        try {
            PlatFeuilleCellules f;
            Code = d[0] < Nb ? Lecteur->LireFeuille(static_cast<int>(d[0]), R, f)
                             : EXR_FEUILLE_ABSENTE;
            if (Code == 0) {
                if (!EcrireFeuille(kLienEnfant, f)) break;
                continue;
            }
            Poser<int32_t>(o, Code);
        } catch (...) {
            o.clear();
            Poser<int32_t>(o, EXR_DEMESURE);
        }
        if (!EcrireMessage(kLienEnfant, o)) break;
    }
    ::_exit(0);
}

// ---- the program's side ------------------------------------------------------------------

class LecteurEnfant : public PlatLecteurClasseur {
  public:
    ~LecteurEnfant() override { Finir(false); }

    // Starts the child on the workbook (its file Fichier, taken and closed, or its name
    // Chemin); 0 or an EXR_ code.
    int Demarrer(PlatOuvreurClasseur Ouvrir, std::FILE* Fichier, const std::string& Chemin) {
        // The child takes its own descriptor of the file; the program's stream is closed
        // before the fork, so that nothing of the program moves the offset they share.
        int Fd = -1;
        if (Fichier) {
            Fd = ::fcntl(::fileno(Fichier), F_DUPFD_CLOEXEC, 0);
            std::fclose(Fichier);
            if (Fd < 0) return EXR_FICHIER_ABSENT;
        }
        reste_ = std::chrono::milliseconds(gDelaiEnfantMs > 0 ? gDelaiEnfantMs : kAttenteEnfantMs);
        int Lien[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Lien) != 0) {
            if (Fd >= 0) ::close(Fd);
            return EXR_DEMESURE;
        }
        const pid_t p = ::fork();
        if (p == 0) {
            // The child runs no exit handler of the program and keeps no end of another
            // reader's link, so that their children see their parent go.
            GarderLeLienSeul(Lien[1], Fd);
            Borner();
            if (gPreparerEnfant) gPreparerEnfant();
            Enfant(Ouvrir, Chemin, Fd >= 0);
        }
        if (Fd >= 0) ::close(Fd);
        ::close(Lien[1]);
        if (p < 0) {
            ::close(Lien[0]);
            return EXR_DEMESURE;
        }
        pid_ = p;
        lien_ = Lien[0];
        std::string m;
        int32_t Code = 0;
        uint32_t Nb = 0;
        if (!Recevoir(m)) {
            Finir(true);
            return EXR_FORMAT;
        }
        Lecture L(m);
        if (!L.Prendre(Code) || !L.Prendre(Nb)) return EXR_FORMAT;
        if (Code < 0) return Code == EXR_DEMESURE ? EXR_DEMESURE : EXR_FORMAT;
        if (Nb == 0 || Nb > 0xFFFF) return EXR_FORMAT;
        nb_ = static_cast<int>(Nb);
        return 0;
    }

    int NbFeuilles() const override { return nb_; }

    int LireFeuille(int Index, const PlatRestriction& R, PlatFeuilleCellules& Cellules) override {
        if (pid_ <= 0) return EXR_FORMAT;
        const uint32_t d[4] = {static_cast<uint32_t>(Index), R.Colonnes, R.Premiere, R.Derniere};
        std::string m;
        if (!EcrireTout(lien_, reinterpret_cast<const char*>(d), sizeof d) || !Recevoir(m)) {
            Finir(true);
            return EXR_FORMAT;
        }
        Lecture L(m);
        int32_t Code = 0;
        if (!L.Prendre(Code)) return EXR_FORMAT;
        if (Code < 0)
            return Code == EXR_DEMESURE          ? EXR_DEMESURE
                   : Code == EXR_FEUILLE_ABSENTE ? EXR_FEUILLE_ABSENTE
                                                 : EXR_FORMAT;
        return PrendreFeuille(L, Cellules) ? 0 : EXR_FORMAT;
    }

  private:
    // One message of the child, within what is left of its time.
    bool Recevoir(std::string& m) {
        uint32_t n = 0;
        // A sheet within the bounds takes less than this.
        const uint64_t Max = kPlatOctetsTexteMax + uint64_t(kPlatCellulesMax) * 32 + 64;
        if (!LireTout(lien_, reinterpret_cast<char*>(&n), sizeof n, &reste_) || n > Max)
            return false;
        m.resize(n);
        return LireTout(lien_, m.data(), n, &reste_);
    }

    // Ends the child: it leaves once its requests are closed; one that does not, or
    // Tuer, is killed.
    void Finir(bool Tuer) {
        if (pid_ <= 0) return;
        // The child sees the end of its requests and leaves; its end of the link closes as
        // it goes, which is waited for a second at most.
        if (!Tuer && ::shutdown(lien_, SHUT_WR) == 0) {
            char b[256];
            auto Reste = std::chrono::duration_cast<Horloge::duration>(std::chrono::seconds(1));
            while (LireTout(lien_, b, sizeof b, &Reste)) {
            }
        }
        ::close(lien_);
        int Etat = 0;
        pid_t r = 0;
        for (int i = 0; !Tuer && i < 1000; ++i) {
            r = ::waitpid(pid_, &Etat, WNOHANG);
            if (r != 0) break;
            ::usleep(1000);
        }
        if (r == 0) {
            ::kill(pid_, SIGKILL);
            while ((r = ::waitpid(pid_, &Etat, 0)) < 0 && errno == EINTR) {
            }
        }
        gFinEnfant = r == pid_ ? Etat : -1;
        pid_ = 0;
    }

    pid_t pid_ = 0;
    int lien_ = -1;
    int nb_ = 0;
    Horloge::duration reste_{};
};

#endif

} // namespace

#if !defined(_WIN32)
std::unique_ptr<PlatLecteurClasseur> PlatOuvrirEnEnfant(PlatOuvreurClasseur Ouvrir,
                                                        std::FILE* Fichier,
                                                        const std::string& Chemin, int& Erreur) {
    auto L = std::make_unique<LecteurEnfant>();
    Erreur = L->Demarrer(Ouvrir, Fichier, Chemin);
    if (Erreur < 0) return nullptr;
    return L;
}
#endif

void PlatClasseurTestEnfant(void (*Preparer)()) {
    gPreparerEnfant = Preparer;
}
void PlatClasseurTestAvantFeuille(void (*Avant)()) {
    gAvantFeuille = Avant;
}
void PlatClasseurTestDelaiEnfant(int Ms) {
    gDelaiEnfantMs = Ms;
}
int PlatClasseurTestLenteur() {
    return kLenteur;
}
int PlatClasseurTestFinEnfant() {
    return gFinEnfant;
}
