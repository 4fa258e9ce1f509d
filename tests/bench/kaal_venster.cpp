// A bare Qt main window started the way the program starts: the yardstick
// of the cold-start benchmark.

#include "uEersteBeeld.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StopNaEersteBeeld(app);
    QMainWindow venster;
    venster.setWindowTitle(QStringLiteral("Kravelin"));
    venster.setCentralWidget(new QLabel(QStringLiteral("Inloggen"), &venster));
    venster.resize(1400, 860);
    venster.show();
    return app.exec();
}
