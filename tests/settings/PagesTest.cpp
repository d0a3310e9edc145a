// The three settings pages inside the real main window, drawn off screen: opening and
// closing with the openers' colours, their texts, the hover, and how each page shows the
// link record, with the countdown page laid out for every edition and mode.
#include <algorithm>
#include <string>

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include "SettingsFixture.h"

using namespace reglages;

namespace {

// Two colours that trade places on an opener: a closed page's opener has a kGrisFonce button with
// a kBlanc label, and an open page's opener has a kBlanc button with a kGrisFonce label.
const int kGrisFonce = 0x554646;
const int kBlanc = 0xFFFFFF;

// Indexed by page number, so the order must stay sync, status, parameters; the frame test pairs
// kOuvreurs[p] with Page(p), and the screenshot test clicks kOuvreurs[v.Page].
const int kOuvreurs[Q86_NB_PAGES] = {FQ86_BP_SET_SYNC, FQ86_BP_SET_ETAT, FQ86_BP_SET_PARAM};

} // namespace

// ---- frame ---------------------------------------------------------------------------

TEST_F(Reglages, PagesAreHiddenChildrenOfTheMainWindowWithTheirOpenersInClosedColours) {
    QWidget* Main = PlatUiTestPanel(Q86FIhmG);
    for (int p = 0; p < Q86_NB_PAGES; ++p) {
        QWidget* w = PlatUiTestPanel(Page(p));
        ASSERT_NE(w, nullptr);
        // A page whose window() is the main window is drawn inside it rather than as a separate
        // top-level window.
        EXPECT_EQ(w->window(), Main) << "page " << p;
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(Attr(Q86FIhmG, kOuvreurs[p], ATTR_CMD_BUTTON_COLOR), kGrisFonce);
        EXPECT_EQ(Attr(Q86FIhmG, kOuvreurs[p], ATTR_LABEL_COLOR), kBlanc);
    }
    // -1 is the value of Q86FSetCourantG when no page is open; the tests below check it after
    // every close.
    EXPECT_EQ(Q86FSetCourantG, -1);
}

TEST_F(Reglages, AnOpenerOpensItsPageOnlyWhileNoneIsOpenAndQuitClosesIt) {
    // ASSERT_NO_FATAL_FAILURE stops the test here if the click helper hits a fatal assertion,
    // because later steps assume the page opened.
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_SYNC));
    EXPECT_EQ(Q86FSetCourantG, Q86_PAGE_SYNC);
    EXPECT_TRUE(PlatUiTestPanel(Page(Q86_PAGE_SYNC))->isVisible());
    // The opener of the open page shows the swapped colours, white button with a dark label.
    EXPECT_EQ(Attr(Q86FIhmG, FQ86_BP_SET_SYNC, ATTR_CMD_BUTTON_COLOR), kBlanc);
    EXPECT_EQ(Attr(Q86FIhmG, FQ86_BP_SET_SYNC, ATTR_LABEL_COLOR), kGrisFonce);

    // The status opener does nothing while the clock page is open.
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_ETAT));
    // The current page stays the clock page, and the status page and its opener stay as they were.
    EXPECT_EQ(Q86FSetCourantG, Q86_PAGE_SYNC);
    EXPECT_FALSE(PlatUiTestPanel(Page(Q86_PAGE_ETAT))->isVisible());
    EXPECT_EQ(Attr(Q86FIhmG, FQ86_BP_SET_ETAT, ATTR_CMD_BUTTON_COLOR), kGrisFonce);

    // Each page closes through the quit button on its own panel, not through the opener on the
    // main window.
    ASSERT_NO_FATAL_FAILURE(Clic(Page(Q86_PAGE_SYNC), FQ86_SYNC_QUIT));
    EXPECT_EQ(Q86FSetCourantG, -1);
    EXPECT_FALSE(PlatUiTestPanel(Page(Q86_PAGE_SYNC))->isVisible());
    // Closing puts the opener back into the closed colours, so opening and closing are symmetric.
    EXPECT_EQ(Attr(Q86FIhmG, FQ86_BP_SET_SYNC, ATTR_CMD_BUTTON_COLOR), kGrisFonce);
    EXPECT_EQ(Attr(Q86FIhmG, FQ86_BP_SET_SYNC, ATTR_LABEL_COLOR), kBlanc);

    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_ETAT));
    EXPECT_EQ(Q86FSetCourantG, Q86_PAGE_ETAT);
    EXPECT_TRUE(PlatUiTestPanel(Page(Q86_PAGE_ETAT))->isVisible());
    EXPECT_EQ(Attr(Q86FIhmG, FQ86_BP_SET_ETAT, ATTR_CMD_BUTTON_COLOR), kBlanc);

    // The main window's left click closes the page through the same operation.
    Q86FSetFermer();
    EXPECT_EQ(Q86FSetCourantG, -1);
    EXPECT_EQ(Attr(Q86FIhmG, FQ86_BP_SET_ETAT, ATTR_CMD_BUTTON_COLOR), kGrisFonce);
    Q86FSetFermer(); // closing with none open changes nothing
    EXPECT_EQ(Q86FSetCourantG, -1);

    // The parameter page follows the same open and quit cycle as the other two.
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_PARAM));
    EXPECT_EQ(Q86FSetCourantG, Q86_PAGE_PARAM);
    ASSERT_NO_FATAL_FAILURE(Clic(Page(Q86_PAGE_PARAM), FQ86_PARAM_QUIT));
    EXPECT_EQ(Q86FSetCourantG, -1);
}

