/*
 * Translates field values to and from text, and builds the field descriptions and choice lists
 * that use such text. Numbers are written with a point, dates as yyyy-MM-dd and booleans as 1 or
 * 0. The readers are lenient: unreadable text becomes zero, false or an empty date.
 * BeheerDecimaalInvoer, meant for typed input, gives nullopt instead. The Refs functions fetch the
 * active records through the client session.
 */
#include "uBeheerConfig.h"

#include "uDatum.h"
#include "uEntities.h"

#include <cmath>

// Text such as "12a" and numbers too large for an int both give 0.
int BeheerInt(const QString& s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

double BeheerGetal(const QString& s)
{
    // QString reads in the C locale: a point, no group separators.
    bool ok = false;
    const double d = s.trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

QDate BeheerDatum(const QString& s)
{
    const QString t = s.trimmed();
    if (t.size() < 10)
        return {};
    const auto deel = [&t](int van, int lengte) {
        bool ok = false;
        const int n = t.mid(van, lengte).toInt(&ok, 10);
        return ok ? n : 0;
    };
    // Reads by position and ignores the separators and anything after the tenth character:
    // "2024-03-05T10:00" gives 5 March 2024. A part that is no number becomes 0, which makes the
    // date invalid.
    const QDate d(deel(0, 4), deel(5, 2), deel(8, 2));
    return d.isValid() ? d : QDate();
}

// Exact and untrimmed: "true" and " 1" are both false.
bool BeheerBool(const QString& s) { return s == u"1"; }

std::optional<QString> BeheerNullTekst(const QString& s)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

QString BeheerIntTekst(int n) { return QString::number(n); }

QString BeheerGetalTekst(double d)
{
    if (!std::isfinite(d))
        return QStringLiteral("0");
    if (d == 0)
        d = 0;  // no "-0"
    // Fifteen digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
    return QString::number(d, 'g', 15);
}

QString BeheerDatumTekst(const QDate& d)
{
    return kvl::IsEchteDatum(d) ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString BeheerDatumTekst(const QDateTime& d) { return kvl::IsEchteDatum(d) ? BeheerDatumTekst(d.date()) : QString(); }

QString BeheerBoolTekst(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

QString BeheerNullDatumTekst(const std::optional<QDate>& d) { return d ? BeheerDatumTekst(*d) : QString(); }

std::optional<QDate> BeheerNullDatum(const QString& s)
{
    const QDate d = BeheerDatum(s);
    // Empty, unreadable and not counted as real by IsEchteDatum all end as no date.
    if (!kvl::IsEchteDatum(d))
        return std::nullopt;
    return d;
}

QString BeheerBedragTekst(Currency c) { return c.NaarTekst(); }

Currency BeheerBedrag(const QString& s)
{
    // The direct reading comes first, so ordinary amounts do not pass through a double.
    if (auto c = Currency::VanTekst(s.trimmed()))
        return *c;
    // An exponent or more than four decimals: through the number, rounded.
    return Currency::VanDouble(BeheerGetal(s));
}

std::optional<QString> BeheerDecimaalInvoer(const QString& tekst)
{
    QString t = tekst.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    // The text goes back, not the number, so the typed digits are kept exactly.
    return t;
}

TBeheerVeld BeheerVeld(const QString& kop, TBeheerSoort soort, float breedte, TBeheerLees lees,
                       TBeheerSchrijf schrijf)
{
    TBeheerVeld v;
    v.Kop = kop;
    v.Soort = soort;
    v.Breedte = breedte;
    v.InVenster = true;
    // A field without a writer is read-only. Tested before schrijf is moved from, as its state is
    // not certain after that.
    v.AlleenLezen = !schrijf;
    v.Lees = std::move(lees);
    v.Schrijf = std::move(schrijf);
    return v;
}

TBeheerVeld BeheerKeuzeVeld(const QString& kop, const QStringList& keuzes, float breedte, TBeheerLees lees,
                            TBeheerSchrijf schrijf)
{
    TBeheerVeld v = BeheerVeld(kop, TBeheerSoort::bsKeuze, breedte, std::move(lees), std::move(schrijf));
    v.Keuzes = keuzes;
    return v;
}

TBeheerVeld BeheerRefVeld(const QString& kop, float breedte, std::function<std::vector<TBeheerRef>()> refs,
                          TBeheerLees lees, TBeheerSchrijf schrijf)
{
    TBeheerVeld v = BeheerVeld(kop, TBeheerSoort::bsRef, breedte, std::move(lees), std::move(schrijf));
    // Only the function is kept; the list is not fetched until someone calls it.
    v.Refs = std::move(refs);
    return v;
}

QString MetActiefFilter(bool metInactief, const QString& query)
{
    if (metInactief)
        return query;
    // The filter goes in front, so query must not carry a $filter of its own.
    return QStringLiteral("$filter=Actief eq true&") + query;
}

QString LeesNullTekst(const std::optional<QString>& waarde) { return waarde.value_or(QString()); }

std::vector<TBeheerRef> GrootboekRefs()
{
    std::vector<TBeheerRef> uit;
    // Each choice shows the number, two spaces and the name, while the Id is what identifies it.
    for (const TGrootboekrekening& r : TClientSession::Instance().Client().List<TGrootboekrekening>(
             QStringLiteral("$filter=Actief eq true&$orderby=Nummer")))
        uit.push_back({r.Id, r.Nummer + QStringLiteral("  ") + r.Naam});
    return uit;
}

std::vector<TBeheerRef> KostensoortRefs()
{
    std::vector<TBeheerRef> uit;
    for (const TKostensoort& k : TClientSession::Instance().Client().List<TKostensoort>(
             QStringLiteral("$filter=Actief eq true&$orderby=Volgorde,Naam")))
        uit.push_back({k.Id, k.Naam});
    return uit;
}
