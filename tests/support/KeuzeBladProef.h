#pragma once
// Finding and answering the choice sheet (KvlKeuze) in widget tests. Only
// for test programs that link kvl_toolkit: this header has no library.
//
// A sheet holds, in this order, its title (a TKvlLabel straight on the
// sheet, left out when the title is empty) and one TKvlVlak per option with
// the option's TKvlLabel on it, "Annuleren" last.

#include "uKvlBouw.h"

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

// The sheet open over the window: shown and not answered yet; with more
// than one, the newest (it lies on top). nullptr when there is none.
inline TKvlBlad* OpenBlad(const QWidget& vorm)
{
    TKvlBlad* uit = nullptr;
    for (TKvlBlad* b : vorm.findChildren<TKvlBlad*>())
        if (b->FOnKeuze && b->isVisible())
            uit = b;
    return uit;
}

// The captions of the open sheet: title first, then the options in order
// ("Annuleren" last); empty when no sheet is open.
inline QStringList BladTeksten(const QWidget& vorm)
{
    QStringList uit;
    if (TKvlBlad* b = OpenBlad(vorm))
        for (QLabel* l : b->findChildren<QLabel*>())
            uit << l->text();
    return uit;
}

// Clicks the option with this caption on the open sheet, as a user would;
// false when no sheet is open or it has no such option.
inline bool KiesInBlad(const QWidget& vorm, const QString& tekst)
{
    TKvlBlad* b = OpenBlad(vorm);
    if (!b)
        return false;
    for (QLabel* l : b->findChildren<QLabel*>())
        if (l->parentWidget() != b && l->text() == tekst) {
            QTest::mouseClick(l->parentWidget(), Qt::LeftButton);
            return true;
        }
    return false;
}

// Answers the open sheet with the option at this index (-1: cancelled);
// false when no sheet is open.
inline bool KiesNummerInBlad(const QWidget& vorm, int index)
{
    TKvlBlad* b = OpenBlad(vorm);
    if (!b)
        return false;
    b->Kies(index);
    return true;
}

// Cancels every open sheet.
inline void SluitBladen(const QWidget& vorm)
{
    while (KiesNummerInBlad(vorm, -1)) {
    }
}
