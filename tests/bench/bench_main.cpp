// The benchmark program: runs every benchmark, then prints each pair's ratio.

#include "BenchMeting.h"
#include "uHttp.h"
#include "uSysteem.h"

#include <QApplication>
#include <QDateTime>
#include <algorithm>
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

// Keeps each benchmark's time per iteration of every repetition and its
// paired ratio, and prints only the aggregates of a repeated benchmark (its
// repetitions are summed up in the ratio table).
class TVerhoudingMelder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> tonen;
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                const std::string naam = Basis(r.benchmark_name());
                FTijden[naam].push_back(r.GetAdjustedRealTime());
                FEenheid[naam] = benchmark::GetTimeUnitString(r.time_unit);
                if (const auto v = r.counters.find(VerhoudingTeller); v != r.counters.end())
                    FVerhoudingen[naam].push_back(v->second.value);
            }
            if (r.run_type == Run::RT_Aggregate || r.repetitions <= 1 || r.error_occurred)
                tonen.push_back(r);
        }
        if (!tonen.empty())
            ConsoleReporter::ReportRuns(tonen);
    }
    // Every repetition's time, and its paired ratio, by benchmark.
    std::vector<double> Tijden(const std::string& naam) const { return Van(FTijden, naam); }
    std::vector<double> Verhoudingen(const std::string& naam) const { return Van(FVerhoudingen, naam); }
    // "12.3 ms": the fastest repetition's time.
    std::string Snelste(const std::string& naam) const
    {
        const std::vector<double> t = Tijden(naam);
        if (t.empty())
            return "-";
        const double snelste = *std::min_element(t.begin(), t.end());
        char uit[32];
        std::snprintf(uit, sizeof uit, snelste >= 100 ? "%.0f %s" : "%.3g %s", snelste, FEenheid.at(naam));
        return uit;
    }

private:
    static std::vector<double> Van(const std::map<std::string, std::vector<double>>& m, const std::string& naam)
    {
        const auto it = m.find(naam);
        return it == m.end() ? std::vector<double>() : it->second;
    }
    std::map<std::string, std::vector<double>> FTijden;
    std::map<std::string, std::vector<double>> FVerhoudingen;
    std::map<std::string, const char*> FEenheid;
};

double Mediaan(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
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

    // A pair's aim is judged on its paired ratio: in every iteration of
    // either side both steps ran a moment apart, and each repetition gives
    // the median of their ratios over two iterations at a time; the factor
    // is the median over the repetitions of both sides, printed beside the lowest and highest of
    // them and the ratio of the fastest repetitions. A pair timed by plain
    // loops has only that last ratio, and is judged on it.
    std::printf("\n%-36s %-36s %8s %13s %8s %9s %9s %6s\n", "eigen", "kaal", "factor", "herhalingen", "snelste",
                "eigen", "kaal", "doel");
    std::vector<std::string> gehaald, gemist;
    for (const TBenchPaar& p : Paren()) {
        const std::vector<double> e = melder.Tijden(p.Eigen), k = melder.Tijden(p.Kaal);
        if (e.empty() || k.empty())
            continue;
        const double snelste = *std::min_element(e.begin(), e.end()) / *std::min_element(k.begin(), k.end());
        std::vector<double> v = melder.Verhoudingen(p.Eigen);
        const std::vector<double> vk = melder.Verhoudingen(p.Kaal);
        v.insert(v.end(), vk.begin(), vk.end());
        const double f = v.empty() ? snelste : Mediaan(v);
        char bereik[32] = "-";
        if (!v.empty())
            std::snprintf(bereik, sizeof bereik, "%.2f-%.2f", *std::min_element(v.begin(), v.end()),
                          *std::max_element(v.begin(), v.end()));
        std::printf("%-36s %-36s %7.2fx %13s %7.2fx %9s %9s ", p.Eigen, p.Kaal, f, bereik, snelste,
                    melder.Snelste(p.Eigen).c_str(), melder.Snelste(p.Kaal).c_str());
        if (p.Doel > 0) {
            const bool goed = f <= p.Doel;
            (goed ? gehaald : gemist).push_back(p.Eigen);
            std::printf("%5.1fx %s\n", p.Doel, goed ? "ok" : "TE TRAAG");
        } else
            std::printf("%6s\n", "-");
    }
    std::printf("\nfactor: mediaan over de herhalingen van beide kanten van de mediaan van eigen/kaal\n"
                "per twee beurten;\n"
                "herhalingen: laagste-hoogste daarvan; snelste: snelste herhaling eigen / snelste kaal,\n"
                "met de tijden van die twee herhalingen\n");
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
