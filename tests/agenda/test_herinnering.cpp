// Reminders: the rules in tables, then the component against the fake
// server with a fake notification layer.
#include "AgendaOmgeving.h"
#include "LogRegels.h"
#include "Wachten.h"
#include "uBureaubladMelding.h"
#include "uFmxHerinnering.h"
#include "uLogboek.h"

#include <QFile>

namespace {

// Room and location stay unset, so a test of the texts can add them one at a time.
TAgendaRegel Regel(int id, const QDateTime& start, const char* status = "asGepland")
{
    TAgendaRegel r;
    r.AfspraakId = id;
    r.Start = start;
    r.Status = U8(status);
    r.KlantNaam = QStringLiteral("Jan Smit");
    r.Behandeling = QStringLiteral("Voetzorg");
    return r;
}

// With ten minutes' notice for 14:00 the window opens at 13:50:00 exactly and stays open through
// 14:00:59, so a tick that comes slightly late still reminds.
TEST(HerinneringRegels, DueFromTheWindowUntilAMinuteLate)
{
    const QDateTime veertien(QDate(2026, 3, 3), QTime(14, 0));
    struct Geval {
        QTime nu;
        const char* status;
        bool nodig;
    };
    // The status cases all use 13:55, inside the window, so the status alone decides. The capitals
    // in ASVOLTOOID show that case does not matter, and a no-show is still reminded.
    const Geval gevallen[] = {
        {QTime(13, 49, 59), "asGepland", false}, {QTime(13, 50, 0), "asGepland", true},
        {QTime(14, 0, 59), "asGepland", true},   {QTime(14, 1, 0), "asGepland", false},
        {QTime(13, 55), "asGeannuleerd", false}, {QTime(13, 55), "ASVOLTOOID", false},
        {QTime(13, 55), "asNoShow", true},       {QTime(13, 55), "asBevestigd", true},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(HerinneringNu(Regel(1, veertien, g.status), QDateTime(veertien.date(), g.nu), 10), g.nodig)
            << g.nu.toString().toStdString() << " " << g.status;
}

// Across a clock change a reminder counts real minutes to the start: ten
// minutes before 03:05 on 29 March is 01:55, before 02:05 (second pass) on
// 25 October is 02:55 of the first pass.
TEST(HerinneringRegels, DueInRealMinutesOnDaylightSavingNights)
{
    const QDateTime maart(QDate(2026, 3, 29), QTime(3, 5));
    // Local 02:05 occurs twice that night, so the moment is built from UTC, where it is unique:
    // 01:05 UTC falls after the change at 01:00 UTC.
    const QDateTime oktober = QDateTime(QDate(2026, 10, 25), QTime(1, 5), Qt::UTC).toLocalTime(); // 02:05 CET
    // This holds only if the tests run in a zone with the Dutch offset. Elsewhere the cases below
    // would describe other moments, so the test stops here.
    ASSERT_EQ(oktober.time(), QTime(2, 5));
    const struct {
        QDateTime start, nu;
        bool nodig;
    } gevallen[] = {
        {maart, QDateTime(QDate(2026, 3, 29), QTime(1, 54, 59)), false},
        {maart, QDateTime(QDate(2026, 3, 29), QTime(1, 55)), true},
        {maart, QDateTime(QDate(2026, 3, 29), QTime(3, 5, 59)), true},
        {oktober, QDateTime(QDate(2026, 10, 25), QTime(0, 54), Qt::UTC).toLocalTime(), false}, // 02:54 CEST
        {oktober, QDateTime(QDate(2026, 10, 25), QTime(0, 55), Qt::UTC).toLocalTime(), true},  // 02:55 CEST
        {oktober, QDateTime(QDate(2026, 10, 25), QTime(1, 6), Qt::UTC).toLocalTime(), false},  // 02:06 CET
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(HerinneringNu(Regel(1, g.start), g.nu, 10), g.nodig) << g.nu.toString(Qt::ISODate).toStdString();
}

// The name given to a notification is also the way back to its appointment, so both directions are
// checked here.
TEST(HerinneringRegels, TitlesBodiesAndNames)
{
    TAgendaRegel r = Regel(5001, QDateTime(QDate(2026, 3, 3), QTime(9, 5)));
    EXPECT_EQ(HerinneringTitel(r), QStringLiteral("Afspraak om 09:05"));
    EXPECT_EQ(HerinneringTekst(r), U8("Jan Smit – Voetzorg"));
    r.KamerNaam = QStringLiteral("Kamer 1");
    EXPECT_EQ(HerinneringTekst(r), U8("Jan Smit – Voetzorg, Kamer 1"));
    // Lower case here and "Ambulant" in the component test below lead to the same "(aan huis)".
    r.Locatie = QStringLiteral("ambulant");
    EXPECT_EQ(HerinneringTekst(r), U8("Jan Smit – Voetzorg (aan huis), Kamer 1"));
    r.KamerNaam.clear();
    EXPECT_EQ(HerinneringTekst(r), U8("Jan Smit – Voetzorg (aan huis)"));
    EXPECT_EQ(HerinneringNaam(5001), QStringLiteral("kravelin-afspraak-5001"));

    struct Geval {
        const char* naam;
        int id;
    };
    // What follows the prefix must be a positive number. Everything else gives 0, which therefore
    // stands for no appointment: "--4" would otherwise read as -4, and "andere-afspraak-7" has a
    // number but the wrong prefix.
    for (const Geval g : {Geval{"kravelin-afspraak-5001", 5001}, Geval{"kravelin-afspraak-", 0},
                          Geval{"kravelin-afspraak-abc", 0}, Geval{"kravelin-afspraak--4", 0},
                          Geval{"kravelin-afspraak-0", 0}, Geval{"andere-afspraak-7", 0}})
        EXPECT_EQ(HerinneringAfspraakId(U8(g.naam)), g.id) << g.naam;
}

// Records notifications instead of showing them, with name, title and text joined by bars so that
// one string comparison covers all three. Clicks are played by calling the inherited OnKlik.
class TNepMelding : public TBureaubladMelding {
public:
    using TBureaubladMelding::TBureaubladMelding;
    void Toon(const QString& naam, const QString& titel, const QString& tekst) override
    {
        Getoond << naam + u'|' + titel + u'|' + tekst;
    }
    QStringList Getoond;
};

class Herinnering : public AgendaTest {
protected:
    void SetUp() override
    {
        AgendaTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // set-up would continue on a half-built environment.
        if (HasFatalFailure())
            return;
        // Installed before the component is made, so that it gets the fake whenever it asks for a
        // notification layer. The fixture keeps a plain pointer and leaves ownership to the parent
        // passed in.
        ZetBureaubladMeldingMaker([this](QObject* ouder) {
            nep = new TNepMelding(ouder);
            return nep;
        });
        herinneraar = std::make_unique<TFmxHerinneraar>(nullptr);
        herinneraar->OnOpenAfspraak = [this](int id) { geopend.push_back(id); };
        herinneraar->ZetAan(true);
        herinneraar->ZetMinuten(10);
    }
    void TearDown() override
    {
        herinneraar.reset();
        // The maker captures this fixture and is stored outside it. Left in place, it could be
        // called after the fixture is gone.
        ZetBureaubladMeldingMaker({});
        AgendaTest::TearDown();
    }
    void Om(const QTime& t)
    {
        // Destroys the old clock before the new one is built. A plain assignment would do it the
        // other way round, with the old clock's destructor running last.
        klok.reset();
        klok = std::make_unique<TVasteKlok>(QDateTime(QDate(2026, 3, 3), t));
    }
    // A tick may start a load that finishes later, so the expectations after it must wait until
    // the component is no longer busy.
    void TikEnWacht()
    {
        herinneraar->Tick();
        KvlWachtTot([this] { return !herinneraar->Bezig(); });
    }
    QString T(const char* s) { return U8("2026-03-03T") + U8(s); }

    std::unique_ptr<TFmxHerinneraar> herinneraar;
    TNepMelding* nep = nullptr;
    std::vector<int> geopend;
};

TEST_F(Herinnering, ShowsWhatIsDueOnceAndAClickOpensIt)
{
    QJsonObject aanHuis = Afspraak(1, 3, T("10:35:00"), T("11:05:00"));
    aanHuis.insert(QStringLiteral("Locatie"), QStringLiteral("Ambulant"));
    // At 10:30 the window reaches to 10:40. Number 1 (10:35) is due, and so is 4, which began 30
    // seconds ago. Number 3 is an hour away, 5 began ten minutes ago, and 2 and 6 are held back by
    // their status.
    ZetAfspraken({aanHuis, Afspraak(2, 3, T("10:38:00"), T("11:00:00"), "asGeannuleerd"),
                  Afspraak(3, 3, T("11:30:00"), T("12:00:00"), "asNoShow", "Els Bos"),
                  Afspraak(4, 3, T("10:29:30"), T("11:00:00")), Afspraak(5, 3, T("10:20:00"), T("10:40:00")),
                  Afspraak(6, 3, T("10:39:00"), T("11:00:00"), "asVoltooid")});
    Om(QTime(10, 30));
    TikEnWacht();
    const auto v = Naar("agenda/PeriodeAgenda");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("MedewerkerId")), QStringLiteral("3"));
    EXPECT_TRUE(v[0].QueryWaarde(QStringLiteral("VanDatum")).startsWith(QStringLiteral("2026-03-03")));
    EXPECT_EQ(nep->Getoond, (QStringList{U8("kravelin-afspraak-1|Afspraak om 10:35|Jan Smit – Voetzorg (aan huis)"),
                                         U8("kravelin-afspraak-4|Afspraak om 10:29|Jan Smit – Voetzorg")}));
    // Within ten minutes no reload; nothing twice, also after a move.
    ZetAfspraken({Afspraak(1, 3, T("10:36:00"), T("11:05:00")), Afspraak(3, 3, T("11:30:00"), T("12:00:00"), "asNoShow", "Els Bos")});
    // Five minutes after the load the old list still serves. Number 1 is inside its window again,
    // but its id has already been notified.
    Om(QTime(10, 35));
    TikEnWacht();
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);
    // Now 51 minutes after the load, so the tick fetches first. Number 3 at 11:30 is due from
    // 11:20 and appears in the same round.
    Om(QTime(11, 21));
    TikEnWacht();
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 2u);
    ASSERT_EQ(nep->Getoond.size(), 3);
    EXPECT_EQ(nep->Getoond[2], U8("kravelin-afspraak-3|Afspraak om 11:30|Els Bos – Voetzorg"));

    nep->OnKlik(QStringLiteral("kravelin-afspraak-3"));
    // A name that is not a reminder's opens nothing, so 3 remains the only id passed on.
    nep->OnKlik(QStringLiteral("iets-anders-4"));
    EXPECT_EQ(geopend, std::vector<int>{3});

    // Off: nothing shown; on again: loads at the next tick.
    herinneraar->ZetAan(false);
    // It starts at 11:25 and the clock still stands at 11:21, so only the switch holds it back.
    ZetAfspraken({Afspraak(7, 3, T("11:25:00"), T("12:00:00"))});
    herinneraar->Ververs();
    TikEnWacht();
    EXPECT_EQ(nep->Getoond.size(), 3);
    herinneraar->ZetAan(true);
    TikEnWacht();
    EXPECT_EQ(nep->Getoond.size(), 4);
}

