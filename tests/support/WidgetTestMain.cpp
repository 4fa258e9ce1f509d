// gtest main for widget tests: offscreen by default (discovery runs the
// binary at build time, also where there is no display) and a QApplication,
// with the print module's code built in.

#include "TestOmgeving.h"
#include "uKvlDrukSysteem.h"
#include "uKvlVeld.h"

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
    // Read-only fields, Qt's own texts in Dutch and frames as in the program.
    KvlProgrammaWeergave();
    // Documents and printing without the module beside the program: its
    // code is part of the test (the module itself has a test of its own).
    ZetKvlDrukMaker([] { return MaakSysteemDruk(); });
    return RUN_ALL_TESTS();
}
