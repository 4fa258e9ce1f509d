// Practice settings: the shared cache, the practice-data keys and the plain
// server settings, against the fake server.

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uPraktijkClient.h"
#include "uPraktijkGegevens.h"
#include "uServerInstelling.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

// Exercises reading and writing of settings over HTTP against a fake server, both through the
// process-wide cache and without it. The fixture opens a session on the fake, fills its Instelling
// set and drops leftover cache references afterwards, because the cache outlives a single test. A
// test usually stores settings, optionally loads the cache, calls the functions under test, and
// then compares the returned text, the recorded requests and what the fake has stored. Clearing
// the request log after loading lets a later count cover just the calls of interest. The split,
// join and mapping tests send no requests and work on plain values or maps.
QString Q(const char* s)
{
    return QString::fromUtf8(s);
}

// Builds one stored setting in the shape the fake keeps. The value is a QJsonValue rather than
// text so that a test can store JSON null as well as an empty string; the readers must treat both
// as empty.
QJsonObject Instelling(const char* sleutel, const QJsonValue& waarde)
{
    return {{QStringLiteral("Sleutel"), Q(sleutel)}, {QStringLiteral("Waarde"), waarde}};
}

class PraktijkInstellingen : public ::testing::Test {
protected:
    // The session must point at the fake before a test loads or writes anything. Declaring Sleutel
    // as a text key makes single settings addressable as Instelling('Kleur'), and the empty set
    // ensures that a test starts without settings.
    void SetUp() override
    {
        MaakSessieOp(server.BasisUrl(), map.path());
        server.ZetTekstSleutel(QStringLiteral("Instelling"), QStringLiteral("Sleutel"));
        server.ZetEntiteiten(QStringLiteral("Instelling"), {});
    }
    // Tests that gave back their own reference still get ten more releases here, so the suite
    // relies on surplus releases doing nothing. The loop also covers a test that stopped halfway
    // with references open.
    void TearDown() override
    {
        // The cache is process-wide; no test may leave a reference behind.
        for (int i = 0; i < 10; ++i)
            VrijPraktijkInstellingen();
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    void Zet(std::vector<QJsonObject> lijst) { server.ZetEntiteiten(QStringLiteral("Instelling"), lijst); }
    // Looks directly into the fake's store, so it adds no request and bypasses a simulated
    // failure. A missing key gives Undefined while a stored null gives Null, which lets a test
    // tell "not created" from "created without a value".
    QJsonValue Opgeslagen(const char* sleutel) const
    {
        const QJsonObject o = server.Entiteit(QStringLiteral("Instelling"), Q(sleutel));
        return o.isEmpty() ? QJsonValue(QJsonValue::Undefined) : o.value(QStringLiteral("Waarde"));
    }
    // Counts the recorded requests with exactly this HTTP method since the last WisVerzoeken; the
    // comparison adds 0 or 1 per request. This differs from server.Aantal(), which counts requests
    // of whatever method.
    size_t Aantal(const char* methode) const
    {
        size_t n = 0;
        for (const auto& v : server.Verzoeken())
            n += v.Methode == Q(methode);
        return n;
    }
    QTemporaryDir map;
    TNepServer server;
};

TEST_F(PraktijkInstellingen, CacheReadsWithoutRequestsAndIgnoresCase)
{
    // The odd spelling, the outer spaces, the empty text, the null and the single blank are
    // deliberate: each must be normalised or skipped by the reads below.
    Zet({Instelling("praktijknaam", QStringLiteral(" De Voetenzorg ")), Instelling("PraktijkAdres", QStringLiteral("")),
         Instelling("WebStraat", QStringLiteral("Dorpsstraat 1")), Instelling("PraktijkAgbCode", QJsonValue::Null),
         Instelling("WebAgb", QStringLiteral(" ")), Instelling("AgbCode", QStringLiteral("12345678"))});
    LaadPraktijkInstellingen();
    server.WisVerzoeken();

    EXPECT_EQ(LeesPraktijkInstelling(Q("PRAKTIJKNAAM")), Q("De Voetenzorg"));
    // Starts with a non-empty text to show that a lookup of an unknown key overwrites it. The
    // result true means that a cache answered, not that the key exists.
    QString w = Q("oud");
    EXPECT_TRUE(ZoekPraktijkInstelling(Q("Bestaat niet"), w));
    EXPECT_EQ(w, QString());
    EXPECT_EQ(LeesPraktijkInstelling(Q("Bestaat niet")), QString());

    // PraktijkAgbCode is null and WebAgb is blank, so both fall through to AgbCode and give
    // 12345678. PraktijkAdres is empty and takes WebStraat. PraktijkTelefoon has no stored value
    // at all and gives empty text, not the caller's "huidig".
    const struct {
        const char* sleutel;
        const char* waarde;
    } terugval[] = {
        {"PraktijkAdres", "Dorpsstraat 1"}, {"webstraat", "Dorpsstraat 1"}, {"PraktijkAgbCode", "12345678"},
        {"WebAgb", "12345678"},             {"AgbCode", "12345678"},        {"PraktijkTelefoon", ""},
    };
    for (const auto& g : terugval)
        EXPECT_EQ(MetPraktijkTerugval(Q(g.sleutel), Q("huidig")), Q(g.waarde)) << g.sleutel;
    // Not a practice-data key: the caller's value stays.
    EXPECT_EQ(MetPraktijkTerugval(Q("PraktijkNaam"), Q("huidig")), Q("huidig"));
    // The log was cleared after loading, so zero here proves that neither the unknown keys nor the
    // fallbacks went to the server.
    EXPECT_EQ(server.Aantal(), 0u);
}

TEST_F(PraktijkInstellingen, ReferencesKeepTheCacheUntilTheLast)
{
    Zet({Instelling("Kleur", QStringLiteral("rood"))});
    LaadPraktijkInstellingen();
    LaadPraktijkInstellingen();
    EXPECT_EQ(Aantal("GET"), 1u) << "the second reference does not load again";
    QString w;
    // Two loads were made, so this first release leaves one reference and the cache stays
    // readable. The second release brings the count to zero and drops it.
    VrijPraktijkInstellingen();
    EXPECT_TRUE(ZoekPraktijkInstelling(Q("kleur"), w));
    EXPECT_EQ(w, Q("rood"));
    VrijPraktijkInstellingen();
    EXPECT_FALSE(ZoekPraktijkInstelling(Q("kleur"), w));
    ZetPraktijkInstelling(Q("kleur"), Q("blauw")); // no cache: nothing happens
    EXPECT_FALSE(ZoekPraktijkInstelling(Q("kleur"), w));
}

TEST_F(PraktijkInstellingen, ScopedReferenceIsGivenBackAlsoOnAnException)
{
    Zet({Instelling("Kleur", QStringLiteral("rood"))});
    QString w;
    try {
        // Taking the reference loads the cache. During the throw the object is destroyed before
        // the catch block is entered, so the reference is back by the time the check after the try
        // runs.
        TPraktijkInstellingenReferentie referentie;
        EXPECT_TRUE(ZoekPraktijkInstelling(Q("kleur"), w));
        throw std::runtime_error("mislukt");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(ZoekPraktijkInstelling(Q("kleur"), w)) << "the cache is dropped with the reference";
    // The one GET is the load by the reference. The lookup after the cache was dropped reports
    // false without asking the server.
    EXPECT_EQ(Aantal("GET"), 1u);
}

TEST_F(PraktijkInstellingen, FailedLoadLeavesNoCacheAndReadsGoToTheServer)
{
    Zet({Instelling("Kleur", QStringLiteral(" rood "))});
    // Just the read of the whole list fails; a read of the single key Instelling('Kleur') is still
    // answered from the store. That difference makes the fallback visible.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Instelling"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Database weg")));
    // The failed load must not raise. Afterwards a cache lookup reports false, and
    // LeesPraktijkInstelling asks the server for the one key and trims " rood " to "rood".
    LaadPraktijkInstellingen();
    QString w;
    EXPECT_FALSE(ZoekPraktijkInstelling(Q("Kleur"), w));
    EXPECT_EQ(LeesPraktijkInstelling(Q("Kleur")), Q("rood"));
    EXPECT_EQ(server.Laatste().Pad, Q("/tolmaren/Instelling('Kleur')"));
    VrijPraktijkInstellingen();
}

TEST_F(PraktijkInstellingen, ReadsWithoutCache)
{
    // The apostrophe in O'Brien is also the quote around an OData text key, so this row checks
    // that such a key still reaches its own setting.
    Zet({Instelling("Kleur", QStringLiteral(" rood ")), Instelling("Leeg", QJsonValue::Null),
         Instelling("O'Brien", QStringLiteral("x"))});
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Instelling('Kapot')"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Database weg")));
    // Shows the difference between the two readers: " rood " comes back trimmed from one and
    // unchanged from the other. Null, a missing key and a 500 reply give empty text from both,
    // without an exception.
    const struct {
        const char* sleutel;
        const char* praktijk; // trimmed
        const char* server;   // as stored
    } gevallen[] = {
        {"Kleur", "rood", " rood "}, {"Leeg", "", ""}, {"Ontbreekt", "", ""}, {"Kapot", "", ""}, {"O'Brien", "x", "x"},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(LeesPraktijkInstelling(Q(g.sleutel)), Q(g.praktijk)) << g.sleutel;
        EXPECT_EQ(LeesServerInstelling(Q(g.sleutel)), Q(g.server)) << g.sleutel;
    }
}

