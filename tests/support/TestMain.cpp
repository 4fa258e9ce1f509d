// gtest main for tests without widgets: a QCoreApplication for queued calls
// and the pool.

#include "TestOmgeving.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    QCoreApplication app(argc, argv);
    const int uitslag = RUN_ALL_TESTS();
    // The pool's threads leave before the leak check at exit: one that
    // expires while the checker stops the threads can crash the checker.
    QThreadPool::globalInstance()->waitForDone();
    return uitslag;
}
