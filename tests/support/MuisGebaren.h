#pragma once
// Mouse gestures with the events a user's own bring: the event loop runs
// between the steps, as it does between a user's two clicks (a handler's
// zero-time timer fires there).

#include <QApplication>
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
