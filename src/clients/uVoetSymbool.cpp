/*
 * Draws a marker symbol, picked by its name, around a centre point, and turns a "#rrggbb" text
 * into its colour. Closed shapes go through Vorm, which fills them and gives them a dark edge,
 * with Binnen adding a white inner line where the symbol has one; open strokes go through Lijnen.
 * The helpers set the painter's pen and brush and do not put the old ones back, so a caller that
 * needs its own must save them.
 */
#include "uVoetSymbool.h"
#include "uHexCijfer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const QColor Rand(0x20, 0x20, 0x20);

void Vorm(QPainter& p, const QPainterPath& pad, const QColor& kleur)
{
    p.setBrush(QBrush(kleur, Qt::SolidPattern));
    // The cap style is taken over from the current pen, which is why Lijnen sets it back to flat
    // when it is done.
    p.setPen(QPen(QBrush(Rand), 1.0, Qt::SolidLine, p.pen().capStyle()));
    p.drawPath(pad);
}

QPainterPath Veelhoek(std::initializer_list<QPointF> punten)
{
    QPolygonF v(punten);
    // Repeating the first point closes the outline; without it the last side would be filled but
    // have no edge. The list must not be empty, since first() needs an element.
    v << v.first();
    QPainterPath pad;
    pad.addPolygon(v);
    return pad;
}

QPainterPath Veelhoek(const std::vector<QPointF>& punten)
{
    QPolygonF v(punten.begin(), punten.end());
    v << v.first();
    QPainterPath pad;
    pad.addPolygon(v);
    return pad;
}

void Binnen(QPainter& p, const QPainterPath& pad)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(Qt::white), 1.5, Qt::SolidLine, p.pen().capStyle()));
    p.drawPath(pad);
}

void Lijnen(QPainter& p, std::initializer_list<QLineF> lijnen, const QColor& kleur, float t)
{
    p.setBrush(Qt::NoBrush);
    // The dark lines are 2 wider than the coloured ones drawn over them, which leaves an edge of 1
    // on both sides. All dark lines come first, so that where strokes cross no dark edge cuts
    // through the colour.
    p.setPen(QPen(QBrush(Rand), t + 2, Qt::SolidLine, Qt::RoundCap));
    for (const QLineF& l : lijnen)
        p.drawLine(l);
    p.setPen(QPen(QBrush(kleur), t, Qt::SolidLine, Qt::RoundCap));
    for (const QLineF& l : lijnen)
        p.drawLine(l);
    QPen pen = p.pen();
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
}

// Two hexadecimal digits, nothing else: a sign or a blank makes the pair
// unreadable.
int Paar(const QString& s, int van)
{
    const int hoog = kvl::HexCijfer(s.at(van));
    const int laag = kvl::HexCijfer(s.at(van + 1));
    // "1F" gives 1 * 16 + 15 = 31. An unreadable pair gives the middle value 128, so it spoils one
    // colour channel and not the whole colour: "#12G45F" becomes 18, 128, 95.
    return hoog < 0 || laag < 0 ? 0x80 : hoog * 16 + laag;
}
} // namespace

QColor CategorieKleur(const QString& kleurHex)
{
    // The length test also guards the reads in Paar, which take positions 1 to 6 without checking.
    if (kleurHex.size() != 7 || kleurHex.at(0) != u'#')
        return QColor(0x80, 0x80, 0x80);
    return QColor(Paar(kleurHex, 1), Paar(kleurHex, 3), Paar(kleurHex, 5));
}

