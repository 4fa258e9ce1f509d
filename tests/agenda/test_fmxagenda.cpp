// The agenda screen against the fake server: what it asks, what the
// planner shows, failures, the month overview, the waiting-list panel and
// the picture the planner paints.

#include "AgendaOmgeving.h"
#include "KeuzeBladProef.h"
#include "Wachten.h"
#include "VreemdeTekst.h"
#include "uKvlThema.h"
#include "uSchermen.h"
#include "uFmxAfspraak.h"

#include <QAccessible>
#include <QDateEdit>
#include <QTimeEdit>

#include <QFontMetrics>
#include <QImage>
#include <QToolTip>
#include <QHelpEvent>
#include <QPainter>

namespace {

// Five appointments in the week of Monday 2 March 2026. Their arguments are id, employee, start,
// end and status. Number 3 belongs to employee 9, who gets no column, and number 4 is cancelled.
QJsonArray Week()
{
    // The cancelled one runs from 06:00 to 20:30 on purpose: if a load counted it, the planner's
    // first and last rows would move outside 07:30 to 18:00.
    return {Afspraak(1, 3, QStringLiteral("2026-03-02T07:40:00"), QStringLiteral("2026-03-02T08:10:00")),
            Afspraak(2, 4, QStringLiteral("2026-03-03T09:00:00"), QStringLiteral("2026-03-03T09:45:00")),
            Afspraak(3, 9, QStringLiteral("2026-03-03T11:00:00"), QStringLiteral("2026-03-03T11:30:00")),
            Afspraak(4, 5, QStringLiteral("2026-03-04T06:00:00"), QStringLiteral("2026-03-04T20:30:00"), "asGeannuleerd"),
            Afspraak(6, 3, QStringLiteral("2026-03-03T10:00:00"), QStringLiteral("2026-03-03T10:45:00"), "asBevestigd")};
}

// Items are looked up by appointment id, since left-out appointments make the planner's index
// differ from the position in the answer. The result is negative when the appointment is not
// shown.
int ItemVan(const TFmxAgenda& a, int afspraakId) { return a.ItemVanId(afspraakId); }

// Counts how often the agenda asks for a refresh of the reminders and can run code of the test at
// that moment, while the load that asked is still going on.
class TTelHerinneraar : public TFmxHerinneraarBasis {
public:
    using TFmxHerinneraarBasis::TFmxHerinneraarBasis;
    void Ververs() override
    {
        ++Aantal;
        // Calling an empty std::function throws, so a test that only counts can leave it unset.
        if (Bij)
            Bij();
    }
    int Aantal = 0;
    std::function<void()> Bij;
};

} // namespace

// Loads once for the own employee and once for all employees, with the same appointments, and
// compares the requests and the columns of the two.
TEST_F(AgendaTest, OwnEmployeeFirstThenAllSideBySide)
{
    ZetAfspraken(Week());
    agenda->Laad();
    // Own employee preselected: one column per day, one not-available request.
    EXPECT_EQ(agenda->MedewerkerKeuze()->currentText(), U8("Ans de Vries"));
    // One entry for all employees at index 0, then the three employees 3, 4 and 5.
    EXPECT_EQ(agenda->MedewerkerKeuze()->count(), 4);
    EXPECT_EQ(agenda->KolMed(), 1);
    auto nb = Naar("agenda/NietBeschikbaar");
    ASSERT_EQ(nb.size(), 1u);
    EXPECT_EQ(nb[0].QueryWaarde(QStringLiteral("MedewerkerId")), U8("3"));
    // The line below rounds to whole percents: Monday has 30 of 630 minutes booked, 4.76, shown as
    // 5%. Tuesday's 120 minutes are 45 + 30 + 45, so the appointments of employees 4 and 9 count
    // as well: the agenda takes the server's answer as it comes. The cancelled one leaves
    // Wednesday at 0%.
    EXPECT_TRUE(agenda->DagInfoRegel()->isVisibleTo(vorm.get()));
    // Tuesday: 08:00-18:00 widened to 07:30, less the lunch: 570 minutes, 120 booked.
    EXPECT_EQ(agenda->DagInfoRegel()->text(), U8("ma 2-3: 5% bezet     |     di 3-3: 21% bezet     |     wo 4-3: 0% bezet"
                                                 "     |     do 5-3: 0% bezet     |     vr 6-3: 0% bezet"));
    EXPECT_EQ(agenda->Planner()->Koppen()[1], U8("di 3-3"));

    // From here the counts cover only what the change of employee sends. Changing the index is
    // enough to load; Laad is not called again.
    server.WisVerzoeken();
    agenda->MedewerkerKeuze()->setCurrentIndex(0);
    const auto periode = Naar("agenda/PeriodeAgenda");
    ASSERT_EQ(periode.size(), 1u);
    EXPECT_EQ(periode[0].QueryWaarde(QStringLiteral("VanDatum")), U8("2026-03-02"));
    // The end date is exclusive: Monday the 2nd up to Saturday the 7th gives the five working
    // days.
    EXPECT_EQ(periode[0].QueryWaarde(QStringLiteral("TotDatum")), U8("2026-03-07"));
    // Employee 0 asks for everyone's appointments in one request, while the not-available periods
    // below take one request per employee.
    EXPECT_EQ(periode[0].QueryWaarde(QStringLiteral("MedewerkerId")), U8("0"));
    nb = Naar("agenda/NietBeschikbaar");
    ASSERT_EQ(nb.size(), 3u);
    EXPECT_EQ(nb[0].QueryWaarde(QStringLiteral("MedewerkerId")), U8("3"));
    EXPECT_EQ(nb[1].QueryWaarde(QStringLiteral("MedewerkerId")), U8("4"));
    EXPECT_EQ(nb[2].QueryWaarde(QStringLiteral("MedewerkerId")), U8("5"));
    EXPECT_TRUE(Naar("Medewerker").empty()); // the staff list is read once
    EXPECT_TRUE(Naar("Vestiging").empty());

    const TPlannerGeometrie& g = agenda->Planner()->Geometrie();
    // Five days times three employees. Column = day * 3 + employee's place, so column 4 is day 1
    // (Tuesday), place 1 (Bert Bos).
    EXPECT_EQ(g.Kolommen(), 15);
    // Rows are quarters of an hour counted from midnight: 30 is 07:30, the quarter in which the
    // 07:40 appointment starts, and 72 is 18:00.
    EXPECT_EQ(g.DisplayStart, 30);
    EXPECT_EQ(g.DisplayEind, 72);
    EXPECT_EQ(agenda->Planner()->Koppen()[4], U8("Bert Bos"));
    EXPECT_EQ(agenda->Planner()->Groepen()[1], U8("di 3-3"));
    // The argument is a column and the result an employee id; that both are 4 here is a
    // coincidence of the test data.
    EXPECT_EQ(agenda->KolomMedewerker(4), 4);
    EXPECT_FALSE(agenda->DagInfoRegel()->isVisibleTo(vorm.get()));
    // Cancelled one left out; employee 9 has no column and goes to the first.
    EXPECT_EQ(agenda->Planner()->AantalItems(), 4);
    EXPECT_LT(ItemVan(*agenda, 4), 0);
    // Resource is the employee's place within a day, not the id and not the planner's column:
    // employee 4 stands second, so 1.
    EXPECT_EQ(agenda->Planner()->Item(ItemVan(*agenda, 2)).Resource, 1);
    EXPECT_EQ(agenda->Planner()->Item(ItemVan(*agenda, 3)).Resource, 0);
    // Side by side: no name in the title; two locations: the location's name.
    EXPECT_EQ(agenda->Planner()->Item(ItemVan(*agenda, 2)).Titel, U8("09:00  Jan Smit – Epe"));
    // The lunch of employee 3 greys only that employee's column.
    const QDateTime kwartVoorEen(QDate(2026, 3, 3), QTime(12, 45));
    EXPECT_TRUE(agenda->Planner()->OnCelGrijs(kwartVoorEen, 3));
    EXPECT_FALSE(agenda->Planner()->OnCelGrijs(kwartVoorEen, 4));
    // The end of a period is exclusive: the quarter of 12:45 is grey, the one starting at 13:00 is
    // free again.
    EXPECT_FALSE(agenda->Planner()->OnCelGrijs(QDateTime(QDate(2026, 3, 3), QTime(13, 0)), 3));
    QString reden;
    EXPECT_TRUE(agenda->NietBeschikbaarOp(kwartVoorEen, 3, reden));
    EXPECT_EQ(reden, U8("Lunch"));
    // Employee 3's lunch falls in this hour, but the question is about employee 4, so it is no
    // conflict.
    EXPECT_FALSE(agenda->ConflictInPeriode(QDateTime(QDate(2026, 3, 3), QTime(12, 0)),
                                           QDateTime(QDate(2026, 3, 3), QTime(13, 0)), 4, reden));
}

