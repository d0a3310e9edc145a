// Encoding and path rules that every file and panel of the program relies on.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include "PlatTexte.h"
#include "PlatUtil.h"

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
