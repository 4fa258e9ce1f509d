#include "ProefGebieden.h"
#include "ProefVreemdeNamen.h"
#include "ProefPraktijk.h"
#include "ProefVoorraad.h"
#include "uDatum.h"

#include <QDate>
#include <QDateTime>
#include <QMutex>
#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

void ProefFactuurCijfers(TNepServer& server);
QJsonObject ProefAgendaKlantAdres(int klantId);
QByteArray ProefVoorbeeldFactuurPdf();

namespace {

QMutex& FactuurSlot();
int VolgendeId(TNepServer& s, const QString& set);
std::map<int, double> Gecrediteerd(TNepServer& s);
QString VolgendFactuurNummer(TNepServer& s, const QDate& datum);
void WijzigFactuur(TNepServer& s, int id, const std::function<void(QJsonObject&)>& wijzig);
QJsonObject ZoekFactuur(TNepServer& s, int id);

// The practice's payment term: an invoice is due two weeks after its date.
constexpr int kBetaaltermijn = 14;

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
    std::map<int, qint64> Open;        // invoice -> open amount in cents, as the till compares it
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

// Each sample server's till, for what pays its invoices outside the till
// (the bank) to lower what the till sees open.
TProefPerServer<TProefKas> GKassen;

std::shared_ptr<TProefKas> KasVan(const TNepServer& server)
{
    return GKassen.Van(server);
}

// Which invoice each credit credits, as the server keeps it (the credit's
// texts only tell the user). Lives as long as the server's invoice routes.
struct TProefCrediteringen {
    std::mutex Slot;
    std::map<int, int> Van; // credit -> the invoice it credits
};
TProefPerServer<TProefCrediteringen> GCrediteringen;

std::shared_ptr<TProefCrediteringen> CrediteringenVan(const TNepServer& server)
{
    return GCrediteringen.Van(server);
}

void ProefAfrekenen(TNepServer& server)
{
    const QDate vandaag = Klok::Vandaag();
    auto kas = std::make_shared<TProefKas>();
    TNepServer* s = &server;
    GKassen.Zet(server, kas);

    // The agenda's clients as client records, and its treatment types that
    // the till no longer offers ("Steunzolen aanmeten" is inactive; those
    // whose names the till's and the settings' own types took over are too).
    const char* agendaKlanten[][4] = {{"101", "Jan", "Smit", "geMan"},       {"102", "Grietje", "Bakker", "geVrouw"},
                                      {"103", kProefVreemdeVoornaam, kProefVreemdeAchternaam, "geMan"},  {"104", "Fatma", "Yilmaz", "geVrouw"},
                                      {"105", "Kees", "van Dijk", "geMan"},  {"106", "Ria", "Mulder", "geVrouw"},
                                      {"107", "Piet", "Jansen", "geMan"},    {"108", "Lotte", "Visser", "geVrouw"},
                                      {"109", "Wim", "Brouwer", "geMan"},    {"110", "Emma", "de Boer", "geVrouw"}};
    std::vector<QJsonObject> klanten = server.Entiteiten(QStringLiteral("Klant"));
    for (const auto& k : agendaKlanten) {
        const int id = QString::fromUtf8(k[0]).toInt();
        QJsonObject o = ProefAgendaKlantAdres(id); // the address the agenda shows
        o.insert(QStringLiteral("Id"), id);
        o.insert(QStringLiteral("Voornaam"), QString::fromUtf8(k[1]));
        o.insert(QStringLiteral("Achternaam"), QString::fromUtf8(k[2]));
        o.insert(QStringLiteral("Geslacht"), QString::fromUtf8(k[3]));
        o.insert(QStringLiteral("Actief"), true);
        klanten.push_back(o);
    }
    server.ZetEntiteiten(QStringLiteral("Klant"), klanten);
    std::vector<QJsonObject> types = server.Entiteiten(QStringLiteral("BehandelingType"));
    const char* agendaTypes[] = {"Medische voetzorg", "Pedicure basis", "Diabetische voet", "Nagelbeugel",
                                 "Steunzolen aanmeten", "Eeltbehandeling"};
    for (int i = 1; i <= 6; ++i) {
        QJsonObject t = Type(i, agendaTypes[i - 1], 35.0 + 5 * i, 45.0 + 5 * i, i == 3 ? 0 : 21, i == 3, i == 3 ? "1003" : nullptr);
        t.insert(QStringLiteral("Actief"), i == 6);
        types.push_back(t);
    }
    server.ZetEntiteiten(QStringLiteral("BehandelingType"), types);

    // Open invoices of three clients; 6902 falls due today.
    std::vector<QJsonObject> facturen = server.Entiteiten(QStringLiteral("Factuur"));
    const struct {
        int Id, Klant, Dagen;
        double Totaal, Open;
    } open[] = {{6901, 500, 40, 48.00, 48.00}, {6902, 500, kBetaaltermijn, 25.50, 25.50}, {6903, 105, 20, 39.50, 14.50},
                {6904, 103, 65, 52.00, 52.00}};
    std::vector<QJsonObject> deels = server.Entiteiten(QStringLiteral("Betaling"));
    for (const auto& f : open) {
        facturen.push_back({{QStringLiteral("Id"), f.Id},
                            {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(%1)").arg(f.Klant)},
                            {QStringLiteral("Datum"), vandaag.addDays(-f.Dagen).toString(Qt::ISODate)},
                            {QStringLiteral("Vervaldatum"), vandaag.addDays(kBetaaltermijn - f.Dagen).toString(Qt::ISODate)},
                            {QStringLiteral("Totaal"), f.Totaal},
                            {QStringLiteral("Status"), QStringLiteral("fsOpen")}});
        if (f.Open < f.Totaal)
            deels.push_back({{QStringLiteral("Id"), f.Id},
                             {QStringLiteral("Factuur@xdata.ref"), QStringLiteral("Factuur(%1)").arg(f.Id)},
                             {QStringLiteral("Datum"), QDateTime(vandaag.addDays(-f.Dagen), QTime(11, 0)).toString(Qt::ISODate)},
                             {QStringLiteral("Bedrag"), f.Totaal - f.Open},
                             {QStringLiteral("Wijze"), QStringLiteral("bwPin")}});
        kas->Open[f.Id] = qRound64(f.Open * 100);
        kas->Klant[f.Id] = f.Klant;
    }
    server.ZetEntiteiten(QStringLiteral("Factuur"), facturen);
    server.ZetEntiteiten(QStringLiteral("Betaling"), deels);
    for (const auto& [code, tegoed] : ProefOudeCadeaubonnen())
        kas->Bonnen[code] = tegoed;

    // The invoice list's sample invoices are the till's too: what they still
    // have open, and new invoices and payments numbered after them.
    {
        std::map<int, double> betaald = Gecrediteerd(server);
        int hoogsteBetaling = 0;
        for (const QJsonObject& b : server.Entiteiten(QStringLiteral("Betaling"))) {
            hoogsteBetaling = std::max(hoogsteBetaling, b.value(u"Id").toInt());
            const int f = b.value(u"Factuur").isObject()
                              ? b.value(u"Factuur").toObject().value(u"Id").toInt()
                              : b.value(u"Factuur@xdata.ref").toString().section(u'(', 1).section(u')', 0, 0).toInt();
            betaald[f] += b.value(u"Bedrag").toDouble();
        }
        int hoogsteFactuur = 0;
        for (const QJsonObject& f : server.Entiteiten(QStringLiteral("Factuur"))) {
            const int id = f.value(u"Id").toInt();
            hoogsteFactuur = std::max(hoogsteFactuur, id);
            if (kas->Open.count(id))
                continue;
            const QString status = f.value(u"Status").toString();
            if (status != u"fsOpen" && status != u"fsVervallen")
                continue;
            const QJsonValue k = f.value(u"Klant");
            kas->Open[id] = qRound64((f.value(u"Totaal").toDouble() - betaald[id]) * 100);
            kas->Klant[id] = k.isObject() ? k.toObject().value(u"Id").toInt()
                                          : f.value(u"Klant@xdata.ref").toString().section(u'(', 1).section(u')', 0, 0).toInt();
        }
        kas->VolgendeFactuur = std::max(kas->VolgendeFactuur, hoogsteFactuur + 1);
        kas->VolgendeBetaling = std::max(kas->VolgendeBetaling, hoogsteBetaling + 1);
    }

    // Six parked receipts, one of them unreadable.
    const QDateTime nu = Klok::Nu();
    server.ZetEntiteiten(
        QStringLiteral("GeparkeerdeBon"),
        {Bon(1, 503, QStringLiteral("Dirk Smit"), nu.addDays(-3), u'[' + Regel("Pedicure basis", 1, 39.5, 101, 0) + u']',
             "Komt pas volgende week betalen", "Bo Balie", false),
         Bon(2, 500, QStringLiteral("Anna Bakker"), nu.addDays(-1),
             u'[' + Regel("Hielbalsem", 2, 9.5, 0, 202, 9) + u',' + Regel("Nagelolie", 1, 8.95, 0, 205) + u']', nullptr,
             "Mila Medewerker", false),
         Bon(3, 512, QStringLiteral("Carla Smit"), nu.addSecs(-5 * 3600),
             u'[' + Regel("Diabetische voet (zorgprofiel 1)", 1, 52.8, 403, 0, 0) + u']', "Aan huis, pinapparaat vergeten",
             "Mila Medewerker", true),
         Bon(4, 107, QStringLiteral("Piet Jansen"), nu.addSecs(-2 * 3600),
             u'[' + Regel("Teenspreider", 2, 5.5, 0, 208) + u']', nullptr, nullptr, false),
         Bon(5, 520, QStringLiteral("Anna Mulder"), nu.addSecs(-3600), QStringLiteral("{kapot"),
             "Oude kassa, niet leesbaar", "Bo Balie", false),
         Bon(6, 105, QStringLiteral("Kees van Dijk"), nu.addSecs(-600),
             u'[' + Regel("Voetmassage kort", 1, 25, 108, 0) + u',' + Regel("Voetcr\u00e8me Urea 10%", 1, 12.95, 0, 201, 9) +
                 u']',
             "Wacht op de dochter", "Anna Admin", false)});

    auto waarde = [](const QJsonValue& v) {
        return TNepAntwoord::Waarde(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
    };
    // A new open invoice of the till for a client on a day: Id and number
    // are the next free ones among all invoices, those the other routes
    // (credit, voucher) made included. The caller holds FactuurSlot until
    // the invoice's lines are in too.
    auto nieuweFactuur = [kas, s](int klant, double som, const QDate& datum) {
        const QString nummer = VolgendFactuurNummer(*s, datum);
        std::vector<QJsonObject> f = s->Entiteiten(QStringLiteral("Factuur"));
        int hoogsteId = 0;
        for (const QJsonObject& o : f)
            hoogsteId = std::max(hoogsteId, o.value(u"Id").toInt());
        int id;
        {
            std::lock_guard slot(kas->Slot);
            id = std::max(kas->VolgendeFactuur, hoogsteId + 1);
            kas->VolgendeFactuur = id + 1;
            kas->Open[id] = qRound64(som * 100);
            kas->Klant[id] = klant;
        }
        f.push_back({{QStringLiteral("Id"), id},
                     {QStringLiteral("Nummer"), nummer},
                     {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(%1)").arg(klant)},
                     {QStringLiteral("Datum"), datum.toString(Qt::ISODate)},
                     {QStringLiteral("Vervaldatum"), datum.addDays(kBetaaltermijn).toString(Qt::ISODate)},
                     {QStringLiteral("Totaal"), som},
                     {QStringLiteral("Status"), QStringLiteral("fsOpen")}});
        s->ZetEntiteiten(QStringLiteral("Factuur"), f);
        return std::pair{id, nummer};
    };
    // alsNummer: the oldest generation answers the invoice's number, the
    // later ones its id.
    auto maak = [s, nieuweFactuur, waarde](const TOpgenomenVerzoek& v, bool alsNummer) {
        const QJsonObject in = v.Json();
        double som = 0;
        for (const QJsonValue& r : in.value(u"Regels").toArray())
            som += r[u"Aantal"].toDouble() * r[u"Stuksprijs"].toDouble();
        if (in.value(u"Regels").toArray().isEmpty())
            return TNepAntwoord::Fout(400, QStringLiteral("Leeg"), QStringLiteral("Een factuur zonder regels kan niet."));
        // The date picked at the checkout; none (the zero date) is today.
        QDate datum = QDate::fromString(in.value(u"Datum").toString().left(10), Qt::ISODate);
        if (!datum.isValid() || datum <= QDate(1899, 12, 30))
            datum = Klok::Vandaag();
        QMutexLocker factuurSlot(&FactuurSlot());
        const auto [id, nummer] = nieuweFactuur(in.value(u"KlantId").toInt(), som, datum);
        // the remark and the employee as sent
        WijzigFactuur(*s, id, [&in](QJsonObject& f) {
            const QString opmerking = in.value(u"Opmerking").toString();
            f[QStringLiteral("Opmerking")] = opmerking.isEmpty() ? QJsonValue() : QJsonValue(opmerking);
            if (const int mw = in.value(u"MedewerkerId").toInt(); mw > 0)
                f[QStringLiteral("Medewerker@xdata.ref")] = QStringLiteral("Medewerker(%1)").arg(mw);
        });
        std::map<int, QJsonObject> soorten;
        for (const QJsonObject& t : s->Entiteiten(QStringLiteral("BehandelingType")))
            soorten[t.value(u"Id").toInt()] = t;
        // the lines as the invoice keeps them; what is sold leaves the stock
        std::vector<QJsonObject> regels = s->Entiteiten(QStringLiteral("FactuurRegel"));
        int rid = 1;
        for (const QJsonObject& r : regels)
            rid = std::max(rid, r.value(QStringLiteral("Id")).toInt() + 1);
        for (const QJsonValue& w : in.value(u"Regels").toArray()) {
            const QJsonObject r = w.toObject();
            // a treatment's line refers to its kind, as the list's lines do
            QJsonValue soort;
            if (const auto t = soorten.find(r.value(u"BehandelingTypeId").toInt()); t != soorten.end())
                soort = QJsonObject{{QStringLiteral("Id"), t->first},
                                    {QStringLiteral("Declarabel"), t->second.value(u"Declarabel").toBool()},
                                    {QStringLiteral("Prestatiecode"), t->second.value(u"Prestatiecode")}};
            const QString korting = r.value(u"KortingOmschrijving").toString();
            regels.push_back({{QStringLiteral("Id"), rid++},
                              {QStringLiteral("Factuur"), QJsonObject{{QStringLiteral("Id"), id}}},
                              {QStringLiteral("Omschrijving"), r.value(u"Omschrijving")},
                              {QStringLiteral("Aantal"), r.value(u"Aantal")},
                              {QStringLiteral("Stuksprijs"), r.value(u"Stuksprijs")},
                              {QStringLiteral("BtwPercentage"), r.value(u"BtwPercentage")},
                              {QStringLiteral("KortingBedrag"), r.value(u"KortingBedrag").toDouble()},
                              {QStringLiteral("KortingOmschrijving"), korting.isEmpty() ? QJsonValue() : QJsonValue(korting)},
                              {QStringLiteral("BehandelingType"), soort},
                              {QStringLiteral("Product"), r.value(u"ProductId").toInt() > 0
                                                              ? QJsonValue(QJsonObject{{QStringLiteral("Id"), r.value(u"ProductId").toInt()}})
                                                              : QJsonValue()}});
            ProefVerkoopUitVoorraad(*s, r.value(u"ProductId").toInt(), in.value(u"VoorraadLocatieId").toInt(),
                                    qRound(r.value(u"Aantal").toDouble()), QStringLiteral("Factuur ") + nummer);
        }
        s->ZetEntiteiten(QStringLiteral("FactuurRegel"), regels);
        ProefFactuurCijfers(*s);
        const QJsonObject gemaakt = ZoekFactuur(*s, id);
        factuurSlot.unlock();
        // its turnover is booked as its debtor side counts: the journal and
        // the figures both have the sale (the journal's lock after the
        // invoices', never within it)
        ProefBoekVerkoopfactuur(*s, gemaakt, ProefGebruikerNaam(v));
        return alsNummer ? waarde(nummer) : TNepAntwoord::Waarde(QByteArray::number(id));
    };
    const QString get = QStringLiteral("GET"), post = QStringLiteral("POST");
    const auto metId = [maak](const TOpgenomenVerzoek& v) { return maak(v, false); };
    server.Route(post, QStringLiteral("facturen-svc/MaakFactuur3"), metId);
    server.Route(post, QStringLiteral("facturen-svc/MaakFactuur2"), metId);
    server.Route(post, QStringLiteral("facturen-svc/MaakFactuur"),
                 [maak](const TOpgenomenVerzoek& v) { return maak(v, true); });
    server.Route(get, QStringLiteral("facturen-svc/OpenBedrag"), [kas](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(kas->Slot);
        return TNepAntwoord::Waarde(QByteArray::number(kas->Open[v.QueryWaarde(QStringLiteral("FactuurId")).toInt()] / 100.0, 'f', 2));
    });
    server.Route(get, QStringLiteral("facturen-svc/OpenstaandVanKlant"), [kas, s](const TOpgenomenVerzoek& v) {
        const int klant = v.QueryWaarde(QStringLiteral("KlantId")).toInt();
        std::map<int, double> open;
        {
            std::lock_guard slot(kas->Slot);
            for (const auto& [id, centen] : kas->Open)
                if (centen > 0 && kas->Klant[id] == klant)
                    open[id] = centen / 100.0;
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
    // A payment also lands in the cash book's list; answers its Id.
    auto boek = [kas, s](int factuur, double bedrag, const QString& wijze) {
        int id;
        {
            std::lock_guard slot(kas->Slot);
            id = kas->VolgendeBetaling++;
        }
        std::vector<QJsonObject> b = s->Entiteiten(QStringLiteral("Betaling"));
        b.push_back({{QStringLiteral("Id"), id},
                     {QStringLiteral("Factuur@xdata.ref"), QStringLiteral("Factuur(%1)").arg(factuur)},
                     {QStringLiteral("Datum"), Klok::Nu().toString(Qt::ISODate)},
                     {QStringLiteral("Bedrag"), bedrag},
                     {QStringLiteral("Wijze"), wijze}});
        s->ZetEntiteiten(QStringLiteral("Betaling"), b);
        return id;
    };
    // Whatever pays an invoice (till, voucher, card terminal) is a payment
    // on it, and the invoice's status follows from its payments. The caller
    // holds FactuurSlot from checking what is open on, so a match at the
    // bank cannot take the same open amount in between.
    auto ontvang = [s, boek](int factuur, qint64 centen, const QString& wijze) {
        const int id = boek(factuur, centen / 100.0, wijze);
        ProefFactuurCijfers(*s);
        return id;
    };
    server.Route(post, QStringLiteral("facturen-svc/RegistreerBetaling"), [kas, s, ontvang](const TOpgenomenVerzoek& v) {
        const QJsonObject in = v.Json();
        const int factuur = in.value(u"FactuurId").toInt();
        const qint64 bedrag = qRound64(in.value(u"Bedrag").toDouble() * 100);
        QMutexLocker factuurSlot(&FactuurSlot());
        {
            std::lock_guard slot(kas->Slot);
            qint64& open = kas->Open[factuur];
            if (bedrag > open)
                return TNepAntwoord::Fout(400, QStringLiteral("TeVeel"), QStringLiteral("Meer dan er open staat."));
            open -= bedrag;
        }
        const int id = ontvang(factuur, bedrag, in.value(u"Wijze").toString());
        factuurSlot.unlock();
        // the journal's lock after the invoices'
        ProefBoekBetaling(*s, id, ProefGebruikerNaam(v));
        return TNepAntwoord::Leeg();
    });
    // A voucher spent pays the invoice as the till's other payments do, in
    // the journal at once: out of what was paid in advance when it was sold
    // against the debtors, so no money comes in and no turnover twice.
    server.Route(post, QStringLiteral("facturen-svc/VerzilverCadeaubon"), [kas, s, waarde, ontvang](const TOpgenomenVerzoek& v) {
        const QJsonObject in = v.Json();
        const QString code = in.value(u"Code").toString().trimmed().toUpper();
        const int factuur = in.value(u"FactuurId").toInt();
        QMutexLocker factuurSlot(&FactuurSlot());
        std::unique_lock slot(kas->Slot);
        const auto bon = kas->Bonnen.find(code);
        if (bon == kas->Bonnen.end() || bon->second <= 0)
            return TNepAntwoord::Fout(400, QStringLiteral("Bon"), QStringLiteral("Onbekende of lege boncode."));
        qint64& open = kas->Open[factuur];
        const qint64 deel = std::min(open, qRound64(bon->second * 100));
        open -= deel;
        bon->second = (qRound64(bon->second * 100) - deel) / 100.0;
        const double tegoed = bon->second;
        slot.unlock();
        const int betaling = deel > 0 ? ontvang(factuur, deel, QStringLiteral("bwCadeaubon")) : 0;
        factuurSlot.unlock();
        // the journal's lock after the invoices'
        if (betaling)
            ProefBoekBetaling(*s, betaling, ProefGebruikerNaam(v));
        return waarde(Geld(deel / 100.0) + QStringLiteral(" van cadeaubon ") + code + QStringLiteral(" gebruikt, tegoed ") +
                      Geld(tegoed));
    });
    // A sold voucher is an invoice as any sale is, to be paid like one; it
    // carries no VAT (that comes when it is spent).
    server.Route(post, QStringLiteral("facturen-svc/VerkoopCadeaubon"), [kas, s, nieuweFactuur, waarde](const TOpgenomenVerzoek& v) {
        const QJsonObject in = v.Json();
        const double bedrag = in.value(u"Waarde").toDouble();
        QString code;
        {
            std::lock_guard slot(kas->Slot);
            code = QStringLiteral("KDO-%1").arg(7000 + kas->VolgendeBon++);
            kas->Bonnen[code] = bedrag;
        }
        QMutexLocker factuurSlot(&FactuurSlot());
        const auto [id, nummer] = nieuweFactuur(in.value(u"KlantId").toInt(), bedrag, Klok::Vandaag());
        std::vector<QJsonObject> regels = s->Entiteiten(QStringLiteral("FactuurRegel"));
        regels.push_back({{QStringLiteral("Id"), VolgendeId(*s, QStringLiteral("FactuurRegel"))},
                          {QStringLiteral("Factuur"), QJsonObject{{QStringLiteral("Id"), id}}},
                          {QStringLiteral("Omschrijving"), QStringLiteral("Cadeaubon ") + code},
                          {QStringLiteral("Aantal"), 1},
                          {QStringLiteral("Stuksprijs"), bedrag},
                          {QStringLiteral("BtwPercentage"), 0},
                          {QStringLiteral("KortingBedrag"), 0},
                          {QStringLiteral("BehandelingType"), QJsonValue()}});
        s->ZetEntiteiten(QStringLiteral("FactuurRegel"), regels);
        ProefFactuurCijfers(*s);
        const QJsonObject gemaakt = ZoekFactuur(*s, id);
        factuurSlot.unlock();
        // the figures count the voucher's invoice as a sale, so the journal
        // books it as one (the journal's lock after the invoices')
        ProefBoekVerkoopfactuur(*s, gemaakt, ProefGebruikerNaam(v));
        // the answer is the voucher's code: each screen says it in its own words
        return waarde(code);
    });
    // A payment request is the invoices' (ProefFacturen), the status of the
    // appointment checked out the agenda's (ProefAgenda.cpp).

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
    server.Route(get, QStringLiteral("pin/Status"), [kas, s, pin, ontvang](const TOpgenomenVerzoek& v) {
        const int id = v.QueryWaarde(QStringLiteral("TransactieId")).toInt();
        QMutexLocker factuurSlot(&FactuurSlot());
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
                const qint64 centen = std::min(kas->Open[t.Factuur], qRound64(t.Bedrag * 100));
                kas->Open[t.Factuur] -= centen;
                const int factuur = t.Factuur;
                slot.unlock();
                const int betaling = ontvang(factuur, centen, QStringLiteral("bwPin"));
                factuurSlot.unlock();
                ProefBoekBetaling(*s, betaling, ProefGebruikerNaam(v));
                slot.lock();
            }
        }
        if (t.Status == u"GEWEIGERD")
            return pin(t.Status, id, QStringLiteral("Geweigerd door de bank: limiet van de pas bereikt."), QString());
        if (t.Status == u"BETAALD") {
            const TProefKas::TPin betaald = t;
            slot.unlock();
            // the receipt heads with the practice's own name, as the settings have it
            QString praktijk;
            for (const QJsonObject& i : s->Entiteiten(QStringLiteral("Instelling")))
                if (i.value(u"Sleutel").toString() == u"PraktijkNaam")
                    praktijk = i.value(u"Waarde").toString();
            return pin(betaald.Status, id, QString(),
                       praktijk.toUpper() + QStringLiteral("\nTerminal T-01\nMaestro ****4821\nBedrag: ") +
                           Geld(betaald.Bedrag) + QStringLiteral("\nAutorisatie: 0%1\nAkkoord").arg(id));
        }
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

// Whether the till was closed on this day, d days before today: every day
// the practice was open but yesterday, which is still to close. A closing
// expects its own day's cash only, so no day that took cash may be skipped.
bool IsSluitdag(int d, const QDate& dag)
{
    return dag.dayOfWeek() != 7 && d >= 2;
}

} // namespace

std::vector<std::pair<QDate, double>> ProefStortingen()
{
    // The first closed day of each week after the first takes the week's
    // cash to the bank in the morning, leaving a float in the drawer.
    const QDate vandaag = Klok::Vandaag();
    std::vector<std::pair<QDate, double>> uit;
    int week = 0;
    for (int d = 14; d >= 1; --d) {
        const QDate dag = vandaag.addDays(-d);
        if (!IsSluitdag(d, dag))
            continue;
        if (week != 0 && dag.weekNumber() != week)
            uit.emplace_back(dag, 200);
        week = dag.weekNumber();
    }
    return uit;
}

void ProefFacturen(TNepServer& server);
void ProefVerzamel(TNepServer& server);
void ProefZorgMail(TNepServer& server);
void NummerProefFacturen(TNepServer& server);

// Sample data of this area on the sample practice.
void ProefKassa(TNepServer& server)
{
    // Care is exempt from VAT. The diabetic foot is the settings' care
    // profiles' (older invoices still name the till's own, no longer offered).
    QJsonObject diabetisch = Type(103, "Medisch pedicure diabetische voet", 48, 53, 0, true, "1001");
    diabetisch.insert(QStringLiteral("Actief"), false);
    server.ZetEntiteiten(QStringLiteral("BehandelingType"),
                         {Type(101, "Pedicure basis", 39.5, 44.5, 21, false),
                          Type(102, "Pedicure uitgebreid", 52, 57, 21, false), diabetisch,
                          Type(104, "Medisch pedicure reumatische voet", 48, 53, 0, true, "1002"),
                          Type(105, "Nagels knippen", 22.5, 0, 21, false),
                          Type(106, "Likdoorn verwijderen", 27.5, 32.5, 21, false),
                          Type(107, "Nagelbeugel", 35, 0, 21, false),
                          Type(108, "Voetmassage kort", 25, 30, 21, false),
                          Type(109, "Kloven behandelen", 29, 0, 21, false),
                          Type(110, "Nagelreparatie kort", 19.95, 0, 21, false)});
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
        Artikel(225, "Zachte sokken", "08712345000192", 9.95, 21)};
    server.ZetEntiteiten(QStringLiteral("Product"), artikelen);

    // The stock locations are the stock service's (ProefInkoop.cpp).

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

    // Two weeks of payments of every method up to yesterday (today's are
    // the user's own), and the closings of the days before yesterday.
    static const char* const Wijzen[] = {"bwContant", "bwPin", "bwPin", "bwContant", "bwOverschrijving",
                                         "bwTikkie", "bwCadeaubon", "bwAanbetaling", "bwOnline", "bwStrippenkaart"};
    const QDate vandaag = Klok::Vandaag();
    std::vector<QJsonObject> facturen, betalingen, afsluitingen;
    int id = 5000;
    std::vector<std::pair<QDate, double>> sluitdagen; // closed days, with what the count was short
    for (int d = 14; d >= 1; --d) {
        const QDate dag = vandaag.addDays(-d);
        if (dag.dayOfWeek() == 7)
            continue;
        for (int i = 0; i < 6; ++i) {
            ++id;
            const double bedrag = 20 + (id * 37 % 60) + (i % 2) * 0.5;
            const char* wijze = Wijzen[(id + i) % 10];
            // a sale at the till is of a client of the register
            facturen.push_back({{QStringLiteral("Id"), id},
                                {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(%1)").arg(500 + id % 38)},
                                {QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                                {QStringLiteral("Vervaldatum"), dag.addDays(kBetaaltermijn).toString(Qt::ISODate)},
                                {QStringLiteral("Totaal"), bedrag},
                                {QStringLiteral("Status"), QStringLiteral("fsBetaald")}});
            betalingen.push_back({{QStringLiteral("Id"), id},
                                  {QStringLiteral("Factuur@xdata.ref"), QStringLiteral("Factuur(%1)").arg(id)},
                                  {QStringLiteral("Datum"), QDateTime(dag, QTime(9 + i, (id * 7) % 60)).toString(Qt::ISODate)},
                                  {QStringLiteral("Bedrag"), bedrag},
                                  {QStringLiteral("Wijze"), QString::fromUtf8(wijze)}});
        }
        if (IsSluitdag(d, dag))
            sluitdagen.emplace_back(dag, (d % 2) * 2.5);
    }
    server.ZetEntiteiten(QStringLiteral("Factuur"), facturen);
    server.ZetEntiteiten(QStringLiteral("Betaling"), betalingen);
    ProefFacturen(server);
    ProefVerzamel(server);
    ProefAfrekenen(server);
    NummerProefFacturen(server);
    ProefZorgMail(server);
    ProefFactuurCijfers(server);

    // Each closing starts with what the one before counted, less what went
    // to the bank that morning, and takes that day's cash payments.
    std::map<QDate, double> contantOp;
    for (const QJsonObject& b : server.Entiteiten(QStringLiteral("Betaling")))
        if (b.value(u"Wijze").toString() == u"bwContant")
            contantOp[QDate::fromString(b.value(u"Datum").toString().left(10), Qt::ISODate)] += b.value(u"Bedrag").toDouble();
    double kasStand = 150;
    const std::vector<std::pair<QDate, double>> stortingen = ProefStortingen();
    for (const auto& [dag, tekort] : sluitdagen) {
        QString opmerking;
        for (const auto& [op, bedrag] : stortingen)
            if (op == dag) {
                kasStand = std::round((kasStand - bedrag) * 100) / 100;
                opmerking = QStringLiteral("Storting bank ") + Geld(bedrag);
            }
        const double contant = std::round(contantOp[dag] * 100) / 100;
        afsluitingen.push_back({{QStringLiteral("Id"), 900 + int(dag.daysTo(vandaag))},
                                {QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                                {QStringLiteral("BeginKas"), kasStand},
                                {QStringLiteral("ContantOntvangen"), contant},
                                {QStringLiteral("VerwachtKas"), kasStand + contant},
                                {QStringLiteral("GeteldKas"), kasStand + contant - tekort},
                                {QStringLiteral("Verschil"), -tekort},
                                {QStringLiteral("AfgeslotenDoor"), QStringLiteral("Bo Balie")}});
        if (!opmerking.isEmpty())
            afsluitingen.back().insert(QStringLiteral("Opmerking"), opmerking);
        kasStand = std::round((kasStand + contant - tekort) * 100) / 100;
    }
    server.ZetEntiteiten(QStringLiteral("KasAfsluiting"), afsluitingen);
}

// ---- invoices ----

namespace {

using namespace Qt::Literals::StringLiterals;

// One lock for the invoice routes that change the store.
QMutex& FactuurSlot()
{
    static QMutex slot;
    return slot;
}

TNepAntwoord AlsWaarde(const QJsonValue& v)
{
    return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{u"value"_s, v}}).toJson(QJsonDocument::Compact));
}


int RefIdVan(const QJsonObject& o, const QString& lid)
{
    if (o.value(lid).isObject())
        return o.value(lid).toObject().value(u"Id"_s).toInt();
    const QString ref = o.value(lid + u"@xdata.ref"_s).toString();
    const qsizetype a = ref.indexOf(u'('), b = ref.indexOf(u')');
    return a > 0 && b > a ? ref.mid(a + 1, b - a - 1).toInt() : 0;
}

QDate DatumVan(const QJsonObject& f)
{
    return QDate::fromString(f.value(u"Datum"_s).toString().left(10), Qt::ISODate);
}

QJsonObject ZoekFactuur(TNepServer& s, int id)
{
    for (const QJsonObject& f : s.Entiteiten(u"Factuur"_s))
        if (f.value(u"Id"_s).toInt() == id)
            return f;
    return {};
}

void WijzigFactuur(TNepServer& s, int id, const std::function<void(QJsonObject&)>& wijzig)
{
    std::vector<QJsonObject> lijst = s.Entiteiten(u"Factuur"_s);
    for (QJsonObject& f : lijst)
        if (f.value(u"Id"_s).toInt() == id)
            wijzig(f);
    s.ZetEntiteiten(u"Factuur"_s, lijst);
}

void VoegEntiteit(TNepServer& s, const QString& set, const QJsonObject& o)
{
    std::vector<QJsonObject> lijst = s.Entiteiten(set);
    lijst.push_back(o);
    s.ZetEntiteiten(set, lijst);
}

int VolgendeId(TNepServer& s, const QString& set)
{
    int hoogste = 0;
    for (const QJsonObject& o : s.Entiteiten(set))
        hoogste = std::max(hoogste, o.value(u"Id"_s).toInt());
    return hoogste + 1;
}

// The number the server gives the next invoice of a day: that year's series
// goes on after its highest number.
QString VolgendFactuurNummer(TNepServer& s, const QDate& datum)
{
    const QString jaar = QString::number(datum.year()) + u'-';
    int hoogste = 0;
    for (const QJsonObject& o : s.Entiteiten(u"Factuur"_s)) {
        const QString n = o.value(u"Nummer"_s).toString();
        bool ok = false;
        const int volg = n.startsWith(jaar) ? n.mid(jaar.size()).toInt(&ok) : 0;
        if (ok)
            hoogste = std::max(hoogste, volg);
    }
    return jaar + u"%1"_s.arg(hoogste + 1, 4, 10, QLatin1Char('0'));
}

// A collective invoice's number: "V", the year and its place in that year's series.
QString VerzamelNummer(int jaar, int volg)
{
    return u"V%1-%2"_s.arg(jaar).arg(volg, 3, 10, QLatin1Char('0'));
}

double OpenVan(TNepServer& s, const QJsonObject& f)
{
    const int id = f.value(u"Id"_s).toInt();
    double betaald = 0;
    for (const QJsonObject& b : s.Entiteiten(u"Betaling"_s))
        if (RefIdVan(b, u"Factuur"_s) == id)
            betaald += b.value(u"Bedrag"_s).toDouble();
    return std::round((f.value(u"Totaal"_s).toDouble() - betaald) * 10000) / 10000;
}

// An amount as the server's Currency keeps it: whole ten-thousandths.
qint64 Eenheden(double euro)
{
    return qRound64(euro * 10000);
}

// The VAT in a price that includes it, in ten-thousandths rounded to whole
// cents (halves away from zero, so a credit mirrors its invoice).
qint64 BtwInPrijs(qint64 incl, double percentage)
{
    const qint64 p = qRound64(percentage * 100); // hundredths of a percent
    if (p == 0)
        return 0;
    const qint64 n = incl * p, d = (10000 + p) * 100;
    const qint64 centen = (std::abs(n) + d / 2) / d;
    return (n < 0 ? -centen : centen) * 100;
}

// What an invoice line brings in, including VAT: quantity times the unit
// price (already the discounted one).
qint64 RegelBedrag(const QJsonObject& r)
{
    return qRound64(r.value(u"Aantal"_s).toDouble() * double(Eenheden(r.value(u"Stuksprijs"_s).toDouble())));
}

// One invoice's share of the turnover: per VAT rate (in hundredths of a
// percent) its amount including VAT, its VAT and its number of lines (gift
// vouchers sold under none); and
// what of it is products (lines of an article) and treatments (the rest).
struct TFactuurOmzet {
    struct TTarief {
        double Percentage = 0;
        qint64 Incl = 0, Producten = 0, Btw = 0;
        int Regels = 0;
    };
    std::map<qint64, TTarief> PerTarief;
    qint64 Behandelingen = 0, Producten = 0, Btw = 0;
    qint64 Cadeaubonnen = 0; // sold, so in the total, but no turnover yet
    qint64 Incl() const { return Behandelingen + Producten + Cadeaubonnen; }
};

// A sold gift voucher's line, as VerkoopCadeaubon writes it (a credit's
// mirrors it): a voucher sold is no supply, its turnover comes when it is
// spent.
bool IsCadeaubonRegel(const QJsonObject& r)
{
    return r.value(u"Omschrijving"_s).toString().startsWith(u"Cadeaubon KDO-"_s) &&
           r.value(u"BtwPercentage"_s).toDouble() == 0 && RefIdVan(r, u"Product"_s) <= 0;
}

// Voucher lines count in the invoice's total, under no VAT rate and in no
// turnover.
TFactuurOmzet OmzetVan(const std::vector<QJsonObject>& regels)
{
    TFactuurOmzet o;
    for (const QJsonObject& r : regels) {
        const double pct = r.value(u"BtwPercentage"_s).toDouble();
        const qint64 bedrag = RegelBedrag(r);
        if (IsCadeaubonRegel(r)) {
            o.Cadeaubonnen += bedrag;
            continue;
        }
        TFactuurOmzet::TTarief& t = o.PerTarief[qRound64(pct * 100)];
        t.Percentage = pct;
        t.Incl += bedrag;
        ++t.Regels;
        const bool product = RefIdVan(r, u"Product"_s) > 0;
        (product ? o.Producten : o.Behandelingen) += bedrag;
        if (product)
            t.Producten += bedrag;
    }
    for (auto& [_, t] : o.PerTarief) {
        t.Btw = BtwInPrijs(t.Incl, t.Percentage);
        o.Btw += t.Btw;
    }
    return o;
}

// The invoices dated from van to tot (both included) with their lines.
std::vector<std::pair<QJsonObject, TFactuurOmzet>> OmzetTussen(TNepServer& s, const QDate& van, const QDate& tot)
{
    std::map<int, std::vector<QJsonObject>> perFactuur;
    for (const QJsonObject& r : s.Entiteiten(u"FactuurRegel"_s))
        perFactuur[RefIdVan(r, u"Factuur"_s)].push_back(r);
    std::vector<std::pair<QJsonObject, TFactuurOmzet>> uit;
    for (const QJsonObject& f : s.Entiteiten(u"Factuur"_s)) {
        const QDate dag = DatumVan(f);
        if (dag.isValid() && dag >= van && dag <= tot)
            uit.emplace_back(f, OmzetVan(perFactuur[f.value(u"Id"_s).toInt()]));
    }
    return uit;
}

// What the credits took off each invoice they credit, in euros (positive);
// a credit's amount follows from its lines.
std::map<int, double> Gecrediteerd(TNepServer& s)
{
    std::map<int, double> uit;
    const std::shared_ptr<TProefCrediteringen> c = CrediteringenVan(s);
    if (!c)
        return uit;
    std::map<int, int> van;
    {
        std::lock_guard slot(c->Slot);
        van = c->Van;
    }
    std::map<int, double> creditTotaal;
    for (const QJsonObject& r : s.Entiteiten(u"FactuurRegel"_s))
        if (const int credit = RefIdVan(r, u"Factuur"_s); van.count(credit))
            creditTotaal[credit] += r.value(u"Aantal"_s).toDouble() * r.value(u"Stuksprijs"_s).toDouble();
    for (const auto& [credit, factuur] : van)
        uit[factuur] -= creditTotaal[credit];
    for (auto& [factuur, bedrag] : uit)
        bedrag = std::round(bedrag * 10000) / 10000;
    return uit;
}

// What an invoice still has to receive: its total less its payments and
// what credits took off it, never below 0; 0 for a credit or no invoice.
double OpenNaCreditVan(TNepServer& s, const QJsonObject& f)
{
    if (f.isEmpty() || f.value(u"Status"_s).toString() == u"fsCredit")
        return 0;
    const double open = OpenVan(s, f) - Gecrediteerd(s)[f.value(u"Id"_s).toInt()];
    return std::max(0.0, std::round(open * 100) / 100);
}

// Open or overdue with something left to receive after payments and
// credits: the list "Openstaand" shows it.
bool StaatOpen(TNepServer& s, const QJsonObject& f)
{
    const QString st = f.value(u"Status"_s).toString();
    return (st == u"fsOpen" || st == u"fsVervallen") && OpenNaCreditVan(s, f) > 0.00001;
}

// The till asks what the invoice really has open, whatever paid or credited
// it and whatever was undone. The caller holds FactuurSlot.
void KasVolgtFactuur(TNepServer& s, int factuur)
{
    const qint64 centen = qRound64(OpenNaCreditVan(s, ZoekFactuur(s, factuur)) * 100);
    if (const std::shared_ptr<TProefKas> kas = KasVan(s)) {
        std::lock_guard slot(kas->Slot);
        kas->Open[factuur] = centen;
    }
}

QString KlantNaamVan(const QJsonObject& f)
{
    const QJsonObject k = f.value(u"Klant"_s).toObject();
    return (k.value(u"Voornaam"_s).toString() + u' ' + k.value(u"Achternaam"_s).toString()).trimmed();
}

// Invoices of the till refer to their client; others carry a copy.
QString KlantNaamBij(TNepServer& s, const QJsonObject& f)
{
    if (f.value(u"Klant"_s).isObject())
        return KlantNaamVan(f);
    for (const QJsonObject& k : s.Entiteiten(u"Klant"_s))
        if (k.value(u"Id"_s).toInt() == RefIdVan(f, u"Klant"_s))
            return (k.value(u"Voornaam"_s).toString() + u' ' + k.value(u"Achternaam"_s).toString()).trimmed();
    return QString();
}

// The printed invoice: the practice, the invoice's number, dates, client
// and remark, its lines, the VAT per rate and the totals.
QStringList FactuurPdfRegels(TNepServer& s, const QJsonObject& f)
{
    std::map<QString, QString> instelling;
    for (const QJsonObject& i : s.Entiteiten(u"Instelling"_s))
        instelling[i.value(u"Sleutel"_s).toString()] = i.value(u"Waarde"_s).toString();
    QStringList uit{u"Voetzorg De Proef - factuur "_s + f.value(u"Nummer"_s).toString(),
                    instelling[u"PraktijkAdres"_s] + u", "_s + instelling[u"PraktijkPostcodePlaats"_s],
                    u"Datum: "_s + ProefDatumTekst(DatumVan(f))};
    // the server's empty date is no due date
    if (const QDate verval = QDate::fromString(f.value(u"Vervaldatum"_s).toString().left(10), Qt::ISODate);
        kvl::IsEchteDatum(verval))
        uit << u"Vervaldatum: "_s + ProefDatumTekst(verval);
    uit << u"Klant: "_s + KlantNaamBij(s, f);
    if (const QString opmerking = f.value(u"Opmerking"_s).toString(); !opmerking.isEmpty())
        uit << u"Opmerking: "_s + opmerking;
    std::vector<QJsonObject> regels;
    for (const QJsonObject& r : s.Entiteiten(u"FactuurRegel"_s))
        if (RefIdVan(r, u"Factuur"_s) == f.value(u"Id"_s).toInt())
            regels.push_back(r);
    const auto procent = [](double p) { return QString::number(p).replace(u'.', u',') + u'%'; };
    for (const QJsonObject& r : regels) {
        QString regel = QString::number(r.value(u"Aantal"_s).toDouble()).replace(u'.', u',') + u" x "_s +
                        r.value(u"Omschrijving"_s).toString() + u": "_s + ProefEuroTekst(RegelBedrag(r) / 10000.0);
        if (!IsCadeaubonRegel(r))
            regel += u" ("_s + procent(r.value(u"BtwPercentage"_s).toDouble()) + u" btw)"_s;
        uit << regel;
    }
    const TFactuurOmzet o = OmzetVan(regels);
    const qint64 incl = o.Incl();
    uit << u"Subtotaal: "_s + ProefEuroTekst((incl - o.Btw) / 10000.0);
    for (const auto& [_, t] : o.PerTarief)
        uit << u"Btw "_s + procent(t.Percentage) + u" over "_s + ProefEuroTekst((t.Incl - t.Btw) / 10000.0) + u": "_s +
                   ProefEuroTekst(t.Btw / 10000.0);
    uit << u"Totaal: "_s + ProefEuroTekst(f.value(u"Totaal"_s).toDouble());
    return uit;
}

QJsonObject KlantKort(const QJsonObject& k)
{
    return {{u"Id"_s, k.value(u"Id"_s)},        {u"Voornaam"_s, k.value(u"Voornaam"_s)},
            {u"Achternaam"_s, k.value(u"Achternaam"_s)}, {u"Plaats"_s, k.value(u"Plaats"_s)},
            {u"Email"_s, k.value(u"Email"_s)}};
}

// A new invoice with its lines in the store; answers it.
QJsonObject NieuweFactuur(TNepServer& s, int id, const QString& nummer, const QDate& datum, const QJsonValue& klant,
                          const char* status, const std::vector<std::tuple<QString, double, double, bool>>& regels,
                          const QString& opmerking = QString())
{
    double totaal = 0, btw = 0;
    std::vector<QJsonObject> lijst = s.Entiteiten(u"FactuurRegel"_s);
    int rid = VolgendeId(s, u"FactuurRegel"_s);
    // a line that sells an article refers to it and bills the article's VAT rate
    std::map<QString, QJsonObject> artikelen;
    for (const QJsonObject& p : s.Entiteiten(u"Product"_s))
        artikelen[p.value(u"Naam"_s).toString()] = p;
    for (const auto& [omschrijving, aantal, prijs, zorg] : regels) {
        const double bedrag = aantal * prijs;
        const auto artikel = artikelen.find(omschrijving);
        const bool isArtikel = artikel != artikelen.end();
        const double perc = zorg ? 0 : isArtikel ? artikel->second.value(u"BtwPercentage"_s).toDouble() : 21;
        totaal += bedrag;
        btw += bedrag - bedrag / (1 + perc / 100);
        QJsonObject r{{u"Id"_s, rid++}, {u"Factuur"_s, QJsonObject{{u"Id"_s, id}}}, {u"Omschrijving"_s, omschrijving},
                      {u"Aantal"_s, aantal}, {u"Stuksprijs"_s, prijs}, {u"BtwPercentage"_s, perc},
                      {u"KortingBedrag"_s, 0}};
        r.insert(u"BehandelingType"_s, zorg ? QJsonValue(QJsonObject{{u"Id"_s, 103}, {u"Declarabel"_s, true},
                                                                     {u"Prestatiecode"_s, u"1001"_s}})
                                             : QJsonValue());
        if (isArtikel)
            r.insert(u"Product"_s, QJsonObject{{u"Id"_s, artikel->second.value(u"Id"_s)}});
        lijst.push_back(r);
    }
    s.ZetEntiteiten(u"FactuurRegel"_s, lijst);
    btw = std::round(btw * 100) / 100;
    QJsonObject f{{u"Id"_s, id},
                  {u"Nummer"_s, nummer},
                  {u"Datum"_s, datum.toString(Qt::ISODate)},
                  {u"Vervaldatum"_s, datum.addDays(kBetaaltermijn).toString(Qt::ISODate)},
                  {u"Status"_s, QString::fromUtf8(status)},
                  {u"Subtotaal"_s, std::round((totaal - btw) * 10000) / 10000},
                  {u"BtwBedrag"_s, btw},
                  {u"Totaal"_s, totaal},
                  {u"Klant"_s, klant},
                  {u"Herinneringen"_s, 0},
                  {u"VerzamelFactuurId"_s, 0}};
    f.insert(u"Opmerking"_s, opmerking.isEmpty() ? QJsonValue() : QJsonValue(opmerking));
    VoegEntiteit(s, u"Factuur"_s, f);
    return f;
}

} // namespace

double ProefNogTeOntvangen(TNepServer& server)
{
    QMutexLocker slot(&FactuurSlot());
    double open = 0;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (StaatOpen(server, f))
            open += OpenNaCreditVan(server, f);
    return std::round(open * 100) / 100;
}

std::vector<QJsonObject> ProefFacturenVanKlant(TNepServer& server, int klant)
{
    QMutexLocker slot(&FactuurSlot());
    std::vector<QJsonObject> uit;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (klant != 0 && RefIdVan(f, u"Klant"_s) == klant && f.value(u"Status"_s).toString() != u"fsCredit")
            uit.push_back(f);
    std::stable_sort(uit.begin(), uit.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"Nummer"_s).toString() < b.value(u"Nummer"_s).toString();
    });
    return uit;
}

namespace {

// A payment by transfer on an invoice, which the till sees too. The caller
// holds FactuurSlot and works the invoices' figures out after.
int BoekOverschrijving(TNepServer& server, int factuur, double bedrag, const QDateTime& moment)
{
    const std::shared_ptr<TProefKas> kas = KasVan(server);
    int id = VolgendeId(server, u"Betaling"_s);
    if (kas) {
        std::lock_guard slot(kas->Slot);
        id = std::max(id, kas->VolgendeBetaling);
        kas->VolgendeBetaling = id + 1;
    }
    VoegEntiteit(server, u"Betaling"_s,
                 {{u"Id"_s, id}, {u"Factuur@xdata.ref"_s, u"Factuur(%1)"_s.arg(factuur)},
                  {u"Datum"_s, moment.toString(Qt::ISODate)}, {u"Bedrag"_s, bedrag}, {u"Wijze"_s, u"bwOverschrijving"_s}});
    KasVolgtFactuur(server, factuur);
    return id;
}

} // namespace

// Money for an invoice that came in by the bank and was matched to it: a
// payment by transfer on that moment, which the till sees too.
int ProefBankOntvangst(TNepServer& server, int factuur, double bedrag, const QDateTime& moment)
{
    QMutexLocker factuurSlot(&FactuurSlot());
    const int id = BoekOverschrijving(server, factuur, bedrag, moment);
    ProefFactuurCijfers(server);
    return id;
}

// A transfer's parts for clients' invoices (invoice, cents), all or none:
// when the parts for an invoice come to more than it has open now, nothing
// is booked, teVeel is that invoice and open what it has open; else each
// part is booked as a payment whose Id goes to betalingen. One lock over
// the check and the booking, so the till or a credit cannot settle an
// invoice in between. Answers whether it booked.
bool ProefBankOntvangsten(TNepServer& server, const std::vector<std::pair<int, qint64>>& delen, const QDateTime& moment,
                          std::vector<int>& betalingen, int& teVeel, qint64& open)
{
    QMutexLocker factuurSlot(&FactuurSlot());
    std::map<int, qint64> perFactuur;
    for (const auto& [factuur, centen] : delen)
        perFactuur[factuur] += centen;
    for (const auto& [factuur, centen] : perFactuur) {
        const qint64 heeft = qRound64(OpenNaCreditVan(server, ZoekFactuur(server, factuur)) * 100);
        if (centen > heeft) {
            teVeel = factuur;
            open = heeft;
            return false;
        }
    }
    for (const auto& [factuur, centen] : delen)
        betalingen.push_back(BoekOverschrijving(server, factuur, centen / 100.0, moment));
    if (!delen.empty())
        ProefFactuurCijfers(server);
    return true;
}

// A match undone: the payment it booked is gone, and the invoice (at the
// till too) has open what its other payments and credits leave, which can be
// less than the match took off.
void ProefBankOntvangstTerug(TNepServer& server, int betaling)
{
    QMutexLocker factuurSlot(&FactuurSlot());
    std::vector<QJsonObject> lijst = server.Entiteiten(u"Betaling"_s);
    const auto it = std::find_if(lijst.begin(), lijst.end(),
                                 [betaling](const QJsonObject& b) { return b.value(u"Id"_s).toInt() == betaling; });
    if (it == lijst.end())
        return;
    const int factuur = RefIdVan(*it, u"Factuur"_s);
    lijst.erase(it);
    server.ZetEntiteiten(u"Betaling"_s, lijst);
    KasVolgtFactuur(server, factuur);
    ProefFactuurCijfers(server);
}

// A paid collective invoice whose bank match was undone: open again, as
// its invoices are with the match's payments gone.
void ProefVerzamelOnbetaald(TNepServer& server, int verzamel)
{
    QMutexLocker factuurSlot(&FactuurSlot());
    std::vector<QJsonObject> l = server.Entiteiten(u"VerzamelFactuur"_s);
    for (QJsonObject& x : l)
        if (x.value(u"Id"_s).toInt() == verzamel && x.value(u"Status"_s).toString() == u"betaald"_s) {
            x[u"Status"_s] = u"open"_s;
            x[u"BetaaldOp"_s] = QJsonValue();
        }
    server.ZetEntiteiten(u"VerzamelFactuur"_s, l);
}

std::vector<std::pair<QString, double>> ProefOudeCadeaubonnen()
{
    return {{QStringLiteral("KDO-2025"), 25}, {QStringLiteral("KDO-5000"), 50}};
}

int ProefVerzamelVoldaan(TNepServer& server, const std::vector<std::pair<int, qint64>>& delen, const QDate& dag)
{
    QMutexLocker factuurSlot(&FactuurSlot());
    const std::vector<QJsonObject> facturen = server.Entiteiten(u"Factuur"_s);
    std::set<int> verzamels;
    for (const auto& [factuur, centen] : delen)
        for (const QJsonObject& f : facturen)
            if (f.value(u"Id"_s).toInt() == factuur && f.value(u"VerzamelFactuurId"_s).toInt() > 0)
                verzamels.insert(f.value(u"VerzamelFactuurId"_s).toInt());
    int voldaan = 0;
    std::vector<QJsonObject> l = server.Entiteiten(u"VerzamelFactuur"_s);
    for (QJsonObject& x : l) {
        const int id = x.value(u"Id"_s).toInt();
        if (!verzamels.count(id) || x.value(u"Status"_s).toString() == u"betaald"_s)
            continue;
        bool open = false;
        for (const QJsonObject& f : facturen)
            open = open || (f.value(u"VerzamelFactuurId"_s).toInt() == id && StaatOpen(server, f));
        if (!open) {
            x[u"Status"_s] = u"betaald"_s;
            x[u"BetaaldOp"_s] = dag.toString(Qt::ISODate);
            voldaan = id;
        }
    }
    server.ZetEntiteiten(u"VerzamelFactuur"_s, l);
    return voldaan;
}

// What an invoice still has to receive: its total less its payments and
// what credits took off it; 0 for a credit or an unknown invoice.
double ProefOpenNaCredit(TNepServer& server, int factuur)
{
    QMutexLocker factuurSlot(&FactuurSlot());
    return OpenNaCreditVan(server, ZoekFactuur(server, factuur));
}

bool ProefGeheelGecrediteerd(TNepServer& server, int factuur)
{
    QMutexLocker factuurSlot(&FactuurSlot());
    const QJsonObject f = ZoekFactuur(server, factuur);
    const double totaal = f.value(u"Totaal"_s).toDouble();
    return !f.isEmpty() && totaal > 0.00001 && Gecrediteerd(server)[factuur] >= totaal - 0.00001;
}

// The turnover of each month of a year as the server counts it: every
// invoice of the month with its lines, credit invoices and the gift
// vouchers sold left out.
QJsonArray ProefOmzetPerMaand(TNepServer& server, int jaar)
{
    static const char* namen[] = {"januari", "februari", "maart", "april", "mei", "juni",
                                  "juli", "augustus", "september", "oktober", "november", "december"};
    struct TMaand {
        qint64 Behandelingen = 0, Producten = 0, Btw = 0;
        int Facturen = 0;
    } maand[13];
    {
        QMutexLocker slot(&FactuurSlot());
        for (const auto& [f, o] : OmzetTussen(server, QDate(jaar, 1, 1), QDate(jaar, 12, 31))) {
            // The figures screen says its revenue is without credit invoices.
            if (f.value(u"Status"_s).toString() == u"fsCredit" || f.value(u"Totaal"_s).toDouble() < 0)
                continue;
            TMaand& m = maand[DatumVan(f).month()];
            m.Behandelingen += o.Behandelingen;
            m.Producten += o.Producten;
            m.Btw += o.Btw;
            ++m.Facturen;
        }
    }
    auto e = [](qint64 eenheden) { return eenheden / 10000.0; };
    QJsonArray a;
    for (int m = 1; m <= 12; ++m)
        a.append(QJsonObject{{u"Periode"_s, u"%1 %2"_s.arg(QString::fromUtf8(namen[m - 1])).arg(jaar)},
                             {u"OmzetBehandelingen"_s, e(maand[m].Behandelingen)},
                             {u"OmzetProducten"_s, e(maand[m].Producten)},
                             {u"Btw"_s, e(maand[m].Btw)},
                             {u"Totaal"_s, e(maand[m].Behandelingen + maand[m].Producten)},
                             {u"AantalFacturen"_s, maand[m].Facturen}});
    return a;
}

// The VAT per rate over the invoices dated from van to tot, the lowest rate
// first; only rates that occur. Each invoice's VAT is taken out per rate,
// as the invoice itself does, so the rates add up to the invoices, less
// the gift vouchers they sold: the VAT return's turnover is these rates.
namespace {

// The invoices dated from van to tot added up per VAT rate (in hundredths
// of a percent), credits with their negative lines.
std::map<qint64, TFactuurOmzet::TTarief> SomPerTarief(TNepServer& server, const QDate& van, const QDate& tot)
{
    std::map<qint64, TFactuurOmzet::TTarief> som;
    QMutexLocker slot(&FactuurSlot());
    for (const auto& [f, o] : OmzetTussen(server, van, tot))
        for (const auto& [sleutel, t] : o.PerTarief) {
            TFactuurOmzet::TTarief& s = som[sleutel];
            s.Percentage = t.Percentage;
            s.Incl += t.Incl;
            s.Btw += t.Btw;
            s.Regels += t.Regels;
        }
    return som;
}

} // namespace

QJsonArray ProefBtwPerTarief(TNepServer& server, const QDate& van, const QDate& tot)
{
    const std::map<qint64, TFactuurOmzet::TTarief> som = SomPerTarief(server, van, tot);
    auto e = [](qint64 eenheden) { return eenheden / 10000.0; };
    QJsonArray a;
    for (const auto& [_, t] : som)
        a.append(QJsonObject{{u"Percentage"_s, t.Percentage},
                             {u"Grondslag"_s, e(t.Incl - t.Btw)},
                             {u"BtwBedrag"_s, e(t.Btw)},
                             {u"TotaalInclBtw"_s, e(t.Incl)},
                             {u"AantalRegels"_s, t.Regels}});
    return a;
}

TProefBtwOmzet ProefBtwOmzet(TNepServer& server, const QDate& van, const QDate& tot)
{
    TProefBtwOmzet o;
    for (const auto& [sleutel, t] : SomPerTarief(server, van, tot)) {
        (sleutel == 0 ? o.Vrij : o.Belast) += t.Incl - t.Btw;
        o.Btw += t.Btw;
    }
    return o;
}

std::map<int, TProefFactuurDelen> ProefFactuurDelen(TNepServer& server)
{
    std::map<int, std::vector<QJsonObject>> perFactuur;
    std::map<int, TProefFactuurDelen> uit;
    QMutexLocker slot(&FactuurSlot());
    for (const QJsonObject& r : server.Entiteiten(u"FactuurRegel"_s))
        perFactuur[RefIdVan(r, u"Factuur"_s)].push_back(r);
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s)) {
        const int id = f.value(u"Id"_s).toInt();
        const std::vector<QJsonObject>& regels = perFactuur[id];
        const TFactuurOmzet o = OmzetVan(regels);
        TProefFactuurDelen& d = uit[id];
        d.Cadeaubonnen = o.Cadeaubonnen;
        d.Totaal = regels.empty() ? Eenheden(f.value(u"Totaal"_s).toDouble()) : o.Incl();
        for (const auto& [_, t] : o.PerTarief)
            d.Tarieven.push_back({t.Percentage, t.Incl, t.Producten, t.Btw});
    }
    return uit;
}

int TProefBtwOmzet::ProRata() const
{
    // rounded up, so a share of taxed turnover never counts as none
    const qint64 totaal = Belast + Vrij;
    if (Belast <= 0 || totaal <= 0)
        return 0;
    if (Vrij <= 0)
        return 100;
    return int((Belast * 100 + totaal - 1) / totaal);
}

// About forty sales invoices in every state, with lines, payments, care
// trajectories and the invoice service's answers.
void ProefFacturen(TNepServer& server)
{
    const QDate vandaag = Klok::Vandaag();
    const std::vector<QJsonObject> klanten = server.Entiteiten(u"Klant"_s);
    auto klant = [&klanten](int i) -> QJsonValue {
        if (klanten.empty())
            return QJsonValue();
        return KlantKort(klanten[size_t(i) % klanten.size()]);
    };
    std::vector<QJsonObject> betalingen = server.Entiteiten(u"Betaling"_s);
    int bid = 9000;
    auto betaal = [&](int factuur, const QDate& dag, double bedrag, const char* wijze) {
        betalingen.push_back({{u"Id"_s, ++bid}, {u"Factuur@xdata.ref"_s, u"Factuur(%1)"_s.arg(factuur)},
                              {u"Datum"_s, QDateTime(dag, QTime(10, 15)).toString(Qt::ISODate)},
                              {u"Bedrag"_s, bedrag}, {u"Wijze"_s, QString::fromUtf8(wijze)}});
    };
    using R = std::tuple<QString, double, double, bool>;
    const std::vector<std::vector<R>> soorten{
        {R{u"Pedicure basis"_s, 1, 39.5, false}},
        {R{u"Pedicure uitgebreid"_s, 1, 52, false}, R{u"Hielbalsem"_s, 2, 9.5, false}},
        {R{u"Medisch pedicure diabetische voet"_s, 1, 48, true}},
        {R{u"Nagels knippen"_s, 1, 22.5, false}, R{u"Likdoornpleisters"_s, 2, 4.95, false}},
        {R{u"Medisch pedicure reumatische voet"_s, 1, 48, true}, R{u"Kloofzalf"_s, 1, 11.75, false}},
    };
    std::vector<QJsonObject> trajecten;
    for (int i = 0; i < 40; ++i) {
        const int id = 7001 + i;
        const QDate dag = vandaag.addDays(-(i * 2 + 1));
        const int soort = i % 8;
        const QJsonValue k = soort == 5 ? QJsonValue() : klant(i);
        // a walk-in sale is made at the practice, never at a client's home
        QJsonObject f = NieuweFactuur(server, id, QString(), dag, k, "fsOpen", soorten[size_t(i) % soorten.size()],
                                      i % 6 == 1 && k.isObject() ? u"Afspraak aan huis"_s : QString());
        const double totaal = f.value(u"Totaal"_s).toDouble();
        if (soort == 0)
            betaal(id, dag, totaal, i % 16 ? "bwPin" : "bwContant");
        if (soort == 7)
            betaal(id, dag, std::round(totaal * 50) / 100, "bwContant");
        if (soort == 6)
            WijzigFactuur(server, id, [&](QJsonObject& o) {
                o[u"BetaalverzoekOp"_s] = QDateTime(dag.addDays(1), QTime(9, 0)).toString(Qt::ISODate);
                o[u"Herinneringen"_s] = i % 3;
                // no due date: the server writes its zero date
                o[u"Vervaldatum"_s] = u"1899-12-30T00:00:00"_s;
            });
        // care lines with and without a refund note
        if ((i % soorten.size() == 2 || i % soorten.size() == 4) && k.isObject() && i % 3 == 0) {
            const int tid = 60 + i;
            const QJsonObject t{{u"Id"_s, tid}, {u"Nummer"_s, u"ZT-%1"_s.arg(tid)},
                                {u"Naam"_s, u"Behandeling kloven hiel"_s},
                                {u"StartDatum"_s, dag.addDays(-40).toString(Qt::ISODate)}, {u"Actief"_s, true},
                                {u"Klant"_s, QJsonObject{{u"Id"_s, k.toObject().value(u"Id"_s)}}}};
            trajecten.push_back(t);
            WijzigFactuur(server, id, [&](QJsonObject& o) {
                o[u"Zorgtraject"_s] = QJsonObject{{u"Id"_s, tid}, {u"Nummer"_s, t.value(u"Nummer"_s)}};
            });
        }
    }
    // a credit invoice for the second one (its line names that one's number
    // once the invoices are numbered), and one left open by a cent
    NieuweFactuur(server, 7041, QString(), vandaag.addDays(-2), klant(1), "fsCredit",
                  {R{u"Creditering factuur"_s, 1, -52, false}}, u"Retour"_s);
    NieuweFactuur(server, 7042, QString(), vandaag.addDays(-4), klant(9), "fsOpen",
                  {R{u"Pedicure basis"_s, 1, 30.01, false}});
    betaal(7042, vandaag.addDays(-4), 30, "bwPin");
    server.ZetEntiteiten(u"Betaling"_s, betalingen);
    server.ZetEntiteiten(u"Zorgtraject"_s, trajecten);
    auto crediteringen = std::make_shared<TProefCrediteringen>();
    crediteringen->Van[7041] = 7002;
    GCrediteringen.Zet(server, crediteringen);

    TNepServer* s = &server;
    const QString get = u"GET"_s, post = u"POST"_s;
    // The store's own changes of an invoice wait for the invoice routes, which
    // read the whole list and write it back, and the other way round.
    for (const auto& [methode, pad] : {std::pair{u"PUT"_s, u"Factuur(*)"_s}, std::pair{u"DELETE"_s, u"Factuur(*)"_s},
                                      std::pair{u"POST"_s, u"Factuur"_s}})
        server.Route(methode, pad, [s](const TOpgenomenVerzoek& v) {
            QMutexLocker slot(&FactuurSlot());
            return s->Opslag(v);
        });
    // newest first, as the period lists are
    server.Route(get, u"facturen-svc/OpenstaandeFacturen"_s, [s](const TOpgenomenVerzoek&) {
        QMutexLocker slot(&FactuurSlot());
        std::vector<QJsonObject> open;
        for (const QJsonObject& f : s->Entiteiten(u"Factuur"_s))
            if (StaatOpen(*s, f))
                open.push_back(f);
        std::stable_sort(open.begin(), open.end(), [](const QJsonObject& a, const QJsonObject& b) {
            const QString da = a.value(u"Datum"_s).toString().left(10), db = b.value(u"Datum"_s).toString().left(10);
            return da != db ? da > db : a.value(u"Id"_s).toInt() > b.value(u"Id"_s).toInt();
        });
        QJsonArray a;
        for (const QJsonObject& f : open)
            a.append(f);
        return AlsWaarde(a);
    });
    // OpenBedrag and RegistreerBetaling are the till's (ProefAfrekenen).
    server.Route(get, u"facturen-svc/FactuurPdf"_s, [s](const TOpgenomenVerzoek& v) {
        const int id = v.QueryWaarde(u"FactuurId"_s).toInt();
        if (id == 0)
            return AlsWaarde(QString::fromLatin1(ProefVoorbeeldFactuurPdf().toBase64()));
        QMutexLocker slot(&FactuurSlot());
        const QJsonObject f = ZoekFactuur(*s, id);
        if (f.isEmpty())
            return TNepAntwoord::Fout(404, u"NietGevonden"_s, u"Factuur niet gevonden."_s);
        return AlsWaarde(QString::fromLatin1(ProefPdf(FactuurPdfRegels(*s, f)).toBase64()));
    });
    server.Route(post, u"facturen-svc/MailFactuur"_s, [s](const TOpgenomenVerzoek& v) {
        QMutexLocker slot(&FactuurSlot());
        const QJsonObject f = ZoekFactuur(*s, v.Json().value(u"FactuurId"_s).toInt());
        // Invoices of the till refer to their client; others carry a copy.
        QString mail = f.value(u"Klant"_s).toObject().value(u"Email"_s).toString();
        if (mail.isEmpty())
            for (const QJsonObject& k : s->Entiteiten(u"Klant"_s))
                if (k.value(u"Id"_s).toInt() == RefIdVan(f, u"Klant"_s))
                    mail = k.value(u"Email"_s).toString();
        if (mail.isEmpty())
            return TNepAntwoord::Fout(400, u"GeenAdres"_s, u"Van deze klant is geen e-mailadres bekend."_s);
        return AlsWaarde(u"Factuur "_s + f.value(u"Nummer"_s).toString() + u" is gemaild naar "_s + mail + u'.');
    });
    server.Route(post, u"facturen-svc/StuurBetaalverzoek"_s, [s](const TOpgenomenVerzoek& v) {
        QMutexLocker slot(&FactuurSlot());
        const int id = v.Json().value(u"FactuurId"_s).toInt();
        WijzigFactuur(*s, id, [](QJsonObject& o) {
            o[u"BetaalverzoekOp"_s] = Klok::Nu().toString(Qt::ISODate);
            o[u"Herinneringen"_s] = 0;
        });
        return AlsWaarde(u"Betaalverzoek verstuurd; de klant krijgt een betaallink per e-mail."_s);
    });
    server.Route(post, u"facturen-svc/MaakCreditFactuur"_s, [s, crediteringen](const TOpgenomenVerzoek& v) {
        QMutexLocker slot(&FactuurSlot());
        const QJsonObject f = ZoekFactuur(*s, v.Json().value(u"FactuurId"_s).toInt());
        const QString credited = f.value(u"Nummer"_s).toString();
        if (f.isEmpty())
            return TNepAntwoord::Fout(404, u"NietGevonden"_s, u"Factuur niet gevonden."_s);
        if (f.value(u"Status"_s).toString() == u"fsCredit")
            return TNepAntwoord::Fout(400, u"IsCredit"_s, u"Factuur "_s + credited + u" is zelf een creditfactuur en kan niet worden gecrediteerd."_s);
        // The credit mirrors every line: once anything is credited, a second
        // one would take off more than the invoice was.
        const int fid = f.value(u"Id"_s).toInt();
        if (const double al = Gecrediteerd(*s)[fid]; al > 0.00001) {
            QString credit;
            {
                std::lock_guard c(crediteringen->Slot);
                for (const auto& [cid, van] : crediteringen->Van)
                    if (van == fid)
                        credit = ZoekFactuur(*s, cid).value(u"Nummer"_s).toString();
            }
            return TNepAntwoord::Fout(
                400, u"AlGecrediteerd"_s,
                al >= f.value(u"Totaal"_s).toDouble() - 0.00001
                    ? u"Factuur "_s + credited + u" is al gecrediteerd met creditfactuur "_s + credit + u'.'
                    : u"Factuur "_s + credited + u" is al voor "_s + Geld(al) + u" gecrediteerd met creditfactuur "_s + credit +
                          u"; nog een volledige creditering kan niet."_s);
        }
        const int id = VolgendeId(*s, u"Factuur"_s);
        const QString nummer = VolgendFactuurNummer(*s, Klok::Vandaag());
        // The credit mirrors the credited invoice line by line, each at its
        // own VAT rate; its amounts follow from those lines.
        std::vector<QJsonObject> regels = s->Entiteiten(u"FactuurRegel"_s);
        int rid = VolgendeId(*s, u"FactuurRegel"_s);
        for (size_t i = 0, n = regels.size(); i < n; ++i)
            if (RefIdVan(regels[i], u"Factuur"_s) == f.value(u"Id"_s).toInt()) {
                QJsonObject r = regels[i];
                r[u"Id"_s] = rid++;
                r[u"Factuur"_s] = QJsonObject{{u"Id"_s, id}};
                r[u"Aantal"_s] = -r.value(u"Aantal"_s).toDouble();
                regels.push_back(r);
            }
        s->ZetEntiteiten(u"FactuurRegel"_s, regels);
        QJsonObject c{{u"Id"_s, id}, {u"Nummer"_s, nummer}, {u"Datum"_s, Klok::Vandaag().toString(Qt::ISODate)},
                      {u"Vervaldatum"_s, Klok::Vandaag().addDays(kBetaaltermijn).toString(Qt::ISODate)}, {u"Status"_s, u"fsCredit"_s},
                      {u"Totaal"_s, 0}, {u"Klant"_s, f.value(u"Klant"_s)}, {u"Herinneringen"_s, 0},
                      {u"VerzamelFactuurId"_s, 0}, {u"Opmerking"_s, u"Creditering "_s + f.value(u"Nummer"_s).toString()}};
        VoegEntiteit(*s, u"Factuur"_s, c);
        {
            std::lock_guard cs(crediteringen->Slot);
            crediteringen->Van[id] = fid;
        }
        // the till no longer asks for what is credited
        if (const std::shared_ptr<TProefKas> kas = KasVan(*s)) {
            std::lock_guard ks(kas->Slot);
            if (const auto open = kas->Open.find(fid); open != kas->Open.end())
                open->second = 0;
        }
        ProefFactuurCijfers(*s);
        // what the credited invoice sold goes back where it came from
        const QString verkocht = u"Factuur "_s + f.value(u"Nummer"_s).toString();
        for (const QJsonObject& m : s->Entiteiten(u"VoorraadMutatie"_s))
            if (m.value(u"Soort"_s).toString() == u"msVerkoop" && m.value(u"Referentie"_s).toString() == verkocht)
                ProefVerkoopUitVoorraad(*s, RefIdVan(m, u"Product"_s), RefIdVan(m, u"Locatie"_s),
                                        m.value(u"Aantal"_s).toInt(), u"Creditfactuur "_s + nummer);
        const QJsonObject gemaakt = ZoekFactuur(*s, id);
        slot.unlock();
        // booked as a sale the other way round (the journal's lock after the invoices')
        ProefBoekVerkoopfactuur(*s, gemaakt, ProefGebruikerNaam(v));
        return AlsWaarde(u"Creditfactuur "_s + nummer + u" is gemaakt."_s);
    });
    server.Route(get, u"facturen-svc/ControleerZorgnota"_s, [](const TOpgenomenVerzoek& v) {
        const int id = v.QueryWaarde(u"FactuurId"_s).toInt();
        return AlsWaarde(id % 2 ? u"Verwijzing van de huisarts ontbreekt\r\nAGB-code van de behandelaar"_s : QString());
    });
    server.Route(post, u"facturen-svc/MaakRestitutieNota"_s, [s](const TOpgenomenVerzoek& v) {
        QMutexLocker slot(&FactuurSlot());
        const QJsonObject b = v.Json();
        const int factuur = b.value(u"FactuurId"_s).toInt();
        int traject = b.value(u"ZorgtrajectId"_s).toInt();
        const QJsonObject f = ZoekFactuur(*s, factuur);
        if (traject == 0) {
            traject = VolgendeId(*s, u"Zorgtraject"_s) + 100;
            VoegEntiteit(*s, u"Zorgtraject"_s,
                         {{u"Id"_s, traject}, {u"Nummer"_s, u"ZT-%1"_s.arg(traject)}, {u"Naam"_s, b.value(u"NieuwNaam"_s)},
                          {u"StartDatum"_s, b.value(u"NieuwStart"_s)}, {u"Actief"_s, true},
                          {u"Klant"_s, QJsonObject{{u"Id"_s, RefIdVan(f, u"Klant"_s)}}}});
        }
        const QString nummer = u"ZT-%1"_s.arg(traject);
        WijzigFactuur(*s, factuur, [&](QJsonObject& o) {
            o[u"Zorgtraject"_s] = QJsonObject{{u"Id"_s, traject}, {u"Nummer"_s, nummer}};
        });
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{u"ZorgtrajectId"_s, traject},
                                                                 {u"ZorgtrajectNummer"_s, nummer},
                                                                 {u"Ontbreekt"_s, factuur % 2 ? u"AGB-code"_s : QString()}})
                                           .toJson(QJsonDocument::Compact));
    });
}

