#include "ProefGebieden.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace {

QJsonObject Type(int id, const char* naam, double prijs, double aanHuis, double btw, bool declarabel,
                 const char* prestatie = nullptr)
{
    QJsonObject o{{QStringLiteral("Id"), id},
                  {QStringLiteral("Naam"), QString::fromUtf8(naam)},
                  {QStringLiteral("DuurMinuten"), 30},
                  {QStringLiteral("Prijs"), prijs},
                  {QStringLiteral("PrijsAmbulant"), aanHuis},
                  {QStringLiteral("Declarabel"), declarabel},
                  {QStringLiteral("BtwPercentage"), btw},
                  {QStringLiteral("Actief"), true}};
    if (prestatie)
        o.insert(QStringLiteral("Prestatiecode"), QString::fromUtf8(prestatie));
    return o;
}

QJsonObject Artikel(int id, const char* naam, const char* barcode, double prijs, double btw)
{
    QJsonObject o{{QStringLiteral("Id"), id},
                  {QStringLiteral("Naam"), QString::fromUtf8(naam)},
                  {QStringLiteral("Verkoopprijs"), prijs},
                  {QStringLiteral("Inkoopprijs"), prijs / 2},
                  {QStringLiteral("BtwPercentage"), btw},
                  {QStringLiteral("Voorraad"), 12},
                  {QStringLiteral("Actief"), true}};
    if (barcode)
        o.insert(QStringLiteral("Barcode"), QString::fromUtf8(barcode));
    return o;
}


// ---- the till: open invoices, check-outs, payments, vouchers, parked
// receipts and a simulated card terminal ----

struct TProefKas {
    std::mutex Slot;
    std::map<int, double> Open;        // invoice -> open amount
    std::map<int, int> Klant;          // invoice -> client
    std::map<QString, double> Bonnen;  // voucher code -> balance
    int VolgendeFactuur = 7001;
    int VolgendeBon = 1;
    struct TPin {
        int Factuur = 0;
        double Bedrag = 0;
        int Peilingen = 0;
        QString Status;
    };
    std::map<int, TPin> Pin;
    int VolgendePin = 801;
    int VolgendeBetaling = 9001;
};

QString Geld(double bedrag)
{
    return QStringLiteral("\u20AC ") + QString::number(bedrag, 'f', 2).replace(u'.', u',');
}

QJsonObject Bon(int id, int klant, const QString& naam, const QDateTime& op, const QString& regels,
                const char* omschrijving, const char* door, bool ambulant)
{
    QJsonObject o{{QStringLiteral("Id"), id},
                  {QStringLiteral("KlantId"), klant},
                  {QStringLiteral("KlantNaam"), naam},
                  {QStringLiteral("AangemaaktOp"), op.toString(Qt::ISODate)},
                  {QStringLiteral("RegelsJson"), regels},
                  {QStringLiteral("Ambulant"), ambulant},
                  {QStringLiteral("MedewerkerId"), 3}};
    if (omschrijving)
        o.insert(QStringLiteral("Omschrijving"), QString::fromUtf8(omschrijving));
    if (door)
        o.insert(QStringLiteral("Door"), QString::fromUtf8(door));
    return o;
}

QString Regel(const char* omschrijving, double aantal, double prijs, int typeId, int productId, double btw = 21)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("o"), QString::fromUtf8(omschrijving)},
                                                        {QStringLiteral("a"), aantal},
                                                        {QStringLiteral("p"), prijs},
                                                        {QStringLiteral("b"), btw},
                                                        {QStringLiteral("bid"), typeId},
                                                        {QStringLiteral("pid"), productId},
                                                        {QStringLiteral("org"), prijs}})
                                 .toJson(QJsonDocument::Compact));
}

