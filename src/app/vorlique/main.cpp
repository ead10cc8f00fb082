/*
 * Enters the event loop only after successful startup, otherwise returns 1.
 */
#include <QApplication>

#include "app/Startup.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (!startup::Main())
        return 1;
    return app.exec();
}
