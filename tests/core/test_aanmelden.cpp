// Sign-in, two-step verification, log-out, the onboarding calls and the
// developer-server option, against the fake server.

#include "NepServer.h"
#include "uClientSession.h"
#include "uEindeWacht.h"
#include "uIniBestand.h"
#include "uLogboek.h"
#include "uRechten.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// A fresh per-user folder (log, device id) and settings file per test, and
// a session on the fake server linked to "praktijk9".
class AanmeldTest : public ::testing::Test {
protected:
    // Runs before the test body, so a session made there already works below the test's own
    // folder. The old value is kept first, because the variable belongs to the process and later
    // tests in the same run would otherwise inherit a folder that is gone.
    void SetUp() override
    {
        FVorige = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (map.path() + QStringLiteral("/config")).toUtf8());
    }
    // googletest calls this after the test body has ended, so sessions held in locals are already
    // destroyed, while the temporary folder, a member of the fixture, still exists.
    void TearDown() override { qputenv("XDG_CONFIG_HOME", FVorige); }

    QString Ini() const { return map.path() + QStringLiteral("/tolmaren-client.ini"); }
    // Replaces the whole file, as opening with WriteOnly truncates it. Closing happens when the
    // QFile goes out of scope, so a session or TIniBestand made after the call reads the full
    // content. A failed ASSERT leaves only this helper; the calling test runs on, marked as
    // failed.
    void SchrijfIni(const QByteArray& inhoud)
    {
        QFile f(Ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhoud);
    }
    // Gives the raw bytes rather than parsed values, so that OntwikkelServerGeweigerd can show
    // that a refused change leaves the file the same to the last byte. A file that cannot be
    // opened reads as empty.
    QByteArray IniTekst() const
    {
        QFile f(Ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Each call gives a new session on the same settings file, which is how a test plays a restart
    // of the program: OntwikkelServerProbe makes a second one and finds the server that the first
    // one saved. The default address is used when the file holds no OntwikkelUrl;
    // WisOntwikkelServer returns to it.
    std::unique_ptr<TClientSession> Maak(const QString& standaard = QStringLiteral("https://server.test/tolmaren"))
    {
        TSessieOmgeving o;
        o.InstellingenBestand = Ini();
        o.StandaardServer = standaard;
        return std::make_unique<TClientSession>(o);
    }
    // The session reaches the fake server as a developer server, through OntwikkelUrl, and not as
    // its default server. The file has to be written before Maak so the session finds both values
    // in it. Anything a test wrote to the settings file earlier is lost.
    std::unique_ptr<TClientSession> MaakOpServer()
    {
        SchrijfIni("[Server]\r\nOntwikkelUrl=" + server.BasisUrl().toUtf8() + "\r\nAdministratie=praktijk9\r\n");
        return Maak();
    }
    // A log that does not exist yet reads as empty text. That lets UitloggenZonderLogin compare
    // the log before and after a step, even when nothing has been logged.
    static QString Log()
    {
        QFile f(LogBestand());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Selects the recorded requests by path, whatever their verb, and gives copies in the order
    // they were recorded. The caller passes the route without the server's prefix:
    // "start/VraagCode" is compared as the prefix, a slash and then that text. Use this rather
    // than Aantal when other requests may have been recorded too.
    std::vector<TOpgenomenVerzoek> Naar(const QString& pad) const
    {
        std::vector<TOpgenomenVerzoek> uit;
        for (const TOpgenomenVerzoek& v : server.Verzoeken())
            if (v.Pad == TNepServer::Prefix() + u'/' + pad)
                uit.push_back(v);
        return uit;
    }
    // Logs in through the two-step answer, leaving ticket "T1" pending.
    void MetTicket(TClientSession& s, const char* stap = "code")
    {
        // The answer has status 200 but an empty Token and a filled MfaTicket. That makes Login
        // return false without being a refusal: the session keeps the ticket and sends it along in
        // the calls that follow.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                        TNepAntwoord::Json(200, QByteArray("{\"Token\":\"\",\"MfaStap\":\"") + stap +
                                                    "\",\"MfaTicket\":\"T1\",\"MfaMethode\":\"app\","
                                                    "\"MfaMelding\":\"Voer de code in\"}"));
        // An ASSERT in a helper ends only the helper. If one of these fails, the test still goes
        // on, without a pending ticket, so read this failure first when later ones follow.
        ASSERT_FALSE(s.Login(QStringLiteral("ans"), QStringLiteral("pw-geheim")));
        ASSERT_TRUE(s.MfaNodig());
        // Forgets the login request itself, so a test that counts requests afterwards starts at
        // zero: MfaAanroep expects exactly 1 and UitloggenZonderLogin exactly 0.
        server.WisVerzoeken();
    }

    QTemporaryDir map;
    TNepServer server;
    QByteArray FVorige;
};

// A complete login answer: the Token is filled and the step and ticket are empty, so Login and
// MfaBevestig both end signed in with it. The other members differ from an empty session, which
// lets the tests tell a value that was read from one that was skipped.
const QByteArray TokenAntwoord =
    R"({"Token":"tok-xyz","VolledigeNaam":"Ans de Vries","Rol":"balie","MedewerkerId":3,)"
    R"("MedewerkerNaam":"Ans","MfaStap":"","MfaTicket":"","VoorwaardenNodig":true})";

} // namespace

// ---- login ----

