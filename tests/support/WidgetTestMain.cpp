// gtest main for widget tests: offscreen by default (discovery runs the
// binary at build time, also where there is no display), a QApplication,
// and a private per-user folder.

#include "uHttp.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    QTemporaryDir thuis;
    qputenv("XDG_CONFIG_HOME", (thuis.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (thuis.path() + QStringLiteral("/data")).toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QDir().mkpath(thuis.path() + QStringLiteral("/run"));
        QFile::setPermissions(thuis.path() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", (thuis.path() + QStringLiteral("/run")).toUtf8());
    }
    THttpClient::InitGlobaal();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
