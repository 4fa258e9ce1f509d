// The figures screen: its periods and texts, and each view against the fake server.
#include "NepServer.h"
#include "TestJson.h"
#include "ProefAfdruk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxCijfers.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlDock.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// MaakPerioden lists the current year, the year before, and then eight quarters counted back from
// the one that holds the given day. A day in the first quarter makes the very next step cross the
// turn of the year: 15 February 2027 lies in quarter 1 of 2027, so the entry after it is quarter 4
// of 2026, and the eighth is quarter 2 of 2025.
TEST(CijfersRegels, TenPeriodsFromADayInTheFirstQuarter)
{
    const auto p = MaakPerioden(QDate(2027, 2, 15));
    const struct {
        const char* Tekst;
        QDate Van, Tot;
        int Jaar;
    } verwacht[] = {
        {"2027", {2027, 1, 1}, {2027, 12, 31}, 2027},
        {"2026", {2026, 1, 1}, {2026, 12, 31}, 2026},
        {"Kwartaal 1 2027", {2027, 1, 1}, {2027, 3, 31}, 2027},
        {"Kwartaal 4 2026", {2026, 10, 1}, {2026, 12, 31}, 2026},
        {"Kwartaal 3 2026", {2026, 7, 1}, {2026, 9, 30}, 2026},
        {"Kwartaal 2 2026", {2026, 4, 1}, {2026, 6, 30}, 2026},
        {"Kwartaal 1 2026", {2026, 1, 1}, {2026, 3, 31}, 2026},
        {"Kwartaal 4 2025", {2025, 10, 1}, {2025, 12, 31}, 2025},
        {"Kwartaal 3 2025", {2025, 7, 1}, {2025, 9, 30}, 2025},
        {"Kwartaal 2 2025", {2025, 4, 1}, {2025, 6, 30}, 2025},
    };
    // This has to be an ASSERT: the loop below runs over p but indexes verwacht as well, so a
    // longer p would read past the end of the table.
    ASSERT_EQ(p.size(), std::size(verwacht));
    for (size_t i = 0; i < p.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].Tekst, QString::fromUtf8(verwacht[i].Tekst));
        EXPECT_EQ(p[i].Van, verwacht[i].Van.startOfDay());
        // Tot is the start of the last day, not its end and not the day after. A period therefore
        // includes its last day when it is read as dates, which is how it reaches the server
        // further down (TotDatum 2027-03-31).
        EXPECT_EQ(p[i].Tot, verwacht[i].Tot.startOfDay());
        EXPECT_EQ(p[i].Jaar, verwacht[i].Jaar);
    }
}

TEST(CijfersRegels, MonthLabelsRatesAndReturnSummary)
{
    // MaandKort keeps what stands before the space. A label without a space, or an empty one,
    // comes back unchanged.
    EXPECT_EQ(MaandKort(QStringLiteral("januari 2027")), QStringLiteral("januari"));
    EXPECT_EQ(MaandKort(QStringLiteral("Feb")), QStringLiteral("Feb"));
    EXPECT_EQ(MaandKort(QString()), QString());
    // A rate shows at most one decimal and none when it is whole, with a decimal comma. 12.25 is
    // rounded up to 12,3.
    const struct {
        double Percentage;
        const char* Tekst;
    } tarieven[] = {{9, "9% btw"}, {21, "21% btw"}, {0, "0% btw"}, {5.5, "5,5% btw"}, {12.25, "12,3% btw"}};
    for (const auto& t : tarieven)
        EXPECT_EQ(TariefTekst(t.Percentage), QString::fromUtf8(t.Tekst)) << t.Percentage;

    // VanEenheden counts in ten-thousandths: 6300000 units are 630,00 and 2002500 units are
    // 200,25.
    TBtwAangifteInfo a;
    a.VerschuldigdeBtw = Currency::VanEenheden(6300000);
    a.TotaalAftrekbaar = Currency::VanEenheden(2002500);
    // The sign of TeBetalen picks the wording, and zero falls on the side of paying. Below zero
    // the text changes to money coming back and the amount loses its minus: -12345600 units become
    // 1.234,56.
    a.TeBetalen = Currency();
    EXPECT_EQ(AangifteTekst(a), U8("  Aangifte: verschuldigd € 630,00, voorbelasting € 200,25, te betalen € 0,00."));
    a.TeBetalen = Currency::VanEenheden(-12345600);
    EXPECT_EQ(AangifteTekst(a),
              U8("  Aangifte: verschuldigd € 630,00, voorbelasting € 200,25, terug te krijgen € 1.234,56."));
}

