// User events: commits through GetUserEvent, callbacks inside event processing only,
// dimming, indicators, the close box, clicks on the panel, modal popups.
#include "UiEssai.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

namespace {

// One event of GetUserEvent: kind, panel, control.
struct Evt {
    int Type, Panel, Ctrl;
};

// Polls once without waiting, since the first argument is 0, and returns what GetUserEvent
// reported. Panel and Ctrl start at -1 so a test can tell whether the call wrote them. The
// empty-queue check below expects 0 in all three fields, so an empty poll clears them rather than
// leaving them untouched.
Evt Prendre() {
    Evt e{0, -1, -1};
    e.Type = GetUserEvent(0, &e.Panel, &e.Ctrl);
    return e;
}

TEST_F(PanelEssai, ClickOnAButtonWithoutCallbackIsACommitOfGetUserEvent) {
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    Evt e = Prendre();
    EXPECT_EQ(e.Type, EVENT_COMMIT);
    EXPECT_EQ(e.Panel, P);
    EXPECT_EQ(e.Ctrl, E_OK);
    // A second poll finds nothing: it returns type 0 and zeroes both panel and control, so the
    // single click queued exactly one event.
    e = Prendre();
    EXPECT_EQ(e.Type, 0);
    EXPECT_EQ(e.Panel, 0);
    EXPECT_EQ(e.Ctrl, 0);
    // A button with no callback reaches the program only through GetUserEvent; no callback call is
    // recorded.
    EXPECT_TRUE(Appels().empty());
}

TEST_F(PanelEssai, CommitsComeOutFirstInFirstOut) {
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_BASCULE));
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_CASE));
    // The three clicks were all queued before any poll, and they come back in click order, each as
    // its own commit.
    for (int id : {E_BASCULE, E_OK, E_CASE}) {
        Evt e = Prendre();
        EXPECT_EQ(e.Type, EVENT_COMMIT);
        EXPECT_EQ(e.Ctrl, id);
    }
    EXPECT_EQ(Prendre().Type, 0);
}

TEST_F(PanelEssai, CallbackRunsInsideProcessSystemEventsAndNotBefore) {
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_RAPPEL));
    EXPECT_TRUE(Appels().empty()); // the click only queued it
    // Only here is the queued event dispatched. The recorded call holds the panel, the control,
    // the event and two zero event values.
    ProcessSystemEvents();
    ASSERT_EQ(Appels().size(), 1u);
    EXPECT_EQ(Appels()[0], (Appel{P, E_RAPPEL, EVENT_COMMIT, 0, 0}));
    // A control with a callback never comes out of GetUserEvent.
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_RAPPEL));
    // GetUserEvent also runs the pending callback: the count rises to 2. It still reports nothing
    // for that control.
    EXPECT_EQ(Prendre().Type, 0);
    EXPECT_EQ(Appels().size(), 2u);
}

TEST_F(PanelEssai, ProcessSystemEventsKeepsCommitsForGetUserEvent) {
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_RAPPEL));
    // The callback of E_RAPPEL runs, but the plain commit of E_OK stays queued for the next
    // GetUserEvent.
    ProcessSystemEvents();
    EXPECT_EQ(Appels().size(), 1u);
    Evt e = Prendre();
    EXPECT_EQ(e.Type, EVENT_COMMIT);
    EXPECT_EQ(e.Ctrl, E_OK);
}

TEST_F(PanelEssai, InstalledCallbackGetsItsDataAndReplacesTheNamedOne) {
    // The callback is a lambda with no captures, so that it converts to the plain function pointer
    // InstallCtrlCallback takes. It therefore reports through statics.
    static void* recu = nullptr;
    static int n = 0;
    int marque = 7;
    auto f = [](int, int, int e, void* d, int, int) {
        if (e == EVENT_COMMIT) {
            recu = d;
            ++n;
        }
        return 0;
    };
    // Installing a callback on a button that had none turns its click into a callback call, so the
    // following poll returns 0.
    ASSERT_EQ(InstallCtrlCallback(P, E_OK, f, &marque), 0);
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    EXPECT_EQ(Prendre().Type, 0);
    EXPECT_EQ(n, 1);
    // The pointer given at install time reaches the callback unchanged as its data argument.
    EXPECT_EQ(recu, &marque);
    // Removing it makes the button a plain commit again.
    ASSERT_EQ(InstallCtrlCallback(P, E_OK, nullptr, nullptr), 0);
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    EXPECT_EQ(Prendre().Ctrl, E_OK);
    // Id 99 is not on the panel, so the install fails with a negative result.
    EXPECT_LT(InstallCtrlCallback(P, 99, f, nullptr), 0);
}