// The sample's invoices numbered as the server numbered them when they were
// made: one series per year from 1, in the order of their dates (those of
// one day in the order they were made). The credit's line names the number
// of the invoice it credits.
void NummerProefFacturen(TNepServer& server)
{
    std::vector<QJsonObject> lijst = server.Entiteiten(u"Factuur"_s);
    auto datum = [](const QJsonObject& f) { return QDate::fromString(f.value(u"Datum"_s).toString().left(10), Qt::ISODate); };
    std::vector<QJsonObject*> opDatum;
    for (QJsonObject& f : lijst)
        opDatum.push_back(&f);
    std::stable_sort(opDatum.begin(), opDatum.end(), [&](const QJsonObject* a, const QJsonObject* b) {
        const QDate da = datum(*a), db = datum(*b);
        return da != db ? da < db : a->value(u"Id"_s).toInt() < b->value(u"Id"_s).toInt();
    });
    std::map<int, int> laatste; // year -> its last number
    std::map<int, QString> nummer;
    for (QJsonObject* f : opDatum) {
        const int jaar = datum(*f).year();
        (*f)[u"Nummer"_s] = u"%1-%2"_s.arg(jaar).arg(++laatste[jaar], 4, 10, QLatin1Char('0'));
        nummer[f->value(u"Id"_s).toInt()] = f->value(u"Nummer"_s).toString();
    }
    server.ZetEntiteiten(u"Factuur"_s, lijst);

    std::vector<QJsonObject> regels = server.Entiteiten(u"FactuurRegel"_s);
    for (QJsonObject& r : regels)
        if (RefIdVan(r, u"Factuur"_s) == 7041)
            r[u"Omschrijving"_s] = u"Creditering factuur "_s + nummer[7002];
    server.ZetEntiteiten(u"FactuurRegel"_s, regels);
}

