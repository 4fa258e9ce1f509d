// The bank screen's rules without widgets: the split of a payment, which
// consent addresses open, the totals row, the status line and cell styles.

#include "TestJson.h"
#include "uBankRegels.h"

#include <gtest/gtest.h>

namespace {

// Converts euros to the ten-thousandths that Currency counts in. The half is added away from zero
// because the cast to qint64 truncates: -2.50 becomes -25000.5 and then -25000. Without it, a
// product that lands just under a whole number would come out one unit short.
Currency E(double euro)
{
    return Currency::VanEenheden(qint64(euro * 10000 + (euro < 0 ? -0.5 : 0.5)));
}

// Builds a candidate with a fixed date, 2 November 2026. A voorstelBedrag of 0 stands for a
// proposal without an amount of its own, which the split then fills in automatically.
TKandidaatRec Kand(const char* soort, int id, double open, bool voorstel = false, double voorstelBedrag = 0)
{
    TKandidaatRec k;
    k.Soort = QString::fromUtf8(soort);
    k.Id = id;
    k.Tekst = QStringLiteral("Factuur %1").arg(id);
    k.Bedrag = E(open);
    k.Datum = QDate(2026, 11, 2).startOfDay();
    k.InVoorstel = voorstel;
    k.VoorstelBedrag = E(voorstelBedrag);
    return k;
}

struct TRegelVerwacht {
    const char* Soort;
    int Id;
    double Bedrag;
};

// Compares the lines in order, with the expected amounts in euros. The size check must be an
// ASSERT: it leaves this helper before the loop could index past the shorter list. The calling
// test itself goes on.
void ZelfdeRegels(const std::vector<TVerdeelRegel>& r, const std::vector<TRegelVerwacht>& v)
{
    ASSERT_EQ(r.size(), v.size());
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].Soort, U8(v[i].Soort)) << i;
        EXPECT_EQ(r[i].Id, v[i].Id) << i;
        EXPECT_EQ(r[i].Bedrag, E(v[i].Bedrag)) << i;
    }
}

TEST(Verdeling, ProposedLineWithoutAmountTakesTheWholePayment)
{
    TVerdeling v;
    // The payment is negative, money going out, while the open amount is positive. The split works
    // with the size of the payment, so Totaal becomes 121.00.
    v.Begin({Kand("factuur", 3, 121.00, true)}, E(-121.00));
    v.Herbereken();
    EXPECT_EQ(v.Totaal, E(121.00));
    EXPECT_TRUE(v.Aan[0]);
    EXPECT_FALSE(v.Handmatig[0]);
    EXPECT_EQ(v.Rij(0), (QStringList{U8("☑"), U8("Factuur"), U8("Factuur 3"), U8("02-11-2026"), U8("€ 121,00"),
                                     U8("0"), U8("€ 121,00")}));
    EXPECT_EQ(v.RestTekst(), U8("Alles verdeeld."));
    std::vector<TVerdeelRegel> r;
    // An account of 0 means that no ledger account is chosen. An empty result string means the
    // split is accepted and r holds the lines; otherwise the string is the message for the user.
    EXPECT_EQ(v.Regels(0, r), QString());
    ZelfdeRegels(r, {{"factuur", 3, 121.00}});
}

