#include "ProefGebieden.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <set>

// Sample data of the practice settings, master data and marketing.

namespace {

using namespace Qt::Literals::StringLiterals;

QString S(const char* s) { return QString::fromUtf8(s); }

// Adds the rows to what other areas may already have put in the set; a
// row whose id is taken stays out.
void VoegToe(TNepServer& server, const QString& set, const std::vector<QJsonObject>& rijen)
{
    std::vector<QJsonObject> alles = server.Entiteiten(set);
    std::set<int> ids;
    for (const QJsonObject& o : alles)
        ids.insert(o.value(u"Id").toInt());
    for (const QJsonObject& o : rijen)
        if (ids.insert(o.value(u"Id").toInt()).second)
            alles.push_back(o);
    server.ZetEntiteiten(set, alles);
}

QJsonValue OfNull(const char* s) { return s ? QJsonValue(QString::fromUtf8(s)) : QJsonValue(QJsonValue::Null); }

void BtwTarieven(TNepServer& server)
{
    const QDate vandaag = QDate::currentDate();
    const QDate gepland(vandaag.year() + 1, 1, 1);
    VoegToe(server, QStringLiteral("BtwTarief"),
            {QJsonObject{{u"Id"_s, 1}, {u"Code"_s, u"HOOG"_s}, {u"Percentage"_s, 21}, {u"GeldigVanaf"_s, u"2019-01-01"_s},
                         {u"Omschrijving"_s, u"Algemeen tarief"_s}},
             QJsonObject{{u"Id"_s, 2}, {u"Code"_s, u"LAAG"_s}, {u"Percentage"_s, 9}, {u"GeldigVanaf"_s, u"2019-01-01"_s},
                         {u"Omschrijving"_s, u"Verlaagd tarief, o.a. voetverzorgingsproducten"_s}},
             QJsonObject{{u"Id"_s, 3}, {u"Code"_s, u"NUL"_s}, {u"Percentage"_s, 0}, {u"GeldigVanaf"_s, u"2019-01-01"_s},
                         {u"Omschrijving"_s, u"Vrijgesteld (medische voetzorg)"_s}},
             QJsonObject{{u"Id"_s, 4}, {u"Code"_s, u"HOOG"_s}, {u"Percentage"_s, 21.5},
                         {u"GeldigVanaf"_s, gepland.toString(QStringLiteral("yyyy-MM-dd"))},
                         {u"Omschrijving"_s, u"Aangekondigde verhoging"_s}}});
}

void Verzekeraars(TNepServer& server)
{
    struct TRij {
        const char* Naam;
        const char* Uzovi;
        const char* Telefoon;
        const char* Website;
        const char* Opmerking;
        bool Actief;
    };
    const TRij rijen[] = {
        {"Zorgzaam Verzekeringen", "3301", "010-2040600", "www.zorgzaam.example", "Machtiging nodig voor podotherapie", true},
        {"Voetpad Zorg", "3302", "030-7788990", "www.voetpad.example", nullptr, true},
        {"De Gezonde Stap", "3303", "020-5566778", "www.gezondestap.example", "Declareren per kwartaal", true},
        {"Noorderzorg", "3304", "050-3141592", nullptr, nullptr, true},
        {"Polderpolis", "3305", "0320-271828", "www.polderpolis.example", nullptr, true},
        {"Rivierenland Zorg", "3306", "0344-161803", nullptr, "Alleen diabetische voet", true},
        {"Kustzorg", "3307", "0223-112358", "www.kustzorg.example", nullptr, true},
        {"Brabantse Zorgkring", "3308", "073-1321345", nullptr, nullptr, true},
        {"Limburgse Ziekenkas", "3309", "043-5589144", "www.lzk.example", nullptr, true},
        {"Stadszorg Collectief", "3310", "070-2333776", nullptr, "Collectief via werkgever", true},
        {"Oude Landelijke Kas", "3311", nullptr, nullptr, "Opgegaan in Zorgzaam", false},
        {"Heidezorg", "3312", "0577-610987", nullptr, "Geen contract meer", false},
    };
    std::vector<QJsonObject> lijst;
    int id = 101;
    for (const TRij& r : rijen)
        lijst.push_back(QJsonObject{{u"Id"_s, id++},
                                    {u"Naam"_s, S(r.Naam)},
                                    {u"UzoviCode"_s, S(r.Uzovi)},
                                    {u"Telefoon"_s, OfNull(r.Telefoon)},
                                    {u"Website"_s, OfNull(r.Website)},
                                    {u"Opmerking"_s, OfNull(r.Opmerking)},
                                    {u"Actief"_s, r.Actief}});
    VoegToe(server, QStringLiteral("Verzekeraar"), lijst);
}

void Categorieen(TNepServer& server)
{
    struct TRij {
        const char* Naam;
        const char* Symbool;
        const char* Kleur;
        bool Actief;
    };
    const TRij rijen[] = {
        {"Likdoorn", "Ster", "#E03030", true},  // stored with a capital, as an old client wrote it
        {"Eelt", "cirkel_gevuld", "#E0A030", true},
        {"Kloven", "golf", "#A03030", true},
        {"Ingegroeide nagel", "driehoek", "#3060E0", true},
        {"Wrat", "kruis", "#30A030", true},
        {"Schimmelnagel", "vierkant", "#8030C0", true},
        {"Drukplek", "ruit", "#E06000", true},
        {"Hamerteen (oud)", "pijl", "#808080", false},
    };
    std::vector<QJsonObject> lijst;
    int id = 201;
    int volgorde = 10;
    for (const TRij& r : rijen) {
        lijst.push_back(QJsonObject{{u"Id"_s, id++}, {u"Naam"_s, S(r.Naam)}, {u"Symbool"_s, S(r.Symbool)}, {u"KleurHex"_s, S(r.Kleur)},
                                    {u"Volgorde"_s, volgorde}, {u"Actief"_s, r.Actief}});
        volgorde += 10;
    }
    VoegToe(server, QStringLiteral("MarkeringCategorie"), lijst);
}

void Klantgroepen(TNepServer& server)
{
    VoegToe(server, QStringLiteral("KlantGroep"),
            {QJsonObject{{u"Id"_s, 301}, {u"Naam"_s, u"Zorgcentrum De Linde"_s}, {u"Contactpersoon"_s, u"Marja Kok"_s},
                         {u"Email"_s, u"administratie@delinde.example"_s}, {u"Adres"_s, u"Lindelaan 4"_s},
                         {u"PostcodePlaats"_s, u"3811 AB Amersfoort"_s}, {u"Telefoon"_s, u"033-4567890"_s}, {u"Mobiel"_s, QJsonValue::Null},
                         {u"WhatsApp"_s, QJsonValue::Null}, {u"AgbCode"_s, u"22001234"_s}, {u"Actief"_s, true}},
             QJsonObject{{u"Id"_s, 302}, {u"Naam"_s, u"Woongroep Het Anker"_s}, {u"Contactpersoon"_s, u"Peter de Boer"_s},
                         {u"Email"_s, u"anker@woongroep.example"_s}, {u"Adres"_s, u"Havenstraat 12"_s},
                         {u"PostcodePlaats"_s, u"3812 CD Amersfoort"_s}, {u"Telefoon"_s, QJsonValue::Null}, {u"Mobiel"_s, u"06-12345678"_s},
                         {u"WhatsApp"_s, QJsonValue::Null}, {u"AgbCode"_s, QJsonValue::Null}, {u"Actief"_s, true}},
             QJsonObject{{u"Id"_s, 303}, {u"Naam"_s, u"Verpleeghuis Zonnehof"_s}, {u"Contactpersoon"_s, u"Ineke Smit"_s},
                         {u"Email"_s, u"facturen@zonnehof.example"_s}, {u"Adres"_s, u"Zonnelaan 1"_s},
                         {u"PostcodePlaats"_s, u"3818 EF Amersfoort"_s}, {u"Telefoon"_s, u"033-1112233"_s}, {u"Mobiel"_s, u"06-87654321"_s},
                         {u"WhatsApp"_s, u"06-11223344"_s}, {u"AgbCode"_s, u"22005678"_s}, {u"Actief"_s, true}},
             QJsonObject{{u"Id"_s, 304}, {u"Naam"_s, u"Beschermd Wonen Eemland"_s}, {u"Contactpersoon"_s, QJsonValue::Null},
                         {u"Email"_s, u"info@bwe.example"_s}, {u"Adres"_s, QJsonValue::Null},
                         {u"PostcodePlaats"_s, u"3817 GH Amersfoort"_s}, {u"Telefoon"_s, u"033-9988776"_s}, {u"Mobiel"_s, QJsonValue::Null},
                         {u"WhatsApp"_s, QJsonValue::Null}, {u"AgbCode"_s, QJsonValue::Null}, {u"Actief"_s, true}},
             QJsonObject{{u"Id"_s, 305}, {u"Naam"_s, u"Seniorenflat De Horst"_s}, {u"Contactpersoon"_s, u"Kees Visser"_s},
                         {u"Email"_s, QJsonValue::Null}, {u"Adres"_s, u"Horstweg 80"_s}, {u"PostcodePlaats"_s, u"3815 JK Amersfoort"_s},
                         {u"Telefoon"_s, QJsonValue::Null}, {u"Mobiel"_s, u"06-55667788"_s}, {u"WhatsApp"_s, QJsonValue::Null},
                         {u"AgbCode"_s, QJsonValue::Null}, {u"Actief"_s, false}}});
}

void Behandelingen(TNepServer& server)
{
    struct TRij {
        const char* Naam;
        int Duur;
        double Prijs;
        double PrijsAanHuis;
        double Btw;
        bool Declarabel;
        const char* Omschrijving;
        QJsonValue Verborgen;
        QJsonValue Betaling;
        QJsonValue Rust;
        const char* Prestatie;
        bool Actief;
    };
    const QJsonValue geen(QJsonValue::Null);
    const TRij rijen[] = {
        {"Basisbehandeling", 45, 39.50, 47.50, 21, false, "Nagels knippen, eelt en likdoorns verwijderen", geen, geen, geen, nullptr, true},
        {"Medische voetzorg", 50, 48.25, 55.00, 0, true, "Voor cliënten met diabetes of reuma", geen, 1, 10, "SIMM01", true},
        {"Diabetische voet (zorgprofiel 1)", 45, 44.80, 52.80, 0, true, nullptr, geen, geen, geen, "DV1", true},
        {"Diabetische voet (zorgprofiel 2)", 60, 56.10, 64.10, 0, true, nullptr, geen, geen, 15, "DV2", true},
        {"Nagelreparatie", 30, 25.00, 32.00, 21, false, nullptr, geen, 2, geen, nullptr, true},
        {"Nagelbeugel plaatsen", 30, 32.50, 40.50, 21, false, "Inclusief materiaal", geen, 7, geen, nullptr, true},
        {"Ingegroeide nagel", 30, 29.95, 37.95, 21, false, nullptr, geen, geen, geen, nullptr, true},
        {"Orthese op maat", 60, 75.00, 85.00, 21, false, "Siliconen teenstukje", true, 3, 30, nullptr, true},
        {"Wratbehandeling", 20, 22.50, 30.50, 21, false, nullptr, false, geen, geen, nullptr, true},
        {"Voetmassage", 30, 27.50, 35.50, 21, false, nullptr, geen, geen, geen, nullptr, true},
        {"Kort consult", 15, 15.00, 23.00, 21, false, nullptr, geen, geen, geen, nullptr, true},
        {"Intake nieuwe cliënt", 60, 49.00, 57.00, 21, false, "Anamnese en eerste behandeling", geen, 1, geen, nullptr, true},
        {"Schimmelnagel behandelen", 30, 28.75, 36.75, 21, false, nullptr, geen, geen, geen, nullptr, true},
        {"Huidverzorging voeten", 30, 26.00, 34.00, 21, false, nullptr, geen, geen, geen, nullptr, true},
        {"Pedicure de luxe (oud)", 75, 59.00, 67.00, 21, false, "Niet meer aangeboden", true, geen, geen, nullptr, false},
    };
    std::vector<QJsonObject> lijst;
    int id = 401;
    for (const TRij& r : rijen)
        lijst.push_back(QJsonObject{{u"Id"_s, id++},
                                    {u"Naam"_s, S(r.Naam)},
                                    {u"DuurMinuten"_s, r.Duur},
                                    {u"Prijs"_s, r.Prijs},
                                    {u"PrijsAmbulant"_s, r.PrijsAanHuis},
                                    {u"Declarabel"_s, r.Declarabel},
                                    {u"BtwPercentage"_s, r.Btw},
                                    {u"Omschrijving"_s, OfNull(r.Omschrijving)},
                                    {u"Actief"_s, r.Actief},
                                    {u"Prestatiecode"_s, OfNull(r.Prestatie)},
                                    {u"PrestatieOmschrijving"_s, r.Prestatie ? QJsonValue(S(r.Naam)) : geen},
                                    {u"Diagnosecode"_s, geen},
                                    {u"OnlineVerborgen"_s, r.Verborgen},
                                    {u"OnlineBetaling"_s, r.Betaling},
                                    {u"BufferMinuten"_s, r.Rust}});
    VoegToe(server, QStringLiteral("BehandelingType"), lijst);
}

void Rekeningen(TNepServer& server)
{
    struct TRij {
        const char* Nummer;
        const char* Naam;
        const char* Soort;
        double Btw;
        const char* Toewijzing;
        const char* Rgs;
        const char* Rol;
        bool Actief;
    };
    const TRij rijen[] = {
        {"0100", "Inventaris", "rsActiva", 0, "btGeen", "BMvaBedInv", nullptr, true},
        {"0110", "Afschrijving inventaris", "rsActiva", 0, "btGeen", "BMvaBedCae", nullptr, true},
        {"0200", "Vervoermiddelen", "rsActiva", 0, "btGeen", "BMvaVer", nullptr, true},
        {"0210", "Afschrijving vervoermiddelen", "rsActiva", 0, "btGeen", "BMvaVerCae", nullptr, true},
        {"0500", "Eigen vermogen", "rsPassiva", 0, "btGeen", "BEivOkc", "eigen_vermogen", true},
        {"0510", "Privé-opnamen", "rsPassiva", 0, "btGeen", "BEivPro", "prive", true},
        {"0600", "Lening bank", "rsPassiva", 0, "btGeen", "BLasSakLeb", nullptr, true},
        {"1000", "Kas", "rsActiva", 0, "btGeen", "BLimKas", "kas", true},
        {"1100", "Bank", "rsActiva", 0, "btGeen", "BLimBan", "bank", true},
        {"1110", "Spaarrekening", "rsActiva", 0, "btGeen", "BLimBanSpa", nullptr, true},
        {"1190", "Kruisposten pin", "rsActiva", 0, "btGeen", "BLimKru", "kruisposten", true},
        {"1300", "Debiteuren", "rsActiva", 0, "btGeen", "BVorDebHad", "debiteuren", true},
        {"1310", "Debiteuren zorgverzekeraars", "rsActiva", 0, "btGeen", "BVorDebZor", "debiteuren_zorg", true},
        {"1500", "Te vorderen btw", "rsActiva", 0, "btGeen", "BSchBepBtwVoo", "btw_voorbelasting", true},
        {"1510", "Af te dragen btw hoog", "rsPassiva", 21, "btGeen", "BSchBepBtwAfg", "btw_hoog", true},
        {"1520", "Af te dragen btw laag", "rsPassiva", 9, "btGeen", "BSchBepBtwAfl", "btw_laag", true},
        {"1530", "Btw-afdracht", "rsPassiva", 0, "btGeen", "BSchBepBtwAfd", "btw_afdracht", true},
        {"1600", "Crediteuren", "rsPassiva", 0, "btGeen", "BSchCreHac", "crediteuren", true},
        {"1700", "Nog te betalen kosten", "rsPassiva", 0, "btGeen", "BSchOvsNtb", nullptr, true},
        {"1800", "Vraagposten", "rsPassiva", 0, "btGeen", "BSchOvsVrp", "vraagposten", true},
        {"3000", "Voorraad producten", "rsActiva", 0, "btGeen", "BVrdHan", "voorraad", true},
        {"4000", "Huur praktijkruimte", "rsKosten", 0, "btVrijgesteld", "WBedHuiHui", nullptr, true},
        {"4010", "Energie", "rsKosten", 21, "btAlgemeen", "WBedHuiGas", nullptr, true},
        {"4100", "Telefoon en internet", "rsKosten", 21, "btAlgemeen", "WBedKanTel", nullptr, true},
        {"4200", "Autokosten", "rsKosten", 21, "btAlgemeen", "WBedVerBra", nullptr, true},
        {"4300", "Verbruiksmateriaal", "rsKosten", 21, "btAlgemeen", "WBedAssMat", nullptr, true},
        {"4310", "Instrumenten onderhoud", "rsKosten", 21, "btAlgemeen", "WBedOnhMac", nullptr, true},
        {"4400", "Bijscholing", "rsKosten", 0, "btVrijgesteld", "WPerSocOpl", nullptr, true},
        {"4500", "Verzekeringen", "rsKosten", 0, "btGeen", "WBedAlgVez", nullptr, true},
        {"4600", "Reclame", "rsKosten", 21, "btAlgemeen", "WBedVkoRec", nullptr, true},
        {"4700", "Bankkosten", "rsKosten", 0, "btGeen", "WFbeRlaBan", "bankkosten", true},
        {"4800", "Afschrijvingen", "rsKosten", 0, "btGeen", "WAfsMvaBed", "afschrijving", true},
        {"4900", "Niet-aftrekbare btw", "rsKosten", 0, "btGeen", "WBedAlgNab", "btw_pro_rata", true},
        {"4910", "Kleine kosten (oud)", "rsKosten", 21, "btAlgemeen", "WBedAlgOvr", nullptr, false},
        {"7000", "Inkoop producten", "rsKosten", 9, "btBelast", "WKprInk", "inkoop", true},
        {"8000", "Omzet behandelingen vrijgesteld", "rsOmzet", 0, "btVrijgesteld", "WOmzNopOmzVri", "omzet_vrijgesteld", true},
        {"8010", "Omzet behandelingen belast", "rsOmzet", 21, "btBelast", "WOmzNopOmzBel", "omzet_belast", true},
        {"8100", "Omzet producten", "rsOmzet", 9, "btBelast", "WOmzNopOmzPro", "omzet_producten", true},
        {"8900", "Kortingen", "rsOmzet", 21, "btBelast", "WOmzKor", "kortingen", true},
        {"8990", "Omzet oude kassa", "rsOmzet", 21, "btBelast", "WOmzNopOvr", nullptr, false},
    };
    std::vector<QJsonObject> lijst;
    int id = 501;
    int volgorde = 10;
    for (const TRij& r : rijen) {
        lijst.push_back(QJsonObject{{u"Id"_s, id++},
                                    {u"Nummer"_s, S(r.Nummer)},
                                    {u"Naam"_s, S(r.Naam)},
                                    {u"Soort"_s, S(r.Soort)},
                                    {u"BtwPercentage"_s, r.Btw},
                                    {u"Toewijzing"_s, S(r.Toewijzing)},
                                    {u"Rol"_s, OfNull(r.Rol)},
                                    {u"Omschrijving"_s, QJsonValue::Null},
                                    {u"Volgorde"_s, volgorde},
                                    {u"Actief"_s, r.Actief},
                                    {u"RgsCode"_s, S(r.Rgs)}});
        volgorde += 10;
    }
    VoegToe(server, QStringLiteral("Grootboekrekening"), lijst);
}

} // namespace

void ProefInstellingen(TNepServer& server)
{
    BtwTarieven(server);
    Verzekeraars(server);
    Categorieen(server);
    Klantgroepen(server);
    Behandelingen(server);
    Rekeningen(server);
}
