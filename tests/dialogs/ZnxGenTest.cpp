// Common dialogs through the real panels drawn off screen: the modal ones are
// answered by clicks planned from the event loop or from the background hook.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DialogsTestUtil.h"
#include "FZnxGen.h"
#include "GenOutil.h"
#include "GenTxt.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"
#include "ZnxGen.h"
#include "ZtHooks.h"

using namespace dlgtest;

// The background task of the program under test: counted, and able to act
// from inside the question and message loops.
static int gTours = 0;
// Action run at each turn of the background task. Tests set it so they can click from inside the
// modal loops. SetUp and TearDown clear it so an action never carries over into the next test.
static std::function<void()> gActionFond;
// Counts turns in gTours, so a test can tell whether a dialog's loop called the installed
// background task (count above zero) or not (count stays zero). It then runs the test's action if
// one is set.
static void TacheFond(void) {
    ++gTours;
    if (gActionFond) gActionFond();
}
// Installed before any test runs.
static const bool gInstalle = [] {
    // The lambda runs during static initialisation, so the hooks are in place before any test body
    // runs. gInstalle only exists to force that call.
    ZtHooks Hooks;
    Hooks.TacheFond = TacheFond;
    ZtInstallerHooks(Hooks);
    return true;
}();

namespace {

// Wait state as the tests read it: true while any override cursor is pushed on the application.
bool Attente() {
    return QApplication::overrideCursor() != nullptr;
}

int Curseur() {
    // -99 is what comes back if GetMouseCursor writes nothing, so such a case shows up in a failed
    // expectation.
    int c = -99;
    GetMouseCursor(&c);
    return c;
}

// Fixture for every dialog test: a displayed parent panel over which the dialogs open, and
// counters reset so they cover only the test body.
class Dialogues : public ::testing::Test {
  protected:
    void SetUp() override {
        // Panel 1 of the test resource serves as the parent. gTours is reset after the display so
        // turns run during setup are not counted.
        Parent = LoadPanel(0, RessourceTest("TSurvol.uir").c_str(), 1);
        ASSERT_GT(Parent, 0);
        DisplayPanel(Parent);
        gTours = 0;
        gActionFond = nullptr;
    }
    void TearDown() override {
        // The action is cleared first so no later hook turn clicks into a finished test. Then a
        // wait box or about box a test left open is closed (the wait box reactivating the parent)
        // before the parent is discarded.
        gActionFond = nullptr;
        ZtFermerWait(1, 0.0);
        ZtAboutFermer();
        DiscardPanel(Parent);
    }
    // The dialog shown over the parent, once it is up.
    int Dialogue() {
        // A dialog is taken to be up only when the active panel is neither absent nor the parent
        // and its widget exists and is visible. Until then it returns 0, which the planned steps
        // pass on as their own false result.
        int f = GetActivePanel();
        if (f <= 0 || f == Parent) return 0;
        QWidget* w = PlatUiTestPanel(f);
        return w && w->isVisible() ? f : 0;
    }
    int Parent = 0;
    ChienDeGarde Garde;
};

// ---- the resource ------------------------------------------------------------------

struct CasCtrl {
    // Panel is the resource's panel constant, Ctrl a control id inside it, and Genre the kind name
    // PlatUiTestGenre must report for it.
    int Panel;
    int Ctrl;
    const char* Genre;
    const char* Texte; // resource text, nullptr when not checked
};

// Reads FZnxGen.uir directly, with no dialog function involved: each panel's size, then each
// listed control's kind and, where given, its text. An empty Texte still checks that the box
// starts empty; nullptr skips the text check.
TEST(RessourceFZnxGen, PanelsHoldTheirControlsWithTheirKindsSizesAndTexts) {
    const CasCtrl ctrls[] = {
        {FZNX_ABOUT, FZNX_ABOUT_WEB_QORB, "textMsg", nullptr},
        {FZNX_ABOUT, FZNX_ABOUT_TITRE_2, "textMsg", nullptr},
        {FZNX_ABOUT, FZNX_ABOUT_VER, "textMsg", "V10.10.10"},
        {FZNX_ABOUT, FZNX_ABOUT_TITRE, "textMsg", nullptr},
        {FZNX_ABOUT, FZNX_ABOUT_WEB_ZNX, "textMsg", nullptr},
        {FZNX_ABOUT, FZNX_ABOUT_WEB_TIMING, "textMsg", nullptr},
        {FZNX_ABOUT, FZNX_ABOUT_TEXTBOX, "textBox", nullptr},
        {FZNX_ABOUT, FZNX_ABOUT_CHOIX_IM, "pictureRing", nullptr},
        {FZNX_ERR, FZNX_ERR_BP, "command", "Bp"},
        {FZNX_ERR, FZNX_ERR_VALIDER, "command", "__VALIDER"},
        {FZNX_ERR, FZNX_ERR_DECO_2, "decoration", nullptr},
        {FZNX_ERR, FZNX_ERR_TITRE, "textMsg", "TITRE"},
        {FZNX_ERR, FZNX_ERR_TXT, "textBox", ""},
        {FZNX_ERR, FZNX_ERR_INFO, "textBox", ""},
        {FZNX_LANG, FZNX_LANG_BP_EN, "pictureButton", nullptr},
        {FZNX_LANG, FZNX_LANG_BP_FR, "pictureButton", nullptr},
        {FZNX_LANG, FZNX_LANG_BP_DT, "pictureButton", nullptr},
        {FZNX_LANG, FZNX_LANG_BP_IT, "pictureButton", nullptr},
        {FZNX_LANG, FZNX_LANG_TITRE_1, "textMsg", "Select your language :"},
        {FZNX_POPUP, FZNX_POPUP_NON, "command", "__NON"},
        {FZNX_POPUP, FZNX_POPUP_OK, "command", "__OK"},
        {FZNX_POPUP, FZNX_POPUP_OUI, "command", "__OUI"},
        {FZNX_POPUP, FZNX_POPUP_TXT, "textBox", ""},
        {FZNX_POPUP, FZNX_POPUP_TITRE, "textMsg", "Titre"},
        {FZNX_WAIT, FZNX_WAIT_TXT, "textBox", ""},
    };
    // Each row holds a panel, its expected height and its expected width. The -1 width of
    // FZNX_POPUP skips the width check, since that check needs t[2] > 0.
    const int tailles[][3] = {{FZNX_ABOUT, 330, 500},
                              {FZNX_ERR, 190, 600},
                              {FZNX_LANG, 90, 250},
                              {FZNX_POPUP, 150, -1},
                              {FZNX_WAIT, 50, 580}};
    for (const auto& t : tailles) {
        // Each panel is loaded fresh and discarded at the end of its row, so no row sees state
        // left by another.
        int f = LoadPanel(0, "FZnxGen.uir", t[0]);
        ASSERT_GT(f, 0) << "panel " << t[0];
        EXPECT_EQ(AttrPanel(f, ATTR_HEIGHT), t[1]) << "panel " << t[0];
        if (t[2] > 0) {
            EXPECT_EQ(AttrPanel(f, ATTR_WIDTH), t[2]) << "panel " << t[0];
        }
        if (t[0] == FZNX_ERR) {
            char titre[40] = "";
            // The error panel's title is copied into a 40-byte buffer whose size bounds the copy.
            GetPanelAttribute(f, ATTR_TITLE, titre, sizeof titre);
            EXPECT_STREQ(titre, "DEFAUT");
        }
        for (const CasCtrl& c : ctrls) {
            // The flat table is filtered by panel, so each control is checked only against the
            // panel that owns it.
            if (c.Panel != t[0]) continue;
            EXPECT_EQ(PlatUiTestGenre(f, c.Ctrl), c.Genre)
                << "panel " << c.Panel << " control " << c.Ctrl;
            if (c.Texte) {
                EXPECT_EQ(Texte(f, c.Ctrl), c.Texte)
                    << "panel " << c.Panel << " control " << c.Ctrl;
            }
        }
        DiscardPanel(f);
    }
    // The picture ring of the about box takes the values 1 to 4.
    int f = LoadPanel(0, "FZnxGen.uir", FZNX_ABOUT);
    // Reading each value back and then checking the label's pixmap catches a value that is stored
    // but has no picture behind it.
    for (int v = 1; v <= 4; ++v) {
        SetCtrlVal(f, FZNX_ABOUT_CHOIX_IM, v);
        int lu = 0;
        GetCtrlVal(f, FZNX_ABOUT_CHOIX_IM, &lu);
        EXPECT_EQ(lu, v);
        auto* l = qobject_cast<QLabel*>(PlatUiTestCtrl(f, FZNX_ABOUT_CHOIX_IM));
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(l->pixmap().isNull()) << "picture " << v;
    }
    DiscardPanel(f);
}

// ---- wait box ----------------------------------------------------------------

TEST_F(Dialogues, WaitBoxNestsIntoTextUpdatesOfOneBox) {
    // The box handle, its parent and its text are published in the ZtWaitFenG, ZtWaitParentG and
    // ZtWaitTexteG globals, which the test reads directly. The parent is dimmed and the wait
    // cursor is on.
    ZtWait(Parent, "Connexion...");
    int Boite = ZtWaitFenG;
    ASSERT_GT(Boite, 0);
    EXPECT_EQ(ZtWaitParentG, Parent);
    EXPECT_TRUE(Attente());
    EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 1);
    EXPECT_EQ(Texte(Boite, FZNX_WAIT_TXT), "Connexion...");
    EXPECT_TRUE(PlatUiTestPanel(Boite)->isVisible());

