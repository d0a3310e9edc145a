// The chronometer simulator: its protocol core on its own, and the qv860-sim program
// driven by the link over a pseudo-terminal.
#include "LinkFixture.h"

#include <QLockFile>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "Q86Txt.h"
#include "SimChrono.h"
#include "ZtHooks.h"
#include "ZtModeles.h"

extern char** environ;

namespace {
std::vector<ZtChrChrono>& TempsRecus() {
    static std::vector<ZtChrChrono> t;
    return t;
}
} // namespace

// The test's time-line hook: every time record the decoder builds.
static void TraiterCrTime(ZtChrChrono* cr) {
    TempsRecus().push_back(*cr);
}

// Installed before any test runs.
const bool kTempsInstalle = [] {
    ZtHooks Hooks = ZtHooksActifs();
    Hooks.TraiterCrTime = TraiterCrTime;
    ZtInstallerHooks(Hooks);
    return true;
}();

namespace {

bool Affiche(const std::string& m) {
    for (const std::string& s : MessagesAffichage())
        if (s == m) return true;
    return false;
}

// ---- protocol core ------------------------------------------------------------------

TEST(SimChrono, FormesDesTramesEtAcquittements) {
    sim::Chrono c;
    EXPECT_EQ(c.TraiterTrame("#SN"), "SN 10001 RT715 V600\r\n");
    EXPECT_EQ(c.TraiterTrame("#SN\t00A1"),
              "SN 10001 RT715 V600\t" + std::string("0422") + "\r\nAK\t008C\r\n");
    EXPECT_EQ(c.TraiterTrame("#SN\t00A2"), ""); // wrong checksum: no answer
    EXPECT_EQ(c.TraiterTrame("SN"), "");        // not a frame
    EXPECT_EQ(c.TramesRejetees(), 2);
    EXPECT_EQ(c.TraiterTrame("#WP 001 3"), "AK\r\n");
    c.FixerAck(sim::Ack::Refus);
    EXPECT_EQ(c.TraiterTrame("#WP 001 3"), "AK F\r\n");
    c.FixerAck(sim::Ack::Rejet);
    EXPECT_EQ(c.TraiterTrame("#WP 001 3\t01AB"), "AK R\t00FE\r\n");
    c.FixerAck(sim::Ack::FauxChecksum);
    EXPECT_EQ(c.TraiterTrame("#WP 001 3\t01AB"), "AK\t008D\r\n");
    c.FixerAck(sim::Ack::Silence);
    EXPECT_EQ(c.TraiterTrame("#WP 001 3"), "");
}

TEST(SimChrono, DitPourquoiUneTrameEstIgnoree) {
    sim::Chrono c;
    const struct {
        const char* Trame;
        const char* Raison;
    } cas[] = {
        {"SN", "no '#' at the start"},
        {"", "no '#' at the start"},
        {"#SN\t00A2", "bad checksum (00A2, expected 00A1)"},
        {"#SN\t0A", "checksum not four hexadecimal digits"},
        {"#SN\t00A1", ""},
    };
    for (const auto& k : cas) {
        c.TraiterTrame(k.Trame);
        EXPECT_EQ(c.RaisonRejet(), k.Raison) << k.Trame;
    }
}

TEST(SimPty, GardeLesTramesIgnoreesAvecLeurRaison) {
    sim::SimPty s;
    ASSERT_TRUE(s.Demarrer());
    int fd = open(s.CheminEsclave().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    const std::string octets = "SN\r\n#ID\t0000\r\n" + std::string(5000, 'x');
    ASSERT_EQ(write(fd, octets.data(), octets.size()), static_cast<ssize_t>(octets.size()));
    for (int i = 0; i < 400 && s.Rejets().size() < 3; ++i)
        usleep(5000);
    auto r = s.Rejets();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], "SN (dropped: no '#' at the start)");
    EXPECT_EQ(r[1].rfind("#ID\t0000 (dropped: bad checksum", 0), 0u) << r[1];
    EXPECT_NE(r[2].find("(dropped: no line feed in "), std::string::npos) << r[2];
    close(fd);
    s.Arreter();
}

TEST(SimChrono, FormeImposeeDesLePremierMessage) {
    sim::Config config;
    config.FormeLignes = sim::Forme::AvecChecksum;
    sim::Chrono avec(config);
    EXPECT_EQ(avec.Encadrer("AK"), "AK\t008C\r\n");
    // Imposed, it also holds for frames of the other form.
    EXPECT_EQ(avec.TraiterTrame("#WP 001 3"), "AK\t008C\r\n");
    sim::Chrono automatique;
    EXPECT_EQ(automatique.Encadrer("AK"), "AK\r\n");
}