TEST_F(Reglages, OpeningHidesTheHoverLabelsAndHoverShowsTheOneUnderTheMouse) {
    // Opening the status page is what hides the hover labels, so the checks below run on the state
    // left by the opener.
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_ETAT));
    const int f = Page(Q86_PAGE_ETAT);
    // The first two hover buttons show their labels on hover only; the third keeps its.
    EXPECT_EQ(Attr(f, FQ86_ETAT_QUIT, ATTR_LABEL_VISIBLE), 0);
    EXPECT_EQ(Attr(f, FQ86_ETAT_LIRE, ATTR_LABEL_VISIBLE), 0);
    EXPECT_EQ(Attr(f, FQ86_ETAT_BP_EFF_MEM, ATTR_LABEL_VISIBLE), 1);

    // The page is made active before the simulated mouse is placed on it.
    SetActivePanel(f);
    // Places the simulated mouse at 10,10 inside the Read button; the hover step then shows only
    // that button's label.
    PlatUiTestSourisSur(f, FQ86_ETAT_LIRE, 10, 10);
    Q86FSetSurvol();
    EXPECT_EQ(Attr(f, FQ86_ETAT_LIRE, ATTR_LABEL_VISIBLE), 1);
    EXPECT_EQ(Attr(f, FQ86_ETAT_QUIT, ATTR_LABEL_VISIBLE), 0);
    // A position away from the Read button, so the hover step hides its label again.
    PlatUiTestSourisSur(f, 0, 5, 540);
    Q86FSetSurvol();
    EXPECT_EQ(Attr(f, FQ86_ETAT_LIRE, ATTR_LABEL_VISIBLE), 0);
    // Hands the mouse back to the real one so the simulated position does not carry over into
    // later steps or tests.
    PlatUiTestSourisReelle();

    // With no page open the hover step touches nothing.
    Q86FSetFermer();
    // The mouse is over the Read button again, but with Q86FSetCourantG at -1 its label stays
    // hidden.
    PlatUiTestSourisSur(f, FQ86_ETAT_LIRE, 10, 10);
    Q86FSetSurvol();
    EXPECT_EQ(Attr(f, FQ86_ETAT_LIRE, ATTR_LABEL_VISIBLE), 0);
    PlatUiTestSourisReelle();
}

// ---- texts ---------------------------------------------------------------------------

TEST_F(Reglages, TranslationSetsTheLabelsAndComposedTextsOfTheThreePages) {
    // Panel handles of the three pages; each row of the table below names the panel that owns the
    // control.
    const int s = Page(Q86_PAGE_SYNC), e = Page(Q86_PAGE_ETAT), p = Page(Q86_PAGE_PARAM);
    const struct {
        int Panel, Ctrl;
        // True compares the control's label, false compares its own text (the value shown inside
        // it).
        bool EstLabel;
        const char* Attendu;
    } kTextes[] = {
        {s, FQ86_SYNC_QUIT, true, "QUIT"},
        {s, FQ86_SYNC_DATE_BP_PC, true, " Date / Time (PC)"},
        {s, FQ86_SYNC_DATE_BP_MANU, true, " Date / Time :"},
        {s, FQ86_SYNC_TIME_BP, true, " Time synchro "},
        {s, FQ86_SYNC_HEURE, true, "Hour"},
        {s, FQ86_SYNC_MIN, true, "Min"},
        {s, FQ86_SYNC_JOUR, true, "Day"},
        {s, FQ86_SYNC_MOIS, true, "Month"},
        {s, FQ86_SYNC_AN, true, "Year"},
        {s, FQ86_SYNC_TIME_BP_SYNC, true, "Synchro"},
        {s, FQ86_SYNC_DATE_BP_SYNC, true, "Synchro"},
        {s, FQ86_SYNC_ST, false, "Synchro"},
        {e, FQ86_ETAT_LIRE, true, "Read"},
        {e, FQ86_ETAT_QUIT, true, "QUIT"},
        {e, FQ86_ETAT_BP_EFF_MEM, true, " Clear memory "},
        {e, FQ86_ETAT_ST, false, "Status"},
        {e, FQ86_ETAT_LAB_MEM, false, " Memory "},
        {e, FQ86_ETAT_BAT_FULL, true, "Full"},
        {e, FQ86_ETAT_LAB_BAT, false, " Battery "},
        {p, FQ86_PARAM_QUIT, true, "QUIT"},
        {p, FQ86_PARAM_BP_LOCK, true, " Lock input 1 "},
        {p, FQ86_PARAM_CTDN_BP, true, " Countdown "},
        {p, FQ86_PARAM_DUREE_LOCK, true, "Lock (s)"},
        {p, FQ86_PARAM_ST, false, "Parameters"},
    };
    // The leading and trailing spaces in the expected strings belong to the composed texts and
    // must match exactly.
    for (const auto& t : kTextes) {
        // Puts the expected text into any failure message so the failing row can be found.
        SCOPED_TRACE(t.Attendu);
        EXPECT_EQ(t.EstLabel ? Label(t.Panel, t.Ctrl) : Txt(t.Panel, t.Ctrl), t.Attendu);
    }
}

// The parameter page's sport button and check box labels depend on edition and mode, so each row
// sets the case before translating; an empty string marks a case with no such label.
TEST_F(Reglages, TheSportLabelsOfTheParameterPageFollowTheCaseAtTranslation) {
    const struct {
        int Edition, Mode;
        const char* Bouton;
        const char* Coche;
    } kCas[] = {
        {ZT_EDITION_SWIMMING, ZT_MODE_A, " Pool length ", ""},
        {ZT_EDITION_ATHLETICS, ZT_MODE_A, " Wind gauge ", " Wind "},
        {ZT_EDITION_ATHLETICS, ZT_MODE_B, " Attempts ", ""},
        {ZT_EDITION_INDUSTRY, ZT_MODE_C, " Parameter C ", ""},
        {ZT_EDITION_INDUSTRY, ZT_MODE_B, "", ""},
        {ZT_EDITION_ATHLETICS, ZT_MODE_CD, "", ""},
        {ZT_EDITION_SWIMMING, ZT_MODE_B, "", ""},
    };
    for (const auto& c : kCas) {
        // kNomsEditions is indexed by edition number.
        SCOPED_TRACE(std::string(kNomsEditions[c.Edition]) + " mode " + std::to_string(c.Mode));
        Cas(c.Edition, c.Mode);
        // Translation reads the current case, so it must run after Cas for the labels to match.
        Q86FSetTraduire();
        EXPECT_EQ(Label(Page(Q86_PAGE_PARAM), FQ86_PARAM_BP_1), c.Bouton);
        EXPECT_EQ(Label(Page(Q86_PAGE_PARAM), FQ86_PARAM_CHK_1), c.Coche);
    }
}

