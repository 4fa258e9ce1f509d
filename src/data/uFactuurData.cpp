/*
 * Reads invoices, their lines and payments through the session's data client and copies them into
 * plain records; PDF, mail, payment requests, payments, vouchers and credit invoices are handed to
 * the session's invoice service. No state is kept between calls. The list and the detail share one
 * conversion, and optional server values become empty strings or invalid date-times on the way, so
 * callers need not test for null.
 */
#include "uFactuurData.h"
#include "uKlok.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uFout.h"
#include "uServiceInterfaces.h"

namespace {

TXDataClient& Client()
{
    return TClientSession::Instance().Client();
}

QDateTime AlsMoment(const QDate& d)
{
    return d.isValid() ? d.startOfDay() : QDateTime();
}

// The client's name comes from the linked entity, so queries that feed this expand Klant. Without
// a client KlantId stays 0 and the name stays empty.
TFactuurInfo FactuurNaarInfo(const TFactuur& f)
{
    TFactuurInfo i;
    i.Id = f.Id;
    i.Nummer = f.Nummer;
    i.Datum = AlsMoment(f.Datum);
    i.Vervaldatum = AlsMoment(f.Vervaldatum);
    i.Status = f.Status;
    if (f.Klant) {
        i.KlantId = f.Klant.Id();
        i.KlantNaam = f.Klant->VolledigeNaam();
    }
    i.Totaal = f.Totaal;
    i.Subtotaal = f.Subtotaal;
    i.Btw = f.BtwBedrag;
    i.Opmerking = f.Opmerking.value_or(QString());
    return i;
}

} // namespace

std::vector<TFactuurInfo> TFactuurData::Lijst(TFactuurPeriode periode)
{
    std::vector<TFactuur> facturen;
    if (periode == TFactuurPeriode::fpOpenstaand) {
        facturen = TClientSession::Instance().Facturen().OpenstaandeFacturen();
    } else {
        const QDate vandaag = Klok::Vandaag();
        // On 15 March 2024 the thirty-day period starts at 14 February 2024 and the year period at
        // 1 January 2024. The start day itself counts, and there is no upper bound, so invoices
        // dated after today are listed too.
        const QDate vanaf =
            periode == TFactuurPeriode::fpDertigDagen ? vandaag.addDays(-30) : QDate(vandaag.year(), 1, 1);
        // Id is the second sort key, so that invoices of one day have a fixed order and the cut at
        // 1000 falls in a definite place.
        facturen = Client().List<TFactuur>(
            QStringLiteral("$filter=Datum ge %1&$orderby=Datum desc,Id desc&$expand=Klant&$top=1000")
                .arg(vanaf.toString(QStringLiteral("yyyy-MM-dd"))));
    }
    std::vector<TFactuurInfo> uit;
    uit.reserve(facturen.size());
    for (const TFactuur& f : facturen)
        uit.push_back(FactuurNaarInfo(f));
    return uit;
}

TFactuurDetail TFactuurData::Detail(int id)
{
    TFactuurDetail d;
    {
        // Asked as a filtered list, so that an unknown id gives an empty result that can be turned
        // into a readable message.
        const auto hits =
            Client().List<TFactuur>(QStringLiteral("$filter=Id eq %1&$expand=Klant,Zorgtraject").arg(id));
        if (hits.empty())
            throw EKvlFout(QStringLiteral("Factuur niet gevonden."));
        const TFactuur& f = hits.front();
        d.Info = FactuurNaarInfo(f);
        d.Subtotaal = f.Subtotaal;
        d.Btw = f.BtwBedrag;
        d.Opmerking = f.Opmerking.value_or(QString());
        d.BetaalLink = f.BetaalLink.value_or(QString());
        if (f.BetaalverzoekOp)
            d.BetaalverzoekOp = *f.BetaalverzoekOp;
        d.Herinneringen = f.Herinneringen;
        if (f.Klant)
            d.KlantEmail = f.Klant->Email.value_or(QString());
        if (f.Zorgtraject)
            d.ZorgtrajectNummer = f.Zorgtraject->Nummer;
    }
    const auto regels = Client().List<TFactuurRegel>(
        QStringLiteral("$filter=Factuur/Id eq %1&$orderby=Id&$expand=BehandelingType").arg(id));
    for (const TFactuurRegel& r : regels) {
        d.Regels.push_back({r.Omschrijving, r.Aantal, r.Stuksprijs, r.KortingBedrag, r.Totaal(), r.BtwPercentage});
        if (r.BehandelingType) {
            // One line is enough: a treatment type that is Declarabel, or that has a non-empty
            // Prestatiecode, sets the flag, and later lines do not clear it.
            const TBehandelingType& t = r.BehandelingType.Waarde();
            if (t.Declarabel || !t.Prestatiecode.value_or(QString()).isEmpty())
                d.HeeftZorg = true;
        }
    }
    const auto betalingen =
        Client().List<TBetaling>(QStringLiteral("$filter=Factuur/Id eq %1&$orderby=Datum").arg(id));
    for (const TBetaling& b : betalingen)
        d.Betalingen.push_back({b.Datum, b.Bedrag, b.Wijze});
    // The open amount is asked of the service, not worked out here from the total and the
    // payments.
    d.Open = TClientSession::Instance().Facturen().OpenBedrag(id);
    return d;
}

