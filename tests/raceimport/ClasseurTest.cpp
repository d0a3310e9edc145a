// The workbook reader on the checked-in workbooks: every kind of cell of both formats read
// as an integer and as a text, the sheets in the workbook's order, files that are not
// workbooks, cell names, texts cut to their buffer, handles, and the default viewer.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ImportTestUtil.h"
#include "PlatClasseur.h"

using importtest::Classeur;

namespace {

// One workbook opened with one of its sheets; everything released at the end.
class Ouvert {
  public:
    Ouvert(const std::string& Chemin, int Feuille, int Visible = 0) {
        EXPECT_EQ(ExcelRpt_ApplicationNew(Visible, &App), 0);
        Ouverture = ExcelRpt_WorkbookOpen(App, Chemin.c_str(), &Cl);
        if (Ouverture == 0) Lecture = ExcelRpt_GetWorksheetFromIndex(Cl, Feuille, &Fe);
    }
    ~Ouvert() {
        if (Fe) CA_DiscardObjHandle(Fe);
        if (Ouverture == 0) {
            EXPECT_EQ(ExcelRpt_WorkbookClose(Cl, 0), 0);
            EXPECT_EQ(CA_DiscardObjHandle(Cl), 0);
        }
        EXPECT_EQ(ExcelRpt_ApplicationQuit(App), 0);
        EXPECT_EQ(CA_DiscardObjHandle(App), 0);
    }
    int App = 0, Cl = 0, Fe = 0;
    int Ouverture = -99, Lecture = -99;
};

struct CasCellule {
    const char* Cellule;
    int CodeEntier;    // result of the read as an integer
    int Entier;        // its value when 0
    const char* Texte; // the read as a text (1252)
};

// Reads each cell of one sheet both ways; a failed integer read must leave the
// destination alone.
void Verifier(const char* Fichier, int Index, const std::vector<CasCellule>& Cas) {
    Ouvert o(Classeur(Fichier), Index);
    ASSERT_EQ(o.Ouverture, 0);
    ASSERT_EQ(o.Lecture, 0);
    const int Feuille = o.Fe;
    for (const CasCellule& c : Cas) {
        SCOPED_TRACE(c.Cellule);
        int v = 12345;
        EXPECT_EQ(ExcelRpt_GetCellValue(Feuille, c.Cellule, &v), c.CodeEntier);
        EXPECT_EQ(v, c.CodeEntier == 0 ? c.Entier : 12345);
        char t[256];
        std::memset(t, '#', sizeof t);
        EXPECT_EQ(ExcelRpt_GetCellValue(Feuille, c.Cellule, t), 0);
        EXPECT_EQ(std::string(t), c.Texte);
    }
}

constexpr int C = EXR_CONVERSION;

} // namespace

TEST(Xlsx, EveryKindOfCellReadAsIntegerAndAsText) {
    ASSERT_NO_FATAL_FAILURE(
        Verifier("cas.xlsx", 1,
                 {
                     {"A1", 0, 42, "42"},
                     {"a1", 0, 42, "42"},
                     {"A2", 0, 17, "17"},    // a number stored as a shared text
                     {"A3", 0, 18, " 18 "},  // inline text, blanks kept
                     {"A4", C, 0, "3.5"},    // a fraction is no integer
                     {"A5", C, 0, "1e+300"}, // beyond 32 bits
                     {"A6", 0, -5, "-5"},
                     {"A7", C, 0, "TRUE"}, // a boolean is no integer
                     {"A8", 0, 84, "84"},  // cached result of a formula
                     {"A9", C, 0, "abcd"}, // cached text result of a formula
                     {"A10", 0, 0, ""},    // formatted, no value: empty
                     {"A11", C, 0, "abc"},
                     {"A12", 0, 2147483647, "2147483647"},
                     {"A13", C, 0, "2147483648"},
                     {"A14", 0, -2147483647 - 1, "-2147483648"},
                     {"A15", C, 0, "#N/A"}, // an error value
                     {"A16", C, 0,
                      "Jean-Lo\xEF"
                      "c"},                        // runs joined, phonetic text left out
                     {"A17", C, 0, "Ligne\rdeux"}, // escaped character
                     {"A18", 0, 0, ""},            // formula never computed
                     {"A19", 0, 40, "40"},
                     {"A20", C, 0, "12.5"},
                     {"A21", C, 0, "FALSE"},
                     {"A22", 0, 0, ""},  // empty text reads as an empty cell
                     {"A23", 0, 7, "7"}, // cells without their reference
                     {"B23", C, 0,
                      "sans r\xE9"
                      "f\xE9rence"},
                     {"A24", C, 0, "0.1"},
                     {"AB24", C, 0, "loin"},
                     {"A25", C, 0, ""},               // a shared text that does not exist
                     {"A26", C, 0, "Dvo?\xE1k \x80"}, // outside Windows-1252: '?'
                     {"Z99", 0, 0, ""},               // never written
                     {"XFD1048576", 0, 0, ""},
                 }));
}

