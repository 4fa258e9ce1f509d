/*
 * Reads and writes clients, treatments and anamneses through the session's data client, while
 * search, history, declarations and the care provider report go through session or service calls.
 * A new record is posted; a change to an existing one goes through kvl::PutSamengevoegd, which
 * gets the record as loaded beside the record as edited. When the answer to a write is lost, the
 * Zoek... and VerslagToegevoegd checks read the server again to see whether it arrived, comparing
 * with ZelfdeTekst and ZelfdeMoment. Failures reach the caller as exceptions, except in Groepen
 * and Praktijk, which carry on with an empty value.
 */
#include "uKlantData.h"
#include "uKlok.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uFout.h"
#include "uPraktijkClient.h"
#include "uServiceInterfaces.h"

#include <algorithm>
#include <cstdlib>

namespace {

TXDataClient& Client()
{
    return TClientSession::Instance().Client();
}

// Null and empty become the same here; code that must tell them apart has to test the optional
// itself.
QString Tekst(const std::optional<QString>& t)
{
    return t.value_or(QString());
}

// Historie, Declaratie and Zorgverlener all return their items through this. The fields are filled
// by position, so the order must follow THistorieRegel.
std::vector<THistorieRegel> HistorieRegels(const std::vector<THistorieItem>& items)
{
    std::vector<THistorieRegel> uit;
    uit.reserve(items.size());
    for (const THistorieItem& h : items)
        uit.push_back({h.Datum, h.Soort, h.Titel, h.Details, h.Bedrag});
    return uit;
}

// E needs Id, Naam and an Actief field the server can filter on. Inactive entries stay out, so the
// type or employee of an old treatment can be absent from the list.
template <class E>
std::vector<TKeuze> Keuzes()
{
    const auto lijst = Client().List<E>(QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
    std::vector<TKeuze> uit;
    uit.reserve(lijst.size());
    for (const E& e : lijst)
        uit.push_back({e.Id, e.Naam});
    return uit;
}

} // namespace

std::vector<TKlantRegel> TKlantData::Zoek(const QString& term)
{
    // The session writes the term into its filter as one literal; it goes
    // there as typed.
    const std::vector<TKlant> klanten = TClientSession::Instance().ZoekKlanten(term.trimmed());
    std::vector<TKlantRegel> uit;
    uit.reserve(klanten.size());
    for (const TKlant& k : klanten) {
        TKlantRegel r;
        r.Id = k.Id;
        r.Naam = k.VolledigeNaam();
        r.Plaats = k.Plaats;
        // With only one of the two numbers known, the joining blank ends up at an edge and
        // trimming removes it.
        r.Telefoon = (Tekst(k.Mobiel) + u' ' + Tekst(k.Telefoon)).trimmed();
        // Dutch short date whatever the machine's locale.
        if (k.Geboortedatum && kvl::IsEchteDatum(*k.Geboortedatum))
            r.Geboorte = k.Geboortedatum->toString(QStringLiteral("dd-MM-yyyy"));
        r.Simms = k.SimmsClassificatie;
        r.Diabetes = k.Diabetes;
        // A landline does not count: a client with only Telefoon filled is still marked as having
        // no contact.
        r.GeenContact = Tekst(k.Email).trimmed().isEmpty() && Tekst(k.Mobiel).trimmed().isEmpty();
        uit.push_back(std::move(r));
    }
    return uit;
}

TKlant TKlantData::Haal(int id)
{
    std::optional<TKlant> k = Client().Get<TKlant>(id);
    if (!k)
        throw EKvlFout(QStringLiteral("Klant niet gevonden"));
    // The client sits inside the optional, so without std::move it would be copied on return.
    return std::move(*k);
}

// Nothing is sent here; the creation time is set by Bewaar.
TKlant TKlantData::Nieuw()
{
    TKlant k;
    k.HerinneringPerEmail = true;
    k.Actief = true;
    return k;
}

void TKlantData::Bewaar(TKlant& k, const TKlant* geladen, const kvl::TSamenvoegTekst& tekst, QDateTime* aangemaakt)
{
    // Changed on a copy: a refused save leaves the card's client as it was.
    TKlant opgeslagen = k;
    // The client goes out as active whatever `k` held, so Actief cannot be switched off through
    // this method.
    opgeslagen.Actief = true;
    if (!geladen) {
        opgeslagen.AangemaaktOp = Klok::Nu();
        // Handed over before Post, because `k` stays unchanged when Post fails. ZoekNieuweKlant
        // needs this time to find the client after a lost answer.
        if (aangemaakt)
            *aangemaakt = opgeslagen.AangemaaktOp;
        Client().Post(opgeslagen);
    } else {
        // The caller's captions are const, so the default name is filled in on a copy.
        kvl::TSamenvoegTekst t = tekst;
        if (t.Wat.isEmpty())
            t.Wat = QStringLiteral("De klant");
        // herhaalbaar: puts the client as shown over what the server holds now
        opgeslagen = kvl::PutSamengevoegd(Client(), *geladen, opgeslagen, t);
    }
    // Reached only when the request succeeded; an exception above skips it.
    k = std::move(opgeslagen);
}

std::vector<TVerzekeraar> TKlantData::Verzekeraars()
{
    return Client().List<TVerzekeraar>(QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
}

std::vector<TKlantGroep> TKlantData::Groepen()
{
    // A failure looks the same as having no groups. Verzekeraars, by contrast, lets the exception
    // through.
    try {
        return Client().List<TKlantGroep>(QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<TBehandelingRegel> TKlantData::Behandelingen(int klantId)
{
    // $expand brings the names of type and employee along in the same request. A treatment lacking
    // one of them keeps an empty name in its row.
    const auto lijst = Client().List<TBehandeling>(
        QStringLiteral("$filter=Klant/Id eq %1&$orderby=Datum desc&$expand=BehandelingType,Medewerker").arg(klantId));
    std::vector<TBehandelingRegel> uit;
    uit.reserve(lijst.size());
    for (const TBehandeling& b : lijst) {
        TBehandelingRegel r;
        r.Datum = b.Datum;
        if (b.BehandelingType)
            r.Behandeling = b.BehandelingType->Naam;
        if (b.Medewerker)
            r.Medewerker = b.Medewerker->Naam;
        r.Verslag = Tekst(b.Verslag);
        uit.push_back(std::move(r));
    }
    return uit;
}

std::vector<TAnamneseRegel> TKlantData::Anamneses(int klantId)
{
    const auto lijst =
        Client().List<TAnamnese>(QStringLiteral("$filter=Klant/Id eq %1&$orderby=Datum desc").arg(klantId));
    std::vector<TAnamneseRegel> uit;
    uit.reserve(lijst.size());
    // An anamnesis has a date without a time, while the row holds a QDateTime; the start of the
    // day only fills that gap and says nothing about the hour.
    for (const TAnamnese& a : lijst)
        uit.push_back({a.Datum.startOfDay(), Tekst(a.Hoofdklacht), Tekst(a.Conclusie), a.SimmsClassificatie});
    return uit;
}

void TKlantData::NieuweAnamnese(const TKlant& k, const QString& klacht)
{
    TAnamnese a;
    a.Klant = kvl::TVerwijzing<TKlant>::Van(k);
    a.Datum = Klok::Vandaag();
    a.Hoofdklacht = klacht; // a value, also when empty
    // Classification and care profile are taken from `k` as the caller holds it, including changes
    // not yet saved.
    a.SimmsClassificatie = k.SimmsClassificatie;
    a.Zorgprofiel = k.Zorgprofiel;
    Client().Post(a);
}

std::vector<THistorieRegel> TKlantData::Historie(int klantId, const QString& soort)
{
    return HistorieRegels(TClientSession::Instance().Dossier().KlantHistorie(klantId, soort));
}

std::optional<TBehandeling> TKlantData::BehandelingVandaag(int klantId, int& laatsteTypeId)
{
    // Set first, so that a client without treatments leaves 0 and not the caller's old value.
    laatsteTypeId = 0;
    auto lijst = Client().List<TBehandeling>(
        QStringLiteral("$filter=Klant/Id eq %1&$orderby=Datum desc&$top=20&$expand=Klant,BehandelingType,Medewerker")
            .arg(klantId));
    if (!lijst.empty() && lijst.front().BehandelingType)
        laatsteTypeId = lijst.front().BehandelingType.Id();
    const QDate vandaag = Klok::Vandaag();
    // The server gives at most 20; more would not be the newest.
    const size_t aantal = std::min<size_t>(lijst.size(), 20);
    // The rows run from new to old, and one dated after today is passed over. The type reported
    // above comes from the first row, which therefore need not be the treatment returned here.
    for (size_t i = 0; i < aantal; ++i)
        if (lijst[i].Datum.date() == vandaag)
            return std::move(lijst[i]);
    return std::nullopt;
}

void TKlantData::VoegVerslagToe(TBehandeling& b, const QString& tekst)
{
    TBehandeling nieuw = b;
    const QString oud = Tekst(b.Verslag);
    // "A" plus "B" becomes "A", CR LF, "B". A report of blanks only is replaced, so the text does
    // not start with an empty line.
    nieuw.Verslag = oud.trimmed().isEmpty() ? tekst : oud + QStringLiteral("\r\n") + tekst;
    // `b` still holds the report as read and serves as the base of the merge; it is overwritten
    // only after the put succeeded.
    b = kvl::PutSamengevoegd(Client(), b, nieuw,
                             {QStringLiteral("De behandeling"), {{QStringLiteral("Verslag"), QStringLiteral("Verslag")}}});
}

void TKlantData::NieuweBehandeling(const TKlant& k, int typeId, int medewerkerId, const QString& tekst)
{
    // Asked as filtered lists, so an unknown id gives an empty list and one check covers both,
    // before anything is posted.
    const auto types = Client().List<TBehandelingType>(QStringLiteral("$filter=Id eq %1").arg(typeId));
    const auto medewerkers = Client().List<TMedewerker>(QStringLiteral("$filter=Id eq %1").arg(medewerkerId));
    if (types.empty() || medewerkers.empty())
        throw EKvlFout(QStringLiteral("Behandeling of medewerker niet gevonden"));
    TBehandeling b;
    b.Klant = kvl::TVerwijzing<TKlant>::Van(k);
    b.Medewerker = kvl::TVerwijzing<TMedewerker>::Van(medewerkers.front());
    b.BehandelingType = kvl::TVerwijzing<TBehandelingType>::Van(types.front());
    b.Datum = Klok::Nu();
    b.Verslag = tekst;
    Client().Post(b);
}

std::vector<TKeuze> TKlantData::Behandeltypes()
{
    return Keuzes<TBehandelingType>();
}

std::vector<TKeuze> TKlantData::Medewerkers()
{
    return Keuzes<TMedewerker>();
}

std::vector<THistorieRegel> TKlantData::Declaratie(int klantId, int jaar)
{
    return HistorieRegels(TClientSession::Instance().Declaratie().DeclaratieOverzicht(klantId, jaar));
}

std::vector<THistorieRegel> TKlantData::Zorgverlener(int klantId, const QString& bestemdVoor,
                                                     const QString& aangevraagdDoor)
{
    return HistorieRegels(
        TClientSession::Instance().Dossier().ZorgverlenerRapport(klantId, bestemdVoor, aangevraagdDoor));
}

QString TKlantData::Praktijk(const QString& sleutel)
{
    QString waarde;
    try {
        if (const auto i = Client().Get<TInstelling>(sleutel))
            waarde = Tekst(i->Waarde);
    } catch (const std::exception&) {
        // A setting that cannot be read counts as empty.
    }
    // Missing, null, empty and unreadable settings all arrive here as empty text, so they get the
    // same fallback.
    return MetPraktijkTerugval(sleutel, waarde);
}

std::optional<TKlant> TKlantData::ZoekNieuweKlant(const TKlant& verstuurd)
{
    // Both names go into one arg call, which fills the places in a single pass. With chained
    // calls, a "%2" inside the last name would be replaced by the first name.
    const auto lijst = Client().List<TKlant>(QStringLiteral("$filter=Achternaam eq %1 and Voornaam eq %2&$orderby=Id desc&$top=50")
                                                 .arg(ODataTekst(verstuurd.Achternaam), ODataTekst(verstuurd.Voornaam)));
    // The creation time tells the new client from a namesake. After a failed Bewaar, `verstuurd`
    // must carry the time received through `aangemaakt`; an invalid time matches nothing.
    for (const TKlant& k : lijst)
        if (ZelfdeMoment(k.AangemaaktOp, verstuurd.AangemaaktOp))
            return k;
    return std::nullopt;
}

bool TKlantData::VerslagToegevoegd(int behandelingId, const QString& oud, const QString& tekst)
{
    const auto b = Client().Get<TBehandeling>(behandelingId);
    if (!b)
        throw EKvlFout(QStringLiteral("De behandeling is niet gevonden."));
    const QString nu = Tekst(b->Verslag);
    QString eind = nu.trimmed();
    eind.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString deel = tekst.trimmed();
    deel.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The ending alone proves nothing: if the old report already ended in "B" and "B" was to be
    // added, an unchanged report would pass. The report must therefore also differ from `oud`.
    return !ZelfdeTekst(nu, oud) && eind.endsWith(deel);
}

bool TKlantData::ZoekBehandeling(int klantId, int typeId, int medewerkerId, const QString& tekst)
{
    const auto lijst = Client().List<TBehandeling>(
        QStringLiteral("$filter=Klant/Id eq %1&$orderby=Datum desc&$top=20&$expand=BehandelingType,Medewerker").arg(klantId));
    const QDate vandaag = Klok::Vandaag();
    // All four must agree: today's date, type, employee and report. The time of day is ignored, so
    // the check belongs on the same day as the write.
    return std::any_of(lijst.begin(), lijst.end(), [&](const TBehandeling& b) {
        return b.Datum.date() == vandaag && b.BehandelingType.Id() == typeId && b.Medewerker.Id() == medewerkerId &&
               ZelfdeTekst(Tekst(b.Verslag), tekst);
    });
}

bool TKlantData::ZoekAnamnese(int klantId, const QString& klacht)
{
    const auto lijst =
        Client().List<TAnamnese>(QStringLiteral("$filter=Klant/Id eq %1&$orderby=Datum desc&$top=20").arg(klantId));
    const QDate vandaag = Klok::Vandaag();
    // A complaint stored as null equals an empty `klacht`, since Tekst makes both empty.
    return std::any_of(lijst.begin(), lijst.end(), [&](const TAnamnese& a) {
        return a.Datum == vandaag && ZelfdeTekst(Tekst(a.Hoofdklacht), klacht);
    });
}

bool ZelfdeTekst(const QString& a, const QString& b)
{
    // Only outer blanks and line ends are evened out; case and inner blanks still count, so "a b"
    // differs from "a" and "b" with two blanks between them.
    QString x = a.trimmed(), y = b.trimmed();
    x.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    y.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return x == y;
}

bool ZelfdeMoment(const QDateTime& a, const QDateTime& b)
{
    // The difference may run either way: 999 ms matches, 1000 ms does not. Two invalid times are
    // not the same moment.
    return a.isValid() && b.isValid() && std::llabs(a.msecsTo(b)) < 1000;
}

QString BsnFout(const QString& tekst)
{
    QString t = tekst.trimmed();
    t.remove(u' ');
    t.remove(u'.');
    // An empty field is no fault; a caller that requires a number must check for that itself.
    if (t.isEmpty())
        return {};
    // Eight characters are taken as a number that lost its leading zero, which the weights below
    // need in its place.
    if (t.size() == 8)
        t.prepend(u'0');
    if (t.size() != 9)
        return QStringLiteral("Een BSN heeft 9 cijfers.");
    int som = 0;
    for (int i = 0; i < 9; ++i) {
        const QChar c = t.at(i);
        if (c < u'0' || c > u'9')
            return QStringLiteral("Een BSN bestaat alleen uit cijfers.");
        const int cijfer = c.unicode() - u'0';
        // The weights run from 9 down to 2, and the ninth digit counts as -1. For 111222333 that
        // gives 24 + 30 + 15 - 3 = 66, a multiple of 11, so it passes; ending in 4 it gives 65 and
        // is refused.
        som += i < 8 ? (9 - i) * cijfer : -cijfer;
    }
    if (som % 11 != 0)
        return QStringLiteral("Dit BSN klopt niet (elfproef).");
    return {};
}
