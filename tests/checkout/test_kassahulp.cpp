// The checkout's arithmetic without widgets: money texts, rounding, the
// stored line format, barcodes, discount outcomes, the receipt model and
// the cash book's sums.

#include "uFmxKasboek.h"
#include "uFmxKassaHulp.h"
#include "uKassaBon.h"

#include <gtest/gtest.h>
#include <limits>

// Checks the checkout's calculations by tables of input and expected outcome, most of them run in
// one loop that prints the failing case. Amounts are Currency values counted in ten-thousandths of
// a euro, so E(10000) is one euro and a whole cent is 100 units. The receipt tests follow lines
// through TKassaBon, where lines and their undiscounted prices must stay in step, and the JSON
// tests follow the same pairs to text and back. The cash tests add payments to TKasTotalen and
// pass its cash sum on to KasVerwacht and KasVerschil. The PrintTo functions make googletest show
// readable texts and amounts on a failure.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// googletest finds PrintTo by argument-dependent lookup, so it has to stand in the type's own
// namespace and not in the anonymous one below.
inline void PrintTo(const Currency& c, std::ostream* os)
{
    *os << c.NaarTekst().toStdString();
}

namespace {

// Expected amounts are given as whole units, which keeps binary fractions out of the expectations:
// E(33300) is exactly 3,33.
Currency E(qint64 eenheden)
{
    return Currency::VanEenheden(eenheden);
}

// ---- texts ----

TEST(KassaTekst, BedragTekst)
{
    // The two units below the cent go in both directions: 49 is 0,0049 and gives "0,00", and -49
    // gives the same text without a minus sign. Likewise -12345 is -1,2345 and shows as "-1,23".
    const std::vector<std::pair<qint64, const char*>> gevallen{
        {12345000, "1.234,50"}, {0, "0,00"}, {-30000, "-3,00"}, {12345678000, "1.234.567,80"},
        {5000, "0,50"},         {49, "0,00"}, {-49, "0,00"},    {-12345, "-1,23"}};
    for (const auto& [e, tekst] : gevallen)
        EXPECT_EQ(BedragTekst(E(e)), QString::fromUtf8(tekst)) << e;
}

// The second argument comes back when the text is not an amount; the cases with -1 tell that apart
// from a zero that was really read.
TEST(KassaTekst, LeesBedrag)
{
    struct G {
        const char* Tekst;
        double Standaard;
        double Verwacht;
    };
    // With a comma present the points are thousands marks and drop out: "1.234,56" reads as
    // 1234.56, and "1,234.5" becomes 1,2345. Without a comma a single point is the decimal sign,
    // so "1.234" is a little over one. Exponents, inf and nan are refused although a plain number
    // parser would take them, and so is a number with a word after it.
    const std::vector<G> gevallen{
        {"\u20AC 1.234,56", 0, 1234.56}, {"12,5", 0, 12.5},     {"12.5", 0, 12.5},
        {"1.234", 0, 1.234},             {"-3,5", 0, -3.5},     {"abc", 0, 0},
        {"", -1, -1},                    {"1.234,5", 0, 1234.5}, {"1,234.5", 0, 1.2345},
        {" \u20AC 7 ", -1, 7},           {"7 woord", -1, -1},   {"\t 8,25\r\n", -1, 8.25},
        {"1e30", -1, -1},                {"inf", -1, -1},       {"nan", -1, -1},
        {"-1e300", -1, -1},              {"1.000.000,00", 0, 1000000}};
    for (const G& g : gevallen)
        EXPECT_DOUBLE_EQ(LeesBedrag(QString::fromUtf8(g.Tekst), g.Standaard), g.Verwacht) << g.Tekst;
}

// A voucher's value or a payment: only whole euros beyond money's bound are
// refused (its cents are the reading's to round), read as the field reads
// them, thousands points and all.
TEST(KassaTekst, BedragTeGrootWeigertAlleenTeveelEuros)
{
    const QString max = QStringLiteral(" is geen geldig bedrag: een bedrag is hoogstens \u20AC 1.000.000,00.");
    // An expected {} means no objection, which also holds for "abc": text that is no number is not
    // for this function to refuse. The bound itself, 1.000.000,00, is still allowed. The message
    // quotes the whole euros alone, without points or decimals, so "8712345678906,5" is quoted as
    // 8712345678906.
    const std::vector<std::pair<const char*, QString>> gevallen{
        {"1.234,56", {}},
        {"\u20AC 1.000.000,00", {}},
        {"37,505", {}},
        {"12.50", {}},
        {"-7,25", {}},
        {"abc", {}},
        {"", {}},
        {"1.000.001,00", QStringLiteral("\"1000001\"") + max},
        {"8712345678906", QStringLiteral("\"8712345678906\"") + max},
        {"8712345678906,5", QStringLiteral("\"8712345678906\"") + max}};
    for (const auto& [tekst, fout] : gevallen)
        EXPECT_EQ(BedragTeGroot(QString::fromUtf8(tekst)), fout) << tekst;
}

TEST(KassaTekst, AantalTekst)
{
    // At most two decimals, without trailing zeros and without a thousands point: 1234.5 gives
    // "1234,5", not "1.234,5". A small negative that rounds to nothing must not become "-0".
    const std::vector<std::pair<double, const char*>> gevallen{
        {1, "1"},      {1.5, "1,5"}, {0.333, "0,33"}, {1234.5, "1234,5"}, {21, "21"},
        {2.0, "2"},    {12.25, "12,25"}, {0.5, "0,5"}, {0, "0"}, {-0.001, "0"}, {-2.5, "-2,5"}};
    for (const auto& [w, tekst] : gevallen)
        EXPECT_EQ(AantalTekst(w), QString::fromUtf8(tekst)) << w;
}

TEST(KassaTekst, KortGetalTekstPerAantalDecimalen)
{
    struct G {
        double Waarde;
        int Decimalen;
        const char* Tekst;
    };
    const double oneindig = std::numeric_limits<double>::infinity();
    // Halves go away from zero, so 2.5 without decimals gives "3" where rounding to even would
    // give "2". Only zeros behind the comma are dropped: 100 stays "100". A negative number of
    // decimals works as zero decimals, and infinity is shown as "0".
    const std::vector<G> gevallen{{10.0, 1, "10"},  {9.44, 1, "9,4"}, {9.46, 1, "9,5"},        {-0.04, 1, "0"},
                                  {2.5, 0, "3"},    {100, 0, "100"},  {1.23456, 4, "1,2346"}, {1.5, 9, "1,5"},
                                  {7.25, -1, "7"},  {oneindig, 2, "0"}};
    for (const G& g : gevallen)
        EXPECT_EQ(KortGetalTekst(g.Waarde, g.Decimalen), QString::fromUtf8(g.Tekst))
            << g.Waarde << " " << g.Decimalen;
}

// The sign does not change the rule: -0.005 becomes one cent below zero, just as a positive half
// cent goes up.
TEST(KassaTekst, RondBedragOpCentenHalvenVanNulAf)
{
    // 19.90 * 0.85 should be 16,915 but the double may lie just under it; the outcome must still
    // be 16,92, or 169200 units. A value truly under the half cent, such as 0.0049, stays 0.
    const std::vector<std::pair<double, qint64>> gevallen{
        {3.333, 33300},        {0.999, 10000},        {-2.346, -23500}, {10.0, 100000},
        // the half cents a double product lies just below
        {0.5 * 2.09, 10500},   {19.90 * 0.85, 169200}, {-0.005, -100},  {0.0049, 0},
        {3 * 0.333, 10000},    {0.333 * 10, 33300}};
    for (const auto& [w, e] : gevallen)
        EXPECT_EQ(RondBedrag(w), E(e)) << w;
}

// One rounding to cents of the exact value: a four-decimal step first
// would turn a value just under the half cent into a half cent.
TEST(KassaTekst, RondBedragRondtEenmaal)
{
    struct G {
        double Waarde;
        qint64 Eenheden;
    };
    // 1.00495 shows the trap: rounded to four decimals it is 1,0050 and then 1,01, while rounded
    // once it is 1,00. On the other side 2.675 must give 2,68 although its double is slightly
    // smaller, so the decimal value counts and not the raw binary one.
    const std::vector<G> gevallen{{1.00495, 10000},  {1.00499, 10000},  {1.005, 10100},   {1.00500001, 10100},
                                  {-1.00495, -10000}, {-1.005, -10100}, {0.904950, 9000}, {2.675, 26800}};
    for (const G& g : gevallen)
        EXPECT_EQ(RondBedrag(g.Waarde), E(g.Eenheden)) << g.Waarde;
}

// Covers the overload that takes a quantity and a unit price. A receipt adds lines that are
// already rounded: two lines of 0,90495 count as 0,90 each and total 1,80, where rounding only the
// sum 1,8099 would give 1,81.
TEST(KassaTekst, RegelbedragExactEnEenmaalGerond)
{
    struct G {
        double Aantal;
        qint64 Prijs;
        qint64 Eenheden;
    };
    // Prijs is in units, so 6033 is € 0,6033; times 1.5 that is 0,90495, which ends at 0,90. With
    // 6034 it is 0,9051 and ends at 0,91. In the last group 0.0004 times € 25 must give one cent,
    // which would be lost if the quantity were first cut to three decimals.
    const std::vector<G> gevallen{
        {1.5, 6033, 9000},     // 0,904950: just under the half cent
        {1.5, 6034, 9100},     // 0,905100
        {1, 10050, 10100},     // 1,0050: at the half cent
        {1, 10049, 10000},     // 1,0049
        {3, 3330, 10000},      // 0,9990
        {0.5, 20900, 10500},   // 1,0450 exactly
        {0.85, 199000, 169200}, // 16,9150
        {-1.5, 6033, -9000},
        {2.001, 10000, 20000}, // 2,0010
        {0.333, 15, 0},
        // the quantity's fourth decimal counts
        {1.2345, 100000, 123500}, // 12,3450: at the half cent
        {1.2344, 250000, 308600}, // 30,8600
        {0.0004, 250000, 100},    // 0,0100
        {0.0001, 490000, 0},      // 0,0049
        {-1.2345, 100000, -123500}};
    for (const G& g : gevallen)
        EXPECT_EQ(RondBedrag(g.Aantal, E(g.Prijs)), E(g.Eenheden)) << g.Aantal << " x " << g.Prijs;
    // A stored receipt totals its lines the same way.
    EXPECT_EQ(BonTotaalUitJson(QStringLiteral(R"([{"a":1.5,"p":0.6033},{"a":1.5,"p":0.6033}])")), E(18000));
}

// ---- stored lines ----

TFactuurRegelInput Regel(const QString& o, double a, qint64 p, double b, int pid, int bid = 0)
{
    // The discount fields keep their defaults; a test that needs them sets them afterwards. Of pid
    // and bid one is given and the other stays 0, which tells a product line from a treatment
    // line.
    TFactuurRegelInput r;
    r.Omschrijving = o;
    r.Aantal = a;
    r.Stuksprijs = E(p);
    r.BtwPercentage = b;
    r.ProductId = pid;
    r.BehandelingTypeId = bid;
    return r;
}

// The output is compared as text, so the order of the members and the form of the numbers count
// too: a price of ten euros is written as 10, not 10.0.
TEST(KassaRegels, SchrijftNegenLedenInVolgorde)
{
    EXPECT_EQ(RegelsNaarJson({}, {}), QStringLiteral("[]"));
    EXPECT_EQ(RegelsNaarJson({Regel(QStringLiteral("Cr\u00E8me"), 0.333, 100000, 9, 7)}, {E(100000)}),
              QStringLiteral(R"([{"o":"Cr\u00E8me","a":0.333,"p":10,"b":9,"pid":7,"bid":0,"k":0,"ko":"","org":10}])"));
    // fewer prices than lines: the own price; control characters as \u
    TFactuurRegelInput korting = Regel(QStringLiteral("Zalf\n\"x\""), 2, 85000, 21, 3);
    // The discount is that of the whole line: 2 pieces times (10 - 8,50) is 3,00.
    korting.KortingBedrag = E(30000);
    korting.KortingOmschrijving = QStringLiteral("15%");
    // Only one undiscounted price is passed for two lines, so the second line's "org" falls back
    // to its own price, 42.5.
    EXPECT_EQ(RegelsNaarJson({korting, Regel(QStringLiteral("Behandeling"), 1, 425000, 21, 0, 4)}, {E(100000)}),
              QStringLiteral(R"([{"o":"Zalf\u000A\"x\"","a":2,"p":8.5,"b":21,"pid":3,"bid":0,"k":3,"ko":"15%","org":10},)"
                             R"({"o":"Behandeling","a":1,"p":42.5,"b":21,"pid":0,"bid":4,"k":0,"ko":"","org":42.5}])"));
}

