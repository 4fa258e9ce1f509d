// Reading entity lists and writing records, against Qt's JSON alone.

#include "BenchMeting.h"
#include "uEntities.h"
#include "uJsonVelden.h"
#include "uServiceRecords.h"
#include "uXDataClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

// Compares the program's own JSON reading and writing with QJsonDocument on 10,000 records. The
// reading benchmarks share one text and give the same two steps to BeurtOmBeurt; only the flag
// differs. The writing benchmarks are plain loops over data built beforehand, so their pair has no
// paired ratio and is compared on the fastest repetitions.
constexpr int Aantal = 10000;

// Built on the first call and kept, so both readers parse the very same bytes.
const QByteArray& Afspraken()
{
    static const QByteArray json = AfsprakenJson(Aantal);
    return json;
}

// A parse error gives a null document, which makes the step fail. DoNotOptimize keeps the compiler
// from dropping a result nobody reads.
bool KaalLezen()
{
    const QJsonDocument d = QJsonDocument::fromJson(Afspraken());
    benchmark::DoNotOptimize(d);
    return !d.isNull();
}

// As the entity list reads its answer.
bool EntiteitenLezen()
{
    // The answer is put together once; later steps time the decoding into records without any
    // request.
    static const THttpAntwoord antwoord = [] {
        THttpAntwoord a;
        a.Status = 200;
        a.Inhoud = Afspraken();
        return a;
    }();
    const std::vector<TAfspraak> uit = TXDataClient::LeesLijst<TAfspraak>(QStringLiteral("Afspraak"), antwoord, nullptr);
    benchmark::DoNotOptimize(uit.data());
    return uit.size() == size_t(Aantal);
}

void BM_Afspraken_Kaal_fromJson(benchmark::State& state)
{
    BeurtOmBeurt(state, false, EntiteitenLezen, KaalLezen);
    // Both sides count the same text per iteration, so their bytes per second can be compared
    // directly.
    state.SetBytesProcessed(qint64(state.iterations()) * Afspraken().size());
    state.counters["MB"] = double(Afspraken().size()) / 1e6;
}

void BM_Afspraken_Entiteiten(benchmark::State& state)
{
    BeurtOmBeurt(state, true, EntiteitenLezen, KaalLezen);
    state.SetBytesProcessed(qint64(state.iterations()) * Afspraken().size());
}

std::vector<TAgendaItem> AgendaItems()
{
    std::vector<TAgendaItem> uit(Aantal);
    const QDateTime begin(QDate(2026, 1, 5), QTime(8, 30));
    for (int i = 0; i < Aantal; ++i) {
        TAgendaItem& a = uit[size_t(i)];
        a.AfspraakId = 1000 + i;
        // Starts are half an hour apart and last 45 minutes, so neighbours overlap: item 0 runs
        // 08:30-09:15, item 1 starts at 09:00. They run on through the night; item 31 starts at
        // midnight.
        a.StartTijd = begin.addSecs(qint64(i) * 1800);
        a.EindTijd = a.StartTijd.addSecs(2700);
        a.KlantId = 1 + i % 1500;
        a.KlantNaam = QStringLiteral("Marieke van den Bergh-Ëlsink");
        a.Behandeling = QStringLiteral("Medische voetzorg (diabetes)");
        a.MedewerkerId = 1 + i % 6;
        a.MedewerkerNaam = QStringLiteral("Ans de Vries");
        a.Kleur = QStringLiteral("#3A7BD5");
        a.Status = QStringLiteral("asGepland");
        a.Locatie = QStringLiteral("loSalon");
        // Items 0, 3, 6 and so on carry a note, the others an empty string, so the writer meets
        // both.
        a.Notitie = i % 3 ? QString() : QStringLiteral("Pijnlijke likdoorn links, controle over zes weken");
        a.Adres = QStringLiteral("Dorpsstraat 12");
        a.Postcode = QStringLiteral("8161 AB");
        a.Plaats = QStringLiteral("Epe");
        a.Telefoon = QStringLiteral("0578-123456");
        a.VestigingId = 1;
        a.VestigingNaam = QStringLiteral("Hoofdvestiging");
        a.KamerId = 1 + i % 3;
        a.KamerNaam = QStringLiteral("Kamer 1");
    }
    return uit;
}

void BM_Schrijven_Eigen(benchmark::State& state)
{
    const std::vector<TAgendaItem> items = AgendaItems();
    // Remembers the size for the counter, because the text itself is gone after each iteration.
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray json = kvl::NaarJson(items);
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_Schrijven_Kaal_toJson(benchmark::State& state)
{
    // The same data as Qt's own tree, built outside the timing.
    const QJsonDocument d = QJsonDocument::fromJson(kvl::NaarJson(AgendaItems()));
    // Only the writing of the finished tree is timed. Compact leaves out indentation, which would
    // add bytes and work.
    for (auto _ : state) {
        const QByteArray json = d.toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(json.data());
    }
}

// The names must equal the function names below: the ratio table looks times up by them, after
// cutting off a suffix such as /manual_time, and skips a pair without times. With aim 2.0 the own
// reader may take at most twice the bare time; 0 sets no aim.
const bool Paren = [] {
    RegistreerPaar("BM_Afspraken_Entiteiten", "BM_Afspraken_Kaal_fromJson", 2.0);
    RegistreerPaar("BM_Schrijven_Eigen", "BM_Schrijven_Kaal_toJson", 0);
    return true;
}();

} // namespace

// Manual time is needed because each iteration runs both steps while only one side's time counts.
// Keep the unit equal within a pair, as the fastest times are divided without conversion.
BENCHMARK(BM_Afspraken_Kaal_fromJson)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Afspraken_Entiteiten)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Schrijven_Eigen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Schrijven_Kaal_toJson)->Unit(benchmark::kMillisecond);
