#pragma once
// The rules of the purchase screens that need no widget: cell texts, the
// row-id scheme of the invoice tree, the filters, the cell colours, the
// info line, the VAT arithmetic of a line and the text readers of the edit
// dialog and the documents pane.

#include "uCurrency.h"
#include "uInkoopBewerkData.h"
#include "uKvlGrid.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <QHash>
#include <QString>

// ---- cell texts ----

// "#,##0.00" with a decimal comma and thousands points, no sign of money.
QString RegelBedrag(Currency bedrag);
// "0.##" with a decimal comma: 21 gives "21", 5.5 gives "5,5".
QString RegelGetal(double getal);
// "0.00" with a decimal comma, no thousands separator: "1234,50".
QString BedragVeldTekst(Currency bedrag);
// The edit field form of a quantity or percentage (as RegelGetal).
QString GetalVeldTekst(double getal);
// "ur" for one, "ren" otherwise ("factuur", "facturen").
QString FactuEinde(int aantal);
// "1 factuur" or "%d facturen".
QString FacturenTekst(int aantal);

// A table's text for an enumeration; a value the client does not know
// shows as it came.
template <size_t N, class E>
QString EnumTabelTekst(const std::array<const char16_t*, N>& t, const kvl::TEnumWaarde<E>& e)
{
    if (!e.IsBekend())
        return kvl::EnumTekst(e);
    return QString::fromUtf16(t[size_t(std::clamp(e.Index(), 0, int(N) - 1))]);
}

// ---- row ids of the invoice tree ----

inline constexpr int InkoopKopRij = 400000000;
inline constexpr int InkoopRegelRij = 800000000;
inline constexpr int InkoopNieuwRij = 1200000000;

enum class TInkoopRijSoort { Factuur, Kop, Regel, Nieuw };
TInkoopRijSoort InkoopRijSoort(int rijId);
// The invoice a row belongs to; 0 for an unknown line.
int FactuurVanRij(int rijId, const QHash<int, int>& regelFactuur);

// ---- filters ----

// Status choices in the order of the filter bar.
enum TInkoopStatusKeuze { skAlle, skConcept, skGeboekt, skBetaald, skNietBetaald };
bool InkoopPast(const TInkoopGridFactuur& f, int statusKeuze, const QString& filter);

// ---- colours ----

// Booked, with a due date before today. Due today is not yet overdue.
bool InkoopVervallen(const TInkoopGridFactuur& f, const QDate& vandaag);
// The look of one cell; kolom counts from the "+" column.
TKvlCelOpmaak InkoopOpmaak(TInkoopRijSoort soort, int kolom, const TInkoopGridFactuur& f, bool open,
                           const QDate& vandaag);

// ---- info line ----

QString InkoopInfoTekst(const TInkoopGridFactuur* f);

// ---- payment date ----

// "d-m-yyyy"; false when it is no date.
bool LeesBetaalDatum(const QString& tekst, QDate& datum);

// ---- edit dialog ----

// Trims, drops "%" and blanks; with a comma, points are thousands.
bool LeesGetalTekst(const QString& tekst, double& getal);
Currency LeesBedragVeld(const QString& tekst, Currency standaard);

struct TRegelBedragen {
    Currency Excl, Btw, Incl;
};
// To two decimals, ties to even on the double, then to the money type.
Currency RondTweeDecimalen(double waarde);
TRegelBedragen RekenUitExcl(Currency excl, double procent);
TRegelBedragen RekenUitIncl(Currency incl, double procent);

enum class TKopVeld { Excl, Btw, Incl };
// The header amounts after leaving one of them.
TRegelBedragen BedragVerlaten(TKopVeld veld, Currency excl, Currency btw, Currency incl);

// ---- documents ----

QString DocSoort(const QString& code);
QString DocGrootte(qint64 bytes);
// The name a stored document is opened under.
QString BijlageBestandsnaam(const QString& naam, const QString& mime);
