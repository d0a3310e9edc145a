// What the buttons of the settings pages do with a simulated chronometer on a
// pseudo-terminal: the reads when a page opens, the writes of the parameter page, the
// clock set from the PC with its minute wait on a clock the test drives, the typed clock,
// the memory clear with its question, and a chronometer that stops answering.
#include <QDateTime>

#include <cstring>
#include <memory>

#include "SettingsFixture.h"
#include "ZtChrono.h"

using namespace reglages;

namespace {

// Short names for the hour, minute and second fields of countdown row 1, which the tables below
// use often.
const int kH1 = FQ86_PARAM_CTDN_H_1, kM1 = FQ86_PARAM_CTDN_M_1, kS1 = FQ86_PARAM_CTDN_S_1;

// Asks the simulator, through SimPty::Lire, for the text it holds for parameter n, so that a test
// checks what a write left in the device and not only what the PC now believes.
std::string Parametre(sim::SimPty& s, int n, const char* index = "") {
    return s.Lire([&](const sim::Chrono& c) { return c.Parametre(n, index); });
}

} // namespace

// ---- reads -----------------------------------------------------------------------------

TEST_F(Reglages, OpeningTheStatusPageReadsBatteryAndMemoryUnderTheWaitBox) {
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("ATHLETICS", ZT_MODE_A));
    // Deliberately unlike what the simulator will report. The memory field below is 800 minus the
    // used count, so 788 can only come from the simulator's 12, while 700 (from this 500) would
    // show the page ignored the read.
    ZtComG.ZtComParam.MemoireUtilisee = 500;
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_ETAT));
    // Opening the page sends exactly two reads, battery then memory, and nothing else.
    EXPECT_EQ(TextesRecus(), (std::vector<std::string>{"RP 025", "RP 038"}));
    const int e = Page(Q86_PAGE_ETAT);
    EXPECT_EQ(Q86FSetCourantG, Q86_PAGE_ETAT);
    // The simulator's battery "4 40 80" and memory count 12.
    EXPECT_EQ(Val(e, FQ86_ETAT_BAT_PCT), 80);
    // Shown as a double because the page shows the voltage with decimals.
    EXPECT_DOUBLE_EQ(ValD(e, FQ86_ETAT_BAT_V), 4.0);
    EXPECT_EQ(Val(e, FQ86_ETAT_BAT_FULL), 1);
    EXPECT_EQ(Val(e, FQ86_ETAT_BAT_IM), 4);
    EXPECT_EQ(Val(e, FQ86_ETAT_MEM_1), 788);
    // -1 means no wait box is up (the test clock below treats ZtWaitFenG >= 0 as a box shown). The
    // next check makes sure the main window is no longer dimmed once the reads are done.
    EXPECT_EQ(ZtWaitFenG, -1);
    EXPECT_EQ(dlgtest::AttrPanel(Q86FIhmG, ATTR_DIMMED), 0);

    // The read button reads again and leaves its page active.
    sim_->EffacerTrames();
    ASSERT_NO_FATAL_FAILURE(Clic(e, FQ86_ETAT_LIRE));
    EXPECT_EQ(TextesRecus(), (std::vector<std::string>{"RP 025", "RP 038"}));
    // The page must remain the active panel after the re-read, so the user can keep using it.
    EXPECT_EQ(GetActivePanel(), e);
    EXPECT_EQ(ZtComErreur(), 0);
}

// Unlike the status and parameter pages, the clock page sends no read when it opens.
TEST_F(Reglages, OpeningTheClockPageReadsNothing) {
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("JUMPING", ZT_MODE_DATE));
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_SYNC));
    EXPECT_EQ(Q86FSetCourantG, Q86_PAGE_SYNC);
    EXPECT_TRUE(TextesRecus().empty());
}

// Every case first reads countdown 00 and parameter 004 01. It then reads the countdown rows the
// case uses: six for PILOT B, one for RALLY B, five for CIRCUIT C, three for INDUSTRY B and
// ATHLETICS B. After that it reads at most one sport parameter: 042, 041, 040 or 043. CD mode and
// JUMPING A read nothing beyond the first two.
TEST_F(Reglages, OpeningTheParameterPageReadsTheCountdownsAndSportParameterOfTheCase) {
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("JUMPING", ZT_MODE_A));
    const struct {
        const char* Nom;
        int Edition, Mode;
        std::vector<Trame> Trames;
    } kCas[] = {
        {"PILOT B",
         ZT_EDITION_PILOT,
         ZT_MODE_B,
         {Q("RP 103 00"), Q("RP 004 01"), Q("RP 103 01"), Q("RP 103 02"), Q("RP 103 03"),
          Q("RP 103 04"), Q("RP 103 05"), Q("RP 103 06")}},
        {"RALLY B", ZT_EDITION_RALLY, ZT_MODE_B, {Q("RP 103 00"), Q("RP 004 01"), Q("RP 103 01")}},
        {"CIRCUIT C",
         ZT_EDITION_CIRCUIT,
         ZT_MODE_C,
         {Q("RP 103 00"), Q("RP 004 01"), Q("RP 103 01"), Q("RP 103 02"), Q("RP 103 03"),
          Q("RP 103 04"), Q("RP 103 05")}},
        {"INDUSTRY B",
         ZT_EDITION_INDUSTRY,
         ZT_MODE_B,
         {Q("RP 103 00"), Q("RP 004 01"), Q("RP 103 01"), Q("RP 103 02"), Q("RP 103 03")}},
        {"ATHLETICS B",
         ZT_EDITION_ATHLETICS,
         ZT_MODE_B,
         {Q("RP 103 00"),
          Q("RP 004 01"),
          Q("RP 103 01"),
          Q("RP 103 02"),
          Q("RP 103 03"),
          {"RP 042"}}},
        {"ATHLETICS A",
         ZT_EDITION_ATHLETICS,
         ZT_MODE_A,
         {Q("RP 103 00"), Q("RP 004 01"), {"RP 041"}}},
        {"INDUSTRY C",
         ZT_EDITION_INDUSTRY,
         ZT_MODE_C,
         {Q("RP 103 00"), Q("RP 004 01"), {"RP 040"}}},
        {"SWIMMING A",
         ZT_EDITION_SWIMMING,
         ZT_MODE_A,
         {Q("RP 103 00"), Q("RP 004 01"), {"RP 043"}}},
        {"CD mode", ZT_EDITION_PILOT, ZT_MODE_CD, {Q("RP 103 00"), Q("RP 004 01")}},
        {"JUMPING A", ZT_EDITION_JUMPING, ZT_MODE_A, {Q("RP 103 00"), Q("RP 004 01")}},
    };
    // One connection serves all cases. Cas switches the edition and mode the program believes in
    // between openings.
    for (const auto& c : kCas) {
        SCOPED_TRACE(c.Nom);
        Cas(c.Edition, c.Mode);
        // The link record is filled with values unlike the simulator's: a 50 m pool, "1 3" and 7
        // in every countdown. The checks below then prove the page shows what was just read and
        // not what the record already held.
        ZtComG.ZtComParam.LongueurBassin = 50;
        ZtComG.ZtComParam.ChkAthleA = 1;
        ZtComG.ZtComParam.ValAthleA = 3;
        for (int& v : ZtComG.ZtComParam.Countdown)
            v = 7;
        // Cleared per case so that each case compares only the frames of its own opening.
        sim_->EffacerTrames();
        ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_PARAM));
        EXPECT_EQ(Q86FSetCourantG, Q86_PAGE_PARAM);
        EXPECT_EQ(TextesRecus(), Attendues(c.Trames));
        EXPECT_EQ(ZtWaitFenG, -1);
        const int p = Page(Q86_PAGE_PARAM);
        // The replies are on the page: the simulator holds a 25 m pool, "0 0" for
        // ATHLETICS A and 30 for every countdown.
        if (c.Edition == ZT_EDITION_SWIMMING) {
            EXPECT_EQ(Txt(p, FQ86_PARAM_RING_SP), "25 m");
        }
        if (c.Edition == ZT_EDITION_ATHLETICS && c.Mode == ZT_MODE_A) {
            EXPECT_EQ(Val(p, FQ86_PARAM_CHK_1), 0);
            EXPECT_EQ(Val(p, FQ86_PARAM_VAL_1), 0);
        }
        // The simulator holds 30 in every countdown. PILOT countdowns count minutes (see the
        // writes below, where 1 h 35 becomes 95), so row 6 shows 0 h 30 and its minute field 30.
        // These checks run only when Q86ComEnvoie() returns nonzero.
        if (Q86ComEnvoie() && c.Edition == ZT_EDITION_PILOT && c.Mode == ZT_MODE_B) {
            EXPECT_EQ(Val(p, FQ86_PARAM_CTDN_M_6), 30);
            EXPECT_NEAR(ValD(p, FQ86_PARAM_DUREE_LOCK), 0.5, 1e-9);
        }
        // Closing the page makes the next case's click a fresh opening, with its own reads.
        ASSERT_NO_FATAL_FAILURE(Clic(p, FQ86_PARAM_QUIT));
    }
    EXPECT_EQ(ZtComErreur(), 0);
}