TEST_F(AanmeldTest, LoginMetToken)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"), TNepAntwoord::Json(200, TokenAntwoord));
    // The password has blanks at both ends and in the middle on purpose. The body below must carry
    // them unchanged, since trimming would lock out a user whose password really starts or ends
    // with a blank.
    ASSERT_TRUE(s->Login(QStringLiteral("ans"), QStringLiteral(" pw geheim ")));
    const TOpgenomenVerzoek v = server.Laatste();
    EXPECT_EQ(v.Methode, QStringLiteral("POST"));
    EXPECT_EQ(v.Pad, QStringLiteral("/tolmaren/auth/Login"));
    // Compared byte for byte, so the order of the members and the absence of spaces are part of
    // what this test holds fixed, along with the values.
    EXPECT_EQ(v.Inhoud, QByteArray(R"({"Gebruikersnaam":"ans","Wachtwoord":" pw geheim "})"));
    EXPECT_EQ(s->Token(), QStringLiteral("tok-xyz"));
    EXPECT_EQ(s->VolledigeNaam(), QStringLiteral("Ans de Vries"));
    EXPECT_EQ(s->Rol(), QStringLiteral("balie"));
    EXPECT_EQ(s->MedewerkerId(), 3);
    EXPECT_EQ(s->MedewerkerNaam(), QStringLiteral("Ans"));
    EXPECT_TRUE(s->VoorwaardenNodig());
    EXPECT_FALSE(s->MfaNodig());
    // The line must end in CR LF. The practice in it comes from the settings file and not from the
    // login answer, which holds no such member.
    EXPECT_THAT(Log().toStdString(),
                HasSubstr("|INFO|Ingelogd: Ans de Vries (balie), administratie praktijk9, Desktop (Windows)\r\n"));

    // Rights follow the role of the login, and end with it.
    EXPECT_TRUE(s->Mag(TRecht::rKassa));
    // The two rights are chosen as a pair: the role "balie" has the first and lacks the second. A
    // session that granted everything, or nothing, would fail one of them.
    EXPECT_FALSE(s->Mag(TRecht::rDossier));
    s->Uitloggen();
    for (int r = 0; r < RechtAantal; ++r)
        EXPECT_FALSE(s->Mag(TRecht(r)));
}

// Naam becomes the last part of the test's name. googletest accepts only letters, digits and
// underscores there, and the names within one suite must differ.
struct TTweeStapGeval {
    const char* Naam;
    const char* Stap;
    const char* Methode;
};

// AanmeldTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base and make the class ambiguous.
class LoginTweeStap : public AanmeldTest, public ::testing::WithParamInterface<TTweeStapGeval> {};

TEST_P(LoginTweeStap, TicketMaaktTweeStapNodig)
{
    const auto s = MaakOpServer();
    // This answer leaves the Token member out altogether, where MetTicket sends it empty. Both
    // have to count as not signed in.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Json(200, QByteArray("{\"MfaStap\":\"") + GetParam().Stap +
                                                "\",\"MfaTicket\":\"TK\",\"MfaMethode\":\"" + GetParam().Methode +
                                                "\",\"MfaMelding\":\"Eerst tweestapsverificatie\"}"));
    EXPECT_FALSE(s->Login(QStringLiteral("ans"), QStringLiteral("pw")));
    EXPECT_TRUE(s->MfaNodig());
    EXPECT_EQ(s->MfaStap(), QString::fromUtf8(GetParam().Stap));
    EXPECT_EQ(s->MfaMethode(), QString::fromUtf8(GetParam().Methode));
    EXPECT_EQ(s->MfaMelding(), QStringLiteral("Eerst tweestapsverificatie"));
    // The message of the pending step is also given as the last error, so a caller that only shows
    // LaatsteFout after a false Login still tells the user what to do next.
    EXPECT_EQ(s->LaatsteFout(), QStringLiteral("Eerst tweestapsverificatie"));
    EXPECT_TRUE(s->Token().isEmpty());
}

// In the "instellen" case the server names no method, and MfaMethode must then be empty. The
// "code" case names the method by which the code arrives.
INSTANTIATE_TEST_SUITE_P(Aanmelden, LoginTweeStap,
                         ::testing::Values(TTweeStapGeval{"instellen", "instellen", ""},
                                           TTweeStapGeval{"code", "code", "email"}),
                         [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(AanmeldTest, GeweigerdeLogin)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Fout(401, QStringLiteral("Unauthorized"), QStringLiteral("Onjuist wachtwoord")));
    EXPECT_FALSE(s->Login(QStringLiteral("ans"), QStringLiteral("fout-wachtwoord-123")));
    // The user reads the server's message; the log keeps the full text.
    EXPECT_EQ(s->LaatsteFout(), QStringLiteral("Onjuist wachtwoord"));
    EXPECT_FALSE(s->MfaNodig());
    // A 401 on the login call means a wrong name or password. It must not be reported as an
    // expired session, because there was no session that could expire.
    EXPECT_FALSE(s->SessieVerlopen());
    const QString log = Log();
    EXPECT_THAT(log.toStdString(), HasSubstr("|WAARSCHUWING|Inloggen mislukt voor ans: XData server request error."));
    EXPECT_THAT(log.toStdString(), ::testing::Not(HasSubstr("fout-wachtwoord-123")));
}

// Two attempts on one session: the first leaves an error behind, the second fails without any
// message from the server. The second must end with an empty error, or the user would read the
// reason of the attempt before it.
TEST_F(AanmeldTest, LoginWistEenEerdereFout)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("eerdere fout")));
    EXPECT_FALSE(s->Login(QStringLiteral("ans"), QStringLiteral("pw")));
    ASSERT_FALSE(s->LaatsteFout().isEmpty());
    // An answer without token and ticket: refused, but not with the old text.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"), TNepAntwoord::Json(200, "{}"));
    EXPECT_FALSE(s->Login(QStringLiteral("ans"), QStringLiteral("pw")));
    // QString compares a null and an empty string as equal, so this accepts either one. The same
    // holds for the other comparisons with QString() in these tests.
    EXPECT_EQ(s->LaatsteFout(), QString());
    EXPECT_FALSE(s->MfaNodig());
}

// Here a ticket is pending but nobody is signed in. Logging out must drop the ticket and its step,
// yet write no log line, as there is no user to name, and send no request.
TEST_F(AanmeldTest, UitloggenZonderLogin)
{
    const auto s = MaakOpServer();
    MetTicket(*s);
    const QString logVoor = Log();
    s->Uitloggen();
    EXPECT_FALSE(s->MfaNodig());
    EXPECT_TRUE(s->MfaStap().isEmpty());
    // The method and message of the last attempt stay for the screen.
    EXPECT_EQ(s->MfaMethode(), QStringLiteral("app"));
    EXPECT_EQ(Log(), logVoor);
    EXPECT_EQ(server.Aantal(), 0u);
}

