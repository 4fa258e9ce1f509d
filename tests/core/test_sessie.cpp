// The client session: its settings file, its headers, the raw calls and
// the switching of server and administration, against the fake server.

#include "NepServer.h"
#include "ProefSessie.h"
#include "TestOmgeving.h"
#include "uAppVersie.h"
#include "uBeschermdeOpslag.h"
#include "uClientSession.h"
#include "uEntities.h"
#include "uGebruikersTekst.h"
#include "uIniBestand.h"
#include "uLogboek.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

using ::testing::HasSubstr;

namespace {

class TProefService : public TServiceProxy {
public:
    KVL_CONTRACT(TProefService, "proef")
    KVL_GET(Geldig, bool)
};

// The device name a server should see: computer name and the system text.
QString VerwachteApparaatNaam(const QString& computer)
{
    return (computer + QStringLiteral(" (") + SysteemTekst() + u')').left(100);
}

QString HostNaam()
{
    char naam[256] = {};
    if (gethostname(naam, sizeof naam - 1) != 0)
        return {};
    return QString::fromLocal8Bit(naam);
}

class SessieTest : public ::testing::Test {
protected:
    // Set before any session is made: the device name is taken at construction.
    TTijdelijkeVariabele computer{"COMPUTERNAME", QByteArray("PRAKTIJK-PC2")};
    QString Ini() const { return map.path() + QStringLiteral("/tolmaren-client.ini"); }
    void SchrijfIni(const QByteArray& inhoud)
    {
        QFile f(Ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhoud);
    }
    std::unique_ptr<TProefSessie> Maak(const QString& standaard = QStringLiteral("https://server.test/tolmaren"))
    {
        TSessieOmgeving o;
        o.InstellingenBestand = Ini();
        o.StandaardServer = standaard;
        return std::make_unique<TProefSessie>(o);
    }
    // A session on the fake server and linked to "praktijk9".
    std::unique_ptr<TProefSessie> MaakOpServer()
    {
        SchrijfIni("[Server]\r\nOntwikkelUrl=" + server.BasisUrl().toUtf8() + "\r\nAdministratie=praktijk9\r\n");
        return Maak();
    }

    QTemporaryDir map;
    TNepServer server;
};

} // namespace

// ---- the settings file ----

struct TIniGeval {
    const char* Naam;
    const char* Inhoud; // nullptr: no file
    const char* Server;
    const char* Administratie;
};

class SessieIni : public SessieTest, public ::testing::WithParamInterface<TIniGeval> {};