// The window, the fake server and the screen that the view tests share. A test changes what the
// server will say by assigning to one of the answer fields, then makes the screen load by Laad or
// by a choice in one of its lists, and reads back the grids, the info line and the requests the
// server recorded.
class Cijfers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session, the dialog hook and the routes are in place before the screen is built, so
        // that nothing it asks for can go anywhere but to the fakes.
        MaakSessieOp(server.BasisUrl(), map.path());
        // No dialog waits for a click: the hook keeps its text in dialogen and answers yes at
        // once. The hook that was there before is kept for TearDown.
        vorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            dialogen << d.tekst;
            return KvlDialoogAntwoord{true, {}};
        });
        // The handler holds a pointer to the answer field and reads it at each request. That is
        // why a test can assign a new answer after SetUp and see it in the next load; with a copy
        // the first answer would stay.
        auto route = [this](const char* pad, TNepAntwoord* a) {
            server.Route(QStringLiteral("GET"), QString::fromUtf8(pad), [a](const TOpgenomenVerzoek&) { return *a; });
        };
        route("rapporten/OmzetPerMaand", &omzet);
        route("rapporten/DebiteurenTotaal", &debiteuren);
        route("rapporten/BtwPerTarief", &btw);
        route("rapporten/BtwAangifte", &aangifte);
        route("inkoop/KostenPerKostensoort", &kosten);
        route("rapporten/RecallLijst", &terug);
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        scherm = std::make_unique<TFmxCijfers>(nullptr, &vorm, &vorm);
        vorm.show();
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void TearDown() override
    {
        // The screen goes first, while the window, the session and the hook it was built with
        // still exist.
        scherm.reset();
        // The hook of SetUp captures this fixture, so it may not stay behind for a later test.
        KvlZetDialoogHaak(vorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    // Reads the rows from the grid's model. The totals line is not among them; Totaal fetches that
    // one.
    static std::vector<QStringList> Rijen(TKvlGrid* g)
    {
        std::vector<QStringList> r;
        for (int i = 0; i < g->Model()->rowCount(); ++i)
            r.push_back(g->Model()->Waarden(i));
        return r;
    }
    // Inhoud fills headings, rows and totals together; the first two are dropped here.
    static QStringList Totaal(TKvlGrid* g)
    {
        QStringList koppen, totaal;
        std::vector<QStringList> rijen;
        g->Inhoud(koppen, rijen, totaal);
        return totaal;
    }
    QStringList Items(QComboBox* c) const
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    // Matches on the end of the path, so the base address does not matter; it counts on Pad
    // holding no query. The requests come back in the order in which they were recorded, which
    // makes back() the latest one.
    std::vector<TOpgenomenVerzoek> Verzoeken(const char* pad) const
    {
        std::vector<TOpgenomenVerzoek> r;
        for (const auto& v : server.Verzoeken())
            if (v.Pad.endsWith(QString::fromUtf8(pad)))
                r.push_back(v);
        return r;
    }
    // The user picks an entry of a list, as with the mouse.
    static void Kies(QComboBox* c, int index)
    {
        // Qt signals a change of index only when the index really changes. Picking the entry that
        // is already current therefore loads nothing, and the tests take care to pick another one
        // when they need a new load.
        c->setCurrentIndex(index);
    }
    // Asks whether the grid would show if the window does, so the answer depends on the chosen
    // view and not on the state of the window on the desktop.
    bool Zichtbaar(TKvlGrid* g) const { return g->isVisibleTo(&vorm); }

    // The tests of this fixture live on 16 May 2027: month 5 is the last one shown of the current
    // year, quarter 2 is running and quarter 1 is the previous one. As the first member the clock
    // is pinned before the others are built and released after them.
    TVasteKlok klok{QDateTime(QDate(2027, 5, 16), QTime(10, 0))};
    TNepServer server;
    QTemporaryDir map;
    QWidget vorm;
    std::unique_ptr<TFmxCijfers> scherm;
    KvlDialoogHaak vorigeHaak;
    QStringList dialogen;
    TNepAntwoord omzet = TNepAntwoord::Waarde("[]");
    TNepAntwoord debiteuren = TNepAntwoord::Waarde("1250.5");
    TNepAntwoord btw = TNepAntwoord::Waarde("[]");
    // The amounts agree with each other: 630 due less 200,25 deductible is 429,75 to pay.
    TNepAntwoord aangifte = TNepAntwoord::Json(
        200, R"({"VerschuldigdeBtw":630,"TotaalAftrekbaar":200.25,"TeBetalen":429.75,"ProRataPercentage":20})");
    TNepAntwoord kosten = TNepAntwoord::Waarde("[]");
    TNepAntwoord terug = TNepAntwoord::Waarde("[]");
};

// Twelve months of 10 invoices each, treatments 100 × month, products 10, VAT 2.
QByteArray TwaalfMaanden()
{
    static const char* namen[] = {"januari", "februari", "maart", "april", "mei", "juni",
                                  "juli", "augustus", "september", "oktober", "november", "december"};
    QByteArray j = "[";
    // Total leaves the VAT out: May gets 500 of treatments and 10 of products, so 510, with the
    // VAT of 2 beside it.
    for (int m = 1; m <= 12; ++m) {
        if (m > 1)
            j += ',';
        j += QByteArray(R"({"Periode":")") + namen[m - 1] + " 2027" + R"(","OmzetBehandelingen":)" +
             QByteArray::number(100 * m) + R"(,"OmzetProducten":10,"Btw":2,"Totaal":)" +
             QByteArray::number(100 * m + 10) + R"(,"AantalFacturen":10})";
    }
    return j + "]";
}

TEST_F(Cijfers, RevenueOfThisYearStopsAtThisMonthButTotalsAllMonths)
{
    omzet = TNepAntwoord::Waarde(TwaalfMaanden());
    scherm->Laad();
    const auto v = Verzoeken("rapporten/OmzetPerMaand");
    // One request in all, so building the screen in SetUp did not load by itself; Laad did.
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("Jaar")), QStringLiteral("2027"));
    EXPECT_TRUE(Zichtbaar(scherm->GridOmzet()));
    EXPECT_FALSE(Zichtbaar(scherm->GridBtw()) || Zichtbaar(scherm->GridKosten()) || Zichtbaar(scherm->GridTerug()));
    const auto rijen = Rijen(scherm->GridOmzet());
    // The server sent twelve months, but the clock stands in May and the current year is cut after
    // that month. The totals below still count the seven rows that are left out.
    ASSERT_EQ(rijen.size(), 5u);
    EXPECT_EQ(rijen[0], (QStringList{QStringLiteral("januari"), QStringLiteral("10"), U8("€ 100,00"), U8("€ 10,00"),
                                     U8("€ 2,00"), U8("€ 110,00"), QString()}));
    EXPECT_EQ(rijen[4][0], QStringLiteral("mei"));
    // 100 × (1 + ... + 12) = 7800; 12 × 10 = 120 products, 24 VAT, 7920 in all.
    EXPECT_EQ(Totaal(scherm->GridOmzet()), (QStringList{QStringLiteral("Jaar 2027"), QStringLiteral("120"),
                                                        U8("€ 7.800,00"), U8("€ 120,00"), U8("€ 24,00"),
                                                        U8("€ 7.920,00"), QString()}));
    EXPECT_EQ(scherm->GridOmzet()->InfoLabel()->text(),
              U8("Nog te ontvangen (alle openstaande facturen): € 1.250,50.  Omzet zonder creditfacturen."));

    // Last year shows every month; a year without months only the zero totals.
    EXPECT_EQ(Items(scherm->PeriodeLijst()), (QStringList{QStringLiteral("Jaar 2027"), QStringLiteral("Jaar 2026")}));
    Kies(scherm->PeriodeLijst(), 1);
    // The server gives the same twelve months for any year. The labels are of no interest here:
    // with 2026 chosen there is no current month to stop at, so the count goes from 5 rows to 12.
    EXPECT_EQ(Verzoeken("rapporten/OmzetPerMaand").back().QueryWaarde(QStringLiteral("Jaar")), QStringLiteral("2026"));
    EXPECT_EQ(Rijen(scherm->GridOmzet()).size(), 12u);
    omzet = TNepAntwoord::Waarde("[]");
    // The button has no accessor, so it is looked up by its caption in the whole window. The count
    // of three below (Laad, the other year, this click) shows that the click caused exactly one
    // load.
    for (auto* k : vorm.findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Vernieuwen"))
            QTest::mouseClick(k, Qt::LeftButton);
    EXPECT_EQ(Verzoeken("rapporten/OmzetPerMaand").size(), 3u);
    EXPECT_TRUE(Rijen(scherm->GridOmzet()).empty());
    // Without rows the revenue view still has a totals line of zeros; the VAT view leaves its
    // totals out in that case.
    EXPECT_EQ(Totaal(scherm->GridOmzet()), (QStringList{QStringLiteral("Jaar 2026"), QStringLiteral("0"),
                                                        U8("€ 0,00"), U8("€ 0,00"), U8("€ 0,00"), U8("€ 0,00"),
                                                        QString()}));
}

TEST_F(Cijfers, VatShowsThePreviousQuarterWithTheReturnAndEachViewKeepsItsPeriod)
{
    btw = TNepAntwoord::Waarde(R"([{"Percentage":9,"Grondslag":1000,"BtwBedrag":90,"AantalRegels":12},)"
                               R"({"Percentage":5.5,"Grondslag":200.5,"BtwBedrag":11.03,"AantalRegels":3}])");
    // Changing the view loads it at once, so no call to Laad is needed.
    Kies(scherm->SoortKeuze(), 1);
    EXPECT_EQ(scherm->Soort(), TCijferSoort::csBtw);
    EXPECT_TRUE(Zichtbaar(scherm->GridBtw()));
    EXPECT_FALSE(Zichtbaar(scherm->GridOmzet()));
    // The same ten periods as MaakPerioden gives, now from a day in quarter 2, with "Heel" put
    // before the whole years.
    EXPECT_EQ(Items(scherm->PeriodeLijst()),
              (QStringList{QStringLiteral("Heel 2027"), QStringLiteral("Heel 2026"), QStringLiteral("Kwartaal 2 2027"),
                           QStringLiteral("Kwartaal 1 2027"), QStringLiteral("Kwartaal 4 2026"),
                           QStringLiteral("Kwartaal 3 2026"), QStringLiteral("Kwartaal 2 2026"),
                           QStringLiteral("Kwartaal 1 2026"), QStringLiteral("Kwartaal 4 2025"),
                           QStringLiteral("Kwartaal 3 2025")}));
    // VAT opens on the quarter before the running one: 16 May lies in quarter 2, so quarter 1 is
    // preset.
    EXPECT_EQ(scherm->PeriodeLijst()->currentText(), QStringLiteral("Kwartaal 1 2027"));
    // The rates and the return come from two calls, which must carry the same period or the two
    // halves of the view would not belong together. One call each also shows that filling and
    // presetting the list did not load a second time.
    for (const char* pad : {"rapporten/BtwPerTarief", "rapporten/BtwAangifte"}) {
        const auto v = Verzoeken(pad);
        ASSERT_EQ(v.size(), 1u) << pad;
        EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("VanDatum")), QStringLiteral("2027-01-01"));
        EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("TotDatum")), QStringLiteral("2027-03-31"));
    }
    const auto rijen = Rijen(scherm->GridBtw());
    ASSERT_EQ(rijen.size(), 2u);
    EXPECT_EQ(rijen[0], (QStringList{QStringLiteral("9% btw"), U8("€ 1.000,00"), QStringLiteral("12"), U8("€ 90,00"),
                                     QString()}));
    EXPECT_EQ(rijen[1][0], QStringLiteral("5,5% btw"));
    // These totals are added up from the rows, apart from the return: 1000 + 200,50 = 1.200,50, 12
    // + 3 = 15 lines and 90 + 11,03 = 101,03.
    EXPECT_EQ(Totaal(scherm->GridBtw()),
              (QStringList{QStringLiteral("Samen"), U8("€ 1.200,50"), QStringLiteral("15"), U8("€ 101,03"), QString()}));
    EXPECT_EQ(scherm->GridBtw()->InfoLabel()->text(),
              U8("01-01-2027 t/m 31-03-2027.  Aangifte: verschuldigd € 630,00, voorbelasting € 200,25, "
                 "te betalen € 429,75."));

    // Costs start at the whole current year; a choice there leaves VAT's alone.
    Kies(scherm->SoortKeuze(), 2);
    EXPECT_EQ(scherm->PeriodeLijst()->currentText(), QStringLiteral("Heel 2027"));
    EXPECT_EQ(Verzoeken("inkoop/KostenPerKostensoort").back().QueryWaarde(QStringLiteral("TotDatum")),
              QStringLiteral("2027-12-31"));
    // Entry 4 comes after the two whole years and the first two quarters of 2027, so it is quarter
    // 4 of 2026.
    Kies(scherm->PeriodeLijst(), 4);
    EXPECT_EQ(Verzoeken("inkoop/KostenPerKostensoort").back().QueryWaarde(QStringLiteral("VanDatum")),
              QStringLiteral("2026-10-01"));
    Kies(scherm->SoortKeuze(), 1);
    EXPECT_EQ(scherm->PeriodeLijst()->currentText(), QStringLiteral("Kwartaal 1 2027"));
    Kies(scherm->SoortKeuze(), 2);
    EXPECT_EQ(scherm->PeriodeLijst()->currentText(), QStringLiteral("Kwartaal 4 2026"));
    // Refilling the list asked nothing: one load per switch.
    EXPECT_EQ(Verzoeken("inkoop/KostenPerKostensoort").size(), 3u);
    // Costs loaded three times: on the first switch, on the choice of quarter 4 and on the return
    // to the view. VAT loaded on its two switches.
    EXPECT_EQ(Verzoeken("rapporten/BtwPerTarief").size(), 2u);
}

