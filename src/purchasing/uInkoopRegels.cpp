/*
 * Turns amounts, dates and typed text into what the purchase screens show, and back into values.
 * Row ids carry both the kind of row and an id; InkoopRijSoort tells the kinds apart and
 * FactuurVanRij leads a row back to its invoice. InkoopOpmaak takes that kind plus the invoice and
 * leaves the overdue test to InkoopVervallen. The VAT functions derive the third amount by adding
 * or subtracting the other two, so a line stays consistent to the cent. Nothing here keeps state
 * between calls, and the readers leave their output argument untouched when they return false.
 */
#include "uInkoopRegels.h"

#include "uDatum.h"
#include "uInkoopData.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

template <size_t N>
QString Tabel(const std::array<const char16_t*, N>& t, int i)
{
    return QString::fromUtf16(t[size_t(std::clamp(i, 0, int(N) - 1))]);
}

const QString Scheiding = QStringLiteral("  \u00B7  ");

} // namespace

QString RegelBedrag(Currency bedrag)
{
    const Currency::TCenten c = bedrag.Centen();
    return (c.Negatief ? QStringLiteral("-") : QString()) + Currency::CentenTekst(c.Aantal, u",", u".");
}

QString RegelGetal(double getal)
{
    // "0.##": at most two decimals, halves away from zero
    const double r = std::round(std::abs(getal) * 100.0);
    // Working in whole hundredths keeps the digits exact: 5.5 becomes 550, which splits into 5 and
    // 50 and ends as "5,5".
    const qint64 honderdsten = qint64(r);
    QString s = QString::number(honderdsten / 100);
    const qint64 rest = honderdsten % 100;
    if (rest != 0) {
        // Padding to two digits matters for small remainders: 21.05 leaves 5, which must read "05"
        // and not "5".
        QString d = QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
        while (d.endsWith(QLatin1Char('0')))
            d.chop(1);
        s += u',' + d;
    }
    // The sign depends on the rounded value too, so -0.004 shows as "0" and not "-0".
    return (getal < 0 && honderdsten != 0 ? QStringLiteral("-") : QString()) + s;
}

QString BedragVeldTekst(Currency bedrag)
{
    return InkoopBedragTekst(bedrag);
}

QString GetalVeldTekst(double getal)
{
    return RegelGetal(getal);
}

QString FactuEinde(int aantal)
{
    return aantal == 1 ? QStringLiteral("ur") : QStringLiteral("ren");
}

QString FacturenTekst(int aantal)
{
    return aantal == 1 ? QStringLiteral("1 factuur") : QStringLiteral("%1 facturen").arg(aantal);
}

TInkoopRijSoort InkoopRijSoort(int rijId)
{
    // Each kind has just a lower bound, so the tests must run from the highest base down. Row
    // 800000005 is a Regel; testing InkoopKopRij first would make it a Kop.
    if (rijId >= InkoopNieuwRij)
        return TInkoopRijSoort::Nieuw;
    if (rijId >= InkoopRegelRij)
        return TInkoopRijSoort::Regel;
    if (rijId >= InkoopKopRij)
        return TInkoopRijSoort::Kop;
    return TInkoopRijSoort::Factuur;
}

int FactuurVanRij(int rijId, const QHash<int, int>& regelFactuur)
{
    switch (InkoopRijSoort(rijId)) {
    case TInkoopRijSoort::Nieuw:
        return rijId - InkoopNieuwRij;
    case TInkoopRijSoort::Regel:
        // A line row holds the line's own id, so the invoice has to come from the map. The other
        // kinds hold the invoice id itself: 400000012 gives 12.
        return regelFactuur.value(rijId - InkoopRegelRij, 0);
    case TInkoopRijSoort::Kop:
        return rijId - InkoopKopRij;
    case TInkoopRijSoort::Factuur:
        break;
    }
    return rijId;
}

bool InkoopPast(const TInkoopGridFactuur& f, int statusKeuze, const QString& filter)
{
    switch (statusKeuze) {
    case skConcept:
        if (f.Status != TInkoopStatus::ikConcept)
            return false;
        break;
    case skGeboekt:
        if (f.Status != TInkoopStatus::ikGeboekt)
            return false;
        break;
    case skBetaald:
        if (f.Status != TInkoopStatus::ikBetaald)
            return false;
        break;
    // Excludes paid invoices only, so concepts and statuses the client does not know still pass.
    case skNietBetaald:
        if (f.Status == TInkoopStatus::ikBetaald)
            return false;
        break;
    default:
        break;
    }
    const QString t = filter.trimmed().toLower();
    if (t.isEmpty())
        return true;
    // The amount is searched as it is displayed, so "1.234,50" is found by "1.234" but not by
    // "1234". Joining with spaces keeps the end of one field from running into the start of the
    // next.
    const QString tekst = (f.Leverancier + u' ' + f.Nummer + u' ' + f.Omschrijving + u' ' + f.Notitie + u' ' +
                           RegelBedrag(f.Incl))
                              .toLower();
    return tekst.contains(t);
}

