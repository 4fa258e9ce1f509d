// The users screen against the fake server, and its role and method texts.

#include "LekkeLijn.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxGebruikers.h"
#include "uKvlBouw.h"
#include "uKvlVenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Role numbers run from 0 to 3. The text for 3 is pinned in full; for the others the test checks
// just the parts that differ, so a reworded role breaks few lines.
TEST(RolUitleg, NoemtWatDeRolMagEnNietMag)
{
    // The number is also the position in the dialog's role box: choosing index 3 there shows this
    // same front-desk text.
    const QString balie = RolUitleg(3);
    EXPECT_EQ(balie,
              u"Balie / receptie: Receptie: agenda, klanten, afrekenen en facturen. Geen medisch dossier.\r\n"
              u"Mag: Agenda, Klanten, Kassa / afrekenen, Facturen, Voorraad bekijken, Rooster en blokkades.\r\n"
              u"Mag niet: Medisch dossier, Financieel en rapporten, Voorraad beheren, Behandelingen en tarieven, "
              u"Stamgegevens, Praktijkinstellingen, Wkkgz-register, Gebruikers en rechten, Toegangslog, "
              u"Uitgebreide mobiele app.");
    const QString admin = RolUitleg(0);
    EXPECT_TRUE(admin.startsWith(u"Admin: Alles, inclusief gebruikers, rechten en het toegangslog.\r\nMag: Agenda, "));
    EXPECT_TRUE(admin.endsWith(u"Toegangslog, Uitgebreide mobiele app."));
    // A role that may do everything gets no "Mag niet" line, so its text ends with the last right
    // and a full stop instead of an empty list.
    EXPECT_FALSE(admin.contains(u"Mag niet"));
    EXPECT_TRUE(RolUitleg(1).endsWith(u"\r\nMag niet: Gebruikers en rechten, Toegangslog."));
    EXPECT_TRUE(RolUitleg(2).contains(u"Mag: Agenda, Klanten, Medisch dossier, Kassa / afrekenen, Facturen, "
                                      u"Voorraad bekijken, Rooster en blokkades, Wkkgz-register.\r\n"));
    // Just below and just above the range both give an empty text rather than a neighbouring
    // role's.
    EXPECT_EQ(RolUitleg(-1), QString());
    EXPECT_EQ(RolUitleg(4), QString());
}

// The "-nw" suffix marks a method that was chosen but not yet confirmed. Matching is exact and
// case-sensitive: "APP" and "sms-NW" come back unchanged, so a method the screen has no text for
// still shows up as the server sent it.
TEST(MfaTekst, ToontDeMethodeVoorMensen)
{
    const struct {
        const char16_t* methode;
        const char16_t* tekst;
    } gevallen[] = {
        {u"", u"nog niet ingesteld"},
        {u"app", u"authenticator-app"},
        {u"app-nw", u"authenticator-app (nog niet bevestigd)"},
        {u"email", u"code per e-mail"},
        {u"email-nw", u"code per e-mail (nog niet bevestigd)"},
        {u"APP", u"APP"},
        {u"sms", u"sms"},
        {u"sms-NW", u"sms-NW"},
    };
    // The streamed method name tells which row of the table failed, as the expectation itself is
    // the same line for each of them.
    for (const auto& g : gevallen)
        EXPECT_EQ(MfaTekst(QString::fromUtf16(g.methode)), QString::fromUtf16(g.tekst))
            << QString::fromUtf16(g.methode).toStdString();
}

