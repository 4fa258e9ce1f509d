#include "ProefGebieden.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Sample data of this area on the sample practice: about forty clients with
// every flag the client grid styles, insurers, groups, treatments (one of
// today), anamneses, the dossier history, declaration and care-provider rows,
// cheat sheets and a few photos.
using namespace Qt::StringLiterals;

namespace {

QString Iso(const QDateTime& t)
{
    return t.toString(Qt::ISODate);
}

// A small PNG of one colour.
const char* const kFoto =
    "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAGCAIAAABxZ0isAAAAEUlEQVR4nGM4EWCDFTEMpAQAySQ/wY1Pw/4AAAAASUVORK5CYII=";

TNepAntwoord Waarde(const QJsonArray& a)
{
    return TNepAntwoord::Waarde(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

} // namespace

void ProefVoetenkaarten(TNepServer& server, const QDate& vandaag);

void ProefKlanten(TNepServer& server)
{
    const QDateTime nu = QDateTime::currentDateTime();
    const QDate vandaag = nu.date();
    server.ZetEntiteiten(QStringLiteral("Verzekeraar"),
                         {QJsonObject{{u"Id"_s, 31}, {u"Naam"_s, u"CZ"_s}, {u"UzoviCode"_s, u"9018"_s}, {u"Actief"_s, true}},
                          QJsonObject{{u"Id"_s, 32}, {u"Naam"_s, u"Menzis"_s}, {u"UzoviCode"_s, u"3332"_s}, {u"Actief"_s, true}},
                          QJsonObject{{u"Id"_s, 33}, {u"Naam"_s, u"VGZ"_s}, {u"UzoviCode"_s, u"7095"_s}, {u"Actief"_s, true}},
                          QJsonObject{{u"Id"_s, 34}, {u"Naam"_s, u"Zilveren Kruis"_s}, {u"UzoviCode"_s, u"3311"_s}, {u"Actief"_s, true}}});
    server.ZetEntiteiten(QStringLiteral("KlantGroep"),
                         {QJsonObject{{u"Id"_s, 41}, {u"Naam"_s, u"Zorgcentrum De Linde"_s}, {u"Actief"_s, true}},
                          QJsonObject{{u"Id"_s, 42}, {u"Naam"_s, u"Woonzorg Epe"_s}, {u"Actief"_s, true}}});
    if (server.Entiteiten(QStringLiteral("BehandelingType")).empty())
        server.ZetEntiteiten(QStringLiteral("BehandelingType"),
                             {QJsonObject{{u"Id"_s, 1}, {u"Naam"_s, u"Medische pedicure"_s}, {u"Actief"_s, true}},
                              QJsonObject{{u"Id"_s, 2}, {u"Naam"_s, u"Nagelzorg"_s}, {u"Actief"_s, true}},
                              QJsonObject{{u"Id"_s, 3}, {u"Naam"_s, u"Diabetische voetzorg"_s}, {u"Actief"_s, true}}});
    if (server.Entiteiten(QStringLiteral("Medewerker")).empty())
        server.ZetEntiteiten(QStringLiteral("Medewerker"),
                             {QJsonObject{{u"Id"_s, 1}, {u"Naam"_s, u"Anna Admin"_s}, {u"Actief"_s, true}},
                              QJsonObject{{u"Id"_s, 3}, {u"Naam"_s, u"Mila Medewerker"_s}, {u"Actief"_s, true}},
                              QJsonObject{{u"Id"_s, 4}, {u"Naam"_s, u"Bo Balie"_s}, {u"Actief"_s, true}}});

    const char* voornamen[] = {"Anna", "Bert", "Carla", "Dirk", "Els", "Frank", "Gerda", "Henk", "Ineke", "Jan"};
    const char* achternamen[] = {"Bakker", "Jansen", "de Vries", "Smit", "Mulder", "Visser", "Bos", "Meijer"};
    const char* plaatsen[] = {"Epe", "Apeldoorn", "Heerde", "Vaassen", "Zwolle"};
    std::vector<QJsonObject> klanten;
    for (int i = 0; i < 38; ++i) {
        QString achternaam = QString::fromUtf8(achternamen[i % 8]);
        QJsonObject k{{u"Id"_s, 500 + i},
                      {u"Voornaam"_s, QString::fromUtf8(voornamen[i % 10])},
                      {u"Achternaam"_s, achternaam},
                      {u"Plaats"_s, QString::fromUtf8(plaatsen[i % 5])},
                      {u"Straat"_s, u"Dorpsstraat"_s},
                      {u"Huisnummer"_s, QString::number(i + 1)},
                      {u"Postcode"_s, u"8161 AB"_s},
                      {u"Email"_s, QStringLiteral("klant%1@example.nl").arg(i)},
                      {u"Mobiel"_s, QStringLiteral("06-1234%1").arg(5000 + i)},
                      {u"Geboortedatum"_s, QDate(1935 + i, 1 + i % 12, 1 + i % 27).toString(Qt::ISODate)},
                      {u"SimmsClassificatie"_s, i % 4},
                      {u"Zorgprofiel"_s, i % 5},
                      {u"Diabetes"_s, i % 4 == 1},
                      {u"Huisarts"_s, u"Dr. Pieters"_s},
                      {u"HerinneringPerEmail"_s, true},
                      {u"Actief"_s, true}};
        if (achternaam.startsWith(u"de ")) {
            k[u"Tussenvoegsel"_s] = u"de"_s;
            k[u"Achternaam"_s] = achternaam.mid(3);
        }
        if (i % 7 == 3) { // no e-mail and no mobile
            k[u"Email"_s] = QJsonValue::Null;
            k[u"Mobiel"_s] = QJsonValue::Null;
            k[u"Telefoon"_s] = u"0578-612345"_s;
        }
        if (i % 9 == 5)
            k[u"Geboortedatum"_s] = QJsonValue::Null;
        if (i % 3 == 0)
            k[u"VerzekeraarRef@xdata.ref"_s] = QStringLiteral("Verzekeraar(%1)").arg(31 + i % 4);
        else
            k[u"Verzekeraar"_s] = u"Eno"_s;
        if (i == 2) {
            k[u"ToestemmingDelen"_s] = true;
            k[u"ToestemmingDelenDatum"_s] = vandaag.addDays(-200).toString(Qt::ISODate);
            k[u"BerichtenUit"_s] = u"MAILING; Review"_s;
            k[u"Allergieen"_s] = u"Latex"_s;
        }
        klanten.push_back(k);
    }
    klanten.push_back(QJsonObject{{u"Id"_s, 540}, {u"Voornaam"_s, u"Sean"_s}, {u"Achternaam"_s, u"O'Brien & Zn"_s}, {u"Plaats"_s, u"Epe"_s},
                                  {u"Telefoon"_s, u"0578-123456"_s}, {u"Diabetes"_s, true}, {u"SimmsClassificatie"_s, 3},
                                  {u"Actief"_s, true}, {u"HerinneringPerEmail"_s, true}});
    klanten.push_back(QJsonObject{{u"Id"_s, 541}, {u"Voornaam"_s, u"Truus"_s}, {u"Achternaam"_s, u"Aalbers"_s}, {u"Plaats"_s, u"Heerde"_s},
                                  {u"Mobiel"_s, u"06-98765432"_s}, {u"Email"_s, u"truus@example.nl"_s}, {u"Actief"_s, true},
                                  {u"HerinneringPerEmail"_s, false}});
    server.ZetEntiteiten(QStringLiteral("Klant"), klanten);
    ProefVoetenkaarten(server, vandaag);

    std::vector<QJsonObject> behandelingen, anamneses;
    int id = 7000;
    for (int i = 0; i < 40; ++i) {
        const int klant = 500 + i;
        for (int j = 0; j < 3; ++j) {
            const QDateTime wanneer = (i == 0 && j == 0) ? QDateTime(vandaag, QTime(9, 15))
                                                         : QDateTime(vandaag.addDays(-30 * (j + 1) - i), QTime(10 + j, 0));
            behandelingen.push_back(QJsonObject{
                {u"Id"_s, id++},
                {u"Klant@xdata.ref"_s, QStringLiteral("Klant(%1)").arg(klant)},
                {u"BehandelingType@xdata.ref"_s, QStringLiteral("BehandelingType(%1)").arg(1 + (i + j) % 3)},
                {u"Medewerker@xdata.ref"_s, QStringLiteral("Medewerker(%1)").arg(j % 2 ? 1 : 3)},
                {u"Datum"_s, Iso(wanneer)},
                {u"Verslag"_s, j == 1 ? QString() : QStringLiteral("Nagels geknipt en gefreesd, eelt verwijderd bij de hiel. "
                                                                 "Advies: dagelijks insmeren.")}});
        }
        anamneses.push_back(QJsonObject{{u"Id"_s, id++},
                                        {u"Klant@xdata.ref"_s, QStringLiteral("Klant(%1)").arg(klant)},
                                        {u"Datum"_s, vandaag.addDays(-400).toString(Qt::ISODate)},
                                        {u"Hoofdklacht"_s, u"Pijnlijke likdoorn"_s},
                                        {u"Conclusie"_s, i % 2 ? QString() : QStringLiteral("Drukplek door schoeisel")},
                                        {u"SimmsClassificatie"_s, i % 4}});
    }
    server.ZetEntiteiten(QStringLiteral("Behandeling"), behandelingen);
    server.ZetEntiteiten(QStringLiteral("Anamnese"), anamneses);
    server.ZetEntiteiten(QStringLiteral("DossierFoto"), {});

    const QString get = QStringLiteral("GET");
    server.Route(get, QStringLiteral("dossier/KlantHistorie"), [vandaag](const TOpgenomenVerzoek& v) {
        const QString soort = v.QueryWaarde(QStringLiteral("Soort"));
        const std::pair<const char*, const char*> regels[] = {
            {"Behandeling", "Medische pedicure"}, {"Afspraak", "Nagelzorg (gepland)"}, {"Factuur", "F2026-0042"},
            {"Verkoop", "Voetcrème 75 ml"},       {"Betaling", "Pin"},                 {"Anamnese", "Pijnlijke likdoorn"},
            {"Voetonderzoek", "Monofilament"},     {"Voetenkaart", "3 markeringen"},    {"RIAB", "Sims 2, afgerond"}};
        QJsonArray a;
        int n = 0;
        for (const auto& [s, titel] : regels) {
            ++n;
            if (!soort.isEmpty() && soort != QString::fromUtf8(s))
                continue;
            a.append(QJsonObject{{u"Datum"_s, Iso(QDateTime(vandaag.addDays(-7 * n), QTime(10, 30)))},
                                 {u"Soort"_s, QString::fromUtf8(s)},
                                 {u"Titel"_s, QString::fromUtf8(titel)},
                                 {u"Details"_s, n % 2 ? QStringLiteral("Bij de balie afgehandeld") : QString()},
                                 {u"Bedrag"_s, n == 3 ? 52.5 : n == 4 ? 12.95 : 0.0}});
        }
        return Waarde(a);
    });
    server.Route(get, QStringLiteral("declaratie/DeclaratieOverzicht"), [](const TOpgenomenVerzoek& v) {
        const int jaar = v.QueryWaarde(QStringLiteral("Jaar")).toInt();
        QJsonArray a;
        for (int m = 1; m <= 6; ++m)
            a.append(QJsonObject{{u"Datum"_s, Iso(QDateTime(QDate(jaar, m * 2 - 1, 12), QTime(10, 0)))},
                                 {u"Soort"_s, u"Behandeling"_s},
                                 {u"Titel"_s, u"Medische pedicure"_s},
                                 {u"Details"_s, QStringLiteral("F%1-%2").arg(jaar).arg(m, 4, 10, QLatin1Char('0'))},
                                 {u"Bedrag"_s, 45.1}});
        return Waarde(a);
    });
    server.Route(get, QStringLiteral("dossier/ZorgverlenerRapport"), [vandaag](const TOpgenomenVerzoek&) {
        return Waarde(QJsonArray{
            QJsonObject{{u"Datum"_s, Iso(QDateTime(vandaag.addDays(-20), QTime(9, 0)))}, {u"Soort"_s, u"Behandeling"_s},
                        {u"Titel"_s, u"Medische pedicure"_s}, {u"Details"_s, u"Eelt verwijderd, huid intact."_s}},
            QJsonObject{{u"Datum"_s, Iso(QDateTime(vandaag.addDays(-80), QTime(9, 0)))}, {u"Soort"_s, u"RIAB"_s},
                        {u"Titel"_s, u"Sims 2"_s}, {u"Details"_s, u"Verwijzing podotherapeut geadviseerd."_s}}});
    });
    server.Route(get, QStringLiteral("klantbeheer/Spiekbriefje"), [](const TOpgenomenVerzoek& v) {
        const int klant = v.QueryWaarde(QStringLiteral("KlantId")).toInt();
        QString tekst;
        if (klant == 500)
            tekst = QStringLiteral("Slechthorend: duidelijk praten.\nKomt met rollator.\nBetaalt altijd contant.\n"
                                   "Voorkeur voor de ochtend.\nAllergisch voor latex handschoenen.\nDochter belt bij wijzigingen.");
        else if (klant % 5 == 0)
            tekst = QStringLiteral("Bloedverdunners: voorzichtig met frezen.");
        return TNepAntwoord::Waarde(QJsonDocument(QJsonArray{tekst}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
    });
    server.Route(get, QStringLiteral("klantdossier/Fotos"), [vandaag](const TOpgenomenVerzoek& v) {
        QJsonArray a;
        if (v.QueryWaarde(QStringLiteral("KlantId")).toInt() % 2 == 0)
            for (int i = 0; i < 3; ++i)
                a.append(QJsonObject{{u"Id"_s, 9100 + i},
                                     {u"Datum"_s, Iso(QDateTime(vandaag.addDays(-10 * i), QTime(14, 5)))},
                                     {u"Omschrijving"_s, i == 1 ? QString() : QStringLiteral("Hiel links")}});
        return Waarde(a);
    });
    server.Route(get, QStringLiteral("klantdossier/FotoWeergave"), [](const TOpgenomenVerzoek&) {
        return TNepAntwoord::Waarde(QByteArray("\"") + kFoto + "\"");
    });
}

// Foot charts: client 500 has one of today and an older one, with markers of
// several kinds on both feet, tops and soles; 501 has a chart, 502 a RIAB
// chart of a concept and of a finished form. The kinds (201..208) are the
// practice settings'.
void ProefVoetenkaarten(TNepServer& server, const QDate& vandaag)
{
    auto kaart = [&](int id, int klant, const QDate& datum, int riab, bool afgerond) {
        return QJsonObject{{u"Id"_s, id}, {u"Klant@xdata.ref"_s, QStringLiteral("Klant(%1)").arg(klant)},
                           {u"Datum"_s, datum.toString(Qt::ISODate)}, {u"RiabFormulierId"_s, riab},
                           {u"RiabAfgerond"_s, afgerond}};
    };
    server.ZetEntiteiten(QStringLiteral("Voetenkaart"),
                         {kaart(7001, 500, vandaag, 0, false), kaart(7002, 500, vandaag.addDays(-60), 0, false),
                          kaart(7003, 501, vandaag.addDays(-14), 0, false), kaart(7004, 502, vandaag.addDays(-30), 8801, true),
                          kaart(7005, 502, vandaag, 8802, false)});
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
    int id = 7101;
    for (const TRij& r : rijen) {
        QJsonObject m{{u"Id"_s, id++},
                      {u"Voetenkaart@xdata.ref"_s, QStringLiteral("Voetenkaart(%1)").arg(r.Kaart)},
                      {u"Voet"_s, QString::fromUtf8(r.Voet)},
                      {u"RelX"_s, r.X},
                      {u"RelY"_s, r.Y},
                      {u"Categorie@xdata.ref"_s, QStringLiteral("MarkeringCategorie(%1)").arg(r.Soort)}};
        if (r.Notitie)
            m.insert(u"Notitie"_s, QString::fromUtf8(r.Notitie));
        markeringen.push_back(m);
    }
    server.ZetEntiteiten(QStringLiteral("VoetMarkering"), markeringen);
}
