// The five time list buttons of the real main window, clicked as a user clicks them: the
// download from the simulated chronometer on a pseudo-terminal, save (text table and time
// file side by side), load with its replay into the race intake, clear after the question,
// and print through the desktop's opener.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "DialogueFichier.h"
#include "DialogsTestUtil.h"
#include "FichierCourse.h"
#include "FQ86.h"
#include "FZnxGen.h"
#include "GenTxt.h"
#include "Journal.h"
#include "LinkFixture.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "Q86Gere.h"
#include "Q86Ihm.h"
#include "Q86Txt.h"
#include "ResultsFixture.h"
#include "SimPty.h"
#include "TimelistSupport.h"
#include "TubeNomme.h"
#include "ZtCom.h"
#include "ZtComGere.h"
#include "ZtHooks.h"
#include "ZtModeles.h"

namespace {

void EcrireTexte(char* Dest, std::size_t Taille, const char* Texte) {
    std::snprintf(Dest, Taille, "%s", Texte);
}

class BoutonsChronos : public FenetrePrincipale {
  protected:
    void SetUp() override {
        FenetrePrincipale::SetUp();
        EcrireTexte(Q86TxtLabelG[Q86_LABEL_NUMERO_SERIE], Q86_TAILLE_LABEL, "Serial number");
        EcrireTexte(Q86TxtLabelG[Q86_LABEL_MODE], Q86_TAILLE_LABEL, "Mode");
        EcrireTexte(Q86TxtLabelG[Q86_LABEL_TEMPS], Q86_TAILLE_LABEL, "Time");
        EcrireTexte(Q86TxtMesG[Q86_MES_EFFACER_LISTE], Q86_TAILLE_MESSAGE, "Clear the time list?");
        EcrireTexte(Q86TxtMesG[Q86_MES_TELECHARGER], Q86_TAILLE_MESSAGE,
                    "Download the stored times?");
        EcrireTexte(Q86TxtMesG[Q86_MES_TITRE_SAUVER], Q86_TAILLE_MESSAGE, "Save the times");
        EcrireTexte(Q86TxtMesG[Q86_MES_TITRE_CHARGER], Q86_TAILLE_MESSAGE, "Load times");
        EcrireTexte(GMessageG[GEN_MESSAGE_TITRE_QUESTION],
                    sizeof GMessageG[GEN_MESSAGE_TITRE_QUESTION], "Question");
        EcrireTexte(GLabelBpG[GEN_LABEL_BP_OUI], sizeof GLabelBpG[GEN_LABEL_BP_OUI], "Yes");
        EcrireTexte(GLabelBpG[GEN_LABEL_BP_NON], sizeof GLabelBpG[GEN_LABEL_BP_NON], "No");
        ZtComG.NumSerie = 42;
        ZtComG.Edition = ZT_EDITION_JUMPING;
        ZtComG.Mode = ZT_MODE_A;
        PlatUiTestMessages().clear();
    }
    void TearDown() override {
        PlatUiTestReponsesFichier({});
        FenetrePrincipale::TearDown();
    }

    // Four records, as the hook would have stored them.
    void Remplir(int n = 4) {
        for (int i = 1; i <= n; ++i) {
            ZtChrChrono r;
            std::memset(&r, 0, sizeof r);
            r.Num = 10 * i;
            r.NumTemps = i + 1;
            r.Type = 'R';
            r.Etat = 'R';
            r.Canal[0] = ' ';
            r.Canal[1] = '1';
            r.Temps = ZtChrTime{0, i, 2 * i, 12500 * i, 0};
            ZtChrAjouter(&r, 1);
        }
        jr::Journal().clear();
    }

    // Clicks a time list button; a question it asks is answered with Reponse (a button of
    // the question box, 0 when none is expected), and its texts are kept.
    void Cliquer(int Bouton, int Reponse = 0) {
        Question = Titre = "";
        std::unique_ptr<dlgtest::Planifie> Clic;
        if (Reponse)
            Clic = std::make_unique<dlgtest::Planifie>([this, Reponse] {
                const int f = GetActivePanel();
                if (f <= 0 || f == Q86FIhmG || !PlatUiTestPanel(f)->isVisible()) return false;
                Question = dlgtest::Texte(f, FZNX_POPUP_TXT);
                Titre = dlgtest::Texte(f, FZNX_POPUP_TITRE);
                Parent = dlgtest::AttrPanel(Q86FIhmG, ATTR_DIMMED);
                dlgtest::Photo(f, "results_question");
                return dlgtest::Cliquer(f, Reponse);
            });
        ASSERT_TRUE(dlgtest::Cliquer(Q86FIhmG, Bouton));
        ProcessSystemEvents();
        if (Clic) {
            EXPECT_TRUE(Clic->Fait());
        }
        EXPECT_EQ(dlgtest::AttrPanel(Q86FIhmG, ATTR_DIMMED), 0);
    }

