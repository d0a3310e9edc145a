// Popups answered by the test hooks, cursors and mouse state, screen size.
#include "UiEssai.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QWindow>

#include <string>

namespace {

TEST(Popups, MessagePopupRecordsWithoutBlocking) {
    PlatUiTestMessages().clear();
    EXPECT_EQ(MessagePopup("Erreur \xA7", "Port COM3 absent \x80"), 0);
    ASSERT_EQ(PlatUiTestMessages().size(), 1u);
    EXPECT_EQ(PlatUiTestMessages()[0].Titre, "Erreur \xA7");
    EXPECT_EQ(PlatUiTestMessages()[0].Texte, "Port COM3 absent \x80");
}

TEST(Popups, FileSelectAnswersExistingNewOrNone) {
    QString existant = QDir::temp().filePath("qv860-ui-existe.q86tps");
    {
        QFile f(existant);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    std::string nouveau = QDir::temp().filePath("qv860-ui-nouveau.q86tps").toStdString();
    QFile::remove(QString::fromStdString(nouveau));
    std::string tropLong = "/tmp/" + std::string(300, 'a') + ".q86tps";
    PlatUiTestReponsesFichier({existant.toStdString(), nouveau, "", tropLong});

    char chemin[260];
    EXPECT_EQ(FileSelectPopup("Chronos", "*.q86tps", "*.q86tps", "Charger", VAL_LOAD_BUTTON, 0, 1,
                              1, 0, chemin),
              VAL_EXISTING_FILE_SELECTED);
    EXPECT_EQ(std::string(chemin), existant.toStdString());
    EXPECT_EQ(PlatUiTestDerniereDemandeFichier().Titre, "Charger");
    EXPECT_EQ(PlatUiTestDerniereDemandeFichier().Bouton, VAL_LOAD_BUTTON);
    EXPECT_EQ(FileSelectPopup("Chronos", "*.q86tps", "*.q86tps", "Sauver", VAL_SAVE_BUTTON, 0, 1, 1,
                              1, chemin),
              VAL_NEW_FILE_SELECTED);
    EXPECT_EQ(std::string(chemin), nouveau);
    EXPECT_EQ(FileSelectPopup("", "*.*", "", "", VAL_LOAD_BUTTON, 0, 0, 1, 0, chemin),
              VAL_NO_FILE_SELECTED);
    EXPECT_STREQ(chemin, "");
    // A path that does not fit in 260 bytes is not cut into another file's name: it says
    // so, with the path's start to name it.
    std::memset(chemin, 'X', sizeof chemin);
    EXPECT_EQ(FileSelectPopup("", "*.*", "", "", VAL_SAVE_BUTTON, 0, 0, 1, 0, chemin),
              PLAT_CHEMIN_TROP_LONG);
    EXPECT_EQ(std::string(chemin), tropLong.substr(0, 259));
    // No answer left: nothing is chosen, at once (on a display too).
    EXPECT_EQ(FileSelectPopup("", "*.*", "", "", VAL_LOAD_BUTTON, 0, 0, 1, 0, chemin),
              VAL_NO_FILE_SELECTED);
    QFile::remove(existant);
}

// The program works in its own folder: a file under the current folder whose whole path
// does not fit is given from that folder, also when the dialog reached it through a link;
// a path that fits neither way is refused as too long.
TEST(Popups, FileSelectNamesALongPathUnderTheCurrentFolderFromIt) {
    QTemporaryDir Racine;
    ASSERT_TRUE(Racine.isValid());
    QString Long = Racine.path(), Autre = Racine.path() + "/autre";
    for (char c : {'a', 'b', 'c'}) {
        Long += '/' + QString(90, c);
        Autre += '/' + QString(90, c);
    }
    ASSERT_TRUE(QDir().mkpath(Long + "/Chronos"));
    ASSERT_TRUE(QDir().mkpath(Autre));
    ASSERT_TRUE(QFile::link(Long, Autre + "/lien"));
    const QString Avant = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Long));
    const std::string L = Long.toStdString(), A = Autre.toStdString();
    const std::string Nom250(250, 'n');
    const struct {
        std::string Choisi;
        int Resultat;
        std::string Chemin;
    } kCas[] = {
        {L + "/Chronos/manche.q86tps", VAL_NEW_FILE_SELECTED, "Chronos/manche.q86tps"},
        {L + "/./Chronos/../Chronos/manche.q86tps", VAL_NEW_FILE_SELECTED, "Chronos/manche.q86tps"},
        {A + "/lien/Chronos/manche.q86tps", VAL_NEW_FILE_SELECTED, "Chronos/manche.q86tps"},
        {L + "/Chronos/" + Nom250 + ".q86tps", PLAT_CHEMIN_TROP_LONG, ""},
        {A + "/manche.q86tps", PLAT_CHEMIN_TROP_LONG, ""},
        {L + "/../" + Nom250 + ".q86tps", PLAT_CHEMIN_TROP_LONG, ""},
    };
    for (const auto& c : kCas) {
        SCOPED_TRACE(c.Choisi);
        PlatUiTestReponsesFichier({c.Choisi});
        char chemin[260];
        EXPECT_EQ(FileSelectPopup("Chronos", "*.q86tps", "*.q86tps", "Sauver", VAL_SAVE_BUTTON, 0,
                                  1, 1, 0, chemin),
                  c.Resultat);
        if (c.Resultat == PLAT_CHEMIN_TROP_LONG) {
            EXPECT_EQ(std::string(chemin), c.Choisi.substr(0, 259));
        } else {
            EXPECT_EQ(std::string(chemin), c.Chemin);
        }
    }
    QDir::setCurrent(Avant);
}