namespace {

// Builds one row as the list call returns it. Employee number 0 means no link and leaves the
// employee name empty; any other number gets the name "Mila", whichever employee it is, so tests
// should not read meaning into that name.
QJsonObject Gebruiker(int id, const char* login, const char* naam, const char* rol, int mw, bool actief,
                      const char* mfa, const char* email)
{
    return {{QStringLiteral("Id"), id},
            {QStringLiteral("Gebruikersnaam"), QString::fromUtf8(login)},
            {QStringLiteral("VolledigeNaam"), QString::fromUtf8(naam)},
            {QStringLiteral("Rol"), QString::fromUtf8(rol)},
            {QStringLiteral("MedewerkerId"), mw},
            {QStringLiteral("MedewerkerNaam"), mw ? QStringLiteral("Mila") : QString()},
            {QStringLiteral("Actief"), actief},
            {QStringLiteral("MfaMethode"), QString::fromUtf8(mfa)},
            {QStringLiteral("Email"), QString::fromUtf8(email)}};
}

// Runs the real screen in a shown window against the fake server. Input goes through simulated
// keys and clicks, dialogs are caught by a hook, and tests judge the result by the grid, the
// recorded messages and the recorded requests.
class GebruikersTest : public ::testing::Test {
protected:
    // The order matters: session, dialog hook and routes must be in place before the screen is
    // made and loaded, because Laad already fetches the list and may report an error through a
    // dialog.
    void SetUp() override
    {
        MaakSessieOp(server.BasisUrl(), map.path());
        // The hook takes the place of real message boxes, which would block the test waiting for a
        // user. It reads "ja" when the question is asked, so a test can change the answer halfway.
        // The hook it replaces is kept for TearDown.
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{ja, {}, {}};
        });
        // The three rows cover an admin without an employee, a user linked to an employee who is
        // not offered any more, and an inactive account with an unconfirmed method and no address.
        lijst = QJsonArray{Gebruiker(1, "admin", "Anna Admin", "admin", 0, true, "app", "anna@proef.nl"),
                           Gebruiker(3, "mila", "Mila Medewerker", "medewerker", 7, true, "", "Mila@Proef.nl"),
                           Gebruiker(5, "oud", "Oud Account", "balie", 0, false, "email-nw", "")};
        // The answer is built from "lijst" at each request. A test that changes "lijst" thereby
        // plays another desk or the server's own bookkeeping, and the screen sees it at its next
        // read.
        server.Route(QStringLiteral("GET"), QStringLiteral("auth/Gebruikers"), [this](const TOpgenomenVerzoek&) {
            return TNepAntwoord::Waarde(QJsonDocument(lijst).toJson(QJsonDocument::Compact));
        });
        // These answer success without touching "lijst". A test that needs the effect of a change
        // in a later read has to put it in "lijst" itself, before the press.
        for (const char* pad : {"auth/MaakGebruiker", "auth/WijzigGebruiker", "auth/ZetGebruikerEmail",
                                "auth/ResetWachtwoord", "auth/ResetMfa"})
            server.Antwoord(QStringLiteral("POST"), QString::fromUtf8(pad), TNepAntwoord::Leeg(204));
        // Employee 7 is no longer active, so it is not among these.
        server.ZetEntiteiten(QStringLiteral("Medewerker"),
                             {{{QStringLiteral("Id"), 2}, {QStringLiteral("Naam"), QStringLiteral("Bram")},
                               {QStringLiteral("Actief"), true}},
                              {{QStringLiteral("Id"), 4}, {QStringLiteral("Naam"), QStringLiteral("Bo")},
                               {QStringLiteral("Actief"), true}}});
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        vlak = new QWidget(&vorm);
        KvlDock(vlak, KvlUitlijn::Vullen);
        vorm.show();
        // When this fails, the rest of SetUp and the test body are skipped but TearDown still
        // runs, with "scherm" still null.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        scherm = std::make_unique<TFmxGebruikers>(nullptr, &vorm, vlak);
        scherm->Laad();
        QApplication::processEvents();
    }
    // The screen goes first, while its parent widgets, the session and the hook still exist. The
    // hook holds a pointer to this fixture, so it must be put back before the fixture is
    // destroyed, or a dialog in a later test would write into freed memory.
    void TearDown() override
    {
        scherm.reset();
        QApplication::processEvents();
        KvlZetDialoogHaak(FVorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }

    // Reads the grid's content as text, the way the user sees it. Inhoud also fills headings and
    // totals, which are dropped here.
    std::vector<QStringList> Rijen() const
    {
        QStringList koppen, totaal;
        std::vector<QStringList> rijen;
        scherm->Grid()->Inhoud(koppen, rijen, totaal);
        return rijen;
    }
    // Clicks the first button on the bar whose text matches exactly, dots included. FAIL leaves
    // just this helper, so the test goes on after a missing button and may report more failures
    // that follow from it.
    void Tik(const QString& tekst)
    {
        for (auto* b : scherm->Balk()->findChildren<QPushButton*>())
            if (b->text() == tekst) {
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        FAIL() << "geen knop " << tekst.toStdString();
    }
    // A dialog that has been closed can still be held by the screen, so it is reported as null
    // here. That lets a test compare with nullptr to ask whether a dialog is open.
    TKvlVenster* Venster() const
    {
        TKvlVenster* v = scherm->Venster();
        return v && !v->Gesloten() ? v : nullptr;
    }
    // Finds a dialog field by its object name and type. Null can mean that no dialog is open, that
    // the name is absent or that the type differs; tests that use the result directly should first
    // assert that Venster() is not null.
    template <class W = QWidget>
    W* Control(const char* naam) const
    {
        return Venster() ? Venster()->Kaart()->findChild<W*>(QString::fromUtf8(naam)) : nullptr;
    }
    void Typ(const char* naam, const QString& tekst)
    {
        auto* e = Control<QLineEdit>(naam);
        ASSERT_NE(e, nullptr) << naam;
        // Clears the old value with keys before typing, so the field gets the same events as from
        // a user. With an empty text the field simply ends up empty.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, tekst);
    }
    // Searches inside the open dialog alone, so a button with the same text on the screen behind
    // it is not hit.
    void VensterTik(const QString& tekst)
    {
        ASSERT_NE(Venster(), nullptr);
        for (auto* b : Venster()->Kaart()->findChildren<QPushButton*>())
            if (b->text() == tekst) {
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                // Returning at once matters: the click may have closed the dialog, and the
                // remaining pointers in the list may then no longer be valid.
                return;
            }
        FAIL() << "geen knop " << tekst.toStdString();
    }
    // Selects by user id, not by row position, and opens the dialog with Return as from the
    // keyboard. The key goes to the inner grid widget, not to the frame around it.
    void Open(int id)
    {
        scherm->Grid()->Kies(id);
        QTest::keyClick(scherm->Grid()->Grid(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // The auth calls that changed something, as "method {body}".
    QStringList Wijzigingen() const
    {
        QStringList uit;
        // Reads of the list are kept too, without a body, so a test can check where a re-read
        // falls between the changes; logins are left out. The method is the last part of the path,
        // giving for example "POST ResetMfa {"Id":5}".
        for (const auto& v : server.Verzoeken())
            if (v.Pad.contains(u"/auth/") && !v.Pad.endsWith(u"/Login"))
                uit << v.Methode + u' ' + v.Pad.section(u'/', -1) +
                           (v.Methode == u"POST" ? u' ' + QString::fromUtf8(v.Inhoud) : QString());
        return uit;
    }

    QTemporaryDir map;
    TNepServer server;
    // What the fake server currently has as its users, not what the screen shows; the two differ
    // until the screen reads again.
    QJsonArray lijst;
    QWidget vorm;
    // Owned by "vorm" as its child widget, so it is not deleted here.
    QWidget* vlak = nullptr;
    // Declared after "server" and "vorm", so even without the reset in TearDown it would be
    // destroyed before them.
    std::unique_ptr<TFmxGebruikers> scherm;
    // Texts of the dialogs in the order they were asked or shown. Tests clear it when they want to
    // count from a certain point.
    QStringList meldingen;
    // The answer to the next question: true for yes, false for "Nee".
    bool ja = true;

private:
    KvlDialoogHaak FVorigeHaak;
};

} // namespace

// Checks the translation from stored values to shown ones: role codes become role names, the
// method goes through the MfaTekst wording, true and false become "ja" and "nee", and a missing
// employee or address stays blank.
TEST_F(GebruikersTest, LijstToontDeGebruikersEnDeRegelEronder)
{
    const std::vector<QStringList> verwacht = {
        {u"admin"_qs, u"Anna Admin"_qs, u"Admin"_qs, QString(), u"anna@proef.nl"_qs, u"authenticator-app"_qs, u"ja"_qs},
        {u"mila"_qs, u"Mila Medewerker"_qs, u"Medewerker"_qs, u"Mila"_qs, u"Mila@Proef.nl"_qs, u"nog niet ingesteld"_qs,
         u"ja"_qs},
        {u"oud"_qs, u"Oud Account"_qs, u"Balie / receptie"_qs, QString(), QString(),
         u"code per e-mail (nog niet bevestigd)"_qs, u"nee"_qs},
    };
    EXPECT_EQ(Rijen(), verwacht);
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(),
              u"Een gewijzigde rol geldt vanaf de volgende keer dat de gebruiker inlogt. Er blijft altijd minstens "
              u"\u00e9\u00e9n actieve admin.");
    // The formatting handler is called directly. Its first argument is the user id: the list has
    // three rows, and 5 is the inactive account. That one turns grey, while active user 1 leaves
    // the colour at its starting 0.
    TKvlCelOpmaak grijs, gewoon;
    scherm->Grid()->OnOpmaak(5, 0, grijs);
    scherm->Grid()->OnOpmaak(1, 0, gewoon);
    EXPECT_EQ(grijs.Tekstkleur, 0xFF909090u);
    EXPECT_EQ(gewoon.Tekstkleur, 0u);
}

// SetUp has already loaded three rows, so an empty grid here proves that a refused reload also
// removes the old rows. The message must carry both the screen's own explanation and the server's
// text.
TEST_F(GebruikersTest, GeweigerdeLijstBlijftLeegMetMelding)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("auth/Gebruikers"),
                    TNepAntwoord::Fout(403, QStringLiteral("Forbidden"), QStringLiteral("Alleen een admin mag dit.")));
    scherm->Laad();
    EXPECT_TRUE(Rijen().empty());
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(u"Gebruikers ophalen mislukt (alleen een admin mag dit): "));
    EXPECT_TRUE(meldingen[0].contains(u"Alleen een admin mag dit."));
}

