// The application log: its lines and files, the queue with its overflow,
// the sender thread against the fake server, and the support upload.

#include "NepServer.h"
#include "ProefSessie.h"
#include "TestOmgeving.h"
#include "uAppVersie.h"
#include "uClientSession.h"
#include "uEntities.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uLogboek.h"
#include "uServiceInterfaces.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The limit stays below the sender's own wake-up (15 s): what arrives
// within it was woken. Generous for a loaded machine otherwise.
bool WachtOp(const std::function<bool()>& klaar, int ms = 10000)
{
    const auto eind = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < eind) {
        if (klaar())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return klaar();
}

QByteArray LeesBestand(const QString& pad)
{
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void SchrijfBestand(const QString& pad, const QByteArray& inhoud)
{
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhoud);
}

// The lines of one shipment as the server received them.
QStringList Regels(const TOpgenomenVerzoek& v)
{
    return v.Json().value(u"Regels").toString().split(u'\n');
}

// A fresh per-user folder, a session on the fake server and a running log
// with an empty queue for every test; the sender is stopped afterwards.
// The device name of the session the tests make.
QString BalieNaam()
{
    return (QStringLiteral("BALIE-PC (") + SysteemTekst() + u')').left(100);
}

class LogboekTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Before the session: it takes the device name when it is made.
        computer.emplace("COMPUTERNAME", QByteArray("BALIE-PC"));
        FVorigeConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (thuis.path() + QStringLiteral("/config")).toUtf8());
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Schrijf"), TNepAntwoord::Leeg(204));
        {
            QFile f(thuis.path() + QStringLiteral("/tolmaren-client.ini"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Server]\r\nOntwikkelUrl=" + server.BasisUrl().toUtf8() + "\r\nAdministratie=praktijk9\r\n");
        }
        TSessieOmgeving o;
        o.InstellingenBestand = thuis.path() + QStringLiteral("/tolmaren-client.ini");
        o.StandaardServer = QStringLiteral("https://server.test/tolmaren");
        sessie = std::make_unique<TProefSessie>(o);
        ZetLogSessie(sessie.get());
        StartLogboek({});
        LogDoelGewijzigd(); // what the session's construction logged is not this test's
    }

    void TearDown() override
    {
        StopLogboek();
        ZetLogSessie(nullptr);
        sessie.reset();
        qputenv("XDG_CONFIG_HOME", FVorigeConfig);
        computer.reset();
    }

    // Verzoeken to one route.
    std::vector<TOpgenomenVerzoek> Naar(const QString& pad) const
    {
        std::vector<TOpgenomenVerzoek> uit;
        for (const TOpgenomenVerzoek& v : server.Verzoeken())
            if (v.Pad == TNepServer::Prefix() + u'/' + pad)
                uit.push_back(v);
        return uit;
    }

    // Logs in and sends the log to support: the upload as the server got it.
    TOpgenomenVerzoek NaarSupport(const QString& omschrijving)
    {
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Support"), TNepAntwoord::Waarde("\"SUP-1\""));
        sessie->ZetToken(QStringLiteral("tok"));
        QString code, fout;
        EXPECT_TRUE(StuurLogboekNaarSupport(omschrijving, code, fout)) << fout.toStdString();
        const auto support = Naar(QStringLiteral("clientlog/Support"));
        EXPECT_EQ(support.size(), 1u);
        return support.empty() ? TOpgenomenVerzoek{} : support.back();
    }

    void LogVeel(int aantal, const QString& voorvoegsel = QStringLiteral("regel "))
    {
        for (int i = 0; i < aantal; ++i)
            LogInfo(voorvoegsel + QString::number(i));
    }

    QTemporaryDir thuis;
    TNepServer server;
    std::unique_ptr<TProefSessie> sessie;
    QByteArray FVorigeConfig;
    std::optional<TTijdelijkeVariabele> computer;
};

const QRegularExpression RegelVorm(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\|([A-Z]+)\|(.*)$)"));

} // namespace

// ---- lines and the log file ----

struct TSchoonGeval {
    const char* Naam;
    const char16_t* In;
    const char16_t* Uit;
};

class LogSchoon : public ::testing::TestWithParam<TSchoonGeval> {};

TEST_P(LogSchoon, EenRegelMetTweeStrepen)
{
    EXPECT_EQ(SchoonLogTekst(QString::fromUtf16(GetParam().In)), QString::fromUtf16(GetParam().Uit));
}

INSTANTIATE_TEST_SUITE_P(Logboek, LogSchoon,
                         ::testing::Values(TSchoonGeval{"crlfEnStreep", u"a\r\nb|c", u"a / b/c"},
                                           TSchoonGeval{"losseLf", u"a\nb", u"a / b"},
                                           TSchoonGeval{"losseCr", u"a\rb", u"a b"},
                                           TSchoonGeval{"crCrLf", u"a\r\r\nb", u"a  / b"},
                                           TSchoonGeval{"lfCr", u"a\n\rb", u"a /  b"},
                                           TSchoonGeval{"alleenStrepen", u"||", u"//"}),
                         [](const auto& info) { return std::string(info.param.Naam); });

// ---- what the user searched for, and passwords, stay out of the log ----

struct TMaskerGeval {
    const char* Naam;
    const char16_t* In;
    const char16_t* Uit;
};

class LogMasker : public ::testing::TestWithParam<TMaskerGeval> {};

TEST_P(LogMasker, AlleenIdsGetallenEnDatumsBlijven)
{
    const QString uit = MaskeerAdressen(QString::fromUtf16(GetParam().In));
    EXPECT_EQ(uit, QString::fromUtf16(GetParam().Uit));
    // Masking what is masked changes nothing: lines read back from a file.
    EXPECT_EQ(MaskeerAdressen(uit), uit);
}

