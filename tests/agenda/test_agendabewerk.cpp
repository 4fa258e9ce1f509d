// The agenda's editing rules: drags, arrow steps, the changes to save and
// how each is sent, the editor's numbers, the plan-in moment, the swipe
// and the order of keys and of "back", in tables of cases.

#include "uAgendaBewerk.h"

#include <gtest/gtest.h>

namespace {

// March 2026: Monday 2 to Friday 6, Sunday 1 and 8.
QDateTime Om(int dag, int uur, int minuut, int seconde = 0)
{
    return QDateTime(QDate(2026, 3, dag), QTime(uur, minuut, seconde));
}

TAgendaRegel Regel(int id, QDateTime start, QDateTime eind, int medewerker)
{
    TAgendaRegel r;
    r.AfspraakId = id;
    r.Start = start;
    r.Eind = eind;
    r.MedewerkerId = medewerker;
    r.KlantNaam = QStringLiteral("Klant %1").arg(id);
    return r;
}

TEST(AgendaSleep, MoveAndResizeSnapToCells)
{
    struct Geval {
        const char* naam;
        bool duur;
        QDateTime start, eind, cel;
        qint64 verschil; // grabbed cell minus start
        QDateTime nieuwStart, nieuwEind;
    };
    const Geval gevallen[] = {
        // 09:05-09:50 grabbed in the 09:00 cell, dropped in the 10:30 cell
        {"move", false, Om(2, 9, 5), Om(2, 9, 50), Om(2, 10, 30), -300, Om(2, 10, 35), Om(2, 11, 20)},
        {"move to another day", false, Om(2, 9, 5), Om(2, 9, 50), Om(4, 11, 0), -300, Om(4, 11, 5), Om(4, 11, 50)},
        {"move grabbed lower down", false, Om(2, 9, 0), Om(2, 10, 0), Om(2, 9, 30), 1800, Om(2, 9, 0), Om(2, 10, 0)},
        {"end to the hovered cell", true, Om(2, 9, 0), Om(2, 9, 45), Om(2, 10, 0), 0, Om(2, 9, 0), Om(2, 10, 15)},
        {"never below one cell", true, Om(2, 9, 0), Om(2, 9, 45), Om(2, 8, 30), 0, Om(2, 9, 0), Om(2, 9, 15)},
        {"the start's own cell", true, Om(2, 9, 0), Om(2, 9, 45), Om(2, 9, 0), 0, Om(2, 9, 0), Om(2, 9, 15)},
    };
    for (const Geval& g : gevallen) {
        const TTijdvakNieuw n = SleepTijden(g.duur, g.start, g.eind, g.cel, g.verschil, 15);
        EXPECT_EQ(n.Start, g.nieuwStart) << g.naam;
        EXPECT_EQ(n.Eind, g.nieuwEind) << g.naam;
    }
}

// On the clock-change days a drag follows the wall clock: the grab offset
// and the cell under the mouse are wall-clock values, the lower edge ends
// where the hovered cell ends.
TEST(AgendaSleep, DragsOnClockChangeDays)
{
    const auto M = [](int dag, int uur, int minuut) { return QDateTime(QDate(2026, 3, dag), QTime(uur, minuut)); };
    const auto O = [](int dag, int uur, int minuut) { return QDateTime(QDate(2026, 10, dag), QTime(uur, minuut)); };
    struct Geval {
        const char* naam;
        bool duur;
        QDateTime start, eind, cel;
        qint64 verschil; // grabbed cell minus start, on the wall clock
        QDateTime nieuwStart, nieuwEind;
    };
    const Geval gevallen[] = {
        // 09:00-09:30 grabbed 45 minutes below its start, dropped on 03:30:
        // the start is 02:45 on the wall clock, skipped, so 03:00.
        {"move into the gap", false, M(2, 9, 0), M(2, 9, 30), M(29, 3, 30), 2700, M(29, 3, 0), M(29, 3, 30)},
        {"move past the gap", false, M(2, 9, 0), M(2, 9, 30), M(29, 4, 0), 2700, M(29, 3, 15), M(29, 3, 45)},
        {"resize over the gap", true, M(29, 1, 0), M(29, 1, 30), M(29, 3, 0), 0, M(29, 1, 0), M(29, 3, 15)},
        // 25 October: the lower edge on the 02:45 cell ends at 03:00, not at
        // the second 02:00.
        {"resize in the double hour", true, O(25, 1, 30), O(25, 2, 0), O(25, 2, 45), 0, O(25, 1, 30), O(25, 3, 0)},
        {"move after the double hour", false, O(19, 9, 0), O(19, 9, 30), O(25, 4, 0), 3600, O(25, 3, 0),
         O(25, 3, 30)},
        // A move keeps the length the clock shows, whatever day it leaves:
        // an hour from the repeated hour, two hours over the skipped one.
        {"move out of the double hour", false, O(25, 1, 30), O(25, 2, 30), O(26, 9, 0), 0, O(26, 9, 0),
         O(26, 10, 0)},
        {"move out of the double hour, its second 02:30", false, O(25, 1, 30),
         QDateTime(QDate(2026, 10, 25), QTime(1, 30), Qt::UTC).toLocalTime(), O(26, 9, 0), 0, O(26, 9, 0),
         O(26, 10, 0)},
        {"move out of the skipped hour", false, M(29, 1, 30), M(29, 3, 30), M(30, 9, 0), 0, M(30, 9, 0),
         M(30, 11, 0)},
        {"move onto the skipped hour", false, M(28, 1, 30), M(28, 3, 30), M(29, 1, 30), 0, M(29, 1, 30),
         M(29, 3, 30)},
    };
    for (const Geval& g : gevallen) {
        const TTijdvakNieuw n = SleepTijden(g.duur, g.start, g.eind, g.cel, g.verschil, 15);
        EXPECT_EQ(n.Start.date(), g.nieuwStart.date()) << g.naam;
        EXPECT_EQ(n.Start.time(), g.nieuwStart.time()) << g.naam;
        EXPECT_EQ(n.Eind.date(), g.nieuwEind.date()) << g.naam;
        EXPECT_EQ(n.Eind.time(), g.nieuwEind.time()) << g.naam;
    }
}

TEST(AgendaSleep, MinutesRoundAndThirtySecondsCount)
{
    EXPECT_EQ(AfrondenOpMinuut(Om(2, 9, 0, 29)), Om(2, 9, 0));
    EXPECT_EQ(AfrondenOpMinuut(Om(2, 9, 0, 30)), Om(2, 9, 1));
    EXPECT_FALSE(TijdAnders(Om(2, 9, 0), Om(2, 9, 0, 29)));
    EXPECT_TRUE(TijdAnders(Om(2, 9, 0), Om(2, 9, 0, 30)));
    EXPECT_TRUE(TijdAnders(Om(2, 9, 0, 30), Om(2, 9, 0)));
}

TEST(AgendaPijl, StepsEdgesAndShiftForms)
{
    struct Geval {
        const char* naam;
        TPijl pijl;
        bool shift, ctrl;
        int k;
        TPijlItem voor, na;
    };
    const Geval gevallen[] = {
        {"down", TPijl::Neer, false, false, 1, {Om(3, 9, 0), Om(3, 9, 30), 0}, {Om(3, 9, 15), Om(3, 9, 45), 0}},
        {"up", TPijl::Op, false, false, 1, {Om(3, 9, 0), Om(3, 9, 30), 0}, {Om(3, 8, 45), Om(3, 9, 15), 0}},
        {"shift down: longer", TPijl::Neer, true, false, 1, {Om(3, 9, 0), Om(3, 9, 30), 0}, {Om(3, 9, 0), Om(3, 9, 45), 0}},
        {"shift up on 15 min", TPijl::Op, true, false, 1, {Om(3, 9, 0), Om(3, 9, 15), 0}, {Om(3, 9, 0), Om(3, 9, 15), 0}},
        {"ctrl+shift down on 15 min", TPijl::Neer, true, true, 1, {Om(3, 9, 0), Om(3, 9, 15), 0},
         {Om(3, 9, 0), Om(3, 9, 15), 0}},
        {"ctrl+shift up: earlier start", TPijl::Op, true, true, 1, {Om(3, 9, 0), Om(3, 9, 15), 0},
         {Om(3, 8, 45), Om(3, 9, 15), 0}},
        {"right: next day", TPijl::Rechts, false, false, 1, {Om(3, 9, 0), Om(3, 9, 30), 0}, {Om(4, 9, 0), Om(4, 9, 30), 0}},
        {"left on the first day", TPijl::Links, false, false, 1, {Om(2, 9, 0), Om(2, 9, 30), 0},
         {Om(2, 9, 0), Om(2, 9, 30), 0}},
        {"right on the last day", TPijl::Rechts, false, false, 1, {Om(6, 9, 0), Om(6, 9, 30), 0},
         {Om(6, 9, 0), Om(6, 9, 30), 0}},
        {"shift+left", TPijl::Links, true, false, 1, {Om(3, 9, 0), Om(3, 9, 30), 0}, {Om(3, 9, 0), Om(3, 9, 30), 0}},
        {"side by side: next employee", TPijl::Rechts, false, false, 3, {Om(2, 9, 0), Om(2, 9, 30), 1},
         {Om(2, 9, 0), Om(2, 9, 30), 2}},
        {"side by side: on to the next day", TPijl::Rechts, false, false, 3, {Om(2, 9, 0), Om(2, 9, 30), 2},
         {Om(3, 9, 0), Om(3, 9, 30), 0}},
        {"side by side: back to the day before", TPijl::Links, false, false, 3, {Om(3, 9, 0), Om(3, 9, 30), 0},
         {Om(2, 9, 0), Om(2, 9, 30), 2}},
        {"side by side: last column", TPijl::Rechts, false, false, 3, {Om(6, 9, 0), Om(6, 9, 30), 2},
         {Om(6, 9, 0), Om(6, 9, 30), 2}},
    };
    for (const Geval& g : gevallen) {
        std::vector<TPijlItem> items{g.voor};
        PijlStap(items, g.pijl, g.shift, g.ctrl, g.k, 5, QDate(2026, 3, 2), 15);
        EXPECT_EQ(items[0].Start, g.na.Start) << g.naam;
        EXPECT_EQ(items[0].Eind, g.na.Eind) << g.naam;
        EXPECT_EQ(items[0].Resource, g.na.Resource) << g.naam;
    }
    // One item at the edge holds the others back too.
    std::vector<TPijlItem> twee{{Om(3, 9, 0), Om(3, 9, 30), 0}, {Om(6, 10, 0), Om(6, 10, 30), 0}};
    PijlStap(twee, TPijl::Rechts, false, false, 1, 5, QDate(2026, 3, 2), 15);
    EXPECT_EQ(twee[0].Start, Om(3, 9, 0));
    EXPECT_EQ(twee[1].Start, Om(6, 10, 0));
}

// Arrow steps on the clock-change days go row by row on the wall clock: Down
// from 02:45 summer time is 03:00 winter time, never back to the second 02:00;
// Up from 03:00 on 29 March passes the skipped hour to 01:45.
TEST(AgendaPijl, StepsOnClockChangeDays)
{
    const auto Z = [](int maand, int dag, int uur, int minuut) {
        return QDateTime(QDate(2026, maand, dag), QTime(uur, minuut), Qt::UTC);
    };
    struct Geval {
        const char* naam;
        TPijl pijl;
        bool shift, ctrl;
        QDateTime start, eind;       // in UTC
        QDateTime naStart, naEind;   // in UTC
    };
    const Geval gevallen[] = {
        // 02:45-03:00 summer time (00:45Z-01:00Z) to 03:00-03:15 winter time
        {"down out of the double hour", TPijl::Neer, false, false, Z(10, 25, 0, 45), Z(10, 25, 1, 0), Z(10, 25, 2, 0),
         Z(10, 25, 2, 15)},
        // 01:30-02:45 summer time: the lower edge goes to 03:00 winter time
        {"shift down out of the double hour", TPijl::Neer, true, false, Z(10, 24, 23, 30), Z(10, 25, 0, 45),
         Z(10, 24, 23, 30), Z(10, 25, 2, 0)},
        // 03:00-03:30 summer time up: 01:45 on the wall; its 30 minutes on
        // the wall end at 02:15, which the clock skips: 03:00 summer time
        {"up over the gap", TPijl::Op, false, false, Z(3, 29, 1, 0), Z(3, 29, 1, 30), Z(3, 29, 0, 45), Z(3, 29, 1, 0)},
        {"ctrl+shift up over the gap", TPijl::Op, true, true, Z(3, 29, 1, 0), Z(3, 29, 2, 0), Z(3, 29, 0, 45),
         Z(3, 29, 2, 0)},
        // 01:45-03:00 (75 minutes on the wall) down: the start skips the
        // gap to 03:00 summer time and the end follows at 75 minutes, 04:15
        {"down into the gap", TPijl::Neer, false, false, Z(3, 29, 0, 45), Z(3, 29, 1, 0), Z(3, 29, 1, 0),
         Z(3, 29, 2, 15)},
        // A day back or on keeps the wall-clock length: 01:30-02:30 of the
        // repeated hour (real two hours) is 01:30-02:30 on Saturday
        {"left out of the double hour", TPijl::Links, false, false, Z(10, 24, 23, 30), Z(10, 25, 1, 30),
         Z(10, 23, 23, 30), Z(10, 24, 0, 30)},
        // 01:30-03:30 on Saturday 28 March onto Sunday: 01:30 winter to 03:30 summer time
        {"right onto the skipped hour", TPijl::Rechts, false, false, Z(3, 28, 0, 30), Z(3, 28, 2, 30),
         Z(3, 29, 0, 30), Z(3, 29, 1, 30)},
        {"left out of the skipped hour", TPijl::Links, false, false, Z(3, 29, 0, 30), Z(3, 29, 1, 30),
         Z(3, 28, 0, 30), Z(3, 28, 2, 30)},
    };
    for (const Geval& g : gevallen) {
        std::vector<TPijlItem> items{{g.start.toLocalTime(), g.eind.toLocalTime(), 0}};
        PijlStap(items, g.pijl, g.shift, g.ctrl, 1, 7, g.start.toLocalTime().date().addDays(-3), 15);
        EXPECT_EQ(items[0].Start.toUTC(), g.naStart) << g.naam;
        EXPECT_EQ(items[0].Eind.toUTC(), g.naEind) << g.naam;
    }
}

TEST(AgendaWijzig, CollectedChangesAndTheirCalls)
{
    using S = TAanroepSoort;
    const std::vector<int> naast{3, 4, 5};
    struct Geval {
        const char* naam;
        QDateTime start, eind;
        int resource;
        std::vector<int> kolMed;
        std::vector<S> aanroepen; // empty: no change
        int medewerker;           // of the first call
    };
    // The line: 09:00-09:45 for employee 3 (column 0).
    const Geval gevallen[] = {
        {"untouched", Om(3, 9, 0), Om(3, 9, 45), 0, naast, {}, 0},
        {"29 seconds", Om(3, 9, 0, 29), Om(3, 9, 45, 29), 0, naast, {}, 0},
        {"moved", Om(3, 10, 0), Om(3, 10, 45), 0, naast, {S::Verplaats}, 0},
        {"duration", Om(3, 9, 0), Om(3, 10, 0), 0, naast, {S::WijzigTijd}, 0},
        {"employee", Om(3, 9, 0), Om(3, 9, 45), 1, naast, {S::NaarMedewerker}, 4},
        {"employee and duration", Om(3, 9, 0), Om(3, 10, 0), 2, naast, {S::NaarMedewerker, S::WijzigTijd}, 5},
        {"not side by side", Om(3, 11, 0), Om(3, 11, 45), 1, {}, {S::Verplaats}, 0},
    };
    for (const Geval& g : gevallen) {
        const TWijzigItem item{Regel(7, Om(3, 9, 0), Om(3, 9, 45), 3), g.start, g.eind, g.resource};
        const std::vector<TWijziging> lijst = VerzamelWijzigingen({item}, g.kolMed);
        if (g.aanroepen.empty()) {
            EXPECT_TRUE(lijst.empty()) << g.naam;
            continue;
        }
        ASSERT_EQ(lijst.size(), 1u) << g.naam;
        EXPECT_EQ(lijst[0].Klant, QStringLiteral("Klant 7"));
        const std::vector<TWijzigAanroep> a = WijzigAanroepen(lijst[0]);
        ASSERT_EQ(a.size(), g.aanroepen.size()) << g.naam;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].Soort, g.aanroepen[i]) << g.naam;
            EXPECT_EQ(a[i].Id, 7);
            EXPECT_EQ(a[i].Start, AfrondenOpMinuut(g.start)) << g.naam;
        }
        EXPECT_EQ(a[0].MedewerkerId, g.medewerker) << g.naam;
        if (a.back().Soort == S::WijzigTijd) {
            EXPECT_EQ(a.back().Eind, g.eind) << g.naam;
        }
        // The availability check looks at the employee after the change.
        EXPECT_EQ(lijst[0].Medewerker(), g.medewerker > 0 ? g.medewerker : 3) << g.naam;
    }
}

