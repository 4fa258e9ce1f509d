#pragma once
// Waiting in tests: for a condition, never for a fixed time. On a loaded
// machine (CI on two cores beside other work) what takes milliseconds on a
// quiet one can take seconds; the limit only ends a test that would hang.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThreadPool>

#include <algorithm>

inline constexpr int KvlWachtLimietMs = 30000;

// Runs the event loop until `klaar` holds; false when the limit passed.
template <class F>
bool KvlWachtTot(F klaar, int limietMs = KvlWachtLimietMs)
{
    return QTest::qWaitFor(klaar, limietMs);
}

// Until a grid's click sequence has ended (the double-click interval after
// the release), and what its end posted has run: a refill it held shows.
template <class Grid>
bool KvlKlikreeksVoorbij(const Grid* g)
{
    const bool voorbij = QTest::qWaitFor([g] { return !g->KlikLoopt(); }, KvlWachtLimietMs);
    QCoreApplication::processEvents();
    return voorbij;
}

// Until the background work on the global pool has finished and what it
// answered has been delivered, also work that such an answer started: for
// a check that something did not happen. False when the limit passed.
inline bool KvlWachtTotStil(int limietMs = KvlWachtLimietMs)
{
    const QDeadlineTimer eind(limietMs);
    QThreadPool* pool = QThreadPool::globalInstance();
    for (;;) {
        QCoreApplication::processEvents();
        if (!pool->waitForDone(int(std::max<qint64>(eind.remainingTime(), 0))))
            return false;
        QCoreApplication::processEvents();
        if (pool->activeThreadCount() == 0)
            return true;
    }
}
