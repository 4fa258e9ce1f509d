// The agenda with the keyboard, through real key events on the widgets:
// arrows stay in the control that has the focus; the planner's own
// keyboard selection (a cell, a slot, an appointment) with Space, Enter,
// the menu key and Shift+F10; the focus shown; what assistive technology
// reads; today in view in a wide work week; moves on the clock-change days.

#include "ActieOmgeving.h"
#include "HoofdvensterProef.h"
#include "uKvlThema.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QScrollBar>
#include <QTableView>
#include <map>

namespace {

QDateTime Om(int maand, int dag, int uur, int minuut)
{
    return QDateTime(QDate(2026, maand, dag), QTime(uur, minuut));
}

// Tuesday 3 March (day 1 of the work week): 2 of Ans (the stored one, so
// the editor opens it) and 12; Wednesday 13 of Bert.
QJsonArray Dinsdag()
{
    return {Met(Afspraak(2, 3, QStringLiteral("2026-03-03T09:05:00"), QStringLiteral("2026-03-03T09:50:00")),
                {{"KlantId", 101}, {"VestigingId", 1}, {"BehandelingTypeId", 1}}),
            Met(Afspraak(12, 3, QStringLiteral("2026-03-03T14:00:00"), QStringLiteral("2026-03-03T14:30:00"),
                         "asBevestigd", "Piet Bos"),
                {{"KlantId", 102}, {"VestigingId", 1}}),
            Met(Afspraak(13, 4, QStringLiteral("2026-03-04T09:00:00"), QStringLiteral("2026-03-04T09:15:00"),
                         "asGepland", "Kees Kok"),
                {{"KlantId", 103}})};
}

class Toetsen : public ActieTest {
protected:
    void SetUp() override
    {
        ActieTest::SetUp();
        if (HasFatalFailure())
            return;
        ZetAfspraken(Dinsdag());
        agenda->Laad();
        ASSERT_TRUE(QTest::qWaitForWindowActive(vorm.get()));
        server.WisVerzoeken();
    }
    TAgendaPlanner* P() const { return agenda->Planner(); }
    void Toets(int toets, Qt::KeyboardModifiers mods = {}, QWidget* naar = nullptr)
    {
        QTest::keyClick(naar ? naar : P(), Qt::Key(toets), mods);
        Verwerk();
    }
    // Tab brings the focus to the planner.
    void FocusOpPlanner()
    {
        P()->setFocus(Qt::TabFocusReason);
        Verwerk();
        ASSERT_EQ(QApplication::focusWidget(), P());
    }
    QDateTime StartVan(TFmxAgenda* a, int id) const
    {
        const int i = a->ItemVanId(id);
        return i >= 0 ? a->Planner()->Item(i).Start : QDateTime();
    }
    QDateTime EindVan(TFmxAgenda* a, int id) const
    {
        const int i = a->ItemVanId(id);
        return i >= 0 ? a->Planner()->Item(i).Eind : QDateTime();
    }
    static void KlikIn(TFmxAgenda* a, QPointF p)
    {
        QTest::mouseClick(a->Planner()->viewport(), Qt::LeftButton, {}, p.toPoint());
        Verwerk();
    }
    // The main window at 1400 x 860, signed in, with its own agenda open.
    TFmxAgenda* InHetHoofdvenster(std::unique_ptr<TFrmMainFmx>& venster)
    {
        venster = MaakHoofdvenster();
        HoofdvensterInloggen(server, *venster);
        auto* a = dynamic_cast<TFmxAgenda*>(venster->Agenda());
        EXPECT_TRUE(a);
        Verwerk();
        return a;
    }
    // The sent starts of the moves, by appointment.
    std::map<int, QDateTime> Verplaatst() const
    {
        std::map<int, QDateTime> uit;
        for (const QJsonObject& p : Posts("VerplaatsAfspraak"))
            uit[p.value(QStringLiteral("AfspraakId")).toInt()] = Tijd(p.value(QStringLiteral("NieuweStart")));
        return uit;
    }
};

// ---- arrows belong to the control that has the focus ----

// In the running program every key passes the agenda before the control
// that has the focus. With the appointment last clicked, Down in the view
// choice and the arrows in the date field are those controls' own: nothing
// moves and nothing is sent. Back in the planner the arrow moves it, and
// Enter saves that move at once.
TEST_F(Toetsen, ArrowsInTheViewChoiceAndTheDateFieldStayThere)
{
    std::unique_ptr<TFrmMainFmx> venster;
    TFmxAgenda* a = InHetHoofdvenster(venster);
    ASSERT_TRUE(a && !HasFatalFailure());
    ASSERT_EQ(a->WeergaveKeuze()->currentIndex(), 1); // Werkweek
    ASSERT_GE(a->ItemVanId(2), 0);
    KlikIn(a, a->Planner()->ItemRect(a->ItemVanId(2)).center());
    ASSERT_EQ(a->ToetsId(), 2);
    server.WisVerzoeken();

    a->WeergaveKeuze()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), a->WeergaveKeuze());
    QTest::keyClick(a->WeergaveKeuze(), Qt::Key_Down);
    Verwerk();
    EXPECT_EQ(a->WeergaveKeuze()->currentIndex(), 2); // the choice took the key: Week (ma-zo)
    EXPECT_EQ(a->Dagen(), 7);
    EXPECT_FALSE(a->ToetsTimer()->isActive());

    a->DatumVeld()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), a->DatumVeld());
    for (int toets : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(a->DatumVeld(), Qt::Key(toets));
    Verwerk();
    EXPECT_FALSE(a->ToetsTimer()->isActive());
    EXPECT_EQ(StartVan(a, 2), Om(3, 3, 9, 5));
    EXPECT_TRUE(Posts("VerplaatsAfspraak").empty());
    EXPECT_TRUE(Posts("WijzigTijd").empty());

    a->Planner()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(a->Planner(), Qt::Key_Down);
    EXPECT_TRUE(a->ToetsTimer()->isActive());
    EXPECT_EQ(StartVan(a, 2), Om(3, 3, 9, 20));
    QTest::keyClick(a->Planner(), Qt::Key_Return);
    Verwerk();
    EXPECT_EQ(Verplaatst(), (std::map<int, QDateTime>{{2, Om(3, 3, 9, 20)}}));
}