INSTANTIATE_TEST_SUITE_P(
    Logboek, LogMasker,
    ::testing::Values(
        TMaskerGeval{"gecodeerdAdres",
                     u"Uri: http://s/tolmaren/Klant?$filter=Actief%20eq%20true%20and%20(contains(Achternaam,"
                     u"%27Jan%20de%20Vries%27)%20or%20contains(Telefoon,%270612345678%27))&$orderby=Achternaam&$top=200"
                     u"\r\nStatus code: 400",
                     u"Uri: http://s/tolmaren/Klant?$filter=Actief eq true and (contains(Achternaam,'***') or "
                     u"contains(Telefoon,'***'))&$orderby=Achternaam&$top=200\r\nStatus code: 400"},
        TMaskerGeval{"quoteEnAmpersandInDeTekst",
                     u"$filter=contains(Achternaam,%27O%27%27Brien%20%26%20Zn%27)&$top=5",
                     u"$filter=contains(Achternaam,'***')&$top=5"},
        TMaskerGeval{"rauweQuotes", u"$filter=Naam eq 'Bakker & Zn' and Klant/Id eq 17", u"$filter=Naam eq '***' and Klant/Id eq ***"},
        TMaskerGeval{"getallenEnDatums",
                     u"%24filter=GeboorteDatum%20eq%201970-01-02%20and%20Bedrag%20gt%20-12.50%20and%20Vestiging2%20ne%20null",
                     u"%24filter=GeboorteDatum eq *** and Bedrag gt *** and Vestiging2 ne null"},
        TMaskerGeval{"tweeFilters", u"a $filter='x' b $filter=Id eq 4", u"a $filter='***' b $filter=Id eq ***"},
        TMaskerGeval{"geenFilter", u"Uri: http://s/tolmaren/agenda/Periode?Van=2026-03-02&MedewerkerId=3",
                     u"Uri: http://s/tolmaren/agenda/Periode?Van=2026-03-02&MedewerkerId=3"},
        TMaskerGeval{"anderWoordFilter", u"Mijnfilter='x'", u"Mijnfilter='x'"},
        TMaskerGeval{"openQuote", u"$filter=Naam eq 'Jan", u"$filter=Naam eq '***'"},
        // "Top" is no parameter the program sends: not known, so masked.
        TMaskerGeval{"dienstParameter", u"Uri: http://s/tolmaren/zorg/Adresboek?Zoek=%27Jan%20Bos%27&Top=20\r\nStatus code: 400",
                     u"Uri: http://s/tolmaren/zorg/Adresboek?Zoek='***'&Top=***\r\nStatus code: 400"},
        TMaskerGeval{"tweeParameters", u"RgsZoek?Zoek='kas & bank'&Soort=%27A%27", u"RgsZoek?Zoek='***'&Soort='***'"},
        TMaskerGeval{"quoteInParameter", u"Rapport?BestemdVoor=%27O%27%27Brien%27&AangevraagdDoor=%27x%27",
                     u"Rapport?BestemdVoor='***'&AangevraagdDoor='***'"},
        // Service calls send text unquoted.
        TMaskerGeval{"tekstOngequote", u"Uri: http://s/tolmaren/zorgmail/Adresboek?Zoek=Wilhelmina%200612345678\r\nStatus code: 500",
                     u"Uri: http://s/tolmaren/zorgmail/Adresboek?Zoek=***\r\nStatus code: 500"},
        TMaskerGeval{"tekstGedecodeerdMetSpaties", u"zorgmail/Adresboek?Zoek=Wilhelmina 0612345678\r\nvolgende regel",
                     u"zorgmail/Adresboek?Zoek=***\r\nvolgende regel"},
        TMaskerGeval{"adresPostcodePlaats", u"reizen/ZoekAdres?Adres=Dorpsstraat%2012&Postcode=8161%20AB&Plaats=Epe",
                     u"reizen/ZoekAdres?Adres=***&Postcode=***&Plaats=***"},
        TMaskerGeval{"datumsBlijvenTekstNiet",
                     u"marketing/Logboek?Van=2026-01-01&Tot=2026-03-31T23%3A59%3A59.999&Soort=sms&Zoek=jan%40voorbeeld.nl",
                     u"marketing/Logboek?Van=2026-01-01&Tot=2026-03-31T23%3A59%3A59.999&Soort=***&Zoek=***"},
        TMaskerGeval{"schakelaarEnGetalBlijven", u"grootboek/RgsZoek?Zoek=kas&AlleenEenmanszaak=true&Nivo=3",
                     u"grootboek/RgsZoek?Zoek=***&AlleenEenmanszaak=true&Nivo=3"},
        TMaskerGeval{"idsBlijvenAlsGetal", u"a?Id=12&KlantId=-1&Jaar=2026&Status=null&MedewerkerId=0",
                     u"a?Id=12&KlantId=-1&Jaar=2026&Status=null&MedewerkerId=0"},
        // A known name with another kind of value: masked all the same.
        TMaskerGeval{"bekendeNaamAndereWaarde", u"a?KlantId=Jansen&Van=Bakker%20%26%20Zn&AlleenActief=ja&Jaar=2026x",
                     u"a?KlantId=***&Van=***&AlleenActief=***&Jaar=***"},
        TMaskerGeval{"tijdAlleen", u"a?StartTijd=09:30&EindTijd=10%3A15%3A30", u"a?StartTijd=09:30&EindTijd=10%3A15%3A30"},
        TMaskerGeval{"reisdagenPad", u"reizen/Reisdagen?VanDatum=2026-03-02T00:00:00&TotDatum=2026-03-09T00:00:00&MedewerkerId=4",
                     u"reizen/Reisdagen?VanDatum=2026-03-02T00:00:00&TotDatum=2026-03-09T00:00:00&MedewerkerId=4"},
        TMaskerGeval{"odataNamenBlijven", u"Factuur?$orderby=Datum%20desc,Id%20desc&$expand=Regels,Klant/Groep&$top=1000&$skip=20",
                     u"Factuur?$orderby=Datum%20desc,Id%20desc&$expand=Regels,Klant/Groep&$top=1000&$skip=20"},
        TMaskerGeval{"gecodeerdeDollar", u"Klant?%24top=Jansen&%24orderby=Naam", u"Klant?%24top=***&%24orderby=Naam"},
        TMaskerGeval{"waardeTotDeSpatieBlijft", u"GET a?Id=5 gaf 500", u"GET a?Id=5 gaf 500"},
        TMaskerGeval{"eersteParameterNaVraagteken", u"a?Zoek=x&b", u"a?Zoek=***&b"},
        TMaskerGeval{"geenParameter", u"Wat nu? Bel 06-12345678 & mail", u"Wat nu? Bel 06-12345678 & mail"},
        TMaskerGeval{"gemaskeerdInEenBestandsregel", u"a?Zoek=*** / Status code: 500 / Zoek=x",
                     u"a?Zoek=*** / Status code: 500 / Zoek=x"},
        // The user and password of a reverse proxy's address.
        TMaskerGeval{"gebruikerEnWachtwoord", u"Uri: http://beheer:geheim@proxy.test:8443/tolmaren/Klant(5)\r\n",
                     u"Uri: http://proxy.test:8443/tolmaren/Klant(5)\r\n"},
        TMaskerGeval{"wachtwoordMetApenstaart", u"Server: https://beheer:ge@heim@proxy.test/tolmaren?Id=1",
                     u"Server: https://proxy.test/tolmaren?Id=1"},
        TMaskerGeval{"alleenGebruiker", u"https://beheer@proxy.test", u"https://proxy.test"},
        TMaskerGeval{"mailadresBuitenEenAdres", u"Verstuurd aan jan@voorbeeld.nl via https://s.test/a@b",
                     u"Verstuurd aan jan@voorbeeld.nl via https://s.test/a@b"}),
    [](const auto& info) { return std::string(info.param.Naam); });

