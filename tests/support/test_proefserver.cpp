// The sample server itself, as a person trying the program meets it: every
// route is registered once and answers, and what the program sends is
// applied by the route the program means.
#include "NepServer.h"
#include "ProefIngelogd.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uAgendaData.h"
#include "uClientSession.h"
#include "uFactuurData.h"
#include "uHttp.h"
#include "uKlok.h"
#include "uServiceInterfacesFactuur.h"
#include "uServiceInterfacesKlant.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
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
    // a test's own script from before is replaced, once
    server.Antwoord(u"POST"_s, u"agenda/WijzigStatus"_s, TNepAntwoord::Leeg(500));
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

// An entity set is its first area's: another area may add records and move
// their state on, but dropping or renaming one of them fails at set-up;
// once set up, the routes write as they need.
TEST(NepServerRoutes, AnotherAreaMayAddToAnEntitySetButNotReplaceIt)
{
    TNepServer server;
    const auto form = [](int id, const QString& naam, bool actief = true) {
        return QJsonObject{{u"Id"_s, id}, {u"Naam"_s, naam}, {u"Actief"_s, actief}};
    };
    const std::vector<QJsonObject> eigen{form(1, u"Intake nieuwe cliënt"_s), form(2, u"Diabetische voet"_s)};
    {
        TNepServer::TNieuweRoutes nieuw(server);
        nieuw.Gebied(u"instellingen"_s);
        server.ZetEntiteiten(u"IntakeFormulier"_s, eigen);
        server.ZetEntiteiten(u"IntakeFormulier"_s, {form(1, u"Intake"_s)}); // its own area rewrites it as it likes
        server.ZetEntiteiten(u"IntakeFormulier"_s, eigen);
        nieuw.Gebied(u"klanten"_s);
        const struct {
            const char* Geval;
            std::vector<QJsonObject> Lijst;
        } fout[] = {
            {"renamed", {form(1, u"Intake nieuwe klant"_s), form(2, u"Diabetische voet"_s)}},
            {"dropped", {form(1, u"Intake nieuwe cliënt"_s)}},
            {"replaced", {form(3, u"Oude intake (2019)"_s)}},
        };
        for (const auto& f : fout) {
            EXPECT_THROW(server.ZetEntiteiten(u"IntakeFormulier"_s, f.Lijst), std::logic_error) << f.Geval;
            EXPECT_EQ(server.Entiteiten(u"IntakeFormulier"_s), eigen) << f.Geval;
        }
        // a record added, another's state moved on: allowed
        const std::vector<QJsonObject> erbij{form(1, u"Intake nieuwe cliënt"_s, false), form(2, u"Diabetische voet"_s),
                                             form(3, u"Oude intake (2019)"_s)};
        EXPECT_NO_THROW(server.ZetEntiteiten(u"IntakeFormulier"_s, erbij));
        EXPECT_EQ(server.Entiteiten(u"IntakeFormulier"_s), erbij);
    }
    EXPECT_NO_THROW(server.ZetEntiteiten(u"IntakeFormulier"_s, {form(4, u"Nieuw"_s)}));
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
// The routes' thinking time is left out: it adds seconds, not answers.
TEST(ProefServer, EveryRouteAnswersAndTheServerRunsOn)
{
    TNepServer server;
    server.ZetZonderWachten(true);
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
        if (a.Status >= 400) {
            EXPECT_FALSE(QJsonDocument::fromJson(a.Inhoud).object().value(u"error").toObject().value(u"message")
                             .toString().isEmpty())
                << route.toStdString() << ": " << a.Status << " without the server's message";
        }
    }
    const THttpAntwoord daarna = Stuur(server, THttpVerb::Get, u"voorwaarden/Status"_s, token);
    EXPECT_EQ(daarna.Status, 200);
}