// Fills every label entry with 63 copies of one letter chosen by its index, 'A' + i % 26, ended by
// a terminator at Q86_TAILLE_LABEL - 1, so every entry is as long as the table allows.
TEST_F(Reglages, ComposedLabelsOfLongestEntriesStayWithinTheirSixtyFourBytes) {
    for (int i = 0; i < Q86_NB_LABSET; ++i) {
        std::memset(Q86TxtLabSetG[i], 'A' + i % 26, Q86_TAILLE_LABEL - 1);
        Q86TxtLabSetG[i][Q86_TAILLE_LABEL - 1] = '\0';
    }
    Cas(ZT_EDITION_ATHLETICS, ZT_MODE_A);
    // Athletics A is chosen so that the check box label is composed as well.
    Q86FSetTraduire();
    const std::string g(63, 'G'), n(63, 'N');
    // The date labels take the entry whose index modulo 26 is 6 ('G') and add a leading space; " "
    // plus 63 G is cut to 63 characters, one space and 62 G, so the composed text never grows past
    // its buffer.
    EXPECT_EQ(Label(Page(Q86_PAGE_SYNC), FQ86_SYNC_DATE_BP_PC), (" " + g).substr(0, 63));
    EXPECT_EQ(Label(Page(Q86_PAGE_SYNC), FQ86_SYNC_DATE_BP_MANU), (" " + g).substr(0, 63));
    // The time synchro label comes from an entry with index modulo 26 equal to 13 ('N') and is cut
    // the same way.
    EXPECT_EQ(Label(Page(Q86_PAGE_SYNC), FQ86_SYNC_TIME_BP), (" " + n).substr(0, 63));
    // The lock label is copied from entry index modulo 26 equal to 20 ('U') without any added
    // text, so all 63 characters survive.
    EXPECT_EQ(Label(Page(Q86_PAGE_PARAM), FQ86_PARAM_DUREE_LOCK), std::string(63, 'U'));
    // Only the length is checked for the wind check box and the memory text: whatever is added,
    // they stop at 63 characters.
    EXPECT_EQ(Label(Page(Q86_PAGE_PARAM), FQ86_PARAM_CHK_1).size(), 63u);
    EXPECT_EQ(Txt(Page(Q86_PAGE_ETAT), FQ86_ETAT_LAB_MEM).size(), 63u);
}

// ---- clock page ----------------------------------------------------------------------

TEST_F(Reglages, TheClockPageShowsTheDateBlockInDateModesAndTheTimeBlockInTimeModes) {
    const int s = Page(Q86_PAGE_SYNC);
    // Every control of the date block; in a date mode all of them must be visible, and in any
    // other mode all hidden.
    const int kDate[] = {FQ86_SYNC_DATE_CADRE_1, FQ86_SYNC_DATE_CADRE_2,
                         FQ86_SYNC_DATE_BP_MANU, FQ86_SYNC_DATE_BP_PC,
                         FQ86_SYNC_DATE_BP_SYNC, FQ86_SYNC_HEURE,
                         FQ86_SYNC_MIN,          FQ86_SYNC_JOUR,
                         FQ86_SYNC_MOIS,         FQ86_SYNC_AN};
    // The time block: its frame, its title button and its synchro button.
    const int kHeure[] = {FQ86_SYNC_TIME_CADRE, FQ86_SYNC_TIME_BP, FQ86_SYNC_TIME_BP_SYNC};
    const struct {
        int Mode;
        bool Date, Heure;
    } kCas[] = {
        {ZT_MODE_STOPWATCH, false, false}, {ZT_MODE_TIME, false, true},
        {ZT_MODE_CD, false, false},        {ZT_MODE_A, false, false},
        {ZT_MODE_DATE, true, false},       {ZT_MODE_SET_DATE, true, false},
        {ZT_MODE_SET_TIME, false, true},   {ZT_MODE_SET_CD, false, false},
    };
    // The clock record is set once, before the loop; each case then only changes edition and mode.
    ZtComG.ZtComHorloge.Heure = 8;
    ZtComG.ZtComHorloge.Minute = 30;
    ZtComG.ZtComHorloge.Jour = 23;
    ZtComG.ZtComHorloge.Mois = 9;
    ZtComG.ZtComHorloge.An = 10;
    for (const auto& c : kCas) {
        SCOPED_TRACE("mode " + std::to_string(c.Mode));
        Cas(ZT_EDITION_ATHLETICS, c.Mode);
        // Fills the clock page from the record for the current case.
        FQ86SetParam(Q86_PAGE_SYNC);
        for (int Ctrl : kDate)
            EXPECT_EQ(Vis(s, Ctrl), c.Date) << Ctrl;
        for (int Ctrl : kHeure)
            EXPECT_EQ(Vis(s, Ctrl), c.Heure) << Ctrl;
        // The clock fields hold the record's values in every mode, even while their block is
        // hidden.
        EXPECT_EQ(Val(s, FQ86_SYNC_HEURE), 8);
        EXPECT_EQ(Val(s, FQ86_SYNC_MIN), 30);
        EXPECT_EQ(Val(s, FQ86_SYNC_JOUR), 23);
        EXPECT_EQ(Val(s, FQ86_SYNC_MOIS), 9);
        EXPECT_EQ(Val(s, FQ86_SYNC_AN), 10);
    }
}

// ---- status page ---------------------------------------------------------------------