TEST(Xls, EveryKindOfCellReadAsIntegerAndAsText) {
    ASSERT_NO_FATAL_FAILURE(Verifier("concurrents.xls", 3,
                                     {
                                         {"A1", 0, 42, "42"},
                                         {"A2", 0, 17, "17"},
                                         {"A3", 0, 18, " 18 "},
                                         {"A4", C, 0, "3.5"},
                                         {"A5", C, 0, "1e+300"},
                                         {"A6", 0, -5, "-5"},
                                         {"A9", C, 0, "abcd"},
                                         {"A10", 0, 0, ""},
                                         {"A11", C, 0, "abc"},
                                         {"A12", 0, 2147483647, "2147483647"},
                                         {"A13", C, 0, "2147483648"},
                                         {"A14", 0, -2147483647 - 1, "-2147483648"},
                                         {"A26", C, 0, "Dvo?\xE1k \x80"},
                                         {"IV65536", 0, 0, ""},
                                     }));
}

TEST(Classeur, SheetsComeInTheWorkbooksOrderFromOne) {
    struct {
        const char* Fichier;
        int Feuille;
        const char* A1; // text of A1 on that sheet, or null when there is no such sheet
    } Cas[] = {
        {"cas.xlsx", 1, "42"},     // listed first, stored second
        {"cas.xlsx", 2, "second"}, // stored first, in prefixed element names
        {"cas.xlsx", 3, nullptr},
        {"cas.xlsx", 0, nullptr},
        {"cas.xlsx", -1, nullptr},
        {"concurrents.xlsx", 1, "N\xB0"},
        {"concurrents.xlsx", 2, "N\xB0"},
        {"concurrents.xlsx", 4, "N\xB0"},
        {"concurrents.xlsx", 5, nullptr},
        {"concurrents.xls", 1, "N\xB0"},
        {"concurrents.xls", 2, ""},
        {"concurrents.xls", 3, "42"},
        {"concurrents.xls", 4, nullptr},
        {"vide.xlsx", 1, ""},
        {"vide.xlsx", 2, nullptr},
    };
    for (const auto& c : Cas) {
        SCOPED_TRACE(std::string(c.Fichier) + " " + std::to_string(c.Feuille));
        Ouvert o(Classeur(c.Fichier), c.Feuille);
        ASSERT_EQ(o.Ouverture, 0);
        if (!c.A1) {
            EXPECT_EQ(o.Lecture, EXR_FEUILLE_ABSENTE);
            EXPECT_EQ(o.Fe, 0);
            continue;
        }
        ASSERT_EQ(o.Lecture, 0);
        char t[16] = "?";
        EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, "A1", t), 0);
        EXPECT_EQ(std::string(t), c.A1);
    }
}

