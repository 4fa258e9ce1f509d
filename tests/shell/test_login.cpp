// The login overlay in the main window, against the fake server: login with
// a token, a refused login, Enter and the busy flag, the practice line.

#include "InlogOmgeving.h"
#include "ProefPraktijk.h"
#include "uIosStart.h"
#include "../support/Wachten.h"

#include <QInputDevice>
#include <QKeyEvent>
#include <QPointingDevice>
#include <QListWidget>
#include <QScopeGuard>
#include <atomic>
#include <chrono>
#include <thread>
#include <stdexcept>

namespace {

using LoginKaart = InlogTest;

TEST_F(LoginKaart, InloggenMetTokenGaatNaarHetHoofdvenster)
{
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(Ingelogd());
    // The fake server is not the default endpoint: developer mode.
    EXPECT_EQ(login->Praktijk()->text(), QStringLiteral("Praktijk: praktijk9  (testserver)"));
    EXPECT_EQ(login->Praktijk()->Kleur(), Thema().Fout);
    EXPECT_EQ(QApplication::focusWidget(), login->Gebruiker());

    LoginAntwoord(QStringLiteral("admin"));
    Typ(QStringLiteral("  ans "), QStringLiteral(" geheim 1"));
    QTest::keyClick(login->Wachtwoord(), Qt::Key_Return);
    QApplication::processEvents();

    ASSERT_TRUE(Ingelogd()) << login->Status()->text().toStdString();
    EXPECT_FALSE(login->isVisible());
    const auto v = Naar(QStringLiteral("auth/Login"));
    ASSERT_EQ(v.size(), 1u);
    // The user name trimmed, the password as typed.
    EXPECT_EQ(v[0].Inhoud, QByteArray(R"({"Gebruikersnaam":"ans","Wachtwoord":" geheim 1"})"));
    EXPECT_TRUE(login->Wachtwoord()->text().isEmpty());
    EXPECT_EQ(venster->StatusTekst(3), QStringLiteral("Ingelogd: Ans de Vries"));
    EXPECT_FALSE(Log().contains(QStringLiteral("geheim 1")));

    // After log-out the card comes back with the user name kept and
    // selected in the focused "Gebruikersnaam": the next user's name
    // replaces it and never lands in the password field.
    venster->Uitloggen();
    QApplication::processEvents();
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(login->Gebruiker()->text(), QStringLiteral("  ans "));
    EXPECT_EQ(QApplication::focusWidget(), login->Gebruiker());
    EXPECT_EQ(login->Gebruiker()->selectedText(), QStringLiteral("  ans "));
    server.WisVerzoeken();
    LoginAntwoord(QStringLiteral("balie"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bea"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), login->Wachtwoord());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("welkom2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    const auto w = Naar(QStringLiteral("auth/Login"));
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].Inhoud, QByteArray(R"({"Gebruikersnaam":"bea","Wachtwoord":"welkom2"})"));
}

TEST_F(LoginKaart, GeweigerdToontDeMeldingVanDeServer)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Fout(401, QStringLiteral("auth"), QStringLiteral("Onjuist wachtwoord")));
    Typ(QStringLiteral("ans"), QStringLiteral("fout"));
    KlikInloggen();
    EXPECT_FALSE(Ingelogd());
    const QString tekst = login->Status()->text();
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Inloggen mislukt: controleer gegevens en verbinding. (")))
        << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Onjuist wachtwoord"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.endsWith(u')'));
    EXPECT_EQ(login->Status()->Kleur(), Thema().Fout);
    // The fields stay for another try.
    EXPECT_EQ(login->Gebruiker()->text(), QStringLiteral("ans"));
    EXPECT_EQ(login->Wachtwoord()->text(), QStringLiteral("fout"));

    // Without a message of its own (an answer without token or ticket) the
    // line has no parentheses.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"), TNepAntwoord::Json(200, "{}"));
    KlikInloggen();
    EXPECT_EQ(login->Status()->text(), QStringLiteral("Inloggen mislukt: controleer gegevens en verbinding."));
    EXPECT_EQ(Naar(QStringLiteral("auth/Login")).size(), 2u);
}

struct TEnterGeval {
    const char* Naam;
    bool InGebruiker;
    bool MetWachtwoord;
    bool Inloggen;
};

class LoginEnter : public InlogTest, public ::testing::WithParamInterface<TEnterGeval> {};

