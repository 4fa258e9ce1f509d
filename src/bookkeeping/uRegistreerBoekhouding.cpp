#include "uRegistreerBoekhouding.h"

#include "uFmxBoekhouding.h"
#include "uSchermen.h"

void RegistreerBoekhouding()
{
    ZetSchermMaker(QStringLiteral("TFmxJournaal"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxJournaal(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxFinancieel"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxFinancieel(nullptr, a.Vorm, a.Ouder);
    });
}
