/*
 * Fills a test server with the sample rows of the practice settings and master data, and adds the
 * routes for pin terminals, user administration and recurring costs. ProefInstellingen runs the
 * fill functions one after another; many turn a local table into JSON rows and hand these to
 * VoegToe, which leaves rows already present alone, while VulAan completes rows put there earlier.
 * Rekeningen records which id each account really got, and Kostensoorten reads that record, so the
 * first must run before the second. The user list is kept per server and shared under a lock by
 * the auth routes, ProefTweeStap and ProefZetTweeStap.
 */
#include "ProefGebieden.h"
#include "ProefPraktijk.h"

#include <QBuffer>
#include <algorithm>
#include <map>
#include <QCryptographicHash>
#include <QDate>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QPdfWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

// Sample data of the practice settings, master data and marketing.

namespace {

using namespace Qt::Literals::StringLiterals;

// Reads the text as UTF-8, because the tables below hold names such as Voetcrèmes and Hygiëne in
// plain char literals; a Latin-1 conversion would split each accented letter in two. For texts
// that may be absent use OfNull, since a null pointer here still ends up as a JSON string and not
// as JSON null.
QString S(const char* s) { return QString::fromUtf8(s); }

// Adds the rows to what other areas may already have put in the set; a
// row whose id is taken stays out.
void VoegToe(TNepServer& server, const QString& set, const std::vector<QJsonObject>& rijen)
{
    // Works on a copy of the whole set and writes it back at the end, so a change made to the set
    // between these two calls would be lost.
    std::vector<QJsonObject> alles = server.Entiteiten(set);
    std::set<int> ids;
    for (const QJsonObject& o : alles)
        ids.insert(o.value(u"Id").toInt());
    // The insert both tests and records the id, so a second row with the same id inside rijen is
    // dropped as well: the first one wins. A row without a numeric Id reads as 0, which means that
    // at most one such row can be in the result. Sets with a text key therefore need their own
    // function, as ZetInstellingen shows.
    for (const QJsonObject& o : rijen)
        if (ids.insert(o.value(u"Id").toInt()).second)
            alles.push_back(o);
    // The rows that were there keep their place at the front; new ones follow in table order.
    server.ZetEntiteiten(set, alles);
}

// Turns a null pointer into a JSON null, so the member is still present in the row and a reader
// can tell an absent value from an empty text. VulAan counts such a null as missing and may fill
// it later.
QJsonValue OfNull(const char* s) { return s ? QJsonValue(QString::fromUtf8(s)) : QJsonValue(QJsonValue::Null); }

// Stores the rates with the date from which they hold. The code HOOG stands there twice, with 21
// and 21.5 percent, so a code alone does not identify a rate: GeldigVanaf has to be looked at too.
void BtwTarieven(TNepServer& server)
{
    const QDate vandaag = Klok::Vandaag();
    // Counted from the server's clock and not written out, so the raised rate lies in the future
    // on whatever day the tests run. A fixed date would one day pass and turn the announced rate
    // into the current one.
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

// Lists insurers with gaps on purpose of the data: a null in the table becomes a JSON null in the
// row, and the last two rows are inactive, so lists and filters have both kinds to show.
void Verzekeraars(TNepServer& server)
{
    struct TRij {
        const char* Naam;
        // Kept as text, like the other codes in these tables, so a leading zero would survive.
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
    // Ids are handed out in table order, the first row getting 101. The next lists start at 201,
    // 301, 401 and 501, which keeps the blocks apart for a reader. Adding a row in the middle
    // shifts the ids of the rows after it, so new rows belong at the end if something refers to
    // them.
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

// Builds the marking categories from the table. The symbol is passed on exactly as written,
// capital included, so whoever reads these rows has to cope with both Ster and the lower-case
// names.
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
    // Goes up in steps of ten, giving 10 for the first row and 80 for the eighth, which leaves
    // room to place a category between two others without renumbering.
    int volgorde = 10;
    for (const TRij& r : rijen) {
        lijst.push_back(QJsonObject{{u"Id"_s, id++}, {u"Naam"_s, S(r.Naam)}, {u"Symbool"_s, S(r.Symbool)}, {u"KleurHex"_s, S(r.Kleur)},
                                    {u"Volgorde"_s, volgorde}, {u"Actief"_s, r.Actief}});
        volgorde += 10;
    }
    VoegToe(server, QStringLiteral("MarkeringCategorie"), lijst);
}

// The practice's client groups, in and around Epe and Heerde.
void Klantgroepen(TNepServer& server)
{
    // Every row carries the same members and writes JSON null where a value is unknown, instead of
    // leaving the member out. The gaps differ per row: 302 has only a mobile number, 304 has no
    // contact or street, and 305 is the inactive one.
    VoegToe(server, QStringLiteral("KlantGroep"),
            {QJsonObject{{u"Id"_s, 301}, {u"Naam"_s, u"Zorgcentrum De Linde"_s}, {u"Contactpersoon"_s, u"Marja Kok"_s},
                         {u"Email"_s, u"administratie@delinde.example"_s}, {u"Adres"_s, u"Lindelaan 4"_s},
                         {u"PostcodePlaats"_s, u"8161 LD Epe"_s}, {u"Telefoon"_s, u"0578-614567"_s}, {u"Mobiel"_s, QJsonValue::Null},
                         {u"WhatsApp"_s, QJsonValue::Null}, {u"AgbCode"_s, u"22001234"_s}, {u"Actief"_s, true}},
             QJsonObject{{u"Id"_s, 302}, {u"Naam"_s, u"Woongroep Het Anker"_s}, {u"Contactpersoon"_s, u"Peter de Boer"_s},
                         {u"Email"_s, u"anker@woongroep.example"_s}, {u"Adres"_s, u"Ankerweg 12"_s},
                         {u"PostcodePlaats"_s, u"8181 AK Heerde"_s}, {u"Telefoon"_s, QJsonValue::Null}, {u"Mobiel"_s, u"06-12345678"_s},
                         {u"WhatsApp"_s, QJsonValue::Null}, {u"AgbCode"_s, QJsonValue::Null}, {u"Actief"_s, true}},
             QJsonObject{{u"Id"_s, 303}, {u"Naam"_s, u"Verpleeghuis Zonnehof"_s}, {u"Contactpersoon"_s, u"Ineke Smit"_s},
                         {u"Email"_s, u"facturen@zonnehof.example"_s}, {u"Adres"_s, u"Zonnelaan 1"_s},
                         {u"PostcodePlaats"_s, u"8171 ZH Vaassen"_s}, {u"Telefoon"_s, u"0578-571122"_s}, {u"Mobiel"_s, u"06-87654321"_s},
                         {u"WhatsApp"_s, u"06-11223344"_s}, {u"AgbCode"_s, u"22005678"_s}, {u"Actief"_s, true}},
             QJsonObject{{u"Id"_s, 304}, {u"Naam"_s, u"Beschermd Wonen Veluwe"_s}, {u"Contactpersoon"_s, QJsonValue::Null},
                         {u"Email"_s, u"info@bwe.example"_s}, {u"Adres"_s, QJsonValue::Null},
                         {u"PostcodePlaats"_s, u"8162 BW Epe"_s}, {u"Telefoon"_s, u"0578-619988"_s}, {u"Mobiel"_s, QJsonValue::Null},
                         {u"WhatsApp"_s, QJsonValue::Null}, {u"AgbCode"_s, QJsonValue::Null}, {u"Actief"_s, true}},
             QJsonObject{{u"Id"_s, 305}, {u"Naam"_s, u"Seniorenflat De Horst"_s}, {u"Contactpersoon"_s, u"Kees Visser"_s},
                         {u"Email"_s, QJsonValue::Null}, {u"Adres"_s, u"Horstweg 80"_s}, {u"PostcodePlaats"_s, u"8161 HR Epe"_s},
                         {u"Telefoon"_s, QJsonValue::Null}, {u"Mobiel"_s, u"06-55667788"_s}, {u"WhatsApp"_s, QJsonValue::Null},
                         {u"AgbCode"_s, QJsonValue::Null}, {u"Actief"_s, false}}});
}

// Builds the treatments with ids from 401 in table order. Intake names some of these ids in its
// second form, so the order of the table matters outside this function: 402 is the second row, and
// inserting a row above it would link the form to other treatments.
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
        // A JSON value and not a bool, because there are three states: true, false and null for
        // nothing chosen. The table has all three: the made-to-measure orthosis has true, the wart
        // treatment false, and the basic treatment null. The two members below use null in the
        // same way beside a number.
        QJsonValue Verborgen;
        QJsonValue Betaling;
        QJsonValue Rust;
        // Null for a treatment without a code. This one pointer decides two members of the row:
        // with a code the description becomes the treatment's own name, without one both are null.
        // The rows that have a code are also the ones marked as claimable and carrying 0 percent
        // VAT.
        const char* Prestatie;
        bool Actief;
    };
    // One shared null value that keeps the table short; it is also used directly in the rows
    // below.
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

// The id each account of the chart below ended up with.
std::map<int, int>& RekeningIds()
{
    // Lives as long as the process and is not tied to a server. Each run of Rekeningen writes the
    // same planned ids again, so the map describes the server that was filled last, and
    // Kostensoorten has to run for that server before another one is filled.
    static std::map<int, int> ids;
    return ids;
}

// Merges this chart into the accounts that may already be there, matching on account number. Each
// row first gets a planned id, 501 for 0100 up to 540 for 8990; if the number exists already, the
// existing id is used and the planned one stays only as a key in RekeningIds. Kostensoorten refers
// to accounts by planned id, so rows must not change places here without changing that table.
void Rekeningen(TNepServer& server)
{
    struct TRij {
        const char* Nummer;
        const char* Naam;
        const char* Soort;
        double Btw;
        const char* Toewijzing;
        const char* Rgs;
        // Null for accounts without a special role. The role is stored as null then, not left out.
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
    // The bookkeeping sample has some of these accounts already: those keep
    // their id (its journal refers to them) and get this chart's fields, so
    // every number stands once in the chart.
    std::vector<QJsonObject> alles = server.Entiteiten(QStringLiteral("Grootboekrekening"));
    // Collects the complete chart, both the accounts that are new and the ones that exist already;
    // the split between replacing and adding is made after the loop.
    std::vector<QJsonObject> lijst;
    int id = 501;
    int volgorde = 10;
    for (const TRij& r : rijen) {
        // The counter moves on even when the account turns out to exist, so the planned id depends
        // on the position in the table alone: 4000 is the twenty-second row and always has 522.
        const int gepland = id++;
        auto al = std::find_if(alles.begin(), alles.end(),
                               [&r](const QJsonObject& o) { return o.value(u"Nummer").toString() == S(r.Nummer); });
        // Suppose the set already has number 1000 under id 3. Its planned id is 508, so the map
        // gets 508 → 3 and the row is built with Id 3. Without a match the map points 508 at
        // itself, and later readers need not know which case it was.
        RekeningIds()[gepland] = al == alles.end() ? gepland : al->value(u"Id").toInt();
        lijst.push_back(QJsonObject{{u"Id"_s, RekeningIds()[gepland]},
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
    // Replaces an existing account as a whole, so a member it had that this chart does not set is
    // gone afterwards. The match is on Id, which by now is the existing one for known numbers. The
    // planned ids 501 to 540 should therefore stay free of accounts with other numbers.
    for (QJsonObject& o : alles)
        for (const QJsonObject& n : lijst)
            if (n.value(u"Id") == o.value(u"Id"))
                o = n;
    // The replaced rows must be written before VoegToe runs, because that reads the set again and
    // leaves out each id it finds there. What it then adds are just the accounts that had no
    // match.
    server.ZetEntiteiten(QStringLiteral("Grootboekrekening"), alles);
    VoegToe(server, QStringLiteral("Grootboekrekening"), lijst);
}

// ---------- practice and website settings ----------

// Adds the settings that are not there yet (other areas put some first).
void ZetInstellingen(TNepServer& server, const std::vector<std::pair<QString, QString>>& paren)
{
    // These rows have a text key and no Id, and the server is told so before they are stored. It
    // is also why VoegToe is not used: every row would read as id 0 and only the first would get
    // in.
    server.ZetTekstSleutel(u"Instelling"_s, u"Sleutel"_s);
    std::vector<QJsonObject> alle = server.Entiteiten(u"Instelling"_s);
    // Compares keys without regard to case and keeps the value that was there first. The list
    // being searched grows during the loop, so a key that occurs twice in paren is also stored
    // once, with its first value.
    for (const auto& [sleutel, waarde] : paren) {
        bool er = false;
        for (const QJsonObject& i : alle)
            er = er || i.value(u"Sleutel").toString().compare(sleutel, Qt::CaseInsensitive) == 0;
        if (!er)
            alle.push_back(QJsonObject{{u"Sleutel"_s, sleutel}, {u"Waarde"_s, waarde}});
    }
    server.ZetEntiteiten(u"Instelling"_s, alle);
}

// Puts in the settings of the practice, online booking, payments and website as texts, numbers and
// ticks included. A value another area stored earlier under the same key stays, so what is listed
// here is not in every case what the server will return.
void PraktijkInstellingen(TNepServer& server)
{
    // The key whose check value is stored; the sample shows only its info.
    const QString sleutel = u"kvl_5f0c6a1e9b2d4c7a8e3f1b6d0a9c2e4f7b1d3a5c8e0f2b4d6a8c1e3f5b7d9a0c"_s;
    // The stored form is the SHA-256 of the key's UTF-8 bytes, written as 64 lower-case
    // hexadecimal digits. The info setting below is built from the same variable with its last
    // four characters, so hash and info stay in step when the key is changed.
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(sleutel.toUtf8(), QCryptographicHash::Sha256).toHex());
    ZetInstellingen(server, {
        {u"PraktijkNaam"_s, u"Voetzorg De Proef"_s},
        {u"PraktijkEmail"_s, u"praktijk@voetzorg-deproef.nl"_s},
        {u"PraktijkAdres"_s, u"Hoofdstraat 12"_s},
        {u"PraktijkPostcodePlaats"_s, u"8162 AB Epe"_s},
        {u"PraktijkTelefoon"_s, u"0578-612345"_s},
        {u"PraktijkMobiel"_s, u"06-12345001"_s},
        {u"PraktijkWebsite"_s, u"https://www.voetzorg-deproef.nl"_s},
        {u"Iban"_s, u"NL40RABO0317164309"_s},
        {u"PraktijkAgbCode"_s, u"90001234"_s},
        // A tick stored by an older version as "true": shows unticked.
        {u"BevestigingPerEmail"_s, u"true"_s},
        {u"HerinneringUrenVooraf"_s, u"24"_s},
        {u"OnlineBoekenActief"_s, u"1"_s},
        {u"OnlineAanHuis"_s, u"0"_s},
        // A secret: the screen only says that it is set.
        {u"MollieApiSleutel"_s, u"test_proefsleutelVoorDeProef00000000"_s},
        {u"AfzegUrenVooraf"_s, u"48"_s},
        {u"NoShowFee"_s, u"25,00"_s},
        {u"NoShowBtwPercentage"_s, u"21"_s},
        {u"OnlineBoekenDomeinen"_s, u"voetzorg-deproef.nl, www.voetzorg-deproef.nl"_s},
        {u"OnlineMinUrenVooraf"_s, u"4"_s},
        {u"OnlineMaxDagenVooruit"_s, u"120"_s},
        {u"OnlineBufferMinuten"_s, u"5"_s},
        {u"OnlineKlantenstop"_s, u"0"_s},
        {u"OnlineVraag"_s, u"Wilt u advies over verzorgingsproducten?"_s},
        {u"OnlineMelding"_s, u"Van 27 juli tot en met 9 augustus is de praktijk gesloten."_s},
        {u"OnlineMeldingTot"_s, u"09-08-2026"_s},
        {u"BetaalHerinneringAan"_s, u"1"_s},
        {u"BetaalHerinneringDagen"_s, u"14"_s},
        {u"MfaVerplicht"_s, u"1"_s},
        // A code the list does not know: the first item shows.
        {u"MfaOnthoudDagen"_s, u"60"_s},
        {u"ReisRouteplanner"_s, u"osrm"_s},
        {u"PinProvider"_s, u"SUMUP"_s},
        {u"SumUpMerchantCode"_s, u"MDL4K2Q9"_s},
        {u"SumUpApiKey"_s, u"sup_sk_proefsleutel000000000000"_s},
        {u"WebsiteSleutelHash"_s, hash},
        {u"WebsiteSleutelInfo"_s, u"eindigt op "_s + sleutel.right(4) + u", gemaakt 12-3-2026"_s},
        {u"FactuurQrBetaallink"_s, u"1"_s},
        {u"MailOnderwerpHerinnering"_s, u"Morgen bij De Proef: {tijd} uur"_s},
        {u"WebActief"_s, u"1"_s},
        {u"WebSlogan"_s, u"Gezonde voeten, met aandacht verzorgd"_s},
        {u"WebMetaOmschrijving"_s, u"Medisch pedicure in Epe en Heerde: diabetische en reumatische voet, ook aan huis."_s},
        {u"WebKleur"_s, u"#1A5964"_s},
        {u"WebAccentKleur"_s, u"#E07A2E"_s},
        {u"WebBelNotitie"_s, u"bereikbaar op werkdagen tot 17.00"_s},
        {u"WebAangesloten"_s, u"ProCert, KRP, ProVoet"_s},
        {u"WebInleiding"_s, u"Welkom bij Voetzorg De Proef. U bent bij ons in goede handen."_s},
        {u"WebOverOns"_s, u"Sinds 2012 verzorgen wij voeten in Epe en Heerde.\n\nWij zijn aangesloten bij ProVoet."_s},
        {u"WebKenmerken"_s, u"Gediplomeerd medisch pedicure\nOok aan huis\nVergoed bij aanvullende verzekering"_s},
        {u"WebWerkgebied"_s, u"Epe\nHeerde\nVaassen\nWapenveld\nEmst"_s},
        {u"WebOpeningstijden"_s, u"Maandag 9.00 - 17.00\nDinsdag 9.00 - 17.00\nDonderdag 9.00 - 20.00"_s},
    });
}

// Draws a simple test picture of b by h pixels and returns it encoded in the format named by
// soort. The shapes are placed in fractions of the size, so another size gives the same picture.
// At 480 by 320 the ellipse lies in a box of 360 by 240 starting at 60, 40, and the block measures
// 160 by 106 starting at 160, 106.
QByteArray Beeld(const char* soort, QColor kleur, int b, int h)
{
    QImage beeld(b, h, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before drawing. PNG can keep the
    // transparent surroundings; JPEG has no alpha channel and cannot.
    beeld.fill(Qt::transparent);
    {
        // The braces end the painter before the image is saved, as a painter must be finished with
        // its device before that is used elsewhere.
        QPainter p(&beeld);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(kleur);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(b / 8, h / 8, b * 3 / 4, h * 3 / 4));
        p.setBrush(QColor(0xE0, 0x7A, 0x2E));
        p.drawRect(QRect(b / 3, h / 3, b / 3, h / 3));
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // The encoder depends on the image plugins of the Qt installation. For a format that cannot be
    // written nothing lands in the buffer, and the caller then gets an empty array.
    beeld.save(&buf, soort);
    return bytes;
}

void WebsiteAfbeeldingen(TNepServer& server)
{
    // Each entry names the format twice, as the MIME type for the row and as the Qt format name
    // for the encoder. The two must agree, otherwise the row announces another type than its bytes
    // have.
    const std::tuple<const char*, const char*, const char*, QColor> plaatjes[] = {
        {"logo", "image/png", "PNG", QColor(0x1A, 0x59, 0x64)},
        {"start", "image/jpeg", "JPEG", QColor(0x3C, 0x8D, 0x7A)},
        {"over", "image/webp", "WEBP", QColor(0x6B, 0x4E, 0x9B)}};
    // The picture's bytes go into the row as Base64, since JSON has no binary type; Latin-1 is
    // enough for the conversion because Base64 is plain ASCII.
    std::vector<QJsonObject> lijst;
    int id = 1;
    for (const auto& [naam, mime, soort, kleur] : plaatjes)
        lijst.push_back(QJsonObject{{u"Id"_s, id++},
                                    {u"Naam"_s, S(naam)},
                                    {u"MimeType"_s, S(mime)},
                                    {u"Gewijzigd"_s, u"2026-03-12T10:15:00"_s},
                                    {u"Inhoud"_s, QString::fromLatin1(Beeld(soort, kleur, 480, 320).toBase64())}});
    VoegToe(server, u"WebsiteAfbeelding"_s, lijst);
}

// Keeps a small list of terminals in memory behind three routes: one lists them, one adds and one
// removes. The list is not an entity set of the server, so it changes through these routes alone.
void PinTerminals(TNepServer& server)
{
    // The paired terminals: a new one is listed, an unpaired one is gone.
    struct TTerminals {
        // Guards both the list and the counter. Every handler takes it before touching either, so
        // two requests at once cannot get the same number or read a list that is being changed.
        std::mutex Slot;
        std::vector<QJsonObject> Lijst{
            {{u"Code"_s, u"TRM-4821"_s}, {u"Naam"_s, u"Balie"_s}, {u"Verbinding"_s, u"wifi"_s}, {u"Status"_s, u"online"_s}},
            {{u"Code"_s, u"TRM-7730"_s}, {u"Naam"_s, u"Behandelkamer"_s}, {u"Verbinding"_s, u"4G"_s}, {u"Status"_s, u"offline"_s}}};
        int Volgend = 9104;
    };
    // The handlers outlive this function, so the state is shared: each lambda holds its own
    // pointer, and the list disappears when the last handler does. A local object captured by
    // reference would be gone at the first request.
    auto t = std::make_shared<TTerminals>();
    server.Route(u"GET"_s, u"pin/Terminals"_s, [t](const TOpgenomenVerzoek&) {
        std::lock_guard slot(t->Slot);
        QJsonArray a;
        for (const QJsonObject& o : t->Lijst)
            a.append(o);
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{u"value"_s, a}}).toJson(QJsonDocument::Compact));
    });
    // Pairs a terminal. The code is only checked for length: after trimming it needs four
    // characters, so a shorter or missing one gets a 400 and any other is accepted. The check
    // comes before the lock and the counter, and a refused request uses up no number.
    server.Route(u"POST"_s, u"pin/KoppelTerminal"_s, [t](const TOpgenomenVerzoek& v) {
        const QJsonObject in = v.Json();
        if (in.value(u"Koppelcode").toString().trimmed().size() < 4)
            return TNepAntwoord::Fout(400, u"Koppelcode"_s, u"De koppelcode is onbekend of verlopen."_s);
        std::lock_guard slot(t->Slot);
        // The counter is raised while the code is made, so the first pairing gives TRM-9104 and
        // the next TRM-9105. The same object goes into the list and back to the caller, which
        // keeps the answer equal to what the list shows afterwards.
        const QJsonObject uit{{u"Code"_s, u"TRM-%1"_s.arg(t->Volgend++)},
                              {u"Naam"_s, in.value(u"Naam")},
                              {u"Verbinding"_s, u"wifi"_s},
                              {u"Status"_s, u"gekoppeld"_s}};
        t->Lijst.push_back(uit);
        return TNepAntwoord::Json(200, QJsonDocument(uit).toJson(QJsonDocument::Compact));
    });
    // Removes the terminal with the given code and answers whether there was one. An unknown code
    // is no error: the answer is then false and the list stays as it is.
    server.Route(u"POST"_s, u"pin/OntkoppelTerminal"_s, [t](const TOpgenomenVerzoek& v) {
        const QString code = v.Json().value(u"TerminalCode").toString();
        std::lock_guard slot(t->Slot);
        const auto weg = std::remove_if(t->Lijst.begin(), t->Lijst.end(),
                                        [&code](const QJsonObject& o) { return o.value(u"Code").toString() == code; });
        // Has to be read before the erase, which invalidates the iterator. If nothing matched, weg
        // equals the end and the erase removes an empty range.
        const bool gevonden = weg != t->Lijst.end();
        t->Lijst.erase(weg, t->Lijst.end());
        return TNepAntwoord::Waarde(gevonden ? "true" : "false");
    });
}

// Stores two footers in the two shapes the data can have: the first has HTML and a null text, the
// second a plain text with a period of validity. Just one of them is marked as the default.
void MailFooters(TNepServer& server)
{
    // The HTML is kept as bytes here because the row carries it in Base64, unlike Tekst, which is
    // stored as ordinary text.
    const QByteArray html = QByteArray("<p>Met vriendelijke groet,</p>\r\n<p><b>Voetzorg De Proef</b><br>"
                                       "Hoofdstraat 12, 8162 AB Epe<br>0578-612345</p>");
    VoegToe(server, u"MailFooter"_s,
            {QJsonObject{{u"Id"_s, 1}, {u"Naam"_s, u"Algemeen"_s}, {u"Tekst"_s, QJsonValue::Null},
                         {u"Html"_s, QString::fromLatin1(html.toBase64())}, {u"Standaard"_s, true},
                         {u"GeldigVan"_s, QJsonValue::Null}, {u"GeldigTot"_s, QJsonValue::Null}, {u"Actief"_s, true}},
             // Older data: plain text only.
             QJsonObject{{u"Id"_s, 2}, {u"Naam"_s, u"Zomersluiting"_s},
                         {u"Tekst"_s, u"Wij zijn met vakantie van 27 juli tot en met 9 augustus.\r\nGroet & tot ziens!"_s},
                         {u"Html"_s, QString()}, {u"Standaard"_s, false}, {u"GeldigVan"_s, u"2026-07-20"_s},
                         {u"GeldigTot"_s, u"2026-08-09"_s}, {u"Actief"_s, true}}});
}

// Draws a one-page PDF in memory with a bar, a box and three lines. It contains no text apart from
// the title in the document's properties, so it does not depend on the fonts of the machine.
QByteArray VoorbeeldFactuurPdf()
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buf);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one unit is one point, and the coordinates below count in those; 595 is
    // the width of an A4 page in points. Page size and resolution are set before the painter
    // starts, since that opens the first page.
    pdf.setResolution(72);
    pdf.setTitle(u"Voorbeeld factuur"_s);
    QPainter p(&pdf);
    p.fillRect(QRect(0, 0, 595, 18), QColor(0x2E, 0x6D, 0xA4));
    p.setPen(QColor(0x2E, 0x6D, 0xA4));
    p.drawRect(QRect(40, 60, 200, 60));
    p.drawLine(40, 300, 555, 300);
    p.drawLine(40, 330, 555, 330);
    p.drawLine(40, 360, 555, 360);
    // Ending the painter writes the closing part of the PDF into the buffer. It has to happen
    // before the return, otherwise the result could be taken from a file that is not finished.
    p.end();
    return bytes;
}

// The layout's preview asks the invoice PDF of no invoice (Id 0); the
// till's invoice route answers it with this page.
void FactuurVoorbeeld(TNepServer& server)
{
    // No layout record at first: the screen starts from the defaults.
    server.ZetEntiteiten(u"FactuurOpmaak"_s, server.Entiteiten(u"FactuurOpmaak"_s));
}

// ---------- lists that refer to other lists ----------

QString Dag(const QDate& d) { return d.toString(u"yyyy-MM-dd"_s); }
// Local time without a zone or fractions of a second, so the text means the wall clock of the
// practice.
QString Moment(const QDateTime& t) { return t.toString(u"yyyy-MM-ddTHH:mm:ss"_s); }
// Makes the text of a reference to a row in another set: Ref("Klant", 503) gives Klant(503).
// Callers store it under the member's name followed by @xdata.ref. For no reference they either
// set the plain member to null or leave it out.
QString Ref(const char* set, int id) { return S(set) + u'(' + QString::number(id) + u')'; }

// Members a row of another area's samples lacks, filled in; what it has stays.
void VulAan(TNepServer& server, const QString& set, int id, const QJsonObject& leden)
{
    // The row must already be in the set: an id that is not found adds nothing and gives no error.
    // A member counts as lacking when it is absent or null, so a 0, a false or a text already
    // stored is kept.
    std::vector<QJsonObject> alles = server.Entiteiten(set);
    for (QJsonObject& o : alles)
        if (o.value(u"Id").toInt() == id)
            for (auto i = leden.begin(); i != leden.end(); ++i)
                if (!o.contains(i.key()) || o.value(i.key()).isNull())
                    o.insert(i.key(), i.value());
    // Written back even when nothing was changed, with the rows in the order they had.
    server.ZetEntiteiten(set, alles);
}

// Adds the cost types from id 7 on and links each to a ledger account. Leveranciers and
// VasteLasten refer to these ids, for instance 7 for rent, so an id that changes here has to
// change there too.
void Kostensoorten(TNepServer& server)
{
    // The six of the purchasing samples stand already (ids 1..6).
    struct TRij {
        int Id;
        const char* Code;
        const char* Naam;
        // The planned id from Rekeningen and not necessarily the id in the set. Rent has 522,
        // which is account 4000, the twenty-second row of that chart.
        int Rekening;  // 0: none
        const char* Aftrek;
        double Btw;
        bool Vast;
        bool Actief;
    };
    const TRij rijen[] = {
        {7, "HUUR", "Huur praktijkruimte", 522, "atVrijgesteld100", 0, true, true},
        {8, "TEL", "Telefoon en internet", 524, "atBelast100", 21, true, true},
        {9, "AUTO", "Autokosten", 525, "atGemengd", 21, false, true},
        {10, "SCHOL", "Bijscholing en congressen (oud)", 528, "atVrijgesteld100", 0, false, false},
        {11, "VERZ", "Verzekeringen", 529, "atVrijgesteld100", 0, true, true},
        {12, "KLEIN", "Kleine kosten", 534, "atBelast100", 21, false, true},  // an inactive account
    };
    std::vector<QJsonObject> lijst;
    for (const TRij& r : rijen) {
        QJsonObject o{{u"Id"_s, r.Id}, {u"Code"_s, S(r.Code)}, {u"Naam"_s, S(r.Naam)},
                      {u"Omschrijving"_s, QJsonValue::Null}, {u"StandaardAftrekType"_s, S(r.Aftrek)},
                      {u"StandaardBtwPercentage"_s, r.Btw}, {u"IsVasteLast"_s, r.Vast},
                      {u"Volgorde"_s, r.Id}, {u"Actief"_s, r.Actief}};
        // Translates the planned id into the one the account really got. The count comes first
        // because the index operator of a map would add a missing key with value 0 and so yield a
        // reference to account 0. Without an entry the planned id is used as it is.
        if (r.Rekening > 0)
            o[u"Grootboekrekening@xdata.ref"_s] = Ref("Grootboekrekening", RekeningIds().count(r.Rekening) ? RekeningIds()[r.Rekening] : r.Rekening);
        lijst.push_back(o);
    }
    VoegToe(server, u"Kostensoort"_s, lijst);
}

// Builds the article groups; one counter gives both the id and the order, so group 3 has order 30.
void Artikelgroepen(TNepServer& server)
{
    const std::pair<const char*, double> rijen[] = {{"Voetcrèmes", 2.0},       {"Nagelverzorging", 1.8},
                                                    {"Steunzolen en ortheses", 1.6}, {"Sokken en kousen", 2.2},
                                                    {"Hygiëne", 1.75},         {"Cadeauartikelen (oud)", 2.5}};
    std::vector<QJsonObject> lijst;
    int id = 1;
    for (const auto& [naam, factor] : rijen) {
        // Only the sixth and last group is inactive, decided by its id. A group added before it
        // would take over that id, and the wrong one would be switched off.
        lijst.push_back({{u"Id"_s, id}, {u"Naam"_s, S(naam)}, {u"Factor"_s, factor}, {u"Volgorde"_s, id * 10},
                         {u"Actief"_s, id != 6}});
        ++id;
    }
    VoegToe(server, u"ArtikelGroep"_s, lijst);
}

// Adds suppliers 9 to 15 and then completes the eight that were there. The two halves work
// differently: the first adds whole rows, the second fills in just the place and telephone number
// that a row lacks.
void Leveranciers(TNepServer& server)
{
    // The eight of the purchasing samples stand already (ids 1..8).
    struct TRij {
        int Id;
        const char* Naam;
        const char* Plaats;
        const char* Telefoon;
        const char* Email;
        // An id from Kostensoorten, or 1 from the purchasing samples for the inactive supplier.
        // Every row here has one, so the reference is written without a test for 0.
        int Kostensoort;
        bool Actief;
    };
    const TRij rijen[] = {
        {9, "Vastgoed Epe BV", "Epe", "0578-620000", "verhuur@vastgoedepe.example", 7, true},
        {10, "KPN Zakelijk", "Den Haag", "0800-0402", nullptr, 8, true},
        {11, "Leasecar Noord", "Zwolle", "038-4217777", "service@leasecar.example", 9, true},
        {12, "ProVoet Academie", "Utrecht", "030-2345678", "cursus@provoet.example", 10, true},
        {13, "Interpolis Zakelijk", "Tilburg", "013-4658888", nullptr, 11, true},
        {14, "Oude Groothandel", "Apeldoorn", nullptr, nullptr, 1, false},
        {15, "Klein Gemak", "Heerde", "0578-690123", "info@kleingemak.example", 12, true},
    };
    // The account number is derived from the id, so no two rows share one: id 9 puts 19 in the
    // first place and 300009999 in the second, which together with the fixed letters and the zero
    // makes the 18 characters of a Dutch IBAN.
    std::vector<QJsonObject> lijst;
    for (const TRij& r : rijen)
        lijst.push_back({{u"Id"_s, r.Id}, {u"Naam"_s, S(r.Naam)}, {u"Plaats"_s, OfNull(r.Plaats)},
                         {u"Telefoon"_s, OfNull(r.Telefoon)}, {u"Mobiel"_s, QJsonValue::Null},
                         {u"Email"_s, OfNull(r.Email)}, {u"StandaardAftrekType"_s, u"atBelast100"_s},
                         {u"BetaaltermijnDagen"_s, 14}, {u"Actief"_s, r.Actief},
                         {u"Iban"_s, u"NL%1RABO0%2"_s.arg(10 + r.Id).arg(300000000 + r.Id * 1111)},
                         {u"StandaardKostensoort@xdata.ref"_s, Ref("Kostensoort", r.Kostensoort)}});
    VoegToe(server, u"Leverancier"_s, lijst);
    // The position is the key: the first pair belongs to supplier 1 and the eighth to supplier 8,
    // so the order may not change.
    const std::pair<const char*, const char*> plaatsen[] = {
        {"Nieuwegein", "030-6001234"}, {"Tuttlingen", "+49 7461 1234"}, {"Apeldoorn", "055-5201234"},
        {"Epe", "0578-613344"},        {"Arnhem", "026-3701234"},       {"Epe", "0578-614455"},
        {"Amersfoort", nullptr},       {"Deventer", "0570-601234"}};
    // The bound is the length of the table above and has to move with it. Supplier 7 has no
    // telephone number there, so that row gets a null unless it already holds a number.
    for (int i = 0; i < 8; ++i)
        VulAan(server, u"Leverancier"_s, i + 1,
               {{u"Plaats"_s, S(plaatsen[i].first)}, {u"Telefoon"_s, OfNull(plaatsen[i].second)}});
}

// Adds three rooms and a closed location. In these rows the room id is the location times ten plus
// the order, so 23 is the third room of location 2.
void Kamers(TNepServer& server)
{
    // Both locations and three rooms stand already; each gets three.
    const auto kamer = [](int id, int vestiging, const char* naam, int volgorde, bool actief) {
        return QJsonObject{{u"Id"_s, id}, {u"Vestiging@xdata.ref"_s, Ref("Vestiging", vestiging)}, {u"Naam"_s, S(naam)},
                           {u"Volgorde"_s, volgorde}, {u"Actief"_s, actief}};
    };
    VoegToe(server, u"Behandelkamer"_s,
            {kamer(13, 1, "Kamer 3 (pedicurestoel oud)", 3, false), kamer(22, 2, "Kamer aan de tuin", 2, true),
             kamer(23, 2, "Kleine kamer", 3, true)});
    // The third location is inactive and closed for online booking, and no room is added for it
    // here.
    VoegToe(server, u"Vestiging"_s,
            {QJsonObject{{u"Id"_s, 3}, {u"Naam"_s, u"Vaassen (gesloten)"_s}, {u"Plaats"_s, u"Vaassen"_s},
                         {u"Volgorde"_s, 3}, {u"OnlineBoekbaar"_s, false}, {u"Actief"_s, false}}});
}

// Gives the five employees a colour, code, mobile number and place of departure, and the first two
// locations their address details. Everything goes through VulAan, so these rows must have been
// stored before, and values they already have win over the ones here.
void Medewerkers(TNepServer& server)
{
    struct TRij {
        int Id;
        const char* Kleur;
        const char* Agb;
        const char* Mobiel;
        const char* Plaats;
    };
    const TRij rijen[] = {{1, "#2E86C1", "90001234", "06-12345001", "Epe"},
                          {2, "#28B463", "90001235", "06-12345002", "Heerde"},
                          {3, "#AF7AC5", "90001236", "06-12345003", "Epe"},
                          {4, "#F5B041", nullptr, "06-12345004", "Vaassen"},
                          {5, "#E74C3C", "90001238", nullptr, "Wapenveld"}};
    // Employee 4 has no code and employee 5 no mobile number in the table. The member is then
    // still added, as a null, so all five rows have the same members.
    for (const TRij& r : rijen)
        VulAan(server, u"Medewerker"_s, r.Id,
               {{u"AgendaKleur"_s, S(r.Kleur)}, {u"AgbCode"_s, OfNull(r.Agb)}, {u"Mobiel"_s, OfNull(r.Mobiel)},
                {u"VertrekPlaats"_s, S(r.Plaats)}});
    VulAan(server, u"Vestiging"_s, 1,
           {{u"Adres"_s, u"Hoofdstraat 12"_s}, {u"Postcode"_s, u"8162 AB"_s}, {u"Telefoon"_s, u"0578-612345"_s},
            {u"OnlineBoekbaar"_s, true}});
    VulAan(server, u"Vestiging"_s, 2,
           {{u"Adres"_s, u"Dorpsstraat 3"_s}, {u"Postcode"_s, u"8181 HL"_s}, {u"Telefoon"_s, u"0578-691234"_s},
            {u"OnlineBoekbaar"_s, true}});
}

// Writes a row for each employee and each day, also for days off: five times seven gives ids 1 to
// 35. The id follows from the two loops as (employee − 1) × 7 + day, so employee 4 on Wednesday is
// 24.
void Werktijden(TNepServer& server)
{
    // The week the roster keeps (ProefAgenda.cpp), which reads these: all
    // five work Monday to Friday from 09:00 to 17:00, Bo Balie not on
    // Wednesday, Sanne de Wit on Friday from 08:30 to 12:30.
    std::vector<QJsonObject> lijst;
    int id = 1;
    for (int mw = 1; mw <= 5; ++mw)
        for (int dag = 1; dag <= 7; ++dag) {
            // Days run from 1 for Monday to 7 for Sunday. A day off is marked here and keeps
            // ordinary times in its row, so a reader must look at Werkt before using the times.
            const bool werkt = dag <= 5 && !(mw == 4 && dag == 3);
            // True for one row of the 35: employee 5 on day 5, id 33, where both the start and the
            // end time differ.
            const bool ochtend = mw == 5 && dag == 5;
            lijst.push_back({{u"Id"_s, id++}, {u"Medewerker@xdata.ref"_s, Ref("Medewerker", mw)}, {u"DagVanWeek"_s, dag},
                             {u"Werkt"_s, werkt}, {u"StartTijd"_s, ochtend ? u"08:30"_s : u"09:00"_s},
                             {u"EindTijd"_s, ochtend ? u"12:30"_s : u"17:00"_s}});
        }
    VoegToe(server, u"Werktijd"_s, lijst);
}

// Builds the incident and complaint reports with dates counted back from today, so the list looks
// equally recent on each run. Some are still open, some have no client, and one has its kind
// written in lower case.
void Wkkgz(TNepServer& server)
{
    const QDate vandaag = Klok::Vandaag();
    struct TRij {
        const char* Soort;
        int DagenGeleden;
        int Klant;  // 0: none
        const char* Omschrijving;
        const char* Maatregel;
        // Counted from the date of the report, not from today. 0 means closed on the same day,
        // which is why the tests below use >= 0 and not > 0. It should not be larger than
        // DagenGeleden, or the closing date would lie in the future.
        int AfgehandeldNa;  // -1: open
        const char* Door;
    };
    const TRij rijen[] = {
        {"Incident", 2, 503, "Klant uitgegleden op natte vloer bij de ingang.", nullptr, -1, "Mila Medewerker"},
        {"Klacht", 5, 517, "Klacht over lange wachttijd (35 minuten).", "Excuses aangeboden; agenda ruimer gepland.", -1,
         "Bo Balie"},
        {"klacht", 9, 0, "Anonieme klacht via de website over de bereikbaarheid.", nullptr, -1, "Anna Admin"},
        {"Incident", 14, 521, "Klein wondje bij het knippen van een ingegroeide nagel.",
         "Wond verzorgd, klant ingelicht, werkwijze besproken.", 1, "Sanne de Wit"},
        {"Incident", 30, 0, "Sterilisator gaf een foutmelding tijdens de cyclus.", "Leverancier gebeld, onderdeel vervangen.",
         3, "Bram Beheer"},
        {"Klacht", 45, 508, "Factuur dubbel ontvangen.", "Creditfactuur gestuurd.", 2, "Bo Balie"},
        {"Incident", 60, 530, "Klant voelde zich onwel na de behandeling.", "Huisarts gebeld; klant opgehaald.", 0,
         "Mila Medewerker"},
        {"Klacht", 90, 540, "Ontevreden over het resultaat van de behandeling.\r\nGesprek gehad met de klant.",
         "Gratis nabehandeling.", 10, "Anna Admin"},
    };
    std::vector<QJsonObject> lijst;
    int id = 1;
    for (const TRij& r : rijen) {
        // For the fourth row this is fourteen days ago; with 1 in AfgehandeldNa it was closed
        // thirteen days ago. An open report gets false and a null date, so the two members never
        // contradict each other.
        const QDate datum = vandaag.addDays(-r.DagenGeleden);
        QJsonObject o{{u"Id"_s, id++},
                      {u"Soort"_s, S(r.Soort)},
                      {u"Datum"_s, Dag(datum)},
                      {u"Omschrijving"_s, S(r.Omschrijving)},
                      {u"Maatregel"_s, OfNull(r.Maatregel)},
                      {u"Afgehandeld"_s, r.AfgehandeldNa >= 0},
                      {u"AfgehandeldOp"_s, r.AfgehandeldNa >= 0 ? QJsonValue(Dag(datum.addDays(r.AfgehandeldNa)))
                                                               : QJsonValue(QJsonValue::Null)},
                      {u"GemeldDoor"_s, S(r.Door)}};
        // The member's name depends on the case: a reference goes under the name with @xdata.ref,
        // the absence of a client under the plain name as null. Filling one never leaves the other
        // behind in the row.
        if (r.Klant > 0)
            o[u"Klant@xdata.ref"_s] = Ref("Klant", r.Klant);
        else
            o[u"Klant"_s] = QJsonValue::Null;
        lijst.push_back(o);
    }
    VoegToe(server, u"WkkgzMelding"_s, lijst);
}

// Adds a single, inactive discount with an amount in Bedrag and 0 as percentage, under the first
// id after those already there.
void Kortingen(TNepServer& server)
{
    // Four stand already with the checkout samples.
    VoegToe(server, u"KortingSoort"_s,
            {QJsonObject{{u"Id"_s, 5}, {u"Naam"_s, u"Openingsactie (voorbij)"_s}, {u"Percentage"_s, 0},
                         {u"Bedrag"_s, 7.5}, {u"Volgorde"_s, 5}, {u"Actief"_s, false}}});
}

// Builds the recurring costs relative to today and adds the route that turns the ones that are due
// into invoices. Suppliers and cost types are named by the ids that Leveranciers and Kostensoorten
// give out.
void VasteLasten(TNepServer& server)
{
    const QDate vandaag = Klok::Vandaag();
    struct TRij {
        const char* Omschrijving;
        int Leverancier;  // 0: none
        int Kostensoort;  // 0: none
        double Netto;
        double Btw;
        const char* Frequentie;
        // Negative means already due. With today as the closing date, the first and fifth rows are
        // the active ones that are due; the inactive one has a date in the past as well, so it
        // also tests that the active flag is heeded.
        int VervaltOver;  // days from today
        int ContractMaanden;  // 0: none
        const char* Betaalwijze;
        bool Actief;
    };
    const TRij rijen[] = {
        {"Huur praktijkruimte Epe", 9, 7, 850, 0, "fqMaand", -3, 18, "biIncasso", true},
        {"Internet en telefonie", 10, 8, 64.95, 21, "fqMaand", 5, 9, "biIncasso", true},
        {"Lease bus", 11, 9, 389, 21, "fqMaand", 12, 30, "biIncasso", true},
        {"Beroepsaansprakelijkheid", 13, 11, 412.5, 0, "fqJaar", 40, 0, "biOverschrijving", true},
        {"Inventarisverzekering", 13, 11, 96, 0, "fqKwartaal", -1, 0, "biIncasso", true},
        {"Vakblad abonnement", 7, 0, 24.5, 9, "fqHalfjaar", 70, 0, "biOverschrijving", true},
        {"Schoonmaak praktijk", 0, 0, 120, 21, "fqTweeMaanden", 20, 0, "biOverschrijving", true},
        {"Oude huur Vaassen", 9, 7, 500, 0, "fqMaand", -200, 0, "biIncasso", false},
    };
    std::vector<QJsonObject> lijst;
    int id = 1;
    for (const TRij& r : rijen) {
        // Net times percentage is the VAT in cents, so it is rounded to a whole number there and
        // then divided by 100. For 64.95 at 21 percent that is 1363.95, rounded 1364, so 13.64 and
        // a gross amount of 78.59. A half goes up: 24.5 at 9 percent gives 220.5 and so 2.21.
        const double btw = std::round(r.Netto * r.Btw) / 100.0;
        // The members are evaluated from left to right, so the contract number sees id after it
        // was raised for the first member: the row with Id 1 gets C-2024002. Moving the Id member
        // down would change those numbers. ContractMaanden decides three members together: number,
        // end date and notice period. The payment method is compared through a string_view because
        // two char pointers would be compared by address.
        QJsonObject o{{u"Id"_s, id++},
                      {u"Omschrijving"_s, S(r.Omschrijving)},
                      {u"Contractnummer"_s, r.ContractMaanden ? QJsonValue(u"C-%1"_s.arg(2024000 + id)) : QJsonValue()},
                      {u"BedragExclBtw"_s, r.Netto},
                      {u"BtwPercentage"_s, r.Btw},
                      {u"BtwBedrag"_s, btw},
                      {u"BedragInclBtw"_s, r.Netto + btw},
                      {u"Frequentie"_s, S(r.Frequentie)},
                      {u"Startdatum"_s, Dag(vandaag.addYears(-1))},
                      {u"Einddatum"_s, r.Actief ? QJsonValue(QJsonValue::Null) : QJsonValue(Dag(vandaag.addDays(-180)))},
                      {u"VolgendeVervaldatum"_s, Dag(vandaag.addDays(r.VervaltOver))},
                      {u"ContractEinddatum"_s, r.ContractMaanden ? QJsonValue(Dag(vandaag.addMonths(r.ContractMaanden)))
                                                                : QJsonValue(QJsonValue::Null)},
                      {u"OpzegtermijnDagen"_s, r.ContractMaanden ? 30 : 0},
                      {u"AftrekType"_s, r.Btw > 0 ? u"atBelast100"_s : u"atVrijgesteld100"_s},
                      {u"Betaalwijze"_s, S(r.Betaalwijze)},
                      {u"AutomatischBoeken"_s, r.Betaalwijze == std::string_view("biIncasso")},
                      {u"Notitie"_s, QJsonValue::Null},
                      {u"Actief"_s, r.Actief}};
        // Picks the key and the value by the same test, so a reference stands under the name with
        // @xdata.ref and a missing one as null under the plain name. The magazine subscription,
        // for example, has a supplier reference and a null cost type.
        o[r.Leverancier ? u"Leverancier@xdata.ref"_s : u"Leverancier"_s] =
            r.Leverancier ? QJsonValue(Ref("Leverancier", r.Leverancier)) : QJsonValue(QJsonValue::Null);
        o[r.Kostensoort ? u"Kostensoort@xdata.ref"_s : u"Kostensoort"_s] =
            r.Kostensoort ? QJsonValue(Ref("Kostensoort", r.Kostensoort)) : QJsonValue(QJsonValue::Null);
        lijst.push_back(o);
    }
    VoegToe(server, u"VasteLast"_s, lijst);
    // Each active recurring cost due up to the date becomes a concept
    // purchase invoice (ProefInkoop.cpp); answers how many.
    server.Route(u"POST"_s, u"inkoop/GenereerVasteLasten"_s, [&server](const TOpgenomenVerzoek& v) {
        // Takes just the first ten characters, so a date with a time behind it is accepted too. A
        // missing member gives an empty text, which is not a valid date and ends in the 400 below.
        const QDate tot = QDate::fromString(v.Json().value(u"TotDatum").toString().left(10), u"yyyy-MM-dd"_s);
        if (!tot.isValid())
            return TNepAntwoord::Fout(400, u"VasteLasten"_s, u"Geen geldige datum."_s);
        // The handler holds a reference to the server and not a copy, because the invoices must
        // land in the same sets. The server therefore has to exist for as long as this route can
        // be called.
        return TNepAntwoord::Waarde(QByteArray::number(ProefVasteLastenFactureren(server, tot)));
    });
}

// Builds the blocked periods, each with a start and an end counted in days and whole hours. The
// table is not sorted by date, and one block belongs to employee 6, who is outside the five of
// Medewerkers. A new row has to be checked against the appointments of its employee, as the rule
// below demands.
void Blokkades(TNepServer& server)
{
    // Days from the Monday of this week, as the agenda's two weeks of
    // appointments are: no block falls on an appointment of its employee.
    const QDate vandaag = Klok::Vandaag();
    // Qt numbers the days from 1 for Monday to 7 for Sunday, so on a Thursday three days are
    // subtracted, on a Sunday six and on a Monday none. Offset 0 is thus this week's Monday and 7
    // the next one.
    const QDate maandag = vandaag.addDays(1 - vandaag.dayOfWeek());
    struct TRij {
        int Van;  // days from this week's Monday
        int VanUur;
        // Days between the start date and the end date, not the length in days. The row 8, 0, 1, 0
        // runs from Tuesday midnight to Wednesday midnight in next week and covers one whole day;
        // with 0 the block ends on the day it starts.
        int Dagen;
        int TotUur;
        int Medewerker;  // 0: the whole practice
        const char* Soort;  // null: none stored
        const char* Reden;
    };
    const TRij rijen[] = {
        {-40, 0, 14, 0, 1, "VRIJ", "Zomervakantie"},
        {-20, 9, 0, 12, 2, "ADMIN", "Jaarafsluiting"},
        {-10, 0, 3, 0, 3, "ZIEK", nullptr},
        {-5, 13, 0, 17, 0, "SCHOONMAAK", "Grote schoonmaak"},
        {-1, 8, 0, 10, 4, "INTERN", "Teamoverleg"},
        {0, 7, 0, 9, 5, "ADMIN", "Voorraad tellen"},
        {1, 12, 0, 18, 2, "ziek", "Naar huis gegaan"},
        {8, 0, 1, 0, 3, "VRIJ", nullptr},
        {5, 9, 0, 11, 0, "INTERN", "Brandoefening"},
        {3, 0, 5, 0, 6, "VRIJ", "Verlof oud-medewerker"},
        {4, 13, 0, 17, 1, "ADMIN", "Belastingaangifte"},
        {17, 0, 1, 0, 0, "FEESTDAG", "Feestdag"},
        {25, 0, 3, 0, 4, "VRIJ", "Lang weekend"},
        {12, 8, 0, 12, 5, nullptr, "Cursus"},
        {14, 0, 7, 0, 2, "VRIJ", "Wintersport"},
        {18, 13, 0, 17, 0, "SCHOONMAAK", "Vloer laten behandelen"},
        {21, 0, 1, 0, 0, "FEESTDAG", "Tweede feestdag"},
        {25, 9, 0, 12, 3, "OVERIG", "Tandarts"},
        {30, 0, 3, 0, 1, "VERLOF", "Verhuizing"},
        {45, 0, 14, 0, 5, "VRIJ", "Vakantie"},
    };
    std::vector<QJsonObject> lijst;
    int id = 1;
    for (const TRij& r : rijen) {
        // May lie before this week, as some offsets are negative; addDays handles both directions
        // and the change of month.
        const QDate van = maandag.addDays(r.Van);
        QJsonObject o{{u"Id"_s, id++},
                      {u"StartTijd"_s, Moment(QDateTime(van, QTime(r.VanUur, 0)))},
                      {u"EindTijd"_s, Moment(QDateTime(van.addDays(r.Dagen), QTime(r.TotUur, 0)))},
                      {u"Reden"_s, OfNull(r.Reden)},
                      {u"Soort"_s, OfNull(r.Soort)}};
        // No employee is written as a null under the plain name, which stands for a block of the
        // whole practice.
        if (r.Medewerker > 0)
            o[u"Medewerker@xdata.ref"_s] = Ref("Medewerker", r.Medewerker);
        else
            o[u"Medewerker"_s] = QJsonValue::Null;
        lijst.push_back(o);
    }
    VoegToe(server, u"Blokkade"_s, lijst);
}

// Makes 300 log lines by calculation instead of from a table. Nothing is random, so apart from the
// times each run gives the same lines, and a test can count on a given id.
void Toegangslog(TNepServer& server)
{
    const char* const gebruikers[] = {"anna", "bram", "mila", "bo", "sanne"};
    const char* const acties[] = {"Ingelogd", "Klantkaart geopend", "Dossier bekeken", "Factuur gemaakt",
                                  "Uitgelogd", "Instellingen gewijzigd", "Inloggen mislukt"};
    // This list and the next are read with the same index as the users, so each user has a fixed
    // device. The last user has neither a device kind nor a name, and the third has a kind but no
    // name.
    const char* const soorten[] = {"Desktop", "Desktop", "iPad", "Desktop", nullptr};
    const char* const namen[] = {"BALIE-PC", "KAMER1-PC", nullptr, "LAPTOP-ANNA", nullptr};
    // Newest first, from a few minutes ago back: nothing is logged ahead of the server's clock.
    const QDateTime nu = Klok::Nu();
    // Drops the seconds before stepping back, so the first line falls on a whole minute, three
    // minutes before the current one.
    QDateTime t(nu.date(), QTime(nu.time().hour(), nu.time().minute()));
    t = t.addSecs(-3 * 60);
    std::vector<QJsonObject> lijst;
    for (int i = 1; i <= 300; ++i) {
        // Since 7 and 5 share no factor, all five users come by in every five lines, in the order
        // 2, 4, 1, 3, 0. The actions do the same in seven lines. Together the pattern repeats
        // after 35 lines, within which each user has each action once.
        const int g = (i * 7) % 5;
        const int a = (i * 3) % 7;
        QString details;
        if (a == 1 || a == 2)
            details = u"Klant %1"_s.arg(500 + i % 40);
        else if (a == 6)
            details = u"Wachtwoord onjuist\r\n(poging %1)"_s.arg(1 + i % 3);
        lijst.push_back({{u"Id"_s, i},
                         {u"Tijdstip"_s, Moment(t)},
                         {u"Gebruiker"_s, S(gebruikers[g])},
                         {u"Actie"_s, S(acties[a])},
                         {u"Details"_s, details.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(details)},
                         {u"ApparaatSoort"_s, OfNull(soorten[g])},
                         {u"ApparaatId"_s, u"dev-%1"_s.arg(g)},
                         {u"ApparaatNaam"_s, OfNull(namen[g])},
                         {u"IpAdres"_s, u"192.168.1.%1"_s.arg(20 + g)}});
        // The gap varies from 17 minutes to a little over 33, so the lines are not evenly spaced.
        // Over all 300 they go back somewhat more than five days. Ids rise while the times fall: 1
        // is the newest line.
        t = t.addSecs(-(17 * 60 + (i % 11) * 97));
    }
    VoegToe(server, u"AuditLog"_s, lijst);
}

} // namespace

