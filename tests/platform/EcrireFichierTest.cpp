// The one writer of every file (PlatEcrireFichier) and the keeping of the previous
// generation (PlatGarderPrecedent) where the folder holds what a user's folder may hold:
// files left by a process that crashed, files the user may not write, pipes and devices,
// links (dangling ones too), and a dated name that is taken.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DossierEssai.h"
#include "PlatUtil.h"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, removed with what it holds.
class Dossier : public DossierEssai {
  public:
    Dossier() : DossierEssai("/tmp/qv860-ecrire-XXXXXX") {}

    // Every entry of the folder: a file's bytes, "-> text" for a link, "<fifo>", "<dir>".
    std::map<std::string, std::string> Contenu() const {
        std::map<std::string, std::string> m;
        for (const auto& e : fs::directory_iterator(Chemin())) {
            const std::string n = e.path().filename().string();
            if (e.is_symlink())
                m[n] = "-> " + fs::read_symlink(e.path()).string();
            else if (e.is_fifo())
                m[n] = "<fifo>";
            else if (e.is_directory())
                m[n] = "<dir>";
            else
                m[n] = Lire(e.path().string());
        }
        return m;
    }
    static std::string Lire(const std::string& Chemin) {
        std::ifstream f(Chemin, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static void Ecrire(const std::string& Chemin, const std::string& Octets) {
        std::ofstream(Chemin, std::ios::binary) << Octets;
    }
};

int Ecrire(const std::string& Chemin, const std::string& Octets) {
    return PlatEcrireFichier(Chemin.c_str(), Octets.data(), Octets.size());
}

// Runs Action in a child process and gives its exit code; -1 when the child had to be
// stopped because it did not end within Garde seconds (it was blocked), -2 when it ended
// otherwise. The guard only keeps a blocked writer from holding the test for good.
int DansUnEnfant(const std::function<int()>& Action, int Garde = 20) {
    const pid_t p = ::fork();
    if (p < 0) return -2;
    if (p == 0) ::_exit(Action() & 0xFF);
    for (int i = 0; i < Garde * 100; ++i) {
        int Etat = 0;
        const pid_t r = ::waitpid(p, &Etat, WNOHANG);
        if (r == p) return WIFEXITED(Etat) ? WEXITSTATUS(Etat) : -2;
        ::usleep(10000);
    }
    ::kill(p, SIGKILL);
    ::waitpid(p, nullptr, 0);
    return -1;
}

// The user and group that the permission cases run as when the test runs as root, where
// every file may be opened for writing.
constexpr uid_t kPersonne = 65534;

// Drops to kPersonne (as root) and runs Action; its result, or -2 when the drop failed.
int CommeUnAutre(const std::function<int()>& Action) {
    return DansUnEnfant([&] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kPersonne, kPersonne, kPersonne) != 0 ||
            ::setresuid(kPersonne, kPersonne, kPersonne) != 0)
            return 254;
        return Action();
    });
}

} // namespace

// ---- a temporary name taken already -----------------------------------------------------

TEST(EcrireFichier, TemporaryFilesLeftUnderThisProcessIdDoNotStopASave) {
    Dossier D;
    ASSERT_TRUE(D.Pret());
    Dossier::Ecrire(D / "Chrono.q86tps", "old");
    // What a crashed process of the same id left: the names its counter would have taken.
    const std::string Pid = std::to_string(::getpid());
    for (int k = 0; k < 4096; ++k)
        Dossier::Ecrire(D / (".~Chrono.q86tps." + Pid + "." + std::to_string(k) + ".tmp"),
                        "left over");
    auto Attendu = D.Contenu();
    for (const char* Octets : {"first", "second", "third"}) {
        SCOPED_TRACE(Octets);
        ASSERT_EQ(Ecrire(D / "Chrono.q86tps", Octets), 0);
        Attendu["Chrono.q86tps"] = Octets;
        // The leftovers are not ours to touch, and nothing else stays beside them.
        EXPECT_EQ(D.Contenu(), Attendu);
    }
}

// ---- a file this user may not write -------------------------------------------------------

struct CasDroits {
    const char* Nom;
    mode_t Mode;
    bool AAutrui; // the file belongs to another user (root) than the writer
    int Resultat; // of the writer
};

class Droits : public ::testing::TestWithParam<CasDroits> {};

