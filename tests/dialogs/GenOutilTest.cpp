// Panel helpers and document openers, through the real panels drawn off screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DialogsTestUtil.h"
#include "FenGen.h"
#include "GenOutil.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"

using namespace dlgtest;

namespace {

// Controls of the hover test panel: five buttons in a row (80 x 30, 100 pixels
// apart), one lying over the first, an indicator and one more.
enum { BP_1 = 2, BP_2, BP_3, BP_4, BP_5, BP_DESSUS, BP_INDIC, BP_AUTRE };
// All eight controls, used to reset labels, dimming and visibility.
const int kTous[] = {BP_1, BP_2, BP_3, BP_4, BP_5, BP_DESSUS, BP_INDIC, BP_AUTRE};

int Curseur() {
    // Stays -99 when GetMouseCursor writes nothing.
    int c = -99;
    GetMouseCursor(&c);
    return c;
}

// True while any application override cursor is set. Tests use it to check that no wait cursor is
// left behind.
bool Attente() {
    return QApplication::overrideCursor() != nullptr;
}

class Survol : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every label starts visible, so a test can see which labels a step hides. Every
        // remembered index starts at -1, which differs from every value the steps are expected to
        // leave: 0 for none, or a 1-based position.
        Fen = LoadPanel(0, RessourceTest("TSurvol.uir").c_str(), 1);
        ASSERT_GT(Fen, 0);
        DisplayPanel(Fen);
        for (int c : kTous)
            SetCtrlAttribute(Fen, c, ATTR_LABEL_VISIBLE, 1);
        // Hovering is on for every test; InactivePanelOrMechanismOffChangesNothing switches it off
        // through GenActiverSurvol.
        GenSurvolActifG = 1;
        GenSurvolBpDernierG = -1;
        GenSurvolBpV1DernierG = -1;
        GenSurvolBpV2DernierG = -1;
        GenSurvolBpMultiFenDernierG = -1;
        SetMouseCursor(VAL_DEFAULT_CURSOR);
    }
    void TearDown() override {
        // The real mouse comes back before the panel goes, so the next test starts with no
        // simulated position.
        PlatUiTestSourisReelle();
        DiscardPanel(Fen);
    }
    // Mouse far from every button.
    void Ailleurs() { PlatUiTestSourisSur(Fen, 0, 520, 280); }
    // Whether control c shows its label, 1 or 0.
    int Label(int c) { return Attr(Fen, c, ATTR_LABEL_VISIBLE); }
    int Fen = 0;
};

struct CasBord {
    int x, y;
    int Attendu; // remembered index after the step
};

// For an 80 x 30 button both edges count: x from 0 to 80 and y from 0 to 30 hover, while -1, 81
// and 31 do not.
TEST_F(Survol, BothEdgesOfTheButtonCount) {
    const CasBord cas[] = {
        {0, 0, 1},   {80, 30, 1}, {80, 0, 1},  {0, 30, 1},  {40, 15, 1},
        {81, 15, 0}, {40, 31, 0}, {-1, 15, 0}, {40, -1, 0}, {81, 31, 0},
    };
    const int bp[] = {BP_1};
    for (const CasBord& c : cas) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x << " y=" << c.y);
        GenSurvolBpDernierG = -1;
        PlatUiTestSourisSur(Fen, BP_1, c.x, c.y);
        // One entry and no labelled one. The remembered index is the 1-based position in the list,
        // and 0 means no button.
        GenSurvolBp(Fen, 1, 0, bp);
        EXPECT_EQ(GenSurvolBpDernierG, c.Attendu);
        EXPECT_EQ(Curseur(), c.Attendu ? VAL_POINTING_FINGER_CURSOR : VAL_DEFAULT_CURSOR);
    }
}

struct CasRecouvrement {
    const char* Nom;
    std::vector<int> Liste;
    int Grise;   // control dimmed before the step, 0 none
    int Cache;   // control hidden before the step, 0 none
    int Attendu; // remembered index
    int Montre;  // control whose label is shown, 0 none
};

