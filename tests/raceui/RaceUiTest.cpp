// The race window and its workbook column dialog as the race code will load them: every
// control with its id, kind, callback, texts and ranges, the table layout, the rings'
// values, and the callbacks reached by clicks on the real widgets drawn off screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FQ86Race.h"
#include "PlatTexte.h"
#include "Essai.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "PlatUtil.h"

namespace {

// The resource file that every test here loads its panels from.
const char* const kFichier = "FQ86Race.uir";

// ---- helpers -----------------------------------------------------------------------

std::string Callback(int Panel, int Ctrl) {
    // Gives "?" when no widget is found for the id, so a missing control fails the check instead
    // of passing as a control with no callback, whose name reads "".
    QWidget* w = PlatUiTestCtrl(Panel, Ctrl);
    return w ? w->property("callback").toString().toStdString() : "?";
}

// The text a control shows: its value for a text message, its label otherwise (1252).
std::string Texte(int Panel, int Ctrl) {
    // The buffer starts empty, so a control whose get leaves it untouched reads back as "".
    char t[256] = "";
    if (PlatUiTestGenre(Panel, Ctrl) == "textMsg")
        GetCtrlVal(Panel, Ctrl, t);
    else
        GetCtrlAttribute(Panel, Ctrl, ATTR_LABEL_TEXT, t);
    return t;
}

// Loads one panel of the resource for the span of a test and discards it on leaving scope; a
// failed load leaves a handle of zero or less, which the tests reject with ASSERT_GT before using
// it, and which the destructor then skips.
class Panneau {
  public:
    Panneau(int Parent, int Id) : h_(LoadPanel(Parent, kFichier, Id)) {}
    ~Panneau() {
        if (h_ > 0) DiscardPanel(h_);
    }
    int h() const { return h_; }

