// The speech calls against the fake server: the bytes of both posts, the
// lenient reading of their reply, and the typed process and discard calls.

#include "KlantenOmgeving.h"
#include "uFout.h"
#include "uSpraakClient.h"

namespace {

// Shared ground for the speech tests: each one starts from a logged-in session, makes its calls
// against the fake server, and then looks at the returned value, the recorded request or the
// raised text.
class SpraakClientTest : public KlantenTest {
protected:
    // GoogleTest calls just the most derived SetUp, so the base version has to be called
    // explicitly, and before the login.
    void SetUp() override
    {
        KlantenTest::SetUp();
        LogIn(QStringLiteral("admin"));
    }
    // The message of what the call raised; empty when it raised nothing.
    template <class F>
    static QString Fout(F f)
    {
        // Turns an exception into a text, so a test can compare the message with EXPECT_EQ.
        // Something not derived from std::exception passes through and fails the test.
        try {
            f();
        } catch (const std::exception& e) {
            return FoutTekst(e);
        }
        return {};
    }
};

TEST_F(SpraakClientTest, TranscribeerPostsTheRecordingCompactInMemberOrder)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer"),
                    TNepAntwoord::Json(200, R"({"NotitieId":3})"));
    // The length 5 is given explicitly because the last byte is zero; without it QByteArray would
    // stop there and take four bytes. The first three bytes become "AQID", the remaining ff 00
    // becomes "/wA=", so both the padding and the "/" of the standard alphabet are covered.
    const TSpraakVoorstelInfo v =
        SpraakTranscribeer(5, 7001, QByteArray("\x01\x02\x03\xff\x00", 5), QStringLiteral("audio/wav"), 12);
    EXPECT_EQ(v.NotitieId, 3);
    // ASSERT rather than EXPECT: front() on an empty list is undefined, so the test must stop here
    // when no post arrived.
    ASSERT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer")), 1u);
    const TOpgenomenVerzoek r = Naar(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer")).front();
    // Compares the raw bytes, not parsed JSON, because a QJsonObject sorts its keys and would hide
    // a change in member order or spacing.
    EXPECT_EQ(r.Inhoud, QByteArray(R"({"KlantId":5,"VoetenkaartId":7001,"AudioBase64":"AQID/wA=",)"
                                   R"("MimeType":"audio/wav","DuurSeconden":12})"));
    EXPECT_TRUE(r.Kop(QStringLiteral("Content-Type")).startsWith(QStringLiteral("application/json")));

    // No recording: an empty text, no chart: 0.
    server.WisVerzoeken();
    // The reply set at the start still serves this call; just the recorded requests were cleared.
    SpraakTranscribeer(5, 0, QByteArray(), QStringLiteral("audio/wav"), 0);
    EXPECT_EQ(server.Laatste().Inhoud, QByteArray(R"({"KlantId":5,"VoetenkaartId":0,"AudioBase64":"",)"
                                                  R"("MimeType":"audio/wav","DuurSeconden":0})"));
}

TEST_F(SpraakClientTest, AnalyseerTekstEscapesEverythingOutsidePlainAscii)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/AnalyseerTekst"),
                    TNepAntwoord::Json(200, R"({"NotitieId":4})"));
    // The input holds UTF-8 bytes: c3 a9 is U+00E9 and e2 80 93 is U+2013.
    SpraakAnalyseerTekst(5, 7001, U8("Eelt op de hiel, \"caf\xc3\xa9\"\nklaar\t\xe2\x80\x93 ok"));
    const TOpgenomenVerzoek r = server.Laatste();
    EXPECT_EQ(Onder(r), QStringLiteral("spraak/AnalyseerTekst"));
    EXPECT_EQ(r.Inhoud, QByteArray(R"({"KlantId":5,"VoetenkaartId":7001,)"
                                   R"("Tekst":"Eelt op de hiel, \"caf\u00E9\"\u000Aklaar\u0009\u2013 ok"})"));
}

