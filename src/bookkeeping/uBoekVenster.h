#pragma once
// What the dialogs and screens of the bookkeeping share.

#include <QString>
#include <functional>

class TKvlVenster;

// The "Annuleren" button at the right that closes the window.
void KnopAnnuleren(TKvlVenster* v);

// Asks; on yes has the server do the work, reloads and shows the server's
// answer. A refusal shows `mislukt` with its message and reloads nothing.
void VraagEnMeld(const QString& vraag, const QString& mislukt, std::function<QString()> doe,
                 std::function<void()> herlaad);
