/*
 * Passes mailbox, claim and care note requests to the server and copies the answers into plain
 * records for the screens. Mail goes through TClientSession's ZorgMail() service, claims through
 * Declaratie() and care notes through Facturen(), while trajectories are read as entities. Where a
 * single record is expected and none comes back, an EKvlFout is raised; lists may simply be empty.
 * LeesBehandelplan differs from the rest: it builds its own JSON request and unpacks the answer
 * itself.
 */
#include "uZorgData.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uFout.h"
#include "uJsonSchrijver.h"
#include "uServerInstelling.h"
#include "uServiceInterfaces.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

TZmBericht ZmBerichtVan(const TZorgMailBerichtInfo& b)
{
    TZmBericht z;
    z.Id = b.Id;
    // The server sends the direction as text. "in" in any case means incoming; every other value,
    // also an empty one, counts as outgoing.
    z.Inkomend = b.Richting.compare(u"in", Qt::CaseInsensitive) == 0;
    z.Van = b.Van;
    z.Aan = b.Aan;
    z.Onderwerp = b.Onderwerp;
    z.Tekst = b.Tekst;
    z.Datum = b.Datum;
    z.Gelezen = b.Gelezen;
    z.KlantId = b.KlantId;
    z.KlantNaam = b.KlantNaam;
    z.Status = b.Status;
    z.Fout = b.Fout;
    z.AantalBijlagen = b.AantalBijlagen;
    z.PlanStatus = b.PlanStatus;
    return z;
}

} // namespace

// ---- ZorgMail ----

TZmStatus TZorgMailData::Status()
{
    const auto s = TClientSession::Instance().ZorgMail().Status();
    if (!s)
        throw EKvlFout(QStringLiteral("De server gaf geen ZorgMail-status terug."));
    // Filled by position in the member order of TZmStatus. Several neighbours are texts, so a
    // swapped pair would compile and show up in the wrong field.
    return {s->Ingesteld, s->Adres, s->LaatsteOphaal, s->Melding, s->Ongelezen, s->Klantnummer, s->SleutelIngesteld};
}

std::vector<TZmBericht> TZorgMailData::Berichten(bool inkomend, const QString& zoek)
{
    // The direction words are the ones ZmBerichtVan compares with. Trimming makes a search of only
    // spaces the same as no search text.
    const auto lijst = TClientSession::Instance().ZorgMail().Berichten(
        inkomend ? QStringLiteral("in") : QStringLiteral("uit"), zoek.trimmed(), 0);
    std::vector<TZmBericht> uit;
    uit.reserve(lijst.size());
    for (const TZorgMailBerichtInfo& b : lijst)
        uit.push_back(ZmBerichtVan(b));
    return uit;
}

TZmBericht TZorgMailData::Bericht(int id)
{
    const auto b = TClientSession::Instance().ZorgMail().Bericht(id);
    if (!b)
        throw EKvlFout(QStringLiteral("Bericht niet gevonden."));
    return ZmBerichtVan(*b);
}

std::vector<TZmBijlage> TZorgMailData::Bijlagen(int berichtId)
{
    const auto lijst = TClientSession::Instance().ZorgMail().Bijlagen(berichtId);
    std::vector<TZmBijlage> uit;
    uit.reserve(lijst.size());
    for (const TZorgMailBijlageInfo& b : lijst)
        uit.push_back({b.Id, b.Bestandsnaam, b.MimeType, b.Grootte});
    return uit;
}

QByteArray TZorgMailData::BijlageInhoud(int id)
{
    // The content arrives as Base64 text; an empty answer gives an empty array rather than an
    // exception.
    return QByteArray::fromBase64(TClientSession::Instance().ZorgMail().BijlageInhoud(id).toLatin1());
}

QString TZorgMailData::Ophalen()
{
    // herhaalbaar: fetches what is new in the mailbox; a message fetched is new no more
    return TClientSession::Instance().ZorgMail().Ophalen();
}

// Address and subject are trimmed, but the body goes out exactly as typed. Not marked repeatable:
// sending again could deliver the message twice.
QString TZorgMailData::Verstuur(const QString& aan, const QString& onderwerp, const QString& tekst, int klantId)
{
    return TClientSession::Instance().ZorgMail().Verstuur(aan.trimmed(), onderwerp.trimmed(), tekst, klantId,
                                                          QString(), QString(), 0);
}

void TZorgMailData::KoppelKlant(int berichtId, int klantId)
{
    TClientSession::Instance().ZorgMail().KoppelKlant(berichtId, klantId); // herhaalbaar: sets the message's client
}

int TZorgMailData::BijlageNaarDossier(int bijlageId, int klantId, const QString& omschrijving)
{
    return TClientSession::Instance().ZorgMail().BijlageNaarDossier(bijlageId, klantId, omschrijving);
}

std::vector<TZmAdres> TZorgMailData::Adresboek(const QString& zoek)
{
    const auto lijst = TClientSession::Instance().ZorgMail().Adresboek(zoek.trimmed());
    std::vector<TZmAdres> uit;
    uit.reserve(lijst.size());
    for (const TZorgMailAdres& a : lijst)
        uit.push_back({a.Naam, a.Adres, a.Organisatie, a.Plaats});
    return uit;
}

