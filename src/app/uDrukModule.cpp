// The print module: Qt's PDF viewer, the print dialog and the printers,
// loaded by the program when a document is first shown or printed.

#include "uKvlDrukSysteem.h"

extern "C" Q_DECL_EXPORT IKvlDruk* KvlMaakSysteemDruk()
{
    return MaakSysteemDruk().release();
}
