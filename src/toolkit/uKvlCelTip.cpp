#include "uKvlCelTip.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QString>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace {

// The grids' captions have 4 px of padding on either side.
constexpr int KopMarge = 8;

bool Toon(QWidget* w, QHelpEvent* e, const QString& tekst, const QRect& vak)
{
    if (tekst.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(e->globalPos(), tekst, w, vak);
    return true;
}

} // namespace

bool KvlTekstAfgekapt(const QFontMetrics& fm, const QString& tekst, int breedte, int marge)
{
    return !tekst.isEmpty() && fm.horizontalAdvance(tekst) + marge > breedte;
}

bool KvlCelTip(QAbstractItemView* view, QHelpEvent* e)
{
    const QModelIndex i = view->indexAt(e->pos());
    if (!i.isValid())
        return Toon(view->viewport(), e, {}, {});
    const QString tekst = i.data(Qt::DisplayRole).toString();
    const QRect vak = view->visualRect(i);
    // The delegate knows the margins and the cell's own font (bold cells).
    QStyleOptionViewItem opt;
    opt.initFrom(view->viewport());
    opt.font = view->font();
    opt.fontMetrics = QFontMetrics(opt.font);
    const int nodig = view->itemDelegateForIndex(i)->sizeHint(opt, i).width();
    return Toon(view->viewport(), e, nodig > vak.width() ? tekst : QString(), vak);
}

bool KvlKopTip(QHeaderView* kop, QHelpEvent* e)
{
    const int sectie = kop->logicalIndexAt(e->pos());
    if (sectie < 0)
        return Toon(kop->viewport(), e, {}, {});
    const QString tekst = kop->model()->headerData(sectie, kop->orientation(), Qt::DisplayRole).toString();
    const QRect vak(kop->sectionViewportPosition(sectie), 0, kop->sectionSize(sectie), kop->height());
    const bool af = KvlTekstAfgekapt(kop->fontMetrics(), tekst, kop->sectionSize(sectie), KopMarge);
    return Toon(kop->viewport(), e, af ? tekst : QString(), vak);
}
