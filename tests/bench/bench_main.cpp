// The benchmark program: runs every benchmark, then prints each pair's ratio.

#include "BenchMeting.h"
#include "uHttp.h"
#include "uSysteem.h"

#include <QApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <cctype>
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

// "BM_List_Eigen/real_time" -> "BM_List_Eigen"; the arguments stay:
// "BM_List_Eigen/1000/manual_time" -> "BM_List_Eigen/1000".
std::string Basis(const std::string& naam)
{
    size_t eind = naam.find('/');
    while (eind != std::string::npos && eind + 1 < naam.size() && std::isdigit(static_cast<unsigned char>(naam[eind + 1]))) {
        const size_t volgende = naam.find('/', eind + 1);
        if (naam.find_first_not_of("0123456789", eind + 1) != volgende)
            break;
        eind = volgende;
    }
    return naam.substr(0, eind);
}

// Keeps each benchmark's time per iteration besides printing it: the
// median of its repetitions when repeated, else its one run.
class TVerhoudingMelder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Iteration)
                FEnkel[Basis(r.benchmark_name())] = r.GetAdjustedRealTime();
            else if (r.aggregate_name == "median")
                FMediaan[Basis(r.run_name.str())] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Tijden() const
    {
        std::map<std::string, double> t = FEnkel;
        for (const auto& [naam, tijd] : FMediaan)
            t[naam] = tijd;
        return t;
    }

private:
    std::map<std::string, double> FEnkel;
    std::map<std::string, double> FMediaan;
};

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

    const std::map<std::string, double> tijden = melder.Tijden();
    std::printf("\n%-44s %-44s %8s %6s\n", "eigen", "kaal", "factor", "doel");
    bool alles = true;
    for (const TBenchPaar& p : Paren()) {
        const auto e = tijden.find(p.Eigen);
        const auto k = tijden.find(p.Kaal);
        if (e == tijden.end() || k == tijden.end() || k->second <= 0)
            continue;
        const double f = e->second / k->second;
        const bool goed = p.Doel <= 0 || f <= p.Doel;
        alles = alles && goed;
        if (p.Doel > 0)
            std::printf("%-44s %-44s %7.2fx %5.1fx %s\n", p.Eigen, p.Kaal, f, p.Doel, goed ? "ok" : "TE TRAAG");
        else
            std::printf("%-44s %-44s %7.2fx %6s\n", p.Eigen, p.Kaal, f, "-");
    }
    benchmark::Shutdown();
    return alles ? 0 : 1;
}
