// Theme record and the money and date texts, under any machine locale.

#include "uKvlBouw.h"
#include "uKvlThema.h"

#include <QLocale>
#include <gtest/gtest.h>

// Checks the theme's measures and colours per density, then the conversions between Currency,
// dates and Dutch text. EuroTekst and LeesEuro are driven by tables in units of a ten-thousandth
// of a euro, and they round half cents differently. The last test repeats some conversions under
// other default locales to show that the result does not depend on them.
TEST(Thema, DesktopDichtheidElkeKeerGelijk)
{
    const TKvlThema a = Thema();
    const TKvlThema b = Thema();
    // Compares the raw bytes, including any padding between the fields, so each call has to fill
    // the record identically.
    EXPECT_EQ(0, memcmp(&a, &b, sizeof a));
    EXPECT_TRUE(ThemaIsDesktop(a));
    EXPECT_FALSE(ThemaIsIos(a));
    EXPECT_FALSE(ThemaIsAndroid(a));
    EXPECT_EQ(a.Marge, 12);
    EXPECT_EQ(a.Achtergrond, 0xFFF4F6F7u);
    EXPECT_EQ(a.RijHoogte, 36);
    EXPECT_EQ(a.RijHoogteSub, 48);
    EXPECT_EQ(a.KnopHoogte, 32);
    EXPECT_EQ(a.BreedVanaf, 720);
}

TEST(Thema, EenKopieVeranderenLaatHetThemaGaaf)
{
    TKvlThema a = Thema();
    a.Primair = 0;
    EXPECT_EQ(a.Primair, 0u);
    EXPECT_EQ(Thema().Primair, 0xFF067897u);
}

TEST(Thema, TelefoonDichthedenHoudenHunMaten)
{
    EXPECT_EQ(ThemaVoorDichtheid(0).Marge, 16);
    EXPECT_EQ(ThemaVoorDichtheid(0).Achtergrond, 0xFFF2F2F7u);
    EXPECT_EQ(ThemaVoorDichtheid(1).RijHoogte, 56);
    EXPECT_TRUE(ThemaIsAndroid(ThemaVoorDichtheid(1)));
}

TEST(Thema, KleurMetAlphaVervangtAlleenDeAlpha)
{
    // The alpha is the top byte of the colour: 34 is 0x22, which replaces 0xFF and leaves C62828
    // as it was.
    EXPECT_EQ(KleurMetAlpha(0xFFC62828, 34), 0x22C62828u);
    EXPECT_EQ(KleurMetAlpha(0x00123456, 255), 0xFF123456u);
}

struct EuroGeval {
    qint64 eenheden;
    const char* tekst;
};

class EuroTekstTest : public ::testing::TestWithParam<EuroGeval> {};

TEST_P(EuroTekstTest, DutchNotation)
{
    const EuroGeval g = GetParam();
    EXPECT_EQ(EuroTekst(Currency::VanEenheden(g.eenheden)), QString::fromUtf8(g.tekst));
}

// Amounts are rounded to cents with halves away from zero: 10050 units are 1.005 and become 1,01,
// while 10049 becomes 1,00. A carry can add a digit group, as with 9999999999999999. The smallest
// qint64 has no positive counterpart, so simply negating it to format the digits would overflow.
INSTANTIATE_TEST_SUITE_P(Tabel, EuroTekstTest, ::testing::Values(
    EuroGeval{12345000, "€ 1.234,50"},
    EuroGeval{0, "€ 0,00"},
    EuroGeval{-125000, "€ -12,50"},
    EuroGeval{12345678910, "€ 1.234.567,89"},   // 1234567.891
    EuroGeval{-5000, "€ -0,50"},
    EuroGeval{10050, "€ 1,01"},                  // 1.005: the half goes away from zero
    EuroGeval{-10050, "€ -1,01"},
    EuroGeval{10049, "€ 1,00"},
    EuroGeval{9999999999999900, "€ 999.999.999.999,99"},
    EuroGeval{9999999999999999, "€ 1.000.000.000.000,00"},
    EuroGeval{-20, "€ 0,00"},                    // rounds to nothing: no lone minus
    EuroGeval{10000000, "€ 1.000,00"},
    EuroGeval{9990000, "€ 999,00"},
    EuroGeval{std::numeric_limits<qint64>::min(), "€ -922.337.203.685.477,58"}));

