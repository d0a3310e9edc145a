// The link to the reading helper from the program's side: a helper that lies (lengths past
// its message, counts past the bounds, unknown kinds, texts running past their message, a
// message cut short) is refused at once, nothing read past what arrived; a helper that
// cannot be started is told as such. The helper started ahead of need reads the next
// workbook, unless it would be started otherwise now or is gone; the helper itself takes its
// workbook in one way only.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ImportTestUtil.h"
#include "PlatClasseur.h"
#include "testing/PlatClasseurTest.h"

namespace {

struct Lu {
    int Ouverture = -99, Feuille = -99;
    char Texte[16] = "?";
    double Secondes = 0;
};

// Opens the workbook Nom and reads its first sheet (and its cell A1) with the helper as it is
// set; everything is released.
Lu Lire(const char* Nom = "concurrents.xlsx") {
    Lu r;
    int App = 0, Cl = 0, Fe = 0;
    ExcelRpt_ApplicationNew(0, &App);
    const auto Debut = std::chrono::steady_clock::now();
    r.Ouverture = ExcelRpt_WorkbookOpen(App, importtest::Classeur(Nom).c_str(), &Cl);
    if (r.Ouverture == 0) r.Feuille = ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe);
    if (r.Feuille == 0) ExcelRpt_GetCellValue(Fe, "A1", r.Texte);
    r.Secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - Debut).count();
    importtest::Liberer(App, Cl, Fe);
    return r;
}

} // namespace

TEST(Lien, EachLieOfTheHelperIsRefusedAtOnce) {
    const struct {
        const char* Cas;
        int Ouverture, Feuille;
    } Cas[] = {
        {"sain", 0, 0}, // the crafted helper itself tells the truth
        {"longueur-ouverture", EXR_FORMAT, -99},
        {"ouverture-longue", EXR_FORMAT, -99},
        {"ouverture-coupee", EXR_FORMAT, -99},
        {"feuilles-trop", EXR_FORMAT, -99},
        {"longueur-feuille", 0, EXR_FORMAT},
        {"cellules-trop", 0, EXR_FORMAT},
        {"compte-menteur", 0, EXR_FORMAT},
        {"genre-inconnu", 0, EXR_FORMAT},
        {"texte-long", 0, EXR_FORMAT},
        {"texte-demesure", 0, EXR_FORMAT},
        {"reste", 0, EXR_FORMAT},
        {"code-inconnu", 0, EXR_FORMAT},
        {"feuille-coupee", 0, EXR_FORMAT},
    };
    // A program that waited for more than arrived would wait a minute: the helper holds its
    // end open and takes no processor time.
    PlatClasseurTestBornes(0, 0, 60000, 60000);
    for (const auto& k : Cas) {
        SCOPED_TRACE(k.Cas);
        PlatClasseurTestEssai({"mentir", k.Cas});
        const Lu r = Lire();
        EXPECT_EQ(r.Ouverture, k.Ouverture);
        EXPECT_EQ(r.Feuille, k.Feuille);
        EXPECT_LT(r.Secondes, 5.0);
        if (r.Feuille == 0) {
            EXPECT_STREQ(r.Texte, "42");
        }
    }
    PlatClasseurTestEssai({});
    PlatClasseurTestBornes(0, 0, 0, 0);
    // And the next workbook is read as usual.
    EXPECT_EQ(Lire().Feuille, 0);
}

// A helper that cannot be started is no damaged workbook: it is told as such.
TEST(Lien, AHelperThatCannotBeStartedIsToldAsSuch) {
    PlatClasseurTestProgrammeLecteur("/nonexistent/qv860-lecteur");
    const Lu r = Lire();
    PlatClasseurTestProgrammeLecteur(nullptr);
    EXPECT_EQ(r.Ouverture, EXR_LECTEUR);
    EXPECT_EQ(Lire().Feuille, 0);
}