bool InkoopVervallen(const TInkoopGridFactuur& f, const QDate& vandaag)
{
    // The check on the date comes first because Qt orders a null date before valid ones, which
    // would make an invoice without a due date overdue.
    return f.Status == TInkoopStatus::ikGeboekt && kvl::IsEchteDatum(f.Verval) && vandaag > f.Verval;
}

TKvlCelOpmaak InkoopOpmaak(TInkoopRijSoort soort, int kolom, const TInkoopGridFactuur& f, bool open,
                           const QDate& vandaag)
{
    TKvlCelOpmaak o;
    constexpr TAlphaColor Grijs = 0xFF6D6D6D;
    switch (soort) {
    case TInkoopRijSoort::Nieuw:
        o.Achtergrond = 0xFFF5F9FC;
        o.Tekstkleur = Grijs;
        o.Cursief = true;
        return o;
    case TInkoopRijSoort::Regel:
        o.Achtergrond = 0xFFF5F9FC;
        // Once the invoice has left the concept status its line cells turn grey, except in columns
        // 1, 4 and 9.
        if (f.Status != TInkoopStatus::ikConcept && kolom != 1 && kolom != 4 && kolom != 9)
            o.Tekstkleur = Grijs;
        return o;
    case TInkoopRijSoort::Kop:
        o.Achtergrond = 0xFFEEEEEE;
        o.Tekstkleur = Grijs;
        o.Vet = true;
        return o;
    case TInkoopRijSoort::Factuur:
        break;
    }
    // Set before the column colours below, so a status or overdue cell replaces this background
    // while the bold of an open invoice remains.
    if (open) {
        o.Achtergrond = 0xFFDAE9F6;
        o.Vet = true;
    }
    if (kolom == 12 && f.Status == TInkoopStatus::ikConcept)
        o.Achtergrond = 0xFFFFEECC;
    else if (kolom == 12 && f.Status == TInkoopStatus::ikBetaald)
        o.Achtergrond = 0xFFD9F2D9;
    else if (kolom == 11 && InkoopVervallen(f, vandaag)) {
        o.Achtergrond = 0xFFFFD5D5;
        o.Tekstkleur = 0xFF800000;
    }
    return o;
}

QString InkoopInfoTekst(const TInkoopGridFactuur* f)
{
    // Null stands for no invoice chosen and gives the general hint.
    if (!f)
        return QStringLiteral("Klik op een factuur om de regels te tonen. Wijzigen: dubbelklik. Bestanden kunnen "
                              "op het scherm worden gesleept.");
    QString s = f->Leverancier + Scheiding + EnumTabelTekst(InkoopStatusTeksten, f->Status) + Scheiding +
                EnumTabelTekst(InkoopBronTeksten, f->Bron);
    if (kvl::IsEchteDatum(f->BetaaldOp))
        s += QStringLiteral("  \u00B7  betaald op ") + DatumTekst(f->BetaaldOp);
    if (!f->GeboektDoor.isEmpty())
        s += QStringLiteral("  \u00B7  geboekt door ") + f->GeboektDoor;
    // Must precede the comparison with ikConcept, which would give an unknown status one of the
    // two editing hints.
    if (!f->Status.IsBekend())
        return s; // nothing can be done with it here
    if (f->Status != TInkoopStatus::ikConcept)
        s += QStringLiteral("      Geboekt: alleen btw-behandeling, notitie, artikel en aantal zijn te wijzigen");
    else
        s += QStringLiteral("      Dubbelklik = wijzigen, +/- = uit/inklappen, F5 = vernieuwen");
    return s;
}

bool LeesBetaalDatum(const QString& tekst, QDate& datum)
{
    // The pattern only checks the form; QDate then rejects days that do not exist, such as
    // 31-2-2024.
    static const QRegularExpression vorm(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$"));
    const auto m = vorm.match(tekst.trimmed());
    if (!m.hasMatch())
        return false;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return false;
    datum = d;
    return true;
}

bool LeesGetalTekst(const QString& tekst, double& getal)
{
    QString s = tekst.trimmed();
    s.remove(QLatin1Char('%'));
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x00A0));
    // Only a comma makes points thousands separators: "1.234,50" becomes 1234.50, while "1.5"
    // keeps its point as the decimal mark and stays 1.5.
    if (s.contains(QLatin1Char(','))) {
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    if (s.isEmpty())
        return false;
    bool ok = false;
    // The C locale expects the decimal point made above, whatever the system's language. A second
    // comma ends up as a second point and fails here.
    const double d = QLocale::c().toDouble(s, &ok);
    // QLocale also accepts "inf" and "nan", which must not reach the arithmetic.
    if (!ok || !std::isfinite(d))
        return false;
    getal = d;
    return true;
}

