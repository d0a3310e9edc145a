// Workbooks made to exhaust the reader: each is refused, or read, within bounded memory,
// whichever way it is read; one the memory runs out on, or whose reading child is gone,
// is refused and the program goes on.
// The memory is measured in a child process (see ClasseursHostiles.h).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cctype>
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

// What a read of the program may take over the program's own, in kB, and the time a
// refusal may take, far above what it takes (a few tenths of a second at most).
constexpr long long kCroissanceMaxKo = 200 * 1024;
constexpr double kSecondesMax = 10;
// The same for a workbook that costs its reader seconds, read by a helper given 1 s of
// processor time (a bound set low, that only has to be seen to hold): three times that.
constexpr int kProcesseurCoutS = 1;
const double kSecondesCoutMax = 3.0 * kProcesseurCoutS * hostile::kLenteur;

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
    importtest::Liberer(App, Cl, Fe);
    return r;
}

class Hostile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { dir_ = new QTemporaryDir; }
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

// The name of a case of a table of workbooks: the workbook's, in the letters a test name
// takes.
std::string NomDeCas(std::string n) {
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

} // namespace

// Each small workbook that unpacks beyond the bounds, written by its case (one case a
// workbook, so that the suite's shards share them), is refused within bounded memory.
class Bombe : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Bombe, EachBombIsRefusedWithinBoundedMemory) {
    const hostile::Bombe& b = hostile::Bombes()[GetParam()];
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string c = Dir.filePath(b.Nom).toStdString();
    // Deflated fast: some unpack to hundreds of megabytes.
    ASSERT_TRUE(hostile::EcrireZip(c, b.Faire(), 1));
    for (const char* Colonnes : {static_cast<const char*>(nullptr), "ABCE"}) {
        SCOPED_TRACE(Colonnes ? "restricted" : "whole");
        const hostile::Mesure m = hostile::DansEnfant([&] { return Lire(c, Colonnes); });
        ASSERT_TRUE(m.Fini) << "the read did not end by itself";
        EXPECT_EQ(m.Code, b.Code);
        VerifierMemoire(m);
        // Refused at once, not after the parser held a whole markup and parsed it
        // again at each block (tens of seconds).
        EXPECT_LT(m.Secondes, kSecondesMax);
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, Bombe, ::testing::Range<std::size_t>(0, hostile::Bombes().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                             return NomDeCas(hostile::Bombes()[i.param].Nom);
                         });

// Each workbook of the table is within every bound the reader counts, and yet costs the
// parser or the archive library seconds or hundreds of megabytes: it is read apart, within
// the bounds of its reading helper, or refused by a rule of the archive. One case a workbook
// of the table, so that the suite's shards share them.
class Couteux : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Couteux, EachCostlyWorkbookWithinTheBoundsIsReadOrRefusedInBoundedTimeAndMemory) {
    const hostile::Gouffre& g = hostile::Gouffres()[GetParam()];
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // Some are tens of megabytes: each is removed with its folder.
    const std::string c = Dir.filePath(g.Nom).toStdString();
    ASSERT_TRUE(g.Ecrire(c));
    PlatClasseurTestBornes(0, kProcesseurCoutS, 0, 0);
    const hostile::Mesure m = hostile::DansEnfant([&] { return Lire(c, "ABCE"); });
    PlatClasseurTestBornes(0, 0, 0, 0);
    ASSERT_TRUE(m.Fini) << "the read did not end by itself";
    EXPECT_NE(std::find(g.Codes.begin(), g.Codes.end(), m.Code), g.Codes.end()) << m.Code;
    VerifierMemoire(m);
    EXPECT_LT(m.Secondes, kSecondesCoutMax);
}

INSTANTIATE_TEST_SUITE_P(Hostile, Couteux,
                         ::testing::Range<std::size_t>(0, hostile::Gouffres().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                             return NomDeCas(hostile::Gouffres()[i.param].Nom);
                         });

