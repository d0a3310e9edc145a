// The insert, duplicate and identify dialogs driven as a user drives them: the buttons of
// a test panel open them, clicks and typing fill them while their modal loop runs (the
// background hook of this program plays the user's role), and the simulated chronometer
// on a pseudo-terminal receives the commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

#include <unistd.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Essai.h"
#include "FZtChrono.h"
#include "GenTxt.h"
#include "PlatPortsCom.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"
#include "SimPty.h"
#include "TimelistSupport.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtComGere.h"
#include "ZtHooks.h"

namespace {

// The user's role: one step per pass of the dialog's loop; a step returns true when done.
std::deque<std::function<bool()>> ScriptG;
double FinGardeG = 0;
// Records handed to the time-line hook.
std::vector<ZtChrChrono> RecusG;

// The open time dialog of that name (its panel handle), 0 when none is shown.
int Dialogue(const char* Nom) {
    for (int h = 1; h < 2000; ++h) {
        QWidget* w = PlatUiTestPanel(h);
        if (w && w->isVisible() && w->objectName() == Nom) return h;
    }
    return 0;
}

int DialogueOuvert() {
    for (const char* n : {"FZTC_IT", "FZTC_DT", "FZTC_RT"})
        if (int h = Dialogue(n)) return h;
    return 0;
}

} // namespace

// One pass of the background task: the next step of the user's script. A script that does
// not get through (a dialog that never shows) is ended by cancelling, so the test fails
// instead of hanging.
static void TacheFondScript(void) {
    if (!ScriptG.empty()) {
        if (ScriptG.front()()) ScriptG.pop_front();
        return;
    }
    if (Timer() > FinGardeG) {
        ADD_FAILURE() << "the dialog is still open after its script";
        const int h = DialogueOuvert();
        const int Annuler = (h && Dialogue("FZTC_DT") == h) ? FZTC_DT_ANNULER : 4;
        if (h) QTest::mouseClick(PlatUiTestCtrl(h, Annuler), Qt::LeftButton);
        FinGardeG = Timer() + 5;
    }
}

static void TraiterCrTimeRecus(ZtChrChrono* cr) {
    RecusG.push_back(*cr);
}

// Installed before any test runs.
const bool kHooksInstalles = [] {
    ZtHooks Hooks;
    Hooks.TacheFond = TacheFondScript;
    Hooks.TraiterCrTime = TraiterCrTimeRecus;
    ZtInstallerHooks(Hooks);
    return true;
}();

namespace {

ZtChrChrono R(char Type, char Etat, char c1, int Num, int NumTemps, ZtChrTime t) {
    ZtChrChrono r;
    std::memset(&r, 0, sizeof r);
    r.Type = Type;
    r.Etat = Etat;
    r.Canal[0] = '0';
    r.Canal[1] = c1;
    r.Num = Num;
    r.NumTemps = NumTemps;
    r.Temps = t;
    return r;
}

QSpinBox* Numerique(int h, int Ctrl) {
    return qobject_cast<QSpinBox*>(PlatUiTestCtrl(h, Ctrl));
}

// Replaces the text of a numeric control as typed from the keyboard, then Enter.
void Taper(int h, int Ctrl, const char* Texte) {
    ASSERT_NE(Numerique(h, Ctrl), nullptr);
    ::Taper(h, Ctrl, Texte);
}

void Cliquer(int h, int Ctrl) {
    QWidget* w = PlatUiTestCtrl(h, Ctrl);
    ASSERT_NE(w, nullptr);
    CliquerWidget(w);
}

std::string Chaine(int h, int Ctrl) {
    char t[64] = "";
    GetCtrlVal(h, Ctrl, t);
    return t;
}

class TimeDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        RemettreLien();
        ZtComG.StockageActif = 1;
        std::snprintf(GLabelBpG[GEN_LABEL_BP_OK], sizeof GLabelBpG[GEN_LABEL_BP_OK], "Valider");
        std::snprintf(GLabelBpG[GEN_LABEL_BP_ANNULER], sizeof GLabelBpG[GEN_LABEL_BP_ANNULER],
                      "Annuler");
        ScriptG.clear();
        RecusG.clear();

