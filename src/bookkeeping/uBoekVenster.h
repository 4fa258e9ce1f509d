#pragma once
// What the dialogs and screens of the bookkeeping share.

#include <QString>
#include <functional>

class TKvlVenster;

// The "Annuleren" button at the right that closes the window.
void KnopAnnuleren(TKvlVenster* v);

// Asks; on yes has the server take proposals over, reloads and shows the
// server's answer. A refusal shows its message and reloads nothing.
void NeemOverNaVraag(const QString& vraag, std::function<QString()> neemOver, std::function<void()> herlaad);