TEST_F(AanmeldTest, UitloggenNaLogin)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"), TNepAntwoord::Json(200, TokenAntwoord));
    ASSERT_TRUE(s->Login(QStringLiteral("ans"), QStringLiteral("pw")));
    // Clears the login request, so that the count of 0 at the end shows that logging out is purely
    // local: the session forgets its token without telling the server.
    server.WisVerzoeken();
    s->Uitloggen();
    EXPECT_TRUE(s->Token().isEmpty());
    EXPECT_TRUE(s->VolledigeNaam().isEmpty());
    EXPECT_TRUE(s->Rol().isEmpty());
    EXPECT_EQ(s->MedewerkerId(), 0);
    EXPECT_TRUE(s->VoorwaardenNodig()); // the terms flag stays
    // Logging out ends the user's session, not the link with the practice. WisOntwikkelServer is
    // the call that ends the link as well.
    EXPECT_EQ(s->Administratie(), QStringLiteral("praktijk9"));
    EXPECT_THAT(Log().toStdString(), HasSubstr("|INFO|Uitgelogd: Ans de Vries\r\n"));
    EXPECT_EQ(server.Aantal(), 0u);
}

// ---- two-step verification ----

struct TMfaGeval {
    const char* Naam;
    const char* Route;
    // Called twice in each test, on the same session: once with an accepting and once with a
    // refusing answer. It must therefore not keep anything from the first call.
    std::function<bool(TClientSession&)> Roep;
    QByteArray Verwacht; // the exact body
    QByteArray Antwoord; // nullptr-like empty: 204
};

// One test body serves all calls that send the pending ticket. What they share is checked here;
// what sets each of them apart has its own test further down.
class MfaAanroep : public AanmeldTest, public ::testing::WithParamInterface<TMfaGeval> {};

TEST_P(MfaAanroep, LichaamEnFout)
{
    const auto s = MaakOpServer();
    // Gives the session the ticket "T1", which each expected body below contains. Without it there
    // would be no ticket to send.
    MetTicket(*s);
    const QString route = QString::fromUtf8(GetParam().Route);
    server.Antwoord(QStringLiteral("POST"), route,
                    GetParam().Antwoord.isEmpty() ? TNepAntwoord::Leeg(204)
                                                  : TNepAntwoord::Json(200, GetParam().Antwoord));
    EXPECT_TRUE(GetParam().Roep(*s));
    ASSERT_EQ(server.Aantal(), 1u);
    EXPECT_EQ(server.Laatste().Pad, QStringLiteral("/tolmaren/") + route);
    EXPECT_EQ(server.Laatste().Inhoud, GetParam().Verwacht);

    // Refused: false, the message kept, still pending.
    MetTicket(*s);
    server.Antwoord(QStringLiteral("POST"), route,
                    TNepAntwoord::Fout(400, QStringLiteral("Fout"), QStringLiteral("Code klopt niet")));
    EXPECT_FALSE(GetParam().Roep(*s));
    EXPECT_THAT(s->LaatsteFout().toStdString(), HasSubstr("Code klopt niet"));
    // A refused code does not throw away the ticket. The user can try another code without typing
    // the password again.
    EXPECT_TRUE(s->MfaNodig());
    EXPECT_TRUE(s->Token().isEmpty());
}