TEST_F(PraktijkInstellingen, SchrijfPraktijkInstellingPutsPostsOrSkips)
{
    Zet({Instelling("Kleur", QStringLiteral("rood")), Instelling("Naam", QJsonValue::Null)});
    LaadPraktijkInstellingen();
    server.WisVerzoeken();

    // The key is matched without regard to case and the value equals the cached one, so the write
    // is skipped. In the next call the key matches again but "Rood" differs from "rood", which
    // leads to a PUT.
    SchrijfPraktijkInstelling(Q("kleur"), Q("rood")); // as cached: no request
    EXPECT_EQ(server.Aantal(), 0u);

    SchrijfPraktijkInstelling(Q("Kleur"), Q("Rood")); // case counts
    EXPECT_EQ(Aantal("PUT"), 1u);
    EXPECT_EQ(Opgeslagen("Kleur"), QJsonValue(Q("Rood")));
    EXPECT_EQ(LeesPraktijkInstelling(Q("KLEUR")), Q("Rood"));

    SchrijfPraktijkInstelling(Q("Nieuw"), QString()); // empty for a missing key: nothing stored
    EXPECT_EQ(Aantal("POST"), 0u);
    EXPECT_TRUE(Opgeslagen("Nieuw").isUndefined());

    // A non-empty value for the missing key is posted, and the cache must take it over as well,
    // since the read of "nieuw" below expects "ja".
    SchrijfPraktijkInstelling(Q("Nieuw"), Q("ja"));
    EXPECT_EQ(Aantal("POST"), 1u);
    EXPECT_EQ(Opgeslagen("Nieuw"), QJsonValue(Q("ja")));
    EXPECT_EQ(LeesPraktijkInstelling(Q("nieuw")), Q("ja"));

    SchrijfPraktijkInstelling(Q("Naam"), QString()); // null on the server reads as empty: equal
    // The log was not cleared in between, so the one PUT is still that of Kleur; writing empty
    // text over null added none.
    EXPECT_EQ(Aantal("PUT"), 1u);
    VrijPraktijkInstellingen();
}

