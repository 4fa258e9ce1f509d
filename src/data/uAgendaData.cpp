/*
 * Fetches and changes appointments through the session singleton and copies the server's records
 * into plain structs for the screens. An edit starts from a read by AfspraakNu, and
 * WijzigSamengevoegd reads again, merges and passes the result to Wijzig. ZoekAfspraak and
 * ZoekHerhaling check after the fact what a write left behind, by filtering the lines of Periode.
 * A checkout carries one TAfrekenGegevens through AfrekenGegevens, MaakAfrekenFactuur and Betaal,
 * in that order, because each step relies on fields the one before it filled. The free functions
 * at the end judge statuses and build the texts and colours without any request.
 */
#include "uAgendaData.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uEntities.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uServiceInterfacesAgenda.h"
#include "uServiceInterfacesFactuur.h"
#include "uServiceInterfacesKlant.h"
#include "uServiceRecords.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The first moment of the calendar day in local time. startOfDay also copes with a day on which
// the clock change skips midnight, where a fixed 00:00 would not exist.
QDateTime Dag(const QDateTime& moment)
{
    return moment.date().startOfDay();
}

// Counts calendar days, not blocks of 24 hours, so the result is again a day start when the clock
// changes in between. Callers use it as the exclusive end of a period that begins at Dag.
QDateTime DagPlus(const QDateTime& moment, int dagen)
{
    return moment.date().addDays(dagen).startOfDay();
}

// Wall-clock minutes: 01:30 to 03:00 is 90 also on the night the clock
// goes back.
int HeleMinuten(const QDateTime& van, const QDateTime& tot)
{
    // The absolute value makes the order of the two moments irrelevant: an end before the start
    // still gives a positive length.
    return int(std::llabs(kvl::WandklokMinuten(van, tot)));
}

// The format "0.0" with a decimal comma, whatever the locale.
QString KmTekst(double km)
{
    // QString::number writes a point in any locale, so one replace is enough: 12.34 becomes
    // "12,3".
    return QString::number(km, 'f', 1).replace(u'.', u',');
}

QString RechtsGetrimd(QString s)
{
    // Cuts everything up to and including the space character from the end, so tabs, CR and LF go
    // too. Blanks at the start stay, which trimmed() would remove.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) <= u' ')
        --n;
    s.truncate(n);
    return s;
}

} // namespace

// ---- agenda line ----

bool TAgendaRegel::AanHuis() const
{
    return Locatie.compare(QStringLiteral("Ambulant"), Qt::CaseInsensitive) == 0;
}

bool TAgendaRegel::Geannuleerd() const
{
    return Status.compare(QStringLiteral("asGeannuleerd"), Qt::CaseInsensitive) == 0;
}

int TAgendaRegel::Minuten() const
{
    return HeleMinuten(Start, Eind);
}

// ---- operations ----

std::vector<TAgendaRegel> TAgendaData::Periode(const QDateTime& van, int dagen, int medewerkerId)
{
    // Both bounds are day starts: for 14:30 on the 5th and one day, the request runs from the
    // start of the 5th to the start of the 6th. The time of day in `van` therefore has no effect.
    const std::vector<TAgendaItem> items =
        TClientSession::Instance().Agenda().PeriodeAgenda(Dag(van), DagPlus(van, dagen), medewerkerId);
    std::vector<TAgendaRegel> uit;
    uit.reserve(items.size());
    for (const TAgendaItem& i : items) {
        TAgendaRegel r;
        r.AfspraakId = i.AfspraakId;
        r.KlantId = i.KlantId;
        r.MedewerkerId = i.MedewerkerId;
        r.VestigingId = i.VestigingId;
        r.KamerId = i.KamerId;
        r.BehandelingTypeId = i.BehandelingTypeId;
        r.ReeksId = i.ReeksId;
        r.Start = i.StartTijd;
        r.Eind = i.EindTijd;
        r.KlantNaam = i.KlantNaam;
        r.Behandeling = i.Behandeling;
        r.MedewerkerNaam = i.MedewerkerNaam;
        r.Kleur = i.Kleur;
        r.Status = i.Status;
        r.Locatie = i.Locatie;
        r.Notitie = i.Notitie;
        r.Adres = i.Adres;
        r.Postcode = i.Postcode;
        r.Plaats = i.Plaats;
        r.Telefoon = i.Telefoon;
        r.VestigingNaam = i.VestigingNaam;
        r.KamerNaam = i.KamerNaam;
        r.Spiekbriefje = i.Spiekbriefje;
        r.NieuweKlant = i.NieuweKlant;
        r.HerinneringVerzonden = i.HerinneringVerzonden;
        r.ContactOntbreekt = i.ContactOntbreekt;
        // The line is built anew on each pass, so its many strings can be moved into the list
        // instead of copied.
        uit.push_back(std::move(r));
    }
    return uit;
}

