/*
 * Lists active client groups, their open invoices and the collective invoices made from them, and
 * has the server make, export, mail, settle or remove one. Groups and collective invoices are read
 * as entities; the rest goes through the service. A group's id leads to its open invoices, and the
 * chosen invoice ids go to Maak.
 */
#include "uVerzamelData.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uServiceInterfaces.h"

namespace {

IVerzamelService Service()
{
    return TClientSession::Instance().Service<IVerzamelService>();
}

// Keeps a missing date recognisable as an invalid moment.
QDateTime AlsMoment(const QDate& d)
{
    return d.isValid() ? d.startOfDay() : QDateTime();
}

} // namespace

// A comma follows each id, the last one too: 3 and 5 give "3,5,", and no ids give an empty text.
QString FactuurIdsTekst(const std::vector<int>& factuurIds)
{
    QString t;
    for (int id : factuurIds)
        t += QString::number(id) + u',';
    return t;
}

std::vector<TVerzamelGroep> TVerzamelData::Groepen()
{
    const auto lijst = TClientSession::Instance().Client().List<TKlantGroep>(
        QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
    std::vector<TVerzamelGroep> uit;
    uit.reserve(lijst.size());
    for (const TKlantGroep& g : lijst)
        uit.push_back({g.Id, g.Naam, g.Email.value_or(QString())});
    return uit;
}

std::vector<TVerzamelOpen> TVerzamelData::OpenFacturen(int groepId)
{
    const auto lijst = Service().OpenFacturen(groepId);
    std::vector<TVerzamelOpen> uit;
    uit.reserve(lijst.size());
    for (const TOpenPost& p : lijst)
        uit.push_back({p.FactuurId, p.Nummer, p.KlantNaam, p.Datum, p.Totaal, p.Open});
    return uit;
}

std::vector<TVerzamelInfo> TVerzamelData::Lijst()
{
    // Returns at most the 200 with the highest ids. The expand brings the group along in the same
    // request, for the name read below.
    auto lijst = TClientSession::Instance().Client().List<TVerzamelFactuur>(
        QStringLiteral("$orderby=Id desc&$top=200&$expand=Groep"));
    std::vector<TVerzamelInfo> uit;
    uit.reserve(lijst.size());
    for (const TVerzamelFactuur& v : lijst) {
        TVerzamelInfo i;
        i.Id = v.Id;
        i.Nummer = v.Nummer;
        i.Datum = AlsMoment(v.Datum);
        i.Vervaldatum = AlsMoment(v.Vervaldatum);
        // Without a group, or without a payment date further down, those fields keep their
        // defaults.
        if (v.Groep) {
            i.GroepId = v.Groep.Id();
            i.GroepNaam = v.Groep->Naam;
        }
        i.Aantal = v.AantalFacturen;
        i.Totaal = v.Totaal;
        i.Status = v.Status;
        if (v.BetaaldOp)
            i.BetaaldOp = AlsMoment(*v.BetaaldOp);
        i.Opmerking = v.Opmerking.value_or(QString());
        uit.push_back(std::move(i));
    }
    return uit;
}

int TVerzamelData::Maak(int groepId, const std::vector<int>& factuurIds, const QString& opmerking)
{
    return Service().Maak(groepId, FactuurIdsTekst(factuurIds), opmerking);
}

QByteArray TVerzamelData::Pdf(int id)
{
    // The service sends the document as base64 text, which is plain ASCII, so the Latin-1 step
    // loses nothing.
    return QByteArray::fromBase64(Service().Pdf(id).toLatin1());
}

QString TVerzamelData::Csv(int id)
{
    return Service().Csv(id);
}

QString TVerzamelData::Mail(int id)
{
    return Service().Mail(id);
}

void TVerzamelData::Betaald(int id)
{
    Service().Betaald(id);
}

void TVerzamelData::Intrekken(int id)
{
    Service().Verwijder(id);
}
