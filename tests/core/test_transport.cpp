#include "NepServer.h"
#include "uXDataClient.h"

#include <gtest/gtest.h>

namespace {

struct TProef {
    KVL_VELDEN(TProef,
        (Id, int),
        (Naam, QString),
        (Bedrag, Currency),
        (Datum, std::optional<QDate>))
    static constexpr const char16_t* EntiteitSet = u"Proef";
};

class IProefService : public TServiceProxy {
public:
    KVL_CONTRACT(IProefService, "proef")
    KVL_GET(Status, std::optional<TProef>)
    KVL_GET(Telling, int, (Van, QDateTime), (Tekst, QString), (Getal, double), (Aan, bool))
    KVL_POST(Bewaar, QString, (Versie, QString), (Naam, QString))
    KVL_POST(Stuur, void, (Proef, TProef))
};

} // namespace

TEST(Transport, Rook)
{
    TNepServer server;
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Telling"), TNepAntwoord::Waarde("7"));
    TXDataClient client;
    client.ZetBasisAdres(server.BasisUrl());
    auto proxy = client.Service<IProefService>();
    EXPECT_EQ(proxy.Telling(QDateTime(QDate(2026, 3, 6), QTime(14, 30)), QStringLiteral("a&b"), 2.5, true), 7);
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("Van")), QStringLiteral("2026-03-06T14:30"));
}
