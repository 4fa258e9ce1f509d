// Another desk moves, cancels or removes an appointment while this agenda
// still shows it as it was: a move, a status and a cancellation first read
// what the server holds now, and ask or tell before they send anything.

#include "ActieOmgeving.h"
#include "LekkeLijn.h"
#include "uAgendaBewerk.h"

namespace {

QString Iso(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")); }

// Jan Smit at Ans (3) on Tuesday 3 March 09:05-09:50, and Piet Bos at 14:00.
QJsonArray Dag(const QDateTime& start = QDateTime(QDate(2026, 3, 3), QTime(9, 5)), int medewerker = 3,
               const char* status = "asGepland")
{
    // Three quarters on the clock, as the server writes it.
    const QDateTime eind(start.date(), start.time().addSecs(45 * 60));
    return {Met(::Afspraak(11, medewerker, Iso(start), Iso(eind), status),
                {{"KlantId", 101}, {"VestigingId", 1}, {"BehandelingTypeId", 1}}),
            Met(::Afspraak(12, 3, QStringLiteral("2026-03-03T14:00:00"), QStringLiteral("2026-03-03T14:30:00"),
                         "asGepland", "Piet Bos"),
                {{"KlantId", 102}, {"VestigingId", 1}})};
}

class Verzet : public ActieTest {
protected:
    void SetUp() override
    {
        ActieTest::SetUp();
        if (HasFatalFailure())
            return;
        ZetAfspraken(Dag());
        agenda->Laad();
        server.WisVerzoeken();
    }
    // Drags Jan Smit's appointment from its 09:00 cell to the 10:30 one.
    void SleepNaarHalfElf() { Sleep(Punt(1, 9, 0), Punt(1, 10, 30)); }
    void Opnieuw()
    {
        meldingen.clear();
        vragen.clear();
        server.WisVerzoeken();
    }
    static QString Naar1035() { return U8("Toch verzetten naar dinsdag 3 maart 2026 10:35 – 11:20?"); }
    // The other desk removes Jan Smit's appointment.
    void VerwijderJanSmit()
    {
        std::vector<QJsonObject> zonder;
        for (const QJsonObject& a : server.Entiteiten(QStringLiteral("Afspraak")))
            if (a.value(u"Id").toInt() != 11)
                zonder.push_back(a);
        server.ZetEntiteiten(QStringLiteral("Afspraak"), zonder);
    }
    // The action's read of the appointment gets no answer, then a
    // gateway's 504: told (the message starts so), and nothing is sent.
    void LeesFaalt(const std::function<void()>& doe, const QString& begin)
    {
        TLekkeLijn lijn(server);
        MaakSessieOp(lijn.BasisUrl(), thuis.path());
        ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("ans"), QStringLiteral("geheim")));
        for (TLek lek : {TLek::ResetVoorAntwoord, TLek::Poort504}) {
            agenda->Laad();
            Opnieuw();
            lijn.Verlies(QStringLiteral("GET"), QStringLiteral("Afspraak"), lek, 5);
            doe();
            lijn.WisRegels();
            ASSERT_EQ(meldingen.size(), 1);
            EXPECT_TRUE(meldingen[0].startsWith(begin)) << meldingen[0].toStdString();
            EXPECT_TRUE(Schrijfacties().isEmpty());
        }
    }
};

// Moved by another desk, also onto the nights the clock changes: the
// question tells where it is now as the clock shows it; No sends nothing,
// and either way the agenda shows what the server holds.
TEST_F(Verzet, AMoveMeanwhileIsToldWhereItIsNowAndAsked)
{
    struct Geval {
        const char* naam;
        QDateTime start;
        int medewerker;
        const char* waar;
    };
    const Geval gevallen[] = {
        {"same day", QDateTime(QDate(2026, 3, 3), QTime(11, 0)), 3, "dinsdag 3 maart 2026 11:00 – 11:45"},
        {"summer time begins", QDateTime(QDate(2026, 3, 29), QTime(3, 0)), 4,
         "zondag 29 maart 2026 03:00 – 03:45 bij Bert Bos"},
        {"winter time begins", QDateTime(QDate(2026, 10, 25), QTime(2, 30)), 3, "zondag 25 oktober 2026 02:30 – 03:15"},
    };
    for (const Geval& g : gevallen) {
        for (bool ja : {false, true}) {
            ZetAfspraken(Dag());
            agenda->Laad();
            ZetAfspraken(Dag(g.start, g.medewerker)); // the other desk's move
            Opnieuw();
            antwoorden.push_back({ja, {}, {}});
            SleepNaarHalfElf();
            EXPECT_EQ(vragen, QStringList{U8("De afspraak van Jan Smit is intussen verzet naar ") + U8(g.waar) +
                                          U8(".\n") + Naar1035()})
                << g.naam;
            EXPECT_EQ(Schrijfacties(), ja ? QStringList{U8("VerplaatsAfspraak")} : QStringList()) << g.naam;
            EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
            EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u) << g.naam;
            if (ja)
                continue;
            if (g.start.date() == QDate(2026, 3, 3)) {
                EXPECT_EQ(agenda->Planner()->Item(agenda->ItemVanId(11)).Start, g.start) << "the agenda shows it now";
            } else {
                EXPECT_LT(agenda->ItemVanId(11), 0) << g.naam << ": no longer in this week";
            }
        }
    }
}

