// The card-terminal window and the payment window offscreen against the
// fake server: what reaches the server, what the user reads and what the
// caller is told. The test drives the terminal's ticks and the clock.

#include "BetaalServer.h"
#include "LogRegels.h"
#include "uKlok.h"
#include "uKvlVenster.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The colours are opaque ARGB values compared with Kleur(). Blue goes with a run still in
// progress, also after a failed poll; red with a refusal, a failed start or cancel and the
// 180-second warning; green with a booked payment.
constexpr quint32 Blauw = 0xFF0060B0;
constexpr quint32 Rood = 0xFFC00000;
constexpr quint32 Groen = 0xFF008000;

// Fixture for the terminal window on its own. Each test queues its answers in starts, statussen
// and annuleringen, opens the window with Start() and then plays the poll timer by hand through
// Tik(), so no test has to wait for real seconds.
class Terminal : public BetaalOmgeving {
protected:
    // The answer queue starts must be filled before this call, because Verwerk() at the end lets
    // the first start request go out. ASSERT_NE returns from the function it stands in, which
    // needs a void return type, so the window is handed over through pin.
    void Start(int factuur = 5, double bedrag = 30)
    {
        // The invoice gets the same open amount as is charged. RetryAfterAFailedStart depends on
        // this: a retry looks at what is still open before it charges again.
        ZetOpen(factuur, bedrag);
        FmxPinBetaling(&vorm, factuur, Currency::VanDouble(bedrag), QStringLiteral("Factuur 2026-0005"),
                       [this](bool b) {
                           uitkomst = b;
                           ++klaar;
                       });
        pin = PinVenster();
        ASSERT_NE(pin, nullptr);
        // This has to be checked before Verwerk() handles the pending events. The count covers
        // everything recorded since the last WisVerzoeken(), so a test that calls Start() twice
        // must clear the requests in between.
        EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("pin/Start")).empty())
            << "the first start waits until the window shows";
        Verwerk();
    }
    // Calls the poll directly instead of letting 1.5 seconds pass. The check on the timer comes
    // first, so a test can't play a tick that the running program would not get.
    void Tik()
    {
        ASSERT_TRUE(pin->FTimer->isActive()) << "polling is armed";
        EXPECT_EQ(pin->FTimer->interval(), 1500);
        pin->Peil();
    }
    // Counts the status requests the server recorded, so it starts again at zero after
    // WisVerzoeken().
    size_t Polls() const { return Naar(QStringLiteral("GET"), QStringLiteral("pin/Status")).size(); }
    // Which of "Annuleren", "Opnieuw", "Sluiten" show.
    QString Knoppen() const
    {
        QStringList k;
        for (QPushButton* b : {pin->FAnnuleer, pin->FOpnieuw, pin->FSluit})
            if (Zichtbaar(b))
                k << b->text();
        return k.join(u',');
    }

    // Time stands still unless a test calls klok.Verder(), which makes the 180-second limit exact
    // to the second.
    TVasteKlok klok{QDateTime(QDate(2026, 12, 15), QTime(10, 0))};
    // Keeps its old value after the window closes. Whether a window is still there must be asked
    // of PinVenster(), and pin may be used only while that holds.
    TFmxPin* pin = nullptr;
    // Empty means that the caller has not been told anything yet, which differs from being told
    // false. A comparison with true or false fails on an empty value.
    std::optional<bool> uitkomst;
    // Counts the callbacks, so that a test sees a missing report as well as a double one.
    int klaar = 0;
};

TEST_F(Terminal, StartsWithTheBodyPollsUntilPaidAndStops)
{
    starts = {Pin("BEZIG")};
    // Each poll takes the next answer: three busy ones and then the paid one, which also carries
    // the receipt text. The loop of four ticks below uses them up exactly.
    statussen = {Pin("BEZIG"), Pin("BEZIG"), Pin("BEZIG"), Pin("BETAALD", 77, "", "MAESTRO ****1234")};
    Start();
    const auto start = Naar(QStringLiteral("POST"), QStringLiteral("pin/Start"));
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].Json(), (QJsonObject{{u"FactuurId"_s, 5}, {u"Bedrag"_s, 30}, {u"TerminalCode"_s, u"T-01"_s}}));
    EXPECT_EQ(pin->FLblStatus->text(), u"Volg de instructies op de pinautomaat...");
    EXPECT_EQ(pin->FLblStatus->Kleur(), Blauw);
    EXPECT_EQ(Knoppen(), u"Annuleren");
    EXPECT_FALSE(Zichtbaar(pin->FBon)) << "no receipt before the terminal gives one";

    for (int i = 0; i < 4; ++i)
        Tik();
    EXPECT_EQ(Polls(), 4u);
    EXPECT_FALSE(pin->FTimer->isActive()) << "no fifth poll";
    // 77 is the transaction id from the start answer; each poll has to carry it.
    for (const auto& v : Naar(QStringLiteral("GET"), QStringLiteral("pin/Status")))
        EXPECT_EQ(v.QueryWaarde(QStringLiteral("TransactieId")), u"77");
    EXPECT_EQ(pin->FLblStatus->text(), u"Betaald - de betaling is geboekt.");
    EXPECT_EQ(pin->FLblStatus->Kleur(), Groen);
    EXPECT_TRUE(Zichtbaar(pin->FBon));
    EXPECT_EQ(pin->FBon->toPlainText(), u"MAESTRO ****1234");
    EXPECT_EQ(Knoppen(), u"Sluiten");
    // Being paid does not report by itself. The window stays for the user to read and the caller
    // hears the result only when "Sluiten" is clicked.
    EXPECT_EQ(klaar, 0);
    QTest::mouseClick(pin->FSluit, Qt::LeftButton);
    EXPECT_EQ(klaar, 1);
    EXPECT_EQ(uitkomst, true);
    EXPECT_EQ(PinVenster(), nullptr);
    // Closing after a final state must not send a cancel for a payment that is already booked.
    EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("pin/Annuleer")).empty());
    EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling")).empty())
        << "the server books a terminal payment itself";
}