TEST_P(SessieIni, Constructie)
{
    if (GetParam().Inhoud)
        SchrijfIni(GetParam().Inhoud);
    const auto s = Maak();
    EXPECT_EQ(s->ServerUrl(), QString::fromUtf8(GetParam().Server));
    EXPECT_EQ(s->Administratie(), QString::fromUtf8(GetParam().Administratie));
    EXPECT_EQ(s->IsGekoppeld(), *GetParam().Administratie != 0);
    EXPECT_EQ(s->OntwikkelModus(),
              QString::fromUtf8(GetParam().Server).compare(u"https://server.test/tolmaren", Qt::CaseInsensitive) != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sessie, SessieIni,
    ::testing::Values(
        TIniGeval{"geenBestand", nullptr, "https://server.test/tolmaren", ""},
        TIniGeval{"gekoppeld", "[Server]\nAdministratie=  praktijk2 \n", "https://server.test/tolmaren", "praktijk2"},
        TIniGeval{"oudeIndeling", "[Server]\nUrl=https://oud.test\n", "https://server.test/tolmaren", "praktijk1"},
        TIniGeval{"oudeIndelingLeegGekoppeld", "[Server]\nUrl=https://oud.test\nAdministratie=\n",
                  "https://server.test/tolmaren", ""},
        TIniGeval{"ontwikkelLeeg", "[Server]\nOntwikkelUrl=   \nAdministratie=p\n", "https://server.test/tolmaren", "p"},
        TIniGeval{"ontwikkel", "[server]\nontwikkelurl= https://dev.test/tolmaren/ \n", "https://dev.test/tolmaren", ""},
        TIniGeval{"hoofdletters", "[Server]\nOntwikkelUrl=HTTPS://SERVER.TEST/TOLMAREN\n", "HTTPS://SERVER.TEST/TOLMAREN",
                  ""},
        TIniGeval{"onleesbaar", "\xff\xfe\x00[\x00", "https://server.test/tolmaren", ""},
        // Plain http only to this machine itself: the password would cross the network in clear.
        TIniGeval{"httpAnderAdres", "[Server]\nOntwikkelUrl=http://192.0.2.7:8080/tolmaren\nAdministratie=p\n",
                  "https://server.test/tolmaren", "p"},
        TIniGeval{"httpNaam", "[Server]\nOntwikkelUrl=HTTP://praktijk.test/tolmaren\n", "https://server.test/tolmaren", ""},
        TIniGeval{"httpLoopback", "[Server]\nOntwikkelUrl=http://127.0.0.1:8080/tolmaren\n",
                  "http://127.0.0.1:8080/tolmaren", ""},
        TIniGeval{"httpLocalhost", "[Server]\nOntwikkelUrl=http://localhost:8080/tolmaren/\n",
                  "http://localhost:8080/tolmaren", ""},
        TIniGeval{"geenSchema", "[Server]\nOntwikkelUrl=ftp://dev.test/tolmaren\n", "https://server.test/tolmaren", ""}),
    [](const auto& info) { return std::string(info.param.Naam); });

namespace {

// An IPv4 address of this machine that is not loopback; empty when none.
QString NietLoopbackAdres()
{
    ifaddrs* lijst = nullptr;
    if (getifaddrs(&lijst) != 0)
        return {};
    QString uit;
    for (ifaddrs* a = lijst; a && uit.isEmpty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        char tekst[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, tekst, sizeof tekst))
            uit = QString::fromLatin1(tekst);
    }
    freeifaddrs(lijst);
    return uit;
}

} // namespace

// A plain http address of another machine in the settings file is refused
// and the user is told why; the login never sends the password there.
TEST_F(SessieTest, HttpNaarEenAnderAdresUitHetBestandWordtGeweigerd)
{
    const QString adres = NietLoopbackAdres();
    if (adres.isEmpty())
        GTEST_SKIP() << "no address but loopback";
    TNepServer daar(adres);
    daar.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                  TNepAntwoord::Json(200, R"({"Token":"tok","VolledigeNaam":"Ans","Rol":"admin"})"));
    SchrijfIni("[Server]\r\nOntwikkelUrl=" + daar.BasisUrl().toUtf8() + "\r\nAdministratie=praktijk9\r\n");
    const auto s = Maak(QStringLiteral("https://127.0.0.1:1/tolmaren"));
    EXPECT_EQ(s->ServerUrl(), QStringLiteral("https://127.0.0.1:1/tolmaren"));
    EXPECT_FALSE(s->OntwikkelModus());
    EXPECT_EQ(s->Administratie(), QStringLiteral("praktijk9"));
    EXPECT_EQ(s->GeweigerdAdresMelding(),
              QStringLiteral("Het serveradres ") + daar.BasisUrl() +
                  QStringLiteral(" in tolmaren-client.ini is niet gebruikt: zonder https:// mag het alleen naar deze "
                                 "computer wijzen, anders gaat het wachtwoord onversleuteld over het netwerk."));
    EXPECT_FALSE(s->Login(QStringLiteral("ans"), QStringLiteral("geheim")));
    EXPECT_EQ(daar.Aantal(), 0u) << "the password went out in clear";

    // To this machine itself, or over https, nothing is refused.
    SchrijfIni("[Server]\r\nOntwikkelUrl=" + server.BasisUrl().toUtf8() + "\r\n");
    EXPECT_EQ(Maak()->GeweigerdAdresMelding(), QString());
    SchrijfIni("[Server]\r\nOntwikkelUrl=https://" + adres.toUtf8() + "/tolmaren\r\n");
    EXPECT_EQ(Maak()->GeweigerdAdresMelding(), QString());
}

