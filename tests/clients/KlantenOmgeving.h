/*
 * Stands up a client screen against a fake server and records what it asks, shows and opens.
 * KlantenTest points the session at the server and hooks dialogs and file opening, so a test
 * scripts the answers first, acts on the screen, then reads the recorded requests and texts.
 * KaartTest builds on it with one stored client and a card; there a test calls Maak, then Open,
 * because the card does not exist before Maak. The records are shared state, and LogIn and Open
 * wipe part of them so that counts start at the test's own actions.
 */
#pragma once
// The client screens' tests: a session on the fake server logged in with a
// role, a window for the screen, every message, question and input answered
// by a hook that records it, and opened files caught.

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlRapport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <deque>
#include <gtest/gtest.h>

// googletest finds this overload by QString's namespace and prints readable text in a failed
// comparison.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline QJsonObject J(const char* json)
{
    // Text that doesn't parse to an object fails the test but doesn't stop it: the caller then
    // goes on with an empty object.
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray(json));
    EXPECT_TRUE(d.isObject()) << json;
    return d.object();
}

inline QString U8(const char* s)
{
    return QString::fromUtf8(s);
}

// A stored client: the names, active, and what `extra` adds or replaces.
inline QJsonObject KlantJson(int id, const QString& voornaam, const QString& achternaam,
                             const QJsonObject& extra = {})
{
    QJsonObject o{{QStringLiteral("Id"), id},
                  {QStringLiteral("Voornaam"), voornaam},
                  {QStringLiteral("Achternaam"), achternaam},
                  {QStringLiteral("Plaats"), QStringLiteral("Epe")},
                  {QStringLiteral("Email"), QStringLiteral("k%1@example.nl").arg(id)},
                  {QStringLiteral("Mobiel"), QStringLiteral("0612%1").arg(id)},
                  {QStringLiteral("Actief"), true},
                  {QStringLiteral("HerinneringPerEmail"), true}};
    // insert replaces a key that is already there, so an extra of Actief false overrides the true
    // above, and an unknown key is added.
    for (auto i = extra.begin(); i != extra.end(); ++i)
        o.insert(i.key(), i.value());
    return o;
}

