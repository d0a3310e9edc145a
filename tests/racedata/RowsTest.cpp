// The rows of the race table, on the real race window: what each cell of a row shows in
// every mode and sport edition, the winner rule, the competitor's names, the computed
// values, and the colours and sizes of appended rows.
#include <QTableView>

#include "RaceDataSupport.h"

namespace {

using rd::Cellule;
using rd::Fond;
using rd::Sec;
using rd::T;

// One expected cell of the appended row: its column, from 1 to 9, and the text it must show.
struct Cellules {
    int Colonne;
    const char* Texte;
};

// One case of the cell test: the mode and sport edition the window is prepared with, the record
// that is appended, and the cells that must be filled. Fond is compared with the background of
// columns 1 and 9, and Couleur is passed to Q86RaceAjouterLigne.
struct CasLigne {
    const char* Nom;
    int Mode;
    int Edition;
    Q86RaceCr Rec;
    std::vector<Cellules> Attendu; // every other cell of columns 1 to 9 is empty
    int Fond = 0;                  // 0: the default of a first row, light grey
    int Couleur = 0;               // the colour the row is appended with
};

// Builds a record whose other fields stay zero through the value-initialisation, so a case only
// sets what its cells depend on; Rang and Aux default to 0.
Q86RaceCr Rec(int Num, int Code, ZtChrTime TTemps, int Rang = 0, int Aux = 0) {
    Q86RaceCr r{};
    r.Num = Num;
    r.Code = Code;
    r.TTemps = TTemps;
    r.Rang = Rang;
    r.Aux = Aux;
    return r;
}

// Takes the record by value and returns the changed copy, so it wraps a Rec call inline; the first
// intermediate defaults to a zero time, which leaves it as Rec made it.
Q86RaceCr Avec(Q86RaceCr r, ZtChrTime TDepart, ZtChrTime TEcart, ZtChrTime Inter0 = {}) {
    r.TDepart = TDepart;
    r.TEcart = TEcart;
    r.TInter[0] = Inter0;
    return r;
}

// Competitors of every case: 12 twice (the first one counts), 3, 17 and 9999.
void Concurrents() {
    // Number 9999 is registered as well, yet the event rows with that number expect no names, so
    // the number alone does not make the names appear there.
    rd::AjouterConcurrent(12, "Martin", "Paul", "BE");
    rd::AjouterConcurrent(3, "Dupont", "Anne", "FR");
    rd::AjouterConcurrent(12, "Second", "Jean", "CH");
    rd::AjouterConcurrent(17, "Pilote", "Marc", "DE");
    rd::AjouterConcurrent(9999, "Event", "None", "XX");
}

// Built once on the first call and returned by reference; the cases are grouped by mode, and
// within a mode each edition shows its own columns, so a change in one edition's layout should
// fail only the cases of that edition.
const std::vector<CasLigne>& Cas() {
    // A value-initialised time, used where a field must count as zero: a zero lap time leaves
    // column 6 empty in swimming C, and a zero net time leaves both rates empty in industry C.
    static const ZtChrTime Zero{};
    // The expected texts read the second argument of Sec as hundred-thousandths of a second:
    // Sec(62, 50000) shows "1:02.50", Sec(7, 5000) shows "7.05", and 12678 shows as ".12", cut and
    // not rounded. Numbers are right-aligned in five characters. In the swimming average row, 1.67
    // is 100 over Aux 60, 15.0 is Aux 60 over Code 4, and 37.70 is Aux 60 per minute of 95.5 s. In
    // athletics C, Code 1029 splits into 10 and 29 by hundreds.
    static const std::vector<CasLigne> c = {
        // ---- stopwatch, time, CD ----
        {"stopwatch: lap and split",
         ZT_MODE_STOPWATCH,
         ZT_EDITION_WINTER,
         Avec(Rec(12, 1, Sec(62, 50000)), Sec(9), Sec(7, 5000)),
         {{1, "   12"},
          {2, "Martin"},
          {3, "Paul"},
          {4, "BE"},
          {6, "       7.05"},
          {7, "    1:02.50"}}},
        {"time: start and net time",
         ZT_MODE_TIME,
         ZT_EDITION_RALLY,
         Avec(Rec(3, 1, Sec(10, 50000)), T(12, 5, 0), Sec(1)),
         {{1, "    3"},
          {2, "Dupont"},
          {3, "Anne"},
          {4, "FR"},
          {5, " 12:05:00.00"},
          {7, "      10.50"}}},
        {"time: event record with code 10 reads STOP and has no names",
         ZT_MODE_TIME,
         ZT_EDITION_JUMPING,
         Rec(9999, 10, Sec(4)),
         {{1, "STOP"}, {7, "       4.00"}}},
        {"time: event record with code 3 has an empty number",
         ZT_MODE_TIME,
         ZT_EDITION_JUMPING,
         Rec(9999, 3, Sec(4)),
         {{7, "       4.00"}}},
        {"mode CD: the number and the names only",
         ZT_MODE_CD,
         ZT_EDITION_WINTER,
         Avec(Rec(12, 1, Sec(50), 1), Sec(1), Sec(2), Sec(3)),
         {{1, "   12"}, {2, "Martin"}, {3, "Paul"}, {4, "BE"}}},
        {"a negative number matches no competitor",
         ZT_MODE_CD,
         ZT_EDITION_WINTER,
         Rec(-5, 1, Sec(50)),
         {{1, "   -5"}}},
        // ---- mode A ----
        {"pilot A: times without decimals, the start date, no names",
         ZT_MODE_A,
         ZT_EDITION_PILOT,
         Avec(Rec(17, 2, T(1, 30, 0, 50000)), T(10, 0, 0, 0, 6000), Zero, T(11, 30, 0, 50000)),
         {{1, "   17"}, {2, "05/06/16"}, {5, " 10:00:00"}, {6, " 11:30:00"}, {7, " 1:30:00"}}},
        {"pilot A: number 0 has an empty number, day 0 is 01/01/ 0",
         ZT_MODE_A,
         ZT_EDITION_PILOT,
         Avec(Rec(0, 0, Zero), T(9, 0, 0), Zero),
         {{2, "01/01/ 0"}, {5, " 9:00:00"}}},
        {"pilot A: a day past the calendar leaves the date empty",
         ZT_MODE_A,
         ZT_EDITION_PILOT,
         Avec(Rec(4, 0, Zero), T(9, 0, 0, 0, 23376), Zero),
         {{1, "    4"}, {5, " 9:00:00"}}},
        {"pilot A: a negative day number reads as the calendar gives it",
         ZT_MODE_A,
         ZT_EDITION_PILOT,
         Avec(Rec(4, 0, Zero), T(9, 0, 0, 0, -1), Zero),
         {{1, "    4"}, {2, "00/01/ 0"}, {5, " 9:00:00"}}},
        {"pilot A: a day number far below 0",
         ZT_MODE_A,
         ZT_EDITION_PILOT,
         Avec(Rec(4, 0, Zero), T(9, 0, 0, 0, -5), Zero),
         {{1, "    4"}, {2, "-4/01/ 0"}, {5, " 9:00:00"}}},
        {"pilot A: the last day of the calendar",
         ZT_MODE_A,
         ZT_EDITION_PILOT,
         Avec(Rec(4, 0, Zero), T(9, 0, 0, 0, 23375), Zero),
         {{1, "    4"}, {2, "31/12/63"}, {5, " 9:00:00"}}},
        {"swimming A: a lap of a 25 m pool",
         ZT_MODE_A,
         ZT_EDITION_SWIMMING,
         Rec(3, 4, Sec(20, 50000), 0, 15),
         {{1, " 3-04"},
          {2, "Dupont"},
          {3, "Anne"},
          {4, "FR"},
          {5, "  100"},
          {6, "15"},
          {7, "      20.50"}}},
        {"swimming A: a swimmer's total row",
         ZT_MODE_A,
         ZT_EDITION_SWIMMING,
         Rec(3, 4, Sec(95, 50000), -1, 60),
         {{1, " 3 Total"},
          {2, "Dupont"},
          {3, "Anne"},
          {4, "FR"},
          {5, "  100"},
          {6, "60"},
          {7, "    1:35.50"}},
         ZTCHR_JAUNE,
         ZTCHR_JAUNE},
        {"swimming A: the average row",
         ZT_MODE_A,
         ZT_EDITION_SWIMMING,
         Rec(3, 4, Sec(95, 50000), -2, 60),
         {{1, " 3 Moy."},
          {2, "Dupont"},
          {3, "Anne"},
          {4, "FR"},
          {5, " 1.67"},
          {6, " 15.0"},
          {7, "37.70"}},
         ZTCHR_JAUNE,
         ZTCHR_JAUNE},
        {"swimming A: an average row without strokes, laps or time",
         ZT_MODE_A,
         ZT_EDITION_SWIMMING,
         Rec(5, 0, Zero, -2, 0),
         {{1, " 5 Moy."}}},
        {"athletics A: finish and four intermediates",
         ZT_MODE_A,
         ZT_EDITION_ATHLETICS,
         [] {
             // A finish of 80 s goes to column 5 as "1:20.00", and the four intermediates of 10,
             // 20, 30 and 40 s go to columns 6 to 9 in order.
             Q86RaceCr r = Rec(3, 1, Sec(80));
             // All four TInter entries are set here, because Avec only fills the first.
             for (int k = 0; k < 4; ++k)
                 r.TInter[k] = Sec(10 * (k + 1));
             // The lambda runs once, while the static table is built, and yields the record it
             // filled.
             return r;
         }(),
         {{1, "    3"},
          {2, "Dupont"},
          {3, "Anne"},
          {4, "FR"},
          {5, "    1:20.00"},
          {6, "      10.00"},
          {7, "      20.00"},
          {8, "      30.00"},
          {9, "      40.00"}}},
        {"rally A: an early finish shows its delta with '-'",
         ZT_MODE_A,
         ZT_EDITION_RALLY,
         Avec(Rec(4, 10, T(0, 59, 58), 0, -1), T(1, 0, 0), Sec(2)),
         {{1, "    4"}, {5, " 1:00:00.00"}, {6, "   59:58.00"}, {7, "      -2.00"}}},
        {"rally A: a late finish shows its delta with a blank",
         ZT_MODE_A,
         ZT_EDITION_RALLY,
         Avec(Rec(4, 10, T(1, 0, 2)), T(1, 0, 0), Sec(2)),
         {{1, "    4"}, {5, " 1:00:00.00"}, {6, " 1:00:02.00"}, {7, "       2.00"}}},
        {"circuit A: number and lap, rank and gap",
         ZT_MODE_A,
         ZT_EDITION_CIRCUIT,
         Avec(Rec(12, 3, Sec(62, 50000), 2), Zero, Sec(1, 50000)),
         {{1, "12-03"},
          {2, "Martin"},
          {3, "Paul"},
          {4, "BE"},
          {5, "2"},
          {6, "       1.50"},
          {7, "    1:02.50"}}},
        {"circuit A: the winner reads BEST, without gap, on yellow",
         ZT_MODE_A,
         ZT_EDITION_CIRCUIT,
         Avec(Rec(12, 3, Sec(61), 1), Zero, Sec(1)),
         {{1, "12-03"}, {2, "Martin"}, {3, "Paul"}, {4, "BE"}, {5, "BEST"}, {7, "    1:01.00"}},
         ZTCHR_JAUNE},
        {"winter A: the winner keeps its intermediate time",
         ZT_MODE_A,
         ZT_EDITION_WINTER,
         Avec(Rec(3, 1, Sec(61), 1), Zero, Sec(2), Sec(30)),
         {{1, "    3"},
          {2, "Dupont"},
          {3, "Anne"},
          {4, "FR"},
          {5, "BEST"},
          {6, "      30.00"},
          {7, "    1:01.00"}},
         ZTCHR_JAUNE},
        {"winter A: another rank",
         ZT_MODE_A,
         ZT_EDITION_WINTER,
         Avec(Rec(3, 1, Sec(61), 7), Zero, Sec(2), Sec(30)),
         {{1, "    3"},
          {2, "Dupont"},
          {3, "Anne"},
          {4, "FR"},
          {5, "7"},
          {6, "      30.00"},
          {7, "    1:01.00"}}},
        {"jumping A: the result in whole seconds",
         ZT_MODE_A,
         ZT_EDITION_JUMPING,
         Rec(5, 1, T(0, 1, 5, 12678)),
         {{1, "    5"}, {7, "         65.12"}}},
        {"industry A: the result in minutes",
         ZT_MODE_A,
         ZT_EDITION_INDUSTRY,
         Rec(5, 1, T(0, 1, 30)),
         {{1, "    5"}, {7, "             1.5000"}}},
        // ---- mode B ----
        {"swimming B: a run's header row",
         ZT_MODE_B,
         ZT_EDITION_SWIMMING,
         Rec(0, 0, Zero, -1, 2),
         {{1, " 2 RUN"}},
         ZTCHR_JAUNE,
         ZTCHR_JAUNE},
        {"swimming B: a winning total",
         ZT_MODE_B,
         ZT_EDITION_SWIMMING,
         Rec(1, 0, Sec(62), -2, 2),
         {{1, " 2-01"}, {5, "Total :"}, {6, "WIN"}, {7, "    1:02.00"}}},
        {"swimming B: a crossing with a positive delta",
         ZT_MODE_B,
         ZT_EDITION_SWIMMING,
         Avec(Rec(2, 7, Sec(31, 50000), 0, 3), Zero, Sec(1, 50000)),
         {{1, " 3-02"}, {5, "07"}, {6, "      -1.50"}, {7, "      31.50"}}},
        {"rally B: start and net time",
         ZT_MODE_B,
         ZT_EDITION_RALLY,
         Avec(Rec(3, 2, Sec(40)), Sec(30), Zero),
         {{1, "    3"},
          {2, "Dupont"},
          {3, "Anne"},
          {4, "FR"},
          {6, "      30.00"},
          {7, "      40.00"}}},
        {"winter B: the winner has no gap",
         ZT_MODE_B,
         ZT_EDITION_WINTER,
         Avec(Rec(3, 2, Sec(40), 1), Zero, Sec(3), Sec(4)),
         {{1, "    3"}, {2, "Dupont"}, {3, "Anne"}, {4, "FR"}, {5, "BEST"}, {7, "      40.00"}},
         ZTCHR_JAUNE},
        {"circuit B: rank and gap",
         ZT_MODE_B,
         ZT_EDITION_CIRCUIT,
         Avec(Rec(3, 2, Sec(40), 2), Zero, Sec(3), Sec(4)),
         {{1, "    3"},
          {2, "Dupont"},
          {3, "Anne"},
          {4, "FR"},
          {5, "2"},
          {6, "       3.00"},
          {7, "      40.00"}}},
        {"jumping B: an event record has no intermediate",
         ZT_MODE_B,
         ZT_EDITION_JUMPING,
         Avec(Rec(9999, 10, T(0, 1, 5, 12678)), Zero, Zero, Sec(20)),
         {{1, "STOP"}, {7, "         65.12"}}},
        {"pilot B: intermediate and result, no names",
         ZT_MODE_B,
         ZT_EDITION_PILOT,
         Avec(Rec(17, 2, Sec(40)), Zero, Zero, Sec(20)),
         {{1, "   17"}, {6, "      20.00"}, {7, "      40.00"}}},
        // ---- mode C ----
        {"swimming C: a header row",
         ZT_MODE_C,
         ZT_EDITION_SWIMMING,
         Avec(Rec(0, 3, Zero, -1), Zero, Sec(1)),
         {{1, " 3 RUN"}},
         ZTCHR_JAUNE,
         ZTCHR_JAUNE},
        {"swimming C: a lap with its lap time",
         ZT_MODE_C,
         ZT_EDITION_SWIMMING,
         Avec(Rec(2, 3, Sec(50)), Zero, Sec(24)),
         {{1, " 3-02"}, {6, "      24.00"}, {7, "      50.00"}}},
        {"swimming C: a zero lap time leaves column 6 empty",
         ZT_MODE_C,
         ZT_EDITION_SWIMMING,
         Rec(1, 3, Sec(26)),
         {{1, " 3-01"}, {7, "      26.00"}}},
        {"athletics C: level 10, shuttle 29",
         ZT_MODE_C,
         ZT_EDITION_ATHLETICS,
         Rec(3, 1029, Sec(45)),
         {{1, "    3"},
          {2, "Dupont"},
          {3, "Anne"},
          {4, "FR"},
          {5, "10 / 29 "},
          {6, "      45.00"},
          {7, "55.3"}}},
        {"athletics C: level 1, shuttle 13",
         ZT_MODE_C,
         ZT_EDITION_ATHLETICS,
         Rec(5, 113, Sec(45)),
         {{1, "    5"}, {5, "01 / 13 "}, {6, "      45.00"}, {7, "25.6"}}},
        {"athletics C: level 0 has no VO2max",
         ZT_MODE_C,
         ZT_EDITION_ATHLETICS,
         Rec(5, 50, Sec(45)),
         {{1, "    5"}, {5, "00 / 50 "}, {6, "      45.00"}, {7, "0.0"}}},
        {"athletics C: level 24 has no VO2max",
         ZT_MODE_C,
         ZT_EDITION_ATHLETICS,
         Rec(5, 2400, Sec(45)),
         {{1, "    5"}, {5, "24 / 00 "}, {6, "      45.00"}, {7, "0.0"}}},
        {"industry C: pieces per hour and per minute",
         ZT_MODE_C,
         ZT_EDITION_INDUSTRY,
         Rec(5, 120, Sec(60)),
         {{1, "    5"}, {5, "7200.00"}, {6, "120.00"}, {7, "    1:00.00"}}},
        {"industry C: a zero net time leaves the rates empty",
         ZT_MODE_C,
         ZT_EDITION_INDUSTRY,
         Rec(5, 120, Zero),
         {{1, "    5"}}},
        {"rally C: start, end and net time",
         ZT_MODE_C,
         ZT_EDITION_RALLY,
         Avec(Rec(3, 2, T(0, 45, 30, 25000)), T(10, 0, 0), Zero, T(10, 45, 30, 25000)),
         {{1, "    3"},
          {2, "Dupont"},
          {3, "Anne"},
          {4, "FR"},
          {5, " 10:00:00.00"},
          {6, " 10:45:30.25"},
          {7, "   45:30.25"}}},
        {"winter C: the gap to the first record",
         ZT_MODE_C,
         ZT_EDITION_WINTER,
         Avec(Rec(3, 2, Sec(40)), Zero, Sec(3), Sec(4)),
         {{1, "    3"},
          {2, "Dupont"},
          {3, "Anne"},
          {4, "FR"},
          {6, "       3.00"},
          {7, "      40.00"}}},
        {"winter C: an event record has no gap",
         ZT_MODE_C,
         ZT_EDITION_WINTER,
         Avec(Rec(9999, 5, Sec(40)), Zero, Sec(3), Sec(4)),
         {{1, "CD"}, {7, "      40.00"}}},
        {"circuit C: the last intermediate",
         ZT_MODE_C,
         ZT_EDITION_CIRCUIT,
         Avec(Rec(12, 2, Sec(40)), Zero, Sec(3), Sec(4)),
         {{1, "   12"},
          {2, "Martin"},
          {3, "Paul"},
          {4, "BE"},
          {6, "       4.00"},
          {7, "      40.00"}}},
        {"jumping C: an event record has no intermediate",
         ZT_MODE_C,
         ZT_EDITION_JUMPING,
         Avec(Rec(9999, 8, T(0, 1, 5, 12678)), Zero, Zero, Sec(20)),
         {{1, "PAUSE"}, {7, "         65.12"}}},
    };
    // The reference stays valid after the return because the vector is a function-local static.
    return c;
}

// Each case runs on a freshly prepared window and registers the competitors again after Preparer,
// so the cases do not depend on their order in the table.
TEST(RaceRows, EveryCellOfEachModeAndEdition) {
    for (const CasLigne& c : Cas()) {
        SCOPED_TRACE(c.Nom);
        rd::Preparer(c.Mode, c.Edition);
        Concurrents();
        // Empties the table so that the appended row becomes row 1, which the assertion on the
        // return value below checks.
        DeleteTableRows(Q86RaceFenG, FQ86R_TAB, 1, -1);
        // A copy, because Q86RaceAjouterLigne takes a non-const pointer and the table is const.
        Q86RaceCr r = c.Rec;
        ASSERT_EQ(Q86RaceAjouterLigne(&r, c.Couleur), 1);
        // A column with no entry in Attendu is expected to be empty; if two entries name the same
        // column, the last one wins.
        for (int col = 1; col <= 9; ++col) {
            std::string Attendu;
            for (const Cellules& e : c.Attendu)
                if (e.Colonne == col) Attendu = e.Texte;
            EXPECT_EQ(Cellule(1, col), Attendu) << "column " << col;
        }
        // A case whose Fond is 0 expects the light grey of a first row; both end columns are
        // checked, so the whole row must be painted.
        EXPECT_EQ(Fond(1, 1), c.Fond ? c.Fond : ZTCHR_GRIS);
        EXPECT_EQ(Fond(1, 9), c.Fond ? c.Fond : ZTCHR_GRIS);
    }
}

// Appends the same record five times with the colours below. Colour 0 alternates the background by
// position: odd rows grey, even rows white. Row 5 comes back to grey after the coloured row 4, so
// the alternation follows the row number and not the previous row's colour.
TEST(RaceRows, AppendedRowsAlternateAndHaveTheirSize) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_JUMPING);
    DeleteTableRows(Q86RaceFenG, FQ86R_TAB, 1, -1);
    Q86RaceCr r = Rec(5, 1, Sec(3));
    // The return value is the new row count, 1 to 5 here.
    const int Couleurs[] = {0, 0, 0, 0x123456, 0};
    const int Fonds[] = {ZTCHR_GRIS, ZTCHR_BLANC, ZTCHR_GRIS, 0x123456, ZTCHR_GRIS};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Q86RaceAjouterLigne(&r, Couleurs[i]), i + 1);
    QTableView* t = rd::Table();
    ASSERT_NE(t, nullptr);
    for (int l = 1; l <= 5; ++l) {
        SCOPED_TRACE(l);
        // rowHeight counts rows from 0, while the table functions count them from 1.
        EXPECT_EQ(t->rowHeight(l - 1), 16);
        for (int col = 1; col <= 9; ++col) {
            EXPECT_EQ(Fond(l, col), Fonds[l - 1]) << col;
            int Taille = 0;
            // MakePoint takes the column first and the row second.
            GetTableCellAttribute(Q86RaceFenG, FQ86R_TAB, MakePoint(col, l), ATTR_TEXT_POINT_SIZE,
                                  &Taille);
            EXPECT_EQ(Taille, 11) << col;
        }
    }
}