// A refused address with a user name and password in it is told and
// logged without them.
TEST_F(SessieTest, EenGeweigerdAdresNoemtGeenWachtwoord)
{
    SchrijfIni("[Server]\r\nOntwikkelUrl=http://ans:Geheim-7@192.0.2.7:8080/tolmaren\r\n");
    const auto s = Maak(QStringLiteral("https://127.0.0.1:1/tolmaren"));
    EXPECT_EQ(s->GeweigerdAdresMelding(),
              QStringLiteral("Het serveradres http://192.0.2.7:8080/tolmaren in tolmaren-client.ini is niet gebruikt: "
                             "zonder https:// mag het alleen naar deze computer wijzen, anders gaat het wachtwoord "
                             "onversleuteld over het netwerk."));
}

TEST_F(SessieTest, HoofdlettersBlijvenStandaardServer)
{
    SchrijfIni("[Server]\nOntwikkelUrl=HTTPS://SERVER.TEST/TOLMAREN\n");
    EXPECT_FALSE(Maak()->OntwikkelModus());
}

// ---- headers ----

TEST_F(SessieTest, KoppenVanGetypteEnEntiteitAanroepen)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Geldig"), TNepAntwoord::Waarde("true"));
    server.ZetEntiteiten(QStringLiteral("Klant"), {});

    EXPECT_TRUE(s->Service<TProefService>().Geldig());
    s->Client().ListJson(QStringLiteral("Klant"));
    s->ZetToken(QStringLiteral("tok123"));
    s->Service<TProefService>().Geldig();

    const auto verzoeken = server.Verzoeken();
    ASSERT_EQ(verzoeken.size(), 3u);
    for (const TOpgenomenVerzoek& v : verzoeken) {
        EXPECT_EQ(v.Kop(QStringLiteral("X-Administratie")), QStringLiteral("praktijk9"));
        EXPECT_EQ(v.Kop(QStringLiteral("X-Client")), QStringLiteral("Desktop (Windows)"));
        EXPECT_EQ(v.Kop(QStringLiteral("X-Device-Id")), s->ApparaatId());
        EXPECT_EQ(v.Kop(QStringLiteral("X-Device-Naam")), VerwachteApparaatNaam(QStringLiteral("PRAKTIJK-PC2")));
        EXPECT_EQ(v.Kop(QStringLiteral("X-App-Versie")), QStringLiteral("2026.11.14.1"));
        EXPECT_EQ(v.Kop(QStringLiteral("X-App-Build")), BouwStempel());
        EXPECT_EQ(v.Kop(QStringLiteral("X-App-Os")), SysteemTekst());
    }
    EXPECT_FALSE(verzoeken[0].HeeftKop(QStringLiteral("Authorization")));
    EXPECT_FALSE(verzoeken[1].HeeftKop(QStringLiteral("Authorization")));
    EXPECT_EQ(verzoeken[2].Kop(QStringLiteral("Authorization")), QStringLiteral("Bearer tok123"));
    EXPECT_EQ(s->ApparaatId().size(), 36);
    EXPECT_FALSE(BouwStempel().isEmpty());
}

// Counts what the device id asks of the protected store; seals by a mark in front.
class TTelOpslag : public IBeschermdeOpslag {
public:
    std::optional<QByteArray> Bescherm(const QByteArray& data, const QString&, const QByteArray&) override
    {
        ++Aantal;
        return QByteArrayLiteral("TEL|") + data;
    }
    std::optional<QByteArray> OntBescherm(const QByteArray& verzegeld, const QByteArray&) override
    {
        ++Aantal;
        return verzegeld.startsWith("TEL|") ? std::optional(verzegeld.mid(4)) : std::nullopt;
    }
    std::atomic<int> Aantal = 0;
};

