// The display mirror of the main window through the real panel drawn off screen: the full
// redraw connected and not, the run state bits, the mode part, the time fields, the input
// indicators, the beeps, the keys and the mode change reaching a simulated chronometer.
#include "MirrorFixture.h"

#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <set>

#include "FZnxGen.h"
#include "PlatSonTest.h"
#include "Q86Param.h"
#include "ZtModeles.h"

using namespace miroir;

// Defined outside the unnamed namespace, so it has external linkage. The function-local static is
// built on the first call and then kept, with whatever it holds, for the rest of the test program;
// nothing in this file clears it.
std::vector<std::string>& MessagesAffichage() {
    static std::vector<std::string> m;
    return m;
}

namespace {

// Sound requests seen by the platform.
struct Son {
    // Name of the sound file the platform was asked to play. It is copied into a std::string, so
    // the caller's pointer need not outlive the call.
    std::string Fichier;
    int Joue;
};
// One vector shared by every Bips test. Bips::SetUp clears it, and each case clears it again
// before counting, so a size check only counts the requests made since that point.
std::vector<Son>& Sons() {
    static std::vector<Son> s;
    return s;
}
// Observer installed by Bips::SetUp through PlatSonTestObserver. It appends one entry per sound
// request, so one beep gives a size of 1.
void NoterSon(const char* Fichier, int Joue) {
    Sons().push_back({Fichier, Joue});
}

// The display part: the mode name, the state label and state, and the four time fields. They are
// hidden while no link is open, and every one of them is visible once ConnecterEdition has redrawn
// the window.
const int kTempsEtEtat[] = {FQ86_DSP_MODE, FQ86_DSP_LAB_ETAT, FQ86_DSP_ETAT, FQ86_DSP_M,
                            FQ86_DSP_P,    FQ86_DSP_S,        FQ86_DSP_D};
// The time table and the controls that act on it. They are dimmed with no link and undimmed after
// a connection.
const int kListe[] = {FQ86_MTAB,   FQ86_TDECO_1, FQ86_TDECO_2, FQ86_TMAJ,
                      FQ86_TSAUVE, FQ86_TCHARGE, FQ86_TPRINT,  FQ86_TEFF,
                      FQ86_TINVAL, FQ86_TDANGER, FQ86_TVAL};
// Settings buttons. They are dimmed with their label hidden while offline, and their label shows
// once connected.
const int kReglages[] = {FQ86_BP_SET_SYNC, FQ86_BP_SET_ETAT, FQ86_BP_SET_PARAM};

// ---- full redraw -----------------------------------------------------------------------

TEST_F(Miroir, NotConnectedHidesTheMirrorAndDimsWhatNeedsALink) {
    // SetUp ran Q86InitAff(1, 1) and Q86AffDisplay with no link open, so this checks the window
    // exactly as it starts.
    for (int c : kTempsEtEtat)
        EXPECT_FALSE(Visible(c)) << "control " << c;
    for (int c : {FQ86_MODE, FQ86_ST, FQ86_MVAL, FQ86_MLABEL, FQ86_BPK_BEEP, FQ86_BPK_RESET,
                  FQ86_LABEL_BPK_RESET})
        EXPECT_FALSE(Visible(c)) << "control " << c;
    for (int c : kListe)
        EXPECT_TRUE(Grise(c)) << "control " << c;
    for (int c : kReglages) {
        EXPECT_TRUE(Grise(c)) << "control " << c;
        EXPECT_EQ(Attr(c, ATTR_LABEL_VISIBLE), 0) << "control " << c;
    }
    // Q86BpkG and Q86TopG are walked as ranges, so every key and every input indicator they list
    // is checked, whatever their count.
    for (int c : Q86BpkG)
        EXPECT_TRUE(Grise(c)) << "key " << c;
    for (int c : Q86TopG)
        EXPECT_FALSE(Visible(c)) << "indicator " << c;
    EXPECT_TRUE(Grise(FQ86_BP_DECO_MODE));
    EXPECT_TRUE(Grise(FQ86_IM_FOND));
    EXPECT_TRUE(Grise(FQ86_MFOND_BOX));
    // With no edition known, the background picture holds value 0 and the on button is off, while
    // the auto-test button stays usable.
    EXPECT_EQ(Valeur(FQ86_IM_FOND), 0);
    EXPECT_EQ(Valeur(FQ86_BP_ON), 0);
    EXPECT_FALSE(Grise(FQ86_BP_AT));
    // The name line holds only the product text that TextesMarques wrote with an empty prefix; no
    // edition is appended without a link.
    EXPECT_EQ(Texte(FQ86_NOM), "Kovaro QV-860");
    // The beep key follows the preference alone.
    EXPECT_FALSE(Grise(FQ86_BPK_BEEP));
}

// Each edition as it identifies itself: name line, status line, run header, picture.
TEST_F(Miroir, ConnectedShowsTheEditionSerialNumberAndVersion) {
    // ConnecterEdition takes the serial number of the ATHLETICS edition from the simulator,
    // connects, and redraws the way a real connection does.
    ASSERT_TRUE(ConnecterEdition("ATHLETICS"));
    EXPECT_EQ(ZtComG.Edition, ZT_EDITION_ATHLETICS);
    EXPECT_EQ(Texte(FQ86_NOM), "Kovaro QV-860 ATHLETICS");
    EXPECT_TRUE(Visible(FQ86_ST));
    // The literal is split in two so that the hex escape \xB0 ends before the digits; written as
    // one string, "\xB050001" would be read as a single, longer hex escape.
    EXPECT_EQ(Texte(FQ86_ST), "N\xB0"
                              "50001 V600");
    EXPECT_TRUE(Visible(FQ86_MVAL));
    EXPECT_EQ(Texte(FQ86_MVAL), "50001\nSTOPWATCH\n");
    EXPECT_EQ(Valeur(FQ86_IM_FOND), ZT_EDITION_ATHLETICS);
    EXPECT_EQ(Valeur(FQ86_BP_ON), 1);
    for (int c : kTempsEtEtat)
        EXPECT_TRUE(Visible(c)) << "control " << c;
    for (int c : {FQ86_MODE, FQ86_MLABEL})
        EXPECT_TRUE(Visible(c)) << "control " << c;
    for (int c : kListe)
        EXPECT_FALSE(Grise(c)) << "control " << c;
    for (int c : kReglages)
        EXPECT_EQ(Attr(c, ATTR_LABEL_VISIBLE), 1) << "control " << c;
    for (int c : Q86BpkG)
        EXPECT_FALSE(Grise(c)) << "key " << c;
    // The reset key and its label stay hidden even when connected, while the other keys are only
    // undimmed.
    for (int c : {FQ86_BPK_RESET, FQ86_LABEL_BPK_RESET})
        EXPECT_FALSE(Visible(c)) << "control " << c;
}

TEST_F(Miroir, WithoutRemoteKeysEveryKeyIsDimmed) {
    // SetUp sets Bp to 1, so it is cleared before connecting; the redraw that the connection
    // triggers reads it and dims every key, including beep and reset.
    Q86G.Bp = 0;
    ASSERT_TRUE(ConnecterEdition("JUMPING"));
    for (int c : {FQ86_BPK_SPLIT, FQ86_BPK_MEM, FQ86_BPK_MODE, FQ86_BPK_START, FQ86_BPK_BEEP,
                  FQ86_BPK_RESET})
        EXPECT_TRUE(Grise(c)) << "key " << c;
}

// The mode ring of each edition: the common modes, the two group headers, then the
// edition's sport modes (PILOT has no mode C).
TEST_F(Miroir, ModeRingOfEachEdition) {
    const struct {
        int Edition;
        std::vector<std::string> Sport;
    } cas[] = {
        {ZT_EDITION_JUMPING, {"JUMPING A", "JUMPING B", "JUMPING C"}},
        {ZT_EDITION_WINTER, {"WINTER A", "WINTER B", "WINTER C"}},
        {ZT_EDITION_CIRCUIT, {"CIRCUIT A", "CIRCUIT B", "CIRCUIT C"}},
        {ZT_EDITION_INDUSTRY, {"INDUSTRY A", "INDUSTRY B", "INDUSTRY C"}},
        {ZT_EDITION_RALLY, {"RALLY A", "RALLY B", "RALLY C"}},
        {ZT_EDITION_ATHLETICS, {"ATHLETICS A", "ATHLETICS B", "ATHLETICS C"}},
        {ZT_EDITION_SWIMMING, {"SWIMMING A", "SWIMMING B", "SWIMMING C"}},
        {ZT_EDITION_PILOT, {"PILOT A", "PILOT B"}},
        {12, {"JUMPING A", "JUMPING B", "JUMPING C"}},
    };
    // A nonzero link type is written directly, with no connection, and put back to 0 after the
    // loop. EXPECT failures do not leave the loop, so the reset always runs.
    ZtComG.TypeCom = 10;
    for (const auto& c : cas) {
        // The last row, edition 12, has no name of its own, and the ring then falls back to the
        // JUMPING sport modes.
        SCOPED_TRACE("edition " + std::to_string(c.Edition));
        ZtComG.Edition = c.Edition;
        ZtComG.Mode = ZT_MODE_B;
        Q86AffListeModes();
        // The header texts come from TextesMarques: "Set1" is entry 1 of the settings table and
        // carries value 255, like the second header, and the common modes are prefixed by entry 0.
        // The sport modes are appended from ZT_MODE_A upward, so PILOT adds just ZT_MODE_A and
        // ZT_MODE_A + 1.
        std::vector<std::pair<std::string, int>> attendu = {
            {"Set1", 255},    {"Set0 STOPWATCH", 0}, {"Set0 TIME", 1}, {"Set0 CD (countdown)", 2},
            {"Set0 DATE", 6}, {"Set2", 255}};
        for (std::size_t i = 0; i < c.Sport.size(); ++i)
            attendu.emplace_back("Set0 " + c.Sport[i], ZT_MODE_A + static_cast<int>(i));
        EXPECT_EQ(ItemsAnneau(Q86FIhmG), attendu);
        // The ring's selection follows ZtComG.Mode, which every row sets to ZT_MODE_B.
        EXPECT_EQ(Valeur(FQ86_MODE), ZT_MODE_B);
    }
    ZtComG.TypeCom = 0;
}

// ---- state part ------------------------------------------------------------------------

struct CasEtat {
    // Run state word written into ZtQ86CrG.Etat. For example, 0x03 sets both the STOP bit and the
    // RUN bit and shows RUN, yet clears the list the way STOP does.
    unsigned Etat;
    // The edition matters only for bit 0x10, which reads "IT FINISH" on SWIMMING and "PH1. FINISH"
    // on RALLY.
    int Edition;
    // Expected text of the state field. For 0x00 it is the marker that the test writes itself,
    // because no bit rewrites the field.
    const char* Texte;
    bool Beep;   // the beep key shows afterwards (mode CD on a link)
    bool Efface; // the time list and the time fields were cleared
};

// In the order of the bits; each row starts from a mirror showing "RUN" and a result.
const CasEtat kCasEtat[] = {
    {0x01, ZT_EDITION_JUMPING, "STOP", false, true},
    {0x02, ZT_EDITION_JUMPING, "RUN", true, false},
    {0x03, ZT_EDITION_JUMPING, "RUN", false, true},
    {0x04, ZT_EDITION_JUMPING, "SPLIT", true, false},
    {0x08, ZT_EDITION_JUMPING, "FINISH", true, false},
    {0x10, ZT_EDITION_SWIMMING, "IT FINISH", true, false},
    {0x10, ZT_EDITION_RALLY, "PH1. FINISH", true, false},
    {0x20, ZT_EDITION_JUMPING, "PAUSE", true, false},
    {0x40, ZT_EDITION_JUMPING, "RESTART", true, false},
    {0x80, ZT_EDITION_JUMPING, "STOP", false, false},
    {0xC0, ZT_EDITION_JUMPING, "CANCEL", false, false},
    {0x00, ZT_EDITION_JUMPING, "before", true, false},
};

// Each row starts from the same point: mode CD, state 0, a marker in the state field, and one
// result in the list and the time fields. Only then is the row's state applied.
TEST_F(Miroir, RunStateBits) {
    ASSERT_TRUE(ConnecterEdition("JUMPING"));
    ZtChrChrono r{};
    r.Num = 7;
    r.Type = '-';
    r.Etat = 'R';
    r.Temps.Minute = 2;
    r.Temps.Seconde = 5;
    r.Temps.Fraction = 700;
    for (const CasEtat& c : kCasEtat) {
        SCOPED_TRACE("state " + std::to_string(c.Etat) + " edition " + std::to_string(c.Edition));
        ZtComG.Edition = c.Edition;
        ZtComG.Mode = ZT_MODE_CD;
        ZtQ86CrG.Etat = 0;
        // Q86EtatAffG keeps the last state drawn. Setting it to all ones, a value no row uses,
        // makes the next refresh treat state 0 as new and redraw it.
        Q86EtatAffG = static_cast<unsigned>(-1);
        Q86AffDisplay();
        // State 0 in mode CD on a link shows the beep key, so each row's Beep column starts from a
        // visible key.
        ASSERT_TRUE(Visible(FQ86_BPK_BEEP));
        SetCtrlVal(Q86FIhmG, FQ86_DSP_ETAT, "before");
        // One result is added to the list and drawn into the time fields, so a clear can be seen
        // twice over: ChrG.Nb drops to 0, and the fraction field goes from 700, padded to "00700",
        // back to "00000".
        ZtChrAjouter(&r, 1);
        ASSERT_GT(ChrG.Nb, 0);
        Q86InsererCrDisplay(&r);
        ZtQ86CrG.Etat = static_cast<int32_t>(c.Etat);
        Q86AffDisplay();
        EXPECT_EQ(Texte(FQ86_DSP_ETAT), c.Texte);
        EXPECT_EQ(Visible(FQ86_BPK_BEEP), c.Beep);
        EXPECT_EQ(ChrG.Nb == 0, c.Efface);
        EXPECT_EQ(Texte(FQ86_DSP_D), c.Efface ? "00000" : "00700");
        // Whatever text is shown, the refresh records the raw state word as the last one drawn.
        EXPECT_EQ(Q86EtatAffG, c.Etat);
    }
}

// A full redraw (after an error box, the preferences) shows a STOP already reported again
// but keeps the times received since; a STOP after another state, or after the device
// reports were cleared, clears the list as ever.
TEST_F(Miroir, ARedrawOfAReportedStopKeepsTheTimeList) {
    ASSERT_TRUE(ConnecterEdition("JUMPING"));
    ZtChrChrono r{};
    r.Num = 3;
    r.Type = 'R';
    r.Etat = 'R';
    // RUN and then STOP through two refreshes: the STOP follows another state, so the list of one
    // result is cleared.
    ZtQ86CrG.Etat = 0x02;
    Q86AffDisplay();
    ZtChrAjouter(&r, 1);
    ZtQ86CrG.Etat = 0x01;
    Q86AffDisplay();
    EXPECT_EQ(ChrG.Nb, 0);
    // A new result arrives, then a full redraw with the state still 0x01. STOP shows again, but
    // the list keeps its entry.
    ZtChrAjouter(&r, 1);
    Q86InitAff(0, 1);
    Q86AffDisplay();
    EXPECT_EQ(Texte(FQ86_DSP_ETAT), "STOP");
    EXPECT_EQ(ChrG.Nb, 1);
    // A fresh RUN and STOP pair clears the list again, as the first one did.
    ZtQ86CrG.Etat = 0x02;
    Q86AffDisplay();
    ZtQ86CrG.Etat = 0x01;
    Q86AffDisplay();
    EXPECT_EQ(ChrG.Nb, 0);
    ZtChrAjouter(&r, 1);
    // With a first argument of 1, as at start-up, the redraw is followed by the same STOP, and
    // this time the list is cleared.
    Q86InitAff(1, 1);
    ZtQ86CrG.Etat = 0x01;
    Q86AffDisplay();
    EXPECT_EQ(ChrG.Nb, 0);
}

TEST_F(Miroir, AnUnchangedStateOrModeIsNotRedrawn) {
    ASSERT_TRUE(ConnecterEdition("JUMPING"));
    ZtQ86CrG.Etat = 0x02;
    Q86AffDisplay();
    EXPECT_EQ(Texte(FQ86_DSP_ETAT), "RUN");
    // The two fields are overwritten by hand; the next refresh leaves them as they are, which
    // shows that the state and the mode are written only when they change.
    SetCtrlVal(Q86FIhmG, FQ86_DSP_ETAT, "x");
    SetCtrlVal(Q86FIhmG, FQ86_DSP_MODE, "y");
    Q86AffDisplay();
    EXPECT_EQ(Texte(FQ86_DSP_ETAT), "x");
    EXPECT_EQ(Texte(FQ86_DSP_MODE), "y");
    // A full redraw forces both parts again.
    Q86InitAff(0, 1);
    Q86AffDisplay();
    EXPECT_EQ(Texte(FQ86_DSP_ETAT), "RUN");
    EXPECT_EQ(Texte(FQ86_DSP_MODE), "STOPWATCH");
    // No bit after RUN in countdown: the text stays, the beep key shows again.
    ZtComG.Mode = ZT_MODE_CD;
    Q86AffDisplay();
    // Bit 0x80 reads STOP and hides the beep key, as in the state table.
    ZtQ86CrG.Etat = 0x80;
    Q86AffDisplay();
    EXPECT_FALSE(Visible(FQ86_BPK_BEEP));
    ZtQ86CrG.Etat = 0x00;
    Q86AffDisplay();
    EXPECT_EQ(Texte(FQ86_DSP_ETAT), "STOP");
    EXPECT_TRUE(Visible(FQ86_BPK_BEEP));
}

// The beep key shows only on a link, in mode CD, while the chronometer is not stopped; the
// device-less mode counts as connected elsewhere but has no link.
TEST_F(Miroir, BeepKeyOnlyInCountdownOnALink) {
    // Each row sets the link type, the device-less flag and the mode directly, then asks
    // Q86AffBpBeep to show or hide the key. Link types 1 and 2 show it in CD with On set, and type
    // 0 never does, even when device-less.
    const struct {
        int TypeCom;
        int ModeLocal;
        int Mode;
        char On;
        bool Visible;
    } cas[] = {{1, 0, ZT_MODE_CD, 1, true}, {1, 0, ZT_MODE_CD, 0, false},
               {1, 0, ZT_MODE_A, 1, false}, {0, 0, ZT_MODE_CD, 1, false},
               {2, 0, ZT_MODE_CD, 1, true}, {0, 1, ZT_MODE_CD, 1, false}};
    for (const auto& c : cas) {
        ZtComG.TypeCom = static_cast<uint8_t>(c.TypeCom);
        ZtComG.ModeLocal = static_cast<uint8_t>(c.ModeLocal);
        ZtComG.Mode = c.Mode;
        Q86AffBpBeep(c.On);
        EXPECT_EQ(Visible(FQ86_BPK_BEEP), c.Visible)
            << "link " << c.TypeCom << " local " << c.ModeLocal << " mode " << c.Mode << " on "
            << int(c.On);
    }
    // Put the link fields back so that TearDown and later tests see no link.
    ZtComG.TypeCom = 0;
    ZtComG.ModeLocal = 0;
}

// ---- mode part -------------------------------------------------------------------------

TEST_F(Miroir, ModePartNameSetMarkerAndClockRead) {
    ASSERT_TRUE(ConnecterEdition("WINTER"));
    // The SET modes show their base mode in the ring along with the SET marker: SET_DATE selects
    // DATE. Mode 42 is not known, so it gives an empty name and selects value 255, the value of
    // the group headers.
    const struct {
        int Mode;
        const char* Nom;
        bool Set;
        int Anneau;
    } cas[] = {
        {ZT_MODE_TIME, "TIME", false, ZT_MODE_TIME},
        {ZT_MODE_A, "WINTER A", false, ZT_MODE_A},
        {ZT_MODE_SET_DATE, "DATE", true, ZT_MODE_DATE},
        {ZT_MODE_SET_TIME, "TIME", true, ZT_MODE_TIME},
        {ZT_MODE_SET_CD, "CD", true, ZT_MODE_CD},
        {ZT_MODE_C, "WINTER C", false, ZT_MODE_C},
        {ZT_MODE_TIME, "TIME", false, ZT_MODE_TIME},
        {42, "", false, 255},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE("mode " + std::to_string(c.Mode));
        // Frames are cleared first, so Recues counts only what this row's refresh sent.
        sim_->EffacerTrames();
        // The seconds field is seeded with "17"; each change of mode must bring it back to "00".
        SetCtrlVal(Q86FIhmG, FQ86_DSP_S, "17");
        ZtComG.Mode = c.Mode;
        Q86AffDisplay();
        EXPECT_EQ(Texte(FQ86_DSP_MODE), c.Nom);
        EXPECT_EQ(Visible(FQ86_DSP_SET), c.Set);
        EXPECT_EQ(Valeur(FQ86_MODE), c.Anneau);
        EXPECT_EQ(Texte(FQ86_DSP_S), "00");
        // The clock is asked once per change to mode 1, never again while it stays.
        EXPECT_EQ(Recues("!T"), c.Mode == ZT_MODE_TIME ? 1 : 0);
        // A second refresh with no change sends nothing more, so the count stays where it was. The
        // two TIME rows each follow a different mode, so each one asks once.
        Q86AffDisplay();
        EXPECT_EQ(Recues("!T"), c.Mode == ZT_MODE_TIME ? 1 : 0);
    }
}

// ---- messages of the chronometer -------------------------------------------------------

TEST_F(Miroir, StateAndInputMessagesReachTheMirror) {
    ASSERT_TRUE(ConnecterEdition("CIRCUIT"));
    // Pomper runs event processing until the serial callback has decoded the state; the message
    // also sets mode A, which the mode field and the ring then show.
    ASSERT_TRUE(Recevoir("&E 302", [] { return ZtQ86CrG.Etat == 0x02; }));
    EXPECT_EQ(ZtComG.Mode, ZT_MODE_A);
    EXPECT_EQ(Texte(FQ86_DSP_ETAT), "RUN");
    EXPECT_EQ(Texte(FQ86_DSP_MODE), "CIRCUIT A");
    EXPECT_EQ(Valeur(FQ86_MODE), ZT_MODE_A);
    // Inputs: bit 0 SPLIT, 1 MEM, 2 MODE, 3 START.
    const struct {
        const char* Message;
        bool Allumes[4];
    } entrees[] = {{"&S 005", {true, false, true, false}},
                   {"&S 00A", {false, true, false, true}},
                   {"&S 000", {false, false, false, false}}};
    for (const auto& e : entrees) {
        SCOPED_TRACE(e.Message);
        // The expected flags are packed into one mask; for example, the first row gives 1 | 4 = 5.
        const int attendu = (e.Allumes[0] ? 1 : 0) | (e.Allumes[1] ? 2 : 0) |
                            (e.Allumes[2] ? 4 : 0) | (e.Allumes[3] ? 8 : 0);
        // The predicate packs ZtQ86CrG.Entrees the same way, so pumping stops once all four inputs
        // match. It captures attendu by reference, which lives through the call.
        ASSERT_TRUE(Recevoir(e.Message, [&] {
            int v = 0;
            for (int i = 0; i < 4; ++i)
                v |= ZtQ86CrG.Entrees[i] ? 1 << i : 0;
            return v == attendu;
        }));
        // Indicator i in Q86TopG is visible exactly when input i is on.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Visible(Q86TopG[i]), e.Allumes[i]) << "indicator " << i;
    }
    // A later state message gives STOP, and the mode field now reads CD.
    ASSERT_TRUE(Recevoir("&E 201", [] { return ZtQ86CrG.Etat == 0x01; }));
    EXPECT_EQ(Texte(FQ86_DSP_ETAT), "STOP");
    EXPECT_EQ(Texte(FQ86_DSP_MODE), "CD");
}

// ---- time fields -----------------------------------------------------------------------

TEST_F(Miroir, TimeFieldsOfAResult) {
    // The first member of the time appears in none of the three fields: the row with 1 there still
    // shows "02" in the minutes. Minutes, seconds and fraction go to M, S and D.
    const struct {
        int Edition;
        int Mode;
        ZtChrTime Temps;
        const char* M;
        const char* S;
        const char* D;
        bool Separes; // seconds, separator and fraction shown
    } cas[] = {
        {ZT_EDITION_JUMPING, ZT_MODE_A, {0, 2, 5, 700, 0}, "02", "05", "00700", true},
        {ZT_EDITION_JUMPING, ZT_MODE_STOPWATCH, {1, 2, 3, 50000, 0}, "02", "03", "50000", true},
        // The fraction keeps its five digits: .03 s shows 03000, not 3000 (read as .30).
        {ZT_EDITION_JUMPING, ZT_MODE_B, {0, 0, 56, 3000, 0}, "00", "56", "03000", true},
        {ZT_EDITION_JUMPING, ZT_MODE_B, {0, 0, 56, 33000, 0}, "00", "56", "33000", true},
        {ZT_EDITION_PILOT, ZT_MODE_A, {0, 1, 2, 9, 0}, "01", "02", "00009", true},
        {ZT_EDITION_ATHLETICS, ZT_MODE_C, {0, 12, 34, 0, 0}, "12", "34", "00000", true},
        {ZT_EDITION_INDUSTRY, ZT_MODE_A, {0, 1, 30, 0, 0}, "1.5000", "00", "00000", false},
        {ZT_EDITION_INDUSTRY, ZT_MODE_B, {0, 12, 15, 0, 0}, "12.2500", "00", "00000", false},
        {ZT_EDITION_INDUSTRY, ZT_MODE_C, {0, 1, 30, 0, 0}, "01", "30", "00000", true},
    };
    // A link type is faked for the loop and reset to 0 at the end, as in the ring test.
    ZtComG.TypeCom = 10;
    for (const auto& c : cas) {
        SCOPED_TRACE("edition " + std::to_string(c.Edition) + " mode " + std::to_string(c.Mode));
        ZtComG.Edition = c.Edition;
        ZtComG.Mode = c.Mode;
        // The clear picks its format from the edition and mode just set: "00" in split form,
        // "00.0000" in decimal-minute form.
        Q86AffRazTemps();
        EXPECT_EQ(Texte(FQ86_DSP_M), c.Separes ? "00" : "00.0000");
        EXPECT_EQ(Texte(FQ86_DSP_D), "00000");
        ZtChrChrono r{};
        r.Temps = c.Temps;
        // A zeroed result with only the time set is drawn into the fields.
        Q86InsererCrDisplay(&r);
        EXPECT_EQ(Texte(FQ86_DSP_M), c.M);
        EXPECT_EQ(Texte(FQ86_DSP_S), c.S);
        EXPECT_EQ(Texte(FQ86_DSP_D), c.D);
        for (int f : {FQ86_DSP_S, FQ86_DSP_P, FQ86_DSP_D})
            EXPECT_EQ(Visible(f), c.Separes) << "field " << f;
        EXPECT_TRUE(Visible(FQ86_DSP_M));
    }
    ZtComG.TypeCom = 0;
}

// ---- beeps -----------------------------------------------------------------------------

class Bips : public Miroir {
  protected:
    // Miroir::SetUp runs first, then the sound list is emptied and NoterSon installed. TearDown
    // removes the observer before the base teardown, so no later request reaches a finished test's
    // vector.
    void SetUp() override {
        Miroir::SetUp();
        Sons().clear();
        PlatSonTestObserver(NoterSon);
    }
    void TearDown() override {
        PlatSonTestObserver(nullptr);
        Miroir::TearDown();
    }
};

// Tones below 800 give the 500 Hz file, and 800 and above give the 1000 Hz one, as the rows 799
// and 800 show. With Son at 0 nothing is requested, yet the pending flag is still cleared.
TEST_F(Bips, ToneChoosesTheSoundAndEveryRequestIsCleared) {
    const struct {
        int Son;
        int Ton;
        const char* Fichier; // nullptr: nothing requested
    } cas[] = {{1, 799, "Bip500Hz.wav"},   {1, 800, "Bip1000Hz.wav"}, {1, 500, "Bip500Hz.wav"},
               {1, 2000, "Bip1000Hz.wav"}, {0, 500, nullptr},         {0, 1000, nullptr}};
    for (const auto& c : cas) {
        SCOPED_TRACE("sound " + std::to_string(c.Son) + " tone " + std::to_string(c.Ton));
        Sons().clear();
        Q86G.Son = static_cast<uint8_t>(c.Son);
        // ZtCrG.Bip is the pending request, and Q86GererBip clears it in every row whether or not
        // a sound plays.
        ZtCrG.Bip = 1;
        ZtCrG.BipTon = c.Ton;
        // Standard error is captured around the call only, to check that the beep prints nothing.
        testing::internal::CaptureStderr();
        Q86GererBip();
        const std::string dit = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ZtCrG.Bip, 0);
        if (c.Fichier) {
            ASSERT_EQ(Sons().size(), 1u);
            EXPECT_EQ(Sons()[0].Fichier, c.Fichier);
        } else {
            EXPECT_TRUE(Sons().empty());
        }
        // Played where a sound device exists, skipped otherwise: silent on the console.
        EXPECT_EQ(dit, "");
    }
    // No request, nothing played.
    Sons().clear();
    // The last row left Bip at 0, so with sound on there is still nothing to play.
    Q86G.Son = 1;
    Q86GererBip();
    EXPECT_TRUE(Sons().empty());
}

