#include "uRegistreerKlanten.h"

#include "uFmxKlanten.h"
#include "uSchermen.h"

void RegistreerKlanten()
{
    ZetSchermMaker(QStringLiteral("TFmxKlanten"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxKlanten(nullptr, a.Vorm, a.Ouder);
    });
}