  private:
    int h_;
};

// ---- every control -----------------------------------------------------------------

struct CasCtrl {
    // Panel resource id, either FQ86R or FQ86R_EXL, matched against CasPanel::Id.
    int Panel;
    int Ctrl;
    const char* Genre;
    // Compared as a string with the widget's "callback" property, so "" asserts that no callback
    // is bound.
    const char* Callback; // "" when none
    // An empty string is checked too and asserts an empty text; only nullptr skips the text check.
    const char* Texte;    // text or label in 1252; nullptr when set at run time only
};

// The full list of controls per panel: the first test checks that the loaded panel holds exactly
// these ids, so a control added to or dropped from the resource needs a row here as well.
const CasCtrl kCtrls[] = {
    {FQ86R, FQ86R_TAB, "table", "FQ86RaceTable", nullptr},
    {FQ86R, FQ86R_QUITTER, "pictureButton", "FQ86RaceQuitter", "Quit"},
    {FQ86R, FQ86R_PRINT, "pictureButton", "FQ86RacePrint", "Print"},
    {FQ86R, FQ86R_CHARGER, "pictureButton", "FQ86RaceCharger", "Load"},
    {FQ86R, FQ86R_EFFACER, "pictureButton", "FQ86RaceEffacer", "Erase"},
    {FQ86R, FQ86R_SAUVER, "pictureButton", "FQ86RaceSauver", "Save"},
    {FQ86R, FQ86R_CHARGER_NUM, "pictureButton", "FQ86RaceChargerNum", "Load competitors"},
    {FQ86R, FQ86R_DECORATION, "decoration", "", nullptr},
    {FQ86R, FQ86R_DECO_MAX, "decoration", "", nullptr},
    {FQ86R, FQ86R_DECO_BEST, "decoration", "", nullptr},
    {FQ86R, FQ86R_DECORATION_2, "decoration", "", nullptr},
    {FQ86R, FQ86R_DECORATION_3, "decoration", "", nullptr},
    {FQ86R, FQ86R_DECORATION_4, "decoration", "", nullptr},
    {FQ86R, FQ86R_DECORATION_5, "decoration", "", nullptr},
    {FQ86R, FQ86R_DECORATION_6, "decoration", "", nullptr},
    {FQ86R, FQ86R_DECORATION_7, "decoration", "", nullptr},
    {FQ86R, FQ86R_DECORATION_8, "decoration", "", nullptr},
    {FQ86R, FQ86R_PICTURE, "picture", "", nullptr},
    {FQ86R, FQ86R_PICTURE_2, "picture", "", nullptr},
    {FQ86R, FQ86R_TEXT_FICHIER, "textMsg", "", ""},
    {FQ86R, FQ86R_ST, "textMsg", "", "Analyze Race"},
    {FQ86R, FQ86R_NOM, "textMsg", "", nullptr},
    {FQ86R, FQ86R_MODE, "textMsg", "", nullptr},
    {FQ86R, FQ86R_AIDE, "textMsg", "", "Click on the column to sort."},
    {FQ86R, FQ86R_BP_RAZ, "pictureButton", "FQ86RaceTraiter", ""},
    {FQ86R, FQ86R_BP_MAX, "command", "FQ86RaceTraiter", "__Max. / Moy. / Min."},
    {FQ86R, FQ86R_BP_BEST, "command", "FQ86RaceTraiter", "__Best of Best"},

    {FQ86R_EXL, FQ86R_EXL_DECORATION, "decoration", "", nullptr},
    {FQ86R_EXL, FQ86R_EXL_ANNULER, "command", "", nullptr},
    {FQ86R_EXL, FQ86R_EXL_VALIDER, "command", "", nullptr},
    {FQ86R_EXL, FQ86R_EXL_LABEL_1, "textMsg", "", nullptr},
    {FQ86R_EXL, FQ86R_EXL_DECORATION_2, "decoration", "", nullptr},
    {FQ86R_EXL, FQ86R_EXL_DECORATION_3, "decoration", "", nullptr},
    {FQ86R_EXL, FQ86R_EXL_ST, "textMsg", "", nullptr},
    {FQ86R_EXL, FQ86R_EXL_PAY, "ring", "", nullptr},
    {FQ86R_EXL, FQ86R_EXL_PRENOM, "ring", "", nullptr},
    {FQ86R_EXL, FQ86R_EXL_NOM, "ring", "", nullptr},
    {FQ86R_EXL, FQ86R_EXL_FEUILLE, "numeric", "", nullptr},
    {FQ86R_EXL, FQ86R_EXL_LIGNE, "numeric", "", nullptr},
    {FQ86R_EXL, FQ86R_EXL_NUM, "ring", "", "N\xB0 :"},
    {FQ86R_EXL, FQ86R_EXL_VISIBLE, "checkBox", "", nullptr},
};

// The callback expected on each panel itself.
struct CasPanel {
    int Id;
    const char* Callback;
};
// The column dialog carries no panel callback, hence "".
const CasPanel kPanels[] = {{FQ86R, "FQ86RaceGere"}, {FQ86R_EXL, ""}};

// For each panel, checks its callback, then that its control ids equal the sorted ids of kCtrls
// for that panel, then each control's kind, callback and, where given, text.
TEST(RessourceRace, EveryControlHasItsIdKindCallbackAndText) {
    for (const CasPanel& p : kPanels) {
        SCOPED_TRACE("panel " + std::to_string(p.Id));
        Panneau f(0, p.Id);
        ASSERT_GT(f.h(), 0);
        EXPECT_EQ(PlatUiTestPanel(f.h())->property("callback").toString().toStdString(),
                  p.Callback);
        // Exactly the controls of the table below, no more.
        std::vector<int> attendus;
        // Gathers this panel's ids from kCtrls; sorting them means the comparison expects
        // PlatUiTestCtrls to return the ids in ascending order.
        for (const CasCtrl& c : kCtrls)
            if (c.Panel == p.Id) attendus.push_back(c.Ctrl);
        std::sort(attendus.begin(), attendus.end());
        EXPECT_EQ(PlatUiTestCtrls(f.h()), attendus);
        for (const CasCtrl& c : kCtrls) {
            if (c.Panel != p.Id) continue;
            SCOPED_TRACE("control " + std::to_string(c.Ctrl));
            EXPECT_EQ(PlatUiTestGenre(f.h(), c.Ctrl), c.Genre);
            EXPECT_EQ(Callback(f.h(), c.Ctrl), c.Callback);
            // Rows with a nullptr text skip this check.
            if (c.Texte) {
                EXPECT_EQ(Texte(f.h(), c.Ctrl), c.Texte);
            }
        }
    }
}

// Input modes: the table and the buttons take input, the text messages only show; the
// dialog's buttons and numeric fields validate, its rings and check box take input.
TEST(RessourceRace, ControlsTakeInputAsTheirModeSays) {
    // One control with the ATTR_CTRL_MODE value it must carry.
    struct Cas {
        int Panel, Ctrl, Mode;
    };
    const Cas cas[] = {
        {FQ86R, FQ86R_TAB, VAL_HOT},
        {FQ86R, FQ86R_QUITTER, VAL_HOT},
        {FQ86R, FQ86R_PRINT, VAL_HOT},
        {FQ86R, FQ86R_CHARGER, VAL_HOT},
        {FQ86R, FQ86R_EFFACER, VAL_HOT},
        {FQ86R, FQ86R_SAUVER, VAL_HOT},
        {FQ86R, FQ86R_CHARGER_NUM, VAL_HOT},
        {FQ86R, FQ86R_BP_RAZ, VAL_HOT},
        {FQ86R, FQ86R_BP_MAX, VAL_HOT},
        {FQ86R, FQ86R_BP_BEST, VAL_HOT},
        {FQ86R, FQ86R_TEXT_FICHIER, VAL_INDICATOR},
        {FQ86R, FQ86R_ST, VAL_INDICATOR},
        {FQ86R, FQ86R_NOM, VAL_INDICATOR},
        {FQ86R, FQ86R_MODE, VAL_INDICATOR},
        {FQ86R, FQ86R_AIDE, VAL_INDICATOR},
        {FQ86R_EXL, FQ86R_EXL_ANNULER, VAL_VALIDATE},
        {FQ86R_EXL, FQ86R_EXL_VALIDER, VAL_VALIDATE},
        {FQ86R_EXL, FQ86R_EXL_FEUILLE, VAL_VALIDATE},
        {FQ86R_EXL, FQ86R_EXL_LIGNE, VAL_VALIDATE},
        {FQ86R_EXL, FQ86R_EXL_PAY, VAL_HOT},
        {FQ86R_EXL, FQ86R_EXL_PRENOM, VAL_HOT},
        {FQ86R_EXL, FQ86R_EXL_NOM, VAL_HOT},
        {FQ86R_EXL, FQ86R_EXL_NUM, VAL_HOT},
        {FQ86R_EXL, FQ86R_EXL_VISIBLE, VAL_HOT},
    };
    // Both panels stay loaded for the whole loop; each case picks its handle by its Panel field.
    Panneau r(0, FQ86R), d(0, FQ86R_EXL);
    ASSERT_GT(r.h(), 0);
    ASSERT_GT(d.h(), 0);
    for (const Cas& c : cas) {
        int h = c.Panel == FQ86R ? r.h() : d.h();
        EXPECT_EQ(Attr(h, c.Ctrl, ATTR_CTRL_MODE), c.Mode)
            << "panel " << c.Panel << " control " << c.Ctrl;
    }
}

// ---- the race window -----------------------------------------------------------------

TEST(RessourceRace, RaceTableHasNineTextColumnsWithoutRowLabels) {
    Panneau f(0, FQ86R);
    ASSERT_GT(f.h(), 0);
    int n = 0;
    // The same n is reused for the row count below; the resource table starts with no rows.
    GetNumTableColumns(f.h(), FQ86R_TAB, &n);
    EXPECT_EQ(n, 9);
    GetNumTableRows(f.h(), FQ86R_TAB, &n);
    EXPECT_EQ(n, 0);
    // The checks below look at the Qt widget itself, for what the attribute calls do not expose.
    auto* t = qobject_cast<QTableView*>(PlatUiTestCtrl(f.h(), FQ86R_TAB));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->verticalHeader()->isHidden());
    EXPECT_FALSE(t->horizontalHeader()->isHidden());
    // Only the first three columns carry a label in the resource; columns 4 to 9 are blank until
    // run time.
    const char* const labels[] = {"N\xB0", "Last Name", "First Name", "", "", "", "", "", ""};
    for (int c = 0; c < 9; ++c) {
        // Header sections are zero-based while the messages print the one-based column number, c +
        // 1.
        const QVariant it = t->model()->headerData(c, Qt::Horizontal);
        ASSERT_TRUE(it.isValid()) << "column " << c + 1;
        EXPECT_EQ(PlatVers1252(it.toString()).toStdString(), labels[c]) << "column " << c + 1;
    }
    // Columns 1 to 4 keep the widths of the resource; 5 to 9 are set to 144 at run time
    // and start so, so that all nine columns fit beside the vertical scroll bar, inside
    // the frame of the table and the panel.
    const int largeurs[] = {70, 160, 140, 60, 144, 144, 144, 144, 144};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(t->columnWidth(c), largeurs[c]) << "column " << c + 1;
    int neuf = 0;
    for (int c = 0; c < 9; ++c)
        neuf += largeurs[c];
    // The 1150 pixels, plus the scroll bar's hinted width and the frame on both sides, must not
    // exceed the table widget's width.
    EXPECT_LE(neuf + t->verticalScrollBar()->sizeHint().width() + 2 * t->frameWidth(), t->width());
    QWidget* cadre = PlatUiTestCtrl(f.h(), FQ86R_DECORATION_2);
    ASSERT_NE(cadre, nullptr);
    // The second decoration must frame the whole table and end within the panel's width.
    EXPECT_TRUE(cadre->geometry().contains(t->geometry()));
    EXPECT_LE(cadre->geometry().right(), PlatUiTestPanel(f.h())->width());
    // The run-time layout applies to this table: rows of 16 pixels, labels 26 high.
    EXPECT_EQ(SetCtrlAttribute(f.h(), FQ86R_TAB, ATTR_COLUMN_LABELS_HEIGHT, 26), 0);
    // Inserts one row at row 1 so that the row attributes and the cell below have a target.
    EXPECT_EQ(InsertTableRows(f.h(), FQ86R_TAB, 1, 1, -1), 0);
    EXPECT_EQ(SetTableRowAttribute(f.h(), FQ86R_TAB, 1, ATTR_SIZE_MODE, VAL_USE_EXPLICIT_SIZE), 0);
    EXPECT_EQ(SetTableRowAttribute(f.h(), FQ86R_TAB, 1, ATTR_ROW_HEIGHT, 16), 0);
    // MakePoint takes the column first and the row second, so this writes the last column, 9, of
    // row 1; the text must come back unchanged.
    EXPECT_EQ(SetTableCellVal(f.h(), FQ86R_TAB, MakePoint(9, 1), "12:34.56"), 0);
    char lu[32] = "";
    GetTableCellVal(f.h(), FQ86R_TAB, MakePoint(9, 1), lu);
    EXPECT_STREQ(lu, "12:34.56");
}