// SetUp loads the list but selects nothing, which is the state a user meets on opening the screen.
TEST_F(GebruikersTest, ZonderGekozenRijVragenDeKnoppenEerstEenKeuze)
{
    for (const char16_t* knop : {u"Wijzigen...", u"Wachtwoord herstellen...", u"Tweestapsverificatie resetten..."}) {
        meldingen.clear();
        Tik(QString::fromUtf16(knop));
        EXPECT_EQ(meldingen, QStringList{u"Kies eerst een gebruiker in de lijst."_qs});
        EXPECT_EQ(Venster(), nullptr);
    }
}

// Creating sends no "Actief" and is answered without an id. For an inactive account the screen
// therefore reads the list to find the new id by name, sends a change with false, and reads once
// more to refresh the grid.
TEST_F(GebruikersTest, NieuweInactieveGebruikerInDrieVerzoeken)
{
    Tik(QStringLiteral("Nieuwe gebruiker"));
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Venster()->Titel()->text(), u"Nieuwe gebruiker");
    EXPECT_EQ(Control<QLineEdit>("EdWw")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Control<QComboBox>("CbRol")->currentText(), u"Medewerker");
    EXPECT_EQ(Control<QComboBox>("CbMw")->itemText(0), u"(geen)");
    EXPECT_TRUE(Control<QLabel>("LblUitleg")->text().startsWith(u"Medewerker: Pedicure"));
    Control<QComboBox>("CbRol")->setCurrentIndex(3);
    EXPECT_TRUE(Control<QLabel>("LblUitleg")->text().startsWith(u"Balie / receptie: Receptie"));
    // Names are trimmed but the password is not: "  Nina " is sent as "Nina", while the blanks
    // around the password arrive as typed.
    Typ("EdGebr", QStringLiteral("  Nina "));
    Typ("EdWw", QStringLiteral(" geheim1 "));  // eight characters with the blanks
    Typ("EdNaam", QStringLiteral("Nina Nieuw "));
    Control<QComboBox>("CbMw")->setCurrentIndex(1);  // by name: Bo (4), Bram (2)
    Control<QCheckBox>("VkActief")->setChecked(false);
    server.WisVerzoeken();
    // Stands in for the server having made the account, as the fake create does not. It is active,
    // so the switch to inactive still has to be sent, and "nina" must be matched with the typed
    // "Nina" despite the capital.
    lijst.append(Gebruiker(9, "nina", "Nina Nieuw", "balie", 4, true, "", ""));
    VensterTik(QStringLiteral("Opslaan"));
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
    const QStringList verwacht = {
        u"POST MaakGebruiker {\"Gebruikersnaam\":\"Nina\",\"Wachtwoord\":\" geheim1 \",\"VolledigeNaam\":\"Nina "
        u"Nieuw\",\"Rol\":\"balie\",\"MedewerkerId\":4}"_qs,
        u"GET Gebruikers"_qs,
        u"POST WijzigGebruiker {\"Id\":9,\"VolledigeNaam\":\"Nina Nieuw\",\"Rol\":\"balie\",\"MedewerkerId\":4,"
        u"\"Actief\":false}"_qs,
        u"GET Gebruikers"_qs,
    };
    EXPECT_EQ(Wijzigingen(), verwacht);
    EXPECT_EQ(Venster(), nullptr);
    // The new user is left selected, so the next button press applies to it.
    EXPECT_EQ(scherm->Grid()->GekozenId(), 9);
}