void TekenSymbool(QPainter& p, float x, float y, const QString& s, const QColor& kleur, float grootte)
{
    const double R = std::max(3.0f, grootte);
    const double h = R / 2;
    // The stroke thickness is two thirds of the radius but at least 3, to stay visible on small
    // symbols: radius 9 gives 6, radius 3 gives 3 and not 2.
    const double T = std::max(3.0, 2 * R / 3);
    const double X = x, Y = y;
    const QRectF vak(X - R, Y - R, 2 * R, 2 * R);
    const QRectF binnen(X - h, Y - h, 2 * h, 2 * h);
    auto cirkel = [&](const QRectF& r) {
        QPainterPath pad;
        pad.addEllipse(r);
        return pad;
    };
    auto vierkant = [&](const QRectF& r) {
        QPainterPath pad;
        pad.addRect(r);
        return pad;
    };
    if (s == u"cirkel" || s == u"cirkel_gevuld") {
        Vorm(p, cirkel(vak), kleur);
    } else if (s == u"driehoek") {
        Vorm(p, Veelhoek({{X, Y - R}, {X + R, Y + R}, {X - R, Y + R}}), kleur);
    } else if (s == u"driehoek_gevuld") {
        Vorm(p, Veelhoek({{X, Y - R}, {X + R, Y + R}, {X - R, Y + R}}), kleur);
        Binnen(p, Veelhoek({{X, Y - h}, {X + h, Y + h}, {X - h, Y + h}}));
    } else if (s == u"driehoek_omgekeerd") {
        Vorm(p, Veelhoek({{X - R, Y - R}, {X + R, Y - R}, {X, Y + R}}), kleur);
    } else if (s == u"vierkant") {
        Vorm(p, vierkant(vak), kleur);
    } else if (s == u"vierkant_gevuld" || s == u"dubbel_vierkant") {
        Vorm(p, vierkant(vak), kleur);
        Binnen(p, vierkant(binnen));
    } else if (s == u"ruit") {
        Vorm(p, Veelhoek({{X, Y - R}, {X + R, Y}, {X, Y + R}, {X - R, Y}}), kleur);
    } else if (s == u"dubbele_cirkel") {
        Vorm(p, cirkel(vak), kleur);
        Binnen(p, cirkel(binnen));
    } else if (s == u"vierkant_diagonaal") {
        Vorm(p, vierkant(vak), kleur);
        QPainterPath pad;
        // The diagonal stops 2 short of the corners in both directions, so the white line does not
        // run over the dark edge.
        pad.moveTo(X - R + 2, Y + R - 2);
        pad.lineTo(X + R - 2, Y - R + 2);
        Binnen(p, pad);
    } else if (s == u"boog") {
        std::vector<QPointF> v;
        for (int k = 0; k <= 12; ++k) {
            // Thirteen points 15 degrees apart, from 180 to 360 degrees. As y runs downwards this
            // is the upper half of the circle, with k = 6 at the top; closing the polygon draws
            // the flat base.
            const double a = M_PI + k * M_PI / 12;
            v.emplace_back(X + R * std::cos(a), Y + R * std::sin(a));
        }
        Vorm(p, Veelhoek(v), kleur);
    } else if (s == u"ster") {
        std::vector<QPointF> v;
        for (int k = 0; k < 10; ++k) {
            // Ten points 36 degrees apart, starting straight up at (X, Y - 1.1 * R). Even steps
            // are the five tips and odd steps the notches between them.
            const double a = k * M_PI / 5 - M_PI / 2;
            const double r = k % 2 == 0 ? 1.1 * R : 0.45 * R;
            v.emplace_back(X + r * std::cos(a), Y + r * std::sin(a));
        }
        Vorm(p, Veelhoek(v), kleur);
    } else if (s == u"pijl") {
        Vorm(p,
             Veelhoek({{X - R, Y - T / 2}, {X, Y - T / 2}, {X, Y - R}, {X + R, Y}, {X, Y + R}, {X, Y + T / 2},
                       {X - R, Y + T / 2}}),
             kleur);
    } else if (s == u"dakje") {
        // The last three points form the underside of the roof shape. For R = 9 and T = 6 the
        // inner top lies at Y - 9 + 9 = Y, while the outer top is at Y - 9.
        Vorm(p,
             Veelhoek({{X - R, Y + R}, {X, Y - R}, {X + R, Y + R}, {X + R - T, Y + R}, {X, Y - R + 1.5 * T},
                       {X - R + T, Y + R}}),
             kleur);
    } else if (s == u"dubbele_streep") {
        // Two parallel bars leaning to the right; the second is the first moved by R + 1.
        Vorm(p, Veelhoek({{X - R, Y + R}, {X - R + T, Y + R}, {X - 1, Y - R}, {X - 1 - T, Y - R}}), kleur);
        Vorm(p, Veelhoek({{X + 1, Y + R}, {X + 1 + T, Y + R}, {X + R, Y - R}, {X + R - T, Y - R}}), kleur);
    } else if (s == u"golf") {
        // Four separate lines form the wave; the round caps of Lijnen fill the corners where they
        // meet.
        Lijnen(p,
               {QLineF(X - R, Y, X - h, Y - h), QLineF(X - h, Y - h, X, Y), QLineF(X, Y, X + h, Y + h),
                QLineF(X + h, Y + h, X + R, Y)},
               kleur, float(T));
    } else if (s == u"kruis") {
        Lijnen(p, {QLineF(X - R, Y - R, X + R, Y + R), QLineF(X + R, Y - R, X - R, Y + R)}, kleur, float(T));
    } else {
        // A name not known above, an empty one included, is drawn as a plus sign, so a marker
        // remains visible.
        Lijnen(p, {QLineF(X - R, Y, X + R, Y), QLineF(X, Y - R, X, Y + R)}, kleur, float(T));
    }
}
