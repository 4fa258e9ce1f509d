// A typed contract call, an entity list and a write on loopback (the write
// also over TLS), against a bare libcurl request to the same fake server.

#include "BenchMeting.h"
#include "BenchOpzet.h"
#include "NepCertificaat.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uEntities.h"
#include "uHttp.h"
#include "uServiceInterfaces.h"
#include "uXDataClient.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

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
        AntwoordUitGeheugen(server, QStringLiteral("Afspraak"));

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

// One bare libcurl GET of `pad` on a handle of its own, as our transport
// asks it (compressed answers allowed).
class TKaleCurl {
public:
    explicit TKaleCurl(const QString& pad)
        : FUrl((Opzet().server.BasisUrl() + u'/' + pad).toUtf8()), FH(curl_easy_init(), curl_easy_cleanup)
    {
        curl_easy_setopt(FH.get(), CURLOPT_URL, FUrl.constData());
        curl_easy_setopt(FH.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(FH.get(), CURLOPT_WRITEFUNCTION, Schrijf);
        curl_easy_setopt(FH.get(), CURLOPT_WRITEDATA, &FInhoud);
        curl_easy_setopt(FH.get(), CURLOPT_ACCEPT_ENCODING, "");
    }
    bool operator()()
    {
        FInhoud.clear();
        const bool goed = curl_easy_perform(FH.get()) == CURLE_OK;
        benchmark::DoNotOptimize(FInhoud.data());
        return goed;
    }
    const std::string& Inhoud() const { return FInhoud; }

private:
    QByteArray FUrl;
    std::unique_ptr<CURL, void (*)(CURL*)> FH;
    std::string FInhoud;
};

template <class Eigen>
void Beurten(benchmark::State& state, const QString& pad, Eigen eigen, bool meetEigen)
{
    Opzet();
    TKaleCurl kaal(pad);
    BeurtOmBeurt(state, meetEigen, eigen, [&] { return kaal(); });
}

const QString ContractPad = QStringLiteral(
    "agenda/IsBeschikbaar?MedewerkerId=1&StartTijd=%272026-12-15T09:00:00%27"
    "&EindTijd=%272026-12-15T09:45:00%27&NegeerAfspraakId=0");

bool Contract()
{
    const QDateTime start(QDate(2026, 12, 15), QTime(9, 0));
    const bool vrij = TClientSession::Instance().Agenda().IsBeschikbaar(1, start, start.addSecs(2700), 0);
    benchmark::DoNotOptimize(vrij);
    return true;
}

bool List()
{
    const auto lijst = TClientSession::Instance().Client().List<TAfspraak>();
    benchmark::DoNotOptimize(lijst.data());
    return lijst.size() == 50;
}

void BM_Contract_Kaal_curl(benchmark::State& state)
{
    Beurten(state, ContractPad, Contract, false);
}

void BM_Contract_Eigen(benchmark::State& state)
{
    Beurten(state, ContractPad, Contract, true);
}

// An appointment as a plain Qt program keeps it: the values of the answer's
// fields, the times read as dates.
struct TKaleAfspraak {
    int Id = 0;
    QString Klant, Medewerker, BehandelingType, Vestiging, Kamer; // the references' texts
    QDateTime StartTijd, EindTijd;
    QString Status, Locatie;
    std::optional<QString> Notitie;
    bool HerinneringVerzonden = false;
    std::optional<int> ReeksId;
};

// The bare side of the list: the same GET, the answer read by QJsonDocument
// and each object's fields into a plain struct, as our list reads them into
// the entities.
void ListBeurten(benchmark::State& state, bool meetEigen)
{
    Opzet();
    TKaleCurl kaal(QStringLiteral("Afspraak"));
    BeurtOmBeurt(state, meetEigen, List, [&] {
        if (!kaal())
            return false;
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromRawData(kaal.Inhoud().data(), qsizetype(kaal.Inhoud().size())));
        std::vector<TKaleAfspraak> lijst;
        for (const QJsonValue& v : doc.object().value(u"value").toArray()) {
            const QJsonObject o = v.toObject();
            TKaleAfspraak a;
            a.Id = o.value(u"Id").toInt();
            a.Klant = o.value(u"Klant@xdata.ref").toString();
            a.Medewerker = o.value(u"Medewerker@xdata.ref").toString();
            a.BehandelingType = o.value(u"BehandelingType@xdata.ref").toString();
            a.StartTijd = QDateTime::fromString(o.value(u"StartTijd").toString(), Qt::ISODate);
            a.EindTijd = QDateTime::fromString(o.value(u"EindTijd").toString(), Qt::ISODate);
            a.Status = o.value(u"Status").toString();
            a.Locatie = o.value(u"Locatie").toString();
            if (const QJsonValue n = o.value(u"Notitie"); n.isString())
                a.Notitie = n.toString();
            a.HerinneringVerzonden = o.value(u"HerinneringVerzonden").toBool();
            a.Vestiging = o.value(u"Vestiging@xdata.ref").toString();
            a.Kamer = o.value(u"Kamer@xdata.ref").toString();
            if (const QJsonValue r = o.value(u"ReeksId"); r.isDouble())
                a.ReeksId = r.toInt();
            lijst.push_back(std::move(a));
        }
        benchmark::DoNotOptimize(lijst.data());
        return lijst.size() == 50;
    });
}

