// qv860-lecteur-essai: the reading helper as the tests and fuzz targets start it in place of
// qv860-lecteur (PlatClasseurTestEssai): the same work, with what a test asks for after the
// helper's own arguments (see testing/PlatClasseurTest.h), or crafted answers that lie.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "PlatClasseur.h"
#include "PlatClasseurInterne.h"
#include "testing/PlatClasseurTest.h"

// The sanitizers' runtime, where the program has one.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

namespace {

constexpr int kRefusFreeXl = 70; // crashed inside FreeXL
constexpr int kFauteEnfant = 71; // crashed in our code
constexpr int kDescripteur = 97; // holds a descriptor it should not

void FinTriee() {
    _exit(PlatClasseurTestDansFreeXl() ? kRefusFreeXl : kFauteEnfant);
}
void SurSignal(int) {
    FinTriee();
}

void Trier() {
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(FinTriee);
    struct sigaction a = {};
    a.sa_handler = SurSignal;
    for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(s, &a, nullptr);
}

void TravaillerSansFin() {
    volatile unsigned long i = 0;
    for (;;)
        i = i + 1;
}
void AttendreSansFin() {
    for (;;)
        ::pause();
}

// Works 20 ms, then sleeps 20 ms, for 2.5 s of the clock: a helper on a busy machine.
void TravaillerLentement() {
    timespec Debut{}, t{};
    ::clock_gettime(CLOCK_MONOTONIC, &Debut);
    auto Depuis = [&] {
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return double(t.tv_sec - Debut.tv_sec) + double(t.tv_nsec - Debut.tv_nsec) / 1e9;
    };
    volatile unsigned long i = 0;
    for (double Fin = 0.02; Depuis() < 2.5; Fin = Depuis() + 0.02) {
        while (Depuis() < Fin)
            i = i + 1;
        ::usleep(20000);
    }
}

// Copies the helper's limits, as the system gives them, into the file named gLimites.
const char* gLimites = "";
void CopierLimites() {
    std::FILE* e = std::fopen("/proc/self/limits", "r");
    std::FILE* s = std::fopen(gLimites, "w");
    char b[4096];
    std::size_t n = 0;
    while (e && s && (n = std::fread(b, 1, sizeof b, e)) > 0)
        std::fwrite(b, 1, n, s);
    if (e) std::fclose(e);
    if (s) std::fclose(s);
}

// Exits with kDescripteur when the helper holds anything but the standard descriptors, one
// socket (its link) and the workbook's file (inode Fichier), or a descriptor of device Dev
// and inode Ino; then creates Marque.
void VerifierDescripteurs(unsigned long long Dev, unsigned long long Ino,
                          unsigned long long Fichier, const char* Marque) {
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) ::_exit(kDescripteur);
    const int Propre = ::dirfd(d);
    int Sockets = 0, Fichiers = 0;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        const int fd = std::atoi(e->d_name);
        if (fd <= 2 || fd == Propre) continue;
        struct stat st;
        if (::fstat(fd, &st) != 0 || (st.st_dev == Dev && st.st_ino == Ino)) ::_exit(kDescripteur);
        const bool Lien = S_ISSOCK(st.st_mode) && fd == kPlatLienLecteur && ++Sockets == 1;
        const bool Classeur = S_ISREG(st.st_mode) && st.st_ino == Fichier &&
                              fd == kPlatFichierLecteur && ++Fichiers == 1;
        if (!Lien && !Classeur) ::_exit(kDescripteur);
    }
    ::closedir(d);
    if (Sockets != 1 || Fichiers != 1) ::_exit(kDescripteur);
    const int m = ::open(Marque, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (m >= 0) ::close(m);
}

// ---- answers that lie ----------------------------------------------------------------------