// Tests steer it through antwoorden and ja, and read dialogen, meldingen, geopend and the server's
// requests.
class KlantenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept for TearDown, as the variable belongs to the whole process and would otherwise leak
        // into the next test.
        FVorigeConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (thuis.path() + QStringLiteral("/config")).toUtf8());
        MaakSessieOp(server.BasisUrl(), thuis.path());
        // The setter returns the hook it replaces. This lambda captures the fixture, so it must be
        // taken out again before the fixture dies.
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            dialogen.push_back(d);
            meldingen << d.tekst;
            KvlDialoogAntwoord a;
            // Queued answers go first, one per dialog in order of appearance. With two queued and
            // three dialogs, the third falls back on ja.
            if (!antwoorden.empty()) {
                a = antwoorden.front();
                antwoorden.pop_front();
            } else {
                a.ok = ja;
                // The default answer hands back the values the dialog came with, like a user who
                // changes nothing.
                a.waarde = d.waarde;
                a.waarde2 = d.waarde2;
            }
            return a;
        });
        FVorigeOpen = KvlZetOpenHaak([this](const QString& url) {
            // Returning true reports the file as opened, while nothing is started on the desktop.
            geopend << url;
            return true;
        });
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        vorm.show();
        // Mouse clicks and layout need a window that is really on screen, so the test stops here
        // if it is never exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void TearDown() override
    {
        // The hooks go back first, then the session is released, and only then is its environment
        // cleared.
        KvlZetOpenHaak(FVorigeOpen);
        KvlZetDialoogHaak(FVorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
        qputenv("XDG_CONFIG_HOME", FVorigeConfig);
    }

    // Logs in as a user of the role (employee 3).
    void LogIn(const QString& rol)
    {
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                        TNepAntwoord::Json(200, QByteArray(R"({"Token":"tok-k","VolledigeNaam":"Ans de Vries","Rol":")") +
                                                    rol.toUtf8() + R"(","MedewerkerId":3,"MfaStap":"","MfaTicket":""})"));
        // A failed login ends just this helper; the login request is wiped below so that tests
        // don't count it.
        ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("ans"), QStringLiteral("geheim")));
        server.WisVerzoeken();
    }

    // The path of a request below the base ("Klant", "dossier/KlantHistorie").
    static QString Onder(const TOpgenomenVerzoek& v) { return v.Pad.mid(TNepServer::Prefix().size() + 1); }
    std::vector<TOpgenomenVerzoek> Naar(const QString& methode, const QString& pad) const
    {
        // The matches are copies, oldest first, so they stay usable after the server's list is
        // wiped. The path must match in full.
        std::vector<TOpgenomenVerzoek> uit;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == methode && Onder(v) == pad)
                uit.push_back(v);
        return uit;
    }
    size_t Aantal(const QString& methode, const QString& pad) const { return Naar(methode, pad).size(); }
    QJsonObject LaatsteBody(const QString& methode, const QString& pad) const
    {
        const auto v = Naar(methode, pad);
        // Without such a request the result is an empty object, the same as for an empty body; use
        // Aantal to tell them apart.
        return v.empty() ? QJsonObject() : v.back().Json();
    }

    // A service answer {"value": json}.
    void Waarde(const QString& methode, const QString& pad, const QByteArray& json)
    {
        // The json goes in as raw text, so a string value needs its own quotes.
        server.Antwoord(methode, pad, TNepAntwoord::Waarde(json));
    }
    void Faal(const QString& methode, const QString& pad, const QString& bericht)
    {
        server.Antwoord(methode, pad, TNepAntwoord::Fout(500, QStringLiteral("fout"), bericht));
    }

    // The HTML of the last report opened.
    QString LaatsteRapport() const
    {
        if (geopend.isEmpty())
            return {};
        // The hook may have received a file URL or a plain path; both lead to the same file. One
        // that can't be opened gives an empty text.
        QFile f(QUrl(geopend.back()).isLocalFile() ? QUrl(geopend.back()).toLocalFile() : geopend.back());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Lets queued work (deferred closes, deletes) run.
    static void Verwerk()
    {
        QCoreApplication::processEvents();
        // processEvents alone leaves deleteLater objects alive when no event loop runs, so they
        // are sent by hand. The last round handles what those destructors posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Declared first and so destroyed last: the folder outlives the server and the window. The
    // window in turn goes before the server.
    QTemporaryDir thuis;
    TNepServer server;
    QWidget vorm;
    std::vector<KvlDialoog> dialogen;
    QStringList meldingen;
    std::deque<KvlDialoogAntwoord> antwoorden;
    bool ja = true;
    QStringList geopend;
    TVasteKlok klok{QDateTime(QDate(2026, 3, 10), QTime(11, 30))};

private:
    QByteArray FVorigeConfig;
    KvlDialoogHaak FVorigeHaak;
    KvlOpenHaak FVorigeOpen;
};

// A card on its own in the window, with one stored client (5) and the
// lists it loads.
#include "uFmxKlantKaart.h"

// The lists are filled before the card exists, so its first load already finds an answer for each
// of them.
class KaartTest : public KlantenTest {
protected:
    void SetUp() override
    {
        KlantenTest::SetUp();
        server.ZetEntiteiten(QStringLiteral("Verzekeraar"),
                             {QJsonObject{{QStringLiteral("Id"), 31},
                                          {QStringLiteral("Naam"), QStringLiteral("Zilveren Kruis")},
                                          {QStringLiteral("UzoviCode"), QStringLiteral("3311")},
                                          {QStringLiteral("Actief"), true}},
                              QJsonObject{{QStringLiteral("Id"), 32},
                                          {QStringLiteral("Naam"), QStringLiteral("VGZ")},
                                          {QStringLiteral("UzoviCode"), QStringLiteral("7095")},
                                          {QStringLiteral("Actief"), true}}});
        server.ZetEntiteiten(QStringLiteral("Klant"), {KlantJson(5, QStringLiteral("Sean"), QStringLiteral("Bakker"))});
        server.ZetEntiteiten(QStringLiteral("Behandeling"), {});
        server.ZetEntiteiten(QStringLiteral("Anamnese"), {});
        server.ZetEntiteiten(QStringLiteral("Voetenkaart"), {});
        server.ZetEntiteiten(QStringLiteral("MarkeringCategorie"), {});
        server.ZetEntiteiten(QStringLiteral("KlantGroep"), {});
        Waarde(QStringLiteral("GET"), QStringLiteral("dossier/KlantHistorie"), "[]");
        Waarde(QStringLiteral("GET"), QStringLiteral("klantdossier/Fotos"), "[]");
        Waarde(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"), "\"\"");
    }
    void TearDown() override
    {
        // The card must go while the session and hooks still exist; left to the unique_ptr, it
        // would be destroyed after the base TearDown.
        kaart.reset();
        Verwerk();
        KlantenTest::TearDown();
    }
    void Maak(const QString& rol = QStringLiteral("admin"))
    {
        // Logging in comes first, so the card is built in a session that already has the role.
        LogIn(rol);
        kaart = std::make_unique<TFmxKlantKaart>(nullptr, &vorm, &vorm);
        vorm.layout()->activate();
    }
    // Stores client 5 with these members and opens it.
    void Open(const QJsonObject& extra = {})
    {
        // Replaces the stored list, so client 5 is again the sole client, now with the extra
        // members.
        server.ZetEntiteiten(QStringLiteral("Klant"), {KlantJson(5, QStringLiteral("Sean"), QStringLiteral("Bakker"), extra)});
        kaart->Open(5);
        // Loading's requests and messages are dropped; the test sees just what follows. Opened
        // files and queued answers stay.
        server.WisVerzoeken();
        meldingen.clear();
        dialogen.clear();
    }
    // The tile titles of a list, from the top.
    static QStringList Titels(TKvlScroll* lijst)
    {
        QStringList uit;
        for (QWidget* w : lijst->Inhoud()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isHidden())
                continue;
            // A tile gives its label named titel; a bare label, such as a heading, gives its own
            // text; other children are skipped.
            if (auto* t = w->findChild<TKvlLabel*>(QStringLiteral("titel")))
                uit << t->text();
            else if (auto* l = qobject_cast<TKvlLabel*>(w))
                uit << l->text();
        }
        return uit;
    }
    // Clicks the dialog's button with that text.
    void KlikDialoog(const QString& tekst)
    {
        ASSERT_NE(kaart->Dialoog(), nullptr);
        for (auto* k : kaart->Dialoog()->findChildren<TKvlKnopVlak*>())
            if (k->Tekst() == tekst) {
                QTest::mouseClick(k, Qt::LeftButton);
                // Leaves the loop at once, since the click may close the dialog and delete the
                // remaining buttons.
                return;
            }
        FAIL() << "no button " << tekst.toStdString();
    }
    std::unique_ptr<TFmxKlantKaart> kaart;
};
