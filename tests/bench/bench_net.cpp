// A typed contract call and an entity list on loopback, against a bare
// libcurl request to the same fake server.

#include "BenchMeting.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uEntities.h"
#include "uServiceInterfaces.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <memory>

namespace {

struct TNetOpzet {
    TNetOpzet()
    {
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("agenda/IsBeschikbaar"),
                        TNepAntwoord::Waarde("true"));
        std::vector<QJsonObject> afspraken;
        const QJsonArray a = QJsonDocument::fromJson(AfsprakenJson(50)).object().value(QStringLiteral("value")).toArray();
        for (const QJsonValue& v : a)
            afspraken.push_back(v.toObject());
        server.ZetEntiteiten(QStringLiteral("Afspraak"), afspraken);

        MaakSessieOp(server.BasisUrl(), map.path());
    }
    QTemporaryDir map;
    TNepServer server;
};

TNetOpzet& Opzet()
{
    static TNetOpzet o;
    return o;
}

size_t Schrijf(char* p, size_t n, size_t m, void* doel)
{
    static_cast<std::string*>(doel)->append(p, n * m);
    return n * m;
}

void KaalCurl(benchmark::State& state, const QString& pad)
{
    const QByteArray url = (Opzet().server.BasisUrl() + u'/' + pad).toUtf8();
    std::unique_ptr<CURL, void (*)(CURL*)> h(curl_easy_init(), curl_easy_cleanup);
    std::string inhoud;
    curl_easy_setopt(h.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, Schrijf);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &inhoud);
    curl_easy_setopt(h.get(), CURLOPT_ACCEPT_ENCODING, ""); // as our transport asks
    for (auto _ : state) {
        inhoud.clear();
        if (curl_easy_perform(h.get()) != CURLE_OK)
            state.SkipWithError("curl");
        benchmark::DoNotOptimize(inhoud.data());
    }
}

void BM_Contract_Kaal_curl(benchmark::State& state)
{
    KaalCurl(state, QStringLiteral("agenda/IsBeschikbaar?MedewerkerId=1&StartTijd=%272026-12-15T09:00:00%27"
                                   "&EindTijd=%272026-12-15T09:45:00%27&NegeerAfspraakId=0"));
}

void BM_Contract_Eigen(benchmark::State& state)
{
    Opzet();
    const QDateTime start(QDate(2026, 12, 15), QTime(9, 0));
    for (auto _ : state) {
        const bool vrij = TClientSession::Instance().Agenda().IsBeschikbaar(1, start, start.addSecs(2700), 0);
        benchmark::DoNotOptimize(vrij);
    }
}

void BM_List_Kaal_curl(benchmark::State& state)
{
    KaalCurl(state, QStringLiteral("Afspraak"));
}

void BM_List_Eigen(benchmark::State& state)
{
    Opzet();
    for (auto _ : state) {
        const auto lijst = TClientSession::Instance().Client().List<TAfspraak>();
        if (lijst.size() != 50)
            state.SkipWithError("list");
        benchmark::DoNotOptimize(lijst.data());
    }
}

const bool Paren = [] {
    RegistreerPaar("BM_Contract_Eigen", "BM_Contract_Kaal_curl", 1.5);
    RegistreerPaar("BM_List_Eigen", "BM_List_Kaal_curl", 1.5);
    return true;
}();

} // namespace

BENCHMARK(BM_Contract_Kaal_curl)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Contract_Eigen)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_List_Kaal_curl)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_List_Eigen)->Unit(benchmark::kMicrosecond)->UseRealTime();
