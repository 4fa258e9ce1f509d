// The entity client and the contract engine against the fake server,
// through the real transport.

#include "NepServer.h"
#include "uGebruikersTekst.h"
#include "uHttp.h"
#include "uLogboek.h"
#include "uVerbindingsTekst.h"
#include "uXDataClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Doubles as the nested row type of TProef. The order of the fields here is the order in which
// they are written to JSON, and the name given is the key.
struct TRegel {
    KVL_VELDEN(TRegel,
        (Omschrijving, QString),
        (Aantal, double))
};

// One field of every kind the tests convert: whole number, text, money, a date that may be absent
// and a list of records. PostParameters-style checks compare the written body byte for byte, so a
// field that is added, renamed or moved changes what EnigObjectParameterIsDeInhoudZelf must
// expect. EntiteitSet is the path segment the entity operations use, as in Proef(5).
struct TProef {
    KVL_VELDEN(TProef,
        (Id, int),
        (Naam, QString),
        (Bedrag, Currency),
        (Datum, std::optional<QDate>),
        (Regels, std::vector<TRegel>))
    static constexpr const char16_t* EntiteitSet = u"Proef";
};

// An entity without an Id, whose key is a text. It lets the tests check quoting and encoding of a
// key in a URL, which a number never needs.
struct TSleutelProef {
    KVL_VELDEN(TSleutelProef,
        (Sleutel, QString),
        (Waarde, QString))
    static constexpr const char16_t* EntiteitSet = u"Instelling";
    // The pair that reads and writes the key of this type. They must name the same field, or the
    // key set after a Post would not be the one a later Get or Put asks for.
    static QString KvlSleutel(const TSleutelProef& e) { return e.Sleutel; }
    static void KvlZetSleutel(TSleutelProef& e, const QString& s) { e.Sleutel = s; }
};

// The contract under test, chosen so that the result kinds differ: an optional object, scalars, a
// list and void. They part ways on a 404 or an empty answer, where Status gives no value and
// Geldig throws. Parameter names matter too: they become the query names of a GET and the JSON
// keys of a POST, in the order declared.
class IProefService : public TServiceProxy {
public:
    // The text is the path segment in front of the operation's name, so Geldig is asked at
    // proef/Geldig. The answers the tests prepare use that same path and must change with it.
    KVL_CONTRACT(IProefService, "proef")
    KVL_GET(Status, std::optional<TProef>)
    KVL_GET(Geldig, bool)
    KVL_GET(Lijst, std::vector<TProef>, (Tekst, QString))
    KVL_GET(Tijd, QString, (Moment, QDateTime))
    KVL_GET(Waarden, int, (Tekst, QString), (Getal, double), (Aan, bool), (Nummer, int), (Bedrag, Currency),
            (Leeg, std::optional<int>))
    KVL_POST(Akkoord, QString, (Versie, QString), (Naam, QString), (Moment, QDateTime), (Bedrag, Currency))
    KVL_POST(Stuur, void, (Proef, TProef))
    KVL_POST(StuurMet, void, (Proef, TProef), (Extra, int))
    KVL_POST(Niets, void)
};

// googletest makes a new fixture for each test, so prepared answers, hooks and timeouts do not
// carry over to the next. The server is declared first and so outlives the client, because members
// are destroyed in reverse order.
class TransportTest : public ::testing::Test {
protected:
    void SetUp() override { client.ZetBasisAdres(server.BasisUrl()); }
    IProefService Proxy() { return client.Service<IProefService>(); }
    // The server records paths with its own prefix in front, while answers are registered without
    // it. Expected paths therefore go through here.
    static QString Pad(const QString& onder) { return TNepServer::Prefix() + u'/' + onder; }

    TNepServer server;
    TXDataClient client;
};

// Runs the call and gives the message of the failure, so that a test can compare it as a text.
// Other exception types are not caught and fail the test in googletest itself. Not to be confused
// with FoutTekst, with a capital T, which takes an exception.
QString Fouttekst(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EKvlFout& e) {
        return e.Bericht();
    }
    // A text no failure has, so a call that wrongly succeeds shows up clearly in the comparison.
    return QStringLiteral("<geen fout>");
}

} // namespace

// ---- GET literals ----

struct TTijdGeval {
    // Becomes the end of the test's name, so it has to be unique within the list and may hold
    // letters and digits but no spaces.
    const char* Naam;
    QDateTime Moment;
    // The value after percent-decoding, since the test reads it with QueryWaarde.
    const char* Verwacht;
};

class TijdLiteraal : public TransportTest, public ::testing::WithParamInterface<TTijdGeval> {};

TEST_P(TijdLiteraal, StaatInDeQuery)
{
    // The result itself is of no interest here; the call needs a readable answer to return
    // normally, after which the recorded request can be examined.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Tijd"), TNepAntwoord::Waarde("\"ok\""));
    EXPECT_EQ(Proxy().Tijd(GetParam().Moment), QStringLiteral("ok"));
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("Moment")), QString::fromLatin1(GetParam().Verwacht));
}

