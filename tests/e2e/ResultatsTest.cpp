// Results sent by the simulated chronometer in each sport edition and in several modes:
// the rows the time list shows with its derived rows, then the race table once the race
// window is opened with its toggle; numbers 0, 9999 and above 9999 on the way.
#include "E2eEssai.h"

using namespace e2e;
using progtest::Panel;
using progtest::Photo;

namespace {

using R = std::vector<std::string>;

// One run of the test: the edition and mode the program starts in, the lines the simulated
// chronometer sends, and the rows expected afterwards in the time table and in the race table,
// each row one text as Joindre gives it.
struct Cas {
    const char* Nom;
    const char* Edition;
    int Mode;
    R Lignes; // what the chronometer sends
    R Temps;  // the time table afterwards, one text per row
    R Course; // the race table afterwards
};

// googletest prints a failing parameter through PrintTo; printing only Nom keeps the three vectors
// out of the failure message.
void PrintTo(const Cas& c, std::ostream* os) {
    *os << c.Nom;
}

// The rows expected need not match the lines sent one for one. WinterB shows a third row of 30.00,
// which is 1:10.00 minus 40.00. RallyA's DT row gives 10:05:30.50 minus 10:00:00.00 = 5:30.50.
// PilotA's race table ends the first flight at 14:00:00 plus 12:31 = 14:12:31. JumpingA sends
// three results but expects two rows, and CircuitA's zero time adds none.
const Cas kCas[] = {
    {"JumpingA",
     "JUMPING",
     ZT_MODE_A,
     {Resultat("RR", 2, 5, "00:01:05.25000"), Resultat("IR", 3, 6, "00:00:31.50000"),
      Resultat("RR", 11, 7, "00:01:10.00000")},
     {" R|    5||               65.25", "IR|    6||               31.50"},
     {"    5||||||         65.25", "    6||||||         31.50"}},
    {"WinterB",
     "WINTER",
     ZT_MODE_B,
     {Resultat("IR", 2, 8, "00:00:40.00000"), Resultat("RR", 3, 8, "00:01:10.00000")},
     {"ST|    8||               40.00", " R|    8||          1 : 10.00",
      "|    8||               30.00"},
     {"    8||||BEST||      30.00"}},
    {"CircuitA",
     "CIRCUIT",
     ZT_MODE_A,
     {Resultat("IR", 3, 12, "00:00:42.25000"), Resultat("IR", 3, 12, "00:00:00.00000")},
     {"IR|    3|12|               42.25"},
     {" 3-12||||BEST||      42.25"}},
    {"IndustryC",
     "INDUSTRY",
     ZT_MODE_C,
     {Resultat("RR", 2, 5, "00:02:03.45000"), Resultat("IR", 3, 6, "00:02:04.00000")},
     {" R|    5||          2 : 03.45", "|p/min||0.97", "|p/h||58.32",
      "IR|    6||          2 : 04.00"},
     {"    5||||58.32|0.97|    2:03.45"}},
    {"RallyA",
     "RALLY",
     ZT_MODE_A,
     {Resultat("RR", 4, 21, "10:00:00.00000"), Resultat("RR", 10, 21, "10:05:30.50000")},
     {"IT|   21|| 10 : 00 : 00.00", " R|   21|| 10 : 05 : 30.50", "DT|   21||          5 : 30.50"},
     {"   21|||| 10:00:00.00| 10:05:30.50|    5:30.50"}},
    {"AthleticsC",
     "ATHLETICS",
     ZT_MODE_C,
     {Resultat("RR", 101, 5, "00:00:10.00000"), Resultat("IR", 102, 5, "00:00:11.00000"),
      Resultat("RR", 103, 5, "00:00:12.00000")},
     {" R|    5||01 / 01 ", "IR|    5||               11.00", " R|    5||01 / 03 "},
     {"    5||||01 / 01 |      10.00|21.3", "    5||||01 / 03 |      12.00|22.1"}},
    {"SwimmingB",
     "SWIMMING",
     ZT_MODE_B,
     {Resultat("RR", 101, 1, "00:00:31.00000"), Resultat("RR", 101, 2, "00:00:30.00000"),
      Resultat("RR", 102, 2, "00:01:05.00000"), Resultat("RR", 102, 1, "00:01:02.50000")},
     {" 1", "|    1| 2|               30.00", "|    1| 1|               31.00",
      "||D|                -1.00", "|    2| 1|               31.50",
      "|    2| 2|               35.00", "||D|                -3.50"},
     {" 1 RUN", " 1-01||||Total :|WIN|    1:02.50", " 1-02||||Total :|      -2.50|    1:05.00",
      " 1-02||||01|WIN|      30.00", " 1-01||||01|      -1.00|      31.00",
      " 1-01||||02|WIN|      31.50", " 1-02||||02|      -3.50|      35.00"}},
    {"PilotA",
     "PILOT",
     ZT_MODE_A,
     // Each take-off clock opens a flight; the result after it is the flight's time.
     {"!T 14:00:00 10/03/16", Resultat("RR", 2, 1, "00:12:31.00000"), "!T 14:20:00 10/03/16",
      Resultat("RR", 4, 2, "00:08:15.00000")},
     {"!T||| 14 : 00 : 00", " R|    1||        12 : 31", "!T||| 14 : 20 : 00",
      " R|    2||          8 : 15"},
     {"    1|10/03/16||| 14:00:00| 14:12:31|   12:31",
      "    2|10/03/16||| 14:20:00| 14:28:15|    8:15"}},
};

// Banc starts the program and the simulated chronometer; the parameter gives one Cas for each
// instance.
class Resultats : public Banc, public ::testing::WithParamInterface<Cas> {};

TEST_P(Resultats, ReachTheTimeListAndTheRaceTable) {
    const Cas& c = GetParam();
    // A fatal failure inside Demarrer stops the test here, before any scenario is built on a
    // program that did not start.
    ASSERT_NO_FATAL_FAILURE(Demarrer(c.Edition, c.Mode));
    Scenario s;
    Connecter(s);
    Envoyer(s, c.Lignes);
    R temps, course;
    int ongletCourse = -1;
    // The time table is read before the race window opens, so it holds only what the results
    // produced in the main window.
    s.Etape("main window photo", [&] {
        temps = Joindre(ListeTemps());
        Photo("FQ86", (std::string("e2e_connected_") + c.Edition).c_str());
        return true;
    });
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    // The toggle's click is handled in a later turn, so this step keeps retrying until the race
    // window exists. It then reads the toggle and the race table together, once.
    s.Etape("race window", Jusqua("the race window", [&] {
                // Returning false makes Jusqua try again on a later turn.
                if (Panel("FQ86R") <= 0) return false;
                GetCtrlVal(Q86FIhmG, FQ86_BP_AT, &ongletCourse);
                course = Joindre(TableCourse());
                Photo("FQ86R", (std::string("e2e_race_") + c.Nom).c_str());
                return true;
            }));
    // Its own quit button hides it and puts the toggle back.
    int ongletApres = -1;
    s.Etape("race quit", Clic("FQ86R", FQ86R_QUITTER));
    s.Etape("race window hidden", Jusqua("the race window hidden", [&] {
                GetCtrlVal(Q86FIhmG, FQ86_BP_AT, &ongletApres);
                // Both conditions are needed: the quit button must hide the window and also put
                // the toggle back to 0.
                return Panel("FQ86R") == 0 && ongletApres == 0;
            }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    // No case expects an error box, including the numbers 0 and above 9999.
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(temps, c.Temps);
    EXPECT_EQ(course, c.Course);
    // The toggle reads 1 while the race window is shown and 0 after its quit button.
    EXPECT_EQ(ongletCourse, 1);
    EXPECT_EQ(ongletApres, 0);
}

// Instances are named by Nom, so each Nom must be unique and a valid googletest name.
INSTANTIATE_TEST_SUITE_P(Editions, Resultats, ::testing::ValuesIn(kCas),
                         [](const ::testing::TestParamInfo<Cas>& i) { return i.param.Nom; });

} // namespace