TEST_F(Survol, OverlapDimmingAndHidingDecideWhichButtonIsHovered) {
    // The mouse lies where BP_1 and BP_DESSUS overlap.
    const CasRecouvrement cas[] = {
        {"earlier wins (BP_1 first)", {BP_1, BP_DESSUS}, 0, 0, 1, BP_1},
        {"earlier wins (BP_DESSUS first)", {BP_DESSUS, BP_1}, 0, 0, 1, BP_DESSUS},
        {"dimmed one skipped", {BP_DESSUS, BP_1}, BP_DESSUS, 0, 2, BP_1},
        {"hidden one skipped", {BP_DESSUS, BP_1}, 0, BP_DESSUS, 2, BP_1},
        {"only a dimmed one", {BP_1}, BP_1, 0, 0, 0},
        {"only a hidden one", {BP_1}, 0, BP_1, 0, 0},
        {"button elsewhere", {BP_3, BP_4}, 0, 0, 0, 0},
    };
    for (const CasRecouvrement& c : cas) {
        SCOPED_TRACE(c.Nom);
        GenSurvolBpDernierG = -1;
        // All eight controls are reset each case, so a dimming or hiding from one case never
        // carries into the next.
        for (int b : kTous) {
            SetCtrlAttribute(Fen, b, ATTR_DIMMED, b == c.Grise);
            SetCtrlAttribute(Fen, b, ATTR_VISIBLE, b != c.Cache);
            SetCtrlAttribute(Fen, b, ATTR_LABEL_VISIBLE, 1);
        }
        // (60, 20) from the corner of BP_1 lies inside BP_DESSUS as well.
        PlatUiTestSourisSur(Fen, BP_1, 60, 20);
        int n = static_cast<int>(c.Liste.size());
        // Every entry of the list counts as labelled here.
        GenSurvolBp(Fen, n, n, c.Liste.data());
        // The index is the position in the list, so "dimmed one skipped" gives 2, BP_1 being
        // second.
        EXPECT_EQ(GenSurvolBpDernierG, c.Attendu);
        for (int b : c.Liste)
            if (b != c.Cache) {
                EXPECT_EQ(Label(b), b == c.Montre ? 1 : 0) << "control " << b;
            }
    }
}

TEST_F(Survol, MovingAcrossAListShowsOneLabelAndLeavingHidesTheLabelledOnes) {
    const int bp[] = {BP_1, BP_2, BP_3, BP_4, BP_5};
    PlatUiTestSourisSur(Fen, BP_3, 10, 10);
    // Five entries, of which the first four are labelled. On BP_3 the index is 3, and only BP_3
    // shows its label.
    GenSurvolBp(Fen, 5, 4, bp);
    EXPECT_EQ(GenSurvolBpDernierG, 3);
    EXPECT_EQ(Curseur(), VAL_POINTING_FINGER_CURSOR);
    EXPECT_EQ(Label(BP_1), 0);
    EXPECT_EQ(Label(BP_2), 0);
    EXPECT_EQ(Label(BP_3), 1);
    EXPECT_EQ(Label(BP_4), 0);

    // BP_5 is the fifth entry: it gets index 5 and its label, and BP_3 loses its own.
    PlatUiTestSourisSur(Fen, BP_5, 10, 10);
    GenSurvolBp(Fen, 5, 4, bp);
    EXPECT_EQ(GenSurvolBpDernierG, 5);
    EXPECT_EQ(Label(BP_3), 0);
    EXPECT_EQ(Label(BP_5), 1); // shown although it is not one of the labelled four
    EXPECT_EQ(Curseur(), VAL_POINTING_FINGER_CURSOR);

    Ailleurs();
    GenSurvolBp(Fen, 5, 4, bp);
    // Off every button the index is 0 and the cursor is back to default. Only the first four
    // labels are hidden, which leaves BP_5 showing.
    EXPECT_EQ(GenSurvolBpDernierG, 0);
    EXPECT_EQ(Curseur(), VAL_DEFAULT_CURSOR);
    for (int b : {BP_1, BP_2, BP_3, BP_4})
        EXPECT_EQ(Label(b), 0) << "control " << b;
    EXPECT_EQ(Label(BP_5), 1);

    // The label state reaches the real widget: the button's text goes with it.
    auto* b5 = qobject_cast<QAbstractButton*>(PlatUiTestCtrl(Fen, BP_5));
    // Fetches the Qt buttons behind the two controls, so the check below reaches the real widgets.
    auto* b3 = qobject_cast<QAbstractButton*>(PlatUiTestCtrl(Fen, BP_3));
    ASSERT_TRUE(b5 && b3);
    EXPECT_FALSE(b5->text().isEmpty());
    EXPECT_TRUE(b3->text().isEmpty());
}

TEST_F(Survol, NothingChangesWhileTheMouseStaysOnTheSameEntry) {
    const int bp[] = {BP_1, BP_2};
    PlatUiTestSourisSur(Fen, BP_2, 5, 5);
    // The first step remembers entry 2.
    GenSurvolBp(Fen, 2, 2, bp);
    ASSERT_EQ(GenSurvolBpDernierG, 2);
    // Someone else changes the cursor and a label: the next step leaves them.
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    SetCtrlAttribute(Fen, BP_1, ATTR_LABEL_VISIBLE, 1);
    // Another point inside the same button keeps entry 2, so the step changes nothing and leaves
    // the cursor and label set just above.
    PlatUiTestSourisSur(Fen, BP_2, 70, 25);
    GenSurvolBp(Fen, 2, 2, bp);
    EXPECT_EQ(Curseur(), VAL_DEFAULT_CURSOR);
    EXPECT_EQ(Label(BP_1), 1);
}