// The literal is as short as the moment allows. Midnight leaves the date alone, 14:30:00 drops the
// seconds, and 14:30:05 keeps them. A millisecond part brings back the seconds and takes three
// digits, so one millisecond past midnight is T00:00:00.001 and not a bare date. The year is
// padded to four digits: 987 becomes 0987.
INSTANTIATE_TEST_SUITE_P(
    Transport, TijdLiteraal,
    ::testing::Values(TTijdGeval{"middernacht", QDateTime(QDate(2026, 3, 6), QTime(0, 0)), "2026-03-06"},
                      TTijdGeval{"minuten", QDateTime(QDate(2026, 3, 6), QTime(14, 30)), "2026-03-06T14:30"},
                      TTijdGeval{"seconden", QDateTime(QDate(2026, 3, 6), QTime(14, 30, 5)), "2026-03-06T14:30:05"},
                      TTijdGeval{"millis", QDateTime(QDate(2026, 3, 6), QTime(14, 30, 0, 250)),
                                 "2026-03-06T14:30:00.250"},
                      TTijdGeval{"eenMilli", QDateTime(QDate(2026, 3, 6), QTime(0, 0, 0, 1)), "2026-03-06T00:00:00.001"},
                      // the zero date of the server's platform: the time alone
                      TTijdGeval{"nulDatum", QDateTime(QDate(1899, 12, 30), QTime(9, 15)), "09:15"},
                      TTijdGeval{"vierCijfers", QDateTime(QDate(987, 1, 2), QTime(0, 0)), "0987-01-02"}),
    [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(TransportTest, WaardenAlsLiteraalEnProcentGecodeerd)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Waarden"), TNepAntwoord::Waarde("3"));
    // Holds the characters that would end or split a query value if they were sent bare, and one
    // letter outside ASCII, which takes two bytes in UTF-8 (%C3%A9).
    const QString tekst = QStringLiteral("a&b+c#d e\u00E9=?/");
    EXPECT_EQ(Proxy().Waarden(tekst, 2.5, true, -42, Currency::VanEenheden(123450), std::nullopt), 3);

    const TOpgenomenVerzoek v = server.Laatste();
    EXPECT_EQ(v.Methode, QStringLiteral("GET"));
    EXPECT_EQ(v.Pad, Pad(QStringLiteral("proef/Waarden")));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("Tekst")), tekst);
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("Getal")), QStringLiteral("2.5"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("Aan")), QStringLiteral("true"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("Nummer")), QStringLiteral("-42"));
    // Currency counts in ten-thousandths: 123450 units are 12.3450, written without the trailing
    // zero.
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("Bedrag")), QStringLiteral("12.345"));
    // An empty optional is still sent, as the word null, and not left out. That is why six pairs
    // are counted below.
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("Leeg")), QStringLiteral("null"));
    // Each special character is encoded, so none splits the query.
    EXPECT_THAT(v.RuweQuery.toStdString(), HasSubstr("Tekst=a%26b%2Bc%23d%20e%C3%A9%3D%3F%2F&"));
    // The & and = inside the text would have raised this count if they had not been encoded. It is
    // an ASSERT because the lines after it index into the list.
    ASSERT_EQ(v.Query.size(), 6u);
    EXPECT_EQ(v.Query[0].first, QStringLiteral("Tekst"));
    EXPECT_EQ(v.Query[5].first, QStringLiteral("Leeg"));
}

// NaN and infinity have no literal: the call fails before anything is sent.
TEST_F(TransportTest, GeenEindigGetalWordtNietVerstuurd)
{
    // With a good answer waiting, a call that did go out would succeed and give "<geen fout>",
    // which tells it apart from a refusal by the server.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Waarden"), TNepAntwoord::Waarde("3"));
    // Both infinities share one message, as the sign is not mentioned; NaN has its own.
    const struct {
        double Getal;
        const char* Bericht;
    } gevallen[] = {
        {std::numeric_limits<double>::quiet_NaN(), "Geen geldig getal om naar de server te sturen: geen getal (NaN)."},
        {std::numeric_limits<double>::infinity(), "Geen geldig getal om naar de server te sturen: oneindig."},
        {-std::numeric_limits<double>::infinity(), "Geen geldig getal om naar de server te sturen: oneindig."},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Bericht);
        EXPECT_EQ(Fouttekst([&] {
                      Proxy().Waarden(QStringLiteral("x"), g.Getal, true, 1, Currency(), std::nullopt);
                  }).toStdString(),
                  g.Bericht);
    }
    // Counted after the loop, so it covers the three calls together.
    EXPECT_EQ(server.Aantal(), 0u);
}

TEST_F(TransportTest, ZonderParametersGeenVraagteken)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Geldig"), TNepAntwoord::Waarde("true"));
    EXPECT_TRUE(Proxy().Geldig());
    // RuwPad includes the query when there is one, so equality with the bare path proves that no
    // lone question mark was added.
    EXPECT_EQ(server.Laatste().RuwPad, Pad(QStringLiteral("proef/Geldig")));
}

// ---- POST bodies ----

TEST_F(TransportTest, PostParametersAlsEenObjectInVolgorde)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("proef/Akkoord"), TNepAntwoord::Waarde("\"v2\""));
    EXPECT_EQ(Proxy().Akkoord(QStringLiteral("1.0"), QStringLiteral("Jo\u00EBl \"J\""),
                              QDateTime(QDate(2026, 3, 6), QTime(14, 30)), Currency::VanEenheden(5)),
              QStringLiteral("v2"));
    const TOpgenomenVerzoek v = server.Laatste();
    EXPECT_EQ(v.Inhoud,
              QByteArray("{\"Versie\":\"1.0\",\"Naam\":\"Jo\\u00EBl \\\"J\\\"\",\"Moment\":\"2026-03-06T14:30\","
                         "\"Bedrag\":0.0005}"));
    // Only the start is compared, which leaves room for a charset after the type.
    EXPECT_THAT(v.Kop(QStringLiteral("content-type")).toStdString(), StartsWith("application/json"));
}

TEST_F(TransportTest, EnigObjectParameterIsDeInhoudZelf)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("proef/Stuur"), TNepAntwoord::Leeg(204));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("proef/StuurMet"), TNepAntwoord::Leeg(204));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("proef/Niets"), TNepAntwoord::Leeg(204));
    TProef p;
    p.Id = 4;
    p.Naam = QStringLiteral("x");
    p.Regels.push_back({QStringLiteral("r"), 1.5});
    Proxy().Stuur(p);
    // The fields of the object stand at the top level, without a "Proef" key around them. Fields
    // never set are written too: the amount as 0 and the date as null.
    EXPECT_EQ(server.Laatste().Inhoud,
              QByteArray("{\"Id\":4,\"Naam\":\"x\",\"Bedrag\":0,\"Datum\":null,"
                         "\"Regels\":[{\"Omschrijving\":\"r\",\"Aantal\":1.5}]}"));
    // With a second parameter the object is wrapped under its name.
    Proxy().StuurMet(p, 9);
    const QJsonObject o = server.Laatste().Json();
    EXPECT_EQ(o.value(u"Proef").toObject().value(u"Id").toInt(), 4);
    EXPECT_EQ(o.value(u"Extra").toInt(), 9);
    Proxy().Niets();
    // Without parameters the body is an empty object, not an empty text.
    EXPECT_EQ(server.Laatste().Inhoud, QByteArray("{}"));
}

