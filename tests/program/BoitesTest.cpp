// The boxes of the whole program come above the window the user works in: the errors of
// the race window's files over the race window, which stands above the main window, and
// a pending error over whichever of the two windows the user clicked last.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <fstream>
#include <ostream>
#include <string>

#include "FQ86.h"
#include "FQ86Race.h"
#include "FZnxGen.h"
#include "PlatUiTest.h"
#include "ProgrammeEssai.h"
#include "Q86Gere.h"

using namespace progtest;

namespace {

// The window a panel is drawn in.
QWidget* Fenetre(const char* Nom) {
    const int P = Panel(Nom);
    QWidget* w = P > 0 ? PlatUiTestPanel(P) : nullptr;
    return w ? w->window() : nullptr;
}

// What an error box was drawn in and what the user sees at its middle.
struct Vue {
    bool Vu = false;
    QWidget* Dans = nullptr;  // the window holding the box
    bool Dessus = false;      // the middle of the box shows the box, no other window
    std::string Titre, Texte; // 1252
};

// A step that notes where the error box is, takes its screenshot and answers it.
bool NoterErreur(Vue* V, const char* Photo) {
    const int e = Panel("FZNX_ERR");
    if (e <= 0) return false;
    QWidget* Boite = PlatUiTestPanel(e);
    V->Vu = true;
    V->Dans = Boite->window();
    QWidget* Vu = QApplication::widgetAt(Boite->mapToGlobal(Boite->rect().center()));
    V->Dessus = Vu && (Vu == Boite || Boite->isAncestorOf(Vu));
    V->Titre = Texte(e, FZNX_ERR_TITRE);
    V->Texte = Texte(e, FZNX_ERR_TXT);
    BoiteErreur b;
    return RepondreErreur(&b, FZNX_ERR_VALIDER, Photo);
}

void OuvrirCourse(Scenario& s) {
    s.Etape("main window", [] { return Panel("FQ86") > 0; });
    s.Etape("race window", [] { return Cliquer("FQ86", FQ86_BP_AT); });
    s.Etape("race window shown", [] { return Panel("FQ86R") > 0; });
}

class Boites : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatUiTestMessages().clear();
        ASSERT_TRUE(Dir.isValid());
        d.EcrireConfig({0, 1, 1});
    }
    QTemporaryDir Dir;
    DossierProgramme d;
};

struct CasFichierCourse {
    const char* Nom;
    int Bouton;          // of the race window
    const char* Fichier; // chosen in the dialog, in the test's folder
    const char* Titre;
};

void PrintTo(const CasFichierCourse& c, std::ostream* os) {
    *os << c.Nom;
}

class FichierCourse : public Boites, public ::testing::WithParamInterface<CasFichierCourse> {};

// A race file that is refused, and a report whose folder does not exist: the error box is
// drawn in the race window, where the user pressed the button, and nothing hides it.
TEST_P(FichierCourse, ErrorBoxComesAboveTheRaceWindow) {
    const CasFichierCourse& c = GetParam();
    {
        std::ofstream f(Dir.filePath("court.q86race").toStdString(), std::ios::binary);
        f << "abc";
    }
    Scenario s;
    OuvrirCourse(s);
    s.Etape("file chosen", [&] {
        PlatUiTestReponsesFichier({Dir.filePath(c.Fichier).toStdString()});
        return Cliquer("FQ86R", c.Bouton);
    });
    Vue v;
    s.Etape("error box", [&] { return NoterErreur(&v, c.Nom); });
    s.Etape("box gone", [] { return Panel("FZNX_ERR") == 0; });
    QWidget* Course = nullptr;
    s.Etape("race window kept", [&] {
        Course = Fenetre("FQ86R");
        return Course != nullptr;
    });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    ASSERT_TRUE(v.Vu);
    EXPECT_EQ(v.Titre, c.Titre);
    EXPECT_NE(v.Texte.find(c.Fichier), std::string::npos) << v.Texte;
    EXPECT_EQ(v.Dans, Course);
    EXPECT_TRUE(v.Dessus);
    EXPECT_EQ(s.Vus("FZNX_ERR"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Programme, FichierCourse,
    ::testing::Values(CasFichierCourse{"race_load_error_over_race_window", FQ86R_CHARGER,
                                       "court.q86race", "File not loaded"},
                      CasFichierCourse{"race_save_error_over_race_window", FQ86R_SAUVER,
                                       "absent/rapport.txt", "File not saved"}),
    [](const auto& i) { return std::string(i.param.Bouton == FQ86R_CHARGER ? "Load" : "Save"); });

struct CasFenetre {
    const char* Clic;   // the window the user clicked last
    const char* Attend; // the window that holds the box
};

void PrintTo(const CasFenetre& c, std::ostream* os) {
    *os << c.Clic << " clicked";
}

class FenetreDeTravail : public Boites, public ::testing::WithParamInterface<CasFenetre> {};

// Both windows shown, the race window over the main one: an error that comes up (the
// program's own, recorded as any other) is drawn in the window the user clicked last.
TEST_P(FenetreDeTravail, PendingErrorComesAboveTheWindowClickedLast) {
    const CasFenetre& c = GetParam();
    Scenario s;
    OuvrirCourse(s);
    s.Etape("click", [&] { return CliquerFond(c.Clic, 300, 8); });
    s.Etape("error", [] {
        Q86FormerErreur("QV-860", "An error of the program");
        return true;
    });
    Vue v;
    s.Etape("error box", [&] { return NoterErreur(&v, nullptr); });
    QWidget* Attendue = nullptr;
    s.Etape("windows", [&] {
        Attendue = Fenetre(c.Attend);
        return Attendue != nullptr;
    });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    ASSERT_TRUE(v.Vu);
    EXPECT_EQ(v.Dans, Attendue);
    EXPECT_EQ(v.Texte, "An error of the program");
}

INSTANTIATE_TEST_SUITE_P(Programme, FenetreDeTravail,
                         ::testing::Values(CasFenetre{"FQ86R", "FQ86R"},
                                           CasFenetre{"FQ86", "FQ86"}),
                         [](const auto& i) {
                             return std::string(i.param.Clic[4] ? "RaceWindow" : "MainWindow");
                         });

} // namespace
