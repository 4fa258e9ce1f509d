/*
 * Gives each test a visible agenda screen on a fake server, with a logged-in session and a fixed
 * clock. SetUp depends on its order: the replies are registered before the login, and the clock is
 * set before the agenda is built. The period and unavailability routes read the fixture's fields
 * at each request, so a test changes those through the setters and lets the agenda load again.
 * TearDown takes the screen down first and then restores the dialog hook, the session and the
 * environment.
 */
#pragma once
// The agenda screen on the fake server: three active employees, two
// locations, a lunch for the first employee, the clock on Tuesday 3 March
// 2026 10:30 and every message recorded.

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxAgenda.h"
#include "uKlok.h"
#include "uKvlBouw.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>

inline QString U8(const char* s) { return QString::fromUtf8(s); }

// GoogleTest finds PrintTo through the namespace of its argument. The macros open Qt's namespace
// when Qt is built with one and expand to nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

// One appointment as the server sends it.
inline QJsonObject Afspraak(int id, int medewerker, const QString& van, const QString& tot,
                            const char* status = "asGepland", const char* klant = "Jan Smit")
{
    // This is the flat form of the period list, with ids as plain numbers. It has no KamerId,
    // VestigingId or KlantId, so ZetAfspraken leaves those links alone unless the caller adds
    // them.
    return QJsonObject{{QStringLiteral("AfspraakId"), id},
                       {QStringLiteral("MedewerkerId"), medewerker},
                       {QStringLiteral("StartTijd"), van},
                       {QStringLiteral("EindTijd"), tot},
                       {QStringLiteral("Status"), QString::fromUtf8(status)},
                       {QStringLiteral("KlantNaam"), QString::fromUtf8(klant)},
                       {QStringLiteral("Behandeling"), QStringLiteral("Voetzorg")},
                       {QStringLiteral("Kleur"), QStringLiteral("#336699")},
                       {QStringLiteral("VestigingNaam"), QStringLiteral("Epe")}};
}

class AgendaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the configuration directory at the temporary folder, so a test does not read or
        // write the settings of the user running it.
        FVorige = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (thuis.path() + QStringLiteral("/config")).toUtf8());
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Schrijf"), TNepAntwoord::Leeg(204));
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                        TNepAntwoord::Json(200, R"({"Token":"tok","VolledigeNaam":"Ans de Vries","Rol":"admin",)"
                                                R"("MedewerkerId":3,"MfaStap":"","MfaTicket":""})"));
        const auto mw = [](int id, const char* naam, bool actief = true) {
            return QJsonObject{{QStringLiteral("Id"), id}, {QStringLiteral("Naam"), U8(naam)},
                               {QStringLiteral("Actief"), actief}};
        };
        server.ZetEntiteiten(QStringLiteral("Medewerker"),
                             {mw(3, "Ans de Vries"), mw(4, "Bert Bos"), mw(5, "Carla Kok")});
        server.ZetEntiteiten(QStringLiteral("Vestiging"),
                             {QJsonObject{{QStringLiteral("Id"), 1}, {QStringLiteral("Naam"), QStringLiteral("Epe")},
                                          {QStringLiteral("Actief"), true}},
                              QJsonObject{{QStringLiteral("Id"), 2}, {QStringLiteral("Naam"), QStringLiteral("Heerde")},
                                          {QStringLiteral("Actief"), true}}});
        server.Route(QStringLiteral("GET"), QStringLiteral("agenda/PeriodeAgenda"), [this](const TOpgenomenVerzoek&) {
            std::lock_guard slot(FSlot);
            return FPeriodeFout ? TNepAntwoord::Fout(400, QStringLiteral("Fout"), QStringLiteral("Database niet bereikbaar"))
                                : TNepAntwoord::Waarde(QJsonDocument(FAfspraken).toJson(QJsonDocument::Compact));
        });
        // The error flag is tested first, so it hits every employee. Otherwise only employee 3
        // gets a block, from 12:00 to 13:00, and the others an empty list.
        server.Route(QStringLiteral("GET"), QStringLiteral("agenda/NietBeschikbaar"), [this](const TOpgenomenVerzoek& v) {
            std::lock_guard slot(FSlot);
            if (FNbFout)
                return TNepAntwoord::Fout(400, QStringLiteral("Fout"), QStringLiteral("Rooster weg"));
            if (v.QueryWaarde(QStringLiteral("MedewerkerId")) == QStringLiteral("3"))
                return TNepAntwoord::Waarde(
                    R"([{"Start":"2026-03-03T12:00:00","Eind":"2026-03-03T13:00:00","Reden":"Lunch"}])");
            return TNepAntwoord::Waarde("[]");
        });
        MaakSessieOp(server.BasisUrl(), thuis.path());
        // A failure here leaves vorm, klok and agenda null, as ASSERT returns at once. A derived
        // SetUp must check HasFatalFailure before using them.
        ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("ans"), QStringLiteral("geheim")));
        // Answers every dialog with OK and no values, so no test stalls on one. The earlier hook
        // is kept for TearDown.
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{true, {}};
        });
        vorm = std::make_unique<QWidget>();
        // A fixed size gives the planner the same space in every run, which keeps positions
        // computed from its cells repeatable.
        vorm->resize(1400, 760);
        TKvlDock::Van(vorm.get());
        // The same day as the lunch block above, so that block falls on the clock's today.
        klok = std::make_unique<TVasteKlok>(QDateTime(QDate(2026, 3, 3), QTime(10, 30)));
        agenda = std::make_unique<TFmxAgenda>(nullptr, vorm.get(), vorm.get());
        vorm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
        // Drops the login and whatever else was requested during set-up, so Naar starts with the
        // test's own requests.
        server.WisVerzoeken();
    }
    void TearDown() override
    {
        // The agenda was built on vorm and must go before it. The clock outlives both.
        agenda.reset();
        vorm.reset();
        klok.reset();
        KvlZetDialoogHaak(FVorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
        qputenv("XDG_CONFIG_HOME", FVorige);
    }

    // The agenda's lines, and the appointments the server holds as they
    // show them: a move reads the appointment first.
    void ZetAfspraken(const QJsonArray& a)
    {
        {
            // The lock covers only this assignment and is released before the calls to the server
            // below.
            std::lock_guard slot(FSlot);
            FAfspraken = a;
        }
        // Starts from what the server already holds, keyed by id. Appointments not named in the
        // new lines stay, and so do fields a line does not carry, such as a note or treatment
        // type.
        std::map<int, QJsonObject> opgeslagen;
        for (const QJsonObject& o : server.Entiteiten(QStringLiteral("Afspraak")))
            opgeslagen[o.value(u"Id").toInt()] = o;
        for (const QJsonValue& v : a) {
            const QJsonObject r = v.toObject();
            const int id = r.value(u"AfspraakId").toInt();
            // An unknown id gets a new, empty object here; a known one is updated in place.
            QJsonObject& o = opgeslagen[id];
            o.insert(QStringLiteral("Id"), id);
            // A member missing from the line reads as undefined, and inserting that removes the
            // key from the stored appointment.
            for (const char* lid : {"StartTijd", "EindTijd", "Status"})
                o.insert(U8(lid), r.value(U8(lid)));
            o.insert(QStringLiteral("Medewerker"), QJsonObject{{QStringLiteral("Id"), r.value(u"MedewerkerId").toInt()}});
            // The inner id is the key name, such as "KamerId", and hides the number above. KamerId
            // 11 is stored as {"Id": 11}, 0 becomes null, and an absent key leaves the stored link
            // unchanged.
            for (const char* lid : {"Kamer", "Vestiging"})
                if (const QString id = U8(lid) + QStringLiteral("Id"); r.contains(id))
                    o.insert(U8(lid), r.value(id).toInt() > 0 ? QJsonValue(QJsonObject{{QStringLiteral("Id"), r.value(id).toInt()}})
                                                              : QJsonValue());
            // Only fills a gap: a client already stored may carry names, which this bare id would
            // wipe out.
            if (!o.contains(u"Klant") && r.contains(u"KlantId"))
                o.insert(QStringLiteral("Klant"), QJsonObject{{QStringLiteral("Id"), r.value(u"KlantId").toInt()}});
        }
        std::vector<QJsonObject> lijst;
        for (const auto& [id, o] : opgeslagen)
            lijst.push_back(o);
        server.ZetEntiteiten(QStringLiteral("Afspraak"), lijst);
    }
    void ZetPeriodeFout(bool aan)
    {
        // Takes effect at the next fetch; what the agenda has already loaded does not change.
        std::lock_guard slot(FSlot);
        FPeriodeFout = aan;
    }
    void ZetNbFout(bool aan)
    {
        std::lock_guard slot(FSlot);
        FNbFout = aan;
    }
    // The requests to a path below the base, in order.
    std::vector<TOpgenomenVerzoek> Naar(const char* pad) const
    {
        std::vector<TOpgenomenVerzoek> uit;
        // Compares the whole path, so pad must be complete and without a leading slash, as in
        // "agenda/PeriodeAgenda".
        for (const auto& v : server.Verzoeken())
            if (v.Pad == TNepServer::Prefix() + u'/' + U8(pad))
                uit.push_back(v);
        return uit;
    }
    TKvlKnopVlak* Knop(const QString& tekst, QWidget* binnen = nullptr) const
    {
        // Hidden buttons are passed over, and the first visible match wins. When none is found the
        // test is marked as failed but goes on with a null pointer, which Klik cannot take.
        for (TKvlKnopVlak* k : (binnen ? binnen : vorm.get())->findChildren<TKvlKnopVlak*>())
            if (k->Tekst() == tekst && k->isVisible())
                return k;
        ADD_FAILURE() << "no button " << tekst.toStdString();
        return nullptr;
    }
    void Klik(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Everybody side by side: the staff combo on "Alle medewerkers".
    void AllenNaastElkaar()
    {
        // The explicit load matters when index 0 is already current, because setCurrentIndex then
        // emits no change signal.
        agenda->Laad();
        agenda->MedewerkerKeuze()->setCurrentIndex(0);
    }

    QTemporaryDir thuis;
    TNepServer server;
    // With the hook of this class it holds the text of every dialog; ActieTest narrows it to plain
    // messages.
    QStringList meldingen;
    std::unique_ptr<QWidget> vorm;
    std::unique_ptr<TVasteKlok> klok;
    std::unique_ptr<TFmxAgenda> agenda;

private:
    // Guards the appointment list and both error flags, which the route handlers read and the
    // setters write.
    std::mutex FSlot;
    QJsonArray FAfspraken;
    bool FPeriodeFout = false;
    bool FNbFout = false;
    QByteArray FVorige;
    KvlDialoogHaak FVorigeHaak;
};
