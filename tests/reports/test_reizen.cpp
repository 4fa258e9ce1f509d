// The travel register: its rules, and loads against the fake server.
#include "KeuzeBladProef.h"
#include "../support/Wachten.h"
#include "NepServer.h"
#include "TestJson.h"
#include "ProefAfdruk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxReizen.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlDock.h"
#include "uKvlRapport.h"
#include "uLokaleInstellingen.h"

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(ReizenRegels, RateTextDistanceAndAllowance)
{
    // Reads both comma and point, with spaces or a euro sign around the number. Text without a
    // number, an empty text and a negative rate give the fallback, here 0.5. Zero is a valid rate
    // and must not be replaced by it.
    const struct {
        const char* Tekst;
        double Verwacht;
    } tarieven[] = {{"€ 0,19", 0.19}, {"0.19", 0.19}, {" 0,3 ", 0.3}, {"abc", 0.5}, {"-1", 0.5}, {"", 0.5}, {"0", 0}};
    for (const auto& t : tarieven)
        EXPECT_DOUBLE_EQ(LeesTarief(U8(t.Tekst), 0.5), t.Verwacht) << t.Tekst;

    // One decimal with a comma and no separator for thousands: 1234.56 becomes "1234,6 km".
    EXPECT_EQ(KmTekst(12.34), QStringLiteral("12,3 km"));
    EXPECT_EQ(KmTekst(0), QStringLiteral("0,0 km"));
    EXPECT_EQ(KmTekst(1234.56), QStringLiteral("1234,6 km"));

    // Halves go to the even cent: 1.5 x 0.01 is 0.015 and becomes 0,02, and 2.5 x 0.01 is 0.025
    // and becomes 0,02 as well. In the last rows rounding early would show: 2.0056 x 2.5 is 5.014,
    // so 5,01, while a distance first rounded to 2.01 would give 5.025 and 5,02.
    const struct {
        double Km, Tarief;
        const char* Bedrag;
    } vergoedingen[] = {{123.4, 0.23, "€ 28,38"}, {0.5, 0.01, "€ 0,00"}, {1.5, 0.01, "€ 0,02"},
                        {2.5, 0.01, "€ 0,02"},   {0, 0.23, "€ 0,00"},  {100, 0.19, "€ 19,00"},
                        // exact product, one rounding: neither the rate nor the distance rounded first
                        {100, 0.12345, "€ 12,34"}, {100, 0.12355, "€ 12,36"}, {100, 0.00005, "€ 0,00"},
                        {2.0056, 2.5, "€ 5,01"},   {2.0054, 2.5, "€ 5,01"},   {0.0625, 0.2, "€ 0,01"}};
    for (const auto& v : vergoedingen)
        EXPECT_EQ(EuroTekst(ReisVergoeding(v.Km, v.Tarief)), U8(v.Bedrag)) << v.Km << " x " << v.Tarief;

    // Three days of 0,1 + 4,1 + 0,3 km are 4,5 km: € 1,035 goes to the even cent.
    double som = 0;
    // Added up as plain doubles on purpose. A sum just below 4.5 would put the amount just below
    // 1.035 and round it to 1,03; SomKm has to remove that noise before the multiplication.
    for (double dag : {0.1, 4.1, 0.3})
        som += dag;
    // Guards the example itself: if the sum were exactly 4.5, the next check would say nothing
    // about SomKm.
    ASSERT_NE(som, 4.5) << "binary addition leaves noise";
    EXPECT_EQ(EuroTekst(ReisVergoeding(SomKm(som), 0.23)), U8("€ 1,04"));
}

TEST(ReizenRegels, PeriodsFromAWednesday)
{
    // Choice 0 is the week from Monday to Sunday, 1 the current month and 2 the month before. Both
    // dates belong to the period, so the end is the last day itself and not the day after.
    const QDate woensdag(2026, 12, 16);
    EXPECT_EQ(ReisPeriode(woensdag, 0), std::make_pair(QDate(2026, 12, 14), QDate(2026, 12, 20)));
    EXPECT_EQ(ReisPeriode(woensdag, 1), std::make_pair(QDate(2026, 12, 1), QDate(2026, 12, 31)));
    EXPECT_EQ(ReisPeriode(woensdag, 2), std::make_pair(QDate(2026, 11, 1), QDate(2026, 11, 30)));
    // A Sunday still belongs to the week that began on Monday; January looks back to December.
    EXPECT_EQ(ReisPeriode(QDate(2027, 1, 3), 0), std::make_pair(QDate(2026, 12, 28), QDate(2027, 1, 3)));
    EXPECT_EQ(ReisPeriode(QDate(2027, 1, 3), 2), std::make_pair(QDate(2026, 12, 1), QDate(2026, 12, 31)));
}