    std::string Question, Titre;
    int Parent = -1;
};

// ---- header and capacity -------------------------------------------------------------

TEST_F(BoutonsChronos, TheHeaderRightAlignsTheLabelsAndShowsFiveDigits) {
    char Entete[Q86_TAILLE_ENTETE];
    std::memset(Entete, 'x', sizeof Entete);
    Q86FormerEntete(Entete);
    const char* Mode = Q86TxtMode(ZtComG.Edition, ZtComG.Mode);
    EXPECT_EQ(std::string(Entete), "   Serial number 00042 \n            Mode " +
                                       std::string(Mode ? Mode : "") + " \n\n");
    ZtComG.NumSerie = 123456;
    Q86FormerEntete(Entete);
    EXPECT_EQ(std::string(Entete).substr(0, 24), "   Serial number 123456 ");
    // Labels of the longest size stay within the 260 bytes.
    std::memset(Q86TxtLabelG[Q86_LABEL_NUMERO_SERIE], 'L', Q86_TAILLE_LABEL - 1);
    std::memset(Q86TxtLabelG[Q86_LABEL_MODE], 'M', Q86_TAILLE_LABEL - 1);
    Q86FormerEntete(Entete);
    EXPECT_LT(std::strlen(Entete), static_cast<std::size_t>(Q86_TAILLE_ENTETE));
    EXPECT_EQ(std::string(Entete).substr(0, 64), std::string(63, 'L') + " ");
}

TEST(CapaciteMemoire, ByEditionAndMode) {
    const struct {
        int Edition, Mode, Capacite;
    } kCas[] = {
        {ZT_EDITION_PILOT, ZT_MODE_A, 100},    {ZT_EDITION_PILOT, ZT_MODE_B, 100},
        {ZT_EDITION_PILOT, ZT_MODE_C, 500},    {ZT_EDITION_PILOT, ZT_MODE_TIME, 500},
        {ZT_EDITION_JUMPING, ZT_MODE_A, 800},  {ZT_EDITION_SWIMMING, ZT_MODE_B, 800},
        {ZT_EDITION_INDUSTRY, ZT_MODE_C, 800}, {12, ZT_MODE_A, 800},
    };
    for (const auto& c : kCas)
        EXPECT_EQ(Q86CapaciteMemoire(c.Edition, c.Mode), c.Capacite) << c.Edition << " " << c.Mode;
}

// ---- download ------------------------------------------------------------------------

// Result lines of the checksum-free link: time number, number, time.
const std::vector<std::string> kMemoire = {
    "RR 0002 0001   10:00:01.00000",
    "RR 0003 0002   10:00:02.50000",
    "IR 0004 0003   10:00:03.00000",
};

struct CasTelechargement {
    const char* Nom;
    const char* Edition;
    int NumEdition;
    int Mode;
    int Memoire;                     // stored times the chronometer reports
    int Reponse;                     // button of the question, 0 when no question is to come
    std::vector<std::string> Trames; // command texts the chronometer receives
    std::vector<std::string> Stocke; // the time list afterwards
};

const std::vector<std::string> kAvant = {"10 2 RR_1 00:01:02.12500", "20 3 RR_1 00:02:04.25000"};

const CasTelechargement kTelechargements[] = {
    {"PilotAWithAFullMemoryDoesNothing",
     "PILOT",
     ZT_EDITION_PILOT,
     ZT_MODE_A,
     100,
     0,
     {"RP 038"},
     kAvant},
    {"PilotAAnsweredNoKeepsTheList",
     "PILOT",
     ZT_EDITION_PILOT,
     ZT_MODE_A,
     99,
     FZNX_POPUP_NON,
     {"RP 038"},
     kAvant},
    {"PilotAReplacesTheListWithTheStoredTimes",
     "PILOT",
     ZT_EDITION_PILOT,
     ZT_MODE_A,
     99,
     FZNX_POPUP_OUI,
     {"RP 038", "WC 012"},
     {"1 2 RR__ 10:00:01.00000", "2 3 RR__ 10:00:02.50000"}},
    {"PilotCHolds500", "PILOT", ZT_EDITION_PILOT, ZT_MODE_C, 500, 0, {"RP 038"}, kAvant},
    {"PilotCBelow500Asks",
     "PILOT",
     ZT_EDITION_PILOT,
     ZT_MODE_C,
     499,
     FZNX_POPUP_OUI,
     {"RP 038", "WC 012"},
     {"1 2 RR__ 10:00:01.00000", "2 3 RR__ 10:00:02.50000"}},
    {"JumpingHolds800", "JUMPING", ZT_EDITION_JUMPING, ZT_MODE_B, 800, 0, {"RP 038"}, kAvant},
    {"JumpingInTimeModeReadsTheClockFirst",
     "JUMPING",
     ZT_EDITION_JUMPING,
     ZT_MODE_TIME,
     799,
     FZNX_POPUP_OUI,
     {"RP 038", "!T", "WC 012"},
     {"1 2 RR__ 10:00:01.00000", "2 3 RR__ 10:00:02.50000", "3 4 IR__ 10:00:03.00000"}},
};

void PrintTo(const CasTelechargement& c, std::ostream* os) {
    *os << c.Nom;
}

class Telechargement : public BoutonsChronos,
                       public ::testing::WithParamInterface<CasTelechargement> {
  protected:
    void SetUp() override {
        BoutonsChronos::SetUp();
        ChargerMessagesDeTest();
        PlatPortsListeSysteme(0);
    }
    void TearDown() override {
        ZtComQuitter();
        ZtComDeplanter();
        if (Sim) Sim->Arreter();
        jr::SimG = nullptr;
        PlatPortsDefinirExtra(nullptr, 0);
        BoutonsChronos::TearDown();
    }
    // Opens the checksum-free link on a simulated QV-860 of the edition that holds
    // Memoire stored times.
    void Connecter(const char* Edition, int Memoire) {
        ZtComValDef(&ZtComG);
        ZtComRaz(&ZtComG, &ZtCrG);
        ZtComErreurG = 0;
        ZtComAckAttenduG = 0;
        ZtComG.StockageActif = 1;
        sim::Config c;
        c.Modele = sim::NomModele("QV-860");
        c.NumSerie = sim::NumSerieEdition(Edition);
        c.Memoire = kMemoire;
        ASSERT_NO_FATAL_FAILURE(DemarrerSimulateur(Sim, c));
        jr::SimG = Sim.get();
        ASSERT_EQ(ZtComOuvrir(2), 0);
        ASSERT_EQ(ZtComErreur(), 0);
        ASSERT_EQ(ZtComG.Modele, ZT_MODELE_QV860);
        const std::string Ecrire = "WP 038 " + std::to_string(Memoire);
        ZtComEmission(Ecrire.c_str());
        ZtComAttendreAck();
        ASSERT_EQ(ZtComErreur(), 0);
        Sim->EffacerTrames();
    }
    std::unique_ptr<sim::SimPty> Sim;
};

TEST_P(Telechargement, AsksBelowTheCapacityAndTakesTheStoredTimesThroughTheHook) {
    const CasTelechargement& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connecter(c.Edition, c.Memoire));
    ASSERT_EQ(ZtComG.Edition, c.NumEdition);
    ZtComG.Mode = c.Mode;
    // The display mirror has shown the mode already, as the main loop leaves it after the
    // connection (in mode TIME it has asked for the clock then).
    Q86AffDisplay();
    Sim->EffacerTrames();
    Remplir(2);
    Q86G.Serie = 3;
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TMAJ, c.Reponse));
    EXPECT_EQ(ZtComG.ZtComParam.MemoireUtilisee, c.Memoire);
    if (c.Reponse) {
        EXPECT_EQ(Question, "Download the stored times?");
        EXPECT_EQ(Titre, "Question");
        EXPECT_EQ(Parent, 1);
    }
    if (c.Reponse == FZNX_POPUP_OUI) {
        ASSERT_TRUE(Pomper([&] { return ChrG.Nb == static_cast<int>(c.Stocke.size()); }));
        const std::vector<std::string> Debut = {"heat reset", "race clear", "list clear", "table",
                                                "download"};
        ASSERT_GE(jr::Journal().size(), Debut.size());
        EXPECT_EQ(
            std::vector<std::string>(jr::Journal().begin(), jr::Journal().begin() + Debut.size()),
            Debut);
        EXPECT_NE(std::find(jr::Journal().begin(), jr::Journal().end(), "run header"),
                  jr::Journal().end());
    } else {
        EXPECT_EQ(jr::Journal(), std::vector<std::string>{});
        EXPECT_EQ(Q86G.Serie, 3);
    }
    // Nothing else is on its way.
    ZtComLireID();
    auto Recu = Textes(Sim->Trames());
    ASSERT_FALSE(Recu.empty());
    EXPECT_EQ(Recu.back(), "ID");
    Recu.pop_back();
    EXPECT_EQ(Recu, c.Trames);
    EXPECT_EQ(Store(), c.Stocke);
    ASSERT_NO_FATAL_FAILURE(TableConforme());
    if (c.Reponse == FZNX_POPUP_OUI && c.Mode == ZT_MODE_TIME)
        dlgtest::Photo(Q86FIhmG, "results_download");
}