    // A second call while the box is open keeps the same panel (ZtWaitFenG is unchanged) and only
    // swaps the shown text and its global copy.
    ZtWait(Parent, "Lecture des param\xE8tres");
    EXPECT_EQ(ZtWaitFenG, Boite);
    EXPECT_EQ(Texte(Boite, FZNX_WAIT_TXT), "Lecture des param\xE8tres"); // replaced, not added
    EXPECT_STREQ(ZtWaitTexteG, "Lecture des param\xE8tres");
    Photo(Boite, "FZNX_WAIT");
}

struct CasFermer {
    // Reactiver is passed as the first argument of ZtFermerWait. GriseApres is the parent's dimmed
    // attribute expected afterwards.
    char Reactiver;
    int GriseApres;
};

TEST_F(Dialogues, ClosingTheWaitBoxUndimsTheParentOnlyWhenAsked) {
    // {1, 0}: reactivating undims the parent. {0, 1}: the parent stays dimmed as ZtWait left it.
    // In both cases the box was opened by two nested calls and a single close removes it.
    const CasFermer cas[] = {{1, 0}, {0, 1}};
    for (const CasFermer& c : cas) {
        SCOPED_TRACE(static_cast<int>(c.Reactiver));
        // The parent is undimmed before each case because the second case ends with it still
        // dimmed.
        SetPanelAttribute(Parent, ATTR_DIMMED, 0);
        ZtWait(Parent, "a");
        ZtWait(Parent, "b");
        int Boite = ZtWaitFenG;
        ZtFermerWait(c.Reactiver, 0.0);
        // After closing, the handle goes back to -1, the panel no longer exists and the wait
        // cursor is off, whatever Reactiver was.
        EXPECT_EQ(ZtWaitFenG, -1);
        EXPECT_EQ(PlatUiTestPanel(Boite), nullptr);
        EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), c.GriseApres);
        EXPECT_FALSE(Attente());
    }
}

