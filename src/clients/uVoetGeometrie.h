#pragma once
// Where the feet, the markers, the balloon and the legend lie on the foot
// chart, apart from the widget that paints them.

#include "uEntities.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <vector>

class TVoetGeometrie {
public:
    // Box of w x h; plaatje is the picture's size (empty without picture).
    TVoetGeometrie(double w, double h, QSize plaatje);

    bool MetPlaatje() const { return FPlaatje.width() > 0 && FPlaatje.height() > 0; }
    QRectF PlaatjeVak() const;
    // The left or the right half.
    QRectF VoetVak(bool rechts) const;
    // The caption's box over a half at height y: 200 wide, never wider than
    // the half, so the two captions never run into each other.
    QRectF OnderschriftVak(bool rechts, double y) const;
    // Where a caption of this width goes: in that box when it fits; on a
    // narrow chart the left one moves outwards and the right one runs on
    // to the edge, both keeping clear of the middle, so that neither is cut
    // while there is room beside the picture.
    QRectF OnderschriftPlek(bool rechts, double y, double tekstBreedte) const;
    // With the picture the left foot lies in the right half.
    bool InRechterHelft(TVoetZijde zijde) const;
    TVoetZijde ZijdeVan(bool rechterHelft) const;
    // Nergens for a side the client does not know.
    QPointF MarkeringPunt(TVoetZijde zijde, double relX, double relY) const;
    // Far off the chart: a marker placed there is never drawn on a foot, never hit.
    static constexpr QPointF Nergens() { return {-1e6, -1e6}; }
    double Schaal() const;
    // Index of the nearest marker within straal (the later on a tie), -1 for none.
    int MarkeringBij(const std::vector<QPointF>& punten, double x, double y, double straal) const;

    struct TPlek {
        TVoetZijde Voet;
        double RelX;
        double RelY;
        bool Geldig;
    };
    // A dragged marker's new place, clamped to its half.
    TPlek SleepNaar(double x, double y) const;
    // The place of a new marker at a press in the given half (not clamped).
    TPlek PlekBij(bool rechterHelft, double x, double y) const;

    // The balloon of width min(280, w - 16) for a note, placed at p.
    QRectF BallonVak(QPointF p, const QString& notitie) const;

private:
    double FW, FH;
    QSize FPlaatje;
};

// The side panel's width beside feet that get `beschikbaar` less it: 360,
// narrowed down to 260 where the feet would otherwise cut their captions
// (`onderschrift` wide).
int VoetZijkantBreedte(double beschikbaar, double onderschrift);

// A press becomes a drag once |dx| + |dy| exceeds 4.
bool IsSleep(QPointF start, QPointF nu);
// Height of the legend for n categories, and of its scroll box.
int LegendaHoogte(int aantal);
int LegendaVakHoogte(int aantal);