// The start answer can already be final. The window must then show the end state at once, with the
// timer never left running. A refusal without a text falls back to "Niet betaald."; one with a
// text shows that text.
TEST_F(Terminal, AnEndAtTheStartNeedsNoPolling)
{
    struct Geval {
        QByteArray antwoord;
        QString tekst;
        quint32 kleur;
        QString knoppen;
        bool betaald;
    };
    const std::vector<Geval> gevallen{
        {Pin("BETAALD"), u"Betaald - de betaling is geboekt."_s, Groen, u"Sluiten"_s, true},
        {Pin("GEWEIGERD"), u"Niet betaald."_s, Rood, u"Opnieuw,Sluiten"_s, false},
        {Pin("GEWEIGERD", 77, "Saldo ontoereikend"), u"Saldo ontoereikend"_s, Rood, u"Opnieuw,Sluiten"_s, false},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.antwoord.toStdString());
        // Without this the start request of the previous case would still be recorded and the
        // check in Start() that nothing was sent yet would fail.
        server.WisVerzoeken();
        uitkomst.reset();
        klaar = 0;
        starts = {g.antwoord};
        Start();
        EXPECT_EQ(pin->FLblStatus->text(), g.tekst);
        EXPECT_EQ(pin->FLblStatus->Kleur(), g.kleur);
        EXPECT_EQ(Knoppen(), g.knoppen);
        EXPECT_FALSE(pin->FTimer->isActive());
        // Also ends the round: the window must be gone before the next case opens its own.
        QTest::mouseClick(pin->FSluit, Qt::LeftButton);
        EXPECT_EQ(Polls(), 0u);
        EXPECT_EQ(klaar, 1);
        EXPECT_EQ(uitkomst, g.betaald);
    }
}

// The four answers meet the clock at 10, 180, 181 and 181 seconds. Only more than 180 seconds
// gives the warning, and the warning changes text and colour but neither stops the timer nor ends
// the run.
TEST_F(Terminal, FailedPollsGoOnAndTheWarningAfter180SecondsOnlyWarns)
{
    starts = {Pin("BEZIG")};
    statussen = {"!Time-out", Pin("BEZIG"), Pin("BEZIG"), "!Time-out"};
    Start();
    klok.Verder(10);
    Tik();
    EXPECT_TRUE(Fout(pin->FLblStatus->text(), u"Status opvragen mislukt, opnieuw proberen...\n"_s, u"Time-out"_s));
    // A failed poll says nothing about the payment itself, so the colour stays that of a running
    // payment and the timer stays armed.
    EXPECT_EQ(pin->FLblStatus->Kleur(), Blauw);
    klok.Verder(170); // 180 s: not more than 180
    Tik();
    EXPECT_EQ(pin->FLblStatus->text(), u"Volg de instructies op de pinautomaat...");
    // 10 + 170 + 1 = 181 seconds, the first value past the limit. The poll itself succeeds with a
    // busy answer, so the warning comes from the elapsed time alone.
    klok.Verder(1);
    Tik();
    EXPECT_EQ(pin->FLblStatus->text(), u"Geen reactie van de pinautomaat. Controleer de terminal of annuleer.");
    EXPECT_EQ(pin->FLblStatus->Kleur(), Rood);
    // This poll fails with a time-out. The warning stays in place and is not overwritten by the
    // text about trying again.
    Tik();
    EXPECT_EQ(pin->FLblStatus->text(), u"Geen reactie van de pinautomaat. Controleer de terminal of annuleer.");
    EXPECT_TRUE(pin->FTimer->isActive()) << "the run goes on";
    EXPECT_EQ(Knoppen(), u"Annuleren");
    // "Sluiten" is refused while the run is busy
    pin->SluitTik();
    EXPECT_EQ(Teksten().back(), u"De betaling loopt nog. Wacht op de pinautomaat of klik op Annuleren.");
    // The refusal must leave the window where it is: the result of the run is not known yet.
    EXPECT_NE(PinVenster(), nullptr);
}

// The terminal is asked every 1.5 s: an outage writes one line when it
// starts and one when the answers come back, not one per poll.
TEST_F(Terminal, AnOutageOfThePollsIsLoggedOnceAndItsEnd)
{
    // Lines may already be in the log before this test, so both counts are taken first and only
    // the differences are checked.
    const int storing = LogRegelsMet(u"Terminal onbereikbaar"_s);
    const int gelukt = LogRegelsMet(u"Pinstatus opvragen weer gelukt"_s);
    starts = {Pin("BEZIG")};
    // Three failures, one success and one failure: the first outage gives one line for three
    // polls, the success gives one line for the recovery, and the last failure brings the total to
    // two.
    statussen = {"!Terminal onbereikbaar", "!Terminal onbereikbaar", "!Terminal onbereikbaar", Pin("BEZIG"),
                 "!Terminal onbereikbaar"};
    Start();
    for (int i = 0; i < 3; ++i)
        Tik();
    EXPECT_EQ(Polls(), 3u);
    EXPECT_TRUE(Fout(pin->FLblStatus->text(), u"Status opvragen mislukt, opnieuw proberen...\n"_s,
                     u"Terminal onbereikbaar"_s));
    // The window keeps showing the error after each failed poll; only the log is limited to the
    // first one.
    EXPECT_EQ(LogRegelsMet(u"Terminal onbereikbaar"_s) - storing, 1);
    Tik();
    EXPECT_EQ(pin->FLblStatus->text(), u"Volg de instructies op de pinautomaat...");
    EXPECT_EQ(LogRegelsMet(u"Pinstatus opvragen weer gelukt"_s) - gelukt, 1);
    // a next outage is a new one
    Tik();
    EXPECT_EQ(LogRegelsMet(u"Terminal onbereikbaar"_s) - storing, 2);
}

