/*
 * Builds one sample agenda in memory per server and answers the agenda, roster, travel and
 * online-booking routes from it. ProefAgenda sets the state up in a fixed order: table
 * appointments, roster and blocks, past bookings that must keep clear of both, a copy as entities,
 * then the remaining routes. The route closures share the agenda and roster through shared
 * pointers, each guarded by its own mutex; a handler that needs both takes the agenda's first.
 * Client details are looked up in the server's register at answer time. The functions at the end
 * let other areas plan, check and list appointments on the same state.
 */
#include "ProefGebieden.h"
#include "ProefVreemdeNamen.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

// Sample data of this area on the sample practice: five employees (the
// sample users among them), two locations with rooms, six treatment types
// and two weeks of appointments from the Monday of the week the server
// starts, with a daily lunch, a day off and a practice closure, and the
// travel days of its home visits; before them the appointments that the
// year's online bookings made.

QString ProefSpiekbriefje(TNepServer& server, int klant, bool kassa);

namespace {

// Reads the tables' literals as UTF-8, so a name outside ASCII keeps its characters; a Latin-1
// reading would turn each multi-byte character into several.
QString T(const char* s) { return QString::fromUtf8(s); }

// A treatment type as the agenda shows it. The sample tables point at these rows by index, while
// requests and stored objects carry the Id, so the rows cannot be reordered without giving sample
// appointments another treatment.
struct TSoort {
    int Id;
    const char* Naam;
    // Minutes. It sets the length of waiting-list entries and goes out with the editor's entity; a
    // sample appointment takes its own length from its row, so the first one lasts 45 minutes
    // although its type says 50.
    int Duur;
    const char* Kleur;
};
// The ids and names of the practice's treatment list (ProefInstellingen),
// so that the editor finds the type of every sample appointment.
const TSoort kSoorten[] = {
    {402, "Medische voetzorg", 50, "#2E86C1"},       {401, "Basisbehandeling", 45, "#28B463"},
    {403, "Diabetische voet (zorgprofiel 1)", 45, "#AF7AC5"}, {406, "Nagelbeugel plaatsen", 30, "#E67E22"},
    {408, "Orthese op maat", 60, "#16A085"},         {407, "Ingegroeide nagel", 30, "#C0392B"},
};

// An employee, looked up by Id and not by position. Ids 4 and 5 are tied to Heerde by InEpe;
// another id counts as Epe there, so a new row needs no change unless the employee works in
// Heerde.
struct TMw {
    int Id;
    const char* Naam;
    const char* Functie;
};
// ProefRoosterOpzet gives each of these a fixed week, and the lookups that fill in a name go
// through this list. The former employee that ProefAgenda adds to the entity set is left out here
// and so has no roster.
const TMw kMedewerkers[] = {{1, "Anna Admin", "Medisch pedicure"}, {2, "Bram Beheer", "Pedicure"},
                            {3, "Mila Medewerker", "Pedicure"},    {4, "Bo Balie", "Pedicure"},
                            {5, "Sanne de Wit", "Medisch pedicure"}};

// A client of the sample agenda, used for the first fill and as the fallback of ZetKlant when the
// client register does not have the id.
struct TKlant {
    int Id;
    const char* Naam;
    // Street and house number in one text; ProefAgendaKlantAdres splits it at the last space, so
    // the number has to be the last word.
    const char* Adres;
    const char* Postcode;
    const char* Plaats;
    const char* Telefoon;
};
// The appointment and waiting-list tables refer to these rows by index, so new clients belong at
// the end. Two rows carry special cases: index 6 has no address, which makes its home visit a stop
// without a ride, and index 9 lives in the street of kZonderRoute, whose rides are estimated.
const TKlant kKlanten[] = {
    {101, "Jan Smit", "Dorpsstraat 12", "8161 AB", "Epe", "0578-613472"},
    {102, "Grietje Bakker", "Kerkweg 3", "8162 CD", "Epe", "06-12345678"},
    {103, kProefVreemdeKlant, "Molenstraat 8", "8171 EF", "Vaassen", "0578-571234"},
    {104, "Fatma Yilmaz", "Beekstraat 21", "8161 GH", "Epe", "06-23456789"},
    {105, "Kees van Dijk", "Stationsweg 5", "8166 JK", "Emst", "0578-661234"},
    {106, "Ria Mulder", "Hoofdweg 44", "8181 LM", "Heerde", "0578-691234"},
    {107, "Piet Jansen", "", "", "", ""}, // no contact data
    {108, "Lotte Visser", "Wilgenlaan 2", "8161 NP", "Epe", "06-34567890"},
    {109, "Wim Brouwer", "Eikenlaan 17", "8172 RS", "Vaassen", "0578-572345"},
    {110, "Emma de Boer", "Zuiderzeestraat 9", "8181 TV", "Heerde", "06-45678901"},
};

// One row of the sample agenda. Its id follows from its position, counted from 5001, so a row put
// in the middle shifts the ids after it and with them the confirmed or planned status that
// AgendaItem takes from odd and even ids.
struct TAfspraakOpzet {
    int Dag; // days from the Monday of the first week
    int Uur;
    int Minuut;
    int Duur;
    // The employee's Id, unlike the two fields after it, which are positions in their tables.
    int Mw;
    int Klant; // index in kKlanten
    int Soort; // index in kSoorten
    const char* Status; // empty: by the date (past: completed, else planned)
    bool AanHuis;
    // Series number, 0 for an appointment on its own. The samples use 7; series made by a request
    // are numbered from TProefAgenda::VolgendReeks.
    int Reeks;
    const char* Notitie;
};

// Two weeks; every status, home visits (one afternoon a round of three), a
// series, notes, a new client, one without contact data, one past midnight
// and two that overlap. Each lies in its employee's working hours of that
// day as the roster has them (ProefRoosterOpzet), its deviations included.
const TAfspraakOpzet kAfspraken[] = {
    {0, 10, 15, 45, 1, 0, 0, "", false, 0, ""},
    {0, 9, 30, 30, 1, 1, 1, "", false, 7, "Vaste klant, elke 4 weken"},
    {0, 10, 15, 60, 3, 2, 2, "", true, 0, ""},
    {0, 13, 30, 30, 2, 3, 3, "asNoShow", false, 0, ""},
    {0, 14, 0, 45, 5, 4, 4, "", false, 0, "Steunzolen ophalen"},
    {1, 9, 0, 30, 3, 5, 5, "", true, 0, ""},
    {1, 9, 0, 45, 1, 6, 0, "", false, 0, ""},
    {1, 9, 15, 30, 1, 7, 1, "", false, 0, "Dubbel geboekt: overleg"},
    {1, 11, 0, 60, 2, 8, 2, "asGeannuleerd", false, 0, ""},
    {1, 15, 0, 30, 4, 9, 3, "", false, 0, ""},
    {2, 10, 30, 45, 3, 0, 0, "", true, 0, ""},
    {2, 10, 0, 30, 1, 1, 1, "", false, 0, ""},
    {2, 11, 0, 45, 5, 2, 4, "", false, 0, ""},
    {2, 14, 30, 60, 2, 3, 2, "", false, 0, "Wondje linkerhiel"},
    {2, 16, 0, 30, 2, 4, 5, "", false, 0, ""},
    {3, 9, 0, 30, 1, 5, 1, "", false, 0, ""},
    {3, 12, 30, 45, 3, 6, 0, "", true, 0, ""},
    {3, 11, 15, 30, 5, 7, 3, "", false, 0, ""},
    {3, 13, 30, 60, 1, 8, 2, "", false, 0, ""},
    {3, 16, 0, 45, 2, 9, 4, "", false, 0, ""},
    {4, 9, 0, 30, 4, 0, 5, "", false, 0, ""},
    {4, 9, 0, 45, 1, 2, 0, "", false, 0, ""},
    {4, 10, 30, 30, 3, 3, 1, "", true, 0, ""},
    {4, 11, 0, 45, 5, 4, 4, "", false, 0, ""},
    {4, 23, 0, 90, 2, 5, 2, "", true, 0, "Nachtdienst verpleeghuis"}, // past midnight
    {7, 10, 15, 45, 1, 0, 0, "", false, 0, ""},
    {7, 9, 30, 30, 1, 1, 1, "", false, 7, "Vaste klant, elke 4 weken"},
    {7, 11, 0, 60, 3, 2, 2, "", true, 0, ""},
    {7, 14, 0, 30, 5, 3, 3, "", false, 0, ""},
    {8, 9, 0, 45, 2, 4, 4, "", false, 0, ""},
    {8, 10, 0, 30, 1, 5, 5, "", false, 0, ""},
    {8, 13, 30, 45, 4, 6, 0, "", false, 0, ""},
    {9, 9, 0, 30, 3, 7, 1, "", true, 0, ""},
    {9, 9, 30, 60, 1, 8, 2, "", false, 0, ""},
    {9, 15, 0, 30, 5, 9, 3, "", false, 0, ""},
    {10, 10, 0, 45, 2, 0, 0, "", false, 0, ""},
    {10, 11, 0, 30, 1, 1, 1, "", false, 7, ""},
    {10, 14, 30, 45, 3, 2, 4, "", true, 0, ""},
    {11, 9, 0, 30, 4, 3, 5, "", false, 0, ""},
    {11, 10, 0, 45, 1, 4, 0, "", false, 0, "Eerst nagels knippen"},
    {11, 10, 0, 60, 5, 5, 2, "", false, 0, ""},
    // An afternoon round of home visits, for the user who tries the sample.
    {2, 13, 30, 45, 1, 5, 0, "", true, 0, ""},
    {2, 14, 30, 30, 1, 9, 1, "", true, 0, ""},
    {2, 15, 45, 30, 1, 8, 5, "", true, 0, ""},
};

// Bo Balie and Sanne de Wit work in Heerde, the others in Epe.
bool InEpe(int mw) { return mw != 4 && mw != 5; }

// One roster day as texts. Werk and Pauze hold blocks such as "09:00-12:30;13:00-17:00"; an empty
// Werk is a day off. An empty Online means the same hours as Werk, and "-" means not bookable
// online at all.
struct TRoosterTijden {
    QString Werk, Online, Pauze, Opmerking;
};

// Roster data beside the working hours that the entity set "Werktijd" holds. An entry in Vast does
// not by itself make a day a working day, since VastVan asks the entity set first; an entry in
// Afwijking replaces the whole day. Slot guards both maps.
struct TProefRooster {
    std::mutex Slot;
    std::map<std::pair<int, int>, TRoosterTijden> Vast;      // (employee, weekday 1..7)
    std::map<std::pair<int, QDate>, TRoosterTijden> Afwijking; // (employee, date)
};

// The changing state behind the agenda's routes. Day offsets in the sample tables count from
// Maandag, which is set once at the start, so a server that runs past midnight keeps its weeks
// where they were.
struct TProefAgenda {
    std::mutex Slot; // requests come in on the server's threads; taken before the roster's
    QDate Maandag;
    // Filled in by ProefAgenda before the routes that write are registered, because making repeats
    // dereferences it without a check.
    std::shared_ptr<TProefRooster> Rooster;
    std::vector<QJsonObject> Afspraken;
    std::vector<QJsonObject> Wacht;
    // Above the ids of the table's rows, which start at 5001, and of the past bookings, which
    // start at 5101, so an appointment made by a request never takes one of theirs.
    int VolgendId = 6001;
    // The sample waiting list numbers its twelve entries 1 to 12, so new entries stay clear of
    // them.
    int VolgendWacht = 40;
    int VolgendReeks = 20;
    std::set<QString> BekendeAdressen; // the route planner has met these
};

// Writes the clock time without offset or milliseconds, the one text form in which the agenda
// stores its times. Lees reads it back as local time; an invalid moment becomes an empty text.
QString Tijd(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

// Turns a table row into the agenda line that the routes store and send. The caller hands out the
// id, and Maandag must be set already, as the row knows its day as an offset from it.
QJsonObject AgendaItem(const TProefAgenda& a, int id, const TAfspraakOpzet& o, const QDate& vandaag)
{
    const TKlant& k = kKlanten[o.Klant];
    const TSoort& s = kSoorten[o.Soort];
    const QDate dag = a.Maandag.addDays(o.Dag);
    const QDateTime start(dag, QTime(o.Uur, o.Minuut));
    QString status = T(o.Status);
    // A row without a status goes by its day, not its hour: a day before today is completed, while
    // today still counts as to come. With the server started on a Wednesday, Monday's row 5001 is
    // asVoltooid; started on that Monday, 5001 is odd and becomes asBevestigd and 5002 asGepland.
    if (status.isEmpty())
        status = dag < vandaag ? QStringLiteral("asVoltooid") : (id % 2 ? QStringLiteral("asBevestigd") : QStringLiteral("asGepland"));
    const bool epe = InEpe(o.Mw);
    // Goes by the phone number alone; a client with a phone but no address is not flagged.
    const bool zonderContact = QString::fromUtf8(k.Telefoon).isEmpty();
    QString naamMw;
    for (const TMw& m : kMedewerkers)
        if (m.Id == o.Mw)
            naamMw = T(m.Naam);
    // A home visit has location and room 0 with empty names. The end is reckoned from the start in
    // seconds, so a row of 23:00 with 90 minutes ends at 00:30 on the next date. The reminder
    // counts as sent for confirmed appointments.
    return QJsonObject{
        {QStringLiteral("AfspraakId"), id},
        {QStringLiteral("StartTijd"), Tijd(start)},
        {QStringLiteral("EindTijd"), Tijd(start.addSecs(o.Duur * 60))},
        {QStringLiteral("KlantId"), k.Id},
        {QStringLiteral("KlantNaam"), T(k.Naam)},
        {QStringLiteral("Behandeling"), T(s.Naam)},
        {QStringLiteral("BehandelingTypeId"), s.Id},
        {QStringLiteral("MedewerkerId"), o.Mw},
        {QStringLiteral("MedewerkerNaam"), naamMw},
        {QStringLiteral("Kleur"), T(s.Kleur)},
        {QStringLiteral("Status"), status},
        {QStringLiteral("Locatie"), o.AanHuis ? QStringLiteral("Ambulant") : QStringLiteral("Praktijk")},
        {QStringLiteral("Notitie"), T(o.Notitie)},
        {QStringLiteral("Adres"), T(k.Adres)},
        {QStringLiteral("Postcode"), T(k.Postcode)},
        {QStringLiteral("Plaats"), T(k.Plaats)},
        {QStringLiteral("Telefoon"), T(k.Telefoon)},
        {QStringLiteral("VestigingId"), o.AanHuis ? 0 : (epe ? 1 : 2)},
        {QStringLiteral("VestigingNaam"), o.AanHuis ? QString() : (epe ? QStringLiteral("Epe") : QStringLiteral("Heerde"))},
        {QStringLiteral("KamerId"), o.AanHuis ? 0 : (epe ? 11 : 21)},
        {QStringLiteral("KamerNaam"), o.AanHuis ? QString() : (epe ? QStringLiteral("Kamer 1") : QStringLiteral("Behandelkamer"))},
        {QStringLiteral("NieuweKlant"), k.Id == 108},
        {QStringLiteral("ReeksId"), o.Reeks},
        {QStringLiteral("HerinneringVerzonden"), status == u"asBevestigd"},
        {QStringLiteral("ContactOntbreekt"), zonderContact},
    };
}

// Takes the first ten characters, so "2025-03-10" and "2025-03-10T00:00:00" give the same day. A
// parameter that is absent or unreadable gives an invalid date.
QDate LeesDatum(const TOpgenomenVerzoek& v, const char* naam)
{
    return QDate::fromString(v.QueryWaarde(T(naam)).left(10), QStringLiteral("yyyy-MM-dd"));
}

QJsonObject Vak(const QDateTime& van, const QDateTime& tot, const QString& reden)
{
    return {{QStringLiteral("Start"), Tijd(van)}, {QStringLiteral("Eind"), Tijd(tot)}, {QStringLiteral("Reden"), reden}};
}


// Names for the room ids that ProefAgenda puts in the entity set "Behandelkamer"; both lists have
// to change together. Another id, also 0 or -1 for no room, gives an empty name.
QString KamerNaam(int id)
{
    switch (id) {
    case 11: return QStringLiteral("Kamer 1");
    case 12: return QStringLiteral("Kamer 2");
    case 21: return QStringLiteral("Behandelkamer");
    default: return {};
    }
}

// Cuts the text at the seconds, so that milliseconds, a "Z" or an offset fall away and the time is
// read as local clock time: "2025-03-10T09:30:00.000Z" is 09:30. An absent member gives an invalid
// moment.
QDateTime Lees(const QJsonObject& o, const char* naam)
{
    return QDateTime::fromString(o.value(T(naam)).toString().left(19), Qt::ISODate);
}

// Answers a pointer into the vector, or nullptr when the id is not there. The caller holds the
// agenda's lock and must be done with the pointer before anything is added to Afspraken, since
// growing the vector may move its elements.
QJsonObject* Zoek(TProefAgenda& a, int id)
{
    for (QJsonObject& o : a.Afspraken)
        if (o.value(QStringLiteral("AfspraakId")).toInt() == id)
            return &o;
    return nullptr;
}

// Stores both moments as given, without comparing them; the length of an appointment is nowhere
// stored apart from these two.
void ZetTijden(QJsonObject& o, const QDateTime& start, const QDateTime& eind)
{
    o[QStringLiteral("StartTijd")] = Tijd(start);
    o[QStringLiteral("EindTijd")] = Tijd(eind);
}

// A stored time as the clock shows it (as UTC, so sums never meet a clock
// change).
QDateTime Wandklok(const QJsonObject& o, const char* naam)
{
    // The "Z" put behind the bare clock time makes Qt read it as UTC. In the night that skips
    // 02:00 to 03:00, 01:30 to 03:30 then counts as the 120 minutes the clock shows, where local
    // time would give 60.
    return QDateTime::fromString(o.value(T(naam)).toString().left(19) + u'Z', Qt::ISODate);
}

// A move to the sent start keeps the length the clock shows, as the
// practice's server reckons: 01:30-02:30 in the repeated hour of 25 October
// stays an hour long, whatever the process read before.
void Verplaats(QJsonObject& o, const QJsonObject& verzoek)
{
    const QDateTime start = Wandklok(verzoek, "NieuweStart");
    // Has to be measured before the next line overwrites StartTijd; afterwards the old length is
    // gone.
    const qint64 lengte = Wandklok(o, "StartTijd").secsTo(Wandklok(o, "EindTijd"));
    o[QStringLiteral("StartTijd")] = Tijd(start);
    o[QStringLiteral("EindTijd")] = Tijd(start.addSecs(lengte));
}

// Keeps id and name of the employee together. For an id outside the table the id changes and the
// name stays as it was.
void ZetMedewerker(QJsonObject& o, int mw)
{
    o[QStringLiteral("MedewerkerId")] = mw;
    for (const TMw& m : kMedewerkers)
        if (m.Id == mw)
            o[QStringLiteral("MedewerkerNaam")] = T(m.Naam);
}

// The client as the agenda line needs it: as the client register has it
// now, else (before the register is filled) the sample agenda's own.
void ZetKlant(TNepServer& server, QJsonObject& o, int klantId)
{
    // The id is set whichever source supplies the rest. The register is asked anew on each call,
    // so a changed name, address or phone shows up in the next answer without touching the stored
    // appointments.
    o[QStringLiteral("KlantId")] = klantId;
    const QJsonObject k = server.Entiteit(QStringLiteral("Klant"), klantId);
    // An empty object means the register has no such client. An id that is in neither place falls
    // through to the lines below, which then write empty texts over name, address and phone.
    if (k.isEmpty())
        for (const TKlant& t : kKlanten)
            if (t.Id == klantId) {
                o[QStringLiteral("KlantNaam")] = T(t.Naam);
                o[QStringLiteral("Adres")] = T(t.Adres);
                o[QStringLiteral("Postcode")] = T(t.Postcode);
                o[QStringLiteral("Plaats")] = T(t.Plaats);
                o[QStringLiteral("Telefoon")] = T(t.Telefoon);
                return;
            }
    QString naam = k.value(QStringLiteral("Voornaam")).toString();
    // The middle part gets its own space, so "Kees", "van", "Dijk" becomes "Kees van Dijk" and a
    // client without one does not get two spaces in a row.
    if (!k.value(QStringLiteral("Tussenvoegsel")).toString().isEmpty())
        naam += u' ' + k.value(QStringLiteral("Tussenvoegsel")).toString();
    naam += u' ' + k.value(QStringLiteral("Achternaam")).toString();
    // Trimmed because without a first name the text starts with the space before the last name.
    o[QStringLiteral("KlantNaam")] = naam.trimmed();
    o[QStringLiteral("Adres")] =
        (k.value(QStringLiteral("Straat")).toString() + u' ' + k.value(QStringLiteral("Huisnummer")).toString()).trimmed();
    o[QStringLiteral("Postcode")] = k.value(QStringLiteral("Postcode")).toString();
    o[QStringLiteral("Plaats")] = k.value(QStringLiteral("Plaats")).toString();
    // The agenda line has room for one number: the mobile one goes first, the fixed line is taken
    // when there is none.
    const QString mobiel = k.value(QStringLiteral("Mobiel")).toString();
    o[QStringLiteral("Telefoon")] = mobiel.isEmpty() ? k.value(QStringLiteral("Telefoon")).toString() : mobiel;
}

// Sets the type and, when the table has it, its name and colour. With id 0, as a waiting-list
// entry without a treatment has, those two members keep what they held, or stay absent on a new
// appointment.
void ZetSoort(QJsonObject& o, int typeId)
{
    o[QStringLiteral("BehandelingTypeId")] = typeId;
    for (const TSoort& s : kSoorten)
        if (s.Id == typeId) {
            o[QStringLiteral("Behandeling")] = T(s.Naam);
            o[QStringLiteral("Kleur")] = T(s.Kleur);
        }
}

// Sets place, location and room in one go so that they agree. For kamer, 0 asks for a room to be
// chosen, a negative value means no room, and a positive value is taken as it is.
void ZetPlek(QJsonObject& o, bool aanHuis, int vestiging, int kamer)
{
    o[QStringLiteral("Locatie")] = aanHuis ? QStringLiteral("Ambulant") : QStringLiteral("Praktijk");
    // A home visit drops whatever location and room the request named, since it takes up neither.
    if (aanHuis) {
        vestiging = 0;
        kamer = 0;
    } else if (kamer == 0 && vestiging > 0) {
        kamer = vestiging == 1 ? 11 : 21; // the server picks a free room
    }
    o[QStringLiteral("VestigingId")] = vestiging;
    o[QStringLiteral("VestigingNaam")] = vestiging == 1 ? QStringLiteral("Epe") : vestiging == 2 ? QStringLiteral("Heerde") : QString();
    // A negative choice is stored as id 0, and KamerNaam has already no name for it, so "no room"
    // looks the same as for a home visit.
    o[QStringLiteral("KamerId")] = std::max(kamer, 0);
    o[QStringLiteral("KamerNaam")] = KamerNaam(kamer);
}

// The appointment as the entity set hands it to the editor.
QJsonObject AlsEntiteit(TNepServer& server, const QJsonObject& o)
{
    // Builds the nested form from the flat agenda line: client and treatment as objects with their
    // data, employee, location and room as objects with just an id, and the place in the entity's
    // own words, "loAmbulant" or "loSalon". The caller holds the agenda's lock.
    const int klantId = o.value(QStringLiteral("KlantId")).toInt();
    QJsonObject klant = server.Entiteit(QStringLiteral("Klant"), klantId);
    // Without a register the one name text is split at its first space: "Kees van Dijk" gives
    // first name "Kees" and last name "van Dijk".
    if (klant.isEmpty()) {
        const QString naam = o.value(QStringLiteral("KlantNaam")).toString();
        klant = {{QStringLiteral("Id"), klantId},
                 {QStringLiteral("Voornaam"), naam.section(u' ', 0, 0)},
                 {QStringLiteral("Achternaam"), naam.section(u' ', 1)},
                 {QStringLiteral("Actief"), true}};
    }
    // An id of 0 becomes a JSON null, so the editor sees no location or room on a home visit
    // instead of a reference to a record 0.
    const auto ref = [](int id) { return id > 0 ? QJsonValue(QJsonObject{{QStringLiteral("Id"), id}}) : QJsonValue(); };
    QJsonObject soort;
    // The price follows from the last two digits of the id: type 402 costs 35 + 5 x 2 = 45, and 55
    // at home. An unknown type leaves the object empty, which is sent as null below.
    for (const TSoort& s : kSoorten)
        if (s.Id == o.value(QStringLiteral("BehandelingTypeId")).toInt())
            soort = {{QStringLiteral("Id"), s.Id}, {QStringLiteral("Naam"), T(s.Naam)},
                     {QStringLiteral("DuurMinuten"), s.Duur}, {QStringLiteral("Prijs"), 35.0 + 5 * (s.Id % 100)},
                     {QStringLiteral("PrijsAmbulant"), 45.0 + 5 * (s.Id % 100)}, {QStringLiteral("BtwPercentage"), 21.0},
                     {QStringLiteral("Actief"), true}};
    return {{QStringLiteral("Id"), o.value(QStringLiteral("AfspraakId"))},
            {QStringLiteral("Klant"), klant},
            {QStringLiteral("Medewerker"), ref(o.value(QStringLiteral("MedewerkerId")).toInt())},
            {QStringLiteral("BehandelingType"), soort.isEmpty() ? QJsonValue() : QJsonValue(soort)},
            {QStringLiteral("StartTijd"), o.value(QStringLiteral("StartTijd"))},
            {QStringLiteral("EindTijd"), o.value(QStringLiteral("EindTijd"))},
            {QStringLiteral("Status"), o.value(QStringLiteral("Status"))},
            {QStringLiteral("Locatie"), o.value(QStringLiteral("Locatie")).toString() == u"Ambulant"
                                            ? QStringLiteral("loAmbulant")
                                            : QStringLiteral("loSalon")},
            {QStringLiteral("Notitie"), o.value(QStringLiteral("Notitie"))},
            {QStringLiteral("Vestiging"), ref(o.value(QStringLiteral("VestigingId")).toInt())},
            {QStringLiteral("Kamer"), ref(o.value(QStringLiteral("KamerId")).toInt())},
            {QStringLiteral("ReeksId"), o.value(QStringLiteral("ReeksId"))}};
}

// Builds a waiting-list entry. Here soort is a treatment id, not an index; 0 gives an empty name
// and a length of 0 minutes, which planning the entry raises to a minimum. An invalid vanaf is
// sent as null: the client can come from now on.
QJsonObject WachtItem(int id, const TKlant& k, int soort, int mw, const QDate& vanaf, const char* voorkeur,
                      const char* notitie, const QDate& toegevoegd)
{
    QString soortNaam;
    int duur = 0;
    for (const TSoort& s : kSoorten)
        if (s.Id == soort) {
            soortNaam = T(s.Naam);
            duur = s.Duur;
        }
    QString naamMw;
    for (const TMw& m : kMedewerkers)
        if (m.Id == mw)
            naamMw = T(m.Naam);
    return {{QStringLiteral("Id"), id},
            {QStringLiteral("KlantId"), k.Id},
            {QStringLiteral("KlantNaam"), T(k.Naam)},
            {QStringLiteral("Telefoon"), T(k.Telefoon)},
            {QStringLiteral("BehandelingTypeId"), soort},
            {QStringLiteral("Behandeling"), soortNaam},
            {QStringLiteral("DuurMinuten"), duur},
            {QStringLiteral("MedewerkerId"), mw},
            {QStringLiteral("MedewerkerNaam"), naamMw},
            {QStringLiteral("Toegevoegd"), Tijd(toegevoegd.startOfDay().addSecs(10 * 3600))},
            {QStringLiteral("VanafDatum"), vanaf.isValid() ? QJsonValue(Tijd(vanaf.startOfDay())) : QJsonValue()},
            {QStringLiteral("Voorkeur"), T(voorkeur)},
            {QStringLiteral("Notitie"), T(notitie)}};
}

// A number from the request's body, 0 when the member is absent or not a number. The handlers lean
// on that 0 as "not given", for instance for an employee or a room.
int Getal(const TOpgenomenVerzoek& v, const char* naam) { return v.Json().value(T(naam)).toInt(); }

// The roster's answer to a repeat of a series or a plan's date (the staff
// roster below).
QString Bezwaar(TNepServer& server, TProefRooster& r, const std::vector<QJsonObject>& afspraken, int mw,
                const QDateTime& van, const QDateTime& tot);

// Every agenda write changes the sample agenda, so that a reload shows it.
// A new appointment as "MaakAfspraak" is sent it; answers its id. The
// caller holds the agenda's lock.
int NieuweAfspraak(TNepServer& server, TProefAgenda& a, const QJsonObject& b)
{
    // Books what it is sent: neither the roster nor other appointments are consulted here, so a
    // caller that must respect them asks for the objection first. The sample agenda can therefore
    // hold double bookings made through it.
    QJsonObject o;
    const int id = a.VolgendId++;
    o[QStringLiteral("AfspraakId")] = id;
    const QDateTime start = Lees(b, "StartTijd");
    // The body gives a length instead of an end; 09:00 with DuurMinuten 45 is stored as 09:00 to
    // 09:45. Without a length the end equals the start.
    ZetTijden(o, start, start.addSecs(60 * b.value(QStringLiteral("DuurMinuten")).toInt()));
    ZetKlant(server, o, b.value(QStringLiteral("KlantId")).toInt());
    ZetMedewerker(o, b.value(QStringLiteral("MedewerkerId")).toInt());
    ZetSoort(o, b.value(QStringLiteral("BehandelingTypeId")).toInt());
    ZetPlek(o, b.value(QStringLiteral("Ambulant")).toBool(), b.value(QStringLiteral("VestigingId")).toInt(),
            b.value(QStringLiteral("KamerId")).toInt());
    o[QStringLiteral("Status")] = QStringLiteral("asGepland");
    o[QStringLiteral("Notitie")] = b.value(QStringLiteral("Notitie")).toString();
    o[QStringLiteral("ReeksId")] = 0;
    a.Afspraken.push_back(o);
    return id;
}

// Fills the waiting list and registers the routes that change the agenda, along with the two reads
// that belong to them. ProefAgenda calls it once the roster exists.
void ProefAgendaSchrijven(TNepServer& server, const std::shared_ptr<TProefAgenda>& a)
{
    const QString post = QStringLiteral("POST");
    const QDate vandaag = Klok::Vandaag();
    // A dozen waiting: with and without employee, start days past and future.
    struct TW {
        int Klant, Soort, Mw, VanafDagen; // Soort: index in kSoorten, -1 none
        const char* Voorkeur;
        const char* Notitie;
    };
    const TW wacht[] = {
        {0, 0, 0, 0, "ochtend", ""}, {1, 1, 1, -3, "di/do", "Belt zelf terug"}, {2, 2, 3, 10, "na 15:00", ""},
        {3, 5, 0, -10, "", "Nagel ingegroeid, liefst snel"}, {4, 4, 5, 21, "maandag", ""}, {5, 3, 0, 0, "", ""},
        {6, 0, 2, 4, "vrijdagmiddag", ""}, {7, 1, 0, -1, "ochtend", "Komt met de bus"}, {8, 2, 1, 0, "", ""},
        {9, -1, 0, 0, "maakt niet uit", "Behandeling nog kiezen"}, {0, 3, 4, 30, "na de vakantie", ""},
        {2, 5, 0, 7, "", ""},
    };
    int wid = 0;
    for (const TW& w : wacht) {
        ++wid;
        // Translates the short table: treatment -1 becomes id 0, and 0 days means no start date at
        // all, so the table cannot say "from today". The entries were added on consecutive days,
        // the first 19 days ago and the twelfth 8 days ago.
        a->Wacht.push_back(WachtItem(wid, kKlanten[w.Klant], w.Soort < 0 ? 0 : kSoorten[w.Soort].Id, w.Mw,
                                     w.VanafDagen ? vandaag.addDays(w.VanafDagen) : QDate(), w.Voorkeur, w.Notitie,
                                     vandaag.addDays(-20 + wid)));
    }

    // Registers a POST route below "agenda/" whose handler runs wholly under the agenda's lock. A
    // read therefore never sees a half-made change, and a handler passed in here must not lock
    // Slot itself or call a function that does, because std::mutex cannot be locked twice by one
    // thread.
    const auto schrijf = [&server, a, post](const char* pad, std::function<TNepAntwoord(const TOpgenomenVerzoek&)> doe) {
        server.Route(post, T("agenda/") + T(pad), [a, doe](const TOpgenomenVerzoek& v) {
            std::lock_guard slot(a->Slot);
            return doe(v);
        });
    };
    const auto nietGevonden = [] { return TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("Afspraak niet gevonden")); };

    schrijf("VerplaatsAfspraak", [a, nietGevonden](const TOpgenomenVerzoek& v) {
        QJsonObject* o = Zoek(*a, Getal(v, "AfspraakId"));
        if (!o)
            return nietGevonden();
        Verplaats(*o, v.Json());
        return TNepAntwoord::Leeg(204);
    });
    // Time and employee change within one locked handler, so no other request finds the
    // appointment at the new time with the old employee.
    schrijf("VerplaatsNaarMedewerker", [a, nietGevonden](const TOpgenomenVerzoek& v) {
        QJsonObject* o = Zoek(*a, Getal(v, "AfspraakId"));
        if (!o)
            return nietGevonden();
        Verplaats(*o, v.Json());
        ZetMedewerker(*o, Getal(v, "MedewerkerId"));
        return TNepAntwoord::Leeg(204);
    });
    // The one route that is sent both ends, and so the way to make an appointment longer or
    // shorter; the moves above keep the length.
    schrijf("WijzigTijd", [a, nietGevonden](const TOpgenomenVerzoek& v) {
        QJsonObject* o = Zoek(*a, Getal(v, "AfspraakId"));
        if (!o)
            return nietGevonden();
        ZetTijden(*o, Lees(v.Json(), "NieuweStart"), Lees(v.Json(), "NieuwEind"));
        return TNepAntwoord::Leeg(204);
    });
    // Stores the status text as sent. Setting asGeannuleerd has effects elsewhere: Bezwaar no
    // longer counts the time as taken, the travel days leave the visit out, and a running online
    // booking shows as cancelled.
    schrijf("WijzigStatus", [a, nietGevonden](const TOpgenomenVerzoek& v) {
        QJsonObject* o = Zoek(*a, Getal(v, "AfspraakId"));
        if (!o)
            return nietGevonden();
        (*o)[QStringLiteral("Status")] = v.Json().value(QStringLiteral("NieuweStatus")).toString();
        return TNepAntwoord::Leeg(204);
    });
    schrijf("WijzigKamer", [a, nietGevonden](const TOpgenomenVerzoek& v) {
        QJsonObject* o = Zoek(*a, Getal(v, "AfspraakId"));
        if (!o)
            return nietGevonden();
        const int kamer = Getal(v, "KamerId");
        const int vestiging = o->value(QStringLiteral("VestigingId")).toInt();
        // Room 0 asks for a choice. In Epe that is room 12, where ZetPlek picks 11, so an
        // appointment booked into the first room does change rooms here. A negative id clears the
        // room.
        const int gekozen = kamer == 0 ? (vestiging == 1 ? 12 : 21) : kamer;
        (*o)[QStringLiteral("KamerId")] = std::max(gekozen, 0);
        (*o)[QStringLiteral("KamerNaam")] = KamerNaam(gekozen);
        return TNepAntwoord::Leeg(204);
    });
    schrijf("KopieerAfspraak", [a, nietGevonden](const TOpgenomenVerzoek& v) {
        QJsonObject* o = Zoek(*a, Getal(v, "AfspraakId"));
        if (!o)
            return nietGevonden();
        // A copy by value, so the original keeps its time, status and series while the copy gets
        // its own.
        QJsonObject kopie = *o;
        const QDateTime start = Lees(v.Json(), "NieuweStart");
        ZetTijden(kopie, start, start.addSecs(Lees(*o, "StartTijd").secsTo(Lees(*o, "EindTijd"))));
        // Without an employee in the request the copy stays with the original's.
        if (Getal(v, "MedewerkerId") > 0)
            ZetMedewerker(kopie, Getal(v, "MedewerkerId"));
        const int id = a->VolgendId++;
        kopie[QStringLiteral("AfspraakId")] = id;
        kopie[QStringLiteral("Status")] = QStringLiteral("asGepland");
        // The copy stands outside the series, so cancelling the series from the original on leaves
        // it alone.
        kopie[QStringLiteral("ReeksId")] = 0;
        a->Afspraken.push_back(kopie);
        return TNepAntwoord::Waarde(QByteArray::number(id));
    });
    schrijf("MaakAfspraak", [a, &server](const TOpgenomenVerzoek& v) {
        return TNepAntwoord::Waarde(QByteArray::number(NieuweAfspraak(server, *a, v.Json())));
    });
    // Replaces what the editor can change and leaves status and series as they were. Unlike a
    // move, the length comes from the request's minutes.
    schrijf("WijzigAfspraak", [a, &server, nietGevonden](const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        QJsonObject* o = Zoek(*a, b.value(QStringLiteral("AfspraakId")).toInt());
        if (!o)
            return nietGevonden();
        const QDateTime start = Lees(b, "StartTijd");
        ZetTijden(*o, start, start.addSecs(60 * b.value(QStringLiteral("DuurMinuten")).toInt()));
        ZetKlant(server, *o, b.value(QStringLiteral("KlantId")).toInt());
        ZetMedewerker(*o, b.value(QStringLiteral("MedewerkerId")).toInt());
        ZetSoort(*o, b.value(QStringLiteral("BehandelingTypeId")).toInt());
        // Here 0 and negative differ: with 0 ZetPlek picks a room of the location, while a
        // negative id records that the appointment has none.
        const int kamer = b.value(QStringLiteral("KamerId")).toInt();
        ZetPlek(*o, b.value(QStringLiteral("Ambulant")).toBool(), b.value(QStringLiteral("VestigingId")).toInt(),
                kamer < 0 ? -1 : kamer);
        (*o)[QStringLiteral("Notitie")] = b.value(QStringLiteral("Notitie")).toString();
        return TNepAntwoord::Leeg(204);
    });
    // Weekly repeats. One that the practice or its employee cannot have is
    // skipped, its date named with the reason, one a line.
    schrijf("MaakHerhaling", [a, &server, nietGevonden](const TOpgenomenVerzoek& v) {
        QJsonObject* bron = Zoek(*a, Getal(v, "AfspraakId"));
        if (!bron)
            return nietGevonden();
        int reeks = bron->value(QStringLiteral("ReeksId")).toInt();
        // An appointment without a series starts one and carries its number itself, so that
        // cancelling from it on includes it. The number is given out before the dates are tried
        // and stays also when each of them is skipped.
        if (reeks <= 0) {
            reeks = a->VolgendReeks++;
            (*bron)[QStringLiteral("ReeksId")] = reeks;
        }
        // Copied after the series number is set, so the repeats inherit it, and before the loop,
        // since adding to Afspraken may move the element that bron points to.
        const QJsonObject o = *bron;
        // An interval of 0, or none in the request, counts as weekly; without this bound each
        // repeat would fall on the source's own time.
        const int weken = std::max(Getal(v, "IntervalWeken"), 1);
        const int aantal = Getal(v, "Aantal");
        const QDateTime start = Lees(o, "StartTijd");
        const qint64 duur = start.secsTo(Lees(o, "EindTijd"));
        const int mw = o.value(QStringLiteral("MedewerkerId")).toInt();
        int gemaakt = 0;
        QStringList overgeslagen;
        // Counts the repeats, not the source: Aantal 3 with four weeks between them from 2 March
        // tries 30 March, 27 April and 25 May. A skipped date is not made up for by a later one.
        for (int i = 1; i <= aantal; ++i) {
            // Adding days keeps the clock time, so a repeat of 09:30 stays at 09:30 on the other
            // side of a clock change.
            const QDateTime s = start.addDays(7 * weken * i);
            // Sees the repeats added earlier in this loop as well, as they are in Afspraken by
            // then. The agenda's lock is held here and Bezwaar takes the roster's, which fixes the
            // order of the two for other code.
            const QString bezwaar = Bezwaar(server, *a->Rooster, a->Afspraken, mw, s, s.addSecs(duur));
            if (!bezwaar.isEmpty()) {
                overgeslagen << s.date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" (") + bezwaar + u')';
                continue;
            }
            QJsonObject kopie = o;
            kopie[QStringLiteral("AfspraakId")] = a->VolgendId++;
            kopie[QStringLiteral("Status")] = QStringLiteral("asGepland");
            ZetTijden(kopie, s, s.addSecs(duur));
            a->Afspraken.push_back(kopie);
            ++gemaakt;
        }
        const QJsonObject antwoord{{QStringLiteral("ReeksId"), reeks},
                                   {QStringLiteral("Aangemaakt"), gemaakt},
                                   {QStringLiteral("Overgeslagen"), overgeslagen.join(QStringLiteral("\r\n"))}};
        return TNepAntwoord::Json(200, QJsonDocument(antwoord).toJson(QJsonDocument::Compact));
    });
    // Cancels from the chosen appointment on and answers how many it changed. Earlier ones of the
    // series stay, and those already cancelled are not counted again.
    schrijf("AnnuleerReeks", [a, nietGevonden](const TOpgenomenVerzoek& v) {
        QJsonObject* bron = Zoek(*a, Getal(v, "AfspraakId"));
        if (!bron)
            return nietGevonden();
        const int reeks = bron->value(QStringLiteral("ReeksId")).toInt();
        const QDateTime vanaf = Lees(*bron, "StartTijd");
        int aantal = 0;
        // The test for a positive number matters: 0 marks an appointment without a series, and
        // comparing on 0 would cancel unrelated later appointments.
        for (QJsonObject& o : a->Afspraken)
            if (reeks > 0 && o.value(QStringLiteral("ReeksId")).toInt() == reeks && Lees(o, "StartTijd") >= vanaf &&
                o.value(QStringLiteral("Status")).toString() != u"asGeannuleerd") {
                o[QStringLiteral("Status")] = QStringLiteral("asGeannuleerd");
                ++aantal;
            }
        return TNepAntwoord::Waarde(QByteArray::number(aantal));
    });
    // Registered directly and not through schrijf, as it is a GET, and so it takes the lock
    // itself.
    server.Route(QStringLiteral("GET"), QStringLiteral("agenda/Wachtlijst"), [a](const TOpgenomenVerzoek&) {
        std::lock_guard slot(a->Slot);
        QJsonArray uit;
        for (const QJsonObject& w : a->Wacht)
            uit.append(w);
        return TNepAntwoord::Waarde(QJsonDocument(uit).toJson(QJsonDocument::Compact));
    });
    schrijf("VoegToeAanWachtlijst", [a, &server](const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        QJsonObject regel;
        // A scratch object: ZetKlant also writes address members, which a waiting-list entry does
        // not have, so the three that it needs are copied over from here.
        ZetKlant(server, regel, b.value(QStringLiteral("KlantId")).toInt());
        // The first sample client merely fills the parameter; id, name and phone are overwritten
        // in the next lines.
        QJsonObject w = WachtItem(a->VolgendWacht++, kKlanten[0], b.value(QStringLiteral("BehandelingTypeId")).toInt(),
                                  b.value(QStringLiteral("MedewerkerId")).toInt(), QDate(), "", "", Klok::Vandaag());
        w[QStringLiteral("KlantId")] = regel.value(QStringLiteral("KlantId"));
        w[QStringLiteral("KlantNaam")] = regel.value(QStringLiteral("KlantNaam"));
        w[QStringLiteral("Telefoon")] = regel.value(QStringLiteral("Telefoon"));
        const QDateTime vanaf = Lees(b, "VanafDatum");
        // A date in or before 1900 counts as not given, which covers the zero date 1899-12-30 that
        // stands for "no time" here; the entry then keeps its null.
        if (vanaf.isValid() && vanaf.date().year() > 1900)
            w[QStringLiteral("VanafDatum")] = Tijd(vanaf);
        w[QStringLiteral("Voorkeur")] = b.value(QStringLiteral("Voorkeur")).toString();
        w[QStringLiteral("Notitie")] = b.value(QStringLiteral("Notitie")).toString();
        a->Wacht.push_back(w);
        return TNepAntwoord::Waarde(QByteArray::number(w.value(QStringLiteral("Id")).toInt()));
    });
    // Removing an id that is no longer on the list also answers 204, so a repeated request does no
    // harm.
    schrijf("VerwijderUitWachtlijst", [a](const TOpgenomenVerzoek& v) {
        const int id = Getal(v, "Id");
        std::erase_if(a->Wacht, [id](const QJsonObject& w) { return w.value(QStringLiteral("Id")).toInt() == id; });
        return TNepAntwoord::Leeg(204);
    });
    // Planning an entry makes the appointment and takes the entry off the list.
    schrijf("PlanUitWachtlijst", [a, &server](const TOpgenomenVerzoek& v) {
        const int id = Getal(v, "Id");
        const auto it = std::find_if(a->Wacht.begin(), a->Wacht.end(),
                                     [id](const QJsonObject& w) { return w.value(QStringLiteral("Id")).toInt() == id; });
        if (it == a->Wacht.end())
            return TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("Staat niet meer op de wachtlijst"));
        const QJsonObject w = *it;
        int mw = Getal(v, "MedewerkerId");
        // The employee chosen in the request goes before the one the client asked for. When
        // neither is known the request is refused before an id is used or the entry touched, so
        // the client stays on the list.
        if (mw <= 0)
            mw = w.value(QStringLiteral("MedewerkerId")).toInt();
        if (mw <= 0)
            return TNepAntwoord::Fout(400, QStringLiteral("Fout"), QStringLiteral("Kies een medewerker"));
        QJsonObject o;
        const int afspraak = a->VolgendId++;
        o[QStringLiteral("AfspraakId")] = afspraak;
        const QDateTime start = Lees(v.Json(), "StartTijd");
        // An entry without a treatment has a length of 0; it gets a quarter of an hour so that the
        // appointment shows up with a height. Longer entries keep their own length.
        ZetTijden(o, start, start.addSecs(60 * std::max(w.value(QStringLiteral("DuurMinuten")).toInt(), 15)));
        ZetKlant(server, o, w.value(QStringLiteral("KlantId")).toInt());
        ZetMedewerker(o, mw);
        ZetSoort(o, w.value(QStringLiteral("BehandelingTypeId")).toInt());
        // The request names no location, so it follows from the employee along the same line as
        // InEpe: 4 and 5 in Heerde, others in Epe. Room 0 lets ZetPlek choose, giving 21 or 11.
        ZetPlek(o, false, mw == 4 || mw == 5 ? 2 : 1, 0);
        o[QStringLiteral("Status")] = QStringLiteral("asGepland");
        o[QStringLiteral("Notitie")] = w.value(QStringLiteral("Notitie")).toString();
        o[QStringLiteral("ReeksId")] = 0;
        a->Afspraken.push_back(o);
        // Comes last because w was read from this entry; the iterator still holds, as the
        // appointment was added to another vector.
        a->Wacht.erase(it);
        return TNepAntwoord::Waarde(QByteArray::number(afspraak));
    });
    // The editor reads one appointment from the entity set.
    server.Route(QStringLiteral("GET"), QStringLiteral("Afspraak"), [a, &server](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(a->Slot);
        const QString filter = v.QueryWaarde(QStringLiteral("$filter"));
        // Takes the number from the filter text: "Id eq 5003 and ..." gives 5003. A filter without
        // "Id eq " gives 0, which no appointment has, and so an empty list.
        const int id = filter.section(QStringLiteral("Id eq "), 1).section(u' ', 0, 0).toInt();
        QJsonArray uit;
        if (const QJsonObject* o = Zoek(*a, id))
            uit.append(AlsEntiteit(server, *o));
        return TNepAntwoord::Waarde(QJsonDocument(uit).toJson(QJsonDocument::Compact));
    });
}

