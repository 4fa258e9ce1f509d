#include "uRegistreerAgenda.h"

#include "uFmxAgenda.h"
#include "uFmxWachtlijst.h"
#include "uSchermen.h"

void RegistreerAgenda()
{
    ZetSchermMaker(QStringLiteral("TFmxAgenda"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxAgenda(nullptr, a.Vorm, a.Ouder); });
    ZetSchermMaker(QStringLiteral("TFmxWachtlijst"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxWachtlijst(nullptr, a.Vorm, a.Ouder); });
}
