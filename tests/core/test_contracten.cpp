// The service contracts against the fake server, through the real transport:
// one table row per declared method (route, verb, parameter names, reading
// the answer), the answer rules on real contracts, records with child lists
// and the session's service getters.

#include "ContractTabel.h"
#include "NepServer.h"
#include "uClientSession.h"
#include "uFout.h"
#include "uLogboek.h"
#include "uServiceInterfaces.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::StartsWith;

// ---- the table ----

void PrintTo(const TContractGeval& g, std::ostream* os)
{
    *os << QString::fromUtf16(g.Route).toStdString() << '/' << QString::fromUtf16(g.Methode).toStdString();
}

std::string ContractNaam(const ::testing::TestParamInfo<TContractGeval>& info)
{
    QString naam = QString::fromUtf16(info.param.Route) + u'_' + QString::fromUtf16(info.param.Methode);
    for (QChar& c : naam)
        if (!c.isLetterOrNumber())
            c = u'_';
    return naam.toStdString();
}

QByteArray Lijst(const char* item)
{
    return QByteArray("{\"value\":[") + item + "]}";
}

QByteArray Waarde(const char* json)
{
    return QByteArray("{\"value\":") + json + '}';
}

QStringList LedenInVolgorde(const QByteArray& json)
{
    QStringList uit;
    int diepte = 0;
    bool inTekst = false;
    QByteArray tekst;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (inTekst) {
            if (c == '\\') {
                tekst += c;
                if (++i < json.size())
                    tekst += json.at(i);
            } else if (c == '"') {
                inTekst = false;
                qsizetype j = i + 1;
                while (j < json.size() && json.at(j) == ' ')
                    ++j;
                if (diepte == 1 && j < json.size() && json.at(j) == ':')
                    uit << QString::fromUtf8(tekst);
            } else {
                tekst += c;
            }
        } else if (c == '"') {
            inTekst = true;
            tekst.clear();
        } else if (c == '{' || c == '[') {
            ++diepte;
        } else if (c == '}' || c == ']') {
            --diepte;
        }
    }
    return uit;
}

QString Controleer(const QString& r) { return r == u"tekst" ? QString() : QStringLiteral("tekst: ") + r; }
QString Controleer(bool r) { return r ? QString() : QStringLiteral("false"); }
QString Controleer(int r) { return r == 7 ? QString() : QString::number(r); }
QString Controleer(qint64 r) { return r == 5000000000 ? QString() : QString::number(r); }
QString Controleer(double r) { return r == 2.5 ? QString() : QString::number(r); }
QString Controleer(const Currency& r)
{
    return r == Currency::VanEenheden(199500) ? QString() : r.NaarTekst();
}

TEST_P(Contract, RouteVerbParametersEnAntwoord)
{
    const TContractGeval& g = GetParam();
    TNepServer server;
    TXDataClient client;
    client.ZetBasisAdres(server.BasisUrl());
    const QString verb = QString::fromUtf16(g.Verb);
    const QString pad = QString::fromUtf16(g.Route) + u'/' + QString::fromUtf16(g.Methode);
    server.Antwoord(verb, pad, g.Antwoord.isEmpty() ? TNepAntwoord::Leeg(204) : TNepAntwoord::Json(200, g.Antwoord));

    try {
        EXPECT_EQ(g.Roep(client).toStdString(), "");
    } catch (const EKvlFout& e) {
        ADD_FAILURE() << e.Bericht().toStdString();
    }

    ASSERT_EQ(server.Aantal(), 1u);
    const TOpgenomenVerzoek v = server.Laatste();
    EXPECT_EQ(v.Methode.toStdString(), verb.toStdString());
    EXPECT_EQ(v.Pad.toStdString(), (TNepServer::Prefix() + u'/' + pad).toStdString());
    QStringList verwacht;
    for (const char16_t* p : g.Parameters)
        verwacht << QString::fromUtf16(p);
    QStringList namen;
    if (verb == u"GET") {
        for (const auto& [naam, waarde] : v.Query)
            namen << naam;
        EXPECT_TRUE(v.Inhoud.isEmpty());
    } else {
        namen = LedenInVolgorde(v.Inhoud);
        EXPECT_TRUE(v.RuweQuery.isEmpty());
    }
    EXPECT_EQ(namen.join(u',').toStdString(), verwacht.join(u',').toStdString());
}

