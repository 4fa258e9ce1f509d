// The bank screen's transactions grid: 5,000 transactions filled and
// painted once with their cell styles, against a bare QTableView over a
// plain model given the same texts, made from the same records.

#include "BenchMeting.h"
#include "BenchOpzet.h"
#include "uFmxBank.h"
#include "uKvlBouw.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

// Registers one pair of benchmarks during static initialisation. Each run builds both sides once,
// from one generated set of records, and hands BeurtOmBeurt two steps that refill and repaint an
// already shown table. Making the records and the widgets thus stays outside the measured times.
constexpr int Aantal = 5000;

std::vector<TTransactieRec> Transacties()
{
    const QStringList namen{QStringLiteral("J. de Boer"), QStringLiteral("Voetzorg Groothandel"),
                            QStringLiteral("Rabobank"), QStringLiteral("M. Visser"), QStringLiteral("Verhuur BV")};
    std::vector<TTransactieRec> uit;
    // Every value follows from i, so each run gets the same records. Record 21 is both "genegeerd"
    // (21 % 7 = 0) and has a proposal (21 % 3 = 0).
    for (int i = 0; i < Aantal; ++i) {
        TTransactieRec t;
        t.Id = i + 1;
        t.RekeningId = 4;
        t.RekeningIban = QStringLiteral("NL91RABO0317164300");
        t.Boekdatum = QDate(2026, 1, 1).addDays(i % 365).startOfDay();
        // Gives both signs, from -800000 up to 1199999: i = 0 gives -800000, i = 200 gives 1583800
        // - 800000 = 783800.
        t.Bedrag = Currency::VanEenheden(qint64((i * 7919) % 2000000) - 800000);
        t.TegenNaam = namen[i % namen.size()];
        t.Omschrijving = QStringLiteral("Factuur F2026-%1").arg(i, 5, 10, QLatin1Char('0'));
        t.Status = i % 7 == 0 ? QStringLiteral("genegeerd") : QStringLiteral("nieuw");
        if (i % 3 == 0) {
            t.VoorstelSoort = QStringLiteral("factuur");
            t.VoorstelTekst = t.Omschrijving;
            t.VoorstelScore = 80;
        }
        uit.push_back(std::move(t));
    }
    return uit;
}

struct TBeide {
    TBeide() : scherm(nullptr, &vorm, &vorm), trans(Transacties())
    {
        vorm.resize(1150, 800);
        TKvlDock::Van(&vorm);
        vorm.show();
        ToonTabel(view, &model, 1150, 560);
        QApplication::processEvents();
    }
    // Order matters: scherm is built on vorm and so must come after it, and view is destroyed
    // before the model it shows.
    QWidget vorm;
    TFmxBank scherm;
    std::vector<TTransactieRec> trans;
    // Eight columns for the eight texts of each row below; this model indexes a row without a
    // bounds check.
    TKaleTabel<> model{8};
    QTableView view;
};

void Vullen(benchmark::State& state, bool meetEigen)
{
    TBeide b;
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     b.scherm.VulMutaties(b.trans);
                     // Paints within the step instead of at a later event round.
                     b.scherm.GTrans()->Grid()->viewport()->repaint();
                     return b.scherm.GTrans()->Aantal() == Aantal;
                 },
                 [&] {
                     // Making the texts from the records is part of the bare side's time too.
                     std::vector<QStringList> rijen;
                     rijen.reserve(b.trans.size());
                     for (const auto& t : b.trans)
                         rijen.push_back({DatumTekst(t.Boekdatum), IbanOpmaak(t.RekeningIban), t.TegenNaam,
                                          t.Omschrijving, EuroTekst(t.Bedrag), TransactieStatusTekst(t.Status),
                                          t.AfletterTekst(), t.Opmerking});
                     b.model.Zet(std::move(rijen));
                     b.view.viewport()->repaint();
                     return b.model.rowCount() == Aantal;
                 });
}

const bool Geregistreerd = [] {
    // With 0 as target the ratio is only shown.
    RegistreerBeide("Bank_Vullen", Vullen, 0);
    return true;
}();

} // namespace
