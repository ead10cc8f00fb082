/*
 * Lets a test act on a modal widget from a polling timer, since opening one blocks the code that
 * would answer it. Each watch is a named child of the application, which is how
 * stopWatchingForModal() finds it.
 */
#include "support/Modal.h"

#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
const char* const kWatchName = "vqNextModalWatch";
}

void onNextModal(std::function<void(QWidget*)> act, int timeoutMs)
{
    auto timer = new QTimer(qApp);
    timer->setObjectName(QLatin1String(kWatchName));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // A modal already open is not the next one.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, before, act, timeoutMs]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != before.data() && modal->isVisible()) {
            // Stopped before `act`, which may run an event loop and would otherwise be called
            // again.
            timer->stop();
            timer->deleteLater();
            act(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void stopWatchingForModal()
{
    for (QTimer* watch : qApp->findChildren<QTimer*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly)) {
        if (watch->isActive()) {
            watch->stop();
            watch->deleteLater();
        }
    }
}
