// The files of a race as a user handles them with a simulated chronometer connected: a
// download of the stored times, a time file saved, the list cleared and the file loaded
// again into the race table, a race file saved, loaded back after the chronometer changed
// its mode, its text report printed through the desktop's viewer, and competitors
// imported from workbooks through the race window's button and its column dialog.
#include <QFileInfo>

#include <sstream>

#include "E2eEssai.h"
#include "Q86Gere.h"
#include "testing/PlatClasseurTest.h"

using namespace e2e;
using progtest::Panel;
using progtest::Photo;

namespace {

using R = std::vector<std::string>;

R LignesDe(const std::string& Texte) {
    R v;
    std::istringstream s(Texte);
    for (std::string l; std::getline(s, l);)
        v.push_back(l);
    return v;
}

// The stored times of the chronometer, as the download sends them.
const R kMemoire = {
    Resultat("RR", 2, 1, "00:01:01.00000"),
    Resultat("RR", 3, 2, "00:01:02.50000"),
    Resultat("IR", 4, 3, "00:00:59.75000"),
};

class Fichiers : public Banc {
  protected:
    std::string Chemin(const std::string& Nom) const { return d_.Chemin() + "/" + Nom; }
    // A step that answers the next file dialog with Fichier, then clicks the control.
    static Scenario::Action ClicFichier(const char* Panel, int Ctrl, std::string Fichier) {
        return [=] {
            if (progtest::Panel(Panel) <= 0) return false;
            PlatUiTestReponsesFichier({Fichier});
            return progtest::Cliquer(Panel, Ctrl);
        };
    }
    FauxVisionneur Visionneur;
};

TEST_F(Fichiers, DownloadTimeFileRaceFileAndReport) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A, kMemoire));
    Scenario s;
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 9, "00:01:30.00000")});
    R avant, telecharge, course, videListe, videCourse, recharge, courseRechargee;
    R trames;
    s.Etape("live result in the list", [&] {
        avant = Joindre(ListeTemps());
        sim_->EffacerTrames();
        return true;
    });

    // The download replaces the list with the stored times, after a question.
    s.Etape("download", Clic("FQ86", FQ86_TMAJ));
    s.Etape("yes", Repondre(FZNX_POPUP_OUI));
    s.Etape("stored times in", Jusqua("the three stored times", [&] {
                if (ChrG.Nb != 3 || !AuRepos()) return false;
                telecharge = Joindre(ListeTemps());
                trames = Recus();
                return true;
            }));
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("race window", Jusqua("the race window", [&] {
                if (Panel("FQ86R") <= 0) return false;
                course = Joindre(TableCourse());
                return true;
            }));

    // The time file saved beside its text table, the list cleared, the file loaded.
    s.Etape("save times", ClicFichier("FQ86", FQ86_TSAUVE, Chemin("Chronos/manche.txt")));
    s.Etape("saved", Jusqua("the time file", [&] { return d_.Existe("Chronos/manche.q86tps"); }));
    s.Etape("clear list", Clic("FQ86", FQ86_TEFF));
    s.Etape("yes", Repondre(FZNX_POPUP_OUI));
    s.Etape("cleared", Jusqua("the list cleared", [&] {
                if (ChrG.Nb != 0 || !AuRepos()) return false;
                videListe = Joindre(ListeTemps());
                videCourse = Joindre(TableCourse());
                return true;
            }));
    s.Etape("load times", ClicFichier("FQ86", FQ86_TCHARGE, Chemin("Chronos/manche.q86tps")));
    s.Etape("loaded", Jusqua("the times loaded", [&] {
                if (ChrG.Nb != 3 || !AuRepos()) return false;
                recharge = Joindre(ListeTemps());
                return true;
            }));
    // The replayed records show at the next rebuild: the refresh button.
    s.Etape("refresh", Clic("FQ86R", FQ86R_BP_RAZ));
    s.Etape("refreshed", Jusqua("the replayed rows", [&] {
                courseRechargee = Joindre(TableCourse());
                if (courseRechargee.size() != 3) return false;
                Photo("FQ86R", "e2e_race_time_file_loaded");
                return true;
            }));

    // The race file saved with its report, the mode changed on the chronometer, the race
    // file loaded back in that other mode, then printed.
    int modeAvant = -1, modeAutre = -1, modeCharge = -1;
    R courseChargee;
    s.Etape("save race", [&] {
        modeAvant = ZtComG.Mode;
        return ClicFichier("FQ86R", FQ86R_SAUVER, Chemin("Race/finale.txt"))();
    });
    s.Etape("race saved",
            Jusqua("the race file", [&] { return d_.Existe("Race/finale.q86race"); }));
    s.Etape("mode B on the chronometer", [&] {
        sim_->Envoyer("&E 400");
        return true;
    });
    s.Etape("mode B", Jusqua("mode B", [&] {
                modeAutre = ZtComG.Mode;
                return ZtComG.Mode == ZT_MODE_B;
            }));
    s.Etape("load race", ClicFichier("FQ86R", FQ86R_CHARGER, Chemin("Race/finale.q86race")));
    s.Etape("race loaded", Jusqua("the race file loaded", [&] {
                if (ZtComG.Mode != ZT_MODE_A) return false;
                modeCharge = ZtComG.Mode;
                courseChargee = Joindre(TableCourse());
                return true;
            }));
    s.Etape("print", Clic("FQ86R", FQ86R_PRINT));
    s.Etape("printed", Jusqua("the viewer", [&] { return !Visionneur.Ouvert().empty(); }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);

    EXPECT_EQ(avant, R{" R|    9||               90.00"});
    EXPECT_EQ(trames, (R{"RP 038", "WC 012"}));
    const R stockes = {" R|    1||               61.00", " R|    2||               62.50",
                       "IR|    3||               59.75"};
    EXPECT_EQ(telecharge, stockes);
    const R rangs = {"    1||||||         61.00", "    2||||||         62.50",
                     "    3||||||         59.75"};
    EXPECT_EQ(course, rangs);
    EXPECT_TRUE(videListe.empty());
    EXPECT_TRUE(videCourse.empty());
    EXPECT_EQ(recharge, stockes);
    EXPECT_EQ(courseRechargee, rangs);

    EXPECT_EQ(modeAvant, ZT_MODE_A);
    EXPECT_EQ(modeAutre, ZT_MODE_B);
    EXPECT_EQ(modeCharge, ZT_MODE_A);
    EXPECT_EQ(courseChargee, rangs);
    // The text table of the times, and the race file: mode, count, records, competitors.
    EXPECT_EQ(LignesDe(d_.Lire("Chronos/manche.txt")).size() > 3, true);
    EXPECT_EQ(d_.Lire("Race/finale.q86race").size(), 1760008u + 3 * 156u);
    EXPECT_EQ(d_.Lire("Race/finale.q86race").substr(0, 8), std::string("\x03\0\0\0\x03\0\0\0", 8));
    // The printed report is the saved one but for its file line and the time it was made
    // (the two are written a moment apart and may fall on either side of a second).
    const std::string imprime = Visionneur.Temp("Temp/ZtPrintRaceQ86.txt");
    EXPECT_EQ(Visionneur.Ouvert(),
              QFileInfo(QString::fromStdString(imprime)).absoluteFilePath().toStdString());
    R rapport = LignesDe(d_.Lire("Race/finale.txt")), papier = LignesDe(LireFichier(imprime));
    ASSERT_GT(rapport.size(), 3u);
    ASSERT_EQ(papier.size(), rapport.size());
    EXPECT_EQ(papier[1], rapport[1]); // the date
    EXPECT_EQ(papier[2].rfind("Time : ", 0), 0u) << papier[2];
    EXPECT_EQ(R(papier.begin() + 3, papier.end()), R(rapport.begin() + 3, rapport.end()));
    for (const char* n : {"|     1|", "|     2|", "|     3|"}) {
        bool vu = false;
        for (const std::string& l : rapport)
            vu = vu || l.rfind(n, 0) == 0;
        EXPECT_TRUE(vu) << n;
    }
}

