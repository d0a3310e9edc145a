// The whole program when the chronometer goes away while a settings page is open or a
// question of the main window is up: the loss is told once by the link, and every command
// of the page afterwards, or the question answered Yes, says that the connection is lost
// and changes nothing, neither the time list nor its file.
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "E2eEssai.h"
#include "Q86Param.h"

using namespace e2e;

namespace {

using progtest::BoiteErreur;

// The texts the program shows, from its own language tables.
std::string MesCom(int i) {
    return GMesComG[i];
}

class Reglages : public Banc {
  protected:
    // Six results in the list and in its file.
    void SixResultats(Scenario& s) {
        std::vector<std::string> Six;
        for (int i = 1; i <= 6; ++i) {
            char t[32];
            std::snprintf(t, sizeof t, "00:01:%02d.00000", 10 + i);
            Six.push_back(Resultat("RR", i + 1, i, t));
        }
        Envoyer(s, Six);
        s.Etape("six in the file", Jusqua("the six times in the time file",
                                          [this] { return EnregistrementsFichier() == 6; }));
    }
    // The records in the run's time file, -1 while it cannot be read whole.
    int EnregistrementsFichier() const {
        const std::string f = d_.Lire("Chronos/Chrono.q86tps");
        if (f.size() < 4) return -1;
        int32_t n = 0;
        std::memcpy(&n, f.data(), 4);
        return f.size() == 4 + 40 * static_cast<std::size_t>(n) ? n : -1;
    }
};

// Six results in the list and in its file, the Status page open, then the chronometer
// gone. Clear memory asks nothing and says that the connection is lost (a Yes to its
// question used to empty the list and the file though nothing reached the chronometer);
// Read says so too instead of doing nothing. The list, the race records and the file
// keep their six results.
TEST_F(Reglages, StatusPageCommandsWithTheChronometerGoneSayItAndKeepTheTimes) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    Scenario s(120);
    Connecter(s);
    SixResultats(s);
    s.Etape("status page", Clic("FQ86", FQ86_BP_SET_ETAT));
    s.Etape("page open", Jusqua("the status page read",
                                [] { return Q86FSetCourantG == Q86_PAGE_ETAT && AuRepos(); }));
    s.Etape("gone", [this] {
        sim_->Disparaitre();
        return true;
    });
    BoiteErreur Perte;
    s.Etape("loss told", Jusqua("the lost-connection box", [&] {
                return progtest::RepondreErreur(&Perte, FZNX_ERR_VALIDER);
            }));
    s.Etape("box closed",
            Jusqua("the box closed", [] { return progtest::Panel("FZNX_ERR") == 0; }));

    // Each command: the box it brings up, answered as a user who wants it done (Yes to a
    // question), and what the list and the file hold afterwards.
    struct Vu {
        BoiteErreur Boite;
        bool Question = false;
        int Liste = -1, Course = -1, Fichier = -1;
        bool PageOuverte = false;
    };
    Vu Effacer, Lire;
    for (const auto& Commande :
         {std::pair{FQ86_ETAT_BP_EFF_MEM, &Effacer}, {FQ86_ETAT_LIRE, &Lire}}) {
        const int Bouton = Commande.first;
        Vu* const V = Commande.second;
        s.Etape("command", Clic("FQ86_ETAT", Bouton));
        s.Etape("its box", Jusqua("a box from the command", [V, &Effacer] {
                    if (progtest::Panel("FZNX_POPUP") > 0) {
                        V->Question = true;
                        return progtest::Cliquer("FZNX_POPUP", FZNX_POPUP_OUI);
                    }
                    return progtest::RepondreErreur(&V->Boite, FZNX_ERR_VALIDER,
                                                    V == &Effacer ? "e2e_settings_clear_gone"
                                                                  : nullptr);
                }));
        s.Etape("after it", Jusqua("the command done",
                                   [] { return progtest::Panel("FZNX_ERR") == 0 && AuRepos(); }));
        // A second for a changed list to reach its file.
        s.Repos(1.5);
        s.Etape("what is left", [this, V] {
            V->Liste = ChrG.Nb;
            V->Course = Q86RaceNbCrG;
            V->Fichier = EnregistrementsFichier();
            V->PageOuverte = Q86FSetCourantG == Q86_PAGE_ETAT;
            return true;
        });
    }
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(Perte.Texte, MesCom(GEN_MESCOM_LIEN_PERDU));
    for (const Vu* V : {&Effacer, &Lire}) {
        SCOPED_TRACE(V == &Effacer ? "clear memory" : "read");
        EXPECT_FALSE(V->Question);
        EXPECT_EQ(V->Boite.Titre, MesCom(GEN_MESCOM_ERREUR_CONNEXION));
        EXPECT_EQ(V->Boite.Texte, MesCom(GEN_MESCOM_LIEN_PERDU));
        EXPECT_EQ(V->Liste, 6);
        EXPECT_EQ(V->Course, 6);
        EXPECT_EQ(V->Fichier, 6);
        EXPECT_TRUE(V->PageOuverte);
    }
    EXPECT_EQ(s.Vus("FZNX_ERR"), 3);
}

