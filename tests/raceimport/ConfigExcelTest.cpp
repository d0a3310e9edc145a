// The column configuration file "QV-860.exclcnf": its 284 bytes at their offsets, the
// defaults, a missing file created at once, files of another size and values the dialog
// cannot show.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Q86Race.h"

namespace {

using Octets = std::vector<unsigned char>;

// Each test gets its own QTemporaryDir, so a configuration file named by Chemin() never exists
// when the test starts.
class FichierCnf : public ::testing::Test {
  protected:
    // Other names give sibling files in the same temporary directory, as the copy written back in
    // the byte-for-byte test.
    std::string Chemin(const char* Nom = "QV-860.exclcnf") {
        return Dir.filePath(Nom).toStdString();
    }
    // Gives an empty vector when the file cannot be opened, the same result as an empty file.
    Octets Lire(const std::string& c) {
        QFile f(QString::fromStdString(c));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QByteArray b = f.readAll();
        return Octets(b.begin(), b.end());
    }
    // ASSERT_TRUE in a void helper only leaves the helper, so each caller wraps it in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    void Ecrire(const std::string& c, const Octets& o) {
        QFile f(QString::fromStdString(c));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(o.data()), static_cast<qint64>(o.size()));
    }
    QTemporaryDir Dir;
};

// Little-endian, lowest byte first; o must already hold Pos + 4 bytes.
void I32(Octets& o, std::size_t Pos, int32_t v) {
    for (int i = 0; i < 4; ++i)
        o[Pos + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}

// The file image of a configuration, written field by field at its offsets.
Octets Image(int32_t Feuille, int32_t Ligne, int32_t Visible, const char Cols[6],
             const char* Fichier) {
    // The layout: sheet at 0, row at 4, visibility at 8, reserved 12 to 15, six column letters at
    // 16 to 21, reserved 22 and 23, then the path from 24 to the end, 260 bytes.
    Octets o(284, 0);
    I32(o, 0, Feuille);
    I32(o, 4, Ligne);
    I32(o, 8, Visible);
    for (int i = 0; i < 6; ++i)
        o[16 + i] = static_cast<unsigned char>(Cols[i]);
    // No terminator is copied; the zeros already there end the path, so Fichier must fit in the
    // 260 bytes.
    std::memcpy(&o[24], Fichier, std::strlen(Fichier));
    return o;
}

// Compares the structure as raw memory, so these tests hold only while sizeof(Q86RaceExcelCnf) is
// 284 and its fields sit at the offsets Image writes.
Octets DeCnf(const Q86RaceExcelCnf& c) {
    const auto* p = reinterpret_cast<const unsigned char*>(&c);
    return Octets(p, p + sizeof c);
}

// Zero at a column's place leaves that column unset.
const char kDefautCols[6] = {'A', 'B', 'C', 0, 'E', 0};

} // namespace

// The 0xAB fill shows which bytes the defaults write: only the three integers, the six letters and
// the first byte of the path.
TEST(ConfigDefaut, DefaultsLeaveTheReservedBytesAndTheRestOfThePath) {
    Q86RaceExcelCnf c;
    std::memset(&c, 0xAB, sizeof c);
    Q86RaceConfigExcelDefaut(&c);
    Octets o = DeCnf(c);
    Octets Attendu(284, 0xAB);
    I32(Attendu, 0, 1);
    I32(Attendu, 4, 2);
    I32(Attendu, 8, 0);
    for (int i = 0; i < 6; ++i)
        Attendu[16 + i] = static_cast<unsigned char>(kDefautCols[i]);
    Attendu[24] = 0;
    EXPECT_EQ(o, Attendu);
}

TEST_F(FichierCnf, AMissingFileIsCreatedAtOnceWithTheDefaults) {
    Q86RaceExcelCnf c = {};
    Q86RaceChargerConfigExcel(Chemin().c_str(), &c);
    const Octets Attendu = Image(1, 2, 0, kDefautCols, "");
    EXPECT_EQ(DeCnf(c), Attendu);
    EXPECT_EQ(Lire(Chemin()), Attendu);
}

// Offset 19 ('F') is ColVal and offset 21 ('G') is ColTexte.
TEST_F(FichierCnf, AFileOfTheRightSizeIsTakenByteForByte) {
    const char Cols[6] = {'C', 'D', 0, 'F', 'Z', 'G'};
    Octets o = Image(3, 17, 1, Cols, "C:\\Courses\\inscrits.xlsx");
    o[12] = 0x11; // reserved bytes travel as they are
    o[22] = 0x22;
    o[23] = 0x33;
    ASSERT_NO_FATAL_FAILURE(Ecrire(Chemin(), o));
    Q86RaceExcelCnf c = {};
    Q86RaceChargerConfigExcel(Chemin().c_str(), &c);
    EXPECT_EQ(DeCnf(c), o);
    EXPECT_EQ(c.ColVal, 'F');
    EXPECT_EQ(c.ColTexte, 'G');

    // Written back as held.
    Q86RaceSauverConfigExcel(Chemin("copie.exclcnf").c_str(), &c);
    EXPECT_EQ(Lire(Chemin("copie.exclcnf")), o);
}