// Six collective invoices of the client groups (one paid), the open
// invoices per group and the service's answers.
void ProefVerzamel(TNepServer& server)
{
    const QDate vandaag = Klok::Vandaag();
    TNepServer* s = &server;
    // An invoice the group pays: of one of its clients, with something left
    // to receive and not on a collective invoice yet.
    auto voorGroep = [s](const QJsonObject& f, int groep) {
        return RefIdVan(f, u"Klant"_s) != 0 && f.value(u"VerzamelFactuurId"_s).toInt() == 0 &&
               ProefKlantGroep(*s, RefIdVan(f, u"Klant"_s)) == groep;
    };
    // A round for each group about nine and seven weeks ago and one about
    // three weeks ago (Zonnehof's second later), oldest first: each bills
    // what its group's invoices of before that day had open, and numbers on
    // in its year's series as the invoices do. Het Anker paid its first
    // twelve days after; the groups' later invoices are still open.
    const struct {
        int Groep;
        const char* Naam;
        int Dagen;
        bool Betaald;
    } rondes[] = {{301, "Zorgcentrum De Linde", 64, false}, {302, "Woongroep Het Anker", 50, true},
                  {303, "Verpleeghuis Zonnehof", 49, false}, {301, "Zorgcentrum De Linde", 48, false},
                  {302, "Woongroep Het Anker", 20, false},  {303, "Verpleeghuis Zonnehof", 19, false}};
    // What each collective invoice billed of each of its invoices, in cents,
    // in the order they were put on it; under FactuurSlot.
    auto delen = std::make_shared<std::map<int, std::vector<std::pair<int, qint64>>>>();
    std::map<int, int> laatste; // year -> its last number
    for (int i = 0; i < 6; ++i) {
        const auto& r = rondes[i];
        const QDate dag = vandaag.addDays(-r.Dagen);
        const int id = 81 + i;
        qint64 centen = 0;
        int aantal = 0;
        for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s)) {
            const double open = OpenNaCreditVan(server, f);
            if (!voorGroep(f, r.Groep) || DatumVan(f) >= dag || open <= 0.005)
                continue;
            centen += qRound64(open * 100);
            ++aantal;
            (*delen)[id].emplace_back(f.value(u"Id"_s).toInt(), qRound64(open * 100));
            WijzigFactuur(server, f.value(u"Id"_s).toInt(), [id](QJsonObject& o) { o[u"VerzamelFactuurId"_s] = id; });
            if (r.Betaald)
                BoekOverschrijving(server, f.value(u"Id"_s).toInt(), open, QDateTime(dag.addDays(12), QTime(8, 0)));
        }
        QJsonObject v{{u"Id"_s, id},
                      {u"Nummer"_s, VerzamelNummer(dag.year(), ++laatste[dag.year()])},
                      {u"Groep"_s, QJsonObject{{u"Id"_s, r.Groep}, {u"Naam"_s, QString::fromUtf8(r.Naam)}}},
                      {u"Datum"_s, dag.toString(Qt::ISODate)},
                      {u"Vervaldatum"_s, dag.addDays(30).toString(Qt::ISODate)},
                      {u"Totaal"_s, centen / 100.0},
                      {u"AantalFacturen"_s, aantal},
                      {u"Status"_s, r.Betaald ? u"betaald"_s : u"open"_s}};
        v.insert(u"BetaaldOp"_s, r.Betaald ? QJsonValue(dag.addDays(12).toString(Qt::ISODate)) : QJsonValue());
        v.insert(u"Opmerking"_s, i % 2 ? QJsonValue(u"Maand %1"_s.arg(dag.month())) : QJsonValue());
        VoegEntiteit(server, u"VerzamelFactuur"_s, v);
    }

    // The open invoices of a group: those of its clients it still has to pay.
    auto openVan = [s, voorGroep](int groep) {
        QJsonArray a;
        for (const QJsonObject& f : s->Entiteiten(u"Factuur"_s)) {
            if (!voorGroep(f, groep) || !StaatOpen(*s, f))
                continue;
            a.append(QJsonObject{{u"FactuurId"_s, f.value(u"Id"_s)}, {u"Nummer"_s, f.value(u"Nummer"_s)},
                                 {u"Datum"_s, f.value(u"Datum"_s).toString().left(10) + u"T00:00:00"_s},
                                 {u"Totaal"_s, f.value(u"Totaal"_s)}, {u"Open"_s, OpenNaCreditVan(*s, f)},
                                 {u"KlantNaam"_s, KlantNaamBij(*s, f)}});
        }
        return a;
    };
    const QString get = u"GET"_s, post = u"POST"_s;
    server.Route(get, u"verzamel/OpenFacturen"_s, [openVan](const TOpgenomenVerzoek& v) {
        QMutexLocker slot(&FactuurSlot());
        return AlsWaarde(openVan(v.QueryWaarde(u"GroepId"_s).toInt()));
    });
    // Each year's last number handed out and the last Id: deleting the
    // newest must free neither for the next one.
    auto laatsteNummer = std::make_shared<std::map<int, int>>(laatste);
    auto laatsteId = std::make_shared<int>(VolgendeId(server, u"VerzamelFactuur"_s) - 1);
    server.Route(post, u"verzamel/Maak"_s, [s, laatsteNummer, laatsteId, delen](const TOpgenomenVerzoek& v) {
        QMutexLocker slot(&FactuurSlot());
        const QJsonObject b = v.Json();
        const int groep = b.value(u"GroepId"_s).toInt();
        QStringList ids = b.value(u"FactuurIds"_s).toString().split(u',', Qt::SkipEmptyParts);
        if (ids.isEmpty())
            return TNepAntwoord::Fout(400, u"Verzamel"_s, u"Geen facturen gekozen."_s);
        // each invoice of the group's clients for what it still has open after
        // payments and credits, once: another client's, one on another
        // collective invoice or one with nothing open is refused before a
        // number or Id is handed out
        std::set<int> gekozen;
        std::vector<std::pair<int, qint64>> deel;
        qint64 centen = 0;
        for (const QString& f : ids) {
            const QJsonObject o = ZoekFactuur(*s, f.toInt());
            if (o.isEmpty())
                return TNepAntwoord::Fout(400, u"Verzamel"_s, u"Factuur %1 is niet gevonden."_s.arg(f));
            const QString nummer = o.value(u"Nummer"_s).toString();
            if (ProefKlantGroep(*s, RefIdVan(o, u"Klant"_s)) != groep)
                return TNepAntwoord::Fout(400, u"Verzamel"_s,
                                          u"Factuur %1 is niet van een klant van deze groep."_s.arg(nummer));
            if (o.value(u"VerzamelFactuurId"_s).toInt() != 0 || !gekozen.insert(f.toInt()).second)
                return TNepAntwoord::Fout(400, u"Verzamel"_s,
                                          u"Factuur %1 staat al op een verzamelfactuur."_s.arg(nummer));
            const qint64 open = qRound64(OpenNaCreditVan(*s, o) * 100);
            if (!StaatOpen(*s, o) || open <= 0)
                return TNepAntwoord::Fout(400, u"Verzamel"_s, u"Factuur %1 heeft niets meer open."_s.arg(nummer));
            centen += open;
            deel.emplace_back(f.toInt(), open);
        }
        const double totaal = centen / 100.0;
        const int id = *laatsteId = std::max(*laatsteId + 1, VolgendeId(*s, u"VerzamelFactuur"_s));
        for (const QString& f : ids)
            WijzigFactuur(*s, f.toInt(), [id](QJsonObject& o) { o[u"VerzamelFactuurId"_s] = id; });
        QString naam;
        for (const QJsonObject& g : s->Entiteiten(u"KlantGroep"_s))
            if (g.value(u"Id"_s).toInt() == groep)
                naam = g.value(u"Naam"_s).toString();
        const QDate dag = Klok::Vandaag();
        // this year's series goes on after the last number it handed out (or
        // a higher one stored)
        const QString jaar = u"V%1-"_s.arg(dag.year());
        int& hoogste = (*laatsteNummer)[dag.year()];
        for (const QJsonObject& x : s->Entiteiten(u"VerzamelFactuur"_s))
            if (const QString nr = x.value(u"Nummer"_s).toString(); nr.startsWith(jaar))
                hoogste = std::max(hoogste, nr.mid(jaar.size()).toInt());
        ++hoogste;
        QJsonObject n{{u"Id"_s, id}, {u"Nummer"_s, VerzamelNummer(dag.year(), hoogste)},
                      {u"Groep"_s, QJsonObject{{u"Id"_s, groep}, {u"Naam"_s, naam}}}, {u"Datum"_s, dag.toString(Qt::ISODate)},
                      {u"Vervaldatum"_s, dag.addDays(30).toString(Qt::ISODate)}, {u"Totaal"_s, totaal},
                      {u"AantalFacturen"_s, int(ids.size())}, {u"Status"_s, u"open"_s}, {u"BetaaldOp"_s, QJsonValue()}};
        n.insert(u"Opmerking"_s, b.value(u"Opmerking"_s).toString().isEmpty() ? QJsonValue() : b.value(u"Opmerking"_s));
        VoegEntiteit(*s, u"VerzamelFactuur"_s, n);
        (*delen)[id] = deel;
        return AlsWaarde(id);
    });
    auto zoek = [s](int id) {
        for (const QJsonObject& v : s->Entiteiten(u"VerzamelFactuur"_s))
            if (v.value(u"Id"_s).toInt() == id)
                return v;
        return QJsonObject();
    };
    // Each invoice on a collective invoice with what it billed of it.
    struct TDeel {
        QJsonObject Factuur;
        qint64 Centen;
    };
    auto delenVan = [s, delen](int id) {
        std::vector<TDeel> uit;
        if (const auto d = delen->find(id); d != delen->end())
            for (const auto& [factuur, centen] : d->second)
                uit.push_back({ZoekFactuur(*s, factuur), centen});
        return uit;
    };
    const auto bedrag = [](qint64 centen) { return QString::number(centen / 100.0, 'f', 2).replace(u'.', u','); };
    server.Route(get, u"verzamel/Pdf"_s, [s, zoek, delenVan](const TOpgenomenVerzoek& v) {
        QMutexLocker slot(&FactuurSlot());
        const int id = v.QueryWaarde(u"Id"_s).toInt();
        const QJsonObject x = zoek(id);
        QStringList regels{u"Verzamelfactuur "_s + x.value(u"Nummer"_s).toString(),
                           x.value(u"Groep"_s).toObject().value(u"Naam"_s).toString()};
        for (const TDeel& d : delenVan(id))
            regels << u"Factuur "_s + d.Factuur.value(u"Nummer"_s).toString() + u", "_s + ProefDatumTekst(DatumVan(d.Factuur)) +
                          u", "_s + KlantNaamBij(*s, d.Factuur) + u": "_s + ProefEuroTekst(d.Centen / 100.0);
        regels << u"Totaal: "_s + ProefEuroTekst(x.value(u"Totaal"_s).toDouble());
        return AlsWaarde(QString::fromLatin1(ProefPdf(regels).toBase64()));
    });
    // The overview for Excel: the collective invoice, then its invoices.
    server.Route(get, u"verzamel/Csv"_s, [s, zoek, delenVan, bedrag](const TOpgenomenVerzoek& v) {
        QMutexLocker slot(&FactuurSlot());
        const int id = v.QueryWaarde(u"Id"_s).toInt();
        const QJsonObject x = zoek(id);
        if (x.isEmpty())
            return TNepAntwoord::Fout(404, u"NietGevonden"_s, u"Verzamelfactuur niet gevonden."_s);
        const auto veld = [](QString t) {
            if (!t.contains(u';') && !t.contains(u'"') && !t.contains(u'\n') && !t.contains(u'\r'))
                return t;
            return u'"' + t.replace(u"\""_s, u"\"\""_s) + u'"';
        };
        QString csv = u"Verzamelfactuur;Datum;Totaal\r\n"_s + x.value(u"Nummer"_s).toString() + u';' +
                      ProefDatumTekst(DatumVan(x)) + u';' + bedrag(qRound64(x.value(u"Totaal"_s).toDouble() * 100)) +
                      u"\r\n\r\nFactuur;Datum;Klant;Bedrag\r\n"_s;
        for (const TDeel& d : delenVan(id))
            csv += d.Factuur.value(u"Nummer"_s).toString() + u';' + ProefDatumTekst(DatumVan(d.Factuur)) + u';' +
                   veld(KlantNaamBij(*s, d.Factuur)) + u';' + bedrag(d.Centen) + u"\r\n"_s;
        return AlsWaarde(csv);
    });
    server.Route(post, u"verzamel/Mail"_s, [zoek](const TOpgenomenVerzoek& v) {
        QMutexLocker slot(&FactuurSlot());
        const QJsonObject x = zoek(v.Json().value(u"Id"_s).toInt());
        return AlsWaarde(u"Verzamelfactuur "_s + x.value(u"Nummer"_s).toString() + u" is gemaild."_s);
    });
    server.Route(post, u"verzamel/Betaald"_s, [s](const TOpgenomenVerzoek& v) {
        QMutexLocker slot(&FactuurSlot());
        const int id = v.Json().value(u"Id"_s).toInt();
        std::vector<QJsonObject> l = s->Entiteiten(u"VerzamelFactuur"_s);
        // pressed again: it stays paid on the day it was paid
        for (QJsonObject& x : l)
            if (x.value(u"Id"_s).toInt() == id && x.value(u"Status"_s).toString() != u"betaald"_s) {
                x[u"Status"_s] = u"betaald"_s;
                x[u"BetaaldOp"_s] = Klok::Vandaag().toString(Qt::ISODate);
            }
        s->ZetEntiteiten(u"VerzamelFactuur"_s, l);
        // its invoices are paid with it: each gets a transfer for what it
        // still has open, so a second press books nothing more
        std::vector<int> betalingen;
        for (const QJsonObject& f : s->Entiteiten(u"Factuur"_s))
            if (id != 0 && f.value(u"VerzamelFactuurId"_s).toInt() == id && StaatOpen(*s, f))
                betalingen.push_back(BoekOverschrijving(*s, f.value(u"Id"_s).toInt(), OpenNaCreditVan(*s, f), Klok::Nu()));
        if (!betalingen.empty())
            ProefFactuurCijfers(*s);
        slot.unlock();
        for (const int betaling : betalingen)
            ProefBoekBetaling(*s, betaling, ProefGebruikerNaam(v));
        return TNepAntwoord::Leeg();
    });
    server.Route(post, u"verzamel/Verwijder"_s, [s, delen](const TOpgenomenVerzoek& v) {
        QMutexLocker slot(&FactuurSlot());
        const int id = v.Json().value(u"Id"_s).toInt();
        delen->erase(id);
        std::vector<QJsonObject> l = s->Entiteiten(u"VerzamelFactuur"_s);
        std::erase_if(l, [id](const QJsonObject& x) { return x.value(u"Id"_s).toInt() == id; });
        s->ZetEntiteiten(u"VerzamelFactuur"_s, l);
        std::vector<QJsonObject> f = s->Entiteiten(u"Factuur"_s);
        for (QJsonObject& o : f)
            if (o.value(u"VerzamelFactuurId"_s).toInt() == id)
                o[u"VerzamelFactuurId"_s] = 0;
        s->ZetEntiteiten(u"Factuur"_s, f);
        return TNepAntwoord::Leeg();
    });
}

