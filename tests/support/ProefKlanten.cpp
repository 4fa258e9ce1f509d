/*
 * Fills the test server of the sample practice with client data and registers the handlers that
 * answer client, dossier, risk-inventory, recall, duplicate and dictation requests. ProefKlanten
 * runs first: it stores the base lists and then calls ProefVoetenkaarten, ProefDossier,
 * ProefKlantLijsten and ProefSpraak, some of which read or extend what is stored by then, so the
 * order matters. Handlers reach entity lists through the server and keep their other changing data
 * in structs held by shared_ptr and guarded by a mutex. A stored list is changed by reading it
 * whole, editing the copy and storing it whole again.
 */
#include "ProefGebieden.h"
#include "ProefPraktijk.h"
#include "uRiabDefinitie.h"

#include <QRegularExpression>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// Sample data of this area on the sample practice: about forty clients with
// every flag the client grid styles, insurers, groups, treatments (one of
// today), anamneses, the dossier history, declaration and care-provider rows,
// cheat sheets and a few photos.
using namespace Qt::StringLiterals;

namespace {

// For a local time this gives 19 characters, such as 2025-03-04T09:15:00, without milliseconds or
// offset. Readers further down cut dates with left(10) or left(19), and several sorts compare
// these texts as strings, so the fixed layout has to stay.
QString Iso(const QDateTime& t)
{
    return t.toString(Qt::ISODate);
}

// A moment of the past record: one set later today than now is a few
// minutes before now instead (not before today's start), so nothing the
// sample says has happened lies ahead of whenever the server starts.
QDateTime VoorNu(const QDateTime& t, const QDateTime& nu)
{
    // Set for 09:15 while the server starts at 08:30, a moment becomes 08:25. At 00:02 five
    // minutes back would be yesterday, so the start of today wins and the date part stays today's,
    // which the lookups of today's treatment depend on.
    return t <= nu ? t : std::max(nu.addSecs(-5 * 60), nu.date().startOfDay());
}

// A small PNG of one colour.
const char* const kFoto =
    "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAGCAIAAABxZ0isAAAAEUlEQVR4nGM4EWCDFTEMpAQAySQ/wY1Pw/4AAAAASUVORK5CYII=";

// Handlers that build a list of rows hand it over here as compact JSON text. A single string goes
// through Tekst further down instead.
TNepAntwoord Waarde(const QJsonArray& a)
{
    return TNepAntwoord::Waarde(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

} // namespace

// ProefKlanten calls these four before they are defined, so they are declared here. Declaration
// and definition both stand outside the unnamed namespace; moving just one of them inside would
// declare a different function.
void ProefVoetenkaarten(TNepServer& server, const QDate& vandaag);
void ProefDossier(TNepServer& server, const QDateTime& nu);
void ProefKlantLijsten(TNepServer& server, const QDate& vandaag);
void ProefSpraak(TNepServer& server);

// Gives 0 both for a client without a group and for an id that is not in the list, so a caller
// cannot tell the two apart by the result.
int ProefKlantGroep(const TNepServer& server, int klant)
{
    for (const QJsonObject& k : server.Entiteiten(QStringLiteral("Klant")))
        if (k.value(u"Id"_s).toInt() == klant) {
            // An entity can carry its group as an included object or as a reference text. The
            // object is looked at first, and its own Id is then the answer.
            if (k.value(u"KlantGroep"_s).isObject())
                return k.value(u"KlantGroep"_s).toObject().value(u"Id"_s).toInt();
            const QString ref = k.value(u"KlantGroep@xdata.ref"_s).toString();
            // "KlantGroep(" is 11 characters long, so mid(11) leaves "301)" of "KlantGroep(301)"
            // and chopped(1) takes off the bracket, which gives 301. A missing or different text
            // falls to 0.
            return ref.startsWith(u"KlantGroep("_s) ? ref.mid(11).chopped(1).toInt() : 0;
        }
    return 0;
}

// The card's standing remarks, then the open notes flagged for the
// appointment or for the till: the warning of the agenda and of the checkout.
QString ProefSpiekbriefje(TNepServer& server, int klant, bool kassa)
{
    // Each entry is one remark. The block of client 500 is a single entry with line breaks inside,
    // so the duplicate test below compares a note with that whole block, not with its separate
    // lines.
    QStringList regels;
    if (klant == 500)
        regels << QStringLiteral("Slechthorend: duidelijk praten.\nKomt met rollator.\nBetaalt altijd contant.\n"
                                 "Voorkeur voor de ochtend.\nAllergisch voor latex handschoenen.\nDochter belt bij wijzigingen.");
    else if (klant % 5 == 0)
        regels << QStringLiteral("Bloedverdunners: voorzichtig met frezen.");
    // A note counts when it is the client's, not done, flagged for the place that asks and not
    // already listed word for word. At the till client 540 gets the blood thinner line (540 is a
    // multiple of 5), then its open notes about blood thinners and the March bill. For an
    // appointment the bill drops out, and its done note shows in neither.
    for (const QJsonObject& n : server.Entiteiten(QStringLiteral("KlantNotitie")))
        if (n.value(u"Klant@xdata.ref"_s).toString() == QStringLiteral("Klant(%1)").arg(klant) &&
            !n.value(u"Afgehandeld"_s).toBool() && n.value(kassa ? u"ToonInKassa"_s : u"ToonBijAfspraak"_s).toBool() &&
            !regels.contains(n.value(u"Tekst"_s).toString()))
            regels << n.value(u"Tekst"_s).toString();
    return regels.join(u'\n');
}

// The clients must be stored before the foot charts, treatments and later areas refer to them, and
// the treatments before ProefKlantLijsten adds advice and further rows to them.
void ProefKlanten(TNepServer& server)
{
    // The clock is read once, so the dates stored here share one base even when the fill runs
    // across midnight. Handlers that capture vandaag keep this start day, while those that call
    // Klok::Nu() follow the clock.
    const QDateTime nu = Klok::Nu();
    const QDate vandaag = nu.date();
    server.ZetEntiteiten(QStringLiteral("Verzekeraar"),
                         {QJsonObject{{u"Id"_s, 31}, {u"Naam"_s, u"CZ"_s}, {u"UzoviCode"_s, u"9018"_s}, {u"Actief"_s, true}},
                          QJsonObject{{u"Id"_s, 32}, {u"Naam"_s, u"Menzis"_s}, {u"UzoviCode"_s, u"3332"_s}, {u"Actief"_s, true}},
                          QJsonObject{{u"Id"_s, 33}, {u"Naam"_s, u"VGZ"_s}, {u"UzoviCode"_s, u"7095"_s}, {u"Actief"_s, true}},
                          QJsonObject{{u"Id"_s, 34}, {u"Naam"_s, u"Zilveren Kruis"_s}, {u"UzoviCode"_s, u"3311"_s}, {u"Actief"_s, true}}});
    // The client groups are the master data's (ProefInstellingen.cpp).
    // The treatments below are of the checkout sample's kinds 101 to 103
    // (stored later, and replacing the list); here only when missing.
    {
        // Storing replaces the whole list, so the kinds already there are read first and stored
        // again together with the missing ones.
        std::vector<QJsonObject> soorten = server.Entiteiten(QStringLiteral("BehandelingType"));
        const std::pair<int, const char*> eigen[] = {
            {101, "Pedicure basis"}, {102, "Pedicure uitgebreid"}, {103, "Medisch pedicure diabetische voet"}};
        // The lambda below copies sid through an init capture, because a structured binding cannot
        // be captured directly before C++20.
        for (const auto& [sid, naam] : eigen)
            if (std::none_of(soorten.begin(), soorten.end(), [sid = sid](const QJsonObject& o) { return o.value(u"Id").toInt() == sid; }))
                soorten.push_back(QJsonObject{{u"Id"_s, sid}, {u"Naam"_s, QString::fromUtf8(naam)}, {u"Actief"_s, true}});
        server.ZetEntiteiten(QStringLiteral("BehandelingType"), soorten);
    }
    // Steps in when no other area stored staff yet. Besides names for the lists it guarantees at
    // least one employee, which the modulo on the employee ids further down needs.
    if (server.Entiteiten(QStringLiteral("Medewerker")).empty())
        server.ZetEntiteiten(QStringLiteral("Medewerker"),
                             {QJsonObject{{u"Id"_s, 1}, {u"Naam"_s, u"Anna Admin"_s}, {u"Actief"_s, true}},
                              QJsonObject{{u"Id"_s, 3}, {u"Naam"_s, u"Mila Medewerker"_s}, {u"Actief"_s, true}},
                              QJsonObject{{u"Id"_s, 4}, {u"Naam"_s, u"Bo Balie"_s}, {u"Actief"_s, true}}});

    // The lists have 10, 8 and 5 entries and are walked with i modulo their length, so the
    // combinations vary. The ten first names have to keep alternating between a woman's and a
    // man's, because the gender is taken from whether i is odd.
    const char* voornamen[] = {"Anna", "Bert", "Carla", "Dirk", "Els", "Frank", "Gerda", "Henk", "Ineke", "Jan"};
    const char* achternamen[] = {"Bakker", "Jansen", "de Vries", "Smit", "Mulder", "Visser", "Bos", "Meijer"};
    const char* plaatsen[] = {"Epe", "Apeldoorn", "Heerde", "Vaassen", "Zwolle"};
    // Each place its own postcode area and phone area code; a client of
    // their own postcode, as one in a village and one in a town would be.
    const int postcodeBasis[] = {8161, 7311, 8181, 8171, 8011};
    // The number of postcode areas per place, in the order of plaatsen, as are the base codes
    // above and the area codes below. A place added to one of these lists needs an entry in the
    // others.
    const int postcodeGebieden[] = {2, 8, 2, 2, 8};
    const char* postcodeLetters[] = {"BC", "DE", "HJ", "KL", "MN", "PR", "ST", "VX"};
    const char* netnummers[] = {"0578-62", "055-52", "0578-69", "0578-57", "038-42"};
    // Client number 6 is in place 1, row 1: 7311 plus 1 times 3 gives 7314, with letters DE. A
    // place with two areas steps by 1, so number 5 gets 8162 DE. Rows run from 0 to 7 for the 38
    // clients and each row has its own letters, so no two share a code; a row 8 would repeat row 0
    // in the villages.
    const auto postcode = [&](int i) {
        const int plaats = i % 5, rij = i / 5, gebieden = postcodeGebieden[plaats];
        return QStringLiteral("%1 %2")
            .arg(postcodeBasis[plaats] + (rij % gebieden) * (gebieden > 2 ? 3 : 1))
            .arg(QString::fromLatin1(postcodeLetters[rij % 8]));
    };
    // A Sims class and a care profile are of diabetics only; 502's are those
    // of its finished risk inventory.
    const auto diabetisch = [](int i) { return i % 4 == 1 || i == 2; };
    // Class 0 stands for none and goes to those without diabetes. For the others the class runs
    // round: number 1 gets 1, number 5 gets 2, number 9 gets 3 and number 13 gets 1 again. Number
    // 2 is set by hand to agree with form 8801.
    const auto sims = [&](int i) { return !diabetisch(i) ? 0 : i == 2 ? 2 : 1 + (i / 4) % 3; };
    const auto profiel = [&](int i) { return !diabetisch(i) ? 0 : i == 2 ? 2 : 1 + i % 4; };
    std::vector<QJsonObject> klanten;
    // These are clients 500 to 537. The loop number i, not the id, decides every variation below,
    // so changing the count or a modulo moves the special cases to other clients.
    for (int i = 0; i < 38; ++i) {
        QString achternaam = QString::fromUtf8(achternamen[i % 8]);
        // The birth day stays between 1 and 27, which exists in each month, so QDate never becomes
        // invalid here. Number 0 is born on 1935-01-01 and number 13 on 1948-02-14.
        QJsonObject k{{u"Id"_s, 500 + i},
                      {u"Voornaam"_s, QString::fromUtf8(voornamen[i % 10])},
                      {u"Achternaam"_s, achternaam},
                      // the first names alternate: a woman's, a man's
                      {u"Geslacht"_s, i % 2 ? u"geMan"_s : u"geVrouw"_s},
                      {u"Plaats"_s, QString::fromUtf8(plaatsen[i % 5])},
                      {u"Straat"_s, u"Dorpsstraat"_s},
                      {u"Huisnummer"_s, QString::number(i + 1)},
                      {u"Postcode"_s, postcode(i)},
                      {u"Email"_s, QStringLiteral("klant%1@example.nl").arg(i)},
                      {u"Mobiel"_s, QStringLiteral("06-1234%1").arg(5000 + i)},
                      {u"Geboortedatum"_s, QDate(1935 + i, 1 + i % 12, 1 + i % 27).toString(Qt::ISODate)},
                      {u"SimmsClassificatie"_s, sims(i)},
                      {u"Zorgprofiel"_s, profiel(i)},
                      {u"Diabetes"_s, diabetisch(i)},
                      {u"Huisarts"_s, u"Dr. Pieters"_s},
                      {u"HerinneringPerEmail"_s, true},
                      {u"Actief"_s, true}};
        // "de Vries" is split as the client card keeps it: the prefix in its own field and
        // "Vries", the text from position 3, as the surname. Code that builds a full name has to
        // put the prefix back, as naamVan does.
        if (achternaam.startsWith(u"de ")) {
            k[u"Tussenvoegsel"_s] = u"de"_s;
            k[u"Achternaam"_s] = achternaam.mid(3);
        }
        // Numbers 3, 10, 17, 24 and 31 can be reached by telephone alone. The JSON nulls keep the
        // fields present without a value, which differs from leaving them out.
        if (i % 7 == 3) { // no e-mail and no mobile
            k[u"Email"_s] = QJsonValue::Null;
            k[u"Mobiel"_s] = QJsonValue::Null;
            // The number is padded to four digits behind the area code of the client's place:
            // client 503 lives in place 3 and gets 0578-570003.
            k[u"Telefoon"_s] = QString::fromLatin1(netnummers[i % 5]) + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        }
        // Clients 505, 514, 523 and 532 have no birth date, so code that shows or compares ages
        // must cope with null.
        if (i % 9 == 5)
            k[u"Geboortedatum"_s] = QJsonValue::Null;
        // One in three refers to a stored insurer, the others have just a name as text. The
        // numbers 0, 3, 6 and 9 give insurers 31, 34, 33 and 32, so each of the four is used.
        if (i % 3 == 0)
            k[u"VerzekeraarRef@xdata.ref"_s] = QStringLiteral("Verzekeraar(%1)").arg(31 + i % 4);
        else
            k[u"Verzekeraar"_s] = u"Eno"_s;
        if (i == 0) { // dictation can be tried on the client with today's foot chart
            k[u"ToestemmingAi"_s] = true;
            k[u"ToestemmingAiDatum"_s] = vandaag.addDays(-30).toString(Qt::ISODate);
        }
        // Client 502 is the one with two foot charts tied to risk-inventory forms. The consent to
        // share, the switched-off messages and the allergy are put on the same card.
        if (i == 2) {
            k[u"ToestemmingDelen"_s] = true;
            k[u"ToestemmingDelenDatum"_s] = vandaag.addDays(-200).toString(Qt::ISODate);
            k[u"BerichtenUit"_s] = u"MAILING; Review"_s;
            k[u"Allergieen"_s] = u"Latex"_s;
        }
        klanten.push_back(k);
    }
    // The surname holds an apostrophe and an ampersand, so it exercises quoting and escaping
    // wherever the name is shown or searched. The card has no birth date, e-mail or mobile number
    // either.
    klanten.push_back(QJsonObject{{u"Id"_s, 540}, {u"Voornaam"_s, u"Sean"_s}, {u"Achternaam"_s, u"O'Brien & Zn"_s}, {u"Geslacht"_s, u"geMan"_s}, {u"Plaats"_s, u"Epe"_s},
                                  {u"Telefoon"_s, u"0578-123456"_s}, {u"Diabetes"_s, true}, {u"SimmsClassificatie"_s, 3},
                                  {u"Actief"_s, true}, {u"HerinneringPerEmail"_s, true}});
    // This mobile number is given to client 544 as well by ProefKlantLijsten, where the two make
    // up the duplicate pair that is really two people.
    klanten.push_back(QJsonObject{{u"Id"_s, 541}, {u"Voornaam"_s, u"Truus"_s}, {u"Achternaam"_s, u"Aalbers"_s}, {u"Geslacht"_s, u"geVrouw"_s}, {u"Plaats"_s, u"Heerde"_s},
                                  {u"Mobiel"_s, u"06-98765432"_s}, {u"Email"_s, u"truus@example.nl"_s}, {u"Actief"_s, true},
                                  {u"HerinneringPerEmail"_s, false}});
    // The client groups' clients, each living in its group's place: Epe's
    // with De Linde, Heerde's with Het Anker, Vaassen's with Zonnehof (not
    // all of them), and one in Apeldoorn with Beschermd Wonen Veluwe. The
    // group pays their invoices on a collective invoice.
    const std::map<int, int> groepVan{{510, 301}, {515, 301}, {520, 301}, {525, 301}, {530, 301}, {535, 301},
                                      {540, 301}, {507, 302}, {512, 302}, {522, 302}, {527, 302}, {541, 302},
                                      {503, 303}, {518, 303}, {523, 303}, {528, 303}, {533, 303}, {506, 304}};
    // The group is added to the local copies by reference, so this has to happen before the list
    // is stored below. A client not in the map gets no group field at all, and ProefKlantGroep
    // then answers 0.
    for (QJsonObject& k : klanten)
        if (const auto g = groepVan.find(k.value(u"Id").toInt()); g != groepVan.end())
            k[u"KlantGroep@xdata.ref"_s] = QStringLiteral("KlantGroep(%1)").arg(g->second);
    server.ZetEntiteiten(QStringLiteral("Klant"), klanten);
    ProefVoetenkaarten(server, vandaag);

    // The treatments point at employees that exist, whichever area stored them.
    const std::vector<int> soortIds{101, 102, 103};
    // The ids come from the stored staff instead of being fixed, so each reference below points at
    // an existing employee. The fallback staff above keeps this list from being empty.
    std::vector<int> medewerkerIds;
    for (const QJsonObject& o : server.Entiteiten(QStringLiteral("Medewerker")))
        medewerkerIds.push_back(o.value(u"Id").toInt());
    std::vector<QJsonObject> behandelingen, anamneses;
    // Treatments and anamneses draw from one counter: each client takes three treatment ids and
    // then one anamnesis id. Client 500 has 7000 to 7002 and 7003, and the 40 clients end at 7159,
    // well below the 7600 where ProefKlantLijsten goes on.
    int id = 7000;
    for (int i = 0; i < 40; ++i) {
        // clients 500 to 537, then 540 and 541
        const int klant = i < 38 ? 500 + i : 502 + i;
        // The kind shifts with i + j, so each client has had the three kinds once. The employee
        // alternates between the first two of the list, or is the same one when there is no
        // second.
        for (int j = 0; j < 3; ++j) {
            // The first treatment of client 500 is today's, at 09:15 or just before now. The rest
            // go back by 30 days per round plus one day per client: client 503 in the second round
            // is 63 days ago at 11:00. The oldest is 129 days ago.
            const QDateTime wanneer = (i == 0 && j == 0) ? VoorNu(QDateTime(vandaag, QTime(9, 15)), nu)
                                                         : QDateTime(vandaag.addDays(-30 * (j + 1) - i), QTime(10 + j, 0));
            // The middle treatment of each client has an empty report, which is what
            // klantbeheer/LegeVerslagen looks for. The other two share one text.
            behandelingen.push_back(QJsonObject{
                {u"Id"_s, id++},
                {u"Klant@xdata.ref"_s, QStringLiteral("Klant(%1)").arg(klant)},
                {u"BehandelingType@xdata.ref"_s,
                 QStringLiteral("BehandelingType(%1)").arg(soortIds[size_t(i + j) % soortIds.size()])},
                {u"Medewerker@xdata.ref"_s,
                 QStringLiteral("Medewerker(%1)").arg(medewerkerIds[size_t(j % 2) % medewerkerIds.size()])},
                {u"Datum"_s, Iso(wanneer)},
                {u"Verslag"_s, j == 1 ? QString() : QStringLiteral("Nagels geknipt en gefreesd, eelt verwijderd bij de hiel. "
                                                                 "Advies: dagelijks insmeren.")}});
        }
        // The Sims class repeats that of the card: the computed one for 500 to 537, 3 for client
        // 540 and 0 for 541. Change it in both places, or card and anamnesis contradict each
        // other.
        anamneses.push_back(QJsonObject{{u"Id"_s, id++},
                                        {u"Klant@xdata.ref"_s, QStringLiteral("Klant(%1)").arg(klant)},
                                        {u"Datum"_s, vandaag.addDays(-400).toString(Qt::ISODate)},
                                        {u"Hoofdklacht"_s, u"Pijnlijke likdoorn"_s},
                                        {u"Conclusie"_s, i % 2 ? QString() : QStringLiteral("Drukplek door schoeisel")},
                                        {u"SimmsClassificatie"_s, i < 38 ? sims(i) : klant == 540 ? 3 : 0}});
    }
    server.ZetEntiteiten(QStringLiteral("Behandeling"), behandelingen);
    server.ZetEntiteiten(QStringLiteral("Anamnese"), anamneses);
    // The photo list starts empty. The handler klantdossier/Fotos puts what is added to it before
    // its own fixed rows.
    server.ZetEntiteiten(QStringLiteral("DossierFoto"), {});

    const QString get = QStringLiteral("GET");
    // The handlers run long after this function has returned, so they keep a pointer to the server
    // and copies of the dates. The server itself has to outlive them.
    TNepServer* s = &server;
    // The history's invoice is the client's newest, as the invoice list has
    // it; a client without invoices has none in the history.
    server.Route(get, QStringLiteral("dossier/KlantHistorie"), [vandaag, s](const TOpgenomenVerzoek& v) {
        // An empty or missing Soort means no filter, so all kinds are listed.
        const QString soort = v.QueryWaarde(QStringLiteral("Soort"));
        const std::pair<const char*, const char*> regels[] = {
            {"Behandeling", "Medische pedicure"}, {"Afspraak", "Nagelzorg (gepland)"}, {"Factuur", nullptr},
            {"Verkoop", "Voetcrème 75 ml"},       {"Betaling", "Pin"},                 {"Anamnese", "Pijnlijke likdoorn"},
            {"Voetonderzoek", "Monofilament"},     {"Voetenkaart", "3 markeringen"},    {"RIAB", "Sims 2, afgerond"}};
        // Fetched on each request, so an invoice made while the server runs turns up in the
        // history at once.
        const std::vector<QJsonObject> facturen = ProefFacturenVanKlant(*s, v.QueryWaarde(QStringLiteral("KlantId")).toInt());
        std::vector<QJsonObject> rijen;
        int n = 0;
        for (const auto& [soortVan, titel] : regels) {
            // Counted before the filter, so a row keeps its date, details and amount whichever
            // kind is asked for. The sale is the fourth: 28 days ago, 12.95, without details, also
            // when it is the one row returned.
            ++n;
            if (!soort.isEmpty() && soort != QString::fromUtf8(soortVan))
                continue;
            QJsonObject r{{u"Datum"_s, Iso(QDateTime(vandaag.addDays(-7 * n), QTime(10, 30)))},
                          {u"Soort"_s, QString::fromUtf8(soortVan)},
                          {u"Titel"_s, QString::fromUtf8(titel)},
                          {u"Details"_s, n % 2 ? QStringLiteral("Bij de balie afgehandeld") : QString()},
                          {u"Bedrag"_s, n == 4 ? 12.95 : 0.0}};
            // A null title marks the invoice row, the one whose content comes from real data.
            // Date, title and amount set just above are replaced, and the row is dropped when the
            // client has no invoices.
            if (!titel) {
                if (facturen.empty())
                    continue;
                // Takes the last of the list as the newest, so it leans on the order in which
                // ProefFacturenVanKlant returns the invoices.
                const QJsonObject& f = facturen.back();
                const QDate dag = QDate::fromString(f.value(u"Datum"_s).toString().left(10), Qt::ISODate);
                // An invoice carries a day, while the history shows a moment, so 10:30 is assumed.
                // For an invoice of today asked for at 09:00 that becomes 08:55. The clock is read
                // anew here, since the server may have run for days.
                r[u"Datum"_s] = Iso(VoorNu(QDateTime(dag, QTime(10, 30)), Klok::Nu()));
                r[u"Titel"_s] = f.value(u"Nummer"_s);
                r[u"Bedrag"_s] = f.value(u"Totaal"_s);
                r[u"ReferentieId"_s] = f.value(u"Id"_s);
            }
            rijen.push_back(r);
        }
        // The dates are ISO texts of one layout, so comparing the strings compares the moments;
        // the greater goes first, which puts the newest on top. Sorting is needed because the
        // invoice's own date can fall anywhere between the fixed ones.
        std::stable_sort(rijen.begin(), rijen.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(u"Datum"_s).toString() > b.value(u"Datum"_s).toString();
        });
        QJsonArray a;
        for (const QJsonObject& r : rijen)
            a.append(r);
        return Waarde(a);
    });
    // What can be claimed: the client's care (the lines without VAT) on the
    // year's invoices, each with its invoice's number; a credited invoice's
    // care was taken back, so it is not claimable.
    server.Route(get, QStringLiteral("declaratie/DeclaratieOverzicht"), [s](const TOpgenomenVerzoek& v) {
        // A missing or unreadable year becomes 0, and no dated invoice falls in that year, so the
        // answer is then an empty list.
        const int jaar = v.QueryWaarde(QStringLiteral("Jaar")).toInt();
        QJsonArray a;
        for (const QJsonObject& f : ProefFacturenVanKlant(*s, v.QueryWaarde(QStringLiteral("KlantId")).toInt())) {
            const QDate dag = QDate::fromString(f.value(u"Datum"_s).toString().left(10), Qt::ISODate);
            // Both tests are on the invoice as a whole, so they come before its lines are walked.
            // An invoice that was credited completely contributes nothing.
            if (dag.year() != jaar || ProefGeheelGecrediteerd(*s, f.value(u"Id"_s).toInt()))
                continue;
            for (const QJsonValue& w : f.value(u"Regels"_s).toArray()) {
                const QJsonObject r = w.toObject();
                // The absence of VAT is what marks a line as care. A line without the field reads
                // as 0 as well and therefore counts too.
                if (r.value(u"BtwPercentage"_s).toDouble() != 0)
                    continue;
                // The amount is worked out per line: 2 pieces of 35.00 give 70.00. The invoice
                // number goes in the details and its id in the reference, so several rows may
                // point at one invoice.
                a.append(QJsonObject{{u"Datum"_s, Iso(VoorNu(QDateTime(dag, QTime(10, 0)), Klok::Nu()))},
                                     {u"Soort"_s, u"Behandeling"_s},
                                     {u"Titel"_s, r.value(u"Omschrijving"_s)},
                                     {u"Details"_s, f.value(u"Nummer"_s)},
                                     {u"Bedrag"_s, r.value(u"Aantal"_s).toDouble() * r.value(u"Stuksprijs"_s).toDouble()},
                                     {u"ReferentieId"_s, f.value(u"Id"_s)}});
            }
        }
        return Waarde(a);
    });
    // The same two rows go to whichever client is asked for; the request is not looked at. The
    // days are counted back from the start day of the server.
    server.Route(get, QStringLiteral("dossier/ZorgverlenerRapport"), [vandaag](const TOpgenomenVerzoek&) {
        return Waarde(QJsonArray{
            QJsonObject{{u"Datum"_s, Iso(QDateTime(vandaag.addDays(-20), QTime(9, 0)))}, {u"Soort"_s, u"Behandeling"_s},
                        {u"Titel"_s, u"Medische pedicure"_s}, {u"Details"_s, u"Eelt verwijderd, huid intact."_s}},
            QJsonObject{{u"Datum"_s, Iso(QDateTime(vandaag.addDays(-80), QTime(9, 0)))}, {u"Soort"_s, u"RIAB"_s},
                        {u"Titel"_s, u"Sims 2"_s}, {u"Details"_s, u"Verwijzing podotherapeut geadviseerd."_s}}});
    });
    // Kassa counts as set for the exact text "true". With anything else, or without the parameter,
    // the remarks for the appointment are given.
    server.Route(get, QStringLiteral("klantbeheer/Spiekbriefje"), [s](const TOpgenomenVerzoek& v) {
        const QString tekst = ProefSpiekbriefje(*s, v.QueryWaarde(QStringLiteral("KlantId")).toInt(),
                                                v.QueryWaarde(QStringLiteral("Kassa")) == QStringLiteral("true"));
        // QJsonDocument writes an array or an object, not a bare string. The text is therefore
        // wrapped in an array, and the two brackets are cut off afterwards, which leaves a quoted
        // string with its line breaks and quotes escaped.
        return TNepAntwoord::Waarde(QJsonDocument(QJsonArray{tekst}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
    });
    server.Route(get, QStringLiteral("klantdossier/Fotos"), [vandaag, &server](const TOpgenomenVerzoek& v) {
        const int klant = v.QueryWaarde(QStringLiteral("KlantId")).toInt();
        QJsonArray a;
        // The photos added since, newest first, then the sample's own.
        const std::vector<QJsonObject> toegevoegd = server.Entiteiten(QStringLiteral("DossierFoto"));
        // Walked from the back, because additions stand at the end of the stored list and the
        // newest has to come first.
        for (auto i = toegevoegd.rbegin(); i != toegevoegd.rend(); ++i)
            if (i->value(u"Klant@xdata.ref").toString() == QStringLiteral("Klant(%1)").arg(klant))
                a.append(QJsonObject{{u"Id"_s, i->value(u"Id")},
                                     {u"Datum"_s, i->value(u"Datum")},
                                     {u"Omschrijving"_s, i->value(u"Omschrijving").toString()}});
        // Clients with an even id have three sample photos, 9100 to 9102, of today and of 10 and
        // 20 days before; the middle one has no description. The ids are the same for each of
        // these clients.
        if (klant % 2 == 0)
            for (int i = 0; i < 3; ++i)
                a.append(QJsonObject{{u"Id"_s, 9100 + i},
                                     {u"Datum"_s, Iso(QDateTime(vandaag.addDays(-10 * i), QTime(14, 5)))},
                                     {u"Omschrijving"_s, i == 1 ? QString() : QStringLiteral("Hiel links")}});
        return Waarde(a);
    });
    server.Route(get, QStringLiteral("klantdossier/FotoWeergave"), [](const TOpgenomenVerzoek&) {
        // Each photo id gets the same picture. Base64 has no characters that JSON must escape, so
        // putting quotes round it is enough here.
        return TNepAntwoord::Waarde(QByteArray("\"") + kFoto + "\"");
    });
    // These come last, since ProefKlantLijsten reads the clients and treatments stored above and
    // then stores both lists anew with its additions. Treatments stored after that call would wipe
    // its advice and its recent rows.
    ProefDossier(server, nu);
    ProefKlantLijsten(server, vandaag);
    ProefSpraak(server);
}

// Foot charts: client 500 has one of today and an older one, with markers of
// several kinds on both feet, tops and soles; 501 has a chart, 502 a RIAB
// chart of a concept and of a finished form. The kinds (201..208) are the
// practice settings'.
void ProefVoetenkaarten(TNepServer& server, const QDate& vandaag)
{
    // A form id of 0 means the chart does not belong to a risk inventory. The date is a day
    // without a time, so lookups of today's chart compare the first ten characters.
    auto kaart = [&](int id, int klant, const QDate& datum, int riab, bool afgerond) {
        return QJsonObject{{u"Id"_s, id}, {u"Klant@xdata.ref"_s, QStringLiteral("Klant(%1)").arg(klant)},
                           {u"Datum"_s, datum.toString(Qt::ISODate)}, {u"RiabFormulierId"_s, riab},
                           {u"RiabAfgerond"_s, afgerond}};
    };
    // The pairs 7004 with 8801 and 7005 with 8802 are known in two more places: the forms made in
    // ProefDossier and the handler riab-svc/Voetenkaart. Changing an id here means changing it
    // there too.
    server.ZetEntiteiten(QStringLiteral("Voetenkaart"),
                         {kaart(7001, 500, vandaag, 0, false), kaart(7002, 500, vandaag.addDays(-60), 0, false),
                          kaart(7003, 501, vandaag.addDays(-14), 0, false), kaart(7004, 502, vandaag.addDays(-30), 8801, true),
                          kaart(7005, 502, vandaag, 8802, false)});
    // One marker per row. X and Y are fractions of the drawing's width and height, between 0 and
    // 1, so they do not depend on the size at which the chart is drawn.
    struct TRij {
        int Kaart;
        const char* Voet;
        double X, Y;
        int Soort;
        const char* Notitie;
    };
    const TRij rijen[] = {
        {7001, "vzRechts", 0.58, 0.39, 201, "Likdoorn boven op de tweede teen"},
        {7001, "vzRechts", 0.50, 0.88, 202, "Eelt onder de hiel, licht gebarsten"},
        {7001, "vzLinks", 0.40, 0.66, 206, nullptr},
        {7001, "vzLinks", 0.27, 0.41, 204, "Ingegroeid aan de mediale zijde"},
        {7001, "vzLinks", 0.55, 0.95, 203, "Kloven rand hiel"},
        {7001, "vzRechts", 0.30, 0.70, 207, "Drukplek kopje vijfde middenvoetsbeen"},
        {7002, "vzRechts", 0.50, 0.86, 202, "Eelt hiel"},
        {7003, "vzLinks", 0.35, 0.62, 205, "Wrat onder de bal"},
        {7004, "vzRechts", 0.72, 0.41, 206, "Schimmelnagel grote teen"},
        {7005, "vzLinks", 0.50, 0.70, 201, nullptr},
    };
    std::vector<QJsonObject> markeringen;
    // The ten rows get 7101 to 7110, and the counter runs on to 7121 for the markers of the extra
    // kinds below.
    int id = 7101;
    for (const TRij& r : rijen) {
        QJsonObject m{{u"Id"_s, id++},
                      {u"Voetenkaart@xdata.ref"_s, QStringLiteral("Voetenkaart(%1)").arg(r.Kaart)},
                      {u"Voet"_s, QString::fromUtf8(r.Voet)},
                      {u"RelX"_s, r.X},
                      {u"RelY"_s, r.Y},
                      {u"Categorie@xdata.ref"_s, QStringLiteral("MarkeringCategorie(%1)").arg(r.Soort)}};
        // Without a note the field is left out altogether, so readers must take a missing note as
        // empty.
        if (r.Notitie)
            m.insert(u"Notitie"_s, QString::fromUtf8(r.Notitie));
        markeringen.push_back(m);
    }
    // The marker kinds of the practice settings (201..208) use eight of the
    // symbols; these use the others and one name the chart does not know
    // (drawn as the plus), each with a marker on client 501's chart.
    const std::pair<const char*, const char*> soorten[] = {
        {"Blaar", "cirkel"},           {"Hielkloof", "boog"},          {"Hoornhuid", "dakje"},
        {"Ulcus", "driehoek_gevuld"},   {"Ingroei randen", "driehoek_omgekeerd"}, {"Nagelbed", "dubbel_vierkant"},
        {"Drukpunt bal", "dubbele_cirkel"}, {"Litteken", "dubbele_streep"}, {"Bloeding", "vierkant_diagonaal"},
        {"Verdikte nagel", "vierkant_gevuld"}, {"Overig", "onbekend"}};
    // One colour per kind in the same order. The loop is bounded by the number of kinds, so a kind
    // added above needs a colour here too, or the index runs past the end of this array.
    const char* kleuren[] = {"#1E88E5", "#6D4C41", "#F4511E", "#C62828", "#3949AB", "#00897B",
                             "#8E24AA", "#546E7A", "#D81B60", "#7CB342", "#757575"};
    // The new kinds are appended to those already stored, and the whole list is put back after the
    // loop. Starting from an empty list would throw away the kinds 201 to 208 that the markers
    // above refer to.
    std::vector<QJsonObject> categorieen = server.Entiteiten(QStringLiteral("MarkeringCategorie"));
    int sid = 211;
    int volgorde = 100;
    // The kinds get ids 211 to 221 and sort numbers 100 to 200 in steps of ten.
    for (size_t i = 0; i < std::size(soorten); ++i) {
        categorieen.push_back(QJsonObject{{u"Id"_s, sid}, {u"Naam"_s, QString::fromUtf8(soorten[i].first)},
                                          {u"Symbool"_s, QString::fromUtf8(soorten[i].second)},
                                          {u"KleurHex"_s, QString::fromLatin1(kleuren[i])}, {u"Volgorde"_s, volgorde},
                                          {u"Actief"_s, true}});
        // Spreads the markers over the chart: six steps across, from 0.25 to 0.50, and 0.07
        // further down each time, from 0.20 to 0.90 for the eleventh. A thirteenth kind would land
        // at 1.04, outside the drawing.
        markeringen.push_back(QJsonObject{{u"Id"_s, id++},
                                          {u"Voetenkaart@xdata.ref"_s, u"Voetenkaart(7003)"_s},
                                          {u"Voet"_s, i % 2 ? u"vzRechts"_s : u"vzLinks"_s},
                                          {u"RelX"_s, 0.25 + 0.05 * double(i % 6)},
                                          {u"RelY"_s, 0.2 + 0.07 * double(i)},
                                          {u"Categorie@xdata.ref"_s, QStringLiteral("MarkeringCategorie(%1)").arg(sid)},
                                          {u"Notitie"_s, QString::fromUtf8(soorten[i].first)}});
        ++sid;
        volgorde += 10;
    }
    server.ZetEntiteiten(QStringLiteral("MarkeringCategorie"), categorieen);
    server.ZetEntiteiten(QStringLiteral("VoetMarkering"), markeringen);
}

namespace {


// Makes one JSON string of a text, with quotes and line breaks escaped, by writing it as an array
// of one and cutting off the brackets: [“Ja”] becomes “Ja” with its quotes kept.
QByteArray Tekst(const QString& s)
{
    return QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

// What a form's list entry says follows from its answers, as the form's page
// evaluates them: the risk foot (of the answers' warnings, or as the user
// concluded) and the referral, the warnings, and the Sims class and care
// profile the user chose (the proposal while none is chosen).
void ProefRiabUitkomst(QJsonObject& info)
{
    // Works from the AntwoordenJson in the object itself, so whoever changes the answers stores
    // them first and calls this afterwards. The handlers for saving and finishing do it in that
    // order.
    TRiabAntwoorden a;
    a.LeesJson(info.value(u"AntwoordenJson").toString());
    const TRiabUitkomst u = RiabDefinitie().Evalueer(a);
    // Either source is enough. An answer of "Risico, nee" does not take away a risk that the
    // evaluation found.
    info.insert(u"Risicovoet"_s, u.Risicovoet || a.Waarde(u"conclusie_risico") == u"Risico, ja");
    info.insert(u"Doorverwijzen"_s, u.Doorverwijzen);
    info.insert(u"AantalWaarschuwingen"_s, int(u.Meldingen.size()));
    // "Sims 2" gives 2, the text from position 5, and "Actief ulcus" gives 4. No answer gives the
    // proposal of the evaluation, and another answer, such as "Niet van toepassing", gives -1,
    // which keeps it apart from a class.
    const QString sims = a.Waarde(u"sims");
    info.insert(u"Sims"_s, sims.isEmpty()                ? u.SimsVoorstel
                           : sims == u"Actief ulcus"     ? 4
                           : sims.startsWith(u"Sims ") ? sims.mid(5).toInt()
                                                         : -1);
    // "Zorgprofiel " is 12 characters long, so "Zorgprofiel 2" gives 2. There is no proposal to
    // fall back on here: without a choice the value is 0.
    const QString profiel = a.Waarde(u"zorgprofiel");
    info.insert(u"Zorgprofiel"_s, profiel.startsWith(u"Zorgprofiel ") ? profiel.mid(12).toInt() : 0);
    // The form keeps the date as text. When it is empty or cannot be read the field is removed, so
    // a date from an earlier save does not linger after the answer was cleared.
    QDate screening;
    if (RiabDatumLees(a.Waarde(u"volgende_screening"), screening))
        info.insert(u"VolgendeScreening"_s, Iso(screening.startOfDay()));
    else
        info.remove(u"VolgendeScreening"_s);
}

// The function of an employee by name, as the staff list has it.
QString FunctieVan(const TNepServer& server, const QString& naam)
{
    // The first employee with exactly this name decides. An unknown name, or an employee without
    // that field, gives an empty text.
    for (const QJsonObject& m : server.Entiteiten(u"Medewerker"_s))
        if (m.value(u"Naam"_s).toString() == naam)
            return m.value(u"Functie"_s).toString();
    return {};
}

// What the dossier pages change while the sample practice runs.
struct TDossierStaat {
    // Guards the three maps and the counter together. The handlers that touch them hold it while
    // they read or change. It is not recursive, so a helper called with the lock held must not
    // take it again.
    std::mutex Slot;
    std::map<int, QJsonObject> Documenten;   // id -> info with "Klant" and "Inhoud"
    std::map<int, QJsonObject> Riabs;        // id -> form info with "AntwoordenJson"
    std::map<int, QJsonArray> Inzendingen;   // client -> submissions
    // One counter for documents, submissions and forms, raised before use, so the first number
    // given out is 9501. That lies above the fixed submission ids, which end at 8639, and the
    // fixed form ids, which end at 8804.
    int Volgend = 9500;
};

// The dossier of each sample server, for the other areas' routes that add to it.
TProefPerServer<TDossierStaat>& Dossiers()
{
    // Made at the first call, so it does not depend on the order in which globals are initialised.
    // ProefDossier puts a server's state in, and ProefDossierDocument looks it up.
    static TProefPerServer<TDossierStaat> dossiers;
    return dossiers;
}

} // namespace

// Lets another area put a document in a client's dossier. The entry has the same fields as those
// made in ProefDossier, because the list and content handlers read both kinds alike.
int ProefDossierDocument(TNepServer& server, int klant, const QString& bestandsnaam, const QString& mime,
                         const QByteArray& inhoud, const QString& omschrijving, const QString& door)
{
    const std::shared_ptr<TDossierStaat> staat = Dossiers().Van(server);
    // No state is known for this server as long as ProefDossier has not run for it. Nothing is
    // stored then, and the 0 tells the caller so, since real ids start above 9500.
    if (!staat)
        return 0;
    std::lock_guard<std::mutex> slot(staat->Slot);
    const int id = ++staat->Volgend;
    // The content is kept as Base64 text next to the details, the form in which
    // klantdossier/DocumentInhoud hands it out. The size is that of the bytes before encoding.
    staat->Documenten[id] = QJsonObject{{u"Id"_s, id}, {u"Klant"_s, klant}, {u"Datum"_s, Iso(Klok::Nu())},
                                        {u"Bestandsnaam"_s, bestandsnaam}, {u"MimeType"_s, mime},
                                        {u"Grootte"_s, int(inhoud.size())}, {u"Omschrijving"_s, omschrijving},
                                        {u"Door"_s, door}, {u"Inhoud"_s, QString::fromLatin1(inhoud.toBase64())}};
    return id;
}

// Notes, intake forms and submissions, documents and risk-inventory forms
// of the dossier pages. Clients 500 to 502 have the most of everything.
void ProefDossier(TNepServer& server, const QDateTime& nu)
{
    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    // By value: the routes below use it long after this function returned.
    const QDate vandaag = nu.date();
    // Turns a number of days from today and an hour into a date text: iso(-2, 10) is ten o'clock
    // the day before yesterday. Going through VoorNu matters for day 0, where the hour may still
    // have to come.
    auto iso = [vandaag, nu = QDateTime(nu)](int dagen, int uur) {
        return Iso(VoorNu(QDateTime(vandaag.addDays(dagen), QTime(uur, 0)), nu));
    };

    // Notes: open, flagged for the agenda and the till, and done.
    std::vector<QJsonObject> notities;
    // Four clients with four notes each take 9001 to 9016, and the notes for the agenda's clients
    // follow with 9017 to 9020.
    int nid = 9001;
    for (int klant : {500, 501, 502, 540}) {
        // The four calls below cover the cases ProefSpiekbriefje tells apart: no flag, both flags,
        // the till alone, and a flagged note that is done and so must stay out of the warning.
        auto notitie = [&](int dagen, const QString& tekst, bool afspraak, bool kassa, bool af, const QString& door) {
            QJsonObject n{{u"Id"_s, nid++}, {u"Klant@xdata.ref"_s, QStringLiteral("Klant(%1)").arg(klant)},
                          {u"Datum"_s, iso(dagen, 10)}, {u"Tekst"_s, tekst}, {u"ToonBijAfspraak"_s, afspraak},
                          {u"ToonInKassa"_s, kassa}, {u"Afgehandeld"_s, af}};
            // An unknown author is stored as a JSON null, so the field is there in each note but
            // need not hold a text.
            n.insert(u"Door"_s, door.isEmpty() ? QJsonValue() : QJsonValue(door));
            notities.push_back(n);
        };
        notitie(-2, QStringLiteral("Neemt de nieuwe steunzolen mee naar de volgende afspraak."), false, false, false,
                QStringLiteral("Mila Medewerker"));
        notitie(-9, QStringLiteral("Bloedverdunners sinds januari: voorzichtig frezen."), true, true, false,
                QStringLiteral("Anna Admin"));
        notitie(-20, QStringLiteral("Rekening van maart nog open."), false, true, false, QString());
        notitie(-45, QStringLiteral("Terugbellen over de verwijzing van de huisarts."), true, false, true,
                QStringLiteral("Bo Balie"));
    }
    // Clients of the agenda's weeks: notes for the appointment, the till,
    // both, and one done.
    const struct {
        // The client ids here are those of the agenda's sample, not of the range from 500 up. The
        // note of 104 has both flags but is done, so it appears in neither warning.
        int Klant, Dagen;
        const char* Tekst;
        bool Afspraak, Kassa, Af;
    } agendaNotities[] = {
        {103, -30, "Diabeet, bloedverdunners", true, true, false},
        {102, -14, "Betaalt met pin; de bon graag per e-mail.", false, true, false},
        {106, -6, "Hond in huis: aanbellen en even wachten.", true, false, false},
        {104, -60, "Verwijzing van de huisarts meenemen.", true, true, true},
    };
    for (const auto& a : agendaNotities)
        notities.push_back({{u"Id"_s, nid++}, {u"Klant@xdata.ref"_s, QStringLiteral("Klant(%1)").arg(a.Klant)},
                            {u"Datum"_s, iso(a.Dagen, 10)}, {u"Tekst"_s, QString::fromUtf8(a.Tekst)},
                            {u"ToonBijAfspraak"_s, a.Afspraak}, {u"ToonInKassa"_s, a.Kassa}, {u"Afgehandeld"_s, a.Af},
                            {u"Door"_s, u"Bo Balie"_s}});
    // Both groups of notes are gathered first and stored in one go, since a second store would
    // replace the first.
    server.ZetEntiteiten(QStringLiteral("KlantNotitie"), notities);

    // The intake forms and their questions are the settings' (the editor's,
    // ProefInstellingen.cpp): the dossier sends, shows and fills in those.
    auto staat = std::make_shared<TDossierStaat>();
    // Registers the state under this server, which is what makes ProefDossierDocument work from
    // here on. The handlers below share the same object through their own shared_ptr, so it lives
    // as long as any of them does.
    Dossiers().Zet(server, staat);
    // The answers are stored as JSON text inside the submission, not as a nested array. An entry
    // with "kop" is a heading and has no answer.
    const QString gevuld = QString::fromUtf8(
        R"j([{"vraag":"Uw klachten","kop":true},{"vraag":"Wat is de reden van uw bezoek?","antwoord":"Pijnlijke likdoorn onder de bal"},)j"
        R"j({"vraag":"Hoeveel pijn heeft u?","antwoord":"6"},{"vraag":"Gebruikt u bloedverdunners?","antwoord":"Nee"},)j"
        R"j({"vraag":"Welke schoenen draagt u meestal?","antwoord":"Steunzolen"}])j");
    // The remainder by three decides what a client has: 500 leaves 2 and has just a sent form, 501
    // leaves 0 and has both, 502 leaves 1 and has just a filled-in one. That way each state occurs
    // alone and together.
    for (int klant = 500; klant < 540; ++klant) {
        QJsonArray a;
        // The filled-in ids are 8500 to 8539 and the sent ones 8600 to 8639, so the two series do
        // not overlap and stay under the shared counter.
        if (klant % 3 != 2)
            a.append(QJsonObject{{u"Id"_s, 8000 + klant}, {u"FormulierId"_s, 1}, {u"FormulierNaam"_s, u"Intake nieuwe cli\u00ebnt"_s},
                                 {u"Status"_s, u"ingevuld"_s}, {u"VerstuurdOp"_s, iso(-40, 9)}, {u"IngevuldOp"_s, iso(-38, 20)},
                                 {u"IngevuldDoor"_s, klant % 2 ? u"klant"_s : u"Mila Medewerker"_s}, {u"Antwoorden"_s, gevuld}});
        // Sent but not answered yet, hence no answers and no date of filling in. Clients with an
        // odd id have had a reminder; for the others that date is an empty text.
        if (klant % 3 != 1)
            a.append(QJsonObject{{u"Id"_s, 8100 + klant}, {u"FormulierId"_s, 2}, {u"FormulierNaam"_s, u"Diabetische voet"_s},
                                 {u"Status"_s, u"verstuurd"_s}, {u"VerstuurdOp"_s, iso(-5, 9)},
                                 {u"HerinneringOp"_s, klant % 2 ? iso(-1, 9) : QString()}});
        staat->Inzendingen[klant] = a;
    }
    server.Route(get, QStringLiteral("klantdossier/IntakeInzendingen"), [staat](const TOpgenomenVerzoek& v) {
        std::lock_guard<std::mutex> slot(staat->Slot);
        // The index operator makes an empty list for a client not seen before, so the answer is an
        // empty array instead of an error. It also means this reading handler can change the map,
        // which is one more reason for the lock.
        return Waarde(staat->Inzendingen[v.QueryWaarde(QStringLiteral("KlantId")).toInt()]);
    });
    TNepServer* opslag = &server;
    // A form's name and its questions, as the settings keep them.
    const auto formNaam = [opslag](int formulier) {
        // The name is looked up at each request, so a form renamed in the settings shows its new
        // name. An empty result is what IntakeVersturen takes as an unknown form.
        return opslag->Entiteit(u"IntakeFormulier"_s, formulier).value(u"Naam"_s).toString();
    };
    const auto vragenVan = [opslag](int formulier) {
        std::vector<QJsonObject> vragen;
        for (const QJsonObject& q : opslag->Entiteiten(u"IntakeVraag"_s))
            if (q.value(u"Formulier@xdata.ref"_s).toString() == QStringLiteral("IntakeFormulier(%1)").arg(formulier))
                vragen.push_back(q);
        // Questions are shown in the order set by Volgorde. Those with equal numbers keep the
        // order in which they are stored, since the sort is stable.
        std::stable_sort(vragen.begin(), vragen.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(u"Volgorde"_s).toInt() < b.value(u"Volgorde"_s).toInt();
        });
        return vragen;
    };
    server.Route(get, QStringLiteral("klantdossier/IntakeVragen"), [vragenVan](const TOpgenomenVerzoek& v) {
        QJsonArray uit;
        for (const QJsonObject& q : vragenVan(v.QueryWaarde(QStringLiteral("FormulierId")).toInt())) {
            QJsonObject o{{u"id"_s, q.value(u"Id"_s)}, {u"tekst"_s, q.value(u"Tekst"_s)}, {u"soort"_s, q.value(u"Soort"_s)},
                          {u"verplicht"_s, q.value(u"Verplicht"_s).toBool()}};
            // The choices are stored as one text with a line each, so "Ja\r\nNee" becomes a list
            // of two; blank lines are dropped. A question without choices or explanation does not
            // get those keys.
            if (const QString opties = q.value(u"Opties"_s).toString(); !opties.isEmpty())
                o.insert(u"opties"_s, QJsonArray::fromStringList(opties.split(u"\r\n"_s, Qt::SkipEmptyParts)));
            if (const QString toelichting = q.value(u"Toelichting"_s).toString(); !toelichting.isEmpty())
                o.insert(u"toelichting"_s, toelichting);
            uit.append(o);
        }
        // The array is written to text and that text is packed as a JSON string, so the caller
        // receives a string and has to parse it once more to get the questions.
        return TNepAntwoord::Waarde(Tekst(QString::fromUtf8(QJsonDocument(uit).toJson(QJsonDocument::Compact))));
    });
    // Sent: the client's list has it as sent, today.
    server.Route(post, QStringLiteral("klantdossier/IntakeVersturen"), [staat, formNaam](const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        const int formulier = b.value(u"FormulierId").toInt();
        // Looked up before the lock is taken, so an unknown form is refused without touching the
        // submissions.
        const QString naam = formNaam(formulier);
        if (naam.isEmpty())
            return TNepAntwoord::Fout(404, u"NotFound"_s, u"Vragenlijst niet gevonden."_s);
        std::lock_guard<std::mutex> slot(staat->Slot);
        // Sending comes down to a new entry at the end of the client's list. The entry has no
        // answers; IntakeInvullen can replace it later by its id.
        staat->Inzendingen[b.value(u"KlantId").toInt()].append(
            QJsonObject{{u"Id"_s, ++staat->Volgend}, {u"FormulierId"_s, formulier}, {u"FormulierNaam"_s, naam},
                        {u"Status"_s, u"verstuurd"_s}, {u"VerstuurdOp"_s, Iso(Klok::Nu())}});
        return TNepAntwoord::Waarde(Tekst(QStringLiteral("De vragenlijst is gemaild; de klant krijgt na drie dagen een herinnering.")));
    });
    server.Route(post, QStringLiteral("klantdossier/IntakeInvullen"), [staat, formNaam, vragenVan](const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        std::lock_guard<std::mutex> slot(staat->Slot);
        QJsonArray& a = staat->Inzendingen[b.value(u"KlantId").toInt()];
        int id = b.value(u"InzendingId").toInt();
        // The answers arrive as text holding an object from question id to answer. Text that
        // cannot be parsed gives an empty object, and the submission is then stored without
        // answers.
        const QJsonObject antwoorden = QJsonDocument::fromJson(b.value(u"Antwoorden").toString().toUtf8()).object();
        // Maps each question id, as text, to its wording, because the stored answers show the
        // question in full and not by number.
        std::map<QString, QString> vraagTekst;
        for (const QJsonObject& q : vragenVan(b.value(u"FormulierId").toInt()))
            vraagTekst[QString::number(q.value(u"Id"_s).toInt())] = q.value(u"Tekst"_s).toString();
        QJsonArray tekst;
        // A question that is not in the form any more is kept under a label such as "Vraag 12", so
        // its answer is not lost. Multiple choices come as an array and are joined with a comma.
        for (auto i = antwoorden.begin(); i != antwoorden.end(); ++i)
            tekst.append(QJsonObject{{u"vraag"_s, vraagTekst.count(i.key()) ? vraagTekst[i.key()] : QStringLiteral("Vraag %1").arg(i.key())},
                                     {u"antwoord"_s, i.value().isArray() ? i.value().toVariant().toStringList().join(u", "_s)
                                                                          : i.value().toString()}});
        QJsonObject z{{u"FormulierId"_s, b.value(u"FormulierId").toInt()},
                      {u"FormulierNaam"_s, formNaam(b.value(u"FormulierId").toInt())},
                      {u"Status"_s, u"ingevuld"_s}, {u"IngevuldOp"_s, Iso(Klok::Nu())}, {u"IngevuldDoor"_s, ProefGebruikerNaam(v)},
                      {u"Antwoorden"_s, QString::fromUtf8(QJsonDocument(tekst).toJson(QJsonDocument::Compact))}};
        bool gevonden = false;
        // The check on id above 0 matters for a new form: an entry without an Id reads as 0 and
        // would otherwise be overwritten by a request that names no submission.
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].toObject().value(u"Id").toInt() == id && id > 0) {
                z.insert(u"Id"_s, id);
                a[i] = z;
                gevonden = true;
            }
        // Reached for a new form and also for an id that is not in this client's list. Both get a
        // fresh number, and the answer below returns the id the submission really has.
        if (!gevonden) {
            id = ++staat->Volgend;
            z.insert(u"Id"_s, id);
            a.append(z);
        }
        return TNepAntwoord::Waarde(QByteArray::number(id));
    });

    // Documents: a small PDF, a picture, a Word file and one without an extension.
    const QByteArray pdf = ProefPdf({QStringLiteral("Verwijzing naar de medisch pedicure"), QStringLiteral("Huisartsenpraktijk Epe"),
                                    QStringLiteral("Graag beoordeling van een drukplek onder de hiel.")});
    // Three clients with four documents each take the numbers 9501 to 9512. The cases differ on
    // purpose in type, extension, author and size, and what is missing is stored as an empty text.
    for (int klant : {500, 501, 502}) {
        auto doc = [&](const QString& naam, const QString& mime, const QByteArray& inhoud, const QString& omschrijving,
                       const QString& door, int dagen) {
            const int id = ++staat->Volgend;
            staat->Documenten[id] = QJsonObject{{u"Id"_s, id}, {u"Klant"_s, klant}, {u"Datum"_s, iso(dagen, 11)},
                                                {u"Bestandsnaam"_s, naam}, {u"MimeType"_s, mime},
                                                {u"Grootte"_s, int(inhoud.size())}, {u"Omschrijving"_s, omschrijving},
                                                {u"Door"_s, door}, {u"Inhoud"_s, QString::fromLatin1(inhoud.toBase64())}};
        };
        doc(QStringLiteral("Verwijsbrief huisarts.pdf"), QStringLiteral("application/pdf"), pdf,
            QStringLiteral("Verwijsbrief huisarts"), QStringLiteral("Anna Admin"), -12);
        // The extension is in capitals, so a check on the file name has to ignore case to see a
        // picture here.
        doc(QStringLiteral("Hiel links.PNG"), QStringLiteral("image/png"), QByteArray::fromBase64(kFoto), QString(),
            QStringLiteral("Mila Medewerker"), -8);
        // The four bytes are the signature of a zip file, which a docx is, followed by 2000 filler
        // bytes. The length is passed because the text is meant as raw bytes; Word cannot open the
        // result.
        doc(QStringLiteral("Behandelplan podotherapeut.docx"), QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
            QByteArray("PK\x03\x04", 4) + QByteArray(2000, 'w'), QStringLiteral("Plan van de podotherapeut"), QString(), -30);
        // About 1.2 MB without an extension or a type, so neither the name nor the type tells what
        // it is.
        doc(QStringLiteral("scan"), QString(), QByteArray(1200000, 's'), QStringLiteral("Ingescand formulier zonder extensie"),
            QString(), -60);
    }
    server.Route(get, QStringLiteral("klantdossier/Documenten"), [staat](const TOpgenomenVerzoek& v) {
        const int klant = v.QueryWaarde(QStringLiteral("KlantId")).toInt();
        std::lock_guard<std::mutex> slot(staat->Slot);
        QJsonArray a;
        for (const auto& [id, d] : staat->Documenten)
            if (d.value(u"Klant").toInt() == klant) {
                // The content and the client id are taken off a copy. The list stays small that
                // way, and the content is fetched per document through
                // klantdossier/DocumentInhoud.
                QJsonObject o = d;
                o.remove(u"Klant"_s);
                o.remove(u"Inhoud"_s);
                // The map runs from the lowest id to the highest, so putting each in front gives
                // the highest, and thus the last added, first.
                a.prepend(o);
            }
        return Waarde(a);
    });
    server.Route(get, QStringLiteral("klantdossier/DocumentInhoud"), [staat](const TOpgenomenVerzoek& v) {
        std::lock_guard<std::mutex> slot(staat->Slot);
        const auto i = staat->Documenten.find(v.QueryWaarde(QStringLiteral("Id")).toInt());
        if (i == staat->Documenten.end())
            return TNepAntwoord::Fout(404, u"NotFound"_s, u"Document niet gevonden"_s);
        return TNepAntwoord::Waarde(Tekst(i->second.value(u"Inhoud").toString()));
    });
    server.Route(post, QStringLiteral("klantdossier/DocumentToevoegen"), [staat](const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        // Decoded just to learn the size in bytes. What is stored is the Base64 text as it was
        // sent, so it comes back unchanged.
        const QByteArray inhoud = QByteArray::fromBase64(b.value(u"InhoudBase64").toString().toLatin1());
        std::lock_guard<std::mutex> slot(staat->Slot);
        const int id = ++staat->Volgend;
        staat->Documenten[id] = QJsonObject{{u"Id"_s, id}, {u"Klant"_s, b.value(u"KlantId").toInt()}, {u"Datum"_s, Iso(Klok::Nu())},
                                            {u"Bestandsnaam"_s, b.value(u"Bestandsnaam").toString()}, {u"MimeType"_s, QString()},
                                            {u"Grootte"_s, int(inhoud.size())}, {u"Omschrijving"_s, b.value(u"Omschrijving").toString()},
                                            {u"Door"_s, ProefGebruikerNaam(v)}, {u"Inhoud"_s, b.value(u"InhoudBase64").toString()}};
        return TNepAntwoord::Waarde(QByteArray::number(id));
    });
    server.Route(post, QStringLiteral("klantdossier/DocumentVerwijderen"), [staat](const TOpgenomenVerzoek& v) {
        std::lock_guard<std::mutex> slot(staat->Slot);
        // Erasing an id that is not there does nothing, so a repeated request gets the same 204.
        staat->Documenten.erase(v.Json().value(u"Id").toInt());
        return TNepAntwoord::Leeg(204);
    });

    // Risk-inventory forms of client 502 (whose foot charts 7004 and 7005
    // belong to forms 8801 and 8802) and of 500. What the list shows of a
    // form follows from its answers, as the form's page evaluates them.
    auto riab = [&](int id, int klant, int aangemaakt, int ingevuld, const QString& status, const QString& naam,
                    const QString& functie, const char* antwoorden) {
        // Goes through a JSON object so that the date of the next screening can be added to the
        // fixed answers before they are written out again.
        QJsonObject a = QJsonDocument::fromJson(QByteArray(antwoorden)).object();
        // A value of 0 means not filled in, so a form finished today cannot be expressed. The
        // screening is due a year after the finish: -30 gives a date 335 days ahead, and -398
        // gives one 33 days ago, which makes form 8803 overdue.
        if (ingevuld != 0)
            a.insert(u"volgende_screening"_s, vandaag.addDays(ingevuld + 365).toString(Qt::ISODate));
        QJsonObject o{{u"Id"_s, id}, {u"KlantId"_s, klant}, {u"Aangemaakt"_s, iso(aangemaakt, 9)},
                      {u"Status"_s, status}, {u"MedewerkerNaam"_s, naam}, {u"MedewerkerFunctie"_s, functie},
                      {u"AntwoordenJson"_s, QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))}};
        if (ingevuld != 0)
            o.insert(u"Ingevuld"_s, iso(ingevuld, 15));
        // Must come after the answers are in the object and before it is stored, so the list shows
        // the same outcome as after a real save.
        ProefRiabUitkomst(o);
        staat->Riabs[id] = o;
    };
    // The finished form of client 502. Its Sims class 2 and profile 2 are repeated on the client
    // card in ProefKlanten, and its chart is 7004.
    riab(8801, 502, -32, -30, QStringLiteral("afgerond"), QStringLiteral("Mila Medewerker"), QStringLiteral("Pedicure"),
         R"j({"aandoeningen":"Diabetes mellitus|Antistolling / bloedverdunners","conclusie_risico":"Risico, ja","dm_type":"Type 2",)j"
         R"j("doelen":"Eelt verwijderen binnen 6 weken","hulpvraag":"Pijn onder de bal van de voet","huidafwijkingen.l":"Eelt (callus)|Kloven (fissuren)",)j"
         R"j("huidafwijkingen.r":"Eelt (callus)","monofilament.l":"Verminderd","monofilament.r":"Goed (alle punten gevoeld)",)j"
         R"j("huidconditie.l":"Droog","huidconditie.r":"Zeer droog / schilferend","prayers_sign.ng":"1","prayers_sign.reden":"Pols in het gips",)j"
         R"j("sims":"Sims 2","toestemming":"Ja, schriftelijk","zelfzorg":"Met hulp van een ander","zorgprofiel":"Zorgprofiel 2"})j");
    // The concept that belongs to chart 7005, made today at nine, or a few minutes ago when it is
    // not nine yet.
    riab(8802, 502, 0, 0, QStringLiteral("concept"), QStringLiteral("Anna Admin"), QStringLiteral("Medisch pedicure"),
         R"j({"aandoeningen":"Diabetes mellitus","hulpvraag":"Controle na de behandeling","zelfzorg":"Ja, zelfstandig","dm_voetcontrole":"2025-11-04"})j");
    riab(8803, 502, -400, -398, QStringLiteral("afgerond"), QStringLiteral("Anna Admin"), QStringLiteral("Medisch pedicure"),
         R"j({"aandoeningen":"Geen","conclusie_risico":"Risico, nee","doelen":"Verzorgde nagels","hulpvraag":"Nagels knippen",)j"
         R"j("sims":"Niet van toepassing","toestemming":"Ja, mondeling"})j");
    riab(8804, 500, -3, 0, QStringLiteral("concept"), QStringLiteral("Mila Medewerker"), QStringLiteral("Pedicure"),
         R"j({"hulpvraag":"Ingegroeide nagel grote teen rechts"})j");
    const QString riabPad = QStringLiteral("riab-svc/");
    server.Route(get, riabPad + u"Lijst"_s, [staat](const TOpgenomenVerzoek& v) {
        const int klant = v.QueryWaarde(QStringLiteral("KlantId")).toInt();
        std::lock_guard<std::mutex> slot(staat->Slot);
        QJsonArray a;
        for (const auto& [id, f] : staat->Riabs)
            if (f.value(u"KlantId").toInt() == klant) {
                // The list leaves the answers out; riab-svc/Haal gives a single form complete with
                // them. As with the documents, the highest id ends up first.
                QJsonObject o = f;
                o.remove(u"AntwoordenJson"_s);
                a.prepend(o);
            }
        return Waarde(a);
    });
    server.Route(get, riabPad + u"Haal"_s, [staat](const TOpgenomenVerzoek& v) {
        std::lock_guard<std::mutex> slot(staat->Slot);
        const auto i = staat->Riabs.find(v.QueryWaarde(QStringLiteral("Id")).toInt());
        return i == staat->Riabs.end() ? TNepAntwoord::Fout(404, u"NotFound"_s, u"RIAB niet gevonden"_s)
                                       : TNepAntwoord::Json(200, QJsonDocument(i->second).toJson(QJsonDocument::Compact));
    });
    // A new concept is made now, by the signed-in user.
    auto nieuw = [staat, s = &server](const TOpgenomenVerzoek& v, int klant, const QString& antwoorden, int kopieVan = 0) {
        // Expects the caller to hold the lock, as both handlers below do. Taking it here as well
        // would make the thread wait for itself.
        const int id = ++staat->Volgend;
        const QString door = ProefGebruikerNaam(v);
        // A new form starts as a concept whatever it was copied from. KopieVan is the id of the
        // source, or 0 for an empty form.
        QJsonObject o{{u"Id"_s, id}, {u"KlantId"_s, klant}, {u"Aangemaakt"_s, Iso(Klok::Nu())},
                      {u"Status"_s, u"concept"_s}, {u"MedewerkerNaam"_s, door},
                      {u"MedewerkerFunctie"_s, FunctieVan(*s, door)}, {u"KopieVan"_s, kopieVan},
                      {u"AntwoordenJson"_s, antwoorden}};
        ProefRiabUitkomst(o);
        staat->Riabs[id] = o;
        return id;
    };
    server.Route(post, riabPad + u"Nieuw"_s, [staat, nieuw](const TOpgenomenVerzoek& v) {
        std::lock_guard<std::mutex> slot(staat->Slot);
        // Starts with an empty set of answers, which ProefRiabUitkomst still evaluates, so the
        // list has its outcome fields from the start.
        return TNepAntwoord::Waarde(QByteArray::number(nieuw(v, v.Json().value(u"KlantId").toInt(), u"{}"_s)));
    });
    server.Route(post, riabPad + u"Kopieer"_s, [staat, nieuw](const TOpgenomenVerzoek& v) {
        std::lock_guard<std::mutex> slot(staat->Slot);
        const auto i = staat->Riabs.find(v.Json().value(u"Id").toInt());
        if (i == staat->Riabs.end())
            return TNepAntwoord::Fout(404, u"NotFound"_s, u"RIAB niet gevonden"_s);
        // The answers are loaded into a separate object and cleaned there, so the source form
        // stays as it was.
        TRiabAntwoorden a;
        a.LeesJson(i->second.value(u"AntwoordenJson").toString());
        RiabDefinitie().SchoonVoorKopie(a);
        const int klant = i->second.value(u"KlantId").toInt();
        // Adding to a std::map leaves existing iterators valid, so i may still be used while the
        // copy is being made.
        return TNepAntwoord::Waarde(QByteArray::number(nieuw(v, klant, a.AlsJson(), i->first)));
    });
    // Both paths do the same: they replace the answers and work out the outcome again. The handler
    // is registered once for each name.
    for (const char* opslaan : {"SlaOp", "SlaEvaluatieOp"})
        server.Route(post, riabPad + QString::fromLatin1(opslaan), [staat](const TOpgenomenVerzoek& v) {
            const QJsonObject b = v.Json();
            std::lock_guard<std::mutex> slot(staat->Slot);
            const auto i = staat->Riabs.find(b.value(u"Id").toInt());
            if (i == staat->Riabs.end())
                return TNepAntwoord::Fout(404, u"NotFound"_s, u"RIAB niet gevonden"_s);
            i->second.insert(u"AntwoordenJson"_s, b.value(u"AntwoordenJson").toString());
            ProefRiabUitkomst(i->second);
            return TNepAntwoord::Leeg(204);
        });
    server.Route(post, riabPad + u"Afronden"_s, [staat](const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        TRiabAntwoorden a;
        a.LeesJson(b.value(u"AntwoordenJson").toString());
        std::lock_guard<std::mutex> slot(staat->Slot);
        const auto i = staat->Riabs.find(b.value(u"Id").toInt());
        if (i == staat->Riabs.end())
            return TNepAntwoord::Fout(404, u"NotFound"_s, u"RIAB niet gevonden"_s);
        i->second.insert(u"AntwoordenJson"_s, b.value(u"AntwoordenJson").toString());
        ProefRiabUitkomst(i->second);
        // The answers have been saved by now, also when something is missing, so an attempt to
        // finish does not lose work. Status and date change just when nothing is missing.
        const QStringList leeg = RiabDefinitie().Ontbrekend(a);
        if (leeg.isEmpty()) {
            i->second.insert(u"Status"_s, u"afgerond"_s);
            i->second.insert(u"Ingevuld"_s, Iso(Klok::Nu()));
        }
        // An empty text means the form is finished. Otherwise it holds the missing items, one per
        // line, and the form remains what it was.
        return TNepAntwoord::Waarde(Tekst(leeg.join(u"\r\n"_s)));
    });
    server.Route(post, riabPad + u"Verwijder"_s, [staat](const TOpgenomenVerzoek& v) {
        std::lock_guard<std::mutex> slot(staat->Slot);
        staat->Riabs.erase(v.Json().value(u"Id").toInt());
        return TNepAntwoord::Leeg(204);
    });
    server.Route(post, riabPad + u"Voetenkaart"_s, [](const TOpgenomenVerzoek& v) {
        const int id = v.Json().value(u"Id").toInt();
        // Knows the two charts made in ProefVoetenkaarten; 0 says that a form has no chart. The
        // numbers are sent as plain digits, without quotes.
        return TNepAntwoord::Waarde(id == 8801 ? "7004" : id == 8802 ? "7005" : "0");
    });
    // Made once at the start and copied into the handler, so each form gets the same letter.
    const QByteArray brief = ProefPdf({QStringLiteral("Verwijsbrief"), QStringLiteral("Aan: huisarts"),
                                      QStringLiteral("Op grond van de risico-inventarisatie verwijzen wij de client door."),
                                      QStringLiteral("Met vriendelijke groet, de praktijk")});
    server.Route(get, riabPad + u"VerwijsbriefPdf"_s, [brief](const TOpgenomenVerzoek&) {
        return TNepAntwoord::Waarde(Tekst(QString::fromLatin1(brief.toBase64())));
    });
}

