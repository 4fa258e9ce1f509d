// The INI reader, and writing back what it read.

#include "FuzzOpzet.h"
#include "uIniBestand.h"

#include <QFile>

// Writes the input to one scratch file per process, reads it back through TIniBestand by section
// and key, then changes two keys and checks that the written value is found whatever the file
// held.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n)
{
    FuzzOpzet();
    static const QString pad = QDir::tempPath() + QStringLiteral("/kvl-fuzz-%1.ini").arg(QCoreApplication::applicationPid());
    {
        // The inner block closes and flushes the file before TIniBestand opens it; otherwise the
        // reader could see a partial input.
        QFile f(pad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(n));
    }
    TIniBestand ini(pad);
    for (const QString& sectie : {QStringLiteral("Server"), QStringLiteral("")}) {
        for (const QString& k : ini.Sleutels(sectie))
            (void)ini.Lees(sectie, k);
        (void)ini.LeesGetal(sectie, QStringLiteral("Poort"), 0);
    }
    ini.Schrijf(QStringLiteral("Server"), QStringLiteral("Administratie"), QStringLiteral("praktijk9"));
    ini.Wis(QStringLiteral("Server"), QStringLiteral("OntwikkelUrl"));
    if (ini.Lees(QStringLiteral("Server"), QStringLiteral("Administratie")) != QStringLiteral("praktijk9"))
        __builtin_trap(); // a written value must read back
    (void)ini.Tekst();
    return 0;
}
