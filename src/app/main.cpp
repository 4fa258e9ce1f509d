// Kravelin: the desktop client of the practice's server.

#include "uAudioOpname.h"
#include "uClientSession.h"
#include "uEersteBeeld.h"
#include "uEindeWacht.h"
#include "uFmxLogin.h"
#include "uKvlDruk.h"
#include "uFoutVanger.h"
#include "uFrmMainFmx.h"
#include "uLogboek.h"
#include "uRegistreerGebieden.h"
#include "uSysteem.h"

#include <QThreadPool>
#include <cstdlib>
#include <memory>

int main(int argc, char* argv[])
{
    Systeem::VastTijdzone(); // before anything converts a local time
    TKvlApplicatie app(argc, argv); // catches what no screen caught
    StopNaEersteBeeld(app);
    StartLogboek(QApplication::arguments()); // before the main window exists

    // Each area puts its screens in place of the placeholders.
    ZetSysteemAudioModule(QCoreApplication::applicationDirPath() + QStringLiteral("/kravelin-geluid.so"));
    ZetKvlDrukModule(QCoreApplication::applicationDirPath() + QStringLiteral("/kravelin-druk.so"));
    RegistreerGebieden();
    // A fresh user sees the onboarding, whose first page asks the server
    // whether new practices may sign up once it is on screen.
    ZetLoginMaker([](QWidget* vorm) { return new TFmxLogin(vorm, vorm); });
    auto venster = std::make_unique<TFrmMainFmx>();
    // A screen too small for the designed size gets the window maximised.
    if (venster->OpentMaximaal())
        venster->showMaximized();
    else
        venster->show();
    const int uitkomst = app.exec();
    venster.reset(); // screens save what they keep while they close

    // A question to the helpdesk may still be under way (up to two minutes):
    // give background work a moment, but do not hold up the end for it, and
    // not at all for the sign-up question (only a read).
    QThreadPool::globalInstance()->clear();
    const bool klaar = WachtOpWerkBijEinde(3000);
    StopLogboek(); // stops the sender and saves the unsent lines
    if (!klaar)
        std::_Exit(uitkomst); // all is saved; a running request must not touch what is being torn down
    return uitkomst;
}
