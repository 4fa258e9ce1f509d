// The column grid with 10,000 rows against a bare QTableView on a plain
// model with QSortFilterProxyModel: fill, sort by a money column, filter on
// one keystroke. Both views can sort but keep the rows in the order filled
// until a header is clicked; the bare proxy sorts the money column on the
// amount the model gives in a number role.

#include "BenchMeting.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Rijen = 10000;

qint64 Centen(int i)
{
    return (qint64(i) * 7919) % 250000 - 20000;
}

std::vector<QStringList> Inhoud()
{
    static const std::vector<QStringList> rijen = [] {
        std::vector<QStringList> r;
        r.reserve(Rijen);
        const QDate begin(2026, 1, 1);
        const QStringList namen{QStringLiteral("Jansen"), QStringLiteral("de Vries"), QStringLiteral("Bakker"),
                                QStringLiteral("Visser"), QStringLiteral("Smit"), QStringLiteral("Meijer")};
        for (int i = 0; i < Rijen; ++i) {
            const qint64 centen = Centen(i);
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
        // Rows are filled in the order of Inhoud(): row i holds amount i.
        if (rol == Qt::UserRole && i.column() == 3)
            return Centen(i.row());
        if (rol != Qt::DisplayRole && rol != Qt::UserRole)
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
        proxy.setSortRole(Qt::UserRole);
        view.setModel(&proxy);
        // Sortable, in the order filled until a header is clicked.
        view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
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

// Both grids on screen; each step ends with the events it caused handled.
struct TBeide {
    TBeide()
    {
        kaal.model.Zet(Inhoud());
        eigen.Vul();
        QApplication::processEvents();
    }
    TKaal kaal;
    TEigen eigen;
    Qt::SortOrder kaalOrde = Qt::AscendingOrder;
    Qt::SortOrder eigenOrde = Qt::AscendingOrder;
    bool kaalFilter = false;
    bool eigenFilter = false;
};

bool Klaar()
{
    QApplication::processEvents();
    return true;
}

Qt::SortOrder Om(Qt::SortOrder& o)
{
    const Qt::SortOrder nu = o;
    o = o == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    return nu;
}

void Vullen(benchmark::State& state, bool meetEigen)
{
    TBeide b;
    BeurtOmBeurt(state, meetEigen, [&] { b.eigen.Vul(); return Klaar(); },
                 [&] { b.kaal.model.Zet(Inhoud()); return Klaar(); });
}

// By the money column, ascending and descending in turns.
void Sorteren(benchmark::State& state, bool meetEigen)
{
    TBeide b;
    // Both sides must put the same amounts first and last.
    const int kolom = b.eigen.grid.Off() + 3;
    b.eigen.grid.Grid()->sortByColumn(kolom, Qt::AscendingOrder);
    b.kaal.view.sortByColumn(3, Qt::AscendingOrder);
    const QAbstractItemModel* eigen = b.eigen.grid.Grid()->model();
    for (const int rij : {0, Rijen - 1})
        if (eigen->index(rij, kolom).data() != b.kaal.proxy.index(rij, 3).data()) {
            state.SkipWithError("de twee kanten sorteren anders");
            return;
        }
    BeurtOmBeurt(state, meetEigen,
                 [&] { b.eigen.grid.Grid()->sortByColumn(b.eigen.grid.Off() + 3, Om(b.eigenOrde)); return Klaar(); },
                 [&] { b.kaal.view.sortByColumn(3, Om(b.kaalOrde)); return Klaar(); });
}

// One keystroke in the name column's filter, then cleared again.
void Filteren(benchmark::State& state, bool meetEigen)
{
    TBeide b;
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     b.eigenFilter = !b.eigenFilter;
                     b.eigen.grid.Proxy()->ZetFilter(b.eigen.grid.Off() + 2,
                                                     b.eigenFilter ? QStringLiteral("s") : QString());
                     return Klaar();
                 },
                 [&] {
                     b.kaalFilter = !b.kaalFilter;
                     b.kaal.proxy.setFilterFixedString(b.kaalFilter ? QStringLiteral("s") : QString());
                     return Klaar();
                 });
}

const bool Geregistreerd = [] {
    RegistreerBeide("Grid_Vullen", Vullen, 1.2);
    RegistreerBeide("Grid_Sorteren", Sorteren, 1.2);
    RegistreerBeide("Grid_Filteren", Filteren, 1.2);
    return true;
}();

} // namespace
