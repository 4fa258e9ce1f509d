/*
 * Links the names of the bookkeeping screens to functions that construct them, so a screen can be
 * made from its name without the requester knowing its class. Form and parent come from the
 * arguments passed to the maker.
 */
#include "uRegistreerBoekhouding.h"

#include "uFmxBank.h"
#include "uFmxBoekhouding.h"
#include "uFmxPrijsberekening.h"
#include "uSchermen.h"

void RegistreerBoekhouding()
{
    ZetSchermMaker(QStringLiteral("TFmxJournaal"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxJournaal(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxFinancieel"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxFinancieel(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxBtwAangifte"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxBtwAangifte(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxBoekhoudExport"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxBoekhoudExport(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxBank"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxBank(nullptr, a.Vorm, a.Ouder);
    });
    // The explicit return type gives this maker the same signature as the others. The eigenaar is
    // null, so no owner is set here.
    ZetSchermMaker(QStringLiteral("TFmxPrijsberekening"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxPrijsberekening(nullptr, a.Vorm, a.Ouder);
    });
}
