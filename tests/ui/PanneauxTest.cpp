// Loading panels from resource folders, handles, child panels, screenshots and printing.
#include "UiEssai.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>

#include <set>

namespace {

// Genre is the kind string PlatUiTestGenre must report. Classe is checked with QObject::inherits,
// so a subclass passes.
struct GenreAttendu {
    int Id;
    const char* Genre;
    const char* Classe; // a Qt class the widget must inherit
};

// E_SEGMENTS reports the same kind and widget class as E_MSG. For E_LED only QWidget is required.
const GenreAttendu kGenres[] = {
    {E_OK, "command", "QPushButton"},        {E_RAPPEL, "command", "QPushButton"},
    {E_NUM, "numeric", "QSpinBox"},          {E_NUMD, "numeric", "QDoubleSpinBox"},
    {E_RING, "ring", "QComboBox"},           {E_CASE, "checkBox", "QCheckBox"},
    {E_SWITCH, "switch", "QAbstractButton"}, {E_LED, "led", "QWidget"},
    {E_SLIDE, "slide", "QSlider"},           {E_MSG, "textMsg", "QLabel"},
    {E_BOX, "textBox", "QPlainTextEdit"},    {E_CHAINE, "string", "QLineEdit"},
    {E_DECO, "decoration", "QFrame"},        {E_TABLE, "table", "QTableView"},
    {E_BASCULE, "toggle", "QPushButton"},    {E_IMAGE_BP, "pictureButton", "QAbstractButton"},
    {E_ANNEAU_IM, "pictureRing", "QLabel"},  {E_SEGMENTS, "textMsg", "QLabel"},
    {E_PICTURE, "picture", "QLabel"},
};

TEST_F(PanelEssai, EachControlHasItsIdKindAndWidget) {
    for (const GenreAttendu& g : kGenres) {
        SCOPED_TRACE(g.Id);
        QWidget* w = Ctrl(g.Id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(PlatUiTestGenre(P, g.Id), g.Genre);
        EXPECT_TRUE(w->inherits(g.Classe)) << w->metaObject()->className();
        // Each control's top-level window is the panel widget itself.
        EXPECT_EQ(w->window(), PlatUiTestPanel(P));
    }
    // An id not on the panel gives no widget.
    EXPECT_EQ(Ctrl(99), nullptr);
    // The switch stand-in was replaced by a checkable button of our own.
    auto* sw = qobject_cast<QAbstractButton*>(Ctrl(E_SWITCH));
    ASSERT_NE(sw, nullptr);
    EXPECT_TRUE(sw->isCheckable());
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(Ctrl(E_BASCULE))->isCheckable());
    // Panel geometry and title as in the file.
    EXPECT_EQ(PlatUiTestPanel(P)->size(), QSize(400, 330));
    char titre[64];
    ASSERT_EQ(GetPanelAttribute(P, ATTR_TITLE, titre, sizeof titre), 0);
    EXPECT_STREQ(titre, "Essai N\xB0 1");
}

TEST_F(PanelEssai, PicturesComeFromTheResourceFolder) {
    auto* bp = qobject_cast<QAbstractButton*>(Ctrl(E_IMAGE_BP));
    ASSERT_NE(bp, nullptr);
    EXPECT_FALSE(bp->icon().isNull());
    // The button's icon is set and its text empty.
    EXPECT_TRUE(bp->text().isEmpty()); // its label is drawn beside it
    auto* im = qobject_cast<QLabel*>(Ctrl(E_PICTURE));
    ASSERT_NE(im, nullptr);
    EXPECT_FALSE(im->pixmap().isNull());
    auto* ring = qobject_cast<QLabel*>(Ctrl(E_ANNEAU_IM));
    QImage avant = ring->pixmap().toImage();
    ASSERT_FALSE(avant.isNull());
    ASSERT_EQ(SetCtrlVal(P, E_ANNEAU_IM, 2), 0);
    // Setting the ring to value 2 replaces the picture shown.
    EXPECT_NE(ring->pixmap().toImage(), avant);
}

struct Echec {
    const char* Nom;
    // The resource path is held as a std::string so that paths built from the folder stay alive
    // through the loop.
    std::string Fichier;
    int Id;
    int Parent;
};

TEST(ChargementPanel, FailuresReturnANegativeHandle) {
    const std::string r = RessourceEssai();
    // The folder is the resource path cut at its last '/'.
    const std::string dossier = r.substr(0, r.rfind('/'));
    const Echec cas[] = {
        {"missing resource", dossier + "/Absent.uir", 1, 0},
        {"missing resource, bare name", "AucuneRessource.uir", 1, 0},
        {"unknown panel id", r, 99, 0},
        {"malformed file", r, 3, 0},
        {"repeated control id", r, ESSAI_DOUBLON, 0},
        {"unknown parent", r, ESSAI_PANEL, 424242},
    };
    for (const Echec& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Each listed failure returns a negative handle.
        EXPECT_LT(LoadPanel(c.Parent, c.Fichier.c_str(), c.Id), 0);
    }
    // A null file name fails the same way.
    EXPECT_LT(LoadPanel(0, nullptr, 1), 0);
    // The good panels of the same folder still load.
    int h = LoadPanel(0, r.c_str(), ESSAI_SANS_RAPPEL);
    EXPECT_GT(h, 0);
    DiscardPanel(h);
}

TEST(ChargementPanel, HandlesArePositiveUniqueAndNeverReused) {
    std::set<int> vus;
    // Five loads, with the even rounds (0, 2 and 4) discarded at once. Later loads must still get
    // new handles, so a discarded handle is never handed out again.
    for (int i = 0; i < 5; ++i) {
        int h = LoadPanel(0, RessourceEssai().c_str(), ESSAI_SANS_RAPPEL);
        ASSERT_GT(h, 0);
        EXPECT_TRUE(vus.insert(h).second) << h;
        if (i % 2 == 0) {
            EXPECT_EQ(DiscardPanel(h), 0);
        }
    }
    // Already discarded handles are discarded again here.
    for (int h : vus)
        DiscardPanel(h);
    // Every call on a discarded handle fails without harm.
    int h = *vus.begin();
    EXPECT_LT(DisplayPanel(h), 0);
    EXPECT_LT(SetCtrlVal(h, 2, 1), 0);
    EXPECT_LT(DiscardPanel(h), 0);
    EXPECT_EQ(PlatUiTestPanel(h), nullptr);
}

TEST_F(PanelEssai, ChildPanelIsDrawnInsideItsParent) {
    int d = LoadPanel(P, RessourceEssai().c_str(), ESSAI_DIALOGUE);
    ASSERT_GT(d, 0);
    QWidget* w = PlatUiTestPanel(d);
    EXPECT_FALSE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), PlatUiTestPanel(P));
    EXPECT_EQ(SetPanelPos(d, 20, 90), 0);
    // SetPanelPos takes top then left, so (20, 90) puts the child at x 90, y 20.
    EXPECT_EQ(w->pos(), QPoint(90, 20));
    EXPECT_EQ(SetPanelPos(d, VAL_AUTO_CENTER, 90), 0);
    // Auto-centering the top in the 330-high parent with a 60-high child gives (330 - 60) / 2 =
    // 135.
    EXPECT_EQ(w->pos(), QPoint(90, (330 - 60) / 2));
    EXPECT_EQ(DisplayPanel(d), 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(GetActivePanel(), d);
    // Discarding the parent takes the child with it.
    DiscardPanel(P);
    // P is cleared because its handle is already discarded.
    P = 0;
    EXPECT_EQ(PlatUiTestPanel(d), nullptr);
    EXPECT_LT(DisplayPanel(d), 0);
}

