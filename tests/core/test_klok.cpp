// The program's clock: the system's by default, pinned in tests.

#include "uDatum.h"
#include "uKlok.h"

#include <gtest/gtest.h>

TEST(Klok, VastgezetEnTeruggezet)
{
    const QDateTime moment(QDate(2026, 12, 31), QTime(23, 59, 30));
    {
        TVasteKlok klok(moment);
        EXPECT_EQ(Klok::Nu(), moment);
        EXPECT_EQ(Klok::Vandaag(), QDate(2026, 12, 31));
        klok.Verder(45); // over midnight into the new year
        EXPECT_EQ(Klok::Vandaag(), QDate(2027, 1, 1));
        EXPECT_EQ(Klok::Tijd(), QTime(0, 0, 15));
    }
    // Back on the system clock: within a few seconds of the machine's time.
    EXPECT_LE(std::abs(Klok::Nu().secsTo(QDateTime::currentDateTime())), 5);
}

TEST(Datum, DeNulDatumIsGeenEchteDatum)
{
    struct TGeval { QDate Dag; bool Echt; };
    const TGeval gevallen[] = {
        {QDate(), false},
        {QDate(1899, 12, 30), false},
        {QDate(1899, 12, 29), false},
        {QDate(1899, 12, 31), true},
        {QDate(2026, 3, 29), true},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(kvl::IsEchteDatum(g.Dag), g.Echt) << g.Dag.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(kvl::IsEchteDatum(QDateTime(g.Dag, QTime(10, 0))), g.Echt);
    }
    EXPECT_FALSE(kvl::IsEchteDatum(QDateTime()));
}

namespace {
// A local time converted the way every read does, so that mktime's guess
// for the next one is this time's offset.
void ZetGok(int maand) { (void)QDateTime(QDate(2026, maand, 1), QTime(12, 0)).toMSecsSinceEpoch(); }
} // namespace

// The repeated hour of 25 October (02:00-03:00) shows each time twice. The
// C library's guess of which one follows the last time the process
// converted: 02:30 read after a summer time and after a winter time was
// two moments an hour apart. It is always the first, 00:30 UTC; its second
// moment is an hour later and shows the same time.
TEST(Datum, DeHerhaaldeTijdIsInElkProcesHaarEersteMoment)
{
    const QDateTime eerste(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC);
    for (const int maand : {7, 12, 7}) {
        SCOPED_TRACE(maand);
        ZetGok(maand);
        const QDateTime t = kvl::LokaalMoment(QDate(2026, 10, 25), QTime(2, 30));
        EXPECT_EQ(t.toUTC(), eerste);
        EXPECT_EQ(t.time(), QTime(2, 30));
        EXPECT_EQ(t.addSecs(3600).time(), QTime(2, 30));
        EXPECT_EQ(t.addSecs(3600).offsetFromUtc(), 3600);
        ZetGok(maand);
        EXPECT_EQ(kvl::LokaalMoment(QDate(2026, 10, 25), QTime(2, 0)).toUTC(), eerste.addSecs(-1800));
        ZetGok(maand);
        EXPECT_EQ(kvl::LokaalMoment(QDate(2026, 10, 25), QTime(2, 59, 59)).toUTC(), eerste.addSecs(1799));
    }
    // Around it nothing changes: 01:59 is summer time, 03:00 winter time.
    ZetGok(12);
    EXPECT_EQ(kvl::LokaalMoment(QDate(2026, 10, 25), QTime(1, 59)).toUTC(),
              QDateTime(QDate(2026, 10, 24), QTime(23, 59), Qt::UTC));
    ZetGok(7);
    EXPECT_EQ(kvl::LokaalMoment(QDate(2026, 10, 25), QTime(3, 0)).toUTC(),
              QDateTime(QDate(2026, 10, 25), QTime(2, 0), Qt::UTC));
    EXPECT_EQ(kvl::LokaalMoment(QDate(2026, 7, 1), QTime(12, 0)).offsetFromUtc(), 7200);
}
