/*
 * Processes pending events in place, so handlers can re-enter the caller.
 */
#include "platform/ui/Events.h"

#include <QCoreApplication>

namespace ui {

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace ui
