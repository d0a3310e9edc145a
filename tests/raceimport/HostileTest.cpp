// Workbooks made to exhaust the reader: each is refused, or read, within bounded memory,
// whichever way it is read; one the memory runs out on, or whose reading child is gone,
// is refused and the program goes on.
// The memory is measured in a child process (see ClasseursHostiles.h).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

#include "ClasseursHostiles.h"
#include "ImportTestUtil.h"
#include "PlatClasseur.h"
#include "testing/PlatClasseurTest.h"

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QV860_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV860_ASAN 1
#endif
#endif

namespace {

// What a read of the program may take over the program's own, in kB.
constexpr long long kCroissanceMaxKo = 200 * 1024;

// Opens the workbook and reads its first sheet, restricted as the competitor import does
// when Colonnes is given; the first error, else 0. Everything is released.
int Lire(const std::string& Chemin, const char* Colonnes = nullptr, const char* Cellule = nullptr,
         std::string* Texte = nullptr) {
    int App = 0, Cl = 0, Fe = 0;
    ExcelRpt_ApplicationNew(0, &App);
    int r = ExcelRpt_WorkbookOpen(App, Chemin.c_str(), &Cl);
    if (r == 0 && Colonnes) r = PlatClasseurRestreindre(Cl, Colonnes, 2, 10000);
    if (r == 0) r = ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe);
    if (r == 0 && Cellule && Texte) {
        char t[64] = "";
        r = ExcelRpt_GetCellValue(Fe, Cellule, t);
        *Texte = t;
    }
    if (Fe) CA_DiscardObjHandle(Fe);
    if (Cl) {
        ExcelRpt_WorkbookClose(Cl, 0);
        CA_DiscardObjHandle(Cl);
    }
    ExcelRpt_ApplicationQuit(App);
    CA_DiscardObjHandle(App);
    return r;
}

class Hostile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        for (const hostile::Bombe& b : hostile::Bombes())
            ASSERT_TRUE(hostile::EcrireZip(Chemin(b.Nom), b.Faire())) << b.Nom;
        ASSERT_TRUE(
            hostile::EcrireZip(Chemin("deux-cents.xlsx"), hostile::ChainesNommeesDeuxCentsFois()));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string Chemin(const char* Nom) { return dir_->filePath(Nom).toStdString(); }
    static QTemporaryDir* dir_;
};
QTemporaryDir* Hostile::dir_ = nullptr;

void VerifierMemoire(const hostile::Mesure& m) {
#if defined(QV860_ASAN)
    (void)m;
    (void)kCroissanceMaxKo;
#else
    EXPECT_LT(m.CroissanceKo, kCroissanceMaxKo);
    EXPECT_LT(m.EnfantsKo, kCroissanceMaxKo);
#endif
}

} // namespace

TEST_F(Hostile, EachBombIsRefusedWithinBoundedMemory) {
    for (const hostile::Bombe& b : hostile::Bombes()) {
        for (const char* Colonnes : {static_cast<const char*>(nullptr), "ABCE"}) {
            SCOPED_TRACE(std::string(b.Nom) + (Colonnes ? " restricted" : " whole"));
            const std::string c = Chemin(b.Nom);
            const hostile::Mesure m = hostile::DansEnfant([&] { return Lire(c, Colonnes); });
            ASSERT_TRUE(m.Fini) << "the read did not end by itself";
            EXPECT_EQ(m.Code, EXR_DEMESURE);
            VerifierMemoire(m);
        }
    }
}

TEST_F(Hostile, SharedStringsNamedByTwoHundredRelationshipsAreReadOnce) {
    const std::string c = Chemin("deux-cents.xlsx");
    for (const char* Cellule : {"B2", "B10001"}) {
        SCOPED_TRACE(Cellule);
        std::string Texte;
        const hostile::Mesure m =
            hostile::DansEnfant([&] { return Lire(c, "AB", Cellule, &Texte); });
        ASSERT_TRUE(m.Fini);
        EXPECT_EQ(m.Code, 0);
        VerifierMemoire(m);
        // Also read here, to see the text.
        EXPECT_EQ(Lire(c, "AB", Cellule, &Texte), 0);
        EXPECT_EQ(Texte, Cellule[1] == '2' ? "Nom000019" : "Nom190000");
    }
}