struct LeesGeval {
    const char* tekst;
    bool ok;
    qint64 eenheden;
};

class LeesEuroTest : public ::testing::TestWithParam<LeesGeval> {};

TEST_P(LeesEuroTest, ReadsTypedAmounts)
{
    const LeesGeval g = GetParam();
    // Starts at 99 so that a refused text shows that LeesEuro resets the amount to zero rather
    // than leaving it alone.
    Currency c = Currency::VanHeel(99);
    EXPECT_EQ(LeesEuro(QString::fromUtf8(g.tekst), c), g.ok) << g.tekst;
    EXPECT_EQ(c.Eenheden(), g.eenheden) << g.tekst;
}

// With a comma present the points are thousands separators; without one a single point is the
// decimal point, so 1.234 is read as 1.23. Half cents go to the even cent, unlike in EuroTekst:
// 0,125 gives 0.12 and 0,375 gives 0.38. Text that is no number, or an amount too large for the
// units, returns false.
INSTANTIATE_TEST_SUITE_P(Tabel, LeesEuroTest, ::testing::Values(
    LeesGeval{"€ 1.234,56", true, 12345600},
    LeesGeval{"12,5", true, 125000},
    LeesGeval{"12.50", true, 125000},
    LeesGeval{"1.234", true, 12300},             // no comma: the point is the decimal point
    LeesGeval{"-7,25", true, -72500},
    LeesGeval{"abc", false, 0},
    LeesGeval{"", false, 0},
    LeesGeval{"   ", false, 0},
    LeesGeval{"€", false, 0},
    LeesGeval{"0,125", true, 1200},              // ties to even
    LeesGeval{"0,375", true, 3800},
    LeesGeval{"1,005", true, 10000},             // exact decimal tie, not a binary near-miss
    LeesGeval{"1,015", true, 10200},
    LeesGeval{"0,1251", true, 1300},
    LeesGeval{"  € 12 345,00 ", true, 123450000},
    LeesGeval{"1.2.3", false, 0},
    LeesGeval{"12,", true, 120000},
    LeesGeval{",5", true, 5000},
    LeesGeval{"1e3", true, 10000000},
    LeesGeval{"12,5x", false, 0},
    LeesGeval{"--5", false, 0},
    LeesGeval{"99999999999999999999", false, 0}));

TEST(DatumTekst, DagMaandJaarMetStreepjes)
{
    EXPECT_EQ(DatumTekst(QDate(2024, 3, 5)), QStringLiteral("05-03-2024"));
    EXPECT_EQ(DatumTekst(QDateTime(QDate(2024, 3, 5), QTime(14, 30))), QStringLiteral("05-03-2024"));
    // Year 1 gives an empty text like a null date does; the first date below that is printed is
    // 31-12-1899, the day after day 0.
    EXPECT_EQ(DatumTekst(QDate(1, 1, 1)), QString());
    EXPECT_EQ(DatumTekst(QDate()), QString());
    EXPECT_EQ(DatumTekst(QDateTime()), QString());
    EXPECT_EQ(DatumTekst(QDate(1899, 12, 30)), QString());   // day 0
    EXPECT_EQ(DatumTekst(QDateTime(QDate(1899, 12, 30), QTime(9, 15))), QString()); // a time on day 0
    EXPECT_EQ(DatumTekst(QDate(1899, 12, 31)), QStringLiteral("31-12-1899"));
}

TEST(Teksten, VolgenDeNederlandseNotatieOokOnderEenAndereLocale)
{
    // A default-constructed QLocale holds the current default. It is put back at the end because
    // the setting is global and would otherwise carry over into later tests.
    const QLocale oud;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(EuroTekst(Currency::VanEenheden(12345000)), QStringLiteral("€ 1.234,50"));
    Currency c;
    EXPECT_TRUE(LeesEuro(QStringLiteral("1.234,56"), c));
    EXPECT_EQ(c.Eenheden(), 12345600);
    EXPECT_EQ(DatumTekst(QDate(2025, 12, 1)), QStringLiteral("01-12-2025"));
    // This locale writes its own digits, so the texts have to be built without the default locale
    // to keep 0 to 9.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(DatumTekst(QDate(2025, 12, 1)), QStringLiteral("01-12-2025"));
    EXPECT_EQ(EuroTekst(Currency::VanEenheden(-5000)), QStringLiteral("€ -0,50"));
    QLocale::setDefault(oud);
}