INSTANTIATE_TEST_SUITE_P(Capacites, Telechargement, ::testing::ValuesIn(kTelechargements),
                         [](const ::testing::TestParamInfo<CasTelechargement>& i) {
                             return i.param.Nom;
                         });

// A memory reading that gets no answer keeps the value of the link record: while it is
// the default 65535, nothing happens and the error waits for the background task.
class TelechargementSansReponse : public Telechargement {};

TEST_F(TelechargementSansReponse, AReadingWithoutAnswerRefusesWithTheDefaultValue) {
    ASSERT_NO_FATAL_FAILURE(Connecter("JUMPING", 12));
    ZtComG.ZtComParam.MemoireUtilisee = 65535;
    Remplir(2);
    Sim->FixerAck(sim::Ack::Silence);
    {
        HorlogeRapide horloge; // the 5-s acknowledgement window runs out
        ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TMAJ));
    }
    EXPECT_EQ(ZtComG.ZtComParam.MemoireUtilisee, 65535);
    EXPECT_EQ(ZtComErreur(), 1);
    EXPECT_EQ(jr::Journal(), std::vector<std::string>{});
    EXPECT_EQ(Store(), kAvant);
}

// ---- save ----------------------------------------------------------------------------

std::string Lire(const std::string& Chemin) {
    const auto o = tl::LireOctets(Chemin);
    return std::string(o.begin(), o.end());
}

