// Reading an amount as a user types it.

#include "FuzzOpzet.h"
#include "uKvlBouw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n)
{
    FuzzOpzet();
    Currency bedrag;
    const QString tekst = QString::fromUtf8(Bytes(data, n));
    if (LeesEuro(tekst, bedrag)) {
        // Its own text (in cents) reads back to the same text.
        Currency terug;
        const QString eigen = EuroTekst(bedrag);
        if (!LeesEuro(eigen, terug) || EuroTekst(terug) != eigen)
            __builtin_trap();
    }
    return 0;
}