TEST_F(Dialogues, ClosingWithoutABoxChangesNothingAndLongTextsAreCut) {
    // With no box open, closing must leave alone both the wait cursor and the dimming the test set
    // by hand. Both are then reset so the rest of the test starts clean.
    SetWaitCursor(1);
    SetPanelAttribute(Parent, ATTR_DIMMED, 1);
    ZtFermerWait(1, 0.0);
    EXPECT_TRUE(Attente());
    EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 1);
    SetWaitCursor(0);
    SetPanelAttribute(Parent, ATTR_DIMMED, 0);

    // From 400 characters, both the global copy and the text box keep only the first 199. With
    // parent 0 nothing gets dimmed.
    std::string Long(400, 'x');
    ZtWait(0, Long.c_str()); // without a parent
    ASSERT_GT(ZtWaitFenG, 0);
    EXPECT_EQ(std::strlen(ZtWaitTexteG), 199u);
    EXPECT_EQ(Texte(ZtWaitFenG, FZNX_WAIT_TXT), std::string(199, 'x'));
    EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 0);
    ZtFermerWait(1, 0.0);
}

// ---- question and message ------------------------------------------------------

struct CasQuestion {
    // Clic is the button clicked, Attendu the char ZtPopupValid must return, and AvecParent
    // whether the question opens over the parent or over nothing.
    const char* Nom;
    int Clic;
    char Attendu;
    bool AvecParent;
};

TEST_F(Dialogues, QuestionReturnsTheButtonPressed) {
    const CasQuestion cas[] = {
        {"yes", FZNX_POPUP_OUI, 1, true},
        {"no", FZNX_POPUP_NON, 0, true},
        {"yes without parent", FZNX_POPUP_OUI, 1, false},
        {"no without parent", FZNX_POPUP_NON, 0, false},
    };
    for (const CasQuestion& c : cas) {
        SCOPED_TRACE(c.Nom);
        int Vu = 0;
        // Once the question is up, this checks its layout (the parent dimmed only when given, the
        // title, the text, the two labels, OK hidden), then clicks. Vu keeps the handle so the
        // test can check afterwards that the panel was discarded.
        Planifie clic([&] {
            int f = Dialogue();
            if (!f) return false;
            Vu = f;
            EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), c.AvecParent ? 1 : 0);
            EXPECT_EQ(AttrPanel(f, ATTR_HEIGHT), 150);
            EXPECT_EQ(Texte(f, FZNX_POPUP_TITRE), "Quitter");
            EXPECT_EQ(Texte(f, FZNX_POPUP_TXT), "Voulez-vous quitter le programme ?");
            EXPECT_EQ(Texte(f, FZNX_POPUP_OUI), "Oui");
            EXPECT_EQ(Texte(f, FZNX_POPUP_NON), "Non");
            EXPECT_EQ(Attr(f, FZNX_POPUP_OK, ATTR_VISIBLE), 0);
            EXPECT_EQ(Attr(f, FZNX_POPUP_OUI, ATTR_VISIBLE), 1);
            if (c.Clic == FZNX_POPUP_OUI && c.AvecParent) Photo(f, "FZNX_POPUP_question");
            return Cliquer(f, c.Clic);
        });
        // ZtPopupValid blocks in its own loop until the planned click. It returns 1 for the yes
        // button and 0 for no.
        char r = ZtPopupValid(c.AvecParent ? Parent : 0, "Quitter",
                              "Voulez-vous quitter le programme ?", "Oui", "Non");
        EXPECT_EQ(r, c.Attendu);
        EXPECT_TRUE(clic.Fait());
        EXPECT_GT(gTours, 0); // the background task ran inside
        EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 0);
        // The dialog's panel is gone once the call returns, and the parent is undimmed in both the
        // parent and no-parent cases.
        EXPECT_EQ(PlatUiTestPanel(Vu), nullptr);
    }
}

// The longest question the program asks (to clear the lists before connecting a
// chronometer of another edition), read from the shipped message files: in every language
// the question box shows it whole, without scrolling.
TEST_F(Dialogues, QuestionShowsTheLongestQuestionWholeInEveryLanguage) {
    // The message file is read into 22 fixed slots of 256 bytes. Message i starts at byte i * 256,
    // so slot 21 starts at byte 5376.
    constexpr int kNbMessages = 22, kTaille = 256, kAutreEdition = 21;
    for (int Langue = 0; Langue < 4; ++Langue) {
        SCOPED_TRACE(Langue);
        std::vector<char> Messages(static_cast<std::size_t>(kNbMessages) * kTaille);
        // If a language file fails to load completely, ASSERT_EQ ends the whole test there rather
        // than checking an empty question.
        ASSERT_EQ(GenChargerFichierLangue("Texts\\Q86_Messages_", Langue, Messages.data(),
                                          kNbMessages, kTaille, GEN_TEXTES_SECTIONS, kNbMessages),
                  GEN_TEXTES_COMPLETS);
        const char* Question = &Messages[static_cast<std::size_t>(kAutreEdition) * kTaille];
        int Defilement = -1;
        Planifie clic([&] {
            int f = Dialogue();
            if (!f) return false;
            auto* Txt = qobject_cast<QPlainTextEdit*>(PlatUiTestCtrl(f, FZNX_POPUP_TXT));
            if (!Txt) return false;
            // The scroll bar's maximum is 0 when the whole text fits in its field. Defilement
            // starts at -1 so a dialog never seen also fails the check.
            Defilement = Txt->verticalScrollBar()->maximum();
            if (Langue == 2) Photo(f, "FZNX_POPUP_longue_question");
            return Cliquer(f, FZNX_POPUP_NON);
        });
        EXPECT_EQ(ZtPopupValid(Parent, "Question", Question, "Oui", "Non"), 0);
        EXPECT_TRUE(clic.Fait());
        EXPECT_EQ(Defilement, 0);
    }
}

