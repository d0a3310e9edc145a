// Encoding and path rules that every file and panel of the program relies on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
    // With the separators of the system, as the file calls read it.
    PlatCheminVersTexte((lodz + "\\Chronos\\Chrono.q86tps").c_str(), texte, sizeof texte);
    EXPECT_EQ(std::string(texte), tmp.path().toStdString() + "/?\xF3"
                                                             "d?/Chronos/Chrono.q86tps");
}

TEST(Chemins, AProgramFolderThatDoesNotFitIsNotCut) {
    const std::string longue = "/tmp/" + std::string(300, 'r');
    PlatUtilTestDossierProgramme(longue.c_str());
    char rep[260] = "x";
    EXPECT_NE(GetProjectDir(rep), 0);
    PlatUtilTestDossierProgramme(nullptr);
    EXPECT_STREQ(rep, "");
}

namespace {

// A chain of folders made one name at a time (a path beyond what one call takes is made
// as well), removed the same way.
class DossiersProfonds {
  public:
    // Names of Longueur bytes under a new folder of /tmp until the path is Total bytes.
    DossiersProfonds(std::size_t Total, std::size_t Longueur) {
        char Modele[] = "/tmp/qv860-profond-XXXXXX";
        if (!::mkdtemp(Modele)) return;
        chemin_ = Modele;
        fds_.push_back(::open(Modele, O_PATH | O_DIRECTORY | O_CLOEXEC));
        for (char c = 'a'; chemin_.size() < Total; c = c == 'z' ? 'a' : c + 1) {
            const std::string Nom(std::min(Longueur, Total - chemin_.size() + 1), c);
            if (::mkdirat(fds_.back(), Nom.c_str(), 0755) != 0) break;
            fds_.push_back(::openat(fds_.back(), Nom.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            noms_.push_back(Nom);
            chemin_ += "/" + Nom;
        }
    }
    ~DossiersProfonds() {
        // The files the test wrote in the last folder, then every folder from the bottom.
        if (!fds_.empty()) ::unlinkat(fds_.back(), "ici.txt", 0);
        for (std::size_t i = noms_.size(); i > 0; --i) {
            ::close(fds_[i]);
            ::unlinkat(fds_[i - 1], noms_[i - 1].c_str(), AT_REMOVEDIR);
        }
        if (!fds_.empty()) ::close(fds_[0]);
        const std::size_t p = chemin_.find('/', 5);
        if (!chemin_.empty()) ::rmdir(chemin_.substr(0, p).c_str());
    }
    const std::string& Chemin() const { return chemin_; }
    // The deepest folder, as opened while it was made.
    int Dernier() const { return fds_.empty() ? -1 : fds_.back(); }

  private:
    std::string chemin_;
    std::vector<int> fds_;
    std::vector<std::string> noms_;
};

// The current folder is the folder open as Fd.
bool EstIci(int Fd) {
    struct stat Ici {
    }, La{};
    return ::stat(".", &Ici) == 0 && ::fstat(Fd, &La) == 0 && Ici.st_dev == La.st_dev &&
           Ici.st_ino == La.st_ino;
}

} // namespace

class Profondeur : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Profondeur, TheProgramFolderIsEnteredWhateverTheLengthOfItsPath) {
    DossiersProfonds D(GetParam(), 100);
    ASSERT_GE(D.Chemin().size(), GetParam());
    const int Avant = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(Avant, 0);
    PlatUtilTestDossierProgramme(D.Chemin().c_str());
    std::string Vu;
    const int r = PlatEntrerDossierProgramme(&Vu);
    PlatUtilTestDossierProgramme(nullptr);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(Vu, D.Chemin());
    EXPECT_TRUE(EstIci(D.Dernier()));
    // What the program then writes by its relative names lands there.
    EXPECT_EQ(PlatEcrireFichier("ici.txt", "ok", 2), 0);
    struct stat Ecrit {};
    EXPECT_EQ(::fstatat(D.Dernier(), "ici.txt", &Ecrit, 0), 0);
    ASSERT_EQ(::fchdir(Avant), 0);
    ::close(Avant);
}

// Beyond the 260 bytes of GetProjectDir, and beyond what the system takes in one path.
INSTANTIATE_TEST_SUITE_P(Chemins, Profondeur, ::testing::Values(40, 300, 5000));

TEST(Dossiers, AProgramFolderThatCannotBeEnteredLeavesTheCurrentFolder) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const int Avant = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(Avant, 0);
    for (const std::string& Nom :
         {std::string("gone"), std::string("file/below"), std::string(300, 'r') + "/gone"}) {
        SCOPED_TRACE(Nom);
        QFile(tmp.filePath("file")).open(QIODevice::WriteOnly);
        const std::string Chemin = tmp.path().toStdString() + "/" + Nom;
        PlatUtilTestDossierProgramme(Chemin.c_str());
        std::string Vu;
        const int r = PlatEntrerDossierProgramme(&Vu);
        PlatUtilTestDossierProgramme(nullptr);
        EXPECT_NE(r, 0);
        EXPECT_EQ(Vu, Chemin);
        EXPECT_TRUE(EstIci(Avant));
    }
    ::close(Avant);
}
