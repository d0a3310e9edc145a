// The program keeps its folders and record files in its own folder, whichever folder it
// is started from and however long the path of its folder is; a folder that cannot be
// entered stops the start with one message and nothing written anywhere.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QFileDialog>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "DialogueFichier.h"
#include "FQ86.h"
#include "FQ86Race.h"
#include "FZnxGen.h"
#include "FichierTemps.h"
#include "PlatPortsCom.h"
#include "PlatUiTest.h"
#include "PlatUtilTest.h"
#include "ProgrammeEssai.h"
#include "SimPty.h"
#include "TubeNomme.h"
#include "ZtChrono.h"
#include "ZtComDonnees.h"
#include "ZtModeles.h"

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

const std::vector<std::string> kEcritsAuDemarrage = {
    "Chronos", "QV-860.lock", "QV-860_V6-0.q86cnf", "QV-860_V6-0.ztcnf", "Race", "Settings"};

// Every entry of a folder, its subfolders too (links not followed): a file with its bytes,
// a folder or a link by its kind.
std::map<std::string, std::string> Cliche(const std::string& Dossier) {
    std::map<std::string, std::string> m;
    std::error_code e;
    for (auto i = fs::recursive_directory_iterator(Dossier, e);
         i != fs::recursive_directory_iterator(); i.increment(e)) {
        const std::string Nom = fs::relative(i->path(), Dossier).string();
        if (i->is_symlink())
            m[Nom] = "<link>";
        else if (i->is_directory())
            m[Nom] = "<folder>";
        else {
            std::ifstream f(i->path(), std::ios::binary);
            m[Nom] = std::string(std::istreambuf_iterator<char>(f), {});
        }
    }
    return m;
}

// The real program, started in a program folder as a user starts it.
struct Lance {
    QProcess p;
    explicit Lance(const std::string& Dossier) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(Dossier));
        p.start(QString::fromStdString(Dossier + "/qv860"), {});
    }
    ~Lance() {
        p.kill();
        p.waitForFinished(10000);
    }
    // Its standard error, once it holds Texte or the time is over (or the program ended).
    std::string Erreurs(const std::string& Texte, int Millisecondes) {
        for (int i = 0; i < Millisecondes / 100 && Lu.find(Texte) == std::string::npos; ++i) {
            p.waitForReadyRead(100);
            Lu += p.readAllStandardError().toStdString();
            if (p.state() != QProcess::Running) break;
        }
        return Lu + p.readAllStandardError().toStdString();
    }
    std::string Lu;
};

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

