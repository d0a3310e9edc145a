// Nothing the user had is lost when the program empties the time list: a STOP of the
// chronometer, a change of mode while it is stopped, the user's Clear and a chronometer of
// another edition each keep the list first as a dated time file beside the run's file in
// Chronos/. And a run's file that is a named pipe neither holds the window nor takes the
// list: its failure is told once, and the list stays.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "E2eEssai.h"
#include "Q86Txt.h"
#include "TubeNomme.h"

using namespace e2e;
using progtest::BoiteErreur;
using progtest::Panel;
using progtest::Photo;

namespace {

using R = std::vector<std::string>;

// The bytes of the time file of the list as it stands.
std::string ImageListe() {
    std::string Image(4 + sizeof(ZtChrChrono) * static_cast<std::size_t>(ChrG.Nb), '\0');
    const uint32_t n = static_cast<uint32_t>(ChrG.Nb);
    for (int i = 0; i < 4; ++i)
        Image[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    if (ChrG.Nb > 0)
        std::memcpy(&Image[4], &ChrG.Tab[1],
                    sizeof(ZtChrChrono) * static_cast<std::size_t>(ChrG.Nb));
    return Image;
}

class Conserver : public Banc {
  protected:
    // The copies the program kept in Chronos/, by name, sorted.
    R Copies() const {
        static const std::regex Forme(R"(Chrono_\d{4}-\d{2}-\d{2}_\d{6}(-\d+)?\.q86tps)");
        R v;
        std::error_code e;
        for (const auto& f : std::filesystem::directory_iterator(d_.Chemin() + "/Chronos", e))
            if (std::regex_match(f.path().filename().string(), Forme))
                v.push_back(f.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }
    std::string Copie(const std::string& Nom) const { return d_.Lire("Chronos/" + Nom); }
    // A step that notes the list's bytes just before it is emptied.
    static Scenario::Action Noter(std::string* Image) {
        return [Image] {
            *Image = ImageListe();
            return true;
        };
    }
};

// How the program empties the list in each case, once it holds two results.
enum class Comment { Stop, Mode, Effacer };

struct CasVider {
    const char* Nom;
    Comment Quoi;
};

void PrintTo(const CasVider& c, std::ostream* os) {
    *os << c.Nom;
}

class Vider : public Conserver, public ::testing::WithParamInterface<CasVider> {};

TEST_P(Vider, TheListIsKeptUnderItsDateBeforeItIsEmptied) {
    const CasVider& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    // A file of the user's own, under a name near the program's: never touched.
    d_.Ecrire("Chronos/Chrono_day1.q86tps", "mine");
    Scenario s(90);
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 5, "00:01:05.25000"), Resultat("RR", 2, 6, "00:01:07.50000")});
    const std::string Temps = "Chronos/Chrono.q86tps";
    s.Etape("the run's file", Jusqua("the run's file holding the two results",
                                     [&] { return d_.Lire(Temps).size() == 4u + 2 * 40u; }));
    std::string Avant;
    R CopiesAvant;
    s.Etape("before", [&] {
        CopiesAvant = Copies();
        return true;
    });
    s.Etape("note the list", Noter(&Avant));
    switch (c.Quoi) {
    case Comment::Stop:
        Envoyer(s, {"&E 301"});
        break;
    case Comment::Mode:
        // Stopped: the mode changes without a question.
        s.Etape("mode B",
                Jusqua("the mode ring", [] { return Choisir("FQ86", FQ86_MODE, ZT_MODE_B); }));
        break;
    case Comment::Effacer:
        s.Etape("clear", Clic("FQ86", FQ86_TEFF));
        s.Etape("yes", Repondre(FZNX_POPUP_OUI));
        break;
    }
    int Reste = -1;
    s.Etape("emptied", Jusqua("the list emptied", [&] {
                Reste = ChrG.Nb;
                return Reste == 0 && AuRepos();
            }));
    // The run's file follows the empty list within a second.
    s.Etape("the run's file emptied",
            Jusqua("the run's file empty", [&] { return d_.Lire(Temps) == std::string(4, '\0'); }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(Reste, 0);
    EXPECT_EQ(Avant.size(), 4u + 2 * 40u);
    EXPECT_EQ(CopiesAvant, R{});
    const R Gardees = Copies();
    ASSERT_EQ(Gardees.size(), 1u);
    EXPECT_EQ(Copie(Gardees[0]), Avant);
    EXPECT_EQ(Copie("Chrono_day1.q86tps"), "mine");
}

INSTANTIATE_TEST_SUITE_P(Effacements, Vider,
                         ::testing::Values(CasVider{"Stop", Comment::Stop},
                                           CasVider{"ModeChangeWhileStopped", Comment::Mode},
                                           CasVider{"ClearButton", Comment::Effacer}),
                         [](const ::testing::TestParamInfo<CasVider>& i) {
                             return std::string(i.param.Nom);
                         });

// A chronometer of another edition, and Yes: the RALLY results of the list are kept before
// the lists are cleared for the SWIMMING chronometer, as the question says.
TEST_F(Conserver, YesToAnotherEditionKeepsTheListFirst) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("RALLY", ZT_MODE_A));
    sim::Config c;
    c.NumSerie = sim::NumSerieEdition("SWIMMING");
    c.Mode = ZT_MODE_B;
    auto Nage = std::make_unique<sim::SimPty>(std::move(c));
    ASSERT_TRUE(Nage->Demarrer());
    Scenario s(120);
    Connecter(s);
    Envoyer(s, {Resultat("RR", 4, 21, "10:00:00.00000"), Resultat("RR", 10, 21, "10:05:30.50000")});
    std::string Avant;
    s.Etape("note the list", Noter(&Avant));
    s.Etape("toggle off", Clic("FQ86", FQ86_BP_ON));
    s.Etape("disconnect, yes", Repondre(FZNX_POPUP_OUI));
    s.Etape("disconnected",
            Jusqua("the link closed", [] { return ZtComG.TypeCom == 0 && AuRepos(); }));
    s.Etape("the swimming chronometer plugged in", [&] {
        d_.EcrirePorts({Nage->CheminEsclave()});
        return true;
    });
    progtest::EtapesConnexion(s);
    std::string Question;
    s.Etape("question", Jusqua("the question on the other edition", [&] {
                const int p = Panel("FZNX_POPUP");
                if (p <= 0) return false;
                Question = progtest::Texte(p, FZNX_POPUP_TXT);
                Photo("FZNX_POPUP", "e2e_copies_edition_question");
                return progtest::Cliquer(p, FZNX_POPUP_OUI);
            }));
    s.Etape("connected", Jusqua("the swimming chronometer connected", [] {
                return ZtComG.TypeCom == 2 && ZtComG.Mode == ZT_MODE_B && AuRepos();
            }));
    int Reste = -1;
    s.Etape("emptied", [&] {
        Reste = ChrG.Nb;
        return true;
    });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(Question, Q86TxtMesG[Q86_MES_AUTRE_EDITION]);
    EXPECT_NE(Question.find("Yes first keeps a dated copy of the time list in Chronos/."),
              std::string::npos)
        << Question;
    EXPECT_EQ(Reste, 0);
    // The RALLY A start, its finish and the difference row the program derived.
    EXPECT_EQ(Avant.size(), 4u + 3 * 40u);
    const R Gardees = Copies();
    ASSERT_EQ(Gardees.size(), 1u);
    EXPECT_EQ(Copie(Gardees[0]), Avant);
}