TEST(SimChrono, ParametresEcritsPuisRelus) {
    struct Cas {
        const char* Ecriture;
        const char* Lecture;
        const char* Reponse;
    } cas[] = {
        {"#WP 004 02 0150", "#RP 004 02", "&P 004 02 0150\r\n"},
        {"#WP 030 5 12345", "#RP 030 5", "&P 030 5 12345\r\n"},
        {"#WP 016 4", "#RP 016", "&P 016 4\r\n"},
        {"#WP 103 02 0240", "#RP 103 02", "&P 103 02 0240\r\n"},
        {"#WP 133 01:02:03", "#RP 133", "&P 133 01:02:03\r\n"},
        {"#WP 127 1030 0000 0000 0000 0000 2999", "#RP 127",
         "&P 127 1030 0000 0000 0000 0000 2999\r\n"},
        {"#WC 003 05", "#RP 002", "&P 002 5\r\n"},
    };
    sim::Chrono c;
    for (const Cas& k : cas) {
        EXPECT_EQ(c.TraiterTrame(k.Ecriture), "AK\r\n") << k.Ecriture;
        EXPECT_EQ(c.TraiterTrame(k.Lecture), k.Reponse) << k.Lecture;
    }
    EXPECT_EQ(c.CodeVitesse(), 4);
}

TEST(SimChrono, ChaqueParametreLisibleARepond) {
    const int lisibles[] = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,
                            16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  28,  29,  30,  31,
                            32,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  101, 102, 103,
                            104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 120, 121, 122, 123,
                            124, 125, 126, 127, 128, 129, 130, 131, 132, 133};
    sim::Chrono c;
    for (int n : lisibles) {
        char trame[16], debut[16];
        std::snprintf(trame, sizeof trame, "#RP %03d", n);
        std::snprintf(debut, sizeof debut, "&P %03d ", n);
        std::string r = c.TraiterTrame(trame);
        EXPECT_EQ(r.rfind(debut, 0), 0u) << r;
        EXPECT_GT(r.size(), std::strlen(debut) + 2) << r; // carries values
    }
    // Fixed columns: parameter 37's text from column 9, parameter 131's from column 10.
    EXPECT_EQ(c.TraiterTrame("#RP 037").substr(9), "QV-860 SIMULATOR\r\n");
    EXPECT_EQ(c.TraiterTrame("#RP 131 00").substr(10), "KOVARO QV-860\r\n");
}

TEST(SimChrono, EffacementMemoireEtTelechargement) {
    sim::Config config;
    config.Memoire = {"-R 0001 0007  1 10:00:00.00000"};
    sim::Chrono c(config);
    EXPECT_EQ(c.TraiterTrame("#WC 005 12345"), "AK R\r\n"); // wrong confirmation number
    EXPECT_EQ(c.TraiterTrame("#WC 012"), "AK\r\n-R 0001 0007  1 10:00:00.00000\r\n");
    char effacer[32];
    std::snprintf(effacer, sizeof effacer, "#WC 005 %05d", ZTCOM_CODE_EFFACEMENT_MEMOIRE);
    EXPECT_EQ(c.TraiterTrame(effacer), "AK\r\n");
    EXPECT_EQ(c.EffacementsMemoire(), 1);
    EXPECT_EQ(c.TraiterTrame("#RP 038"), "&P 038 0\r\n");
    EXPECT_EQ(c.TraiterTrame("#WC 012"), "AK\r\n");
}

// Parameter 38 counts the stored times that a download sends: the lines of the memory,
// none without any, unless a parameter value given at start says otherwise; clearing the
// memory brings it to 0.
TEST(SimChrono, LesTempsStockesSontCeuxDuTelechargement) {
    const struct {
        const char* Nom;
        int Lignes;
        std::vector<std::pair<int, std::string>> Parametres;
        const char* Reponse;
    } cas[] = {
        {"six lines", 6, {}, "&P 038 6\r\n"},
        {"no memory", 0, {}, "&P 038 0\r\n"},
        {"one line", 1, {}, "&P 038 1\r\n"},
        {"given at start", 6, {{38, "500"}}, "&P 038 500\r\n"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.Nom);
        sim::Config config;
        for (int i = 1; i <= k.Lignes; ++i)
            config.Memoire.push_back("RR 0002 000" + std::to_string(i) + "   00:01:00.00000");
        config.Parametres = k.Parametres;
        sim::Chrono c(config);
        EXPECT_EQ(c.TraiterTrame("#RP 038"), k.Reponse);
        std::string attendu = "AK\r\n";
        for (const std::string& l : config.Memoire)
            attendu += l + "\r\n";
        EXPECT_EQ(c.TraiterTrame("#WC 012"), attendu);
    }
}

