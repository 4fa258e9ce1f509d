/*
 * Turns typed text into numbers and amounts, numbers back into text, and price records into
 * answers on cost, filtering and changed fields. Typed numbers go through LeesInvoer, which
 * HeelGetal and, through it, ProRataOpslag build on, so they share one idea of what a number is.
 * Amounts are counted in units of four decimals, 100 to the cent. Nothing is remembered between
 * calls.
 */
#include "uPrijsRegels.h"

#include "uDataHulp.h"
#include "uKvlBouw.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

double LeesInvoer(const QString& tekst, double standaard)
{
    QString s = tekst.trimmed();
    s.remove(u'%');
    s.remove(QChar(0x20AC));
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    // "1.250,50" becomes 1250.50, but "1.250" without a comma stays 1.25.
    if (s.contains(u',')) {
        s.remove(u'.');
        s.replace(u',', u'.');
    }
    // Only plain decimal notation: no "inf", "nan" or hex.
    for (QChar c : s)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
            return standaard;
    // Empty text and leftovers such as "1.2.3", from "1,2,3", fail to parse and give the default.
    bool ok = false;
    const double w = QLocale::c().toDouble(s, &ok);
    return ok && std::isfinite(w) ? w : standaard;
}

Currency Geld(double waarde)
{
    // Beyond what an amount can hold counts as nothing.
    const double centen = std::nearbyint(waarde * 100);
    // Checked before the cast, which is undefined for NaN or a double out of range. 9e16 cents
    // make 9e18 units, just within qint64.
    if (!std::isfinite(centen) || std::fabs(centen) > 9e16)
        return Currency();
    return Currency::VanEenheden(qint64(centen) * 100);
}

int HeelGetal(const QString& tekst, int standaard)
{
    const double w = std::nearbyint(LeesInvoer(tekst, standaard));
    // The bound stays inside int, so the cast cannot overflow; a larger number gives the default
    // instead of being capped.
    return w > 2e9 || w < -2e9 ? standaard : int(w);
}

QString GetalTekst(double waarde)
{
    return DataHulp::GetalTekst(waarde, 2);
}

QString GetalInvariant(double waarde)
{
    QString s = QString::number(waarde, 'f', 4);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A tiny negative such as -0.00001 is trimmed from "-0.0000" to "-0", and must not show a
    // sign.
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

QString EuroOfLeeg(Currency bedrag)
{
    return bedrag == Currency() ? QString() : EuroTekst(bedrag);
}

QString MargeTekst(double waarde)
{
    QString s = QString::number(waarde, 'f', 1);
    if (s == QStringLiteral("-0.0"))
        s = QStringLiteral("0.0");
    return s.replace(u'.', u',') + u'%';
}

QString BedragInvoer(Currency bedrag)
{
    return DataHulp::BedragVast(bedrag, u',');
}

int ProRataOpslag(bool automatisch, const QString& tekst)
{
    if (automatisch)
        return -1;
    // Clamping keeps a typed "-1" from being stored as the automatic marker: it becomes 0, and
    // "150" becomes 100.
    return std::clamp(HeelGetal(tekst, 0), 0, 100);
}

Currency PerMinuut(Currency uurtarief)
{
    // 50.00 an hour is 500000 units; divided by 60 that rounds to 8333, or 0.8333.
    return Currency::VanEenheden(qint64(std::llround(double(uurtarief.Eenheden()) / 60.0)));
}

Currency AfschrijvingTotaal(const std::vector<TMiddel>& middelen, const QDate& vandaag)
{
    Currency som;
    for (const auto& m : middelen)
        if (m.Actief)
            som += Currency::VanDouble(AfschrijvingPerJaar(m, vandaag));
    return som;
}

bool LeesLevensduur(const QString& tekst, int& jaren)
{
    bool ok = false;
    // Parsed strictly, not through LeesInvoer: "7,5" is refused, not rounded, and jaren then keeps
    // its old value.
    const int n = tekst.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        return false;
    jaren = n;
    return true;
}

namespace {

// price / (1 + vat/100) < cost, without dividing.
bool Onder(Currency prijsInclBtw, Currency kostprijs, double btw)
{
    // With 21% VAT and a cost of 100, a price of 121 gives equal sides and so is not below cost.
    return double(prijsInclBtw.Eenheden()) * 100.0 < double(kostprijs.Eenheden()) * (100.0 + btw);
}

} // namespace

bool SalonOnderKostprijs(const TPrijsBeh& b)
{
    return b.HuidigSalon == Currency() ? b.KostprijsSalon > Currency()
                                       : Onder(b.HuidigSalon, b.KostprijsSalon, b.BtwPercentage);
}

bool AanHuisOnderKostprijs(const TPrijsBeh& b)
{
    return b.HuidigAanHuis > Currency() && Onder(b.HuidigAanHuis, b.KostprijsAanHuis, b.BtwPercentage);
}

QString ArtikelSoortNaam(int soort)
{
    static const char16_t* namen[] = {u"Verkoopartikel", u"Verbruiksmateriaal", u"Verkoop en verbruik"};
    return QString::fromUtf16(namen[std::clamp(soort, 0, 2)]);
}

bool ArtikelZichtbaar(const TPrijsArt& a, int filter)
{
    switch (filter) {
    case 0:
        return a.Actief && a.ArtikelSoort != 1;
    case 1:
        // Only sellable articles whose proposal is above 0 and differs from the current price.
        return a.Actief && a.ArtikelSoort != 1 && a.Voorstel > Currency() && a.Voorstel != a.Huidig;
    case 2:
        return a.ArtikelSoort != 0;
    default:
        return true;
    }
}

std::vector<std::pair<QString, QString>> ArtikelWijzigingen(const TPrijsArt& a, int soort, int groepId,
                                                            double factor, Currency advies, bool vast)
{
    std::vector<std::pair<QString, QString>> w;
    if (soort != a.ArtikelSoort)
        w.emplace_back(QStringLiteral("ArtikelSoort"), QString::number(soort));
    if (groepId != a.GroepId)
        w.emplace_back(QStringLiteral("GroepId"), QString::number(groepId));
    // Doubles are compared with a tolerance, so that rounding noise is not sent as a change.
    if (std::fabs(factor - a.ArtikelFactor) > 0.00001)
        w.emplace_back(QStringLiteral("Factor"), GetalInvariant(factor));
    if (std::fabs(advies.NaarDouble() - a.Adviesprijs.NaarDouble()) > 0.001)
        w.emplace_back(QStringLiteral("Adviesprijs"), GetalInvariant(advies.NaarDouble()));
    if (vast != a.PrijsVast)
        w.emplace_back(QStringLiteral("PrijsVast"), vast ? QStringLiteral("true") : QStringLiteral("false"));
    return w;
}
