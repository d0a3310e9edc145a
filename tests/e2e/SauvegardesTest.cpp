// Saves that cannot be made, as a user meets them with the chronometer connected: the
// time list and the race saved into a read-only folder, a path too long for the
// program, and the records of the program folder that cannot be saved at exit. Each
// failure is named in an error box; every old file stays as it was, byte for byte.
// Then the boxes themselves: what arrives while one waits stays in the list and reaches
// the run's time file, and what goes wrong meanwhile gets a box of its own.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include <sys/time.h>

#include "DialogueFichier.h"
#include "E2eEssai.h"
#include "GenTxt.h"
#include "PetitDisque.h"
#include "Q86Txt.h"

using namespace e2e;

namespace {

using progtest::BoiteErreur;

class Sauvegardes : public Banc {
  protected:
    static Scenario::Action ClicFichier(const char* Panel, int Ctrl, std::string Fichier) {
        return [=] {
            if (progtest::Panel(Panel) <= 0) return false;
            PlatUiTestReponsesFichier({Fichier});
            return progtest::Cliquer(Panel, Ctrl);
        };
    }
    static Scenario::Action Boite(BoiteErreur* Vue) {
        return [=] { return progtest::RepondreErreur(Vue, FZNX_ERR_VALIDER); };
    }
    static bool Contient(const std::string& Texte, const std::string& Partie) {
        return Texte.find(Partie) != std::string::npos;
    }
};

TEST_F(Sauvegardes, SavesIntoAReadOnlyFolderOrUnderAPathTooLongAreNamedAndChangeNothing) {
    PetitDisque D;
    const std::string Pourquoi = D.Monter(8 << 20);
    if (!Pourquoi.empty()) GTEST_SKIP() << Pourquoi;
    for (const char* Nom : {"manche.txt", "manche.q86tps", "finale.txt", "finale.q86race"})
        std::ofstream(D / Nom, std::ios::binary) << "old " << Nom;
    const auto Avant = D.Contenu();
    if (!D.LectureSeule()) GTEST_SKIP() << "cannot remount the tmpfs read-only";

    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    Scenario s;
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 9, "00:01:30.00000")});
    BoiteErreur Temps, Course, Long;
    s.Etape("save times", ClicFichier("FQ86", FQ86_TSAUVE, D / "manche.txt"));
    s.Etape("times not saved", [&] {
        return progtest::RepondreErreur(&Temps, FZNX_ERR_VALIDER, "e2e_error_save_read_only");
    });
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("save race", ClicFichier("FQ86R", FQ86R_SAUVER, D / "finale.txt"));
    s.Etape("race not saved", Boite(&Course));
    const std::string TropLong = d_.Chemin() + "/Chronos/" + std::string(300, 'x') + ".txt";
    s.Etape("save under a long path", ClicFichier("FQ86", FQ86_TSAUVE, TropLong));
    s.Etape("path too long", Boite(&Long));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();

    for (const BoiteErreur* b : {&Temps, &Course, &Long}) {
        EXPECT_EQ(b->Titre, "File not saved");
        EXPECT_FALSE(b->Deuxieme);
    }
    // Both files of each save are named, the time file and the race file first.
    EXPECT_TRUE(Contient(Temps.Texte, "could not be written")) << Temps.Texte;
    EXPECT_LT(Temps.Texte.find(D / "manche.q86tps"), Temps.Texte.find(D / "manche.txt"))
        << Temps.Texte;
    EXPECT_NE(Temps.Texte.find(D / "manche.txt"), std::string::npos) << Temps.Texte;
    EXPECT_LT(Course.Texte.find(D / "finale.q86race"), Course.Texte.find(D / "finale.txt"))
        << Course.Texte;
    EXPECT_NE(Course.Texte.find(D / "finale.txt"), std::string::npos) << Course.Texte;
    EXPECT_TRUE(Contient(Long.Texte, "too long")) << Long.Texte;
    EXPECT_TRUE(Contient(Long.Texte, d_.Chemin() + "/Chronos/xxxx")) << Long.Texte;
    EXPECT_EQ(D.Contenu(), Avant);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d_.Chemin() + "/Chronos"), {}),
              1); // the list of the run only
}