// A reading helper that works past its processor time, or takes none for a while (it waits
// on something), is killed: the sheet is refused as one that cannot be read, and the next
// workbook is read as usual. The bounds are set low here; the program would wait 60 s.
TEST(Enfant, AReadingChildPastItsTimeIsKilledAndItsSheetRefused) {
    const struct {
        const char* Quoi;
        int ProcesseurS, ImmobileMs;
    } Cas[] = {
        {"working", 1, 60000},
        {"waiting", 0, 300},
    };
    for (const auto& k : Cas)
        for (const char* f : {"concurrents.xlsx", "concurrents.xls"}) {
            SCOPED_TRACE(std::string(k.Quoi) + ", " + f);
            int App = 0, Cl = 0, Fe = 0;
            ASSERT_EQ(ExcelRpt_ApplicationNew(0, &App), 0);
            PlatClasseurTestEssai({k.ProcesseurS ? "travailler" : "attendre"});
            PlatClasseurTestBornes(0, k.ProcesseurS, k.ImmobileMs, 60000);
            const int Ouverture = ExcelRpt_WorkbookOpen(App, importtest::Classeur(f).c_str(), &Cl);
            PlatClasseurTestEssai({});
            ASSERT_EQ(Ouverture, 0);
            const auto Debut = std::chrono::steady_clock::now();
            EXPECT_EQ(ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe), EXR_FORMAT);
            const double Duree =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - Debut).count();
            PlatClasseurTestBornes(0, 0, 0, 0);
            EXPECT_EQ(Fe, 0);
            EXPECT_LT(Duree, kSecondesMax);
            const int Fin = PlatClasseurTestFinEnfant();
            EXPECT_TRUE(WIFSIGNALED(Fin) && WTERMSIG(Fin) == SIGKILL) << Fin;
            EXPECT_EQ(ExcelRpt_WorkbookClose(Cl, 0), 0);
            CA_DiscardObjHandle(Cl);
            ExcelRpt_ApplicationQuit(App);
            CA_DiscardObjHandle(App);
            EXPECT_EQ(Lire(importtest::Classeur(f)), 0);
        }
}

// A helper that works slowly, as on a busy machine, is waited for as long as it works: only
// one that takes no processor time is given up. This one takes 2.5 s of the clock for its
// sheet, working a little at a time.
TEST(Enfant, AReadingHelperThatKeepsWorkingIsWaitedForHoweverLongTheClockRuns) {
    PlatClasseurTestEssai({"lent"});
    std::string Texte;
    EXPECT_EQ(Lire(importtest::Classeur("concurrents.xlsx"), "ABCE", "B3", &Texte), 0);
    PlatClasseurTestEssai({});
    EXPECT_EQ(Texte, "Dvo?\xE1k");
    const int Fin = PlatClasseurTestFinEnfant();
    EXPECT_TRUE(WIFEXITED(Fin) && WEXITSTATUS(Fin) == 0) << Fin;
}

// The helper takes its bounds before it reads anything: no core file, its processor time,
// and an address space of its own size, not the program's.
TEST(Enfant, TheReadingHelperTakesItsOwnBoundsBeforeReading) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string Limites = Dir.filePath("limites").toStdString();
    PlatClasseurTestEssai({"limites", Limites});
    EXPECT_EQ(Lire(importtest::Classeur("concurrents.xlsx")), 0);
    PlatClasseurTestEssai({});
    const std::string l = hostile::LireOctets(Limites);
    ASSERT_FALSE(l.empty());
    // The soft and the hard limit of each, as /proc/self/limits gives them.
    auto Limite = [&](const char* Nom) {
        const std::size_t p = l.find(Nom);
        char Souple[64] = "?", Dure[64] = "?";
        if (p != std::string::npos)
            std::sscanf(l.c_str() + p + std::strlen(Nom), "%63s %63s", Souple, Dure);
        return std::string(Souple) + "/" + Dure;
    };
    EXPECT_EQ(Limite("Max core file size"), "0/0");
    EXPECT_EQ(Limite("Max cpu time"), std::to_string(20 * hostile::kLenteur) + "/" +
                                          std::to_string(20 * hostile::kLenteur));
#if !defined(QV860_ASAN)
    EXPECT_EQ(Limite("Max address space"),
              std::to_string(192u << 20) + "/" + std::to_string(192u << 20));
#endif
}

