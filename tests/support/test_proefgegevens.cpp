// The sample practice as a person trying the program sees it: the areas'
// sample files together must not contradict each other.
#include "ProefGebieden.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

namespace {

std::set<int> Ids(const std::vector<QJsonObject>& lijst)
{
    std::set<int> ids;
    for (const QJsonObject& o : lijst)
        ids.insert(o.value(QStringLiteral("Id")).toInt());
    return ids;
}

int RefId(const QJsonObject& o, const QString& veld)
{
    const QString ref = o.value(veld).toString();
    const qsizetype open = ref.indexOf(u'(');
    return open < 0 ? 0 : ref.mid(open + 1, ref.size() - open - 2).toInt();
}

TEST(ProefGegevens, OneChartOfAccountsThatEveryReferenceFinds)
{
    TNepServer server;
    ProefGebieden(server);
    const auto rekeningen = server.Entiteiten(QStringLiteral("Grootboekrekening"));
    std::set<QString> nummers;
    for (const QJsonObject& r : rekeningen)
        EXPECT_TRUE(nummers.insert(r.value(QStringLiteral("Nummer")).toString()).second)
            << r.value(QStringLiteral("Nummer")).toString().toStdString() << " staat twee keer in het schema";
    // the settings' chart (with roles) and the journal's accounts are one
    const auto kas = std::find_if(rekeningen.begin(), rekeningen.end(), [](const QJsonObject& r) {
        return r.value(QStringLiteral("Nummer")).toString() == QStringLiteral("1000");
    });
    ASSERT_NE(kas, rekeningen.end());
    EXPECT_EQ(kas->value(QStringLiteral("Id")).toInt(), 10);
    EXPECT_EQ(kas->value(QStringLiteral("Rol")).toString(), QStringLiteral("kas"));

    const std::set<int> ids = Ids(rekeningen);
    for (const QJsonObject& l : server.Entiteiten(QStringLiteral("JournaalRegel")))
        EXPECT_TRUE(ids.count(RefId(l, QStringLiteral("Rekening@xdata.ref"))));
    for (const QJsonObject& k : server.Entiteiten(QStringLiteral("Kostensoort")))
        if (k.contains(QStringLiteral("Grootboekrekening@xdata.ref")))
            EXPECT_TRUE(ids.count(RefId(k, QStringLiteral("Grootboekrekening@xdata.ref"))));
}

} // namespace