TEST(RessourceRace, PanelTitleAndTextsTakeEveryLanguage) {
    Panneau f(0, FQ86R);
    ASSERT_GT(f.h(), 0);
    char titre[64] = "";
    GetPanelAttribute(f.h(), ATTR_TITLE, titre);
    // The title shipped in the resource, before any translation is applied.
    EXPECT_STREQ(titre, "Analyze Race");
    // 1252 texts written by the translation come back unchanged.
    EXPECT_EQ(SetPanelAttribute(f.h(), ATTR_TITLE, "Analizzare Corsa"), 0);
    EXPECT_EQ(SetCtrlAttribute(f.h(), FQ86R_EFFACER, ATTR_LABEL_TEXT, "L\xF6schen"), 0);
    EXPECT_EQ(Texte(f.h(), FQ86R_EFFACER), "L\xF6schen");
    EXPECT_EQ(SetCtrlVal(f.h(), FQ86R_AIDE, "Cliquer sur les colonnes pour trier."), 0);
    EXPECT_EQ(Texte(f.h(), FQ86R_AIDE), "Cliquer sur les colonnes pour trier.");
    // Column 3 in the table attribute calls is header section 2 in the zero-based model.
    EXPECT_EQ(SetTableColumnAttribute(f.h(), FQ86R_TAB, 3, ATTR_LABEL_TEXT, "Pr\xE9nom"), 0);
    auto* t = qobject_cast<QTableView*>(PlatUiTestCtrl(f.h(), FQ86R_TAB));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(PlatVers1252(t->model()->headerData(2, Qt::Horizontal).toString()).toStdString(),
              "Pr\xE9nom");
}