TEST(KassaRegels, LeestMetStandaardwaarden)
{
    struct G {
        const char* Json;
        size_t Regels;
    };
    // Text that is no JSON array gives no lines. Inside an array each element gives a line, even a
    // number, a text or null, so the count follows the array and not the quality of its elements.
    for (const G& g : {G{"{}", 0}, G{"kapot[", 0}, G{"", 0}, G{"12", 0}, G{"[]", 0}, G{"[{}]", 1}, G{"[1]", 1},
                       G{"[{},\"x\",null]", 3}}) {
        std::vector<TFactuurRegelInput> regels;
        // Starts with one price on purpose: afterwards the size must equal the number of lines
        // read, so the old prices have to go, even when the text cannot be read.
        std::vector<Currency> prijzen{E(1)};
        RegelsUitJson(QString::fromUtf8(g.Json), regels, prijzen);
        ASSERT_EQ(regels.size(), g.Regels) << g.Json;
        EXPECT_EQ(prijzen.size(), g.Regels) << g.Json;
        // A missing member gets its default: quantity 1 and 21 percent VAT, and for the others
        // zero or no text.
        for (const TFactuurRegelInput& r : regels) {
            EXPECT_EQ(r.Omschrijving, QString());
            EXPECT_EQ(r.Aantal, 1.0);
            EXPECT_EQ(r.Stuksprijs, Currency());
            EXPECT_EQ(r.BtwPercentage, 21.0);
            EXPECT_EQ(r.ProductId, 0);
            EXPECT_EQ(r.BehandelingTypeId, 0);
            EXPECT_EQ(r.KortingBedrag, Currency());
            EXPECT_EQ(r.KortingOmschrijving, QString());
        }
        for (Currency p : prijzen)
            EXPECT_EQ(p, Currency());
    }
}

