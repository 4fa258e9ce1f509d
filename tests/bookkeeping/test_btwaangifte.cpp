// The VAT return: its default quarter, the typed pro-rata percentage, what
// it asks the fake server and shows, and the printed calculation.

#include "BoekSchermProef.h"
#include "NepServer.h"
#include "TestJson.h"
#include "ProefAfdruk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxBoekhouding.h"
#include "uKlok.h"
#include "uKvlRapport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Boundary days carry the weight here: 31 March 2027 still gives October to December 2026, while 1
// April gives January to March 2027. A day in the first quarter is the case where the year has to
// go back as well; 30 June, 1 July and 31 December guard the other edges.
TEST(BtwAangifteRegels, DefaultPeriodIsThePreviousQuarter)
{
    struct {
        QDate Dag, Van, Tot;
    } const gevallen[] = {
        {QDate(2027, 1, 15), QDate(2026, 10, 1), QDate(2026, 12, 31)},
        {QDate(2027, 3, 31), QDate(2026, 10, 1), QDate(2026, 12, 31)},
        {QDate(2027, 4, 1), QDate(2027, 1, 1), QDate(2027, 3, 31)},
        {QDate(2027, 5, 20), QDate(2027, 1, 1), QDate(2027, 3, 31)},
        {QDate(2027, 6, 30), QDate(2027, 1, 1), QDate(2027, 3, 31)},
        {QDate(2027, 7, 1), QDate(2027, 4, 1), QDate(2027, 6, 30)},
        {QDate(2027, 11, 3), QDate(2027, 7, 1), QDate(2027, 9, 30)},
        {QDate(2027, 12, 31), QDate(2027, 7, 1), QDate(2027, 9, 30)},
    };
    for (const auto& g : gevallen) {
        // Several days share one expected period, so a failing comparison alone would not tell
        // which row it came from; the trace names the day.
        SCOPED_TRACE(g.Dag.toString(Qt::ISODate).toStdString());
        // Declared inside the loop, so both dates start out invalid for each row. If VorigKwartaal
        // left one of them unset, the result of the row before could not pass for this one.
        QDate van, tot;
        VorigKwartaal(g.Dag, van, tot);
        EXPECT_EQ(van, g.Van);
        EXPECT_EQ(tot, g.Tot);
    }
}

// Whatever is not a whole number from 0 to 100 becomes 0, the same value as an empty field. So 101
// is not capped to 100 and "12,5" is not cut to 12, while spaces around a number are accepted.
// HandmatigProRata, behind the financial reports, keeps 150 and -5 as they are, so the two
// functions can't be swapped.
TEST(BtwAangifteRegels, TypedProRataIsAWholeNumberUpToHundred)
{
    struct {
        const char* Tekst;
        int Waarde;
    } const gevallen[] = {{"80", 80}, {" 80 ", 80}, {"", 0}, {"abc", 0}, {"-1", 0}, {"101", 0},
                          {"100", 100}, {"0", 0}, {"12,5", 0}, {"7x", 0}};
    for (const auto& g : gevallen)
        EXPECT_EQ(ProRataInvoer(QString::fromUtf8(g.Tekst)), g.Waarde) << g.Tekst;
}