namespace {

// The helper given the last workbook, and the one started ahead for the next.
struct Lecteurs {
    int Dernier = 0, Reserve = 0;
};
Lecteurs Pids() {
    Lecteurs l;
    PlatClasseurTestLecteurs(l.Dernier, l.Reserve);
    return l;
}

// True while process p is there, reaped or not.
bool Existe(int p) {
    return p > 0 && (::kill(p, 0) == 0 || errno == EPERM);
}

// The folder of this test program, where the reading helpers are built.
std::string Dossier() {
    char b[4096];
    const ssize_t n = ::readlink("/proc/self/exe", b, sizeof b - 1);
    std::string s(b, n > 0 ? static_cast<std::size_t>(n) : 0);
    return s.substr(0, s.rfind('/'));
}

// The program process p runs.
std::string Executable(int p) {
    char b[4096];
    const std::string Lien = "/proc/" + std::to_string(p) + "/exe";
    const ssize_t n = ::readlink(Lien.c_str(), b, sizeof b - 1);
    return std::string(b, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// The soft and hard limit of process p of the line of /proc/p/limits that starts with Nom;
// "" when it cannot be read.
std::string Limite(int p, const char* Nom) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(p) + "/limits").c_str(), "r");
    if (!f) return "";
    char l[256];
    std::string r;
    while (std::fgets(l, sizeof l, f)) {
        if (std::strncmp(l, Nom, std::strlen(Nom)) != 0) continue;
        char a[32] = "", b[32] = "";
        if (std::sscanf(l + std::strlen(Nom), "%31s %31s", a, b) == 2) r = std::string(a) + " " + b;
    }
    std::fclose(f);
    return r;
}

// Every hook of the reading helpers as the program has them.
void Defaut() {
    PlatClasseurTestBornes(0, 0, 0, 0);
    PlatClasseurTestEssai({});
    PlatClasseurTestProgrammeLecteur(nullptr);
}

} // namespace

// A helper started ahead of the choice of a workbook (PlatClasseurPreparer) has taken its
// bounds and waits; the next workbook, of either kind, is read by it, and the one after by
// another helper started as soon as it had its workbook. Each reads one workbook only.
TEST(Reserve, TheNextWorkbookIsReadByTheHelperStartedAheadAndTheOneAfterByAnother) {
    PlatClasseurTestBornes(0, 9 * PlatClasseurTestLenteur(), 0, 0);
    const std::string Cpu = std::to_string(9 * PlatClasseurTestLenteur());
    for (const char* Nom : {"concurrents.xlsx", "concurrents.xls"}) {
        SCOPED_TRACE(Nom);
        PlatClasseurPreparer();
        const Lecteurs Avant = Pids();
        ASSERT_GT(Avant.Reserve, 0);
        // The helper's own program, not a copy of this one.
        EXPECT_EQ(Executable(Avant.Reserve), Dossier() + "/qv860-lecteur");
        // Its bounds are taken while it waits, before it is given anything.
        EXPECT_TRUE(AttendreSansEvenements([&] {
            return Limite(Avant.Reserve, "Max cpu time") == Cpu + " " + Cpu;
        })) << Limite(Avant.Reserve, "Max cpu time");
        EXPECT_EQ(Limite(Avant.Reserve, "Max core file size"), "0 0");
        // One waits already: no other is started.
        PlatClasseurPreparer();
        EXPECT_EQ(Pids().Reserve, Avant.Reserve);

        const Lu r = Lire(Nom);
        EXPECT_EQ(r.Ouverture, 0);
        EXPECT_EQ(r.Feuille, 0);
        const Lecteurs Apres = Pids();
        EXPECT_EQ(Apres.Dernier, Avant.Reserve);
        EXPECT_TRUE(PlatClasseurTestLecteurEnAvance());
        EXPECT_GT(Apres.Reserve, 0);
        EXPECT_NE(Apres.Reserve, Avant.Reserve);
        // Ended with its workbook, and reaped.
        EXPECT_FALSE(Existe(Avant.Reserve));

        EXPECT_EQ(Lire(Nom).Feuille, 0);
        EXPECT_EQ(Pids().Dernier, Apres.Reserve);
        EXPECT_FALSE(Existe(Apres.Reserve));
    }
    Defaut();
}

