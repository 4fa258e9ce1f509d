/*
 * Fills the fake server with sample mailings, settings, a message log and website actions, and
 * registers the routes that answer for marketing, revenue, VAT and purchase costs. ProefRapporten
 * is the way in: it seeds both areas first and then adds the report routes. Some answers are fixed
 * when seeding, such as the marketing results and the log; the report routes and the sending of a
 * mailing read the server's entities again at the request, so they follow later changes. The
 * handlers that do so hold a plain pointer to the server, which must outlive them.
 */
#include "ProefGebieden.h"

#include "NepServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

namespace {

// How many clients a mailing's segment reaches: the group "Diabetes" none.
int SegmentAantal(const QString& segment, const QString& param)
{
    // The recipient list and the sending of a mailing both take their number from here, so the two
    // agree. Segments without a case of their own, such as "behandeling" and "nietgeweest", fall
    // through to 450; for "recent" the parameter has no influence.
    return segment == u"groep" ? (param == u"Diabetes" ? 0 : 37) : segment == u"recent" ? 120 : 450;
}

QByteArray Lijst(const QJsonArray& a)
{
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

// A reference of an entity, stored as "Naam@xdata.ref" or included; 0 for none.
int RefVan(const QJsonObject& o, const QString& lid)
{
    // The included form is tried first; an included object without an Id gives 0 as well.
    if (o.value(lid).isObject())
        return o.value(lid).toObject().value(u"Id").toInt();
    // For "Kostensoort(4)" the brackets are at 11 and 13, so mid(12, 1) yields "4" and the result
    // is 4. A missing member gives an empty text, both searches return -1 and the result is 0, as
    // it is when the part between the brackets is not a number.
    const QString ref = o.value(lid + QStringLiteral("@xdata.ref")).toString();
    const qsizetype open = ref.indexOf(u'('), dicht = ref.indexOf(u')');
    return open > 0 && dicht > open ? ref.mid(open + 1, dicht - open - 1).toInt() : 0;
}

// Whole ten-thousandths, as the server's Currency keeps amounts.
qint64 Eenheden(const QJsonValue& euro)
{
    // Sums are made in these integers, because adding doubles would let small binary errors pile
    // up: 12.34 euro becomes exactly 123400. A value that is missing or no number counts as 0.
    return qRound64(euro.toDouble() * 10000);
}

// The costs of the booked and paid purchase invoices dated from van to tot
// per cost type of their lines, in the cost types' order, the lines without
// one last; an invoice counts once in each type it has lines of.
QJsonArray KostenPerSoort(TNepServer& server, const QDate& van, const QDate& tot)
{
    // Indexed by id, for checking the lines' references and later for the sort order and the name.
    std::map<int, QJsonObject> soorten;
    for (const QJsonObject& k : server.Entiteiten(QStringLiteral("Kostensoort")))
        soorten[k.value(u"Id").toInt()] = k;
    // The invoices that count are gathered first, since a line holds just a reference and neither
    // the status nor the date of its invoice.
    std::set<int> facturen;
    for (const QJsonObject& f : server.Entiteiten(QStringLiteral("InkoopFactuur"))) {
        const QString status = f.value(u"Status").toString();
        // Ten characters keep the date of a value with a time behind it, so an invoice of the last
        // day at 15:00 still falls within tot. Both ends are included. An unreadable date becomes
        // a null QDate, which sorts before valid dates and so drops out when van is valid.
        const QDate datum = QDate::fromString(f.value(u"Factuurdatum").toString().left(10), Qt::ISODate);
        if ((status == u"ikGeboekt" || status == u"ikBetaald") && datum >= van && datum <= tot)
            facturen.insert(f.value(u"Id").toInt());
    }
    struct TSom {
        qint64 Excl = 0, Btw = 0, Volledig = 0, NaarRato = 0, Niet = 0;
        std::set<int> Facturen;
    };
    std::map<int, TSom> per; // cost type id, 0 for none
    for (const QJsonObject& r : server.Entiteiten(QStringLiteral("InkoopFactuurRegel"))) {
        const int factuur = RefVan(r, QStringLiteral("Factuur"));
        // Lines without an invoice have reference 0 here and are skipped along with those of
        // invoices outside the period or in another status.
        if (!facturen.count(factuur))
            continue;
        int soort = RefVan(r, QStringLiteral("Kostensoort"));
        // A reference to a cost type that does not exist joins the lines without one, so its
        // amount stays in the totals.
        if (!soorten.count(soort))
            soort = 0;
        // The entry is made at the first line of a type, so a cost type without counted lines gets
        // no row.
        TSom& som = per[soort];
        const qint64 btw = Eenheden(r.value(u"BtwBedrag"));
        som.Excl += Eenheden(r.value(u"BedragExclBtw"));
        som.Btw += btw;
        // The VAT of a line goes to exactly one of three sums, so together they equal Btw. An
        // unknown or missing AftrekType lands in Volledig: 21.00 with "atGemengd" adds 210000 to
        // NaarRato, with an empty type to Volledig.
        const QString aftrek = r.value(u"AftrekType").toString();
        (aftrek == u"atGemengd" ? som.NaarRato : aftrek == u"atVrijgesteld100" ? som.Niet : som.Volledig) += btw;
        // A set, because two lines of one invoice in the same type must count as one invoice. An
        // invoice with lines in two types is in both sets, so the counts of the rows may add up to
        // more than the number of invoices.
        som.Facturen.insert(factuur);
    }
    std::vector<int> volgorde;
    for (const auto& [soort, _] : per)
        volgorde.push_back(soort);
    // Tuples compare from left to right and false sorts before true, so the group without a cost
    // type comes last whatever its other parts are. The others go by Volgorde, and by name where
    // that is equal.
    const auto sleutel = [&soorten](int soort) {
        // For 0 this lookup may add an empty object to the map, which is why the map is captured
        // by reference and is not const. Adding to a std::map leaves references to other entries
        // valid.
        const QJsonObject& k = soorten[soort];
        return std::make_tuple(soort == 0, k.value(u"Volgorde").toInt(), k.value(u"Naam").toString());
    };
    std::sort(volgorde.begin(), volgorde.end(), [&](int a, int b) { return sleutel(a) < sleutel(b); });
    QJsonArray uit;
    for (const int soort : volgorde) {
        const TSom& som = per[soort];
        // Back to euros only at the end; the total including VAT is added in whole units before
        // the division: 1000000 + 210000 gives 121.0. The group without a cost type is recognised
        // by its empty name.
        uit.append(QJsonObject{{QStringLiteral("Kostensoort"), soort == 0 ? QString() : soorten[soort].value(u"Naam").toString()},
                               {QStringLiteral("BedragExclBtw"), som.Excl / 10000.0},
                               {QStringLiteral("BtwBedrag"), som.Btw / 10000.0},
                               {QStringLiteral("BtwVolledig"), som.Volledig / 10000.0},
                               {QStringLiteral("BtwNaarRato"), som.NaarRato / 10000.0},
                               {QStringLiteral("BtwNietAftrekbaar"), som.Niet / 10000.0},
                               {QStringLiteral("BedragInclBtw"), (som.Excl + som.Btw) / 10000.0},
                               {QStringLiteral("AantalFacturen"), int(som.Facturen.size())}});
    }
    return uit;
}


// Marketing: results with unsubscriptions, ten mailings in every status,
// segments (one of 450), a log of 80 messages with failures, the preview
// of who gets an automatic message, test mail, sending and processing, and
// the "Mkt" settings.
void Marketing(TNepServer& server)
{
    const QString get = QStringLiteral("GET"), post = QStringLiteral("POST");
    // This answer is a literal: sending a mailing through the route below does not change these
    // figures.
    server.Antwoord(get, QStringLiteral("marketing/Resultaten"), TNepAntwoord::Waarde(R"([
        {"Soort":"bezoek","Titel":"","Verzonden":64,"Mislukt":2,"Teruggekomen":21},
        {"Soort":"verloren","Titel":"","Verzonden":18,"Mislukt":1,"Teruggekomen":3},
        {"Soort":"jarig","Titel":"","Verzonden":12,"Mislukt":0,"Teruggekomen":2},
        {"Soort":"review","Titel":"","Verzonden":30,"Mislukt":0,"Teruggekomen":0},
        {"Soort":"mailing","Titel":"Mailings","Verzonden":120,"Mislukt":4,"Teruggekomen":17},
        {"Soort":"afmelding","Titel":"","Verzonden":3,"Mislukt":0,"Teruggekomen":0}])"));

    // Taken once, so the dates of the mailings and of the log all count back from the same moment.
    const QDateTime nu = Klok::Nu();
    struct TM {
        const char* Naam;
        const char* Onderwerp;
        const char* Segment;
        const char* Param;
        const char* Status;
        int Ontvangers, Verzonden, Mislukt;
    };
    // The position decides the id, 1 to 10. Just the first two have the status "concept", which
    // sending requires: the first reaches 450 recipients, the second none, so both outcomes can be
    // tried. Inserting a row shifts the ids and dates of those after it.
    const TM mailings[] = {
        {"Voorjaarsactie", "Klaar voor de slippers?", "alle", "", "concept", 0, 0, 0},
        {"Diabetes-avond", "Uitnodiging voorlichtingsavond", "groep", "Diabetes", "concept", 0, 0, 0},
        {"", "Nieuwe openingstijden", "recent", "12", "", 0, 0, 0},
        {"Terugkomactie", "We missen u", "nietgeweest", "26", "onderbroken", 210, 96, 3},
        {"Nieuwe collega", "Maak kennis met Sanne", "alle", "", "bezig", 450, 180, 2},
        {"Zomersluiting", "Wij zijn met vakantie", "alle", "", "verzonden", 438, 431, 7},
        {"Kerstgroet", "Fijne feestdagen", "alle", "", "verzonden", 402, 402, 0},
        {"Nagelbeugel", "Nieuw: de nagelbeugel", "behandeling", "Ingegroeide nagel", "verzonden", 64, 63, 1},
        {"Steunzolen", "Steunzolen op maat", "groep", "Sport", "verzonden", 37, 37, 0},
        {"Prijswijziging", "Onze tarieven per 1 januari", "alle", "", "verzonden", 415, 410, 5},
    };
    std::vector<QJsonObject> lijst;
    int id = 1;
    for (const TM& m : mailings) {
        // Judged by the number sent and not by the status, so the interrupted mailing and the one
        // still running have a sending date too.
        const bool weg = m.Verzonden > 0;
        // The dates follow from the id: mailing 4 was made 30 * 7 = 210 days ago and sent 29 * 7 =
        // 203 days ago. Sending thus always comes after making, and a higher id is more recent.
        lijst.push_back({{QStringLiteral("Id"), id}, {QStringLiteral("Naam"), QString::fromUtf8(m.Naam)},
                         {QStringLiteral("Onderwerp"), QString::fromUtf8(m.Onderwerp)},
                         {QStringLiteral("Tekst"), QStringLiteral("Beste {voornaam},\r\n\r\n") + QString::fromUtf8(m.Onderwerp) +
                                                       QStringLiteral(".\r\n\r\nMet vriendelijke groet,\r\n{praktijk}")},
                         {QStringLiteral("Segment"), QString::fromUtf8(m.Segment)},
                         {QStringLiteral("SegmentParam"), QString::fromUtf8(m.Param)},
                         {QStringLiteral("AangemaaktOp"), nu.addDays(-30 * (11 - id)).toString(Qt::ISODate)},
                         {QStringLiteral("AangemaaktDoor"), QStringLiteral("Anna Admin")},
                         {QStringLiteral("VerzondenOp"), weg ? QJsonValue(nu.addDays(-29 * (11 - id)).toString(Qt::ISODate))
                                                             : QJsonValue(QJsonValue::Null)},
                         {QStringLiteral("Status"), QString::fromUtf8(m.Status)},
                         {QStringLiteral("AantalOntvangers"), m.Ontvangers},
                         {QStringLiteral("AantalVerzonden"), m.Verzonden},
                         {QStringLiteral("AantalMislukt"), m.Mislukt}});
        // Raised after the row is complete, because both date offsets read it as well.
        ++id;
    }
    server.ZetEntiteiten(QStringLiteral("Mailing"), lijst);

    // Makes n clients with fixed, repeatable data: i = 12 gives "Carla Jansen" with id 1012. The
    // ten first names and eight surnames give 80 combinations, after which names repeat while id
    // and mail address stay unique. With n = 0 the array is empty.
    auto klanten = [](int n, const char* reden) {
        static const char* voor[] = {"Anja", "Bert", "Carla", "Dirk", "Els", "Frank", "Greet", "Henk", "Ineke", "Jan"};
        static const char* achter[] = {"de Vries", "Jansen", "Bakker", "Visser", "Smit", "Meijer", "Mulder", "Bos"};
        QJsonArray a;
        for (int i = 0; i < n; ++i) {
            const QString naam = QString::fromUtf8(voor[i % 10]) + u' ' + QString::fromUtf8(achter[(i / 10) % 8]);
            a.append(QJsonObject{{QStringLiteral("KlantId"), 1000 + i}, {QStringLiteral("Naam"), naam},
                                 {QStringLiteral("Email"), QStringLiteral("klant%1@voorbeeld.nl").arg(1000 + i)},
                                 {QStringLiteral("Reden"), QString::fromUtf8(reden)}});
        }
        return a;
    };
    // The helper is captured by value, since the handler is called after Marketing has returned.
    server.Route(get, QStringLiteral("marketing/SegmentOntvangers"), [klanten](const TOpgenomenVerzoek& v) {
        const QString segment = v.QueryWaarde(QStringLiteral("Segment"));
        return TNepAntwoord::Waarde(Lijst(klanten(SegmentAantal(segment, v.QueryWaarde(QStringLiteral("Param"))), "")));
    });
    server.Route(get, QStringLiteral("marketing/Voorbeeld"), [klanten](const TOpgenomenVerzoek& v) {
        const QString soort = v.QueryWaarde(QStringLiteral("Soort"));
        // No client is due for "review", which gives the empty preview; other kinds give 41
        // clients, and only "jarig" fills in the reason.
        return TNepAntwoord::Waarde(Lijst(soort == u"review" ? QJsonArray() : klanten(41, soort == u"jarig" ? "jarig over 3 dagen" : "")));
    });
    server.Route(post, QStringLiteral("marketing/Testmail"), [](const TOpgenomenVerzoek& v) {
        const QString aan = v.Json().value(QStringLiteral("Aan")).toString();
        // QJsonDocument takes an array or an object but no bare text. The text is therefore
        // wrapped in an array of one and the outer brackets are cut off again: ["abc"] becomes
        // "abc", with quotes and other special characters in the address already escaped.
        return TNepAntwoord::Waarde(QJsonDocument(QJsonArray{QStringLiteral("De testmail is verstuurd naar ") +
                                                             (aan.isEmpty() ? QStringLiteral("praktijk@voetzorg-deproef.nl") : aan) +
                                                             u'.'}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
    });
    // Sent: to the recipients its segment has now, once.
    TNepServer* opslag = &server;
    // Shared ownership, because a mutex cannot be copied and must live as long as the handler,
    // beyond this function.
    auto verzendSlot = std::make_shared<std::mutex>();
    server.Route(post, QStringLiteral("marketing/VerstuurMailing"), [opslag, verzendSlot](const TOpgenomenVerzoek& v) {
        const int id = v.Json().value(QStringLiteral("MailingId")).toInt();
        // Held from reading the list to storing it. Without it two simultaneous requests for one
        // mailing could both see "concept" and both report it sent.
        std::lock_guard slot(*verzendSlot);
        // A working copy: the changes below reach the server with ZetEntiteiten, so the early
        // returns leave the mailing as it was.
        std::vector<QJsonObject> lijst = opslag->Entiteiten(QStringLiteral("Mailing"));
        const auto m = std::find_if(lijst.begin(), lijst.end(), [id](const QJsonObject& o) { return o.value(u"Id").toInt() == id; });
        // A missing or non-numeric MailingId reads as 0, an id that none of the seeded mailings
        // has, and ends here.
        if (m == lijst.end())
            return TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("Mailing niet gevonden."));
        if (m->value(u"Status").toString() != u"concept")
            return TNepAntwoord::Fout(400, QStringLiteral("Mailing"), QStringLiteral("Deze mailing is al verstuurd."));
        // Counted now, as the seeded AantalOntvangers of a concept is 0. Mailing 1 gives 450;
        // mailing 2, group "Diabetes", gives 0 and stays a concept.
        const int n = SegmentAantal(m->value(u"Segment").toString(), m->value(u"SegmentParam").toString());
        if (n == 0)
            return TNepAntwoord::Fout(400, QStringLiteral("Mailing"), QStringLiteral("Deze mailing heeft geen ontvangers."));
        (*m)[QStringLiteral("Status")] = QStringLiteral("verzonden");
        (*m)[QStringLiteral("VerzondenOp")] = Klok::Nu().toString(Qt::ISODate);
        (*m)[QStringLiteral("AantalOntvangers")] = n;
        (*m)[QStringLiteral("AantalVerzonden")] = n;
        (*m)[QStringLiteral("AantalMislukt")] = 0;
        opslag->ZetEntiteiten(QStringLiteral("Mailing"), lijst);
        return TNepAntwoord::Waarde(QJsonDocument(QJsonArray{QStringLiteral("De mailing is verstuurd aan %1 ontvangers.").arg(n)})
                                        .toJson(QJsonDocument::Compact).mid(1).chopped(1));
    });

    server.ZetTekstSleutel(QStringLiteral("Instelling"), QStringLiteral("Sleutel"));
    // The rows already present are read first and stored again with the new ones, so settings
    // seeded earlier are kept. Keys are not compared, so a key in the table below must not be
    // present yet.
    std::vector<QJsonObject> instellingen = server.Entiteiten(QStringLiteral("Instelling"));
    // Values are texts, switches and numbers too: "1", "9".
    const char* const mkt[][2] = {
        {"MktAanbezoek", "1"}, {"MktParambezoek", "8"}, {"MktAanverloren", "1"}, {"MktAanjarig", "1"},
        {"MktParamjarig", "0"}, {"MktOnderwerpjarig", "Gefeliciteerd, {voornaam}!"},
        {"MktReviewLink", "https://g.page/r/voetzorg-deproef/review"},
        {"MktPaginaUrl", "https://voetzorg-deproef.nl/afspraak"}, {"MktUur", "9"},
        {"MktLaatsteRun", "gisteren 09:00, 7 berichten"}};
    for (const auto& m : mkt)
        instellingen.push_back({{QStringLiteral("Sleutel"), QString::fromUtf8(m[0])},
                                {QStringLiteral("Waarde"), QString::fromUtf8(m[1])}});
    server.ZetEntiteiten(QStringLiteral("Instelling"), instellingen);
    // The body must be JSON, hence the quotes inside the literal. The answer is fixed and adds
    // nothing to the log.
    server.Antwoord(post, QStringLiteral("marketing/NuVerwerken"),
                    TNepAntwoord::Waarde("\"Verwerkt: 7 berichten verstuurd, 1 mislukt.\""));

    QJsonArray log;
    static const char* soorten[] = {"herinnering", "bezoek", "verloren", "jarig", "review", "mailing", "product"};
    // The remainders 9, 5, 7 and 17 share no factor, so failure, channel, kind and missing name
    // fall in changing combinations. Entry 4 is a failed mail of kind "review"; entry 40 is the
    // one failed sms.
    for (int i = 0; i < 80; ++i) {
        const bool fout = i % 9 == 4;
        const bool sms = i % 5 == 0;
        // Entry 0 is the newest and each next one is seven hours older, so the last, 79, lies 553
        // hours back, a little over 23 days. The client name is empty for entries 3, 20, 37, 54
        // and 71.
        log.append(QJsonObject{
            {QStringLiteral("Id"), 5000 + i}, {QStringLiteral("KlantId"), 1000 + i},
            {QStringLiteral("KlantNaam"), i % 17 == 3 ? QString() : QStringLiteral("Klant %1").arg(i + 1)},
            {QStringLiteral("Soort"), QString::fromUtf8(soorten[i % 7])},
            {QStringLiteral("Kanaal"), sms ? QStringLiteral("sms") : QStringLiteral("mail")},
            {QStringLiteral("Ontvanger"), sms ? QStringLiteral("06-1234%1").arg(5000 + i) : QStringLiteral("klant%1@voorbeeld.nl").arg(1000 + i)},
            {QStringLiteral("Onderwerp"), sms ? QString() : QStringLiteral("Bericht %1").arg(i + 1)},
            {QStringLiteral("Verzonden"), nu.addSecs(-3600 * 7 * i).toString(Qt::ISODate)},
            {QStringLiteral("Status"), fout ? QStringLiteral("mislukt") : QStringLiteral("verzonden")},
            {QStringLiteral("Fout"), fout ? QJsonValue(QStringLiteral("Mailbox bestaat niet (550)")) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("Referentie"), QJsonValue(QJsonValue::Null)},
            {QStringLiteral("MailingId"), 0}});
    }
    // The handler keeps its own copy of the log, as the local array is gone by the time of a
    // request.
    server.Route(get, QStringLiteral("marketing/Logboek"), [log](const TOpgenomenVerzoek& v) {
        const QString zoek = v.QueryWaarde(QStringLiteral("Zoek")).toLower();
        QJsonArray uit;
        for (const QJsonValue& b : log) {
            const QJsonObject o = b.toObject();
            // Both sides are in lower case, so capitals make no difference, and an empty search
            // returns all 80. An sms has no subject and is found by client name alone. "klant 1"
            // finds Klant 1 and Klant 10 to 19, eleven entries.
            if (zoek.isEmpty() || o.value(u"KlantNaam").toString().toLower().contains(zoek) ||
                o.value(u"Onderwerp").toString().toLower().contains(zoek))
                uit.append(o);
        }
        return TNepAntwoord::Waarde(Lijst(uit));
    });
}

// Six website actions in every state; the running one carries a small PNG.
void WebsiteActies(TNepServer& server)
{
    const QDate vandaag = Klok::Vandaag();
    // A one-pixel PNG: this server links no image library.
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
    // The three texts that may be nullptr, Weergave excepted, are Link and Kleur together with
    // what depends on them: a null pointer becomes a JSON null, not an empty text.
    struct TA {
        const char* Titel;
        int Van, Tot;  // days from today
        bool Actief;
        const char* Weergave;
        const char* Link;
        const char* Kleur;
        bool Beeld;
    };
    // Period and Actief vary separately: "Open dag" is within its period but switched off,
    // "Zomeractie" is switched on but over, "Nieuwjaarskorting" has yet to begin. As the days
    // count from today, these states hold whenever the server starts.
    const TA acties[] = {
        {"Winteractie: warme voeten", -10, 20, true, "balk", "boeken", "#b3262d", true},
        {"Nieuwjaarskorting", 15, 45, true, "blok", "boeken", nullptr, false},
        {"Zomeractie", -200, -140, true, "blok", "https://voetzorg-deproef.nl/zomer", "#1f6b45", false},
        {"Open dag", -5, 25, false, "blok", nullptr, nullptr, false},
        {"Cadeaubon", -30, 60, true, "blok", "boeken", "#a0457e", false},
        {"Sinterklaasactie", -420, -395, true, "blok", "boeken", "#b3262d", false},
    };
    std::vector<QJsonObject> lijst;
    int id = 1;
    for (const TA& a : acties) {
        // Link decides both button fields, so a button text never comes without its target. The
        // QJsonValue() in the other branch is null, and wrapping both branches gives them the one
        // type that the conditional operator needs.
        lijst.push_back({{QStringLiteral("Id"), id++}, {QStringLiteral("Titel"), QString::fromUtf8(a.Titel)},
                         {QStringLiteral("Ondertitel"), QStringLiteral("Alleen in onze praktijk")},
                         {QStringLiteral("Tekst"), QStringLiteral("Vraag ernaar bij uw volgende afspraak.")},
                         {QStringLiteral("Van"), vandaag.addDays(a.Van).toString(Qt::ISODate)},
                         {QStringLiteral("Tot"), vandaag.addDays(a.Tot).toString(Qt::ISODate)},
                         {QStringLiteral("Actief"), a.Actief}, {QStringLiteral("Weergave"), QString::fromUtf8(a.Weergave)},
                         {QStringLiteral("KnopTekst"), a.Link ? QJsonValue(QStringLiteral("Maak een afspraak")) : QJsonValue()},
                         {QStringLiteral("KnopLink"), a.Link ? QJsonValue(QString::fromUtf8(a.Link)) : QJsonValue()},
                         {QStringLiteral("Kleur"), a.Kleur ? QJsonValue(QString::fromUtf8(a.Kleur)) : QJsonValue()},
                         {QStringLiteral("Volgorde"), 10},
                         {QStringLiteral("AfbeeldingType"), a.Beeld ? QJsonValue(QStringLiteral("image/png")) : QJsonValue()},
                         {QStringLiteral("AfbeeldingVersie"), a.Beeld ? 1 : 0},
                         {QStringLiteral("Afbeelding"), a.Beeld ? QString::fromLatin1(png.toBase64()) : QString()},
                         {QStringLiteral("Gewijzigd"), Klok::Nu().toString(Qt::ISODate)},
                         {QStringLiteral("GewijzigdDoor"), QStringLiteral("Anna Admin")}});
    }
    server.ZetEntiteiten(QStringLiteral("WebsiteActie"), lijst);
    // The name must match the member spelled in the rows above; type and version of the image are
    // not registered with it.
    server.ZetUitgesteld(QStringLiteral("WebsiteActie"), {QStringLiteral("Afbeelding")});
}

} // namespace

// Sample data of this area on the sample practice.
void ProefRapporten(TNepServer& server)
{
    // Extends the settings present at this moment, so seeding that replaces the whole "Instelling"
    // list has to come earlier.
    Marketing(server);
    WebsiteActies(server);
    // Revenue per month and VAT per rate are the invoices' own figures.
    TNepServer* s = &server;
    server.Route(QStringLiteral("GET"), QStringLiteral("rapporten/OmzetPerMaand"), [s](const TOpgenomenVerzoek& v) {
        // Worked out at the request, so an invoice changed meanwhile counts. A missing or
        // non-numeric Jaar is passed on as 0.
        return TNepAntwoord::Waarde(Lijst(ProefOmzetPerMaand(*s, v.QueryWaarde(QStringLiteral("Jaar")).toInt())));
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("rapporten/DebiteurenTotaal"), [s](const TOpgenomenVerzoek&) {
        // A bare number is valid JSON by itself. The 'f' format with four decimals avoids an
        // exponent: 1234.5 is sent as 1234.5000.
        return TNepAntwoord::Waarde(QByteArray::number(ProefNogTeOntvangen(*s), 'f', 4));
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("rapporten/BtwPerTarief"), [s](const TOpgenomenVerzoek& v) {
        // Captures the request by reference, which is fine because the helper does not leave the
        // handler. A time after the date is cut off.
        auto dag = [&v](const char* naam) {
            return QDate::fromString(v.QueryWaarde(QString::fromLatin1(naam)).left(10), Qt::ISODate);
        };
        const QDate van = dag("VanDatum"), tot = dag("TotDatum");
        // A missing or unreadable date gives an empty list and not an error.
        return TNepAntwoord::Waarde(Lijst(van.isValid() && tot.isValid() ? ProefBtwPerTarief(*s, van, tot) : QJsonArray()));
    });

    // Costs per cost type: the lines of the booked and paid purchase
    // invoices dated in the period, as the purchase screens hold them now.
    server.Route(QStringLiteral("GET"), QStringLiteral("inkoop/KostenPerKostensoort"), [s](const TOpgenomenVerzoek& v) {
        auto dag = [&v](const char* naam) {
            return QDate::fromString(v.QueryWaarde(QString::fromLatin1(naam)).left(10), Qt::ISODate);
        };
        const QDate van = dag("VanDatum"), tot = dag("TotDatum");
        // KostenPerSoort counts on valid dates, which this check ensures. With VanDatum after
        // TotDatum no invoice fits and the list is empty too.
        return TNepAntwoord::Waarde(Lijst(van.isValid() && tot.isValid() ? KostenPerSoort(*s, van, tot) : QJsonArray()));
    });

    // The recall list ("rapporten/RecallLijst") is the clients' sample, with real client ids.
    // The travel days ("reizen/Reisdagen") come from the sample agenda's
    // home visits: ProefAgenda.cpp.
}
