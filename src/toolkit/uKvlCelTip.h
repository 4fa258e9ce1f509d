#pragma once
// A cell or column caption that its column cuts off shows its whole text
// as its tooltip; one that fits shows none.

class QAbstractItemView;
class QHeaderView;
class QHelpEvent;
class QFontMetrics;
class QString;

// Whether the text needs more than breedte pixels (marge included).
bool KvlTekstAfgekapt(const QFontMetrics& fm, const QString& tekst, int breedte, int marge);
// Answers a tooltip event on the view's viewport: true when handled.
bool KvlCelTip(QAbstractItemView* view, QHelpEvent* e);
bool KvlKopTip(QHeaderView* kop, QHelpEvent* e);
