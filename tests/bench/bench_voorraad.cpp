// The stock screen with 20,000 products and 50,000 movements loaded: one
// search keystroke against a bare QSortFilterProxyModel filtering the same
// rows, and choosing an article against a bare fill of its movement rows,
// found as the screen finds them: through a list per article made once.

#include "BenchMeting.h"
#include "BenchOpzet.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uEntities.h"
#include "uFmxVoorraad.h"
#include "uKvlGrid.h"

#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr int Producten = 20000;
// Every 500th movement goes to the chosen article, which gives it 100; the least number that
// Kiezen accepts is derived from this constant in the same way.
constexpr int Mutaties = 50000;

// Loaded data, the real screen and the two bare tables, shared by both benchmarks. The order in
// the constructor matters: the server is filled, the session opened, the screen loaded, and after
// that the bare side copies the texts out of the screen's model.
struct TOpzet : TBenchSessie {
    TOpzet()
    {
        std::vector<QJsonObject> p, m;
        static const char* const Woorden[] = {"Voetcrème", "Nagelolie", "Pleister", "Kous", "Vijl", "Zalf", "Gel"};
        // The word follows from i % 7 and the number is padded to five digits: i = 1 gives
        // "Nagelolie 00001". So the search word fits the products whose number leaves remainder 1.
        for (int i = 1; i <= Producten; ++i)
            p.push_back(QJsonObject{{u"Id"_qs, i},
                                    {u"Naam"_qs, u"%1 %2"_qs.arg(QString::fromUtf8(Woorden[i % 7])).arg(i, 5, 10, QChar(u'0'))},
                                    {u"Barcode"_qs, u"87%1"_qs.arg(i, 11, 10, QChar(u'0'))},
                                    {u"Inkoopprijs"_qs, 1.0 + i % 50},
                                    {u"Verkoopprijs"_qs, 2.5 + i % 80},
                                    {u"BtwPercentage"_qs, i % 3 ? 21 : 9},
                                    {u"AftrekType"_qs, u"atBelast100"_qs},
                                    {u"Voorraad"_qs, i % 17},
                                    {u"MinimumVoorraad"_qs, i % 5},
                                    {u"Actief"_qs, i % 11 != 0},
                                    {u"ArtikelSoort"_qs, i % 3}});
        // the chosen article has 100 movements among the 50,000
        for (int i = 1; i <= Mutaties; ++i)
            m.push_back(QJsonObject{{u"Id"_qs, i},
                                    {u"Product@xdata.ref"_qs, u"Product(%1)"_qs.arg(i % 500 == 0 ? Gekozen : 1 + i % Producten)},
                                    {u"Datum"_qs, QDateTime(QDate::currentDate().addDays(-(i % 300)), QTime(10, 0)).toString(Qt::ISODate)},
                                    {u"Aantal"_qs, i % 2 ? 1 : -1},
                                    {u"Soort"_qs, i % 2 ? u"msInkoop"_qs : u"msVerkoop"_qs},
                                    {u"Referentie"_qs, u"Ref %1"_qs.arg(i)}});
        server.ZetEntiteiten(u"Product"_qs, p);
        server.ZetEntiteiten(u"VoorraadMutatie"_qs, m);
        server.ZetEntiteiten(u"ArtikelGroep"_qs, {});
        server.Antwoord(u"GET"_qs, u"voorraad/Locaties"_qs, TNepAntwoord::Waarde("[]"));
        OpenSessie();
        ouder = ToonVorm(vorm, 1400, 860);
        scherm = std::make_unique<TFmxVoorraad>(nullptr, &vorm, ouder);
        scherm->Laad();
        QApplication::processEvents();
        // the bare sides work on the very texts the screen shows
        std::vector<QStringList> rijen;
        // Reads the grid's model and not its filtered view, so the copy holds each loaded row.
        for (int r = 0; r < scherm->Grid()->Model()->rowCount(); ++r)
            rijen.push_back(scherm->Grid()->Model()->Waarden(r));
        // Counts the matching rows straight from the texts, apart from both filters under test, so
        // that the expected number does not come from what is being measured.
        for (const QStringList& r : rijen)
            if (r.at(0).contains(Zoek, Qt::CaseInsensitive) || r.at(1).contains(Zoek, Qt::CaseInsensitive))
                ++metZoek;
        // Taken before the rows are moved into the table below, as the vector's size cannot be
        // relied on after that.
        alle = int(rijen.size());
        artikelen = std::make_unique<TKaleTabel<true>>(13);
        artikelen->Zet(std::move(rijen));
        proxy.setSourceModel(artikelen.get());
        // the search never matches a barcode of digits: the name column alone
        // filters the same rows
        proxy.setFilterKeyColumn(0);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        ToonTabel(zoekView, &proxy, 1150, 500);
        // size() is read before push_back, so it is the index the movement is about to get. The
        // list per article holds indexes and not pointers, which stay right when the vector grows.
        for (const TVoorraadMutatie& mu : TVoorraadDataMutaties()) {
            gekozenAantal += mu.Product.Id() == Gekozen;
            perArtikel[mu.Product.Id()].push_back(mutaties.size());
            mutaties.push_back(mu);
        }
        ToonTabel(mutView, &mutModel, 1150, 210);
        QApplication::processEvents();
    }
    // The seeded dates go back at most 299 days, so a start twelve months ago takes them all in.
    static std::vector<TVoorraadMutatie> TVoorraadDataMutaties() { return TVoorraadData::Mutaties(QDate::currentDate().addMonths(-12)); }
    // Must lie within 1 and Producten, or no product on the screen has this Id.
    static constexpr int Gekozen = 4321;
    const QString Zoek = QStringLiteral("nagel");
    QWidget vorm;
    QWidget* ouder = nullptr;
    std::unique_ptr<TFmxVoorraad> scherm;
    std::unique_ptr<TKaleTabel<true>> artikelen;
    QSortFilterProxyModel proxy;
    QTableView zoekView;
    int metZoek = 0;
    int gekozenAantal = 0;
    int alle = 0;
    std::vector<TVoorraadMutatie> mutaties;
    std::unordered_map<int, std::vector<size_t>> perArtikel; // article -> its movements
    TKaleTabel<true> mutModel{5};
    QTableView mutView;
    // Each side has its own switch, so each goes from full to filtered and back in its own passes,
    // whatever the other side did last.
    bool eigenAan = false, kaalAan = false;
};