// A refused client search: the log, the queue for the server and the support
// upload keep the path and the status, not what the user typed.
TEST_F(LogboekTest, GeweigerdeZoekvraagLaatDeZoektermUitHetLog)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Klant"),
                    TNepAntwoord::Fout(400, QStringLiteral("InvalidQuery"), QStringLiteral("Ongeldige zoekvraag")));
    QString getoond;
    try {
        sessie->ZoekKlanten(QStringLiteral("Jansen-O'Brien 0612345678"));
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        getoond = GebruikersTekst(e);
    }
    EXPECT_EQ(getoond, QStringLiteral("Ongeldige zoekvraag"));
    const QString log = QString::fromUtf8(LeesBestand(LogBestand()));
    EXPECT_THAT(log.toStdString(), HasSubstr("/tolmaren/Klant?$filter=Actief eq true and (contains(Achternaam,'***')"));
    EXPECT_THAT(log.toStdString(), HasSubstr("Status code: 400"));
    EXPECT_THAT(log.toStdString(), HasSubstr("Ongeldige zoekvraag"));
    const QString wachtrij = LogWachtrij().join(u'\n');
    EXPECT_THAT(wachtrij.toStdString(), HasSubstr("Status code: 400"));
    for (const QString& waar : {log, wachtrij})
        for (const char* woord : {"Jansen", "Brien", "0612345678", "%27"})
            EXPECT_FALSE(waar.contains(QString::fromUtf8(woord))) << woord << " in " << waar.toStdString();

    server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Support"), TNepAntwoord::Waarde("\"SUP-1\""));
    sessie->ZetToken(QStringLiteral("tok"));
    QString code, fout;
    ASSERT_TRUE(StuurLogboekNaarSupport(QStringLiteral("zoeken lukt niet"), code, fout)) << fout.toStdString();
    for (const TOpgenomenVerzoek& v : server.Verzoeken()) {
        const QString inhoud = QString::fromUtf8(v.Inhoud);
        EXPECT_FALSE(inhoud.contains(u"Jansen") || inhoud.contains(u"0612345678")) << v.Pad.toStdString();
    }
}

// Each kind of text a service call sends in its query, refused by the server:
// the failure reaches the log through the text the user reads, as on every
// screen. The log file, the queue and the support upload keep the route, the
// ids, numbers and dates, not what was typed.
struct TTekstParameterGeval {
    const char* Naam;
    const char16_t* Route;
    std::function<void(TClientSession&)> Roep;
    std::vector<const char*> Getypt;
    const char16_t* Gelogd; // the address as the log keeps it
};

class LogTekstParameter : public LogboekTest, public ::testing::WithParamInterface<TTekstParameterGeval> {};

