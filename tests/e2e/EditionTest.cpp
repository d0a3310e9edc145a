// A chronometer of another sport edition connected while the lists hold results, with the
// whole program run in-process, the real connection dialog, question box and race window,
// and two simulated chronometers on pseudo-terminals: RALLY A records first, then a
// SWIMMING B chronometer. No leaves the program disconnected with the lists, the race table
// and the stored records as they were; yes clears them and connects. In each language the
// question promises, after no, only what the program still lets the user do.
#include <memory>
#include <string>
#include <vector>

#include "CadresEssai.h"
#include "E2eEssai.h"
#include "Q86Txt.h"

using namespace e2e;
using progtest::Panel;
using progtest::Photo;

namespace {

using R = std::vector<std::string>;

// RALLY A: the start of car 21 and its finish, and what the lists show of them.
const R kRallye = {Resultat("RR", 4, 21, "10:00:00.00000"),
                   Resultat("RR", 10, 21, "10:05:30.50000")};
const R kRallyeTemps = {"IT|   21|| 10 : 00 : 00.00", " R|   21|| 10 : 05 : 30.50",
                        "DT|   21||          5 : 30.50"};
const R kRallyeCourse = {"   21|||| 10:00:00.00| 10:05:30.50|    5:30.50"};
const ZtChrTime kEcartRallye{0, 5, 30, 50000, 0};

// SWIMMING B: two swimmers over two laps of heat 1, and the race table of them.
const R kNage = {Resultat("RR", 101, 1, "00:00:31.00000"), Resultat("RR", 101, 2, "00:00:30.00000"),
                 Resultat("RR", 102, 2, "00:01:05.00000"),
                 Resultat("RR", 102, 1, "00:01:02.50000")};
const R kNageCourse = {" 1 RUN",
                       " 1-01||||Total :|WIN|    1:02.50",
                       " 1-02||||Total :|      -2.50|    1:05.00",
                       " 1-02||||01|WIN|      30.00",
                       " 1-01||||01|      -1.00|      31.00",
                       " 1-01||||02|WIN|      31.50",
                       " 1-02||||02|      -3.50|      35.00"};

bool MemeTemps(const ZtChrTime& a, const ZtChrTime& b) {
    return a.Heure == b.Heure && a.Minute == b.Minute && a.Seconde == b.Seconde &&
           a.Fraction == b.Fraction && a.NbJours == b.NbJours;
}

int Valeur(int P, int Ctrl) {
    int v = -12345;
    GetCtrlVal(P, Ctrl, &v);
    return v;
}

bool Dimme(int P) {
    int v = 0;
    GetPanelAttribute(P, ATTR_DIMMED, &v);
    return v != 0;
}

// How many frames of that text the chronometer received.
int Combien(const R& Recus, const std::string& Texte) {
    int n = 0;
    for (const std::string& t : Recus)
        n += t == Texte;
    return n;
}

class AutreEdition : public Banc {
  protected:
    // The RALLY A chronometer connected, its results in the lists and the race table read
    // through the race window; then disconnected, and the SWIMMING B chronometer the only
    // port listed, connected through the dialog until the question shows.
    void JusquALaQuestion(Scenario& s) {
        Connecter(s);
        Envoyer(s, kRallye);
        LireCourse(s, &courseAvant_);
        s.Etape("toggle off", Clic("FQ86", FQ86_BP_ON));
        s.Etape("disconnect, yes", Repondre(FZNX_POPUP_OUI));
        s.Etape("disconnected", Jusqua("the link closed", [] {
                    return ZtComG.TypeCom == 0 && AuRepos() && !Dimme(Panel("FQ86"));
                }));
        s.Etape("the swimming chronometer plugged in", [this] {
            d_.EcrirePorts({nage_->CheminEsclave()});
            return true;
        });
        progtest::EtapesConnexion(s);
        s.Etape("question", Jusqua("the question on the other edition", [this] {
                    const int p = Panel("FZNX_POPUP");
                    if (p <= 0) return false;
                    question_ = progtest::Texte(p, FZNX_POPUP_TXT);
                    QCoreApplication::processEvents(); // laid out before it is measured
                    defauts_ = cadres::Verifier(p, "FZNX_POPUP");
                    Photo("FZNX_POPUP", ("e2e_edition_question" + photo_).c_str());
                    return true;
                }));
    }

