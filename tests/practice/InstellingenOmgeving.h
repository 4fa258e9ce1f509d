/*
 * Fixture for tests that operate settings screens as a user does and then check the server's
 * stored values, the recorded requests, the log and the local settings file. SetUp gives the
 * server its answers and clears the local file before it makes the session and starts the log; the
 * hooks and the form follow. A test builds its own screen on vorm and vlak, and fills ja and
 * invoer before the action that raises a dialog. TearDown restores the hooks and stops the log
 * before it releases the session.
 */
#pragma once
// The settings screens and their dialogs in a shown form on a session
// against the fake server, the log started; every message, question and
// input is answered by a hook that records it (inputs from a queue).

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"
#include "uKvlRapport.h"
#include "uKvlVenster.h"
#include "uLogboek.h"
#include "uLokaleInstellingen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A failure message: the action's text, then the transport's text, which
// ends in the server's own message.
inline ::testing::AssertionResult Meldt(const QString& melding, const QString& begin, const QString& bericht)
{
    // Only the two ends are compared: "A: B: C" passes for begin "A" and bericht "C", whatever
    // stands between. An empty bericht matches any ending.
    if (melding.startsWith(begin) && melding.endsWith(bericht))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << melding.toStdString();
}

class InstellingenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before StartLogboek, so that a log write to the server finds an empty 204 waiting.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Schrijf"), TNepAntwoord::Leeg(204));
        // Settings are keyed by their text field Sleutel; Opgeslagen relies on this when it asks
        // for an entity by key.
        server.ZetTekstSleutel(QStringLiteral("Instelling"), QStringLiteral("Sleutel"));
        server.ZetEntiteiten(QStringLiteral("Instelling"), {});
        // Removed before the session is made, so that values from an earlier test do not carry
        // over.
        QFile::remove(LokaleInstellingenBestand());
        MaakSessieOp(server.BasisUrl(), map.path());
        StartLogboek({});
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            if (d.soort == KvlDialoog::Soort::Invoer)
                prompts << d.prompt;
            // Only input dialogs take from the queue, in order. With one answer queued, the first
            // input gets it and a second falls through to ja with an empty text, as do all other
            // dialogs.
            if (d.soort == KvlDialoog::Soort::Invoer && !invoer.empty()) {
                KvlDialoogAntwoord a = invoer.front();
                invoer.pop_front();
                return a;
            }
            return A(ja, {});
        });
        // The address is recorded and reported as opened; it is not passed on to the previous
        // hook.
        FVorigeOpen = KvlZetOpenHaak([this](const QString& url) {
            geopend << url;
            return true;
        });
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        vlak = new QWidget(&vorm);
        KvlDock(vlak, KvlUitlijn::Vullen);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void TearDown() override
    {
        // Pending events run while the hooks are still in place, so a late message is recorded
        // here too.
        QApplication::processEvents();
        KvlZetOpenHaak(FVorigeOpen);
        KvlZetDialoogHaak(FVorigeHaak);
        StopLogboek();
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }

    static KvlDialoogAntwoord A(bool ok, const QString& waarde)
    {
        KvlDialoogAntwoord a;
        a.ok = ok;
        a.waarde = waarde;
        return a;
    }

    void Instellingen(const std::vector<std::pair<QString, QString>>& paren)
    {
        std::vector<QJsonObject> lijst;
        for (const auto& [s, w] : paren)
            lijst.push_back(QJsonObject{{QStringLiteral("Sleutel"), s}, {QStringLiteral("Waarde"), w}});
        server.ZetEntiteiten(QStringLiteral("Instelling"), lijst);
    }
    // The stored value; a null for a key that is not there.
    QJsonValue Opgeslagen(const QString& sleutel) const
    {
        // Undefined comes back both for an absent entity and for one without the field Waarde; a
        // stored JSON null stays null. On Undefined, isUndefined() is true and isNull() is false.
        const QJsonObject o = server.Entiteit(QStringLiteral("Instelling"), sleutel);
        return o.isEmpty() ? QJsonValue(QJsonValue::Undefined) : o.value(QStringLiteral("Waarde"));
    }
    std::vector<TOpgenomenVerzoek> Verzoeken(const QString& methode, const QString& pad = QString()) const
    {
        std::vector<TOpgenomenVerzoek> uit;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == methode && (pad.isEmpty() || v.Pad.contains(pad)))
                uit.push_back(v);
        return uit;
    }
    // Writes of settings (puts and posts).
    size_t Schrijfacties() const
    {
        // Two puts and one post give 3; other methods, such as a delete, are not counted.
        return Verzoeken(QStringLiteral("PUT"), QStringLiteral("/Instelling")).size() +
               Verzoeken(QStringLiteral("POST"), QStringLiteral("/Instelling")).size();
    }

    static QPushButton* Knop(QWidget* binnen, const QString& tekst)
    {
        // The first button with exactly this text wins, hidden ones included, so pass a parent
        // narrow enough to hold only one.
        for (auto* b : binnen->findChildren<QPushButton*>())
            if (b->text() == tekst)
                return b;
        return nullptr;
    }
    void Tik(QWidget* binnen, const QString& tekst)
    {
        QPushButton* b = Knop(binnen, tekst);
        ASSERT_NE(b, nullptr) << tekst.toStdString();
        // Buttons on a tab not shown are not visible: click through the signal.
        if (b->isVisible())
            QTest::mouseClick(b, Qt::LeftButton);
        else
            b->click();
    }
    // Types as keys; characters outside ASCII as key events carrying their text.
    static void Toetsen(QWidget* w, const QString& tekst)
    {
        for (QChar ch : tekst) {
            // In a multi-line field Return starts a new line; in a QLineEdit it emits
            // returnPressed and adds no text.
            if (ch == u'\n') {
                QTest::keyClick(w, Qt::Key_Return);
                continue;
            }
            if (ch.unicode() < 128) {
                QTest::keyClicks(w, QString(ch));
                continue;
            }
            // Key code 0 with the character as text: é (U+00E9, 233) is outside the range handed
            // to keyClicks, but an edit field inserts it from the event's text.
            QKeyEvent neer(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent op(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &neer);
            QApplication::sendEvent(w, &op);
        }
    }
    static void Vervang(QLineEdit* e, const QString& tekst)
    {
        ASSERT_NE(e, nullptr);
        // Selecting all and deleting first makes the typing a replacement; an empty text just
        // leaves the field cleared.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        Toetsen(e, tekst);
    }
    static void Vervang(QPlainTextEdit* m, const QString& tekst)
    {
        ASSERT_NE(m, nullptr);
        m->selectAll();
        QTest::keyClick(m, Qt::Key_Delete);
        Toetsen(m, tekst);
    }
    static QString Log()
    {
        QFile f(LogBestand());
        // A file that cannot be opened reads as empty, so a check that some text is absent also
        // passes when there is no log.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static QString DesktopIni()
    {
        QFile f(LokaleInstellingenBestand());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Every text a user can see or copy in the widget tree.
    static QStringList ZichtbareTeksten(QWidget* w)
    {
        // findChildren ignores visibility, so hidden tabs count as well. For a password field
        // text() returns the real content, not the dots, and all entries of a combo box are
        // listed, not just the chosen one.
        QStringList uit;
        for (auto* e : w->findChildren<QLineEdit*>())
            uit << e->text() << e->placeholderText();
        for (auto* m : w->findChildren<QPlainTextEdit*>())
            uit << m->toPlainText();
        for (auto* l : w->findChildren<QLabel*>())
            uit << l->text();
        for (auto* c : w->findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i)
                uit << c->itemText(i);
        return uit;
    }

    QTemporaryDir map;
    TNepServer server;
    QWidget vorm;
    QWidget* vlak = nullptr;
    QStringList meldingen;
    // Holds the prompts of input dialogs only; their main texts are in meldingen with the others.
    QStringList prompts;
    QStringList geopend;
    std::deque<KvlDialoogAntwoord> invoer;
    bool ja = true;

private:
    KvlDialoogHaak FVorigeHaak;
    KvlOpenHaak FVorigeOpen;
};
