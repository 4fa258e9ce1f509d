// The lenient reader of travel days.

#include "FuzzOpzet.h"
#include "uClientSession.h"
#include "uServiceRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n)
{
    FuzzOpzet();
    std::vector<TReisDag> dagen = LeesReisdagen(QString::fromUtf8(Bytes(data, n)));
    VrijReisdagen(dagen);
    return 0;
}