// The count, not what was registered, bounds the search: with Q86RaceNbConcurrentG at 0, number 12
// finds no name although it was registered.
TEST(RaceRows, NoCompetitorCountMeansNoNames) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_JUMPING);
    Concurrents();
    Q86RaceNbConcurrentG = 0;
    DeleteTableRows(Q86RaceFenG, FQ86R_TAB, 1, -1);
    Q86RaceCr r = Rec(12, 1, Sec(3));
    Q86RaceAjouterLigne(&r, 0);
    EXPECT_EQ(Cellule(1, 2), "");
    // Only the first entries up to the count are searched.
    Q86RaceNbConcurrentG = 1;
    // Number 3 was registered second, past the one entry the count now allows, so its row gets no
    // name either.
    r.Num = 3;
    Q86RaceAjouterLigne(&r, 0);
    EXPECT_EQ(Cellule(2, 2), "");
}

// Every text field of the first competitor is filled to its size with no terminating zero. The
// cells must still stop at 64 characters for the two names and 8 for the country; Texte is filled
// too, so a read past Pays would run into its 'T's and show in the result.
TEST(RaceRows, CompetitorTextsStayWithinTheirFields) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_JUMPING);
    Q86RaceConcurrent& c = Q86RaceConcurrentG[0];
    c.Num = 8;
    std::memset(c.Nom, 'N', sizeof c.Nom);
    std::memset(c.Prenom, 'P', sizeof c.Prenom);
    std::memset(c.Pays, 'C', sizeof c.Pays);
    std::memset(c.Texte, 'T', sizeof c.Texte);
    Q86RaceNbConcurrentG = 1;
    DeleteTableRows(Q86RaceFenG, FQ86R_TAB, 1, -1);
    Q86RaceCr r = Rec(8, 1, Sec(3));
    Q86RaceAjouterLigne(&r, 0);
    EXPECT_EQ(Cellule(1, 2), std::string(64, 'N'));
    EXPECT_EQ(Cellule(1, 3), std::string(64, 'P'));
    EXPECT_EQ(Cellule(1, 4), std::string(8, 'C'));
}

