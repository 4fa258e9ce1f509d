// Lost answers through the lossy link and the real transport: a write is
// sent once, its failure says what it did on the server, and an action
// finds what a lost answer made before it writes again.

#include "LekkeLijn.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uGebruikersTekst.h"
#include "uUitkomst.h"
#include "uVerwijdering.h"
#include "uXDataClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Serves both routes the tests take: as the entity that List, Post, Put and Delete work on, with
// requests under "Proef" and "Proef(1)", and as a plain holder in the server's handler for the
// call that makes a record.
struct TProefRij {
    KVL_VELDEN(TProefRij,
        (Id, int),
        (Naam, QString))
    static constexpr const char16_t* EntiteitSet = u"Proef";
};

// One read and one write under "proef". Tel stands for calls that may be repeated freely, Maak for
// a call that leaves a second record when it is sent twice.
class IVerliesService : public TServiceProxy {
public:
    KVL_CONTRACT(IVerliesService, "proef")
    KVL_GET(Tel, int)
    KVL_POST(Maak, int, (Naam, QString))
};

// The client speaks to the link, the link to the server. A loss is set on the link while counts
// and records are taken from the server, so a test can tell what the client believes from what
// really happened.
class Verlies : public ::testing::Test {
public:
    void SetUp() override
    {
        // The link's address, not the server's: a request that went straight to the server would
        // pass by every loss a test sets.
        client.ZetBasisAdres(lijn.BasisUrl());
        // The store starts with one record, Id 1. The first record a test makes therefore gets Id
        // 2, which is the number most expectations below rest on.
        server.ZetEntiteiten(u"Proef"_s, {QJsonObject{{u"Id"_s, 1}, {u"Naam"_s, u"eerste"_s}}});
        server.Antwoord(u"GET"_s, u"proef/Tel"_s, TNepAntwoord::Waarde("7"));
        server.Route(u"POST"_s, u"proef/Maak"_s, [this](const TOpgenomenVerzoek& v) {
            TProefRij r;
            r.Naam = v.Json().value(u"Naam").toString();
            // the record the call makes lands in the store, where a read finds it
            std::vector<QJsonObject> lijst = server.Entiteiten(u"Proef"_s);
            // Ids follow from the size of the store: one record present gives 2, two give 3. That
            // keeps them unique only while no test deletes a record and then makes one.
            r.Id = int(lijst.size()) + 1;
            lijst.push_back({{u"Id"_s, r.Id}, {u"Naam"_s, r.Naam}});
            server.ZetEntiteiten(u"Proef"_s, lijst);
            return TNepAntwoord::Waarde(QByteArray::number(r.Id));
        });
    }
    IVerliesService Proxy() { return client.Service<IVerliesService>(); }
    size_t Aantal(const QString& methode, const QString& pad) const
    {
        // Counts what arrived at the server, so a request the link swallowed is not in it. The
        // path matches as a case-sensitive prefix: "Proef" also counts "Proef(1)", but not
        // "proef/Maak".
        size_t n = 0;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == methode && v.Pad.startsWith(TNepServer::Prefix() + u'/' + pad))
                ++n;
        return n;
    }
    // A kept-open connection first, as after any earlier read of a screen.
    void OpenVerbinding()
    {
        // This read is itself a GET on proef/Tel and counts in Aantal. An ASSERT here leaves only
        // this helper; the calling test would go on.
        ASSERT_EQ(Proxy().Tel(), 7);
        ASSERT_EQ(lijn.Verbindingen(), 1);
    }
    // The record named so, as the server holds it.
    std::optional<int> Zoek(const QString& naam)
    {
        // The read goes through the link too, so it can be lost like any other request. It then
        // throws, which is something else than nullopt: "could not look" against "looked and it is
        // not there".
        for (const TProefRij& r : client.List<TProefRij>())
            if (r.Naam == naam)
                return r.Id;
        return std::nullopt;
    }

    // The order of these members matters: the link is built on the server, so the server must
    // exist first, and destruction in reverse order ends the client and the link before the server
    // they use.
    TNepServer server;
    TLekkeLijn lijn{server};
    TXDataClient client;
};

// One way to write. Methode and Pad are used twice: to tell the link which request to lose, and to
// count that same request at the server.
struct TSchrijfGeval {
    const char* Naam;
    const char* Methode;
    const char* Pad;
    // Takes the fixture as an argument because the cases are built before any fixture object
    // exists.
    std::function<void(Verlies&)> Schrijf;
};

