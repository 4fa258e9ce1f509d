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
