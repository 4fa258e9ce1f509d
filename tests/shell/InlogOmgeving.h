/*
 * Builds a complete login situation for each test: ShellTest supplies the fake server, session and
 * log, and on top of that come a recording dialog hook and a shown main window with the real
 * overlay. The order matters, because the session and the login maker have to be in place before
 * the window is constructed. A test then queues server answers, types and clicks through the
 * helpers, and looks at the open cards, the recorded dialogs and the requests the server received.
 * The fields ja and invoer steer how dialogs are answered.
 */
#pragma once
// The main window with the real login overlay on the fake server, a
// dialog hook that records every message and answers inputs, and helpers
// to find the card dialogs and their controls.

#include "ShellOmgeving.h"
#include "uFmxLogin.h"
#include "uFrmMainFmx.h"
#include "uKvlVenster.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class InlogTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Replaces the hook of ShellTest. The returned hook can be dropped, since the base already
        // holds the one from before and restores it. The lambda reads ja and invoer when a dialog
        // comes up, so a test may change them between two dialogs.
        KvlZetDialoogHaak([this](const KvlDialoog& d) {
            dialogen.push_back(d);
            meldingen << d.tekst;
            return KvlDialoogAntwoord{ja, invoer};
        });
        VoorVenster();
        ZetLoginMaker([](QWidget* vorm) { return new TFmxLogin(vorm, vorm); });
        venster = std::make_unique<TFrmMainFmx>();
        venster->show();
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(venster.get()));
        login = qobject_cast<TFmxLogin*>(venster->Login());
        ASSERT_TRUE(login);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the session, server and log it works with still exist; the
        // base class ends the session and log after this.
        venster.reset();
        ZetLoginMaker({});
        ShellTest::TearDown();
    }

    // Runs before the window is made, e.g. to give it another session.
    virtual void VoorVenster() {}
    // A new process-wide session from this settings text and default server.
    void NieuweSessie(const QByteArray& ini, const QString& standaardServer)
    {
        QFile f(IniPad());
        // On failure this returns from the helper only; the caller goes on with the old session.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        TSessieOmgeving o;
        o.InstellingenBestand = IniPad();
        o.StandaardServer = standaardServer;
        // The log sender reads the session: not while it is replaced.
        StopLogboek();
        TClientSession::Release();
        // Has to come between Release and Instance, so that the new session is made with these
        // settings.
        TClientSession::ZetOmgeving(o);
        TClientSession::Instance();
        StartLogboek({});
    }
    QString IniPad() const { return thuis.path() + QStringLiteral("/tolmaren-client.ini"); }
    QByteArray IniTekst() const
    {
        QFile f(IniPad());
        // A missing file and an empty one both give an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The open card dialog with this title, or nullptr.
    TKvlVenster* OpenMetTitel(const QString& titel) const
    {
        for (TKvlVenster* v : venster->findChildren<TKvlVenster*>())
            if (v->Titel()->text() == titel && !v->Gesloten())
                return v;
        return nullptr;
    }

    void Typ(const QString& gebruiker, const QString& wachtwoord)
    {
        // setText emits textChanged but not textEdited, so this is not the same as key presses.
        login->Gebruiker()->setText(gebruiker);
        login->Wachtwoord()->setText(wachtwoord);
    }
    void KlikInloggen()
    {
        QTest::mouseClick(login->InlogKnop(), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The answer of "auth/Login" that asks for a second step.
    void TweeStapAntwoord(const char* stap, const char* methode)
    {
        // Both texts go into the JSON unescaped, so they must not hold quotes or backslashes.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                        TNepAntwoord::Json(200, QByteArray("{\"Token\":\"\",\"MfaStap\":\"") + stap +
                                                    "\",\"MfaTicket\":\"T1\",\"MfaMethode\":\"" + methode +
                                                    "\",\"MfaMelding\":\"Vul de code in\"}"));
    }
    static QByteArray TokenJson(bool voorwaarden = false)
    {
        // The raw text stops right after the last colon and the flag closes it: false gives
        // "VoorwaardenNodig":false}.
        return QByteArray(R"({"Token":"tok-xyz","VolledigeNaam":"Ans de Vries","Rol":"admin","MedewerkerId":3,)"
                          R"("MfaStap":"","MfaTicket":"","VoorwaardenNodig":)") +
               (voorwaarden ? "true}" : "false}");
    }

    // The open card dialog with this object name, or nullptr.
    TKvlVenster* Open(const QString& naam) const
    {
        for (TKvlVenster* v : venster->findChildren<TKvlVenster*>())
            if (v->objectName() == naam && !v->Gesloten())
                return v;
        return nullptr;
    }
    int OpenAantal() const
    {
        int n = 0;
        for (TKvlVenster* v : venster->findChildren<TKvlVenster*>())
            n += v->Gesloten() ? 0 : 1;
        return n;
    }
    static QPushButton* Knop(TKvlVenster* v, const QString& tekst)
    {
        // The text must match exactly, including any & for a shortcut; the first match wins.
        for (QPushButton* k : v->Kaart()->findChildren<QPushButton*>())
            if (k->text() == tekst)
                return k;
        return nullptr;
    }
    static void Klik(TKvlVenster* v, const QString& tekst)
    {
        QPushButton* k = Knop(v, tekst);
        ASSERT_TRUE(k) << tekst.toStdString();
        QTest::mouseClick(k, Qt::LeftButton);
        QApplication::processEvents();
    }
    template <class T>
    static T* Kind(TKvlVenster* v, const QString& naam)
    {
        return v->Kaart()->findChild<T*>(naam);
    }
    static QStringList Teksten(TKvlVenster* v)
    {
        QStringList uit;
        for (QLabel* l : v->Kaart()->findChildren<QLabel*>())
            uit << l->text();
        return uit;
    }
    std::vector<TOpgenomenVerzoek> Naar(const QString& pad) const
    {
        std::vector<TOpgenomenVerzoek> uit;
        // Compares the whole path after the prefix and not the method, so a GET and a POST to one
        // path both count.
        for (const TOpgenomenVerzoek& v : server.Verzoeken())
            if (v.Pad == TNepServer::Prefix() + u'/' + pad)
                uit.push_back(v);
        return uit;
    }
    // isVisible() is also false while the window itself is hidden, so this only means something
    // with the window shown.
    bool Ingelogd() const { return venster->App()->isVisible(); }

    std::unique_ptr<TFrmMainFmx> venster;
    // Not owned here: taken from the window in SetUp and not to be used once venster is reset.
    TFmxLogin* login = nullptr;
    std::vector<KvlDialoog> dialogen;
    QString invoer;
};
