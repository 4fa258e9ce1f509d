// The client register with 10,000 clients: the list fill against a bare
// QTableView on a plain model, reset and painted; search-as-you-type (five
// keys, the delay fired here, one search, the refill) against the same five
// keys in a bare QLineEdit that restarts a QTimer, then a bare libcurl GET of
// the same query, QJsonDocument and the bare fill; the server answers both
// from memory.

#include "BenchMeting.h"
#include "BenchOpzet.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxKlanten.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Klanten = 10000;
constexpr int Top = 200; // the session's page of hits

const QStringList& Achternamen()
{
    static const QStringList n{QStringLiteral("Jansen"), QStringLiteral("de Vries"), QStringLiteral("Bakker"),
                               QStringLiteral("Visser"), QStringLiteral("Smit"), QStringLiteral("Meijer")};
    return n;
}

// Every seventh client has neither e-mail nor mobile (the warning sign),
// every fifth diabetes (the bold column), every eleventh no birth date.
QJsonObject KlantJson(int i)
{
    QJsonObject o{{QStringLiteral("Id"), i},
                  {QStringLiteral("Voornaam"), QStringLiteral("Klant%1").arg(i)},
                  {QStringLiteral("Achternaam"), Achternamen()[i % Achternamen().size()]},
                  {QStringLiteral("Plaats"), i % 2 ? QStringLiteral("Zwolle") : QStringLiteral("Deventer")},
                  {QStringLiteral("Telefoon"), QStringLiteral("038%1").arg(1000000 + i)},
                  {QStringLiteral("SimmsClassificatie"), i % 4},
                  {QStringLiteral("Diabetes"), i % 5 == 0},
                  {QStringLiteral("Actief"), true}};
    if (i % 7) {
        o.insert(QStringLiteral("Email"), QStringLiteral("k%1@example.nl").arg(i));
        o.insert(QStringLiteral("Mobiel"), QStringLiteral("06%1").arg(20000000 + i));
    }
    if (i % 11)
        o.insert(QStringLiteral("Geboortedatum"), QDate(1940, 1, 1).addDays(i * 3).toString(Qt::ISODate));
    return o;
}

// The rows the register shows, worked out here from the stored clients.
std::vector<TKlantRegel> Regels()
{
    std::vector<TKlantRegel> uit;
    uit.reserve(Klanten);
    for (int i = 1; i <= Klanten; ++i) {
        TKlantRegel r;
        r.Id = i;
        r.Naam = QStringLiteral("Klant%1 ").arg(i) + Achternamen()[i % Achternamen().size()];
        r.Plaats = i % 2 ? QStringLiteral("Zwolle") : QStringLiteral("Deventer");
        r.Telefoon = (i % 7 ? QStringLiteral("06%1 ").arg(20000000 + i) : QString()) + QStringLiteral("038%1").arg(1000000 + i);
        if (i % 11)
            r.Geboorte = QDate(1940, 1, 1).addDays(i * 3).toString(QStringLiteral("dd-MM-yyyy"));
        r.Simms = i % 4;
        r.Diabetes = i % 5 == 0;
        r.GeenContact = i % 7 == 0;
        uit.push_back(std::move(r));
    }
    return uit;
}

// The plain texts of a row, without warning sign or styles.
QStringList KaleRij(const TKlantRegel& r)
{
    return {r.Naam, r.Plaats, r.Telefoon, r.Geboorte, QString::number(r.Simms),
            r.Diabetes ? QStringLiteral("Ja") : QString()};
}

struct TOpzet : TBenchSessie {
    TOpzet()
    {
        std::vector<QJsonObject> klanten;
        klanten.reserve(Klanten);
        for (int i = 1; i <= Klanten; ++i)
            klanten.push_back(KlantJson(i));
        server.ZetEntiteiten(QStringLiteral("Klant"), klanten);
        AntwoordUitGeheugen(server, QStringLiteral("Klant"));
        OpenSessie();
        ouder = ToonVorm(vorm, 1400, 860);
        scherm = std::make_unique<TFmxKlanten>(nullptr, &vorm, ouder);
        ToonTabel(kaal, &model, 1400, 700);
        regels = Regels();
        // The bare table shows what the register's list shows: as much room,
        // rows as high, the same column widths and no row numbers (the list
        // has its columns once it was filled).
        scherm->VulRegels({});
        QApplication::processEvents();
        const QTableView* lijst = scherm->Grid()->Grid();
        kaal.verticalHeader()->hide();
        kaal.verticalHeader()->setDefaultSectionSize(lijst->verticalHeader()->defaultSectionSize());
        for (int k = 0; k < model.columnCount(); ++k)
            kaal.setColumnWidth(k, lijst->columnWidth(k));
        kaal.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        kaal.resize(lijst->size());
        QApplication::processEvents();
        kaal.resize(lijst->width(), lijst->height() + lijst->viewport()->height() - kaal.viewport()->height());
        kaalTimer.setSingleShot(true);
        kaalTimer.setInterval(scherm->ZoekTimer()->interval()); // the step fires the search itself
        QObject::connect(&kaalZoek, &QLineEdit::textChanged, &kaalTimer, qOverload<>(&QTimer::start));
        kaalZoek.resize(scherm->ZoekVeld()->size());
        kaalZoek.show();
        QApplication::processEvents();
    }
    QWidget vorm;
    QWidget* ouder = nullptr;
    std::unique_ptr<TFmxKlanten> scherm;
    TKaleTabel<> model{6};
    QTableView kaal;
    std::vector<TKlantRegel> regels;
    QLineEdit kaalZoek;
    QTimer kaalTimer;
};