std::vector<unsigned char> FichierTemps() {
    std::vector<unsigned char> o;
    tl::Le32(o, ChrG.Nb);
    for (int i = 1; i <= ChrG.Nb; ++i) {
        const auto r = tl::Image(ChrG.Tab[i]);
        o.insert(o.end(), r.begin(), r.end());
    }
    return o;
}

std::vector<std::string> Fichiers(const std::string& Rep) {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Rep))
        if (e.is_regular_file()) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// The file dialog over the dimmed main window: folder not restricted, extension restricted,
// cancel allowed, no new folder.
const std::string kDialogue = "file dialog 0110, main window dimmed 1";

// The file dialog was asked for a file of the folder "Chronos" of that pattern.
void DemandeVue(const char* Filtre, const char* Titre, int Bouton) {
    const auto& d = PlatUiTestDerniereDemandeFichier();
    EXPECT_EQ(d.Dossier, "Chronos");
    EXPECT_EQ(d.Filtre, Filtre);
    EXPECT_EQ(d.Types, Filtre);
    EXPECT_EQ(d.Titre, Titre);
    EXPECT_EQ(d.Bouton, Bouton);
}

// The text table of the four records of Remplir, as the QV-860 table shows them.
std::string TableTexte() {
    const char* Mode = Q86TxtMode(ZtComG.Edition, ZtComG.Mode);
    return "   Serial number 00042 \r\n            Mode " + std::string(Mode ? Mode : "") +
           " \r\n\r\n"
           "|------------------------------------|\r\n"
           "|    |  N\xB0  |  C |              Time |\r\n"
           "|------------------------------------|\r\n"
           "|  R |   10 |    |      1 : 02.12500 |\r\n"
           "|  R |   20 |    |      2 : 04.25000 |\r\n"
           "|  R |   30 |    |      3 : 06.37500 |\r\n"
           "|  R |   40 |    |      4 : 08.50000 |\r\n"
           "|------------------------------------|\r\n";
}

TEST_F(BoutonsChronos, SavingWritesTheTextTableAndTheTimeFileSideBySide) {
    ZtComG.Edition = ZT_EDITION_CIRCUIT;
    ZtComG.Mode = ZT_MODE_B;
    Remplir();
    const std::string Chemin = Rep / "day1.txt";
    PlatUiTestReponsesFichier({Chemin});
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TSAUVE));
    DemandeVue("*.txt", "Save the times", VAL_SAVE_BUTTON);
    EXPECT_EQ(jr::Journal(), std::vector<std::string>{kDialogue});
    EXPECT_EQ(Lire(Chemin), TableTexte());
    const auto Temps = tl::LireOctets(Rep / "day1.q86tps");
    EXPECT_EQ(Temps.size(), 4u + 40u * 4u);
    EXPECT_EQ(Temps, FichierTemps());
    EXPECT_EQ(Fichiers(Rep.Chemin()), (std::vector<std::string>{"day1.q86tps", "day1.txt"}));
}

TEST_F(BoutonsChronos, SavingUnderOtherNamesKeepsEveryPathWithinItsSize) {
    Remplir(1);
    // A name without the text ending keeps it whole; an upper-case ending is one too.
    PlatUiTestReponsesFichier({Rep / "day2", Rep / "DAY3.TXT"});
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TSAUVE));
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TSAUVE));
    // A path that takes the whole 260 bytes leaves no room for the longer time file name.
    std::string Long = Rep.Chemin();
    while (Long.size() < 200)
        Long += "/" + std::string(std::min<std::size_t>(60, 200 - Long.size()), 'd');
    std::filesystem::create_directories(Long);
    Long += "/" + std::string(259 - Long.size() - 5, 'f') + ".txt";
    ASSERT_EQ(Long.size(), 259u);
    // Neither file is written then, and the error names the path.
    Q86ErreurG = 0;
    PlatUiTestReponsesFichier({Long});
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TSAUVE));
    EXPECT_FALSE(std::filesystem::exists(Long));
    EXPECT_EQ(Q86ErreurG, 1);
    EXPECT_NE(std::string(Q86TexteErreurG).find(Long), std::string::npos) << Q86TexteErreurG;
    Q86ErreurG = 0;
    EXPECT_EQ(Fichiers(Rep.Chemin()),
              (std::vector<std::string>{"DAY3.TXT", "DAY3.q86tps", "day2", "day2.q86tps"}));
    EXPECT_EQ(tl::LireOctets(Rep / "day2.q86tps"), FichierTemps());
}

TEST_F(BoutonsChronos, ACancelledSaveWritesNothing) {
    Remplir();
    PlatUiTestReponsesFichier({""});
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TSAUVE));
    EXPECT_EQ(jr::Journal(), std::vector<std::string>{kDialogue});
    EXPECT_EQ(Fichiers(Rep.Chemin()), std::vector<std::string>{});
}

// ---- load ----------------------------------------------------------------------------