// Two days: the first starts at the practice, the second has no departure
// and an estimated leg with and without a remark. A stop without a time
// carries the server's zero date.
const char* TweeDagen = R"J([
 {"Datum":"2026-12-14T00:00:00","MedewerkerId":3,"MedewerkerNaam":"Anna","TotaalKm":23.4,"TotaalMinuten":75,
  "Geschat":false,"Melding":"","Stops":[
   {"Volgorde":0,"Soort":"vertrek","Omschrijving":"Praktijk","Adres":"Dorpsstraat 1","Tijd":"1899-12-30T00:00:00"},
   {"Volgorde":1,"Soort":"aanhuis","Omschrijving":"J. Bakker","Adres":"Kerkweg 4","Tijd":"2026-12-14T09:30:00","Km":11.7,"Minuten":40},
   {"Volgorde":2,"Soort":"terug","Omschrijving":"Praktijk","Adres":"Dorpsstraat 1","Tijd":"1899-12-30T00:00:00","Km":11.7,"Minuten":35}]},
 {"Datum":"2026-12-15T00:00:00","MedewerkerId":3,"MedewerkerNaam":"Anna","TotaalKm":100,"TotaalMinuten":90,
  "Geschat":true,"Melding":"Adres onvolledig","Stops":[
   {"Volgorde":0,"Soort":"aanhuis","Omschrijving":"M. Visser","Adres":"Laan 9","Tijd":"2026-12-15T10:00:00","Km":50,"Minuten":45,"Geschat":true},
   {"Volgorde":1,"Soort":"overig","Omschrijving":"Apotheek","Adres":"Markt 2","Tijd":"1899-12-30T00:00:00","Km":25,"Minuten":20,"Geschat":true,"Melding":"omweg"},
   {"Volgorde":2,"Soort":"terug","Omschrijving":"Praktijk","Adres":"Dorpsstraat 1","Km":25,"Minuten":25}]}])J";