// The message of a workbook that cannot be read, under a path of 259 bytes with no place
// to break a line, read from the shipped message files: in every language the message box
// grows to show it whole, without scrolling, its button under the text and inside the box.
TEST_F(Dialogues, MessageGrowsToShowALongTextWholeInEveryLanguage) {
    // Slot 13 starts at byte 13 * 256 = 3328.
    constexpr int kNbMessages = 22, kTaille = 256, kIllisible = 13;
    // "/" plus 258 'c' makes 259 bytes with no space or slash after the first byte, so the text
    // field has no place to wrap it.
    const std::string Chemin = "/" + std::string(258, 'c');
    for (int Langue = 0; Langue < 4; ++Langue) {
        SCOPED_TRACE(Langue);
        std::vector<char> Messages(static_cast<std::size_t>(kNbMessages) * kTaille);
        ASSERT_EQ(GenChargerFichierLangue("Texts\\Q86_Messages_", Langue, Messages.data(),
                                          kNbMessages, kTaille, GEN_TEXTES_SECTIONS, kNbMessages),
                  GEN_TEXTES_COMPLETS);
        // The shown text is the path, a blank line, then the message loaded for the language.
        const std::string Texte =
            Chemin + "\n\n" + &Messages[static_cast<std::size_t>(kIllisible) * kTaille];
        int Defilement = -1;
        bool Dedans = false;
        Planifie clic([&] {
            int f = Dialogue();
            if (!f) return false;
            auto* Txt = qobject_cast<QPlainTextEdit*>(PlatUiTestCtrl(f, FZNX_POPUP_TXT));
            QWidget* Ok = PlatUiTestCtrl(f, FZNX_POPUP_OK);
            if (!Txt || !Ok) return false;
            Defilement = Txt->verticalScrollBar()->maximum();
            const QRect Boite = PlatUiTestPanel(f)->rect();
            // Dedans needs the text field and the OK button both inside the panel's rectangle,
            // with the button's top below the field's bottom.
            Dedans = Boite.contains(Txt->geometry()) && Boite.contains(Ok->geometry()) &&
                     Ok->geometry().top() > Txt->geometry().bottom();
            if (Langue == 1) Photo(f, "FZNX_POPUP_long_message");
            return Cliquer(f, FZNX_POPUP_OK);
        });
        // The message opens with no parent. ZtPopup returns nothing, so only the recorded layout
        // is checked.
        ZtPopup(0, "Load competitors", Texte.c_str(), "OK");
        EXPECT_TRUE(clic.Fait());
        EXPECT_EQ(Defilement, 0);
        EXPECT_TRUE(Dedans);
    }
}

TEST_F(Dialogues, QuestionIgnoresCommitsOfOtherPanelsAndAnswersFromTheBackgroundTask) {
    // Another window with a button of the same id as the yes button.
    int Autre = LoadPanel(0, RessourceTest("TSurvol.uir").c_str(), 1);
    ASSERT_GT(Autre, 0);
    DisplayPanel(Autre);
    SetActivePanel(Parent);
    // The other window is a second copy of the parent resource. Its control 4 is the button the
    // comment above says shares the yes button's id.
    const int kMemeIdQueOui = 4;
    int Dlg = 0, Tours = 0;
    // On the first turn that finds the dialog up, this commits the other window's button; if that
    // click fails, Dlg is reset and the click is retried on a later turn. Twenty turns later it
    // answers no. Had the loop taken the foreign commit as yes, ZtPopupValid would have returned 1
    // before Tours reached 20.
    gActionFond = [&] {
        if (!Dlg) {
            Dlg = Dialogue();
            if (Dlg && !Cliquer(Autre, kMemeIdQueOui)) Dlg = 0;
        } else if (++Tours == 20) {
            // The commit of the other window has been taken by now: answer no.
            EXPECT_TRUE(PlatUiTestPanel(Dlg)->isVisible());
            EXPECT_TRUE(Cliquer(Dlg, FZNX_POPUP_NON));
        }
    };
    EXPECT_EQ(ZtPopupValid(Parent, "T", "Texte", "Oui", "Non"), 0);
    EXPECT_GE(Tours, 20);
    // Cleared before Autre is discarded, so no later turn clicks a panel that no longer exists.
    gActionFond = nullptr;
    DiscardPanel(Autre);
}

TEST_F(Dialogues, MessageShowsOneButtonAndEndsOnIt) {
    int Vu = 0;
    // A message shows only the OK button, labelled exactly as passed ("__OK"). The title and text
    // are checked too.
    Planifie clic([&] {
        int f = Dialogue();
        if (!f) return false;
        Vu = f;
        EXPECT_EQ(Attr(f, FZNX_POPUP_OUI, ATTR_VISIBLE), 0);
        EXPECT_EQ(Attr(f, FZNX_POPUP_NON, ATTR_VISIBLE), 0);
        EXPECT_EQ(Attr(f, FZNX_POPUP_OK, ATTR_VISIBLE), 1);
        EXPECT_EQ(Texte(f, FZNX_POPUP_OK), "__OK");
        EXPECT_EQ(Texte(f, FZNX_POPUP_TITRE), "Temps");
        EXPECT_EQ(Texte(f, FZNX_POPUP_TXT), "Aucun temps pour la manche 2.");
        Photo(f, "FZNX_POPUP_message");
        return Cliquer(f, FZNX_POPUP_OK);
    });
    ZtPopup(Parent, "Temps", "Aucun temps pour la manche 2.", "__OK");
    EXPECT_TRUE(clic.Fait());
    // The message loop also runs the installed background task.
    EXPECT_GT(gTours, 0);
    EXPECT_EQ(PlatUiTestPanel(Vu), nullptr);
    EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 0);
}

// ---- language choice -------------------------------------------------------------

