// gtest main for widget tests: offscreen by default (discovery runs the
// binary at build time, also where there is no display) and a QApplication.

#include "TestOmgeving.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
