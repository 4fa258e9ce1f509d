// The invoice rules as tables against a fixed today (Wednesday 10 June
// 2026): overdue, status text and colour, payment-method texts, the action
// mask per role and the search match.

#include "uFactuurLogica.h"
#include "uKlok.h"
#include "uKvlThema.h"

#include <gtest/gtest.h>

namespace {

// The relative due dates in this file count from this day, so moving it shifts the cases along
// with it. The class of a row stays the same as long as the fixed clock below is set from it too.
const QDate Vandaag(2026, 6, 10);

// Builds an invoice with a fixed number and client, so a test varies only status, due date and
// total. An invalid date becomes a null QDateTime, which is how "no due date" is expressed; a
// valid one becomes midnight at the start of that day.
TFactuurInfo Info(TFactuurStatus status, QDate verval, double totaal = 45)
{
    TFactuurInfo i;
    i.Id = 1;
    i.Nummer = QStringLiteral("2026-014");
    i.KlantId = 5;
    i.KlantNaam = QStringLiteral("Jan van Dijk");
    i.Status = status;
    i.Vervaldatum = verval.isValid() ? verval.startOfDay() : QDateTime();
    i.Totaal = Currency::VanDouble(totaal);
    return i;
}

TEST(FactuurStatus, OverdueTextAndColourFirstMatchWins)
{
    // The functions under test take no date, so today has to come from this clock. It stands at
    // 16:00, hours past the midnight stored as the due moment, and an invoice due today must still
    // not be overdue.
    TVasteKlok klok(QDateTime(Vandaag, QTime(16, 0)));
    const TKvlThema t = Thema();
    using S = TFactuurStatus;
    struct Geval {
        S status;
        QDate verval;
        double totaal;
        bool vervallen;
        const char* tekst;
        TAlphaColor kleur;
    };
    // The order of the rules shows only in rows that satisfy two of them. The last row was due on
    // 7 June and totals -1: IsVervallen is true, yet text and colour are those of a credit. A paid
    // invoice due 30 days ago is not overdue, so the due date matters only while money is
    // expected.
    const Geval gevallen[] = {
        {S::fsOpen, Vandaag, 45, false, "Open", t.Waarschuwing},           // due today
        {S::fsOpen, Vandaag.addDays(-1), 45, true, "Vervallen", t.Fout},     // due yesterday
        {S::fsOpen, QDate(), 45, false, "Open", t.Waarschuwing},             // no due date
        {S::fsOpen, QDate(1899, 12, 30), 45, false, "Open", t.Waarschuwing}, // the server's empty date
        {S::fsVervallen, Vandaag.addDays(20), 45, true, "Vervallen", t.Fout}, // the status alone
        {S::fsBetaald, Vandaag.addDays(-30), 45, false, "Betaald", t.Goed},
        {S::fsBetaald, QDate(), -10, false, "Credit", t.Paars},             // paid with a negative total
        {S::fsVervallen, QDate(), -10, true, "Credit", t.Paars},            // credit before overdue
        {S::fsCredit, Vandaag.addDays(-5), 10, false, "Credit", t.Paars},
        {S::fsOpen, Vandaag.addDays(-3), -1, true, "Credit", t.Paars},      // overdue, but credit first
    };
    for (const Geval& g : gevallen) {
        const TFactuurInfo i = Info(g.status, g.verval, g.totaal);
        SCOPED_TRACE(g.tekst + std::string(" ") + g.verval.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(IsVervallen(i), g.vervallen);
        EXPECT_EQ(FactuurStatusTekst(i), QString::fromUtf8(g.tekst));
        EXPECT_EQ(FactuurStatusKleur(i), g.kleur);
    }
    // the day after, the invoice due today is overdue
    klok.Zet(QDateTime(Vandaag.addDays(1), QTime(0, 1)));
    // One minute past midnight is enough: due 10 June, clock at 11 June 00:01. Overdue therefore
    // goes by calendar day, not by 24 hours passed.
    EXPECT_EQ(FactuurStatusTekst(Info(S::fsOpen, Vandaag)), QStringLiteral("Vervallen"));
}

TEST(FactuurStatus, PaymentMethodTexts)
{
    // The numbers are the enum's own values, so this table also pins their order. The values 8, -1
    // and 200 have no method and must give an empty text.
    const std::vector<std::pair<int, const char*>> namen{{0, "Contant"},   {1, "Pin"},    {2, "Overschrijving"},
                                                         {3, "Tikkie"},    {4, "Cadeaubon"}, {5, "Aanbetaling"},
                                                         {6, "Online"},    {7, "Strippenkaart"}, {8, ""}, {-1, ""},
                                                         {200, ""}};
    for (const auto& [n, t] : namen)
        EXPECT_EQ(BetaalwijzeTekst(TBetaalwijze(n)), QString::fromUtf8(t)) << n;
}

TEST(FactuurStatus, ActionCaptions)
{
    const char* const verwacht[] = {"PDF bekijken",          "Mailen naar klant",
                                    "Betaalverzoek sturen",  "Betaling boeken",
                                    "Cadeaubon verzilveren", "Zorgnota maken (zorgverzekeraar)",
                                    "Creditfactuur maken"};
    // An assert rather than an expect, because the loop below indexes seven entries and a shorter
    // table would be read past its end.
    ASSERT_EQ(FactuurActieTekst.size(), 7u);
    for (size_t n = 0; n < 7; ++n)
        EXPECT_EQ(QString::fromUtf16(FactuurActieTekst[n]), QString::fromUtf8(verwacht[n]));
}

// One invoice with the action mask expected for each of five callers. The masks are sums of the
// bits listed in the test.
struct Actiegeval {
    const char* naam;
    qint64 open;       // ten-thousandths
    double totaal;
    TFactuurStatus status;
    bool zorg;
    const char* traject;
    // Client 0 stands for an invoice without a client; it takes the care note out of the mask.
    int klant;
    // admin, beheer, medewerker, balie, kassa only
    quint8 masker[5];
};

// Reading the masks: 67 is 1+2+64 (PDF, mail, credit), 95 adds request, payment and voucher
// (4+8+16), and 127 adds the care note (32). Medewerker and balie miss the 64, so 95 becomes 31.
// The care note needs care lines, an empty trajectory number and a client, as the three care rows
// show by changing one of these at a time.
TEST(FactuurActies, MaskPerRoleAndInvoice)
{
    using S = TFactuurStatus;
    // bits: 1 PDF, 2 mail, 4 request, 8 payment, 16 voucher, 32 note, 64 credit
    const Actiegeval gevallen[] = {
        {"paid, nothing open", 0, 45, S::fsBetaald, false, "", 5, {67, 67, 3, 3, 0}},
        {"open half a cent", 50, 45, S::fsOpen, false, "", 5, {67, 67, 3, 3, 0}},
        {"open just above half a cent", 51, 45, S::fsOpen, false, "", 5, {95, 95, 31, 31, 24}},
        {"overpaid", -100000, 45, S::fsOpen, false, "", 5, {67, 67, 3, 3, 0}},
        {"credit with money open", 100000, -10, S::fsCredit, true, "", 5, {11, 11, 11, 11, 8}},
        {"care without trajectory", 450000, 45, S::fsOpen, true, "", 5, {127, 127, 63, 63, 56}},
        {"care with trajectory", 450000, 45, S::fsOpen, true, "ZT-3", 5, {95, 95, 31, 31, 24}},
        {"care without client", 450000, 45, S::fsOpen, true, "", 0, {95, 95, 31, 31, 24}},
        {"total 0", 0, 0, S::fsOpen, false, "", 5, {3, 3, 3, 3, 0}},
    };
    const char* const rollen[] = {"admin", "beheer", "medewerker", "balie"};
    for (const Actiegeval& g : gevallen) {
        TFactuurDetail d;
        d.Info = Info(g.status, QDate(), g.totaal);
        d.Info.KlantId = g.klant;
        // The amount is given in ten-thousandths, so 450000 is 45,00 and 50 is half a cent. The
        // limit is exclusive: 50 counts as nothing open, 51 opens the payment actions.
        d.Open = Currency::VanEenheden(g.open);
        d.HeeftZorg = g.zorg;
        d.ZorgtrajectNummer = QString::fromUtf8(g.traject);
        for (int r = 0; r < 4; ++r) {
            const QString rol = QString::fromUtf8(rollen[r]);
            // The rights arrive through a callback, so the mask is tested together with the real
            // role table of RolMag.
            EXPECT_EQ(FactuurActies(d, [&rol](TRecht recht) { return RolMag(rol, recht); }), g.masker[r])
                << g.naam << " as " << rollen[r];
        }
        // With the till right alone only payment, voucher and care note can remain: 8+16 is 24,
        // and 56 with the note. PDF, mail, request and credit hang on other rights.
        EXPECT_EQ(FactuurActies(d, [](TRecht recht) { return recht == TRecht::rKassa; }), g.masker[4])
            << g.naam << " with the till right only";
    }
}

TEST(FactuurZoek, NumberNameAndAmount)
{
    TFactuurInfo a = Info(TFactuurStatus::fsOpen, QDate(), 45.5);
    // Lower case on purpose: the term "FA-2026" must match whatever the case on either side.
    a.Nummer = QStringLiteral("fa-2026/014");
    TFactuurInfo groot = Info(TFactuurStatus::fsOpen, QDate(), 1234);
    TFactuurInfo credit = Info(TFactuurStatus::fsCredit, QDate(), -12.5);
    struct Geval {
        const TFactuurInfo* info;
        const char* zoek;
        bool past;
    };
    // An amount matches as part of its text, so "5,50" finds 45,50 and "12,5" finds -12,50. A
    // point is read as the decimal comma, which is why "45.5" matches but "1.234" does not find
    // 1234. A blank term matches, and spaces around a term are dropped.
    const Geval gevallen[] = {
        {&a, "45.5", true},       {&a, "45,5", true},        {&a, "5,50", true},
        {&a, "45,50", true},      {&a, "45.51", false},      {&a, "", true},
        {&a, "   ", true},        {&a, "FA-2026", true},     {&a, " VAN DIJK ", true},
        {&a, "piet", false},      {&groot, "1.234", false},  {&groot, "1234", true},
        {&groot, "1234,00", true}, {&credit, "-12", true},   {&credit, "-12,50", true},
        {&credit, "12,5", true},  {&groot, "-12", false},
    };
    for (const Geval& g : gevallen) {
        // Both forms must agree on each row, otherwise the list would filter differently from the
        // single check.
        EXPECT_EQ(PastBijZoek(*g.info, QString::fromUtf8(g.zoek)), g.past) << g.zoek;
        // the list's search: the row's key made once, the term once per keystroke
        EXPECT_EQ(PastBijZoek(FactuurZoekSleutel(*g.info), FactuurZoekTerm(QString::fromUtf8(g.zoek))), g.past) << g.zoek;
    }
    EXPECT_EQ(ZoekBedragTekst(Currency::VanHeel(1234)), QStringLiteral("1234,00"));
    // -125000 ten-thousandths is -12,50. The text has two decimals and no thousands separator,
    // which is what the search terms above are compared with.
    EXPECT_EQ(ZoekBedragTekst(Currency::VanEenheden(-125000)), QStringLiteral("-12,50"));
}

} // namespace