TEST_F(Dialogues, LanguageChoiceReturnsTheFlagPressed) {
    // Each row pairs a flag button with the index ZtChoixLangue must return: EN 0, FR 1, DT 2, IT
    // 3.
    const int cas[][2] = {
        {FZNX_LANG_BP_EN, 0}, {FZNX_LANG_BP_FR, 1}, {FZNX_LANG_BP_DT, 2}, {FZNX_LANG_BP_IT, 3}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c[1]);
        Planifie clic([&] {
            int f = Dialogue();
            if (!f) return false;
            EXPECT_EQ(AttrPanel(f, ATTR_HEIGHT), 90);
            EXPECT_EQ(AttrPanel(f, ATTR_WIDTH), 250);
            EXPECT_EQ(Texte(f, FZNX_LANG_TITRE_1), "Select your language :");
            for (int b : {FZNX_LANG_BP_EN, FZNX_LANG_BP_FR, FZNX_LANG_BP_DT, FZNX_LANG_BP_IT}) {
                auto* bp = qobject_cast<QAbstractButton*>(PlatUiTestCtrl(f, b));
                // The check is written as bp && ..., so a control that is not a button fails the
                // expectation instead of being dereferenced as null.
                EXPECT_TRUE(bp && !bp->icon().isNull()) << "flag of button " << b;
            }
            if (c[1] == 0) Photo(f, "FZNX_LANG");
            return Cliquer(f, c[0]);
        });
        EXPECT_EQ(ZtChoixLangue(Parent), c[1]);
        EXPECT_TRUE(clic.Fait());
        EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 0);
    }
    // gTours is reset only in SetUp, so this single check covers all four cases.
    EXPECT_EQ(gTours, 0); // the language choice runs without the background task
}

TEST_F(Dialogues, LanguageChoiceWithoutParentAsAtFirstStart) {
    Planifie clic([&] {
        int f = Dialogue();
        if (!f) return false;
        return Cliquer(f, FZNX_LANG_BP_IT);
    });
    // With parent 0 no panel gets dimmed, and the Italian flag still gives 3.
    EXPECT_EQ(ZtChoixLangue(0), 3);
    EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 0);
}

// ---- error box ------------------------------------------------------------------

struct CasErreur {
    const char* Nom;
    // Info is the extra information text, AffBp whether the second button shows, Clic the button
    // clicked and Attendu the result (1 for the main button, 2 for the second). Hauteur is 110
    // when Info is empty (folded) and 190 otherwise. Photo is an image name or nullptr.
    const char* Info;
    char AffBp;
    int Clic;
    int Attendu;
    int Hauteur;
    const char* Photo;
};

TEST_F(Dialogues, ErrorBoxFoldsWithoutInformationAndReturnsItsButton) {
    const CasErreur cas[] = {
        {"folded, one button", "", 0, FZNX_ERR_VALIDER, 1, 110, "FZNX_ERR_plie"},
        {"full, second button", "Port COM3 : d\xE9lai d\xE9pass\xE9", 1, FZNX_ERR_BP, 2, 190,
         "FZNX_ERR"},
        {"full, main button", "Info", 1, FZNX_ERR_VALIDER, 1, 190, nullptr},
        {"folded, two buttons", "", 1, FZNX_ERR_BP, 2, 110, nullptr},
    };
    for (const CasErreur& c : cas) {
        SCOPED_TRACE(c.Nom);
        int Vu = 0;
        Planifie clic([&] {
            int f = Dialogue();
            if (!f) return false;
            Vu = f;
            EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 1);
            EXPECT_EQ(AttrPanel(f, ATTR_HEIGHT), c.Hauteur);
            // In the folded form the decoration is exactly 70 high and the information box is
            // hidden. In the full form neither holds.
            EXPECT_EQ(Attr(f, FZNX_ERR_DECO_2, ATTR_HEIGHT) == 70, c.Hauteur == 110);
            EXPECT_EQ(Attr(f, FZNX_ERR_INFO, ATTR_VISIBLE), c.Hauteur == 110 ? 0 : 1);
            EXPECT_EQ(Attr(f, FZNX_ERR_BP, ATTR_VISIBLE), c.AffBp ? 1 : 0);
            EXPECT_EQ(Attr(f, FZNX_ERR_VALIDER, ATTR_VISIBLE), 1);
            EXPECT_EQ(Texte(f, FZNX_ERR_TITRE), "Erreur de communication");
            EXPECT_EQ(Texte(f, FZNX_ERR_TXT), "Le chronom\xE8tre ne r\xE9pond pas.");
            EXPECT_EQ(Texte(f, FZNX_ERR_VALIDER), "OK");
            EXPECT_EQ(Texte(f, FZNX_ERR_BP), "D\xE9"
                                             "connecter");
            if (c.Hauteur == 190) {
                EXPECT_EQ(Texte(f, FZNX_ERR_INFO), c.Info);
            }
            // These check, inside the box, that it turned the cursor back to default and cleared
            // the wait state that the test set before the call.
            EXPECT_EQ(Curseur(), VAL_DEFAULT_CURSOR);
            EXPECT_FALSE(Attente());
            if (c.Photo) Photo(f, c.Photo);
            return Cliquer(f, c.Clic);
        });
        // The wait cursor and the hand cursor are set before each call so that the checks inside
        // the box can show ZtAfficherErreur resets them.
        SetWaitCursor(1);
        SetMouseCursor(VAL_POINTING_FINGER_CURSOR);
        // The mouse away from the box: the click of the case before left it over a button
        // of the box, whose hover step would show the hand again.
        PlatUiTestSouris(-1000, -1000);
        int r = ZtAfficherErreur(Parent, "Erreur de communication",
                                 "Le chronom\xE8tre ne r\xE9pond pas.", c.Info, "OK", c.AffBp,
                                 "D\xE9"
                                 "connecter");
        EXPECT_EQ(r, c.Attendu);
        EXPECT_TRUE(clic.Fait());
        EXPECT_EQ(PlatUiTestPanel(Vu), nullptr);
        EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 0);
        PlatUiTestSourisReelle();
    }
    EXPECT_EQ(gTours, 0); // the error box runs without the background task
}