TEST(KassaRegels, LeestLedenEnVoegtToe)
{
    // Lines are appended, so this one must survive, whereas the prices belong to the lines read
    // alone. After the call prijzen[0] goes with regels[1]; a caller who wants equal indexes has
    // to start without lines.
    std::vector<TFactuurRegelInput> regels{Regel(QStringLiteral("al"), 1, 10000, 21, 1)};
    std::vector<Currency> prijzen;
    // The first object has its members in another order and uses both spellings of hex digits. The
    // second has wrong types: a text as quantity, null as price, true as VAT and 1.5 as product id
    // each give the default, without spoiling the good members beside them. The unknown "x" is
    // passed over.
    RegelsUitJson(QStringLiteral(R"([{"ko":"","org":12.5,"b":9,"o":"Cr\u00e8me \u00E9","a":0.333,"p":10.00004,"pid":7,"bid":2,"k":"3"},)"
                                 R"({"o":5,"a":"2","p":null,"b":true,"pid":1.5,"k":1.25,"ko":"Actie","x":1}])"),
                  regels, prijzen);
    ASSERT_EQ(regels.size(), 3u);
    EXPECT_EQ(regels[0].Omschrijving, QStringLiteral("al"));
    const TFactuurRegelInput& a = regels[1];
    EXPECT_EQ(a.Omschrijving, QStringLiteral("Cr\u00E8me \u00E9"));
    EXPECT_EQ(a.Aantal, 0.333);
    EXPECT_EQ(a.Stuksprijs, E(100000)); // nearest ten-thousandth, ties to even
    EXPECT_EQ(a.BtwPercentage, 9.0);
    EXPECT_EQ(a.ProductId, 7);
    EXPECT_EQ(a.BehandelingTypeId, 2);
    EXPECT_EQ(a.KortingBedrag, Currency()); // a text is not a number
    const TFactuurRegelInput& b = regels[2];
    EXPECT_EQ(b.Omschrijving, QString());
    EXPECT_EQ(b.Aantal, 1.0);
    EXPECT_EQ(b.Stuksprijs, Currency());
    EXPECT_EQ(b.BtwPercentage, 21.0);
    EXPECT_EQ(b.ProductId, 0);
    EXPECT_EQ(b.KortingBedrag, E(12500));
    EXPECT_EQ(b.KortingOmschrijving, QStringLiteral("Actie"));
    ASSERT_EQ(prijzen.size(), 2u);
    EXPECT_EQ(prijzen[0], E(125000));
    EXPECT_EQ(prijzen[1], Currency()); // the price read for "p"
}