TEST_F(BoutonsChronos, LoadingEmptiesTheRaceDataThenReplaysTheTwelveRecordsInOrder) {
    Remplir();
    Q86G.Serie = 7;
    std::vector<unsigned char> o;
    tl::Le32(o, 12);
    std::vector<std::string> Attendus = {kDialogue, "race clear", "table"};
    for (int i = 1; i <= 12; ++i) {
        const ZtChrChrono r = tl::Enregistrement(i);
        const auto b = tl::Image(r);
        o.insert(o.end(), b.begin(), b.end());
        Attendus.push_back("race: " + jr::Decrire(r));
    }
    const std::string Chemin = Rep / "douze.q86tps";
    tl::EcrireOctets(Chemin, o);
    PlatUiTestReponsesFichier({Chemin});
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TCHARGE));
    DemandeVue("*.q86tps", "Load times", VAL_LOAD_BUTTON);
    EXPECT_EQ(jr::Journal(), Attendus);
    ASSERT_EQ(ChrG.Nb, 12);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(std::memcmp(&ChrG.Tab[i], tl::Image(tl::Enregistrement(i)).data(), 40), 0);
    ASSERT_NO_FATAL_FAILURE(TableConforme());
    EXPECT_EQ(Q86G.Serie, 7);
    dlgtest::Photo(Q86FIhmG, "results_loaded");
}

// The pending error shown in the real error box over the main window, as the main loop
// shows it; its title and text, and a screenshot.
struct Boite {
    std::string Titre, Texte, Info;
};
[[nodiscard]] ::testing::AssertionResult MontrerErreur(Boite* B, const char* Photo) {
    bool Vue = false;
    dlgtest::Planifie Lire([&] {
        for (int h = 1; h < 20000; ++h) {
            QWidget* w = PlatUiTestPanel(h);
            if (!w || !w->isVisible() || w->objectName() != "FZNX_ERR") continue;
            B->Titre = dlgtest::Texte(h, FZNX_ERR_TITRE);
            B->Texte = dlgtest::Texte(h, FZNX_ERR_TXT);
            B->Info = dlgtest::Attr(h, FZNX_ERR_INFO, ATTR_VISIBLE)
                          ? dlgtest::Texte(h, FZNX_ERR_INFO)
                          : "";
            dlgtest::Photo(h, Photo);
            Vue = true;
            return dlgtest::Cliquer(h, FZNX_ERR_VALIDER);
        }
        return false;
    });
    if (Q86GererErreur(Q86FIhmG) != 1) return ::testing::AssertionFailure() << "no error pending";
    if (!Vue) return ::testing::AssertionFailure() << "no error box";
    return ::testing::AssertionSuccess();
}

TEST_F(BoutonsChronos, AFileThatCannotBeLoadedIsNamedAndKeepsTheListAndTheRaceData) {
    EcrireTexte(Q86TxtMesG[Q86_MES_TITRE_NON_CHARGE], Q86_TAILLE_MESSAGE, "File not loaded");
    EcrireTexte(Q86TxtMesG[Q86_MES_NON_LU], Q86_TAILLE_MESSAGE, "could not be read.");
    EcrireTexte(GLabelBpG[GEN_LABEL_BP_OK], sizeof GLabelBpG[GEN_LABEL_BP_OK], "OK");
    std::vector<unsigned char> Trop, Negatif;
    tl::Le32(Trop, 10000);
    tl::Le32(Negatif, -1);
    // Files of another length than their count: 3.5 records of 5, one record of 9,999,
    // three records and one byte.
    auto Court = [](int Nb, std::size_t Octets) {
        std::vector<unsigned char> o;
        tl::Le32(o, Nb);
        for (int i = 1; o.size() < 4 + Octets; ++i) {
            const auto b = tl::Image(tl::Enregistrement(i));
            o.insert(o.end(), b.begin(), b.end());
        }
        o.resize(4 + Octets);
        return o;
    };
    // A valid file of one record: what a pipe gives a loader that waited for it.
    const auto Un = Court(1, 40);
    const std::string Tube = Rep / "tube.q86tps";
    TubeNomme Garde(Tube, std::string(Un.begin(), Un.end()));
    ASSERT_TRUE(Garde.Cree());
    // A race file saved by the race window (mode A, 3, where a count would be), picked in
    // the time list's Load.
    const std::string Course = Rep / "finale.q86race";
    ASSERT_TRUE(tl::EcrireFichierCourse(Course, 2, ZT_MODE_A));
    const struct {
        std::string Chemin;
        std::vector<unsigned char> Octets; // empty: written before, or by nobody here
    } cas[] = {
        {Rep / "absent.q86tps", {}},
        {Rep / "deux-octets.q86tps", {1, 0}},
        {Rep / "dix-mille.q86tps", Trop},
        {Rep / "negatif.q86tps", Negatif},
        {Rep / "cinq-courts.q86tps", Court(5, 140)},
        {Rep / "9999-pour-un.q86tps", Court(9999, 40)},
        {Rep / "trois-et-un-octet.q86tps", Court(3, 3 * 40 + 1)},
        {Course, {}},
        {"/dev/zero", {}}, // a count of 0, for ever
        {Tube, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Chemin);
        // The same two records before each load.
        ZtChrEffacer();
        ZtChrAfficher();
        Remplir(2);
        const std::string& Chemin = c.Chemin;
        if (!c.Octets.empty()) tl::EcrireOctets(Chemin, c.Octets);
        Q86ErreurG = 0;
        jr::Journal().clear();
        PlatUiTestReponsesFichier({Chemin});
        // Refused at once: the window is never held.
        const double Duree =
            TubeNomme::Duree([this] { ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TCHARGE)); });
        EXPECT_LT(Duree, Garde.Delai());
        ASSERT_FALSE(HasFatalFailure());
        // Neither the race data nor the table is touched.
        EXPECT_EQ(jr::Journal(), std::vector<std::string>{kDialogue});
        EXPECT_EQ(Store(), kAvant);
        ASSERT_NO_FATAL_FAILURE(TableConforme());
        Boite B;
        EXPECT_TRUE(MontrerErreur(&B, "results_not_loaded"));
        EXPECT_EQ(B.Titre, "File not loaded");
        EXPECT_EQ(B.Texte, Chemin + ": could not be read.");
        EXPECT_EQ(B.Info, "");
    }
}

