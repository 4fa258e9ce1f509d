/*
 * Links four screen names to functions that build the matching screen, so a screen can be made
 * from its name alone.
 */
#include "uRegistreerKlanten.h"

#include "uFmxKlantBeheer.h"
#include "uFmxKlanten.h"
#include "uSchermen.h"

// Each maker returns a new screen on every call and passes on Vorm and Ouder from its arguments.
void RegistreerKlanten()
{
    ZetSchermMaker(QStringLiteral("TFmxKlanten"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxKlanten(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxRecall"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxRecall(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxDubbeleKlanten"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxDubbeleKlanten(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxLegeVerslagen"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxLegeVerslagen(nullptr, a.Vorm, a.Ouder);
    });
}