Currency LeesBedragVeld(const QString& tekst, Currency standaard)
{
    Currency c;
    // Text that cannot be read keeps the given default instead of turning into zero.
    return LeesEuro(tekst, c) ? c : standaard;
}

Currency RondTweeDecimalen(double waarde)
{
    // nearbyint follows the default rounding mode: to nearest, ties to even
    return Currency::VanDouble(std::nearbyint(waarde * 100.0) * 0.01);
}

TRegelBedragen RekenUitExcl(Currency excl, double procent)
{
    TRegelBedragen r;
    r.Excl = excl;
    r.Btw = RondTweeDecimalen(excl.NaarDouble() * procent / 100.0);
    // Adds the already rounded VAT, so the three amounts agree: 10.00 at 21 gives 2.10 and 12.10.
    r.Incl = r.Excl + r.Btw;
    return r;
}

TRegelBedragen RekenUitIncl(Currency incl, double procent)
{
    TRegelBedragen r;
    r.Incl = incl;
    const double deler = 1.0 + procent / 100.0;
    // A rate of -100 would divide by zero; the whole amount then counts as excl and the VAT is
    // zero.
    r.Excl = deler == 0 ? incl : RondTweeDecimalen(incl.NaarDouble() / deler);
    // VAT is the remainder and is not rounded by itself, so excl plus VAT returns the entered
    // total: 10.00 at 21 gives 8.26 and 1.74.
    r.Btw = incl - r.Excl;
    return r;
}

TRegelBedragen BedragVerlaten(TKopVeld veld, Currency excl, Currency btw, Currency incl)
{
    // The field just left keeps its value and one other is recomputed. No rate is involved, so
    // changing Excl or Incl leaves Btw as it was.
    TRegelBedragen r{excl, btw, incl};
    switch (veld) {
    case TKopVeld::Incl:
        r.Excl = incl - btw;
        break;
    case TKopVeld::Btw:
        // With no excl filled in yet, the total is taken as the known amount: incl 121 and VAT 21
        // give excl 100. Otherwise the total follows from excl.
        if (excl == Currency())
            r.Excl = incl - btw;
        else
            r.Incl = excl + btw;
        break;
    case TKopVeld::Excl:
        r.Incl = excl + btw;
        break;
    }
    return r;
}

QString DocSoort(const QString& code)
{
    if (code == u"pdf")
        return QStringLiteral("PDF");
    if (code == u"foto")
        return QStringLiteral("Foto");
    if (code == u"bon")
        return QStringLiteral("Kassabon");
    if (code == u"email")
        return QStringLiteral("E-mail");
    if (code == u"pakbon")
        return QStringLiteral("Pakbon");
    // The comparisons are case-sensitive, and a code outside this list is shown as it came.
    return code;
}

QString DocGrootte(qint64 bytes)
{
    constexpr qint64 Mb = 1048576;
    // Kilobytes are cut off, not rounded, with a minimum of 1, so even an empty document reads "1
    // kB".
    if (bytes < Mb)
        return QString::number(std::max<qint64>(1, bytes / 1024)) + QStringLiteral(" kB");
    // tenths of a MB, halves away from zero as the format pattern does
    const qint64 tiende = (bytes * 20 + Mb) / (2 * Mb);
    // For 1572864 bytes the division gives 15 tenths, shown as "1,5 MB".
    return QString::number(tiende / 10) + u',' + QString::number(tiende % 10) + QStringLiteral(" MB");
}

QString BijlageBestandsnaam(const QString& naam, const QString& mime)
{
    const int punt = naam.lastIndexOf(QLatin1Char('.'));
    const int streep = std::max(naam.lastIndexOf(QLatin1Char('/')), naam.lastIndexOf(QLatin1Char('\\')));
    // A dot counts as an extension only after the last path separator, so "map.v2/scan" still gets
    // one. Types other than PDF get ".jpg".
    if (punt > streep && punt >= 0)
        return naam;
    return naam + (mime == u"application/pdf" ? QStringLiteral(".pdf") : QStringLiteral(".jpg"));
}
