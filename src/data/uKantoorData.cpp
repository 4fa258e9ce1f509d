/*
 * Fetches office and marketing figures through the client session's service interfaces and copies
 * each answer into the plain structs of the header. Rows keep the order in which the server sent
 * them, and nothing is kept between calls, so asking twice means two requests. Periods go through
 * DagDeel before they are sent. No exception is caught here: a failing request reaches the caller.
 * The text rules at the end work only on values already fetched, and Resultaten uses one of them
 * for rows without a title.
 */
#include "uKantoorData.h"

#include "uClientSession.h"
#include "uDataHulp.h"
#include "uEntities.h"
#include "uFout.h"
#include "uMarketingTeksten.h"
#include "uServiceInterfaces.h"

using namespace DataHulp;

namespace {

// Shared by Ontvangers and AutoVoorbeeld. The braces fill TMktOntvangerInfo by position, and Naam,
// Email and Reden are all text, so reordering those fields in the struct would swap them without a
// compile error.
std::vector<TMktOntvangerInfo> OntvangersUit(const std::vector<TMktOntvanger>& lijst)
{
    std::vector<TMktOntvangerInfo> uit;
    uit.reserve(lijst.size());
    for (const auto& o : lijst)
        uit.push_back({o.KlantId, o.Naam, o.Email, o.Reden});
    return uit;
}

} // namespace

std::vector<TOmzetMaand> TKantoorData::OmzetPerMaand(int jaar)
{
    const auto lijst = TClientSession::Instance().Rapporten().OmzetPerMaand(jaar);
    std::vector<TOmzetMaand> uit;
    uit.reserve(lijst.size());
    // Filled by position: Periode lands in Naam, and the four amounts must stay in the struct's
    // order, since the compiler cannot tell one Currency from another.
    for (const auto& r : lijst)
        uit.push_back({r.Periode, r.OmzetBehandelingen, r.OmzetProducten, r.Btw, r.Totaal, r.AantalFacturen});
    return uit;
}

Currency TKantoorData::Debiteuren()
{
    return TClientSession::Instance().Rapporten().DebiteurenTotaal();
}

std::vector<TBtwTariefInfo> TKantoorData::BtwPerTarief(const QDateTime& van, const QDateTime& tot)
{
    const auto lijst = TClientSession::Instance().Rapporten().BtwPerTarief(DagDeel(van), DagDeel(tot));
    std::vector<TBtwTariefInfo> uit;
    uit.reserve(lijst.size());
    for (const auto& r : lijst)
        uit.push_back({r.Percentage, r.Grondslag, r.BtwBedrag, r.TotaalInclBtw, r.AantalRegels});
    return uit;
}

TBtwAangifteInfo TKantoorData::BtwAangifte(const QDateTime& van, const QDateTime& tot)
{
    const auto r = TClientSession::Instance().Rapporten().BtwAangifte(DagDeel(van), DagDeel(tot), 0);
    // No object: nothing to declare in the period, a summary of zeros.
    if (!r)
        return {};
    // Ten values by position, nine of them Currency around the one int, ProRata. Keep the order
    // equal to TBtwAangifteInfo, or amounts change places unnoticed.
    return {r->VerschuldigdeBtw,     r->OmzetBelastExcl,          r->OmzetVrijgesteldExcl,
            r->ProRataPercentage,    r->VoorbelastingBelast,      r->VoorbelastingVrijgesteld,
            r->VoorbelastingGemengd, r->VoorbelastingGemengdAftrekbaar, r->TotaalAftrekbaar,
            r->TeBetalen};
}

std::vector<TKostenInfo> TKantoorData::Kosten(const QDateTime& van, const QDateTime& tot)
{
    // Costs come from the purchasing service, unlike the turnover and VAT figures, which come from
    // the reports service.
    const auto lijst = TClientSession::Instance().Inkoop().KostenPerKostensoort(DagDeel(van), DagDeel(tot));
    std::vector<TKostenInfo> uit;
    uit.reserve(lijst.size());
    for (const auto& r : lijst)
        uit.push_back({r.Kostensoort, r.BedragExclBtw, r.BtwBedrag, r.BedragInclBtw, r.AantalFacturen});
    return uit;
}

std::vector<TTerugkomInfo> TKantoorData::Terugkomen(int weken)
{
    const auto lijst = TClientSession::Instance().Rapporten().RecallLijst(weken);
    std::vector<TTerugkomInfo> uit;
    uit.reserve(lijst.size());
    // The recall list consists of general items: ReferentieId serves as the client's id, Titel as
    // the name and Datum as the last visit.
    for (const auto& h : lijst)
        uit.push_back({h.ReferentieId, h.Titel, h.Details, h.Datum});
    return uit;
}

std::vector<TMktResultaat> TKantoorData::Resultaten(const QDateTime& van, const QDateTime& tot)
{
    const auto lijst = TClientSession::Instance().Marketing().Resultaten(DagDeel(van), DagDeel(tot));
    std::vector<TMktResultaat> uit;
    uit.reserve(lijst.size());
    // A row without a title gets the caption of its kind: Soort "test" with an empty Titel shows
    // as "Testmail".
    for (const auto& t : lijst)
        uit.push_back({t.Soort, t.Titel.isEmpty() ? MailingSoortTekst(t.Soort) : t.Titel, t.Verzonden, t.Mislukt,
                       t.Teruggekomen});
    return uit;
}

