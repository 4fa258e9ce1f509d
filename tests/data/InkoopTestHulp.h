#pragma once
// Shared set-up of the purchasing and stock tests: a session against the
// fake server and lookups of what reached it.

#include "DataProef.h"
#include "uCurrency.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral(" | ")).toStdString(); }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << b.toStdString(); }

// A call and the entity-set query it must send.
struct TQueryGeval {
    std::function<void()> Roep;
    QString Set;
    QString Filter, Orderby, Expand, Top;
};

class InkoopServerTest : public TDataProef {
protected:
    // Each call sends one GET of its set with exactly these query options.
    void ControleerQueries(const std::vector<TQueryGeval>& gevallen)
    {
        for (const TQueryGeval& g : gevallen) {
            server.WisVerzoeken();
            g.Roep();
            const TOpgenomenVerzoek v = LaatsteNaar(QStringLiteral("GET"), g.Set);
            EXPECT_EQ(v.QueryWaarde(QStringLiteral("$filter")), g.Filter) << g.Set.toStdString();
            EXPECT_EQ(v.QueryWaarde(QStringLiteral("$orderby")), g.Orderby) << g.Set.toStdString();
            EXPECT_EQ(v.QueryWaarde(QStringLiteral("$expand")), g.Expand) << g.Set.toStdString();
            EXPECT_EQ(v.QueryWaarde(QStringLiteral("$top")), g.Top) << g.Set.toStdString();
        }
    }

    // The last such request; an empty one (and a failure) when none came.
    TOpgenomenVerzoek LaatsteNaar(const QString& methode, const QString& pad) const
    {
        const auto lijst = Naar(methode, pad);
        if (lijst.empty()) {
            ADD_FAILURE() << "no " << methode.toStdString() << " " << pad.toStdString();
            return {};
        }
        return lijst.back();
    }
    // The requests as "METHOD path" below the base, in order.
    QStringList Volgorde() const
    {
        QStringList uit;
        for (const TOpgenomenVerzoek& v : server.Verzoeken())
            uit << v.Methode + u' ' + v.Pad.mid(TNepServer::Prefix().size() + 1);
        return uit;
    }
    void Leeg(const QString& methode, const QString& pad) { server.Antwoord(methode, pad, TNepAntwoord::Leeg(204)); }

public:
    static QString Ref(const QString& set, int id) { return set + u'(' + QString::number(id) + u')'; }
    static Currency Geld(const char* tekst) { return Currency::VanTekst(QString::fromLatin1(tekst)).value(); }
    static QByteArray Compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

};