TEST_F(Cijfers, EmptyVatPeriodAndCostsWithoutKind)
{
    aangifte = TNepAntwoord::Json(200, R"({"VerschuldigdeBtw":0,"TotaalAftrekbaar":50,"TeBetalen":-50})");
    Kies(scherm->SoortKeuze(), 1);
    EXPECT_TRUE(Rijen(scherm->GridBtw()).empty());
    // Holds when the grid has no totals line or when that line is empty; what it rules out is a
    // filled totals line under an empty list.
    EXPECT_FALSE(scherm->GridBtw()->MetTotaal() && !Totaal(scherm->GridBtw()).isEmpty());
    EXPECT_EQ(scherm->GridBtw()->InfoLabel()->text(),
              U8("01-01-2027 t/m 31-03-2027. Geen omzet in deze periode.  Aangifte: verschuldigd € 0,00, "
                 "voorbelasting € 50,00, terug te krijgen € 50,00."));

    Kies(scherm->SoortKeuze(), 2);
    EXPECT_EQ(scherm->GridKosten()->InfoLabel()->text(), QStringLiteral("Geen geboekte kosten in deze periode."));
    kosten = TNepAntwoord::Waarde(
        R"([{"Kostensoort":"Huur","BedragExclBtw":1000,"BtwBedrag":0,"BedragInclBtw":1000,"AantalFacturen":1},)"
        R"({"Kostensoort":"","BedragExclBtw":10.5,"BtwBedrag":2.21,"BedragInclBtw":12.71,"AantalFacturen":2}])");
    // The view stood on the whole of 2027. Moving to entry 3, quarter 1 of 2027, is what makes it
    // ask again and pick up the two cost rows assigned above.
    Kies(scherm->PeriodeLijst(), 3);
    const auto rijen = Rijen(scherm->GridKosten());
    ASSERT_EQ(rijen.size(), 2u);
    // An empty kind gets a readable name instead of a blank cell, and its amounts count in the
    // totals: 1000 + 10,50 = 1.010,50 and 1000 + 12,71 = 1.012,71.
    EXPECT_EQ(rijen[1], (QStringList{QStringLiteral("(geen soort)"), QStringLiteral("2"), U8("€ 10,50"), U8("€ 2,21"),
                                     U8("€ 12,71"), QString()}));
    EXPECT_EQ(Totaal(scherm->GridKosten()), (QStringList{QStringLiteral("Samen"), QStringLiteral("3"),
                                                         U8("€ 1.010,50"), U8("€ 2,21"), U8("€ 1.012,71"), QString()}));
    EXPECT_EQ(scherm->GridKosten()->InfoLabel()->text(),
              QStringLiteral("01-01-2027 t/m 31-03-2027. Alleen geboekte en betaalde inkoopfacturen; concepten tellen "
                             "niet mee."));
}

