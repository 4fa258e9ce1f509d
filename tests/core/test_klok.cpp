// The program's clock: the system's by default, pinned in tests.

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