// Every GET method refused by the server: of the address in the failure the
// log keeps the route and the ids, numbers, dates and switches; each text
// parameter (the sample "tekst") is masked. POST methods send their
// parameters in the body, never in an address.
TEST_P(Contract, GeweigerdeAanroepLaatGeenTekstInHetLog)
{
    const TContractGeval& g = GetParam();
    if (QStringView(g.Verb) != u"GET")
        return;
    TNepServer server;
    TXDataClient client;
    client.ZetBasisAdres(server.BasisUrl());
    const QString pad = QString::fromUtf16(g.Route) + u'/' + QString::fromUtf16(g.Methode);
    server.Antwoord(QStringLiteral("GET"), pad, TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Kapot")));
    QString fout;
    try {
        g.Roep(client);
    } catch (const std::exception& e) {
        fout = MaskeerAdressen(FoutTekst(e));
    }
    ASSERT_EQ(server.Aantal(), 1u);
    const TOpgenomenVerzoek v = server.Laatste();
    QStringList paren;
    for (const QString& paar : v.RuweQuery.split(u'&', Qt::SkipEmptyParts)) {
        const QString naam = paar.section(u'=', 0, 0);
        const QString waarde = QUrl::fromPercentEncoding(paar.section(u'=', 1).toUtf8());
        paren << naam + u'=' + (waarde == u"tekst" ? QStringLiteral("***") : paar.section(u'=', 1));
    }
    const QString verwacht = QStringLiteral("\r\nUri: ") + server.BasisUrl() + u'/' + pad +
                             (paren.isEmpty() ? QString() : u'?' + paren.join(u'&')) + QStringLiteral("\r\n");
    EXPECT_THAT(fout.toStdString(), ::testing::HasSubstr(verwacht.toStdString()));
}

namespace {

// Answers with every member filled.
constexpr const char* JVoorwaardenStatus =
    R"({"Nodig":true,"MagAkkoord":true,"Versie":"tekst","Uitleg":"tekst","AvTitel":"tekst",)"
    R"("AvVersie":"tekst","AvTekst":"tekst","VwoTitel":"tekst","VwoVersie":"tekst",)"
    R"("VwoTekst":"tekst","LaatsteAkkoord":"tekst"})";

constexpr const char* JLoginResult =
    R"({"Token":"tekst","VolledigeNaam":"tekst","Rol":"tekst","MedewerkerId":7,)"
    R"("MedewerkerNaam":"tekst","MfaStap":"tekst","MfaTicket":"tekst","MfaMethode":"tekst",)"
    R"("MfaMelding":"tekst","VoorwaardenNodig":true})";

constexpr const char* JGebruikerInfo =
    R"({"Id":7,"Gebruikersnaam":"tekst","VolledigeNaam":"tekst","Rol":"tekst","MedewerkerId":7,)"
    R"("MedewerkerNaam":"tekst","Actief":true,"MfaMethode":"tekst","Email":"tekst"})";

constexpr const char* JMfaInstelInfo =
    R"({"Methode":"tekst","Geheim":"tekst","OtpUri":"tekst","Melding":"tekst"})";

constexpr const char* JAccountVerwijderInfo =
    R"({"Soort":"tekst","Uitleg":"tekst"})";

constexpr const char* JStartPraktijk =
    R"({"Code":"tekst","Naam":"tekst","Gebruikersnaam":"tekst"})";

constexpr const char* JStartResultaat =
    R"({"AdministratieCode":"tekst","PraktijkNaam":"tekst","Gebruikersnaam":"tekst",)"
    R"("Melding":"tekst"})";

constexpr const char* JBeheerServerInfo =
    R"({"Versie":"tekst","VersieTekst":"tekst","Gestart":"2026-03-06T09:30:00","Platform":"tekst",)"
    R"("Programma":"tekst","VorigeVersie":true,"SchijfTotaalMB":5000000000,)"
    R"("SchijfVrijMB":5000000000,"WebMap":"tekst","BackupMap":"tekst","UpdatesToegestaan":true,)"
    R"("BackupVersleuteld":true,"DatabaseVersie":"tekst","AantalAdministraties":7,)"
    R"("DatabaseMap":"tekst","DatabaseGrootteMB":5000000000,"DatabaseSchijfTotaalMB":5000000000,)"
    R"("DatabaseSchijfVrijMB":5000000000,"BackupSchijfTotaalMB":5000000000,)"
    R"("BackupSchijfVrijMB":5000000000})";

const std::vector<TContractGeval> Gevallen = {
    // IVoorwaardenService
    {u"voorwaarden", u"Status", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IVoorwaardenService>().Status());
     },
     QByteArray(JVoorwaardenStatus)},
    {u"voorwaarden", u"Akkoord", u"POST", {u"Versie", u"Naam", u"Functie"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IVoorwaardenService>().Akkoord(P<QString>(), P<QString>(), P<QString>()));
     },
     Waarde("\"tekst\"")},
    // IAuthService
    {u"auth", u"Login", u"POST", {u"Gebruikersnaam", u"Wachtwoord"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAuthService>().Login(P<QString>(), P<QString>()));
     },
     QByteArray(JLoginResult)},
    {u"auth", u"WijzigWachtwoord", u"POST", {u"HuidigWachtwoord", u"NieuwWachtwoord"},
     [](TXDataClient& c) {
         c.Service<IAuthService>().WijzigWachtwoord(P<QString>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"auth", u"MaakGebruiker", u"POST", {u"Gebruikersnaam", u"Wachtwoord", u"VolledigeNaam", u"Rol",
      u"MedewerkerId"},
     [](TXDataClient& c) {
         c.Service<IAuthService>().MaakGebruiker(P<QString>(), P<QString>(), P<QString>(), P<QString>(), P<int>());
         return QString();
     },
     QByteArray()},
    {u"auth", u"Gebruikers", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAuthService>().Gebruikers());
     },
     Lijst(JGebruikerInfo)},
    {u"auth", u"WijzigGebruiker", u"POST", {u"Id", u"VolledigeNaam", u"Rol", u"MedewerkerId", u"Actief"},
     [](TXDataClient& c) {
         c.Service<IAuthService>().WijzigGebruiker(P<int>(), P<QString>(), P<QString>(), P<int>(), P<bool>());
         return QString();
     },
     QByteArray()},
    {u"auth", u"ResetWachtwoord", u"POST", {u"Id", u"NieuwWachtwoord"},
     [](TXDataClient& c) {
         c.Service<IAuthService>().ResetWachtwoord(P<int>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"auth", u"ZetGebruikerEmail", u"POST", {u"Id", u"Email"},
     [](TXDataClient& c) {
         c.Service<IAuthService>().ZetGebruikerEmail(P<int>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"auth", u"LoginMfa", u"POST", {u"Ticket", u"Code", u"Onthouden"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAuthService>().LoginMfa(P<QString>(), P<QString>(), P<bool>()));
     },
     QByteArray(JLoginResult)},
    {u"auth", u"LoginMfaInstellen", u"POST", {u"Ticket", u"Methode", u"Email"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAuthService>().LoginMfaInstellen(P<QString>(), P<QString>(), P<QString>()));
     },
     QByteArray(JMfaInstelInfo)},
    {u"auth", u"LoginMfaOpnieuw", u"POST", {u"Ticket"},
     [](TXDataClient& c) {
         c.Service<IAuthService>().LoginMfaOpnieuw(P<QString>());
         return QString();
     },
     QByteArray()},
    {u"auth", u"LoginMfaToestel", u"POST", {u"Ticket"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAuthService>().LoginMfaToestel(P<QString>()));
     },
     QByteArray(JMfaInstelInfo)},
    {u"auth", u"LoginMfaToestelSleutel", u"POST", {u"Ticket", u"MailCode"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAuthService>().LoginMfaToestelSleutel(P<QString>(), P<QString>()));
     },
     QByteArray(JMfaInstelInfo)},
    {u"auth", u"ResetMfa", u"POST", {u"Id"},
     [](TXDataClient& c) {
         c.Service<IAuthService>().ResetMfa(P<int>());
         return QString();
     },
     QByteArray()},
    {u"auth", u"VergeetMijnApparaten", u"POST", {},
     [](TXDataClient& c) {
         c.Service<IAuthService>().VergeetMijnApparaten();
         return QString();
     },
     QByteArray()},
    {u"auth", u"ServerVersie", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAuthService>().ServerVersie());
     },
     Waarde("\"tekst\"")},
    {u"auth", u"VerwijderAccountInfo", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAuthService>().VerwijderAccountInfo());
     },
     QByteArray(JAccountVerwijderInfo)},
    {u"auth", u"VerwijderAccount", u"POST", {u"Wachtwoord"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAuthService>().VerwijderAccount(P<QString>()));
     },
     QByteArray(JAccountVerwijderInfo)},
    // IStartService
    {u"start", u"AanmeldenMogelijk", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IStartService>().AanmeldenMogelijk());
     },
     Waarde("true")},
    {u"start", u"VraagCode", u"POST", {u"Email", u"Doel"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IStartService>().VraagCode(P<QString>(), P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"start", u"Koppel", u"POST", {u"Email", u"Code"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IStartService>().Koppel(P<QString>(), P<QString>()));
     },
     Lijst(JStartPraktijk)},
    {u"start", u"NieuwePraktijk", u"POST", {u"Email", u"Code", u"PraktijkNaam", u"VolledigeNaam", u"Wachtwoord"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IStartService>().NieuwePraktijk(P<QString>(), P<QString>(), P<QString>(),
                                                                     P<QString>(), P<QString>()));
     },
     QByteArray(JStartResultaat)},
    {u"start", u"NieuwePraktijk2", u"POST", {u"Email", u"Code", u"PraktijkNaam", u"VolledigeNaam", u"Wachtwoord",
      u"AgentCode"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IStartService>().NieuwePraktijk2(P<QString>(), P<QString>(), P<QString>(),
                                                                      P<QString>(), P<QString>(), P<QString>()));
     },
     QByteArray(JStartResultaat)},
    {u"start", u"KortingscodeGeldig", u"GET", {u"Code"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IStartService>().KortingscodeGeldig(P<QString>()));
     },
     Waarde("true")},
    {u"start", u"Prijzen", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IStartService>().Prijzen());
     },
     Waarde("\"tekst\"")},
    // IClientLogService
    {u"clientlog", u"Schrijf", u"POST", {u"Regels"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IClientLogService>().Schrijf(P<QString>()));
     },
     Waarde("7")},
    {u"clientlog", u"Support", u"POST", {u"Omschrijving", u"Inhoud"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IClientLogService>().Support(P<QString>(), P<QString>()));
     },
     Waarde("\"tekst\"")},
    // IBeheerService
    {u"beheer", u"Info", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IBeheerService>().Info());
     },
     QByteArray(JBeheerServerInfo)},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Start, Contract, ::testing::ValuesIn(Gevallen), ContractNaam);