TEST(RaceRows, TheRebuildFindsTheSameCompetitorsAsTheRowByRowSearch) {
    rd::Preparer(ZT_MODE_A, ZT_EDITION_JUMPING);
    Concurrents();
    // Six records in this order; 4 has no registered competitor, and 12 appears twice to check
    // that both rows find the same entry.
    for (int n : {12, 3, 17, 9999, 4, 12})
        rd::Enregistrer(n, 1, Sec(3));
    // Rebuilds the whole table from the records, instead of appending one row at a time as the
    // other tests do.
    Q86RaceAfficher();
    const char* Noms[] = {"Martin", "Dupont", "Pilote", "", "Martin"}; // 9999: no row
    // The 9999 record makes no row, so the six records give five rows: 12, 3, 17, 4 and 12.
    ASSERT_EQ(rd::NbLignes(), 5);
    // Row 4 holds number 4, which matches no competitor, so its name stays empty.
    EXPECT_EQ(Cellule(4, 2), "");
    for (int l : {1, 2, 3, 5})
        EXPECT_EQ(Cellule(l, 2), Noms[l - 1]) << l;
}

// Number texts straight from Q86RaceTxtNumero. With number 9999, codes 2 and 10 read STOP, 5 reads
// CD, 7 to 9 read PAUSE, and 3 and 0 give an empty text. Any other number keeps its digits
// whatever the code; 123456 is wider than five characters and shows in full.
TEST(RaceRows, NumberTextOfEventCodes) {
    struct {
        int Num, Code;
        const char* Texte;
    } cas[] = {{9999, 2, "STOP"},  {9999, 10, "STOP"},    {9999, 5, "CD"}, {9999, 7, "PAUSE"},
               {9999, 8, "PAUSE"}, {9999, 9, "PAUSE"},    {9999, 3, ""},   {9999, 0, ""},
               {12, 10, "   12"},  {123456, 2, "123456"}, {-7, 5, "   -7"}};
    for (const auto& c : cas) {
        Q86RaceCr r = Rec(c.Num, c.Code, Sec(1));
        // Preset to "?" so that an empty expected text proves the function wrote into the buffer
        // rather than leaving it untouched.
        char t[Q86RACE_TAILLE_NUMERO] = "?";
        Q86RaceTxtNumero(&r, t);
        EXPECT_STREQ(t, c.Texte) << c.Num << " " << c.Code;
    }
}

} // namespace