namespace {

// A reference stored as "Naam@xdata.ref" or included; 0 for none.
int RecallRef(const QJsonObject& o, const QString& lid)
{
    // Both ways of storing a reference are accepted here, as in ProefKlantGroep, but for any field
    // name.
    if (o.value(lid).isObject())
        return o.value(lid).toObject().value(u"Id").toInt();
    const QString ref = o.value(lid + u"@xdata.ref"_s).toString();
    // In "Klant(500)" the brackets are at 5 and 9, so three characters from position 6 are read,
    // which gives 500. A text without a proper pair of brackets gives 0.
    const qsizetype open = ref.indexOf(u'('), dicht = ref.indexOf(u')');
    return open > 0 && dicht > open ? ref.mid(open + 1, dicht - open - 1).toInt() : 0;
}

// The recall list as the register, the invoices and the agenda hold it now.
// A visit is a treatment, an invoice (credits aside) or a completed
// appointment; the last one is the client's last visit. A client without an
// appointment to come is overdue when never seen, or when absent longer
// than the weeks asked, or with 0 weeks longer than the advice of the last
// treatment (without advice then not). Never seen first, then the longest
// absent.
std::vector<QJsonObject> ProefRecall(TNepServer& server, int weken,
                                     const std::function<QString(const QJsonObject&)>& naamVan)
{
    // Read at each request, because the lists change and time passes while the server runs.
    const QDateTime nu = Klok::Nu();
    const QDate vandaag = nu.date();
    std::map<int, QString> soortNaam;
    for (const QJsonObject& t : server.Entiteiten(u"BehandelingType"_s))
        soortNaam[t.value(u"Id").toInt()] = t.value(u"Naam").toString();
    std::map<int, QJsonObject> laatsteBehandeling;
    for (const QJsonObject& b : server.Entiteiten(u"Behandeling"_s)) {
        // Cut to 19 characters, so a fraction or offset behind the seconds is ignored and all
        // moments are compared as local time.
        const QDateTime wanneer = QDateTime::fromString(b.value(u"Datum").toString().left(19), Qt::ISODate);
        // A treatment planned ahead is not a visit yet, and one without a readable date cannot be
        // placed in time.
        if (!wanneer.isValid() || wanneer > nu)
            continue;
        // The index operator makes an empty object the first time a client comes by, which the
        // test below takes as nothing found yet. The result is the latest treatment per client,
        // whatever the order of the list.
        QJsonObject& laatste = laatsteBehandeling[RecallRef(b, u"Klant"_s)];
        if (laatste.isEmpty() ||
            wanneer > QDateTime::fromString(laatste.value(u"Datum").toString().left(19), Qt::ISODate))
            laatste = b;
    }
    struct TRij {
        QDateTime Laatst; // invalid: never seen
        QJsonObject Item;
    };
    std::vector<TRij> rijen;
    for (const QJsonObject& k : server.Entiteiten(u"Klant"_s)) {
        // Inactive clients stay off the list. That includes a card that went inactive in a merge.
        if (!k.value(u"Actief").toBool())
            continue;
        const int klant = k.value(u"Id").toInt();
        QDateTime laatst;
        int advies = 0;
        QStringList details;
        // The advice and the kind shown come from this treatment, even when a later invoice or
        // appointment moves the last visit forward.
        if (const auto b = laatsteBehandeling.find(klant); b != laatsteBehandeling.end()) {
            laatst = QDateTime::fromString(b->second.value(u"Datum").toString().left(19), Qt::ISODate);
            advies = b->second.value(u"AdviesVolgendeAfspraakWeken").toInt();
            details << soortNaam[RecallRef(b->second, u"BehandelingType"_s)];
            if (advies > 0)
                details << u"advies elke %1 weken"_s.arg(advies);
        }
        for (const QJsonObject& f : ProefFacturenVanKlant(server, klant)) {
            const QDate dag = QDate::fromString(f.value(u"Datum").toString().left(10), Qt::ISODate);
            // Compares the start of the invoice's day, so an invoice of the same day as a
            // treatment does not replace the treatment's time; one of a later day does.
            if (dag.isValid() && dag <= vandaag && (!laatst.isValid() || dag.startOfDay() > laatst))
                laatst = dag.startOfDay();
        }
        // Asks for more than the full term: with 8 weeks, 56 days is still in time and 57 is late.
        // It reads laatst by reference, so the second call below judges the date as the agenda may
        // have moved it.
        const auto teLaat = [&] {
            const int termijn = weken > 0 ? weken : advies;
            return !laatst.isValid() || (termijn > 0 && laatst.date().daysTo(vandaag) > 7 * termijn);
        };
        // Saves the day-by-day walk through the agenda for clients who are in time. This cannot
        // skip someone wrongly, since the agenda can only move the last visit later.
        if (!teLaat())
            continue;
        // the agenda from the last visit on: a completed appointment is a
        // visit, one to come (or today's) keeps the client off the list
        bool afspraak = false, nietGekomen = false;
        // Someone never seen is looked up from a year back, to find a completed or missed first
        // appointment. The walk ends a year ahead, or at the first appointment to come.
        const QDate eerste = laatst.isValid() ? laatst.date() : vandaag.addYears(-1);
        for (QDate dag = eerste; dag <= vandaag.addYears(1) && !afspraak; dag = dag.addDays(1))
            for (const QJsonObject& o : ProefAfsprakenVan(server, klant, dag)) {
                const QString status = o.value(u"Status").toString();
                const QDateTime start = QDateTime::fromString(o.value(u"StartTijd").toString().left(19), Qt::ISODate);
                // Tested before the time, so a missed appointment of today does not count as one
                // to come and the client can still appear.
                if (status == u"asNoShow")
                    nietGekomen = true;
                else if (status == u"asVoltooid" && start <= nu) {
                    // A completed appointment moves the last visit forward when it is later, and
                    // it turns a client never seen into one who was.
                    if (!laatst.isValid() || start > laatst)
                        laatst = start;
                } else if (start >= nu || dag == vandaag)
                    afspraak = true;
            }
        // Checked again, because a completed appointment found above may have brought the client
        // back within the term.
        if (afspraak || !teLaat())
            continue;
        // The details are replaced, not extended, as there is no last treatment to describe. A
        // missed first appointment is mentioned, since it explains why the client was never seen.
        if (!laatst.isValid()) {
            details = QStringList{u"Nieuwe klant, nog geen behandeling"_s};
            if (nietGekomen)
                details << u"intake gepland maar niet gekomen"_s;
        }
        if (k.value(u"Diabetes").toBool())
            details << u"diabetes"_s;
        if (const int sims = k.value(u"SimmsClassificatie").toInt(); sims > 0)
            details << u"Sims %1"_s.arg(sims);
        // The name of an unknown kind is empty and would leave a stray separator in the joined
        // text.
        details.removeAll(QString());
        rijen.push_back({laatst, QJsonObject{{u"ReferentieId"_s, klant},
                                             {u"Titel"_s, naamVan(k)},
                                             {u"Details"_s, details.join(u"; "_s)},
                                             {u"Soort"_s, u"Terugkomen"_s},
                                             {u"Datum"_s, laatst.isValid() ? QJsonValue(Iso(laatst)) : QJsonValue(QJsonValue::Null)}}});
    }
    // Two clients never seen compare as equal and keep the order of the register. The validity is
    // tested first because an invalid date has no sensible place among the others.
    std::stable_sort(rijen.begin(), rijen.end(), [](const TRij& x, const TRij& y) {
        if (x.Laatst.isValid() != y.Laatst.isValid())
            return !x.Laatst.isValid();
        return x.Laatst.isValid() && x.Laatst < y.Laatst;
    });
    std::vector<QJsonObject> uit;
    for (const TRij& r : rijen)
        uit.push_back(r.Item);
    return uit;
}

} // namespace

