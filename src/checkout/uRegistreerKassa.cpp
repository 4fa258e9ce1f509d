#include "uRegistreerKassa.h"

#include "uFmxKasboek.h"
#include "uFmxKassa.h"
#include "uSchermen.h"

void RegistreerKassa()
{
    ZetSchermMaker(QStringLiteral("TFmxKassa"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxKassa(nullptr, a.Vorm, a.Ouder); });
    ZetSchermMaker(QStringLiteral("TFmxGeparkeerd"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxGeparkeerd(nullptr, a.Vorm, a.Ouder); });
    ZetSchermMaker(QStringLiteral("TFmxKasboek"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxKasboek(nullptr, a.Vorm, a.Ouder); });
}