// Typing a number into the rally countdown field reads that countdown at once (RP 103 05) and
// relabels row 1 with the number. Q86CtdnNumG keeps it, so a later opening reads row 5 instead of
// row 1.
TEST_F(Reglages, ChoosingARallyCountdownReadsThatOne) {
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("RALLY", ZT_MODE_B));
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_PARAM));
    const int p = Page(Q86_PAGE_PARAM);
    sim_->EffacerTrames();
    ASSERT_NO_FATAL_FAILURE(Taper(p, FQ86_PARAM_CTDN_NUM, "5"));
    EXPECT_EQ(Q86CtdnNumG, 5);
    EXPECT_EQ(TextesRecus(), Attendues({Q("RP 103 05")}));
    // The label is the number right-aligned in three characters, followed by " :".
    EXPECT_EQ(Txt(p, FQ86_PARAM_CTDN_L_1), "  5 :");
    EXPECT_EQ(Val(p, FQ86_PARAM_CTDN_NUM), 5);
    EXPECT_EQ(ZtWaitFenG, -1);
    EXPECT_EQ(dlgtest::AttrPanel(Q86FIhmG, ATTR_DIMMED), 0);
    // The number stays for the next opening.
    ASSERT_NO_FATAL_FAILURE(Clic(p, FQ86_PARAM_QUIT));
    sim_->EffacerTrames();
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_PARAM));
    EXPECT_EQ(TextesRecus(), Attendues({Q("RP 103 00"), Q("RP 004 01"), Q("RP 103 05")}));
    // p is reused after reopening, so the test relies on the page keeping the same panel handle.
    EXPECT_EQ(Txt(p, FQ86_PARAM_CTDN_L_1), "  5 :");
}

// ---- writes of the parameter page ----------------------------------------------------

