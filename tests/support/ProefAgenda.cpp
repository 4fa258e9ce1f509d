#include "ProefGebieden.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <vector>

// Sample data of this area on the sample practice: five employees (the
// sample users among them), two locations with rooms, six treatment types
// and two weeks of appointments from the Monday of the week the server
// starts, with a daily lunch, a day off and a practice closure.

namespace {

QString T(const char* s) { return QString::fromUtf8(s); }

struct TSoort {
    int Id;
    const char* Naam;
    int Duur;
    const char* Kleur;
};
const TSoort kSoorten[] = {
    {1, "Medische voetzorg", 45, "#2E86C1"}, {2, "Pedicure basis", 30, "#28B463"},
    {3, "Diabetische voet", 60, "#AF7AC5"},  {4, "Nagelbeugel", 30, "#E67E22"},
    {5, "Steunzolen aanmeten", 45, "#16A085"}, {6, "Eeltbehandeling", 30, "#C0392B"},
};

struct TMw {
    int Id;
    const char* Naam;
};
const TMw kMedewerkers[] = {{1, "Anna Admin"}, {2, "Bram Beheer"}, {3, "Mila Medewerker"},
                            {4, "Bo Balie"},   {5, "Sanne de Wit"}};

struct TKlant {
    int Id;
    const char* Naam;
    const char* Adres;
    const char* Postcode;
    const char* Plaats;
    const char* Telefoon;
};
const TKlant kKlanten[] = {
    {101, "Jan Smit", "Dorpsstraat 12", "8161 AB", "Epe", "0578-612345"},
    {102, "Grietje Bakker", "Kerkweg 3", "8162 CD", "Epe", "06-12345678"},
    {103, "Henk de Vries", "Molenstraat 8", "8171 EF", "Vaassen", "0578-571234"},
    {104, "Fatma Yilmaz", "Beekstraat 21", "8161 GH", "Epe", "06-23456789"},
    {105, "Kees van Dijk", "Stationsweg 5", "8166 JK", "Emst", "0578-661234"},
    {106, "Ria Mulder", "Hoofdweg 44", "8181 LM", "Heerde", "0578-691234"},
    {107, "Piet Jansen", "", "", "", ""}, // no contact data
    {108, "Lotte Visser", "Wilgenlaan 2", "8161 NP", "Epe", "06-34567890"},
    {109, "Wim Brouwer", "Eikenlaan 17", "8172 RS", "Vaassen", "0578-572345"},
    {110, "Emma de Boer", "Zuiderzeestraat 9", "8181 TV", "Heerde", "06-45678901"},
};

struct TAfspraakOpzet {
    int Dag; // days from the Monday of the first week
    int Uur;
    int Minuut;
    int Duur;
    int Mw;
    int Klant; // index in kKlanten
    int Soort; // index in kSoorten
    const char* Status; // empty: by the date (past: completed, else planned)
    bool AanHuis;
    int Reeks;
    const char* Notitie;
};

// Two weeks; every status, home visits, a series, notes, a new client, one
// without contact data, one past midnight and two that overlap.
const TAfspraakOpzet kAfspraken[] = {
    {0, 8, 30, 45, 1, 0, 0, "", false, 0, ""},
    {0, 9, 30, 30, 1, 1, 1, "", false, 7, "Vaste klant, elke 4 weken"},
    {0, 10, 15, 60, 3, 2, 2, "", true, 0, ""},
    {0, 13, 30, 30, 2, 3, 3, "asNoShow", false, 0, ""},
    {0, 14, 0, 45, 5, 4, 4, "", false, 0, "Steunzolen ophalen"},
    {1, 7, 40, 30, 3, 5, 5, "", true, 0, ""},
    {1, 9, 0, 45, 1, 6, 0, "", false, 0, ""},
    {1, 9, 15, 30, 1, 7, 1, "", false, 0, "Dubbel geboekt: overleg"},
    {1, 11, 0, 60, 2, 8, 2, "asGeannuleerd", false, 0, ""},
    {1, 15, 0, 30, 4, 9, 3, "", false, 0, ""},
    {2, 8, 0, 45, 3, 0, 0, "", true, 0, ""},
    {2, 10, 0, 30, 1, 1, 1, "", false, 0, ""},
    {2, 11, 0, 45, 5, 2, 4, "", false, 0, ""},
    {2, 14, 30, 60, 2, 3, 2, "", false, 0, "Wondje linkerhiel"},
    {2, 16, 0, 30, 4, 4, 5, "", false, 0, ""},
    {3, 8, 30, 30, 1, 5, 1, "", false, 0, ""},
    {3, 9, 30, 45, 3, 6, 0, "", true, 0, ""},
    {3, 11, 15, 30, 5, 7, 3, "", false, 0, ""},
    {3, 13, 30, 60, 1, 8, 2, "", false, 0, ""},
    {3, 17, 30, 45, 2, 9, 4, "", false, 0, ""},
    {4, 8, 0, 30, 4, 0, 5, "", false, 0, ""},
    {4, 9, 0, 45, 1, 2, 0, "", false, 0, ""},
    {4, 10, 30, 30, 3, 3, 1, "", true, 0, ""},
    {4, 14, 0, 45, 5, 4, 4, "", false, 0, ""},
    {4, 23, 0, 90, 2, 5, 2, "", true, 0, "Nachtdienst verpleeghuis"}, // past midnight
    {7, 8, 30, 45, 1, 0, 0, "", false, 0, ""},
    {7, 9, 30, 30, 1, 1, 1, "", false, 7, "Vaste klant, elke 4 weken"},
    {7, 11, 0, 60, 3, 2, 2, "", true, 0, ""},
    {7, 14, 0, 30, 5, 3, 3, "", false, 0, ""},
    {8, 9, 0, 45, 2, 4, 4, "", false, 0, ""},
    {8, 10, 0, 30, 1, 5, 5, "", false, 0, ""},
    {8, 13, 30, 45, 4, 6, 0, "", false, 0, ""},
    {9, 8, 0, 30, 3, 7, 1, "", true, 0, ""},
    {9, 9, 30, 60, 1, 8, 2, "", false, 0, ""},
    {9, 15, 0, 30, 5, 9, 3, "", false, 0, ""},
    {10, 10, 0, 45, 2, 0, 0, "", false, 0, ""},
    {10, 11, 0, 30, 1, 1, 1, "", false, 7, ""},
    {10, 14, 30, 45, 3, 2, 4, "", true, 0, ""},
    {11, 9, 0, 30, 4, 3, 5, "", false, 0, ""},
    {11, 10, 0, 45, 1, 4, 0, "", false, 0, "Eerst nagels knippen"},
    {11, 13, 0, 60, 5, 5, 2, "", false, 0, ""},
};

struct TProefAgenda {
    QDate Maandag;
    std::vector<QJsonObject> Afspraken;
};

QString Tijd(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

QJsonObject AgendaItem(const TProefAgenda& a, int id, const TAfspraakOpzet& o, const QDate& vandaag)
{
    const TKlant& k = kKlanten[o.Klant];
    const TSoort& s = kSoorten[o.Soort];
    const QDate dag = a.Maandag.addDays(o.Dag);
    const QDateTime start(dag, QTime(o.Uur, o.Minuut));
    QString status = T(o.Status);
    if (status.isEmpty())
        status = dag < vandaag ? QStringLiteral("asVoltooid") : (id % 2 ? QStringLiteral("asBevestigd") : QStringLiteral("asGepland"));
    const bool epe = o.Mw != 4 && o.Mw != 5;
    const bool zonderContact = QString::fromUtf8(k.Telefoon).isEmpty();
    QString naamMw;
    for (const TMw& m : kMedewerkers)
        if (m.Id == o.Mw)
            naamMw = T(m.Naam);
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
        {QStringLiteral("Spiekbriefje"), k.Id == 103 ? QStringLiteral("Diabeet, bloedverdunners") : QString()},
    };
}

QDate LeesDatum(const TOpgenomenVerzoek& v, const char* naam)
{
    return QDate::fromString(v.QueryWaarde(T(naam)).left(10), QStringLiteral("yyyy-MM-dd"));
}

QJsonObject Vak(const QDateTime& van, const QDateTime& tot, const QString& reden)
{
    return {{QStringLiteral("Start"), Tijd(van)}, {QStringLiteral("Eind"), Tijd(tot)}, {QStringLiteral("Reden"), reden}};
}

} // namespace

