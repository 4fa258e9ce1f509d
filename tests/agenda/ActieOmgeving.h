/*
 * Adds treatment types, rooms, clients and canned replies to the agenda fixture, then lets a test
 * drive the planner through synthetic mouse events, menu entries and sheets. SetUp builds on
 * AgendaTest::SetUp, so the screen already exists when this data is stored, and it ends by
 * clearing the recorded requests. A test fills the answer queue or the waiting list first, then
 * triggers an action. It reads the outcome back from the posted bodies, the list of write routes
 * and the recorded dialogs.
 */
#pragma once
// The agenda's actions on the fake server: treatment types, rooms, clients,
// one stored appointment, the waiting list and every write recorded; the
// dialogs answered from a queue (OK with the offered values when empty).

#include "AgendaOmgeving.h"
#include "KeuzeBladProef.h"
#include "uFmxAfspraak.h"
#include "uRegistreerAgenda.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimeEdit>
#include <deque>

// Works on a copy, so the caller's object stays as it was. An existing key is replaced and a new
// one added: Met(Wacht(1, "Jan", 1, 4), {{"DuurMinuten", 45}}) gives the same entry with 45
// instead of 30.
inline QJsonObject Met(QJsonObject o, std::initializer_list<std::pair<const char*, QJsonValue>> velden)
{
    for (const auto& [naam, waarde] : velden)
        o.insert(QString::fromUtf8(naam), waarde);
    return o;
}

// The client id is derived as 100 + id, so entries 1 and 2 point at clients 101 and 102 of SetUp.
// Type 0 gives an empty treatment name, and only employee 4 gets a name. An empty vanaf becomes a
// JSON null; the pointer itself is dereferenced and must not be null.
inline QJsonObject Wacht(int id, const char* klant, int type, int medewerker, const char* vanaf = "")
{
    return QJsonObject{{QStringLiteral("Id"), id},
                       {QStringLiteral("KlantId"), 100 + id},
                       {QStringLiteral("KlantNaam"), U8(klant)},
                       {QStringLiteral("Telefoon"), QStringLiteral("06-1234%1").arg(id)},
                       {QStringLiteral("BehandelingTypeId"), type},
                       {QStringLiteral("Behandeling"), type ? QStringLiteral("Voetzorg") : QString()},
                       {QStringLiteral("DuurMinuten"), 30},
                       {QStringLiteral("MedewerkerId"), medewerker},
                       {QStringLiteral("MedewerkerNaam"), medewerker == 4 ? QStringLiteral("Bert Bos") : QString()},
                       {QStringLiteral("Toegevoegd"), QStringLiteral("2026-02-01T10:00:00")},
                       {QStringLiteral("VanafDatum"), *vanaf ? QJsonValue(U8(vanaf)) : QJsonValue()},
                       {QStringLiteral("Voorkeur"), QStringLiteral("ochtend")},
                       {QStringLiteral("Notitie"), QString()}};
}

