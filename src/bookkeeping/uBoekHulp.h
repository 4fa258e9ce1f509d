#pragma once
// What the dialogs and screens of the bookkeeping share.

#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKvlBouw.h"

#include <QString>
#include <exception>
#include <functional>
#include <vector>

class TKvlVenster;

// The "Annuleren" button at the right that closes the window.
void KnopAnnuleren(TKvlVenster* v);

// Asks; on yes has the server do the work, reloads and shows the server's
// answer. A refusal shows `mislukt` with its message and reloads nothing.
// Once `scherm` is gone (a sign-out while the question was open) nothing is
// sent and nothing reloaded.
void VraagEnMeld(QObject* scherm, const QString& vraag, const QString& mislukt, std::function<QString()> doe,
                 std::function<void()> herlaad);

// Fills `doel` from the server; a failure leaves it empty and shows `mislukt`
// with the server's message.
template <class T, class F>
void HaalLijst(std::vector<T>& doel, F haal, const QString& mislukt)
{
    try {
        doel = haal();
    } catch (const std::exception& e) {
        doel.clear();
        KvlMelding(mislukt + GebruikersTekst(e));
    }
}