template <class T> void Poser(std::string& o, T v) {
    o.append(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string Message(const std::string& Corps) {
    std::string m;
    Poser<uint32_t>(m, static_cast<uint32_t>(Corps.size()));
    return m + Corps;
}

std::string Ouverture(int32_t Code, uint32_t Nb) {
    std::string c;
    Poser<int32_t>(c, Code);
    Poser<uint32_t>(c, Nb);
    return c;
}

// A sheet's body: its code, its count and the cells given.
std::string Feuille(uint32_t Nb, const std::string& Cellules) {
    std::string c;
    Poser<int32_t>(c, 0);
    Poser<uint32_t>(c, Nb);
    return c + Cellules;
}

std::string CelluleNombre(uint32_t l, uint32_t k, double v) {
    std::string c;
    Poser<uint32_t>(c, l);
    Poser<uint32_t>(c, k);
    Poser<uint8_t>(c, 1); // a number
    Poser<double>(c, v);
    return c;
}

std::string CelluleTexte(uint32_t l, uint32_t k, uint32_t Longueur, const std::string& Octets,
                         uint8_t Genre = 2) {
    std::string c;
    Poser<uint32_t>(c, l);
    Poser<uint32_t>(c, k);
    Poser<uint8_t>(c, Genre);
    Poser<uint32_t>(c, Longueur);
    return c + Octets;
}

bool Ecrire(const std::string& o) {
    return PlatEnvoyerTout(kPlatLienLecteur, o.data(), o.size());
}

// The crafted answers of case Cas: Avant is written at once (the opening's answer), Apres
// in answer to the first request; then the helper closes its end (Fermer) or holds it
// open without a word more, so that a program that waited for more would be seen to wait.
int Mentir(const std::string& Cas) {
    const std::string Ok = Message(Ouverture(0, 1));
    std::string Avant = Ok, Apres;
    bool Fermer = false;
    if (Cas == "sain") {
        Apres = Message(Feuille(1, CelluleNombre(1, 1, 42)));
    } else if (Cas == "longueur-ouverture") {
        Avant.clear();
        Poser<uint32_t>(Avant, 0xFFFFFFF0u);
    } else if (Cas == "ouverture-longue") {
        Avant = Message(Ouverture(0, 1) + "XXXX");
    } else if (Cas == "ouverture-coupee") {
        Avant = Ok.substr(0, 6);
        Fermer = true;
    } else if (Cas == "feuilles-trop") {
        Avant = Message(Ouverture(0, 0x10000));
    } else if (Cas == "longueur-feuille") {
        Poser<uint32_t>(Apres, static_cast<uint32_t>(kPlatMessageMax + 1));
    } else if (Cas == "cellules-trop") {
        Apres = Message(Feuille(static_cast<uint32_t>(kPlatCellulesMax + 1), ""));
    } else if (Cas == "compte-menteur") {
        Apres = Message(Feuille(1000, CelluleNombre(1, 1, 42)));
    } else if (Cas == "genre-inconnu") {
        Apres = Message(Feuille(1, CelluleTexte(1, 1, 3, "abc", 9)));
    } else if (Cas == "texte-long") {
        Apres = Message(Feuille(1, CelluleTexte(1, 1, 100, "abcde")));
    } else if (Cas == "texte-demesure") {
        Apres = Message(Feuille(1, CelluleTexte(1, 1, 0xFFFFFFFFu, "abcde")));
    } else if (Cas == "reste") {
        Apres = Message(Feuille(1, CelluleNombre(1, 1, 42)) + "Z");
    } else if (Cas == "code-inconnu") {
        std::string c;
        Poser<int32_t>(c, -77);
        Apres = Message(c);
    } else if (Cas == "feuille-coupee") {
        Apres = Message(Feuille(1, CelluleNombre(1, 1, 42))).substr(0, 20);
        Fermer = true;
    } else {
        return 2;
    }
    if (!Ecrire(Avant)) return 0;
    if (Avant == Ok) {
        uint32_t d[4];
        std::size_t n = 0;
        while (n < sizeof d) {
            const ssize_t e =
                ::read(kPlatLienLecteur, reinterpret_cast<char*>(d) + n, sizeof d - n);
            if (e <= 0) return 0;
            n += static_cast<std::size_t>(e);
        }
        if (!Ecrire(Apres)) return 0;
    }
    if (Fermer) return 0;
    // Held open until the program closes its end.
    char b;
    while (::read(kPlatLienLecteur, &b, 1) > 0) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Its own arguments (bounds) are argv[1] and argv[2]; what a test asks for follows. What
    // concerns the workbook is done once the helper holds it, as the helper's reading would.
    constexpr int kPropres = 3;
    if (argc < kPropres) return 2;
    void (*Avant)() = nullptr;
    bool Alarme = false;
    char** Descripteurs = nullptr;
    char** Renommer = nullptr;
    const char* Cas = nullptr;
    for (int i = kPropres; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "travailler") {
            Avant = TravaillerSansFin;
        } else if (a == "attendre") {
            Avant = AttendreSansFin;
        } else if (a == "lent") {
            Avant = TravaillerLentement;
        } else if (a == "limites" && i + 1 < argc) {
            gLimites = argv[++i];
            Avant = CopierLimites;
        } else if (a == "alarme") {
            Alarme = true;
        } else if (a == "trier") {
            Trier();
        } else if (a == "descripteurs" && i + 4 < argc) {
            Descripteurs = argv + i + 1;
            i += 4;
        } else if (a == "renommer" && i + 2 < argc) {
            Renommer = argv + i + 1;
            i += 2;
        } else if (a == "mentir" && i + 1 < argc) {
            Cas = argv[++i];
        } else {
            return 2;
        }
    }
    bool Xls = false;
    int Sortie = 0;
    if (!PlatAttendreClasseur(kPropres, argv, Xls, Sortie)) return Sortie;
    if (Alarme) ::alarm(1);
    if (Descripteurs)
        VerifierDescripteurs(std::strtoull(Descripteurs[0], nullptr, 10),
                             std::strtoull(Descripteurs[1], nullptr, 10),
                             std::strtoull(Descripteurs[2], nullptr, 10), Descripteurs[3]);
    if (Renommer && (::rename(Renommer[0], Renommer[1]) != 0 || ::mkfifo(Renommer[0], 0644) != 0))
        return 96;
    if (Cas) return Mentir(Cas);
    return PlatServirLecteur(Xls, Avant);
}
