#pragma once
// The client card's rules without widgets: heights of the banner and the
// list tiles, the header's summary, tile titles, the insurer match, the
// message codes a client switched off, the BSN as stored, and the texts
// that merge a risk inventory into the card.

#include "uCurrency.h"
#include "uEntities.h"
#include "uKlantData.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

// Banner of the cheat sheet: lines × 18 + 18, at most five lines.
int LetOpRegels(const QString& tekst);
int LetOpHoogte(const QString& tekst);
// A list tile: lines × 18 + 34; no body (blank) means no lines.
int TegelHoogte(const QString& body);

// Width of the client list beside the card: the width the user chose,
// narrowed (down to the splitter's minimum) as far as the card needs, so
// the card's rows fit before the list's columns do.
int KlantLijstBreedte(int beschikbaar, int gekozen, int minimum, int kaartNodig);

// Which columns of the client list show in a view this wide: the first
// (the name) always, at no less than its own width; the others from left to
// right while each fits whole beside it. The name takes what is left.
// A column in `vast` (one with a filter typed in it) stays in sight, so the
// rows under the mouse do not change when the list narrows.
std::vector<bool> KlantKolommenZichtbaar(int breedte, const std::vector<int>& kolommen,
                                         const std::vector<bool>& vast = {});

// "geb. ...   ·   place   ·   phone   ·   Simm's n   ·   ..." of a saved client.
QString KlantSamenvatting(const TKlant& k);

// Tile titles of the card's three lists.
QString BehandelingTitel(const TBehandelingRegel& b);
QString AnamneseTitel(const TAnamneseRegel& a);
QString HistorieTitel(const THistorieRegel& h);

// "Naam (UZOVI-code)" as the insurer list shows it.
QString VerzekeraarTekst(const TVerzekeraar& v);
// The insurer whose list text equals the trimmed text without regard to
// case, the last one when several do; -1 when none.
int ZoekVerzekeraar(const std::vector<TVerzekeraar>& lijst, const QString& tekst);

// The new BerichtenUit text after the dialog: aan[i] says the client wants
// kind i of BerichtSoortCodes; "herinnering" (index 0) is not a code in the
// list and is left alone. Empty means nothing is switched off.
QString BerichtenUitNa(const QString& oud, const std::array<bool, 7>& aan);

// The year asked for the declaration overview; the current year when the
// answer is no number.
int DeclaratieJaar(const QString& antwoord, int huidig);
Currency DeclaratieTotaal(const std::vector<THistorieRegel>& regels);

// The BSN as stored: blanks and full stops gone, an eight-digit number with
// the leading zero the check reads it with; empty for none.
QString BsnOpslag(const QString& tekst);

// A text field after the merge of a reloaded value: appended after "; "
// unless the field already holds it (case ignored).
QString VoegSamen(const QString& veld, const QString& nieuw);

// Where a picture of that size stands fitted and centred in the box.
QRect FotoVak(const QSize& beeld, const QRect& vak);
