// The access log's 1,000 newest lines loaded and shown through its
// master-data list (entity request, decoding, cell texts, grid fill)
// against a bare libcurl GET of the same request, QJsonDocument and the
// same texts into a plain model under a QTableView; the server answers both
// from memory.

#include "BenchMeting.h"
#include "BenchOpzet.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxBeheer.h"
#include "uKvlBouw.h"
#include "uStamgegevens.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The row count that a pass of either side must end with. The server holds 1,200 lines, so a list
// of exactly this length also shows that the request's limit was kept.
constexpr int Regels = 1000;

// A JSON null or a missing key gives an empty string here, as toString() does for a value that is
// no string; the lines without Details or ApparaatNaam rest on that.
QString Tekst(const QJsonObject& o, QStringView naam) { return o.value(naam).toString(); }

// The server gets its data before the session opens, and the screen is made after the form it sits
// in. Members are destroyed in reverse order, so the view goes before its model and the screen
// before its form.
struct TOpzet : TBenchSessie {
    TOpzet()
    {
        // More lines than the list asks for, so that the server's cut counts.
        std::vector<QJsonObject> log;
        // Line i lies i * 61 seconds before this moment, so a higher Id is older: Id 1 is at
        // 17:58:59 and Id 1200 at 21:40:00 the day before.
        const QDateTime begin(QDate(2026, 12, 15), QTime(18, 0));
        // The remainders mix the cell texts. For i = 12 the action is "Ingelogd" and both Details
        // and ApparaatNaam are null; for i = 1 Details holds a line break and the device is
        // "PC-1".
        for (int i = 1; i <= Regels + 200; ++i)
            log.push_back({{QStringLiteral("Id"), i},
                           {QStringLiteral("Tijdstip"), begin.addSecs(-i * 61).toString(Qt::ISODate)},
                           {QStringLiteral("Gebruiker"), QStringLiteral("gebruiker%1").arg(i % 7)},
                           {QStringLiteral("Actie"), i % 3 ? QStringLiteral("Klantkaart geopend") : QStringLiteral("Ingelogd")},
                           {QStringLiteral("Details"), i % 2 ? QJsonValue(QStringLiteral("Klant %1\r\nvia zoeken").arg(i))
                                                             : QJsonValue(QJsonValue::Null)},
                           {QStringLiteral("ApparaatSoort"), QStringLiteral("Desktop")},
                           {QStringLiteral("ApparaatId"), QStringLiteral("dev-%1").arg(i % 4)},
                           {QStringLiteral("ApparaatNaam"), i % 4 ? QJsonValue(QStringLiteral("PC-%1").arg(i % 4))
                                                                  : QJsonValue(QJsonValue::Null)},
                           {QStringLiteral("IpAdres"), QStringLiteral("10.0.0.%1").arg(i % 250)}});
        server.ZetEntiteiten(QStringLiteral("AuditLog"), log);
        AntwoordUitGeheugen(server, QStringLiteral("AuditLog"));
        OpenSessie();
        ouder = ToonVorm(vorm, 1400, 860);
        scherm = std::make_unique<TFmxBeheer>(nullptr, &vorm, ouder, ToegangslogConfig());
        ToonTabel(kaal, &model, 1400, 760);
        // Handles the events of the first showing here, before a pass starts.
        QApplication::processEvents();
    }
    QWidget vorm;
    QWidget* ouder = nullptr;
    std::unique_ptr<TFmxBeheer> scherm;
    // Six columns, one for each text the bare side puts in a row.
    TKaleTabel<> model{6};
    QTableView kaal;
};

// One load runs before the turns begin. It checks that the list arrives whole and leaves behind
// the recorded request whose raw path the bare side repeats.
void Laden(benchmark::State& state, bool meetEigen)
{
    TOpzet o;
    o.scherm->Laad();
    QApplication::processEvents();
    // Also guards the back() below, which needs at least one recorded request.
    if (o.scherm->Grid()->Aantal() != Regels || o.server.Verzoeken().empty()) {
        state.SkipWithError("de lijst laadt niet");
        return;
    }
    // The very request the screen sends.
    TKaleGet get(KaleUrl(o.server, o.server.Verzoeken().back().RuwPad));
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     o.scherm->Laad();
                     QApplication::processEvents();
                     // A reload must replace the rows: had it added them, the second pass would
                     // count 2,000.
                     return o.scherm->Grid()->Aantal() == Regels;
                 },
                 [&] {
                     if (!get.Haal())
                         return false;
                     const QJsonArray a = get.Waarden();
                     std::vector<QStringList> rijen;
                     rijen.reserve(size_t(a.size()));
                     for (const QJsonValue& v : a) {
                         const QJsonObject r = v.toObject();
                         // For Id 12 the null texts become empty and trimmed() drops the space
                         // left after "Desktop"; for Id 1 the line break becomes a space: "Klant 1
                         // via zoeken".
                         rijen.push_back(
                             {QDateTime::fromString(Tekst(r, u"Tijdstip"), Qt::ISODate).toString(u"dd-MM-yyyy HH:mm:ss"),
                              Tekst(r, u"Gebruiker"), Tekst(r, u"Actie"),
                              Tekst(r, u"Details").replace(QStringLiteral("\r\n"), QStringLiteral(" ")),
                              (Tekst(r, u"ApparaatSoort") + u' ' + Tekst(r, u"ApparaatNaam")).trimmed(),
                              Tekst(r, u"IpAdres")});
                     }
                     o.model.Zet(std::move(rijen));
                     // Handles the events of the refill within the pass, as the screen's side
                     // does.
                     QApplication::processEvents();
                     return o.model.rowCount() == Regels;
                 });
}

// The initialiser of this constant does the registering, so it happens during static
// initialisation.
const bool Geregistreerd = [] {
    RegistreerBeide("Toegangslog_Laden", Laden, 1.2);
    return true;
}();

} // namespace