// The error box grows with a long message, and no further than the room there is: over a
// parent within the parent's window, without one within the screen; a message longer than
// that room scrolls in its field, nothing of it cut.
TEST_F(Dialogues, ErrorBoxGrowsWithItsMessageWithinItsWindowOrTheScreen) {
    std::string Long;
    // Forty lines of the form "Ligne i du message." make a text taller than the room on a low
    // screen or a low parent.
    for (int i = 0; i < 40; ++i)
        Long += "Ligne " + std::to_string(i) + " du message.\n";
    const struct {
        const char* Nom;
        bool AvecParent;
        int Ecran; // screen height given to the program, 0 the real one
        const char* Texte;
        bool Defile;
    } Cas[] = {
        {"three lines, no parent", false, 0, "Un.\nDeux.\nTrois.", false},
        {"forty lines on a low screen", false, 400, Long.c_str(), true},
        {"forty lines over a low parent", true, 0, Long.c_str(), true},
    };
    int HautParent = 0;
    // The parent's height is read once. In the over-parent case the box must stay at least 40
    // below it.
    GetPanelAttribute(Parent, ATTR_HEIGHT, &HautParent);
    for (const auto& c : Cas) {
        SCOPED_TRACE(c.Nom);
        // For the low-screen case the program is given a 400-high screen. The real screen is
        // restored right after the dialog returns, before the next case.
        if (c.Ecran) PlatUiTestEcran(c.Ecran, 1000);
        int Hauteur = 0, Defilement = -1;
        std::string Vu;
        Planifie clic([&] {
            int f = Dialogue();
            if (!f) return false;
            auto* Txt = qobject_cast<QPlainTextEdit*>(PlatUiTestCtrl(f, FZNX_ERR_TXT));
            if (!Txt) return false;
            Hauteur = AttrPanel(f, ATTR_HEIGHT);
            Defilement = Txt->verticalScrollBar()->maximum();
            Vu = Texte(f, FZNX_ERR_TXT);
            EXPECT_TRUE(PlatUiTestPanel(f)->rect().contains(Txt->geometry()));
            return Cliquer(f, FZNX_ERR_VALIDER);
        });
        EXPECT_EQ(ZtAfficherErreur(c.AvecParent ? Parent : 0, "Erreur", c.Texte, "", "OK", 0, ""),
                  1);
        PlatUiTestEcran(0, 0);
        EXPECT_TRUE(clic.Fait());
        // The field holds the whole text even when it scrolls, so nothing is cut.
        EXPECT_EQ(Vu, c.Texte);
        // Every case grows beyond the 110 folded height. Scrolling (maximum above 0) is expected
        // only for the forty lines. With a 400-high screen, for example, the height must be at
        // most 360.
        EXPECT_GT(Hauteur, 110);
        EXPECT_EQ(Defilement > 0, c.Defile);
        if (c.Ecran) {
            EXPECT_LE(Hauteur, c.Ecran - 40);
        }
        if (c.AvecParent) {
            EXPECT_LE(Hauteur, HautParent - 40);
        }
    }
}

// ---- a dialog whose panel goes away -------------------------------------------

struct CasDisparu {
    const char* Nom;
    std::function<int(int)> Appel; // runs the dialog over the parent, gives its result
};

// Each dialog runs over a fresh panel Fen, which the planned step discards as soon as another
// panel is active. The dialog must then return 0 instead of waiting for an answer. The message
// lambda supplies its own 0 because ZtPopup returns nothing.
TEST_F(Dialogues, DialogWhosePanelIsDiscardedMeanwhileEndsWithoutAnAnswer) {
    const CasDisparu cas[] = {
        {"question", [](int p) { return static_cast<int>(ZtPopupValid(p, "T", "X", "O", "N")); }},
        {"message",
         [](int p) {
             ZtPopup(p, "T", "X", "OK");
             return 0;
         }},
        {"language", [](int p) { return ZtChoixLangue(p); }},
        {"error", [](int p) { return ZtAfficherErreur(p, "T", "X", "", "OK", 1, "B"); }},
    };
    for (const CasDisparu& c : cas) {
        SCOPED_TRACE(c.Nom);
        int Fen = LoadPanel(0, RessourceTest("TSurvol.uir").c_str(), 1);
        ASSERT_GT(Fen, 0);
        DisplayPanel(Fen);
        // A callback discards the parent, and the dialog inside it, while it is open.
        Planifie fin([&] {
            // GetActivePanel is used here rather than Dialogue(), because Dialogue compares
            // against the fixture's Parent and not against Fen.
            int f = GetActivePanel();
            if (f <= 0 || f == Fen) return false;
            DiscardPanel(Fen);
            return true;
        });
        EXPECT_EQ(c.Appel(Fen), 0);
        EXPECT_TRUE(fin.Fait());
    }
}

// ---- about box -------------------------------------------------------------------

struct CasAbout {
    // Complet selects the full form (330 high) or the reduced one (280). Image is the value the
    // picture ring must hold.
    char Complet;
    int Hauteur;
    int Image;
    const char* Photo;
};

TEST_F(Dialogues, AboutBoxShowsItsTextsPictureAndLinks) {
    const CasAbout cas[] = {{1, 330, 4, "FZNX_ABOUT"}, {0, 280, 2, "FZNX_ABOUT_reduit"}};
    for (const CasAbout& c : cas) {
        SCOPED_TRACE(c.Hauteur);
        // The hand cursor is set before opening so the default-cursor check shows that
        // ZtAboutOuvrir resets it.
        SetMouseCursor(VAL_POINTING_FINGER_CURSOR);
        // The about box is not modal: the call returns at once with the handle in ZtAboutFenG, and
        // the box stays until ZtAboutFermer.
        ZtAboutOuvrir(Parent, "QV-860 Manager", "V 6.0.0", c.Image, c.Complet);
        int f = ZtAboutFenG;
        ASSERT_GT(f, 0);
        EXPECT_EQ(ZtAboutParentG, Parent);
        EXPECT_EQ(Curseur(), VAL_DEFAULT_CURSOR);
        EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 1);
        EXPECT_EQ(AttrPanel(f, ATTR_HEIGHT), c.Hauteur);
        EXPECT_EQ(AttrPanel(f, ATTR_WIDTH), 500);
        EXPECT_TRUE(PlatUiTestPanel(f)->isVisible());
        EXPECT_EQ(Texte(f, FZNX_ABOUT_TITRE), "QV-860 Manager");
        EXPECT_EQ(Texte(f, FZNX_ABOUT_VER), "V 6.0.0");
        int v = 0;
        GetCtrlVal(f, FZNX_ABOUT_CHOIX_IM, &v);
        EXPECT_EQ(v, c.Image);
        auto* im = qobject_cast<QLabel*>(PlatUiTestCtrl(f, FZNX_ABOUT_CHOIX_IM));
        ASSERT_NE(im, nullptr);
        EXPECT_FALSE(im->pixmap().isNull());
        // Each of the three links must be a hyperlink control whose label text holds an https
        // href.
        for (int l : {FZNX_ABOUT_WEB_TIMING, FZNX_ABOUT_WEB_ZNX, FZNX_ABOUT_WEB_QORB}) {
            EXPECT_EQ(PlatUiTestGenre(f, l), "hyperlink") << "control " << l;
            auto* lab = qobject_cast<QLabel*>(PlatUiTestCtrl(f, l));
            ASSERT_NE(lab, nullptr);
            EXPECT_TRUE(lab->text().contains("href=\"https://")) << "control " << l;
        }
        Photo(f, c.Photo);
        ZtAboutFermer();
        EXPECT_EQ(ZtAboutFenG, -1);
        EXPECT_EQ(PlatUiTestPanel(f), nullptr);
        EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 0);
    }
}

