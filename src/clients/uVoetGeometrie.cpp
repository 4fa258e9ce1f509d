/*
 * Computes where things lie on the foot chart from the box and picture sizes given at
 * construction; the methods change no state, so a resize needs a new object. VoetVak gives the two
 * halves, and captions, marker points and presses are all worked out from it. Marker places are
 * fractions of a half, which keeps them on the same spot of the foot at another size.
 * MarkeringPunt turns such a fraction into a point and PlekBij turns a point back. The y axis runs
 * downwards.
 */
#include "uVoetGeometrie.h"

#include <algorithm>
#include <cmath>

TVoetGeometrie::TVoetGeometrie(double w, double h, QSize plaatje) : FW(w), FH(h), FPlaatje(plaatje) {}

QRectF TVoetGeometrie::PlaatjeVak() const
{
    if (FPlaatje.width() <= 0)
        return QRectF(QPointF(10, 20), QPointF(FW - 10, FH - 30));
    // One scale for both directions keeps the picture's proportions, and the room left over is
    // split evenly. In a box of 420 x 450 a picture of 800 x 400 gets min(0.5, 1) = 0.5, so it is
    // 400 x 200 at (10, 120).
    const double s = std::min((FW - 20) / FPlaatje.width(), (FH - 50) / FPlaatje.height());
    const double bw = FPlaatje.width() * s, bh = FPlaatje.height() * s;
    return QRectF(10 + ((FW - 20) - bw) / 2, 20 + ((FH - 50) - bh) / 2, bw, bh);
}

QRectF TVoetGeometrie::VoetVak(bool rechts) const
{
    if (MetPlaatje()) {
        const QRectF p = PlaatjeVak();
        const double midden = p.left() + p.width() / 2;
        return rechts ? QRectF(QPointF(midden, p.top()), p.bottomRight())
                      : QRectF(p.topLeft(), QPointF(midden, p.bottom()));
    }
    return rechts ? QRectF(QPointF(FW / 2 + 20, 20), QPointF(FW - 20, FH - 20))
                  : QRectF(QPointF(20, 20), QPointF(FW / 2 - 20, FH - 20));
}

QRectF TVoetGeometrie::OnderschriftVak(bool rechts, double y) const
{
    const QRectF helft = VoetVak(rechts);
    return QRectF(helft.left(), y, std::min(200.0, helft.width()), 16);
}

QRectF TVoetGeometrie::OnderschriftPlek(bool rechts, double y, double tekstBreedte) const
{
    const QRectF vak = OnderschriftVak(rechts, y);
    if (tekstBreedte <= vak.width())
        return vak;
    constexpr double rand = 2, tussen = 8;
    const double b = std::min(200.0, tekstBreedte);
    if (rechts)
        return QRectF(vak.left(), y, std::max(0.0, std::min(b, FW - rand - vak.left())), vak.height());
    // The left caption must end 8 before the middle and start at 2 or later. With FW 300 and no
    // picture its box is 20 to 130; a text of 130 moves to 12 and ends at 142. On the right the
    // same text starts at 170 and gets 128, up to 2 from the edge.
    const double eind = FW / 2 - tussen;
    const double breedte = std::max(0.0, std::min(b, eind - rand));
    return QRectF(std::max(rand, std::min(vak.left(), eind - breedte)), y, breedte, vak.height());
}

int VoetZijkantBreedte(double beschikbaar, double onderschrift)
{
    // Each half holds its caption clear of the middle (8) and the edge (2).
    const double voeten = 2 * (onderschrift + 10);
    // With captions of 180 the feet need 380: of 700 the panel gets 320, of 800 it gets the
    // maximum of 360, and of 500 it still gets 260.
    return int(std::clamp(std::floor(beschikbaar - voeten), 260.0, 360.0));
}

bool TVoetGeometrie::InRechterHelft(TVoetZijde zijde) const
{
    const bool links = IsVoetZijdeLinks(zijde);
    return MetPlaatje() ? links : !links;
}

TVoetZijde TVoetGeometrie::ZijdeVan(bool rechterHelft) const
{
    // The inverse of InRechterHelft; the two must change together. The left foot is in the right
    // half with a picture and in the left half without one, which is when both flags are equal.
    return rechterHelft == MetPlaatje() ? TVoetZijde::vzLinks : TVoetZijde::vzRechts;
}