// ---- care mail ----

namespace {

struct TProefPost {
    QMutex Slot;
    std::vector<QJsonObject> Berichten;
    int VolgendId = 100;
    QDateTime LaatsteOphaal; // when the mail was last fetched
};

TProefPost& ProefPost()
{
    static TProefPost p;
    return p;
}

// A small valid PNG (the photo of a foot, as far as the sample goes).
QByteArray ProefPng()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
}

QJsonObject ZmBericht(int id, bool in, const QString& partij, const QString& onderwerp, const QString& tekst,
                      const QDateTime& datum, bool gelezen, int klantId, const QString& klant, const QString& plan,
                      int bijlagen, const QString& fout = QString())
{
    return QJsonObject{{u"Id"_s, id},
                       {u"Richting"_s, in ? u"in"_s : u"uit"_s},
                       {u"Van"_s, in ? partij : u"praktijk@voetzorg-epe.zorgmail.nl"_s},
                       {u"Aan"_s, in ? u"praktijk@voetzorg-epe.zorgmail.nl"_s : partij},
                       {u"Onderwerp"_s, onderwerp},
                       {u"Tekst"_s, tekst},
                       {u"Datum"_s, datum.toString(Qt::ISODate)},
                       {u"Gelezen"_s, gelezen},
                       {u"KlantId"_s, klantId},
                       {u"KlantNaam"_s, klant},
                       {u"Status"_s, in ? u"ontvangen"_s : u"verzonden"_s},
                       {u"Fout"_s, fout},
                       {u"AantalBijlagen"_s, bijlagen},
                       {u"PlanStatus"_s, plan}};
}

