// Bank data access against the fake server: calls and their parameters, the
// split-match body, the synchronisation (also from a pool task) and the
// display texts.

#include "DataTestBasis.h"
#include "uBankData.h"

#include <QThread>
#include <QThreadPool>

#include <future>

namespace {

// The times of day are not midnight on purpose: the Transacties row expects plain dates,
// 2026-01-01 and 2026-01-31, so a time part that slipped into the parameters would show.
const QDateTime Van(QDate(2026, 1, 1), QTime(8, 30));
const QDateTime Tot(QDate(2026, 1, 31), QTime(23, 59));

// Puts the tests that talk to the fake server in a suite of their own. The BankTekst tests at the
// end do without the fixture, because they only format text and make no call.
class BankData : public DataTest {};

// One row of the call table: the call, the request it must produce and the reply it gets. Calls
// with different return types fit one field because each is wrapped in a lambda that yields a
// QString; a bool, for instance, becomes "aan" or "uit".
struct TBankGeval {
    const char* Naam;
    std::function<QString()> Roep; // the call's text result, or "" for none
    const char16_t* Verb;
    const char16_t* Methode;
    // The expected parameters, written as text whatever their type in the call: 4 is "4" and true
    // is "true".
    std::vector<std::pair<const char16_t*, const char16_t*>> Waarden;
    // Left empty for calls that read nothing back; the loop then registers a reply without a body
    // instead of a JSON one.
    QByteArray Antwoord;
    const char* Resultaat;
};

TEST_F(BankData, CallsSendTheirParametersAndReturnTheServersText)
{
    const QByteArray tekst = R"J({"value":"Klaar"})J";
    // The rows also fix details that are easy to lose. The server's method name can differ from
    // the C++ one (Verbreek posts to VerbreekKoppeling). The ids of Accepteer are joined by commas
    // in the order given, so {3, 15, 8} stays 3,15,8 and is not sorted. An empty list still posts,
    // with the parameter present but empty. Text with an ampersand or an accent must arrive
    // unchanged.
    const std::vector<TBankGeval> gevallen = {
        {"Transacties",
         [] { TBankData::Transacties(4, Van, Tot, QStringLiteral("nieuw"), QStringLiteral("huur & gas")); return QString(); },
         u"GET", u"Transacties",
         {{u"RekeningId", u"4"}, {u"VanDatum", u"2026-01-01"}, {u"TotDatum", u"2026-01-31"}, {u"StatusFilter", u"nieuw"},
          {u"Zoek", u"huur & gas"}},
         R"J({"value":[]})J", ""},
        {"StartKoppeling",
         [] { return TBankData::StartKoppeling(QStringLiteral("ing"), QStringLiteral("Zakelijk"), QStringLiteral("NL01")); },
         u"POST", u"StartKoppeling", {{u"Bank", u"ing"}, {u"Omschrijving", u"Zakelijk"}, {u"Iban", u"NL01"}},
         R"J({"value":"https://bank.example/toestemming"})J", "https://bank.example/toestemming"},
        {"Verbreek", [] { return TBankData::Verbreek(3); }, u"POST", u"VerbreekKoppeling", {{u"KoppelingId", u"3"}},
         tekst, "Klaar"},
        {"ZetRekeningActief", [] { TBankData::ZetRekeningActief(4, true); return QString(); }, u"POST",
         u"ZetRekeningActief", {{u"RekeningId", u"4"}, {u"Actief", u"true"}}, {}, ""},
        {"ZetStatus",
         [] { TBankData::ZetStatus(9, QStringLiteral("genegeerd"), QStringLiteral("privé")); return QString(); },
         u"POST", u"ZetTransactieStatus", {{u"TransactieId", u"9"}, {u"NieuweStatus", u"genegeerd"}, {u"Opmerking", u"privé"}},
         {}, ""},
        {"Afletteren", [] { return TBankData::Afletteren(true); }, u"POST", u"Afletteren", {{u"Automatisch", u"true"}},
         tekst, "Klaar"},
        {"Kandidaten", [] { TBankData::Kandidaten(9); return QString(); }, u"GET", u"Kandidaten",
         {{u"TransactieId", u"9"}}, R"J({"value":[]})J", ""},
        {"Accepteer", [] { return TBankData::Accepteer({3, 15, 8}); }, u"POST", u"AccepteerVoorstellen",
         {{u"TransactieIds", u"3,15,8"}}, tekst, "Klaar"},
        {"AccepteerNiets", [] { return TBankData::Accepteer({}); }, u"POST", u"AccepteerVoorstellen",
         {{u"TransactieIds", u""}}, tekst, "Klaar"},
        {"Ontkoppel", [] { return TBankData::Ontkoppel(9); }, u"POST", u"Ontkoppel", {{u"TransactieId", u"9"}}, tekst,
         "Klaar"},
        {"AutomatischAfletteren", [] { return TBankData::AutomatischAfletteren() ? QStringLiteral("aan") : QStringLiteral("uit"); },
         u"GET", u"AutomatischAfletteren", {}, R"J({"value":true})J", "aan"},
        {"ZetAutomatischAfletteren", [] { TBankData::ZetAutomatischAfletteren(false); return QString(); }, u"POST",
         u"ZetAutomatischAfletteren", {{u"Aan", u"false"}}, {}, ""},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        const QString pad = QStringLiteral("bank/") + QString::fromUtf16(g.Methode);
        // The reply has to be registered before the call runs, under the same verb and path that
        // are checked afterwards.
        server.Antwoord(QString::fromUtf16(g.Verb), pad,
                        g.Antwoord.isEmpty() ? TNepAntwoord::Leeg() : TNepAntwoord::Json(200, g.Antwoord));
        // Forgets the requests of earlier rows, so the check below can only be met by this row's
        // call. The two AccepteerVoorstellen rows share a path and would otherwise be easy to mix
        // up.
        server.WisVerzoeken();
        EXPECT_EQ(g.Roep(), U8(g.Resultaat));
        ZagVerzoek(QString::fromUtf16(g.Verb), pad, g.Waarden);
    }
}

// Registers a reply for each of the five reads first and then checks the records field by field.
// Status is read from a bare object, while the four lists sit under "value".
TEST_F(BankData, ListsCopyTheFieldsTheyKeep)
{
    // Inside a raw string the \r\n stays as four characters, so it is the JSON parser that turns
    // it into a real line break. The expected text further down is an ordinary literal and holds
    // the break itself.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Status"),
                    TNepAntwoord::Json(200, R"J({"Geconfigureerd":true,"Omgeving":"sandbox","Melding":"Let op\r\nproef",)J"
                                            R"J("SyncMinuten":60,"Banken":"rabobank,ing"})J"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Koppelingen"),
                    TNepAntwoord::Json(200, R"J({"value":[{"Id":3,"Bank":"ing","Omschrijving":"Zakelijk","Status":"actief",)J"
                                            R"J("AangemaaktOp":"2025-06-01T10:00:00","LaatsteSync":"2026-01-05T07:00:00",)J"
                                            R"J("ToegangTot":"2026-04-01T00:00:00","LaatsteFout":"","AantalRekeningen":2}]})J"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Rekeningen"),
                    TNepAntwoord::Json(200, R"J({"value":[{"Id":4,"KoppelingId":3,"Iban":"NL91ABNA0417164300","Naam":"Praktijk",)J"
                                            R"J("Valuta":"EUR","Status":"actief","Saldo":-1234.56,"SaldoOp":"2026-01-05T07:00:00",)J"
                                            R"J("Actief":true,"AantalNieuw":12}]})J"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Transacties"),
                    TNepAntwoord::Json(200, R"J({"value":[{"Id":9,"RekeningId":4,"RekeningIban":"NL91ABNA0417164300",)J"
                                            R"J("Boekdatum":"2026-01-04T00:00:00","Valutadatum":"2026-01-05T00:00:00",)J"
                                            R"J("Bedrag":-45.5,"Valuta":"EUR","TegenIban":"NL20INGB0001234567","TegenNaam":"Energie BV",)J"
                                            R"J("Omschrijving":"Termijn","Betalingskenmerk":"1234","TransactieType":"SEPA",)J"
                                            R"J("Status":"nieuw","Opmerking":"","Koppeling":"","VoorstelSoort":"inkoop",)J"
                                            R"J("VoorstelId":77,"VoorstelScore":87,"VoorstelTekst":"Inkoop 2026-7",)J"
                                            R"J("AfgeletterdDoor":""}]})J"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Kandidaten"),
                    TNepAntwoord::Json(200, R"J({"value":[{"Soort":"factuur","Id":7,"Score":90,"Tekst":"F2026-001",)J"
                                            R"J("Bedrag":45.5,"Datum":"2026-01-02T00:00:00","InVoorstel":true,"VoorstelBedrag":45.5}]})J"));
    const auto s = TBankData::Status();
    EXPECT_TRUE(s.Geconfigureerd);
    EXPECT_EQ(s.Omgeving, QStringLiteral("sandbox"));
    EXPECT_EQ(s.Melding, QStringLiteral("Let op\r\nproef"));
    EXPECT_EQ(s.Banken, QStringLiteral("rabobank,ing"));
    const auto k = TBankData::Koppelingen();
    // ASSERT rather than EXPECT: with an empty list the test must stop here, since k[0] would read
    // past the end. The other lists are guarded the same way.
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].Id, 3);
    EXPECT_EQ(k[0].Status, QStringLiteral("actief"));
    EXPECT_EQ(k[0].LaatsteSync, QDateTime(QDate(2026, 1, 5), QTime(7, 0)));
    EXPECT_EQ(k[0].ToegangTot, QDate(2026, 4, 1).startOfDay());
    EXPECT_EQ(k[0].AantalRekeningen, 2);
    const auto r = TBankData::Rekeningen();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].KoppelingId, 3);
    // Currency counts in ten-thousandths, so -1234.56 becomes -1234.56 x 10000 = -12345600 units.
    // The comparison is on whole units and leaves no room for rounding.
    EXPECT_EQ(r[0].Saldo, Currency::VanEenheden(-12345600));
    EXPECT_TRUE(r[0].Actief);
    EXPECT_EQ(r[0].AantalNieuw, 12);
    const auto t = TBankData::Transacties(0, Van, Tot, {}, {});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].Bedrag, Currency::VanEenheden(-455000));
    EXPECT_EQ(t[0].TegenNaam, QStringLiteral("Energie BV"));
    EXPECT_EQ(t[0].Betalingskenmerk, QStringLiteral("1234"));
    EXPECT_EQ(t[0].VoorstelScore, 87);
    // The reply has an empty Koppeling and a filled VoorstelSoort, so the text comes from the
    // proposal. Two spaces separate it from the score.
    EXPECT_EQ(t[0].AfletterTekst(), QStringLiteral("Voorstel: Inkoop 2026-7  (87%)"));
    const auto c = TBankData::Kandidaten(9);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Soort, QStringLiteral("factuur"));
    EXPECT_EQ(c[0].Score, 90);
    EXPECT_TRUE(c[0].InVoorstel);
    EXPECT_EQ(c[0].VoorstelBedrag, Currency::VanEenheden(455000));
}

