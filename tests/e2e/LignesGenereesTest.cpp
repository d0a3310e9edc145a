// The lines that the simulator generates with --rate HZ --count N: result lines of the
// edition and mode it simulates, held back until the program has connected, so that the
// program records every one of them, the first included, and the race table holds what
// the README says for that edition and mode; and the memory download of --memory FILE.
#include "E2eEssai.h"
#include "GenTxt.h"
#include "Q86Txt.h"

#include <algorithm>
#include <cctype>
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

// Rows of the time list that are lines of the chronometer (results and take-off clock
// records): heat headers, laps, differences and run times left out.
bool LigneDuChrono(const ZtChrChrono& r) {
    return r.Type != 'X' && r.Type != 'D' && r.Canal[0] != 'D';
}
int LignesListe() {
    int n = 0;
    for (int i = 1; i <= ChrG.Nb; ++i)
        if (LigneDuChrono(ChrG.Tab[i])) ++n;
    return n;
}

// Hours, minutes and seconds of the time a line carries ("hh:mm:ss").
std::string HeureDe(const std::string& Ligne) {
    const std::size_t p = Ligne.find(':');
    return p == std::string::npos || p < 2 ? "" : Ligne.substr(p - 2, 8);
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
    const std::vector<sim::Etape> lignes =
        sim::LignesGenerees(config, sim::Generees::Resultats, kNombre, 50.0);
    ASSERT_GE(lignes.size(), 2u);
    ASSERT_EQ(lignes[1].Type, sim::Etape::Message);
    const std::string heurePremiere = HeureDe(lignes[1].Texte);
    sim_->Jouer(lignes);
    Scenario s;
    Connecter(s);
    int vus = -1;
    std::string premiere;
    s.Etape("all lines recorded", Jusqua("every generated line in the time list", [&] {
                vus = LignesListe();
                return vus >= kNombre && sim_->AttendreEnvoi(0.0);
            }));
    s.Etape("the first one", [&] {
        for (int i = 1; i <= ChrG.Nb; ++i)
            if (LigneDuChrono(ChrG.Tab[i])) {
                const ZtChrTime& t = ChrG.Tab[i].Temps;
                char h[16];
                std::snprintf(h, sizeof h, "%02d:%02d:%02d", t.Heure, t.Minute, t.Seconde);
                premiere = h;
                break;
            }
        vus = LignesListe();
        return true;
    });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(vus, kNombre);
    // SWIMMING B stores the faster swimmer of a lap first.
    if (std::string(c.Edition) != "SWIMMING") {
        EXPECT_EQ(premiere, heurePremiere);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, Generees, ::testing::ValuesIn(kGeneres),
                         [](const ::testing::TestParamInfo<CasGeneres>& i) { return i.param.Nom; });

// What the race table holds after the generated lines of an edition and a mode: the rows
// that the README and the manuals promise for kLignes lines.
struct CasCourse {
    const char* Edition;
    int Mode;
    int Lignes; // rows of the race table
    int Liste;  // lines of the chronometer in the time list
};

constexpr int kLignes = 8;
constexpr int kTous = kLignes;         // one record per line
constexpr int kPaires = kLignes / 2;   // one record per two lines (a car, a flight)
constexpr int kRien = 0;               // the mode stores no race record
constexpr int kNageursA = kLignes / 4; // SWIMMING A: swimmers of 4 laps each

const char* const kNomsModes[] = {"Stopwatch", "Time", "Cd",      "A",       "B",
                                  "C",         "Date", "SetDate", "SetTime", "SetCd"};

std::string NomCas(const CasCourse& c) {
    std::string e = c.Edition;
    for (std::size_t i = 1; i < e.size(); ++i)
        e[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(e[i])));
    return e + kNomsModes[c.Mode];
}

void PrintTo(const CasCourse& c, std::ostream* os) {
    *os << NomCas(c);
}

std::vector<CasCourse> CasCourses() {
    // Modes where every edition stores each line as it comes, and where none stores any.
    std::vector<CasCourse> v;
    for (const char* e :
         {"JUMPING", "WINTER", "CIRCUIT", "INDUSTRY", "RALLY", "ATHLETICS", "SWIMMING", "PILOT"}) {
        v.push_back({e, ZT_MODE_STOPWATCH, kTous, kTous});
        v.push_back({e, ZT_MODE_TIME, kTous, kTous});
        v.push_back({e, ZT_MODE_CD, kRien, kTous});
    }
    const CasCourse sport[] = {
        {"JUMPING", ZT_MODE_A, kTous, kTous},
        {"JUMPING", ZT_MODE_B, kTous, kTous},
        {"JUMPING", ZT_MODE_C, kTous, kTous},
        {"WINTER", ZT_MODE_A, kTous, kTous},
        {"WINTER", ZT_MODE_B, kTous, kTous},
        {"WINTER", ZT_MODE_C, kTous, kTous},
        {"CIRCUIT", ZT_MODE_A, kTous, kTous},
        {"CIRCUIT", ZT_MODE_B, kTous, kTous},
        {"CIRCUIT", ZT_MODE_C, kTous, kTous},
        {"INDUSTRY", ZT_MODE_A, kTous, kTous},
        {"INDUSTRY", ZT_MODE_B, kTous, kTous},
        {"INDUSTRY", ZT_MODE_C, kTous, kTous},
        // A start and a finish per car.
        {"RALLY", ZT_MODE_A, kPaires, kTous},
        {"RALLY", ZT_MODE_B, kPaires, kTous},
        {"RALLY", ZT_MODE_C, kPaires, kTous},
        {"ATHLETICS", ZT_MODE_A, kTous, kTous},
        {"ATHLETICS", ZT_MODE_B, kTous, kTous},
        {"ATHLETICS", ZT_MODE_C, kTous, kTous},
        // A total and an average row per swimmer.
        {"SWIMMING", ZT_MODE_A, kTous + 2 * kNageursA, kTous},
        // A heat header and the two swimmers' totals, then the laps.
        {"SWIMMING", ZT_MODE_B, 3 + kTous, kTous},
        // A header for the run.
        {"SWIMMING", ZT_MODE_C, 1 + kTous, kTous},
        // A take-off clock reply and the flight time per flight; PILOT B keeps no race
        // record.
        {"PILOT", ZT_MODE_A, kPaires, kTous},
        {"PILOT", ZT_MODE_B, kRien, kTous},
    };
    v.insert(v.end(), std::begin(sport), std::end(sport));
    return v;
}