// "+ Nieuw RIAB" makes a concept of now, by whoever is signed in; the list
// says of it what its answers say, as the form does.
TEST_F(ProefIngelogd, ANewRiskInventoryIsOfNowAndItsListEntryFollowsItsAnswers)
{
    IRiabFormulierService riab = TClientSession::Instance().RiabFormulieren();
    const int id = riab.Nieuw(501);
    ASSERT_GT(id, 0);
    const auto nieuw = riab.Haal(id);
    ASSERT_TRUE(nieuw.has_value());
    EXPECT_EQ(nieuw->Aangemaakt, QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    EXPECT_EQ(nieuw->Status, u"concept"_s);
    EXPECT_EQ(nieuw->MedewerkerNaam, u"Anna Admin"_s);
    EXPECT_EQ(nieuw->MedewerkerFunctie, u"Medisch pedicure"_s);

    const auto inLijst = [&] {
        for (const TRiabFormulierInfo& f : riab.Lijst(501))
            if (f.Id == id)
                return f;
        ADD_FAILURE() << "RIAB " << id << " staat niet in de lijst";
        return TRiabFormulierInfo{};
    };
    {
        const TRiabFormulierInfo f = inLijst();
        EXPECT_EQ(f.Aangemaakt, QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        EXPECT_FALSE(f.Risicovoet);
        EXPECT_EQ(f.AantalWaarschuwingen, 0);
        EXPECT_EQ(f.Sims, -1);
    }
    // diabetes alone: the intake's risk-foot rule, no Sims class yet
    riab.SlaOp(id, uR"({"aandoeningen":"Diabetes mellitus","hulpvraag":"Eelt"})"_s);
    {
        const TRiabFormulierInfo f = inLijst();
        EXPECT_TRUE(f.Risicovoet);
        EXPECT_FALSE(f.Doorverwijzen);
        EXPECT_EQ(f.AantalWaarschuwingen, 1);
        EXPECT_EQ(f.Sims, -1);
        EXPECT_FALSE(f.VolgendeScreening.isValid());
    }
    // what the user chose, and the next screening's date
    riab.SlaOp(id, uR"({"aandoeningen":"Diabetes mellitus","hulpvraag":"Eelt","sims":"Sims 2",)"
                   uR"("volgende_screening":"2027-06-01","zorgprofiel":"Zorgprofiel 3"})"_s);
    {
        const TRiabFormulierInfo f = inLijst();
        EXPECT_EQ(f.Sims, 2);
        EXPECT_EQ(f.Zorgprofiel, 3);
        EXPECT_EQ(f.VolgendeScreening.date(), QDate(2027, 6, 1));
    }
    // finishing asks what the form asks: here the conclusion, the goals and the consent
    EXPECT_EQ(riab.Afronden(id, uR"({"aandoeningen":"Diabetes mellitus","hulpvraag":"Eelt"})"_s),
              u"Risico-inventarisatie: Conclusie screening: is er een risico?\r\n"
              u"Behandelplan: Wat zijn de doelen van de behandeling(en)?\r\n"
              u"Behandelplan: Heeft de cliënt ingestemd met het behandelplan (informed consent)?"_s);
    EXPECT_EQ(riab.Haal(id)->Status, u"concept"_s);
    klok.Verder(600);
    EXPECT_EQ(riab.Afronden(id, uR"({"aandoeningen":"Diabetes mellitus","conclusie_risico":"Risico, ja",)"
                                uR"("doelen":"Eelt weg","hulpvraag":"Eelt","toestemming":"Ja, mondeling"})"_s),
              QString());
    const TRiabFormulierInfo af = inLijst();
    EXPECT_EQ(af.Status, u"afgerond"_s);
    EXPECT_EQ(af.Ingevuld, QDateTime(QDate(2026, 12, 16), QTime(10, 10)));
    EXPECT_TRUE(af.Risicovoet);

    // a copy is a new concept of the one who makes it, without the consent
    const int kopie = riab.Kopieer(id);
    const auto k = riab.Haal(kopie);
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->KopieVan, id);
    EXPECT_EQ(k->Aangemaakt, QDateTime(QDate(2026, 12, 16), QTime(10, 10)));
    EXPECT_FALSE(k->AntwoordenJson.contains(u"toestemming"_s)) << k->AntwoordenJson.toStdString();
    EXPECT_TRUE(k->AntwoordenJson.contains(u"Eelt weg"_s));
}

// The agenda's status change is what the server keeps: a confirmation, a
// cancelled one of a series (its others stay) and the till's "completed".
TEST_F(ProefIngelogd, AStatusChangeIsKeptByTheAgenda)
{
    const QDateTime maandag(QDate(2026, 12, 14), QTime(0, 0));
    const auto status = [&](int id) {
        for (const TAgendaRegel& r : TAgendaData::Periode(maandag, 14, 0))
            if (r.AfspraakId == id)
                return r.Status;
        return u"(weg)"_s;
    };
    std::map<int, std::vector<TAgendaRegel>> reeksen;
    std::vector<TAgendaRegel> gepland;
    for (const TAgendaRegel& r : TAgendaData::Periode(maandag, 14, 0)) {
        if (r.ReeksId > 0)
            reeksen[r.ReeksId].push_back(r);
        if (r.Status == u"asGepland" && r.Start > Klok::Nu())
            gepland.push_back(r);
    }
    ASSERT_GE(gepland.size(), 2u);
    const auto reeks = std::find_if(reeksen.begin(), reeksen.end(), [](const auto& r) { return r.second.size() >= 2; });
    ASSERT_NE(reeks, reeksen.end()) << "a series with two appointments in these two weeks";

    TAgendaData::ZetStatus(gepland[0].AfspraakId, u"asBevestigd"_s);
    EXPECT_EQ(status(gepland[0].AfspraakId), u"asBevestigd"_s);
    TAgendaData::ZetStatus(gepland[1].AfspraakId, u"asVoltooid"_s);
    EXPECT_EQ(status(gepland[1].AfspraakId), u"asVoltooid"_s);
    EXPECT_EQ(TAgendaData::Afspraak(gepland[1].AfspraakId).Status, u"asVoltooid"_s);

    const int een = reeks->second[0].AfspraakId, ander = reeks->second[1].AfspraakId;
    const QString anderVoor = status(ander);
    TAgendaData::ZetStatus(een, u"asGeannuleerd"_s);
    EXPECT_EQ(status(een), u"asGeannuleerd"_s);
    EXPECT_EQ(status(ander), anderVoor);
}

// A payment request is the invoices' own: the invoice remembers it.
TEST_F(ProefIngelogd, APaymentRequestIsRecordedOnItsInvoice)
{
    TFactuurRegelInput regel;
    regel.Omschrijving = u"Pedicure basis"_s;
    regel.Aantal = 1;
    regel.Stuksprijs = Currency::VanEenheden(350000);
    regel.BtwPercentage = 21;
    const int id = TClientSession::Instance().Facturen().MaakFactuur3(101, {regel}, QString(), QDateTime(), 3, 0);
    EXPECT_EQ(server.Entiteit(u"Factuur"_s, id).value(u"BetaalverzoekOp").toString(), QString());
    TClientSession::Instance().Facturen().StuurBetaalverzoek(id);
    EXPECT_EQ(server.Entiteit(u"Factuur"_s, id).value(u"BetaalverzoekOp").toString(), u"2026-12-16T10:00:00"_s);
}

} // namespace