// An empty body must raise an error with a readable message and not pass as a status record with
// default values.
TEST_F(BankData, StatusWithoutAnswerIsAnError)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Status"), TNepAntwoord::Leeg());
    EXPECT_EQ(FoutVan([] { TBankData::Status(); }), U8("De server gaf geen status van de bankkoppeling terug."));
}

// The split lines travel as JSON text inside a string field of the JSON body. They are therefore
// compared character by character: key order s, id, b, no spaces, and amounts as quoted text with
// a point and two decimals.
TEST_F(BankData, SplitMatchBodyExactly)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/KoppelMeerdere"), TNepAntwoord::Waarde(R"J("Gekoppeld")J"));
    // The amounts cover the awkward forms: 125000 units give 12.50, -3000 give -0.30 with both
    // sign and leading zero, and 12345000 give 1234.50 without a thousands separator. The second
    // line has quotes and an accented letter to exercise the escaping.
    const std::vector<TVerdeelRegel> regels = {
        {QStringLiteral("factuur"), 7, Currency::VanEenheden(125000)},
        {U8("rekening \"é\""), 4, Currency::VanEenheden(-3000)},
        {QStringLiteral("inkoop"), 12, Currency::VanEenheden(12345000)},
    };
    EXPECT_EQ(TBankData::KoppelMeerdere(12, regels), QStringLiteral("Gekoppeld"));
    EXPECT_EQ(server.Laatste().Json().value(QStringLiteral("RegelsJson")).toString(),
              QStringLiteral(R"J([{"s":"factuur","id":7,"b":"12.50"},{"s":"rekening \"\u00E9\"","id":4,"b":"-0.30"},)J"
                             R"J({"s":"inkoop","id":12,"b":"1234.50"}])J"));
    // toInt gives 0 for a JSON string, so getting 12 also shows that the id was sent as a number.
    EXPECT_EQ(server.Laatste().Json().value(QStringLiteral("TransactieId")).toInt(), 12);
    // No lines gives an empty JSON array, not an empty text.
    EXPECT_EQ(TBankData::VerdeelJson({}), QStringLiteral("[]"));
}