// Loads run in the background, so a test starts one and then waits with WachtOp before it looks at
// the grid. The fake server hands out antwoord, which a test may replace, and can hold back the
// answer for the week. Dialogs are recorded in dialogen and always answered with yes.
class Reizen : public ::testing::Test {
protected:
    void SetUp() override
    {
        MaakSessieOp(server.BasisUrl(), map.path());
        vorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            dialogen << d.tekst;
            return KvlDialoogAntwoord{true, {}};
        });
        // The week is recognised by its end date, the Monday after it. The handler reads antwoord
        // at the moment it answers, so a value assigned while a request is still waiting reaches
        // that request as well.
        server.Route(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"), [this](const TOpgenomenVerzoek& v) {
            // The week is slow, the month quick: the later load answers first.
            if (traagWeek && v.QueryWaarde(QStringLiteral("TotDatum")).startsWith(QStringLiteral("2026-12-21")))
                QThread::msleep(600);
            return antwoord;
        });
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        scherm = std::make_unique<TFmxReizen>(nullptr, &vorm, &vorm);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void TearDown() override
    {
        // One test removes the screen itself, hence the check. Waiting first lets a running load
        // finish while the server, the session and the dialog hook are still there.
        if (scherm)
            scherm->WachtOp(5000);
        scherm.reset();
        KvlZetDialoogHaak(vorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    // Gives the rows with their ids, because the id tells which day and which stop a row stands
    // for and which row is a day total.
    std::vector<std::pair<int, QStringList>> Rijen() const
    {
        std::vector<std::pair<int, QStringList>> r;
        const auto* m = scherm->Grid()->Model();
        for (int i = 0; i < m->rowCount(); ++i)
            r.emplace_back(m->Id(i), m->Waarden(i));
        return r;
    }
    QStringList Totaal() const
    {
        QStringList koppen, totaal;
        std::vector<QStringList> rijen;
        scherm->Grid()->Inhoud(koppen, rijen, totaal);
        return totaal;
    }
    std::vector<TOpgenomenVerzoek> Verzoeken() const
    {
        std::vector<TOpgenomenVerzoek> r;
        // The server also records other requests, such as the one for the staff, so only those for
        // the travel days are kept.
        for (const auto& v : server.Verzoeken())
            if (v.Pad.endsWith(QStringLiteral("reizen/Reisdagen")))
                r.push_back(v);
        return r;
    }
    void Laad()
    {
        // Starts a load and waits until it is done. Tests that need a load still under way call
        // Laad on the screen instead. A failed ASSERT only leaves this helper, not the test that
        // called it.
        scherm->Laad();
        ASSERT_TRUE(scherm->WachtOp(10000));
    }

    // A Wednesday, so that the default week runs from 14 to 20 December and contains both days of
    // the sample.
    TVasteKlok klok{QDateTime(QDate(2026, 12, 16), QTime(10, 0))};
    TNepServer server;
    QTemporaryDir map;
    QWidget vorm;
    // Declared after server and vorm, so it is destroyed before both, also when TearDown didn't
    // remove it.
    std::unique_ptr<TFmxReizen> scherm;
    KvlDialoogHaak vorigeHaak;
    QStringList dialogen;
    bool traagWeek = false;
    // GoogleTest makes a new fixture for each test, so a reply changed by one test is back to the
    // two sample days in the next.
    TNepAntwoord antwoord = TNepAntwoord::Waarde(TweeDagen);
};

TEST_F(Reizen, LoadsTheWeekAndLaysOutLegsDaysAndTotals)
{
    Laad();
    const auto v = Verzoeken();
    ASSERT_EQ(v.size(), 1u);
    // The request gives the end as the first moment after the period: the week ends on Sunday the
    // 20th, so TotDatum is the 21st at midnight. Employee 0 stands for everyone.
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("VanDatum")), QStringLiteral("2026-12-14T00:00:00"));
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("TotDatum")), QStringLiteral("2026-12-21T00:00:00"));
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("MedewerkerId")), QStringLiteral("0"));
    const QString d1 = QStringLiteral("14-12-2026"), d2 = QStringLiteral("15-12-2026"), a = QStringLiteral("Anna");
    // An id is the day's number times 1000, plus the stop's position counted from 1. The departure
    // on the first day gets no row but does use its number, so that day starts at 1002 and the
    // second at 2001. The day total has remainder 0 and follows its legs. A leg starts at the
    // address of the stop before it, so without a departure the first one has no starting address.
    const std::vector<std::pair<int, QStringList>> verwacht{
        {1002, {d1, QStringLiteral("09:30"), a, QStringLiteral("Dorpsstraat 1"), QStringLiteral("Kerkweg 4"),
                QStringLiteral("Huisbezoek J. Bakker"), QStringLiteral("11,7"), QStringLiteral("0:40 u"), QString()}},
        {1003, {d1, QString(), a, QStringLiteral("Kerkweg 4"), QStringLiteral("Dorpsstraat 1"), QStringLiteral("Terug"),
                QStringLiteral("11,7"), QStringLiteral("0:35 u"), QString()}},
        {1000, {d1, QString(), a, QString(), QString(), QStringLiteral("TOTAAL DAG"), QStringLiteral("23,4"),
                QStringLiteral("1:15 u"), QString()}},
        {2001, {d2, QStringLiteral("10:00"), a, QString(), QStringLiteral("Laan 9"), QStringLiteral("Huisbezoek M. Visser"),
                QStringLiteral("50,0"), QStringLiteral("0:45 u"), QStringLiteral("geschat")}},
        {2002, {d2, QString(), a, QStringLiteral("Laan 9"), QStringLiteral("Markt 2"), QStringLiteral("Apotheek"),
                QStringLiteral("25,0"), QStringLiteral("0:20 u"), QStringLiteral("geschat omweg")}},
        {2003, {d2, QString(), a, QStringLiteral("Markt 2"), QStringLiteral("Dorpsstraat 1"), QStringLiteral("Terug"),
                QStringLiteral("25,0"), QStringLiteral("0:25 u"), QString()}},
        {2000, {d2, QString(), a, QString(), QString(), QStringLiteral("TOTAAL DAG"), QStringLiteral("100,0"),
                QStringLiteral("1:30 u"), QStringLiteral("Adres onvolledig")}},
    };
    EXPECT_EQ(Rijen(), verwacht);
    // 123,4 km at 0,23: € 28,382 to € 28,38.
    EXPECT_EQ(Totaal(), (QStringList{QStringLiteral("2 dag(en)"), QString(), QString(), QString(), QString(),
                                     U8("Vergoeding € 28,38"), QStringLiteral("123,4"), QStringLiteral("2:45 u"),
                                     QString()}));
    // Both days together: 23,4 + 100 is 123,4 km, and 75 + 90 minutes is the 2:45 in the totals
    // row. The allowance is worked out over the whole distance, not added up from rounded amounts
    // per day.
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(),
              U8("Totaal 123,4 km op 2 dag(en); vergoeding tegen € 0,23 per km. 'Geschat' = hemelsbreed x 1,3. "
                 "Dubbelklik op een regel voor de route van die dag."));
    const auto* m = scherm->Grid()->Model();
    // Bold must mark the day totals and nothing else. A row for which the model returns no font
    // yields a default QFont here, which isn't bold.
    for (int i = 0; i < m->rowCount(); ++i)
        EXPECT_EQ(m->data(m->index(i, 0), Qt::FontRole).value<QFont>().bold(), m->Id(i) % 1000 == 0) << m->Id(i);
    EXPECT_TRUE(dialogen.isEmpty());
}

