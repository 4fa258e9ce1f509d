#pragma once
// A logged-in session on the fake server, a window to build screens in and
// every message, question and input answered by a recording hook; shared by
// the checkout's widget tests.

#include "LekkeLijn.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << l.join(QStringLiteral(" | ")).toStdString();
}

class KassaOmgeving : public ::testing::Test {
protected:
    void SetUp() override
    {
        MaakSessieOp(server.BasisUrl(), map.path());
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            dialogen.push_back(d);
            if (antwoorden.empty())
                return KvlDialoogAntwoord{true, {}};
            KvlDialoogAntwoord a = antwoorden.front();
            antwoorden.pop_front();
            return a;
        });
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        ouder = new QWidget(&vorm);
        KvlDock(ouder, KvlUitlijn::Vullen);
        TKvlDock::Van(ouder);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void TearDown() override
    {
        KvlZetDialoogHaak(FVorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    // From here on the session reaches the server through the lossy link,
    // which keeps connections open as a real server does; log in after it.
    TLekkeLijn& Lijn()
    {
        if (!lijn) {
            lijn = std::make_unique<TLekkeLijn>(server);
            MaakSessieOp(lijn->BasisUrl(), map.path());
        }
        return *lijn;
    }
    // Logs in as a user of the role (medewerker 3, "Ans de Vries").
    void LogIn(const QString& rol = QStringLiteral("admin"))
    {
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                        TNepAntwoord::Json(200, QByteArray(R"({"Token":"tok-1","VolledigeNaam":"Ans de Vries","Rol":")") +
                                                    rol.toUtf8() + R"(","MedewerkerId":3,"MfaStap":"","MfaTicket":""})"));
        ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("ans"), QStringLiteral("x")));
        server.WisVerzoeken();
    }
    static std::vector<QJsonObject> Objecten(const char* jsonLijst)
    {
        std::vector<QJsonObject> uit;
        for (const QJsonValue& v : QJsonDocument::fromJson(QByteArray(jsonLijst)).array())
            uit.push_back(v.toObject());
        return uit;
    }
    void Entiteiten(const char* set, const char* jsonLijst)
    {
        server.ZetEntiteiten(QString::fromUtf8(set), Objecten(jsonLijst));
    }
    // The first appointment of the client in the sample agenda.
    int AfspraakVan(int klant) const
    {
        for (const QJsonObject& a : server.Entiteiten(QStringLiteral("Afspraak")))
            if (a.value(u"Klant@xdata.ref").toString() == QStringLiteral("Klant(%1)").arg(klant))
                return a.value(u"Id").toInt();
        return 0;
    }
    // The window of this kind still open on the form.
    template <class T>
    T* Open() const
    {
        for (auto* o : vorm.findChildren<T*>())
            if (!o->FV->Gesloten())
                return o;
        return nullptr;
    }
    // The requests with this method to this path below the base.
    std::vector<TOpgenomenVerzoek> Naar(const QString& methode, const QString& pad) const
    {
        std::vector<TOpgenomenVerzoek> uit;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == methode && v.Pad == TNepServer::Prefix() + u'/' + pad)
                uit.push_back(v);
        return uit;
    }
    static QString Query(const TOpgenomenVerzoek& v)
    {
        QString q;
        for (const auto& [k, w] : v.Query)
            q += (q.isEmpty() ? QString() : QStringLiteral("&")) + k + u'=' + w;
        return q;
    }
    QStringList Teksten() const
    {
        QStringList uit;
        for (const KvlDialoog& d : dialogen)
            uit << d.tekst;
        return uit;
    }
    void Antwoord(bool ok, const QString& waarde = QString()) { antwoorden.push_back({ok, waarde}); }
    // The rows and the totals row as the grid shows them.
    static std::vector<QStringList> Rijen(const TKvlGrid* g)
    {
        QStringList koppen, totaal;
        std::vector<QStringList> rijen;
        g->Inhoud(koppen, rijen, totaal);
        return rijen;
    }
    static QStringList TotaalRij(const TKvlGrid* g)
    {
        QStringList koppen, totaal;
        std::vector<QStringList> rijen;
        g->Inhoud(koppen, rijen, totaal);
        return totaal;
    }
    static void Verwerk()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    QTemporaryDir map;
    TNepServer server;
    std::unique_ptr<TLekkeLijn> lijn; // goes before the server
    QWidget vorm;
    QWidget* ouder = nullptr;
    std::vector<KvlDialoog> dialogen;
    std::deque<KvlDialoogAntwoord> antwoorden;

private:
    KvlDialoogHaak FVorigeHaak;
};
