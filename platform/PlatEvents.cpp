// Event processing shared by the serial ports and the panels. Qt delivers the user's
// actions into the panel layer's queue; the callbacks waiting there run here, and only
// here, so that a callback never runs in the middle of another platform call.
#include "PlatUiInterne.h"
#include "PlatUtil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <QEventLoop>
#include <QTimer>

namespace {

// Longest sleep of an idle poll: a loop that calls GetUserEvent(0) over and over wakes at
// once for a click, a serial byte or any timer, and otherwise this often, so that the
// work it does between polls (background task, hover step) still runs regularly while
// an idle panel costs next to no processor time.
constexpr int kVeilleMs = 20;

void TraiterQt() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Waits at most Ms milliseconds for the next event of any kind (a click, a serial line,
// a timer) and handles it.
void AttendreEvenement(int Ms) {
    static QTimer* t = [] {
        auto* x = new QTimer;
        x->setSingleShot(true);
        x->setTimerType(Qt::PreciseTimer);
        return x;
    }();
    t->start(Ms);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    t->stop();
}

} // namespace

int ProcessSystemEvents(void) {
    if (!QCoreApplication::instance()) return 0;
    PlatUiInstallerFiltre();
    TraiterQt();
    PlatUiLancerCallbacks();
    return 0;
}

// Only drawing: pending layouts and repaints of the shown windows. No input, timer or
// serial event is handled, so no callback can run from here.
int ProcessDrawEvents(void) {
    if (!QCoreApplication::instance()) return 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->property("platPanel").isValid()) w->repaint();
    return 0;
}

int GetUserEvent(int waitMode, int* panel, int* control) {
    if (panel) *panel = 0;
    if (control) *control = 0;
    if (!QCoreApplication::instance()) return 0;
    PlatUiInstallerFiltre();
    for (;;) {
        TraiterQt();
        int n = PlatUiLancerCallbacks();
        if (PlatUiPrendreCommit(panel, control)) return EVENT_COMMIT;
        if (n > 0 && waitMode == 0) return 0;
        // Nothing happened: sleep until the next event, or kVeilleMs at most, so that a
        // polling loop does not keep a core busy.
        AttendreEvenement(kVeilleMs);
        // What the wake-up posted (a serial line's callback request) is handled now.
        TraiterQt();
        PlatUiLancerCallbacks();
        if (PlatUiPrendreCommit(panel, control)) return EVENT_COMMIT;
        if (waitMode == 0) return 0;
    }
}