// The VAT return on a fake server. The report route answers with the member antwoord and the clock
// stands still in April 2027, so a test changes the server's reply by assigning to antwoord and
// can spell out dates literally.
class BtwAangifte : public TBoekSchermProef<TFmxBtwAangifte> {
protected:
    void SetUp() override
    {
        // The settings and the report route are put on the server before ToonScherm, so that a
        // request made while the screen opens already finds its answer.
        Begin();
        // The print tests depend on this: Rapport reads the report from the last path collected in
        // geopend.
        VangOpenen();
        // The settings records below have no Id. The server is told that their key is the text in
        // Sleutel.
        server.ZetTekstSleutel(QStringLiteral("Instelling"), QStringLiteral("Sleutel"));
        // The chamber-of-commerce number only under its older key.
        server.ZetEntiteiten(QStringLiteral("Instelling"),
                             {J(R"({"Sleutel":"PraktijkNaam","Waarde":"Voetzorg <De Linde>"})"),
                              J(R"({"Sleutel":"WebKvk","Waarde":"12345678"})"),
                              J(R"({"Sleutel":"BtwNummer","Waarde":" NL001234567B01 "})")});
        // The lambda reads antwoord when a request comes in, not when the route is set. That is
        // why a test can load good figures first and make the next press fail without setting a
        // new route.
        server.Route(QStringLiteral("GET"), QStringLiteral("rapporten/BtwAangifte"), [this](const TOpgenomenVerzoek&) {
            return antwoord;
        });
        ToonScherm();
    }
    // Reads one column from the grid's model, top to bottom, so the texts are compared as the
    // screen made them and not as they are drawn. A row with too few cells gives an empty text
    // instead of an index out of range.
    QStringList Kolom(int kolom) const
    {
        QStringList r;
        for (int i = 0; i < scherm->Grid()->Model()->rowCount(); ++i)
            r << scherm->Grid()->Model()->Waarden(i).value(kolom);
        return r;
    }
    // One flag for each row, taken from the font of its first cell. A row without a font of its
    // own reads as a default QFont and counts as not bold.
    std::vector<bool> Vet() const
    {
        std::vector<bool> r;
        const auto* m = scherm->Grid()->Model();
        for (int i = 0; i < m->rowCount(); ++i)
            r.push_back(m->data(m->index(i, 0), Qt::FontRole).value<QFont>().bold());
        return r;
    }
    void Klik(const QString& tekst) { KlikWaarOok(tekst); }
    // Picks the report requests out of everything the server has recorded since the last
    // WisVerzoeken, so that settings requests don't disturb the counts. The result holds copies
    // and stays valid when the server's list is wiped.
    std::vector<TOpgenomenVerzoek> Aangiften() const
    {
        std::vector<TOpgenomenVerzoek> r;
        for (const auto& v : server.Verzoeken())
            if (v.Pad.endsWith(QStringLiteral("rapporten/BtwAangifte")))
                r.push_back(v);
        return r;
    }
    // Gives the text of the report opened last, or an empty text if nothing was opened. A file
    // that can't be opened fails the expectation but doesn't stop the test; the content checks
    // then fail on an empty text too.
    QString Rapport() const
    {
        if (geopend.isEmpty())
            return {};
        // The opened path may be a file URL or a plain path; both end up as a path QFile can open.
        QFile f(QUrl(geopend.last()).isLocalFile() ? QUrl(geopend.last()).toLocalFile() : geopend.last());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << geopend.last().toStdString();
        return QString::fromUtf8(f.readAll());
    }

    // 9 April 2027 makes the first quarter of 2027 the default period and 09-04-2027 the date on
    // the printed report. As a member it exists before SetUp runs, so the screen is built with
    // this time already in force.
    TVasteKlok klok{QDateTime(QDate(2027, 4, 9), QTime(11, 0))};
    // The amounts are shown, not recomputed: 630 - 200.25 would be 429.75, yet TeBetalen says
    // -1234.56. A screen that did its own subtraction would fail on the last row. The used
    // percentage (80) and the computed one (19) differ as well, so that mixing them up shows.
    TNepAntwoord antwoord = TNepAntwoord::Json(
        200, R"J({"VerschuldigdeBtw":630,"OmzetBelastExcl":3000,"OmzetVrijgesteldExcl":12500.5,)J"
             R"J("ProRataPercentage":80,"ProRataBerekend":19,"VoorbelastingBelast":40.25,)J"
             R"J("VoorbelastingVrijgesteld":10,"VoorbelastingGemengd":200,)J"
             R"J("VoorbelastingGemengdAftrekbaar":160,"TotaalAftrekbaar":200.25,"TeBetalen":-1234.56})J");
};