// ---- travel of home visits ----

// Where the sample's places lie, in km east and north of Epe.
struct TPlaats {
    const char* Naam;
    double Oost, Noord;
};
// Place names are compared exactly with a client's place. One that is not in this table makes the
// visit a stop with "Adres niet gevonden" and no ride, so a new sample place needs a row here.
const TPlaats kPlaatsen[] = {{"Epe", 0, 0},        {"Vaassen", -0.7, -6.7},  {"Emst", -0.7, -3.3},
                             {"Heerde", 4.2, 4.1}, {"Wapenveld", 6.3, 9.0}, {"Apeldoorn", -0.7, -15.4},
                             {"Zwolle", 7.8, 18.0}};
// A street the route planner cannot find: rides to and from it are
// estimated as the crow flies x 1.3, as the travel register explains.
const char* const kZonderRoute = "Zuiderzeestraat 9";

// An address with its place. Tekst is both what a stop shows and the key under which the route
// planner remembers an address.
struct TPlek {
    QString Adres, Plaats;
    QString Tekst() const { return Adres + QStringLiteral(", ") + Plaats; }
};

// One ride; the default of 0 km and 0 minutes stands for staying at the same address.
struct TRit {
    double Km = 0;
    int Minuten = 0;
    bool Geschat = false;
};