// ---- results ----

TEST_F(TransportTest, ObjectResultaatEn404)
{
    // An object result is the answer itself, without the "value" wrapper that lists and scalars
    // have. The key Onbekend is in no field list and must be passed over, so a server that adds a
    // field does not break the client.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Status"),
                    TNepAntwoord::Json(200, "{\"Id\":7,\"Naam\":\"Zeven\",\"Bedrag\":19.95,\"Datum\":\"2026-03-06\","
                                            "\"Onbekend\":1,\"Regels\":[{\"Omschrijving\":\"a\",\"Aantal\":2}]}"));
    const auto r = Proxy().Status();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Id, 7);
    EXPECT_EQ(r->Naam, QStringLiteral("Zeven"));
    // 19.95 times 10,000 is exactly 199500 units; an amount that strayed through floating point
    // would show here.
    EXPECT_EQ(r->Bedrag, Currency::VanEenheden(199500));
    EXPECT_EQ(r->Datum, QDate(2026, 3, 6));
    ASSERT_EQ(r->Regels.size(), 1u);
    EXPECT_EQ(r->Regels[0].Aantal, 2.0);

    // Registering the same method and path again replaces the earlier answer, so the next call
    // meets the 404.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Status"),
                    TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("weg")));
    EXPECT_FALSE(Proxy().Status().has_value());
}

TEST_F(TransportTest, ScalairResultaatFaaltOp404)
{
    // A bool has no way to say "nothing there", so the 404 that Status turns into an empty
    // optional has to be a failure here.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Geldig"),
                    TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("weg")));
    const QString tekst = Fouttekst([&] { Proxy().Geldig(); });
    // The full technical text, with CRLF between its parts: address, status, error code and the
    // server's message. This is the form for the log; GebruikersTekst makes the one for the
    // screen.
    EXPECT_EQ(tekst, QStringLiteral("XData server request error.\r\nUri: ") + server.BasisUrl() +
                         QStringLiteral("/proef/Geldig\r\nStatus code: 404\r\nError Code: NotFound\r\nweg"));
    // An operation without a result fails on a 404 as well, although the caller gets no value to
    // look at. The empty body simply leaves out the code and message.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("proef/Niets"), TNepAntwoord::Leeg(404));
    EXPECT_THAT(Fouttekst([&] { Proxy().Niets(); }).toStdString(), HasSubstr("Status code: 404"));
}

TEST_F(TransportTest, LeegAntwoord204GeeftGeenResultaat)
{
    // A 204 has no body to parse. Each kind of result then takes its empty form: no object, a list
    // without rows, an empty text. None of them throws.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Status"), TNepAntwoord::Leeg(204));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Lijst"), TNepAntwoord::Leeg(204));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Tijd"), TNepAntwoord::Leeg(204));
    EXPECT_FALSE(Proxy().Status().has_value());
    EXPECT_TRUE(Proxy().Lijst(QString()).empty());
    EXPECT_EQ(Proxy().Tijd(QDateTime()), QString());
}

TEST_F(TransportTest, LijstResultaatUitValue)
{
    // The second record has an explicit null for the date and the first has no such key; both must
    // be readable.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Lijst"),
                    TNepAntwoord::Waarde("[{\"Id\":1,\"Naam\":\"a\"},{\"Id\":2,\"Naam\":\"b\",\"Datum\":null}]"));
    const auto lijst = Proxy().Lijst(QStringLiteral("x"));
    ASSERT_EQ(lijst.size(), 2u);
    EXPECT_EQ(lijst[1].Naam, QStringLiteral("b"));
    EXPECT_FALSE(lijst[1].Datum.has_value());
}

// ---- how many rows an answer may hold ----

QByteArray Rijen(qsizetype aantal, const QByteArray& rij)
{
    // Builds a list answer of the given number of equal rows. The opening is 10 characters long, a
    // length the case deelVanEenObject relies on when it cuts it off.
    QByteArray uit = "{\"value\":[";
    // A row and its comma per entry, plus 16 for the 12 characters around them. This keeps the
    // answer of more than 200,000 rows from being copied again and again as it grows.
    uit.reserve(aantal * (rij.size() + 1) + 16);
    for (qsizetype i = 0; i < aantal; ++i)
        uit += (i ? "," : "") + rij;
    return uit + "]}";
}

// A prepared answer, the call that reads it and the outcome. Melding decides which outcome is
// meant: nullptr expects Regels rows, any other value expects a refusal with that text, and Regels
// is then not looked at.
struct TOmvangGeval {
    const char* Naam;
    QByteArray Antwoord;
    std::function<size_t(TXDataClient&)> Roep; // the rows read
    size_t Regels;                             // when read
    const char* Melding;                       // nullptr: read
};

class AntwoordOmvang : public TransportTest, public ::testing::WithParamInterface<TOmvangGeval> {};

// A list answer is not read past what the request asked ("$top") or, without
// it, past a maximum that no practice reaches: it is refused before records
// are made, and the user reads why in Dutch.
TEST_P(AntwoordOmvang, MeerDanGevraagdWordtGeweigerd)
{
    const TOmvangGeval& g = GetParam();
    // The same answer waits at the three addresses, so that a case picks its route through the
    // client by its Roep alone.
    for (const char* pad : {"Proef", "proef/Lijst", "proef/Status"})
        server.Antwoord(QStringLiteral("GET"), QString::fromLatin1(pad), TNepAntwoord::Json(200, g.Antwoord));
    // The log queue also holds lines of earlier calls. Remembering its length lets the test look
    // at the new lines only.
    const qsizetype voor = LogWachtrij().size();
    try {
        const size_t regels = g.Roep(client);
        // Catches the call that should have been refused but was read; the count says how far it
        // came.
        EXPECT_EQ(g.Melding, nullptr) << "read " << regels << " rows";
        EXPECT_EQ(regels, g.Regels);
    } catch (const std::exception& e) {
        // Stops at a failure that was not expected, since the checks after it need a Melding to
        // compare with.
        ASSERT_NE(g.Melding, nullptr) << FoutTekst(e).toStdString();
        EXPECT_NE(dynamic_cast<const ETeVeelRegels*>(&e), nullptr) << FoutKlasse(e).toStdString();
        EXPECT_EQ(GebruikersTekst(e), QString::fromUtf8(g.Melding));
        // Where it came from is for the log.
        const QStringList log = LogWachtrij().mid(voor);
        // One line for the whole course of the failure: the warning with the address is there, and
        // making the text for the user has not added a second.
        ASSERT_EQ(log.size(), 1);
        EXPECT_THAT(log[0].toStdString(), HasSubstr((QStringLiteral("|WAARSCHUWING|") + QString::fromUtf8(g.Melding) +
                                                     QStringLiteral(" Adres: ") + server.BasisUrl())
                                                        .toStdString()));
    }
}