// A slot chosen with the keys belongs to the planner: Enter in the date
// field is the field's own and goes to the typed day; it opens no new
// appointment on the slot. Back in the planner Enter on a slot does.
TEST_F(Toetsen, EnterInTheDateFieldWithASlotGoesToTheDay)
{
    std::unique_ptr<TFrmMainFmx> venster;
    TFmxAgenda* a = InHetHoofdvenster(venster);
    ASSERT_TRUE(a && !HasFatalFailure());
    const QDate start = a->StartDag();
    a->Planner()->setFocus(Qt::TabFocusReason);
    Verwerk();
    QTest::keyClick(a->Planner(), Qt::Key_Down);
    QTest::keyClick(a->Planner(), Qt::Key_Down, Qt::ShiftModifier);
    Verwerk();
    ASSERT_GE(a->SelKolom(), 0);
    a->DatumVeld()->setFocus(Qt::TabFocusReason);
    Verwerk();
    ASSERT_EQ(QApplication::focusWidget(), a->DatumVeld());
    // two weeks on or back in the same month: the day typed, then Enter
    const QDate eerst = a->DatumVeld()->date();
    const int stap = eerst.day() <= 14 ? 14 : -14;
    const QDate doel = eerst.addDays(stap);
    QTest::keyClicks(a->DatumVeld(), doel.toString(QStringLiteral("dd")));
    QTest::keyClick(a->DatumVeld(), Qt::Key_Return);
    Verwerk();
    EXPECT_EQ(a->Dialoog(), nullptr) << "Enter in the date field opened a new appointment on the slot";
    EXPECT_EQ(a->DatumVeld()->date(), doel);
    EXPECT_EQ(a->StartDag(), start.addDays(stap));

    a->Planner()->setFocus(Qt::TabFocusReason);
    Verwerk();
    QTest::keyClick(a->Planner(), Qt::Key_Down, Qt::ShiftModifier);
    Verwerk();
    ASSERT_GE(a->SelKolom(), 0);
    QTest::keyClick(a->Planner(), Qt::Key_Return);
    Verwerk();
    EXPECT_NE(a->Dialoog(), nullptr) << "Enter on the slot in the planner";
    if (a->Dialoog())
        a->Terug();
    Verwerk();
}