TEST(Verdeling, AutomaticLinesFillInOrderAndAHandSetAmountStays)
{
    TVerdeling v;
    v.Begin({Kand("inkoop", 7, 60.00, true), Kand("inkoop", 9, 60.00, true)}, E(100.00));
    v.Herbereken();
    // Each automatic line takes the smaller of its open amount and what is left. From 100 the
    // first takes 60, and the second takes the remaining 40 although 60 is open.
    EXPECT_EQ(v.Bedrag[0], E(60.00));
    EXPECT_EQ(v.Bedrag[1], E(40.00));
    EXPECT_EQ(v.RestTekst(), U8("Alles verdeeld."));

    // ZetBedrag redistributes by itself, with no call to Herbereken. The fixed 30 leaves 70, the
    // second line stops at its open 60, and 10 remains.
    ASSERT_TRUE(v.ZetBedrag(0, QStringLiteral("30")));
    EXPECT_TRUE(v.Handmatig[0]);
    EXPECT_EQ(v.Bedrag[0], E(30.00));
    EXPECT_EQ(v.Bedrag[1], E(60.00));
    EXPECT_EQ(v.RestTekst(), U8("Nog niet verdeeld: € 10,00 (vink nog iets aan of kies een grootboekrekening)."));
    std::vector<TVerdeelRegel> r;
    // The same rest of 10 is an error without an account and an extra line of soort rekening with
    // account 42. On an error r stays empty, so no partial split can be picked up.
    EXPECT_EQ(v.Regels(0, r), U8("Er is nog € 10,00 niet verdeeld. Vink nog een factuur aan of kies een "
                                 "grootboekrekening voor het restant."));
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(v.Regels(42, r), QString());
    ZelfdeRegels(r, {{"inkoop", 7, 30.00}, {"inkoop", 9, 60.00}, {"rekening", 42, 10.00}});
}

TEST(Verdeling, TooMuchByHandIsRefused)
{
    TVerdeling v;
    v.Begin({Kand("factuur", 1, 80.00, true), Kand("factuur", 2, 50.00, true)}, E(100.00));
    v.Herbereken();
    // An amount above both the open 80 and the payment of 100 is still accepted as input. The
    // automatic line drops to 0 rather than to -20, and Regels is what refuses the split.
    ASSERT_TRUE(v.ZetBedrag(0, QStringLiteral("120,00")));
    EXPECT_EQ(v.Bedrag[1], E(0));
    EXPECT_EQ(v.RestTekst(), U8("Er is € 20,00 te veel verdeeld."));
    std::vector<TVerdeelRegel> r;
    // Choosing an account does not help here: it can take up a shortage, not an excess of 20.
    EXPECT_EQ(v.Regels(42, r), U8("Er is meer verdeeld dan het bedrag van de mutatie."));
}

TEST(Verdeling, NegativeOpenAmountAndTinyRestSendNoLine)
{
    TVerdeling v;
    // A credit note (open -15) ticked automatically gets nothing; the rest
    // of 0.004 after the other line counts as distributed.
    auto a = Kand("factuur", 1, -15.00, true);
    auto b = Kand("factuur", 2, 99.996, true);
    v.Begin({a, b}, E(100.00));
    v.Herbereken();
    EXPECT_EQ(v.Bedrag[0], E(0));
    EXPECT_EQ(v.Bedrag[1], E(99.996));
    EXPECT_EQ(v.RestTekst(), U8("Alles verdeeld."));
    std::vector<TVerdeelRegel> r;
    // Account 42 is given, yet no line for 0.004 appears, and the credit note with amount 0 gives
    // no line either. A rest that counts as distributed must not be booked on the account.
    EXPECT_EQ(v.Regels(42, r), QString());
    ZelfdeRegels(r, {{"factuur", 2, 99.996}});
}

TEST(Verdeling, TypedAmountsAndClicks)
{
    TVerdeling v;
    v.Begin({Kand("factuur", 1, 40.00, true, 25.00), Kand("overig", 2, 40.00)}, E(50.00));
    // A proposal that brings its own amount starts as set by hand, so it keeps 25 although 40 is
    // open and the payment is 50.
    EXPECT_TRUE(v.Handmatig[0]);
    v.Herbereken();
    EXPECT_EQ(v.Bedrag[0], E(25.00));
    // Soort overig is shown as Rekening, and a line that is not ticked has an empty amount cell
    // instead of a zero.
    EXPECT_EQ(v.Rij(1).value(1), U8("Rekening"));
    EXPECT_EQ(v.Rij(1).value(6), QString());
    // Not an amount, negative: nothing changes.
    for (const char* t : {"veel", "-5", ""}) {
        EXPECT_FALSE(v.ZetBedrag(0, U8(t))) << t;
        EXPECT_EQ(v.Bedrag[0], E(25.00)) << t;
        EXPECT_TRUE(v.Aan[0]) << t;
    }
    // A click ticks line 2 automatically: it takes the rest.
    v.Klik(1);
    EXPECT_TRUE(v.Aan[1]);
    EXPECT_EQ(v.Bedrag[1], E(25.00));
    // Clicking the proposal's line twice makes it automatic: it fills up to its open amount.
    v.Klik(0);
    EXPECT_FALSE(v.Aan[0]);
    EXPECT_EQ(v.Bedrag[1], E(40.00));
    v.Klik(0);
    EXPECT_TRUE(v.Aan[0]);
    EXPECT_FALSE(v.Handmatig[0]);
    EXPECT_EQ(v.Bedrag[0], E(40.00));
    EXPECT_EQ(v.Bedrag[1], E(10.00));
    // Zero unticks.
    EXPECT_TRUE(v.ZetBedrag(1, QStringLiteral("0")));
    EXPECT_FALSE(v.Aan[1]);
    EXPECT_EQ(v.Rest(), E(10.00));
    // Nothing ticked and nothing left for an account.
    TVerdeling leeg;
    // With a payment of 0 and nothing ticked there is no rest either, so even a chosen account
    // yields no line and the user is asked to pick something.
    leeg.Begin({Kand("factuur", 1, 10)}, E(0));
    std::vector<TVerdeelRegel> r;
    EXPECT_EQ(leeg.Regels(42, r), U8("Kies minstens één factuur of een grootboekrekening."));
}

