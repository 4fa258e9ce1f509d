// The fake server's list queries: what a filter matches, how a list is
// ordered and cut, and what is refused; then the same through the server
// and the real transport.

#include "NepQuery.h"
#include "NepServer.h"
#include "uClientSession.h"
#include "uXDataClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {

// Broken JSON raises no error here: it yields an empty object, whose Id reads as 0. An unexpected
// 0 in a result therefore points to a typing error in a fixture.
QJsonObject Obj(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Five clients: references as text, included, null and dangling; dates
// with and without time; a null and an absent member.
const std::vector<QJsonObject>& Klanten()
{
    // Built once and kept, so the positions that Kies returns still fit when Ids looks the rows up
    // again. The rows stand in Id order, with the Id one above the position. Filter results and
    // ties in a sort are expected in that order, so moving or adding a row changes the expected
    // lists of the tests below.
    static const std::vector<QJsonObject> lijst = {
        Obj(R"j({"Id":1,"Naam":"Bakker","Plaats":"Den Haag","Actief":true,"Saldo":12.5,"Geboren":"1980-03-01",
                "Laatst":"2026-01-05T09:30:00.000","Groep@xdata.ref":"Groep(7)","Notitie":"it's","Regels":[{"Id":1}]})j"),
        Obj(R"j({"Id":2,"Naam":"de Vries","Plaats":"Delft","Actief":false,"Saldo":-3,"Geboren":"1975-12-31",
                "Laatst":"2026-01-05T00:00:00.000","Groep":{"Id":8,"Naam":"Vast"}})j"),
        Obj(R"j({"Id":3,"Naam":"Jansen","Plaats":null,"Actief":true,"Saldo":0,"Laatst":"2026-01-06T10:00:00",
                "Groep@xdata.ref":null})j"),
        Obj(R"j({"Id":4,"Naam":"bakker","Actief":true,"Saldo":100,"Laatst":"2026-01-04","Groep@xdata.ref":"Groep(8)"})j"),
        Obj(R"j({"Id":5,"Naam":"Visser","Plaats":"Delft","Actief":false,"Saldo":12.5,"Laatst":"2026-01-05",
                "Groep@xdata.ref":"Groep(9)"})j"),
    };
    return lijst;
}

// The store behind the references: Groep(9) is not in it.
std::optional<QJsonObject> ZoekGroep(const QString& verwijzing)
{
    // The groups here carry a Vanaf that the group included in client 2 lacks, which shows whether
    // a value came from the row itself or from this lookup.
    if (verwijzing == u"Groep(7)")
        return Obj(R"j({"Id":7,"Naam":"Nieuw","Vanaf":"2025-06-01"})j");
    if (verwijzing == u"Groep(8)")
        return Obj(R"j({"Id":8,"Naam":"Vast","Vanaf":"2020-01-01"})j");
    // Client 5 points at a group that ends up here. Its key can still be read from the reference
    // text, but its name cannot, so it sorts with the nulls.
    return std::nullopt;
}

// Runs a whole list query over the clients and gives the Ids in the order chosen. Kies answers
// with positions in the list, not with rows, hence the second lookup in Klanten. A refused query
// leaves as ENepQueryFout, either from the constructor or from Kies.
std::vector<int> Ids(const std::vector<std::pair<QString, QString>>& query)
{
    // The second argument says that a list is asked for; with false the query is for one entity,
    // where a filter or a limit is refused.
    const TNepLijstVraag vraag(query, true);
    std::vector<int> uit;
    for (size_t i : vraag.Kies(Klanten(), ZoekGroep))
        uit.push_back(Klanten()[i].value(u"Id").toInt());
    return uit;
}

std::vector<int> Gefilterd(const char* filter)
{
    return Ids({{QStringLiteral("$filter"), QString::fromUtf8(filter)}});
}