TEST(KassaRegels, HeenEnTerug)
{
    // The price has four decimals, 12,3456, and the text holds a euro sign and a tab; both must
    // come through unchanged.
    TFactuurRegelInput r = Regel(QStringLiteral("Voetbad \u20AC \t"), 1.5, 123456, 9, 3, 0);
    r.KortingBedrag = E(4567);
    r.KortingOmschrijving = QStringLiteral("Vaste klant");
    std::vector<TFactuurRegelInput> terug;
    std::vector<Currency> prijzen;
    // The stored discount is kept as it is and not worked out again: from the prices it would be
    // 1,5 times (13 - 12,3456), or 0,9816, yet 0,4567 has to come back.
    RegelsUitJson(RegelsNaarJson({r}, {E(130000)}), terug, prijzen);
    ASSERT_EQ(terug.size(), 1u);
    EXPECT_EQ(terug[0].Omschrijving, r.Omschrijving);
    EXPECT_EQ(terug[0].Aantal, 1.5);
    EXPECT_EQ(terug[0].Stuksprijs, E(123456));
    EXPECT_EQ(terug[0].KortingBedrag, E(4567));
    EXPECT_EQ(terug[0].KortingOmschrijving, QStringLiteral("Vaste klant"));
    EXPECT_EQ(prijzen, std::vector<Currency>{E(130000)});
}

