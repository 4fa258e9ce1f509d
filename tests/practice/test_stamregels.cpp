// The rules of the master-data lists that need no screen: reading the
// times of a block and of the working hours, and the VAT of a recurring cost.

#include "uStamgegevens.h"

#include <gtest/gtest.h>

namespace {

// The reader hands back a bool and fills a QDateTime by reference, so a row holds the text, the
// expected bool and the expected moment. A missing time means midnight. 29-02-2028 passes and
// 29-02-2027 does not, because only 2028 is a leap year.
TEST(BlokkadeTijd, ReadsADateWithAnOptionalTime)
{
    struct TGeval {
        const char* Tekst;
        bool Gelezen;
        QDateTime Tijd;
    };
    const TGeval gevallen[] = {
        {"24-12-2026 09:00", true, QDateTime(QDate(2026, 12, 24), QTime(9, 0))},
        {"  24-12-2026 17:45  ", true, QDateTime(QDate(2026, 12, 24), QTime(17, 45))},
        {"24-12-2026", true, QDateTime(QDate(2026, 12, 24), QTime(0, 0))},
        {"1-2-2027 8:05", true, QDateTime(QDate(2027, 2, 1), QTime(8, 5))},
        {"29-02-2028 23:59", true, QDateTime(QDate(2028, 2, 29), QTime(23, 59))},
        {"31-02-2026 09:00", false, {}},
        {"29-02-2027", false, {}},
        {"24-12-2026 24:00", false, {}},
        {"24-12-2026 09:60", false, {}},
        {"24/12/2026 09:00", false, {}},
        {"2026-12-24 09:00", false, {}},
        {"24-12-2026 09.00", false, {}},
        {"24-12-2026 09:00:30", false, {}},
        {"24-12-26", false, {}},
        {"morgen", false, {}},
        {"", false, {}},
    };
    for (const TGeval& g : gevallen) {
        SCOPED_TRACE(g.Tekst);
        // This start value is a moment that no row expects, so a reader that says true without
        // filling t fails the comparison below. After a refused text nothing is asked of t.
        QDateTime t(QDate(2000, 1, 1), QTime(1, 1));
        EXPECT_EQ(LeesBlokkadeTijd(QString::fromUtf8(g.Tekst), t), g.Gelezen);
        if (g.Gelezen) {
            EXPECT_EQ(t, g.Tijd);
        }
    }
}

TEST(Werktijd, ReadsTheDutchWaysOfWritingATime)
{
    for (const char* goed : {"9:00", "09:00", "9:00:00", " 17:30 ", "0:00", "23:59:59"})
        EXPECT_TRUE(IsWerktijd(QString::fromUtf8(goed))) << goed;
    // Minutes need two digits, so "9:0" fails where "9:00" passes, and the hour stops at 23.
    for (const char* fout : {"negen", "", "9", "9.00", "24:00", "9:60", "9:00 uur", "-1:00", "9:0", "123:00"})
        EXPECT_FALSE(IsWerktijd(QString::fromUtf8(fout))) << fout;
}

TEST(VasteLast, VatIsRoundedToTheEvenCent)
{
    struct TGeval {
        qint64 Netto;  // in 1/10000 euro
        double Procent;
        qint64 Btw;
    };
    // A cent is 100 units, so the expected values are multiples of 100. The ties fix the
    // direction: 5000 at 21% is 1050 and goes down to 1000, while 15000 gives 3150 and goes up to
    // 3200.
    const TGeval gevallen[] = {
        {1000000, 21, 210000},    // 100,00 -> 21,00
        {100500, 21, 21100},      // 10,05 -> 2,1105 -> 2,11
        {100500, 0, 0},           // 0 %
        {5000, 21, 1000},         // 0,50 -> 0,105 -> 0,10 (even)
        {15000, 21, 3200},        // 1,50 -> 0,315 -> 0,32 (even)
        {2500, 9, 200},           // 0,25 -> 0,0225 -> 0,02
        {-5000, 21, -1000},       // a credit: -0,105 -> -0,10
        {123456789, 21.5, 26543200}, // 12.345,6789 -> 2.654,3209... -> 2.654,32
    };
    for (const TGeval& g : gevallen) {
        SCOPED_TRACE(g.Netto);
        EXPECT_EQ(VasteLastBtw(Currency::VanEenheden(g.Netto), g.Procent).Eenheden(), g.Btw);
    }
}

TEST(VasteLast, MessageNamesOneInvoiceInTheSingular)
{
    // Only exactly 1 takes the singular: 0 is plural, and 11 shows that the last digit does not
    // decide.
    EXPECT_EQ(VasteLastenGemaaktTekst(1), u"1 inkoopfactuur gemaakt (zie Inkoop > Concept).");
    EXPECT_EQ(VasteLastenGemaaktTekst(0), u"0 inkoopfacturen gemaakt (zie Inkoop > Concept).");
    EXPECT_EQ(VasteLastenGemaaktTekst(11), u"11 inkoopfacturen gemaakt (zie Inkoop > Concept).");
}

} // namespace