// The inputs contain blanks to show which ones are removed: "  123456 " is sent as "123456" and "
// 9876 " as "9876". The "opnieuw" case has an empty answer, so it gets a 204, which must count as
// success. For "toestelSleutel" an answer with just a Geheim is enough.
INSTANTIATE_TEST_SUITE_P(
    Aanmelden, MfaAanroep,
    ::testing::Values(
        TMfaGeval{"instellenApp", "auth/LoginMfaInstellen",
                  [](TClientSession& s) {
                      QString g, u;
                      return s.MfaInstellen(QStringLiteral("app"), QString(), g, u);
                  },
                  R"({"Ticket":"T1","Methode":"app","Email":""})",
                  R"({"Methode":"app","Geheim":"G","OtpUri":"otpauth://x","Melding":""})"},
        TMfaGeval{"bevestig", "auth/LoginMfa",
                  [](TClientSession& s) { return s.MfaBevestig(QStringLiteral("  123456 "), true); },
                  R"({"Ticket":"T1","Code":"123456","Onthouden":true})", R"({"Token":"t"})"},
        TMfaGeval{"opnieuw", "auth/LoginMfaOpnieuw", [](TClientSession& s) { return s.MfaOpnieuw(); },
                  R"({"Ticket":"T1"})", ""},
        TMfaGeval{"toestel", "auth/LoginMfaToestel", [](TClientSession& s) { return s.MfaToestel(); },
                  R"({"Ticket":"T1"})", R"({"Melding":"m"})"},
        TMfaGeval{"toestelSleutel", "auth/LoginMfaToestelSleutel",
                  [](TClientSession& s) {
                      QString g, u;
                      return s.MfaToestelSleutel(QStringLiteral(" 9876 "), g, u);
                  },
                  R"({"Ticket":"T1","MailCode":"9876"})", R"({"Geheim":"NIEUW"})"}),
    [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(AanmeldTest, MfaInstellenNaarCode)
{
    const auto s = MaakOpServer();
    MetTicket(*s, "instellen");
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaInstellen"),
                    TNepAntwoord::Json(200, R"({"Methode":"email","Geheim":"","OtpUri":"","Melding":"Code gemaild"})"));
    // Both strings start with old text, because a server that mails a code returns neither a
    // secret nor an address. The call must then empty them; otherwise the screen could go on
    // showing the key of an earlier choice.
    QString geheim = QStringLiteral("oud"), uri = QStringLiteral("oud");
    ASSERT_TRUE(s->MfaInstellen(QStringLiteral("email"), QStringLiteral("ans@praktijk.nl"), geheim, uri));
    EXPECT_EQ(server.Laatste().Inhoud, QByteArray(R"({"Ticket":"T1","Methode":"email","Email":"ans@praktijk.nl"})"));
    EXPECT_TRUE(geheim.isEmpty());
    EXPECT_TRUE(uri.isEmpty());
    // Setting up the method succeeded, so the step moves from "instellen" to "code": the next
    // thing asked of the user is the code that was just mailed.
    EXPECT_EQ(s->MfaStap(), QStringLiteral("code"));
    EXPECT_EQ(s->MfaMethode(), QStringLiteral("email"));
    EXPECT_EQ(s->MfaMelding(), QStringLiteral("Code gemaild"));

    // The same call again, while the step is already "code": a user may change to another method
    // after all. This time the secret and the address are filled and must reach the caller
    // unchanged. The answer has no Melding member, which is no reason to fail.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaInstellen"),
                    TNepAntwoord::Json(200, R"({"Methode":"app","Geheim":"JBSWY3DP","OtpUri":"otpauth://totp/K?secret=JBSWY3DP"})"));
    ASSERT_TRUE(s->MfaInstellen(QStringLiteral("app"), QString(), geheim, uri));
    EXPECT_EQ(geheim, QStringLiteral("JBSWY3DP"));
    EXPECT_EQ(uri, QStringLiteral("otpauth://totp/K?secret=JBSWY3DP"));
}

TEST_F(AanmeldTest, MfaBevestigLogtIn)
{
    const auto s = MaakOpServer();
    MetTicket(*s);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfa"), TNepAntwoord::Json(200, TokenAntwoord));
    ASSERT_TRUE(s->MfaBevestig(QStringLiteral("123456"), false));
    EXPECT_EQ(s->Token(), QStringLiteral("tok-xyz"));
    EXPECT_FALSE(s->MfaNodig());
    EXPECT_TRUE(s->MfaStap().isEmpty());
    // Signing in through the second step writes the same log line as a direct login, so the log
    // shows one form for both.
    EXPECT_THAT(Log().toStdString(), HasSubstr("|INFO|Ingelogd: Ans de Vries (balie)"));
    // The remembered-device flag and the device id travel with it.
    EXPECT_EQ(server.Laatste().Kop(QStringLiteral("X-Device-Id")), s->ApparaatId());
}

TEST_F(AanmeldTest, MfaToestelSleutel)
{
    const auto s = MaakOpServer();
    MetTicket(*s);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaToestel"),
                    TNepAntwoord::Json(200, R"({"Melding":"Code gemaild naar a***@praktijk.nl"})"));
    ASSERT_TRUE(s->MfaToestel());
    EXPECT_EQ(s->MfaMelding(), QStringLiteral("Code gemaild naar a***@praktijk.nl"));

    // Status 200 with an empty Geheim is a refusal in this call: without a key there is nothing to
    // scan. The result is false, and the reason has to come from Melding, since there is no HTTP
    // error to take it from.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaToestelSleutel"),
                    TNepAntwoord::Json(200, R"({"Geheim":"","OtpUri":"","Melding":"Code verlopen"})"));
    QString geheim, uri;
    EXPECT_FALSE(s->MfaToestelSleutel(QStringLiteral("1"), geheim, uri));
    EXPECT_EQ(s->MfaMelding(), QStringLiteral("Code verlopen"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfaToestelSleutel"),
                    TNepAntwoord::Json(200, R"({"Geheim":"NIEUW","OtpUri":"otpauth://n","Melding":"Scan"})"));
    EXPECT_TRUE(s->MfaToestelSleutel(QStringLiteral("1"), geheim, uri));
    EXPECT_EQ(geheim, QStringLiteral("NIEUW"));
    EXPECT_EQ(uri, QStringLiteral("otpauth://n"));
    EXPECT_EQ(s->MfaStap(), QStringLiteral("code"));
}

// Sends five recognisable values through the places where secrets pass: password, ticket, code,
// token and master key. It then looks for each of them in the log and the settings file. When a
// new secret is added to the session, add its value to both lists here.
TEST_F(AanmeldTest, GeenGeheimenInLogOfInstellingen)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Json(200, R"({"MfaStap":"code","MfaTicket":"TICKET-777","MfaMelding":"m"})"));
    // The result is ignored, as the answer holds a ticket and Login therefore gives false. That
    // the step is really pending shows in the next ASSERT, where the code is accepted.
    s->Login(QStringLiteral("ans"), QStringLiteral("WACHTWOORD-1"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/LoginMfa"),
                    TNepAntwoord::Json(200, R"({"Token":"TOKEN-555","VolledigeNaam":"Ans","Rol":"admin"})"));
    ASSERT_TRUE(s->MfaBevestig(QStringLiteral("CODE-31"), true));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("beheer/Info"), TNepAntwoord::Json(200, "{}"));
    ASSERT_EQ(s->ZetOntwikkelServer(server.BasisUrl(), QStringLiteral("MEESTER-9"), QStringLiteral("p")), QString());
    const QString log = Log();
    const QString ini = QString::fromUtf8(IniTekst());
    for (const char* geheim : {"WACHTWOORD-1", "TICKET-777", "TOKEN-555", "CODE-31", "MEESTER-9"}) {
        EXPECT_FALSE(log.contains(QString::fromUtf8(geheim))) << geheim;
        EXPECT_FALSE(ini.contains(QString::fromUtf8(geheim))) << geheim;
    }
    // The lines given by LogWachtrij are checked one by one as well, apart from the text of the
    // log file that was read above.
    for (const QString& regel : LogWachtrij())
        for (const char* geheim : {"WACHTWOORD-1", "TICKET-777", "TOKEN-555", "CODE-31", "MEESTER-9"})
            EXPECT_FALSE(regel.contains(QString::fromUtf8(geheim))) << geheim;
}

// ---- onboarding ----

struct TMogelijkGeval {
    const char* Naam;
    int Status; // 0: no server
    QByteArray Antwoord;
    bool Mogelijk;
};

class AanmeldenMogelijk : public AanmeldTest, public ::testing::WithParamInterface<TMogelijkGeval> {};

TEST_P(AanmeldenMogelijk, AlleenFalseZegtNee)
{
    const auto s = MaakOpServer();
    // Port 1 on the own machine stands for a server that does not answer. The request then never
    // reaches the fake server, which is why the check of the verb below is skipped for this case.
    if (GetParam().Status == 0)
        s->StelServerIn(QStringLiteral("http://127.0.0.1:1/tolmaren"), QStringLiteral("praktijk9"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("start/AanmeldenMogelijk"),
                    TNepAntwoord::Json(GetParam().Status, GetParam().Antwoord));
    EXPECT_EQ(s->StartAanmeldenMogelijk(), GetParam().Mogelijk);
    if (GetParam().Status != 0) {
        EXPECT_EQ(server.Laatste().Methode, QStringLiteral("GET"));
    }
}

TEST_F(AanmeldTest, AanmeldenMogelijkVooruitGevraagdGaatEenKeerNaarDeServer)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("start/AanmeldenMogelijk"),
                    TNepAntwoord::Json(200, R"({"value":false})"));
    // Starts the question without waiting for it, so a page that needs the answer later finds it
    // ready or on its way.
    s->VraagAanmeldenMogelijkVooruit();
    s->VraagAanmeldenMogelijkVooruit(); // a question under way is not asked twice
    // Takes the answer of the early question instead of sending one of its own. The count of 1
    // below covers all three calls together.
    EXPECT_FALSE(s->StartAanmeldenMogelijk());
    EXPECT_EQ(Naar(QStringLiteral("start/AanmeldenMogelijk")).size(), 1u);

    // The answer serves one page: the next one asks again.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("start/AanmeldenMogelijk"),
                    TNepAntwoord::Json(200, R"({"value":true})"));
    // The server now says true where it said false before. Getting true, together with the second
    // request, proves that the earlier answer was not kept.
    EXPECT_TRUE(s->StartAanmeldenMogelijk());
    EXPECT_EQ(Naar(QStringLiteral("start/AanmeldenMogelijk")).size(), 2u);
}