// The employee id is stamped on from the argument, not read from the periods. The braces fill
// TNietBeschikbaar by position, so the order of its fields must stay employee, start, end, reason.
std::vector<TNietBeschikbaar> TAgendaData::NietBeschikbaar(int medewerkerId, const QDateTime& van, int dagen)
{
    const std::vector<TTijdvak> vakken =
        TClientSession::Instance().Agenda().NietBeschikbaar(medewerkerId, Dag(van), DagPlus(van, dagen));
    std::vector<TNietBeschikbaar> uit;
    uit.reserve(vakken.size());
    for (const TTijdvak& v : vakken)
        uit.push_back({medewerkerId, v.Start, v.Eind, v.Reden});
    return uit;
}

std::vector<TKeuzeKort> TAgendaData::Vestigingen()
{
    // Filtering and sorting are left to the server: active locations only, by Volgorde and then by
    // name. The list is passed on in the order received.
    const std::vector<TVestiging> lijst = TClientSession::Instance().Client().List<TVestiging>(
        QStringLiteral("$filter=Actief eq true&$orderby=Volgorde,Naam"));
    std::vector<TKeuzeKort> uit;
    for (const TVestiging& v : lijst)
        uit.push_back({v.Id, v.Naam});
    return uit;
}

std::vector<TKeuzeKort> TAgendaData::Kamers(int vestigingId)
{
    if (vestigingId <= 0)
        return {};
    // The filter follows the link from room to location. The id is an int, so it can go into the
    // text without quoting.
    const std::vector<TBehandelkamer> lijst = TClientSession::Instance().Client().List<TBehandelkamer>(
        QStringLiteral("$filter=Vestiging/Id eq %1 and Actief eq true&$orderby=Volgorde,Naam").arg(vestigingId));
    std::vector<TKeuzeKort> uit;
    for (const TBehandelkamer& k : lijst)
        uit.push_back({k.Id, k.Naam});
    return uit;
}