TEST_F(Dialogues, AboutBoxClosesOnAClickOutsideTheLinks) {
    ZtAboutOuvrir(Parent, "QV-860 Manager", "V 6.0.0", 4, 1);
    int f = ZtAboutFenG;
    ASSERT_GT(f, 0);

    // With the hand cursor (over a link) a click leaves the box open.
    SetMouseCursor(VAL_POINTING_FINGER_CURSOR);
    // FZnxAbout is called directly as the panel callback, with no real event. It returns 0 for
    // every event tried here.
    EXPECT_EQ(FZnxAbout(f, EVENT_LEFT_CLICK, nullptr, 10, 10), 0);
    EXPECT_EQ(ZtAboutFenG, f);
    // Events other than the left click do nothing.
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    EXPECT_EQ(FZnxAbout(f, EVENT_COMMIT, nullptr, 0, 0), 0);
    EXPECT_EQ(FZnxAbout(f, EVENT_CLOSE, nullptr, 0, 0), 0);
    EXPECT_EQ(ZtAboutFenG, f);

    // A real click on an empty place of the panel runs the panel callback.
    QWidget* w = PlatUiTestPanel(f);
    ASSERT_NE(w, nullptr);
    // (250, 160) on the 500 by 330 panel is taken as an empty place. Up to 50 event turns are
    // given for the callback to close the box, then one more before checking that its widget is
    // gone.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(250, 160));
    for (int i = 0; i < 50 && ZtAboutFenG == f; ++i)
        ProcessSystemEvents();
    EXPECT_EQ(ZtAboutFenG, -1);
    EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 0);
    ProcessSystemEvents();
    EXPECT_EQ(PlatUiTestPanel(f), nullptr);
}

TEST_F(Dialogues, AClickOnALinkLeavesTheAboutBoxOpen) {
    ZtAboutOuvrir(Parent, "QV-860 Manager", "V 6.0.0", 4, 1);
    int f = ZtAboutFenG;
    ASSERT_GT(f, 0);
    auto* lien = qobject_cast<QLabel*>(PlatUiTestCtrl(f, FZNX_ABOUT_WEB_ZNX));
    ASSERT_NE(lien, nullptr);
    // On the link's text: the link takes the click.
    QTest::mouseClick(lien, Qt::LeftButton, Qt::NoModifier, QPoint(8, lien->height() / 2));
    for (int i = 0; i < 20; ++i)
        ProcessSystemEvents();
    EXPECT_EQ(ZtAboutFenG, f);
    // The same through the callback, with the click's row and column, on each link
    // and just outside its corners.
    for (int l : {FZNX_ABOUT_WEB_TIMING, FZNX_ABOUT_WEB_ZNX, FZNX_ABOUT_WEB_QORB}) {
        // The callback gets the row (top) and then the column (left). For a link at top 200, left
        // 100, 150 wide and 15 high, (200, 100) and (214, 249) are inside and leave the box open,
        // while (199, 99) below is just outside and closes it.
        int haut = Attr(f, l, ATTR_TOP), gauche = Attr(f, l, ATTR_LEFT);
        int larg = Attr(f, l, ATTR_WIDTH), haute = Attr(f, l, ATTR_HEIGHT);
        FZnxAbout(f, EVENT_LEFT_CLICK, nullptr, haut, gauche);
        FZnxAbout(f, EVENT_LEFT_CLICK, nullptr, haut + haute - 1, gauche + larg - 1);
        EXPECT_EQ(ZtAboutFenG, f) << "control " << l;
    }
    int haut = Attr(f, FZNX_ABOUT_WEB_ZNX, ATTR_TOP);
    int gauche = Attr(f, FZNX_ABOUT_WEB_ZNX, ATTR_LEFT);
    FZnxAbout(f, EVENT_LEFT_CLICK, nullptr, haut - 1, gauche - 1);
    EXPECT_EQ(ZtAboutFenG, -1);
}

TEST_F(Dialogues, AboutBoxOpenedTwiceKeepsOneBox) {
    // Opening again discards the first panel and builds a new one with the new title. The second
    // ZtAboutFermer finds nothing open and leaves the handle at -1.
    ZtAboutOuvrir(Parent, "A", "V1", 1, 1);
    int Premier = ZtAboutFenG;
    ZtAboutOuvrir(Parent, "B", "V2", 3, 1);
    EXPECT_NE(ZtAboutFenG, Premier);
    EXPECT_EQ(PlatUiTestPanel(Premier), nullptr);
    EXPECT_EQ(Texte(ZtAboutFenG, FZNX_ABOUT_TITRE), "B");
    ZtAboutFermer();
    EXPECT_EQ(AttrPanel(Parent, ATTR_DIMMED), 0);
    ZtAboutFermer(); // twice: nothing more
    EXPECT_EQ(ZtAboutFenG, -1);
}