// The reminder's refresh calls Laad again from inside a running load. One request and one refresh
// show that the inner call returned before doing either; otherwise the two would call each other
// without end.
TEST_F(AgendaTest, LoadDuringLoadSendsNothingAndRemindersRefresh)
{
    TTelHerinneraar h(nullptr);
    agenda->Herinneraar = &h;
    h.Bij = [this] { agenda->Laad(); };
    agenda->Laad();
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);
    EXPECT_EQ(h.Aantal, 1);
    // The reminder object is local to this test and the agenda belongs to the fixture and lives
    // longer, so the pointer must be cleared before the object goes.
    agenda->Herinneraar = nullptr;
}

// A date typed over the selected date field, as users type it: the agenda
// goes to it and loads once, when the date is whole.
TEST_F(AgendaTest, ATypedDateLoadsOnceWhenWhole)
{
    // With separators, without them, without leading zeros, and the Sunday on which the clocks go
    // forward. Halfway through, the field can already hold a date that exists, such as the new day
    // in the old month; that must not load yet.
    const struct {
        const char* Getypt;
        QDate Uit;
    } gevallen[] = {{"01-03-2024", QDate(2024, 3, 1)}, {"01032024", QDate(2024, 3, 1)},
                    {"1-3-2024", QDate(2024, 3, 1)}, {"29-03-2026", QDate(2026, 3, 29)}};
    agenda->Laad();
    QDateEdit* veld = agenda->DatumVeld();
    for (const auto& g : gevallen) {
        // Each case starts from the same date. The requests are wiped after this step, so that a
        // load caused by going back is not counted for the typing.
        agenda->GaNaarDatum(QDate(2026, 3, 3));
        server.WisVerzoeken();
        veld->setFocus();
        // Select all first, so that the typed text replaces the old date instead of filling in one
        // section of it.
        QTest::keyClick(veld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(veld, QString::fromUtf8(g.Getypt));
        EXPECT_EQ(agenda->Datum(), g.Uit) << g.Getypt;
        EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u) << g.Getypt;
    }
}

// Tab into the date field selects the day's name: digits typed there start
// the date. A date that does not exist loads nothing and keeps the week;
// the field says why.
TEST_F(AgendaTest, DigitsAfterTabStartTheDateAndAnImpossibleOneLoadsNothing)
{
    agenda->Laad();
    QDateEdit* veld = agenda->DatumVeld();
    agenda->GaNaarDatum(QDate(2026, 3, 3));
    server.WisVerzoeken();
    veld->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(veld, QStringLiteral("31022027"));
    EXPECT_EQ(agenda->Datum(), QDate(2026, 3, 3));
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 0u);
    EXPECT_EQ(veld->toolTip(), U8("31-02-2027 bestaat niet; de datum is niet gewijzigd."));
    // Focus leaves the field and comes back by Tab, so the second date again starts at the day,
    // whatever the rejected one left behind.
    agenda->WeergaveKeuze()->setFocus(Qt::TabFocusReason);
    veld->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(veld, QStringLiteral("15032027"));
    EXPECT_EQ(agenda->Datum(), QDate(2027, 3, 15));
    // Nothing was wiped since before the first attempt, so this one request covers both dates: the
    // impossible one still has not loaded anything.
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);
    // A date that is accepted also clears the explanation of the rejected one.
    EXPECT_EQ(veld->toolTip(), QString());
}