    // Answers the question once it showed; without one (it never came) goes on, so that
    // the checks say what the program did instead.
    static Scenario::Action Repondre(int Bouton, const std::string& Question) {
        return [Bouton, &Question] {
            return Question.empty() || progtest::Cliquer("FZNX_POPUP", Bouton);
        };
    }
    using Banc::Repondre;

    // Connects again through the dialog as Connecter does, once the question came (without
    // it the program is still connected, and these steps are passed over).
    void Reconnecter(Scenario& s) {
        const auto Si = [this](Scenario::Action A) -> Scenario::Action {
            return [this, A] { return question_.empty() || A(); };
        };
        s.Etape("connect toggle", Si(Clic("FQ86", FQ86_BP_ON)));
        s.Etape("free ports", Si(Clic("FQ86_CON", FQ86_CON_LIBRE)));
        s.Etape("one port listed, connect", Si([] {
                    const int p = Panel("FQ86_CON");
                    int n = 0;
                    if (p <= 0 || Panel("FZNX_WAIT") > 0) return false;
                    GetNumListItems(p, FQ86_CON_PORT, &n);
                    return n == 1 && progtest::Cliquer(p, FQ86_CON_BP_OK);
                }));
        s.Etape("connected", Si(Jusqua("the link open in the chronometer's mode", [] {
                    return ZtComG.TypeCom == 2 && ZtComG.Mode == ZT_MODE_A && AuRepos();
                })));
    }

    // Opens the race window, reads its table into Table, and closes it again.
    static void LireCourse(Scenario& s, R* Table) {
        s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
        s.Etape("race window", Jusqua("the race window", [Table] {
                    if (Panel("FQ86R") <= 0) return false;
                    *Table = Joindre(TableCourse());
                    return true;
                }));
        s.Etape("race quit", Clic("FQ86R", FQ86R_QUITTER));
        s.Etape("race window hidden",
                Jusqua("the race window hidden", [] { return Panel("FQ86R") == 0; }));
    }

    void SetUp() override {
        Banc::SetUp();
        ASSERT_NO_FATAL_FAILURE(Demarrer("RALLY", ZT_MODE_A));
        sim::Config c;
        c.NumSerie = sim::NumSerieEdition("SWIMMING");
        c.Mode = ZT_MODE_B;
        nage_ = std::make_unique<sim::SimPty>(std::move(c));
        ASSERT_TRUE(nage_->Demarrer());
    }