QString ZmQuery(const TOpgenomenVerzoek& v, const QString& naam)
{
    for (const auto& [k, w] : v.Query)
        if (k == naam)
            return w;
    return {};
}

// A proposal as the server's reading gives it.
QString ProefVoorstel(int berichtId)
{
    const QJsonObject voorstel{
        {u"ai"_s,
         QJsonObject{{u"samenvatting"_s, u"Verwijzing van de podotherapeut voor medische voetzorg bij diabetes, "
                                         u"zorgprofiel 2, elke zes weken een behandeling gedurende een half jaar."_s},
                     {u"afzender"_s, QJsonObject{{u"naam"_s, u"M. de Groot"_s}, {u"organisatie"_s, u"Podotherapie Veluwe"_s}}},
                     {u"is_behandelplan"_s, berichtId != 7},
                     {u"patient"_s, QJsonObject{{u"voorletters"_s, u"G."_s}, {u"voornaam"_s, u"Gerda"_s},
                                                {u"tussenvoegsel"_s, u""_s}, {u"achternaam"_s, u"Bos"_s},
                                                {u"geboortedatum"_s, u"1941-07-07"_s}, {u"geslacht"_s, u"vrouw"_s},
                                                {u"straat"_s, u"Dorpsstraat"_s}, {u"huisnummer"_s, u"7"_s},
                                                {u"postcode"_s, u"8161 AB"_s}, {u"plaats"_s, u"Apeldoorn"_s},
                                                {u"huisarts"_s, u"Dr. P. Hendriks"_s}, {u"verzekeraar"_s, u"Zilveren Kruis"_s}}},
                     {u"medisch"_s, QJsonObject{{u"diabetes"_s, u"ja"_s}, {u"neuropathie"_s, u"ja"_s},
                                                {u"antistolling"_s, u"nee"_s}, {u"roken"_s, u"nee"_s},
                                                {u"simms_classificatie"_s, 1}, {u"zorgprofiel"_s, 2},
                                                {u"medicatie"_s, u"Metformine 500 mg, Crème op de hielen"_s},
                                                {u"type_voet"_s, u"Holvoet"_s},
                                                {u"bijzonderheden"_s, u"Verminderd gevoel aan beide voeten."_s}}},
                     {u"plan"_s, QJsonObject{{u"behandeling"_s, u"medisch pedicure diabetische voet"_s},
                                             {u"instructies"_s, u"Drukplekken ontlasten, nagels recht knippen."_s},
                                             {u"evaluatie"_s, u"Na zes maanden terugkoppeling."_s},
                                             {u"doelen"_s, u"Wondvrij blijven."_s},
                                             {u"aantal_behandelingen"_s, 4}, {u"periode_maanden"_s, 6}}}}},
        {u"bronnen"_s, u"het bericht en verwijzing.pdf"_s},
        {u"voorstel"_s, QJsonObject{{u"aantal"_s, 4}, {u"intervalWeken"_s, 6},
                                    {u"start"_s, Klok::Vandaag().addDays(7).toString(Qt::ISODate)}, {u"duur"_s, 45}}},
        {u"kandidaten"_s,
         QJsonArray{QJsonObject{{u"id"_s, 506}, {u"naam"_s, u"Gerda Bos"_s}, {u"geboortedatum"_s, u"1941-07-07T00:00:00"_s},
                                {u"plaats"_s, u"Apeldoorn"_s}, {u"reden"_s, u"naam en geboortedatum"_s}, {u"score"_s, 92},
                                {u"huidig"_s, QJsonObject{{u"diabetes"_s, true}, {u"neuropathie"_s, false},
                                                          {u"zorgprofiel"_s, 1}, {u"medicatie"_s, u"Metformine"_s},
                                                          {u"huisarts"_s, u"dr. p. hendriks"_s}}}},
                    QJsonObject{{u"id"_s, 516}, {u"naam"_s, u"Gerda Bos"_s}, {u"plaats"_s, u"Epe"_s},
                                {u"reden"_s, u"naam"_s}, {u"score"_s, 55}}}}};
    return QString::fromUtf8(QJsonDocument(voorstel).toJson(QJsonDocument::Compact));
}

} // namespace