// GoogleTest finds this by argument lookup and prints the case by its name; without it a failing
// case would show up as raw bytes.
void PrintTo(const TSchrijfGeval& g, std::ostream* os)
{
    *os << g.Naam;
}

// How the answer to a write is lost after the server applied it, and what
// the user reads: the connection broken before any byte of the answer, or a
// reverse proxy in front of the server that gave up on it.
struct TNaSchrijven {
    const char* Naam;
    TLek Lek;
    // Holds UTF-8 text, hence fromUtf8 where it is compared.
    const char* Getoond;
};

void PrintTo(const TNaSchrijven& g, std::ostream* os)
{
    *os << g.Naam;
}

// A broken connection and a 502 give the user the same sentence; only the 504 speaks of time. In
// all three the server has already done the work.
constexpr TNaSchrijven kNaSchrijven[] = {
    {"reset", TLek::ResetVoorAntwoord,
     "De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."},
    {"poort504", TLek::Poort504, "De server antwoordde niet op tijd; mogelijk is het toch verwerkt."},
    {"poort502", TLek::Poort502,
     "De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."},
};

// Verlies is already a Test, so only the parameter interface is added. Five ways to write times
// three ways to lose the answer gives fifteen tests.
class SchrijfEenmaal : public Verlies,
                       public ::testing::WithParamInterface<std::tuple<TSchrijfGeval, TNaSchrijven>> {};