// Making the session (the program's start) leaves the device id alone; the
// first request reads or makes it, once, and the next start finds the same.
TEST_F(SessieTest, ApparaatIdBijEersteVerzoek)
{
    TTijdelijkeVariabele config("XDG_CONFIG_HOME", map.path().toUtf8());
    SchrijfIni("[Server]\r\nOntwikkelUrl=" + server.BasisUrl().toUtf8() + "\r\nAdministratie=praktijk9\r\n");
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Geldig"), TNepAntwoord::Waarde("true"));
    const auto opslag = std::make_shared<TTelOpslag>();
    TSessieOmgeving o;
    o.InstellingenBestand = Ini();
    o.Bescherming = opslag;

    auto s = std::make_unique<TProefSessie>(o);
    EXPECT_EQ(opslag->Aantal, 0);
    EXPECT_FALSE(QFile::exists(map.path() + QStringLiteral("/Tolmaren/tolmaren-apparaat.dat")));

    s->Service<TProefService>().Geldig();
    s->Service<TProefService>().Geldig();
    EXPECT_EQ(opslag->Aantal, 1); // sealed once, for this new user
    const QString id = server.Laatste().Kop(QStringLiteral("X-Device-Id"));
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toUpper());
    EXPECT_EQ(server.Verzoeken().front().Kop(QStringLiteral("X-Device-Id")), id);
    EXPECT_EQ(s->ApparaatId(), id);
    EXPECT_EQ(s->Stand().ApparaatId, id);

    s.reset();
    auto volgende = std::make_unique<TProefSessie>(o);
    EXPECT_EQ(volgende->ApparaatId(), id);
    EXPECT_EQ(opslag->Aantal, 2); // opened once
}

TEST_F(SessieTest, KoppenVanRuweAanroepen)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"), TNepAntwoord::Json(200, "[1]"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("vraag/Vraag"), TNepAntwoord::Json(200, "{\"a\":1}"));

    EXPECT_EQ(s->GetServiceJson(QStringLiteral("reizen/Reisdagen?Van=2026-03-01&Tot=2026-04-01"), 5000),
              QStringLiteral("[1]"));
    s->ZetToken(QStringLiteral("tok"));
    EXPECT_EQ(s->PostServiceLang(QStringLiteral("vraag/Vraag"), QStringLiteral("{\"Vraag\":\"caf\\u00E9\"}"), 5000),
              QStringLiteral("{\"a\":1}"));

    const auto verzoeken = server.Verzoeken();
    ASSERT_EQ(verzoeken.size(), 2u);
    EXPECT_EQ(verzoeken[0].QueryWaarde(QStringLiteral("Tot")), QStringLiteral("2026-04-01"));
    for (const TOpgenomenVerzoek& v : verzoeken) {
        EXPECT_EQ(v.Kop(QStringLiteral("X-Administratie")), QStringLiteral("praktijk9"));
        EXPECT_EQ(v.Kop(QStringLiteral("X-Client")), QStringLiteral("Desktop (Windows)"));
        EXPECT_EQ(v.Kop(QStringLiteral("X-Device-Id")), s->ApparaatId());
        EXPECT_EQ(v.Kop(QStringLiteral("X-Device-Naam")), VerwachteApparaatNaam(QStringLiteral("PRAKTIJK-PC2")));
        EXPECT_EQ(v.Kop(QStringLiteral("Accept")), QStringLiteral("application/json"));
        EXPECT_FALSE(v.HeeftKop(QStringLiteral("X-App-Versie")));
        EXPECT_FALSE(v.HeeftKop(QStringLiteral("X-App-Build")));
        EXPECT_FALSE(v.HeeftKop(QStringLiteral("X-App-Os")));
    }
    EXPECT_FALSE(verzoeken[0].HeeftKop(QStringLiteral("Authorization")));
    EXPECT_EQ(verzoeken[1].Kop(QStringLiteral("Authorization")), QStringLiteral("Bearer tok"));
    EXPECT_EQ(verzoeken[1].Kop(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    EXPECT_EQ(verzoeken[1].Json().value(u"Vraag").toString(), QStringLiteral("caf\u00E9"));
}

TEST_F(SessieTest, ZonderComputerNaamDeHostNaam)
{
    const TTijdelijkeVariabele geen("COMPUTERNAME", std::nullopt);
    const QString host = HostNaam();
    ASSERT_FALSE(host.isEmpty());
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Geldig"), TNepAntwoord::Waarde("true"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"), TNepAntwoord::Json(200, "[]"));
    s->Service<TProefService>().Geldig();
    s->GetServiceJson(QStringLiteral("reizen/Reisdagen"), 5000);

    const auto verzoeken = server.Verzoeken();
    ASSERT_EQ(verzoeken.size(), 2u);
    for (const TOpgenomenVerzoek& v : verzoeken)
        EXPECT_EQ(v.Kop(QStringLiteral("X-Device-Naam")), VerwachteApparaatNaam(host)) << v.Pad.toStdString();
}