namespace {

// The sample's users as the admin's list keeps them; signing in reads
// their two-step method from it.
struct TProefGebruikers {
    // Guards the members below. It is not recursive, so OpNaam and the search in Gebruikers do not
    // take it themselves; whoever calls them must hold it already.
    std::mutex Slot;
    std::vector<QJsonObject> Lijst;
    // The id for the next user that is made through the route. The sample users are numbered from
    // 1 in Gebruikers, so their number has to stay below ten to keep the ids unique.
    int Volgende = 10;
    std::set<QString> Instellen; // reset: set up again at the next sign-in

    // Finds a user by name without regard to case, or gives null. The pointer goes straight into
    // Lijst, so it is valid only while Slot is held and no user is added, as growth may move the
    // rows.
    QJsonObject* OpNaam(const QString& naam)
    {
        for (QJsonObject& o : Lijst)
            if (o.value(u"Gebruikersnaam").toString().compare(naam, Qt::CaseInsensitive) == 0)
                return &o;
        return nullptr;
    }
};
// Keeps a separate user list for each server, so tests with their own server do not see each
// other's changes. It is the way for ProefTweeStap and ProefZetTweeStap to reach the list, since
// they get no more than the server.
TProefPerServer<TProefGebruikers> GGebruikers;

// The admin routes of signing in over the sample's users: only an admin
// may list and change them, and one active admin always stays.
void Gebruikers(TNepServer& server)
{
    using TStaat = TProefGebruikers;
    // Shared between the handlers and the store per server, so the list lives on after this
    // function ends. All of them work on this one object, which lets a change by the admin show at
    // the next sign-in.
    auto s = std::make_shared<TStaat>();
    GGebruikers.Zet(server, s);
    const char* const email[] = {"anna@voetzorg-deproef.nl", "bram@voetzorg-deproef.nl", "", "bo@voetzorg-deproef.nl"};
    int id = 1;
    // Takes over the users a test can sign in with and numbers them from 1. The names must match
    // those used for signing in, because the two-step method is looked up by name.
    for (const TProefGebruiker& u : ProefGegevens().Gebruikers) {
        // Position in the table of mail addresses. There are four of those, so the test i < 4
        // further on keeps a fifth user from reading past its end.
        const int i = id - 1;
        s->Lijst.push_back({{u"Id"_s, id}, {u"Gebruikersnaam"_s, u.Gebruikersnaam}, {u"VolledigeNaam"_s, u.VolledigeNaam},
                            {u"Rol"_s, u.Rol}, {u"MedewerkerId"_s, u.MedewerkerId},
                            {u"MedewerkerNaam"_s, u.VolledigeNaam}, {u"Actief"_s, true},
                            {u"MfaMethode"_s, u.TweeStap ? u"app"_s : QString()}, {u"Email"_s, S(i < 4 ? email[i] : "")}});
        ++id;
    }
    // An inactive user outside the sign-in samples, linked to the former employee 6, so the list
    // has someone who can be made active.
    s->Lijst.push_back({{u"Id"_s, id}, {u"Gebruikersnaam"_s, u"stagiair"_s}, {u"VolledigeNaam"_s, u"Sam Stagiair"_s},
                        {u"Rol"_s, u"medewerker"_s}, {u"MedewerkerId"_s, 6}, {u"MedewerkerNaam"_s, u"Oud Medewerker"_s},
                        {u"Actief"_s, false}, {u"MfaMethode"_s, u""_s}, {u"Email"_s, u""_s}});
    auto fout = [](int status, const QString& tekst) {
        return TNepAntwoord::Fout(status, u"Geweigerd"_s, tekst);
    };
    // Asked at the start of each handler, before the list is locked or the body looked at, so
    // someone without the role gets a 403 and learns nothing about which users exist.
    auto admin = [](const TOpgenomenVerzoek& v) { return ProefRol(v) == u"admin"; };
    const QString nietAdmin = u"Alleen een admin mag gebruikers zien en wijzigen."_s;
    server.Route(u"GET"_s, u"auth/Gebruikers"_s, [s, admin, fout, nietAdmin](const TOpgenomenVerzoek& v) {
        if (!admin(v))
            return fout(403, nietAdmin);
        std::lock_guard slot(s->Slot);
        QJsonArray a;
        for (const QJsonObject& o : s->Lijst)
            a.append(o);
        return TNepAntwoord::Waarde(QJsonDocument(a).toJson(QJsonDocument::Compact));
    });
    // Searches by id for the handlers that change a user; the caller holds Slot, and the pointer
    // has the same limits as that of OpNaam. The return type is written out because a pointer and
    // nullptr in two returns would not deduce to one type.
    auto zoek = [s](int id) -> QJsonObject* {
        for (QJsonObject& o : s->Lijst)
            if (o.value(u"Id").toInt() == id)
                return &o;
        return nullptr;
    };
    // Gives the employee's name for the list, so a row shows a new name when its employee changes.
    // The test on 0 to 6 guards the array, as the id comes straight from the request; outside it
    // the name is a null string.
    auto mwNaam = [](int id) {
        const char* const namen[] = {"", "Anna Admin", "Bram Beheer", "Mila Medewerker", "Bo Balie", "Sanne de Wit",
                                     "Oud Medewerker"};
        return id >= 0 && id <= 6 ? S(namen[id]) : QString();
    };
    // Adds an active user after two checks: the name may not exist yet, compared without regard to
    // case and including inactive users, and the password needs eight characters. With both wrong
    // the caller hears about the name first. The password itself is not kept in the row.
    server.Route(u"POST"_s, u"auth/MaakGebruiker"_s, [s, admin, fout, nietAdmin, mwNaam](const TOpgenomenVerzoek& v) {
        if (!admin(v))
            return fout(403, nietAdmin);
        const QJsonObject b = v.Json();
        const QString naam = b.value(u"Gebruikersnaam").toString();
        // Taken before the search for the name and held until the row is added. Releasing it in
        // between would let two requests at once add the same name.
        std::lock_guard slot(s->Slot);
        for (const QJsonObject& o : s->Lijst)
            if (o.value(u"Gebruikersnaam").toString().compare(naam, Qt::CaseInsensitive) == 0)
                return fout(409, u"Deze gebruikersnaam bestaat al."_s);
        if (b.value(u"Wachtwoord").toString().size() < 8)
            return fout(400, u"Het wachtwoord is te kort."_s);
        const int mw = b.value(u"MedewerkerId").toInt();
        // The counter is raised here, after the checks, so a refused request uses no id. A new
        // user starts without a two-step method or mail address; the address is set through its
        // own route.
        s->Lijst.push_back({{u"Id"_s, s->Volgende++}, {u"Gebruikersnaam"_s, naam},
                            {u"VolledigeNaam"_s, b.value(u"VolledigeNaam").toString()},
                            {u"Rol"_s, b.value(u"Rol").toString()}, {u"MedewerkerId"_s, mw},
                            {u"MedewerkerNaam"_s, mwNaam(mw)}, {u"Actief"_s, true}, {u"MfaMethode"_s, u""_s},
                            {u"Email"_s, u""_s}});
        return TNepAntwoord::Leeg(204);
    });
    // Changes the full name, role, employee and active flag of one user. All checks come before
    // the first assignment, so a refused request leaves the row as it was. The sign-in name is not
    // changed, which matters because Instellen and OpNaam go by that name.
    server.Route(u"POST"_s, u"auth/WijzigGebruiker"_s, [s, admin, fout, nietAdmin, zoek, mwNaam](const TOpgenomenVerzoek& v) {
        if (!admin(v))
            return fout(403, nietAdmin);
        const QJsonObject b = v.Json();
        std::lock_guard slot(s->Slot);
        QJsonObject* o = zoek(b.value(u"Id").toInt());
        if (!o)
            return fout(404, u"Deze gebruiker bestaat niet."_s);
        // What the user would be after the change, read from the request and not from the row. A
        // missing Actief counts as false, so the request has to send the complete state.
        const bool actiefAdmin = b.value(u"Actief").toBool() && b.value(u"Rol").toString() == u"admin";
        int andereAdmins = 0;
        // Counts the active admins apart from this user, compared by address because o points into
        // the same list.
        for (const QJsonObject& a : s->Lijst)
            if (&a != o && a.value(u"Actief").toBool() && a.value(u"Rol").toString() == u"admin")
                ++andereAdmins;
        // Refuses when nobody would be left. If the only admin is switched off or made an
        // employee, actiefAdmin is false and the count is 0, so a 400 follows. Changing just the
        // name of that admin passes, as does demoting one of two.
        if (!actiefAdmin && andereAdmins == 0)
            return fout(400, u"Er moet minstens \u00e9\u00e9n actieve admin blijven."_s);
        const int mw = b.value(u"MedewerkerId").toInt();
        (*o)[u"VolledigeNaam"_s] = b.value(u"VolledigeNaam").toString();
        (*o)[u"Rol"_s] = b.value(u"Rol").toString();
        (*o)[u"MedewerkerId"_s] = mw;
        (*o)[u"MedewerkerNaam"_s] = mwNaam(mw);
        (*o)[u"Actief"_s] = b.value(u"Actief").toBool();
        return TNepAntwoord::Leeg(204);
    });
    // Makes a handler that sets at most one text member of a user. With veld and uit the value
    // comes from the request, with veld alone it is the fixed waarde, and without veld the handler
    // merely checks the role and the user.
    auto zet = [s, admin, fout, nietAdmin, zoek](const char* veld, const char* uit, const QString& waarde) {
        // Copies everything it captures, because the handler is called long after zet has
        // returned. For veld and uit that copies a pointer, so callers must pass string literals
        // or other text that stays in place.
        return [=](const TOpgenomenVerzoek& v) {
            if (!admin(v))
                return fout(403, nietAdmin);
            const QJsonObject b = v.Json();
            std::lock_guard slot(s->Slot);
            QJsonObject* o = zoek(b.value(u"Id").toInt());
            if (!o)
                return fout(404, u"Deze gebruiker bestaat niet."_s);
            if (veld)
                (*o)[S(veld)] = uit ? b.value(S(uit)).toString() : waarde;
            return TNepAntwoord::Leeg(204);
        };
    };
    server.Route(u"POST"_s, u"auth/ZetGebruikerEmail"_s, zet("Email", "Email", {}));
    // With both names null this answers 204 for a known user and 404 for an unknown one, and
    // changes nothing in the list.
    server.Route(u"POST"_s, u"auth/ResetWachtwoord"_s, zet(nullptr, nullptr, {}));
    // the user sets two-step verification up again at the next sign-in
    server.Route(u"POST"_s, u"auth/ResetMfa"_s, [s, admin, fout, nietAdmin, zoek](const TOpgenomenVerzoek& v) {
        if (!admin(v))
            return fout(403, nietAdmin);
        // One lock covers both the row and the set of names, so a sign-in cannot see the method
        // cleared while the name is not yet marked.
        std::lock_guard slot(s->Slot);
        QJsonObject* o = zoek(v.Json().value(u"Id").toInt());
        if (!o)
            return fout(404, u"Deze gebruiker bestaat niet."_s);
        (*o)[u"MfaMethode"_s] = QString();
        // Stored in lower case, the form in which ProefTweeStap and ProefZetTweeStap look it up.
        // From here on ProefTweeStap answers instellen for this user, whatever the row says, until
        // a finished method is set.
        s->Instellen.insert(o->value(u"Gebruikersnaam").toString().toLower());
        return TNepAntwoord::Leeg(204);
    });
}

// Two intake forms over the sample treatments; the second belongs to the
// diabetic treatments and to one that is no longer offered.
void Intake(TNepServer& server)
{
    // Builds a form row. The treatments it belongs to are one text with ids separated by commas,
    // or null, as for the first form, which is given to new clients automatically.
    auto form = [](int id, const char* naam, const char* inleiding, bool autom, const char* ids, int volgorde) {
        return QJsonObject{{u"Id"_s, id}, {u"Naam"_s, S(naam)}, {u"Inleiding"_s, OfNull(inleiding)},
                           {u"Actief"_s, true}, {u"AutomatischNieuweKlant"_s, autom},
                           {u"BehandelingIds"_s, OfNull(ids)}, {u"Volgorde"_s, volgorde}};
    };
    // Replaces the whole set, unlike VoegToe, so forms that were there before are gone. The ids in
    // the second form count from 401 in the table of Behandelingen: 402 is its second row and 413
    // its thirteenth.
    server.ZetEntiteiten(u"IntakeFormulier"_s,
                         {form(1, "Intake nieuwe cli\u00ebnt", "Fijn dat u komt. Vul deze vragen thuis in.", true,
                               nullptr, 10),
                          form(2, "Diabetische voet", nullptr, false, "402,403,404,413", 20)});
    struct TVraag {
        int Formulier;
        const char* Tekst;
        const char* Soort;
        // The choices of a question in one text, separated by line breaks; null for the kinds that
        // have none.
        const char* Opties;
        bool Verplicht;
        const char* Toelichting;
    };
    const TVraag vragen[] = {
        {1, "Uw klachten", "kop", nullptr, false, nullptr},
        {1, "Wat is de reden van uw bezoek?", "tekst", nullptr, true, "Bijvoorbeeld: eelt, pijnlijke nagel"},
        {1, "Hoeveel pijn heeft u?", "schaal", nullptr, false, nullptr},
        {1, "Gebruikt u bloedverdunners?", "janee", nullptr, true, nullptr},
        {1, "Welke schoenen draagt u meestal?", "keuze", "Gewone schoenen\r\nSteunzolen\r\nOrthopedisch", false,
         nullptr},
        {2, "Sinds wanneer heeft u diabetes?", "open", nullptr, true, nullptr},
        {2, "Welke klachten heeft u?", "meerkeuze", "Tintelingen\r\nGevoelloosheid\r\nWondjes", false, nullptr},
        {2, "Wie is uw behandelaar?", "open", nullptr, false, "Huisarts, internist of praktijkondersteuner"},
    };
    std::vector<QJsonObject> lijst;
    int id = 1;
    int vorige = 0, volgorde = 0;
    for (const TVraag& v : vragen) {
        // Numbers the questions per form by comparing with the form of the previous row: the first
        // five get 10 to 50, then the count starts again at 10 for form 2. This needs the table to
        // stay grouped by form; a question of form 1 at the end would get 10 once more.
        volgorde = v.Formulier == vorige ? volgorde + 10 : 10;
        vorige = v.Formulier;
        lijst.push_back({{u"Id"_s, id++}, {u"Formulier@xdata.ref"_s, QStringLiteral("IntakeFormulier(%1)").arg(v.Formulier)},
                         {u"Volgorde"_s, volgorde}, {u"Tekst"_s, S(v.Tekst)}, {u"Soort"_s, S(v.Soort)},
                         {u"Opties"_s, OfNull(v.Opties)}, {u"Verplicht"_s, v.Verplicht},
                         {u"Toelichting"_s, OfNull(v.Toelichting)}});
    }
    // Replaces the questions together with the forms above, so no question is left that refers to
    // a form from before.
    server.ZetEntiteiten(u"IntakeVraag"_s, lijst);
}

} // namespace