// The arrow keys save through the same road: asked once, at the save.
TEST_F(Verzet, AnArrowMoveAsksTheSame)
{
    KlikOp(Punt(1, 9, 0));
    ZetAfspraken(Dag(QDateTime(QDate(2026, 3, 3), QTime(11, 0))));
    Opnieuw();
    antwoorden.push_back({false, {}, {}});
    agenda->Planner()->setFocus();
    QTest::keyClick(agenda->Planner(), Qt::Key_Down);
    EXPECT_TRUE(vragen.isEmpty()) << "the save waits for its timer";
    QTest::keyClick(agenda->Planner(), Qt::Key_Return);
    Verwerk();
    EXPECT_EQ(vragen, QStringList{U8("De afspraak van Jan Smit is intussen verzet naar dinsdag 3 maart 2026 11:00 – "
                                     "11:45.\nToch verzetten naar dinsdag 3 maart 2026 09:20 – 10:05?")});
    EXPECT_TRUE(Schrijfacties().isEmpty());
}

// Cancelled or removed meanwhile; unchanged: sent without a word. Of two
// chosen, the one removed is told and the other still moves.
TEST_F(Verzet, ACancellationOrRemovalMeanwhile)
{
    ZetAfspraken(Dag(QDateTime(QDate(2026, 3, 3), QTime(9, 5)), 3, "asGeannuleerd"));
    antwoorden.push_back({false, {}, {}});
    SleepNaarHalfElf();
    EXPECT_EQ(vragen, QStringList{U8("De afspraak van Jan Smit is intussen geannuleerd.\n") + Naar1035()});
    EXPECT_TRUE(Schrijfacties().isEmpty());

    ZetAfspraken(Dag());
    agenda->Laad();
    Opnieuw();
    SleepNaarHalfElf();
    EXPECT_TRUE(vragen.isEmpty());
    EXPECT_EQ(Schrijfacties(), QStringList{U8("VerplaatsAfspraak")});

    agenda->Laad();
    KlikOp(Punt(1, 9, 0));
    KlikOp(Punt(1, 14, 0), Qt::ShiftModifier);
    VerwijderJanSmit();
    Opnieuw();
    SleepNaarHalfElf();
    EXPECT_TRUE(vragen.isEmpty());
    EXPECT_EQ(meldingen, QStringList{U8("Niet alles is gelukt:\nJan Smit: de afspraak is intussen verwijderd.")});
    const auto p = Posts("VerplaatsAfspraak");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].value(QStringLiteral("AfspraakId")).toInt(), 12);
}

// The read before the move gets no answer or a gateway's 504: the move is
// not sent blind.
TEST_F(Verzet, AMoveWhoseReadFailsIsNotSent)
{
    LeesFaalt([this] { SleepNaarHalfElf(); },
              U8("Wijzigen niet gelukt:\nJan Smit: de afspraak kon niet worden nagelezen, dus hij is niet verzet. "));
}

// A status from the menu and a cancellation: cancelled or closed at
// another desk meanwhile, they ask; what is already so is not sent again
// (a second cancellation mail).
TEST_F(Verzet, AStatusOrCancellationReadsTheStatusNow)
{
    ZetAfspraken(Dag(QDateTime(QDate(2026, 3, 3), QTime(9, 5)), 3, "asGeannuleerd"));
    antwoorden.push_back({false, {}, {}});
    agenda->WijzigStatus(11, QStringLiteral("asBevestigd"));
    EXPECT_EQ(vragen, QStringList{U8("De afspraak van Jan Smit staat intussen op geannuleerd.\nToch op bevestigd zetten?")});
    EXPECT_TRUE(Schrijfacties().isEmpty());

    ZetAfspraken(Dag());
    agenda->Laad();
    ZetAfspraken(Dag(QDateTime(QDate(2026, 3, 3), QTime(9, 5)), 3, "asVoltooid"));
    Opnieuw();
    antwoorden.push_back({true, {}, {}}); // "Afspraak ... annuleren?"
    antwoorden.push_back({false, {}, {}});
    agenda->Annuleer(agenda->IndexVanId(11));
    EXPECT_EQ(vragen.value(1), U8("De afspraak van Jan Smit staat intussen op voltooid.\nToch annuleren?"));
    EXPECT_TRUE(Schrijfacties().isEmpty());

    ZetAfspraken(Dag());
    agenda->Laad();
    ZetAfspraken(Dag(QDateTime(QDate(2026, 3, 3), QTime(9, 5)), 3, "asGeannuleerd"));
    Opnieuw();
    agenda->Annuleer(agenda->IndexVanId(11));
    EXPECT_EQ(meldingen, QStringList{U8("De afspraak van Jan Smit is intussen al geannuleerd; er is niets verstuurd.")});
    EXPECT_TRUE(Schrijfacties().isEmpty());
}

