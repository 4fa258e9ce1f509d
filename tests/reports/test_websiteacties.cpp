// The rules of the website actions: state, checks, the copy's years and
// the templates.

#include "uFmxWebsiteActies.h"

#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, and QString lives in the global
// namespace. Inside the anonymous namespace below it would not be found, and a failed comparison
// would no longer show readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Sets only the switch and the period; the other fields keep what TWebsiteActie gives them.
TWebsiteActie Actie(bool actief, const QDate& van, const QDate& tot)
{
    TWebsiteActie a;
    a.Actief = actief;
    a.Van = van;
    a.Tot = tot;
    return a;
}

} // namespace

TEST(ActieStand, OpVasteDagen)
{
    const QDate vandaag(2026, 12, 15);
    const struct {
        bool actief;
        // Both ends of the period count. With 15 December as today, an end on the 15th is still
        // Zichtbaar, one on the 14th is Verlopen and a start on the 16th is Gepland. A null date
        // sets no limit, and neither does 30 December 1899: read as a real end date it would give
        // Verlopen.
        QDate van, tot;
        const char* grid;
        const char* regel;
    } gevallen[] = {
        {true, QDate(2026, 12, 16), QDate(2027, 1, 10), "Gepland", "Gepland: vanaf 16 december 2026"},
        {false, QDate(2026, 12, 1), QDate(2026, 12, 31), "Uit", "Uit (niet op de website)"},
        {false, QDate(2026, 12, 16), QDate(2027, 1, 10), "Uit", "Uit (niet op de website)"},
        {true, QDate(2026, 12, 1), QDate(2026, 12, 15), "Zichtbaar", "Staat nu op de website"},
        {true, QDate(2026, 12, 1), QDate(2026, 12, 14), "Verlopen", "Verlopen (niet meer op de website)"},
        {true, QDate(2026, 12, 15), QDate(2026, 12, 15), "Zichtbaar", "Staat nu op de website"},
        {true, QDate(), QDate(), "Zichtbaar", "Staat nu op de website"},
        {true, QDate(1899, 12, 30), QDate(1899, 12, 30), "Zichtbaar", "Staat nu op de website"},
        {true, QDate(2027, 3, 1), QDate(), "Gepland", "Gepland: vanaf 1 maart 2027"},
    };
    for (const auto& g : gevallen) {
        const TWebsiteActie a = Actie(g.actief, g.van, g.tot);
        EXPECT_EQ(ActieStandTekst(ActieStand(a, vandaag)), QString::fromUtf8(g.grid)) << g.regel;
        EXPECT_EQ(ActieStatusRegel(a, vandaag), QString::fromUtf8(g.regel));
    }
}

TEST(ActieControles, KleurEnLink)
{
    const struct {
        // Empty is a valid colour and spaces around it are ignored. Otherwise it takes a # with
        // exactly six hex digits in either case, so five digits, seven digits or a g are refused.
        const char* kleur;
        bool goed;
    } kleuren[] = {{"", true},         {"#b3262d", true}, {"#B3262D", true}, {" #a0457e ", true},
                   {"#b3262", false},  {"b3262dd", false}, {"#b3262g", false}, {"#b3262d0", false}};
    for (const auto& k : kleuren)
        EXPECT_EQ(ActieKleurGeldig(QString::fromUtf8(k.kleur)), k.goed) << k.kleur;
    const struct {
        // Unlike the colour, an empty link is refused. The scheme must be https in any case; outer
        // spaces are ignored but a space inside the address is not.
        const char* link;
        bool goed;
    } links[] = {{"https://voetzorg.nl/actie", true}, {"HTTPS://Voetzorg.nl", true}, {" https://a.nl ", true},
                 {"http://voetzorg.nl", false},        {"https://voet zorg.nl", false}, {"", false},
                 {"voetzorg.nl", false}};
    for (const auto& l : links)
        EXPECT_EQ(ActieLinkGeldig(QString::fromUtf8(l.link)), l.goed) << l.link;
}

TEST(ActieKopie, JarenVerder)
{
    const struct {
        // The answer is the smallest number of years that brings the end date to today or later. 5
        // December 2024 needs 2 on 5 December 2026, but 3 a day later. An end still to come, or no
        // end date, gives 0.
        QDate tot, vandaag;
        int jaren;
    } gevallen[] = {
        {QDate(2024, 12, 5), QDate(2026, 12, 1), 2},  {QDate(2024, 12, 5), QDate(2026, 12, 5), 2},
        {QDate(2024, 12, 5), QDate(2026, 12, 6), 3},  {QDate(2026, 12, 20), QDate(2026, 12, 6), 0},
        {QDate(2026, 12, 6), QDate(2026, 12, 6), 0},  {QDate(2026, 12, 5), QDate(2026, 12, 6), 1},
        {QDate(), QDate(2026, 12, 6), 0},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(KopieJaren(g.tot, g.vandaag), g.jaren) << g.tot.toString(Qt::ISODate).toStdString() << " "
                                                        << g.vandaag.toString(Qt::ISODate).toStdString();
}

TEST(ActieVoorbeeld, PeriodesVanDeVoorbeelden)
{
    const struct {
        int nummer;
        // An example stays on this year's period through its last day and then moves to the next.
        // Number 4 also shifts with the calendar: it ends on the second Sunday of May, 9 May 2027
        // or 14 May 2028, and starts 21 days before.
        QDate vandaag, van, tot;
    } gevallen[] = {
        {4, QDate(2027, 3, 1), QDate(2027, 4, 18), QDate(2027, 5, 9)},
        {4, QDate(2027, 6, 1), QDate(2028, 4, 23), QDate(2028, 5, 14)},
        {4, QDate(2027, 5, 9), QDate(2027, 4, 18), QDate(2027, 5, 9)},
        {1, QDate(2026, 12, 6), QDate(2027, 11, 10), QDate(2027, 12, 5)},
        {1, QDate(2026, 12, 5), QDate(2026, 11, 10), QDate(2026, 12, 5)},
        {2, QDate(2026, 12, 31), QDate(2026, 12, 6), QDate(2026, 12, 31)},
        {3, QDate(2026, 6, 1), QDate(2027, 4, 1), QDate(2027, 5, 31)},
    };
    for (const auto& g : gevallen) {
        const TActieVoorbeeld v = ActieVoorbeeld(g.nummer, g.vandaag);
        EXPECT_EQ(v.Van, g.van) << g.nummer << " " << g.vandaag.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(v.Tot, g.tot) << g.nummer << " " << g.vandaag.toString(Qt::ISODate).toStdString();
    }
    const TActieVoorbeeld sint = ActieVoorbeeld(1, QDate(2026, 1, 1));
    EXPECT_EQ(sint.Titel, u"Sinterklaasactie");
    EXPECT_EQ(sint.Kleur, u"#b3262d");
    EXPECT_TRUE(sint.Tekst.contains(u"pedicurebehandeling.\r\n\r\nTot en met 5 december"));
    // Example 3 has no colour of its own, which ActieKleurGeldig accepts as valid.
    EXPECT_EQ(ActieVoorbeeld(3, QDate(2026, 1, 1)).Kleur, QString());
    // Fixes the place of this choice as well as its text: moving it away from index 2 fails here.
    EXPECT_EQ(QString::fromUtf16(KnopKeuzes[2]), u"Eigen link (https://...)");
}
