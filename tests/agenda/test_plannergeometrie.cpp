// Where the planner draws and what lies under a point: columns, rows, cell
// times on the wall clock (also in the weeks the clocks change), the grip
// and the lanes of overlapping items.

#include "uPlannerGeometrie.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// 5 days × 3 staff, fixed columns of 100 px, 08:00-18:00 in rows of 24.
TPlannerGeometrie DrieNaastElkaar()
{
    TPlannerGeometrie g;
    g.StartDag = QDate(2026, 3, 2);
    g.Dagen = 5;
    g.K = 3;
    g.Rekken = false;
    g.VasteBreedte = 100;
    g.Breedte = 1200;
    g.Hoogte = 600;
    return g;
}

} // namespace

TEST(PlannerGeometrie, ColumnsOfDaysAndStaff)
{
    const TPlannerGeometrie g = DrieNaastElkaar();
    EXPECT_EQ(g.Kolommen(), 15);
    EXPECT_EQ(g.Rijen(), 40);
    EXPECT_EQ(g.Kop(), 64); // group 30 + header 34
    EXPECT_EQ(g.KolomDag(4), QDate(2026, 3, 3));
    EXPECT_EQ(g.KolomResource(4), 1);
    EXPECT_EQ(g.KolomDag(14), QDate(2026, 3, 6));
    EXPECT_EQ(g.CelRect(4, 2), QRectF(470, 112, 100, 24));
    EXPECT_EQ(g.KopRect(4), QRectF(470, 30, 100, 34));
    EXPECT_EQ(g.GroepRect(1), QRectF(370, 0, 300, 30));
    EXPECT_EQ(g.InhoudBreedte(), 1500);
    EXPECT_EQ(g.MaxScrollX(), 370); // 1500 - (1200 - 70)
    EXPECT_EQ(g.MaxScrollY(), 424); // 960 - (600 - 64)

    TPlannerGeometrie een;
    een.Dagen = 5;
    een.Breedte = 700;
    EXPECT_EQ(een.Kop(), 34);
    EXPECT_EQ(een.KolomBreedte(), 126); // stretched: (700 - 70) / 5
}

TEST(PlannerGeometrie, CellUnderPointAndScrolling)
{
    TPlannerGeometrie g = DrieNaastElkaar();
    const struct {
        double x, y, scrollX, scrollY;
        int kolom, rij;
    } gevallen[] = {
        {70, 64, 0, 0, 0, 0},
        {475, 113, 0, 0, 4, 2},
        {569.9, 135.9, 0, 0, 4, 2},
        {570, 136, 0, 0, 5, 3},
        {75, 70, 100, 48, 1, 2},       // scrolled one column and two rows
        {69, 100, 0, 0, -1, -1},       // on the ruler
        {300, 63, 0, 0, -1, -1},       // on the headers
        {1199, 100, 0, 0, 11, 1},
        {1199, 100, 400, 0, -1, -1},   // past the last column
        {300, 599, 0, 500, -1, -1},    // below the last row
    };
    for (const auto& c : gevallen) {
        g.ScrollX = c.scrollX;
        g.ScrollY = c.scrollY;
        EXPECT_EQ(g.CelOnder(QPointF(c.x, c.y)), QPoint(c.kolom, c.rij)) << c.x << "," << c.y;
    }
    g.ScrollX = g.ScrollY = 0;
    EXPECT_EQ(g.KopOnder(QPointF(475, 40)), 4);
    EXPECT_EQ(g.KopOnder(QPointF(475, 20)), -1); // the group header
}

TEST(PlannerGeometrie, WallClockCellsInDaylightSavingWeeks)
{
    const QTimeZone ams("Europe/Amsterdam");
    for (const QDate maandag : {QDate(2026, 3, 23), QDate(2026, 10, 19)}) {
        TPlannerGeometrie g;
        g.StartDag = maandag;
        g.Dagen = 7;
        g.DisplayStart = 0;
        g.DisplayEind = 96;
        g.Rekken = false;
        g.VasteBreedte = 100;
        g.Breedte = 800;
        g.Hoogte = 3000;
        const QDate zondag = maandag.addDays(6);
        // Row 40 of Sunday is 10:00 on the wall clock, not midnight + 40 × 15 min.
        EXPECT_EQ(g.CelTijd(6, 40), QDateTime(zondag, QTime(10, 0)));
        EXPECT_EQ(g.CelTijd(6, 12), QDateTime(zondag, QTime(3, 0)));
        EXPECT_EQ(g.CelTijd(6, 96), QDateTime(zondag.addDays(1), QTime(0, 0)));
        // Items of that Sunday, in Amsterdam time, sit on their own rows.
        const QRectF a = g.ItemRect(QDateTime(zondag, QTime(10, 0), ams), QDateTime(zondag, QTime(10, 30), ams), 0);
        EXPECT_EQ(a, QRectF(670, 34 + 40 * 24, 100, 48));
        const QRectF b = g.ItemRect(QDateTime(zondag, QTime(4, 0), ams), QDateTime(zondag, QTime(5, 0), ams), 0);
        EXPECT_EQ(b.top(), 34 + 16 * 24);
        EXPECT_EQ(g.CelOnder(QPointF(675, a.top() + 1)), QPoint(6, 40));
    }
}