// A complete proposal as the service sends it; the markers as a string.
const char* const kVoorstel =
    R"({"NotitieId":12,"VoetenkaartId":7001,"Transcriptie":"Eelt onder de hiel","Verslag":"Eelt verwijderd.",)"
    R"("Samenvatting":"Eelt","Onduidelijk":"welke teen?","Dienst":"Proefdienst",)"
    R"("MarkeringenJson":"[{\"index\":2,\"actie\":\"bijwerken\",\"markering_id\":7102,\"voet\":\"rechts\",)"
    R"(\"zone\":\"hiel\",\"zone_naam\":\"Hiel\",\"relx\":0.5,\"rely\":0.88,\"categorie_id\":202,)"
    R"(\"categorie_naam\":\"Eelt\",\"kleur\":\"#FFAA00\",\"symbool\":\"cirkel\",\"notitie\":\"dik\",\"zeker\":true},)"
    R"({\"index\":5,\"voet\":\"links\",\"relx\":\"0.4\",\"zeker\":false}]"})";

TEST_F(SpraakClientTest, ReadsTheProposalWithOrWithoutTheValueWrapper)
{
    // The second form puts the same proposal inside {"value":...}, so one set of expectations
    // holds for both. The first 20 characters in the trace are enough to tell which form failed.
    for (const QString& antwoord : {QString::fromUtf8(kVoorstel),
                                    QStringLiteral("{\"value\":") + QString::fromUtf8(kVoorstel) + u'}'}) {
        SCOPED_TRACE(antwoord.left(20).toStdString());
        const TSpraakVoorstelInfo v = LeesSpraakVoorstel(antwoord);
        EXPECT_EQ(v.NotitieId, 12);
        EXPECT_EQ(v.VoetenkaartId, 7001);
        EXPECT_EQ(v.Transcriptie, QStringLiteral("Eelt onder de hiel"));
        EXPECT_EQ(v.Verslag, QStringLiteral("Eelt verwijderd."));
        EXPECT_EQ(v.Samenvatting, QStringLiteral("Eelt"));
        EXPECT_EQ(v.Onduidelijk, QStringLiteral("welke teen?"));
        EXPECT_EQ(v.Dienst, QStringLiteral("Proefdienst"));
        // Stops the test before the indexing below can run past the end.
        ASSERT_EQ(v.Markeringen.size(), 2u);
        const TSpraakMarkering& a = v.Markeringen[0];
        // The index is read from the JSON and is not the position in the list: the first marker
        // has 2, the second 5.
        EXPECT_EQ(a.Index, 2);
        EXPECT_EQ(a.Actie, QStringLiteral("bijwerken"));
        EXPECT_EQ(a.MarkeringId, 7102);
        EXPECT_EQ(a.Voet, QStringLiteral("rechts"));
        EXPECT_EQ(a.Zone, QStringLiteral("hiel"));
        EXPECT_EQ(a.ZoneNaam, QStringLiteral("Hiel"));
        EXPECT_DOUBLE_EQ(a.RelX, 0.5);
        EXPECT_DOUBLE_EQ(a.RelY, 0.88);
        EXPECT_EQ(a.CategorieId, 202);
        EXPECT_EQ(a.CategorieNaam, QStringLiteral("Eelt"));
        EXPECT_EQ(a.Kleur, QStringLiteral("#FFAA00"));
        EXPECT_EQ(a.Symbool, QStringLiteral("cirkel"));
        EXPECT_EQ(a.Notitie, QStringLiteral("dik"));
        EXPECT_TRUE(a.Zeker);
        // This marker leaves out most members: a missing text reads as empty and a missing number
        // as 0, without an error.
        const TSpraakMarkering& b = v.Markeringen[1];
        EXPECT_EQ(b.Index, 5);
        EXPECT_EQ(b.Actie, QString());
        EXPECT_EQ(b.MarkeringId, 0);
        EXPECT_DOUBLE_EQ(b.RelX, 0.0); // a number sent as text is no number
        EXPECT_FALSE(b.Zeker);
    }
}