        ZtChrEnregistrerCallbacks();
        Panel = LoadPanel(0, tl::EcrireRessourceTest(Rep.Chemin()).c_str(), tl::TEST_PANEL);
        ASSERT_GT(Panel, 0);
        DisplayPanel(Panel);
        ZtChrOuvrir(Rep.Chemin().c_str(), "Chrono.q86tps", Panel, tl::TEST_TABLE);
    }
    void TearDown() override {
        Chrono.Arreter();
        ZtComQuitter();
        ZtComDeplanter();
        ZtChrPanelG = 0;
        DiscardPanel(Panel);
    }

    // Opens the link on a simulated chronometer of the given model:
    // ASSERT_TRUE(Connecter()).
    [[nodiscard]] ::testing::AssertionResult Connecter(const char* Modele = "QV-860") {
        sim::Config c;
        c.Modele = sim::NomModele(Modele);
        if (!Chrono.Connecter(2, c))
            return ::testing::AssertionFailure() << "no link to a simulated " << Modele << ": "
                                                 << ZtComTitreErreurG << " / " << ZtComTexteErreurG;
        Sim = &Chrono.Sim();
        ZtComG.Mode = 2;
        return ::testing::AssertionSuccess();
    }
    void SansAppareil() {
        ZtComG.Modele = 860;
        ZtComG.TypeCom = 0;
        ZtComG.ModeLocal = 1;
    }

    void Ajouter(const ZtChrChrono& r) { ZtChrAjouter(&r, 1); }
    void Selectionner(int Ligne) { ZtChrSelectLigne(Ligne); }

    // Clicks a button of the test panel and handles the events: a dialog opened by it runs
    // its loop, and the user's script, inside.
    void Bouton(int Id) {
        FinGardeG = Timer() + 20;
        CliquerWidget(PlatUiTestCtrl(Panel, Id));
        ProcessSystemEvents();
        EXPECT_TRUE(ScriptG.empty()) << ScriptG.size() << " steps of the script did not run";
        EXPECT_EQ(DialogueOuvert(), 0);
    }

    // The frames received before a probe sent now: what the dialogs sent, if anything.
    std::vector<std::string> CommandesAvantSonde() {
        const std::size_t Avant = Sim->Trames().size();
        ZtComLireID();
        auto t = Commandes(Avant + 1);
        EXPECT_FALSE(t.empty());
        if (!t.empty() && t.back() == "ID") t.pop_back();
        return t;
    }

    // Waits for the chronometer to have received n frames; their texts without '#'.
    std::vector<std::string> Commandes(std::size_t n = 0) {
        if (n) Sim->AttendreTrames(n, 10.0);
        return Chrono.TextesRecus();
    }

    // A step that waits for the dialog, then checks and acts on it.
    void Etape(const char* Nom, std::function<void(int)> Action) {
        ScriptG.push_back([Nom, Action] {
            const int h = Dialogue(Nom);
            if (h == 0) return false;
            Action(h);
            return true;
        });
    }

    tl::Dossier Rep{"dialogs"};
    ChronoSimule Chrono;
    sim::SimPty* Sim = nullptr;
    int Panel = 0;
};