TEST_F(Cijfers, ReturningClientsByWeeksAndOpeningARow)
{
    terug = TNepAntwoord::Waarde(
        R"([{"ReferentieId":41,"Titel":"A. de Vries","Details":"Medische pedicure; elke 6 weken","Datum":"2027-02-03T00:00:00"},)"
        R"({"ReferentieId":42,"Titel":"B. Jansen","Details":"","Datum":"2027-01-20T00:00:00"}])");
    // In this view the second list holds waiting times instead of calendar periods.
    Kies(scherm->SoortKeuze(), 3);
    EXPECT_EQ(Items(scherm->PeriodeLijst()),
              (QStringList{QStringLiteral("Volgens het behandeladvies"), QStringLiteral("Langer dan 6 weken niet geweest"),
                           QStringLiteral("Langer dan 8 weken niet geweest"),
                           QStringLiteral("Langer dan 12 weken niet geweest"),
                           QStringLiteral("Langer dan 16 weken niet geweest"),
                           QStringLiteral("Langer dan 26 weken niet geweest")}));
    // Following the treatment advice is sent as 0 weeks; the other entries send their own number,
    // such as 26 for the last one.
    EXPECT_EQ(Verzoeken("rapporten/RecallLijst").back().QueryWaarde(QStringLiteral("StandaardWeken")), QStringLiteral("0"));
    Kies(scherm->PeriodeLijst(), 5);
    EXPECT_EQ(Verzoeken("rapporten/RecallLijst").back().QueryWaarde(QStringLiteral("StandaardWeken")), QStringLiteral("26"));
    const auto rijen = Rijen(scherm->GridTerug());
    ASSERT_EQ(rijen.size(), 2u);
    // Details arrives as one text with a semicolon between its parts. The grid joins the parts
    // with a dot, while the dialog below puts each on a line of its own.
    EXPECT_EQ(rijen[0], (QStringList{QStringLiteral("A. de Vries"), QStringLiteral("03-02-2027"),
                                     U8("Medische pedicure  ·  elke 6 weken")}));
    EXPECT_EQ(scherm->GridTerug()->InfoLabel()->text(),
              QStringLiteral("2 klanten zonder afspraak. Een uitnodiging sturen kan met de bezoekversneller of een "
                             "mailing (Marketing)."));

    // Kies of the grid takes the ReferentieId, not the position of the row.
    scherm->GridTerug()->Kies(41);
    QTest::keyClick(scherm->GridTerug()->Grid(), Qt::Key_Return);
    scherm->GridTerug()->Kies(42);
    QTest::keyClick(scherm->GridTerug()->Grid(), Qt::Key_Return);
    // The hook collected both dialogs in the order of the key presses. With empty Details the
    // second text simply ends after the line of the last visit.
    EXPECT_EQ(dialogen, (QStringList{QStringLiteral("A. de Vries\r\nLaatste bezoek: 03-02-2027\r\nMedische pedicure\r\n"
                                                    "elke 6 weken"),
                                     QStringLiteral("B. Jansen\r\nLaatste bezoek: 20-01-2027\r\n")}));

    terug = TNepAntwoord::Waarde("[]");
    // The list stood on entry 5, so going back to 0 is a change and loads the empty answer.
    Kies(scherm->PeriodeLijst(), 0);
    EXPECT_TRUE(Rijen(scherm->GridTerug()).empty());
    EXPECT_EQ(scherm->GridTerug()->InfoLabel()->text(),
              QStringLiteral("Iedereen is op tijd geweest of heeft al een afspraak."));
}