// Which controls take a commit from a click, and which do not.
struct Clic {
    int Id;
    // True when a click must come out of GetUserEvent as a commit of that very control.
    bool Commit;
};

TEST_F(PanelEssai, ClickCommitsByKind) {
    const Clic cas[] = {{E_OK, true},     {E_BASCULE, true},  {E_CASE, true},
                        {E_SWITCH, true}, {E_IMAGE_BP, true}, {E_LED, false},
                        {E_MSG, false},   {E_DECO, false},    {E_ANNEAU_IM, true}};
    for (const Clic& c : cas) {
        SCOPED_TRACE(c.Id);
        ASSERT_NO_FATAL_FAILURE(Cliquer(c.Id));
        Evt e = Prendre();
        if (c.Commit) {
            EXPECT_EQ(e.Type, EVENT_COMMIT);
            EXPECT_EQ(e.Ctrl, c.Id);
        } else {
            // For kinds that take no commit, this only asserts that the control is not reported,
            // so an empty queue passes.
            EXPECT_NE(e.Ctrl, c.Id);
        }
        Vider();
    }
}

// A picture ring is operated like a ring: each click shows the next picture (the first
// again after the last), the arrow keys step forward and back; its value follows and
// every step commits.
TEST_F(PanelEssai, PictureRingStepsByClickAndArrowKeys) {
    struct Pas {
        const char* Action;
        int Valeur;  // value after the action
        bool Commit; // the action committed
    };
    // Traced from value 1: a click gives 2 and a second click wraps to 1. Down gives 2, and a
    // second Down stays at 2 without a commit. Up gives 1, and a second Up stays at 1 without a
    // commit. Right gives 2, and Left gives 1. Keys stop at the ends, while clicks wrap.
    const Pas pas[] = {{"click", 2, true}, {"click", 1, true}, {"down", 2, true},
                       {"down", 2, false}, {"up", 1, true},    {"up", 1, false},
                       {"right", 2, true}, {"left", 1, true}};
    QWidget* w = Ctrl(E_ANNEAU_IM);
    ASSERT_NE(w, nullptr);
    int v = 0;
    GetCtrlVal(P, E_ANNEAU_IM, &v);
    // The ring starts on its first picture, value 1.
    ASSERT_EQ(v, 1);
    for (const Pas& p : pas) {
        SCOPED_TRACE(std::string(p.Action) + " to " + std::to_string(p.Valeur));
        const std::string a = p.Action;
        if (a == "click") {
            ASSERT_NO_FATAL_FAILURE(Cliquer(E_ANNEAU_IM));
        } else {
            QTest::keyClick(w, a == "down"   ? Qt::Key_Down
                               : a == "up"   ? Qt::Key_Up
                               : a == "left" ? Qt::Key_Left
                                             : Qt::Key_Right);
        }
        Evt e = Prendre();
        if (p.Commit) {
            EXPECT_EQ(e.Type, EVENT_COMMIT);
            EXPECT_EQ(e.Ctrl, E_ANNEAU_IM);
        } else {
            EXPECT_EQ(e.Type, 0);
        }
        GetCtrlVal(P, E_ANNEAU_IM, &v);
        EXPECT_EQ(v, p.Valeur);
        int i = -1;
        GetCtrlIndex(P, E_ANNEAU_IM, &i);
        // The index is zero-based and the value one more: value 2 is index 1.
        EXPECT_EQ(i, p.Valeur - 1);
        Vider();
    }
    EXPECT_TRUE(w->hasFocus()); // a click gives it the keyboard

    // Dimmed or an indicator, it takes neither clicks nor keys.
    for (int attr : {ATTR_DIMMED, ATTR_CTRL_MODE}) {
        SCOPED_TRACE(attr);
        ASSERT_EQ(SetCtrlAttribute(P, E_ANNEAU_IM, attr, attr == ATTR_DIMMED ? 1 : VAL_INDICATOR),
                  0);
        ASSERT_NO_FATAL_FAILURE(Cliquer(E_ANNEAU_IM));
        QTest::keyClick(w, Qt::Key_Down);
        EXPECT_EQ(Prendre().Type, 0);
        GetCtrlVal(P, E_ANNEAU_IM, &v);
        // The value stays at 1, where the stepping loop above left it.
        EXPECT_EQ(v, 1);
        SetCtrlAttribute(P, E_ANNEAU_IM, attr, attr == ATTR_DIMMED ? 0 : VAL_HOT);
    }
}