// Fills one server with everything above. Call it after the areas whose rows it builds on: VulAan
// only completes rows that exist, and Rekeningen can only keep the ids of accounts that are
// already stored. Where both have a row with the same id, the earlier one stays.
void ProefInstellingen(TNepServer& server)
{
    Gebruikers(server);
    Intake(server);
    BtwTarieven(server);
    Verzekeraars(server);
    Categorieen(server);
    Klantgroepen(server);
    Behandelingen(server);
    // Has to come before Kostensoorten, which looks up the account ids found here. In the other
    // order the cost types would refer to the planned ids, even for accounts that have kept
    // another one.
    Rekeningen(server);
    PraktijkInstellingen(server);
    WebsiteAfbeeldingen(server);
    PinTerminals(server);
    MailFooters(server);
    FactuurVoorbeeld(server);
    Kostensoorten(server);
    Artikelgroepen(server);
    Leveranciers(server);
    Kamers(server);
    Medewerkers(server);
    Werktijden(server);
    Wkkgz(server);
    Kortingen(server);
    VasteLasten(server);
    Blokkades(server);
    Toegangslog(server);
}

// Makes the page available outside, as the function that draws it is in the unnamed namespace and
// cannot be called from elsewhere.
QByteArray ProefVoorbeeldFactuurPdf()
{
    return VoorbeeldFactuurPdf();
}