class ActieTest : public AgendaTest {
protected:
    void SetUp() override
    {
        AgendaTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the code would carry on with a session or agenda that may not exist.
        if (HasFatalFailure())
            return;
        RegistreerAgenda();
        // Takes the place of the hook set by AgendaTest::SetUp. The returned hook can be dropped,
        // because the base kept the one from before both and puts that back in TearDown.
        KvlZetDialoogHaak([this](const KvlDialoog& d) {
            dialogen.push_back(d);
            if (d.soort == KvlDialoog::Soort::Melding)
                meldingen << d.tekst;
            else
                vragen << d.tekst;
            // Each dialog takes one answer from the front, plain messages included. When a message
            // comes before a question, the queue therefore needs an entry for both, or the message
            // uses up the answer meant for the question.
            if (!antwoorden.empty()) {
                KvlDialoogAntwoord a = antwoorden.front();
                antwoorden.pop_front();
                return a;
            }
            return KvlDialoogAntwoord{true, d.waarde, d.waarde2};
        });
        server.ZetEntiteiten(QStringLiteral("BehandelingType"),
                             {QJsonObject{{QStringLiteral("Id"), 1}, {QStringLiteral("Naam"), QStringLiteral("Voetzorg")},
                                          {QStringLiteral("DuurMinuten"), 30}, {QStringLiteral("Prijs"), 40.0},
                                          {QStringLiteral("PrijsAmbulant"), 52.5}, {QStringLiteral("Actief"), true}},
                              QJsonObject{{QStringLiteral("Id"), 2}, {QStringLiteral("Naam"), QStringLiteral("Nagels")},
                                          {QStringLiteral("DuurMinuten"), 45}, {QStringLiteral("Prijs"), 35.0},
                                          {QStringLiteral("PrijsAmbulant"), 0.0}, {QStringLiteral("Actief"), true}}});
        // The location is stored as a reference text, so vestiging 1 becomes "Vestiging(1)". Both
        // rooms below belong to location 1; location 2 has none.
        const auto kamer = [](int id, int vestiging, const char* naam) {
            return QJsonObject{{QStringLiteral("Id"), id},
                               {QStringLiteral("Vestiging@xdata.ref"), QStringLiteral("Vestiging(%1)").arg(vestiging)},
                               {QStringLiteral("Naam"), U8(naam)}, {QStringLiteral("Volgorde"), id},
                               {QStringLiteral("Actief"), true}};
        };
        server.ZetEntiteiten(QStringLiteral("Behandelkamer"), {kamer(11, 1, "Kamer 1"), kamer(12, 1, "Kamer 2")});
        const auto klant = [](int id, const char* voor, const char* achter, const char* plaats) {
            return QJsonObject{{QStringLiteral("Id"), id}, {QStringLiteral("Voornaam"), U8(voor)},
                               {QStringLiteral("Achternaam"), U8(achter)}, {QStringLiteral("Plaats"), U8(plaats)},
                               {QStringLiteral("Actief"), true}};
        };
        server.ZetEntiteiten(QStringLiteral("Klant"),
                             {klant(101, "Jan", "Smit", "Epe"), klant(102, "Grietje", "Bakker", "")});
        // The stored appointment 2: client 101, employee 4, type 1, location 1, no room.
        server.ZetEntiteiten(QStringLiteral("Afspraak"), {Opgeslagen(2, 4, "asGepland")});
        // These routes answer 204 without a body. The ones registered after the loop return a
        // value, each a different number, so a test can tell which reply reached the screen.
        for (const char* pad : {"VerplaatsAfspraak", "VerplaatsNaarMedewerker", "WijzigTijd", "WijzigStatus", "WijzigKamer",
                                "WijzigAfspraak", "VerwijderUitWachtlijst"})
            Schrijf(pad, TNepAntwoord::Leeg(204));
        Schrijf("MaakAfspraak", TNepAntwoord::Waarde("77"));
        Schrijf("KopieerAfspraak", TNepAntwoord::Waarde("78"));
        Schrijf("AnnuleerReeks", TNepAntwoord::Waarde("4"));
        Schrijf("VoegToeAanWachtlijst", TNepAntwoord::Waarde("31"));
        Schrijf("PlanUitWachtlijst", TNepAntwoord::Waarde("79"));
        Schrijf("MaakHerhaling", TNepAntwoord::Json(200, R"({"ReeksId":5,"Aangemaakt":5,"Overgeslagen":""})"));
        // The list is read at each request, so a later ZetWachtlijst shows up at the next fetch
        // without registering the route again.
        server.Route(QStringLiteral("GET"), QStringLiteral("agenda/Wachtlijst"), [this](const TOpgenomenVerzoek&) {
            std::lock_guard slot(FWachtSlot);
            return TNepAntwoord::Waarde(QJsonDocument(FWacht).toJson(QJsonDocument::Compact));
        });
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"), TNepAntwoord::Waarde("\"\""));
        // Starts the record empty, so that Posts and Schrijfacties report only what the test
        // itself causes.
        server.WisVerzoeken();
    }

    // The times are fixed at 09:00 to 09:45, so the stored length of 45 minutes differs from the
    // 30 minutes of its treatment type. With kamer 0 the Kamer key is still present, but null.
    static QJsonObject Opgeslagen(int id, int medewerker, const char* status, int kamer = 0)
    {
        QJsonObject o{{QStringLiteral("Id"), id},
                      {QStringLiteral("Klant"), QJsonObject{{QStringLiteral("Id"), 101}, {QStringLiteral("Voornaam"), QStringLiteral("Jan")},
                                                            {QStringLiteral("Achternaam"), QStringLiteral("Smit")},
                                                            {QStringLiteral("Actief"), true}}},
                      {QStringLiteral("Medewerker"), QJsonObject{{QStringLiteral("Id"), medewerker}}},
                      {QStringLiteral("BehandelingType"),
                       QJsonObject{{QStringLiteral("Id"), 1}, {QStringLiteral("Naam"), QStringLiteral("Voetzorg")},
                                   {QStringLiteral("DuurMinuten"), 30}, {QStringLiteral("Prijs"), 40.0},
                                   {QStringLiteral("PrijsAmbulant"), 52.5}, {QStringLiteral("BtwPercentage"), 21.0},
                                   {QStringLiteral("Actief"), true}}},
                      {QStringLiteral("Vestiging"), QJsonObject{{QStringLiteral("Id"), 1}}},
                      {QStringLiteral("StartTijd"), QStringLiteral("2026-03-03T09:00:00")},
                      {QStringLiteral("EindTijd"), QStringLiteral("2026-03-03T09:45:00")},
                      {QStringLiteral("Status"), U8(status)},
                      {QStringLiteral("Locatie"), QStringLiteral("loSalon")},
                      {QStringLiteral("Notitie"), QStringLiteral("oud")}};
        o.insert(QStringLiteral("Kamer"), kamer ? QJsonValue(QJsonObject{{QStringLiteral("Id"), kamer}}) : QJsonValue());
        return o;
    }
    void Schrijf(const char* pad, TNepAntwoord a)
    {
        // Takes the bare route name: "WijzigTijd" is registered as a POST to agenda/WijzigTijd.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("agenda/") + U8(pad), std::move(a));
    }
    void ZetWachtlijst(const QJsonArray& a)
    {
        std::lock_guard slot(FWachtSlot);
        FWacht = a;
    }
    // The bodies of the posts to an agenda route.
    std::vector<QJsonObject> Posts(const char* route) const
    {
        std::vector<QJsonObject> uit;
        // Naar returns its vector by value, so the temporary path string only has to live until
        // that call returns.
        for (const auto& v : Naar((std::string("agenda/") + route).c_str()))
            uit.push_back(v.Json());
        return uit;
    }
    // Keeps the first 19 characters, the length of "2026-03-03T09:00:00", so fractions and a zone
    // suffix are dropped and the clock time is read as local time. A value that is not a string
    // gives an invalid QDateTime.
    static QDateTime Tijd(const QJsonValue& v) { return QDateTime::fromString(v.toString().left(19), Qt::ISODate); }
    // Every agenda write sent, in order.
    QStringList Schrijfacties() const
    {
        QStringList uit;
        // Only the last path segment is kept, so a post to .../agenda/WijzigTijd is listed as
        // "WijzigTijd". GET requests and posts outside the agenda routes are skipped.
        for (const auto& v : server.Verzoeken())
            if (v.Methode == u"POST" && v.Pad.contains(QStringLiteral("/agenda/")))
                uit << v.Pad.section(u'/', -1);
        return uit;
    }
    // The centre of the planner cell of a day (0 = the first shown) at a time.
    QPoint Punt(int dag, int uur, int minuut, int resource = 0) const
    {
        const TPlannerGeometrie& g = agenda->Planner()->Geometrie();
        // Rows are quarter hours counted from DisplayStart. For 10:30 this is 630 / 15 = 42, so
        // with a DisplayStart of 32 it is row 10; 10:40 rounds down to the same row.
        const int rij = (uur * 60 + minuut) / 15 - g.DisplayStart;
        // Each day takes K adjacent columns: with K = 3, day 1 and resource 2 give column 5. The
        // lower bound of 1 keeps days apart when K is 0.
        return g.CelRect(dag * std::max(g.K, 1) + resource, rij).center().toPoint();
    }
    // Sends the event straight to the viewport and returns after it is handled. knop is the button
    // that caused the event and knoppen those still held afterwards: left and left for a press,
    // none and left for a move, left and none for a release.
    void Muis(QEvent::Type soort, QPoint p, Qt::MouseButton knop, Qt::MouseButtons knoppen,
              Qt::KeyboardModifiers mods = {})
    {
        QWidget* vp = agenda->Planner()->viewport();
        QMouseEvent e(soort, QPointF(p), vp->mapToGlobal(QPointF(p)), knop, knoppen, mods);
        QApplication::sendEvent(vp, &e);
    }
    void Sleep(QPoint van, QPoint naar, Qt::KeyboardModifiers mods = {})
    {
        Muis(QEvent::MouseButtonPress, van, Qt::LeftButton, Qt::LeftButton, mods);
        // A first move of 8 pixels goes ahead of the jump to the target, so the planner sees the
        // drag start near the pressed cell.
        Muis(QEvent::MouseMove, van + QPoint(0, 8), Qt::NoButton, Qt::LeftButton, mods);
        Muis(QEvent::MouseMove, naar, Qt::NoButton, Qt::LeftButton, mods);
        Muis(QEvent::MouseButtonRelease, naar, Qt::LeftButton, Qt::NoButton, mods);
        Verwerk();
    }
    void KlikOp(QPoint p, Qt::KeyboardModifiers mods = {})
    {
        Muis(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
        Muis(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
        Verwerk();
    }
    void RechtsOp(QPoint p)
    {
        // Only the press and release are sent. No QContextMenuEvent follows, since these events do
        // not come from the window system.
        Muis(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        Muis(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
        Verwerk();
    }
    static void Verwerk()
    {
        // Handling an event can post new ones, so one pass may leave work behind. This does not
        // wait: a timer that is not yet due does not fire.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // An entry of the menu shown (or of a submenu), by caption.
    static QAction* Item(QMenu* m, const QString& tekst)
    {
        // Accepts null, so a missing menu passes through as a missing entry and is reported by
        // Kies. Only the direct entries are searched, and the caption must match exactly.
        if (!m)
            return nullptr;
        for (QAction* a : m->actions())
            if (a->text() == tekst)
                return a;
        return nullptr;
    }
    static QStringList Teksten(QMenu* m)
    {
        QStringList uit;
        for (QAction* a : m->actions())
            uit << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return uit;
    }
    void Kies(QAction* a)
    {
        // A missing entry fails the test here instead of crashing on the call below. The ASSERT
        // only leaves this method, so the test body continues.
        ASSERT_NE(a, nullptr);
        a->trigger();
        Verwerk();
    }
    // Picks an option on the sheet shown last.
    void KiesBlad(int i)
    {
        ASSERT_TRUE(KiesNummerInBlad(*vorm, i)) << "no sheet";
        Verwerk();
    }
    QStringList BladOpties() { return ::BladTeksten(*vorm); }
    void LogIn(const char* rol)
    {
        // The role is pasted into the JSON unescaped, so it must not hold quotes or backslashes.
        // The employee id stays 3 for every role, and the agenda has already been built under the
        // admin login.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                        TNepAntwoord::Json(200, QByteArray(R"({"Token":"tok","VolledigeNaam":"Gast","Rol":")") + rol +
                                                    R"(","MedewerkerId":3,"MfaStap":"","MfaTicket":""})"));
        ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("gast"), QStringLiteral("geheim")));
        server.WisVerzoeken();
    }

    // Holds every dialog in order, messages and questions alike; vragen holds only the texts of
    // those that are not messages.
    std::vector<KvlDialoog> dialogen;
    QStringList vragen;
    // Fill this before the action that opens the dialog. An answer left unused goes to the next
    // dialog.
    std::deque<KvlDialoogAntwoord> antwoorden;

private:
    std::mutex FWachtSlot;
    QJsonArray FWacht;
};
