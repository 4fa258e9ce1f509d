#include "uKvlCelTip.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QString>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>

namespace {

// The grids' captions have 4 px of padding on either side.
constexpr int KopMarge = 8;

bool Toon(QWidget* w, QHelpEvent* e, const QString& tekst, const QRect& vak)
{
    KvlToonTip(e->globalPos(), tekst, w, vak);
    return true;
}

// The width of the sort arrow the header draws in that section; 0 when the
// section shows none.
int PijlBreedte(QHeaderView* kop, int sectie)
{
    if (!kop->isSortIndicatorShown() || kop->sortIndicatorSection() != sectie)
        return 0;
    QStyleOptionHeader opt;
    opt.initFrom(kop);
    opt.section = sectie;
    opt.orientation = kop->orientation();
    if (opt.orientation == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.sortIndicator = kop->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                       : QStyleOptionHeader::SortUp;
    // The captions' own height: a header may draw more below them (filters).
    opt.rect = QRect(0, 0, kop->sectionSize(sectie), kop->QHeaderView::sizeHint().height());
    return std::max(0, kop->style()->subElementRect(QStyle::SE_HeaderArrow, &opt, kop).width());
}

} // namespace

QString KvlTipTekst(const QString& tekst)
{
    // A text the tooltip reads as plain stays as it is, and looks as it
    // always did.
    if (!Qt::mightBeRichText(tekst)) {
        // Breaks as the escaped form has them: a stored CR LF is one break.
        QString t = tekst;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(u'\r', u'\n');
        return t;
    }
    // Else escaped inside a paragraph that keeps blanks and breaks lines
    // only where the text does: what the user sees is the text as typed,
    // and an <img> in it is never loaded.
    QString t = tekst.toHtmlEscaped();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    t.replace(u'\n', QStringLiteral("<br>"));
    t.replace(u'\r', QStringLiteral("<br>"));
    return QStringLiteral("<p style=\"white-space:pre\">") + t + QStringLiteral("</p>");
}

void KvlToonTip(const QPoint& pos, const QString& tekst, QWidget* w, const QRect& vak)
{
    if (tekst.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(pos, KvlTipTekst(tekst), w, vak);
}

void KvlZetTip(QWidget* w, const QString& tekst)
{
    w->setToolTip(KvlTipTekst(tekst));
}

int KvlKopRuimte(int sectie, int marge, int pijl)
{
    return std::max(0, sectie - marge - pijl);
}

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
    const int ruimte = KvlKopRuimte(kop->sectionSize(sectie), KopMarge, PijlBreedte(kop, sectie));
    const bool af = KvlTekstAfgekapt(kop->fontMetrics(), tekst, ruimte, 0);
    return Toon(kop->viewport(), e, af ? tekst : QString(), vak);
}
