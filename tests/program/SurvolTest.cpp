// Hover labels of the main window, with the mouse moved as the user's hand moves it (the
// display reports it to the windows; no position held by the test): a label goes when
// the mouse leaves its button by any way, also when another window takes the mouse or
// when the window the mouse went to closes.
#include <gtest/gtest.h>

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>

#include "FQ86.h"
#include "PlatUi.h"
#include "PlatUiTest.h"
#include "ProgrammeEssai.h"
#include "Q86Ihm.h"

using namespace progtest;

namespace {

// Moves the mouse over a point of a widget: on a display the server moves the pointer
// and reports it to the window under it; offscreen the platform's own cursor does.
void Pointer(QWidget* w, QPoint p) {
    if (w) QCursor::setPos(w->mapToGlobal(p));
}

bool LabelMontre(int Ctrl) {
    QLabel* l = PlatUiTestLabel(Q86FIhmG, Ctrl);
    int v = 0;
    GetCtrlAttribute(Q86FIhmG, Ctrl, ATTR_LABEL_VISIBLE, &v);
    return v == 1 && l && l->isVisible();
}

std::string TexteLabel(int Ctrl) {
    QLabel* l = PlatUiTestLabel(Q86FIhmG, Ctrl);
    return l ? l->text().toStdString() : std::string();
}

struct CasLangue {
    unsigned char Langue;
    const char* Label; // of the race window toggle
};

TEST(SurvolProgramme, RaceButtonLabelGoesOnceTheRaceWindowClosed) {
    const CasLangue cas[] = {{0, "Race analysis"}, {2, "Rennauswertung"}};
    for (const CasLangue& c : cas) {
        SCOPED_TRACE(c.Label);
        PlatUiTestSourisReelle();
        DossierProgramme d;
        d.EcrireConfig({c.Langue, 1, 1});
        Scenario s;
        std::string vu;
        bool montreApres = true;
        s.Etape("main window", [] { return Panel("FQ86") > 0 && GetActivePanel() == Q86FIhmG; });
        s.Etape("mouse over the race button", [] {
            QWidget* b = PlatUiTestCtrl(Q86FIhmG, FQ86_BP_AT);
            Pointer(b, b->rect().center());
            return true;
        });
        s.Etape("its label shown", [&] {
            if (!LabelMontre(FQ86_BP_AT)) return false;
            vu = TexteLabel(FQ86_BP_AT);
            return true;
        });
        s.Etape("click", [] { return Cliquer("FQ86", FQ86_BP_AT); });
        s.Etape("race window, mouse into it", [] {
            int r = Panel("FQ86R");
            if (r <= 0) return false;
            QWidget* w = PlatUiTestPanel(r);
            Pointer(w, w->rect().center());
            return true;
        });
        s.Repos(0.2);
        s.Etape("close box of the race window", [] { return FermerPanel("FQ86R"); });
        s.Etape("race window gone", [] { return Panel("FQ86R") == 0; });
        s.Repos(0.3);
        s.Etape("label after", [&] {
            montreApres = LabelMontre(FQ86_BP_AT);
            return true;
        });
        s.Etape("close box", [] { return FermerPanel("FQ86"); });
        EXPECT_EQ(s.Lancer(), 0);
        ASSERT_TRUE(s.Termine()) << s.Restante();
        EXPECT_EQ(vu, c.Label);
        EXPECT_FALSE(montreApres);
    }
}

// Another program's window (the viewer the manual button opens) comes up over the button
// under the mouse: the mouse is over that window now, not over the button.
TEST(SurvolProgramme, ManualLabelGoesWhenAnotherWindowTakesTheMouse) {
    PlatUiTestSourisReelle();
    DossierProgramme d;
    d.EcrireConfig({0, 1, 1});
    Scenario s;
    std::unique_ptr<QWidget> autre;
    bool montreAvant = false, montreApres = true;
    s.Etape("main window", [] { return Panel("FQ86") > 0 && GetActivePanel() == Q86FIhmG; });
    s.Etape("mouse over the manual button", [] {
        QWidget* b = PlatUiTestCtrl(Q86FIhmG, FQ86_BP_PDF);
        Pointer(b, b->rect().center());
        return true;
    });
    s.Etape("its label shown", [&] {
        montreAvant = LabelMontre(FQ86_BP_PDF);
        return montreAvant;
    });
    s.Etape("another window over it", [&] {
        QWidget* b = PlatUiTestCtrl(Q86FIhmG, FQ86_BP_PDF);
        const QPoint g = b->mapToGlobal(b->rect().center());
        autre = std::make_unique<QWidget>();
        autre->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        autre->setGeometry(g.x() - 150, g.y() - 100, 300, 200);
        autre->show();
        // A display tells the window the mouse left; the offscreen platform does not
        // stack windows, so the test tells it as a display would.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QEvent sortie(QEvent::Leave);
            QCoreApplication::sendEvent(PlatUiTestPanel(Q86FIhmG)->windowHandle(), &sortie);
        }
        return true;
    });
    s.Repos(0.3);
    s.Etape("label after", [&] {
        montreApres = LabelMontre(FQ86_BP_PDF);
        autre.reset();
        return true;
    });
    s.Etape("close box", [] { return FermerPanel("FQ86"); });
    EXPECT_EQ(s.Lancer(), 0);
    ASSERT_TRUE(s.Termine()) << s.Restante();
    EXPECT_TRUE(montreAvant);
    EXPECT_FALSE(montreApres);
}

} // namespace
