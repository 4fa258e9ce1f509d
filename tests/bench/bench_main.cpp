// The benchmark program: runs every benchmark, then prints each pair's ratio.

#include "BenchMeting.h"
#include "uHttp.h"
#include "uSysteem.h"

#include <QApplication>
#include <QDateTime>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <deque>
#include <map>
#include <string>

namespace {

std::vector<TBenchPaar>& Paren()
{
    static std::vector<TBenchPaar> p;
    return p;
}

// "BM_List_Eigen/real_time" -> "BM_List_Eigen".
std::string Basis(const std::string& naam)
{
    return naam.substr(0, naam.find('/'));
}

// Keeps each benchmark's time per iteration of every repetition, and
// prints only the aggregates of a repeated benchmark (its repetitions are
// summed up in the ratio table).
class TVerhoudingMelder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> tonen;
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                FTijden[Basis(r.benchmark_name())].push_back(r.GetAdjustedRealTime());
            if (r.run_type == Run::RT_Aggregate || r.repetitions <= 1 || r.error_occurred)
                tonen.push_back(r);
        }
        if (!tonen.empty())
            ConsoleReporter::ReportRuns(tonen);
    }
    // Every repetition's time, by benchmark.
    const std::map<std::string, std::vector<double>>& Tijden() const { return FTijden; }

private:
    std::map<std::string, std::vector<double>> FTijden;
};

// A side of a pair over its repetitions. Noise of a shared machine only
// ever adds time, so the fastest repetition is the figure it moves least.
struct TReeks {
    double Min = 0;
    double Mediaan = 0;
    double Spreiding = 0; // (slowest - fastest) / fastest
};

TReeks Vat(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    return {t.front(), n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2, t.back() / t.front() - 1};
}

} // namespace

void RegistreerPaar(const char* eigen, const char* kaal, double doel)
{
    Paren().push_back({eigen, kaal, doel});
}

void RegistreerBeide(const char* naam, void (*stap)(benchmark::State&, bool), double doel,
                     benchmark::TimeUnit eenheid, int iteraties)
{
    // The pairs keep pointers to the names: a deque never moves its strings.
    static std::deque<std::string> namen;
    const std::string& kaal = namen.emplace_back("BM_" + std::string(naam) + "_Kaal");
    const std::string& eigen = namen.emplace_back("BM_" + std::string(naam) + "_Eigen");
    for (const bool meetEigen : {false, true}) {
        auto* b = benchmark::RegisterBenchmark((meetEigen ? eigen : kaal).c_str(), stap, meetEigen);
        b->Unit(eenheid)->UseManualTime();
        if (iteraties > 0)
            b->Iterations(iteraties);
    }
    RegistreerPaar(eigen.c_str(), kaal.c_str(), doel);
}

QByteArray AfsprakenJson(int aantal)
{
    // Appointments as the entity list sends them: references as
    // "@xdata.ref", times zone-less, now and then a note.
    QByteArray uit = "{\"value\":[";
    const QDateTime begin(QDate(2026, 1, 5), QTime(8, 30));
    for (int i = 1; i <= aantal; ++i) {
        if (i > 1)
            uit += ',';
        const QDateTime start = begin.addSecs(qint64(i) * 1800);
        uit += "{\"$id\":" + QByteArray::number(i) + ",\"Id\":" + QByteArray::number(1000 + i) +
               ",\"Klant@xdata.ref\":\"Klant(" + QByteArray::number(1 + i % 1500) + ")\"" +
               ",\"Medewerker@xdata.ref\":\"Medewerker(" + QByteArray::number(1 + i % 6) + ")\"" +
               ",\"BehandelingType@xdata.ref\":\"BehandelingType(" + QByteArray::number(1 + i % 14) + ")\"" +
               ",\"StartTijd\":\"" + start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + "\"" +
               ",\"EindTijd\":\"" + start.addSecs(2700).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + "\"" +
               ",\"Status\":\"" + (i % 7 == 0 ? "asVoltooid" : "asGepland") + "\"" +
               ",\"Locatie\":\"" + (i % 5 == 0 ? "loAmbulant" : "loSalon") + "\"" +
               ",\"Notitie\":" + (i % 3 == 0 ? QByteArray("\"Pijnlijke likdoorn links, controle over zes weken; \\u00e9\\u00eb\"") : QByteArray("null")) +
               ",\"HerinneringVerzonden\":" + (i % 2 ? "true" : "false") +
               ",\"Vestiging@xdata.ref\":\"Vestiging(1)\",\"Kamer@xdata.ref\":\"Behandelkamer(" + QByteArray::number(1 + i % 3) + ")\"" +
               ",\"ReeksId\":" + (i % 11 == 0 ? QByteArray::number(i / 11) : QByteArray("null")) + "}";
    }
    uit += "]}";
    return uit;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    Systeem::VastTijdzone();
    THttpClient::InitGlobaal();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TVerhoudingMelder melder;
    benchmark::RunSpecifiedBenchmarks(&melder);

    // A pair's aim is judged on the ratio of the fastest repetitions; the
    // ratio of the medians and each side's spread stand beside it.
    const auto& tijden = melder.Tijden();
    std::printf("\n%-36s %-36s %8s %8s %11s %6s\n", "eigen", "kaal", "factor", "mediaan", "spreiding", "doel");
    std::vector<std::string> gehaald, gemist;
    for (const TBenchPaar& p : Paren()) {
        const auto e = tijden.find(p.Eigen);
        const auto k = tijden.find(p.Kaal);
        if (e == tijden.end() || k == tijden.end() || e->second.empty() || k->second.empty())
            continue;
        const TReeks eigen = Vat(e->second), kaal = Vat(k->second);
        if (kaal.Min <= 0)
            continue;
        const double f = eigen.Min / kaal.Min;
        char spreiding[32];
        std::snprintf(spreiding, sizeof spreiding, "%3.0f%%/%3.0f%%", 100 * eigen.Spreiding, 100 * kaal.Spreiding);
        std::printf("%-36s %-36s %7.2fx %7.2fx %11s ", p.Eigen, p.Kaal, f, eigen.Mediaan / kaal.Mediaan, spreiding);
        if (p.Doel > 0) {
            const bool goed = f <= p.Doel;
            (goed ? gehaald : gemist).push_back(p.Eigen);
            std::printf("%5.1fx %s\n", p.Doel, goed ? "ok" : "TE TRAAG");
        } else
            std::printf("%6s\n", "-");
    }
    std::printf("\nfactor: snelste herhaling eigen / snelste kaal; spreiding: (traagste - snelste) / snelste, eigen/kaal\n");
    const auto lijst = [](const char* kop, const std::vector<std::string>& namen) {
        std::printf("%s (%zu):", kop, namen.size());
        for (const std::string& n : namen)
            std::printf(" %s", n.c_str());
        std::printf("\n");
    };
    lijst("Doel gehaald", gehaald);
    lijst("Doel gemist", gemist);
    const bool alles = gemist.empty();
    benchmark::Shutdown();
    return alles ? 0 : 1;
}
