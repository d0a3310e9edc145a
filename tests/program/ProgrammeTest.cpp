// The whole program run in-process in a folder of its own and driven as a user would:
// first start, language choice, start with a text file missing, quitting, the
// connection and preferences dialogs, a chronometer that stops answering.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FQ86.h"
#include "FZnxGen.h"
#include "GenTxt.h"
#include "LinkFixture.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "ProgrammeEssai.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "Q86Txt.h"
#include "SimPty.h"
#include "ZtComDonnees.h"
#include "ZtComGere.h"

using namespace progtest;

namespace {

const char* const kConfig = "QV-860_V6-0.q86cnf";
const char* const kLien = "QV-860_V6-0.ztcnf";
const char* const kTitreTextes = "Dedir Uredi QV-860 ZAZEVEZER FAILURE";

// The link record as saved in the folder.
ZtComDonnees LienSauve(const DossierProgramme& d) {
    ZtComDonnees c{};
    std::string b = d.Lire(kLien);
    std::memcpy(&c, b.data(), std::min(b.size(), sizeof c));
    return c;
}

// Steps that end a run through the close box of the main window.
void Fermer(Scenario& s) {
    s.Etape("main window shown", [] { return Panel("FQ86") > 0; });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
}

class Programme : public ::testing::Test {
  protected:
    void SetUp() override { PlatUiTestMessages().clear(); }
};

TEST_F(Programme, FirstStartWritesDefaultsBeforeTheLanguageChoiceAndSavesTheChoiceAtExit) {
    DossierProgramme d;
    Scenario s;
    std::string configAuChoix, lienAuChoix;
    bool dossiers = false;
    s.Etape("language choice", [&] {
        if (Panel("FZNX_LANG") <= 0) return false;
        Photo("FZNX_LANG", "program_first_start_language");
        configAuChoix = d.Lire(kConfig);
        lienAuChoix = d.Lire(kLien);
        dossiers = d.Existe("Chronos") && d.Existe("Settings") && d.Existe("Race");
        return Cliquer("FZNX_LANG", FZNX_LANG_BP_FR);
    });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();

    std::string defauts(40, '\0');
    defauts[0] = '\xFF';
    defauts[1] = defauts[2] = '\x01';
    EXPECT_EQ(configAuChoix, defauts);
    EXPECT_EQ(lienAuChoix.size(), std::size_t(ZT_TAILLE_COM_DONNEES));
    EXPECT_TRUE(dossiers);
    // The language choice opened on its own, before any other window.
    ASSERT_FALSE(s.Journal().empty());
    EXPECT_EQ(s.Journal().front(), "FZNX_LANG");

    std::string config = d.Lire(kConfig);
    ASSERT_EQ(config.size(), 40u);
    EXPECT_EQ(config[0], '\x01'); // French
    EXPECT_EQ(config.substr(1), defauts.substr(1));
    EXPECT_TRUE(d.Existe("Chronos/Chrono.q86tps"));
    EXPECT_EQ(LienSauve(d).TypeCom, 0);
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(s.Vus("FZNX_POPUP"), 0); // the close box does not ask
    // The texts of the chosen language were loaded.
    EXPECT_STREQ(GLabelBpG[GEN_LABEL_BP_OUI], "Oui");
    EXPECT_STREQ(Q86TxtLabelG[Q86_LABEL_CONNEXION], "Connexion");
}

struct CasTexteManquant {
    const char* Fichier;
    bool Absent; // else cut to one entry
    const char* Texte;
};

class TexteManquant : public ::testing::TestWithParam<CasTexteManquant> {};

TEST_P(TexteManquant, ShowsOneErrorBoxWithoutMainWindowWritesBothFilesAndReturnsZero) {
    const CasTexteManquant& c = GetParam();
    std::vector<std::string> absents;
    if (c.Absent) absents.push_back(c.Fichier);
    DossierProgramme d(absents);
    if (!c.Absent) d.EcrireTexte(c.Fichier, "one entry only\r\n");
    d.EcrireConfig({0, 1, 1});
    Scenario s;
    BoiteErreur b;
    s.Etape("error box", [&] {
        return RepondreErreur(&b, FZNX_ERR_VALIDER,
                              c.Absent ? "program_text_file_missing" : nullptr);
    });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
    EXPECT_EQ(s.Vus("FQ86"), 0);
    EXPECT_EQ(b.Titre, kTitreTextes);
    EXPECT_EQ(b.Texte, c.Texte);
    EXPECT_FALSE(b.Deuxieme);
    // The button reads "OK", from the texts or, when they are missing, built in.
    EXPECT_EQ(b.Bouton, "OK");
    EXPECT_EQ(d.Lire(kConfig).size(), 40u);
    EXPECT_EQ(d.Lire(kLien).size(), std::size_t(ZT_TAILLE_COM_DONNEES));
    EXPECT_EQ(Q86Erreur(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fichiers, TexteManquant,
    ::testing::Values(
        CasTexteManquant{"Q86_LabSet_EN.gentxt", true, "Opening text files is impossible !"},
        CasTexteManquant{"Q86_Messages_EN.gentxt", true, "Opening text files is impossible !"},
        CasTexteManquant{"Gen_MesCom_EN.gentxt", true, "Opening text files is impossible !"},
        CasTexteManquant{"Gen_LabelsBp_EN.gentxt", true, "Opening text files is impossible !"},
        CasTexteManquant{"Q86_Labels_EN.gentxt", false, "Reading text files incomplete !"},
        CasTexteManquant{"Q86_Messages_EN.gentxt", false, "Reading text files incomplete !"}));

TEST_F(Programme, QuitButtonAsksAndDoesNothingOnNo) {
    DossierProgramme d;
    d.EcrireConfig({0, 1, 1});
    Scenario s;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("quit", [] { return Cliquer("FQ86", FQ86_BP_QUIT); });
    s.Etape("answer no", [] { return Cliquer("FZNX_POPUP", FZNX_POPUP_NON); });
    bool encore = false;
    s.Etape("still running", [&] {
        encore = Panel("FZNX_POPUP") == 0 && Panel("FQ86") > 0 && Q86QuitG == 0;
        return encore;
    });
    s.Etape("quit again", [] { return Cliquer("FQ86", FQ86_BP_QUIT); });
    s.Etape("answer yes", [] { return Cliquer("FZNX_POPUP", FZNX_POPUP_OUI); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_TRUE(encore);
    EXPECT_EQ(s.Vus("FZNX_POPUP"), 2);
    EXPECT_EQ(s.Vus("FZNX_LANG"), 0);
}

// A short configuration file fills the start of the record; the rest is zero, and the
// file is written whole at exit.
TEST_F(Programme, ThreeByteConfigurationIsRewrittenWithFortyBytes) {
    DossierProgramme d;
    d.EcrireConfig({1, 0, 0});
    Scenario s;
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    std::string attendu(40, '\0');
    attendu[0] = '\x01';
    EXPECT_EQ(d.Lire(kConfig), attendu);
    EXPECT_STREQ(Q86TxtLabelG[Q86_LABEL_CONNEXION], "Connexion");
}

// The manual button opens the manual of the language (here reported missing, since the
// test folder has no "Doc"); a language index outside 0..3 reads the English texts and
// opens the English manual, and is kept as it was.
struct CasManuel {
    unsigned char Langue;
    const char* Manuel;
    const char* Label; // the entry Q86_LABEL_CONNEXION as loaded
};

class Manuel : public ::testing::TestWithParam<CasManuel> {};

TEST_P(Manuel, OpensTheManualOfTheLanguage) {
    const CasManuel& c = GetParam();
    PlatUiTestMessages().clear();
    DossierProgramme d;
    d.EcrireConfig({c.Langue, 1, 1});
    Scenario s;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("manual", [] { return Cliquer("FQ86", FQ86_BP_PDF); });
    s.Etape("manual reported missing", [] { return !PlatUiTestMessages().empty(); });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_LANG"), 0);
    EXPECT_STREQ(Q86TxtLabelG[Q86_LABEL_CONNEXION], c.Label);
    ASSERT_EQ(PlatUiTestMessages().size(), 1u);
    EXPECT_NE(PlatUiTestMessages()[0].Texte.find(c.Manuel), std::string::npos)
        << PlatUiTestMessages()[0].Texte;
    EXPECT_EQ(static_cast<unsigned char>(d.Lire(kConfig)[0]), c.Langue);
}

INSTANTIATE_TEST_SUITE_P(Langues, Manuel,
                         ::testing::Values(CasManuel{2, "QV860_Manager_DE.pdf", "Verbindung"},
                                           CasManuel{1, "QV860_Manager_FR.pdf", "Connexion"},
                                           CasManuel{7, "QV860_Manager_EN.pdf", "Connection"}));

TEST_F(Programme, AboutBoxShowsTheVersion) {
    DossierProgramme d;
    d.EcrireConfig({0, 1, 1});
    Scenario s;
    std::string version;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("about", [] { return Cliquer("FQ86", FQ86_BP_ABOUT); });
    s.Etape("about box", [&] {
        int a = Panel("FZNX_ABOUT");
        if (a <= 0) return false;
        version = Texte(a, FZNX_ABOUT_VER);
        return true;
    });
    s.Etape("click closes the about box", [] { return CliquerFond("FZNX_ABOUT"); });
    s.Etape("about box closed", [] { return Panel("FZNX_ABOUT") == 0; });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(version, "V 6.0.0");
}

// Besides a click on its background, its close button and the Escape key close the box,
// and the main window takes input again; Escape with no box open leaves the window as it is.
TEST_F(Programme, AboutBoxClosesByItsButtonAndByTheEscapeKey) {
    DossierProgramme d;
    d.EcrireConfig({0, 1, 1});
    Scenario s;
    int grise = -1, vus = 0;
    auto Echap = [] {
        QTest::keyClick(PlatUiTestPanel(Panel("FQ86")), Qt::Key_Escape);
        return true;
    };
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("about", [] { return Cliquer("FQ86", FQ86_BP_ABOUT); });
    s.Etape("close button", [] { return Cliquer("FZNX_ABOUT", FZNX_ABOUT_FERMER); });
    s.Etape("closed by its button", [] { return Panel("FZNX_ABOUT") == 0; });
    s.Etape("about again", [] { return Cliquer("FQ86", FQ86_BP_ABOUT); });
    s.Etape("shown", [] { return Panel("FZNX_ABOUT") > 0; });
    s.Etape("escape", Echap);
    s.Etape("closed by escape", [&] {
        if (Panel("FZNX_ABOUT") != 0) return false;
        grise = AttrPanel(Panel("FQ86"), ATTR_DIMMED);
        return true;
    });
    s.Etape("escape without a box", Echap);
    s.Repos(0.2);
    s.Etape("main window stays", [&] {
        vus = Panel("FQ86") > 0 && Q86QuitG == 0;
        return true;
    });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ABOUT"), 2);
    EXPECT_EQ(grise, 0);
    EXPECT_EQ(vus, 1);
}

// ---- preferences ------------------------------------------------------------------------

TEST_F(Programme, PreferencesShowTheRecordAndALanguageChangeReloadsTheTexts) {
    DossierProgramme d;
    d.EcrireConfig({0, 1, 0});
    Scenario s;
    int langue = -1, son = -1, bp = -1;
    std::string titre, labelLangue, avant;
    s.Etape("main window", [&] {
        avant = Q86TxtLabelG[Q86_LABEL_CONNEXION];
        return Panel("FQ86") > 0;
    });
    s.Etape("preferences", [] { return Cliquer("FQ86", FQ86_BP_PARAM_IHM); });
    s.Etape("dialog shown", [&] {
        int p = Panel("FQ86_PIHM");
        if (p <= 0) return false;
        GetCtrlVal(p, FQ86_PIHM_LANGUE, &langue);
        GetCtrlVal(p, FQ86_PIHM_SW_SON, &son);
        GetCtrlVal(p, FQ86_PIHM_SW_BP, &bp);
        titre = Texte(p, FQ86_PIHM_ST_1);
        char l[64] = "";
        GetCtrlAttribute(p, FQ86_PIHM_LANGUE, ATTR_LABEL_TEXT, l);
        labelLangue = l;
        // The main window is dimmed under the dialog.
        int dim = 0;
        GetPanelAttribute(Panel("FQ86"), ATTR_DIMMED, &dim);
        if (!dim) return false;
        Photo("FQ86_PIHM", "program_preferences");
        SetCtrlVal(p, FQ86_PIHM_LANGUE, 3); // Italian
        SetCtrlVal(p, FQ86_PIHM_SW_SON, 0);
        SetCtrlVal(p, FQ86_PIHM_SW_BP, 1);
        return Cliquer(p, FQ86_PIHM_BP_VALID);
    });
    int dimApres = -1;
    s.Etape("dialog closed", [&] {
        if (Panel("FQ86_PIHM") > 0 || Panel("FZNX_WAIT") > 0) return false;
        GetPanelAttribute(Panel("FQ86"), ATTR_DIMMED, &dimApres);
        return true;
    });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(langue, 0);
    EXPECT_EQ(son, 1);
    EXPECT_EQ(bp, 0);
    EXPECT_EQ(titre, "Preferences");
    EXPECT_EQ(labelLangue, "Language");
    EXPECT_EQ(avant, "Connection");
    EXPECT_EQ(dimApres, 0);
    EXPECT_STREQ(Q86TxtLabelG[Q86_LABEL_CONNEXION], "Connessione");
    EXPECT_STREQ(GLabelBpG[GEN_LABEL_BP_OUI], "S\xEC");
    std::string config = d.Lire(kConfig);
    ASSERT_EQ(config.size(), 40u);
    EXPECT_EQ(config[0], '\x03');
    EXPECT_EQ(config[1], '\x00');
    EXPECT_EQ(config[2], '\x01');
}

TEST_F(Programme, CancelledPreferencesStoreNothing) {
    DossierProgramme d;
    d.EcrireConfig({1, 1, 1});
    Scenario s;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("preferences", [] { return Cliquer("FQ86", FQ86_BP_PARAM_IHM); });
    s.Etape("change and cancel", [] {
        int p = Panel("FQ86_PIHM");
        if (p <= 0) return false;
        SetCtrlVal(p, FQ86_PIHM_LANGUE, 2);
        SetCtrlVal(p, FQ86_PIHM_SW_SON, 0);
        return Cliquer(p, FQ86_PIHM_BP_ANNUL);
    });
    s.Etape("closed", [] { return Panel("FQ86_PIHM") == 0; });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_WAIT"), 0);
    EXPECT_STREQ(Q86TxtLabelG[Q86_LABEL_CONNEXION], "Connexion");
    std::string config = d.Lire(kConfig);
    EXPECT_EQ(config.substr(0, 3), std::string("\x01\x01\x01", 3));
}

// ---- connection ---------------------------------------------------------------------------

// A silent simulator that answers by script only: Avant, the identification, then Apres
// (the link without checksum takes a reply as its acknowledgement).
void RepondreParScript(sim::SimPty& Sim, const std::string& Avant, const std::string& Apres) {
    Sim.FixerAck(sim::Ack::Silence);
    Sim.Jouer(sim::LireScript(Avant + ".frame SN\nSN 10001 RT715 V600\n" + Apres));
}

class Connexion : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatUiTestMessages().clear();
        PlatPortsListeSysteme(0);
        PlatPortsDefinirExtra(nullptr, 0);
    }
    void TearDown() override {
        if (sim_) sim_->Arreter();
        PlatPortsListeSysteme(1);
    }
    void Demarrer(sim::Config c = {}) {
        sim_ = std::make_unique<sim::SimPty>(std::move(c));
        ASSERT_TRUE(sim_->Demarrer());
        d_.EcrirePorts({sim_->CheminEsclave()});
        d_.EcrireConfig({0, 1, 1});
    }
    // Steps: open the dialog, rescan, check the ring lists the simulator, then OK.
    // Connects through the dialog, noting the speed, title and port it shows.
    void Connecter(Scenario& s) {
        EtapesConnexion(s, [this](int p) {
            GetCtrlVal(p, FQ86_CON_BAUDS, &vitesseMontree_);
            GetCtrlVal(p, FQ86_CON_PORT, &portMontre_);
            titre_ = Texte(p, FQ86_CON_ST);
            Photo("FQ86_CON", "program_connection");
        });
    }
    std::vector<std::string> Recus() const { return Textes(sim_->Trames()); }

    DossierProgramme d_;
    std::unique_ptr<sim::SimPty> sim_;
    int vitesseMontree_ = 0;
    int portMontre_ = 0;
    std::string titre_;
};

TEST_F(Connexion, ThroughTheDialogOnAListedPortThenTheReadsAndAnOrderlyExit) {
    ASSERT_NO_FATAL_FAILURE(Demarrer());
    Scenario s;
    Connecter(s);
    int typeCom = -1;
    s.Etape("connected", [&] {
        typeCom = ZtComG.TypeCom;
        return true;
    });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(vitesseMontree_, 38400);
    EXPECT_EQ(titre_, "Connection");
    EXPECT_EQ(portMontre_, PlatPortDuDevice(sim_->CheminEsclave().c_str()));
    EXPECT_EQ(typeCom, 2);
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    std::vector<std::string> recus = Recus();
    const std::vector<std::string> attendus = {"RP 002", "RP 039", "RP 038", "WC 016 1c",
                                               "WC 016 00"};
    ASSERT_GE(recus.size(), attendus.size());
    // The probe of the link comes first; then the reads after connecting and, at exit,
    // the event messages switched off.
    EXPECT_EQ(std::vector<std::string>(recus.end() - attendus.size(), recus.end()), attendus);
    ZtComDonnees lien = LienSauve(d_);
    EXPECT_EQ(lien.TypeCom, 0);
    EXPECT_EQ(lien.Port, portMontre_);
    EXPECT_EQ(lien.Vitesse, 38400);
    EXPECT_EQ(lien.NbPortsLibres, 1);
    EXPECT_EQ(lien.ZtComParam.NbDecimales, 2);
}

TEST_F(Connexion, CancelledDialogStillStoresThePortAndTheSpeed) {
    ASSERT_NO_FATAL_FAILURE(Demarrer());
    Scenario s;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("connect toggle", [] { return Cliquer("FQ86", FQ86_BP_ON); });
    s.Etape("rescan", [] { return Cliquer("FQ86_CON", FQ86_CON_LIBRE); });
    s.Etape("cancel", [] {
        int p = Panel("FQ86_CON");
        int n = 0;
        if (p <= 0 || Panel("FZNX_WAIT") > 0) return false;
        GetNumListItems(p, FQ86_CON_PORT, &n);
        return n == 1 && Cliquer(p, FQ86_CON_BP_ANNUL);
    });
    int dim = -1;
    s.Etape("closed", [&] {
        if (Panel("FQ86_CON") > 0) return false;
        GetPanelAttribute(Panel("FQ86"), ATTR_DIMMED, &dim);
        return true;
    });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(dim, 0);
    EXPECT_TRUE(sim_->Trames().empty());
    ZtComDonnees lien = LienSauve(d_);
    EXPECT_EQ(lien.Port, PlatPortDuDevice(sim_->CheminEsclave().c_str()));
    EXPECT_EQ(lien.Vitesse, 38400);
}

TEST_F(Connexion, DisconnectAsksFirstAndNoLeavesTheLinkOpenAndTheToggleOn) {
    ASSERT_NO_FATAL_FAILURE(Demarrer());
    Scenario s;
    Connecter(s);
    s.Etape("connected", [] { return ZtComG.TypeCom == 2; });
    s.Etape("toggle off", [] {
        SetCtrlVal(Panel("FQ86"), FQ86_BP_ON, 1); // as the redraw shows a connected link
        return Cliquer("FQ86", FQ86_BP_ON);
    });
    s.Etape("answer no", [] { return Cliquer("FZNX_POPUP", FZNX_POPUP_NON); });
    int toggle = -1, typeApresNon = -1;
    s.Etape("still connected", [&] {
        if (Panel("FZNX_POPUP") > 0) return false;
        GetCtrlVal(Panel("FQ86"), FQ86_BP_ON, &toggle);
        typeApresNon = ZtComG.TypeCom;
        return true;
    });
    s.Etape("toggle off again", [] { return Cliquer("FQ86", FQ86_BP_ON); });
    s.Etape("answer yes", [] { return Cliquer("FZNX_POPUP", FZNX_POPUP_OUI); });
    int typeApresOui = -1;
    std::size_t tramesApresOui = 0;
    s.Etape("disconnected", [&] {
        if (Panel("FZNX_POPUP") > 0 || Panel("FZNX_WAIT") > 0) return false;
        typeApresOui = ZtComG.TypeCom;
        tramesApresOui = sim_->Trames().size();
        return true;
    });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(toggle, 1);
    EXPECT_EQ(typeApresNon, 2);
    EXPECT_EQ(typeApresOui, 0);
    EXPECT_EQ(Recus().back(), "WC 016 00");
    // Nothing more is sent at exit once the link is closed.
    EXPECT_EQ(sim_->Trames().size(), tramesApresOui);
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
}

// The first opening finds no answer, the second one does: no error box, and the reads
// after connecting run once.
TEST_F(Connexion, FirstAttemptFailingAndSecondSucceedingShowsNoError) {
    ASSERT_NO_FATAL_FAILURE(Demarrer());
    // The first probe goes unanswered; the second one and the commands after it are.
    RepondreParScript(*sim_, ".frame SN\n",
                      ".frame RP\n&P 002 0\n.frame RP\n&P 039 0\n.frame RP\n&P 038 0\n"
                      ".frame WC\nAK\n.frame WC\nAK\n");
    Scenario s(90);
    Connecter(s);
    int typeCom = -1;
    s.Etape("connected", [&] {
        typeCom = ZtComG.TypeCom;
        return true;
    });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(typeCom, 2);
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    std::vector<std::string> recus = Recus();
    EXPECT_EQ(std::count(recus.begin(), recus.end(), "SN"), 2);
    EXPECT_EQ(std::count(recus.begin(), recus.end(), "RP 002"), 1);
    EXPECT_EQ(std::count(recus.begin(), recus.end(), "WC 016 1c"), 1);
}

// A port that names no device: both openings fail, one error box over the main window,
// the link stays closed and the program goes on.
TEST_F(Connexion, PortWithoutDeviceShowsTheOpeningErrorOnce) {
    ZtComDonnees lien{};
    ZtComValDef(&lien);
    lien.Port = 200;
    lien.NbPortsLibres = 0;
    d_.Ecrire(kLien, std::string(reinterpret_cast<const char*>(&lien), sizeof lien));
    d_.EcrireConfig({0, 1, 1});
    Scenario s;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("connect toggle", [] { return Cliquer("FQ86", FQ86_BP_ON); });
    int items = -1;
    s.Etape("connect", [&] {
        int p = Panel("FQ86_CON");
        if (p <= 0) return false;
        GetNumListItems(p, FQ86_CON_PORT, &items);
        return Cliquer(p, FQ86_CON_BP_OK);
    });
    BoiteErreur b;
    s.Etape("error box", [&] { return RepondreErreur(&b, FZNX_ERR_VALIDER); });
    int dim = -1;
    s.Etape("back to the main window", [&] {
        if (Panel("FZNX_ERR") > 0) return false;
        GetPanelAttribute(Panel("FQ86"), ATTR_DIMMED, &dim);
        return true;
    });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(items, 0);
    EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
    EXPECT_EQ(b.Titre, GMesComG[GEN_MESCOM_ERREUR_CONNEXION]);
    EXPECT_FALSE(b.Deuxieme);
    EXPECT_EQ(dim, 0);
    EXPECT_EQ(ZtComG.TypeCom, 0);
    EXPECT_EQ(LienSauve(d_).Port, 200); // an empty port ring keeps the stored port
}

// A link record whose port count is past its 64 entries lists the 64 ports it holds.
TEST_F(Connexion, StoredPortCountBeyondItsTableListsSixtyFourPorts) {
    ZtComDonnees lien{};
    ZtComValDef(&lien);
    for (int i = 0; i < 64; ++i)
        lien.PortsLibres[i] = i + 1;
    lien.NbPortsLibres = 5000;
    lien.Port = 3;
    d_.Ecrire(kLien, std::string(reinterpret_cast<const char*>(&lien), sizeof lien));
    d_.EcrireConfig({0, 1, 1});
    Scenario s;
    int items = -1, port = -1;
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("connect toggle", [] { return Cliquer("FQ86", FQ86_BP_ON); });
    s.Etape("cancel", [&] {
        int p = Panel("FQ86_CON");
        if (p <= 0) return false;
        GetNumListItems(p, FQ86_CON_PORT, &items);
        GetCtrlVal(p, FQ86_CON_PORT, &port);
        return Cliquer(p, FQ86_CON_BP_ANNUL);
    });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(items, 64);
    EXPECT_EQ(port, 3);
}

// The chronometer answers the first read after connecting and then nothing: one error
// box, after which the program goes on and ends normally.
TEST_F(Connexion, ChronometerSilentInTheMiddleOfTheReadsShowsOneErrorBox) {
    ASSERT_NO_FATAL_FAILURE(Demarrer());
    // The simulator answers the identification and the first read, then nothing.
    RepondreParScript(*sim_, "", ".frame RP\n&P 002 0\n");
    Scenario s(90);
    Connecter(s);
    BoiteErreur b;
    s.Etape("error box", [&] {
        return RepondreErreur(&b, FZNX_ERR_VALIDER, "program_timeout_after_connecting");
    });
    bool utilisable = false;
    s.Etape("main window usable", [&] {
        if (Panel("FZNX_ERR") > 0 || Panel("FZNX_WAIT") > 0) return false;
        int dim = 1;
        GetPanelAttribute(Panel("FQ86"), ATTR_DIMMED, &dim);
        utilisable = dim == 0 && Q86Erreur() == 0;
        sim_->FixerAck(sim::Ack::Normal); // answering again, so that the exit is clean
        return true;
    });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
    EXPECT_TRUE(utilisable);
    EXPECT_EQ(b.Titre, GMesComG[GEN_MESCOM_ERREUR_COMMANDE]);
    EXPECT_TRUE(b.Deuxieme); // the link is still open
    // The reads after the unanswered one were dropped, not sent.
    std::vector<std::string> recus = Recus();
    EXPECT_EQ(std::count(recus.begin(), recus.end(), "WC 016 1c"), 0);
}

} // namespace

// Display messages received, for the shared link fixture.
std::vector<std::string>& MessagesAffichage() {
    static std::vector<std::string> m;
    return m;
}
