// Writes over HTTPS through the real transport: each goes over a new
// connection, as ever, and that connection resumes the TLS session of the
// client's earlier ones instead of paying a full handshake, whichever
// thread or handle sends it.

#include "NepCertificaat.h"
#include "NepServer.h"
#include "uHttp.h"
#include "uServiceInterfacesAgenda.h"
#include "uXDataClient.h"

#include <gtest/gtest.h>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

class Tls : public ::testing::Test {
public:
    static void SetUpTestSuite() { THttpClient::VertrouwTestCa(Certificaat().Pem()); }
    static void TearDownTestSuite() { THttpClient::VertrouwTestCa({}); }
    static const TNepCertificaat& Certificaat()
    {
        static const TNepCertificaat c;
        return c;
    }
    void SetUp() override
    {
        server.Antwoord(u"POST"_s, u"agenda/WijzigStatus"_s, TNepAntwoord::Leeg());
        client.ZetBasisAdres(server.BasisUrl());
    }
    void Schrijf() { client.Service<IAgendaService>().WijzigStatus(12, u"asVoltooid"_s); }
    size_t Schrijfacties() const
    {
        size_t n = 0;
        for (const auto& v : server.Verzoeken())
            n += v.Methode == u"POST";
        return n;
    }

    TNepServer server{Certificaat()};
    TXDataClient client;
};

struct TTweede {
    const char* naam;
    std::function<void(Tls&)> schrijf;
    friend void PrintTo(const TTweede& t, std::ostream* uit) { *uit << t.naam; }
};

class TweedeSchrijfactie : public Tls, public ::testing::WithParamInterface<TTweede> {};

// The second write, however sent, makes a connection of its own (a second
// handshake) that resumes the first one's session.
TEST_P(TweedeSchrijfactie, HervatDeSessie)
{
    Schrijf();
    ASSERT_EQ(server.TlsHandshakes(), 1);
    ASSERT_EQ(server.TlsHervat(), 0);
    GetParam().schrijf(*this);
    EXPECT_EQ(server.TlsHandshakes(), 2);
    EXPECT_EQ(server.TlsHervat(), 1);
    EXPECT_EQ(Schrijfacties(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Tls, TweedeSchrijfactie,
    ::testing::Values(TTweede{"DezelfdeDraad", [](Tls& t) { t.Schrijf(); }},
                      // the pool's threads each keep a handle of their own
                      TTweede{"AndereDraad", [](Tls& t) { std::thread([&t] { t.Schrijf(); }).join(); }},
                      // a raw call on a handle for that call alone
                      TTweede{"EigenVerbinding",
                              [](Tls& t) {
                                  THttpVerzoek v;
                                  v.Verb = THttpVerb::Post;
                                  v.Url = t.server.BasisUrl() + u"/agenda/WijzigStatus"_s;
                                  v.Inhoud = R"({"AfspraakId":12,"NieuweStatus":"asVoltooid"})";
                                  v.EigenVerbinding = true;
                                  EXPECT_EQ(THttpClient::Voer(v).Status, 204);
                              }}),
    [](const auto& info) { return std::string(info.param.naam); });

// Trusting the test's certificate leaves verification on: a server with
// another certificate is refused before anything is sent.
TEST_F(Tls, AnderCertificaatWordtGeweigerd)
{
    const TNepCertificaat ander;
    TNepServer vreemd(ander);
    client.ZetBasisAdres(vreemd.BasisUrl());
    try {
        Schrijf();
        ADD_FAILURE() << "een onbekend certificaat werd aanvaard";
    } catch (const EHttpFout& f) {
        EXPECT_FALSE(f.Verzonden());
    }
    EXPECT_TRUE(vreemd.Verzoeken().empty());
}

} // namespace