TEST_P(LogTekstParameter, BlijftUitLogWachtrijEnSupport)
{
    const TTekstParameterGeval& g = GetParam();
    server.Antwoord(QStringLiteral("GET"), QString::fromUtf16(g.Route),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Interne fout")));
    try {
        g.Roep(*sessie);
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_EQ(GebruikersTekst(e), QStringLiteral("Interne fout"));
    }
    ASSERT_EQ(Naar(QString::fromUtf16(g.Route)).size(), 1u) << "the call reached the server";
    const QString gelogd = TNepServer::Prefix() + u'/' + QString::fromUtf16(g.Gelogd) + QStringLiteral(" / Status code: 500");

    // Read before a login lets the sender ship it.
    const QString wachtrij = LogWachtrij().join(u'\n');
    const TOpgenomenVerzoek support = NaarSupport(QStringLiteral("zoeken lukt niet"));
    const auto zendingen = Naar(QStringLiteral("clientlog/Schrijf"));
    ASSERT_FALSE(zendingen.empty());

    const struct {
        const char* Waar;
        QString Tekst;
    } plekken[] = {{"logbestand", QString::fromUtf8(LeesBestand(LogBestand()))},
                   {"wachtrij", wachtrij},
                   {"zending", Regels(zendingen.front()).join(u'\n')},
                   {"support", support.Json().value(u"Inhoud").toString()}};
    for (const auto& p : plekken) {
        EXPECT_THAT(p.Tekst.toStdString(), HasSubstr(gelogd.toStdString())) << p.Waar;
        for (const char* woord : g.Getypt)
            EXPECT_FALSE(p.Tekst.contains(QString::fromUtf8(woord))) << woord << " in " << p.Waar;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Logboek, LogTekstParameter,
    ::testing::Values(
        TTekstParameterGeval{"zorgmailAdresboek", u"zorgmail/Adresboek",
                             [](TClientSession& s) { s.ZorgMail().Adresboek(QStringLiteral("Wilhelmina 0612345678")); },
                             {"Wilhelmina", "0612345678"},
                             u"zorgmail/Adresboek?Zoek=***"},
        TTekstParameterGeval{"zorgmailBerichten", u"zorgmail/Berichten",
                             [](TClientSession& s) {
                                 s.ZorgMail().Berichten(QStringLiteral("inbox"), QStringLiteral("Bakker & Zn"), 17);
                             },
                             {"Bakker", "inbox"},
                             u"zorgmail/Berichten?Map=***&Zoek=***&KlantId=17"},
        TTekstParameterGeval{"marketingLogboek", u"marketing/Logboek",
                             [](TClientSession& s) {
                                 s.Marketing().Logboek(QDateTime(QDate(2026, 1, 1), QTime()),
                                                       QDateTime(QDate(2026, 3, 31), QTime(17, 45)), QStringLiteral("sms"),
                                                       QStringLiteral("j.bakker@voorbeeld.nl"));
                             },
                             {"bakker", "voorbeeld", "=sms"},
                             u"marketing/Logboek?Van=2026-01-01&Tot=2026-03-31T17%3A45&Soort=***&Zoek=***"},
        TTekstParameterGeval{"reizenZoekAdres", u"reizen/ZoekAdres",
                             [](TClientSession& s) {
                                 s.Reizen().ZoekAdres(QStringLiteral("Kerkstraat 12"), QStringLiteral("8161 AB"),
                                                      QStringLiteral("Oene"));
                             },
                             {"Kerkstraat", "8161", "Oene"},
                             u"reizen/ZoekAdres?Adres=***&Postcode=***&Plaats=***"},
        TTekstParameterGeval{"grootboekRgsZoek", u"grootboek/RgsZoek",
                             [](TClientSession& s) { s.Grootboek().RgsZoek(QStringLiteral("Kas Wilhelmina"), true, 3); },
                             {"Wilhelmina", "Kas"},
                             u"grootboek/RgsZoek?Zoek=***&AlleenEenmanszaak=true&Nivo=3"}),
    [](const auto& info) { return std::string(info.param.Naam); });

// A reverse proxy's address with user and password: the requests carry it,
// the log lines, the queue and the support upload do not.
TEST_F(LogboekTest, WachtwoordVanHetServeradresNergensInHetLog)
{
    const QString basis = server.BasisUrl();
    ASSERT_TRUE(basis.startsWith(u"http://"));
    sessie->StelServerIn(QStringLiteral("http://beheer:geh%40im@") + basis.mid(7), QStringLiteral("praktijk9"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Klant"),
                    TNepAntwoord::Fout(400, QStringLiteral("InvalidQuery"), QStringLiteral("Ongeldige zoekvraag")));
    try {
        sessie->ZoekKlanten(QStringLiteral("Bos"));
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        LogUitzondering(e, QStringLiteral("Klant zoeken"));
    }
    const QString wachtrij = LogWachtrij().join(u'\n');
    EXPECT_THAT(wachtrij.toStdString(), HasSubstr("|FOUT|Klant zoeken - "));
    // The address with its user and password still reaches the server.
    const QString inhoud = NaarSupport(QStringLiteral("proxy")).Json().value(u"Inhoud").toString();
    QString verzonden;
    for (const TOpgenomenVerzoek& v : Naar(QStringLiteral("clientlog/Schrijf")))
        verzonden += Regels(v).join(u'\n');
    EXPECT_THAT(verzonden.toStdString(), HasSubstr("|FOUT|Klant zoeken - "));
    const QString server = QStringLiteral("\r\nServer        : ") + basis + QStringLiteral("\r\n");
    EXPECT_THAT(inhoud.toStdString(), HasSubstr(server.toStdString()));
    const QString log = QString::fromUtf8(LeesBestand(LogBestand()));
    const QString uri = QStringLiteral("Klant zoeken - EXDataClientResponseException: XData server request error. / "
                                       "Uri: ") + basis + QStringLiteral("/Klant?");
    EXPECT_THAT(log.toStdString(), HasSubstr(uri.toStdString()));
    for (const QString& tekst : {log, wachtrij, verzonden, inhoud})
        for (const char* woord : {"geh", "beheer"})
            EXPECT_FALSE(tekst.contains(QString::fromUtf8(woord))) << woord << " in " << tekst.toStdString();
}

TEST_F(LogboekTest, RegelInHetBestand)
{
    LogWaarschuwing(QStringLiteral("a\r\nb|c é"));
    const QByteArray bytes = LeesBestand(LogBestand());
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString regel = QString::fromUtf8(bytes).trimmed().split(QStringLiteral("\r\n")).last();
    EXPECT_EQ(regel.count(u'|'), 2);
    const auto m = RegelVorm.match(regel);
    ASSERT_TRUE(m.hasMatch()) << regel.toStdString();
    EXPECT_EQ(m.captured(1), QStringLiteral("WAARSCHUWING"));
    EXPECT_EQ(m.captured(2), QStringLiteral("a / b/c é"));
}

TEST_F(LogboekTest, Uitzondering)
{
    LogUitzondering(nullptr, QStringLiteral("niets"));
    const EKvlFout fout(QStringLiteral("kapot"));
    LogUitzondering(fout, QStringLiteral("Onverwachte fout in Knop1"));
    LogUitzondering(&fout);
    const QStringList wachtrij = LogWachtrij();
    ASSERT_EQ(wachtrij.size(), 2);
    EXPECT_TRUE(wachtrij[0].endsWith(u"|FOUT|Onverwachte fout in Knop1 - EKvlFout: kapot")) << wachtrij[0].toStdString();
    EXPECT_TRUE(wachtrij[1].endsWith(u"|FOUT|EKvlFout: kapot"));
}

struct TDraaiGeval {
    const char* Naam;
    qint64 Grootte;
    bool Gedraaid;
};

class LogDraai : public LogboekTest, public ::testing::WithParamInterface<TDraaiGeval> {};

TEST_P(LogDraai, BovenTweeMiB)
{
    SchrijfBestand(LogBestand(), QByteArray(GetParam().Grootte, 'x'));
    SchrijfBestand(VorigLogBestand(), "oud vorig logboek\r\n");
    LogInfo(QStringLiteral("nieuw"));
    const QByteArray log = LeesBestand(LogBestand());
    const QByteArray vorig = LeesBestand(VorigLogBestand());
    if (GetParam().Gedraaid) {
        EXPECT_EQ(vorig.size(), GetParam().Grootte);
        EXPECT_FALSE(log.contains('x'));
        EXPECT_TRUE(log.endsWith("|INFO|nieuw\r\n"));
    } else {
        EXPECT_EQ(vorig, QByteArray("oud vorig logboek\r\n"));
        EXPECT_GT(log.size(), GetParam().Grootte);
        EXPECT_TRUE(log.endsWith("|INFO|nieuw\r\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Logboek, LogDraai,
                         ::testing::Values(TDraaiGeval{"precies2MiB", 2097152, false},
                                           TDraaiGeval{"eenByteMeer", 2097153, true}),
                         [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(LogboekTest, NaStoppenWordtNietsMeerGelogd)
{
    LogInfo(QStringLiteral("voor"));
    StopLogboek();
    const QByteArray voor = LeesBestand(LogBestand());
    LogFout(QStringLiteral("na"));
    EXPECT_EQ(LeesBestand(LogBestand()), voor);
    EXPECT_TRUE(LogWachtrij().isEmpty());
    StartLogboek({});
}

// ---- the queue ----

TEST_F(LogboekTest, DebugKomtNooitInDeWachtrij)
{
    SchrijfLogregel(TLogNiveau::Debug, QStringLiteral("d"));
    LogInfo(QStringLiteral("i"));
    LogWaarschuwing(QStringLiteral("w"));
    const QStringList wachtrij = LogWachtrij();
    ASSERT_EQ(wachtrij.size(), 2);
    EXPECT_TRUE(wachtrij[0].endsWith(u"|INFO|i"));
    EXPECT_TRUE(wachtrij[1].endsWith(u"|WAARSCHUWING|w"));
    EXPECT_TRUE(LeesBestand(LogBestand()).contains("|DEBUG|d\r\n"));
}

TEST_F(LogboekTest, VolleWachtrijEnMelding)
{
    LogVeel(5000);
    EXPECT_EQ(LogWachtrij().size(), 5000);
    EXPECT_EQ(LogWeggevallen(), 0);
    LogInfo(QStringLiteral("de 5001e"));
    const QStringList wachtrij = LogWachtrij();
    ASSERT_EQ(wachtrij.size(), 4996);
    EXPECT_TRUE(wachtrij.first().endsWith(u"|INFO|regel 5"));
    EXPECT_TRUE(wachtrij.last().endsWith(u"|INFO|de 5001e"));
    EXPECT_EQ(LogWeggevallen(), 5);

    sessie->ZetToken(QStringLiteral("tok"));
    ASSERT_TRUE(VerstuurLogBatch());
    const auto zendingen = Naar(QStringLiteral("clientlog/Schrijf"));
    ASSERT_EQ(zendingen.size(), 1u);
    const QStringList regels = Regels(zendingen[0]);
    ASSERT_EQ(regels.size(), 201);
    EXPECT_TRUE(RegelVorm.match(regels[0]).hasMatch());
    EXPECT_TRUE(regels[0].endsWith(u"|WAARSCHUWING|5 oudere logregels zijn niet bewaard (wachtrij vol)"))
        << regels[0].toStdString();
    EXPECT_TRUE(regels[1].endsWith(u"|INFO|regel 5"));
    EXPECT_EQ(LogWeggevallen(), 0);
    EXPECT_EQ(LogWachtrij().size(), 4796);
}

TEST_F(LogboekTest, WachtrijOverleeftEenHerstart)
{
    LogInfo(QStringLiteral("een"));
    LogFout(QStringLiteral("twee é"));
    const QStringList voor = LogWachtrij();
    StopLogboek();
    const QByteArray bestand = LeesBestand(LogWachtrijBestand());
    EXPECT_TRUE(bestand.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bestand.endsWith("|FOUT|twee \xC3\xA9\r\n"));
    EXPECT_EQ(bestand.count("\r\n"), 2);

    StartLogboek({});
    EXPECT_EQ(LogWachtrij(), voor);
    EXPECT_FALSE(QFile::exists(LogWachtrijBestand()));
}

// An earlier version wrote the typed text and the proxy's password into its
// files: read back into the queue and into the support upload, they are
// masked as a new line would be.
TEST_F(LogboekTest, RegelsVanEenEerdereVersieWordenGemaskeerd)
{
    const QByteArray oud = "2026-03-02 09:15:00.000|FOUT|Adresboek zoeken - XData server request error. / Uri: "
                           "http://beheer:geheim@proxy.test/tolmaren/zorgmail/Adresboek?Zoek=Wilhelmina%200612345678 / "
                           "Status code: 500";
    const QString nieuw = QStringLiteral("2026-03-02 09:15:00.000|FOUT|Adresboek zoeken - XData server request error. / "
                                         "Uri: http://proxy.test/tolmaren/zorgmail/Adresboek?Zoek=***");
    StopLogboek();
    SchrijfBestand(LogWachtrijBestand(), "\xEF\xBB\xBF" + oud + "\r\n");
    SchrijfBestand(VorigLogBestand(), oud + "\r\n");
    StartLogboek({});
    EXPECT_EQ(LogWachtrij(), QStringList{nieuw});

    const QStringList regels =
        NaarSupport(QStringLiteral("oud")).Json().value(u"Inhoud").toString().split(QStringLiteral("\r\n"));
    ASSERT_GE(regels.size(), 8);
    EXPECT_EQ(regels[7], nieuw);
}

TEST_F(LogboekTest, WachtrijBestandLadenSlaatLegeRegelsOver)
{
    StopLogboek();
    QByteArray inhoud = "\xEF\xBB\xBF" "eerste\r\n\r\n   \r\n\tx|y\r\n";
    for (int i = 0; i < 5003; ++i)
        inhoud += "r" + QByteArray::number(i) + "\r\n";
    SchrijfBestand(LogWachtrijBestand(), inhoud);
    StartLogboek({});
    const QStringList wachtrij = LogWachtrij();
    ASSERT_EQ(wachtrij.size(), 5000);
    EXPECT_EQ(wachtrij[0], QStringLiteral("eerste"));
    EXPECT_EQ(wachtrij[1], QStringLiteral("\tx|y")); // unchanged
    EXPECT_EQ(wachtrij.last(), QStringLiteral("r4997"));
    EXPECT_FALSE(QFile::exists(LogWachtrijBestand()));
}

TEST_F(LogboekTest, LegeWachtrijVerwijdertHetBestandBijStoppen)
{
    SchrijfBestand(LogWachtrijBestand(), "\xEF\xBB\xBF" "oud\r\n");
    StopLogboek();
    EXPECT_FALSE(QFile::exists(LogWachtrijBestand()));
    StartLogboek({});
}

// ---- the sender ----

TEST_F(LogboekTest, NietsVerstuurdZonderLogin)
{
    LogInfo(QStringLiteral("een"));
    LogFout(QStringLiteral("wekt de verzender"));
    EXPECT_FALSE(VerstuurLogBatch());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_EQ(LogWachtrij().size(), 2);

    sessie->ZetToken(QStringLiteral("tok"));
    WekLogVerzender();
    ASSERT_TRUE(WachtOp([] { return LogWachtrij().isEmpty(); }));
    const auto zendingen = Naar(QStringLiteral("clientlog/Schrijf"));
    ASSERT_EQ(zendingen.size(), 1u);
    const TOpgenomenVerzoek& v = zendingen[0];
    EXPECT_EQ(v.Methode, QStringLiteral("POST"));
    EXPECT_EQ(v.Kop(QStringLiteral("Authorization")), QStringLiteral("Bearer tok"));
    EXPECT_EQ(v.Kop(QStringLiteral("X-Administratie")), QStringLiteral("praktijk9"));
    EXPECT_EQ(v.Kop(QStringLiteral("X-Client")), QStringLiteral("Desktop (Windows)"));
    EXPECT_EQ(v.Kop(QStringLiteral("X-Device-Id")), sessie->ApparaatId());
    EXPECT_EQ(v.Kop(QStringLiteral("X-Device-Naam")), BalieNaam());
    EXPECT_THAT(v.Kop(QStringLiteral("Content-Type")).toStdString(), StartsWith("application/json"));
    EXPECT_FALSE(v.HeeftKop(QStringLiteral("X-App-Versie")));
    const QStringList regels = Regels(v);
    ASSERT_EQ(regels.size(), 2);
    EXPECT_TRUE(regels[0].endsWith(u"|INFO|een"));
    EXPECT_TRUE(regels[1].endsWith(u"|FOUT|wekt de verzender"));
    // The body is plain ASCII.
    for (char c : v.Inhoud)
        EXPECT_GE(static_cast<unsigned char>(c), 32);
}

TEST_F(LogboekTest, FoutWektDeVerzenderMeteen)
{
    sessie->ZetToken(QStringLiteral("tok"));
    LogInfo(QStringLiteral("wacht nog"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(server.Aantal(), 0u);
    LogFout(QStringLiteral("nu"));
    ASSERT_TRUE(WachtOp([] { return LogWachtrij().isEmpty(); }));
    EXPECT_EQ(Naar(QStringLiteral("clientlog/Schrijf")).size(), 1u);
}

TEST_F(LogboekTest, PartijenVanTweehonderd)
{
    LogVeel(450);
    sessie->ZetToken(QStringLiteral("tok"));
    WekLogVerzender();
    ASSERT_TRUE(WachtOp([] { return LogWachtrij().isEmpty(); }));
    const auto zendingen = Naar(QStringLiteral("clientlog/Schrijf"));
    ASSERT_EQ(zendingen.size(), 3u);
    EXPECT_EQ(Regels(zendingen[0]).size(), 200);
    EXPECT_EQ(Regels(zendingen[1]).size(), 200);
    const QStringList laatste = Regels(zendingen[2]);
    ASSERT_EQ(laatste.size(), 50);
    EXPECT_TRUE(laatste.first().endsWith(u"|INFO|regel 400"));
    EXPECT_TRUE(laatste.last().endsWith(u"|INFO|regel 449"));
}

TEST_F(LogboekTest, GeweigerdeZendingHoudtDeRegels)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Schrijf"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("kapot")));
    LogVeel(450);
    sessie->ZetToken(QStringLiteral("tok"));
    WekLogVerzender();
    ASSERT_TRUE(WachtOp([this] { return server.Aantal() >= 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The repetition stops at the first refusal.
    EXPECT_EQ(server.Aantal(), 1u);
    EXPECT_EQ(LogWachtrij().size(), 450);
}

TEST_F(LogboekTest, ServerOnbereikbaarHoudtDeRegels)
{
    sessie->StelServerIn(QStringLiteral("http://127.0.0.1:1/tolmaren"), QStringLiteral("praktijk9"));
    sessie->ZetToken(QStringLiteral("tok"));
    LogInfo(QStringLiteral("blijft"));
    EXPECT_FALSE(VerstuurLogBatch());
    EXPECT_EQ(LogWachtrij().size(), 1);
}

// A route that holds its answer until the test lets it go.
class TPoort {
public:
    void Open()
    {
        {
            std::lock_guard slot(FSlot);
            FOpen = true;
        }
        FSignaal.notify_all();
    }
    void WachtOpOpen()
    {
        std::unique_lock slot(FSlot);
        FSignaal.wait_for(slot, std::chrono::seconds(5), [this] { return FOpen; });
    }

private:
    std::mutex FSlot;
    std::condition_variable FSignaal;
    bool FOpen = false;
};

struct TOnderwegGeval {
    const char* Naam;
    int Status; // of the first shipment
    int Over;   // lines left in the queue
    const char16_t* Eerste;
    int Weggevallen;
};

class LogOnderweg : public LogboekTest, public ::testing::WithParamInterface<TOnderwegGeval> {};

// Lines that arrive or fall out of a full queue while a shipment is on its
// way are neither lost nor sent twice; the count of lost lines is right.
TEST_P(LogOnderweg, RegelsTijdensEenZending)
{
    auto poort = std::make_shared<TPoort>();
    auto aantal = std::make_shared<std::atomic<int>>(0);
    const int status = GetParam().Status;
    server.Route(QStringLiteral("POST"), QStringLiteral("clientlog/Schrijf"),
                 [poort, aantal, status](const TOpgenomenVerzoek&) {
                     if (++*aantal == 1) {
                         poort->WachtOpOpen();
                         return TNepAntwoord::Leeg(status);
                     }
                     return TNepAntwoord::Leeg(503); // later shipments wait
                 });
    LogVeel(5000);
    sessie->ZetToken(QStringLiteral("tok"));
    WekLogVerzender();
    ASSERT_TRUE(WachtOp([aantal] { return *aantal >= 1; }));
    LogInfo(QStringLiteral("tijdens de zending")); // drops "regel 0" to "regel 4", which are on their way
    EXPECT_EQ(LogWeggevallen(), 0);
    poort->Open();
    if (status < 300) {
        ASSERT_TRUE(WachtOp([aantal] { return *aantal >= 2; })); // the next batch was tried
    } else {
        ASSERT_TRUE(WachtOp([] { return LogWeggevallen() == 5; }));
    }
    const QStringList over = LogWachtrij();
    ASSERT_EQ(over.size(), GetParam().Over);
    EXPECT_TRUE(over.first().endsWith(QStringLiteral("|INFO|") + QString::fromUtf16(GetParam().Eerste)))
        << over.first().toStdString();
    EXPECT_TRUE(over.last().endsWith(u"|INFO|tijdens de zending"));
    EXPECT_EQ(LogWeggevallen(), GetParam().Weggevallen);
}

INSTANTIATE_TEST_SUITE_P(Logboek, LogOnderweg,
                         ::testing::Values(TOnderwegGeval{"geaccepteerd", 204, 4801, u"regel 200", 0},
                                           TOnderwegGeval{"geweigerd", 500, 4996, u"regel 5", 5}),
                         [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(LogboekTest, AnderServerVerstuurtDeOudeRegelsNiet)
{
    LogInfo(QStringLiteral("voor de oude server"));
    TNepServer nieuw;
    nieuw.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Schrijf"), TNepAntwoord::Leeg(204));
    sessie->StelServerIn(nieuw.BasisUrl(), QStringLiteral("andere"));
    EXPECT_TRUE(LogWachtrij().isEmpty());
    EXPECT_TRUE(LeesBestand(LogBestand()).contains("|INFO|voor de oude server\r\n"));

    LogInfo(QStringLiteral("voor de nieuwe"));
    sessie->ZetToken(QStringLiteral("tok"));
    ASSERT_TRUE(VerstuurLogBatch());
    ASSERT_EQ(nieuw.Aantal(), 1u);
    const QStringList regels = Regels(nieuw.Laatste());
    ASSERT_EQ(regels.size(), 1);
    EXPECT_TRUE(regels[0].endsWith(u"|INFO|voor de nieuwe"));
    EXPECT_EQ(nieuw.Laatste().Kop(QStringLiteral("X-Administratie")), QStringLiteral("andere"));
    EXPECT_EQ(server.Aantal(), 0u);
}

TEST_F(LogboekTest, ZelfdeServerHoudtDeWachtrij)
{
    LogInfo(QStringLiteral("blijft"));
    sessie->StelServerIn(sessie->ServerUrl(), sessie->Administratie());
    EXPECT_EQ(LogWachtrij().size(), 1);
}

TEST_F(LogboekTest, StoppenTijdensEenZending)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Schrijf"), [] {
        TNepAntwoord a = TNepAntwoord::Leeg(204);
        a.VertragingMs = 300;
        return a;
    }());
    LogInfo(QStringLiteral("onderweg"));
    sessie->ZetToken(QStringLiteral("tok"));
    WekLogVerzender();
    ASSERT_TRUE(WachtOp([this] { return server.Aantal() >= 1; }));
    StopLogboek(); // waits for the shipment, then saves what is left
    EXPECT_FALSE(QFile::exists(LogWachtrijBestand()));
    StartLogboek({});
    EXPECT_TRUE(LogWachtrij().isEmpty());
}

// ---- log tails and the support upload ----

TEST_F(LogboekTest, LogStaart)
{
    const QString pad = thuis.path() + QStringLiteral("/staart.txt");
    EXPECT_EQ(LeesLogStaart(pad, 10), QString());
    SchrijfBestand(pad, "abc\xC3\xA9xyz"); // "é" is two bytes
    EXPECT_EQ(LeesLogStaart(pad, 100), QStringLiteral("abcéxyz"));
    EXPECT_EQ(LeesLogStaart(pad, 3), QStringLiteral("xyz"));
    EXPECT_EQ(LeesLogStaart(pad, 4), QString(QChar(0xFFFD)) + QStringLiteral("xyz"));
}

TEST_F(LogboekTest, SupportZonderLogin)
{
    LogInfo(QStringLiteral("x"));
    QString code = QStringLiteral("oud"), fout;
    EXPECT_FALSE(StuurLogboekNaarSupport(QStringLiteral("help"), code, fout));
    EXPECT_EQ(fout, QStringLiteral("Log eerst in; daarna kunt u het logboek versturen."));
    EXPECT_TRUE(code.isEmpty());
    EXPECT_EQ(server.Aantal(), 0u);
}

TEST_F(LogboekTest, SupportUpload)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Support"),
                    TNepAntwoord::Waarde("\"SUP-4711\""));
    SchrijfBestand(VorigLogBestand(), "VORIG-LOGBOEK\r\n");
    LogInfo(QStringLiteral("in de wachtrij"));
    sessie->ZetToken(QStringLiteral("tok"));
    const QString omschrijving = QString(1200, u'o');
    QString code, fout;
    ASSERT_TRUE(StuurLogboekNaarSupport(omschrijving, code, fout)) << fout.toStdString();
    EXPECT_EQ(code, QStringLiteral("SUP-4711"));
    EXPECT_TRUE(fout.isEmpty());

    // The queue went out first.
    const auto verzoeken = server.Verzoeken();
    ASSERT_GE(verzoeken.size(), 2u);
    EXPECT_EQ(verzoeken.front().Pad, QStringLiteral("/tolmaren/clientlog/Schrijf"));
    EXPECT_TRUE(Regels(verzoeken.front()).join(u'\n').contains(u"in de wachtrij"));
    const auto support = Naar(QStringLiteral("clientlog/Support"));
    ASSERT_EQ(support.size(), 1u);
    const TOpgenomenVerzoek& v = support[0];
    EXPECT_EQ(v.Kop(QStringLiteral("Authorization")), QStringLiteral("Bearer tok"));
    EXPECT_EQ(v.Kop(QStringLiteral("X-Device-Id")), sessie->ApparaatId());
    EXPECT_EQ(v.Json().value(u"Omschrijving").toString(), QString(1000, u'o'));

    const QString inhoud = v.Json().value(u"Inhoud").toString();
    const QStringList regels = inhoud.split(QStringLiteral("\r\n"));
    ASSERT_GE(regels.size(), 8);
    EXPECT_EQ(regels[0], QStringLiteral("App           : Desktop (Windows)"));
    EXPECT_EQ(regels[1], QStringLiteral("Apparaat      : ") + BalieNaam() + QStringLiteral(" (") +
                             sessie->ApparaatId().left(8) + u')');
    EXPECT_THAT(regels[2].toStdString(), StartsWith("Systeem       : "));
    EXPECT_EQ(regels[3], QStringLiteral("Gebruiker     : Ans de Vries (admin)"));
    EXPECT_EQ(regels[4], QStringLiteral("Server        : ") + server.BasisUrl());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Tijd op app   : \d\d-\d\d-\d{4} \d\d:\d\d:\d\d$)"))
                    .match(regels[5])
                    .hasMatch())
        << regels[5].toStdString();
    EXPECT_EQ(regels[6], QString(70, u'-'));
    EXPECT_EQ(regels[7], QStringLiteral("VORIG-LOGBOEK"));
    EXPECT_TRUE(inhoud.contains(QStringLiteral("|INFO|Logboek naar support: ") + QString(1200, u'o')));
    // The whole id is this device's credential: it is not in the content.
    EXPECT_FALSE(inhoud.contains(sessie->ApparaatId()));
    EXPECT_TRUE(LeesBestand(LogBestand()).contains("|INFO|Logboek verstuurd, supportcode SUP-4711\r\n"));
}

struct TSupportGeval {
    const char* Naam;
    int Status;
    QByteArray Antwoord;
    bool Gelukt;
    const char16_t* Code;
    const char16_t* Fout;
};

class LogSupport : public LogboekTest, public ::testing::WithParamInterface<TSupportGeval> {};

TEST_P(LogSupport, Antwoorden)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Support"),
                    TNepAntwoord::Json(GetParam().Status, GetParam().Antwoord));
    sessie->ZetToken(QStringLiteral("tok"));
    QString code, fout;
    EXPECT_EQ(StuurLogboekNaarSupport(QStringLiteral("x"), code, fout), GetParam().Gelukt);
    EXPECT_EQ(code, QString::fromUtf16(GetParam().Code));
    EXPECT_EQ(fout, QString::fromUtf16(GetParam().Fout));
    if (!GetParam().Gelukt) {
        EXPECT_TRUE(LeesBestand(LogBestand()).contains(GetParam().Antwoord.left(40)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Logboek, LogSupport,
    ::testing::Values(TSupportGeval{"zonderValue", 200, "{}", true, u"(onbekend)", u""},
                      TSupportGeval{"geenJson", 200, "SUP", true, u"(onbekend)", u""},
                      TSupportGeval{"getal", 200, "{\"value\":42}", true, u"42", u""},
                      // What the user reads: the status and the start of the answer as
                      // text; the answer itself goes to the log as well.
                      TSupportGeval{"serverfout", 500, QByteArray(400, 'k'), false, u"",
                                    u"De server gaf een fout (500): "
                                    u"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"
                                    u"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"
                                    u"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"},
                      TSupportGeval{"htmlpagina", 502,
                                    "<html><head><style>h1{color:red}</style><script>var a=\"<b>\";</script></head>"
                                    "<body><!-- proxy --><h1>502 Bad\r\n  Gateway</h1><p>nginx &amp; co&#39;s</p></body></html>",
                                    false, u"", u"De server gaf een fout (502): 502 Bad Gateway nginx & co's"},
                      TSupportGeval{"serverbericht", 400,
                                    R"({"error":{"code":"TeGroot","message":"Het logboek is te groot."}})", false,
                                    u"",
                                    uR"(De server gaf een fout (400): {"error":{"code":"TeGroot","message":"Het logboek is te groot."}})"}),
    [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(LogboekTest, SupportZonderVerbinding)
{
    sessie->StelServerIn(QStringLiteral("http://127.0.0.1:1/tolmaren"), QStringLiteral("praktijk9"));
    sessie->ZetToken(QStringLiteral("tok"));
    QString code, fout;
    EXPECT_FALSE(StuurLogboekNaarSupport(QStringLiteral("x"), code, fout));
    EXPECT_EQ(fout, QStringLiteral("Geen verbinding met de server: de server is niet bereikbaar"));
    // the transport's own text is for the log
    EXPECT_TRUE(LeesBestand(LogBestand()).contains("|WAARSCHUWING|Verbinding mislukt (curl 7): "));
}

// ---- the live-logger switch ----

struct TLiveGeval {
    const char* Naam;
    std::vector<const char*> Argumenten;
    const char* Omgeving; // nullptr: not set
    bool Aan;
};

class LogLive : public ::testing::TestWithParam<TLiveGeval> {};

TEST_P(LogLive, Schakelaar)
{
    const QByteArray vorig = qgetenv("TOLMAREN_CODESITE");
    if (GetParam().Omgeving)
        qputenv("TOLMAREN_CODESITE", GetParam().Omgeving);
    else
        qunsetenv("TOLMAREN_CODESITE");
    QStringList argumenten{QStringLiteral("/opt/kravelin/codesite")};
    for (const char* a : GetParam().Argumenten)
        argumenten << QString::fromUtf8(a);
    EXPECT_EQ(LiveLoggerGevraagd(argumenten), GetParam().Aan);
    if (vorig.isNull())
        qunsetenv("TOLMAREN_CODESITE");
    else
        qputenv("TOLMAREN_CODESITE", vorig);
}

INSTANTIATE_TEST_SUITE_P(
    Logboek, LogLive,
    ::testing::Values(TLiveGeval{"niets", {}, nullptr, false},
                      TLiveGeval{"slashHoofdletters", {"x", "/CODESITE"}, nullptr, true},
                      TLiveGeval{"streepje", {"-codesite"}, nullptr, true},
                      TLiveGeval{"tweeStreepjes", {"--codesite"}, nullptr, false},
                      TLiveGeval{"zonderTeken", {"codesite"}, nullptr, false},
                      TLiveGeval{"omgevingEen", {}, "1", true},
                      TLiveGeval{"omgevingTrue", {}, "true", false}),
    [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(LogboekTest, LiveLoggerSchrijftNaarStandaardFout)
{
    StopLogboek();
    StartLogboek({QStringLiteral("kravelin"), QStringLiteral("/codesite")});
    const QString pad = thuis.path() + QStringLiteral("/stderr.txt");
    std::fflush(stderr);
    const int bewaard = ::dup(2);
    FILE* f = std::fopen(QFile::encodeName(pad).constData(), "w");
    ASSERT_NE(f, nullptr);
    ::dup2(::fileno(f), 2);
    LogWaarschuwing(QStringLiteral("live a|b"));
    std::fflush(stderr);
    ::dup2(bewaard, 2);
    ::close(bewaard);
    std::fclose(f);
    const QByteArray uit = LeesBestand(pad);
    EXPECT_TRUE(uit.endsWith("|WAARSCHUWING|live a/b\n")) << uit.toStdString();
    EXPECT_TRUE(RegelVorm.match(QString::fromUtf8(uit).trimmed()).hasMatch());
    StopLogboek();
    StartLogboek({});
}