// The six labelled buttons of the hover list carry a label that the hover step shows
// and hides; the other three carry none of their own beside them.
TEST(RessourceRace, HoverButtonsCarryTheirLabels) {
    Panneau f(0, FQ86R);
    ASSERT_GT(f.h(), 0);
    // These six buttons each carry a label widget and an icon; hiding the label through
    // ATTR_LABEL_VISIBLE must hide the QLabel itself.
    const int avecLabel[] = {FQ86R_CHARGER_NUM, FQ86R_SAUVER, FQ86R_EFFACER,
                             FQ86R_CHARGER,     FQ86R_PRINT,  FQ86R_QUITTER};
    for (int b : avecLabel) {
        SCOPED_TRACE("button " + std::to_string(b));
        QLabel* l = PlatUiTestLabel(f.h(), b);
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(l->text().isEmpty());
        auto* bp = qobject_cast<QAbstractButton*>(PlatUiTestCtrl(f.h(), b));
        ASSERT_NE(bp, nullptr);
        EXPECT_FALSE(bp->icon().isNull());
        EXPECT_EQ(SetCtrlAttribute(f.h(), b, ATTR_LABEL_VISIBLE, 0), 0);
        EXPECT_TRUE(l->isHidden());
    }
    // The reset button shows only its icon and has no label widget.
    EXPECT_EQ(PlatUiTestLabel(f.h(), FQ86R_BP_RAZ), nullptr);
    auto* raz = qobject_cast<QAbstractButton*>(PlatUiTestCtrl(f.h(), FQ86R_BP_RAZ));
    ASSERT_NE(raz, nullptr);
    EXPECT_FALSE(raz->icon().isNull());
    // Both picture controls are QLabels and must carry a loaded pixmap.
    for (int p : {FQ86R_PICTURE, FQ86R_PICTURE_2}) {
        auto* l = qobject_cast<QLabel*>(PlatUiTestCtrl(f.h(), p));
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(l->pixmap().isNull()) << "picture " << p;
    }
}