TEST_F(AanmeldTest, AanmeldenMogelijkVooruitGevraagdGeldtNietNaEenServerwissel)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("start/AanmeldenMogelijk"),
                    TNepAntwoord::Json(200, R"({"value":false})"));
    // This early question goes to the first server, which says false. The check at the end expects
    // true, so it fails if that false is still used once the session points to another server.
    s->VraagAanmeldenMogelijkVooruit();
    // Another server, which cannot be reached: it lets the user try.
    s->StelServerIn(QStringLiteral("http://127.0.0.1:1/tolmaren"), QStringLiteral("praktijk9"));
    EXPECT_TRUE(s->StartAanmeldenMogelijk());
}

// The end of the program waits for other background work, never for the
// sign-up answer: neither for the early question nor for a page that waits
// for it.
struct TEindeGeval {
    const char* naam;
    bool paginaWacht;
};

class EindeMetAanmeldvraag : public AanmeldTest, public ::testing::WithParamInterface<TEindeGeval> {};

TEST_P(EindeMetAanmeldvraag, WachtNietOpHetAntwoord)
{
    const auto s = MaakOpServer();
    // These three hold the server's answer back until the test releases it. The route's handler
    // refers to them by reference from another thread, so the test must not return before laatLos
    // has run. That is why there is no ASSERT between here and that call.
    std::mutex slot;
    std::condition_variable wacht;
    bool los = false;
    server.Route(QStringLiteral("GET"), QStringLiteral("start/AanmeldenMogelijk"), [&](const TOpgenomenVerzoek&) {
        std::unique_lock l(slot);
        // The condition guards against spurious wake-ups, and against a release that comes before
        // the handler starts waiting: with "los" already true it does not wait at all.
        wacht.wait(l, [&] { return los; });
        return TNepAntwoord::Json(200, R"({"value":false})");
    });
    const auto laatLos = [&] {
        {
            std::lock_guard l(slot);
            los = true;
        }
        wacht.notify_all();
    };
    s->VraagAanmeldenMogelijkVooruit();
    // Starts at true, which is also what the session says when no answer arrives. The server's
    // answer is false, so a false at the end can only mean that the page received it.
    std::atomic<bool> antwoord{true};
    if (GetParam().paginaWacht)
        QThreadPool::globalInstance()->start([&] { antwoord = s->StartAanmeldenMogelijk(); });
    // Waits until the question has really reached the server, at most 3000 times 10 ms, or 30
    // seconds. Without this the end could find nothing to wait for simply because the question had
    // not started, and the test would pass without testing anything.
    for (int i = 0; i < 3000 && Naar(QStringLiteral("start/AanmeldenMogelijk")).empty(); ++i)
        QThread::msleep(10);

    // A limit far beyond the test's: only a wait for the answer could reach it.
    auto einde = std::async(std::launch::async, [&] { return WachtOpWerkBijEinde(3600 * 1000); });
    // The outcome is stored first and judged only after laatLos. If the end does wait for the
    // answer, the release lets it finish, so the test fails with a message instead of hanging in
    // get().
    const bool zonderWachten = einde.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    laatLos();
    EXPECT_TRUE(zonderWachten) << "the end waited for the sign-up answer";
    // False means there was nothing to wait for, even though the question is still open at that
    // time. EindeWachtWelOpAnderAchtergrondwerk shows the opposite result.
    EXPECT_FALSE(einde.get()) << "something was still under way";
    // The page's job uses the session and "antwoord" by reference. It has to be finished before
    // the value is read and before both go out of scope.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(Naar(QStringLiteral("start/AanmeldenMogelijk")).size(), 1u);
    if (GetParam().paginaWacht) {
        EXPECT_FALSE(antwoord) << "the page still got the answer";
    }
}

INSTANTIATE_TEST_SUITE_P(Aanmelden, EindeMetAanmeldvraag,
                         ::testing::Values(TEindeGeval{"vooruit", false}, TEindeGeval{"paginaWacht", true}),
                         [](const auto& info) { return std::string(info.param.naam); });

// The counterpart of the test above, so that an end which never waits for anything would not pass.
// The job needs 200 ms and the limit is 60 seconds; true together with "klaar" shows that the wait
// lasted until the job was done.
TEST_F(AanmeldTest, EindeWachtWelOpAnderAchtergrondwerk)
{
    const auto s = MaakOpServer();
    std::atomic<bool> klaar{false};
    QThreadPool::globalInstance()->start([&] {
        QThread::msleep(200);
        klaar = true;
    });
    EXPECT_TRUE(WachtOpWerkBijEinde(60 * 1000));
    EXPECT_TRUE(klaar);
}