// Esc asks for a cancel and for closing. When the window goes depends on the answer: at once on a
// final state, at the first final poll on a busy one, and at once without waiting when the warning
// already stands.
TEST_F(Terminal, EscCancelsAndReportsWhatTheRunEndedIn)
{
    // a final answer to the cancel closes the window with it
    for (const char* eind : {"GEANNULEERD", "BETAALD"}) {
        SCOPED_TRACE(eind);
        server.WisVerzoeken();
        klaar = 0;
        starts = {Pin("BEZIG")};
        annuleringen = {Pin(eind)};
        Start();
        QTest::keyClick(pin->FV->Dim(), Qt::Key_Escape);
        EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("pin/Annuleer")).at(0).Json().value(u"TransactieId").toInt(), 77);
        EXPECT_EQ(PinVenster(), nullptr);
        EXPECT_EQ(klaar, 1);
        // A cancel that comes too late gets BETAALD back. The caller must then hear true, or a
        // paid invoice would count as unpaid.
        EXPECT_EQ(uitkomst, QByteArray(eind) == "BETAALD");
    }

    // a busy answer keeps the window polling until the end; a payment made meanwhile is reported
    server.WisVerzoeken();
    klaar = 0;
    starts = {Pin("BEZIG")};
    annuleringen = {Pin("BEZIG")};
    statussen = {Pin("BETAALD")};
    Start();
    QTest::keyClick(pin->FV->Dim(), Qt::Key_Escape);
    ASSERT_NE(PinVenster(), nullptr);
    // The cancel is already under way, so its button is disabled and only one request goes out, as
    // the count further down confirms.
    EXPECT_FALSE(pin->FAnnuleer->isEnabled());
    EXPECT_EQ(klaar, 0);
    // The poll returns BETAALD. Because Esc had asked for closing, the window now goes without a
    // click on "Sluiten" and reports the payment.
    Tik();
    EXPECT_EQ(PinVenster(), nullptr);
    EXPECT_EQ(klaar, 1);
    EXPECT_EQ(uitkomst, true);
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("pin/Annuleer")).size(), 1u);

    // once the warning stands Esc closes at once, after one cancel request
    server.WisVerzoeken();
    klaar = 0;
    starts = {Pin("BEZIG")};
    statussen = {Pin("BEZIG")};
    annuleringen = {Pin("BEZIG")};
    Start();
    // One second past the limit, so the next poll puts up the warning that changes what Esc does.
    klok.Verder(181);
    Tik();
    QTest::keyClick(pin->FV->Dim(), Qt::Key_Escape);
    EXPECT_EQ(PinVenster(), nullptr);
    EXPECT_EQ(klaar, 1);
    // The cancel was answered with busy, so no payment is known at this point and the caller hears
    // false.
    EXPECT_EQ(uitkomst, false);
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("pin/Annuleer")).size(), 1u);
    const size_t polls = Polls();
    Verwerk();
    // Deferred deletions are sent explicitly, because the test itself is not running inside an
    // event loop that would get to them. The poll count must be the same afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Polls(), polls) << "no request after the window went";
}

TEST_F(Terminal, PollingStopsAtLogout)
{
    starts = {Pin("BEZIG")};
    statussen = {Pin("BEZIG"), Pin("BEZIG")};
    Start();
    Tik();
    // The logout request needs an answer of its own; it is wiped from the record below so that the
    // empty check covers only the tick after it.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Logout"), TNepAntwoord::Leeg());
    TClientSession::Instance().Uitloggen();
    server.WisVerzoeken();
    // The timer is still armed after the logout, which Tik() checks. It is this poll that notices
    // the missing session: it sends nothing and stops the timer.
    Tik();
    EXPECT_TRUE(server.Verzoeken().empty());
    EXPECT_FALSE(pin->FTimer->isActive());
}

TEST_F(Terminal, CancelFailuresAndAnswers)
{
    starts = {Pin("BEZIG")};
    // The first cancel fails and the second ends the run. After the failure the payment may still
    // go either way on the terminal, so the polling must go on and the button must stay usable for
    // the second try.
    annuleringen = {"!Terminal offline", Pin("GEANNULEERD", 77, "Afgebroken")};
    Start();
    pin->AnnuleerTik();
    EXPECT_TRUE(Fout(pin->FLblStatus->text(), u"Annuleren mislukt: "_s,
                     u"Terminal offline\nBreek de betaling zo nodig af op de pinautomaat."_s));
    EXPECT_EQ(pin->FLblStatus->Kleur(), Rood);
    EXPECT_TRUE(pin->FAnnuleer->isEnabled());
    EXPECT_TRUE(pin->FTimer->isActive());
    pin->AnnuleerTik();
    // The text that comes with the final answer is shown as it is.
    EXPECT_EQ(pin->FLblStatus->text(), u"Afgebroken");
    EXPECT_EQ(Knoppen(), u"Opnieuw,Sluiten");
    EXPECT_NE(PinVenster(), nullptr) << "a cancel by button leaves the window for the user";
}

