// One search keystroke in the master-data screen over 1,000 rows of six
// columns, against QSortFilterProxyModel filtering the same texts over a
// plain model.

#include "BenchMeting.h"
#include "BenchOpzet.h"
#include "uEntities.h"
#include "uFmxBeheer.h"

#include <QApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// Both sides must show this many rows once the search is empty; the steps in Zoeken compare
// against it.
constexpr int Rijen = 1000;
using B = TBehandelingType;

// Every value follows from the row index alone, so the call in Config and the one in TBeide give
// equal rows. The expected hit count relies on that: random or time-based values here would break
// it.
std::vector<TBeheerObj> Objecten()
{
    std::vector<TBeheerObj> uit;
    const QStringList namen{QStringLiteral("Basisbehandeling"), QStringLiteral("Medische voetzorg"),
                            QStringLiteral("Nagelreparatie"), QStringLiteral("Orthese"), QStringLiteral("Consult")};
    for (int i = 0; i < Rijen; ++i) {
        B b;
        b.Id = i + 1;
        // The index makes each name unique: i = 7 takes namen[2] and gives "Nagelreparatie 7".
        b.Naam = namen[i % namen.size()] + QStringLiteral(" ") + QString::number(i);
        b.DuurMinuten = 15 + i % 60;
        // The remainder keeps the amount between 150000 and 749999 units while spreading it over
        // the rows: i = 100 gives 791900 % 600000 = 191900, so 341900.
        b.Prijs = Currency::VanEenheden(qint64(150000 + (i * 7919) % 600000));
        b.BtwPercentage = i % 3 ? 21.0 : 9.0;
        b.Declarabel = i % 4 == 0;
        b.Actief = i % 10 != 0;
        uit.push_back(BeheerObject(std::move(b)));
    }
    return uit;
}

TBeheerConfig Config()
{
    using S = TBeheerSoort;
    TBeheerConfig c;
    c.Naam = QStringLiteral("benchbeheer");
    c.Enkelvoud = QStringLiteral("behandeling");
    const std::vector<TBeheerObj> objecten = Objecten();
    // The lambda keeps its own copy of the list, so it stays valid after Config returns. It
    // ignores its argument and hands over inactive rows too.
    c.Lijst = [objecten](bool) { return objecten; };
    c.IdVan = [](const TBeheerObj& o) { return Als<B>(o).Id; };
    // The number of fields here must stay equal to the 6 used twice in TBeide, or the bare side
    // would filter other texts than the screen.
    c.Velden = {
        BeheerVeld<B>(QStringLiteral("Naam"), S::bsTekst, 220, [](const B& b) { return b.Naam; }, {}),
        BeheerVeld<B>(QStringLiteral("Duur"), S::bsGetal, 70, [](const B& b) { return BeheerIntTekst(b.DuurMinuten); }, {}),
        BeheerVeld<B>(QStringLiteral("Prijs"), S::bsBedrag, 80, [](const B& b) { return BeheerBedragTekst(b.Prijs); }, {}),
        BeheerVeld<B>(QStringLiteral("Btw %"), S::bsDecimaal, 60, [](const B& b) { return BeheerGetalTekst(b.BtwPercentage); }, {}),
        BeheerVeld<B>(QStringLiteral("Declarabel"), S::bsVink, 80, [](const B& b) { return BeheerBoolTekst(b.Declarabel); }, {}),
        BeheerVeld<B>(QStringLiteral("Actief"), S::bsVink, 55, [](const B& b) { return BeheerBoolTekst(b.Actief); }, {}),
    };
    return c;
}

// Member order matters: scherm is built on vorm, and view goes before proxy and proxy before model
// on destruction, so none is left pointing at a destroyed source.
struct TBeide {
    TBeide() : scherm(nullptr, &vorm, &vorm, Config())
    {
        vorm.resize(1200, 700);
        vorm.show();
        scherm.Laad();
        // The bare side filters the very texts the screen shows.
        std::vector<QStringList> rijen;
        for (const TBeheerObj& o : Objecten()) {
            QStringList r;
            for (int k = 0; k < 6; ++k)
                r << scherm.CelTekst(k, o);
            rijen.push_back(r);
        }
        // What a search for "s" leaves, counted here on the texts themselves.
        for (const QStringList& r : rijen)
            if (std::any_of(r.begin(), r.end(), [](const QString& c) { return c.contains(u's', Qt::CaseInsensitive); }))
                ++metS;
        model = std::make_unique<TKaleTabel<>>(6, std::move(rijen));
        proxy.setSourceModel(model.get());
        // Column -1 makes the proxy search all columns, as the count above does.
        proxy.setFilterKeyColumn(-1);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        ToonTabel(view, &proxy, 1200, 700);
        QApplication::processEvents();
    }
    QWidget vorm;
    TFmxBeheer scherm;
    std::unique_ptr<TKaleTabel<>> model;
    QSortFilterProxyModel proxy;
    QTableView view;
    int metS = 0;
    bool eigenAan = false;
    bool kaalAan = false;
};

void Zoeken(benchmark::State& state, bool meetEigen)
{
    TBeide b;
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     // The first step types "s" and expects metS rows, the second clears the field
                     // and expects all of them. Each side has its own flag, so its turns do not
                     // depend on the other's.
                     b.eigenAan = !b.eigenAan;
                     b.scherm.Zoek()->setText(b.eigenAan ? QStringLiteral("s") : QString());
                     // Handling the pending events here keeps the work they cause inside the step,
                     // before the rows are counted.
                     QApplication::processEvents();
                     return b.scherm.Grid()->Aantal() == (b.eigenAan ? b.metS : Rijen);
                 },
                 [&] {
                     b.kaalAan = !b.kaalAan;
                     // An empty pattern lets every row through, which brings the full list back.
                     b.proxy.setFilterFixedString(b.kaalAan ? QStringLiteral("s") : QString());
                     QApplication::processEvents();
                     return b.proxy.rowCount() == (b.kaalAan ? b.metS : Rijen);
                 });
}

// Initialising this constant is what registers the pair; its value is not read.
const bool Geregistreerd = [] {
    RegistreerBeide("Beheer_Zoeken", Zoeken, 1.2);
    return true;
}();

} // namespace
