// Writes over HTTPS through the real transport: each goes over a new
// connection, as ever, and that connection resumes the TLS session of the
// client's earlier ones instead of paying a full handshake, whichever
// thread or handle sends it.

#include "NepCertificaat.h"
#include "NepServer.h"
#include "uHttp.h"
#include "uServiceInterfacesAgenda.h"
#include "uXDataClient.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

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
    // The write is refused before anything of it is sent.
    void SchrijfGeweigerd(const char* waarom)
    {
        try {
            Schrijf();
            ADD_FAILURE() << waarom;
        } catch (const EHttpFout& f) {
            EXPECT_FALSE(f.Verzonden());
        } catch (const std::exception& e) {
            ADD_FAILURE() << waarom << ": " << e.what();
        }
    }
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
    SchrijfGeweigerd("een onbekend certificaat werd aanvaard");
    EXPECT_TRUE(vreemd.Verzoeken().empty());
}

// Peer and host checks stay on with the test's certificate: a server whose
// certificate is trusted but made out to another name is refused.
TEST_F(Tls, VertrouwdCertificaatVanAndereNaamWordtGeweigerd)
{
    const TNepCertificaat elders("praktijk.elders.example");
    TNepServer vreemd(elders);
    struct TVertrouwd {
        explicit TVertrouwd(const QByteArray& pem) { THttpClient::VertrouwTestCa(pem); }
        ~TVertrouwd() { THttpClient::VertrouwTestCa(Certificaat().Pem()); }
    } vertrouwd(elders.Pem());
    client.ZetBasisAdres(vreemd.BasisUrl());
    SchrijfGeweigerd("de naam van de server werd niet nagekeken");
    EXPECT_TRUE(vreemd.Verzoeken().empty());
}

// A session held for one server does not let another through: after a write
// to the practice's server, a switch to a server with an unknown certificate
// is refused before anything is sent.
TEST_F(Tls, NaEenSessieBlijftEenAndereServerNagekeken)
{
    Schrijf();
    ASSERT_EQ(server.TlsHandshakes(), 1);
    const TNepCertificaat ander;
    TNepServer vreemd(ander);
    client.ZetBasisAdres(vreemd.BasisUrl());
    SchrijfGeweigerd("na een sessie werd een onbekend certificaat aanvaard");
    EXPECT_TRUE(vreemd.Verzoeken().empty());
    EXPECT_EQ(vreemd.TlsHandshakes(), 0);
}

// Against a server that keeps connections open: a write never rides on a
// connection a read left open (it makes a handshake of its own, resumed),
// and the read after it rides on the write's.
TEST_F(Tls, SchrijfactieNeemtNooitEenOpenVerbinding)
{
    TNepServer open(Certificaat(), true);
    open.Antwoord(u"POST"_s, u"agenda/WijzigStatus"_s, TNepAntwoord::Leeg());
    open.Antwoord(u"GET"_s, u"agenda/IsBeschikbaar"_s, TNepAntwoord::Waarde("true"));
    client.ZetBasisAdres(open.BasisUrl());
    const auto lees = [this] {
        const QDateTime start(QDate(2026, 3, 29), QTime(9, 0));
        EXPECT_TRUE(client.Service<IAgendaService>().IsBeschikbaar(1, start, start.addSecs(2700), 0));
    };
    lees();
    lees();
    EXPECT_EQ(open.TlsHandshakes(), 1);
    Schrijf();
    EXPECT_EQ(open.TlsHandshakes(), 2);
    EXPECT_EQ(open.TlsHervat(), 1);
    lees();
    EXPECT_EQ(open.TlsHandshakes(), 2);
    Schrijf();
    EXPECT_EQ(open.TlsHandshakes(), 3);
    size_t schrijf = 0;
    for (const auto& v : open.Verzoeken())
        schrijf += v.Methode == u"POST";
    EXPECT_EQ(schrijf, 2u);
}

// Writes of several threads at once through the one entity client, while
// they share the sessions (one lock per kind of shared data): each arrives
// once, each over a connection of its own. (Whether each one resumed is not
// asked: two handshakes offering one session at the same moment may end in
// a full one, which costs time, not safety.)
TEST_F(Tls, GelijktijdigeSchrijfactiesElkEenmaalOverEigenVerbinding)
{
    Schrijf();
    constexpr int Draden = 4, Elk = 3;
    std::vector<std::thread> draden;
    for (int d = 0; d < Draden; ++d)
        draden.emplace_back([this] {
            for (int i = 0; i < Elk; ++i)
                Schrijf();
        });
    for (std::thread& d : draden)
        d.join();
    EXPECT_EQ(Schrijfacties(), size_t(1 + Draden * Elk));
    EXPECT_EQ(server.TlsHandshakes(), 1 + Draden * Elk);
}

} // namespace