// Numbers of generated lines run 1 to 9998 and start again: 9999 marks an event and the
// field holds four digits. Every line has the form of a result line of the link.
TEST(SimChrono, LignesGenereesNumerotees1A9998) {
    constexpr int kN = 2 * 9998 + 3;
    const struct {
        const char* Edition;
        int Mode;
        int LignesParNumero; // lines of one number in a row
    } cas[] = {
        {"JUMPING", ZT_MODE_STOPWATCH, 1}, {"WINTER", ZT_MODE_A, 1}, {"RALLY", ZT_MODE_A, 2},
        {"RALLY", ZT_MODE_B, 2},           {"PILOT", ZT_MODE_A, 2},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(std::string(k.Edition) + " " + std::to_string(k.Mode));
        const auto etapes =
            sim::LignesDeResultats(kN, 1000.0, sim::NumSerieEdition(k.Edition), k.Mode);
        std::vector<int> numeros;
        for (const sim::Etape& e : etapes) {
            if (e.Type != sim::Etape::Message) continue;
            if (e.Texte.rfind("!T ", 0) == 0) continue; // a take-off carries no number
            ASSERT_EQ(e.Texte.size(), 29u) << e.Texte;
            ASSERT_EQ(e.Texte.substr(12, 3), "   ") << e.Texte;
            numeros.push_back(std::stoi(e.Texte.substr(8, 4)));
        }
        ASSERT_EQ(static_cast<int>(numeros.size()),
                  k.Mode == ZT_MODE_A && std::string(k.Edition) == "PILOT" ? kN / 2 : kN);
        const int parNumero = std::string(k.Edition) == "PILOT" ? 1 : k.LignesParNumero;
        for (std::size_t i = 0; i < numeros.size(); ++i)
            ASSERT_EQ(numeros[i], static_cast<int>(i / parNumero) % 9998 + 1) << "line " << i;
    }
}

// The lines of each edition and mode that needs its own: what its race rules store.
TEST(SimChrono, LignesGenereesSelonLEditionEtLeMode) {
    const struct {
        const char* Edition;
        int Mode;
        std::vector<std::string> Lignes;
    } cas[] = {
        {"JUMPING", ZT_MODE_A, {"RR 0002 0001   00:00:30.00000", "RR 0002 0002   00:00:31.37000"}},
        {"RALLY",
         ZT_MODE_A,
         {"RR 0004 0001   10:00:00.00000", "RR 0010 0001   10:01:00.00000",
          "RR 0004 0002   10:01:00.00000", "RR 0010 0002   10:02:01.37000"}},
        {"RALLY",
         ZT_MODE_C,
         {"RR 0002 0001   10:00:00.00000", "RR 0003 0001   00:01:00.00000",
          "RR 0002 0002   10:01:00.00000", "RR 0003 0002   00:01:01.37000"}},
        {"PILOT",
         ZT_MODE_A,
         {"!T 10:00:00 23/09/10", "RR 0002 0001   00:01:00.00000", "!T 10:02:00 23/09/10",
          "RR 0002 0002   00:01:01.37000"}},
        {"PILOT", ZT_MODE_B, {"RR 0002 0001   00:00:30.00000", "RR 0002 0002   00:00:31.37000"}},
        {"SWIMMING",
         ZT_MODE_A,
         {"RR 0101 0020   00:00:30.48000", "RR 0102 0041   00:01:01.18000",
          "RR 0103 0063   00:01:32.10000", "RR 0104 0086   00:02:03.24000",
          "RR 0201 0020   00:00:30.85000"}},
        {"SWIMMING",
         ZT_MODE_B,
         {"RR 0101 0001   00:00:30.00000", "RR 0101 0002   00:00:31.37000",
          "RR 0102 0001   00:00:32.74000"}},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(std::string(k.Edition) + " " + std::to_string(k.Mode));
        std::vector<std::string> lignes;
        for (const sim::Etape& e : sim::LignesDeResultats(static_cast<int>(k.Lignes.size()), 10.0,
                                                          sim::NumSerieEdition(k.Edition), k.Mode))
            if (e.Type == sim::Etape::Message) lignes.push_back(e.Texte);
        EXPECT_EQ(lignes, k.Lignes);
    }
}