// Through the real file dialog: the name of a time file typed without its ending, as a
// save dialog takes it, loads that file.
TEST_F(BoutonsChronos, ABareNameTypedIntoTheRealLoadDialogLoadsTheTimeFile) {
    std::vector<unsigned char> o;
    tl::Le32(o, 3);
    for (int i = 1; i <= 3; ++i) {
        const auto b = tl::Image(tl::Enregistrement(i));
        o.insert(o.end(), b.begin(), b.end());
    }
    std::filesystem::create_directories(Rep / "Chronos");
    tl::EcrireOctets(Rep / "Chronos/run.q86tps", o);
    Remplir(2);
    const auto Avant = std::filesystem::current_path();
    std::filesystem::current_path(Rep.Chemin());
    DialoguesReels Reels;
    QString Ouvert;
    auto r = RepondreDialogueFichier(nullptr, [&](QFileDialog* d) {
        Ouvert = d->directory().absolutePath();
        TaperNomFichier(d, "run");
    });
    Cliquer(FQ86_TCHARGE); // a failure in it ends the case once the folder is back
    std::filesystem::current_path(Avant);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(r->Fait());
    EXPECT_EQ(Ouvert.toStdString(), Rep / "Chronos");
    EXPECT_EQ(Q86ErreurG, 0);
    ASSERT_EQ(ChrG.Nb, 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(std::memcmp(&ChrG.Tab[i], tl::Image(tl::Enregistrement(i)).data(), 40), 0);
    ASSERT_NO_FATAL_FAILURE(TableConforme());
}

// ---- a full list ------------------------------------------------------------------------

TEST_F(BoutonsChronos, TheFirstResultAFullListDropsIsToldOnceUntilTheListHasRoomAgain) {
    EcrireTexte(GMessageG[GEN_MESSAGE_TITRE_INFORMATION],
                sizeof GMessageG[GEN_MESSAGE_TITRE_INFORMATION], "Information");
    EcrireTexte(GLabelBpG[GEN_LABEL_BP_OK], sizeof GLabelBpG[GEN_LABEL_BP_OK], "OK");
    const char* const Pleine = "The time list is full (9999 times): further times are not "
                               "recorded.\nSave the time list, then clear it.";
    EcrireTexte(Q86TxtMesG[Q86_MES_LISTE_PLEINE], Q86_TAILLE_MESSAGE, Pleine);
    auto Fichier = [this](int n) {
        std::vector<unsigned char> o;
        tl::Le32(o, n);
        for (int i = 1; i <= n; ++i) {
            const auto b = tl::Image(tl::Enregistrement(i));
            o.insert(o.end(), b.begin(), b.end());
        }
        const std::string Chemin = Rep / ("liste" + std::to_string(n) + ".q86tps");
        tl::EcrireOctets(Chemin, o);
        return Chemin;
    };
    const std::string f9998 = Fichier(9998), f9999 = Fichier(9999), f12 = Fichier(12);
    int Num = 0;
    auto Resultat = [&Num] {
        ZtChrChrono r;
        std::memset(&r, 0, sizeof r);
        r.Num = ++Num % 9000;
        r.NumTemps = 2;
        r.Type = 'R';
        r.Etat = 'R';
        r.Temps = ZtChrTime{0, 1, Num % 60, 0, 0};
        ZtChrTraiterCrResult(&r);
    };
    auto Charger = [this](const std::string& Chemin) {
        PlatUiTestReponsesFichier({Chemin});
        Cliquer(FQ86_TCHARGE);
    };
    Q86ErreurG = 0;
    ASSERT_NO_FATAL_FAILURE(Charger(f9998));
    Resultat(); // the 9,999th record
    EXPECT_EQ(ChrG.Nb, 9999);
    EXPECT_EQ(Q86ErreurG, 0);
    Resultat(); // dropped, and told
    EXPECT_EQ(ChrG.Nb, 9999);
    ASSERT_EQ(Q86ErreurG, 1);
    Boite B;
    ASSERT_TRUE(MontrerErreur(&B, "results_list_full"));
    EXPECT_EQ(B.Titre, "Information");
    // The whole message, once: its first sentence is not shown a second time.
    EXPECT_EQ(B.Texte, Pleine);
    EXPECT_EQ(B.Info, "");
    const std::string Vu = B.Texte + "\n" + B.Info;
    const std::string Premiere = "The time list is full (9999 times)";
    EXPECT_EQ(Vu.find(Premiere), Vu.rfind(Premiere)) << Vu;
    Resultat(); // dropped, not told again
    Resultat();
    EXPECT_EQ(Q86ErreurG, 0);
    // A full list loaded over the full one does not tell it again; loaded after a shorter
    // list, or after a clear, it does.
    ASSERT_NO_FATAL_FAILURE(Charger(f9999));
    Resultat();
    EXPECT_EQ(Q86ErreurG, 0);
    ASSERT_NO_FATAL_FAILURE(Charger(f12));
    ASSERT_NO_FATAL_FAILURE(Charger(f9999));
    Resultat();
    EXPECT_EQ(Q86ErreurG, 1);
    Q86ErreurG = 0;
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TEFF, FZNX_POPUP_OUI));
    ASSERT_NO_FATAL_FAILURE(Charger(f9999));
    // Another error waiting to be shown: the full list is told after it.
    Q86FormerErreur("Other", "Something else.");
    Resultat();
    ASSERT_TRUE(MontrerErreur(&B, "results_other_error"));
    EXPECT_EQ(B.Titre, "Other");
    Resultat();
    ASSERT_TRUE(MontrerErreur(&B, "results_list_full_after"));
    EXPECT_EQ(B.Titre, "Information");
    EXPECT_EQ(ChrG.Nb, 9999);
    Resultat();
    EXPECT_EQ(Q86ErreurG, 0);
}