    std::unique_ptr<sim::SimPty> nage_;
    R courseAvant_;
    std::string question_;
    std::string photo_;                   // end of the question's screenshot name
    std::vector<cadres::Defaut> defauts_; // texts of the question box that do not fit
};

TEST_F(AutreEdition, NoLeavesTheProgramDisconnectedWithTheListsAsTheyWere) {
    Scenario s(120);
    JusquALaQuestion(s);
    s.Etape("no", Repondre(FZNX_POPUP_NON, question_));
    int toggle = -1, nbTemps = -1, nbCourse = -1, edition = -1;
    bool ecartGarde = false;
    R temps, recus;
    s.Etape("left disconnected", Jusqua("the program disconnected and at rest", [&] {
                if (ZtComG.TypeCom != 0 || !AuRepos() || Dimme(Panel("FQ86"))) return false;
                toggle = Valeur(Q86FIhmG, FQ86_BP_ON);
                nbTemps = ChrG.Nb;
                nbCourse = Q86RaceNbCrG;
                edition = ZtComG.Edition;
                temps = Joindre(ListeTemps());
                recus = Textes(nage_->Trames());
                Photo("FQ86", "e2e_edition_no");
                return true;
            }));
    // Opened while not connected, the race window shows the RALLY records as they are.
    R courseApres;
    LireCourse(s, &courseApres);
    s.Etape("stored gap", [&] {
        ecartGarde = Q86RaceNbCrG == 1 && MemeTemps(Q86RaceCrG[0].TEcart, kEcartRallye);
        return true;
    });
    // The RALLY chronometer again: no question, and its next car joins the lists.
    s.Etape("the rally chronometer plugged in again", [this] {
        d_.EcrirePorts({sim_->CheminEsclave()});
        return true;
    });
    Reconnecter(s);
    Envoyer(s, {Resultat("RR", 4, 22, "10:10:00.00000"), Resultat("RR", 10, 22, "10:14:00.00000")});
    R courseRallye;
    LireCourse(s, &courseRallye);
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(question_, Q86TxtMesG[Q86_MES_AUTRE_EDITION]);
    EXPECT_EQ(courseAvant_, kRallyeCourse);
    EXPECT_EQ(toggle, 0);
    EXPECT_EQ(nbTemps, 3);
    EXPECT_EQ(nbCourse, 1);
    EXPECT_EQ(edition, ZT_EDITION_RALLY);
    EXPECT_EQ(temps, kRallyeTemps);
    // The swimming chronometer was asked who it is, and nothing more.
    EXPECT_EQ(recus, R{"SN"});
    EXPECT_EQ(courseApres, kRallyeCourse);
    EXPECT_TRUE(ecartGarde);
    // Two questions in all: the disconnection and the other edition.
    EXPECT_EQ(s.Vus("FZNX_POPUP"), 2);
    EXPECT_EQ(courseRallye,
              (R{kRallyeCourse[0], "   22|||| 10:10:00.00| 10:14:00.00|    4:00.00"}));
}

TEST_F(AutreEdition, YesClearsTheListsAndConnects) {
    Scenario s(120);
    JusquALaQuestion(s);
    s.Etape("yes", Repondre(FZNX_POPUP_OUI, question_));
    int nbTemps = -1, nbCourse = -1;
    s.Etape("connected", Jusqua("the swimming chronometer connected", [&] {
                if (ZtComG.TypeCom != 2 || ZtComG.Mode != ZT_MODE_B || !AuRepos()) return false;
                nbTemps = ChrG.Nb;
                nbCourse = Q86RaceNbCrG;
                return true;
            }));
    s.Etape("swimmers swim", [this] {
        for (const std::string& l : kNage)
            nage_->Envoyer(l);
        nage_->Envoyer("&P 038 177");
        return true;
    });
    s.Etape("lines decoded", Jusqua("the lines sent decoded",
                                    [] { return ZtComG.ZtComParam.MemoireUtilisee == 177; }));
    R course;
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("race window", Jusqua("the race window", [&] {
                if (Panel("FQ86R") <= 0) return false;
                course = Joindre(TableCourse());
                Photo("FQ86R", "e2e_edition_yes");
                return true;
            }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(question_, Q86TxtMesG[Q86_MES_AUTRE_EDITION]);
    EXPECT_EQ(courseAvant_, kRallyeCourse);
    EXPECT_EQ(nbTemps, 0);
    EXPECT_EQ(nbCourse, 0);
    EXPECT_EQ(ZtComG.Edition, ZT_EDITION_SWIMMING);
    EXPECT_EQ(course, kNageCourse);
    // Asked who it is once (the link stays open while the question is up), read once after
    // connecting.
    const R recus = Textes(nage_->Trames());
    EXPECT_EQ(Combien(recus, "SN"), 1);
    EXPECT_EQ(Combien(recus, "RP 002"), 1);
}

bool CtrlDimme(int P, int Ctrl) {
    int v = 0;
    GetCtrlAttribute(P, Ctrl, ATTR_DIMMED, &v);
    return v != 0;
}

// The little-endian 32-bit value at that offset of a file's bytes, -1 past its end.
long long Mot(const std::string& Octets, std::size_t Offset) {
    if (Octets.size() < Offset + 4) return -1;
    unsigned long long v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(Octets[Offset + static_cast<std::size_t>(i)]);
    return static_cast<long long>(v);
}

class AutreEditionLangue : public AutreEdition, public ::testing::WithParamInterface<CasLangue> {};

// After no the program is not connected, so the time list's Save, Load and Print are
// dimmed: the question names instead the race window's Save, which works without a
// chronometer, and the run's time file, which holds the time list. Both are tried here.
TEST_P(AutreEditionLangue, AfterNoWhatTheQuestionNamesIsThereAndWorks) {
    const CasLangue& c = GetParam();
    const int L = c.Langue;
    d_.EcrireConfig({c.Langue, 1, 1});
    photo_ = std::string("_") + c.Code;
    const std::string Temps = d_.Chemin() + "/Chronos/Chrono.q86tps";
    const std::string Rapport = d_.Chemin() + "/Race/rallye.txt";
    const std::string Course = d_.Chemin() + "/Race/rallye.q86race";
    Scenario s(120);
    JusquALaQuestion(s);
    s.Etape("no", Repondre(FZNX_POPUP_NON, question_));
    bool sauverDimme = false, chargerDimme = false, imprimerDimme = false;
    s.Etape("left disconnected", Jusqua("the program disconnected and at rest", [&] {
                if (ZtComG.TypeCom != 0 || !AuRepos() || Dimme(Panel("FQ86"))) return false;
                sauverDimme = CtrlDimme(Q86FIhmG, FQ86_TSAUVE);
                chargerDimme = CtrlDimme(Q86FIhmG, FQ86_TCHARGE);
                imprimerDimme = CtrlDimme(Q86FIhmG, FQ86_TPRINT);
                return true;
            }));
    long long dansLeFichier = -1;
    s.Etape("the time file", Jusqua(
                                 "the run's time file holding the time list",
                                 [&] {
                                     dansLeFichier = Mot(LireFichier(Temps), 0);
                                     return dansLeFichier == ChrG.Nb;
                                 },
                                 5.0));
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("race save", [&] {
        if (Panel("FQ86R") <= 0) return false;
        PlatUiTestReponsesFichier({Rapport});
        return progtest::Cliquer("FQ86R", FQ86R_SAUVER);
    });
    s.Etape("race saved", Jusqua("the race window again",
                                 [] { return Panel("FQ86R") > 0 && !Dimme(Panel("FQ86R")); }));
    s.Etape("race quit", Clic("FQ86R", FQ86R_QUITTER));
    s.Etape("race window hidden",
            Jusqua("the race window hidden", [] { return Panel("FQ86R") == 0; }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    ASSERT_EQ(question_, Q86TxtMesG[Q86_MES_AUTRE_EDITION]);
    EXPECT_TRUE(defauts_.empty()) << cadres::Decrire(defauts_);

    // What after no the program forbids: the time list's own buttons.
    EXPECT_TRUE(sauverDimme);
    EXPECT_TRUE(chargerDimme);
    EXPECT_TRUE(imprimerDimme);
    // What the question names instead, each of them there and working.
    const std::string Sauver = Q86RaceTxtBpG[1][L];
    EXPECT_NE(question_.find(Sauver), std::string::npos) << Sauver << " in: " << question_;
    EXPECT_NE(question_.find("Chronos/Chrono.q86tps"), std::string::npos) << question_;
    EXPECT_EQ(dansLeFichier, 3);
    EXPECT_EQ(Mot(LireFichier(Temps), 0), 3);
    const std::string Fichier = LireFichier(Course);
    EXPECT_EQ(Mot(Fichier, 0), ZT_MODE_A);
    EXPECT_EQ(Mot(Fichier, 4), 1); // the car of the RALLY chronometer
    EXPECT_EQ(Fichier.size(), 8u + 156u + 10000u * 176u);
    EXPECT_NE(LireFichier(Rapport).find("10:05:30.50"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Langues, AutreEditionLangue, ::testing::ValuesIn(kLangues), NomDeLangue);

} // namespace