TEST(Souris, CursorShapesAndWaitCursor) {
    int c = 0;
    SetMouseCursor(VAL_POINTING_FINGER_CURSOR);
    GetMouseCursor(&c);
    EXPECT_EQ(c, VAL_POINTING_FINGER_CURSOR);
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    GetMouseCursor(&c);
    EXPECT_EQ(c, VAL_DEFAULT_CURSOR);
    SetWaitCursor(1);
    SetWaitCursor(1); // twice on, once off: no cursor left behind
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetWaitCursor(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

struct PositionSouris {
    int X, Y;
    bool Dessus; // within the control, both edges included
};

TEST_F(PanelEssai, RelativeMouseStateOverAControl) {
    int w = 0, h = 0;
    GetCtrlAttribute(P, E_OK, ATTR_WIDTH, &w);
    GetCtrlAttribute(P, E_OK, ATTR_HEIGHT, &h);
    const PositionSouris cas[] = {{0, 0, true},      {w, h, true},   {w / 2, h / 2, true},
                                  {w + 1, 0, false}, {-1, 5, false}, {3, h + 1, false}};
    for (const PositionSouris& c : cas) {
        PlatUiTestSourisSur(P, E_OK, c.X, c.Y);
        int x = -99, y = -99, g = -1, d = -1, k = -1;
        ASSERT_EQ(GetRelativeMouseState(P, E_OK, &x, &y, &g, &d, &k), 0);
        EXPECT_EQ(x, c.X);
        EXPECT_EQ(y, c.Y);
        EXPECT_EQ(x >= 0 && x <= w && y >= 0 && y <= h, c.Dessus);
        EXPECT_EQ(g, 0);
    }
    PlatUiTestSourisReelle();
    EXPECT_LT(GetRelativeMouseState(P, 99, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

// The mouse as the display reports it to the panel's window, not as a test holds it: the
// platform follows it from the window's own events and never asks the display.
TEST_F(PanelEssai, MouseStateFollowsTheEventsOfThePanelWindow) {
    PlatUiTestSourisReelle();
    QWidget* panneau = PlatUiTestPanel(P);
    ASSERT_NE(panneau, nullptr);
    QWindow* fenetre = panneau->windowHandle();
    ASSERT_NE(fenetre, nullptr);
    QWidget* ok = Ctrl(E_OK);
    ASSERT_NE(ok, nullptr);
    const QPoint dansOk(3, 4);
    QTest::mouseMove(fenetre, fenetre->mapFromGlobal(ok->mapToGlobal(dansOk)));
    int x = -99, y = -99, g = -1, d = -1;
    ASSERT_EQ(GetRelativeMouseState(P, E_OK, &x, &y, &g, &d, nullptr), 0);
    EXPECT_EQ(QPoint(x, y), dansOk);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(PlatSourisSurPanel(P), 1);

    // The button held down while moving, as the display reports it.
    QTest::mousePress(fenetre, Qt::LeftButton, Qt::NoModifier,
                      fenetre->mapFromGlobal(ok->mapToGlobal(QPoint(5, 6))));
    ASSERT_EQ(GetRelativeMouseState(P, E_OK, &x, &y, &g, &d, nullptr), 0);
    EXPECT_EQ(QPoint(x, y), QPoint(5, 6));
    EXPECT_EQ(g, 1);
    QTest::mouseRelease(fenetre, Qt::LeftButton, Qt::NoModifier,
                        fenetre->mapFromGlobal(ok->mapToGlobal(QPoint(5, 6))));
    ASSERT_EQ(GetRelativeMouseState(P, E_OK, &x, &y, &g, &d, nullptr), 0);
    EXPECT_EQ(g, 0);

    // Gone to another window: the panel no longer holds the mouse.
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(fenetre, &sortie);
    EXPECT_EQ(PlatSourisSurPanel(P), 0);
    QTest::mouseMove(fenetre, fenetre->mapFromGlobal(ok->mapToGlobal(dansOk)));
    EXPECT_EQ(PlatSourisSurPanel(P), 1);

    // A child panel shown at the mouse holds it; its parent does not.
    int enfant = LoadPanel(P, RessourceEssai().c_str(), ESSAI_DIALOGUE);
    ASSERT_GT(enfant, 0);
    DisplayPanel(enfant);
    QWidget* e = PlatUiTestPanel(enfant);
    QTest::mouseMove(fenetre, fenetre->mapFromGlobal(e->mapToGlobal(e->rect().center())));
    EXPECT_EQ(PlatSourisSurPanel(enfant), 1);
    EXPECT_EQ(PlatSourisSurPanel(P), 0);
    DiscardPanel(enfant);

    // A hidden panel holds nothing.
    QTest::mouseMove(fenetre, fenetre->mapFromGlobal(ok->mapToGlobal(dansOk)));
    HidePanel(P);
    EXPECT_EQ(PlatSourisSurPanel(P), 0);
}

TEST(Ecran, ScreenSizeCanBeSetForTests) {
    PlatUiTestEcran(480, 640);
    int h = 0, w = 0;
    GetScreenSize(&h, &w);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(w, 640);
    PlatUiTestEcran(0, 0);
    GetScreenSize(&h, &w);
    EXPECT_GT(h, 0);
    EXPECT_GT(w, 0);
}

TEST_F(PanelEssai, HyperlinkKeepsTheTextAndShowsTheAddress) {
    SetCtrlVal(P, E_MSG, "www.exemple.ch");
    ASSERT_EQ(NewHyperLinkCtrl(P, E_MSG, "https://www.exemple.ch/"), 0);
    auto* l = qobject_cast<QLabel*>(Ctrl(E_MSG));
    EXPECT_TRUE(l->text().contains("href=\"https://www.exemple.ch/\""));
    EXPECT_TRUE(l->text().contains("www.exemple.ch</a>"));
    EXPECT_LT(NewHyperLinkCtrl(P, E_OK, "x"), 0);
}

} // namespace