TEST_F(Reizen, RateChangesRefillWithoutARequestAndOnlyARateIsStored)
{
    Laad();
    // From here on a request of any kind counts against the test: a new rate only changes amounts,
    // so the days already loaded are enough.
    server.WisVerzoeken();
    QLineEdit* veld = scherm->TariefVeld();
    veld->clear();
    QTest::keyClicks(veld, QStringLiteral("0,19"));
    // 123,4 × 0,19 = 23,446.
    EXPECT_EQ(Totaal().value(5), U8("Vergoeding € 23,45"));
    // The setting holds the text as it was typed, with the comma, not a number written out again.
    EXPECT_EQ(LeesKassa(QStringLiteral("ReisKmTarief"), QString()), QStringLiteral("0,19"));
    veld->clear();
    QTest::keyClicks(veld, QStringLiteral("abc"));
    // Neither the emptied field nor "abc" is a rate, so the last good one stays in use, in the
    // totals as well as in the settings.
    EXPECT_DOUBLE_EQ(scherm->Tarief(), 0.19);
    EXPECT_EQ(Totaal().value(5), U8("Vergoeding € 23,45"));
    EXPECT_EQ(LeesKassa(QStringLiteral("ReisKmTarief"), QString()), QStringLiteral("0,19"));
    EXPECT_EQ(server.Aantal(), 0u);
}

TEST_F(Reizen, OnlyTheLatestOfTwoLoadsIsShown)
{
    // Delays only the request for the week; the one for the month is answered at once and so
    // overtakes it.
    traagWeek = true;
    scherm->Laad();
    antwoord = TNepAntwoord::Waarde("[]");
    // Choosing another period starts a load by itself, which makes this the second request without
    // a call to Laad.
    scherm->PeriodeKeuze()->setCurrentIndex(1);
    ASSERT_TRUE(scherm->WachtOp(KvlWachtLimietMs));
    // the slow first answer has come too, and was dropped
    ASSERT_TRUE(KvlWachtTotStil());
    // Both requests did reach the server: the older load isn't taken back, its answer is merely
    // not used.
    EXPECT_EQ(Verzoeken().size(), 2u);
    EXPECT_TRUE(Rijen().empty());
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(), QStringLiteral("Geen afspraken aan huis in deze periode."));
}

