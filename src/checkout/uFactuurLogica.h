#pragma once
// How one sales invoice is shown and what may be done with it: overdue,
// status text and colour, the payment-method text, the actions the user may
// start, whether the user may sell at the till and the list's search match.
// Plain functions; today comes from the program's clock.

#include "uEnumeraties.h"
#include "uFactuurData.h"
#include "uKvlThema.h"
#include "uRechten.h"

#include <QString>
#include <array>
#include <functional>

bool IsVervallen(const TFactuurInfo& info);
// "Credit", "Betaald", "Vervallen" or "Open" (first match in that order).
QString FactuurStatusTekst(const TFactuurInfo& info);
TAlphaColor FactuurStatusKleur(const TFactuurInfo& info);
// Empty for a value outside the eight methods.
QString BetaalwijzeTekst(TBetaalwijze wijze);
// A method the client does not know as it came, or "onbekend".
QString BetaalwijzeTekst(const kvl::TEnumWaarde<TBetaalwijze>& wijze);

// The invoice actions by number; bit n of the mask allows action n.
enum TFactuurActie : int {
    faPdf = 0,
    faMail = 1,
    faBetaalverzoek = 2,
    faBetaling = 3,
    faCadeaubon = 4,
    faZorgnota = 5,
    faCredit = 6,
};
inline constexpr std::array<const char16_t*, 7> FactuurActieTekst = {
    u"PDF bekijken",
    u"Mailen naar klant",
    u"Betaalverzoek sturen",
    u"Betaling boeken",
    u"Cadeaubon verzilveren",
    u"Zorgnota maken (zorgverzekeraar)",
    u"Creditfactuur maken",
};

using TMagFunctie = std::function<bool(TRecht)>;
// The actions the logged-in user may start on the invoice.
quint8 FactuurActies(const TFactuurDetail& detail);
// The same for a user with the given rights.
quint8 FactuurActies(const TFactuurDetail& detail, const TMagFunctie& mag);
bool MagAfrekenen();

// The amount as the search compares it: two decimals, decimal comma, no
// thousands separator ("1234,00", "-12,50").
QString ZoekBedragTekst(Currency bedrag);
bool PastBijZoek(const TFactuurInfo& info, const QString& tekst);

// The same search over a list, a keystroke at a time: each row's key is
// made once per list, the typed text once per keystroke.
struct TFactuurZoekSleutel {
    QString Nummer; // lower-cased
    QString Klant;  // lower-cased
    QString Bedrag; // ZoekBedragTekst of the total
};
struct TFactuurZoekTerm {
    QString Tekst;  // trimmed, lower-cased
    QString Bedrag; // the same with a decimal comma
};
TFactuurZoekSleutel FactuurZoekSleutel(const TFactuurInfo& info);
TFactuurZoekTerm FactuurZoekTerm(const QString& tekst);
bool PastBijZoek(const TFactuurZoekSleutel& sleutel, const TFactuurZoekTerm& term);
