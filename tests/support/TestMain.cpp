// gtest main for tests without widgets: a QCoreApplication for queued calls
// and the pool.

#include "TestOmgeving.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
