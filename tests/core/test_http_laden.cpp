// The HTTP library is loaded with the first request, not at start: a
// program of its own, so that no earlier request has loaded it.

#include "NepServer.h"
#include "uHttp.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

bool CurlGeladen()
{
    QFile kaart(QStringLiteral("/proc/self/maps"));
    return kaart.open(QIODevice::ReadOnly) && kaart.readAll().contains("libcurl");
}

} // namespace

TEST(HttpLaden, DeBibliotheekKomtMetHetEersteVerzoek)
{
    TNepServer server;
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Status"), TNepAntwoord::Waarde("true"));
    EXPECT_FALSE(CurlGeladen()) << "nothing has been sent yet";

    THttpVerzoek verzoek;
    verzoek.Url = server.BasisUrl() + QStringLiteral("/proef/Status");
    const THttpAntwoord antwoord = THttpClient::Voer(verzoek);
    EXPECT_TRUE(CurlGeladen());
    EXPECT_EQ(antwoord.Status, 200);
    EXPECT_EQ(antwoord.Inhoud, QByteArray(R"({"value":true})"));

    // The loaded library serves the next request on the thread's handle.
    EXPECT_EQ(THttpClient::Voer(verzoek).Status, 200);
}
