// The resource "FQ86.uir" through the real panels drawn off screen: every panel loads,
// holds exactly the controls the device manager addresses, each with its kind, callback,
// text and range, and the pictures it selects by value.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTableView>
#include <QWidget>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FQ86.h"
#include "PlatTexte.h"
#include "Essai.h"
#include "PlatUi.h"
#include "PlatUiTest.h"

namespace {

// Every test below loads its panels from this one resource, each time with a panel id from FQ86.h.
const char* const kRes = "FQ86.uir";
// Sentinel for Min, Max and Pas: a field left at this value is skipped. It lies far below any
// limit in the table, so a real limit of 0 is still checked.
constexpr double kSans = -1e9; // no range to check

// One expected control of kCtrls. Min and Max are checked together only when Min differs from
// kSans, so an entry that gives Min must give Max too. Pas is checked on its own:
// FQ86_PARAM_DUREE_LOCK gives 0.01, 9.99, 0.01, so all three are compared.
struct Ctrl {
    // Panel constant from FQ86.h; the test matches it against PanelAttendu::Id to pick out the
    // controls of the panel it has loaded.
    int Panel;
    int Id;
    // Compared with PlatUiTestGenre. It also decides in TexteCtrl whether the value or the label
    // is read.
    const char* Genre;
    const char* Callback; // "" when none
    // nullptr skips the text check, while "" would demand an empty text.
    const char* Texte; // label of buttons and fields, text of text messages; nullptr: not checked
    // Checked only when set; Max is read in the same branch.
    double Min = kSans;
    double Max = kSans;
    double Pas = kSans;
};

// Every control of the six panels.
const Ctrl kCtrls[] = {
    // main window
    {FQ86, FQ86_BP_ON, "pictureButton", "", nullptr},
    {FQ86, FQ86_BP_AT, "pictureButton", "", nullptr},
    {FQ86, FQ86_BP_PARAM_IHM, "pictureButton", "", nullptr},
    {FQ86, FQ86_BP_PDF, "pictureButton", "", nullptr},
    {FQ86, FQ86_BP_QUIT, "pictureButton", "", nullptr},
    {FQ86, FQ86_BPK_BEEP, "command", "FQ86BpBeep", "Multi Beep"},
    {FQ86, FQ86_BP_SET_PARAM, "command", "FQ86Set", nullptr},
    {FQ86, FQ86_BP_SET_ETAT, "command", "FQ86Set", nullptr},
    {FQ86, FQ86_BP_SET_SYNC, "command", "FQ86Set", nullptr},
    {FQ86, FQ86_BP_DECO_MODE, "command", "", nullptr},
    {FQ86, FQ86_TMAJ, "pictureButton", "FQ86ChronosMaj", nullptr},
    {FQ86, FQ86_TSAUVE, "pictureButton", "FQ86ChronosSauver", nullptr},
    {FQ86, FQ86_TEFF, "pictureButton", "FQ86ChronosEffacer", nullptr},
    {FQ86, FQ86_TCHARGE, "pictureButton", "FQ86ChronosCharger", nullptr},
    {FQ86, FQ86_TPRINT, "pictureButton", "FQ86ChronosPrint", nullptr},
    {FQ86, FQ86_TVAL, "pictureButton", "FZtChronoValider", nullptr},
    {FQ86, FQ86_TDANGER, "pictureButton", "FZtChronoDanger", nullptr},
    {FQ86, FQ86_TINVAL, "pictureButton", "FZtChronoInvalider", nullptr},
    {FQ86, FQ86_BP_ABOUT, "pictureButton", "", nullptr},
    // The active-cell changes reach the time list, so that the mark buttons find a row.
    {FQ86, FQ86_MTAB, "table", "FZtChrTable", nullptr},
    {FQ86, FQ86_TDECO_2, "decoration", "", nullptr},
    {FQ86, FQ86_TDECO_1, "decoration", "", nullptr},
    {FQ86, FQ86_MVAL, "textBox", "", nullptr},
    {FQ86, FQ86_MLABEL, "textBox", "", nullptr},
    {FQ86, FQ86_MFOND_BOX, "textBox", "", nullptr},
    {FQ86, FQ86_DECO_2, "decoration", "", nullptr},
    {FQ86, FQ86_DECO_5, "decoration", "", nullptr},
    {FQ86, FQ86_DECO_1, "decoration", "", nullptr},
    {FQ86, FQ86_MDECO_1, "decoration", "", nullptr},
    {FQ86, FQ86_DECO_4, "decoration", "", nullptr},
    {FQ86, FQ86_DECO_MENU_3, "decoration", "", nullptr},
    {FQ86, FQ86_DECO_MENU_1, "decoration", "", nullptr},
    {FQ86, FQ86_DECO_MENU_4, "decoration", "", nullptr},
    {FQ86, FQ86_DECO_MENU_2, "decoration", "", nullptr},
    {FQ86, FQ86_PICTURE, "picture", "", nullptr},
    {FQ86, FQ86_ST, "textMsg", "", nullptr},
    {FQ86, FQ86_MODE, "ring", "FQ86ChoixMode", nullptr},
    {FQ86, FQ86_NOM, "textMsg", "", nullptr},
    {FQ86, FQ86_MFOND, "picture", "", nullptr},
    {FQ86, FQ86_BPK_START, "command", "FQ86BpKovaro", "START\nSTOP"},
    {FQ86, FQ86_BPK_RESET, "command", "FQ86BpReset", "RESET"},
    {FQ86, FQ86_BPK_MODE, "command", "FQ86BpKovaro", "MODE"},
    {FQ86, FQ86_BPK_MEM, "command", "FQ86BpKovaro", "MEM."},
    {FQ86, FQ86_BPK_SPLIT, "command", "FQ86BpKovaro", "SPLIT\nLAP"},
    {FQ86, FQ86_TOP_MODE, "picture", "", nullptr},
    {FQ86, FQ86_TOP_MEM, "picture", "", nullptr},
    {FQ86, FQ86_TOP_START, "picture", "", nullptr},
    {FQ86, FQ86_TOP_SPLIT, "picture", "", nullptr},
    {FQ86, FQ86_DSP_SET, "textMsg", "", "SET"},
    {FQ86, FQ86_DSP_MEM_OLD, "textMsg", "", nullptr},
    {FQ86, FQ86_DSP_LAB_MEM_OLD, "textMsg", "", nullptr},
    {FQ86, FQ86_DSP_ETAT, "textMsg", "", nullptr},
    {FQ86, FQ86_DSP_LAB_ETAT, "textMsg", "", nullptr},
    {FQ86, FQ86_DSP_P, "textMsg", "", nullptr},
    {FQ86, FQ86_DSP_D, "textMsg", "", nullptr},
    {FQ86, FQ86_DSP_S, "textMsg", "", nullptr},
    {FQ86, FQ86_DSP_M, "textMsg", "", nullptr},
    {FQ86, FQ86_DSP_MODE, "textMsg", "", nullptr},
    {FQ86, FQ86_IM_FOND, "pictureRing", "", nullptr},
    {FQ86, FQ86_LABEL_BPK_RESET, "textMsg", "", "(MEM. + START/STOP)"},
    // connection dialog
    {FQ86_CON, FQ86_CON_BP_ANNUL, "command", "", nullptr},
    {FQ86_CON, FQ86_CON_BP_OK, "command", "", nullptr},
    {FQ86_CON, FQ86_CON_LIBRE, "pictureButton", "", nullptr},
    {FQ86_CON, FQ86_CON_LABEL_USB, "textMsg", "", " USB "},
    {FQ86_CON, FQ86_CON_CADRE_RS, "decoration", "", nullptr},
    {FQ86_CON, FQ86_CON_BAUDS, "ring", "", "Bds"},
    {FQ86_CON, FQ86_CON_PORT, "ring", "", nullptr},
    {FQ86_CON, FQ86_CON_ST, "textMsg", "", nullptr},
    // status page
    {FQ86_ETAT, FQ86_ETAT_LIRE, "pictureButton", "FQ86SetLire", nullptr},
    {FQ86_ETAT, FQ86_ETAT_QUIT, "pictureButton", "FQ86SetQuit", nullptr},
    {FQ86_ETAT, FQ86_ETAT_BP_EFF_MEM, "pictureButton", "FQ86SetRazMem", nullptr},
    {FQ86_ETAT, FQ86_ETAT_BAT_PCT, "numeric", "", "%", 0, 100},
    {FQ86_ETAT, FQ86_ETAT_MEM_TOTAL, "numeric", "", nullptr, 0, 800},
    {FQ86_ETAT, FQ86_ETAT_MEM_1, "numeric", "", " /", 0, 800},
    {FQ86_ETAT, FQ86_ETAT_BAT_V, "numeric", "", "V", 0.0, 100.0},
    {FQ86_ETAT, FQ86_ETAT_ST, "textMsg", "", nullptr},
    {FQ86_ETAT, FQ86_ETAT_CADRE_MEM, "decoration", "", nullptr},
    {FQ86_ETAT, FQ86_ETAT_CADRE_BAT, "decoration", "", nullptr},
    {FQ86_ETAT, FQ86_ETAT_LAB_MEM, "textMsg", "", nullptr},
    {FQ86_ETAT, FQ86_ETAT_BAT_FULL, "led", "", nullptr},
    {FQ86_ETAT, FQ86_ETAT_LAB_BAT, "textMsg", "", nullptr},
    {FQ86_ETAT, FQ86_ETAT_BAT_IM, "pictureRing", "", nullptr},
    {FQ86_ETAT, FQ86_ETAT_MEM_2, "slide", "", nullptr, 0, 800},
    // parameters page
    {FQ86_PARAM, FQ86_PARAM_QUIT, "pictureButton", "FQ86SetQuit", nullptr},
    {FQ86_PARAM, FQ86_PARAM_BP_LOCK, "pictureButton", "FQ86SetParamBp", nullptr},
    {FQ86_PARAM, FQ86_PARAM_BP_1, "pictureButton", "FQ86SetParamBp", nullptr},
    {FQ86_PARAM, FQ86_PARAM_CTDN_BP, "pictureButton", "FQ86SetParamBp", nullptr},
    {FQ86_PARAM, FQ86_PARAM_CHK_1, "checkBox", "", nullptr},
    {FQ86_PARAM, FQ86_PARAM_DUREE_LOCK, "numeric", "", nullptr, 0.01, 9.99, 0.01},
    {FQ86_PARAM, FQ86_PARAM_VAL_1, "numeric", "", nullptr},
    {FQ86_PARAM, FQ86_PARAM_CTDN_NUM, "numeric", "FQ86SetParamCtdnNum", nullptr, 1, 266},
    {FQ86_PARAM, FQ86_PARAM_CTDN_S, "numeric", "", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_M, "numeric", "", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_RAZ, "command", "FQ86SetParamBp", "RAZ"},
    {FQ86_PARAM, FQ86_PARAM_CTDN_LAB_2, "textMsg", "", nullptr},
    {FQ86_PARAM, FQ86_PARAM_VAL_CADRE_2, "decoration", "", nullptr},
    {FQ86_PARAM, FQ86_PARAM_VAL_CADRE, "decoration", "", nullptr},
    {FQ86_PARAM, FQ86_PARAM_ST, "textMsg", "", nullptr},
    {FQ86_PARAM, FQ86_PARAM_CTDN_CADRE_2, "decoration", "", nullptr},
    {FQ86_PARAM, FQ86_PARAM_CTDN_CADRE, "decoration", "", nullptr},
    {FQ86_PARAM, FQ86_PARAM_RING_SP, "ring", "", nullptr},
    // countdown rows: label, first, second and seconds field
    {FQ86_PARAM, FQ86_PARAM_CTDN_L_1, "textMsg", "", "1 :"},
    {FQ86_PARAM, FQ86_PARAM_CTDN_H_1, "numeric", "", nullptr, 0, 23},
    {FQ86_PARAM, FQ86_PARAM_CTDN_M_1, "numeric", "", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_S_1, "numeric", "FQ86SetParamCtdnSec", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_L_2, "textMsg", "", "2 :"},
    {FQ86_PARAM, FQ86_PARAM_CTDN_H_2, "numeric", "", nullptr, 0, 23},
    {FQ86_PARAM, FQ86_PARAM_CTDN_M_2, "numeric", "", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_S_2, "numeric", "FQ86SetParamCtdnSec", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_L_3, "textMsg", "", "3 :"},
    {FQ86_PARAM, FQ86_PARAM_CTDN_H_3, "numeric", "", nullptr, 0, 23},
    {FQ86_PARAM, FQ86_PARAM_CTDN_M_3, "numeric", "", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_S_3, "numeric", "FQ86SetParamCtdnSec", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_L_4, "textMsg", "", "4 :"},
    {FQ86_PARAM, FQ86_PARAM_CTDN_H_4, "numeric", "", nullptr, 0, 23},
    {FQ86_PARAM, FQ86_PARAM_CTDN_M_4, "numeric", "", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_S_4, "numeric", "FQ86SetParamCtdnSec", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_L_5, "textMsg", "", "5 :"},
    {FQ86_PARAM, FQ86_PARAM_CTDN_H_5, "numeric", "", nullptr, 0, 23},
    {FQ86_PARAM, FQ86_PARAM_CTDN_M_5, "numeric", "", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_S_5, "numeric", "FQ86SetParamCtdnSec", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_L_6, "textMsg", "", "6 :"},
    {FQ86_PARAM, FQ86_PARAM_CTDN_H_6, "numeric", "", nullptr, 0, 23},
    {FQ86_PARAM, FQ86_PARAM_CTDN_M_6, "numeric", "", nullptr, 0, 59},
    {FQ86_PARAM, FQ86_PARAM_CTDN_S_6, "numeric", "FQ86SetParamCtdnSec", nullptr, 0, 59},
    // preferences dialog
    {FQ86_PIHM, FQ86_PIHM_LANGUE, "pictureRing", "", nullptr},
    {FQ86_PIHM, FQ86_PIHM_SW_BP, "switch", "", nullptr},
    {FQ86_PIHM, FQ86_PIHM_SW_SON, "switch", "", nullptr},
    {FQ86_PIHM, FQ86_PIHM_BP_ANNUL, "command", "", nullptr},
    {FQ86_PIHM, FQ86_PIHM_BP_VALID, "command", "", nullptr},
    {FQ86_PIHM, FQ86_PIHM_CADRE_RS_6, "decoration", "", nullptr},
    {FQ86_PIHM, FQ86_PIHM_CADRE_RS_2, "decoration", "", nullptr},
    {FQ86_PIHM, FQ86_PIHM_CADRE_RS, "decoration", "", nullptr},
    {FQ86_PIHM, FQ86_PIHM_ST_1, "textMsg", "", nullptr},
    // clock page
    {FQ86_SYNC, FQ86_SYNC_QUIT, "pictureButton", "FQ86SetQuit", nullptr},
    {FQ86_SYNC, FQ86_SYNC_DATE_BP_PC, "pictureButton", "FQ86SetSynchroBp", nullptr},
    {FQ86_SYNC, FQ86_SYNC_DATE_BP_MANU, "pictureButton", "FQ86SetSynchroBp", nullptr},
    {FQ86_SYNC, FQ86_SYNC_TIME_BP, "pictureButton", "FQ86SetSynchroBp", nullptr},
    {FQ86_SYNC, FQ86_SYNC_HEURE, "numeric", "", nullptr, 0, 23},
    {FQ86_SYNC, FQ86_SYNC_MIN, "numeric", "", nullptr, 0, 59},
    {FQ86_SYNC, FQ86_SYNC_JOUR, "numeric", "", nullptr, 1, 31},
    {FQ86_SYNC, FQ86_SYNC_TIME_BP_SYNC, "command", "FQ86SetSynchroBp", nullptr},
    {FQ86_SYNC, FQ86_SYNC_DATE_BP_SYNC, "command", "FQ86SetSynchroBp", nullptr},
    {FQ86_SYNC, FQ86_SYNC_MOIS, "numeric", "", nullptr, 1, 12},
    {FQ86_SYNC, FQ86_SYNC_DATE_CADRE_2, "decoration", "", nullptr},
    {FQ86_SYNC, FQ86_SYNC_AN, "numeric", "", nullptr, 0, 99},
    {FQ86_SYNC, FQ86_SYNC_DATE_CADRE_1, "decoration", "", nullptr},
    {FQ86_SYNC, FQ86_SYNC_ST, "textMsg", "", nullptr},
    {FQ86_SYNC, FQ86_SYNC_TIME_CADRE, "decoration", "", nullptr},
};

// One panel to load. Nom only labels the trace; Callback is the panel widget's expected "callback"
// property, "" when it has none.
struct PanelAttendu {
    int Id;
    const char* Nom;
    const char* Callback;
};
// The six panels the control test walks through. An entry of kCtrls whose Panel matches none of
// these is never checked.
const PanelAttendu kPanels[] = {
    {FQ86, "FQ86", "FQ86Gere"},     {FQ86_CON, "FQ86_CON", ""},   {FQ86_ETAT, "FQ86_ETAT", ""},
    {FQ86_PARAM, "FQ86_PARAM", ""}, {FQ86_PIHM, "FQ86_PIHM", ""}, {FQ86_SYNC, "FQ86_SYNC", ""},
};

// Reads the widget's "callback" property. An unset property gives an empty string and matches the
// "" entries. A null widget gives "?", so it fails every comparison rather than being
// dereferenced.
std::string Callback(QWidget* w) {
    return w ? w->property("callback").toString().toStdString() : std::string("?");
}

// The text a control shows as its own: a text message's value, everything else's label.
std::string TexteCtrl(int h, int c, const std::string& Genre) {
    // Starts empty, so a read that writes nothing yields "" and fails any non-empty expected text.
    char t[256] = "";
    if (Genre == "textMsg")
        GetCtrlVal(h, c, t);
    else
        GetCtrlAttribute(h, c, ATTR_LABEL_TEXT, t);
    // Converted up to the first null character.
    return t;
}

// Screenshots of this resource are named fq86-<Nom>.
void PhotoFq86(QWidget* w, const char* Nom) {
    // EXPECT rather than ASSERT: a photo that fails is reported, and the remaining shots are still
    // taken.
    EXPECT_TRUE(Photo(w, ("fq86-" + std::string(Nom)).c_str())) << Nom;
}

// For each panel: load it, check its callback, then check each listed control's kind, callback,
// text and range. Finally the set of ids on the panel must equal the set listed, so an extra
// control or a missing one fails.
TEST(RessourceFQ86, EveryPanelHoldsExactlyItsControlsWithKindCallbackTextAndRange) {
    for (const PanelAttendu& p : kPanels) {
        SCOPED_TRACE(p.Nom);
        // Parent 0 loads the panel on its own, not as a child of the main window.
        int h = LoadPanel(0, kRes, p.Id);
        ASSERT_GT(h, 0);
        EXPECT_EQ(Callback(PlatUiTestPanel(h)), p.Callback);
        std::set<int> attendus;
        // Walks the whole table and filters by panel, so the order of kCtrls does not matter.
        for (const Ctrl& c : kCtrls) {
            if (c.Panel != p.Id) continue;
            SCOPED_TRACE("control " + std::to_string(c.Id));
            attendus.insert(c.Id);
            // A wrong kind makes the later checks meaningless, so this ASSERT ends the whole test
            // at the first mismatch.
            ASSERT_EQ(PlatUiTestGenre(h, c.Id), c.Genre);
            EXPECT_EQ(Callback(PlatUiTestCtrl(h, c.Id)), c.Callback);
            if (c.Texte) {
                EXPECT_EQ(TexteCtrl(h, c.Id, c.Genre), c.Texte);
            }
            // The 1e-9 tolerance absorbs float rounding of limits such as 9.99.
            if (c.Min != kSans) {
                EXPECT_NEAR(AttrD(h, c.Id, ATTR_MIN_VALUE), c.Min, 1e-9);
                EXPECT_NEAR(AttrD(h, c.Id, ATTR_MAX_VALUE), c.Max, 1e-9);
            }
            if (c.Pas != kSans) {
                EXPECT_NEAR(AttrD(h, c.Id, ATTR_INCR_VALUE), c.Pas, 1e-9);
            }
        }
        // Turned into a set, so order and duplicates on the panel do not affect the comparison.
        std::vector<int> lus = PlatUiTestCtrls(h);
        EXPECT_EQ(std::set<int>(lus.begin(), lus.end()), attendus) << "ids of the panel";
        // Discarded before the next panel is loaded.
        DiscardPanel(h);
    }
}

// Controls the redraws show on demand start hidden; the others start visible.
TEST(RessourceFQ86, ControlsHiddenInTheResource) {
    // The eight controls expected hidden on load.
    const std::set<int> caches = {FQ86_BPK_RESET,   FQ86_LABEL_BPK_RESET, FQ86_TOP_MODE,
                                  FQ86_TOP_MEM,     FQ86_TOP_START,       FQ86_TOP_SPLIT,
                                  FQ86_DSP_MEM_OLD, FQ86_DSP_LAB_MEM_OLD};
    int h = LoadPanel(0, kRes, FQ86);
    ASSERT_GT(h, 0);
    // Checks every control of the panel, not only these eight. For example FQ86_TOP_MEM must read
    // 0 and FQ86_BPK_START must read 1.
    for (int c : PlatUiTestCtrls(h))
        EXPECT_EQ(Attr(h, c, ATTR_VISIBLE), caches.count(c) ? 0 : 1) << "control " << c;
    DiscardPanel(h);
}

// Lists of a ring: texts and values, in order.
struct Anneau {
    int Panel;
    int Id;
    // Pairs in list order. The first member is the item text for text rings, and only a trace name
    // for picture rings.
    std::vector<std::pair<const char*, int>> Items;
};

// For each ring: the item count, each item's text, and a round trip from value to index and back.
TEST(RessourceFQ86, RingsHoldTheirItemsAndValues) {
    const Anneau anneaux[] = {
        {FQ86_CON,
         FQ86_CON_BAUDS,
         {{"2400", 2400}, {"9600", 9600}, {"19200", 19200}, {"38400", 38400}, {"57600", 57600}}},
        {FQ86_CON,
         FQ86_CON_PORT,
         {{"COM1", 1},
          {"COM2", 2},
          {"COM3", 3},
          {"COM4", 4},
          {"COM5", 5},
          {"COM6", 6},
          {"COM7", 7},
          {"COM8", 8},
          {"COM9", 9},
          {"COM10", 10}}},
        {FQ86_PARAM, FQ86_PARAM_RING_SP, {{"25 m", 25}, {"50 m", 50}}},
    };
    for (const Anneau& a : anneaux) {
        SCOPED_TRACE("ring " + std::to_string(a.Id));
        int h = LoadPanel(0, kRes, a.Panel);
        ASSERT_GT(h, 0);
        int n = 0;
        // n stays 0 if nothing is filled in, which then fails against the expected count.
        GetNumListItems(h, a.Id, &n);
        ASSERT_EQ(n, static_cast<int>(a.Items.size()));
        // qobject_cast gives null when the control is not a QComboBox; the ASSERT stops there,
        // before any dereference.
        auto* cb = qobject_cast<QComboBox*>(PlatUiTestCtrl(h, a.Id));
        ASSERT_NE(cb, nullptr);
        for (int i = 0; i < n; ++i) {
            // The item text goes through PlatVers1252 before it is compared with the table's
            // narrow strings.
            EXPECT_EQ(PlatVers1252(cb->itemText(i)).toStdString(), a.Items[i].first);
            // Selecting by value lands on the item, and reading gives the value back.
            ASSERT_EQ(SetCtrlVal(h, a.Id, a.Items[i].second), 0);
            // Both start at -1, so a read that fills nothing fails.
            int idx = -1, v = -1;
            GetCtrlIndex(h, a.Id, &idx);
            GetCtrlVal(h, a.Id, &v);
            EXPECT_EQ(idx, i);
            EXPECT_EQ(v, a.Items[i].second);
        }
        DiscardPanel(h);
    }
}

// Picture rings: each value selects a picture that loads.
TEST(RessourceFQ86, PictureRingsShowAPictureForEveryValue) {
    // The battery ring's values run 0 to 4 and then 10 to 14. Each is set by value, so the gap
    // itself is tested.
    const Anneau anneaux[] = {
        {FQ86,
         FQ86_IM_FOND,
         {{"JUMPING", 0},
          {"WINTER", 1},
          {"CIRCUIT", 2},
          {"INDUSTRY", 3},
          {"RALLY", 4},
          {"ATHLETICS", 5},
          {"SWIMMING", 6},
          {"PILOT", 7}}},
        {FQ86_ETAT,
         FQ86_ETAT_BAT_IM,
         {{"0", 0},
          {"1", 1},
          {"2", 2},
          {"3", 3},
          {"4", 4},
          {"10", 10},
          {"11", 11},
          {"12", 12},
          {"13", 13},
          {"14", 14}}},
        {FQ86_PIHM, FQ86_PIHM_LANGUE, {{"EN", 0}, {"FR", 1}, {"DT", 2}, {"IT", 3}}},
    };
    for (const Anneau& a : anneaux) {
        int h = LoadPanel(0, kRes, a.Panel);
        ASSERT_GT(h, 0);
        int n = 0;
        GetNumListItems(h, a.Id, &n);
        EXPECT_EQ(n, static_cast<int>(a.Items.size())) << "ring " << a.Id;
        // A picture ring is drawn by a QLabel; its pixmap is read after each value is set.
        auto* l = qobject_cast<QLabel*>(PlatUiTestCtrl(h, a.Id));
        ASSERT_NE(l, nullptr);
        // Cache keys of the pixmaps shown. The count check at the end expects one distinct key per
        // value.
        std::set<qint64> images;
        for (const auto& [nom, v] : a.Items) {
            SCOPED_TRACE(std::string("ring ") + std::to_string(a.Id) + " item " + nom);
            ASSERT_EQ(SetCtrlVal(h, a.Id, v), 0);
            int lu = -1;
            GetCtrlVal(h, a.Id, &lu);
            EXPECT_EQ(lu, v);
            ASSERT_FALSE(l->pixmap().isNull());
            images.insert(l->pixmap().cacheKey());
        }
        EXPECT_EQ(images.size(), a.Items.size()) << "one picture per value, ring " << a.Id;
        DiscardPanel(h);
    }
    // The language and the two switches of the preferences are read as single bytes.
    int h = LoadPanel(0, kRes, FQ86_PIHM);
    ASSERT_GT(h, 0);
    for (int c : {FQ86_PIHM_LANGUE, FQ86_PIHM_SW_BP, FQ86_PIHM_SW_SON}) {
        // Value 1 is valid for all three controls: FR in the language ring, on for the switches.
        SetCtrlVal(h, c, 1);
        // Starts at 0, so a read that leaves b untouched fails the b == 1 check.
        unsigned char b = 0;
        EXPECT_EQ(GetCtrlVal(h, c, &b), 0) << "control " << c;
        EXPECT_EQ(b, 1) << "control " << c;
    }
    DiscardPanel(h);
}

// The language of the preferences is chosen with the mouse or the keyboard: each click
// shows the next flag (English again after Italian), the arrow keys step through them.
TEST(RessourceFQ86, TheLanguagePictureRingIsChosenByClickOrKeys) {
    int h = LoadPanel(0, kRes, FQ86_PIHM);
    ASSERT_GT(h, 0);
    // Displayed so the simulated clicks and key presses reach the widget.
    DisplayPanel(h);
    // Starts from 0, so the sequence 1, 2, 3, 0 below also checks the wrap after the last flag.
    ASSERT_EQ(SetCtrlVal(h, FQ86_PIHM_LANGUE, 0), 0);
    QWidget* w = PlatUiTestCtrl(h, FQ86_PIHM_LANGUE);
    ASSERT_NE(w, nullptr);
    auto valeur = [h] {
        int v = -1;
        GetCtrlVal(h, FQ86_PIHM_LANGUE, &v);
        return v;
    };
    // Four clicks step 0→1→2→3→0. Each must queue one commit naming the ring, and each commit is
    // dequeued at once, so the queue is empty before the key steps.
    for (int attendu : {1, 2, 3, 0}) {
        ASSERT_TRUE(Cliquer(h, FQ86_PIHM_LANGUE));
        int p = 0, c = 0;
        EXPECT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT);
        EXPECT_EQ(c, FQ86_PIHM_LANGUE);
        EXPECT_EQ(valeur(), attendu);
    }
    // After the clicks the value is 0: two Down presses give 2, one Up press gives 1.
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_EQ(valeur(), 2);
    QTest::keyClick(w, Qt::Key_Up);
    EXPECT_EQ(valeur(), 1);
    int p = 0, c = 0;
    // A queued event that is not a commit yields 0, so the mismatch shows which control was
    // expected.
    for (int i = 0; i < 3; ++i) // the commits of the three key steps
        EXPECT_EQ(GetUserEvent(0, &p, &c) == EVENT_COMMIT ? c : 0, FQ86_PIHM_LANGUE);
    DiscardPanel(h);
}