// Never freed: its widgets cannot outlive the application object.
TOpzet& Opzet()
{
    // Built at the first call, so the large load is done once and both benchmarks go on with the
    // same screen, including the search text the last pass left in it.
    static TOpzet* o = new TOpzet;
    return *o;
}

// Each pass flips its side between the search word and an empty filter, so narrowing and widening
// the list are both measured. A pass succeeds when the rows left match metZoek or alle.
void Zoeken(benchmark::State& state, bool meetEigen)
{
    TOpzet& o = Opzet();
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     o.eigenAan = !o.eigenAan;
                     o.scherm->ZoekVeld()->setText(o.eigenAan ? o.Zoek : QString());
                     QApplication::processEvents();
                     return o.scherm->Grid()->Aantal() == (o.eigenAan ? o.metZoek : o.alle);
                 },
                 [&] {
                     o.kaalAan = !o.kaalAan;
                     o.proxy.setFilterFixedString(o.kaalAan ? o.Zoek : QString());
                     QApplication::processEvents();
                     return o.proxy.rowCount() == (o.kaalAan ? o.metZoek : o.alle);
                 });
}

// The search may have left its word in the field. Article 4321 is named "Pleister 04321" (4321 % 7
// = 2) and would be filtered out, so the field is cleared before the turns start.
void Kiezen(benchmark::State& state, bool meetEigen)
{
    TOpzet& o = Opzet();
    o.scherm->ZoekVeld()->clear();
    QApplication::processEvents();
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     o.scherm->Grid()->Kies(TOpzet::Gekozen);
                     // The same article is chosen in each pass; the direct call fills the movement
                     // grid even though the choice has not changed.
                     o.scherm->VulMutaties();
                     QApplication::processEvents();
                     return o.scherm->GridMut()->Aantal() == o.gekozenAantal;
                 },
                 [&] {
                     std::vector<QStringList> rijen;
                     for (const size_t i : o.perArtikel[TOpzet::Gekozen]) {
                         const TVoorraadMutatie& m = o.mutaties[i];
                         // Five texts for the five columns of mutModel; the fourth stays empty,
                         // and a movement without a reference gives an empty text.
                         rijen.push_back({m.Datum.toString(QStringLiteral("dd-MM-yyyy HH:mm")),
                                          QString::fromUtf16(MutatieSoortNamen[size_t(m.Soort.Waarde())]),
                                          QString::number(m.Aantal), QString(), m.Referentie.value_or(QString())});
                     }
                     // Worked out before the rows are moved away. The seeding gives the article
                     // 100 movements from the multiples of 500 and three more from i = 4320, 24320
                     // and 44320; the lower bound of 100 keeps two empty lists from passing as
                     // equal.
                     const bool goed = int(rijen.size()) == o.gekozenAantal && o.gekozenAantal >= Mutaties / 500;
                     o.mutModel.Zet(std::move(rijen));
                     QApplication::processEvents();
                     return goed;
                 });
}

const bool Geregistreerd = [] {
    RegistreerBeide("Voorraad_Zoeken", Zoeken, 1.2, benchmark::kMillisecond, 10);
    RegistreerBeide("Voorraad_Kiezen", Kiezen, 0, benchmark::kMillisecond, 20);
    return true;
}();

} // namespace