// Three separate writes, not one transaction: if a later one fails, the earlier ones stay stored.
// An empty client number or address is written as empty and so clears the stored value.
void TZorgMailData::Instellen(const QString& klantnummer, const QString& adres, const QString& sleutel)
{
    SchrijfServerInstelling(QStringLiteral("ZorgMailKlantnummer"), klantnummer.trimmed());
    SchrijfServerInstelling(QStringLiteral("ZorgMailAdres"), adres.trimmed());
    // Status tells only whether a key is set, so a screen has no key to send back. Blank therefore
    // means unchanged, and a key cannot be cleared through this method.
    if (!sleutel.trimmed().isEmpty())
        SchrijfServerInstelling(QStringLiteral("ZorgMailSleutel"), sleutel.trimmed());
}

QString TZorgMailData::Test()
{
    return TClientSession::Instance().ZorgMail().Test(); // herhaalbaar: tests the connection; nothing is made
}

// The answer is normally an object with the result under "value", and the caller gets just that
// result as text. An answer in another form is returned whole, so nothing the server said gets
// lost.
QString TZorgMailData::LeesBehandelplan(int berichtId, bool opnieuw)
{
    TJsonSchrijver s;
    s.BeginObject().Naam(u"BerichtId").Getal(qint64(berichtId)).Naam(u"Opnieuw").Bool(opnieuw).EindObject();
    const QString antwoord =
        // herhaalbaar: reads the plan from the message; nothing is made
        TClientSession::Instance().PostServiceLang(QStringLiteral("zorgmail/LeesBehandelplan"), s.ResultaatTekst(), 300000);
    const QJsonDocument doc = QJsonDocument::fromJson(antwoord.toUtf8());
    // Text that is not JSON, or JSON that is not an object, ends up here.
    if (!doc.isObject())
        return antwoord;
    const QJsonValue w = doc.object().value(u"value");
    if (w.isString())
        return w.toString();
    // 17 significant digits are enough to restore any double exactly; a whole number such as 12
    // still reads "12".
    if (w.isDouble())
        return QString::number(w.toDouble(), 'g', 17);
    if (w.isBool())
        return w.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Reached when "value" is absent, null, an object or an array.
    return antwoord;
}

QString TZorgMailData::PlanBehandelplan(const QString& json)
{
    // herhaalbaar: checks the planning; nothing is made
    return TClientSession::Instance().ZorgMail().PlanBehandelplan(json);
}

// The JSON is passed on unparsed. Unlike PlanBehandelplan, which only checks, this call names the
// message and is not marked repeatable.
QString TZorgMailData::VerwerkBehandelplan(int berichtId, const QString& json)
{
    return TClientSession::Instance().ZorgMail().VerwerkBehandelplan(berichtId, json);
}

void TZorgMailData::NegeerBehandelplan(int berichtId)
{
    // herhaalbaar: marks the message ignored; ignored stays ignored
    TClientSession::Instance().ZorgMail().NegeerBehandelplan(berichtId);
}

// ---- claims ----

std::vector<TDeclaratieRegel> TDeclaratieData::Overzicht(int klantId, int jaar)
{
    const auto lijst = TClientSession::Instance().Declaratie().DeclaratieOverzicht(klantId, jaar);
    std::vector<TDeclaratieRegel> uit;
    uit.reserve(lijst.size());
    // Filled by position; Soort, Titel and Details are all texts, so their order must match
    // TDeclaratieRegel.
    for (const THistorieItem& h : lijst)
        uit.push_back({h.Datum, h.Soort, h.Titel, h.Details, h.Bedrag});
    return uit;
}

// ---- care notes ----

std::vector<TZorgtrajectInfo> TZorgnotaData::Trajecten(int klantId)
{
    const auto lijst = TClientSession::Instance().Client().List<TZorgtraject>(
        QStringLiteral("$filter=Klant/Id eq %1 and Actief eq true&$orderby=StartDatum desc").arg(klantId));
    std::vector<TZorgtrajectInfo> uit;
    uit.reserve(lijst.size());
    // StartDatum has no time, so the record gets the start of that day in local time. Without a
    // start date Start is an invalid QDateTime, which callers must test for.
    for (const TZorgtraject& t : lijst)
        uit.push_back({t.Id, t.Nummer, t.Naam, t.StartDatum.isValid() ? t.StartDatum.startOfDay() : QDateTime()});
    return uit;
}

QString TZorgnotaData::Controleer(int factuurId)
{
    // Trimmed so that an answer of only white space counts as empty, meaning that nothing is
    // missing.
    return TClientSession::Instance().Facturen().ControleerZorgnota(factuurId).trimmed();
}

// Missing data does not raise an exception: the caller must look at Ontbreekt in the result, which
// is trimmed so that isEmpty() is a reliable test.
TZorgnotaUitslag TZorgnotaData::Maak(int factuurId, int trajectId, const QString& naam, const QDateTime& start)
{
    const auto r =
        TClientSession::Instance().Facturen().MaakRestitutieNota(factuurId, trajectId, naam.trimmed(), start);
    if (!r)
        throw EKvlFout(QStringLiteral("De server gaf geen uitslag van de zorgnota terug."));
    return {r->ZorgtrajectNummer, r->Ontbreekt.trimmed()};
}

QString GrootteTekst(qint64 grootte)
{
    if (grootte < 1024)
        return QString::number(grootte) + QStringLiteral(" B");
    // Adding 512 before the division rounds to the nearest kB: 1535 gives "1 kB" and 1536 gives "2
    // kB". The limit is one byte below 1 MB, so 1048575 reads "1024 kB" and 1048576 reads "1,0
    // MB".
    if (grootte <= 1048575)
        return QString::number((grootte + 512) / 1024) + QStringLiteral(" kB");
    // A decimal comma under every regional setting.
    return QString::number(double(grootte) / 1048576.0, 'f', 1).replace(u'.', u',') + QStringLiteral(" MB");
}
