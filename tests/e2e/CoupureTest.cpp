// A run killed while times arrive: the program runs in a child process of its own (this
// test program started again on the case below), connects to the simulated chronometer,
// receives results, and is killed with SIGKILL once they are in its time list. The time
// file then holds them all, and the file left by the previous run is kept beside it,
// byte for byte.
#include <QProcess>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "E2eEssai.h"

using namespace e2e;

namespace {

const char* const kVariable = "QV860_COUPURE";

// The file of the previous run: three records of its own.
std::string Precedent() {
    std::string f(4 + 3 * 40, 'p');
    f[0] = 3;
    f[1] = f[2] = f[3] = '\0';
    return f;
}

const std::vector<std::string> kResultats = {
    Resultat("RR", 2, 1, "00:01:01.00000"),
    Resultat("RR", 3, 2, "00:01:02.50000"),
    Resultat("IR", 4, 3, "00:00:59.75000"),
    Resultat("RR", 5, 4, "00:01:04.00000"),
};

class Coupure : public Banc {};

// The run in the child. It writes the path of its program folder into the file named by
// QV860_COUPURE once its list holds the results, then runs on until it is killed.
TEST_F(Coupure, DISABLED_RunUntilKilled) {
    const char* Signal = std::getenv(kVariable);
    if (!Signal) GTEST_SKIP() << "run by Killed.TheTimeFileHoldsEveryTimeReceived only";
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    std::filesystem::create_directories(d_.Chemin() + "/Chronos");
    d_.Ecrire("Chronos/Chrono.q86tps", Precedent());
    Scenario s(120);
    Connecter(s);
    Envoyer(s, kResultats);
    s.Etape("times in the list", Jusqua("the four results", [] { return ChrG.Nb == 4; }));
    s.Etape("tell the parent", [&] {
        std::ofstream(std::string(Signal) + ".tmp") << d_.Chemin();
        std::filesystem::rename(std::string(Signal) + ".tmp", Signal);
        return true;
    });
    s.Repos(60.0);
    s.Lancer();
}

TEST(Killed, TheTimeFileHoldsEveryTimeReceived) {
    char Modele[] = "/tmp/qv860-coupure-XXXXXX";
    ASSERT_NE(::mkdtemp(Modele), nullptr);
    const std::filesystem::path Rep = Modele;
    const std::string Signal = (Rep / "pret").string();

    QProcess Enfant;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(kVariable, QString::fromStdString(Signal));
    Env.insert("QT_QPA_PLATFORM", "offscreen");
    // This program may run as one share of its cases among several (CTest): the child
    // runs its one case whole, whatever share the parent has.
    for (const char* v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        Env.remove(v);
    Enfant.setProcessEnvironment(Env);
    Enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Enfant.start(
        QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
        {"--gtest_filter=Coupure.DISABLED_RunUntilKilled", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(Enfant.waitForStarted(10000));

    // The results are in the child's list: within a second they are on disk.
    const bool Pret = AttendreSansEvenements(
        [&] { return std::filesystem::exists(Signal) || Enfant.state() != QProcess::Running; },
        60.0);
    const std::string Dossier = LireFichier(Signal);
    EXPECT_TRUE(Pret && !Dossier.empty()) << "the child never had the results in its list";
    // A second for the list to reach its file, and room for a loaded machine.
    Delay(2.5);
    ASSERT_EQ(::kill(static_cast<pid_t>(Enfant.processId()), SIGKILL), 0);
    Enfant.waitForFinished(10000);
    EXPECT_EQ(Enfant.exitStatus(), QProcess::CrashExit);
    ASSERT_FALSE(Dossier.empty());

    const std::filesystem::path Chronos = std::filesystem::path(Dossier) / "Chronos";
    const std::string Temps = LireFichier(Chronos / "Chrono.q86tps");
    ASSERT_EQ(Temps.size(), 4u + 4 * 40u);
    EXPECT_EQ(Temps.substr(0, 4), std::string("\x04\0\0\0", 4));
    for (int i = 0; i < 4; ++i) {
        int32_t Num = 0;
        std::memcpy(&Num, Temps.data() + 4 + 40 * i, 4);
        EXPECT_EQ(Num, i + 1);
    }
    // The previous run's file, kept under its date, and nothing else beside the list.
    std::vector<std::string> Gardes;
    for (const auto& e : std::filesystem::directory_iterator(Chronos))
        if (e.path().filename() != "Chrono.q86tps") Gardes.push_back(e.path().string());
    ASSERT_EQ(Gardes.size(), 1u);
    EXPECT_TRUE(std::regex_match(std::filesystem::path(Gardes[0]).filename().string(),
                                 std::regex(R"(Chrono_\d{4}-\d{2}-\d{2}_\d{6}\.q86tps)")))
        << Gardes[0];
    EXPECT_EQ(LireFichier(Gardes[0]), Precedent());

    std::filesystem::remove_all(Dossier);
    std::filesystem::remove_all(Rep);
}

} // namespace