// A callback name that nothing registers is reported by the loader, and the events of its
// control go nowhere: they are not taken for commits of the main loop.
TEST(CallbacksNommes, AnUnregisteredNameIsReportedAndItsEventsGoNowhere) {
    EnregistrerRappels();
    // Only the loader's output is captured, so the messages below can be searched in it.
    testing::internal::CaptureStderr();
    int h = LoadPanel(0, RessourceEssai().c_str(), ESSAI_INCONNU);
    const std::string dit = testing::internal::GetCapturedStderr();
    // Unregistered names do not make the load fail; the panel handle is still positive.
    ASSERT_GT(h, 0);
    EXPECT_NE(dit.find("panel callback \"FEssaiPanelInconnu\" is not registered"),
              std::string::npos)
        << dit;
    EXPECT_NE(dit.find("callback \"FEssaiInconnu\" of control 2 is not registered"),
              std::string::npos)
        << dit;
    // The panel's own callback name is listed before the control's.
    EXPECT_EQ(PlatUiTestCallbacksAbsents(h),
              (std::vector<std::string>{"FEssaiPanelInconnu", "FEssaiInconnu"}));
    DisplayPanel(h);
    Vider();

    CliquerWidget(PlatUiTestCtrl(h, 2));
    Evt e = Prendre();
    EXPECT_EQ(e.Type, 0);
    // The click on control 2 is neither a commit nor left pending.
    EXPECT_EQ(PlatUiTestEnAttente(), 0);
    CliquerWidget(PlatUiTestCtrl(h, 3)); // no callback named: a commit of the main loop
    e = Prendre();
    EXPECT_EQ(e.Type, EVENT_COMMIT);
    EXPECT_EQ(e.Ctrl, 3);

    // Registered later, the name is bound at the next event.
    const PlatCallbackNomme tardif[] = {{"FEssaiInconnu", RappelCtrl, nullptr}};
    // Registering the name after loading takes it off the missing list; the panel's name stays on
    // it.
    PlatEnregistrerCallbacks(tardif);
    EXPECT_EQ(PlatUiTestCallbacksAbsents(h), std::vector<std::string>{"FEssaiPanelInconnu"});
    Appels().clear();
    CliquerWidget(PlatUiTestCtrl(h, 2));
    EXPECT_EQ(Prendre().Type, 0);
    // The late-bound callback receives this panel's handle and control 2, as a commit.
    EXPECT_EQ(Appels(), (std::vector<Appel>{{h, 2, EVENT_COMMIT, 0, 0}}));
    DiscardPanel(h);
    Vider();

    // A panel whose names are all registered is loaded without a word.
    testing::internal::CaptureStderr();
    h = LoadPanel(0, RessourceEssai().c_str(), ESSAI_PANEL);
    // Nothing at all is written to stderr when every name resolves.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(PlatUiTestCallbacksAbsents(h).empty());
    DiscardPanel(h);
}