// The top bar's paging sets the date field without its signal: a day then
// picked in the calendar loads, also the one shown before the paging.
TEST_F(Toetsen, APickInTheCalendarAfterPagingLoads)
{
    std::unique_ptr<TFrmMainFmx> venster;
    TFmxAgenda* a = InHetHoofdvenster(venster);
    ASSERT_TRUE(a && !HasFatalFailure());
    QDateEdit* veld = a->DatumVeld();
    const QDate eerst = veld->date();
    const QDate start = a->StartDag();
    a->Planner()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(a->Planner(), Qt::Key_Right, Qt::ControlModifier);
    Verwerk();
    ASSERT_EQ(a->StartDag(), start.addDays(7));
    ASSERT_EQ(veld->date(), eerst.addDays(7));
    // The calendar opens on the date shown; a week up and Enter.
    QTest::mouseClick(veld, Qt::LeftButton, {}, QPoint(veld->width() - 6, veld->height() / 2));
    Verwerk();
    QCalendarWidget* kalender = veld->calendarWidget();
    ASSERT_TRUE(kalender->isVisible());
    auto* dagen = kalender->findChild<QTableView*>();
    ASSERT_NE(dagen, nullptr);
    QTest::keyClick(dagen, Qt::Key_Up);
    QTest::keyClick(dagen, Qt::Key_Return);
    Verwerk();
    EXPECT_EQ(veld->date(), eerst);
    EXPECT_EQ(a->StartDag(), start) << "the field shows " << veld->text().toStdString();
}

// Esc lets go of the chosen appointment (it stays chosen across reloads,
// as the mouse left it): the next arrow moves the keyboard's cell from
// where the appointment stands, not the appointment.
TEST_F(Toetsen, EscLetsGoOfTheChosenAppointment)
{
    std::unique_ptr<TFrmMainFmx> venster;
    TFmxAgenda* a = InHetHoofdvenster(venster);
    ASSERT_TRUE(a && !HasFatalFailure());
    KlikIn(a, a->Planner()->ItemRect(a->ItemVanId(12)).center());
    ASSERT_EQ(a->ToetsId(), 12);
    a->Laad();
    ASSERT_EQ(a->ToetsId(), 12);
    server.WisVerzoeken();

    QTest::keyClick(a->Planner(), Qt::Key_Escape);
    Verwerk();
    EXPECT_EQ(a->ToetsId(), 0);
    EXPECT_TRUE(a->Keuze().empty());
    // Tuesday is column 1; 14:00 is row 24 of a grid from 08:00.
    EXPECT_EQ(a->Cursor(), QPoint(1, 24));
    QTest::keyClick(a->Planner(), Qt::Key_Down);
    Verwerk();
    EXPECT_EQ(a->Cursor(), QPoint(1, 25));
    EXPECT_FALSE(a->ToetsTimer()->isActive());
    EXPECT_EQ(StartVan(a, 12), Om(3, 3, 14, 0));
    EXPECT_TRUE(Schrijfacties().isEmpty());
}

// ---- the planner's keyboard selection ----

