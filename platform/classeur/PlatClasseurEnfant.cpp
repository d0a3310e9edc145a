// The program's side of the reading helper (see PlatClasseurInterne.h). Every workbook is
// read by qv860-lecteur, a small program of our own beside this one (no Qt: the readers,
// libzip, expat and FreeXL only), started with posix_spawn, a fresh one for each workbook: it
// is given its end of a socket pair (which, unlike a pipe, never raises a signal in the
// program when the helper is gone) and, over it, the workbook's file the program opened and
// checked, nothing else of the program's.
//
// Its start (the loading of its libraries) takes several milliseconds: one helper is kept
// started ahead, waiting for its workbook, so that an import does not wait for it. The next
// one is started as soon as a helper has its workbook, and once where the user is about to
// choose one (PlatClasseurPreparer). A helper started ahead is given a workbook only when it
// was started as one would be now (same program, bounds and test arguments) and is still
// there; else it is ended and one is started for the workbook. One that was given up, or that
// the program leaves behind at its end, sees its link close and leaves.
//
// Its bounds do not depend on how busy the machine is: its address space and its processor
// time are fixed, and taken by the helper before it is given anything; it writes no core
// file. While the program waits for an answer it handles Qt's events but the user's input,
// and looks at the helper's processor time from the request on: a helper that takes none for
// kImmobileMs has stopped working (it sleeps or waits on something) and is killed; so is one
// still without its answer after kAttenteMaxS, far past what any workbook within the counted
// bounds needs on a machine four times slower than ours.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <QCoreApplication>

#include "PlatClasseur.h"
#include "PlatClasseurInterne.h"
#include "PlatUiInterne.h"
#include "testing/PlatClasseurTest.h"

extern char** environ;