std::vector<int> Geordend(const char* orderby)
{
    return Ids({{QStringLiteral("$orderby"), QString::fromUtf8(orderby)}});
}

// One query option and the Ids it must give, in order. Query holds a filter or an ordering,
// depending on the test that uses it.
struct TGeval {
    const char* Query;
    std::vector<int> Verwacht;
};

} // namespace

// Each filter runs over all five clients, so an expected list also says which rows must stay out.
// For "Laatst ge 2026-01-05", client 2 at midnight and client 5 with a bare date both equal the
// bound and stay, clients 1 and 3 are later, and client 4, a day earlier, falls out.
TEST(NepFilter, MatchesAsTheServerWould)
{
    // The precedence pair shows the difference: without parentheses, clients 2 and 5 match as
    // inactive and client 4 through its balance of 100 and its name, giving 2, 4 and 5. With the
    // "or" in parentheses the name must hold for all of them, which leaves 4.
    const std::vector<TGeval> gevallen = {
        {"Id eq 2", {2}},
        {"Id ne 2", {1, 3, 4, 5}},
        {"Saldo gt 0", {1, 4, 5}},
        {"Saldo ge 0", {1, 3, 4, 5}},
        {"Saldo lt 0", {2}},
        {"Saldo le 12.5", {1, 2, 3, 5}},
        {"Saldo eq -3", {2}},
        {"Actief eq true", {1, 3, 4}},
        {"Actief eq false", {2, 5}},
        {"Actief", {1, 3, 4}},
        // text: case-sensitive, quotes doubled
        {"Naam eq 'bakker'", {4}},
        {"Naam ne 'Bakker'", {2, 3, 4, 5}},
        {"Naam lt 'J'", {1}},
        {"Naam eq 'Bakker' or Naam eq 'Jansen'", {1, 3}},
        {"contains(Naam,'akker')", {1, 4}},
        {"contains(Naam,'Akker')", {}},
        {"contains(Naam, 'de V')", {2}},
        {"contains('Bakkerij',Naam)", {1}},
        {"Notitie eq 'it''s'", {1}},
        {"contains(Notitie,'''')", {1}},
        // null and absent alike
        {"Plaats eq null", {3, 4}},
        {"Plaats ne null", {1, 2, 5}},
        {"null eq Plaats", {3, 4}},
        {"Plaats eq 'Delft'", {2, 5}},
        // references: the key from the text, included objects, the store
        {"Groep/Id eq 8", {2, 4}},
        {"Groep/Id eq 9", {5}},
        {"Groep/Id eq null", {3}},
        {"Groep eq null", {3}},
        {"Groep ne null", {1, 2, 4, 5}},
        {"Groep/Naam eq 'Vast'", {2, 4}},
        {"Groep/Naam eq 'Nieuw'", {1}},
        {"Groep/Vanaf lt 2021-01-01", {4}}, // the included group of 2 has no Vanaf
        // dates as dates: a date is its midnight
        {"Laatst ge 2026-01-05", {1, 2, 3, 5}},
        {"Laatst lt 2026-01-05", {4}},
        {"Laatst eq 2026-01-05", {2, 5}},
        {"Laatst gt 2026-01-05T09:30", {3}},
        {"Laatst eq 2026-01-05T09:30:00", {1}},
        {"Laatst ge 2026-01-05T09:30:00.001", {3}},
        {"Geboren lt 1980-01-01", {2}},
        // "and" binds before "or"; parentheses change it
        {"Actief eq false or Saldo gt 50 and Naam eq 'bakker'", {2, 4, 5}},
        {"(Actief eq false or Saldo gt 50) and Naam eq 'bakker'", {4}},
        {"Actief eq true and (contains(Naam,'akker') or Saldo eq 0)", {1, 3, 4}},
        {"((Id eq 1))", {1}},
        {"  Id eq 1 ", {1}},
    };
    for (const TGeval& g : gevallen) {
        // Names the filter in a failure message, as the loop would otherwise report the same line
        // for all cases.
        SCOPED_TRACE(g.Query);
        EXPECT_EQ(Gefilterd(g.Query), g.Verwacht);
    }
}

