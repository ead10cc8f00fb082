/*
 * Shows frmCredex as its own program; the queued quit waits for the event loop.
 */
#include <QApplication>

#include "about/frmCredex.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    frmCredex window;
    QObject::connect(&window, &frmCredex::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