// Only an explicit false, as a JSON boolean or as text in any mix of capitals, closes the sign-up.
// In all other cases the user may try: another word, no value, a bare false without the object
// around it, or no connection. With status 500 the body does say false, but an error answer is not
// believed.
INSTANTIATE_TEST_SUITE_P(Aanmelden, AanmeldenMogelijk,
                         ::testing::Values(TMogelijkGeval{"jsonFalse", 200, R"({"value":false})", false},
                                           TMogelijkGeval{"tekstFalse", 200, R"({"value":"FaLsE"})", false},
                                           TMogelijkGeval{"jsonTrue", 200, R"({"value":true})", true},
                                           TMogelijkGeval{"tekstNee", 200, R"({"value":"nee"})", true},
                                           TMogelijkGeval{"leegObject", 200, "{}", true},
                                           TMogelijkGeval{"geenJson", 200, "false", true},
                                           TMogelijkGeval{"serverfout", 500, R"({"value":false})", true},
                                           TMogelijkGeval{"geenNetwerk", 0, "", true}),
                         [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(AanmeldTest, VraagCode)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/VraagCode"),
                    TNepAntwoord::Waarde("\"Er is een code gemaild naar ans@praktijk.nl\""));
    // The address is trimmed before it is sent, and the text the server returns comes back as the
    // result.
    EXPECT_EQ(s->StartVraagCode(QStringLiteral("  ans@praktijk.nl "), QStringLiteral("koppelen")),
              QStringLiteral("Er is een code gemaild naar ans@praktijk.nl"));
    EXPECT_EQ(server.Laatste().Inhoud, QByteArray(R"({"Email":"ans@praktijk.nl","Doel":"koppelen"})"));
    // This call is made before there is an account to sign in with, so it must go out without a
    // token.
    EXPECT_FALSE(server.Laatste().HeeftKop(QStringLiteral("Authorization")));

    // Status 200 with a page of HTML, as a proxy or a wrong address may give. The call must throw
    // a readable error rather than return the page as if it were the server's message.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/VraagCode"), TNepAntwoord::Tekst(200, "<html>"));
    try {
        s->StartVraagCode(QStringLiteral("a@b.nl"), QStringLiteral("nieuw"));
        // Reached only when nothing was thrown. Without it the test would pass silently in that
        // case, because the checks are inside the catch block.
        FAIL() << "geen fout";
    } catch (const EKvlFout& e) {
        EXPECT_EQ(e.Bericht(), QStringLiteral("Onverwacht antwoord van de server"));
    }
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/VraagCode"),
                    TNepAntwoord::Fout(400, QStringLiteral("Fout"), QStringLiteral("Onbekend e-mailadres")));
    try {
        s->StartVraagCode(QStringLiteral("a@b.nl"), QStringLiteral("nieuw"));
        FAIL() << "geen fout";
    } catch (const EKvlFout& e) {
        EXPECT_EQ(e.Bericht(), QStringLiteral("Onbekend e-mailadres"));
    }
}

TEST_F(AanmeldTest, Koppel)
{
    const auto s = MaakOpServer();
    // Of the three entries, the second has an empty Code and is left out, as a practice without a
    // code cannot be linked; two remain, in the server's order. The null user name in the third
    // becomes an empty string and does not cost the entry its place.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/Koppel"),
                    TNepAntwoord::Waarde(R"([{"Code":"voet3","Naam":"Voetzorg","Gebruikersnaam":"ans"},)"
                                         R"({"Code":"","Naam":"Zonder code","Gebruikersnaam":"x"},)"
                                         R"({"Code":"beta","Naam":"Beta é","Gebruikersnaam":null}])"));
    const auto keuzes = s->StartKoppel(QStringLiteral(" ans@praktijk.nl "), QStringLiteral(" 123 456 "));
    // Only the outer blanks of the code are removed: " 123 456 " is sent as "123 456", with the
    // blank in the middle kept.
    EXPECT_EQ(server.Laatste().Inhoud, QByteArray(R"({"Email":"ans@praktijk.nl","Code":"123 456"})"));
    ASSERT_EQ(keuzes.size(), 2u);
    EXPECT_EQ(keuzes[0].Code, QStringLiteral("voet3"));
    EXPECT_EQ(keuzes[0].Naam, QStringLiteral("Voetzorg"));
    EXPECT_EQ(keuzes[0].Gebruikersnaam, QStringLiteral("ans"));
    EXPECT_EQ(keuzes[1].Code, QStringLiteral("beta"));
    EXPECT_EQ(keuzes[1].Naam, QStringLiteral("Beta é"));
    EXPECT_EQ(keuzes[1].Gebruikersnaam, QString());

    // A value of the wrong type gives an empty list and no exception, so callers have to treat an
    // empty list as "nothing to choose from" here.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/Koppel"), TNepAntwoord::Waarde("\"geen lijst\""));
    EXPECT_TRUE(s->StartKoppel(QStringLiteral("a"), QStringLiteral("b")).empty());
    // The linking itself is the caller's step.
    EXPECT_EQ(s->Administratie(), QStringLiteral("praktijk9"));
}

struct TNieuwGeval {
    const char* Naam;
    // UTF-16 text, because the test turns it into a QString with fromUtf16. It holds the discount
    // code as the user typed it, blanks included.
    const char16_t* Korting;
    const char* Route;
    QByteArray Verwacht;
};

class NieuwePraktijk : public AanmeldTest, public ::testing::WithParamInterface<TNieuwGeval> {};