// Jan Smit's appointment in room `kamer` (0: none), with the status given.
QJsonArray DagMetKamer(int kamer, const char* status = "asGepland")
{
    QJsonArray a = Dag(QDateTime(QDate(2026, 3, 3), QTime(9, 5)), 3, status);
    a[0] = Met(a[0].toObject(), {{"KamerId", kamer}});
    return a;
}

// A room from the menu: another desk gave it another room, took its room or
// cancelled it meanwhile: asked, the room's name as stored; No sends
// nothing and shows what the server holds. Unchanged: sent without a word.
// Removed, or its read unanswered: told, and nothing sent.
TEST_F(Verzet, ARoomChangeReadsTheAppointmentNow)
{
    const auto kamer = [](int id, const QString& naam) {
        return QJsonObject{{QStringLiteral("Id"), id}, {QStringLiteral("Vestiging@xdata.ref"), QStringLiteral("Vestiging(1)")},
                           {QStringLiteral("Naam"), naam}, {QStringLiteral("Volgorde"), id},
                           {QStringLiteral("Actief"), true}};
    };
    server.ZetEntiteiten(QStringLiteral("Behandelkamer"),
                         {kamer(11, QStringLiteral("Kamer 1")), kamer(12, U8("Kamer <b>2</b> & Tuin"))});
    const auto kiesVrijeKamer = [this] {
        RechtsOp(Punt(1, 9, 0));
        QAction* kamers = Item(agenda->Menu(), U8("Behandelkamer"));
        ASSERT_NE(kamers, nullptr);
        Kies(Item(kamers->menu(), U8("Automatisch een vrije kamer")));
    };
    struct Geval {
        const char* naam;
        int kamerNu;
        const char* status;
        bool ja;
        const char* vraag;
    };
    const Geval gevallen[] = {
        {"another room", 12, "asGepland", false,
         "De afspraak van Jan Smit heeft intussen een andere behandelkamer: Kamer <b>2</b> & Tuin."},
        {"another room, yes", 12, "asGepland", true,
         "De afspraak van Jan Smit heeft intussen een andere behandelkamer: Kamer <b>2</b> & Tuin."},
        {"room taken away", 0, "asGepland", false, "De afspraak van Jan Smit heeft intussen geen behandelkamer meer."},
        {"cancelled", 11, "asGeannuleerd", false, "De afspraak van Jan Smit is intussen geannuleerd."},
        {"unchanged", 11, "asGepland", true, ""},
    };
    for (const Geval& g : gevallen) {
        ZetAfspraken(DagMetKamer(11));
        agenda->Laad();
        ZetAfspraken(DagMetKamer(g.kamerNu, g.status)); // the other desk
        Opnieuw();
        const bool vraag = *g.vraag != 0;
        if (vraag)
            antwoorden.push_back({g.ja, {}, {}});
        kiesVrijeKamer();
        EXPECT_EQ(vragen, vraag ? QStringList{U8(g.vraag) + U8("\nToch de behandelkamer wijzigen?")} : QStringList())
            << g.naam;
        EXPECT_TRUE(meldingen.isEmpty()) << g.naam << ": " << meldingen.join(u'|').toStdString();
        const auto p = Posts("WijzigKamer");
        ASSERT_EQ(p.size(), g.ja ? 1u : 0u) << g.naam;
        if (g.ja) {
            EXPECT_EQ(p[0].value(QStringLiteral("KamerId")).toInt(), 0) << g.naam;
        }
        EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u) << g.naam << ": the agenda shows what the server holds";
    }

    ZetAfspraken(DagMetKamer(11));
    agenda->Laad();
    VerwijderJanSmit();
    Opnieuw();
    kiesVrijeKamer();
    EXPECT_EQ(meldingen, QStringList{U8("De afspraak van Jan Smit is intussen verwijderd; er is niets gewijzigd.")});
    EXPECT_TRUE(vragen.isEmpty());
    EXPECT_TRUE(Schrijfacties().isEmpty());

    ZetAfspraken(DagMetKamer(11));
    LeesFaalt(kiesVrijeKamer, U8("De afspraak van Jan Smit kon niet worden nagelezen; er is niets gewijzigd. "));
}

} // namespace