TEST_F(Reizen, OpeningADayShowsItsRouteAndBackClosesIt)
{
    Laad();
    // Row 2003 is the last leg of the second day. Opening a leg shows the whole day, so the stops
    // before it are expected too.
    scherm->Grid()->Kies(2003);
    QTest::keyClick(scherm->Grid()->Grid(), Qt::Key_Return);
    ASSERT_TRUE(scherm->LD()->DetailOpen());
    QStringList teksten;
    for (auto* l : scherm->LD()->Detail()->findChildren<QLabel*>())
        teksten << l->text();
    EXPECT_TRUE(teksten.contains(QStringLiteral("15-12-2026")));
    // The heading has the totals of the day, so 100 km and 90 minutes, not those of the leg that
    // was opened.
    EXPECT_TRUE(teksten.contains(U8("Anna  ·  100,0 km  ·  1:30 u rijden")));
    EXPECT_TRUE(teksten.contains(QStringLiteral("10:00  M. Visser")));
    EXPECT_TRUE(teksten.contains(QStringLiteral("Apotheek"))) << "no time shown for a stop without one";
    // Address, estimate and remark share one line, with a middle dot between them.
    EXPECT_TRUE(teksten.contains(U8("Markt 2  ·  geschat  ·  omweg")));
    EXPECT_TRUE(teksten.contains(QStringLiteral("Adres onvolledig")));
    // The first call closes the route and returns true; with nothing open the second returns
    // false.
    EXPECT_TRUE(scherm->Terug());
    EXPECT_FALSE(scherm->LD()->DetailOpen());
    EXPECT_FALSE(scherm->Terug());
}

TEST_F(Reizen, ThePickedEmployeeGoesWithTheNextLoad)
{
    // The staff must be on the server before the sheet is opened, as the sheet is filled from it.
    server.ZetEntiteiten(QStringLiteral("Medewerker"),
                         {QJsonDocument::fromJson(R"({"Id":3,"Naam":"Anna","Actief":true})").object(),
                          QJsonDocument::fromJson(R"({"Id":4,"Naam":"Bram","Actief":true})").object()});
    Laad();
    QTest::mouseClick(scherm->MedKnop(), Qt::LeftButton);
    // Choice 0 in the sheet is everyone, so 1 is Anna and 2 is Bram. Picking one starts a load,
    // which is why only a wait follows and no call to Laad.
    ASSERT_TRUE(KiesNummerInBlad(vorm, 2));
    ASSERT_TRUE(scherm->WachtOp(10000));
    EXPECT_EQ(scherm->MedKnop()->text(), QStringLiteral("Bram"));
    EXPECT_EQ(Verzoeken().back().QueryWaarde(QStringLiteral("MedewerkerId")), QStringLiteral("4"));

    scherm->OpOnline = [] { return false; };
    QTest::mouseClick(scherm->MedKnop(), Qt::LeftButton);
    // Comparing the complete list also shows that the earlier loads and the choice of an employee
    // raised no dialog.
    EXPECT_EQ(dialogen, QStringList{QStringLiteral("Dit kan alleen met verbinding.")});
}

TEST_F(Reizen, FailureOfflineAndAFreedScreen)
{
    antwoord = TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Routeplanner bezet"));
    Laad();
    // A failed load raises a single dialog, with the server's own explanation behind a fixed
    // opening. The grid is left empty, with the same text as for a period without visits.
    ASSERT_EQ(dialogen.size(), 1);
    EXPECT_TRUE(dialogen[0].startsWith(QStringLiteral("Reiskilometers ophalen mislukt: ")));
    EXPECT_TRUE(dialogen[0].contains(QStringLiteral("Routeplanner bezet")));
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(), QStringLiteral("Geen afspraken aan huis in deze periode."));

    server.WisVerzoeken();
    scherm->OpOnline = [] { return false; };
    scherm->Laad();
    // Offline the load stops before a request goes out, and the reason appears in the info label.
    // No dialog comes up, so the count of one still holds at the end.
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(),
              QStringLiteral("Reiskilometers zijn alleen met verbinding te bekijken."));

    // A reply that arrives after the screen is gone touches nothing.
    scherm->OpOnline = {};
    antwoord = TNepAntwoord::Waarde(TweeDagen);
    // The delay keeps the request under way long enough for the screen to be removed before the
    // answer comes.
    traagWeek = true;
    scherm->Laad();
    scherm.reset();
    // Waits for the background work while the fixture still exists. Without this the test could
    // end before the late answer had a chance to do harm.
    ASSERT_TRUE(KvlWachtTotStil());
    EXPECT_EQ(dialogen.size(), 1);
}