TEST_F(Reglages, TheStatusPageShowsTheBatteryPictureVoltageAndFreeMemory) {
    const int e = Page(Q86_PAGE_ETAT);
    const struct {
        // Battery state, level, voltage in tenths and used memory go in; picture index, total
        // memory, free memory and the full flag are expected out.
        int Edition, Mode, Etat, Niveau, Tension, Memoire;
        int Image, Total, Libre, Pleine;
    } kCas[] = {
        {ZT_EDITION_JUMPING, ZT_MODE_A, 4, 76, 42, 12, 4, 800, 788, 1},
        {ZT_EDITION_JUMPING, ZT_MODE_A, 2, 75, 38, 0, 3, 800, 800, 0},
        {ZT_EDITION_JUMPING, ZT_MODE_A, 2, 51, 38, 0, 3, 800, 800, 0},
        {ZT_EDITION_JUMPING, ZT_MODE_A, 2, 50, 38, 0, 2, 800, 800, 0},
        {ZT_EDITION_JUMPING, ZT_MODE_A, 2, 26, 38, 0, 2, 800, 800, 0},
        {ZT_EDITION_JUMPING, ZT_MODE_A, 2, 25, 38, 0, 1, 800, 800, 0},
        {ZT_EDITION_JUMPING, ZT_MODE_A, 2, 6, 38, 0, 1, 800, 800, 0},
        {ZT_EDITION_JUMPING, ZT_MODE_A, 2, 5, 31, 0, 0, 800, 800, 0},
        {ZT_EDITION_RALLY, ZT_MODE_B, 3, 76, 45, 0, 14, 800, 800, 0},
        {ZT_EDITION_RALLY, ZT_MODE_B, 3, 75, 45, 0, 13, 800, 800, 0},
        {ZT_EDITION_RALLY, ZT_MODE_B, 3, 5, 45, 0, 10, 800, 800, 0},
        {ZT_EDITION_PILOT, ZT_MODE_B, 4, 100, 42, 30, 4, 100, 70, 1},
        {ZT_EDITION_PILOT, ZT_MODE_A, 4, 100, 42, 100, 4, 100, 0, 1},
        {ZT_EDITION_PILOT, ZT_MODE_C, 4, 100, 42, 30, 4, 500, 470, 1},
        {ZT_EDITION_PILOT, ZT_MODE_STOPWATCH, 4, 100, 42, 30, 4, 500, 470, 1},
        {ZT_EDITION_SWIMMING, ZT_MODE_B, 4, 100, 42, 799, 4, 800, 1, 1},
    };
    for (const auto& c : kCas) {
        SCOPED_TRACE(std::string(kNomsEditions[c.Edition]) + " level " + std::to_string(c.Niveau));
        Cas(c.Edition, c.Mode);
        ZtComParam& P = ZtComG.ZtComParam;
        P.EtatBatterie = c.Etat;
        P.NiveauBatterie = c.Niveau;
        P.TensionBatterie = c.Tension;
        P.MemoireUtilisee = c.Memoire;
        // Fills the status page from the record for the current case.
        FQ86SetParam(Q86_PAGE_ETAT);
        EXPECT_EQ(Val(e, FQ86_ETAT_BAT_IM), c.Image);
        EXPECT_EQ(Val(e, FQ86_ETAT_BAT_PCT), c.Niveau);
        // The voltage field shows the record value divided by ten, so 42 shows as 4.2.
        EXPECT_DOUBLE_EQ(ValD(e, FQ86_ETAT_BAT_V), c.Tension / 10.0);
        EXPECT_EQ(Val(e, FQ86_ETAT_BAT_FULL), c.Pleine);
        EXPECT_EQ(Val(e, FQ86_ETAT_MEM_TOTAL), c.Total);
        // Free memory appears in two fields, and both must agree.
        EXPECT_EQ(Val(e, FQ86_ETAT_MEM_1), c.Libre);
        EXPECT_EQ(Val(e, FQ86_ETAT_MEM_2), c.Libre);
    }
}

// ---- parameter page: layout --------------------------------------------------------------

namespace {

// What the countdown box and the sport parameter of page 2 show in one case.
struct Disposition {
    // Name of the row, used in the failure trace.
    const char* Nom;
    int Edition; // -1 any edition
    int Mode;
    // Boite shows the countdown frame and button, ChampsCd the plain countdown minute and second
    // fields, Numero the countdown number field.
    bool Boite, ChampsCd, Numero;
    const char* Titre; // nullptr: no sport countdown box
    // Number of countdown rows shown, 0 to 6, counted from row 1.
    int Rangs;
    // Premier shows each row's first field; MaxPremier and MaxSecond are the maxima of the first
    // and second fields in shown rows.
    bool Premier;
    int MaxPremier, MaxSecond;
    // True leaves the seconds field editable (VAL_HOT), false turns it into an indicator;
    // PasSecondes is its step.
    bool SecondesSaisie;
    int PasSecondes;
    // sport parameter: value field range (Min > Max: hidden), check box, ring
    int MinVal, MaxVal;
    bool Coche, Anneau;
};

// DispositionDe takes the first matching row, so the CD row with edition -1 applies to every
// edition in CD mode; the sport rows all use modes A, B or C, so the order does not hide any of
// them.
const Disposition kDispositions[] = {
    {"CD mode", -1, ZT_MODE_CD, true, true, false, nullptr, 0, false, 23, 59, true, 1, 1, 0, false,
     false},
    {"ATHLETICS B", ZT_EDITION_ATHLETICS, ZT_MODE_B, true, false, false, " ATHLE B ", 3, false, 23,
     59, true, 1, 1, 9, false, false},
    {"RALLY B", ZT_EDITION_RALLY, ZT_MODE_B, true, false, true, " RALLY B ", 1, true, 23, 59, true,
     10, 1, 0, false, false},
    {"PILOT B", ZT_EDITION_PILOT, ZT_MODE_B, true, false, false, " PILOT B ", 6, true, 35, 59,
     false, 1, 1, 0, false, false},
    {"CIRCUIT C", ZT_EDITION_CIRCUIT, ZT_MODE_C, true, true, false, " CIRCUIT C ", 5, true, 35, 59,
     false, 1, 1, 0, false, false},
    {"INDUSTRY B", ZT_EDITION_INDUSTRY, ZT_MODE_B, true, false, false, " INDUSTRY B (1/100 min.) ",
     3, true, 59, 99, false, 1, 1, 0, false, false},
    {"ATHLETICS A", ZT_EDITION_ATHLETICS, ZT_MODE_A, false, false, false, nullptr, 0, false, 23, 59,
     true, 1, 0, 4, true, false},
    {"INDUSTRY C", ZT_EDITION_INDUSTRY, ZT_MODE_C, false, false, false, nullptr, 0, false, 23, 59,
     true, 1, 0, 99, false, false},
    {"SWIMMING A", ZT_EDITION_SWIMMING, ZT_MODE_A, false, false, false, nullptr, 0, false, 23, 59,
     true, 1, 1, 0, false, true},
};
// Any case with no row: everything optional hidden, the reset ranges 23 and 59, editable seconds
// with step 1, and a hidden value field.
const Disposition kAutre = {"other", 0,  0,    false, false, false, nullptr, 0,    false,
                            23,      59, true, 1,     1,     0,     false,   false};

// Linear search in table order; a case with no row in kDispositions gets kAutre.
const Disposition& DispositionDe(int Edition, int Mode) {
    for (const Disposition& d : kDispositions)
        if ((d.Edition == -1 || d.Edition == Edition) && d.Mode == Mode) return d;
    return kAutre;
}

// The controls of the countdown rows 1 to 6: label, first, second and seconds field.
const struct {
    int L, H, M, S;
} kRangs[7] = {
    {0, 0, 0, 0},
    {FQ86_PARAM_CTDN_L_1, FQ86_PARAM_CTDN_H_1, FQ86_PARAM_CTDN_M_1, FQ86_PARAM_CTDN_S_1},
    {FQ86_PARAM_CTDN_L_2, FQ86_PARAM_CTDN_H_2, FQ86_PARAM_CTDN_M_2, FQ86_PARAM_CTDN_S_2},
    {FQ86_PARAM_CTDN_L_3, FQ86_PARAM_CTDN_H_3, FQ86_PARAM_CTDN_M_3, FQ86_PARAM_CTDN_S_3},
    {FQ86_PARAM_CTDN_L_4, FQ86_PARAM_CTDN_H_4, FQ86_PARAM_CTDN_M_4, FQ86_PARAM_CTDN_S_4},
    {FQ86_PARAM_CTDN_L_5, FQ86_PARAM_CTDN_H_5, FQ86_PARAM_CTDN_M_5, FQ86_PARAM_CTDN_S_5},
    {FQ86_PARAM_CTDN_L_6, FQ86_PARAM_CTDN_H_6, FQ86_PARAM_CTDN_M_6, FQ86_PARAM_CTDN_S_6},
};

} // namespace