// Callbacks bound by name reach the race code with the control and the event.
struct Appel {
    // One recorded callback call: the bound name, the handles, the event and its two data words.
    std::string Nom;
    int Panel, Ctrl, Evt, D1, D2;
};
// Shared by every recorder and read back by the RaceFenetre tests; each test clears it before the
// action it checks.
std::vector<Appel> gAppels;

// The name is a template parameter, so each name gets its own function and pointer, which the
// registration table below can hold; the names must be arrays with static storage, hence the
// constexpr arrays that follow.
template <const char* Nom> int CtrlRec(int p, int c, int e, void*, int d1, int d2) {
    gAppels.push_back({Nom, p, c, e, d1, d2});
    return 0;
}
template <const char* Nom> int PanelRec(int p, int e, void*, int d1, int d2) {
    // A panel callback has no control, so 0 is recorded in Ctrl.
    gAppels.push_back({Nom, p, 0, e, d1, d2});
    return 0;
}
// These strings must match the callback names in the resource, as kCtrls and kPanels spell them.
constexpr char kGere[] = "FQ86RaceGere";
constexpr char kTable[] = "FQ86RaceTable";
constexpr char kQuitter[] = "FQ86RaceQuitter";
constexpr char kPrint[] = "FQ86RacePrint";
constexpr char kCharger[] = "FQ86RaceCharger";
constexpr char kEffacer[] = "FQ86RaceEffacer";
constexpr char kSauver[] = "FQ86RaceSauver";
constexpr char kChargerNum[] = "FQ86RaceChargerNum";
constexpr char kTraiter[] = "FQ86RaceTraiter";

class RaceFenetre : public ::testing::Test {
  protected:
    void SetUp() override {
        // A control name fills the second slot and the panel name the third; static keeps the
        // table alive for the whole program.
        static const PlatCallbackNomme cbs[] = {
            {kGere, nullptr, PanelRec<kGere>},      {kTable, CtrlRec<kTable>, nullptr},
            {kQuitter, CtrlRec<kQuitter>, nullptr}, {kPrint, CtrlRec<kPrint>, nullptr},
            {kCharger, CtrlRec<kCharger>, nullptr}, {kEffacer, CtrlRec<kEffacer>, nullptr},
            {kSauver, CtrlRec<kSauver>, nullptr},   {kChargerNum, CtrlRec<kChargerNum>, nullptr},
            {kTraiter, CtrlRec<kTraiter>, nullptr},
        };
        // Registered before LoadPanel so that the callback names of the resource find these
        // recorders when the panel loads.
        PlatEnregistrerCallbacks(cbs);
        h = LoadPanel(0, kFichier, FQ86R);
        ASSERT_GT(h, 0);
        // Shown, because the click tests require visible widgets.
        DisplayPanel(h);
        // Cleared after loading and display, so that nothing fired by them counts toward a test.
        gAppels.clear();
    }
    void TearDown() override { DiscardPanel(h); }
    // Runs what the clicks queued, as the main loop would.
    void Traiter() {
        // Several passes, so that events queued while one pass runs are also handled before the
        // test checks gAppels.
        for (int i = 0; i < 5; ++i)
            ProcessSystemEvents();
    }
    int h = 0;
};

// Clicks each button on the shown panel and expects exactly one commit on its own callback; the
// three processing buttons share FQ86RaceTraiter and are told apart by the control id.
TEST_F(RaceFenetre, EveryButtonCommitsToItsCallback) {
    struct Cas {
        int Ctrl;
        const char* Nom;
    };
    const Cas cas[] = {
        {FQ86R_QUITTER, kQuitter}, {FQ86R_PRINT, kPrint},    {FQ86R_CHARGER, kCharger},
        {FQ86R_EFFACER, kEffacer}, {FQ86R_SAUVER, kSauver},  {FQ86R_CHARGER_NUM, kChargerNum},
        {FQ86R_BP_RAZ, kTraiter},  {FQ86R_BP_MAX, kTraiter}, {FQ86R_BP_BEST, kTraiter}};
    for (const Cas& c : cas) {
        SCOPED_TRACE("button " + std::to_string(c.Ctrl));
        gAppels.clear();
        QWidget* w = PlatUiTestCtrl(h, c.Ctrl);
        ASSERT_NE(w, nullptr);
        // A hidden or disabled widget would not take the click, so the test stops here rather than
        // failing later on the call count.
        ASSERT_TRUE(w->isVisible() && w->isEnabled());
        CliquerWidget(w);
        Traiter();
        // Exactly one call: a click that committed twice, or reached another callback as well,
        // fails here.
        ASSERT_EQ(gAppels.size(), 1u);
        EXPECT_EQ(gAppels[0].Nom, c.Nom);
        EXPECT_EQ(gAppels[0].Panel, h);
        EXPECT_EQ(gAppels[0].Ctrl, c.Ctrl);
        EXPECT_EQ(gAppels[0].Evt, EVENT_COMMIT);
    }
}