// An appointment over the autumn clock change (01:30-03:00 on 25 October:
// 90 minutes on the wall, 150 real ones) dragged to a Monday morning keeps
// the length the planner shows, 09:00-10:30: that is a move, not a change
// of duration. Ending at 11:30 (its real length) is one.
TEST(AgendaWijzig, AMoveAcrossTheClockChangeIsNoChangeOfDuration)
{
    const QDateTime start(QDate(2026, 10, 25), QTime(1, 30));
    const QDateTime eind(QDate(2026, 10, 25), QTime(3, 0));
    ASSERT_EQ(start.secsTo(eind), 150 * 60);
    const QDateTime nieuw(QDate(2026, 10, 26), QTime(9, 0));
    EXPECT_EQ(VerplaatstEind(nieuw, start, eind), QDateTime(QDate(2026, 10, 26), QTime(10, 30)));
    const TWijzigItem item{Regel(7, start, eind, 3), nieuw, QDateTime(QDate(2026, 10, 26), QTime(10, 30)), 0};
    const std::vector<TWijziging> lijst = VerzamelWijzigingen({item}, {3, 4, 5});
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_FALSE(lijst[0].DuurAnders);
    const std::vector<TWijzigAanroep> a = WijzigAanroepen(lijst[0]);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].Soort, TAanroepSoort::Verplaats);
    EXPECT_EQ(a[0].Start, nieuw);

    const TWijzigItem langer{Regel(7, start, eind, 3), nieuw, QDateTime(QDate(2026, 10, 26), QTime(11, 30)), 0};
    const std::vector<TWijziging> ook = VerzamelWijzigingen({langer}, {3, 4, 5});
    ASSERT_EQ(ook.size(), 1u);
    EXPECT_TRUE(ook[0].DuurAnders);
}

