// Kravelin: the desktop client of the practice's server.

#include "uClientSession.h"
#include "uHttp.h"
#include "uLogboek.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    THttpClient::InitGlobaal(); // before any thread sends
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kravelin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kravelin"));
    StartLogboek(QApplication::arguments()); // before the main window exists

    QMainWindow venster;
    venster.setWindowTitle(QStringLiteral("Kravelin"));
    venster.resize(1400, 860);
    auto* tekst = new QLabel(&venster);
    const TClientSession& sessie = TClientSession::Instance();
    tekst->setText(sessie.IsGekoppeld() ? QStringLiteral("Praktijk: ") + sessie.Administratie()
                                        : QStringLiteral("Nog niet gekoppeld aan een praktijk"));
    tekst->setAlignment(Qt::AlignCenter);
    venster.setCentralWidget(tekst);
    venster.show();
    const int uitkomst = app.exec();
    StopLogboek(); // stops the sender and saves the unsent lines
    return uitkomst;
}
