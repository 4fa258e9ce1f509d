#pragma once
// Where everything of the planner lies: the time ruler at the left, the day
// group headers and column headers at the top, the grid of 15-minute rows
// and the items. Plain arithmetic in the planner's own pixels, the same for
// the screen and for print; points are in view coordinates (scrolled).

#include <QDate>
#include <QDateTime>
#include <QPoint>
#include <QRectF>
#include <algorithm>
#include <vector>

struct TPlannerGeometrie {
    int DisplayStart = 32; // first row, in quarters of the day (0..95)
    int DisplayEind = 72;  // one past the last row (1..96)
    int EenheidMinuten = 15;
    double CelHoogte = 24; // 24, 14 in "Compact", any height of 8 or more for print
    double LiniaalBreedte = 70;
    double GroepHoogte = 30; // the day header above the staff columns (only when K > 1)
    double KopHoogte = 34;
    QDate StartDag;
    int Dagen = 1;
    int K = 1; // columns per day
    bool Rekken = true;
    double VasteBreedte = 120;
    double Breedte = 800; // the drawn area
    double Hoogte = 600;
    double ScrollX = 0;
    double ScrollY = 0;

    int Kolommen() const { return Dagen * std::max(K, 1); }
    int Rijen() const { return std::max(DisplayEind - DisplayStart, 0); }
    double Kop() const { return (K > 1 ? GroepHoogte : 0) + KopHoogte; }
    double KolomBreedte() const;
    // The whole grid, unscrolled.
    double InhoudBreedte() const { return KolomBreedte() * Kolommen(); }
    double InhoudHoogte() const { return CelHoogte * Rijen(); }
    double MaxScrollX() const;
    double MaxScrollY() const;

    QDate KolomDag(int kolom) const { return StartDag.addDays(kolom / std::max(K, 1)); }
    int KolomResource(int kolom) const { return kolom % std::max(K, 1); }
    // Left edge of a column and top edge of a row (grid rows from 0).
    double KolomX(int kolom) const { return LiniaalBreedte + kolom * KolomBreedte() - ScrollX; }
    double RijY(int rij) const { return Kop() + rij * CelHoogte - ScrollY; }
    QRectF CelRect(int kolom, int rij) const;
    QRectF KopRect(int kolom) const;
    QRectF GroepRect(int dag) const;
    // The wall-clock time of the row on the column's day; row DisplayEind -
    // DisplayStart (the end of the grid at 24:00) is the next midnight.
    QDateTime CelTijd(int kolom, int rij) const;
    // (column, row) of the cell under the point; (-1, -1) outside the grid.
    QPoint CelOnder(const QPointF& p) const;
    // Column of the header under the point, -1 elsewhere.
    int KopOnder(const QPointF& p) const;
    // The y of a wall-clock time of a day (clamped to the grid).
    double TijdY(const QTime& t, bool volgendeMiddernacht = false) const;
    // The rectangle of an item in its day column and resource, within lane
    // baan of banen; an empty rectangle when its start day is not shown.
    QRectF ItemRect(const QDateTime& start, const QDateTime& eind, int resource, int baan = 0, int banen = 1) const;
    // The rectangle of a slot of a column from van to tot (wall clock; tot
    // at midnight after van's day is the end of the grid).
    QRectF TijdvakRect(int kolom, const QDateTime& van, const QDateTime& tot) const;
    // The scroll position that shows [links, rechts) of the unscrolled grid
    // with as little movement from the current one as possible.
    static double ScrollOmTeTonen(double huidig, double zicht, double links, double rechts, double max);
    // The 6-pixel strip at the bottom of an item that changes its duration.
    static QRectF GreepRect(const QRectF& item);
    // The frame of the keyboard's cell, drawn under the items: the cell,
    // grown 2 pixels around every item that covers part of it, so that it
    // runs beside them and never through their texts.
    static QRectF CelKader(const QRectF& cel, const std::vector<QRectF>& items);
    // The index of the topmost rectangle holding the point (the last drawn
    // wins), -1 when none.
    static int ItemOnder(const QPointF& p, const std::vector<QRectF>& rechthoeken);
    // The y of the current-time line, or a negative value when the moment
    // is not on a shown day or outside the grid's hours.
    double TijdlijnY(const QDateTime& nu) const;
};

// Lanes of items that overlap in one column: for item i its lane and the
// number of lanes of the group of overlapping items it belongs to.
struct TBaanItem {
    int Kolom = 0; // the planner column (day × K + resource)
    QDateTime Start;
    QDateTime Eind;
};
struct TBaan {
    int Baan = 0;
    int Banen = 1;
};
std::vector<TBaan> VerdeelBanen(const std::vector<TBaanItem>& items);
