// The financial reports on the fake server: the tabs filled from the
// balances, the check box without a request, the ledger card and its
// double-click rules, and a failed load.

#include "BoekSchermProef.h"
#include "NepServer.h"
#include "TestJson.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxBoekhouding.h"
#include "uKlok.h"
#include "uKvlRapport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <algorithm>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The financial reports on five balances that add up: 1000 - 400 - 900 + 300 = 0, with debit
// positive and credit negative. From these follow a profit of 900 - 300 = 600 and a balance sheet
// of 1000 on both sides (400 + 600), the figures the tests look for.
class Financieel : public TBoekSchermProef<TFmxFinancieel> {
protected:
    void SetUp() override
    {
        Begin();
        // The list behind the account choice of the ledger card. Cash comes first and is therefore
        // the account a load starts with. Bank and Huur appear only in the balances.
        server.ZetEntiteiten(QStringLiteral("Grootboekrekening"),
                             {J(R"J({"Id":10,"Nummer":"1000","Naam":"Kas","Soort":"rsActiva"})J"),
                              J(R"J({"Id":16,"Nummer":"1600","Naam":"Crediteuren","Soort":"rsPassiva"})J"),
                              J(R"J({"Id":80,"Nummer":"8000","Naam":"Omzet","Soort":"rsOmzet"})J")});
        // Bank has nothing but zeros: it is the account the check box has to bring in. Signs
        // follow the books, so creditors and turnover end negative here while the reports show
        // them as positive amounts.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("grootboek/Saldi"),
                        TNepAntwoord::Json(200, R"J({"value":[
            {"RekeningId":10,"Nummer":"1000","Naam":"Kas","Soort":"activa","BeginSaldo":0,"Debet":1000,"Credit":0,"EindSaldo":1000},
            {"RekeningId":11,"Nummer":"1100","Naam":"Bank","Soort":"activa","BeginSaldo":0,"Debet":0,"Credit":0,"EindSaldo":0},
            {"RekeningId":16,"Nummer":"1600","Naam":"Crediteuren","Soort":"passiva","BeginSaldo":0,"Debet":0,"Credit":400,"EindSaldo":-400},
            {"RekeningId":80,"Nummer":"8000","Naam":"Omzet","Soort":"omzet","BeginSaldo":0,"Debet":0,"Credit":900,"EindSaldo":-900},
            {"RekeningId":40,"Nummer":"4100","Naam":"Huur","Soort":"kosten","BeginSaldo":0,"Debet":300,"Credit":0,"EindSaldo":300}]})J"));
        // The voucher number is made from the account asked for, 10 giving K10 and 16 giving K16.
        // A card that shows the lines of the wrong account can be told by that text.
        server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/Mutaties"), [](const TOpgenomenVerzoek& v) {
            const QByteArray id = v.QueryWaarde(QStringLiteral("RekeningId")).toUtf8();
            return TNepAntwoord::Json(200, R"J({"value":[{"JournaalpostId":7,"Datum":"2027-01-04T00:00:00",)J"
                                           R"J("Boekstuk":"K)J" + id + R"J(","Omschrijving":"Storting","Bron":"memoriaal",)J"
                                           R"J("Debet":0,"Credit":75,"Saldo":-75}]})J");
        });
        ToonScherm();
    }
    // Double-clicks the row with this id through the view itself, so that the screen's own
    // handling of the mouse is tested. Rows that are not accounts have ids as well: -1 for the
    // result, high numbers for headings and totals.
    void DubbelKlik(TKvlGrid* g, int id)
    {
        // The id is looked up in the proxy, the order as shown; a row of the underlying model
        // could lie elsewhere once the grid sorts or filters. The assertion leaves only this
        // helper, not the test that called it.
        const int r = g->ProxyRijVan(id);
        ASSERT_GE(r, 0) << id;
        const QRect vak = g->Grid()->visualRect(g->Proxy()->index(r, 1));
        QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, vak.center());
        QTest::mouseDClick(g->Grid()->viewport(), Qt::LeftButton, {}, vak.center());
    }

    // Any day in 2027 would do for the tests here: the reports start on the whole calendar year,
    // which is why the balance sheet is dated 31-12-2027.
    TVasteKlok klok{QDateTime(QDate(2027, 4, 9), QTime(11, 0))};
};