const QByteArray KaleRij = R"({"Id":1,"Naam":"Bos","Bedrag":2.5})";
// The same row with a list inside, which sends the reading along the other path. Both paths need
// their own boundary cases.
const QByteArray RijMetDeelLijst = R"({"Id":1,"Naam":"Bos","Regels":[{"Omschrijving":"x","Aantal":1}]})";

// The query is passed on as written, so a case can also offer an encoded name such as %24top.
size_t Entiteiten(TXDataClient& c, const char* query)
{
    return c.List<TProef>(QString::fromLatin1(query)).size();
}

// Limits are tested on both sides: 200 rows pass "$top=200" and 201 do not. "$top=0" is a real
// limit of none, not a missing one. The texts spell out 200.000, so they must follow a change of
// kvl::MaxLijstRijen. In deelVanEenObject, mid(10) removes {"value":[ from the generated list; the
// rows and the closing ]} remain and finish the list and the object begun in front of them.
INSTANTIATE_TEST_SUITE_P(
    Transport, AntwoordOmvang,
    ::testing::Values(
        TOmvangGeval{"topPrecies", Rijen(200, KaleRij), [](TXDataClient& c) { return Entiteiten(c, "$orderby=Naam&$top=200"); },
                     200, nullptr},
        TOmvangGeval{"topEenTeVeel", Rijen(201, KaleRij),
                     [](TXDataClient& c) { return Entiteiten(c, "$orderby=Naam&$top=200"); }, 0,
                     "De server stuurde meer regels dan gevraagd (meer dan 200); het antwoord is niet ingelezen."},
        // Rows with a list of their own are read through the document.
        TOmvangGeval{"topEenTeVeelViaHetDocument", Rijen(201, RijMetDeelLijst),
                     [](TXDataClient& c) { return Entiteiten(c, "$top=200&$expand=Regels"); }, 0,
                     "De server stuurde meer regels dan gevraagd (meer dan 200); het antwoord is niet ingelezen."},
        TOmvangGeval{"topPreciesViaHetDocument", Rijen(200, RijMetDeelLijst),
                     [](TXDataClient& c) { return Entiteiten(c, "$top=200&$expand=Regels"); }, 200, nullptr},
        // Separators and brackets inside texts are no rows.
        TOmvangGeval{"tekstenMetKommasEnHaken", R"({"value":[{"Naam":"a, b], {c"},{"Naam":"d\",[e\\"}]})",
                     [](TXDataClient& c) { return Entiteiten(c, "$top=2"); }, 2, nullptr},
        TOmvangGeval{"topNul", Rijen(1, KaleRij), [](TXDataClient& c) { return Entiteiten(c, "$top=0"); }, 0,
                     "De server stuurde meer regels dan gevraagd (meer dan 0); het antwoord is niet ingelezen."},
        TOmvangGeval{"gecodeerdeTop", Rijen(4, KaleRij), [](TXDataClient& c) { return Entiteiten(c, "%24top=3"); }, 0,
                     "De server stuurde meer regels dan gevraagd (meer dan 3); het antwoord is niet ingelezen."},
        TOmvangGeval{"jsonLijstMetTop", Rijen(2, KaleRij),
                     [](TXDataClient& c) { return size_t(c.ListJson(QStringLiteral("Proef"), QStringLiteral("$top=1")).size()); },
                     0, "De server stuurde meer regels dan gevraagd (meer dan 1); het antwoord is niet ingelezen."},
        TOmvangGeval{"zonderTopHetMaximum", Rijen(kvl::MaxLijstRijen, "{}"),
                     [](TXDataClient& c) { return Entiteiten(c, "$orderby=Id"); }, size_t(kvl::MaxLijstRijen), nullptr},
        TOmvangGeval{"zonderTopEenMeer", Rijen(kvl::MaxLijstRijen + 1, "{}"),
                     [](TXDataClient& c) { return Entiteiten(c, "$orderby=Id"); }, 0,
                     "Het antwoord van de server is te groot (meer dan 200.000 regels); het is niet ingelezen."},
        TOmvangGeval{"dienstEenMeer", Rijen(kvl::MaxLijstRijen + 1, "{}"),
                     [](TXDataClient& c) { return c.Service<IProefService>().Lijst(QStringLiteral("x")).size(); }, 0,
                     "Het antwoord van de server is te groot (meer dan 200.000 regels); het is niet ingelezen."},
        TOmvangGeval{"dienstBinnen", Rijen(3, KaleRij),
                     [](TXDataClient& c) { return c.Service<IProefService>().Lijst(QStringLiteral("x")).size(); }, 3,
                     nullptr},
        // A list inside one record is bounded as well.
        TOmvangGeval{"deelVanEenObject",
                     "{\"Id\":1,\"Regels\":[" + Rijen(kvl::MaxLijstRijen + 1, "{}").mid(10),
                     [](TXDataClient& c) { return size_t(c.Service<IProefService>().Status().has_value()); }, 0,
                     "Het antwoord van de server is te groot (meer dan 200.000 regels); het is niet ingelezen."}),
    [](const auto& info) { return std::string(info.param.Naam); });

