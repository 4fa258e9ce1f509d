// The lenient reader of the read-in answers of scanned purchase invoices.

#include "FuzzOpzet.h"
#include "uInkoopData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n)
{
    FuzzOpzet();
    try {
        (void)TInkoopData::HerkenningUitJson(QString::fromUtf8(Bytes(data, n)));
    } catch (const std::exception&) {
        // A refused answer is a clear failure, not a finding.
    }
    return 0;
}