// A view lays out a reset model on a timer that a round of events starts,
// and a scroll bar that comes back starts another: the later rounds keep
// that work in the step that caused it, not in the other side's.
bool Klaar()
{
    for (int ronde = 0; ronde < 3; ++ronde)
        QApplication::processEvents();
    return true;
}

// Two fills in turns so that each step replaces a full list: all clients,
// then all but the first, with a chosen row in the list.
void Vullen(benchmark::State& state, bool meetEigen)
{
    TOpzet o;
    const std::vector<TKlantRegel> min1(o.regels.begin() + 1, o.regels.end());
    o.scherm->VulRegels(o.regels);
    o.scherm->Grid()->Kies(500);
    bool eigenVol = false, kaalVol = false;
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     eigenVol = !eigenVol;
                     o.scherm->VulRegels(eigenVol ? o.regels : min1);
                     return Klaar() && o.scherm->Grid()->Aantal() == (eigenVol ? Klanten : Klanten - 1) &&
                            o.scherm->Grid()->GekozenId() == 500;
                 },
                 [&] {
                     kaalVol = !kaalVol;
                     std::vector<QStringList> rijen;
                     rijen.reserve(Klanten);
                     for (size_t i = kaalVol ? 0 : 1; i < o.regels.size(); ++i)
                         rijen.push_back(KaleRij(o.regels[i]));
                     o.model.Zet(std::move(rijen));
                     return Klaar() && o.model.rowCount() == (kaalVol ? Klanten : Klanten - 1);
                 });
}

// Five keys typed into the search box, the delay fired, one search and the
// refill; two surnames in turns so that every step changes the list.
void Zoeken(benchmark::State& state, bool meetEigen)
{
    TOpzet o;
    const QString termen[2] = {QStringLiteral("Visse"), QStringLiteral("Bakke")};
    auto eigenStap = [&o](const QString& term) {
        QLineEdit* zoek = o.scherm->ZoekVeld();
        zoek->clear();
        QTest::keyClicks(zoek, term);
        if (!o.scherm->ZoekTimer()->isActive())
            return false;
        o.scherm->ZoekNu();
        return Klaar() && o.scherm->Grid()->Aantal() == Top;
    };
    // The very requests the screen sends, taken from the server; each step
    // sends exactly one.
    QByteArray urls[2];
    for (int t = 0; t < 2; ++t) {
        const size_t voor = o.server.Verzoeken().size();
        if (!eigenStap(termen[t]) || o.server.Verzoeken().size() != voor + 1) {
            state.SkipWithError("de zoekstap stuurt niet precies één verzoek");
            return;
        }
        urls[t] = KaleUrl(o.server, o.server.Verzoeken().back().RuwPad);
    }
    TKaleGet get;
    int eigenBeurt = 0, kaalBeurt = 0;
    BeurtOmBeurt(state, meetEigen, [&] { return eigenStap(termen[eigenBeurt++ % 2]); },
                 [&] {
                     o.kaalZoek.clear();
                     QTest::keyClicks(&o.kaalZoek, termen[kaalBeurt % 2]);
                     if (!o.kaalTimer.isActive())
                         return false;
                     o.kaalTimer.stop();
                     get.ZetUrl(urls[kaalBeurt++ % 2]);
                     if (!get.Haal())
                         return false;
                     const QJsonArray a = get.Waarden();
                     std::vector<QStringList> rijen;
                     rijen.reserve(size_t(a.size()));
                     for (const QJsonValue& v : a) {
                         const QJsonObject k = v.toObject();
                         rijen.push_back({k.value(u"Voornaam").toString() + u' ' + k.value(u"Achternaam").toString(),
                                          k.value(u"Plaats").toString(),
                                          (k.value(u"Mobiel").toString() + u' ' + k.value(u"Telefoon").toString()).trimmed(),
                                          QDate::fromString(k.value(u"Geboortedatum").toString(), Qt::ISODate)
                                              .toString(u"dd-MM-yyyy"),
                                          QString::number(k.value(u"SimmsClassificatie").toInt()),
                                          k.value(u"Diabetes").toBool() ? QStringLiteral("Ja") : QString()});
                     }
                     o.model.Zet(std::move(rijen));
                     return Klaar() && o.model.rowCount() == Top;
                 });
}

const bool Geregistreerd = [] {
    RegistreerBeide("Klanten_Vullen", Vullen, 1.2);
    RegistreerBeide("Klanten_Zoeken", Zoeken, 1.2);
    return true;
}();

} // namespace