namespace {

// A build under the address sanitizer reads several times slower: its helper is given that
// much more processor time, so that it refuses each file by the same bound as a build
// without it. The sanitizer reserves some 20 TB of address space at its start: no bound of
// the address space can hold there, and none is set.
#if defined(__SANITIZE_ADDRESS__)
#define QV860_ASAN_LECTEUR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV860_ASAN_LECTEUR 1
#endif
#endif
#if defined(QV860_ASAN_LECTEUR)
constexpr int kLenteur = 4;
constexpr uint64_t kMemoireLecteur = 0;
#else
constexpr int kLenteur = 1;
// The largest workbook the counted bounds admit, read whole, peaks at some 150 MB in the
// helper; the helper itself maps some 10 MB at its start.
constexpr uint64_t kMemoireLecteur = 192u << 20;
#endif

// The costliest workbook the counted bounds admit, read as the import reads it (58,000 rows
// of 30 columns as a spreadsheet program writes them, shared strings and styles: a 62 MiB
// sheet, 38 MiB of shared strings), takes the helper 2.9 s of processor time on the machine
// it was measured on; a machine four times slower needs 12 s: 20 s leave it room.
constexpr int kProcesseurLecteurS = 20 * kLenteur;
constexpr int kImmobileMs = 3000;
constexpr int kAttenteMaxS = 10 * kProcesseurLecteurS;

struct Bornes {
    uint64_t Memoire = kMemoireLecteur;
    int ProcesseurS = kProcesseurLecteurS;
    int ImmobileMs = kImmobileMs;
    int AttenteMs = kAttenteMaxS * 1000;
};
Bornes gBornes;
std::vector<std::string> gEssai; // the test helper's arguments; empty: the helper itself
std::string gProgramme;          // the helper's executable in a test; empty: beside us
int gFinEnfant = -1;
bool gEnAttente = false; // the program waits for a helper's answer
long long gPicKo = -1;
double gProcesseurS = -1;
int gDernierLecteur = 0; // the process of the helper given the last workbook
bool gEnAvance = false;  // and whether it was started ahead of its opening

#if !defined(_WIN32)

using Horloge = std::chrono::steady_clock;

// The folder of the running program, where the helper is installed beside it.
std::string DossierProgramme() {
    char b[4096];
    const ssize_t n = ::readlink("/proc/self/exe", b, sizeof b - 1);
    if (n <= 0) return ".";
    std::string s(b, static_cast<std::size_t>(n));
    const std::size_t p = s.rfind('/');
    return p == std::string::npos ? "." : p == 0 ? "/" : s.substr(0, p);
}

// A file of process p under /proc (Quoi: "stat", "status"); null when it cannot be opened.
std::FILE* OuvrirProc(pid_t p, const char* Quoi) {
    char Nom[64];
    std::snprintf(Nom, sizeof Nom, "/proc/%d/%s", static_cast<int>(p), Quoi);
    return std::fopen(Nom, "re");
}

// The processor time of process p so far, in the system's ticks; -1 when it cannot be read.
long long TempsProcesseur(pid_t p) {
    std::FILE* f = OuvrirProc(p, "stat");
    if (!f) return -1;
    char b[1024];
    const std::size_t n = std::fread(b, 1, sizeof b - 1, f);
    std::fclose(f);
    b[n] = '\0';
    // The name, in brackets, may hold anything: the fields are counted after its end. The
    // state is the third field, user and system time the fourteenth and fifteenth.
    const char* q = std::strrchr(b, ')');
    if (!q) return -1;
    unsigned long long u = 0, s = 0;
    if (std::sscanf(q + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &u, &s) != 2)
        return -1;
    return static_cast<long long>(u + s);
}

// The peak of resident memory of process p so far, in kB, from its own status; -1 when it
// cannot be read. The system's count at the helper's end is no help here: a process started
// by vfork counts, as its own, the pages of the program it shared until its exec.
long long PicMemoire(pid_t p) {
    std::FILE* f = OuvrirProc(p, "status");
    if (!f) return -1;
    char l[256];
    long long v = -1;
    while (std::fgets(l, sizeof l, f))
        if (std::strncmp(l, "VmHWM:", 6) == 0) v = std::atoll(l + 6);
    std::fclose(f);
    return v;
}

// The arguments a helper started now is given: its program, its bounds, the test helper's.
std::vector<std::string> ArgumentsLecteur() {
    std::vector<std::string> a;
    a.push_back(!gProgramme.empty()
                    ? gProgramme
                    : DossierProgramme() + "/" +
                          (gEssai.empty() ? kPlatNomLecteur : "qv860-lecteur-essai"));
    a.push_back(std::to_string(gBornes.Memoire));
    a.push_back(std::to_string(gBornes.ProcesseurS));
    a.insert(a.end(), gEssai.begin(), gEssai.end());
    return a;
}

// Spawns the program of a with its arguments and its link L; its process, or 0.
pid_t Engendrer(std::vector<std::string> a, int L) {
    std::vector<char*> argv;
    for (std::string& s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawnattr_t at;
    if (posix_spawn_file_actions_init(&fa) != 0) return 0;
    if (posix_spawnattr_init(&at) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        return 0;
    }
    // The standard input and output read and write nothing; every descriptor of the
    // program but its link is closed (most are closed on exec already; a serial port or a
    // file opened by a library may not be).
    bool Ok = posix_spawn_file_actions_adddup2(&fa, L, kPlatLienLecteur) == 0 &&
              posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0) == 0 &&
              posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0) == 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    Ok = Ok && posix_spawn_file_actions_addclosefrom_np(&fa, kPlatLienLecteur + 1) == 0;
#endif
    // Signals as a new program has them: none blocked, none ignored.
    sigset_t Aucun, Tous;
    sigemptyset(&Aucun);
    sigfillset(&Tous);
    Ok = Ok && posix_spawnattr_setsigmask(&at, &Aucun) == 0 &&
         posix_spawnattr_setsigdefault(&at, &Tous) == 0 &&
         posix_spawnattr_setflags(&at, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    pid_t p = 0;
    Ok = Ok && ::posix_spawn(&p, argv[0], &fa, &at, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&at);
    return Ok ? p : 0;
}

// A helper started and not yet given its workbook: its process, the program's end of its
// link, the arguments it was started with and the process that started it (a test that
// forks holds a copy of all this, and must not end its parent's helper).
struct Aide {
    pid_t Pid = 0;
    int Lien = -1;
    std::vector<std::string> Arguments;
    pid_t Parent = 0;
};
Aide gReserve; // the helper started ahead

// Starts a helper, not yet given its workbook, into a (empty); false when it cannot be.
bool Lancer(Aide& a) {
    int Lien[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Lien) != 0) return false;
    // Its end is first moved above the descriptors the helper takes it on, and stays closed
    // on exec here.
    const int LienAide = ::fcntl(Lien[1], F_DUPFD_CLOEXEC, 10);
    ::close(Lien[1]);
    std::vector<std::string> Arguments = ArgumentsLecteur();
    const pid_t p = LienAide < 0 ? 0 : Engendrer(Arguments, LienAide);
    if (LienAide >= 0) ::close(LienAide);
    if (p <= 0) {
        ::close(Lien[0]);
        return false;
    }
    a.Pid = p;
    a.Lien = Lien[0];
    a.Arguments = std::move(Arguments);
    a.Parent = ::getpid();
    return true;
}

