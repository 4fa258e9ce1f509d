#include "uRegistreerInkoop.h"

#include "uFmxInkoopGrid.h"
#include "uSchermen.h"

void RegistreerInkoop()
{
    ZetSchermMaker(QStringLiteral("TFmxInkoopGrid"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxInkoopGrid(nullptr, a.Vorm, a.Ouder);
    });
}