TEST_F(Terminal, RetryAfterAFailedStart)
{
    // the start failed and the invoice still owes the same: a new run starts
    starts = {"!Verbinding verbroken", Pin("BETAALD", 78)};
    Start();
    EXPECT_TRUE(Fout(pin->FLblStatus->text(), u"De pinbetaling kon niet starten:\n"_s, u"Verbinding verbroken"_s));
    EXPECT_EQ(pin->FLblStatus->Kleur(), Rood);
    EXPECT_EQ(Knoppen(), u"Opnieuw,Sluiten");
    QTest::mouseClick(pin->FOpnieuw, Qt::LeftButton);
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("pin/Start")).size(), 2u);
    EXPECT_EQ(pin->FLblStatus->text(), u"Betaald - de betaling is geboekt.");
    QTest::mouseClick(pin->FSluit, Qt::LeftButton);
    EXPECT_EQ(uitkomst, true);

    // the start went through on the server though its answer was lost: no second charge
    server.WisVerzoeken();
    starts = {"!Time-out"};
    Start(6, 30);
    // Plays the lost answer: the server has booked the payment, so nothing is open any more while
    // the window still shows a failed start.
    ZetOpen(6, 0);
    // The first half left true here; emptying it makes the last check prove a new report.
    uitkomst.reset();
    QTest::mouseClick(pin->FOpnieuw, Qt::LeftButton);
    // Only the failed start is recorded. The retry found nothing open on invoice 6 and took the
    // payment as done, without asking the terminal for another 30.
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("pin/Start")).size(), 1u);
    EXPECT_EQ(pin->FLblStatus->text(), u"Betaald - de betaling is geboekt.");
    EXPECT_EQ(Knoppen(), u"Sluiten");
    QTest::mouseClick(pin->FSluit, Qt::LeftButton);
    EXPECT_EQ(uitkomst, true);
}

// ---------------------------------------------------------------- payment window

class Betaalvenster : public BetaalOmgeving {
protected:
    // The default start index 1 is cash. b becomes null when no window opened, so tests that
    // expect one check it first. The name hides Open() of the base class, which reads an open
    // amount; use BetaalOmgeving::Open for that one.
    void Open(const std::vector<int>& ids, int start = 1)
    {
        // Inside the callback b is the result passed in and hides the member b, the window.
        FmxBetalen(&vorm, ids, start, [this](bool b) {
            uitkomst = b;
            ++klaar;
        });
        Verwerk();
        b = BetaalVenster();
    }
    // Pays as a user does: choose the way, fill in the amount, click. Index 0 is card, 1 cash, 2
    // voucher, 3 payment request and 4 leaves the rest on account; the last three take no amount
    // and get an empty one. The payment may close the window, so check BetaalVenster() before
    // using b again.
    void Betaal(int wijze, const QString& bedrag)
    {
        ASSERT_NE(b, nullptr);
        b->FWijze->setCurrentIndex(wijze);
        b->FBedrag->setText(bedrag);
        QTest::mouseClick(b->FBetaalKnop, Qt::LeftButton);
        Verwerk();
    }
    std::vector<QStringList> Facturen() const { return Rijen(b->FFacturen); }
    std::vector<QStringList> Betaald() const { return Rijen(b->FBetaald); }
    // Invoice 5 owes 30 and invoice 6 owes 20, together 50. Calling it again restores both amounts
    // after a payment in the same test.
    void Twee()
    {
        ZetOpen(5, 30);
        ZetOpen(6, 20);
    }

    TFmxBetalen* b = nullptr;
    std::optional<bool> uitkomst;
    int klaar = 0;
};

TEST_F(Betaalvenster, OpensWithTheInvoicesAndTheWholeRestProposed)
{
    Twee();
    // Zero, negative and repeated ids must drop out while the order stays, so this list becomes 5
    // and 6. Without that, invoice 5 would count twice and 80 would be proposed.
    Open({0, 5, 5, -1, 6}, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FIds, (std::vector<int>{5, 6}));
    EXPECT_EQ(Facturen(), (std::vector<QStringList>{{u"Factuur 2026-0005"_s, u"30,00"_s}, {u"Factuur 2026-0006"_s, u"20,00"_s}}));
    EXPECT_EQ(b->FRest->text(), u"Nog te betalen: € 50,00");
    EXPECT_EQ(b->FBedrag->text(), u"50,00");
    EXPECT_EQ(b->FWijze->currentText(), u"Contant");
    EXPECT_EQ(b->FWijze->count(), 5);
    EXPECT_EQ(b->FV->Titel()->text(), u"Betalen");
    // the amount only for card and cash
    for (int i = 0; i < 5; ++i) {
        b->FWijze->setCurrentIndex(i);
        EXPECT_EQ(b->FBedrag->isEnabled(), i < 2) << i;
    }
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("Factuur(5)")).size(), 1u);
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("Factuur(0)")).size(), 0u);
    EXPECT_EQ(klaar, 0);
}

TEST_F(Betaalvenster, StartIndexAndNumbers)
{
    // any other start index chooses "Pin"; an unreadable number shows the id
    Twee();
    ZetOpen(44, 5);
    Open({44}, 9);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FWijze->currentText(), u"Pin");
    EXPECT_EQ(Facturen().at(0).at(0), u"Factuur 44");
}

TEST_F(Betaalvenster, CashWithChangeAndPartly)
{
    Twee();
    Open({5, 6});
    Betaal(1, u"60,00"_s);
    // The money fills the invoices in order, each up to what it owes: 60 gives 30 and 20. What is
    // left, 10, is change and must not be registered.
    EXPECT_EQ(Registraties(), (std::vector<std::tuple<int, double, QString>>{{5, 30.0, u"bwContant"_s}, {6, 20.0, u"bwContant"_s}}));
    EXPECT_EQ(Teksten(), QStringList{u"Wisselgeld teruggeven: € 10,00"_s});
    EXPECT_EQ(BetaalVenster(), nullptr) << "nothing open: the window closes";
    EXPECT_EQ(klaar, 1);
    EXPECT_EQ(uitkomst, true);

    server.WisVerzoeken();
    dialogen.clear();
    klaar = 0;
    Twee();
    Open({5, 6});
    Betaal(1, u"40"_s);
    // 40 covers the 30 of invoice 5 and leaves 10 for invoice 6, which then still owes 10. There
    // is no change and the window stays open with that rest as the new proposal.
    EXPECT_EQ(Registraties(), (std::vector<std::tuple<int, double, QString>>{{5, 30.0, u"bwContant"_s}, {6, 10.0, u"bwContant"_s}}));
    EXPECT_TRUE(Teksten().isEmpty());
    ASSERT_EQ(BetaalVenster(), b);
    EXPECT_EQ(b->FBedrag->text(), u"10,00");
    EXPECT_EQ(b->FRest->text(), u"Nog te betalen: € 10,00");
    EXPECT_EQ(Betaald(), (std::vector<QStringList>{{u"Contant"_s, u"30,00"_s, u"Factuur 2026-0005"_s},
                                                    {u"Contant"_s, u"10,00"_s, u"Factuur 2026-0006"_s}}));
    EXPECT_EQ(Facturen().at(1).at(1), u"10,00");
    // "Rest op rekening laten staan" closes without a question, and something was paid
    Betaal(4, QString());
    EXPECT_TRUE(Teksten().isEmpty());
    EXPECT_EQ(BetaalVenster(), nullptr);
    EXPECT_EQ(uitkomst, true);
}