// Tab goes through the top bar's controls in the order they stand, and
// assistive technology reads what each one does: the arrows and the
// uncaptioned fields too.
TEST_F(AgendaTest, TabWalksTheTopBarAndEveryControlIsNamed)
{
    agenda->Laad();
    vorm->activateWindow();
    // Qt has a focus widget only while one of its windows is active; without this wait the walk
    // below could end before its first step.
    ASSERT_TRUE(QTest::qWaitForWindowActive(vorm.get()));
    QWidget* balk = agenda->DatumVeld()->parentWidget();
    QWidget* eerste = nullptr;
    // The focus chain is a ring through the whole window. The walk starts at the bar itself and
    // stops at the first visible tab stop inside it, or when it is back at the bar.
    for (QWidget* w = balk->nextInFocusChain(); w != balk && !eerste; w = w->nextInFocusChain())
        if (balk->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible())
            eerste = w;
    ASSERT_NE(eerste, nullptr);
    eerste->setFocus(Qt::TabFocusReason);
    std::vector<std::pair<QAccessible::Role, QString>> gelezen;
    // (Within the date field Tab goes from section to section first.)
    QWidget* vorige = nullptr;
    // The walk ends when Tab leaves the bar. The limit of 20 steps leaves room for the ten
    // controls plus the extra stops inside the date field, and keeps a focus that never leaves
    // from hanging the test.
    for (int i = 0; i < 20 && QApplication::focusWidget() && balk->isAncestorOf(QApplication::focusWidget()); ++i) {
        QWidget* nu = QApplication::focusWidget();
        // While Tab moves between the sections of the date field the focus widget stays the same,
        // so a control is noted only when the widget changes.
        if (nu != vorige) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(nu);
            ASSERT_NE(a, nullptr);
            // (A combo box's accessible text on Linux is its value; its name is the widget's.)
            gelezen.emplace_back(a->role(), nu->accessibleName());
        }
        vorige = nu;
        QTest::keyClick(nu, Qt::Key_Tab);
    }
    const std::vector<std::pair<QAccessible::Role, QString>> verwacht{
        {QAccessible::Button, U8("Vorige periode")},    {QAccessible::Button, U8("Vandaag")},
        {QAccessible::SpinBox, U8("Datum")},            {QAccessible::Button, U8("Volgende periode")},
        {QAccessible::ComboBox, U8("Weergave")},        {QAccessible::ComboBox, U8("Medewerker")},
        {QAccessible::Button, U8("Maand")},             {QAccessible::Button, U8("Wachtlijst")},
        {QAccessible::Button, U8("Afdrukken")},         {QAccessible::Button, U8("Nieuwe afspraak")}};
    // One comparison covers order, role and name: a control that is missing, moved or unnamed
    // makes the lists differ.
    EXPECT_EQ(gelezen, verwacht);
}

// The online check is replaced by one that says no. Not a single request may go out, so the staff
// list is not asked for either, and the notice stands in the info line without a message box.
TEST_F(AgendaTest, OfflineShowsOnlyTheNotice)
{
    agenda->OpOnline = [] { return false; };
    agenda->Laad();
    EXPECT_EQ(agenda->Info()->text(), U8("Geen verbinding: de agenda is alleen online te gebruiken."));
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_TRUE(meldingen.isEmpty());
}

// First a good load with everyone side by side, then a failing one after switching to the day
// view. The planner must stay as the last good load left it, although the view selector already
// says something else.
TEST_F(AgendaTest, FailedLoadKeepsItemsAndColumns)
{
    ZetAfspraken(Week());
    AllenNaastElkaar();
    ASSERT_EQ(agenda->Planner()->AantalItems(), 4);
    server.WisVerzoeken();
    // Switched on only now, because the first load has to succeed for there to be something to
    // keep.
    ZetPeriodeFout(true);
    agenda->WeergaveKeuze()->setCurrentIndex(0); // "Dag" loads
    // The client's failure text carries the server's message.
    const QString tekst = agenda->Info()->text();
    EXPECT_TRUE(tekst.startsWith(U8("Agenda laden mislukt: "))) << tekst.toStdString();
    EXPECT_TRUE(tekst.endsWith(U8("Database niet bereikbaar"))) << tekst.toStdString();
    // The same text goes to the info line and, once, to the user as a message.
    EXPECT_EQ(meldingen, QStringList{tekst});
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);
    EXPECT_EQ(agenda->Planner()->AantalItems(), 4);
    EXPECT_EQ(agenda->Planner()->Geometrie().Kolommen(), 15);
    // Cells and columns still describe the items shown.
    EXPECT_EQ(agenda->StartDag(), QDate(2026, 3, 2));
    // The failed load was for one day. If the agenda had taken over that day count, a click on a
    // column still on the screen would lead to the wrong date.
    EXPECT_EQ(agenda->Dagen(), 5);
    EXPECT_EQ(agenda->KolMed(), 3);
    EXPECT_EQ(agenda->KolomMedewerker(4), 4);
    // Column 4 is 4 / 3 = day 1, Tuesday; row 2 is quarter 30 + 2 = 32, so 08:00.
    EXPECT_EQ(agenda->CelTijd(QPoint(4, 2)), QDateTime(QDate(2026, 3, 3), QTime(8, 0)));
}

// Only the request for not-available periods fails. The appointments are shown as usual, no
// message appears, and the lunch quarter that is grey after a complete load stays white.
TEST_F(AgendaTest, FailingPeriodsAreLeftOutSilently)
{
    ZetAfspraken(Week());
    ZetNbFout(true);
    agenda->Laad();
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_TRUE(agenda->NB().empty());
    EXPECT_EQ(agenda->Planner()->AantalItems(), 4);
    EXPECT_TRUE(agenda->Info()->text().startsWith(U8("Week 10  ·  dubbelklik")));
    EXPECT_FALSE(agenda->Planner()->OnCelGrijs(QDateTime(QDate(2026, 3, 3), QTime(12, 45)), 1));
}

// Steps forward, back to today and, in the day view, one day back. Each click may send one period
// request and report the new date once.
TEST_F(AgendaTest, DateButtonsLoadOnceAndTell)
{
    std::vector<QDate> gemeld;
    agenda->OnDatum = [&](QDate d) { gemeld.push_back(d); };
    agenda->Laad();
    server.WisVerzoeken();
    Klik(Knop(U8("›")));
    // In the week view the arrow moves the date seven days and keeps the weekday, Tuesday; the
    // request starts at that week's Monday, the 9th.
    EXPECT_EQ(agenda->Datum(), QDate(2026, 3, 10));
    auto periode = Naar("agenda/PeriodeAgenda");
    ASSERT_EQ(periode.size(), 1u);
    EXPECT_EQ(periode[0].QueryWaarde(QStringLiteral("VanDatum")), U8("2026-03-09"));
    server.WisVerzoeken();
    Klik(Knop(U8("Vandaag")));
    // Today is what the fixture's clock says, 3 March 2026, not the date of the computer the test
    // runs on.
    EXPECT_EQ(agenda->Datum(), QDate(2026, 3, 3));
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);
    // The first load is not in the list: only a change of date is reported.
    EXPECT_EQ(gemeld, (std::vector<QDate>{QDate(2026, 3, 10), QDate(2026, 3, 3)}));
    agenda->WeergaveKeuze()->setCurrentIndex(0);
    server.WisVerzoeken();
    Klik(Knop(U8("‹")));
    periode = Naar("agenda/PeriodeAgenda");
    ASSERT_EQ(periode.size(), 1u);
    // In the day view the arrow moves one day, and the exclusive end date makes the period exactly
    // one day long.
    EXPECT_EQ(periode[0].QueryWaarde(QStringLiteral("VanDatum")), U8("2026-03-02"));
    EXPECT_EQ(periode[0].QueryWaarde(QStringLiteral("TotDatum")), U8("2026-03-03"));
}