TEST_P(Droits, AFileTheUserMayNotOpenForWritingIsRefusedAndStaysAsItWas) {
    const CasDroits& c = GetParam();
    const bool Root = ::geteuid() == 0;
    if (c.AAutrui && !Root) GTEST_SKIP() << "a file of another user needs root to be made";
    Dossier D;
    ASSERT_TRUE(D.Pret());
    const std::string Cible = D / "QV-860_V6-0.q86cnf";
    Dossier::Ecrire(Cible, "old record");
    ASSERT_EQ(::chmod(Cible.c_str(), c.Mode), 0);
    if (Root) {
        // The folder is the writer's own: only the file's rights can stop the save.
        ASSERT_EQ(::chown(D.Chemin().c_str(), kPersonne, kPersonne), 0);
        if (!c.AAutrui) {
            ASSERT_EQ(::chown(Cible.c_str(), kPersonne, kPersonne), 0);
        }
    }
    const auto Avant = D.Contenu();
    const auto Action = [&] { return Ecrire(Cible, "new record"); };
    const int r = Root ? CommeUnAutre(Action) : Action();
    ASSERT_NE(r, 254) << "cannot run as user " << kPersonne;
    EXPECT_EQ(r, c.Resultat);
    if (c.Resultat != 0) {
        EXPECT_EQ(D.Contenu(), Avant);
    } else {
        EXPECT_EQ(Dossier::Lire(Cible), "new record");
        EXPECT_EQ(D.Contenu().size(), 1u);
    }
    struct stat Etat {};
    ASSERT_EQ(::stat(Cible.c_str(), &Etat), 0);
    EXPECT_EQ(Etat.st_mode & 07777, c.Mode);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, Droits,
                         ::testing::Values(CasDroits{"ReadOnly", 0444, false, EACCES},
                                           CasDroits{"NoRights", 0000, false, EACCES},
                                           CasDroits{"AnotherUsers", 0644, true, EACCES},
                                           CasDroits{"Writable", 0640, false, 0}),
                         [](const ::testing::TestParamInfo<CasDroits>& i) {
                             return std::string(i.param.Nom);
                         });

// ---- not a regular file ---------------------------------------------------------------------