// Tab into the planner: the keyboard's cell starts in today's column at the
// top row in view. Arrows walk the cells and say what is there; Space
// chooses the appointment as a click would; then the arrows move it (the
// move waits for its timer, Enter saves it now) and Enter opens it.
TEST_F(Toetsen, TheKeyboardWalksChoosesMovesAndOpens)
{
    FocusOpPlanner();
    EXPECT_EQ(agenda->Cursor(), QPoint(1, 0)); // Tuesday 08:00
    for (int i = 0; i < 4; ++i)
        Toets(Qt::Key_Down);
    EXPECT_EQ(agenda->Cursor(), QPoint(1, 4)); // 09:00, under appointment 2
    EXPECT_EQ(agenda->Info()->text(), U8("09:05–09:50  Jan Smit  ·  Voetzorg  ·  Gepland"));
    EXPECT_EQ(agenda->ToetsId(), 0);
    Toets(Qt::Key_Right);
    EXPECT_EQ(agenda->Cursor(), QPoint(2, 4));
    EXPECT_EQ(agenda->Info()->text(), U8("09:00–09:15  Kees Kok  ·  Voetzorg  ·  Gepland"));
    Toets(Qt::Key_Down);
    EXPECT_EQ(agenda->Info()->text(), U8("woensdag 4 maart, 09:15  –  Ans de Vries"));
    Toets(Qt::Key_Left);
    EXPECT_EQ(agenda->Cursor(), QPoint(1, 5)); // 09:15, still under appointment 2
    Toets(Qt::Key_Space);
    EXPECT_EQ(agenda->ToetsId(), 2);
    EXPECT_EQ(agenda->Keuze(), std::vector<int>{2});
    EXPECT_TRUE(Schrijfacties().isEmpty());

    Toets(Qt::Key_Down);
    EXPECT_TRUE(agenda->ToetsTimer()->isActive());
    EXPECT_EQ(StartVan(agenda.get(), 2), Om(3, 3, 9, 20));
    EXPECT_EQ(agenda->Info()->text(), U8("di 3-3 09:20 – 10:05  ·  wordt zo opgeslagen (Enter = nu, Esc = terug)"));
    Toets(Qt::Key_Return);
    EXPECT_EQ(Verplaatst(), (std::map<int, QDateTime>{{2, Om(3, 3, 9, 20)}}));
    EXPECT_FALSE(agenda->ToetsTimer()->isActive());

    // Nothing pending: Enter opens the appointment with the keyboard.
    EXPECT_EQ(agenda->ToetsId(), 2);
    Toets(Qt::Key_Return);
    ASSERT_NE(agenda->Dialoog(), nullptr);
    EXPECT_EQ(agenda->Dialoog()->Titel()->text(), U8("Afspraak wijzigen"));
    EXPECT_EQ(agenda->Dialoog()->ZoekVeld()->text(), U8("Smit"));
}

// Two appointments of one employee that overlap share a cell side by side:
// Space on the chosen one goes on to the other, and round again.
TEST_F(Toetsen, SpaceReachesEachAppointmentThatSharesACell)
{
    QJsonArray dag = Dinsdag();
    dag.append(Met(Afspraak(14, 3, QStringLiteral("2026-03-03T09:00:00"), QStringLiteral("2026-03-03T09:30:00"),
                            "asGepland", "Lies Lam"),
                   {{"KlantId", 104}, {"VestigingId", 1}}));
    ZetAfspraken(dag);
    agenda->Laad();
    Verwerk();
    FocusOpPlanner();
    for (int i = 0; i < 4; ++i)
        Toets(Qt::Key_Down);
    ASSERT_EQ(agenda->Cursor(), QPoint(1, 4)); // Tuesday 09:00, under both
    Toets(Qt::Key_Space);
    const int eerste = agenda->ToetsId();
    ASSERT_TRUE(eerste == 2 || eerste == 14) << eerste;
    const int tweede = eerste == 2 ? 14 : 2;
    Toets(Qt::Key_Space);
    EXPECT_EQ(agenda->ToetsId(), tweede);
    EXPECT_EQ(agenda->Keuze(), std::vector<int>{tweede});
    Toets(Qt::Key_Space);
    EXPECT_EQ(agenda->ToetsId(), eerste);
    Toets(Qt::Key_Space);
    EXPECT_EQ(agenda->ToetsId(), tweede);
    EXPECT_TRUE(Schrijfacties().isEmpty());
}