void ProefAfrekenen(TNepServer& server)
{
    const QDate vandaag = QDate::currentDate();
    auto kas = std::make_shared<TProefKas>();
    TNepServer* s = &server;

    // The agenda's clients as client records, and its treatment types that
    // the till no longer offers ("Steunzolen aanmeten" is inactive; the two
    // whose names the till's own types took over are too).
    const char* agendaKlanten[][3] = {{"101", "Jan", "Smit"},       {"102", "Grietje", "Bakker"}, {"103", "Henk", "de Vries"},
                                      {"104", "Fatma", "Yilmaz"},   {"105", "Kees", "van Dijk"},  {"106", "Ria", "Mulder"},
                                      {"107", "Piet", "Jansen"},    {"108", "Lotte", "Visser"},   {"109", "Wim", "Brouwer"},
                                      {"110", "Emma", "de Boer"}};
    std::vector<QJsonObject> klanten = server.Entiteiten(QStringLiteral("Klant"));
    for (const auto& k : agendaKlanten)
        klanten.push_back({{QStringLiteral("Id"), QString::fromUtf8(k[0]).toInt()},
                           {QStringLiteral("Voornaam"), QString::fromUtf8(k[1])},
                           {QStringLiteral("Achternaam"), QString::fromUtf8(k[2])},
                           {QStringLiteral("Plaats"), QStringLiteral("Epe")},
                           {QStringLiteral("Actief"), true}});
    server.ZetEntiteiten(QStringLiteral("Klant"), klanten);
    std::vector<QJsonObject> types = server.Entiteiten(QStringLiteral("BehandelingType"));
    const char* agendaTypes[] = {"Medische voetzorg", "Pedicure basis", "Diabetische voet", "Nagelbeugel",
                                 "Steunzolen aanmeten", "Eeltbehandeling"};
    for (int i = 1; i <= 6; ++i) {
        QJsonObject t = Type(i, agendaTypes[i - 1], 35.0 + 5 * i, 45.0 + 5 * i, 21, i == 3, i == 3 ? "1003" : nullptr);
        t.insert(QStringLiteral("Actief"), i != 2 && i != 4 && i != 5);
        types.push_back(t);
    }
    server.ZetEntiteiten(QStringLiteral("BehandelingType"), types);

    // Open invoices of three clients.
    std::vector<QJsonObject> facturen = server.Entiteiten(QStringLiteral("Factuur"));
    const struct {
        int Id, Klant, Dagen;
        double Totaal, Open;
    } open[] = {{6901, 500, 40, 48.00, 48.00}, {6902, 500, 12, 25.50, 25.50}, {6903, 105, 20, 39.50, 14.50},
                {6904, 103, 65, 52.00, 52.00}};
    for (const auto& f : open) {
        facturen.push_back({{QStringLiteral("Id"), f.Id},
                            {QStringLiteral("Nummer"), QStringLiteral("%1-%2").arg(vandaag.year()).arg(f.Id - 6000, 4, 10, QLatin1Char('0'))},
                            {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(%1)").arg(f.Klant)},
                            {QStringLiteral("Datum"), vandaag.addDays(-f.Dagen).toString(Qt::ISODate)},
                            {QStringLiteral("Totaal"), f.Totaal},
                            {QStringLiteral("Status"), QStringLiteral("fsOpen")}});
        kas->Open[f.Id] = f.Open;
        kas->Klant[f.Id] = f.Klant;
    }
    server.ZetEntiteiten(QStringLiteral("Factuur"), facturen);
    kas->Bonnen = {{QStringLiteral("KDO-2025"), 25}, {QStringLiteral("KDO-5000"), 50}};

    // Six parked receipts, one of them unreadable.
    const QDateTime nu = QDateTime::currentDateTime();
    server.ZetEntiteiten(
        QStringLiteral("GeparkeerdeBon"),
        {Bon(1, 503, QStringLiteral("Dirk Smit"), nu.addDays(-3), u'[' + Regel("Pedicure basis", 1, 39.5, 101, 0) + u']',
             "Komt pas volgende week betalen", "Bo Balie", false),
         Bon(2, 500, QStringLiteral("Anna Bakker"), nu.addDays(-1),
             u'[' + Regel("Hielbalsem", 2, 9.5, 0, 202, 9) + u',' + Regel("Nagelolie", 1, 8.95, 0, 205) + u']', nullptr,
             "Mila Medewerker", false),
         Bon(3, 512, QStringLiteral("Carla Smit"), nu.addSecs(-5 * 3600),
             u'[' + Regel("Medisch pedicure diabetische voet", 1, 53, 103, 0) + u']', "Aan huis, pinapparaat vergeten",
             "Mila Medewerker", true),
         Bon(4, 107, QStringLiteral("Piet Jansen"), nu.addSecs(-2 * 3600),
             u'[' + Regel("Teenspreider", 2, 5.5, 0, 208) + u']', nullptr, nullptr, false),
         Bon(5, 520, QStringLiteral("Anna Mulder"), nu.addSecs(-3600), QStringLiteral("{kapot"),
             "Oude kassa, niet leesbaar", "Bo Balie", false),
         Bon(6, 105, QStringLiteral("Kees van Dijk"), nu.addSecs(-600),
             u'[' + Regel("Voetmassage", 1, 25, 108, 0) + u',' + Regel("Voetcr\u00e8me Urea 10%", 1, 12.95, 0, 201, 9) +
                 u']',
             "Wacht op de dochter", "Anna Admin", false)});

    auto waarde = [](const QJsonValue& v) {
        return TNepAntwoord::Waarde(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
    };
    auto maak = [kas, s](const TOpgenomenVerzoek& v) {
        const QJsonObject in = v.Json();
        double som = 0;
        for (const QJsonValue& r : in.value(u"Regels").toArray())
            som += r[u"Aantal"].toDouble() * r[u"Stuksprijs"].toDouble();
        if (in.value(u"Regels").toArray().isEmpty())
            return TNepAntwoord::Fout(400, QStringLiteral("Leeg"), QStringLiteral("Een factuur zonder regels kan niet."));
        int id;
        {
            std::lock_guard slot(kas->Slot);
            id = kas->VolgendeFactuur++;
            kas->Open[id] = std::round(som * 100) / 100;
            kas->Klant[id] = in.value(u"KlantId").toInt();
        }
        std::vector<QJsonObject> f = s->Entiteiten(QStringLiteral("Factuur"));
        f.push_back({{QStringLiteral("Id"), id},
                     {QStringLiteral("Nummer"), QStringLiteral("%1-%2").arg(QDate::currentDate().year()).arg(id - 6000, 4, 10, QLatin1Char('0'))},
                     {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(%1)").arg(in.value(u"KlantId").toInt())},
                     {QStringLiteral("Datum"), QDate::currentDate().toString(Qt::ISODate)},
                     {QStringLiteral("Totaal"), som},
                     {QStringLiteral("Status"), QStringLiteral("fsOpen")}});
        s->ZetEntiteiten(QStringLiteral("Factuur"), f);
        return TNepAntwoord::Waarde(QByteArray::number(id));
    };
    const QString get = QStringLiteral("GET"), post = QStringLiteral("POST");
    server.Route(post, QStringLiteral("facturen-svc/MaakFactuur3"), maak);
    server.Route(post, QStringLiteral("facturen-svc/MaakFactuur2"), maak);
    server.Route(get, QStringLiteral("facturen-svc/OpenBedrag"), [kas](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(kas->Slot);
        return TNepAntwoord::Waarde(QByteArray::number(kas->Open[v.QueryWaarde(QStringLiteral("FactuurId")).toInt()], 'f', 2));
    });
    server.Route(get, QStringLiteral("facturen-svc/OpenstaandVanKlant"), [kas, s](const TOpgenomenVerzoek& v) {
        const int klant = v.QueryWaarde(QStringLiteral("KlantId")).toInt();
        std::map<int, double> open;
        {
            std::lock_guard slot(kas->Slot);
            for (const auto& [id, bedrag] : kas->Open)
                if (bedrag > 0.004 && kas->Klant[id] == klant)
                    open[id] = bedrag;
        }
        QJsonArray uit;
        for (const QJsonObject& f : s->Entiteiten(QStringLiteral("Factuur")))
            if (const auto it = open.find(f.value(u"Id").toInt()); it != open.end())
                uit.append(QJsonObject{{QStringLiteral("FactuurId"), it->first},
                                       {QStringLiteral("Nummer"), f.value(u"Nummer")},
                                       {QStringLiteral("Datum"), f.value(u"Datum").toString() + QStringLiteral("T00:00:00")},
                                       {QStringLiteral("Totaal"), f.value(u"Totaal")},
                                       {QStringLiteral("Open"), it->second}});
        return TNepAntwoord::Waarde(QJsonDocument(uit).toJson(QJsonDocument::Compact));
    });
    // A payment also lands in the cash book's list.
    auto boek = [kas, s](int factuur, double bedrag, const QString& wijze) {
        int id;
        {
            std::lock_guard slot(kas->Slot);
            id = kas->VolgendeBetaling++;
        }
        std::vector<QJsonObject> b = s->Entiteiten(QStringLiteral("Betaling"));
        b.push_back({{QStringLiteral("Id"), id},
                     {QStringLiteral("Factuur@xdata.ref"), QStringLiteral("Factuur(%1)").arg(factuur)},
                     {QStringLiteral("Datum"), QDateTime::currentDateTime().toString(Qt::ISODate)},
                     {QStringLiteral("Bedrag"), bedrag},
                     {QStringLiteral("Wijze"), wijze}});
        s->ZetEntiteiten(QStringLiteral("Betaling"), b);
    };
    server.Route(post, QStringLiteral("facturen-svc/RegistreerBetaling"), [kas, boek](const TOpgenomenVerzoek& v) {
        const QJsonObject in = v.Json();
        const int factuur = in.value(u"FactuurId").toInt();
        const double bedrag = in.value(u"Bedrag").toDouble();
        {
            std::lock_guard slot(kas->Slot);
            double& open = kas->Open[factuur];
            if (bedrag > open + 0.00005)
                return TNepAntwoord::Fout(400, QStringLiteral("TeVeel"), QStringLiteral("Meer dan er open staat."));
            open -= bedrag;
        }
        boek(factuur, bedrag, in.value(u"Wijze").toString());
        return TNepAntwoord::Leeg();
    });
    server.Route(post, QStringLiteral("facturen-svc/VerzilverCadeaubon"), [kas, waarde](const TOpgenomenVerzoek& v) {
        const QJsonObject in = v.Json();
        const QString code = in.value(u"Code").toString().trimmed().toUpper();
        std::lock_guard slot(kas->Slot);
        const auto bon = kas->Bonnen.find(code);
        if (bon == kas->Bonnen.end() || bon->second <= 0)
            return TNepAntwoord::Fout(400, QStringLiteral("Bon"), QStringLiteral("Onbekende of lege boncode."));
        double& open = kas->Open[in.value(u"FactuurId").toInt()];
        const double deel = std::min(open, bon->second);
        open -= deel;
        bon->second -= deel;
        return waarde(Geld(deel) + QStringLiteral(" van cadeaubon ") + code + QStringLiteral(" gebruikt, tegoed ") +
                      Geld(bon->second));
    });
    server.Route(post, QStringLiteral("facturen-svc/VerkoopCadeaubon"), [kas, waarde](const TOpgenomenVerzoek& v) {
        const double bedrag = v.Json().value(u"Waarde").toDouble();
        std::lock_guard slot(kas->Slot);
        const QString code = QStringLiteral("KDO-%1").arg(7000 + kas->VolgendeBon++);
        kas->Bonnen[code] = bedrag;
        return waarde(QStringLiteral("Cadeaubon ") + code + QStringLiteral(" van ") + Geld(bedrag) +
                      QStringLiteral(" aangemaakt."));
    });
    server.Route(post, QStringLiteral("facturen-svc/StuurBetaalverzoek"), [waarde](const TOpgenomenVerzoek&) {
        return waarde(QStringLiteral("Betaalverzoek verstuurd."));
    });
    server.Route(post, QStringLiteral("agenda/WijzigStatus"), [](const TOpgenomenVerzoek&) { return TNepAntwoord::Leeg(); });

    // The terminal: busy for two polls, then paid with a receipt text; an
    // amount above 150 euros is refused by the "bank" after one poll.
    auto pin = [kas](const QString& status, int id, const QString& melding, const QString& bon) {
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("TransactieId"), id},
                                                                 {QStringLiteral("Status"), status},
                                                                 {QStringLiteral("PayStatus"), status.toLower()},
                                                                 {QStringLiteral("Melding"), melding},
                                                                 {QStringLiteral("Bon"), bon},
                                                                 {QStringLiteral("Bedrag"), 0}})
                                           .toJson(QJsonDocument::Compact));
    };
    server.Route(post, QStringLiteral("pin/Start"), [kas, pin](const TOpgenomenVerzoek& v) {
        const QJsonObject in = v.Json();
        std::lock_guard slot(kas->Slot);
        const int id = kas->VolgendePin++;
        kas->Pin[id] = {in.value(u"FactuurId").toInt(), in.value(u"Bedrag").toDouble(), 0, QStringLiteral("BEZIG")};
        return pin(QStringLiteral("BEZIG"), id, QString(), QString());
    });
    server.Route(get, QStringLiteral("pin/Status"), [kas, pin, boek](const TOpgenomenVerzoek& v) {
        const int id = v.QueryWaarde(QStringLiteral("TransactieId")).toInt();
        std::unique_lock slot(kas->Slot);
        const auto it = kas->Pin.find(id);
        if (it == kas->Pin.end())
            return TNepAntwoord::Fout(404, QStringLiteral("Pin"), QStringLiteral("Onbekende transactie."));
        TProefKas::TPin& t = it->second;
        if (t.Status == u"BEZIG" && ++t.Peilingen >= (t.Bedrag > 150 ? 1 : 3)) {
            if (t.Bedrag > 150) {
                t.Status = QStringLiteral("GEWEIGERD");
            } else {
                t.Status = QStringLiteral("BETAALD");
                kas->Open[t.Factuur] = std::max(0.0, kas->Open[t.Factuur] - t.Bedrag);
                const TProefKas::TPin geboekt = t;
                slot.unlock();
                boek(geboekt.Factuur, geboekt.Bedrag, QStringLiteral("bwPin"));
                slot.lock();
            }
        }
        if (t.Status == u"GEWEIGERD")
            return pin(t.Status, id, QStringLiteral("Geweigerd door de bank: limiet van de pas bereikt."), QString());
        if (t.Status == u"BETAALD")
            return pin(t.Status, id, QString(),
                       QStringLiteral("PRAKTIJK DE VOETBRUG\nTerminal T-01\nMaestro ****4821\nBedrag: ") + Geld(t.Bedrag) +
                           QStringLiteral("\nAutorisatie: 0%1\nAkkoord").arg(id));
        return pin(t.Status, id, QString(), QString());
    });
    server.Route(post, QStringLiteral("pin/Annuleer"), [kas, pin](const TOpgenomenVerzoek& v) {
        const int id = v.Json().value(u"TransactieId").toInt();
        std::lock_guard slot(kas->Slot);
        TProefKas::TPin& t = kas->Pin[id];
        if (t.Status == u"BEZIG")
            t.Status = QStringLiteral("GEANNULEERD");
        return pin(t.Status, id, t.Status == u"GEANNULEERD" ? QStringLiteral("Betaling afgebroken.") : QString(), QString());
    });
}

} // namespace

