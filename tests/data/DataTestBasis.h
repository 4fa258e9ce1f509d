#pragma once
// Shared set-up of the bookkeeping, bank, price and office data tests: the
// fake server, a session pointing at it, and small helpers.

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DataTest : public ::testing::Test {
protected:
    void SetUp() override { MaakSessieOp(server.BasisUrl(), map.path()); }
    void TearDown() override
    {
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    // The path of a request below the base ("grootboek/Saldi").
    static QString Onder(const TOpgenomenVerzoek& v) { return v.Pad.mid(TNepServer::Prefix().size() + 1); }
    // The one request to the path below the base; fails the test when there is none.
    TOpgenomenVerzoek Verzoek(const QString& onder) const
    {
        for (const auto& v : server.Verzoeken())
            if (Onder(v) == onder)
                return v;
        ADD_FAILURE() << "no request to " << onder.toStdString();
        return {};
    }
    QTemporaryDir map;
    TNepServer server;
};

inline QJsonObject J(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

inline QString U8(const char* tekst)
{
    return QString::fromUtf8(tekst);
}

// The message of the exception the call raises; empty when it raises none.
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