TEST(BankRegels, ConsentAddressOpensOnlyAsHttps)
{
    const std::pair<const char*, bool> gevallen[] = {
        {"https://bank.example/t?id=1", true},
        {"https://bank.example", true},
        {"HTTPS://bank.example/t", false},
        {"http://bank.example/t", false},
        {"https://", false},
        {"https:///pad", false},
        {"https://bank example/t", false},
        {"Koppeling gestart: keur hem goed in internet bankieren.", false},
        {"", false},
        {" https://bank.example/t", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& [tekst, open] : gevallen)
        EXPECT_EQ(MagToestemmingOpenen(U8(tekst)), open) << tekst;
}

TEST(BankRegels, TotalsRowOfTransactions)
{
    // One amount of each sign and a zero. The zero counts as a transaction but adds to neither
    // side. The outgoing sum is shown without its minus, and the net is 10.00 - 2.50 = 7.50.
    std::vector<TTransactieRec> t(3);
    t[0].Bedrag = E(10.00);
    t[1].Bedrag = E(-2.50);
    t[2].Bedrag = E(0);
    EXPECT_EQ(MutatieTotalen(t), (QStringList{U8("3 mutaties"), QString(), U8("bij € 10,00"), U8("af € 2,50"),
                                              U8("€ 7,50"), QString(), QString(), QString()}));
    EXPECT_EQ(MutatieTotalen({}).value(0), U8("0 mutaties"));
    EXPECT_EQ(MutatieTotalen({}).value(4), U8("€ 0,00"));
}

TEST(BankRegels, StatusLineAndBankCodes)
{
    EXPECT_EQ(BankStatusTekst(U8("Proefomgeving\r\n2 koppelingen\r\nLaatst: vandaag")),
              U8("Proefomgeving   ·   2 koppelingen   ·   Laatst: vandaag"));
    // The first test is whether the bank link is configured: if not, the environment no longer
    // matters. After that sandbox may stand anywhere in the name, but case counts, so Sandbox gets
    // the same colour as productie.
    struct {
        bool Geconfigureerd;
        const char* Omgeving;
        TAlphaColor Kleur;
    } const kleuren[] = {
        {false, "sandbox", 0xFFC00000}, {true, "sandbox", 0xFFE07000}, {true, "bank-sandbox-2", 0xFFE07000},
        {true, "Sandbox", 0xFF1B7F2A},  {true, "productie", 0xFF1B7F2A},
    };
    for (const auto& k : kleuren) {
        TBankStatusRec s;
        s.Geconfigureerd = k.Geconfigureerd;
        s.Omgeving = U8(k.Omgeving);
        EXPECT_EQ(BankStatusKleur(s), k.Kleur) << k.Omgeving;
    }
    // The list is split at commas, each part is trimmed and put in lower case, and parts that end
    // up empty are dropped.
    EXPECT_EQ(BankCodes(U8(" Rabobank, ,ING ,abnamro")), (QStringList{U8("rabobank"), U8("ing"), U8("abnamro")}));
    EXPECT_TRUE(BankCodes(U8(" , ")).isEmpty());
}

TEST(BankRegels, CellStylesFirstRuleWins)
{
    TTransactieRec t;
    t.Bedrag = E(-5);
    t.Status = QStringLiteral("Genegeerd");
    t.VoorstelSoort = QStringLiteral("factuur");
    // The transaction meets several rules at once. In the amount column the bold colour for a
    // negative amount wins over the grey of an ignored one; in column 6 the grey wins over the
    // italics of a proposal.
    struct {
        int Kolom;
        TAlphaColor Kleur;
        bool Vet;
        bool Cursief;
    } const gevallen[] = {{4, 0xFFC00000, true, false}, {0, 0xFF909090, false, false}, {6, 0xFF909090, false, false}};
    for (const auto& g : gevallen) {
        TKvlCelOpmaak o;
        MutatieOpmaak(t, g.Kolom, o);
        EXPECT_EQ(o.Tekstkleur, g.Kleur) << g.Kolom;
        EXPECT_EQ(o.Vet, g.Vet) << g.Kolom;
        EXPECT_EQ(o.Cursief, g.Cursief) << g.Kolom;
    }
    // Now neither ignored nor negative: zero does not get the colour of a negative amount.
    t.Status = QStringLiteral("nieuw");
    t.Bedrag = E(0);
    TKvlCelOpmaak o;
    MutatieOpmaak(t, 4, o);
    EXPECT_EQ(o.Tekstkleur, 0xFF1B7F2AU);
    TKvlCelOpmaak c;
    MutatieOpmaak(t, 6, c);
    EXPECT_TRUE(c.Cursief);
    // Italics in column 6 mark a mere proposal. Once Koppeling is filled they go, although
    // VoorstelSoort is still set.
    t.Koppeling = QStringLiteral("Factuur F1");
    TKvlCelOpmaak m;
    MutatieOpmaak(t, 6, m);
    EXPECT_FALSE(m.Cursief);
}

TEST(BankRegels, InfoLineAndSelection)
{
    // A null pointer means that no transaction is selected and gives the general hint.
    EXPECT_EQ(MutatieInfo(nullptr), U8("Vink mutaties aan om in één keer de status te zetten; dubbelklik = koppelen "
                                       "aan een factuur."));
    TTransactieRec t;
    t.Id = 4;
    t.TegenNaam = QStringLiteral("J. Jansen");
    t.Omschrijving = QStringLiteral("Factuur F12");
    EXPECT_EQ(MutatieInfo(&t), U8("J. Jansen: Factuur F12"));
    // The account number, grouped in fours, and the reference appear just when they are filled;
    // the text above shows that empty ones leave no brackets or label behind.
    t.TegenIban = QStringLiteral("NL20INGB0001234567");
    t.Betalingskenmerk = QStringLiteral("F12");
    EXPECT_EQ(MutatieInfo(&t), U8("J. Jansen (NL20 INGB 0001 2345 67): Factuur F12   Kenmerk: F12"));

    std::vector<TTransactieRec> lijst(3);
    lijst[0].Id = 1;
    lijst[1].Id = 2;
    lijst[2].Id = 3;
    auto ids = [](const std::vector<TTransactieRec>& s) {
        std::vector<int> r;
        for (const auto& x : s)
            r.push_back(x.Id);
        return r;
    };
    // Ticked ids go before the current row, so 2 is left out. The result follows the order of the
    // ticks, not of the list, and the unknown id 9 is skipped.
    EXPECT_EQ(ids(MutatieSelectie(lijst, {3, 9, 1}, 2)), (std::vector<int>{3, 1}));
    // The fallback to the current row depends on what was found, not on whether something was
    // ticked: 9 is not in the list, so row 2 is used. An id of 0 below matches no row and gives an
    // empty selection.
    EXPECT_EQ(ids(MutatieSelectie(lijst, {9}, 2)), (std::vector<int>{2}));
    EXPECT_EQ(ids(MutatieSelectie(lijst, {}, 0)), (std::vector<int>{}));
}

} // namespace