// A helper started ahead is not given the workbook once a helper would be started otherwise
// now (other bounds, another test helper, another program, one that is not there): it is
// ended and reaped, and the workbook read, or not, as such a helper would.
TEST(Reserve, AHelperStartedAheadIsNotUsedOnceOneWouldBeStartedOtherwise) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string Ailleurs = Dir.filePath("qv860-lecteur").toStdString();
    ASSERT_TRUE(QFile::link(QString::fromStdString(Dossier() + "/qv860-lecteur"),
                            QString::fromStdString(Ailleurs)));
    const struct {
        const char* Cas;
        std::function<void()> Changer;
        int Ouverture;
        const char* Suivant; // the program of the helper started next
    } Cas[] = {
        {"bounds", [] { PlatClasseurTestBornes(0, 11 * PlatClasseurTestLenteur(), 0, 0); }, 0,
         "qv860-lecteur"},
        {"test helper", [] { PlatClasseurTestEssai({"trier"}); }, 0, "qv860-lecteur-essai"},
        {"program", [&] { PlatClasseurTestProgrammeLecteur(Ailleurs.c_str()); }, 0,
         "qv860-lecteur"},
        {"no program", [] { PlatClasseurTestProgrammeLecteur("/nonexistent/qv860-lecteur"); },
         EXR_LECTEUR, nullptr},
    };
    for (const auto& k : Cas) {
        SCOPED_TRACE(k.Cas);
        Defaut();
        PlatClasseurPreparer();
        const int Avant = Pids().Reserve;
        ASSERT_GT(Avant, 0);
        k.Changer();
        const Lu r = Lire();
        EXPECT_EQ(r.Ouverture, k.Ouverture);
        EXPECT_NE(Pids().Dernier, Avant);
        EXPECT_FALSE(PlatClasseurTestLecteurEnAvance());
        EXPECT_FALSE(Existe(Avant));
        if (k.Ouverture == 0) {
            EXPECT_EQ(r.Feuille, 0);
            // The next one is started as the helpers are now.
            const int Suivant = Pids().Reserve;
            EXPECT_GT(Suivant, 0);
            EXPECT_EQ(Executable(Suivant), Dossier() + "/" + k.Suivant);
        } else {
            // Nothing to start: nothing told, nothing waits.
            PlatClasseurPreparer();
            EXPECT_EQ(Pids().Reserve, 0);
        }
    }
    Defaut();
    EXPECT_EQ(Lire().Feuille, 0);
}

// A helper started ahead that is gone (killed, whether the program has seen it end or not)
// is replaced: the workbook is read as usual.
TEST(Reserve, AHelperStartedAheadThatIsGoneIsReplacedAndTheWorkbookRead) {
    for (const bool Fini : {true, false}) {
        SCOPED_TRACE(Fini ? "ended" : "being killed");
        PlatClasseurPreparer();
        const int Avant = Pids().Reserve;
        ASSERT_GT(Avant, 0);
        ASSERT_EQ(::kill(Avant, SIGKILL), 0);
        if (Fini) {
            // Until it has ended, left for the program to reap.
            siginfo_t i{};
            ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(Avant), &i, WEXITED | WNOWAIT), 0);
        }
        const Lu r = Lire();
        EXPECT_EQ(r.Ouverture, 0);
        EXPECT_EQ(r.Feuille, 0);
        EXPECT_NE(Pids().Dernier, Avant);
        EXPECT_FALSE(PlatClasseurTestLecteurEnAvance());
        EXPECT_FALSE(Existe(Avant));
    }
}

namespace {

// The reading helper started as the program starts it, its link's other end held here.
struct Aide {
    pid_t Pid = 0;
    int Lien = -1;
    ~Aide() {
        if (Lien >= 0) ::close(Lien);
        if (Pid > 0) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
    }
};

[[nodiscard]] ::testing::AssertionResult Lancer(Aide& a) {
    int s[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s) != 0)
        return ::testing::AssertionFailure() << "socketpair";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, s[1], 3);
    std::string Programme = Dossier() + "/qv860-lecteur", Memoire = "0", Processeur = "20";
    char* argv[] = {Programme.data(), Memoire.data(), Processeur.data(), nullptr};
    const int e = ::posix_spawn(&a.Pid, argv[0], &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(s[1]);
    a.Lien = s[0];
    if (e != 0) return ::testing::AssertionFailure() << "posix_spawn: " << std::strerror(e);
    return ::testing::AssertionSuccess();
}