TEST(Classeur, FilesThatAreNoWorkbooksAreRefusedAtOpening) {
    struct {
        const char* Fichier;
        int Code;
    } Cas[] = {
        {"zero-octet.xlsx", EXR_FORMAT},
        {"pas-un-classeur.xlsx", EXR_FORMAT},
        {"sans-classeur.xlsx", EXR_FORMAT},
        {"sans-feuille.xlsx", EXR_FORMAT},
        {"ole-abime.xls", EXR_FORMAT},
        // FreeXL reads past its buffer on this one: the workbook is read apart.
        {"ole-debordement.xls", EXR_FORMAT},
        {"absent.xlsx", EXR_FICHIER_ABSENT},
        {"", EXR_FICHIER_ABSENT},
    };
    for (const auto& c : Cas) {
        SCOPED_TRACE(c.Fichier);
        Ouvert o(c.Fichier[0] ? Classeur(c.Fichier) : "", 1);
        EXPECT_EQ(o.Ouverture, c.Code);
        EXPECT_EQ(o.Cl, 0);
    }
}

TEST(Classeur, NamesThatAreNoCellsAreRefusedAndChangeNothing) {
    Ouvert o(Classeur("cas.xlsx"), 1);
    ASSERT_EQ(o.Lecture, 0);
    for (const char* Nom : {"", "A", "1", "A0", "1A", "AAAA1", "XFE1", "A1048577", "A1x", "A 1",
                            "$A$1", "A-1", "A01x", "A12345678"}) {
        SCOPED_TRACE(Nom);
        int v = 9;
        char t[8] = "garde";
        EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, Nom, &v), EXR_CELLULE);
        EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, Nom, t), EXR_CELLULE);
        EXPECT_EQ(v, 9);
        EXPECT_STREQ(t, "garde");
    }
    int v = 9;
    EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, nullptr, &v), EXR_CELLULE);
}

TEST(Classeur, LongTextsAreCutToTheirBufferAndNeverWritePastIt) {
    for (const char* f : {"longs.xlsx", "concurrents.xls"}) {
        SCOPED_TRACE(f);
        const bool Xls = std::strcmp(f, "concurrents.xls") == 0;
        Ouvert o(Classeur(f), Xls ? 3 : 1);
        ASSERT_EQ(o.Lecture, 0);
        const char* Cellule = Xls ? "A27" : "B2";
        for (std::size_t Taille : {std::size_t(1), std::size_t(8), std::size_t(64)}) {
            char Zone[80];
            std::memset(Zone, 0x5A, sizeof Zone);
            EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, Cellule, Zone, Taille), 0);
            EXPECT_EQ(std::strlen(Zone), Taille - 1);
            EXPECT_EQ(std::string(Zone), std::string(Taille - 1, '\xE9'));
            for (std::size_t i = Taille; i < sizeof Zone; ++i)
                ASSERT_EQ(Zone[i], 0x5A) << "written past the buffer at " << i;
        }
        std::vector<char> Tout(20001, 0x5A);
        EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, Cellule, Tout.data(), Tout.size()), 0);
        EXPECT_EQ(std::string(Tout.data()), std::string(10000, '\xE9'));
        char t[4] = "abc";
        EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, Cellule, t, 0), EXR_PARAMETRE);
        EXPECT_STREQ(t, "abc");
    }
}

TEST(Classeur, TwentyThousandRowsAreAllThere) {
    Ouvert o(Classeur("20000-lignes.xlsx"), 1);
    ASSERT_EQ(o.Lecture, 0);
    int v = 0;
    EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, "A20001", &v), 0);
    EXPECT_EQ(v, 20000);
    char t[16] = "";
    EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, "B10001", t), 0);
    EXPECT_STREQ(t, "Nom10000");
    EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, "C20001", t), 0);
    EXPECT_STREQ(t, "Pr\xE9nom");
    EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, "A20002", &v), 0);
    EXPECT_EQ(v, 0);
}