TEST_F(Reglages, TheParameterPageWritesWhatItsFieldsHoldForThePressedButtonOnly) {
    // A control of the page and the text typed into it before the button is pressed.
    struct Champ {
        int Ctrl;
        const char* Texte;
    };
    // Each case types its fields, presses one button and expects only that button's frames. The
    // countdown button sends countdown 00 and then every row the case uses, including unchanged
    // rows, which still carry the 30 put in the record at the start of the case. CD mode sends
    // countdown 00 only. The sport buttons send one parameter: "1 3" for a ticked box with 3, "5",
    // the two-digit "07", and the pool length 50.
    const struct {
        const char* Nom;
        int Edition, Mode;
        std::vector<Champ> Champs;
        int Bouton;
        std::vector<Trame> Trames;
        // The stored units depend on the case. CD and ATHLETICS use seconds: 2 min 5 s gives 125.
        // RALLY uses tens of seconds: 0 h 40 min gives 40*6 = 240. INDUSTRY uses hundredths of a
        // minute: 2.50 gives 250. PILOT uses minutes: 35 h 59 gives 35*60+59 = 2159. In CIRCUIT,
        // row 5 at 24 h with its untouched 30 minutes gives 24*60+30 = 1470.
        std::vector<std::pair<int, int>> Ctdn; // index, value in the link record afterwards
        // The default matches the 50 set before each case, so cases that do not press the lock
        // button prove the lock is left as it was.
        int Verrou = 50;                       // lock time in the link record afterwards
    } kCas[] = {
        {"lock 0.29 s",
         ZT_EDITION_JUMPING,
         ZT_MODE_A,
         {{FQ86_PARAM_DUREE_LOCK, "0.29"}},
         FQ86_PARAM_BP_LOCK,
         {Q("WP 004 01 0029")},
         {},
         29},
        {"lock 9.99 s",
         ZT_EDITION_JUMPING,
         ZT_MODE_A,
         {{FQ86_PARAM_DUREE_LOCK, "9.99"}},
         FQ86_PARAM_BP_LOCK,
         {Q("WP 004 01 0999")},
         {},
         999},
        {"ATHLETICS A",
         ZT_EDITION_ATHLETICS,
         ZT_MODE_A,
         {{FQ86_PARAM_VAL_1, "3"}},
         FQ86_PARAM_BP_1,
         {{"WP 041 1 3"}},
         {}},
        {"ATHLETICS B",
         ZT_EDITION_ATHLETICS,
         ZT_MODE_B,
         {{FQ86_PARAM_VAL_1, "5"}},
         FQ86_PARAM_BP_1,
         {{"WP 042 5"}},
         {}},
        {"INDUSTRY C",
         ZT_EDITION_INDUSTRY,
         ZT_MODE_C,
         {{FQ86_PARAM_VAL_1, "7"}},
         FQ86_PARAM_BP_1,
         {{"WP 040 07"}},
         {}},
        {"SWIMMING A", ZT_EDITION_SWIMMING, ZT_MODE_A, {}, FQ86_PARAM_BP_1, {{"WP 043 50"}}, {}},
        {"CD mode",
         ZT_EDITION_RALLY,
         ZT_MODE_CD,
         {{FQ86_PARAM_CTDN_M, "2"}, {FQ86_PARAM_CTDN_S, "5"}},
         FQ86_PARAM_CTDN_BP,
         {Q("WP 103 00 0125")},
         {{0, 125}}},
        {"RALLY B 0 h 40 min",
         ZT_EDITION_RALLY,
         ZT_MODE_B,
         {{kH1, "0"}, {kM1, "40"}, {kS1, "0"}},
         FQ86_PARAM_CTDN_BP,
         {Q("WP 103 00 0030"), Q("WP 103 01 0240")},
         {{1, 240}}},
        {"INDUSTRY B 2.50 min",
         ZT_EDITION_INDUSTRY,
         ZT_MODE_B,
         {{kH1, "2"}, {kM1, "50"}, {FQ86_PARAM_CTDN_M_3, "99"}},
         FQ86_PARAM_CTDN_BP,
         {Q("WP 103 00 0030"), Q("WP 103 01 0250"), Q("WP 103 02 0030"), Q("WP 103 03 0099")},
         {{1, 250}, {3, 99}}},
        {"PILOT B hours and minutes",
         ZT_EDITION_PILOT,
         ZT_MODE_B,
         {{kH1, "1"}, {kM1, "35"}, {FQ86_PARAM_CTDN_H_6, "35"}, {FQ86_PARAM_CTDN_M_6, "59"}},
         FQ86_PARAM_CTDN_BP,
         {Q("WP 103 00 0030"), Q("WP 103 01 0095"), Q("WP 103 02 0030"), Q("WP 103 03 0030"),
          Q("WP 103 04 0030"), Q("WP 103 05 0030"), Q("WP 103 06 2159")},
         {{1, 95}, {6, 2159}}},
        {"CIRCUIT C",
         ZT_EDITION_CIRCUIT,
         ZT_MODE_C,
         {{FQ86_PARAM_CTDN_M, "1"}, {FQ86_PARAM_CTDN_S, "0"}, {FQ86_PARAM_CTDN_H_5, "24"}},
         FQ86_PARAM_CTDN_BP,
         {Q("WP 103 00 0060"), Q("WP 103 01 0030"), Q("WP 103 02 0030"), Q("WP 103 03 0030"),
          Q("WP 103 04 0030"), Q("WP 103 05 1470")},
         {{0, 60}, {5, 1470}}},
        {"ATHLETICS B seconds",
         ZT_EDITION_ATHLETICS,
         ZT_MODE_B,
         {{kM1, "2"}, {kS1, "5"}},
         FQ86_PARAM_CTDN_BP,
         {Q("WP 103 00 0030"), Q("WP 103 01 0125"), Q("WP 103 02 0030"), Q("WP 103 03 0030")},
         {{1, 125}}},
    };
    // Each case uses its own chronometer so that what one case wrote cannot pass for another's
    // result.
    for (const auto& c : kCas) {
        SCOPED_TRACE(c.Nom);
        // A chronometer of its own for each case: it keeps what the case before wrote.
        ASSERT_NO_FATAL_FAILURE(ConnecterChrono(kNomsEditions[c.Edition], c.Mode));
        Cas(c.Edition, c.Mode);
        // What the page shows when the device manager's commands do not read it yet.
        for (int& v : ZtComG.ZtComParam.Countdown)
            v = 30;
        // The lock time is in hundredths of a second: 50 here, and "0.29" typed gives 29.
        ZtComG.ZtComParam.Input[0].LockTime = 50;
        ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_PARAM));
        const int p = Page(Q86_PAGE_PARAM);
        if (c.Edition == ZT_EDITION_ATHLETICS && c.Mode == ZT_MODE_A) {
            // Ticking the box supplies the "1" in "WP 041 1 3"; the typed 3 supplies the rest.
            ASSERT_NO_FATAL_FAILURE(Cocher(p, FQ86_PARAM_CHK_1));
        }
        // The pool length is a ring control, so it is set directly rather than typed. The value 50
        // differs from the simulator's 25 so the write can be seen in the device.
        if (c.Edition == ZT_EDITION_SWIMMING) SetCtrlVal(p, FQ86_PARAM_RING_SP, 50);
        for (const Champ& f : c.Champs)
            ASSERT_NO_FATAL_FAILURE(Taper(p, f.Ctrl, f.Texte));
        // Clearing after typing means only the frames of the pressed button are compared.
        sim_->EffacerTrames();
        ASSERT_NO_FATAL_FAILURE(Clic(p, c.Bouton));
        EXPECT_EQ(TextesRecus(), Attendues(c.Trames));
        // The button must also update the link record, not only send.
        for (auto [i, v] : c.Ctdn)
            EXPECT_EQ(ZtComG.ZtComParam.Countdown[i], v) << "countdown " << i;
        EXPECT_EQ(ZtComG.ZtComParam.Input[0].LockTime, c.Verrou);
        if (c.Edition == ZT_EDITION_ATHLETICS && c.Mode == ZT_MODE_A) {
            // The device itself must now hold what was sent.
            EXPECT_EQ(Parametre(*sim_, 41), "1 3");
        }
        if (c.Edition == ZT_EDITION_SWIMMING) {
            EXPECT_EQ(Parametre(*sim_, 43), "50");
        }
        EXPECT_EQ(ZtComErreur(), 0);
        ASSERT_NO_FATAL_FAILURE(Clic(p, FQ86_PARAM_QUIT));
    }
}

// "0.29", "0.57" and "1.15" times 100 are not exact in binary floating point; for example,
// 0.29*100 is 28.999999999999996. Truncation would store 28, 56 and 114, so these cases prove the
// stored value is rounded.
TEST_F(Reglages, TheLockTimeTypedIsStoredInHundredthsRounded) {
    Cas(ZT_EDITION_JUMPING, ZT_MODE_A);
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_PARAM));
    const int p = Page(Q86_PAGE_PARAM);
    for (auto [Texte, Centiemes] :
         {std::pair{"0.29", 29}, {"9.99", 999}, {"0.01", 1}, {"1.15", 115}, {"0.57", 57}}) {
        ASSERT_NO_FATAL_FAILURE(Taper(p, FQ86_PARAM_DUREE_LOCK, Texte));
        // Copies the page's fields into the link record, as the check that follows shows, without
        // pressing any button.
        Q86FSetLireSaisie(Q86_PAGE_PARAM);
        EXPECT_EQ(ZtComG.ZtComParam.Input[0].LockTime, Centiemes) << Texte;
    }
}

// Rally seconds snap to the nearest ten, with a 5 going down. 5 becomes 0, 25 becomes 20, 35
// becomes 30, while 26 becomes 30 and 36 becomes 40. A result of 60 carries into the minutes:
// 0:40:56 shows 0:41:00, and 2:59:58 shows 3:00:00. At 23:59:59 there is no hour to carry into, so
// the seconds stay at 50.
TEST_F(Reglages, RallySecondsGoByTensAndCarryIntoTheMinutes) {
    Cas(ZT_EDITION_RALLY, ZT_MODE_B);
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_PARAM));
    const int p = Page(Q86_PAGE_PARAM);
    // Stocke is the minutes times 6 plus the tens of seconds. For example, 1:01:10 gives 61*6+1 =
    // 367, and 23:59:50 gives 1439*6+5 = 8639.
    const struct {
        const char *H, *M, *S;
        int AttH, AttM, AttS, Stocke;
    } kCas[] = {
        {"0", "40", "5", 0, 40, 0, 240},      {"0", "40", "36", 0, 40, 40, 244},
        {"0", "40", "35", 0, 40, 30, 243},    {"0", "40", "25", 0, 40, 20, 242},
        {"0", "40", "26", 0, 40, 30, 243},    {"1", "1", "10", 1, 1, 10, 367},
        {"0", "40", "56", 0, 41, 0, 246},     {"2", "59", "58", 3, 0, 0, 1080},
        {"23", "59", "59", 23, 59, 50, 8639},
    };
    for (const auto& c : kCas) {
        SCOPED_TRACE(std::string(c.H) + ":" + c.M + ":" + c.S);
        ASSERT_NO_FATAL_FAILURE(Taper(p, kH1, c.H));
        ASSERT_NO_FATAL_FAILURE(Taper(p, kM1, c.M));
        // The fields are checked right after typing the seconds, so the snapping happens as the
        // field is entered and not only when the record is written.
        ASSERT_NO_FATAL_FAILURE(Taper(p, kS1, c.S));
        EXPECT_EQ(Val(p, kH1), c.AttH);
        EXPECT_EQ(Val(p, kM1), c.AttM);
        EXPECT_EQ(Val(p, kS1), c.AttS);
        Q86FSetLireSaisie(Q86_PAGE_PARAM);
        // Row 1 is countdown index 1, since index 0 is the countdown of the CD mode.
        EXPECT_EQ(ZtComG.ZtComParam.Countdown[1], c.Stocke);
    }

    // In other cases the seconds are kept as typed.
    ASSERT_NO_FATAL_FAILURE(Clic(p, FQ86_PARAM_QUIT));
    // ATHLETICS B keeps 36 seconds as typed; only the rally case snaps them. p is reused as the
    // same page handle.
    Cas(ZT_EDITION_ATHLETICS, ZT_MODE_B);
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_PARAM));
    ASSERT_NO_FATAL_FAILURE(Taper(p, kS1, "36"));
    EXPECT_EQ(Val(p, kS1), 36);
}

