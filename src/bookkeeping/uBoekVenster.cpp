/*
 * Gives windows a cancel button and runs a confirmed take-over: ask, do, reload, then show the
 * answer.
 */
#include "uBoekVenster.h"

#include "uFout.h"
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

void NeemOverNaVraag(const QString& vraag, std::function<QString()> neemOver, std::function<void()> herlaad)
{
    KvlVraag(vraag, [neemOver = std::move(neemOver), herlaad = std::move(herlaad)] {
        QString antwoord;
        try {
            antwoord = neemOver();
        } catch (const std::exception& e) {
            // A failure ends the action here, so herlaad is not run and the lists stay as they
            // were.
            KvlMelding(QStringLiteral("Overnemen mislukt: ") + FoutTekst(e));
            return;
        }
        herlaad();
        KvlMelding(antwoord);
    });
}