void ProefZorgMail(TNepServer& server)
{
    TProefPost& post = ProefPost();
    const QDateTime nu = Klok::Nu();
    auto d = [&](int dagen, int uur) { return QDateTime(nu.date().addDays(-dagen), QTime(uur, 10)); };
    const QString podo = u"m.degroot@podoveluwe.zorgmail.nl"_s;
    const QString arts = u"huisarts.hendriks@zorgmail.nl"_s;
    const QString brief = u"Geachte collega,\r\n\r\nHierbij verwijs ik mevrouw G. Bos naar u voor medische voetzorg. "
                          u"Zie het behandelplan in de bijlage.\r\n\r\nMet vriendelijke groet,\r\nM. de Groot"_s;
    {
        QMutexLocker l(&post.Slot);
        post.Berichten = {
            ZmBericht(1, true, podo, u"Behandelplan G. Bos"_s, brief, d(0, 9), false, 0, {}, u""_s, 2),
            ZmBericht(2, true, podo, u"Verwijzing dhr. Jansen"_s, brief, d(1, 14), false, 501, u"Bert Jansen"_s,
                      u"voorstel"_s, 1),
            ZmBericht(3, true, arts, u"Uitslag HbA1c"_s, u"HbA1c 58 mmol/mol."_s, d(2, 11), true, 506, u"Gerda Bos"_s,
                      u"verwerkt"_s, 1),
            ZmBericht(4, true, podo, u"Behandelplan mevr. Smit"_s, brief, d(3, 10), true, 0, {}, u"fout"_s, 1,
                      u"De bijlage kon niet worden gelezen."_s),
            ZmBericht(5, true, arts, u"Vraag over nagelzorg"_s, u"Kunt u deze week nog iemand zien?"_s, d(4, 16), true,
                      0, {}, u"geen"_s, 0),
            ZmBericht(6, true, u"wondcentrum@zorgmail.nl"_s, u"Wondverslag"_s, u"Zie verslag."_s, d(5, 8), true, 503,
                      u"Dirk Smit"_s, u""_s, 3),
            ZmBericht(7, true, u"nieuwsbrief@zorgmail.nl"_s, u"Nieuwsbrief december"_s, u"Nieuws van het netwerk."_s,
                      d(6, 7), false, 0, {}, u""_s, 1),
            ZmBericht(8, true, podo, u"RE: Terugkoppeling"_s, u"Dank voor de terugkoppeling."_s, d(7, 13), true, 500,
                      u"Anna Bakker"_s, u""_s, 0),
            ZmBericht(9, true, arts, u""_s, u""_s, d(8, 9), true, 0, {}, u""_s, 0),
            ZmBericht(10, true, podo, u"Verwijzing mevr. Visser"_s, brief, d(10, 15), true, 505, u"Frank Visser"_s,
                      u"verwerkt"_s, 1),
            ZmBericht(11, true, arts, u"Medicatieoverzicht"_s, u"Actueel overzicht in de bijlage."_s, d(12, 10), true, 0,
                      {}, u""_s, 1),
            ZmBericht(12, true, podo, u"Behandelplan dhr. Meijer"_s, brief, d(14, 9), true, 507, u"Henk Meijer"_s,
                      u"voorstel"_s, 1),
            ZmBericht(20, false, podo, u"Re: Behandelplan G. Bos"_s, u"Dank, wij plannen mevrouw Bos in."_s, d(0, 11),
                      true, 506, u"Gerda Bos"_s, u""_s, 0),
            ZmBericht(21, false, arts, u"Terugkoppeling behandeling"_s, u"Behandeling verliep goed."_s, d(2, 15), true,
                      500, u"Anna Bakker"_s, u""_s, 0),
            ZmBericht(22, false, u"onbekend@zorgmail.nl"_s, u"Vraag"_s, u"Test."_s, d(3, 9), true, 0, {}, u""_s, 0,
                      u"Adres onbekend bij ZorgMail."_s),
            ZmBericht(23, false, podo, u"Re: Verwijzing dhr. Jansen"_s, u"Ontvangen, dank."_s, d(4, 10), true, 501,
                      u"Bert Jansen"_s, u""_s, 0),
            ZmBericht(24, false, u"wondcentrum@zorgmail.nl"_s, u"Verslag wondzorg"_s, u"Zie hieronder."_s, d(6, 12),
                      true, 503, u"Dirk Smit"_s, u""_s, 0),
            ZmBericht(25, false, arts, u"Re: Uitslag HbA1c"_s, u"Dank u."_s, d(9, 16), true, 506, u"Gerda Bos"_s, u""_s,
                      0),
        };
    }
    {
        QMutexLocker l(&post.Slot);
        post.LaatsteOphaal = nu.addSecs(-240);
    }
    // The mailbox as it stands: the unread messages of the inbox, and when
    // the mail was last fetched.
    server.Route(u"GET"_s, u"zorgmail/Status"_s, [&post](const TOpgenomenVerzoek&) {
        QMutexLocker l(&post.Slot);
        int ongelezen = 0;
        for (const QJsonObject& b : post.Berichten)
            ongelezen += b.value(u"Richting").toString() == u"in" && !b.value(u"Gelezen").toBool();
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{u"Ingesteld"_s, true},
                                                                 {u"Klantnummer"_s, u"ZM-204518"_s},
                                                                 {u"Adres"_s, u"praktijk@voetzorg-epe.zorgmail.nl"_s},
                                                                 {u"SleutelIngesteld"_s, true},
                                                                 {u"LaatsteOphaal"_s, post.LaatsteOphaal.toString(u"dd-MM-yyyy HH:mm"_s)},
                                                                 {u"Ongelezen"_s, ongelezen},
                                                                 {u"Melding"_s, u""_s}})
                                           .toJson(QJsonDocument::Compact));
    });
    server.Route(u"GET"_s, u"zorgmail/Berichten"_s, [&post](const TOpgenomenVerzoek& v) {
        const QString map = ZmQuery(v, u"Map"_s).remove(u'\'');
        QMutexLocker l(&post.Slot);
        QJsonArray a;
        for (const QJsonObject& b : post.Berichten)
            if (b.value(u"Richting").toString() == map)
                a.append(b);
        return AlsWaarde(a);
    });
    server.Route(u"GET"_s, u"zorgmail/Bericht"_s, [&post](const TOpgenomenVerzoek& v) {
        const int id = ZmQuery(v, u"Id"_s).toInt();
        QMutexLocker l(&post.Slot);
        // an opened message is read
        for (QJsonObject& b : post.Berichten)
            if (b.value(u"Id").toInt() == id) {
                b[u"Gelezen"_s] = true;
                return TNepAntwoord::Json(200, QJsonDocument(b).toJson(QJsonDocument::Compact));
            }
        return TNepAntwoord::Fout(404, u"NotFound"_s, u"Bericht niet gevonden."_s);
    });
    struct TBijl { int id; const char* naam; const char* mime; };
    static const TBijl bijlagen[] = {{71, "verwijzing.pdf", "application/pdf"},
                                     {72, "foto voet.png", "image/png"},
                                     {73, "wondverslag.docx",
                                      "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
                                     {74, "nieuwsbrief.html", "text/html"}};
    auto inhoud = [](int id) -> QByteArray {
        switch (id) {
        case 71: return ProefPdf({u"Verwijzing medische voetzorg"_s, u"Mevrouw G. Bos, 7-7-1941"_s,
                                    u"Diabetes mellitus type 2, zorgprofiel 2"_s, u"4 behandelingen, elke 6 weken"_s});
        case 72: return ProefPng();
        case 73: return QByteArray("PK\x03\x04 wondverslag");
        default: return QByteArray("<html><body><h1>Nieuwsbrief</h1><script>alert('x')</script></body></html>");
        }
    };
    server.Route(u"GET"_s, u"zorgmail/Bijlagen"_s, [inhoud](const TOpgenomenVerzoek& v) {
        const int id = ZmQuery(v, u"BerichtId"_s).toInt();
        QJsonArray a;
        std::vector<int> welke = id == 1 ? std::vector<int>{71, 72}
                                 : id == 6 ? std::vector<int>{73, 72, 71}
                                 : id == 7 ? std::vector<int>{74}
                                           : std::vector<int>{71};
        for (int b : welke)
            for (const TBijl& x : bijlagen)
                if (x.id == b)
                    a.append(QJsonObject{{u"Id"_s, x.id}, {u"Bestandsnaam"_s, QString::fromUtf8(x.naam)},
                                         {u"MimeType"_s, QString::fromUtf8(x.mime)},
                                         {u"Grootte"_s, int(inhoud(x.id).size())}});
        return AlsWaarde(a);
    });
    server.Route(u"GET"_s, u"zorgmail/BijlageInhoud"_s, [inhoud](const TOpgenomenVerzoek& v) {
        return AlsWaarde(QString::fromLatin1(inhoud(ZmQuery(v, u"Id"_s).toInt()).toBase64()));
    });
    QJsonArray adressen;
    const char* namen[] = {"M. de Groot", "P. Hendriks", "A. Veenstra", "J. Kok", "S. Brouwer", "L. Dijkstra"};
    const char* orgs[] = {"Podotherapie Veluwe", "Huisartsenpraktijk Epe", "Wondcentrum Apeldoorn", "", "Diabetesteam Gelre",
                          "Fysio Heerde"};
    const char* plaatsen[] = {"Epe", "Apeldoorn", "Heerde", "Vaassen", "Zwolle"};
    for (int i = 0; i < 30; ++i)
        adressen.append(QJsonObject{{u"Naam"_s, QString::fromUtf8(namen[i % 6]) + (i < 6 ? QString() : QStringLiteral(" %1").arg(i))},
                                    {u"Adres"_s, QStringLiteral("zorg%1@zorgmail.nl").arg(i + 1)},
                                    {u"Organisatie"_s, QString::fromUtf8(orgs[i % 6])},
                                    {u"Plaats"_s, QString::fromUtf8(plaatsen[i % 5])}});
    server.Route(u"GET"_s, u"zorgmail/Adresboek"_s, [adressen](const TOpgenomenVerzoek& v) {
        const QString zoek = ZmQuery(v, u"Zoek"_s).remove(u'\'').toLower();
        QJsonArray a;
        for (const QJsonValue& x : adressen) {
            const QJsonObject o = x.toObject();
            const QString alles = (o.value(u"Naam").toString() + u' ' + o.value(u"Organisatie").toString() + u' ' +
                                   o.value(u"Plaats").toString()).toLower();
            if (zoek.isEmpty() || alles.contains(zoek) || zoek == u"zorg")
                a.append(o);
        }
        return AlsWaarde(a);
    });
    server.Route(u"POST"_s, u"zorgmail/Verstuur"_s, [&post](const TOpgenomenVerzoek& v) {
        const QJsonObject in = QJsonDocument::fromJson(v.Inhoud).object();
        QMutexLocker l(&post.Slot);
        post.Berichten.insert(post.Berichten.begin() + 12,
                              ZmBericht(post.VolgendId++, false, in.value(u"Aan").toString(),
                                        in.value(u"Onderwerp").toString(), in.value(u"Tekst").toString(), Klok::Nu(),
                                        true, in.value(u"KlantId").toInt(), QString(), QString(), 0));
        return AlsWaarde(u"Het bericht is verstuurd via ZorgMail."_s);
    });
    server.Route(u"POST"_s, u"zorgmail/KoppelKlant"_s, [&post](const TOpgenomenVerzoek& v) {
        const QJsonObject in = QJsonDocument::fromJson(v.Inhoud).object();
        QMutexLocker l(&post.Slot);
        for (QJsonObject& b : post.Berichten)
            if (b.value(u"Id").toInt() == in.value(u"BerichtId").toInt())
                b.insert(u"KlantId"_s, in.value(u"KlantId").toInt());
        return TNepAntwoord::Leeg();
    });
    // An attachment to the dossier: a document of the client with its
    // name, kind and content.
    server.Route(u"POST"_s, u"zorgmail/BijlageNaarDossier"_s, [inhoud, &server](const TOpgenomenVerzoek& v) {
        const QJsonObject in = QJsonDocument::fromJson(v.Inhoud).object();
        const int bijlage = in.value(u"BijlageId").toInt(), klant = in.value(u"KlantId").toInt();
        const auto b = std::find_if(std::begin(bijlagen), std::end(bijlagen), [bijlage](const TBijl& x) { return x.id == bijlage; });
        if (b == std::end(bijlagen))
            return TNepAntwoord::Fout(404, u"NotFound"_s, u"Bijlage niet gevonden."_s);
        if (klant <= 0)
            return TNepAntwoord::Fout(400, u"Dossier"_s, u"Kies eerst een klant."_s);
        const QString omschrijving = in.value(u"Omschrijving").toString();
        return AlsWaarde(ProefDossierDocument(server, klant, QString::fromUtf8(b->naam), QString::fromUtf8(b->mime),
                                              inhoud(bijlage), omschrijving.isEmpty() ? QString::fromUtf8(b->naam) : omschrijving,
                                              ProefGebruikerNaam(v)));
    });
    server.Route(u"POST"_s, u"zorgmail/Ophalen"_s, [&post](const TOpgenomenVerzoek&) {
        QMutexLocker l(&post.Slot);
        post.LaatsteOphaal = Klok::Nu();
        return AlsWaarde(u"Geen nieuwe berichten."_s);
    });
    server.Antwoord(u"POST"_s, u"zorgmail/Test"_s, AlsWaarde(u"Inloggen bij ZorgMail is gelukt."_s));
    // The reading takes a few seconds, as the real one takes a minute.
    server.Route(u"POST"_s, u"zorgmail/LeesBehandelplan"_s, [&server](const TOpgenomenVerzoek& v) {
        const int id = QJsonDocument::fromJson(v.Inhoud).object().value(u"BerichtId").toInt();
        server.Wacht(3000);
        return AlsWaarde(ProefVoorstel(id));
    });
    // Each date of a plan is checked against the agenda as a series checks
    // its repeats: at the preferred time where the employee can have it,
    // else at the next moment they can within that week (moved), else not,
    // with why. Nothing is booked yet: processing the plan books the starts.
    server.Route(u"POST"_s, u"zorgmail/PlanBehandelplan"_s, [&server](const TOpgenomenVerzoek& v) {
        const QJsonObject in =
            QJsonDocument::fromJson(QJsonDocument::fromJson(v.Inhoud).object().value(u"Json").toString().toUtf8()).object();
        const int mw = in.value(u"medewerkerId").toInt();
        const int duur = in.value(u"duur").toInt();
        const QString tijdTekst = in.value(u"tijd").toString().trimmed();
        QTime tijd = QTime::fromString(tijdTekst, u"HH:mm"_s);
        if (!tijd.isValid())
            tijd = QTime::fromString(tijdTekst, u"H:mm"_s);
        if (server.Entiteit(u"Medewerker"_s, mw).isEmpty())
            return TNepAntwoord::Fout(404, u"NotFound"_s, u"Medewerker niet gevonden."_s);
        if (duur < 1)
            return TNepAntwoord::Fout(400, u"Duur"_s, u"Vul een duur van minstens 1 minuut in."_s);
        if (!tijd.isValid())
            return TNepAntwoord::Fout(400, u"Tijd"_s, u"Vul bij Voorkeurstijd een tijd in als 09:00."_s);
        const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
        const auto moment = [&nl](const QDateTime& t) { return nl.toString(t, u"ddd d-M-yyyy HH:mm"_s); };
        // the plan's own earlier dates are taken too
        std::vector<std::pair<QDateTime, QDateTime>> gepland;
        const auto waarom = [&](const QDateTime& s) {
            const QString bezwaar = ProefAfspraakBezwaar(server, mw, s, duur);
            if (!bezwaar.isEmpty())
                return bezwaar;
            for (size_t i = 0; i < gepland.size(); ++i)
                if (gepland[i].first < s.addSecs(60 * duur) && s < gepland[i].second)
                    return u"bezet: "_s + moment(gepland[i].first) + u" van dit plan"_s;
            return QString();
        };
        QJsonArray regels;
        for (const QJsonValue& d : in.value(u"data").toArray()) {
            const QDate dag = QDate::fromString(d.toString().left(10), Qt::ISODate);
            const QDateTime gevraagd(dag, tijd);
            if (!dag.isValid()) {
                regels.append(QJsonObject{{u"status"_s, u"geen"_s}, {u"tekst"_s, d.toString() + u": geen datum"_s}});
                continue;
            }
            if (!gevraagd.isValid() || gevraagd.time() != tijd) {
                regels.append(QJsonObject{{u"status"_s, u"geen"_s},
                                          {u"tekst"_s, nl.toString(dag, u"ddd d-M-yyyy "_s) + tijd.toString(u"HH:mm"_s) +
                                                           u": die tijd slaat de klok over"_s}});
                continue;
            }
            const QString bezwaar = waarom(gevraagd);
            QDateTime start;
            if (bezwaar.isEmpty())
                start = gevraagd;
            // the quarters of the clock after it, that day and the six after
            for (QDate k = dag; !bezwaar.isEmpty() && !start.isValid() && k < dag.addDays(7); k = k.addDays(1))
                for (int m = k == dag ? (tijd.msecsSinceStartOfDay() / 60000 / 15 + 1) * 15 : 0; m < 24 * 60; m += 15) {
                    const QDateTime s(k, QTime(m / 60, m % 60));
                    if (s.isValid() && s.time() == QTime(m / 60, m % 60) && waarom(s).isEmpty()) {
                        start = s;
                        break;
                    }
                }
            if (!start.isValid()) {
                regels.append(QJsonObject{{u"status"_s, u"geen"_s}, {u"tekst"_s, moment(gevraagd) + u": "_s + bezwaar}});
                continue;
            }
            gepland.emplace_back(start, start.addSecs(60 * duur));
            regels.append(QJsonObject{
                {u"status"_s, bezwaar.isEmpty() ? u"ok"_s : u"verschoven"_s},
                {u"tekst"_s, bezwaar.isEmpty() ? moment(start) : moment(start) + u" i.p.v. "_s + moment(gevraagd) + u": "_s + bezwaar},
                {u"start"_s, start.toString(u"yyyy-MM-ddTHH:mm:ss"_s)}});
        }
        return AlsWaarde(QString::fromUtf8(QJsonDocument(QJsonObject{{u"regels"_s, regels}}).toJson(QJsonDocument::Compact)));
    });
    // The plan's appointments go into the agenda for its client.
    server.Route(u"POST"_s, u"zorgmail/VerwerkBehandelplan"_s, [&post, &server](const TOpgenomenVerzoek& v) {
        const QJsonObject in = QJsonDocument::fromJson(v.Inhoud).object();
        const QJsonObject plan = QJsonDocument::fromJson(in.value(u"Json").toString().toUtf8()).object();
        int klant = plan.value(u"klantId").toInt();
        {
            QMutexLocker l(&post.Slot);
            for (const QJsonObject& b : post.Berichten)
                if (klant <= 0 && b.value(u"Id").toInt() == in.value(u"BerichtId").toInt())
                    klant = b.value(u"KlantId").toInt();
        }
        int afspraken = 0;
        for (const QJsonValue& start : plan.value(u"afspraken").toArray())
            afspraken += ProefPlanAfspraak(server, {{u"StartTijd"_s, start.toString()},
                                                    {u"DuurMinuten"_s, plan.value(u"duur").toInt()},
                                                    {u"KlantId"_s, klant},
                                                    {u"MedewerkerId"_s, plan.value(u"medewerkerId").toInt()},
                                                    {u"BehandelingTypeId"_s, plan.value(u"behandelingTypeId").toInt()},
                                                    {u"Notitie"_s, plan.value(u"afspraakNotitie").toString()}}) > 0;
        QMutexLocker l(&post.Slot);
        for (QJsonObject& b : post.Berichten)
            if (b.value(u"Id").toInt() == in.value(u"BerichtId").toInt())
                b.insert(u"PlanStatus"_s, u"verwerkt"_s);
        return AlsWaarde(QStringLiteral("Klantgegevens bijgewerkt, %1 afspraken ingepland.").arg(afspraken));
    });
    server.Route(u"POST"_s, u"zorgmail/NegeerBehandelplan"_s, [&post](const TOpgenomenVerzoek& v) {
        const int id = QJsonDocument::fromJson(v.Inhoud).object().value(u"BerichtId").toInt();
        QMutexLocker l(&post.Slot);
        for (QJsonObject& b : post.Berichten)
            if (b.value(u"Id").toInt() == id)
                b.insert(u"PlanStatus"_s, u"geen"_s);
        return TNepAntwoord::Leeg();
    });
}