// Sample data of this area on the sample practice.
void ProefKassa(TNepServer& server)
{
    server.ZetEntiteiten(QStringLiteral("BehandelingType"),
                         {Type(101, "Pedicure basis", 39.5, 44.5, 21, false),
                          Type(102, "Pedicure uitgebreid", 52, 57, 21, false),
                          Type(103, "Medisch pedicure diabetische voet", 48, 53, 21, true, "1001"),
                          Type(104, "Medisch pedicure reumatische voet", 48, 53, 21, true, "1002"),
                          Type(105, "Nagels knippen", 22.5, 0, 21, false),
                          Type(106, "Likdoorn verwijderen", 27.5, 32.5, 21, false),
                          Type(107, "Nagelbeugel", 35, 0, 21, false),
                          Type(108, "Voetmassage", 25, 30, 21, false),
                          Type(109, "Kloven behandelen", 29, 0, 21, false),
                          Type(110, "Nagelreparatie", 19.95, 0, 21, false)});
    const std::vector<QJsonObject> artikelen{
        Artikel(201, "Voetcrème Urea 10%", "08712345000017", 12.95, 9),
        Artikel(202, "Hielbalsem", "08712345000024", 9.5, 9),
        Artikel(203, "Siliconen teenbeschermer", "0000123", 7.25, 21),
        Artikel(204, "Kloofzalf", "08712345000031", 11.75, 9),
        Artikel(205, "Nagelolie", "08712345000048", 8.95, 21),
        Artikel(206, "Voetgel verkoelend", "08712345000055", 10.5, 21),
        Artikel(207, "Eeltgel", "08712345000062", 13.95, 21),
        Artikel(208, "Teenspreider", "0000456", 5.5, 21),
        Artikel(209, "Drukverdeler bal", nullptr, 6.95, 21),
        Artikel(210, "Steunkousen maat M", "08712345000079", 34.95, 21),
        Artikel(211, "Steunkousen maat L", "08712345000086", 34.95, 21),
        Artikel(212, "Voetbad zout", "08712345000093", 7.95, 9),
        Artikel(213, "Anti-schimmel spray", "08712345000109", 14.5, 21),
        Artikel(214, "Nagelvijl glas", "08712345000116", 9.95, 21),
        Artikel(215, "Eeltrasp", "08712345000123", 12.5, 21),
        Artikel(216, "Likdoornpleisters", "08712345000130", 4.95, 21),
        Artikel(217, "Blarenpleisters", "08712345000147", 6.5, 21),
        Artikel(218, "Voetdeodorant", "08712345000154", 8.25, 21),
        Artikel(219, "Inlegzolen gel", nullptr, 19.95, 21),
        Artikel(220, "Teenkapje", "0000789", 4.5, 21),
        Artikel(221, "Hallux valgus bandage", "08712345000161", 24.95, 21),
        Artikel(222, "Diabetes sokken", "08712345000178", 12.95, 21),
        Artikel(223, "Nagelknipper", "08712345000185", 15.95, 21),
        Artikel(224, "Cadeaubon 25", nullptr, 25, 0),
        Artikel(225, "Zachte sokken", "08712345000192", 9.95, 21)};
    server.ZetEntiteiten(QStringLiteral("Product"), artikelen);

    server.Antwoord(QStringLiteral("GET"), QStringLiteral("voorraad/Locaties"),
                    TNepAntwoord::Waarde(R"([
 {"Id":1,"Naam":"Praktijk","VestigingId":1,"VestigingNaam":"Praktijk","Hoofdlocatie":true,"Standaard":true,"Volgorde":1,"Actief":true},
 {"Id":2,"Naam":"Bus","VestigingId":1,"VestigingNaam":"Praktijk","MedewerkerId":3,"MedewerkerNaam":"Mila","Volgorde":2,"Actief":true},
 {"Id":3,"Naam":"Magazijn","VestigingId":2,"VestigingNaam":"Centrum","Volgorde":3,"Actief":true}])"));

    server.ZetEntiteiten(QStringLiteral("KortingSoort"),
                         {QJsonObject{{QStringLiteral("Id"), 1}, {QStringLiteral("Naam"), QStringLiteral("Vaste klant")},
                                      {QStringLiteral("Percentage"), 10}, {QStringLiteral("Bedrag"), 0},
                                      {QStringLiteral("Volgorde"), 1}, {QStringLiteral("Actief"), true}},
                          QJsonObject{{QStringLiteral("Id"), 2}, {QStringLiteral("Naam"), QStringLiteral("65-plus")},
                                      {QStringLiteral("Percentage"), 5}, {QStringLiteral("Bedrag"), 0},
                                      {QStringLiteral("Volgorde"), 2}, {QStringLiteral("Actief"), true}},
                          QJsonObject{{QStringLiteral("Id"), 3}, {QStringLiteral("Naam"), QStringLiteral("Actie zomer")},
                                      {QStringLiteral("Percentage"), 0}, {QStringLiteral("Bedrag"), 5},
                                      {QStringLiteral("Volgorde"), 3}, {QStringLiteral("Actief"), true}},
                          QJsonObject{{QStringLiteral("Id"), 4}, {QStringLiteral("Naam"), QStringLiteral("Personeel")},
                                      {QStringLiteral("Percentage"), 20}, {QStringLiteral("Bedrag"), 0},
                                      {QStringLiteral("Volgorde"), 4}, {QStringLiteral("Actief"), true}}});

    // Two weeks of payments of every method, and the closings of some days.
    static const char* const Wijzen[] = {"bwContant", "bwPin", "bwPin", "bwContant", "bwOverschrijving",
                                         "bwTikkie", "bwCadeaubon", "bwAanbetaling", "bwOnline", "bwStrippenkaart"};
    const QDate vandaag = QDate::currentDate();
    std::vector<QJsonObject> facturen, betalingen, afsluitingen;
    int id = 5000;
    for (int d = 13; d >= 0; --d) {
        const QDate dag = vandaag.addDays(-d);
        if (dag.dayOfWeek() == 7)
            continue;
        double contant = 0;
        for (int i = 0; i < 6; ++i) {
            ++id;
            const double bedrag = 20 + (id * 37 % 60) + (i % 2) * 0.5;
            const char* wijze = Wijzen[(id + i) % 10];
            facturen.push_back({{QStringLiteral("Id"), id},
                                {QStringLiteral("Nummer"), QStringLiteral("%1-%2").arg(dag.year()).arg(id - 4000, 4, 10, QLatin1Char('0'))},
                                {QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                                {QStringLiteral("Totaal"), bedrag},
                                {QStringLiteral("Status"), QStringLiteral("fsBetaald")}});
            betalingen.push_back({{QStringLiteral("Id"), id},
                                  {QStringLiteral("Factuur@xdata.ref"), QStringLiteral("Factuur(%1)").arg(id)},
                                  {QStringLiteral("Datum"), QDateTime(dag, QTime(9 + i, (id * 7) % 60)).toString(Qt::ISODate)},
                                  {QStringLiteral("Bedrag"), bedrag},
                                  {QStringLiteral("Wijze"), QString::fromUtf8(wijze)}});
            if (QString::fromUtf8(wijze) == u"bwContant")
                contant += bedrag;
        }
        if (d >= 2 && d % 3 != 1) {
            const double begin = 150;
            afsluitingen.push_back({{QStringLiteral("Id"), 900 + d},
                                    {QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                                    {QStringLiteral("BeginKas"), begin},
                                    {QStringLiteral("ContantOntvangen"), contant},
                                    {QStringLiteral("VerwachtKas"), begin + contant},
                                    {QStringLiteral("GeteldKas"), begin + contant - (d % 2) * 2.5},
                                    {QStringLiteral("Verschil"), -(d % 2) * 2.5},
                                    {QStringLiteral("AfgeslotenDoor"), QStringLiteral("Bo Balie")}});
        }
    }
    server.ZetEntiteiten(QStringLiteral("Factuur"), facturen);
    server.ZetEntiteiten(QStringLiteral("Betaling"), betalingen);
    server.ZetEntiteiten(QStringLiteral("KasAfsluiting"), afsluitingen);
    ProefAfrekenen(server);
}