TEST_F(SpraakClientTest, ReadsEachMemberKindLeniently)
{
    struct Geval {
        const char* antwoord;
        int notitieId;
        const char* transcriptie;
        size_t markeringen;
        bool zeker; // of the first marker, when there is one
    };
    // NotitieId accepts digits sent as text ("12" gives 12), unlike relx above, and falls back to
    // 0 for null, true or "twaalf". Transcriptie takes a number or boolean as its text. The
    // markers may come as an array or as a string holding one; anything else gives an empty list,
    // and array items that are no object are dropped. Zeker becomes false just for a JSON false:
    // missing, null and "nee" all read as true.
    const Geval gevallen[] = {
        {R"({"NotitieId":"12","Transcriptie":12})", 12, "12", 0, true},
        {R"({"NotitieId":null,"Transcriptie":null})", 0, "", 0, true},
        {R"({"NotitieId":"twaalf","Transcriptie":true})", 0, "true", 0, true},
        {R"({"NotitieId":true})", 0, "", 0, true},
        // "value" that is no object: the members are the reply's own
        {R"({"value":5,"NotitieId":3})", 3, "", 0, true},
        {R"({"MarkeringenJson":""})", 0, "", 0, true},
        {R"({"MarkeringenJson":null})", 0, "", 0, true},
        {R"({"MarkeringenJson":"{\"index\":1}"})", 0, "", 0, true},
        {R"({"MarkeringenJson":{"index":1}})", 0, "", 0, true},
        {R"({"MarkeringenJson":"geen json"})", 0, "", 0, true},
        {R"({"MarkeringenJson":[{"index":1}]})", 0, "", 1, true},
        {R"({"MarkeringenJson":[1,"x",{"index":1,"zeker":"nee"}]})", 0, "", 1, true},
        {R"({"MarkeringenJson":"[{\"index\":1,\"zeker\":null}]"})", 0, "", 1, true},
        {R"({"MarkeringenJson":"[{\"index\":1,\"zeker\":false}]"})", 0, "", 1, false},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.antwoord);
        const TSpraakVoorstelInfo v = LeesSpraakVoorstel(QString::fromUtf8(g.antwoord));
        EXPECT_EQ(v.NotitieId, g.notitieId);
        EXPECT_EQ(v.Transcriptie, QString::fromUtf8(g.transcriptie));
        ASSERT_EQ(v.Markeringen.size(), g.markeringen);
        // Rows without markers carry an unused true in the last column. In the others the first
        // marker kept has index 1, also where 1 and "x" came before it.
        if (g.markeringen > 0) {
            EXPECT_EQ(v.Markeringen[0].Index, 1);
            EXPECT_EQ(v.Markeringen[0].Zeker, g.zeker);
        }
    }
}

TEST_F(SpraakClientTest, PlaceAndKindOfAMarker)
{
    struct Geval {
        const char* voet;
        const char* zoneNaam;
        const char* categorie;
        const char* plek;
        const char* soort;
    };
    // The dash appears just when there is a zone name, and an empty category gives the prompt text
    // instead of a blank.
    const Geval gevallen[] = {
        {"links", "Hiel", "Eelt", "Linkervoet - Hiel", "Eelt"},
        {"rechts", "", "", "Rechtervoet", "(categorie kiezen na verwerken)"},
        {"Links", "", "Wrat", "Rechtervoet", "Wrat"}, // only exactly "links" is the left foot
        {"", "Teen 2", "", "Rechtervoet - Teen 2", "(categorie kiezen na verwerken)"},
    };
    for (const Geval& g : gevallen) {
        TSpraakMarkering m;
        m.Voet = QString::fromUtf8(g.voet);
        m.ZoneNaam = QString::fromUtf8(g.zoneNaam);
        m.CategorieNaam = QString::fromUtf8(g.categorie);
        EXPECT_EQ(m.Plek(), QString::fromUtf8(g.plek));
        EXPECT_EQ(m.Soort(), QString::fromUtf8(g.soort));
    }
}

TEST_F(SpraakClientTest, AReplyThatIsNoObjectOrAFailedPostRaises)
{
    // All four bodies arrive with status 200, so it is the content that raises. "[1,2]" and
    // "\"tekst\"" are valid JSON but no object.
    const QString onverwacht = QStringLiteral("Onverwacht antwoord van de server.");
    for (const char* antwoord : {"[1,2]", "geen json", "", "\"tekst\""}) {
        SCOPED_TRACE(antwoord);
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/AnalyseerTekst"),
                        TNepAntwoord::Tekst(200, QByteArray(antwoord)));
        EXPECT_EQ(Fout([] { SpraakAnalyseerTekst(5, 0, QStringLiteral("x")); }), onverwacht);
    }
    Faal(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer"), QStringLiteral("Spraakdienst is bezet"));
    // Here the server's message comes through bare, unlike the typed process call, which wraps it
    // in request details.
    EXPECT_EQ(Fout([] { SpraakTranscribeer(5, 0, QByteArray("a"), QStringLiteral("audio/wav"), 1); }),
              QStringLiteral("Spraakdienst is bezet"));
    // The count is per path, so the posts of the loop above do not add to it.
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer")), 1u); // not retried
}

TEST_F(SpraakClientTest, VerwerkSendsTheSkippedIndexesJoined)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"),
                    TNepAntwoord::Json(200, R"({"VoetenkaartId":7009,"BehandelingId":31,"Nieuw":1,"Bijgewerkt":1,)"
                                            R"("Melding":"1 nieuwe en 1 bijgewerkte markering."})"));
    struct Geval {
        std::vector<int> overslaan;
        const char* verzonden;
    };
    // The indexes keep the order given: {5, 2, 11} is sent as "5,2,11", not sorted. An empty list
    // still sends the member, as an empty text.
    const Geval gevallen[] = {{{2, 5}, "2,5"}, {{}, ""}, {{7}, "7"}, {{5, 2, 11}, "5,2,11"}};
    for (const Geval& g : gevallen) {
        server.WisVerzoeken();
        // Starts at -1 on each pass, so 7009 proves the call wrote it, and wrote the chart from
        // the reply rather than the 7001 that was sent.
        int kaart = -1;
        const QString melding = SpraakVerwerk(12, 7001, QStringLiteral("Eelt verwijderd."), g.overslaan, kaart);
        EXPECT_EQ(melding, QStringLiteral("1 nieuwe en 1 bijgewerkte markering."));
        EXPECT_EQ(kaart, 7009);
        const QJsonObject b = LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"));
        // Compared as parsed objects, so member order does not count here. The temporary string
        // lives until the whole expression ends, which keeps the c_str() pointer valid while J
        // reads it.
        EXPECT_EQ(b, J((std::string(R"({"NotitieId":12,"VoetenkaartId":7001,"Verslag":"Eelt verwijderd.","Overslaan":")") +
                        g.verzonden + "\"}").c_str()));
    }
}