TEST_P(LoginEnter, EnterLogtInOfGaatNaarHetWachtwoord)
{
    LoginAntwoord(QStringLiteral("admin"));
    Typ(QStringLiteral("ans"), GetParam().MetWachtwoord ? QStringLiteral("geheim-1") : QString());
    QLineEdit* veld = GetParam().InGebruiker ? login->Gebruiker() : login->Wachtwoord();
    veld->setFocus();
    QTest::keyClick(veld, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Naar(QStringLiteral("auth/Login")).size(), GetParam().Inloggen ? 1u : 0u);
    EXPECT_EQ(Ingelogd(), GetParam().Inloggen);
    if (!GetParam().Inloggen && GetParam().InGebruiker) {
        EXPECT_EQ(QApplication::focusWidget(), login->Wachtwoord());
    }
}

INSTANTIATE_TEST_SUITE_P(Login, LoginEnter,
                         ::testing::Values(TEnterGeval{"GebruikerZonderWachtwoord", true, false, false},
                                           TEnterGeval{"GebruikerMetWachtwoord", true, true, true},
                                           TEnterGeval{"Wachtwoord", false, true, true}),
                         [](const auto& info) { return std::string(info.param.Naam); });

// A new practice or a link code on its way links this computer when its
// answer comes: no one signs in meanwhile, so that answer never ends a
// session. Once it is in, the card offers the linked practice's user.
struct TKoppelGeval {
    const char* Naam;
    const char* Route;
    const char* Antwoord;
    // Fills the page and sends the request.
    void (*Begin)(TIosStart*);
    const char* Administratie;
    const char* Gebruiker;
    const char* Melding; // "" when none
};

class LoginTijdensKoppelen : public InlogTest, public ::testing::WithParamInterface<TKoppelGeval> {};

