// Cold start of the program to its first painted window, against a bare Qt
// main window started the same way.

#include "BenchMeting.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void Start(benchmark::State& state, const QString& programma)
{
    QTemporaryDir thuis;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KRAVELIN_STOP_NA_EERSTE_BEELD"), QStringLiteral("1"));
    // A fresh user: no linked practice, no earlier settings.
    env.insert(QStringLiteral("HOME"), thuis.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), thuis.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), thuis.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), thuis.path() + QStringLiteral("/cache"));
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProgram(programma);
        p.start();
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("start mislukt");
            break;
        }
    }
}

void BM_Start_Kaal_venster(benchmark::State& state)
{
    Start(state, QStringLiteral(KRAVELIN_KAAL_VENSTER));
}

void BM_Start_Eigen(benchmark::State& state)
{
    Start(state, QStringLiteral(KRAVELIN_PROGRAMMA));
}

const bool Paren = [] {
    RegistreerPaar("BM_Start_Eigen", "BM_Start_Kaal_venster", 1.5);
    return true;
}();

} // namespace

BENCHMARK(BM_Start_Kaal_venster)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Start_Eigen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
