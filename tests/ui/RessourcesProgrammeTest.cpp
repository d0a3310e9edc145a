// Every panel file of the program (the ui/ folder beside the test) loads, with unique
// ids and a known kind for every control.
#include "UiEssai.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QRegularExpression>

namespace {

// Each subfolder of ./ui, taken relative to the working directory, is treated as a resource
// "<subfolder>.uir". Each .ui file in it is loaded with the panelId read from its own text.
TEST(RessourcesProgramme, EveryPanelLoadsWithKnownKinds) {
    QDir ui("ui");
    if (!ui.exists()) GTEST_SKIP() << "no ui folder beside the tests";
    int vus = 0;
    // Allows other attributes between the name and '>' and whitespace before <number>, and
    // captures the digits of the first match.
    const QRegularExpression id("name=\"panelId\"[^>]*>\\s*<number>(\\d+)</number>");
    for (const QString& res : ui.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir d(ui.filePath(res));
        for (const QString& f : d.entryList({"*.ui"}, QDir::Files)) {
            SCOPED_TRACE((res + "/" + f).toStdString());
            QFile fichier(d.filePath(f));
            ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
            auto m = id.match(QString::fromUtf8(fichier.readAll()));
            ASSERT_TRUE(m.hasMatch()) << "no panelId";
            // Parent 0 loads the panel at top level, and a handle above 0 means success.
            int h = LoadPanel(0, (res + ".uir").toLocal8Bit().constData(), m.captured(1).toInt());
            ASSERT_GT(h, 0);
            for (int c : PlatUiTestCtrls(h)) {
                std::string g = PlatUiTestGenre(h, c);
                EXPECT_NE(g, "") << "control " << c;
                QWidget* w = PlatUiTestCtrl(h, c);
                // Every picture named by a control exists and loads.
                if (g == "pictureButton" && w->property("image").isValid()) {
                    auto* b = qobject_cast<QAbstractButton*>(w);
                    EXPECT_TRUE(b && !b->icon().isNull()) << "picture of control " << c;
                }
                if (g == "picture" && w->property("image").isValid()) {
                    auto* l = qobject_cast<QLabel*>(w);
                    EXPECT_TRUE(l && !l->pixmap().isNull()) << "picture of control " << c;
                }
                // Shows each ring entry in turn with SetCtrlIndex, and after each one the label
                // must hold a non-null pixmap.
                if (g == "pictureRing") {
                    int n = 0;
                    GetNumListItems(h, c, &n);
                    for (int i = 0; i < n; ++i) {
                        SetCtrlIndex(h, c, i);
                        auto* l = qobject_cast<QLabel*>(w);
                        EXPECT_TRUE(l && !l->pixmap().isNull())
                            << "picture " << i << " of control " << c;
                    }
                }
            }
            // Each panel is discarded before the next file. vus counts loaded files so that an
            // empty ui folder still fails the final check.
            DiscardPanel(h);
            ++vus;
        }
    }
    EXPECT_GT(vus, 0);
}

} // namespace