TEST_F(Betaalvenster, CardRegisteredWithoutTerminal)
{
    // With no terminal set for this till a card payment is only registered, as bwPin, and no
    // terminal window appears.
    SchrijfKassa(QStringLiteral("PinTerminal"), QString());
    Twee();
    Open({5, 6}, 0);
    // Cash above the open 50 gives change, but a card payment has none to give, so the same amount
    // is refused before anything is registered.
    Betaal(0, u"60,00"_s);
    EXPECT_EQ(Teksten(), QStringList{u"Het bedrag is hoger dan wat er open staat."_s});
    EXPECT_TRUE(Registraties().empty());
    Betaal(0, u"abc"_s);
    EXPECT_EQ(Teksten().back(), u"Vul een bedrag in.");
    Betaal(0, u"35"_s);
    // 35 is split like cash: 30 for invoice 5 and 5 for invoice 6.
    EXPECT_EQ(Registraties(), (std::vector<std::tuple<int, double, QString>>{{5, 30.0, u"bwPin"_s}, {6, 5.0, u"bwPin"_s}}));
    EXPECT_EQ(Betaald().at(0).at(0), u"Pin");
}

TEST_F(Betaalvenster, CardOnTheTerminalOneInvoicePerRun)
{
    Twee();
    Open({5, 6}, 0);
    starts = {Pin("BETAALD")};
    // 50 is asked, but a terminal run belongs to one invoice. The first run is therefore for 30 on
    // invoice 5, and the other 20 waits for a new click.
    Betaal(0, u"50,00"_s);
    TFmxPin* pin = PinVenster();
    ASSERT_NE(pin, nullptr);
    // FBezig is set for as long as the terminal window is open. It blocks a second payment or
    // closing this window while the result of the run is still to come.
    EXPECT_TRUE(b->FBezig);
    // "Betalen" and "Klaar" do nothing during the run
    b->BetaalTik();
    b->Klaar();
    EXPECT_TRUE(Teksten().isEmpty());
    Verwerk();
    const auto start = Naar(QStringLiteral("POST"), QStringLiteral("pin/Start"));
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].Json().value(u"FactuurId").toInt(), 5);
    EXPECT_EQ(start[0].Json().value(u"Bedrag").toDouble(), 30.0) << "charged up to the first invoice";
    QTest::mouseClick(pin->FSluit, Qt::LeftButton);
    Verwerk();
    EXPECT_FALSE(b->FBezig);
    EXPECT_EQ(Betaald(), (std::vector<QStringList>{{u"Pin (pinautomaat)"_s, u"30,00"_s, u"Factuur 2026-0005"_s}}));
    EXPECT_EQ(b->FBedrag->text(), u"20,00");
    // The payment is listed in the window but never registered from here, since the server books
    // terminal payments itself; registering it too would book it twice.
    EXPECT_TRUE(Registraties().empty());
    // a refused run logs nothing; Esc afterwards reports what was paid before
    starts = {Pin("GEWEIGERD")};
    Betaal(0, u"20,00"_s);
    Verwerk();
    QTest::mouseClick(PinVenster()->FSluit, Qt::LeftButton);
    EXPECT_EQ(Betaald().size(), 1u);
    QTest::keyClick(b->FV->Dim(), Qt::Key_Escape);
    EXPECT_EQ(klaar, 1);
    // The refused second run does not undo the first: 30 was paid in this window, so even Esc
    // reports true.
    EXPECT_EQ(uitkomst, true);
}

TEST_F(Betaalvenster, NothingOpenOrNothingReadable)
{
    // nothing open: no window, True
    Open({5});
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(klaar, 1);
    EXPECT_EQ(uitkomst, true);
    EXPECT_TRUE(Teksten().isEmpty());

    // no open amount can be read: a failure, False
    klaar = 0;
    // Reading the open amount now fails for both ids. Two failed reads still give one message, and
    // the window does not open because it has no amount to show.
    openFout = {5, 6};
    Open({5, 6});
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(klaar, 1);
    EXPECT_EQ(uitkomst, false);
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_TRUE(Fout(Teksten()[0], u"Betaling mislukt: "_s, u"Database weg"_s));

    // one readable: the other counts its last known 0
    dialogen.clear();
    klaar = 0;
    // Only invoice 6 fails, so the window opens with the 12.50 of invoice 5 as proposal and shows
    // no error.
    openFout = {6};
    ZetOpen(5, 12.5);
    Open({5, 6});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FBedrag->text(), u"12,50");
    EXPECT_TRUE(Teksten().isEmpty());
}

TEST_F(Betaalvenster, EscAndKlaar)
{
    Twee();
    Open({5, 6});
    QTest::keyClick(b->FV->Dim(), Qt::Key_Escape);
    EXPECT_EQ(klaar, 1);
    EXPECT_EQ(uitkomst, false) << "Esc while nothing was done";
    EXPECT_TRUE(Teksten().isEmpty());

    klaar = 0;
    Open({5, 6});
    // The answer is queued before Klaar() asks its question. No keeps the window open and yes
    // closes it.
    Antwoord(false);
    b->Klaar();
    EXPECT_EQ(Teksten(), QStringList{u"Er staat nog € 50,00 open. Blijft dat op rekening staan?"_s});
    EXPECT_NE(BetaalVenster(), nullptr);
    Antwoord(true);
    b->Klaar();
    EXPECT_EQ(BetaalVenster(), nullptr);
    EXPECT_EQ(klaar, 1);
    // Agreeing to leave the amount on account is not a payment, so the caller still hears false.
    EXPECT_EQ(uitkomst, false);
}