TEST_F(Hostile, ARestrictedReadKeepsOnlyTheColumnsAndRowsAskedFor) {
    for (const char* f : {"concurrents.xlsx", "concurrents.xls"}) {
        SCOPED_TRACE(f);
        int App = 0, Cl = 0, Fe = 0;
        ASSERT_EQ(ExcelRpt_ApplicationNew(0, &App), 0);
        ASSERT_EQ(ExcelRpt_WorkbookOpen(App, importtest::Classeur(f).c_str(), &Cl), 0);
        EXPECT_EQ(PlatClasseurRestreindre(Cl, "AE", 3, 4), 0);
        EXPECT_EQ(PlatClasseurRestreindre(Cl, "a", 3, 4), EXR_PARAMETRE);
        EXPECT_EQ(PlatClasseurRestreindre(Cl, "A", 0, 4), EXR_PARAMETRE);
        ASSERT_EQ(ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe), 0);
        struct {
            const char* Cellule;
            const char* Texte;
        } Cas[] = {
            {"A3", "2"}, {"E3", "CZE"}, {"A6", "5"}, {"E6", "ESP"},
            {"B3", ""},  {"C4", ""},    {"D5", ""},  {"F6", ""}, // other columns
            {"A2", ""},  {"A7", ""},    {"E7", ""},  {"A1", ""}, // other rows
        };
        for (const auto& k : Cas) {
            SCOPED_TRACE(k.Cellule);
            char t[32] = "?";
            EXPECT_EQ(ExcelRpt_GetCellValue(Fe, k.Cellule, t), 0);
            EXPECT_STREQ(t, k.Texte);
        }
        CA_DiscardObjHandle(Fe);
        // Every cell again once the restriction is lifted.
        EXPECT_EQ(PlatClasseurRestreindre(Cl, "", 1, 1048576), 0);
        ASSERT_EQ(ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe), 0);
        char t[32] = "?";
        EXPECT_EQ(ExcelRpt_GetCellValue(Fe, "B3", t), 0);
        EXPECT_STREQ(t, "Dvo?\xE1k");
        CA_DiscardObjHandle(Fe);
        ExcelRpt_WorkbookClose(Cl, 0);
        CA_DiscardObjHandle(Cl);
        ExcelRpt_ApplicationQuit(App);
        CA_DiscardObjHandle(App);
    }
}

TEST_F(Hostile, AnXlsSheetDeclaredAsLargeAsTheFormatAllowsStaysWithinBoundedMemory) {
    // The first sheet's dimensions record of the 50 competitors made 65,536 rows by 256
    // columns: FreeXL makes room for every cell of it.
    QFile In(QString::fromStdString(importtest::Classeur("concurrents.xls")));
    ASSERT_TRUE(In.open(QIODevice::ReadOnly));
    QByteArray b = In.readAll();
    const QByteArray Dimensions("\x00\x02\x0e\x00\x00\x00\x00\x00\x35\x00\x00\x00", 12);
    const qsizetype p = b.indexOf(Dimensions);
    ASSERT_GE(p, 0);
    const unsigned char Grand[4] = {0x00, 0x00, 0x01, 0x00}; // 65,536 rows
    std::memcpy(b.data() + p + 8, Grand, 4);
    b[p + 14] = '\x00';
    b[p + 15] = '\x01'; // 256 columns
    const std::string c = Chemin("grande-feuille.xls");
    QFile Out(QString::fromStdString(c));
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(b);
    Out.close();
    for (const char* Colonnes : {static_cast<const char*>(nullptr), "ABCE"}) {
        SCOPED_TRACE(Colonnes ? "restricted" : "whole");
        const hostile::Mesure m = hostile::DansEnfant([&] { return Lire(c, Colonnes); });
        ASSERT_TRUE(m.Fini);
        EXPECT_TRUE(m.Code == 0 || m.Code == EXR_DEMESURE || m.Code == EXR_FORMAT) << m.Code;
        VerifierMemoire(m);
    }
}

TEST(Memoire, AWorkbookTheMemoryRunsOutOnIsRefusedAndTheProgramGoesOn) {
#if defined(QV860_ASAN)
    GTEST_SKIP() << "the sanitizer's allocator does not run out the same way";
#endif
    // Reading the whole of the sheet takes more than the child may have.
    const std::string c = importtest::Classeur("20000-lignes.xlsx");
    const hostile::Mesure m = hostile::DansEnfant([&] { return Lire(c); }, 1);
    ASSERT_TRUE(m.Fini) << "the program did not go on";
    EXPECT_EQ(m.Code, EXR_DEMESURE);
}