// Every picture button of the main window must carry an icon. The two toggles must return 1 and 0
// as set.
TEST(RessourceFQ86, ButtonsShowTheirPicturesAndTheTwoTogglesKeepAValue) {
    int h = LoadPanel(0, kRes, FQ86);
    ASSERT_GT(h, 0);
    for (int c : PlatUiTestCtrls(h)) {
        if (PlatUiTestGenre(h, c) != "pictureButton") continue;
        auto* b = qobject_cast<QAbstractButton*>(PlatUiTestCtrl(h, c));
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->icon().isNull()) << "control " << c;
    }
    for (int c : {FQ86_BP_ON, FQ86_BP_AT}) {
        // 1 is set first, so at least one of the two writes changes the value whatever it was on
        // load.
        for (int v : {1, 0}) {
            ASSERT_EQ(SetCtrlVal(h, c, v), 0) << "control " << c;
            int lu = -1;
            GetCtrlVal(h, c, &lu);
            EXPECT_EQ(lu, v) << "control " << c;
        }
    }
    DiscardPanel(h);
}

TEST(RessourceFQ86, TimeTableHasFourColumnsHiddenRowLabelsAndRowsOf14Pixels) {
    int h = LoadPanel(0, kRes, FQ86);
    ASSERT_GT(h, 0);
    int cols = 0;
    GetNumTableColumns(h, FQ86_MTAB, &cols);
    EXPECT_EQ(cols, 4);
    auto* t = qobject_cast<QTableView*>(PlatUiTestCtrl(h, FQ86_MTAB));
    ASSERT_NE(t, nullptr);
    // isVisibleTo(t) rather than isVisible: the panel is never displayed here, so isVisible would
    // be false anyway and prove nothing.
    EXPECT_FALSE(t->verticalHeader()->isVisibleTo(t));
    // Three string rows are added so that real row heights can be measured.
    ASSERT_EQ(InsertTableRows(h, FQ86_MTAB, -1, 3, VAL_CELL_STRING), 0);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(t->rowHeight(r), 14) << "row " << r + 1;
    // The time column at the width the time list gives it still fits without scrolling.
    SetTableColumnAttribute(h, FQ86_MTAB, 4, ATTR_COLUMN_WIDTH, 144);
    int somme = 0;
    for (int c = 0; c < 4; ++c)
        somme += t->columnWidth(c);
    // One pixel of slack over the viewport width.
    EXPECT_LE(somme, t->viewport()->width() + 1);
    DiscardPanel(h);
}