TEST_F(Survol, InactivePanelOrMechanismOffChangesNothing) {
    const int bp[] = {BP_1, BP_2};
    PlatUiTestSourisSur(Fen, BP_1, 10, 10);

    int Autre = LoadPanel(0, RessourceTest("TSurvol.uir").c_str(), 1);
    ASSERT_GT(Autre, 0);
    DisplayPanel(Autre); // now the active panel
    ASSERT_NE(GetActivePanel(), Fen);
    // Fen is no longer the active panel, so the step leaves the index at -1 and both labels
    // visible.
    GenSurvolBp(Fen, 2, 2, bp);
    EXPECT_EQ(GenSurvolBpDernierG, -1);
    EXPECT_EQ(Curseur(), VAL_DEFAULT_CURSOR);
    EXPECT_EQ(Label(BP_1), 1);
    EXPECT_EQ(Label(BP_2), 1);

    // The multi-panel variant does not ask for the active panel.
    GenSurvolBpMultiFen(Fen, 2, 2, bp);
    // The variant hovers BP_1 on Fen even while Autre is active, and hides the label of BP_2.
    EXPECT_EQ(GenSurvolBpMultiFenDernierG, 1);
    EXPECT_EQ(Label(BP_2), 0);
    EXPECT_EQ(GenSurvolBpDernierG, -1); // its own remembered index
    DiscardPanel(Autre);

    SetActivePanel(Fen);
    // With hovering off, none of the three variants moves its remembered index. Switching it back
    // on lets GenSurvolBp find entry 1 again.
    GenActiverSurvol(0);
    GenSurvolBp(Fen, 2, 2, bp);
    GenSurvolBpMultiFen(Fen, 2, 2, bp);
    GenSurvolBpV1(Fen, 2, 2, bp, 1);
    EXPECT_EQ(GenSurvolBpDernierG, -1);
    EXPECT_EQ(GenSurvolBpV1DernierG, -1);
    GenActiverSurvol(1);
    GenSurvolBp(Fen, 2, 2, bp);
    EXPECT_EQ(GenSurvolBpDernierG, 1);
}

// A label stays only while the mouse is over its button: another panel taking the mouse
// hides it, and once that panel is gone the first one is active and hovers afresh.
TEST_F(Survol, ALabelGoesWhenAnotherPanelTakesTheMouse) {
    const int bp[] = {BP_1, BP_2};
    // Both labels start hidden, so only the step can show the label of BP_1.
    GenEffaceLabel(Fen, 2, bp);
    PlatUiTestSourisSur(Fen, BP_1, 10, 10);
    GenSurvolBp(Fen, 2, 2, bp);
    ASSERT_EQ(Label(BP_1), 1);

    int Autre = LoadPanel(0, RessourceTest("TSurvol.uir").c_str(), 1);
    ASSERT_GT(Autre, 0);
    int w = 0;
    GetPanelAttribute(Fen, ATTR_WIDTH, &w);
    QWidget* f = PlatUiTestPanel(Fen);
    // SetPanelPos takes top before left, so Autre sits 40 pixels to the right of Fen.
    SetPanelPos(Autre, f->y(), f->x() + w + 40); // beside the first one
    DisplayPanel(Autre);
    GenEffaceLabel(Autre, 2, bp);
    PlatUiTestSourisSur(Autre, 0, 520, 280); // over none of its buttons
    GenSurvolBp(Fen, 2, 2, bp);              // not active: nothing changes here
    EXPECT_EQ(Label(BP_1), 1);
    // The step for Autre, not one for Fen, is what hides Fen's label, and it puts back the default
    // cursor.
    GenSurvolBp(Autre, 2, 2, bp);
    EXPECT_EQ(Label(BP_1), 0);
    EXPECT_EQ(Curseur(), VAL_DEFAULT_CURSOR);

    // Hiding Autre leaves Fen active, and the next step on Fen shows the label again.
    HidePanel(Autre);
    EXPECT_EQ(GetActivePanel(), Fen);
    PlatUiTestSourisSur(Fen, BP_1, 10, 10);
    GenSurvolBp(Fen, 2, 2, bp);
    EXPECT_EQ(Label(BP_1), 1);
    EXPECT_EQ(Curseur(), VAL_POINTING_FINGER_CURSOR);
    DiscardPanel(Autre);
}

struct CasV1 {
    const char* Nom;
    int Ctrl;
    int Grise;
    int Force;
    int Attendu;
};

