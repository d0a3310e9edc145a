// The lines that the simulator generates with --rate HZ --count N: result lines of the
// edition and mode it simulates, held back until the program has connected, so that the
// program records every one of them, the first included.
#include "E2eEssai.h"

#include <fstream>
#include <sstream>

using namespace e2e;

namespace {

struct CasGeneres {
    const char* Nom;
    const char* Edition;
    int Mode;
};

void PrintTo(const CasGeneres& c, std::ostream* os) {
    *os << c.Nom;
}

const CasGeneres kGeneres[] = {
    {"JumpingStopwatch", "JUMPING", ZT_MODE_STOPWATCH},
    {"WinterB", "WINTER", ZT_MODE_B},
    {"CircuitA", "CIRCUIT", ZT_MODE_A},
    {"RallyA", "RALLY", ZT_MODE_A},
    {"SwimmingB", "SWIMMING", ZT_MODE_B},
    {"PilotA", "PILOT", ZT_MODE_A},
};

// Rows of the time list that are results themselves: heat headers, laps, differences
// and run times left out.
int ResultatsListe() {
    int n = 0;
    for (int i = 1; i <= ChrG.Nb; ++i) {
        const ZtChrChrono& r = ChrG.Tab[i];
        if (r.Type == 'R' && r.Etat == 'R' && r.Canal[0] != 'D') ++n;
    }
    return n;
}

class Generees : public Banc, public ::testing::WithParamInterface<CasGeneres> {};

TEST_P(Generees, EveryGeneratedLineIsRecordedFromTheFirstOn) {
    const CasGeneres& c = GetParam();
    constexpr int kNombre = 12;
    ASSERT_NO_FATAL_FAILURE(Demarrer(c.Edition, c.Mode));
    // Queued before the program is started, as the simulator program does.
    sim::Config config;
    config.NumSerie = sim::NumSerieEdition(c.Edition);
    config.Mode = c.Mode;
    sim_->Jouer(sim::LignesGenerees(config, sim::Generees::Resultats, kNombre, 50.0));
    Scenario s;
    Connecter(s);
    int vus = -1;
    ZtChrTime premier{};
    s.Etape("all lines recorded", Jusqua("every generated line in the time list", [&] {
                vus = ResultatsListe();
                return vus >= kNombre && sim_->AttendreEnvoi(0.0);
            }));
    s.Etape("the first one", [&] {
        for (int i = 1; i <= ChrG.Nb; ++i)
            if (ChrG.Tab[i].Type == 'R' && ChrG.Tab[i].Canal[0] != 'D') {
                premier = ChrG.Tab[i].Temps;
                break;
            }
        vus = ResultatsListe();
        return true;
    });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(vus, kNombre);
    if (std::string(c.Edition) != "SWIMMING") {
        // The first line's time is 30 s (SWIMMING B stores the faster swimmer first).
        EXPECT_EQ(premier.Seconde, 30);
        EXPECT_EQ(premier.Minute, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, Generees, ::testing::ValuesIn(kGeneres),
                         [](const ::testing::TestParamInfo<CasGeneres>& i) { return i.param.Nom; });

// The example script of the README, played as qv860-sim --edition JUMPING --script plays
// it: its three results reach the time list and the race table; every line of it is
// in the README as it stands.
TEST_F(Banc, TheReadmeExampleScriptFillsTheRaceTable) {
    auto Lire = [](const std::string& Nom) {
        std::ifstream f(Nom, std::ios::binary);
        std::stringstream b;
        b << f.rdbuf();
        return b.str();
    };
    const std::string script =
        Lire(std::string(SOURCES_DIR) + "/tools/simulator/examples/results.txt");
    const std::string readme = Lire(std::string(SOURCES_DIR) + "/README.md");
    ASSERT_FALSE(script.empty());
    std::istringstream lignes(script);
    for (std::string l; std::getline(lignes, l);)
        EXPECT_NE(readme.find("    " + l + "\n"), std::string::npos) << l;

    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    sim_->Jouer(sim::LireScript(script));
    Scenario s;
    Connecter(s);
    s.Etape("script sent", Jusqua("the script sent", [this] { return sim_->AttendreEnvoi(0.0); }));
    s.Etape("three rows", Jusqua("three rows in the time list", [] { return ChrG.Nb == 3; }));
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    std::vector<std::string> course;
    s.Etape("race window", Jusqua("the race window", [&] {
                if (progtest::Panel("FQ86R") <= 0) return false;
                course = Joindre(TableCourse());
                return true;
            }));
    s.Etape("race quit", Clic("FQ86R", FQ86R_QUITTER));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(course,
              (std::vector<std::string>{"    5||||||         65.25", "    6||||||         31.50",
                                        "    7||||||         70.00"}));
}

} // namespace