// A path too long chosen in a load dialog is said as a file not loaded, not as one not
// saved.
TEST_F(Sauvegardes, LoadsUnderAPathTooLongAreTitledAsFilesNotLoaded) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    Scenario s;
    Connecter(s);
    BoiteErreur Temps, Course;
    const std::string TropLong = d_.Chemin() + "/Chronos/" + std::string(300, 'x');
    s.Etape("load times", ClicFichier("FQ86", FQ86_TCHARGE, TropLong + ".q86tps"));
    s.Etape("times not loaded", Boite(&Temps));
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("load race", ClicFichier("FQ86R", FQ86R_CHARGER, TropLong + ".q86race"));
    s.Etape("race not loaded", Boite(&Course));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    for (const BoiteErreur* b : {&Temps, &Course}) {
        EXPECT_EQ(b->Titre, "File not loaded");
        EXPECT_TRUE(Contient(b->Texte, "too long")) << b->Texte;
        EXPECT_TRUE(Contient(b->Texte, d_.Chemin() + "/Chronos/xxxx")) << b->Texte;
    }
}

TEST_F(Sauvegardes, RecordsThatCannotBeSavedAtExitAreNamedBeforeTheEnd) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    std::unique_ptr<DossierLectureSeule> LectureSeule;
    std::map<std::string, std::string> Avant;
    Scenario s;
    s.Etape("main window", [] { return progtest::Panel("FQ86") > 0; });
    s.Etape("program folder read-only", [&] {
        for (const char* Nom : {"QV-860_V6-0.ztcnf", "QV-860_V6-0.q86cnf"})
            Avant[Nom] = d_.Lire(Nom);
        LectureSeule = std::make_unique<DossierLectureSeule>(d_.Chemin());
        // The program's current folder is the program folder: entered again, it is the
        // read-only one.
        return ::chdir(d_.Chemin().c_str()) == 0;
    });
    Fermer(s);
    BoiteErreur Liste, Fiches;
    s.Etape("time list not saved", Boite(&Liste));
    s.Etape("records not saved", Boite(&Fiches));
    EXPECT_EQ(s.Lancer(), 0);
    const std::string Pourquoi = LectureSeule ? LectureSeule->Pourquoi() : "";
    LectureSeule.reset();
    if (!Pourquoi.empty()) GTEST_SKIP() << Pourquoi;
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 2);
    EXPECT_EQ(Liste.Titre, "File not saved");
    EXPECT_TRUE(Contient(Liste.Texte, "Chronos/Chrono.q86tps")) << Liste.Texte;
    EXPECT_EQ(Fiches.Titre, "File not saved");
    EXPECT_TRUE(
        Contient(Fiches.Texte, "QV-860_V6-0.q86cnf; QV-860_V6-0.ztcnf: could not be written"))
        << Fiches.Texte;
    for (const auto& [Nom, Octets] : Avant)
        EXPECT_EQ(d_.Lire(Nom), Octets) << Nom;
}