void BM_List_Kaal_curl(benchmark::State& state)
{
    ListBeurten(state, false);
}

void BM_List_Eigen(benchmark::State& state)
{
    ListBeurten(state, true);
}

// The bare libcurl POST of a status change, on a handle of its own that
// keeps its connection, or with `nieuweVerbinding` takes a new one for
// every POST (libcurl's own option); `ca`: the certificate (PEM) it trusts
// over TLS.
class TKalePost {
public:
    TKalePost(const QString& basis, bool nieuweVerbinding, const QByteArray& ca = {})
        : FUrl((basis + QStringLiteral("/agenda/WijzigStatus")).toUtf8()), FH(curl_easy_init(), curl_easy_cleanup),
          FKoppen(curl_slist_append(curl_slist_append(nullptr, "content-type: application/json"), "Expect:"),
                  curl_slist_free_all)
    {
        curl_easy_setopt(FH.get(), CURLOPT_URL, FUrl.constData());
        if (!ca.isEmpty()) {
            curl_blob blob{const_cast<char*>(ca.constData()), size_t(ca.size()), CURL_BLOB_COPY};
            curl_easy_setopt(FH.get(), CURLOPT_CAINFO_BLOB, &blob);
        }
        curl_easy_setopt(FH.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(FH.get(), CURLOPT_POST, 1L);
        curl_easy_setopt(FH.get(), CURLOPT_POSTFIELDS, Inhoud);
        curl_easy_setopt(FH.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(std::strlen(Inhoud)));
        curl_easy_setopt(FH.get(), CURLOPT_HTTPHEADER, FKoppen.get());
        curl_easy_setopt(FH.get(), CURLOPT_WRITEFUNCTION, Schrijf);
        curl_easy_setopt(FH.get(), CURLOPT_WRITEDATA, &FAntwoord);
        if (nieuweVerbinding)
            curl_easy_setopt(FH.get(), CURLOPT_FRESH_CONNECT, 1L);
    }
    bool operator()()
    {
        FAntwoord.clear();
        long status = 0;
        const bool goed = curl_easy_perform(FH.get()) == CURLE_OK;
        curl_easy_getinfo(FH.get(), CURLINFO_RESPONSE_CODE, &status);
        return goed && status == 204;
    }

private:
    static constexpr const char* Inhoud = R"({"AfspraakId":12,"NieuweStatus":"asVoltooid"})";
    QByteArray FUrl;
    std::unique_ptr<CURL, void (*)(CURL*)> FH;
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> FKoppen;
    std::string FAntwoord;
};

// A write straight to a server that keeps connections open, as a real one
// does, both sides on a new connection for every write: ours so that a
// broken one is never sent again, the bare libcurl POST through its own
// option. The pair then weighs our typed write, not the connection, whose
// cost the pair over TLS shows; on loopback a new connection alone is
// about twice a kept one, and with a factor that close to the aim the
// machine's load decided whether it was met.
struct TSchrijfOpzet {
    TSchrijfOpzet()
    {
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("agenda/WijzigStatus"), TNepAntwoord::Leeg());
        client.ZetBasisAdres(server.BasisUrl());
    }
    TNepServer server{QStringLiteral("127.0.0.1"), true};
    TXDataClient client;
};