TEST_P(NieuwePraktijk, RouteEnLichaam)
{
    const auto s = MaakOpServer();
    const QString route = QString::fromUtf8(GetParam().Route);
    server.Antwoord(QStringLiteral("POST"), route,
                    TNepAntwoord::Json(200, R"({"AdministratieCode":"voet12","Gebruikersnaam":"ans","Melding":"Welkom"})"));
    QString administratie, gebruikersnaam, melding;
    // Each text argument is passed with blanks around it. The expected bodies show them trimmed,
    // except the password, which goes out exactly as typed, just as it does at login; otherwise
    // the new user could not sign in with it.
    s->StartNieuwePraktijk(QStringLiteral(" ans@praktijk.nl "), QStringLiteral(" 4711 "), QStringLiteral(" Voetzorg "),
                           QStringLiteral(" Ans de Vries "), QStringLiteral(" mijn ww "),
                           QString::fromUtf16(GetParam().Korting), administratie, gebruikersnaam, melding);
    ASSERT_EQ(server.Aantal(), 1u);
    EXPECT_EQ(server.Laatste().Pad, QStringLiteral("/tolmaren/") + route);
    EXPECT_EQ(server.Laatste().Inhoud, GetParam().Verwacht);
    EXPECT_EQ(administratie, QStringLiteral("voet12"));
    EXPECT_EQ(gebruikersnaam, QStringLiteral("ans"));
    EXPECT_EQ(melding, QStringLiteral("Welkom"));
    EXPECT_EQ(s->Administratie(), QStringLiteral("praktijk9")); // linking is the screen's step
}

// The discount code decides the route. " kort26 " is trimmed and put in capitals, and goes as
// AgentCode "KORT26" to NieuwePraktijk2. A code of blanks alone counts as none: the call then uses
// NieuwePraktijk, and the AgentCode member is absent rather than empty.
INSTANTIATE_TEST_SUITE_P(
    Aanmelden, NieuwePraktijk,
    ::testing::Values(
        TNieuwGeval{"metKorting", u" kort26 ", "start/NieuwePraktijk2",
                    R"({"Email":"ans@praktijk.nl","Code":"4711","PraktijkNaam":"Voetzorg","VolledigeNaam":"Ans de Vries",)"
                    R"("Wachtwoord":" mijn ww ","AgentCode":"KORT26"})"},
        TNieuwGeval{"kortingAlleenSpaties", u"   ", "start/NieuwePraktijk",
                    R"({"Email":"ans@praktijk.nl","Code":"4711","PraktijkNaam":"Voetzorg","VolledigeNaam":"Ans de Vries",)"
                    R"("Wachtwoord":" mijn ww "})"}),
    [](const auto& info) { return std::string(info.param.Naam); });

// Status 200 is not enough here: without a practice code the caller has nothing to link to, so the
// call must throw instead of returning empty strings.
TEST_F(AanmeldTest, NieuwePraktijkZonderCode)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/NieuwePraktijk"),
                    TNepAntwoord::Json(200, R"({"AdministratieCode":"","Melding":"?"})"));
    QString a, g, m;
    try {
        s->StartNieuwePraktijk(QStringLiteral("e"), QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("v"),
                               QStringLiteral("w"), QString(), a, g, m);
        FAIL() << "geen fout";
    } catch (const EKvlFout& e) {
        EXPECT_EQ(e.Bericht(), QStringLiteral("De server gaf geen praktijkcode terug."));
    }
}

// ---- the developer server ----

TEST_F(AanmeldTest, OntwikkelServerProbe)
{
    // No OntwikkelUrl in the file, so the session starts on its default address. That it ends on
    // the fake server can therefore only be the work of ZetOntwikkelServer.
    SchrijfIni("[Server]\r\nAdministratie=praktijk9\r\n");
    const auto s = Maak();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("beheer/Info"), TNepAntwoord::Json(200, "{}"));
    // The input is cleaned before use: blanks around the address and both closing slashes go, the
    // key is trimmed, and " Praktijk7 " becomes "praktijk7". The checks below see the cleaned
    // values in the request, the session, the file and the log.
    EXPECT_EQ(s->ZetOntwikkelServer(QStringLiteral("  ") + server.BasisUrl() + QStringLiteral("//  "),
                                    QStringLiteral(" sleutel-1 "), QStringLiteral(" Praktijk7 ")),
              QString());
    ASSERT_EQ(server.Aantal(), 1u);
    const TOpgenomenVerzoek v = server.Laatste();
    EXPECT_EQ(v.Methode, QStringLiteral("GET"));
    EXPECT_EQ(v.Pad, QStringLiteral("/tolmaren/beheer/Info"));
    EXPECT_EQ(v.Kop(QStringLiteral("X-Master-Sleutel")), QStringLiteral("sleutel-1"));
    // The trial request carries the key but none of the usual headers. At this point the address
    // has not proved to be the right server, so it is not told about the practice, the device or
    // the user.
    for (const char* kop : {"X-Administratie", "X-Client", "X-Device-Id", "X-Device-Naam", "Authorization",
                            "X-App-Versie", "X-App-Build", "X-App-Os"})
        EXPECT_FALSE(v.HeeftKop(QString::fromLatin1(kop))) << kop;

    EXPECT_EQ(s->ServerUrl(), server.BasisUrl());
    EXPECT_EQ(s->Administratie(), QStringLiteral("praktijk7"));
    EXPECT_TRUE(s->OntwikkelModus());
    const TIniBestand ini(Ini());
    EXPECT_EQ(ini.Lees(QStringLiteral("Server"), QStringLiteral("OntwikkelUrl")), server.BasisUrl());
    EXPECT_EQ(ini.Lees(QStringLiteral("Server"), QStringLiteral("Administratie")), QStringLiteral("praktijk7"));
    EXPECT_THAT(Log().toStdString(), HasSubstr("|INFO|Ontwikkelaarsoptie: server " + server.BasisUrl().toStdString() +
                                               ", administratie praktijk7\r\n"));
    // A new run finds the same server.
    EXPECT_EQ(Maak()->ServerUrl(), server.BasisUrl());
}

TEST_F(AanmeldTest, OntwikkelServerGeweigerd)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"), TNepAntwoord::Json(200, TokenAntwoord));
    ASSERT_TRUE(s->Login(QStringLiteral("ans"), QStringLiteral("pw")));
    // Taken after the login, so the comparison at the end covers just the refused change.
    // Practice, token and file must all be as before: the new values may be taken over only once
    // the server has accepted the key.
    const QByteArray iniVoor = IniTekst();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("beheer/Info"),
                    TNepAntwoord::Fout(403, QStringLiteral("Forbidden"), QStringLiteral("nee")));
    EXPECT_EQ(s->ZetOntwikkelServer(server.BasisUrl(), QStringLiteral("fout"), QStringLiteral("andere")),
              QStringLiteral("Geweigerd (HTTP 403): MasterSleutel of adres klopt niet."));
    EXPECT_EQ(s->Administratie(), QStringLiteral("praktijk9"));
    EXPECT_EQ(s->Token(), QStringLiteral("tok-xyz"));
    EXPECT_EQ(IniTekst(), iniVoor);
}