// A new account whose answer is lost after the server made it (a reset, a
// gateway's 504): the press finds the account, so the practice has it once
// and the user is told nothing; the server would refuse the name a second
// time.
TEST_F(GebruikersTest, EenNieuweGebruikerWaarvanHetAntwoordVerlorenGaatBestaatEenKeer)
{
    TLekkeLijn lijn(server);
    // The session is opened again through the leaky line, which passes requests on to the same
    // fake server and can drop an answer on the way back.
    MaakSessieOp(lijn.BasisUrl(), map.path());
    // Unlike the default answer, this one really adds the account and refuses a name that exists,
    // whatever its case. A blind second attempt would thus get the 400, and it must not reach the
    // user as an error.
    server.Route(QStringLiteral("POST"), QStringLiteral("auth/MaakGebruiker"), [this](const TOpgenomenVerzoek& v) {
        const QString naam = v.Json().value(u"Gebruikersnaam").toString();
        for (const QJsonValue& g : lijst)
            if (g[u"Gebruikersnaam"].toString().compare(naam, Qt::CaseInsensitive) == 0)
                return TNepAntwoord::Fout(400, QStringLiteral("Bestaat"), QStringLiteral("Deze gebruikersnaam bestaat al."));
        // Nine plus the current length keeps the ids apart: three rows give 12, four give 13.
        lijst.append(Gebruiker(9 + int(lijst.size()), "", "", "medewerker", 0, true, "", ""));
        // toObject returns a copy, so the name has to be set on it and the object stored back in
        // the array.
        QJsonObject nieuw = lijst.last().toObject();
        nieuw[u"Gebruikersnaam"] = naam;
        lijst[lijst.size() - 1] = nieuw;
        return TNepAntwoord::Leeg(204);
    });
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::Poort504}) {
        // Each round needs its own name, because the account from the first round stays in the
        // list.
        const QString wie = lek == TLek::Poort504 ? QStringLiteral("nina") : QStringLiteral("noor");
        SCOPED_TRACE(wie.toStdString());
        scherm->Laad();
        Tik(QStringLiteral("Nieuwe gebruiker"));
        Typ("EdGebr", wie);
        Typ("EdWw", QStringLiteral("lang-genoeg"));
        meldingen.clear();
        server.WisVerzoeken();
        // Armed right before the press, so it is the create call whose answer gets lost and not an
        // earlier request.
        lijn.Verlies(QStringLiteral("POST"), QStringLiteral("auth/MaakGebruiker"), lek);
        VensterTik(QStringLiteral("Opslaan"));
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
        int aantal = 0;
        for (const QJsonValue& g : lijst)
            aantal += g[u"Gebruikersnaam"].toString() == wie;
        EXPECT_EQ(aantal, 1);
        EXPECT_EQ(Venster(), nullptr);
    }
}