TEST_F(PanelEssai, ADimmedControlTakesNoClick) {
    ASSERT_EQ(SetCtrlAttribute(P, E_OK, ATTR_DIMMED, 1), 0);
    // Dimming disables the underlying Qt widget, which is why the click yields nothing.
    EXPECT_FALSE(Ctrl(E_OK)->isEnabled());
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    EXPECT_EQ(Prendre().Type, 0);
    ASSERT_EQ(SetCtrlAttribute(P, E_OK, ATTR_DIMMED, 0), 0);
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    EXPECT_EQ(Prendre().Ctrl, E_OK);
}

TEST_F(PanelEssai, ADimmedPanelTakesNoClick) {
    ASSERT_EQ(SetPanelAttribute(P, ATTR_DIMMED, 1), 0);
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_RAPPEL));
    // A click on the dimmed panel's own surface, at the same point as the left-click test, also
    // yields no event.
    QTest::mouseClick(PlatUiTestPanel(P), Qt::LeftButton, {}, QPoint(395, 325));
    EXPECT_EQ(Prendre().Type, 0);
    EXPECT_TRUE(Appels().empty());
    // Undimming the panel keeps a control's own dimming.
    SetCtrlAttribute(P, E_CASE, ATTR_DIMMED, 1);
    ASSERT_EQ(SetPanelAttribute(P, ATTR_DIMMED, 0), 0);
    // E_CASE stays disabled after the panel is undimmed, while E_OK is enabled again.
    EXPECT_FALSE(Ctrl(E_CASE)->isEnabled());
    EXPECT_TRUE(Ctrl(E_OK)->isEnabled());
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    EXPECT_EQ(Prendre().Ctrl, E_OK);
}

TEST_F(PanelEssai, DimmedParentLeavesItsChildDialogUsable) {
    int d = LoadPanel(P, RessourceEssai().c_str(), ESSAI_DIALOGUE);
    ASSERT_GT(d, 0);
    // The parent is dimmed before the child is shown, yet the child's button still commits under
    // the child's handle.
    SetPanelAttribute(P, ATTR_DIMMED, 1);
    DisplayPanel(d);
    QWidget* b = PlatUiTestCtrl(d, D_FERMER);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    Evt e = Prendre();
    EXPECT_EQ(e.Type, EVENT_COMMIT);
    EXPECT_EQ(e.Panel, d);
    EXPECT_EQ(e.Ctrl, D_FERMER);
    DiscardPanel(d);
}

TEST_F(PanelEssai, IndicatorModeTakesNoInput) {
    ASSERT_EQ(SetCtrlAttribute(P, E_OK, ATTR_CTRL_MODE, VAL_INDICATOR), 0);
    int m = -1;
    GetCtrlAttribute(P, E_OK, ATTR_CTRL_MODE, &m);
    EXPECT_EQ(m, VAL_INDICATOR);
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    EXPECT_EQ(Prendre().Type, 0);
    SetCtrlAttribute(P, E_NUM, ATTR_CTRL_MODE, VAL_INDICATOR);
    auto* sb = qobject_cast<QSpinBox*>(Ctrl(E_NUM));
    QTest::keyClick(sb, Qt::Key_Up);
    // In indicator mode the spin box ignores Up, so its value stays 0.
    EXPECT_EQ(sb->value(), 0);
    // VAL_HOT restores input, and the next click commits again.
    SetCtrlAttribute(P, E_OK, ATTR_CTRL_MODE, VAL_HOT);
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    EXPECT_EQ(Prendre().Ctrl, E_OK);
}

TEST_F(PanelEssai, CloseBoxGivesCloseToThePanelCallbackAndLeavesItOpen) {
    QWidget* w = PlatUiTestPanel(P);
    ASSERT_TRUE(w->isVisible());
    // close() returns false, so the close was refused, and the window stays shown.
    EXPECT_FALSE(w->close());
    ProcessSystemEvents();
    // EVENT_CLOSE reaches the panel callback with control 0, and only once events are processed.
    ASSERT_EQ(Appels().size(), 1u);
    EXPECT_EQ(Appels()[0].Panel, P);
    EXPECT_EQ(Appels()[0].Ctrl, 0);
    EXPECT_EQ(Appels()[0].Evenement, EVENT_CLOSE);
    EXPECT_TRUE(w->isVisible());
    EXPECT_GT(PlatUiTestPanel(P) != nullptr, 0);
}

