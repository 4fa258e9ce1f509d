#include "ProefGebieden.h"

#include "NepServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <cmath>

namespace {

QByteArray Lijst(const QJsonArray& a)
{
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

} // namespace

// Sample data of this area on the sample practice.
void ProefRapporten(TNepServer& server)
{
    // Revenue per month for this year and last, in whole cents: treatments
    // grow through the year, products stay small, VAT only on the products.
    server.Route(QStringLiteral("GET"), QStringLiteral("rapporten/OmzetPerMaand"), [](const TOpgenomenVerzoek& v) {
        static const char* namen[] = {"januari", "februari", "maart", "april", "mei", "juni",
                                      "juli", "augustus", "september", "oktober", "november", "december"};
        const int jaar = v.QueryWaarde(QStringLiteral("Jaar")).toInt();
        QJsonArray a;
        if (jaar >= 2025) {
            for (int m = 1; m <= 12; ++m) {
                const qint64 beh = 380000 + 12500 * m + (jaar % 2) * 21000;
                const qint64 prod = 21000 + 1100 * (m % 4);
                const qint64 btw = prod * 21 / 121;
                a.append(QJsonObject{{QStringLiteral("Periode"), QStringLiteral("%1 %2").arg(QString::fromUtf8(namen[m - 1])).arg(jaar)},
                                     {QStringLiteral("OmzetBehandelingen"), beh / 100.0},
                                     {QStringLiteral("OmzetProducten"), prod / 100.0},
                                     {QStringLiteral("Btw"), btw / 100.0},
                                     {QStringLiteral("Totaal"), (beh + prod) / 100.0},
                                     {QStringLiteral("AantalFacturen"), 90 + 3 * m}});
            }
        }
        return TNepAntwoord::Waarde(Lijst(a));
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("rapporten/DebiteurenTotaal"),
                 [](const TOpgenomenVerzoek&) { return TNepAntwoord::Waarde("1842.35"); });

    // VAT per rate: medical care exempt at 0, products at 9 and 21.
    server.Route(QStringLiteral("GET"), QStringLiteral("rapporten/BtwPerTarief"), [](const TOpgenomenVerzoek&) {
        const QJsonArray a{
            QJsonObject{{QStringLiteral("Percentage"), 0}, {QStringLiteral("Grondslag"), 11780},
                        {QStringLiteral("BtwBedrag"), 0}, {QStringLiteral("TotaalInclBtw"), 11780},
                        {QStringLiteral("AantalRegels"), 262}},
            QJsonObject{{QStringLiteral("Percentage"), 9}, {QStringLiteral("Grondslag"), 412.5},
                        {QStringLiteral("BtwBedrag"), 37.13}, {QStringLiteral("TotaalInclBtw"), 449.63},
                        {QStringLiteral("AantalRegels"), 41}},
            QJsonObject{{QStringLiteral("Percentage"), 21}, {QStringLiteral("Grondslag"), 445},
                        {QStringLiteral("BtwBedrag"), 93.45}, {QStringLiteral("TotaalInclBtw"), 538.45},
                        {QStringLiteral("AantalRegels"), 19}}};
        return TNepAntwoord::Waarde(Lijst(a));
    });

    // Costs per cost type, one without a type.
    server.Route(QStringLiteral("GET"), QStringLiteral("inkoop/KostenPerKostensoort"), [](const TOpgenomenVerzoek&) {
        static const struct {
            const char* Soort;
            qint64 Excl, Btw;
            int Facturen;
        } k[] = {{"Huur", 360000, 0, 3},           {"Materialen", 84250, 17693, 7},
                 {"Voetzorgproducten", 126000, 11340, 5}, {"Telefoon en internet", 16500, 3465, 3},
                 {"Opleiding", 49500, 0, 1},        {"", 2395, 503, 1}};
        QJsonArray a;
        for (const auto& r : k)
            a.append(QJsonObject{{QStringLiteral("Kostensoort"), QString::fromUtf8(r.Soort)},
                                 {QStringLiteral("BedragExclBtw"), r.Excl / 100.0},
                                 {QStringLiteral("BtwBedrag"), r.Btw / 100.0},
                                 {QStringLiteral("BedragInclBtw"), (r.Excl + r.Btw) / 100.0},
                                 {QStringLiteral("AantalFacturen"), r.Facturen}});
        return TNepAntwoord::Waarde(Lijst(a));
    });

    // A dozen clients overdue; a longer absence asked for leaves fewer.
    server.Route(QStringLiteral("GET"), QStringLiteral("rapporten/RecallLijst"), [](const TOpgenomenVerzoek& v) {
        static const struct {
            const char* Naam;
            const char* Details;
            int WekenWeg;
        } t[] = {{"A. de Vries", "Medische pedicure; advies elke 6 weken", 9},
                 {"J. Bakker", "Diabetische voet; advies elke 4 weken", 7},
                 {"M. Visser", "Cosmetische pedicure", 14},
                 {"P. Smit", "Nagelbeugel; controle na 8 weken", 11},
                 {"E. Meijer", "", 30},
                 {"H. de Boer", "Medische pedicure; advies elke 8 weken", 10},
                 {"L. Mulder", "Steunzolen; controle na een half jaar", 28},
                 {"R. de Groot", "Medische pedicure", 17},
                 {"S. Bos", "Likdoorn; advies elke 6 weken", 8},
                 {"T. Vos", "Cosmetische pedicure; advies elke 10 weken", 13},
                 {"W. Peters", "Reumatische voet; advies elke 5 weken", 6},
                 {"K. Hendriks", "Medische pedicure", 20}};
        const int weken = v.QueryWaarde(QStringLiteral("StandaardWeken")).toInt();
        const QDate vandaag = QDate::currentDate();
        QJsonArray a;
        for (int i = 0; i < int(std::size(t)); ++i) {
            if (weken > 0 && t[i].WekenWeg <= weken)
                continue;
            a.append(QJsonObject{{QStringLiteral("ReferentieId"), i + 1},
                                 {QStringLiteral("Titel"), QString::fromUtf8(t[i].Naam)},
                                 {QStringLiteral("Details"), QString::fromUtf8(t[i].Details)},
                                 {QStringLiteral("Soort"), QStringLiteral("Terugkomen")},
                                 {QStringLiteral("Datum"), vandaag.addDays(-7 * t[i].WekenWeg).startOfDay().toString(Qt::ISODate)}});
        }
        return TNepAntwoord::Waarde(Lijst(a));
    });

    // Two weeks of home visits for two practitioners; the route planner
    // takes its time, as it does the first time it meets an address.
    server.Route(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"), [](const TOpgenomenVerzoek& v) {
        QThread::msleep(2000);
        const QDate van = QDate::fromString(v.QueryWaarde(QStringLiteral("VanDatum")).left(10), Qt::ISODate);
        const QDate tot = QDate::fromString(v.QueryWaarde(QStringLiteral("TotDatum")).left(10), Qt::ISODate);
        const int med = v.QueryWaarde(QStringLiteral("MedewerkerId")).toInt();
        const QDate vandaag = QDate::currentDate();
        const QDate begin = vandaag.addDays(1 - vandaag.dayOfWeek()).addDays(-7);
        static const struct {
            int Id;
            const char* Naam;
        } mensen[] = {{1, "Anna de Wit"}, {2, "Bram Kok"}};
        static const struct {
            const char* Klant;
            const char* Adres;
            double Km;
            int Minuten;
        } bezoeken[] = {{"J. Bakker", "Kerkweg 4, Ede", 6.4, 12},   {"M. Visser", "Laan 9, Bennekom", 9.8, 16},
                        {"P. Smit", "Molenweg 22, Lunteren", 14.2, 21}, {"E. Meijer", "Veldhoek 3, Otterlo", 11.5, 19}};
        QJsonArray dagen;
        for (QDate d = begin; d < begin.addDays(14); d = d.addDays(1)) {
            if (d < van || d >= tot || d.dayOfWeek() > 5)
                continue;
            for (const auto& m : mensen) {
                if ((med != 0 && med != m.Id) || (d.dayOfWeek() + m.Id) % 2 != 0)
                    continue;
                QJsonArray stops{QJsonObject{{QStringLiteral("Volgorde"), 0},
                                             {QStringLiteral("Soort"), QStringLiteral("vertrek")},
                                             {QStringLiteral("Omschrijving"), QStringLiteral("Praktijk")},
                                             {QStringLiteral("Adres"), QStringLiteral("Dorpsstraat 1, Ede")}}};
                double km = 0;
                int minuten = 0;
                bool geschat = false;
                QTime tijd(9, 0);
                for (int i = 0; i < 2; ++i) {
                    const auto& b = bezoeken[(d.day() + i + m.Id) % 4];
                    const bool schat = b.Adres[0] == 'V';
                    stops.append(QJsonObject{{QStringLiteral("Volgorde"), i + 1},
                                             {QStringLiteral("Soort"), QStringLiteral("aanhuis")},
                                             {QStringLiteral("Omschrijving"), QString::fromUtf8(b.Klant)},
                                             {QStringLiteral("Adres"), QString::fromUtf8(b.Adres)},
                                             {QStringLiteral("Tijd"), QDateTime(d, tijd).toString(Qt::ISODate)},
                                             {QStringLiteral("Km"), b.Km},
                                             {QStringLiteral("Minuten"), b.Minuten},
                                             {QStringLiteral("Geschat"), schat},
                                             {QStringLiteral("Melding"), schat ? QStringLiteral("route niet gevonden") : QString()}});
                    km += b.Km;
                    minuten += b.Minuten;
                    geschat = geschat || schat;
                    tijd = tijd.addSecs(75 * 60);
                }
                stops.append(QJsonObject{{QStringLiteral("Volgorde"), 3},
                                         {QStringLiteral("Soort"), QStringLiteral("terug")},
                                         {QStringLiteral("Omschrijving"), QStringLiteral("Praktijk")},
                                         {QStringLiteral("Adres"), QStringLiteral("Dorpsstraat 1, Ede")},
                                         {QStringLiteral("Km"), 7.5},
                                         {QStringLiteral("Minuten"), 13}});
                km += 7.5;
                minuten += 13;
                dagen.append(QJsonObject{{QStringLiteral("Datum"), d.startOfDay().toString(Qt::ISODate)},
                                         {QStringLiteral("MedewerkerId"), m.Id},
                                         {QStringLiteral("MedewerkerNaam"), QString::fromUtf8(m.Naam)},
                                         {QStringLiteral("TotaalKm"), std::round(km * 10) / 10},
                                         {QStringLiteral("TotaalMinuten"), minuten},
                                         {QStringLiteral("Geschat"), geschat},
                                         {QStringLiteral("Melding"), QString()},
                                         {QStringLiteral("Stops"), stops}});
            }
        }
        return TNepAntwoord::Waarde(Lijst(dagen));
    });
}