TEST_F(TimeDialogs, InsertSendsTheTimeTypedOverTheLastRecord) {
    ASSERT_TRUE(Connecter());
    Ajouter(R('A', 'R', '1', 3, 1, ZtChrTime{0, 0, 5, 0, 0}));
    Ajouter(R('A', 'R', '2', 15, 2, ZtChrTime{1, 2, 3, 98765, 0}));
    int Parent = Panel;
    Etape("FZTC_IT", [Parent](int h) {
        int Dim = 0;
        GetPanelAttribute(Parent, ATTR_DIMMED, &Dim);
        EXPECT_EQ(Dim, 1);
        EXPECT_EQ(PlatUiTestPanel(h)->x(), 129);
        EXPECT_EQ(PlatUiTestPanel(h)->parentWidget() != nullptr, true);
        EXPECT_EQ(Numerique(h, FZTC_IT_NUM)->value(), 15);
        EXPECT_EQ(Attr(h, FZTC_IT_NUM, ATTR_DIMMED), 0);
        EXPECT_EQ(Numerique(h, FZTC_IT_NUM)->minimum(), 1);
        EXPECT_EQ(Numerique(h, FZTC_IT_CANAL)->value(), 2);
        EXPECT_EQ(Numerique(h, FZTC_IT_H)->value(), 1);
        EXPECT_EQ(Numerique(h, FZTC_IT_M)->value(), 2);
        EXPECT_EQ(Numerique(h, FZTC_IT_S)->value(), 3);
        EXPECT_EQ(Numerique(h, FZTC_IT_DEC)->value(), 0);
        char Lab[64] = "";
        GetCtrlAttribute(h, FZTC_IT_VALIDER, ATTR_LABEL_TEXT, Lab);
        EXPECT_STREQ(Lab, "Valider");
        GetCtrlAttribute(h, FZTC_IT_ANNULER, ATTR_LABEL_TEXT, Lab);
        EXPECT_STREQ(Lab, "Annuler");
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_IT_DEC, "450"));
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_IT_S, "9"));
    });
    Etape("FZTC_IT", [](int h) { Cliquer(h, FZTC_IT_VALIDER); });
    Bouton(tl::TEST_INSERER);
    EXPECT_EQ(Commandes(1), (std::vector<std::string>{"WC 014 02 0015 01:02:09.00450 00000"}));
    int Dim = 1;
    GetPanelAttribute(Panel, ATTR_DIMMED, &Dim);
    EXPECT_EQ(Dim, 0);
    EXPECT_EQ(ChrG.Nb, 2); // the list itself is not touched
    EXPECT_TRUE(RecusG.empty());
}

TEST_F(TimeDialogs, InsertCancelledSendsNothing) {
    ASSERT_TRUE(Connecter());
    Ajouter(R('A', 'R', '2', 15, 2, ZtChrTime{1, 2, 3, 0, 0}));
    Etape("FZTC_IT", [](int h) {
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_IT_NUM, "77"));
        ASSERT_NO_FATAL_FAILURE(Cliquer(h, FZTC_IT_ANNULER));
    });
    Bouton(tl::TEST_INSERER);
    EXPECT_TRUE(CommandesAvantSonde().empty());
}

// A dialog whose panel a callback discards while it waits ends at once, sends nothing
// and gives its parent back; before, its loop waited for ever on buttons nobody could press.
TEST_F(TimeDialogs, EachDialogEndsWhenItsPanelIsDiscardedMeanwhile) {
    ASSERT_TRUE(Connecter());
    Ajouter(R('A', 'R', '2', 15, 2, ZtChrTime{1, 2, 3, 0, 0}));
    Selectionner(1);
    for (const char* Nom : {"FZTC_IT", "FZTC_DT", "FZTC_RT"}) {
        SCOPED_TRACE(Nom);
        Etape(Nom, [](int h) { DiscardPanel(h); });
        if (std::string(Nom) == "FZTC_IT") Bouton(tl::TEST_INSERER);
        if (std::string(Nom) == "FZTC_DT") Bouton(tl::TEST_DUPLIQUER);
        if (std::string(Nom) == "FZTC_RT") Bouton(tl::TEST_IDENTIFIER);
        EXPECT_TRUE(ScriptG.empty());
        int Dim = 1;
        GetPanelAttribute(Panel, ATTR_DIMMED, &Dim);
        EXPECT_EQ(Dim, 0);
    }
    EXPECT_TRUE(CommandesAvantSonde().empty());
}

TEST_F(TimeDialogs, InsertOnAModelShowingTimeNumbersKeepsTheRecordNumber) {
    ASSERT_TRUE(Connecter("QV612"));
    ASSERT_EQ(ZtComG.Modele, 612);
    Ajouter(R('A', 'R', '3', 12, 40, ZtChrTime{0, 10, 0, 0, 0}));
    Etape("FZTC_IT", [](int h) {
        EXPECT_EQ(Attr(h, FZTC_IT_NUM, ATTR_DIMMED), 1);
        EXPECT_EQ(Numerique(h, FZTC_IT_NUM)->minimum(), 0);
        EXPECT_EQ(Numerique(h, FZTC_IT_NUM)->value(), 12);
        ASSERT_NO_FATAL_FAILURE(Cliquer(h, FZTC_IT_VALIDER));
    });
    Bouton(tl::TEST_INSERER);
    EXPECT_EQ(Commandes(1), (std::vector<std::string>{"WC 014 03 0012 00:10:00.00000 00000"}));
}