// V1 and V2 count an indicator or a dimmed control as hovered only when Force is set. Each variant
// keeps its own remembered index, and GenSurvolBp's index stays at -1 throughout.
TEST_F(Survol, VariantsOneAndTwoAskForAnInputControlUnlessForced) {
    const CasV1 cas[] = {
        {"input button", BP_AUTRE, 0, 0, 1},     {"indicator", BP_INDIC, 0, 0, 0},
        {"indicator forced", BP_INDIC, 0, 1, 1}, {"dimmed", BP_AUTRE, 1, 0, 0},
        {"dimmed forced", BP_AUTRE, 1, 1, 1},
    };
    for (const CasV1& c : cas) {
        SCOPED_TRACE(c.Nom);
        SetCtrlAttribute(Fen, c.Ctrl, ATTR_DIMMED, c.Grise);
        PlatUiTestSourisSur(Fen, c.Ctrl, 5, 5);
        const int bp[] = {c.Ctrl};
        GenSurvolBpV1DernierG = -1;
        GenSurvolBpV2DernierG = -1;
        GenSurvolBpV1(Fen, 1, 0, bp, c.Force);
        EXPECT_EQ(GenSurvolBpV1DernierG, c.Attendu);
        // The call to V1 leaves V2's index alone.
        EXPECT_EQ(GenSurvolBpV2DernierG, -1);
        GenSurvolBpV2(Fen, 1, 0, bp, c.Force);
        EXPECT_EQ(GenSurvolBpV2DernierG, c.Attendu);
        // Undims the control so the next case starts from a plain one.
        SetCtrlAttribute(Fen, c.Ctrl, ATTR_DIMMED, 0);
    }
    EXPECT_EQ(GenSurvolBpDernierG, -1);
}

TEST_F(Survol, LabelsAndPanelsAreHiddenAndDimmedByList) {
    const int bp[] = {BP_2, BP_4};
    // Only the labels of the listed controls are hidden.
    GenEffaceLabel(Fen, 2, bp);
    EXPECT_EQ(Label(BP_1), 1);
    EXPECT_EQ(Label(BP_2), 0);
    EXPECT_EQ(Label(BP_3), 1);
    EXPECT_EQ(Label(BP_4), 0);

    int Autre = LoadPanel(0, RessourceTest("TSurvol.uir").c_str(), 1);
    ASSERT_GT(Autre, 0);
    const int fens[] = {Fen, Autre};
    // Both panels are dimmed, and so is the Qt widget of a control. GenDimmedPanel(0, 1, fens)
    // below undims only the first panel of the list.
    GenDimmedPanel(1, 2, fens);
    EXPECT_EQ(AttrPanel(Fen, ATTR_DIMMED), 1);
    EXPECT_EQ(AttrPanel(Autre, ATTR_DIMMED), 1);
    EXPECT_FALSE(PlatUiTestCtrl(Fen, BP_1)->isEnabled());
    GenDimmedPanel(0, 1, fens);
    EXPECT_EQ(AttrPanel(Fen, ATTR_DIMMED), 0);
    EXPECT_EQ(AttrPanel(Autre, ATTR_DIMMED), 1);
    DiscardPanel(Autre);
}

// ---- screen ---------------------------------------------------------------

struct CasEcran {
    int H, L;       // screen
    int AttH, AttL; // covering panel
};

// A screen short in either direction gives 600 x 800 in both, as 599 x 1920 shows. A screen at
// least that size in both keeps its own size, and 600 x 800 exactly stays 600 x 800.
TEST(Ecran, CoveringPanelTakesTheScreenButNeverLessThan800By600) {
    const CasEcran cas[] = {{768, 1024, 768, 1024},
                            {480, 640, 600, 800},
                            {599, 1920, 600, 800},
                            {1080, 799, 600, 800},
                            {600, 800, 600, 800}};
    for (const CasEcran& c : cas) {
        SCOPED_TRACE(testing::Message() << c.H << "x" << c.L);
        PlatUiTestEcran(c.H, c.L);
        // The panel sits at 0, 0 with this colour as background and no title bar.
        int Fen = GenMasquerBureau(0x102030);
        ASSERT_GT(Fen, 0);
        EXPECT_EQ(AttrPanel(Fen, ATTR_HEIGHT), c.AttH);
        EXPECT_EQ(AttrPanel(Fen, ATTR_WIDTH), c.AttL);
        EXPECT_EQ(AttrPanel(Fen, ATTR_TOP), 0);
        EXPECT_EQ(AttrPanel(Fen, ATTR_LEFT), 0);
        EXPECT_EQ(AttrPanel(Fen, ATTR_BACKCOLOR), 0x102030);
        EXPECT_EQ(AttrPanel(Fen, ATTR_TITLEBAR_VISIBLE), 0);
        EXPECT_TRUE(PlatUiTestPanel(Fen)->isVisible());
        DiscardPanel(Fen);
    }
    PlatUiTestEcran(0, 0);
}

