// gtest main for tests without widgets: a QCoreApplication for queued calls
// and the pool, and a private per-user folder so no test touches the real one.

#include "uHttp.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    QTemporaryDir thuis;
    qputenv("XDG_CONFIG_HOME", (thuis.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (thuis.path() + QStringLiteral("/data")).toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QDir().mkpath(thuis.path() + QStringLiteral("/run"));
        qputenv("XDG_RUNTIME_DIR", (thuis.path() + QStringLiteral("/run")).toUtf8());
    }
    THttpClient::InitGlobaal();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
