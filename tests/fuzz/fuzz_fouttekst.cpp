// The failure texts made from a refused answer: typed calls and raw calls.

#include "FuzzOpzet.h"
#include "uClientSession.h"
#include "uXDataClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n)
{
    FuzzOpzet();
    if (n < 2)
        return 0;
    THttpAntwoord a;
    a.Status = 400 + data[0] % 200;
    a.Inhoud = Bytes(data + 1, n - 1);
    a.Koppen.push_back({QStringLiteral("Content-Type"), data[0] & 1 ? QStringLiteral("application/json; charset=utf-8") : QStringLiteral("text/html")});
    (void)TXDataClient::FoutTekst(QStringLiteral("http://127.0.0.1/tolmaren/agenda/DagAgenda"), a);
    (void)RuweFoutTekst(a.Status, a.Inhoud);
    return 0;
}
