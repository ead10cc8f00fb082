#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel about(QStringLiteral("Credex"));
    about.setWindowTitle(QStringLiteral("About"));
    about.show();
    return app.exec();
}
