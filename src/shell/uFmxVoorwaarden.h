#pragma once
// The practice's acceptance of the general terms and the processor
// agreement, asked after login when the server says it is needed.

#include "uKvlBouw.h"

class QPlainTextEdit;
struct TVoorwaardenStatus;

// Exactly one callback runs, possibly after the dialog has closed. When
// onOphaalFout is assigned, a status that cannot be fetched goes there with
// the server's message instead of to onStop: that is not a refusal.
void ControleerVoorwaarden(QWidget* vorm, TProc onVerder, TProc onStop, TProcTekst onOphaalFout = {});
// The acceptance dialog; copies what it needs from status.
void ToonVenster(QWidget* vorm, const TVoorwaardenStatus& status, TProc onVerder, TProc onStop);
// The light markup of the texts (headings, quotes, tables, bullets, bold)
// as plain lines joined with CR LF.
QString VoorwaardenAlsTekst(const QString& tekst);
void ZetAlleenLezen(QPlainTextEdit* memo);