// A second start in the folder of a program that runs: the real program twice, then the
// second start once more in-process, where its box is seen. Each says so and ends,
// and every file of the folder, the first program's run file and the copy its previous
// run kept included, stays byte for byte. Once the first program was killed (it never
// ended on its own), the next start runs.
TEST(DossierProgramme, ASecondStartInTheFolderOfARunningProgramSaysSoAndWritesNothing) {
    PlatUiTestMessages().clear();
    progtest::DossierProgramme d;
    d.EcrireConfig({0, 1, 1});
    d.Ecrire("Chronos/Chrono.q86tps", FichierTemps(10, 'a'));
    d.Ecrire("Chronos/Chrono_2026-12-01_102030.q86tps", FichierTemps(3, 'p'));
    const fs::path Build = QCoreApplication::applicationDirPath().toStdString();
    fs::copy_file(Build / "qv860", fs::path(d.Chemin()) / "qv860");

    auto Premier = std::make_unique<Lance>(d.Chemin());
    ASSERT_TRUE(Premier->p.waitForStarted(10000));
    // The first start writes its link record; its main window then writes nothing until
    // a time comes.
    for (int i = 0; i < 100 && !d.Existe("QV-860_V6-0.ztcnf"); ++i)
        Premier->p.waitForFinished(100);
    Premier->p.waitForFinished(1000);
    ASSERT_EQ(Premier->p.state(), QProcess::Running) << Premier->Erreurs("", 0);
    const auto Avant = Cliche(d.Chemin());
    ASSERT_TRUE(Avant.count("QV-860_V6-0.ztcnf"));

    std::string Dit;
    bool SecondFini = false;
    int Code = 0;
    {
        // Without a display the platform's box is not shown: the text is on the standard
        // error, and the start ends at once.
        Lance Second(d.Chemin());
        ASSERT_TRUE(Second.p.waitForStarted(10000));
        Dit = Second.Erreurs("window of the program that is running", 15000);
        SecondFini = Second.p.waitForFinished(10000) || Second.p.state() == QProcess::NotRunning;
        Code = Second.p.exitCode();
    }
    EXPECT_NE(Dit.find("QV-860: The program is already running from this folder."),
              std::string::npos)
        << Dit;
    EXPECT_TRUE(SecondFini);
    EXPECT_EQ(Code, 255);
    EXPECT_EQ(Cliche(d.Chemin()), Avant);

    progtest::Scenario s(30);
    s.Etape("main window", [] { return progtest::FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), -1);
    EXPECT_TRUE(s.Journal().empty()); // no panel came up
    ASSERT_EQ(PlatUiTestMessages().size(), 1u);
    EXPECT_EQ(PlatUiTestMessages()[0].Titre, "Kovaro QV-860");
    EXPECT_EQ(PlatUiTestMessages()[0].Texte,
              "The program is already running from this folder. This second start ends without "
              "writing any file: go on in the window of the program that is running.\n" +
                  d.Chemin());
    EXPECT_EQ(Cliche(d.Chemin()), Avant);

    // Killed: the system lets its lock go, and the next start runs to its main window.
    ::kill(static_cast<pid_t>(Premier->p.processId()), SIGKILL);
    Premier.reset();
    EXPECT_EQ(Cliche(d.Chemin()), Avant);
    PlatUiTestMessages().clear();
    progtest::Scenario t(30);
    t.Etape("main window", [] { return progtest::FermerPanel("FQ86"); });
    EXPECT_EQ(t.Lancer(), 0);
    EXPECT_TRUE(t.Termine()) << t.Restante();
    EXPECT_EQ(PlatUiTestMessages().size(), 0u);
}

// The program's own files made pipes (a tool's leftover, a user's mistake): the start
// neither opens nor waits for any of them. The program comes up as if the file were
// missing (a text file missing stops it before the main window, with its box), and the
// exit names each record it cannot save over a pipe.
struct CasTube {
    const char* Nom;
    const char* Fichier;
    bool Enregistrement; // a record file, saved at the exit
};

void PrintTo(const CasTube& c, std::ostream* os) {
    *os << c.Nom;
}

class FichierTube : public ::testing::TestWithParam<CasTube> {};

TEST_P(FichierTube, TheStartNeitherOpensNorWaitsForItAndTheExitNamesARecord) {
    const CasTube& c = GetParam();
    PlatUiTestMessages().clear();
    const std::string Nom = c.Fichier;
    const bool Texte = Nom.rfind("Texts/", 0) == 0;
    progtest::DossierProgramme d(Texte ? std::vector<std::string>{Nom.substr(6)}
                                       : std::vector<std::string>{});
    const bool Config = Nom == "QV-860_V6-0.q86cnf";
    if (!Config) d.EcrireConfig({0, 1, 1});
    fs::create_directories(fs::path(d.Chemin() + "/" + c.Fichier).parent_path());
    TubeNomme Tube(d.Chemin() + "/" + c.Fichier, std::string(4096, '\xFF'), 6.0);
    ASSERT_TRUE(Tube.Cree());
    // Whatever shows is answered as a user does, until the program ends: without its
    // configuration it asks for the language, as at a first start. Each error box that
    // shows is noted once, though it may still show on the tick after it was answered.
    std::vector<progtest::BoiteErreur> Boites;
    bool Ferme = false;
    progtest::Scenario s(60);
    s.Etape("answer what shows", [&] {
        progtest::BoiteErreur b;
        if (progtest::Panel("FZNX_LANG") > 0)
            progtest::Cliquer("FZNX_LANG", FZNX_LANG_BP_EN);
        else if (s.Vus("FZNX_ERR") > static_cast<int>(Boites.size()) &&
                 progtest::RepondreErreur(&b, FZNX_ERR_VALIDER))
            Boites.push_back(b);
        else if (!Ferme && progtest::Panel("FQ86") > 0)
            Ferme = progtest::FermerPanel("FQ86");
        return false;
    });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_EQ(Tube.Servis(), 0);
    EXPECT_EQ(s.Vus("FZNX_LANG"), Config ? 1 : 0);
    EXPECT_EQ(s.Vus("FQ86"), Texte ? 0 : 1);
    ASSERT_EQ(Boites.size(), c.Enregistrement || Texte ? 1u : 0u);
    if (c.Enregistrement) {
        EXPECT_EQ(Boites[0].Titre, "File not saved");
        EXPECT_EQ(Boites[0].Texte.find(c.Fichier), 0u) << Boites[0].Texte;
    }
    if (Texte) {
        EXPECT_EQ(Boites[0].Texte, "Opening text files is impossible !");
    }
    struct stat e {};
    ASSERT_EQ(::lstat(Tube.Chemin().c_str(), &e), 0);
    EXPECT_TRUE(S_ISFIFO(e.st_mode));
}