TEST(Handles, EachCallChecksItsHandleAndNoneIsReused) {
    int App = 0, Cl = 0, Fe = 0, v = 0;
    char t[8];
    EXPECT_EQ(ExcelRpt_ApplicationNew(0, nullptr), EXR_PARAMETRE);
    ASSERT_EQ(ExcelRpt_ApplicationNew(0, &App), 0);
    EXPECT_GT(App, 0);
    EXPECT_EQ(ExcelRpt_WorkbookOpen(App + 1000, Classeur("cas.xlsx").c_str(), &Cl),
              EXR_HANDLE_INVALIDE);
    ASSERT_EQ(ExcelRpt_WorkbookOpen(App, Classeur("cas.xlsx").c_str(), &Cl), 0);
    EXPECT_GT(Cl, App);
    // Handles of one kind are not taken for another.
    EXPECT_EQ(ExcelRpt_GetWorksheetFromIndex(App, 1, &Fe), EXR_HANDLE_INVALIDE);
    EXPECT_EQ(ExcelRpt_GetCellValue(Cl, "A1", &v), EXR_HANDLE_INVALIDE);
    EXPECT_EQ(ExcelRpt_WorkbookClose(App, 0), EXR_HANDLE_INVALIDE);
    EXPECT_EQ(ExcelRpt_ApplicationQuit(Cl), EXR_HANDLE_INVALIDE);
    ASSERT_EQ(ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe), 0);

    // The sheet read stays readable once its workbook is closed; the workbook does not.
    EXPECT_EQ(ExcelRpt_WorkbookClose(Cl, 0), 0);
    EXPECT_EQ(ExcelRpt_WorkbookClose(Cl, 0), EXR_HANDLE_INVALIDE);
    int Fe2 = 0;
    EXPECT_EQ(ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe2), EXR_HANDLE_INVALIDE);
    EXPECT_EQ(ExcelRpt_GetCellValue(Fe, "A1", &v), 0);
    EXPECT_EQ(v, 42);
    EXPECT_EQ(CA_DiscardObjHandle(Fe), 0);
    EXPECT_EQ(ExcelRpt_GetCellValue(Fe, "A1", t), EXR_HANDLE_INVALIDE);
    EXPECT_EQ(CA_DiscardObjHandle(Fe), EXR_HANDLE_INVALIDE);
    EXPECT_EQ(CA_DiscardObjHandle(Cl), 0);

    // An application that has quit opens nothing more.
    EXPECT_EQ(ExcelRpt_ApplicationQuit(App), 0);
    EXPECT_EQ(ExcelRpt_WorkbookOpen(App, Classeur("cas.xlsx").c_str(), &Cl), EXR_HANDLE_INVALIDE);
    EXPECT_EQ(CA_DiscardObjHandle(App), 0);
    int App2 = 0;
    ASSERT_EQ(ExcelRpt_ApplicationNew(1, &App2), 0);
    EXPECT_GT(App2, Fe);
    EXPECT_EQ(ExcelRpt_ApplicationQuit(App2), 0);
    EXPECT_EQ(CA_DiscardObjHandle(App2), 0);
    EXPECT_EQ(CA_DiscardObjHandle(0), EXR_HANDLE_INVALIDE);
}

TEST(Visible, AVisibleApplicationShowsEachWorkbookItOpensInTheDefaultViewer) {
    importtest::FauxVisionneur Viewer;
    const std::string Chemin = Classeur("concurrents.xlsx");
    {
        Ouvert o(Chemin, 1, 0);
        ASSERT_EQ(o.Ouverture, 0);
    }
    EXPECT_EQ(Viewer.Ouverts(), "");
    {
        Ouvert o(Chemin, 1, 1);
        ASSERT_EQ(o.Ouverture, 0);
    }
    EXPECT_EQ(Viewer.Ouverts(1),
              QFileInfo(QString::fromStdString(Chemin)).absoluteFilePath().toStdString() + "\n");
    {
        Ouvert o(Classeur("pas-un-classeur.xlsx"), 1, 1); // not opened, not shown
        EXPECT_EQ(o.Ouverture, EXR_FORMAT);
    }
    const std::string Ouverts = Viewer.Ouverts();
    EXPECT_EQ(std::count(Ouverts.begin(), Ouverts.end(), '\n'), 1);
}

