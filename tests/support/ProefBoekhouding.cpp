#include "ProefGebieden.h"


#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

// Sample data of this area on the sample practice: a small chart of
// accounts and journal posts of every source, each post in balance.
void ProefBoekhouding(TNepServer& server)
{
    struct TRek {
        int Id;
        const char* Nummer;
        const char* Naam;
        const char* Soort;
    };
    const TRek rekeningen[] = {
        {10, "1000", "Kas", "rsActiva"},          {11, "1100", "Bank", "rsActiva"},
        {13, "1300", "Debiteuren", "rsActiva"},   {15, "0200", "Inventaris", "rsActiva"},
        {16, "1600", "Crediteuren", "rsPassiva"}, {17, "1500", "Af te dragen btw", "rsPassiva"},
        {18, "0500", "Eigen vermogen", "rsPassiva"}, {80, "8000", "Omzet behandelingen", "rsOmzet"},
        {81, "8100", "Omzet producten", "rsOmzet"}, {40, "4100", "Huur", "rsKosten"},
        {41, "4200", "Inkoop materialen", "rsKosten"}, {42, "4300", "Reiskosten", "rsKosten"},
    };
    std::vector<QJsonObject> rek;
    for (const auto& r : rekeningen)
        rek.push_back({{QStringLiteral("Id"), r.Id},
                       {QStringLiteral("Nummer"), QString::fromUtf8(r.Nummer)},
                       {QStringLiteral("Naam"), QString::fromUtf8(r.Naam)},
                       {QStringLiteral("Soort"), QString::fromUtf8(r.Soort)},
                       {QStringLiteral("Actief"), true}});
    server.ZetEntiteiten(QStringLiteral("Grootboekrekening"), rek);

    // Per source: boekstuk prefix, description, debit account, credit
    // account, amount, VAT percentage.
    struct TSoort {
        const char* Bron;
        const char* Prefix;
        const char* Omschrijving;
        int Debet;
        int Credit;
        double Bedrag;
        double Btw;
    };
    const TSoort soorten[] = {
        {"jbVerkoopfactuur", "F", "Factuur behandeling", 13, 80, 48.5, 9},
        {"jbBetaling", "B", "Betaling pin", 11, 13, 48.5, 0},
        {"jbInkoopfactuur", "I", "Inkoop verbandmiddelen", 41, 16, 121.0, 21},
        {"jbInkoopbetaling", "IB", "Betaling leverancier", 16, 11, 121.0, 0},
        {"jbInkoopboeking", "IK", "Kassabon materialen", 41, 10, 18.95, 21},
        {"jbBankmutatie", "BM", "Huur praktijkruimte", 40, 11, 650.0, 0},
        {"jbMemoriaal", "MEM", "Correctie kas", 10, 81, 12.5, 21},
        {"jbProRata", "PR", "Pro-rata correctie", 42, 17, 35.4, 0},
    };
    const QDate begin(QDate::currentDate().year(), 1, 1);
    std::vector<QJsonObject> posten;
    std::vector<QJsonObject> regels;
    posten.push_back({{QStringLiteral("Id"), 1},
                      {QStringLiteral("Datum"), begin.toString(Qt::ISODate)},
                      {QStringLiteral("Boekstuk"), QStringLiteral("BEGIN")},
                      {QStringLiteral("Omschrijving"), QStringLiteral("Openingsbalans")},
                      {QStringLiteral("Bron"), QStringLiteral("jbBeginbalans")},
                      {QStringLiteral("Gebruiker"), QStringLiteral("Ans de Vries")}});
    auto regel = [&regels](int post, int rekening, double debet, double credit, const QString& oms, double btw) {
        regels.push_back({{QStringLiteral("Id"), int(regels.size()) + 1},
                          {QStringLiteral("Journaalpost@xdata.ref"), QStringLiteral("Journaalpost(%1)").arg(post)},
                          {QStringLiteral("Rekening@xdata.ref"), QStringLiteral("Grootboekrekening(%1)").arg(rekening)},
                          {QStringLiteral("Debet"), debet},
                          {QStringLiteral("Credit"), credit},
                          {QStringLiteral("Omschrijving"), oms},
                          {QStringLiteral("BtwPercentage"), btw}});
    };
    regel(1, 11, 5000, 0, QStringLiteral("Bank"), 0);
    regel(1, 15, 2500, 0, QStringLiteral("Inventaris"), 0);
    regel(1, 18, 0, 7500, QStringLiteral("Eigen vermogen"), 0);
    int id = 2;
    for (int week = 0; week < 10; ++week)
        for (const auto& s : soorten) {
            const QDate dag = begin.addDays(3 + week * 7 + int(&s - soorten) % 5);
            const QString oms = QString::fromUtf8(s.Omschrijving);
            posten.push_back({{QStringLiteral("Id"), id},
                              {QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                              {QStringLiteral("Boekstuk"),
                               QStringLiteral("%1%2-%3").arg(QString::fromUtf8(s.Prefix)).arg(dag.year()).arg(
                                   week + 1, 3, 10, QLatin1Char('0'))},
                              {QStringLiteral("Omschrijving"), oms},
                              {QStringLiteral("Bron"), QString::fromUtf8(s.Bron)},
                              {QStringLiteral("Gebruiker"), week % 2 ? QStringLiteral("Ans de Vries")
                                                                     : QStringLiteral("Systeem")}});
            regel(id, s.Debet, s.Bedrag, 0, oms, s.Btw);
            regel(id, s.Credit, 0, s.Bedrag, oms, 0);
            ++id;
        }
    // Balances worked out from the lines, so the balance sheet closes.
    QJsonArray saldi;
    for (const auto& r : rekeningen) {
        double debet = 0, credit = 0;
        for (const auto& l : regels)
            if (l.value(QStringLiteral("Rekening@xdata.ref")).toString()
                == QStringLiteral("Grootboekrekening(%1)").arg(r.Id)) {
                debet += l.value(QStringLiteral("Debet")).toDouble();
                credit += l.value(QStringLiteral("Credit")).toDouble();
            }
        const QString soort = QString::fromUtf8(r.Soort).mid(2).toLower();
        saldi.append(QJsonObject{{QStringLiteral("RekeningId"), r.Id},
                                 {QStringLiteral("Nummer"), QString::fromUtf8(r.Nummer)},
                                 {QStringLiteral("Naam"), QString::fromUtf8(r.Naam)},
                                 {QStringLiteral("Soort"), soort},
                                 {QStringLiteral("BeginSaldo"), 0},
                                 {QStringLiteral("Debet"), qRound64(debet * 100) / 100.0},
                                 {QStringLiteral("Credit"), qRound64(credit * 100) / 100.0},
                                 {QStringLiteral("EindSaldo"), qRound64((debet - credit) * 100) / 100.0}});
    }
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("grootboek/Saldi"),
                    TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("value"), saldi}}).toJson()));
    // A ledger card: the account's movements with the running balance.
    const auto alleRegels = regels;
    const auto allePosten = posten;
    server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/Mutaties"), [alleRegels, allePosten](const TOpgenomenVerzoek& v) {
        const QString ref = QStringLiteral("Grootboekrekening(%1)").arg(v.QueryWaarde(QStringLiteral("RekeningId")));
        QJsonArray uit;
        double saldo = 0;
        for (const auto& l : alleRegels) {
            if (l.value(QStringLiteral("Rekening@xdata.ref")).toString() != ref)
                continue;
            const QString postRef = l.value(QStringLiteral("Journaalpost@xdata.ref")).toString();
            const int postId = postRef.mid(13, postRef.size() - 14).toInt();
            QJsonObject post;
            for (const auto& p : allePosten)
                if (p.value(QStringLiteral("Id")).toInt() == postId)
                    post = p;
            const double d = l.value(QStringLiteral("Debet")).toDouble();
            const double c = l.value(QStringLiteral("Credit")).toDouble();
            saldo += d - c;
            uit.append(QJsonObject{{QStringLiteral("JournaalpostId"), postId},
                                   {QStringLiteral("Datum"), post.value(QStringLiteral("Datum")).toString() + QStringLiteral("T00:00:00")},
                                   {QStringLiteral("Boekstuk"), post.value(QStringLiteral("Boekstuk"))},
                                   {QStringLiteral("Omschrijving"), l.value(QStringLiteral("Omschrijving"))},
                                   {QStringLiteral("Bron"), post.value(QStringLiteral("Bron")).toString().mid(2).toLower()},
                                   {QStringLiteral("Debet"), d},
                                   {QStringLiteral("Credit"), c},
                                   {QStringLiteral("Saldo"), qRound64(saldo * 100) / 100.0}});
        }
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("value"), uit}}).toJson());
    });
    server.ZetEntiteiten(QStringLiteral("Journaalpost"), posten);
    server.ZetEntiteiten(QStringLiteral("JournaalRegel"), regels);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("grootboek/VerwerkAlles"),
                    TNepAntwoord::Json(200, R"J({"Aangemaakt":0,"Verwijderd":0,"Overgeslagen":81,"Meldingen":""})J"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("grootboek/HerboekPeriode"),
                    TNepAntwoord::Json(200, R"J({"Aangemaakt":70,"Verwijderd":70,"Overgeslagen":0,"Meldingen":""})J"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("grootboek/BoekMemoriaal"), TNepAntwoord::Waarde("9001"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("grootboek/VerwijderPost"), TNepAntwoord::Leeg());

    // Purchases for the export, alongside the purchase posts above: the
    // supplier invoices of mixed use, the till receipts fully taxed.
    std::vector<QJsonObject> inkopen;
    for (int week = 0; week < 10; ++week) {
        const QDate factuur = begin.addDays(3 + week * 7 + 2);
        const QDate bon = begin.addDays(3 + week * 7 + 4);
        inkopen.push_back({{QStringLiteral("Id"), 2 * week + 1},
                           {QStringLiteral("Datum"), factuur.toString(Qt::ISODate)},
                           {QStringLiteral("Leverancier"), QStringLiteral("Pedi-Groothandel Nederland")},
                           {QStringLiteral("Omschrijving"), QStringLiteral("Inkoop verbandmiddelen")},
                           {QStringLiteral("BedragExclBtw"), 100.0},
                           {QStringLiteral("BtwBedrag"), 21.0},
                           {QStringLiteral("AftrekType"), QStringLiteral("atGemengd")},
                           {QStringLiteral("Referentie"), QStringLiteral("PG-%1").arg(4100 + week)}});
        inkopen.push_back({{QStringLiteral("Id"), 2 * week + 2},
                           {QStringLiteral("Datum"), bon.toString(Qt::ISODate)},
                           {QStringLiteral("Leverancier"), QStringLiteral("Bouwmarkt")},
                           {QStringLiteral("Omschrijving"), QStringLiteral("Kassabon materialen")},
                           {QStringLiteral("BedragExclBtw"), 15.66},
                           {QStringLiteral("BtwBedrag"), 3.29},
                           {QStringLiteral("AftrekType"), QStringLiteral("atGemengd")},
                           {QStringLiteral("Referentie"), QJsonValue()}});
    }
    server.ZetEntiteiten(QStringLiteral("InkoopBoeking"), inkopen);

    // The VAT return, worked out in cents: taxed turnover 445,00 with 40,00
    // VAT, exempt turnover 1.780,00, so 20 % pro-rata; mixed input VAT
    // 242,90 from the purchases above, of which the percentage is deductible.
    server.Route(QStringLiteral("GET"), QStringLiteral("rapporten/BtwAangifte"), [](const TOpgenomenVerzoek& v) {
        const qint64 belast = 44500, vrij = 178000, btw = 4000, voorBelast = 3000, voorVrij = 1250, gemengd = 24290;
        const int berekend = int((belast * 100 + (belast + vrij) / 2) / (belast + vrij));
        const int handmatig = v.QueryWaarde(QStringLiteral("HandmatigProRata")).toInt();
        const int gebruikt = handmatig > 0 && handmatig <= 100 ? handmatig : berekend;
        const qint64 aftrekbaar = (gemengd * gebruikt + 50) / 100;
        const qint64 totaal = voorBelast + aftrekbaar;
        auto e = [](qint64 centen) { return centen / 100.0; };
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{
                                                         {QStringLiteral("VerschuldigdeBtw"), e(btw)},
                                                         {QStringLiteral("OmzetBelastExcl"), e(belast)},
                                                         {QStringLiteral("OmzetVrijgesteldExcl"), e(vrij)},
                                                         {QStringLiteral("ProRataPercentage"), gebruikt},
                                                         {QStringLiteral("ProRataBerekend"), berekend},
                                                         {QStringLiteral("VoorbelastingBelast"), e(voorBelast)},
                                                         {QStringLiteral("VoorbelastingVrijgesteld"), e(voorVrij)},
                                                         {QStringLiteral("VoorbelastingGemengd"), e(gemengd)},
                                                         {QStringLiteral("VoorbelastingGemengdAftrekbaar"), e(aftrekbaar)},
                                                         {QStringLiteral("TotaalAftrekbaar"), e(totaal)},
                                                         {QStringLiteral("TeBetalen"), e(btw - totaal)}})
                                           .toJson(QJsonDocument::Compact));
    });

    // The checkout's sample invoices carry only a total; give each one line
    // of that amount so the export has invoice lines, at 0, 9 and 21 % VAT.
    std::vector<QJsonObject> facturen = server.Entiteiten(QStringLiteral("Factuur"));
    for (auto& f : facturen) {
        if (f.contains(QStringLiteral("Regels")))
            continue;
        const int fid = f.value(QStringLiteral("Id")).toInt();
        static const struct {
            const char* Omschrijving;
            double Btw;
        } soorten[] = {{"Medische pedicure", 0}, {"Voetcr\xc3\xa8me 75 ml", 9}, {"Cosmetische pedicure", 21}};
        const auto& s = soorten[fid % 3];
        f[QStringLiteral("Regels")] = QJsonArray{QJsonObject{{QStringLiteral("Id"), fid * 10},
                                                             {QStringLiteral("Omschrijving"), QString::fromUtf8(s.Omschrijving)},
                                                             {QStringLiteral("Aantal"), 1},
                                                             {QStringLiteral("Stuksprijs"), f.value(QStringLiteral("Totaal"))},
                                                             {QStringLiteral("BtwPercentage"), s.Btw}}};
    }
    server.ZetEntiteiten(QStringLiteral("Factuur"), facturen);

    // What the printed return heads with, unless the practice has its own.
    server.ZetTekstSleutel(QStringLiteral("Instelling"), QStringLiteral("Sleutel"));
    std::vector<QJsonObject> instellingen = server.Entiteiten(QStringLiteral("Instelling"));
    for (const auto& [sleutel, waarde] : {std::pair{"PraktijkNaam", "Voetzorgpraktijk De Linde"},
                                          std::pair{"KvkNummer", "81234567"},
                                          std::pair{"BtwNummer", "NL862345678B01"}}) {
        bool er = false;
        for (const auto& i : instellingen)
            er = er || i.value(QStringLiteral("Sleutel")).toString().compare(QLatin1String(sleutel), Qt::CaseInsensitive) == 0;
        if (!er)
            instellingen.push_back({{QStringLiteral("Sleutel"), QLatin1String(sleutel)},
                                    {QStringLiteral("Waarde"), QLatin1String(waarde)}});
    }
    server.ZetEntiteiten(QStringLiteral("Instelling"), instellingen);

    // Pro-rata over the same sample turnover as the VAT return: 445,00 taxed
    // and 1.780,00 exempt, 20 % computed (rounded up); mixed input VAT
    // 242,90, of which 35,40 is already corrected.
    server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/ProRata"), [](const TOpgenomenVerzoek& v) {
        const qint64 belast = 44500, vrij = 178000, direct = 3000, algemeen = 24290, gecorrigeerd = 3540, btw = 4000;
        const int berekend = int((belast * 100 + belast + vrij - 1) / (belast + vrij));
        const int handmatig = v.QueryWaarde(QStringLiteral("HandmatigPercentage")).toInt();
        const int gebruikt = handmatig != 0 ? handmatig : berekend;
        const qint64 niet = (algemeen * (100 - gebruikt) + 50) / 100;
        const qint64 aftrekbaar = direct + algemeen - niet;
        auto e = [](qint64 centen) { return centen / 100.0; };
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{
                                                         {QStringLiteral("OmzetVrijgesteld"), e(vrij)},
                                                         {QStringLiteral("OmzetBelast"), e(belast)},
                                                         {QStringLiteral("PercentageBerekend"), berekend},
                                                         {QStringLiteral("PercentageGebruikt"), gebruikt},
                                                         {QStringLiteral("VoorbelastingBelast"), e(direct)},
                                                         {QStringLiteral("VoorbelastingAlgemeen"), e(algemeen)},
                                                         {QStringLiteral("NietAftrekbaar"), e(niet)},
                                                         {QStringLiteral("ReedsGecorrigeerd"), e(gecorrigeerd)},
                                                         {QStringLiteral("TeBoeken"), e(niet - gecorrigeerd)},
                                                         {QStringLiteral("VerschuldigdeBtw"), e(btw)},
                                                         {QStringLiteral("TeBetalen"), e(btw - aftrekbaar)}})
                                           .toJson(QJsonDocument::Compact));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("grootboek/BoekProRata"), [](const TOpgenomenVerzoek&) {
        return TNepAntwoord::Waarde(R"("Pro-rata-correctie geboekt.")");
    });
    // A small audit file: the header, one account and one transaction.
    server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/Auditfile"), [](const TOpgenomenVerzoek& v) {
        const QString van = v.QueryWaarde(QStringLiteral("VanDatum")).left(10);
        const QString tot = v.QueryWaarde(QStringLiteral("TotDatum")).left(10);
        const QString xml =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<auditfile xmlns=\"http://www.auditfiles.nl/XAF/3.2\">\n"
                           " <header><fiscalYear>%3</fiscalYear><startDate>%1</startDate><endDate>%2</endDate>"
                           "<curCode>EUR</curCode><softwareDesc>Kravelin</softwareDesc></header>\n"
                           " <company><companyName>Voetzorgpraktijk De Linde</companyName>\n"
                           "  <generalLedger><ledgerAccount><accID>1000</accID><accDesc>Kas</accDesc>"
                           "<accTp>B</accTp></ledgerAccount></generalLedger>\n"
                           " </company>\n</auditfile>\n")
                .arg(van, tot, van.left(4));
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("Xml"), xml},
                                                                 {QStringLiteral("Meldingen"), QString()},
                                                                 {QStringLiteral("AantalBoekingen"), 80},
                                                                 {QStringLiteral("AantalRegels"), 212},
                                                                 {QStringLiteral("AantalRelaties"), 14},
                                                                 {QStringLiteral("TotaalDebet"), 18452.35},
                                                                 {QStringLiteral("TotaalCredit"), 18452.35},
                                                                 {QStringLiteral("BeginDebet"), 4200},
                                                                 {QStringLiteral("BeginCredit"), 4200}})
                                           .toJson(QJsonDocument::Compact));
    });
}