TEST_F(BtwAangifte, LoadAsksThePreviousQuarterAndShowsTheLines)
{
    scherm->Laad();
    const auto v = Aangiften();
    // An assertion and not an expectation, since the lines below index v[0].
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Methode, QStringLiteral("GET"));
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("VanDatum")), QStringLiteral("2027-01-01"));
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("TotDatum")), QStringLiteral("2027-03-31"));
    // Nothing has been typed, so 0 goes out. The 80% further on comes from the server's answer,
    // not from the field.
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("HandmatigProRata")), QStringLiteral("0"));
    EXPECT_EQ(Kolom(0), (QStringList{QStringLiteral("Belaste omzet (excl. btw)"),
                                     QStringLiteral("Vrijgestelde omzet (medische voetzorg)"),
                                     QStringLiteral("Verschuldigde btw over de omzet"),
                                     QStringLiteral("Voorbelasting 100% belast"),
                                     QStringLiteral("Voorbelasting 100% vrijgesteld"),
                                     QStringLiteral("Voorbelasting gemengd (totaal)"),
                                     QStringLiteral("  waarvan aftrekbaar"),
                                     QStringLiteral("Totaal aftrekbare voorbelasting"),
                                     QStringLiteral("TE BETALEN (negatief = terug te vragen)")}));
    // The euro sign comes before the minus: -1234.56 is shown as "€ -1.234,56", with a point for
    // thousands and a comma for decimals.
    EXPECT_EQ(Kolom(1), (QStringList{U8("€ 3.000,00"), U8("€ 12.500,50"), U8("€ 630,00"), U8("€ 40,25"),
                                     U8("€ 10,00"), U8("€ 200,00"), U8("€ 160,00"), U8("€ 200,25"),
                                     U8("€ -1.234,56")}));
    // The note on the mixed input tax is built from ProRataPercentage, the 80 that was used, and
    // not from the computed 19.
    EXPECT_EQ(Kolom(2), (QStringList{QString(), QString(), QStringLiteral("rubriek 1"),
                                     QStringLiteral("volledig aftrekbaar"), QStringLiteral("niet aftrekbaar"),
                                     QStringLiteral("pro-rata 80%"), QString(), QStringLiteral("rubriek 5b"),
                                     QString()}));
    // Bold marks the output tax, the total that is deductible and the amount to pay: rows 2, 7 and
    // 8 counted from zero.
    EXPECT_EQ(Vet(), (std::vector<bool>{false, false, true, false, false, false, false, true, true}));
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(),
              QStringLiteral("Pro-rata berekend uit de omzet: 19%; gebruikt: 80%. Vul een ander percentage in voor "
                             "het werkelijke gebruik."));
    EXPECT_TRUE(dialogen.isEmpty());
}

// The same rule as ProRataInvoer, now from the keyboard to the query: a refused entry still sends
// a request, with 0 in it, and doesn't stop the calculation.
TEST_F(BtwAangifte, TypedPercentageGoesAsTheManualProRata)
{
    struct {
        const char* Tekst;
        const char* Verstuurd;
    } const gevallen[] = {{"80", "80"}, {"", "0"}, {"abc", "0"}, {"-1", "0"}, {"101", "0"}, {"100", "100"}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Tekst);
        // Key presses add to what is in the field. Without clearing it, "abc" after an earlier row
        // would be tested as part of a longer text.
        scherm->EdProRata()->clear();
        QTest::keyClicks(scherm->EdProRata(), QString::fromUtf8(g.Tekst));
        // Wiped in every round, so the count of one below belongs to this press alone.
        server.WisVerzoeken();
        Klik(QStringLiteral("Berekenen"));
        const auto v = Aangiften();
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("HandmatigProRata")), QString::fromUtf8(g.Verstuurd));
    }
}