TEST(Ecran, PanelLargerThanTheScreenInEitherDirection) {
    PlatUiTestEcran(768, 1024);
    // Returns 1 when either dimension is larger than the screen, and 0 when both fit, equal sizes
    // included.
    const int cas[][3] = {{768, 1024, 0}, {769, 1024, 1}, {768, 1025, 1},
                          {100, 100, 0},  {2000, 10, 1},  {10, 2000, 1}};
    for (const auto& c : cas)
        EXPECT_EQ(GenTailleEcranInferieurTaillePanel(c[0], c[1]), c[2]) << c[0] << "x" << c[1];
    PlatUiTestEcran(0, 0);
}

// ---- general error and wait boxes ------------------------------------------

class BoitesGen : public ::testing::Test {
  protected:
    void SetUp() override {
        Parent = LoadPanel(0, RessourceTest("TSurvol.uir").c_str(), 1);
        ASSERT_GT(Parent, 0);
        DisplayPanel(Parent);
    }
    void TearDown() override {
        // Closes any wait box a test left open.
        GenFermerWait();
        DiscardPanel(Parent);
    }
    int Parent = 0;
};

struct CasErreurGen {
    const char* Info;
    int AffBp2;
    int Clic;
    int Attendu;
    bool Plie;
    const char* Photo;
    const char* Bp1 = "Valider";      // label given for the first button
    const char* LabelBp1 = "Valider"; // what it reads ("OK" without a label of its own)
};

TEST_F(BoitesGen, ErrorBoxFoldsWithoutInformationAndReturnsTheButton) {
    // An empty information text folds the box. AffBp2 decides whether the second button shows, and
    // the returned value is the 1-based number of the button clicked.
    const CasErreurGen cas[] = {
        {"", 0, FENGEN_ERREUR_BP_1, 1, true, "FenGen_erreur_pliee"},
        {"D\xE9tail de l'erreur", 1, FENGEN_ERREUR_BP_2, 2, false, "FenGen_erreur"},
        {"x", 1, FENGEN_ERREUR_BP_1, 1, false, nullptr},
        // Texts not loaded: the first button has no label of its own.
        {"", 0, FENGEN_ERREUR_BP_1, 1, true, nullptr, "", "OK"},
        {"", 0, FENGEN_ERREUR_BP_1, 1, true, nullptr, nullptr, "OK"},
    };
    // The watchdog spans all cases, each of which waits inside GenAfficheErreur until the planned
    // click.
    ChienDeGarde garde;
    for (const CasErreurGen& c : cas) {
        SCOPED_TRACE(c.Info);
        SetActivePanel(Parent);
        int Vu = 0;
        // Returns false until the error box is the active, visible panel. The box's contents are
        // checked before the click.
        Planifie clic([&] {
            int f = GetActivePanel();
            if (f <= 0 || f == Parent || !PlatUiTestPanel(f)->isVisible()) return false;
            Vu = f;
            // The parent stays dimmed while the box is open.
            EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 1);
            EXPECT_EQ(AttrPanel(f, ATTR_HEIGHT) == FENGEN_ERREUR_HAUTEUR_PLIE, c.Plie);
            EXPECT_EQ(Attr(f, FENGEN_ERREUR_BP_2, ATTR_VISIBLE), c.AffBp2);
            EXPECT_EQ(Texte(f, FENGEN_ERREUR_BP_1), c.LabelBp1);
            EXPECT_EQ(Texte(f, FENGEN_ERREUR_TEXTE), "Le texte");
            QLabel* titre = PlatUiTestLabel(f, FENGEN_ERREUR_TEXTE);
            EXPECT_TRUE(titre && titre->text() == "Le titre");
            if (!c.Plie) {
                EXPECT_EQ(Texte(f, FENGEN_ERREUR_INFO), c.Info);
            }
            // Only two cases take a screenshot.
            if (c.Photo) Photo(f, c.Photo);
            return Cliquer(f, c.Clic);
        });
        // The wait cursor set before the call must be gone once the box has closed.
        SetWaitCursor(1);
        int r = GenAfficheErreur("Le titre", "Le texte", c.Info, c.Bp1, c.AffBp2, "Autre");
        EXPECT_EQ(r, c.Attendu);
        EXPECT_TRUE(clic.Fait());
        EXPECT_FALSE(Attente());
        EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 0);
        // The panel handle is no longer known after the box.
        EXPECT_EQ(PlatUiTestPanel(Vu), nullptr); // discarded
    }
}