TEST_F(TimeDialogs, InsertOnAnEmptyListStartsFromAZeroRecord) {
    ASSERT_TRUE(Connecter());
    Etape("FZTC_IT", [](int h) {
        // The zero channel byte lies below the channel range, which holds it at 1.
        EXPECT_EQ(Numerique(h, FZTC_IT_CANAL)->value(), 1);
        EXPECT_EQ(Numerique(h, FZTC_IT_NUM)->value(), 1);
        ASSERT_NO_FATAL_FAILURE(Cliquer(h, FZTC_IT_VALIDER));
    });
    Bouton(tl::TEST_INSERER);
    EXPECT_EQ(Commandes(1), (std::vector<std::string>{"WC 014 01 0001 00:00:00.00000 00000"}));
}

TEST_F(TimeDialogs, DuplicateKeepsTheLastNumberAtOrAboveTheFirst) {
    ASSERT_TRUE(Connecter());
    Ajouter(R('A', 'R', '3', 0, 41, ZtChrTime{0, 0, 12, 34567, 0}));
    Ajouter(R('A', 'R', '1', 9, 42, ZtChrTime{0, 0, 13, 0, 0}));
    Selectionner(1);
    Etape("FZTC_DT", [](int h) {
        EXPECT_EQ(Numerique(h, FZTC_DT_NUM_1)->value(), 42);
        EXPECT_EQ(Numerique(h, FZTC_DT_NUM_2)->value(), 42);
        EXPECT_EQ(Numerique(h, FZTC_DT_NUM_2)->minimum(), 42);
        EXPECT_EQ(Numerique(h, FZTC_DT_CANAL)->value(), 3);
        EXPECT_EQ(Chaine(h, FZTC_DT_TPS), " 00 : 00 : 12.34");
        EXPECT_EQ(PlatUiTestPanel(h)->x(), 129);
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_DT_NUM_1, "50"));
    });
    Etape("FZTC_DT", [](int h) {
        EXPECT_EQ(Numerique(h, FZTC_DT_NUM_2)->value(), 50);
        EXPECT_EQ(Numerique(h, FZTC_DT_NUM_2)->minimum(), 50);
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_DT_NUM_2, "30")); // below the first number: not taken
    });
    Etape("FZTC_DT", [](int h) {
        EXPECT_GE(Numerique(h, FZTC_DT_NUM_2)->value(), 50);
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_DT_NUM_2, "60"));
    });
    Etape("FZTC_DT", [](int h) { Cliquer(h, FZTC_DT_VALIDER); });
    Bouton(tl::TEST_DUPLIQUER);
    EXPECT_EQ(Commandes(1), (std::vector<std::string>{"WC 015 03 0041 0050 0060"}));
}

TEST_F(TimeDialogs, DuplicateProposesTheRecordNumberWhenItHasOne) {
    ASSERT_TRUE(Connecter());
    Ajouter(R('A', 'R', '2', 17, 41, ZtChrTime{0, 0, 12, 0, 0}));
    Selectionner(1);
    Etape("FZTC_DT", [](int h) {
        EXPECT_EQ(Numerique(h, FZTC_DT_NUM_1)->value(), 17);
        EXPECT_EQ(Numerique(h, FZTC_DT_NUM_2)->value(), 17);
        ASSERT_NO_FATAL_FAILURE(Cliquer(h, FZTC_DT_VALIDER));
    });
    Bouton(tl::TEST_DUPLIQUER);
    EXPECT_EQ(Commandes(1), (std::vector<std::string>{"WC 015 02 0041 0017 0017"}));
}