TEST_F(Hostile, SharedStringsNamedByTwoHundredRelationshipsAreReadOnce) {
    const std::string c = Chemin("deux-cents.xlsx");
    ASSERT_TRUE(hostile::EcrireZip(c, hostile::ChainesNommeesDeuxCentsFois()));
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
    GTEST_SKIP() << "the sanitizer reserves terabytes of address space: no bound holds there";
#endif
    // Reading the whole of the sheet takes more than a helper of 16 MiB may have (it maps 9 MiB at
    // its start).
    const std::string c = importtest::Classeur("20000-lignes.xlsx");
    PlatClasseurTestBornes(16, 0, 0, 0);
    EXPECT_EQ(Lire(c), EXR_DEMESURE);
    PlatClasseurTestBornes(0, 0, 0, 0);
    // And the program goes on: the next read is as usual.
    EXPECT_EQ(Lire(c, "ABCE"), 0);
}

TEST(Xls, AReadingChildThatIsGoneRefusesTheSheetAndTheProgramGoesOn) {
    // The helper is ended by its alarm a second after it is given its workbook, opened by
    // then.
    PlatClasseurTestEssai({"alarme"});
    int App = 0, Cl = 0, Fe = 0;
    ASSERT_EQ(ExcelRpt_ApplicationNew(0, &App), 0);
    const int Ouverture =
        ExcelRpt_WorkbookOpen(App, importtest::Classeur("concurrents.xls").c_str(), &Cl);
    PlatClasseurTestEssai({});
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

namespace {

// Opens the workbook and reads its first sheet: the first error, else 0, and then the
// text of each of Cellules, in Textes.
int LireTextes(const std::string& Chemin, const std::vector<const char*>& Cellules,
               std::vector<std::string>& Textes) {
    int App = 0, Cl = 0, Fe = 0;
    ExcelRpt_ApplicationNew(0, &App);
    int r = ExcelRpt_WorkbookOpen(App, Chemin.c_str(), &Cl);
    if (r == 0) r = ExcelRpt_GetWorksheetFromIndex(Cl, 1, &Fe);
    Textes.clear();
    for (const char* c : Cellules) {
        char t[64] = "?";
        if (r == 0 && ExcelRpt_GetCellValue(Fe, c, t) != 0) std::strcpy(t, "(error)");
        Textes.push_back(r == 0 ? t : "");
    }
    importtest::Liberer(App, Cl, Fe);
    return r;
}

} // namespace

TEST_F(Hostile, AWorkbookInUtf16IsReadWhateverItsByteOrderAndMark) {
    // Every part in UTF-16, as XML tells it: by its byte-order mark, or without one by its
    // first bytes "<\0" (little-endian) or "\0<" (big-endian). A character beyond 16 bits
    // takes two units.
    const std::string Donnees = "<row r=\"2\"><c r=\"A2\"><v>7</v></c><c r=\"B2\" "
                                "t=\"inlineStr\"><is><t>Dvo\xC5\x99\xC3\xA1k "
                                "&amp; &#233;</t></is></c><c r=\"C2\" t=\"s\"><v>0</v></c></row>";
    const std::string Chaines = "<si><t>Zo\xC3\xAB \xF0\x9F\x98\x80 ></t></si>";
    for (const bool GrosBoutiste : {false, true})
        for (const bool Marque : {true, false}) {
            SCOPED_TRACE(std::string(GrosBoutiste ? "big" : "little") + "-endian, " +
                         (Marque ? "with" : "without") + " its mark");
            hostile::Parties P = hostile::Classeur(Donnees, Chaines);
            for (const auto& [Nom, Texte] : hostile::Classeur(Donnees, Chaines))
                hostile::EnUtf16(P, Nom, GrosBoutiste, Marque);
            const std::string c = Chemin("utf16.xlsx");
            ASSERT_TRUE(hostile::EcrireZip(c, P));
            std::vector<std::string> t;
            ASSERT_EQ(LireTextes(c, {"A2", "B2", "C2"}, t), 0);
            EXPECT_EQ(t[0], "7");
            EXPECT_EQ(t[1], "Dvo?\xE1k & \xE9");
            EXPECT_EQ(t[2].substr(0, 5), "Zo\xEB ?");
            EXPECT_EQ(t[2].back(), '>');
        }
}

TEST_F(Hostile, EachPartIsParsedAsTheUtf8ItsBoundsWereCountedOn) {
    // The parser reads UTF-8, whatever a declaration names: a part in ISO-8859-1 is
    // converted as UTF-16 is; one in another encoding holding more than ASCII, or UTF-16
    // that is not whole, is no workbook part.
    const std::string Debut = "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>";
    const std::string Fin = "</t></is></c></row>";
    // The sheet's declaration names Encodage, or reads Declaration where one is given.
    auto Declaree = [&](const char* Encodage, const std::string& Texte,
                        const char* Declaration = nullptr) {
        hostile::Parties P = hostile::Classeur(Debut + Texte + Fin);
        for (auto& [Nom, t] : P)
            if (Nom == "xl/worksheets/sheet1.xml") {
                const std::string Avant = "encoding=\"UTF-8\"";
                t.replace(t.find(Avant), Avant.size(),
                          Declaration ? std::string(Declaration)
                                      : "encoding=\"" + std::string(Encodage) + "\"");
            }
        return P;
    };
    auto Utf16 = [&](const std::string& Brut) {
        hostile::Parties P = hostile::Classeur(Debut + "@" + Fin);
        hostile::EnUtf16(P, "xl/worksheets/sheet1.xml", false, true);
        for (auto& [Nom, t] : P)
            if (Nom == "xl/worksheets/sheet1.xml") t.replace(t.find(hostile::Utf16("@")), 2, Brut);
        return P;
    };
    struct {
        const char* Quoi;
        hostile::Parties P;
        int Code;
        const char* Texte;
    } Cas[] = {
        {"ISO-8859-1 declared, ASCII", Declaree("ISO-8859-1", "Lepic"), 0, "Lepic"},
        {"ISO-8859-1 declared, beyond ASCII", Declaree("ISO-8859-1", "Ren\xE9"), 0, "Ren\xE9"},
        {"iso-8859-1 in single quotes", Declaree("", "Zo\xEB", "encoding = 'iso-8859-1'"), 0,
         "Zo\xEB"},
        {"UTF-8 bytes under an ISO-8859-1 declaration", Declaree("ISO-8859-1", "Ren\xC3\xA9"), 0,
         "Ren\xC3\xA9"},
        {"Windows-1252 declared, beyond ASCII", Declaree("windows-1252", "Ren\xE9"), EXR_FORMAT,
         ""},
        {"Shift_JIS declared, ASCII", Declaree("Shift_JIS", "Sato"), 0, "Sato"},
        {"UTF-16 declared, UTF-8 stored", Declaree("UTF-16", "Ren\xC3\xA9"), 0, "Ren\xE9"},
        {"UTF-16, a lone high surrogate",
         Utf16(std::string("\x3D\xD8"
                           "a\0",
                           4)),
         EXR_FORMAT, ""},
        {"UTF-16, a lone low surrogate", Utf16(std::string("\x00\xDC", 2)), EXR_FORMAT, ""},
        {"UTF-16, U+0000", Utf16(std::string("\0\0", 2)), EXR_FORMAT, ""},
        {"UTF-16 with a surrogate pair", Utf16(std::string("\x3D\xD8\x00\xDE", 4)), 0, "??"},
        {"a small document type", Declaree("UTF-8\"?><!DOCTYPE worksheet><?a b=\"", "x"),
         EXR_FORMAT, ""},
    };
    for (const auto& k : Cas) {
        SCOPED_TRACE(k.Quoi);
        const std::string c = Chemin("encodage.xlsx");
        ASSERT_TRUE(hostile::EcrireZip(c, k.P));
        std::vector<std::string> t;
        EXPECT_EQ(LireTextes(c, {"A2"}, t), k.Code);
        EXPECT_EQ(t[0], k.Texte);
    }
    // A UTF-16 part whose last unit is cut.
    hostile::Parties P = Utf16("a\0");
    for (auto& [Nom, t] : P)
        if (Nom == "xl/worksheets/sheet1.xml") t.pop_back();
    const std::string c = Chemin("impair.xlsx");
    ASSERT_TRUE(hostile::EcrireZip(c, P));
    std::vector<std::string> t;
    EXPECT_EQ(LireTextes(c, {"A2"}, t), EXR_FORMAT);
}

TEST_F(Hostile, ASharedStringIndexThatIsNoWholeDecimalNumberRefusesItsCell) {
    const std::vector<std::pair<const char*, const char*>> Cas = {
        {"1", "11"}, {"01", "11"}, {"0", "10"}, {"0x1", ""}, {"1e3", ""}, {"1.0", ""},
        {" 1", ""},  {"1 ", ""},   {"-1", ""},  {"+1", ""},  {"2", ""},   {"4294967297", ""},
    };
    std::string Donnees;
    std::vector<const char*> Cellules;
    std::vector<std::string> Noms;
    for (std::size_t i = 0; i < Cas.size(); ++i) {
        Noms.push_back("A" + std::to_string(i + 2));
        Donnees += "<row r=\"" + std::to_string(i + 2) + "\"><c r=\"" + Noms.back() +
                   "\" t=\"s\"><v>" + Cas[i].first + "</v></c></row>";
    }
    for (const std::string& n : Noms)
        Cellules.push_back(n.c_str());
    const std::string c = Chemin("index.xlsx");
    ASSERT_TRUE(
        hostile::EcrireZip(c, hostile::Classeur(Donnees, "<si><t>10</t></si><si><t>11</t></si>")));
    std::vector<std::string> t;
    ASSERT_EQ(LireTextes(c, Cellules, t), 0);
    for (std::size_t i = 0; i < Cas.size(); ++i)
        EXPECT_EQ(t[i], Cas[i].second) << "index \"" << Cas[i].first << "\"";
}

TEST_F(Hostile, AnEndRecordThatStatesTooManyEntriesIsRefusedBeforeTheDirectoryIsRead) {
    // The archive's comment holds a second end record, with its zip64 record, naming the
    // real central directory: an archive reader may try either. One that states too many
    // entries is beyond the bounds; else the second end record alone makes the archive one
    // no writer makes.
    const std::string Petit = Chemin("petit.xlsx");
    ASSERT_TRUE(hostile::EcrireZip(Petit, hostile::Classeur(hostile::Lignes(10))));
    QFile In(QString::fromStdString(Petit));
    ASSERT_TRUE(In.open(QIODevice::ReadOnly));
    const QByteArray Archive = In.readAll();
    const qsizetype Fin = Archive.size() - 22;
    ASSERT_TRUE(Archive.mid(Fin, 4) == QByteArray("PK\x05\x06", 4));
    auto Ajouter = [](QByteArray& b, uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            b += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    auto LuA = [&](qsizetype p, int n) {
        uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(Archive[p + i]);
        return v;
    };
    for (const uint64_t Nb : {uint64_t(10000000), uint64_t(65535)}) {
        SCOPED_TRACE(Nb);
        QByteArray Commentaire("PK\x06\x06", 4);
        Ajouter(Commentaire, 44, 8);
        Ajouter(Commentaire, 45, 2);
        Ajouter(Commentaire, 45, 2);
        Ajouter(Commentaire, 0, 8);
        Ajouter(Commentaire, Nb, 8);
        Ajouter(Commentaire, Nb, 8);
        Ajouter(Commentaire, LuA(Fin + 12, 4), 8); // the directory's size
        Ajouter(Commentaire, LuA(Fin + 16, 4), 8); // and its place
        Commentaire += QByteArray("PK\x06\x07", 4);
        Ajouter(Commentaire, 0, 4);
        Ajouter(Commentaire, static_cast<uint64_t>(Archive.size()), 8);
        Ajouter(Commentaire, 1, 4);
        Commentaire += QByteArray("PK\x05\x06", 4);
        Ajouter(Commentaire, 0, 4);
        Ajouter(Commentaire, 0xFFFFFFFF, 4);
        Ajouter(Commentaire, 0xFFFFFFFFFFFFFFFF, 8);
        Ajouter(Commentaire, 0, 2);
        QByteArray b = Archive.left(Fin + 20);
        Ajouter(b, static_cast<uint64_t>(Commentaire.size()), 2);
        b += Commentaire;
        const std::string c = Chemin("deux-fins.xlsx");
        QFile Out(QString::fromStdString(c));
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(Out.write(b), b.size());
        Out.close();
        EXPECT_EQ(Lire(c), Nb > 65535 ? EXR_DEMESURE : EXR_FORMAT);
    }
}
