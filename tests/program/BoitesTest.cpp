// The boxes of the whole program come above the window the user works in: the errors of
// the race window's files over the race window, which stands above the main window, and
// a pending error over whichever of the two windows the user clicked last.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>

#include <cstring>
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
    // The whole screen as well, on a display: the windows as they are stacked there.
    if (Photo && QGuiApplication::platformName() == "xcb")
        QGuiApplication::primaryScreen()->grabWindow(0).save(DossierPhotos() + "/" + Photo +
                                                             "_screen.png");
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

// ---- the whole message ---------------------------------------------------------------

struct CasLangue {
    int Langue;
    const char* Code;
    const char* Raison;  // the end of the reason, 1252
    const char* Dossier; // a folder name, repeated to make the path long
};

void PrintTo(const CasLangue& c, std::ostream* os) {
    *os << c.Code;
}

class MessageEntier : public ::testing::TestWithParam<CasLangue> {};

// A race file refused from a folder whose path takes nearly all of the 259 bytes a path
// may have: in every language the error box shows the file's whole name and the whole
// reason, wrapped in its field (the path too, where it has no place to break), without
// scrolling, inside the box and its frame, and the box inside the race window.
TEST_P(MessageEntier, ErrorBoxShowsTheWholeNameAndReason) {
    const CasLangue& c = GetParam();
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    QString Dossier = Dir.path();
    while (QFile::encodeName(Dossier).size() + 1 + std::strlen(c.Dossier) <= 240)
        Dossier += QString("/") + c.Dossier;
    ASSERT_TRUE(QDir().mkpath(Dossier));
    const QString Fichier = Dossier + "/finale.q86race";
    ASSERT_GE(QFile::encodeName(Fichier).size(), 150);
    ASSERT_LT(QFile::encodeName(Fichier).size(), 260);
    {
        std::ofstream f(Fichier.toStdString(), std::ios::binary);
        f << "abc";
    }
    DossierProgramme d;
    d.EcrireConfig({static_cast<unsigned char>(c.Langue), 1, 1});
    PlatUiTestMessages().clear();
    Scenario s;
    OuvrirCourse(s);
    s.Etape("file chosen", [&] {
        PlatUiTestReponsesFichier({Fichier.toStdString()});
        return Cliquer("FQ86R", FQ86R_CHARGER);
    });
    std::string Texte;
    bool Vu = false;
    s.Etape("error box", [&] {
        const int e = Panel("FZNX_ERR");
        if (e <= 0) return false;
        Vu = true;
        QWidget* Boite = PlatUiTestPanel(e);
        auto* Txt = qobject_cast<QPlainTextEdit*>(PlatUiTestCtrl(e, FZNX_ERR_TXT));
        EXPECT_NE(Txt, nullptr) << "the message is in a field of several lines";
        if (Txt) {
            Texte = progtest::Texte(e, FZNX_ERR_TXT);
            EXPECT_EQ(Txt->verticalScrollBar()->maximum(), 0);
            EXPECT_EQ(Txt->horizontalScrollBar()->maximum(), 0);
            EXPECT_TRUE(Boite->rect().contains(Txt->geometry())) << "inside the box";
            EXPECT_TRUE(PlatUiTestCtrl(e, FZNX_ERR_DECO_2)->geometry().contains(Txt->geometry()))
                << "inside the frame";
            EXPECT_FALSE(
                Txt->geometry().intersects(PlatUiTestCtrl(e, FZNX_ERR_VALIDER)->geometry()));
        }
        QWidget* Course = Boite->window();
        EXPECT_TRUE(QRect(QPoint(0, 0), Course->size()).contains(Boite->geometry()))
            << "inside the race window";
        const std::string Nom = std::string("finale_error_box_") + c.Code;
        BoiteErreur b;
        return RepondreErreur(&b, FZNX_ERR_VALIDER, Nom.c_str());
    });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    EXPECT_TRUE(s.Termine()) << s.Restante();
    ASSERT_TRUE(Vu);
    const std::string Nom = QFile::encodeName(Fichier).toStdString();
    EXPECT_EQ(Texte.rfind(Nom + ": ", 0), 0u) << Texte;
    const std::string Raison = c.Raison;
    ASSERT_GE(Texte.size(), Raison.size());
    EXPECT_EQ(Texte.substr(Texte.size() - Raison.size()), Raison) << Texte;
}

INSTANTIATE_TEST_SUITE_P(
    Programme, MessageEntier,
    ::testing::Values(
        CasLangue{0, "EN", "the lists are kept as they were.", "dossier-des-courses-de-la-saison"},
        CasLangue{1, "FR", "les listes restent telles qu'elles \xE9taient.",
                  "dossier-des-courses-de-la-saison"},
        // Folder names with no break but after the slashes, then one longer than a line.
        CasLangue{2, "DT", "die Listen bleiben unver\xE4ndert.", "RennenDerSaisonZweitausend"},
        CasLangue{3, "IT", "gli elenchi restano invariati.",
                  "garedellastagioneduemilagaredellastagioneduemilagaredellastagioneduemila"
                  "garedellastagioneduemila"}),
    [](const auto& i) { return std::string(i.param.Code); });

} // namespace