TEST(SimChrono, ModelesEtEditions) {
    EXPECT_EQ(sim::NomModele("QV-860"), "RT715");
    EXPECT_EQ(sim::NomModele("612"), "QV612");
    EXPECT_EQ(sim::NomModele("QV648"), "QV648");
    EXPECT_EQ(sim::NomModele("QV999"), "");
    EXPECT_EQ(sim::NumSerieEdition("PILOT"), sim::NumSerieEdition("7"));
    EXPECT_EQ(sim::NumSerieEdition("NONE"), -1);
}

TEST(SimScript, EtapesEtEchappements) {
    auto e = sim::LireScript(".wait 0.5\n.frame SN\n.raw A\\tB\\x00\\xff\n; comment\n\n"
                             "T* 0001 0001  1 10:00:00.00000 09000\r\n");
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].Type, sim::Etape::Pause);
    EXPECT_DOUBLE_EQ(e[0].Secondes, 0.5);
    EXPECT_EQ(e[1].Type, sim::Etape::AttendreTrame);
    EXPECT_EQ(e[1].Texte, "SN");
    EXPECT_EQ(e[2].Type, sim::Etape::Brut);
    EXPECT_EQ(e[2].Texte, std::string("A\tB\0\xff", 5));
    EXPECT_EQ(e[3].Type, sim::Etape::Message);
    EXPECT_EQ(e[3].Texte, "T* 0001 0001  1 10:00:00.00000 09000");

    auto t = sim::LignesDeTemps(3, 10.0);
    ASSERT_EQ(t.size(), 5u); // three lines, two pauses
    EXPECT_EQ(t[0].Texte.substr(0, 15), "T* 0001 0001  1");
    EXPECT_EQ(t[0].Texte.size(), 36u);
}

// ---- the simulator behind the link --------------------------------------------------

class EditionTest : public LienTest, public ::testing::WithParamInterface<int> {};

TEST_P(EditionTest, LEditionSimuleeEstCelleQueLeLienReconnait) {
    sim::Config config;
    config.NumSerie = sim::NumSerieEdition(std::to_string(GetParam()));
    ASSERT_TRUE(Connecter(2, config));
    EXPECT_EQ(ZtComG.Modele, 860);
    EXPECT_EQ(ZtComG.Edition, GetParam());
}

INSTANTIATE_TEST_SUITE_P(HuitEditions, EditionTest, ::testing::Range(0, 8));

TEST_F(LienTest, ParametresLusParLeLienSansErreur) {
    ASSERT_TRUE(Connecter(1));
    ZtComLireParam(25);
    ZtComLireInputParam(4, 1);
    ZtComLireParam(133);
    EXPECT_EQ(ZtComErreur(), 0);
    EXPECT_EQ(ZtComG.ZtComParam.NiveauBatterie, 80);
    EXPECT_EQ(ZtComG.ZtComParam.Input[0].LockTime, 50);
    EXPECT_EQ(ZtComG.ZtComParam.ZtComParamExt.ValP133[2], 30);
}

TEST_F(LienTest, LignesDeTempsACadenceToutesDecodeesDansLOrdre) {
    ASSERT_TRUE(Connecter(2));
    TempsRecus().clear();
    sim_->Jouer(sim::LignesDeTemps(25, 500.0, 1));
    ASSERT_TRUE(Pomper([] { return TempsRecus().size() >= 25; }));
    ASSERT_EQ(TempsRecus().size(), 25u);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(TempsRecus()[i].Num, i + 1);
        EXPECT_EQ(TempsRecus()[i].Type, 'T');
        EXPECT_EQ(TempsRecus()[i].Temps.NbJours, 9000);
    }
    EXPECT_EQ(ZtCrG.Entrees[0], 1); // channel 1 of a 'T' line
    EXPECT_EQ(ZtComErreur(), 0);
}

TEST_F(LienTest, MessagesSpontanesDUnScript) {
    ASSERT_TRUE(Connecter(1));
    sim_->Jouer(sim::LireScript("&E 312\n&S 005\n.wait 0.01\n&D DONE\n"));
    ASSERT_TRUE(Pomper([] { return Affiche("&D DONE"); }));
    EXPECT_EQ(ZtComG.Mode, 3);
    EXPECT_EQ(ZtQ86CrG.Etat, 0x12);
    EXPECT_EQ(ZtQ86CrG.Entrees[0], 1);
    EXPECT_EQ(ZtQ86CrG.Entrees[2], 1);
    EXPECT_EQ(ZtComErreur(), 0);
}