// Puts six appointments and a cancelled one on 3 March, opens the month overview at two window
// heights, browses through the months and ends by clicking a day.
TEST_F(AgendaTest, MonthShowsCountsAndADayClickLoadsThatDay)
{
    QJsonArray a;
    // Hours 08 to 13; the width of 2 with a zero as filler turns 8 into "08", which the ISO time
    // needs.
    for (int i = 0; i < 6; ++i)
        a.append(Afspraak(10 + i, 3, QStringLiteral("2026-03-03T%1:00:00").arg(8 + i, 2, 10, QLatin1Char('0')),
                          QStringLiteral("2026-03-03T%1:30:00").arg(8 + i, 2, 10, QLatin1Char('0')), "asGepland",
                          "Klant"));
    a.append(Afspraak(20, 3, QStringLiteral("2026-03-03T16:00:00"), QStringLiteral("2026-03-03T16:30:00"),
                      "asGeannuleerd"));
    ZetAfspraken(a);
    agenda->Laad();
    std::vector<QDate> gemeld;
    agenda->OnDatum = [&](QDate d) { gemeld.push_back(d); };
    server.WisVerzoeken();
    Klik(Knop(U8("Maand")));
    TFmxAgendaMaand* m = agenda->Maandoverzicht();
    ASSERT_TRUE(m->Zichtbaar());
    EXPECT_EQ(m->Titel()->text(), U8("maart 2026"));
    auto periode = Naar("agenda/PeriodeAgenda");
    ASSERT_EQ(periode.size(), 1u);
    // The calendar has six weeks of Monday to Sunday. 1 March 2026 is a Sunday, so it starts on
    // Monday 23 February, and 42 days later is 6 April, the exclusive end. Cell n is 23 February
    // plus n days: cell 8 is 3 March.
    EXPECT_EQ(periode[0].QueryWaarde(QStringLiteral("VanDatum")), U8("2026-02-23"));
    EXPECT_EQ(periode[0].QueryWaarde(QStringLiteral("TotDatum")), U8("2026-04-06"));
    EXPECT_EQ(periode[0].QueryWaarde(QStringLiteral("MedewerkerId")), U8("3"));
    // A window high enough for the day line, four appointments and "meer".
    vorm->resize(1400, 900);
    // The new size reaches the cells only after the pending layout events have been handled.
    QApplication::processEvents();
    ASSERT_GE(m->Cel(8)->height(), 103);
    // Six are counted, so the cancelled one is not. Four are listed and 6 - 4 = 2 remain for
    // "meer".
    EXPECT_EQ(m->CelTeksten(8), (QStringList{U8("3   6 afspr."), U8("08:00 Klant"), U8("09:00 Klant"), U8("10:00 Klant"),
                                             U8("11:00 Klant"), U8("+ 2 meer")}));
    EXPECT_EQ(m->CelTeksten(9), QStringList{U8("4")});
    // A lower window: the cell lists the lines that fit whole and counts the
    // rest under "meer"; nothing is drawn over the cell's bottom.
    vorm->resize(1400, 560);
    QApplication::processEvents();
    ASSERT_LT(m->Cel(8)->height(), 103) << "too high for five lines";
    const QStringList laag = m->CelTeksten(8);
    ASSERT_GE(laag.size(), 3);
    EXPECT_LT(laag.size(), 6);
    // Two of the lines are not appointments: the day line and "meer" itself. With four lines in
    // the cell, two appointments are listed and the last line must say "+ 4 meer".
    EXPECT_EQ(laag.back(), U8("+ %1 meer").arg(6 - (laag.size() - 2)));
    // Labels that are not in use stay in the cell but hidden, and their old position does not
    // matter.
    for (TKvlLabel* l : m->Cel(8)->findChildren<TKvlLabel*>()) {
        if (!l->isHidden()) {
            // QRect's bottom is the last row inside the rectangle, so this limit keeps the cell's
            // lowest row of pixels free of text.
            EXPECT_LE(l->geometry().bottom(), m->Cel(8)->height() - 2) << l->text().toStdString();
        }
    }
    vorm->resize(1400, 760);
    QApplication::processEvents();
    const TKvlThema t = Thema();
    EXPECT_EQ(m->Cel(8)->Vulling(), t.PrimairLicht); // today
    EXPECT_EQ(m->Cel(0)->Vulling(), t.Achtergrond);  // 23 February
    EXPECT_EQ(m->Cel(6)->Vulling(), t.Vlak);         // 1 March, a Sunday
    EXPECT_EQ(m->Kop(0)->text(), U8("ma"));
    EXPECT_EQ(m->Kop(6)->text(), U8("zo"));

    Klik(m->VorigeKnop());
    EXPECT_EQ(m->Titel()->text(), U8("februari 2026"));
    // 1 February 2026 is a Sunday too, so this month also starts six days earlier, on Monday 26
    // January.
    EXPECT_EQ(m->Eerste(), QDate(2026, 1, 26));
    Klik(m->VolgendeKnop());
    Klik(m->VolgendeKnop());
    // Two steps forward from February: past March to April.
    EXPECT_EQ(m->Titel()->text(), U8("april 2026"));
    Klik(m->VandaagKnop());
    // A month is kept as the date of its first day.
    EXPECT_EQ(m->Maand(), QDate(2026, 3, 1));

    server.WisVerzoeken();
    Klik(m->Cel(15)); // 10 March
    EXPECT_FALSE(m->Zichtbaar());
    EXPECT_EQ(agenda->WeergaveKeuze()->currentText(), U8("Dag"));
    EXPECT_EQ(agenda->Datum(), QDate(2026, 3, 10));
    periode = Naar("agenda/PeriodeAgenda");
    ASSERT_EQ(periode.size(), 2u); // once for the view, once for the date
    // The first request, caused by the change of view, still concerns the old date; the last one
    // decides what the planner shows.
    EXPECT_EQ(periode[1].QueryWaarde(QStringLiteral("VanDatum")), U8("2026-03-10"));
    EXPECT_EQ(periode[1].QueryWaarde(QStringLiteral("TotDatum")), U8("2026-03-11"));
    EXPECT_EQ(agenda->Planner()->Koppen(), std::vector<QString>{U8("dinsdag 10 maart")});
    // Browsing through the months reported nothing; only the click on a day changes the agenda's
    // date.
    EXPECT_EQ(gemeld, std::vector<QDate>{QDate(2026, 3, 10)});
}

