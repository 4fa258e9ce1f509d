// The attachments of an Outlook mail file (.msg) dropped on the window.

#include "FuzzOpzet.h"
#include "uBestandDrop.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n)
{
    FuzzOpzet();
    int inTekst = -1;
    std::vector<TMailBijlage> bijlagen;
    try {
        bijlagen = MailBijlagen(Bytes(data, n), inTekst);
    } catch (const std::runtime_error& fout) {
        // A damaged file is refused with a message for the user.
        if (!*fout.what())
            __builtin_trap();
        return 0;
    }
    if (inTekst < 0)
        __builtin_trap();
    for (const TMailBijlage& b : bijlagen) {
        // The name is saved in the drop folder: a bare file name only.
        const QString& naam = b.naam;
        if (naam.isEmpty() || naam == QStringLiteral(".") || naam == QStringLiteral("..")
            || naam.contains(QLatin1Char('/')) || naam.contains(QLatin1Char('\\')) || naam.contains(QChar(0)))
            __builtin_trap();
        // Every byte of an attachment comes from its own place in the file.
        if (size_t(b.data.size()) > n)
            __builtin_trap();
    }
    return 0;
}