// ---- the answer rules on real contracts ----

namespace {

struct TRegelGeval {
    const char* Naam;
    const char16_t* Verb;
    const char16_t* Pad;
    TNepAntwoord Antwoord;
    // What the call gave, in words.
    std::function<QString(TXDataClient&)> Roep;
    const char* Verwacht; // nullptr: the call fails
};

QString Aantal(size_t n)
{
    return QString::number(n) + QStringLiteral(" items");
}

QString PeriodeAgenda(TXDataClient& c)
{
    return Aantal(c.Service<IAgendaService>()
                      .PeriodeAgenda(QDateTime(QDate(2026, 3, 2), QTime()), QDateTime(QDate(2026, 3, 9), QTime()), 0)
                      .size());
}

QString OpenBedrag(TXDataClient& c)
{
    return c.Service<IFactuurService>().OpenBedrag(12).NaarTekst();
}

QString Pakbon(TXDataClient& c)
{
    const auto p = c.Service<IVoorraadService>().Pakbon(12);
    return p ? QStringLiteral("pakbon ") + QString::number(p->Id) : QStringLiteral("geen");
}

QString VerwijderPakbon(TXDataClient& c)
{
    c.Service<IVoorraadService>().VerwijderPakbon(12);
    return QStringLiteral("klaar");
}

TNepAntwoord NietGevonden()
{
    return TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("Niet gevonden"));
}