TEST_F(Financieel, TabsFromTheBalancesAndTheCheckBoxWithoutRequest)
{
    scherm->Laad();
    // The ledger card is filled last in a load, for the first account in the list, so the last
    // request shows both the order and the account.
    const auto v = server.Laatste();
    EXPECT_TRUE(v.Pad.endsWith(QStringLiteral("grootboek/Mutaties")));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("RekeningId")), QStringLiteral("10"));
    // The result has a row of its own among the liabilities. Without it the sheet would show 1000
    // against 400.
    EXPECT_EQ(Kolom(scherm->GBalans(), 1),
              (QStringList{QStringLiteral("ACTIVA (BEZITTINGEN)"), QStringLiteral("Kas"), QStringLiteral("Totaal activa"),
                           QString(), QStringLiteral("PASSIVA (EIGEN VERMOGEN EN SCHULDEN)"),
                           QStringLiteral("Crediteuren"), QStringLiteral("Resultaat (winst/verlies t/m einddatum)"),
                           QStringLiteral("Totaal passiva")}));
    // The total of the liabilities: creditors 400 plus the profit of 600, equal to the total of
    // the assets.
    EXPECT_EQ(Kolom(scherm->GBalans(), 2).last(), U8("€ 1.000,00"));
    EXPECT_EQ(scherm->GBalans()->InfoLabel()->text(),
              QStringLiteral("Balans per 31-12-2027. Dubbelklik op een rekening = grootboekkaart."));
    // Turnover 900 less rent 300.
    EXPECT_EQ(Kolom(scherm->GWV(), 2).last(), U8("€ 600,00"));
    // Trial balance: Bank has nothing and stays out; credit balances on the right.
    EXPECT_EQ(Kolom(scherm->GProef(), 0), (QStringList{QStringLiteral("1000"), QStringLiteral("1600"),
                                                        QStringLiteral("8000"), QStringLiteral("4100")}));
    // The column for credit end balances: a debit balance such as Cash leaves it empty instead of
    // showing a negative amount.
    EXPECT_EQ(Kolom(scherm->GProef(), 7), (QStringList{QString(), U8("€ 400,00"), U8("€ 900,00"), QString()}));
    EXPECT_EQ(Kolom(scherm->GKaart(), 1), QStringList{QStringLiteral("K10")});
    EXPECT_EQ(Kolom(scherm->GKaart(), 5), QStringList{U8("€ 75,00")});

    // The balances already hold the accounts without movement, so ticking the box is a matter of
    // showing them. The count is compared after the click.
    const size_t voor = server.Aantal();
    // Clicks near the left edge, on the box itself. A check box reacts only on its box and its
    // text, and the middle of a wide one may lie beyond both.
    QTest::mouseClick(scherm->VkNul(), Qt::LeftButton, {}, QPoint(5, scherm->VkNul()->height() / 2));
    EXPECT_TRUE(scherm->VkNul()->isChecked());
    EXPECT_TRUE(Kolom(scherm->GBalans(), 1).contains(QStringLiteral("Bank")));
    EXPECT_TRUE(Kolom(scherm->GProef(), 1).contains(QStringLiteral("Bank")));
    EXPECT_EQ(server.Aantal(), voor);
    EXPECT_TRUE(dialogen.isEmpty());
}

TEST_F(Financieel, DoubleClickOpensTheCardOnlyForAccounts)
{
    scherm->Laad();
    DubbelKlik(scherm->GBalans(), 900000002); // a total
    DubbelKlik(scherm->GBalans(), -1);        // the result
    // Still on the balance sheet: neither the total nor the result has a ledger card behind it.
    EXPECT_EQ(scherm->Tabs()->currentIndex(), 0);
    // An account row does three things at once: the card's tab comes forward, the account is
    // chosen in the list and its lines are fetched.
    DubbelKlik(scherm->GBalans(), 16);
    EXPECT_EQ(scherm->Tabs()->currentIndex(), 3);
    EXPECT_EQ(scherm->CbRekening()->currentText(), QStringLiteral("1600  Crediteuren"));
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("RekeningId")), QStringLiteral("16"));
    EXPECT_EQ(Kolom(scherm->GKaart(), 1), QStringList{QStringLiteral("K16")});
    // A reload starts the card at the first account again.
    scherm->Laad();
    // The account opened by double-click is not remembered; the choice goes back to Cash.
    EXPECT_EQ(scherm->CbRekening()->currentIndex(), 0);
}