TEST_F(Reglages, TheCountdownPageIsLaidOutForEveryEditionAndMode) {
    const int p = Page(Q86_PAGE_PARAM);
    // Each edition and mode after a case that shows everything, so that nothing is left
    // over from the case before.
    for (int Ed = 0; Ed < ZT_NB_EDITIONS; ++Ed) {
        for (int Mode = 0; Mode < ZT_NB_MODES; ++Mode) {
            const Disposition& d = DispositionDe(Ed, Mode);
            SCOPED_TRACE(std::string(kNomsEditions[Ed]) + " mode " + std::to_string(Mode) + ": " +
                         d.Nom);
            // Pilot in mode B sets the six-row layout with first fields and a maximum of 35, pilot
            // in mode C falls to kAutre, and each is followed by circuit C; the case under test is
            // then laid out over what those layouts left.
            for (int Avant : {ZT_MODE_B, ZT_MODE_C}) {
                Cas(ZT_EDITION_PILOT, Avant);
                FQ86SetParam(Q86_PAGE_PARAM);
                Cas(ZT_EDITION_CIRCUIT, ZT_MODE_C);
                FQ86SetParam(Q86_PAGE_PARAM);
            }
            Cas(Ed, Mode);
            FQ86SetParam(Q86_PAGE_PARAM);

            EXPECT_EQ(Vis(p, FQ86_PARAM_CTDN_CADRE), d.Boite);
            EXPECT_EQ(Vis(p, FQ86_PARAM_CTDN_BP), d.Boite);
            EXPECT_EQ(Vis(p, FQ86_PARAM_CTDN_M), d.ChampsCd);
            EXPECT_EQ(Vis(p, FQ86_PARAM_CTDN_S), d.ChampsCd);
            EXPECT_EQ(Vis(p, FQ86_PARAM_CTDN_NUM), d.Numero);
            // A non-null title means the case has its own sport countdown box with its label and
            // reset button.
            const bool Sport = d.Titre != nullptr;
            EXPECT_EQ(Vis(p, FQ86_PARAM_CTDN_CADRE_2), Sport);
            EXPECT_EQ(Vis(p, FQ86_PARAM_CTDN_LAB_2), Sport);
            EXPECT_EQ(Vis(p, FQ86_PARAM_CTDN_RAZ), Sport);
            if (Sport) {
                EXPECT_EQ(Txt(p, FQ86_PARAM_CTDN_LAB_2), d.Titre);
            }
            for (int i = 1; i <= 6; ++i) {
                SCOPED_TRACE("row " + std::to_string(i));
                // Rows after d.Rangs must be hidden; a shown row hides only its first field when
                // d.Premier is false.
                const bool Montre = i <= d.Rangs;
                EXPECT_EQ(Vis(p, kRangs[i].L), Montre);
                EXPECT_EQ(Vis(p, kRangs[i].H), Montre && d.Premier);
                EXPECT_EQ(Vis(p, kRangs[i].M), Montre);
                EXPECT_EQ(Vis(p, kRangs[i].S), Montre);
                // Rows not shown keep the reset ranges, step and input mode.
                EXPECT_EQ(Attr(p, kRangs[i].H, ATTR_MAX_VALUE), Montre ? d.MaxPremier : 23);
                EXPECT_EQ(Attr(p, kRangs[i].M, ATTR_MAX_VALUE), Montre ? d.MaxSecond : 59);
                EXPECT_EQ(Attr(p, kRangs[i].S, ATTR_MAX_VALUE), 59);
                EXPECT_EQ(Attr(p, kRangs[i].H, ATTR_MIN_VALUE), 0);
                EXPECT_EQ(Attr(p, kRangs[i].S, ATTR_CTRL_MODE),
                          (!Montre || d.SecondesSaisie) ? VAL_HOT : VAL_INDICATOR);
                EXPECT_EQ(Attr(p, kRangs[i].S, ATTR_INCR_VALUE), Montre ? d.PasSecondes : 1);
                EXPECT_EQ(Attr(p, kRangs[i].H, ATTR_INCR_VALUE), 1);
            }
            // With the number field shown, row 1's label gives the number three characters,
            // right-aligned, as in "  1 :" or "266 :".
            EXPECT_EQ(Txt(p, kRangs[1].L), d.Numero ? "  1 :" : "1 :");

            const bool Val = d.MinVal <= d.MaxVal;
            // The sport button and value frame show when either the value field or the ring is
            // shown, so swimming A shows them with the value field hidden.
            const bool Param = Val || d.Anneau;
            EXPECT_EQ(Vis(p, FQ86_PARAM_BP_1), Param);
            EXPECT_EQ(Vis(p, FQ86_PARAM_VAL_CADRE), Param);
            EXPECT_EQ(Vis(p, FQ86_PARAM_VAL_1), Val);
            EXPECT_EQ(Vis(p, FQ86_PARAM_CHK_1), d.Coche);
            EXPECT_EQ(Vis(p, FQ86_PARAM_RING_SP), d.Anneau);
            // The range is only checked when the field is shown; hidden cases keep whatever range
            // they had.
            if (Val) {
                EXPECT_EQ(Attr(p, FQ86_PARAM_VAL_1, ATTR_MIN_VALUE), d.MinVal);
                EXPECT_EQ(Attr(p, FQ86_PARAM_VAL_1, ATTR_MAX_VALUE), d.MaxVal);
            }
            // Never touched by the layout, whatever the case.
            EXPECT_TRUE(Vis(p, FQ86_PARAM_VAL_CADRE_2));
            EXPECT_TRUE(Vis(p, FQ86_PARAM_BP_LOCK));
            EXPECT_TRUE(Vis(p, FQ86_PARAM_DUREE_LOCK));
        }
    }
}

