/*
 * Keeps a receipt as two vectors that move in step: adding, removing and clearing touch both, so
 * one index means the same line in each. The unit price on a line is what is charged; the second
 * vector is the base from which a discount is recognised and measured. Edits do not refresh the
 * discount amounts: LeidKortingenAf has to run after them and before KortingSom is read. The
 * product search stands apart from the receipt and works on the list it is given.
 */
#include "uKassaBon.h"

#include "uFmxKassaHulp.h"

#include <algorithm>

int TKassaBon::VoegToe(TFactuurRegelInput regel, Currency origPrijs)
{
    FRegels.push_back(std::move(regel));
    FOrigPrijs.push_back(origPrijs);
    return Aantal() - 1;
}

int TKassaBon::VoegBehandelingToe(const TKassaType& t, bool ambulant)
{
    // A treatment is always a line of its own, also when the type is on
    // the receipt already.
    TFactuurRegelInput r;
    r.Omschrijving = ambulant ? t.Naam + QStringLiteral(" (aan huis)") : t.Naam;
    r.Aantal = 1;
    r.Stuksprijs = t.PrijsVoor(ambulant);
    r.BtwPercentage = t.Btw;
    r.BehandelingTypeId = t.Id;
    // Copied before the call because the evaluation order of arguments is not fixed: r could
    // already be moved from when its price is read.
    const Currency prijs = r.Stuksprijs;
    return VoegToe(std::move(r), prijs);
}

int TKassaBon::VoegProductToe(const TKassaProduct& p)
{
    // Only a line at the product's own price counts up; an edited or
    // discounted one stays as it is.
    for (int i = 0; i < Aantal(); ++i) {
        TFactuurRegelInput& r = FRegels[size_t(i)];
        // A product of 10.00 added twice becomes one line with quantity 2; once that line is
        // discounted to 9.00, the next add starts a new line.
        if (r.ProductId == p.Id && r.Stuksprijs == p.Prijs) {
            r.Aantal += 1;
            return i;
        }
    }
    TFactuurRegelInput r;
    r.Omschrijving = p.Naam;
    r.Aantal = 1;
    r.Stuksprijs = p.Prijs;
    r.BtwPercentage = p.Btw;
    r.ProductId = p.Id;
    return VoegToe(std::move(r), p.Prijs);
}

void TKassaBon::LeidKortingenAf()
{
    for (size_t i = 0; i < FRegels.size(); ++i) {
        TFactuurRegelInput& r = FRegels[i];
        // From 25.00 down to 20.00 with quantity 2 gives a discount of 10.00. A line priced at or
        // above its base gets zero, which also wipes an older amount.
        if (i < FOrigPrijs.size() && FOrigPrijs[i] > r.Stuksprijs)
            r.KortingBedrag = Currency::VanDouble((FOrigPrijs[i] - r.Stuksprijs).NaarDouble() * r.Aantal);
        else
            r.KortingBedrag = Currency();
    }
}

Currency TKassaBon::RegelTotaal(int i) const
{
    const TFactuurRegelInput& r = FRegels[size_t(i)];
    return RondBedrag(r.Aantal, r.Stuksprijs);
}

Currency TKassaBon::Totaal() const
{
    Currency t;
    for (int i = 0; i < Aantal(); ++i)
        t = BedragSom(t, RegelTotaal(i));
    return t;
}

Currency TKassaBon::KortingSom() const
{
    Currency t;
    for (const TFactuurRegelInput& r : FRegels)
        t = BedragSom(t, r.KortingBedrag);
    return t;
}

bool TKassaBon::ZetAantal(int i, double aantal)
{
    // Written as a negation so that NaN is refused too.
    if (!Geldig(i) || !(aantal > 0))
        return false;
    FRegels[size_t(i)].Aantal = aantal;
    return true;
}

QString ZonderKortingTekst(const TFactuurRegelInput& r)
{
    const QString eind = QStringLiteral(" (") + r.KortingOmschrijving + u')';
    if (!r.KortingOmschrijving.isEmpty() && r.Omschrijving.endsWith(eind))
        return r.Omschrijving.left(r.Omschrijving.size() - eind.size());
    return r.Omschrijving;
}

bool TKassaBon::ZetPrijs(int i, double prijs)
{
    if (!Geldig(i) || !(prijs >= 0))
        return false;
    TFactuurRegelInput& r = FRegels[size_t(i)];
    // The old text must come off before KortingOmschrijving is cleared, because that field is what
    // the ending is matched against.
    r.Omschrijving = ZonderKortingTekst(r);
    r.KortingOmschrijving.clear();
    r.Stuksprijs = RondBedrag(prijs);
    FOrigPrijs[size_t(i)] = r.Stuksprijs;
    return true;
}

void TKassaBon::ZetKorting(int i, Currency prijs, const QString& tekst)
{
    if (!Geldig(i))
        return;
    TFactuurRegelInput& r = FRegels[size_t(i)];
    // Taking the old ending off first keeps texts from piling up: "Massage (10%)" becomes "Massage
    // (20%)", not "Massage (10%) (20%)".
    const QString basis = ZonderKortingTekst(r);
    r.Stuksprijs = prijs;
    // Always measured from the undiscounted price: a second discount
    // replaces the first, one that lowers nothing removes the text.
    if (prijs < FOrigPrijs[size_t(i)]) {
        r.KortingOmschrijving = tekst;
        r.Omschrijving = basis + QStringLiteral(" (") + tekst + u')';
    } else {
        r.KortingOmschrijving.clear();
        r.Omschrijving = basis;
    }
}

int TKassaBon::Verwijder(int i)
{
    if (!Geldig(i))
        return -1;
    FRegels.erase(FRegels.begin() + i);
    FOrigPrijs.erase(FOrigPrijs.begin() + i);
    return std::min(i, Aantal() - 1);
}

void TKassaBon::Wis()
{
    FRegels.clear();
    FOrigPrijs.clear();
}

int ZoekProduct(const std::vector<TKassaProduct>& producten, const QString& tekst, QString& melding)
{
    melding.clear();
    for (size_t i = 0; i < producten.size(); ++i)
        if (!producten[i].Barcode.isEmpty() && BarcodeGelijk(producten[i].Barcode, tekst))
            return int(i);
    if (tekst.size() > 2) {
        int gevonden = -1, aantal = 0;
        // Exact names get a full pass first, so "Olie" finds that product even when "Olie
        // lavendel" contains it too.
        for (size_t i = 0; i < producten.size(); ++i) {
            if (producten[i].Naam.compare(tekst, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        for (size_t i = 0; i < producten.size(); ++i)
            if (producten[i].Naam.contains(tekst, Qt::CaseInsensitive)) {
                if (aantal == 0)
                    gevonden = int(i);
                ++aantal;
            }
        if (aantal == 1)
            return gevonden;
        if (aantal > 1) {
            melding = QStringLiteral("%1 artikelen bevatten \"%2\" - typ meer van de naam").arg(aantal).arg(tekst);
            return -1;
        }
    }
    melding = QStringLiteral("Niet gevonden: ") + tekst;
    return -1;
}