// Another program's serial port library closes a pseudo-terminal before it removes its
// lock file of it: the number comes free while the lock is still there. The simulator
// then hands out another device, and the link opens on it.
TEST_F(LienTest, PseudoTerminalEncoreVerrouilleParUnAutreProgrammeEvite) {
    if (access("/var/lock", W_OK) != 0) GTEST_SKIP() << "no lock folder to write in";
    // A pseudo-terminal whose number this test locks (one that another program still
    // locks is kept aside until the end).
    std::vector<int> aCote;
    std::unique_ptr<QLockFile> lock;
    int maitre = -1, esclave = -1;
    char nom[256] = {};
    for (int essai = 0; essai < 16 && !lock; ++essai) {
        ASSERT_EQ(openpty(&maitre, &esclave, nom, nullptr, nullptr), 0);
        ASSERT_EQ(std::string(nom).rfind("/dev/", 0), 0u) << nom;
        std::string verrou = nom + 5; // "pts/3": its lock file is "LCK..pts_3"
        for (char& c : verrou)
            if (c == '/') c = '_';
        lock = std::make_unique<QLockFile>(
            QString::fromLocal8Bit(("/var/lock/LCK.." + verrou).c_str()));
        if (lock->tryLock(0)) break;
        lock.reset();
        aCote.insert(aCote.end(), {maitre, esclave});
    }
    ASSERT_TRUE(lock) << "no pseudo-terminal to lock";
    close(maitre);
    close(esclave); // the number is free, its lock file still there
    EXPECT_TRUE(Connecter(2));
    EXPECT_NE(sim_ ? sim_->CheminEsclave() : std::string(), nom);
    for (int fd : aCote)
        close(fd);
}

// The qv860-sim program as a child process, found next to the test programs.
class ProgrammeSimulateur : public LienTest {
  protected:
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int statut = 0;
            waitpid(pid_, &statut, 0);
        }
        if (sortie_ != nullptr) std::fclose(sortie_);
        LienTest::TearDown();
    }

    // Starts the program and returns the slave device it prints first.
    std::string Lancer(std::vector<std::string> args) {
        int tube[2];
        if (pipe(tube) != 0) return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
        posix_spawn_file_actions_addclose(&actions, tube[0]);
        args.insert(args.begin(), "./qv860-sim");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int r = posix_spawn(&pid_, "./qv860-sim", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(tube[1]);
        if (r != 0) {
            close(tube[0]);
            pid_ = -1;
            return {};
        }
        sortie_ = fdopen(tube[0], "r");
        char ligne[256] = {};
        if (std::fgets(ligne, sizeof ligne, sortie_) == nullptr) return {};
        std::string s = ligne;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        return s;
    }

    pid_t pid_ = -1;
    std::FILE* sortie_ = nullptr;
};

TEST_F(ProgrammeSimulateur, RepondEtJoueSonScript) {
    const char* nomScript = "link_test_script.txt";
    {
        std::ofstream f(nomScript);
        f << "; sent once the program has probed\n.frame SN\n.wait 0.05\n&D FROM SCRIPT\n";
    }
    std::string device = Lancer(
        {"--model", "QV624", "--serial", "4242", "--version", "V777", "--script", nomScript});
    ASSERT_FALSE(device.empty());
    const char* d = device.c_str();
    PlatPortsDefinirExtra(&d, 1);
    ZtComG.Port = PlatPortDuDevice(d);
    ZtComG.Vitesse = 9600;

    ASSERT_EQ(ZtComOuvrir(2), 0);
    EXPECT_EQ(ZtComG.Modele, 624);
    EXPECT_EQ(ZtComG.NumSerie, 4242);
    EXPECT_STREQ(ZtComG.Version, "V777");
    EXPECT_TRUE(Pomper([] { return Affiche("&D FROM SCRIPT"); }));
    std::remove(nomScript);
}