TEST_F(Betaalvenster, VoucherOverTwoInvoices)
{
    Twee();
    // The handler changes the amounts in open, which are guarded by slot, so it takes the lock
    // first. It plays a voucher of 45: invoice 5 takes 30 and is settled, invoice 6 takes 15 of
    // its 20 and keeps 5.
    server.Route(QStringLiteral("POST"), QStringLiteral("facturen-svc/VerzilverCadeaubon"), [this](const TOpgenomenVerzoek& v) {
        std::lock_guard s(slot);
        const int id = v.Json().value(u"FactuurId").toInt();
        if (id == 5) {
            open[5] = 0;
            // The inner quotes belong to the value: the body is a JSON string.
            return TNepAntwoord::Waarde(R"("€ 30,00 van de bon gebruikt")");
        }
        open[6] = 5;
        return TNepAntwoord::Waarde(R"("€ 15,00 van de bon gebruikt, bon leeg")");
    });
    Open({5, 6}, 2);
    // The code is typed with blanks and in lower case; it must reach the server trimmed and in
    // capitals.
    Antwoord(true, u"  kdo-77 "_s);
    Betaal(2, QString());
    const auto verzilver = Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/VerzilverCadeaubon"));
    ASSERT_EQ(verzilver.size(), 2u);
    EXPECT_EQ(verzilver[0].Json().value(u"Code").toString(), u"KDO-77");
    EXPECT_EQ(verzilver[1].Json().value(u"FactuurId").toInt(), 6);
    EXPECT_EQ(dialogen.at(0).tekst, u"Cadeaubon");
    EXPECT_EQ(dialogen.at(0).prompt, u"Boncode:");
    // The server decides how much the voucher covers, so the rows carry 0,00 as amount and the
    // server's own text as description.
    EXPECT_EQ(Betaald(), (std::vector<QStringList>{{u"Cadeaubon KDO-77"_s, u"0,00"_s, u"€ 30,00 van de bon gebruikt"_s},
                                                    {u"Cadeaubon KDO-77"_s, u"0,00"_s, u"€ 15,00 van de bon gebruikt, bon leeg"_s}}));
    // The new proposal comes from the open amounts read afterwards, 0 + 5, and not from the rows
    // in the list.
    EXPECT_EQ(b->FBedrag->text(), u"5,00");

    // a code of blanks does nothing; a failure is told and stops
    Antwoord(true, u"   "_s);
    Betaal(2, QString());
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/VerzilverCadeaubon")).size(), 2u);
    // From here the server refuses every voucher. The two rows listed earlier must stay and no
    // third may appear.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/VerzilverCadeaubon"),
                    TNepAntwoord::Fout(400, QStringLiteral("X"), QStringLiteral("Bon onbekend")));
    Antwoord(true, u"XYZ"_s);
    Betaal(2, QString());
    EXPECT_TRUE(Fout(Teksten().back(), u"Cadeaubon: "_s, u"Bon onbekend"_s));
    EXPECT_EQ(Betaald().size(), 2u);
}

TEST_F(Betaalvenster, PaymentRequest)
{
    Twee();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/StuurBetaalverzoek"), TNepAntwoord::Waarde(R"("ok")"));
    Open({5, 6}, 3);
    Betaal(3, QString());
    const auto verzoeken = Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/StuurBetaalverzoek"));
    // One request goes out for each open invoice, but the user gets one message for both.
    ASSERT_EQ(verzoeken.size(), 2u);
    EXPECT_EQ(verzoeken[1].Json().value(u"FactuurId").toInt(), 6);
    EXPECT_EQ(Teksten(), QStringList{u"Het betaalverzoek is gemaild. De klant betaalt online; de betaling wordt automatisch geboekt."_s});
    EXPECT_EQ(BetaalVenster(), nullptr);
    // Nothing is booked yet, but mailing the request counts as done for the caller.
    EXPECT_EQ(uitkomst, true);

    // a failure keeps the window open without the success message
    dialogen.clear();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/StuurBetaalverzoek"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Geen e-mailadres")));
    // A payment request leaves the amounts as they were, so invoice 5 still owes 30 and the window
    // can open again.
    Open({5}, 3);
    Betaal(3, QString());
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_TRUE(Fout(Teksten()[0], u"Betaalverzoek mislukt: "_s, u"Geen e-mailadres"_s));
    EXPECT_NE(BetaalVenster(), nullptr);
}

TEST_F(Betaalvenster, AFailedRegistrationGivesTheMoneyBack)
{
    Twee();
    // The second registration fails: invoice 5 is booked for 30, invoice 6 is not booked at all.
    registratieFoutBij = 2;
    Open({5, 6});
    Betaal(1, u"60,00"_s);
    ASSERT_EQ(Teksten().size(), 2);
    EXPECT_TRUE(Fout(Teksten()[0], u"Betaling mislukt: "_s, u"Kas dicht"_s));
    // Change is counted from what was really booked: 60 - 30 = 30. Counting from the planned 50
    // would return only 10 and keep 20 that was never registered.
    EXPECT_EQ(Teksten()[1], u"Wisselgeld teruggeven: € 30,00");
    EXPECT_EQ(Betaald(), (std::vector<QStringList>{{u"Contant"_s, u"30,00"_s, u"Factuur 2026-0005"_s}}));
    ASSERT_NE(BetaalVenster(), nullptr);
    EXPECT_EQ(b->FBedrag->text(), u"20,00");
}