TEST_F(BoitesGen, ErrorBoxDiscardedByACallbackEndsWithoutAnAnswer) {
    ChienDeGarde garde;
    SetActivePanel(Parent);
    Planifie fin([&] {
        int f = GetActivePanel();
        if (f <= 0 || f == Parent) return false;
        DiscardPanel(f);
        return true;
    });
    // A box discarded from outside returns 0, and the parent is undimmed all the same.
    EXPECT_EQ(GenAfficheErreur("T", "X", "", "OK", 1, "B"), 0);
    EXPECT_TRUE(fin.Fait());
    EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 0);
}

TEST_F(BoitesGen, WaitBoxNestsIntoOneBoxAndClosesOnce) {
    GenWait(Parent, "Premier");
    int Boite = GenWaitFenG;
    ASSERT_GT(Boite, 0);
    EXPECT_TRUE(Attente());
    EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 1);
    EXPECT_EQ(Texte(Boite, FENGEN_WAIT_TXT), "Premier");
    // A second GenWait reuses the open box and only replaces its text.
    GenWait(Parent, "Second");
    EXPECT_EQ(GenWaitFenG, Boite);
    EXPECT_EQ(Texte(Boite, FENGEN_WAIT_TXT), "Second");
    EXPECT_STREQ(GenWaitTexteG, "Second");
    Photo(Boite, "FenGen_attente");

    GenFermerWait();
    // Closing forgets the box with -1, removes it, undims the parent and drops the wait cursor.
    EXPECT_EQ(GenWaitFenG, -1);
    EXPECT_EQ(PlatUiTestPanel(Boite), nullptr);
    EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 0);
    EXPECT_FALSE(Attente());

    // Closing again changes nothing, not even the cursor.
    SetWaitCursor(1);
    // With no box open, the close leaves the wait cursor set just above.
    GenFermerWait();
    EXPECT_TRUE(Attente());
    SetWaitCursor(0);

    std::string Long(500, 'w');
    GenWait(0, Long.c_str());
    // A 500-character text is cut to 199 characters; parent 0 is accepted.
    EXPECT_EQ(std::strlen(GenWaitTexteG), 199u);
    GenFermerWait();
}

// ---- documents and programs -------------------------------------------------

const char* const kFinPdf = "'' :\n   - une version r\xE9"
                            "cente d'AcrobatReader doit-\xEAtre install\xE9"
                            "e sur votre PC ;\n   - v\xE9rifier la pr\xE9sence du fichier.";

// Ouvrir takes the directory and then the file name.
struct CasOuvreur {
    void (*Ouvrir)(const char*, const char*);
    const char* Titre;
    const char* Fin;
};

TEST(Documents, MissingFileNamesTheWholePathInTheOpenersMessage) {
    const CasOuvreur cas[] = {
        {GenOuvrirPdf, "Ouverture fichier PDF", kFinPdf},
        {GenOuvrirHtm, "Ouverture page HTML",
         "'' :\n   - une version d'un explorateur Internet doit-\xEAtre install\xE9"
         "e sur votre PC ;\n   - v\xE9rifier la pr\xE9sence du fichier."},
        {GenOuvrirAgn, "Ouverture projet AUTOMGEN",
         "'' :\n   - une version de AUTOMGEN V7 doit-\xEAtre install\xE9"
         "e sur votre PC ;\n   - v\xE9rifier la pr\xE9sence du fichier."},
        {GenOuvrirSW, "Ouverture fichier SolidWorks",
         "'' :\n   - SolidWorks 2001 ou le Viewer doit-\xEAtre install\xE9"
         "e sur votre PC ;"},
    };
    for (const CasOuvreur& c : cas) {
        SCOPED_TRACE(c.Titre);
        PlatUiTestMessages().clear();
        // The directory ends with its own backslash, and the message joins it to the file name
        // with nothing added.
        c.Ouvrir("Doc\\", "QV860_Manager_absent.pdf");
        ASSERT_EQ(PlatUiTestMessages().size(), 1u);
        EXPECT_EQ(PlatUiTestMessages()[0].Titre, c.Titre);
        EXPECT_EQ(PlatUiTestMessages()[0].Texte,
                  std::string("Impossible de lire le fichier ''Doc\\QV860_Manager_absent.pdf") +
                      c.Fin);
        EXPECT_FALSE(Attente());
    }
}

TEST(Documents, OverlongPathAndMessageAreCutWithinTheirSize) {
    std::string Rep(300, 'r');
    std::string Fic(300, 'f');
    PlatUiTestMessages().clear();
    GenOuvrirPdf(Rep.c_str(), Fic.c_str());
    ASSERT_EQ(PlatUiTestMessages().size(), 1u);
    const std::string& t = PlatUiTestMessages()[0].Texte;
    // The prefix "Impossible de lire le fichier ''" is 32 characters, and 32 + 227 = 259: the
    // message keeps 227 characters of the directory, and nothing of the file name or the ending
    // survives.
    EXPECT_EQ(t.size(), 259u);
    EXPECT_EQ(t.rfind("Impossible de lire le fichier ''" + Rep.substr(0, 227), 0), 0u);
}