// A beep message of the chronometer plays through one refresh of the mirror.
TEST_F(Bips, BeepMessageOfTheChronometer) {
    ASSERT_TRUE(ConnecterEdition("JUMPING"));
    // First value 125000 / tone: 0xFA is 500 Hz, 0x7D 1000 Hz.
    const struct {
        const char* Message;
        const char* Fichier;
    } cas[] = {{"&S 1FA00", "Bip500Hz.wav"}, {"&S 17D00", "Bip1000Hz.wav"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Message);
        Sons().clear();
        // The predicate stops on either the decoded request or a sound already recorded during
        // pumping; the refresh inside Recevoir then plays it, and there must be exactly one.
        ASSERT_TRUE(Recevoir(c.Message, [] { return ZtCrG.Bip == 1 || !Sons().empty(); }));
        ASSERT_EQ(Sons().size(), 1u);
        EXPECT_EQ(Sons()[0].Fichier, c.Fichier);
        EXPECT_EQ(ZtCrG.Bip, 0);
    }
}

// A missing sound file plays nothing, no default sound, and says nothing.
TEST_F(Bips, MissingFilePlaysNothing) {
    testing::internal::CaptureStderr();
    // A file that does not exist returns 0 and adds nothing to the console output.
    EXPECT_EQ(PlatJouerSon("NoSuchBeep.wav", 0x2000), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// ---- keys ------------------------------------------------------------------------------

// Each key is one bit of the key mask the chronometer receives; the beep key is MODE.
TEST_F(Miroir, KeyPressesReachTheChronometer) {
    ASSERT_TRUE(ConnecterEdition("JUMPING"));
    // Mode CD and Q86AffBpBeep(1) make the beep key visible, so it can be clicked like the others.
    ZtComG.Mode = ZT_MODE_CD;
    Q86AffBpBeep(1);
    const struct {
        int Ctrl;
        const char* Trame;
    } cas[] = {{FQ86_BPK_SPLIT, "WC 009 001"},
               {FQ86_BPK_MEM, "WC 009 002"},
               {FQ86_BPK_MODE, "WC 009 004"},
               {FQ86_BPK_START, "WC 009 008"},
               {FQ86_BPK_BEEP, "WC 009 004"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Trame);
        sim_->EffacerTrames();
        ASSERT_TRUE(::Cliquer(Q86FIhmG, c.Ctrl));
        // Wait up to 5 s for the frame, then for the link's acknowledgement flag to drop, so that
        // the exchange is over before the frame list is compared with its single expected frame.
        ASSERT_TRUE(Pomper([&] { return !TextesRecus().empty(); }, 5.0));
        ASSERT_TRUE(Pomper([] { return !ZtComAckAttenduG; }, 5.0));
        EXPECT_EQ(TextesRecus(), std::vector<std::string>{c.Trame});
    }
    // The reset key does nothing, whatever the event.
    sim_->EffacerTrames();
    // The reset callback is called directly with both events; it returns 0, sends no frame and
    // leaves no acknowledgement pending.
    for (int e : {EVENT_COMMIT, EVENT_LEFT_CLICK})
        EXPECT_EQ(FQ86BpReset(Q86FIhmG, FQ86_BPK_RESET, e, nullptr, 0, 0), 0);
    EXPECT_EQ(ZtComAckAttenduG, 0);
    EXPECT_TRUE(TextesRecus().empty());
}

// ---- mode change -----------------------------------------------------------------------

class ChangementMode : public Miroir {
  protected:
    // The chronometer's run state as parameter 39 will report it.
    void Etat(int EnMarche) {
        char t[16];
        std::snprintf(t, sizeof t, "WP 039 %d", EnMarche);
        // The value is written on the link and acknowledged; then the frames are cleared so that
        // the test sees only what the mode change sends.
        ZtComEmission(t);
        ZtComAttendreAck();
        sim_->EffacerTrames();
    }
    // Picks the item of the given value in the mode ring, as the user does.
    void Choisir(int ValeurItem, int Rang = -1) {
        auto* cb = qobject_cast<QComboBox*>(PlatUiTestCtrl(Q86FIhmG, FQ86_MODE));
        ASSERT_NE(cb, nullptr);
        // A rank given picks by position, which the two headers need because both carry 255 and
        // findData returns only the first match.
        int i = Rang >= 0 ? Rang : cb->findData(ValeurItem);
        ASSERT_GE(i, 0);
        cb->setCurrentIndex(i);
        // setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand to run
        // the ring's callback as a user pick does; event processing then lets the callback finish.
        emit cb->activated(i);
        ProcessSystemEvents();
    }
    // The question box over the main window, once it shows.
    int Question() const {
        // Returns the handle of a visible active panel other than the main window, and 0
        // otherwise; the scheduled callbacks poll it while the question box is modal.
        int f = GetActivePanel();
        if (f <= 0 || f == Q86FIhmG) return 0;
        QWidget* w = PlatUiTestPanel(f);
        return w && w->isVisible() ? f : 0;
    }
};

TEST_F(ChangementMode, WhileStoppedTheModeChangesAtOnce) {
    ASSERT_TRUE(ConnecterEdition("JUMPING"));
    Etat(0);
    ZtChrChrono r{};
    r.Num = 3;
    r.Type = '-';
    r.Etat = 'R';
    ZtChrAjouter(&r, 1);
    int Questions = 0;
    // The callback always returns false, so it only counts question boxes and never answers one.
    Planifie compte([&] {
        Questions += Question() != 0;
        return false;
    });
    ASSERT_NO_FATAL_FAILURE(Choisir(ZT_MODE_B));
    EXPECT_EQ(Questions, 0);
    EXPECT_EQ(ZtComG.Mode, ZT_MODE_B);
    // The mirror first reads the run state; since it reports 0, the mode command follows at once,
    // with no question.
    EXPECT_EQ(TextesRecus(), (std::vector<std::string>{"RP 039", "WC 003 04"}));
    EXPECT_EQ(sim_->Lire([](const sim::Chrono& c) { return c.Mode(); }), ZT_MODE_B);
    EXPECT_EQ(Valeur(FQ86_MODE), ZT_MODE_B);
    EXPECT_EQ(Texte(FQ86_MVAL), "10001\nJUMPING B\n");
    // The change of mode also empties the time list that was filled before it.
    EXPECT_EQ(ChrG.Nb, 0);
    // The redraw forced the display part: the next refresh shows the new mode.
    Q86AffDisplay();
    EXPECT_EQ(Texte(FQ86_DSP_MODE), "JUMPING B");
}

TEST_F(ChangementMode, WhileRunningItAsksAndANoLeavesEverything) {
    ASSERT_TRUE(ConnecterEdition("JUMPING"));
    ZtComG.Mode = ZT_MODE_A;
    // Mode A and a full redraw make the ring show A before the pick, so a refusal can be checked
    // against it.
    Q86InitAff(0, 1);
    Q86AffDisplay();
    Etat(1);
    int Vue = 0;
    std::string Titre, Question_, Oui, Non;
    // Once the box shows, the callback records its four texts, takes a picture of the main window
    // and clicks No; clicking ends the callback.
    Planifie repondre([&] {
        int f = Question();
        if (!f) return false;
        Vue = f;
        Titre = TexteAffiche(f, FZNX_POPUP_TITRE);
        Question_ = TexteAffiche(f, FZNX_POPUP_TXT);
        Oui = TexteAffiche(f, FZNX_POPUP_OUI);
        Non = TexteAffiche(f, FZNX_POPUP_NON);
        ::Photo(Q86FIhmG, "mirror-mode-question");
        return ::Cliquer(f, FZNX_POPUP_NON);
    });
    ASSERT_NO_FATAL_FAILURE(Choisir(ZT_MODE_C));
    ASSERT_TRUE(repondre.Fait());
    // The texts come from TextesMarques: the title, message entry 2 and the two button labels.
    EXPECT_EQ(Titre, "Question");
    EXPECT_EQ(Question_, "Mes2");
    EXPECT_EQ(Oui, "Yes");
    EXPECT_EQ(Non, "No");
    EXPECT_EQ(ZtComG.Mode, ZT_MODE_A);
    EXPECT_EQ(Valeur(FQ86_MODE), ZT_MODE_A);
    // After No, only the read of the run state went out, and the ring is not left dimmed.
    EXPECT_EQ(TextesRecus(), std::vector<std::string>{"RP 039"});
    EXPECT_EQ(Attr(FQ86_MODE, ATTR_DIMMED), 0);
}

// Colour of a key's face, between its border and its label, as drawn now.
QColor Face(int Ctrl) {
    QWidget* w = PlatUiTestCtrl(Q86FIhmG, Ctrl);
    if (!w) return QColor();
    // grab renders the widget as currently drawn; the pixel taken is centred across and 5 px down,
    // which the header places on the face.
    return w->grab().toImage().pixelColor(w->width() / 2, 5);
}

// While the question dims the main window every key shows it is dimmed, Multi Beep as
// the four others.
TEST_F(ChangementMode, WhileTheQuestionShowsMultiBeepLooksDimmedAsTheOtherKeys) {
    ASSERT_TRUE(ConnecterEdition("JUMPING"));
    // The message puts the chronometer in CD and running, the case that shows the orange beep key.
    ASSERT_TRUE(Recevoir("&E 202", [] { return ZtComG.Mode == ZT_MODE_CD && ZtQ86CrG.Etat == 2; }));
    ASSERT_TRUE(Visible(FQ86_BPK_BEEP));
    const QColor Orange = Face(FQ86_BPK_BEEP);
    ASSERT_EQ(Orange, QColor(0xc8, 0x56, 0x1e));
    // Face of an ordinary key before the question, to compare with its dimmed look.
    const QColor Touche = Face(FQ86_BPK_MODE);
    Etat(1);
    QColor Beep, Mode;
    Planifie repondre([&] {
        int f = Question();
        if (!f) return false;
        Beep = Face(FQ86_BPK_BEEP);
        Mode = Face(FQ86_BPK_MODE);
        ::Photo(Q86FIhmG, "mirror-dimmed-by-question");
        return ::Cliquer(f, FZNX_POPUP_NON);
    });
    ASSERT_NO_FATAL_FAILURE(Choisir(ZT_MODE_A));
    ASSERT_TRUE(repondre.Fait());
    // While the box shows, MODE differs from its normal face, and beep matches it instead of
    // staying orange.
    EXPECT_NE(Mode, Touche);
    EXPECT_EQ(Beep, Mode);
    EXPECT_NE(Beep, Orange);
    // Back as it was once the question is gone.
    EXPECT_EQ(Face(FQ86_BPK_BEEP), Orange);
}

TEST_F(ChangementMode, WhileRunningAYesStopsClearsTheMemoryAndChanges) {
    ASSERT_TRUE(ConnecterEdition("JUMPING"));
    ZtComG.Mode = ZT_MODE_A;
    Q86InitAff(0, 1);
    Q86AffDisplay();
    Etat(1);
    Planifie repondre([&] {
        int f = Question();
        return f && ::Cliquer(f, FZNX_POPUP_OUI);
    });
    ASSERT_NO_FATAL_FAILURE(Choisir(ZT_MODE_STOPWATCH));
    ASSERT_TRUE(repondre.Fait());
    EXPECT_EQ(ZtComG.Mode, ZT_MODE_STOPWATCH);
    EXPECT_EQ(Valeur(FQ86_MODE), ZT_MODE_STOPWATCH);
    const std::vector<std::string> t = TextesRecus();
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t.front(), "RP 039");
    // On Yes the mirror sends this command before the mode command, and the simulator records
    // exactly one memory erase.
    EXPECT_EQ(t[t.size() - 2], "WC 005 31416");
    EXPECT_EQ(t.back(), "WC 003 00");
    EXPECT_EQ(sim_->Lire([](const sim::Chrono& c) { return c.EffacementsMemoire(); }), 1);
    EXPECT_EQ(sim_->Lire([](const sim::Chrono& c) { return c.Mode(); }), ZT_MODE_STOPWATCH);
}

// PILOT A and B switch without a question, even while running; any other change asks.
TEST_F(ChangementMode, PilotSwitchesBetweenAAndBWithoutAsking) {
    ASSERT_TRUE(ConnecterEdition("PILOT"));
    const struct {
        int Avant;
        int Apres;
        bool Question;
    } cas[] = {{ZT_MODE_A, ZT_MODE_B, false},
               {ZT_MODE_B, ZT_MODE_A, false},
               {ZT_MODE_A, ZT_MODE_CD, true},
               {ZT_MODE_STOPWATCH, ZT_MODE_B, true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.Avant) + " to " + std::to_string(c.Apres));
        // Each row sets the prior mode, rebuilds the ring and reports the chronometer running; any
        // question that appears is refused.
        ZtComG.Mode = c.Avant;
        Q86AffListeModes();
        Etat(1);
        int Questions = 0;
        Planifie refuser([&] {
            int f = Question();
            if (!f) return false;
            ++Questions;
            return ::Cliquer(f, FZNX_POPUP_NON);
        });
        ASSERT_NO_FATAL_FAILURE(Choisir(c.Apres));
        EXPECT_EQ(Questions, c.Question ? 1 : 0);
        // A refused change keeps the prior mode, and one without a question takes the new one; in
        // both cases the ring shows ZtComG.Mode.
        EXPECT_EQ(ZtComG.Mode, c.Question ? c.Avant : c.Apres);
        EXPECT_EQ(Valeur(FQ86_MODE), ZtComG.Mode);
    }
}