TEST_F(Herinnering, AFailedLoadKeepsTheListAndLogoutDropsALoadUnderWay)
{
    // Due from 10:40, so the first load at 10:30 fills the list without showing anything.
    ZetAfspraken({Afspraak(1, 3, T("10:50:00"), T("11:05:00"))});
    Om(QTime(10, 30));
    TikEnWacht();
    EXPECT_TRUE(nep->Getoond.isEmpty());
    ASSERT_EQ(herinneraar->Items().size(), 1u);

    ZetPeriodeFout(true);
    herinneraar->Ververs();
    Om(QTime(10, 41));
    TikEnWacht();
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 2u);
    // The reload at 10:41 failed, so this reminder can only come from the list kept from 10:30.
    EXPECT_EQ(nep->Getoond, QStringList{U8("kravelin-afspraak-1|Afspraak om 10:50|Jan Smit – Voetzorg")});
    // Not updated: the next tick tries again.
    TikEnWacht();
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 3u);
    // The failure is not reported to the user.
    EXPECT_TRUE(meldingen.isEmpty());

    // A slow answer after logout is dropped.
    ZetPeriodeFout(false);
    // The 300 ms delay leaves time to stop the component while the request is under way.
    server.Route(QStringLiteral("GET"), QStringLiteral("agenda/PeriodeAgenda"), [this](const TOpgenomenVerzoek&) {
        TNepAntwoord a = TNepAntwoord::Waarde(QJsonDocument(QJsonArray{Afspraak(9, 3, T("10:45:00"), T("11:00:00"))})
                                                  .toJson(QJsonDocument::Compact));
        a.VertragingMs = 300;
        return a;
    });
    // Not TikEnWacht, which would wait until the answer is in.
    herinneraar->Tick();
    ASSERT_TRUE(herinneraar->Bezig());
    herinneraar->Stop();
    EXPECT_FALSE(herinneraar->Bezig());
    // the answer has come and gone
    ASSERT_TRUE(KvlWachtTotStil());
    // Number 9 at 10:45 would be due at 10:41, so using the late answer would have added a second
    // notification.
    EXPECT_EQ(nep->Getoond.size(), 1);
    EXPECT_TRUE(herinneraar->Items().empty());
    EXPECT_FALSE(herinneraar->TimerLoopt());

    // Without a token the ticks do nothing.
    TClientSession::Instance().Uitloggen();
    // Clears the earlier requests, so that the list below holds what this one tick asks.
    server.WisVerzoeken();
    herinneraar->Tick();
    EXPECT_FALSE(herinneraar->Bezig());
    EXPECT_TRUE(server.Verzoeken().empty());
}