QByteArray TFactuurData::Pdf(int id)
{
    // The service answers with base64 text, which is plain ASCII, so Latin-1 loses nothing before
    // decoding.
    return QByteArray::fromBase64(TClientSession::Instance().Facturen().FactuurPdf(id).toLatin1());
}

QString TFactuurData::Mail(int id)
{
    return TClientSession::Instance().Facturen().MailFactuur(id);
}

QString TFactuurData::Betaalverzoek(int id)
{
    return TClientSession::Instance().Facturen().StuurBetaalverzoek(id);
}

void TFactuurData::Betaling(int id, Currency bedrag, TBetaalwijze wijze)
{
    // A value without a name is refused before the service is called, so no payment is sent with
    // an empty method.
    const QString naam = kvl::EnumNaam(wijze);
    if (naam.isEmpty())
        throw EKvlFout(QStringLiteral("Onbekende betaalwijze; de betaling is niet geregistreerd."));
    TClientSession::Instance().Facturen().RegistreerBetaling(id, bedrag, naam);
}

QString TFactuurData::Verzilver(int id, const QString& code)
{
    // Typed codes are normalised first: " ab12 " is sent as "AB12".
    return TClientSession::Instance().Facturen().VerzilverCadeaubon(id, code.trimmed().toUpper());
}

QString TFactuurData::Crediteer(int id)
{
    return TClientSession::Instance().Facturen().MaakCreditFactuur(id);
}

QString TFactuurData::VerkoopCadeaubon(int klantId, Currency waarde)
{
    return TClientSession::Instance().Facturen().VerkoopCadeaubon(klantId, waarde);
}

int TFactuurData::LaatsteFactuurId(int klantId)
{
    const auto lijst =
        Client().List<TFactuur>(QStringLiteral("$filter=Klant/Id eq %1&$orderby=Id desc&$top=1").arg(klantId));
    // The 0 also works as `naId` in FactuurNa, where it lets through every positive id.
    return lijst.empty() ? 0 : lijst.front().Id;
}

std::optional<TFactuurInfo> TFactuurData::FactuurNa(int klantId, int naId, std::optional<Currency> totaal)
{
    const auto lijst = Client().List<TFactuur>(
        QStringLiteral("$filter=Klant/Id eq %1 and Id gt %2&$orderby=Id").arg(klantId).arg(naId));
    if (lijst.empty())
        return std::nullopt;
    // The lowest new id is the fallback. With new invoices 41 (50.00) and 42 (75.00), a `totaal`
    // of 75.00 picks 42, while 60.00 or no total picks 41. The pointer refers into `lijst`, which
    // must outlive it.
    const TFactuur* gekozen = &lijst.front();
    for (const TFactuur& f : lijst)
        if (totaal && f.Totaal == *totaal) {
            gekozen = &f;
            break;
        }
    // What identifies it; the client is not read again.
    TFactuurInfo i;
    i.Id = gekozen->Id;
    i.Nummer = gekozen->Nummer;
    i.KlantId = klantId;
    i.Datum = AlsMoment(gekozen->Datum);
    i.Status = gekozen->Status;
    i.Totaal = gekozen->Totaal;
    return i;
}

TFactuurSporen TFactuurData::Sporen(int id)
{
    const auto hits = Client().List<TFactuur>(QStringLiteral("$filter=Id eq %1&$expand=Zorgtraject").arg(id));
    if (hits.empty())
        throw EKvlFout(QStringLiteral("Factuur niet gevonden."));
    TFactuurSporen s;
    if (hits.front().BetaalverzoekOp)
        s.BetaalverzoekOp = *hits.front().BetaalverzoekOp;
    if (hits.front().Zorgtraject) {
        s.ZorgtrajectId = hits.front().Zorgtraject.Id();
        s.ZorgtrajectNummer = hits.front().Zorgtraject->Nummer;
    }
    return s;
}

std::vector<TKlantKort> TFactuurData::ZoekKlanten(const QString& tekst)
{
    // The session writes the text into its filter as one literal; it goes
    // there as typed.
    const std::vector<TKlant> klanten = TClientSession::Instance().ZoekKlanten(tekst.trimmed());
    std::vector<TKlantKort> uit;
    for (const TKlant& k : klanten) {
        // The limit is applied here, after the session has returned its whole result.
        if (uit.size() >= 200)
            break;
        uit.push_back({k.Id, k.VolledigeNaam(), k.Plaats});
    }
    return uit;
}