// An error answer and the end of the message it should lead to. The part up to the status is the
// same for the whole list and is put together in the test.
struct TFoutGeval {
    const char* Naam;
    int Status;
    const char* SoortInhoud;
    const char* Inhoud;
    const char* VerwachtStaart; // after "Status code: <n>"
};

class FoutVorm : public TransportTest, public ::testing::WithParamInterface<TFoutGeval> {};

TEST_P(FoutVorm, Fouttekst)
{
    const TFoutGeval& g = GetParam();
    TNepAntwoord a = TNepAntwoord::Json(g.Status, g.Inhoud);
    // Json sets a content type of its own; the case replaces it, since the type helps decide
    // whether the body is read as an error.
    a.SoortInhoud = QString::fromLatin1(g.SoortInhoud);
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Geldig"), a);
    EXPECT_EQ(Fouttekst([&] { Proxy().Geldig(); }),
              QStringLiteral("XData server request error.\r\nUri: ") + server.BasisUrl() +
                  QStringLiteral("/proef/Geldig\r\nStatus code: ") + QString::number(g.Status) +
                  QString::fromUtf8(g.VerwachtStaart));
}

// What the body adds depends on its form. A code and a message each get a line, and a missing one
// leaves no empty line. When "error" is itself a text, it serves as the code and error_description
// as the message. A body sent as text/plain adds nothing even though it would parse, and neither
// does one that claims to be JSON and is not.
INSTANTIATE_TEST_SUITE_P(
    Transport, FoutVorm,
    ::testing::Values(
        TFoutGeval{"object", 500, "application/json", "{\"error\":{\"code\":\"E1\",\"message\":\"Kapot\"}}",
                   "\r\nError Code: E1\r\nKapot"},
        TFoutGeval{"charset", 400, "application/json; charset=utf-8", "{\"error\":{\"message\":\"Fout \u00E9\"}}",
                   "\r\nFout \u00E9"},
        TFoutGeval{"alleenCode", 409, "application/json", "{\"error\":{\"code\":\"Dubbel\"}}", "\r\nError Code: Dubbel"},
        TFoutGeval{"tekstvorm", 401, "application/json",
                   "{\"error\":\"invalid_token\",\"error_description\":\"Verlopen\"}",
                   "\r\nError Code: invalid_token\r\nVerlopen"},
        TFoutGeval{"geenJsonSoort", 500, "text/plain", "{\"error\":{\"message\":\"x\"}}", ""},
        TFoutGeval{"geenJson", 502, "application/json", "<html>", ""}),
    [](const auto& info) { return std::string(info.param.Naam); });

// What a screen shows of a failure made through the real transport, and the
// full text that goes to the log instead.
struct TGebruikersGeval {
    const char* Naam;
    // Receives both sides, because some failures are made by the server's answer and others by the
    // client's address or timeouts.
    std::function<void(TNepServer&, TXDataClient&)> Opzet;
    const char* Getoond;
};

class GebruikersFout : public TransportTest, public ::testing::WithParamInterface<TGebruikersGeval> {};

TEST_P(GebruikersFout, TekstVoorDeGebruiker)
{
    const TGebruikersGeval& g = GetParam();
    // Runs after SetUp has set the address, so a case can put another in its place.
    g.Opzet(server, client);
    const qsizetype voor = LogWachtrij().size();
    QString getoond, volledig;
    try {
        Proxy().Lijst(QStringLiteral("x"));
        // FAIL leaves the test by returning, not by throwing, so the catch below does not see it.
        FAIL() << "geen fout";
    } catch (const std::exception& e) {
        getoond = GebruikersTekst(e);
        volledig = FoutTekst(e);
    }
    EXPECT_EQ(getoond, QString::fromUtf8(g.Getoond));
    // Parts of the technical message that a user should not meet on the screen, whichever failure
    // it was.
    for (const char* technisch : {"server request error", "Uri", "Status code", "http://", "127.0.0.1"})
        EXPECT_FALSE(getoond.contains(QLatin1String(technisch))) << technisch;
    const QStringList log = LogWachtrij().mid(voor);
    ASSERT_EQ(log.size(), 1);
    // The log masks addresses and cleans the text before writing it. The expected text goes
    // through the same two steps, as the raw one would not be found.
    EXPECT_TRUE(log[0].contains(SchoonLogTekst(MaskeerAdressen(volledig)))) << log[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Transport, GebruikersFout,
    ::testing::Values(
        TGebruikersGeval{"melding400",
                         [](TNepServer& s, TXDataClient&) {
                             s.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Lijst"),
                                        TNepAntwoord::Fout(400, QStringLiteral("GeenAdres"),
                                                           QStringLiteral("Van deze klant is geen e-mailadres bekend.")));
                         },
                         "Van deze klant is geen e-mailadres bekend."},
        TGebruikersGeval{"html500",
                         [](TNepServer& s, TXDataClient&) {
                             // The HTML of the page is not shown; without a message from the
                             // server the user gets the status alone.
                             TNepAntwoord a = TNepAntwoord::Tekst(500, "<html><body>Internal Server Error</body></html>");
                             a.SoortInhoud = QStringLiteral("text/html");
                             s.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Lijst"), a);
                         },
                         "De server meldt een fout (status 500)."},
        TGebruikersGeval{"geweigerd",
                         [](TNepServer&, TXDataClient& c) {
                             // The server lives no longer than this function. The client keeps its
                             // address, where nothing listens by the time the call is made.
                             std::optional<TNepServer> kort;
                             kort.emplace();
                             c.ZetBasisAdres(kort->BasisUrl());
                         },
                         "Geen verbinding met de server."},
        TGebruikersGeval{"timeout",
                         [](TNepServer& s, TXDataClient& c) {
                             TNepAntwoord a = TNepAntwoord::Waarde("[]");
                             // Both limits set below are shorter than these 3000 ms, so the client
                             // gives up before the answer comes.
                             a.VertragingMs = 3000;
                             s.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Lijst"), a);
                             c.ZetTimeouts(2000, 200);
                         },
                         "De server antwoordt niet op tijd."},
        TGebruikersGeval{"onleesbaar",
                         [](TNepServer& s, TXDataClient&) {
                             // Status 200 with JSON that breaks off halfway: the failure lies in
                             // the reading, not in the request.
                             s.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Lijst"),
                                        TNepAntwoord::Json(200, "{\"value\": [ {\"Id\": "));
                         },
                         "Het antwoord van de server is onleesbaar."},
        TGebruikersGeval{"zonderwaarde",
                         [](TNepServer& s, TXDataClient&) {
                             // The key is matched by case. "Value" does not count as "value", and
                             // its absence is reported as unreadable, not taken for an empty list.
                             s.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Lijst"),
                                        TNepAntwoord::Json(200, "{\"Value\": [{\"Id\": 1}]}"));
                         },
                         "Het antwoord van de server is onleesbaar."}),
    [](const auto& info) { return std::string(info.param.Naam); });

