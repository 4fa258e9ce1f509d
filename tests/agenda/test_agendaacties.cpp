// The agenda's actions against the fake server: drags, arrows and their
// save, the appointment editor, both menus, cancel, series, copy, the
// waiting list and the quick checkout, with what the user sees and what
// reached the server.

#include "ActieOmgeving.h"
#include "uFmxWachtlijst.h"
#include "uKvlGrid.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <map>

namespace {

// Tuesday 3 March (day 1 of the work week shown): two of Ans, one of Bert.
QJsonArray Week()
{
    return {Met(Afspraak(11, 3, QStringLiteral("2026-03-03T09:05:00"), QStringLiteral("2026-03-03T09:50:00")),
                {{"KlantId", 101}, {"VestigingId", 1}, {"KamerId", 11}, {"BehandelingTypeId", 1}}),
            Met(Afspraak(12, 3, QStringLiteral("2026-03-03T14:00:00"), QStringLiteral("2026-03-03T14:30:00"),
                         "asVoltooid", "Piet Bos"),
                {{"KlantId", 102}, {"VestigingId", 1}}),
            Met(Afspraak(13, 4, QStringLiteral("2026-03-04T09:00:00"), QStringLiteral("2026-03-04T09:15:00"),
                         "asBevestigd", "Kees Kok"),
                {{"KlantId", 103}, {"ReeksId", 5}, {"Locatie", QStringLiteral("Ambulant")}})};
}

class Acties : public ActieTest {
protected:
    void SetUp() override
    {
        ActieTest::SetUp();
        if (HasFatalFailure())
            return;
        ZetAfspraken(Week());
        agenda->Laad();
        server.WisVerzoeken();
    }
    void VuurToetsTimer()
    {
        ASSERT_TRUE(agenda->ToetsTimer()->isActive());
        EXPECT_EQ(agenda->ToetsTimer()->interval(), 900);
        QMetaObject::invokeMethod(agenda->ToetsTimer(), "timeout");
        Verwerk();
    }
};

// ---- drags ----

TEST_F(Acties, DragMovesByWholeCellsAndSavesOnce)
{
    // A press and a release within 5 pixels moves nothing.
    KlikOp(Punt(1, 9, 0));
    EXPECT_EQ(agenda->ToetsId(), 11);
    EXPECT_TRUE(Schrijfacties().isEmpty());

    // 09:05-09:50 grabbed in the 09:00 cell and dropped in the 10:30 cell.
    Muis(QEvent::MouseButtonPress, Punt(1, 9, 0), Qt::LeftButton, Qt::LeftButton);
    Muis(QEvent::MouseMove, Punt(1, 9, 0) + QPoint(0, 8), Qt::NoButton, Qt::LeftButton);
    Muis(QEvent::MouseMove, Punt(1, 10, 30), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(agenda->Info()->text(), U8("Verplaatsen naar di 3-3 10:35 – 11:20  ·  loslaten om op te slaan"));
    EXPECT_TRUE(Schrijfacties().isEmpty());
    Muis(QEvent::MouseButtonRelease, Punt(1, 10, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(Schrijfacties().isEmpty()); // saved after the mouse event, not inside it
    Verwerk();
    EXPECT_EQ(Schrijfacties(), QStringList{U8("VerplaatsAfspraak")});
    const auto p = Posts("VerplaatsAfspraak");
    EXPECT_EQ(p[0].value(QStringLiteral("AfspraakId")).toInt(), 11);
    EXPECT_EQ(Tijd(p[0].value(QStringLiteral("NieuweStart"))), QDateTime(QDate(2026, 3, 3), QTime(10, 35)));
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);
}

TEST_F(Acties, LowerEdgeChangesTheDurationNeverBelowOneCell)
{
    struct Geval {
        int uur, minuut;
        QTime eind;
    };
    for (const Geval& g : {Geval{10, 0, QTime(10, 15)}, Geval{8, 30, QTime(9, 20)}}) {
        server.WisVerzoeken();
        const QRectF r = agenda->Planner()->ItemRect(agenda->ItemVanId(11));
        Sleep(QPoint(int(r.center().x()), int(r.bottom()) - 2), Punt(1, g.uur, g.minuut));
        const auto p = Posts("WijzigTijd");
        ASSERT_EQ(p.size(), 1u) << g.uur;
        EXPECT_EQ(Tijd(p[0].value(QStringLiteral("NieuweStart"))), QDateTime(QDate(2026, 3, 3), QTime(9, 5)));
        EXPECT_EQ(Tijd(p[0].value(QStringLiteral("NieuwEind"))), QDateTime(QDate(2026, 3, 3), g.eind));
    }
}

TEST_F(Acties, IntoAnotherColumnMovesToThatEmployee)
{
    AllenNaastElkaar();
    server.WisVerzoeken();
    Muis(QEvent::MouseButtonPress, Punt(1, 9, 0, 0), Qt::LeftButton, Qt::LeftButton);
    Muis(QEvent::MouseMove, Punt(1, 9, 0, 0) + QPoint(10, 0), Qt::NoButton, Qt::LeftButton);
    Muis(QEvent::MouseMove, Punt(1, 9, 0, 1), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(agenda->Info()->text(),
              U8("Verplaatsen naar di 3-3 09:05 – 09:50 (andere pedicure)  ·  loslaten om op te slaan"));
    Muis(QEvent::MouseButtonRelease, Punt(1, 9, 0, 1), Qt::LeftButton, Qt::NoButton);
    Verwerk();
    EXPECT_EQ(Schrijfacties(), QStringList{U8("VerplaatsNaarMedewerker")});
    const auto p = Posts("VerplaatsNaarMedewerker");
    EXPECT_EQ(p[0].value(QStringLiteral("MedewerkerId")).toInt(), 4);
    EXPECT_EQ(Tijd(p[0].value(QStringLiteral("NieuweStart"))), QDateTime(QDate(2026, 3, 3), QTime(9, 5)));
}

TEST_F(Acties, ConflictAsksAndNoSendsNothingYesSendsAll)
{
    // Into the lunch of Ans: asked, No reverts by reloading.
    antwoorden.push_back({false, {}, {}});
    Sleep(Punt(1, 9, 0), Punt(1, 12, 0));
    ASSERT_FALSE(vragen.isEmpty());
    EXPECT_EQ(vragen.last(), U8("Jan Smit: op dinsdag 3 maart tussen 12:05 en 12:50 is de pedicure niet beschikbaar "
                                "(Lunch).\nToch wijzigen?"));
    EXPECT_TRUE(Schrijfacties().isEmpty());
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);
    EXPECT_EQ(agenda->Planner()->Item(agenda->ItemVanId(11)).Start, QDateTime(QDate(2026, 3, 3), QTime(9, 5)));

    // Three selected, one dragged by +3 h: the others follow, one question for all.
    KlikOp(Punt(1, 9, 0));
    KlikOp(Punt(1, 14, 0), Qt::ShiftModifier);
    KlikOp(Punt(2, 9, 0), Qt::ShiftModifier);
    EXPECT_EQ(agenda->Keuze(), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(agenda->Info()->text(), U8("3 afspraken gekozen  ·  slepen of pijltjes verschuiven ze samen  ·  "
                                         "rechtermuisklik: samen annuleren"));
    server.WisVerzoeken();
    Sleep(Punt(1, 9, 0), Punt(1, 12, 0));
    EXPECT_TRUE(vragen.last().endsWith(U8("(Lunch).\nToch alle 3 afspraken wijzigen?"))) << vragen.last().toStdString();
    const auto p = Posts("VerplaatsAfspraak");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(Tijd(p[1].value(QStringLiteral("NieuweStart"))), QDateTime(QDate(2026, 3, 3), QTime(17, 0)));
    EXPECT_EQ(Tijd(p[2].value(QStringLiteral("NieuweStart"))), QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
}

// The page is freed while the conflict question of a save is open (a
// logout): the Yes that then comes saves nothing and touches nothing of it.
TEST_F(Acties, AQuestionAnsweredAfterThePageIsGoneSavesNothing)
{
    KlikOp(Punt(1, 9, 0));
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(agenda->Toets(Qt::Key_Down, {}));
    server.WisVerzoeken();
    QStringList gevraagd;
    KvlZetDialoogHaak([this, &gevraagd](const KvlDialoog& d) {
        gevraagd << d.tekst;
        agenda.reset();
        return KvlDialoogAntwoord{true, {}, {}};
    });
    TFmxAgenda* a = agenda.get();
    EXPECT_TRUE(a->Toets(Qt::Key_Return, {}));
    ASSERT_EQ(gevraagd.size(), 1);
    EXPECT_TRUE(gevraagd[0].startsWith(U8("Jan Smit: op dinsdag 3 maart tussen 12:05 en 12:50"))) << gevraagd[0].toStdString();
    EXPECT_EQ(agenda, nullptr);
    Verwerk();
    EXPECT_TRUE(Schrijfacties().isEmpty());
    EXPECT_TRUE(Naar("agenda/PeriodeAgenda").empty());
}

// Two chosen appointments, one dragged a day on across a clock change: the
// other moves by the same date and wall-clock time and keeps its length.
TEST_F(Acties, ChosenAppointmentsFollowByDateAndClockAcrossDaylightSaving)
{
    struct Geval {
        int Id; // of the Friday one; the Saturday one is the next
        QDate Maandag;
        const char *Vrijdag, *VrijdagEind, *Zaterdag, *ZaterdagEind;
        QDateTime Gesleept, Gevolgd;
    };
    const Geval gevallen[] = {
        {21, QDate(2026, 3, 23), "2026-03-27T10:00:00", "2026-03-27T10:45:00", "2026-03-28T10:00:00",
         "2026-03-28T10:30:00", QDateTime(QDate(2026, 3, 29), QTime(10, 0)), QDateTime(QDate(2026, 3, 28), QTime(10, 0))},
        {31, QDate(2026, 10, 19), "2026-10-23T10:00:00", "2026-10-23T10:45:00", "2026-10-24T10:00:00",
         "2026-10-24T10:30:00", QDateTime(QDate(2026, 10, 25), QTime(10, 0)), QDateTime(QDate(2026, 10, 24), QTime(10, 0))},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.Maandag.toString(Qt::ISODate).toStdString());
        ZetAfspraken({Afspraak(g.Id, 3, U8(g.Vrijdag), U8(g.VrijdagEind)),
                      Afspraak(g.Id + 1, 3, U8(g.Zaterdag), U8(g.ZaterdagEind), "asGepland", "Piet Bos")});
        agenda->WeergaveKeuze()->setCurrentIndex(2); // Week (ma-zo)
        agenda->DatumVeld()->setDate(g.Maandag);
        Verwerk();
        ASSERT_EQ(agenda->StartDag(), g.Maandag);
        ASSERT_EQ(agenda->Dagen(), 7);
        KlikOp(Punt(5, 10, 0));
        KlikOp(Punt(4, 10, 0), Qt::ShiftModifier);
        ASSERT_EQ(agenda->Keuze(), (std::vector<int>{g.Id + 1, g.Id}));
        server.WisVerzoeken();
        // Saturday 10:00 onto Sunday 10:00.
        Muis(QEvent::MouseButtonPress, Punt(5, 10, 0), Qt::LeftButton, Qt::LeftButton);
        Muis(QEvent::MouseMove, Punt(5, 10, 0) + QPoint(0, 8), Qt::NoButton, Qt::LeftButton);
        Muis(QEvent::MouseMove, Punt(6, 10, 0), Qt::NoButton, Qt::LeftButton);
        const TPlannerItem gevolgd = agenda->Planner()->Item(agenda->ItemVanId(g.Id));
        EXPECT_EQ(gevolgd.Start, g.Gevolgd);
        EXPECT_EQ(gevolgd.Start.secsTo(gevolgd.Eind), 45 * 60);
        Muis(QEvent::MouseButtonRelease, Punt(6, 10, 0), Qt::LeftButton, Qt::NoButton);
        Verwerk();
        std::map<int, QDateTime> nieuw;
        for (const QJsonObject& p : Posts("VerplaatsAfspraak"))
            nieuw[p.value(QStringLiteral("AfspraakId")).toInt()] = Tijd(p.value(QStringLiteral("NieuweStart")));
        EXPECT_EQ(nieuw, (std::map<int, QDateTime>{{g.Id + 1, g.Gesleept}, {g.Id, g.Gevolgd}}));
    }
}

// ---- arrows ----

TEST_F(Acties, ArrowsWaitForTheTimerAndSaveOnce)
{
    KlikOp(Punt(1, 9, 0));
    server.WisVerzoeken();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(agenda->Toets(Qt::Key_Down, {}));
    EXPECT_EQ(agenda->Info()->text(), U8("di 3-3 09:50 – 10:35  ·  wordt zo opgeslagen (Enter = nu, Esc = terug)"));
    EXPECT_TRUE(Schrijfacties().isEmpty());
    VuurToetsTimer();
    const auto p = Posts("VerplaatsAfspraak");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Tijd(p[0].value(QStringLiteral("NieuweStart"))), QDateTime(QDate(2026, 3, 3), QTime(9, 50)));

    // Shift+Down: one longer; saved with its new end.
    server.WisVerzoeken();
    EXPECT_TRUE(agenda->Toets(Qt::Key_Down, Qt::ShiftModifier));
    VuurToetsTimer();
    EXPECT_EQ(Schrijfacties(), QStringList{U8("WijzigTijd")});
    EXPECT_EQ(Tijd(Posts("WijzigTijd")[0].value(QStringLiteral("NieuwEind"))), QDateTime(QDate(2026, 3, 3), QTime(10, 5)));

    // Ctrl alone, or Alt, is left to others; Right on the last day is used up.
    EXPECT_FALSE(agenda->Toets(Qt::Key_Down, Qt::ControlModifier));
    EXPECT_FALSE(agenda->Toets(Qt::Key_Down, Qt::AltModifier));
    EXPECT_FALSE(agenda->ToetsTimer()->isActive());
}

// An arrow move waits for its timer; the user then drags another
// appointment and the timer's time runs out while the button is held. Nothing
// is saved or reloaded half-way; the drop saves both, each where the user
// put it, and reloads once.
TEST_F(Acties, ATimerRunningOutMidDragSavesNothingHalfWay)
{
    KlikOp(Punt(1, 9, 0));
    server.WisVerzoeken();
    EXPECT_TRUE(agenda->Toets(Qt::Key_Down, {}));
    ASSERT_TRUE(agenda->ToetsTimer()->isActive());
    // the button held as the application knows it
    QWidget* vp = agenda->Planner()->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, Punt(1, 14, 0));
    QTest::mouseMove(vp, Punt(1, 14, 0) + QPoint(0, 8));
    QTest::mouseMove(vp, Punt(1, 12, 30));
    QTest::qWait(1100);
    QMetaObject::invokeMethod(agenda->ToetsTimer(), "timeout");
    agenda->Laad(); // as the waiting list or the online bookings ask
    Verwerk();
    EXPECT_TRUE(Schrijfacties().isEmpty());
    EXPECT_TRUE(Naar("agenda/PeriodeAgenda").empty());
    QTest::mouseMove(vp, Punt(1, 11, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, Punt(1, 11, 0));
    Verwerk();
    const auto p = Posts("VerplaatsAfspraak");
    ASSERT_EQ(p.size(), 2u) << Schrijfacties().join(u' ').toStdString();
    std::map<int, QDateTime> naar;
    for (const auto& o : p)
        naar[o.value(QStringLiteral("AfspraakId")).toInt()] = Tijd(o.value(QStringLiteral("NieuweStart")));
    EXPECT_EQ(naar, (std::map<int, QDateTime>{{11, QDateTime(QDate(2026, 3, 3), QTime(9, 20))},
                                              {12, QDateTime(QDate(2026, 3, 3), QTime(11, 0))}}));
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);
}

// A box took the mouse while an appointment was held: the planner never
// sees the release. Once the button is up the drag is over, cancelled:
// a reload (F5) puts the appointment back and saves nothing, and the next
// week asked for is loaded and shown.
TEST_F(Acties, ADragWhoseReleaseWasLostEndsCancelled)
{
    for (bool volgendeWeek : {false, true}) {
        QWidget* vp = agenda->Planner()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, Punt(1, 9, 0));
        QTest::mouseMove(vp, Punt(1, 9, 0) + QPoint(0, 8));
        QTest::mouseMove(vp, Punt(1, 10, 30));
        Verwerk();
        ASSERT_EQ(agenda->Planner()->Item(agenda->ItemVanId(11)).Start, QDateTime(QDate(2026, 3, 3), QTime(10, 35)));
        QWidget doos; // the release goes to the box
        QTest::mouseRelease(&doos, Qt::LeftButton, {}, QPoint(5, 5));
        Verwerk();
        server.WisVerzoeken();
        if (volgendeWeek) {
            ZetAfspraken({Afspraak(21, 3, QStringLiteral("2026-03-10T11:00:00"), QStringLiteral("2026-03-10T11:30:00"))});
            EXPECT_TRUE(agenda->Toets(Qt::Key_Right, Qt::ControlModifier));
        } else {
            agenda->Laad(); // as F5 asks
        }
        Verwerk();
        const auto periode = Naar("agenda/PeriodeAgenda");
        ASSERT_EQ(periode.size(), 1u) << "next week " << volgendeWeek;
        EXPECT_EQ(periode[0].QueryWaarde(QStringLiteral("VanDatum")), volgendeWeek ? U8("2026-03-09") : U8("2026-03-02"));
        EXPECT_TRUE(Schrijfacties().isEmpty()) << Schrijfacties().join(u' ').toStdString();
        if (volgendeWeek) {
            EXPECT_GE(agenda->ItemVanId(21), 0);
            EXPECT_LT(agenda->ItemVanId(11), 0);
        } else {
            ASSERT_GE(agenda->ItemVanId(11), 0);
            EXPECT_EQ(agenda->Planner()->Item(agenda->ItemVanId(11)).Start, QDateTime(QDate(2026, 3, 3), QTime(9, 5)));
        }
    }
}

TEST_F(Acties, EscRevertsAndEnterSavesPendingArrows)
{
    KlikOp(Punt(1, 9, 0));
    server.WisVerzoeken();
    EXPECT_TRUE(agenda->Toets(Qt::Key_Up, {}));
    EXPECT_TRUE(agenda->Toets(Qt::Key_Escape, {}));
    EXPECT_FALSE(agenda->ToetsTimer()->isActive());
    EXPECT_TRUE(Schrijfacties().isEmpty());
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);
    EXPECT_EQ(agenda->Planner()->Item(agenda->ItemVanId(11)).Start, QDateTime(QDate(2026, 3, 3), QTime(9, 5)));
    // Esc without pending moves is not the agenda's key.
    EXPECT_FALSE(agenda->Toets(Qt::Key_Escape, {}));