TEST_F(SessieTest, RuweAanroepMetDubbeleStreepInBasis)
{
    SchrijfIni("[Server]\nAdministratie=p\n");
    const auto s = Maak();
    s->ZetServerUrl(server.BasisUrl() + QStringLiteral("//"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/VraagCode"), TNepAntwoord::Waarde("\"ok\""));
    s->PostServiceLang(QStringLiteral("start/VraagCode"), QStringLiteral("{}"), 5000);
    EXPECT_EQ(server.Laatste().RuwPad, TNepServer::Prefix() + QStringLiteral("/start/VraagCode"));
}

struct TRuwFoutGeval {
    const char* Naam;
    TNepAntwoord Antwoord;
    const char* Verwacht;
};

class RuweFout : public SessieTest, public ::testing::WithParamInterface<TRuwFoutGeval> {};

TEST_P(RuweFout, Tekst)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/Koppel"), GetParam().Antwoord);
    try {
        const QString uit = s->PostServiceLang(QStringLiteral("start/Koppel"), QStringLiteral("{}"), 5000);
        EXPECT_EQ(uit, QString::fromUtf8(GetParam().Verwacht)) << "geen fout verwacht";
        EXPECT_EQ(GetParam().Antwoord.Status / 100, 2);
    } catch (const EServerFout& e) {
        EXPECT_EQ(e.Bericht(), QString::fromUtf8(GetParam().Verwacht));
        EXPECT_EQ(e.Status(), GetParam().Antwoord.Status);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sessie, RuweFout,
    ::testing::Values(
        TRuwFoutGeval{"bericht", TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Code onjuist")),
                      "Code onjuist"},
        TRuwFoutGeval{"foutAlsTekst", TNepAntwoord::Json(500, "{\"error\":\"kapot\"}"), "Serverfout 500"},
        TRuwFoutGeval{"geenJson", TNepAntwoord::Tekst(500, "Internal Server Error"), "Serverfout 500"},
        TRuwFoutGeval{"geenBericht", TNepAntwoord::Json(403, "{\"error\":{\"code\":\"Nee\"}}"), "Serverfout 403"},
        TRuwFoutGeval{"leeg204", TNepAntwoord::Leeg(204), ""},
        TRuwFoutGeval{"leeg200", TNepAntwoord::Tekst(200, ""), ""}),
    [](const auto& info) { return std::string(info.param.Naam); });

// The client search asks 200 rows; a raw call's answer is read by hand. An
// answer with more is refused before it is read, in Dutch; of a raw write
// the outcome is unknown then.
TEST_F(SessieTest, AntwoordMetTeVeelRegelsWordtNietIngelezen)
{
    const auto s = MaakOpServer();
    const auto rijen = [](qsizetype aantal, const QByteArray& rij) {
        QByteArray uit = "{\"value\":[" + rij;
        for (qsizetype i = 1; i < aantal; ++i)
            uit += ',' + rij;
        return uit + "]}";
    };
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Klant"),
                    TNepAntwoord::Json(200, rijen(201, R"({"Id":4,"Voornaam":"Ans","Achternaam":"Bakker","Actief":true})")));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"), TNepAntwoord::Json(200, rijen(200001, "{}")));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/Synchroniseer"), TNepAntwoord::Json(200, rijen(200001, "{}")));
    const struct {
        const char* Naam;
        std::function<void()> Roep;
        const char* Getoond;
    } gevallen[] = {
        {"klanten zoeken", [&] { s->ZoekKlanten(QStringLiteral("Bakker")); },
         "De server stuurde meer regels dan gevraagd (meer dan 200); het antwoord is niet ingelezen."},
        {"ruw lezen", [&] { s->GetServiceJson(QStringLiteral("reizen/Reisdagen?VanDatum=2026-03-02"), 5000); },
         "Het antwoord van de server is te groot (meer dan 200.000 regels); het is niet ingelezen."},
        {"ruw schrijven", [&] { s->PostServiceLang(QStringLiteral("bank/Synchroniseer"), QStringLiteral("{}"), 5000); },
         "Het antwoord van de server is te groot (meer dan 200.000 regels); het is niet ingelezen. Mogelijk is het "
         "toch verwerkt."},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        try {
            g.Roep();
            ADD_FAILURE() << "no failure";
        } catch (const ETeVeelRegels& e) {
            EXPECT_EQ(GebruikersTekst(e), QString::fromUtf8(g.Getoond));
        }
    }
}