// An outage of several ticks writes one line when it starts and one when
// the loads work again (these lines are shipped to the server).
TEST_F(Herinnering, AnOutageIsLoggedOnceAndItsEnd)
{
    // Counts the log lines containing a text. The file may already hold lines from before, so the
    // test compares with counts taken at the start.
    const auto regels = [](const char* woord) {
        QFile f(LogBestand());
        int n = 0;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& r : f.readAll().split('\n'))
                n += r.contains(woord) ? 1 : 0;
        return n;
    };
    const int mislukt = regels("Herinneringen laden mislukt");
    const int gelukt = regels("Herinneringen laden weer gelukt");
    const int bericht = LogRegelsMet(QStringLiteral("Database niet bereikbaar"));
    ZetAfspraken({Afspraak(1, 3, T("10:50:00"), T("11:05:00"))});
    Om(QTime(10, 30));
    ZetPeriodeFout(true);
    // The clock stands still, yet each tick asks again because no load has succeeded: four
    // requests, one line.
    for (int i = 0; i < 4; ++i)
        TikEnWacht();
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 4u);
    EXPECT_EQ(regels("Herinneringen laden mislukt") - mislukt, 1);
    // The line holds the technical text (address and status), as the pin
    // poll's does; the user's part alone says too little to support.
    {
        QFile f(LogBestand());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString regel;
        // Without a break the last match remains, which is the line this outage wrote.
        for (const QString& r : QString::fromUtf8(f.readAll()).split(u'\n'))
            if (r.contains(u"Herinneringen laden mislukt"))
                regel = r;
        EXPECT_TRUE(regel.contains(u"agenda/PeriodeAgenda") && regel.contains(u"Status code: 400")) << regel.toStdString();
    }
    // Nor does a failed try write a line of its own under the outage's.
    EXPECT_EQ(LogRegelsMet(QStringLiteral("Database niet bereikbaar")) - bericht, 1);
    ZetPeriodeFout(false);
    TikEnWacht();
    // This second tick falls within ten minutes of a successful load, and the recovery is still
    // logged once.
    TikEnWacht();
    EXPECT_EQ(herinneraar->Items().size(), 1u);
    EXPECT_EQ(regels("Herinneringen laden weer gelukt") - gelukt, 1);
    // a second outage is a new one
    ZetPeriodeFout(true);
    // The list has just been loaded, so without this the next tick would not ask the server and no
    // outage would begin.
    herinneraar->Ververs();
    TikEnWacht();
    TikEnWacht();
    EXPECT_EQ(regels("Herinneringen laden mislukt") - mislukt, 2);
}

TEST_F(Herinnering, ANewDayForgetsTheNotifiedIds)
{
    ZetAfspraken({Afspraak(1, 3, T("10:35:00"), T("11:05:00"))});
    Om(QTime(10, 30));
    TikEnWacht();
    ASSERT_EQ(nep->Getoond.size(), 1);
    // The same id the next day (the server's answer does not change).
    ZetAfspraken({Afspraak(1, 3, U8("2026-03-04T09:05:00"), U8("2026-03-04T09:30:00"))});
    // Om is fixed to 3 March, so the clock for the next day is set by hand.
    klok.reset();
    klok = std::make_unique<TVasteKlok>(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    TikEnWacht();
    ASSERT_EQ(nep->Getoond.size(), 2);
    EXPECT_EQ(nep->Getoond[1], U8("kravelin-afspraak-1|Afspraak om 09:05|Jan Smit – Voetzorg"));
}

} // namespace