TEST_F(Reizen, TheFirstLoadPicksTheUsersOwnEmployeeOnlyOnce)
{
    server.ZetEntiteiten(QStringLiteral("Medewerker"),
                         {QJsonDocument::fromJson(R"({"Id":3,"Naam":"Anna","Actief":true})").object(),
                          QJsonDocument::fromJson(R"({"Id":4,"Naam":"Bram","Actief":true})").object()});
    // The login answer ties the user to employee 4. Logging in has to come before the first load,
    // because that is when the screen looks for the user's own employee.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Json(200, R"({"Token":"T-1","VolledigeNaam":"Bram","Rol":"admin","MedewerkerId":4})"));
    ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("bram"), QStringLiteral("geheim")));
    Laad();
    EXPECT_EQ(scherm->MedKnop()->text(), QStringLiteral("Bram"));
    // The choice is made before the days are requested, so the load already asks for Bram only.
    EXPECT_EQ(Verzoeken().back().QueryWaarde(QStringLiteral("MedewerkerId")), QStringLiteral("4"));
    // The user picks everyone; later loads keep that.
    QTest::mouseClick(scherm->MedKnop(), Qt::LeftButton);
    ASSERT_TRUE(KiesNummerInBlad(vorm, 0));
    ASSERT_TRUE(scherm->WachtOp(10000));
    // A second load for the same user: if the own employee were picked again at each load, the
    // user could never keep looking at everyone.
    Laad();
    EXPECT_EQ(scherm->MedKnop()->text(), QStringLiteral("Iedereen"));
    EXPECT_EQ(Verzoeken().back().QueryWaarde(QStringLiteral("MedewerkerId")), QStringLiteral("0"));
}

TEST_F(Reizen, AnOwnEmployeeNotOnTheStaffLeavesEveryone)
{
    // The staff holds only employee 3 while the login names 4. An id that can't be found in the
    // list must not become the filter; the screen stays on everyone and sends 0.
    server.ZetEntiteiten(QStringLiteral("Medewerker"),
                         {QJsonDocument::fromJson(R"({"Id":3,"Naam":"Anna","Actief":true})").object()});
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Json(200, R"({"Token":"T-1","VolledigeNaam":"Bram","Rol":"admin","MedewerkerId":4})"));
    ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("bram"), QStringLiteral("geheim")));
    Laad();
    EXPECT_EQ(scherm->MedKnop()->text(), QStringLiteral("Iedereen"));
    EXPECT_EQ(Verzoeken().back().QueryWaarde(QStringLiteral("MedewerkerId")), QStringLiteral("0"));
}