// True when a is this process's helper and is still there; one found gone is reaped.
bool Vivante(Aide& a) {
    if (a.Pid <= 0 || a.Parent != ::getpid()) return false;
    int Etat = 0;
    const pid_t r = ::waitpid(a.Pid, &Etat, WNOHANG);
    if (r == 0) return true;
    a.Pid = 0; // reaped, or no child of ours any more
    return false;
}

// True when a helper started ahead may be given the workbook opened now.
bool Convient(Aide& a) {
    return a.Pid > 0 && a.Arguments == ArgumentsLecteur() && Vivante(a);
}

// Ends the helper a (killed and reaped; only this process's own) and empties a.
void Jeter(Aide& a) {
    if (a.Pid > 0 && a.Parent == ::getpid()) {
        ::kill(a.Pid, SIGKILL);
        while (::waitpid(a.Pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (a.Lien >= 0) ::close(a.Lien);
    a = Aide{};
}

// Sends the workbook's file Fd and its kind over the link L, never raising a signal when the
// helper is gone; false when it could not be sent.
bool EnvoyerClasseur(int L, int Fd, uint8_t Genre) {
    iovec v = {&Genre, sizeof Genre};
    alignas(cmsghdr) char Controle[CMSG_SPACE(sizeof(int))] = {};
    msghdr m{};
    m.msg_iov = &v;
    m.msg_iovlen = 1;
    m.msg_control = Controle;
    m.msg_controllen = sizeof Controle;
    cmsghdr* h = CMSG_FIRSTHDR(&m);
    h->cmsg_level = SOL_SOCKET;
    h->cmsg_type = SCM_RIGHTS;
    h->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(h), &Fd, sizeof Fd);
    ssize_t e = 0;
    while ((e = ::sendmsg(L, &m, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    return e == 1;
}

// Marks the program as waiting for a helper's answer while it lasts.
struct Attente {
    Attente() { gEnAttente = true; }
    ~Attente() { gEnAttente = false; }
};

class LecteurAide : public PlatLecteurClasseur {
  public:
    ~LecteurAide() override { Finir(false); }

    // Gives the workbook's file (taken, closed here) to the helper started ahead, or to one
    // started now; 0 or an EXR_ code.
    int Demarrer(bool Xls, std::FILE* Fichier) {
        // Moved above the descriptors the helper takes it on, and closed on exec here.
        const int Fd = ::fcntl(::fileno(Fichier), F_DUPFD_CLOEXEC, 10);
        std::fclose(Fichier);
        if (Fd < 0) return EXR_LECTEUR;
        const uint8_t Genre = Xls ? kPlatRemiseXls : kPlatRemiseXlsx;
        // The helper started ahead, when it still fits; one that does not, or that took the
        // workbook no more (gone meanwhile), is given up for one started now.
        aide_ = std::exchange(gReserve, Aide{});
        const bool EnAvance = Convient(aide_) && Remettre(Genre, Fd);
        if (!EnAvance) {
            Jeter(aide_);
            if (!Lancer(aide_)) {
                ::close(Fd);
                return EXR_LECTEUR;
            }
            // A helper that ends before it holds its workbook is one that ends on it.
            if (!Remettre(Genre, Fd)) {
                ::close(Fd);
                Finir(true);
                return EXR_FORMAT;
            }
        }
        ::close(Fd);
        gDernierLecteur = aide_.Pid;
        gEnAvance = EnAvance;
        std::string m;
        int Code = EXR_FORMAT;
        if (!Recevoir(m) || !PlatPrendreOuverture(m, Code, nb_)) {
            Finir(true);
            return EXR_FORMAT;
        }
        return Code;
    }

    int NbFeuilles() const override { return nb_; }

    int LireFeuille(int Index, const PlatRestriction& R, PlatFeuilleCellules& Cellules) override {
        if (aide_.Pid <= 0) return EXR_FORMAT;
        const uint32_t d[4] = {static_cast<uint32_t>(Index), R.Colonnes, R.Premiere, R.Derniere};
        std::string m;
        if (!PlatEnvoyerTout(aide_.Lien, reinterpret_cast<const char*>(d), sizeof d) ||
            !Recevoir(m)) {
            Finir(true);
            return EXR_FORMAT;
        }
        const int r = PlatPrendreFeuille(m, Cellules);
        if (r != 0) Cellules.clear();
        return r;
    }

  private:
    // Sends the workbook's file Fd, of kind Genre, and waits until the helper tells it holds
    // it; false when it is gone before. The next workbook's helper is started meanwhile,
    // while this one wakes up (the program is held until the new one's exec) and then reads.
    bool Remettre(uint8_t Genre, int Fd) {
        if (!EnvoyerClasseur(aide_.Lien, Fd, Genre)) return false;
        PlatClasseurPreparer();
        const Attente a;
        Commencer();
        char Recu = 0;
        return Lire(&Recu, 1) && static_cast<uint8_t>(Recu) == Genre;
    }

    // The clocks of Attendre, from now on.
    void Commencer() {
        debut_ = actif_ = Horloge::now();
        processeur_ = TempsProcesseur(aide_.Pid);
    }

    // Waits until the link has something to read (true), handling the program's events
    // meanwhile; false once the helper is taken to have stopped working, or is past its
    // time in all.
    bool Attendre() {
        for (;;) {
            pollfd q = {aide_.Lien, POLLIN, 0};
            // With Qt, short turns: a serial line or a repaint waits 10 ms at most.
            const bool AvecQt = QCoreApplication::instance() != nullptr;
            const int r = ::poll(&q, 1, AvecQt ? 10 : 100);
            if (r > 0) return true;
            if (r < 0 && errno != EINTR) return false;
            if (AvecQt) PlatTraiterSaufSaisie();
            const auto Maintenant = Horloge::now();
            if (Maintenant - debut_ > std::chrono::milliseconds(gBornes.AttenteMs)) return false;
            // Where the helper's processor time cannot be read, it is never taken to have
            // stopped: only the bound in all ends it.
            const long long t = TempsProcesseur(aide_.Pid);
            if (t < 0 || t != processeur_) {
                processeur_ = t;
                actif_ = Maintenant;
            } else if (Maintenant - actif_ > std::chrono::milliseconds(gBornes.ImmobileMs)) {
                return false;
            }
        }
    }

    // Exactly n bytes of the link, as they arrive; false at its end or once Attendre gives
    // the helper up.
    bool Lire(char* p, std::size_t n) {
        while (n > 0) {
            const ssize_t e = ::recv(aide_.Lien, p, n, MSG_DONTWAIT);
            if (e > 0) {
                p += e;
                n -= static_cast<std::size_t>(e);
                continue;
            }
            if (e == 0) return false;
            if (errno == EINTR) continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !Attendre()) return false;
        }
        return true;
    }

    // One answer of the helper: its length, then as many bytes as arrive up to it. A length
    // beyond the longest answer a sheet within the bounds makes is refused at once.
    bool Recevoir(std::string& m) {
        const Attente a;
        Commencer();
        uint32_t n = 0;
        if (!Lire(reinterpret_cast<char*>(&n), sizeof n) || n > kPlatMessageMax) return false;
        m.clear();
        char b[64 << 10];
        while (m.size() < n) {
            const std::size_t k = std::min<std::size_t>(sizeof b, n - m.size());
            if (!Lire(b, k)) return false;
            m.append(b, k);
        }
        return true;
    }

    // Ends the helper: closing its link ends its requests, and it leaves at once; one that
    // has not left within kDepartMs, or Tuer, is killed.
    void Finir(bool Tuer) {
        if (aide_.Pid <= 0) return;
        constexpr int kDepartMs = 100;
        const long long Pic = PicMemoire(aide_.Pid);
        ::close(aide_.Lien);
        aide_.Lien = -1;
        int Etat = 0;
        rusage u{};
        pid_t r = 0;
        for (int i = 0; !Tuer && i < kDepartMs; ++i) {
            r = ::wait4(aide_.Pid, &Etat, WNOHANG, &u);
            if (r != 0) break;
            ::usleep(1000);
        }
        if (r == 0) {
            ::kill(aide_.Pid, SIGKILL);
            while ((r = ::wait4(aide_.Pid, &Etat, 0, &u)) < 0 && errno == EINTR) {
            }
        }
        gFinEnfant = r == aide_.Pid ? Etat : -1;
        gPicKo = r == aide_.Pid ? (Pic >= 0 ? Pic : u.ru_maxrss) : -1;
        gProcesseurS = r == aide_.Pid ? static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                                            (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6
                                      : -1;
        aide_ = Aide{};
    }

    Aide aide_; // the helper of this workbook
    int nb_ = 0;
    Horloge::time_point debut_{}, actif_{};
    long long processeur_ = -1;
};

#endif

} // namespace

std::unique_ptr<PlatLecteurClasseur> PlatOuvrirParLecteur(bool Xls, std::FILE* Fichier,
                                                          int& Erreur) {
    if (!Fichier) {
        Erreur = EXR_FICHIER_ABSENT;
        return nullptr;
    }
#if !defined(_WIN32)
    auto L = std::make_unique<LecteurAide>();
    Erreur = L->Demarrer(Xls, Fichier);
    if (Erreur < 0) return nullptr;
    return L;
#else
    // No process of our own to start here: the workbook is read in this process.
    return Xls ? PlatOuvrirXlsEnPlace(Fichier, std::string(), Erreur)
               : PlatOuvrirXlsxEnPlace(Fichier, Erreur);
#endif
}

void PlatClasseurPreparer() {
#if !defined(_WIN32)
    if (Convient(gReserve)) return;
    Jeter(gReserve);
    // Not started: the opening tries again, and tells it.
    Lancer(gReserve);
#endif
}

void PlatClasseurTestBornes(int MemoireMo, int ProcesseurS, int ImmobileMs, int AttenteMs) {
    gBornes.Memoire = MemoireMo > 0 ? uint64_t(MemoireMo) << 20 : kMemoireLecteur;
    gBornes.ProcesseurS = ProcesseurS > 0 ? ProcesseurS : kProcesseurLecteurS;
    gBornes.ImmobileMs = ImmobileMs > 0 ? ImmobileMs : kImmobileMs;
    gBornes.AttenteMs = AttenteMs > 0 ? AttenteMs : kAttenteMaxS * 1000;
}
void PlatClasseurTestProgrammeLecteur(const char* Chemin) {
    gProgramme = Chemin ? Chemin : "";
}
void PlatClasseurTestEssai(std::vector<std::string> Arguments) {
    gEssai = std::move(Arguments);
}
int PlatClasseurTestLenteur() {
    return kLenteur;
}
bool PlatClasseurTestEnAttente() {
    return gEnAttente;
}
int PlatClasseurTestFinEnfant() {
    return gFinEnfant;
}
bool PlatClasseurTestUsageLecteur(long long& PicKo, double& ProcesseurS) {
    PicKo = gPicKo;
    ProcesseurS = gProcesseurS;
    return gPicKo >= 0;
}
void PlatClasseurTestLecteurs(int& Dernier, int& Reserve) {
    Dernier = gDernierLecteur;
#if !defined(_WIN32)
    Reserve = gReserve.Parent == ::getpid() ? gReserve.Pid : 0;
#else
    Reserve = 0;
#endif
}
bool PlatClasseurTestLecteurEnAvance() {
    return gEnAvance;
}