TEST_F(Betaalvenster, AnUnknownAmountAfterAPaymentIsNeverProposed)
{
    Twee();
    Open({5, 6});
    // Set after Open(), so the window starts with known amounts. The payment of 10 still succeeds;
    // it is the read after it that fails.
    openFout = {5};
    Betaal(1, u"10,00"_s);
    ASSERT_NE(BetaalVenster(), nullptr);
    EXPECT_EQ(Registraties().size(), 1u);
    EXPECT_EQ(b->FBedrag->text(), QString()) << "not the 50,00 from before the payment";
    EXPECT_EQ(Facturen().at(0).at(1), u"onbekend");
    // "Betalen" re-reads first and refuses while unknown
    Betaal(1, u"40,00"_s);
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_TRUE(Fout(Teksten()[0], u"Betaling mislukt: "_s, u"Database weg"_s));
    EXPECT_EQ(Registraties().size(), 1u);
    // readable again: the refresh proposes, a next click pays
    openFout.clear();
    b->BetaalTik();
    Verwerk();
    // Invoice 5 owes 30 - 10 = 20 and invoice 6 owes 20, so 40 is proposed. This click only
    // refreshes, so that the user sees the amount before paying it.
    EXPECT_EQ(b->FBedrag->text(), u"40,00");
    EXPECT_EQ(Registraties().size(), 1u);
}

