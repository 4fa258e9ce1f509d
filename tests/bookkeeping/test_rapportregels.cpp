// The shared bookkeeping rules without widgets: year bounds, amount and
// percentage texts, the kinds of accounts and the report rows.

#include "uFmxBoekhouding.h"
#include "uKlok.h"

#include <gtest/gtest.h>

namespace {

// Builds one account balance. Amounts count ten-thousandths of a euro, so 10000000 is € 1.000,00;
// debit balances are positive and credit balances negative. Nummer and Naam follow from the id,
// which is why the expected rows below can spell out "1000" and "Rek 1000".
TSaldoRec Saldo(int id, const char* soort, qint64 eind, qint64 debet = 0, qint64 credit = 0)
{
    TSaldoRec s;
    s.RekeningId = id;
    s.Nummer = QString::number(id);
    s.Naam = QStringLiteral("Rek %1").arg(id);
    s.Soort = QString::fromLatin1(soort);
    s.EindSaldo = Currency::VanEenheden(eind);
    s.Debet = Currency::VanEenheden(debet);
    s.Credit = Currency::VanEenheden(credit);
    return s;
}

QString Tekst(const char* s)
{
    // The euro sign takes several bytes in UTF-8, so reading these literals as Latin-1 would make
    // the comparisons fail.
    return QString::fromUtf8(s);
}

TRapportRij R(int id, const char* a, const char* b, const char* c)
{
    return {id, {Tekst(a), Tekst(b), Tekst(c)}};
}

// The amount cell of the row with this id; "-" when the row is missing.
QString Bedrag(const std::vector<TRapportRij>& rijen, int id)
{
    // The first row with the id wins. A row that is found but has an empty amount gives "", which
    // keeps it apart from the "-" of a missing row.
    for (const auto& r : rijen)
        if (r.Id == id)
            return r.Waarden.value(2);
    return QStringLiteral("-");
}

TEST(BoekhoudRegels, YearBoundsFollowTheClock)
{
    // The year comes from this fixed clock, so the result does not depend on the day the test
    // runs.
    TVasteKlok klok(QDateTime(QDate(2027, 6, 15), QTime(10, 0)));
    EXPECT_EQ(BeginJaar(), QDate(2027, 1, 1));
    EXPECT_EQ(EindeJaar(), QDate(2027, 12, 31));
}

TEST(BoekhoudRegels, AmountAndPercentageTexts)
{
    // Zero gives an empty text, not "€ 0,00". A negative amount has its minus after the euro sign.
    EXPECT_EQ(BedragOfLeeg(Currency()), QString());
    EXPECT_EQ(BedragOfLeeg(Currency::VanEenheden(125000)), Tekst("€ 12,50"));
    EXPECT_EQ(BedragOfLeeg(Currency::VanHeel(-1234)), Tekst("€ -1.234,00"));
    // At most two decimals, rounded, without trailing zeros: 9.5 gives "9,5" and 12.345 gives
    // "12,35". Unlike amounts, 1000 gets no thousands point.
    const struct {
        double Getal;
        const char* Tekst;
    } gevallen[] = {{0, ""}, {21, "21"}, {9.5, "9,5"}, {9, "9"}, {12.345, "12,35"}, {1000, "1000"}};
    for (const auto& g : gevallen)
        EXPECT_EQ(BtwPercentageTekst(g.Getal), Tekst(g.Tekst)) << g.Getal;
}

TEST(BoekhoudRegels, KindsByExactText)
{
    EXPECT_EQ(RekeningSoortIndex(QStringLiteral("activa")), 0);
    EXPECT_EQ(RekeningSoortIndex(QStringLiteral("passiva")), 1);
    EXPECT_EQ(RekeningSoortIndex(QStringLiteral("omzet")), 2);
    EXPECT_EQ(RekeningSoortIndex(QStringLiteral("kosten")), 3);
    // The match is case-sensitive, and an unknown or empty kind falls in the same group as
    // "kosten".
    EXPECT_EQ(RekeningSoortIndex(QStringLiteral("Activa")), 3);
    EXPECT_EQ(RekeningSoortIndex(QString()), 3);
}

TEST(BoekhoudRegels, HeaderRowsBold)
{
    const struct {
        int Id;
        bool Vet;
    } gevallen[] = {{899999999, false}, {900000000, true}, {900000006, true}, {-1, false}, {12, false}};
    for (const auto& g : gevallen) {
        // A new format for each case, so bold set by the case before cannot carry over.
        TKvlCelOpmaak o;
        KopRijVet(g.Id, 1, o);
        EXPECT_EQ(o.Vet, g.Vet) << g.Id;
    }
}

TEST(BoekhoudRegels, BalanceSheetClosesAndShowsTheResult)
{
    // Activa 1000, passiva -400, omzet -900, kosten 300: result 600.
    const std::vector<TSaldoRec> saldi = {Saldo(1000, "activa", 10000000), Saldo(1600, "passiva", -4000000),
                                          Saldo(8000, "omzet", -9000000), Saldo(4000, "kosten", 3000000),
                                          Saldo(1100, "activa", 0)};
    // Credit balances change sign on the passiva side: 400 plus the result of 600 meets the 1000
    // of the assets. Account 1100 is left out because its balance is zero, and no row 900000006
    // appears because both sides agree.
    const std::vector<TRapportRij> verwacht = {
        R(900000001, "", "ACTIVA (BEZITTINGEN)", ""),
        R(1000, "1000", "Rek 1000", "€ 1.000,00"),
        R(900000002, "", "Totaal activa", "€ 1.000,00"),
        R(900000003, "", "", ""),
        R(900000004, "", "PASSIVA (EIGEN VERMOGEN EN SCHULDEN)", ""),
        R(1600, "1600", "Rek 1600", "€ 400,00"),
        R(-1, "", "Resultaat (winst/verlies t/m einddatum)", "€ 600,00"),
        R(900000005, "", "Totaal passiva", "€ 1.000,00"),
    };
    EXPECT_EQ(BalansRijen(saldi, false), verwacht);
    // Ticked: the empty asset shows with zero.
    const auto alle = BalansRijen(saldi, true);
    EXPECT_EQ(Bedrag(alle, 1100), Tekst("€ 0,00"));
}

TEST(BoekhoudRegels, BalanceSheetWarnsFromOneCent)
{
    // The other side comes to 400 + 900 - 300 = 1000 euros. 10000100 units is one cent more and
    // gives a row; 10000099 is 99 units over, less than a cent, and gives none. The same limit
    // holds below 1000.
    const struct {
        qint64 Activa;
        const char* Verschil;
    } gevallen[] = {{10000100, "€ 0,01"}, {10000099, "-"}, {9999900, "€ -0,01"}, {9999901, "-"}};
    for (const auto& g : gevallen) {
        // "Activa" with a capital counts as costs here. Were that account left out, the other side
        // would come to 1300 instead of 1000.
        const std::vector<TSaldoRec> saldi = {Saldo(1000, "activa", g.Activa), Saldo(1600, "passiva", -4000000),
                                              Saldo(8000, "omzet", -9000000), Saldo(4000, "Activa", 3000000)};
        EXPECT_EQ(Bedrag(BalansRijen(saldi, false), 900000006), Tekst(g.Verschil)) << g.Activa;
    }
}

TEST(BoekhoudRegels, ProfitAndLossFromPeriodMovements)
{
    // The report uses Debet and Credit, not the end balance. Omzet is credit minus debit, 1000 -
    // 100 = 900; kosten is debit minus credit, 300 - 25 = 275. Account 8100 cancels out to zero,
    // and the activa account takes no part.
    const std::vector<TSaldoRec> saldi = {Saldo(8000, "omzet", 0, 1000000, 10000000),
                                          Saldo(8100, "omzet", 0, 500000, 500000),
                                          Saldo(4000, "kosten", 0, 3000000, 250000),
                                          Saldo(1000, "activa", 5, 999, 1)};
    // Row ids are counted per report: 900000006 is a blank line here but the difference row on the
    // balance sheet.
    const std::vector<TRapportRij> verwacht = {
        R(900000001, "", "OMZET", ""),
        R(8000, "8000", "Rek 8000", "€ 900,00"),
        R(900000002, "", "Totaal omzet", "€ 900,00"),
        R(900000003, "", "", ""),
        R(900000004, "", "KOSTEN", ""),
        R(4000, "4000", "Rek 4000", "€ 275,00"),
        R(900000005, "", "Totaal kosten", "€ 275,00"),
        R(900000006, "", "", ""),
        R(900000007, "", "Resultaat (winst / verlies)", "€ 625,00"),
    };
    EXPECT_EQ(WinstVerliesRijen(saldi, false), verwacht);
    EXPECT_EQ(Bedrag(WinstVerliesRijen(saldi, true), 8100), Tekst("€ 0,00"));
}

} // namespace