// These filters fail while being read: the test builds a TNepFilter and gives it no rows. That
// matters for an empty list, where no row would bring the error to light.
TEST(NepFilter, RefusesWhatItCannotRead)
{
    const std::vector<const char*> gevallen = {
        "",
        "Naam eq",
        "eq 'x'",
        "Naam eq 'abc",
        "Naam eq 'x' and",
        "(Naam eq 'x'",
        "Naam eq 'x')",
        "Naam == 'x'",
        "Naam eq \"x\"",
        "Naam EQ 'x'",
        "Naam eq'x'",
        "Naam eq 'x'or Id eq 1",
        "startswith(Naam,'B')",
        "endswith(Naam,'r')",
        "tolower(Naam) eq 'bakker'",
        "year(Laatst) eq 2026",
        "not Actief",
        "Saldo add 1 eq 2",
        "Id in (1,2)",
        "Regels/any(r: r/Id eq 1)",
        "Groep/ eq 1",
        "Laatst ge 2026-01-05T09:30:00Z",
        "Laatst ge 2026-01-05T09:30:00+01:00",
        "Laatst ge 2026-13-01",
        "Laatst ge 2026-02-30",
        "Laatst ge datetime'2026-01-05'",
        "Id eq 5L",
        "Id eq 1e3",
        "Id eq 0x10",
        "Naam eq 'a' eq true",
        "contains(Naam,'x') eq true",
        "'x'",
        "5",
        "5 eq 'x'",
        "Saldo gt null",
        "contains(Naam)",
        "contains(Naam,'a','b')",
        "contains(Saldo,5)",
        "Id eq 1 and 'x'",
        "$filter=Id eq 1",
    };
    for (const char* g : gevallen) {
        SCOPED_TRACE(g);
        EXPECT_THROW(TNepFilter{QString::fromUtf8(g)}, ENepQueryFout);
    }
    // Nesting has a bound: a query never runs the reader out of stack.
    EXPECT_THROW(TNepFilter(QString(40, u'(') + QStringLiteral("Id eq 1") + QString(40, u')')), ENepQueryFout);
    // Together with the refusal at 40 levels this pins the bound between 20 and 40 without fixing
    // its exact value, so it can move within that range.
    EXPECT_NO_THROW(TNepFilter(QString(20, u'(') + QStringLiteral("Id eq 1") + QString(20, u')')));
}

// The filter text alone does not tell what kind a member is; that shows in the value of a row. So
// these cases go through Gefilterd, which also runs the filter over the clients, and they would
// prove nothing on an empty list.
TEST(NepFilter, RefusesAMemberOfAnotherKind)
{
    const std::vector<const char*> gevallen = {
        "Naam eq 5",                // text against number
        "Saldo eq '5'",             // number against text
        "Actief eq 'true'",         // Boolean against text
        "Naam gt 2026-01-01",       // text that is no date
        "Saldo lt 2026-01-01",      // number against date
        "contains(Saldo,'1')",      // contains in a number
        "Naam",                     // text as a condition
        "Groep eq 8",               // a reference against a number
        "Id eq 1 or Naam eq 5",     // reached on the rows after the first
        "Regels/Id eq 1",           // a list needs any()
        "Naam/Id eq 1",             // a text has no members
    };
    for (const char* g : gevallen) {
        SCOPED_TRACE(g);
        EXPECT_THROW(Gefilterd(g), ENepQueryFout);
    }
    // Caught by hand because the message is checked too: it has to name the member at fault, so
    // that a failing screen test shows which part of its query was wrong.
    try {
        Gefilterd("Saldo eq '5'");
        FAIL();
    } catch (const ENepQueryFout& f) {
        EXPECT_THAT(f.Bericht().toStdString(), HasSubstr("Saldo"));
    }
}