TEST_F(Reglages, TheCountdownPageShowsEachValueInTheUnitOfItsCase) {
    const int p = Page(Q86_PAGE_PARAM);
    // The record's seven countdowns; entry 0 is the plain countdown in seconds and entries 1 to 6
    // feed rows 1 to 6.
    int32_t* C = ZtComG.ZtComParam.Countdown;
    struct Rang {
        int i, H, M, S;
    };
    const struct {
        const char* Nom;
        int Edition, Mode;
        int Ctdn[7];
        int Numero;
        int CdM, CdS;
        std::vector<Rang> Rangs;
        // Row 1's expected label text, which depends on the number field.
        const char* Label1;
    } kCas[] = {
        {"CD 125 s", ZT_EDITION_JUMPING, ZT_MODE_CD, {125, 0, 0, 0, 0, 0, 0}, 1, 2, 5, {}, "1 :"},
        {"RALLY B 3670 s, number 5",
         ZT_EDITION_RALLY,
         ZT_MODE_B,
         {0, 367, 0, 0, 0, 0, 0},
         5,
         0,
         0,
         {{1, 1, 1, 10}},
         "  5 :"},
        {"RALLY B 2400 s, number 266",
         ZT_EDITION_RALLY,
         ZT_MODE_B,
         {0, 240, 0, 0, 0, 0, 0},
         266,
         0,
         0,
         {{1, 0, 40, 0}},
         "266 :"},
        {"INDUSTRY B 2.50 min",
         ZT_EDITION_INDUSTRY,
         ZT_MODE_B,
         {0, 250, 100, 5999, 0, 0, 0},
         1,
         0,
         0,
         {{1, 2, 50, 0}, {2, 1, 0, 0}, {3, 59, 99, 0}},
         "1 :"},
        {"PILOT B in minutes",
         ZT_EDITION_PILOT,
         ZT_MODE_B,
         {0, 95, 30, 0, 59, 2159, 61},
         1,
         0,
         0,
         {{1, 1, 35, 0}, {2, 0, 30, 0}, {3, 0, 0, 0}, {4, 0, 59, 0}, {5, 35, 59, 0}, {6, 1, 1, 0}},
         "1 :"},
        {"CIRCUIT C in minutes, CD in seconds",
         ZT_EDITION_CIRCUIT,
         ZT_MODE_C,
         {30, 25, 60, 180, 720, 1440, 0},
         1,
         0,
         30,
         {{1, 0, 25, 0}, {2, 1, 0, 0}, {3, 3, 0, 0}, {4, 12, 0, 0}, {5, 24, 0, 0}},
         "1 :"},
        {"ATHLETICS B in seconds",
         ZT_EDITION_ATHLETICS,
         ZT_MODE_B,
         {0, 125, 60, 3599, 0, 0, 0},
         1,
         0,
         0,
         {{1, 0, 2, 5}, {2, 0, 1, 0}, {3, 0, 59, 59}},
         "1 :"},
    };
    for (const auto& c : kCas) {
        SCOPED_TRACE(c.Nom);
        Cas(c.Edition, c.Mode);
        for (int i = 0; i < 7; ++i)
            C[i] = c.Ctdn[i];
        Q86CtdnNumG = c.Numero;
        // A lock time of 29 shows as 0.29 in the lock field, in seconds.
        ZtComG.ZtComParam.Input[0].LockTime = 29;
        FQ86SetParam(Q86_PAGE_PARAM);
        EXPECT_EQ(Val(p, FQ86_PARAM_CTDN_M), c.CdM);
        EXPECT_EQ(Val(p, FQ86_PARAM_CTDN_S), c.CdS);
        EXPECT_NEAR(ValD(p, FQ86_PARAM_DUREE_LOCK), 0.29, 1e-9);
        EXPECT_EQ(Txt(p, kRangs[1].L), c.Label1);
        // Only rally shows the number field, so only there is its value checked.
        if (c.Edition == ZT_EDITION_RALLY) {
            EXPECT_EQ(Val(p, FQ86_PARAM_CTDN_NUM), c.Numero);
        }
        // Only the listed rows are checked; rows after them are not.
        for (const Rang& r : c.Rangs) {
            SCOPED_TRACE("row " + std::to_string(r.i));
            EXPECT_EQ(Val(p, kRangs[r.i].H), r.H);
            EXPECT_EQ(Val(p, kRangs[r.i].M), r.M);
            EXPECT_EQ(Val(p, kRangs[r.i].S), r.S);
        }
    }
}

