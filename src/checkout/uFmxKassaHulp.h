#pragma once
// Money texts, rounding and the stored form of receipt lines shared by the
// checkout, the cash book and the payment dialogs; and the small checkout
// dialogs: discount chooser, the sheet after a check-out and the refund
// note for the health insurer.

#include "uCurrency.h"
#include "uServiceRecordsFactuur.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// "1.234,50": two decimals, decimal comma, thousands points, no euro sign.
QString BedragTekst(Currency bedrag);
// An amount text as a number: euro signs and blanks dropped; with a comma
// the points are thousands points. Not a number, or beyond what money can
// hold, gives standaard.
double LeesBedrag(const QString& tekst, double standaard);
// A quantity or percentage: at most two decimals, no trailing zeros ("1,5").
QString AantalTekst(double waarde);
// To whole cents, halves away from zero, after taking the value to the
// nearest ten-thousandth.
Currency RondBedrag(double waarde);

// Receipt lines as the JSON array that parked receipts keep. Prices beyond
// the lines' count: the line's own unit price is its undiscounted price.
QString RegelsNaarJson(const std::vector<TFactuurRegelInput>& regels, const std::vector<Currency>& origPrijzen);
// Appends the lines of the text; origPrijzen is replaced. Anything that is
// not a JSON array adds nothing.
void RegelsUitJson(const QString& json, std::vector<TFactuurRegelInput>& regels, std::vector<Currency>& origPrijzen);
// The sum of the rounded line totals of a stored text.
Currency BonTotaalUitJson(const QString& json);
// Equal barcodes: blanks and control characters ignored, letter case
// ignored, leading zeros of an all-digit code ignored. False for an empty a.
bool BarcodeGelijk(const QString& a, const QString& b);

// Sum that stops at the ends of the money range instead of wrapping.
Currency BedragSom(Currency a, Currency b);

// ---- the discount chooser's outcome ----

// One of the practice's fixed discounts.
struct TVasteKorting {
    QString Naam;
    double Percentage = 0; // > 0: a percentage discount
    Currency Bedrag;       // else an amount per piece
};

// The choice items: the three built-in ones, then one per fixed discount.
QStringList KortingKeuzes(const std::vector<TVasteKorting>& vast);

struct TKortingUitkomst {
    Currency Prijs;
    QString Tekst;
};
// The new unit price (never below 0) and the discount text for choice
// index keuze (-1: none) with the typed value waarde.
TKortingUitkomst KortingUitkomst(Currency prijs, int keuze, double waarde, const std::vector<TVasteKorting>& vast);

// ---- dialogs ----

// Discount for a line whose undiscounted unit price is prijs; klaar only on OK.
void FmxKiesKorting(QWidget* vorm, Currency prijs, std::function<void(Currency, const QString&)> klaar);
// After a check-out: view, mail, refund note (only zorg), or nothing.
void FmxNaAfrekenen(QWidget* vorm, int id, const QString& nr, int klant, bool zorg);
// The refund note of an invoice: an existing care trajectory or a new one.
void FmxZorgnota(QWidget* vorm, int id, int klantId);
