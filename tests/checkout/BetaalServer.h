/*
 * Answers the till's invoice and card requests from the fixture's own fields, so a payment made in
 * a window changes what the next read of the open amount returns. A test fills the open amounts
 * and the queues of terminal answers first and then works the windows. Start remembers the invoice
 * and amount, and a later paid answer from any of the three terminal calls takes that amount off.
 * The handlers and the helpers for open amounts share one mutex.
 */
#pragma once
// A small till server over the fake server: invoices with an open amount
// that registrations, vouchers and terminal payments lower, and a card
// terminal whose answers the test lines up.

#include "KassaOmgeving.h"
#include "uFmxKassaHulp.h"
#include "uKvlVenster.h"
#include "uLokaleInstellingen.h"

#include <QPushButton>
#include <mutex>
#include <set>

class BetaalOmgeving : public KassaOmgeving {
protected:
    void SetUp() override
    {
        KassaOmgeving::SetUp();
        LogIn();
        SchrijfKassa(QStringLiteral("PinTerminal"), QStringLiteral("T-01"));
        Entiteiten("Factuur", R"([{"Id":5,"Nummer":"2026-0005"},{"Id":6,"Nummer":"2026-0006"},
                                  {"Id":7,"Nummer":"2026-0007"}])");
        server.Route(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenBedrag"), [this](const TOpgenomenVerzoek& v) {
            std::lock_guard s(slot);
            const int id = v.QueryWaarde(QStringLiteral("FactuurId")).toInt();
            // Invoices in this set answer with an error, so one amount can be unreadable while the
            // others still work.
            if (openFout.count(id))
                return TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Database weg"));
            // An invoice that no test has set is created here with 0, so it reads as fully paid.
            return TNepAntwoord::Waarde(QByteArray::number(open[id], 'f', 4));
        });
        server.Route(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling"),
                     [this](const TOpgenomenVerzoek& v) {
                         std::lock_guard s(slot);
                         // Counted before the check, so a refused call counts too: with
                         // registratieFoutBij at 2 the second call fails and the third goes
                         // through. A refused call leaves the open amount as it was.
                         ++registraties;
                         if (registraties == registratieFoutBij)
                             return TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Kas dicht"));
                         const QJsonObject o = v.Json();
                         open[o.value(u"FactuurId").toInt()] -= o.value(u"Bedrag").toDouble();
                         TNepAntwoord a = TNepAntwoord::Leeg(204);
                         a.VertragingMs = registratieVertraging;
                         return a;
                     });
        // The terminal: answers in line; a paid one lowers the invoice.
        auto pin = [this](const TOpgenomenVerzoek& v) {
            std::lock_guard s(slot);
            // The last part of the path picks the queue; anything other than Start or Status takes
            // from the cancellations.
            const QString pad = v.Pad.section(u'/', -1);
            std::deque<QByteArray>& rij = pad == u"Start" ? starts : pad == u"Status" ? statussen : annuleringen;
            if (rij.empty())
                return TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Niets klaargezet"));
            const QByteArray a = rij.front();
            rij.pop_front();
            // A queued text that starts with "!" becomes an error with the rest as its message.
            if (a.startsWith("!"))
                return TNepAntwoord::Fout(500, QStringLiteral("X"), QString::fromUtf8(a.mid(1)));
            // Matched with its quotes in the raw answer. A second paid answer for the same start
            // would lower the invoice again.
            if (a.contains("\"BETAALD\""))
                open[pinFactuur] -= pinBedrag;
            return TNepAntwoord::Json(200, a);
        };
        // The shared handler is captured by copy, because the local one is gone once SetUp
        // returns.
        server.Route(QStringLiteral("POST"), QStringLiteral("pin/Start"), [this, pin](const TOpgenomenVerzoek& v) {
            {
                // The lock has its own block because pin takes the same mutex, which cannot be
                // locked twice by one thread.
                std::lock_guard s(slot);
                pinFactuur = v.Json().value(u"FactuurId").toInt();
                pinBedrag = v.Json().value(u"Bedrag").toDouble();
            }
            return pin(v);
        });
        server.Route(QStringLiteral("GET"), QStringLiteral("pin/Status"), pin);
        server.Route(QStringLiteral("POST"), QStringLiteral("pin/Annuleer"), pin);
    }
    void TearDown() override
    {
        SchrijfKassa(QStringLiteral("PinTerminal"), QString());
        // Windows waiting for deferred deletion go now, while the session still exists; the base
        // releases it next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KassaOmgeving::TearDown();
    }

    static QByteArray Pin(const char* status, int id = 77, const char* melding = "", const char* bon = "")
    {
        // The texts go in unescaped, so a quote in melding or bon would break the JSON. Bedrag
        // stays 0, as the server works with the amount from Start.
        return QByteArray(R"({"TransactieId":)") + QByteArray::number(id) + R"(,"Status":")" + status +
               R"(","PayStatus":"","Melding":")" + melding + R"(","Bon":")" + bon + R"(","Bedrag":0})";
    }
    // The terminal window still open, if any.
    TFmxPin* PinVenster() const
    {
        // A closed window may still be a child of the form, so being found is not enough.
        for (auto* p : vorm.findChildren<TFmxPin*>())
            if (!p->FV->Gesloten())
                return p;
        return nullptr;
    }
    TFmxBetalen* BetaalVenster() const
    {
        for (auto* b : vorm.findChildren<TFmxBetalen*>())
            if (!b->FV->Gesloten())
                return b;
        return nullptr;
    }
    // Looks at the widget's own hidden flag, so a parent that is not shown makes no difference.
    static bool Zichtbaar(const QWidget* w) { return !w->isHidden(); }
    // A failure text: the action's prefix, the transport's lines, the server's message last.
    static ::testing::AssertionResult Fout(const QString& tekst, const QString& voor, const QString& bericht)
    {
        if (tekst.startsWith(voor) && tekst.endsWith(bericht))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << tekst.toStdString();
    }
    // Open amounts as the server holds them.
    double Open(int id)
    {
        // This name hides the base's Open<T>() in this fixture and those derived from it.
        std::lock_guard s(slot);
        return open[id];
    }
    void ZetOpen(int id, double bedrag)
    {
        std::lock_guard s(slot);
        open[id] = bedrag;
    }
    // (invoice, amount, method) of every registration that reached the server.
    std::vector<std::tuple<int, double, QString>> Registraties() const
    {
        std::vector<std::tuple<int, double, QString>> uit;
        // Read from the recorded requests, so a registration the server refused is included.
        for (const auto& v : Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling"))) {
            const QJsonObject o = v.Json();
            uit.emplace_back(o.value(u"FactuurId").toInt(), o.value(u"Bedrag").toDouble(), o.value(u"Wijze").toString());
        }
        return uit;
    }

    // Not recursive: a handler that holds it must not call Open or ZetOpen.
    std::mutex slot;
    std::map<int, double> open;
    std::set<int> openFout;
    int registraties = 0;
    // Counts from 1, so 0 lets the registrations through.
    int registratieFoutBij = 0;
    int registratieVertraging = 0;
    std::deque<QByteArray> starts, statussen, annuleringen;
    int pinFactuur = 0;
    double pinBedrag = 0;
};