    EXPECT_TRUE(agenda->Toets(Qt::Key_Right, {}));
    EXPECT_TRUE(agenda->Toets(Qt::Key_Return, {}));
    const auto p = Posts("VerplaatsAfspraak");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Tijd(p[0].value(QStringLiteral("NieuweStart"))), QDateTime(QDate(2026, 3, 4), QTime(9, 5)));
}

TEST_F(Acties, OneFailingSaveOfTwoStillSendsTheOther)
{
    server.Route(QStringLiteral("POST"), QStringLiteral("agenda/VerplaatsAfspraak"), [](const TOpgenomenVerzoek& v) {
        return v.Json().value(QStringLiteral("AfspraakId")).toInt() == 11
                   ? TNepAntwoord::Fout(400, QStringLiteral("Fout"), QStringLiteral("Kamer bezet"))
                   : TNepAntwoord::Leeg(204);
    });
    KlikOp(Punt(1, 9, 0));
    KlikOp(Punt(1, 14, 0), Qt::ShiftModifier);
    server.WisVerzoeken();
    EXPECT_TRUE(agenda->Toets(Qt::Key_Down, {}));
    EXPECT_TRUE(agenda->Info()->text().startsWith(U8("2 afspraken  ·  di 3-3 14:15 – 14:45")))
        << agenda->Info()->text().toStdString();
    VuurToetsTimer();
    EXPECT_EQ(Posts("VerplaatsAfspraak").size(), 2u);
    ASSERT_FALSE(meldingen.isEmpty());
    EXPECT_TRUE(meldingen.last().startsWith(U8("Niet alles is gelukt:\nJan Smit: "))) << meldingen.last().toStdString();
    EXPECT_TRUE(meldingen.last().endsWith(U8("Kamer bezet")));
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);
}