TEST_F(BoutonsChronos, ACancelledLoadChangesNothing) {
    Remplir(2);
    PlatUiTestReponsesFichier({""});
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TCHARGE));
    EXPECT_EQ(jr::Journal(), std::vector<std::string>{kDialogue});
    EXPECT_EQ(Store(), kAvant);
}

// ---- clear ---------------------------------------------------------------------------

TEST_F(BoutonsChronos, ClearingAnsweredNoKeepsListRaceDataAndHeat) {
    Remplir();
    Q86G.Serie = 4;
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TEFF, FZNX_POPUP_NON));
    EXPECT_EQ(Question, "Clear the time list?");
    EXPECT_EQ(Titre, "Question");
    EXPECT_EQ(Parent, 1);
    EXPECT_EQ(jr::Journal(), std::vector<std::string>{});
    EXPECT_EQ(ChrG.Nb, 4);
    EXPECT_EQ(Lignes(), 6);
    EXPECT_EQ(Q86G.Serie, 4);
}

TEST_F(BoutonsChronos, ClearingAnsweredYesEmptiesHeatRaceDataListAndTable) {
    Remplir();
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TEFF, FZNX_POPUP_OUI));
    EXPECT_EQ(jr::Journal(),
              (std::vector<std::string>{"heat reset", "race clear", "list clear", "table"}));
    EXPECT_EQ(ChrG.Nb, 0);
    ASSERT_NO_FATAL_FAILURE(TableConforme());
}

// ---- print ---------------------------------------------------------------------------

// The desktop's opener, first on the PATH, records what it was given; the temporary
// folder of the system is a folder of the test's (and there is no runtime folder).
class Impression : public BoutonsChronos {
  protected:
    void SetUp() override {
        BoutonsChronos::SetUp();
        ASSERT_TRUE(Dir.isValid());
        Journal = Dir.filePath("opened.txt");
        AncienPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        AncienTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        AncienRun = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        unsetenv("XDG_RUNTIME_DIR");
        setenv("PATH", (Dir.path().toStdString() + ":" + AncienPath).c_str(), 1);
        setenv("TMPDIR", (Dir.path() + "/tmp").toStdString().c_str(), 1);
        std::filesystem::create_directories((Dir.path() + "/tmp").toStdString());
    }
    void TearDown() override {
        // A viewer still open from a case tells nothing to the next one.
        PlatOublierOuvreurs();
        setenv("PATH", AncienPath.c_str(), 1);
        if (AncienTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", AncienTmp.c_str(), 1);
        if (!AncienRun.empty()) setenv("XDG_RUNTIME_DIR", AncienRun.c_str(), 1);
        BoutonsChronos::TearDown();
    }
    void Ouvreur(int Code) { ASSERT_TRUE(dlgtest::EcrireOuvreur(Dir.path(), Journal, Code)); }
    // An opener that runs the viewer in the foreground for that long, then ends with Code.
    void Ouvreur(int Code, double Secondes) {
        ASSERT_TRUE(dlgtest::EcrireOuvreur(Dir.path(), Journal, Code, Secondes));
    }
    // The opener runs on its own: what it was given, once it has been started.
    std::string OuvertAttendu() {
        Pomper([this] { return !Ouvert().empty(); });
        return Ouvert();
    }
    std::string Ouvert() {
        QFile f(Journal);
        if (!f.open(QIODevice::ReadOnly)) return "";
        return f.readAll().toStdString();
    }
    std::string FichierImpression() const {
        return (Dir.path() + QString("/tmp/qv860-%1/Temp/ZtPrintChronoQ86.txt").arg(geteuid()))
            .toStdString();
    }
    QTemporaryDir Dir;
    QString Journal;
    std::string AncienPath, AncienTmp, AncienRun;
};

TEST_F(Impression, PrintingWritesTheTableIntoTheTemporaryFolderAndOpensIt) {
    ASSERT_NO_FATAL_FAILURE(Ouvreur(0));
    ZtComG.Edition = ZT_EDITION_CIRCUIT;
    ZtComG.Mode = ZT_MODE_B;
    Remplir();
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TPRINT));
    EXPECT_EQ(Lire(FichierImpression()), TableTexte());
    EXPECT_EQ(
        OuvertAttendu(),
        QFileInfo(QString::fromStdString(FichierImpression())).absoluteFilePath().toStdString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(PlatUiTestMessages().empty());
    EXPECT_EQ(jr::Journal(), std::vector<std::string>{});

    // The next print overwrites the file.
    ZtChrEffacer();
    ZtChrAfficher();
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TPRINT));
    EXPECT_EQ(Lire(FichierImpression()).find("|  R |"), std::string::npos);
}

