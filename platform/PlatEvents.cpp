// Event processing shared by the serial ports and the panels.
#include "PlatUtil.h"

#include <QCoreApplication>

int ProcessSystemEvents(void) {
    if (!QCoreApplication::instance()) return 0;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return 0;
}
