/*
 * Registers a maker for each of the checkout and billing screens under its class name; no screen
 * is built here, only when its maker is called.
 */
#include "uRegistreerKassa.h"

#include "uFmxDeclaraties.h"
#include "uFmxFacturen.h"
#include "uFmxKasboek.h"
#include "uFmxKassa.h"
#include "uFmxVerzamel.h"
#include "uSchermen.h"

void RegistreerKassa()
{
    // The string is the key a screen is found by, and nothing ties it to the class in the lambda,
    // so a rename must change both. The lambdas capture nothing: form and parent come from the
    // arguments of each call.
    ZetSchermMaker(QStringLiteral("TFmxKassa"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxKassa(nullptr, a.Vorm, a.Ouder); });
    ZetSchermMaker(QStringLiteral("TFmxGeparkeerd"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxGeparkeerd(nullptr, a.Vorm, a.Ouder); });
    ZetSchermMaker(QStringLiteral("TFmxKasboek"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxKasboek(nullptr, a.Vorm, a.Ouder); });
    ZetSchermMaker(QStringLiteral("TFmxFacturen"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxFacturen(nullptr, a.Vorm, a.Ouder); });
    ZetSchermMaker(QStringLiteral("TFmxVerzamel"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxVerzamel(nullptr, a.Vorm, a.Ouder); });
    ZetSchermMaker(QStringLiteral("TFmxDeclaraties"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxDeclaraties(nullptr, a.Vorm, a.Ouder); });
}