// The questions of the main window that act on the chronometer once answered Yes: the
// download of its stored times, and a change of mode while it runs (state 7).
struct CasQuestion {
    const char* Nom;
    std::function<bool()> Poser; // brings the question up; false until it could
};

class QuestionChronoParti : public Reglages, public ::testing::WithParamInterface<CasQuestion> {};

// Six results in the list and in its file, then the question; the chronometer goes away
// while it is up, and the user answers Yes. The link's own box says that the connection is
// lost, once; the list, the race records and the file keep their six results (a Yes used
// to empty all three though nothing reached the chronometer), and the mode stays.
TEST_P(QuestionChronoParti, YesSaysTheConnectionIsLostAndKeepsTheTimes) {
    ASSERT_NO_FATAL_FAILURE(
        Demarrer("JUMPING", ZT_MODE_A,
                 {Resultat("RR", 2, 1, "00:01:01.00000"), Resultat("RR", 3, 2, "00:01:02.50000")},
                 {{39, "7"}}));
    Scenario s(120);
    Connecter(s);
    SixResultats(s);
    s.Etape("ask", GetParam().Poser);
    s.Etape("question up", Jusqua("the question", [] {
                return progtest::Panel("FZNX_POPUP") > 0 && progtest::Panel("FZNX_WAIT") == 0;
            }));
    s.Etape("gone", [this] {
        sim_->Disparaitre();
        return true;
    });
    bool QuestionEncore = false;
    s.Etape("link closed", Jusqua("the link closed under the question", [&] {
                QuestionEncore = progtest::Panel("FZNX_POPUP") > 0;
                return ZtComG.TypeCom == 0;
            }));
    s.Etape("yes", Repondre(FZNX_POPUP_OUI));
    BoiteErreur Perte;
    s.Etape("loss told", Jusqua("the lost-connection box", [&] {
                return progtest::RepondreErreur(&Perte, FZNX_ERR_VALIDER);
            }));
    s.Etape("box closed",
            Jusqua("the box closed", [] { return progtest::Panel("FZNX_ERR") == 0 && AuRepos(); }));
    // A second for a changed list to reach its file.
    s.Repos(1.5);
    int Liste = -1, Course = -1, Fichier = -1, Mode = -1;
    s.Etape("what is left", [&] {
        Liste = ChrG.Nb;
        Course = Q86RaceNbCrG;
        Fichier = EnregistrementsFichier();
        Mode = ZtComG.Mode;
        return true;
    });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_TRUE(QuestionEncore);
    EXPECT_EQ(Perte.Titre, MesCom(GEN_MESCOM_ERREUR_CONNEXION));
    EXPECT_EQ(Perte.Texte, MesCom(GEN_MESCOM_LIEN_PERDU));
    EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
    EXPECT_EQ(Liste, 6);
    EXPECT_EQ(Course, 6);
    EXPECT_EQ(Fichier, 6);
    EXPECT_EQ(Mode, ZT_MODE_A);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, QuestionChronoParti,
    ::testing::Values(CasQuestion{"Download", [] { return progtest::Cliquer("FQ86", FQ86_TMAJ); }},
                      CasQuestion{"ModeRing",
                                  [] { return Choisir("FQ86", FQ86_MODE, ZT_MODE_B); }}),
    [](const ::testing::TestParamInfo<CasQuestion>& i) { return std::string(i.param.Nom); });

} // namespace