// No viewer shows the print file: the desktop's opener fails, at once or after a while,
// or there is none on the PATH. The table is written all the same, and the user is told
// what happened, the file named: at once that no viewer could be started when there is
// no opener, otherwise that the viewer failed, once the opener has, by the event
// processing that follows (the click itself does not wait for it).
TEST_F(Impression, APrintThatNoViewerShowsIsTold) {
    EcrireTexte(Q86TxtLabelG[Q86_LABEL_IMPRIMER], Q86_TAILLE_LABEL, "Print");
    EcrireTexte(Q86TxtMesG[Q86_MES_SANS_VISIONNEUSE], Q86_TAILLE_MESSAGE,
                "was written, but no viewer showed it.");
    EcrireTexte(Q86TxtMesG[Q86_MES_VISIONNEUSE_ECHOUEE], Q86_TAILLE_MESSAGE,
                "was written, but its viewer failed.");
    EcrireTexte(GLabelBpG[GEN_LABEL_BP_OK], sizeof GLabelBpG[GEN_LABEL_BP_OK], "OK");
    const struct {
        const char* Nom;
        int Code;        // of the opener; -1 none on the PATH
        double Secondes; // how long the opener runs before it fails
        const char* Photo;
    } Cas[] = {{"the opener fails", 3, 0.0, "print_no_viewer"},
               {"the opener fails after a while", 1, 0.5, nullptr},
               {"no opener", -1, 0.0, nullptr}};
    for (const auto& c : Cas) {
        SCOPED_TRACE(c.Nom);
        if (c.Code < 0) {
            QFile::remove(Dir.filePath("xdg-open"));
            setenv("PATH", Dir.path().toStdString().c_str(), 1);
        } else if (c.Secondes > 0) {
            ASSERT_NO_FATAL_FAILURE(Ouvreur(c.Code, c.Secondes));
        } else {
            ASSERT_NO_FATAL_FAILURE(Ouvreur(c.Code));
        }
        QFile::remove(Journal);
        Remplir(1);
        ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TPRINT));
        if (c.Secondes > 0) {
            EXPECT_EQ(Q86Erreur(), 0) << "the click waited for the opener";
        }
        EXPECT_TRUE(Pomper([] { return Q86Erreur() != 0; }, 10.0)) << "never told";
        EXPECT_EQ(Ouvert().empty(), c.Code < 0);
        EXPECT_NE(Lire(FichierImpression()).find("|  R |   10 |"), std::string::npos);
        EXPECT_TRUE(PlatUiTestMessages().empty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        Boite B;
        ASSERT_TRUE(MontrerErreur(&B, c.Photo));
        EXPECT_EQ(B.Titre, "Print");
        const std::string Fin = std::string("ZtPrintChronoQ86.txt: was written, but ") +
                                (c.Code < 0 ? "no viewer showed it." : "its viewer failed.");
        ASSERT_GE(B.Texte.size(), Fin.size());
        EXPECT_EQ(B.Texte.substr(B.Texte.size() - Fin.size()), Fin) << B.Texte;
    }
}

// Under a plain window manager the desktop's opener runs the viewer itself until the user
// closes it: the click on Print is back at once, the next click is taken at once, and a
// viewer that stays open is no failure.
TEST_F(Impression, AViewerThatStaysOpenHoldsNeitherTheClickNorTheNextOne) {
    ASSERT_NO_FATAL_FAILURE(Ouvreur(0, 20.0));
    Remplir();
    QElapsedTimer Duree;
    Duree.start();
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TPRINT));
    const double Impression = static_cast<double>(Duree.nsecsElapsed()) / 1e9;
    EXPECT_LT(Impression, 2.0); // a net against the wait for the viewer, not a measurement
    EXPECT_EQ(
        OuvertAttendu(),
        QFileInfo(QString::fromStdString(FichierImpression())).absoluteFilePath().toStdString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The next click, while the viewer is still open: the clear question, answered no.
    Duree.restart();
    ASSERT_NO_FATAL_FAILURE(Cliquer(FQ86_TEFF, FZNX_POPUP_NON));
    EXPECT_LT(static_cast<double>(Duree.nsecsElapsed()) / 1e9, 2.0);
    EXPECT_EQ(Question, "Clear the time list?");
    EXPECT_EQ(ChrG.Nb, 4);
    EXPECT_FALSE(QFileInfo::exists(Journal + ".fin")) << "the viewer was closed meanwhile";
    EXPECT_EQ(Q86Erreur(), 0);
    EXPECT_TRUE(PlatUiTestMessages().empty());
}

} // namespace