TEST_F(TimeDialogs, IdentifySendsTheRecordsOwnChannelAndMarksIt) {
    ASSERT_TRUE(Connecter());
    Ajouter(R('A', 'R', '1', 3, 11, ZtChrTime{0, 0, 5, 0, 0}));
    Ajouter(R('A', 'R', '4', 7, 12, ZtChrTime{0, 1, 2, 50000, 0}));
    Selectionner(2);
    Etape("FZTC_RT", [](int h) {
        EXPECT_EQ(Numerique(h, FZTC_RT_NUM)->value(), 7);
        EXPECT_EQ(Numerique(h, FZTC_RT_CANAL)->value(), 4);
        EXPECT_EQ(Chaine(h, FZTC_RT_TPS), " 00 : 01 : 02.50");
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_RT_NUM, "25"));
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_RT_CANAL, "6"));
    });
    Etape("FZTC_RT", [](int h) { Cliquer(h, FZTC_RT_VALIDER); });
    Bouton(tl::TEST_IDENTIFIER);
    EXPECT_EQ(Commandes(1), (std::vector<std::string>{"WC 013 04 0012 0025"}));
    EXPECT_EQ(ChrG.Tab[2].Etat, '-');
    EXPECT_EQ(ChrG.Tab[2].Num, 7); // the number comes back from the chronometer, if at all
    char c1[8] = "";
    GetTableCellVal(Panel, tl::TEST_TABLE, MakePoint(1, 2), c1);
    EXPECT_STREQ(c1, " -");
    EXPECT_EQ(ChrG.Tab[1].Etat, 'R');
}

TEST_F(TimeDialogs, IdentifyCancelledLeavesTheRecordUnmarked) {
    ASSERT_TRUE(Connecter());
    Ajouter(R('A', 'R', '4', 7, 12, ZtChrTime{0, 1, 2, 50000, 0}));
    Selectionner(1);
    Etape("FZTC_RT", [](int h) { Cliquer(h, FZTC_RT_ANNULER); });
    Bouton(tl::TEST_IDENTIFIER);
    EXPECT_EQ(ChrG.Tab[1].Etat, 'R');
    EXPECT_TRUE(CommandesAvantSonde().empty());
}

TEST_F(TimeDialogs, WithoutASelectionDuplicateAndIdentifyDoNothing) {
    ASSERT_TRUE(Connecter());
    Ajouter(R('A', 'R', '4', 7, 12, ZtChrTime{0, 1, 2, 0, 0}));
    Selectionner(3); // an empty row
    ASSERT_EQ(ZtChrLigneSelG, 0);
    Bouton(tl::TEST_DUPLIQUER);
    Bouton(tl::TEST_IDENTIFIER);
    EXPECT_EQ(ChrG.Tab[1].Etat, 'R');
    EXPECT_TRUE(CommandesAvantSonde().empty());
}

TEST_F(TimeDialogs, WithoutADeviceTheRecordsGoToTheTimeHook) {
    SansAppareil();
    Ajouter(R('A', 'R', '2', 15, 2, ZtChrTime{1, 2, 3, 98765, 4}));
    Etape("FZTC_IT", [](int h) {
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_IT_NUM, "33"));
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_IT_CANAL, "5"));
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_IT_M, "44"));
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_IT_DEC, "70000"));
    });
    Etape("FZTC_IT", [](int h) { Cliquer(h, FZTC_IT_VALIDER); });
    Bouton(tl::TEST_INSERER);
    ASSERT_EQ(RecusG.size(), 1u);
    ZtChrChrono Attendu = R('A', '+', '5', 33, 2, ZtChrTime{1, 44, 3, 70000, 4});
    EXPECT_EQ(tl::Image(RecusG[0]), tl::Image(Attendu));

    Selectionner(1);
    Etape("FZTC_RT", [](int h) {
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_RT_NUM, "21"));
        ASSERT_NO_FATAL_FAILURE(Taper(h, FZTC_RT_CANAL, "8"));
    });
    Etape("FZTC_RT", [](int h) { Cliquer(h, FZTC_RT_VALIDER); });
    Bouton(tl::TEST_IDENTIFIER);
    ASSERT_EQ(RecusG.size(), 2u);
    Attendu = R('A', '=', '8', 21, 2, ZtChrTime{1, 2, 3, 98765, 4});
    EXPECT_EQ(tl::Image(RecusG[1]), tl::Image(Attendu));
    EXPECT_EQ(ChrG.Tab[1].Etat, '-');

    Etape("FZTC_DT", [](int h) { Cliquer(h, FZTC_DT_VALIDER); });
    Bouton(tl::TEST_DUPLIQUER);
    EXPECT_EQ(RecusG.size(), 2u);
}

} // namespace