struct TSyncGeval {
    const char* Naam;
    TNepAntwoord Antwoord;
    const char* Resultaat;
};

// Pins how the reply becomes text. A "value" holding a string or a number is returned as text, so
// 3 gives "3". If "value" is absent or holds an object, or the body is not JSON, the whole body
// comes back as it was received.
TEST_F(BankData, SynchroniseerSendsTheIdAndReadsTheReply)
{
    const TSyncGeval gevallen[] = {
        {"value", TNepAntwoord::Json(200, R"J({"value":"12 nieuwe transacties"})J"), "12 nieuwe transacties"},
        {"tekst", TNepAntwoord::Tekst(200, "Klaar"), "Klaar"},
        {"zonder value", TNepAntwoord::Json(200, R"J({"melding":"x"})J"), R"J({"melding":"x"})J"},
        {"value geen tekst", TNepAntwoord::Json(200, R"J({"value":{"a":1}})J"), R"J({"value":{"a":1}})J"},
        {"getal", TNepAntwoord::Json(200, R"J({"value":3})J"), "3"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        // Registering the same route again replaces the previous reply; each row depends on that.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/Synchroniseer"), g.Antwoord);
        EXPECT_EQ(TBankData::Synchroniseer(5), U8(g.Resultaat));
        const auto v = server.Laatste();
        // Compared as raw bytes: the id goes out as a number without quotes, and nothing else is
        // in the body.
        EXPECT_EQ(v.Inhoud, QByteArray(R"J({"KoppelingId":5})J"));
        EXPECT_EQ(v.Kop(QStringLiteral("X-Administratie")), QStringLiteral("praktijk9"));
    }
}

// Covers both kinds of failure. A structured error yields the server's own message without the
// 502, while a plain text body is not shown and yields only the status code, so "kapot" becomes
// "Serverfout 500".
TEST_F(BankData, SynchroniseerRaisesTheServersMessage)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/Synchroniseer"),
                    TNepAntwoord::Fout(502, QStringLiteral("Bank"), QStringLiteral("De bank reageert niet")));
    EXPECT_EQ(FoutVan([] { TBankData::Synchroniseer(5); }), QStringLiteral("De bank reageert niet"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/Synchroniseer"), TNepAntwoord::Tekst(500, "kapot"));
    EXPECT_EQ(FoutVan([] { TBankData::Synchroniseer(5); }), QStringLiteral("Serverfout 500"));
}

// The bank screen synchronises in a pool task while the UI thread goes on
// calling the server.
TEST_F(BankData, SynchroniseerRunsInPoolTasksBesideOtherCalls)
{
    // The reply is built from the id in the request, so every task gets a different text and an
    // answer delivered to the wrong task would be noticed.
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/Synchroniseer"), [](const TOpgenomenVerzoek& v) {
        TNepAntwoord a = TNepAntwoord::Json(
            200, R"J({"value":"klaar )J" + QByteArray::number(v.Json().value(QStringLiteral("KoppelingId")).toInt()) + R"J("})J");
        // Holds each synchronisation open for 300 ms, which gives the main thread time to make its
        // own calls while the tasks are still waiting.
        a.VertragingMs = 300;
        return a;
    });
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Koppelingen"), TNepAntwoord::Json(200, R"J({"value":[]})J"));
    constexpr int Aantal = 4;
    // Sized once and not changed afterwards, because the tasks refer to the elements while they
    // run on other threads.
    std::vector<std::promise<QString>> beloften(Aantal);
    std::vector<std::future<QString>> uitkomsten;
    // Atomic because several pool threads could raise it at the same moment.
    std::atomic<int> opHoofddraad{0};
    const QThread* hoofd = QThread::currentThread();
    for (int i = 0; i < Aantal; ++i) {
        uitkomsten.push_back(beloften[size_t(i)].get_future());
        // i is captured by value, since the loop has moved on by the time a task starts; the
        // shared objects are captured by reference.
        QThreadPool::globalInstance()->start([&, i] {
            if (QThread::currentThread() == hoofd)
                ++opHoofddraad;
            // An exception does not travel from a pool thread to the test by itself. It is turned
            // into a text starting with "fout: ", which then fails the comparison below with its
            // cause visible.
            try {
                beloften[size_t(i)].set_value(TBankData::Synchroniseer(i + 1));
            } catch (const std::exception& e) {
                beloften[size_t(i)].set_value(QStringLiteral("fout: ") + QString::fromUtf8(e.what()));
            }
        });
    }
    // These calls run on the test's own thread, beside the pool tasks, and must get their own
    // empty list and not a reply meant for a synchronisation.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(TBankData::Koppelingen().empty());
    for (int i = 0; i < Aantal; ++i) {
        // The time limit makes a hanging task fail the test instead of blocking it. Results are
        // read by index, not in order of completion: task 0 sent id 1 and must hold "klaar 1".
        ASSERT_EQ(uitkomsten[size_t(i)].wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(uitkomsten[size_t(i)].get(), QStringLiteral("klaar %1").arg(i + 1));
    }
    // A future is ready as soon as its promise is set, slightly before the task returns. This
    // waits for the tasks themselves, so none still refers to the local variables when they go out
    // of scope.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(opHoofddraad.load(), 0);
    int syncs = 0;
    // The log also holds the Koppelingen calls, so the requests are filtered by path before
    // counting. Each synchronisation must carry the administration header, although it was sent
    // from a pool thread.
    for (const auto& v : server.Verzoeken())
        if (Onder(v) == QStringLiteral("bank/Synchroniseer")) {
            ++syncs;
            EXPECT_EQ(v.Kop(QStringLiteral("X-Administratie")), QStringLiteral("praktijk9"));
        }
    EXPECT_EQ(syncs, Aantal);
}