TEST_F(FichierCnf, AFileOfAnotherSizeGivesTheDefaultsAndStaysAsItWas) {
    // Sizes on both sides of 284, including an empty file; unlike a missing file, the file on disk
    // is left untouched.
    for (std::size_t Taille : {0, 4, 283, 285, 1000}) {
        SCOPED_TRACE(Taille);
        Octets o(Taille, 0);
        for (std::size_t i = 0; i < Taille; ++i)
            o[i] = static_cast<unsigned char>(i % 3 ? 'K' : 5);
        ASSERT_NO_FATAL_FAILURE(Ecrire(Chemin(), o));
        Q86RaceExcelCnf c;
        std::memset(&c, 0, sizeof c);
        Q86RaceChargerConfigExcel(Chemin().c_str(), &c);
        EXPECT_EQ(DeCnf(c), Image(1, 2, 0, kDefautCols, ""));
        EXPECT_EQ(Lire(Chemin()), o);
    }
}

// From these cases: sheet and row outside 1 to 999 become 1 and 2, any nonzero visibility becomes
// 1, and a letter outside 'A' to 'Z' becomes 'A' in the first column and zero in the others; e.g.
// 0xC9 in the second column becomes 0.
TEST_F(FichierCnf, ValuesTheDialogCannotShowAreBroughtBackWithinItsChoices) {
    struct {
        int32_t Feuille, Ligne, Visible;
        char Cols[6];
        int32_t FeuilleLue, LigneLue, VisibleLu;
        char ColsLues[6];
    } Cas[] = {
        {0, 0, 2, {'a', 'b', 'c', 'd', 'e', 'f'}, 1, 2, 1, {'A', 0, 0, 0, 0, 0}},
        {1000, 1000, -1, {0, '@', '[', 'Z', 'A', 1}, 1, 2, 1, {'A', 0, 0, 'Z', 'A', 0}},
        {-5, 999, 1, {'Z', 'Z', 'Z', 'Z', 'Z', 'Z'}, 1, 999, 1, {'Z', 'Z', 'Z', 'Z', 'Z', 'Z'}},
        {999, 1, 0, {'[', 0, 0, 0, 0, 0}, 999, 1, 0, {'A', 0, 0, 0, 0, 0}},
        {7, 3, 0, {'B', char(0xC9), 'C', 0, 'E', 0}, 7, 3, 0, {'B', 0, 'C', 0, 'E', 0}},
    };
    for (const auto& k : Cas) {
        SCOPED_TRACE(k.Feuille);
        ASSERT_NO_FATAL_FAILURE(
            Ecrire(Chemin(), Image(k.Feuille, k.Ligne, k.Visible, k.Cols, "liste.xls")));
        Q86RaceExcelCnf c = {};
        Q86RaceChargerConfigExcel(Chemin().c_str(), &c);
        EXPECT_EQ(DeCnf(c), Image(k.FeuilleLue, k.LigneLue, k.VisibleLu, k.ColsLues, "liste.xls"));
    }
}

TEST_F(FichierCnf, APathWithoutItsEndIsEndedWithinItsField) {
    Octets o = Image(1, 2, 0, kDefautCols, "");
    for (std::size_t i = 24; i < 284; ++i)
        o[i] = 'p';
    ASSERT_NO_FATAL_FAILURE(Ecrire(Chemin(), o));
    Q86RaceExcelCnf c = {};
    Q86RaceChargerConfigExcel(Chemin().c_str(), &c);
    // 260 bytes of 'p' with no zero: the loader keeps 259 and puts the terminator in the field's
    // last byte.
    EXPECT_EQ(std::strlen(c.Fichier), 259u);
}

TEST_F(FichierCnf, AFileThatCannotBeCreatedIsNotWrittenAndNothingBreaks) {
    const std::string Absent = Dir.filePath("sans/dossier/QV-860.exclcnf").toStdString();
    Q86RaceExcelCnf c = {};
    // The parent folders do not exist, so creating the file fails; the defaults are still given
    // and nothing is left on disk.
    Q86RaceChargerConfigExcel(Absent.c_str(), &c); // defaults, the file cannot be made
    EXPECT_EQ(DeCnf(c), Image(1, 2, 0, kDefautCols, ""));
    Q86RaceSauverConfigExcel(Absent.c_str(), &c);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Absent)));
}
