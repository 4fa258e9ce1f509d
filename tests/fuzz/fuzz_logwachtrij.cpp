// Reading back the queue file of unsent log lines.

#include "FuzzOpzet.h"
#include "uLogboek.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n)
{
    FuzzOpzet();
    {
        QFile f(LogWachtrijBestand());
        QDir().mkpath(QFileInfo(f).absolutePath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(n));
    }
    LaadLogWachtrij();
    for (const QString& r : LogWachtrij())
        if (r.contains(u'\n'))
            __builtin_trap(); // one queued entry is one line
    LogDoelGewijzigd(); // empties the queue for the next input
    return 0;
}
