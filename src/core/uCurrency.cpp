/*
 * Converts money between doubles, plain text, whole cents and the 64-bit count of 1/10000 that
 * Currency holds. Text that is malformed, too large or too precise gives no value, while a double
 * out of range is clamped to the nearest limit. Centen rounds, and CentenTekst writes the
 * magnitude it yields, so the caller places the sign.
 */
#include "uCurrency.h"

#include <cmath>

Currency Currency::VanDouble(double waarde)
{
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    const double eenheden = std::nearbyint(waarde * double(Schaal));
    // Out of range or not a number cannot become an integer count.
    if (std::isnan(eenheden))
        return {};
    // As a double this literal is 2^63, one past INT64_MAX, so the test needs >= to keep the cast
    // in range.
    if (eenheden >= 9223372036854775807.0)
        return VanEenheden(INT64_MAX);
    if (eenheden <= -9223372036854775808.0)
        return VanEenheden(INT64_MIN);
    return VanEenheden(qint64(eenheden));
}

std::optional<Currency> Currency::VanTekst(QStringView tekst)
{
    QStringView t = tekst.trimmed();
    bool negatief = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negatief = t.front() == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty())
        return std::nullopt;
    qint64 heel = 0, fractie = 0;
    int decimalen = 0;
    bool naPunt = false, cijfer = false;
    for (QChar c : t) {
        if (c == u'.' && !naPunt) {
            naPunt = true;
            continue;
        }
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        cijfer = true;
        const int d = c.unicode() - '0';
        if (!naPunt) {
            // Checked before multiplying, so heel stays at most INT64_MAX / Schaal and the
            // unsigned sum further on cannot wrap.
            if (heel > (INT64_MAX / Schaal - d) / 10)
                return std::nullopt;
            heel = heel * 10 + d;
        } else if (decimalen < 4) {
            fractie = fractie * 10 + d;
            ++decimalen;
        } else if (d != 0) {
            return std::nullopt; // more precision than money has
        }
    }
    if (!cijfer)
        return std::nullopt;
    // Pads to four decimals: "12.5" has fractie 5, which becomes 5000, giving 125000 units.
    while (decimalen < 4) {
        fractie *= 10;
        ++decimalen;
    }
    // Unsigned, so that the most negative amount reads too.
    const quint64 eenheden = quint64(heel) * Schaal + quint64(fractie);
    if (eenheden > quint64(INT64_MAX) + (negatief ? 1 : 0))
        return std::nullopt;
    return VanEenheden(negatief ? qint64(quint64(0) - eenheden) : qint64(eenheden));
}

Currency::TCenten Currency::Centen() const
{
    const quint64 abs = FEenheden < 0 ? quint64(0) - quint64(FEenheden) : quint64(FEenheden);
    TCenten c;
    // 1250 units are 12 cents with 50 left over, so 13; -49 units give 0 cents and no sign.
    c.Aantal = abs / 100 + (abs % 100 >= 50 ? 1 : 0);
    c.Negatief = FEenheden < 0 && c.Aantal != 0;
    return c;
}

QString Currency::CentenTekst(quint64 centen, QStringView decimaal, QStringView groep)
{
    QString heel = QString::number(centen / 100);
    // Inserts from the right, so positions still to come do not shift.
    if (!groep.isEmpty())
        for (qsizetype i = heel.size() - 3; i > 0; i -= 3)
            heel.insert(i, groep);
    heel.append(decimaal);
    heel.append(QString::number(centen % 100).rightJustified(2, u'0'));
    return heel;
}

QString Currency::NaarTekst() const
{
    const bool negatief = FEenheden < 0;
    // Work unsigned so the most negative value has no overflow.
    const quint64 abs = negatief ? quint64(0) - quint64(FEenheden) : quint64(FEenheden);
    QString s = QString::number(abs / Schaal);
    quint64 fractie = abs % Schaal;
    if (fractie != 0) {
        // Padding keeps leading zeros: 12.05 has fraction 500, padded to "0500" and trimmed to
        // "05".
        QString f = QString::number(fractie).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return negatief ? u'-' + s : s;
}