TEST(Classeur, ASheetThatUnpacksBeyondAnyCompetitorListIsRefusedUnread) {
    {
        Ouvert o(Classeur("demesure.xlsx"), 1); // 65 MiB once unpacked
        ASSERT_EQ(o.Ouverture, 0);
        EXPECT_EQ(o.Lecture, EXR_DEMESURE);
        EXPECT_EQ(o.Fe, 0);
    }
    Ouvert o(Classeur("demesure.xlsx"), 2);
    ASSERT_EQ(o.Lecture, 0);
    char t[16] = "";
    EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, "A1", t), 0);
    EXPECT_STREQ(t, "second");
}

TEST(Lectures, EachCellReadsTheSameFromBothFormats) {
    const std::vector<CasCellule> Cas = {
        {"A1", 0, 3, "3"}, // a formula's 3.0000000000000004
        {"A2", 0, 3, "3"}, // and 2.9999999999999996
        {"A3", C, 0, "2.5"},
        {"A4", C, 0, "2023-03-15"}, // built-in date formats
        {"A5", C, 0, "2023-03-15"}, // the time of a date format is not shown
        {"A6", C, 0, "2023-03-15 18:00:00"},
        {"A7", C, 0, "18:00:00"},
        {"A8", 0, 45000, "45000"},   // the same number in the general format
        {"A9", C, 0, "0.25"},        // a percentage
        {"A10", 0, 45000, "45000"},  // "d" and "y" quoted
        {"A11", C, 0, "2023-03-15"}, // custom formats
        {"A12", C, 0, "2023-03-15 06:00:00"},
        {"A13", 0, 45000, "45000"},           // months alone
        {"A14", C, 0, "2023-03-16 00:00:00"}, // the end of a day is the next one
        {"A15", C, 0, "12:00:00"},
        {"A16", 0, 45000, "45000"}, // a colour
        {"A17", C, 0, "1900-03-01"},
        {"A18", C, 0, "12:00:01"},  // to the nearest second
        {"A19", 0, 45000, "45000"}, // a colour named with an "m"
        {"A20", C, 0, "12:00:00"},  // elapsed hours: the time of the day
    };
    // The .xls also as the small stream of a compound file.
    for (const char* f : {"lectures.xlsx", "lectures.xls", "lectures-mini.xls"}) {
        SCOPED_TRACE(f);
        ASSERT_NO_FATAL_FAILURE(Verifier(f, 1, Cas));
    }
}

TEST(Lectures, AChartSheetTakesNoWorksheetIndex) {
    struct {
        int Feuille;
        const char* A1;
    } Cas[] = {{1, "3"}, {2, "Fin"}, {3, nullptr}};
    for (const auto& c : Cas)
        for (const char* f : {"lectures.xlsx", "lectures.xls", "lectures-mini.xls"}) {
            SCOPED_TRACE(std::string(f) + " " + std::to_string(c.Feuille));
            Ouvert o(Classeur(f), c.Feuille);
            ASSERT_EQ(o.Ouverture, 0);
            if (!c.A1) {
                EXPECT_EQ(o.Lecture, EXR_FEUILLE_ABSENTE);
                continue;
            }
            ASSERT_EQ(o.Lecture, 0);
            char t[16] = "?";
            EXPECT_EQ(ExcelRpt_GetCellValue(o.Fe, "A1", t), 0);
            EXPECT_STREQ(t, c.A1);
        }
}

// A workbook whose last part is stored and is itself an archive (an embedded package, as a
// spreadsheet program writes an embedded workbook): the inner archive's end record is not the
// workbook's, and the workbook reads as any other.
TEST(Classeur, AWorkbookWithAStoredPackageAsItsLastPartIsRead) {
    Verifier("paquet-incorpore.xlsx", 1, {{"A2", 0, 1, "1"}, {"E3", C, 0, "CZE"}});
}