TEST_P(LoginTijdensKoppelen, InloggenWachtOpHetAntwoord)
{
    const TKoppelGeval& g = GetParam();
    auto vrij = std::make_shared<std::atomic<bool>>(false);
    const QByteArray antwoord(g.Antwoord);
    server.Route(QStringLiteral("POST"), QString::fromUtf8(g.Route), [vrij, antwoord](const TOpgenomenVerzoek&) {
        while (!*vrij)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return TNepAntwoord::Json(200, antwoord);
    });
    // A failed assertion must not leave the server's thread waiting.
    const auto los = qScopeGuard([vrij] { *vrij = true; });
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("start/AanmeldenMogelijk"), TNepAntwoord::Waarde("true"));
    TIosStart* start = login->Start();
    ASSERT_TRUE(start);
    g.Begin(start);
    ASSERT_TRUE(start->KoppelingBezig());
    // Back, "Annuleren" on the welcome page, and signing in to this computer's practice.
    start->ToonWelkom();
    start->Sluit();
    LoginAntwoord(QStringLiteral("admin"));
    Typ(QStringLiteral("ans"), QStringLiteral("geheim-1"));
    KlikInloggen();
    EXPECT_FALSE(Ingelogd());
    EXPECT_TRUE(Naar(QStringLiteral("auth/Login")).empty());
    EXPECT_EQ(login->Status()->text(), QStringLiteral("Even geduld: deze computer wordt nog aan een praktijk "
                                                      "gekoppeld. Log in zodra dat klaar is."));
    EXPECT_EQ(TClientSession::Instance().Administratie(), QStringLiteral("praktijk9"));

    *vrij = true;
    ASSERT_TRUE(QTest::qWaitFor([start] { return !start->Bezig(); }, 10000));
    QApplication::processEvents();
    EXPECT_EQ(TClientSession::Instance().Administratie(), QString::fromUtf8(g.Administratie));
    EXPECT_EQ(login->Gebruiker()->text(), QString::fromUtf8(g.Gebruiker));
    if (*g.Melding) {
        EXPECT_TRUE(meldingen.contains(QString::fromUtf8(g.Melding))) << meldingen.join(u'|').toStdString();
    }
    EXPECT_TRUE(login->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Login, LoginTijdensKoppelen,
    ::testing::Values(
        TKoppelGeval{"NieuwePraktijk", "start/NieuwePraktijk",
                     R"({"AdministratieCode":"Voetzorg-Aa","Gebruikersnaam":"nieuw","Melding":"Uw praktijk staat klaar."})",
                     [](TIosStart* start) {
                         start->ToonNieuw(true);
                         start->edPraktijk->setText(QStringLiteral("Voetzorg Aa"));
                         start->edNaam->setText(QStringLiteral("Ans de Vries"));
                         start->edEmail->setText(QStringLiteral("ans@voetzorg.nl"));
                         start->edWw->setText(QStringLiteral("abcdefghi1"));
                         start->edWw2->setText(QStringLiteral("abcdefghi1"));
                         start->edCode->setText(QStringLiteral("112233"));
                         start->MaakClick();
                     },
                     "voetzorg-aa", "nieuw", "Uw praktijk staat klaar."},
        TKoppelGeval{"KoppelCode", "start/Koppel",
                     R"({"value":[{"Code":"Voet-A","Naam":"Voetpraktijk Aa","Gebruikersnaam":"ans.a"}]})",
                     [](TIosStart* start) {
                         start->ToonKoppelen(true);
                         start->edEmail->setText(QStringLiteral("ans@voetzorg.nl"));
                         start->edCode->setText(QStringLiteral("246810"));
                         start->KoppelClick();
                     },
                     "voet-a", "ans.a", ""}),
    [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(LoginKaart, TweedeEnterTijdensInloggenStartGeenTweedeLogin)
{
    // While the request blocks, the user presses Enter again and clicks the
    // button: both wait in the queue until the first login has returned.
    std::atomic<int> aantal{0};
    QLineEdit* veld = login->Wachtwoord();
    QWidget* knop = login->InlogKnop();
    // The events are made on the server's thread: the devices they name must
    // exist already, made here, on the thread of the application they belong to.
    QPointingDevice::primaryPointingDevice();
    QInputDevice::primaryKeyboard();
    server.Route(QStringLiteral("POST"), QStringLiteral("auth/Login"), [&](const TOpgenomenVerzoek&) {
        ++aantal;
        QCoreApplication::postEvent(veld, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        const QPointF midden(10, 10);
        QCoreApplication::postEvent(knop, new QMouseEvent(QEvent::MouseButtonPress, midden, midden, midden,
                                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(knop, new QMouseEvent(QEvent::MouseButtonRelease, midden, midden, midden,
                                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        TNepAntwoord a = TNepAntwoord::Fout(401, QStringLiteral("auth"), QStringLiteral("Onjuist wachtwoord"));
        a.VertragingMs = 100;
        return a;
    });
    Typ(QStringLiteral("ans"), QStringLiteral("fout"));
    QTest::keyClick(veld, Qt::Key_Return);
    // the login has returned: what waited in the queue comes now
    KvlWachtTot([this] { return !login->Bezig(); });
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(aantal.load(), 1);
    EXPECT_TRUE(login->Status()->text().contains(QStringLiteral("Onjuist wachtwoord")));
    EXPECT_FALSE(login->Bezig());

    // Once it is done, Enter logs in again.
    QTest::keyClick(veld, Qt::Key_Return);
    KvlWachtTot([&] { return aantal.load() >= 2 && !login->Bezig(); });
    EXPECT_EQ(aantal.load(), 2);
}

// The sign-in fields keep no typing history: the password field has no
// undo, and after a sign-in and a sign-out neither field can bring back
// what was typed before.
TEST_F(LoginKaart, VeldenHoudenGeenTypgeschiedenis)
{
    LoginAntwoord(QStringLiteral("admin"));
    QLineEdit* naam = login->Gebruiker();
    QLineEdit* wachtwoord = login->Wachtwoord();
    naam->setFocus();
    QTest::keyClicks(naam, QStringLiteral("ans"));
    wachtwoord->setFocus();
    QTest::keyClicks(wachtwoord, QStringLiteral("geheim-7"));
    QTest::keyClick(wachtwoord, Qt::Key_Backspace);
    QTest::keyClicks(wachtwoord, QStringLiteral("1"));
    EXPECT_FALSE(wachtwoord->isUndoAvailable());
    // What the history would give back, seen without the password's mask
    // (masked, Ctrl+Z only empties the field).
    wachtwoord->setEchoMode(QLineEdit::Normal);
    QTest::keyClick(wachtwoord, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(wachtwoord->text(), QStringLiteral("geheim-1")) << "the typing was kept for undo";
    wachtwoord->setEchoMode(QLineEdit::Password);

    QTest::keyClick(wachtwoord, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(Ingelogd());
    venster->Uitloggen();
    QApplication::processEvents();
    ASSERT_TRUE(login->isVisible());
    EXPECT_EQ(naam->text(), QStringLiteral("ans"));
    EXPECT_EQ(wachtwoord->text(), QString());
    wachtwoord->setEchoMode(QLineEdit::Normal);
    for (QLineEdit* veld : {naam, wachtwoord}) {
        const QString voor = veld->text();
        EXPECT_FALSE(veld->isUndoAvailable()) << veld->objectName().toStdString();
        veld->setFocus();
        QTest::keyClick(veld, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(veld->text(), voor) << veld->objectName().toStdString();
    }
}

// The settings file names a plain http address of another machine: the
// card says once why it is not used, and the log has it.
class GeweigerdAdres : public InlogTest {
protected:
    void VoorVenster() override
    {
        NieuweSessie("[Server]\r\nOntwikkelUrl=http://192.0.2.7:8080/tolmaren\r\nAdministratie=praktijk9\r\n",
                     server.BasisUrl());
    }
};

TEST_F(GeweigerdAdres, DeKaartZegtWaaromHetAdresNietWordtGebruikt)
{
    const QString tekst = QStringLiteral("Het serveradres http://192.0.2.7:8080/tolmaren in tolmaren-client.ini is niet "
                                         "gebruikt: zonder https:// mag het alleen naar deze computer wijzen, anders gaat "
                                         "het wachtwoord onversleuteld over het netwerk.");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !meldingen.isEmpty(); }, 5000));
    EXPECT_EQ(meldingen, QStringList{tekst});
    EXPECT_EQ(TClientSession::Instance().ServerUrl(), server.BasisUrl()) << "the default server";
    EXPECT_EQ(login->Praktijk()->text(), QStringLiteral("Praktijk: praktijk9"));
    EXPECT_TRUE(Log().contains(QStringLiteral("|WAARSCHUWING|") + tekst));
    // Signed in and out again: not told a second time.
    LoginAntwoord(QStringLiteral("admin"));
    Typ(QStringLiteral("ans"), QStringLiteral("geheim-1"));
    KlikInloggen();
    ASSERT_TRUE(Ingelogd());
    venster->Uitloggen();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(meldingen.size(), 1);
}

} // namespace

// ---- the developer option ----

namespace {

// The default server is the fake server itself, so the installation is not
// in developer mode; a second fake server is the developer server.
class Ontwikkelaar : public InlogTest {
protected:
    void VoorVenster() override
    {
        NieuweSessie("[Server]\r\nAdministratie=praktijk9\r\n", server.BasisUrl());
        ontwikkel.Route(QStringLiteral("GET"), QStringLiteral("beheer/Info"), [](const TOpgenomenVerzoek& v) {
            return v.Kop(QStringLiteral("X-Master-Sleutel")) == u"mk-123"
                       ? TNepAntwoord::Json(200, "{}")
                       : TNepAntwoord::Fout(401, QStringLiteral("x"), QStringLiteral("nee"));
        });
    }
    // Opens the dialog, fills it and presses OK; waits for the background step.
    void Stel(const QString& adres, const QString& sleutel, const QString& administratie)
    {
        TKvlVenster* v = OpenMetTitel(QStringLiteral("Ontwikkelaarsoptie"));
        ASSERT_TRUE(v);
        const auto velden = v->Kaart()->findChildren<QLineEdit*>();
        ASSERT_EQ(velden.size(), 3);
        velden[0]->setText(adres);
        velden[1]->setText(sleutel);
        velden[2]->setText(administratie);
        Klik(v, QStringLiteral("OK"));
        ASSERT_TRUE(KvlWachtTot([this] { return !login->Start()->Bezig(); }));
        QApplication::processEvents();
    }
    TNepServer ontwikkel;
};

TEST_F(Ontwikkelaar, CtrlShiftF12WeigertFtpEnNeemtLoopbackAan)
{
    EXPECT_EQ(login->Praktijk()->text(), QStringLiteral("Praktijk: praktijk9"));
    EXPECT_EQ(login->Praktijk()->Kleur(), Thema().TekstZacht);

    // F12 alone does nothing.
    QTest::keyClick(login->Gebruiker(), Qt::Key_F12);
    EXPECT_FALSE(OpenMetTitel(QStringLiteral("Ontwikkelaarsoptie")));

    // Refused before anything is sent: ftp, and plain http to another machine.
    const QString geweigerd[] = {QStringLiteral("ftp://127.0.0.1:%1/tolmaren").arg(ontwikkel.Poort()),
                                 QStringLiteral("http://voorbeeld.nl/tolmaren")};
    for (const QString& adres : geweigerd) {
        QTest::keyClick(login->Gebruiker(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        Stel(adres, QStringLiteral("mk-123"), QStringLiteral("praktijk9"));
        ASSERT_FALSE(meldingen.isEmpty());
        EXPECT_EQ(meldingen.last(), QStringLiteral("Het adres moet met https:// beginnen.")) << adres.toStdString();
        EXPECT_EQ(TClientSession::Instance().ServerUrl(), server.BasisUrl());
    }
    EXPECT_EQ(ontwikkel.Aantal(), 0u);

    // A wrong key: the probe's refusal, nothing changes.
    QTest::keyClick(login->Wachtwoord(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    Stel(ontwikkel.BasisUrl(), QStringLiteral("fout"), QStringLiteral("praktijk9"));
    EXPECT_EQ(meldingen.last(), QStringLiteral("Geweigerd (HTTP 401): MasterSleutel of adres klopt niet."));
    EXPECT_EQ(TClientSession::Instance().ServerUrl(), server.BasisUrl());

    // The loopback address with the right key.
    QTest::keyClick(login->Wachtwoord(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    Stel(ontwikkel.BasisUrl() + u'/', QStringLiteral(" mk-123 "), QStringLiteral(" Praktijk7 "));
    EXPECT_EQ(meldingen.last(), QStringLiteral("Gekoppeld aan administratie praktijk7. Log nu in."));
    EXPECT_EQ(TClientSession::Instance().ServerUrl(), ontwikkel.BasisUrl());
    EXPECT_EQ(ontwikkel.Laatste().Kop(QStringLiteral("X-Master-Sleutel")), QStringLiteral("mk-123"));
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(login->Praktijk()->text(), QStringLiteral("Praktijk: praktijk7  (testserver)"));
    EXPECT_EQ(login->Praktijk()->Kleur(), Thema().Fout);
    EXPECT_TRUE(IniTekst().contains("OntwikkelUrl=" + ontwikkel.BasisUrl().toUtf8()));
    // The master key is neither stored nor logged.
    EXPECT_FALSE(IniTekst().contains("mk-123"));
    EXPECT_FALSE(Log().contains(QStringLiteral("mk-123")));

    // Logging in now goes to the developer server.
    ontwikkel.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"), TNepAntwoord::Json(200, TokenJson()));
    Typ(QStringLiteral("ans"), QStringLiteral("geheim-1"));
    KlikInloggen();
    EXPECT_TRUE(Ingelogd());
    EXPECT_EQ(ontwikkel.Laatste().Kop(QStringLiteral("X-Administratie")), QStringLiteral("praktijk7"));
}

TEST_F(Ontwikkelaar, ZevenKeerOpDeTitelOpentDeOptie)
{
    QTest::mouseClick(login->KoppelLink(), Qt::LeftButton);
    QApplication::processEvents();
    QWidget* pagina = login->Start()->Venster();
    ASSERT_TRUE(pagina);
    auto* titel = pagina->findChild<QLabel*>(QStringLiteral("IosStartTitel"));
    ASSERT_TRUE(titel);
    EXPECT_EQ(titel->text(), QStringLiteral("Welkom bij Kravelin"));
    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(titel, Qt::LeftButton);
    EXPECT_FALSE(OpenMetTitel(QStringLiteral("Ontwikkelaarsoptie")));
    QTest::mouseClick(titel, Qt::LeftButton);
    EXPECT_TRUE(OpenMetTitel(QStringLiteral("Ontwikkelaarsoptie")));
}

// ---- from onboarding to the main window, on the sample practice ----

class VanStartTotHoofdvenster : public InlogTest {
protected:
    void VoorVenster() override
    {
        // Linked to nothing yet, on the sample practice's server.
        NieuweSessie("[Server]\r\nOntwikkelUrl=" + server.BasisUrl().toUtf8() + "\r\n",
                     QStringLiteral("https://server.test/tolmaren"));
        praktijk = std::make_unique<TProefPraktijk>(server);
    }
    void TearDown() override
    {
        InlogTest::TearDown();
        praktijk.reset();
    }
    QPushButton* PaginaKnop(const QString& tekst) const
    {
        QWidget* pagina = login->Start()->Venster();
        if (!pagina)
            return nullptr;
        for (QPushButton* k : pagina->findChildren<QPushButton*>())
            if (k->text() == tekst && k->isVisible())
                return k;
        return nullptr;
    }
    void Wacht()
    {
        ASSERT_TRUE(KvlWachtTot([this] { return !login->Start()->Bezig(); }));
        QApplication::processEvents();
    }
    const TProefGebruiker& Gebruiker(const QString& naam) const
    {
        for (const TProefGebruiker& u : praktijk->Gegevens().Gebruikers)
            if (u.Gebruikersnaam == naam)
                return u;
        throw std::runtime_error("geen proefgebruiker");
    }
    std::unique_ptr<TProefPraktijk> praktijk;
};

TEST_F(VanStartTotHoofdvenster, KoppelenTweeStapVoorwaardenEnHoofdvenster)
{
    const TProefGegevens& g = praktijk->Gegevens();
    // Unlinked: onboarding covers the card at once.
    ASSERT_TRUE(login->Start()->Venster());
    EXPECT_TRUE(login->isVisible());
    QPushButton* klant = PaginaKnop(QStringLiteral("Ik ben al klant"));
    ASSERT_TRUE(klant);
    QTest::mouseClick(klant, Qt::LeftButton);
    ASSERT_TRUE(login->Start()->edEmail);
    login->Start()->edEmail->setText(QStringLiteral("ans@voorbeeld.nl"));
    QTest::mouseClick(PaginaKnop(QStringLiteral("Code sturen")), Qt::LeftButton);
    Wacht();
    ASSERT_TRUE(login->Start()->edCode);
    login->Start()->edCode->setText(g.KoppelCode);
    QTest::mouseClick(PaginaKnop(QStringLiteral("Koppelen")), Qt::LeftButton);
    Wacht();

    // Linked: the card with the user name from the server, focus in the password.
    EXPECT_FALSE(login->Start()->Venster());
    EXPECT_EQ(TClientSession::Instance().Administratie(), g.Administratie);
    EXPECT_EQ(login->Gebruiker()->text(), QStringLiteral("admin"));
    EXPECT_EQ(login->Praktijk()->text(), QStringLiteral("Praktijk: proefpraktijk  (testserver)"));
    EXPECT_EQ(QApplication::focusWidget(), login->Wachtwoord());

    // The user with two-step verification.
    const TProefGebruiker& mw = Gebruiker(QStringLiteral("medewerker"));
    Typ(mw.Gebruikersnaam, mw.Wachtwoord);
    KlikInloggen();
    TKvlVenster* code = Open(QStringLiteral("MfaVenster"));
    ASSERT_TRUE(code) << login->Status()->text().toStdString();
    Kind<QLineEdit>(code, QStringLiteral("EdCode"))->setText(g.MfaCode);
    Klik(code, QStringLiteral("Inloggen"));
    ASSERT_TRUE(Ingelogd());
    EXPECT_EQ(venster->StatusTekst(3), QStringLiteral("Ingelogd: ") + mw.VolledigeNaam);
    venster->Uitloggen();
    QApplication::processEvents();

    // The user who must accept the terms.
    const TProefGebruiker& bh = Gebruiker(QStringLiteral("beheer"));
    Typ(bh.Gebruikersnaam, bh.Wachtwoord);
    KlikInloggen();
    TKvlVenster* termen = Open(QStringLiteral("VoorwaardenVenster"));
    ASSERT_TRUE(termen) << login->Status()->text().toStdString();
    for (QCheckBox* vink : termen->Kaart()->findChildren<QCheckBox*>())
        vink->setChecked(true);
    Kind<QLineEdit>(termen, QStringLiteral("EdFunctie"))->setText(QStringLiteral("eigenaar"));
    Klik(termen, QStringLiteral("Akkoord"));
    ASSERT_TRUE(Ingelogd()) << meldingen.join(u'|').toStdString();
    EXPECT_TRUE(praktijk->VoorwaardenAanvaard());
    EXPECT_EQ(venster->StatusTekst(3), QStringLiteral("Ingelogd: ") + bh.VolledigeNaam);
    EXPECT_FALSE(Log().contains(bh.Wachtwoord));
    EXPECT_FALSE(Log().contains(mw.Wachtwoord));
}

} // namespace