// Failures that are not the entity client's keep their text.
TEST(GebruikersTekstTest, EigenEnRuweFouten)
{
    // These messages are already written for the user. Even a status of 503 does not exchange the
    // text for the general sentence about a server error that the entity client's failures get.
    EXPECT_EQ(GebruikersTekst(EKvlFout(QStringLiteral("De vestiging is niet gevonden."))),
              QStringLiteral("De vestiging is niet gevonden."));
    EXPECT_EQ(GebruikersTekst(EServerFout(QStringLiteral("Geen rechten voor deze vestiging"), 403)),
              QStringLiteral("Geen rechten voor deze vestiging"));
    EXPECT_EQ(GebruikersTekst(EServerFout(QStringLiteral("Serverfout 503"), 503)), QStringLiteral("Serverfout 503"));
}

// A failed connection in the user's words; what curl said goes to the log.
TEST(GebruikersTekstTest, VerbindingsRedenPerSoort)
{
    // Several numbers share a sentence: 60 and 35 are both about the secure connection, 56 and 52
    // both about an interruption. The last row shows the general sentence for a number without one
    // of its own.
    const struct {
        int Curl; // curl's own numbers
        const char* Reden;
    } gevallen[] = {
        {28, "de server antwoordde niet op tijd"},
        {6, "het adres van de server is niet gevonden (controleer de internetverbinding)"},
        {7, "de server is niet bereikbaar"},
        {60, "de beveiligde verbinding met de server kon niet worden opgezet"},
        {35, "de beveiligde verbinding met de server kon niet worden opgezet"},
        {56, "de verbinding werd onderbroken"},
        {52, "de verbinding werd onderbroken"},
        {3, "de verbinding met de server is mislukt"},
    };
    for (const auto& g : gevallen) {
        // Measured anew in each round, since every call adds a line.
        const int voor = int(LogWachtrij().size());
        EXPECT_EQ(VerbindingsReden(EHttpFout(QStringLiteral("Failed to connect to host"), g.Curl)),
                  QString::fromUtf8(g.Reden))
            << g.Curl;
        const QStringList log = LogWachtrij().mid(voor);
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].contains(QStringLiteral("Failed to connect to host"))) << log[0].toStdString();
    }
}

TEST_F(TransportTest, GzipAntwoordWordtUitgepakt)
{
    // Many similar rows, so that the compressed form really differs in length from the text, and
    // the last row shows that unpacking went on to the end.
    QByteArray groot = "[";
    for (int i = 0; i < 500; ++i)
        groot += (i ? "," : "") + QByteArray("{\"Id\":") + QByteArray::number(i) + ",\"Naam\":\"klant\"}";
    groot += "]";
    TNepAntwoord a = TNepAntwoord::Waarde(groot);
    a.Gzip = true;
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Lijst"), a);
    const auto lijst = Proxy().Lijst(QString());
    ASSERT_EQ(lijst.size(), 500u);
    EXPECT_EQ(lijst[499].Id, 499);
    // The client has to offer gzip itself before a server may answer with it.
    EXPECT_THAT(server.Laatste().Kop(QStringLiteral("Accept-Encoding")).toStdString(), HasSubstr("gzip"));
}

// An answer may not grow beyond its limit after inflating: 64 KiB of gzip
// that unpacks to 8 MiB, or a plain answer that keeps coming, fails as a
// transport error; an answer of exactly the limit is whole.
TEST_F(TransportTest, AntwoordBovenDeGrensFaaltAlsTransportfout)
{
    // The limit is on the bytes after unpacking. The cases at Grens and Grens + 1 pin that the
    // limit itself is still allowed.
    constexpr qint64 Grens = 1024 * 1024;
    struct Geval {
        const char* Naam;
        qint64 Grootte;
        bool Gzip;
        bool Gelukt;
    };
    const Geval gevallen[] = {
        {"gzip bom", 8 * Grens, true, false},
        {"gewoon te groot", 3 * Grens, false, false},
        {"een byte te veel", Grens + 1, true, false},
        {"precies de grens", Grens, false, true},
        {"precies de grens uitgepakt", Grens, true, true},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        TNepAntwoord a = TNepAntwoord::Tekst(200, QByteArray(g.Grootte, 'a'));
        a.Gzip = g.Gzip;
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("groot"), a);
        // Sent without the entity client, so that the limit can be set for this one request and
        // the body compared without any JSON reading.
        THttpVerzoek v;
        v.Url = server.BasisUrl() + QStringLiteral("/groot");
        v.MaxAntwoordBytes = Grens;
        if (g.Gelukt) {
            const THttpAntwoord antwoord = THttpClient::Voer(v);
            EXPECT_EQ(antwoord.Status, 200);
            EXPECT_EQ(antwoord.Inhoud.size(), g.Grootte);
        } else {
            try {
                THttpClient::Voer(v);
                // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would end the
                // test.
                ADD_FAILURE() << "no failure";
            } catch (const EHttpTeGroot& e) {
                // 1024 * 1024 bytes are named as 1 MB; the test after this one sees 64 * 1024 as
                // 64 kB.
                EXPECT_EQ(e.Bericht(), QStringLiteral("Het antwoord van de server is groter dan 1 MB en is afgebroken."));
                // Breaking off at the limit must not look like a server that was too slow, as the
                // user reads a different sentence for that.
                EXPECT_FALSE(e.IsTimeout());
            }
        }
    }
}

