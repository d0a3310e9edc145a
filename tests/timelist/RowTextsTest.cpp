// Row texts of the time table: the QV-860 rules by edition and mode, and the rules of the
// other models.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ZtChrono.h"
#include "ZtComDonnees.h"

namespace {

// Edition numbers in declaration order, so JUMPING is 0 and PILOT is 7; the last test walks the
// same range from 0 to 7.
enum { JUMPING, WINTER, CIRCUIT, INDUSTRY, RALLY, ATHLETICS, SWIMMING, PILOT };
// Named modes A, B and C are the values 3, 4 and 5; the tables also use modes 0 and 1 as bare
// numbers.
enum { M_A = 3, M_B = 4, M_C = 5 };

// Builds a record from its type, mark, two channel characters, number and device time number; the
// default time prints as 12.34 at two decimals.
ZtChrChrono R(char Type, char Etat, char c0, char c1, int Num, int NumTemps,
              ZtChrTime t = ZtChrTime{0, 0, 12, 34000, 0}) {
    ZtChrChrono r;
    // Zeroing first leaves every field that R does not set at zero.
    std::memset(&r, 0, sizeof r);
    r.Type = Type;
    r.Etat = Etat;
    r.Canal[0] = c0;
    r.Canal[1] = c1;
    r.Num = Num;
    r.NumTemps = NumTemps;
    r.Temps = t;
    return r;
}

// A result's time, right-aligned in 20 characters: 15 blanks then "12.34".
const std::string COURT = std::string(15, ' ') + "12.34"; // short spaced form
const std::string COURT_MOINS = std::string(14, ' ') + "-12.34";
// The long hours : minutes : seconds form, shown for marked records and events.
const std::string LONG = " 00 : 00 : 12.34";
const ZtChrTime T130{0, 1, 30, 0, 0};
const ZtChrTime T0{0, 0, 0, 0, 0};

// One case: the model, edition and mode to set, the record, then the four expected cell texts.
struct Cas {
    int Modele, Edition, Mode;
    ZtChrChrono Cr;
    std::string c1, c2, c3, c4;
};

// Clears the whole link record so nothing from an earlier case carries over. Two decimals are what
// COURT and LONG assume. Model 860 goes through the QV-860 texts; any other model goes through the
// standard ones.
void Verifier(const Cas& c, int Index) {
    std::memset(&ZtComG, 0, sizeof ZtComG);
    ZtComG.Modele = c.Modele;
    ZtComG.Edition = c.Edition;
    ZtComG.Mode = c.Mode;
    ZtComG.ZtComParam.NbDecimales = 2;
    ZtChrTextesLigne T;
    if (c.Modele == 860)
        ZtChrTextesLigneQ86(&c.Cr, &T);
    else
        ZtChrTextesLigneStd(&c.Cr, &T);
    // The trace names the case index, so a failure points at its row in the table.
    SCOPED_TRACE("case " + std::to_string(Index) + ": model " + std::to_string(c.Modele) +
                 " edition " + std::to_string(c.Edition) + " mode " + std::to_string(c.Mode) +
                 " record " + c.Cr.Type + c.Cr.Etat);
    EXPECT_EQ(T.Cellule[0], c.c1);
    EXPECT_EQ(T.Cellule[1], c.c2);
    EXPECT_EQ(T.Cellule[2], c.c3);
    EXPECT_EQ(T.Cellule[3], c.c4);
}

TEST(RowTexts, Qv860ByEditionAndMode) {
    // In ATHLETICS C, NumTemps 305 reads as 305 / 100 = 3 and 305 % 100 = 5, giving "03 / 05 ". 29
    // gives "00 / 29 ". Under JUMPING B, 1 min 5 s 12678 shows as whole seconds, 65, with two
    // decimals ".12". Num 9999 marks an event row whose second and third cells follow NumTemps.
    const Cas Table[] = {
        // RALLY: an intermediate time, a difference row and its negative form.
        {860, RALLY, M_A, R('I', 'R', '0', '1', 5, 4), "IT", "    5", "", COURT},
        {860, RALLY, M_A, R('I', 'R', '0', '1', 5, 3), "IR", "    5", "", COURT},
        {860, RALLY, M_A, R('D', 'T', ' ', '!', 5, 3), "DT", "    5", " !", COURT_MOINS},
        {860, RALLY, M_A, R('D', 'T', ' ', '1', 5, 3), "DT", "    5", "", COURT},
        // WINTER: starts, results and heat headers.
        {860, WINTER, M_A, R('I', 'R', '0', '1', 5, 1), "ST", "    5", "", COURT},
        {860, WINTER, M_A, R('R', 'R', '0', '1', 5, 1), " R", "    5", "", COURT},
        {860, WINTER, M_A, R('X', 'R', '0', '1', 5, 1), "", "    5", "", COURT},
        // SWIMMING: heat and lap in NumTemps, lap copies, headers.
        {860, SWIMMING, M_B, R('R', 'R', '0', '1', 2, 305), "", "    5", " 2", COURT},
        {860, SWIMMING, M_B, R('I', 'R', '0', '1', 2, 305), "", "    5", "", COURT},
        {860, SWIMMING, M_B, R('X', 'R', '0', '1', 2, 305), " 3", "", "", ""},
        {860, SWIMMING, M_C, R('X', 'R', '0', '1', 2, 7), " 7", "", "", ""},
        {860, SWIMMING, M_C, R('R', 'R', 'D', '1', 12, 102), "", "", "D", COURT},
        {860, SWIMMING, M_C, R('R', 'R', '0', '1', 12, 102), "", "   12", "", COURT},
        {860, SWIMMING, M_A, R('R', 'R', 'D', '1', 12, 102), "", "", "D", COURT_MOINS},
        {860, SWIMMING, 0, R('R', 'R', '0', '1', 9999, 7), " R", "PAUSE", "CD", COURT},
        // ATHLETICS C: level and shuttle instead of the time, unless marked.
        {860, ATHLETICS, M_C, R('R', 'R', '0', '1', 4, 305), " R", "    4", "", "03 / 05 "},
        {860, ATHLETICS, M_C, R('R', 'R', '0', '1', 4, 29), " R", "    4", "", "00 / 29 "},
        {860, ATHLETICS, M_C, R('R', 'X', '0', '1', 4, 305), " X", "    4", "", LONG},
        // INDUSTRY: rate rows.
        {860, INDUSTRY, M_C, R('X', 'M', ' ', ' ', 0, 30, T130), "", "p/min", "", "20.00"},
        {860, INDUSTRY, M_C, R('X', 'H', ' ', ' ', 0, 30, T130), "", "p/h", "", "1200.00"},
        {860, INDUSTRY, M_C, R('X', 'M', ' ', ' ', 0, 30, T0), "", "p/min", "", "0.00"},
        {860, INDUSTRY, M_C, R('X', 'Q', ' ', ' ', 0, 30, T130), "", " ", "", "0.00"},
        {860, INDUSTRY, M_A, R('X', 'M', ' ', ' ', 0, 30, T130), "XM", "p/min", "",
         "             1.5000"},
        // Event records.
        {860, JUMPING, 1, R('T', 'T', ' ', ' ', 9999, 7), " T", "PAUSE", "CD", LONG},
        {860, JUMPING, 1, R('T', 'T', ' ', ' ', 9999, 8), " T", "PAUSE", "P1", LONG},
        {860, JUMPING, 1, R('T', 'T', ' ', ' ', 9999, 9), " T", "PAUSE", "P2", LONG},
        {860, JUMPING, 1, R('T', 'T', ' ', ' ', 9999, 10), " T", "STOP", "P", LONG},
        {860, JUMPING, 1, R('T', 'T', ' ', ' ', 9999, 2), " T", "STOP", "", LONG},
        {860, JUMPING, 1, R('T', 'T', ' ', ' ', 9999, 5), " T", "CD", "", LONG},
        {860, JUMPING, 1, R('T', 'T', ' ', ' ', 9999, 3), " T", "", "", LONG},
        {860, ATHLETICS, M_A, R('T', 'T', ' ', ' ', 9999, 7), " T", "PAUSE", "P1", LONG},
        {860, ATHLETICS, M_A, R('T', 'T', ' ', ' ', 9999, 9), " T", "PAUSE", "P3", LONG},
        {860, ATHLETICS, M_A, R('T', 'T', ' ', ' ', 9999, 10), " T", "STOP", "", LONG},
        // CIRCUIT A: the channel cell shows the lap number.
        {860, CIRCUIT, M_A, R('R', 'R', '0', '1', 8, 3), " R", "    8", " 3", COURT},
        // PILOT A: no decimals.
        {860, PILOT, M_A, R('R', 'R', '0', '1', 8, 3), " R", "    8", "",
         std::string(15, ' ') + "12"},
        // JUMPING sport mode: whole seconds.
        {860, JUMPING, M_B, R('R', 'R', '0', '1', 8, 3, ZtChrTime{0, 1, 5, 12678, 0}), " R",
         "    8", "", "               65.12"},
        // Marks: 'N' shows as a blank, the others as they are; a marked result is long.
        {860, JUMPING, 1, R('R', 'N', '0', '1', 8, 3), "  ", "    8", "", LONG},
        {860, JUMPING, 1, R('R', 'X', '0', '1', 8, 3), " X", "    8", "", LONG},
        {860, JUMPING, 1, R('G', '!', '0', '1', 8, 3), "G!", "    8", "", LONG},
        {860, JUMPING, 1, R('A', 'T', '0', '1', 0, 3), " T", "    0", "", LONG},
    };
    // Counts from 0, matching the "case" index in the trace.
    int i = 0;
    for (const auto& c : Table)
        Verifier(c, i++);
}

TEST(RowTexts, OtherModels) {
    // Model 612 and model 636 in modes 0 and 1 show NumTemps in cell 2; 636 in mode 2, 624 in mode
    // 1 and 700 show Num. A zero in the shown field prints as a single blank.
    const Cas Table[] = {
        {612, 0, 2, R('A', 'R', '0', '2', 12, 0), " R", " ", "02", COURT},
        {612, 0, 2, R('A', 'R', '0', '2', 12, 34), " R", "   34", "02", COURT},
        {636, 0, 2, R('A', 'R', '0', '2', 12, 34), " R", "   12", "02", COURT},
        {636, 0, 1, R('A', 'R', '0', '2', 12, 34), " R", "   34", "02", COURT},
        {636, 0, 0, R('A', 'R', '0', '2', 12, 34), " R", "   34", "02", COURT},
        {648, 0, 1, R('A', 'R', '0', '2', 12, 34), " R", "   34", "02", COURT},
        {624, 0, 0, R('A', 'R', '0', '2', 12, 34), " R", "   34", "02", COURT},
        {624, 0, 1, R('A', 'R', '0', '2', 12, 34), " R", "   12", "02", COURT},
        {700, 0, 0, R('A', 'R', '0', '2', 12, 34), " R", "   12", "02", COURT},
        {636, 0, 2, R('A', 'R', '0', '2', 0, 34), " R", " ", "02", COURT},
        {636, 0, 2, R('G', 'X', '1', '3', 7, 34), "GX", "    7", "13", LONG},
        {636, 0, 2, R('T', 'N', '1', '3', 7, 34), "  ", "    7", "13", LONG},
    };
    int i = 0;
    for (const auto& c : Table)
        Verifier(c, i++);
}

// Whether a model and mode show the device time number. Only Modele and Mode are set, on top of
// whatever the earlier tests left in the link record.
TEST(RowTexts, ModelsShowingTheDeviceTimeNumber) {
    struct {
        int Modele, Mode;
        char Attendu;
    } Table[] = {{860, 0, 0}, {612, 5, 1}, {624, 0, 1}, {624, 1, 0}, {636, 0, 1},
                 {636, 1, 1}, {636, 2, 0}, {648, 1, 1}, {648, 3, 0}, {0, 0, 0}};
    for (const auto& c : Table) {
        ZtComG.Modele = c.Modele;
        ZtComG.Mode = c.Mode;
        EXPECT_EQ(ZtChrAvecNumTemps(), c.Attendu) << c.Modele << " mode " << c.Mode;
    }
}

// Extreme values in every field, five decimals, and all editions 0–7 with modes 0–9. Each cell
// text and the number text must end inside their arrays, terminator included.
TEST(RowTexts, CellTextsStayWithinTheirSize) {
    std::memset(&ZtComG, 0, sizeof ZtComG);
    ZtComG.Modele = 860;
    ZtComG.Edition = ATHLETICS;
    ZtComG.Mode = M_C;
    ZtComG.ZtComParam.NbDecimales = 5;
    // Each number is -2147483647, so the texts carry a sign and ten digits.
    ZtChrChrono r = R('R', 'R', 'D', '!', -2147483647, -2147483647,
                      ZtChrTime{-2147483647, -2147483647, -2147483647, -2147483647, 0});
    for (int Ed = 0; Ed <= 7; ++Ed)
        for (int Mode = 0; Mode <= 9; ++Mode) {
            ZtComG.Edition = Ed;
            ZtComG.Mode = Mode;
            ZtChrTextesLigne T;
            ZtChrTextesLigneQ86(&r, &T);
            for (auto& c : T.Cellule)
                EXPECT_LT(std::strlen(c), sizeof c);
            // Three bytes hold at most two characters and the terminator.
            char Num[3];
            ZtChrTxtNumQ86(&r, Num);
            EXPECT_LT(std::strlen(Num), sizeof Num);
        }
}

} // namespace