TEST_F(Reizen, PrintAndExportCarryPeriodEmployeeAndRate)
{
    server.ZetEntiteiten(QStringLiteral("Medewerker"),
                         {QJsonDocument::fromJson(R"({"Id":4,"Naam":"Bram","Actief":true})").object()});
    Laad();
    // The rate as the user last set it (the settings file outlives a test).
    scherm->TariefVeld()->clear();
    QTest::keyClicks(scherm->TariefVeld(), QStringLiteral("0,23"));
    QStringList geopend;
    // Files are opened by their file address.
    const KvlOpenHaak vorigO = KvlZetOpenHaak([&](const QString& u) {
        // Turns the file address back into a path, so that the test can read the file. Returning
        // true tells the caller that the file was opened, and no other program starts.
        geopend << (QUrl(u).isLocalFile() ? QUrl(u).toLocalFile() : u);
        return true;
    });
    std::vector<KvlBestandVraag> vragen;
    const QString pad = KvlNieuweTempMap() + QStringLiteral("/ritten");
    // Stands in for the save dialog. The path it returns has no extension; the export adds ".csv"
    // to it.
    const KvlBestandHaak vorigB = KvlZetBestandHaak([&](const KvlBestandVraag& v) {
        vragen.push_back(v);
        return pad;
    });
    // Opens the list menu through its button and runs the action at position i: 0 prints and 1
    // exports. An ASSERT in here only leaves the lambda, not the test.
    auto menu = [&](int i) {
        QPushButton* knop = nullptr;
        for (auto* k : vorm.findChildren<QPushButton*>())
            if (k->text() == U8("Lijst  ▾"))
                knop = k;
        ASSERT_NE(knop, nullptr);
        QTest::mouseClick(knop, Qt::LeftButton);
        QMenu* m = KvlHuidigMenu();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->actions().value(0)->text(), QStringLiteral("Rittenregistratie afdrukken"));
        m->actions().value(i)->trigger();
        m->close();
        QCoreApplication::processEvents(); // the choice runs once the menu has closed
    };
    // A file that can't be opened gives an empty text, so the checks on its contents fail in the
    // ordinary way.
    auto inhoud = [](const QString& bestand) {
        QFile f(bestand);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    menu(0);
    ASSERT_EQ(geopend.size(), 1);
    EXPECT_TRUE(inhoud(geopend[0]).contains(
        U8("<h1>Kilometerregistratie</h1><p class=\"klein\">Deze week  ·  alle behandelaars  ·  vergoeding € 0,23 per km</p>")))
        << inhoud(geopend[0]).mid(inhoud(geopend[0]).indexOf(u"<h1>"), 300).toStdString();

    // With an employee and another rate and period.
    scherm->ZetMedewerker(4, QStringLiteral("Bram"));
    scherm->TariefVeld()->clear();
    QTest::keyClicks(scherm->TariefVeld(), QStringLiteral("0,19"));
    scherm->PeriodeKeuze()->setCurrentIndex(1);
    // The new period starts a load; printing before it is done could put rows of the old period
    // under the new heading.
    ASSERT_TRUE(scherm->WachtOp(10000));
    geopend.clear();
    menu(0);
    ASSERT_EQ(geopend.size(), 1);
    EXPECT_TRUE(inhoud(geopend[0]).contains(U8("<p class=\"klein\">Deze maand  ·  Bram  ·  vergoeding € 0,19 per km</p>")));

    geopend.clear();
    menu(1);
    ASSERT_EQ(vragen.size(), 1u);
    // The proposed name carries today's date from the fixed clock, not the dates of the period.
    EXPECT_EQ(vragen[0].voorstel, QStringLiteral("Kilometerregistratie 2026-12-16.csv"));
    const QString csv = inhoud(pad + QStringLiteral(".csv"));
    EXPECT_TRUE(csv.startsWith(U8("\uFEFFDatum;Tijd;Behandelaar;Van;Naar;Doel;Km;Rijtijd;Opmerking\r\n"))) << csv.left(200).toStdString();
    // Fields are separated by semicolons, so the comma in "11,7" needs no quotes. The leg has no
    // remark, which leaves an empty last field and a semicolon at the end of the line.
    EXPECT_TRUE(csv.contains(U8("14-12-2026;09:30;Anna;Dorpsstraat 1;Kerkweg 4;Huisbezoek J. Bakker;11,7;0:40 u;\r\n")));
    EXPECT_EQ(geopend, QStringList{pad + QStringLiteral(".csv")});
    // Both hooks refer to local variables of this test, so they must be replaced before the
    // function returns.
    KvlZetBestandHaak(vorigB);
    KvlZetOpenHaak(vorigO);
}

} // namespace

#include "ProefGebieden.h"

namespace {

// Not a check: run with --gtest_also_run_disabled_tests and KRAVELIN_AFDRUK
// set to a folder to get pictures of the register and a day's route.
TEST(ReizenAfdruk, DISABLED_SampleScreens)
{
    const TProefAfdruk afdruk;
    const QString& map = afdruk.Map;
    // Without a folder to write to there is nothing to do, so the test stops before it opens a
    // window.
    ASSERT_FALSE(map.isEmpty());
    QWidget vorm;
    TProefAfdruk::ZetVorm(vorm);
    {
        // Lives in its own block after vorm, so the screen is gone before the window it was built
        // in.
        TFmxReizen scherm(nullptr, &vorm, &vorm);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        scherm.Laad();
        // Taken right after the load was started, without waiting for it; the next picture shows
        // the finished register.
        afdruk.Bewaar(vorm, QStringLiteral("reizen0"));
        ASSERT_TRUE(scherm.WachtOp(10000));
        afdruk.Bewaar(vorm, QStringLiteral("reizen1"));
        const auto* m = scherm.Grid()->Model();
        // A period without visits has no row to open, and then only the first two pictures are
        // made.
        if (m->rowCount() > 0) {
            scherm.Grid()->Kies(m->Id(0));
            QTest::keyClick(scherm.Grid()->Grid(), Qt::Key_Return);
            afdruk.Bewaar(vorm, QStringLiteral("reizen2"));
        }
    }
}

} // namespace
