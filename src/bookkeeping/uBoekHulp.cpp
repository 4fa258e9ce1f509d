/*
 * Gives windows a cancel button and runs a confirmed server action: ask, do, reload, report. The
 * callbacks may run after these functions have returned, so they hold QPointers and test them
 * first.
 */
#include "uBoekHulp.h"

#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlBouw.h"
#include "uKvlVenster.h"

#include <QPointer>

void KnopAnnuleren(TKvlVenster* v)
{
    QPointer<TKvlVenster> vp = v;
    v->Knop(QStringLiteral("Annuleren"), [vp] {
        if (vp)
            vp->Sluit();
    }, false, true, 110);
}

void VraagEnMeld(QObject* scherm, const QString& vraag, const QString& mislukt, std::function<QString()> doe,
                 std::function<void()> herlaad)
{
    const QPointer<QObject> zelf(scherm);
    KvlVraag(vraag, [zelf, mislukt, doe = std::move(doe), herlaad = std::move(herlaad)] {
        if (!zelf)
            return;
        QString antwoord;
        try {
            antwoord = doe();
        } catch (const std::exception& e) {
            KvlMelding(mislukt + GebruikersTekst(e));
            return;
        }
        // Tested again in case the screen went while doe ran.
        if (zelf)
            herlaad();
        KvlMelding(antwoord);
    });
}