// Answers nullptr for an unknown place. Rit dereferences the result without asking, so Reisdag
// tests a visit's place with this first.
const TPlaats* ZoekPlaats(const QString& naam)
{
    for (const TPlaats& p : kPlaatsen)
        if (naam == T(p.Naam))
            return &p;
    return nullptr;
}

// By road a quarter longer than as the crow flies, at about 50 km/h plus
// parking; within one place a short ride.
TRit Rit(const TPlek& van, const TPlek& naar)
{
    // Both places must be in kPlaatsen. The pointers can be compared as places, since each points
    // at the one row of its table.
    const TPlaats* a = ZoekPlaats(van.Plaats);
    const TPlaats* b = ZoekPlaats(naar.Plaats);
    if (van.Adres == naar.Adres && a == b)
        return {};
    // Two addresses in one place have no distance between them in the table and count as 1.5 km
    // apart.
    const double recht = a == b ? 1.5 : std::hypot(a->Oost - b->Oost, a->Noord - b->Noord);
    TRit r;
    r.Geschat = van.Adres == T(kZonderRoute) || naar.Adres == T(kZonderRoute);
    // The factors 12.5 and 13 are 1.25 and 1.3 times ten, so that rounding leaves tenths of a
    // kilometre. Epe to Heerde is 5.87 km straight, 73.4 rounded to 73 and so 7.3 km; 7.3 x 1.2
    // rounds to 9, plus 3 makes 12 minutes. Estimated, the same distance gives 7.6 km.
    r.Km = std::round(recht * (r.Geschat ? 13 : 12.5)) / 10;
    r.Minuten = int(std::lround(r.Km * 1.2)) + 3;
    return r;
}