// The management lists: clients overdue for a visit (one never seen),
// possible duplicates (four extra cards, one pair mother and daughter) that
// can be merged or marked as different, and recent treatments billed
// without a report.
void ProefKlantLijsten(TNepServer& server, const QDate& vandaag)
{
    // Empty parts are removed before joining, so a client without a prefix does not get two
    // spaces: "Carla de Vries", but "Anna Bakker".
    const auto naamVan = [](const QJsonObject& k) {
        QStringList delen{k.value(u"Voornaam").toString(), k.value(u"Tussenvoegsel").toString(),
                          k.value(u"Achternaam").toString()};
        delen.removeAll(QString());
        return delen.join(u' ');
    };
    // Reads the reference form alone, so "Klant(505)" gives 505 and a field without a reference
    // gives 0.
    const auto refId = [](const QJsonObject& o, const char16_t* veld) {
        const QString ref = o.value(QString::fromUtf16(veld) + u"@xdata.ref"_s).toString();
        const qsizetype haak = ref.indexOf(u'(');
        return haak < 0 ? 0 : ref.mid(haak + 1).chopped(1).toInt();
    };

    std::vector<QJsonObject> klanten = server.Entiteiten(QStringLiteral("Klant"));
    // Makes a card that resembles another: place and gender are copied, and extra holds the field
    // that gives the pair away. Fields in extra overwrite those set here.
    const auto dubbel = [&](int id, const QString& voornaam, const QString& achternaam, const QJsonObject& zoals,
                            const QJsonObject& extra) {
        QJsonObject k{{u"Id"_s, id}, {u"Voornaam"_s, voornaam}, {u"Achternaam"_s, achternaam},
                      {u"Plaats"_s, zoals.value(u"Plaats")}, {u"Geslacht"_s, zoals.value(u"Geslacht")},
                      {u"Actief"_s, true}, {u"HerinneringPerEmail"_s, true}};
        for (auto i = extra.begin(); i != extra.end(); ++i)
            k.insert(i.key(), i.value());
        klanten.push_back(k);
    };
    std::map<int, QJsonObject> perId;
    for (const QJsonObject& k : klanten)
        perId[k.value(u"Id").toInt()] = k;
    // The originals must exist, since their fields are copied, and 542 must not, so the extra
    // cards are not added twice when the list already has them.
    if (perId.count(500) && perId.count(501) && perId.count(506) && perId.count(541) && !perId.count(542)) {
        // Each extra card shares one trait with its original: the e-mail address with 500, the
        // mobile number with 501 and with 541, and for 506 the name, birth date and address. The
        // reasons given for the pairs below have to match this.
        dubbel(542, u"A."_s, u"Bakker"_s, perId[500], {{u"Email"_s, perId[500].value(u"Email")}});
        dubbel(543, u"Bert"_s, u"Janssen"_s, perId[501], {{u"Mobiel"_s, perId[501].value(u"Mobiel")}});
        dubbel(544, u"Sanne"_s, u"Aalbers"_s, perId[541],
               {{u"Email"_s, u"sanne.aalbers@example.nl"_s}, {u"Mobiel"_s, perId[541].value(u"Mobiel")}});
        dubbel(545, u"Gerda"_s, u"Bos"_s, perId[506],
               {{u"Geboortedatum"_s, perId[506].value(u"Geboortedatum")}, {u"Straat"_s, u"Dorpsstraat"_s},
                {u"Huisnummer"_s, u"7"_s}});
        server.ZetEntiteiten(QStringLiteral("Klant"), klanten);
        // Filled again so that the new cards can be found by id when the pairs are described
        // below.
        for (const QJsonObject& k : klanten)
            perId[k.value(u"Id").toInt()] = k;
    }
    const auto info = [&](int id) {
        const QJsonObject& k = perId[id];
        const QDate geboren = QDate::fromString(k.value(u"Geboortedatum").toString(), Qt::ISODate);
        QStringList delen{k.value(u"Plaats").toString(), geboren.isValid() ? geboren.toString(u"dd-MM-yyyy"_s) : QString(),
                          k.value(u"Email").toString().isEmpty() ? k.value(u"Mobiel").toString()
                                                                 : k.value(u"Email").toString()};
        delen.removeAll(QString());
        return delen.join(u", "_s);
    };

    // Each treatment advises when to come again, by its kind.
    {
        const std::map<int, int> adviesWeken{{101, 8}, {102, 6}, {103, 4}};
        std::vector<QJsonObject> behandelingen = server.Entiteiten(QStringLiteral("Behandeling"));
        // An advice that a treatment already has is left alone; just the missing ones are filled
        // in by kind. ProefRecall uses this number when the request names no weeks.
        for (QJsonObject& b : behandelingen)
            if (const auto w = adviesWeken.find(RecallRef(b, u"BehandelingType"_s));
                w != adviesWeken.end() && !b.contains(u"AdviesVolgendeAfspraakWeken"))
                b[u"AdviesVolgendeAfspraakWeken"_s] = w->second;
        server.ZetEntiteiten(QStringLiteral("Behandeling"), behandelingen);
    }
    // Recall: the active clients without an appointment who are overdue,
    // worked out when asked from what the register holds then.
    server.Route(QStringLiteral("GET"), QStringLiteral("rapporten/RecallLijst"), [&server, naamVan](const TOpgenomenVerzoek& v) {
        QJsonArray a;
        // Without StandaardWeken the number is 0, and then the advice of each client's last
        // treatment decides.
        for (const QJsonObject& r : ProefRecall(server, v.QueryWaarde(QStringLiteral("StandaardWeken")).toInt(), naamVan))
            a.append(r);
        return Waarde(a);
    });

    // Duplicates, shrinking as pairs are merged or marked as different.
    struct TDubbelStaat {
        // Requests may come in at the same time while pairs are being removed, so reading and
        // changing the list both go through this lock.
        std::mutex Slot;
        std::vector<QJsonObject> Paren;
    };
    auto dubbels = std::make_shared<TDubbelStaat>();
    const std::tuple<int, int, const char*> paren[] = {{500, 542, "Zelfde e-mailadres"},
                                                       {501, 543, "Zelfde mobiel nummer"},
                                                       {541, 544, "Zelfde mobiel nummer"},
                                                       {506, 545, "Naam en geboortedatum"}};
    // Names and details are written into the pair now, as texts. A card changed later does not
    // change what the pair shows.
    for (const auto& [een, twee, reden] : paren)
        if (perId.count(een) && perId.count(twee))
            dubbels->Paren.push_back(QJsonObject{{u"KlantId1"_s, een},
                                                 {u"Naam1"_s, naamVan(perId[een])},
                                                 {u"Info1"_s, info(een)},
                                                 {u"KlantId2"_s, twee},
                                                 {u"Naam2"_s, naamVan(perId[twee])},
                                                 {u"Info2"_s, info(twee)},
                                                 {u"Reden"_s, QString::fromUtf8(reden)}});
    server.Route(QStringLiteral("GET"), QStringLiteral("klantbeheer/Dubbelen"), [dubbels](const TOpgenomenVerzoek&) {
        std::lock_guard<std::mutex> slot(dubbels->Slot);
        QJsonArray a;
        for (const QJsonObject& p : dubbels->Paren)
            a.append(p);
        return Waarde(a);
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("klantbeheer/NietDubbel"), [dubbels](const TOpgenomenVerzoek& v) {
        const int een = v.Json().value(u"KlantId1").toInt(), twee = v.Json().value(u"KlantId2").toInt();
        std::lock_guard<std::mutex> slot(dubbels->Slot);
        // A pair is matched in the order in which it was listed. Nothing is removed for other ids,
        // and the answer is 204 all the same.
        std::erase_if(dubbels->Paren, [&](const QJsonObject& p) {
            return p.value(u"KlantId1").toInt() == een && p.value(u"KlantId2").toInt() == twee;
        });
        return TNepAntwoord::Leeg(204);
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("klantbeheer/Samenvoegen"),
                 [dubbels, &server, naamVan](const TOpgenomenVerzoek& v) {
                     const int behoud = v.Json().value(u"BehoudId").toInt(), weg = v.Json().value(u"WegId").toInt();
                     std::vector<QJsonObject> lijst = server.Entiteiten(QStringLiteral("Klant"));
                     QString naam;
                     bool gevonden = false;
                     // One pass finds the name of the card to keep and switches off the other in
                     // the local copy. The store is not touched yet, so a refusal below leaves
                     // everything as it was.
                     for (QJsonObject& k : lijst) {
                         if (k.value(u"Id").toInt() == behoud)
                             naam = naamVan(k);
                         if (k.value(u"Id").toInt() == weg) {
                             // The card stays in the list and is just made inactive, so treatments
                             // and notes that refer to its id still find it.
                             k.insert(u"Actief"_s, false);
                             gevonden = true;
                         }
                     }
                     // Covers a card to keep that was not found, a card to drop that was not
                     // found, and a request to merge a card with itself, which would make it
                     // inactive.
                     if (naam.isEmpty() || !gevonden || behoud == weg)
                         return TNepAntwoord::Fout(400, u"ongeldig"_s, u"Deze klanten bestaan niet (meer)."_s);
                     server.ZetEntiteiten(QStringLiteral("Klant"), lijst);
                     {
                         std::lock_guard<std::mutex> slot(dubbels->Slot);
                         // Removes each pair the dropped card takes part in, not just the one that
                         // was merged, since an inactive card is no candidate any more.
                         std::erase_if(dubbels->Paren, [&](const QJsonObject& p) {
                             return p.value(u"KlantId1").toInt() == weg || p.value(u"KlantId2").toInt() == weg;
                         });
                     }
                     return TNepAntwoord::Waarde(
                         Tekst(QStringLiteral("De kaarten zijn samengevoegd in %1; de andere kaart is nu inactief.").arg(naam)));
                 });

    // Treatments without a report in the last weeks, besides the older ones.
    std::vector<QJsonObject> behandelingen = server.Entiteiten(QStringLiteral("Behandeling"));
    // Pairs of a client and a number of days ago. Client 505, 2 days ago, gets kind 102 (505
    // leaves 1 after division by 3), employee 1 and 11:30. The ids run from 7600 to 7605.
    const std::pair<int, int> recent[] = {{505, 2}, {512, 4}, {518, 6}, {523, 9}, {530, 13}, {536, 19}};
    int id = 7600;
    for (const auto& [klant, dagen] : recent)
        behandelingen.push_back(QJsonObject{
            {u"Id"_s, id++},
            {u"Klant@xdata.ref"_s, QStringLiteral("Klant(%1)").arg(klant)},
            {u"BehandelingType@xdata.ref"_s, QStringLiteral("BehandelingType(%1)").arg(101 + klant % 3)},
            {u"Medewerker@xdata.ref"_s, QStringLiteral("Medewerker(%1)").arg(dagen % 2 ? 3 : 1)},
            {u"Datum"_s, Iso(QDateTime(vandaag.addDays(-dagen), QTime(9 + dagen % 6, 30)))},
            {u"Verslag"_s, QString()}});
    // Stores the older treatments and these six together. The list was read after the advice was
    // filled in above, so that is kept.
    server.ZetEntiteiten(QStringLiteral("Behandeling"), behandelingen);
    server.Route(QStringLiteral("GET"), QStringLiteral("klantbeheer/LegeVerslagen"),
                 [&server, naamVan, refId](const TOpgenomenVerzoek& v) {
                     // Van is included and Tot is not: from 1 March to 1 April covers the whole of
                     // March and nothing of April.
                     const QDate van = QDate::fromString(v.QueryWaarde(QStringLiteral("Van")).left(10), Qt::ISODate);
                     const QDate tot = QDate::fromString(v.QueryWaarde(QStringLiteral("Tot")).left(10), Qt::ISODate);
                     // Three lookup tables from id to name, in the order of the sets below: 0 for
                     // clients, 1 for kinds, 2 for employees. Looking up an unknown id gives an
                     // empty name. They save a search through the lists for each treatment.
                     std::map<int, QString> namen[3];
                     const QString sets[] = {QStringLiteral("Klant"), QStringLiteral("BehandelingType"),
                                             QStringLiteral("Medewerker")};
                     for (int s = 0; s < 3; ++s)
                         for (const QJsonObject& o : server.Entiteiten(sets[s]))
                             namen[s][o.value(u"Id").toInt()] = s == 0 ? naamVan(o) : o.value(u"Naam").toString();
                     std::vector<QJsonObject> rijen;
                     for (const QJsonObject& b : server.Entiteiten(QStringLiteral("Behandeling"))) {
                         const QDateTime datum = QDateTime::fromString(b.value(u"Datum").toString(), Qt::ISODate);
                         // A report of nothing but spaces or line breaks counts as empty too.
                         if (!b.value(u"Verslag").toString().trimmed().isEmpty() || datum.date() < van ||
                             datum.date() >= tot)
                             continue;
                         const int klant = refId(b, u"Klant");
                         // the invoice of that visit: the client's of that day, when there is one
                         QString factuur;
                         // There is no link between treatment and invoice, so the day has to do.
                         // With several invoices on that day the last one in the list is shown,
                         // and without one the number stays empty.
                         for (const QJsonObject& f : ProefFacturenVanKlant(server, klant))
                             if (f.value(u"Datum").toString().left(10) == datum.date().toString(Qt::ISODate))
                                 factuur = f.value(u"Nummer").toString();
                         rijen.push_back(QJsonObject{
                             {u"KlantId"_s, klant},
                             {u"KlantNaam"_s, namen[0][klant]},
                             {u"Datum"_s, b.value(u"Datum")},
                             {u"Behandeling"_s, namen[1][refId(b, u"BehandelingType")]},
                             {u"FactuurNummer"_s, factuur},
                             {u"Medewerker"_s, namen[2][refId(b, u"Medewerker")]}});
                     }
                     // Newest first.
                     std::stable_sort(rijen.begin(), rijen.end(), [](const QJsonObject& a, const QJsonObject& b) {
                         // The dates are ISO texts, so the greater string is the later moment.
                         return a.value(u"Datum").toString() > b.value(u"Datum").toString();
                     });
                     QJsonArray a;
                     for (const QJsonObject& r : rijen)
                         a.append(r);
                     return Waarde(a);
                 });
}

// Dictation on the sample practice: a recording is "heard" as a fixed text
// after a short wait (inside "value", the markers as a string), a typed
// text is worked out at once (without the wrapper) by its key words.
// Processing puts the markers on the chart and the report on today's
// treatment; each proposal can be processed or discarded once.
namespace {

struct TSpraakNotitie {
    // What has to be remembered between the proposal and its processing: the client, the chart (0
    // when none was named) and the markers as they were proposed.
    int KlantId = 0;
    int KaartId = 0;
    QJsonArray Markeringen;
};

struct TSpraakStaat {
    std::mutex Slot;
    // Proposals waiting for a decision. Processing or discarding takes the entry out, which is how
    // a second attempt is noticed.
    std::map<int, TSpraakNotitie> Notities;
    int VolgendId = 9001;
};

int Verwijzing(const QJsonObject& o, const QString& lid)
{
    const QString ref = o.value(lid + u"@xdata.ref"_s).toString();
    // In "Voetenkaart(7003)" the bracket is at 11 of 17 characters, so 17 - 11 - 2 = 4 characters
    // are read, which gives 7003. A missing reference gives 0.
    const qsizetype open = ref.indexOf(u'(');
    return open < 0 ? 0 : ref.mid(open + 1, ref.size() - open - 2).toInt();
}

int VolgendeId(const std::vector<QJsonObject>& lijst)
{
    // One more than the highest id, so gaps are not filled, and an empty list starts at 1. The
    // caller has to add its item before asking again, or it gets the same number twice.
    int hoogste = 0;
    for (const QJsonObject& o : lijst)
        hoogste = std::max(hoogste, o.value(u"Id").toInt());
    return hoogste + 1;
}

QJsonObject SpraakVoorstel(TNepServer& server, TSpraakStaat& staat, int klantId, int kaartId, const QString& tekst)
{
    // Each part of the account (between commas, full stops and "en") names
    // at most one finding; its foot and place come from that part when it
    // says them, else from the finding's usual place.
    struct TWoord {
        const char* Woord;
        const char* Categorie;
        const char* Voet;
        const char* Zone;
        const char* Notitie;
    };
    // A part that holds more than one of these words gets the last one in the list, because the
    // search below does not stop at the first. The order is therefore a ranking: with "eelt" and
    // "likdoorn" in one part, the corn wins.
    const TWoord woorden[] = {
        {"eelt", "Eelt", "rechts", "hiel", "Eelt verwijderd, huid licht gebarsten"},
        {"likdoorn", "Likdoorn", "links", "teen2", "Likdoorn uitgeboord"},
        {"wrat", "Wrat", "rechts", "bal", ""},
        {"kloof", "Kloven", "links", "hiel", "Kloofje ingesmeerd"},
        {"kloven", "Kloven", "links", "hiel", "Kloven ingesmeerd"},
        {"ingegroeid", "Ingegroeide nagel", "rechts", "teen1", "Nagelrand vrijgelegd"},
        {"schimmel", "Schimmelnagel", "rechts", "teen1", ""},
        {"drukplek", "Drukplek", "links", "wreef", ""},
    };
    struct TZone {
        const char* Woord;
        const char* Zone;
        const char* Naam;
        double X, Y;
    };
    const TZone zones[] = {
        {"grote teen", "teen1", "Grote teen", 0.30, 0.08}, {"tweede teen", "teen2", "Tweede teen", 0.45, 0.12},
        {"kleine teen", "teen5", "Kleine teen", 0.78, 0.22}, {"hiel", "hiel", "Hiel", 0.50, 0.88},
        {"bal", "bal", "Bal", 0.40, 0.62}, {"wreef", "wreef", "Wreef", 0.50, 0.40},
    };
    // The zone codes used in the list of words all occur in zones; the first zone is merely the
    // answer for a code that does not.
    const auto zoneVan = [&zones](const QString& code) {
        for (const TZone& z : zones)
            if (code == QString::fromUtf8(z.Zone))
                return z;
        return zones[0];
    };
    const QString klein = tekst.toLower();
    const bool twijfel = klein.contains(u"misschien") || klein.contains(u"mogelijk");
    const std::vector<QJsonObject> soorten = server.Entiteiten(u"MarkeringCategorie"_s);
    // The markers already on the chart that was named. Without a chart the list stays empty, and
    // each finding becomes a new marker.
    std::vector<QJsonObject> opKaart;
    for (const QJsonObject& m : server.Entiteiten(u"VoetMarkering"_s))
        if (kaartId > 0 && Verwijzing(m, u"Voetenkaart"_s) == kaartId)
            opKaart.push_back(m);
    QJsonArray markeringen;
    QStringList namen;
    bool bijgewerkt = false;
    QString onzeker;
    QString delen = klein;
    // Turning " en " into a comma gives a sentence like "eelt links en wrat rechts" two parts,
    // each with its own foot. The spaces keep words such as "teen" whole.
    delen.replace(u" en "_s, u","_s);
    // The fixed recording gives three markers: callus on the right heel, a corn on the left second
    // toe, and an uncertain wart under the right ball. "Rechtervoet" is cut off by its colon and
    // names no finding, so the callus is on the right because that is its usual foot.
    for (const QString& deel : delen.split(QRegularExpression(u"[,.;:]"_s), Qt::SkipEmptyParts)) {
        const TWoord* w = nullptr;
        for (const TWoord& kandidaat : woorden)
            if (deel.contains(QString::fromUtf8(kandidaat.Woord)))
                w = &kandidaat;
        if (!w)
            continue;
        QString voet = QString::fromUtf8(w->Voet);
        // The left is tested first, so a part that mentions both feet is put on the left one.
        if (deel.contains(u"links") || deel.contains(u"linker"))
            voet = u"links"_s;
        else if (deel.contains(u"rechts") || deel.contains(u"rechter"))
            voet = u"rechts"_s;
        // Starts from the usual place of the finding and is replaced when the part names one
        // itself. When more are named, the last match in the list of zones stays.
        TZone zone = zoneVan(QString::fromUtf8(w->Zone));
        for (const TZone& z : zones)
            if (deel.contains(QString::fromUtf8(z.Woord)))
                zone = z;
        const QString naam = QString::fromUtf8(w->Categorie);
        // The kind is found by name in the practice's own list, ignoring case. When it is not
        // there the marker is proposed with kind 0, and ProefSpraak then stores it without a
        // reference to a kind.
        QJsonObject soort;
        for (const QJsonObject& s : soorten)
            if (s.value(u"Naam").toString().compare(naam, Qt::CaseInsensitive) == 0)
                soort = s;
        // The index counts from 1 and is how the caller names the markers to skip when processing.
        // A marker is uncertain when its own part says "misschien" or "mogelijk"; doubt elsewhere
        // in the account does not affect it.
        QJsonObject m{{u"index"_s, markeringen.size() + 1}, {u"actie"_s, u"nieuw"_s}, {u"voet"_s, voet},
                      {u"zone"_s, QString::fromUtf8(zone.Zone)}, {u"zone_naam"_s, QString::fromUtf8(zone.Naam)},
                      {u"relx"_s, zone.X}, {u"rely"_s, zone.Y}, {u"categorie_id"_s, soort.value(u"Id").toInt()},
                      {u"categorie_naam"_s, soort.isEmpty() ? QString() : soort.value(u"Naam").toString()},
                      {u"kleur"_s, soort.value(u"KleurHex").toString()}, {u"symbool"_s, soort.value(u"Symbool").toString()},
                      {u"notitie"_s, QString::fromUtf8(w->Notitie)},
                      {u"zeker"_s, !(twijfel && (deel.contains(u"misschien") || deel.contains(u"mogelijk")))}};
        // One change to a marker the chart has already: the first of its kind.
        for (const QJsonObject& bestaand : opKaart)
            if (!bijgewerkt && !soort.isEmpty() && Verwijzing(bestaand, u"Categorie"_s) == soort.value(u"Id").toInt()) {
                // The comparison is by kind alone, not by foot or place. The flag is set for the
                // whole account, so later findings become new markers even when the chart has one
                // of their kind.
                m[u"actie"_s] = u"bijwerken"_s;
                m[u"markering_id"_s] = bestaand.value(u"Id").toInt();
                bijgewerkt = true;
            }
        // The remark about doubt names the first uncertain finding; later ones show just in their
        // own marker.
        if (!m.value(u"zeker").toBool() && onzeker.isEmpty())
            onzeker = naam.toLower();
        markeringen.append(m);
        namen << naam.toLower();
    }
    // Taken late, when the lists have been read and the proposal is ready, so the lock covers no
    // more than the number and the entry itself.
    std::lock_guard<std::mutex> slot(staat.Slot);
    const int id = staat.VolgendId++;
    staat.Notities[id] = TSpraakNotitie{klantId, kaartId, markeringen};
    // The report is made of the findings, here "Behandeld: eelt, likdoorn, wrat." with an advice.
    // When nothing was recognised the text itself becomes the report, so a typed account is not
    // lost.
    return QJsonObject{
        {u"NotitieId"_s, id},
        {u"VoetenkaartId"_s, kaartId},
        {u"Transcriptie"_s, tekst},
        {u"Verslag"_s, namen.isEmpty() ? tekst
                                       : QStringLiteral("Behandeld: %1. Advies: dagelijks insmeren met voetcr\u00e8me.")
                                             .arg(namen.join(u", "_s))},
        {u"Samenvatting"_s, namen.join(u", "_s)},
        {u"Onduidelijk"_s, onzeker.isEmpty() ? QString()
                                             : QStringLiteral("Niet zeker of het om een %1 gaat; kijk de plek na.").arg(onzeker)},
        {u"Dienst"_s, u"Proefpraktijk-spraakdienst"_s},
        {u"MarkeringenJson"_s, QString::fromUtf8(QJsonDocument(markeringen).toJson(QJsonDocument::Compact))}};
}

} // namespace

void ProefSpraak(TNepServer& server)
{
    // Shared by the four handlers below, so that a note made by either of the first two can be
    // processed or discarded by the others.
    auto staat = std::make_shared<TSpraakStaat>();
    const QString post = QStringLiteral("POST");
    // The sound that is sent is not looked at. Client and chart do count, since they decide
    // whether a marker is proposed as new or as a change.
    server.Route(post, u"spraak/Transcribeer"_s, [&server, staat](const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        const QString gehoord = u"Rechtervoet: eelt onder de hiel weggehaald, de huid is licht gebarsten. "
                                u"Links een likdoorn op de tweede teen uitgeboord. Misschien een beginnende wrat "
                                u"onder de bal rechts."_s;
        TNepAntwoord a = TNepAntwoord::Waarde(QJsonDocument(SpraakVoorstel(server, *staat, b.value(u"KlantId").toInt(),
                                                                           b.value(u"VoetenkaartId").toInt(), gehoord))
                                                  .toJson(QJsonDocument::Compact));
        a.VertragingMs = 1500; // the wait does not hold up other requests
        a.Sluis = u"spraak/Transcribeer"_s; // a test may hold the hearing longer
        return a;
    });
    // Takes the same route through SpraakVoorstel as a recording, but with the text the user
    // typed, so the two give the same markers for the same words.
    server.Route(post, u"spraak/AnalyseerTekst"_s, [&server, staat](const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        TNepAntwoord a = TNepAntwoord::Json(
            200, QJsonDocument(SpraakVoorstel(server, *staat, b.value(u"KlantId").toInt(), b.value(u"VoetenkaartId").toInt(),
                                              b.value(u"Tekst").toString()))
                     .toJson(QJsonDocument::Compact));
        a.VertragingMs = 600;
        return a;
    });
    server.Route(post, u"spraak/Verwerp"_s, [staat](const TOpgenomenVerzoek& v) {
        std::lock_guard<std::mutex> slot(staat->Slot);
        // An id that was processed or discarded earlier is simply not found, and the answer is the
        // same 204.
        staat->Notities.erase(v.Json().value(u"NotitieId").toInt());
        return TNepAntwoord::Leeg(204);
    });
    server.Route(post, u"spraak/Verwerk"_s, [&server, staat](const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        TSpraakNotitie notitie;
        {
            // Finding and removing happen under one lock, so of two requests for the same note
            // just one gets it and the other is refused. The note is copied before the erase,
            // which makes the iterator invalid, and the lock is free again before the lists are
            // changed.
            std::lock_guard<std::mutex> slot(staat->Slot);
            const auto i = staat->Notities.find(b.value(u"NotitieId").toInt());
            if (i == staat->Notities.end())
                return TNepAntwoord::Fout(400, u"Verwerkt"_s, u"Deze notitie is al verwerkt of afgewezen."_s);
            notitie = i->second;
            staat->Notities.erase(i);
        }
        const QDate vandaag = Klok::Vandaag();
        const QString klantRef = QStringLiteral("Klant(%1)").arg(notitie.KlantId);
        // The chart sent, else the one of the dictation, else today's or a new one.
        int kaart = b.value(u"VoetenkaartId").toInt();
        if (kaart <= 0)
            kaart = notitie.KaartId;
        std::vector<QJsonObject> kaarten = server.Entiteiten(u"Voetenkaart"_s);
        // Looks for a chart of this client dated today, as long as no chart is known. Once one is
        // found the first condition fails for the rest, so the first match stays.
        for (const QJsonObject& k : kaarten)
            if (kaart <= 0 && k.value(u"Klant@xdata.ref").toString() == klantRef &&
                k.value(u"Datum").toString().left(10) == vandaag.toString(Qt::ISODate))
                kaart = k.value(u"Id").toInt();
        if (kaart <= 0) {
            // The new chart is stored before the markers, which refer to its id. It has form id 0,
            // so it belongs to no risk inventory.
            kaart = VolgendeId(kaarten);
            kaarten.push_back(QJsonObject{{u"Id"_s, kaart}, {u"Klant@xdata.ref"_s, klantRef},
                                          {u"Datum"_s, vandaag.toString(Qt::ISODate)}, {u"RiabFormulierId"_s, 0},
                                          {u"RiabAfgerond"_s, false}});
            server.ZetEntiteiten(u"Voetenkaart"_s, kaarten);
        }
        // The caller sends the numbers of the rejected markers as text: "1, 3" skips the first and
        // the third. Text that is no number becomes 0, which matches nothing because the markers
        // count from 1.
        QSet<int> overslaan;
        for (const QString& s : b.value(u"Overslaan").toString().split(u',', Qt::SkipEmptyParts))
            overslaan.insert(s.trimmed().toInt());
        std::vector<QJsonObject> markeringen = server.Entiteiten(u"VoetMarkering"_s);
        int nieuw = 0, bijgewerkt = 0;
        for (const QJsonValue& w : notitie.Markeringen) {
            const QJsonObject m = w.toObject();
            if (overslaan.contains(m.value(u"index").toInt()))
                continue;
            // A change replaces the note of the existing marker and leaves its foot, place and
            // kind as they are. When that marker has gone in the meantime, nothing happens and it
            // is not counted.
            if (m.value(u"actie").toString() == u"bijwerken") {
                for (QJsonObject& bestaand : markeringen)
                    if (bestaand.value(u"Id").toInt() == m.value(u"markering_id").toInt()) {
                        bestaand[u"Notitie"_s] = m.value(u"notitie").toString();
                        ++bijgewerkt;
                    }
                continue;
            }
            // The next id is worked out anew for each marker, which goes well because the one
            // before has been added to the list by then. A foot other than "links" is stored as
            // the right one.
            QJsonObject n{{u"Id"_s, VolgendeId(markeringen)},
                          {u"Voetenkaart@xdata.ref"_s, QStringLiteral("Voetenkaart(%1)").arg(kaart)},
                          {u"Voet"_s, m.value(u"voet").toString() == u"links" ? u"vzLinks"_s : u"vzRechts"_s},
                          {u"RelX"_s, m.value(u"relx").toDouble()},
                          {u"RelY"_s, m.value(u"rely").toDouble()},
                          {u"Notitie"_s, m.value(u"notitie").toString()}};
            if (const int soort = m.value(u"categorie_id").toInt(); soort > 0)
                n[u"Categorie@xdata.ref"_s] = QStringLiteral("MarkeringCategorie(%1)").arg(soort);
            markeringen.push_back(n);
            ++nieuw;
        }
        // Stored once, after the loop, so new and changed markers appear on the chart together.
        server.ZetEntiteiten(u"VoetMarkering"_s, markeringen);
        // The report goes on today's treatment; one is made when there is none.
        const QString verslag = b.value(u"Verslag").toString().trimmed();
        // Stays 0 when the report is empty. No treatment is touched or made then, and both the
        // answer and the message below go by this value.
        int behandeling = 0;
        if (!verslag.isEmpty()) {
            std::vector<QJsonObject> behandelingen = server.Entiteiten(u"Behandeling"_s);
            // The first treatment of today gets the text, and a report it already had is replaced.
            // For client 500 that is the sample's own treatment of today.
            for (QJsonObject& o : behandelingen)
                if (o.value(u"Klant@xdata.ref").toString() == klantRef &&
                    o.value(u"Datum").toString().left(10) == vandaag.toString(Qt::ISODate)) {
                    o[u"Verslag"_s] = verslag;
                    behandeling = o.value(u"Id").toInt();
                    break;
                }
            // A treatment made here has just a client, a moment and a report, so readers must cope
            // with a missing kind and employee.
            if (behandeling == 0) {
                behandeling = VolgendeId(behandelingen);
                behandelingen.push_back(QJsonObject{{u"Id"_s, behandeling}, {u"Klant@xdata.ref"_s, klantRef},
                                                    {u"Datum"_s, Iso(Klok::Nu())},
                                                    {u"Verslag"_s, verslag}});
            }
            server.ZetEntiteiten(u"Behandeling"_s, behandelingen);
        }
        QString melding = QStringLiteral("Verwerkt: %1 nieuwe en %2 bijgewerkte markering(en) op de voetenkaart")
                              .arg(nieuw)
                              .arg(bijgewerkt);
        // Completes the sentence begun above: it mentions the report when that was stored and
        // otherwise ends with a full stop.
        melding += behandeling > 0 ? u", het verslag staat bij de behandeling van vandaag."_s : u"."_s;
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{u"VoetenkaartId"_s, kaart},
                                                                 {u"BehandelingId"_s, behandeling},
                                                                 {u"Nieuw"_s, nieuw},
                                                                 {u"Bijgewerkt"_s, bijgewerkt},
                                                                 {u"Melding"_s, melding}})
                                           .toJson(QJsonDocument::Compact));
    });
}