// Counts the chronometer may send that do not fit the fields: the free memory and the
// RALLY B countdown are worked out without overflow, and each field shows the value
// within its own range.
TEST_F(Reglages, ValuesBeyondTheFieldsReachThemWithoutOverflow) {
    const struct {
        const char* Memoire; // parameter 38 as sent
        const char* Ctdn;    // parameter 103, countdown 5, in tens of seconds
        int Libre;           // free memory shown: 0 to 800
        int H, M, S;         // RALLY B row 1 before the fields' bounds
    } kCas[] = {
        {"-2147483648", "429496730", 800, 1193046, 28, 20},
        {"2147483647", "2147483647", 0, 5965232, 21, 10},
        {"-1", "-2147483648", 800, 0, 0, 0},
    };
    for (const auto& c : kCas) {
        SCOPED_TRACE(std::string(c.Memoire) + " / " + c.Ctdn);
        sim::Config conf;
        // The simulated device reports a rally serial number and sends the given parameter 38 and
        // countdown 5 of parameter 103.
        conf.NumSerie = sim::NumSerieEdition("RALLY");
        conf.Parametres = {{38, c.Memoire}, {103, std::string("05 ") + c.Ctdn}};
        // A device left from an earlier case is closed, unplugged and stopped, in that order,
        // before connecting again with the new configuration.
        if (sim_) {
            ZtComQuitter();
            ZtComDeplanter();
            sim_->Arreter();
        }
        ASSERT_TRUE(Connecter(2, conf));
        Cas(ZT_EDITION_RALLY, ZT_MODE_B);
        Q86CtdnNumG = 5;
        // Reads both pages' values from the device into the record before the pages are filled
        // from it.
        Q86FSetLireAppareil(Q86_PAGE_ETAT);
        Q86FSetLireAppareil(Q86_PAGE_PARAM);
        // A failed read would leave the record unchanged, so the test stops on any link error and
        // shows its text.
        ASSERT_EQ(ZtComErreur(), 0) << ZtComTexteErreurG;
        FQ86SetParam(Q86_PAGE_ETAT);
        FQ86SetParam(Q86_PAGE_PARAM);
        const int e = Page(Q86_PAGE_ETAT), p = Page(Q86_PAGE_PARAM);
        EXPECT_EQ(Val(e, FQ86_ETAT_MEM_TOTAL), 800);
        EXPECT_EQ(Val(e, FQ86_ETAT_MEM_1), c.Libre);
        EXPECT_EQ(Val(e, FQ86_ETAT_MEM_2), c.Libre);
        const int MaxH = Attr(p, kRangs[1].H, ATTR_MAX_VALUE);
        // The first field cannot hold more than its maximum, so the check takes the smaller of the
        // traced hours and that maximum.
        EXPECT_EQ(Val(p, kRangs[1].H), std::min(c.H, MaxH));
        EXPECT_EQ(Val(p, kRangs[1].M), c.M);
        EXPECT_EQ(Val(p, kRangs[1].S), c.S);
    }
}

TEST_F(Reglages, TheSportParameterFieldTakesTheRangeOfEachCase) {
    const int p = Page(Q86_PAGE_PARAM);
    ZtComParam& P = ZtComG.ZtComParam;
    // Each sport value is set in its own record field before any case, so each case below shows
    // only its own field.
    P.ValAthleB = 5;
    P.ValAthleA = 0;
    P.ChkAthleA = 1;
    P.ValIndusC = 42;
    P.LongueurBassin = 50;
    Cas(ZT_EDITION_ATHLETICS, ZT_MODE_B);
    FQ86SetParam(Q86_PAGE_PARAM);
    EXPECT_EQ(Val(p, FQ86_PARAM_VAL_1), 5);
    // ATHLETICS A after ATHLETICS B: 0 is accepted again.
    Cas(ZT_EDITION_ATHLETICS, ZT_MODE_A);
    FQ86SetParam(Q86_PAGE_PARAM);
    EXPECT_EQ(Val(p, FQ86_PARAM_VAL_1), 0);
    EXPECT_EQ(Val(p, FQ86_PARAM_CHK_1), 1);
    Cas(ZT_EDITION_INDUSTRY, ZT_MODE_C);
    FQ86SetParam(Q86_PAGE_PARAM);
    EXPECT_EQ(Val(p, FQ86_PARAM_VAL_1), 42);
    Cas(ZT_EDITION_SWIMMING, ZT_MODE_A);
    FQ86SetParam(Q86_PAGE_PARAM);
    // Swimming shows the pool length in the ring, whose text carries the unit, so 50 shows as "50
    // m".
    EXPECT_EQ(Val(p, FQ86_PARAM_RING_SP), 50);
    EXPECT_EQ(Txt(p, FQ86_PARAM_RING_SP), "50 m");
}

// ---- screenshots -----------------------------------------------------------------------

namespace {

// One screenshot: its name, the page to open and the case to set first.
struct Vue {
    const char* Nom;
    int Page;
    int Edition, Mode;
};

const Vue kVues[] = {
    {"clock_date", Q86_PAGE_SYNC, ZT_EDITION_JUMPING, ZT_MODE_DATE},
    {"clock_time", Q86_PAGE_SYNC, ZT_EDITION_SWIMMING, ZT_MODE_TIME},
    {"status", Q86_PAGE_ETAT, ZT_EDITION_ATHLETICS, ZT_MODE_A},
    {"status_pilot_b", Q86_PAGE_ETAT, ZT_EDITION_PILOT, ZT_MODE_B},
    {"param_cd", Q86_PAGE_PARAM, ZT_EDITION_JUMPING, ZT_MODE_CD},
    {"param_athletics_a", Q86_PAGE_PARAM, ZT_EDITION_ATHLETICS, ZT_MODE_A},
    {"param_athletics_b", Q86_PAGE_PARAM, ZT_EDITION_ATHLETICS, ZT_MODE_B},
    {"param_rally_b", Q86_PAGE_PARAM, ZT_EDITION_RALLY, ZT_MODE_B},
    {"param_pilot_b", Q86_PAGE_PARAM, ZT_EDITION_PILOT, ZT_MODE_B},
    {"param_circuit_c", Q86_PAGE_PARAM, ZT_EDITION_CIRCUIT, ZT_MODE_C},
    {"param_industry_b", Q86_PAGE_PARAM, ZT_EDITION_INDUSTRY, ZT_MODE_B},
    {"param_industry_c", Q86_PAGE_PARAM, ZT_EDITION_INDUSTRY, ZT_MODE_C},
    {"param_swimming_a", Q86_PAGE_PARAM, ZT_EDITION_SWIMMING, ZT_MODE_A},
};

} // namespace

// The visible pieces of a page in its own coordinates: controls and their separate labels
// (decorations left out), each named for the failure message.
struct Piece {
    std::string Nom;
    QRect R;
};