TEST_F(SpraakClientTest, VerwerkRaisesWhenNothingWasProcessed)
{
    Faal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"), QStringLiteral("Notitie niet gevonden"));
    int kaart = 0;
    // The typed call's refusal as the entity client words it.
    EXPECT_EQ(Fout([&] { SpraakVerwerk(12, 7001, QString(), {}, kaart); }),
              QStringLiteral("XData server request error.\r\nUri: ") + server.BasisUrl() +
                  QStringLiteral("/spraak/Verwerk\r\nStatus code: 500\r\nError Code: fout\r\nNotitie niet gevonden"));
    // An empty answer is no result: never shown as processed.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"), TNepAntwoord::Leeg(204));
    // Status 204 counts as success, so this text comes from the client itself, which found no
    // result to read.
    EXPECT_EQ(Fout([&] { SpraakVerwerk(12, 7001, QString(), {}, kaart); }),
              QStringLiteral("Onverwacht antwoord van de server."));
}

TEST_F(SpraakClientTest, VerwerpSwallowsEveryError)
{
    Faal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp"), QStringLiteral("kapot"));
    EXPECT_EQ(Fout([] { SpraakVerwerp(12); }), QString());
    // Shows that the request really went out, so the silence above is a swallowed failure and not
    // a call that did nothing.
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp")), J(R"({"NotitieId":12})"));
    // Nor does an unreachable server get through.
    TClientSession::Instance().StelServerIn(QStringLiteral("http://127.0.0.1:1/tolmaren"),
                                            TClientSession::Instance().Administratie());
    // Comes last because the session now points away from the fake server, which the checks above
    // still needed.
    EXPECT_EQ(Fout([] { SpraakVerwerp(12); }), QString());
}

} // namespace