// Rows the clock skips stand for the first moment after the gap; rows it
// passes twice stay their wall-clock time. Every cell is a valid moment.
TEST(PlannerGeometrie, CellTimesOnClockChangeDays)
{
    const QTimeZone ams("Europe/Amsterdam");
    struct Geval {
        QDate dag;
        int rij;
        QTime klok;   // wall-clock time of the moment
        int offsetSec; // its offset from UTC
    };
    const Geval gevallen[] = {
        {QDate(2026, 3, 29), 7, QTime(1, 45), 3600},  {QDate(2026, 3, 29), 8, QTime(3, 0), 7200},
        {QDate(2026, 3, 29), 9, QTime(3, 0), 7200},   {QDate(2026, 3, 29), 11, QTime(3, 0), 7200},
        {QDate(2026, 3, 29), 12, QTime(3, 0), 7200},  {QDate(2026, 3, 29), 13, QTime(3, 15), 7200},
        {QDate(2026, 10, 25), 7, QTime(1, 45), 7200}, {QDate(2026, 10, 25), 8, QTime(2, 0), -1},
        {QDate(2026, 10, 25), 11, QTime(2, 45), -1},  {QDate(2026, 10, 25), 12, QTime(3, 0), 3600},
    };
    for (const Geval& c : gevallen) {
        TPlannerGeometrie g;
        g.StartDag = c.dag;
        g.Dagen = 1;
        g.DisplayStart = 0;
        g.DisplayEind = 96;
        const QDateTime t = g.CelTijd(0, c.rij);
        ASSERT_TRUE(t.isValid()) << c.dag.toString(Qt::ISODate).toStdString() << " row " << c.rij;
        EXPECT_EQ(t.date(), c.dag) << c.rij;
        EXPECT_EQ(t.time(), c.klok) << c.dag.toString(Qt::ISODate).toStdString() << " row " << c.rij;
        if (c.offsetSec >= 0) {
            EXPECT_EQ(t.toTimeZone(ams).offsetFromUtc(), c.offsetSec) << c.rij;
        }
    }
}

TEST(PlannerGeometrie, ItemRectsGripAndHits)
{
    TPlannerGeometrie g = DrieNaastElkaar();
    const QDateTime start(QDate(2026, 3, 3), QTime(9, 0));
    // Day 2, employee 2 (resource 1): column 4.
    const QRectF r = g.ItemRect(start, start.addSecs(45 * 60), 1);
    EXPECT_EQ(r, QRectF(470, 160, 100, 72));
    EXPECT_EQ(TPlannerGeometrie::GreepRect(r), QRectF(470, 226, 100, 6));
    // Second of two lanes.
    EXPECT_EQ(g.ItemRect(start, start.addSecs(45 * 60), 1, 1, 2), QRectF(520, 160, 50, 72));
    // Past midnight: to the end of the grid (24:00 clamped to 18:00 here).
    EXPECT_EQ(g.ItemRect(QDateTime(QDate(2026, 3, 3), QTime(17, 0)), QDateTime(QDate(2026, 3, 4), QTime(1, 0)), 0),
              QRectF(370, 64 + 36 * 24, 100, 96));
    // Before the grid's first row: starts at its top.
    EXPECT_EQ(g.ItemRect(QDateTime(QDate(2026, 3, 2), QTime(7, 0)), QDateTime(QDate(2026, 3, 2), QTime(8, 30)), 0),
              QRectF(70, 64, 100, 48));
    // Not a shown day.
    EXPECT_TRUE(g.ItemRect(QDateTime(QDate(2026, 3, 1), QTime(9, 0)), QDateTime(QDate(2026, 3, 1), QTime(10, 0)), 0)
                    .isEmpty());

    const std::vector<QRectF> items{QRectF(0, 0, 100, 100), QRectF(50, 50, 100, 100)};
    EXPECT_EQ(TPlannerGeometrie::ItemOnder(QPointF(75, 75), items), 1); // the one drawn last
    EXPECT_EQ(TPlannerGeometrie::ItemOnder(QPointF(10, 10), items), 0);
    EXPECT_EQ(TPlannerGeometrie::ItemOnder(QPointF(160, 10), items), -1);
}

