// What a user would see cut on a screen: every shown field, label, check
// box and button under `wortel` must lie inside each shown widget around it
// (the content of a scroll box may run on below its view, not beside it),
// show its text whole, and not overlap another of them beside it. Each
// finding names the widget, its text and what cuts it.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace zicht {

inline bool IsVeld(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QAbstractButton*>(w);
}

// The parts a field is made of (a combo box's line, a memo's view, a
// list's cells) are the field's own business.
inline bool InEenVeld(const QWidget* w, const QWidget* wortel)
{
    for (const QWidget* a = w->parentWidget(); a && a != wortel; a = a->parentWidget())
        if ((IsVeld(a) && !qobject_cast<const QAbstractButton*>(a)) || qobject_cast<const QAbstractItemView*>(a) ||
            qobject_cast<const QScrollBar*>(a) || (qobject_cast<const QAbstractScrollArea*>(a) && !qobject_cast<const QScrollArea*>(a)))
            return true;
    return false;
}

inline QString Naam(const QWidget* w)
{
    QString tekst;
    if (const auto* l = qobject_cast<const QLabel*>(w))
        tekst = l->text();
    else if (const auto* k = qobject_cast<const QAbstractButton*>(w))
        tekst = k->text();
    else if (const auto* e = qobject_cast<const QLineEdit*>(w))
        tekst = e->text();
    else if (const auto* c = qobject_cast<const QComboBox*>(w))
        tekst = c->currentText();
    if (tekst.isEmpty())
        tekst = w->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), tekst.left(40));
}

// Whether the text shows whole in the widget.
inline bool TekstHeel(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->textFormat() == Qt::RichText || l->text().isEmpty())
            return true;
        const QRect r = l->contentsRect();
        if (l->wordWrap())
            return l->heightForWidth(l->width()) <= l->height();
        const QFontMetrics fm(l->font());
        for (const QString& regel : l->text().split(u'\n'))
            if (fm.horizontalAdvance(regel) > r.width())
                return false;
        return fm.height() * int(l->text().count(u'\n') + 1) <= r.height();
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return w->sizeHint().width() <= w->width();
    if (const auto* k = qobject_cast<const QPushButton*>(w))
        return k->text().isEmpty() || QFontMetrics(k->font()).horizontalAdvance(QString(k->text()).remove(u'&')) + 8 <= k->width();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
        // A date or number shows whole in the box's line.
        const auto* regel = s->findChild<QLineEdit*>();
        return !regel || QFontMetrics(regel->font()).horizontalAdvance(regel->text()) + 4 <= regel->width();
    }
    return true;
}

} // namespace zicht

inline QStringList Afgesneden(const QWidget* wortel)
{
    using namespace zicht;
    QStringList uit;
    std::vector<const QWidget*> velden;
    for (const QWidget* w : wortel->findChildren<QWidget*>()) {
        if (!w->isVisible() || !IsVeld(w) || InEenVeld(w, wortel) || w->width() <= 0 || w->height() <= 0)
            continue;
        velden.push_back(w);
        // Inside every widget around it, up to the root. A scroll box's
        // content runs on below its view, never beside it; past the view
        // the box itself must lie inside what holds it.
        const QWidget* stuk = w;
        for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
            const QRect vak(stuk->mapTo(a, QPoint()), stuk->size());
            QRect grens = a->rect();
            const auto* s = qobject_cast<const QAbstractScrollArea*>(a->parentWidget());
            const bool view = s && s->viewport() == a;
            if (view)
                grens = QRect(0, vak.top(), a->width(), vak.height());
            if (!grens.contains(vak)) {
                uit << QStringLiteral("%1 reaches outside %2 (%3,%4 %5x%6 in %7x%8)")
                           .arg(Naam(w), Naam(a))
                           .arg(vak.x())
                           .arg(vak.y())
                           .arg(vak.width())
                           .arg(vak.height())
                           .arg(a->width())
                           .arg(a->height());
                break;
            }
            if (a == wortel || (view && s == wortel))
                break;
            if (view) {
                stuk = s;
                a = s;
            }
        }
        if (!TekstHeel(w))
            uit << QStringLiteral("%1 is cut (%2 wide)").arg(Naam(w)).arg(w->width());
    }
    // Nothing lies over what is beside it.
    for (size_t i = 0; i < velden.size(); ++i)
        for (size_t j = i + 1; j < velden.size(); ++j)
            if (velden[i]->parentWidget() == velden[j]->parentWidget() &&
                velden[i]->geometry().intersects(velden[j]->geometry()))
                uit << QStringLiteral("%1 overlaps %2").arg(Naam(velden[i]), Naam(velden[j]));
    return uit;
}