// The overview opens even when its appointments cannot be fetched: the cells then hold just their
// day number, after one message. The same button closes it again.
TEST_F(AgendaTest, MonthFetchFailureShowsAnEmptyCalendar)
{
    agenda->Laad();
    ZetPeriodeFout(true);
    Klik(Knop(U8("Maand")));
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(U8("Maandoverzicht ophalen mislukt: "))) << meldingen[0].toStdString();
    EXPECT_TRUE(meldingen[0].endsWith(U8("Database niet bereikbaar")));
    EXPECT_TRUE(agenda->Maandoverzicht()->Zichtbaar());
    EXPECT_EQ(agenda->Maandoverzicht()->CelTeksten(8), QStringList{U8("3")});
    Klik(Knop(U8("Maand")));
    EXPECT_FALSE(agenda->Maandoverzicht()->Zichtbaar());
}

// Checks the painted planner at single pixels. One column of pixels through the middle of
// appointment 6 is used for the fill, the outline and the time line, so the pictures can be
// compared directly.
TEST_F(AgendaTest, PictureShowsStripOutlineAndTimeLine)
{
    ZetAfspraken(Week());
    agenda->Laad();
    TAgendaPlanner* p = agenda->Planner();
    const int item = ItemVan(*agenda, 6);
    ASSERT_GE(item, 0);
    const QRectF r = p->ItemRect(item);
    const int midden = int(r.center().x());
    // Two pixels above the bottom lies inside the outline of a selected item and inside the plain
    // fill of one that is not selected, so the same pixel tells the two states apart.
    const int rand = int(std::floor(r.bottom() - 2));
    QImage beeld = p->viewport()->grab().toImage();
    EXPECT_EQ(beeld.pixel(int(r.left()) + 2, int(r.center().y())), 0xFF2E7D32u); // confirmed: green strip
    EXPECT_EQ(beeld.pixel(midden, rand), 0xFFDAE3EDu);                            // not selected: body fill

    // The appointment takes three rows of 24 pixels, so 30 below its top is well inside it. The
    // click selects it and makes it the one that has the focus.
    QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, QPoint(midden, int(r.top()) + 30));
    EXPECT_EQ(agenda->ToetsId(), 6);
    beeld = p->viewport()->grab().toImage();
    EXPECT_EQ(beeld.pixel(midden, rand), 0xFF0078D7u);

    // The red line at 10:30 in Tuesday's column, over the item; not on Monday.
    const TPlannerGeometrie& g = p->Geometrie();
    const int y = int(g.TijdlijnY(QDateTime(QDate(2026, 3, 3), QTime(10, 30))));
    // 34 is the height of the header, 42 is 10:30 in quarters and 30 the first row: 34 + 12 * 24 =
    // 322.
    EXPECT_EQ(y, 34 + (42 - 30) * 24);
    EXPECT_EQ(beeld.pixel(midden, y), 0xFFFF0000u);
    EXPECT_NE(beeld.pixel(int(g.KolomX(0) + 20), y), 0xFFFF0000u);
    klok->Zet(QDateTime(QDate(2026, 3, 3), QTime(11, 0)));
    // Moving the clock alone paints nothing; the tick moves the line. At 11:00 it stands at 34 +
    // 14 * 24 = 370, and the old place must be painted over.
    agenda->TijdTik();
    beeld = p->viewport()->grab().toImage();
    EXPECT_EQ(beeld.pixel(midden, 34 + (44 - 30) * 24), 0xFFFF0000u);
    EXPECT_NE(beeld.pixel(midden, y), 0xFFFF0000u);
    // The focused appointment is selected again after a load.
    agenda->Laad();
    // The index is looked up again, since a load rebuilds the items; what survives is the
    // appointment's id.
    EXPECT_EQ(p->Geselecteerd(), ItemVan(*agenda, 6));
}

// The info line follows the mouse: over an appointment it shows its details, and over an empty
// cell it goes back to the general help line.
TEST_F(AgendaTest, HoverTextAndHelpLine)
{
    ZetAfspraken(Week());
    agenda->Laad();
    TAgendaPlanner* p = agenda->Planner();
    const QRectF r = p->ItemRect(ItemVan(*agenda, 6));
    QTest::mouseMove(p->viewport(), r.center().toPoint());
    EXPECT_EQ(agenda->Info()->text(), U8("10:00–10:45  Jan Smit  ·  Voetzorg  ·  Bevestigd"));
    // The same height as the appointment, but in Monday's column, where the only appointment ends
    // at 08:10.
    QTest::mouseMove(p->viewport(), QPoint(int(p->Geometrie().KolomX(0)) + 20, int(r.center().y()))); // Monday: empty
    EXPECT_TRUE(agenda->Info()->text().startsWith(U8("Week 10  ·  ")));
}

// A name typed on the public booking form is shown in the appointment's
// tooltip as typed: no markup, and a picture in it is never loaded.
TEST_F(AgendaTest, TheTooltipShowsAnOutsidersNameAsTyped)
{
    TVerbodenBeeld verboden;
    ASSERT_TRUE(verboden.Klaar());
    const auto namen = verboden.Namen();
    QJsonArray lijst;
    // One appointment per name, with id i + 1 and an hour of its own from 08:00, so that each item
    // is apart from the others and can be pointed at.
    for (size_t i = 0; i < namen.size(); ++i) {
        QJsonObject a = Afspraak(int(i) + 1, 3, QStringLiteral("2026-03-03T%1:00:00").arg(8 + int(i), 2, 10, QChar(u'0')),
                                 QStringLiteral("2026-03-03T%1:45:00").arg(8 + int(i), 2, 10, QChar(u'0')));
        a.insert(QStringLiteral("KlantNaam"), namen[i].Tekst);
        lijst.append(a);
    }
    ZetAfspraken(lijst);
    agenda->Laad();
    TAgendaPlanner* p = agenda->Planner();
    for (size_t i = 0; i < namen.size(); ++i) {
        SCOPED_TRACE(namen[i].Soort);
        const int item = ItemVan(*agenda, int(i) + 1);
        ASSERT_GE(item, 0);
        // Without this the tip of the previous name could still be visible and pass for the new
        // one.
        QToolTip::hideText();
        const QPoint plek = p->ItemRect(item).center().toPoint();
        // The event is sent straight to the viewport, so the test does not have to wait for Qt's
        // hover delay.
        QHelpEvent e(QEvent::ToolTip, plek, p->viewport()->mapToGlobal(plek));
        QApplication::sendEvent(p->viewport(), &e);
        ASSERT_TRUE(QToolTip::isVisible());
        const QStringList regels = ZichtbareTip().split(u'\n');
        // The whole first line is compared, so a name whose markup was interpreted, shortened or
        // escaped visibly would not match.
        EXPECT_EQ(regels.value(0), QStringLiteral("%1:00 \u2013 %1:45   ").arg(8 + int(i), 2, 10, QChar(u'0')) +
                                       namen[i].Tekst);
        EXPECT_TRUE(regels.contains(QStringLiteral("Status: Gepland"))) << regels.join(u'|').toStdString();
    }
    QToolTip::hideText();
    EXPECT_FALSE(verboden.Geopend()) << "the picture's file was read";
}

