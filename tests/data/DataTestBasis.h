#pragma once
// Shared set-up of the bookkeeping, bank, price and office data tests: the
// fake server, a session pointing at it, and small helpers.

#include "DataProef.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DataTest : public TDataProef {
protected:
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
    // The last request went with this verb to this path and carried these
    // parameters (GET: in the query; else in the body).
    template <class W>
    void ZagVerzoek(const QString& verb, const QString& pad, const W& waarden) const
    {
        const auto v = server.Laatste();
        EXPECT_EQ(v.Methode, verb);
        EXPECT_EQ(Onder(v), pad);
        const QJsonObject body = v.Json();
        for (const auto& [naam, waarde] : waarden) {
            const QString n = QString::fromUtf16(naam);
            const QString gezien = v.Methode == QStringLiteral("GET") ? v.QueryWaarde(n)
                                                                     : body.value(n).toVariant().toString();
            EXPECT_EQ(gezien, QString::fromUtf16(waarde)) << n.toStdString();
        }
    }
};

inline QJsonObject J(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

inline QString U8(const char* tekst)
{
    return QString::fromUtf8(tekst);
}