// A stop without a ride; ZetRit adds one where there is a ride, and visits overwrite AfspraakId
// and Tijd. What is left at its default marks the practice's own stops.
QJsonObject Stop(int volgorde, const QString& soort, const QString& omschrijving, const QString& adres)
{
    return {{QStringLiteral("Volgorde"), volgorde},
            {QStringLiteral("Soort"), soort},
            {QStringLiteral("AfspraakId"), 0},
            // no time of its own: the server's zero date
            {QStringLiteral("Tijd"), QStringLiteral("1899-12-30T00:00:00")},
            {QStringLiteral("Omschrijving"), omschrijving},
            {QStringLiteral("Adres"), adres},
            {QStringLiteral("Km"), 0.0},
            {QStringLiteral("Minuten"), 0},
            {QStringLiteral("Geschat"), false},
            {QStringLiteral("Melding"), QString()}};
}

// The ride is stored on the stop where it ends, so the departure stop keeps its zeros.
void ZetRit(QJsonObject& stop, const TRit& r)
{
    stop[QStringLiteral("Km")] = r.Km;
    stop[QStringLiteral("Minuten")] = r.Minuten;
    stop[QStringLiteral("Geschat")] = r.Geschat;
}

// One travel day of an employee: from the practice along the home visits
// in time order and back. Every stop carries the ride from the previous
// address; the day's totals are the sum of its rides. A visit without a
// known address gets a message and no ride; the next ride starts from
// the address before it.
QJsonObject Reisdag(const QDate& dag, const std::vector<const QJsonObject*>& bezoeken, QStringList& adressen)
{
    // Expects at least one visit, all of one employee and day and sorted by start; employee and
    // practice are taken from the first. Known addresses are added to adressen for the caller, who
    // decides whether the route planner has to wait.
    const int mw = bezoeken.front()->value(QStringLiteral("MedewerkerId")).toInt();
    const TPlek praktijk = InEpe(mw) ? TPlek{QStringLiteral("Hoofdstraat 12"), QStringLiteral("Epe")}
                                     : TPlek{QStringLiteral("Dorpsstraat 3"), QStringLiteral("Heerde")};
    const QString praktijkNaam = QStringLiteral("Praktijk ") + praktijk.Plaats;
    QJsonArray stops{Stop(0, QStringLiteral("vertrek"), praktijkNaam, praktijk.Tekst())};
    TPlek hier = praktijk;
    double km = 0;
    int minuten = 0;
    bool geschat = false;
    bool onvolledig = false;
    for (const QJsonObject* o : bezoeken) {
        const TPlek daar{o->value(QStringLiteral("Adres")).toString(), o->value(QStringLiteral("Plaats")).toString()};
        const QString klant = o->value(QStringLiteral("KlantNaam")).toString();
        // Known means an address is filled in and its place is in the table; otherwise Rit could
        // not be called.
        const bool bekend = !daar.Adres.isEmpty() && ZoekPlaats(daar.Plaats);
        QJsonObject stop = Stop(int(stops.size()), QStringLiteral("aanhuis"), klant, bekend ? daar.Tekst() : daar.Adres);
        stop[QStringLiteral("AfspraakId")] = o->value(QStringLiteral("AfspraakId")).toInt();
        stop[QStringLiteral("Tijd")] = o->value(QStringLiteral("StartTijd")).toString();
        if (bekend) {
            const TRit r = Rit(hier, daar);
            ZetRit(stop, r);
            km += r.Km;
            minuten += r.Minuten;
            geschat = geschat || r.Geschat;
            // Moves on just for a known address. A visit that cannot be placed leaves the starting
            // point where it was, so the next ride skips over it.
            hier = daar;
            adressen << daar.Tekst();
        } else {
            stop[QStringLiteral("Melding")] =
                daar.Adres.isEmpty() ? QStringLiteral("Adres ontbreekt") : QStringLiteral("Adres niet gevonden");
            onvolledig = true;
        }
        stops.append(stop);
    }
    // When no visit had a usable address the employee is still at the practice, and a ride back
    // would be one from the practice to itself; the day then ends without a return stop and with
    // totals of 0.
    if (hier.Tekst() != praktijk.Tekst()) {
        QJsonObject terug = Stop(int(stops.size()), QStringLiteral("terug"), praktijkNaam, praktijk.Tekst());
        const TRit r = Rit(hier, praktijk);
        ZetRit(terug, r);
        km += r.Km;
        minuten += r.Minuten;
        geschat = geschat || r.Geschat;
        stops.append(terug);
    }
    // Sums of tenths pick up binary noise, hence the second rounding. A day with one visit to
    // Molenstraat 8 in Vaassen from Epe is 8.4 km and 13 minutes each way, so 16.8 km and 26
    // minutes in total.
    return {{QStringLiteral("Datum"), dag.startOfDay().toString(Qt::ISODate)},
            {QStringLiteral("MedewerkerId"), mw},
            {QStringLiteral("MedewerkerNaam"), bezoeken.front()->value(QStringLiteral("MedewerkerNaam")).toString()},
            {QStringLiteral("TotaalKm"), std::round(km * 10) / 10},
            {QStringLiteral("TotaalMinuten"), minuten},
            {QStringLiteral("Geschat"), geschat},
            {QStringLiteral("Melding"), onvolledig ? QStringLiteral("Route onvolledig") : QString()},
            {QStringLiteral("Stops"), stops}};
}