// Tells which two-step method a user has on this server. No value means that the server has no
// user list or that the name is not in it, which is different from a user whose method is empty.
// Names are compared without regard to case.
std::optional<QString> ProefTweeStap(const TNepServer& server, const QString& gebruikersnaam)
{
    const std::shared_ptr<TProefGebruikers> s = GGebruikers.Van(server);
    if (!s)
        return std::nullopt;
    std::lock_guard slot(s->Slot);
    // Looked at before the row, because a reset also clears the method there: reading the row
    // first would make the user look like one without two-step verification.
    if (s->Instellen.count(gebruikersnaam.toLower()))
        return u"instellen"_s;
    const QJsonObject* o = s->OpNaam(gebruikersnaam);
    if (!o)
        return std::nullopt;
    return o->value(u"MfaMethode").toString();
}

// Records the method a user has chosen, so later calls of ProefTweeStap and the admin's list show
// it. Without a user list for the server it does nothing, and an unknown name adds no user.
void ProefZetTweeStap(const TNepServer& server, const QString& gebruikersnaam, const QString& methode)
{
    const std::shared_ptr<TProefGebruikers> s = GGebruikers.Van(server);
    if (!s)
        return;
    std::lock_guard slot(s->Slot);
    if (QJsonObject* o = s->OpNaam(gebruikersnaam))
        (*o)[u"MfaMethode"_s] = methode;
    // A method ending in -nw is stored in the row but leaves the user marked, so ProefTweeStap
    // keeps answering instellen. Another method ends the set-up and removes the mark; erasing a
    // name that was not marked has no effect.
    if (!methode.endsWith(u"-nw"))
        s->Instellen.erase(gebruikersnaam.toLower());
}
