#include "TestOmgeving.h"

#include "uHttp.h"

#include <QDir>
#include <QFile>

void ZetTestOmgeving(const QString& thuis)
{
    qputenv("XDG_CONFIG_HOME", (thuis + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (thuis + QStringLiteral("/data")).toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString run = thuis + QStringLiteral("/run");
        QDir().mkpath(run);
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", run.toUtf8());
    }
    THttpClient::InitGlobaal();
}
