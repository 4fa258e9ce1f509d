// Reading travel days by hand from the raw answer.

#include "uClientSession.h"
#include "uServiceRecords.h"

#include <gtest/gtest.h>

TEST(Reisdagen, Pad)
{
    EXPECT_EQ(ReisdagenPad(QDateTime(QDate(2026, 3, 6), QTime(14, 30)), QDateTime(QDate(2026, 3, 7), QTime()), 0),
              QStringLiteral("reizen/Reisdagen?VanDatum=2026-03-06T00:00:00&TotDatum=2026-03-07T00:00:00&MedewerkerId=0"));
    EXPECT_EQ(ReisdagenPad(QDate(2026, 12, 31), QDate(2027, 1, 1), 17),
              QStringLiteral("reizen/Reisdagen?VanDatum=2026-12-31T00:00:00&TotDatum=2027-01-01T00:00:00&MedewerkerId=17"));
}

TEST(Reisdagen, GeenDagen)
{
    for (const char* tekst : {"", "geen json", "{\"value\":[]}", "{}", "{\"value\":null}", "{\"value\":{}}", "[1,2]"})
        EXPECT_TRUE(LeesReisdagen(QString::fromUtf8(tekst)).empty()) << tekst;
}

TEST(Reisdagen, VolledigeDag)
{
    const auto dagen = LeesReisdagen(QStringLiteral(
        R"({"value":[{"Datum":"2026-03-06T00:00:00","MedewerkerId":4,"MedewerkerNaam":"Els","TotaalKm":23.5,)"
        R"("TotaalMinuten":41,"Geschat":true,"Melding":"let op","Stops":[)"
        R"({"Volgorde":1,"Soort":"start","AfspraakId":0,"Tijd":"2026-03-06T08:30:00","Omschrijving":"Praktijk",)"
        R"("Adres":"Dorpsstraat 1","Km":0,"Minuten":0,"Geschat":false,"Melding":""},)"
        R"({"Volgorde":2,"Soort":"bezoek","AfspraakId":77,"Tijd":"2026-03-06T09:00:00.250Z","Omschrijving":"Mevr. Jansen",)"
        R"("Adres":"Kerkweg 3","Km":11.75,"Minuten":20,"Geschat":true,"Melding":"geschat"}]}]})"));
    ASSERT_EQ(dagen.size(), 1u);
    const TReisDag& d = dagen[0];
    EXPECT_EQ(d.Datum, QDateTime(QDate(2026, 3, 6), QTime(0, 0)));
    EXPECT_EQ(d.MedewerkerId, 4);
    EXPECT_EQ(d.MedewerkerNaam, QStringLiteral("Els"));
    EXPECT_DOUBLE_EQ(d.TotaalKm, 23.5);
    EXPECT_EQ(d.TotaalMinuten, 41);
    EXPECT_TRUE(d.Geschat);
    EXPECT_EQ(d.Melding, QStringLiteral("let op"));
    ASSERT_EQ(d.Stops.size(), 2u);
    EXPECT_EQ(d.Stops[0].Soort, QStringLiteral("start"));
    EXPECT_EQ(d.Stops[0].Tijd, QDateTime(QDate(2026, 3, 6), QTime(8, 30)));
    const TReisStop& s = d.Stops[1];
    EXPECT_EQ(s.Volgorde, 2);
    EXPECT_EQ(s.AfspraakId, 77);
    // A time with a zone is its date and time in UTC.
    EXPECT_EQ(s.Tijd, QDateTime(QDate(2026, 3, 6), QTime(9, 0, 0, 250), Qt::UTC));
    EXPECT_EQ(s.Tijd.timeSpec(), Qt::UTC);
    EXPECT_EQ(s.Tijd.time(), QTime(9, 0, 0, 250));
    EXPECT_EQ(s.Omschrijving, QStringLiteral("Mevr. Jansen"));
    EXPECT_EQ(s.Adres, QStringLiteral("Kerkweg 3"));
    EXPECT_DOUBLE_EQ(s.Km, 11.75);
    EXPECT_EQ(s.Minuten, 20);
    EXPECT_TRUE(s.Geschat);
    EXPECT_EQ(s.Melding, QStringLiteral("geschat"));
}