// Rounding to the minute keeps the one of the two moments of the repeated
// hour a time was: 02:30:29 and 02:30:40 of the second 02:30 stay in winter
// time.
TEST(AgendaSleep, RoundingKeepsTheMomentOfTheRepeatedHour)
{
    const auto Z = [](int uur, int minuut, int seconde) {
        return QDateTime(QDate(2026, 10, 25), QTime(uur, minuut, seconde), Qt::UTC);
    };
    EXPECT_EQ(AfrondenOpMinuut(Z(0, 30, 29).toLocalTime()).toUTC(), Z(0, 30, 0));
    EXPECT_EQ(AfrondenOpMinuut(Z(1, 30, 29).toLocalTime()).toUTC(), Z(1, 30, 0));
    EXPECT_EQ(AfrondenOpMinuut(Z(1, 30, 40).toLocalTime()).toUTC(), Z(1, 31, 0));
}

TEST(AgendaEditor, CountsDurationsAndBanner)
{
    struct Geval {
        const char* tekst;
        int aantal;
    };
    for (const Geval& g : {Geval{"", 1}, Geval{"0", 1}, Geval{"1", 1}, Geval{" 6 ", 6}, Geval{"52", 52},
                           Geval{"60", 52}, Geval{"-3", 1}, Geval{"zes", 1}})
        EXPECT_EQ(LeesAantalKeer(QString::fromUtf8(g.tekst)), g.aantal) << g.tekst;
    EXPECT_EQ(LeesGeheel(QStringLiteral(" 45 "), 0), 45);
    EXPECT_EQ(LeesGeheel(QStringLiteral("4,5"), 0), 0);
    EXPECT_EQ(LeesGeheel(QStringLiteral("99"), 0), 99);

    EXPECT_EQ(AfspraakLetOpHoogte(QString(700, u'x')), 160);
    EXPECT_EQ(AfspraakLetOpHoogte(QStringLiteral("Diabeet")), 34);
    EXPECT_EQ(AfspraakLetOpHoogte(QString(140, u'x') + QStringLiteral("\n\n")), 106); // 142 div 70 + 1 + 2 lines
    EXPECT_EQ(AfspraakLetOpHoogte(QString(69, u'x')), 34);
    EXPECT_EQ(AfspraakLetOpHoogte(QString(70, u'x')), 52);
}

