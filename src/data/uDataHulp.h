#pragma once
// Small helpers of the bookkeeping, bank, price and office data units:
// whole days for the server, and amounts and numbers written on the
// fixed-point integer, never through a binary double.

#include "uCurrency.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cmath>

namespace DataHulp {

using Int128 = __int128;

// The day of the date-time at local midnight; an invalid one stays invalid.
inline QDateTime DagDeel(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    return moment.toLocalTime().date().startOfDay();
}

// a / b rounded to the nearest integer, halves to even (b > 0).
inline Int128 DeelEven(Int128 a, Int128 b)
{
    Int128 q = a / b, r = a % b;
    if (r < 0) {
        r += b;
        --q;
    }
    if (2 * r > b || (2 * r == b && (q & 1) != 0))
        ++q;
    return q;
}

// a / b rounded to the nearest integer, halves away from zero (b > 0), as a
// format pattern rounds.
inline Int128 DeelWeg(Int128 a, Int128 b)
{
    const bool negatief = a < 0;
    const Int128 abs = negatief ? -a : a;
    const Int128 q = (abs + b / 2) / b;
    return negatief ? -q : q;
}

inline qint64 NaarInt64(Int128 v)
{
    if (v > Int128(INT64_MAX))
        return INT64_MAX;
    if (v < Int128(INT64_MIN))
        return INT64_MIN;
    return qint64(v);
}

// A double as the exact decimal its shortest text shows: mantissa / 10^decimals.
struct TDecimaal {
    Int128 Mantisse = 0;
    int Decimalen = 0;
};

inline TDecimaal Decimaal(double waarde)
{
    TDecimaal d;
    if (!std::isfinite(waarde) || std::fabs(waarde) > 1e18)
        return d;
    QString t = QString::number(waarde, 'f', QLocale::FloatingPointShortest);
    // At most 17 digits, so that products stay inside 128 bits.
    const qsizetype punt = t.indexOf(u'.');
    const qsizetype heel = (punt < 0 ? t.size() : punt) - (waarde < 0 ? 1 : 0);
    if (punt >= 0 && heel + (t.size() - punt - 1) > 17)
        t = QString::number(waarde, 'f', int(std::max<qsizetype>(0, 17 - heel)));
    bool negatief = false, naPunt = false;
    for (QChar c : t) {
        if (c == u'-')
            negatief = true;
        else if (c == u'.')
            naPunt = true;
        else if (c.isDigit()) {
            d.Mantisse = d.Mantisse * 10 + (c.unicode() - u'0');
            if (naPunt)
                ++d.Decimalen;
        }
    }
    if (negatief)
        d.Mantisse = -d.Mantisse;
    return d;
}

inline Int128 Macht10(int n)
{
    Int128 m = 1;
    for (int i = 0; i < n; ++i)
        m *= 10;
    return m;
}

inline QString Cijfers(Int128 v)
{
    return QString::number(NaarInt64(v));
}

// "0.00" with the given decimal separator, no grouping; a negative amount
// keeps its minus sign unless it rounds to zero.
inline QString BedragVast(Currency bedrag, QChar scheiding)
{
    const Currency::TCenten c = bedrag.Centen();
    return (c.Negatief ? QStringLiteral("-") : QString()) + Currency::CentenTekst(c.Aantal, QStringView(&scheiding, 1));
}

// "#,##0.00" in the given locale.
inline QString BedragMetGroepen(Currency bedrag, const QLocale& taal)
{
    const Currency::TCenten c = bedrag.Centen();
    return (c.Negatief ? taal.negativeSign() : QString()) +
           Currency::CentenTekst(c.Aantal, taal.decimalPoint(), taal.groupSeparator());
}

// "0.##" (maxDecimalen 2) or "0.#" (1) with a decimal comma, in every locale.
inline QString GetalTekst(double waarde, int maxDecimalen)
{
    const TDecimaal d = Decimaal(waarde);
    const Int128 schaal = Macht10(maxDecimalen);
    const Int128 v = d.Decimalen <= maxDecimalen ? d.Mantisse * Macht10(maxDecimalen - d.Decimalen)
                                                 : DeelWeg(d.Mantisse, Macht10(d.Decimalen - maxDecimalen));
    const Int128 abs = v < 0 ? -v : v;
    QString t = Cijfers(abs / schaal);
    QString fractie = Cijfers(abs % schaal).rightJustified(maxDecimalen, u'0');
    while (fractie.endsWith(u'0'))
        fractie.chop(1);
    if (!fractie.isEmpty())
        t += u',' + fractie;
    return v < 0 ? u'-' + t : t;
}

// The amounts of an invoice line in units of 1/10000, each step rounded
// halves to even: Incl = quantity x price, Excl = Incl / (1 + VAT/100),
// Btw = Incl - Excl.
struct TRegelBedragen {
    Currency Incl;
    Currency Excl;
    Currency Btw;
};

inline TRegelBedragen RegelBedragen(double aantal, Currency stuksprijs, double btwPercentage)
{
    const TDecimaal a = Decimaal(aantal);
    // Money holds no more than 64 bits.
    const Int128 incl = NaarInt64(DeelEven(a.Mantisse * Int128(stuksprijs.Eenheden()), Macht10(a.Decimalen)));
    const TDecimaal p = Decimaal(btwPercentage);
    const Int128 schaal = Macht10(p.Decimalen);
    const Int128 noemer = 100 * schaal + p.Mantisse;
    const Int128 excl = noemer > 0 ? DeelEven(incl * 100 * schaal, noemer) : incl;
    TRegelBedragen b;
    b.Incl = Currency::VanEenheden(NaarInt64(incl));
    b.Excl = Currency::VanEenheden(NaarInt64(excl));
    b.Btw = Currency::VanEenheden(NaarInt64(incl - excl));
    return b;
}

} // namespace DataHulp
