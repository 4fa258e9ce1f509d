// Cold start of the program to its first painted window, against a bare Qt
// main window started the same way.

#include "BenchMeting.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

bool StartEens(const QProcessEnvironment& env, const QString& programma)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(programma);
    p.start();
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Both programs start in turns, so that both meet the same load of the
// machine; only the measured side is timed.
void Start(benchmark::State& state, bool meetEigen)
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
    BeurtOmBeurt(
        state, meetEigen, [&] { return StartEens(env, QStringLiteral(KRAVELIN_PROGRAMMA)); },
        [&] { return StartEens(env, QStringLiteral(KRAVELIN_KAAL_VENSTER)); });
}

void BM_Start_Kaal_venster(benchmark::State& state)
{
    Start(state, false);
}

void BM_Start_Eigen(benchmark::State& state)
{
    Start(state, true);
}

const bool Paren = [] {
    RegistreerPaar("BM_Start_Eigen", "BM_Start_Kaal_venster", 1.5);
    return true;
}();

} // namespace

BENCHMARK(BM_Start_Kaal_venster)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_Start_Eigen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