// The expected lists are full orderings of the five clients. With "Actief,Saldo desc" the "desc"
// belongs to Saldo alone: the inactive clients come first as 5 (12.5) and 2 (-3), then the active
// ones as 4 (100), 1 (12.5) and 3 (0).
TEST(NepSortering, OrdersStablyOverSeveralMembers)
{
    // With "Saldo asc,Naam desc" clients 1 and 5 tie on 12.5, and the second member then puts
    // Visser before Bakker. With "Groep/Naam" client 3 has no group and client 5 a dangling one;
    // both count as null and keep their list order in front.
    const std::vector<TGeval> gevallen = {
        {"Naam", {1, 3, 5, 4, 2}}, // case-sensitive: capitals first
        {"Naam desc", {2, 4, 5, 3, 1}},
        {"Saldo", {2, 3, 1, 5, 4}},
        {"Saldo desc", {4, 1, 5, 3, 2}}, // 1 and 5 are equal and keep their order
        {"Saldo asc,Naam desc", {2, 3, 5, 1, 4}},
        {"Actief,Saldo desc", {5, 2, 4, 1, 3}},
        {"Plaats,Id desc", {4, 3, 5, 2, 1}}, // null first
        {"Laatst,Id", {4, 2, 5, 1, 3}},      // "2026-01-05" is the same moment as 2's midnight
        {"Groep/Naam", {3, 5, 1, 2, 4}},
    };
    for (const TGeval& g : gevallen) {
        SCOPED_TRACE(g.Query);
        EXPECT_EQ(Geordend(g.Query), g.Verwacht);
    }
    // An ordering is refused as a whole: one empty part, such as that after a trailing comma, is
    // enough. The direction words are lower case.
    const std::vector<const char*> fout = {"Naam up", "Naam,", ",Naam", "Naam desc asc", "Naam  desc,", "Groep/",
                                           "tolower(Naam)", "Naam DESC"};
    for (const char* g : fout) {
        SCOPED_TRACE(g);
        EXPECT_THROW(TNepSortering{QString::fromUtf8(g)}, ENepQueryFout);
    }
    // Two references cannot be ordered.
    EXPECT_THROW(Geordend("Groep"), ENepQueryFout);
}

