/*
 * Words the merge for the user and refuses when it cannot go on. The ToonWaarde overloads turn
 * values into the texts of a TVerschil, and VraagOverschrijven joins those into one question. It
 * returns only on a yes, so a caller that gets past it may write.
 */
#include "uSamenvoegen.h"

#include "uDatum.h"
#include "uUitkomst.h"

namespace kvl {

QString TSamenvoegTekst::Kop(const QString& lid) const
{
    for (const auto& [naam, kop] : Koppen)
        if (naam == lid)
            return kop;
    return lid;
}

void VraagOverschrijven(const QString& wat, const std::vector<TVerschil>& verschillen)
{
    QString vraag = wat + QStringLiteral(" is intussen op een andere plek opgeslagen, met een andere waarde voor wat "
                                         "u hebt gewijzigd:\n");
    // The further lines of a value of several lines stand under its first,
    // so they cannot be read as the next heading.
    const auto regels = [](QString w) {
        // CRLF goes first: replacing the lone CR before it would turn one line break into two.
        w.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        return w.replace(u'\n', QStringLiteral("\n        "));
    };
    // One arg() call with all four texts fills the places in a single pass, so a "%2" typed inside
    // a value stays as typed.
    for (const TVerschil& v : verschillen)
        vraag += QStringLiteral("\n%1\n    bij het openen: %2\n    daar opgeslagen: %3\n    door u ingevuld: %4\n")
                     .arg(v.Kop, regels(v.Geladen), regels(v.Nu), regels(v.Eigen));
    vraag += QStringLiteral("\nUw waarde opslaan in plaats van die van de ander? Bij Nee wordt niets opgeslagen.");
    const std::optional<bool> ja = detail::VraagGebruiker(vraag);
    // No answer is an error with a message; a no is the user's own choice and raises EAfgezien
    // instead.
    if (!ja)
        throw EKvlFout(wat + QStringLiteral(" is intussen op een andere plek gewijzigd; er is niets opgeslagen."));
    if (!*ja)
        throw EAfgezien();
}

void IntussenVerwijderd(const QString& wat)
{
    throw EKvlFout(wat + QStringLiteral(" is intussen op een andere plek verwijderd; er is niets opgeslagen."));
}

// Uses the same test as ToonWaarde, so a date shown as "(leeg)" also compares as empty.
bool detail::IsLeeg(const QDate& v)
{
    return !IsEchteDatum(v);
}

bool detail::IsLeeg(const QDateTime& v)
{
    return !IsEchteDatum(v);
}

QString ToonWaarde(const QString& v)
{
    // A long text is shown by its start: the question must fit the screen.
    constexpr qsizetype kMax = 300;
    if (v.trimmed().isEmpty())
        return QStringLiteral("(leeg)");
    return v.size() > kMax ? v.left(kMax) + QStringLiteral("…") : v;
}

QString ToonWaarde(bool v)
{
    return v ? QStringLiteral("aangevinkt") : QStringLiteral("niet aangevinkt");
}

QString ToonWaarde(int v)
{
    return QString::number(v);
}

QString ToonWaarde(qint64 v)
{
    return QString::number(v);
}

QString ToonWaarde(double v)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0,3.
    return QString::number(v, 'g', 15).replace(u'.', u',');
}

QString ToonWaarde(const Currency& v)
{
    const Currency::TCenten c = v.Centen();
    return (c.Negatief ? QStringLiteral("€ -") : QStringLiteral("€ ")) +
           Currency::CentenTekst(c.Aantal, u",", u".");
}

QString ToonWaarde(const QDate& v)
{
    return IsEchteDatum(v) ? v.toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("(leeg)");
}

QString ToonWaarde(const QDateTime& v)
{
    if (!IsEchteDatum(v))
        return QStringLiteral("(leeg)");
    const QDateTime t = v.toLocalTime();
    // Midnight is tested after the conversion to local time, and counts as a date without a time.
    return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("dd-MM-yyyy"))
                                   : t.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}

QString ToonWaarde(const QTime& v)
{
    return v.isValid() ? v.toString(QStringLiteral("HH:mm")) : QStringLiteral("(leeg)");
}

} // namespace kvl