// The pages and dialogs are children of the main window: they lie inside it where they
// are placed (the pages at their own position, the dialogs at their fixed left edge and
// centred), and an open page leaves the chronometer with its display mirror in view.
TEST(RessourceFQ86, ChildPanelsFitInsideTheMainWindow) {
    int fen = LoadPanel(0, kRes, FQ86);
    ASSERT_GT(fen, 0);
    QWidget* wf = PlatUiTestPanel(fen);
    // The chronometer's rectangle; every page must start at or past its right edge.
    const QRect chrono = PlatUiTestCtrl(fen, FQ86_DECO_1)->geometry();
    const struct {
        int Id;
        int Gauche; // fixed left edge of a dialog, -1 for a page
    } enfants[] = {
        {FQ86_SYNC, -1}, {FQ86_ETAT, -1}, {FQ86_PARAM, -1}, {FQ86_CON, 90}, {FQ86_PIHM, 124}};
    for (const auto& e : enfants) {
        SCOPED_TRACE("panel " + std::to_string(e.Id));
        int h = LoadPanel(fen, kRes, e.Id);
        ASSERT_GT(h, 0);
        // The test then checks x() against Gauche, so the third argument places the left edge
        // while the second centres the panel.
        if (e.Gauche >= 0) SetPanelPos(h, VAL_AUTO_CENTER, e.Gauche);
        DisplayPanel(h);
        QWidget* w = PlatUiTestPanel(h);
        ASSERT_EQ(w->parentWidget(), wf);
        // The child geometry is in parent coordinates, and wf->rect() starts at the origin, so
        // this checks that the child lies fully inside the main window.
        EXPECT_TRUE(wf->rect().contains(w->geometry()));
        if (e.Gauche >= 0)
            EXPECT_EQ(w->x(), e.Gauche);
        else
            EXPECT_GE(w->x(), chrono.right()) << "a page covers the chronometer";
        DiscardPanel(h);
    }
    DiscardPanel(fen);
}