// Saving a new user takes several calls, and here the second step fails after the account was
// made. The dialog must remember that it now has an id and go on from there at the next press.
TEST_F(GebruikersTest, NaMislukteWijzigingMaaktOpnieuwOpslaanGeenTweedeAccount)
{
    Tik(QStringLiteral("Nieuwe gebruiker"));
    Typ("EdGebr", QStringLiteral("nina"));
    Typ("EdWw", QStringLiteral("lang-genoeg"));
    Typ("EdNaam", QStringLiteral("Nina"));
    Typ("EdEmail", QStringLiteral("nina@proef.nl"));
    Control<QCheckBox>("VkActief")->setChecked(false);
    // The server's row has the name in capitals, so the lookup after creating must ignore case to
    // find id 9.
    lijst.append(Gebruiker(9, "NINA", "Nina", "medewerker", 0, true, "", ""));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/WijzigGebruiker"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Even niet.")));
    server.WisVerzoeken();
    VensterTik(QStringLiteral("Opslaan"));
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(u"Opslaan mislukt: ") && meldingen[0].contains(u"Even niet."));
    ASSERT_NE(Venster(), nullptr);

    // The server recovers while the dialog stays open with everything still filled in; the next
    // press retries without any retyping.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/WijzigGebruiker"), TNepAntwoord::Leeg(204));
    VensterTik(QStringLiteral("Opslaan"));
    // The first press sends create, list and the failing change. The second starts at the change
    // with id 9, without a new create or lookup. The address follows only after the change has
    // succeeded, and the last read refreshes the grid.
    const QStringList verwacht = {
        u"POST MaakGebruiker {\"Gebruikersnaam\":\"nina\",\"Wachtwoord\":\"lang-genoeg\",\"VolledigeNaam\":\"Nina\","
        u"\"Rol\":\"medewerker\",\"MedewerkerId\":0}"_qs,
        u"GET Gebruikers"_qs,
        u"POST WijzigGebruiker {\"Id\":9,\"VolledigeNaam\":\"Nina\",\"Rol\":\"medewerker\",\"MedewerkerId\":0,"
        u"\"Actief\":false}"_qs,
        u"GET Gebruikers"_qs,
        u"POST WijzigGebruiker {\"Id\":9,\"VolledigeNaam\":\"Nina\",\"Rol\":\"medewerker\",\"MedewerkerId\":0,"
        u"\"Actief\":false}"_qs,
        u"POST ZetGebruikerEmail {\"Id\":9,\"Email\":\"nina@proef.nl\"}"_qs,
        u"GET Gebruikers"_qs,
    };
    EXPECT_EQ(Wijzigingen(), verwacht);
    EXPECT_EQ(Venster(), nullptr);
}