// The panel takes 380 pixels from the planner and gives them back when it is closed. The close
// button is looked up within the panel, not in the whole window.
TEST_F(AgendaTest, WaitingListPanelNarrowsThePlanner)
{
    agenda->Laad();
    const int breed = agenda->Planner()->width();
    Klik(Knop(U8("Wachtlijst")));
    ASSERT_TRUE(agenda->WachtVlak()->isVisible());
    EXPECT_EQ(agenda->Planner()->width(), breed - 380);
    bool gevonden = false;
    for (QLabel* l : agenda->WachtVlak()->findChildren<QLabel*>())
        gevonden = gevonden || l->text() == NogNietBeschikbaarTekst();
    EXPECT_TRUE(gevonden);
    Klik(Knop(U8("✕"), agenda->WachtVlak()));
    EXPECT_FALSE(agenda->WachtVlak()->isVisible());
    EXPECT_EQ(agenda->Planner()->width(), breed);
}

// The print choice comes up as a sheet and can be cancelled without effect. After that a double
// click on an empty cell opens the editor with that cell's date and time, and saves nothing yet.
TEST_F(AgendaTest, PrintOffersPaperOrPdfAndADoubleClickOpensOneEditor)
{
    server.ZetEntiteiten(QStringLiteral("BehandelingType"), {});
    server.ZetEntiteiten(QStringLiteral("Behandelkamer"), {});
    server.ZetEntiteiten(QStringLiteral("Klant"), {});
    ZetAfspraken(Week());
    agenda->Laad();
    Klik(Knop(U8("Afdrukken")));
    ASSERT_NE(OpenBlad(*vorm), nullptr);
    const QStringList opties = BladTeksten(*vorm);
    EXPECT_TRUE(opties.contains(U8("Agenda afdrukken")));
    EXPECT_TRUE(opties.contains(U8("Afdrukken...")));
    EXPECT_TRUE(opties.contains(U8("Opslaan als PDF...")));
    ASSERT_TRUE(KiesNummerInBlad(*vorm, -1)); // cancelled: nothing happens
    QCoreApplication::processEvents();
    EXPECT_TRUE(meldingen.isEmpty());
    TAgendaPlanner* p = agenda->Planner();
    // Column 4 is Friday the 6th, with one employee per day. Row 20 is 20 * 15 = 300 minutes after
    // 07:30, so 12:30.
    const QRectF cel = p->Geometrie().CelRect(4, 20);
    QTest::mouseDClick(p->viewport(), Qt::LeftButton, {}, cel.center().toPoint());
    QCoreApplication::processEvents();
    TFmxAfspraak* editor = agenda->Dialoog();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->DatumVeld()->date(), QDate(2026, 3, 6));
    EXPECT_EQ(editor->TijdVeld()->time(), QTime(12, 30)); // the grid starts at 07:30
    // Only one editor at a time.
    agenda->NieuwTik();
    // The same pointer as before: the request for a new appointment leaves the open editor in
    // place instead of putting a second one over it.
    EXPECT_EQ(agenda->Dialoog(), editor);
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_TRUE(Naar("agenda/MaakAfspraak").empty());
}

#include "uKvlRapport.h"

#include <atomic>

#include <QFile>
#include <QPdfDocument>

