// The sample server itself, as a person trying the program meets it: every
// route is registered once and answers, and what the program sends is
// applied by the route the program means.
#include "NepServer.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uAgendaData.h"
#include "uClientSession.h"
#include "uHttp.h"
#include "uKlok.h"
#include "uServiceInterfacesKlant.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

TEST(NepServerRoutes, ARouteRegisteredTwiceWhileNewOnesAreAskedFails)
{
    TNepServer server;
    const auto leeg = [](const TOpgenomenVerzoek&) { return TNepAntwoord::Leeg(); };
    {
        const TNepServer::TNieuweRoutes nieuw(server);
        server.Route(u"POST"_s, u"agenda/WijzigStatus"_s, leeg);
        server.Route(u"GET"_s, u"agenda/WijzigStatus"_s, leeg); // another method is another route
        EXPECT_THROW(server.Route(u"post"_s, u"agenda/WijzigStatus"_s, leeg), std::logic_error);
        EXPECT_THROW(server.Antwoord(u"GET"_s, u"agenda/WijzigStatus"_s, TNepAntwoord::Leeg()), std::logic_error);
    }
    // a test scripting over a sample replaces a route as before
    server.Antwoord(u"POST"_s, u"agenda/WijzigStatus"_s, TNepAntwoord::Leeg(202));
    EXPECT_EQ(server.Routes(), (std::vector<QString>{u"GET agenda/WijzigStatus"_s, u"POST agenda/WijzigStatus"_s}));
}

// The practice registers each route of its areas once: none replaces
// another's (a second registration would throw here).
TEST(ProefServer, EachRouteIsRegisteredOnce)
{
    TNepServer server;
    std::unique_ptr<TProefPraktijk> praktijk;
    ASSERT_NO_THROW(praktijk = std::make_unique<TProefPraktijk>(server));
    EXPECT_GT(server.Routes().size(), 200u);
}

// The practice, set up on a thread of its own that then overwrites the stack
// its set-up used and waits: a route that kept a reference into that set-up
// reads a wild pointer, not a value that happens to be there still.
class TProefOpEigenDraad {
public:
    explicit TProefOpEigenDraad(TNepServer& server)
    {
        FDraad = std::thread([this, &server] {
            auto praktijk = std::make_unique<TProefPraktijk>(server);
            Krabbel();
            std::unique_lock slot(FSlot);
            FPraktijk = std::move(praktijk);
            FKlaar.notify_all();
            FKlaar.wait(slot, [this] { return FStop; });
        });
        std::unique_lock slot(FSlot);
        FKlaar.wait(slot, [this] { return FPraktijk != nullptr; });
    }
    ~TProefOpEigenDraad()
    {
        {
            std::lock_guard slot(FSlot);
            FStop = true;
        }
        FKlaar.notify_all();
        FDraad.join();
    }

private:
    [[gnu::noinline]] static void Krabbel()
    {
        volatile unsigned char blok[1 << 20];
        for (volatile unsigned char& b : blok)
            b = 0xA4; // the low bit clear: read as a pointer, not as inline data
    }

    std::mutex FSlot;
    std::condition_variable FKlaar;
    std::unique_ptr<TProefPraktijk> FPraktijk;
    bool FStop = false;
    std::thread FDraad;
};

THttpAntwoord Stuur(TNepServer& server, THttpVerb verb, const QString& pad, const QString& token,
                    const QByteArray& inhoud = "{}")
{
    THttpVerzoek v;
    v.Verb = verb;
    v.Url = server.BasisUrl() + u'/' + pad;
    v.ZetKop(u"X-Administratie"_s, ProefGegevens().Administratie);
    if (!token.isEmpty())
        v.ZetKop(u"Authorization"_s, u"Bearer "_s + token);
    if (verb != THttpVerb::Get) {
        v.ZetKop(u"Content-Type"_s, u"application/json"_s);
        v.Inhoud = inhoud;
    }
    v.AntwoordTimeoutMs = 30000;
    return THttpClient::Voer(v);
}

// Every route of the practice, driven once with what a careless client
// might send (no query, an empty object), signed in as the administrator:
// each answers, an error as the server's message, and the server runs on.
TEST(ProefServer, EveryRouteAnswersAndTheServerRunsOn)
{
    TNepServer server;
    const TProefOpEigenDraad praktijk(server);
    const TProefGegevens g = ProefGegevens();
    const THttpAntwoord login = Stuur(server, THttpVerb::Post, u"auth/Login"_s, QString(),
                                      R"({"Gebruikersnaam":"admin","Wachtwoord":")" + g.Gebruikers[0].Wachtwoord.toUtf8() + "\"}");
    ASSERT_EQ(login.Status, 200);
    const QString token = QJsonDocument::fromJson(login.Inhoud).object().value(u"Token").toString();
    ASSERT_FALSE(token.isEmpty());

    const std::vector<QString> routes = server.Routes();
    for (const QString& route : routes) {
        const QString methode = route.section(u' ', 0, 0);
        // "Set(*)" answers each member of the set
        const QString pad = route.section(u' ', 1).replace(u"(*)"_s, u"(1)"_s);
        const THttpVerb verb = methode == u"GET"    ? THttpVerb::Get
                               : methode == u"POST" ? THttpVerb::Post
                               : methode == u"PUT"  ? THttpVerb::Put
                                                    : THttpVerb::Delete;
        THttpAntwoord a;
        ASSERT_NO_THROW(a = Stuur(server, verb, pad, token)) << route.toStdString();
        EXPECT_TRUE(a.Status >= 200 && a.Status < 500) << route.toStdString() << ": " << a.Status << ' '
                                                        << a.Inhoud.left(200).toStdString();
        if (a.Status >= 400)
            EXPECT_FALSE(QJsonDocument::fromJson(a.Inhoud).object().value(u"error").toObject().value(u"message")
                             .toString().isEmpty())
                << route.toStdString() << ": " << a.Status << " without the server's message";
    }
    const THttpAntwoord daarna = Stuur(server, THttpVerb::Get, u"voorwaarden/Status"_s, token);
    EXPECT_EQ(daarna.Status, 200);
}

} // namespace