class GenereesCourse : public Banc, public ::testing::WithParamInterface<CasCourse> {};

TEST_P(GenereesCourse, TheRaceTableHoldsTheRowsTheManualPromises) {
    const CasCourse& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Demarrer(c.Edition, c.Mode));
    Scenario s;
    Connecter(s);
    // Once connected the program is at rest: the lines need not wait for its quiet (the
    // cases above show that they do).
    s.Etape("generated lines", [&] {
        sim_->Jouer(
            sim::LignesDeResultats(kLignes, 500.0, sim::NumSerieEdition(c.Edition), c.Mode));
        return true;
    });
    // Sent behind the generated lines: once it is decoded, they all are.
    Envoyer(s, {});
    int resultats = -1;
    std::vector<std::string> course;
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("race window", Jusqua("the race window", [&] {
                if (progtest::Panel("FQ86R") <= 0) return false;
                resultats = LignesListe();
                course = Joindre(TableCourse());
                const std::string e = c.Edition;
                if (c.Mode >= ZT_MODE_A && (e == "RALLY" || e == "PILOT" || e == "SWIMMING"))
                    progtest::Photo("FQ86R", ("e2e_generated_" + NomCas(c)).c_str());
                return true;
            }));
    s.Etape("race quit", Clic("FQ86R", FQ86R_QUITTER));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(resultats, c.Liste);
    std::string rangees;
    for (const std::string& l : course)
        rangees += "\n" + l;
    EXPECT_EQ(static_cast<int>(course.size()), c.Lignes) << rangees;
}

INSTANTIATE_TEST_SUITE_P(EditionsEtModes, GenereesCourse, ::testing::ValuesIn(CasCourses()),
                         [](const ::testing::TestParamInfo<CasCourse>& i) {
                             return NomCas(i.param);
                         });

// A download brings every line of the chronometer's memory, and the chronometer says it
// holds as many: unplugged afterwards, the link says that it is lost and nothing of a
// download cut short. Without a memory file it holds none and a download brings none.
struct CasMemoire {
    const char* Nom;
    int Lignes; // lines of the memory file
};

void PrintTo(const CasMemoire& c, std::ostream* os) {
    *os << c.Nom;
}

const CasMemoire kMemoires[] = {{"SixStoredTimes", 6}, {"NoMemoryFile", 0}};

class Memoire : public Banc, public ::testing::WithParamInterface<CasMemoire> {};

TEST_P(Memoire, ADownloadEndsOnceEveryStoredTimeHasCome) {
    const CasMemoire& c = GetParam();
    std::vector<std::string> memoire;
    for (int i = 1; i <= c.Lignes; ++i) {
        char t[32];
        std::snprintf(t, sizeof t, "00:01:%02d.00000", i);
        memoire.push_back(Resultat("RR", 2, i, t));
    }
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A, memoire));
    Scenario s;
    Connecter(s);
    s.Etape("download", Clic("FQ86", FQ86_TMAJ));
    s.Etape("yes", Repondre(FZNX_POPUP_OUI));
    int stockes = -1, recus = -1;
    s.Etape("stored times in", Jusqua("the stored times in the list", [&] {
                const std::vector<std::string> r = Recus();
                if (std::find(r.begin(), r.end(), "WC 012") == r.end()) return false;
                if (ChrG.Nb != c.Lignes || !AuRepos() || !sim_->AttendreEnvoi(0.0)) return false;
                stockes = ZtComG.ZtComParam.MemoireUtilisee;
                recus = ChrG.Nb;
                sim_->Disparaitre();
                return true;
            }));
    progtest::BoiteErreur vue;
    std::string info = "(no box)";
    s.Etape("error box", Jusqua("the lost-connection box", [&] {
                const int e = progtest::Panel("FZNX_ERR");
                if (e <= 0) return false;
                info = progtest::Texte(e, FZNX_ERR_INFO);
                return progtest::RepondreErreur(&vue, FZNX_ERR_VALIDER);
            }));
    s.Etape("box closed", [] { return progtest::Panel("FZNX_ERR") == 0; });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(stockes, c.Lignes);
    EXPECT_EQ(recus, c.Lignes);
    EXPECT_EQ(vue.Texte, std::string(GMesComG[GEN_MESCOM_LIEN_PERDU]));
    EXPECT_EQ(info.find(Q86TxtMesG[Q86_MES_CHARGEMENT_INTERROMPU]), std::string::npos) << info;
}

INSTANTIATE_TEST_SUITE_P(Telechargements, Memoire, ::testing::ValuesIn(kMemoires),
                         [](const ::testing::TestParamInfo<CasMemoire>& i) { return i.param.Nom; });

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