// An answer cut off at the limit came from a server that had the request:
// of a write the outcome is unknown, of a read it is not.
TEST_F(TransportTest, EenTeGrootAntwoordOpEenSchrijfactieIsOnbekend)
{
    constexpr qint64 Grens = 64 * 1024;
    for (const bool schrijft : {true, false}) {
        SCOPED_TRACE(schrijft ? "POST" : "GET");
        // Twice the limit, for the same address under either method, so the verb is what makes the
        // difference.
        server.Antwoord(schrijft ? QStringLiteral("POST") : QStringLiteral("GET"), QStringLiteral("groot"),
                        TNepAntwoord::Tekst(200, QByteArray(2 * Grens, 'a')));
        THttpVerzoek v;
        v.Url = server.BasisUrl() + QStringLiteral("/groot");
        v.Verb = schrijft ? THttpVerb::Post : THttpVerb::Get;
        if (schrijft)
            v.Inhoud = QByteArrayLiteral("{}");
        v.MaxAntwoordBytes = Grens;
        try {
            THttpClient::Voer(v);
            ADD_FAILURE() << "no failure";
        } catch (const EHttpTeGroot& e) {
            // After a write the user is told it may have been processed all the same, because
            // repeating it could do it twice. A read can be repeated without that warning.
            EXPECT_EQ(e.UitkomstOnbekend(), schrijft);
            EXPECT_EQ(GebruikersTekst(e),
                      schrijft ? QStringLiteral("Het antwoord van de server is groter dan 64 kB en is afgebroken. "
                                                "Mogelijk is het toch verwerkt.")
                               : QStringLiteral("Het antwoord van de server is groter dan 64 kB en is afgebroken."));
        }
    }
}

// Every request of the entity client has the limit, 256 MiB; the user reads
// why the call failed.
TEST_F(TransportTest, EntiteitenclientHeeftDeGrensEnDeGebruikerLeestWaarom)
{
    qint64 grens = 0;
    // The hook sees the request as the client has filled it in, limit included, and what it
    // changes still counts for the sending. So one hook can both note the real limit and lower it.
    client.ZetVerzoekHaak([&grens](THttpVerzoek& v) {
        grens = v.MaxAntwoordBytes;
        v.MaxAntwoordBytes = 64 * 1024; // lowered here only, to keep the test small
    });
    // Half a MiB of spaces in an empty list is valid JSON, so its size is the one reason to fail.
    // Compressed it is far smaller than the lowered limit, which shows that the unpacked bytes are
    // counted.
    TNepAntwoord a = TNepAntwoord::Waarde("[" + QByteArray(512 * 1024, ' ') + "]");
    a.Gzip = true;
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Lijst"), a);
    try {
        Proxy().Lijst(QString());
        ADD_FAILURE() << "no failure";
    } catch (const EHttpFout& e) {
        EXPECT_EQ(GebruikersTekst(e), QStringLiteral("Het antwoord van de server is groter dan 64 kB en is afgebroken."));
    }
    EXPECT_EQ(grens, qint64(256) * 1024 * 1024);
}

TEST_F(TransportTest, TraagAntwoordGeeftTimeout)
{
    TNepAntwoord a = TNepAntwoord::Waarde("true");
    // Far longer than the limits set below, so a slow machine does not turn the timeout into an
    // answer.
    a.VertragingMs = 3000;
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Geldig"), a);
    client.ZetTimeouts(2000, 200);
    try {
        Proxy().Geldig();
        FAIL() << "geen time-out";
    } catch (const EHttpFout& e) {
        EXPECT_TRUE(e.IsTimeout()) << e.Bericht().toStdString();
    }
}

TEST_F(TransportTest, GeweigerdeVerbindingIsHttpFout)
{
    TXDataClient ander;
    {
        // The block ends the server's life before the call, which leaves an address that was real
        // but no longer answers.
        TNepServer kort;
        ander.ZetBasisAdres(kort.BasisUrl());
    }
    EXPECT_THROW(ander.Service<IProefService>().Geldig(), EHttpFout);
}

TEST_F(TransportTest, BasisMetSlotStreepGeeftGeenDubbeleStreep)
{
    // The address may be entered with or without a slash at the end. The path must come out the
    // same, compared in its raw form so that a double slash cannot hide.
    client.ZetBasisAdres(server.BasisUrl() + QStringLiteral("/"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("proef/Geldig"), TNepAntwoord::Waarde("false"));
    EXPECT_FALSE(Proxy().Geldig());
    EXPECT_EQ(server.Laatste().RuwPad, Pad(QStringLiteral("proef/Geldig")));
}

TEST_F(TransportTest, HakenZettenKoppenEnZienHetAntwoord)
{
    int gezien = 0;
    client.ZetVerzoekHaak([](THttpVerzoek& v) { v.ZetKop(QStringLiteral("X-Proef"), QStringLiteral("ja")); });
    // Runs before List returns, since gezien is read right after the call. It captures a local by
    // reference and so must not be called after this test's body.
    client.ZetAntwoordHaak([&](const THttpVerzoek&, const THttpAntwoord& a) { gezien = a.Status; });
    // A set without entities still answers with 200 and an empty list, which is enough for the
    // hooks to run.
    server.ZetEntiteiten(QStringLiteral("Proef"), {});
    client.List<TProef>();
    EXPECT_EQ(server.Laatste().Kop(QStringLiteral("X-Proef")), QStringLiteral("ja"));
    EXPECT_EQ(gezien, 200);
}

// ---- entity operations ----

TEST_F(TransportTest, EntiteitLijstMetEnZonderQuery)
{
    server.ZetEntiteiten(QStringLiteral("Proef"),
                         {QJsonObject{{QStringLiteral("Id"), 1}, {QStringLiteral("Naam"), QStringLiteral("a")}},
                          QJsonObject{{QStringLiteral("Id"), 2}, {QStringLiteral("Naam"), QStringLiteral("b")}}});
    const auto alles = client.List<TProef>();
    ASSERT_EQ(alles.size(), 2u);
    EXPECT_EQ(alles[0].Naam, QStringLiteral("a"));
    EXPECT_EQ(server.Laatste().RuwPad, Pad(QStringLiteral("Proef")));

    // The caller encodes the query; the client adds it after the question mark unchanged. Encoding
    // it once more would turn %20 into %2520 and break the filter.
    const QString query = QStringLiteral("$filter=Naam%20eq%20'a'&$orderby=Naam&$top=200");
    client.List<TProef>(query);
    EXPECT_EQ(server.Laatste().RuwPad, Pad(QStringLiteral("Proef")) + u'?' + query);
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("$filter")), QStringLiteral("Naam eq 'a'"));
}