// The keyboard cell's frame: 2 in from the cell on its own; around every
// item that covers part of the cell, 2 outside it; an item that only
// touches the cell's edge leaves it alone.
TEST(PlannerGeometrie, TheKeyboardCellsFrameGoesAroundItsItems)
{
    const QRectF cel(100, 200, 100, 24);
    const struct {
        const char* naam;
        std::vector<QRectF> items;
        QRectF kader;
    } gevallen[] = {
        {"empty cell", {}, QRectF(102, 201, 97, 22)},
        {"an item elsewhere", {QRectF(300, 200, 100, 24)}, QRectF(102, 201, 97, 22)},
        {"an item ending at the cell's top", {QRectF(101, 150, 98, 50)}, QRectF(102, 201, 97, 22)},
        {"an item over the whole cell", {QRectF(101, 176, 98, 72)}, QRectF(99, 174, 102, 76)},
        {"an item from the cell's middle", {QRectF(101, 212, 98, 36)}, QRectF(99, 201, 102, 49)},
        {"two lanes", {QRectF(101, 190, 48, 30), QRectF(151, 205, 48, 40)}, QRectF(99, 188, 102, 59)},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(TPlannerGeometrie::CelKader(cel, g.items), g.kader);
    }
}

TEST(PlannerGeometrie, TimeLine)
{
    const TPlannerGeometrie g = DrieNaastElkaar();
    EXPECT_EQ(g.TijdlijnY(QDateTime(QDate(2026, 3, 4), QTime(10, 30))), 64 + 10 * 24);
    EXPECT_LT(g.TijdlijnY(QDateTime(QDate(2026, 3, 4), QTime(7, 30))), 0);
    EXPECT_LT(g.TijdlijnY(QDateTime(QDate(2026, 3, 7), QTime(10, 30))), 0);
}

TEST(PlannerBanen, OverlappingItemsSideBySide)
{
    const auto t = [](int uur, int minuut) { return QDateTime(QDate(2026, 3, 3), QTime(uur, minuut)); };
    const std::vector<TBaanItem> items{
        {0, t(9, 30), t(10, 30)}, // B
        {0, t(9, 0), t(10, 0)},   // A
        {0, t(10, 0), t(11, 0)},  // C: A has ended
        {0, t(11, 0), t(11, 30)}, // D: alone
        {1, t(9, 0), t(10, 0)},   // another column
        {2, t(9, 0), t(12, 0)},   // three at once under a long one
        {2, t(9, 0), t(9, 30)},
        {2, t(9, 15), t(9, 45)},
    };
    const auto b = VerdeelBanen(items);
    const int verwacht[][2] = {{1, 2}, {0, 2}, {0, 2}, {0, 1}, {0, 1}, {0, 3}, {1, 3}, {2, 3}};
    ASSERT_EQ(b.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(b[i].Baan, verwacht[i][0]) << i;
        EXPECT_EQ(b[i].Banen, verwacht[i][1]) << i;
    }
}

// The selected slot is drawn over its column from its start to its end on
// the wall clock; a slot to midnight ends at the grid's end.
TEST(PlannerGeometrie, TheSlotOfAColumn)
{
    TPlannerGeometrie g = DrieNaastElkaar();
    const auto Om = [](int dag, int uur, int minuut) { return QDateTime(QDate(2026, 3, dag), QTime(uur, minuut)); };
    // Column 4 at x 470; 10:00 is row 8 (64 + 8 × 24 = 256), 10:45 row 11.
    EXPECT_EQ(g.TijdvakRect(4, Om(3, 10, 0), Om(3, 10, 45)), QRectF(470, 256, 100, 72));
    g.DisplayEind = 96;
    EXPECT_EQ(g.TijdvakRect(4, Om(3, 23, 30), Om(4, 0, 0)), QRectF(470, 64 + 62 * 24, 100, 48));
    EXPECT_TRUE(g.TijdvakRect(-1, Om(3, 10, 0), Om(3, 11, 0)).isEmpty());
    EXPECT_TRUE(g.TijdvakRect(15, Om(3, 10, 0), Om(3, 11, 0)).isEmpty());
    EXPECT_TRUE(g.TijdvakRect(4, Om(3, 11, 0), Om(3, 10, 0)).isEmpty());
}

// Scrolling to show a stretch moves as little as it can, shows the start of
// what does not fit, and stays within the scroll range.
TEST(PlannerGeometrie, ScrollToShowAStretch)
{
    struct Geval {
        double huidig, zicht, links, rechts, max, uit;
    };
    const Geval gevallen[] = {
        {0, 500, 100, 200, 1000, 0},     // already in view
        {0, 500, 600, 700, 1000, 200},   // right of it: its right edge at the view's
        {400, 500, 100, 200, 1000, 100}, // left of it: its left edge at the view's
        {0, 500, 300, 900, 1000, 300},   // wider than the view: its start
        {0, 500, 1300, 1400, 1000, 900},
        {0, 500, 1300, 1700, 1000, 1000}, // clamped to the range
        {300, 500, -20, 10, 1000, 0},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(TPlannerGeometrie::ScrollOmTeTonen(g.huidig, g.zicht, g.links, g.rechts, g.max), g.uit)
            << g.links << '-' << g.rechts;
}
