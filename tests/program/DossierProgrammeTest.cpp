// The program keeps its folders and record files in its own folder, whichever folder it
// is started from and however long the path of its folder is; a folder that cannot be
// entered stops the start with one message and nothing written anywhere.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "PlatUiTest.h"
#include "PlatUtilTest.h"
#include "ProgrammeEssai.h"

namespace fs = std::filesystem;

namespace {

// A new, empty folder of /tmp, removed with what it holds.
class Temporaire {
  public:
    explicit Temporaire(const char* Nom) {
        std::string Modele = std::string("/tmp/qv860-") + Nom + "-XXXXXX";
        if (::mkdtemp(Modele.data())) chemin_ = Modele;
    }
    ~Temporaire() {
        std::error_code e;
        if (!chemin_.empty()) fs::remove_all(chemin_, e);
    }
    Temporaire(const Temporaire&) = delete;
    Temporaire& operator=(const Temporaire&) = delete;
    const std::string& Chemin() const { return chemin_; }
    // The names of the entries of a folder of it ("" the folder itself), sorted.
    std::vector<std::string> Noms(const std::string& Sous = "") const {
        std::vector<std::string> v;
        std::error_code e;
        for (const auto& f : fs::directory_iterator(fs::path(chemin_) / Sous, e))
            v.push_back(f.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }

  private:
    std::string chemin_;
};

const std::vector<std::string> kEcritsAuDemarrage = {"Chronos", "QV-860_V6-0.q86cnf",
                                                     "QV-860_V6-0.ztcnf", "Race", "Settings"};

} // namespace

// The real program, copied into a folder whose path is over 260 bytes, started from
// another folder: it writes its folders and records beside itself, none where it was
// started, and comes up to its first window (the language choice), where the test stops
// it.
TEST(DossierProgramme, StartedFromAnotherFolderTheProgramWritesOnlyIntoItsOwnLongFolder) {
    Temporaire Racine("long"), Depart("start");
    ASSERT_FALSE(Racine.Chemin().empty());
    ASSERT_FALSE(Depart.Chemin().empty());
    fs::path Dossier = Racine.Chemin();
    for (int i = 0; i < 4; ++i)
        Dossier /= std::string(80, static_cast<char>('a' + i));
    ASSERT_GT(Dossier.string().size(), 320u);
    fs::create_directories(Dossier);
    const fs::path Build = QCoreApplication::applicationDirPath().toStdString();
    fs::copy_file(Build / "qv860", Dossier / "qv860");
    fs::create_directory_symlink(Build / "ui", Dossier / "ui");
    fs::create_directory_symlink(Build / "Texts", Dossier / "Texts");

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(Depart.Chemin()));
    p.start(QString::fromStdString((Dossier / "qv860").string()), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    const std::string Sous = fs::relative(Dossier, Racine.Chemin()).string();
    std::vector<std::string> Ecrits;
    // Until the records written at a first start are there (or the program ended).
    for (int i = 0; i < 300 && p.state() == QProcess::Running; ++i) {
        std::vector<std::string> v;
        for (const std::string& n : Racine.Noms(Sous))
            if (n != "qv860" && n != "ui" && n != "Texts") v.push_back(n);
        Ecrits = v;
        if (Ecrits == kEcritsAuDemarrage) break;
        p.waitForFinished(100);
    }
    const bool EnMarche = p.state() == QProcess::Running;
    const std::vector<std::string> AuDepart = Depart.Noms();
    p.kill();
    p.waitForFinished(10000);
    EXPECT_TRUE(EnMarche) << "the program ended: " << p.readAllStandardError().toStdString();
    EXPECT_EQ(Ecrits, kEcritsAuDemarrage);
    EXPECT_EQ(AuDepart, std::vector<std::string>{});
}

// A program folder that cannot be entered: one message, in the platform's own box (the
// panels and texts are in that folder), and the start ends before anything is written,
// neither in the folder it was started from nor in the program folder.
TEST(DossierProgramme, AFolderThatCannotBeEnteredShowsOneMessageAndWritesNothing) {
    PlatUiTestMessages().clear();
    progtest::DossierProgramme d;
    Temporaire Depart("start");
    ASSERT_FALSE(Depart.Chemin().empty());
    ASSERT_EQ(::chdir(Depart.Chemin().c_str()), 0);
    const std::string Parti = d.Chemin() + "/gone";
    PlatUtilTestDossierProgramme(Parti.c_str());
    const std::vector<std::string> Avant = {"Texts", "ui"};
    progtest::Scenario s(20);
    EXPECT_EQ(s.Lancer(), -1);
    EXPECT_TRUE(s.Journal().empty()); // no panel came up
    ASSERT_EQ(PlatUiTestMessages().size(), 1u);
    EXPECT_EQ(PlatUiTestMessages()[0].Titre, "QV-860");
    EXPECT_EQ(PlatUiTestMessages()[0].Texte,
              "The program folder cannot be entered (No such file or directory):\n" + Parti +
                  "\nNothing was read or written.");
    EXPECT_EQ(Depart.Noms(), std::vector<std::string>{});
    std::vector<std::string> Programme;
    for (const auto& f : fs::directory_iterator(d.Chemin()))
        Programme.push_back(f.path().filename().string());
    std::sort(Programme.begin(), Programme.end());
    EXPECT_EQ(Programme, Avant);
}