void PrintTo(const TRegelGeval& g, std::ostream* os) { *os << g.Naam; }

class AntwoordRegel : public ::testing::TestWithParam<TRegelGeval> {};

} // namespace

TEST_P(AntwoordRegel, VolgensSoortResultaat)
{
    const TRegelGeval& g = GetParam();
    TNepServer server;
    TXDataClient client;
    client.ZetBasisAdres(server.BasisUrl());
    server.Antwoord(QString::fromUtf16(g.Verb), QString::fromUtf16(g.Pad), g.Antwoord);
    if (g.Verwacht) {
        EXPECT_EQ(g.Roep(client).toStdString(), g.Verwacht);
        return;
    }
    try {
        const QString uitkomst = g.Roep(client);
        ADD_FAILURE() << "geen fout maar " << uitkomst.toStdString();
    } catch (const EXDataClientFout& e) {
        EXPECT_EQ(e.Status(), g.Antwoord.Status);
        EXPECT_THAT(e.Bericht().toStdString(), StartsWith("XData server request error.\r\nUri: "));
        EXPECT_THAT(e.Bericht().toStdString(),
                    ::testing::HasSubstr("Status code: " + std::to_string(g.Antwoord.Status)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contracten, AntwoordRegel,
    ::testing::Values(
        TRegelGeval{"lijst", u"GET", u"agenda/PeriodeAgenda", TNepAntwoord::Json(200, Lijst(R"({"AfspraakId":1})")),
                    PeriodeAgenda, "1 items"},
        TRegelGeval{"lijstLeeg", u"GET", u"agenda/PeriodeAgenda", TNepAntwoord::Waarde("[]"), PeriodeAgenda,
                    "0 items"},
        TRegelGeval{"lijst204", u"GET", u"agenda/PeriodeAgenda", TNepAntwoord::Leeg(204), PeriodeAgenda, "0 items"},
        TRegelGeval{"lijst404", u"GET", u"agenda/PeriodeAgenda", NietGevonden(), PeriodeAgenda, nullptr},
        TRegelGeval{"scalair", u"GET", u"facturen-svc/OpenBedrag", TNepAntwoord::Waarde("12.5"), OpenBedrag,
                    "12.5"},
        TRegelGeval{"scalair204", u"GET", u"facturen-svc/OpenBedrag", TNepAntwoord::Leeg(204), OpenBedrag, "0"},
        TRegelGeval{"scalair404", u"GET", u"facturen-svc/OpenBedrag", NietGevonden(), OpenBedrag, nullptr},
        TRegelGeval{"object", u"GET", u"voorraad/Pakbon", TNepAntwoord::Json(200, R"({"Id":12})"), Pakbon,
                    "pakbon 12"},
        TRegelGeval{"object204", u"GET", u"voorraad/Pakbon", TNepAntwoord::Leeg(204), Pakbon, "geen"},
        TRegelGeval{"object404", u"GET", u"voorraad/Pakbon", NietGevonden(), Pakbon, "geen"},
        TRegelGeval{"object500", u"GET", u"voorraad/Pakbon",
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Mislukt")), Pakbon, nullptr},
        TRegelGeval{"zonder", u"POST", u"voorraad/VerwijderPakbon", TNepAntwoord::Leeg(204), VerwijderPakbon,
                    "klaar"},
        TRegelGeval{"zonder200", u"POST", u"voorraad/VerwijderPakbon", TNepAntwoord::Json(200, "{}"),
                    VerwijderPakbon, "klaar"},
        TRegelGeval{"zonder404", u"POST", u"voorraad/VerwijderPakbon", NietGevonden(), VerwijderPakbon, nullptr}),
    [](const auto& info) { return std::string(info.param.Naam); });

// A 200 answer that lacks the result says nothing: it is unreadable, never
// a zero. Only a text or a list may be null (none).
TEST(AntwoordZonderWaarde, IsOnleesbaarBehalveEenLegeTekstOfLijst)
{
    const auto aanmelden = [](TXDataClient& c) {
        return c.Service<IStartService>().AanmeldenMogelijk() ? QStringLiteral("ja") : QStringLiteral("nee");
    };
    const auto reeks = [](TXDataClient& c) { return QString::number(c.Service<IAgendaService>().AnnuleerReeks(4, true)); };
    const auto versie = [](TXDataClient& c) { return u'[' + c.Service<IAuthService>().ServerVersie() + u']'; };
    struct TGeval {
        const char* Naam;
        const char16_t* Verb;
        const char16_t* Pad;
        QByteArray Antwoord;
        std::function<QString(TXDataClient&)> Roep;
        const char* Verwacht; // the result in words, or the failure's message
    };
    const TGeval gevallen[] = {
        {"bedrag leeg", u"GET", u"facturen-svc/OpenBedrag", "{}", OpenBedrag,
         "Onleesbaar antwoord van de server: OpenBedrag {} is geen resultaat."},
        {"bedrag hoofdletter", u"GET", u"facturen-svc/OpenBedrag", R"({"Value":12.5})", OpenBedrag,
         R"(Onleesbaar antwoord van de server: OpenBedrag {"Value":12.5} is geen resultaat.)"},
        {"bedrag null", u"GET", u"facturen-svc/OpenBedrag", R"({"value":null})", OpenBedrag,
         R"(Onleesbaar antwoord van de server: OpenBedrag {"value":null} is geen resultaat.)"},
        {"bedrag", u"GET", u"facturen-svc/OpenBedrag", R"({"value":12.5,"x":1})", OpenBedrag, "12.5"},
        {"ja/nee leeg", u"GET", u"start/AanmeldenMogelijk", "{}", aanmelden,
         "Onleesbaar antwoord van de server: AanmeldenMogelijk {} is geen resultaat."},
        {"ja/nee null", u"GET", u"start/AanmeldenMogelijk", R"({"value":null})", aanmelden,
         R"(Onleesbaar antwoord van de server: AanmeldenMogelijk {"value":null} is geen resultaat.)"},
        {"getal leeg", u"POST", u"agenda/AnnuleerReeks", "{}", reeks,
         "Onleesbaar antwoord van de server: AnnuleerReeks {} is geen resultaat."},
        {"tekst leeg", u"GET", u"auth/ServerVersie", "{}", versie,
         "Onleesbaar antwoord van de server: ServerVersie {} is geen resultaat."},
        {"tekst null", u"GET", u"auth/ServerVersie", R"({"value":null})", versie, "[]"},
        {"lijst leeg", u"GET", u"agenda/PeriodeAgenda", "{}", PeriodeAgenda,
         "Onleesbaar antwoord van de server: PeriodeAgenda {} is geen resultaat."},
        {"lijst null", u"GET", u"agenda/PeriodeAgenda", R"({"value":null})", PeriodeAgenda, "0 items"},
    };
    TNepServer server;
    TXDataClient client;
    client.ZetBasisAdres(server.BasisUrl());
    for (const TGeval& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        server.Antwoord(QString::fromUtf16(g.Verb), QString::fromUtf16(g.Pad), TNepAntwoord::Json(200, g.Antwoord));
        QString uitkomst;
        try {
            uitkomst = g.Roep(client);
        } catch (const EKvlFout& e) {
            uitkomst = e.Bericht();
        }
        EXPECT_EQ(uitkomst.toStdString(), g.Verwacht);
    }
}

// ---- records with child lists ----

namespace {

class ContractRecord : public ::testing::Test {
protected:
    void SetUp() override { client.ZetBasisAdres(server.BasisUrl()); }

    TNepServer server;
    TXDataClient client;
};

TPakbonRegelInfo Regel(int volgorde, const char* naam, int aantal, qint64 eenheden)
{
    TPakbonRegelInfo r;
    r.Volgorde = volgorde;
    r.ProductId = 40 + volgorde;
    r.ProductNaam = QString::fromUtf8(naam);
    r.Aantal = aantal;
    r.Inkoopprijs = Currency::VanEenheden(eenheden);
    return r;
}

} // namespace

TEST_F(ContractRecord, PakbonZonderRegelsStuurtLegeRegels)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("voorraad/SlaPakbonOp"), TNepAntwoord::Waarde("31"));
    TPakbonInfo p;
    p.LeverancierId = 5;
    p.Pakbonnummer = QStringLiteral("PB-1");
    p.Datum = QDateTime(QDate(2026, 3, 6), QTime(0, 0));
    EXPECT_EQ(client.Service<IVoorraadService>().SlaPakbonOp(p), 31);

    const QByteArray inhoud = server.Laatste().Inhoud;
    // The slip itself is the body, not wrapped under "Pakbon".
    EXPECT_THAT(inhoud.toStdString(), StartsWith("{\"Id\":0,\"LeverancierId\":5,"));
    EXPECT_TRUE(inhoud.endsWith(",\"Regels\":[]}")) << inhoud.toStdString();
    const QJsonObject o = server.Laatste().Json();
    EXPECT_TRUE(o.value(u"Regels").isArray());
    EXPECT_EQ(o.value(u"Pakbonnummer").toString(), QStringLiteral("PB-1"));
}

TEST_F(ContractRecord, PakbonMetRegelsHeenEnTerug)
{
    TPakbonInfo p;
    p.Id = 12;
    p.Notitie = QStringLiteral("Doos \"2\" beschadigd");
    p.Regels.push_back(Regel(1, "Nagelschaar", 2, 45000));
    p.Regels.push_back(Regel(2, "Cr\xC3\xA8me", 10, 19950));

    QByteArray verzonden;
    server.Route(QStringLiteral("POST"), QStringLiteral("voorraad/SlaPakbonOp"), [&](const TOpgenomenVerzoek& v) {
        verzonden = v.Inhoud;
        return TNepAntwoord::Waarde("12");
    });
    // The server gives back what it was sent.
    server.Route(QStringLiteral("GET"), QStringLiteral("voorraad/Pakbon"),
                 [&](const TOpgenomenVerzoek&) { return TNepAntwoord::Json(200, verzonden); });

    auto voorraad = client.Service<IVoorraadService>();
    EXPECT_EQ(voorraad.SlaPakbonOp(p), 12);
    const QJsonArray regels = QJsonDocument::fromJson(verzonden).object().value(u"Regels").toArray();
    ASSERT_EQ(regels.size(), 2);
    EXPECT_EQ(regels.at(1).toObject().value(u"ProductNaam").toString(), QStringLiteral("Cr\u00E8me"));
    EXPECT_EQ(regels.at(1).toObject().value(u"Inkoopprijs").toDouble(), 1.995);
    EXPECT_THAT(verzonden.toStdString(),
                ::testing::HasSubstr("\"Regels\":[{\"Id\":0,\"Volgorde\":1,\"ProductId\":41,\"ProductNaam\":"
                                     "\"Nagelschaar\",\"Omschrijving\":\"\",\"Artikelcode\":\"\",\"Aantal\":2,"
                                     "\"Inkoopprijs\":4.5},{\"Id\":0,\"Volgorde\":2,"));

    const auto terug = voorraad.Pakbon(12);
    ASSERT_TRUE(terug.has_value());
    ASSERT_EQ(terug->Regels.size(), 2u);
    EXPECT_EQ(terug->Regels[0].ProductNaam, QStringLiteral("Nagelschaar"));
    EXPECT_EQ(terug->Regels[1].Aantal, 10);
    EXPECT_EQ(terug->Regels[1].Inkoopprijs, Currency::VanEenheden(19950));
    EXPECT_EQ(terug->Notitie, p.Notitie);
    EXPECT_EQ(kvl::NaarJson(*terug), verzonden);
}

TEST_F(ContractRecord, FactuurRegelsAlsLijstInDeInhoud)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur2"), TNepAntwoord::Waarde("88"));
    TFactuurRegelInput behandeling;
    behandeling.Omschrijving = QStringLiteral("Medische voetzorg");
    behandeling.Aantal = 1;
    behandeling.Stuksprijs = Currency::VanEenheden(495000);
    behandeling.BehandelingTypeId = 4;
    TFactuurRegelInput vrij;
    vrij.Omschrijving = QStringLiteral("Vrije regel");
    vrij.Aantal = 2;
    vrij.Stuksprijs = Currency::VanEenheden(12500);
    vrij.BtwPercentage = 21;

    auto facturen = client.Service<IFactuurService>();
    EXPECT_EQ(facturen.MaakFactuur2(17, {behandeling, vrij}, QString(), QDateTime(QDate(2026, 3, 6), QTime()), 3), 88);
    const TOpgenomenVerzoek v = server.Laatste();
    EXPECT_EQ(LedenInVolgorde(v.Inhoud), (QStringList{QStringLiteral("KlantId"), QStringLiteral("Regels"),
                                                       QStringLiteral("Opmerking"), QStringLiteral("Datum"),
                                                       QStringLiteral("MedewerkerId")}));
    EXPECT_THAT(v.Inhoud.toStdString(),
                ::testing::HasSubstr("\"Regels\":[{\"Omschrijving\":\"Medische voetzorg\",\"Aantal\":1,"
                                     "\"Stuksprijs\":49.5,\"BtwPercentage\":0,\"ProductId\":0,"
                                     "\"BehandelingTypeId\":4,\"KortingBedrag\":0,\"KortingOmschrijving\":\"\"},"
                                     "{\"Omschrijving\":\"Vrije regel\",\"Aantal\":2,\"Stuksprijs\":1.25,"
                                     "\"BtwPercentage\":21,\"ProductId\":0,\"BehandelingTypeId\":0,"));
    EXPECT_THAT(v.Inhoud.toStdString(), ::testing::HasSubstr("\"Datum\":\"2026-03-06\""));

    facturen.MaakFactuur2(17, {}, QString(), QDateTime(QDate(2026, 3, 6), QTime()), 3);
    EXPECT_THAT(server.Laatste().Inhoud.toStdString(), ::testing::HasSubstr("\"Regels\":[],"));
}

TEST_F(ContractRecord, ReisdagenMetEnZonderStops)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"),
                    TNepAntwoord::Json(200, R"({"value":[)"
                                            R"({"Datum":"2026-03-06T00:00:00","TotaalKm":12.5,"Stops":[)"
                                            R"({"Volgorde":1,"Soort":"START","Km":0},)"
                                            R"({"Volgorde":2,"Soort":"AFSPRAAK","AfspraakId":7,"Km":12.5}]},)"
                                            R"({"Datum":"2026-03-07T00:00:00","Melding":"Geen huisbezoeken"},)"
                                            R"({"Datum":"2026-03-08T00:00:00","Stops":null}]})"));
    const auto dagen = client.Service<IReisService>().Reisdagen(QDateTime(QDate(2026, 3, 6), QTime()),
                                                                 QDateTime(QDate(2026, 3, 9), QTime()), 3);
    ASSERT_EQ(dagen.size(), 3u);
    ASSERT_EQ(dagen[0].Stops.size(), 2u);
    EXPECT_EQ(dagen[0].Stops[1].Soort, QStringLiteral("AFSPRAAK"));
    EXPECT_EQ(dagen[0].Stops[1].AfspraakId, 7);
    EXPECT_EQ(dagen[0].TotaalKm, 12.5);
    EXPECT_TRUE(dagen[1].Stops.empty());
    EXPECT_EQ(dagen[1].Melding, QStringLiteral("Geen huisbezoeken"));
    EXPECT_TRUE(dagen[2].Stops.empty());
    const TOpgenomenVerzoek v = server.Laatste();
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("VanDatum")), QStringLiteral("2026-03-06"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("TotDatum")), QStringLiteral("2026-03-09"));
}