TEST_F(PanelEssai, ClickOnThePanelIsALeftClickWithItsPosition) {
    QTest::mouseClick(PlatUiTestPanel(P), Qt::LeftButton, {}, QPoint(395, 325));
    ProcessSystemEvents();
    ASSERT_EQ(Appels().size(), 1u);
    // The click at QPoint(395, 325), that is x 395 and y 325, is recorded with y first: the event
    // values are 325 then 395.
    EXPECT_EQ(Appels()[0], (Appel{P, 0, EVENT_LEFT_CLICK, 325, 395}));
}

TEST_F(PanelEssai, ClickOnAChildPanelDoesNotReachItsParent) {
    int d = LoadPanel(P, RessourceEssai().c_str(), ESSAI_DIALOGUE);
    DisplayPanel(d);
    QTest::mouseClick(PlatUiTestPanel(d), Qt::LeftButton, {}, QPoint(150, 50));
    ProcessSystemEvents();
    ASSERT_EQ(Appels().size(), 1u);
    // The point (150, 50) on the child arrives as 50 then 150 under the child's handle. Since the
    // count is 1, the parent got no call.
    EXPECT_EQ(Appels()[0], (Appel{d, 0, EVENT_LEFT_CLICK, 50, 150}));
    DiscardPanel(d);
}

TEST_F(PanelEssai, SettingValuesNeverCommits) {
    SetCtrlVal(P, E_NUM, 12);
    SetCtrlVal(P, E_NUMD, 1.5);
    SetCtrlVal(P, E_RING, 30);
    SetCtrlVal(P, E_CASE, 1);
    SetCtrlVal(P, E_SWITCH, 1);
    SetCtrlVal(P, E_BASCULE, 1);
    SetCtrlVal(P, E_SLIDE, 40);
    SetCtrlVal(P, E_CHAINE, "abc");
    SetCtrlIndex(P, E_RING, 0);
    InsertTableRows(P, E_TABLE, -1, 2, VAL_CELL_STRING);
    SetActiveTableCell(P, E_TABLE, MakePoint(2, 2));
    // Setting values, indexes, table rows and the active cell from code produces no commit, no
    // callback and nothing pending.
    EXPECT_EQ(Prendre().Type, 0);
    EXPECT_TRUE(Appels().empty());
    EXPECT_EQ(PlatUiTestEnAttente(), 0);
}

TEST_F(PanelEssai, UserInputOnValueControlsCommits) {
    auto* sb = qobject_cast<QSpinBox*>(Ctrl(E_NUM));
    sb->setFocus();
    // The Up key steps the spin box to 1 and commits E_NUM.
    QTest::keyClick(sb, Qt::Key_Up);
    Evt e = Prendre();
    EXPECT_EQ(e.Ctrl, E_NUM);
    int v = 0;
    GetCtrlVal(P, E_NUM, &v);
    EXPECT_EQ(v, 1);

    auto* cb = qobject_cast<QComboBox*>(Ctrl(E_RING));
    QTest::keyClick(cb, Qt::Key_Down);
    e = Prendre();
    EXPECT_EQ(e.Ctrl, E_RING);
    GetCtrlVal(P, E_RING, &v);
    EXPECT_EQ(v, 20);

    auto* le = qobject_cast<QLineEdit*>(Ctrl(E_CHAINE));
    le->setFocus();
    QTest::keyClicks(le, "Dupont");
    // Typing alone is not checked for a commit; Return commits the whole string.
    QTest::keyClick(le, Qt::Key_Return);
    e = Prendre();
    EXPECT_EQ(e.Ctrl, E_CHAINE);
    char t[32];
    GetCtrlVal(P, E_CHAINE, t);
    EXPECT_STREQ(t, "Dupont");
}