TEST_F(Sauvegardes, TheRunsTimeFileIsNamedAtItsFirstFailureAgainAfterASuccessAndAtExit) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    // A folder where the time file of the run goes: it cannot be written.
    const std::string Fichier = d_.Chemin() + "/Chronos/Chrono.q86tps";
    ASSERT_TRUE(std::filesystem::create_directories(Fichier));
    Scenario s;
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 9, "00:01:30.00000")});
    BoiteErreur Premiere, Deuxieme, Sortie;
    s.Etape("first failure named", Jusqua("the box of the first failure", [&] {
                return progtest::RepondreErreur(&Premiere, FZNX_ERR_VALIDER,
                                                "e2e_error_time_file_of_the_run");
            }));
    // More times while it still fails: it is tried every second, and not named again.
    Envoyer(s, {Resultat("RR", 2, 10, "00:01:31.00000")});
    s.Repos(3.0);
    bool BoiteEntreTemps = true;
    s.Etape("no second box while it fails", [&] {
        BoiteEntreTemps = progtest::Panel("FZNX_ERR") != 0;
        std::filesystem::remove(Fichier);
        return true;
    });
    s.Etape("written once it can be", Jusqua("the time file written", [&] {
                return std::filesystem::is_regular_file(Fichier) &&
                       LireFichier(Fichier).size() == 4u + 2 * 40u;
            }));
    s.Etape("fails again", [&] {
        std::filesystem::remove(Fichier);
        return std::filesystem::create_directory(Fichier);
    });
    Envoyer(s, {Resultat("RR", 2, 11, "00:01:32.00000")});
    s.Etape("second failure named", Jusqua("the box of the next failure", [&] {
                return progtest::RepondreErreur(&Deuxieme, FZNX_ERR_VALIDER);
            }));
    Fermer(s);
    s.Etape("exit names it", [&] { return progtest::RepondreErreur(&Sortie, FZNX_ERR_VALIDER); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_FALSE(BoiteEntreTemps);
    EXPECT_EQ(s.Vus("FZNX_ERR"), 3);
    for (const BoiteErreur* b : {&Premiere, &Deuxieme, &Sortie}) {
        EXPECT_EQ(b->Titre, "File not saved");
        EXPECT_EQ(b->Texte, "Chronos/Chrono.q86tps: could not be written; the file that was there "
                            "is kept as it was.")
            << b->Texte;
        EXPECT_FALSE(b->Deuxieme);
    }
}

TEST_F(Sauvegardes, FoldersNamedOutsideWindows1252AreReachedFromTheDialog) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    // "Łódź" and "Москва" in the system's encoding.
    const std::string Lodz = d_.Chemin() + "/\xC5\x81\xC3\xB3\x64\xC5\xBA";
    const std::string Moscou = d_.Chemin() + "/\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";
    std::filesystem::create_directories(Lodz);
    std::filesystem::create_directories(Moscou);
    Scenario s;
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 9, "00:01:30.00000"), Resultat("RR", 3, 4, "00:01:31.00000")});
    s.Etape("save times", ClicFichier("FQ86", FQ86_TSAUVE, Lodz + "/manche.txt"));
    s.Etape("saved", Jusqua("the time file", [&] {
                return std::filesystem::exists(Lodz + "/manche.q86tps") && AuRepos();
            }));
    s.Etape("clear list", Clic("FQ86", FQ86_TEFF));
    s.Etape("yes", Repondre(FZNX_POPUP_OUI));
    s.Etape("cleared", Jusqua("the list cleared", [] { return ChrG.Nb == 0 && AuRepos(); }));
    s.Etape("load times", ClicFichier("FQ86", FQ86_TCHARGE, Lodz + "/manche.q86tps"));
    s.Etape("loaded", Jusqua("the times loaded", [] { return ChrG.Nb == 2; }));
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("save race", ClicFichier("FQ86R", FQ86R_SAUVER, Moscou + "/finale.txt"));
    s.Etape("race saved", Jusqua("the race file", [&] {
                return std::filesystem::exists(Moscou + "/finale.q86race") && AuRepos();
            }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(LireFichier(Lodz + "/manche.q86tps").size(), 4u + 2 * 40u);
    EXPECT_TRUE(std::filesystem::exists(Lodz + "/manche.txt"));
    EXPECT_EQ(LireFichier(Moscou + "/finale.q86race").size(), 1760008u + 2 * 156u);
    // The report is a Windows-1252 text: its path line shows what that character set has.
    const std::string Rapport = LireFichier(Moscou + "/finale.txt");
    EXPECT_EQ(Rapport.substr(0, Rapport.find('\n')),
              "FILE : " + d_.Chemin() + "/" + std::string(6, '?') + "/finale.txt");
}

} // namespace

// ---- what a box does to the results and to the run's time file --------------------------

