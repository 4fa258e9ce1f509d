#pragma once
// The receipt of the checkout without its screen: treatment and product
// lines with their undiscounted prices, discounts, totals and the search of
// a scanned or typed product.

#include "uCurrency.h"
#include "uServiceRecordsFactuur.h"

#include <QString>
#include <vector>

// One active treatment type as the checkout uses it.
struct TKassaType {
    int Id = 0;
    QString Naam;
    Currency Prijs;         // at the practice, VAT included
    Currency PrijsAmbulant; // on a home visit; 0: none
    double Btw = 0;
    bool Zorg = false;      // a care treatment

    Currency PrijsVoor(bool ambulant) const
    {
        return ambulant && PrijsAmbulant > Currency() ? PrijsAmbulant : Prijs;
    }
};

// One active product.
struct TKassaProduct {
    int Id = 0;
    QString Naam;
    QString Barcode; // empty when it has none
    Currency Prijs;  // selling price, VAT included
    double Btw = 0;
};

// The lines and, at the same index, each line's undiscounted unit price.
class TKassaBon {
public:
    const std::vector<TFactuurRegelInput>& Regels() const { return FRegels; }
    const std::vector<Currency>& OrigPrijzen() const { return FOrigPrijs; }
    int Aantal() const { return int(FRegels.size()); }
    bool Geldig(int i) const { return i >= 0 && i < Aantal(); }
    const TFactuurRegelInput& Regel(int i) const { return FRegels[size_t(i)]; }
    Currency OrigPrijs(int i) const { return FOrigPrijs[size_t(i)]; }

    // Each add answers the index of the line it made or raised.
    int VoegBehandelingToe(const TKassaType& t, bool ambulant);
    int VoegProductToe(const TKassaProduct& p);
    // A line as it comes, with its undiscounted price.
    int VoegToe(TFactuurRegelInput regel, Currency origPrijs);

    // Every line's discount amount from its undiscounted price.
    void LeidKortingenAf();
    Currency RegelTotaal(int i) const;
    // The sum of the rounded line totals.
    Currency Totaal() const;
    Currency KortingSom() const;

    // False (and nothing changed) for a quantity that is not above 0.
    bool ZetAantal(int i, double aantal);
    // A price edit: the new price (to cents) is also the undiscounted price;
    // the discount text goes. False for a negative price.
    bool ZetPrijs(int i, double prijs);
    // A discount from the undiscounted price: the new unit price and text.
    void ZetKorting(int i, Currency prijs, const QString& tekst);
    // Answers the line to choose next, -1 when none is left.
    int Verwijder(int i);
    void Wis();

private:
    std::vector<TFactuurRegelInput> FRegels;
    std::vector<Currency> FOrigPrijs;
};

// The description without its discount ending " (text)".
QString ZonderKortingTekst(const TFactuurRegelInput& r);

// The product for a scanned or typed text: barcode first, then (above two
// characters) the exact name, then the one name that contains it. -1 and a
// message when there is none or the name is ambiguous.
int ZoekProduct(const std::vector<TKassaProduct>& producten, const QString& tekst, QString& melding);