// Each case has one wrong field and valid others, so the message can be tied to that field: seven
// characters is one short, a name of blanks counts as empty, and "nina@proef" has no dot in its
// domain.
TEST_F(GebruikersTest, DialoogWeigertFouteInvoerZonderVerzoek)
{
    const struct {
        const char* gebr;
        const char* ww;
        const char* email;
        const char16_t* melding;
    } gevallen[] = {
        {"nina", "1234567", "", u"Het wachtwoord moet minimaal 8 tekens zijn."},
        {"   ", "12345678", "", u"Vul een gebruikersnaam in."},
        {"nina", "12345678", "nina@proef", u"Vul een geldig e-mailadres in, of laat het veld leeg."},
    };
    for (const auto& g : gevallen) {
        Tik(QStringLiteral("Nieuwe gebruiker"));
        Typ("EdGebr", QString::fromUtf8(g.gebr));
        Typ("EdWw", QString::fromUtf8(g.ww));
        Typ("EdEmail", QString::fromUtf8(g.email));
        server.WisVerzoeken();
        meldingen.clear();
        VensterTik(QStringLiteral("Opslaan"));
        EXPECT_EQ(meldingen, QStringList{QString::fromUtf16(g.melding)});
        // The checks run before any traffic, so not even a read of the list goes out.
        EXPECT_EQ(server.Aantal(), 0u);
        ASSERT_NE(Venster(), nullptr);
        // Closes the dialog so that the next case starts with empty fields.
        VensterTik(QStringLiteral("Annuleren"));
    }
}