TEST_F(TransportTest, EntiteitOphalenEnNietGevonden)
{
    server.ZetEntiteiten(QStringLiteral("Proef"),
                         {QJsonObject{{QStringLiteral("Id"), 5}, {QStringLiteral("Naam"), QStringLiteral("vijf")}}});
    const auto vijf = client.Get<TProef>(5);
    ASSERT_TRUE(vijf.has_value());
    EXPECT_EQ(vijf->Naam, QStringLiteral("vijf"));
    EXPECT_EQ(server.Laatste().Pad, Pad(QStringLiteral("Proef(5)")));
    // An id that is not in the set gives an empty optional, the same as a 404 on an object result.
    EXPECT_FALSE(client.Get<TProef>(6).has_value());

    // Only absence may become an empty result. A server error has to throw, or a failing database
    // would look like a deleted record.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Proef(7)"),
                    TNepAntwoord::Fout(500, QStringLiteral("Db"), QStringLiteral("Database weg")));
    EXPECT_THAT(Fouttekst([&] { client.Get<TProef>(7); }).toStdString(), HasSubstr("Status code: 500"));
}

TEST_F(TransportTest, EntiteitPostZetNieuwId)
{
    server.ZetEntiteiten(QStringLiteral("Proef"), {});
    TProef p;
    p.Naam = QStringLiteral("nieuw");
    client.Post(p);
    // Post changes its argument: the id the server handed out is written back into p, so the
    // caller can go on to Put or Delete the same object.
    EXPECT_EQ(p.Id, 1001);
    const TOpgenomenVerzoek v = server.Laatste();
    EXPECT_EQ(v.Methode, QStringLiteral("POST"));
    EXPECT_EQ(v.Json().value(u"Naam").toString(), QStringLiteral("nieuw"));
    ASSERT_EQ(server.Entiteiten(QStringLiteral("Proef")).size(), 1u);
}

TEST_F(TransportTest, EntiteitPostZonderLocationFaalt)
{
    // A 201 whose body does hold an Id, but without the Location header the new key is read from.
    // The client does not fall back on the body, and p keeps its 0.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("Proef"), TNepAntwoord::Json(201, "{\"Id\":3}"));
    TProef p;
    EXPECT_THROW(client.Post(p), EXDataClientFout);
    EXPECT_EQ(p.Id, 0);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("Proef"), TNepAntwoord::Json(200, "{\"Id\":3}"));
    EXPECT_THROW(client.Post(p), EXDataClientFout);
}

TEST_F(TransportTest, EntiteitMetTekstSleutel)
{
    TNepAntwoord a = TNepAntwoord::Json(201, "{}");
    // The key is unpacked in two steps: percent-decoding gives 'O''Brien & Zn', and removing the
    // outer quotes and halving the doubled one gives O'Brien & Zn.
    a.Koppen.emplace_back(QStringLiteral("Location"),
                          server.BasisUrl() + QStringLiteral("/Instelling('O''Brien%20%26%20Zn')"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("Instelling"), a);
    TSleutelProef s;
    client.Post(s);
    EXPECT_EQ(s.Sleutel, QStringLiteral("O'Brien & Zn"));

    // Registered in decoded form, which is how the server matches a path.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Instelling('O''Brien & Zn')"),
                    TNepAntwoord::Json(200, "{\"Sleutel\":\"O'Brien & Zn\",\"Waarde\":\"1\"}"));
    const auto terug = client.Get<TSleutelProef>(QStringLiteral("O'Brien & Zn"));
    ASSERT_TRUE(terug.has_value());
    EXPECT_EQ(terug->Waarde, QStringLiteral("1"));
    // The way back: the quote in the key is doubled, then the spaces and the & are
    // percent-encoded, while the quotes themselves stay as they are.
    EXPECT_EQ(server.Laatste().RuwPad, Pad(QStringLiteral("Instelling('O''Brien%20%26%20Zn')")));
}

TEST_F(TransportTest, EntiteitPutEnDelete)
{
    server.ZetEntiteiten(QStringLiteral("Proef"), {QJsonObject{{QStringLiteral("Id"), 8}}});
    TProef p;
    p.Id = 8;
    p.Naam = QStringLiteral("gewijzigd");
    // The address comes from the key in the object, so p.Id has to be set beforehand; here it
    // leads to Proef(8).
    client.Put(p);
    EXPECT_EQ(server.Laatste().Methode, QStringLiteral("PUT"));
    EXPECT_EQ(server.Laatste().Pad, Pad(QStringLiteral("Proef(8)")));
    EXPECT_EQ(server.Entiteiten(QStringLiteral("Proef"))[0].value(u"Naam").toString(), QStringLiteral("gewijzigd"));

    client.Delete(p);
    EXPECT_EQ(server.Laatste().Methode, QStringLiteral("DELETE"));
    EXPECT_TRUE(server.Entiteiten(QStringLiteral("Proef")).empty());
}

TEST_F(TransportTest, DeleteMet200Faalt)
{
    // A status in the 200 range is not enough by itself. A DELETE answered with 200 counts as
    // failed, and so, below, does a PUT answered with 204.
    server.Antwoord(QStringLiteral("DELETE"), QStringLiteral("Proef(3)"), TNepAntwoord::Json(200, "{}"));
    TProef p;
    p.Id = 3;
    EXPECT_THAT(Fouttekst([&] { client.Delete(p); }).toStdString(), HasSubstr("Status code: 200"));
    server.Antwoord(QStringLiteral("PUT"), QStringLiteral("Proef(3)"), TNepAntwoord::Leeg(204));
    EXPECT_THROW(client.Put(p), EXDataClientFout);
}