// Shift+Down from an empty cell selects a slot, drawn over the cells and
// named in the information line; Enter makes a new appointment of it.
// Shift+F10 on the slot opens the empty-slot menu, whose "Nieuwe afspraak
// hier..." takes the slot; the menu key on the chosen appointment opens its
// menu.
TEST_F(Toetsen, AKeyboardSlotTheNewAppointmentAndTheMenus)
{
    FocusOpPlanner();
    // Wednesday 10:00: column 2, row 8.
    Toets(Qt::Key_Right);
    for (int i = 0; i < 8; ++i)
        Toets(Qt::Key_Down);
    ASSERT_EQ(agenda->Cursor(), QPoint(2, 8));
    Toets(Qt::Key_Down, Qt::ShiftModifier);
    Toets(Qt::Key_Down, Qt::ShiftModifier);
    Toets(Qt::Key_Down, Qt::ShiftModifier);
    Toets(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(agenda->SelKolom(), 2);
    EXPECT_EQ(agenda->SelVan(), Om(3, 4, 10, 0));
    EXPECT_EQ(agenda->SelTot(), Om(3, 4, 10, 45));
    EXPECT_EQ(agenda->Info()->text(),
              U8("Tijdvak 10:00 – 10:45: dubbelklik of Enter voor een nieuwe afspraak (Esc = wissen)"));
    // Left and Right keep the slot where it is.
    Toets(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(agenda->Cursor(), QPoint(2, 10));
    EXPECT_EQ(agenda->SelVan(), Om(3, 4, 10, 0));

    // The slot is drawn: its cells in the selection's see-through blue.
    const QImage beeld = P()->viewport()->grab().toImage();
    const TPlannerGeometrie& g = P()->Geometrie();
    const QPoint binnen = g.CelRect(2, 9).center().toPoint();
    const QPoint buiten = g.CelRect(2, 12).center().toPoint();
    EXPECT_NE(beeld.pixelColor(binnen), beeld.pixelColor(buiten));
    EXPECT_EQ(beeld.pixelColor(buiten), QColor(Qt::white));

    Toets(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(agenda->Menu());
    EXPECT_TRUE(agenda->Menu()->isVisible());
    const QStringList leeg = Teksten(agenda->Menu());
    ASSERT_FALSE(leeg.isEmpty());
    EXPECT_EQ(leeg.first(), U8("woensdag 4 maart, 10:30  –  Ans de Vries"));
    agenda->Menu()->close();
    Verwerk();

    Toets(Qt::Key_Return);
    ASSERT_NE(agenda->Dialoog(), nullptr);
    EXPECT_EQ(agenda->Dialoog()->DatumVeld()->date(), QDate(2026, 3, 4));
    EXPECT_EQ(agenda->Dialoog()->TijdVeld()->time(), QTime(10, 0));
    EXPECT_EQ(agenda->Dialoog()->DuurVeld()->text(), U8("45"));
    EXPECT_EQ(agenda->SelKolom(), -1);
    EXPECT_TRUE(agenda->Terug());
    ASSERT_EQ(agenda->Dialoog(), nullptr);

    // The menu key on the chosen appointment: its own menu.
    FocusOpPlanner();
    Toets(Qt::Key_Left);
    for (int i = 0; i < 6; ++i)
        Toets(Qt::Key_Up);
    ASSERT_EQ(agenda->Cursor(), QPoint(1, 4));
    Toets(Qt::Key_Space);
    ASSERT_EQ(agenda->ToetsId(), 2);
    Toets(Qt::Key_Menu);
    ASSERT_TRUE(agenda->Menu());
    EXPECT_TRUE(agenda->Menu()->isVisible());
    const QStringList afspraak = Teksten(agenda->Menu());
    ASSERT_GE(afspraak.size(), 3);
    EXPECT_EQ(afspraak[0], U8("09:05  Jan Smit"));
    EXPECT_EQ(afspraak[2], U8("Openen / wijzigen..."));
    agenda->Menu()->close();
    Verwerk();
    EXPECT_TRUE(Schrijfacties().isEmpty());
}

// The planner shows that it has the focus: a frame around it in the main
// colour and the keyboard's cell framed in the selection's blue. Without
// the focus neither is drawn.
TEST_F(Toetsen, ThePlannerShowsThatItHasTheFocus)
{
    const QPoint rand(1, P()->viewport()->height() / 2);
    const TPlannerGeometrie& g = P()->Geometrie();
    const QColor primair = QColor::fromRgba(Thema().Primair);
    const QColor blauw = QColor::fromRgba(0xFF0078D7);

    agenda->MedewerkerKeuze()->setFocus(Qt::TabFocusReason);
    Verwerk();
    QImage zonder = P()->viewport()->grab().toImage();
    EXPECT_NE(zonder.pixelColor(rand), primair);

    FocusOpPlanner();
    Toets(Qt::Key_Down);
    ASSERT_EQ(agenda->Cursor(), QPoint(1, 1));
    const QImage met = P()->viewport()->grab().toImage();
    EXPECT_EQ(met.pixelColor(rand), primair);
    const QRectF cel = g.CelRect(1, 1);
    const QPoint celRand(int(cel.center().x()), int(cel.top()) + 1);
    EXPECT_EQ(met.pixelColor(celRand), blauw);

    agenda->MedewerkerKeuze()->setFocus(Qt::TabFocusReason);
    Verwerk();
    zonder = P()->viewport()->grab().toImage();
    EXPECT_NE(zonder.pixelColor(rand), primair);
    EXPECT_NE(zonder.pixelColor(celRand), blauw);
}

// The keyboard's cell on an appointment it has not chosen: its frame runs
// around the appointment, under it, never through its texts.
TEST_F(Toetsen, TheKeyboardCellsFrameGoesAroundAnAppointment)
{
    FocusOpPlanner();
    for (int i = 0; i < 5; ++i)
        Toets(Qt::Key_Down);
    ASSERT_EQ(agenda->Cursor(), QPoint(1, 5)); // Tuesday 09:15, under appointment 2 (09:05-09:50)
    ASSERT_EQ(agenda->ToetsId(), 0);
    const QImage beeld = P()->viewport()->grab().toImage();
    const QColor blauw = QColor::fromRgba(0xFF0078D7);
    const QRect r = P()->ItemRect(agenda->ItemVanId(2)).toRect();
    ASSERT_FALSE(r.isEmpty());
    for (const int x : {r.left() + r.width() / 4, r.center().x(), r.right() - r.width() / 4}) {
        int door = 0;
        for (int y = r.top() + 2; y <= r.bottom() - 2; ++y)
            door += beeld.pixelColor(x, y) == blauw;
        EXPECT_EQ(door, 0) << "the frame crosses the appointment at x " << x;
        bool boven = false;
        for (int y = r.top() - 4; y < r.top(); ++y)
            boven = boven || beeld.pixelColor(x, y) == blauw;
        EXPECT_TRUE(boven) << "the frame runs above the appointment at x " << x;
    }
}

// A new appointment made from the keyboard is the chosen one once saved:
// the arrows move it at once, no Space needed.
TEST_F(Toetsen, ANewAppointmentIsChosenAndTheArrowsMoveIt)
{
    FocusOpPlanner();
    Toets(Qt::Key_Right);
    for (int i = 0; i < 8; ++i)
        Toets(Qt::Key_Down);
    ASSERT_EQ(agenda->Cursor(), QPoint(2, 8)); // Wednesday 10:00
    Toets(Qt::Key_Down, Qt::ShiftModifier);
    Toets(Qt::Key_Down, Qt::ShiftModifier);
    Toets(Qt::Key_Return);
    TFmxAfspraak* e = agenda->Dialoog();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->TijdVeld()->time(), QTime(10, 0));
    QJsonArray dag = Dinsdag();
    dag.append(Met(Afspraak(77, 3, QStringLiteral("2026-03-04T10:00:00"), QStringLiteral("2026-03-04T10:45:00"),
                            "asGepland", "Grietje Bakker"),
                   {{"KlantId", 102}}));
    ZetAfspraken(dag);
    Klik(e->KnopOpslaan());
    Verwerk();
    ASSERT_EQ(agenda->Dialoog(), nullptr);
    ASSERT_EQ(Schrijfacties(), QStringList{U8("MaakAfspraak")});
    EXPECT_EQ(agenda->ToetsId(), 77);
    EXPECT_EQ(agenda->Keuze(), std::vector<int>{77});
    EXPECT_EQ(QApplication::focusWidget(), P());

    Toets(Qt::Key_Down, {}, QApplication::focusWidget());
    EXPECT_TRUE(agenda->ToetsTimer()->isActive());
    EXPECT_EQ(StartVan(agenda.get(), 77), Om(3, 4, 10, 15));
    EXPECT_EQ(agenda->Info()->text(), U8("wo 4-3 10:15 – 11:00  ·  wordt zo opgeslagen (Enter = nu, Esc = terug)"));
    Toets(Qt::Key_Escape);
    EXPECT_EQ(StartVan(agenda.get(), 77), Om(3, 4, 10, 0));
    EXPECT_EQ(Schrijfacties(), QStringList{U8("MaakAfspraak")});
}

// What assistive technology finds in the planner: a list named "Agenda"
// whose items are the shown appointments by day, time and client, each
// where the planner draws it; the clicked one is selected, and the one the
// keyboard stands on has the focus. A move not yet saved reads where it
// stands now.
TEST_F(Toetsen, AssistiveTechnologyReadsTheAppointments)
{
    QAccessibleInterface* planner = QAccessible::queryAccessibleInterface(P());
    ASSERT_TRUE(planner);
    EXPECT_EQ(planner->role(), QAccessible::List);
    EXPECT_EQ(planner->text(QAccessible::Name), U8("Agenda"));
    ASSERT_EQ(planner->childCount(), 3);
    std::map<QString, QString> namen;
    for (int i = 0; i < planner->childCount(); ++i) {
        QAccessibleInterface* a = planner->child(i);
        ASSERT_TRUE(a && a->isValid());
        EXPECT_EQ(a->role(), QAccessible::ListItem);
        EXPECT_EQ(a->parent(), planner);
        EXPECT_EQ(planner->indexOfChild(a), i);
        namen[a->text(QAccessible::Name)] = a->text(QAccessible::Description);
        // Where it is drawn on the screen.
        const QRectF vak = P()->ItemRect(i);
        EXPECT_TRUE(a->rect().contains(P()->viewport()->mapToGlobal(vak.center().toPoint()))) << i;
    }
    EXPECT_EQ(namen, (std::map<QString, QString>{
                         {U8("dinsdag 3 maart, 09:05–09:50, Jan Smit"), U8("09:05–09:50  Jan Smit  ·  Voetzorg  ·  Gepland")},
                         {U8("dinsdag 3 maart, 14:00–14:30, Piet Bos"), U8("14:00–14:30  Piet Bos  ·  Voetzorg  ·  Bevestigd")},
                         {U8("woensdag 4 maart, 09:00–09:15, Kees Kok"), U8("09:00–09:15  Kees Kok  ·  Voetzorg  ·  Gepland")}}));

    KlikOp(Punt(1, 14, 0));
    ASSERT_EQ(agenda->ToetsId(), 12);
    const int item12 = agenda->ItemVanId(12);
    QAccessibleInterface* a12 = planner->child(item12);
    EXPECT_TRUE(a12->state().selected);
    EXPECT_TRUE(a12->state().focused);
    EXPECT_EQ(planner->focusChild(), a12);
    EXPECT_FALSE(planner->child(agenda->ItemVanId(2))->state().selected);
    const QPoint midden = P()->viewport()->mapToGlobal(P()->ItemRect(item12).center().toPoint());
    EXPECT_EQ(planner->childAt(midden.x(), midden.y()), a12);

    Toets(Qt::Key_Down);
    EXPECT_EQ(a12->text(QAccessible::Name), U8("dinsdag 3 maart, 14:15–14:45, Piet Bos"));
}

// ---- today in view ----

// A work week with five employees side by side is 25 columns of 90 px: on
// Thursday the planner opens with Thursday's columns in view. A reload of
// the same week leaves the user's own scrolling alone; another week and
// back to this one shows today again.
TEST_F(Toetsen, TodayIsInViewInAWideWorkWeek)
{
    const auto mw = [](int id, const char* naam) {
        return QJsonObject{{QStringLiteral("Id"), id}, {QStringLiteral("Naam"), U8(naam)},
                           {QStringLiteral("Actief"), true}};
    };
    server.ZetEntiteiten(QStringLiteral("Medewerker"), {mw(3, "Ans de Vries"), mw(4, "Bert Bos"), mw(5, "Carla Kok"),
                                                        mw(6, "Dirk Dam"), mw(7, "Eva Eik")});
    klok->Zet(QDateTime(QDate(2026, 3, 5), QTime(10, 30))); // Thursday
    agenda.reset();
    agenda = std::make_unique<TFmxAgenda>(nullptr, vorm.get(), vorm.get());
    Verwerk();
    agenda->Laad();
    agenda->MedewerkerKeuze()->setCurrentIndex(0); // Alle medewerkers
    Verwerk();
    ASSERT_EQ(agenda->KolMed(), 5);
    const TPlannerGeometrie& g = P()->Geometrie();
    ASSERT_FALSE(g.Rekken);
    ASSERT_EQ(g.KolomBreedte(), 90);
    const auto InBeeld = [&](int kolom) {
        const QRectF kop = g.KopRect(kolom);
        return kop.left() >= g.LiniaalBreedte - 0.5 && kop.right() <= g.Breedte + 0.5;
    };
    // Thursday: columns 15 to 19.
    for (int c = 15; c < 20; ++c)
        EXPECT_TRUE(InBeeld(c)) << c;
    EXPECT_FALSE(InBeeld(0));

    P()->horizontalScrollBar()->setValue(0);
    agenda->Laad();
    Verwerk();
    EXPECT_EQ(P()->horizontalScrollBar()->value(), 0);

    Klik(Knop(U8("›")));
    Klik(Knop(U8("Vandaag")));
    Verwerk();
    for (int c = 15; c < 20; ++c)
        EXPECT_TRUE(InBeeld(c)) << c;
}

// ---- the clock-change days ----

// A move keeps the length the planner shows, in wall-clock minutes, in
// every process: 01:30-02:30 in the repeated hour of 25 October stays an
// hour, and 01:30-03:30 over the skipped hour of 29 March stays two, by
// drag and by arrow. Which of the two moments "02:30" on 25 October is
// read as follows what the process converted last; the other appointment
// of that day, read before it, leaves winter time behind.
TEST_F(Toetsen, MovesOnTheClockChangeDaysKeepTheWallClockLength)
{
    struct Geval {
        const char* Naam;
        QDate Maandag;
        const char *Van, *Tot;      // the appointment on the Sunday
        QDateTime Gesleept, GesleeptEind; // dropped on the Sunday's 06:00 cell
        QDateTime Links, LinksEind;       // one day back with the arrow
    };
    const Geval gevallen[] = {
        {"25 October", QDate(2026, 10, 19), "2026-10-25T01:30:00", "2026-10-25T02:30:00", Om(10, 25, 6, 0),
         Om(10, 25, 7, 0), Om(10, 24, 1, 30), Om(10, 24, 2, 30)},
        {"29 March", QDate(2026, 3, 23), "2026-03-29T01:30:00", "2026-03-29T03:30:00", Om(3, 29, 6, 0),
         Om(3, 29, 8, 0), Om(3, 28, 1, 30), Om(3, 28, 3, 30)},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        // Winter time read last before the appointment's own times.
        ZetAfspraken({Afspraak(51, 3, U8(g.Van).left(11) + U8("16:00:00"), U8(g.Van).left(11) + U8("16:30:00")),
                      Afspraak(52, 3, U8(g.Van), U8(g.Tot))});
        agenda->WeergaveKeuze()->setCurrentIndex(2); // Week (ma-zo)
        agenda->DatumVeld()->setDate(g.Maandag);
        Verwerk();
        ASSERT_EQ(agenda->StartDag(), g.Maandag);
        ASSERT_GE(agenda->ItemVanId(52), 0);

        // The drag: grabbed in its 01:30 cell, dropped on the 06:00 cell.
        server.WisVerzoeken();
        Muis(QEvent::MouseButtonPress, Punt(6, 1, 30), Qt::LeftButton, Qt::LeftButton);
        Muis(QEvent::MouseMove, Punt(6, 1, 30) + QPoint(0, 8), Qt::NoButton, Qt::LeftButton);
        Muis(QEvent::MouseMove, Punt(6, 6, 0), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(StartVan(agenda.get(), 52), g.Gesleept);
        EXPECT_EQ(EindVan(agenda.get(), 52), g.GesleeptEind);
        EXPECT_EQ(agenda->Info()->text(), U8("Verplaatsen naar zo %1 %2 – %3  ·  loslaten om op te slaan")
                                              .arg(g.Gesleept.toString(QStringLiteral("d-M")),
                                                   g.Gesleept.toString(QStringLiteral("hh:mm")),
                                                   g.GesleeptEind.toString(QStringLiteral("hh:mm"))));
        Muis(QEvent::MouseButtonRelease, Punt(6, 6, 0), Qt::LeftButton, Qt::NoButton);
        Verwerk();
        EXPECT_EQ(Verplaatst(), (std::map<int, QDateTime>{{52, g.Gesleept}}));
        EXPECT_TRUE(Posts("WijzigTijd").empty());

        // The arrow: the same appointment, reloaded where it was, a day back.
        ASSERT_EQ(agenda->ToetsId(), 52);
        ASSERT_EQ(StartVan(agenda.get(), 52).time(), QTime(1, 30));
        server.WisVerzoeken();
        P()->setFocus(Qt::TabFocusReason);
        Toets(Qt::Key_Left);
        EXPECT_EQ(StartVan(agenda.get(), 52), g.Links);
        EXPECT_EQ(EindVan(agenda.get(), 52), g.LinksEind);
        Toets(Qt::Key_Return);
        EXPECT_EQ(Verplaatst(), (std::map<int, QDateTime>{{52, g.Links}}));
        EXPECT_TRUE(Posts("WijzigTijd").empty());
    }
}

} // namespace