TEST_F(Fichiers, CompetitorsImportedThroughTheRaceWindowNameTheRows) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    Scenario s;
    Connecter(s);
    Envoyer(s, {kMemoire[0], kMemoire[1], kMemoire[2]});
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("race window", [] { return Panel("FQ86R") > 0; });
    R premier, second;
    std::string titre, vuPremier;
    // First the .xls with the columns as they are; then the .xlsx with last and first
    // name exchanged in the dialog.
    s.Etape("import xls", ClicFichier("FQ86R", FQ86R_CHARGER_NUM,
                                      std::string(WORKBOOKS_DIR) + "/concurrents.xls"));
    s.Etape("column dialog", Jusqua("the column dialog", [&] {
                int p = Panel("FQ86R_EXL");
                if (p <= 0) return false;
                titre = progtest::Texte(p, FQ86R_EXL_ST);
                Photo("FQ86R_EXL", "e2e_import_columns");
                // From the next import on, the workbook shows in the desktop's viewer
                // while it is read.
                return progtest::Cliquer(p, FQ86R_EXL_VISIBLE) &&
                       progtest::Cliquer(p, FQ86R_EXL_VALIDER);
            }));
    s.Etape("imported", Jusqua("the names in the race table", [&] {
                if (Panel("FQ86R_EXL") > 0) return false;
                premier = Joindre(TableCourse());
                vuPremier = Visionneur.Ouvert();
                return true;
            }));
    s.Etape("import xlsx", ClicFichier("FQ86R", FQ86R_CHARGER_NUM,
                                       std::string(WORKBOOKS_DIR) + "/concurrents.xlsx"));
    s.Etape("columns exchanged", Jusqua("the column dialog", [&] {
                int p = Panel("FQ86R_EXL");
                if (p <= 0) return false;
                return Choisir("FQ86R_EXL", FQ86R_EXL_NOM, 'C') &&
                       Choisir("FQ86R_EXL", FQ86R_EXL_PRENOM, 'B') &&
                       progtest::Cliquer(p, FQ86R_EXL_VALIDER);
            }));
    s.Etape("imported again", Jusqua("the names in the race table", [&] {
                if (Panel("FQ86R_EXL") > 0) return false;
                second = Joindre(TableCourse());
                Photo("FQ86R", "e2e_race_competitors");
                return true;
            }));
    s.Etape("shown", Jusqua("the viewer", [&] { return !Visionneur.Ouvert().empty(); }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_EQ(s.Vus("FZNX_ERR"), 0);
    EXPECT_EQ(titre, "LOAD EXCEL FILE");
    EXPECT_EQ(premier, (R{"    1|M\xFCller|Ga\xEBlle|SUI|||         61.00",
                          "    2|Dvo?\xE1k|Zo\xEB|CZE|||         62.50",
                          "    3|\x8Cuvray|Ren\xE9"
                          "e|FRA|||         59.75"}));
    EXPECT_EQ(second, (R{"    1|Ga\xEBlle|M\xFCller|SUI|||         61.00",
                         "    2|Zo\xEB|Dvo?\xE1k|CZE|||         62.50",
                         "    3|Ren\xE9"
                         "e|\x8Cuvray|FRA|||         59.75"}));
    EXPECT_EQ(vuPremier, "");
    EXPECT_NE(Visionneur.Ouvert().find("concurrents.xlsx"), std::string::npos)
        << Visionneur.Ouvert();
    // The columns chosen are kept in the program folder.
    EXPECT_TRUE(d_.Existe("QV-860.exclcnf"));
}

// The program closed while the viewer of a race Print still runs (a plain window manager:
// the desktop's opener runs the viewer itself): the close is taken at once and the program
// ends, the viewer running on. When it fails after the end nobody is told, nothing breaks,
// and its opener is reaped all the same.
class Visionneuse : public Banc {};

TEST_F(Visionneuse, ClosingWhileTheViewerOfARacePrintRunsEndsTheProgramAtOnce) {
    FauxVisionneur Visionneur(1, 4.0);
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    Scenario s;
    Connecter(s);
    Envoyer(s, {Resultat("RR", 2, 9, "00:01:30.00000")});
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("race window", Jusqua("the race window", [] { return Panel("FQ86R") > 0; }));
    s.Etape("print", Clic("FQ86R", FQ86R_PRINT));
    Fermer(s);
    bool BoiteALaSortie = false;
    s.Etape("a box at exit", [&] {
        if (Panel("FZNX_ERR") <= 0) return false;
        BoiteALaSortie = true;
        return progtest::RepondreErreur(nullptr, FZNX_ERR_VALIDER);
    });
    EXPECT_EQ(s.Lancer(), 0);
    const bool FermeALaFin = Visionneur.Ferme();
    EXPECT_EQ(s.Restante(), "a box at exit");
    EXPECT_FALSE(FermeALaFin) << "the close waited for the viewer";
    EXPECT_FALSE(BoiteALaSortie);

    // The viewer fails after the end: nobody is told, and its opener goes away.
    EXPECT_TRUE(Pomper([&] { return Visionneur.Parti(); }, 15.0)) << "the opener is left over";
    Pomper([] { return false; }, 0.5);
    EXPECT_TRUE(Visionneur.Ferme());
    EXPECT_EQ(Q86Erreur(), 0);
    EXPECT_TRUE(PlatUiTestMessages().empty());
    EXPECT_NE(Visionneur.Ouvert().find("ZtPrintRaceQ86.txt"), std::string::npos)
        << Visionneur.Ouvert();
}

// The program goes on while its reading helper reads: a result the chronometer sends during
// the read of the sheet is decoded and listed while the import still waits, and is in the
// race table with the imported names afterwards.
TEST_F(Fichiers, AResultThatArrivesDuringAnImportIsInTheListAndTheRaceData) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    Scenario s;
    Connecter(s);
    Envoyer(s, {kMemoire[0]});
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("race window", [] { return Panel("FQ86R") > 0; });
    // The helper works 2.5 s, a little at a time, before it answers the sheet.
    s.Etape("slow helper", [] {
        PlatClasseurTestEssai({"lent"});
        return true;
    });
    s.Etape("import", ClicFichier("FQ86R", FQ86R_CHARGER_NUM,
                                  std::string(WORKBOOKS_DIR) + "/concurrents.xlsx"));
    s.Etape("columns", Jusqua("the column dialog", [] {
                const int p = Panel("FQ86R_EXL");
                return p > 0 && progtest::Cliquer(p, FQ86R_EXL_VALIDER);
            }));
    s.Etape("reading",
            Jusqua("the wait on the helper", [] { return PlatClasseurTestEnAttente(); }));
    Envoyer(s, {kMemoire[1]});
    bool Pendant = false;
    std::size_t ListePendant = 0;
    s.Etape("listed", [&] {
        Pendant = PlatClasseurTestEnAttente();
        ListePendant = ListeTemps().size();
        return true;
    });
    R Course;
    s.Etape("imported", Jusqua("the names in the race table", [&] {
                if (PlatClasseurTestEnAttente() || Panel("FQ86R_EXL") > 0) return false;
                Course = Joindre(TableCourse());
                return true;
            }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    PlatClasseurTestEssai({});
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_TRUE(Pendant) << "the import was over before the result came";
    EXPECT_EQ(ListePendant, 2u);
    EXPECT_EQ(Course, (R{"    1|M\xFCller|Ga\xEBlle|SUI|||         61.00",
                         "    2|Dvo?\xE1k|Zo\xEB|CZE|||         62.50"}));
}

// A reading helper that cannot be started is told in the import's box as such, not as a
// workbook that cannot be read.
TEST_F(Fichiers, AReadingHelperThatCannotBeStartedIsToldInTheImportsBox) {
    ASSERT_NO_FATAL_FAILURE(Demarrer("JUMPING", ZT_MODE_A));
    Scenario s;
    Connecter(s);
    s.Etape("race toggle", Clic("FQ86", FQ86_BP_AT));
    s.Etape("race window", [] { return Panel("FQ86R") > 0; });
    s.Etape("no helper", [] {
        PlatClasseurTestProgrammeLecteur("/nonexistent/qv860-lecteur");
        return true;
    });
    s.Etape("import", ClicFichier("FQ86R", FQ86R_CHARGER_NUM,
                                  std::string(WORKBOOKS_DIR) + "/concurrents.xlsx"));
    std::string Message;
    s.Etape("box", Jusqua("the message box", [&] {
                const int p = Panel("FZNX_POPUP");
                if (p <= 0) return false;
                Message = progtest::Texte(p, FZNX_POPUP_TXT);
                Photo("FZNX_POPUP", "e2e_import_no_helper");
                return progtest::Cliquer(p, FZNX_POPUP_OK);
            }));
    s.Etape("closed", Jusqua("the box closed", [] { return Panel("FZNX_POPUP") <= 0; }));
    Fermer(s);
    EXPECT_EQ(s.Lancer(), 0);
    PlatClasseurTestProgrammeLecteur(nullptr);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    EXPECT_NE(Message.find("qv860-lecteur"), std::string::npos) << Message;
    EXPECT_EQ(Message.find("damaged"), std::string::npos) << Message;
}

} // namespace
