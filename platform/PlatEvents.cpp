// Event processing shared by the serial ports and the panels. Qt delivers the user's
// actions into the panel layer's queue; the callbacks waiting there run here, and only
// here, so that a callback never runs in the middle of another platform call. So do the
// answers to documents that no viewer showed, and the upkeep step the program installs.
#include "PlatUiInterne.h"
#include "PlatUtil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <QEventLoop>
#include <QTimer>

namespace {

// Longest sleep of an idle poll: a loop that calls GetUserEvent(0) over and over wakes at
// once for a click, a mouse move, a serial byte or any timer, and otherwise this often,
// so that the work it does between polls (background task, hover step) still runs
// regularly. After kToursVifs turns in which neither the user nor a port did anything,
// the sleep grows to kVeilleCalmeMs: everything the loop has to follow comes as an event
// that wakes it at once, and a window left alone then costs next to no processor time.
constexpr int kVeilleMs = 20;
constexpr int kVeilleCalmeMs = 250;
constexpr int kToursVifs = 25;

unsigned gActivite = 0;

int Veille() {
    static unsigned vu = 0;
    static int calmes = 0;
    if (gActivite != vu) {
        vu = gActivite;
        calmes = 0;
    } else if (calmes < kToursVifs) {
        ++calmes;
    }
    return calmes < kToursVifs ? kVeilleMs : kVeilleCalmeMs;
}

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

// The upkeep step (PlatInstallerEntretien). Our own event processing runs it, and
// puts its timer back each time; so the timer fires only where none of our calls comes
// for a while: inside the event loop of a dialog that Qt runs itself. Once it has fired it
// runs the step every kEntretienDialogueMs, as often as our own loops do at their
// slowest, until our own processing runs again and sets it back to kEntretienMs.
void (*gEntretien)(void) = nullptr;
bool gDansEntretien = false;
constexpr int kEntretienMs = 400;
constexpr int kEntretienDialogueMs = 200;

void Entretenir() {
    if (!gEntretien || gDansEntretien) return;
    gDansEntretien = true;
    gEntretien();
    gDansEntretien = false;
}

QTimer* MinuterieEntretien() {
    static QTimer* t = [] {
        auto* x = new QTimer;
        x->setInterval(kEntretienMs);
        QObject::connect(x, &QTimer::timeout, [x] {
            if (x->interval() != kEntretienDialogueMs) x->setInterval(kEntretienDialogueMs);
            Entretenir();
        });
        return x;
    }();
    return t;
}

void EntretenirIci() {
    if (!gEntretien) return;
    QTimer* t = MinuterieEntretien();
    // Put back only when half run down: a loop that polls fast does not re-register it
    // on every turn. Back from a dialog of Qt's, it takes its longer interval again.
    if (t->interval() != kEntretienMs) t->setInterval(kEntretienMs);
    if (!t->isActive() || t->remainingTime() < kEntretienMs / 2) t->start();
    Entretenir();
}

} // namespace

void PlatInstallerEntretien(void (*Etape)(void)) {
    gEntretien = Etape;
    if (!QCoreApplication::instance()) return;
    if (Etape)
        MinuterieEntretien()->start(kEntretienMs);
    else
        MinuterieEntretien()->stop();
}

void PlatUiNoterActivite() {
    ++gActivite;
}

void PlatTraiterSaufSaisie() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    EntretenirIci();
}

int ProcessSystemEvents(void) {
    if (!QCoreApplication::instance()) return 0;
    PlatUiInstallerFiltre();
    TraiterQt();
    PlatUiLancerCallbacks();
    PlatLancerFinsOuvreurs();
    EntretenirIci();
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
    EntretenirIci();
    for (;;) {
        TraiterQt();
        int n = PlatUiLancerCallbacks();
        n += PlatLancerFinsOuvreurs();
        if (n > 0) PlatUiNoterActivite();
        if (PlatUiPrendreCommit(panel, control)) {
            PlatUiNoterActivite();
            return EVENT_COMMIT;
        }
        if (n > 0 && waitMode == 0) return 0;
        // Nothing happened: sleep until the next event, or a while at most, so that a
        // polling loop does not keep a core busy.
        AttendreEvenement(Veille());
        // What the wake-up posted (a serial line's callback request) is handled now.
        TraiterQt();
        if (PlatUiLancerCallbacks() + PlatLancerFinsOuvreurs() > 0) PlatUiNoterActivite();
        if (PlatUiPrendreCommit(panel, control)) {
            PlatUiNoterActivite();
            return EVENT_COMMIT;
        }
        if (waitMode == 0) return 0;
    }
}