TEST_F(Financieel, FailedBalancesLeaveOnlyTheFixedRows)
{
    // Takes the place of the good answer from SetUp for the same path; the other routes go on
    // working.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("grootboek/Saldi"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Periode is afgesloten")));
    scherm->Laad();
    ASSERT_EQ(dialogen.size(), 1);
    EXPECT_TRUE(dialogen[0].startsWith(QStringLiteral("Saldi ophalen mislukt: ")));
    EXPECT_TRUE(dialogen[0].contains(QStringLiteral("Periode is afgesloten")));
    // The full sheet has eight rows. Without its two accounts, Cash and creditors, six are left:
    // two headings, the blank row, the result and two totals, the last three at zero.
    EXPECT_EQ(Kolom(scherm->GBalans(), 2), (QStringList{QString(), U8("€ 0,00"), QString(), QString(), U8("€ 0,00"),
                                                         U8("€ 0,00")}));
    // The trial balance has no fixed rows, so nothing remains of it.
    EXPECT_EQ(scherm->GProef()->Model()->rowCount(), 0);
}

} // namespace

namespace {

// Range is no concern of this function: 150 and -5 come back as typed, while text and "7,5" give
// 0. ProRataInvoer, used by the VAT return, turns the first two into 0 as well. The file name
// takes both dates as year, month, day without separators.
TEST(FinancieelRegels, ManualProRataAsTypedAndTheAuditFileName)
{
    const struct {
        const char* Tekst;
        int Waarde;
    } gevallen[] = {{"", 0}, {"abc", 0}, {"75", 75}, {" 80 ", 80}, {"150", 150}, {"-5", -5}, {"7,5", 0}};
    for (const auto& g : gevallen)
        EXPECT_EQ(HandmatigProRata(QString::fromUtf8(g.Tekst)), g.Waarde) << g.Tekst;
    EXPECT_EQ(AuditfileNaam(QDate(2027, 1, 1), QDate(2027, 3, 31)), QStringLiteral("Auditfile_20270101_20270331.xaf"));
}

// Adds the pro-rata tab and the audit file to the reports. Each of its routes answers with a
// member (proRata, boek, audit), which a test may replace between two presses, and handmatig keeps
// the percentage of every calculation in the order asked.
class FinancieelProRata : public Financieel {
protected:
    void SetUp() override
    {
        // The base brings up the server and the screen, and has to come first. The routes added
        // after it are still in time, as the tests call Laad themselves.
        Financieel::SetUp();
        server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/ProRata"), [this](const TOpgenomenVerzoek& v) {
            // Written down before answering, so a calculation that fails is recorded as well.
            handmatig << v.QueryWaarde(QStringLiteral("HandmatigPercentage"));
            return proRata;
        });
        server.Route(QStringLiteral("POST"), QStringLiteral("grootboek/BoekProRata"), [this](const TOpgenomenVerzoek&) {
            return boek;
        });
        server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/Auditfile"), [this](const TOpgenomenVerzoek&) {
            return audit;
        });
        // Stands in for the file dialog: the question is kept for checking and the path in bestand
        // is the answer. The previous hook is saved because this one is global and points into the
        // fixture.
        vorigBestand = KvlZetBestandHaak([this](const KvlBestandVraag& v) {
            vragen.push_back(v);
            return bestand;
        });
    }
    void TearDown() override
    {
        // Put back before the fixture is gone; a later file question would otherwise call a lambda
        // whose object no longer exists.
        KvlZetBestandHaak(vorigBestand);
        Financieel::TearDown();
    }
    void Klik(const QString& tekst) { KlikWaarOok(tekst); }
    QStringList handmatig;
    // The figures hang together: 63% is deductible, so 37% of the general input tax of 200 is not,
    // which is 74. Of that 20 has been corrected before, leaving 54 to book.
    TNepAntwoord proRata = TNepAntwoord::Json(
        200, R"J({"OmzetVrijgesteld":10000,"OmzetBelast":1000.5,"PercentageBerekend":10,"PercentageGebruikt":63,)J"
             R"J("VoorbelastingBelast":50,"VoorbelastingAlgemeen":200,"NietAftrekbaar":74,"ReedsGecorrigeerd":20,)J"
             R"J("TeBoeken":54,"VerschuldigdeBtw":210.1,"TeBetalen":-33.9})J");
    // The quotes are part of the reply: it is a JSON string, and the dialog shows it without them.
    TNepAntwoord boek = TNepAntwoord::Waarde(R"("Correctie geboekt: 54,00")");
    // The é is escaped for JSON inside a raw string, so it is the client that decodes it. The file
    // test then looks for its two UTF-8 bytes.
    TNepAntwoord audit = TNepAntwoord::Json(
        200, R"J({"Xml":"<?xml version=\"1.0\" encoding=\"UTF-8\"?><auditfile>Caf\u00e9</auditfile>","Meldingen":"",)J"
             R"J("AantalBoekingen":80,"AantalRegels":240,"AantalRelaties":12,"TotaalDebet":12345.5,)J"
             R"J("TotaalCredit":12345.5,"BeginDebet":1000,"BeginCredit":1000})J");
    QString bestand;
    std::vector<KvlBestandVraag> vragen;
    KvlBestandHaak vorigBestand;
};