// The options work in a fixed order, whatever their order in the query: filter, sort, skip, then
// top.
TEST(NepLijstVraag, CutsAfterFilterAndOrder)
{
    const auto Q = [](const char* n, const char* w) { return std::pair{QString::fromUtf8(n), QString::fromUtf8(w)}; };
    struct TLijstGeval {
        std::vector<std::pair<QString, QString>> Query;
        std::vector<int> Verwacht;
    };
    // In the case with all four options the filter leaves 1, 3 and 4, the sort makes that 4, 1, 3,
    // the skip drops 4 and the top keeps 1. Skipping first would have kept client 2, which is
    // inactive, and given nothing. A skip past the end gives an empty list, not an error.
    const std::vector<TLijstGeval> gevallen = {
        {{}, {1, 2, 3, 4, 5}},
        {{Q("$top", "2")}, {1, 2}},
        {{Q("$top", "0")}, {}},
        {{Q("$skip", "3")}, {4, 5}},
        {{Q("$skip", "10")}, {}},
        {{Q("$orderby", "Id desc"), Q("$top", "2")}, {5, 4}},
        {{Q("$top", "1"), Q("$skip", "1"), Q("$orderby", "Saldo desc"), Q("$filter", "Actief eq true")}, {1}},
        {{Q("$expand", "Groep,Klant")}, {1, 2, 3, 4, 5}},
    };
    for (const TLijstGeval& g : gevallen)
        EXPECT_EQ(Ids(g.Query), g.Verwacht);
    // The names come back in the order asked; expanding does not change which rows are chosen, as
    // the last case above shows.
    EXPECT_EQ(TNepLijstVraag({Q("$expand", "Groep,Klant")}, true).Expand(),
              (QStringList{QStringLiteral("Groep"), QStringLiteral("Klant")}));
    EXPECT_EQ(TNepLijstVraag({Q("$expand", "Groep")}, false).Expand(), QStringList{QStringLiteral("Groep")});

    // The Boolean is the list argument of TNepLijstVraag. The last two cases are valid for a list
    // and are refused because they ask for one entity.
    const std::vector<std::pair<std::vector<std::pair<QString, QString>>, bool>> fout = {
        {{Q("$select", "Naam")}, true},
        {{Q("$count", "true")}, true},
        {{Q("$inlinecount", "allpages")}, true},
        {{Q("filter", "Id eq 1")}, true},
        {{Q("$filter", "Id eq 1"), Q("$filter", "Id eq 2")}, true},
        {{Q("$filter", "")}, true},
        {{Q("$orderby", "")}, true},
        {{Q("$top", "-1")}, true},
        {{Q("$top", "abc")}, true},
        {{Q("$top", "")}, true},
        {{Q("$skip", "1.5")}, true},
        {{Q("$expand", "Groep/Leden")}, true},
        {{Q("$expand", "Groep,,Klant")}, true},
        {{Q("$expand", "Groep,")}, true},
        {{Q("$filter", "Id eq 1")}, false},
        {{Q("$top", "1")}, false},
    };
    for (const auto& [query, lijst] : fout) {
        // The trace reads the first option, so a case added here needs at least one.
        SCOPED_TRACE(query.front().first.toStdString() + "=" + query.front().second.toStdString());
        EXPECT_THROW(TNepLijstVraag(query, lijst), ENepQueryFout);
    }
}

// ---- through the server and the real transport ----