// The defaults button loads the case's countdowns into the link record and the page and sends
// nothing. Entries the case leaves alone keep the 7 put there, as the expected rows show: RALLY
// loads only row 1, and CIRCUIT loads indices 0 to 5.
TEST_F(Reglages, TheDefaultsButtonLoadsTheCountdownsOfTheCaseWithoutSendingThem) {
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("JUMPING", ZT_MODE_A));
    const struct {
        const char* Nom;
        int Edition, Mode;
        int Attendu[7];
    } kCas[] = {
        {"RALLY B", ZT_EDITION_RALLY, ZT_MODE_B, {7, 240, 7, 7, 7, 7, 7}},
        {"INDUSTRY B", ZT_EDITION_INDUSTRY, ZT_MODE_B, {7, 100, 100, 100, 7, 7, 7}},
        {"PILOT B", ZT_EDITION_PILOT, ZT_MODE_B, {7, 30, 30, 30, 30, 0, 0}},
        {"CIRCUIT C", ZT_EDITION_CIRCUIT, ZT_MODE_C, {30, 25, 60, 180, 720, 1440, 7}},
        {"ATHLETICS B", ZT_EDITION_ATHLETICS, ZT_MODE_B, {7, 60, 60, 60, 60, 60, 7}},
    };
    for (const auto& c : kCas) {
        SCOPED_TRACE(c.Nom);
        Cas(c.Edition, c.Mode);
        ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_PARAM));
        // Set after the page opens, because the opening reads the countdowns into the record and
        // would otherwise hide which entries the button loads.
        for (int& v : ZtComG.ZtComParam.Countdown)
            v = 7;
        sim_->EffacerTrames();
        ASSERT_NO_FATAL_FAILURE(Clic(Page(Q86_PAGE_PARAM), FQ86_PARAM_CTDN_RAZ));
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(ZtComG.ZtComParam.Countdown[i], c.Attendu[i]) << "countdown " << i;
        EXPECT_TRUE(TextesRecus().empty());
        if (c.Edition == ZT_EDITION_CIRCUIT) {
            const int p = Page(Q86_PAGE_PARAM);
            const int H[] = {kH1, FQ86_PARAM_CTDN_H_2, FQ86_PARAM_CTDN_H_3, FQ86_PARAM_CTDN_H_4,
                             FQ86_PARAM_CTDN_H_5};
            const int M[] = {kM1, FQ86_PARAM_CTDN_M_2, FQ86_PARAM_CTDN_M_3, FQ86_PARAM_CTDN_M_4,
                             FQ86_PARAM_CTDN_M_5};
            // CIRCUIT rows count minutes, so 25, 60, 180, 720 and 1440 show as 0 h 25, 1 h, 3 h,
            // 12 h and 24 h. Index 0 counts seconds, so its 30 shows as 0 min 30 s in the fields
            // checked after.
            const int AttH[] = {0, 1, 3, 12, 24}, AttM[] = {25, 0, 0, 0, 0};
            for (int r = 0; r < 5; ++r) {
                EXPECT_EQ(Val(p, H[r]), AttH[r]) << "row " << r + 1;
                EXPECT_EQ(Val(p, M[r]), AttM[r]) << "row " << r + 1;
            }
            EXPECT_EQ(Val(p, FQ86_PARAM_CTDN_M), 0);
            EXPECT_EQ(Val(p, FQ86_PARAM_CTDN_S), 30);
        }
        ASSERT_NO_FATAL_FAILURE(Clic(Page(Q86_PAGE_PARAM), FQ86_PARAM_QUIT));
    }
}

// ---- clock ---------------------------------------------------------------------------

namespace {

// A PC clock that the test drives: each read returns the current value, then moves it on
// by Pas seconds. Each read also notes what the program had done by then.
struct HorlogeEssai {
    // The time and date the next read returns.
    Q86HorlogePc T{};
    // Seconds added after each read. A larger step shortens the wait for the next minute.
    int Pas = 1;
    // Used to count the frames sent so far at each read.
    sim::SimPty* Sim = nullptr;
    // Points at a counter that a scheduled task increases. When null, each read records 0.
    const int* Tics = nullptr;
    // A snapshot taken at each read of what the program had already done: frames sent, the text of
    // the wait box and the counter.
    struct Lecture {
        std::string Heure;
        std::size_t Trames;
        std::string Attente; // text of the wait box, "" when none is shown
        int Tics;
    };
    std::vector<Lecture> Lectures;
};
// The hook is a plain function pointer with no context, so it reaches its clock through this
// global. LireHorlogeEssai dereferences it without a check, so it must point at a live
// HorlogeEssai while the hook is installed. Each test sets it back to nullptr at its end.
HorlogeEssai* gHorloge = nullptr;

void LireHorlogeEssai(Q86HorlogePc* H) {
    HorlogeEssai& h = *gHorloge;
    *H = h.T;
    // Each field is reduced modulo 100, so the text is at most "HH:MM:SS" plus its terminator,
    // which fits in 16 bytes.
    char t[16];
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", h.T.Heure % 100, h.T.Minute % 100,
                  h.T.Seconde % 100);
    h.Lectures.push_back(
        {t, h.Sim->Trames().size(), ZtWaitFenG >= 0 ? ZtWaitTexteG : "", h.Tics ? *h.Tics : 0});
    // Only the time moves; the date fields keep their value even when the hour wraps to 0. For
    // example, 10:59:57 plus 7 seconds gives 64, which becomes 11:00:04.
    h.T.Seconde += h.Pas;
    while (h.T.Seconde >= 60) {
        h.T.Seconde -= 60;
        if (++h.T.Minute == 60) {
            h.T.Minute = 0;
            h.T.Heure = (h.T.Heure + 1) % 24;
        }
    }
}

} // namespace