// A stand-in for the desktop's opener, first on the PATH: records its argument
// and ends with the given code.
class FauxOuvreur : public ::testing::Test {
  protected:
    // The temporary directory goes first on PATH, so the opener written there is found before the
    // desktop's. Manuel.pdf is created so the document exists.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Journal = Dir.filePath("ouvert.txt");
        Ancien = std::getenv("PATH") ? std::getenv("PATH") : "";
        // Overwrites PATH; the old value saved in Ancien is restored in TearDown.
        setenv("PATH", (Dir.path().toStdString() + ":" + Ancien).c_str(), 1);
        QFile doc(Dir.filePath("Manuel.pdf"));
        ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
        doc.write("%PDF-1.4\n");
    }
    void TearDown() override {
        PlatOublierOuvreurs();
        setenv("PATH", Ancien.c_str(), 1);
    }
    // Writes into Dir an opener that logs its argument to Journal and ends with Code.
    void Ouvreur(int Code) { ASSERT_TRUE(dlgtest::EcrireOuvreur(Dir.path(), Journal, Code)); }
    // An opener that runs the viewer in the foreground for that long, then ends with Code.
    void Ouvreur(int Code, double Secondes) {
        ASSERT_TRUE(dlgtest::EcrireOuvreur(Dir.path(), Journal, Code, Secondes));
    }
    // The opener runs on its own: what it was given, once it has been started.
    std::string LuAttendu() {
        // Lu is read again after Pomper, since Pomper's own result is not used here.
        Pomper([this] { return !Lu().empty(); });
        return Lu();
    }
    std::string Lu() {
        QFile f(Journal);
        // A journal not yet written reads as empty, which means the opener has not started.
        if (!f.open(QIODevice::ReadOnly)) return "";
        return f.readAll().toStdString();
    }
    // Processes events, the background task telling the documents' failures on each turn as
    // the program's does, until a message shows; false when none did within Garde seconds.
    static bool MessageDit(double Garde) {
        // Garde bounds the wait in seconds.
        return Pomper(
            [] {
                GenDireEchecsDocuments();
                return !PlatUiTestMessages().empty();
            },
            Garde);
    }
    QTemporaryDir Dir;
    QString Journal;
    std::string Ancien;
};

TEST_F(FauxOuvreur, TheViewerGetsThePathAndNoMessageIsShown) {
    ASSERT_NO_FATAL_FAILURE(Ouvreur(0));
    PlatUiTestMessages().clear();
    std::string Rep = Dir.path().toStdString() + "\\";
    GenOuvrirPdf(Rep.c_str(), "Manuel.pdf");
    // The opener gets the absolute path, with the backslash given after the directory no longer in
    // it.
    EXPECT_EQ(LuAttendu(), QFileInfo(Dir.filePath("Manuel.pdf")).absoluteFilePath().toStdString());
    // Half a second leaves room for a failure to show, and none must.
    MessageDit(0.5);
    EXPECT_TRUE(PlatUiTestMessages().empty());
    EXPECT_FALSE(Attente());
}

// A viewer that fails gives the opener's message, naming the path, once it has failed: the
// call itself does not wait for it, and the event processing that follows only keeps it
// (it may run inside a wait for the chronometer or a dialog); the background task's call
// shows it.
TEST_F(FauxOuvreur, AViewerThatFailsGivesTheMessage) {
    // 0.0 fails at once, while 0.5 runs the viewer in the foreground before failing.
    for (double Secondes : {0.0, 0.5}) {
        SCOPED_TRACE(Secondes);
        if (Secondes > 0) {
            ASSERT_NO_FATAL_FAILURE(Ouvreur(3, Secondes));
        } else {
            ASSERT_NO_FATAL_FAILURE(Ouvreur(3));
        }
        // With no journal left, Lu stays empty until this run's opener starts.
        QFile::remove(Journal);
        PlatUiTestMessages().clear();
        // The expected message repeats Rep exactly as given, here with a slash.
        std::string Rep = Dir.path().toStdString() + "/";
        GenOuvrirPdf(Rep.c_str(), "Manuel.pdf");
        if (Secondes > 0) {
            EXPECT_TRUE(PlatUiTestMessages().empty()) << "the call waited for the viewer";
        }
        EXPECT_FALSE(Attente());
        // Waits until the opener has logged its argument and, for the delayed one, until Journal +
        // ".fin" exists.
        ASSERT_TRUE(Pomper(
            [&] { return !Lu().empty() && (Secondes == 0 || QFile::exists(Journal + ".fin")); }));
        // A second of plain event processing must not show the message.
        Pomper([] { return !PlatUiTestMessages().empty(); }, 1.0);
        EXPECT_TRUE(PlatUiTestMessages().empty()) << "shown from the event processing";
        // Only GenDireEchecsDocuments, called on each turn, shows it, and within ten seconds.
        ASSERT_TRUE(MessageDit(10.0));
        ASSERT_EQ(PlatUiTestMessages().size(), 1u);
        EXPECT_EQ(PlatUiTestMessages()[0].Titre, "Ouverture fichier PDF");
        EXPECT_EQ(PlatUiTestMessages()[0].Texte,
                  "Impossible de lire le fichier ''" + Rep + "Manuel.pdf" + kFinPdf);
        EXPECT_FALSE(Lu().empty()); // it was asked
    }
}