TEST(KassaRegels, BonTotaal)
{
    // 3 times 0,333 is 0,999, rounded to 1,00; with 10 that makes 11,00. The discount "k" and the
    // old price "org" play no part, since "p" already is the price to pay.
    EXPECT_EQ(BonTotaalUitJson(QStringLiteral(R"([{"a":3,"p":0.333,"k":9,"org":99},{"a":1,"p":10}])")), E(110000));
    EXPECT_EQ(BonTotaalUitJson(QStringLiteral("kapot")), Currency());
    EXPECT_EQ(BonTotaalUitJson(QStringLiteral("[]")), Currency());
    // beyond money: unreadable, so no total wraps around
    EXPECT_EQ(BonTotaalUitJson(QStringLiteral(R"([{"a":1,"p":1e30},{"a":2,"p":5}])")), E(100000));
}

TEST(KassaTekst, BarcodeGelijk)
{
    struct G {
        const char* A;
        const char* B;
        bool Gelijk;
    };
    // White space goes, also in the middle, and case does not matter. Leading zeros are ignored
    // only in codes made of digits: "00123" equals "123", but "00A1" is not "A1". Two codes
    // without any characters are never equal, so a product without a barcode cannot match such a
    // search.
    for (const G& g : {G{" 00123", "123", true}, G{"0000", "0", true}, G{"abc-1", "ABC-1", true},
                       G{"12 34", "1234", true}, G{"00A1", "A1", false}, G{"", "", false}, G{"  ", "", false},
                       G{"123", "1230", false}, G{"8710\t01", "871001", true}, G{"0", "", false}})
        EXPECT_EQ(BarcodeGelijk(QString::fromUtf8(g.A), QString::fromUtf8(g.B)), g.Gelijk) << g.A << " / " << g.B;
}

// ---- discounts ----

TEST(KassaKorting, Uitkomsten)
{
    // Each fixed discount has a name, a percentage and an amount. "Tien procent" has both filled
    // in to show that the percentage wins: 40,00 becomes 36,00 and not 37,00.
    const std::vector<TVasteKorting> vast{{QStringLiteral("Vijf eraf"), 0, E(50000)},
                                          {QStringLiteral("Tien procent"), 10, E(30000)},
                                          {QStringLiteral("Alles"), 0, E(1000000)}};
    struct G {
        int Keuze;
        double Waarde;
        qint64 Prijs;
        const char* Tekst;
    };
    // Choice 0 is no discount, 1 a percentage by hand, 2 an amount by hand, and from 3 on the
    // fixed ones, so 3 is vast[0]. A choice outside the list, -1 or 6 here, leaves the price
    // alone. A discount above the price stops at 0. An amount is rounded before it is taken off:
    // 2.345 becomes 2,35 and leaves 37,65, where rounding afterwards would give 37,66.
    const std::vector<G> gevallen{
        {-1, 12, 400000, ""},
        {0, 12, 400000, ""},
        {1, 12.5, 350000, "12,5% korting"},
        {1, 0, 400000, "0% korting"},
        {1, 33.333, 266700, "33,33% korting"},
        {2, 50, 0, "\u20AC 50,00 korting"},
        {2, 0, 400000, "\u20AC 0,00 korting"},
        {2, 2.345, 376500, "\u20AC 2,35 korting"},
        {3, 99, 350000, "Vijf eraf"},
        {4, 99, 360000, "Tien procent"},
        {5, 0, 0, "Alles"},
        {6, 0, 400000, ""}};
    for (const G& g : gevallen) {
        const TKortingUitkomst u = KortingUitkomst(E(400000), g.Keuze, g.Waarde, vast);
        EXPECT_EQ(u.Prijs, E(g.Prijs)) << g.Keuze << ' ' << g.Waarde;
        EXPECT_EQ(u.Tekst, QString::fromUtf8(g.Tekst)) << g.Keuze << ' ' << g.Waarde;
    }
    EXPECT_EQ(KortingUitkomst(E(199000), 1, 15, {}).Prijs, E(169200)); // 16,915 up, not down
    // The position in this list is the choice number that KortingUitkomst takes, so both must keep
    // the same order: three built-in entries first, then the fixed discounts.
    EXPECT_EQ(KortingKeuzes(vast),
              (QStringList{QStringLiteral("Geen korting"), QStringLiteral("Handmatig percentage"),
                           QStringLiteral("Handmatig bedrag per stuk"), QStringLiteral("Vijf eraf (\u20AC 5,00)"),
                           QStringLiteral("Tien procent (10%)"), QStringLiteral("Alles (\u20AC 100,00)")}));
}