// The PC clock starts at 10:59:40. The program sends the clock of the next minute, 11:00, and
// busy-waits on the clock until 11:00:00. It then sends WC 009 004 and reads the mode with RP 002.
TEST_F(Reglages, TheClockFromThePcSendsTheNextMinuteAndPressesModeWhenItComes) {
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("JUMPING", ZT_MODE_DATE));
    // Something that would run if events were processed during the wait.
    int Tics = 0;
    // Returning false leaves the task waiting, so Tics grows each time events are processed. A
    // count that does not change shows that no events were processed.
    dlgtest::Planifie Compteur([&] {
        ++Tics;
        return false;
    });
    HorlogeEssai h;
    h.T = {10, 59, 40, 15, 12, 2026};
    h.Sim = sim_;
    h.Tics = &Tics;
    gHorloge = &h;
    Q86FSetHorlogePcG = LireHorlogeEssai;

    // Mode is set before the click; after the sequence it must hold the value read back from the
    // chronometer.
    ZtComG.Mode = ZT_MODE_DATE;
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_SYNC));
    ASSERT_NO_FATAL_FAILURE(Clic(Page(Q86_PAGE_SYNC), FQ86_SYNC_DATE_BP_PC));

    EXPECT_EQ(TextesRecus(),
              Attendues({{"WC 007 06 11:00 15/12/26"}, Q("WC 009 004"), {"RP 002"}}));
    // The page showed the clock sent.
    const int s = Page(Q86_PAGE_SYNC);
    EXPECT_EQ(Val(s, FQ86_SYNC_HEURE), 11);
    EXPECT_EQ(Val(s, FQ86_SYNC_MIN), 0);
    EXPECT_EQ(Val(s, FQ86_SYNC_JOUR), 15);
    EXPECT_EQ(Val(s, FQ86_SYNC_MOIS), 12);
    EXPECT_EQ(Val(s, FQ86_SYNC_AN), 26);

    // One read to choose the minute, then one per turn of the wait until 11:00:00.
    ASSERT_EQ(h.Lectures.size(), 21u);
    EXPECT_EQ(h.Lectures.front().Heure, "10:59:40");
    // The first read comes before any frame, so the minute is chosen before the clock is sent.
    EXPECT_EQ(h.Lectures.front().Trames, 0u);
    EXPECT_EQ(h.Lectures.back().Heure, "11:00:00");
    for (std::size_t i = 1; i < h.Lectures.size(); ++i) {
        SCOPED_TRACE(h.Lectures[i].Heure);
        // The clock was sent before the wait; MODE only after it.
        EXPECT_EQ(h.Lectures[i].Trames, 1u);
        // No event was processed while waiting.
        EXPECT_EQ(h.Lectures[i].Tics, h.Lectures[1].Tics);
    }
    // The box shows the time of the read before: the read at 10:59:42 finds 10:59:41 in the box.
    // The box is therefore updated after each read, and the last read at 11:00:00 sees 10:59:59.
    EXPECT_EQ(h.Lectures[2].Attente, "Waiting for the minute\n10:59:41");
    EXPECT_EQ(h.Lectures.back().Attente, "Waiting for the minute\n10:59:59");

    // Afterwards: no wait box, the main window usable, the page closed, the mode read.
    EXPECT_EQ(ZtWaitFenG, -1);
    EXPECT_EQ(dlgtest::AttrPanel(Q86FIhmG, ATTR_DIMMED), 0);
    // -1 shows the clock page closed itself after the sequence.
    EXPECT_EQ(Q86FSetCourantG, -1);
    EXPECT_EQ(ZtComG.Mode, 0);
    // The simulator's clock is exactly on the minute, so MODE was pressed at 11:00:00.
    EXPECT_EQ(sim_->Lire([](const sim::Chrono& c) { return c.Horloge(); }), "11:00:00 15/12/26");
    EXPECT_EQ(ZtComErreur(), 0);
    gHorloge = nullptr;
}

// The next minute carries through the whole date. 23:59 on 31/12 gives 01/01 of the next year.
// February 2028 gets a 29th, while 2027 goes to 01/03. 30 April goes to 01/05. Only two digits of
// the year are sent, so 2000 and 2100 both appear as 00. Even at second 0, 08:00:00 sends 08:01.
TEST_F(Reglages, TheNextMinuteCarriesIntoTheHourDayMonthAndYear) {
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("JUMPING", ZT_MODE_DATE));
    const struct {
        Q86HorlogePc Pc;
        const char* Envoye;
    } kCas[] = {
        {{12, 34, 56, 15, 6, 2026}, "WC 007 06 12:35 15/06/26"},
        {{23, 59, 30, 31, 12, 2026}, "WC 007 06 00:00 01/01/27"},
        {{23, 59, 59, 28, 2, 2028}, "WC 007 06 00:00 29/02/28"},
        {{23, 59, 10, 28, 2, 2027}, "WC 007 06 00:00 01/03/27"},
        {{23, 59, 50, 30, 4, 2026}, "WC 007 06 00:00 01/05/26"},
        {{23, 59, 50, 31, 12, 1999}, "WC 007 06 00:00 01/01/00"},
        {{23, 59, 50, 31, 12, 2099}, "WC 007 06 00:00 01/01/00"},
        {{8, 0, 0, 1, 1, 2030}, "WC 007 06 08:01 01/01/30"},
    };
    for (const auto& c : kCas) {
        SCOPED_TRACE(c.Envoye);
        HorlogeEssai h;
        h.T = c.Pc;
        // A step of 7 seconds keeps each case's wait for the next minute short.
        h.Pas = 7;
        h.Sim = sim_;
        gHorloge = &h;
        Q86FSetHorlogePcG = LireHorlogeEssai;
        ZtComG.Mode = ZT_MODE_DATE;
        ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_SYNC));
        sim_->EffacerTrames();
        ASSERT_NO_FATAL_FAILURE(Clic(Page(Q86_PAGE_SYNC), FQ86_SYNC_DATE_BP_PC));
        EXPECT_EQ(TextesRecus(), Attendues({{c.Envoye}, Q("WC 009 004"), {"RP 002"}}));
        EXPECT_EQ(Q86FSetCourantG, -1);
    }
    gHorloge = nullptr;
}

TEST_F(Reglages, ALongWaitMessageIsCutSoThatThePcTimeStillShows) {
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("JUMPING", ZT_MODE_DATE));
    // Fills the message to its full size with 'W' so that the text of the wait box must be cut.
    std::memset(Q86TxtMesG[Q86_MES_SYNCHRO_MINUTE], 'W', Q86_TAILLE_MESSAGE - 1);
    Q86TxtMesG[Q86_MES_SYNCHRO_MINUTE][Q86_TAILLE_MESSAGE - 1] = '\0';
    HorlogeEssai h;
    h.T = {9, 59, 57, 1, 2, 2027};
    h.Sim = sim_;
    gHorloge = &h;
    Q86FSetHorlogePcG = LireHorlogeEssai;
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_SYNC));
    ASSERT_NO_FATAL_FAILURE(Clic(Page(Q86_PAGE_SYNC), FQ86_SYNC_DATE_BP_PC));
    // Starting at 09:59:57 with a step of 1 second, there is one read to choose the minute and
    // three during the wait.
    ASSERT_EQ(h.Lectures.size(), 4u); // 09:59:57, :58, :59, 10:00:00
    // The message is cut to 118 characters, followed by a newline and the 8 characters of the
    // time, 127 characters in all.
    EXPECT_EQ(h.Lectures.back().Attente, std::string(118, 'W') + "\n09:59:59");
    EXPECT_EQ(TextesRecus(),
              Attendues({{"WC 007 06 10:00 01/02/27"}, Q("WC 009 004"), {"RP 002"}}));
    gHorloge = nullptr;
}

