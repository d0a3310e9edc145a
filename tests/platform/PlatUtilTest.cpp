// Encoding and path rules that every file and panel of the program relies on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include "PlatTexte.h"
#include "PlatUtil.h"
#include "PlatUtilTest.h"

TEST(Texte1252, EveryByteSurvivesTheRoundTripThroughQt) {
    char tous[256];
    for (int i = 1; i < 256; ++i)
        tous[i - 1] = static_cast<char>(i);
    tous[255] = '\0';
    QString q = PlatDe1252(tous);
    ASSERT_EQ(q.size(), 255);
    EXPECT_EQ(q.at(0x80 - 1), QChar(0x20AC)); // euro sign
    EXPECT_EQ(q.at(0xB0 - 1), QChar(0x00B0)); // degree sign of "N°"
    EXPECT_EQ(q.at(0xA7 - 1), QChar(0x00A7)); // section sign of the text files
    EXPECT_EQ(PlatVers1252(q), QByteArray(tous));
}

TEST(Texte1252, CopyIsCutToTheDestinationAndTerminated) {
    char dest[5];
    std::memset(dest, 'x', sizeof dest);
    PlatCopier1252(QString::fromUtf8("N\xC2\xB0 12345"), dest, sizeof dest);
    EXPECT_STREQ(dest, "N\xB0 1");
    PlatCopier1252(QStringLiteral("abc"), dest, 1);
    EXPECT_EQ(dest[0], '\0');
    EXPECT_EQ(PlatVers1252(QString(QChar(0x4E2D))), QByteArray("?")); // no 1252 byte for it
}

TEST(Chemins, BackslashPathsOpenRealFiles) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Texts"));
    std::string chemin = (tmp.path() + "\\Texts\\Gen_LabelsBp_FR.gentxt").toStdString();
    std::FILE* f = PlatFOpen(chemin.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("ok", f);
    std::fclose(f);
    EXPECT_TRUE(QFile::exists(tmp.path() + "/Texts/Gen_LabelsBp_FR.gentxt"));
    EXPECT_EQ(PlatFOpen(nullptr, "r"), nullptr);
}

TEST(Dossiers, MakeDirAcceptsAnExistingFolderAndSetDirMovesThere) {
    QTemporaryDir tmp;
    QString avant = QDir::currentPath();
    std::string d = (tmp.path() + "/Chronos").toStdString();
    EXPECT_EQ(MakeDir(d.c_str()), 0);
    EXPECT_EQ(MakeDir(d.c_str()), 0);
    EXPECT_EQ(SetDir(d.c_str()), 0);
    EXPECT_EQ(QDir::currentPath(), QDir(tmp.path() + "/Chronos").canonicalPath());
    EXPECT_NE(SetDir((tmp.path() + "/absent").toStdString().c_str()), 0);
    QDir::setCurrent(avant);
}

TEST(Horloge, TimerNeverGoesBackAndDelayWaits) {
    double t0 = Timer();
    Delay(0.05);
    double t1 = Timer();
    EXPECT_GE(t1 - t0, 0.05);
    EXPECT_LT(t1 - t0, 1.0);
    Delay(-1.0);
    EXPECT_GE(Timer(), t1);
}

TEST(Chemins, FoldersOutsideWindows1252KeepTheSystemsEncodingThroughTheFileCalls) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // "Łódź" and "Москва" as the system writes them.
    const std::string lodz = tmp.path().toStdString() + "/\xC5\x81\xC3\xB3\x64\xC5\xBA";
    const std::string moscou = lodz + "/\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";
    ASSERT_EQ(MakeDir(moscou.c_str()), 0);
    EXPECT_TRUE(QFileInfo(QString::fromUtf8(moscou.c_str())).isDir());
    // The program folder as the platform gives it, made the current folder.
    PlatUtilTestDossierProgramme(moscou.c_str());
    char rep[260] = "";
    EXPECT_EQ(GetProjectDir(rep), 0);
    PlatUtilTestDossierProgramme(nullptr);
    EXPECT_EQ(std::string(rep), moscou);
    const QString avant = QDir::currentPath();
    ASSERT_EQ(SetDir(rep), 0);
    EXPECT_EQ(PlatEcrireFichier("Chronos.txt", "ok", 2), 0);
    QDir::setCurrent(avant);
    std::FILE* f = PlatFOpen((moscou + "\\Chronos.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char lu[3] = "";
    EXPECT_EQ(std::fread(lu, 1, 2, f), 2u);
    std::fclose(f);
    EXPECT_STREQ(lu, "ok");
    // Shown or written into a text, the path is Windows-1252: what it lacks becomes '?'.
    char texte[260];
    PlatCheminVersTexte(lodz.c_str(), texte, sizeof texte);
    EXPECT_EQ(std::string(texte), tmp.path().toStdString() + "/?\xF3"
                                                             "d?");
}

TEST(Chemins, AProgramFolderThatDoesNotFitIsNotCut) {
    const std::string longue = "/tmp/" + std::string(300, 'r');
    PlatUtilTestDossierProgramme(longue.c_str());
    char rep[260] = "x";
    EXPECT_NE(GetProjectDir(rep), 0);
    PlatUtilTestDossierProgramme(nullptr);
    EXPECT_STREQ(rep, "");
}