// An existing match goes before a proposal: the second row has both and shows only the match. The
// suffix for automatic matching ignores case, and any other name in AfgeletterdDoor is left out of
// the text. Without a VoorstelSoort there is no proposal, even when a text and a score are filled
// in, and the result is empty.
TEST(BankTekst, AfletterTekst)
{
    // The row with "100% %1 %2" guards against filling in the text and the score by chained arg
    // calls: the second call would replace the %1 that came in with the text, here by 5.
    struct {
        const char* Koppeling;
        const char* Door;
        const char* Soort;
        const char* Tekst;
        int Score;
        const char* Verwacht;
    } const gevallen[] = {
        {"Factuur F1", "Automatisch", "", "", 0, "Factuur F1  (automatisch)"},
        {"Factuur F1", "automatisch", "factuur", "F2", 50, "Factuur F1  (automatisch)"},
        {"Factuur F1", "Ans de Vries", "", "", 0, "Factuur F1"},
        {"", "", "factuur", "F2026-001 Jan", 87, "Voorstel: F2026-001 Jan  (87%)"},
        {"", "", "factuur", "100% %1 %2", 5, "Voorstel: 100% %1 %2  (5%)"},
        {"", "", "", "genegeerd", 40, ""},
    };
    for (const auto& g : gevallen) {
        TTransactieRec t;
        t.Koppeling = U8(g.Koppeling);
        t.AfgeletterdDoor = U8(g.Door);
        t.VoorstelSoort = U8(g.Soort);
        t.VoorstelTekst = U8(g.Tekst);
        t.VoorstelScore = g.Score;
        EXPECT_EQ(t.AfletterTekst(), U8(g.Verwacht));
    }
}