TEST_F(SessieTest, RuweAanroepTimeoutEnGzip)
{
    const auto s = MaakOpServer();
    TNepAntwoord traag = TNepAntwoord::Waarde("1");
    traag.VertragingMs = 3000;
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("start/AanmeldenMogelijk"), traag);
    try {
        s->GetServiceJson(QStringLiteral("start/AanmeldenMogelijk"), 200);
        FAIL() << "geen time-out";
    } catch (const EHttpFout& e) {
        EXPECT_TRUE(e.IsTimeout());
    }
    TNepAntwoord gz = TNepAntwoord::Waarde("\"inge\\u00EFpakt\"");
    gz.Gzip = true;
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("start/Prijzen"), gz);
    EXPECT_EQ(s->GetServiceJson(QStringLiteral("start/Prijzen"), 5000), QStringLiteral("{\"value\":\"inge\\u00EFpakt\"}"));
}

// ---- 401 ----

TEST_F(SessieTest, SessieVerlopenAlleenMetToken)
{
    const auto s = MaakOpServer();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Geldig"),
                    TNepAntwoord::Fout(401, QStringLiteral("Unauthorized"), QStringLiteral("Niet ingelogd")));
    EXPECT_THROW(s->Service<TProefService>().Geldig(), EXDataClientFout);
    EXPECT_FALSE(s->SessieVerlopen());

    s->ZetToken(QStringLiteral("oud"));
    // A raw call is not watched.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"), TNepAntwoord::Leeg(401));
    EXPECT_THROW(s->GetServiceJson(QStringLiteral("reizen/Reisdagen"), 5000), EServerFout);
    EXPECT_FALSE(s->SessieVerlopen());

    EXPECT_THROW(s->Service<TProefService>().Geldig(), EXDataClientFout);
    EXPECT_TRUE(s->SessieVerlopen());

    s->StelServerIn(s->ServerUrl(), s->Administratie());
    EXPECT_FALSE(s->SessieVerlopen());
}

// ---- server and administration ----

TEST_F(SessieTest, KoppelAdministratieZetTrimtEnWistLogin)
{
    SchrijfIni("; instellingen\r\n[Server]\r\nOntwikkelUrl=" + server.BasisUrl().toUtf8() + "\r\nAnders=0,23\r\n");
    const auto s = Maak();
    s->ZetToken(QStringLiteral("tok"));
    s->ZetVoorwaardenNodig(true);

    s->KoppelAdministratie(QStringLiteral("  PRAKTIJK7 "));
    EXPECT_EQ(s->Administratie(), QStringLiteral("praktijk7"));
    EXPECT_TRUE(s->IsGekoppeld());
    EXPECT_TRUE(s->Token().isEmpty());
    EXPECT_TRUE(s->VolledigeNaam().isEmpty());
    EXPECT_TRUE(s->Rol().isEmpty());
    EXPECT_EQ(s->MedewerkerId(), 0);
    EXPECT_TRUE(s->VoorwaardenNodig()); // left as it was

    QFile log(LogBestand());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_THAT(log.readAll().toStdString(), HasSubstr("|INFO|Gekoppeld aan administratie praktijk7\r\n"));

    const TIniBestand ini(Ini());
    EXPECT_EQ(ini.Lees(QStringLiteral("Server"), QStringLiteral("Administratie")), QStringLiteral("praktijk7"));
    EXPECT_EQ(ini.Lees(QStringLiteral("Server"), QStringLiteral("Anders")), QStringLiteral("0,23"));
    EXPECT_TRUE(ini.Tekst().startsWith(u"; instellingen\r\n"));

    // The next start reads the same link.
    EXPECT_EQ(Maak()->Administratie(), QStringLiteral("praktijk7"));
}