// Sends the bytes Octets with the descriptors Fds (none: no control message).
bool Envoyer(int L, const std::string& Octets, const std::vector<int>& Fds) {
    iovec v = {const_cast<char*>(Octets.data()), Octets.size()};
    alignas(cmsghdr) char Controle[CMSG_SPACE(4 * sizeof(int))] = {};
    msghdr m{};
    m.msg_iov = &v;
    m.msg_iovlen = 1;
    if (!Fds.empty()) {
        m.msg_control = Controle;
        m.msg_controllen = CMSG_SPACE(Fds.size() * sizeof(int));
        cmsghdr* h = CMSG_FIRSTHDR(&m);
        h->cmsg_level = SOL_SOCKET;
        h->cmsg_type = SCM_RIGHTS;
        h->cmsg_len = CMSG_LEN(Fds.size() * sizeof(int));
        std::memcpy(CMSG_DATA(h), Fds.data(), Fds.size() * sizeof(int));
    }
    return ::sendmsg(L, &m, MSG_NOSIGNAL) == static_cast<ssize_t>(Octets.size());
}

// The end of process p, as waitpid gives it; -1 when it has not ended within 10 s.
int Fin(pid_t& p) {
    int Etat = -1;
    const bool Fini = AttendreSansEvenements([&] { return ::waitpid(p, &Etat, WNOHANG) == p; });
    if (Fini) p = 0;
    return Fini ? Etat : -1;
}

} // namespace

// The reading helper takes its workbook as one byte, its kind, with exactly one descriptor;
// it refuses anything else by leaving at once, without a word, and leaves as well when its
// link ends while it waits.
TEST(Remise, TheHelperTakesOneDescriptorWithAKnownKindAndRefusesAnythingElse) {
    const std::string Xlsx = importtest::Classeur("concurrents.xlsx");
    const int f1 = ::open(Xlsx.c_str(), O_RDONLY | O_CLOEXEC);
    const int f2 = ::open(Xlsx.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(f1, 0);
    ASSERT_GE(f2, 0);
    const struct {
        const char* Cas;
        std::string Octets;
        std::vector<int> Fds;
        bool Fermer; // the link closed instead
        int Sortie;
    } Cas[] = {
        {"sound", "\x01", {f1}, false, 0},
        {"no descriptor", "\x01", {}, false, 2},
        {"two descriptors", "\x01", {f1, f2}, false, 2},
        {"unknown kind", "\x07", {f1}, false, 2},
        {"no kind", std::string(1, '\0'), {f1}, false, 2},
        {"two bytes", std::string("\x01\x01", 2), {f1}, false, 2},
        {"link closed", "", {}, true, 0},
    };
    for (const auto& k : Cas) {
        SCOPED_TRACE(k.Cas);
        Aide a;
        ASSERT_TRUE(Lancer(a));
        if (k.Fermer) {
            ::close(a.Lien);
            a.Lien = -1;
        } else {
            ASSERT_TRUE(Envoyer(a.Lien, k.Octets, k.Fds));
        }
        if (k.Sortie == 0 && !k.Fermer) {
            // The kind told back, then the opening's answer: its length, code 0, its sheets.
            char b[13] = {};
            std::size_t n = 0;
            ASSERT_TRUE(AttendreSansEvenements([&] {
                const ssize_t e = ::recv(a.Lien, b + n, sizeof b - n, MSG_DONTWAIT);
                if (e > 0) n += static_cast<std::size_t>(e);
                return n == sizeof b || e == 0;
            }));
            ASSERT_EQ(n, sizeof b);
            EXPECT_EQ(b[0], 1);
            uint32_t Longueur = 0, Nb = 0;
            int32_t Code = -1;
            std::memcpy(&Longueur, b + 1, 4);
            std::memcpy(&Code, b + 5, 4);
            std::memcpy(&Nb, b + 9, 4);
            EXPECT_EQ(Longueur, 8u);
            EXPECT_EQ(Code, 0);
            EXPECT_GE(Nb, 1u);
            ::close(a.Lien);
            a.Lien = -1;
        } else if (!k.Fermer) {
            // Not a word, and the link's end.
            char c = 0;
            bool Parle = false;
            ASSERT_TRUE(AttendreSansEvenements([&] {
                const ssize_t e = ::recv(a.Lien, &c, 1, MSG_DONTWAIT);
                Parle = Parle || e > 0;
                return e == 0;
            }));
            EXPECT_FALSE(Parle);
        }
        const int Etat = Fin(a.Pid);
        EXPECT_TRUE(WIFEXITED(Etat) && WEXITSTATUS(Etat) == k.Sortie) << Etat;
    }
    ::close(f1);
    ::close(f2);
}