// The travel days of the home visits that are not cancelled, per day and
// employee, as both the agenda (a line per visit, kilometres per day) and
// the travel register read them. Days are ordered by date, then employee.
void ProefReisOpzet(TNepServer& server, const std::shared_ptr<TProefAgenda>& a)
{
    TNepServer* s = &server;
    server.Route(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"), [a, s](const TOpgenomenVerzoek& v) {
        const QDate van = LeesDatum(v, "VanDatum");
        const QDate tot = LeesDatum(v, "TotDatum");
        const int mw = v.QueryWaarde(QStringLiteral("MedewerkerId")).toInt();
        QJsonArray dagen;
        bool nieuw = false;
        {
            // The lock covers the reading and reckoning and ends with this block, so that the two
            // seconds of waiting below do not hold up other agenda requests.
            std::lock_guard slot(a->Slot);
            // the visits ride to their clients as the register has them now
            std::vector<QJsonObject> bezoekenMetKlant;
            for (const QJsonObject& o : a->Afspraken) {
                const QDate d = Lees(o, "StartTijd").date();
                const int wie = o.value(QStringLiteral("MedewerkerId")).toInt();
                // The end date is not included: a request for one day sends the next day as
                // TotDatum. An employee of 0 or none asks for everybody.
                if (o.value(QStringLiteral("Locatie")).toString() == u"Ambulant" &&
                    o.value(QStringLiteral("Status")).toString() != u"asGeannuleerd" && d >= van && d < tot &&
                    (mw <= 0 || wie == mw)) {
                    bezoekenMetKlant.push_back(o);
                    if (const int klant = o.value(QStringLiteral("KlantId")).toInt(); klant > 0)
                        ZetKlant(*s, bezoekenMetKlant.back(), klant);
                }
            }
            // The sorted key of date and employee gives the days their order. The map holds
            // pointers into bezoekenMetKlant, so that vector has to be complete before this point.
            std::map<std::pair<QDate, int>, std::vector<const QJsonObject*>> perDag;
            for (const QJsonObject& o : bezoekenMetKlant)
                perDag[{Lees(o, "StartTijd").date(), o.value(QStringLiteral("MedewerkerId")).toInt()}].push_back(&o);
            QStringList adressen;
            for (auto& [sleutel, bezoeken] : perDag) {
                // Visits with the same start keep the order they have in the agenda, so a repeated
                // request gives the same route.
                std::stable_sort(bezoeken.begin(), bezoeken.end(), [](const QJsonObject* x, const QJsonObject* y) {
                    return Lees(*x, "StartTijd") < Lees(*y, "StartTijd");
                });
                dagen.append(Reisdag(sleutel.first, bezoeken, adressen));
            }
            // The insertion stands before the "or" on purpose: the other way round, the first new
            // address would make the rest be skipped and they would count as new again next time.
            for (const QString& adres : adressen)
                nieuw = a->BekendeAdressen.insert(adres).second || nieuw;
        }
        // The route planner takes its time the first time it meets an address.
        if (nieuw)
            s->Wacht(2000);
        return TNepAntwoord::Waarde(QJsonDocument(dagen).toJson(QJsonDocument::Compact));
    });
}

// ---- the staff roster and blocks ----

// A roster time in minutes of the day: "09:30" is 570, and "24:00" ends
// the day, so that a night shift can run to midnight; -1 when no time.
int KlokMinuut(const QString& tekst)
{
    // Anything but two whole numbers around one colon is refused, as is a minute above 59. The
    // upper bound lets 24:00 through as 1440 and stops 24:01.
    const QStringList d = tekst.trimmed().split(u':');
    bool uurGoed = false, minuutGoed = false;
    const int uur = d.size() == 2 ? d[0].toInt(&uurGoed) : -1;
    const int minuut = d.size() == 2 ? d[1].toInt(&minuutGoed) : -1;
    if (!uurGoed || !minuutGoed || uur < 0 || minuut < 0 || minuut > 59 || uur * 60 + minuut > 24 * 60)
        return -1;
    return uur * 60 + minuut;
}

struct TBlok {
    int Van, Tot; // minutes of the day, [Van, Tot)
};

// The time blocks of a roster text ("09:00-12:30;13:00-17:00"), in order.
std::vector<TBlok> Blokken(const QString& tekst)
{
    std::vector<TBlok> uit;
    // Blocks that cannot be read or do not run forward are dropped. "22:00-02:00" yields nothing,
    // so a night shift is written as one block to 24:00 and another from 00:00 on the next date.
    for (const QString& b : tekst.split(u';', Qt::SkipEmptyParts)) {
        const int van = KlokMinuut(b.section(u'-', 0, 0)), tot = KlokMinuut(b.section(u'-', 1));
        if (van >= 0 && tot > van)
            uit.push_back({van, tot});
    }
    // The gaps that Onbeschikbaar greys are found by walking from block to block, which needs them
    // in order of start.
    std::sort(uit.begin(), uit.end(), [](const TBlok& x, const TBlok& y) { return x.Van < y.Van; });
    return uit;
}

// The minutes of a day at work: in a work block and not on a break. A
// fixed day's break lies between its blocks, a deviating day's may lie
// inside one; either way it is not worked.
std::vector<bool> Gewerkt(const TRoosterTijden& t)
{
    // One flag per minute of the day. Blokken lets through just 0 <= Van < Tot <= 1440, so the
    // fills stay within the vector.
    std::vector<bool> uit(24 * 60, false);
    for (const TBlok& b : Blokken(t.Werk))
        std::fill(uit.begin() + b.Van, uit.begin() + b.Tot, true);
    // Breaks are taken out after the work is put in; in the other order a work block would cover
    // them again. "12:00-20:00" with a break "16:00-16:30" leaves 480 - 30 = 450 minutes.
    for (const TBlok& b : Blokken(t.Pauze))
        std::fill(uit.begin() + b.Van, uit.begin() + b.Tot, false);
    return uit;
}

// The minute of the day a moment of that day falls on; its end is 24:00.
int MinuutVanDag(const QDate& d, const QDateTime& t)
{
    // Moments outside the day are clamped to 0 and 1440, so the result can serve as the begin or
    // end position in the vector that Gewerkt answers.
    if (t >= d.addDays(1).startOfDay())
        return 24 * 60;
    if (t <= d.startOfDay())
        return 0;
    return t.time().hour() * 60 + t.time().minute();
}

QDateTime OpMinuut(const QDate& d, int minuut)
{
    // The way back from MinuutVanDag. QTime has no 24:00, so the end of the day is written as the
    // start of the next one.
    return minuut >= 24 * 60 ? d.addDays(1).startOfDay() : QDateTime(d, QTime(minuut / 60, minuut % 60));
}

// A time of day as the master data writes it: "9:00", "09:00", "9:00:00".
QTime LeesKloktijd(const QString& tekst)
{
    // Tries the forms one by one and takes the first that fits the whole text. When none does the
    // QTime is invalid, which VastVan takes as a day not worked.
    for (const char* vorm : {"HH:mm", "H:mm", "HH:mm:ss", "H:mm:ss"})
        if (const QTime t = QTime::fromString(tekst.trimmed(), QString::fromLatin1(vorm)); t.isValid())
            return t;
    return {};
}

// A record holds its employee either as an object with an Id or as a reference such as
// "Medewerker(3)", from which the text between the brackets is read. With neither the answer is 0,
// which is nobody's id.
int MedewerkerVan(const QJsonObject& o)
{
    if (o.value(QStringLiteral("Medewerker")).isObject())
        return o.value(QStringLiteral("Medewerker")).toObject().value(QStringLiteral("Id")).toInt();
    const QString ref = o.value(QStringLiteral("Medewerker@xdata.ref")).toString();
    return ref.section(u'(', 1).section(u')', 0, 0).toInt();
}

// An employee's fixed day: the master data's working hours of that weekday
// (works, start, end) are the one source of when; the roster adds its break
// and online hours, and its own split of the day while that spans the same
// hours.
TRoosterTijden VastVan(const TNepServer& server, const TProefRooster& r, int mw, int dag)
{
    QJsonObject w;
    // Reads the whole set on each call, so hours changed in the master data count at once. When an
    // employee has several records for a weekday the last one is used.
    for (const QJsonObject& o : server.Entiteiten(QStringLiteral("Werktijd")))
        if (MedewerkerVan(o) == mw && o.value(QStringLiteral("DagVanWeek")).toInt() == dag)
            w = o;
    const QTime van = LeesKloktijd(w.value(QStringLiteral("StartTijd")).toString());
    const QTime tot = LeesKloktijd(w.value(QStringLiteral("EindTijd")).toString());
    // A day that is not worked, has an unreadable time or does not run forward answers four empty
    // texts, which the rest of the roster reads as a day off. The breaks and online hours in Vast
    // then play no part.
    if (!w.value(QStringLiteral("Werkt")).toBool() || !van.isValid() || !tot.isValid() || van >= tot)
        return {};
    const auto k = [](const QTime& t) { return t.toString(QStringLiteral("HH:mm")); };
    TRoosterTijden t;
    // The caller holds the roster's lock, as this reads Vast. The remark is cleared because
    // remarks belong to a date and not to a weekday.
    if (const auto extra = r.Vast.find({mw, dag}); extra != r.Vast.end()) {
        t = extra->second;
        t.Opmerking.clear();
        // Compares the outer ends of the roster's split with the master data.
        // "09:00-12:30;13:00-17:00" is kept while the hours are 9:00 to 17:00, since k writes the
        // master's times with two digits before comparing.
        const QStringList blokken = t.Werk.split(u';', Qt::SkipEmptyParts);
        if (!blokken.isEmpty() && blokken.first().section(u'-', 0, 0).trimmed() == k(van) &&
            blokken.last().section(u'-', 1).trimmed() == k(tot))
            return t;
    }
    // the day from start to end, split by the breaks that lie inside it
    QStringList werk, pauzes;
    // The hours have changed or the roster has no split. With 08:00 to 16:00 and a break
    // "12:30-13:00" the loop makes "08:00-12:30" and the line after it "13:00-16:00".
    QTime begin = van;
    for (const QString& p : t.Pauze.split(u';', Qt::SkipEmptyParts)) {
        const QTime pv = LeesKloktijd(p.section(u'-', 0, 0)), pt = LeesKloktijd(p.section(u'-', 1));
        // A break counts when it lies strictly between what has been handled and the end of the
        // day. One that touches either edge or falls outside is left out of both the split and the
        // breaks, so no empty block arises.
        if (pv.isValid() && pt.isValid() && pv > begin && pt < tot) {
            werk << k(begin) + u'-' + k(pv);
            pauzes << k(pv) + u'-' + k(pt);
            begin = pt;
        }
    }
    werk << k(begin) + u'-' + k(tot);
    t.Werk = werk.join(u';');
    t.Pauze = pauzes.join(u';');
    return t;
}

// One employee's roster on a date: the day's deviation, else the fixed day.
TRoosterTijden DagRooster(const TNepServer& server, const TProefRooster& r, int mw, const QDate& d)
{
    // A deviation stands for the whole day and nothing of the fixed day is mixed in: one with an
    // empty Werk is a day off, also on a normal working day. The caller holds the roster's lock.
    const auto af = r.Afwijking.find({mw, d});
    return af != r.Afwijking.end() ? af->second : VastVan(server, r, mw, d.dayOfWeek());
}

// Why nobody can be booked in a period, the most decisive first.
enum class TWaarom { Gesloten, Vrij, BuitenWerktijd, Pauze, Afwezig };

// A period in which an employee cannot be booked, cut to a single day; a vacation of a week comes
// as one of these per day. The agenda is sent Reden, while Bezwaar picks by Waarom.
struct TOnbeschikbaar {
    QDateTime Van, Tot;
    QString Reden;
    TWaarom Waarom;
};

// What the agenda greys for an employee on a day: the hours the roster of
// that day (its deviation included) has no work, its breaks, and the
// blocked times of the employee and of the whole practice; employee 0 gets
// the practice's only. The caller holds the roster's lock.
std::vector<TOnbeschikbaar> Onbeschikbaar(const TNepServer& server, const TProefRooster& r,
                                          const std::vector<QJsonObject>& blokkades, int mw, const QDate& d)
{
    std::vector<TOnbeschikbaar> uit;
    const QDateTime begin = d.startOfDay(), einde = d.addDays(1).startOfDay();
    // Employee 0 stands for the practice as a whole, which has no roster of its own, so that
    // question skips to the blocked times.
    if (mw > 0) {
        const TRoosterTijden t = DagRooster(server, r, mw, d);
        const std::vector<TBlok> werk = Blokken(t.Werk), pauzes = Blokken(t.Pauze);
        // A day off names why, so the agenda's question never ends in "()".
        if (werk.empty())
            uit.push_back({begin, einde, t.Opmerking.isEmpty() ? QStringLiteral("niet ingeroosterd") : t.Opmerking,
                           TWaarom::Vrij});
        // before, between and after the work blocks; a gap that is the break
        // is greyed as the break
        const auto gat = [&](int van, int tot) {
            // A gap between two work blocks that equals a break is left to the loop over the
            // breaks below; without this test the same half hour would be listed twice with
            // different reasons.
            const bool pauze =
                std::any_of(pauzes.begin(), pauzes.end(), [&](const TBlok& p) { return p.Van == van && p.Tot == tot; });
            if (van < tot && !pauze)
                uit.push_back({OpMinuut(d, van), OpMinuut(d, tot), QStringLiteral("buiten werktijd"), TWaarom::BuitenWerktijd});
        };
        // With work "09:00-12:30;13:00-17:00" and the break between them, the walk gives
        // 00:00-09:00 and 17:00-24:00 as outside working hours, passes over 12:30-13:00, and the
        // breaks add that as lunch.
        int vanaf = 0;
        for (const TBlok& b : werk) {
            gat(vanaf, b.Van);
            // The larger of the two keeps the walk from going back when a block lies inside an
            // earlier one, which would grey worked time.
            vanaf = std::max(vanaf, b.Tot);
        }
        // A day without work blocks has already been greyed from begin to end, so neither gaps nor
        // breaks are added to it.
        if (!werk.empty()) {
            gat(vanaf, 24 * 60);
            for (const TBlok& p : pauzes)
                uit.push_back({OpMinuut(d, p.Van), OpMinuut(d, p.Tot), QStringLiteral("Lunch"), TWaarom::Pauze});
        }
    }
    for (const QJsonObject& b : blokkades) {
        const QString ref = b.value(QStringLiteral("Medewerker@xdata.ref")).toString();
        // A block without a reference is the practice's and holds for each employee; one with a
        // reference holds for that employee alone and is left out for employee 0.
        if (!ref.isEmpty() && (mw == 0 || ref != QStringLiteral("Medewerker(%1)").arg(mw)))
            continue;
        const QDateTime bv = QDateTime::fromString(b.value(QStringLiteral("StartTijd")).toString(), Qt::ISODate);
        const QDateTime bt = QDateTime::fromString(b.value(QStringLiteral("EindTijd")).toString(), Qt::ISODate);
        // Touching is not overlapping: a block that ends at midnight does not reach into the day
        // that starts there.
        if (!(bv < einde && bt > begin))
            continue;
        const QString reden = b.value(QStringLiteral("Reden")).toString();
        // Cut to this day, so a block over several days never reports time of a neighbouring day.
        // Without a reason its kind is shown instead.
        uit.push_back({std::max(bv, begin), std::min(bt, einde),
                       reden.isEmpty() ? b.value(QStringLiteral("Soort")).toString() : reden,
                       ref.isEmpty() ? TWaarom::Gesloten : TWaarom::Afwezig});
    }
    return uit;
}

