#pragma once
// What assistive technology reads of the controls a user reaches with Tab:
// a control's name as a screen reader says it, and the controls inside a
// widget that have none. Only for test programs that link Qt Widgets.

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>

// The name a screen reader says for the control: the caption that labels
// it, else its own name. A combo box's own "name" on this platform is the
// item it shows, no name: it counts only when the box was given one.
inline QString ToegangsNaam(QWidget* w)
{
    QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    if (!a)
        return {};
    for (const auto& [label, relatie] : a->relations(QAccessible::Label))
        if (label && !label->text(QAccessible::Name).isEmpty())
            return label->text(QAccessible::Name);
    if (qobject_cast<QComboBox*>(w))
        return w->accessibleName();
    return a->text(QAccessible::Name);
}

// A name is said as a word: it holds a letter or a digit ("◀" is none).
inline bool IsLeesbareNaam(const QString& naam)
{
    for (const QChar c : naam)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

// Whether the control takes the focus at all (Tab, a click or the wheel):
// shown, enabled and taking the focus itself (not the inner editor of a
// combo box or a spin box, whose outer control is the one named).
inline bool IsFocusbaar(const QWidget* w)
{
    if (!w || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus || w->focusProxy())
        return false;
    const QWidget* ouder = w->parentWidget();
    return !qobject_cast<const QComboBox*>(ouder) && !qobject_cast<const QAbstractSpinBox*>(ouder);
}

// Whether Tab reaches the control: it takes the focus, the Tab key too.
inline bool IsTabStop(const QWidget* w) { return IsFocusbaar(w) && (w->focusPolicy() & Qt::TabFocus); }

// The Tab stops inside the widget whose name is said as nothing, each as
// its class, its object name and what it shows.
inline QStringList NaamlozeStops(QWidget* binnen)
{
    QStringList uit;
    if (!binnen)
        return uit;
    for (QWidget* w : binnen->findChildren<QWidget*>()) {
        if (!IsTabStop(w) || IsLeesbareNaam(ToegangsNaam(w)))
            continue;
        QString tekst;
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w))
            tekst = a->text(QAccessible::Name).isEmpty() ? a->text(QAccessible::Value) : a->text(QAccessible::Name);
        uit << QStringLiteral("%1 \"%2\" (%3)")
                   .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), tekst.left(40));
    }
    return uit;
}

// Whether assistive technology finds the object when it walks the tree of
// accessible children down from the widget (as a screen reader browses a
// window).
inline bool InToegangsBoom(QWidget* vanaf, const QObject* doel, int diepte = 40)
{
    const auto zoek = [doel](auto& zelf, QAccessibleInterface* a, int rest) -> bool {
        if (!a || rest < 0)
            return false;
        if (a->object() == doel)
            return true;
        for (int i = 0; i < a->childCount(); ++i)
            if (zelf(zelf, a->child(i), rest - 1))
                return true;
        return false;
    };
    return zoek(zoek, QAccessible::queryAccessibleInterface(vanaf), diepte);
}
