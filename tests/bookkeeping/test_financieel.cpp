// The financial reports on the fake server: the tabs filled from the
// balances, the check box without a request, the ledger card and its
// double-click rules, and a failed load.

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxBoekhouding.h"
#include "uKlok.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QJsonObject J(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QString U8(const char* s)
{
    return QString::fromUtf8(s);
}

class Financieel : public ::testing::Test {
protected:
    void SetUp() override
    {
        MaakSessieOp(server.BasisUrl(), map.path());
        vorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            dialogen << d.tekst;
            return KvlDialoogAntwoord{true, {}};
        });
        server.ZetEntiteiten(QStringLiteral("Grootboekrekening"),
                             {J(R"J({"Id":10,"Nummer":"1000","Naam":"Kas","Soort":"rsActiva"})J"),
                              J(R"J({"Id":16,"Nummer":"1600","Naam":"Crediteuren","Soort":"rsPassiva"})J"),
                              J(R"J({"Id":80,"Nummer":"8000","Naam":"Omzet","Soort":"rsOmzet"})J")});
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("grootboek/Saldi"),
                        TNepAntwoord::Json(200, R"J({"value":[
            {"RekeningId":10,"Nummer":"1000","Naam":"Kas","Soort":"activa","BeginSaldo":0,"Debet":1000,"Credit":0,"EindSaldo":1000},
            {"RekeningId":11,"Nummer":"1100","Naam":"Bank","Soort":"activa","BeginSaldo":0,"Debet":0,"Credit":0,"EindSaldo":0},
            {"RekeningId":16,"Nummer":"1600","Naam":"Crediteuren","Soort":"passiva","BeginSaldo":0,"Debet":0,"Credit":400,"EindSaldo":-400},
            {"RekeningId":80,"Nummer":"8000","Naam":"Omzet","Soort":"omzet","BeginSaldo":0,"Debet":0,"Credit":900,"EindSaldo":-900},
            {"RekeningId":40,"Nummer":"4100","Naam":"Huur","Soort":"kosten","BeginSaldo":0,"Debet":300,"Credit":0,"EindSaldo":300}]})J"));
        server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/Mutaties"), [](const TOpgenomenVerzoek& v) {
            const QByteArray id = v.QueryWaarde(QStringLiteral("RekeningId")).toUtf8();
            return TNepAntwoord::Json(200, R"J({"value":[{"JournaalpostId":7,"Datum":"2027-01-04T00:00:00",)J"
                                           R"J("Boekstuk":"K)J" + id + R"J(","Omschrijving":"Storting","Bron":"memoriaal",)J"
                                           R"J("Debet":0,"Credit":75,"Saldo":-75}]})J");
        });
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        scherm = std::make_unique<TFmxFinancieel>(nullptr, &vorm, &vorm);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void TearDown() override
    {
        scherm.reset();
        KvlZetDialoogHaak(vorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    QStringList Kolom(TKvlGrid* g, int kolom) const
    {
        QStringList r;
        for (int i = 0; i < g->Model()->rowCount(); ++i)
            r << g->Model()->Waarden(i).value(kolom);
        return r;
    }
    void DubbelKlik(TKvlGrid* g, int id)
    {
        const int r = g->ProxyRijVan(id);
        ASSERT_GE(r, 0) << id;
        const QRect vak = g->Grid()->visualRect(g->Proxy()->index(r, 1));
        QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, vak.center());
        QTest::mouseDClick(g->Grid()->viewport(), Qt::LeftButton, {}, vak.center());
    }

    TVasteKlok klok{QDateTime(QDate(2027, 4, 9), QTime(11, 0))};
    TNepServer server;
    QTemporaryDir map;
    QWidget vorm;
    std::unique_ptr<TFmxFinancieel> scherm;
    KvlDialoogHaak vorigeHaak;
    QStringList dialogen;
};