// ---- the receipt ----

const TKassaProduct Zalf{7, QStringLiteral("Zalf"), QStringLiteral("123"), E(100000), 21};
// 40,00 in the practice and 45,00 at the customer's home; the two amounts differ so that a test
// can see which one was used.
const TKassaType Pedicure{4, QStringLiteral("Pedicure"), E(400000), E(450000), 21, false};
// A home-visit price of zero means there is none, and the practice price of 20,00 then applies at
// home too.
const TKassaType Nagels{5, QStringLiteral("Nagels knippen"), E(200000), Currency(), 9, true};

TEST(KassaBon, KortingEnTotalen)
{
    TKassaBon bon;
    // The result is the index of the line the product landed on. Adding the same product again
    // raises the quantity there, so all three calls give 0.
    EXPECT_EQ(bon.VoegProductToe(Zalf), 0);
    EXPECT_EQ(bon.VoegProductToe(Zalf), 0);
    EXPECT_EQ(bon.VoegProductToe(Zalf), 0);
    ASSERT_EQ(bon.Aantal(), 1);
    EXPECT_EQ(bon.Regel(0).Aantal, 3.0);
    // The amount passed is the new unit price, not the discount: 8,50 instead of 10,00.
    bon.ZetKorting(0, E(85000), QStringLiteral("15% korting"));
    // Works out the discount amount per line from the two prices: 3 times (10 - 8,50) is 4,50,
    // which is read right after this.
    bon.LeidKortingenAf();
    EXPECT_EQ(bon.Regel(0).KortingBedrag, E(45000));
    EXPECT_EQ(bon.RegelTotaal(0), E(255000));
    EXPECT_EQ(bon.Totaal(), E(255000));
    EXPECT_EQ(bon.KortingSom(), E(45000));
    EXPECT_EQ(bon.Regel(0).Omschrijving, QStringLiteral("Zalf (15% korting)"));
    // the discounted line is not counted up: a new one at the full price
    EXPECT_EQ(bon.VoegProductToe(Zalf), 1);
    EXPECT_EQ(bon.Regel(1).Stuksprijs, E(100000));
    EXPECT_EQ(bon.OrigPrijs(1), E(100000));
    EXPECT_EQ(bon.Totaal(), E(355000));
}

TEST(KassaBon, BehandelingenPerPlaatsEnNooitSamen)
{
    TKassaBon bon;
    EXPECT_EQ(bon.VoegBehandelingToe(Pedicure, true), 0);
    EXPECT_EQ(bon.VoegBehandelingToe(Pedicure, false), 1);
    // Unlike products, equal treatments each get their own line with quantity 1.
    EXPECT_EQ(bon.VoegBehandelingToe(Nagels, true), 2);
    EXPECT_EQ(bon.VoegBehandelingToe(Nagels, true), 3);
    EXPECT_EQ(bon.Regel(0).Omschrijving, QStringLiteral("Pedicure (aan huis)"));
    EXPECT_EQ(bon.Regel(0).Stuksprijs, E(450000));
    EXPECT_EQ(bon.Regel(0).BehandelingTypeId, 4);
    EXPECT_EQ(bon.Regel(0).ProductId, 0);
    EXPECT_EQ(bon.Regel(1).Omschrijving, QStringLiteral("Pedicure"));
    EXPECT_EQ(bon.Regel(1).Stuksprijs, E(400000));
    EXPECT_EQ(bon.Regel(2).Stuksprijs, E(200000)); // no home-visit price
    EXPECT_EQ(bon.Regel(3).Aantal, 1.0);
    EXPECT_EQ(bon.Regel(2).BtwPercentage, 9.0);
}

