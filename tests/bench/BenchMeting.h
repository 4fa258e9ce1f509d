#pragma once
// Pairs of benchmarks whose times are compared: ours against the bare
// library beneath it, with the ratio we aim for.

#include <QString>
#include <vector>

struct TBenchPaar {
    const char* Eigen;
    const char* Kaal;
    double Doel; // 0: no target, the ratio is only shown
};

// Registers a pair for the ratio table printed after the run.
void RegistreerPaar(const char* eigen, const char* kaal, double doel);

// Sample data shared by the benchmarks.
QByteArray AfsprakenJson(int aantal);