TEST_F(GebruikersTest, BestaandeGebruikerHoudtOudeKoppelingEnStuurtGeenHoofdletterWijziging)
{
    Open(3);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Venster()->Titel()->text(), u"Gebruiker - mila");
    // Editing offers no password field; that change has its own dialog.
    EXPECT_EQ(Control<QLineEdit>("EdWw"), nullptr);
    // Employee 7 is no longer active: not offered, but the link is kept.
    EXPECT_EQ(Control<QComboBox>("CbMw")->currentText(), u"(geen)");
    // Differs from the stored address only in case and surrounding blanks, which counts as
    // unchanged, so no ZetGebruikerEmail is expected below.
    Typ("EdEmail", QStringLiteral(" mila@proef.NL "));
    server.WisVerzoeken();
    VensterTik(QStringLiteral("Opslaan"));
    // Saving an existing user first reads the list again to compare with what others may have
    // stored. The body still has employee 7, although the box shows "(geen)".
    QStringList verwacht = {
        u"GET Gebruikers"_qs,
        u"POST WijzigGebruiker {\"Id\":3,\"VolledigeNaam\":\"Mila Medewerker\",\"Rol\":\"medewerker\","
        u"\"MedewerkerId\":7,\"Actief\":true}"_qs,
        u"GET Gebruikers"_qs,
    };
    EXPECT_EQ(Wijzigingen(), verwacht);

    // Choosing "(geen)" on purpose unlinks; an emptied address is cleared.
    Open(3);
    // The box already stands at 0, and setting the same index again is no change in Qt. Going
    // through 1 first makes it a real choice, which then sends 0 instead of the kept 7.
    Control<QComboBox>("CbMw")->setCurrentIndex(1);
    Control<QComboBox>("CbMw")->setCurrentIndex(0);
    Typ("EdEmail", QString());
    server.WisVerzoeken();
    VensterTik(QStringLiteral("Opslaan"));
    verwacht = {
        u"GET Gebruikers"_qs,
        u"POST WijzigGebruiker {\"Id\":3,\"VolledigeNaam\":\"Mila Medewerker\",\"Rol\":\"medewerker\","
        u"\"MedewerkerId\":0,\"Actief\":true}"_qs,
        u"POST ZetGebruikerEmail {\"Id\":3,\"Email\":\"\"}"_qs,
        u"GET Gebruikers"_qs,
    };
    EXPECT_EQ(Wijzigingen(), verwacht);
}

// Another desk changed the account after this list was read: what this desk
// did not touch keeps the other's value; a field both changed is asked about,
// and "Nee" sends nothing and keeps the dialog as typed.
TEST_F(GebruikersTest, EenOpslagHoudtWatEenAndereBalieIntussenWijzigde)
{
    // The dialog takes its starting values here. Changing "lijst" afterwards gives three versions
    // to compare per field: as opened, as stored now and as typed.
    Open(3);
    ASSERT_NE(Venster(), nullptr);
    Typ("EdNaam", QStringLiteral("Mila de Vries"));
    // The other desk makes Mila a front-desk user and changes her address.
    lijst[1] = Gebruiker(3, "mila", "Mila Medewerker", "balie", 7, true, "", "mila@elders.nl");
    server.WisVerzoeken();
    VensterTik(QStringLiteral("Opslaan"));
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
    // The name is the one typed here and the role "balie" is the other desk's. The address was not
    // touched in this dialog, so no call is made for it and the other's new address survives.
    QStringList verwacht = {
        u"GET Gebruikers"_qs,
        u"POST WijzigGebruiker {\"Id\":3,\"VolledigeNaam\":\"Mila de Vries\",\"Rol\":\"balie\","
        u"\"MedewerkerId\":7,\"Actief\":true}"_qs,
        u"GET Gebruikers"_qs,
    };
    EXPECT_EQ(Wijzigingen(), verwacht);
    EXPECT_EQ(Venster(), nullptr);

    // Both desks change the name, each to their own: asked; "Nee" sends nothing.
    lijst[1] = Gebruiker(3, "mila", "Mila Medewerker", "balie", 7, true, "", "");
    QApplication::processEvents();
    scherm->Laad();
    Open(3);
    ASSERT_NE(Venster(), nullptr);
    // The markup characters must appear in the question and remain in the field exactly as typed.
    Typ("EdNaam", QStringLiteral("Mila & Co <b>"));
    lijst[1] = Gebruiker(3, "mila", "M. Jansen", "balie", 7, true, "", "");
    server.WisVerzoeken();
    ja = false;
    VensterTik(QStringLiteral("Opslaan"));
    ASSERT_EQ(meldingen.size(), 1) << meldingen.join(u'|').toStdString();
    EXPECT_EQ(meldingen[0], u"De gebruiker mila is intussen op een andere plek opgeslagen, met een andere waarde "
                            u"voor wat u hebt gewijzigd:\n\nVolledige naam\n    bij het openen: Mila Medewerker\n"
                            u"    daar opgeslagen: M. Jansen\n    door u ingevuld: Mila & Co <b>\n\nUw waarde "
                            u"opslaan in plaats van die van de ander? Bij Nee wordt niets opgeslagen."_qs);
    // The one request is the read that revealed the conflict; after "Nee" neither a change nor a
    // refresh follows.
    EXPECT_EQ(Wijzigingen(), QStringList{u"GET Gebruikers"_qs});
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Control<QLineEdit>("EdNaam")->text(), u"Mila & Co <b>");

    // Gone meanwhile: told, nothing made again.
    lijst.removeAt(1);
    meldingen.clear();
    server.WisVerzoeken();
    VensterTik(QStringLiteral("Opslaan"));
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_EQ(meldingen[0], u"Opslaan mislukt: De gebruiker mila is intussen op een andere plek verwijderd; er is "
                            u"niets opgeslagen."_qs);
    EXPECT_EQ(Wijzigingen(), QStringList{u"GET Gebruikers"_qs});
}

