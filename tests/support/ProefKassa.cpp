#include "ProefGebieden.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
}
