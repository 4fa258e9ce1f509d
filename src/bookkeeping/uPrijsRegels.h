#pragma once
// The price calculation's own arithmetic, without widgets: reading typed
// numbers, money to cents, the number texts, the stored starting points,
// which prices fall below cost, the article filter and the changed fields
// of an article's price data.

#include "uCurrency.h"
#include "uPrijsData.h"

#include <QString>
#include <utility>
#include <vector>

// Trimmed, without "%", "€" and blanks; with a comma present points are
// thousands and the comma is the decimal sign, else a point is. Anything
// that is no finite number gives the default.
double LeesInvoer(const QString& tekst, double standaard);
// Rounded to cents, halves to the even cent.
Currency Geld(double waarde);
// A typed whole number: read as above and rounded, halves to even.
int HeelGetal(const QString& tekst, int standaard);
// "0.##" with a decimal comma.
QString GetalTekst(double waarde);
// "0.####" with a point, as the server reads it.
QString GetalInvariant(double waarde);
// The euro text, empty for 0.
QString EuroOfLeeg(Currency bedrag);
// "0.0" with a decimal comma and "%".
QString MargeTekst(double waarde);
// An amount as "0.00" with a decimal comma, for editing.
QString BedragInvoer(Currency bedrag);
// The stored manual pro-rata share: -1 when automatic, else 0..100.
int ProRataOpslag(bool automatisch, const QString& tekst);
// The hourly rate per minute, to four decimals.
Currency PerMinuut(Currency uurtarief);
// The yearly depreciation of the active assets.
Currency AfschrijvingTotaal(const std::vector<TMiddel>& middelen, const QDate& vandaag);
// A lifetime in years: a whole number above 0.
bool LeesLevensduur(const QString& tekst, int& jaren);

// Current prices include VAT, cost prices do not: below cost when the
// current price without VAT does not reach the cost price. A salon price of
// 0 is below any cost; an at-home price of 0 means none is charged.
bool SalonOnderKostprijs(const TPrijsBeh& b);
bool AanHuisOnderKostprijs(const TPrijsBeh& b);

// The kind's name, a kind outside 0..2 as the nearest.
QString ArtikelSoortNaam(int soort);
// Whether the article passes the "Toon" filter of that index.
bool ArtikelZichtbaar(const TPrijsArt& a, int filter);
// The fields of an article's price data that changed, in the order they
// are sent, each as field name and value text.
std::vector<std::pair<QString, QString>> ArtikelWijzigingen(const TPrijsArt& a, int soort, int groepId,
                                                            double factor, Currency advies, bool vast);
