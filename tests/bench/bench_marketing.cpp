// The marketing screen's message log with 10,000 messages: the request,
// decoding, cell texts and the row colours of failed messages, against a
// bare libcurl GET of the same request, QJsonDocument and the same texts
// and colours in a plain model under a QTableView.

#include "BenchMeting.h"
#include "BenchOpzet.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxMarketing.h"
#include "uKvlBouw.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QColor>
#include <QComboBox>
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

// Times a full reload of the message log, painting included, against the same rows built by hand.
// TOpzet prepares the server's answers, opens the screen on its message list and shows a bare
// table on TKaalLog. Laden takes the address of the screen's own request and passes two steps to
// BeurtOmBeurt, each of which fetches, fills and repaints its table. Both steps succeed only with
// all 10,000 rows in place.
constexpr int Berichten = 10000;

// A read-only table of ready-made texts plus one flag per row for the failed messages, so data()
// only looks things up and the preparation falls in the step that calls Zet.
class TKaalLog : public QAbstractTableModel {
public:
    // Both lists need the same length, since data() uses one row number for both. The swap happens
    // between begin and end of the reset, so a view never sees new texts with old flags.
    void Zet(std::vector<QStringList> r, std::vector<bool> fout)
    {
        beginResetModel();
        FRijen = std::move(r);
        FFout = std::move(fout);
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(FRijen.size()); }
    // Must match the eight texts Laden puts in each row; data() indexes them without a check. A
    // valid parent has no children, as the table is flat.
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 8; }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (rol == Qt::DisplayRole)
            return FRijen[size_t(i.row())][i.column()];
        // The value is ARGB: opaque, with full red and slightly less green and blue, which gives
        // pale red. The text colour below is dark red.
        if (FFout[size_t(i.row())] && rol == Qt::BackgroundRole)
            return QColor::fromRgba(0xFFFFD5D5);
        if (FFout[size_t(i.row())] && rol == Qt::ForegroundRole)
            return QColor::fromRgba(0xFF800000);
        // An empty value leaves other roles, and the colours of normal rows, to the view's
        // defaults.
        return {};
    }

private:
    std::vector<QStringList> FRijen;
    std::vector<bool> FFout;
};

// A JSON null or an absent key gives an empty text, which the test for failed messages in Laden
// relies on.
QString Tekst(const QJsonObject& o, QStringView naam) { return o.value(naam).toString(); }

struct TOpzet : TBenchSessie {
    TOpzet()
    {
        QJsonArray log;
        const QDateTime begin(QDate(2026, 12, 15), QTime(18, 0));
        // Every 13th message failed with error 550, 769 in all. Each was sent 97 seconds before
        // the one with the previous number, so the list runs from new to old: message 1 at
        // 17:58:23 on 15 December, message 10000 at 12:33:20 on the 4th.
        for (int i = 1; i <= Berichten; ++i)
            log.append(QJsonObject{
                {QStringLiteral("Id"), i}, {QStringLiteral("KlantId"), i % 900},
                {QStringLiteral("KlantNaam"), QStringLiteral("Klant %1").arg(i % 900)},
                {QStringLiteral("Soort"), i % 2 ? QStringLiteral("bezoek") : QStringLiteral("mailing")},
                {QStringLiteral("Kanaal"), QStringLiteral("mail")},
                {QStringLiteral("Ontvanger"), QStringLiteral("klant%1@voorbeeld.nl").arg(i % 900)},
                {QStringLiteral("Onderwerp"), QStringLiteral("Bericht %1").arg(i)},
                {QStringLiteral("Verzonden"), begin.addSecs(-i * 97).toString(Qt::ISODate)},
                {QStringLiteral("Status"), i % 13 ? QStringLiteral("verzonden") : QStringLiteral("mislukt")},
                {QStringLiteral("Fout"), i % 13 ? QJsonValue(QJsonValue::Null) : QJsonValue(QStringLiteral("550"))},
                {QStringLiteral("Referentie"), QJsonValue(QJsonValue::Null)},
                {QStringLiteral("MailingId"), 0}});
        // The answers are set before the session and the screen exist, so the first load already
        // finds them.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("marketing/Logboek"),
                        TNepAntwoord::Waarde(QJsonDocument(log).toJson(QJsonDocument::Compact)));
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("marketing/Resultaten"), TNepAntwoord::Waarde("[]"));
        OpenSessie();
        ouder = ToonVorm(vorm, 1400, 860);
        scherm = std::make_unique<TFmxMarketing>(nullptr, &vorm, ouder, false);
        // Laden expects a filled log without calling Laad first, so this switch has to bring the
        // messages in.
        scherm->SchermKeuze()->setCurrentIndex(1);  // "Berichten"
        ToonTabel(kaal, &model, 1400, 760);
        QApplication::processEvents();
    }
    QWidget vorm;
    QWidget* ouder = nullptr;
    std::unique_ptr<TFmxMarketing> scherm;
    // Declared before kaal, so the view is destroyed before its model.
    TKaalLog model;
    QTableView kaal;
};

void Laden(benchmark::State& state, bool meetEigen)
{
    TOpzet o;
    // Also guards the back() below, which needs at least one request.
    if (o.scherm->GridBer()->Aantal() != Berichten || o.server.Verzoeken().empty()) {
        state.SkipWithError("het logboek laadt niet");
        return;
    }
    // Takes the last request of the set-up, so that must be the one for the log; a later request
    // for something else would give the bare side the wrong answer to read.
    const QByteArray url = KaleUrl(o.server, o.server.Verzoeken().back().RuwPad);
    TKaleGet get(url);
    BeurtOmBeurt(state, meetEigen,
                 [&] {
                     o.scherm->Laad();
                     // Paints at once instead of waiting for the event loop, so that fetching the
                     // cell texts and colours falls inside the step. The bare side does the same.
                     o.scherm->GridBer()->Grid()->repaint();
                     return o.scherm->GridBer()->Aantal() == Berichten;
                 },
                 [&] {
                     if (!get.Haal())
                         return false;
                     const QJsonArray a = get.Waarden();
                     std::vector<QStringList> rijen;
                     std::vector<bool> fout;
                     rijen.reserve(size_t(a.size()));
                     for (const QJsonValue& v : a) {
                         const QJsonObject r = v.toObject();
                         // The order of these texts is the column order of the bare table.
                         rijen.push_back({QDateTime::fromString(Tekst(r, u"Verzonden"), Qt::ISODate)
                                              .toString(u"dd-MM-yyyy hh:mm"),
                                          Tekst(r, u"KlantNaam"), Tekst(r, u"Soort"), Tekst(r, u"Kanaal"),
                                          Tekst(r, u"Ontvanger"), Tekst(r, u"Onderwerp"), Tekst(r, u"Status"),
                                          Tekst(r, u"Fout")});
                         // Either sign is enough: an error text or the status. Message 13 has
                         // both, message 12 neither.
                         fout.push_back(!Tekst(r, u"Fout").isEmpty() || Tekst(r, u"Status") == u"mislukt");
                     }
                     o.model.Zet(std::move(rijen), std::move(fout));
                     o.kaal.repaint();
                     return o.model.rowCount() == Berichten;
                 });
}

// No aim is set here either: the ratio is shown for information and does not affect the exit code.
const bool Geregistreerd = [] {
    RegistreerBeide("MarketingLog_Laden", Laden, 0);
    return true;
}();

} // namespace
