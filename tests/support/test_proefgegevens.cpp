// The sample practice as a person trying the program sees it: the areas'
// sample files together must not contradict each other.
#include "ProefGebieden.h"
#include "TestOmgeving.h"
#include "uAgendaData.h"
#include "uClientSession.h"
#include "uPraktijkData.h"

#include <QJsonObject>
#include <QTemporaryDir>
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

// The agenda and the travel register read one answer: the sample's home
// visits with a ride from the previous address each, and day totals that
// are the sum of the rides, back to the practice included.
TEST(ProefGegevens, HomeVisitsGetTheirRidesInTheAgendaAndTheRegister)
{
    TNepServer server;
    ProefGebieden(server);
    QTemporaryDir map;
    MaakSessieOp(server.BasisUrl(), map.path());
    const QDate vandaag = QDate::currentDate();
    const QDate maandag = vandaag.addDays(1 - vandaag.dayOfWeek());

    const TReisAgenda week = TAgendaData::Reis(maandag.startOfDay(), 7, 0);
    const struct {
        int Id;
        const char* Regel;
    } regels[] = {
        {5003, "Reis: 8,4 km (13 min)"},          // Monday: Vaassen
        {5006, "Reis: 7,3 km (12 min)"},          // Tuesday: Heerde
        {5042, "Reis: 7,3 km (12 min)"},          // Wednesday, Anna Admin's round: Heerde,
        {5043, "Reis: 2,0 km (5 min) geschat"},   // a street without route in Heerde,
        {5044, "Reis: 15,4 km (21 min) geschat"}, // from there to Vaassen
        {5011, "Reis: 1,9 km (5 min)"},           // Wednesday, Mila Medewerker: in Epe
        {5017, "Reis: adres ontbreekt"},          // Thursday: no address
        {5025, "Reis: 7,3 km (12 min)"},          // Friday night, Bram Beheer
        {5023, "Reis: 1,9 km (5 min)"},           // Friday, Mila Medewerker
    };
    ASSERT_EQ(week.Afspraken.size(), std::size(regels));
    for (size_t i = 0; i < std::size(regels); ++i) {
        EXPECT_EQ(week.Afspraken[i].AfspraakId, regels[i].Id);
        EXPECT_EQ(week.Afspraken[i].Regel, QString::fromUtf8(regels[i].Regel)) << regels[i].Id;
    }
    const struct {
        int Dag, Mw;
        double Km;
        bool Geschat;
    } dagen[] = {{0, 3, 16.8, false}, {1, 3, 14.6, false}, {2, 1, 33.1, true}, {2, 3, 3.8, false},
                 {3, 3, 0, false},    {4, 2, 14.6, false}, {4, 3, 3.8, false}};
    ASSERT_EQ(week.Dagen.size(), std::size(dagen));
    for (size_t i = 0; i < std::size(dagen); ++i) {
        EXPECT_EQ(week.Dagen[i].Datum, maandag.addDays(dagen[i].Dag).startOfDay()) << i;
        EXPECT_EQ(week.Dagen[i].MedewerkerId, dagen[i].Mw) << i;
        EXPECT_DOUBLE_EQ(week.Dagen[i].Km, dagen[i].Km) << i;
        EXPECT_EQ(week.Dagen[i].Geschat, dagen[i].Geschat) << i;
    }

    // Wednesday's round in the register: one employee, every ride with its km.
    const QDateTime woensdag = maandag.addDays(2).startOfDay();
    const std::vector<TReisDagInfo> register_ = TPraktijkData::Reisdagen(woensdag, woensdag, 1);
    ASSERT_EQ(register_.size(), 1u);
    const TReisDagInfo& d = register_[0];
    EXPECT_EQ(d.MedewerkerNaam, QStringLiteral("Anna Admin"));
    EXPECT_DOUBLE_EQ(d.TotaalKm, 33.1);
    EXPECT_EQ(d.TotaalMinuten, 51);
    const struct {
        const char* Soort;
        const char* Adres;
        const char* Tijd;
        double Km;
    } stops[] = {{"vertrek", "Hoofdstraat 12, Epe", "", 0},
                 {"aanhuis", "Hoofdweg 44, Heerde", "13:30", 7.3},
                 {"aanhuis", "Zuiderzeestraat 9, Heerde", "14:30", 2.0},
                 {"aanhuis", "Eikenlaan 17, Vaassen", "15:45", 15.4},
                 {"terug", "Hoofdstraat 12, Epe", "", 8.4}};
    ASSERT_EQ(d.Stops.size(), std::size(stops));
    for (size_t i = 0; i < std::size(stops); ++i) {
        EXPECT_EQ(d.Stops[i].Soort, QString::fromUtf8(stops[i].Soort)) << i;
        EXPECT_EQ(d.Stops[i].Adres, QString::fromUtf8(stops[i].Adres)) << i;
        if (*stops[i].Tijd)
            EXPECT_EQ(d.Stops[i].Tijd.toString(QStringLiteral("HH:mm")), QString::fromUtf8(stops[i].Tijd)) << i;
        else // no time of its own: the server's zero date
            EXPECT_EQ(d.Stops[i].Tijd, QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << i;
        EXPECT_DOUBLE_EQ(d.Stops[i].Km, stops[i].Km) << i;
    }

    // A home visit made in the agenda rides to its client's address.
    TAfspraakGegevens nieuw;
    nieuw.KlantId = 106;     // Ria Mulder, Hoofdweg 44, Heerde
    nieuw.MedewerkerId = 5;  // Sanne de Wit, from the practice in Heerde
    nieuw.BehandelingTypeId = 401;
    nieuw.Start = QDateTime(maandag, QTime(16, 0));
    nieuw.DuurMinuten = 30;
    nieuw.AanHuis = true;
    const int id = TAgendaData::Maak(nieuw, false);
    const TReisAgenda sanne = TAgendaData::Reis(maandag.startOfDay(), 1, 5);
    ASSERT_EQ(sanne.Afspraken.size(), 1u);
    EXPECT_EQ(sanne.Afspraken[0].AfspraakId, id);
    EXPECT_EQ(sanne.Afspraken[0].Regel, QStringLiteral("Reis: 1,9 km (5 min)"));
    ASSERT_EQ(sanne.Dagen.size(), 1u);
    EXPECT_DOUBLE_EQ(sanne.Dagen[0].Km, 3.8);
    TClientSession::Release();
    TClientSession::ZetOmgeving({});
}

} // namespace