TEST_F(BtwAangifte, ReversedPeriodAndFailuresKeepTheFigures)
{
    scherm->Laad();
    const QStringList bedragen = Kolom(1);
    // Makes sure there are figures to keep. Two empty lists would also compare equal, and the
    // checks below would then prove nothing.
    ASSERT_EQ(bedragen.size(), 9);

    scherm->DtVan()->setDate(QDate(2027, 3, 1));
    // One day before the start date, the smallest reversal there is.
    scherm->DtTot()->setDate(QDate(2027, 2, 28));
    server.WisVerzoeken();
    Klik(QStringLiteral("Berekenen"));
    EXPECT_EQ(dialogen, QStringList{QStringLiteral("De tot-datum ligt voor de van-datum.")});
    // The refusal comes before any traffic: no request at all was sent, not just no report
    // request.
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_EQ(Kolom(1), bedragen);

    dialogen.clear();
    // With this end date the period runs from 1 to 31 March and is valid again, so the next press
    // reaches the server and meets the failure set below.
    scherm->DtTot()->setDate(QDate(2027, 3, 31));
    antwoord = TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Rapportdienst bezet"));
    Klik(QStringLiteral("Berekenen"));
    ASSERT_EQ(dialogen.size(), 1);
    EXPECT_TRUE(dialogen[0].startsWith(QStringLiteral("Btw-aangifte berekenen mislukt: "))) << dialogen[0].toStdString();
    EXPECT_TRUE(dialogen[0].contains(QStringLiteral("Rapportdienst bezet")));
    EXPECT_EQ(Kolom(1), bedragen);
    // Counted since the wipe before the first press: the refused press added nothing and the
    // failed one added a single request.
    EXPECT_EQ(Aangiften().size(), 1u);
}

TEST_F(BtwAangifte, OfflineLoadAsksNothingButTheButtonStillDoes)
{
    // Laad consults this callback and asks nothing when it says offline. The button doesn't depend
    // on it, so a user who presses it still gets an attempt and, here, the nine rows.
    scherm->OpOnline = [] { return false; };
    scherm->Laad();
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_EQ(scherm->Grid()->Model()->rowCount(), 0);
    Klik(QStringLiteral("Berekenen"));
    EXPECT_EQ(Aangiften().size(), 1u);
    EXPECT_EQ(scherm->Grid()->Model()->rowCount(), 9);
}

TEST_F(BtwAangifte, PrintShowsThePracticeAndThePeriodOfTheFiguresShown)
{
    scherm->Laad();
    // Other dates typed but not computed: the report keeps to the figures.
    scherm->DtVan()->setDate(QDate(2026, 7, 1));
    scherm->DtTot()->setDate(QDate(2026, 9, 30));
    // The figures and the date fields now disagree on purpose. Printing must not settle that with
    // a new request, which would replace the figures the user is looking at.
    const size_t voor = Aangiften().size();
    Klik(QStringLiteral("Afdrukken"));
    EXPECT_EQ(Aangiften().size(), voor);
    ASSERT_EQ(geopend.size(), 1);
    const QString html = Rapport();
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Btw-aangifteberekening</title>")));
    // The practice name holds angle brackets; unescaped, "<De Linde>" would be read as a tag and
    // vanish from the heading.
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>Voetzorg &lt;De Linde&gt;</h1>")));
    // The setting for the VAT number has a space on either side, which is gone here.
    EXPECT_TRUE(html.contains(QStringLiteral("<p>KvK: 12345678   Btw-nummer: NL001234567B01</p>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>Btw-aangifteberekening</h2>")));
    // Still the first quarter, the period of the loaded figures, although the date fields now say
    // July to September 2026. The 80% comes from those figures too, and the date of drawing up
    // from the fixed clock.
    EXPECT_TRUE(html.contains(
        QStringLiteral("<p>Periode: 01-01-2027 t/m 31-03-2027   (opgesteld 09-04-2027; pro-rata 80%)</p>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Omschrijving</th><th class=\"r\">Bedrag</th><th>Toelichting</th>")));
    // A row without a note keeps its empty third cell, so that the columns stay in line.
    EXPECT_TRUE(html.contains(U8("<tr><td>TE BETALEN (negatief = terug te vragen)</td><td class=\"r\">€ -1.234,56</td>"
                                 "<td></td></tr>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"voet\">Berekening ter ondersteuning van de aangifte "
                                             "omzetbelasting; controleer de bedragen voor u ze invult bij de "
                                             "Belastingdienst.</p>")));
    // The settings cache is given back: a later read asks the server again.
    server.WisVerzoeken();
    Klik(QStringLiteral("Afdrukken"));
    bool lijst = false;
    // Any request for the settings list will do; its place among the other requests doesn't
    // matter.
    for (const auto& v : server.Verzoeken())
        lijst = lijst || v.Pad.endsWith(QStringLiteral("/Instelling"));
    EXPECT_TRUE(lijst);
}