TEST_F(RaceFenetre, ColumnLabelClickReachesTheTableWithItsColumn) {
    auto* t = qobject_cast<QTableView*>(PlatUiTestCtrl(h, FQ86R_TAB));
    ASSERT_NE(t, nullptr);
    // Three rows are present while the labels are clicked.
    InsertTableRows(h, FQ86R_TAB, 1, 3, -1);
    // The first, a middle and a late column; the event must carry the one-based column number.
    for (int c : {1, 5, 7}) {
        SCOPED_TRACE("column " + std::to_string(c));
        gAppels.clear();
        QHeaderView* hv = t->horizontalHeader();
        // The click lands in the middle of section c − 1, vertically centred in the header; for
        // column 5 this is section 4.
        QPoint p(hv->sectionViewportPosition(c - 1) + hv->sectionSize(c - 1) / 2, hv->height() / 2);
        QTest::mouseClick(hv->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        Traiter();
        // Other events may be recorded around the click, so the label-click event is searched for
        // rather than taken from the first entry.
        auto it = std::find_if(gAppels.begin(), gAppels.end(),
                               [](const Appel& a) { return a.Evt == EVENT_COLUMN_LABEL_CLICK; });
        ASSERT_NE(it, gAppels.end());
        EXPECT_EQ(it->Nom, kTable);
        EXPECT_EQ(it->Ctrl, FQ86R_TAB);
        // For a column label click the first data word is 0 and the second is the column, for
        // example 5 for section 4.
        EXPECT_EQ(it->D1, 0);
        EXPECT_EQ(it->D2, c);
    }
}

TEST_F(RaceFenetre, CloseBoxReachesThePanelCallbackAndLeavesTheWindowOpen) {
    QWidget* w = PlatUiTestPanel(h);
    ASSERT_NE(w, nullptr);
    // Closing the Qt window must be turned into EVENT_CLOSE on the panel callback, the first call
    // recorded.
    w->close();
    Traiter();
    ASSERT_FALSE(gAppels.empty());
    EXPECT_EQ(gAppels[0].Nom, kGere);
    EXPECT_EQ(gAppels[0].Panel, h);
    EXPECT_EQ(gAppels[0].Evt, EVENT_CLOSE);
}

// ---- the column dialog ----------------------------------------------------------------

TEST(RessourceRace, ColumnRingsHoldTheLettersWithTheirCodes) {
    struct Cas {
        int Ctrl;
        // True for rings that start with a "--" item of value 0 ahead of the 26 letters.
        bool Tirets; // "--" = 0 first
    };
    const Cas cas[] = {{FQ86R_EXL_NUM, false},
                       {FQ86R_EXL_NOM, true},
                       {FQ86R_EXL_PRENOM, true},
                       {FQ86R_EXL_PAY, true}};
    Panneau d(0, FQ86R_EXL);
    ASSERT_GT(d.h(), 0);
    for (const Cas& c : cas) {
        SCOPED_TRACE("ring " + std::to_string(c.Ctrl));
        int n = 0;
        GetNumListItems(d.h(), c.Ctrl, &n);
        // 26 letters, plus the "--" item on the rings that have it, giving 27.
        ASSERT_EQ(n, c.Tirets ? 27 : 26);
        auto* cb = qobject_cast<QComboBox*>(PlatUiTestCtrl(d.h(), c.Ctrl));
        ASSERT_NE(cb, nullptr);
        for (int i = 0; i < n; ++i) {
            // Example: on a ring with "--", item 5 gives letter 4, text "E" and value 65 + 4 = 69;
            // on FQ86R_EXL_NUM, item 4 gives the same letter.
            int lettre = c.Tirets ? i - 1 : i; // 0 is "A"
            std::string texte = lettre < 0 ? "--" : std::string(1, static_cast<char>('A' + lettre));
            unsigned char attendu = lettre < 0 ? 0 : static_cast<unsigned char>(65 + lettre);
            EXPECT_EQ(cb->itemText(i).toStdString(), texte) << "item " << i;
            ASSERT_EQ(SetCtrlIndex(d.h(), c.Ctrl, i), 0);
            // 0xFF is no value any item holds, so a get that writes nothing fails the comparison.
            unsigned char v = 0xFF;
            GetCtrlVal(d.h(), c.Ctrl, &v);
            EXPECT_EQ(v, attendu) << "item " << i;
        }
        // A stored letter selects its item, as the dialog is filled from the file.
        ASSERT_EQ(SetCtrlVal(d.h(), c.Ctrl, 'E'), 0);
        int index = -1;
        GetCtrlIndex(d.h(), c.Ctrl, &index);
        EXPECT_EQ(index, c.Tirets ? 5 : 4);
    }
}

TEST(RessourceRace, SheetAndRowFieldsStayWithinOneTo999) {
    struct Cas {
        int Ctrl;
        int Ecrit, Lu;
    };
    // Each case gives the value written and the value read back: 0 and −5 rise to 1, while 1000
    // and 123456 fall to 999.
    const Cas cas[] = {{FQ86R_EXL_FEUILLE, 1, 1},     {FQ86R_EXL_FEUILLE, 999, 999},
                       {FQ86R_EXL_FEUILLE, 0, 1},     {FQ86R_EXL_FEUILLE, 1000, 999},
                       {FQ86R_EXL_LIGNE, 2, 2},       {FQ86R_EXL_LIGNE, -5, 1},
                       {FQ86R_EXL_LIGNE, 123456, 999}};
    Panneau d(0, FQ86R_EXL);
    ASSERT_GT(d.h(), 0);
    for (int c : {FQ86R_EXL_FEUILLE, FQ86R_EXL_LIGNE}) {
        // Both fields declare the range 1 to 999 with a step of 1, which the clamped reads below
        // rely on.
        EXPECT_EQ(Attr(d.h(), c, ATTR_MIN_VALUE), 1) << "control " << c;
        EXPECT_EQ(Attr(d.h(), c, ATTR_MAX_VALUE), 999) << "control " << c;
        EXPECT_EQ(Attr(d.h(), c, ATTR_INCR_VALUE), 1) << "control " << c;
    }
    for (const Cas& c : cas) {
        // Out-of-range values are written without checking the return, since only the clamped
        // value read back is tested.
        SetCtrlVal(d.h(), c.Ctrl, c.Ecrit);
        int v = 0;
        GetCtrlVal(d.h(), c.Ctrl, &v);
        EXPECT_EQ(v, c.Lu) << "control " << c.Ctrl << " written " << c.Ecrit;
    }
    // The check box holds 0 or 1.
    SetCtrlVal(d.h(), FQ86R_EXL_VISIBLE, 1);
    // −1 is neither 0 nor 1, so a get that writes nothing is caught.
    int v = -1;
    GetCtrlVal(d.h(), FQ86R_EXL_VISIBLE, &v);
    EXPECT_EQ(v, 1);
    SetCtrlVal(d.h(), FQ86R_EXL_VISIBLE, 0);
    GetCtrlVal(d.h(), FQ86R_EXL_VISIBLE, &v);
    EXPECT_EQ(v, 0);
}

// The dialog's labels take the texts of every language, the Italian first row with
// its two blanks before the colon.
TEST(RessourceRace, DialogLabelsTakeTheTranslatedTexts) {
    struct Cas {
        int Ctrl;
        const char* Texte;
    };
    // Texts from several languages, including the two blanks before the colon and the underscores
    // in the button texts, must come back exactly as written.
    const Cas cas[] = {{FQ86R_EXL_FEUILLE, "Feuille :"},
                       {FQ86R_EXL_LIGNE, "Prima Riga  :"},
                       {FQ86R_EXL_NOM, "Nom :"},
                       {FQ86R_EXL_PRENOM, "Pr\xE9nom :"},
                       {FQ86R_EXL_PAY, "Land :"},
                       {FQ86R_EXL_ANNULER, "__BEENDEN"},
                       {FQ86R_EXL_VALIDER, "BESTATI__GEN"},
                       {FQ86R_EXL_VISIBLE, "Visibile :"}};
    Panneau d(0, FQ86R_EXL);
    ASSERT_GT(d.h(), 0);
    for (const Cas& c : cas) {
        EXPECT_EQ(SetCtrlAttribute(d.h(), c.Ctrl, ATTR_LABEL_TEXT, c.Texte), 0);
        EXPECT_EQ(Texte(d.h(), c.Ctrl), c.Texte) << "control " << c.Ctrl;
    }
    // The text messages take their text as a value rather than a label, as Texte reads them; the
    // leading and trailing blanks must survive.
    EXPECT_EQ(SetCtrlVal(d.h(), FQ86R_EXL_ST, "CHARGER FICHIER EXCEL"), 0);
    EXPECT_EQ(Texte(d.h(), FQ86R_EXL_ST), "CHARGER FICHIER EXCEL");
    EXPECT_EQ(SetCtrlVal(d.h(), FQ86R_EXL_LABEL_1, " Colonne "), 0);
    EXPECT_EQ(Texte(d.h(), FQ86R_EXL_LABEL_1), " Colonne ");
}

// ---- pictures for review ---------------------------------------------------------------

TEST(RessourceRace, Screenshots) {
    // Draws the race window, then the dialog over it, and saves pictures of both; only the
    // dialog's position is asserted here.
    Panneau r(0, FQ86R);
    ASSERT_GT(r.h(), 0);
    DisplayPanel(r.h());
    // The table laid out as at creation, and a few rows as the rebuild writes them.
    SetCtrlAttribute(r.h(), FQ86R_TAB, ATTR_COLUMN_LABELS_HEIGHT, 26);
    // Only a vertical scroll bar, which the width check of the table test leaves room for.
    SetCtrlAttribute(r.h(), FQ86R_TAB, ATTR_SCROLL_BARS, VAL_VERT_SCROLL_BAR);
    for (int c = 1; c <= 9; ++c)
        SetTableColumnAttribute(r.h(), FQ86R_TAB, c, ATTR_LABEL_POINT_SIZE, 11);
    const char* const lignes[][9] = {
        {"1", "MARTIN", "Julie", "FRA", "1", "01:02.35", "", "", ""},
        {"2", "ROSSI", "Marco", "ITA", "2", "00:00.84", "01:03.19", "", ""},
        {"3", "M\xDCLLER", "J\xFCrgen", "GER", "3", "00:01.20", "01:03.55", "", ""},
    };
    // Row i + 1 is inserted, shaded, given its height and point size, then filled across its nine
    // cells.
    for (int i = 0; i < 3; ++i) {
        InsertTableRows(r.h(), FQ86R_TAB, i + 1, 1, -1);
        // Rows alternate, starting with 0xE8E8E8 on row 1 (i = 0) and white on row 2.
        SetTableCellRangeAttribute(r.h(), FQ86R_TAB, MakeRect(i + 1, 1, 1, -1), ATTR_TEXT_BGCOLOR,
                                   i % 2 ? 0xFFFFFF : 0xE8E8E8);
        SetTableRowAttribute(r.h(), FQ86R_TAB, i + 1, ATTR_SIZE_MODE, VAL_USE_EXPLICIT_SIZE);
        SetTableRowAttribute(r.h(), FQ86R_TAB, i + 1, ATTR_ROW_HEIGHT, 16);
        // MakeRect starts at row i + 1 and column 1, one row high and nine columns wide.
        SetTableCellRangeAttribute(r.h(), FQ86R_TAB, MakeRect(i + 1, 1, 1, 9), ATTR_TEXT_POINT_SIZE,
                                   11);
        for (int c = 0; c < 9; ++c)
            SetTableCellVal(r.h(), FQ86R_TAB, MakePoint(c + 1, i + 1), lignes[i][c]);
    }
    SetCtrlVal(r.h(), FQ86R_MODE, "A - DUAL");
    // Draws before the picture is taken, so that it shows the values just set.
    ProcessDrawEvents();
    EXPECT_TRUE(Photo(r.h(), "race-window"));

    // The dialog is loaded with the race panel as its parent, and is centred within it below.
    Panneau d(r.h(), FQ86R_EXL);
    ASSERT_GT(d.h(), 0);
    SetPanelPos(d.h(), VAL_AUTO_CENTER, VAL_AUTO_CENTER);
    DisplayPanel(d.h());
    ProcessDrawEvents();
    // Centred, the dialog lies wholly inside the race window.
    QWidget* dw = PlatUiTestPanel(d.h());
    QWidget* rw = PlatUiTestPanel(r.h());
    ASSERT_TRUE(dw && rw);
    // mapTo gives the dialog's top-left corner in the race window's coordinates, so the rectangle
    // can be compared with the window's own.
    QRect dans = QRect(dw->mapTo(rw, QPoint(0, 0)), dw->size());
    // The position is printed on failure to show where the centred dialog landed.
    EXPECT_TRUE(rw->rect().contains(dans)) << dans.x() << "," << dans.y();
    EXPECT_TRUE(Photo(d.h(), "race-columns"));
    // The last picture shows the race window with the dialog open over it.
    EXPECT_TRUE(Photo(r.h(), "race-window-with-columns"));
}

} // namespace