TEST(AgendaWachtlijst, ProposedMomentAndEmployee)
{
    struct Geval {
        const char* naam;
        QDate vandaag;
        QDateTime vanaf;
        QDateTime moment;
    };
    const Geval gevallen[] = {
        {"tomorrow", QDate(2026, 3, 3), {}, Om(4, 9, 0)},
        {"friday: monday", QDate(2026, 3, 6), {}, Om(9, 9, 0)},
        {"a start day already past", QDate(2026, 3, 3), Om(1, 0, 0), Om(4, 9, 0)},
        {"a start day later", QDate(2026, 3, 3), Om(11, 14, 0), Om(11, 9, 0)},
        {"a start day on a sunday", QDate(2026, 3, 3), Om(15, 0, 0), Om(16, 9, 0)},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(VoorstelMoment(g.vandaag, g.vanaf), g.moment) << g.naam;

    EXPECT_EQ(PlanMedewerker(4, 5, {3, 4, 5}), 4);
    EXPECT_EQ(PlanMedewerker(0, 5, {3, 4, 5}), 5);
    EXPECT_EQ(PlanMedewerker(0, 0, {3}), 3);
    EXPECT_EQ(PlanMedewerker(0, 0, {3, 4}), 0);
    EXPECT_EQ(PlanMedewerker(0, 0, {}), 0);
}

TEST(AgendaVeeg, OnePagePerGestureAndAPauseStartsTheNext)
{
    TVeegStaat s;
    // Wheel events of 40: half of it, negative for a tilt to the right.
    EXPECT_EQ(VeegStap(s, -20, false, false, 1000), 0);
    EXPECT_EQ(VeegStap(s, -20, false, false, 1100), 0);
    EXPECT_EQ(VeegStap(s, -20, false, false, 1200), 1);
    EXPECT_EQ(VeegStap(s, -20, false, false, 1300), 0); // this gesture has paged
    EXPECT_EQ(VeegStap(s, 40, false, false, 1400), 0);
    // A pause of more than 350 ms: a new gesture, back this time.
    EXPECT_EQ(VeegStap(s, 40, false, false, 1751), 0);
    EXPECT_EQ(VeegStap(s, 20, false, false, 1800), -1);
    // The end flag adds nothing; a begin flag starts afresh at once.
    TVeegStaat t;
    EXPECT_EQ(VeegStap(t, -50, false, false, 10), 0);
    EXPECT_EQ(VeegStap(t, -50, false, true, 20), 0);
    EXPECT_EQ(VeegStap(t, -50, true, false, 30), 0);
    EXPECT_EQ(VeegStap(t, -10, false, false, 40), 1);
    // A wrapped tick counter still counts the real difference.
    TVeegStaat w;
    w.Laatst = 0xFFFFFF00u;
    w.Som = -50;
    EXPECT_EQ(VeegStap(w, -10, false, false, 0x10u), 1);
}

TEST(AgendaToetsen, OrderOfKeysAndOfBack)
{
    using D = TToetsDaad;
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    struct Geval {
        const char* naam;
        TToetsStaat s;
        int toets;
        Qt::KeyboardModifiers mods;
        D voor, na;
    };
    const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
    const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
    // Editor, pending moves, planner focus, slot, an appointment with the keyboard.
    const TToetsStaat rust{};
    const TToetsStaat wacht{false, true, false, false};
    const TToetsStaat editor{true, true, true, true};
    const TToetsStaat focus{false, false, true, false};
    const TToetsStaat slot{false, false, false, true};
    const TToetsStaat focusSlot{false, false, true, true};
    const TToetsStaat focusAfspraak{false, false, true, true, true};
    const Geval gevallen[] = {
        {"editor open", editor, Qt::Key_Return, {}, D::Geen, D::Geen},
        {"enter saves pending moves", wacht, Qt::Key_Return, {}, D::Opslaan, D::Geen},
        {"esc drops pending moves", wacht, Qt::Key_Escape, {}, D::Terugzetten, D::Geen},
        {"esc without pending moves", rust, Qt::Key_Escape, {}, D::Verder, D::Geen},
        // Arrows move appointments only from the planner; elsewhere they
        // stay in the control that has the focus.
        {"arrows in another control", rust, Qt::Key_Down, {}, D::Verder, D::Geen},
        {"shift+arrows in another control", rust, Qt::Key_Up, shift, D::Verder, D::Geen},
        {"arrows in the planner", focus, Qt::Key_Down, {}, D::Pijltjes, D::Cursor},
        {"shift+arrows in the planner", focus, Qt::Key_Down, shift, D::Pijltjes, D::Tijdvak},
        {"alt+arrows in the planner", focus, Qt::Key_Down, alt, D::Pijltjes, D::Geen},
        {"ctrl+left pages back", rust, Qt::Key_Left, ctrl, D::Verder, D::Vorige},
        {"ctrl+right pages on", rust, Qt::Key_Right, ctrl, D::Verder, D::Volgende},
        {"ctrl+left in the planner", focus, Qt::Key_Left, ctrl, D::Pijltjes, D::Vorige},
        {"ctrl+t today", rust, Qt::Key_T, ctrl, D::Verder, D::Vandaag},
        {"page up without focus", rust, Qt::Key_PageUp, {}, D::Verder, D::Geen},
        {"page up with focus", focus, Qt::Key_PageUp, {}, D::Pijltjes, D::Vorige},
        {"page down with focus", focus, Qt::Key_PageDown, {}, D::Pijltjes, D::Volgende},
        {"enter on a slot from another control", slot, Qt::Key_Enter, {}, D::Verder, D::Geen},
        {"return on a slot from another control", slot, Qt::Key_Return, {}, D::Verder, D::Geen},
        {"enter on a slot in the planner", focusSlot, Qt::Key_Enter, {}, D::Pijltjes, D::Nieuw},
        {"enter on the appointment with the keyboard", focusAfspraak, Qt::Key_Return, {}, D::Pijltjes, D::Openen},
        {"enter on the keyboard's cell", focus, Qt::Key_Return, {}, D::Pijltjes, D::Openen},
        {"enter without slot elsewhere", rust, Qt::Key_Return, {}, D::Verder, D::Geen},
        {"space chooses", focus, Qt::Key_Space, {}, D::Pijltjes, D::Kiezen},
        {"shift+space toggles", focus, Qt::Key_Space, shift, D::Pijltjes, D::Kiezen},
        {"space elsewhere", rust, Qt::Key_Space, {}, D::Verder, D::Geen},
        {"menu key", focusAfspraak, Qt::Key_Menu, {}, D::Pijltjes, D::Menu},
        {"shift+f10", focus, Qt::Key_F10, shift, D::Pijltjes, D::Menu},
        {"f10 alone", focus, Qt::Key_F10, {}, D::Pijltjes, D::Geen},
        {"menu key elsewhere", rust, Qt::Key_Menu, {}, D::Verder, D::Geen},
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(ToetsDaad(g.s, g.toets, g.mods, false), g.voor) << g.naam;
        if (g.voor == D::Pijltjes || g.voor == D::Verder) {
            EXPECT_EQ(ToetsDaad(g.s, g.toets, g.mods, true), g.na) << g.naam;
        }
    }

    using T = TTerugDaad;
    EXPECT_EQ(TerugDaad({true, true, true, true, true}), T::SluitEditor);
    EXPECT_EQ(TerugDaad({false, true, true, true, true}), T::VerbergMaand);
    EXPECT_EQ(TerugDaad({false, false, true, true, true}), T::WachtlijstTerug);
    EXPECT_EQ(TerugDaad({false, false, true, false, true}), T::VerbergWachtlijst);
    EXPECT_EQ(TerugDaad({false, false, false, true, true}), T::WisSelectie);
    EXPECT_EQ(TerugDaad({false, false, false, false, true, true}), T::WisSelectie);
    // After the slot, the chosen appointments are let go.
    EXPECT_EQ(TerugDaad({false, false, false, false, false, true}), T::WisKeuze);
    EXPECT_EQ(TerugDaad({}), T::Niets);
}

// The keyboard's cell steps a row or a column and stays within the grid.
TEST(AgendaToetsen, TheKeyboardsCellStaysInTheGrid)
{
    struct Geval {
        QPoint van;
        TPijl pijl;
        QPoint naar;
    };
    const Geval gevallen[] = {
        {{1, 4}, TPijl::Neer, {1, 5}}, {{1, 4}, TPijl::Op, {1, 3}},     {{1, 4}, TPijl::Rechts, {2, 4}},
        {{1, 4}, TPijl::Links, {0, 4}}, {{0, 0}, TPijl::Op, {0, 0}},     {{0, 0}, TPijl::Links, {0, 0}},
        {{4, 39}, TPijl::Neer, {4, 39}}, {{4, 39}, TPijl::Rechts, {4, 39}},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(CursorStap(g.van, g.pijl, 5, 40), g.naar) << g.van.x() << ',' << g.van.y();
    EXPECT_EQ(CursorStap({0, 0}, TPijl::Neer, 0, 40), QPoint(-1, -1));
}

} // namespace