TEST_F(BtwAangifte, PrintBeforeAnyFiguresHasHeadersAndNoRows)
{
    // Takes away the settings given in SetUp, so that name and numbers have nothing to show.
    server.ZetEntiteiten(QStringLiteral("Instelling"), {});
    Klik(QStringLiteral("Afdrukken"));
    EXPECT_TRUE(Aangiften().empty());
    const QString html = Rapport();
    // The labels stay when their values are missing. The four spaces after "KvK:" are the one
    // behind the label plus the three that separate it from the VAT number.
    EXPECT_TRUE(html.contains(QStringLiteral("<h1></h1><p>KvK:    Btw-nummer: </p>"))) << html.toStdString();
    // With no figures loaded there is no period to keep to, so the report uses the one in the date
    // fields, the default quarter, and a percentage of 0.
    EXPECT_TRUE(html.contains(
        QStringLiteral("<p>Periode: 01-01-2027 t/m 31-03-2027   (opgesteld 09-04-2027; pro-rata 0%)</p>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Toelichting</th></tr></thead><tbody></tbody></table>")));
}

} // namespace

#include "ProefGebieden.h"

namespace {

// Not a check: run with --gtest_also_run_disabled_tests and KRAVELIN_AFDRUK
// set to a folder to get pictures of the screens on the sample practice.
TEST(BtwAangifteAfdruk, DISABLED_SampleScreens)
{
    const TProefAfdruk afdruk;
    const QString& map = afdruk.Map;
    ASSERT_FALSE(map.isEmpty());
    // The form is declared before the screen built on it. Locals are destroyed in reverse order,
    // so the screen goes first and never outlives its form.
    QWidget vorm;
    TProefAfdruk::ZetVorm(vorm);
    TFmxBtwAangifte scherm(nullptr, &vorm, &vorm);
    vorm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    scherm.Laad();
    afdruk.Bewaar(vorm, QStringLiteral("btwaangifte"));
    // Catches the report at the moment it would be opened and copies it into the picture folder.
    // QFile::copy refuses to overwrite, so a file from an earlier run is removed first.
    auto vorig = KvlZetOpenHaak([&map](const QString& pad) {
        QFile::remove(map + QStringLiteral("/btwaangifte.html"));
        QFile::copy(QUrl(pad).isLocalFile() ? QUrl(pad).toLocalFile() : pad, map + QStringLiteral("/btwaangifte.html"));
        return true;
    });
    scherm.AangifteAfdrukken();
    // The hook refers to a local of this test, so it is put back as soon as the printing is done.
    KvlZetOpenHaak(vorig);
    QWidget vorm2;
    TProefAfdruk::ZetVorm(vorm2);
    TFmxBoekhoudExport exp(nullptr, &vorm2, &vorm2);
    vorm2.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm2));
    afdruk.Bewaar(vorm2, QStringLiteral("export"));
    // The export itself, into the picture folder.
    auto vorigB = KvlZetBestandHaak([&map](const KvlBestandVraag&) { return map; });
    // Answers yes to each dialog so that the export runs on unattended, and prints the text, since
    // no one sees the box.
    auto vorigD = KvlZetDialoogHaak([](const KvlDialoog& d) {
        std::printf("%s\n", d.tekst.toUtf8().constData());
        return KvlDialoogAntwoord{true, {}};
    });
    for (auto* k : vorm2.findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Exporteren..."))
            QTest::mouseClick(k, Qt::LeftButton);
    // Both hooks go back before the test ends; the file hook holds a reference to the local folder
    // name.
    KvlZetDialoogHaak(vorigD);
    KvlZetBestandHaak(vorigB);
}

} // namespace
