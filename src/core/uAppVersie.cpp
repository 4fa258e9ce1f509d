/*
 * Turns the program file's last-write time and the system's description into short texts, each
 * worked out once per process.
 */
#include "uAppVersie.h"

#include "uSysteem.h"

#include <QDateTime>
#include <QFileInfo>

QString BouwStempelVan(const QString& pad)
{
    if (pad.isEmpty())
        return {};
    const QFileInfo info(pad);
    if (!info.exists())
        return {};
    const QDateTime t = info.lastModified();
    if (!t.isValid())
        return {};
    // In local time: a file written at 13:05 UTC reads 14:05 at UTC+1.
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString BouwStempel()
{
    // Computed once per process.
    static const QString stempel = BouwStempelVan(Systeem::ProgrammaPad());
    return stempel;
}

QString SysteemTekst()
{
    static const QString tekst = Systeem::BesturingssysteemTekst().left(100);
    return tekst;
}