TEST(KassaBon, AantalPrijsKortingEnVerwijderen)
{
    TKassaBon bon;
    bon.VoegProductToe(Zalf);
    // Zero, a negative quantity and an index past the last line are refused by returning false.
    EXPECT_FALSE(bon.ZetAantal(0, 0));
    EXPECT_FALSE(bon.ZetAantal(0, -1));
    EXPECT_FALSE(bon.ZetAantal(1, 2));
    EXPECT_TRUE(bon.ZetAantal(0, 0.333));
    EXPECT_EQ(bon.Totaal(), E(33300));
    // a second discount replaces the first
    bon.ZetKorting(0, E(90000), QStringLiteral("Actie"));
    bon.ZetKorting(0, E(80000), QStringLiteral("20% korting"));
    // The new text takes the place of the old one in the description; it is not put behind it.
    EXPECT_EQ(bon.Regel(0).Omschrijving, QStringLiteral("Zalf (20% korting)"));
    EXPECT_EQ(bon.Regel(0).KortingOmschrijving, QStringLiteral("20% korting"));
    // one that lowers nothing removes the text
    bon.ZetKorting(0, E(100000), QStringLiteral("Geen"));
    // The price set equals the undiscounted one, so the description goes back to the bare name.
    EXPECT_EQ(bon.Regel(0).Omschrijving, QStringLiteral("Zalf"));
    EXPECT_EQ(bon.Regel(0).KortingOmschrijving, QString());
    // a price edit drops the discount and is the new undiscounted price
    bon.ZetKorting(0, E(80000), QStringLiteral("Actie"));
    EXPECT_FALSE(bon.ZetPrijs(0, -0.01));
    // A refused price changes nothing: the discounted price of 8,00 is still there.
    EXPECT_EQ(bon.Regel(0).Stuksprijs, E(80000));
    EXPECT_TRUE(bon.ZetPrijs(0, 7.255));
    // 7,255 is a half cent and goes up to 7,26, and that also becomes the undiscounted price. From
    // then on there is no difference left to count as a discount.
    EXPECT_EQ(bon.Regel(0).Stuksprijs, E(72600));
    EXPECT_EQ(bon.OrigPrijs(0), E(72600));
    EXPECT_EQ(bon.Regel(0).Omschrijving, QStringLiteral("Zalf"));
    bon.LeidKortingenAf();
    EXPECT_EQ(bon.Regel(0).KortingBedrag, Currency());
    EXPECT_TRUE(bon.ZetPrijs(0, 0));
    // removal: the next line, the new last one, none
    bon.VoegBehandelingToe(Pedicure, false);
    bon.VoegBehandelingToe(Nagels, false);
    // The result is the line to select next, and -1 means none: for an index that does not exist
    // and also after the last line is gone. Removing the bottom line selects the one above it, so
    // Verwijder(1) on two lines gives 0.
    EXPECT_EQ(bon.Verwijder(5), -1);
    EXPECT_EQ(bon.Verwijder(0), 0);
    EXPECT_EQ(bon.Regel(0).BehandelingTypeId, 4);
    EXPECT_EQ(bon.Verwijder(1), 0);
    EXPECT_EQ(bon.Verwijder(0), -1);
    EXPECT_EQ(bon.Aantal(), 0);
    EXPECT_TRUE(bon.OrigPrijzen().empty());
    EXPECT_EQ(bon.Totaal(), Currency());
}

