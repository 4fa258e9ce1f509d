/*
 * Answers questions about the running system from the environment, the file system and Qt, with a
 * fallback where a variable is missing. VastTijdzone is the one function that changes something:
 * it sets TZ for the whole process.
 */
#include "uSysteem.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace Systeem {

QString ProgrammaPad()
{
    // On Linux this link points at the running executable; resolving it gives the real path,
    // whatever the program was started as.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString ProgrammaMap()
{
    return QFileInfo(ProgrammaPad()).absolutePath();
}

QString ConfiguratieMap()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path is ignored, as it would depend on the working directory.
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

void VastTijdzone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    const QFileInfo zone(QStringLiteral("/etc/localtime"));
    if (!zone.exists())
        return;
    // The same zone by its name, so that Qt still knows which zone it is.
    const QString doel = zone.symLinkTarget();
    const QString map = QStringLiteral("/zoneinfo/");
    const qsizetype i = doel.lastIndexOf(map);
    // A link to /usr/share/zoneinfo/Europe/Amsterdam gives "Europe/Amsterdam". A plain file, or a
    // link without a name after zoneinfo, is passed by its path.
    if (zone.isSymLink() && i >= 0 && i + map.size() < doel.size())
        qputenv("TZ", doel.mid(i + map.size()).toUtf8());
    else
        qputenv("TZ", ":/etc/localtime");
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