// ---- modal loop of the dialogs ---------------------------------------------------

int gToursPropres = 0;
// Counts the turns of a task handed to the loop itself, kept apart from gTours so the two tasks
// can be told apart.
void TachePropre(void) {
    ++gToursPropres;
}

// The question panel shown on its own, for the loop to run over.
class BoucleModale : public Dialogues {
  protected:
    // The question panel is loaded and shown bare, with no dialog function around it, so
    // ZtBoucleModale runs on it directly.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Dialogues::SetUp());
        Fen = LoadPanel(0, "FZnxGen.uir", FZNX_POPUP);
        ASSERT_GT(Fen, 0);
        DisplayPanel(Fen);
        gToursPropres = 0;
    }
    void TearDown() override {
        // The panel is discarded only if it still exists, so one already gone is not discarded
        // twice.
        if (PlatUiTestPanel(Fen)) DiscardPanel(Fen);
        Dialogues::TearDown();
    }
    int Fen = 0;
    // Passed first as all three buttons with a count of 3, then again as the ending controls,
    // which take a prefix of the same array: a count of 2 means yes and no end the loop, a count
    // of 1 means only yes does.
    const int Bp[3] = {FZNX_POPUP_OUI, FZNX_POPUP_NON, FZNX_POPUP_OK};
};

struct CasTache {
    const char* Nom;
    ZtTacheModale Tache;
    bool AvecTachePropre;
    bool InstalleeAttendue; // the program's background task runs
};

TEST_F(BoucleModale, RunsTheInstalledBackgroundTaskOnlyWhenAskedAndATaskOfItsOwnInstead) {
    // A task of the loop's own replaces the installed one: with TacheFond set, gTours stays 0 even
    // when ZT_MODALE_TACHE_FOND is asked for.
    const CasTache cas[] = {
        {"installed task", ZT_MODALE_TACHE_FOND, false, true},
        {"no task", ZT_MODALE_SANS_TACHE, false, false},
        {"own task for the installed one", ZT_MODALE_TACHE_FOND, true, false},
        {"own task where none was asked", ZT_MODALE_SANS_TACHE, true, false},
    };
    for (const CasTache& c : cas) {
        SCOPED_TRACE(c.Nom);
        gTours = 0;
        gToursPropres = 0;
        GenModale Suite;
        if (c.AvecTachePropre) Suite.TacheFond = TachePropre;
        // The click is planned from the event loop, not from the hook, because in three of the
        // cases the installed task never runs.
        Planifie clic([&] { return Cliquer(Fen, FZNX_POPUP_NON); });
        EXPECT_EQ(ZtBoucleModale(Fen, Bp, 3, c.Tache, Bp, 2, Suite), FZNX_POPUP_NON);
        EXPECT_TRUE(clic.Fait());
        EXPECT_EQ(gTours > 0, c.InstalleeAttendue) << gTours << " turns";
        EXPECT_EQ(gToursPropres > 0, c.AvecTachePropre) << gToursPropres << " turns";
    }
}

// What the other commits handler is handed.
struct Commits {
    // Nb counts the handed commits and Dernier keeps the last control received.
    int Nb = 0;
    int Dernier = 0;
};

TEST_F(BoucleModale, HandsOtherCommitsToTheDialogAndEndsOnItsQuitFlag) {
    // Only yes ends the loop: no goes to the dialog's handler with the dialog's data.
    Commits Vus;
    GenModale Suite;
    // The handler receives the control and Suite.Donnee, which here points at Vus.
    Suite.AutreCommit = [](int Ctrl, void* Donnee) {
        Commits* v = static_cast<Commits*>(Donnee);
        ++v->Nb;
        v->Dernier = Ctrl;
    };
    Suite.Donnee = &Vus;
    int Etape = 0;
    // Clicks no first. Only once the handler has counted that commit does it click yes, and it
    // returns true only after the yes click.
    Planifie clics([&] {
        if (Etape == 0 && Cliquer(Fen, FZNX_POPUP_NON)) Etape = 1;
        return Etape == 1 && Vus.Nb == 1 && Cliquer(Fen, FZNX_POPUP_OUI);
    });
    // With an ending count of 1 only yes ends the loop, so no is handed to the handler instead.
    EXPECT_EQ(ZtBoucleModale(Fen, Bp, 3, ZT_MODALE_TACHE_FOND, Bp, 1, Suite), FZNX_POPUP_OUI);
    EXPECT_TRUE(clics.Fait());
    EXPECT_EQ(Vus.Nb, 1);
    EXPECT_EQ(Vus.Dernier, FZNX_POPUP_NON);

    // The quit flag raised meanwhile ends the loop without an answer; the panel stays.
    int Quitter = 0;
    GenModale AvecQuitter;
    AvecQuitter.Quitter = &Quitter;
    // This step raises the flag without clicking anything. The loop must notice it, return 0 and
    // leave the panel in place.
    Planifie fin([&] {
        Quitter = 1;
        return true;
    });
    EXPECT_EQ(ZtBoucleModale(Fen, Bp, 3, ZT_MODALE_SANS_TACHE, Bp, 2, AvecQuitter), 0);
    EXPECT_TRUE(fin.Fait());
    EXPECT_NE(PlatUiTestPanel(Fen), nullptr);

    // Without ending controls any commit of the panel ends it.
    Planifie ok([&] { return Cliquer(Fen, FZNX_POPUP_OK); });
    // With no ending controls, the OK button, which is listed in neither of the earlier ending
    // sets, ends the loop and is returned.
    EXPECT_EQ(ZtBoucleModale(Fen, Bp, 3, ZT_MODALE_SANS_TACHE, nullptr, 0), FZNX_POPUP_OK);
    EXPECT_TRUE(ok.Fait());
}

} // namespace
