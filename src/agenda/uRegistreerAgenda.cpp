#include "uRegistreerAgenda.h"

#include "uFmxAgenda.h"
#include "uSchermen.h"

void RegistreerAgenda()
{
    ZetSchermMaker(QStringLiteral("TFmxAgenda"),
                   [](const TSchermArgs& a) -> TFmxScherm* { return new TFmxAgenda(nullptr, a.Vorm, a.Ouder); });
}
