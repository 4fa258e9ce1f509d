// Message kinds, mail texts and the switched-off code lists.

#include "uMarketingTeksten.h"

#include <gtest/gtest.h>

namespace {

// The sources hold accented letters such as in "één", so the literals are read as UTF-8.
QString Q(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(MarketingTeksten, KindsInOrderWithTheirRanges)
{
    // The position in MktSoorten is what MktSoortIndex returns, so the order is part of the
    // contract. The loop runs to the size of MktSoorten; a new kind needs its code here too.
    const char* codes[] = {"bezoek", "verloren", "jarig", "product", "review"};
    for (size_t i = 0; i < MktSoorten.size(); ++i)
        EXPECT_EQ(MktSoorten[i].Code, Q(codes[i]));
    EXPECT_EQ(MktSoorten[1].ParamStd, 20);
    EXPECT_EQ(MktSoorten[1].ParamMin, 8);
    EXPECT_EQ(MktSoorten[1].ParamMax, 104);
    EXPECT_EQ(MktSoorten[2].ParamLabel, Q("dagen van tevoren (0 = op de dag zelf)"));
    EXPECT_TRUE(MktSoorten[1].Uitleg.contains(Q("een \"we missen je\"-bericht"))) << MktSoorten[1].Uitleg.toStdString();
    EXPECT_TRUE(MktSoorten[0].Uitleg.endsWith(Q("één keer per bezoek.")));
    EXPECT_EQ(BerichtSoortCodes[0], Q("herinnering"));
    EXPECT_EQ(BerichtSoortNamen[6], Q("Mailings / nieuwsbrief"));
    EXPECT_EQ(MktVelden[9], Q("{laatstebezoek}"));
}

TEST(MarketingTeksten, SoortIndexTrimsAndIgnoresCase)
{
    // "mailing" and "herinnering" are codes used elsewhere in these tests, yet they are not
    // marketing kinds and give -1, as empty text does.
    const struct {
        const char* code;
        int index;
    } gevallen[] = {
        {" Review ", 4}, {"BEZOEK", 0}, {"jarig", 2}, {"mailing", -1}, {"", -1}, {"herinnering", -1},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(MktSoortIndex(Q(g.code)), g.index) << g.code;
}

// Case is ignored throughout, and an unknown code comes back exactly as given instead of as empty
// text.
TEST(MarketingTeksten, MailSoortNaam)
{
    const struct {
        const char* code;
        const char* naam;
    } gevallen[] = {
        {"JARIG", "Verjaardag"},   {" review ", "Reviewverzoek"}, {"Test", "Testmail"},
        {"MAILING", "Mailing"},    {"afmelding", "Afmelding"},
        {" mailing", " mailing"}, // only the kinds are trimmed
        {"iets anders", "iets anders"},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(MailSoortNaam(Q(g.code)), Q(g.naam)) << g.code;
}

TEST(MarketingTeksten, StandaardMailTekst)
{
    // Filled beforehand so that text left over from the caller would show.
    QString onderwerp = Q("oud"), tekst = Q("oud");
    StandaardMailTekst(Q("Review"), onderwerp, tekst);
    EXPECT_EQ(onderwerp, Q("Hoe was uw bezoek? - {praktijk}"));
    EXPECT_TRUE(tekst.startsWith(Q("Beste {voornaam},\r\n\r\nBedankt voor uw bezoek")));
    EXPECT_TRUE(tekst.endsWith(Q("enorm:\r\n{reviewlink}\r\n\r\nMet vriendelijke groet,\r\n{praktijk}")));

    StandaardMailTekst(Q("product"), onderwerp, tekst);
    EXPECT_TRUE(tekst.contains(Q("kocht u bij ons:\r\n{producten}\r\n\r\nBevalt het?")));

    // Codes without a text of their own get the general mail. The leading blank matters: " bezoek"
    // is not trimmed here, although MktSoortIndex does trim.
    const char* algemeen[] = {"mailing", " bezoek", ""};
    for (const char* code : algemeen) {
        StandaardMailTekst(Q(code), onderwerp, tekst);
        EXPECT_EQ(onderwerp, Q("Nieuws van {praktijk}")) << code;
        EXPECT_EQ(tekst, Q("Beste {voornaam},\r\n\r\n\r\n\r\nMet vriendelijke groet,\r\n{praktijk}")) << code;
    }
}

// Comma and semicolon both separate tags, and a tag must match whole: "bezoek" is not found in
// "bezoekversneller". An empty code is in no list, not even an empty one.
TEST(MarketingTeksten, TagInLijst)
{
    const struct {
        const char* lijst;
        const char* code;
        bool in;
    } gevallen[] = {
        {"bezoek; Jarig,review", "jarig", true},
        {"bezoek; Jarig,review", " REVIEW ", true},
        {"bezoek; Jarig,review", "mailing", false},
        {"bezoekversneller", "bezoek", false},
        {"", "jarig", false},
        {"", "", false},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(TagInLijst(Q(g.lijst), Q(g.code)), g.in) << g.lijst << " / " << g.code;
}

// The list is rewritten in lower case with commas, without empty parts. Switching on removes the
// tag first and then appends it, so "jarig" moves to the end and "jarig,jarig" shrinks to one.
TEST(MarketingTeksten, ZetTagInLijst)
{
    const struct {
        const char* lijst;
        const char* code;
        bool aan;
        const char* uit;
    } gevallen[] = {
        {"Bezoek; jarig,,review", "jarig", false, "bezoek,review"},
        {"Bezoek; jarig,,review", "mailing", true, "bezoek,jarig,review,mailing"},
        {"Bezoek; jarig,,review", " JARIG ", true, "bezoek,review,jarig"},
        {"jarig,jarig", "jarig", true, "jarig"},
        {"", "herinnering", true, "herinnering"},
        {"", "herinnering", false, ""},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(ZetTagInLijst(Q(g.lijst), Q(g.code), g.aan), Q(g.uit)) << g.lijst << " / " << g.code;
}

} // namespace