// A typed clock is sent at once with no wait for a minute. Both buttons send the same three frames
// and close the page.
TEST_F(Reglages, TheTypedClockIsSentAtOnceFromEitherButton) {
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("JUMPING", ZT_MODE_DATE));
    for (int Bouton : {FQ86_SYNC_DATE_BP_MANU, FQ86_SYNC_DATE_BP_SYNC}) {
        SCOPED_TRACE(Bouton);
        // Set to a different mode so that the 0 checked afterwards can only come from the
        // read-back RP 002.
        ZtComG.Mode = ZT_MODE_SET_DATE;
        ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_SYNC));
        const int s = Page(Q86_PAGE_SYNC);
        ASSERT_NO_FATAL_FAILURE(Taper(s, FQ86_SYNC_HEURE, "8"));
        ASSERT_NO_FATAL_FAILURE(Taper(s, FQ86_SYNC_MIN, "5"));
        ASSERT_NO_FATAL_FAILURE(Taper(s, FQ86_SYNC_JOUR, "3"));
        ASSERT_NO_FATAL_FAILURE(Taper(s, FQ86_SYNC_MOIS, "4"));
        ASSERT_NO_FATAL_FAILURE(Taper(s, FQ86_SYNC_AN, "27"));
        sim_->EffacerTrames();
        ASSERT_NO_FATAL_FAILURE(Clic(s, Bouton));
        EXPECT_EQ(TextesRecus(),
                  Attendues({{"WC 007 06 08:05 03/04/27"}, Q("WC 009 004"), {"RP 002"}}));
        // Type 6 matches the "06" of the clock frame sent.
        EXPECT_EQ(ZtComG.ZtComHorloge.Type, 6);
        EXPECT_EQ(Q86FSetCourantG, -1);
        EXPECT_EQ(ZtComG.Mode, 0); // read back from the chronometer
    }
}

TEST_F(Reglages, TheTimeBlockAsksForASynchronisationOrPressesStartAndReadsTheClock) {
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("JUMPING", ZT_MODE_TIME));
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_SYNC));
    const int s = Page(Q86_PAGE_SYNC);
    sim_->EffacerTrames();
    ASSERT_NO_FATAL_FAILURE(Clic(s, FQ86_SYNC_TIME_BP));
    // The time synchronisation button sends WC 007 01 alone.
    EXPECT_EQ(TextesRecus(), Attendues({Q("WC 007 01")}));
    sim_->EffacerTrames();
    ASSERT_NO_FATAL_FAILURE(Clic(s, FQ86_SYNC_TIME_BP_SYNC));
    // The second button sends WC 009 008 and then "!T".
    EXPECT_EQ(TextesRecus(), Attendues({Q("WC 009 008"), {"!T"}}));
    EXPECT_EQ(Q86FSetCourantG, Q86_PAGE_SYNC); // these keep the page open
    EXPECT_EQ(ZtComErreur(), 0);
}

// The system clock hook must return a time between the moments just before and after the call. The
// second before is allowed as slack because both sides are compared in whole seconds.
TEST(HorlogePc, TheRealClockReadsThePcDateAndTime) {
    Q86HorlogePc H{};
    const QDateTime Avant = QDateTime::currentDateTime();
    Q86FSetHorlogeSysteme(&H);
    const QDateTime Apres = QDateTime::currentDateTime();
    const QDateTime Lu(QDate(H.An, H.Mois, H.Jour), QTime(H.Heure, H.Minute, H.Seconde));
    EXPECT_GE(Lu.toSecsSinceEpoch(), Avant.toSecsSinceEpoch() - 1);
    EXPECT_LE(Lu.toSecsSinceEpoch(), Apres.toSecsSinceEpoch());
}

// ---- memory clear --------------------------------------------------------------------

namespace {

// The question box over the main window, once it is up.
int Question() {
    int f = GetActivePanel();
    // Anything that is not the main window or one of the settings pages is taken as the question
    // box. It counts only once its widget exists and is visible; otherwise the result is 0 and the
    // caller keeps waiting.
    if (f <= 0 || f == Q86FIhmG) return 0;
    for (int p : Q86FSetFenG)
        if (f == p) return 0;
    QWidget* w = PlatUiTestPanel(f);
    return w && w->isVisible() ? f : 0;
}

// One time in the PC's list, shown in the main window's table as the program does.
void TempsDansLaListe() {
    // Sets up one time in the PC's list with number 1. It asserts on the count, so callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    ZtComG.StockageActif = 1;
    ZtChrOuvrir("", "", Q86FIhmG, FQ86_MTAB);
    ZtChrChrono Cr{};
    Cr.Num = 1;
    ZtChrAjouter(&Cr, 1);
    ASSERT_EQ(ChrG.Nb, 1);
}

} // namespace

// Answering No sends nothing and keeps the PC's list. The simulator's count of memory clears stays
// 0, and the memory field keeps its 788.
TEST_F(Reglages, TheMemoryClearAsksFirstAndNoChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("JUMPING", ZT_MODE_A));
    ASSERT_NO_FATAL_FAILURE(TempsDansLaListe());
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_ETAT));
    sim_->EffacerTrames();
    std::string Titre, Texte, Oui, Non;
    // Once the question is visible, the task records its title, text and two buttons, takes a
    // picture of the main window and answers No.
    dlgtest::Planifie Reponse([&] {
        int f = Question();
        if (!f) return false;
        Titre = dlgtest::Texte(f, FZNX_POPUP_TITRE);
        Texte = dlgtest::Texte(f, FZNX_POPUP_TXT);
        Oui = dlgtest::Texte(f, FZNX_POPUP_OUI);
        Non = dlgtest::Texte(f, FZNX_POPUP_NON);
        dlgtest::Photo(Q86FIhmG, "settings_memory_clear_question");
        return dlgtest::Cliquer(f, FZNX_POPUP_NON);
    });
    ASSERT_NO_FATAL_FAILURE(Clic(Page(Q86_PAGE_ETAT), FQ86_ETAT_BP_EFF_MEM));
    // Fait proves the question came up. Otherwise the checks below would also pass if the button
    // did nothing.
    EXPECT_TRUE(Reponse.Fait());
    EXPECT_EQ(Titre, "Question");
    EXPECT_EQ(Texte, "Clear the chronometer's memory?");
    EXPECT_EQ(Oui, "Yes");
    EXPECT_EQ(Non, "No");
    EXPECT_TRUE(TextesRecus().empty());
    EXPECT_EQ(ChrG.Nb, 1);
    EXPECT_EQ(sim_->Lire([](const sim::Chrono& c) { return c.EffacementsMemoire(); }), 0);
    EXPECT_EQ(Val(Page(Q86_PAGE_ETAT), FQ86_ETAT_MEM_1), 788);
}

// Sending WP 039 7 puts the simulator in state 7 before the test. Answering Yes reads the state
// (RP 039), presses four times to stop, sends the clear and reads the status again.
TEST_F(Reglages, TheMemoryClearStopsARunningChronometerClearsItAndReadsTheStatusAgain) {
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("JUMPING", ZT_MODE_B));
    // The chronometer is running (state 7): in mode B four START/STOP presses stop it.
    ZtComEmission("WP 039 7");
    ZtComAttendreAck();
    // A time in the PC's list, which goes before the chronometer is touched.
    ASSERT_NO_FATAL_FAILURE(TempsDansLaListe());
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_ETAT));
    EXPECT_EQ(Val(Page(Q86_PAGE_ETAT), FQ86_ETAT_MEM_1), 788);
    sim_->EffacerTrames();
    int ListeALaQuestion = -1;
    dlgtest::Planifie Reponse([&] {
        int f = Question();
        // The list still holds its time when the question is asked and is emptied only after Yes
        // (ChrG.Nb is 0 afterwards).
        if (f) ListeALaQuestion = ChrG.Nb;
        return f && dlgtest::Cliquer(f, FZNX_POPUP_OUI);
    });
    ASSERT_NO_FATAL_FAILURE(Clic(Page(Q86_PAGE_ETAT), FQ86_ETAT_BP_EFF_MEM));
    EXPECT_TRUE(Reponse.Fait());
    EXPECT_EQ(TextesRecus(), Attendues({{"RP 039"},
                                        Q("WC 009 008"),
                                        Q("WC 009 008"),
                                        Q("WC 009 008"),
                                        Q("WC 009 008"),
                                        {"WC 005 31416"},
                                        {"RP 025"},
                                        {"RP 038"}}));
    EXPECT_EQ(ListeALaQuestion, 1);
    EXPECT_EQ(ChrG.Nb, 0);
    // The record keeps the state read before the presses; the presses do not read it again.
    EXPECT_EQ(ZtComG.ZtComParam.EtatChrono, 7);
    EXPECT_EQ(sim_->Lire([](const sim::Chrono& c) { return c.EffacementsMemoire(); }), 1);
    // After the clear the used count is 0, so both memory fields show the full 800.
    EXPECT_EQ(Val(Page(Q86_PAGE_ETAT), FQ86_ETAT_MEM_1), 800);
    EXPECT_EQ(Val(Page(Q86_PAGE_ETAT), FQ86_ETAT_MEM_2), 800);
    EXPECT_EQ(ZtWaitFenG, -1);
    EXPECT_EQ(dlgtest::AttrPanel(Q86FIhmG, ATTR_DIMMED), 0);
    EXPECT_EQ(ZtComErreur(), 0);
}