// The write reached the server once and its failure is an unknown outcome,
// told as such.
TEST_P(SchrijfEenmaal, NooitTweeKeerVerstuurd)
{
    const auto& [g, na] = GetParam();
    // The open connection is what makes this a real trial: libcurl sends a request again by itself
    // when a reused connection breaks before any byte of the answer. On a fresh connection that
    // resend would not come up.
    OpenVerbinding();
    lijn.Verlies(QString::fromLatin1(g.Methode), QString::fromLatin1(g.Pad), na.Lek);
    try {
        g.Schrijf(*this);
        // FAIL returns from the test at once, so the counts below are checked only after the write
        // did throw.
        FAIL() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_EQ(UitkomstVan(e), TUitkomst::Onbekend);
        EXPECT_EQ(GebruikersTekst(e), QString::fromUtf8(na.Getoond));
    }
    // Zero would mean the write never arrived and the outcome was not unknown at all; two would
    // mean it was repeated behind the caller's back.
    EXPECT_EQ(Aantal(QString::fromLatin1(g.Methode), QString::fromLatin1(g.Pad)), 1u);
    // Shows that the failure came from the loss set above and not from something else on the way.
    EXPECT_EQ(lijn.Verloren(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Transport, SchrijfEenmaal,
    ::testing::Combine(::testing::Values(
        TSchrijfGeval{"contract", "POST", "proef/Maak", [](Verlies& t) { t.Proxy().Maak(u"tweede"_s); }},
        TSchrijfGeval{"post", "POST", "Proef",
                      [](Verlies& t) {
                          TProefRij r;
                          r.Naam = u"tweede"_s;
                          t.client.Post(r);
                      }},
        TSchrijfGeval{"put", "PUT", "Proef(1)",
                      [](Verlies& t) {
                          TProefRij r;
                          // The Id ends up in the path: Id 1 gives "Proef(1)", which must equal
                          // the Pad of this case or the link would lose nothing.
                          r.Id = 1;
                          r.Naam = u"anders"_s;
                          t.client.Put(r);
                      }},
        TSchrijfGeval{"delete", "DELETE", "Proef(1)",
                      [](Verlies& t) {
                          TProefRij r;
                          r.Id = 1;
                          t.client.Delete(r);
                      }},
        TSchrijfGeval{"ruw", "POST", "proef/Maak",
                      [](Verlies& t) {
                          // The raw call goes through the one shared TClientSession and not
                          // through the fixture's client, so it needs a session of its own on the
                          // link's address.
                          TSessieOp sessie(t.lijn.BasisUrl());
                          TClientSession::Instance().PostServiceLang(u"proef/Maak"_s, u"{\"Naam\":\"tweede\"}"_s, 5000);
                      }}),
                       ::testing::ValuesIn(kNaSchrijven)),
    [](const auto& info) {
        // Joins both names, as in "contract_reset" or "delete_poort504". GoogleTest wants unique
        // names of letters, digits and underscores, so the case names keep to that.
        return std::string(std::get<0>(info.param).Naam) + "_" + std::get<1>(info.param).Naam;
    });

// Reads keep the kept-open connection and libcurl's own retry.
TEST_F(Verlies, LezenHergebruiktDeVerbindingEnProbeertOpnieuw)
{
    OpenVerbinding();
    EXPECT_EQ(Proxy().Tel(), 7);
    EXPECT_EQ(lijn.Verbindingen(), 1) << "a read takes the open connection";
    // The same loss that must stay visible for a write is made good unseen for a read, because
    // repeating a read changes nothing on the server.
    lijn.Verlies(u"GET"_s, u"proef/Tel"_s, TLek::ResetVoorAntwoord);
    EXPECT_EQ(Proxy().Tel(), 7) << "a read is sent again on a new connection";
    // Four: one from OpenVerbinding, one plain read, and two for the lost read, which reached the
    // server both times.
    EXPECT_EQ(Aantal(u"GET"_s, u"proef/Tel"_s), 4u);
    // A write takes a new connection, which the reads after it keep using.
    Proxy().Maak(u"tweede"_s);
    const int na = lijn.Verbindingen();
    // The first connection was opened at the start, the second by the resent read, the third by
    // the write. A count of 2 would mean the write had gone over a kept-open connection.
    EXPECT_EQ(na, 3);
    EXPECT_EQ(Proxy().Tel(), 7);
    EXPECT_EQ(lijn.Verbindingen(), na);
}

// Opzet brings about the trouble, Doe makes the call that must throw. Uitkomst is what code
// decides on and Getoond what the user reads; they are checked apart, since several outcomes share
// a kind but not a text.
struct TUitkomstGeval {
    const char* Naam;
    std::function<void(Verlies&)> Opzet;
    std::function<void(Verlies&)> Doe;
    TUitkomst Uitkomst;
    const char* Getoond;
};

void PrintTo(const TUitkomstGeval& g, std::ostream* os)
{
    *os << g.Naam;
}

class UitkomstSoort : public Verlies, public ::testing::WithParamInterface<TUitkomstGeval> {};

TEST_P(UitkomstSoort, WordtOnderscheiden)
{
    const TUitkomstGeval& g = GetParam();
    // Must come before Opzet. In "poort504BijLezen" the loss is set on the very read this makes
    // and would be used up here; in "nietBereikt" this read would fail already.
    OpenVerbinding();
    g.Opzet(*this);
    try {
        g.Doe(*this);
        FAIL() << "no failure";
    } catch (const std::exception& e) {
        // The technical text is printed on a mismatch, as the kind alone does not tell which
        // failure came instead.
        EXPECT_EQ(UitkomstVan(e), g.Uitkomst) << FoutTekst(e).toStdString();
        EXPECT_EQ(GebruikersTekst(e), QString::fromUtf8(g.Getoond));
    }
}

// The write most cases share. Its result is dropped, because these cases expect it to throw.
void Maak(Verlies& t)
{
    t.Proxy().Maak(u"tweede"_s);
}

// The question behind each case is whether the server may have applied the write. If that cannot
// be ruled out the kind is Onbekend and the text says so; if the request was refused or never
// left, the text must not suggest that it was handled.
INSTANTIATE_TEST_SUITE_P(
    Transport, UitkomstSoort,
    ::testing::Values(
        TUitkomstGeval{"naStatusregel",
                       [](Verlies& t) { t.lijn.Verlies(u"POST"_s, u"proef/Maak"_s, TLek::ResetNaStatusregel); }, Maak,
                       TUitkomst::Onbekend,
                       "De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."},
        TUitkomstGeval{"naTimeout",
                       [](Verlies& t) {
                           t.client.ZetTimeouts(5000, 300);
                           // The delay of 1500 lies well past the limit of 300 and well inside the
                           // 5000, so it is the shorter limit that runs out.
                           t.lijn.ZetVertragingMs(1500);
                           t.lijn.Verlies(u"POST"_s, u"proef/Maak"_s, TLek::NaTimeout);
                       },
                       Maak, TUitkomst::Onbekend, "De server antwoordde niet op tijd; mogelijk is het toch verwerkt."},
        TUitkomstGeval{"nietBereikt", [](Verlies& t) { t.lijn.ZetOnbereikbaar(true); }, Maak, TUitkomst::NietBereikt,
                       "Geen verbinding met de server."},
        TUitkomstGeval{"geweigerd",
                       [](Verlies& t) {
                           t.server.Antwoord(u"POST"_s, u"proef/Maak"_s,
                                             TNepAntwoord::Fout(400, u"Naam"_s, u"Die naam bestaat al."_s));
                       },
                       Maak, TUitkomst::Geweigerd, "Die naam bestaat al."},
        TUitkomstGeval{"onleesbaarNaSchrijven",
                       [](Verlies& t) {
                           // Status 200 with JSON that breaks off after the colon. The status says
                           // the call succeeded, so the record may exist although no id can be
                           // read: unknown, not refused.
                           t.server.Antwoord(u"POST"_s, u"proef/Maak"_s, TNepAntwoord::Json(200, "{\"value\": "));
                       },
                       Maak, TUitkomst::Onbekend,
                       "Het antwoord van de server is onleesbaar; mogelijk is het toch verwerkt."},
        // A gateway's 503 never passed the request on; a read's 504 wrote nothing.
        TUitkomstGeval{"poort503", [](Verlies& t) { t.lijn.Verlies(u"POST"_s, u"proef/Maak"_s, TLek::Poort503); },
                       Maak, TUitkomst::Geweigerd, "De server meldt een fout (status 503)."},
        // A 502 with the server's own error is the server's answer.
        TUitkomstGeval{"serverZelf502",
                       [](Verlies& t) {
                           t.server.Antwoord(u"POST"_s, u"proef/Maak"_s,
                                             TNepAntwoord::Fout(502, u"Bank"_s, u"De bank reageert niet."_s));
                       },
                       Maak, TUitkomst::Geweigerd, "De bank reageert niet."},
        // A gateway of its own in JSON: "error" as a plain text is the gateway's, not the server's.
        TUitkomstGeval{"poortJson504",
                       [](Verlies& t) {
                           // Differs from the case above in the shape of the body as well as the
                           // status: a plain text under "error" does not count as the server's own
                           // error, so its words are not shown to the user and the outcome is
                           // unknown.
                           t.server.Antwoord(u"POST"_s, u"proef/Maak"_s,
                                             TNepAntwoord::Json(504, "{\"status\":504,\"error\":\"Gateway Timeout\","
                                                                     "\"path\":\"/tolmaren/proef/Maak\"}"));
                       },
                       Maak, TUitkomst::Onbekend, "De server antwoordde niet op tijd; mogelijk is het toch verwerkt."},
        TUitkomstGeval{"ruwPoortJson502",
                       [](Verlies& t) {
                           // The same distinction on the raw call, which has its own way through
                           // TClientSession and must reach the same kind and text as the contract
                           // call.
                           t.server.Antwoord(u"POST"_s, u"proef/Maak"_s,
                                             TNepAntwoord::Json(502, "{\"error\":\"Bad Gateway\"}"));
                       },
                       [](Verlies& t) {
                           TSessieOp sessie(t.lijn.BasisUrl());
                           TClientSession::Instance().PostServiceLang(u"proef/Maak"_s, u"{}"_s, 5000);
                       },
                       TUitkomst::Onbekend,
                       "De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."},
        TUitkomstGeval{"poort504BijLezen",
                       [](Verlies& t) { t.lijn.Verlies(u"GET"_s, u"proef/Tel"_s, TLek::Poort504); },
                       [](Verlies& t) { t.Proxy().Tel(); }, TUitkomst::Geweigerd,
                       "De server meldt een fout (status 504)."},
        TUitkomstGeval{"ruwPoort503",
                       [](Verlies& t) { t.lijn.Verlies(u"POST"_s, u"proef/Maak"_s, TLek::Poort503); },
                       [](Verlies& t) {
                           // The kind equals that of the contract call with a 503, but the raw
                           // call words it differently: "Serverfout 503".
                           TSessieOp sessie(t.lijn.BasisUrl());
                           TClientSession::Instance().PostServiceLang(u"proef/Maak"_s, u"{}"_s, 5000);
                       },
                       TUitkomst::Geweigerd, "Serverfout 503"},
        TUitkomstGeval{"lezenNaTimeout",
                       [](Verlies& t) {
                           // The same limits as in "naTimeout", now for a read. There is no write
                           // to be unsure of, so the kind is Anders and the text leaves out that
                           // it may have been handled.
                           t.client.ZetTimeouts(5000, 300);
                           t.lijn.ZetVertragingMs(1500);
                           t.lijn.Verlies(u"GET"_s, u"proef/Tel"_s, TLek::NaTimeout);
                       },
                       [](Verlies& t) { t.Proxy().Tel(); }, TUitkomst::Anders, "De server antwoordt niet op tijd."}),
    [](const auto& info) { return std::string(info.param.Naam); });

// ---- one press, one effect ----

class SchrijfActie : public Verlies {
protected:
    // One press of a button: the first function writes, the second looks for what an earlier write
    // may have left. The id returned can come from either one; Nagekeken tells which.
    int Druk(const QString& naam)
    {
        return actie.Voer([this, naam] { return Proxy().Maak(naam); }, [this, naam] { return Zoek(naam); });
    }
    // Turns a press into the text the user would read. The marker for "no failure" lets one
    // comparison check both the text and whether anything was thrown.
    QString Fout(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            return GebruikersTekst(e);
        }
        return u"<geen fout>"_s;
    }
    // Kept across the presses within a test, since what one press leaves uncertain decides what
    // the next one does.
    TSchrijfActie<int> actie;
};

TEST_F(SchrijfActie, VerlorenAntwoordWordtMetEenLezingGevonden)
{
    OpenVerbinding();
    lijn.Verlies(u"POST"_s, u"proef/Maak"_s, TLek::ResetVoorAntwoord);
    // The 2 comes from Zoek, not from Maak, whose answer never arrived. The caller sees an
    // ordinary success.
    EXPECT_EQ(Druk(u"tweede"_s), 2) << "the check right after the loss finds the record";
    EXPECT_TRUE(actie.Nagekeken());
    EXPECT_FALSE(actie.Onzeker());
    EXPECT_EQ(Aantal(u"POST"_s, u"proef/Maak"_s), 1u);
    // The found record settled the first press, so this one starts clean. The store holds two
    // records by now, hence 3.
    EXPECT_EQ(Druk(u"derde"_s), 3) << "a new press writes again";
    EXPECT_FALSE(actie.Nagekeken());
}

TEST_F(SchrijfActie, DeVolgendeDrukKijktEerstNa)
{
    OpenVerbinding();
    // The answer is lost, and the check right after it finds no server.
    lijn.Verlies(u"POST"_s, u"proef/Maak"_s, TLek::ResetVoorAntwoord);
    // Two reads are lost, because a single lost read can be made good by the resend on a new
    // connection. With both gone the check itself fails and the action stays uncertain.
    lijn.Verlies(u"GET"_s, u"Proef"_s, TLek::NietDoorgegeven, 2);
    EXPECT_EQ(Fout([this] { Druk(u"tweede"_s); }),
              u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt. Bij een nieuwe "
              u"poging wordt eerst nagekeken of het al verwerkt is.");
    EXPECT_TRUE(actie.Onzeker());
    // Still no server: nothing is sent again.
    lijn.ZetOnbereikbaar(true);
    // The press stops at the check. Had it gone on to write after a failed check, a server that
    // came back in between could have made the record twice.
    EXPECT_EQ(Fout([this] { Druk(u"tweede"_s); }),
              u"Kon niet nakijken of de vorige poging is verwerkt: Geen verbinding met de server. Er is niets opnieuw "
              u"verstuurd.");
    EXPECT_TRUE(actie.Onzeker());
    lijn.ZetOnbereikbaar(false);
    // The check now gets through and finds the record of the first press, so its id comes back
    // without a second POST.
    EXPECT_EQ(Druk(u"tweede"_s), 2);
    EXPECT_TRUE(actie.Nagekeken());
    EXPECT_EQ(Aantal(u"POST"_s, u"proef/Maak"_s), 1u);
    EXPECT_EQ(server.Entiteiten(u"Proef"_s).size(), 2u);
}

// A delete is done once the record is gone. After a lost answer whose
// check could not tell yet (a stale read), the next press sends it again
// and the server's "not found" is the delete done; without a lost attempt
// before, "not found" stays the server's refusal.
TEST_F(SchrijfActie, EenVerwijderingIsKlaarAlsHetRecordWegIs)
{
    OpenVerbinding();
    // Without a result type the check answers yes or no instead of handing back a value.
    TSchrijfActie<> actieWeg;
    const auto druk = [&] {
        // The key "1" ties the uncertainty to this record. The last function plays the stale read:
        // it keeps saying that the record is not gone yet.
        VoerVerwijdering(
            actieWeg, u"1"_s,
            [this] {
                TProefRij r;
                r.Id = 1;
                client.Delete(r);
            },
            [] { return false; });
    };
    lijn.Verlies(u"DELETE"_s, u"Proef(1)"_s, TLek::ResetVoorAntwoord);
    EXPECT_EQ(Fout(druk), u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt. Bij een "
                          u"nieuwe poging wordt eerst nagekeken of het al verwerkt is.");
    EXPECT_TRUE(actieWeg.Onzeker(u"1"_s));
    // The record is gone while the action is still uncertain: the first DELETE did its work and
    // only the news of it was lost.
    EXPECT_TRUE(server.Entiteiten(u"Proef"_s).empty());
    // The check says false, so a second DELETE goes out and the server no longer knows the record.
    // After a lost attempt that answer counts as success, and the uncertainty is lifted.
    EXPECT_EQ(Fout(druk), u"<geen fout>");
    EXPECT_FALSE(actieWeg.Onzeker(u"1"_s));
    EXPECT_EQ(Aantal(u"DELETE"_s, u"Proef(1)"_s), 2u);
    bool nietGevonden = false;
    try {
        // The third press has no lost attempt behind it, so the same "not found" now reaches the
        // caller as an error.
        druk();
    } catch (const std::exception& e) {
        nietGevonden = IsNietGevonden(e);
    }
    EXPECT_TRUE(nietGevonden);
    EXPECT_EQ(Aantal(u"DELETE"_s, u"Proef(1)"_s), 3u);
}

TEST_F(SchrijfActie, NietAangekomenWordtOpnieuwGeschreven)
{
    OpenVerbinding();
    // Lost on its way in: the check finds nothing, the next press writes.
    lijn.Verlies(u"POST"_s, u"proef/Maak"_s, TLek::NietDoorgegeven);
    EXPECT_NE(Fout([this] { Druk(u"tweede"_s); }), u"<geen fout>");
    EXPECT_TRUE(actie.Onzeker());
    // Zero at the server, yet the client could not know that: from its side this looks like a lost
    // answer, so the action had to become uncertain.
    EXPECT_EQ(Aantal(u"POST"_s, u"proef/Maak"_s), 0u);
    // The check runs first, finds nothing and lets the write go. The id is 2 because the first
    // attempt left no record; Nagekeken stays false since the result came from the write.
    EXPECT_EQ(Druk(u"tweede"_s), 2);
    EXPECT_FALSE(actie.Nagekeken());
    EXPECT_FALSE(actie.Onzeker());
    EXPECT_EQ(Aantal(u"POST"_s, u"proef/Maak"_s), 1u);
}

TEST_F(SchrijfActie, WeigeringEnGeenVerbindingLatenNietsOnzeker)
{
    OpenVerbinding();
    server.Antwoord(u"POST"_s, u"proef/Maak"_s, TNepAntwoord::Fout(400, u"Naam"_s, u"Die naam bestaat al."_s));
    EXPECT_EQ(Fout([this] { Druk(u"tweede"_s); }), u"Die naam bestaat al.");
    EXPECT_FALSE(actie.Onzeker());
    lijn.ZetOnbereikbaar(true);
    EXPECT_EQ(Fout([this] { Druk(u"tweede"_s); }), u"Geen verbinding met de server.");
    EXPECT_FALSE(actie.Onzeker());
    // Neither failure leaves a doubt, so no look-up is made. The opening read of proef/Tel is not
    // counted here, as the prefix differs in its capital.
    EXPECT_EQ(Aantal(u"GET"_s, u"Proef"_s), 0u) << "nothing to check";
}

TEST_F(SchrijfActie, ZonderLezingEerstVragen)
{
    OpenVerbinding();
    lijn.Verlies(u"POST"_s, u"proef/Maak"_s, TLek::ResetNaStatusregel);
    // With nullptr for the check the action can never find out by itself. It then tells the user
    // to look, and holds back later presses until Vergeet is called.
    const auto stuur = [this] { actie.Voer([this] { return Proxy().Maak(u"mail"_s); }, nullptr); };
    EXPECT_EQ(Fout(stuur), u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt. Kijk "
                           u"dat na voordat u het opnieuw probeert.");
    EXPECT_TRUE(actie.Onzeker());
    EXPECT_FALSE(actie.KanNakijken());
    // Refused before anything is sent: the count of POSTs below stays at 1.
    EXPECT_EQ(Fout(stuur), u"Het is niet bekend of de vorige poging is verwerkt. Er is niets opnieuw verstuurd.");
    EXPECT_EQ(Aantal(u"POST"_s, u"proef/Maak"_s), 1u);
    // The user said to send again.
    actie.Vergeet();
    EXPECT_EQ(Fout(stuur), u"<geen fout>");
    // The lost attempt did reach the server, so sending again leaves two records. That is why it
    // takes the user's word and not just another press.
    EXPECT_EQ(Aantal(u"POST"_s, u"proef/Maak"_s), 2u);
}

// A create whose check needs the set's highest id, read before the write.
class MetVooraf : public SchrijfActie {
protected:
    void SetUp() override
    {
        SchrijfActie::SetUp();
        // Replaces the question to the user by one that notes the text and answers with ja. The
        // function replaced is kept, because it must be put back before this fixture is gone: the
        // lambda holds a pointer to it.
        vorig = ZetOpnieuwVraag([this](const QString& vraag) -> std::optional<bool> {
            gevraagd.push_back(vraag);
            return ja;
        });
    }
    void TearDown() override { ZetOpnieuwVraag(vorig); }
    int DrukMetVooraf()
    {
        // The value read beforehand is handed to the check as voor. The empty first argument is
        // the key, as this action has no separate records to tell apart.
        return maak.VoerMetVooraf(
            {},
            [this] {
                // Sorted downwards and cut to one row, the list holds just the highest id. An
                // empty set gives 0, so that "Id gt 0" later takes in every positive id.
                const std::vector<TProefRij> l = client.List<TProefRij>(u"$orderby=Id desc&$top=1"_s);
                return l.empty() ? 0 : l.front().Id;
            },
            [this] { return Proxy().Maak(u"tweede"_s); },
            [this](int voor) -> std::optional<int> {
                // With voor at 1 only ids from 2 up are looked at. The name alone would not do: an
                // older record with the same name would pass for the one just made.
                for (const TProefRij& r : client.List<TProefRij>(u"$filter=Id gt %1"_s.arg(voor)))
                    if (r.Naam == u"tweede")
                        return r.Id;
                return std::nullopt;
            });
    }
    TSchrijfActie<int> maak{u"De proef is misschien al gemaakt. Toch nog een keer maken?"_s};
    TOpnieuwVraag vorig;
    std::vector<QString> gevraagd;
    bool ja = false;
};

TEST_F(MetVooraf, VindtWatEenVerlorenAntwoordMaakte)
{
    OpenVerbinding();
    lijn.Verlies(u"POST"_s, u"proef/Maak"_s, TLek::ResetVoorAntwoord);
    // The look-up gives 1, the write makes 2 and loses its answer, and the check on "Id gt 1"
    // finds 2. Nobody had to be asked.
    EXPECT_EQ(DrukMetVooraf(), 2);
    EXPECT_TRUE(maak.Nagekeken());
    EXPECT_EQ(Aantal(u"POST"_s, u"proef/Maak"_s), 1u);
    EXPECT_TRUE(gevraagd.empty());
}

// The look-up read is the action's own: when it fails, the write goes out
// all the same, once.
TEST_F(MetVooraf, EenMisluktOpzoekenHoudtHetSchrijvenNietTegen)
{
    OpenVerbinding();
    LaatOpzoekenFalen(server, u"Proef"_s);
    // The 2 is the answer of the POST itself. The look-up matters only when that answer is lost,
    // so its failure is not told to the user.
    EXPECT_EQ(DrukMetVooraf(), 2);
    EXPECT_EQ(Aantal(u"POST"_s, u"proef/Maak"_s), 1u);
    EXPECT_FALSE(maak.Onzeker());
    EXPECT_TRUE(gevraagd.empty());
}

// Failed look-up and lost answer: nothing can tell, so the next press asks
// the action's question; "no" sends nothing and tells nothing, "yes" sends
// once more.
TEST_F(MetVooraf, NaEenMisluktOpzoekenEnVerlorenAntwoordEerstVragen)
{
    OpenVerbinding();
    LaatOpzoekenFalen(server, u"Proef"_s);
    lijn.Verlies(u"POST"_s, u"proef/Maak"_s, TLek::Poort504);
    EXPECT_EQ(Fout([this] { DrukMetVooraf(); }),
              u"De server antwoordde niet op tijd; mogelijk is het toch verwerkt. Kijk dat na voordat u het opnieuw "
              u"probeert.");
    EXPECT_TRUE(maak.Onzeker());
    // A check was passed, but without the id from before the write it has nothing to compare with.
    // The action therefore behaves as one without a check.
    EXPECT_FALSE(maak.KanNakijken());
    bool afgezien = false;
    try {
        // The answer is "no" here, as ja starts out false. The press ends in an exception of its
        // own kind, so a caller can stay silent instead of showing an error.
        DrukMetVooraf();
    } catch (const EAfgezien&) {
        afgezien = true;
    }
    EXPECT_TRUE(afgezien);
    EXPECT_EQ(gevraagd, std::vector<QString>{u"De proef is misschien al gemaakt. Toch nog een keer maken?"_s});
    EXPECT_EQ(Aantal(u"POST"_s, u"proef/Maak"_s), 1u);
    // Saying "no" settles nothing: the first attempt is still in doubt, so the next press asks
    // again.
    EXPECT_TRUE(maak.Onzeker());
    ja = true;
    // The lost write was applied as Id 2, so the one the user agreed to gets 3.
    EXPECT_EQ(DrukMetVooraf(), 3);
    EXPECT_EQ(gevraagd.size(), 2u);
    EXPECT_EQ(Aantal(u"POST"_s, u"proef/Maak"_s), 2u);
    EXPECT_FALSE(maak.Onzeker());
    EXPECT_EQ(server.Entiteiten(u"Proef"_s).size(), 3u) << "the first, the lost one and the one the user asked for";
}

TEST_F(SchrijfActie, PerSleutelEenEigenNakijken)
{
    OpenVerbinding();
    lijn.Verlies(u"POST"_s, u"proef/Maak"_s, TLek::NietDoorgegeven);
    // Both the resend and the first try of the check are lost, so "a" stays uncertain instead of
    // being settled right away.
    lijn.Verlies(u"GET"_s, u"Proef"_s, TLek::NietDoorgegeven, 2);
    const auto druk = [this](const QString& naam) {
        return actie.Voer(naam, [this, naam] { return Proxy().Maak(naam); }, [this, naam] { return Zoek(naam); });
    };
    EXPECT_NE(Fout([&] { druk(u"a"_s); }), u"<geen fout>");
    EXPECT_TRUE(actie.Onzeker(u"a"_s));
    // "a" never reached the server, so "b" is the second record. Its success must not clear the
    // doubt about "a", which the next lines check.
    EXPECT_EQ(druk(u"b"_s), 2) << "another record writes at once";
    EXPECT_TRUE(actie.Onzeker(u"a"_s));
    EXPECT_FALSE(actie.Onzeker(u"b"_s));
}

// A write of several requests: after any failure the next press reads what
// is stored first.
TEST_F(SchrijfActie, NaElkeFoutEerstLezen)
{
    OpenVerbinding();
    TSchrijfActie<> week;
    int gelezen = 0;
    const auto druk = [&] {
        week.Voer([this] { Proxy().Maak(u"deel"_s); },
                  [&] {
                      // Counts how often the check runs. It answers false, "not stored yet", so
                      // the write is tried again after each look.
                      ++gelezen;
                      return false;
                  },
                  TNaFout::Elke);
    };
    // With a single request this refusal would leave nothing uncertain. Here it does, since
    // earlier requests of the same write may already have been stored when a later one is refused.
    server.Antwoord(u"POST"_s, u"proef/Maak"_s, TNepAntwoord::Fout(400, u"X"_s, u"Geweigerd."_s));
    EXPECT_EQ(Fout(druk), u"Geweigerd.");
    EXPECT_TRUE(week.Onzeker());
    // No check follows a refusal directly; it waits for the next press.
    EXPECT_EQ(gelezen, 0);
    EXPECT_EQ(Fout(druk), u"Geweigerd.");
    // The second press read once and then wrote, and was refused again. A count of 2 would mean
    // that a check also ran right after that failure.
    EXPECT_EQ(gelezen, 1);
}

} // namespace