QPointF TVoetGeometrie::MarkeringPunt(TVoetZijde zijde, double relX, double relY) const
{
    // A side the client does not know lies on neither foot.
    if (zijde != TVoetZijde::vzLinks && zijde != TVoetZijde::vzRechts)
        return Nergens();
    const QRectF r = VoetVak(InRechterHelft(zijde));
    return {r.left() + relX * r.width(), r.top() + relY * r.height()};
}

double TVoetGeometrie::Schaal() const
{
    // A half 400 high has scale 1 and one of 600 has 1.5; smaller charts stay at 1.
    return std::max(1.0, VoetVak(false).height() / 400);
}

int TVoetGeometrie::MarkeringBij(const std::vector<QPointF>& punten, double x, double y, double straal) const
{
    int beste = -1;
    for (size_t i = 0; i < punten.size(); ++i) {
        const double d = std::hypot(punten[i].x() - x, punten[i].y() - y);
        if (d <= straal) {
            // Narrowing the radius to the hit just found means that a later point must be at least
            // as near to replace it.
            straal = d;
            beste = int(i);
        }
    }
    return beste;
}

TVoetGeometrie::TPlek TVoetGeometrie::PlekBij(bool rechterHelft, double x, double y) const
{
    const QRectF r = VoetVak(rechterHelft);
    // A half without area would lead to a division by zero, so the place is returned with Geldig
    // false.
    if (r.width() <= 0 || r.height() <= 0)
        return {ZijdeVan(rechterHelft), 0, 0, false};
    return {ZijdeVan(rechterHelft), (x - r.left()) / r.width(), (y - r.top()) / r.height(), true};
}

TVoetGeometrie::TPlek TVoetGeometrie::SleepNaar(double x, double y) const
{
    // The half is chosen anew from the pointer, so dragging across the middle moves the marker to
    // the other foot. A point exactly on the middle belongs to the right half.
    const double midden = MetPlaatje() ? PlaatjeVak().center().x() : FW / 2;
    TPlek p = PlekBij(x >= midden, x, y);
    p.RelX = std::clamp(p.RelX, 0.0, 1.0);
    p.RelY = std::clamp(p.RelY, 0.0, 1.0);
    return p;
}

QRectF TVoetGeometrie::BallonVak(QPointF p, const QString& notitie) const
{
    const double b = std::min(280.0, FW - 16);
    const QString tekst = notitie.trimmed().isEmpty() ? QStringLiteral("(geen notitie)") : notitie.trimmed();
    // An estimate at 7 per character, not a measurement: in a balloon 280 wide, 264 is usable, so
    // 100 characters give 700 / 264, cut to 2, plus 1 = 3 lines and a height of 107. Line breaks
    // in the note add a line each.
    const int regels = int(std::trunc(7.0 * tekst.size() / std::max(1.0, b - 16))) + int(tekst.count(u'\n')) + 1;
    const double hoogte = 8 + 17 + 2 + 17 + 4 + regels * 17 + 8;
    // Right of the point and above it is preferred; the balloon flips to the left or below when it
    // would cross the edge there.
    double x = p.x() + 14;
    if (x + b > FW - 4)
        x = p.x() - 14 - b;
    x = std::max(4.0, x);
    double y = p.y() - hoogte - 14;
    if (y < 4)
        y = p.y() + 14;
    if (y + hoogte > FH - 4)
        y = FH - 4 - hoogte;
    return QRectF(x, y, b, hoogte);
}

bool IsSleep(QPointF start, QPointF nu)
{
    return std::abs(nu.x() - start.x()) + std::abs(nu.y() - start.y()) > 4;
}

int LegendaHoogte(int aantal)
{
    return std::max(40, 22 * aantal + 6);
}

int LegendaVakHoogte(int aantal)
{
    // Ten categories need 226 + 4 = 230 and fit; from eleven on (252) the box stays at 240 and the
    // legend has to scroll.
    return std::min(LegendaHoogte(aantal) + 4, 240);
}
