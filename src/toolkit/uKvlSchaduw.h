#pragma once
// A soft drop shadow under a rounded card, painted by a widget of its own
// behind the card. A graphics effect would render the whole card off-screen
// and blur it on every repaint (each caret blink of a field on it); this
// blurs one small tile once and stretches its middle.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <array>

class QWidget;

struct TKvlSchaduwStuk {
    QRect Bron; // in the tile
    QRect Doel; // in the shadow's rectangle
};

// Where the shadow of a card at `kaart` lies: moved by `verschuiving` and
// grown by the blur on every side.
QRect KvlSchaduwPlek(const QRect& kaart, QPoint verschuiving, int vervaging);

// The nine pieces that stretch a square tile of side `tegel`, whose corners
// are `hoek` wide, over `doel`: corners 1:1 (shrunk evenly when `doel` is
// too small for two), edges stretched along, the middle both ways. Pieces
// without area are left out of the drawing but keep their place here.
std::array<TKvlSchaduwStuk, 9> KvlSchaduwStukken(int tegel, int hoek, const QRect& doel);

// Gives `kaart` (a child of a widget) the shadow of a rounded rectangle with
// corner radius `hoek`: `kleur` blurred by `vervaging` pixels, moved by
// `verschuiving`. The shadow follows the card's place and visibility.
void KvlGeefSchaduw(QWidget* kaart, qreal hoek, QPoint verschuiving = QPoint(0, 3), int vervaging = 12,
                    QColor kleur = QColor(0, 0, 0, 46));