TEST_F(FinancieelProRata, TabRowsTheTypedPercentageAndAFailureInTheInfoLine)
{
    scherm->Laad();
    // The load calculates once, with 0 for the empty field. The later checks build on this first
    // entry.
    ASSERT_EQ(handmatig, QStringList{QStringLiteral("0")});
    TKvlGrid* g = scherm->GProRata();
    EXPECT_EQ(Kolom(g, 0), (QStringList{QStringLiteral("Omzet vrijgesteld"), QStringLiteral("Omzet belast"),
                                        QStringLiteral("Pro-rata berekend"), QStringLiteral("PRO-RATA GEBRUIKT"),
                                        QStringLiteral("Verschuldigde btw"), QStringLiteral("Voorbelasting direct"),
                                        QStringLiteral("Voorbelasting algemeen"), QStringLiteral("Niet aftrekbaar"),
                                        QStringLiteral("Al gecorrigeerd"), QStringLiteral("Nog te boeken"),
                                        QStringLiteral("Btw te betalen")}));
    EXPECT_EQ(Kolom(g, 1).value(3), QStringLiteral("63% aftrekbaar"));
    // The screen derives this itself: 100 - 63 = 37, the share that is not deductible.
    EXPECT_EQ(Kolom(g, 1).value(7), QStringLiteral("algemeen x 37%"));
    // The two percentage rows hold no money and leave the amount empty instead of showing zero.
    EXPECT_EQ(Kolom(g, 2), (QStringList{U8("€ 10.000,00"), U8("€ 1.000,50"), QString(), QString(), U8("€ 210,10"),
                                        U8("€ 50,00"), U8("€ 200,00"), U8("€ 74,00"), U8("€ 20,00"), U8("€ 54,00"),
                                        U8("€ -33,90")}));
    const auto* m = g->Model();
    // Bold falls on the percentage that was used, not on the computed one in the row above it.
    EXPECT_TRUE(m->data(m->index(3, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->data(m->index(2, 0), Qt::FontRole).value<QFont>().bold());

    for (const char* t : {"150", "-5", "abc"}) {
        scherm->EdHandmatig()->setText(QString::fromUtf8(t));
        Klik(QStringLiteral("Berekenen"));
    }
    // The first 0 is the load's. 150 and -5 go to the server unchanged, which leaves judging them
    // to the server, and "abc" goes as 0.
    EXPECT_EQ(handmatig, (QStringList{QStringLiteral("0"), QStringLiteral("150"), QStringLiteral("-5"),
                                      QStringLiteral("0")}));

    proRata = TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Pro-rata niet beschikbaar"));
    // Unlike a failed fetch of the balances, this failure is told in the info line and raises no
    // dialog. The old rows go, so no outdated figures stand beside the message.
    Klik(QStringLiteral("Berekenen"));
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_TRUE(g->InfoLabel()->text().startsWith(QStringLiteral("Pro-rata berekenen mislukt: ")));
    EXPECT_TRUE(g->InfoLabel()->text().contains(QStringLiteral("Pro-rata niet beschikbaar")));
    EXPECT_TRUE(dialogen.isEmpty());
}

TEST_F(FinancieelProRata, CorrectionRecalculatesWhatChangedThenBooksAndReloads)
{
    scherm->Laad();
    // Set but not calculated: the screen still shows the figures for 0, and those are not what
    // would be booked.
    scherm->EdHandmatig()->setText(QStringLiteral("75"));
    Klik(QStringLiteral("Correctie boeken"));
    // The typed 75 was not on screen yet: figures first, then the question.
    EXPECT_EQ(handmatig, (QStringList{QStringLiteral("0"), QStringLiteral("75"), QStringLiteral("75")}));
    // The correction is dated on the last day of the period. The second text is the server's own,
    // shown as it came.
    EXPECT_EQ(dialogen, (QStringList{QStringLiteral("De pro-rata-correctie boeken op 31-12-2027? Een eerdere correctie "
                                                    "voor dezelfde periode wordt vervangen."),
                                     QStringLiteral("Correctie geboekt: 54,00")}));
    const auto alle = server.Verzoeken();
    const auto posts = std::count_if(alle.begin(), alle.end(), [](const auto& v) {
        return v.Pad.endsWith(QStringLiteral("grootboek/BoekProRata"));
    });
    EXPECT_EQ(posts, 1);

    dialogen.clear();
    boek = TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Periode afgesloten"));
    // The figures on screen now belong to 75, so this press has nothing to recalculate first. With
    // a failed booking nothing follows either, and the count must stay as it is.
    const qsizetype berekend = handmatig.size();
    Klik(QStringLiteral("Correctie boeken"));
    // The question and the failure. The question is asked again, although the same percentage was
    // booked a moment ago.
    ASSERT_EQ(dialogen.size(), 2);
    EXPECT_TRUE(dialogen[1].startsWith(QStringLiteral("Boeken mislukt: ")));
    EXPECT_TRUE(dialogen[1].contains(QStringLiteral("Periode afgesloten")));
    EXPECT_EQ(handmatig.size(), berekend); // nothing reloaded
}

// A barcode scanned into the manual percentage neither computes nor books:
// the user is told, and the field keeps it.
TEST_F(FinancieelProRata, AScanInTheManualPercentageBooksNothing)
{
    scherm->Laad();
    // Thirteen digits, far beyond the limit of 10.000 named in the message.
    const QString scan = QStringLiteral("8712345678906");
    const QString fout = QStringLiteral("\"8712345678906\" is geen geldig getal: een getal is hoogstens 10.000.");
    scherm->EdHandmatig()->setText(scan);
    Klik(QStringLiteral("Berekenen"));
    Klik(QStringLiteral("Correctie boeken"));
    // Each button checks the field itself, hence the same message twice.
    EXPECT_EQ(dialogen, (QStringList{fout, fout}));
    EXPECT_EQ(handmatig, QStringList{QStringLiteral("0")}) << "only the load's";
    const auto alle = server.Verzoeken();
    EXPECT_EQ(std::count_if(alle.begin(), alle.end(),
                            [](const auto& v) { return v.Pad.endsWith(QStringLiteral("grootboek/BoekProRata")); }),
              0);
    // The text is left for the user to see and correct; it is not wiped or replaced by 0.
    EXPECT_EQ(scherm->EdHandmatig()->text(), scan);
}

TEST_F(FinancieelProRata, AuditFileWarningsComeFirstInTheQuestion)
{
    // Differs from the default answer in having remarks, two lines divided by a carriage return
    // and line feed.
    audit = TNepAntwoord::Json(
        200, R"J({"Xml":"<auditfile/>","Meldingen":"Rekening 1300 heeft geen RGS-code.\r\n2 relaties zonder adres.",)J"
             R"J("AantalBoekingen":3,"AantalRegels":6,"AantalRelaties":2,"TotaalDebet":1234567.8,)J"
             R"J("TotaalCredit":1234567.8,"BeginDebet":0,"BeginCredit":0})J");
    scherm->Laad();
    bestand = map.filePath(QStringLiteral("uit"));
    Klik(QStringLiteral("Auditfile (XAF)..."));
    // The question first, then the outcome of saving.
    ASSERT_EQ(dialogen.size(), 2);
    // The block under "Let op:" is there because Meldingen is filled; the next test gets the same
    // question without it. The remarks come before the counts and totals.
    EXPECT_EQ(dialogen[0], QStringLiteral("Auditfile Financieel (XAF 3.2) over 01-01-2027 t/m 31-12-2027:\r\n\r\n"
                                          "Let op:\r\nRekening 1300 heeft geen RGS-code.\r\n2 relaties zonder adres."
                                          "\r\n\r\n3 boekingen, 6 regels, 2 relaties\r\nTotaal debet 1.234.567,80, "
                                          "credit 1.234.567,80\r\nBeginbalans debet 0,00, credit 0,00\r\n\r\n"
                                          "Opslaan?"));
}

TEST_F(FinancieelProRata, AuditFileAsksThenWritesTheServersXmlWithoutBom)
{
    scherm->Laad();
    // The name has no extension, to see that one is added.
    bestand = map.filePath(QStringLiteral("uit"));
    Klik(QStringLiteral("Auditfile (XAF)..."));
    ASSERT_EQ(dialogen.size(), 2);
    EXPECT_EQ(dialogen[0], QStringLiteral("Auditfile Financieel (XAF 3.2) over 01-01-2027 t/m 31-12-2027:\r\n\r\n"
                                          "80 boekingen, 240 regels, 12 relaties\r\nTotaal debet 12.345,50, credit "
                                          "12.345,50\r\nBeginbalans debet 1.000,00, credit 1.000,00\r\n\r\nOpslaan?"));
    EXPECT_EQ(dialogen[1], QStringLiteral("De auditfile is opgeslagen."));
    ASSERT_EQ(vragen.size(), 1u);
    // Made from the period of the screen, here the full year 2027.
    EXPECT_EQ(vragen[0].voorstel, QStringLiteral("Auditfile_20270101_20271231.xaf"));
    EXPECT_EQ(vragen[0].filter, QStringLiteral("Auditfile Financieel (*.xaf);;XML (*.xml)"));
    // ".xaf" was added to the chosen name.
    QFile f(bestand + QStringLiteral(".xaf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte by byte: the file starts directly with "<?xml", and the é has become C3 A9, in
    // line with the encoding the XML declares.
    EXPECT_EQ(f.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><auditfile>Caf\xc3\xa9</auditfile>"));

    // An unwritable place: the reason shown, nothing written.
    dialogen.clear();
    // This path lies in folders that don't exist, and the save doesn't create them.
    bestand = map.filePath(QStringLiteral("geen/map/audit.xaf"));
    Klik(QStringLiteral("Auditfile (XAF)..."));
    ASSERT_EQ(dialogen.size(), 2);
    EXPECT_TRUE(dialogen[1].startsWith(QStringLiteral("Auditfile opslaan mislukt: "))) << dialogen[1].toStdString();
    EXPECT_FALSE(QFile::exists(bestand));

    // Failure of the server: no question, no dialog.
    dialogen.clear();
    audit = TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Geen boekjaar"));
    Klik(QStringLiteral("Auditfile (XAF)..."));
    ASSERT_EQ(dialogen.size(), 1);
    EXPECT_TRUE(dialogen[0].startsWith(QStringLiteral("Auditfile maken mislukt: ")));
    // One file question for each of the first two presses. The third failed before there was
    // anything to save.
    EXPECT_EQ(vragen.size(), 2u);
}

} // namespace
