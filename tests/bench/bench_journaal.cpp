// The journal with 20,000 posts: the load from the fake server against the
// same GET with bare libcurl, QJsonDocument and a plain model fill; and a
// change of the source filter against a bare model reset with the same
// texts, made from the same records.

#include "BenchMeting.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uBoekhoudData.h"
#include "uClientSession.h"
#include "uFmxBoekhouding.h"
#include "uKvlBouw.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <memory>

namespace {

constexpr int Posten = 20000;

const char* const Bronnen[] = {"jbMemoriaal",    "jbVerkoopfactuur", "jbBetaling",
                               "jbInkoopfactuur", "jbInkoopbetaling", "jbInkoopboeking",
                               "jbProRata",       "jbBeginbalans",    "jbBankmutatie"};

class TKaalModel : public QAbstractTableModel {
public:
    void Zet(std::vector<QStringList> r)
    {
        beginResetModel();
        FRijen = std::move(r);
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(FRijen.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        return rol == Qt::DisplayRole ? QVariant(FRijen[size_t(i.row())][i.column()]) : QVariant();
    }

private:
    std::vector<QStringList> FRijen;
};

size_t Schrijf(char* p, size_t n, size_t m, void* doel)
{
    static_cast<QByteArray*>(doel)->append(p, qsizetype(n * m));
    return n * m;
}

QString BronNaam(const QString& code)
{
    for (size_t i = 0; i < std::size(Bronnen); ++i)
        if (code == QLatin1String(Bronnen[i]))
            return QString::fromUtf16(BronNamen[i]);
    return {};
}

struct TOpzet {
    TOpzet()
    {
        const int jaar = QDate::currentDate().year();
        std::vector<QJsonObject> posten;
        posten.reserve(Posten);
        for (int i = 1; i <= Posten; ++i)
            posten.push_back({{QStringLiteral("Id"), i},
                              {QStringLiteral("Datum"), QDate(jaar, 1, 1).addDays(i % 360).toString(Qt::ISODate)},
                              {QStringLiteral("Boekstuk"), QStringLiteral("F%1-%2").arg(jaar).arg(i, 5, 10, QLatin1Char('0'))},
                              {QStringLiteral("Omschrijving"), QStringLiteral("Boeking %1").arg(i)},
                              {QStringLiteral("Bron"), QLatin1String(Bronnen[i % 9])},
                              {QStringLiteral("Gebruiker"), i % 2 ? QStringLiteral("Ans de Vries") : QStringLiteral("Systeem")}});
        server.ZetEntiteiten(QStringLiteral("Journaalpost"), posten);
        server.ZetEntiteiten(QStringLiteral("JournaalRegel"), {});
        MaakSessieOp(server.BasisUrl(), map.path());
        vorm.resize(1150, 860);
        TKvlDock::Van(&vorm);
        vorm.show();
        scherm = std::make_unique<TFmxJournaal>(nullptr, &vorm, &vorm);
        kaal.setModel(&model);
        kaal.resize(1150, 600);
        kaal.show();
        QApplication::processEvents();
    }
    ~TOpzet()
    {
        scherm.reset();
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    QTemporaryDir map;
    TNepServer server;
    QWidget vorm;
    std::unique_ptr<TFmxJournaal> scherm;
    TKaalModel model;
    QTableView kaal;
};

bool Klaar()
{
    QApplication::processEvents();
    return true;
}

QStringList Rij(const QJsonObject& p)
{
    return {DatumTekst(QDate::fromString(p.value(u"Datum").toString(), Qt::ISODate)), p.value(u"Boekstuk").toString(),
            p.value(u"Omschrijving").toString(), BronNaam(p.value(u"Bron").toString()), p.value(u"Gebruiker").toString()};
}

void Laden(benchmark::State& state, bool meetEigen)
{
    TOpzet o;
    // The very request the screen sends for its posts.
    o.scherm->Laad();
    QByteArray url;
    QUrl basis(o.server.BasisUrl());
    basis.setPath(QString());
    for (const auto& v : o.server.Verzoeken())
        if (v.Pad.endsWith(QStringLiteral("/Journaalpost")))
            url = (basis.toString() + v.RuwPad).toUtf8();
    if (url.isEmpty() || o.scherm->Grid()->Aantal() != Posten) {
        state.SkipWithError("het journaal laadt niet alle boekingen");
        return;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> h(curl_easy_init(), curl_easy_cleanup);
    QByteArray antwoord;
    curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, Schrijf);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &antwoord);
    curl_easy_setopt(h.get(), CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h.get(), CURLOPT_URL, url.constData());
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     o.scherm->Laad();
                     return Klaar() && o.scherm->Grid()->Aantal() == Posten;
                 },
                 [&] {
                     antwoord.clear();
                     if (curl_easy_perform(h.get()) != CURLE_OK)
                         return false;
                     const QJsonArray a = QJsonDocument::fromJson(antwoord).object().value(u"value").toArray();
                     std::vector<QStringList> rijen;
                     rijen.reserve(size_t(a.size()));
                     for (const QJsonValue& v : a)
                         rijen.push_back(Rij(v.toObject()));
                     o.model.Zet(std::move(rijen));
                     return Klaar() && o.model.rowCount() == Posten;
                 });
}

// "Alle boekingen" and one source in turns, so that every step refills.
void Filteren(benchmark::State& state, bool meetEigen)
{
    TOpzet o;
    o.scherm->Laad();
    const std::vector<TPostRec> alle = TBoekhoudData::Posten(BeginJaar().startOfDay(), EindeJaar().startOfDay());
    qsizetype betalingen = 0;
    for (const auto& p : alle)
        betalingen += p.Bron == TJournaalBron::jbBetaling;
    bool eigenFilter = false, kaalFilter = false;
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     eigenFilter = !eigenFilter;
                     o.scherm->CbBron()->setCurrentIndex(eigenFilter ? 3 : 0);
                     return Klaar() && o.scherm->Grid()->Aantal() == (eigenFilter ? betalingen : Posten);
                 },
                 [&] {
                     kaalFilter = !kaalFilter;
                     std::vector<QStringList> rijen;
                     for (const auto& p : alle)
                         if (!kaalFilter || p.Bron == TJournaalBron::jbBetaling)
                             rijen.push_back({DatumTekst(p.Datum), p.Boekstuk, p.Omschrijving,
                                              QString::fromUtf16(BronNamen[size_t(p.Bron)]), p.Gebruiker});
                     o.model.Zet(std::move(rijen));
                     return Klaar() && o.model.rowCount() == (kaalFilter ? betalingen : Posten);
                 });
}

void BM_Journaal_Laden_Kaal(benchmark::State& state) { Laden(state, false); }
void BM_Journaal_Laden_Eigen(benchmark::State& state) { Laden(state, true); }
void BM_Journaal_Bron_Kaal(benchmark::State& state) { Filteren(state, false); }
void BM_Journaal_Bron_Eigen(benchmark::State& state) { Filteren(state, true); }

const bool Paren = [] {
    RegistreerPaar("BM_Journaal_Laden_Eigen", "BM_Journaal_Laden_Kaal", 0);
    RegistreerPaar("BM_Journaal_Bron_Eigen", "BM_Journaal_Bron_Kaal", 0);
    return true;
}();

} // namespace

BENCHMARK(BM_Journaal_Laden_Kaal)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Journaal_Laden_Eigen)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Journaal_Bron_Kaal)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Journaal_Bron_Eigen)->Unit(benchmark::kMillisecond)->UseManualTime();