// ---- the session's service getters ----

namespace {

struct TGetterGeval {
    const char* Getter;
    const char16_t* Verb;
    const char16_t* Pad;
    std::function<void(TClientSession&)> Roep;
};

void PrintTo(const TGetterGeval& g, std::ostream* os) { *os << g.Getter; }

class SessieGetter : public ::testing::TestWithParam<TGetterGeval> {};

} // namespace

TEST_P(SessieGetter, RoeptZijnContract)
{
    QTemporaryDir map;
    TNepServer server;
    {
        QFile f(map.path() + QStringLiteral("/tolmaren-client.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Server]\r\nOntwikkelUrl=" + server.BasisUrl().toUtf8() + "\r\nAdministratie=praktijk9\r\n");
    }
    TSessieOmgeving omgeving;
    omgeving.InstellingenBestand = map.path() + QStringLiteral("/tolmaren-client.ini");
    TClientSession sessie(omgeving);
    server.Antwoord(QString::fromUtf16(GetParam().Verb), QString::fromUtf16(GetParam().Pad), TNepAntwoord::Leeg(204));

    GetParam().Roep(sessie);

    ASSERT_EQ(server.Aantal(), 1u);
    const TOpgenomenVerzoek v = server.Laatste();
    EXPECT_EQ(v.Pad.toStdString(), (TNepServer::Prefix() + u'/' + QString::fromUtf16(GetParam().Pad)).toStdString());
    // Through the session's own client, so with the session's headers.
    EXPECT_EQ(v.Kop(QStringLiteral("X-Administratie")).toStdString(), "praktijk9");
}

INSTANTIATE_TEST_SUITE_P(
    Sessie, SessieGetter,
    ::testing::Values(
        TGetterGeval{"Auth", u"GET", u"auth/Gebruikers", [](TClientSession& s) { s.Auth().Gebruikers(); }},
        TGetterGeval{"Agenda", u"GET", u"agenda/Wachtlijst", [](TClientSession& s) { s.Agenda().Wachtlijst(); }},
        TGetterGeval{"Facturen", u"GET", u"facturen-svc/OpenBedrag",
                     [](TClientSession& s) { s.Facturen().OpenBedrag(1); }},
        TGetterGeval{"Rapporten", u"GET", u"rapporten/DebiteurenTotaal",
                     [](TClientSession& s) { s.Rapporten().DebiteurenTotaal(); }},
        TGetterGeval{"Dossier", u"GET", u"dossier/KlantHistorie",
                     [](TClientSession& s) { s.Dossier().KlantHistorie(1, QString()); }},
        TGetterGeval{"Declaratie", u"GET", u"declaratie/DeclaratieOverzicht",
                     [](TClientSession& s) { s.Declaratie().DeclaratieOverzicht(1, 2026); }},
        TGetterGeval{"Pin", u"GET", u"pin/Terminals", [](TClientSession& s) { s.Pin().Terminals(); }},
        TGetterGeval{"Rooster", u"POST", u"rooster/HerstelRooster",
                     [](TClientSession& s) { s.Rooster().HerstelRooster(1, QDateTime(QDate(2026, 3, 6), QTime())); }},
        TGetterGeval{"Ai", u"GET", u"ai/Beschikbaar", [](TClientSession& s) { s.Ai().Beschikbaar(); }},
        TGetterGeval{"Inkoop", u"GET", u"inkoop/HerkenningStatus",
                     [](TClientSession& s) { s.Inkoop().HerkenningStatus(); }},
        TGetterGeval{"Spraak", u"POST", u"spraak/Verwerp", [](TClientSession& s) { s.Spraak().Verwerp(1); }},
        TGetterGeval{"Grootboek", u"POST", u"grootboek/VerwijderPost",
                     [](TClientSession& s) { s.Grootboek().VerwijderPost(1); }},
        TGetterGeval{"Voorraad", u"GET", u"voorraad/Pakbon", [](TClientSession& s) { s.Voorraad().Pakbon(1); }},
        TGetterGeval{"Prijzen", u"GET", u"prijzen/Instellingen", [](TClientSession& s) { s.Prijzen().Instellingen(); }},
        TGetterGeval{"Bank", u"GET", u"bank/Status", [](TClientSession& s) { s.Bank().Status(); }},
        TGetterGeval{"Reizen", u"GET", u"reizen/ZoekAdres",
                     [](TClientSession& s) { s.Reizen().ZoekAdres(QString(), QString(), QString()); }},
        TGetterGeval{"RiabFormulieren", u"GET", u"riab-svc/Lijst",
                     [](TClientSession& s) { s.RiabFormulieren().Lijst(1); }},
        TGetterGeval{"Marketing", u"POST", u"marketing/NuVerwerken",
                     [](TClientSession& s) { s.Marketing().NuVerwerken(); }},
        TGetterGeval{"ZorgMail", u"GET", u"zorgmail/Status", [](TClientSession& s) { s.ZorgMail().Status(); }},
        TGetterGeval{"Voorwaarden", u"GET", u"voorwaarden/Status",
                     [](TClientSession& s) { s.Voorwaarden().Status(); }}),
    [](const auto& info) { return std::string(info.param.Getter); });