// ---- a chronometer that stops answering ------------------------------------------------

TEST_F(Reglages, AChronometerSilentInTheMiddleOfAReadLeavesOneErrorAndAUsableProgram) {
    // The link record says 100 used, which gives 800-100 = 700 if the memory read never arrives.
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("JUMPING", ZT_MODE_A));
    ZtComG.ZtComParam.MemoireUtilisee = 100;
    // It answers the battery read, then nothing.
    sim_->FixerReponses(1);
    {
        // The object lives only inside this block, so its effect ends before the checks below.
        HorlogeRapide horloge(10); // the second read waits out its window
        ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_ETAT));
    }
    EXPECT_EQ(TextesRecus(), (std::vector<std::string>{"RP 025", "RP 038"}));
    // A single error, for the memory read that got no answer.
    EXPECT_EQ(ZtComErreur(), 1);
    // The page opened with what was read and what the link record held.
    const int e = Page(Q86_PAGE_ETAT);
    EXPECT_EQ(Q86FSetCourantG, Q86_PAGE_ETAT);
    EXPECT_EQ(Val(e, FQ86_ETAT_BAT_PCT), 80);
    // The battery was read (80 %), while the memory field comes from the 100 in the record.
    EXPECT_EQ(Val(e, FQ86_ETAT_MEM_1), 700);
    EXPECT_EQ(ZtWaitFenG, -1);
    EXPECT_EQ(dlgtest::AttrPanel(Q86FIhmG, ATTR_DIMMED), 0);

    // Until the error is shown and cleared, a further read sends nothing and waits for
    // nothing.
    sim_->EffacerTrames();
    // While the error is pending, the read button sends nothing. The 4 s bound shows it also does
    // not wait out a reply window.
    const double Debut = Timer();
    ASSERT_NO_FATAL_FAILURE(Clic(e, FQ86_ETAT_LIRE));
    EXPECT_LT(Timer() - Debut, 4.0);
    EXPECT_TRUE(TextesRecus().empty());
    EXPECT_EQ(ZtComErreur(), 1);

    // Once the error is cleared and the chronometer answers again, all works as before.
    ZtComDeplanter();
    sim_->FixerReponses(-1);
    ASSERT_NO_FATAL_FAILURE(Clic(e, FQ86_ETAT_QUIT));
    sim_->EffacerTrames();
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_ETAT));
    EXPECT_EQ(TextesRecus(), (std::vector<std::string>{"RP 025", "RP 038"}));
    // 788 again proves the memory read reached the device.
    EXPECT_EQ(Val(e, FQ86_ETAT_MEM_1), 788);
    EXPECT_EQ(ZtComErreur(), 0);
}

// ---- a chronometer gone ----------------------------------------------------------------

namespace {

// The box that came up over the main window, as the user saw it, answered at once (an
// error box with its button, a question with No).
struct BoiteVue {
    // Nom is the widget's object name, used to tell an error box from a question.
    std::string Nom, Titre, Texte;
};

// Schedules a task that, once a visible error box or question is the active panel, records it and
// answers it with the error button or with No. For any other panel it returns false and keeps
// waiting. The returned pointer is kept for the length of the test.
std::unique_ptr<dlgtest::Planifie> RepondreBoite(BoiteVue* Vue) {
    return std::make_unique<dlgtest::Planifie>([Vue] {
        const int f = GetActivePanel();
        QWidget* w = f > 0 ? PlatUiTestPanel(f) : nullptr;
        if (!w || !w->isVisible()) return false;
        const std::string Nom = w->objectName().toStdString();
        if (Nom == "FZNX_ERR") {
            *Vue = {Nom, dlgtest::Texte(f, FZNX_ERR_TITRE), dlgtest::Texte(f, FZNX_ERR_TXT)};
            return dlgtest::Cliquer(f, FZNX_ERR_VALIDER);
        }
        if (Nom == "FZNX_POPUP") {
            *Vue = {Nom, dlgtest::Texte(f, FZNX_POPUP_TITRE), dlgtest::Texte(f, FZNX_POPUP_TXT)};
            return dlgtest::Cliquer(f, FZNX_POPUP_NON);
        }
        return false;
    });
}

// What a command could change: the chronometer's values the PC holds and the time list.
struct Etat {
    // The record is compared byte for byte, the clock the same way, and the remaining fields by
    // value.
    ZtComParam Param;
    ::ZtComHorloge Horloge;
    int Mode, CtdnNum, NbTemps;
    bool operator==(const Etat& o) const {
        return std::memcmp(&Param, &o.Param, sizeof Param) == 0 &&
               std::memcmp(&Horloge, &o.Horloge, sizeof Horloge) == 0 && Mode == o.Mode &&
               CtdnNum == o.CtdnNum && NbTemps == o.NbTemps;
    }
};
// A snapshot taken before a command, compared with one taken after it.
Etat EtatActuel() {
    return {ZtComG.ZtComParam, ZtComG.ZtComHorloge, ZtComG.Mode, Q86CtdnNumG, ChrG.Nb};
}

} // namespace