// CPU time (user and system) the process has used so far, in seconds.
double TempsProcesseur(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::size_t fin = stat.rfind(')');
    if (fin == std::string::npos) return -1;
    // After the name: state, then fields 4 to 13, then utime and stime.
    std::istringstream champs(stat.substr(fin + 2));
    std::string champ;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && champs >> champ; ++i) {
        if (i == 14) utime = std::atoll(champ.c_str());
        if (i == 15) stime = std::atoll(champ.c_str());
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TEST_F(ProgrammeSimulateur, DortQuandRienNArriveApresUneTrame) {
    std::string device = Lancer({});
    ASSERT_FALSE(device.empty());
    const char* d = device.c_str();
    PlatPortsDefinirExtra(&d, 1);
    ZtComG.Port = PlatPortDuDevice(d);
    ZtComG.Vitesse = 9600;
    ASSERT_EQ(ZtComOuvrir(2), 0); // a frame and its reply

    const double avant = TempsProcesseur(pid_);
    ASSERT_GE(avant, 0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double apres = TempsProcesseur(pid_);
    // Idle it sleeps: a busy loop burns the whole second.
    EXPECT_LT(apres - avant, 0.3) << "CPU seconds over one second of idling";
}

// The mode at start, by the names the program shows.
TEST_F(ProgrammeSimulateur, ModeDeDepartParSonNom) {
    std::string device = Lancer({"--mode", "RALLY B", "--edition", "RALLY"});
    ASSERT_FALSE(device.empty());
    const char* d = device.c_str();
    PlatPortsDefinirExtra(&d, 1);
    ZtComG.Port = PlatPortDuDevice(d);
    ZtComG.Vitesse = 9600;
    ASSERT_EQ(ZtComOuvrir(2), 0);
    EXPECT_EQ(ZtComG.Edition, ZT_EDITION_RALLY);
    ZtComLireParam(2);
    ZtComAttendreAck();
    EXPECT_TRUE(Pomper([] { return ZtComG.Mode == ZT_MODE_B; }, 5.0)) << ZtComG.Mode;
}

// Every mode and edition name of the program's own tables gives its number, for every
// edition; the sport modes also by their letter.
TEST(SimChrono, ModesEtEditionsAuxNomsQueLeProgrammeMontre) {
    for (int e = 0; e < ZT_NB_EDITIONS; ++e) {
        SCOPED_TRACE(Q86TxtTypeG[e]);
        const int numSerie = sim::NumSerieEdition(Q86TxtTypeG[e]);
        EXPECT_EQ(sim::EditionDuNumSerie(numSerie), e);
        EXPECT_EQ(sim::NumSerieEdition(std::to_string(e)), numSerie);
        for (int m = ZT_MODE_STOPWATCH; m <= ZT_MODE_DATE; ++m) {
            const std::string nom = Q86TxtMode(e, m);
            SCOPED_TRACE(nom);
            if (nom.empty()) {
                EXPECT_EQ(sim::ModeDuNom(std::to_string(m), e), -1);
                EXPECT_EQ(sim::ModeDuNom(std::string(1, static_cast<char>('A' + m - ZT_MODE_A)), e),
                          -1);
                continue;
            }
            EXPECT_EQ(sim::ModeDuNom(nom, e), m);
            EXPECT_EQ(sim::ModeDuNom(std::to_string(m), e), m);
            EXPECT_NE(sim::NomsDesModes(e).find(nom + " (" + std::to_string(m) + ")"),
                      std::string::npos)
                << sim::NomsDesModes(e);
            if (m >= ZT_MODE_A && m <= ZT_MODE_C) {
                EXPECT_EQ(sim::ModeDuNom(nom.substr(nom.size() - 1), e), m);
            }
        }
        EXPECT_EQ(sim::ModeDuNom("SET DATE", e), ZT_MODE_SET_DATE);
        EXPECT_EQ(sim::ModeDuNom("SET TIME", e), ZT_MODE_SET_TIME);
        EXPECT_EQ(sim::ModeDuNom("SET CD", e), ZT_MODE_SET_CD);
    }
    EXPECT_EQ(sim::ModeDuNom("stopwatch", ZT_EDITION_JUMPING), ZT_MODE_STOPWATCH);
    EXPECT_EQ(sim::ModeDuNom("Rally a", ZT_EDITION_RALLY), ZT_MODE_A);
    EXPECT_EQ(sim::NumSerieEdition("swimming"), sim::NumSerieEdition("SWIMMING"));

    // Anything else is no mode: not a number out of the range, not another edition's name.
    for (const char* faux : {"12", "10", "-1", "03", "3x", "", "X", "A ", " A", "D", "STOP",
                             "JUMPING A", "SET", "SET A", "RALLYA"}) {
        SCOPED_TRACE(faux);
        EXPECT_EQ(sim::ModeDuNom(faux, ZT_EDITION_RALLY), -1);
    }
    for (const char* faux : {"8", "-1", "RALY", "", "JUMPING A", "07"}) {
        SCOPED_TRACE(faux);
        EXPECT_EQ(sim::NumSerieEdition(faux), -1);
    }
}

// What the program prints and how it ends, within a bound: a fault that makes it run on
// instead of refusing is stopped by `timeout`.
struct Sortie {
    std::string Texte;
    int Statut = -1;
};
Sortie Executer(const std::string& arguments) {
    Sortie s;
    std::FILE* p = popen(("timeout 10 ./qv860-sim " + arguments + " 2>&1").c_str(), "r");
    if (p == nullptr) return s;
    char tampon[4096];
    std::size_t n;
    while ((n = std::fread(tampon, 1, sizeof tampon, p)) > 0)
        s.Texte.append(tampon, n);
    const int statut = pclose(p);
    s.Statut = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    return s;
}

TEST(ProgrammeSimulateurAide, RefuseUnModeOuUneEditionQuIlNeConnaitPas) {
    const struct {
        const char* Arguments;
        const char* Message; // the start of the error
        const char* Liste;   // a name the error offers
    } cas[] = {
        {"--mode 12", "qv860-sim: unknown mode \"12\"; modes: STOPWATCH (0)", "SET CD (9)"},
        {"--mode Z", "qv860-sim: unknown mode \"Z\"", "JUMPING A (3)"},
        {"--edition PILOT --mode C", "qv860-sim: unknown mode \"C\"", "PILOT B (4)"},
        {"--mode 'JUMPING A' --edition RALLY", "qv860-sim: unknown mode \"JUMPING A\"",
         "RALLY A (3)"},
        {"--edition RALY", "qv860-sim: unknown edition \"RALY\"; editions: JUMPING (0)",
         "PILOT (7)"},
        {"--edition 9", "qv860-sim: unknown edition \"9\"", "RALLY (4)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Arguments);
        const Sortie s = Executer(c.Arguments);
        EXPECT_EQ(s.Statut, 2);
        EXPECT_EQ(s.Texte.rfind(c.Message, 0), 0u) << s.Texte;
        EXPECT_NE(s.Texte.find(c.Liste), std::string::npos) << s.Texte;
    }
    // The help gives the names and their numbers.
    const Sortie aide = Executer("--help");
    EXPECT_EQ(aide.Statut, 0);
    for (const char* nom : {"STOPWATCH (0", "SET CD (9)", "RALLY A", "PILOT (7)", "JUMPING (0)"})
        EXPECT_NE(aide.Texte.find(nom), std::string::npos) << nom;
}

// Waits at most `secondes` for the child to end: its exit status, or -1 when it had to
// be killed.
int AttendreFin(pid_t pid, double secondes) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
    int statut = 0;
    while (waitpid(pid, &statut, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > fin) {
            kill(pid, SIGKILL);
            waitpid(pid, &statut, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

// With --exit-after-script every line reaches a reader that reads slowly, run after run;
// the simulator then ends by itself.
TEST_F(ProgrammeSimulateur, SortieApresScriptToutEstLu) {
    const std::string nom = "link_test_500_" + std::to_string(getpid()) + ".txt";
    const char* nomScript = nom.c_str();
    constexpr int kLignes = 500;
    {
        std::ofstream f(nomScript);
        for (int i = 1; i <= kLignes; ++i) {
            char ligne[64];
            std::snprintf(ligne, sizeof ligne, "RR 0002 %04d   00:01:05.25000\n", i);
            f << ligne;
        }
    }
    for (int essai = 0; essai < 4; ++essai) {
        SCOPED_TRACE(essai);
        std::string device = Lancer({"--script", nomScript, "--exit-after-script"});
        ASSERT_FALSE(device.empty());
        const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0) << device << ": " << std::strerror(errno);
        // A reader that takes its time, as a busy program does: a piece of the lines
        // every quarter of a second, while the rest waits in the pseudo-terminal.
        std::string lu;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0) break;
            char tampon[2048];
            const ssize_t n = read(fd, tampon, sizeof tampon);
            if (n <= 0) break; // hung up: the simulator closed its side
            lu.append(tampon, static_cast<std::size_t>(n));
        }
        close(fd);
        int lignes = 0;
        for (std::size_t i = 0; (i = lu.find("RR 0002 ", i)) != std::string::npos; ++i)
            ++lignes;
        EXPECT_EQ(lignes, kLignes);
        EXPECT_EQ(AttendreFin(pid_, 30), 0);
        pid_ = -1;
        std::fclose(sortie_);
        sortie_ = nullptr;
    }
    // Nobody reads: it still ends, 5 s after the last byte that could be written.
    ASSERT_FALSE(Lancer({"--script", nomScript, "--exit-after-script"}).empty());
    EXPECT_EQ(AttendreFin(pid_, 30), 0);
    pid_ = -1;
    std::remove(nomScript);
}

// --rate HZ is the rate the reader gets: HZ lines a second over two seconds, paced by the
// clock (no drift at a high rate), and no burst of lines sent ahead while the reader did
// not read (a program that starts reading late, as one busy connecting does); a reader that
// stops a few milliseconds now and then, as on a busy machine, still gets the rate.
struct CasCadence {
    int Cadence;
    int RetardMs; // before the reader first reads, once it has sent its frame
    int HoquetMs; // the reader stops that long after every tenth line, as on a busy machine
};

TEST_F(ProgrammeSimulateur, LaCadenceEstCelleQueLeLecteurRecoit) {
    const CasCadence cas[] = {{100, 0, 0}, {300, 0, 0}, {100, 2000, 0}, {300, 0, 15}};
    for (const CasCadence& c : cas) {
        SCOPED_TRACE(std::to_string(c.Cadence) + " lines/s, reader late by " +
                     std::to_string(c.RetardMs) + " ms, stopping " + std::to_string(c.HoquetMs) +
                     " ms every tenth line");
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            AttendreFin(pid_, 10);
            pid_ = -1;
            std::fclose(sortie_);
            sortie_ = nullptr;
        }
        const std::string device = Lancer({"--rate", std::to_string(c.Cadence), "--count", "5000"});
        ASSERT_FALSE(device.empty());
        const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0) << device << ": " << std::strerror(errno);
        termios t{};
        ASSERT_EQ(tcgetattr(fd, &t), 0);
        cfmakeraw(&t);
        ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
        // A frame, as the program sends when it connects: the lines start 1 s after it.
        ASSERT_EQ(write(fd, "#SN\r\n", 5), 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.RetardMs));
        using Horloge = std::chrono::steady_clock;
        const auto Limite = Horloge::now() + std::chrono::seconds(10);
        Horloge::time_point premiere{};
        bool vue = false;
        int lignes = 0;
        std::string reste;
        for (;;) {
            const auto maintenant = Horloge::now();
            if (maintenant > Limite) break;
            if (vue && maintenant - premiere >= std::chrono::seconds(2)) break;
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char tampon[4096];
            const ssize_t n = read(fd, tampon, sizeof tampon);
            if (n <= 0) continue;
            const auto lu = Horloge::now();
            reste.append(tampon, static_cast<std::size_t>(n));
            std::size_t lf;
            while ((lf = reste.find('\n')) != std::string::npos) {
                bool hoquet = false;
                if (reste.rfind("RR ", 0) == 0) {
                    if (!vue) premiere = lu;
                    vue = true;
                    if (lu - premiere < std::chrono::seconds(2)) ++lignes;
                    hoquet = c.HoquetMs > 0 && lignes % 10 == 0;
                }
                reste.erase(0, lf + 1);
                if (hoquet) std::this_thread::sleep_for(std::chrono::milliseconds(c.HoquetMs));
            }
        }
        close(fd);
        ASSERT_TRUE(vue) << "no generated line came";
        const double parSeconde = lignes / 2.0;
        EXPECT_NEAR(parSeconde, c.Cadence, 0.15 * c.Cadence);
        std::printf("[ figures  ] --rate %d, reader late by %d ms, stopping %d ms: %.1f lines/s\n",
                    c.Cadence, c.RetardMs, c.HoquetMs, parSeconde);
    }
}

TEST(ProgrammeSimulateurAide, AfficheSonUsage) {
    std::FILE* p = popen("./qv860-sim --help", "r");
    ASSERT_NE(p, nullptr);
    char ligne[256] = {};
    ASSERT_NE(std::fgets(ligne, sizeof ligne, p), nullptr);
    EXPECT_EQ(std::string(ligne).rfind("usage: qv860-sim", 0), 0u);
    char reste[4096];
    while (std::fgets(reste, sizeof reste, p) != nullptr) {
    }
    EXPECT_EQ(pclose(p), 0);
}

} // namespace