TEST_F(PanelEssai, ModalPopupBlocksTheOtherPanels) {
    int d = LoadPanel(P, RessourceEssai().c_str(), ESSAI_DIALOGUE);
    int autre = LoadPanel(0, RessourceEssai().c_str(), ESSAI_SANS_RAPPEL);
    DisplayPanel(autre);
    // Once d is installed as a popup, clicks on the main panel and on the other window's button
    // give nothing.
    ASSERT_EQ(InstallPopup(d), 0);
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    QWidget* b = PlatUiTestCtrl(autre, 2);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    EXPECT_EQ(Prendre().Type, 0);
    // Nor does the close box of another window work, and that window stays open.
    EXPECT_FALSE(PlatUiTestPanel(autre)->close());
    EXPECT_TRUE(PlatUiTestPanel(autre)->isVisible());
    ProcessSystemEvents();
    EXPECT_TRUE(Appels().empty());
    QWidget* f = PlatUiTestCtrl(d, D_FERMER);
    QTest::mouseClick(f, Qt::LeftButton, {}, f->rect().center());
    EXPECT_EQ(Prendre().Ctrl, D_FERMER);
    // RemovePopup hides d, and the other panel's button commits again under its own handle.
    ASSERT_EQ(RemovePopup(0), 0);
    EXPECT_FALSE(PlatUiTestPanel(d)->isVisible());
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    Evt e = Prendre();
    EXPECT_EQ(e.Panel, autre);
    DiscardPanel(d);
    DiscardPanel(autre);
}

TEST_F(PanelEssai, CallbackMayDiscardItsOwnPanel) {
    static int panneau = 0;
    auto f = [](int p, int, int e, void*, int, int) {
        // The callback discards the panel it was called for on its first commit.
        if (e == EVENT_COMMIT) DiscardPanel(p);
        return 0;
    };
    int d = LoadPanel(P, RessourceEssai().c_str(), ESSAI_DIALOGUE);
    panneau = d;
    DisplayPanel(d);
    InstallCtrlCallback(d, D_FERMER, f, nullptr);
    QWidget* b = PlatUiTestCtrl(d, D_FERMER);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    // The second click targets a panel that the first click's callback is about to discard.
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); // second one is dropped
    ProcessSystemEvents();
    ProcessSystemEvents();
    // The panel's handle no longer resolves, and no stray event is left.
    EXPECT_EQ(PlatUiTestPanel(panneau), nullptr);
    EXPECT_EQ(Prendre().Type, 0);
}

TEST_F(PanelEssai, ProcessDrawEventsRunsNoCallback) {
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_RAPPEL));
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    ProcessDrawEvents();
    EXPECT_TRUE(Appels().empty());
    // ProcessDrawEvents dispatched neither event; both are still pending. ProcessSystemEvents then
    // runs the one callback and leaves E_OK's commit queued.
    EXPECT_EQ(PlatUiTestEnAttente(), 2);
    ProcessSystemEvents();
    EXPECT_EQ(Appels().size(), 1u);
}

// A callback that runs a modal dialog: its own GetUserEvent loop, inside the callback,
// until the dialog's button commits.
int gDialogue = 0;
// Holds the control that ended the dialog loop, read by the test after the callback returns.
int gFinDialogue = 0;
// Dims its panel and opens the dialog as a popup. It schedules a click on the close button 10 ms
// later, then polls GetUserEvent without waiting until that commit arrives or 2000 polls pass. It
// then discards the dialog and undims the panel, in that order.
int RappelModal(int p, int c, int e, void*, int, int) {
    if (e != EVENT_COMMIT) return 0;
    SetPanelAttribute(p, ATTR_DIMMED, 1);
    gDialogue = LoadPanel(p, RessourceEssai().c_str(), ESSAI_DIALOGUE);
    InstallPopup(gDialogue);
    QWidget* b = PlatUiTestCtrl(gDialogue, D_FERMER);
    // The timer is tied to the button, so Qt drops the click if the button is destroyed first.
    QTimer::singleShot(10, b,
                       [b] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); });
    int fp = 0, fc = 0;
    for (int i = 0; i < 2000 && !(fp == gDialogue && fc == D_FERMER); ++i) {
        // Both values are reset before each poll, so a pair left over from an earlier poll cannot
        // end the loop.
        fp = fc = 0;
        GetUserEvent(0, &fp, &fc);
    }
    // This is D_FERMER when the loop ended on the dialog's commit; otherwise it is whatever the
    // last poll left.
    gFinDialogue = fc;
    DiscardPanel(gDialogue);
    SetPanelAttribute(p, ATTR_DIMMED, 0);
    return 0;
}