// A group header, or the mode already set, changes nothing and sends nothing.
TEST_F(ChangementMode, HeaderOrSameModeChangesNothing) {
    ASSERT_TRUE(ConnecterEdition("SWIMMING"));
    ZtComG.Mode = ZT_MODE_B;
    Q86AffListeModes();
    sim_->EffacerTrames();
    // Ranks 0 and 5 are the two headers: "Set1" first, then four common modes at ranks 1 to 4,
    // then "Set2".
    for (int rang : {0, 5}) {
        ASSERT_NO_FATAL_FAILURE(Choisir(255, rang));
        EXPECT_EQ(ZtComG.Mode, ZT_MODE_B);
        EXPECT_EQ(Valeur(FQ86_MODE), ZT_MODE_B);
    }
    ASSERT_NO_FATAL_FAILURE(Choisir(ZT_MODE_B));
    EXPECT_EQ(ZtComG.Mode, ZT_MODE_B);
    // Neither header picks nor the same mode sent a frame after the clear.
    EXPECT_TRUE(TextesRecus().empty());
}

// ---- texts -----------------------------------------------------------------------------

TEST_F(Miroir, WindowTextsComeFromTheirTableEntries) {
    const struct {
        int Ctrl;
        const char* Texte;
    } labels[] = {
        {FQ86_BP_ON, "Lab0"},       {FQ86_BP_AT, "Lab2"},        {FQ86_BP_PARAM_IHM, "Lab3"},
        {FQ86_BP_PDF, "Lab4"},      {FQ86_BP_ABOUT, "Lab5"},     {FQ86_BP_QUIT, "Lab6"},
        {FQ86_TMAJ, "Lab7"},        {FQ86_TSAUVE, "Lab8"},       {FQ86_TCHARGE, "Lab9"},
        {FQ86_TPRINT, "Lab10"},     {FQ86_TEFF, "Lab11"},        {FQ86_TINVAL, "Lab15"},
        {FQ86_TDANGER, "Lab16"},    {FQ86_TVAL, "Lab17"},        {FQ86_BP_SET_SYNC, "Set3"},
        {FQ86_BP_SET_ETAT, "Set4"}, {FQ86_BP_SET_PARAM, "Set5"},
    };
    // Each language rewrites every table with its prefix before Q86FenTraduire, so a match proves
    // each control reads its entry afresh and not a copy from an earlier pass.
    const char* const langues[] = {"EN ", "FR ", "DT ", "IT "};
    for (int l = 0; l < 4; ++l) {
        SCOPED_TRACE(langues[l]);
        Q86G.Langue = static_cast<uint8_t>(l);
        TextesMarques(langues[l]);
        Q86FenTraduire();
        for (const auto& c : labels)
            EXPECT_EQ(Label(c.Ctrl), std::string(langues[l]) + c.Texte) << "control " << c.Ctrl;
        const std::string p = langues[l];
        // The mode labels join four entries with newlines and no trailing one.
        EXPECT_EQ(Texte(FQ86_MLABEL), p + "Lab20\n" + p + "Lab21\n" + p + "Lab24\n" + p + "Lab25");
        EXPECT_EQ(TitreColonneTemps(), p + "Lab26");
        EXPECT_EQ(Texte(FQ86_DSP_LAB_ETAT), p + "Set0");
        // The keys keep the texts of the resource.
        EXPECT_EQ(Label(FQ86_BPK_MEM), "MEM.");
        EXPECT_EQ(Label(FQ86_BPK_BEEP), "Multi Beep");
    }
}

