// The main of a test program on a laptop's 1400 x 860 screen at 125 %
// (1120 x 688 to the program): the screen is set before the application
// object exists, which then looks as the program does.
#pragma once

#include "TestOmgeving.h"
#include "uKvlVeld.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

inline int LaptopTestMain(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    const QString scherm = thuis.filePath(QStringLiteral("scherm.json"));
    QFile f(scherm);
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    f.write(R"({"screens":[{"name":"laptop","x":0,"y":0,"width":1400,"height":860,"logicalDpi":96,)"
            R"("logicalBaseDpi":96,"dpr":1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(scherm));
    qputenv("QT_SCALE_FACTOR", "1.25");
    QApplication app(argc, argv);
    KvlProgrammaWeergave();
    return RUN_ALL_TESTS();
}
