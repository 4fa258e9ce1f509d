/*
 * Registers, per screen class name, the function that builds that screen, so a screen can be
 * opened from its name and a TSchermArgs. Nothing is built at registration itself.
 */
#include "uRegistreerPraktijk.h"

#include "uBeheerLijsten.h"
#include "uFmxBeheer.h"
#include "uFmxGebruikers.h"
#include "uFmxIntake.h"
#include "uFmxFactuurOpmaak.h"
#include "uFmxInstellingen.h"
#include "uSchermen.h"

void RegistreerPraktijk()
{
    // One screen class for every master-data list; the shell names the
    // list's configuration routine. A list not built yet keeps the page
    // that says so.
    ZetSchermMaker(QStringLiteral("TFmxBeheer"), [](const TSchermArgs& a) -> TFmxScherm* {
        std::optional<TBeheerConfig> c = BeheerConfigVan(a.Config, a.Vorm);
        // An unknown list name must still yield a screen: the notice goes on the parent and a bare
        // TFmxScherm is returned instead of null.
        if (!c) {
            ToonNogNietBeschikbaar(a.Ouder);
            return new TFmxScherm(nullptr, a.Vorm, a.Ouder);
        }
        return new TFmxBeheer(nullptr, a.Vorm, a.Ouder, std::move(*c));
    });
    ZetSchermMaker(QStringLiteral("TFmxGebruikers"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxGebruikers(nullptr, a.Vorm, a.Ouder);
    });
    ZetSchermMaker(QStringLiteral("TFmxIntakeFormulieren"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxIntakeFormulieren(nullptr, a.Vorm, a.Ouder);
    });
    // The only maker here that also passes Extra on to its screen.
    ZetSchermMaker(QStringLiteral("TFmxInstellingen"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxInstellingen(nullptr, a.Vorm, a.Ouder, a.Extra);
    });
    ZetSchermMaker(QStringLiteral("TFmxFactuurOpmaak"), [](const TSchermArgs& a) -> TFmxScherm* {
        return new TFmxFactuurOpmaak(nullptr, a.Vorm, a.Ouder);
    });
}
