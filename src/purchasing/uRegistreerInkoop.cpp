/*
 * Links four screen names to functions that construct the matching screen. Nothing is built during
 * registration; each maker creates a new screen when called, passing null first and then the form
 * and parent from its arguments.
 */
#include "uRegistreerInkoop.h"

#include "uFmxInkoopGrid.h"
#include "uFmxPakbonnen.h"
#include "uFmxVoorraad.h"
#include "uFmxVoorraadLocaties.h"
#include "uSchermen.h"

void RegistreerInkoop()
{
    ZetSchermMaker(QStringLiteral("TFmxInkoopGrid"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxInkoopGrid(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxVoorraad"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxVoorraad(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxVoorraadLocaties"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxVoorraadLocaties(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxPakbonnen"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxPakbonnen(nullptr, a.Vorm, a.Ouder);
    });
}