TEST_F(GebruikersTest, WachtwoordHerstellen)
{
    scherm->Grid()->Kies(3);
    Tik(QStringLiteral("Wachtwoord herstellen..."));
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Venster()->Titel()->text(), u"Wachtwoord herstellen - mila");
    EXPECT_EQ(Control<QLineEdit>("Ed1")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Control<QLineEdit>("Ed2")->echoMode(), QLineEdit::Password);
    server.WisVerzoeken();
    // Two presses that must stop before any request: first seven characters in both fields, then
    // two passwords that are long enough but differ by a leading blank. The blank counts, because
    // passwords are compared untrimmed.
    Typ("Ed1", QStringLiteral("1234567"));
    Typ("Ed2", QStringLiteral("1234567"));
    VensterTik(QStringLiteral("Wijzigen"));
    Typ("Ed1", QStringLiteral(" nieuw-ww"));
    Typ("Ed2", QStringLiteral("nieuw-ww"));
    VensterTik(QStringLiteral("Wijzigen"));
    EXPECT_EQ(meldingen, (QStringList{u"Het wachtwoord moet minimaal 8 tekens zijn."_qs,
                                      u"De twee wachtwoorden zijn niet gelijk."_qs}));
    EXPECT_EQ(server.Aantal(), 0u);

    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/ResetWachtwoord"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Kapot.")));
    // Just the second field is retyped; the first still holds its value from the refused attempt.
    Typ("Ed2", QStringLiteral(" nieuw-ww"));
    VensterTik(QStringLiteral("Wijzigen"));
    EXPECT_TRUE(meldingen.last().startsWith(u"Wachtwoord herstellen mislukt: ") && meldingen.last().contains(u"Kapot."));
    ASSERT_NE(Venster(), nullptr);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/ResetWachtwoord"), TNepAntwoord::Leeg(204));
    // Pressing again without typing shows that a server error leaves both fields filled.
    VensterTik(QStringLiteral("Wijzigen"));
    EXPECT_EQ(meldingen.last(),
              u"Het wachtwoord is gewijzigd. Geef het nieuwe wachtwoord veilig door aan de gebruiker.");
    EXPECT_EQ(Venster(), nullptr);
    // The reset is the last request recorded: the list shows nothing about passwords, so no reload
    // follows it.
    EXPECT_EQ(Wijzigingen().last(), u"POST ResetWachtwoord {\"Id\":3,\"NieuwWachtwoord\":\" nieuw-ww\"}");
}

// The reset also makes remembered devices ask again, so it is confirmed first: with "Nee" nothing
// is sent, with yes the reset goes out and the list is read again to show the new state.
TEST_F(GebruikersTest, TweestapsverificatieResettenVraagtEerst)
{
    scherm->Grid()->Kies(5);
    ja = false;
    server.WisVerzoeken();
    Tik(QStringLiteral("Tweestapsverificatie resetten..."));
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_EQ(meldingen[0],
              u"Tweestapsverificatie van oud resetten?\r\n\r\nBij de volgende keer inloggen stelt de gebruiker "
              u"opnieuw een authenticator-app of e-mailadres in. Onthouden apparaten worden vergeten.\r\n\r\nTip: "
              u"met een e-mailadres bij het account kan de gebruiker bij een nieuwe telefoon ook zelf een nieuw "
              u"toestel instellen.");
    EXPECT_EQ(server.Aantal(), 0u);
    ja = true;
    meldingen.clear();
    Tik(QStringLiteral("Tweestapsverificatie resetten..."));
    EXPECT_EQ(Wijzigingen(), (QStringList{u"POST ResetMfa {\"Id\":5}"_qs, u"GET Gebruikers"_qs}));
    // The question was recorded again before this, so the confirmation is the last message, not
    // the only one.
    EXPECT_EQ(meldingen.last(), u"De tweestapsverificatie is gereset.");
}
