#pragma once
// A fixture for the data-access tests: the fake server, a session linked to
// it, and small readers of what was sent.

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The message of the exception a call raises; empty when it raises none.
template <class F>
QString FoutVan(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

class TDataProef : public ::testing::Test {
protected:
    void SetUp() override { MaakSessieOp(server.BasisUrl(), map.path()); }
    void TearDown() override
    {
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }

    // The requests to one path below the base ("Blokkade", "rooster/ZetRooster").
    std::vector<TOpgenomenVerzoek> Naar(const QString& methode, const QString& pad) const
    {
        std::vector<TOpgenomenVerzoek> uit;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == methode && v.Pad == TNepServer::Prefix() + u'/' + pad)
                uit.push_back(v);
        return uit;
    }
    // The one request to the path; fails the test when there is not exactly one.
    TOpgenomenVerzoek Een(const QString& methode, const QString& pad) const
    {
        const auto lijst = Naar(methode, pad);
        EXPECT_EQ(lijst.size(), 1u) << methode.toStdString() << ' ' << pad.toStdString();
        return lijst.empty() ? TOpgenomenVerzoek{} : lijst.front();
    }
    // The decoded query of the one GET of an entity set.
    QString Query(const QString& set) const
    {
        const TOpgenomenVerzoek v = Een(QStringLiteral("GET"), set);
        QString q;
        for (const auto& [k, w] : v.Query)
            q += (q.isEmpty() ? QString() : QStringLiteral("&")) + k + u'=' + w;
        return q;
    }
    // A service answer {"value": ...}.
    void Waarde(const QString& methode, const QString& pad, const QByteArray& json)
    {
        server.Antwoord(methode, pad, TNepAntwoord::Waarde(json));
    }
    // An entity list answered in the given order, whatever the query.
    void Lijst(const QString& set, const QByteArray& jsonArray)
    {
        server.Antwoord(QStringLiteral("GET"), set, TNepAntwoord::Waarde(jsonArray));
    }
    static QJsonObject Obj(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }
    // The message of the exception `f` raises; empty when it raises none.
    template <class F>
    static QString Fout(F f)
    {
        return FoutVan(f);
    }

    QTemporaryDir map;
    TNepServer server;
};

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