// The chronometer goes away while a settings page is open. Every button that would talk
// to it says that the connection is lost and changes nothing: neither the PC's time list
// (the memory clear asks no question), nor the values the PC holds for the chronometer,
// nor the page, which stays open.
TEST_F(Reglages, WithTheChronometerGoneEveryCommandSaysSoAndChangesNothing) {
    struct Champ {
        int Ctrl;
        const char* Texte;
    };
    const struct {
        const char* Nom;
        int Edition, Mode, Ouvreur, PageOuverte;
        // Fields typed while connected leave unsent edits on the page when the link goes.
        std::vector<Champ> Avant; // typed while the chronometer was there
        int Bouton;
        // The rally number field acts on typing, so it is typed into rather than clicked.
        const char* Tape = nullptr; // typed into Bouton (a numeric field) instead of a click
    } kCas[] = {
        {"status: read",
         ZT_EDITION_JUMPING,
         ZT_MODE_A,
         FQ86_BP_SET_ETAT,
         Q86_PAGE_ETAT,
         {},
         FQ86_ETAT_LIRE},
        {"status: clear memory",
         ZT_EDITION_JUMPING,
         ZT_MODE_A,
         FQ86_BP_SET_ETAT,
         Q86_PAGE_ETAT,
         {},
         FQ86_ETAT_BP_EFF_MEM},
        {"clock from the PC",
         ZT_EDITION_JUMPING,
         ZT_MODE_DATE,
         FQ86_BP_SET_SYNC,
         Q86_PAGE_SYNC,
         {},
         FQ86_SYNC_DATE_BP_PC},
        {"clock typed",
         ZT_EDITION_JUMPING,
         ZT_MODE_DATE,
         FQ86_BP_SET_SYNC,
         Q86_PAGE_SYNC,
         {{FQ86_SYNC_HEURE, "8"}},
         FQ86_SYNC_DATE_BP_MANU},
        {"clock typed, synchro button",
         ZT_EDITION_JUMPING,
         ZT_MODE_DATE,
         FQ86_BP_SET_SYNC,
         Q86_PAGE_SYNC,
         {{FQ86_SYNC_MIN, "7"}},
         FQ86_SYNC_DATE_BP_SYNC},
        {"time synchronisation",
         ZT_EDITION_JUMPING,
         ZT_MODE_TIME,
         FQ86_BP_SET_SYNC,
         Q86_PAGE_SYNC,
         {},
         FQ86_SYNC_TIME_BP},
        {"start and read the clock",
         ZT_EDITION_JUMPING,
         ZT_MODE_TIME,
         FQ86_BP_SET_SYNC,
         Q86_PAGE_SYNC,
         {},
         FQ86_SYNC_TIME_BP_SYNC},
        {"lock time",
         ZT_EDITION_JUMPING,
         ZT_MODE_A,
         FQ86_BP_SET_PARAM,
         Q86_PAGE_PARAM,
         {{FQ86_PARAM_DUREE_LOCK, "1.23"}},
         FQ86_PARAM_BP_LOCK},
        {"countdowns",
         ZT_EDITION_ATHLETICS,
         ZT_MODE_B,
         FQ86_BP_SET_PARAM,
         Q86_PAGE_PARAM,
         {{kM1, "4"}},
         FQ86_PARAM_CTDN_BP},
        {"sport parameter",
         ZT_EDITION_ATHLETICS,
         ZT_MODE_B,
         FQ86_BP_SET_PARAM,
         Q86_PAGE_PARAM,
         {{FQ86_PARAM_VAL_1, "6"}},
         FQ86_PARAM_BP_1},
        {"rally countdown number",
         ZT_EDITION_RALLY,
         ZT_MODE_B,
         FQ86_BP_SET_PARAM,
         Q86_PAGE_PARAM,
         {},
         FQ86_PARAM_CTDN_NUM,
         "5"},
    };
    for (const auto& c : kCas) {
        SCOPED_TRACE(c.Nom);
        // A fresh chronometer for each case, since the case before made its own disappear.
        ASSERT_NO_FATAL_FAILURE(ConnecterChrono(kNomsEditions[c.Edition], c.Mode));
        Cas(c.Edition, c.Mode);
        // The main window shows the link again (the case before left it not connected).
        Q86InitAff(0, 1);
        ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, c.Ouvreur));
        ASSERT_EQ(Q86FSetCourantG, c.PageOuverte);
        const int p = Page(c.PageOuverte);
        for (const Champ& f : c.Avant)
            ASSERT_NO_FATAL_FAILURE(Taper(p, f.Ctrl, f.Texte));
        // The list is emptied and given exactly one time, so a memory clear that ran would show as
        // an empty list.
        ZtChrEffacer();
        ASSERT_NO_FATAL_FAILURE(TempsDansLaListe());

        // Gone: the link says so once; that box has been shown and answered.
        sim_->Disparaitre();
        // Events are pumped for up to 5 s until the link reports no connection.
        ASSERT_TRUE(Pomper([] { return ZtComG.TypeCom == 0; }, 5.0));
        EXPECT_EQ(ZtComErreur(), 1);
        // The error of the loss is cleared so that the box of the command itself can be observed.
        ZtComDeplanter();
        // The clock from the PC would otherwise wait for the next minute of this clock.
        HorlogeEssai h;
        // A step of 5 seconds from 10:59:50 keeps the wait short if the clock button waited for
        // the minute.
        h.T = {10, 59, 50, 15, 12, 2026};
        h.Pas = 5;
        h.Sim = sim_;
        gHorloge = &h;
        Q86FSetHorlogePcG = LireHorlogeEssai;

        const Etat Avant = EtatActuel();
        BoiteVue Vue;
        auto Reponse = RepondreBoite(&Vue);
        if (c.Tape) {
            ASSERT_NO_FATAL_FAILURE(Taper(p, c.Bouton, c.Tape));
        } else {
            ASSERT_NO_FATAL_FAILURE(Clic(p, c.Bouton));
        }
        // A command must show a box. Its absence would mean the button was ignored in silence.
        EXPECT_TRUE(Reponse->Fait()) << "no box came up";
        EXPECT_EQ(Vue.Nom, "FZNX_ERR");
        EXPECT_EQ(Vue.Titre, "M3"); // the link's own texts of a lost connection
        EXPECT_EQ(Vue.Texte, "M16");
        EXPECT_TRUE(EtatActuel() == Avant);
        EXPECT_EQ(ChrG.Nb, 1);
        EXPECT_EQ(Q86FSetCourantG, c.PageOuverte);
        if (c.Tape) {
            // The typed rally number goes back to the one held before, since it could not be read.
            EXPECT_EQ(Val(p, c.Bouton), Avant.CtdnNum);
        }
        EXPECT_EQ(ZtWaitFenG, -1);
        EXPECT_EQ(dlgtest::AttrPanel(Q86FIhmG, ATTR_DIMMED), 0);
        // Answering the command's box leaves no error pending.
        EXPECT_EQ(ZtComErreur(), 0);
        gHorloge = nullptr;
        // The system clock hook is put back before gHorloge stops pointing at this case's clock.
        Q86FSetHorlogePcG = Q86FSetHorlogeSysteme;
        // Each page closes with its own quit button.
        ASSERT_NO_FATAL_FAILURE(Clic(p, c.PageOuverte == Q86_PAGE_SYNC   ? FQ86_SYNC_QUIT
                                        : c.PageOuverte == Q86_PAGE_ETAT ? FQ86_ETAT_QUIT
                                                                         : FQ86_PARAM_QUIT));
    }
}

// A loss not yet told has its one box from the background task: a command pressed before
// it shows none of its own, and still changes nothing.
TEST_F(Reglages, ALossNotYetToldIsNotToldTwice) {
    // Here the error of the loss is left pending, so no box must appear for the command.
    ASSERT_NO_FATAL_FAILURE(ConnecterChrono("JUMPING", ZT_MODE_A));
    ASSERT_NO_FATAL_FAILURE(TempsDansLaListe());
    ASSERT_NO_FATAL_FAILURE(Clic(Q86FIhmG, FQ86_BP_SET_ETAT));
    sim_->Disparaitre();
    ASSERT_TRUE(Pomper([] { return ZtComG.TypeCom == 0; }, 5.0));
    const Etat Avant = EtatActuel();
    BoiteVue Vue;
    auto Reponse = RepondreBoite(&Vue);
    ASSERT_NO_FATAL_FAILURE(Clic(Page(Q86_PAGE_ETAT), FQ86_ETAT_BP_EFF_MEM));
    // Gives the scheduled task twenty rounds of events to catch any box, before checking that none
    // came up.
    for (int i = 0; i < 20; ++i)
        ProcessSystemEvents();
    EXPECT_FALSE(Reponse->Fait()) << Vue.Nom << ": " << Vue.Texte;
    EXPECT_TRUE(EtatActuel() == Avant);
    EXPECT_EQ(ChrG.Nb, 1);
    // The loss's own error is still there to be told once.
    EXPECT_EQ(ZtComErreur(), 1);
}