TEST_F(PraktijkInstellingen, SchrijfServerInstellingPostsEmptyAndLeavesTheCache)
{
    Zet({Instelling("Kleur", QStringLiteral("rood"))});
    LaadPraktijkInstellingen();
    // Unlike SchrijfPraktijkInstelling, this writer does create a missing key with empty text.
    SchrijfServerInstelling(Q("Nieuw"), QString());
    EXPECT_EQ(Opgeslagen("Nieuw"), QJsonValue(Q("")));
    SchrijfServerInstelling(Q("Kleur"), Q("groen"));
    EXPECT_EQ(Opgeslagen("Kleur"), QJsonValue(Q("groen")));
    EXPECT_EQ(LeesPraktijkInstelling(Q("Kleur")), Q("rood")) << "the cache is the caller's";
    server.WisVerzoeken();
    // The cache still holds "rood" here while the server holds "groen". That no PUT follows shows
    // that the comparison uses the server's value and not the cached one.
    SchrijfServerInstelling(Q("Kleur"), Q("groen"));
    EXPECT_EQ(Aantal("PUT"), 0u);
    VrijPraktijkInstellingen();
}

// A lookup that fails is no "not found": posting then would try to create a
// key that may well exist.
TEST_F(PraktijkInstellingen, WriteWithFailedLookupRaisesAndPostsNothing)
{
    Zet({Instelling("Kleur", QStringLiteral("rood"))});
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Instelling('Kleur')"),
                    TNepAntwoord::Fout(503, QStringLiteral("Fout"), QStringLiteral("Even niet bereikbaar")));
    // No cache is loaded, so both writers have to look the key up first and run into the 503.
    const std::function<void()> schrijvers[] = {
        [] { SchrijfPraktijkInstelling(QStringLiteral("Kleur"), QStringLiteral("blauw")); },
        [] { SchrijfServerInstelling(QStringLiteral("Kleur"), QStringLiteral("blauw")); },
    };
    for (const auto& schrijf : schrijvers) {
        try {
            schrijf();
            // ADD_FAILURE records the failure without normally throwing, so the loop goes on to
            // the next writer.
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            // The server's own message must survive in the exception text, not just the fact that
            // something failed.
            EXPECT_NE(std::string(e.what()).find("Even niet bereikbaar"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Aantal("POST") + Aantal("PUT"), 0u);
    EXPECT_EQ(Opgeslagen("Kleur"), QJsonValue(Q("rood")));
}

TEST_F(PraktijkInstellingen, SplitsPostcodePlaats)
{
    // A postcode is recognised as four digits, an optional space and two letters that end there.
    // So "1234abc Ergens" has a letter too many and "123 AB Kort" a digit too few, and both go to
    // the place as a whole.
    const struct {
        const char* tekst;
        const char* postcode;
        const char* plaats;
    } gevallen[] = {
        {"1234ab Amsterdam", "1234 AB", "Amsterdam"},
        {" 1234 AB,  Den Haag ", "1234 AB", "Den Haag"},
        {"1234 ab", "1234 AB", ""},
        {"B-1000 Brussel", "", "B-1000 Brussel"},
        {"Amsterdam", "", "Amsterdam"},
        {"1234abc Ergens", "", "1234abc Ergens"},
        {"123 AB Kort", "", "123 AB Kort"},
        {"", "", ""},
    };
    for (const auto& g : gevallen) {
        // Both outputs start as "oud", so a branch that forgets to set one of them fails the
        // comparison.
        QString pc = Q("oud"), plaats = Q("oud");
        SplitsPostcodePlaats(Q(g.tekst), pc, plaats);
        EXPECT_EQ(pc, Q(g.postcode)) << g.tekst;
        EXPECT_EQ(plaats, Q(g.plaats)) << g.tekst;
    }
}

TEST_F(PraktijkInstellingen, PostcodePlaatsSamen)
{
    // A recognised postcode gets its space and capitals; another one, such as "b-1000", is just
    // put in capitals. With one side empty no separating space remains.
    const struct {
        const char* postcode;
        const char* plaats;
        const char* samen;
    } gevallen[] = {
        {"1234ab", " Amsterdam ", "1234 AB Amsterdam"},
        {" 1234 AB ", "", "1234 AB"},
        {"", "Epe", "Epe"},
        {"b-1000", "Brussel", "B-1000 Brussel"},
        {"", "", ""},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(PostcodePlaatsSamen(Q(g.postcode), Q(g.plaats)), Q(g.samen)) << g.postcode;
}

// The mapping on its own, with a plain map as the stored settings.
TEST_F(PraktijkInstellingen, PracticeDataMapping)
{
    // The settings before the write, the key and value written, and the complete set of writes
    // expected from it.
    struct TGeval {
        std::map<QString, QString> opgeslagen;
        const char* sleutel;
        const char* waarde;
        std::map<QString, QString> geschreven;
    };
    // Postcode and place are stored as one text, so writing one half keeps the other: "5678cd"
    // over "1234 AB Amsterdam" gives "5678 CD Amsterdam". Without a combined text the separate Web
    // keys supply the missing half. A ReisVertrek value equal to the practice's own is stored as
    // empty; the comparison ignores case and spaces, so "dorpsstraat1" equals "Dorpsstraat 1".
    const std::vector<TGeval> gevallen = {
        {{}, "PraktijkPostcodePlaats", "1234ab Amsterdam", {{Q("PraktijkPostcodePlaats"), Q("1234 AB Amsterdam")}}},
        {{}, "PraktijkPostcodePlaats", "B-1000 Brussel", {{Q("PraktijkPostcodePlaats"), Q("B-1000 Brussel")}}},
        {{{Q("PraktijkPostcodePlaats"), Q("Zwolle")}}, "PraktijkPlaats", " Epe ", {{Q("PraktijkPostcodePlaats"), Q("Epe")}}},
        {{{Q("PraktijkPostcodePlaats"), Q("1234 AB Amsterdam")}}, "WebPostcode", "5678cd",
         {{Q("PraktijkPostcodePlaats"), Q("5678 CD Amsterdam")}}},
        {{{Q("WebPostcode"), Q("1234ab")}, {Q("WebPlaats"), Q("Epe")}}, "PraktijkPlaats", "Heerde",
         {{Q("PraktijkPostcodePlaats"), Q("1234 AB Heerde")}}},
        {{}, "WebStraat", "Dorpsstraat 1", {{Q("PraktijkAdres"), Q("Dorpsstraat 1")}}},
        {{}, "agbcode", "123", {{Q("PraktijkAgbCode"), Q("123")}}},
        {{{Q("PraktijkPostcodePlaats"), Q("1234 AB Amsterdam")}}, "ReisVertrekPostcode", "1234ab",
         {{Q("ReisVertrekPostcode"), Q("")}}},
        {{{Q("PraktijkPostcodePlaats"), Q("1234 AB Amsterdam")}}, "ReisVertrekPostcode", "5678 CD",
         {{Q("ReisVertrekPostcode"), Q("5678 CD")}}},
        {{{Q("WebStraat"), Q("Dorpsstraat 1")}}, "ReisVertrekAdres", "dorpsstraat1", {{Q("ReisVertrekAdres"), Q("")}}},
        {{}, "PraktijkNaam", " Voet ", {{Q("PraktijkNaam"), Q("Voet")}}},
    };
    for (const TGeval& g : gevallen) {
        std::map<QString, QString> geschreven;
        // This lookup is case-sensitive, unlike the cache, so the mapping has to ask for keys in
        // their stored spelling.
        const TInstellingLezer lezer = [&](const QString& s) {
            auto it = g.opgeslagen.find(s);
            return it == g.opgeslagen.end() ? QString() : it->second;
        };
        SchrijfPraktijkGegeven(Q(g.sleutel), Q(g.waarde), lezer,
                               [&](const QString& s, const QString& w) { geschreven[s] = w; });
        // Comparing whole maps also catches a write to a key that should have stayed untouched.
        EXPECT_EQ(geschreven, g.geschreven) << g.sleutel << " = " << g.waarde;
    }

    // The combined text is present but empty, which must count as absent: the read joins
    // WebPostcode and WebPlaats into "1234 AB Epe".
    const std::map<QString, QString> opgeslagen = {
        {Q("PraktijkPostcodePlaats"), Q("")}, {Q("WebPostcode"), Q("1234ab")}, {Q("WebPlaats"), Q("Epe")},
        {Q("WebStraat"), Q(" Dorpsstraat 1 ")}, {Q("ReisVertrekPlaats"), Q("Heerde")},
    };
    const TInstellingLezer lezer = [&](const QString& s) {
        auto it = opgeslagen.find(s);
        return it == opgeslagen.end() ? QString() : it->second;
    };
    // ReisVertrekPostcode is not stored and takes the practice's postcode, while ReisVertrekPlaats
    // has its own value "Heerde" and keeps it.
    const struct {
        const char* sleutel;
        const char* waarde;
    } lezen[] = {
        {"PraktijkPostcodePlaats", "1234 AB Epe"}, {"PraktijkPostcode", "1234 AB"}, {"WebPlaats", "Epe"},
        {"ReisVertrekAdres", "Dorpsstraat 1"},     {"ReisVertrekPostcode", "1234 AB"}, {"ReisVertrekPlaats", "Heerde"},
    };
    for (const auto& g : lezen)
        EXPECT_EQ(LeesPraktijkGegeven(Q(g.sleutel), lezer), Q(g.waarde)) << g.sleutel;
    EXPECT_TRUE(IsPraktijkGegeven(Q("reisvertrekplaats")));
    EXPECT_FALSE(IsPraktijkGegeven(Q("PraktijkNaam")));
}

TEST_F(PraktijkInstellingen, SchrijfPraktijkStoresUnderTheStoredKey)
{
    Zet({Instelling("PraktijkAdres", QStringLiteral("")), Instelling("WebStraat", QStringLiteral("Oud 1")),
         Instelling("PraktijkPostcodePlaats", QStringLiteral("1234 AB Amsterdam"))});
    LaadPraktijkInstellingen();
    // The write is redirected to PraktijkAdres and trimmed. WebStraat keeps its old text, which no
    // longer matters for reading because PraktijkAdres is now filled.
    EXPECT_TRUE(SchrijfPraktijk(Q("WebStraat"), Q(" Nieuw 2 ")));
    EXPECT_EQ(Opgeslagen("PraktijkAdres"), QJsonValue(Q("Nieuw 2")));
    EXPECT_EQ(Opgeslagen("WebStraat"), QJsonValue(Q("Oud 1")));
    EXPECT_TRUE(SchrijfPraktijk(Q("PraktijkPlaats"), Q("Epe")));
    EXPECT_EQ(Opgeslagen("PraktijkPostcodePlaats"), QJsonValue(Q("1234 AB Epe")));
    EXPECT_EQ(MetPraktijkTerugval(Q("PraktijkPlaats"), QString()), Q("Epe"));
    server.WisVerzoeken();
    // False tells the caller that the key is not a practice-data key and that nothing was written;
    // the request count confirms it.
    EXPECT_FALSE(SchrijfPraktijk(Q("PraktijkNaam"), Q("Voet")));
    EXPECT_EQ(server.Aantal(), 0u);
    VrijPraktijkInstellingen();
}

// Writing a postcode rewrites the combined text: when the current place
// cannot be read, storing the postcode alone would lose it.
TEST_F(PraktijkInstellingen, SchrijfPraktijkDoesNotBuildOnAFailedRead)
{
    Zet({Instelling("PraktijkPostcodePlaats", QStringLiteral("1234 AB Amsterdam"))});
    // Only the first read fails, as with a short outage.
    int gelezen = 0;
    // The counter is captured by reference, so setting it back to 0 further on makes the next read
    // fail once more. The route answers with fixed JSON; the store is checked separately.
    server.Route(QStringLiteral("GET"), QStringLiteral("Instelling('PraktijkPostcodePlaats')"),
                 [&gelezen](const TOpgenomenVerzoek&) {
                     if (gelezen++ == 0)
                         return TNepAntwoord::Fout(503, QStringLiteral("Fout"), QStringLiteral("Even niet bereikbaar"));
                     return TNepAntwoord::Json(200, R"({"Sleutel":"PraktijkPostcodePlaats","Waarde":"1234 AB Amsterdam"})");
                 });
    // No cache is loaded, so the write must first read the combined text from the server. That
    // read fails, and the error has to reach the caller before anything is sent.
    EXPECT_THROW(SchrijfPraktijk(Q("PraktijkPostcode"), Q("5678CD")), std::exception);
    EXPECT_EQ(Opgeslagen("PraktijkPostcodePlaats"), QJsonValue(Q("1234 AB Amsterdam")));
    EXPECT_EQ(Aantal("PUT") + Aantal("POST"), 0u);
    // Reading again works; a failed read still gives the empty default.
    EXPECT_EQ(MetPraktijkTerugval(Q("PraktijkPostcode"), Q("x")), Q("1234 AB"));
    // For a read the same outage is no error: the result is empty text, not the caller's "x".
    gelezen = 0;
    EXPECT_EQ(MetPraktijkTerugval(Q("PraktijkPostcode"), Q("x")), QString());
}

} // namespace
