/*
 * Decides what a role code may do by way of its table index, which RolNaam and RolRechten both get
 * from RolIndex.
 */
#include "uRechten.h"

int RolIndex(const QString& code)
{
    const QString c = code.trimmed();
    for (int i = 0; i < RolAantal; ++i)
        if (c.compare(QString::fromUtf16(RolCodes[size_t(i)]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString RolNaam(const QString& code)
{
    const int i = RolIndex(code);
    return i < 0 ? code : QString::fromUtf16(RolNamen[size_t(i)]);
}

quint16 RolRechten(const QString& code)
{
    const int i = RolIndex(code);
    return i < 0 ? quint16(0) : RolMaskers[size_t(i)];
}

bool RolMag(const QString& code, TRecht recht)
{
    const int n = int(recht);
    if (n < 0 || n >= RechtAantal)
        return false;
    // For "balie" (0x015B) ordinal 4 gives 0x15 & 1 = 1, granted; ordinal 2 gives 0x56 & 1 = 0,
    // refused.
    return (RolRechten(code) >> n) & 1u;
}
