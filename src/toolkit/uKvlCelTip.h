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
// The room a column caption has in a section of the given width: the
// padding (marge) and, on the column the grid is sorted by, the sort
// arrow's width taken off; never below 0.
int KvlKopRuimte(int sectie, int marge, int pijl);
// Answers a tooltip event on the view's viewport: true when handled.
bool KvlCelTip(QAbstractItemView* view, QHelpEvent* e);
bool KvlKopTip(QHeaderView* kop, QHelpEvent* e);
