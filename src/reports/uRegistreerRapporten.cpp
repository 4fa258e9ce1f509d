/*
 * Registers four screen factories under fixed names, so that a report screen is built only when
 * its factory runs, with the window and parent from the arguments of that call.
 */
#include "uRegistreerRapporten.h"

#include "uFmxCijfers.h"
#include "uFmxMarketing.h"
#include "uFmxReizen.h"
#include "uFmxWebsiteActies.h"
#include "uSchermen.h"

void RegistreerRapporten()
{
    // The shell's Boekhouding flag changes nothing here: always four views.
    ZetSchermMaker(QStringLiteral("TFmxCijfers"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxCijfers(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxReizen"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxReizen(nullptr, a.Vorm, a.Ouder);
    });
    // The only one of the four that also takes a.Extra, passed on to the constructor unread.
    ZetSchermMaker(QStringLiteral("TFmxMarketing"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxMarketing(nullptr, a.Vorm, a.Ouder, a.Extra);
    });
    ZetSchermMaker(QStringLiteral("TFmxWebsiteActies"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxWebsiteActies(nullptr, a.Vorm, a.Ouder);
    });
}
