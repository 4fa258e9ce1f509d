// Kravelin: the desktop client of the practice's server.

#include "uFoutVanger.h"
#include "uFrmMainFmx.h"
#include "uHttp.h"
#include "uLogboek.h"

int main(int argc, char* argv[])
{
    THttpClient::InitGlobaal(); // before any thread sends
    TKvlApplicatie app(argc, argv); // catches what no screen caught
    StartLogboek(QApplication::arguments()); // before the main window exists

    TFrmMainFmx venster;
    venster.show();
    const int uitkomst = app.exec();
    StopLogboek(); // stops the sender and saves the unsent lines
    return uitkomst;
}
