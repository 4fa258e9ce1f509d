#pragma once
// Tooltips. Their texts are shown as plain text whatever they hold: a name
// from a booking form or a bank description is never read as markup. A
// cell or column caption that its column cuts off shows its whole text as
// its tooltip; one that fits shows none.

class QAbstractItemView;
class QHeaderView;
class QHelpEvent;
class QFontMetrics;
class QPoint;
class QRect;
class QString;
class QWidget;

// The tooltip text that shows `tekst` as it stands (Qt reads any text that
// looks like markup as rich text); empty stays empty.
QString KvlTipTekst(const QString& tekst);
// Shows the plain text as the tooltip at pos over w (vak: where it stays
// up, empty for all of w); an empty text hides the tooltip.
void KvlToonTip(const QPoint& pos, const QString& tekst, QWidget* w, const QRect& vak);
// The plain text as a widget's own tooltip.
void KvlZetTip(QWidget* w, const QString& tekst);

// Whether the text needs more than breedte pixels (marge included).
bool KvlTekstAfgekapt(const QFontMetrics& fm, const QString& tekst, int breedte, int marge);
// The room a column caption has in a section of the given width: the
// padding (marge) and, on the column the grid is sorted by, the sort
// arrow's width taken off; never below 0.
int KvlKopRuimte(int sectie, int marge, int pijl);
// Answers a tooltip event on the view's viewport: true when handled.
bool KvlCelTip(QAbstractItemView* view, QHelpEvent* e);
bool KvlKopTip(QHeaderView* kop, QHelpEvent* e);
