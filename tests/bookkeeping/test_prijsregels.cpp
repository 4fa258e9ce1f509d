// The price calculation's arithmetic without widgets: typed numbers, cents,
// stored starting points, below-cost prices, the article filter and the
// changed fields of the price-data dialog.

#include "TestJson.h"
#include "uPrijsRegels.h"

#include <gtest/gtest.h>

namespace {

TEST(PrijsRegels, LeesInvoer)
{
    // Readable text gives its number and anything else gives the fallback, here -1. With a comma
    // present the dot groups thousands (1.234,56 is 1234.56); a lone dot is the decimal point
    // (12.5). Exponents beyond double range, hex and the words inf and nan count as unreadable
    // too.
    const struct {
        const char* Tekst;
        double Verwacht;
    } gevallen[] = {
        {"€ 1.234,56", 1234.56}, {"12.5", 12.5},   {"80%", 80},      {"1 000", 1000}, {"1.234.567", -1},
        {"", -1},                {"veel", -1},     {" 0,5 ", 0.5},   {"-5", -5},      {"33,5", 33.5},
        {"inf", -1},             {"nan", -1},      {"1,2,3", -1},    {"0x10", -1},    {"1e400", -1},
    };
    for (const auto& g : gevallen)
        EXPECT_DOUBLE_EQ(LeesInvoer(U8(g.Tekst), -1), g.Verwacht) << g.Tekst;
}

// VanEenheden counts ten-thousandths of a euro, so 123400 is 12.34, while VanHeel takes whole
// euros.
TEST(PrijsRegels, MoneyAndNumberTexts)
{
    EXPECT_EQ(Geld(12.345), Currency::VanEenheden(123400)); // 1234.5 cents, binary just below: down
    EXPECT_EQ(Geld(0.125), Currency::VanEenheden(1200));    // exact half: to the even cent
    EXPECT_EQ(Geld(0.375), Currency::VanEenheden(3800));
    EXPECT_EQ(Geld(-2.5), Currency::VanEenheden(-25000));
    // An amount too large for Currency becomes zero instead of overflowing.
    EXPECT_EQ(Geld(1e300), Currency());
    // Halves go to the even number, so 41,5 rises to 42 and 42,5 drops to 42. Empty text returns
    // the second argument.
    EXPECT_EQ(HeelGetal(U8("41,5"), 42), 42);
    EXPECT_EQ(HeelGetal(U8("42,5"), 0), 42);
    EXPECT_EQ(HeelGetal(U8(""), 42), 42);
    // Display text has a decimal comma, at most two decimals and no trailing zeros.
    EXPECT_EQ(GetalTekst(4.5), U8("4,5"));
    EXPECT_EQ(GetalTekst(1.256), U8("1,26"));
    EXPECT_EQ(GetalTekst(80), U8("80"));
    // The invariant form uses a dot and keeps up to four decimals, so 2.123456 becomes 2.1235.
    EXPECT_EQ(GetalInvariant(1.8), U8("1.8"));
    EXPECT_EQ(GetalInvariant(0), U8("0"));
    EXPECT_EQ(GetalInvariant(9.95), U8("9.95"));
    EXPECT_EQ(GetalInvariant(2.123456), U8("2.1235"));
    EXPECT_EQ(MargeTekst(44.44), U8("44,4%"));
    EXPECT_EQ(MargeTekst(-3), U8("-3,0%"));
    EXPECT_EQ(EuroOfLeeg(Currency()), QString());
    EXPECT_EQ(EuroOfLeeg(Currency::VanHeel(3)), U8("€ 3,00"));
    // Text for an input field has no euro sign or thousands separator: 45000.1234 becomes
    // 45000,12.
    EXPECT_EQ(BedragInvoer(Currency::VanEenheden(450001234)), U8("45000,12"));
    EXPECT_EQ(PerMinuut(Currency::VanHeel(45)), Currency::VanEenheden(7500));
    // The rate per minute keeps four decimals; rounded to cents it would be 0.87.
    EXPECT_EQ(PerMinuut(Currency::VanEenheden(520700)), Currency::VanEenheden(8678)); // 52.07 / 60 = 0.86783
}

TEST(PrijsRegels, StoredProRataShare)
{
    // Automatic mode gives -1 whatever the text says. Otherwise the share is rounded half to even
    // and held within 0 to 100, with 0 for unreadable text.
    const struct {
        bool Auto;
        const char* Tekst;
        int Verwacht;
    } gevallen[] = {
        {false, "33,5", 34}, {false, "32,5", 32}, {false, "120", 100}, {false, "-5", 0},
        {false, "", 0},      {false, "veel", 0},  {true, "50", -1},    {false, "85 %", 85},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(ProRataOpslag(g.Auto, U8(g.Tekst)), g.Verwacht) << g.Tekst;
}

TEST(PrijsRegels, LifetimeAndDepreciationTotal)
{
    // The 7 shows that a rejected text leaves the caller's value untouched. Fractions are refused,
    // not rounded.
    int jaren = 7;
    for (const char* fout : {"0", "2,5", "twee", "", "-3"}) {
        EXPECT_FALSE(LeesLevensduur(U8(fout), jaren)) << fout;
        EXPECT_EQ(jaren, 7);
    }
    EXPECT_TRUE(LeesLevensduur(U8(" 8 "), jaren));
    EXPECT_EQ(jaren, 8);

    // A fixed date keeps the outcome independent of the day the test runs.
    const QDate vandaag(2026, 12, 15);
    // (4500 - 500) / 8 years = 500 a year, still running in 2026.
    TMiddel stoel{1, U8("Stoel"), QDate(2024, 3, 31).startOfDay(), Currency::VanHeel(4500), Currency::VanHeel(500), 8,
                  {}, true};
    TMiddel oud{2, U8("Oud"), QDate(2020, 1, 1).startOfDay(), Currency::VanHeel(1000), {}, 5, {}, true};
    // Its three years run until 2028, so only the final false keeps its 200 a year out of the
    // total.
    TMiddel uit{3, U8("Uit"), QDate(2025, 1, 1).startOfDay(), Currency::VanHeel(600), {}, 3, {}, false};
    // 500 a year for the chair; the written-off and the inactive asset add nothing.
    EXPECT_EQ(AfschrijvingTotaal({stoel, oud, uit}, vandaag), Currency::VanHeel(500));
}

TEST(PrijsRegels, BelowCostComparesWithoutVat)
{
    const struct {
        double Btw;
        double Huidig;
        double Kost;
        bool Rood;
    } salon[] = {
        {21, 48.40, 40.00, false}, // 48.40 / 1.21 = 40.00: covers
        {21, 48.39, 40.00, true},  {21, 45.00, 40.00, true}, // incl. VAT above cost, excl. below
        {0, 40.00, 40.00, false},  {0, 39.99, 40.00, true},
        {21, 0, 30.00, true},      {21, 0, 0, false},
    };
    for (const auto& g : salon) {
        TPrijsBeh b;
        b.BtwPercentage = g.Btw;
        b.HuidigSalon = Currency::VanDouble(g.Huidig);
        b.KostprijsSalon = Currency::VanDouble(g.Kost);
        EXPECT_EQ(SalonOnderKostprijs(b), g.Rood) << g.Btw << ' ' << g.Huidig;
        // The same figures serve both checks; they differ only in the row with price 0 and cost
        // 30, which is red for the salon alone.
        b.HuidigAanHuis = b.HuidigSalon;
        b.KostprijsAanHuis = b.KostprijsSalon;
        // At home: a price of 0 means none is charged, never red.
        EXPECT_EQ(AanHuisOnderKostprijs(b), g.Huidig > 0 && g.Rood) << g.Btw << ' ' << g.Huidig;
    }
}

TEST(PrijsRegels, ArticleFilterAndKinds)
{
    // Kinds outside 0 to 2 still get a name: -1 that of a sales article, 7 that of the combined
    // kind.
    EXPECT_EQ(ArtikelSoortNaam(-1), U8("Verkoopartikel"));
    EXPECT_EQ(ArtikelSoortNaam(1), U8("Verbruiksmateriaal"));
    EXPECT_EQ(ArtikelSoortNaam(7), U8("Verkoop en verbruik"));
    auto art = [](int soort, bool actief, double voorstel, double huidig) {
        TPrijsArt a;
        a.ArtikelSoort = soort;
        a.Actief = actief;
        a.Voorstel = Currency::VanDouble(voorstel);
        a.Huidig = Currency::VanDouble(huidig);
        return a;
    };
    const struct {
        TPrijsArt A;
        // The index is the filter number. 0 shows active articles of kind 0 or 2; 1 narrows that
        // to a nonzero proposal that differs from the current price; 2 shows kinds 1 and 2,
        // inactive ones included; 3 shows everything.
        bool Zichtbaar[4];
    } gevallen[] = {
        {art(0, true, 9.95, 8.95), {true, true, false, true}},
        {art(0, true, 8.95, 8.95), {true, false, false, true}},
        {art(0, true, 0, 8.95), {true, false, false, true}},
        {art(1, true, 9.95, 8.95), {false, false, true, true}},
        {art(1, false, 0, 0), {false, false, true, true}},
        {art(2, true, 5, 4), {true, true, true, true}},
        {art(0, false, 5, 4), {false, false, false, true}},
    };
    for (size_t i = 0; i < std::size(gevallen); ++i)
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(ArtikelZichtbaar(gevallen[i].A, f), gevallen[i].Zichtbaar[f]) << i << " filter " << f;
}

TEST(PrijsRegels, PriceDataSendsOnlyChangedFields)
{
    TPrijsArt a;
    a.ArtikelSoort = 2;
    a.GroepId = 3;
    a.ArtikelFactor = 1.8;
    a.Adviesprijs = Currency::VanEenheden(99500);
    a.PrijsVast = true;
    using W = std::vector<std::pair<QString, QString>>;
    // 1.800001 equals 1.8 at the four decimals that are sent, so it is no change and the list
    // stays empty.
    EXPECT_EQ(ArtikelWijzigingen(a, 2, 3, 1.800001, Currency::VanEenheden(99500), true), W{});
    // The factor cleared: 0 = no own factor.
    EXPECT_EQ(ArtikelWijzigingen(a, 2, 3, 0, Currency::VanEenheden(99500), true),
              (W{{U8("Factor"), U8("0")}}));
    // The vectors compare in order, so the sequence of the fields matters as well. Values are sent
    // with a dot: 124900 units become 12.49.
    EXPECT_EQ(ArtikelWijzigingen(a, 0, 0, 2.25, Currency::VanEenheden(124900), false),
              (W{{U8("ArtikelSoort"), U8("0")},
                 {U8("GroepId"), U8("0")},
                 {U8("Factor"), U8("2.25")},
                 {U8("Adviesprijs"), U8("12.49")},
                 {U8("PrijsVast"), U8("false")}}));
    // A default article already matches zeros and an empty amount, leaving only the flag to send.
    TPrijsArt b;
    EXPECT_EQ(ArtikelWijzigingen(b, 0, 0, 0, Currency(), true), (W{{U8("PrijsVast"), U8("true")}}));
}

} // namespace