// A period without a return object still shows its rates, with a summary of
// zeros, not a failed load.
TEST_F(Cijfers, VatViewWithoutReturnObjectShowsTheRatesAndZeros)
{
    btw = TNepAntwoord::Waarde(R"([{"Percentage":21,"Grondslag":100,"BtwBedrag":21,"AantalRegels":1}])");
    // The rates call still succeeds; only the return has nothing in it. Its amounts read as zero,
    // and zero takes the "te betalen" wording.
    aangifte = TNepAntwoord::Leeg();
    Kies(scherm->SoortKeuze(), 1);
    const auto rijen = Rijen(scherm->GridBtw());
    ASSERT_EQ(rijen.size(), 1u);
    EXPECT_EQ(rijen[0], (QStringList{QStringLiteral("21% btw"), U8("€ 100,00"), QStringLiteral("1"), U8("€ 21,00"),
                                     QString()}));
    EXPECT_EQ(scherm->GridBtw()->InfoLabel()->text(),
              U8("01-01-2027 t/m 31-03-2027.  Aangifte: verschuldigd € 0,00, voorbelasting € 0,00, "
                 "te betalen € 0,00."));
}

TEST_F(Cijfers, OfflineAndFailedCallsEmptyTheGridAndKeepTheChoices)
{
    omzet = TNepAntwoord::Waarde(TwaalfMaanden());
    scherm->Laad();
    // The grid must be filled first, or finding it empty after the failure would prove nothing.
    ASSERT_EQ(Rijen(scherm->GridOmzet()).size(), 5u);

    // The info line's call failing empties the view as well.
    debiteuren = TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Debiteuren onbereikbaar"));
    // The revenue call itself still answers with twelve months here; the debtors' total alone
    // fails. The view does not show half a result.
    scherm->Laad();
    EXPECT_TRUE(Rijen(scherm->GridOmzet()).empty());
    const QString info = scherm->GridOmzet()->InfoLabel()->text();
    EXPECT_TRUE(info.startsWith(QStringLiteral("Ophalen is niet gelukt: "))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Debiteuren onbereikbaar"))) << info.toStdString();

    Kies(scherm->SoortKeuze(), 1);
    aangifte = TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Aangifte bezet"));
    // VAT has loaded well by now, so the failure falls on the choice of entry 2. The list keeps
    // that choice, and the user can try the same period again.
    Kies(scherm->PeriodeLijst(), 2);
    EXPECT_TRUE(scherm->GridBtw()->InfoLabel()->text().contains(QStringLiteral("Aangifte bezet")));
    EXPECT_EQ(scherm->PeriodeLijst()->currentText(), QStringLiteral("Kwartaal 2 2027"));

    server.WisVerzoeken();
    // The request log is cleared before the connection is reported as gone, so the count of zero
    // covers just the switch that follows. The view still changes, with an explanation in place of
    // figures.
    scherm->OpOnline = [] { return false; };
    Kies(scherm->SoortKeuze(), 0);
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_TRUE(Zichtbaar(scherm->GridOmzet()));
    EXPECT_EQ(scherm->GridOmzet()->InfoLabel()->text(),
              QStringLiteral("De cijfers zijn alleen met verbinding te bekijken."));
    EXPECT_FALSE(scherm->Terug());
    // The failures and the lost connection were told on the info line; none of them opened a
    // dialog.
    EXPECT_TRUE(dialogen.isEmpty());
}

} // namespace