TEST_F(Financieel, TabsFromTheBalancesAndTheCheckBoxWithoutRequest)
{
    scherm->Laad();
    const auto v = server.Laatste();
    EXPECT_TRUE(v.Pad.endsWith(QStringLiteral("grootboek/Mutaties")));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("RekeningId")), QStringLiteral("10"));
    EXPECT_EQ(Kolom(scherm->GBalans(), 1),
              (QStringList{QStringLiteral("ACTIVA (BEZITTINGEN)"), QStringLiteral("Kas"), QStringLiteral("Totaal activa"),
                           QString(), QStringLiteral("PASSIVA (EIGEN VERMOGEN EN SCHULDEN)"),
                           QStringLiteral("Crediteuren"), QStringLiteral("Resultaat (winst/verlies t/m einddatum)"),
                           QStringLiteral("Totaal passiva")}));
    EXPECT_EQ(Kolom(scherm->GBalans(), 2).last(), U8("€ 1.000,00"));
    EXPECT_EQ(scherm->GBalans()->InfoLabel()->text(),
              QStringLiteral("Balans per 31-12-2027. Dubbelklik op een rekening = grootboekkaart."));
    EXPECT_EQ(Kolom(scherm->GWV(), 2).last(), U8("€ 600,00"));
    // Trial balance: Bank has nothing and stays out; credit balances on the right.
    EXPECT_EQ(Kolom(scherm->GProef(), 0), (QStringList{QStringLiteral("1000"), QStringLiteral("1600"),
                                                        QStringLiteral("8000"), QStringLiteral("4100")}));
    EXPECT_EQ(Kolom(scherm->GProef(), 7), (QStringList{QString(), U8("€ 400,00"), U8("€ 900,00"), QString()}));
    EXPECT_EQ(Kolom(scherm->GKaart(), 1), QStringList{QStringLiteral("K10")});
    EXPECT_EQ(Kolom(scherm->GKaart(), 5), QStringList{U8("€ 75,00")});

    const size_t voor = server.Aantal();
    QTest::mouseClick(scherm->VkNul(), Qt::LeftButton, {}, QPoint(5, scherm->VkNul()->height() / 2));
    EXPECT_TRUE(scherm->VkNul()->isChecked());
    EXPECT_TRUE(Kolom(scherm->GBalans(), 1).contains(QStringLiteral("Bank")));
    EXPECT_TRUE(Kolom(scherm->GProef(), 1).contains(QStringLiteral("Bank")));
    EXPECT_EQ(server.Aantal(), voor);
    EXPECT_TRUE(dialogen.isEmpty());
}

TEST_F(Financieel, DoubleClickOpensTheCardOnlyForAccounts)
{
    scherm->Laad();
    DubbelKlik(scherm->GBalans(), 900000002); // a total
    DubbelKlik(scherm->GBalans(), -1);        // the result
    EXPECT_EQ(scherm->Tabs()->currentIndex(), 0);
    DubbelKlik(scherm->GBalans(), 16);
    EXPECT_EQ(scherm->Tabs()->currentIndex(), 3);
    EXPECT_EQ(scherm->CbRekening()->currentText(), QStringLiteral("1600  Crediteuren"));
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("RekeningId")), QStringLiteral("16"));
    EXPECT_EQ(Kolom(scherm->GKaart(), 1), QStringList{QStringLiteral("K16")});
    // A reload starts the card at the first account again.
    scherm->Laad();
    EXPECT_EQ(scherm->CbRekening()->currentIndex(), 0);
}

TEST_F(Financieel, FailedBalancesLeaveOnlyTheFixedRows)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("grootboek/Saldi"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Periode is afgesloten")));
    scherm->Laad();
    ASSERT_EQ(dialogen.size(), 1);
    EXPECT_TRUE(dialogen[0].startsWith(QStringLiteral("Saldi ophalen mislukt: ")));
    EXPECT_TRUE(dialogen[0].contains(QStringLiteral("Periode is afgesloten")));
    EXPECT_EQ(Kolom(scherm->GBalans(), 2), (QStringList{QString(), U8("€ 0,00"), QString(), QString(), U8("€ 0,00"),
                                                         U8("€ 0,00")}));
    EXPECT_EQ(scherm->GProef()->Model()->rowCount(), 0);
}

} // namespace
