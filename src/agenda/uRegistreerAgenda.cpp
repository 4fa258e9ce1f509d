/*
 * Hands the factories for the agenda area's screens to the screen registry under fixed names, and
 * sets the warning log for desktop notifications and the factory for reminders. No screen is built
 * here: a lambda runs when its registry calls it.
 */
#include "uRegistreerAgenda.h"

#include "uBureaubladMelding.h"
#include "uFmxAgenda.h"
#include "uLogboek.h"
#include "uFmxHerinnering.h"
#include "uFmxOnlineBoekingen.h"
#include "uFmxRooster.h"
#include "uFmxWachtlijst.h"
#include "uSchermen.h"

void RegistreerAgenda()
{
    ZetSchermMaker(QStringLiteral("TFmxAgenda"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxAgenda(nullptr, a.Vorm, a.Ouder); });
    ZetSchermMaker(QStringLiteral("TFmxWachtlijst"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxWachtlijst(nullptr, a.Vorm, a.Ouder); });
    ZetBureaubladMeldingLog([](const QString& tekst) { LogWaarschuwing(tekst); });
    // This factory passes its owner on; the screen factories give nullptr as owner.
    ZetHerinneraarMaker([](QObject* eigenaar) -> TFmxHerinneraarBasis* { return new TFmxHerinneraar(eigenaar); });
    ZetSchermMaker(QStringLiteral("TFmxOnlineBoekingen"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxOnlineBoekingen(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxRooster"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxRooster(nullptr, a.Vorm, a.Ouder); });
}