// Why the employee cannot have an appointment on [van, tot), as a skipped
// repeat of a series or date of a treatment plan names it: the practice
// closed, off the roster, on a break, absent, or another appointment there;
// empty when it can be planned. The caller holds the agenda's lock; the
// roster's is taken here.
QString Bezwaar(TNepServer& server, TProefRooster& r, const std::vector<QJsonObject>& afspraken, int mw,
                const QDateTime& van, const QDateTime& tot)
{
    const std::vector<QJsonObject> blokkades = server.Entiteiten(QStringLiteral("Blokkade"));
    std::vector<TOnbeschikbaar> vakken;
    {
        // Held just while the roster is read. Handlers come here with the agenda's lock, so roster
        // code must not ask for the agenda's lock while it holds this one, or two requests could
        // wait for each other.
        std::lock_guard slot(r.Slot);
        // The second taken off keeps an appointment that ends at midnight sharp out of the next
        // day. One from 23:00 to 00:30 is tested against both days' rosters.
        for (QDate d = van.date(); d.isValid() && d <= tot.addSecs(-1).date(); d = d.addDays(1))
            for (const TOnbeschikbaar& o : Onbeschikbaar(server, r, blokkades, mw, d))
                vakken.push_back(o);
    }
    // The reasons form the outer loop, so the more decisive one is named even when a lesser one
    // comes earlier in the day: on a closed day that is also somebody's day off, the answer is
    // that the practice is closed.
    for (const TWaarom waarom :
         {TWaarom::Gesloten, TWaarom::Vrij, TWaarom::BuitenWerktijd, TWaarom::Pauze, TWaarom::Afwezig})
        for (const TOnbeschikbaar& o : vakken) {
            // Half-open on both sides, so an appointment may start the minute a break ends.
            if (o.Waarom != waarom || !(o.Van < tot && van < o.Tot))
                continue;
            switch (waarom) {
            case TWaarom::Gesloten:
                // A block whose reason already says that the practice is closed, in whatever case,
                // is named once and not as "praktijk gesloten: Praktijk gesloten".
                return o.Reden.isEmpty() || o.Reden.compare(u"praktijk gesloten", Qt::CaseInsensitive) == 0
                           ? QStringLiteral("praktijk gesloten")
                           : QStringLiteral("praktijk gesloten: ") + o.Reden;
            case TWaarom::Vrij:
                return o.Reden == u"niet ingeroosterd" ? o.Reden : QStringLiteral("niet ingeroosterd: ") + o.Reden;
            case TWaarom::BuitenWerktijd:
                return QStringLiteral("buiten werktijd");
            case TWaarom::Pauze:
                return QStringLiteral("pauze");
            case TWaarom::Afwezig:
                return QStringLiteral("afwezig: ") + o.Reden;
            }
        }
    // Other appointments come after the roster's reasons. Cancelled ones leave their time free,
    // and two that follow each other directly do not clash.
    for (const QJsonObject& o : afspraken)
        if (o.value(QStringLiteral("MedewerkerId")).toInt() == mw &&
            o.value(QStringLiteral("Status")).toString() != u"asGeannuleerd" && Lees(o, "StartTijd") < tot &&
            van < Lees(o, "EindTijd")) {
            QJsonObject bezet = o; // its client as the register has it now
            ZetKlant(server, bezet, o.value(QStringLiteral("KlantId")).toInt());
            return QStringLiteral("bezet: ") + bezet.value(QStringLiteral("KlantNaam")).toString();
        }
    return {};
}

// A fixed day set in the roster is the master data's working hours of that
// weekday from then on: works, from the first block's start to the last's end.
void ZetWerktijd(TNepServer& server, int mw, int dag, const QString& werk)
{
    const QStringList blokken = werk.split(u';', Qt::SkipEmptyParts);
    // The set is read as a whole, changed in this copy and set again below, so the records of
    // other employees and days have to stay in the list.
    std::vector<QJsonObject> lijst = server.Entiteiten(QStringLiteral("Werktijd"));
    QJsonObject* w = nullptr;
    int id = 0;
    for (QJsonObject& o : lijst) {
        id = std::max(id, o.value(QStringLiteral("Id")).toInt());
        if (MedewerkerVan(o) == mw && o.value(QStringLiteral("DagVanWeek")).toInt() == dag)
            w = &o;
    }
    // No record for this weekday yet: one is added with the next free id. The pointer is taken
    // after adding, since an element's address may change when the vector grows.
    if (!w) {
        lijst.push_back({{QStringLiteral("Id"), id + 1},
                         {QStringLiteral("Medewerker@xdata.ref"), QStringLiteral("Medewerker(%1)").arg(mw)},
                         {QStringLiteral("DagVanWeek"), dag}});
        w = &lijst.back();
    }
    (*w)[QStringLiteral("Werkt")] = !blokken.isEmpty();
    // For a day off Werkt alone becomes false; the old times stay in the record, where VastVan no
    // longer looks at them.
    if (!blokken.isEmpty()) {
        (*w)[QStringLiteral("StartTijd")] = blokken.first().section(u'-', 0, 0).trimmed();
        (*w)[QStringLiteral("EindTijd")] = blokken.last().section(u'-', 1).trimmed();
    }
    server.ZetEntiteiten(QStringLiteral("Werktijd"), lijst);
}

