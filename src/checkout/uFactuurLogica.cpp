/*
 * Derives what an invoice shows and allows: its status text and colour, the actions open to the
 * user, and whether it matches a search. Status follows a fixed precedence in which credit comes
 * first, and overdue is worked out from today's date as well as the stored status. Actions combine
 * the user's rights with the invoice's state into one bit mask. Searching compares lowercased keys
 * with a term prepared in the same form.
 */
#include "uFactuurLogica.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uKlok.h"

namespace {

// Half a cent in the four-decimal count.
constexpr qint64 HalveCent = 50;

} // namespace

bool IsVervallen(const TFactuurInfo& info)
{
    if (info.Status == TFactuurStatus::fsVervallen)
        return true;
    // The due date itself still counts as on time; an open invoice is overdue from the day after.
    // Without a real due date it stays open.
    return info.Status == TFactuurStatus::fsOpen && kvl::IsEchteDatum(info.Vervaldatum) &&
           Klok::Vandaag() > info.Vervaldatum.date();
}

QString FactuurStatusTekst(const TFactuurInfo& info)
{
    if (info.Credit())
        return QStringLiteral("Credit");
    // Handled before the known statuses, so an unrecognised value shows its own text instead of
    // falling through to "Open".
    if (!info.Status.IsBekend())
        return kvl::EnumTekst(info.Status);
    if (info.Status == TFactuurStatus::fsBetaald)
        return QStringLiteral("Betaald");
    if (IsVervallen(info))
        return QStringLiteral("Vervallen");
    return QStringLiteral("Open");
}

TAlphaColor FactuurStatusKleur(const TFactuurInfo& info)
{
    const TKvlThema t = Thema();
    // Same precedence as in FactuurStatusTekst, so that word and colour agree.
    if (info.Credit())
        return t.Paars;
    if (info.Status == TFactuurStatus::fsBetaald)
        return t.Goed;
    if (IsVervallen(info))
        return t.Fout;
    return t.Waarschuwing;
}

QString BetaalwijzeTekst(TBetaalwijze wijze)
{
    // Without a default branch, compilers can warn when an enumerator has no text here.
    switch (wijze) {
    case TBetaalwijze::bwContant: return QStringLiteral("Contant");
    case TBetaalwijze::bwPin: return QStringLiteral("Pin");
    case TBetaalwijze::bwOverschrijving: return QStringLiteral("Overschrijving");
    case TBetaalwijze::bwTikkie: return QStringLiteral("Tikkie");
    case TBetaalwijze::bwCadeaubon: return QStringLiteral("Cadeaubon");
    case TBetaalwijze::bwAanbetaling: return QStringLiteral("Aanbetaling");
    case TBetaalwijze::bwOnline: return QStringLiteral("Online");
    case TBetaalwijze::bwStrippenkaart: return QStringLiteral("Strippenkaart");
    }
    return QString();
}

QString BetaalwijzeTekst(const kvl::TEnumWaarde<TBetaalwijze>& wijze)
{
    return wijze.IsBekend() ? BetaalwijzeTekst(wijze.Waarde()) : kvl::EnumTekst(wijze);
}

quint8 FactuurActies(const TFactuurDetail& detail, const TMagFunctie& mag)
{
    const TFactuurInfo& i = detail.Info;
    // A remainder of half a cent or less counts as settled: 50 units is not open, one cent (100
    // units) is.
    const bool open = detail.Open.Eenheden() > HalveCent;
    const bool credit = i.Credit();
    quint8 m = 0;
    // The fa values are bit positions, so they must stay within 0..7 to fit the byte.
    auto zet = [&m](int n) { m |= quint8(1u << n); };
    if (mag(TRecht::rFacturen)) {
        zet(faPdf);
        zet(faMail);
    }
    if (mag(TRecht::rFacturen) && open && !credit)
        zet(faBetaalverzoek);
    if (open && mag(TRecht::rKassa))
        zet(faBetaling);
    if (open && mag(TRecht::rKassa) && !credit)
        zet(faCadeaubon);
    // Offered only while no ZorgtrajectNummer is set and a client is linked; the open amount plays
    // no part.
    if (detail.HeeftZorg && detail.ZorgtrajectNummer.isEmpty() && !credit && i.KlantId > 0 && mag(TRecht::rKassa))
        zet(faZorgnota);
    // Does not look at the open amount either, so a paid invoice can still be credited.
    if (mag(TRecht::rFinancieel) && !credit && i.Totaal > Currency())
        zet(faCredit);
    return m;
}

quint8 FactuurActies(const TFactuurDetail& detail)
{
    return FactuurActies(detail, [](TRecht r) { return TClientSession::Instance().Mag(r); });
}

bool MagAfrekenen()
{
    return TClientSession::Instance().Mag(TRecht::rKassa);
}

QString ZoekBedragTekst(Currency bedrag)
{
    const Currency::TCenten c = bedrag.Centen();
    return (c.Negatief ? QStringLiteral("-") : QString()) + Currency::CentenTekst(c.Aantal, u",");
}

TFactuurZoekSleutel FactuurZoekSleutel(const TFactuurInfo& info)
{
    return {info.Nummer.toLower(), info.KlantNaam.toLower(), ZoekBedragTekst(info.Totaal)};
}

TFactuurZoekTerm FactuurZoekTerm(const QString& tekst)
{
    TFactuurZoekTerm t;
    t.Tekst = tekst.trimmed().toLower();
    t.Bedrag = t.Tekst;
    // Typing "12.50" searches amounts for "12,50", while Tekst keeps the point for numbers and
    // names.
    t.Bedrag.replace(u'.', u',');
    return t;
}

bool PastBijZoek(const TFactuurZoekSleutel& sleutel, const TFactuurZoekTerm& term)
{
    // An empty term matches everything. Otherwise a part is enough: "2,5" finds an amount of
    // "12,50".
    return term.Tekst.isEmpty() || sleutel.Nummer.contains(term.Tekst) || sleutel.Klant.contains(term.Tekst)
           || sleutel.Bedrag.contains(term.Bedrag);
}

bool PastBijZoek(const TFactuurInfo& info, const QString& tekst)
{
    // Builds both keys on every call; for a whole list, prepare the term once and use the other
    // overload.
    return PastBijZoek(FactuurZoekSleutel(info), FactuurZoekTerm(tekst));
}
