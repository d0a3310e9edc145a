// Popups answered by the test hooks, cursors and mouse state, screen size.
#include "UiEssai.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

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
    // A path that does not fit in 260 bytes is refused, not cut.
    std::memset(chemin, 'X', sizeof chemin);
    EXPECT_EQ(FileSelectPopup("", "*.*", "", "", VAL_SAVE_BUTTON, 0, 0, 1, 0, chemin),
              VAL_NO_FILE_SELECTED);
    EXPECT_STREQ(chemin, "");
    // No answer left: without a display nothing is chosen, at once (on a display the dialog
    // itself would wait for its user).
    if (QGuiApplication::platformName() == "offscreen") {
        EXPECT_EQ(FileSelectPopup("", "*.*", "", "", VAL_LOAD_BUTTON, 0, 0, 1, 0, chemin),
                  VAL_NO_FILE_SELECTED);
    }
    QFile::remove(existant);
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