// Under a plain window manager the desktop's opener runs the viewer itself until the user
// closes it: the manual button is back at once, and an open viewer is no failure.
TEST_F(FauxOuvreur, AViewerThatStaysOpenDoesNotHoldTheCall) {
    // Ends with 0, but only after 20 seconds in the foreground.
    ASSERT_NO_FATAL_FAILURE(Ouvreur(0, 20.0));
    PlatUiTestMessages().clear();
    std::string Rep = Dir.path().toStdString() + "\\";
    QElapsedTimer Duree;
    Duree.start();
    GenOuvrirPdf(Rep.c_str(), "Manuel.pdf");
    // The call must come back well before the viewer ends.
    EXPECT_LT(static_cast<double>(Duree.nsecsElapsed()) / 1e9, 2.0); // a net, not a measure
    EXPECT_FALSE(Attente());
    EXPECT_EQ(LuAttendu(), QFileInfo(Dir.filePath("Manuel.pdf")).absoluteFilePath().toStdString());
    MessageDit(0.5);
    EXPECT_TRUE(PlatUiTestMessages().empty());
}

TEST(Programmes, LaunchWaitsForTheEndAndAFailedLaunchStillReturns) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    QString Trace = Dir.filePath("fini.txt");
    std::string Cmd = "sh -c \"sleep 0.2; echo fini > '" + Trace.toStdString() + "'\"";
    HorlogeRapide horloge(20); // the 2-s pause after the program
    GenLancerApplication(Cmd.c_str(), 1);
    EXPECT_TRUE(QFileInfo::exists(Trace)); // written before the program ended
    EXPECT_FALSE(Attente());

    // A program that cannot start still returns, and leaves no wait cursor.
    GenLancerApplication("/nonexistent/program --option", 1);
    EXPECT_FALSE(Attente());
}

TEST(Programmes, HandlesReportTheEndOfTheirProgram) {
    int h = 0;
    // 0 means launched, with a positive handle written to h.
    ASSERT_EQ(LaunchExecutableEx("sh -c \"read ligne\"", 1, &h), 0);
    EXPECT_GT(h, 0);
    EXPECT_EQ(ExecutableHasTerminated(h), 0); // waits for a line that never comes
    // Once retired, the handle reads as terminated, like any unknown handle.
    RetireExecutableHandle(h);
    EXPECT_EQ(ExecutableHasTerminated(h), 1); // unknown handle

    ASSERT_EQ(LaunchExecutableEx("true", 1, &h), 0);
    ChienDeGarde garde;
    // Polls every 10 ms under the watchdog until the program ends.
    while (!ExecutableHasTerminated(h))
        Delay(0.01);
    RetireExecutableHandle(h);

    // An empty command and a missing program both return nonzero.
    EXPECT_NE(LaunchExecutableEx("", 1, &h), 0);
    EXPECT_NE(LaunchExecutableEx("/nonexistent/program", 1, &h), 0);
    EXPECT_EQ(ExecutableHasTerminated(12345), 1);
}

TEST(Impression, ActivePanelIsPrinted) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    std::string Pdf = Dir.filePath("panneau.pdf").toStdString();
    // The print output goes to this PDF, and an empty path afterwards switches that off.
    PlatUiTestImpression(Pdf);
    int Fen = LoadPanel(0, RessourceTest("TSurvol.uir").c_str(), 1);
    ASSERT_GT(Fen, 0);
    DisplayPanel(Fen);
    // A non-empty file shows the active panel was printed.
    GenPrintPanel(0);
    EXPECT_GT(QFileInfo(QString::fromStdString(Pdf)).size(), 0);
    EXPECT_FALSE(Attente());
    PlatUiTestImpression("");
    DiscardPanel(Fen);
}

} // namespace