TEST_F(PanelEssai, ActivePanelFollowsDisplayAndDiscard) {
    int d = LoadPanel(P, RessourceEssai().c_str(), ESSAI_DIALOGUE);
    EXPECT_EQ(GetActivePanel(), P);
    DisplayPanel(d);
    EXPECT_EQ(GetActivePanel(), d);
    SetActivePanel(P);
    EXPECT_EQ(GetActivePanel(), P);
    SetActivePanel(d);
    // A click on a control of the parent makes the parent active, one on the child's
    // control the child.
    QWidget* b = Ctrl(E_OK);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    EXPECT_EQ(GetActivePanel(), P);
    QWidget* bd = PlatUiTestCtrl(d, D_FERMER);
    QTest::mouseClick(bd, Qt::LeftButton, {}, bd->rect().center());
    EXPECT_EQ(GetActivePanel(), d);
    DiscardPanel(d);
    // Discarding the active child hands activity back to its parent.
    EXPECT_EQ(GetActivePanel(), P);
}

TEST_F(PanelEssai, ScreenshotOfTheTestPanel) {
    SetCtrlVal(P, E_MSG, "Capture");
    InsertTableRows(P, E_TABLE, -1, 3, VAL_CELL_STRING);
    for (int r = 1; r <= 3; ++r) {
        SetTableCellVal(P, E_TABLE, MakePoint(1, r), r * 10);
        SetTableCellVal(P, E_TABLE, MakePoint(2, r), "Nom");
    }
    SetCtrlVal(P, E_LED, 1);
    SetCtrlVal(P, E_SWITCH, 1);
    SetCtrlAttribute(P, E_IMAGE_BP, ATTR_LABEL_VISIBLE, 1);
    int d = LoadPanel(P, RessourceEssai().c_str(), ESSAI_DIALOGUE);
    SetPanelPos(d, 260, 190);
    DisplayPanel(d);
    ProcessDrawEvents();
    QPixmap px = PlatUiTestPanel(P)->grab();
    ASSERT_FALSE(px.isNull());
    // The image is written one folder above the executable's folder.
    QString fichier = QCoreApplication::applicationDirPath() + "/../ui-test-panel.png";
    EXPECT_TRUE(px.save(fichier));
    EXPECT_TRUE(QFileInfo::exists(fichier));
}

