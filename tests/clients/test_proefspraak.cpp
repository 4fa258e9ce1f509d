// Dictation on the sample practice: a recording is answered after a wait
// that holds up no other request, and a processed proposal lands on the
// client's chart.

#include "KlantenOmgeving.h"
#include "../support/Wachten.h"
#include "ProefPraktijk.h"
#include "uSpraakClient.h"

#include <QElapsedTimer>
#include <future>

using namespace Qt::StringLiterals;

namespace {

class ProefSpraakTest : public KlantenTest {
protected:
    void SetUp() override
    {
        KlantenTest::SetUp();
        TProefGegevens g = ProefGegevens();
        g.Administratie = TClientSession::Instance().Administratie();
        praktijk = std::make_unique<TProefPraktijk>(server, g);
        ASSERT_TRUE(TClientSession::Instance().Login(u"admin"_s, u"Proef-admin-1"_s));
    }
    std::vector<QJsonObject> MarkeringenOp(int kaart) const
    {
        std::vector<QJsonObject> uit;
        for (const QJsonObject& m : server.Entiteiten(u"VoetMarkering"_s))
            if (m.value(u"Voetenkaart@xdata.ref").toString() == QStringLiteral("Voetenkaart(%1)").arg(kaart))
                uit.push_back(m);
        return uit;
    }
    std::unique_ptr<TProefPraktijk> praktijk;
};

TEST_F(ProefSpraakTest, ARecordingIsHeardWhileOtherRequestsGoOn)
{
    QElapsedTimer klok;
    klok.start();
    // The hearing ends when the test says so, however long the other request takes.
    server.SluitSluis(u"spraak/Transcribeer"_s);
    auto gehoord = std::async(std::launch::async, [] {
        return SpraakTranscribeer(500, 7001, QByteArray(3200, '\0'), u"audio/wav"_s, 1);
    });
    ASSERT_TRUE(KvlWachtTot([this] { return Aantal(u"POST"_s, u"spraak/Transcribeer"_s) == 1; }));
    TClientSession::Instance().GetServiceJson(u"klantbeheer/Spiekbriefje?KlantId=500"_s, KvlWachtLimietMs);
    // Answered while the recording is still being "heard".
    EXPECT_EQ(gehoord.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    server.OpenSluis(u"spraak/Transcribeer"_s);
    const TSpraakVoorstelInfo v = gehoord.get();
    EXPECT_GE(klok.elapsed(), 1400);

    ASSERT_EQ(v.Markeringen.size(), 3u);
    EXPECT_EQ(v.Markeringen[0].Actie, u"bijwerken"_s);
    EXPECT_EQ(v.Markeringen[0].MarkeringId, 7102); // the heel's callus of today's chart
    EXPECT_EQ(v.Markeringen[1].Actie, u"nieuw"_s);
    EXPECT_FALSE(v.Markeringen[2].Zeker);
    EXPECT_FALSE(v.Onduidelijk.isEmpty());

    // Processed without the unsure one: one new marker, one changed.
    const size_t voor = MarkeringenOp(7001).size();
    int kaart = 0;
    const QString melding = SpraakVerwerk(v.NotitieId, 7001, v.Verslag, {v.Markeringen[2].Index}, kaart);
    EXPECT_EQ(kaart, 7001);
    EXPECT_TRUE(melding.startsWith(u"Verwerkt: 1 nieuwe en 1 bijgewerkte"_s)) << melding.toStdString();
    EXPECT_EQ(MarkeringenOp(7001).size(), voor + 1);
    EXPECT_EQ(server.Entiteit(u"VoetMarkering"_s, 7102).value(u"Notitie").toString(), v.Markeringen[0].Notitie);
    // A proposal is processed once.
    EXPECT_THROW(SpraakVerwerk(v.NotitieId, 7001, v.Verslag, {}, kaart), std::exception);
}

TEST_F(ProefSpraakTest, ATypedTextIsWorkedOutByItsWords)
{
    const TSpraakVoorstelInfo v = SpraakAnalyseerTekst(501, 0, u"Wrat onder de bal weggehaald."_s);
    EXPECT_EQ(v.Transcriptie, u"Wrat onder de bal weggehaald."_s);
    ASSERT_EQ(v.Markeringen.size(), 1u);
    EXPECT_EQ(v.Markeringen[0].CategorieNaam, u"Wrat"_s);
    EXPECT_TRUE(v.Markeringen[0].Zeker);
    SpraakVerwerp(v.NotitieId);
    int kaart = 0;
    EXPECT_THROW(SpraakVerwerk(v.NotitieId, 0, QString(), {}, kaart), std::exception);
}

// The example of the typing dialog's hint gives what it says.
TEST_F(ProefSpraakTest, TheHintsExampleGivesItsTwoPlaces)
{
    const TSpraakVoorstelInfo v =
        SpraakAnalyseerTekst(501, 0, u"likdoorn onder de grote teen rechts, kloven bij de hiel links"_s);
    ASSERT_EQ(v.Markeringen.size(), 2u);
    EXPECT_EQ(v.Markeringen[0].Plek() + u": "_s + v.Markeringen[0].Soort(), u"Rechtervoet - Grote teen: Likdoorn"_s);
    EXPECT_EQ(v.Markeringen[1].Plek() + u": "_s + v.Markeringen[1].Soort(), u"Linkervoet - Hiel: Kloven"_s);
    EXPECT_TRUE(v.Markeringen[0].Zeker && v.Markeringen[1].Zeker);
    EXPECT_EQ(v.Onduidelijk, QString());
    SpraakVerwerp(v.NotitieId);
}

} // namespace