struct TAdresGeval {
    const char* Naam;
    QString Adres; // "@" stands for the fake server's host and port
    bool Toegestaan;
};

class OntwikkelAdres : public AanmeldTest, public ::testing::WithParamInterface<TAdresGeval> {};

TEST_P(OntwikkelAdres, AlleenHttpsOfLoopback)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("beheer/Info"), TNepAntwoord::Json(200, "{}"));
    QString adres = GetParam().Adres;
    adres.replace(u'@', QStringLiteral("127.0.0.1:%1").arg(server.Poort()));
    const QString uit = s->ZetOntwikkelServer(adres, QStringLiteral("k"), QStringLiteral("p"));
    if (GetParam().Toegestaan) {
        EXPECT_EQ(uit, QString());
        EXPECT_EQ(server.Aantal(), 1u);
    } else {
        EXPECT_EQ(uit, QStringLiteral("Het adres moet met https:// beginnen."));
        // No request may have gone out. The address is judged before the trial call, because that
        // call would carry the master key over an unencrypted connection.
        EXPECT_EQ(server.Aantal(), 0u);
        EXPECT_EQ(s->Administratie(), QStringLiteral("praktijk9"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Aanmelden, OntwikkelAdres,
    ::testing::Values(TAdresGeval{"ftp", QStringLiteral("ftp://@/tolmaren"), false},
                      TAdresGeval{"httpElders", QStringLiteral("http://server.test/tolmaren"), false},
                      TAdresGeval{"httpMetGebruiker", QStringLiteral("http://127.0.0.1@server.test/tolmaren"), false},
                      TAdresGeval{"http128", QStringLiteral("http://128.0.0.1/tolmaren"), false},
                      TAdresGeval{"geenSchema", QStringLiteral("@/tolmaren"), false},
                      TAdresGeval{"httpLoopback", QStringLiteral("http://@/tolmaren"), true},
                      TAdresGeval{"httpHoofdletters", QStringLiteral("HTTP://@/tolmaren/"), true}),
    [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(AanmeldTest, OntwikkelServerOnbereikbaar)
{
    const auto s = MaakOpServer();
    const QString uit = s->ZetOntwikkelServer(QStringLiteral("http://127.0.0.1:1/tolmaren"), QStringLiteral("k"),
                                              QStringLiteral("p"));
    EXPECT_THAT(uit.toStdString(), StartsWith("Server niet bereikbaar: "));
    // The fixed opening "Server niet bereikbaar: " is 24 characters long, so anything longer means
    // that a reason follows it.
    EXPECT_GT(uit.size(), 24);
    EXPECT_EQ(s->ServerUrl(), server.BasisUrl());
}

TEST_F(AanmeldTest, LoopbackNamenMogenHttp)
{
    const auto s = MaakOpServer();
    for (const char* adres : {"http://localhost:1/tolmaren", "http://[::1]:1/tolmaren", "http://127.255.0.9:1/x"})
        EXPECT_THAT(s->ZetOntwikkelServer(QString::fromLatin1(adres), QStringLiteral("k"), QStringLiteral("p")).toStdString(),
                    StartsWith("Server niet bereikbaar: "))
            << adres;
}

TEST_F(AanmeldTest, StandaardServerWistOntwikkelUrl)
{
    // The fake server stands in for the default endpoint.
    SchrijfIni("[Server]\r\nOntwikkelUrl=https://dev.test/tolmaren\r\nAdministratie=praktijk9\r\n");
    // Both inputs mean "no address of my own": the bare scheme, as left in a field that was filled
    // in beforehand, and blanks. They must select the default server and not be refused as a bad
    // address.
    for (const QString& invoer : {QStringLiteral("https://"), QStringLiteral("  ")}) {
        const auto s = Maak(server.BasisUrl());
        // Makes sure the session really starts on the developer address. Otherwise the later
        // checks would hold without the call having changed anything.
        ASSERT_EQ(s->ServerUrl(), QStringLiteral("https://dev.test/tolmaren"));
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("beheer/Info"), TNepAntwoord::Json(200, "{}"));
        EXPECT_EQ(s->ZetOntwikkelServer(invoer, QStringLiteral("k"), QStringLiteral("praktijk9")), QString());
        EXPECT_EQ(server.Laatste().Pad, QStringLiteral("/tolmaren/beheer/Info"));
        EXPECT_FALSE(TIniBestand(Ini()).HeeftWaarde(QStringLiteral("Server"), QStringLiteral("OntwikkelUrl")));
        EXPECT_FALSE(s->OntwikkelModus());
        // The call has removed OntwikkelUrl from the file, so it is put back for the next round,
        // where a new session must start from the same state.
        SchrijfIni("[Server]\r\nOntwikkelUrl=https://dev.test/tolmaren\r\nAdministratie=praktijk9\r\n");
    }
}

TEST_F(AanmeldTest, WisOntwikkelServer)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"), TNepAntwoord::Json(200, TokenAntwoord));
    ASSERT_TRUE(s->Login(QStringLiteral("ans"), QStringLiteral("pw")));
    // Leaves the developer server without asking any server. The session returns to the default
    // address, and since neither the practice link nor the token belongs to that server, both have
    // to go as well.
    s->WisOntwikkelServer();
    EXPECT_EQ(s->ServerUrl(), QStringLiteral("https://server.test/tolmaren"));
    EXPECT_FALSE(s->IsGekoppeld());
    EXPECT_TRUE(s->Token().isEmpty());
    const TIniBestand ini(Ini());
    EXPECT_FALSE(ini.HeeftWaarde(QStringLiteral("Server"), QStringLiteral("OntwikkelUrl")));
    // The practice must read as empty even though "x" is passed as the third argument, so the old
    // "praktijk9" does not come back at the next start.
    EXPECT_EQ(ini.Lees(QStringLiteral("Server"), QStringLiteral("Administratie"), QStringLiteral("x")), QString());
}