TEST_F(SessieTest, StelServerInVerplaatstDeEntiteitClient)
{
    SchrijfIni("[Server]\nAdministratie=oud\n");
    const auto s = Maak();
    EXPECT_EQ(s->Client().BasisAdres(), QStringLiteral("https://server.test/tolmaren"));
    s->StelServerIn(server.BasisUrl(), QStringLiteral("nieuw"));
    EXPECT_TRUE(s->OntwikkelModus());
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Geldig"), TNepAntwoord::Waarde("true"));
    EXPECT_TRUE(s->Service<TProefService>().Geldig());
    EXPECT_EQ(server.Laatste().Kop(QStringLiteral("X-Administratie")), QStringLiteral("nieuw"));

    s->Ontkoppel();
    EXPECT_FALSE(s->IsGekoppeld());
    EXPECT_EQ(s->ServerUrl(), server.BasisUrl());
}

TEST_F(SessieTest, OnschrijfbaarBestandHoudtDeWijzigingVoorDezeRun)
{
    const auto s = [&] {
        TSessieOmgeving o;
        o.InstellingenBestand = map.path() + QStringLiteral("/bestaat/niet/tolmaren-client.ini");
        o.StandaardServer = QStringLiteral("https://server.test/tolmaren");
        return std::make_unique<TProefSessie>(o);
    }();
    s->KoppelAdministratie(QStringLiteral("p5"));
    EXPECT_EQ(s->Administratie(), QStringLiteral("p5"));
}

TEST_F(SessieTest, AndereDradenZienEenSamenhangendeStand)
{
    const auto s = MaakOpServer();
    std::atomic<bool> klaar{false};
    std::atomic<int> fouten{0};
    std::thread lezer([&] {
        while (!klaar) {
            const TSessieStand st = s->Stand();
            // Server and administration always change together.
            if ((st.Administratie == u"a") != st.ServerUrl.endsWith(u"/a"))
                ++fouten;
        }
    });
    for (int i = 0; i < 300; ++i) {
        const QString a = (i % 2) ? QStringLiteral("a") : QStringLiteral("b");
        s->StelServerIn(QStringLiteral("https://x.test/") + a, a);
    }
    klaar = true;
    lezer.join();
    EXPECT_EQ(fouten.load(), 0);
}

TEST(SessieInstantie, EenPerProcesTotRelease)
{
    QTemporaryDir map;
    TSessieOmgeving o;
    o.InstellingenBestand = map.path() + QStringLiteral("/tolmaren-client.ini");
    TClientSession::ZetOmgeving(o);
    TClientSession* eerste = &TClientSession::Instance();
    EXPECT_EQ(eerste, &TClientSession::Instance());
    EXPECT_FALSE(eerste->OntwikkelModus());
    EXPECT_TRUE(eerste->ServerUrl().startsWith(u"https://"));
    EXPECT_TRUE(eerste->ServerUrl().endsWith(u"/tolmaren"));
    TClientSession::Release();
    TClientSession::ZetOmgeving({});
}

// Work on the shared pool that still holds the session when it is released
// finishes first, instead of reading a freed session.
TEST(SessieInstantie, ReleaseWachtOpWerkInDePool)
{
    QTemporaryDir map;
    TSessieOmgeving o;
    o.InstellingenBestand = map.path() + QStringLiteral("/tolmaren-client.ini");
    TClientSession::ZetOmgeving(o);
    std::atomic<bool> begonnen{false};
    std::atomic<bool> gelezen{false};
    QThreadPool::globalInstance()->start([&] {
        TClientSession& s = TClientSession::Instance();
        begonnen = true;
        QThread::msleep(150);
        gelezen = s.Stand().ServerUrl.endsWith(u"/tolmaren");
    });
    while (!begonnen)
        QThread::msleep(1);
    TClientSession::Release();
    EXPECT_TRUE(gelezen.load());
    TClientSession::ZetOmgeving({});
}

TEST(ODataTekst, QuotesVerdubbeldEnGecodeerd)
{
    EXPECT_EQ(ODataTekst(QStringLiteral("O'Brien & Zn")), QStringLiteral("%27O%27%27Brien%20%26%20Zn%27"));
    EXPECT_EQ(QUrl::fromPercentEncoding(ODataTekst(QStringLiteral("a+b#c")).toLatin1()), QStringLiteral("'a+b#c'"));
}