namespace {

// Sends queries from a real TXDataClient to a fake server with a small data set of its own, so
// that encoding, transport and the error answer are tested along with the query itself. A new
// server and client are made for each test, so entities that one test sets do not reach the next.
class NepServerQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.ZetBasisAdres(server.BasisUrl());
        // The second name holds a quote and an ampersand: the first has to be doubled inside a
        // filter literal, the second would end the query option if it went unencoded.
        server.ZetEntiteiten(QStringLiteral("Klant"), {Obj(R"j({"Id":4,"Achternaam":"Berg"})j"),
                                                       Obj(R"j({"Id":6,"Achternaam":"Fa. O'Neil & Zn."})j")});
        // Invoice 1 falls one minute before the new year, just outside a filter from 2026-01-01.
        // The Ids skip 4, so an Id cannot be mistaken for a position throughout the list.
        server.ZetEntiteiten(QStringLiteral("Factuur"),
                             {Obj(R"j({"Id":1,"Datum":"2025-12-31T23:59:00.000","Klant@xdata.ref":"Klant(4)"})j"),
                              Obj(R"j({"Id":2,"Datum":"2026-01-02T08:00:00.000","Klant@xdata.ref":"Klant(4)"})j"),
                              Obj(R"j({"Id":3,"Datum":"2026-01-03T08:00:00.000","Klant@xdata.ref":"Klant(6)"})j"),
                              Obj(R"j({"Id":5,"Datum":"2026-01-09T08:00:00.000","Klant@xdata.ref":"Klant(4)"})j")});
    }
    std::vector<int> Lijst(const QString& set, const QString& query)
    {
        std::vector<int> uit;
        for (const QJsonValue& w : client.ListJson(set, query))
            uit.push_back(w.toObject().value(u"Id").toInt());
        return uit;
    }
    // The status and text of a refused list request.
    std::pair<int, std::string> Weigering(const QString& set, const QString& query)
    {
        // Only a client error is caught; another exception fails the test by itself.
        try {
            client.ListJson(set, query);
        } catch (const EXDataClientFout& f) {
            return {f.Status(), f.Bericht().toStdString()};
        }
        // Status 0 stands for a request that was not refused, so a comparison with 400 fails
        // instead of passing unnoticed.
        return {0, {}};
    }

    // Declared before the client and therefore destroyed after it: the server is still there while
    // the client is taken down.
    TNepServer server;
    TXDataClient client;
};

} // namespace

TEST_F(NepServerQueryTest, ListsWhatTheQueryAsks)
{
    // Klant(4) is Berg, which gives invoices 1, 2 and 5; the date drops 1, and the newest comes
    // first. The name is not in the invoice, so the server has to follow the reference to its
    // Klant set.
    EXPECT_EQ(Lijst(QStringLiteral("Factuur"),
                    QStringLiteral("$filter=Klant/Achternaam eq 'Berg' and Datum ge 2026-01-01&$orderby=Datum desc")),
              (std::vector<int>{5, 2}));
    // Invoices 5, 2 and 1 belong to client 4 in this order; skipping one and taking one leaves 2.
    EXPECT_EQ(Lijst(QStringLiteral("Factuur"), QStringLiteral("$filter=Klant/Id eq 4&$orderby=Id desc&$skip=1&$top=1")),
                    (std::vector<int>{2}));
    // A literal as the session writes it: quoted, percent-encoded.
    EXPECT_EQ(Lijst(QStringLiteral("Klant"),
                    QStringLiteral("$filter=contains(Achternaam,") + ODataTekst(QStringLiteral("O'Neil & Zn")) + u')'),
              std::vector<int>{6});
    // Stored as a bare reference, the client must come back as an included object once "$expand"
    // asks for it.
    const QJsonArray met = client.ListJson(QStringLiteral("Factuur"),
                                           QStringLiteral("$filter=Id eq 3&$expand=Klant"));
    ASSERT_EQ(met.size(), 1);
    EXPECT_EQ(met.at(0).toObject().value(u"Klant").toObject().value(u"Achternaam").toString(),
              QStringLiteral("Fa. O'Neil & Zn."));
}

TEST_F(NepServerQueryTest, RefusesAWrongQueryWithTheServersError)
{
    // The refusal has to arrive as an answer with a status and a text that names the function at
    // fault, not as a broken connection or an empty list.
    const auto [status, tekst] = Weigering(QStringLiteral("Factuur"), QStringLiteral("$filter=startswith(Nummer,'2026')"));
    EXPECT_EQ(status, 400);
    EXPECT_THAT(tekst, HasSubstr("Error Code: InvalidQuery"));
    EXPECT_THAT(tekst, HasSubstr("startswith"));
    // A member of another kind, found while filtering.
    EXPECT_EQ(Weigering(QStringLiteral("Factuur"), QStringLiteral("$filter=Datum ge 5")).first, 400);
    // Refused also where nothing would have been filtered.
    server.ZetEntiteiten(QStringLiteral("Leeg"), {});
    // With no rows there is nothing to compare, so this error can only come from reading the
    // query. A screen test with an empty list thus still notices a wrong query.
    EXPECT_EQ(Weigering(QStringLiteral("Leeg"), QStringLiteral("$orderby=Naam up")).first, 400);
    EXPECT_EQ(Weigering(QStringLiteral("Leeg"), QStringLiteral("$select=Naam")).first, 400);
    // One entity takes only "$expand".
    EXPECT_NO_THROW(client.HaalRuw(QStringLiteral("Factuur(1)?$expand=Klant")));
    // A filter that is valid for a list is refused here because the path names one entity. The
    // status is checked as well, so a failure of another kind does not pass for a refusal.
    try {
        client.HaalRuw(QStringLiteral("Factuur(1)?$filter=Id%20eq%201"));
        ADD_FAILURE() << "not refused";
    } catch (const EXDataClientFout& f) {
        EXPECT_EQ(f.Status(), 400);
    }
}