TEST_F(PanelEssai, ACallbackMayRunAModalLoopOfItsOwn) {
    InstallCtrlCallback(P, E_OK, RappelModal, nullptr);
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    EXPECT_EQ(Prendre().Type, 0); // the callback ran inside, with its whole dialog
    EXPECT_EQ(gFinDialogue, D_FERMER);
    // The dialog's handle no longer resolves after the callback discarded it.
    EXPECT_EQ(PlatUiTestPanel(gDialogue), nullptr);
    int d = -1;
    GetPanelAttribute(P, ATTR_DIMMED, &d);
    // The callback undimmed the main panel before returning.
    EXPECT_EQ(d, 0);
    // The main panel takes clicks again once the dialog is gone.
    InstallCtrlCallback(P, E_OK, nullptr, nullptr);
    ASSERT_NO_FATAL_FAILURE(Cliquer(E_OK));
    EXPECT_EQ(Prendre().Ctrl, E_OK);
}

TEST(AttenteEvenement, WaitingGetUserEventReturnsOnTheNextClick) {
    EnregistrerRappels();
    int h = LoadPanel(0, RessourceEssai().c_str(), ESSAI_SANS_RAPPEL);
    DisplayPanel(h);
    Vider();
    QWidget* b = PlatUiTestCtrl(h, 2);
    // The click arrives while GetUserEvent waits.
    QTimer::singleShot(20, b,
                       [b] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); });
    int p = 0, c = 0;
    // With a first argument of 1, GetUserEvent waits until the click scheduled 20 ms later
    // arrives.
    EXPECT_EQ(GetUserEvent(1, &p, &c), EVENT_COMMIT);
    EXPECT_EQ(p, h);
    EXPECT_EQ(c, 2);
    DiscardPanel(h);
}

// The upkeep step runs wherever events are handled: in GetUserEvent and
// ProcessSystemEvents, and inside a dialog whose event loop Qt runs itself (none of our
// calls comes then); never in ProcessDrawEvents, never inside itself; removed, never.
TEST(Entretien, RunsInEveryEventProcessingAndInsideADialogQtRunsItself) {
    // Statics, because the upkeep step is a lambda with no captures.
    static int Tours = 0;
    static bool Dedans = false, Reentre = false;
    PlatInstallerEntretien([] {
        if (Dedans) Reentre = true;
        Dedans = true;
        ++Tours;
        // Dedans is true during this nested call, so re-entry would set Reentre.
        ProcessSystemEvents(); // a step that handles events is not entered again
        Dedans = false;
    });
    Tours = 0;
    GetUserEvent(0, nullptr, nullptr);
    EXPECT_GE(Tours, 1);
    int Avant = Tours;
    ProcessSystemEvents();
    // One ProcessSystemEvents call runs the step exactly once.
    EXPECT_EQ(Tours, Avant + 1);
    Avant = Tours;
    ProcessDrawEvents();
    EXPECT_EQ(Tours, Avant);

    // 1.5 s in a dialog of Qt's own: at least every 0.4 s.
    auto Dialogue = [] {
        QDialog d;
        QTimer::singleShot(1500, &d, &QDialog::accept);
        d.exec();
    };
    Avant = Tours;
    Dialogue();
    // At least every 0.4 s over 1.5 s gives at least 3 runs, all inside QDialog::exec.
    EXPECT_GE(Tours - Avant, 3);
    EXPECT_FALSE(Reentre);

    // Installing nullptr removes the step; none of the three ways of handling events below runs it
    // again.
    PlatInstallerEntretien(nullptr);
    Avant = Tours;
    GetUserEvent(0, nullptr, nullptr);
    ProcessSystemEvents();
    Dialogue();
    EXPECT_EQ(Tours, Avant);
}

} // namespace