// Every employee works Monday to Friday (Bo Balie not on Wednesday, Sanne
// only mornings on Friday, online only until noon); a few days deviate
// (Bram Beheer's night shift runs past midnight into Saturday); a practice
// holiday, a vacation of several days and a handful of short blocks.
std::shared_ptr<TProefRooster> ProefRoosterOpzet(TNepServer& server, const QDate& maandag)
{
    // Builds the roster, sets the blocked times as the entity set "Blokkade" and registers the
    // roster's routes and the greying of the agenda. It runs before the bookings are made up,
    // which read both.
    auto r = std::make_shared<TProefRooster>();
    for (const TMw& m : kMedewerkers)
        for (int dag = 1; dag <= 5; ++dag) {
            if (m.Id == 4 && dag == 3)
                continue;
            // The empty second text means online during the working hours; "-" for employee 2
            // below means never online.
            TRoosterTijden t{QStringLiteral("09:00-12:30;13:00-17:00"), QString(), QStringLiteral("12:30-13:00"), {}};
            if (m.Id == 5 && dag == 5)
                t = {QStringLiteral("08:30-12:30"), QStringLiteral("08:30-11:00"), QString(), {}};
            if (m.Id == 2)
                t.Online = QStringLiteral("-");
            r->Vast[{m.Id, dag}] = t;
        }
    r->Afwijking[{3, maandag.addDays(3)}] = {QStringLiteral("12:00-20:00"), QStringLiteral("17:00-20:00"),
                                              QStringLiteral("16:00-16:30"), QStringLiteral("avondopening")};
    r->Afwijking[{1, maandag.addDays(1)}] = {QStringLiteral("09:00-13:00"), QStringLiteral("-"), QString(),
                                              QStringLiteral("middag cursus")};
    r->Afwijking[{5, maandag.addDays(12)}] = {QString(), QString(), QString(), QStringLiteral("ruilt met Mila")};
    // These two entries are one night shift: Friday until 24:00 and Saturday from 00:00 to 01:00.
    // Together they cover the sample visit of Friday 23:00 that lasts 90 minutes; shortening
    // either one puts it outside working hours.
    r->Afwijking[{2, maandag.addDays(4)}] = {QStringLiteral("12:00-16:00;22:30-24:00"), QStringLiteral("-"), QString(),
                                              QStringLiteral("nachtdienst verpleeghuis")};
    r->Afwijking[{2, maandag.addDays(5)}] = {QStringLiteral("00:00-01:00"), QStringLiteral("-"), QString(),
                                              QStringLiteral("nachtdienst verpleeghuis")};

    const auto blok = [](int id, int mw, const QDateTime& van, const QDateTime& tot, const char* soort,
                         const char* reden) {
        QJsonObject o{{QStringLiteral("Id"), id},
                      {QStringLiteral("StartTijd"), Tijd(van)},
                      {QStringLiteral("EindTijd"), Tijd(tot)},
                      {QStringLiteral("Soort"), T(soort)},
                      {QStringLiteral("Reden"), T(reden)}};
        // Employee 0 gives a block without a reference, which the readers take as one for the
        // whole practice.
        if (mw)
            o.insert(QStringLiteral("Medewerker@xdata.ref"), QStringLiteral("Medewerker(%1)").arg(mw));
        return o;
    };
    const auto om = [&](int dag, int uur, int min = 0) { return QDateTime(maandag.addDays(dag), QTime(uur, min)); };
    // Midnight of a day counted from the first Monday; negative offsets lie before it. As the end
    // of a block is not included, dag(14) to dag(19) is Monday up to and including Friday of the
    // third week.
    const auto dag = [&](int d) { return maandag.addDays(d).startOfDay(); };
    server.ZetEntiteiten(
        QStringLiteral("Blokkade"),
        {blok(801, 0, dag(18), dag(19), "FEESTDAG", "Praktijk gesloten"),
         blok(802, 5, dag(14), dag(19), "VRIJ", "Vakantie"),
         blok(803, 3, om(1, 14), om(1, 16), "VRIJ", "tandarts"),
         blok(804, 1, om(2, 9), om(2, 10), "ADMIN", "administratie"),
         blok(805, 2, om(3, 8), om(3, 9, 30), "SCHOONMAAK", "instrumenten"),
         blok(806, 4, dag(9), dag(10), "ZIEK", "griep"),
         blok(807, 0, om(11, 14), dag(12), "OVERIG", "teamoverleg"),
         blok(808, 1, dag(-3), dag(0), "VRIJ", "lang weekend"),
         blok(809, 3, om(8, 15), om(8, 17), "OVERIG", "cursus"),
         blok(810, 2, om(15, 9), om(15, 12), "VRIJ", "verhuizing"),
         blok(811, 5, om(-5, 13), om(-5, 17), "ZIEK", "migraine"),
         blok(812, 0, dag(-10), dag(-9), "FEESTDAG", "Studiedag")});

    server.Route(QStringLiteral("GET"), QStringLiteral("rooster/WeekRooster"), [r, &server](const TOpgenomenVerzoek& v) {
        const QDate ma = QDate::fromString(v.QueryWaarde(QStringLiteral("Maandag")).left(10), Qt::ISODate);
        const int mw = v.QueryWaarde(QStringLiteral("MedewerkerId")).toInt();
        QString naam;
        for (const TMw& m : kMedewerkers)
            if (m.Id == mw)
                naam = T(m.Naam);
        // Read before the roster's lock is taken; the blocks are in the entity store and not under
        // that lock.
        const auto blokken = server.Entiteiten(QStringLiteral("Blokkade"));
        std::lock_guard slot(r->Slot);
        QJsonArray uit;
        // Always seven days from the date sent, whatever weekday it is; an unreadable date gives
        // an empty list.
        for (int i = 0; ma.isValid() && i < 7; ++i) {
            const QDate d = ma.addDays(i);
            // Looked up here and not through DagRooster, because the answer also says whether the
            // day deviates.
            const auto af = r->Afwijking.find({mw, d});
            TRoosterTijden t = af != r->Afwijking.end() ? af->second : VastVan(server, *r, mw, d.dayOfWeek());
            if (af == r->Afwijking.end())
                t.Opmerking.clear();
            QStringList afw;
            // absent: the minutes at work that a block takes
            const std::vector<bool> gewerkt = Gewerkt(t);
            // Marked per minute, so two blocks over the same hour count once in the absence.
            std::vector<bool> geblokt(gewerkt.size(), false);
            for (const QJsonObject& b : blokken) {
                const QString ref = b.value(QStringLiteral("Medewerker@xdata.ref")).toString();
                if (!ref.isEmpty() && ref != QStringLiteral("Medewerker(%1)").arg(mw))
                    continue;
                const QDateTime van = QDateTime::fromString(b.value(QStringLiteral("StartTijd")).toString(), Qt::ISODate);
                const QDateTime tot = QDateTime::fromString(b.value(QStringLiteral("EindTijd")).toString(), Qt::ISODate);
                const QDateTime begin = d.startOfDay(), einde = d.addDays(1).startOfDay();
                if (!(van < einde && tot > begin))
                    continue;
                const QDateTime a = std::max(van, begin), z = std::min(tot, einde);
                // A block over the whole day reads "hele dag griep", another one "14:00-16:00
                // tandarts". One that lasts until midnight shows its end as 00:00.
                afw << (a == begin && z == einde ? QStringLiteral("hele dag")
                                                 : a.toString(QStringLiteral("HH:mm")) + u'-' +
                                                       z.toString(QStringLiteral("HH:mm"))) +
                           u' ' + b.value(QStringLiteral("Reden")).toString();
                std::fill(geblokt.begin() + MinuutVanDag(d, a), geblokt.begin() + MinuutVanDag(d, z), true);
            }
            int werk = 0, afwezig = 0;
            // Absence counts only the minutes that would have been worked: a block of a whole day
            // on 09:00 to 17:00 with half an hour of lunch is 450 minutes and not 1440, and one
            // from 14:00 to 16:00 is 120.
            for (size_t m = 0; m < gewerkt.size(); ++m) {
                werk += gewerkt[m];
                afwezig += gewerkt[m] && geblokt[m];
            }
            // Online is sent as it was entered and OnlineBlokken as what it comes to: nothing on a
            // day off or for "-", the working hours when it is empty, else its own blocks.
            uit.append(QJsonObject{
                {QStringLiteral("MedewerkerId"), mw},
                {QStringLiteral("MedewerkerNaam"), naam},
                {QStringLiteral("Datum"), Tijd(d.startOfDay())},
                {QStringLiteral("Werk"), t.Werk},
                {QStringLiteral("Online"), t.Online},
                {QStringLiteral("OnlineBlokken"), t.Werk.isEmpty() || t.Online == QStringLiteral("-") ? QString()
                                                  : t.Online.isEmpty()                                 ? t.Werk
                                                                                                       : t.Online},
                {QStringLiteral("Pauze"), t.Pauze},
                {QStringLiteral("Afwijkend"), af != r->Afwijking.end()},
                {QStringLiteral("Opmerking"), t.Opmerking},
                {QStringLiteral("WerkMinuten"), werk},
                {QStringLiteral("AfwezigMinuten"), afwezig},
                {QStringLiteral("Afwezigheid"), afw.join(QStringLiteral(", "))}});
        }
        return TNepAntwoord::Waarde(QJsonDocument(uit).toJson(QJsonDocument::Compact));
    });
    // What the agenda greys (Onbeschikbaar): outside the roster's working
    // hours, its breaks, and the blocked times.
    server.Route(QStringLiteral("GET"), QStringLiteral("agenda/NietBeschikbaar"), [r, &server](const TOpgenomenVerzoek& v) {
        const QDate van = LeesDatum(v, "VanDatum");
        const QDate tot = LeesDatum(v, "TotDatum");
        const int mw = v.QueryWaarde(QStringLiteral("MedewerkerId")).toInt();
        const auto blokkades = server.Entiteiten(QStringLiteral("Blokkade"));
        std::lock_guard slot(r->Slot);
        QJsonArray uit;
        // The end date is not included, and an unreadable start gives an empty list. For employee
        // 0 the list holds the practice's closures alone.
        for (QDate d = van; d.isValid() && d < tot; d = d.addDays(1))
            for (const TOnbeschikbaar& o : Onbeschikbaar(server, *r, blokkades, mw, d))
                uit.append(Vak(o.Van, o.Tot, o.Reden));
        return TNepAntwoord::Waarde(QJsonDocument(uit).toJson(QJsonDocument::Compact));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("rooster/ZetRooster"), [r, &server](const TOpgenomenVerzoek& v) {
        const QJsonObject o = v.Json();
        const int mw = o.value(QStringLiteral("MedewerkerId")).toInt();
        const QDate d = QDate::fromString(o.value(QStringLiteral("Datum")).toString().left(10), Qt::ISODate);
        TRoosterTijden t{o.value(QStringLiteral("Werk")).toString(), o.value(QStringLiteral("Online")).toString(),
                         o.value(QStringLiteral("Pauze")).toString(), o.value(QStringLiteral("Opmerking")).toString()};
        std::lock_guard slot(r->Slot);
        // A fixed roster is stored for the weekday of the date sent, so the change shows in other
        // weeks too; without the flag it concerns that date alone.
        if (o.value(QStringLiteral("VastRooster")).toBool()) {
            r->Vast[{mw, d.dayOfWeek()}] = {t.Werk, t.Online, t.Pauze, {}};
            // VastVan takes the hours from this entity set, so without this step the new fixed day
            // would be cut back to the old hours. It happens under the roster's lock, so that
            // another roster request does not find the two out of step.
            ZetWerktijd(server, mw, d.dayOfWeek(), t.Werk);
            // An older deviation on this date would hide the new fixed day and has to go first. A
            // remark is about the date, so when there is one the day comes back as a deviation
            // with the same hours.
            r->Afwijking.erase({mw, d});
            if (!t.Opmerking.isEmpty())
                r->Afwijking[{mw, d}] = t;
        } else
            r->Afwijking[{mw, d}] = t;
        return TNepAntwoord::Leeg(204);
    });
    // Removing the deviation is enough to bring the fixed day back, since that was never
    // overwritten. A date without one answers 204 as well.
    server.Route(QStringLiteral("POST"), QStringLiteral("rooster/HerstelRooster"), [r](const TOpgenomenVerzoek& v) {
        const QJsonObject o = v.Json();
        std::lock_guard slot(r->Slot);
        r->Afwijking.erase({o.value(QStringLiteral("MedewerkerId")).toInt(),
                            QDate::fromString(o.value(QStringLiteral("Datum")).toString().left(10), Qt::ISODate)});
        return TNepAntwoord::Leeg(204);
    });
    return r;
}

// About thirty online bookings over the year in every status, each made
// before now. A booking made its client's appointment, unless the payment
// failed: one of the agenda's weeks that went as the booking says, else
// one that the agenda now holds at the time booked.
void ProefOnlineOpzet(TNepServer& server, const std::shared_ptr<TProefAgenda>& agenda)
{
    TProefAgenda& a = *agenda;
    // Nine outcomes, dealt out in turn over the bookings. The first three are running bookings
    // whose appointment goes ahead; the overview may still change those, while the others keep
    // their texts.
    static const struct {
        const char* Status;
        const char* Tekst;
        const char* Door;
        const char* Melding;
    } soorten[] = {{"betaald", "Betaald", "", ""},
                   {"verrekend", "Verrekend met factuur", "", ""},
                   {"geboekt", "", "", ""},
                   {"afgezegd", "Afgezegd", "klant", "Afgezegd via de link in de bevestiging"},
                   {"terugbetaald", "Terugbetaald", "praktijk", "Aanbetaling teruggestort"},
                   {"mislukt", "Betaling mislukt", "", "iDEAL-betaling afgebroken"},
                   {"noshow", "Niet verschenen", "", ""},
                   {"vervallen", "Aanbetaling vervallen", "", "Te laat afgezegd"},
                   {"terugbetalen", "Terug te betalen", "praktijk", ""}};
    // Clients of the register (the agenda's and the client list's).
    static const struct {
        int Id;
        const char* Naam;
    } klanten[] = {{101, "Jan Smit"},      {108, "Lotte Visser"},   {107, "Piet Jansen"}, {524, "Els Bakker"},
                   {103, kProefVreemdeKlant}, {102, "Grietje Bakker"}, {106, "Ria Mulder"},  {109, "Wim Brouwer"},
                   {104, "Fatma Yilmaz"},  {105, "Kees van Dijk"}};
    static const struct {
        const char* Naam;
        int Soort; // the treatment type of the appointment
    } behandelingen[] = {{"Medische voetzorg", 402}, {"Basisbehandeling", 401}, {"Diabetische voet", 403},
                         {"Basisbehandeling, Nagelreparatie", 401}};
    const QDateTime nu = Klok::Nu();
    const QDate vandaag = nu.date();
    const std::vector<QJsonObject> blokken = server.Entiteiten(QStringLiteral("Blokkade"));
    TProefRooster& rooster = *a.Rooster;
    // Held to the end of the function, so nothing below may call Bezwaar, which takes the same
    // lock; vrij does its own test of roster, blocks and appointments instead.
    std::lock_guard roosterSlot(rooster.Slot);
    auto lijst = std::make_shared<QJsonArray>();
    // Ids for the appointments made up here, placed after those of the sample table and before the
    // ones that requests create.
    int vroeger = 5101;
    for (int i = 0; i < 30; ++i) {
        // Nine outcomes against ten clients: the two cycles drift apart, so a client gets a
        // different outcome each time round.
        const auto& s = soorten[i % 9];
        const auto& k = klanten[i % 10];
        // Twelve days further back per booking, starting over after 330 days: booking 1 was made
        // 12 days ago at 09:07, and booking 28 would be 336 days ago and lands on 6. The minus
        // applies before the remainder, which keeps the offset at zero or below.
        QDateTime geboekt(vandaag.addDays(-(i * 12) % 330), QTime(8 + i % 12, (i * 7) % 60));
        if (geboekt >= nu) // not yet that time today: the day before
            geboekt = QDateTime(geboekt.date().addDays(-1), geboekt.time());
        // Stays empty when the payment failed; the overview then gets appointment 0 and the zero
        // date.
        QJsonObject afspraak;
        QString behandeling = T(behandelingen[i % 4].Naam);
        const QString st = T(s.Status);
        // what became of the appointment: cancelled, not shown up, or kept
        const QString afspraakStatus = st == u"noshow" ? QStringLiteral("asNoShow")
                                       : st == u"betaald" || st == u"verrekend" || st == u"geboekt"
                                           ? QString()
                                           : QStringLiteral("asGeannuleerd");
        if (st != u"mislukt") {
            // a time of the working day, clear of the lunch break
            static const int uren[] = {9, 10, 11, 13, 14, 15, 10};
            // Three to twelve days after the booking, at half past the hour. For 45 minutes that
            // keeps clear of lunch: 11:30 ends at 12:15, and the next hour on the list is 13:30.
            QDateTime gewenst(geboekt.date().addDays(3 + i % 10), QTime(uren[i % 7], 30));
            // From the sample weeks on, the booking is tied to an appointment that is already in
            // the agenda where one fits; an earlier date has none to offer and goes straight on to
            // making one.
            if (gewenst.date() >= a.Maandag) {
                // the client's first appointment of the agenda after the booking that went so
                for (const QJsonObject& o : a.Afspraken) {
                    const QString os = o.value(QStringLiteral("Status")).toString();
                    const bool zo = afspraakStatus.isEmpty() ? os != u"asNoShow" && os != u"asGeannuleerd"
                                                             : os == afspraakStatus;
                    // Same client, an outcome that matches, and a start after the booking; of
                    // those the earliest is taken. The booking then names that appointment's
                    // treatment, so that both tell the same.
                    if (o.value(QStringLiteral("KlantId")).toInt() == k.Id && zo && Lees(o, "StartTijd") > geboekt &&
                        (afspraak.isEmpty() || Lees(o, "StartTijd") < Lees(afspraak, "StartTijd")))
                        afspraak = o;
                }
                if (!afspraak.isEmpty())
                    behandeling = afspraak.value(QStringLiteral("Behandeling")).toString();
            }
            if (afspraak.isEmpty()) {
                // in the working hours of its employee, outside the blocks
                // and the employee's other appointments: a few days later,
                // or else earlier but still after the booking
                const int mw = i % 2 ? 1 : 3;
                const auto vrij = [&](const QDateTime& van) {
                    const QDateTime tot = van.addSecs(45 * 60);
                    // Weekends are out, and so is a moment before the booking itself, which the
                    // search could reach as it also tries earlier days.
                    if (van.date().dayOfWeek() > 5 || van <= geboekt)
                        return false;
                    // the roster's own days: the master data that the
                    // roster reads later holds the same hours
                    const auto af = rooster.Afwijking.find({mw, van.date()});
                    // A weekday without an entry in Vast, such as employee 4's Wednesday, comes
                    // out as a day without worked minutes and so is never free.
                    const auto vast = rooster.Vast.find({mw, van.date().dayOfWeek()});
                    const std::vector<bool> gewerkt = Gewerkt(af != rooster.Afwijking.end() ? af->second
                                                              : vast != rooster.Vast.end() ? vast->second
                                                                                           : TRoosterTijden{});
                    // Each minute of the 45 has to be worked, so a time that runs into a break or
                    // past closing is refused and not shortened.
                    if (!std::all_of(gewerkt.begin() + MinuutVanDag(van.date(), van),
                                     gewerkt.begin() + MinuutVanDag(van.date(), tot), [](bool b) { return b; }))
                        return false;
                    for (const QJsonObject& o : a.Afspraken)
                        if (o.value(QStringLiteral("MedewerkerId")).toInt() == mw &&
                            o.value(QStringLiteral("Status")).toString() != u"asGeannuleerd" &&
                            Lees(o, "StartTijd") < tot && van < Lees(o, "EindTijd"))
                            return false;
                    for (const QJsonObject& b : blokken) {
                        const QString ref = b.value(QStringLiteral("Medewerker@xdata.ref")).toString();
                        if ((ref.isEmpty() || ref == QStringLiteral("Medewerker(%1)").arg(mw)) &&
                            Lees(b, "StartTijd") < tot && van < Lees(b, "EindTijd"))
                            return false;
                    }
                    return true;
                };
                const QDateTime oorspronkelijk = gewenst;
                // Tries days around the wanted one at the same hour: steps 1, 2, 3 and 4 give +1,
                // -1, +2 and -2 days. Counting from the original date keeps the steps from adding
                // up, and the search ends after step 59, 30 days later.
                for (int stap = 1; !vrij(gewenst) && stap < 60; ++stap) {
                    const int dagen = stap % 2 ? (stap + 1) / 2 : -stap / 2;
                    gewenst = oorspronkelijk.addDays(dagen);
                }
                afspraak[QStringLiteral("AfspraakId")] = vroeger++;
                ZetTijden(afspraak, gewenst, QDateTime(gewenst.date(), gewenst.time().addSecs(45 * 60)));
                ZetKlant(server, afspraak, k.Id);
                // Set again after ZetKlant, because the list above has a client who is not in the
                // sample agenda's own table, and the register may not be filled yet.
                afspraak[QStringLiteral("KlantNaam")] = T(k.Naam);
                ZetMedewerker(afspraak, mw);
                ZetSoort(afspraak, behandelingen[i % 4].Soort);
                ZetPlek(afspraak, false, 1, 11);
                afspraak[QStringLiteral("Status")] =
                    !afspraakStatus.isEmpty()  ? afspraakStatus
                    : gewenst.date() < vandaag ? QStringLiteral("asVoltooid")
                                               : QStringLiteral("asBevestigd");
                afspraak[QStringLiteral("Notitie")] = QStringLiteral("Online geboekt");
                afspraak[QStringLiteral("ReeksId")] = 0;
                // Added at once, so the free-time test of the next bookings sees this appointment
                // and does not put another on top of it.
                a.Afspraken.push_back(afspraak);
            }
        }
        // The booking keeps the id of its appointment; that link is what the overview follows
        // later. The deposit is 0 for one in three, else 15 to 30: booking 1 has 15 + 5 = 20,
        // booking 2 has none.
        lijst->append(QJsonObject{{QStringLiteral("Id"), 9001 + i},
                                  {QStringLiteral("AfspraakId"), afspraak.value(QStringLiteral("AfspraakId")).toInt()},
                                  {QStringLiteral("Aangemaakt"), Tijd(geboekt)},
                                  {QStringLiteral("AfspraakStart"), afspraak.isEmpty()
                                                                        ? QStringLiteral("1899-12-30T00:00:00")
                                                                        : afspraak.value(QStringLiteral("StartTijd")).toString()},
                                  {QStringLiteral("KlantNaam"), T(k.Naam)},
                                  {QStringLiteral("Behandelingen"), behandeling},
                                  {QStringLiteral("Status"), T(s.Status)},
                                  {QStringLiteral("StatusTekst"), T(s.Tekst)},
                                  {QStringLiteral("GeannuleerdDoor"), T(s.Door)},
                                  {QStringLiteral("Melding"), T(s.Melding)},
                                  {QStringLiteral("Bedrag"), i % 3 == 2 ? 0.0 : 15.0 + 5 * (i % 4)},
                                  {QStringLiteral("NieuweKlant"), i % 4 == 1}});
    }
    // Each booking as its appointment stands now: moved, cancelled by the
    // practice (a paid deposit then is to be paid back) or not shown up.
    server.Route(QStringLiteral("GET"), QStringLiteral("onlinebeheer/Overzicht"), [lijst, agenda](const TOpgenomenVerzoek& v) {
        const QDate van = QDate::fromString(v.QueryWaarde(QStringLiteral("Van")).left(10), Qt::ISODate);
        const QDate tot = QDate::fromString(v.QueryWaarde(QStringLiteral("Tot")).left(10), Qt::ISODate);
        std::lock_guard slot(agenda->Slot);
        QJsonArray uit;
        // Works on copies and leaves the list as it was made, so the shown status follows the
        // agenda both ways: an appointment that is no longer cancelled gives its booking the old
        // status back.
        for (const QJsonValue& w : *lijst) {
            QJsonObject b = w.toObject();
            const QDate d = QDateTime::fromString(b.value(QStringLiteral("Aangemaakt")).toString(), Qt::ISODate).date();
            // The period is about when the booking was made, not when the appointment takes place;
            // the end date is not included.
            if (d < van || d >= tot)
                continue;
            const QString status = b.value(QStringLiteral("Status")).toString();
            // Only a booking that still runs takes its status from the agenda. One that was
            // cancelled, refunded or failed keeps its own story, though its start time does follow
            // the appointment.
            const bool loopt = status == u"betaald" || status == u"verrekend" || status == u"geboekt";
            if (const QJsonObject* afspraak = Zoek(*agenda, b.value(QStringLiteral("AfspraakId")).toInt())) {
                b[QStringLiteral("AfspraakStart")] = afspraak->value(QStringLiteral("StartTijd"));
                const QString nu = afspraak->value(QStringLiteral("Status")).toString();
                if (loopt && nu == u"asGeannuleerd") {
                    // Money goes back when a deposit was paid or set off and is more than 0.
                    // Booking 1, set off with 20, becomes "terugbetalen" once its appointment is
                    // cancelled; a booking without a deposit becomes "afgezegd".
                    const bool terug = status != u"geboekt" && b.value(QStringLiteral("Bedrag")).toDouble() > 0;
                    b[QStringLiteral("Status")] = terug ? QStringLiteral("terugbetalen") : QStringLiteral("afgezegd");
                    b[QStringLiteral("StatusTekst")] = terug ? QStringLiteral("Terug te betalen") : QStringLiteral("Afgezegd");
                    b[QStringLiteral("GeannuleerdDoor")] = QStringLiteral("praktijk");
                    b[QStringLiteral("Melding")] = QStringLiteral("Afspraak geannuleerd in de agenda");
                } else if (loopt && nu == u"asNoShow") {
                    b[QStringLiteral("Status")] = QStringLiteral("noshow");
                    b[QStringLiteral("StatusTekst")] = QStringLiteral("Niet verschenen");
                }
            }
            uit.append(b);
        }
        return TNepAntwoord::Waarde(QJsonDocument(uit).toJson(QJsonDocument::Compact));
    });
}

} // namespace