// To get the whole day on one page the rows are made lower while the PDF is made. The test looks
// at them during the printing and checks that they are back at 24 afterwards, after a success and
// after a failure.
TEST_F(AgendaTest, PdfOfTheWorkWeekOpensAndAFailureRestoresTheRows)
{
    ZetAfspraken(Week());
    agenda->Laad();
    // A reference to the planner's live geometry, so the later checks of the row height read the
    // current value.
    const TPlannerGeometrie& g = agenda->Planner()->Geometrie();
    const double cel = g.CelHoogte;
    ASSERT_EQ(cel, 24);
    QStringList geopend;
    bool allesPast = false;
    // The hook takes the place of opening the file and is called before the rows are restored,
    // which is the only moment the test can see them at their lowered height. It refers to local
    // variables, so the previous hook must be put back before the test ends.
    const KvlOpenHaak vorige = KvlZetOpenHaak([&](const QString& url) {
        geopend << url;
        const TPlannerGeometrie& nu = agenda->Planner()->Geometrie();
        // With 42 rows of 24 pixels and a header of 34 the planner needs 1042 pixels. The rows
        // must have shrunk until header and rows fit the viewport, but not below 8.
        allesPast = nu.CelHoogte < 24 && nu.CelHoogte >= 8 &&
                    nu.KopHoogte + nu.CelHoogte * (nu.DisplayEind - nu.DisplayStart) <=
                        agenda->Planner()->viewport()->height();
        return true;
    });
    agenda->Afdrukken(true);
    ASSERT_EQ(geopend.size(), 1);
    EXPECT_TRUE(allesPast);
    EXPECT_EQ(g.CelHoogte, 24);
    // The hook may get a file URL or a plain path; both are accepted.
    const QString pad = QUrl(geopend[0]).isLocalFile() ? QUrl(geopend[0]).toLocalFile() : geopend[0];
    EXPECT_TRUE(pad.endsWith(U8("/Agenda 2026-03-02 (5 dagen).pdf"))) << pad.toStdString();
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == "%PDF");
    f.close();
    QPdfDocument doc;
    ASSERT_EQ(doc.load(pad), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), 1);
    const QSizeF maat = doc.pagePointSize(0);
    // Wider than high, so the page is landscape.
    EXPECT_GT(maat.width(), maat.height());
    // The own employee is chosen.
    EXPECT_EQ(doc.metaData(QPdfDocument::MetaDataField::Title).toString(),
              U8("Agenda 2 maart t/m 6 maart 2026  –  Ans de Vries"));
    const QString tekst = doc.getAllText(0).text();
    EXPECT_TRUE(tekst.contains(U8("Agenda 2 maart t/m 6 maart 2026"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(U8("Jan Smit"))) << tekst.toStdString();

    // No usable temporary folder: logged, no PDF printer here, the message,
    // and the rows as they were.
    const QByteArray tmp = qgetenv("TMPDIR");
    // An ordinary file is made the temporary folder. No file or folder can be created beneath it,
    // so writing the PDF must fail.
    QFile blok(thuis.path() + U8("/geen-map"));
    ASSERT_TRUE(blok.open(QIODevice::WriteOnly));
    blok.close();
    qputenv("TMPDIR", blok.fileName().toUtf8());
    agenda->Afdrukken(true);
    // Put back at once, before the checks, so that nothing else runs with the unusable folder. If
    // the variable was not set before, it is removed again, as setting it to empty is not the
    // same.
    qputenv("TMPDIR", tmp);
    if (tmp.isEmpty())
        qunsetenv("TMPDIR");
    KvlZetOpenHaak(vorige);
    // Still the one from the first time: after the failure nothing was opened.
    EXPECT_EQ(geopend.size(), 1);
    EXPECT_EQ(g.CelHoogte, 24);
    EXPECT_EQ(meldingen,
              QStringList{U8("Er is geen PDF-printer gevonden. Zet in Windows \"Microsoft Print to PDF\" aan "
                             "(Instellingen > Printers) of kies Afdrukken en een andere PDF-printer.")});
}

// ---- travel lines ----

namespace {

// An ordinary appointment becomes a home visit by its location "Ambulant"; that is what makes the
// agenda ask for travel data.
QJsonObject Thuis(int id, int mw, const char* van, const char* tot, const char* status = "asGepland")
{
    QJsonObject o = Afspraak(id, mw, U8(van), U8(tot), status);
    o.insert(QStringLiteral("Locatie"), QStringLiteral("Ambulant"));
    return o;
}

// The server's answer for one day of employee 3 with a single stop, so the distance serves as the
// day's total and as the stop's. QString::arg fills every place with the lowest number, so the
// order of the calls must follow %1, %2, %3. The text is put into the JSON as it is and must not
// contain quotes or backslashes.
QByteArray Reisdag(int afspraakId, const char* melding, double km)
{
    return QStringLiteral(R"({"value":[{"Datum":"2026-03-03T00:00:00","MedewerkerId":3,"TotaalKm":%3,"Geschat":true,)"
                          R"("Stops":[{"AfspraakId":%1,"Km":%3,"Minuten":18,"Geschat":true,"Melding":"%2"}]}]})")
        .arg(afspraakId)
        .arg(U8(melding))
        .arg(km)
        .toUtf8();
}

// Gives an empty text for an appointment that is not shown, instead of asking the planner for an
// item with a negative index.
QString Tekst(const TFmxAgenda& a, int afspraakId)
{
    const int i = a.ItemVanId(afspraakId);
    return i < 0 ? QString() : a.Planner()->Item(i).Tekst;
}

} // namespace

TEST_F(AgendaTest, TravelLinesOnlyForHomeVisitsAndOnlyTheLatestLoad)
{
    // Practice appointments only: no travel request.
    ZetAfspraken(Week());
    // The answer stands ready, so if a request did go out it would succeed and be recorded.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"), TNepAntwoord::Json(200, Reisdag(7, "", 12.34)));
    AllenNaastElkaar();
    // Travel data comes in after the load itself, so the absence of a request can be judged only
    // when nothing is under way any more.
    ASSERT_TRUE(KvlWachtTotStil());
    EXPECT_TRUE(Naar("reizen/Reisdagen").empty());

    // A cancelled home visit counts as none; a planned one is fetched.
    ZetAfspraken({Thuis(8, 3, "2026-03-03T14:00:00", "2026-03-03T14:30:00", "asGeannuleerd")});
    agenda->Laad();
    ASSERT_TRUE(KvlWachtTotStil());
    EXPECT_TRUE(Naar("reizen/Reisdagen").empty());
    ZetAfspraken({Thuis(7, 3, "2026-03-03T14:00:00", "2026-03-03T14:30:00"),
                  Afspraak(9, 3, U8("2026-03-03T09:00:00"), U8("2026-03-03T09:30:00"))});
    agenda->Laad();
    // Waits for the text to appear; if it never does, the check on the text below fails.
    KvlWachtTot([this] { return Tekst(*agenda, 7).contains(U8("Reis:")); });
    const auto v = Naar("reizen/Reisdagen");
    ASSERT_EQ(v.size(), 1u);
    // Compared from "reizen/" on, so the server's own part of the path does not matter. The period
    // is the one shown, with an exclusive end, and employee 0 stands for all.
    EXPECT_EQ(v[0].RuwPad.mid(v[0].RuwPad.indexOf(U8("reizen/"))),
              U8("reizen/Reisdagen?VanDatum=2026-03-02T00:00:00&TotDatum=2026-03-07T00:00:00&MedewerkerId=0"));
    // The 12.34 km from the server are shown with one decimal and a comma.
    EXPECT_TRUE(Tekst(*agenda, 7).contains(U8("Reis: 12,3 km (18 min) geschat"))) << Tekst(*agenda, 7).toStdString();
    EXPECT_FALSE(Tekst(*agenda, 9).contains(U8("Reis:")));

    // Two loads at once: the slow first answer is dropped.
    std::atomic<int> aantal{0};
    server.Route(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"), [&aantal](const TOpgenomenVerzoek&) {
        // The first request gets the old data 400 ms late, the second gets the new data at once,
        // so the answers arrive in reverse order.
        TNepAntwoord a = TNepAntwoord::Json(200, ++aantal == 1 ? Reisdag(7, "OUD ADRES", 0) : Reisdag(7, "", 5));
        if (aantal == 1)
            a.VertragingMs = 400;
        return a;
    });
    agenda->Laad();
    agenda->Laad();
    // both answers delivered, the slow one last
    ASSERT_TRUE(KvlWachtTotStil());
    // Both requests really went out; without this the check on the text could pass without an old
    // answer to drop.
    EXPECT_EQ(aantal, 2);
    EXPECT_TRUE(Tekst(*agenda, 7).contains(U8("Reis: 5,0 km (18 min) geschat"))) << Tekst(*agenda, 7).toStdString();
    EXPECT_FALSE(Tekst(*agenda, 7).contains(U8("oud adres")));

    // An answer after the screen is gone touches nothing.
    aantal = 0;
    agenda->Laad();
    agenda.reset();
    ASSERT_TRUE(KvlWachtTotStil());
    // The request was sent before the screen went, so an answer did arrive with nobody left to
    // receive it.
    EXPECT_EQ(aantal, 1);
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'\n').toStdString();
}