TEST(EcrireFichier, APipeWithOrWithoutAReaderIsRefusedWithoutBlockingAndStaysAPipe) {
    Dossier D;
    ASSERT_TRUE(D.Pret());
    const std::string Tube = D / "Chrono.q86tps";
    ASSERT_EQ(::mkfifo(Tube.c_str(), 0644), 0);
    const auto Avant = D.Contenu();
    // No reader: opening it to write would wait for one for good.
    EXPECT_EQ(DansUnEnfant([&] { return Ecrire(Tube, "times"); }), EINVAL);
    EXPECT_EQ(D.Contenu(), Avant);
    // A reader: nothing reaches it either.
    const int Lecteur = ::open(Tube.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(Lecteur, 0);
    EXPECT_EQ(DansUnEnfant([&] { return Ecrire(Tube, "times"); }), EINVAL);
    char b[8];
    EXPECT_EQ(::read(Lecteur, b, sizeof b), 0);
    ::close(Lecteur);
    EXPECT_EQ(D.Contenu(), Avant);
}

TEST(EcrireFichier, ADeviceIsRefusedAndStaysTheDevice) {
    struct stat Avant {};
    ASSERT_EQ(::stat("/dev/null", &Avant), 0);
    EXPECT_EQ(Ecrire("/dev/null", "times"), EINVAL);
    struct stat Apres {};
    ASSERT_EQ(::stat("/dev/null", &Apres), 0);
    EXPECT_TRUE(S_ISCHR(Apres.st_mode));
    EXPECT_EQ(Apres.st_rdev, Avant.st_rdev);
}

// ---- links ------------------------------------------------------------------------------------

struct CasLien {
    const char* Nom;
    // Makes the links (and the file they lead to) in the folder.
    std::function<void(const Dossier&)> Preparer;
    int Resultat;
    const char* Stocke; // store/QV-860.exclcnf afterwards, null when there is none
};

class Liens : public ::testing::TestWithParam<CasLien> {};

TEST_P(Liens, ALinkStaysALinkAndTheFileItNamesTakesTheContent) {
    const CasLien& c = GetParam();
    Dossier D;
    ASSERT_TRUE(D.Pret());
    ASSERT_EQ(::mkdir((D / "store").c_str(), 0755), 0);
    c.Preparer(D);
    const std::string Stocke = D / "store/QV-860.exclcnf";
    const bool Existait = fs::exists(Stocke);
    if (Existait) {
        ASSERT_EQ(::chmod(Stocke.c_str(), 0640), 0);
    }
    const auto Avant = D.Contenu();
    EXPECT_EQ(Ecrire(D / "QV-860.exclcnf", "new"), c.Resultat);
    // The links are as they were; only the file they lead to changed.
    EXPECT_EQ(D.Contenu(), Avant);
    std::vector<std::string> Noms;
    for (const auto& e : fs::directory_iterator(D / "store"))
        Noms.push_back(e.path().filename().string());
    if (c.Stocke) {
        EXPECT_EQ(Noms, std::vector<std::string>{"QV-860.exclcnf"});
        EXPECT_EQ(Dossier::Lire(Stocke), c.Stocke);
    } else {
        EXPECT_TRUE(Noms.empty());
    }
    if (Existait) {
        struct stat Etat {};
        ASSERT_EQ(::stat(Stocke.c_str(), &Etat), 0);
        EXPECT_EQ(Etat.st_mode & 07777, 0640u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fichiers, Liens,
    ::testing::Values(CasLien{"ToAFile",
                              [](const Dossier& D) {
                                  Dossier::Ecrire(D / "store/QV-860.exclcnf", "old");
                                  fs::create_symlink("store/QV-860.exclcnf", D / "QV-860.exclcnf");
                              },
                              0, "new"},
                      CasLien{"DanglingRelative",
                              [](const Dossier& D) {
                                  fs::create_symlink("store/QV-860.exclcnf", D / "QV-860.exclcnf");
                              },
                              0, "new"},
                      CasLien{"DanglingAbsolute",
                              [](const Dossier& D) {
                                  fs::create_symlink(D / "store/QV-860.exclcnf",
                                                     D / "QV-860.exclcnf");
                              },
                              0, "new"},
                      CasLien{"ThroughTwoLinks",
                              [](const Dossier& D) {
                                  Dossier::Ecrire(D / "store/QV-860.exclcnf", "old");
                                  fs::create_symlink("store/QV-860.exclcnf", D / "b");
                                  fs::create_symlink("b", D / "QV-860.exclcnf");
                              },
                              0, "new"},
                      CasLien{"IntoAMissingFolder",
                              [](const Dossier& D) {
                                  fs::create_symlink("store/none/QV-860.exclcnf",
                                                     D / "QV-860.exclcnf");
                              },
                              ENOENT, nullptr},
                      CasLien{"InALoop",
                              [](const Dossier& D) {
                                  fs::create_symlink("b", D / "QV-860.exclcnf");
                                  fs::create_symlink("QV-860.exclcnf", D / "b");
                              },
                              ELOOP, nullptr}),
    [](const ::testing::TestParamInfo<CasLien>& i) { return std::string(i.param.Nom); });

// ---- the previous generation kept under its date -----------------------------------------

namespace {

// Gives a file a modification time and returns its dated name, "Chrono_<date>.q86tps".
std::string Dater(const std::string& Chemin, std::time_t Quand) {
    const timeval v[2] = {{Quand, 0}, {Quand, 0}};
    if (::utimes(Chemin.c_str(), v) != 0) return "";
    std::tm t{};
    ::localtime_r(&Quand, &t);
    char Date[32];
    std::strftime(Date, sizeof Date, "%Y-%m-%d_%H%M%S", &t);
    return std::string("Chrono_") + Date + ".q86tps";
}

} // namespace

TEST(GarderPrecedent, ADatedNameThatIsTakenLeavesTheFileUnderItsOwnName) {
    Dossier D;
    ASSERT_TRUE(D.Pret());
    Dossier::Ecrire(D / "Chrono.q86tps", "previous run");
    const std::string Garde = Dater(D / "Chrono.q86tps", 1796000000);
    ASSERT_FALSE(Garde.empty());
    // A folder of that name: the move cannot be made.
    ASSERT_EQ(::mkdir((D / Garde).c_str(), 0755), 0);
    Dossier::Ecrire(D / "Chrono_2020-01-02_030405.q86tps", "older");
    const auto Avant = D.Contenu();
    EXPECT_EQ(PlatGarderPrecedent((D / "Chrono.q86tps").c_str()), -1);
    EXPECT_EQ(D.Contenu(), Avant);
}

TEST(GarderPrecedent, ThroughALinkTheFileItNamesIsKeptBesideItselfAndTheLinkStays) {
    Dossier D;
    ASSERT_TRUE(D.Pret());
    ASSERT_EQ(::mkdir((D / "store").c_str(), 0755), 0);
    Dossier::Ecrire(D / "store/Chrono.q86tps", "previous run");
    const std::string Garde = Dater(D / "store/Chrono.q86tps", 1796000000);
    ASSERT_FALSE(Garde.empty());
    fs::create_symlink("store/Chrono.q86tps", D / "Chrono.q86tps");
    ASSERT_EQ(PlatGarderPrecedent((D / "Chrono.q86tps").c_str()), 0);
    // The run then writes its list through the link.
    ASSERT_EQ(Ecrire(D / "Chrono.q86tps", "this run"), 0);
    EXPECT_EQ(D.Contenu(), (std::map<std::string, std::string>{
                               {"Chrono.q86tps", "-> store/Chrono.q86tps"}, {"store", "<dir>"}}));
    EXPECT_EQ(Dossier::Lire(D / "store/Chrono.q86tps"), "this run");
    EXPECT_EQ(Dossier::Lire(D / "store" + "/" + Garde), "previous run");
}
