// The journal with 20,000 posts: the load from the fake server against the
// same GET with bare libcurl, QJsonDocument and a plain model fill (the
// server answering both from memory); and a
// change of the source filter against a bare model reset with the same
// texts, made from the same records.

#include "BenchMeting.h"
#include "BenchOpzet.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uBoekhoudData.h"
#include "uClientSession.h"
#include "uFmxBoekhouding.h"
#include "uKvlBouw.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times two actions of the journal screen, each against the same result made with plain Qt. TOpzet
// fills the fake server, opens a session and shows the screen and a bare table; Laden and Filteren
// each build one, work out what to expect, and hand an own step and a bare step to BeurtOmBeurt. A
// step reports success only when its table holds the expected number of rows. Both are registered
// at start-up, with meetEigen telling which side a benchmark stands for.
constexpr int Posten = 20000;

// The order must follow BronNamen, since BronNaam finds a code here and uses its index there. The
// posts pick a source with i % 9, so the number of entries and that divisor must change together.
const char* const Bronnen[] = {"jbMemoriaal",    "jbVerkoopfactuur", "jbBetaling",
                               "jbInkoopfactuur", "jbInkoopbetaling", "jbInkoopboeking",
                               "jbProRata",       "jbBeginbalans",    "jbBankmutatie"};

QString BronNaam(const QString& code)
{
    // A code that is not in the list falls through to an empty text.
    for (size_t i = 0; i < std::size(Bronnen); ++i)
        if (code == QLatin1String(Bronnen[i]))
            return QString::fromUtf16(BronNamen[i]);
    return {};
}

struct TOpzet : TBenchSessie {
    TOpzet()
    {
        // Posts are dated in the current year because Filteren asks for that year. The offset i %
        // 360 runs from 0 to 359, so the last date is 25 or 26 December and no post slips into the
        // next year.
        const int jaar = QDate::currentDate().year();
        std::vector<QJsonObject> posten;
        posten.reserve(Posten);
        // Post 42 gets number 00042 and source 42 % 9 = 6, jbProRata. Payments (index 2) are posts
        // 2, 11 and so on up to 20000, 2223 in all.
        for (int i = 1; i <= Posten; ++i)
            posten.push_back({{QStringLiteral("Id"), i},
                              {QStringLiteral("Datum"), QDate(jaar, 1, 1).addDays(i % 360).toString(Qt::ISODate)},
                              {QStringLiteral("Boekstuk"), QStringLiteral("F%1-%2").arg(jaar).arg(i, 5, 10, QLatin1Char('0'))},
                              {QStringLiteral("Omschrijving"), QStringLiteral("Boeking %1").arg(i)},
                              {QStringLiteral("Bron"), QLatin1String(Bronnen[i % 9])},
                              {QStringLiteral("Gebruiker"), i % 2 ? QStringLiteral("Ans de Vries") : QStringLiteral("Systeem")}});
        server.ZetEntiteiten(QStringLiteral("Journaalpost"), posten);
        server.ZetEntiteiten(QStringLiteral("JournaalRegel"), {});
        AntwoordUitGeheugen(server, QStringLiteral("Journaalpost"));
        AntwoordUitGeheugen(server, QStringLiteral("JournaalRegel"));
        OpenSessie();
        vorm.resize(1150, 860);
        TKvlDock::Van(&vorm);
        vorm.show();
        scherm = std::make_unique<TFmxJournaal>(nullptr, &vorm, &vorm);
        ToonTabel(kaal, &model, 1150, 600);
        QApplication::processEvents();
    }
    // Members are destroyed in reverse order, so kaal goes before the model it shows and scherm
    // before the window it was built on.
    QWidget vorm;
    std::unique_ptr<TFmxJournaal> scherm;
    TKaleTabel<> model{5};
    QTableView kaal;
};

// Handles the pending events inside the step, so that the work they bring is timed with it.
// Returning true lets it stand first in an && chain, which makes the row count be read after the
// events.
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
    // The last matching request wins; the path test passes over the requests for JournaalRegel.
    QByteArray url;
    for (const auto& v : o.server.Verzoeken())
        if (v.Pad.endsWith(QStringLiteral("/Journaalpost")))
            url = KaleUrl(o.server, v.RuwPad);
    if (url.isEmpty() || o.scherm->Grid()->Aantal() != Posten) {
        state.SkipWithError("het journaal laadt niet alle boekingen");
        return;
    }
    TKaleGet get(url);
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     o.scherm->Laad();
                     return Klaar() && o.scherm->Grid()->Aantal() == Posten;
                 },
                 [&] {
                     if (!get.Haal())
                         return false;
                     const QJsonArray a = get.Waarden();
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
    // Fetched once, ahead of the steps, so the bare filter works from records in memory and sends
    // no request.
    const std::vector<TPostRec> alle = TBoekhoudData::Posten(BeginJaar().startOfDay(), EindeJaar().startOfDay());
    qsizetype betalingen = 0;
    for (const auto& p : alle)
        betalingen += p.Bron == TJournaalBron::jbBetaling;
    // Each side flips its own flag and so alternates by itself. Both start false, so the first
    // step of either side shows payments only.
    bool eigenFilter = false, kaalFilter = false;
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     eigenFilter = !eigenFilter;
                     // Index 3 has to be jbBetaling: it stands at 2 in Bronnen, and the entry for
                     // all posts comes before the sources. A combo box signals only a changed
                     // index, so setting the same one twice would refill nothing.
                     o.scherm->CbBron()->setCurrentIndex(eigenFilter ? 3 : 0);
                     return Klaar() && o.scherm->Grid()->Aantal() == (eigenFilter ? betalingen : Posten);
                 },
                 [&] {
                     kaalFilter = !kaalFilter;
                     std::vector<QStringList> rijen;
                     for (const auto& p : alle)
                         if (!kaalFilter || p.Bron == TJournaalBron::jbBetaling)
                             rijen.push_back({DatumTekst(p.Datum), p.Boekstuk, p.Omschrijving,
                                              QString::fromUtf16(BronNamen[size_t(p.Bron.Waarde())]), p.Gebruiker});
                     o.model.Zet(std::move(rijen));
                     return Klaar() && o.model.rowCount() == (kaalFilter ? betalingen : Posten);
                 });
}

// The aim of 0 means the ratio is printed but not judged, so these pairs cannot make the program
// return 1.
const bool Geregistreerd = [] {
    RegistreerBeide("Journaal_Laden", Laden, 0);
    RegistreerBeide("Journaal_Bron", Filteren, 0);
    return true;
}();

} // namespace