TEST(Xls, AReadingChildThatIsGoneRefusesTheSheetAndTheProgramGoesOn) {
    // The child is ended by its alarm a second after it starts, the workbook open.
    PlatClasseurTestEnfant([] { ::alarm(1); });
    int App = 0, Cl = 0, Fe = 0;
    ASSERT_EQ(ExcelRpt_ApplicationNew(0, &App), 0);
    const int Ouverture =
        ExcelRpt_WorkbookOpen(App, importtest::Classeur("concurrents.xls").c_str(), &Cl);
    PlatClasseurTestEnfant(nullptr);
    ASSERT_EQ(Ouverture, 0);
    ::usleep(1500 * 1000);
    EXPECT_EQ(ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe), EXR_FORMAT);
    EXPECT_EQ(Fe, 0);
    const int Fin = PlatClasseurTestFinEnfant();
    EXPECT_TRUE(WIFSIGNALED(Fin) && WTERMSIG(Fin) == SIGALRM) << Fin;
    EXPECT_EQ(ExcelRpt_WorkbookClose(Cl, 0), 0);
    CA_DiscardObjHandle(Cl);
    // The next workbook is read as usual.
    EXPECT_EQ(Lire(importtest::Classeur("concurrents.xls")), 0);
    ExcelRpt_ApplicationQuit(App);
    CA_DiscardObjHandle(App);
}

TEST_F(Hostile, MarkupAsLargeAsASpreadsheetProgramWritesIsRead) {
    // Two hundred elements deep, two hundred attributes on a cell, an attribute of 512 KB
    // holding ">", comments, instructions and character data holding markup characters,
    // references, and texts of the longest a cell takes (32,767 characters, escaped too).
    std::string Attributs;
    for (int i = 0; i < 200; ++i)
        Attributs += " x" + std::to_string(i) + "='" + (i % 2 ? "\"" : ">") + "'";
    const std::string Long = "<row r=\"3\" x=\"" + hostile::Repete("a&gt;b>", 512 << 10) + "\">";
    std::string Profond;
    for (int i = 0; i < 200; ++i)
        Profond += "<x" + std::to_string(i) + ">";
    for (int i = 199; i >= 0; --i)
        Profond += "</x" + std::to_string(i) + ">";
    const std::string Donnees =
        "<!-- <row r=\"2\"><c r=\"A2\"><v>9</v></c></row> -> - > --><?pi a > b ? >?>"
        "<row r=\"2\"><c r=\"A2\"" +
        Attributs +
        "><v>7</v></c><c r=\"B2\" t=\"inlineStr\"><is><t><![CDATA[a<b]]c>]]>&amp;&#233;" + Profond +
        "</t></is></c><c r=\"C2\" t=\"s\"><v>0</v></c><c r=\"D2\" t=\"s\"><v>1</v></c>" + "</row>" +
        Long + "<c r=\"A3\"><v>8</v></c></row>";
    const std::string Chaines = "<si><t>" + hostile::Repete("\xC3\xA9", 2 * 32767) +
                                "</t></si><si><t>" + hostile::Repete("_x0041_", 7 * 32767) +
                                "</t></si>";
    const std::string c = Chemin("grand-balisage.xlsx");
    ASSERT_TRUE(hostile::EcrireZip(c, hostile::Classeur(Donnees, Chaines)));
    int App = 0, Cl = 0, Fe = 0;
    ASSERT_EQ(ExcelRpt_ApplicationNew(0, &App), 0);
    ASSERT_EQ(ExcelRpt_WorkbookOpen(App, c.c_str(), &Cl), 0);
    ASSERT_EQ(ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe), 0);
    int v = 0;
    EXPECT_EQ(ExcelRpt_GetCellValue(Fe, "A2", &v), 0);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(ExcelRpt_GetCellValue(Fe, "A3", &v), 0);
    EXPECT_EQ(v, 8);
    std::vector<char> t(40000);
    EXPECT_EQ(ExcelRpt_GetCellValue(Fe, "B2", t.data(), t.size()), 0);
    EXPECT_STREQ(t.data(), "a<b]]c>&\xE9");
    EXPECT_EQ(ExcelRpt_GetCellValue(Fe, "C2", t.data(), t.size()), 0);
    EXPECT_EQ(std::string(t.data()), std::string(32767, '\xE9'));
    EXPECT_EQ(ExcelRpt_GetCellValue(Fe, "D2", t.data(), t.size()), 0);
    EXPECT_EQ(std::string(t.data()), std::string(32767, 'A'));
    CA_DiscardObjHandle(Fe);
    ExcelRpt_WorkbookClose(Cl, 0);
    CA_DiscardObjHandle(Cl);
    ExcelRpt_ApplicationQuit(App);
    CA_DiscardObjHandle(App);
}
