// The column grid with 10,000 rows against a bare QTableView on a plain
// model with QSortFilterProxyModel: fill, sort by a money column, filter on
// one keystroke.

#include "BenchMeting.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Rijen = 10000;

std::vector<QStringList> Inhoud()
{
    static const std::vector<QStringList> rijen = [] {
        std::vector<QStringList> r;
        r.reserve(Rijen);
        const QDate begin(2026, 1, 1);
        const QStringList namen{QStringLiteral("Jansen"), QStringLiteral("de Vries"), QStringLiteral("Bakker"),
                                QStringLiteral("Visser"), QStringLiteral("Smit"), QStringLiteral("Meijer")};
        for (int i = 0; i < Rijen; ++i) {
            const qint64 centen = (qint64(i) * 7919) % 250000 - 20000;
            r.push_back({QString::number(2026000 + i), begin.addDays(i % 365).toString(QStringLiteral("dd-MM-yyyy")),
                         namen[i % namen.size()] + QStringLiteral(", klant ") + QString::number(i),
                         EuroTekst(Currency::VanEenheden(centen * 100)), QStringLiteral("Open")});
        }
        return r;
    }();
    return rijen;
}

class TKaalModel : public QAbstractTableModel {
public:
    void Zet(const std::vector<QStringList>& r)
    {
        beginResetModel();
        FRijen = r;
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(FRijen.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (rol != Qt::DisplayRole)
            return {};
        return FRijen[size_t(i.row())][i.column()];
    }

private:
    std::vector<QStringList> FRijen;
};

struct TKaal {
    TKaal()
    {
        proxy.setSourceModel(&model);
        proxy.setFilterKeyColumn(2);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        view.setModel(&proxy);
        view.setSortingEnabled(true);
        view.resize(1200, 700);
        view.show();
    }
    TKaalModel model;
    QSortFilterProxyModel proxy;
    QTableView view;
};

struct TEigen {
    TEigen() : grid(nullptr, QStringLiteral("BenchGrid"))
    {
        grid.Kolom(QStringLiteral("Nummer"), 90);
        grid.Kolom(QStringLiteral("Datum"), 90, TKvlKolSoort::ksDatum);
        grid.Kolom(QStringLiteral("Klant"), 240);
        grid.Kolom(QStringLiteral("Bedrag"), 100, TKvlKolSoort::ksBedrag);
        grid.Kolom(QStringLiteral("Status"), 80);
        grid.resize(1200, 700);
        grid.show();
    }
    void Vul()
    {
        grid.Leeg();
        const auto& r = Inhoud();
        for (int i = 0; i < Rijen; ++i)
            grid.Rij(i + 1, r[size_t(i)]);
        grid.Klaar();
    }
    TKvlGrid grid;
};

void BM_Grid_Vullen_Kaal(benchmark::State& state)
{
    TKaal k;
    for (auto _ : state) {
        k.model.Zet(Inhoud());
        QApplication::processEvents();
    }
}

void BM_Grid_Vullen_Eigen(benchmark::State& state)
{
    TEigen e;
    for (auto _ : state) {
        e.Vul();
        QApplication::processEvents();
    }
}

void BM_Grid_Sorteren_Kaal(benchmark::State& state)
{
    TKaal k;
    k.model.Zet(Inhoud());
    Qt::SortOrder o = Qt::AscendingOrder;
    for (auto _ : state) {
        k.view.sortByColumn(3, o);
        o = o == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        QApplication::processEvents();
    }
}

void BM_Grid_Sorteren_Eigen(benchmark::State& state)
{
    TEigen e;
    e.Vul();
    Qt::SortOrder o = Qt::AscendingOrder;
    for (auto _ : state) {
        e.grid.Grid()->sortByColumn(e.grid.Off() + 3, o);
        o = o == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        QApplication::processEvents();
    }
}

void BM_Grid_Filteren_Kaal(benchmark::State& state)
{
    TKaal k;
    k.model.Zet(Inhoud());
    bool aan = false;
    for (auto _ : state) {
        aan = !aan;
        k.proxy.setFilterFixedString(aan ? QStringLiteral("s") : QString());
        QApplication::processEvents();
    }
}

void BM_Grid_Filteren_Eigen(benchmark::State& state)
{
    TEigen e;
    e.Vul();
    bool aan = false;
    for (auto _ : state) {
        aan = !aan;
        e.grid.Proxy()->ZetFilter(e.grid.Off() + 2, aan ? QStringLiteral("s") : QString());
        QApplication::processEvents();
    }
}

const bool Paren = [] {
    RegistreerPaar("BM_Grid_Vullen_Eigen", "BM_Grid_Vullen_Kaal", 1.2);
    RegistreerPaar("BM_Grid_Sorteren_Eigen", "BM_Grid_Sorteren_Kaal", 1.2);
    RegistreerPaar("BM_Grid_Filteren_Eigen", "BM_Grid_Filteren_Kaal", 1.2);
    return true;
}();

} // namespace

BENCHMARK(BM_Grid_Vullen_Kaal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grid_Vullen_Eigen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grid_Sorteren_Kaal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grid_Sorteren_Eigen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grid_Filteren_Kaal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grid_Filteren_Eigen)->Unit(benchmark::kMillisecond)->UseRealTime();