namespace {

// The count of records a time file gives, -1 while it cannot be read.
int CompteDuFichier(const std::string& Chemin) {
    const std::string f = LireFichier(Chemin);
    if (f.size() < 4) return -1;
    return static_cast<unsigned char>(f[0]) | static_cast<unsigned char>(f[1]) << 8 |
           static_cast<unsigned char>(f[2]) << 16 | static_cast<unsigned char>(f[3]) << 24;
}

// Nb result lines (time number 2, kept in JUMPING A) numbered from Premier, as the
// chronometer writes them in a burst, then the memory count Marque that says the burst
// has been read.
std::string Salve(int Premier, int Nb, int Marque) {
    std::string lot;
    for (int i = Premier; i < Premier + Nb; ++i) {
        char t[32];
        std::snprintf(t, sizeof t, "00:%02d:%02d.%05d", (i / 60) % 60, i % 60, i);
        lot += Resultat("RR", 2, i, t) + "\r\n";
    }
    return lot + "&P 038 " + std::to_string(Marque) + "\r\n";
}

// The numbers of the list, in its order, that are not 1, 2, 3, ... as received.
int HorsDeRang() {
    int n = 0;
    for (int k = 1; k <= ChrG.Nb; ++k)
        if (ChrG.Tab[k].Num != k) ++n;
    return n;
}

// The run's time file cannot be written; its box comes up at the first result, and the
// user answers it while a burst of 3,000 results comes in: every result stays in the list,
// in order (the box of a file is no link error, and nothing the port holds is thrown away).
TEST_F(Sauvegardes, AnsweringTheTimeFileBoxDuringABurstKeepsEveryResult) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    const std::string Fichier = d_.Chemin() + "/Chronos/Chrono.q86tps";
    ASSERT_TRUE(std::filesystem::create_directories(Fichier));
    constexpr int kMarque = 4343;
    const std::string Lot = Salve(2, 3000, kMarque);
    Scenario s(120);
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 1, "00:00:01.00000")});
    s.Etape("box of the time file",
            Jusqua("the time file's box", [] { return progtest::Panel("FZNX_ERR") > 0; }));
    // The user answers while the burst comes in: the chronometer has written what the
    // line holds, the program has not read it yet.
    BoiteErreur Boite;
    int AuClic = -1;
    s.Etape("burst, and the box answered", [&] {
        sim_->EnvoyerBrut(Lot);
        sim_->AttendreEnvoi(0.2);
        AuClic = ChrG.Nb;
        return progtest::RepondreErreur(&Boite, FZNX_ERR_VALIDER);
    });
    s.Etape("burst read", Jusqua(
                              "the whole burst decoded",
                              [] { return ZtComG.ZtComParam.MemoireUtilisee == kMarque; }, 30.0));
    int Liste = -1, Desordre = -1;
    s.Etape("the list", [&] {
        Liste = ChrG.Nb;
        Desordre = HorsDeRang();
        return true;
    });
    Fermer(s);
    BoiteErreur Sortie;
    s.Etape("exit names the file",
            [&] { return progtest::RepondreErreur(&Sortie, FZNX_ERR_VALIDER); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(Boite.Titre, "File not saved");
    EXPECT_LT(AuClic, 3001) << "the box was answered after the burst";
    EXPECT_EQ(Liste, 3001);
    EXPECT_EQ(Desordre, 0);
    std::printf("[ figures  ] box answered at %d results, list %d of 3001 after the burst\n",
                AuClic, Liste);
}

// Where a box waits, the run's time file still follows the list within a second: the
// program's own error box (no background task of its own) and the real file dialog of
// Load (Qt's own event loop). A burst of 500 results comes in while it waits.
enum class Attente { BoiteErreur, DialogueReel };

class FichierPendantUneBoite : public Sauvegardes, public ::testing::WithParamInterface<Attente> {};

TEST_P(FichierPendantUneBoite, TheRunsTimeFileFollowsTheListWhileTheBoxWaits) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    const std::string Fichier = d_.Chemin() + "/Chronos/Chrono.q86tps";
    constexpr int kMarque = 4444;
    const std::string Lot = Salve(1, 500, kMarque);
    std::unique_ptr<DialoguesReels> Reels;
    Scenario s(120);
    Connecter(s);
    if (GetParam() == Attente::BoiteErreur) {
        s.Etape("load a missing file",
                ClicFichier("FQ86", FQ86_TCHARGE, d_.Chemin() + "/Chronos/absent.q86tps"));
        s.Etape("its box", Jusqua("the box of the file not loaded",
                                  [] { return progtest::Panel("FZNX_ERR") > 0; }));
    } else {
        s.Etape("load", [&] {
            if (progtest::Panel("FQ86") <= 0) return false;
            Reels = std::make_unique<DialoguesReels>();
            return progtest::Cliquer("FQ86", FQ86_TCHARGE);
        });
        s.Etape("the dialog", Jusqua("the real file dialog", [] { return DialogueFichier(); }));
    }
    s.Etape("burst", [&] {
        sim_->EnvoyerBrut(Lot);
        return true;
    });
    double Decode = -1, Suivi = -1;
    s.Etape("burst read", Jusqua("the burst decoded", [&] {
                if (ZtComG.ZtComParam.MemoireUtilisee != kMarque) return false;
                Decode = Timer();
                return true;
            }));
    int Liste = -1, Ecrits = -1;
    bool Attend = false;
    // Within a second of the last result (the figure printed below), and room for a
    // loaded machine.
    s.Etape("the file follows", Jusqua(
                                    "the time file holding the list",
                                    [&] {
                                        Liste = ChrG.Nb;
                                        Ecrits = CompteDuFichier(Fichier);
                                        Suivi = Timer();
                                        return Ecrits == Liste;
                                    },
                                    3.0));
    s.Etape("still waiting", [&] {
        Attend = GetParam() == Attente::BoiteErreur ? progtest::Panel("FZNX_ERR") > 0
                                                    : DialogueFichier() != nullptr;
        return true;
    });
    s.Etape("close it", [&] {
        if (GetParam() == Attente::BoiteErreur)
            return progtest::RepondreErreur(nullptr, FZNX_ERR_VALIDER);
        AnnulerDialogueFichier(DialogueFichier());
        return true;
    });
    s.Etape("closed", Jusqua("the box closed", [] {
                return progtest::Panel("FZNX_ERR") == 0 && DialogueFichier() == nullptr;
            }));
    s.Etape("real dialogs off", [&] {
        Reels.reset();
        return true;
    });
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_TRUE(Attend);
    EXPECT_EQ(Liste, 500);
    EXPECT_EQ(Ecrits, Liste);
    std::printf("[ figures  ] %s: %d records in the time file for %d in the list, %.2f s after "
                "the burst was decoded\n",
                GetParam() == Attente::BoiteErreur ? "error box" : "file dialog", Ecrits, Liste,
                Suivi - Decode);
    EXPECT_EQ(CompteDuFichier(Fichier), 500);
}