// Formats a rectangle as "x,y widthxheight" for failure messages.
std::string Texte(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Collects each visible control except decorations, and each visible label, as a rectangle in page
// coordinates; a label uses its size hint, so a label too narrow for its text is measured at the
// width the text needs.
std::vector<Piece> Pieces(int Page) {
    std::vector<Piece> v;
    QWidget* P = PlatUiTestPanel(Page);
    for (int Id : PlatUiTestCtrls(Page)) {
        if (PlatUiTestGenre(Page, Id) == "decoration") continue;
        QWidget* w = PlatUiTestCtrl(Page, Id);
        if (!w || !w->isVisible()) continue;
        // mapTo gives the control's top left corner relative to the page even when it sits inside
        // nested widgets.
        v.push_back({"control " + std::to_string(Id), QRect(w->mapTo(P, QPoint(0, 0)), w->size())});
        if (QLabel* l = PlatUiTestLabel(Page, Id); l && l->isVisible())
            v.push_back({"label of " + std::to_string(Id),
                         QRect(l->mapTo(P, QPoint(0, 0)), l->sizeHint())});
    }
    return v;
}

// Texts drawn inside their control that do not fit it.
std::vector<std::string> TextesCoupes(int Page) {
    // Compares each visible control's width with the width its text needs and reports each one
    // that is too narrow.
    std::vector<std::string> v;
    for (int Id : PlatUiTestCtrls(Page)) {
        QWidget* w = PlatUiTestCtrl(Page, Id);
        if (!w || !w->isVisible()) continue;
        int Besoin = 0;
        // The check box comes first because it is also a QAbstractButton; its size hint includes
        // the box as well as the text.
        if (auto* c = qobject_cast<QCheckBox*>(w))
            Besoin = c->sizeHint().width();
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
            Besoin = b->fontMetrics().horizontalAdvance(b->text()) + 8;
        else if (auto* l = qobject_cast<QLabel*>(w); l && PlatUiTestGenre(Page, Id) == "textMsg")
            Besoin = l->sizeHint().width();
        if (Besoin > w->width())
            v.push_back("control " + std::to_string(Id) + " needs " + std::to_string(Besoin) +
                        " pixels, has " + std::to_string(w->width()));
    }
    return v;
}

// Checks one page as drawn: each piece lies wholly within the page, no two pieces intersect, and
// no text is clipped.
void VerifierDessin(int Page) {
    const QRect Cadre = PlatUiTestPanel(Page)->rect();
    const std::vector<Piece> v = Pieces(Page);
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_TRUE(Cadre.contains(v[i].R))
            << v[i].Nom << " (" << Texte(v[i].R) << ") goes past the page";
        // Each pair is compared once, so a single overlap gives one failure naming both pieces.
        for (std::size_t j = i + 1; j < v.size(); ++j)
            EXPECT_FALSE(v[i].R.intersects(v[j].R))
                << v[i].Nom << " (" << Texte(v[i].R) << ") overlaps " << v[j].Nom << " ("
                << Texte(v[j].R) << ")";
    }
    for (const std::string& t : TextesCoupes(Page))
        ADD_FAILURE() << t;
}

// Every page in every case and language: nothing clipped, nothing overlapping, and a
// screenshot of it open inside the main window.
TEST_F(Reglages, EachPageOpenInEachLanguageShowsItsTextsWholeAndApart) {
    // Four languages; the program's files are used when they load, and otherwise only the first
    // two fall back to the test's English and French.
    for (int Langue = 0; Langue < 4; ++Langue) {
        // The program's own language files; the test's texts where they are not there.
        std::memset(Q86TxtLabSetG, 0, sizeof Q86TxtLabSetG);
        const bool Fichiers = Q86ChargerLabels(Langue) == 0 && Q86ChargerMessages(Langue) == 0 &&
                              Q86TxtLabSetG[Q86_LABSET_SYNCHRONISATION][0] != '\0';
        if (!Fichiers) {
            if (Langue > 1) continue;
            ChargerLangue(Langue == 0 ? Anglais() : Francais());
        }
        for (const Vue& v : kVues) {
            SCOPED_TRACE(std::string(v.Nom) + " " + GenCodeLangue(Langue));
            Cas(v.Edition, v.Mode);
            ZtComParam& P = ZtComG.ZtComParam;
            P.EtatBatterie = 4;
            P.NiveauBatterie = 80;
            P.TensionBatterie = 41;
            P.MemoireUtilisee = 30;
            // The countdowns feed every case's rows, so each screenshot shows values in the unit
            // of its case.
            const int Ctdn[7] = {125, 367, 250, 95, 720, 1440, 60};
            for (int i = 0; i < 7; ++i)
                P.Countdown[i] = Ctdn[i];
            P.Input[0].LockTime = 50;
            P.LongueurBassin = 50;
            ZtComG.ZtComHorloge = {6, 0, 8, 30, 0, 23, 9, 26, 19};
            Q86CtdnNumG = 266;
            // Translation runs after Cas so the sport labels match the case shown.
            Q86FSetTraduire();
            // Opening through the opener gives the page the state a user would see, with its hover
            // labels hidden.
            ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, kOuvreurs[v.Page]));
            ASSERT_EQ(Q86FSetCourantG, v.Page);
            // Pending draw events run before the screenshot so it shows the page's current state.
            ProcessDrawEvents();
            dlgtest::Photo(
                Q86FIhmG, (std::string("settings_") + v.Nom + "_" + GenCodeLangue(Langue)).c_str());
            VerifierDessin(Page(v.Page));
            // The labels shown on hover only, one at a time.
            const int f = Page(v.Page);
            // Each hover-only label of a visible control is turned on alone, the page is checked,
            // and the label is turned off again, since hover shows one at a time.
            for (int Id : PlatUiTestCtrls(f)) {
                QLabel* l = PlatUiTestLabel(f, Id);
                if (!l || Attr(f, Id, ATTR_LABEL_VISIBLE) || !PlatUiTestCtrl(f, Id)->isVisible())
                    continue;
                SetCtrlAttribute(f, Id, ATTR_LABEL_VISIBLE, 1);
                VerifierDessin(f);
                SetCtrlAttribute(f, Id, ATTR_LABEL_VISIBLE, 0);
            }
            // Closing is needed before the next view: an opener does nothing while another page is
            // open.
            Q86FSetFermer();
        }
    }
}
