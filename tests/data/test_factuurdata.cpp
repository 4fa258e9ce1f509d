// Invoice data access against the fake server.

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFactuurData.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FactuurData : public ::testing::Test {
protected:
    void SetUp() override
    {
        MaakSessieOp(server.BasisUrl(), map.path());
    }
    void TearDown() override
    {
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    QString Filter() const
    {
        const auto verzoeken = server.Verzoeken();
        for (const auto& [k, w] : verzoeken.back().Query)
            if (k == QStringLiteral("$filter"))
                return w;
        return {};
    }
    QTemporaryDir map;
    TNepServer server;
};

TEST_F(FactuurData, ZoekKlantenMapsFullNameAndPlaceInServerOrder)
{
    QJsonObject a{{QStringLiteral("Id"), 1}, {QStringLiteral("Voornaam"), QStringLiteral("Jan")},
                  {QStringLiteral("Tussenvoegsel"), QStringLiteral("van den")}, {QStringLiteral("Achternaam"), QStringLiteral("Berg")},
                  {QStringLiteral("Plaats"), QStringLiteral("Epe")}};
    QJsonObject b{{QStringLiteral("Id"), 3}, {QStringLiteral("Voornaam"), QStringLiteral("Ans")},
                  {QStringLiteral("Achternaam"), QStringLiteral("Bos")}};
    server.ZetEntiteiten(QStringLiteral("Klant"), {a, b});
    const auto hits = TFactuurData::ZoekKlanten(QStringLiteral(" d'Berg "));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Id, 1);
    EXPECT_EQ(hits[0].Naam, QStringLiteral("Jan van den Berg"));
    EXPECT_EQ(hits[0].Plaats, QStringLiteral("Epe"));
    EXPECT_EQ(hits[1].Naam, QStringLiteral("Ans Bos"));
    EXPECT_TRUE(Filter().contains(QStringLiteral("contains(Achternaam,'d''Berg')"))) << Filter().toStdString();
}

TEST_F(FactuurData, ZoekKlantenRaisesServerMessage)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Klant"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Database niet bereikbaar")));
    try {
        TFactuurData::ZoekKlanten(QStringLiteral("x"));
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Database niet bereikbaar"), std::string::npos);
    }
}

} // namespace