INSTANTIATE_TEST_SUITE_P(
    Fichiers, FichierTube,
    ::testing::Values(CasTube{"Configuration", "QV-860_V6-0.q86cnf", true},
                      CasTube{"LinkRecord", "QV-860_V6-0.ztcnf", true},
                      CasTube{"ColumnConfiguration", "QV-860.exclcnf", false},
                      CasTube{"LanguageText", "Texts/Q86_Labels_EN.gentxt", false}),
    [](const ::testing::TestParamInfo<CasTube>& i) { return std::string(i.param.Nom); });

// The whole program in a folder whose path is over 320 bytes, with the real file dialogs:
// a time file loaded from its own Chronos folder, the list saved there again, a race file
// saved into its own Race folder and loaded back. The dialogs give the whole paths, too
// long for the program's 260-byte paths; each file under the program's folder is named
// from it, and no box says that a path is too long.
TEST(DossierProgramme, SavesAndLoadsInTheFoldersOfALongProgramFolder) {
    progtest::DossierProgramme d;
    fs::path Dossier = d.Chemin();
    for (int i = 0; i < 4; ++i)
        Dossier /= std::string(80, static_cast<char>('a' + i));
    ASSERT_GT(Dossier.string().size(), 320u);
    fs::create_directories(Dossier / "Chronos");
    fs::create_directory_symlink(fs::path(d.Chemin()) / "ui", Dossier / "ui");
    fs::create_directory_symlink(fs::path(d.Chemin()) / "Texts", Dossier / "Texts");
    // The language chosen (English), and a time file of two records.
    std::ofstream(Dossier / "QV-860_V6-0.q86cnf", std::ios::binary) << std::string("\0\1\1", 3);
    std::string Temps(4 + 2 * sizeof(ZtChrChrono), '\0');
    Temps[0] = 2;
    for (int i = 0; i < 2; ++i) {
        ZtChrChrono Cr{};
        Cr.Num = 7 + i;
        Cr.NumTemps = i + 1;
        Cr.Type = 'R';
        Cr.Etat = 'R';
        Cr.Canal[0] = ' ';
        Cr.Canal[1] = '1';
        Cr.Temps.Minute = 1;
        Cr.Temps.Seconde = 10 + i;
        std::memcpy(&Temps[4 + i * sizeof Cr], &Cr, sizeof Cr);
    }
    std::ofstream(Dossier / "Chronos" / "depart.q86tps", std::ios::binary) << Temps;
    PlatUtilTestDossierProgramme(Dossier.c_str());
    // The time buttons serve a connected chronometer: a simulated one, the only port of
    // the connection dialog.
    struct PortsDuDossier {
        PortsDuDossier() {
            PlatPortsListeSysteme(0);
            PlatPortsDefinirExtra(nullptr, 0);
        }
        ~PortsDuDossier() { PlatPortsListeSysteme(1); }
    } Ports;
    sim::Config Config;
    Config.NumSerie = sim::NumSerieEdition("JUMPING");
    Config.Mode = ZT_MODE_A;
    sim::SimPty Sim(Config);
    ASSERT_TRUE(Sim.Demarrer());
    fs::create_directories(Dossier / "Settings");
    std::ofstream(Dossier / "Settings" / "ports.txt") << Sim.CheminEsclave() << "\n";

    DialoguesReels Reels;
    std::unique_ptr<Planifie> Reponse;
    std::vector<std::string> Ouverts;
    QStringList Liste;
    // Answers the next file dialog with Geste, then clicks the control.
    auto Ouvrir = [&](const char* Panel, int Ctrl, bool Lister,
                      std::function<void(QFileDialog*)> Geste) {
        return [&, Panel, Ctrl, Lister, Geste] {
            if (progtest::Panel(Panel) <= 0) return false;
            Reponse =
                RepondreDialogueFichier(Lister ? &Liste : nullptr, [&, Geste](QFileDialog* f) {
                    Ouverts.push_back(f->directory().absolutePath().toStdString());
                    Geste(f);
                });
            return progtest::Cliquer(Panel, Ctrl);
        };
    };
    // Waits for the dialog's work to end; an error box is noted and answered.
    std::vector<std::string> Boites;
    auto Fini = [&](std::function<bool()> Fait) {
        return [&, Fait] {
            if (progtest::Panel("FZNX_ERR") > 0) {
                progtest::BoiteErreur Vue;
                if (!progtest::RepondreErreur(&Vue, FZNX_ERR_VALIDER)) return false;
                Boites.push_back(Vue.Titre + " / " + Vue.Texte);
                return true;
            }
            return Reponse && Reponse->Fait() && !DialogueFichier() && Fait();
        };
    };
    const fs::path Chronos = Dossier / "Chronos", Race = Dossier / "Race";
    int ListeChargee = -1;

    progtest::Scenario s(90);
    s.Etape("main window", [] { return progtest::Panel("FQ86") > 0; });
    progtest::EtapesConnexion(s);
    s.Etape("connected", [] {
        return ZtComG.TypeCom == 2 && ZtComG.Mode == ZT_MODE_A &&
               progtest::Panel("FZNX_WAIT") == 0 && progtest::Panel("FQ86_CON") == 0;
    });
    s.Etape("load times", Ouvrir("FQ86", FQ86_TCHARGE, true,
                                 [](QFileDialog* f) { ChoisirFichier(f, "depart.q86tps"); }));
    s.Etape("times loaded", Fini([&] {
                ListeChargee = ChrG.Nb;
                return ChrG.Nb == 2;
            }));
    s.Etape("save times", Ouvrir("FQ86", FQ86_TSAUVE, false,
                                 [](QFileDialog* f) { TaperNomFichier(f, "copie"); }));
    s.Etape("times saved", Fini([&] { return fs::exists(Chronos / "copie.q86tps"); }));
    s.Etape("race window", [] { return progtest::Cliquer("FQ86", FQ86_BP_AT); });
    s.Etape("save race", Ouvrir("FQ86R", FQ86R_SAUVER, false,
                                [](QFileDialog* f) { TaperNomFichier(f, "course"); }));
    s.Etape("race saved", Fini([&] { return fs::exists(Race / "course.q86race"); }));
    s.Etape("load race", Ouvrir("FQ86R", FQ86R_CHARGER, true,
                                [](QFileDialog* f) { ChoisirFichier(f, "course.q86race"); }));
    s.Etape("race loaded", Fini([] { return true; }));
    // A box that the load raised shows meanwhile.
    s.Repos(0.5);
    s.Etape("no box", Fini([] { return true; }));
    s.Etape("close box", [] { return progtest::FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(Boites, std::vector<std::string>{});
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(ListeChargee, 2);
    // Each dialog opened in the program's own folder.
    ASSERT_EQ(Ouverts.size(), 4u);
    EXPECT_EQ(Ouverts[0], Chronos.string());
    EXPECT_EQ(Ouverts[1], Chronos.string());
    EXPECT_EQ(Ouverts[2], Race.string());
    EXPECT_EQ(Ouverts[3], Race.string());
    // The list saved holds the two records loaded, as a time file and as a text table.
    std::ifstream f(Chronos / "copie.q86tps", std::ios::binary);
    const std::string Copie((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(Copie, Temps);
    EXPECT_TRUE(fs::exists(Chronos / "copie.txt"));
    EXPECT_TRUE(fs::exists(Race / "course.txt"));
}
