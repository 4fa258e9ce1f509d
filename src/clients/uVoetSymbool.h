#pragma once
// Marker symbols of the foot chart and the colour of a marker category.

#include <QColor>
#include <QString>

class QPainter;

// Draws the named symbol centred on (x, y); unknown names draw a plus.
void TekenSymbool(QPainter& p, float x, float y, const QString& symbool, const QColor& kleur, float grootte);
// "#RRGGBB" to an opaque colour (an unreadable pair counts as 0x80); any
// other text gives grey 0xFF808080.
QColor CategorieKleur(const QString& kleurHex);
