/*
 * Converts between the planner's columns, rows and times and pixels in view coordinates, in both
 * directions. The rectangles and the hit tests share the same column width, header height and
 * scroll offsets, so a change to one side must be made on the other or clicks land beside what is
 * drawn. VerdeelBanen stands apart: it gives overlapping items the lane and lane count that
 * ItemRect takes to place them side by side.
 */
#include "uPlannerGeometrie.h"

#include "uDatum.h"

#include <algorithm>
#include <cmath>
#include <numeric>

double TPlannerGeometrie::KolomBreedte() const
{
    if (!Rekken)
        return VasteBreedte;
    // Shares the width beside the ruler: 800 wide, a ruler of 70 and 10 columns give 73 each. The
    // minimum of 1 keeps the divisions in CelOnder and KopOnder valid in a very narrow window.
    return std::max(1.0, (Breedte - LiniaalBreedte) / std::max(Kolommen(), 1));
}

double TPlannerGeometrie::MaxScrollX() const
{
    // Zero when the columns fit, so there is nothing to scroll.
    return std::max(0.0, InhoudBreedte() - (Breedte - LiniaalBreedte));
}

double TPlannerGeometrie::MaxScrollY() const { return std::max(0.0, InhoudHoogte() - (Hoogte - Kop())); }

QRectF TPlannerGeometrie::CelRect(int kolom, int rij) const
{
    return QRectF(KolomX(kolom), RijY(rij), KolomBreedte(), CelHoogte);
}

QRectF TPlannerGeometrie::KopRect(int kolom) const
{
    // Moves along with ScrollX but not with ScrollY: the headers stay at the top while the rows
    // pass beneath. With K above 1 they lie under the day header.
    return QRectF(KolomX(kolom), K > 1 ? GroepHoogte : 0, KolomBreedte(), KopHoogte);
}

QRectF TPlannerGeometrie::GroepRect(int dag) const
{
    return QRectF(KolomX(dag * std::max(K, 1)), 0, KolomBreedte() * std::max(K, 1), K > 1 ? GroepHoogte : 0);
}

QDateTime TPlannerGeometrie::CelTijd(int kolom, int rij) const
{
    const QDate dag = KolomDag(kolom);
    // Row 2 with DisplayStart 32 is (32 + 2) * 15 = 510 minutes, so 8:30. At 1440 minutes QTime
    // would be invalid, hence the separate midnight of the next day.
    const int minuten = (DisplayStart + rij) * EenheidMinuten;
    if (minuten >= 24 * 60)
        return kvl::LokaalMoment(dag.addDays(1), QTime(0, 0));
    // A row the clock skips stands for the first moment after the gap.
    return kvl::LokaalMoment(dag, QTime(minuten / 60, minuten % 60));
}

QPoint TPlannerGeometrie::CelOnder(const QPointF& p) const
{
    // The ruler and the headers cover scrolled cells, so a point there hits none.
    if (p.x() < LiniaalBreedte || p.y() < Kop() || p.x() >= Breedte || p.y() >= Hoogte)
        return {-1, -1};
    const int kolom = int(std::floor((p.x() - LiniaalBreedte + ScrollX) / KolomBreedte()));
    // With one column per day and no scrolling, y = 100 gives (100 - 34) / 24 = 2.75, so row 2. A
    // point exactly on a border belongs to the next cell.
    const int rij = int(std::floor((p.y() - Kop() + ScrollY) / CelHoogte));
    if (kolom < 0 || kolom >= Kolommen() || rij < 0 || rij >= Rijen())
        return {-1, -1};
    return {kolom, rij};
}

int TPlannerGeometrie::KopOnder(const QPointF& p) const
{
    if (p.x() < LiniaalBreedte || p.x() >= Breedte || p.y() < (K > 1 ? GroepHoogte : 0) || p.y() >= Kop())
        return -1;
    const int kolom = int(std::floor((p.x() - LiniaalBreedte + ScrollX) / KolomBreedte()));
    return kolom >= 0 && kolom < Kolommen() ? kolom : -1;
}

double TPlannerGeometrie::TijdY(const QTime& t, bool volgendeMiddernacht) const
{
    // With the default settings 10:15 is 615 / 15 - 32 = 9 rows, so y = 34 + 9 * 24 = 250. Times
    // outside the shown hours land on the top or bottom edge of the grid.
    const double minuten = volgendeMiddernacht ? 24.0 * 60 : t.hour() * 60 + t.minute() + t.second() / 60.0;
    const double rijen = std::clamp(minuten / EenheidMinuten - DisplayStart, 0.0, double(Rijen()));
    return Kop() + rijen * CelHoogte - ScrollY;
}

QRectF TPlannerGeometrie::ItemRect(const QDateTime& start, const QDateTime& eind, int resource, int baan,
                                   int banen) const
{
    const qint64 dag = StartDag.daysTo(start.date());
    if (dag < 0 || dag >= Dagen)
        return {};
    // Day 2 with 3 columns per day and resource 1 is column 7. A resource out of range goes to the
    // nearest column of the same day.
    const int kolom = int(dag) * std::max(K, 1) + std::clamp(resource, 0, std::max(K, 1) - 1);
    const double y1 = TijdY(start.time());
    // An item that ends on a later date runs to the bottom of its start day. At least one pixel of
    // height remains, also when both times are clamped to the same edge.
    const double y2 = std::max(TijdY(eind.time(), eind.date() > start.date()), y1 + 1);
    banen = std::max(banen, 1);
    const double b = KolomBreedte() / banen;
    return QRectF(KolomX(kolom) + b * std::clamp(baan, 0, banen - 1), y1, b, y2 - y1);
}

