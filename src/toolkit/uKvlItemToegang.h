#pragma once
// What assistive technology reads of a control that paints its items
// itself (the planner's appointments, the foot chart's markers): each item
// is a child of the control's accessible interface, with a role, a name, a
// description, its place and whether it is chosen or has the keyboard.

#include <QAccessible>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

struct TKvlToegangItem {
    QAccessible::Role Rol = QAccessible::ListItem;
    QString Naam;
    QString Beschrijving;
    QRect Vak; // in the control's own coordinates; empty: not shown
    bool Gekozen = false;
    bool Focus = false; // the item the control's keyboard stands on
};

struct TKvlToegangBron {
    QAccessible::Role Rol = QAccessible::List;
    std::function<int()> Aantal;
    std::function<TKvlToegangItem(int)> Item;
};

// Gives the control an accessible interface whose children are its items,
// read afresh at every question. Call it before anything asks for the
// control's interface (in its constructor).
void KvlToegankelijkeItems(QWidget* w, TKvlToegangBron bron);
// The items were replaced (a reload): the children made so far go, and
// assistive technology is told.
void KvlItemsGewijzigd(QWidget* w);
// The keyboard reached item i: assistive technology is told.
void KvlItemFocus(QWidget* w, int i);
