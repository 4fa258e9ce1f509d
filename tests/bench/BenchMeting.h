#pragma once
// Pairs of benchmarks whose times are compared: ours against the bare
// library beneath it, with the ratio we aim for.

#include <QApplication>
#include <QString>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>

struct TBenchPaar {
    const char* Eigen;
    const char* Kaal;
    double Doel; // 0: no target, the ratio is only shown
};

// Registers a pair for the ratio table printed after the run.
void RegistreerPaar(const char* eigen, const char* kaal, double doel);

// Registers both sides of `stap(state, meetEigen)` as "BM_<naam>_Kaal" and
// then "BM_<naam>_Eigen", timed by hand in `eenheid` (a fixed number of
// iterations where `iteraties` > 0), and pairs them for the ratio table.
void RegistreerBeide(const char* naam, void (*stap)(benchmark::State&, bool), double doel,
                     benchmark::TimeUnit eenheid = benchmark::kMillisecond, int iteraties = 0);

// Sample data shared by the benchmarks.
QByteArray AfsprakenJson(int aantal);

// The counter of a benchmark of a pair that holds the median, over its
// iterations two at a time, of our steps' time over the bare steps' time.
inline constexpr const char* VerhoudingTeller = "eigen/kaal";

// Each iteration runs one step of ours and one of the bare library, in
// turns, and times only the side measured: both sides then meet the same
// state of the machine (heap, caches, the fake server), whatever drifts
// during the run. A step returns false when it failed.
template <class Eigen, class Kaal>
void BeurtOmBeurt(benchmark::State& state, bool meetEigen, Eigen eigen, Kaal kaal)
{
    // A step's work that is put off is that step's own, done within its
    // time instead of landing in the other side's: a view's delayed layout
    // (a zero timer) and the painting that this layout asks for in turn.
    const auto stap = [&](bool welEigen) {
        const bool goed = welEigen ? eigen() : kaal();
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                QEvent schilder(QEvent::UpdateRequest);
                QCoreApplication::sendEvent(w, &schilder);
            }
        QCoreApplication::processEvents();
        return goed;
    };
    // Two untimed rounds first: glyphs, caches and the heap then stand as in
    // the later rounds, and a step that toggles is back where it began.
    for (int i = 0; i < 2; ++i)
        if (!stap(true) || !stap(false)) {
            state.SkipWithError("stap mislukt");
            return;
        }
    // Each iteration also times the other side's step: the ratio of two
    // iterations' steps (a step that toggles is then back where it began)
    // compares work done a moment apart, and the median of those ratios is
    // what a pair's aim is judged on (VerhoudingTeller); a burst of load
    // elsewhere moves a few of them, not the median.
    std::vector<double> verhoudingen;
    double eigenSom = 0, kaalSom = 0;
    int inRonde = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const bool goed = stap(meetEigen);
        const auto midden = std::chrono::steady_clock::now();
        const bool ander = stap(!meetEigen);
        const auto einde = std::chrono::steady_clock::now();
        const double dit = std::chrono::duration<double>(midden - begin).count();
        const double dat = std::chrono::duration<double>(einde - midden).count();
        state.SetIterationTime(dit);
        if (!goed || !ander)
            state.SkipWithError("stap mislukt");
        (meetEigen ? eigenSom : kaalSom) += dit;
        (meetEigen ? kaalSom : eigenSom) += dat;
        if (++inRonde == 2) {
            if (goed && ander && kaalSom > 0)
                verhoudingen.push_back(eigenSom / kaalSom);
            eigenSom = kaalSom = 0;
            inRonde = 0;
        }
    }
    if (!verhoudingen.empty()) {
        auto midden = verhoudingen.begin() + std::ptrdiff_t(verhoudingen.size() / 2);
        std::nth_element(verhoudingen.begin(), midden, verhoudingen.end());
        state.counters[VerhoudingTeller] = *midden;
    }
}