// What an invoice says follows from its lines, payments and due date, as a
// real server's would: an invoice that only carries a total gets one line
// of that amount (at 0, 9 or 21 % VAT), and every invoice gets its amounts
// excluding VAT, its VAT over the lines per rate and its status.
void ProefFactuurCijfers(TNepServer& server)
{
    const QDate vandaag = Klok::Vandaag();
    std::vector<QJsonObject> regels = server.Entiteiten(u"FactuurRegel"_s);
    std::map<int, std::vector<QJsonObject>> perFactuur;
    for (const QJsonObject& r : regels)
        perFactuur[RefIdVan(r, u"Factuur"_s)].push_back(r);
    // what is paid or credited of each invoice settles it
    std::map<int, double> betaald = Gecrediteerd(server);
    for (const QJsonObject& b : server.Entiteiten(u"Betaling"_s))
        betaald[RefIdVan(b, u"Factuur"_s)] += b.value(u"Bedrag"_s).toDouble();
    static const struct {
        const char* Omschrijving;
        double Btw;
        int Product;
    } enkel[] = {{"Medische pedicure", 0, 0}, {"Voetcr\xc3\xa8me 75 ml", 9, 201}, {"Cosmetische pedicure", 21, 0}};
    int rid = VolgendeId(server, u"FactuurRegel"_s);
    std::vector<QJsonObject> facturen = server.Entiteiten(u"Factuur"_s);
    for (QJsonObject& f : facturen) {
        const int id = f.value(u"Id"_s).toInt();
        std::vector<QJsonObject>& lijnen = perFactuur[id];
        if (lijnen.empty()) {
            const auto& e = enkel[id % 3];
            const QJsonObject r{{u"Id"_s, rid++},
                                {u"Factuur"_s, QJsonObject{{u"Id"_s, id}}},
                                {u"Omschrijving"_s, QString::fromUtf8(e.Omschrijving)},
                                {u"Aantal"_s, 1},
                                {u"Stuksprijs"_s, f.value(u"Totaal"_s)},
                                {u"BtwPercentage"_s, e.Btw},
                                {u"KortingBedrag"_s, 0},
                                {u"BehandelingType"_s, QJsonValue()},
                                {u"Product"_s, e.Product ? QJsonValue(QJsonObject{{u"Id"_s, e.Product}}) : QJsonValue()}};
            lijnen.push_back(r);
            regels.push_back(r);
        }
        // prices include VAT; the VAT is taken out per rate over the lines
        QJsonArray export_;
        for (const QJsonObject& r : lijnen) {
            export_.append(QJsonObject{{u"Id"_s, r.value(u"Id"_s)}, {u"Omschrijving"_s, r.value(u"Omschrijving"_s)},
                                       {u"Aantal"_s, r.value(u"Aantal"_s)}, {u"Stuksprijs"_s, r.value(u"Stuksprijs"_s)},
                                       {u"BtwPercentage"_s, r.value(u"BtwPercentage"_s)}});
        }
        // the same sums the turnover figures make of the invoice
        const TFactuurOmzet o = OmzetVan(lijnen);
        const qint64 incl = o.Incl();
        const double totaal = incl / 10000.0;
        f[u"Totaal"_s] = totaal;
        f[u"BtwBedrag"_s] = o.Btw / 10000.0;
        f[u"Subtotaal"_s] = (incl - o.Btw) / 10000.0;
        // the invoice's own copy of its lines, as they are now
        f[u"Regels"_s] = export_;
        if (f.value(u"Status"_s).toString() == u"fsCredit")
            continue;
        const QDate verval = QDate::fromString(f.value(u"Vervaldatum"_s).toString().left(10), Qt::ISODate);
        // the server's own zero date is no due date
        const bool heeftVerval = verval.isValid() && verval > QDate(1899, 12, 30);
        f[u"Status"_s] = betaald[id] >= totaal - 0.00001 ? u"fsBetaald"_s
                         : heeftVerval && verval < vandaag ? u"fsVervallen"_s
                                                            : u"fsOpen"_s;
    }
    server.ZetEntiteiten(u"FactuurRegel"_s, regels);
    server.ZetEntiteiten(u"Factuur"_s, facturen);
}