INSTANTIATE_TEST_SUITE_P(Boites, FichierPendantUneBoite,
                         ::testing::Values(Attente::BoiteErreur, Attente::DialogueReel),
                         [](const ::testing::TestParamInfo<Attente>& i) {
                             return std::string(i.param == Attente::BoiteErreur ? "ErrorBox"
                                                                                : "RealFileDialog");
                         });

// Under a plain window manager the desktop's opener runs the viewer itself until the user
// closes it. A Print of the time list leaves the window answering meanwhile: a burst of
// 1,000 results that comes in right behind the click is in the list and in the run's time
// file before the viewer is closed. The viewer then fails (after 6 s): the Print box names
// the print file, shown by the main window's turn as every pending error is.
TEST_F(Sauvegardes, TheRunsTimeFileFollowsTheListWhileTheViewerOfAPrintRuns) {
    FauxVisionneur Visionneur(1, 6.0);
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    const std::string Fichier = d_.Chemin() + "/Chronos/Chrono.q86tps";
    constexpr int kMarque = 4545;
    const std::string Lot = Salve(1, 1000, kMarque);
    Scenario s(120);
    Connecter(s);
    // The longest time between two turns of the scenario, from the click on: how long the
    // window could not answer.
    double Dernier = -1, Pire = 0;
    auto Noter = [&] {
        const double t = Timer();
        if (Dernier >= 0 && t - Dernier > Pire) Pire = t - Dernier;
        Dernier = t;
    };
    s.Etape("print, and a burst behind it", [&] {
        if (!progtest::Cliquer("FQ86", FQ86_TPRINT)) return false;
        sim_->EnvoyerBrut(Lot);
        Noter();
        return true;
    });
    s.Etape("the viewer runs", Jusqua("the opener started", [&] {
                Noter();
                return !Visionneur.Ouvert().empty();
            }));
    s.Etape("burst read", Jusqua("the burst decoded", [&] {
                Noter();
                return ZtComG.ZtComParam.MemoireUtilisee == kMarque;
            }));
    int Liste = -1, Ecrits = -1;
    bool FermeAvant = true;
    s.Etape("the file follows", Jusqua(
                                    "the time file holding the list",
                                    [&] {
                                        Noter();
                                        Liste = ChrG.Nb;
                                        Ecrits = CompteDuFichier(Fichier);
                                        FermeAvant = Visionneur.Ferme();
                                        return Ecrits == Liste;
                                    },
                                    3.0));
    BoiteErreur Boite;
    s.Etape("the Print box", Jusqua("the box of the failed viewer", [&] {
                return progtest::RepondreErreur(&Boite, FZNX_ERR_VALIDER, "e2e_error_no_viewer");
            }));
    s.Etape("closed", Jusqua("the box closed", [] { return progtest::Panel("FZNX_ERR") == 0; }));
    Fermer(s);
    BoiteErreur ALaSortie;
    s.Etape("a box at exit",
            [&] { return progtest::RepondreErreur(&ALaSortie, FZNX_ERR_VALIDER); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_EQ(s.Restante(), "a box at exit") << ALaSortie.Titre << ": " << ALaSortie.Texte;
    EXPECT_EQ(Liste, 1000);
    EXPECT_EQ(Ecrits, Liste);
    EXPECT_FALSE(FermeAvant) << "the list and its file waited for the viewer";
    std::printf("[ figures  ] longest pause of the window while the viewer of a print runs: "
                "%.3f s\n",
                Pire);
    EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
    EXPECT_EQ(Boite.Titre, Q86TxtLabelG[Q86_LABEL_IMPRIMER]);
    EXPECT_TRUE(Contient(Boite.Texte, Visionneur.Temp("Temp/ZtPrintChronoQ86.txt") + ": " +
                                          Q86TxtMesG[Q86_MES_VISIONNEUSE_ECHOUEE]))
        << Boite.Texte;
    EXPECT_FALSE(Boite.Deuxieme);
    EXPECT_TRUE(Visionneur.Ferme());
}

// The previous run's file cannot be kept under its dated name (a folder has that name):
// the run does not write over it, and says so as for any time file that cannot be
// written, at its first failure and at exit. The previous run's times stay whole.
TEST_F(Sauvegardes, APreviousRunsFileThatCannotBeKeptIsNotWrittenOver) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    std::filesystem::create_directories(d_.Chemin() + "/Chronos");
    const std::string Fichier = d_.Chemin() + "/Chronos/Chrono.q86tps";
    std::string Precedent(4 + 2 * 40, 'p');
    Precedent.replace(0, 4, std::string("\x02\0\0\0", 4));
    d_.Ecrire("Chronos/Chrono.q86tps", Precedent);
    const std::time_t Quand = 1796000000;
    const timeval v[2] = {{Quand, 0}, {Quand, 0}};
    ASSERT_EQ(::utimes(Fichier.c_str(), v), 0);
    std::tm t{};
    ::localtime_r(&Quand, &t);
    char Date[32];
    std::strftime(Date, sizeof Date, "%Y-%m-%d_%H%M%S", &t);
    ASSERT_TRUE(
        std::filesystem::create_directory(d_.Chemin() + "/Chronos/Chrono_" + Date + ".q86tps"));
    Scenario s;
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 9, "00:01:30.00000")});
    BoiteErreur Premiere, Sortie;
    s.Etape("named at its first failure", Jusqua("the box of the time file", [&] {
                return progtest::RepondreErreur(&Premiere, FZNX_ERR_VALIDER);
            }));
    Fermer(s);
    s.Etape("exit names it", [&] { return progtest::RepondreErreur(&Sortie, FZNX_ERR_VALIDER); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    for (const BoiteErreur* b : {&Premiere, &Sortie}) {
        EXPECT_EQ(b->Titre, "File not saved");
        EXPECT_TRUE(Contient(b->Texte, "Chronos/Chrono.q86tps: could not be written")) << b->Texte;
    }
    EXPECT_EQ(LireFichier(Fichier), Precedent);
}

// What goes wrong while the box of a file waits is told in a box of its own once that
// one is answered: the run's time file that cannot be written, the chronometer that goes
// away, or both, then recorded for the same turn of the main loop: the link's box first,
// then the time file's, both before the exit. Nothing is cleared unseen with the box that
// was shown.
enum class Pendant { FichierTemps, ChronoParti, LesDeux };

class ErreurPendantUneBoite : public Sauvegardes, public ::testing::WithParamInterface<Pendant> {};

TEST_P(ErreurPendantUneBoite, IsToldOnceTheBoxIsAnswered) {
    const bool Fichier = GetParam() != Pendant::ChronoParti;
    const bool Parti = GetParam() != Pendant::FichierTemps;
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    if (Fichier) {
        ASSERT_TRUE(std::filesystem::create_directories(d_.Chemin() + "/Chronos/Chrono.q86tps"));
    }
    Scenario s(60);
    Connecter(s);
    s.Etape("load a missing file",
            ClicFichier("FQ86", FQ86_TCHARGE, d_.Chemin() + "/Chronos/absent.q86tps"));
    s.Etape("its box", Jusqua("the box of the file not loaded",
                              [] { return progtest::Panel("FZNX_ERR") > 0; }));
    if (Fichier) {
        Envoyer(s, {Resultat("RR", 2, 1, "00:00:01.00000")});
        // The write fails within a second; room for a loaded machine.
        s.Repos(2.5);
    }
    if (Parti) {
        s.Etape("chronometer gone", [&] {
            sim_->Disparaitre();
            return true;
        });
        s.Etape("link closed", Jusqua("the link closed", [] { return ZtComG.TypeCom == 0; }));
    }
    BoiteErreur Premiere;
    std::vector<BoiteErreur> Suivantes;
    int Boite = 0;
    s.Etape("answer the box", [&] {
        Boite = progtest::Panel("FZNX_ERR");
        return progtest::RepondreErreur(&Premiere, FZNX_ERR_VALIDER);
    });
    const std::size_t Attendues = Fichier && Parti ? 2 : 1;
    for (std::size_t i = 0; i < Attendues; ++i)
        s.Etape("the next box",
                Jusqua(
                    "a box for what happened meanwhile",
                    [&] {
                        const int e = progtest::Panel("FZNX_ERR");
                        BoiteErreur b;
                        if (e <= 0 || e == Boite || !progtest::RepondreErreur(&b, FZNX_ERR_VALIDER))
                            return false;
                        Boite = e;
                        Suivantes.push_back(b);
                        return true;
                    },
                    5.0));
    // Nothing more is left to tell before the exit.
    s.Repos(0.5);
    int Encore = -1;
    s.Etape("no other box", [&] {
        Encore = progtest::Panel("FZNX_ERR");
        return true;
    });
    Fermer(s);
    // The exit names the time file once more when it still cannot be written.
    if (Fichier)
        s.Etape("exit box", [] { return progtest::RepondreErreur(nullptr, FZNX_ERR_VALIDER); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(Premiere.Titre, "File not loaded");
    EXPECT_EQ(Encore, 0);
    ASSERT_EQ(Suivantes.size(), Attendues);
    std::size_t i = 0;
    if (Parti) {
        EXPECT_EQ(Suivantes[i].Titre, GMesComG[GEN_MESCOM_ERREUR_CONNEXION]);
        EXPECT_EQ(Suivantes[i].Texte, GMesComG[GEN_MESCOM_LIEN_PERDU]);
        ++i;
    }
    if (Fichier) {
        EXPECT_EQ(Suivantes[i].Titre, "File not saved");
        EXPECT_TRUE(Contient(Suivantes[i].Texte, "Chronos/Chrono.q86tps")) << Suivantes[i].Texte;
        EXPECT_FALSE(Suivantes[i].Deuxieme);
    }
    EXPECT_EQ(s.Vus("FZNX_ERR"), static_cast<int>(1 + Attendues + (Fichier ? 1 : 0)));
}

INSTANTIATE_TEST_SUITE_P(Erreurs, ErreurPendantUneBoite,
                         ::testing::Values(Pendant::FichierTemps, Pendant::ChronoParti,
                                           Pendant::LesDeux),
                         [](const ::testing::TestParamInfo<Pendant>& i) {
                             return std::string(i.param == Pendant::FichierTemps ? "TimeFileFails"
                                                : i.param == Pendant::ChronoParti
                                                    ? "ChronometerGone"
                                                    : "BothInOneTurn");
                         });

} // namespace