// The nights the clock changes: a zoned time is the date and time in UTC
// (so "23:30Z" stays on its own day), a zone-less time is local wall-clock
// time and in the gap the first moment after it, never midnight.
TEST(Reisdagen, TijdenInDeZomertijdnacht)
{
    struct Geval {
        const char* Tijd;
        QDateTime Moment;
        QDate Dag;
        QTime Klok;
    };
    const QDate maart(2026, 3, 29);
    const QDate oktober(2026, 10, 25);
    const Geval gevallen[] = {
        {"2026-03-29T02:30:00Z", QDateTime(maart, QTime(2, 30), Qt::UTC), maart, QTime(2, 30)},
        {"2026-03-29T00:30:00Z", QDateTime(maart, QTime(0, 30), Qt::UTC), maart, QTime(0, 30)},
        {"2026-03-29T02:30:00", QDateTime(maart, QTime(1, 0), Qt::UTC), maart, QTime(3, 0)},
        {"2026-03-29T02:00", QDateTime(maart, QTime(1, 0), Qt::UTC), maart, QTime(3, 0)},
        {"2026-03-29T01:59:00", QDateTime(maart, QTime(0, 59), Qt::UTC), maart, QTime(1, 59)},
        {"2026-10-25T01:30:00Z", QDateTime(oktober, QTime(1, 30), Qt::UTC), oktober, QTime(1, 30)},
        {"2026-10-25T03:00:00", QDateTime(oktober, QTime(2, 0), Qt::UTC), oktober, QTime(3, 0)},
        // late in the evening in UTC is the next day in local time
        {"2026-03-06T23:30:00Z", QDateTime(QDate(2026, 3, 6), QTime(23, 30), Qt::UTC), QDate(2026, 3, 6),
         QTime(23, 30)},
        {"2026-03-07T00:30:00+01:00", QDateTime(QDate(2026, 3, 6), QTime(23, 30), Qt::UTC), QDate(2026, 3, 6),
         QTime(23, 30)},
        {"2026-10-25T03:15:00.500+02:00", QDateTime(oktober, QTime(1, 15, 0, 500), Qt::UTC), oktober,
         QTime(1, 15, 0, 500)},
    };
    for (const Geval& g : gevallen) {
        const auto dagen = LeesReisdagen(QStringLiteral(R"({"value":[{"Datum":"2026-03-29T00:00:00","Stops":[{"Tijd":"%1"}]}]})")
                                             .arg(QString::fromUtf8(g.Tijd)));
        ASSERT_EQ(dagen.size(), 1u);
        ASSERT_EQ(dagen[0].Stops.size(), 1u);
        const QDateTime t = dagen[0].Stops[0].Tijd;
        EXPECT_TRUE(t.isValid()) << g.Tijd;
        EXPECT_EQ(t, g.Moment) << g.Tijd;
        EXPECT_EQ(t.date(), g.Dag) << g.Tijd;
        EXPECT_EQ(t.time(), g.Klok) << g.Tijd;
        EXPECT_EQ(t.toString(QStringLiteral("HH:mm")), g.Klok.toString(QStringLiteral("HH:mm"))) << g.Tijd;
        EXPECT_EQ(dagen[0].Datum, QDateTime(maart, QTime(0, 0)));
    }
}

TEST(Reisdagen, NullEnVerkeerdeSoortenGevenLegeWaarden)
{
    const auto dagen = LeesReisdagen(QStringLiteral(
        R"({"value":[{"Datum":null,"MedewerkerId":"x","MedewerkerNaam":12,"TotaalKm":null,"TotaalMinuten":true,)"
        R"("Geschat":"ja","Melding":null,"Stops":null},)"
        R"({"Datum":"geen datum","Stops":[{"Tijd":"morgen","Km":null,"Minuten":"veel","Soort":null,"Geschat":1},)"
        R"(7]},)"
        R"({"Datum":12345},)"
        R"(3]})"));
    ASSERT_EQ(dagen.size(), 4u);
    const TReisDag& a = dagen[0];
    EXPECT_FALSE(a.Datum.isValid());
    EXPECT_EQ(a.MedewerkerId, 0);
    EXPECT_EQ(a.MedewerkerNaam, QString());
    EXPECT_EQ(a.TotaalKm, 0.0);
    EXPECT_EQ(a.TotaalMinuten, 0);
    EXPECT_FALSE(a.Geschat);
    EXPECT_TRUE(a.Stops.empty());
    const TReisDag& b = dagen[1];
    EXPECT_FALSE(b.Datum.isValid());
    ASSERT_EQ(b.Stops.size(), 2u);
    EXPECT_FALSE(b.Stops[0].Tijd.isValid());
    EXPECT_EQ(b.Stops[0].Km, 0.0);
    EXPECT_EQ(b.Stops[0].Minuten, 0);
    EXPECT_EQ(b.Stops[0].Soort, QString());
    EXPECT_FALSE(b.Stops[0].Geschat);
    EXPECT_EQ(b.Stops[1].Volgorde, 0);
    EXPECT_FALSE(dagen[2].Datum.isValid());
    EXPECT_TRUE(dagen[3].Stops.empty());
}

TEST(Reisdagen, VrijMaaktLeeg)
{
    auto dagen = LeesReisdagen(QStringLiteral(R"({"value":[{"Stops":[{},{},{}]},{"Stops":[{},{},{}]}]})"));
    ASSERT_EQ(dagen.size(), 2u);
    EXPECT_EQ(dagen[1].Stops.size(), 3u);
    VrijReisdagen(dagen);
    EXPECT_TRUE(dagen.empty());
}