TEST_F(Acties, WithoutAgendaRightsNothingMoves)
{
    LogIn("gast");
    Sleep(Punt(1, 9, 0), Punt(1, 10, 30));
    KlikOp(Punt(1, 9, 0));
    // Down moves the keyboard's cell on (the appointment cannot move); no
    // move waits to be saved.
    agenda->Toets(Qt::Key_Down, {});
    EXPECT_FALSE(agenda->ToetsTimer()->isActive());
    EXPECT_EQ(agenda->Planner()->Item(agenda->ItemVanId(11)).Start, QDateTime(QDate(2026, 3, 3), QTime(9, 5)));
    agenda->WijzigStatus(11, QStringLiteral("asVoltooid"));
    agenda->NieuwTik();
    EXPECT_EQ(agenda->Dialoog(), nullptr);
    EXPECT_TRUE(Schrijfacties().isEmpty());
}

// ---- slot selection, keys, back and swipe ----

TEST_F(Acties, SlotSelectionEnterAndTheBackChain)
{
    Muis(QEvent::MouseButtonPress, Punt(2, 10, 0), Qt::LeftButton, Qt::LeftButton);
    Muis(QEvent::MouseButtonRelease, Punt(2, 10, 45), Qt::LeftButton, Qt::NoButton);
    Verwerk();
    EXPECT_EQ(agenda->SelKolom(), 2);
    EXPECT_EQ(agenda->Info()->text(),
              U8("Tijdvak 10:00 – 11:00: dubbelklik of Enter voor een nieuwe afspraak (Esc = wissen)"));
    EXPECT_TRUE(agenda->Toets(Qt::Key_Return, {}));
    ASSERT_NE(agenda->Dialoog(), nullptr);
    EXPECT_EQ(agenda->Dialoog()->DuurVeld()->text(), U8("60"));
    EXPECT_EQ(agenda->Dialoog()->TijdVeld()->time(), QTime(10, 0));
    EXPECT_EQ(agenda->Dialoog()->DatumVeld()->date(), QDate(2026, 3, 4));
    EXPECT_EQ(agenda->SelKolom(), -1);
    // No key while the editor is open; back closes only the editor.
    EXPECT_FALSE(agenda->Toets(Qt::Key_Right, Qt::ControlModifier));
    EXPECT_TRUE(agenda->Terug());
    EXPECT_EQ(agenda->Dialoog(), nullptr);

    Klik(Knop(U8("Maand")));
    Klik(Knop(U8("Wachtlijst")));
    Muis(QEvent::MouseButtonPress, Punt(0, 10, 0), Qt::LeftButton, Qt::LeftButton);
    Muis(QEvent::MouseButtonRelease, Punt(0, 10, 30), Qt::LeftButton, Qt::NoButton);
    Verwerk();
    EXPECT_TRUE(agenda->Terug());
    EXPECT_FALSE(agenda->Maandoverzicht()->Zichtbaar());
    EXPECT_TRUE(agenda->WachtVlak()->isVisible());
    EXPECT_TRUE(agenda->Terug());
    EXPECT_FALSE(agenda->WachtVlak()->isVisible());
    EXPECT_EQ(agenda->SelKolom(), 0);
    EXPECT_TRUE(agenda->Terug());
    EXPECT_EQ(agenda->SelKolom(), -1);
    EXPECT_FALSE(agenda->Terug());

    // Ctrl+Right pages wherever the focus is; Ctrl+T goes back to today.
    EXPECT_TRUE(agenda->Toets(Qt::Key_Right, Qt::ControlModifier));
    EXPECT_EQ(agenda->Datum(), QDate(2026, 3, 10));
    EXPECT_TRUE(agenda->Toets(Qt::Key_T, Qt::ControlModifier));
    EXPECT_EQ(agenda->Datum(), QDate(2026, 3, 3));
}

TEST_F(Acties, TiltingTheWheelRightPagesForwardOnce)
{
    // The sign that moves a horizontal scroll bar right.
    QScrollBar balk(Qt::Horizontal);
    balk.setRange(0, 100);
    balk.setValue(50);
    QWheelEvent rechts(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
    QApplication::sendEvent(&balk, &rechts);
    ASSERT_GT(balk.value(), 50);

    QWidget* vp = agenda->Planner()->viewport();
    const auto wiel = [&](int x) {
        QWheelEvent e(QPointF(300, 300), vp->mapToGlobal(QPointF(300, 300)), QPoint(), QPoint(x, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
    };
    wiel(-40);
    wiel(-40);
    EXPECT_EQ(agenda->Datum(), QDate(2026, 3, 3));
    wiel(-40);
    EXPECT_EQ(agenda->Datum(), QDate(2026, 3, 10));
    wiel(-40);
    EXPECT_EQ(agenda->Datum(), QDate(2026, 3, 10));
    // While the month overview is up, nothing pages.
    Klik(Knop(U8("Maand")));
    EXPECT_TRUE(agenda->Veeg(-100, true, false));
    EXPECT_EQ(agenda->Datum(), QDate(2026, 3, 10));
}

} // namespace