// The run's file is a named pipe: the first result's write neither opens it nor waits for
// it. The failure is named once while the run goes on (and once more at the exit, as for
// any run's file that cannot be written), the results keep coming into the list, and the
// pipe stays a pipe.
TEST_F(Conserver, ARunsFileThatIsAPipeIsToldOnceAndTheListStays) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    std::filesystem::create_directories(d_.Chemin() + "/Chronos");
    TubeNomme Tube(d_.Chemin() + "/Chronos/Chrono.q86tps", std::string(4, '\0'), 6.0);
    ASSERT_TRUE(Tube.Cree());
    Scenario s(90);
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 5, "00:01:05.25000")});
    BoiteErreur Boite, Sortie;
    s.Etape("named", Jusqua("the box of the run's file", [&] {
                return progtest::RepondreErreur(&Boite, FZNX_ERR_VALIDER, "e2e_run_file_pipe");
            }));
    Envoyer(s, {Resultat("RR", 2, 6, "00:01:07.50000")});
    // Tried again every second meanwhile, without a word.
    s.Repos(2.5);
    int Liste = -1, BoiteEnCours = -1;
    s.Etape("the list", [&] {
        Liste = ChrG.Nb;
        BoiteEnCours = Panel("FZNX_ERR");
        return true;
    });
    Fermer(s);
    s.Etape("exit names it", [&] { return progtest::RepondreErreur(&Sortie, FZNX_ERR_VALIDER); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    // Nothing opened the pipe (a reader would have been held there).
    EXPECT_EQ(Tube.Servis(), 0);
    EXPECT_EQ(Liste, 2);
    EXPECT_EQ(BoiteEnCours, 0);
    EXPECT_EQ(s.Vus("FZNX_ERR"), 2);
    for (const BoiteErreur* b : {&Boite, &Sortie}) {
        EXPECT_EQ(b->Titre, "File not saved");
        EXPECT_NE(b->Texte.find("Chrono.q86tps: could not be written"), std::string::npos)
            << b->Texte;
    }
    struct stat e {};
    ASSERT_EQ(::lstat(Tube.Chemin().c_str(), &e), 0);
    EXPECT_TRUE(S_ISFIFO(e.st_mode));
}

} // namespace
