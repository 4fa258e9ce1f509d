// The sample practice as a person trying the program sees it: the areas'
// sample files together must not contradict each other.
#include "ProefGebieden.h"
#include "ProefIngelogd.h"
#include "ProefPraktijk.h"
#include "ProefVreemdeNamen.h"
#include "TestOmgeving.h"
#include "uAgendaData.h"
#include "uBankData.h"
#include "uBoekhoudData.h"
#include "uClientSession.h"
#include "uDatum.h"
#include "uKlok.h"
#include "uNakijken.h"
#include "uFactuurData.h"
#include "uFout.h"
#include "uHttp.h"
#include "uInkoopBewerkData.h"
#include "uInkoopData.h"
#include "uKantoorData.h"
#include "uPraktijkData.h"
#include "uPrijsData.h"
#include "uRiabDefinitie.h"
#include "uServiceInterfacesAgenda.h"
#include "uServiceInterfacesFactuur.h"
#include "uServiceInterfacesInkoop.h"
#include "uServiceInterfacesStart.h"
#include "uVoorraadData.h"
#include "uKlantData.h"
#include "uServiceInterfacesKlant.h"
#include "uVerzamelData.h"
#include "uEntitiesAgenda.h"
#include "uEntitiesInkoop.h"
#include "uEntitiesOverig.h"
#include "uZorgData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

std::set<int> Ids(const std::vector<QJsonObject>& lijst)
{
    std::set<int> ids;
    for (const QJsonObject& o : lijst)
        ids.insert(o.value(QStringLiteral("Id")).toInt());
    return ids;
}

// A list's records by one of their members.
template <class T, class K>
std::map<K, T> OpSleutel(const std::vector<T>& lijst, K T::*lid)
{
    std::map<K, T> uit;
    for (const T& r : lijst)
        uit[r.*lid] = r;
    return uit;
}

int RefId(const QJsonObject& o, const QString& veld)
{
    const QString ref = o.value(veld).toString();
    const qsizetype open = ref.indexOf(u'(');
    return open < 0 ? 0 : ref.mid(open + 1, ref.size() - open - 2).toInt();
}

// A POST of a JSON body straight to the sample server, as a second user's
// program sends it at the same time.
THttpAntwoord PostJson(const TNepServer& server, const QString& pad, const QJsonObject& in)
{
    THttpVerzoek v;
    v.Verb = THttpVerb::Post;
    v.ZetKop(u"Content-Type"_s, u"application/json"_s);
    v.Url = server.BasisUrl() + u'/' + pad;
    v.Inhoud = QJsonDocument(in).toJson(QJsonDocument::Compact);
    return THttpClient::Voer(v);
}

// The supplier invoices' ids by their number (till receipts have none).
std::map<QString, int> InkoopIdsOpNummer(const TNepServer& server)
{
    std::map<QString, int> idVan;
    for (const QJsonObject& f : server.Entiteiten(u"InkoopFactuur"_s))
        if (!f.value(u"Factuurnummer"_s).toString().isEmpty())
            idVan[f.value(u"Factuurnummer"_s).toString()] = f.value(u"Id"_s).toInt();
    return idVan;
}

// The refusal a service call ended with: the server's message.
QString Weigering(const std::function<void()>& aanroep)
{
    try {
        aanroep();
    } catch (const EKvlFout& e) {
        return e.Bericht().split(u"\r\n"_s).last();
    }
    return QString();
}

TEST(ProefGegevens, OneChartOfAccountsThatEveryReferenceFinds)
{
    TNepServer server;
    ProefGebieden(server);
    const auto rekeningen = server.Entiteiten(QStringLiteral("Grootboekrekening"));
    std::set<QString> nummers;
    for (const QJsonObject& r : rekeningen)
        EXPECT_TRUE(nummers.insert(r.value(QStringLiteral("Nummer")).toString()).second)
            << r.value(QStringLiteral("Nummer")).toString().toStdString() << " staat twee keer in het schema";
    // the settings' chart (with roles) and the journal's accounts are one
    const auto kas = std::find_if(rekeningen.begin(), rekeningen.end(), [](const QJsonObject& r) {
        return r.value(QStringLiteral("Nummer")).toString() == QStringLiteral("1000");
    });
    ASSERT_NE(kas, rekeningen.end());
    EXPECT_EQ(kas->value(QStringLiteral("Id")).toInt(), 10);
    EXPECT_EQ(kas->value(QStringLiteral("Rol")).toString(), QStringLiteral("kas"));

    const std::set<int> ids = Ids(rekeningen);
    for (const QJsonObject& l : server.Entiteiten(QStringLiteral("JournaalRegel")))
        EXPECT_TRUE(ids.count(RefId(l, QStringLiteral("Rekening@xdata.ref"))));
    for (const QJsonObject& k : server.Entiteiten(QStringLiteral("Kostensoort")))
        if (k.contains(QStringLiteral("Grootboekrekening@xdata.ref"))) {
            EXPECT_TRUE(ids.count(RefId(k, QStringLiteral("Grootboekrekening@xdata.ref"))));
        }
}

// The settings, the mail footer and the branches tell of the one practice
// the server signs in to: Voetzorg De Proef, in Epe and Heerde.
TEST(ProefGegevens, OnePracticeWithItsBranchesInEpeAndHeerde)
{
    TNepServer server;
    ProefGebieden(server);
    EXPECT_EQ(TProefGegevens().PraktijkNaam, QStringLiteral("Voetzorg De Proef"));
    std::map<QString, QString> instelling;
    for (const QJsonObject& i : server.Entiteiten(QStringLiteral("Instelling")))
        instelling[i.value(QStringLiteral("Sleutel")).toString()] = i.value(QStringLiteral("Waarde")).toString();
    const struct {
        const char* Sleutel;
        const char* Waarde;
    } gevallen[] = {{"PraktijkNaam", "Voetzorg De Proef"},
                    {"PraktijkAdres", "Hoofdstraat 12"},
                    {"PraktijkPostcodePlaats", "8162 AB Epe"},
                    {"PraktijkTelefoon", "0578-612345"},
                    {"PraktijkEmail", "praktijk@voetzorg-deproef.nl"}};
    for (const auto& g : gevallen)
        EXPECT_EQ(instelling[QString::fromUtf8(g.Sleutel)], QString::fromUtf8(g.Waarde)) << g.Sleutel;

    std::map<int, QJsonObject> vestigingen;
    std::set<QString> plaatsen;
    for (const QJsonObject& v : server.Entiteiten(QStringLiteral("Vestiging"))) {
        vestigingen[v.value(QStringLiteral("Id")).toInt()] = v;
        if (v.value(QStringLiteral("Actief")).toBool())
            plaatsen.insert(v.value(QStringLiteral("Plaats")).toString());
    }
    EXPECT_EQ(plaatsen, (std::set<QString>{QStringLiteral("Epe"), QStringLiteral("Heerde")}));
    // the main branch is the practice's own address
    EXPECT_EQ(vestigingen[1].value(QStringLiteral("Adres")).toString(), QStringLiteral("Hoofdstraat 12"));
    EXPECT_EQ(vestigingen[1].value(QStringLiteral("Postcode")).toString(), QStringLiteral("8162 AB"));

    // the client groups are the practice's neighbours, each once
    std::set<QString> groepen;
    for (const QJsonObject& g : server.Entiteiten(QStringLiteral("KlantGroep"))) {
        EXPECT_TRUE(groepen.insert(g.value(QStringLiteral("Naam")).toString()).second)
            << g.value(QStringLiteral("Naam")).toString().toStdString() << " staat twee keer in de klantgroepen";
        const QString plaats = g.value(QStringLiteral("PostcodePlaats")).toString().section(u' ', 2);
        EXPECT_TRUE((QStringList{u"Epe"_s, u"Heerde"_s, u"Vaassen"_s}).contains(plaats)) << plaats.toStdString();
    }
    EXPECT_GE(groepen.size(), 3u);

    const auto footers = server.Entiteiten(QStringLiteral("MailFooter"));
    ASSERT_FALSE(footers.empty());
    const QByteArray html = QByteArray::fromBase64(footers.front().value(QStringLiteral("Html")).toString().toLatin1());
    EXPECT_TRUE(html.contains("<b>Voetzorg De Proef</b><br>Hoofdstraat 12, 8162 AB Epe")) << html.constData();
}

qint64 Centen(const QJsonValue& v) { return qRound64(v.toDouble() * 100); }

// In ten-thousandths of a euro, as the invoice's own total is kept.
qint64 Tienduizendsten(const QJsonValue& v) { return qRound64(v.toDouble() * 10000); }

// Every invoice's amounts are its lines', with the VAT taken out of the
// prices per rate, and its status follows from its payments, the credits of
// it and its due date. Answers the invoices by number.
std::map<QString, QJsonObject> ControleerFacturen(TNepServer& server)
{
    const QDate vandaag = Klok::Vandaag();
    std::map<int, std::vector<QJsonObject>> regels;
    for (const QJsonObject& r : server.Entiteiten(QStringLiteral("FactuurRegel")))
        regels[r.value(QStringLiteral("Factuur")).toObject().value(QStringLiteral("Id")).toInt()].push_back(r);
    // A credit names what it credits: "Creditering <number>" as its remark
    // or "Creditering factuur <number>" as its line.
    std::map<QString, qint64> gecrediteerd; // number -> ten-thousandths taken off
    for (const QJsonObject& f : server.Entiteiten(QStringLiteral("Factuur"))) {
        if (f.value(QStringLiteral("Status")).toString() != QStringLiteral("fsCredit"))
            continue;
        QString van = f.value(QStringLiteral("Opmerking")).toString();
        van = van.startsWith(u"Creditering "_s) ? van.mid(12) : QString();
        qint64 som = 0;
        for (const QJsonObject& r : regels[f.value(QStringLiteral("Id")).toInt()]) {
            som += qRound64(r.value(QStringLiteral("Aantal")).toDouble() * r.value(QStringLiteral("Stuksprijs")).toDouble() * 10000);
            if (const QString o = r.value(QStringLiteral("Omschrijving")).toString(); o.startsWith(u"Creditering factuur "_s))
                van = o.mid(20);
        }
        gecrediteerd[van] -= som;
    }
    std::map<int, qint64> betaald;
    for (const QJsonObject& b : server.Entiteiten(QStringLiteral("Betaling"))) {
        const int f = b.contains(QStringLiteral("Factuur"))
                          ? b.value(QStringLiteral("Factuur")).toObject().value(QStringLiteral("Id")).toInt()
                          : RefId(b, QStringLiteral("Factuur@xdata.ref"));
        betaald[f] += Tienduizendsten(b.value(QStringLiteral("Bedrag")));
    }
    const auto facturen = server.Entiteiten(QStringLiteral("Factuur"));
    EXPECT_GE(facturen.size(), 40u);
    std::map<QString, QJsonObject> opNummer;
    for (const QJsonObject& f : facturen) {
        const int id = f.value(QStringLiteral("Id")).toInt();
        const std::string wie = f.value(QStringLiteral("Nummer")).toString().toStdString();
        opNummer[f.value(QStringLiteral("Nummer")).toString()] = f;
        EXPECT_FALSE(regels[id].empty()) << wie << " heeft geen regels";
        qint64 totaal = 0;
        std::map<qint64, qint64> perTarief; // percentage -> ten-thousandths incl. VAT
        for (const QJsonObject& r : regels[id]) {
            // The unit price is the one charged: a discount is already in it.
            const qint64 bedrag = qRound64(r.value(QStringLiteral("Aantal")).toDouble() *
                                           r.value(QStringLiteral("Stuksprijs")).toDouble() * 10000);
            totaal += bedrag;
            perTarief[qRound64(r.value(QStringLiteral("BtwPercentage")).toDouble())] += bedrag;
        }
        qint64 btw = 0; // cents, rounded half away from zero per rate
        for (const auto& [pct, bedrag] : perTarief) {
            const qint64 teller = bedrag * pct, noemer = (100 + pct) * 100;
            btw += (teller >= 0 ? teller + noemer / 2 : teller - noemer / 2) / noemer;
        }
        EXPECT_EQ(Tienduizendsten(f.value(QStringLiteral("Totaal"))), totaal) << wie;
        EXPECT_EQ(Centen(f.value(QStringLiteral("BtwBedrag"))), btw) << wie;
        EXPECT_EQ(Tienduizendsten(f.value(QStringLiteral("Subtotaal"))), totaal - btw * 100) << wie;

        const QString status = f.value(QStringLiteral("Status")).toString();
        if (status == QStringLiteral("fsCredit")) {
            EXPECT_LT(totaal, 0) << wie;
            continue;
        }
        const QDate verval =
            QDate::fromString(f.value(QStringLiteral("Vervaldatum")).toString().left(10), Qt::ISODate);
        const qint64 voldaan = betaald[id] + gecrediteerd[f.value(QStringLiteral("Nummer")).toString()];
        const QString verwacht = voldaan >= totaal                                            ? QStringLiteral("fsBetaald")
                                 : kvl::IsEchteDatum(verval) && verval < vandaag ? QStringLiteral("fsVervallen")
                                                                                                        : QStringLiteral("fsOpen");
        EXPECT_EQ(status, verwacht) << wie;
    }

    return opNummer;
}

TEST(ProefGegevens, InvoicesFollowFromTheirLinesPaymentsAndDueDate)
{
    // a Wednesday: the two weeks of till sales before it skip the Sundays 6 and 13 December
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const QDate vandaag = Klok::Vandaag();
    std::map<QString, QJsonObject> opNummer = ControleerFacturen(server);

    // A few as the list shows them, worked out by hand. All 118 invoices lie
    // in 2026, numbered from the oldest (79 days ago) on; a day's invoices in
    // the order they were made: the till's sales, then the others.
    const struct {
        const char* Nummer;
        int Leeftijd; // days before today
        double Excl, Btw, Totaal;
        const char* Status;
        int VervalDagen; // from today; 99: none (the zero date)
    } gevallen[] = {
        {"2026-0096", 5, 48.00, 0.00, 48.00, "fsOpen", 9},          // care at 0 %
        {"2026-0083", 7, 26.78, 5.62, 32.40, "fsOpen", 7},          // due next week; 22,50 + 2 x 4,95 at 21 %
        {"2026-0104", 3, 60.41, 10.59, 71.00, "fsOpen", 11},        // 52 at 21 % + 2 x Hielbalsem 9,50 at 9 %; alone on Sunday the 13th
        {"2026-0036", 15, 48.00, 0.00, 48.00, "fsVervallen", -1},   // half paid, due yesterday
        {"2026-0118", 1, 32.64, 6.86, 39.50, "fsBetaald", 13},      // the newest, after yesterday's six till sales
        {"2026-0022", 40, 44.04, 3.96, 48.00, "fsVervallen", -26},  // a total only: one line at 9 %
        {"2026-0033", 20, 39.50, 0.00, 39.50, "fsVervallen", -6},   // 25,00 of it paid
        {"2026-0001", 79, 58.78, 0.97, 59.75, "fsBetaald", -65},    // the oldest: care 48,00 + Kloofzalf 11,75 at 9 %, half paid, the rest by its group
        {"2026-0050", 13, 60.41, 10.59, 71.00, "fsOpen", 99},       // a payment request without due date
        {"2026-0043", 14, 21.07, 4.43, 25.50, "fsOpen", 0},         // due today, after 2 December's six till sales
        {"2026-0111", 2, -42.98, -9.02, -52.00, "fsCredit", 12},    // the credit of 2026-0104's treatment
        {"2026-0103", 4, 24.80, 5.21, 30.01, "fsOpen", 10},         // one cent of it open
        {"2026-0037", 14, 77.00, 0.00, 77.00, "fsBetaald", 0},      // the first till sale of 2 December
    };
    for (const auto& g : gevallen) {
        const QString nummer = QString::fromUtf8(g.Nummer);
        ASSERT_TRUE(opNummer.count(nummer)) << g.Nummer;
        const QJsonObject& f = opNummer[nummer];
        EXPECT_EQ(f.value(QStringLiteral("Datum")).toString().left(10), vandaag.addDays(-g.Leeftijd).toString(Qt::ISODate))
            << g.Nummer;
        EXPECT_DOUBLE_EQ(f.value(QStringLiteral("Subtotaal")).toDouble(), g.Excl) << g.Nummer;
        EXPECT_DOUBLE_EQ(f.value(QStringLiteral("BtwBedrag")).toDouble(), g.Btw) << g.Nummer;
        EXPECT_DOUBLE_EQ(f.value(QStringLiteral("Totaal")).toDouble(), g.Totaal) << g.Nummer;
        EXPECT_EQ(f.value(QStringLiteral("Status")).toString(), QString::fromUtf8(g.Status)) << g.Nummer;
        EXPECT_EQ(f.value(QStringLiteral("Vervaldatum")).toString().left(10),
                  (g.VervalDagen == 99 ? kvl::NulDatum() : vandaag.addDays(g.VervalDagen)).toString(Qt::ISODate))
            << g.Nummer;
    }
    // the credit names the invoice it credits by that one's number
    std::vector<QString> creditRegels;
    const int credit = opNummer[QStringLiteral("2026-0111")].value(QStringLiteral("Id")).toInt();
    for (const QJsonObject& r : server.Entiteiten(QStringLiteral("FactuurRegel")))
        if (r.value(QStringLiteral("Factuur")).toObject().value(QStringLiteral("Id")).toInt() == credit)
            creditRegels.push_back(r.value(QStringLiteral("Omschrijving")).toString());
    EXPECT_EQ(creditRegels, (std::vector<QString>{QStringLiteral("Creditering factuur 2026-0104")}));

    // the list "Openstaand" shows the newest first, as the period lists do;
    // the credit of the 14th and what is paid are not in it
    const TSessieOp sessie(server.BasisUrl());
    const auto open = TFactuurData::Lijst(TFactuurPeriode::fpOpenstaand);
    ASSERT_GE(open.size(), 9u);
    QStringList nieuwste;
    for (size_t i = 0; i < 9; ++i)
        nieuwste << open[i].Nummer;
    EXPECT_EQ(nieuwste, (QStringList{u"2026-0104"_s, u"2026-0103"_s, u"2026-0096"_s, u"2026-0083"_s, u"2026-0070"_s,
                                     u"2026-0063"_s, u"2026-0050"_s, u"2026-0043"_s, u"2026-0036"_s}));
}

// A purchase-invoice line links to the article it names, at that article's
// VAT rate; a line naming no article links to none.
TEST(ProefGegevens, APurchaseLineLinksToTheArticleItNames)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    std::map<QString, double> btwVan; // article -> its VAT rate
    for (const TProduct& p : TVoorraadData::Producten())
        btwVan[p.Naam] = p.BtwPercentage;
    std::map<std::string, int> gekoppeld; // article -> lines linked to it
    for (const TInkoopGridFactuur& f : TInkoopBewerkData::Periode(QDate(2026, 1, 1), QDate(2026, 12, 31)))
        for (const TInkoopRegelBewerk& r : f.Regels) {
            const std::string waar = (f.Datum.toString(u"dd-MM-yyyy"_s) + u' ' + r.Omschrijving).toStdString();
            if (r.ProductId == 0) {
                EXPECT_FALSE(btwVan.count(r.Omschrijving)) << waar << ": names an article but links to none";
                continue;
            }
            EXPECT_EQ(r.Artikel, r.Omschrijving) << waar;
            EXPECT_DOUBLE_EQ(r.BtwPercentage, btwVan[r.Artikel]) << waar;
            ++gekoppeld[r.Artikel.toStdString()];
        }
    // Drogisterij Kort's goods for sale, Pedi-Groothandel's gauze and tape and
    // Voetzorg Instrumenten's burs and blades, four times a year
    EXPECT_EQ(gekoppeld, (std::map<std::string, int>{{"Freesjes diamant fijn", 4},
                                                     {"Gaaskompressen 5x5", 4},
                                                     {"Hielbalsem", 4},
                                                     {"Scalpelmesjes nr. 15 (100 st.)", 4},
                                                     {"Tape 2,5 cm", 4},
                                                     {"Voetcrème Urea 10%", 4}}));
}

// An invoiced packing slip names its supplier's purchase invoice of around
// the delivery: dated from a week before it up to the payment term after it.
TEST_F(ProefIngelogd, AnInvoicedSlipNamesItsSuppliersInvoiceOfTheDelivery)
{
    std::map<QString, TPakbonRec> slips;
    for (const TPakbonRec& p : TVoorraadData::Pakbonnen(Klok::Nu().addYears(-1), Klok::Nu().addDays(1), 0, 0))
        slips[p.Pakbonnummer] = TVoorraadData::Pakbon(p.Id);
    ASSERT_EQ(slips.size(), 10u);
    std::map<std::string, std::string> gefactureerd;
    for (const auto& [nummer, p] : slips) {
        if (p.InkoopFactuurId == 0)
            continue;
        gefactureerd[nummer.toStdString()] = p.InkoopFactuurOmschrijving.toStdString();
        EXPECT_TRUE(p.Ontvangen) << nummer.toStdString();
        const TInkoopKop f = TInkoopBewerkData::Kop(p.InkoopFactuurId);
        EXPECT_EQ(f.LeverancierNaam, p.LeverancierNaam) << nummer.toStdString();
        EXPECT_GE(f.Factuurdatum, p.Datum.date().addDays(-7)) << nummer.toStdString();
        EXPECT_LE(f.Factuurdatum, p.Datum.date().addDays(30)) << nummer.toStdString();
    }
    // each delivered the day after its invoice; PB-2604 came two weeks ago
    // and its invoice is still to come, and Hygiënetechniek Oost's PB-2610
    // came without one
    EXPECT_EQ(gefactureerd, (std::map<std::string, std::string>{{"PB-2607", "Voetzorg Instrumenten BV 2026-282"},
                                                                {"PB-2609", "Pedi-Groothandel Nederland 2026-275"}}));
    EXPECT_TRUE(slips[u"PB-2604"_s].Ontvangen);
    EXPECT_TRUE(slips[u"PB-2610"_s].Ontvangen);
}

// What the receipt of a slip says it booked, in Dutch for one piece, one
// line and more, and for lines without an article.
TEST_F(ProefIngelogd, AReceiptSaysWhatCameInInPlainDutch)
{
    const struct {
        std::vector<std::pair<int, int>> Regels; // article (0: none), pieces
        const char* Tekst;
    } gevallen[] = {
        {{{227, 10}}, "10 stuks van 1 regel zijn op Praktijk Epe ontvangen."},
        {{{227, 1}}, "1 stuk van 1 regel is op Praktijk Epe ontvangen."},
        {{{227, 4}, {228, 2}}, "6 stuks van 2 regels zijn op Praktijk Epe ontvangen."},
        {{{227, 4}, {228, 2}, {0, 3}},
         "6 stuks van 2 regels zijn op Praktijk Epe ontvangen. 1 regel zonder voorraadartikel is overgeslagen."},
        {{{228, 1}, {0, 1}, {0, 5}},
         "1 stuk van 1 regel is op Praktijk Epe ontvangen. 2 regels zonder voorraadartikel zijn overgeslagen."},
        {{{0, 2}}, "Er is niets op Praktijk Epe ontvangen. 1 regel zonder voorraadartikel is overgeslagen."},
    };
    int n = 0;
    for (const auto& g : gevallen) {
        TPakbonRec p;
        p.LeverancierId = 1;
        p.LeverancierNaam = u"Pedi-Groothandel Nederland"_s;
        p.Pakbonnummer = u"PB-90%1"_s.arg(++n);
        p.Datum = Klok::Nu();
        p.LocatieId = 1;
        for (const auto& [artikel, stuks] : g.Regels) {
            TPakbonRegelRec r;
            r.ProductId = artikel;
            r.Omschrijving = artikel > 0 ? u"Artikel %1"_s.arg(artikel) : u"Onbekend"_s;
            r.Artikelcode = artikel > 0 ? QString() : u"PG-X%1"_s.arg(n);
            r.Aantal = stuks;
            p.Regels.push_back(r);
        }
        EXPECT_EQ(TVoorraadData::Ontvang(TVoorraadData::SlaPakbonOp(p)), QString::fromUtf8(g.Tekst)) << n;
    }
}

// The costs per cost type are the booked and paid purchase invoices of the
// period as the purchase list holds them: a concept counts once it is
// booked, the rent once the recurring cost's invoice is.
TEST_F(ProefIngelogd, TheCostsAreTheBookedPurchaseInvoicesOfThePeriod)
{
    using TRij = std::tuple<int, qint64, qint64>; // invoices, excl. and VAT in ten-thousandths
    const auto uitLijst = [](const QDate& van, const QDate& tot) {
        std::map<std::string, TRij> uit;
        for (const TInkoopGridFactuur& f : TInkoopBewerkData::Periode(van, tot)) {
            if (f.Status == TInkoopStatus::ikConcept)
                continue;
            std::set<std::string> soorten;
            for (const TInkoopRegelBewerk& r : f.Regels) {
                auto& [facturen, excl, btw] = uit[r.Kostensoort.toStdString()];
                facturen += soorten.insert(r.Kostensoort.toStdString()).second;
                excl += r.Excl.Eenheden();
                btw += r.Btw.Eenheden();
            }
        }
        return uit;
    };
    const auto kosten = [](const QDate& van, const QDate& tot) {
        std::map<std::string, TRij> uit;
        for (const TKostenInfo& k : TKantoorData::Kosten(van.startOfDay(), tot.startOfDay())) {
            EXPECT_EQ(k.Incl, k.Excl + k.Btw) << k.Kostensoort.toStdString();
            EXPECT_TRUE(uit.emplace(k.Kostensoort.toStdString(), TRij{k.Facturen, k.Excl.Eenheden(), k.Btw.Eenheden()}).second)
                << k.Kostensoort.toStdString() << " twice";
        }
        return uit;
    };
    const QDate jaar(2026, 1, 1), q3(2026, 7, 1), q4(2026, 10, 1), eind(2026, 12, 31);
    const std::pair<QDate, QDate> perioden[] = {{jaar, eind}, {q3, q4.addDays(-1)}, {q4, eind}, {jaar, jaar.addMonths(3).addDays(-1)}};
    for (const auto& [van, tot] : perioden)
        EXPECT_EQ(kosten(van, tot), uitLijst(van, tot)) << van.toString(Qt::ISODate).toStdString();
    // the 24 booked and paid invoices of the year, each of one cost type
    int facturen = 0;
    for (const auto& [soort, rij] : kosten(jaar, eind))
        facturen += std::get<0>(rij);
    EXPECT_EQ(facturen, 24);
    EXPECT_TRUE(kosten(QDate(2025, 1, 1), QDate(2025, 12, 31)).empty());

    // a new invoice of consumables, 45,00 and 9,45 VAT, of today
    const auto q3Voor = kosten(q3, q4.addDays(-1));
    const auto q4Voor = kosten(q4, eind);
    const int id = TInkoopBewerkData::Nieuw();
    TInkoopKop kop = TInkoopBewerkData::Kop(id);
    kop.LeverancierId = 6;
    kop.LeverancierNaam = u"Drogisterij Kort"_s;
    kop.Omschrijving = u"Watten"_s;
    TInkoopBewerkData::BewaarKop(kop);
    TInkoopRegelBewerk r;
    r.Id = TInkoopBewerkData::NieuweRegel(id);
    r.Omschrijving = u"Watten"_s;
    r.Aantal = 1;
    r.KostensoortId = 1;
    r.Excl = Currency::VanEenheden(450000);
    r.Btw = Currency::VanEenheden(94500);
    r.BtwPercentage = 21;
    TInkoopBewerkData::BewaarRegel(id, r);
    EXPECT_EQ(kosten(q4, eind), q4Voor) << "a concept does not count";
    TInkoopData::Boek(id);
    auto q4Na = q4Voor;
    auto& [n, excl, btw] = q4Na["Verbruiksmaterialen"];
    n += 1;
    excl += 450000;
    btw += 94500;
    EXPECT_EQ(kosten(q4, eind), q4Na);
    EXPECT_EQ(kosten(q3, q4.addDays(-1)), q3Voor);

    // the rent of 13-12 as the recurring cost makes it, once booked
    EXPECT_FALSE(kosten(jaar, eind).count("Huur praktijkruimte"));
    EXPECT_EQ(TClientSession::Instance().Inkoop().GenereerVasteLasten(QDate(2026, 12, 16).startOfDay()), 2);
    for (const TInkoopGridFactuur& f : TInkoopBewerkData::Periode(q4, eind))
        if (f.Bron == TInkoopBron::ibVasteLast && f.Omschrijving.startsWith(u"Huur"_s))
            TInkoopData::Boek(f.Id);
    q4Na["Huur praktijkruimte"] = TRij{1, 8500000, 0};
    EXPECT_EQ(kosten(q4, eind), q4Na);
    EXPECT_EQ(kosten(q4, eind), uitLijst(q4, eind));
}

// The recall list tells each client's last visit as the invoice list and
// the dossier's treatments have it; a client is on it while overdue and
// without an appointment to come, and leaves it with one.
TEST_F(ProefIngelogd, TheRecallListFollowsTheVisitsAndTheAgenda)
{
    const QDate vandaag = Klok::Vandaag();
    std::map<int, QDate> laatste; // client -> last invoice or treatment
    for (const TFactuurInfo& f : TFactuurData::Lijst(TFactuurPeriode::fpDitJaar))
        if (f.KlantId > 0 && f.Status != TFactuurStatus::fsCredit)
            laatste[f.KlantId] = std::max(laatste[f.KlantId], f.Datum.date());
    const auto laatsteBezoek = [&](int klant) {
        QDate d = laatste.count(klant) ? laatste[klant] : QDate();
        for (const TBehandelingRegel& b : TKlantData::Behandelingen(klant))
            if (b.Datum <= Klok::Nu() && (!d.isValid() || b.Datum.date() > d))
                d = b.Datum.date();
        return d;
    };
    std::set<int> metAfspraak;
    for (const TAgendaRegel& a : TAgendaData::Periode(vandaag.startOfDay(), 366, 0))
        if (a.Status != u"asGeannuleerd"_s && a.Status != u"asNoShow"_s)
            metAfspraak.insert(a.KlantId);
    const QRegularExpression advies(u"advies elke (\\d+) weken"_s);
    std::map<int, std::vector<TTerugkomInfo>> lijsten;
    for (const int weken : {0, 6, 8, 26}) {
        const std::vector<TTerugkomInfo> lijst = TKantoorData::Terugkomen(weken);
        lijsten[weken] = lijst;
        bool gezien = false;
        for (const TTerugkomInfo& t : lijst) {
            const std::string wie = QString(t.Naam + u' ' + QString::number(weken)).toStdString();
            EXPECT_FALSE(metAfspraak.count(t.KlantId)) << wie;
            const QDate verwacht = laatsteBezoek(t.KlantId);
            if (!verwacht.isValid()) {
                EXPECT_FALSE(gezien) << wie << ": the never seen come first";
                EXPECT_TRUE(!t.LaatsteBezoek.isValid() || t.LaatsteBezoek.date() == kvl::NulDatum()) << wie;
                EXPECT_TRUE(t.Details.startsWith(u"Nieuwe klant, nog geen behandeling"_s)) << wie;
                continue;
            }
            gezien = true;
            EXPECT_EQ(t.LaatsteBezoek.date(), verwacht) << wie;
            EXPECT_FALSE(t.Details.startsWith(u"Nieuwe klant"_s)) << wie;
            const QRegularExpressionMatch m = advies.match(t.Details);
            const int termijn = weken > 0 ? weken : m.hasMatch() ? m.captured(1).toInt() : 0;
            EXPECT_GT(termijn, 0) << wie;
            EXPECT_GT(verwacht.daysTo(vandaag), 7 * termijn) << wie;
        }
    }
    // the longest absent first; everyone absent longer than six weeks
    // without an appointment is on the six-week list
    std::set<int> op6;
    QDate vorige;
    for (const TTerugkomInfo& t : lijsten[6]) {
        op6.insert(t.KlantId);
        if (t.LaatsteBezoek.isValid() && t.LaatsteBezoek.date() != kvl::NulDatum()) {
            EXPECT_TRUE(!vorige.isValid() || vorige <= t.LaatsteBezoek.date()) << t.Naam.toStdString();
            vorige = t.LaatsteBezoek.date();
        }
    }
    int actief = 0;
    for (const TKlant& k : TClientSession::Instance().Client().List<TKlant>(u"$filter=Actief eq true"_s)) {
        ++actief;
        const QDate d = laatsteBezoek(k.Id);
        if (d.isValid() && d.daysTo(vandaag) > 42 && !metAfspraak.count(k.Id)) {
            EXPECT_TRUE(op6.count(k.Id)) << k.VolledigeNaam().toStdString();
        }
    }
    EXPECT_GT(actief, 40);

    // an appointment next week takes an overdue client off the list;
    // cancelling it puts the client back
    const auto gezien = std::find_if(lijsten[6].begin(), lijsten[6].end(), [](const TTerugkomInfo& t) {
        return t.LaatsteBezoek.isValid() && t.LaatsteBezoek.date() != kvl::NulDatum();
    });
    ASSERT_NE(gezien, lijsten[6].end());
    const int klant = gezien->KlantId;
    const auto opLijst = [klant] {
        const std::vector<TTerugkomInfo> lijst = TKantoorData::Terugkomen(6);
        return std::any_of(lijst.begin(), lijst.end(), [klant](const TTerugkomInfo& t) { return t.KlantId == klant; });
    };
    TAfspraakGegevens nieuw;
    nieuw.KlantId = klant;
    nieuw.MedewerkerId = 1;
    nieuw.BehandelingTypeId = 101;
    nieuw.Start = QDateTime(vandaag.addDays(7), QTime(11, 0));
    nieuw.DuurMinuten = 45;
    const int afspraak = TAgendaData::Maak(nieuw, false);
    ASSERT_GT(afspraak, 0);
    EXPECT_FALSE(opLijst());
    TAgendaData::ZetStatus(afspraak, u"asGeannuleerd"_s);
    EXPECT_TRUE(opLijst());
}

// A packing slip and the purchase invoice it is matched with tell one
// story: the same supplier, delivered the day after the invoice, the slip's
// lines the invoice's article lines with their articles and quantities.
// The other slips are concepts or received without an invoice; a booked or
// paid invoice without a slip brought its articles in itself, on its day at
// Praktijk Epe, and a concept brought nothing yet.
TEST(ProefGegevens, AnInvoicedSlipBringsTheArticleLinesOfItsInvoice)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    using TStuks = std::vector<std::tuple<int, std::string, double>>; // article, its name, pieces
    const struct {
        const char* Pakbon;
        const char* Factuur; // supplier and number
        QDate Factuurdatum, Geleverd;
        TStuks Artikelen;
    } verwacht[] = {
        {"PB-2607", "Voetzorg Instrumenten BV 2026-282", QDate(2026, 10, 19), QDate(2026, 10, 20),
         {{230, "Freesjes diamant fijn", 2}, {226, "Scalpelmesjes nr. 15 (100 st.)", 1}}},
        {"PB-2609", "Pedi-Groothandel Nederland 2026-275", QDate(2026, 10, 8), QDate(2026, 10, 9),
         {{227, "Gaaskompressen 5x5", 2}, {232, "Tape 2,5 cm", 1}}},
    };
    std::map<std::string, TPakbonRec> slips;
    for (const TPakbonRec& p : TVoorraadData::Pakbonnen(Klok::Nu().addYears(-1), Klok::Nu().addDays(1), 0, 0))
        slips[p.Pakbonnummer.toStdString()] = TVoorraadData::Pakbon(p.Id);
    // PB-2604 came two weeks ago and waits for its invoice; PB-2610 came without one
    std::map<std::string, std::string> staat;
    for (const auto& [nummer, p] : slips)
        staat[nummer] = p.StatusTekst().toStdString();
    EXPECT_EQ(staat, (std::map<std::string, std::string>{
                         {"PB-2601", "Concept"}, {"PB-2602", "Concept"}, {"PB-2603", "Ontvangen"},
                         {"PB-2604", "Ontvangen"}, {"PB-2605", "Ontvangen"}, {"PB-2606", "Concept"},
                         {"PB-2607", "Ontvangen, gefactureerd"}, {"PB-2608", "Ontvangen"},
                         {"PB-2609", "Ontvangen, gefactureerd"}, {"PB-2610", "Ontvangen"}}));
    std::set<int> metPakbon;
    for (const auto& v : verwacht) {
        SCOPED_TRACE(v.Pakbon);
        const TPakbonRec& p = slips[v.Pakbon];
        ASSERT_GT(p.InkoopFactuurId, 0);
        metPakbon.insert(p.InkoopFactuurId);
        EXPECT_EQ(p.InkoopFactuurOmschrijving, QString::fromUtf8(v.Factuur));
        EXPECT_EQ(p.Datum.date(), v.Geleverd);
        TStuks opPakbon;
        for (const TPakbonRegelRec& r : p.Regels)
            opPakbon.emplace_back(r.ProductId, r.ProductNaam.toStdString(), r.Aantal);
        EXPECT_EQ(opPakbon, v.Artikelen);
        const TInkoopKop f = TInkoopBewerkData::Kop(p.InkoopFactuurId);
        EXPECT_EQ(f.LeverancierId, p.LeverancierId);
        EXPECT_EQ(f.LeverancierNaam + u' ' + f.Factuurnummer, QString::fromUtf8(v.Factuur));
        EXPECT_EQ(f.Factuurdatum, v.Factuurdatum);
        TStuks opFactuur;
        for (const TInkoopRegelBewerk& r : TInkoopBewerkData::Regels(p.InkoopFactuurId))
            if (r.ProductId > 0)
                opFactuur.emplace_back(r.ProductId, r.Artikel.toStdString(), r.Aantal);
        EXPECT_EQ(opFactuur, v.Artikelen);
    }

    // what the movements of the year say each invoice brought in
    using TBinnen = std::multiset<std::tuple<int, double, QDate, int>>; // article, pieces, day, location
    std::map<QString, TBinnen> perFactuur;
    for (const TVoorraadMutatie& m : TVoorraadData::Mutaties(QDate(2025, 12, 1)))
        if (m.Referentie.value_or(QString()).startsWith(u"Inkoopfactuur "_s))
            perFactuur[*m.Referentie].emplace(m.Product.Id(), m.Aantal, m.Datum.date(), m.Locatie.Id());
    int zelf = 0;
    for (const TInkoopGridFactuur& f : TInkoopBewerkData::Periode(QDate(2026, 1, 1), QDate(2026, 12, 31))) {
        // a till receipt has no number: its description and day name it
        const QString naam = u"Inkoopfactuur "_s + f.Leverancier + u' ' +
                             (f.Nummer.isEmpty() ? f.Omschrijving + u" van "_s + f.Datum.toString(u"dd-MM-yyyy"_s) : f.Nummer);
        TBinnen artikelen;
        for (const TInkoopRegelBewerk& r : f.Regels)
            if (r.ProductId > 0)
                artikelen.emplace(r.ProductId, r.Aantal, f.Datum, 1);
        if (metPakbon.count(f.Id) || artikelen.empty() || f.Status == TInkoopStatus::ikConcept) {
            EXPECT_FALSE(perFactuur.count(naam)) << naam.toStdString();
            continue;
        }
        ++zelf;
        EXPECT_EQ(perFactuur[naam], artikelen) << naam.toStdString();
    }
    // the three suppliers of articles four times a year, less the three
    // newest, concepts, of which two came with a slip
    EXPECT_EQ(zelf, 9);
}

// Linking an article to a line of a booked purchase invoice brings the
// line's quantity into stock on the invoice's location, Praktijk Epe here,
// as a movement naming the invoice; a new quantity or article books the
// difference, unlinking takes it out again and sending the same link twice
// books it once. The goods of an invoice with a packing slip came with the
// slip, one that books no stock brings none, a concept brings them when it
// is booked, and a fraction of a piece is refused. Through
// it all the stock is the sum of its movements, in total and per location.
TEST(ProefGegevens, LinkingAnArticleToAPurchaseLineMovesItsStock)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    using TStand = std::map<int, int>; // article -> pieces
    const auto verschil = [](TStand voor, const TStand& na) {
        for (const auto& [artikel, n] : na)
            voor[artikel] -= n;
        TStand uit;
        for (const auto& [artikel, n] : voor)
            if (n != 0)
                uit[artikel] = -n;
        return uit;
    };
    const auto totaal = [] {
        TStand uit;
        for (const TProduct& p : TVoorraadData::Producten())
            uit[p.Id] = p.Voorraad;
        return uit;
    };
    const auto opEpe = [] {
        TStand uit;
        for (const TStandRec& s : TVoorraadData::Standen(0, 1, 0))
            uit[s.ProductId] += s.Aantal;
        return uit;
    };
    const auto genoemd = [](const QString& naam) {
        TStand uit;
        for (const TVoorraadMutatie& m : TVoorraadData::Mutaties(Klok::Vandaag()))
            if (m.Referentie.value_or(QString()) == naam)
                uit[m.Product.Id()] += m.Aantal;
        return uit;
    };
    const std::vector<TInkoopGridFactuur> inkoop = TInkoopBewerkData::Periode(QDate(2026, 1, 1), QDate(2026, 12, 31));
    const auto factuurMet = [&](const char* nummer) {
        const auto f = std::find_if(inkoop.begin(), inkoop.end(),
                                    [&](const TInkoopGridFactuur& x) { return x.Nummer == QString::fromLatin1(nummer); });
        return f == inkoop.end() ? TInkoopGridFactuur() : *f;
    };
    const auto regelMet = [](const TInkoopGridFactuur& f, const char* omschrijving) {
        for (const TInkoopRegelBewerk& r : TInkoopBewerkData::Regels(f.Id))
            if (r.Omschrijving == QString::fromUtf8(omschrijving))
                return r;
        return TInkoopRegelBewerk();
    };
    const QString ontvangen = u"Artikel gekoppeld; de voorraad is bijgewerkt."_s;
    const struct {
        const char* Factuur;
        const char* Regel;
        int Artikel; // 0: unlink
        double Aantal;
        TStand Verschil; // on Praktijk Epe, in total and in the invoice's movements
        QString Tekst;   // the answer, or the refusal
        bool Geweigerd = false;
        bool GeenVoorraad = false;
    } stappen[] = {
        // Pedi-Groothandel's tape of July: one roll became four
        {"2026-219", "Tape 2,5 cm", 232, 4, {{232, 3}}, ontvangen},
        // sent again, as after a lost answer
        {"2026-219", "Tape 2,5 cm", 232, 4, {}, ontvangen},
        // the four were felt
        {"2026-219", "Tape 2,5 cm", 231, 4, {{232, -4}, {231, 4}}, ontvangen},
        // and no stock article after all
        {"2026-219", "Tape 2,5 cm", 0, 4, {{231, -4}}, u"Artikel ontkoppeld; de voorraad is bijgewerkt."_s},
        {"2026-219", "Tape 2,5 cm", 0, 4, {}, u"Artikel ontkoppeld."_s},
        // Hygiënetechniek Oost's filter set of September held three sprays
        {"2026-268", "Filterset", 229, 3, {{229, 3}}, ontvangen},
        {"2026-268", "Filterset", 229, 2.5, {}, u"Een voorraadartikel komt in hele stuks binnen; vul een heel aantal in."_s, true},
        // the gauze of October came with its slip
        {"2026-275", "Gaaskompressen 5x5", 227, 5, {}, u"Artikel gekoppeld; de voorraad komt binnen met pakbon PB-2609."_s},
        {"2026-212", "Filterset", 229, 1, {}, u"Artikel gekoppeld; deze factuur boekt geen voorraad."_s, false, true},
        // a concept's articles come in when it is booked
        {"2026-289", "Toner", 229, 3, {}, u"Artikel gekoppeld; de voorraad komt binnen wanneer de factuur geboekt is."_s},
    };
    for (const auto& g : stappen) {
        SCOPED_TRACE(std::string(g.Factuur) + ' ' + g.Regel + " -> " + std::to_string(g.Artikel) + " x " +
                     std::to_string(g.Aantal));
        const TInkoopGridFactuur f = factuurMet(g.Factuur);
        const TInkoopRegelBewerk voor = regelMet(f, g.Regel);
        ASSERT_GT(voor.Id, 0);
        if (g.GeenVoorraad) {
            std::vector<QJsonObject> facturen = server.Entiteiten(u"InkoopFactuur"_s);
            for (QJsonObject& o : facturen)
                if (o.value(u"Id"_s).toInt() == f.Id)
                    o[u"GeenVoorraad"_s] = true;
            server.ZetEntiteiten(u"InkoopFactuur"_s, facturen);
        }
        const QString naam = u"Inkoopfactuur "_s + f.Leverancier + u' ' + f.Nummer;
        const TStand totaalVoor = totaal(), epeVoor = opEpe(), genoemdVoor = genoemd(naam);
        QString tekst;
        bool geweigerd = false;
        try {
            tekst = TInkoopBewerkData::KoppelArtikel(f.Id, voor.Id, g.Artikel, g.Aantal);
        } catch (const EKvlFout& e) {
            geweigerd = true;
            tekst = e.Bericht().split(u"\r\n"_s).last();
        }
        EXPECT_EQ(geweigerd, g.Geweigerd);
        EXPECT_EQ(tekst, g.Tekst);
        EXPECT_EQ(verschil(totaalVoor, totaal()), g.Verschil);
        EXPECT_EQ(verschil(epeVoor, opEpe()), g.Verschil);
        EXPECT_EQ(verschil(genoemdVoor, genoemd(naam)), g.Verschil);
        const TInkoopRegelBewerk na = regelMet(f, g.Regel);
        EXPECT_EQ(na.ProductId, g.Geweigerd ? voor.ProductId : g.Artikel);
        EXPECT_EQ(na.Aantal, g.Geweigerd ? voor.Aantal : g.Aantal);
    }

    // a line of another invoice is not this invoice's to link
    const TInkoopGridFactuur juli = factuurMet("2026-219");
    const TInkoopRegelBewerk gaas = regelMet(factuurMet("2026-275"), "Gaaskompressen 5x5");
    const TStand totaalVoor = totaal();
    try {
        TInkoopBewerkData::KoppelArtikel(juli.Id, gaas.Id, 227, 9);
        ADD_FAILURE() << "gekoppeld";
    } catch (const EKvlFout& e) {
        EXPECT_EQ(e.Bericht().split(u"\r\n"_s).last(), u"Deze regel staat niet (meer) op de inkoopfactuur."_s);
    }
    EXPECT_EQ(totaal(), totaalVoor);
    EXPECT_EQ(regelMet(factuurMet("2026-275"), "Gaaskompressen 5x5").Aantal, 5);

    std::map<int, int> geboekt;
    std::map<std::pair<int, int>, int> perPlek;
    for (const TVoorraadMutatie& m : TVoorraadData::Mutaties(QDate(2025, 1, 1))) {
        geboekt[m.Product.Id()] += m.Aantal;
        perPlek[{m.Product.Id(), m.Locatie.Id()}] += m.Aantal;
    }
    for (const TProduct& p : TVoorraadData::Producten())
        EXPECT_EQ(geboekt[p.Id], p.Voorraad) << p.Naam.toStdString();
    std::map<std::pair<int, int>, int> staat;
    for (const TStandRec& s : TVoorraadData::Standen(0, 0, 0))
        if (s.Aantal != 0)
            staat[{s.ProductId, s.LocatieId}] = s.Aantal;
    std::erase_if(perPlek, [](const auto& plek) { return plek.second == 0; });
    EXPECT_EQ(perPlek, staat);
}

// Stock of one article on Praktijk Epe, and what the movements naming one
// purchase invoice add up to for it.
struct TArtikelStand {
    int Epe = 0, Genoemd = 0;
    bool operator==(const TArtikelStand&) const = default;
};
TArtikelStand ArtikelStandVan(int artikel, const QString& factuur)
{
    TArtikelStand uit;
    for (const TStandRec& s : TVoorraadData::Standen(artikel, 1, 0))
        uit.Epe += s.Aantal;
    for (const TVoorraadMutatie& m : TVoorraadData::Mutaties(QDate(2025, 12, 1)))
        if (m.Product.Id() == artikel && m.Referentie.value_or(QString()) == factuur)
            uit.Genoemd += m.Aantal;
    return uit;
}

TInkoopGridFactuur InkoopMetNummer(const QString& nummer)
{
    for (const TInkoopGridFactuur& f : TInkoopBewerkData::Periode(QDate(2026, 1, 1), QDate(2026, 12, 31)))
        if (f.Nummer == nummer)
            return f;
    return {};
}

// Booking a purchase invoice brings its article lines into stock and
// taking it back to concept takes them out again, as the program tells the
// user it does; booked again, they come in again. An invoice that a bank
// debit paid cannot go back to concept: the bank's payment would be left
// paying a papier, so it is refused with what to do first and nothing
// changes; once the match is undone it can.
TEST(ProefGegevens, BookingAndTakingBackMoveTheStockOfAPurchaseInvoice)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());

    // the paper concept of the end of October, its toner a stock article now
    const TInkoopGridFactuur papier = InkoopMetNummer(u"2026-289"_s);
    ASSERT_EQ(papier.Status, TInkoopStatus::ikConcept);
    int toner = 0;
    for (const TInkoopRegelBewerk& r : TInkoopBewerkData::Regels(papier.Id))
        if (r.Omschrijving == u"Toner"_s)
            toner = r.Id;
    ASSERT_GT(toner, 0);
    const QString naam = u"Inkoopfactuur "_s + papier.Leverancier + u" 2026-289"_s;
    const TArtikelStand begin = ArtikelStandVan(229, naam);
    EXPECT_EQ(begin.Genoemd, 0);
    TInkoopBewerkData::KoppelArtikel(papier.Id, toner, 229, 3);
    EXPECT_EQ(ArtikelStandVan(229, naam), begin);
    const struct {
        const char* Stap;
        std::function<void()> Doe;
        int Erbij; // on Praktijk Epe and named after the invoice, since the start
    } stappen[] = {
        {"geboekt", [&] { TInkoopData::Boek(papier.Id); }, 3},
        {"terug naar concept", [&] { TInkoopData::TerugNaarConcept(papier.Id); }, 0},
        {"weer geboekt", [&] { TInkoopData::Boek(papier.Id); }, 3},
    };
    for (const auto& g : stappen) {
        SCOPED_TRACE(g.Stap);
        g.Doe();
        EXPECT_EQ(ArtikelStandVan(229, naam), (TArtikelStand{begin.Epe + g.Erbij, g.Erbij}));
    }

    // Pedi-Groothandel's first invoice of the year, two gauze and a tape,
    // paid by a transfer the bank matched with it
    const TInkoopGridFactuur betaald = InkoopMetNummer(u"2026-107"_s);
    ASSERT_EQ(betaald.Status, TInkoopStatus::ikBetaald);
    const QString pedi = u"Inkoopfactuur Pedi-Groothandel Nederland 2026-107"_s;
    const TArtikelStand gaas = ArtikelStandVan(227, pedi), tape = ArtikelStandVan(232, pedi);
    EXPECT_EQ(gaas.Genoemd, 2);
    EXPECT_EQ(tape.Genoemd, 1);
    const QString bericht = u"Deze factuur is (deels) betaald met een bankafschrijving. Maak eerst de koppeling met de "
                            u"banktransactie ongedaan; daarna kan de factuur terug naar concept."_s;
    try {
        TInkoopData::TerugNaarConcept(betaald.Id);
        ADD_FAILURE() << "terug naar concept";
    } catch (const EKvlFout& e) {
        EXPECT_EQ(e.Bericht().split(u"\r\n"_s).last().toStdString(), bericht.toStdString());
    }
    const TInkoopGridFactuur nogBetaald = InkoopMetNummer(u"2026-107"_s);
    EXPECT_EQ(nogBetaald.Status, TInkoopStatus::ikBetaald);
    EXPECT_EQ(nogBetaald.BetaaldOp, betaald.BetaaldOp);
    EXPECT_EQ(ArtikelStandVan(227, pedi), gaas);
    EXPECT_EQ(ArtikelStandVan(232, pedi), tape);

    int transactie = 0;
    const QDate vandaag = Klok::Vandaag();
    for (const TTransactieRec& t :
         TBankData::Transacties(0, vandaag.addDays(-400).startOfDay(), vandaag.addDays(1).startOfDay(), QString(), QString()))
        if (t.Koppeling == u"Inkoop 2026-107"_s)
            transactie = t.Id;
    ASSERT_GT(transactie, 0);
    TBankData::Ontkoppel(transactie);
    ASSERT_EQ(InkoopMetNummer(u"2026-107"_s).Status, TInkoopStatus::ikGeboekt);
    TInkoopData::TerugNaarConcept(betaald.Id);
    EXPECT_EQ(InkoopMetNummer(u"2026-107"_s).Status, TInkoopStatus::ikConcept);
    EXPECT_EQ(ArtikelStandVan(227, pedi), (TArtikelStand{gaas.Epe - 2, 0}));
    EXPECT_EQ(ArtikelStandVan(232, pedi), (TArtikelStand{tape.Epe - 1, 0}));
}

// A purchase payment needs a real day: the empty date 30-12-1899 (what an
// empty date field sends) or none at all is refused with a Dutch message
// and leaves the invoice booked and unpaid and the creditors as they were;
// a real day is stored as the day it was paid.
TEST_F(ProefIngelogd, APurchasePaymentWithoutARealDayIsRefused)
{
    const TInkoopGridFactuur f = InkoopMetNummer(u"2026-268"_s);
    ASSERT_EQ(f.Status, TInkoopStatus::ikGeboekt);
    const auto crediteuren = [] {
        for (const TSaldoRec& r : TBoekhoudData::Saldi(QDate(2026, 1, 1).startOfDay(), QDate(2026, 12, 31).startOfDay()))
            if (r.Nummer == u"1600"_s)
                return r.EindSaldo;
        return Currency::VanHeel(-999999);
    };
    const Currency voor = crediteuren();
    for (const QDate& leeg : {QDate(), QDate(1899, 12, 30)}) {
        SCOPED_TRACE(leeg.toString(Qt::ISODate).toStdString());
        try {
            TInkoopData::Betaald(f.Id, leeg, u"overschrijving"_s);
            ADD_FAILURE() << "betaald";
        } catch (const EKvlFout& e) {
            EXPECT_EQ(e.Bericht().split(u"\r\n"_s).last(), u"Vul een geldige betaaldatum in; de betaling is niet geregistreerd."_s);
        }
        const TInkoopGridFactuur na = InkoopMetNummer(u"2026-268"_s);
        EXPECT_EQ(na.Status, TInkoopStatus::ikGeboekt);
        EXPECT_FALSE(na.BetaaldOp.isValid());
        EXPECT_EQ(crediteuren(), voor);
    }
    TInkoopData::Betaald(f.Id, QDate(2026, 12, 15), u"overschrijving"_s);
    const TInkoopGridFactuur na = InkoopMetNummer(u"2026-268"_s);
    EXPECT_EQ(na.Status, TInkoopStatus::ikBetaald);
    EXPECT_EQ(na.BetaaldOp, QDate(2026, 12, 15));
    EXPECT_EQ(crediteuren(), voor + f.Incl);
    // paid meanwhile by a colleague: "Terug naar concept" from a list that
    // still showed it booked is refused, the payment stays
    EXPECT_EQ(Weigering([&] { TInkoopData::TerugNaarConcept(f.Id); }),
              u"Deze factuur is al betaald. Alleen een geboekte (nog niet betaalde) factuur kan terug naar concept."_s);
    const TInkoopGridFactuur nogBetaald = InkoopMetNummer(u"2026-268"_s);
    EXPECT_EQ(nogBetaald.Status, TInkoopStatus::ikBetaald);
    EXPECT_EQ(nogBetaald.BetaaldOp, QDate(2026, 12, 15));
    EXPECT_EQ(crediteuren(), voor + f.Incl);
}

// A booked line's VAT treatment changed: the journal moves its VAT as the
// VAT return does, from the reclaimable VAT (1500) to the costs (4900) when
// only the exempt care uses it, and back.
TEST_F(ProefIngelogd, AChangedVatTreatmentOfABookedLineIsInTheJournal)
{
    TInkoopGridFactuur f;
    TInkoopRegelBewerk regel;
    for (const TInkoopGridFactuur& x : TInkoopBewerkData::Periode(QDate(2026, 1, 1), QDate(2026, 12, 31)))
        for (const TInkoopRegelBewerk& r : x.Regels)
            if (x.Status == TInkoopStatus::ikGeboekt && regel.Id == 0 && r.AftrekType == TAftrekType::atBelast100 &&
                r.Btw > Currency()) {
                f = x;
                regel = r;
            }
    ASSERT_GT(regel.Id, 0);
    const QDate van(f.Datum.year(), (f.Datum.month() - 1) / 3 * 3 + 1, 1), tot = van.addMonths(3).addDays(-1);
    const auto beweging = [&](const QString& nummer) {
        for (const TSaldoRec& r : TBoekhoudData::Saldi(van.startOfDay(), tot.startOfDay()))
            if (r.Nummer == nummer)
                return r.Debet - r.Credit;
        return Currency();
    };
    const Currency kosten = beweging(u"4900"_s), vordering = beweging(u"1500"_s);
    const TBtwAangifteInfo voor = TKantoorData::BtwAangifte(van.startOfDay(), tot.startOfDay());
    TInkoopBewerkData::WijzigAftrek(f.Id, regel.Id, 1); // "geen"
    const TBtwAangifteInfo na = TKantoorData::BtwAangifte(van.startOfDay(), tot.startOfDay());
    EXPECT_EQ(na.VoorbelastingVrijgesteld - voor.VoorbelastingVrijgesteld, regel.Btw);
    EXPECT_EQ(beweging(u"4900"_s) - kosten, regel.Btw);
    EXPECT_EQ(vordering - beweging(u"1500"_s), regel.Btw);
    TInkoopBewerkData::WijzigAftrek(f.Id, regel.Id, 0); // back to reclaimable
    EXPECT_EQ(beweging(u"4900"_s), kosten);
    EXPECT_EQ(beweging(u"1500"_s), vordering);
}

// Purchase calls at the same time each keep their change: links of
// articles to the lines of booked invoices and changes of VAT treatment of
// other lines, all at once, each land, and the stock is moved once for each.
TEST(ProefGegevens, PurchaseChangesAtTheSameTimeAllLand)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    // every line of the booked invoices without an article: the first of
    // each invoice gets one gauze pack per line, the second no VAT deduction
    std::vector<std::pair<int, int>> koppel, aftrek; // invoice, line
    for (const TInkoopGridFactuur& f : TInkoopBewerkData::Periode(QDate(2026, 1, 1), QDate(2026, 12, 31)))
        if (f.Status == TInkoopStatus::ikGeboekt)
            for (size_t k = 0; k < f.Regels.size(); ++k)
                if (f.Regels[k].ProductId == 0)
                    (k == 0 ? koppel : aftrek).emplace_back(f.Id, f.Regels[k].Id);
    ASSERT_GE(koppel.size(), 4u);
    ASSERT_GE(aftrek.size(), 4u);
    const TArtikelStand voor = ArtikelStandVan(227, QString());
    const auto post = [&server](const QString& pad, const QJsonObject& in) { return PostJson(server, pad, in); };
    std::vector<THttpAntwoord> antwoorden(koppel.size() + aftrek.size());
    std::vector<std::thread> draden;
    for (size_t i = 0; i < koppel.size(); ++i)
        draden.emplace_back([&, i] {
            antwoorden[i] = post(u"inkoop/KoppelArtikel"_s, {{u"InkoopFactuurId"_s, koppel[i].first},
                                                             {u"RegelId"_s, koppel[i].second},
                                                             {u"ProductId"_s, 227},
                                                             {u"Aantal"_s, 1},
                                                             {u"NieuweNaam"_s, QString()}});
        });
    for (size_t i = 0; i < aftrek.size(); ++i)
        draden.emplace_back([&, i] {
            antwoorden[koppel.size() + i] = post(u"inkoop/WijzigAftrekType"_s, {{u"InkoopFactuurId"_s, aftrek[i].first},
                                                                                {u"RegelId"_s, aftrek[i].second},
                                                                                {u"AftrekType"_s, u"geen"_s}});
        });
    for (std::thread& d : draden)
        d.join();
    for (const THttpAntwoord& a : antwoorden)
        EXPECT_TRUE(a.Status >= 200 && a.Status < 300) << a.Status << ' ' << a.Inhoud.constData();

    std::map<int, TInkoopRegelBewerk> regels;
    for (const TInkoopGridFactuur& f : TInkoopBewerkData::Periode(QDate(2026, 1, 1), QDate(2026, 12, 31)))
        for (const TInkoopRegelBewerk& r : f.Regels)
            regels[r.Id] = r;
    for (const auto& [_, regel] : koppel) {
        EXPECT_EQ(regels[regel].ProductId, 227) << regel;
        EXPECT_EQ(regels[regel].Aantal, 1) << regel;
    }
    for (const auto& [_, regel] : aftrek)
        EXPECT_EQ(regels[regel].AftrekType, TAftrekType::atVrijgesteld100) << regel;
    int geboekt = 0;
    for (const TVoorraadMutatie& m : TVoorraadData::Mutaties(QDate(2025, 1, 1)))
        if (m.Product.Id() == 227)
            geboekt += m.Aantal;
    const TArtikelStand na = ArtikelStandVan(227, QString());
    EXPECT_EQ(na.Epe, voor.Epe + int(koppel.size()));
    int totaal = 0;
    for (const TProduct& p : TVoorraadData::Producten())
        if (p.Id == 227)
            totaal = p.Voorraad;
    EXPECT_EQ(geboekt, totaal);
}

// An article's stock is what its movements of the year add up to.
TEST(ProefGegevens, StockIsTheSumOfItsMovements)
{
    TNepServer server;
    ProefGebieden(server);
    std::map<int, int> geboekt;
    for (const QJsonObject& m : server.Entiteiten(QStringLiteral("VoorraadMutatie")))
        geboekt[RefId(m, QStringLiteral("Product@xdata.ref"))] += m.value(QStringLiteral("Aantal")).toInt();
    const auto producten = server.Entiteiten(QStringLiteral("Product"));
    ASSERT_GE(producten.size(), 10u);
    int metVoorraad = 0;
    for (const QJsonObject& p : producten) {
        const int voorraad = p.value(QStringLiteral("Voorraad")).toInt();
        metVoorraad += voorraad > 0;
        EXPECT_EQ(geboekt[p.value(QStringLiteral("Id")).toInt()], voorraad)
            << p.value(QStringLiteral("Naam")).toString().toStdString();
    }
    EXPECT_GE(metVoorraad, 5);
}

// A note flagged "bij afspraak" shows when the appointment opens, one
// flagged "in de kassa" at the till; a note that is done shows nowhere.
TEST(ProefGegevens, FlaggedNotesShowAtTheAppointmentAndTheTill)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const struct {
        int Klant;
        bool Kassa;
        const char* Tekst;
    } gevallen[] = {
        {501, false, "Bloedverdunners sinds januari: voorzichtig frezen."},
        {501, true, "Bloedverdunners sinds januari: voorzichtig frezen.\nRekening van maart nog open."},
        {540, true, "Bloedverdunners: voorzichtig met frezen.\nBloedverdunners sinds januari: voorzichtig frezen.\n"
                    "Rekening van maart nog open."},
        {101, false, ""},
        // clients of this week's agenda
        {103, false, "Diabeet, bloedverdunners"},
        {103, true, "Diabeet, bloedverdunners"},
        {102, false, ""},
        {102, true, "Betaalt met pin; de bon graag per e-mail."},
        {106, false, "Hond in huis: aanbellen en even wachten."},
        {106, true, ""},
        {104, false, ""}, // her note is done
        {104, true, ""},
        {105, true, "Bloedverdunners: voorzichtig met frezen."}, // a standing remark of the card
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(TAgendaData::Spiekbriefje(g.Klant, g.Kassa), QString::fromUtf8(g.Tekst)) << g.Klant << g.Kassa;

    // The agenda's lines warn with the same text as the appointment dialog,
    // and this week has appointments of the clients with notes.
    const QDate vandaag = Klok::Vandaag();
    const auto regels = TAgendaData::Periode(vandaag.addDays(1 - vandaag.dayOfWeek()).startOfDay(), 7, 0);
    std::map<int, QString> letOp;
    for (const TAgendaRegel& r : regels) {
        EXPECT_EQ(r.Spiekbriefje, TAgendaData::Spiekbriefje(r.KlantId, false)) << r.AfspraakId;
        letOp[r.KlantId] = r.Spiekbriefje;
    }
    EXPECT_EQ(letOp[103], QStringLiteral("Diabeet, bloedverdunners"));
    EXPECT_EQ(letOp[106], QStringLiteral("Hond in huis: aanbellen en even wachten."));
    EXPECT_EQ(letOp[105], QStringLiteral("Bloedverdunners: voorzichtig met frezen."));
    EXPECT_TRUE(letOp.count(102) && letOp[102].isEmpty());
}

// A sale at the checkout takes the article off the location's stock, shows
// as a sale among its movements and gives an invoice with its lines.
TEST(ProefGegevens, ACheckoutSaleLowersTheStockAndShowsAsAMovement)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    int product = 0, voor = 0;
    for (const QJsonObject& p : server.Entiteiten(QStringLiteral("Product")))
        if (product == 0 && p.value(QStringLiteral("Voorraad")).toInt() >= 3) {
            product = p.value(QStringLiteral("Id")).toInt();
            voor = p.value(QStringLiteral("Voorraad")).toInt();
        }
    ASSERT_GT(product, 0);
    const size_t mutatiesVoor = server.Entiteiten(QStringLiteral("VoorraadMutatie")).size();

    TFactuurRegelInput regel;
    regel.Omschrijving = QStringLiteral("Hielbalsem");
    regel.Aantal = 2;
    regel.Stuksprijs = Currency::VanEenheden(95000);
    regel.BtwPercentage = 9;
    regel.ProductId = product;
    const int id = TClientSession::Instance().Facturen().MaakFactuur3(101, {regel}, QString(),
                                                                       QDateTime::currentDateTime(), 3, 1);

    int na = -1;
    for (const QJsonObject& p : server.Entiteiten(QStringLiteral("Product")))
        if (p.value(QStringLiteral("Id")).toInt() == product)
            na = p.value(QStringLiteral("Voorraad")).toInt();
    EXPECT_EQ(na, voor - 2);
    const auto mutaties = server.Entiteiten(QStringLiteral("VoorraadMutatie"));
    ASSERT_EQ(mutaties.size(), mutatiesVoor + 1);
    const QJsonObject& m = mutaties.back();
    EXPECT_EQ(RefId(m, QStringLiteral("Product@xdata.ref")), product);
    EXPECT_EQ(RefId(m, QStringLiteral("Locatie@xdata.ref")), 1);
    EXPECT_EQ(m.value(QStringLiteral("Aantal")).toInt(), -2);
    EXPECT_EQ(m.value(QStringLiteral("Soort")).toString(), QStringLiteral("msVerkoop"));

    QJsonObject factuur;
    for (const QJsonObject& f : server.Entiteiten(QStringLiteral("Factuur")))
        if (f.value(QStringLiteral("Id")).toInt() == id)
            factuur = f;
    EXPECT_EQ(m.value(QStringLiteral("Referentie")).toString(),
              QStringLiteral("Factuur ") + factuur.value(QStringLiteral("Nummer")).toString());
    EXPECT_DOUBLE_EQ(factuur.value(QStringLiteral("Totaal")).toDouble(), 19.00);
    EXPECT_DOUBLE_EQ(factuur.value(QStringLiteral("BtwBedrag")).toDouble(), 1.57);
    EXPECT_DOUBLE_EQ(factuur.value(QStringLiteral("Subtotaal")).toDouble(), 17.43);
    EXPECT_EQ(factuur.value(QStringLiteral("Status")).toString(), QStringLiteral("fsOpen"));
}

// A sale after a credit invoice gets an Id and a number of its own, and a
// discounted line counts once: its unit price already has the discount in it.
TEST(ProefGegevens, ASaleAfterACreditIsANewInvoiceWithItsDiscountOnce)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const int teCrediteren = server.Entiteiten(QStringLiteral("Factuur")).front().value(QStringLiteral("Id")).toInt();
    TClientSession::Instance().Facturen().MaakCreditFactuur(teCrediteren);

    TFactuurRegelInput regel; // 2 x 9,50 less 10 %
    regel.Omschrijving = QStringLiteral("Hielbalsem");
    regel.Aantal = 2;
    regel.Stuksprijs = Currency::VanEenheden(85500);
    regel.KortingBedrag = Currency::VanEenheden(19000);
    regel.BtwPercentage = 9;
    const int id = TClientSession::Instance().Facturen().MaakFactuur3(101, {regel}, QString(),
                                                                       QDateTime::currentDateTime(), 3, 1);

    std::map<int, int> perId;
    std::map<QString, int> perNummer;
    QJsonObject factuur;
    for (const QJsonObject& f : server.Entiteiten(QStringLiteral("Factuur"))) {
        ++perId[f.value(QStringLiteral("Id")).toInt()];
        ++perNummer[f.value(QStringLiteral("Nummer")).toString()];
        if (f.value(QStringLiteral("Id")).toInt() == id)
            factuur = f;
    }
    for (const auto& [i, n] : perId)
        EXPECT_EQ(n, 1) << "Id " << i;
    for (const auto& [nr, n] : perNummer)
        EXPECT_EQ(n, 1) << nr.toStdString();
    EXPECT_EQ(factuur.value(QStringLiteral("Status")).toString(), QStringLiteral("fsOpen"));
    EXPECT_DOUBLE_EQ(factuur.value(QStringLiteral("Totaal")).toDouble(), 17.10);
    EXPECT_DOUBLE_EQ(factuur.value(QStringLiteral("BtwBedrag")).toDouble(), 1.41);
    EXPECT_DOUBLE_EQ(factuur.value(QStringLiteral("Subtotaal")).toDouble(), 15.69);
}

// The balance sheet's cash is what the till counted at its last closing,
// its bank the linked accounts that are in use, as the bank screen shows.
TEST(ProefBankGegevens, BalanceCashAndBankAgreeWithTheTillAndTheBankAccounts)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    QString laatste;
    double geteld = 0;
    for (const QJsonObject& a : server.Entiteiten(QStringLiteral("KasAfsluiting")))
        if (a.value(QStringLiteral("Datum")).toString() > laatste) {
            laatste = a.value(QStringLiteral("Datum")).toString();
            geteld = a.value(QStringLiteral("GeteldKas")).toDouble();
        }
    ASSERT_FALSE(laatste.isEmpty());
    Currency bank, scherm;
    int actief = 0;
    for (const TBankRekeningRec& r : TBankData::Rekeningen()) {
        scherm = scherm + r.Saldo; // the bank screen's total row
        if (r.Actief) {
            bank = bank + r.Saldo;
            ++actief;
        }
    }
    EXPECT_EQ(actief, 2);
    EXPECT_EQ(scherm, bank) << "an account not in use holds money the balance sheet does not show";
    EXPECT_EQ(bank, Currency::VanEenheden(234123700)); // 8.412,37 + 15.000,00

    const int jaar = QDate::currentDate().year();
    const auto saldi = TBoekhoudData::Saldi(QDate(jaar, 1, 1).startOfDay(), QDate(jaar, 12, 31).startOfDay());
    Currency activa, passiva;
    std::map<QString, Currency> perNummer;
    for (const TSaldoRec& s : saldi) {
        perNummer[s.Nummer] = s.EindSaldo;
        if (s.Soort == QStringLiteral("activa"))
            activa = activa + s.EindSaldo;
        else if (s.Soort == QStringLiteral("passiva"))
            passiva = passiva + s.EindSaldo;
    }
    EXPECT_EQ(perNummer[QStringLiteral("1100")], bank) << "bank";
    // cash as the till counted it at its last closing
    Currency kas;
    for (const TSaldoRec& s : TBoekhoudData::Saldi(QDate(jaar, 1, 1).startOfDay(), QDate::fromString(laatste, Qt::ISODate).startOfDay()))
        if (s.Nummer == QStringLiteral("1000"))
            kas = s.EindSaldo;
    EXPECT_EQ(kas, Currency::VanEenheden(qRound64(geteld * 10000))) << "kas";
    EXPECT_GT(kas, Currency());
}

// The agenda greys what the roster and the blocked times say: breaks, days
// off, the employee's own blocks and the practice's, nobody else's.
TEST(ProefAgendaGegevens, TheAgendaGreysTheRostersAbsencesAndBlocks)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const QDate vandaag = QDate::currentDate();
    const QDate maandag = vandaag.addDays(1 - vandaag.dayOfWeek());
    const auto heeft = [](const std::vector<TNietBeschikbaar>& lijst, const QDateTime& van, const QDateTime& tot,
                          const char* reden) {
        return std::any_of(lijst.begin(), lijst.end(), [&](const TNietBeschikbaar& n) {
            return n.Van == van && n.Tot == tot && n.Reden == QString::fromUtf8(reden);
        });
    };
    const auto om = [&](int dag, int uur, int min = 0) { return QDateTime(maandag.addDays(dag), QTime(uur, min)); };
    const auto dag = [&](int d) { return maandag.addDays(d).startOfDay(); };
    const struct {
        int Mw, Dag;
        QDateTime Van, Tot;
        const char* Reden;
        bool Verwacht;
    } gevallen[] = {
        {3, 1, om(1, 14), om(1, 16), "tandarts", true},          // her own block
        {3, 0, om(0, 12, 30), om(0, 13), "Lunch", true},          // the roster's break
        {3, 3, om(3, 16), om(3, 16, 30), "Lunch", true},          // a day that deviates
        {3, 5, dag(5), dag(6), "niet ingeroosterd", true},        // Saturday: not on the roster
        {4, 2, dag(2), dag(3), "niet ingeroosterd", true},        // Bo Balie never works Wednesday
        {3, 11, om(11, 14), dag(12), "teamoverleg", true},        // the whole practice
        {0, 11, om(11, 14), dag(12), "teamoverleg", true},
        {3, 2, om(2, 9), om(2, 10), "administratie", false},      // Anna Admin's block
        {0, 0, om(0, 12, 30), om(0, 13), "Lunch", false},         // employee 0: the practice's only
    };
    for (const auto& g : gevallen) {
        const auto lijst = TAgendaData::NietBeschikbaar(g.Mw, maandag.addDays(g.Dag).startOfDay(), 1);
        EXPECT_EQ(heeft(lijst, g.Van, g.Tot, g.Reden), g.Verwacht) << g.Mw << " dag " << g.Dag << " " << g.Reden;
    }
    // A block of the settings' list without a reason shows its kind: Mila's
    // free Tuesday of next week.
    const auto vrij = TAgendaData::NietBeschikbaar(3, dag(8), 1);
    EXPECT_TRUE(heeft(vrij, dag(8), dag(9), "VRIJ"));
}

// Days the server may start on, as the agenda's weeks run from that week's
// Monday: a Monday, a Thursday and a Sunday evening of December, and the
// days the clocks go back and forward.
const QDateTime kAgendaStartMomenten[] = {
    QDateTime(QDate(2026, 12, 14), QTime(8, 0)),  QDateTime(QDate(2026, 12, 17), QTime(10, 0)),
    QDateTime(QDate(2026, 12, 20), QTime(21, 0)), QDateTime(QDate(2026, 10, 25), QTime(7, 30)),
    QDateTime(QDate(2026, 3, 29), QTime(6, 15)),
};

QDate MaandagVan(const QDate& d) { return d.addDays(1 - d.dayOfWeek()); }

// The roster days of the employees as the roster screen reads them, a week
// at a time.
class TRoosterDagen {
public:
    const TRoosterDag& Op(int mw, const QDate& d)
    {
        if (!FDagen.count({mw, d}))
            for (const TRoosterDag& r : TPraktijkData::WeekRooster(MaandagVan(d).startOfDay(), mw))
                FDagen[{mw, r.Datum.date()}] = r;
        return FDagen[{mw, d}];
    }

private:
    std::map<std::pair<int, QDate>, TRoosterDag> FDagen;
};

// The minutes of the day the roster screen has its employee at work: in a
// block of "Werktijden", not in one of "Pauze" ("24:00" ends the day).
std::vector<bool> AanHetWerk(const TRoosterDag& d)
{
    std::vector<bool> uit(24 * 60, false);
    const auto zet = [&uit](const QString& blokken, bool waarde) {
        const auto minuut = [](const QString& t) {
            return t.trimmed().section(u':', 0, 0).toInt() * 60 + t.trimmed().section(u':', 1).toInt();
        };
        for (const QString& b : blokken.split(u';', Qt::SkipEmptyParts))
            for (int m = std::max(minuut(b.section(u'-', 0, 0)), 0); m < std::min(minuut(b.section(u'-', 1)), 24 * 60); ++m)
                uit[size_t(m)] = waarde;
    };
    zet(d.Werk, true);
    zet(d.Pauze, false);
    return uit;
}

// What is wrong with where an appointment lies, empty when nothing: every
// piece of it in a day (a night shift has two) lies where the roster has its
// employee at work, and the agenda greys none of it.
std::string BuitenHetWerk(const TAgendaRegel& a, TRoosterDagen& rooster)
{
    for (QDate d = a.Start.date(); d <= a.Eind.addSecs(-1).date(); d = d.addDays(1)) {
        const QDateTime begin = std::max(a.Start, d.startOfDay()), einde = std::min(a.Eind, d.addDays(1).startOfDay());
        const TRoosterDag& dag = rooster.Op(a.MedewerkerId, d);
        const std::vector<bool> werk = AanHetWerk(dag);
        const int van = begin.time().hour() * 60 + begin.time().minute();
        const int tot = einde.date() > d ? 24 * 60 : einde.time().hour() * 60 + einde.time().minute();
        for (int m = van; m < tot; ++m)
            if (!werk[size_t(m)])
                return d.toString(u"dd-MM"_s).toStdString() + " rooster " + dag.Werk.toStdString() + " pauze " +
                       dag.Pauze.toStdString();
        for (const TNietBeschikbaar& n : TAgendaData::NietBeschikbaar(a.MedewerkerId, d.startOfDay(), 1))
            if (begin < n.Tot && n.Van < einde)
                return "grijs " + n.Van.toString(u"dd-MM HH:mm"_s).toStdString() + "-" +
                       n.Tot.toString(u"dd-MM HH:mm"_s).toStdString() + " " + n.Reden.toStdString();
    }
    return {};
}

std::string Beschrijf(const TAgendaRegel& a)
{
    return a.KlantNaam.toStdString() + " bij " + a.MedewerkerNaam.toStdString() + " " +
           a.Start.toString(u"ddd dd-MM-yyyy HH:mm"_s).toStdString() + "-" + a.Eind.toString(u"HH:mm"_s).toStdString();
}

// Whatever day the server starts, no appointment of the two weeks lies where
// its employee is not at work: outside the hours the roster has for that
// day (its deviations too: Anna Admin's afternoon course, Mila Medewerker's
// evening opening, Bram Beheer's night shift past midnight), on a break, in
// a block of their own or of the practice.
TEST(ProefAgendaGegevens, AppointmentsLieWhereTheirEmployeeWorks)
{
    for (const QDateTime& nu : kAgendaStartMomenten) {
        const TVasteKlok klok(nu);
        TNepServer server;
        ProefGebieden(server);
        const TSessieOp sessie(server.BasisUrl());
        TRoosterDagen rooster;
        int gezien = 0;
        for (const TAgendaRegel& a : TAgendaData::Periode(MaandagVan(nu.date()).startOfDay(), 14, 0)) {
            if (a.Status == u"asGeannuleerd")
                continue;
            ++gezien;
            EXPECT_EQ(BuitenHetWerk(a, rooster), "") << nu.toString(Qt::ISODate).toStdString() << ": " << Beschrijf(a);
        }
        EXPECT_GT(gezien, 30) << nu.toString(Qt::ISODate).toStdString();
    }
}

// Whatever day the server starts, the appointments up to now (the online
// bookings' among them, this week's too) lie on the working days and in the
// working hours of their employee, off the breaks and clear of the blocks of
// the employee and of the practice: Anna Admin's long weekend, Sanne's
// migraine, the study day.
TEST(ProefAgendaGegevens, PastAppointmentsLieWhereTheirEmployeeWorksWhateverTheStartDay)
{
    std::vector<QDateTime> momenten;
    for (int dag = 0; dag < 7; ++dag) // Monday 7-12-2026 to Sunday 13-12-2026
        momenten.emplace_back(QDate(2026, 12, 7).addDays(dag), QTime(11, 0));
    momenten.push_back(kAgendaStartMomenten[3]);
    momenten.push_back(kAgendaStartMomenten[4]);
    int gezien = 0;
    for (const QDateTime& nu : momenten) {
        const TVasteKlok klok(nu);
        TNepServer server;
        ProefGebieden(server);
        const TSessieOp sessie(server.BasisUrl());
        TRoosterDagen rooster;
        const QDate van = MaandagVan(nu.date()).addDays(-42);
        for (const TAgendaRegel& a : TAgendaData::Periode(van.startOfDay(), int(van.daysTo(nu.date())) + 1, 0)) {
            if (a.Status == u"asGeannuleerd" || a.Start >= nu)
                continue;
            ++gezien;
            EXPECT_LE(a.Start.date().dayOfWeek(), 5) << nu.toString(Qt::ISODate).toStdString() << ": " << Beschrijf(a);
            EXPECT_EQ(BuitenHetWerk(a, rooster), "") << "start " << nu.toString(Qt::ISODate).toStdString() << ": "
                                                     << Beschrijf(a);
        }
    }
    EXPECT_GT(gezien, 9 * 7);
}

// The agenda greys for an employee what the roster screen says of the day:
// every quarter outside its working hours (the day's deviation included) or
// on its break, and every quarter of an absence or block of the employee or
// the practice; no other quarter. Outside the hours reads "buiten werktijd".
TEST(ProefAgendaGegevens, TheAgendaGreysWhatTheRosterDoesNotWork)
{
    const struct {
        int Mw, Dag;
        std::vector<std::pair<QTime, QTime>> Buiten; // 00:00 as the end: midnight
    } dagen[] = {
        {3, 3, {{QTime(0, 0), QTime(12, 0)}, {QTime(20, 0), QTime(0, 0)}}},  // Mila's evening opening
        {3, 2, {{QTime(0, 0), QTime(9, 0)}, {QTime(17, 0), QTime(0, 0)}}},   // a fixed day: its break is "Lunch"
        {4, 4, {{QTime(0, 0), QTime(9, 0)}, {QTime(17, 0), QTime(0, 0)}}},   // Bo Balie, Friday
        {5, 4, {{QTime(0, 0), QTime(8, 30)}, {QTime(12, 30), QTime(0, 0)}}}, // Sanne de Wit's Friday morning
        {2, 4, {{QTime(0, 0), QTime(12, 0)}, {QTime(16, 0), QTime(22, 30)}}}, // Bram Beheer's night shift
        {2, 5, {{QTime(1, 0), QTime(0, 0)}}},                                 // ... into Saturday
        {1, 1, {{QTime(0, 0), QTime(9, 0)}, {QTime(13, 0), QTime(0, 0)}}},   // Anna Admin's afternoon course
        {4, 2, {}},                                                           // a day off: "niet ingeroosterd"
    };
    for (const QDateTime& nu : {kAgendaStartMomenten[0], kAgendaStartMomenten[3], kAgendaStartMomenten[4]}) {
        const TVasteKlok klok(nu);
        TNepServer server;
        ProefGebieden(server);
        const TSessieOp sessie(server.BasisUrl());
        const std::string wanneer = nu.toString(Qt::ISODate).toStdString();
        const QDate maandag = MaandagVan(nu.date());
        TRoosterDagen rooster;
        for (int mw = 1; mw <= 5; ++mw) {
            const std::vector<TNietBeschikbaar> grijs = TAgendaData::NietBeschikbaar(mw, maandag.startOfDay(), 14);
            std::vector<std::string> fout;
            for (int dag = 0; dag < 14; ++dag) {
                const QDate d = maandag.addDays(dag);
                const std::vector<bool> werk = AanHetWerk(rooster.Op(mw, d));
                const std::vector<TAfwezigInfo> afwezig = TPraktijkData::Afwezigheid(mw, d.startOfDay());
                for (int m = 0; m < 24 * 60; m += 15) {
                    const QDateTime t(d, QTime(m / 60, m % 60));
                    if (!t.isValid() || t.time() != QTime(m / 60, m % 60))
                        continue; // the hour the clocks skip
                    const auto in = [&t](const auto& p) { return p.Van <= t && t < p.Tot; };
                    const bool verwacht = !werk[size_t(m)] || std::any_of(afwezig.begin(), afwezig.end(), in);
                    if (std::any_of(grijs.begin(), grijs.end(), in) != verwacht && fout.size() < 5)
                        fout.push_back(t.toString(u"ddd dd-MM HH:mm"_s).toStdString() + (verwacht ? " niet grijs" : " grijs"));
                }
            }
            EXPECT_EQ(fout, std::vector<std::string>{}) << wanneer << " medewerker " << mw;
        }
        for (const auto& g : dagen) {
            const QDate d = maandag.addDays(g.Dag);
            const auto tekst = [](const QDateTime& van, const QDateTime& tot) {
                return (van.toString(u"dd-MM HH:mm"_s) + u" - "_s + tot.toString(u"dd-MM HH:mm"_s)).toStdString();
            };
            std::set<std::string> buiten, verwacht;
            for (const TNietBeschikbaar& n : TAgendaData::NietBeschikbaar(g.Mw, d.startOfDay(), 1))
                if (n.Reden == u"buiten werktijd")
                    buiten.insert(tekst(n.Van, n.Tot));
            for (const auto& [van, tot] : g.Buiten)
                verwacht.insert(tekst(QDateTime(d, van), tot == QTime(0, 0) ? d.addDays(1).startOfDay() : QDateTime(d, tot)));
            EXPECT_EQ(buiten, verwacht) << wanneer << " medewerker " << g.Mw << " dag " << g.Dag;
        }
    }
}

// The roster's hours are those of its blocks: a fixed day of 09:00-12:30 and
// 13:00-17:00 is 7:30 u, and so is Mila's evening opening of 12:00-20:00
// with half an hour's break inside it. Absent counts the working time that
// blocks take: the fire drill on Saturday morning takes nothing of Bram
// Beheer's night shift, a block before the day starts nothing at all.
TEST(ProefAgendaGegevens, TheRostersHoursAreItsWorkingTimeAndAbsencesTakeOfThem)
{
    const struct {
        int Mw, Dag;
        const char* Werk;
        int WerkMinuten, AfwezigMinuten;
    } gevallen[] = {
        {3, 0, "09:00-12:30;13:00-17:00", 450, 0},
        {3, 1, "09:00-12:30;13:00-17:00", 450, 120}, // the dentist 14:00-16:00
        {3, 3, "12:00-20:00", 450, 0},               // evening opening, break 16:00-16:30
        {3, 8, "09:00-12:30;13:00-17:00", 450, 450}, // a free day, and a course inside it
        {1, 1, "09:00-13:00", 240, 0},               // afternoon course
        {1, 2, "09:00-12:30;13:00-17:00", 450, 60},  // administration 09:00-10:00
        {2, 1, "09:00-12:30;13:00-17:00", 450, 270}, // sent home at 12:00: of the morning and the afternoon
        {5, 0, "09:00-12:30;13:00-17:00", 450, 0},   // stock taking 07:00-09:00, before her day
        {5, 4, "08:30-12:30", 240, 0},
        {2, 4, "12:00-16:00;22:30-24:00", 330, 0},   // night shift
        {2, 5, "00:00-01:00", 60, 0},                // the fire drill 09:00-11:00 is after it
        {4, 2, "", 0, 0},
    };
    for (const QDateTime& nu : {kAgendaStartMomenten[1], kAgendaStartMomenten[3]}) {
        const TVasteKlok klok(nu);
        TNepServer server;
        ProefGebieden(server);
        const TSessieOp sessie(server.BasisUrl());
        TRoosterDagen rooster;
        for (const auto& g : gevallen) {
            const TRoosterDag& d = rooster.Op(g.Mw, MaandagVan(nu.date()).addDays(g.Dag));
            const std::string wat = nu.toString(Qt::ISODate).toStdString() + " medewerker " + std::to_string(g.Mw) +
                                    " dag " + std::to_string(g.Dag);
            EXPECT_EQ(d.Werk.toStdString(), g.Werk) << wat;
            EXPECT_EQ(d.WerkMinuten, g.WerkMinuten) << wat;
            EXPECT_EQ(d.AfwezigMinuten, g.AfwezigMinuten) << wat;
        }
    }
}

// A series skips exactly the repeats that the practice or its employee
// cannot have, naming each date with the reason: the practice closed, not
// on the roster or outside its hours, on the break, absent, or the slot
// taken. Every other repeat is planned in the series, where the agenda
// shows it; a skipped one is not. The leave "Verhuizing" keeps Anna Admin's
// Thursday four weeks on free, and the Thursday four weeks after that is
// planned.
TEST(ProefAgendaGegevens, ASeriesSkipsTheRepeatsThePracticeOrItsEmployeeCannotHave)
{
    const struct {
        const char* Wat;
        int Mw, Dag, Uur, Minuut, Duur, Weken;
        std::vector<std::pair<int, const char*>> Herhalingen; // the day, why skipped ("": planned)
    } reeksen[] = {
        {"verlof", 1, 3, 11, 0, 45, 4, {{31, "afwezig: Verhuizing"}, {59, ""}, {87, ""}}},
        {"bezet, gesloten", 1, 4, 10, 0, 30, 1, {{11, "bezet: Kees van Dijk"}, {18, "praktijk gesloten"}}},
        {"teamoverleg", 3, 4, 15, 0, 30, 1, {{11, "praktijk gesloten: teamoverleg"}}},
        {"lunch", 1, 0, 12, 0, 45, 1, {{7, "pauze"}}},
        {"vakantie", 5, 7, 9, 0, 30, 1, {{14, "afwezig: Vakantie"}}},
        {"vrijdagmiddag", 5, 4, 13, 0, 30, 1, {{11, "buiten werktijd"}}},
        {"woensdag vrij", 4, 2, 10, 0, 30, 2, {{16, "niet ingeroosterd"}}},
        {"avondopening", 3, 3, 18, 0, 30, 1, {{10, "buiten werktijd"}}},
        {"alles vrij", 3, 0, 16, 30, 30, 1, {{7, ""}, {14, ""}}},
    };
    for (const QDateTime& nu : kAgendaStartMomenten) {
        const TVasteKlok klok(nu);
        TNepServer server;
        ProefGebieden(server);
        const TSessieOp sessie(server.BasisUrl());
        const QDate maandag = MaandagVan(nu.date());
        for (const auto& r : reeksen) {
            const std::string wat = nu.toString(Qt::ISODate).toStdString() + " " + r.Wat;
            TAfspraakGegevens g;
            g.KlantId = 108; // Lotte Visser
            g.MedewerkerId = r.Mw;
            g.BehandelingTypeId = 401;
            g.VestigingId = r.Mw == 4 || r.Mw == 5 ? 2 : 1;
            g.Start = QDateTime(maandag.addDays(r.Dag), QTime(r.Uur, r.Minuut));
            g.DuurMinuten = r.Duur;
            const int id = TAgendaData::Maak(g, false);
            const THerhaling h = TAgendaData::Herhaal(id, r.Weken, int(r.Herhalingen.size()), false);

            int gepland = 0;
            QStringList overgeslagen;
            for (const auto& [dag, waarom] : r.Herhalingen)
                if (*waarom)
                    overgeslagen << maandag.addDays(dag).toString(u"dd-MM-yyyy"_s) + u" ("_s + QString::fromUtf8(waarom) + u')';
                else
                    ++gepland;
            EXPECT_EQ(h.Aangemaakt, gepland) << wat;
            EXPECT_EQ(h.Overgeslagen.toStdString(), overgeslagen.join(u"\r\n"_s).toStdString()) << wat;

            const auto vanDeReeks = [&](const QDate& d, int reeks) {
                for (const TAgendaRegel& a : TAgendaData::Periode(d.startOfDay(), 1, r.Mw))
                    if (a.KlantId == 108 && a.Start == QDateTime(d, QTime(r.Uur, r.Minuut)) &&
                        a.Eind == a.Start.addSecs(r.Duur * 60) && (reeks == 0 ? a.AfspraakId == id : a.ReeksId == reeks))
                        return a.ReeksId;
                return 0;
            };
            const int reeks = vanDeReeks(maandag.addDays(r.Dag), 0);
            EXPECT_GT(reeks, 0) << wat;
            for (const auto& [dag, waarom] : r.Herhalingen)
                EXPECT_EQ(vanDeReeks(maandag.addDays(dag), reeks) > 0, !*waarom) << wat << " dag " << dag;
        }
    }
}

// The dates of a treatment plan are checked as a series checks its
// repeats: a date the practice and its employee can have is planned at the
// preferred time; one they cannot is moved to the next quarter of the clock
// they can, within that week, and otherwise not planned, each naming why.
// The check books nothing; processing the plan books exactly the starts the
// check gave, and a later check finds them taken. Wednesday 25-03-2026, the
// week of the clocks going forward on Sunday 29-03.
TEST(ProefAgendaGegevens, ATreatmentPlanPlansTheDatesThePracticeAndItsEmployeeCanHave)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 3, 25), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    struct TRegel {
        const char* Status;
        const char* Tekst;
        const char* Start; // "": not planned
    };
    const struct {
        const char* Wat;
        int Mw, Duur;
        const char* Tijd;
        std::vector<const char*> Data;
        std::vector<TRegel> Regels;
    } plannen[] = {
        {"vrij, tweede feestdag", 1, 30, "11:00", {"2026-03-30", "2026-04-06", "2026-04-13"},
         {{"ok", "ma 30-3-2026 11:00", "2026-03-30T11:00:00"},
          {"ok", "ma 6-4-2026 11:00", "2026-04-06T11:00:00"},
          {"verschoven", "di 14-4-2026 09:00 i.p.v. ma 13-4-2026 11:00: praktijk gesloten: Tweede feestdag",
           "2026-04-14T09:00:00"}}},
        // the holiday, the practice's closed days and the weekend take the whole week
        {"vakantie", 5, 30, "10:00", {"2026-03-30", "2026-04-06"},
         {{"ok", "ma 30-3-2026 10:00", "2026-03-30T10:00:00"},
          {"geen", "ma 6-4-2026 10:00: afwezig: Vakantie", ""}}},
        // Sanne's Friday ends at 12:30; the weekend of the clock change after it
        {"vrijdagmiddag", 5, 45, "12:00", {"2026-03-27", "2026-04-03"},
         {{"verschoven", "ma 30-3-2026 09:00 i.p.v. vr 27-3-2026 12:00: buiten werktijd", "2026-03-30T09:00:00"},
          {"geen", "vr 3-4-2026 12:00: buiten werktijd", ""}}},
        // Kees van Dijk until 10:45; the Tuesday's 09:00 is the first plan's now
        {"bezet, gesloten", 1, 45, "10:00", {"2026-04-03", "2026-04-10"},
         {{"verschoven", "vr 3-4-2026 10:45 i.p.v. vr 3-4-2026 10:00: bezet: Kees van Dijk", "2026-04-03T10:45:00"},
          {"verschoven", "di 14-4-2026 09:30 i.p.v. vr 10-4-2026 10:00: praktijk gesloten", "2026-04-14T09:30:00"}}},
        {"lunch", 3, 45, "12:00", {"2026-03-30"},
         {{"verschoven", "ma 30-3-2026 13:00 i.p.v. ma 30-3-2026 12:00: pauze", "2026-03-30T13:00:00"}}},
        // nobody works on Sundays; Bram's winter sports take the next week
        {"zondag, zomertijd", 2, 60, "09:00", {"2026-03-29", "2026-04-05"},
         {{"verschoven", "ma 30-3-2026 09:00 i.p.v. zo 29-3-2026 09:00: niet ingeroosterd", "2026-03-30T09:00:00"},
          {"geen", "zo 5-4-2026 09:00: niet ingeroosterd", ""}}},
    };
    // the plan's client's appointments in the agenda: employee, start, end, where
    const auto afspraak = [](int mw, const QDateTime& start, const QDateTime& eind, const QString& waar) {
        return std::to_string(mw) + " " + start.toString(u"dd-MM-yyyy HH:mm"_s).toStdString() + "-" +
               eind.toString(u"dd-MM-yyyy HH:mm"_s).toStdString() + " " + waar.toStdString();
    };
    const auto inDeAgenda = [&afspraak] {
        std::set<std::string> uit;
        for (const TAgendaRegel& a : TAgendaData::Periode(QDate(2026, 3, 23).startOfDay(), 42, 0))
            if (a.KlantId == 501 && a.Status != u"asGeannuleerd") {
                EXPECT_EQ(a.Notitie, u"Behandelplan podotherapeut"_s);
                uit.insert(afspraak(a.MedewerkerId, a.Start, a.Eind, a.VestigingNaam));
            }
        return uit;
    };
    std::set<std::string> verwacht;
    ASSERT_EQ(inDeAgenda(), verwacht);
    for (const auto& p : plannen) {
        const std::set<std::string> voor = inDeAgenda();
        QJsonArray data, regels, starts;
        for (const char* d : p.Data)
            data.append(QString::fromLatin1(d));
        const QJsonObject verzoek{{u"medewerkerId"_s, p.Mw}, {u"behandelingTypeId"_s, 402}, {u"duur"_s, p.Duur},
                                  {u"tijd"_s, QString::fromLatin1(p.Tijd)}, {u"data"_s, data}};
        const QString antwoord =
            TZorgMailData::PlanBehandelplan(QString::fromUtf8(QJsonDocument(verzoek).toJson(QJsonDocument::Compact)));
        for (const TRegel& r : p.Regels) {
            QJsonObject regel{{u"status"_s, QString::fromLatin1(r.Status)}, {u"tekst"_s, QString::fromUtf8(r.Tekst)}};
            if (*r.Start) {
                regel[u"start"_s] = QString::fromLatin1(r.Start);
                starts.append(QString::fromLatin1(r.Start));
                const QDateTime s = QDateTime::fromString(QString::fromLatin1(r.Start), Qt::ISODate);
                // Sanne de Wit works in Heerde
                verwacht.insert(afspraak(p.Mw, s, s.addSecs(60 * p.Duur), p.Mw == 5 ? u"Heerde"_s : u"Epe"_s));
            }
            regels.append(regel);
        }
        EXPECT_EQ(QJsonDocument::fromJson(antwoord.toUtf8()).toJson().toStdString(),
                  QJsonDocument(QJsonObject{{u"regels"_s, regels}}).toJson().toStdString())
            << p.Wat;
        // checking books nothing
        EXPECT_EQ(inDeAgenda(), voor) << p.Wat;

        const QJsonObject plan{{u"klantId"_s, 501},          {u"medisch"_s, QJsonObject()},
                               {u"klantNotitie"_s, u""_s},     {u"bijlagenNaarDossier"_s, false},
                               {u"bevestigen"_s, false},       {u"medewerkerId"_s, p.Mw},
                               {u"behandelingTypeId"_s, 402},  {u"duur"_s, p.Duur},
                               {u"afspraakNotitie"_s, u"Behandelplan podotherapeut"_s}, {u"afspraken"_s, starts}};
        EXPECT_EQ(TZorgMailData::VerwerkBehandelplan(2, QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact))),
                  QStringLiteral("Klantgegevens bijgewerkt, %1 afspraken ingepland.").arg(starts.size()))
            << p.Wat;
        EXPECT_EQ(inDeAgenda(), verwacht) << p.Wat;
    }
}

// The price calculation's fixed costs are a year of the recurring costs
// still running, as the settings list them.
TEST(ProefGegevens, FixedCostsOfThePriceAreAYearOfTheRecurringCosts)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const TPrijsOpbouw o = TPrijsData::Opbouw();
    // 850 x 12 + 78,59 x 12 + 470,69 x 12 + 412,50 + 96 x 4 + 26,71 x 2 + 145,20 x 6
    EXPECT_EQ(o.VasteLasten, Currency::VanEenheden(185124800));
    EXPECT_EQ(o.AantalVasteLasten, 7);

    // a cost that ends drops out
    std::vector<QJsonObject> lasten = server.Entiteiten(QStringLiteral("VasteLast"));
    for (QJsonObject& l : lasten)
        if (l.value(QStringLiteral("Omschrijving")).toString() == QStringLiteral("Lease bus"))
            l[QStringLiteral("Actief")] = false;
    server.ZetEntiteiten(QStringLiteral("VasteLast"), lasten);
    const TPrijsOpbouw zonder = TPrijsData::Opbouw();
    EXPECT_EQ(zonder.VasteLasten, Currency::VanEenheden(185124800 - 56482800));
    EXPECT_EQ(zonder.AantalVasteLasten, 6);
}

// The treatments on offer can be told apart by name.
TEST(ProefGegevens, ActiveTreatmentNamesAreUnique)
{
    TNepServer server;
    ProefGebieden(server);
    std::set<QString> namen;
    int actief = 0;
    for (const QJsonObject& t : server.Entiteiten(QStringLiteral("BehandelingType")))
        if (t.value(QStringLiteral("Actief")).toBool(true)) {
            ++actief;
            EXPECT_TRUE(namen.insert(t.value(QStringLiteral("Naam")).toString().toLower()).second)
                << t.value(QStringLiteral("Naam")).toString().toStdString() << " staat twee keer in de lijst";
        }
    EXPECT_GE(actief, 20);
}

// The agenda and the travel register read one answer: the sample's home
// visits with a ride from the previous address each, and day totals that
// are the sum of the rides, back to the practice included.
TEST(ProefAgendaGegevens, HomeVisitsGetTheirRidesInTheAgendaAndTheRegister)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const QDate vandaag = QDate::currentDate();
    const QDate maandag = vandaag.addDays(1 - vandaag.dayOfWeek());

    const TReisAgenda week = TAgendaData::Reis(maandag.startOfDay(), 7, 0);
    const struct {
        int Id;
        const char* Regel;
    } regels[] = {
        {5003, "Reis: 8,4 km (13 min)"},          // Monday: Vaassen
        {5006, "Reis: 7,3 km (12 min)"},          // Tuesday: Heerde
        {5042, "Reis: 7,3 km (12 min)"},          // Wednesday, Anna Admin's round: Heerde,
        {5043, "Reis: 2,0 km (5 min) geschat"},   // a street without route in Heerde,
        {5044, "Reis: 15,4 km (21 min) geschat"}, // from there to Vaassen
        {5011, "Reis: 1,9 km (5 min)"},           // Wednesday, Mila Medewerker: in Epe
        {5017, "Reis: adres ontbreekt"},          // Thursday: no address
        {5025, "Reis: 7,3 km (12 min)"},          // Friday night, Bram Beheer
        {5023, "Reis: 1,9 km (5 min)"},           // Friday, Mila Medewerker
    };
    ASSERT_EQ(week.Afspraken.size(), std::size(regels));
    for (size_t i = 0; i < std::size(regels); ++i) {
        EXPECT_EQ(week.Afspraken[i].AfspraakId, regels[i].Id);
        EXPECT_EQ(week.Afspraken[i].Regel, QString::fromUtf8(regels[i].Regel)) << regels[i].Id;
    }
    const struct {
        int Dag, Mw;
        double Km;
        bool Geschat;
    } dagen[] = {{0, 3, 16.8, false}, {1, 3, 14.6, false}, {2, 1, 33.1, true}, {2, 3, 3.8, false},
                 {3, 3, 0, false},    {4, 2, 14.6, false}, {4, 3, 3.8, false}};
    ASSERT_EQ(week.Dagen.size(), std::size(dagen));
    for (size_t i = 0; i < std::size(dagen); ++i) {
        EXPECT_EQ(week.Dagen[i].Datum, maandag.addDays(dagen[i].Dag).startOfDay()) << i;
        EXPECT_EQ(week.Dagen[i].MedewerkerId, dagen[i].Mw) << i;
        EXPECT_DOUBLE_EQ(week.Dagen[i].Km, dagen[i].Km) << i;
        EXPECT_EQ(week.Dagen[i].Geschat, dagen[i].Geschat) << i;
    }

    // Wednesday's round in the register: one employee, every ride with its km.
    const QDateTime woensdag = maandag.addDays(2).startOfDay();
    const std::vector<TReisDagInfo> register_ = TPraktijkData::Reisdagen(woensdag, woensdag, 1);
    ASSERT_EQ(register_.size(), 1u);
    const TReisDagInfo& d = register_[0];
    EXPECT_EQ(d.MedewerkerNaam, QStringLiteral("Anna Admin"));
    EXPECT_DOUBLE_EQ(d.TotaalKm, 33.1);
    EXPECT_EQ(d.TotaalMinuten, 51);
    const struct {
        const char* Soort;
        const char* Adres;
        const char* Tijd;
        double Km;
    } stops[] = {{"vertrek", "Hoofdstraat 12, Epe", "", 0},
                 {"aanhuis", "Hoofdweg 44, Heerde", "13:30", 7.3},
                 {"aanhuis", "Zuiderzeestraat 9, Heerde", "14:30", 2.0},
                 {"aanhuis", "Eikenlaan 17, Vaassen", "15:45", 15.4},
                 {"terug", "Hoofdstraat 12, Epe", "", 8.4}};
    ASSERT_EQ(d.Stops.size(), std::size(stops));
    for (size_t i = 0; i < std::size(stops); ++i) {
        EXPECT_EQ(d.Stops[i].Soort, QString::fromUtf8(stops[i].Soort)) << i;
        EXPECT_EQ(d.Stops[i].Adres, QString::fromUtf8(stops[i].Adres)) << i;
        if (*stops[i].Tijd)
            EXPECT_EQ(d.Stops[i].Tijd.toString(QStringLiteral("HH:mm")), QString::fromUtf8(stops[i].Tijd)) << i;
        else // no time of its own: the server's zero date
            EXPECT_EQ(d.Stops[i].Tijd, QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << i;
        EXPECT_DOUBLE_EQ(d.Stops[i].Km, stops[i].Km) << i;
    }

    // A home visit made in the agenda rides to its client's address.
    TAfspraakGegevens nieuw;
    nieuw.KlantId = 106;     // Ria Mulder, Hoofdweg 44, Heerde
    nieuw.MedewerkerId = 5;  // Sanne de Wit, from the practice in Heerde
    nieuw.BehandelingTypeId = 401;
    nieuw.Start = QDateTime(maandag, QTime(16, 0));
    nieuw.DuurMinuten = 30;
    nieuw.AanHuis = true;
    const int id = TAgendaData::Maak(nieuw, false);
    const TReisAgenda sanne = TAgendaData::Reis(maandag.startOfDay(), 1, 5);
    ASSERT_EQ(sanne.Afspraken.size(), 1u);
    EXPECT_EQ(sanne.Afspraken[0].AfspraakId, id);
    EXPECT_EQ(sanne.Afspraken[0].Regel, QStringLiteral("Reis: 1,9 km (5 min)"));
    ASSERT_EQ(sanne.Dagen.size(), 1u);
    EXPECT_DOUBLE_EQ(sanne.Dagen[0].Km, 3.8);
}

// Every client card says man or woman, as the first name tells.
TEST(ProefGegevens, ClientsHaveTheGenderOfTheirFirstName)
{
    TNepServer server;
    ProefGebieden(server);
    const std::set<QString> vrouwen{u"Anna"_s, u"A."_s,     u"Carla"_s, u"Els"_s,   u"Gerda"_s, u"Ineke"_s, u"Truus"_s,
                                    u"Sanne"_s, u"Grietje"_s, u"Fatma"_s, u"Ria"_s, u"Lotte"_s, u"Emma"_s};
    const std::set<QString> mannen{u"Bert"_s, u"Dirk"_s, u"Frank"_s, u"Henk"_s, u"Jan"_s,
                                   u"Sean"_s, u"Kees"_s, u"Piet"_s,  u"Wim"_s};
    const auto klanten = server.Entiteiten(u"Klant"_s);
    ASSERT_GE(klanten.size(), 50u);
    for (const QJsonObject& k : klanten) {
        const QString voornaam = k.value(u"Voornaam"_s).toString();
        ASSERT_TRUE(vrouwen.count(voornaam) + mannen.count(voornaam) == 1) << voornaam.toStdString();
        EXPECT_EQ(k.value(u"Geslacht"_s).toString(), vrouwen.count(voornaam) ? u"geVrouw"_s : u"geMan"_s)
            << k.value(u"Id"_s).toInt() << " " << voornaam.toStdString();
    }
}

// The online bookings are of clients the register has.
TEST(ProefAgendaGegevens, OnlineBookingsAreOfRegisteredClients)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    std::set<QString> namen;
    for (const QJsonObject& k : server.Entiteiten(u"Klant"_s)) {
        QStringList delen{k.value(u"Voornaam"_s).toString(), k.value(u"Tussenvoegsel"_s).toString(),
                          k.value(u"Achternaam"_s).toString()};
        delen.removeAll(QString());
        namen.insert(delen.join(u' '));
    }
    const QDate vandaag = QDate::currentDate();
    const auto boekingen = TPraktijkData::OnlineBoekingen(vandaag.addDays(-365).startOfDay(), vandaag.startOfDay());
    EXPECT_EQ(boekingen.size(), 30u);
    for (const TOnlineBoeking& b : boekingen)
        EXPECT_TRUE(namen.count(b.KlantNaam)) << b.KlantNaam.toStdString() << " staat niet in het klantenbestand";
}

TFactuurRegelInput PedicureBasis();

// The VAT return and the pro-rata tab are the invoices of their period as
// the VAT per rate counts them. The third quarter of 2026 holds September's
// two invoices: care 48,00 exempt, and taxed Kloofzalf 10,78 at 9 % (VAT
// 0,97) and 26,78 at 21 % (VAT 5,62). So 37,56 of 85,56 is taxed: 43,9 %,
// 44 % rounded up. The sample's purchases all lie in the ten weeks before
// 16-12-2026, so the quarter has no input VAT: the 6,59 due is paid.
// The fourth quarter holds them all: 10 x (21,00 + 3,29) = 242,90 mixed,
// 3 x 10,00 = 30,00 fully taxed, 2 x 6,25 = 12,50 exempt, and the one pro-rata
// correction of 35,40 already corrected.
TEST(ProefBankGegevens, TheVatReturnAndTheProRataAreTheInvoicesOfThePeriod)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    auto c = [](const Currency& x) { return x.Eenheden() / 100; };
    const QDateTime van = QDate(2026, 7, 1).startOfDay(), tot = QDate(2026, 9, 30).startOfDay();
    const TBtwAangifteInfo a = TKantoorData::BtwAangifte(van, tot);
    EXPECT_EQ(c(a.OmzetBelast), 3756);
    EXPECT_EQ(c(a.OmzetVrijgesteld), 4800);
    EXPECT_EQ(c(a.VerschuldigdeBtw), 659);
    EXPECT_EQ(a.ProRata, 44);
    // the input VAT of the purchase invoices booked for July to September:
    // 258,49 of fully taxed use, 32,63 of exempt use (the team lunch) and
    // 16,06 of mixed use (the energy), of which 44 % is 7,07
    EXPECT_EQ(c(a.VoorbelastingBelast), 25849);
    EXPECT_EQ(c(a.VoorbelastingVrijgesteld), 3263);
    EXPECT_EQ(c(a.VoorbelastingGemengd), 1606);
    EXPECT_EQ(c(a.VoorbelastingGemengdAftrekbaar), 707);
    EXPECT_EQ(c(a.TotaalAftrekbaar), 26556);
    EXPECT_EQ(c(a.TeBetalen), 659 - 26556);
    const TProRataRec p = TBoekhoudData::ProRata(van, tot, 0);
    EXPECT_EQ(c(p.OmzetBelast), 3756);
    EXPECT_EQ(c(p.OmzetVrijgesteld), 4800);
    EXPECT_EQ(p.PercentageBerekend, 44);
    EXPECT_EQ(p.PercentageGebruikt, 44);
    EXPECT_EQ(c(p.VoorbelastingBelast), 25849);
    EXPECT_EQ(c(p.VoorbelastingAlgemeen), 1606);
    EXPECT_EQ(c(p.NietAftrekbaar), 899);
    // the quarter's correction is booked
    EXPECT_EQ(c(p.ReedsGecorrigeerd), 899);
    EXPECT_EQ(c(p.TeBoeken), 0);
    EXPECT_EQ(c(p.VerschuldigdeBtw), 659);
    EXPECT_EQ(c(p.TeBetalen), 659 - 26556);
    // a manual percentage is applied, the computed one still shown
    const TProRataRec h = TBoekhoudData::ProRata(van, tot, 75);
    EXPECT_EQ(h.PercentageBerekend, 44);
    EXPECT_EQ(h.PercentageGebruikt, 75);
    EXPECT_EQ(c(h.NietAftrekbaar), 401); // 16,06 less 12,05 (12,045)
    const TBtwAangifteRec m = TBoekhoudData::BtwAangifte(van, tot, 75);
    EXPECT_EQ(m.ProRataBerekend, 44);
    EXPECT_EQ(m.ProRataPercentage, 75);
    EXPECT_EQ(c(m.VerschuldigdeBtw), 659);

    // The fourth quarter's input VAT, its VAT due as the VAT per rate sums it.
    const QDateTime van4 = QDate(2026, 10, 1).startOfDay(), tot4 = QDate(2026, 12, 31).startOfDay();
    qint64 btw4 = 0; // ten-thousandths
    for (const TBtwTariefInfo& t : TKantoorData::BtwPerTarief(van4, tot4))
        btw4 += t.Btw.Eenheden();
    btw4 /= 100; // the sample's VAT per rate is in whole cents
    const TBtwAangifteInfo a4 = TKantoorData::BtwAangifte(van4, tot4);
    // no purchase invoice of the quarter is booked yet; the hardware
    // store's ten receipts are of mixed use, 10 x 3,29
    EXPECT_EQ(c(a4.VoorbelastingBelast), 0);
    EXPECT_EQ(c(a4.VoorbelastingVrijgesteld), 0);
    EXPECT_EQ(c(a4.VoorbelastingGemengd), 3290);
    const TProRataRec p4 = TBoekhoudData::ProRata(van4, tot4, 0);
    EXPECT_EQ(c(p4.VoorbelastingBelast), 0);
    EXPECT_EQ(c(p4.VoorbelastingAlgemeen), 3290);
    EXPECT_EQ(c(p4.ReedsGecorrigeerd), 0);
    EXPECT_EQ(c(p4.TeBoeken), c(p4.NietAftrekbaar));
    // the return and the ledger split 32,90 alike, also where the
    // deductible part ends in half a cent: it is rounded, the rest is not
    const struct {
        int Procent;
        qint64 Aftrekbaar, Niet; // cents
    } gevallen[] = {
        {25, 823, 2467},  // 8,225
        {45, 1481, 1809}, // 14,805
        {75, 2468, 822},  // 24,675
        {44, 1448, 1842}, // 14,476
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Procent);
        const TBtwAangifteRec r = TBoekhoudData::BtwAangifte(van4, tot4, g.Procent);
        const TProRataRec l = TBoekhoudData::ProRata(van4, tot4, g.Procent);
        EXPECT_EQ(r.ProRataPercentage, g.Procent);
        EXPECT_EQ(l.PercentageGebruikt, g.Procent);
        EXPECT_EQ(c(r.VoorbelastingGemengdAftrekbaar), g.Aftrekbaar);
        EXPECT_EQ(c(l.NietAftrekbaar), g.Niet);
        EXPECT_EQ(c(r.VerschuldigdeBtw), btw4);
        EXPECT_EQ(c(r.TeBetalen), btw4 - g.Aftrekbaar);
        EXPECT_EQ(c(l.TeBetalen), btw4 - g.Aftrekbaar);
    }

    // a quarter without invoices or purchases: nothing due, nothing to deduct
    const TBtwAangifteInfo leeg = TKantoorData::BtwAangifte(QDate(2025, 4, 1).startOfDay(), QDate(2025, 6, 30).startOfDay());
    EXPECT_EQ(c(leeg.VerschuldigdeBtw), 0);
    EXPECT_EQ(c(leeg.OmzetBelast), 0);
    EXPECT_EQ(c(leeg.OmzetVrijgesteld), 0);
    EXPECT_EQ(leeg.ProRata, 0);
    EXPECT_EQ(c(leeg.VoorbelastingBelast), 0);
    EXPECT_EQ(c(leeg.VoorbelastingGemengd), 0);
    EXPECT_EQ(c(leeg.TotaalAftrekbaar), 0);
    EXPECT_EQ(c(leeg.TeBetalen), 0);
}

// The VAT return, the pro-rata tab and the price calculation use one
// pro-rata percentage, that of the current year's invoices: the return's
// turnover and VAT due are the sums of the VAT per rate of the year (the
// 0 % rate exempt, the others taxed), and a sale today moves them all; a
// gift voucher sold moves none.
TEST(ProefBankGegevens, OneProRataPercentageForTheReturnTheLedgerAndThePrice)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const QDateTime van = QDate(2026, 1, 1).startOfDay(), tot = QDate(2026, 12, 31).startOfDay();
    auto klopt = [&](const char* wanneer) {
        qint64 belast = 0, vrij = 0, btw = 0; // ten-thousandths
        for (const TBtwTariefInfo& t : TKantoorData::BtwPerTarief(van, tot)) {
            (t.Percentage == 0 ? vrij : belast) += t.Grondslag.Eenheden();
            btw += t.Btw.Eenheden();
        }
        EXPECT_GT(vrij, 0) << wanneer;
        EXPECT_GT(belast, 0) << wanneer;
        const int pct = int((belast * 100 + belast + vrij - 1) / (belast + vrij)); // rounded up
        const TBtwAangifteInfo a = TKantoorData::BtwAangifte(van, tot);
        EXPECT_EQ(a.OmzetBelast.Eenheden(), belast) << wanneer;
        EXPECT_EQ(a.OmzetVrijgesteld.Eenheden(), vrij) << wanneer;
        EXPECT_EQ(a.VerschuldigdeBtw.Eenheden(), btw) << wanneer;
        EXPECT_EQ(a.ProRata, pct) << wanneer;
        EXPECT_EQ(a.TeBetalen, a.VerschuldigdeBtw - a.TotaalAftrekbaar) << wanneer;
        const TProRataRec p = TBoekhoudData::ProRata(van, tot, 0);
        EXPECT_EQ(p.OmzetBelast.Eenheden(), belast) << wanneer;
        EXPECT_EQ(p.OmzetVrijgesteld.Eenheden(), vrij) << wanneer;
        EXPECT_EQ(p.VerschuldigdeBtw.Eenheden(), btw) << wanneer;
        EXPECT_EQ(p.PercentageBerekend, pct) << wanneer;
        EXPECT_EQ(p.PercentageGebruikt, pct) << wanneer;
        const TPrijsOpbouw o = TPrijsData::Opbouw();
        EXPECT_TRUE(o.ProRataAutomatisch) << wanneer;
        EXPECT_EQ(o.ProRataPercentage, pct) << wanneer;
        return std::tuple{belast, vrij, btw};
    };
    const auto [belast, vrij, btw] = klopt("at the start");
    // Pedicure basis 39,50 at 21 %: 32,64 taxed and 6,86 VAT more
    TClientSession::Instance().Facturen().MaakFactuur3(101, {PedicureBasis()}, QString(), QDateTime(), 3, 1);
    const auto [belastNa, vrijNa, btwNa] = klopt("after a sale");
    EXPECT_EQ(belastNa, belast + 326400);
    EXPECT_EQ(vrijNa, vrij);
    EXPECT_EQ(btwNa, btw + 68600);
    // a gift voucher sold is no supply: no turnover, no VAT, the same percentage
    const int pct = TKantoorData::BtwAangifte(van, tot).ProRata;
    TFactuurData::VerkoopCadeaubon(102, Currency::VanHeel(25));
    const auto [belastBon, vrijBon, btwBon] = klopt("after a gift voucher");
    EXPECT_EQ(belastBon, belastNa);
    EXPECT_EQ(vrijBon, vrijNa);
    EXPECT_EQ(btwBon, btwNa);
    EXPECT_EQ(TKantoorData::BtwAangifte(van, tot).ProRata, pct);
    EXPECT_EQ(TBoekhoudData::ProRata(van, tot, 0).PercentageBerekend, pct);
}

// Nothing in the access log happened after the server's now.
TEST(ProefGegevens, TheAccessLogIsInThePast)
{
    TNepServer server;
    ProefGebieden(server);
    const QDateTime nu = QDateTime::currentDateTime();
    const auto log = server.Entiteiten(u"AuditLog"_s);
    ASSERT_GE(log.size(), 100u);
    QDateTime nieuwste;
    for (const QJsonObject& r : log) {
        const QDateTime t = QDateTime::fromString(r.value(u"Tijdstip"_s).toString(), Qt::ISODate);
        ASSERT_TRUE(t.isValid()) << r.value(u"Tijdstip"_s).toString().toStdString();
        EXPECT_LE(t, nu) << r.value(u"Id"_s).toInt();
        nieuwste = std::max(nieuwste, t);
    }
    // and the newest is recent
    EXPECT_GE(nieuwste, nu.addSecs(-3600));
}

// The figures' "Nog te ontvangen" is what the invoices in "Openstaand"
// still have open: their totals less what was paid on them and what credits
// took off them. 7002 (71,00) has 52,00 credited, so 19,00 counts; an
// invoice credited in full leaves the list and the figure.
TEST(ProefBankGegevens, StillToReceiveIsWhatTheOpenInvoicesHaveOpen)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const std::map<int, Currency> gecrediteerd{{7002, Currency::VanEenheden(520000)}};
    auto rest = [&](int id) {
        const TFactuurDetail d = TFactuurData::Detail(id);
        Currency r = d.Info.Totaal;
        for (const TBetalingInfo& b : d.Betalingen)
            r = r - b.Bedrag;
        if (const auto c = gecrediteerd.find(id); c != gecrediteerd.end())
            r = r - c->second;
        // the invoice's own open amount says the same
        EXPECT_EQ(d.Open, r) << d.Info.Nummer.toStdString();
        return r;
    };
    const auto open = TFactuurData::Lijst(TFactuurPeriode::fpOpenstaand);
    ASSERT_GE(open.size(), 10u);
    Currency som;
    bool metCredit = false;
    for (const TFactuurInfo& f : open) {
        const Currency r = rest(f.Id);
        EXPECT_GT(r, Currency()) << f.Nummer.toStdString();
        if (f.Id == 7002) {
            metCredit = true;
            EXPECT_EQ(r, Currency::VanEenheden(190000));
        }
        som = som + r;
    }
    EXPECT_TRUE(metCredit) << "7002 is open for what its credit left";
    EXPECT_EQ(TKantoorData::Debiteuren(), som);

    // a payment at the till lowers both
    const TFactuurInfo& eerste = open.front();
    const Currency voor = TKantoorData::Debiteuren();
    TFactuurData::Betaling(eerste.Id, Currency::VanEenheden(10000), TBetaalwijze::bwPin);
    EXPECT_EQ(TKantoorData::Debiteuren(), voor - Currency::VanEenheden(10000));

    // 7005 (59,75, nothing paid) credited in full is no longer open
    ASSERT_TRUE(std::any_of(open.begin(), open.end(), [](const TFactuurInfo& f) { return f.Id == 7005; }));
    const Currency open7005 = rest(7005);
    ASSERT_EQ(open7005, Currency::VanEenheden(597500));
    const Currency naBetaling = TKantoorData::Debiteuren();
    TFactuurData::Crediteer(7005);
    EXPECT_EQ(TKantoorData::Debiteuren(), naBetaling - open7005);
    for (const TFactuurInfo& f : TFactuurData::Lijst(TFactuurPeriode::fpOpenstaand))
        EXPECT_NE(f.Id, 7005);
}

// A client of the agenda has one address: on the card and on every line of
// the agenda's two weeks, home visits included.
TEST(ProefGegevens, EachClientHasOneAddressOnTheCardAndInTheAgenda)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const struct {
        int Klant;
        const char *Straat, *Huisnummer, *Postcode, *Plaats;
    } kaarten[] = {
        {101, "Dorpsstraat", "12", "8161 AB", "Epe"},
        {103, "Molenstraat", "8", "8171 EF", "Vaassen"},
        {107, "", "", "", ""}, // no contact data
        {110, "Zuiderzeestraat", "9", "8181 TV", "Heerde"},
    };
    for (const auto& k : kaarten) {
        const QJsonObject kaart = server.Entiteit(u"Klant"_s, k.Klant);
        EXPECT_EQ(kaart.value(u"Straat"_s).toString(), QString::fromUtf8(k.Straat)) << k.Klant;
        EXPECT_EQ(kaart.value(u"Huisnummer"_s).toString(), QString::fromUtf8(k.Huisnummer)) << k.Klant;
        EXPECT_EQ(kaart.value(u"Postcode"_s).toString(), QString::fromUtf8(k.Postcode)) << k.Klant;
        EXPECT_EQ(kaart.value(u"Plaats"_s).toString(), QString::fromUtf8(k.Plaats)) << k.Klant;
    }
    const QDate vandaag = Klok::Vandaag();
    const auto regels = TAgendaData::Periode(vandaag.addDays(1 - vandaag.dayOfWeek()).startOfDay(), 14, 0);
    ASSERT_GE(regels.size(), 40u);
    for (const TAgendaRegel& r : regels) {
        const QJsonObject kaart = server.Entiteit(u"Klant"_s, r.KlantId);
        ASSERT_FALSE(kaart.isEmpty()) << r.KlantId;
        const QString adres =
            (kaart.value(u"Straat"_s).toString() + u' ' + kaart.value(u"Huisnummer"_s).toString()).trimmed();
        EXPECT_EQ(r.Adres, adres) << r.AfspraakId;
        EXPECT_EQ(r.Postcode, kaart.value(u"Postcode"_s).toString()) << r.AfspraakId;
        EXPECT_EQ(r.Plaats, kaart.value(u"Plaats"_s).toString()) << r.AfspraakId;
        EXPECT_FALSE(r.KlantNaam.isEmpty()) << r.AfspraakId;
    }

    // a client who moves moves in the agenda too
    std::vector<QJsonObject> klanten = server.Entiteiten(u"Klant"_s);
    for (QJsonObject& k : klanten)
        if (k.value(u"Id"_s).toInt() == 110) {
            k[u"Straat"_s] = u"Veluweweg"_s;
            k[u"Huisnummer"_s] = u"3a"_s;
        }
    server.ZetEntiteiten(u"Klant"_s, klanten);
    for (const TAgendaRegel& r : TAgendaData::Periode(vandaag.addDays(1 - vandaag.dayOfWeek()).startOfDay(), 14, 0))
        if (r.KlantId == 110) {
            EXPECT_EQ(r.Adres, u"Veluweweg 3a"_s) << r.AfspraakId;
        }
}

// Sells the first voucher of 25,00 to client 102, whose answer is its code
// alone (the till and the invoices screen each put their own words before
// it, "Cadeaubon gemaakt. Code: "); answers the number of its invoice.
QString VerkoopBon(TNepServer& server)
{
    const std::set<int> eerder = Ids(server.Entiteiten(u"Factuur"_s));
    EXPECT_EQ(TFactuurData::VerkoopCadeaubon(102, Currency::VanHeel(25)), u"KDO-7001"_s);
    QString nummer;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (!eerder.count(f.value(u"Id"_s).toInt()))
            nummer = f.value(u"Nummer"_s).toString();
    return nummer;
}

// A gift voucher sold at the till is an open invoice without VAT, numbered
// in the one series of the sales, and pays a later sale when redeemed.
TEST(ProefGegevens, ASoldGiftVoucherIsAnInvoiceInTheSalesSeries)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const size_t voor = server.Entiteiten(u"Factuur"_s).size();
    const QString nummer = VerkoopBon(server);

    TFactuurRegelInput regel;
    regel.Omschrijving = u"Hielbalsem"_s;
    regel.Aantal = 2;
    regel.Stuksprijs = Currency::VanEenheden(95000);
    regel.BtwPercentage = 9;
    const int verkoop = TClientSession::Instance().Facturen().MaakFactuur3(102, {regel}, QString(), Klok::Nu(), 3, 1);

    const auto facturen = server.Entiteiten(u"Factuur"_s);
    ASSERT_EQ(facturen.size(), voor + 2);
    std::map<QString, int> perNummer;
    QJsonObject bon, sale;
    for (const QJsonObject& f : facturen) {
        ++perNummer[f.value(u"Nummer"_s).toString()];
        if (f.value(u"Nummer"_s).toString() == nummer)
            bon = f;
        if (f.value(u"Id"_s).toInt() == verkoop)
            sale = f;
    }
    for (const auto& [nr, n] : perNummer)
        EXPECT_EQ(n, 1) << nr.toStdString();
    ASSERT_FALSE(bon.isEmpty()) << nummer.toStdString();
    EXPECT_EQ(RefId(bon, u"Klant@xdata.ref"_s), 102);
    EXPECT_EQ(bon.value(u"Datum"_s).toString(), Klok::Vandaag().toString(Qt::ISODate));
    EXPECT_DOUBLE_EQ(bon.value(u"Totaal"_s).toDouble(), 25.00);
    EXPECT_DOUBLE_EQ(bon.value(u"BtwBedrag"_s).toDouble(), 0.00);
    EXPECT_DOUBLE_EQ(bon.value(u"Subtotaal"_s).toDouble(), 25.00);
    EXPECT_EQ(bon.value(u"Status"_s).toString(), u"fsOpen"_s);
    std::vector<QJsonObject> regels;
    for (const QJsonObject& r : server.Entiteiten(u"FactuurRegel"_s))
        if (r.value(u"Factuur"_s).toObject().value(u"Id"_s).toInt() == bon.value(u"Id"_s).toInt())
            regels.push_back(r);
    ASSERT_EQ(regels.size(), 1u);
    EXPECT_EQ(regels[0].value(u"Omschrijving"_s).toString(), u"Cadeaubon KDO-7001"_s);
    EXPECT_DOUBLE_EQ(regels[0].value(u"BtwPercentage"_s).toDouble(), 0);
    // the sale after it takes the next number of the same series
    const QString jaar = QString::number(Klok::Vandaag().year()) + u'-';
    ASSERT_TRUE(nummer.startsWith(jaar));
    EXPECT_EQ(sale.value(u"Nummer"_s).toString(), jaar + u"%1"_s.arg(nummer.mid(5).toInt() + 1, 4, 10, QLatin1Char('0')));

    // the voucher's invoice is open for the client, and the voucher pays the sale
    const auto open = TClientSession::Instance().Facturen().OpenstaandVanKlant(102);
    EXPECT_TRUE(std::any_of(open.begin(), open.end(), [&](const TOpenPost& p) {
        return p.FactuurId == bon.value(u"Id"_s).toInt() && p.Open == Currency::VanHeel(25);
    }));
    EXPECT_EQ(TClientSession::Instance().Facturen().VerzilverCadeaubon(verkoop, u"KDO-7001"_s),
              u"\u20AC 19,00 van cadeaubon KDO-7001 gebruikt, tegoed \u20AC 6,00"_s);
}

// Every sale among the stock movements is an invoice that exists, with a
// line of that article and that many pieces, on the invoice's day.
TEST(ProefGegevens, SaleMovementsAreTheInvoicesThatSoldTheArticle)
{
    TNepServer server;
    ProefGebieden(server);
    std::map<int, QString> artikel;
    for (const QJsonObject& p : server.Entiteiten(u"Product"_s))
        artikel[p.value(u"Id"_s).toInt()] = p.value(u"Naam"_s).toString();
    std::map<QString, QJsonObject> opNummer;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        opNummer[f.value(u"Nummer"_s).toString()] = f;
    std::map<int, std::vector<QJsonObject>> regels;
    for (const QJsonObject& r : server.Entiteiten(u"FactuurRegel"_s))
        regels[r.value(u"Factuur"_s).toObject().value(u"Id"_s).toInt()].push_back(r);
    int verkopen = 0;
    for (const QJsonObject& m : server.Entiteiten(u"VoorraadMutatie"_s)) {
        if (m.value(u"Soort"_s).toString() != u"msVerkoop")
            continue;
        ++verkopen;
        const QString ref = m.value(u"Referentie"_s).toString();
        ASSERT_TRUE(ref.startsWith(u"Factuur "_s)) << ref.toStdString();
        const auto f = opNummer.find(ref.mid(8));
        ASSERT_NE(f, opNummer.end()) << ref.toStdString() << " bestaat niet";
        const QString naam = artikel[RefId(m, u"Product@xdata.ref"_s)];
        const auto& lijnen = regels[f->second.value(u"Id"_s).toInt()];
        EXPECT_TRUE(std::any_of(lijnen.begin(), lijnen.end(), [&](const QJsonObject& r) {
            return r.value(u"Omschrijving"_s).toString() == naam &&
                   r.value(u"Aantal"_s).toDouble() == -m.value(u"Aantal"_s).toInt();
        })) << ref.toStdString() << " " << naam.toStdString();
        EXPECT_EQ(m.value(u"Datum"_s).toString().left(10), f->second.value(u"Datum"_s).toString().left(10))
            << ref.toStdString();
    }
    EXPECT_GE(verkopen, 10);
}

// The moments the server may start on: New Year just after midnight, the
// two daylight-saving days before the morning's first bookings, New
// Year's Eve just before midnight.
const QDateTime kStartMomenten[] = {
    QDateTime(QDate(2026, 1, 1), QTime(0, 30)),
    QDateTime(QDate(2026, 3, 29), QTime(6, 15)),
    QDateTime(QDate(2026, 10, 25), QTime(7, 30)),
    QDateTime(QDate(2026, 12, 31), QTime(23, 45)),
};

// Whatever day the server starts, what the sample says has happened lies
// before its now: journal, invoices, payments, stock, purchases, notes, log.
TEST(ProefGegevens, NothingHappenedAfterTheMomentTheServerStarts)
{
    const struct {
        const char* Set;
        const char* Veld;
    } velden[] = {
        {"Journaalpost", "Datum"},     {"Factuur", "Datum"},          {"Betaling", "Datum"},
        {"KasAfsluiting", "Datum"},    {"VoorraadMutatie", "Datum"},  {"InkoopFactuur", "Factuurdatum"},
        {"InkoopFactuur", "Boekdatum"}, {"InkoopFactuur", "BetaaldOp"}, {"InkoopBoeking", "Datum"},
        {"InkoopDocument", "Ontvangen"}, {"GeparkeerdeBon", "AangemaaktOp"}, {"KlantNotitie", "Datum"},
        {"AuditLog", "Tijdstip"},      {"WkkgzMelding", "Datum"},     {"WkkgzMelding", "AfgehandeldOp"},
        {"VerzamelFactuur", "Datum"},  {"VerzamelFactuur", "BetaaldOp"}, {"Zorgtraject", "StartDatum"},
        {"Behandeling", "Datum"},
    };
    for (const QDateTime& nu : kStartMomenten) {
        const TVasteKlok klok(nu);
        TNepServer server;
        ProefGebieden(server);
        for (const auto& v : velden) {
            const auto lijst = server.Entiteiten(QString::fromUtf8(v.Set));
            EXPECT_FALSE(lijst.empty()) << v.Set;
            for (const QJsonObject& o : lijst) {
                const QString tekst = o.value(QString::fromUtf8(v.Veld)).toString();
                if (tekst.isEmpty())
                    continue;
                // a date alone counts as that day's start
                const QDateTime t = tekst.size() == 10 ? QDate::fromString(tekst, Qt::ISODate).startOfDay()
                                                       : QDateTime::fromString(tekst.left(19), Qt::ISODate);
                ASSERT_TRUE(t.isValid()) << v.Set << "." << v.Veld << " " << tekst.toStdString();
                if (kvl::IsEchteDatum(t.date())) {
                    EXPECT_LE(t, nu) << nu.toString(Qt::ISODate).toStdString() << ": " << v.Set << " "
                                     << o.value(u"Id"_s).toInt() << " " << v.Veld << " " << tekst.toStdString();
                }
            }
        }
        // the dossier's risk inventories were made before now, whatever the hour
        const TSessieOp sessie(server.BasisUrl());
        IRiabFormulierService riab = TClientSession::Instance().RiabFormulieren();
        for (int klant : {500, 502})
            for (const TRiabFormulierInfo& f : riab.Lijst(klant)) {
                EXPECT_LE(f.Aangemaakt, nu) << nu.toString(Qt::ISODate).toStdString() << ": RIAB " << f.Id;
            }
    }
}

// Every online booking was made before the server's now and, unless its
// payment failed, made an appointment of its client that the agenda holds
// at the booked start, after the booking, and that went as the booking says.
TEST(ProefAgendaGegevens, EachOnlineBookingIsAnAppointmentOfItsClient)
{
    for (const QDateTime& nu : kStartMomenten) {
        const TVasteKlok klok(nu);
        TNepServer server;
        ProefGebieden(server);
        const TSessieOp sessie(server.BasisUrl());
        const std::string wanneer = nu.toString(Qt::ISODate).toStdString();
        const auto boekingen = TPraktijkData::OnlineBoekingen(nu.date().addDays(-365).startOfDay(), nu.date().startOfDay());
        ASSERT_EQ(boekingen.size(), 30u) << wanneer;
        int gekoppeld = 0;
        for (const TOnlineBoeking& b : boekingen) {
            EXPECT_LE(b.Aangemaakt, nu) << wanneer << " " << b.Id;
            if (b.Status == u"mislukt") {
                EXPECT_EQ(b.AfspraakId, 0) << wanneer << " " << b.Id;
                EXPECT_FALSE(kvl::IsEchteDatum(b.AfspraakStart.date())) << wanneer << " " << b.Id;
                continue;
            }
            const auto dag = TAgendaData::Periode(b.AfspraakStart.date().startOfDay(), 1, 0);
            const auto a = std::find_if(dag.begin(), dag.end(),
                                        [&](const TAgendaRegel& r) { return r.AfspraakId == b.AfspraakId; });
            ASSERT_NE(a, dag.end()) << wanneer << " " << b.Id << " afspraak " << b.AfspraakId;
            EXPECT_EQ(a->KlantNaam, b.KlantNaam) << wanneer << " " << b.Id;
            EXPECT_EQ(a->Start, b.AfspraakStart) << wanneer << " " << b.Id;
            EXPECT_GT(a->Start, b.Aangemaakt) << wanneer << " " << b.Id;
            // the appointment went as the booking says
            const QString verwacht = b.Status == u"noshow" ? u"asNoShow"_s
                                     : b.Status == u"betaald" || b.Status == u"verrekend" || b.Status == u"geboekt"
                                         ? QString()
                                         : u"asGeannuleerd"_s;
            if (verwacht.isEmpty()) {
                EXPECT_TRUE(a->Status != u"asNoShow" && a->Status != u"asGeannuleerd")
                    << wanneer << " " << b.Id << " " << a->Status.toStdString();
            } else {
                EXPECT_EQ(a->Status, verwacht) << wanneer << " " << b.Id << " " << b.Status.toStdString();
            }
            ++gekoppeld;
        }
        EXPECT_EQ(gekoppeld, 27) << wanneer; // all but the three failed payments
    }
}

} // namespace

namespace {

// One piece at the till: its description, price (ten-thousandths), VAT rate
// and article (0 for a treatment).
TFactuurRegelInput KassaRegel(const QString& omschrijving, qint64 prijs, double btw, int artikel = 0)
{
    TFactuurRegelInput regel;
    regel.Omschrijving = omschrijving;
    regel.Aantal = 1;
    regel.Stuksprijs = Currency::VanEenheden(prijs);
    regel.BtwPercentage = btw;
    regel.ProductId = artikel;
    return regel;
}

// One treatment at the till: "Pedicure basis", € 39,50 at 21 %.
TFactuurRegelInput PedicureBasis()
{
    return KassaRegel(u"Pedicure basis"_s, 395000, 21);
}

QJsonObject FactuurMet(TNepServer& server, int id)
{
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (f.value(u"Id"_s).toInt() == id)
            return f;
    return {};
}

// Payments on an invoice, per method, in cents.
std::map<QString, qint64> BetaaldOp(TNepServer& server, int id)
{
    std::map<QString, qint64> uit;
    for (const QJsonObject& b : server.Entiteiten(u"Betaling"_s))
        if ((b.contains(u"Factuur"_s) ? b.value(u"Factuur"_s).toObject().value(u"Id"_s).toInt()
                                      : RefId(b, u"Factuur@xdata.ref"_s)) == id)
            uit[b.value(u"Wijze"_s).toString()] += Centen(b.value(u"Bedrag"_s));
    return uit;
}

// Per year one series of invoice numbers from 1, ascending with the invoice
// date, without gaps or duplicates; each due date is the zero date or two
// weeks after the invoice's date. Answers how many invoices each year has.
std::map<int, int> ControleerNummering(TNepServer& server)
{
    std::map<int, std::vector<std::pair<int, QDate>>> perJaar; // year -> (number in its series, date)
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s)) {
        const QString nummer = f.value(u"Nummer"_s).toString();
        const QDate datum = QDate::fromString(f.value(u"Datum"_s).toString().left(10), Qt::ISODate);
        const QDate verval = QDate::fromString(f.value(u"Vervaldatum"_s).toString().left(10), Qt::ISODate);
        const std::string wie = nummer.toStdString() + " van " + datum.toString(Qt::ISODate).toStdString();
        bool ok = false;
        const int volg = nummer.mid(5).toInt(&ok);
        EXPECT_TRUE(nummer.size() == 9 && nummer.startsWith(QString::number(datum.year()) + u'-') && ok) << wie;
        perJaar[datum.year()].emplace_back(volg, datum);
        EXPECT_TRUE(verval == kvl::NulDatum() || verval == datum.addDays(14))
            << wie << " vervalt " << f.value(u"Vervaldatum"_s).toString().toStdString();
    }
    std::map<int, int> aantal;
    for (auto& [jaar, lijst] : perJaar) {
        std::sort(lijst.begin(), lijst.end());
        for (size_t i = 0; i < lijst.size(); ++i) {
            EXPECT_EQ(lijst[i].first, int(i) + 1) << jaar << ": gat of dubbel nummer";
            if (i > 0) {
                EXPECT_LE(lijst[i - 1].second, lijst[i].second) << jaar << "-" << lijst[i].first << " is ouder dan het vorige";
            }
        }
        aantal[jaar] = int(lijst.size());
    }
    return aantal;
}

// Whatever day the server starts, its invoices are numbered per year in the
// order of their dates (one of last year in last year's series), fall due two
// weeks on unless they carry no due date, and say the status that follows;
// the till's next invoice and a credit of it go on in this year's series.
TEST(ProefGegevens, InvoicesAreNumberedPerYearInDateOrderAndFallDueAfterTheTerm)
{
    // 118 sample invoices over the 79 days before today, two Sundays without till sales among them
    const struct {
        QDateTime Nu;
        std::map<int, int> PerJaar;
        const char *Volgende, *Credit;
    } gevallen[] = {
        {QDateTime(QDate(2026, 1, 1), QTime(0, 30)), {{2025, 118}}, "2026-0001", "2026-0002"},
        {QDateTime(QDate(2026, 3, 29), QTime(6, 15)), {{2026, 118}}, "2026-0119", "2026-0120"},
        {QDateTime(QDate(2026, 10, 25), QTime(7, 30)), {{2026, 118}}, "2026-0119", "2026-0120"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 45)), {{2026, 118}}, "2026-0119", "2026-0120"},
        // a week into the year: 1 to 6 January hold 5 days of till sales and 5 others
        {QDateTime(QDate(2027, 1, 7), QTime(9, 0)), {{2026, 83}, {2027, 35}}, "2027-0036", "2027-0037"},
    };
    for (const auto& g : gevallen) {
        const TVasteKlok klok(g.Nu);
        TNepServer server;
        ProefGebieden(server);
        const std::string wanneer = g.Nu.toString(Qt::ISODate).toStdString();
        {
            SCOPED_TRACE(wanneer);
            ControleerFacturen(server);
            EXPECT_EQ(ControleerNummering(server), g.PerJaar);
        }
        int vervallen = 0, zonderVerval = 0, vandaagTeBetalen = 0;
        for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s)) {
            vervallen += f.value(u"Status"_s).toString() == u"fsVervallen";
            zonderVerval += f.value(u"Vervaldatum"_s).toString().startsWith(u"1899-12-30");
            // still open on its last day: due today, not yet overdue
            vandaagTeBetalen += f.value(u"Status"_s).toString() == u"fsOpen" &&
                                f.value(u"Vervaldatum"_s).toString().left(10) == g.Nu.date().toString(Qt::ISODate);
        }
        EXPECT_GT(vervallen, 0) << wanneer;
        EXPECT_GT(zonderVerval, 0) << wanneer;
        EXPECT_GT(vandaagTeBetalen, 0) << wanneer;

        const TSessieOp sessie(server.BasisUrl());
        const TFactuurRegelInput regel = PedicureBasis();
        IFactuurService facturen = TClientSession::Instance().Facturen();
        const int id = facturen.MaakFactuur3(101, {regel}, QString(), QDateTime(), 3, 1);
        EXPECT_EQ(FactuurMet(server, id).value(u"Nummer"_s).toString(), QString::fromUtf8(g.Volgende)) << wanneer;
        facturen.MaakCreditFactuur(id);
        const QJsonObject credit = server.Entiteiten(u"Factuur"_s).back();
        EXPECT_EQ(credit.value(u"Status"_s).toString(), u"fsCredit"_s) << wanneer;
        EXPECT_EQ(credit.value(u"Nummer"_s).toString(), QString::fromUtf8(g.Credit)) << wanneer;
        {
            SCOPED_TRACE(wanneer + " na de kassa");
            ControleerFacturen(server);
            ControleerNummering(server);
        }
    }
}

// A voucher, the card terminal and a payment of the last cent each pay the
// invoice: a payment of their method on it, the open amount down, and the
// invoice paid once nothing is left.
TEST(ProefGegevens, WhatPaysAtTheTillIsAPaymentOnTheInvoice)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    IFactuurService facturen = TClientSession::Instance().Facturen();
    const int cent = 7042; // the one left open by a cent
    ASSERT_EQ(Centen(FactuurMet(server, cent).value(u"Totaal"_s)), 3001);

    // 6901: 48,00 open and overdue; 25,00 of the first voucher, the rest of the second
    facturen.VerzilverCadeaubon(6901, u"KDO-2025"_s);
    EXPECT_EQ(facturen.OpenBedrag(6901), Currency::VanEenheden(230000));
    EXPECT_EQ(FactuurMet(server, 6901).value(u"Status"_s).toString(), u"fsVervallen"_s);
    EXPECT_EQ(facturen.VerzilverCadeaubon(6901, u"kdo-5000"_s), u"€ 23,00 van cadeaubon KDO-5000 gebruikt, tegoed € 27,00"_s);
    EXPECT_EQ(BetaaldOp(server, 6901), (std::map<QString, qint64>{{u"bwCadeaubon"_s, 4800}}));
    EXPECT_EQ(FactuurMet(server, 6901).value(u"Status"_s).toString(), u"fsBetaald"_s);

    // 6902: 25,50 open, paid on the terminal after its polls
    const auto start = TClientSession::Instance().Pin().Start(6902, Currency::VanEenheden(255000), u"T-01"_s);
    ASSERT_TRUE(start.has_value());
    std::optional<TPinResultaat> pin;
    for (int i = 0; i < 3; ++i)
        pin = TClientSession::Instance().Pin().Status(start->TransactieId);
    ASSERT_TRUE(pin.has_value());
    EXPECT_EQ(pin->Status, u"BETAALD"_s);
    EXPECT_TRUE(pin->Bon.startsWith(u"VOETZORG DE PROEF\nTerminal T-01\n"_s)) << pin->Bon.toStdString();
    EXPECT_EQ(BetaaldOp(server, 6902), (std::map<QString, qint64>{{u"bwPin"_s, 2550}}));
    EXPECT_EQ(FactuurMet(server, 6902).value(u"Status"_s).toString(), u"fsBetaald"_s);
    EXPECT_EQ(facturen.OpenBedrag(6902), Currency());

    // 7042: 30,01 less 30,00 on the card; two cents is too much, one is the rest
    EXPECT_EQ(facturen.OpenBedrag(cent), Currency::VanEenheden(100));
    EXPECT_THROW(TFactuurData::Betaling(cent, Currency::VanEenheden(200), TBetaalwijze::bwContant), std::exception);
    TFactuurData::Betaling(cent, Currency::VanEenheden(100), TBetaalwijze::bwContant);
    EXPECT_EQ(BetaaldOp(server, cent), (std::map<QString, qint64>{{u"bwPin"_s, 3000}, {u"bwContant"_s, 1}}));
    EXPECT_EQ(FactuurMet(server, cent).value(u"Status"_s).toString(), u"fsBetaald"_s);

    // the cash book reads each payment with the number of its invoice
    std::map<int, QString> nummer;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        nummer[f.value(u"Id"_s).toInt()] = f.value(u"Nummer"_s).toString();
    const auto betalingen = TClientSession::Instance().Client().List<TBetaling>(u"$expand=Factuur"_s);
    ASSERT_EQ(betalingen.size(), server.Entiteiten(u"Betaling"_s).size());
    for (const TBetaling& b : betalingen) {
        ASSERT_TRUE(b.Factuur) << b.Id;
        EXPECT_FALSE(b.Factuur->Nummer.isEmpty()) << b.Id;
        EXPECT_EQ(b.Factuur->Nummer, nummer[b.Factuur->Id]) << b.Id;
    }
    ControleerFacturen(server);
}

// Till sales, voucher sales and payments arriving at once: each sale's
// invoice is kept with its own lines and a number of its own, the next in
// the series, and each payment lands once.
TEST(ProefGegevens, InvoicesAndPaymentsArrivingAtOnceAreAllKept)
{
    TNepServer server;
    ProefGebieden(server);
    const auto voor = server.Entiteiten(u"Factuur"_s);
    const size_t betalingenVoor = server.Entiteiten(u"Betaling"_s).size();
    const QString jaar = QString::number(Klok::Vandaag().year()) + u'-';
    int hoogste = 0;
    for (const QJsonObject& f : voor)
        if (f.value(u"Nummer"_s).toString().startsWith(jaar))
            hoogste = std::max(hoogste, f.value(u"Nummer"_s).toString().mid(5).toInt());
    const std::map<QString, qint64> betaaldVoor = BetaaldOp(server, 7002);

    enum TSoort { Verkoop, BonVerkoop, Betalen };
    const TSoort soorten[] = {Verkoop, BonVerkoop, Betalen};
    constexpr int n = 12;
    std::vector<THttpAntwoord> antwoorden(n);
    std::vector<std::thread> draden;
    for (int i = 0; i < n; ++i)
        draden.emplace_back([&, i] {
            THttpVerzoek v;
            v.Verb = THttpVerb::Post;
            v.ZetKop(u"Content-Type"_s, u"application/json"_s);
            QJsonObject in;
            QString pad;
            switch (soorten[i % 3]) {
            case Verkoop:
                pad = u"facturen-svc/MaakFactuur3"_s;
                in = {{u"KlantId"_s, 101},
                      {u"Regels"_s, QJsonArray{QJsonObject{{u"Omschrijving"_s, u"Pedicure basis"_s}, {u"Aantal"_s, 1},
                                                           {u"Stuksprijs"_s, 39.5}, {u"BtwPercentage"_s, 21},
                                                           {u"KortingBedrag"_s, 0}, {u"ProductId"_s, 0}}}},
                      {u"Datum"_s, u"1899-12-30T00:00:00"_s}, {u"VoorraadLocatieId"_s, 1}};
                break;
            case BonVerkoop:
                pad = u"facturen-svc/VerkoopCadeaubon"_s;
                in = {{u"KlantId"_s, 102}, {u"Waarde"_s, 25}};
                break;
            case Betalen:
                pad = u"facturen-svc/RegistreerBetaling"_s;
                in = {{u"FactuurId"_s, 7002}, {u"Bedrag"_s, 1}, {u"Wijze"_s, u"bwContant"_s}};
                break;
            }
            v.Url = server.BasisUrl() + u'/' + pad;
            v.Inhoud = QJsonDocument(in).toJson(QJsonDocument::Compact);
            antwoorden[size_t(i)] = THttpClient::Voer(v);
        });
    for (std::thread& d : draden)
        d.join();

    std::set<int> verkocht;
    std::set<QString> bonCodes; // each voucher sold answers its code
    for (int i = 0; i < n; ++i) {
        const THttpAntwoord& a = antwoorden[size_t(i)];
        ASSERT_GE(a.Status, 200) << i;
        ASSERT_LT(a.Status, 300) << i << ' ' << a.Inhoud.constData();
        const QJsonValue waarde = QJsonDocument::fromJson(a.Inhoud).object().value(u"value"_s);
        if (soorten[i % 3] == Verkoop)
            verkocht.insert(waarde.toInt());
        if (soorten[i % 3] == BonVerkoop) {
            ASSERT_TRUE(waarde.toString().startsWith(u"KDO-"_s)) << waarde.toString().toStdString();
            bonCodes.insert(waarde.toString());
        }
    }
    EXPECT_EQ(verkocht.size(), 4u);
    EXPECT_EQ(bonCodes.size(), 4u);
    // the invoice each voucher is on: the one whose line names it
    std::set<QString> bonNummers;
    std::map<int, QString> regelVan;
    for (const QJsonObject& r : server.Entiteiten(u"FactuurRegel"_s))
        regelVan[r.value(u"Factuur"_s).toObject().value(u"Id"_s).toInt()] = r.value(u"Omschrijving"_s).toString();
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (bonCodes.count(regelVan[f.value(u"Id"_s).toInt()].mid(10)) &&
            regelVan[f.value(u"Id"_s).toInt()].startsWith(u"Cadeaubon "_s))
            bonNummers.insert(f.value(u"Nummer"_s).toString());
    EXPECT_EQ(bonNummers.size(), 4u);

    const auto na = server.Entiteiten(u"Factuur"_s);
    ASSERT_EQ(na.size(), voor.size() + 8);
    const std::set<int> oud = Ids(voor);
    std::set<QString> nieuw;
    std::map<QString, int> perNummer;
    for (const QJsonObject& f : na) {
        ++perNummer[f.value(u"Nummer"_s).toString()];
        const int id = f.value(u"Id"_s).toInt();
        if (oud.count(id))
            continue;
        nieuw.insert(f.value(u"Nummer"_s).toString());
        EXPECT_TRUE(verkocht.count(id) || bonNummers.count(f.value(u"Nummer"_s).toString()))
            << f.value(u"Nummer"_s).toString().toStdString();
    }
    for (const auto& [nr, k] : perNummer)
        EXPECT_EQ(k, 1) << nr.toStdString();
    std::set<QString> verwacht;
    for (int k = 1; k <= 8; ++k)
        verwacht.insert(jaar + u"%1"_s.arg(hoogste + k, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(nieuw, verwacht);
    for (const QString& nr : bonNummers)
        EXPECT_TRUE(nieuw.count(nr)) << nr.toStdString();
    for (const int id : verkocht)
        EXPECT_EQ(Centen(FactuurMet(server, id).value(u"Totaal"_s)), 3950) << id;

    // four payments of one euro, each booked once
    EXPECT_EQ(server.Entiteiten(u"Betaling"_s).size(), betalingenVoor + 4);
    std::map<QString, qint64> betaald = betaaldVoor;
    betaald[u"bwContant"_s] += 400;
    EXPECT_EQ(BetaaldOp(server, 7002), betaald);
    ControleerFacturen(server);
}

// An invoice's PDF is that invoice's, with its number; no invoice (Id 0)
// is the layout's preview page.
TEST(ProefGegevens, EachInvoicePdfCarriesItsOwnNumber)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const QByteArray een = TFactuurData::Pdf(7002), twee = TFactuurData::Pdf(7003);
    const QByteArray nrEen = FactuurMet(server, 7002).value(u"Nummer"_s).toString().toLatin1();
    const QByteArray nrTwee = FactuurMet(server, 7003).value(u"Nummer"_s).toString().toLatin1();
    ASSERT_TRUE(!nrEen.isEmpty() && !nrTwee.isEmpty() && nrEen != nrTwee);
    EXPECT_TRUE(een.startsWith("%PDF"));
    EXPECT_NE(een, twee);
    EXPECT_TRUE(een.contains(nrEen) && !een.contains(nrTwee));
    EXPECT_TRUE(twee.contains(nrTwee) && !twee.contains(nrEen));
    const QByteArray voorbeeld = TFactuurData::Pdf(0);
    EXPECT_TRUE(voorbeeld.startsWith("%PDF"));
    EXPECT_FALSE(voorbeeld.contains(nrEen));
}

// The text lines of a sample PDF as a reader shows them: the strings of
// its content, the font's WinAnsi euro sign included.
QStringList PdfRegels(const QByteArray& pdf)
{
    QStringList uit;
    for (const QByteArray& r : pdf.split('\n')) {
        if (!r.startsWith('(') || !r.endsWith(") '"))
            continue;
        QString tekst;
        const QByteArray binnen = r.mid(1, r.size() - 4);
        for (qsizetype i = 0; i < binnen.size(); ++i) {
            char c = binnen[i];
            if (c == '\\' && i + 1 < binnen.size())
                c = binnen[++i];
            tekst += c == '\x80' ? QChar(0x20AC) : QChar(char16_t(uchar(c)));
        }
        uit << tekst;
    }
    return uit;
}

// An invoice's client: a copy on the list's invoices, a reference on the till's.
int KlantVan(const QJsonObject& f)
{
    return f.value(u"Klant"_s).isObject() ? f.value(u"Klant"_s).toObject().value(u"Id"_s).toInt()
                                          : RefId(f, u"Klant@xdata.ref"_s);
}

QJsonObject FactuurMetNummer(TNepServer& server, const QString& nummer)
{
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (f.value(u"Nummer"_s).toString() == nummer)
            return f;
    return {};
}

// The sample writes amounts and dates as the program shows them.
TEST(ProefGegevens, AmountsAndDatesAreWrittenTheDutchWay)
{
    const struct {
        double Bedrag;
        const char* Tekst;
    } bedragen[] = {{48, "€ 48,00"},          {0.05, "€ 0,05"},         {999.99, "€ 999,99"},
                    {1000, "€ 1.000,00"},      {1234.5, "€ 1.234,50"},   {-52, "€ -52,00"},
                    {-1234.5, "€ -1.234,50"}, {1234567.891, "€ 1.234.567,89"}};
    for (const auto& b : bedragen)
        EXPECT_EQ(ProefEuroTekst(b.Bedrag), QString::fromUtf8(b.Tekst)) << b.Bedrag;
    EXPECT_EQ(ProefDatumTekst(QDate(2026, 3, 5)), u"05-03-2026"_s);
    EXPECT_EQ(ProefDatumTekst(QDate(2026, 12, 31)), u"31-12-2026"_s);
}

// An invoice's PDF dates it "dd-mm-yyyy" and writes its amounts in euros
// with a decimal comma and points for thousands, as the program does; so
// does a collective invoice's. It is the invoice: the practice, the client,
// the remark the till sent, the lines, the VAT per rate and the totals.
TEST(ProefGegevens, TheInvoicePdfWritesItsDateAndTotalAsTheProgramDoes)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const struct {
        const char* Nummer;
        const char *Datum, *Totaal;
    } gevallen[] = {
        {"2026-0001", "Datum: 28-09-2026", "Totaal: € 59,75"},  // the oldest
        {"2026-0103", "Datum: 12-12-2026", "Totaal: € 30,01"},
        {"2026-0111", "Datum: 14-12-2026", "Totaal: € -52,00"}, // the credit
    };
    for (const auto& g : gevallen) {
        const QJsonObject f = FactuurMetNummer(server, QString::fromUtf8(g.Nummer));
        ASSERT_FALSE(f.isEmpty()) << g.Nummer;
        const QStringList regels = PdfRegels(TFactuurData::Pdf(f.value(u"Id"_s).toInt()));
        ASSERT_GE(regels.size(), 8) << regels.join(u'|').toStdString();
        EXPECT_EQ(regels[0], u"Voetzorg De Proef - factuur "_s + QString::fromUtf8(g.Nummer));
        EXPECT_EQ(regels[1], u"Hoofdstraat 12, 8162 AB Epe"_s);
        EXPECT_EQ(regels[2], QString::fromUtf8(g.Datum)) << g.Nummer;
        EXPECT_TRUE(regels[4].startsWith(u"Klant: "_s)) << regels[4].toStdString();
        EXPECT_EQ(regels.back(), QString::fromUtf8(g.Totaal)) << g.Nummer;
    }
    // the oldest in full: care exempt, the ointment at 9 % (11,75 x 9 / 109 = 0,97)
    EXPECT_EQ(PdfRegels(TFactuurData::Pdf(FactuurMetNummer(server, u"2026-0001"_s).value(u"Id"_s).toInt())).mid(3),
              (QStringList{u"Vervaldatum: 12-10-2026"_s, u"Klant: Truus Aalbers"_s,
                           u"1 x Medisch pedicure reumatische voet: € 48,00 (0% btw)"_s,
                           u"1 x Kloofzalf: € 11,75 (9% btw)"_s, u"Subtotaal: € 58,78"_s,
                           u"Btw 0% over € 48,00: € 0,00"_s, u"Btw 9% over € 10,78: € 0,97"_s,
                           u"Totaal: € 59,75"_s}));
    // a sale of over a thousand euros today, with the remark the till sends
    // (1.234,50 x 21 / 121 = 214,25 VAT); the invoice keeps the remark and
    // the employee
    TFactuurRegelInput regel = PedicureBasis();
    regel.Stuksprijs = Currency::VanEenheden(12345000);
    const int id = TClientSession::Instance().Facturen().MaakFactuur3(101, {regel}, u"Afspraak 17-12-2026 11:00"_s,
                                                                       QDateTime(), 3, 1);
    EXPECT_EQ(PdfRegels(TFactuurData::Pdf(id)).mid(1),
              (QStringList{u"Hoofdstraat 12, 8162 AB Epe"_s, u"Datum: 16-12-2026"_s, u"Vervaldatum: 30-12-2026"_s,
                           u"Klant: Jan Smit"_s, u"Opmerking: Afspraak 17-12-2026 11:00"_s,
                           u"1 x Pedicure basis: € 1.234,50 (21% btw)"_s, u"Subtotaal: € 1.020,25"_s,
                           u"Btw 21% over € 1.020,25: € 214,25"_s, u"Totaal: € 1.234,50"_s}));
    const QJsonObject nieuw = FactuurMet(server, id);
    EXPECT_EQ(nieuw.value(u"Opmerking"_s).toString(), u"Afspraak 17-12-2026 11:00"_s);
    EXPECT_EQ(nieuw.value(u"Medewerker@xdata.ref"_s).toString(), u"Medewerker(3)"_s);
    // an invoice without a remark prints none
    const int zonder = TClientSession::Instance().Facturen().MaakFactuur3(101, {PedicureBasis()}, QString(), QDateTime(), 0, 1);
    EXPECT_FALSE(PdfRegels(TFactuurData::Pdf(zonder)).join(u'|').contains(u"Opmerking"_s));
    EXPECT_TRUE(FactuurMet(server, zonder).value(u"Opmerking"_s).isNull());
    // the oldest collective invoice, of nine weeks ago, with the two invoices
    // of De Linde's clients it bills; its overview for Excel dates it as a
    // Dutch practice reads it too
    EXPECT_EQ(PdfRegels(TVerzamelData::Pdf(81)),
              (QStringList{u"Verzamelfactuur V2026-001"_s, u"Zorgcentrum De Linde"_s,
                           u"Factuur 2026-0005, 06-10-2026, Frank Smit: € 39,50"_s,
                           u"Factuur 2026-0002, 30-09-2026, Sean O'Brien & Zn: € 32,40"_s, u"Totaal: € 71,90"_s}));
    EXPECT_EQ(TVerzamelData::Csv(81), u"Verzamelfactuur;Datum;Totaal\r\nV2026-001;13-10-2026;71,90\r\n\r\n"
                                      u"Factuur;Datum;Klant;Bedrag\r\n2026-0005;06-10-2026;Frank Smit;39,50\r\n"
                                      u"2026-0002;30-09-2026;Sean O'Brien & Zn;32,40\r\n"_s);
}

// An invoice the server keeps without a due date (its empty date) prints
// no due date line, never "30-12-1899".
TEST(ProefGegevens, AnInvoiceWithoutADueDatePrintsNone)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    for (const int id : {7007, 7015, 7023}) {
        ASSERT_EQ(FactuurMet(server, id).value(u"Vervaldatum"_s).toString(), u"1899-12-30T00:00:00"_s) << id;
        const QStringList regels = PdfRegels(TFactuurData::Pdf(id));
        ASSERT_GE(regels.size(), 4) << id;
        EXPECT_TRUE(regels[2].startsWith(u"Datum: "_s)) << id;
        EXPECT_TRUE(regels[3].startsWith(u"Klant: "_s)) << id << ' ' << regels[3].toStdString();
        EXPECT_FALSE(regels.join(u'|').contains(u"Vervaldatum"_s)) << id;
        EXPECT_FALSE(regels.join(u'|').contains(u"1899"_s)) << id;
    }
}

// Collective invoices have a series of their own per year, "V2026-001" on,
// numbered in the order of their dates as the invoices are; the list shows
// the newest first and a new one goes on in today's year.
TEST(ProefGegevens, CollectiveInvoicesAreNumberedPerYearInDateOrder)
{
    const struct {
        QDateTime Nu;
        std::vector<const char*> Lijst; // newest first
        const char* Nieuw;
    } gevallen[] = {
        {QDateTime(QDate(2026, 12, 16), QTime(10, 0)),
         {"V2026-006", "V2026-005", "V2026-004", "V2026-003", "V2026-002", "V2026-001"}, "V2026-007"},
        // from late November last year: four of 2025, two of this year
        {QDateTime(QDate(2026, 2, 1), QTime(6, 15)),
         {"V2026-002", "V2026-001", "V2025-004", "V2025-003", "V2025-002", "V2025-001"}, "V2026-003"},
        {QDateTime(QDate(2027, 1, 7), QTime(9, 0)),
         {"V2026-006", "V2026-005", "V2026-004", "V2026-003", "V2026-002", "V2026-001"}, "V2027-001"},
    };
    for (const auto& g : gevallen) {
        const TVasteKlok klok(g.Nu);
        TNepServer server;
        ProefGebieden(server);
        const TSessieOp sessie(server.BasisUrl());
        const std::string wanneer = g.Nu.toString(Qt::ISODate).toStdString();
        std::vector<QString> nummers;
        QDateTime vorige;
        for (const TVerzamelInfo& v : TVerzamelData::Lijst()) {
            nummers.push_back(v.Nummer);
            EXPECT_TRUE(!vorige.isValid() || v.Datum < vorige) << wanneer << " " << v.Nummer.toStdString();
            vorige = v.Datum;
        }
        std::vector<QString> verwacht;
        for (const char* n : g.Lijst)
            verwacht.push_back(QString::fromUtf8(n));
        EXPECT_EQ(nummers, verwacht) << wanneer;

        const auto open = TVerzamelData::OpenFacturen(301);
        ASSERT_FALSE(open.empty()) << wanneer;
        const int id = TVerzamelData::Maak(301, {open.front().FactuurId}, QString());
        const auto na = TVerzamelData::Lijst();
        ASSERT_FALSE(na.empty());
        EXPECT_EQ(na.front().Id, id) << wanneer;
        EXPECT_EQ(na.front().Nummer, QString::fromUtf8(g.Nieuw)) << wanneer;
    }
}

// A collective invoice's number and Id are handed out once: withdrawing the
// newest frees neither for the next.
TEST(ProefGegevens, ACollectiveInvoiceNumberIsHandedOutOnce)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    auto nummerVan = [](int id) {
        for (const TVerzamelInfo& v : TVerzamelData::Lijst())
            if (v.Id == id)
                return v.Nummer;
        return QString();
    };
    auto maak = [] {
        const auto open = TVerzamelData::OpenFacturen(301);
        return open.empty() ? 0 : TVerzamelData::Maak(301, {open.front().FactuurId}, QString());
    };
    int zesde = 0;
    std::set<int> ids;
    for (const TVerzamelInfo& v : TVerzamelData::Lijst()) {
        ids.insert(v.Id);
        if (v.Nummer == u"V2026-006"_s)
            zesde = v.Id;
    }
    ASSERT_NE(zesde, 0);
    EXPECT_EQ(zesde, *ids.rbegin()) << "the newest has the highest Id";

    const int eerste = maak();
    EXPECT_EQ(nummerVan(eerste), u"V2026-007"_s);
    EXPECT_TRUE(ids.insert(eerste).second) << eerste;
    TVerzamelData::Intrekken(eerste);
    EXPECT_EQ(nummerVan(eerste), QString());
    const int tweede = maak();
    EXPECT_EQ(nummerVan(tweede), u"V2026-008"_s);
    EXPECT_TRUE(ids.insert(tweede).second) << tweede << " is the withdrawn one's Id";
    // the sample's newest withdrawn too: still the next number and a new Id
    TVerzamelData::Intrekken(zesde);
    const int derde = maak();
    EXPECT_EQ(nummerVan(derde), u"V2026-009"_s);
    EXPECT_TRUE(ids.insert(derde).second) << derde << " was handed out before";
    std::set<QString> nummers;
    for (const TVerzamelInfo& v : TVerzamelData::Lijst())
        EXPECT_TRUE(nummers.insert(v.Nummer).second) << v.Nummer.toStdString();
    EXPECT_EQ(nummers, (std::set<QString>{u"V2026-001"_s, u"V2026-002"_s, u"V2026-003"_s, u"V2026-004"_s,
                                          u"V2026-005"_s, u"V2026-008"_s, u"V2026-009"_s}));
    // the newest withdrawn with an older one: neither Id comes back
    TVerzamelData::Intrekken(derde);
    TVerzamelData::Intrekken(tweede);
    const int vierde = maak();
    EXPECT_EQ(nummerVan(vierde), u"V2026-010"_s);
    EXPECT_TRUE(ids.insert(vierde).second) << vierde << " was handed out before";
}

// The declaration overview is the invoices' care as it is now: a line
// changed shows changed once the invoice's figures are worked out again, and
// a credited invoice's care is no longer claimable. 7003 has one care line.
TEST(ProefGegevens, TheDeclarationOverviewIsTheInvoicesCareAsItIsNow)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const QJsonObject f = FactuurMet(server, 7003);
    const int klant = f.value(u"Klant"_s).toObject().value(u"Id"_s).toInt();
    ASSERT_NE(klant, 0);
    const QString nummer = f.value(u"Nummer"_s).toString();
    using Regels = std::vector<std::pair<QString, qint64>>;
    auto regelsVan7003 = [&] {
        Regels uit;
        for (const THistorieRegel& r : TKlantData::Declaratie(klant, 2026))
            if (r.Details == nummer)
                uit.emplace_back(r.Titel, r.Bedrag.Eenheden() / 100);
        return uit;
    };
    const size_t alle = TKlantData::Declaratie(klant, 2026).size();
    EXPECT_EQ(regelsVan7003(), (Regels{{u"Medisch pedicure diabetische voet"_s, 4800}}));

    // the line renamed in the store; a payment at the till works the figures out again
    std::vector<QJsonObject> regels = server.Entiteiten(u"FactuurRegel"_s);
    for (QJsonObject& r : regels)
        if (r.value(u"Factuur"_s).toObject().value(u"Id"_s).toInt() == 7003)
            r[u"Omschrijving"_s] = u"Medisch pedicure diabetische voet (zorgprofiel 2)"_s;
    server.ZetEntiteiten(u"FactuurRegel"_s, regels);
    TFactuurData::Betaling(7003, Currency::VanEenheden(100000), TBetaalwijze::bwContant);
    EXPECT_EQ(regelsVan7003(), (Regels{{u"Medisch pedicure diabetische voet (zorgprofiel 2)"_s, 4800}}));
    EXPECT_EQ(TKlantData::Declaratie(klant, 2026).size(), alle);

    // credited: its care goes, the client's other care stays
    TClientSession::Instance().Facturen().MaakCreditFactuur(7003);
    EXPECT_EQ(regelsVan7003(), Regels{});
    EXPECT_EQ(TKlantData::Declaratie(klant, 2026).size(), alle - 1);
    ControleerFacturen(server);
}

// Where other screens quote an invoice number it is a sample invoice's, with
// that invoice's date and amount: the journal's sales posts, the client's
// history and declarations, the treatments without a report.
TEST(ProefGegevens, QuotedInvoiceNumbersAreThoseOfRealInvoices)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());

    // The journal books every invoice once, as the invoice says: debtors its
    // total (a credit's the other way), the turnover without VAT per rate
    // (care exempt on 8000, taxed treatments on 8010, articles on 8100) and
    // the VAT per rate.
    std::map<int, QJsonObject> posten;
    for (const QJsonObject& p : server.Entiteiten(u"Journaalpost"_s))
        if (p.value(u"Bron"_s).toString() == u"jbVerkoopfactuur")
            posten[p.value(u"Id"_s).toInt()] = p;
    std::map<int, std::vector<QJsonObject>> regelsVan;
    for (const QJsonObject& r : server.Entiteiten(u"JournaalRegel"_s))
        regelsVan[RefId(r, u"Journaalpost@xdata.ref"_s)].push_back(r);
    std::multiset<QString> boekstukken, nummers;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        nummers.insert(f.value(u"Nummer"_s).toString());
    for (const auto& [id, p] : posten) {
        const QString nr = p.value(u"Boekstuk"_s).toString();
        boekstukken.insert(nr);
        const QJsonObject f = FactuurMetNummer(server, nr);
        ASSERT_FALSE(f.isEmpty()) << nr.toStdString();
        EXPECT_EQ(p.value(u"Datum"_s).toString().left(10), f.value(u"Datum"_s).toString().left(10)) << nr.toStdString();
        qint64 debiteuren = 0, credit = 0, debet = 0;
        for (const QJsonObject& r : regelsVan[id]) {
            debet += Centen(r.value(u"Debet"_s));
            credit += Centen(r.value(u"Credit"_s));
            if (RefId(r, u"Rekening@xdata.ref"_s) == 13)
                debiteuren += Centen(r.value(u"Debet"_s)) - Centen(r.value(u"Credit"_s));
        }
        EXPECT_EQ(debiteuren, Centen(f.value(u"Totaal"_s))) << nr.toStdString();
        EXPECT_EQ(debet, credit) << nr.toStdString();
    }
    EXPECT_EQ(boekstukken, nummers);
    const auto regelsVanNummer = [&](const char* nummer) {
        std::vector<std::tuple<int, qint64, qint64, int>> uit; // account, debit, credit, VAT %
        for (const auto& [id, p] : posten)
            if (p.value(u"Boekstuk"_s).toString() == QString::fromUtf8(nummer))
                for (const QJsonObject& r : regelsVan[id])
                    uit.emplace_back(RefId(r, u"Rekening@xdata.ref"_s), Centen(r.value(u"Debet"_s)),
                                     Centen(r.value(u"Credit"_s)), r.value(u"BtwPercentage"_s).toInt());
        std::sort(uit.begin(), uit.end());
        return uit;
    };
    using L = std::vector<std::tuple<int, qint64, qint64, int>>;
    EXPECT_EQ(regelsVanNummer("2026-0036"), (L{{13, 4800, 0, 0}, {80, 0, 4800, 0}})); // care
    // a pedicure at 21 %: 32,64 and 6,86 VAT
    EXPECT_EQ(regelsVanNummer("2026-0118"), (L{{13, 3950, 0, 0}, {17, 0, 686, 21}, {82, 0, 3264, 21}}));
    // care and Kloofzalf at the article's 9 %: 10,78 and 0,97 VAT
    EXPECT_EQ(regelsVanNummer("2026-0070"), (L{{13, 5975, 0, 0}, {19, 0, 97, 9}, {80, 0, 4800, 0}, {81, 0, 1078, 9}}));
    // the credit of 2026-0104's 52,00 treatment at 21 %
    EXPECT_EQ(regelsVanNummer("2026-0111"), (L{{13, 0, 5200, 0}, {17, 902, 0, 21}, {82, 4298, 0, 21}}));

    // The history's invoice is the client's newest; a client without
    // invoices has none. The rows stay newest first.
    const int klant = KlantVan(FactuurMetNummer(server, u"2026-0118"_s));
    ASSERT_NE(klant, 0);
    const auto historie = TKlantData::Historie(klant, u"Factuur"_s);
    ASSERT_EQ(historie.size(), 1u);
    EXPECT_EQ(historie[0].Titel, u"2026-0118"_s);
    EXPECT_EQ(historie[0].Datum.date(), QDate(2026, 12, 15));
    EXPECT_EQ(historie[0].Bedrag, Currency::VanEenheden(395000));
    EXPECT_TRUE(TKlantData::Historie(110, u"Factuur"_s).empty());
    const auto alles = TKlantData::Historie(klant, QString());
    EXPECT_EQ(alles.size(), 9u);
    for (size_t i = 1; i < alles.size(); ++i)
        EXPECT_GE(alles[i - 1].Datum, alles[i].Datum) << alles[i].Titel.toStdString();

    // The declarations are the care on the client's invoices of the year.
    const int zorgKlant = KlantVan(FactuurMetNummer(server, u"2026-0036"_s));
    bool gevonden = false;
    for (const THistorieRegel& r : TKlantData::Declaratie(zorgKlant, 2026)) {
        const QJsonObject f = FactuurMetNummer(server, r.Details);
        ASSERT_FALSE(f.isEmpty()) << r.Details.toStdString();
        EXPECT_EQ(KlantVan(f), zorgKlant) << r.Details.toStdString();
        EXPECT_EQ(r.Datum.date().toString(Qt::ISODate), f.value(u"Datum"_s).toString().left(10));
        if (r.Details == u"2026-0036") {
            gevonden = true;
            EXPECT_EQ(r.Titel, u"Medisch pedicure diabetische voet"_s);
            EXPECT_EQ(r.Bedrag, Currency::VanEenheden(480000));
        }
    }
    EXPECT_TRUE(gevonden);
    EXPECT_TRUE(TKlantData::Declaratie(zorgKlant, 2025).empty());

    // A treatment without report names the invoice of that client and day, or none.
    const auto leeg = TClientSession::Instance().Service<IKlantBeheerService>().LegeVerslagen(
        QDate(2025, 12, 16).startOfDay(), QDate(2026, 12, 17).startOfDay());
    ASSERT_FALSE(leeg.empty());
    for (const TLeegVerslag& l : leeg) {
        if (l.FactuurNummer.isEmpty())
            continue;
        const QJsonObject f = FactuurMetNummer(server, l.FactuurNummer);
        ASSERT_FALSE(f.isEmpty()) << l.FactuurNummer.toStdString();
        EXPECT_EQ(KlantVan(f), l.KlantId) << l.FactuurNummer.toStdString();
        EXPECT_EQ(f.value(u"Datum"_s).toString().left(10), l.Datum.date().toString(Qt::ISODate));
    }
}

// The revenue per month counts the month's invoices, credits left out, and
// a sale today counts at once.
TEST(ProefGegevens, TheRevenueCountsTheMonthsInvoices)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    // 79 days of invoices from 28 September: two in September, October's 15
    // of the list and one of the till, November's 15 and two, and December's
    // 8 of the list, 72 till sales, one due today and one left open by a cent
    const auto facturen = [] {
        std::vector<int> n;
        for (const TOmzetMaand& m : TKantoorData::OmzetPerMaand(2026))
            n.push_back(m.Facturen);
        return n;
    };
    EXPECT_EQ(facturen(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 2, 16, 17, 82}));
    EXPECT_EQ(TKantoorData::OmzetPerMaand(2025).size(), 12u);
    for (const TOmzetMaand& m : TKantoorData::OmzetPerMaand(2025))
        EXPECT_EQ(m.Facturen, 0) << m.Naam.toStdString();
    TClientSession::Instance().Facturen().MaakFactuur3(101, {PedicureBasis()}, QString(), QDateTime(), 3, 1);
    EXPECT_EQ(facturen().back(), 83);
}

namespace {

qint64 Centen(const Currency& c)
{
    return c.Eenheden() / 100;
}

// A month of the figures in cents: invoices, treatments, products, VAT, total.
using TMaandCijfers = std::tuple<int, qint64, qint64, qint64, qint64>;
// A rate of the figures in cents: rate, basis, VAT, incl. VAT, lines.
using TTariefCijfers = std::tuple<double, qint64, qint64, qint64, int>;

TMaandCijfers Maand(const TOmzetMaand& m)
{
    return {m.Facturen, Centen(m.Behandelingen), Centen(m.Producten), Centen(m.Btw), Centen(m.Totaal)};
}

std::vector<TTariefCijfers> Tarieven(const QDate& van, const QDate& tot)
{
    std::vector<TTariefCijfers> uit;
    for (const TBtwTariefInfo& t : TKantoorData::BtwPerTarief(van.startOfDay(), tot.startOfDay()))
        uit.emplace_back(t.Percentage, Centen(t.Grondslag), Centen(t.Btw), Centen(t.Totaal), t.Regels);
    return uit;
}

} // namespace

// Revenue per month and VAT per rate are the sample invoices' own figures:
// September holds only the two oldest list invoices, 2026-0001 (care 48,00
// at 0 % and Kloofzalf 11,75 at its 9 %, VAT 0,97) and 2026-0002 (Nagels
// knippen 22,50 and 2 x Likdoornpleisters 4,95 at 21 %, VAT 5,62).
TEST(ProefGegevens, TheRevenueAndVatFiguresAreThoseOfTheInvoices)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());

    const std::vector<TOmzetMaand> jaar = TKantoorData::OmzetPerMaand(2026);
    ASSERT_EQ(jaar.size(), 12u);
    EXPECT_EQ(jaar[8].Naam, u"september 2026"_s);
    // treatments 48,00 + 22,50; products 11,75 + 9,90; VAT 0,97 + 5,62
    EXPECT_EQ(Maand(jaar[8]), (TMaandCijfers{2, 7050, 2165, 659, 9215}));
    for (int m = 0; m < 8; ++m)
        EXPECT_EQ(Maand(jaar[size_t(m)]), (TMaandCijfers{0, 0, 0, 0, 0})) << m + 1;
    for (const TOmzetMaand& m : TKantoorData::OmzetPerMaand(2025))
        EXPECT_EQ(Maand(m), (TMaandCijfers{0, 0, 0, 0, 0})) << m.Naam.toStdString();

    // 11,75 at 9 % is 10,78 and 0,97; 32,40 at 21 % is 26,78 and 5,62
    EXPECT_EQ(Tarieven(QDate(2026, 9, 1), QDate(2026, 9, 30)),
              (std::vector<TTariefCijfers>{{0, 4800, 0, 4800, 1}, {9, 1078, 97, 1175, 1}, {21, 2678, 562, 3240, 2}}));
    // both ends count: the 28th is 2026-0001 alone
    EXPECT_EQ(Tarieven(QDate(2026, 9, 28), QDate(2026, 9, 28)),
              (std::vector<TTariefCijfers>{{0, 4800, 0, 4800, 1}, {9, 1078, 97, 1175, 1}}));
    EXPECT_TRUE(Tarieven(QDate(2026, 1, 1), QDate(2026, 9, 27)).empty());
    EXPECT_TRUE(Tarieven(QDate(2025, 1, 1), QDate(2025, 12, 31)).empty());

    // The year: the months add up to the lines of the invoices that are no
    // credit invoices (prices include VAT), the rates to the lines of all
    // invoices, where a credit counts negative.
    auto klopt = [&server](const char* wanneer) {
        qint64 regels = 0, btw = 0, creditRegels = 0, creditBtw = 0;
        std::set<int> vanJaar, credits;
        for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
            if (f.value(u"Datum"_s).toString().startsWith(u"2026-"_s)) {
                const int id = f.value(u"Id"_s).toInt();
                vanJaar.insert(id);
                const qint64 b = qRound64(f.value(u"BtwBedrag"_s).toDouble() * 100);
                btw += b;
                if (f.value(u"Totaal"_s).toDouble() < 0) {
                    credits.insert(id);
                    creditBtw += b;
                }
            }
        for (const QJsonObject& r : server.Entiteiten(u"FactuurRegel"_s)) {
            const int id = r.value(u"Factuur"_s).toObject().value(u"Id"_s).toInt();
            if (!vanJaar.count(id))
                continue;
            const qint64 c = qRound64(r.value(u"Aantal"_s).toDouble() * r.value(u"Stuksprijs"_s).toDouble() * 100);
            regels += c;
            if (credits.count(id))
                creditRegels += c;
        }
        qint64 mTotaal = 0, mBtw = 0, mDelen = 0;
        for (const TOmzetMaand& m : TKantoorData::OmzetPerMaand(2026)) {
            mTotaal += Centen(m.Totaal);
            mBtw += Centen(m.Btw);
            mDelen += Centen(m.Behandelingen) + Centen(m.Producten);
        }
        qint64 tIncl = 0, tBtw = 0, tExcl = 0;
        for (const auto& [pct, excl, b, incl, n] : Tarieven(QDate(2026, 1, 1), QDate(2026, 12, 31))) {
            EXPECT_EQ(excl + b, incl) << wanneer << ' ' << pct;
            tIncl += incl;
            tBtw += b;
            tExcl += excl;
        }
        EXPECT_EQ(mTotaal, regels - creditRegels) << wanneer;
        EXPECT_EQ(mDelen, regels - creditRegels) << wanneer;
        EXPECT_EQ(tIncl, regels) << wanneer;
        EXPECT_EQ(mBtw, btw - creditBtw) << wanneer;
        EXPECT_EQ(tBtw, btw) << wanneer;
        EXPECT_EQ(tExcl + tBtw, mTotaal + creditRegels) << wanneer;
    };
    klopt("at the start");

    // A till sale today: Pedicure basis 39,50 at 21 % (VAT 6,86) and
    // Hielbalsem 9,50 at 9 % (VAT 0,78) raise December and both rates.
    const TMaandCijfers voor = Maand(TKantoorData::OmzetPerMaand(2026)[11]);
    const QDate dec1(2026, 12, 1), dec31(2026, 12, 31);
    auto tarief = [&](double pct) {
        for (const TTariefCijfers& t : Tarieven(dec1, dec31))
            if (std::get<0>(t) == pct)
                return t;
        return TTariefCijfers{pct, 0, 0, 0, 0};
    };
    const TTariefCijfers voor21 = tarief(21), voor9 = tarief(9);
    TFactuurRegelInput balsem;
    balsem.Omschrijving = u"Hielbalsem"_s;
    balsem.Aantal = 1;
    balsem.Stuksprijs = Currency::VanEenheden(95000);
    balsem.BtwPercentage = 9;
    balsem.ProductId = 202;
    IFactuurService facturen = TClientSession::Instance().Facturen();
    facturen.MaakFactuur3(101, {PedicureBasis(), balsem}, QString(), QDateTime(), 3, 1);
    const auto [n, beh, prod, b, tot] = voor;
    EXPECT_EQ(Maand(TKantoorData::OmzetPerMaand(2026)[11]),
              (TMaandCijfers{n + 1, beh + 3950, prod + 950, b + 686 + 78, tot + 4900}));
    const auto [p21, e21, b21, i21, r21] = voor21;
    EXPECT_EQ(tarief(21), (TTariefCijfers{21, e21 + 3264, b21 + 686, i21 + 3950, r21 + 1}));
    const auto [p9, e9, b9, i9, r9] = voor9;
    EXPECT_EQ(tarief(9), (TTariefCijfers{9, e9 + 872, b9 + 78, i9 + 950, r9 + 1}));
    klopt("after a sale");

    // Crediting 2026-0002 today leaves the revenue as it is (it is without
    // credit invoices), but takes its 32,40 off December's VAT rates, not
    // off September's.
    const TMaandCijfers naVerkoop = Maand(TKantoorData::OmzetPerMaand(2026)[11]);
    const TTariefCijfers na21 = tarief(21);
    facturen.MaakCreditFactuur(7039);
    EXPECT_EQ(Maand(TKantoorData::OmzetPerMaand(2026)[11]), naVerkoop);
    EXPECT_EQ(Maand(TKantoorData::OmzetPerMaand(2026)[8]), (TMaandCijfers{2, 7050, 2165, 659, 9215}));
    const auto [q21, f21, c21, j21, s21] = na21;
    EXPECT_EQ(tarief(21), (TTariefCijfers{21, f21 - 2678, c21 - 562, j21 - 3240, s21 + 2}));
    EXPECT_EQ(Tarieven(QDate(2026, 9, 1), QDate(2026, 9, 30)),
              (std::vector<TTariefCijfers>{{0, 4800, 0, 4800, 1}, {9, 1078, 97, 1175, 1}, {21, 2678, 562, 3240, 2}}));
    klopt("after a credit");
}

// The checkout's invoice has the date picked for it, its due date two
// weeks on (across a clock change too) and a number of that date's year;
// no date picked is today.
TEST(ProefGegevens, ACheckoutInvoiceHasThePickedDate)
{
    // a fixed now after every due date below but the zero date's
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const QDate vandaag = Klok::Vandaag();
    const struct {
        QDateTime Gekozen;
        QDate Datum, Verval;
        const char* Status;
    } gevallen[] = {
        {QDate(2026, 3, 20).startOfDay(), QDate(2026, 3, 20), QDate(2026, 4, 3), "fsVervallen"},   // over 29 March
        {QDate(2026, 10, 20).startOfDay(), QDate(2026, 10, 20), QDate(2026, 11, 3), "fsVervallen"}, // over 25 October
        {QDate(2025, 12, 30).startOfDay(), QDate(2025, 12, 30), QDate(2026, 1, 13), "fsVervallen"}, // last year
        {QDateTime(), vandaag, vandaag.addDays(14), "fsOpen"},                                      // the zero date
    };
    for (const auto& g : gevallen) {
        const TFactuurRegelInput regel = PedicureBasis();
        const int id =
            TClientSession::Instance().Facturen().MaakFactuur3(101, {regel}, QString(), g.Gekozen, 3, 1);
        const QJsonObject f = FactuurMet(server, id);
        const std::string wie = g.Datum.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(f.value(u"Datum"_s).toString().left(10), g.Datum.toString(Qt::ISODate)) << wie;
        EXPECT_EQ(f.value(u"Vervaldatum"_s).toString().left(10), g.Verval.toString(Qt::ISODate)) << wie;
        EXPECT_TRUE(f.value(u"Nummer"_s).toString().startsWith(QString::number(g.Datum.year()) + u'-')) << wie;
        EXPECT_EQ(f.value(u"Status"_s).toString(), QString::fromUtf8(g.Status)) << wie;
    }
    ControleerFacturen(server);
}

// A till invoice is mailed to the address on its client's card; a client
// without one gets the server's refusal.
TEST(ProefGegevens, ATillInvoiceIsMailedToItsClientsAddress)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const struct {
        int Klant;
        const char* Adres; // empty: no address on the card
    } gevallen[] = {{500, "klant0@example.nl"}, {503, ""}};
    for (const auto& g : gevallen) {
        const TFactuurRegelInput regel = PedicureBasis();
        const int id = TClientSession::Instance().Facturen().MaakFactuur3(g.Klant, {regel}, QString(), QDateTime(), 3, 1);
        const QString nummer = FactuurMet(server, id).value(u"Nummer"_s).toString();
        if (*g.Adres) {
            EXPECT_EQ(TClientSession::Instance().Facturen().MailFactuur(id),
                      u"Factuur "_s + nummer + u" is gemaild naar "_s + QString::fromUtf8(g.Adres) + u'.');
        } else {
            EXPECT_THROW(TClientSession::Instance().Facturen().MailFactuur(id), std::exception) << g.Klant;
        }
    }
}

// A credit invoice mirrors the credited one line by line at each line's
// VAT, and what that sold goes back into stock as a movement.
TEST(ProefGegevens, ACreditMirrorsTheLinesAndReturnsTheStock)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const auto voorraad = [&server](int product) {
        for (const QJsonObject& p : server.Entiteiten(u"Product"_s))
            if (p.value(u"Id"_s).toInt() == product)
                return p.value(u"Voorraad"_s).toInt();
        return -1;
    };
    const int voor = voorraad(202);
    TFactuurRegelInput balsem;
    balsem.Omschrijving = u"Hielbalsem"_s;
    balsem.Aantal = 2;
    balsem.Stuksprijs = Currency::VanEenheden(95000);
    balsem.BtwPercentage = 9;
    balsem.ProductId = 202;
    TFactuurRegelInput zorg;
    zorg.Omschrijving = u"Diabetische voet (zorgprofiel 1)"_s;
    zorg.Aantal = 1;
    zorg.Stuksprijs = Currency::VanEenheden(448000);
    zorg.BtwPercentage = 0;
    IFactuurService facturen = TClientSession::Instance().Facturen();
    const int verkocht = facturen.MaakFactuur3(101, {balsem, zorg}, QString(), QDateTime(), 3, 1);
    ASSERT_EQ(voorraad(202), voor - 2);
    const size_t mutaties = server.Entiteiten(u"VoorraadMutatie"_s).size();

    facturen.MaakCreditFactuur(verkocht);
    const std::vector<QJsonObject> lijst = server.Entiteiten(u"Factuur"_s);
    const QJsonObject& credit = lijst.back();
    EXPECT_EQ(credit.value(u"Status"_s).toString(), u"fsCredit"_s);
    EXPECT_DOUBLE_EQ(credit.value(u"Totaal"_s).toDouble(), -63.80);   // -(19,00 + 44,80)
    EXPECT_DOUBLE_EQ(credit.value(u"BtwBedrag"_s).toDouble(), -1.57); // 9/109 of 19,00
    EXPECT_DOUBLE_EQ(credit.value(u"Subtotaal"_s).toDouble(), -62.23);
    std::map<qint64, qint64> perTarief; // VAT -> cents
    for (const QJsonObject& r : server.Entiteiten(u"FactuurRegel"_s))
        if (r.value(u"Factuur"_s).toObject().value(u"Id"_s).toInt() == credit.value(u"Id"_s).toInt())
            perTarief[qRound64(r.value(u"BtwPercentage"_s).toDouble())] +=
                qRound64(r.value(u"Aantal"_s).toDouble() * r.value(u"Stuksprijs"_s).toDouble() * 100);
    EXPECT_EQ(perTarief, (std::map<qint64, qint64>{{0, -4480}, {9, -1900}}));

    EXPECT_EQ(voorraad(202), voor);
    const auto na = server.Entiteiten(u"VoorraadMutatie"_s);
    ASSERT_EQ(na.size(), mutaties + 1);
    EXPECT_EQ(RefId(na.back(), u"Product@xdata.ref"_s), 202);
    EXPECT_EQ(RefId(na.back(), u"Locatie@xdata.ref"_s), 1);
    EXPECT_EQ(na.back().value(u"Aantal"_s).toInt(), 2);
    EXPECT_EQ(na.back().value(u"Referentie"_s).toString(), u"Creditfactuur "_s + credit.value(u"Nummer"_s).toString());
    ControleerFacturen(server);
}

// An invoice line that sells an article refers to it and bills the
// article's VAT rate as the stock register has it: the list's Hielbalsem
// and Kloofzalf at 9 %, the corn plasters at 21 %, and their credits alike.
TEST(ProefGegevens, InvoiceLinesOfAnArticleBillItsVatRate)
{
    TNepServer server;
    ProefGebieden(server);
    std::map<int, double> tarief;
    std::map<QString, int> opNaam;
    for (const QJsonObject& p : server.Entiteiten(u"Product"_s)) {
        tarief[p.value(u"Id"_s).toInt()] = p.value(u"BtwPercentage"_s).toDouble();
        opNaam[p.value(u"Naam"_s).toString()] = p.value(u"Id"_s).toInt();
    }
    EXPECT_EQ(tarief[202], 9);  // Hielbalsem
    EXPECT_EQ(tarief[204], 9);  // Kloofzalf
    EXPECT_EQ(tarief[216], 21); // Likdoornpleisters
    std::map<int, int> regels; // article -> lines
    for (const QJsonObject& r : server.Entiteiten(u"FactuurRegel"_s)) {
        const QString naam = r.value(u"Omschrijving"_s).toString();
        const int artikel = r.value(u"Product"_s).toObject().value(u"Id"_s).toInt();
        if (const auto a = opNaam.find(naam); a != opNaam.end()) {
            EXPECT_EQ(artikel, a->second) << naam.toStdString();
        }
        if (artikel == 0)
            continue;
        ++regels[artikel];
        EXPECT_EQ(r.value(u"BtwPercentage"_s).toDouble(), tarief[artikel]) << naam.toStdString();
    }
    // every fifth of the forty list invoices sells each
    EXPECT_EQ(regels[202], 8);
    EXPECT_EQ(regels[204], 8);
    EXPECT_EQ(regels[216], 8);

    // a credit of one mirrors its 9 %
    const TSessieOp sessie(server.BasisUrl());
    const QJsonObject f = FactuurMet(server, 7007); // Pedicure uitgebreid and 2 x Hielbalsem
    ASSERT_EQ(Centen(f.value(u"Totaal"_s)), 7100);
    TClientSession::Instance().Facturen().MaakCreditFactuur(7007);
    std::map<qint64, qint64> perTarief; // VAT % -> cents
    const int credit = server.Entiteiten(u"Factuur"_s).back().value(u"Id"_s).toInt();
    for (const QJsonObject& r : server.Entiteiten(u"FactuurRegel"_s))
        if (r.value(u"Factuur"_s).toObject().value(u"Id"_s).toInt() == credit)
            perTarief[qRound64(r.value(u"BtwPercentage"_s).toDouble())] +=
                qRound64(r.value(u"Aantal"_s).toDouble() * r.value(u"Stuksprijs"_s).toDouble() * 100);
    EXPECT_EQ(perTarief, (std::map<qint64, qint64>{{9, -1900}, {21, -5200}}));
    // 9/109 of 19,00 is 1,57 and 21/121 of 52,00 is 9,02
    EXPECT_DOUBLE_EQ(FactuurMet(server, credit).value(u"BtwBedrag"_s).toDouble(), -10.59);
}

// Care is exempt from VAT wherever it is offered or invoiced, and the
// diabetic foot is offered once per care profile.
TEST(ProefGegevens, CareCarriesNoVatAndTheDiabeticFootIsOfferedOnce)
{
    TNepServer server;
    ProefGebieden(server);
    std::set<QString> diabetisch;
    for (const QJsonObject& t : server.Entiteiten(u"BehandelingType"_s)) {
        const bool actief = t.value(u"Actief"_s).toBool(true);
        if (t.value(u"Declarabel"_s).toBool()) {
            EXPECT_EQ(t.value(u"BtwPercentage"_s).toDouble(), 0) << t.value(u"Naam"_s).toString().toStdString();
        }
        if (actief && t.value(u"Naam"_s).toString().contains(u"diabetische voet"_s, Qt::CaseInsensitive))
            diabetisch.insert(t.value(u"Naam"_s).toString());
    }
    EXPECT_EQ(diabetisch, (std::set<QString>{u"Diabetische voet (zorgprofiel 1)"_s, u"Diabetische voet (zorgprofiel 2)"_s}));
    for (const QJsonObject& r : server.Entiteiten(u"FactuurRegel"_s))
        if (r.value(u"BehandelingType"_s).toObject().value(u"Declarabel"_s).toBool()) {
            EXPECT_EQ(r.value(u"BtwPercentage"_s).toDouble(), 0) << r.value(u"Omschrijving"_s).toString().toStdString();
        }
    // and so do the parked receipts' care lines
    for (const QJsonObject& b : server.Entiteiten(u"GeparkeerdeBon"_s))
        for (const QJsonValue& r : QJsonDocument::fromJson(b.value(u"RegelsJson"_s).toString().toUtf8()).array())
            if (r[u"o"_s].toString().contains(u"diabetische voet"_s, Qt::CaseInsensitive)) {
                EXPECT_EQ(r[u"b"_s].toDouble(), 0) << r[u"o"_s].toString().toStdString();
            }
}

} // namespace

namespace {

std::vector<TTransactieRec> AlleTransacties()
{
    const QDate vandaag = Klok::Vandaag();
    return TBankData::Transacties(0, vandaag.addDays(-400).startOfDay(), vandaag.addDays(1).startOfDay(), QString(),
                                  QString());
}

Currency BankTotaal()
{
    Currency som;
    for (const TBankRekeningRec& r : TBankData::Rekeningen())
        if (r.Actief)
            som = som + r.Saldo;
    return som;
}

std::map<QString, Currency> BalansOp(const QDate& tot)
{
    std::map<QString, Currency> uit;
    for (const TSaldoRec& s : TBoekhoudData::Saldi(QDate(tot.year(), 1, 1).startOfDay(), tot.startOfDay()))
        uit[s.Nummer] = s.EindSaldo;
    return uit;
}

// The names that hold what outsiders type ("&", "&amp;", a leading "=", a
// lone double quote, markup) are one practice's: the register, the agenda,
// the waiting list, the invoices, the purchases, the stock and the bank all
// give them back as they are stored.
TEST(ProefGegevens, NamesOutsidersTypeAreGivenBackAsStored)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const QString klant = QString::fromUtf8(kProefVreemdeKlant);
    const QJsonObject kaart = server.Entiteit(u"Klant"_s, 103);
    EXPECT_EQ(kaart.value(u"Voornaam"_s).toString(), u"Henk"_s);
    EXPECT_EQ(kaart.value(u"Achternaam"_s).toString(), QString::fromUtf8(kProefVreemdeAchternaam));

    const QDate vandaag = Klok::Vandaag();
    int lijnen = 0;
    for (const TAgendaRegel& r : TAgendaData::Periode(vandaag.addDays(1 - vandaag.dayOfWeek()).startOfDay(), 14, 0))
        if (r.KlantId == 103) {
            ++lijnen;
            EXPECT_EQ(r.KlantNaam, klant) << r.AfspraakId;
        }
    EXPECT_GE(lijnen, 3);
    int wachtend = 0;
    for (const TWachtInfo& w : TPraktijkData::Wachtlijst())
        if (w.KlantId == 103) {
            ++wachtend;
            EXPECT_EQ(w.KlantNaam, klant);
        }
    EXPECT_EQ(wachtend, 2);
    int open = 0;
    for (const TFactuurInfo& f : TFactuurData::Lijst(TFactuurPeriode::fpOpenstaand))
        if (f.KlantId == 103) {
            ++open;
            EXPECT_EQ(f.KlantNaam, klant) << f.Nummer.toStdString();
        }
    EXPECT_EQ(open, 1);

    const QString leverancier = QString::fromUtf16(kProefVreemdeLeverancier);
    EXPECT_EQ(server.Entiteit(u"Leverancier"_s, 7).value(u"Naam"_s).toString(), leverancier);
    int inkoop = 0;
    for (const QJsonObject& f : server.Entiteiten(u"InkoopFactuur"_s))
        if (RefId(f, u"Leverancier@xdata.ref"_s) == 7) {
            ++inkoop;
            EXPECT_EQ(f.value(u"LeverancierNaam"_s).toString(), leverancier);
        }
    EXPECT_GE(inkoop, 3);

    int artikelen = 0;
    for (const TProduct& p : TVoorraadData::Producten())
        if (p.Id == 231) {
            ++artikelen;
            EXPECT_EQ(p.Naam, QString::fromUtf16(kProefVreemdArtikel));
            EXPECT_EQ(p.ArtikelSoort, 2); // sold and used
        }
    EXPECT_EQ(artikelen, 1);

    int bank = 0;
    for (const TTransactieRec& t : AlleTransacties())
        if (t.TegenNaam == QString::fromUtf8(kProefVreemdeTegenpartij)) {
            ++bank;
            EXPECT_EQ(t.Omschrijving, QString::fromUtf8(kProefVreemdeBankOmschrijving));
            EXPECT_EQ(t.Bedrag, Currency::VanEenheden(-439000));
        }
    EXPECT_EQ(bank, 1);
}

// The balance sheet's debtors today are what the invoice list has open,
// before and after a payment at the till and a credit; the sheet still closes.
TEST(ProefBankGegevens, TheBalanceSheetsDebtorsAreWhatTheInvoicesHaveOpen)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const QDate vandaag = Klok::Vandaag();
    const auto open = [] {
        Currency som;
        for (const TFactuurInfo& f : TFactuurData::Lijst(TFactuurPeriode::fpOpenstaand))
            som = som + TFactuurData::Detail(f.Id).Open;
        return som;
    };
    const auto sluit = [&] {
        Currency nul;
        for (const auto& [nummer, saldo] : BalansOp(vandaag))
            nul = nul + saldo;
        return nul;
    };
    const Currency voor = open();
    ASSERT_GT(voor, Currency());
    EXPECT_EQ(BalansOp(vandaag).at(u"1300"_s), voor);
    EXPECT_EQ(sluit(), Currency());
    const std::vector<TFactuurInfo> lijst = TFactuurData::Lijst(TFactuurPeriode::fpOpenstaand);
    TFactuurData::Betaling(lijst.front().Id, Currency::VanEenheden(10000), TBetaalwijze::bwContant);
    EXPECT_EQ(BalansOp(vandaag).at(u"1300"_s), voor - Currency::VanEenheden(10000));
    TFactuurData::Crediteer(lijst.back().Id);
    EXPECT_EQ(BalansOp(vandaag).at(u"1300"_s), open());
    EXPECT_EQ(sluit(), Currency());
}

// A fetch at the bank brings what is new once, moves the account's balance
// by it, and the balance sheet's bank follows on the day asked for; cash is
// what the till counted at the last closing up to that day.
TEST(ProefBankGegevens, TheBankFetchMovesTheBalanceAndTheBalanceSheetFollowsThePeriod)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const QDate vandaag = QDate::currentDate();
    const Currency begin = Currency::VanEenheden(234123700); // 8.412,37 + 15.000,00
    ASSERT_EQ(BankTotaal(), begin);
    const size_t voor = AlleTransacties().size();

    EXPECT_EQ(TBankData::Synchroniseer(5), u"2 nieuwe mutaties opgehaald."_s);
    std::vector<TTransactieRec> na = AlleTransacties();
    ASSERT_EQ(na.size(), voor + 2);
    Currency vandaagGeboekt;
    for (const TTransactieRec& t : na)
        if (t.Boekdatum.date() == vandaag)
            vandaagGeboekt = vandaagGeboekt + t.Bedrag;
    EXPECT_NE(vandaagGeboekt, Currency());
    EXPECT_EQ(BankTotaal(), begin + vandaagGeboekt);

    // a second fetch finds nothing new
    EXPECT_EQ(TBankData::Synchroniseer(5), u"0 nieuwe mutaties opgehaald."_s);
    EXPECT_EQ(AlleTransacties().size(), voor + 2);
    EXPECT_EQ(BankTotaal(), begin + vandaagGeboekt);

    // the balance sheet: today with the fetch, yesterday without it
    const std::map<QString, Currency> nu = BalansOp(vandaag), gisteren = BalansOp(vandaag.addDays(-1));
    EXPECT_EQ(nu.at(u"1100"_s), begin + vandaagGeboekt);
    if (vandaag.dayOfYear() > 1) {
        EXPECT_EQ(gisteren.at(u"1100"_s), begin);
    }
    Currency nul;
    for (const auto& [nummer, saldo] : nu)
        nul = nul + saldo;
    EXPECT_EQ(nul, Currency()) << "the sheet closes";

    // cash on the day of each closing is what was counted then
    for (const QJsonObject& a : server.Entiteiten(u"KasAfsluiting"_s)) {
        const QDate dag = QDate::fromString(a.value(u"Datum"_s).toString().left(10), Qt::ISODate);
        if (dag.year() == vandaag.year()) {
            EXPECT_EQ(BalansOp(dag).at(u"1000"_s), Currency::VanEenheden(Tienduizendsten(a.value(u"GeteldKas"_s))))
                << dag.toString(Qt::ISODate).toStdString();
        }
    }
}

// The journal tells what the other screens tell, each day: every post is in
// balance; cash at each closing is what the till counted and its difference
// the closing's; the bank each day what its accounts held; the debtors what
// the invoices have open, the creditors what the booked purchase invoices
// do; each month's turnover and VAT those of the VAT per rate; each
// quarter's input VAT the VAT return's. The opening balance stays as it is:
// a payment today moves the debtors and the till, not it.
TEST(ProefBankGegevens, TheJournalTellsWhatTheTillTheBankAndTheInvoicesTell)
{
  // today, and days the clocks go forward and back
  const QDateTime momenten[] = {QDateTime::currentDateTime(), QDateTime(QDate(2026, 3, 29), QTime(6, 15)),
                                QDateTime(QDate(2026, 10, 25), QTime(7, 30))};
  for (const QDateTime& nu : momenten) {
    const TVasteKlok klok(nu);
    SCOPED_TRACE(nu.toString(Qt::ISODate).toStdString());
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const QDate vandaag = nu.date();
    std::map<int, QDate> postDatum;
    std::map<int, QString> bron;
    QDate opening;
    for (const QJsonObject& p : server.Entiteiten(u"Journaalpost"_s)) {
        const int id = p.value(u"Id"_s).toInt();
        postDatum[id] = QDate::fromString(p.value(u"Datum"_s).toString().left(10), Qt::ISODate);
        bron[id] = p.value(u"Bron"_s).toString();
        EXPECT_LE(postDatum[id], vandaag) << id;
        if (bron[id] == u"jbBeginbalans"_s)
            opening = postDatum[id];
    }
    ASSERT_TRUE(opening.isValid());
    // per account and day what the posts moved, in cents, debit positive
    std::map<int, std::map<QDate, qint64>> beweging, voorbelasting;
    std::map<int, qint64> perPost;
    std::vector<QJsonObject> beginRegels;
    for (const QJsonObject& r : server.Entiteiten(u"JournaalRegel"_s)) {
        const int post = RefId(r, u"Journaalpost@xdata.ref"_s);
        const qint64 c = Centen(r.value(u"Debet"_s)) - Centen(r.value(u"Credit"_s));
        ASSERT_TRUE(postDatum.count(post)) << "a line without its post";
        beweging[RefId(r, u"Rekening@xdata.ref"_s)][postDatum[post]] += c;
        perPost[post] += c;
        if (bron[post] == u"jbBeginbalans"_s)
            beginRegels.push_back(r);
    }
    for (const auto& [post, c] : perPost)
        EXPECT_EQ(c, 0) << "post " << post << " is not in balance";
    const auto op = [&beweging](int rekening, const QDate& dag) {
        qint64 som = 0;
        for (const auto& [d, c] : beweging[rekening])
            som += d <= dag ? c : 0;
        return som;
    };
    const auto tussen = [&beweging](int rekening, const QDate& van, const QDate& tot) {
        qint64 som = 0;
        for (const auto& [d, c] : beweging[rekening])
            som += d >= van && d <= tot ? c : 0;
        return som;
    };

    const std::vector<QJsonObject> afsluitingen = server.Entiteiten(u"KasAfsluiting"_s);
    ASSERT_FALSE(afsluitingen.empty());
    for (const QJsonObject& a : afsluitingen) {
        const QDate dag = QDate::fromString(a.value(u"Datum"_s).toString().left(10), Qt::ISODate);
        EXPECT_EQ(op(10, dag), Centen(a.value(u"GeteldKas"_s))) << "cash at the closing of " << dag.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(-beweging[53][dag], Centen(a.value(u"Verschil"_s))) << "the difference of " << dag.toString(Qt::ISODate).toStdString();
    }

    const qint64 bankNu = BankTotaal().Eenheden() / 100;
    const std::vector<TTransactieRec> transacties = AlleTransacties();
    int fout = 0;
    for (QDate d = opening; d <= vandaag && fout < 3; d = d.addDays(1)) {
        qint64 bank = bankNu;
        for (const TTransactieRec& t : transacties)
            bank -= t.Boekdatum.date() > d ? t.Bedrag.Eenheden() / 100 : 0;
        if (op(11, d) != bank) {
            ++fout;
            ADD_FAILURE() << "the bank on " << d.toString(Qt::ISODate).toStdString() << ": " << op(11, d) << " in the journal, " << bank << " at the bank";
        }
    }
    // the bank's ledger card of this month: on from what the journal had
    // the day before it, to what the accounts hold now
    const QDate maand(vandaag.year(), vandaag.month(), 1);
    const std::vector<TMutatieRec> kaart = TBoekhoudData::Mutaties(11, maand.startOfDay(), vandaag.startOfDay());
    ASSERT_FALSE(kaart.empty());
    EXPECT_GE(kaart.front().Datum.date(), maand);
    EXPECT_EQ((kaart.front().Saldo - kaart.front().Debet + kaart.front().Credit).Eenheden() / 100, op(11, maand.addDays(-1)));
    EXPECT_EQ(kaart.back().Saldo.Eenheden() / 100, bankNu);

    qint64 debiteuren = 0;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        debiteuren += Centen(f.value(u"Totaal"_s));
    for (const QJsonObject& b : server.Entiteiten(u"Betaling"_s))
        debiteuren -= Centen(b.value(u"Bedrag"_s));
    EXPECT_EQ(op(13, vandaag), debiteuren);
    std::map<int, qint64> inkoopTotaal;
    for (const QJsonObject& r : server.Entiteiten(u"InkoopFactuurRegel"_s))
        inkoopTotaal[RefId(r, u"Factuur@xdata.ref"_s)] += Centen(r.value(u"BedragExclBtw"_s)) + Centen(r.value(u"BtwBedrag"_s));
    qint64 crediteuren = 0;
    for (const QJsonObject& f : server.Entiteiten(u"InkoopFactuur"_s))
        if (f.value(u"Status"_s).toString() == u"ikGeboekt"_s &&
            QDate::fromString(f.value(u"Factuurdatum"_s).toString().left(10), Qt::ISODate) <= vandaag)
            crediteuren += inkoopTotaal[f.value(u"Id"_s).toInt()];
    EXPECT_EQ(-op(16, vandaag), crediteuren);

    for (QDate maand(vandaag.year(), 1, 1); maand <= vandaag; maand = maand.addMonths(1)) {
        const QDate einde = maand.addMonths(1).addDays(-1);
        qint64 grondslag = 0, btw = 0;
        for (const TBtwTariefInfo& t : TKantoorData::BtwPerTarief(maand.startOfDay(), einde.startOfDay())) {
            grondslag += t.Grondslag.Eenheden() / 100;
            btw += t.Btw.Eenheden() / 100;
        }
        const std::string wanneer = maand.toString(u"MM-yyyy"_s).toStdString();
        EXPECT_EQ(-(tussen(80, maand, einde) + tussen(81, maand, einde) + tussen(82, maand, einde)), grondslag) << wanneer;
        EXPECT_EQ(-(tussen(17, maand, einde) + tussen(19, maand, einde)), btw) << wanneer;
    }
    // the input VAT the purchases booked, the pro-rata corrections apart:
    // what the exempt care alone uses is a cost (4900), the rest reclaimable
    std::map<QDate, qint64> ingekocht, nietAftrekbaar;
    for (const QJsonObject& r : server.Entiteiten(u"JournaalRegel"_s))
        if (const int post = RefId(r, u"Journaalpost@xdata.ref"_s); bron[post] != u"jbProRata"_s) {
            const int rekening = RefId(r, u"Rekening@xdata.ref"_s);
            if (rekening == 20 || rekening == 44)
                (rekening == 20 ? ingekocht : nietAftrekbaar)[postDatum[post]] +=
                    Centen(r.value(u"Debet"_s)) - Centen(r.value(u"Credit"_s));
        }
    for (QDate kwartaal(vandaag.year(), 1, 1); kwartaal <= vandaag; kwartaal = kwartaal.addMonths(3)) {
        const QDate einde = kwartaal.addMonths(3).addDays(-1);
        const TBtwAangifteInfo a = TKantoorData::BtwAangifte(kwartaal.startOfDay(), einde.startOfDay());
        qint64 geboekt = 0, kosten = 0;
        for (const auto& [d, c] : ingekocht)
            geboekt += d >= kwartaal && d <= einde ? c : 0;
        for (const auto& [d, c] : nietAftrekbaar)
            kosten += d >= kwartaal && d <= einde ? c : 0;
        EXPECT_EQ((a.VoorbelastingBelast + a.VoorbelastingGemengd).Eenheden() / 100, geboekt)
            << kwartaal.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(a.VoorbelastingVrijgesteld.Eenheden() / 100, kosten) << kwartaal.toString(Qt::ISODate).toStdString();
    }

    if (&nu != &momenten[0])
        continue;
    // a payment today: the debtors and the till move, the opening balance not
    QJsonObject open;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (open.isEmpty() && f.value(u"Status"_s).toString() == u"fsOpen"_s)
            open = f;
    ASSERT_FALSE(open.isEmpty());
    const qint64 debVoor = op(13, vandaag), kasVoor = op(10, vandaag);
    TFactuurData::Betaling(open.value(u"Id"_s).toInt(), Currency::VanEenheden(100000), TBetaalwijze::bwContant);
    qint64 debNa = 0, kasNa = 0;
    std::vector<QJsonObject> beginNa;
    std::map<int, QString> bronNa;
    for (const QJsonObject& p : server.Entiteiten(u"Journaalpost"_s))
        bronNa[p.value(u"Id"_s).toInt()] = p.value(u"Bron"_s).toString();
    for (const QJsonObject& r : server.Entiteiten(u"JournaalRegel"_s)) {
        const qint64 c = Centen(r.value(u"Debet"_s)) - Centen(r.value(u"Credit"_s));
        debNa += RefId(r, u"Rekening@xdata.ref"_s) == 13 ? c : 0;
        kasNa += RefId(r, u"Rekening@xdata.ref"_s) == 10 ? c : 0;
        if (bronNa[RefId(r, u"Journaalpost@xdata.ref"_s)] == u"jbBeginbalans"_s)
            beginNa.push_back(r);
    }
    EXPECT_EQ(debNa, debVoor - 1000);
    EXPECT_EQ(kasNa, kasVoor + 1000);
    EXPECT_EQ(beginNa, beginRegels);
    // a voucher spent on it at once: the debtors less, and what was paid in
    // advance for the voucher
    const auto opRekening = [&server](int rekening) {
        qint64 som = 0;
        for (const QJsonObject& r : server.Entiteiten(u"JournaalRegel"_s))
            som += RefId(r, u"Rekening@xdata.ref"_s) == rekening ? Centen(r.value(u"Debet"_s)) - Centen(r.value(u"Credit"_s)) : 0;
        return som;
    };
    const qint64 bonDeel =
        std::min<qint64>(5000, TClientSession::Instance().Facturen().OpenBedrag(open.value(u"Id"_s).toInt()).Eenheden() / 100);
    ASSERT_GT(bonDeel, 0);
    const qint64 vooruitVoor = opRekening(14);
    TClientSession::Instance().Facturen().VerzilverCadeaubon(open.value(u"Id"_s).toInt(), u"KDO-5000"_s);
    EXPECT_EQ(opRekening(13), debNa - bonDeel);
    EXPECT_EQ(opRekening(14), vooruitVoor + bonDeel);
  }
}

// What the bank's transactions name are the practice's own invoices, for
// their amounts, and its business account is the settings' one IBAN.
TEST(ProefBankGegevens, BankTransactionsNameExistingInvoicesAndTheOneIban)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    // A client's transfer is what the invoice had open after the till took
    // its part and the credit of 7002 (2026-0104's 52,00 treatment) its own;
    // a matched one is that invoice's payment by transfer.
    std::map<int, qint64> viaKassa, viaBank, viaCredit{{7002, 5200}}; // invoice -> cents
    std::map<int, QDate> bankDag;
    for (const QJsonObject& b : server.Entiteiten(u"Betaling"_s)) {
        const int f = b.contains(u"Factuur"_s) ? b.value(u"Factuur"_s).toObject().value(u"Id"_s).toInt()
                                               : RefId(b, u"Factuur@xdata.ref"_s);
        if (b.value(u"Wijze"_s).toString() == u"bwOverschrijving"_s) {
            viaBank[f] += Centen(b.value(u"Bedrag"_s));
            bankDag[f] = QDate::fromString(b.value(u"Datum"_s).toString().left(10), Qt::ISODate);
        } else {
            viaKassa[f] += Centen(b.value(u"Bedrag"_s));
        }
    }
    std::map<QString, qint64> verkoop, inkoop; // number -> cents
    std::map<QString, QJsonObject> perNummer;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s)) {
        verkoop[f.value(u"Nummer"_s).toString()] = Centen(f.value(u"Totaal"_s)) - viaKassa[f.value(u"Id"_s).toInt()];
        perNummer[f.value(u"Nummer"_s).toString()] = f;
    }
    std::map<int, qint64> perInkoop;
    for (const QJsonObject& r : server.Entiteiten(u"InkoopFactuurRegel"_s))
        perInkoop[RefId(r, u"Factuur@xdata.ref"_s)] += Centen(r.value(u"BedragExclBtw"_s)) + Centen(r.value(u"BtwBedrag"_s));
    for (const QJsonObject& f : server.Entiteiten(u"InkoopFactuur"_s))
        inkoop[f.value(u"Factuurnummer"_s).toString()] = perInkoop[f.value(u"Id"_s).toInt()];
    TBankData::Synchroniseer(5);
    int klanten = 0, leveranciers = 0, verwerkt = 0;
    std::set<QString> ontvangen;
    for (const TTransactieRec& t : AlleTransacties()) {
        if (!t.Omschrijving.startsWith(u"Factuur "_s))
            continue;
        const QString nummer = t.Omschrijving.mid(8);
        const qint64 bedrag = t.Bedrag.Eenheden() / 100;
        if (bedrag > 0) {
            ++klanten;
            ASSERT_TRUE(verkoop.count(nummer)) << nummer.toStdString();
            EXPECT_TRUE(ontvangen.insert(nummer).second) << nummer.toStdString() << " received twice";
            const QJsonObject& f = perNummer[nummer];
            const int fid = f.value(u"Id"_s).toInt();
            EXPECT_EQ(bedrag, verkoop[nummer] - viaCredit[fid]) << nummer.toStdString();
            EXPECT_EQ(viaKassa[fid], 0) << nummer.toStdString() << " was paid at the till";
            if (t.Status == u"verwerkt"_s) {
                ++verwerkt;
                EXPECT_EQ(f.value(u"Status"_s).toString(), u"fsBetaald"_s) << nummer.toStdString();
                EXPECT_EQ(viaBank[fid], bedrag) << nummer.toStdString();
                EXPECT_EQ(bankDag[fid], t.Boekdatum.date()) << nummer.toStdString();
            } else {
                EXPECT_EQ(viaBank[fid], 0) << nummer.toStdString();
                EXPECT_NE(f.value(u"Status"_s).toString(), u"fsBetaald"_s) << nummer.toStdString();
            }
        } else {
            ++leveranciers;
            ASSERT_TRUE(inkoop.count(nummer)) << nummer.toStdString();
            EXPECT_EQ(-bedrag, inkoop[nummer]) << nummer.toStdString();
        }
    }
    // the clients' own invoices the till took nothing of (the client groups'
    // clients' go to their group): 6 matched, 4 to match, and the fetch's one
    EXPECT_EQ(klanten, 11);
    EXPECT_EQ(verwerkt, 6);
    // the ten supplier invoices paid by transfer, two booked ones paid and
    // not yet matched, and the fetch's one
    EXPECT_EQ(leveranciers, 13);
    // what the fetch brought is the newest invoice the till took nothing of
    QString nieuwste;
    for (const auto& [nr, f] : perNummer)
        if (f.value(u"Klant"_s).isObject() && Centen(f.value(u"Totaal"_s)) > 0 && verkoop[nr] == Centen(f.value(u"Totaal"_s)) &&
            (nieuwste.isEmpty() || f.value(u"Datum"_s).toString() > perNummer[nieuwste].value(u"Datum"_s).toString()))
            nieuwste = nr;
    EXPECT_EQ(nieuwste, u"2026-0104"_s);
    EXPECT_TRUE(ontvangen.count(nieuwste)) << nieuwste.toStdString();
    ControleerFacturen(server);

    QString iban;
    for (const QJsonObject& i : server.Entiteiten(u"Instelling"_s))
        if (i.value(u"Sleutel"_s).toString() == u"Iban"_s)
            iban = i.value(u"Waarde"_s).toString();
    EXPECT_EQ(iban, u"NL40RABO0317164309"_s);
    const auto rekeningen = TBankData::Rekeningen();
    ASSERT_FALSE(rekeningen.empty());
    EXPECT_EQ(rekeningen.front().Iban, iban) << "the business account";
}

// Cents of an amount the program holds.
qint64 CentenVan(const Currency& c) { return c.Eenheden() / 100; }

// A client's transfer matched while the program runs is its invoice's
// payment by transfer on the transfer's day: in full it pays the invoice, in
// part it leaves the rest open, at the till too; undoing a match takes
// exactly the payments it booked away again, the sample's own matches too.
TEST(ProefBankGegevens, AMatchedTransferPaysItsInvoiceAndUnmatchingTakesItBack)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    IFactuurService facturen = TClientSession::Instance().Facturen();
    std::map<QString, int> idVan;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        idVan[f.value(u"Nummer"_s).toString()] = f.value(u"Id"_s).toInt();
    std::optional<TTransactieRec> metVoorstel, zonder, gematcht;
    for (const TTransactieRec& t : AlleTransacties()) {
        if (!t.Omschrijving.startsWith(u"Factuur "_s) || t.Bedrag.Eenheden() <= 0)
            continue;
        if (!t.Koppeling.isEmpty())
            gematcht = gematcht.value_or(t);
        else if (!t.VoorstelSoort.isEmpty())
            metVoorstel = metVoorstel.value_or(t);
        else
            zonder = zonder.value_or(t);
    }
    ASSERT_TRUE(metVoorstel && zonder && gematcht);
    const size_t betalingenVoor = server.Entiteiten(u"Betaling"_s).size();
    auto open = [&](int f) { return CentenVan(facturen.OpenBedrag(f)); };
    auto status = [&](int f) { return FactuurMet(server, f).value(u"Status"_s).toString(); };
    auto dagVan = [&](int f) {
        QDate dag;
        for (const QJsonObject& b : server.Entiteiten(u"Betaling"_s))
            if (RefId(b, u"Factuur@xdata.ref"_s) == f && b.value(u"Wijze"_s).toString() == u"bwOverschrijving"_s)
                dag = QDate::fromString(b.value(u"Datum"_s).toString().left(10), Qt::ISODate);
        return dag;
    };
    using Betaald = std::map<QString, qint64>;

    // a transfer of what the invoice totals, split: all but 10,00 to it, 10,00 to another
    const int a = idVan[zonder->Omschrijving.mid(8)];
    const qint64 bedrag = CentenVan(zonder->Bedrag);
    const QString statusA = status(a);
    ASSERT_NE(statusA, u"fsBetaald"_s);
    ASSERT_EQ(BetaaldOp(server, a), Betaald{});
    ASSERT_EQ(open(a), bedrag);
    const std::vector<TKandidaatRec> kand = TBankData::Kandidaten(zonder->Id);
    ASSERT_GE(kand.size(), 2u);
    EXPECT_EQ(kand[0].Soort, u"factuur"_s);
    EXPECT_EQ(kand[0].Id, a);
    EXPECT_TRUE(kand[0].InVoorstel);
    EXPECT_EQ(CentenVan(kand[0].Bedrag), bedrag);
    const int b = kand[1].Id;
    ASSERT_NE(b, a);
    EXPECT_FALSE(kand[1].InVoorstel);
    const qint64 openB = open(b);
    EXPECT_EQ(CentenVan(kand[1].Bedrag), openB);
    const qint64 deel = std::min<qint64>(1000, openB);
    const Betaald betaaldB = BetaaldOp(server, b);
    const QString statusB = status(b);
    TBankData::KoppelMeerdere(zonder->Id, {{u"factuur"_s, a, Currency::VanEenheden((bedrag - deel) * 100)},
                                           {u"factuur"_s, b, Currency::VanEenheden(deel * 100)}});
    EXPECT_EQ(BetaaldOp(server, a), (Betaald{{u"bwOverschrijving"_s, bedrag - deel}}));
    EXPECT_EQ(open(a), deel);
    EXPECT_EQ(status(a), statusA) << "partly paid";
    EXPECT_EQ(dagVan(a), zonder->Boekdatum.date());
    Betaald naB = betaaldB;
    naB[u"bwOverschrijving"_s] += deel;
    EXPECT_EQ(BetaaldOp(server, b), naB);
    EXPECT_EQ(open(b), openB - deel);
    ControleerFacturen(server);
    // matched once: a second match is refused and books nothing
    EXPECT_THROW(TBankData::KoppelMeerdere(zonder->Id, {{u"factuur"_s, a, Currency::VanEenheden(deel * 100)}}), std::exception);
    EXPECT_EQ(BetaaldOp(server, a), (Betaald{{u"bwOverschrijving"_s, bedrag - deel}}));

    TBankData::Ontkoppel(zonder->Id);
    EXPECT_EQ(BetaaldOp(server, a), Betaald{});
    EXPECT_EQ(open(a), bedrag);
    EXPECT_EQ(status(a), statusA);
    EXPECT_EQ(BetaaldOp(server, b), betaaldB);
    EXPECT_EQ(open(b), openB);
    EXPECT_EQ(status(b), statusB);

    // the same transfer to its invoice in full pays it
    TBankData::KoppelMeerdere(zonder->Id, {{u"factuur"_s, a, zonder->Bedrag}});
    EXPECT_EQ(BetaaldOp(server, a), (Betaald{{u"bwOverschrijving"_s, bedrag}}));
    EXPECT_EQ(status(a), u"fsBetaald"_s);
    EXPECT_EQ(open(a), 0);
    ControleerFacturen(server);
    TBankData::Ontkoppel(zonder->Id);
    EXPECT_EQ(status(a), statusA);
    EXPECT_EQ(open(a), bedrag);

    // an accepted proposal pays the invoice it names
    const int c = idVan[metVoorstel->Omschrijving.mid(8)];
    const QString statusC = status(c);
    ASSERT_NE(statusC, u"fsBetaald"_s);
    EXPECT_EQ(TBankData::Accepteer({metVoorstel->Id}), u"1 geaccepteerd."_s);
    EXPECT_EQ(BetaaldOp(server, c), (Betaald{{u"bwOverschrijving"_s, CentenVan(metVoorstel->Bedrag)}}));
    EXPECT_EQ(status(c), u"fsBetaald"_s);
    TBankData::Ontkoppel(metVoorstel->Id);
    EXPECT_EQ(BetaaldOp(server, c), Betaald{});
    EXPECT_EQ(status(c), statusC);

    // the sample's own match undone: its payment goes, the invoice is open again
    const int d = idVan[gematcht->Omschrijving.mid(8)];
    ASSERT_EQ(status(d), u"fsBetaald"_s);
    ASSERT_EQ(BetaaldOp(server, d), (Betaald{{u"bwOverschrijving"_s, CentenVan(gematcht->Bedrag)}}));
    TBankData::Ontkoppel(gematcht->Id);
    EXPECT_EQ(BetaaldOp(server, d), Betaald{});
    EXPECT_NE(status(d), u"fsBetaald"_s);
    EXPECT_EQ(open(d), CentenVan(gematcht->Bedrag));
    EXPECT_EQ(server.Entiteiten(u"Betaling"_s).size(), betalingenVoor - 1);
    ControleerFacturen(server);
}

// The next fetch brings the client's transfer of the newest invoice still
// open, 7002: 71,00 of which its credit took 52,00 off. It is for what is
// left when it comes, and once matched that invoice is paid.
TEST(ProefBankGegevens, TheNextFetchBringsWhatTheCreditedInvoiceStillHasOpen)
{
    const struct {
        qint64 AanDeKassa, Ontvangen; // cents
        const char* Antwoord;
    } gevallen[] = {
        {0, 1900, "2 nieuwe mutaties opgehaald."},
        {1000, 900, "2 nieuwe mutaties opgehaald."},
        {1900, 0, "1 nieuwe mutaties opgehaald."}, // settled at the till: nothing comes for it
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.AanDeKassa);
        TNepServer server;
        ProefGebieden(server);
        const TSessieOp sessie(server.BasisUrl());
        const QJsonObject f = FactuurMet(server, 7002);
        ASSERT_EQ(Centen(f.value(u"Totaal"_s)), 7100);
        if (g.AanDeKassa)
            TFactuurData::Betaling(7002, Currency::VanEenheden(g.AanDeKassa * 100), TBetaalwijze::bwPin);
        EXPECT_EQ(TBankData::Synchroniseer(5), QString::fromUtf8(g.Antwoord));
        std::vector<TTransactieRec> voor7002;
        for (const TTransactieRec& t : AlleTransacties())
            if (t.Omschrijving == u"Factuur "_s + f.value(u"Nummer"_s).toString())
                voor7002.push_back(t);
        if (g.Ontvangen == 0) {
            EXPECT_TRUE(voor7002.empty());
            EXPECT_EQ(FactuurMet(server, 7002).value(u"Status"_s).toString(), u"fsBetaald"_s);
        } else {
            ASSERT_EQ(voor7002.size(), 1u);
            EXPECT_EQ(CentenVan(voor7002[0].Bedrag), g.Ontvangen);
            const std::vector<TKandidaatRec> kand = TBankData::Kandidaten(voor7002[0].Id);
            ASSERT_FALSE(kand.empty());
            EXPECT_EQ(kand[0].Id, 7002);
            EXPECT_EQ(CentenVan(kand[0].Bedrag), g.Ontvangen);
            EXPECT_NE(FactuurMet(server, 7002).value(u"Status"_s).toString(), u"fsBetaald"_s);
            TBankData::KoppelMeerdere(voor7002[0].Id, {{u"factuur"_s, 7002, voor7002[0].Bedrag}});
            EXPECT_EQ(FactuurMet(server, 7002).value(u"Status"_s).toString(), u"fsBetaald"_s);
            EXPECT_EQ(TClientSession::Instance().Facturen().OpenBedrag(7002), Currency());
        }
        ControleerFacturen(server);
    }
}

// A new client's transfer, not matched yet, of at least that many cents.
std::optional<TTransactieRec> VrijeOverschrijving(qint64 minstens)
{
    for (const TTransactieRec& t : AlleTransacties())
        if (t.Status == u"nieuw"_s && t.Koppeling.isEmpty() && CentenVan(t.Bedrag) >= minstens)
            return t;
    return std::nullopt;
}

std::optional<TTransactieRec> TransactieMet(int id)
{
    for (const TTransactieRec& t : AlleTransacties())
        if (t.Id == id)
            return t;
    return std::nullopt;
}

// Undoing a match leaves the invoice, at the till too, with what its other
// payments and its credit leave open, however much the match took off:
// 7005 (59,75) matched in full or in part, then credited or paid up.
TEST(ProefBankGegevens, UndoingAMatchLeavesWhatTheInvoiceReallyHasOpen)
{
    using Betaald = std::map<QString, qint64>;
    const struct {
        const char* Naam;
        qint64 Gematcht, AanDeKassa; // cents
        bool Crediteer;
        qint64 OpenNa; // cents, at the till after the undo
        const char* StatusNa;
        Betaald BetaaldNa;
    } gevallen[] = {
        {"in full, then credited", 5975, 0, true, 0, "fsBetaald", {}},
        {"in part, then credited", 2000, 0, true, 0, "fsBetaald", {}},
        {"in part, the rest at the till", 2000, 3975, false, 2000, "fsOpen", {{u"bwPin"_s, 3975}}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        TNepServer server;
        ProefGebieden(server);
        const TSessieOp sessie(server.BasisUrl());
        IFactuurService facturen = TClientSession::Instance().Facturen();
        auto open = [&] { return CentenVan(facturen.OpenBedrag(7005)); };
        ASSERT_EQ(Centen(FactuurMet(server, 7005).value(u"Totaal"_s)), 5975);
        ASSERT_EQ(BetaaldOp(server, 7005), Betaald{});
        ASSERT_EQ(open(), 5975);
        const std::optional<TTransactieRec> t = VrijeOverschrijving(g.Gematcht);
        ASSERT_TRUE(t.has_value());

        TBankData::KoppelMeerdere(t->Id, {{u"factuur"_s, 7005, Currency::VanEenheden(g.Gematcht * 100)}});
        EXPECT_EQ(open(), 5975 - g.Gematcht);
        if (g.AanDeKassa)
            TFactuurData::Betaling(7005, Currency::VanEenheden(g.AanDeKassa * 100), TBetaalwijze::bwPin);
        if (g.Crediteer)
            facturen.MaakCreditFactuur(7005);
        EXPECT_EQ(open(), 0);
        EXPECT_EQ(FactuurMet(server, 7005).value(u"Status"_s).toString(), u"fsBetaald"_s);

        TBankData::Ontkoppel(t->Id);
        EXPECT_EQ(BetaaldOp(server, 7005), g.BetaaldNa);
        EXPECT_EQ(open(), g.OpenNa);
        EXPECT_EQ(FactuurMet(server, 7005).value(u"Status"_s).toString(), QString::fromUtf8(g.StatusNa));
        // the till takes what is open and not a cent more
        EXPECT_THROW(TFactuurData::Betaling(7005, Currency::VanEenheden((g.OpenNa + 1) * 100), TBetaalwijze::bwContant),
                     std::exception);
        if (g.OpenNa) {
            TFactuurData::Betaling(7005, Currency::VanEenheden(g.OpenNa * 100), TBetaalwijze::bwContant);
            EXPECT_EQ(open(), 0);
            EXPECT_EQ(FactuurMet(server, 7005).value(u"Status"_s).toString(), u"fsBetaald"_s);
        }
        ControleerFacturen(server);
    }
}

// A manual match books on no invoice more than it has open now: 7003
// (48,00) was paid at the till after the candidates came, 7002 (71,00) has
// 52,00 credited. A refused split books nothing, not even its fitting parts;
// nor does one with a part of nothing or less.
TEST(ProefBankGegevens, AManualMatchBooksNoMoreThanTheInvoiceHasOpen)
{
    using Betaald = std::map<QString, qint64>;
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    IFactuurService facturen = TClientSession::Instance().Facturen();
    auto open = [&](int f) { return CentenVan(facturen.OpenBedrag(f)); };
    const QString n7003 = FactuurMet(server, 7003).value(u"Nummer"_s).toString(),
                  n7002 = FactuurMet(server, 7002).value(u"Nummer"_s).toString();
    ASSERT_EQ(BetaaldOp(server, 7003), Betaald{});
    ASSERT_EQ(open(7002), 1900);
    ASSERT_EQ(open(7005), 5975);
    const std::optional<TTransactieRec> t = VrijeOverschrijving(6000);
    ASSERT_TRUE(t.has_value());
    ASSERT_EQ(TBankData::Kandidaten(t->Id).empty(), false);
    TFactuurData::Betaling(7003, Currency::VanEenheden(480000), TBetaalwijze::bwPin);
    ASSERT_EQ(open(7003), 0);
    const size_t betalingen = server.Entiteiten(u"Betaling"_s).size();

    auto euro = [](qint64 centen) { return Currency::VanEenheden(centen * 100); };
    const QString nietPositief = u"Een bedrag moet groter zijn dan € 0,00."_s;
    const struct {
        std::vector<TVerdeelRegel> Regels;
        QString Bericht;
        QString Code = u"TeVeel"_s;
    } gevallen[] = {
        {{{u"factuur"_s, 7003, euro(4800)}},
         u"Factuur "_s + n7003 + u" heeft nog € 0,00 open; € 48,00 kan er niet op worden geboekt."_s},
        {{{u"factuur"_s, 7005, euro(1000)}, {u"factuur"_s, 7003, euro(1)}},
         u"Factuur "_s + n7003 + u" heeft nog € 0,00 open; € 0,01 kan er niet op worden geboekt."_s},
        {{{u"factuur"_s, 7002, euro(1901)}},
         u"Factuur "_s + n7002 + u" heeft nog € 19,00 open; € 19,01 kan er niet op worden geboekt."_s},
        // two parts for one invoice count together
        {{{u"factuur"_s, 7002, euro(1000)}, {u"factuur"_s, 7002, euro(901)}},
         u"Factuur "_s + n7002 + u" heeft nog € 19,00 open; € 19,01 kan er niet op worden geboekt."_s},
        // a part of nothing or less books no payment, nor the parts beside it
        {{{u"factuur"_s, 7005, euro(-1000)}}, nietPositief, u"Bedrag"_s},
        {{{u"factuur"_s, 7002, euro(1000)}, {u"factuur"_s, 7005, euro(-1)}}, nietPositief, u"Bedrag"_s},
        {{{u"factuur"_s, 7005, euro(0)}, {u"factuur"_s, 7002, euro(1000)}}, nietPositief, u"Bedrag"_s},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Bericht.toStdString());
        try {
            TBankData::KoppelMeerdere(t->Id, g.Regels);
            ADD_FAILURE() << "geboekt";
        } catch (const EKvlFout& e) {
            // the service's error text ends with the server's message
            EXPECT_TRUE(e.Bericht().contains(u"Error Code: "_s + g.Code + u"\r\n"_s)) << e.what();
            EXPECT_EQ(e.Bericht().split(u"\r\n"_s).last(), g.Bericht) << e.what();
        }
        EXPECT_EQ(server.Entiteiten(u"Betaling"_s).size(), betalingen);
        EXPECT_EQ(BetaaldOp(server, 7003), (Betaald{{u"bwPin"_s, 4800}}));
        EXPECT_EQ(open(7005), 5975);
        EXPECT_EQ(open(7002), 1900);
        const std::optional<TTransactieRec> na = TransactieMet(t->Id);
        ASSERT_TRUE(na.has_value());
        EXPECT_EQ(na->Koppeling, QString());
        EXPECT_EQ(na->Status, u"nieuw"_s);
    }

    // what fits is booked
    EXPECT_EQ(TBankData::KoppelMeerdere(t->Id, {{u"factuur"_s, 7002, euro(1900)}, {u"factuur"_s, 7005, euro(1000)}}),
              u"Gekoppeld in 2 delen."_s);
    EXPECT_EQ(server.Entiteiten(u"Betaling"_s).size(), betalingen + 2);
    EXPECT_EQ(open(7002), 0);
    EXPECT_EQ(FactuurMet(server, 7002).value(u"Status"_s).toString(), u"fsBetaald"_s);
    EXPECT_EQ(open(7005), 4975);
    ControleerFacturen(server);
}

// A debit matched to a booked supplier invoice pays it: in full it is paid
// by transfer on the debit's day, as the purchase screens show it; in part
// it stays unpaid with the rest open for the next match, and no match
// takes more than is open. Undoing a match makes the invoice booked and
// unpaid again, the sample's own match too.
TEST(ProefBankGegevens, AMatchedDebitPaysItsSupplierInvoiceAndUnmatchingTakesItBack)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    std::map<QString, int> idVan = InkoopIdsOpNummer(server); // supplier invoice number -> Id
    std::optional<TTransactieRec> eigen, voorstel, zonder;
    for (const TTransactieRec& t : AlleTransacties()) {
        if (!t.Omschrijving.startsWith(u"Factuur "_s) || t.Bedrag >= Currency())
            continue;
        if (!t.Koppeling.isEmpty())
            eigen = t;
        else if (t.VoorstelSoort == u"inkoop"_s)
            voorstel = t;
        else
            zonder = t;
    }
    ASSERT_TRUE(eigen && voorstel && zonder);
    auto info = [](int id) { return TInkoopData::Detail(id).Info; };
    const Currency tien = Currency::VanEenheden(100000);
    auto geboekt = [&](int id, const Currency& totaal) {
        const TInkoopInfo i = info(id);
        EXPECT_EQ(i.Stand, TInkoopStand::isGeboekt) << id;
        EXPECT_FALSE(i.BetaaldOp.isValid()) << id;
        EXPECT_EQ(i.Totaal, totaal) << id;
    };
    auto betaald = [&](int id, const QDate& op) {
        const TInkoopInfo i = info(id);
        EXPECT_EQ(i.Stand, TInkoopStand::isBetaald) << id;
        EXPECT_EQ(i.BetaaldOp, op) << id;
        EXPECT_EQ(i.Betaalwijze, u"Overschrijving"_s) << id;
    };

    // an accepted proposal pays the invoice its debit names
    const int c = idVan[voorstel->Omschrijving.mid(8)];
    const Currency totaalC = info(c).Totaal;
    ASSERT_EQ(totaalC, Currency() - voorstel->Bedrag);
    geboekt(c, totaalC);
    EXPECT_EQ(TBankData::Accepteer({voorstel->Id}), u"1 geaccepteerd."_s);
    betaald(c, voorstel->Boekdatum.date());
    TBankData::Ontkoppel(voorstel->Id);
    geboekt(c, totaalC);

    // a debit of what its invoice totals, split: all but 10,00 to it, 10,00 to another
    const int a = idVan[zonder->Omschrijving.mid(8)];
    const QString nummerA = zonder->Omschrijving.mid(8);
    const Currency totaalA = info(a).Totaal;
    ASSERT_EQ(totaalA, Currency() - zonder->Bedrag);
    geboekt(a, totaalA);
    const std::vector<TKandidaatRec> kand = TBankData::Kandidaten(zonder->Id);
    ASSERT_GE(kand.size(), 2u);
    EXPECT_EQ(kand[0].Soort, u"inkoop"_s);
    EXPECT_EQ(kand[0].Id, a);
    EXPECT_TRUE(kand[0].InVoorstel);
    EXPECT_EQ(kand[0].Bedrag, totaalA);
    const int b = kand[1].Id;
    ASSERT_NE(b, a);
    EXPECT_EQ(kand[1].Soort, u"inkoop"_s);
    EXPECT_FALSE(kand[1].InVoorstel);
    const Currency totaalB = info(b).Totaal;
    EXPECT_EQ(kand[1].Bedrag, totaalB);
    geboekt(b, totaalB);
    ASSERT_GT(totaalB, tien);
    EXPECT_EQ(TBankData::KoppelMeerdere(zonder->Id, {{u"inkoop"_s, a, totaalA - tien}, {u"inkoop"_s, b, tien}}),
              u"Gekoppeld in 2 delen."_s);
    geboekt(a, totaalA); // paid in part
    geboekt(b, totaalB);
    // 10,00 of it is left: another debit cannot take a cent more, and nothing of it is booked
    EXPECT_EQ(Weigering([&] {
                  TBankData::KoppelMeerdere(voorstel->Id, {{u"inkoop"_s, a, tien + Currency::VanEenheden(100)}});
              }),
              u"Inkoopfactuur "_s + nummerA + u" heeft nog € 10,00 open; € 10,01 kan er niet op worden geboekt."_s);
    EXPECT_EQ(TransactieMet(voorstel->Id)->Koppeling, QString());
    geboekt(a, totaalA);
    // the rest pays it, on that debit's day
    TBankData::KoppelMeerdere(voorstel->Id, {{u"inkoop"_s, a, tien}});
    betaald(a, voorstel->Boekdatum.date());
    TBankData::Ontkoppel(voorstel->Id);
    geboekt(a, totaalA);
    TBankData::Ontkoppel(zonder->Id);
    geboekt(a, totaalA);
    geboekt(b, totaalB);
    EXPECT_EQ(TBankData::Kandidaten(zonder->Id).front().Bedrag, totaalA) << "all of it open again";

    // the other order: the part that left 10,00 open undone first, the
    // invoice is booked and unpaid with what the other paid of it taken
    auto openVoor = [](int transactie, int id) {
        for (const TKandidaatRec& k : TBankData::Kandidaten(transactie))
            if (k.Soort == u"inkoop"_s && k.Id == id)
                return k.Bedrag;
        return Currency::VanEenheden(-1);
    };
    TBankData::KoppelMeerdere(zonder->Id, {{u"inkoop"_s, a, totaalA - tien}, {u"inkoop"_s, b, tien}});
    TBankData::KoppelMeerdere(voorstel->Id, {{u"inkoop"_s, a, tien}});
    betaald(a, voorstel->Boekdatum.date());
    TBankData::Ontkoppel(zonder->Id);
    geboekt(a, totaalA);
    geboekt(b, totaalB);
    EXPECT_EQ(info(a).Betaalwijze, u"Overschrijving"_s) << "as it was before the bank paid it";
    EXPECT_EQ(openVoor(zonder->Id, a), totaalA - tien);
    TBankData::Ontkoppel(voorstel->Id);
    geboekt(a, totaalA);
    EXPECT_EQ(openVoor(zonder->Id, a), totaalA);

    // the same debit to its invoice in full pays it
    TBankData::KoppelMeerdere(zonder->Id, {{u"inkoop"_s, a, totaalA}});
    betaald(a, zonder->Boekdatum.date());
    TBankData::Ontkoppel(zonder->Id);
    geboekt(a, totaalA);

    // the sample's own match: paid on its day, nothing left to take; undone
    // it is booked and unpaid, and its debit pays it again
    const int d = idVan[eigen->Omschrijving.mid(8)];
    const Currency totaalD = info(d).Totaal;
    ASSERT_EQ(totaalD, Currency() - eigen->Bedrag);
    betaald(d, eigen->Boekdatum.date());
    EXPECT_EQ(Weigering([&] { TBankData::KoppelMeerdere(zonder->Id, {{u"inkoop"_s, d, Currency::VanEenheden(100)}}); }),
              u"Inkoopfactuur "_s + eigen->Omschrijving.mid(8) + u" heeft nog € 0,00 open; € 0,01 kan er niet op worden geboekt."_s);
    TBankData::Ontkoppel(eigen->Id);
    geboekt(d, totaalD);
    const std::vector<TKandidaatRec> kandD = TBankData::Kandidaten(eigen->Id);
    ASSERT_FALSE(kandD.empty());
    EXPECT_EQ(kandD[0].Id, d);
    EXPECT_EQ(kandD[0].Bedrag, totaalD);
    TBankData::KoppelMeerdere(eigen->Id, {{u"inkoop"_s, d, totaalD}});
    betaald(d, eigen->Boekdatum.date());

    // paid by hand after the bank paid it: undoing the match leaves that be
    const QDate contant(2026, 12, 14);
    ASSERT_NE(contant, zonder->Boekdatum.date());
    TBankData::KoppelMeerdere(zonder->Id, {{u"inkoop"_s, a, totaalA}});
    betaald(a, zonder->Boekdatum.date());
    TInkoopData::Betaald(a, contant, u"contant"_s);
    TBankData::Ontkoppel(zonder->Id);
    EXPECT_EQ(info(a).Stand, TInkoopStand::isBetaald);
    EXPECT_EQ(info(a).BetaaldOp, contant);
    EXPECT_EQ(info(a).Betaalwijze, u"Contant"_s);
}

// The bank matching a client's transfer and the till taking the same
// invoice's open amount at once: whichever comes first takes it, the other
// is refused, and the invoice is paid once, never twice.
TEST(ProefBankGegevens, TheBankAndTheTillTakeAnOpenAmountOnce)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    IFactuurService facturen = TClientSession::Instance().Facturen();
    std::map<QString, int> idVan;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        idVan[f.value(u"Nummer"_s).toString()] = f.value(u"Id"_s).toInt();
    // transfers still to match, each of what its invoice has open
    struct TPaar {
        int Transactie, Factuur;
        qint64 Centen;
    };
    std::vector<TPaar> paren;
    for (const TTransactieRec& t : AlleTransacties()) {
        if (t.Status != u"nieuw"_s || !t.Koppeling.isEmpty() || t.Bedrag <= Currency() ||
            !t.Omschrijving.startsWith(u"Factuur "_s) || paren.size() == 8)
            continue;
        const int f = idVan[t.Omschrijving.mid(8)];
        if (f != 0 && CentenVan(facturen.OpenBedrag(f)) == CentenVan(t.Bedrag))
            paren.push_back({t.Id, f, CentenVan(t.Bedrag)});
    }
    ASSERT_GE(paren.size(), 4u);
    std::map<int, std::map<QString, qint64>> voor;
    for (const TPaar& p : paren)
        voor[p.Factuur] = BetaaldOp(server, p.Factuur);

    auto post = [&server](const QString& pad, const QJsonObject& in) {
        THttpVerzoek v;
        v.Verb = THttpVerb::Post;
        v.ZetKop(u"Content-Type"_s, u"application/json"_s);
        v.Url = server.BasisUrl() + u'/' + pad;
        v.Inhoud = QJsonDocument(in).toJson(QJsonDocument::Compact);
        return THttpClient::Voer(v);
    };
    std::vector<THttpAntwoord> bank(paren.size()), kassa(paren.size());
    std::vector<std::thread> draden;
    for (size_t i = 0; i < paren.size(); ++i) {
        const TPaar p = paren[i];
        const QString euro = QString::number(p.Centen / 100.0, 'f', 2);
        draden.emplace_back([&, i, p, euro] {
            const QJsonArray regels{QJsonObject{{u"s"_s, u"factuur"_s}, {u"id"_s, p.Factuur}, {u"b"_s, euro}}};
            bank[i] = post(u"bank/KoppelMeerdere"_s,
                           {{u"TransactieId"_s, p.Transactie},
                            {u"RegelsJson"_s, QString::fromUtf8(QJsonDocument(regels).toJson(QJsonDocument::Compact))}});
        });
        draden.emplace_back([&, i, p] {
            kassa[i] = post(u"facturen-svc/RegistreerBetaling"_s,
                            {{u"FactuurId"_s, p.Factuur}, {u"Bedrag"_s, p.Centen / 100.0}, {u"Wijze"_s, u"bwPin"_s}});
        });
    }
    for (std::thread& d : draden)
        d.join();

    for (size_t i = 0; i < paren.size(); ++i) {
        const TPaar& p = paren[i];
        SCOPED_TRACE(p.Factuur);
        const bool viaBank = bank[i].Status >= 200 && bank[i].Status < 300;
        const bool viaKassa = kassa[i].Status >= 200 && kassa[i].Status < 300;
        EXPECT_NE(viaBank, viaKassa) << bank[i].Inhoud.constData() << ' ' << kassa[i].Inhoud.constData();
        std::map<QString, qint64> verwacht = voor[p.Factuur];
        verwacht[viaBank ? u"bwOverschrijving"_s : u"bwPin"_s] += p.Centen;
        EXPECT_EQ(BetaaldOp(server, p.Factuur), verwacht);
        EXPECT_EQ(FactuurMet(server, p.Factuur).value(u"Status"_s).toString(), u"fsBetaald"_s);
        EXPECT_EQ(facturen.OpenBedrag(p.Factuur), Currency());
        EXPECT_EQ(TransactieMet(p.Transactie)->Koppeling.isEmpty(), !viaBank);
    }
    ControleerFacturen(server);
}

// The journal posts of a day with this voucher number, each with its lines
// as (account number, debit, credit), sorted, as the program reads them.
using TBoekLijnen = std::vector<std::tuple<QString, Currency, Currency>>;
std::vector<std::pair<TPostRec, TBoekLijnen>> BoekingenVan(const QString& boekstuk, const QDate& dag)
{
    std::vector<std::pair<TPostRec, TBoekLijnen>> uit;
    for (const TPostRec& p : TBoekhoudData::Posten(dag.startOfDay(), dag.startOfDay()))
        if (p.Boekstuk == boekstuk) {
            TBoekLijnen l;
            for (const TJRegelRec& r : TBoekhoudData::Regels(p.Id))
                l.emplace_back(r.Rekening.section(u' ', 0, 0), r.Debet, r.Credit);
            std::sort(l.begin(), l.end());
            uit.emplace_back(p, l);
        }
    return uit;
}

std::vector<TBoekLijnen> LijnenVan(const QString& boekstuk, const QDate& dag)
{
    std::vector<TBoekLijnen> uit;
    for (const auto& [_, l] : BoekingenVan(boekstuk, dag))
        uit.push_back(l);
    return uit;
}

// A bank transaction's voucher number in the journal.
QString BankStuk(int transactie)
{
    return u"BA%1"_s.arg(transactie, 4, 10, QLatin1Char('0'));
}

// A transaction still to process: the bank against the suspense account.
TBoekLijnen InVraagposten(const Currency& bedrag)
{
    const Currency nul;
    return bedrag > nul ? TBoekLijnen{{u"1100"_s, bedrag, nul}, {u"1800"_s, nul, bedrag}}
                        : TBoekLijnen{{u"1100"_s, nul, nul - bedrag}, {u"1800"_s, nul - bedrag, nul}};
}

// A new transaction of that description, not matched yet.
std::optional<TTransactieRec> NieuweMet(const QString& omschrijving)
{
    for (const TTransactieRec& t : AlleTransacties())
        if (t.Omschrijving == omschrijving && t.Koppeling.isEmpty() && t.Status == u"nieuw"_s)
            return t;
    return std::nullopt;
}

std::map<QString, int> RekeningIds()
{
    std::map<QString, int> uit;
    for (const TRekeningRec& r : TBoekhoudData::Rekeningen())
        uit[r.Nummer] = r.Id;
    return uit;
}

// A transaction matched to ledger accounts, wholly, is booked on them from
// the bank and named by them as the sample's processed ones are; processing
// the journal after finds it in line. An account that does not exist is
// refused and books nothing; undone, the money is a question again.
TEST_F(ProefIngelogd, ATransactionMatchedToALedgerAccountIsBookedOnIt)
{
    const std::map<QString, int> rekening = RekeningIds();
    const Currency nul;
    const auto e = [](qint64 centen) { return Currency::VanEenheden(centen * 100); };
    const QDateTime jaar = QDate(2026, 1, 1).startOfDay(), jaarEinde = QDate(2026, 12, 31).startOfDay();
    const struct {
        const char* Omschrijving;
        std::vector<std::pair<QString, qint64>> Delen; // account number, cents
        const char* Koppeling;
        TBoekLijnen Lijnen;
    } gevallen[] = {
        {kProefVreemdeBankOmschrijving, {{u"4200"_s, 4390}}, "Autokosten (€ 43,90)",
         {{u"1100"_s, nul, e(4390)}, {u"4200"_s, e(4390), nul}}},
        // money in: credited on the account
        {"Rente", {{u"4700"_s, 35}}, "Bankkosten (€ 0,35)", {{u"1100"_s, e(35), nul}, {u"4700"_s, nul, e(35)}}},
        {"Kosten zakelijk betalen", {{u"4700"_s, 1000}, {u"4900"_s, 250}},
         "Bankkosten (€ 10,00) + Niet-aftrekbare btw (€ 2,50)",
         {{u"1100"_s, nul, e(1250)}, {u"4700"_s, e(1000), nul}, {u"4900"_s, e(250), nul}}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Omschrijving);
        const std::optional<TTransactieRec> t = NieuweMet(QString::fromUtf8(g.Omschrijving));
        ASSERT_TRUE(t);
        const QString stuk = BankStuk(t->Id);
        const QDate dag = t->Boekdatum.date();
        ASSERT_EQ(LijnenVan(stuk, dag), std::vector<TBoekLijnen>{InVraagposten(t->Bedrag)});

        EXPECT_EQ(Weigering([&] { TBankData::KoppelMeerdere(t->Id, {{u"rekening"_s, 999999, e(1)}}); }),
                  u"Grootboekrekening 999999 bestaat niet."_s);
        EXPECT_EQ(TransactieMet(t->Id)->Koppeling, QString());
        EXPECT_EQ(LijnenVan(stuk, dag), std::vector<TBoekLijnen>{InVraagposten(t->Bedrag)});

        std::vector<TVerdeelRegel> delen;
        for (const auto& [nummer, centen] : g.Delen)
            delen.push_back({u"rekening"_s, rekening.at(nummer), e(centen)});
        EXPECT_EQ(TBankData::KoppelMeerdere(t->Id, delen), u"Gekoppeld in %1 delen."_s.arg(delen.size()));
        const std::optional<TTransactieRec> na = TransactieMet(t->Id);
        ASSERT_TRUE(na);
        EXPECT_EQ(na->Koppeling, QString::fromUtf8(g.Koppeling));
        EXPECT_EQ(na->Status, u"verwerkt"_s);
        const auto geboekt = BoekingenVan(stuk, dag);
        ASSERT_EQ(geboekt.size(), 1u);
        EXPECT_EQ(geboekt[0].second, g.Lijnen);
        EXPECT_EQ(geboekt[0].first.Gebruiker, u"Anna Admin"_s);
        EXPECT_TRUE(TBoekhoudData::Bijwerken(jaar, jaarEinde).startsWith(u"0 boekingen gemaakt, 0 verwijderd, "_s));

        TBankData::Ontkoppel(t->Id);
        EXPECT_EQ(LijnenVan(stuk, dag), std::vector<TBoekLijnen>{InVraagposten(t->Bedrag)});
        EXPECT_TRUE(TBoekhoudData::Bijwerken(jaar, jaarEinde).startsWith(u"0 boekingen gemaakt, 0 verwijderd, "_s));
    }
}

// The seeded transfer that pays the collective invoice V2026-002.
std::optional<TTransactieRec> VerzamelOverschrijving()
{
    std::optional<TTransactieRec> t;
    for (const TTransactieRec& r : AlleTransacties())
        if (r.Koppeling.startsWith(u"Verzamelfactuur "_s))
            t = r;
    return t;
}

TVerzamelInfo VerzamelMetNummer(const QString& nummer)
{
    for (const TVerzamelInfo& i : TVerzamelData::Lijst())
        if (i.Nummer == nummer)
            return i;
    return TVerzamelInfo();
}

// A collective invoice's invoices: Id -> number.
std::map<int, QString> FacturenVanVerzamel(const TNepServer& server, int verzamel)
{
    std::map<int, QString> op;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (f.value(u"VerzamelFactuurId"_s).toInt() == verzamel)
            op[f.value(u"Id"_s).toInt()] = f.value(u"Nummer"_s).toString();
    return op;
}

// A match part per invoice of what it has open.
std::vector<TVerdeelRegel> DelenVoorOpen(IFactuurService& facturen, const std::vector<int>& ids)
{
    std::vector<TVerdeelRegel> delen;
    for (const int id : ids)
        delen.push_back({u"factuur"_s, id, facturen.OpenBedrag(id)});
    return delen;
}

// The group's transfer of its paid collective invoice is a match as the
// program makes one: the collective's invoices' payments of that day are
// its, so undoing it takes them and their posts back and the collective is
// open again with its invoices; matched again, the transfer pays them once.
TEST(ProefBankGegevens, TheCollectiveInvoicesTransferIsAMatchThatUndoingTakesBack)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    IFactuurService facturen = TClientSession::Instance().Facturen();
    const std::optional<TTransactieRec> t = VerzamelOverschrijving();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Koppeling, u"Verzamelfactuur V2026-002"_s);
    const auto verzamel = [] { return VerzamelMetNummer(u"V2026-002"_s); };
    const TVerzamelInfo v = verzamel();
    ASSERT_GT(v.Id, 0);
    EXPECT_EQ(v.Status, u"betaald"_s);
    EXPECT_EQ(v.BetaaldOp.date(), t->Boekdatum.date());
    EXPECT_EQ(v.Totaal, t->Bedrag);
    const std::map<int, QString> op = FacturenVanVerzamel(server, v.Id);
    ASSERT_EQ(int(op.size()), v.Aantal);
    const auto open = [&] {
        Currency som;
        for (const auto& [id, _] : op)
            som = som + facturen.OpenBedrag(id);
        return som;
    };
    const QDate dag = t->Boekdatum.date();
    const auto betaalPosten = [&] {
        size_t n = 0;
        for (const auto& [_, nummer] : op)
            n += BoekingenVan(u"B"_s + nummer, dag).size();
        return n;
    };
    EXPECT_EQ(open(), Currency());
    EXPECT_EQ(betaalPosten(), op.size());
    const size_t betalingen = server.Entiteiten(u"Betaling"_s).size();

    TBankData::Ontkoppel(t->Id);
    EXPECT_EQ(TransactieMet(t->Id)->Koppeling, QString());
    EXPECT_EQ(TransactieMet(t->Id)->Status, u"nieuw"_s);
    EXPECT_EQ(open(), t->Bedrag) << "its invoices have open what it billed";
    EXPECT_EQ(server.Entiteiten(u"Betaling"_s).size(), betalingen - op.size());
    EXPECT_EQ(betaalPosten(), 0u);
    for (const auto& [id, nummer] : op)
        EXPECT_NE(FactuurMet(server, id).value(u"Status"_s).toString(), u"fsBetaald"_s) << nummer.toStdString();
    EXPECT_EQ(verzamel().Status, u"open"_s);
    EXPECT_FALSE(verzamel().BetaaldOp.isValid());
    EXPECT_EQ(LijnenVan(BankStuk(t->Id), dag), std::vector<TBoekLijnen>{InVraagposten(t->Bedrag)});

    // matched again part by part, it pays each invoice once
    std::vector<int> ids;
    for (const auto& [id, _] : op)
        ids.push_back(id);
    EXPECT_EQ(TBankData::KoppelMeerdere(t->Id, DelenVoorOpen(facturen, ids)),
              u"Gekoppeld in %1 delen."_s.arg(op.size()));
    EXPECT_EQ(open(), Currency());
    EXPECT_EQ(server.Entiteiten(u"Betaling"_s).size(), betalingen);
    EXPECT_EQ(betaalPosten(), op.size());
    ControleerFacturen(server);
}

// A bank match paying a supplier invoice and a purchase call on another
// invoice at the same time each keep their change: the invoice the bank
// paid is paid while the bank shows the match, and booked again once it is
// undone.
TEST(ProefBankGegevens, ABankMatchAndAPurchaseCallAtOnceBothLand)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    std::map<QString, int> idVan = InkoopIdsOpNummer(server); // supplier invoice number -> Id
    std::optional<TTransactieRec> debet;
    for (const TTransactieRec& t : AlleTransacties())
        if (t.Omschrijving.startsWith(u"Factuur "_s) && t.Bedrag < Currency() && t.Koppeling.isEmpty() &&
            t.VoorstelSoort != u"inkoop"_s)
            debet = t;
    ASSERT_TRUE(debet);
    const int a = idVan[debet->Omschrijving.mid(8)];
    const std::vector<TKandidaatRec> kandidaten = TBankData::Kandidaten(debet->Id);
    ASSERT_GE(kandidaten.size(), 2u);
    const int y = kandidaten[1].Id;
    ASSERT_NE(y, a);
    const auto status = [&server](int id) { return server.Entiteit(u"InkoopFactuur"_s, id).value(u"Status"_s).toString(); };
    ASSERT_EQ(status(a), u"ikGeboekt"_s);
    ASSERT_EQ(status(y), u"ikGeboekt"_s);

    std::atomic<bool> klaar{false};
    std::thread ander([&] {
        while (!klaar) {
            PostJson(server, u"inkoop/RegistreerBetaling"_s,
                     {{u"InkoopFactuurId"_s, y}, {u"Datum"_s, u"2026-12-15"_s}, {u"Betaalwijze"_s, u"pin"_s}});
            PostJson(server, u"inkoop/Boek"_s, {{u"InkoopFactuurId"_s, y}});
        }
    });
    int mis = 0, rondes = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(6) && mis == 0) {
        TBankData::KoppelMeerdere(debet->Id, {{u"inkoop"_s, a, Currency() - debet->Bedrag}});
        mis += status(a) != u"ikBetaald"_s;
        TBankData::Ontkoppel(debet->Id);
        mis += status(a) != u"ikGeboekt"_s;
        ++rondes;
    }
    klaar = true;
    ander.join();
    EXPECT_EQ(mis, 0) << "after " << rondes << " rounds invoice " << a << " is " << status(a).toStdString();
}

// The group's transfer undone and matched again to the collective invoice's
// invoices pays the collective again, on the transfer's day; "Betaald"
// pressed on a paid collective keeps the day it was paid.
TEST(ProefBankGegevens, ACollectiveIsPaidByTheTransferThatPaysItsInvoices)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    IFactuurService facturen = TClientSession::Instance().Facturen();
    const std::optional<TTransactieRec> t = VerzamelOverschrijving();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Koppeling, u"Verzamelfactuur V2026-002"_s);
    const auto verzamel = [] { return VerzamelMetNummer(u"V2026-002"_s); };
    const TVerzamelInfo v = verzamel();
    ASSERT_EQ(v.Status, u"betaald"_s);
    EXPECT_EQ(v.BetaaldOp.date(), t->Boekdatum.date());
    TVerzamelData::Betaald(v.Id);
    EXPECT_EQ(verzamel().BetaaldOp.date(), t->Boekdatum.date()) << "a second press moves no day";

    std::vector<int> op;
    for (const auto& [id, _] : FacturenVanVerzamel(server, v.Id))
        op.push_back(id);
    ASSERT_GE(op.size(), 2u);
    TBankData::Ontkoppel(t->Id);
    EXPECT_EQ(verzamel().Status, u"open"_s);
    // the first invoice alone leaves the collective open
    TBankData::KoppelMeerdere(t->Id, {{u"factuur"_s, op[0], facturen.OpenBedrag(op[0])}});
    EXPECT_EQ(verzamel().Status, u"open"_s);
    TBankData::Ontkoppel(t->Id);
    TBankData::KoppelMeerdere(t->Id, DelenVoorOpen(facturen, op));
    EXPECT_EQ(verzamel().Status, u"betaald"_s);
    EXPECT_EQ(verzamel().BetaaldOp.date(), t->Boekdatum.date());
    for (const int id : op)
        EXPECT_EQ(facturen.OpenBedrag(id), Currency()) << id;
    TBankData::Ontkoppel(t->Id);
    EXPECT_EQ(verzamel().Status, u"open"_s);
}

// A part that would book nothing is refused with the reason and leaves the
// transaction unmatched: a client's invoice on a debit, a supplier's on
// money in, a kind the bank does not know.
TEST(ProefBankGegevens, AMatchPartOfTheWrongKindIsRefused)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const std::optional<TTransactieRec> af = NieuweMet(QString::fromUtf8(kProefVreemdeBankOmschrijving));
    ASSERT_TRUE(af);
    ASSERT_LT(af->Bedrag, Currency());
    std::optional<TTransactieRec> bij;
    for (const TTransactieRec& t : AlleTransacties())
        if (!bij && t.Bedrag > Currency() && t.Koppeling.isEmpty())
            bij = t;
    ASSERT_TRUE(bij);
    int factuur = 0, inkoop = 0;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (f.value(u"Status"_s).toString() == u"fsOpen"_s)
            factuur = f.value(u"Id"_s).toInt();
    for (const QJsonObject& f : server.Entiteiten(u"InkoopFactuur"_s))
        if (f.value(u"Status"_s).toString() == u"ikGeboekt"_s)
            inkoop = f.value(u"Id"_s).toInt();
    ASSERT_GT(factuur, 0);
    ASSERT_GT(inkoop, 0);
    const Currency tien = Currency::VanHeel(10);
    const struct {
        const char* wat;
        int transactie;
        TVerdeelRegel deel;
        QString reden;
    } gevallen[] = {
        {"an invoice on a debit", af->Id, {u"factuur"_s, factuur, tien}, u"Een afschrijving betaalt geen factuur van een klant."_s},
        {"a purchase on money in", bij->Id, {u"inkoop"_s, inkoop, tien}, u"Een bijschrijving betaalt geen inkoopfactuur."_s},
        {"an unknown kind", af->Id, {u"xyz"_s, 5, tien}, u"Onbekende soort koppeling: xyz."_s},
    };
    const size_t betalingen = server.Entiteiten(u"Betaling"_s).size();
    for (const auto& g : gevallen) {
        EXPECT_EQ(Weigering([&] { TBankData::KoppelMeerdere(g.transactie, {g.deel}); }), g.reden) << g.wat;
        const std::optional<TTransactieRec> na = TransactieMet(g.transactie);
        ASSERT_TRUE(na);
        EXPECT_EQ(na->Koppeling, QString()) << g.wat;
    }
    EXPECT_EQ(server.Entiteiten(u"Betaling"_s).size(), betalingen);
}

// A gift voucher spent at the till pays the invoice in the journal at once,
// as the till's other payments do: out of what was paid in advance against
// the debtors; processing the journal after books nothing more.
TEST_F(ProefIngelogd, AGiftVoucherSpentIsInTheJournalAtOnce)
{
    const QDate vandaag(2026, 12, 16);
    const Currency nul, e3950 = Currency::VanEenheden(395000);
    IFactuurService facturen = TClientSession::Instance().Facturen();
    const int id = facturen.MaakFactuur3(101, {PedicureBasis()}, QString(), QDateTime(), 1, 1);
    const QString nummer = FactuurMet(server, id).value(u"Nummer"_s).toString();
    EXPECT_EQ(facturen.VerzilverCadeaubon(id, u"KDO-5000"_s),
              u"\u20AC 39,50 van cadeaubon KDO-5000 gebruikt, tegoed \u20AC 10,50"_s);
    const auto betaald = BoekingenVan(u"B"_s + nummer, vandaag);
    ASSERT_EQ(betaald.size(), 1u);
    EXPECT_EQ(betaald[0].first.Bron, TJournaalBron::jbBetaling);
    EXPECT_EQ(betaald[0].first.Omschrijving, u"Betaling factuur %1 (cadeaubon)"_s.arg(nummer));
    EXPECT_EQ(betaald[0].first.Gebruiker, u"Anna Admin"_s);
    EXPECT_EQ(betaald[0].second, (TBoekLijnen{{u"1300"_s, nul, e3950}, {u"1450"_s, e3950, nul}}));
    EXPECT_TRUE(TBoekhoudData::Bijwerken(QDate(2026, 1, 1).startOfDay(), QDate(2026, 12, 31).startOfDay())
                    .startsWith(u"0 boekingen gemaakt, 0 verwijderd, "_s));
    EXPECT_EQ(BoekingenVan(u"B"_s + nummer, vandaag).size(), 1u);

    // the vouchers sold before this year's books spent whole: what was paid
    // in advance stays a debt, never a claim
    const int tweede = facturen.MaakFactuur3(102, {PedicureBasis(), PedicureBasis()}, QString(), QDateTime(), 1, 1);
    facturen.VerzilverCadeaubon(tweede, u"KDO-5000"_s);
    facturen.VerzilverCadeaubon(tweede, u"KDO-2025"_s);
    for (const TSaldoRec& r : TBoekhoudData::Saldi(QDate(2026, 1, 1).startOfDay(), QDate(2026, 12, 31).startOfDay()))
        if (r.Nummer == u"1450"_s) {
            EXPECT_LE(r.EindSaldo, nul) << r.EindSaldo.Eenheden();
        }
}

// The ledger card of a period shows the period's movements only, its
// running balance on from what the account had before it: the balances'
// opening plus the card's movements is their closing, for every account;
// a month, a span to today and the week the clocks go back.
TEST_F(ProefIngelogd, TheLedgerCardShowsThePeriodOnFromItsOpening)
{
    const std::pair<QDate, QDate> perioden[] = {{QDate(2026, 12, 1), QDate(2026, 12, 31)},
                                                {QDate(2026, 11, 15), QDate(2026, 12, 16)},
                                                {QDate(2026, 10, 25), QDate(2026, 10, 31)}};
    for (const auto& [van, tot] : perioden) {
        SCOPED_TRACE(van.toString(Qt::ISODate).toStdString());
        int kaarten = 0;
        for (const TSaldoRec& s : TBoekhoudData::Saldi(van.startOfDay(), tot.startOfDay())) {
            SCOPED_TRACE(s.Nummer.toStdString());
            const std::vector<TMutatieRec> kaart = TBoekhoudData::Mutaties(s.RekeningId, van.startOfDay(), tot.startOfDay());
            Currency loop = s.BeginSaldo, debet, credit;
            for (const TMutatieRec& m : kaart) {
                EXPECT_GE(m.Datum.date(), van);
                EXPECT_LE(m.Datum.date(), tot);
                loop = loop + m.Debet - m.Credit;
                EXPECT_EQ(m.Saldo, loop);
                debet = debet + m.Debet;
                credit = credit + m.Credit;
            }
            EXPECT_EQ(debet, s.Debet);
            EXPECT_EQ(credit, s.Credit);
            EXPECT_EQ(loop, s.EindSaldo);
            kaarten += !kaart.empty() && s.BeginSaldo != Currency();
        }
        EXPECT_GT(kaarten, 3) << "cards that start from an opening";
    }
}

// Accepting proposals names why one was not taken: a transaction matched
// already (also one taken earlier in the same call), one not there, one
// without a proposal, one whose invoice has less open than it brings.
TEST(ProefBankGegevens, AcceptingSaysWhyAProposalWasNotTaken)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    IFactuurService facturen = TClientSession::Instance().Facturen();
    std::vector<TTransactieRec> voorstellen;
    std::optional<TTransactieRec> gematcht, zonder;
    for (const TTransactieRec& t : AlleTransacties()) {
        if (!t.Koppeling.isEmpty())
            gematcht = gematcht.value_or(t);
        else if (t.VoorstelSoort == u"factuur"_s && t.Bedrag > Currency() && t.Omschrijving.startsWith(u"Factuur "_s) &&
                 facturen.OpenBedrag(FactuurMetNummer(server, t.Omschrijving.mid(8)).value(u"Id"_s).toInt()) == t.Bedrag)
            voorstellen.push_back(t);
        else if (t.VoorstelSoort.isEmpty() && t.Status == u"nieuw"_s)
            zonder = zonder.value_or(t);
    }
    ASSERT_GE(voorstellen.size(), 2u);
    ASSERT_TRUE(gematcht && zonder);
    // the second proposal's invoice paid a cent at the till first
    const int kleiner = FactuurMetNummer(server, voorstellen[1].Omschrijving.mid(8)).value(u"Id"_s).toInt();
    TFactuurData::Betaling(kleiner, Currency::VanEenheden(100), TBetaalwijze::bwContant);

    const struct {
        std::vector<int> Ids;
        const char* Antwoord;
    } gevallen[] = {
        {{gematcht->Id}, "0 geaccepteerd. Niet gelukt: 1 (al afgeletterd)."},
        {{999999}, "0 geaccepteerd. Niet gelukt: 1 (niet gevonden)."},
        {{zonder->Id}, "0 geaccepteerd. Niet gelukt: 1 (geen voorstel)."},
        {{voorstellen[1].Id}, "0 geaccepteerd. Niet gelukt: 1 (bedrag wijkt af)."},
        {{voorstellen[0].Id, voorstellen[0].Id}, "1 geaccepteerd. Niet gelukt: 1 (al afgeletterd)."},
        {{999999, gematcht->Id, voorstellen[1].Id, voorstellen[0].Id},
         "0 geaccepteerd. Niet gelukt: 2 (al afgeletterd), 1 (niet gevonden), 1 (bedrag wijkt af)."},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Antwoord);
        EXPECT_EQ(TBankData::Accepteer(g.Ids), QString::fromUtf8(g.Antwoord));
    }
    EXPECT_EQ(TransactieMet(voorstellen[0].Id)->Status, u"verwerkt"_s);
    EXPECT_EQ(TransactieMet(voorstellen[1].Id)->Koppeling, QString());
    EXPECT_EQ(TransactieMet(zonder->Id)->Koppeling, QString());
    ControleerFacturen(server);
}

// A match that comes while the journal is processed, after it read the
// bank: it waits until the processing has booked, then books its own post
// on it; the journal ends as the bank stands, the match's post booked once,
// and processing once more finds nothing to book.
TEST(ProefBankGegevens, AMatchDuringTheJournalsProcessingIsNotOverwritten)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const int bankkosten = RekeningIds().at(u"4700"_s);
    const std::optional<TTransactieRec> t = NieuweMet(QString::fromUtf8(kProefVreemdeBankOmschrijving));
    ASSERT_TRUE(t);
    const QString stuk = BankStuk(t->Id);
    const QDate dag = t->Boekdatum.date();
    const QDateTime jaar = QDate(2026, 1, 1).startOfDay(), jaarEinde = QDate(2026, 12, 31).startOfDay();

    // the match, sent while the processing is under way
    THttpAntwoord gekoppeld;
    std::thread match;
    std::atomic<bool> klaar{false};
    const auto tussendoor = std::make_shared<std::function<void()>>([&] {
        match = std::thread([&] {
            THttpVerzoek v;
            v.Verb = THttpVerb::Post;
            v.ZetKop(u"Content-Type"_s, u"application/json"_s);
            v.Url = server.BasisUrl() + u"/bank/KoppelMeerdere"_s;
            const QJsonArray regels{QJsonObject{{u"s"_s, u"rekening"_s}, {u"id"_s, bankkosten}, {u"b"_s, u"43.90"_s}}};
            v.Inhoud = QJsonDocument(QJsonObject{{u"TransactieId"_s, t->Id},
                                                 {u"RegelsJson"_s, QString::fromUtf8(QJsonDocument(regels).toJson(
                                                                       QJsonDocument::Compact))}})
                           .toJson(QJsonDocument::Compact);
            gekoppeld = THttpClient::Voer(v);
            klaar = true;
        });
        // long enough for the match to get through, if nothing holds it
        for (int i = 0; i < 50 && !klaar; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    ProefNaBankLezen(server, tussendoor);
    TBoekhoudData::Bijwerken(jaar, jaarEinde);
    ProefNaBankLezen(server, nullptr);
    ASSERT_TRUE(match.joinable());
    match.join();
    ASSERT_EQ(gekoppeld.Status / 100, 2) << gekoppeld.Inhoud.constData();

    const Currency nul, e4390 = Currency::VanEenheden(439000);
    EXPECT_EQ(TransactieMet(t->Id)->Koppeling, u"Bankkosten (€ 43,90)"_s);
    EXPECT_EQ(LijnenVan(stuk, dag), (std::vector<TBoekLijnen>{{{u"1100"_s, nul, e4390}, {u"4700"_s, e4390, nul}}}));
    const QString daarna = TBoekhoudData::Bijwerken(jaar, jaarEinde);
    EXPECT_TRUE(daarna.startsWith(u"0 boekingen gemaakt, 0 verwijderd, "_s)) << daarna.toStdString();
    EXPECT_EQ(LijnenVan(stuk, dag).size(), 1u);
}

// An invoice is credited once: a second credit, or a credit of a credit, is
// refused with the server's error and books nothing.
TEST(ProefGegevens, AnInvoiceIsCreditedOnce)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    IFactuurService facturen = TClientSession::Instance().Facturen();
    TFactuurRegelInput balsem;
    balsem.Omschrijving = u"Hielbalsem"_s;
    balsem.Aantal = 1;
    balsem.Stuksprijs = Currency::VanEenheden(95000);
    balsem.BtwPercentage = 9;
    balsem.ProductId = 202;
    const int verkocht = facturen.MaakFactuur3(101, {balsem}, QString(), QDateTime(), 3, 1);
    facturen.MaakCreditFactuur(verkocht);
    const QString credit = server.Entiteiten(u"Factuur"_s).back().value(u"Nummer"_s).toString();
    // settled by its credit: the till asks nothing more of it
    EXPECT_EQ(FactuurMet(server, verkocht).value(u"Status"_s).toString(), u"fsBetaald"_s);
    EXPECT_EQ(facturen.OpenBedrag(verkocht), Currency());
    auto nummer = [&](int id) { return FactuurMet(server, id).value(u"Nummer"_s).toString(); };

    const struct {
        int Factuur;
        QString Bericht;
    } gevallen[] = {
        {verkocht, u"Factuur "_s + nummer(verkocht) + u" is al gecrediteerd met creditfactuur "_s + credit + u'.'},
        {7002, u"Factuur "_s + nummer(7002) + u" is al voor € 52,00 gecrediteerd met creditfactuur "_s + nummer(7041) +
                   u"; nog een volledige creditering kan niet."_s},
        {7041, u"Factuur "_s + nummer(7041) + u" is zelf een creditfactuur en kan niet worden gecrediteerd."_s},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Factuur);
        const size_t facturenVoor = server.Entiteiten(u"Factuur"_s).size(),
                     regelsVoor = server.Entiteiten(u"FactuurRegel"_s).size(),
                     mutatiesVoor = server.Entiteiten(u"VoorraadMutatie"_s).size();
        THttpVerzoek v;
        v.Verb = THttpVerb::Post;
        v.Url = server.BasisUrl() + u"/facturen-svc/MaakCreditFactuur"_s;
        v.ZetKop(u"Content-Type"_s, u"application/json"_s);
        v.Inhoud = QJsonDocument(QJsonObject{{u"FactuurId"_s, g.Factuur}}).toJson(QJsonDocument::Compact);
        const THttpAntwoord a = THttpClient::Voer(v);
        EXPECT_EQ(a.Status, 400);
        EXPECT_EQ(QJsonDocument::fromJson(a.Inhoud).object().value(u"error"_s).toObject().value(u"message"_s).toString(),
                  g.Bericht);
        EXPECT_THROW(facturen.MaakCreditFactuur(g.Factuur), std::exception);
        EXPECT_EQ(server.Entiteiten(u"Factuur"_s).size(), facturenVoor);
        EXPECT_EQ(server.Entiteiten(u"FactuurRegel"_s).size(), regelsVoor);
        EXPECT_EQ(server.Entiteiten(u"VoorraadMutatie"_s).size(), mutatiesVoor);
    }
    ControleerFacturen(server);
}

// Changes of invoices in the store arriving with till sales: each change
// and each sale is kept.
TEST(ProefGegevens, InvoiceChangesArrivingWithSalesAreAllKept)
{
    TNepServer server;
    ProefGebieden(server);
    const size_t voor = server.Entiteiten(u"Factuur"_s).size();
    constexpr int n = 16;
    std::vector<THttpAntwoord> antwoorden(n);
    std::vector<std::thread> draden;
    for (int i = 0; i < n; ++i)
        draden.emplace_back([&, i] {
            THttpVerzoek v;
            v.ZetKop(u"Content-Type"_s, u"application/json"_s);
            if (i % 2) {
                v.Verb = THttpVerb::Post;
                v.Url = server.BasisUrl() + u"/facturen-svc/MaakFactuur3"_s;
                v.Inhoud = QJsonDocument(QJsonObject{
                                             {u"KlantId"_s, 101},
                                             {u"Regels"_s, QJsonArray{QJsonObject{{u"Omschrijving"_s, u"Pedicure basis"_s},
                                                                                  {u"Aantal"_s, 1}, {u"Stuksprijs"_s, 39.5},
                                                                                  {u"BtwPercentage"_s, 21}, {u"KortingBedrag"_s, 0},
                                                                                  {u"ProductId"_s, 0}}}},
                                             {u"Datum"_s, u"1899-12-30T00:00:00"_s}, {u"VoorraadLocatieId"_s, 1}})
                                 .toJson(QJsonDocument::Compact);
            } else {
                v.Verb = THttpVerb::Put;
                v.Url = server.BasisUrl() + u"/Factuur(%1)"_s.arg(7001 + i);
                v.Inhoud = QJsonDocument(QJsonObject{{u"Opmerking"_s, u"Gebeld %1"_s.arg(i)}}).toJson(QJsonDocument::Compact);
            }
            antwoorden[size_t(i)] = THttpClient::Voer(v);
        });
    for (std::thread& d : draden)
        d.join();
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(antwoorden[size_t(i)].Status, 200) << i << ' ' << antwoorden[size_t(i)].Inhoud.constData();
    EXPECT_EQ(server.Entiteiten(u"Factuur"_s).size(), voor + n / 2);
    for (int i = 0; i < n; i += 2)
        EXPECT_EQ(FactuurMet(server, 7001 + i).value(u"Opmerking"_s).toString(), u"Gebeld %1"_s.arg(i)) << i;
    ControleerFacturen(server);
}

// The rent is the recurring cost's: 850,00 a month, paid by the bank each
// month of the year (at least the last three) and booked in the journal on
// the day the bank paid it once processed; the newest is still to process.
TEST(ProefBankGegevens, OneRentMonthlyInTheCostsTheBankAndTheJournal)
{
  for (const QDateTime& nu : kStartMomenten) {
    const TVasteKlok klok(nu);
    SCOPED_TRACE(nu.toString(Qt::ISODate).toStdString());
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    int huurLasten = 0;
    for (const QJsonObject& l : server.Entiteiten(u"VasteLast"_s))
        if (l.value(u"Omschrijving"_s).toString().startsWith(u"Huur"_s) && l.value(u"Actief"_s).toBool()) {
            ++huurLasten;
            EXPECT_DOUBLE_EQ(l.value(u"BedragExclBtw"_s).toDouble(), 850);
            EXPECT_EQ(l.value(u"Frequentie"_s).toString(), u"fqMaand"_s);
        }
    EXPECT_EQ(huurLasten, 1);

    std::vector<QDate> bank;
    int nieuw = 0;
    for (const TTransactieRec& t : AlleTransacties())
        if (t.Omschrijving == u"Huur praktijkruimte"_s) {
            EXPECT_EQ(t.Bedrag, Currency::VanEenheden(-8500000));
            bank.push_back(t.Boekdatum.date());
            nieuw += t.Status == u"nieuw"_s;
        }
    ASSERT_GE(bank.size(), 3u);
    EXPECT_EQ(nieuw, 1);
    std::sort(bank.begin(), bank.end());
    for (size_t i = 1; i < bank.size(); ++i)
        EXPECT_EQ(bank[i - 1].addMonths(1), bank[i]);
    const int jaar = nu.date().year();
    EXPECT_TRUE(bank.front().year() < jaar ? bank.size() == 3u : bank.front().addMonths(-1).year() < jaar)
        << "this year's months, and at least three";
    EXPECT_LE(bank.back(), nu.date());
    EXPECT_GT(bank.back().addMonths(1), nu.date());

    std::map<int, QDate> postDatum;
    for (const QJsonObject& p : server.Entiteiten(u"Journaalpost"_s))
        postDatum[p.value(u"Id"_s).toInt()] = QDate::fromString(p.value(u"Datum"_s).toString().left(10), Qt::ISODate);
    std::set<QDate> journaal;
    for (const QJsonObject& r : server.Entiteiten(u"JournaalRegel"_s))
        if (RefId(r, u"Rekening@xdata.ref"_s) == 40) {
            EXPECT_DOUBLE_EQ(r.value(u"Debet"_s).toDouble(), 850);
            EXPECT_TRUE(journaal.insert(postDatum[RefId(r, u"Journaalpost@xdata.ref"_s)]).second) << "once a month";
        }
    EXPECT_EQ(journaal, std::set<QDate>(bank.begin(), bank.end() - 1));
  }
}

} // namespace

namespace {

// The till's days follow on: a closing starts with what the one before
// counted, and expects that plus its own day's cash payments; no day that
// took cash lies between two closings without one of its own.
TEST(ProefBankGegevens, TillClosingsFollowOnFromTheDayBefore)
{
    // today, and two weeks that take in a Sunday the clocks go forward and back
    const QDateTime momenten[] = {QDateTime::currentDateTime(), QDateTime(QDate(2026, 3, 31), QTime(8, 0)),
                                  QDateTime(QDate(2026, 10, 27), QTime(8, 0))};
    for (const QDateTime& nu : momenten) {
        const TVasteKlok klok(nu);
        const std::string start = nu.toString(Qt::ISODate).toStdString() + ": ";
        TNepServer server;
        ProefGebieden(server);
        std::vector<QJsonObject> afsluitingen = server.Entiteiten(u"KasAfsluiting"_s);
        ASSERT_GE(afsluitingen.size(), 3u);
        std::sort(afsluitingen.begin(), afsluitingen.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(u"Datum"_s).toString() < b.value(u"Datum"_s).toString();
        });
        std::map<QDate, qint64> contant; // day -> cents paid in cash
        for (const QJsonObject& b : server.Entiteiten(u"Betaling"_s))
            if (b.value(u"Wijze"_s).toString() == u"bwContant"_s)
                contant[QDate::fromString(b.value(u"Datum"_s).toString().left(10), Qt::ISODate)] += Centen(b.value(u"Bedrag"_s));
        // what the journal books from cash to the bank, per day
        std::map<int, QDate> postDatum;
        for (const QJsonObject& p : server.Entiteiten(u"Journaalpost"_s))
            postDatum[p.value(u"Id"_s).toInt()] = QDate::fromString(p.value(u"Datum"_s).toString().left(10), Qt::ISODate);
        std::map<QDate, qint64> gestort;
        for (const QJsonObject& r : server.Entiteiten(u"JournaalRegel"_s))
            if (RefId(r, u"Rekening@xdata.ref"_s) == 10 && r.value(u"Omschrijving"_s).toString() == u"Storting bank"_s)
                gestort[postDatum[RefId(r, u"Journaalpost@xdata.ref"_s)]] += Centen(r.value(u"Credit"_s));
        EXPECT_EQ(Centen(afsluitingen.front().value(u"BeginKas"_s)), 15000);
        std::set<QDate> gesloten;
        for (const QJsonObject& a : afsluitingen)
            gesloten.insert(QDate::fromString(a.value(u"Datum"_s).toString(), Qt::ISODate));
        for (const auto& [dag, centen] : contant)
            if (dag > *gesloten.begin() && dag < *gesloten.rbegin() && centen != 0) {
                EXPECT_TRUE(gesloten.count(dag)) << start << dag.toString(Qt::ISODate).toStdString() << " took cash but has no closing";
            }
        EXPECT_FALSE(gestort.empty()) << start;
        for (const auto& [dag, centen] : gestort)
            EXPECT_TRUE(gesloten.count(dag) && dag != *gesloten.begin())
                << start << dag.toString(Qt::ISODate).toStdString() << " went to the bank outside the closings";
        for (const QJsonObject& a : afsluitingen) {
            const std::string wie = a.value(u"Datum"_s).toString().toStdString();
            const QDate op = QDate::fromString(a.value(u"Datum"_s).toString(), Qt::ISODate);
            EXPECT_EQ(Centen(a.value(u"ContantOntvangen"_s)), contant[op]) << start << wie;
            EXPECT_EQ(Centen(a.value(u"VerwachtKas"_s)), Centen(a.value(u"BeginKas"_s)) + contant[op]) << start << wie;
            EXPECT_EQ(Centen(a.value(u"Verschil"_s)), Centen(a.value(u"GeteldKas"_s)) - Centen(a.value(u"VerwachtKas"_s))) << start << wie;
        }
        for (size_t i = 1; i < afsluitingen.size(); ++i) {
            const QJsonObject &vorige = afsluitingen[i - 1], &a = afsluitingen[i];
            const std::string wie = a.value(u"Datum"_s).toString().toStdString();
            const QDate op = QDate::fromString(a.value(u"Datum"_s).toString(), Qt::ISODate);
            EXPECT_EQ(Centen(a.value(u"BeginKas"_s)), Centen(vorige.value(u"GeteldKas"_s)) - gestort[op]) << start << wie;
            EXPECT_GT(Centen(a.value(u"BeginKas"_s)), 0) << start << wie;
        }
    }
}

} // namespace

namespace {

// The price calculation prices the practice's own treatments, and a
// proposal taken over becomes that treatment's price.
TEST(ProefGegevens, ThePriceCalculationPricesAndSetsThePracticesTreatments)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const auto prijsVan = [&server](int id) {
        for (const QJsonObject& t : server.Entiteiten(u"BehandelingType"_s))
            if (t.value(u"Id"_s).toInt() == id)
                return std::pair(t.value(u"Naam"_s).toString(), Currency::VanEenheden(Tienduizendsten(t.value(u"Prijs"_s))));
        return std::pair(QString(), Currency());
    };
    const std::vector<TPrijsBeh> lijst = TPrijsData::Behandelingen();
    ASSERT_EQ(lijst.size(), server.Entiteiten(u"BehandelingType"_s).size());
    const TPrijsBeh* dv1 = nullptr;
    for (const TPrijsBeh& b : lijst) {
        EXPECT_EQ(b.Naam, prijsVan(b.Id).first) << b.Id;
        EXPECT_EQ(b.HuidigSalon, prijsVan(b.Id).second) << b.Id;
        if (b.Id == 403)
            dv1 = &b;
    }
    ASSERT_NE(dv1, nullptr);
    EXPECT_EQ(dv1->Naam, u"Diabetische voet (zorgprofiel 1)"_s);
    EXPECT_EQ(dv1->HuidigSalon, Currency::VanEenheden(448000));
    ASSERT_NE(dv1->VoorstelSalon, dv1->HuidigSalon);

    TPrijsData::NeemBehandelingOver(403, true, false);
    EXPECT_EQ(prijsVan(403).second, dv1->VoorstelSalon);
    EXPECT_EQ(prijsVan(404).second, Currency::VanEenheden(561000)) << "only the one taken over";
}

// The price calculation, the stock screen and the till read one article
// register: the same articles at the same prices, and a price set in one
// is the price of the others.
TEST(ProefGegevens, OneArticleRegisterForThePriceTheStockAndTheTill)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    struct TGezien {
        QString Naam;
        Currency Inkoop, Verkoop;
        bool Vast = false;
    };
    const auto prijsberekening = [] {
        std::map<int, TGezien> uit;
        for (const TPrijsArt& a : TPrijsData::Artikelen())
            uit[a.ProductId] = {a.Naam, a.Inkoopprijs, a.Huidig, a.PrijsVast};
        return uit;
    };
    const auto voorraad = [] {
        std::map<int, TGezien> uit;
        for (const TProduct& p : TVoorraadData::Producten())
            uit[p.Id] = {p.Naam, p.Inkoopprijs, p.Verkoopprijs, p.PrijsVast};
        return uit;
    };
    // what the till offers: the active articles, as it asks for them
    const auto kassa = [] {
        std::map<int, TGezien> uit;
        for (const TProduct& p :
             TClientSession::Instance().Client().List<TProduct>(u"$filter=Actief eq true&$orderby=Naam"_s))
            uit[p.Id] = {p.Naam, p.Inkoopprijs, p.Verkoopprijs, p.PrijsVast};
        return uit;
    };
    const auto zelfde = [](const std::map<int, TGezien>& a, const std::map<int, TGezien>& b, const char* wat) {
        for (const auto& [id, x] : b) {
            const auto y = a.find(id);
            ASSERT_NE(y, a.end()) << wat << ' ' << id;
            EXPECT_EQ(y->second.Naam, x.Naam) << wat << ' ' << id;
            EXPECT_EQ(y->second.Inkoop, x.Inkoop) << wat << ' ' << id;
            EXPECT_EQ(y->second.Verkoop, x.Verkoop) << wat << ' ' << id;
            EXPECT_EQ(y->second.Vast, x.Vast) << wat << ' ' << id;
        }
    };
    {
        const auto prijs = prijsberekening(), stock = voorraad(), till = kassa();
        EXPECT_EQ(prijs.size(), stock.size());
        zelfde(prijs, stock, "voorraad");
        zelfde(prijs, till, "kassa");
        ASSERT_TRUE(till.count(201));
        EXPECT_EQ(till.at(201).Naam, u"Voetcrème Urea 10%"_s);
        EXPECT_EQ(till.at(201).Verkoop, Currency::VanEenheden(129500));
        EXPECT_EQ(prijs.at(201).Verkoop, Currency::VanEenheden(129500));
        // a voucher is sold with a code of its own, never as an article line
        for (const auto& [id, a] : till)
            EXPECT_FALSE(a.Naam.contains(u"Cadeaubon"_s)) << id;
    }

    // Taking over the proposal: purchase 14,50 / 2,2 = 6,59, times the
    // care group's factor 2 with 21% VAT is 15,95 after rounding to ,95.
    TPrijsData::NeemArtikelOver(213);
    // the stock screen's sale price reaches the price calculation
    std::vector<TProduct> producten = TVoorraadData::Producten();
    for (TProduct& p : producten)
        if (p.Id == 202) {
            p.Verkoopprijs = Currency::VanEenheden(97500);
            TVoorraadData::Bewaar(p, false);
        }
    // and the price calculation's "prijs vast" the stock's
    TVoorraadData::WijzigVeld(204, u"PrijsVast"_s, u"true"_s);
    const auto prijs = prijsberekening(), stock = voorraad(), till = kassa();
    const struct {
        int Id;
        qint64 Prijs;
        bool Vast;
    } na[] = {{213, 159500, false}, {202, 97500, false}, {204, 117500, true}, {201, 129500, false}};
    for (const auto& g : na)
        for (const auto* lijst : {&prijs, &stock, &till}) {
            ASSERT_TRUE(lijst->count(g.Id)) << g.Id;
            EXPECT_EQ(lijst->at(g.Id).Verkoop, Currency::VanEenheden(g.Prijs)) << g.Id;
            EXPECT_EQ(lijst->at(g.Id).Vast, g.Vast) << g.Id;
        }
}

// Each address has its own postcode, of the place it is in, and no client
// has the practice's own phone number.
TEST(ProefGegevens, ClientsLiveAtPostcodesOfTheirPlaceAndHaveTheirOwnPhone)
{
    TNepServer server;
    ProefGebieden(server);
    const struct {
        const char* Plaats;
        int Van, Tot; // the postcode digits of the place
    } gebieden[] = {{"Epe", 8160, 8162},    {"Emst", 8166, 8166},      {"Vaassen", 8170, 8172},
                    {"Heerde", 8180, 8182}, {"Apeldoorn", 7300, 7339}, {"Zwolle", 8000, 8049}};
    std::map<QString, QString> instelling;
    for (const QJsonObject& i : server.Entiteiten(u"Instelling"_s))
        instelling[i.value(u"Sleutel"_s).toString()] = i.value(u"Waarde"_s).toString();
    const QString praktijk = instelling[u"PraktijkTelefoon"_s];
    ASSERT_EQ(praktijk, u"0578-612345"_s);
    std::map<QString, std::set<QString>> adressen; // postcode and number -> street and place
    int metPostcode = 0;
    for (const QJsonObject& k : server.Entiteiten(u"Klant"_s)) {
        const int id = k.value(u"Id"_s).toInt();
        for (const QString& veld : {u"Telefoon"_s, u"Mobiel"_s})
            EXPECT_NE(k.value(veld).toString(), praktijk) << id;
        const QString postcode = k.value(u"Postcode"_s).toString();
        if (postcode.isEmpty())
            continue;
        ++metPostcode;
        const QString plaats = k.value(u"Plaats"_s).toString();
        const auto gebied = std::find_if(std::begin(gebieden), std::end(gebieden),
                                         [&](const auto& g) { return plaats == QString::fromUtf8(g.Plaats); });
        ASSERT_NE(gebied, std::end(gebieden)) << id << ' ' << plaats.toStdString();
        const int cijfers = postcode.left(4).toInt();
        EXPECT_TRUE(cijfers >= gebied->Van && cijfers <= gebied->Tot) << id << ' ' << postcode.toStdString();
        adressen[postcode + u' ' + k.value(u"Huisnummer"_s).toString()].insert(k.value(u"Straat"_s).toString() +
                                                                                 u", "_s + plaats);
    }
    EXPECT_GE(metPostcode, 40);
    for (const auto& [sleutel, plekken] : adressen)
        EXPECT_EQ(plekken.size(), 1u) << sleutel.toStdString();
}

// The day's round rides to the clients where the register says they live,
// also after a client moved.
TEST(ProefAgendaGegevens, TheRouteRidesToTheClientsRegisterAddresses)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    std::vector<QJsonObject> klanten = server.Entiteiten(u"Klant"_s);
    for (QJsonObject& k : klanten)
        if (k.value(u"Id"_s).toInt() == 109) { // Wim Brouwer moves from Vaassen to Epe
            k[u"Straat"_s] = u"Kerkplein"_s;
            k[u"Huisnummer"_s] = u"4"_s;
            k[u"Postcode"_s] = u"8161 EX"_s;
            k[u"Plaats"_s] = u"Epe"_s;
        }
    server.ZetEntiteiten(u"Klant"_s, klanten);

    const QDate vandaag = Klok::Vandaag();
    const QDateTime woensdag = vandaag.addDays(3 - vandaag.dayOfWeek()).startOfDay();
    const std::vector<TReisDagInfo> dagen = TPraktijkData::Reisdagen(woensdag, woensdag, 1);
    ASSERT_EQ(dagen.size(), 1u);
    const char* const stops[] = {"Hoofdstraat 12, Epe", "Hoofdweg 44, Heerde", "Zuiderzeestraat 9, Heerde",
                                 "Kerkplein 4, Epe", "Hoofdstraat 12, Epe"};
    ASSERT_EQ(dagen[0].Stops.size(), std::size(stops));
    for (size_t i = 0; i < std::size(stops); ++i)
        EXPECT_EQ(dagen[0].Stops[i].Adres, QString::fromUtf8(stops[i])) << i;
    // from the street without a route in Heerde to Epe, estimated, and a
    // short ride home within Epe
    EXPECT_DOUBLE_EQ(dagen[0].Stops[3].Km, 7.6);
    EXPECT_DOUBLE_EQ(dagen[0].Stops[4].Km, 1.9);
}

// The till's cash goes to the bank each week: the cash book's closing says
// so and starts that much lower, the bank receives it on that day and the
// journal books it from cash to bank.
TEST(ProefBankGegevens, CashTakenToTheBankIsInTheCashBookTheBankAndTheJournal)
{
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    std::map<QDate, qint64> kasboek, bank, journaalBank, journaalKas; // day -> cents
    for (const QJsonObject& a : server.Entiteiten(u"KasAfsluiting"_s))
        if (a.value(u"Opmerking"_s).toString().startsWith(u"Storting bank"_s)) {
            EXPECT_EQ(a.value(u"Opmerking"_s).toString(), u"Storting bank \u20AC 200,00"_s);
            kasboek[QDate::fromString(a.value(u"Datum"_s).toString(), Qt::ISODate)] += 20000;
        }
    for (const TTransactieRec& t : AlleTransacties())
        if (t.Omschrijving == u"Storting bank"_s)
            bank[t.Boekdatum.date()] += t.Bedrag.Eenheden() / 100;
    std::map<int, QDate> postDatum;
    for (const QJsonObject& p : server.Entiteiten(u"Journaalpost"_s))
        postDatum[p.value(u"Id"_s).toInt()] = QDate::fromString(p.value(u"Datum"_s).toString().left(10), Qt::ISODate);
    for (const QJsonObject& r : server.Entiteiten(u"JournaalRegel"_s))
        if (r.value(u"Omschrijving"_s).toString() == u"Storting bank"_s) {
            const QDate dag = postDatum[RefId(r, u"Journaalpost@xdata.ref"_s)];
            if (RefId(r, u"Rekening@xdata.ref"_s) == 11)
                journaalBank[dag] += Centen(r.value(u"Debet"_s)) - Centen(r.value(u"Credit"_s));
            else if (RefId(r, u"Rekening@xdata.ref"_s) == 10)
                journaalKas[dag] += Centen(r.value(u"Credit"_s)) - Centen(r.value(u"Debet"_s));
            else
                ADD_FAILURE() << "a deposit books only cash and bank";
        }
    ASSERT_GE(kasboek.size(), 1u) << "two weeks of closings hold at least one deposit";
    EXPECT_EQ(bank, kasboek);
    EXPECT_EQ(journaalBank, kasboek);
    EXPECT_EQ(journaalKas, kasboek);
}

// Paying a collective invoice pays its invoices, as the screen tells: each
// gets a transfer for what it still had open and is paid; paying it again
// books nothing more.
TEST(ProefGegevens, PayingACollectiveInvoicePaysItsInvoices)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const std::vector<TVerzamelOpen> open = TVerzamelData::OpenFacturen(301);
    ASSERT_GE(open.size(), 2u);
    const Currency tien = Currency::VanEenheden(100000);
    ASSERT_GT(open[0].Open, tien);
    TFactuurData::Betaling(open[0].FactuurId, tien, TBetaalwijze::bwPin);
    const std::map<int, Currency> rest{{open[0].FactuurId, open[0].Open - tien}, {open[1].FactuurId, open[1].Open}};
    const size_t betalingenVoor = server.Entiteiten(u"Betaling"_s).size();
    const int id = TVerzamelData::Maak(301, {open[0].FactuurId, open[1].FactuurId}, QString());
    TVerzamelData::Betaald(id);
    for (int keer = 0; keer < 2; ++keer) {
        for (const auto& [factuur, bedrag] : rest) {
            const TFactuurDetail d = TFactuurData::Detail(factuur);
            EXPECT_EQ(d.Info.Status, TFactuurStatus::fsBetaald) << factuur;
            EXPECT_EQ(d.Open, Currency()) << factuur;
            int overgemaakt = 0;
            for (const TBetalingInfo& b : d.Betalingen)
                if (b.Wijze == TBetaalwijze::bwOverschrijving) {
                    ++overgemaakt;
                    EXPECT_EQ(b.Bedrag, bedrag) << factuur;
                    EXPECT_EQ(b.Datum.date(), QDate(2026, 12, 16)) << factuur;
                }
            EXPECT_EQ(overgemaakt, 1) << factuur;
        }
        EXPECT_EQ(server.Entiteiten(u"Betaling"_s).size(), betalingenVoor + 2);
        EXPECT_FALSE(TVerzamelData::Lijst().front().IsOpen());
        TVerzamelData::Betaald(id);
    }
    // The list speaks of one paid state, the seeded collective invoices'
    // and the one just paid alike.
    for (const TVerzamelInfo& v : TVerzamelData::Lijst())
        EXPECT_TRUE(v.Status == u"open"_s || v.Status == u"betaald"_s)
            << v.Nummer.toStdString() << ": " << v.Status.toStdString();
}

// A collective invoice bills what its invoices still have open, each once:
// one paid in part counts for the rest, one on another collective invoice
// or with nothing open is refused and nothing is made.
TEST(ProefGegevens, ACollectiveInvoiceBillsWhatItsInvoicesHaveOpenOnce)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    const std::vector<TVerzamelOpen> open = TVerzamelData::OpenFacturen(301);
    ASSERT_GE(open.size(), 3u);
    const TVerzamelOpen deel = open[0], heel = open[1], betaald = open[2];
    const Currency tien = Currency::VanEenheden(100000);
    ASSERT_GT(deel.Open, tien);
    // 10,00 paid at the till: it is listed with 10,00 less open, the other paid in full is no longer listed
    TFactuurData::Betaling(deel.FactuurId, tien, TBetaalwijze::bwPin);
    TFactuurData::Betaling(betaald.FactuurId, betaald.Open, TBetaalwijze::bwPin);
    std::map<int, Currency> nuOpen;
    for (const TVerzamelOpen& o : TVerzamelData::OpenFacturen(301))
        nuOpen[o.FactuurId] = o.Open;
    EXPECT_EQ(nuOpen[deel.FactuurId], deel.Open - tien);
    EXPECT_EQ(nuOpen[heel.FactuurId], heel.Open);
    EXPECT_EQ(nuOpen.count(betaald.FactuurId), 0u);
    const size_t voor = TVerzamelData::Lijst().size();

    EXPECT_EQ(Weigering([&] { TVerzamelData::Maak(301, {heel.FactuurId, betaald.FactuurId}, QString()); }),
              u"Factuur "_s + betaald.Nummer + u" heeft niets meer open."_s);
    EXPECT_EQ(TVerzamelData::Lijst().size(), voor);
    const int id = TVerzamelData::Maak(301, {deel.FactuurId, heel.FactuurId}, QString());
    const std::vector<TVerzamelInfo> lijst = TVerzamelData::Lijst();
    ASSERT_EQ(lijst.size(), voor + 1);
    EXPECT_EQ(lijst.front().Id, id);
    EXPECT_EQ(lijst.front().Aantal, 2);
    EXPECT_EQ(lijst.front().Totaal, deel.Open - tien + heel.Open);
    EXPECT_EQ(lijst.front().Nummer, u"V2026-007"_s);
    // on a collective invoice now: neither listed, nor taken again
    for (const TVerzamelOpen& o : TVerzamelData::OpenFacturen(301))
        EXPECT_TRUE(o.FactuurId != deel.FactuurId && o.FactuurId != heel.FactuurId) << o.FactuurId;
    EXPECT_EQ(Weigering([&] { TVerzamelData::Maak(301, {heel.FactuurId}, QString()); }),
              u"Factuur "_s + heel.Nummer + u" staat al op een verzamelfactuur."_s);
    EXPECT_EQ(TVerzamelData::Lijst().size(), voor + 1);
    // nor twice on the one being made; the refusals handed out no number
    TVerzamelData::Intrekken(id);
    EXPECT_EQ(Weigering([&] { TVerzamelData::Maak(301, {heel.FactuurId, heel.FactuurId}, QString()); }),
              u"Factuur "_s + heel.Nummer + u" staat al op een verzamelfactuur."_s);
    const int weer = TVerzamelData::Maak(301, {heel.FactuurId}, QString());
    EXPECT_EQ(TVerzamelData::Lijst().front().Id, weer);
    EXPECT_EQ(TVerzamelData::Lijst().front().Nummer, u"V2026-008"_s);
    EXPECT_EQ(TVerzamelData::Lijst().front().Totaal, heel.Open);
    // a withdrawn one has no CSV any more
    EXPECT_EQ(Weigering([&] { TVerzamelData::Csv(id); }), u"Verzamelfactuur niet gevonden."_s);
    THttpVerzoek csv;
    csv.Verb = THttpVerb::Get;
    csv.Url = server.BasisUrl() + u"/verzamel/Csv?Id=%1"_s.arg(id);
    EXPECT_EQ(THttpClient::Voer(csv).Status, 404);
    EXPECT_TRUE(TVerzamelData::Csv(weer).startsWith(u"Verzamelfactuur;Datum;Totaal\r\nV2026-008;"_s));
}

// The seeded collective invoices bill invoices of their group's clients:
// its overview names them with what it billed of each (the rest of one the
// client paid half of at the till), the group that paid had them paid by
// transfer and its transfer is in the bank, and no client paid one of them
// to the bank. A group's open invoices are its clients' as the register has
// them now: a client put in a group on the card brings theirs, and another
// group's invoice is refused.
TEST(ProefGegevens, CollectiveInvoicesBillTheirGroupsClientsInvoices)
{
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    const TSessieOp sessie(server.BasisUrl());
    struct TRegel {
        const char* Nummer;
        const char* Bedrag;
    };
    const struct {
        const char* Nummer;
        const char* Datum;
        int Groep;
        const char* Groepnaam;
        const char* Status;
        const char* Totaal;
        std::vector<TRegel> Regels;
    } gevallen[] = {
        {"V2026-001", "13-10-2026", 301, "Zorgcentrum De Linde", "open", "71,90", {{"2026-0005", "39,50"}, {"2026-0002", "32,40"}}},
        {"V2026-002", "27-10-2026", 302, "Woongroep Het Anker", "betaald", "77,87", {{"2026-0014", "48,00"}, {"2026-0001", "29,87"}}},
        {"V2026-003", "28-10-2026", 303, "Verpleeghuis Zonnehof", "open", "64,80", {{"2026-0013", "32,40"}, {"2026-0007", "32,40"}}},
        {"V2026-004", "29-10-2026", 301, "Zorgcentrum De Linde", "open", "79,00", {{"2026-0016", "39,50"}, {"2026-0011", "39,50"}}},
        {"V2026-005", "26-11-2026", 302, "Woongroep Het Anker", "open", "96,00", {{"2026-0030", "48,00"}, {"2026-0019", "48,00"}}},
        {"V2026-006", "27-11-2026", 303, "Verpleeghuis Zonnehof", "open", "48,60", {{"2026-0024", "32,40"}, {"2026-0018", "16,20"}}},
    };
    std::map<QString, TVerzamelInfo> lijst;
    for (const TVerzamelInfo& v : TVerzamelData::Lijst())
        lijst[v.Nummer] = v;
    ASSERT_EQ(lijst.size(), 6u);
    std::map<QString, int> groepVan; // invoice number -> the group that is billed for it
    for (const auto& g : gevallen) {
        const TVerzamelInfo& v = lijst[QString::fromUtf8(g.Nummer)];
        EXPECT_EQ(v.GroepId, g.Groep) << g.Nummer;
        EXPECT_EQ(v.GroepNaam, QString::fromUtf8(g.Groepnaam)) << g.Nummer;
        EXPECT_EQ(v.Status, QString::fromUtf8(g.Status)) << g.Nummer;
        EXPECT_EQ(v.Aantal, int(g.Regels.size())) << g.Nummer;
        QString csv = u"Verzamelfactuur;Datum;Totaal\r\n%1;%2;%3\r\n\r\nFactuur;Datum;Klant;Bedrag\r\n"_s.arg(
            QString::fromUtf8(g.Nummer), QString::fromUtf8(g.Datum), QString::fromUtf8(g.Totaal));
        for (const TRegel& r : g.Regels) {
            const QJsonObject f = FactuurMetNummer(server, QString::fromUtf8(r.Nummer));
            const int klant = f.value(u"Klant"_s).toObject().value(u"Id"_s).toInt();
            // the client is in the group the register says
            EXPECT_EQ(TKlantData::Haal(klant).KlantGroep.Id(), g.Groep) << r.Nummer;
            groepVan[QString::fromUtf8(r.Nummer)] = g.Groep;
            const QString naam = f.value(u"Klant"_s).toObject().value(u"Voornaam"_s).toString() + u' ' +
                                 f.value(u"Klant"_s).toObject().value(u"Achternaam"_s).toString();
            csv += u"%1;%2;%3;%4\r\n"_s.arg(QString::fromUtf8(r.Nummer),
                                            ProefDatumTekst(QDate::fromString(f.value(u"Datum"_s).toString().left(10), Qt::ISODate)),
                                            naam, QString::fromUtf8(r.Bedrag));
        }
        EXPECT_EQ(TVerzamelData::Csv(v.Id), csv) << g.Nummer;
    }
    // Het Anker's payment: its two invoices paid by transfer on the day it
    // was marked paid, and its transfer of the total matched in the bank
    const TVerzamelInfo& betaald = lijst[u"V2026-002"_s];
    ASSERT_EQ(betaald.BetaaldOp.date(), QDate(2026, 11, 8));
    for (const char* nummer : {"2026-0014", "2026-0001"}) {
        const TFactuurDetail d = TFactuurData::Detail(FactuurMetNummer(server, QString::fromUtf8(nummer)).value(u"Id"_s).toInt());
        EXPECT_EQ(d.Info.Status, TFactuurStatus::fsBetaald) << nummer;
        bool overgemaakt = false;
        for (const TBetalingInfo& b : d.Betalingen)
            overgemaakt |= b.Wijze == TBetaalwijze::bwOverschrijving && b.Datum.date() == QDate(2026, 11, 8);
        EXPECT_TRUE(overgemaakt) << nummer;
    }
    int groepsbetalingen = 0;
    for (const TTransactieRec& t : AlleTransacties()) {
        if (t.Omschrijving == u"Verzamelfactuur V2026-002"_s) {
            ++groepsbetalingen;
            EXPECT_EQ(t.Bedrag, Currency::VanEenheden(778700));
            EXPECT_EQ(t.Boekdatum.date(), QDate(2026, 11, 8));
            EXPECT_EQ(t.TegenNaam, u"Woongroep Het Anker"_s);
            EXPECT_EQ(t.Status, u"verwerkt"_s);
        }
        // no client pays an invoice of theirs their group is billed for
        if (t.Omschrijving.startsWith(u"Factuur "_s) && t.Bedrag.Eenheden() > 0) {
            EXPECT_EQ(groepVan.count(t.Omschrijving.mid(8)), 0u) << t.Omschrijving.toStdString();
        }
    }
    EXPECT_EQ(groepsbetalingen, 1);

    // what the groups still have open are their clients' later invoices
    const auto openVan = [](int groep) {
        std::map<QString, Currency> uit;
        for (const TVerzamelOpen& o : TVerzamelData::OpenFacturen(groep))
            uit[o.Nummer] = o.Open;
        return uit;
    };
    const Currency e3950 = Currency::VanEenheden(395000);
    EXPECT_EQ(openVan(301), (std::map<QString, Currency>{{u"2026-0021"_s, e3950}, {u"2026-0027"_s, Currency::VanEenheden(197500)},
                                                          {u"2026-0032"_s, e3950}}));
    EXPECT_EQ(openVan(302), (std::map<QString, Currency>{{u"2026-0036"_s, Currency::VanEenheden(240000)}}));
    // withdrawing one frees its invoices for the group again
    TVerzamelData::Intrekken(lijst[u"V2026-005"_s].Id);
    EXPECT_EQ(openVan(302), (std::map<QString, Currency>{{u"2026-0019"_s, Currency::VanEenheden(480000)},
                                                          {u"2026-0030"_s, Currency::VanEenheden(480000)},
                                                          {u"2026-0036"_s, Currency::VanEenheden(240000)}}));

    // a client put in De Linde on the card brings their open invoices along
    const QJsonObject eigen = FactuurMetNummer(server, u"2026-0043"_s); // 25,50 of the till, due today
    const int klant = RefId(eigen, u"Klant@xdata.ref"_s);
    ASSERT_EQ(TKlantData::Haal(klant).KlantGroep.Id(), 0);
    EXPECT_EQ(Weigering([&] { TVerzamelData::Maak(301, {eigen.value(u"Id"_s).toInt()}, QString()); }),
              u"Factuur 2026-0043 is niet van een klant van deze groep."_s);
    TKlant k = TKlantData::Haal(klant);
    const TKlant geladen = k;
    for (const TKlantGroep& g : TKlantData::Groepen())
        if (g.Id == 301)
            k.KlantGroep = kvl::TVerwijzing<TKlantGroep>::Van(g);
    TKlantData::Bewaar(k, &geladen);
    const std::map<QString, Currency> nu = openVan(301);
    EXPECT_EQ(nu.count(u"2026-0043"_s), 1u);
    EXPECT_EQ(nu.count(u"2026-0022"_s), 1u) << "the client's other open invoice";
    // and an invoice of Het Anker's client is not De Linde's to bill
    const int anker = FactuurMetNummer(server, u"2026-0036"_s).value(u"Id"_s).toInt();
    const size_t voor = TVerzamelData::Lijst().size();
    EXPECT_EQ(Weigering([&] { TVerzamelData::Maak(301, {eigen.value(u"Id"_s).toInt(), anker}, QString()); }),
              u"Factuur 2026-0036 is niet van een klant van deze groep."_s);
    EXPECT_EQ(TVerzamelData::Lijst().size(), voor);
    const int id = TVerzamelData::Maak(301, {eigen.value(u"Id"_s).toInt()}, QString());
    EXPECT_EQ(PdfRegels(TVerzamelData::Pdf(id)).mid(2, 1),
              QStringList{u"Factuur 2026-0043, 02-12-2026, Anna Bakker: € 25,50"_s});
}

// Whatever names a client names one of the register, and a Sims class and a
// care profile are of diabetics only: the client list's row, the card and
// the risk inventory of 502 (diabetic, Sims 2, care profile 2) agree.
TEST(ProefGegevens, EveryClientReferenceFindsAClientAndSimsIsOfDiabetics)
{
    TNepServer server;
    ProefGebieden(server);
    std::map<int, QJsonObject> klanten;
    for (const QJsonObject& k : server.Entiteiten(u"Klant"_s))
        klanten[k.value(u"Id"_s).toInt()] = k;
    for (const char* set : {"Behandeling", "Anamnese", "KlantNotitie", "Afspraak", "Factuur", "Voetenkaart", "Zorgtraject"}) {
        const std::vector<QJsonObject> lijst = server.Entiteiten(QString::fromLatin1(set));
        EXPECT_FALSE(lijst.empty()) << set;
        for (const QJsonObject& o : lijst) {
            const int klant = o.value(u"Klant"_s).isObject() ? o.value(u"Klant"_s).toObject().value(u"Id"_s).toInt()
                                                              : RefId(o, u"Klant@xdata.ref"_s);
            if (klant != 0 || o.contains(u"Klant@xdata.ref"_s)) {
                EXPECT_TRUE(klanten.count(klant)) << set << ' ' << o.value(u"Id"_s).toInt() << ": klant " << klant;
            }
        }
    }
    // a sale without a client is the exception: five walk-in sales of the
    // list, made at the practice (a home visit is at a client's)
    int zonder = 0, aanHuis = 0;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s)) {
        const bool inloop = !f.value(u"Klant"_s).isObject() && !f.contains(u"Klant@xdata.ref"_s);
        const bool thuis = f.value(u"Opmerking"_s).toString() == u"Afspraak aan huis"_s;
        zonder += inloop;
        aanHuis += thuis;
        EXPECT_FALSE(inloop && thuis) << f.value(u"Id"_s).toInt() << ": a home visit without a client";
    }
    EXPECT_EQ(zonder, 5);
    EXPECT_GT(aanHuis, 0);
    for (const auto& [id, k] : klanten)
        if (!k.value(u"Diabetes"_s).toBool()) {
            EXPECT_EQ(k.value(u"SimmsClassificatie"_s).toInt(), 0) << id;
            EXPECT_EQ(k.value(u"Zorgprofiel"_s).toInt(), 0) << id;
        }
    EXPECT_TRUE(klanten[502].value(u"Diabetes"_s).toBool());
    EXPECT_EQ(klanten[502].value(u"SimmsClassificatie"_s).toInt(), 2);
    EXPECT_EQ(klanten[502].value(u"Zorgprofiel"_s).toInt(), 2);
}

// Each risk-inventory form's list entry says what its answers say on the
// form's page: the risk foot and its warnings, the Sims class chosen, the
// next screening; and each is dated in the past.
TEST_F(ProefIngelogd, TheRiskInventoryListSaysWhatTheFormsSay)
{
    IRiabFormulierService riab = TClientSession::Instance().RiabFormulieren();
    const struct {
        int Id;
        bool Risicovoet;
        int Sims;
        const char* Volgende; // the next screening, "" when none
        // the warnings of its answers: 8801 diabetes (a risk foot), blood
        // thinners and the left foot's reduced monofilament; 8802 diabetes
        // only; 8803 and 8804 none; none of them refers
        int Waarschuwingen;
        bool Doorverwijzen;
    } verwacht[] = {{8801, true, 2, "2027-11-16", 3, false}, {8802, true, -1, "", 1, false},
                    {8803, false, -1, "2026-11-13", 0, false}, {8804, false, -1, "", 0, false}};
    std::map<int, TRiabFormulierInfo> lijst;
    for (int klant : {500, 502})
        for (const TRiabFormulierInfo& f : riab.Lijst(klant))
            lijst[f.Id] = f;
    for (const auto& v : verwacht) {
        ASSERT_TRUE(lijst.count(v.Id)) << v.Id;
        const TRiabFormulierInfo& f = lijst[v.Id];
        EXPECT_EQ(f.Risicovoet, v.Risicovoet) << v.Id;
        EXPECT_EQ(f.Sims, v.Sims) << v.Id;
        EXPECT_EQ(f.VolgendeScreening.date(), QDate::fromString(QString::fromLatin1(v.Volgende), Qt::ISODate)) << v.Id;
        EXPECT_TRUE(f.Aangemaakt.isValid() && f.Aangemaakt <= Klok::Nu()) << v.Id;
        // the form's page evaluates the stored answers alike
        const auto vol = riab.Haal(v.Id);
        ASSERT_TRUE(vol.has_value());
        TRiabAntwoorden a;
        a.LeesJson(vol->AntwoordenJson);
        EXPECT_EQ(f.AantalWaarschuwingen, v.Waarschuwingen) << v.Id;
        EXPECT_EQ(f.Doorverwijzen, v.Doorverwijzen) << v.Id;
        const TRiabUitkomst u = RiabDefinitie().Evalueer(a);
        EXPECT_EQ(int(u.Meldingen.size()), v.Waarschuwingen) << v.Id;
        EXPECT_EQ(u.Doorverwijzen, v.Doorverwijzen) << v.Id;
        if (u.Risicovoet) {
            EXPECT_TRUE(f.Risicovoet) << v.Id << ": the form warns of a risk foot";
        }
        // each answer is of a question of the form, a choice one of its options
        for (const QString& sleutel : a.Sleutels()) {
            const QString code = sleutel.section(u'.', 0, 0), deel = sleutel.section(u'.', 1);
            const TRiabVraag* vraag = RiabDefinitie().ZoekVraag(code);
            ASSERT_NE(vraag, nullptr) << v.Id << ' ' << sleutel.toStdString();
            if (deel == u"ng" || deel == u"reden" || (vraag->VraagType != rvKeuze && vraag->VraagType != rvMeerkeuze))
                continue;
            EXPECT_EQ(deel.isEmpty(), !vraag->PerVoet) << v.Id << ' ' << sleutel.toStdString();
            for (const QString& keuze : a.Waarde(sleutel).split(u'|'))
                EXPECT_TRUE(vraag->Opties.contains(keuze)) << v.Id << ' ' << sleutel.toStdString() << ": "
                                                           << keuze.toStdString();
        }
    }
}

// A packing slip received now is received by whoever is signed in, and what
// it brought in is a movement naming it.
TEST_F(ProefIngelogd, APackingSlipIsReceivedByTheSignedInUser)
{
    const std::vector<TPakbonRec> concepten =
        TVoorraadData::Pakbonnen(Klok::Nu().addDays(-100), Klok::Nu().addDays(1), 1, 0);
    ASSERT_FALSE(concepten.empty());
    const TPakbonRec& p = concepten.front();
    TVoorraadData::Ontvang(p.Id);
    const TPakbonRec ontvangen = TVoorraadData::Pakbon(p.Id);
    EXPECT_TRUE(ontvangen.Ontvangen);
    EXPECT_EQ(ontvangen.OntvangenDoor, u"Anna Admin"_s);
    EXPECT_EQ(ontvangen.OntvangenOp, Klok::Nu());
    int genoemd = 0;
    for (const TVoorraadMutatie& m : TVoorraadData::Mutaties(Klok::Vandaag()))
        genoemd += m.Referentie.value_or(QString()) == u"Pakbon "_s + p.Pakbonnummer;
    int gekoppeld = 0;
    for (const TPakbonRegelRec& r : p.Regels)
        gekoppeld += r.ProductId > 0;
    EXPECT_EQ(genoemd, gekoppeld);
}

// What a stock movement or a slip refers to exists: a movement's packing
// slip is a received one of the list, of that location, that day and that
// article; an invoiced slip's purchase invoice is one of its supplier.
TEST_F(ProefIngelogd, MovementsAndSlipsReferToSlipsAndInvoicesThatExist)
{
    std::map<QString, TPakbonRec> slips;
    for (const TPakbonRec& p : TVoorraadData::Pakbonnen(Klok::Nu().addYears(-2), Klok::Nu().addDays(1), 0, 0))
        slips[u"Pakbon "_s + p.Pakbonnummer] = TVoorraadData::Pakbon(p.Id);
    ASSERT_GE(slips.size(), 10u);
    int uitPakbon = 0;
    for (const TVoorraadMutatie& m : TVoorraadData::Mutaties(Klok::Vandaag().addYears(-2))) {
        const QString ref = m.Referentie.value_or(QString());
        if (!ref.startsWith(u"Pakbon "_s))
            continue;
        ++uitPakbon;
        const auto slip = slips.find(ref);
        ASSERT_NE(slip, slips.end()) << ref.toStdString() << " staat niet in de pakbonnenlijst";
        const TPakbonRec& p = slip->second;
        EXPECT_TRUE(p.Ontvangen) << ref.toStdString();
        EXPECT_EQ(m.Soort, TMutatieSoort::msInkoop) << ref.toStdString();
        EXPECT_EQ(m.Datum.date(), p.OntvangenOp.date()) << ref.toStdString();
        EXPECT_EQ(m.Locatie.Id(), p.LocatieId) << ref.toStdString();
        EXPECT_TRUE(std::any_of(p.Regels.begin(), p.Regels.end(), [&m](const TPakbonRegelRec& r) {
            return r.ProductId == m.Product.Id() && r.Aantal == m.Aantal;
        })) << ref.toStdString();
    }
    EXPECT_GT(uitPakbon, 10);

    std::map<int, QJsonObject> inkoop;
    for (const QJsonObject& f : server.Entiteiten(u"InkoopFactuur"_s))
        inkoop[f.value(u"Id"_s).toInt()] = f;
    int gefactureerd = 0;
    for (const auto& [_, p] : slips) {
        if (p.InkoopFactuurId == 0)
            continue;
        ++gefactureerd;
        ASSERT_TRUE(inkoop.count(p.InkoopFactuurId)) << p.Pakbonnummer.toStdString();
        const QJsonObject& f = inkoop[p.InkoopFactuurId];
        EXPECT_EQ(RefId(f, u"Leverancier@xdata.ref"_s), p.LeverancierId) << p.Pakbonnummer.toStdString();
        EXPECT_EQ(p.InkoopFactuurOmschrijving,
                  p.LeverancierNaam + u' ' + f.value(u"Factuurnummer"_s).toString()) << p.Pakbonnummer.toStdString();
    }
    EXPECT_EQ(gefactureerd, 2);
}

// The till proposes the stock location of the day's appointment: a home
// visit sells from the employee's car, a visit in Epe from the practice's
// standard location; a client without an appointment that day, or one in
// Heerde (where no active location is), gets no proposal.
TEST_F(ProefIngelogd, TheTillProposesTheStockOfTheDaysAppointment)
{
    IVoorraadService voorraad = TClientSession::Instance().Voorraad();
    int aanHuis = 0, inEpe = 0, inHeerde = 0;
    for (const TAgendaRegel& r : TAgendaData::Periode(Klok::Nu().date().startOfDay().addDays(-2), 10, 0)) {
        if (r.Status == u"asGeannuleerd" || r.KlantId <= 0)
            continue;
        // another appointment of the client that day would be the one proposed
        int opDag = 0;
        for (const TAgendaRegel& o : TAgendaData::Periode(r.Start.date().startOfDay(), 1, 0))
            opDag += o.KlantId == r.KlantId && o.Status != u"asGeannuleerd";
        if (opDag != 1)
            continue;
        const auto l = voorraad.LocatieVoorVerkoop(r.KlantId, r.Start.date().startOfDay(), r.MedewerkerId);
        ASSERT_TRUE(l.has_value());
        const std::string wie = r.KlantNaam.toStdString() + " " + r.Start.toString(Qt::ISODate).toStdString();
        if (r.Locatie == u"Ambulant") {
            ++aanHuis;
            EXPECT_EQ(l->Id, r.MedewerkerId == 3 ? 3 : 0) << wie;
        } else if (r.VestigingId == 1) {
            ++inEpe;
            EXPECT_EQ(l->Id, 1) << wie;
            EXPECT_EQ(l->Naam, u"Praktijk Epe"_s) << wie;
        } else {
            ++inHeerde;
            EXPECT_EQ(l->Id, 0) << wie;
        }
    }
    EXPECT_GT(aanHuis, 0);
    EXPECT_GT(inEpe, 0);
    EXPECT_GT(inHeerde, 0);
    const auto niemand = voorraad.LocatieVoorVerkoop(101, Klok::Nu().addDays(40), 1);
    EXPECT_TRUE(!niemand || niemand->Id == 0);
    // an employee's own location is named as the staff list names them
    TLocatieRec auto_;
    auto_.Naam = u"Auto Sanne"_s;
    auto_.VestigingId = 2;
    auto_.MedewerkerId = 5;
    auto_.Actief = true;
    const int id = TVoorraadData::SlaLocatieOp(auto_);
    int gevonden = 0;
    for (const TLocatieRec& l : TVoorraadData::Locaties(false))
        if (l.Id == id) {
            ++gevonden;
            EXPECT_EQ(l.MedewerkerNaam, u"Sanne de Wit"_s);
        }
    EXPECT_EQ(gevonden, 1);
}

// What the journal screen books or removes is in the journal, the ledger
// and the balances: a memorial entry is stored with the signed-in user and
// found after its answer was lost, one out of balance is refused; a removed
// post is gone with its lines; the pro-rata correction booked leaves
// nothing to book.
TEST_F(ProefIngelogd, TheJournalKeepsWhatIsBookedAndLosesWhatIsRemoved)
{
    const QDateTime van = QDate(2026, 1, 1).startOfDay(), tot = QDate(2026, 12, 31).startOfDay();
    const auto eind = [&](int rekening) {
        for (const TSaldoRec& r : TBoekhoudData::Saldi(van, tot))
            if (r.RekeningId == rekening)
                return r.EindSaldo;
        return Currency::VanHeel(-999999);
    };
    const auto post = [&](int id) -> std::optional<TPostRec> {
        for (const TPostRec& p : TBoekhoudData::Posten(van, tot))
            if (p.Id == id)
                return p;
        return std::nullopt;
    };
    const Currency materiaal = eind(41), crediteuren = eind(16);
    const int voor = HoogsteId<TJournaalpost>();
    const size_t regelsVoor = server.Entiteiten(u"JournaalRegel"_s).size();

    const Currency bedrag = Currency::VanEenheden(253000); // 25,30
    EXPECT_EQ(Weigering([&] {
                  TBoekhoudData::BoekMemoriaal(QDate(2026, 12, 15).startOfDay(), u"MEM-T1"_s, u"Scheef"_s,
                                               {{41, bedrag, Currency(), QString()},
                                                {16, Currency(), Currency::VanHeel(25), QString()}},
                                               false);
              }),
              u"De boeking is niet in balans."_s);
    EXPECT_EQ(HoogsteId<TJournaalpost>(), voor);

    const int id = TBoekhoudData::BoekMemoriaal(QDate(2026, 12, 15).startOfDay(), u"MEM-T1"_s, u"Correctie materiaal"_s,
                                                {{41, bedrag, Currency(), u"Handschoenen"_s},
                                                 {16, Currency(), bedrag, QString()}},
                                                false);
    EXPECT_GT(id, voor);
    // the lookup after a lost answer finds it
    const std::vector<TJournaalpost> na = NaId<TJournaalpost>(voor);
    ASSERT_EQ(na.size(), 1u);
    EXPECT_EQ(na[0].Id, id);
    EXPECT_EQ(na[0].Boekstuk, u"MEM-T1"_s);
    EXPECT_EQ(na[0].Datum, QDate(2026, 12, 15));
    const std::optional<TPostRec> p = post(id);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Omschrijving, u"Correctie materiaal"_s);
    EXPECT_EQ(p->Bron, TJournaalBron::jbMemoriaal);
    EXPECT_EQ(p->Gebruiker, u"Anna Admin"_s);
    const std::vector<TJRegelRec> regels = TBoekhoudData::Regels(id);
    ASSERT_EQ(regels.size(), 2u);
    EXPECT_EQ(regels[0].Rekening, u"4300 Verbruiksmateriaal"_s);
    EXPECT_EQ(regels[0].Omschrijving, u"Handschoenen"_s);
    EXPECT_EQ(regels[0].Debet, bedrag);
    EXPECT_EQ(regels[1].Rekening, u"1600 Crediteuren"_s);
    EXPECT_EQ(regels[1].Omschrijving, u"Correctie materiaal"_s);
    EXPECT_EQ(regels[1].Credit, bedrag);
    EXPECT_EQ(eind(41), materiaal + bedrag);
    EXPECT_EQ(eind(16), crediteuren - bedrag);
    int opKaart = 0;
    for (const TMutatieRec& m : TBoekhoudData::Mutaties(41, van, tot))
        opKaart += m.JournaalpostId == id && m.Debet == bedrag && m.Boekstuk == u"MEM-T1"_s;
    EXPECT_EQ(opKaart, 1);

    TBoekhoudData::VerwijderPost(id);
    EXPECT_FALSE(post(id).has_value());
    EXPECT_TRUE(TBoekhoudData::Regels(id).empty());
    EXPECT_EQ(server.Entiteiten(u"JournaalRegel"_s).size(), regelsVoor);
    EXPECT_EQ(eind(41), materiaal);
    EXPECT_EQ(eind(16), crediteuren);

    // at 40 %: the year's mixed input VAT, the energy invoices' 69,82, 42,94
    // and 16,06 and the hardware store's 10 x 3,29, 161,72 in all, is 64,69
    // deductible and 97,03 not; the third quarter's 8,99 was corrected, so
    // 88,04 is booked, from the VAT to the costs
    const TProRataRec vooraf = TBoekhoudData::ProRata(van, tot, 40);
    EXPECT_EQ(vooraf.NietAftrekbaar, Currency::VanEenheden(970300));
    EXPECT_EQ(vooraf.ReedsGecorrigeerd, Currency::VanEenheden(89900));
    EXPECT_EQ(vooraf.TeBoeken, Currency::VanEenheden(880400));
    const int hoogste = HoogsteId<TJournaalpost>();
    EXPECT_EQ(TBoekhoudData::BoekProRata(van, tot, 40), u"Pro-rata-correctie geboekt."_s);
    const std::vector<TJournaalpost> geboekt = NaId<TJournaalpost>(hoogste);
    ASSERT_EQ(geboekt.size(), 1u);
    EXPECT_EQ(geboekt[0].Bron, TJournaalBron::jbProRata);
    EXPECT_EQ(geboekt[0].Datum, QDate(2026, 12, 16));
    const std::vector<TJRegelRec> pr = TBoekhoudData::Regels(geboekt[0].Id);
    ASSERT_EQ(pr.size(), 2u);
    EXPECT_EQ(pr[0].Rekening, u"4900 Niet-aftrekbare btw"_s);
    EXPECT_EQ(pr[0].Debet, Currency::VanEenheden(880400));
    EXPECT_EQ(pr[1].Rekening, u"1500 Te vorderen btw"_s);
    EXPECT_EQ(pr[1].Credit, Currency::VanEenheden(880400));
    const TProRataRec achteraf = TBoekhoudData::ProRata(van, tot, 40);
    EXPECT_EQ(achteraf.ReedsGecorrigeerd, Currency::VanEenheden(970300));
    EXPECT_EQ(achteraf.TeBoeken, Currency());
    // booking again books nothing more
    TBoekhoudData::BoekProRata(van, tot, 40);
    EXPECT_EQ(HoogsteId<TJournaalpost>(), geboekt[0].Id);
}

// What cannot be booked is refused with the reason, and nothing is stored:
// a memorial entry needs two lines or more, each debit or credit; a manual
// pro-rata percentage lies between 0 and 100. A pro-rata post takes the
// number after the year's highest, also when an earlier one was deleted.
TEST_F(ProefIngelogd, TheLedgerRefusesWhatCannotBeBookedAndNumbersAfterTheHighest)
{
    const QDateTime van = QDate(2026, 1, 1).startOfDay(), tot = QDate(2026, 12, 31).startOfDay();
    const Currency tien = Currency::VanHeel(10);
    const QString regels = u"Een boeking heeft minstens twee regels en debet moet gelijk zijn aan credit."_s;
    const QString ofOf = u"Vul per regel debet óf credit in."_s;
    const struct {
        const char* wat;
        std::vector<TMemoRegel> regels;
        QString reden;
    } memoriaal[] = {
        {"no lines", {}, regels},
        {"one line", {{41, tien, Currency(), QString()}}, regels},
        {"a line with both", {{41, tien, tien, QString()}, {16, Currency(), tien, QString()}}, ofOf},
        {"a line with neither", {{41, tien, Currency(), QString()}, {16, Currency(), Currency(), QString()}, {16, Currency(), tien, QString()}}, ofOf},
        {"out of balance", {{41, tien, Currency(), QString()}, {16, Currency(), Currency::VanHeel(9), QString()}},
         u"De boeking is niet in balans."_s},
    };
    const size_t posten = server.Entiteiten(u"Journaalpost"_s).size(), lijnen = server.Entiteiten(u"JournaalRegel"_s).size();
    for (const auto& m : memoriaal) {
        EXPECT_EQ(Weigering([&] { TBoekhoudData::BoekMemoriaal(QDate(2026, 12, 15).startOfDay(), u"MEM-T2"_s, u"Fout"_s, m.regels, false); }),
                  m.reden)
            << m.wat;
    }
    EXPECT_EQ(server.Entiteiten(u"Journaalpost"_s).size(), posten);
    EXPECT_EQ(server.Entiteiten(u"JournaalRegel"_s).size(), lijnen);

    const QString bereik = u"Het pro-rata-percentage ligt tussen 0 en 100."_s;
    for (const int procent : {-1, 101, 250}) {
        EXPECT_EQ(Weigering([&] { TBoekhoudData::ProRata(van, tot, procent); }), bereik) << procent;
        EXPECT_EQ(Weigering([&] { TBoekhoudData::BoekProRata(van, tot, procent); }), bereik) << procent;
        EXPECT_EQ(Weigering([&] { TBoekhoudData::BtwAangifte(van, tot, procent); }), bereik) << procent;
    }
    EXPECT_EQ(server.Entiteiten(u"Journaalpost"_s).size(), posten);
    EXPECT_EQ(Weigering([&] { TBoekhoudData::ProRata(van, tot, 100); }), QString());

    // the sample booked PR2026-001 in the third quarter
    const auto metNummer = [&](const QString& stuk) {
        std::vector<int> ids;
        for (const QJsonObject& p : server.Entiteiten(u"Journaalpost"_s))
            if (p.value(u"Boekstuk"_s).toString() == stuk)
                ids.push_back(p.value(u"Id"_s).toInt());
        return ids;
    };
    ASSERT_EQ(metNummer(u"PR2026-001"_s).size(), 1u);
    EXPECT_EQ(TBoekhoudData::BoekProRata(van, tot, 40), u"Pro-rata-correctie geboekt."_s);
    ASSERT_EQ(metNummer(u"PR2026-002"_s).size(), 1u);
    TBoekhoudData::VerwijderPost(metNummer(u"PR2026-001"_s).front());
    EXPECT_EQ(TBoekhoudData::BoekProRata(van, tot, 30), u"Pro-rata-correctie geboekt."_s);
    EXPECT_EQ(metNummer(u"PR2026-002"_s).size(), 1u);
    EXPECT_EQ(metNummer(u"PR2026-003"_s).size(), 1u);
}

// A till day is closed once: a second closing of the day is refused with who
// closed it. The closing's post books the difference the closing counted,
// also when cash is taken after it and the journal is processed again.
TEST_F(ProefIngelogd, ATillDayIsClosedOnceAndItsPostBooksTheDifferenceItCounted)
{
    const QDate vandaag(2026, 12, 16);
    for (const QJsonObject& a : server.Entiteiten(u"KasAfsluiting"_s))
        ASSERT_NE(a.value(u"Datum"_s).toString().left(10), u"2026-12-16"_s) << "today is not closed yet";
    TKasAfsluiting a;
    a.Datum = vandaag;
    a.BeginKas = Currency::VanHeel(150);
    a.ContantOntvangen = Currency::VanHeel(40);
    a.VerwachtKas = Currency::VanHeel(190);
    a.GeteldKas = Currency::VanEenheden(1875000); // 187,50
    a.Verschil = Currency::VanEenheden(-25000);   // -2,50
    a.AfgeslotenDoor = u"Anna Admin"_s;
    TClientSession::Instance().Client().Post(a);

    // cash taken after the closing, then the journal processed
    QJsonObject open;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (open.isEmpty() && f.value(u"Status"_s).toString() == u"fsOpen"_s)
            open = f;
    ASSERT_FALSE(open.isEmpty());
    TFactuurData::Betaling(open.value(u"Id"_s).toInt(), Currency::VanHeel(5), TBetaalwijze::bwContant);
    TBoekhoudData::Bijwerken(vandaag.startOfDay(), vandaag.startOfDay());

    std::vector<TPostRec> kasverschil;
    for (const TPostRec& p : TBoekhoudData::Posten(vandaag.startOfDay(), vandaag.startOfDay()))
        if (p.Boekstuk == u"KA20261216"_s)
            kasverschil.push_back(p);
    ASSERT_EQ(kasverschil.size(), 1u);
    const std::vector<TJRegelRec> r = TBoekhoudData::Regels(kasverschil[0].Id);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Rekening, u"1000 Kas"_s);
    EXPECT_EQ(r[0].Credit, Currency::VanEenheden(25000));
    EXPECT_EQ(r[1].Rekening, u"4920 Kasverschillen"_s);
    EXPECT_EQ(r[1].Debet, Currency::VanEenheden(25000));

    TKasAfsluiting nogEens = a;
    nogEens.GeteldKas = Currency::VanHeel(190);
    nogEens.Verschil = Currency();
    nogEens.AfgeslotenDoor = u"Bram Beheer"_s;
    EXPECT_EQ(Weigering([&] { TClientSession::Instance().Client().Post(nogEens); }),
              u"De dag 16-12-2026 is al afgesloten door Anna Admin."_s);
    int vanVandaag = 0;
    for (const QJsonObject& k : server.Entiteiten(u"KasAfsluiting"_s))
        vanVandaag += k.value(u"Datum"_s).toString().left(10) == u"2026-12-16"_s;
    EXPECT_EQ(vanVandaag, 1);

    // the empty date is no day to close
    TKasAfsluiting leeg = a;
    leeg.Datum = QDate(1899, 12, 30);
    const size_t afsluitingen = server.Entiteiten(u"KasAfsluiting"_s).size();
    EXPECT_EQ(Weigering([&] { TClientSession::Instance().Client().Post(leeg); }),
              u"Vul een geldige datum in; de dag is niet afgesloten."_s);
    EXPECT_EQ(server.Entiteiten(u"KasAfsluiting"_s).size(), afsluitingen);
    for (const QJsonObject& p : server.Entiteiten(u"Journaalpost"_s))
        EXPECT_FALSE(p.value(u"Datum"_s).toString().startsWith(u"1899"_s));
}

// The intake forms are one list: the settings' editor and the client's
// dossier show the same forms and questions, and a form sent from the
// dossier is on the client's list as sent.
TEST_F(ProefIngelogd, TheDossierSendsAndShowsTheSettingsIntakeForms)
{
    std::map<int, QString> formulieren;
    for (const TIntakeFormulier& f :
         TClientSession::Instance().Client().List<TIntakeFormulier>(u"$filter=Actief eq true&$orderby=Volgorde,Naam"_s))
        formulieren[f.Id] = f.Naam;
    EXPECT_EQ(formulieren, (std::map<int, QString>{{1, u"Intake nieuwe cliënt"_s}, {2, u"Diabetische voet"_s}}));
    IKlantDossierService dossier = TClientSession::Instance().Service<IKlantDossierService>();
    int inzendingen = 0;
    for (int klant = 500; klant < 506; ++klant)
        for (const TIntakeInzendingInfo& i : dossier.IntakeInzendingen(klant)) {
            ++inzendingen;
            EXPECT_EQ(i.FormulierNaam, formulieren[i.FormulierId]) << klant;
        }
    EXPECT_GT(inzendingen, 6);
    QStringList teksten, opties;
    for (const QJsonValue& w : QJsonDocument::fromJson(dossier.IntakeVragen(2).toUtf8()).array()) {
        teksten << w[u"tekst"_s].toString();
        for (const QJsonValue& o : w[u"opties"_s].toArray())
            opties << o.toString();
    }
    EXPECT_EQ(teksten, (QStringList{u"Sinds wanneer heeft u diabetes?"_s, u"Welke klachten heeft u?"_s,
                                    u"Wie is uw behandelaar?"_s}));
    EXPECT_EQ(opties, (QStringList{u"Tintelingen"_s, u"Gevoelloosheid"_s, u"Wondjes"_s}));

    const size_t voor = dossier.IntakeInzendingen(502).size();
    dossier.IntakeVersturen(502, 2);
    const std::vector<TIntakeInzendingInfo> na = dossier.IntakeInzendingen(502);
    ASSERT_EQ(na.size(), voor + 1);
    EXPECT_EQ(na.back().FormulierId, 2);
    EXPECT_EQ(na.back().FormulierNaam, u"Diabetische voet"_s);
    EXPECT_EQ(na.back().Status, u"verstuurd"_s);
    EXPECT_EQ(na.back().VerstuurdOp, QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
}

// A treatment plan taken over plans its appointments in the agenda, for
// its client, as the message says; an attachment sent to the dossier is a
// document of the client there, with its content.
TEST_F(ProefIngelogd, ATreatmentPlanFillsTheAgendaAndAnAttachmentTheDossier)
{
    const QDate dag1(2027, 1, 12), dag2(2027, 1, 26);
    const auto vanKlant = [](const QDate& dag) {
        std::vector<TAgendaRegel> uit;
        for (const TAgendaRegel& r : TAgendaData::Periode(dag.startOfDay(), 1, 0))
            if (r.KlantId == 501 && r.Status != u"asGeannuleerd")
                uit.push_back(r);
        return uit;
    };
    ASSERT_TRUE(vanKlant(dag1).empty() && vanKlant(dag2).empty());
    const QString plan = uR"({"klantId":501,"medisch":{},"klantNotitie":"","bijlagenNaarDossier":false,"bevestigen":false,)"
                         uR"("medewerkerId":3,"behandelingTypeId":402,"duur":50,"afspraakNotitie":"Behandelplan podotherapeut",)"
                         uR"("afspraken":["2027-01-12T10:00:00","2027-01-26T10:00:00"]})"_s;
    EXPECT_EQ(TZorgMailData::VerwerkBehandelplan(1, plan), u"Klantgegevens bijgewerkt, 2 afspraken ingepland."_s);
    for (const QDate& dag : {dag1, dag2}) {
        const std::vector<TAgendaRegel> op = vanKlant(dag);
        ASSERT_EQ(op.size(), 1u) << dag.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(op[0].Start, QDateTime(dag, QTime(10, 0)));
        EXPECT_EQ(op[0].Eind, QDateTime(dag, QTime(10, 50)));
        EXPECT_EQ(op[0].MedewerkerId, 3);
        EXPECT_EQ(op[0].BehandelingTypeId, 402);
        EXPECT_EQ(op[0].Behandeling, u"Medische voetzorg"_s);
        EXPECT_EQ(op[0].Notitie, u"Behandelplan podotherapeut"_s);
    }

    IKlantDossierService dossier = TClientSession::Instance().Service<IKlantDossierService>();
    const size_t voor = dossier.Documenten(501).size();
    const int id = TZorgMailData::BijlageNaarDossier(71, 501, u"Verwijzing podotherapeut"_s);
    const std::vector<TKlantDocumentInfo> docs = dossier.Documenten(501);
    ASSERT_EQ(docs.size(), voor + 1);
    const auto doc = std::find_if(docs.begin(), docs.end(), [id](const TKlantDocumentInfo& d) { return d.Id == id; });
    ASSERT_NE(doc, docs.end());
    EXPECT_EQ(doc->Bestandsnaam, u"verwijzing.pdf"_s);
    EXPECT_EQ(doc->MimeType, u"application/pdf"_s);
    EXPECT_EQ(doc->Omschrijving, u"Verwijzing podotherapeut"_s);
    EXPECT_EQ(doc->Door, u"Anna Admin"_s);
    EXPECT_TRUE(QByteArray::fromBase64(dossier.DocumentInhoud(id).toLatin1()).startsWith("%PDF"));
}

// What the settings, the purchases and the marketing send is applied: the
// recurring costs due become concept purchase invoices once per period; a
// paired PIN terminal is listed and an unpaired one gone; a mailing sent is
// sent to its segment, once.
TEST_F(ProefIngelogd, RecurringCostsTerminalsAndMailingsDoWhatTheySay)
{
    const auto vasteLasten = [] {
        std::vector<TInkoopFactuur> uit;
        for (const TInkoopFactuur& f : TClientSession::Instance().Client().List<TInkoopFactuur>(u"$orderby=Id"_s))
            if (f.Bron == TInkoopBron::ibVasteLast)
                uit.push_back(f);
        return uit;
    };
    ASSERT_TRUE(vasteLasten().empty());
    IInkoopService inkoop = TClientSession::Instance().Inkoop();
    // due by today: the rent (13-12) and the inventory insurance (15-12)
    EXPECT_EQ(inkoop.GenereerVasteLasten(QDate(2026, 12, 16).startOfDay()), 2);
    const struct {
        const char* Omschrijving;
        const char* Leverancier;
        QDate Datum;
        qint64 Incl; // ten-thousandths
    } verwacht[] = {{"Huur praktijkruimte Epe", "Vastgoed Epe BV", QDate(2026, 12, 13), 8500000},
                    {"Inventarisverzekering", "Interpolis Zakelijk", QDate(2026, 12, 15), 960000}};
    std::vector<TInkoopFactuur> gemaakt = vasteLasten();
    ASSERT_EQ(gemaakt.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(gemaakt[i].Omschrijving.value_or(QString()), QString::fromUtf8(verwacht[i].Omschrijving));
        EXPECT_EQ(gemaakt[i].LeverancierNaam, QString::fromUtf8(verwacht[i].Leverancier));
        EXPECT_EQ(gemaakt[i].Factuurdatum, verwacht[i].Datum);
        EXPECT_EQ(gemaakt[i].Status, TInkoopStatus::ikConcept);
        EXPECT_EQ(gemaakt[i].TotaalInclBtw, Currency::VanEenheden(verwacht[i].Incl));
    }
    // again for the same day: nothing more; a month on the next periods
    // (the rent of 13-01, internet, the lease and the cleaning)
    EXPECT_EQ(inkoop.GenereerVasteLasten(QDate(2026, 12, 16).startOfDay()), 0);
    EXPECT_EQ(inkoop.GenereerVasteLasten(QDate(2027, 1, 16).startOfDay()), 4);
    EXPECT_EQ(vasteLasten().size(), 6u);

    IPinService pin = TClientSession::Instance().Pin();
    const auto codes = [&pin] {
        std::map<QString, QString> uit;
        for (const TPinTerminal& t : pin.Terminals())
            uit[t.Code] = t.Naam;
        return uit;
    };
    const std::map<QString, QString> eerst{{u"TRM-4821"_s, u"Balie"_s}, {u"TRM-7730"_s, u"Behandelkamer"_s}};
    EXPECT_EQ(codes(), eerst);
    const std::optional<TPinTerminal> nieuw = pin.KoppelTerminal(u"483920"_s, u"Huisbezoek"_s);
    ASSERT_TRUE(nieuw.has_value());
    std::map<QString, QString> erbij = eerst;
    erbij[nieuw->Code] = u"Huisbezoek"_s;
    EXPECT_EQ(codes(), erbij);
    EXPECT_TRUE(pin.OntkoppelTerminal(u"TRM-7730"_s));
    EXPECT_EQ(codes(), (std::map<QString, QString>{{u"TRM-4821"_s, u"Balie"_s}, {nieuw->Code, u"Huisbezoek"_s}}));
    EXPECT_FALSE(pin.OntkoppelTerminal(u"TRM-7730"_s));

    IMarketingService marketing = TClientSession::Instance().Marketing();
    const auto mailing = [](int id) {
        return TClientSession::Instance().Client().List<TMailing>(u"$filter=Id eq %1"_s.arg(id)).at(0);
    };
    ASSERT_EQ(mailing(1).Status, u"concept"_s);
    marketing.VerstuurMailing(1); // "Voorjaarsactie" to all: 450
    const TMailing weg = mailing(1);
    EXPECT_EQ(weg.Status, u"verzonden"_s);
    EXPECT_EQ(weg.AantalOntvangers, 450);
    EXPECT_EQ(weg.AantalVerzonden, 450);
    EXPECT_EQ(weg.VerzondenOp.value_or(QDateTime()), QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    EXPECT_EQ(Weigering([&] { marketing.VerstuurMailing(1); }), u"Deze mailing is al verstuurd."_s);
    // the diabetes group has nobody to send to
    EXPECT_EQ(Weigering([&] { marketing.VerstuurMailing(2); }), u"Deze mailing heeft geen ontvangers."_s);
    EXPECT_EQ(mailing(2).Status, u"concept"_s);
}

// The users list names the two-step method that signing in asks of each
// user: the app's code of Mila Medewerker, nothing of the others.
TEST_F(ProefIngelogd, TheUsersListSaysWhichTwoStepMethodSigningInAsks)
{
    const struct {
        const char* Naam;
        const char* Wachtwoord;
        const char* Methode; // "" when signing in asks no code
    } gevallen[] = {{"admin", "Proef-admin-1", ""},
                    {"beheer", "Proef-beheer-1", ""},
                    {"medewerker", "Proef-medewerker-1", "app"},
                    {"balie", "Proef-balie-1", ""}};
    IAuthService auth = TClientSession::Instance().Auth();
    std::map<QString, QString> lijst;
    for (const TGebruikerInfo& g : auth.Gebruikers())
        lijst[g.Gebruikersnaam] = g.MfaMethode;
    for (const auto& g : gevallen) {
        const std::optional<TLoginResult> login =
            auth.Login(QString::fromLatin1(g.Naam), QString::fromLatin1(g.Wachtwoord));
        ASSERT_TRUE(login.has_value()) << g.Naam;
        EXPECT_EQ(login->MfaStap.isEmpty() ? QString() : login->MfaMethode, QString::fromLatin1(g.Methode)) << g.Naam;
        ASSERT_TRUE(lijst.count(QString::fromLatin1(g.Naam))) << g.Naam;
        EXPECT_EQ(lijst[QString::fromLatin1(g.Naam)], QString::fromLatin1(g.Methode)) << g.Naam;
    }
}

// A two-step verification reset is set up again at the next sign-in, as the
// users list then shows: nothing after the reset, "email-nw" while the
// mailed code is not yet entered (signing in then sets up again), "email"
// once it is; from then on signing in asks the mailed code.
TEST_F(ProefIngelogd, AResetTwoStepVerificationIsSetUpAgainAtTheNextSignIn)
{
    IAuthService auth = TClientSession::Instance().Auth();
    const auto lijst = [&] {
        for (const TGebruikerInfo& g : auth.Gebruikers())
            if (g.Gebruikersnaam == u"medewerker"_s)
                return std::make_pair(g.Id, g.MfaMethode);
        return std::make_pair(0, u"?"_s);
    };
    const auto login = [&] {
        const std::optional<TLoginResult> r = auth.Login(u"medewerker"_s, u"Proef-medewerker-1"_s);
        return r ? *r : TLoginResult{};
    };
    const auto [mila, methode] = lijst();
    ASSERT_EQ(methode, u"app"_s);
    auth.ResetMfa(mila);
    EXPECT_EQ(lijst().second, QString());

    const struct {
        const char* Code; // "" sets up without entering the code
        const char* Lijst;
    } rondes[] = {{"", "email-nw"}, {"123456", "email"}};
    for (const auto& r : rondes) {
        const TLoginResult stap = login();
        EXPECT_TRUE(stap.Token.isEmpty()) << r.Lijst;
        EXPECT_EQ(stap.MfaStap, u"instellen"_s) << r.Lijst;
        ASSERT_FALSE(stap.MfaTicket.isEmpty()) << r.Lijst;
        const std::optional<TMfaInstelInfo> info =
            auth.LoginMfaInstellen(stap.MfaTicket, u"email"_s, u"mila@voetzorg-deproef.nl"_s);
        ASSERT_TRUE(info.has_value()) << r.Lijst;
        EXPECT_EQ(info->Methode, u"email"_s);
        EXPECT_TRUE(info->Geheim.isEmpty());
        if (*r.Code) {
            const std::optional<TLoginResult> binnen = auth.LoginMfa(stap.MfaTicket, QString::fromLatin1(r.Code), false);
            ASSERT_TRUE(binnen.has_value());
            EXPECT_FALSE(binnen->Token.isEmpty());
        }
        EXPECT_EQ(lijst().second, QString::fromLatin1(r.Lijst));
    }
    const TLoginResult daarna = login();
    EXPECT_EQ(std::make_tuple(daarna.Token, daarna.MfaStap, daarna.MfaMethode),
              std::make_tuple(QString(), u"code"_s, u"email"_s));
    // the others sign in as they did
    EXPECT_FALSE(auth.Login(u"balie"_s, u"Proef-balie-1"_s)->Token.isEmpty());
}

// A sale at the till today is turnover in the journal as it is in the
// figures: Medische pedicure 48,00 exempt, Pedicure basis 39,50 at 21 % and
// Hielbalsem 9,50 at 9 % are one sales post of the invoice's number by the
// signed-in user, debtors 97,00 and turnover 48,00 (8000) and 49,00 (8100);
// the month's revenue grows by the same 97,00, and the ledger stays in
// balance.
TEST_F(ProefIngelogd, ASaleTodayIsTurnoverInTheJournalAndTheFigures)
{
    const QDateTime dec1 = QDate(2026, 12, 1).startOfDay(), dec31 = QDate(2026, 12, 31).startOfDay();
    const auto saldi = [&] { return OpSleutel(TBoekhoudData::Saldi(dec1, dec31), &TSaldoRec::Nummer); };
    const auto inBalans = [](const std::map<QString, TSaldoRec>& s) {
        Currency som;
        for (const auto& [nummer, r] : s)
            som = som + r.EindSaldo;
        return som;
    };
    const std::map<QString, TSaldoRec> voor = saldi();
    EXPECT_EQ(inBalans(voor), Currency());
    const Currency omzetVoor = TKantoorData::OmzetPerMaand(2026)[11].Totaal;

    const int id = TClientSession::Instance().Facturen().MaakFactuur3(
        101, {KassaRegel(u"Medische pedicure"_s, 480000, 0), PedicureBasis(), KassaRegel(u"Hielbalsem"_s, 95000, 9, 202)},
        QString(), QDateTime(), 1, 1);
    const QString nummer = FactuurMet(server, id).value(u"Nummer"_s).toString();
    ASSERT_FALSE(nummer.isEmpty());

    const std::map<QString, TSaldoRec> na = saldi();
    EXPECT_EQ(na.at(u"1300"_s).EindSaldo, voor.at(u"1300"_s).EindSaldo + Currency::VanEenheden(970000));
    EXPECT_EQ(na.at(u"8000"_s).Credit, voor.at(u"8000"_s).Credit + Currency::VanEenheden(480000));
    EXPECT_EQ(na.at(u"8010"_s).Credit, voor.at(u"8010"_s).Credit + Currency::VanEenheden(326400));
    EXPECT_EQ(na.at(u"8100"_s).Credit, voor.at(u"8100"_s).Credit + Currency::VanEenheden(87200));
    EXPECT_EQ(na.at(u"1510"_s).Credit, voor.at(u"1510"_s).Credit + Currency::VanEenheden(68600));
    EXPECT_EQ(na.at(u"1520"_s).Credit, voor.at(u"1520"_s).Credit + Currency::VanEenheden(7800));
    EXPECT_EQ(na.at(u"0500"_s).EindSaldo, voor.at(u"0500"_s).EindSaldo) << "the sale is no equity";
    EXPECT_EQ(inBalans(na), Currency());
    EXPECT_EQ(TKantoorData::OmzetPerMaand(2026)[11].Totaal, omzetVoor + Currency::VanEenheden(970000));

    std::vector<TPostRec> posten;
    for (const TPostRec& p : TBoekhoudData::Posten(QDate(2026, 12, 16).startOfDay(), QDate(2026, 12, 16).startOfDay()))
        if (p.Boekstuk == nummer)
            posten.push_back(p);
    ASSERT_EQ(posten.size(), 1u);
    EXPECT_EQ(posten[0].Bron, TJournaalBron::jbVerkoopfactuur);
    EXPECT_EQ(posten[0].Gebruiker, u"Anna Admin"_s);
    // care exempt; the pedicure 39,50 at 21 % (6,86 VAT) and the balm 9,50 at
    // the article's 9 % (0,78 VAT) without their VAT
    std::vector<std::tuple<QString, Currency, Currency, double>> regels;
    for (const TJRegelRec& r : TBoekhoudData::Regels(posten[0].Id))
        regels.emplace_back(r.Rekening.section(u' ', 0, 0), r.Debet, r.Credit, r.BtwPercentage);
    std::sort(regels.begin(), regels.end());
    EXPECT_EQ(regels, (std::vector<std::tuple<QString, Currency, Currency, double>>{
                          {u"1300"_s, Currency::VanEenheden(970000), Currency(), 0},
                          {u"1510"_s, Currency(), Currency::VanEenheden(68600), 21},
                          {u"1520"_s, Currency(), Currency::VanEenheden(7800), 9},
                          {u"8000"_s, Currency(), Currency::VanEenheden(480000), 0},
                          {u"8010"_s, Currency(), Currency::VanEenheden(326400), 21},
                          {u"8100"_s, Currency(), Currency::VanEenheden(87200), 9}}));
}

// A gift voucher sold at the till is no turnover yet, in the figures as in
// the journal: one sales post of its invoice's number, debtors 25,00 and
// paid in advance 25,00; the turnover and the equity stay as they were.
TEST_F(ProefIngelogd, ASoldGiftVoucherIsInTheJournalAsInTheFigures)
{
    const QDateTime dec1 = QDate(2026, 12, 1).startOfDay(), dec31 = QDate(2026, 12, 31).startOfDay();
    const auto saldi = [&] { return OpSleutel(TBoekhoudData::Saldi(dec1, dec31), &TSaldoRec::Nummer); };
    const std::map<QString, TSaldoRec> voor = saldi();
    const Currency omzetVoor = TKantoorData::OmzetPerMaand(2026)[11].Totaal;
    const QString nummer = VerkoopBon(server);
    ASSERT_FALSE(nummer.isEmpty());

    const std::map<QString, TSaldoRec> na = saldi();
    EXPECT_EQ(TKantoorData::OmzetPerMaand(2026)[11].Totaal, omzetVoor);
    EXPECT_EQ(na.at(u"1300"_s).EindSaldo, voor.at(u"1300"_s).EindSaldo + Currency::VanHeel(25));
    EXPECT_EQ(na.at(u"1450"_s).Credit, voor.at(u"1450"_s).Credit + Currency::VanHeel(25));
    for (const char* omzet : {"8000", "8010", "8100"})
        EXPECT_EQ(na.at(QString::fromLatin1(omzet)).Credit, voor.at(QString::fromLatin1(omzet)).Credit) << omzet;
    EXPECT_EQ(na.at(u"0500"_s).EindSaldo, voor.at(u"0500"_s).EindSaldo) << "the sale is no equity";
    int posten = 0;
    for (const TPostRec& p : TBoekhoudData::Posten(QDate(2026, 12, 16).startOfDay(), QDate(2026, 12, 16).startOfDay()))
        if (p.Boekstuk == nummer) {
            ++posten;
            EXPECT_EQ(p.Bron, TJournaalBron::jbVerkoopfactuur);
        }
    EXPECT_EQ(posten, 1);
}

// What comes in on an invoice is in the journal as its payment: cash into
// the till, a card payment on its way to the bank, a matched transfer out of
// the suspense account its bank transaction booked it in, each against the
// debtors, with the signed-in user; undoing the match takes its post along.
// A credit note is booked as a sale the other way round.
// The journal posts of a day with this voucher number, each with its lines
// as (account number, debit, credit), as the program reads them.
using TLijnen = std::vector<std::tuple<QString, Currency, Currency>>;
std::vector<std::pair<TPostRec, TLijnen>> postenVan(const QString& boekstuk, const QDate& dag)
{
    std::vector<std::pair<TPostRec, TLijnen>> uit;
    for (const TPostRec& p : TBoekhoudData::Posten(dag.startOfDay(), dag.startOfDay()))
        if (p.Boekstuk == boekstuk) {
            TLijnen l;
            for (const TJRegelRec& r : TBoekhoudData::Regels(p.Id))
                l.emplace_back(r.Rekening.section(u' ', 0, 0), r.Debet, r.Credit);
            std::sort(l.begin(), l.end());
            uit.emplace_back(p, l);
        }
    return uit;
}

TEST_F(ProefIngelogd, PaymentsAndCreditNotesAreInTheJournal)
{
    const QDate vandaag(2026, 12, 16);
    const Currency nul, e10 = Currency::VanHeel(10), e2950 = Currency::VanEenheden(295000);
    const int id = TClientSession::Instance().Facturen().MaakFactuur3(101, {PedicureBasis()}, QString(), QDateTime(), 1, 1);
    const QString nummer = FactuurMet(server, id).value(u"Nummer"_s).toString();
    TFactuurData::Betaling(id, e10, TBetaalwijze::bwContant);
    TFactuurData::Betaling(id, e2950, TBetaalwijze::bwPin);
    const auto betaald = postenVan(u"B"_s + nummer, vandaag);
    ASSERT_EQ(betaald.size(), 2u);
    for (const auto& [p, _] : betaald) {
        EXPECT_EQ(p.Bron, TJournaalBron::jbBetaling);
        EXPECT_EQ(p.Gebruiker, u"Anna Admin"_s);
    }
    EXPECT_EQ(betaald[0].first.Omschrijving, u"Betaling factuur %1 (contant)"_s.arg(nummer));
    EXPECT_EQ(betaald[0].second, (TLijnen{{u"1000"_s, e10, nul}, {u"1300"_s, nul, e10}}));
    EXPECT_EQ(betaald[1].first.Omschrijving, u"Betaling factuur %1 (pin)"_s.arg(nummer));
    EXPECT_EQ(betaald[1].second, (TLijnen{{u"1190"_s, e2950, nul}, {u"1300"_s, nul, e2950}}));

    // a client's transfer matched to its invoice, and the match undone
    std::optional<TTransactieRec> overboeking;
    for (const TTransactieRec& t : AlleTransacties())
        if (!overboeking && t.Omschrijving.startsWith(u"Factuur "_s) && t.Bedrag.Eenheden() > 0 && t.Koppeling.isEmpty())
            overboeking = t;
    ASSERT_TRUE(overboeking);
    const QString genoemd = overboeking->Omschrijving.mid(8);
    const int factuur = FactuurMetNummer(server, genoemd).value(u"Id"_s).toInt();
    TBankData::KoppelMeerdere(overboeking->Id, {{u"factuur"_s, factuur, overboeking->Bedrag}});
    const auto gekoppeld = postenVan(u"B"_s + genoemd, overboeking->Boekdatum.date());
    ASSERT_EQ(gekoppeld.size(), 1u);
    EXPECT_EQ(gekoppeld[0].first.Omschrijving, u"Betaling factuur %1 (overschrijving)"_s.arg(genoemd));
    EXPECT_EQ(gekoppeld[0].second, (TLijnen{{u"1300"_s, nul, overboeking->Bedrag}, {u"1800"_s, overboeking->Bedrag, nul}}));
    TBankData::Ontkoppel(overboeking->Id);
    EXPECT_TRUE(postenVan(u"B"_s + genoemd, overboeking->Boekdatum.date()).empty());

    // the credit of the sale: debtors 39,50 less, the turnover back
    TFactuurData::Crediteer(id);
    QString credit;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (f.value(u"Opmerking"_s).toString() == u"Creditering "_s + nummer)
            credit = f.value(u"Nummer"_s).toString();
    const auto gecrediteerd = postenVan(credit, vandaag);
    ASSERT_EQ(gecrediteerd.size(), 1u);
    EXPECT_EQ(gecrediteerd[0].first.Bron, TJournaalBron::jbVerkoopfactuur);
    EXPECT_EQ(gecrediteerd[0].first.Omschrijving, u"Creditfactuur "_s + credit);
    Currency debiteuren, omzet;
    for (const auto& [rekening, debet, creditBedrag] : gecrediteerd[0].second) {
        if (rekening == u"1300"_s)
            debiteuren = debiteuren + creditBedrag - debet;
        else
            omzet = omzet + debet - creditBedrag;
    }
    EXPECT_EQ(debiteuren, Currency::VanEenheden(395000));
    EXPECT_EQ(omzet, Currency::VanEenheden(395000)) << "in balance";
}

// A purchase invoice is in the journal as the program books it: its costs
// and input VAT against the creditors once booked, and in the VAT return of
// its quarter; paid by hand, its payment out of the till or against the
// suspense account its bank debit will clear; back to concept, out again.
// Its bank debit matched pays it from the bank; undone, the debit is a
// question again.
TEST_F(ProefIngelogd, APurchaseInvoiceIsInTheJournalAsItIsBookedPaidAndMatched)
{
    const QDate vandaag(2026, 12, 16);
    const QDateTime van = QDate(2026, 1, 1).startOfDay(), tot = QDate(2026, 12, 31).startOfDay();
    const auto saldo = [&](const char* nummer) {
        for (const TSaldoRec& r : TBoekhoudData::Saldi(van, tot))
            if (r.Nummer == QString::fromLatin1(nummer))
                return r.EindSaldo;
        return Currency::VanHeel(-999999);
    };
    // the concepts dated this quarter, with their lines' cents
    struct TConcept {
        int Id;
        QString Nummer;
        QDate Datum;
        qint64 Excl = 0, Btw = 0;
    };
    std::vector<TConcept> concepten;
    for (const QJsonObject& f : server.Entiteiten(u"InkoopFactuur"_s)) {
        const QDate d = QDate::fromString(f.value(u"Factuurdatum"_s).toString().left(10), Qt::ISODate);
        if (f.value(u"Status"_s).toString() == u"ikConcept"_s && !f.value(u"Factuurnummer"_s).toString().isEmpty() &&
            d >= QDate(2026, 10, 1) && d <= vandaag)
            concepten.push_back({f.value(u"Id"_s).toInt(), f.value(u"Factuurnummer"_s).toString(), d});
    }
    ASSERT_GE(concepten.size(), 2u);
    for (TConcept& c : concepten)
        for (const QJsonObject& r : server.Entiteiten(u"InkoopFactuurRegel"_s))
            if (RefId(r, u"Factuur@xdata.ref"_s) == c.Id) {
                c.Excl += Centen(r.value(u"BedragExclBtw"_s));
                c.Btw += Centen(r.value(u"BtwBedrag"_s));
            }
    const TConcept& a = concepten[0];
    const TConcept& b = concepten[1];
    const auto euro = [](qint64 centen) { return Currency::VanEenheden(centen * 100); };
    const Currency nul, crediteuren = saldo("1600"), voorbelasting = saldo("1500");
    const auto aangifte = [] {
        const TBtwAangifteInfo i = TKantoorData::BtwAangifte(QDate(2026, 10, 1).startOfDay(), QDate(2026, 12, 31).startOfDay());
        return i.VoorbelastingBelast + i.VoorbelastingVrijgesteld + i.VoorbelastingGemengd;
    };
    const Currency inAangifte = aangifte();

    TInkoopData::Boek(a.Id);
    const auto geboekt = postenVan(u"I-"_s + a.Nummer, a.Datum);
    ASSERT_EQ(geboekt.size(), 1u);
    EXPECT_EQ(geboekt[0].first.Bron, TJournaalBron::jbInkoopfactuur);
    EXPECT_EQ(geboekt[0].first.Gebruiker, u"Anna Admin"_s);
    Currency kosten, btw, tegen;
    for (const auto& [rekening, debet, credit] : geboekt[0].second) {
        if (rekening == u"1500"_s)
            btw = btw + debet - credit;
        else if (rekening == u"1600"_s)
            tegen = tegen + credit - debet;
        else
            kosten = kosten + debet - credit;
    }
    EXPECT_EQ(kosten, euro(a.Excl));
    EXPECT_EQ(btw, euro(a.Btw));
    EXPECT_EQ(tegen, euro(a.Excl + a.Btw));
    EXPECT_EQ(saldo("1600"), crediteuren - euro(a.Excl + a.Btw));
    EXPECT_EQ(saldo("1500"), voorbelasting + euro(a.Btw));
    EXPECT_EQ(aangifte(), inAangifte + euro(a.Btw));

    // paid at the card terminal today: the bank's debit is still to come
    TInkoopData::Betaald(a.Id, vandaag, u"pin"_s);
    const auto pin = postenVan(u"IB-"_s + a.Nummer, vandaag);
    ASSERT_EQ(pin.size(), 1u);
    EXPECT_EQ(pin[0].first.Bron, TJournaalBron::jbInkoopbetaling);
    EXPECT_EQ(pin[0].second, (TLijnen{{u"1600"_s, euro(a.Excl + a.Btw), nul}, {u"1800"_s, nul, euro(a.Excl + a.Btw)}}));
    EXPECT_EQ(saldo("1600"), crediteuren);

    // booked and taken back: nothing of it is left
    TInkoopData::Boek(b.Id);
    ASSERT_EQ(postenVan(u"I-"_s + b.Nummer, b.Datum).size(), 1u);
    TInkoopData::TerugNaarConcept(b.Id);
    EXPECT_TRUE(postenVan(u"I-"_s + b.Nummer, b.Datum).empty());
    EXPECT_EQ(saldo("1600"), crediteuren);
    EXPECT_EQ(aangifte(), inAangifte + euro(a.Btw));

    // a booked invoice's debit matched, and undone
    std::optional<TTransactieRec> debet;
    for (const TTransactieRec& t : AlleTransacties())
        if (!debet && t.Omschrijving.startsWith(u"Factuur "_s) && t.Bedrag < Currency() && t.Koppeling.isEmpty())
            debet = t;
    ASSERT_TRUE(debet);
    int factuur = 0;
    for (const QJsonObject& f : server.Entiteiten(u"InkoopFactuur"_s))
        if (f.value(u"Factuurnummer"_s).toString() == debet->Omschrijving.mid(8))
            factuur = f.value(u"Id"_s).toInt();
    ASSERT_NE(factuur, 0);
    const QString stuk = u"BA%1"_s.arg(debet->Id, 4, 10, QLatin1Char('0'));
    const Currency bedrag = Currency() - debet->Bedrag;
    const auto bankpost = [&] {
        const auto p = postenVan(stuk, debet->Boekdatum.date());
        return p.size() == 1 ? p[0].second : TLijnen();
    };
    EXPECT_EQ(bankpost(), (TLijnen{{u"1100"_s, nul, bedrag}, {u"1800"_s, bedrag, nul}}));
    const Currency voorKoppelen = saldo("1600");
    TBankData::KoppelMeerdere(debet->Id, {{u"inkoop"_s, factuur, bedrag}});
    EXPECT_EQ(bankpost(), (TLijnen{{u"1100"_s, nul, bedrag}, {u"1600"_s, bedrag, nul}}));
    EXPECT_EQ(saldo("1600"), voorKoppelen + bedrag);
    TBankData::Ontkoppel(debet->Id);
    EXPECT_EQ(bankpost(), (TLijnen{{u"1100"_s, nul, bedrag}, {u"1800"_s, bedrag, nul}}));
    EXPECT_EQ(saldo("1600"), voorKoppelen);
}

// Processing the journal books what its sources are still to book and
// skips what they booked: at the start nothing is missing; a sale's post
// removed by hand is booked again, once. Booking a month again makes its
// automatic posts anew and leaves every balance as it was. The ledger card
// runs in date order to the account's balance, and the audit file counts
// the period's posts and lines as they are.
TEST_F(ProefIngelogd, ProcessingTheJournalBooksWhatIsMissingOnce)
{
    const QDateTime van = QDate(2026, 1, 1).startOfDay(), tot = QDate(2026, 12, 31).startOfDay();
    // the posts a source booked: all but the opening balance, the pro-rata
    // correction and the memorial entries of the depreciation
    const auto automatisch = [&](const QDate& vanaf, const QDate& totEn) {
        int n = 0;
        for (const QJsonObject& p : server.Entiteiten(u"Journaalpost"_s)) {
            const QDate d = QDate::fromString(p.value(u"Datum"_s).toString().left(10), Qt::ISODate);
            const QString bron = p.value(u"Bron"_s).toString();
            n += d >= vanaf && d <= totEn && bron != u"jbBeginbalans"_s && bron != u"jbProRata"_s &&
                 !p.value(u"Boekstuk"_s).toString().startsWith(u"MEM"_s);
        }
        return n;
    };
    const auto saldi = [&] {
        std::map<QString, Currency> uit;
        for (const TSaldoRec& r : TBoekhoudData::Saldi(van, tot))
            uit[r.Nummer] = r.EindSaldo;
        return uit;
    };
    const int allemaal = automatisch(van.date(), tot.date());
    ASSERT_GT(allemaal, 100);
    EXPECT_EQ(TBoekhoudData::Bijwerken(van, tot), u"0 boekingen gemaakt, 0 verwijderd, %1 overgeslagen."_s.arg(allemaal));
    const std::map<QString, Currency> voor = saldi();

    const auto verkoop = postenVan(u"2026-0118"_s, QDate(2026, 12, 15));
    ASSERT_EQ(verkoop.size(), 1u);
    TBoekhoudData::VerwijderPost(verkoop[0].first.Id);
    EXPECT_NE(saldi(), voor);
    EXPECT_EQ(TBoekhoudData::Bijwerken(van, tot), u"1 boekingen gemaakt, 0 verwijderd, %1 overgeslagen."_s.arg(allemaal - 1));
    const auto weer = postenVan(u"2026-0118"_s, QDate(2026, 12, 15));
    ASSERT_EQ(weer.size(), 1u);
    EXPECT_EQ(weer[0].second, verkoop[0].second);
    EXPECT_EQ(saldi(), voor);
    EXPECT_EQ(TBoekhoudData::Bijwerken(van, tot), u"0 boekingen gemaakt, 0 verwijderd, %1 overgeslagen."_s.arg(allemaal));

    const int december = automatisch(QDate(2026, 12, 1), QDate(2026, 12, 31));
    ASSERT_GT(december, 10);
    EXPECT_EQ(TBoekhoudData::Herboeken(QDate(2026, 12, 1).startOfDay(), tot),
              u"%1 boekingen gemaakt, %1 verwijderd, 0 overgeslagen."_s.arg(december));
    EXPECT_EQ(saldi(), voor);
    EXPECT_EQ(automatisch(van.date(), tot.date()), allemaal);

    // the cash account's card: day after day, its running balance its balance
    const std::vector<TMutatieRec> kaart = TBoekhoudData::Mutaties(10, van, tot);
    ASSERT_GT(kaart.size(), 20u);
    Currency loop;
    for (size_t i = 0; i < kaart.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(kaart[i - 1].Datum, kaart[i].Datum) << i;
        }
        loop = loop + kaart[i].Debet - kaart[i].Credit;
        EXPECT_EQ(kaart[i].Saldo, loop) << i;
    }
    EXPECT_EQ(loop, voor.at(u"1000"_s));

    // the audit file of the year
    int posten = 0, regels = 0;
    qint64 debet = 0, credit = 0;
    std::set<int> inJaar;
    for (const QJsonObject& p : server.Entiteiten(u"Journaalpost"_s))
        if (p.value(u"Datum"_s).toString().startsWith(u"2026"_s)) {
            ++posten;
            inJaar.insert(p.value(u"Id"_s).toInt());
        }
    for (const QJsonObject& r : server.Entiteiten(u"JournaalRegel"_s))
        if (inJaar.count(RefId(r, u"Journaalpost@xdata.ref"_s))) {
            ++regels;
            debet += Centen(r.value(u"Debet"_s));
            credit += Centen(r.value(u"Credit"_s));
        }
    EXPECT_EQ(debet, credit);
    QString melding;
    const QString xml = TBoekhoudData::Auditfile(van, tot, melding);
    EXPECT_TRUE(melding.startsWith(u"%1 boekingen, %2 regels, "_s.arg(posten).arg(regels))) << melding.toStdString();
    const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
    EXPECT_TRUE(melding.contains(u"Totaal debet %1, credit %1"_s.arg(nl.toString(debet / 100.0, 'f', 2))))
        << melding.toStdString();
    for (const QJsonObject& r : server.Entiteiten(u"Grootboekrekening"_s))
        EXPECT_TRUE(xml.contains(u"<accID>"_s + r.value(u"Nummer"_s).toString() + u"</accID>"_s))
            << r.value(u"Nummer"_s).toString().toStdString();
    // the posts and lines it counts are in it, and its relations are the
    // clients of the year's invoices and the suppliers of its booked ones
    EXPECT_EQ(xml.count(u"<transaction>"_s), posten);
    EXPECT_EQ(xml.count(u"<trLine>"_s), regels);
    EXPECT_TRUE(xml.contains(u"<linesCount>%1</linesCount>"_s.arg(regels)));
    std::set<QString> relaties;
    for (const QJsonObject& f : server.Entiteiten(u"Factuur"_s))
        if (f.value(u"Datum"_s).toString().startsWith(u"2026"_s) && KlantVan(f) > 0)
            relaties.insert(u"K%1"_s.arg(KlantVan(f)));
    bool eenConcept = false;
    for (const QJsonObject& f : server.Entiteiten(u"InkoopFactuur"_s)) {
        const QString status = f.value(u"Status"_s).toString();
        if (f.value(u"Factuurdatum"_s).toString().startsWith(u"2026"_s) && (status == u"ikGeboekt"_s || status == u"ikBetaald"_s))
            relaties.insert(u"L"_s + f.value(u"LeverancierNaam"_s).toString());
        eenConcept = eenConcept || status == u"ikConcept"_s;
    }
    EXPECT_TRUE(eenConcept) << "a concept whose supplier is no relation";
    EXPECT_TRUE(melding.contains(u" regels, %1 relaties"_s.arg(relaties.size()))) << melding.toStdString();
}

// The care-mail status follows the mailbox: three unread messages (1, 2 and
// 7) fetched four minutes ago; a message opened is read, once, and fetching
// the mail is its new last fetch.
TEST_F(ProefIngelogd, TheCareMailStatusFollowsWhatIsReadAndFetched)
{
    const auto status = [] {
        const TZmStatus s = TZorgMailData::Status();
        return std::make_pair(s.Ongelezen, s.LaatsteOphaal);
    };
    EXPECT_EQ(status(), std::make_pair(3, u"16-12-2026 09:56"_s));
    TZorgMailData::Bericht(2);
    EXPECT_EQ(status(), std::make_pair(2, u"16-12-2026 09:56"_s));
    TZorgMailData::Bericht(2);
    TZorgMailData::Bericht(3); // already read
    EXPECT_EQ(status(), std::make_pair(2, u"16-12-2026 09:56"_s));
    for (const TZmBericht& b : TZorgMailData::Berichten(true, QString()))
        if (b.Id == 2) {
            EXPECT_TRUE(b.Gelezen);
        }
    klok.Zet(QDateTime(QDate(2026, 12, 16), QTime(10, 25)));
    EXPECT_EQ(TZorgMailData::Ophalen(), u"Geen nieuwe berichten."_s);
    EXPECT_EQ(status(), std::make_pair(2, u"16-12-2026 10:25"_s));
}

// A staff member's hours are one: the master data's working hours are the
// roster's fixed week (Anna Admin works Wednesdays 09:00 to 17:00, Bo Balie
// never on Wednesday, Sanne de Wit on Friday mornings), a change in the
// master data is the roster's next week, and a fixed day set in the roster
// is the master data's.
TEST_F(ProefIngelogd, TheRosterAndTheMasterDataKeepOneWorkingWeek)
{
    const QDateTime maandag = QDate(2026, 12, 21).startOfDay(); // a week without deviations
    const auto rooster = [&](int mw, int dag) {
        const std::vector<TRoosterDag> week = TPraktijkData::WeekRooster(maandag, mw);
        return week.size() == 7 ? week[size_t(dag - 1)].Werk : u"?"_s;
    };
    const auto stam = [](int mw, int dag) {
        for (const TWerktijd& w : TClientSession::Instance().Client().List<TWerktijd>())
            if (w.Medewerker.Id() == mw && w.DagVanWeek == dag)
                return w.Werkt ? w.StartTijd + u'-' + w.EindTijd : QString();
        return u"?"_s;
    };
    const struct {
        int Mw, Dag;
        const char *Werk, *Stam; // "" off
    } gevallen[] = {{1, 3, "09:00-12:30;13:00-17:00", "09:00-17:00"}, {1, 1, "09:00-12:30;13:00-17:00", "09:00-17:00"},
                    {2, 3, "09:00-12:30;13:00-17:00", "09:00-17:00"}, {4, 3, "", ""},
                    {4, 4, "09:00-12:30;13:00-17:00", "09:00-17:00"}, {5, 5, "08:30-12:30", "08:30-12:30"},
                    {3, 6, "", ""},                                   {5, 7, "", ""}};
    for (const auto& g : gevallen) {
        EXPECT_EQ(rooster(g.Mw, g.Dag), QString::fromLatin1(g.Werk)) << g.Mw << " dag " << g.Dag;
        EXPECT_EQ(stam(g.Mw, g.Dag), QString::fromLatin1(g.Stam)) << g.Mw << " dag " << g.Dag;
    }

    // the master data's week of Anna saved as its screen saves it, with
    // Wednesday from 10:00 to 15:00: the roster's lunch stays inside it
    auto& client = TClientSession::Instance().Client();
    for (TWerktijd w : client.List<TWerktijd>())
        if (w.Medewerker.Id() == 1 && w.DagVanWeek == 3) {
            client.Delete(w);
            TWerktijd nieuw;
            nieuw.Medewerker = w.Medewerker;
            nieuw.DagVanWeek = 3;
            nieuw.Werkt = true;
            nieuw.StartTijd = u"10:00"_s;
            nieuw.EindTijd = u"15:00"_s;
            client.Post(nieuw);
        }
    EXPECT_EQ(rooster(1, 3), u"10:00-12:30;13:00-15:00"_s);
    EXPECT_EQ(stam(1, 3), u"10:00-15:00"_s);

    // Bram's Tuesday set as his fixed day in the roster
    TPraktijkData::ZetRooster(2, QDate(2026, 12, 22).startOfDay(), u"08:00-12:00;12:30-16:00"_s, QString(),
                              u"12:00-12:30"_s, QString(), true);
    EXPECT_EQ(stam(2, 2), u"08:00-16:00"_s);
    EXPECT_EQ(rooster(2, 2), u"08:00-12:00;12:30-16:00"_s);
    TPraktijkData::ZetRooster(2, QDate(2026, 12, 24).startOfDay(), QString(), QString(), QString(), QString(), true);
    EXPECT_EQ(stam(2, 4), QString());
    EXPECT_EQ(rooster(2, 4), QString());
}

// The online bookings' overview is their appointments as they stand now:
// one moved shows the new start; one the practice cancels in the agenda is
// cancelled by the practice, its paid deposit to be paid back; one not
// shown up says so.
TEST_F(ProefIngelogd, TheOnlineBookingsFollowWhatTheAgendaDoesWithTheirAppointments)
{
    const QDateTime jaarBegin = QDate(2026, 1, 1).startOfDay(), vandaag = QDate(2026, 12, 16).startOfDay();
    const auto boekingen = [&] { return OpSleutel(TPraktijkData::OnlineBoekingen(jaarBegin, vandaag), &TOnlineBoeking::Id); };
    const std::map<int, TOnlineBoeking> eerst = boekingen();
    // bookings still standing: one paid of an appointment to come, and another
    std::vector<TOnlineBoeking> lopend;
    for (const auto& [id, b] : eerst)
        if (b.Status == u"betaald" || b.Status == u"geboekt" || b.Status == u"verrekend")
            lopend.push_back(b);
    const auto betaald = std::find_if(lopend.begin(), lopend.end(), [](const TOnlineBoeking& b) {
        return b.Status == u"betaald" && b.Bedrag > Currency() && b.AfspraakStart > Klok::Nu();
    });
    ASSERT_NE(betaald, lopend.end());
    const auto geboekt = std::find_if(lopend.begin(), lopend.end(), [&](const TOnlineBoeking& b) {
        return b.Id != betaald->Id && b.AfspraakId != betaald->AfspraakId;
    });
    ASSERT_NE(geboekt, lopend.end());
    IAgendaService agenda = TClientSession::Instance().Agenda();
    const QDateTime later = betaald->AfspraakStart.addDays(7);
    agenda.VerplaatsAfspraak(betaald->AfspraakId, later);
    EXPECT_EQ(boekingen().at(betaald->Id).AfspraakStart, later);
    agenda.WijzigStatus(betaald->AfspraakId, u"asGeannuleerd"_s);
    agenda.WijzigStatus(geboekt->AfspraakId, u"asNoShow"_s);
    const std::map<int, TOnlineBoeking> na = boekingen();
    const TOnlineBoeking& terug = na.at(betaald->Id);
    EXPECT_EQ(std::make_tuple(terug.Status, terug.StatusTekst, terug.GeannuleerdDoor),
              std::make_tuple(u"terugbetalen"_s, u"Terug te betalen"_s, u"praktijk"_s));
    const TOnlineBoeking& weg = na.at(geboekt->Id);
    EXPECT_EQ(std::make_tuple(weg.Status, weg.StatusTekst), std::make_tuple(u"noshow"_s, u"Niet verschenen"_s));
    // the others stand as they stood
    for (const auto& [id, b] : eerst)
        if (id != betaald->Id && id != geboekt->Id) {
            EXPECT_EQ(na.at(id).Status, b.Status) << id;
        }
}

} // namespace
