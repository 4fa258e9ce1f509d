// The client card's rules without widgets.

#include "uKlantRegels.h"
#include "uKvlBouw.h"

#include <gtest/gtest.h>

namespace {

// Checks the rules that turn a client's data into heights, widths, texts and totals, by calling
// plain functions with plain values. The functions give their result back directly, so the tests
// share no state and need no order. Where a rule has a limit, the cases sit on both sides of it,
// such as 119 and 120 characters or 602 and 601 pixels. Expected texts are compared whole,
// including separators and blanks.
TEST(KlantRegels, BannerAndTileHeights)
{
    struct Geval {
        QString tekst;
        int banner;
        int tegel;
    };
    // Lines are the length div 120 plus 1 for the banner and div 110 plus 1 for a tile. So 119
    // characters give 1 × 18 + 18 = 36 and 2 × 18 + 34 = 70. Line breaks count as lines as well:
    // eleven make a tile of 11 × 18 + 34 = 232, which has no cap. Without text the tile keeps its
    // bare 34, while the banner still reckons one line.
    const Geval gevallen[] = {
        {QStringLiteral("kort"), 36, 52},
        {QString(119, u'x'), 36, 70},       // one line for the banner, two for a tile (div 110)
        {QString(120, u'x'), 54, 70},
        {QString(230, u'x'), 54, 88},       // tile: 3 × 18 + 34
        {QString(300, u'x'), 72, 88},       // banner: 3 lines
        {QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk"), 108, 232}, // banner capped at five lines
        {QStringLiteral("   "), 36, 34},    // a blank body is no body
        {QString(), 36, 34},
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(LetOpHoogte(g.tekst), g.banner) << g.tekst.size();
        EXPECT_EQ(TegelHoogte(g.tekst), g.tegel) << g.tekst.size();
    }
}

TEST(KlantRegels, TheListGivesWayToTheCardDownToItsMinimum)
{
    struct Geval {
        int beschikbaar, gekozen, minimum, kaart;
        int lijst;
    };
    // The list gets the smaller of the chosen width and what the card leaves, but at least its
    // minimum. With 1145 that is 1145 − 800 = 345; with 1000 only 200 would be left, so it becomes
    // 320.
    const Geval gevallen[] = {
        {1500, 560, 320, 800, 560}, // room for both: the chosen width
        {1360, 560, 320, 800, 560}, // exactly room
        {1145, 560, 320, 800, 345}, // the list gives way
        {1000, 560, 320, 800, 320}, // down to its minimum; the card scrolls
        {1145, 700, 320, 800, 345}, // a list the user widened gives way too
        {1145, 400, 320, 800, 345}, // ... and a narrowed one keeps what fits
        {1145, 300, 320, 800, 320}, // never below the minimum
        {1145, 560, 320, 0, 560},   // no card yet
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(KlantLijstBreedte(g.beschikbaar, g.gekozen, g.minimum, g.kaart), g.lijst)
            << g.beschikbaar << " " << g.gekozen << " " << g.kaart;
}

TEST(KlantRegels, ColumnsThatDoNotFitBesideTheNameStepAsideInOrder)
{
    // Name 170, then 96, 90, 116, 60 and 70.
    const std::vector<int> k = {170, 96, 90, 116, 60, 70};
    struct Geval {
        int breedte;
        std::vector<bool> zien;
    };
    const std::vector<Geval> gevallen = {
        {602, {true, true, true, true, true, true}},    // exactly all
        {601, {true, true, true, true, true, false}},
        {356, {true, true, true, false, false, false}}, // 170 + 96 + 90
        {355, {true, true, false, false, false, false}},
        {300, {true, true, false, false, false, false}}, // the list at its 320-px minimum
        {266, {true, true, false, false, false, false}},
        {265, {true, false, false, false, false, false}},
        {100, {true, false, false, false, false, false}}, // the name shows even when it cannot fit
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(KlantKolommenZichtbaar(g.breedte, k), g.zien) << g.breedte;
    // A wide column further on does not let a narrower one after it slip in.
    EXPECT_EQ(KlantKolommenZichtbaar(330, {170, 100, 200, 50}), (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(KlantKolommenZichtbaar(500, {}).empty());
    // A filtered column stays whatever the width; the others fit in what it leaves.
    const struct {
        // The fixed columns are reserved first. At 318, 170 + 60 leaves 88, too little for the 100
        // column, and the 50 column behind it is then dropped too. At 330 the three add up
        // exactly. At 200 name and fixed column need 220 and are both kept all the same.
        int breedte;
        std::vector<bool> vast, zien;
    } vast[] = {
        {318, {false, false, true, false}, {true, false, true, false}},
        {330, {false, false, true, false}, {true, true, true, false}},
        {200, {false, false, false, true}, {true, false, false, true}},
        {329, {false, false, false, false}, {true, true, false, false}},
    };
    for (const auto& g : vast)
        EXPECT_EQ(KlantKolommenZichtbaar(g.breedte, {170, 100, 60, 50}, g.vast), g.zien) << g.breedte;
}

TEST(KlantRegels, SummaryJoinsThePartsThatApply)
{
    TKlant k;
    k.Voornaam = QStringLiteral("Sean");
    k.Achternaam = QStringLiteral("O'Brien");
    k.Geboortedatum = QDate(1950, 7, 4);
    k.Plaats = QStringLiteral("Epe");
    k.Mobiel = QStringLiteral("0612345678");
    k.Telefoon = QStringLiteral("0578-1234");
    k.SimmsClassificatie = 2;
    k.Diabetes = true;
    // The mobile number goes before the other phone number, which is left out here. There is no
    // e-mail address either, but the mobile number keeps the warning away.
    EXPECT_EQ(KlantSamenvatting(k),
              QString::fromUtf8("geb. 04-07-1950   ·   Epe   ·   0612345678   ·   Simm's 2   ·   diabetes"));

    TKlant z;
    z.Telefoon = QStringLiteral("0318-123456");
    // Blanks alone count as no address, so with the mobile number missing as well the warning
    // appears.
    z.Email = QStringLiteral("  ");
    EXPECT_EQ(KlantSamenvatting(z),
              QString::fromUtf8("0318-123456   ·   Simm's 0   ·   ⚠ let op: geen e-mail en geen mobiel"));
    z.Geboortedatum = QDate(1899, 12, 30); // the server's zero date: no birth date
    EXPECT_EQ(KlantSamenvatting(z),
              QString::fromUtf8("0318-123456   ·   Simm's 0   ·   ⚠ let op: geen e-mail en geen mobiel"));
}

TEST(KlantRegels, TileTitles)
{
    const QDateTime t(QDate(2026, 3, 5), QTime(9, 5));
    EXPECT_EQ(BehandelingTitel({t, QStringLiteral("Medische pedicure"), QStringLiteral("Mila"), {}}),
              QString::fromUtf8("05-03-2026 09:05   Medische pedicure  –  Mila"));
    // Without a practitioner's name the dash before it goes too.
    EXPECT_EQ(BehandelingTitel({t, QStringLiteral("Nagelzorg"), QString(), {}}),
              QStringLiteral("05-03-2026 09:05   Nagelzorg"));
    EXPECT_EQ(AnamneseTitel({t, QStringLiteral("Kloven"), {}, 1}), QStringLiteral("05-03-2026   Kloven"));
    EXPECT_EQ(HistorieTitel({t, QStringLiteral("Factuur"), QStringLiteral("F2026-001"), {}, {}}),
              QStringLiteral("05-03-2026 09:05   Factuur:  F2026-001"));
}

TEST(KlantRegels, InsurerMatchIgnoresCaseAndTakesTheLast)
{
    auto v = [](int id, const char* naam, const char* uzovi) {
        TVerzekeraar x;
        x.Id = id;
        x.Naam = QString::fromUtf8(naam);
        x.UzoviCode = QString::fromUtf8(uzovi);
        return x;
    };
    const std::vector<TVerzekeraar> lijst{v(1, "Zilveren Kruis", "3311"), v(2, "VGZ", "7095"), v(3, "vgz", "7095")};
    // The result is an index in the list, not an Id: the two equal insurers stand at 1 and 2, and
    // the last one wins.
    EXPECT_EQ(ZoekVerzekeraar(lijst, QStringLiteral("  VGZ (7095) ")), 2);
    EXPECT_EQ(ZoekVerzekeraar(lijst, QStringLiteral("zilveren kruis (3311)")), 0);
    // The name alone is no match; the code in brackets belongs to the text that is compared.
    EXPECT_EQ(ZoekVerzekeraar(lijst, QStringLiteral("Zilveren Kruis")), -1);
    EXPECT_EQ(ZoekVerzekeraar(lijst, QString()), -1);
}

TEST(KlantRegels, MessageCodesSwitchedOff)
{
    // herinnering, bezoek, verloren, jarig, product, review, mailing
    struct Geval {
        const char* oud;
        std::array<bool, 7> aan;
        const char* nieuw;
    };
    // A false adds the kind's code and a true takes it out, whatever the old text said: in the
    // third row "bezoek" goes and "jarig" comes. Comma and semicolon both separate, case is
    // ignored, and the known codes come out in the fixed order.
    const Geval gevallen[] = {
        {"MAILING; Review", {true, true, true, true, true, false, false}, "review,mailing"},
        {"mailing,review", {true, true, true, true, true, true, true}, ""},
        {"bezoek", {false, true, true, false, true, true, true}, "jarig"},
        {"", {true, true, false, true, true, true, false}, "verloren,mailing"},
        // a code that is no kind of message stays
        {"Sms , bezoek", {true, false, true, true, true, true, true}, "sms,bezoek"},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(BerichtenUitNa(QString::fromUtf8(g.oud), g.aan), QString::fromUtf8(g.nieuw)) << g.oud;
}

TEST(KlantRegels, DeclarationYearAndExactTotal)
{
    // A text that is no year falls back on the year passed as second argument.
    EXPECT_EQ(DeclaratieJaar(QStringLiteral("abc"), 2026), 2026);
    EXPECT_EQ(DeclaratieJaar(QString(), 2026), 2026);
    EXPECT_EQ(DeclaratieJaar(QStringLiteral(" 2025 "), 2026), 2025);
    // Ten times 0,10 is 0.9999999999999999 in doubles.
    std::vector<THistorieRegel> regels(10);
    for (auto& r : regels)
        r.Bedrag = Currency::VanEenheden(1000);
    // Amounts are whole ten-thousandths, so 0,10 is 1000 units and ten of them are exactly 10000.
    EXPECT_EQ(EuroTekst(DeclaratieTotaal(regels)), QString::fromUtf8("€ 1,00"));
    EXPECT_EQ(DeclaratieTotaal(regels).Eenheden(), 10000);
}

TEST(KlantRegels, BsnAsStoredAndMergedTexts)
{
    // Dots and blanks go and eight digits get a leading zero. If no digit is left the result is
    // empty, not nine zeros.
    EXPECT_EQ(BsnOpslag(QStringLiteral(" 1112.22.333 ")), QStringLiteral("111222333"));
    EXPECT_EQ(BsnOpslag(QStringLiteral("11122233")), QStringLiteral("011122233"));
    EXPECT_EQ(BsnOpslag(QStringLiteral(" . ")), QString());

    EXPECT_EQ(VoegSamen(QString(), QStringLiteral("Pinda")), QStringLiteral("Pinda"));
    // The addition goes behind "; " unless it is already there in whatever case. With nothing to
    // add the text comes back untouched, blanks included.
    EXPECT_EQ(VoegSamen(QStringLiteral(" Latex "), QStringLiteral("pinda")), QStringLiteral("Latex; pinda"));
    EXPECT_EQ(VoegSamen(QStringLiteral("Latex; PINDA"), QStringLiteral("pinda")), QStringLiteral("Latex; PINDA"));
    EXPECT_EQ(VoegSamen(QStringLiteral(" Latex "), QString()), QStringLiteral(" Latex "));
}

TEST(KlantRegels, PhotoFittedAndCentred)
{
    // The smaller of the two scales counts: 400 / 1200 gives 533 × 400, and (800 − 533) div 2 =
    // 133 is the left margin. An empty size gives no scale and so an empty rectangle.
    EXPECT_EQ(FotoVak(QSize(1600, 1200), QRect(0, 0, 800, 400)), QRect(133, 0, 533, 400));
    EXPECT_EQ(FotoVak(QSize(100, 400), QRect(10, 20, 300, 200)), QRect(135, 20, 50, 200));
    EXPECT_EQ(FotoVak(QSize(200, 100), QRect(0, 0, 800, 800)), QRect(0, 200, 800, 400)); // small ones grow
    EXPECT_EQ(FotoVak(QSize(), QRect(0, 0, 800, 800)), QRect());
}

} // namespace