#include "ProefGebieden.h"

namespace {

// On the sample practice the VAT view's return is its rates': the previous
// quarter holds September's two invoices, care 48,00 exempt and Kloofzalf
// 11,75 at 9 % (10,78 + 0,97) and 32,40 at 21 % (26,78 + 5,62). So 6,59 is
// due; the purchase invoices booked in the quarter deduct 258,49 and 44 % of
// the mixed 16,06 (7,07), so 258,97 comes back.
TEST(CijfersProef, TheReturnIsTheRatesOfTheSamePeriod)
{
    // 16 December 2026 lies in quarter 4, so the VAT view opens on quarter 3, where September
    // falls.
    const TVasteKlok klok(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    TNepServer server;
    ProefGebieden(server);
    QTemporaryDir map;
    MaakSessieOp(server.BasisUrl(), map.path());
    QWidget vorm;
    vorm.resize(1400, 860);
    TKvlDock::Van(&vorm);
    {
        // The screen lives in a block of its own so that it is gone before the session is released
        // below.
        TFmxCijfers scherm(nullptr, &vorm, &vorm);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        scherm.SoortKeuze()->setCurrentIndex(1);
        EXPECT_EQ(scherm.PeriodeLijst()->currentText(), QStringLiteral("Kwartaal 3 2026"));
        TKvlGrid* g = scherm.GridBtw();
        std::vector<QStringList> rijen;
        for (int i = 0; i < g->Model()->rowCount(); ++i)
            rijen.push_back(g->Model()->Waarden(i));
        // Two invoices give four lines over three rates. The base adds up to 48,00 + 10,78 + 26,78
        // = 85,56 and the VAT to 0,00 + 0,97 + 5,62 = 6,59, the same 6,59 that the return names as
        // due.
        EXPECT_EQ(rijen, (std::vector<QStringList>{
                             {U8("0% btw"), U8("€ 48,00"), QStringLiteral("1"), U8("€ 0,00"), QString()},
                             {U8("9% btw"), U8("€ 10,78"), QStringLiteral("1"), U8("€ 0,97"), QString()},
                             {U8("21% btw"), U8("€ 26,78"), QStringLiteral("2"), U8("€ 5,62"), QString()}}));
        QStringList koppen, totaal;
        std::vector<QStringList> alle;
        g->Inhoud(koppen, alle, totaal);
        EXPECT_EQ(totaal, (QStringList{QStringLiteral("Samen"), U8("€ 85,56"), QStringLiteral("4"), U8("€ 6,59"), QString()}));
        // The deductible part is 258,49 + 7,07 = 265,56, and 6,59 less 265,56 leaves 258,97 to
        // come back.
        EXPECT_EQ(g->InfoLabel()->text(),
                  U8("01-07-2026 t/m 30-09-2026.  Aangifte: verschuldigd € 6,59, voorbelasting € 265,56, "
                     "terug te krijgen € 258,97."));
    }
    TClientSession::Release();
    TClientSession::ZetOmgeving({});
}

// Not a check: run with --gtest_also_run_disabled_tests and KRAVELIN_AFDRUK
// set to a folder to get pictures of the four views on the sample practice.
TEST(CijfersAfdruk, DISABLED_SampleScreens)
{
    const TProefAfdruk afdruk;
    const QString& map = afdruk.Map;
    // Without a folder there is nowhere to write the pictures, so the run stops here.
    ASSERT_FALSE(map.isEmpty());
    QWidget vorm;
    TProefAfdruk::ZetVorm(vorm);
    TFmxCijfers scherm(nullptr, &vorm, &vorm);
    vorm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    // The first view is already the current one, so setting index 0 in the loop changes nothing
    // and would load nothing. The other three load through the change of index.
    scherm.Laad();
    for (int i = 0; i < 4; ++i) {
        scherm.SoortKeuze()->setCurrentIndex(i);
        afdruk.Bewaar(vorm, QStringLiteral("cijfers%1").arg(i));
    }
}

} // namespace