// Controls that differ only by their place: the time fields read minutes, separator,
// seconds, fraction from left to right, and each input indicator lies nearer to its own key
// than to any other.
TEST(RessourceFQ86, MirrorFieldsInReadingOrderAndIndicatorsBesideTheirKeys) {
    int h = LoadPanel(0, kRes, FQ86);
    ASSERT_GT(h, 0);
    // Geometries are taken relative to the main panel, so their left edges and centres compare
    // directly.
    auto g = [h](int c) { return PlatUiTestCtrl(h, c)->geometry(); };
    // Reading order is M, P, S, D: minutes, separator, seconds, fraction.
    EXPECT_LT(g(FQ86_DSP_M).left(), g(FQ86_DSP_P).left());
    EXPECT_LT(g(FQ86_DSP_P).left(), g(FQ86_DSP_S).left());
    EXPECT_LT(g(FQ86_DSP_S).left(), g(FQ86_DSP_D).left());
    const std::pair<int, int> paires[] = {{FQ86_TOP_SPLIT, FQ86_BPK_SPLIT},
                                          {FQ86_TOP_MEM, FQ86_BPK_MEM},
                                          {FQ86_TOP_MODE, FQ86_BPK_MODE},
                                          {FQ86_TOP_START, FQ86_BPK_START}};
    // Manhattan distance between centres, in pixels.
    auto distance = [](QPoint a, QPoint b) { return (a - b).manhattanLength(); };
    // Each of the four indicators is compared against the three other keys: twelve checks in all.
    for (const auto& [top, bp] : paires) {
        for (const auto& [autreTop, autreBp] : paires) {
            if (autreBp == bp) continue;
            EXPECT_LT(distance(g(top).center(), g(bp).center()),
                      distance(g(top).center(), g(autreBp).center()))
                << "indicator " << top << " nearer to key " << autreBp;
        }
    }
    DiscardPanel(h);
}