// The address and phone of one of the agenda's clients as the client card
// keeps them, so that card and agenda tell one address; empty for others.
QJsonObject ProefAgendaKlantAdres(int klantId)
{
    for (const TKlant& k : kKlanten)
        if (k.Id == klantId) {
            const QString adres = T(k.Adres), telefoon = T(k.Telefoon);
            // The house number is what follows the last space: "Dorpsstraat 12" gives
            // "Dorpsstraat" and "12". ZetKlant joins the two again with a space, so agenda and
            // card show the same text. Without a space, or without an address, the number stays
            // empty.
            const qsizetype spatie = adres.lastIndexOf(u' ');
            QJsonObject o{{QStringLiteral("Straat"), spatie < 0 ? adres : adres.left(spatie)},
                          {QStringLiteral("Huisnummer"), spatie < 0 ? QString() : adres.mid(spatie + 1)},
                          {QStringLiteral("Postcode"), T(k.Postcode)},
                          {QStringLiteral("Plaats"), T(k.Plaats)}};
            // A number that starts with 06 is a mobile one. A client without a phone gets neither
            // member, instead of an empty one.
            if (!telefoon.isEmpty())
                o.insert(telefoon.startsWith(u"06") ? QStringLiteral("Mobiel") : QStringLiteral("Telefoon"), telefoon);
            return o;
        }
    return {};
}

namespace {

// The agenda of each sample server, for the other areas' routes that read it.
TProefPerServer<TProefAgenda>& Agendas()
{
    // Inside a function, so that it is made at the first call and does not depend on the order in
    // which static objects of other files are set up.
    static TProefPerServer<TProefAgenda> agendas;
    return agendas;
}

} // namespace

// Books an appointment for another area and answers its id, or 0 when this server has no agenda;
// ids start well above 0, so the two cannot be confused. It takes the agenda's lock, so code that
// already holds that lock must not call it.
int ProefPlanAfspraak(TNepServer& server, const QJsonObject& afspraak)
{
    const std::shared_ptr<TProefAgenda> a = Agendas().Van(server);
    if (!a)
        return 0;
    // without a location the appointment is where its employee works
    QJsonObject o = afspraak;
    // Tests for the member and not for its value: a location sent as 0 is left as it is.
    if (!o.contains(QStringLiteral("VestigingId")))
        o[QStringLiteral("VestigingId")] = InEpe(o.value(QStringLiteral("MedewerkerId")).toInt()) ? 1 : 2;
    std::lock_guard slot(a->Slot);
    return NieuweAfspraak(server, *a, o);
}

// Answers why a time cannot be booked, empty when it can. Asking and then planning takes the lock
// twice, so a request in between may still take the time.
QString ProefAfspraakBezwaar(TNepServer& server, int medewerker, const QDateTime& start, int duurMinuten)
{
    const std::shared_ptr<TProefAgenda> a = Agendas().Van(server);
    // Without an agenda the answer is a text and not empty, so a caller who goes by "empty means
    // free" does not try to plan.
    if (!a)
        return QStringLiteral("geen agenda");
    std::lock_guard slot(a->Slot);
    return Bezwaar(server, *a->Rooster, a->Afspraken, medewerker, start, start.addSecs(60 * qint64(duurMinuten)));
}

// Copies of a client's appointments on a day, without the cancelled ones, in the order the agenda
// holds them, which is not by time. An appointment past midnight belongs to the day it starts on.
std::vector<QJsonObject> ProefAfsprakenVan(const TNepServer& server, int klant, const QDate& dag)
{
    const std::shared_ptr<TProefAgenda> a = Agendas().Van(server);
    std::vector<QJsonObject> uit;
    if (!a)
        return uit;
    std::lock_guard slot(a->Slot);
    for (const QJsonObject& o : a->Afspraken)
        if (o.value(u"KlantId").toInt() == klant && Lees(o, "StartTijd").date() == dag &&
            o.value(u"Status").toString() != u"asGeannuleerd")
            uit.push_back(o);
    return uit;
}

// Sets up the whole area on one server. The steps build on each other: the table's rows need the
// Monday, the bookings need rows, roster and blocks, and the entities are copied when the
// appointments are complete.
void ProefAgenda(TNepServer& server)
{
    auto a = std::make_shared<TProefAgenda>();
    // Makes the agenda known to the functions above while it is still empty. They share the object
    // and not a copy, so they see what is filled in afterwards.
    Agendas().Zet(server, a);
    const QDate vandaag = Klok::Vandaag();
    // Qt counts Monday as 1, so on a Wednesday this goes 1 - 3 = -2 days back and on a Monday
    // none.
    a->Maandag = vandaag.addDays(1 - vandaag.dayOfWeek());
    int id = 5001;
    for (const TAfspraakOpzet& o : kAfspraken)
        a->Afspraken.push_back(AgendaItem(*a, id++, o, vandaag));
    // the blocks first: the bookings of the past keep clear of them
    a->Rooster = ProefRoosterOpzet(server, a->Maandag);
    ProefOnlineOpzet(server, a);
    // The same appointments as entities, as the checkout reads one.
    std::vector<QJsonObject> entiteiten;
    // A copy as of the start, made after the bookings so that their appointments are in it. The
    // writes of the agenda routes change the agenda's own list and not this set.
    for (const QJsonObject& i : a->Afspraken)
        entiteiten.push_back(
            {{QStringLiteral("Id"), i.value(u"AfspraakId")}, {QStringLiteral("StartTijd"), i.value(u"StartTijd")},
             {QStringLiteral("EindTijd"), i.value(u"EindTijd")}, {QStringLiteral("Status"), i.value(u"Status")},
             {QStringLiteral("Locatie"), QString::fromLatin1(i.value(u"Locatie").toString() == u"Ambulant" ? "loAmbulant" : "loSalon")},
             {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(%1)").arg(i.value(u"KlantId").toInt())},
             {QStringLiteral("Medewerker@xdata.ref"), QStringLiteral("Medewerker(%1)").arg(i.value(u"MedewerkerId").toInt())},
             {QStringLiteral("BehandelingType@xdata.ref"),
              QStringLiteral("BehandelingType(%1)").arg(i.value(u"BehandelingTypeId").toInt())}});
    server.ZetEntiteiten(QStringLiteral("Afspraak"), entiteiten);

    std::vector<QJsonObject> medewerkers;
    for (const TMw& m : kMedewerkers)
        medewerkers.push_back({{QStringLiteral("Id"), m.Id}, {QStringLiteral("Naam"), T(m.Naam)},
                               {QStringLiteral("Functie"), T(m.Functie)}, {QStringLiteral("Actief"), true}});
    // An employee who left, present in the entity set alone, so that lists which should leave out
    // inactive employees have one to leave out.
    medewerkers.push_back({{QStringLiteral("Id"), 6}, {QStringLiteral("Naam"), QStringLiteral("Oud Medewerker")},
                           {QStringLiteral("Actief"), false}});
    server.ZetEntiteiten(QStringLiteral("Medewerker"), medewerkers);
    // The ids 1 and 2 are the ones that AgendaItem, ZetPlek and the planning of a waiting-list
    // entry write into appointments.
    server.ZetEntiteiten(QStringLiteral("Vestiging"),
                         {{{QStringLiteral("Id"), 1}, {QStringLiteral("Naam"), QStringLiteral("Epe")},
                           {QStringLiteral("Plaats"), QStringLiteral("Epe")}, {QStringLiteral("Volgorde"), 1},
                           {QStringLiteral("Actief"), true}},
                          {{QStringLiteral("Id"), 2}, {QStringLiteral("Naam"), QStringLiteral("Heerde")},
                           {QStringLiteral("Plaats"), QStringLiteral("Heerde")}, {QStringLiteral("Volgorde"), 2},
                           {QStringLiteral("Actief"), true}}});
    // The ids have to match those in KamerNaam and ZetPlek, which name and pick rooms without
    // reading this set.
    const auto kamer = [](int id, int vestiging, const char* naam, int volgorde) {
        return QJsonObject{{QStringLiteral("Id"), id},
                           {QStringLiteral("Vestiging@xdata.ref"), QStringLiteral("Vestiging(%1)").arg(vestiging)},
                           {QStringLiteral("Naam"), T(naam)},
                           {QStringLiteral("Volgorde"), volgorde},
                           {QStringLiteral("Actief"), true}};
    };
    server.ZetEntiteiten(QStringLiteral("Behandelkamer"),
                         {kamer(11, 1, "Kamer 1", 1), kamer(12, 1, "Kamer 2", 2), kamer(21, 2, "Behandelkamer", 1)});
    // The treatments themselves are the settings' list (kSoorten names them).

    TNepServer* s = &server;
    server.Route(QStringLiteral("GET"), QStringLiteral("agenda/PeriodeAgenda"), [a, s](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(a->Slot);
        const QDate van = LeesDatum(v, "VanDatum");
        const QDate tot = LeesDatum(v, "TotDatum");
        const int mw = v.QueryWaarde(QStringLiteral("MedewerkerId")).toInt();
        QJsonArray uit;
        for (const QJsonObject& o : a->Afspraken) {
            // An appointment belongs to the day it starts on, so one from 23:00 to 00:30 is not
            // repeated on the next day. As with the travel days, the end date is left out and
            // employee 0 means everybody.
            const QDate d = QDateTime::fromString(o.value(QStringLiteral("StartTijd")).toString(), Qt::ISODate).date();
            if (d >= van && d < tot && (mw <= 0 || o.value(QStringLiteral("MedewerkerId")).toInt() == mw)) {
                // the client as the register has it now, and the warning the
                // appointment's notes give, as the checkout reads them too
                QJsonObject regel = o;
                const int klant = o.value(QStringLiteral("KlantId")).toInt();
                if (klant > 0) {
                    // Works on the copy, so what the register says today is shown but not written
                    // into the stored appointment.
                    ZetKlant(*s, regel, klant);
                    // Runs under the agenda's lock, so what is called here must not go through
                    // ProefAfsprakenVan or another function that takes that lock.
                    regel[QStringLiteral("Spiekbriefje")] = ProefSpiekbriefje(*s, klant, false);
                }
                uit.append(regel);
            }
        }
        return TNepAntwoord::Waarde(QJsonDocument(uit).toJson(QJsonDocument::Compact));
    });

    // Registered last: making repeats needs the roster, and the travel days are read from the
    // finished list of appointments.
    ProefAgendaSchrijven(server, a);
    ProefReisOpzet(server, a);
}
