#pragma once
// Reading the application log back in a test.

#include "uLogboek.h"

#include <QFile>
#include <QString>

// How many lines of the application log contain woord.
inline int LogRegelsMet(const QString& woord)
{
    QFile f(LogBestand());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    for (const QString& regel : QString::fromUtf8(f.readAll()).split(u'\n'))
        n += regel.contains(woord) ? 1 : 0;
    return n;
}