QRectF TPlannerGeometrie::TijdvakRect(int kolom, const QDateTime& van, const QDateTime& tot) const
{
    if (kolom < 0 || kolom >= Kolommen() || !van.isValid() || !tot.isValid())
        return {};
    const double y1 = TijdY(van.time());
    const double y2 = TijdY(tot.time(), tot.date() > van.date());
    // Unlike an item, a slot that falls wholly outside the shown hours yields nothing.
    if (y2 <= y1)
        return {};
    return QRectF(KolomX(kolom), y1, KolomBreedte(), y2 - y1);
}

double TPlannerGeometrie::ScrollOmTeTonen(double huidig, double zicht, double links, double rechts, double max)
{
    // With 300 in view from 100, the range 350 to 450 scrolls to 150, just enough to show its end.
    // A range already in view leaves the position alone.
    double doel = huidig;
    // What does not fit shows from its start.
    if (rechts - links > zicht || links < huidig)
        doel = links;
    else if (rechts > huidig + zicht)
        doel = rechts - zicht;
    return std::clamp(doel, 0.0, std::max(max, 0.0));
}

QRectF TPlannerGeometrie::GreepRect(const QRectF& item)
{
    const double h = std::min(6.0, item.height());
    return QRectF(item.left(), item.bottom() - h, item.width(), h);
}

QRectF TPlannerGeometrie::CelKader(const QRectF& cel, const std::vector<QRectF>& items)
{
    QRectF kader = cel.adjusted(2, 1, -1, -1);
    // The test uses the original cell and not the growing frame, so an item outside the cell
    // cannot stretch it further.
    for (const QRectF& r : items)
        if (r.intersects(cel))
            kader = kader.united(r.adjusted(-2, -2, 2, 2));
    return kader;
}

int TPlannerGeometrie::ItemOnder(const QPointF& p, const std::vector<QRectF>& rechthoeken)
{
    // Runs backwards because later rectangles are drawn over earlier ones.
    for (int i = int(rechthoeken.size()) - 1; i >= 0; --i)
        if (rechthoeken[size_t(i)].contains(p))
            return i;
    return -1;
}

double TPlannerGeometrie::TijdlijnY(const QDateTime& nu) const
{
    const qint64 dag = StartDag.daysTo(nu.date());
    if (dag < 0 || dag >= Dagen)
        return -1;
    const QTime t = nu.time();
    const double minuten = t.hour() * 60 + t.minute() + t.second() / 60.0;
    // Tested before TijdY, which would clamp a moment outside the hours to an edge and draw a line
    // there.
    if (minuten < DisplayStart * EenheidMinuten || minuten > DisplayEind * EenheidMinuten)
        return -1;
    return TijdY(t);
}

std::vector<TBaan> VerdeelBanen(const std::vector<TBaanItem>& items)
{
    std::vector<TBaan> uit(items.size());
    std::vector<size_t> volgorde(items.size());
    std::iota(volgorde.begin(), volgorde.end(), 0);
    // Sorts indices rather than items, so the results stay in the caller's order. Items with the
    // same column and start keep their given order, which keeps their lanes stable between calls.
    std::stable_sort(volgorde.begin(), volgorde.end(), [&](size_t a, size_t b) {
        if (items[a].Kolom != items[b].Kolom)
            return items[a].Kolom < items[b].Kolom;
        return items[a].Start < items[b].Start;
    });
    // Walk each column by start; a group lasts while the next item starts
    // before the latest end so far. Each item takes the first free lane.
    size_t i = 0;
    while (i < volgorde.size()) {
        size_t j = i;
        std::vector<QDateTime> baanEind;
        QDateTime groepEind;
        while (j < volgorde.size() && items[volgorde[j]].Kolom == items[volgorde[i]].Kolom &&
               (j == i || items[volgorde[j]].Start < groepEind)) {
            const TBaanItem& it = items[volgorde[j]];
            size_t baan = 0;
            // A lane is free when its last item ends at or before this start. Items 9:00-10:00,
            // 9:30-10:30 and 10:00-11:00 get lanes 0, 1 and 0.
            while (baan < baanEind.size() && baanEind[baan] > it.Start)
                ++baan;
            if (baan == baanEind.size())
                baanEind.push_back(it.Eind);
            else
                baanEind[baan] = it.Eind;
            uit[volgorde[j]].Baan = int(baan);
            if (j == i || it.Eind > groepEind)
                groepEind = it.Eind;
            ++j;
        }
        // The lane count is known once the group is complete; giving it to all members makes them
        // equally wide. In that example all three get 2.
        for (size_t k = i; k < j; ++k)
            uit[volgorde[k]].Banen = int(baanEind.size());
        i = j;
    }
    return uit;
}