#include "uKvlDruk.h"

#include <QPrinter>

// Prints to a PDF file through a hook in place of the print dialog, so the page can be read back,
// and then to a place where the printer cannot start.
TEST_F(AgendaTest, PrintingThePictureOnALandscapePageOrNothingWhenThePrinterCannotBegin)
{
    ZetAfspraken(Week());
    agenda->Laad();
    const QString pad = thuis.path() + U8("/papier.pdf");
    // The hook refers to this variable, so changing it later sends the second print to another
    // place with the same hook.
    QString uit = pad;
    int dialogen = 0;
    const KvlPrintHaak vorige = KvlZetPrintHaak([&](QPrinter& printer) {
        ++dialogen;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(uit);
        // Whatever the dialog chose: the agenda prints landscape.
        printer.setPageOrientation(QPageLayout::Portrait);
        return true;
    });
    agenda->Afdrukken(false);
    EXPECT_EQ(dialogen, 1);
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'\n').toStdString();
    {
        QPdfDocument doc;
        ASSERT_EQ(doc.load(pad), QPdfDocument::Error::None);
        ASSERT_EQ(doc.pageCount(), 1);
        // The hook chose portrait, so a landscape page shows that the agenda sets the orientation
        // after the dialog.
        EXPECT_GT(doc.pagePointSize(0).width(), doc.pagePointSize(0).height());
        EXPECT_EQ(doc.metaData(QPdfDocument::MetaDataField::Title).toString(),
                  U8("Agenda 2 maart t/m 6 maart 2026  –  Ans de Vries"));
        EXPECT_TRUE(doc.getAllText(0).text().contains(U8("Agenda 2 maart t/m 6 maart 2026")));
    }

    // The folder does not exist, so the printer cannot begin writing there.
    uit = thuis.path() + U8("/bestaat/niet/papier.pdf");
    agenda->Afdrukken(false);
    // The dialog did come up the second time; the failure comes after it and is reported in one
    // message.
    EXPECT_EQ(dialogen, 2);
    EXPECT_FALSE(QFile::exists(uit));
    EXPECT_EQ(meldingen, QStringList{U8("Afdrukken is niet gelukt: de printer kon niet beginnen.")});
    KvlZetPrintHaak(vorige);
}

// The planner keeps its cut titles between frames: each cut must still be
// the one Qt makes for that text, width, font and device.
TEST(PlannerTekening, KeptCutsFollowTextWidthFontAndDevice)
{
    QFont gewoon;
    gewoon.setPixelSize(11);
    QFont vet = gewoon;
    vet.setBold(true);
    const QString lang = U8("09:00 van den Berg-Smit, E.");
    const QString ander = U8("Jansen, J. en zoon");
    struct Geval {
        const QFont* font;
        const char* apparaat;
        QString tekst;
        int breedte;
    };
    // The order matters, because the cuts are kept from one case to the next and each row differs
    // from an earlier one in one respect. If the width were not compared, for example, the third
    // case would get back the cut made for 60 pixels.
    const Geval gevallen[] = {
        {&gewoon, "96x96", lang, 60},  {&gewoon, "96x96", lang, 60},   // the kept cut
        {&gewoon, "96x96", lang, 40},                                  // narrower
        {&gewoon, "96x96", ander, 40},                                 // other text
        {&vet, "96x96", ander, 40},                                    // bold is wider
        {&gewoon, "96x96", lang, 400},                                 // fits whole
        {&gewoon, "300x300", lang, 40},                                // another device
    };
    TInkortingen inkortingen;
    for (const Geval& g : gevallen) {
        const QFontMetrics fm(*g.font);
        // The device is only a part of the key; the font metrics are made in the same way for each
        // case, so Qt's own cut remains the right answer for "300x300" too.
        const QString sleutel = g.font->key() + u'@' + QLatin1String(g.apparaat);
        EXPECT_EQ(inkortingen.Ingekort(fm, sleutel, g.tekst, g.breedte), fm.elidedText(g.tekst, Qt::ElideRight, g.breedte))
            << g.tekst.toStdString() << " " << g.breedte;
    }
    EXPECT_EQ(inkortingen.Ingekort(QFontMetrics(gewoon), gewoon.key(), lang, 400), lang);
}

// Paints the same picture twice with a changed title in between. The picture must differ from the
// first one and be equal to one painted without any kept cuts.
TEST(PlannerTekening, ARenamedItemIsPaintedWithItsNewTitle)
{
    TPlannerBeeld beeld;
    TPlannerGeometrie& g = beeld.Geometrie;
    g.StartDag = QDate(2026, 3, 29); // the clocks go forward this night
    g.Dagen = 1;
    // Quarters again: from 32, 08:00, to 48, 12:00, so the item from 09:00 to 10:00 lies within
    // the rows.
    g.DisplayStart = 32;
    g.DisplayEind = 48;
    g.Rekken = false;
    // A fixed column narrower than the picture, so the width available to the title does not
    // depend on stretching.
    g.VasteBreedte = 120;
    g.Breedte = 200;
    g.Hoogte = 300;
    beeld.Koppen = {U8("Anouk")};
    TPlannerItem it;
    it.Start = QDateTime(g.StartDag, QTime(9, 0));
    it.Eind = QDateTime(g.StartDag, QTime(10, 0));
    it.Titel = U8("09:00 van den Berg-Smit, E.");
    beeld.Items.push_back(it);
    const auto teken = [](const TPlannerBeeld& b) {
        QImage img(200, 300, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        TekenPlanner(p, b);
        return img;
    };
    const QImage eerst = teken(beeld);
    // Changed in place: the picture object still holds what it kept while painting the first
    // title.
    beeld.Items[0].Titel = U8("09:00 Visser, H.W.");
    const QImage daarna = teken(beeld);
    const TPlannerBeeld vers = beeld; // a copy starts without kept cuts
    EXPECT_NE(daarna, eerst);
    EXPECT_EQ(daarna, teken(vers));
}