std::vector<TBehandelingPrijs> TAgendaData::Behandelingen()
{
    const std::vector<TBehandelingType> lijst = TClientSession::Instance().Client().List<TBehandelingType>(
        QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
    std::vector<TBehandelingPrijs> uit;
    // Filled by position: PrijsAmbulant lands in PrijsAanHuis. Both prices are of type Currency,
    // so swapping them here or in the struct would still compile.
    for (const TBehandelingType& t : lijst)
        uit.push_back({t.Id, t.DuurMinuten, t.Naam, t.Prijs, t.PrijsAmbulant});
    return uit;
}

std::vector<TAgendaData::TKlantKort> TAgendaData::ZoekKlanten(const QString& term)
{
    // Quoting and encoding happen once, in the session's filter.
    const std::vector<TKlant> klanten = TClientSession::Instance().ZoekKlanten(term.trimmed());
    std::vector<TKlantKort> uit;
    for (const TKlant& k : klanten)
        uit.push_back({k.Id, k.VolledigeNaam(), k.Achternaam, k.Plaats});
    return uit;
}

// AfspraakNu with absence turned into an exception, for callers that cannot go on without the
// appointment.
TAfspraakGegevens TAgendaData::Afspraak(int id)
{
    std::optional<TAfspraakGegevens> g = AfspraakNu(id);
    if (!g)
        throw EKvlFout(QStringLiteral("Afspraak niet gevonden"));
    // The move is needed to avoid a copy: `*g` is not a plain local name, so the return would not
    // move by itself.
    return std::move(*g);
}

// Asks for a list filtered on the id, so an appointment that is gone shows up as an empty list and
// not as a failed request. The expands bring along the linked records whose ids and names are read
// below.
std::optional<TAfspraakGegevens> TAgendaData::AfspraakNu(int id)
{
    const std::vector<TAfspraak> lijst = TClientSession::Instance().Client().List<TAfspraak>(
        QStringLiteral("$filter=Id eq %1&$expand=Klant,Medewerker,BehandelingType,Vestiging,Kamer").arg(id));
    if (lijst.empty())
        return std::nullopt;
    const TAfspraak& a = lijst.front();
    TAfspraakGegevens g;
    g.Id = a.Id;
    g.Status = kvl::EnumNaam(a.Status);
    // The names are read through the link, so it is tested first. An appointment without a client
    // keeps KlantId 0 and empty names.
    if (a.Klant) {
        g.KlantId = a.Klant.Id();
        g.KlantNaam = a.Klant->VolledigeNaam();
        g.KlantAchternaam = a.Klant->Achternaam;
    }
    g.MedewerkerId = a.Medewerker.Id();
    g.BehandelingTypeId = a.BehandelingType.Id();
    g.VestigingId = a.Vestiging.Id();
    g.KamerId = a.Kamer.Id();
    g.Start = a.StartTijd;
    // Seconds are dropped, 10:15:42 becoming 10:15:00, so that the start compares by whole minutes
    // in WijzigSamengevoegd. There a stray second would look like a change made by another desk.
    if (g.Start.isValid())
        g.Start.setTime(QTime(g.Start.time().hour(), g.Start.time().minute()));
    g.DuurMinuten = HeleMinuten(a.StartTijd, a.EindTijd);
    // A missing note and an empty one become the same here; the editor cannot tell them apart.
    g.Notitie = a.Notitie.value_or(QString());
    g.AanHuis = a.Locatie == TLocatieSoort::loAmbulant;
    // An unknown location simply gives AanHuis false in the line above. Onbekend is what tells the
    // caller that this false is not a real answer.
    g.Onbekend = AfspraakOnbekend(a);
    return g;
}

// Sends KamerId -1 as 0, whereas Wijzig passes it on unchanged. Not marked herhaalbaar like the
// setters below: a second call can make a second appointment, so after a lost answer look with
// ZoekAfspraak first.
int TAgendaData::Maak(const TAfspraakGegevens& g, bool bevestiging)
{
    return TClientSession::Instance().Agenda().MaakAfspraak(g.KlantId, g.MedewerkerId, g.BehandelingTypeId, g.Start,
                                                            g.Notitie, g.AanHuis, g.VestigingId,
                                                            std::max(g.KamerId, 0), bevestiging, g.DuurMinuten);
}

void TAgendaData::Wijzig(const TAfspraakGegevens& g)
{
    // herhaalbaar: sets the appointment's fields
    TClientSession::Instance().Agenda().WijzigAfspraak(g.Id, g.KlantId, g.MedewerkerId, g.BehandelingTypeId, g.Start,
                                                       g.DuurMinuten, g.Notitie, g.AanHuis, g.VestigingId, g.KamerId);
}

// Compares three states: `geladen` as first read, `g` as edited and `nu` as the server holds it.
// If the duration was 30 in `geladen` and still is in `g`, while `nu` says 45, then 45 is sent.
// The member list must cover each field that Wijzig sends apart from the id; one left out would
// escape the comparison and could silently overwrite another desk's change.
TAfspraakGegevens TAgendaData::WijzigSamengevoegd(const TAfspraakGegevens& geladen, const TAfspraakGegevens& g,
                                                  const kvl::TSamenvoegTekst& tekst, const TNaamVan& naam)
{
    using A = TAfspraakGegevens;
    // Builds the merge entry for one int field: its name, how to compare, copy and show it. The
    // entries hold `naam` by reference and `lid` as a bare pointer, so they may not outlive this
    // call and `lid` must be a string literal.
    const auto id = [&naam](const char16_t* lid, int A::*veld) {
        return kvl::TLid<A>{QString::fromUtf16(lid),
                            // No choice (0) and none (-1) are alike.
                            [veld](const A& a, const A& b) { return a.*veld == b.*veld || (a.*veld <= 0 && b.*veld <= 0); },
                            [veld](A& naar, const A& van) { naar.*veld = van.*veld; },
                            [&naam, lid, veld](const A& a) {
                                // Text for the question to the user: "(geen)" for 0 or less, else
                                // the name from `naam`. Without a callback, or when it returns
                                // nothing, id 12 shows as "nr. 12".
                                if (a.*veld <= 0)
                                    return QStringLiteral("(geen)");
                                const QString n = naam ? naam(QString::fromUtf16(lid), a.*veld) : QString();
                                return n.isEmpty() ? QStringLiteral("nr. %1").arg(a.*veld) : n;
                            },
                            {}};
    };
    const std::vector<kvl::TLid<A>> leden{
        {QStringLiteral("KlantId"), [](const A& a, const A& b) { return a.KlantId == b.KlantId; },
         [](A& naar, const A& van) {
             // The names travel with the id. Copying the id alone would leave the merged record
             // with one client's number and another's name.
             naar.KlantId = van.KlantId;
             naar.KlantNaam = van.KlantNaam;
             naar.KlantAchternaam = van.KlantAchternaam;
         },
         [](const A& a) { return kvl::ToonWaarde(a.KlantNaam); }, {}},
        id(u"MedewerkerId", &A::MedewerkerId),
        id(u"BehandelingTypeId", &A::BehandelingTypeId),
        {QStringLiteral("Start"), [](const A& a, const A& b) { return a.Start == b.Start; },
         [](A& naar, const A& van) { naar.Start = van.Start; }, [](const A& a) { return kvl::ToonWaarde(a.Start); },
         {}},
        {QStringLiteral("DuurMinuten"), [](const A& a, const A& b) { return a.DuurMinuten == b.DuurMinuten; },
         [](A& naar, const A& van) { naar.DuurMinuten = van.DuurMinuten; },
         [](const A& a) { return QStringLiteral("%1 minuten").arg(a.DuurMinuten); }, {}},
        {QStringLiteral("Notitie"), [](const A& a, const A& b) { return a.Notitie.trimmed() == b.Notitie.trimmed(); },
         [](A& naar, const A& van) { naar.Notitie = van.Notitie; }, [](const A& a) { return kvl::ToonWaarde(a.Notitie); },
         {}},
        {QStringLiteral("AanHuis"), [](const A& a, const A& b) { return a.AanHuis == b.AanHuis; },
         [](A& naar, const A& van) { naar.AanHuis = van.AanHuis; }, [](const A& a) { return kvl::ToonWaarde(a.AanHuis); },
         {}},
        id(u"VestigingId", &A::VestigingId),
        id(u"KamerId", &A::KamerId)};
    // Read fresh, because `geladen` may be as old as the moment the editor was opened.
    const std::optional<A> nu = AfspraakNu(g.Id);
    // The call must not come back here, since `*nu` is read right after it.
    if (!nu)
        kvl::IntussenVerwijderd(tekst.Wat);
    kvl::TSamengevoegd<A> s = kvl::VoegSamenGevraagd(geladen, g, *nu, leden, tekst);
    // With NuAnders false the editor's own values go out, otherwise the merged ones. The reference
    // points into `s` or `g`, and the caller gets a copy of what was sent, which may differ from
    // what the editor shows.
    const A& uit = s.NuAnders ? s.Uit : g;
    Wijzig(uit); // herhaalbaar: sets the appointment's fields
    return uit;
}

void TAgendaData::WijzigTijd(int id, const QDateTime& start, const QDateTime& eind)
{
    TClientSession::Instance().Agenda().WijzigTijd(id, start, eind); // herhaalbaar: sets the times
}

void TAgendaData::Verplaats(int id, int naarMedewerkerId, const QDateTime& start)
{
    if (naarMedewerkerId <= 0)
        TClientSession::Instance().Agenda().VerplaatsAfspraak(id, start); // herhaalbaar: moves it to the given start
    else
        // herhaalbaar: moves it to the given employee and start
        TClientSession::Instance().Agenda().VerplaatsNaarMedewerker(id, naarMedewerkerId, start);
}

void TAgendaData::ZetStatus(int id, const QString& status)
{
    TClientSession::Instance().Agenda().WijzigStatus(id, status); // herhaalbaar: sets the status
}

// Reads the status first and refuses when the appointment is gone or has another end status. From
// "asGepland" it sets the status and returns true; from "asNoShow" it returns false and changes
// nothing. One that is already "asVoltooid" is set again and counts as success, so a repeated call
// is harmless.
bool TAgendaData::ZetVoltooid(int id)
{
    const std::optional<TAfspraakGegevens> nu = AfspraakNu(id);
    if (!nu || (IsEindStatus(nu->Status) && nu->Status.compare(QStringLiteral("asVoltooid"), Qt::CaseInsensitive) != 0))
        return false;
    ZetStatus(id, QStringLiteral("asVoltooid"));
    return true;
}

void TAgendaData::ZetKamer(int id, int kamerId)
{
    TClientSession::Instance().Agenda().WijzigKamer(id, kamerId); // herhaalbaar: sets the room
}

// Not marked herhaalbaar: a second call can leave a second copy.
int TAgendaData::Kopieer(int id, int medewerkerId, const QDateTime& start)
{
    return TClientSession::Instance().Agenda().KopieerAfspraak(id, medewerkerId, start);
}

THerhaling TAgendaData::Herhaal(int id, int weken, int aantal, bool bevestiging)
{
    const std::optional<THerhaalResultaat> r =
        TClientSession::Instance().Agenda().MaakHerhaling(id, weken, aantal, bevestiging);
    // No result does not prove that nothing was made, which is why the message sends the user to
    // the agenda instead of suggesting another try.
    if (!r)
        throw EKvlFout(QStringLiteral("De server gaf geen uitkomst van de herhaling terug; controleer de agenda."));
    return {r->Aangemaakt, r->Overgeslagen};
}

int TAgendaData::AnnuleerReeks(int id)
{
    // herhaalbaar: cancels the series; a repeat finds nothing left to cancel
    return TClientSession::Instance().Agenda().AnnuleerReeks(id, true);
}

namespace {

// The same minute of the same day: the server may keep seconds or not.
bool ZelfdeMinuut(const QDateTime& a, const QDateTime& b)
{
    // Two invalid moments do not count as equal; otherwise a line without a start would match a
    // search without one.
    return a.isValid() && b.isValid() && a.date() == b.date() && a.time().hour() == b.time().hour() &&
           a.time().minute() == b.time().minute();
}

// The test shared by ZoekAfspraak and ZoekHerhaling. Cancelled lines are left out, so an earlier,
// cancelled appointment at the same time is not taken for the one just made.
bool VanKlantOp(const TAgendaRegel& r, int klantId, int medewerkerId, const QDateTime& start)
{
    return r.KlantId == klantId && (medewerkerId <= 0 || r.MedewerkerId == medewerkerId) && !r.Geannuleerd() &&
           ZelfdeMinuut(r.Start, start);
}

} // namespace

// Reads the whole day of `start` and returns the first match. A failed read raises, so an empty
// result really means that the server answered and the appointment was not among the lines.
std::optional<int> TAgendaData::ZoekAfspraak(int klantId, int medewerkerId, const QDateTime& start,
                                             int behandelingTypeId)
{
    for (const TAgendaRegel& r : Periode(start, 1, std::max(medewerkerId, 0)))
        if (VanKlantOp(r, klantId, medewerkerId, start) &&
            (behandelingTypeId <= 0 || r.BehandelingTypeId == behandelingTypeId))
            return r.AfspraakId;
    return std::nullopt;
}

std::optional<THerhaling> TAgendaData::ZoekHerhaling(int klantId, int medewerkerId, const QDateTime& start,
                                                     int weken, int aantal)
{
    if (weken < 1 || aantal < 1)
        return std::nullopt;
    // addDays keeps the wall-clock time over a change of the clock.
    const QDateTime eerste = start.addDays(7 * weken);
    const QDateTime laatste = start.addDays(qint64(7) * weken * aantal);
    // One read covers the whole series. With 2 weeks and 3 repeats from 1 March, the first falls
    // on 15 March and the last on 12 April: 28 days apart, plus one because Periode leaves out its
    // end day, so 29.
    const int dagen = int(eerste.date().daysTo(laatste.date())) + 1;
    const std::vector<TAgendaRegel> regels = Periode(eerste, dagen, std::max(medewerkerId, 0));
    THerhaling h;
    // Starts at 1 because the appointment at `start` is the source and not a repeat. Each date
    // counts once at most, even when several lines match it.
    for (int k = 1; k <= aantal; ++k) {
        const QDateTime op = start.addDays(qint64(7) * weken * k);
        if (std::any_of(regels.begin(), regels.end(),
                        [&](const TAgendaRegel& r) { return VanKlantOp(r, klantId, medewerkerId, op); }))
            ++h.Aangemaakt;
    }
    // None found gives no result, but a partly found series does: the caller must compare the
    // count with `aantal` itself. Overgeslagen stays empty.
    if (h.Aangemaakt == 0)
        return std::nullopt;
    return h;
}

// Goes through Afspraak, so an appointment that is gone raises an error instead of answering
// false.
bool TAgendaData::IsGeannuleerd(int id)
{
    return Afspraak(id).Status.compare(QStringLiteral("asGeannuleerd"), Qt::CaseInsensitive) == 0;
}

QString TAgendaData::Spiekbriefje(int klantId, bool kassa)
{
    if (klantId <= 0)
        return {};
    // Everything is swallowed, so the caller cannot tell a client without a note from a failed
    // read.
    try {
        return TClientSession::Instance().Service<IKlantBeheerService>().Spiekbriefje(klantId, kassa);
    } catch (...) {
        return {};
    }
}

TReisAgenda TAgendaData::Reis(const QDateTime& van, int dagen, int medewerkerId)
{
    TReisAgenda uit;
    const QString json =
        TClientSession::Instance().GetServiceJson(ReisdagenPad(Dag(van), DagPlus(van, dagen), medewerkerId), 180000);
    if (json.isEmpty())
        return uit;
    std::vector<TReisDag> dagenLijst = LeesReisdagen(json);
    for (const TReisDag& d : dagenLijst) {
        // Every day in the answer gets its total, also one whose stops are all passed over below.
        uit.Dagen.push_back({d.Datum, d.MedewerkerId, d.TotaalKm, d.Geschat});
        for (const TReisStop& s : d.Stops) {
            // Without an appointment id the text cannot be tied to an agenda line.
            if (s.AfspraakId < 1)
                continue;
            QString regel;
            // A message takes precedence over the distance. Otherwise 12.34 km, 18 minutes and an
            // estimate give "Reis: 12,3 km (18 min) geschat". A stop with neither message nor
            // distance yields no line at all.
            if (!s.Melding.isEmpty()) {
                regel = QStringLiteral("Reis: ") + s.Melding.toLower();
            } else if (s.Km > 0) {
                regel = QStringLiteral("Reis: ") + KmTekst(s.Km) + QStringLiteral(" km");
                if (s.Minuten > 0)
                    regel += QStringLiteral(" (%1 min)").arg(s.Minuten);
                if (s.Geschat)
                    regel += QStringLiteral(" geschat");
            } else {
                continue;
            }
            uit.Afspraken.push_back({s.AfspraakId, regel});
        }
    }
    // Comes last: the loops above read the days and their stops, and by now all that is needed has
    // been copied into `uit`. Nothing may read dagenLijst after this.
    VrijReisdagen(dagenLijst);
    return uit;
}

TAfrekenGegevens TAgendaData::AfrekenGegevens(int afspraakId)
{
    const std::vector<TAfspraak> lijst = TClientSession::Instance().Client().List<TAfspraak>(
        QStringLiteral("$filter=Id eq %1&$expand=BehandelingType,Klant").arg(afspraakId));
    // The empty test must come first, as front() on an empty list is undefined. Both links are
    // needed below, for the price and for the client to invoice.
    if (lijst.empty() || !lijst.front().BehandelingType || !lijst.front().Klant)
        throw EKvlFout(QStringLiteral("Afspraak of behandeling niet gevonden"));
    const TAfspraak& a = lijst.front();
    // Must precede the price: an unknown location is not equal to loAmbulant and would quietly be
    // charged as a visit to the practice.
    WeigerOnbekendeAfspraak(a);
    const TBehandelingType& t = a.BehandelingType.Waarde();
    const bool aanHuis = a.Locatie == TLocatieSoort::loAmbulant;
    TAfrekenGegevens g;
    g.AfspraakId = afspraakId;
    g.Status = kvl::EnumNaam(a.Status);
    g.KlantId = a.Klant.Id();
    g.KlantNaam = a.Klant->VolledigeNaam();
    g.TypeId = t.Id;
    g.Btw = t.BtwPercentage;
    // The home price counts only when one is filled in. With 35 and 45 a home visit costs 45; with
    // 35 and 0 it falls back to 35.
    g.Prijs = aanHuis && t.PrijsAmbulant > Currency() ? t.PrijsAmbulant : t.Prijs;
    g.Omschrijving = t.Naam;
    if (aanHuis)
        g.Omschrijving += QStringLiteral(" (aan huis)");
    // The time separator is the Dutch one, whatever the locale.
    g.Opmerking = QStringLiteral("Afspraak ") + a.StartTijd.toString(QStringLiteral("d-M-yyyy HH:mm"));
    return g;
}

// The record itself remembers how far the checkout got: Nummer filled means the invoice exists,
// FactuurId filled means the open amount is known. A retry must pass the same record, because a
// freshly read one has no Nummer and would be invoiced again.
void TAgendaData::MaakAfrekenFactuur(TAfrekenGegevens& a)
{
    if (a.Nummer.isEmpty()) {
        TFactuurRegelInput regel;
        regel.Omschrijving = a.Omschrijving;
        regel.Aantal = 1;
        regel.Stuksprijs = a.Prijs;
        regel.BtwPercentage = a.Btw;
        regel.BehandelingTypeId = a.TypeId;
        const QString nummer =
            TClientSession::Instance().Facturen().MaakFactuur(a.KlantId, std::vector<TFactuurRegelInput>{regel}, a.Opmerking);
        if (nummer.trimmed().isEmpty())
            throw EKvlFout(QStringLiteral("De server gaf geen factuurnummer terug."));
        // Kept at once: a repeated call must not make a second invoice.
        a.Nummer = nummer;
    }
    // Already complete from an earlier call: Prijs holds the open amount and is left alone.
    if (a.FactuurId > 0)
        return;

    const std::vector<TFactuur> facturen = TClientSession::Instance().Client().List<TFactuur>(
        QStringLiteral("$filter=Nummer eq ") + ODataTekst(a.Nummer));
    // Takes the last match if there are more. An empty list becomes 0 and so shares the error
    // below with an unusable id.
    const int factuurId = facturen.empty() ? 0 : facturen.back().Id;
    if (factuurId <= 0)
        throw EKvlFout(QStringLiteral("Factuur ") + a.Nummer +
                       QStringLiteral(" is aangemaakt, maar niet teruggevonden; er is geen betaling geregistreerd."));
    Currency open;
    try {
        open = TClientSession::Instance().Facturen().OpenBedrag(factuurId);
    } catch (const std::exception& e) {
        // Paying the full price while less is open would book too much.
        throw EKvlFout(QStringLiteral("Het openstaande bedrag van factuur ") + a.Nummer +
                       QStringLiteral(" kon niet worden gelezen: ") + GebruikersTekst(e));
    }
    // Set together and only after the open amount was read. Setting FactuurId earlier would make a
    // retry return at the check above while Prijs still holds the full price. From here on Prijs
    // means what is open, not what the treatment costs.
    a.FactuurId = factuurId;
    a.Prijs = open;
}

void TAgendaData::Betaal(const TAfrekenGegevens& a, const QString& wijze)
{
    // Returns silently, so a record that did not pass through MaakAfrekenFactuur registers
    // nothing. The amount is the one read there and is not read again; since the record stays
    // unchanged, a second call would send the same payment again.
    if (a.FactuurId <= 0 || a.Prijs <= Currency())
        return;
    TClientSession::Instance().Facturen().RegistreerBetaling(a.FactuurId, a.Prijs, wijze);
}

// ---- texts and colours ----

QString AfspraakOnbekend(const TAfspraak& a)
{
    // Looks at the status and the location only. AfspraakNu stores the text in Onbekend,
    // WeigerOnbekendeAfspraak raises on it.
    QStringList uit;
    if (!a.Status.IsBekend())
        uit << QStringLiteral("status ") + kvl::EnumTekst(a.Status);
    if (!a.Locatie.IsBekend())
        uit << QStringLiteral("locatie ") + kvl::EnumTekst(a.Locatie);
    return uit.join(QStringLiteral(", "));
}

void WeigerOnbekendeAfspraak(const TAfspraak& a)
{
    if (const QString onbekend = AfspraakOnbekend(a); !onbekend.isEmpty())
        throw EKvlFout(QStringLiteral("deze afspraak heeft een waarde die dit programma niet kent (") + onbekend +
                       QStringLiteral("), dus afrekenen kan niet."));
}

bool IsEindStatus(const QString& status)
{
    for (const char16_t* eind : {u"asVoltooid", u"asNoShow", u"asGeannuleerd"})
        if (status.compare(QString::fromUtf16(eind), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Asks only about a change since loading. Now "asNoShow" while "asGepland" was loaded gives a
// question; "asNoShow" both times gives none, as the user already saw it, and neither does a move
// to "asBevestigd".
QString AfrekenVraag(const std::optional<QString>& nu, const QString& geladen, const QString& klantNaam)
{
    const QString wie = QStringLiteral("De afspraak van ") + klantNaam;
    if (!nu)
        return wie + QStringLiteral(" is intussen verwijderd. Toch afrekenen?");
    if (!IsEindStatus(*nu) || nu->compare(geladen, Qt::CaseInsensitive) == 0)
        return {};
    if (nu->compare(QStringLiteral("asGeannuleerd"), Qt::CaseInsensitive) == 0)
        return wie + QStringLiteral(" is intussen geannuleerd. Toch afrekenen? De annulering blijft staan.");
    if (nu->compare(QStringLiteral("asNoShow"), Qt::CaseInsensitive) == 0)
        return wie + QStringLiteral(" staat intussen op niet verschenen (no-show). Toch afrekenen? Die status blijft "
                                    "staan.");
    // Only "asVoltooid" can get here, since the other two end statuses returned above. A status
    // added to IsEindStatus needs its own text before this line.
    return wie + QStringLiteral(" is intussen al voltooid (mogelijk al afgerekend). Toch afrekenen?");
}

QString AfspraakStatusTekst(const QString& status)
{
    static const std::pair<const char16_t*, const char16_t*> Teksten[] = {
        {u"asGepland", u"Gepland"},
        {u"asBevestigd", u"Bevestigd"},
        {u"asVoltooid", u"Voltooid"},
        {u"asNoShow", u"Niet verschenen (no-show)"},
        {u"asGeannuleerd", u"Geannuleerd"},
    };
    for (const auto& [naam, tekst] : Teksten)
        if (status.compare(QString::fromUtf16(naam), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(tekst);
    // A status outside the table is shown by its own name, so the user still sees something.
    return status;
}

QString AgendaRegelTip(const TAgendaRegel& r)
{
    const QString tijd = QStringLiteral("HH:mm");
    QStringList regels;
    // Times, client, treatment and status appear on every tip; the other lines only when there is
    // something to tell.
    regels << r.Start.toString(tijd) + QStringLiteral(" \u2013 ") + r.Eind.toString(tijd) + QStringLiteral("   ") +
                  r.KlantNaam;
    regels << r.Behandeling + (r.AanHuis() ? QStringLiteral(" (aan huis)") : QString());
    if (!r.MedewerkerNaam.isEmpty())
        regels << QStringLiteral("Pedicure: ") + r.MedewerkerNaam;
    if (!r.KamerNaam.isEmpty())
        regels << QStringLiteral("Kamer: ") + r.KamerNaam;
    if (!r.VestigingNaam.isEmpty())
        regels << QStringLiteral("Vestiging: ") + r.VestigingNaam;
    regels << QStringLiteral("Status: ") + AfspraakStatusTekst(r.Status);
    if (!r.Telefoon.isEmpty())
        regels << QStringLiteral("Tel.: ") + r.Telefoon;
    // The inner trimmed() removes the loose blank when the postcode or the place is missing.
    if (r.AanHuis())
        regels << QStringLiteral("Adres: ") + r.Adres + QStringLiteral(", ") + (r.Postcode + u' ' + r.Plaats).trimmed();
    if (!r.ReisRegel.isEmpty())
        regels << r.ReisRegel;
    if (r.NieuweKlant)
        regels << QStringLiteral("Nieuwe klant (eerste afspraak)");
    if (r.ContactOntbreekt)
        regels << QStringLiteral("Let op: geen e-mail en geen mobiel nummer bekend");
    if (!r.Spiekbriefje.isEmpty())
        regels << QStringLiteral("Notitie: ") + r.Spiekbriefje;
    if (r.ReeksId > 0)
        regels << QStringLiteral("Onderdeel van een herhaalreeks");
    if (r.HerinneringVerzonden)
        regels << QStringLiteral("Herinnering is verstuurd");
    // The empty string becomes a blank line that sets the note apart from the lines above.
    if (!r.Notitie.isEmpty())
        regels << QString() << r.Notitie;
    // A note may end in line breaks, which would make the tooltip taller than its text.
    return RechtsGetrimd(regels.join(QStringLiteral("\r\n")));
}

TKleur KleurUitHex(const QString& tekst, TKleur standaard)
{
    QString t = tekst.trimmed();
    if (t.startsWith(u'#'))
        t.remove(0, 1);
    // Exactly six digits are required, so the short form "#abc" gives the default.
    if (t.size() != 6)
        return standaard;
    // Checked by hand because toUInt answers 0 for text it cannot read, and that would come out as
    // black instead of the default.
    for (const QChar c : t)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return standaard;
    // Puts full alpha on top: "FF8000" becomes 0xFFFF8000.
    return 0xFF000000u | t.toUInt(nullptr, 16);
}

TKleur KleurLichter(TKleur kleur, float factor)
{
    const auto kanaal = [&](int schuif) -> TKleur {
        // Moves the channel by `factor` of its distance to 255. For 102 and 0.5 that is 102 + 76.5
        // = 178.5, which rounds to 178.
        const int c = int((kleur >> schuif) & 0xFFu);
        // Halves go to the even neighbour, as the default rounding mode does.
        const double v = std::nearbyint(double(c) + double(255 - c) * double(factor));
        // The clamp keeps a factor outside 0 to 1 from spilling into the neighbouring channel.
        return TKleur(std::clamp(v, 0.0, 255.0)) << schuif;
    };
    // The alpha of the input is dropped; the result is opaque.
    return 0xFF000000u | kanaal(16) | kanaal(8) | kanaal(0);
}

TKleur ContrastKleur(TKleur achtergrond)
{
    // Undoes the sRGB curve for one channel, because luminance may only be added up from linear
    // values.
    const auto lineair = [&](int schuif) {
        const double v = double((achtergrond >> schuif) & 0xFFu) / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // Relative luminance as in WCAG, from 0 for black to 1 for white; green weighs most and alpha
    // is ignored.
    const double l = 0.2126 * lineair(16) + 0.7152 * lineair(8) + 0.0722 * lineair(0);
    // Compares the contrast ratios with black and with white; a tie goes to black. Grey 0x808080
    // has a luminance of about 0.216, so black scores 5.3 against 3.9 for white and wins.
    return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? 0xFF000000u : 0xFFFFFFFFu;
}
