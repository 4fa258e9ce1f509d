#include "uSysteem.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace Systeem {

QString ProgrammaPad()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString ProgrammaMap()
{
    return QFileInfo(ProgrammaPad()).absolutePath();
}

QString ConfiguratieMap()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString ComputerNaam()
{
    if (!qEnvironmentVariableIsEmpty("COMPUTERNAME"))
        return qEnvironmentVariable("COMPUTERNAME");
    return QSysInfo::machineHostName();
}

QString BesturingssysteemTekst()
{
    QString tekst = QSysInfo::prettyProductName();
    const QString kernel = QSysInfo::kernelVersion();
    if (!kernel.isEmpty())
        tekst += QStringLiteral(" (") + QSysInfo::kernelType() + u' ' + kernel + u')';
    return tekst.trimmed();
}

} // namespace Systeem