TEST(KassaBon, ZoekProduct)
{
    const std::vector<TKassaProduct> p{
        {1, QStringLiteral("Voetgel"), QStringLiteral("000123"), E(1), 21},
        {2, QStringLiteral("Hielgel extra"), QString(), E(1), 21},
        {3, QStringLiteral("Gel"), QStringLiteral("ab"), E(1), 21},
        {4, QStringLiteral("Crème"), QStringLiteral("8710"), E(1), 21}};
    struct G {
        const char* Tekst;
        int Index;
        const char* Melding;
    };
    // "123" finds the first product by its barcode despite the zeros in front. "GEL" finds the
    // product with exactly that name, though two other names contain it. A part inside a name
    // works too, as "etgel" does. Two letters can match a barcode, like "ab", but are too few for
    // a name: "ge" occurs in three names and is still reported as not found.
    const std::vector<G> gevallen{
        {"123", 0, ""},           {"00123", 0, ""},      {"AB", 2, ""},      {"ab", 2, ""},
        {"GEL", 2, ""},           {"crè", 3, ""},        {"hiel", 1, ""},
        {"zz ", -1, "Niet gevonden: zz "},
        {"etgel", 0, ""},         {"xy", -1, "Niet gevonden: xy"},
        {"rèm", 3, ""},           {"8710", 3, ""},
        {"ge", -1, "Niet gevonden: ge"}};
    for (const G& g : gevallen) {
        // Declared anew for each case, so a message left by the previous one cannot pass for this
        // one's.
        QString melding;
        EXPECT_EQ(ZoekProduct(p, QString::fromUtf8(g.Tekst), melding), g.Index) << g.Tekst;
        EXPECT_EQ(melding, QString::fromUtf8(g.Melding)) << g.Tekst;
    }
    QString melding;
    // Leaves out the product named exactly "Gel". Now "gel" is merely part of two names, and the
    // search must ask for more text instead of picking one.
    const std::vector<TKassaProduct> twee{p[0], p[1]};
    EXPECT_EQ(ZoekProduct(twee, QStringLiteral("gel"), melding), -1);
    EXPECT_EQ(melding, QStringLiteral("2 artikelen bevatten \"gel\" - typ meer van de naam"));
}

// ---- cash ----

TEST(Kasboek, Sommen)
{
    TKasTotalen t;
    t.Tel(TBetaalwijze::bwContant, E(300000));
    t.Tel(TBetaalwijze::bwContant, E(250000));
    t.Tel(TBetaalwijze::bwPin, E(400000));
    // Whatever is neither cash nor terminal goes into the remaining sum: six payments of 1,00 make
    // 6,00.
    for (TBetaalwijze w : {TBetaalwijze::bwOverschrijving, TBetaalwijze::bwOnline, TBetaalwijze::bwCadeaubon,
                           TBetaalwijze::bwTikkie, TBetaalwijze::bwAanbetaling, TBetaalwijze::bwStrippenkaart})
        t.Tel(w, E(10000));
    EXPECT_EQ(t.Contant, E(550000));
    EXPECT_EQ(t.Pin, E(400000));
    EXPECT_EQ(t.Overig, E(60000));
    EXPECT_EQ(t.Som(), E(1010000));
    // The opening amount is the text as typed. 100,00 plus 55,00 in cash gives 155,00; text that
    // is no amount counts as zero, and "1.000,005" is rounded to 1.000,01.
    EXPECT_EQ(KasVerwacht(QStringLiteral("100,00"), t.Contant), E(1550000));
    EXPECT_EQ(KasVerwacht(QStringLiteral("geen"), t.Contant), E(550000));
    EXPECT_EQ(KasVerwacht(QStringLiteral("1.000,005"), Currency()), E(10000100));
    // The difference is counted minus expected, so a shortage is negative: 150 - 155 is -5,00.
    // With nothing filled in, the whole expected amount is short.
    EXPECT_EQ(KasVerschil(QStringLiteral("150"), E(1550000)), E(-50000));
    EXPECT_EQ(KasVerschil(QStringLiteral("\u20AC 155,00"), E(1550000)), Currency());
    EXPECT_EQ(KasVerschil(QString(), E(1550000)), E(-1550000));
}

TEST(Kasboek, Teksten)
{
    const std::vector<std::pair<TBetaalwijze, const char*>> namen{
        {TBetaalwijze::bwContant, "Contant"},         {TBetaalwijze::bwPin, "Pin"},
        {TBetaalwijze::bwOverschrijving, "Overschrijving"}, {TBetaalwijze::bwTikkie, "Tikkie"},
        {TBetaalwijze::bwCadeaubon, "Cadeaubon"},     {TBetaalwijze::bwAanbetaling, "Aanbetaling"},
        {TBetaalwijze::bwOnline, "Online"},           {TBetaalwijze::bwStrippenkaart, "Strippenkaart"}};
    for (const auto& [w, t] : namen)
        EXPECT_EQ(BetaalwijzeTekst(w), QString::fromUtf8(t));
    EXPECT_EQ(IsoDag(QDate(2024, 3, 1)), QStringLiteral("2024-03-01"));
    // The names are expected in lower-case Dutch and the day without a leading zero, so this text
    // must not follow the language of the machine.
    EXPECT_EQ(LangeDagTekst(QDate(2024, 3, 1)), QStringLiteral("vrijdag 1 maart 2024"));
    EXPECT_EQ(LangeDagTekst(QDate(2024, 2, 29)), QStringLiteral("donderdag 29 februari 2024"));
}

} // namespace