void ProefAgenda(TNepServer& server)
{
    auto a = std::make_shared<TProefAgenda>();
    const QDate vandaag = QDate::currentDate();
    a->Maandag = vandaag.addDays(1 - vandaag.dayOfWeek());
    int id = 5001;
    for (const TAfspraakOpzet& o : kAfspraken)
        a->Afspraken.push_back(AgendaItem(*a, id++, o, vandaag));
    // The same appointments as entities, as the checkout reads one.
    std::vector<QJsonObject> entiteiten;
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
                               {QStringLiteral("Functie"), QStringLiteral("Pedicure")}, {QStringLiteral("Actief"), true}});
    medewerkers.push_back({{QStringLiteral("Id"), 6}, {QStringLiteral("Naam"), QStringLiteral("Oud Medewerker")},
                           {QStringLiteral("Actief"), false}});
    server.ZetEntiteiten(QStringLiteral("Medewerker"), medewerkers);
    server.ZetEntiteiten(QStringLiteral("Vestiging"),
                         {{{QStringLiteral("Id"), 1}, {QStringLiteral("Naam"), QStringLiteral("Epe")},
                           {QStringLiteral("Plaats"), QStringLiteral("Epe")}, {QStringLiteral("Volgorde"), 1},
                           {QStringLiteral("Actief"), true}},
                          {{QStringLiteral("Id"), 2}, {QStringLiteral("Naam"), QStringLiteral("Heerde")},
                           {QStringLiteral("Plaats"), QStringLiteral("Heerde")}, {QStringLiteral("Volgorde"), 2},
                           {QStringLiteral("Actief"), true}}});
    const auto kamer = [](int id, int vestiging, const char* naam, int volgorde) {
        return QJsonObject{{QStringLiteral("Id"), id},
                           {QStringLiteral("Vestiging@xdata.ref"), QStringLiteral("Vestiging(%1)").arg(vestiging)},
                           {QStringLiteral("Naam"), T(naam)},
                           {QStringLiteral("Volgorde"), volgorde},
                           {QStringLiteral("Actief"), true}};
    };
    server.ZetEntiteiten(QStringLiteral("Behandelkamer"),
                         {kamer(11, 1, "Kamer 1", 1), kamer(12, 1, "Kamer 2", 2), kamer(21, 2, "Behandelkamer", 1)});
    std::vector<QJsonObject> soorten;
    for (const TSoort& s : kSoorten)
        soorten.push_back({{QStringLiteral("Id"), s.Id}, {QStringLiteral("Naam"), T(s.Naam)},
                           {QStringLiteral("DuurMinuten"), s.Duur}, {QStringLiteral("Prijs"), 35.0 + 5 * s.Id},
                           {QStringLiteral("PrijsAmbulant"), 45.0 + 5 * s.Id}, {QStringLiteral("Actief"), true}});
    server.ZetEntiteiten(QStringLiteral("BehandelingType"), soorten);

    server.Route(QStringLiteral("GET"), QStringLiteral("agenda/PeriodeAgenda"), [a](const TOpgenomenVerzoek& v) {
        const QDate van = LeesDatum(v, "VanDatum");
        const QDate tot = LeesDatum(v, "TotDatum");
        const int mw = v.QueryWaarde(QStringLiteral("MedewerkerId")).toInt();
        QJsonArray uit;
        for (const QJsonObject& o : a->Afspraken) {
            const QDate d = QDateTime::fromString(o.value(QStringLiteral("StartTijd")).toString(), Qt::ISODate).date();
            if (d >= van && d < tot && (mw <= 0 || o.value(QStringLiteral("MedewerkerId")).toInt() == mw))
                uit.append(o);
        }
        return TNepAntwoord::Waarde(QJsonDocument(uit).toJson(QJsonDocument::Compact));
    });

    // Lunch every working day, Bo Balie free on the first Wednesday, the
    // practice closed on the second Friday afternoon; employee 0 gets the
    // closure only.
    server.Route(QStringLiteral("GET"), QStringLiteral("agenda/NietBeschikbaar"), [a](const TOpgenomenVerzoek& v) {
        const QDate van = LeesDatum(v, "VanDatum");
        const QDate tot = LeesDatum(v, "TotDatum");
        const int mw = v.QueryWaarde(QStringLiteral("MedewerkerId")).toInt();
        QJsonArray uit;
        for (QDate d = van; d.isValid() && d < tot; d = d.addDays(1)) {
            if (mw > 0 && d.dayOfWeek() <= 5)
                uit.append(Vak(QDateTime(d, QTime(12, 30)), QDateTime(d, QTime(13, 0)), QStringLiteral("Lunch")));
            if (mw > 0 && d.dayOfWeek() >= 6)
                uit.append(Vak(d.startOfDay(), d.addDays(1).startOfDay(), QString()));
            if (mw == 4 && d == a->Maandag.addDays(2))
                uit.append(Vak(d.startOfDay(), d.addDays(1).startOfDay(), QStringLiteral("Vrije dag")));
            if (d == a->Maandag.addDays(11))
                uit.append(Vak(QDateTime(d, QTime(14, 0)), d.addDays(1).startOfDay(),
                               QStringLiteral("Praktijk gesloten: teamoverleg")));
        }
        return TNepAntwoord::Waarde(QJsonDocument(uit).toJson(QJsonDocument::Compact));
    });
}