// Pictures for review: the main window not connected and in two editions, each page open
// over it, and both dialogs.
TEST(RessourceFQ86, Screenshots) {
    int fen = LoadPanel(0, kRes, FQ86);
    ASSERT_GT(fen, 0);
    DisplayPanel(fen);
    QWidget* wf = PlatUiTestPanel(fen);
    // First shot: the window exactly as loaded.
    PhotoFq86(wf, "main");
    // As the redraw leaves it while no link is open.
    for (int c :
         {FQ86_DSP_MODE, FQ86_DSP_LAB_ETAT, FQ86_DSP_ETAT, FQ86_DSP_M, FQ86_DSP_P, FQ86_DSP_S,
          FQ86_DSP_D, FQ86_DSP_SET, FQ86_ST, FQ86_MODE, FQ86_MVAL, FQ86_MLABEL, FQ86_BPK_BEEP})
        SetCtrlAttribute(fen, c, ATTR_VISIBLE, 0);
    // Dimmed together with the hidden texts above, to picture the disconnected state.
    for (int c :
         {FQ86_MTAB,        FQ86_TDECO_1,      FQ86_TDECO_2,   FQ86_TMAJ,         FQ86_TSAUVE,
          FQ86_TCHARGE,     FQ86_TPRINT,       FQ86_TEFF,      FQ86_TINVAL,       FQ86_TDANGER,
          FQ86_TVAL,        FQ86_IM_FOND,      FQ86_MFOND_BOX, FQ86_BP_DECO_MODE, FQ86_BP_SET_SYNC,
          FQ86_BP_SET_ETAT, FQ86_BP_SET_PARAM, FQ86_BPK_SPLIT, FQ86_BPK_MEM,      FQ86_BPK_MODE,
          FQ86_BPK_START})
        SetCtrlAttribute(fen, c, ATTR_DIMMED, 1);
    // The three settings buttons lose their labels in that state.
    for (int c : {FQ86_BP_SET_SYNC, FQ86_BP_SET_ETAT, FQ86_BP_SET_PARAM})
        SetCtrlAttribute(fen, c, ATTR_LABEL_VISIBLE, 0);
    PhotoFq86(wf, "main-offline");
    // Restores the same thirteen controls. The next loop then undims every control of the panel,
    // not only the twenty-one dimmed above.
    for (int c :
         {FQ86_DSP_MODE, FQ86_DSP_LAB_ETAT, FQ86_DSP_ETAT, FQ86_DSP_M, FQ86_DSP_P, FQ86_DSP_S,
          FQ86_DSP_D, FQ86_DSP_SET, FQ86_ST, FQ86_MODE, FQ86_MVAL, FQ86_MLABEL, FQ86_BPK_BEEP})
        SetCtrlAttribute(fen, c, ATTR_VISIBLE, 1);
    for (int c : PlatUiTestCtrls(fen))
        SetCtrlAttribute(fen, c, ATTR_DIMMED, 0);
    // Labels come back, with explicit button and label colours, for the connected editions.
    for (int c : {FQ86_BP_SET_SYNC, FQ86_BP_SET_ETAT, FQ86_BP_SET_PARAM}) {
        SetCtrlAttribute(fen, c, ATTR_LABEL_VISIBLE, 1);
        SetCtrlAttribute(fen, c, ATTR_CMD_BUTTON_COLOR, 0x554646);
        SetCtrlAttribute(fen, c, ATTR_LABEL_COLOR, 0xFFFFFF);
    }
    // Value 5 is ATHLETICS in the background ring list checked earlier; value 3 further down is
    // INDUSTRY.
    SetCtrlVal(fen, FQ86_IM_FOND, 5);
    SetCtrlVal(fen, FQ86_DSP_MODE, "ATHLETICS C");
    SetCtrlVal(fen, FQ86_DSP_ETAT, "RUN");
    SetCtrlVal(fen, FQ86_DSP_M, "12");
    SetCtrlVal(fen, FQ86_DSP_S, "34");
    SetCtrlVal(fen, FQ86_DSP_D, "50000");
    // Two of the four hidden input indicators are shown for this picture.
    for (int c : {FQ86_TOP_MEM, FQ86_TOP_START})
        SetCtrlAttribute(fen, c, ATTR_VISIBLE, 1);
    InsertListItem(fen, FQ86_MODE, -1, "Mode ATHLETICS C", 5);
    InsertTableRows(fen, FQ86_MTAB, -1, 4, VAL_CELL_STRING);
    // The same 144-pixel time column as the table test, so the four sample rows fit without
    // scrolling.
    SetTableColumnAttribute(fen, FQ86_MTAB, 4, ATTR_COLUMN_WIDTH, 144);
    const char* lignes[4][4] = {{"", "1", "1", "00:01:02.12345"},
                                {"", "2", "1", "00:01:05.50000"},
                                {"?", "3", "4", "00:02:11.00700"},
                                {"", "4", "1", "00:03:40.98000"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            SetTableCellVal(fen, FQ86_MTAB, MakePoint(c + 1, r + 1), lignes[r][c]);
    PhotoFq86(wf, "main-athletics");
    SetCtrlVal(fen, FQ86_IM_FOND, 3);
    SetCtrlVal(fen, FQ86_DSP_MODE, "INDUSTRY A");
    // The INDUSTRY edition puts one decimal value in the minutes field and hides the other three
    // time fields.
    SetCtrlVal(fen, FQ86_DSP_M, "12.3456");
    for (int c : {FQ86_DSP_S, FQ86_DSP_P, FQ86_DSP_D})
        SetCtrlAttribute(fen, c, ATTR_VISIBLE, 0);
    PhotoFq86(wf, "main-industry");

    const struct {
        int Id;
        const char* Nom;
    } pages[] = {{FQ86_SYNC, "sync"},
                 {FQ86_ETAT, "etat"},
                 {FQ86_PARAM, "param"},
                 {FQ86_CON, "con"},
                 {FQ86_PIHM, "pihm"}};
    // Each child is loaded over the main window, photographed and discarded before the next, so
    // each shot shows one child at a time.
    for (const auto& p : pages) {
        int h = LoadPanel(fen, kRes, p.Id);
        ASSERT_GT(h, 0);
        // The same left edges that ChildPanelsFitInsideTheMainWindow checks.
        if (p.Id == FQ86_CON) SetPanelPos(h, VAL_AUTO_CENTER, 90);
        if (p.Id == FQ86_PIHM) SetPanelPos(h, VAL_AUTO_CENTER, 124);
        if (p.Id == FQ86_ETAT) {
            // 13 is one of the battery ring's values. 64 and 700 lie within the 0–100 and 0–800
            // ranges listed in kCtrls.
            SetCtrlVal(h, FQ86_ETAT_BAT_IM, 13);
            SetCtrlVal(h, FQ86_ETAT_BAT_PCT, 64);
            SetCtrlVal(h, FQ86_ETAT_BAT_V, 4.1);
            SetCtrlVal(h, FQ86_ETAT_MEM_1, 700);
            SetCtrlVal(h, FQ86_ETAT_MEM_2, 700);
            SetCtrlVal(h, FQ86_ETAT_BAT_FULL, 1);
        }
        DisplayPanel(h);
        // The main window's widget is photographed, not the child's, so the page shows in place
        // over it.
        PhotoFq86(wf, p.Nom);
        DiscardPanel(h);
    }
    DiscardPanel(fen);
}

} // namespace