TSchrijfOpzet& SchrijfOpzet()
{
    static TSchrijfOpzet o;
    return o;
}

void PostBeurten(benchmark::State& state, bool meetEigen)
{
    TSchrijfOpzet& o = SchrijfOpzet();
    TKalePost kaal(o.server.BasisUrl(), true);
    BeurtOmBeurt(
        state, meetEigen,
        [&o] {
            o.client.Service<IAgendaService>().WijzigStatus(12, QStringLiteral("asVoltooid"));
            return true;
        },
        [&] { return kaal(); });
}

// The same write over TLS on loopback, where a practice pays for it: ours
// on a new connection, as every write, which resumes the TLS session of
// the one before it; the bare libcurl POST reuses its connection. The
// server keeps connections open; its certificate is made at run time and
// trusted by both sides, verification on.
struct TTlsOpzet {
    TTlsOpzet()
    {
        THttpClient::VertrouwTestCa(certificaat.Pem());
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("agenda/WijzigStatus"), TNepAntwoord::Leeg());
        client.ZetBasisAdres(server.BasisUrl());
    }
    TNepCertificaat certificaat;
    TNepServer server{certificaat, true};
    TXDataClient client;
};

void PostTls(benchmark::State& state, bool meetEigen)
{
    static TTlsOpzet o;
    TKalePost kaal(o.server.BasisUrl(), false, o.certificaat.Pem());
    // A session to resume, as after the sign-in.
    o.client.Service<IAgendaService>().WijzigStatus(12, QStringLiteral("asVoltooid"));
    const long handdrukVoor = o.server.TlsHandshakes(), hervatVoor = o.server.TlsHervat();
    long eigenStappen = 0;
    BeurtOmBeurt(
        state, meetEigen,
        [&] {
            o.client.Service<IAgendaService>().WijzigStatus(12, QStringLiteral("asVoltooid"));
            ++eigenStappen;
            return true;
        },
        [&] { return kaal(); });
    // Each write of ours made a handshake of its own and resumed a session;
    // the bare side added at most the one of its connection.
    const long handdruk = o.server.TlsHandshakes() - handdrukVoor, hervat = o.server.TlsHervat() - hervatVoor;
    if (handdruk < eigenStappen || handdruk > eigenStappen + 1 || hervat < eigenStappen)
        state.SkipWithError("een schrijfactie nam geen nieuwe, hervatte verbinding");
    state.counters["hervat"] = double(hervat);
}

void BM_Post_Kaal_curl(benchmark::State& state)
{
    PostBeurten(state, false);
}

void BM_Post_Eigen(benchmark::State& state)
{
    PostBeurten(state, true);
}

const bool Paren = [] {
    RegistreerPaar("BM_Contract_Eigen", "BM_Contract_Kaal_curl", 1.5);
    RegistreerPaar("BM_List_Eigen", "BM_List_Kaal_curl", 1.2);
    RegistreerPaar("BM_Post_Eigen", "BM_Post_Kaal_curl", 2.0);
    RegistreerBeide("PostTls", PostTls, 0, benchmark::kMicrosecond);
    return true;
}();

} // namespace

BENCHMARK(BM_Contract_Kaal_curl)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Contract_Eigen)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_List_Kaal_curl)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_List_Eigen)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Post_Kaal_curl)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Post_Eigen)->Unit(benchmark::kMicrosecond)->UseManualTime();
