// "Alles uitklappen" on the purchase-invoices screen with 5,000 invoices
// and 50,000 lines, against filling a bare QTableView model with the same
// texts; both sides collapse again after each step.

#include "BenchMeting.h"
#include "BenchOpzet.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxInkoopGrid.h"
#include "uKvlBouw.h"

#include <QApplication>
#include <QJsonObject>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Facturen = 5000;
// Also used to number the lines, so that their Ids stay unique when it changes.
constexpr int RegelsPer = 10;

// Sets up the loaded screen and the bare view once, and records the row texts of the collapsed and
// expanded tree for the bare side to fill with.
struct TOpzet : TBenchSessie {
    TOpzet()
    {
        std::vector<QJsonObject> f, r;
        for (int i = 1; i <= Facturen; ++i) {
            f.push_back(QJsonObject{{u"Id"_qs, i},
                                    {u"LeverancierNaam"_qs, u"Leverancier %1"_qs.arg(i % 40)},
                                    {u"Factuurnummer"_qs, u"F-%1"_qs.arg(i)},
                                    {u"Factuurdatum"_qs, QDate(2026, 1, 1).addDays(i % 360).toString(u"yyyy-MM-dd"_qs)},
                                    {u"TotaalExclBtw"_qs, 100.0 + i},
                                    {u"TotaalBtw"_qs, 21.0},
                                    {u"TotaalInclBtw"_qs, 121.0 + i},
                                    {u"Status"_qs, i % 3 == 0 ? u"ikConcept"_qs : u"ikGeboekt"_qs},
                                    {u"Bron"_qs, u"ibPdf"_qs},
                                    {u"Betaalwijze"_qs, u"biPin"_qs},
                                    {u"AftrekType"_qs, u"atBelast100"_qs}});
            // Line Ids run on across invoices: invoice 1 has 1 to 10, and invoice 2 starts at (2 -
            // 1) * 10 + 0 + 1 = 11. Each line points to its invoice through the reference text,
            // which must carry the same i as the invoice's Id.
            for (int k = 0; k < RegelsPer; ++k)
                r.push_back(QJsonObject{{u"Id"_qs, (i - 1) * RegelsPer + k + 1},
                                        {u"Factuur@xdata.ref"_qs, u"InkoopFactuur(%1)"_qs.arg(i)},
                                        {u"Volgorde"_qs, k},
                                        {u"Omschrijving"_qs, u"Regel %1"_qs.arg(k)},
                                        {u"Aantal"_qs, 1},
                                        {u"BedragExclBtw"_qs, 10.0},
                                        {u"BtwPercentage"_qs, 21},
                                        {u"BtwBedrag"_qs, 2.1},
                                        {u"AftrekType"_qs, u"atBelast100"_qs}});
        }
        // The server gets its data before the session opens and the screen loads, so that Laad
        // finds the full set.
        server.ZetEntiteiten(u"InkoopFactuur"_qs, f);
        server.ZetEntiteiten(u"InkoopFactuurRegel"_qs, r);
        server.Antwoord(u"GET"_qs, u"inkoop/Documenten"_qs, TNepAntwoord::Waarde("[]"));
        OpenSessie();
        ouder = ToonVorm(vorm, 1400, 860);
        scherm = std::make_unique<TFmxInkoopGrid>(nullptr, &vorm, ouder);
        scherm->Laad();
        // The buttons are found by their exact caption. A changed caption leaves the pointer null,
        // and the clicks below need both.
        for (QPushButton* k : vorm.findChildren<QPushButton*>()) {
            if (k->text() == u"Alles uitklappen"_qs)
                uit = k;
            if (k->text() == u"Alles inklappen"_qs)
                in = k;
        }
        // the same texts the expanded tree shows
        for (int r = 0; r < scherm->Grid()->Model()->rowCount(); ++r)
            dicht.push_back(scherm->Grid()->Model()->Waarden(r));
        // The rows are read straight after the click, without handling events first, so the model
        // must hold the expanded rows by the time click returns. The loop asks for rowCount again
        // because it has grown.
        uit->click();
        for (int r = 0; r < scherm->Grid()->Model()->rowCount(); ++r)
            open.push_back(scherm->Grid()->Model()->Waarden(r));
        // Back to collapsed, the state each measured step starts from and returns to.
        in->click();
        ToonTabel(kaal, &model, 1400, 700);
        QApplication::processEvents();
    }
    QWidget vorm;
    QWidget* ouder = nullptr;
    std::unique_ptr<TFmxInkoopGrid> scherm;
    QPushButton* uit = nullptr;
    QPushButton* in = nullptr;
    std::vector<QStringList> dicht, open;
    TKaleTabel<true> model{15};
    QTableView kaal;
};

// Never freed: its widgets cannot outlive the application object.
TOpzet& Opzet()
{
    // Built on the first call and shared by every later run, so the costly loading happens once
    // and a step must leave the screen as it found it.
    static TOpzet* o = new TOpzet;
    return *o;
}

// Returns true so that it can stand before a check in one && expression: the events are handled
// first, then the rows are counted.
bool Klaar()
{
    QApplication::processEvents();
    return true;
}

void Uitklappen(benchmark::State& state, bool meetEigen)
{
    TOpzet& o = Opzet();
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     // Both clicks come before the events are handled, so a step covers expanding
                     // and collapsing together. The bare side does the same with its two fills.
                     o.uit->click();
                     o.in->click();
                     // Only the collapsed count is checked: 5,000 rows, one per invoice.
                     return Klaar() && o.scherm->Grid()->Model()->rowCount() == Facturen;
                 },
                 [&] {
                     // The recorded lists are passed without being moved, as each step needs them
                     // again.
                     o.model.Zet(o.open);
                     o.model.Zet(o.dicht);
                     return Klaar();
                 });
}

const bool Geregistreerd = [] {
    RegistreerBeide("Inkoop_Uitklappen", Uitklappen, 2.0, benchmark::kMillisecond, 5);
    return true;
}();

} // namespace
