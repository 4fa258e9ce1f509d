#pragma once
// Mouse gestures with the events a user's own bring: the event loop runs
// between the steps, as it does between a user's two clicks (a handler's
// zero-time timer fires there).

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

// Press, release, double-click, release.
inline void KvlTestDubbelklik(QWidget* w, QPoint p)
{
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QApplication::processEvents();
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    QApplication::processEvents();
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    QApplication::processEvents();
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    QApplication::processEvents();
}

inline void KvlTestRechtsklik(QWidget* w, QPoint p)
{
    QTest::mousePress(w, Qt::RightButton, {}, p);
    QApplication::processEvents();
    QTest::mouseRelease(w, Qt::RightButton, {}, p);
    QApplication::processEvents();
}

// A click in a spin box's text that puts the cursor before character
// `positie` ("09:00": 1 lies between the hour's digits), as a user clicks
// in a date or time field. Clicks nothing when no point there gives it.
inline bool KvlTestKlikOpTeken(QAbstractSpinBox* veld, int positie)
{
    QLineEdit* regel = veld ? veld->findChild<QLineEdit*>() : nullptr;
    if (!regel)
        return false;
    const int y = regel->height() / 2;
    int van = -1, tot = -1;
    for (int x = 0; x < regel->width(); ++x)
        if (regel->cursorPositionAt(QPoint(x, y)) == positie) {
            van = van < 0 ? x : van;
            tot = x;
        }
    if (van < 0)
        return false;
    QTest::mouseClick(regel, Qt::LeftButton, {}, QPoint((van + tot) / 2, y));
    QApplication::processEvents();
    return regel->cursorPosition() == positie && !regel->hasSelectedText();
}