std::vector<TMailingInfo> TKantoorData::Mailings()
{
    // Newest means highest Id, not latest AangemaaktOp. Mailings beyond the first 100 are not
    // returned.
    const std::vector<TMailing> lijst =
        TClientSession::Instance().Client().List<TMailing>(QStringLiteral("$orderby=Id desc&$top=100"));
    std::vector<TMailingInfo> uit;
    uit.reserve(lijst.size());
    for (const TMailing& m : lijst) {
        TMailingInfo i;
        i.Id = m.Id;
        i.Naam = m.Naam;
        i.Onderwerp = m.Onderwerp;
        i.Tekst = m.Tekst.value_or(QString());
        i.Segment = m.Segment;
        i.SegmentParam = m.SegmentParam.value_or(QString());
        i.Status = m.Status;
        i.Aangemaakt = m.AangemaaktOp;
        // A mailing without a sent time gets an invalid QDateTime, so test isValid() before
        // showing it. The optional texts above become empty in the same way.
        i.Verzonden = m.VerzondenOp.value_or(QDateTime());
        i.Ontvangers = m.AantalOntvangers;
        i.AantalVerzonden = m.AantalVerzonden;
        i.Mislukt = m.AantalMislukt;
        uit.push_back(std::move(i));
    }
    return uit;
}

// Only Segment and SegmentParam are sent, not the Id, so the recipients follow the values in `m`
// even when these have not been saved.
std::vector<TMktOntvangerInfo> TKantoorData::Ontvangers(const TMailingInfo& m)
{
    return OntvangersUit(TClientSession::Instance().Marketing().SegmentOntvangers(m.Segment, m.SegmentParam));
}

std::vector<TMktOntvangerInfo> TKantoorData::AutoVoorbeeld(const QString& soort)
{
    return OntvangersUit(TClientSession::Instance().Marketing().Voorbeeld(soort));
}

QString TKantoorData::AutoTestmail(const QString& soort, const QString& onderwerp, const QString& tekst,
                                   const QString& aan)
{
    return TClientSession::Instance().Marketing().Testmail(soort, onderwerp, tekst, aan);
}

// Only the id goes out, so edits still held in a TMailingInfo take no part in the sending.
QString TKantoorData::Verstuur(int mailingId)
{
    return TClientSession::Instance().Marketing().VerstuurMailing(mailingId);
}

QString TKantoorData::NuVerwerken()
{
    return TClientSession::Instance().Marketing().NuVerwerken(); // herhaalbaar: processes today's messages not sent yet
}

std::vector<TBerichtInfo> TKantoorData::Berichten(const QDateTime& van, const QDateTime& tot, const QString& zoek)
{
    // The search text is trimmed: " jan " searches for "jan", and blanks alone count as no text.
    const std::vector<TBerichtLog> lijst =
        TClientSession::Instance().Marketing().Logboek(DagDeel(van), DagDeel(tot), QString(), zoek.trimmed());
    std::vector<TBerichtInfo> uit;
    uit.reserve(lijst.size());
    // A null Fout becomes empty text. BerichtMislukt depends on this, because it takes a filled
    // Fout as a failure.
    for (const TBerichtLog& b : lijst)
        uit.push_back({b.Id, b.KlantNaam, b.Soort, b.Kanaal, b.Ontvanger, b.Onderwerp, b.Status,
                       b.Fout.value_or(QString()), b.Verzonden});
    return uit;
}

// ---- text rules ----

QString MailingSoortTekst(const QString& soort)
{
    // These two kinds are settled here, in upper or lower case, before MailSoortNaam is asked. A
    // kind without a name there is shown as its own code, so it stays visible.
    if (soort.compare(QStringLiteral("afmelding"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Afmelding");
    if (soort.compare(QStringLiteral("test"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Testmail");
    const QString naam = MailSoortNaam(soort);
    return naam.isEmpty() ? soort : naam;
}

bool MailingBewerkbaar(const TMailingInfo& m)
{
    // An empty status, as in a new TMailingInfo, counts as a concept, and an interrupted mailing
    // can be edited again. The comparison is case-sensitive: "Concept" would not be editable.
    return m.Status.isEmpty() || m.Status == QStringLiteral("concept") || m.Status == QStringLiteral("onderbroken");
}

QString MailingStatusTekst(const TMailingInfo& m)
{
    if (m.Status.isEmpty() || m.Status == QStringLiteral("concept"))
        return QStringLiteral("concept");
    if (m.Status == QStringLiteral("bezig"))
        return QStringLiteral("wordt verstuurd");
    // Other statuses are shown as the server spells them, "onderbroken" among them.
    return m.Status;
}

QString MailingSegmentTekst(const TMailingInfo& m)
{
    if (m.Segment == QStringLiteral("recent"))
        return QStringLiteral("Klanten die recent zijn geweest");
    if (m.Segment == QStringLiteral("nietgeweest"))
        return QStringLiteral("Klanten die niet meer zijn geweest");
    if (m.Segment == QStringLiteral("behandeling"))
        return QStringLiteral("Klanten met een behandeling in een periode");
    if (m.Segment == QStringLiteral("groep"))
        return QStringLiteral("Klanten van een groep");
    // An empty segment and a code not named above both end here, so a new segment needs its own
    // branch to get its own caption.
    return QStringLiteral("Alle klanten");
}

bool BerichtMislukt(const TBerichtInfo& b)
{
    // An error text is enough, whatever the status says; without one, the status decides, in upper
    // or lower case.
    return !b.Fout.isEmpty() || b.Status.compare(QStringLiteral("fout"), Qt::CaseInsensitive) == 0 ||
           b.Status.compare(QStringLiteral("mislukt"), Qt::CaseInsensitive) == 0;
}