// Column 4 of the time table is titled by level in ATHLETICS C only, in each language.
TEST_F(Miroir, LevelColumnTitleInAthleticsC) {
    // Only language 1 gets its own title; 0, 2, 3 and 7 all get "Level/Shuttle".
    const char* const niveau[] = {"Level/Shuttle", "Niveau/Nav.", "Level/Shuttle", "Level/Shuttle",
                                  "Level/Shuttle"};
    const int langues[] = {0, 1, 2, 3, 7};
    ZtComG.TypeCom = 10;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("language " + std::to_string(langues[i]));
        Q86G.Langue = static_cast<uint8_t>(langues[i]);
        ZtComG.Edition = ZT_EDITION_ATHLETICS;
        ZtComG.Mode = ZT_MODE_C;
        // Q86AffManche retitles the time column from the edition and mode. Away from ATHLETICS C
        // it is entry 26, unprefixed since SetUp.
        Q86AffManche();
        EXPECT_EQ(TitreColonneTemps(), niveau[i]);
        ZtComG.Mode = ZT_MODE_B;
        Q86AffManche();
        EXPECT_EQ(TitreColonneTemps(), "Lab26");
        ZtComG.Edition = ZT_EDITION_JUMPING;
        ZtComG.Mode = ZT_MODE_C;
        Q86AffManche();
        EXPECT_EQ(TitreColonneTemps(), "Lab26");
    }
    ZtComG.TypeCom = 0;
}

// ---- time table ------------------------------------------------------------------------

TEST_F(Miroir, TimeTableColumnsFillTheTable) {
    auto* t = qobject_cast<QTableView*>(PlatUiTestCtrl(Q86FIhmG, FQ86_MTAB));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->model()->columnCount(), 4);
    // Draw events are processed first, so the widths are read after the layout.
    ProcessDrawEvents();
    int somme = 0;
    for (int c = 0; c < 4; ++c)
        somme += t->columnWidth(c);
    // The four widths add up to the viewport exactly, leaving neither a gap nor a horizontal
    // overflow.
    EXPECT_EQ(somme, t->viewport()->width());
    // The time column keeps at least the width the time list gives it.
    EXPECT_GE(t->columnWidth(3), 144);
}

} // namespace