TEST_F(PanelEssai, PrintsToAPdfFile) {
    QString f = QDir::temp().filePath(
        QString("qv860-ui-print-%1.pdf").arg(QCoreApplication::applicationPid()));
    QFile::remove(f);
    SetPrintAttributeEx(1302, -1);
    ASSERT_EQ(PrintPanel(P, f.toLocal8Bit().constData(), 0, 1, 0), 0);
    QFileInfo fi(f);
    ASSERT_TRUE(fi.exists());
    // A file over 1000 bytes shows that actual page content was written.
    EXPECT_GT(fi.size(), 1000);
    QFile::remove(f);
    // Printing an unknown handle fails with a negative result.
    EXPECT_LT(PrintPanel(424242, f.toLocal8Bit().constData(), 0, 1, 0), 0);
}

TEST(NouveauPanel, NewPanelHasSizeTitleAndColour) {
    // The arguments are parent, title, top, left, height and width: the attributes read back 600
    // and 800.
    int h = NewPanel(0, "Bureau", 0, 0, 600, 800);
    ASSERT_GT(h, 0);
    int v = 0;
    EXPECT_EQ(GetPanelAttribute(h, ATTR_HEIGHT, &v), 0);
    EXPECT_EQ(v, 600);
    EXPECT_EQ(GetPanelAttribute(h, ATTR_WIDTH, &v), 0);
    EXPECT_EQ(v, 800);
    EXPECT_EQ(SetPanelAttribute(h, ATTR_BACKCOLOR, 0x123456), 0);
    EXPECT_EQ(GetPanelAttribute(h, ATTR_BACKCOLOR, &v), 0);
    EXPECT_EQ(v, 0x123456);
    EXPECT_EQ(SetPanelPos(h, 50, 60), 0);
    // SetPanelPos(h, 50, 60) reads back as top 50 and left 60.
    GetPanelAttribute(h, ATTR_TOP, &v);
    EXPECT_EQ(v, 50);
    GetPanelAttribute(h, ATTR_LEFT, &v);
    EXPECT_EQ(v, 60);
    EXPECT_EQ(SetPanelAttribute(h, ATTR_TITLEBAR_VISIBLE, 0), 0);
    EXPECT_EQ(GetPanelAttribute(h, ATTR_TITLEBAR_VISIBLE, &v), 0);
    EXPECT_EQ(v, 0);
    DiscardPanel(h);
}

} // namespace