// Known codes are matched without regard to case, so "ABNAMRO" and "Ing" find their names. A code
// that is not recognised comes back unchanged, and that includes " ing", as spaces are not
// trimmed, and the empty text.
TEST(BankTekst, CodeTexts)
{
    struct {
        // The three functions share one signature, so a plain function pointer lets them share one
        // table.
        QString (*Routine)(const QString&);
        const char* Code;
        const char* Tekst;
    } const gevallen[] = {
        {BankNaam, "rabobank", "Rabobank"},
        {BankNaam, "ABNAMRO", "ABN AMRO"},
        {BankNaam, "Ing", "ING"},
        {BankNaam, "bunq", "bunq"},
        {BankNaam, " ing", " ing"},
        {KoppelingStatusTekst, "actief", "Actief"},
        {KoppelingStatusTekst, "WACHT", "Wacht op toestemming"},
        {KoppelingStatusTekst, "verlopen", "Verlopen: opnieuw koppelen"},
        {KoppelingStatusTekst, "ingetrokken", "Verbroken"},
        {KoppelingStatusTekst, "fout", "Mislukt"},
        {KoppelingStatusTekst, "onbekend", "onbekend"},
        {TransactieStatusTekst, "nieuw", "Nieuw"},
        {TransactieStatusTekst, "Verwerkt", "Verwerkt"},
        {TransactieStatusTekst, "GENEGEERD", "Genegeerd"},
        {TransactieStatusTekst, "", ""},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(g.Routine(U8(g.Code)), U8(g.Tekst)) << g.Code;
}

// A space goes between groups of four characters, never after the last one: 18 characters make
// five groups and four spaces, 22 in all, and 8 characters get a single space. Case is kept, and a
// leading space counts as a character, so " NL9" is one full group.
TEST(BankTekst, IbanOpmaak)
{
    EXPECT_EQ(IbanOpmaak(QStringLiteral("NL91ABNA0417164300")), QStringLiteral("NL91 ABNA 0417 1643 00"));
    EXPECT_EQ(IbanOpmaak(QStringLiteral("NL91ABNA0417164300")).size(), 22);
    EXPECT_EQ(IbanOpmaak(QStringLiteral("nl91abna")), QStringLiteral("nl91 abna"));
    EXPECT_EQ(IbanOpmaak(QStringLiteral(" NL9")), QStringLiteral(" NL9"));
    EXPECT_EQ(IbanOpmaak(QString()), QString());
}

} // namespace