// One failed read of an open amount is one line in the log, also when it
// both refuses the payment and marks the amount unknown.
TEST_F(Betaalvenster, AFailedReadOfTheOpenAmountIsLoggedOnce)
{
    Twee();
    Open({5, 6});
    openFout = {5};
    Betaal(1, u"10,00"_s);
    // Counts the reads of invoice 5, including the ones that succeeded when the window opened.
    // Only the difference around the second payment is used, and in that stretch each of them
    // fails.
    const auto mislukt = [this] {
        size_t n = 0;
        for (const auto& v : Naar(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenBedrag")))
            n += v.QueryWaarde(QStringLiteral("FactuurId")) == u"5" ? 1 : 0;
        return n;
    };
    const size_t leesVoor = mislukt();
    const int regelsVoor = LogRegelsMet(u"Database weg"_s);
    Betaal(1, u"40,00"_s);
    ASSERT_EQ(Teksten().size(), 1);
    const size_t gelezen = mislukt() - leesVoor;
    // Without at least one read the comparison below would hold as 0 = 0 and prove nothing.
    ASSERT_GE(gelezen, 1u);
    EXPECT_EQ(size_t(LogRegelsMet(u"Database weg"_s) - regelsVoor), gelezen);
}

// A cash payment whose answer is lost: the open amount tells whether it was
// booked. Booked, it is listed once and the window goes on; lost on the way
// in, nothing is proposed until a read shows what is open, and the next
// payment books once.
TEST_F(Betaalvenster, ALostAnswerIsFoundInTheOpenAmount)
{
    Lijn();
    LogIn();
    ZetOpen(5, 30);
    Open({5});
    // The request reaches the server and is booked, but the connection breaks before the answer.
    // The window has to find out from the open amount that the 30 was paid, and must not send it
    // again.
    Lijn().Verlies(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s, TLek::ResetVoorAntwoord);
    Betaal(1, u"30,00"_s);
    EXPECT_EQ(Registraties(), (std::vector<std::tuple<int, double, QString>>{{5, 30.0, u"bwContant"_s}}));
    EXPECT_TRUE(Teksten().isEmpty()) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(BetaalVenster(), nullptr) << "all paid: the window closed";
    EXPECT_EQ(uitkomst, true);

    dialogen.clear();
    server.WisVerzoeken();
    ZetOpen(6, 20);
    Open({6});
    // Here the request never reaches the server. The window can't tell this from the case above by
    // the error alone, so the amount stays unknown until it is read again.
    Lijn().Verlies(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s, TLek::NietDoorgegeven);
    Betaal(1, u"20,00"_s);
    EXPECT_TRUE(Registraties().empty());
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_EQ(Teksten()[0], u"Betaling mislukt: De verbinding viel weg voordat de server antwoordde; mogelijk is het "
                            u"toch verwerkt. Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is.");
    ASSERT_NE(BetaalVenster(), nullptr);
    EXPECT_EQ(Facturen().at(0).at(1), u"onbekend");
    EXPECT_EQ(b->FBedrag->text(), QString());
    // "Betalen" reads first and proposes what is open; the next one pays.
    QTest::mouseClick(b->FBetaalKnop, Qt::LeftButton);
    Verwerk();
    EXPECT_TRUE(Registraties().empty());
    EXPECT_EQ(b->FBedrag->text(), u"20,00");
    EXPECT_EQ(Facturen().at(0).at(1), u"20,00");
    QTest::mouseClick(b->FBetaalKnop, Qt::LeftButton);
    Verwerk();
    EXPECT_EQ(Registraties(), (std::vector<std::tuple<int, double, QString>>{{6, 20.0, u"bwContant"_s}}));
    // Qualified, because Open() of this fixture opens a window.
    EXPECT_EQ(BetaalOmgeving::Open(6), 0.0);
    EXPECT_EQ(BetaalVenster(), nullptr);
}

TEST_F(Betaalvenster, CentsAgainstTheProposal)
{
    SchrijfKassa(QStringLiteral("PinTerminal"), QString());
    // Half a cent more than the field can show. The proposal rounds up to 10,01, which must be
    // accepted although it is above 10.005, while the registration keeps the exact amount.
    ZetOpen(5, 10.005);
    Open({5}, 0);
    EXPECT_EQ(b->FBedrag->text(), u"10,01");
    Betaal(0, u"10,01"_s);
    EXPECT_TRUE(Teksten().isEmpty());
    EXPECT_EQ(Registraties(), (std::vector<std::tuple<int, double, QString>>{{5, 10.005, u"bwPin"_s}}))
        << "never more than exactly open";

    // cash: change against the proposal in cents
    server.WisVerzoeken();
    ZetOpen(5, 10.005);
    Open({5}, 1);
    Betaal(1, u"20,00"_s);
    EXPECT_EQ(Registraties(), (std::vector<std::tuple<int, double, QString>>{{5, 10.005, u"bwContant"_s}}));
    // Change is counted from the rounded proposal, 20,00 - 10,01 = 9,99, and not from 10.005.
    EXPECT_EQ(Teksten(), QStringList{u"Wisselgeld teruggeven: € 9,99"_s});
}

// The cashier scans the next article while the window is open: the
// scanner's digits land in the amount and its Enter presses "Betalen". That
// books nothing: the user reads why, the field keeps the text selected, and
// what is typed next replaces it and pays.
TEST_F(Betaalvenster, AScanInTheAmountBooksNothing)
{
    struct Geval {
        const char* naam;
        int wijze;
        bool overSelectie; // Ctrl+A first; else typed after the proposal
        const char* getypt;
        // The text the field must still hold, and have selected, after the refusal.
        const char16_t* veld;
        const char16_t* melding;
    };
    // The refusal depends on where the digits land. Behind the proposal they follow "50,00" and
    // give too many decimals; over it they form a whole number far above the maximum. The last
    // case is one cent over the limit of 1.000.000,00.
    const Geval gevallen[] = {
        {"scan after the proposal, cash", 1, false, "8710447123456", u"50,008710447123456",
         u"\"50,008710447123456\" is geen geldig bedrag: gebruik hoogstens twee cijfers achter de komma."},
        {"scan over the proposal, cash", 1, true, "8710447123456", u"8710447123456",
         u"\"8710447123456\" is geen geldig bedrag: een bedrag is hoogstens \u20AC 1.000.000,00."},
        {"scan over the proposal, card", 0, true, "87104471", u"87104471",
         u"\"87104471\" is geen geldig bedrag: een bedrag is hoogstens \u20AC 1.000.000,00."},
        {"just above the maximum, cash", 1, true, "1000000,01", u"1000000,01",
         u"\"1000000,01\" is geen geldig bedrag: een bedrag is hoogstens \u20AC 1.000.000,00."},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Each round ends with both invoices paid, so the amounts are put back before the next
        // window opens.
        Twee();
        server.WisVerzoeken();
        dialogen.clear();
        Open({5, 6}, g.wijze);
        ASSERT_NE(b, nullptr);
        // The window itself must put the focus on the amount: that is how a scan gets there
        // without a click from the cashier.
        ASSERT_EQ(QApplication::focusWidget(), b->FBedrag);
        if (g.overSelectie)
            QTest::keyClick(b->FBedrag, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(b->FBedrag, QString::fromLatin1(g.getypt));
        QTest::keyClick(b->FBedrag, Qt::Key_Return);
        Verwerk();
        EXPECT_TRUE(Registraties().empty());
        EXPECT_TRUE(Naar(u"POST"_s, u"pin/Start"_s).empty());
        EXPECT_EQ(Teksten(), QStringList{QString::fromUtf16(g.melding)});
        ASSERT_EQ(BetaalVenster(), b) << "the window stays open";
        EXPECT_EQ(b->FBedrag->text(), QString::fromUtf16(g.veld));
        EXPECT_EQ(QApplication::focusWidget(), b->FBedrag);
        // The whole text has to be selected, or the next amount typed would be added behind the
        // refused digits.
        EXPECT_EQ(b->FBedrag->selectedText(), QString::fromUtf16(g.veld));
        EXPECT_TRUE(Betaald().empty());
        // The mouse on "Betalen" refuses it too.
        dialogen.clear();
        QTest::mouseClick(b->FBetaalKnop, Qt::LeftButton);
        Verwerk();
        EXPECT_TRUE(Registraties().empty());
        EXPECT_EQ(Teksten(), QStringList{QString::fromUtf16(g.melding)});
        // What the cashier types next replaces the selection and pays.
        dialogen.clear();
        // The card case opened on index 0; cash makes the closing payment the same in each round.
        b->FWijze->setCurrentIndex(1);
        b->FBedrag->setFocus();
        b->FBedrag->selectAll();
        QTest::keyClicks(b->FBedrag, u"50,00"_s);
        QTest::keyClick(b->FBedrag, Qt::Key_Return);
        Verwerk();
        EXPECT_EQ(Registraties(),
                  (std::vector<std::tuple<int, double, QString>>{{5, 30.0, u"bwContant"_s}, {6, 20.0, u"bwContant"_s}}));
        EXPECT_TRUE(Teksten().isEmpty());
        EXPECT_EQ(BetaalVenster(), nullptr);
    }
}

TEST_F(Betaalvenster, EnterPaysOnceEvenWhenPressedTwiceDuringASlowCall)
{
    Twee();
    Open({5, 6});
    // Makes the registration slow, so the second Enter is waiting while the first payment is still
    // being handled.
    registratieVertraging = 300;
    // Less than the total of 50, so the window stays open and a second payment would have 20 on
    // invoice 6 left to book.
    b->FBedrag->setText(u"30,00"_s);
    b->FBedrag->setFocus();
    // two Enters queued before the first is handled
    for (int i = 0; i < 2; ++i)
        QCoreApplication::postEvent(b->FBedrag, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    Verwerk();
    // One registration only. The second Enter must not pay the 20,00 that the window proposes once
    // the first payment is done.
    EXPECT_EQ(Registraties(), (std::vector<std::tuple<int, double, QString>>{{5, 30.0, u"bwContant"_s}}));
    EXPECT_EQ(b->FBedrag->text(), u"20,00");
    // Enter is swallowed: nothing else saw it
    EXPECT_NE(BetaalVenster(), nullptr);
}

} // namespace
