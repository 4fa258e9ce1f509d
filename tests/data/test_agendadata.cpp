// Agenda data access against the fake server, and the agenda's text and
// colour routines.

#include "NepServer.h"
#include "TestOmgeving.h"
#include "uAgendaData.h"
#include "uClientSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Reads the literal as UTF-8. That matters for expected texts with characters outside ASCII, such
// as the en dash in the tip of an agenda line, which takes three bytes in UTF-8 and must become
// one character.
QString Q(const char* s)
{
    return QString::fromUtf8(s);
}

// Gives compact bytes ready to be put in a fake answer, so a test can build its items as QJson
// values and leave quoting and escaping to Qt.
QByteArray Json(const QJsonArray& a)
{
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

// A JSON string, for a scalar answer.
QByteArray JsonTekst(const QString& s)
{
    // QJsonDocument takes an object or an array at the top, not a bare string. So the text is
    // wrapped in an array and the two brackets are cut off again: F2026-0042 becomes
    // ["F2026-0042"] and then "F2026-0042", with its quotes and any escapes intact.
    return Json(QJsonArray{s}).mid(1).chopped(1);
}

// Turns a raised exception into its message, so one comparison checks both that a call failed and
// what it says. An empty result stands for no exception. Anything not derived from std::exception
// passes through and fails the test.
QString Fout(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Each test gets its own fake server and temporary folder, and a session that points at them. Both
// are members, so they exist before SetUp and are destroyed after TearDown; the session is
// therefore released while its server and folder are still there.
class AgendaData : public ::testing::Test {
protected:
    void SetUp() override { MaakSessieOp(server.BasisUrl(), map.path()); }
    void TearDown() override
    {
        // The session and its environment are reached through static calls and so outlive the
        // fixture object. Without this reset the next test would start with a session aimed at a
        // server that is gone.
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    // The decoded query of the last request, "name=value" joined by "&".
    QString Query() const
    {
        QStringList delen;
        // The pairs are joined in the order the recorded request holds them. A comparison with the
        // result therefore also fixes the order of the options, for instance $filter before
        // $expand.
        for (const auto& [k, w] : server.Laatste().Query)
            delen << k + u'=' + w;
        return delen.join(u'&');
    }
    // The time of day is deliberately not midnight in effect: calls that send a date must drop it
    // (2026-03-06), while calls that send a start time must keep it (2026-03-06T14:30).
    const QDateTime Middag{QDate(2026, 3, 6), QTime(14, 30)};
    QTemporaryDir map;
    TNepServer server;
};

// ---- entity queries ----

TEST_F(AgendaData, EntityQueries)
{
    // Gives each set an empty store, so the queries below are answered with no records instead of
    // meeting a path the server has no answer for.
    for (const char* set : {"Vestiging", "Behandelkamer", "BehandelingType", "Afspraak", "Klant", "Factuur"})
        server.ZetEntiteiten(Q(set), {});
    // The query is written out in full and decoded, so an added, dropped or reordered option fails
    // the case. The search for three blanks shows that a term is trimmed first: what is left is
    // empty, and the call falls back to the active clients by name, at most 200, without a
    // contains filter.
    const struct {
        const char* naam;
        std::function<void()> roep;
        const char* pad;
        const char* query;
    } gevallen[] = {
        {"Vestigingen", [] { TAgendaData::Vestigingen(); }, "Vestiging", "$filter=Actief eq true&$orderby=Volgorde,Naam"},
        {"Kamers", [] { TAgendaData::Kamers(7); }, "Behandelkamer",
         "$filter=Vestiging/Id eq 7 and Actief eq true&$orderby=Volgorde,Naam"},
        {"Behandelingen", [] { TAgendaData::Behandelingen(); }, "BehandelingType", "$filter=Actief eq true&$orderby=Naam"},
        {"Afspraak", [] { TAgendaData::Afspraak(12); }, "Afspraak",
         "$filter=Id eq 12&$expand=Klant,Medewerker,BehandelingType,Vestiging,Kamer"},
        {"AfrekenGegevens", [] { TAgendaData::AfrekenGegevens(12); }, "Afspraak",
         "$filter=Id eq 12&$expand=BehandelingType,Klant"},
        {"ZoekKlanten leeg", [] { TAgendaData::ZoekKlanten(QStringLiteral("   ")); }, "Klant",
         "$filter=Actief eq true&$orderby=Achternaam,Voornaam&$top=200"},
    };
    for (const auto& g : gevallen) {
        // Clearing first makes the count below that of this one call and keeps a request of the
        // previous case from being taken for the last one.
        server.WisVerzoeken();
        Fout(g.roep); // an empty store makes some of them raise; the request counts
        // Asserted rather than expected, because the lines after it read the last request and mean
        // nothing when none was sent.
        ASSERT_EQ(server.Aantal(), 1u) << g.naam;
        EXPECT_EQ(server.Laatste().Methode, Q("GET")) << g.naam;
        EXPECT_EQ(server.Laatste().Pad, QStringLiteral("/tolmaren/") + Q(g.pad)) << g.naam;
        EXPECT_EQ(Query(), Q(g.query)) << g.naam;
    }
}

// An id of zero or below means nothing was chosen, and the answer is then known without the
// server. The request count is the real check for the note: Spiekbriefje also gives an empty text
// when its request fails, so the empty text alone does not show that nothing was asked.
TEST_F(AgendaData, NoRequestForRoomsOrNoteWithoutId)
{
    EXPECT_TRUE(TAgendaData::Kamers(0).empty());
    EXPECT_TRUE(TAgendaData::Kamers(-1).empty());
    EXPECT_EQ(TAgendaData::Spiekbriefje(0, true), QString());
    EXPECT_EQ(server.Aantal(), 0u);
}

// Follows one record of each kind from the server's field names to the client's, including
// PrijsAmbulant, which arrives as PrijsAanHuis.
TEST_F(AgendaData, ChoiceListsMapNamesAndPrices)
{
    server.ZetEntiteiten(QStringLiteral("Vestiging"), {QJsonObject{{QStringLiteral("Id"), 2},
                                                                   {QStringLiteral("Naam"), QStringLiteral("Epe")},
                                                                   {QStringLiteral("Actief"), true}}});
    server.ZetEntiteiten(QStringLiteral("BehandelingType"),
                         {QJsonObject{{QStringLiteral("Id"), 4},
                                      {QStringLiteral("Naam"), QStringLiteral("Medische pedicure")},
                                      {QStringLiteral("DuurMinuten"), 45},
                                      {QStringLiteral("Prijs"), 42.5},
                                      {QStringLiteral("PrijsAmbulant"), 49.95},
                                      {QStringLiteral("Actief"), true}}});
    const auto v = TAgendaData::Vestigingen();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Id, 2);
    EXPECT_EQ(v[0].Naam, Q("Epe"));
    const auto b = TAgendaData::Behandelingen();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Id, 4);
    EXPECT_EQ(b[0].Naam, Q("Medische pedicure"));
    EXPECT_EQ(b[0].DuurMinuten, 45);
    // Currency counts here in ten-thousandths: 42.5 in the answer becomes 425000 units and 49.95
    // becomes 499500. Comparing units keeps floating-point rounding out of the check.
    EXPECT_EQ(b[0].Prijs, Currency::VanEenheden(425000));
    EXPECT_EQ(b[0].PrijsAanHuis, Currency::VanEenheden(499500));
}

// The term travels as typed: quoted and encoded exactly once.
TEST_F(AgendaData, ZoekKlantenSendsTheTermAsTyped)
{
    // The name holds both characters that can break a filter: the quote would end the literal and
    // a bare ampersand would end the query parameter.
    server.ZetEntiteiten(QStringLiteral("Klant"),
                         {QJsonObject{{QStringLiteral("Id"), 8},
                                      {QStringLiteral("Voornaam"), QStringLiteral("Sean")},
                                      {QStringLiteral("Achternaam"), QStringLiteral("O'Brien & Zn")},
                                      {QStringLiteral("Plaats"), QStringLiteral("Deventer")},
                                      {QStringLiteral("Actief"), true}}});
    // The blanks around the term are dropped, while the space, quote and ampersand inside it must
    // survive.
    const auto hits = TAgendaData::ZoekKlanten(QStringLiteral("  O'Brien & Zn "));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Id, 8);
    // First and last name are joined by a single space; the record has no Tussenvoegsel, and none
    // may leave a gap.
    EXPECT_EQ(hits[0].Naam, Q("Sean O'Brien & Zn"));
    EXPECT_EQ(hits[0].Achternaam, Q("O'Brien & Zn"));
    EXPECT_EQ(hits[0].Plaats, Q("Deventer"));
    const QString filter = server.Laatste().QueryWaarde(QStringLiteral("$filter"));
    EXPECT_TRUE(filter.contains(Q("contains(Achternaam,'O''Brien & Zn')"))) << filter.toStdString();
    EXPECT_TRUE(filter.contains(Q("contains(Email,'O''Brien & Zn')"))) << filter.toStdString();
    // A quote doubled once gives O''Brien. Doubled a second time it would give four in a row,
    // which is what this looks for.
    EXPECT_FALSE(filter.contains(Q("''''")));
    // The raw query is needed here, since the decoded one hides the encoding. The term has no
    // percent sign of its own, so %25 could come only from encoding an already encoded text: &
    // becomes %26, and that becomes %2526.
    EXPECT_FALSE(server.Laatste().RuweQuery.contains(Q("%25"))) << "encoded twice";
}

// ---- typed service calls ----

TEST_F(AgendaData, ServiceCallsAndTheirParameters)
{
    const auto leeg = TNepAntwoord::Leeg(204);
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("agenda/PeriodeAgenda"), TNepAntwoord::Waarde("[]"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("agenda/NietBeschikbaar"), TNepAntwoord::Waarde("[]"));
    // The three numeric answers differ (77, 78 and 3), so a call that read the result of another
    // service method would be noticed.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("agenda/MaakAfspraak"), TNepAntwoord::Waarde("77"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("agenda/KopieerAfspraak"), TNepAntwoord::Waarde("78"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("agenda/AnnuleerReeks"), TNepAntwoord::Waarde("3"));
    // This answer is a bare object, without the "value" wrapper the other results have, and
    // Herhaal must read its fields from the top level.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("agenda/MaakHerhaling"),
                    TNepAntwoord::Json(200, R"j({"ReeksId":5,"Aangemaakt":4,"Overgeslagen":"13-03-2026 (vol)"})j"));
    // These methods return nothing: a 204 without a body has to count as success and must not be
    // parsed as JSON.
    for (const char* m : {"WijzigAfspraak", "WijzigTijd", "VerplaatsAfspraak", "VerplaatsNaarMedewerker", "WijzigStatus",
                          "WijzigKamer"})
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("agenda/") + Q(m), leeg);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling"), leeg);
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"), TNepAntwoord::Waarde(R"("Diabeet")"));

    TAfspraakGegevens g;
    g.Id = 12;
    g.KlantId = 5;
    g.MedewerkerId = 3;
    g.BehandelingTypeId = 4;
    g.VestigingId = 2;
    // No room is sent differently by the two calls that take this record: Maak turns -1 into
    // KamerId 0, while Wijzig passes -1 on unchanged. The cases below hold both, so the two cannot
    // be merged without changing what the server receives.
    g.KamerId = -1;
    g.Notitie = QStringLiteral("Eelt");
    g.Start = Middag;
    g.DuurMinuten = 45;
    g.AanHuis = true;
    TAfrekenGegevens a;
    a.FactuurId = 91;
    // 455000 units are 45.50, which goes out as the plain JSON number 45.5.
    a.Prijs = Currency::VanEenheden(455000);

    using TParams = std::vector<std::pair<const char*, const char*>>;
    // Each case lists the parameters to look at, not necessarily all that are sent. Some values
    // are chosen or derived by the client: TotDatum is the start date plus the number of days (6
    // March plus 7 gives 13 March), Verplaats picks another service method when the employee id is
    // not zero, and AnnuleerReeks adds VanafDeze=true by itself.
    const struct {
        const char* naam;
        std::function<void()> roep;
        const char* methode;
        const char* pad;
        TParams params;
    } gevallen[] = {
        {"Periode", [&] { EXPECT_TRUE(TAgendaData::Periode(Middag, 7, 3).empty()); }, "GET", "agenda/PeriodeAgenda",
         {{"VanDatum", "2026-03-06"}, {"TotDatum", "2026-03-13"}, {"MedewerkerId", "3"}}},
        {"NietBeschikbaar", [&] { TAgendaData::NietBeschikbaar(0, Middag, 1); }, "GET", "agenda/NietBeschikbaar",
         {{"MedewerkerId", "0"}, {"VanDatum", "2026-03-06"}, {"TotDatum", "2026-03-07"}}},
        {"Maak", [&] { EXPECT_EQ(TAgendaData::Maak(g, true), 77); }, "POST", "agenda/MaakAfspraak",
         {{"KlantId", "5"}, {"MedewerkerId", "3"}, {"BehandelingTypeId", "4"}, {"StartTijd", "2026-03-06T14:30"},
          {"Notitie", "Eelt"}, {"Ambulant", "true"}, {"VestigingId", "2"}, {"KamerId", "0"},
          {"StuurBevestiging", "true"}, {"DuurMinuten", "45"}}},
        {"Wijzig", [&] { TAgendaData::Wijzig(g); }, "POST", "agenda/WijzigAfspraak",
         {{"AfspraakId", "12"}, {"KlantId", "5"}, {"StartTijd", "2026-03-06T14:30"}, {"DuurMinuten", "45"},
          {"Ambulant", "true"}, {"KamerId", "-1"}}},
        {"WijzigTijd", [&] { TAgendaData::WijzigTijd(12, Middag, Middag.addSecs(3600)); }, "POST", "agenda/WijzigTijd",
         {{"AfspraakId", "12"}, {"NieuweStart", "2026-03-06T14:30"}, {"NieuwEind", "2026-03-06T15:30"}}},
        {"Verplaats", [&] { TAgendaData::Verplaats(12, 0, Middag); }, "POST", "agenda/VerplaatsAfspraak",
         {{"AfspraakId", "12"}, {"NieuweStart", "2026-03-06T14:30"}}},
        {"Verplaats naar", [&] { TAgendaData::Verplaats(12, 6, Middag); }, "POST", "agenda/VerplaatsNaarMedewerker",
         {{"AfspraakId", "12"}, {"MedewerkerId", "6"}, {"NieuweStart", "2026-03-06T14:30"}}},
        {"ZetStatus", [&] { TAgendaData::ZetStatus(12, QStringLiteral("asVoltooid")); }, "POST", "agenda/WijzigStatus",
         {{"AfspraakId", "12"}, {"NieuweStatus", "asVoltooid"}}},
        {"ZetKamer", [&] { TAgendaData::ZetKamer(12, -1); }, "POST", "agenda/WijzigKamer",
         {{"AfspraakId", "12"}, {"KamerId", "-1"}}},
        {"Kopieer", [&] { EXPECT_EQ(TAgendaData::Kopieer(12, 6, Middag), 78); }, "POST", "agenda/KopieerAfspraak",
         {{"AfspraakId", "12"}, {"MedewerkerId", "6"}, {"NieuweStart", "2026-03-06T14:30"}}},
        {"Herhaal",
         [&] {
             // The counts come from the prepared answer: four appointments made and one date
             // skipped, with the reason as the server wrote it. The texts are passed on without
             // being parsed.
             const THerhaling h = TAgendaData::Herhaal(12, 2, 4, false);
             EXPECT_EQ(h.Aangemaakt, 4);
             EXPECT_EQ(h.Overgeslagen, Q("13-03-2026 (vol)"));
         },
         "POST", "agenda/MaakHerhaling",
         {{"AfspraakId", "12"}, {"IntervalWeken", "2"}, {"Aantal", "4"}, {"StuurBevestiging", "false"}}},
        {"AnnuleerReeks", [&] { EXPECT_EQ(TAgendaData::AnnuleerReeks(12), 3); }, "POST", "agenda/AnnuleerReeks",
         {{"AfspraakId", "12"}, {"VanafDeze", "true"}}},
        {"Spiekbriefje", [&] { EXPECT_EQ(TAgendaData::Spiekbriefje(5, true), Q("Diabeet")); }, "GET",
         "klantbeheer/Spiekbriefje", {{"KlantId", "5"}, {"Kassa", "true"}}},
        {"Betaal", [&] { TAgendaData::Betaal(a, QStringLiteral("bwPin")); }, "POST", "facturen-svc/RegistreerBetaling",
         {{"FactuurId", "91"}, {"Bedrag", "45.5"}, {"Wijze", "bwPin"}}},
    };
    for (const auto& c : gevallen) {
        // Puts the case name in each failure message of this round, including those from the
        // expectations inside the lambda.
        SCOPED_TRACE(c.naam);
        server.WisVerzoeken();
        c.roep();
        // One call must be one request. A helper request or a silent retry would also make the
        // last request below a different one from the call under test.
        ASSERT_EQ(server.Aantal(), 1u);
        const TOpgenomenVerzoek v = server.Laatste();
        EXPECT_EQ(v.Methode, Q(c.methode));
        EXPECT_EQ(v.Pad, QStringLiteral("/tolmaren/") + Q(c.pad));
        const QJsonObject body = v.Json();
        for (const auto& [naam, waarde] : c.params) {
            // A GET carries its parameters in the query, a POST in a JSON body. Going through a
            // variant turns numbers and booleans into text (12, true, 45.5), so one table of
            // strings serves both. A missing parameter reads as an empty text and fails, since no
            // expected value is empty.
            const QString w = v.Methode == u"GET" ? v.QueryWaarde(Q(naam)) : body.value(Q(naam)).toVariant().toString();
            EXPECT_EQ(w, Q(waarde)) << naam;
        }
    }
}

TEST_F(AgendaData, HerhaalWithoutResultRaises)
{
    // A success status without a body leaves the number of appointments made unknown. Herhaal must
    // raise then, because returning zeros would tell the user that nothing was planned.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("agenda/MaakHerhaling"), TNepAntwoord::Leeg(204));
    EXPECT_FALSE(Fout([] { TAgendaData::Herhaal(12, 2, 4, false); }).isEmpty());
}

// The note is an extra beside the main work, and a server error on it gives an empty text instead
// of an exception. Callers cannot tell a failed request from a client without a note.
TEST_F(AgendaData, SpiekbriefjeSwallowsFailures)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Kapot")));
    EXPECT_EQ(TAgendaData::Spiekbriefje(5, false), QString());
}

TEST_F(AgendaData, BetaalDoesNothingWithoutInvoiceOrOpenAmount)
{
    // Each record lacks one of the two things a payment needs: this one has an amount of 40 but no
    // invoice, the next has invoice 9 but no amount. Either gap must be enough to stop the
    // request.
    TAfrekenGegevens zonderFactuur;
    zonderFactuur.Prijs = Currency::VanHeel(40);
    TAfrekenGegevens niksOpen;
    niksOpen.FactuurId = 9;
    TAgendaData::Betaal(zonderFactuur, QStringLiteral("bwPin"));
    TAgendaData::Betaal(niksOpen, QStringLiteral("bwContant"));
    // Both calls return quietly, without an exception, so the request count is what shows that no
    // payment was registered.
    EXPECT_EQ(server.Aantal(), 0u);
}

// ---- mapping ----

TEST_F(AgendaData, PeriodeMapsEveryField)
{
    // The ids all differ (12, 5, 3, 2, 7, 4 and 9), so two fields that were swapped in the mapping
    // cannot pass unnoticed.
    const QJsonObject item{
        {QStringLiteral("AfspraakId"), 12},          {QStringLiteral("StartTijd"), QStringLiteral("2026-03-06T09:00:00")},
        {QStringLiteral("EindTijd"), QStringLiteral("2026-03-06T09:45:00")},
        {QStringLiteral("KlantId"), 5},              {QStringLiteral("KlantNaam"), QStringLiteral("Jan de Vries")},
        {QStringLiteral("Behandeling"), QStringLiteral("Medische pedicure")},
        {QStringLiteral("MedewerkerId"), 3},         {QStringLiteral("MedewerkerNaam"), QStringLiteral("Ans")},
        {QStringLiteral("Kleur"), QStringLiteral("#3366CC")}, {QStringLiteral("Status"), QStringLiteral("asBevestigd")},
        {QStringLiteral("Locatie"), QStringLiteral("Ambulant")}, {QStringLiteral("Notitie"), QStringLiteral("Bel aan")},
        {QStringLiteral("Adres"), QStringLiteral("Dorpsstraat 1")}, {QStringLiteral("Postcode"), QStringLiteral("8161 AB")},
        {QStringLiteral("Plaats"), QStringLiteral("Epe")}, {QStringLiteral("Telefoon"), QStringLiteral("0578-123456")},
        {QStringLiteral("VestigingId"), 2},          {QStringLiteral("VestigingNaam"), QStringLiteral("Hoofdpraktijk")},
        {QStringLiteral("KamerId"), 7},              {QStringLiteral("KamerNaam"), QStringLiteral("Kamer 1")},
        {QStringLiteral("BehandelingTypeId"), 4},    {QStringLiteral("NieuweKlant"), true},
        {QStringLiteral("ReeksId"), 9},              {QStringLiteral("HerinneringVerzonden"), true},
        {QStringLiteral("ContactOntbreekt"), true},  {QStringLiteral("Spiekbriefje"), QStringLiteral("Diabeet")},
    };
    // The second item holds nothing but its id. It must still come through as a line of its own:
    // absent fields are left at their defaults and do not raise.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("agenda/PeriodeAgenda"),
                    TNepAntwoord::Waarde(Json(QJsonArray{item, QJsonObject{{QStringLiteral("AfspraakId"), 13}}})));
    const auto r = TAgendaData::Periode(Middag, 1, 0);
    ASSERT_EQ(r.size(), 2u);
    const TAgendaRegel& a = r[0];
    EXPECT_EQ(a.AfspraakId, 12);
    // The answer carries no time zone, and the times are taken as local time, just as this
    // QDateTime is built. A conversion from UTC would shift the appointments in the agenda.
    EXPECT_EQ(a.Start, QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
    EXPECT_EQ(a.Eind, QDateTime(QDate(2026, 3, 6), QTime(9, 45)));
    EXPECT_EQ(a.KlantId, 5);
    EXPECT_EQ(a.MedewerkerId, 3);
    EXPECT_EQ(a.VestigingId, 2);
    EXPECT_EQ(a.KamerId, 7);
    EXPECT_EQ(a.BehandelingTypeId, 4);
    EXPECT_EQ(a.ReeksId, 9);
    EXPECT_EQ(a.KlantNaam, Q("Jan de Vries"));
    EXPECT_EQ(a.Behandeling, Q("Medische pedicure"));
    EXPECT_EQ(a.MedewerkerNaam, Q("Ans"));
    EXPECT_EQ(a.Kleur, Q("#3366CC"));
    EXPECT_EQ(a.Status, Q("asBevestigd"));
    EXPECT_EQ(a.Notitie, Q("Bel aan"));
    EXPECT_EQ(a.Adres, Q("Dorpsstraat 1"));
    EXPECT_EQ(a.Postcode, Q("8161 AB"));
    EXPECT_EQ(a.Plaats, Q("Epe"));
    EXPECT_EQ(a.Telefoon, Q("0578-123456"));
    EXPECT_EQ(a.VestigingNaam, Q("Hoofdpraktijk"));
    EXPECT_EQ(a.KamerNaam, Q("Kamer 1"));
    EXPECT_EQ(a.Spiekbriefje, Q("Diabeet"));
    EXPECT_TRUE(a.NieuweKlant && a.HerinneringVerzonden && a.ContactOntbreekt);
    // Worked out from Locatie being "Ambulant", not read from a field of its own.
    EXPECT_TRUE(a.AanHuis());
    EXPECT_EQ(a.Minuten(), 45);
    // The travel text is not part of this answer. Reis delivers it separately, keyed by the
    // appointment id.
    EXPECT_TRUE(a.ReisRegel.isEmpty());
    EXPECT_EQ(r[1].AfspraakId, 13);
}

// The answer has no employee in its items. The client copies the id it asked for into each of
// them, so blocks of several employees can be told apart once they are put together.
TEST_F(AgendaData, NietBeschikbaarKeepsTheEmployeeAskedFor)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("agenda/NietBeschikbaar"),
                    TNepAntwoord::Waarde(R"([{"Start":"2026-03-06T12:00:00","Eind":"2026-03-06T13:00:00","Reden":"Pauze"},
                                             {"Start":"2026-03-07T00:00:00","Eind":"2026-03-08T00:00:00","Reden":""}])"));
    const auto n = TAgendaData::NietBeschikbaar(3, Middag, 2);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].MedewerkerId, 3);
    EXPECT_EQ(n[0].Van, QDateTime(QDate(2026, 3, 6), QTime(12, 0)));
    EXPECT_EQ(n[0].Tot, QDateTime(QDate(2026, 3, 6), QTime(13, 0)));
    EXPECT_EQ(n[0].Reden, Q("Pauze"));
    EXPECT_EQ(n[1].MedewerkerId, 3);
    // A block of a whole day ends at midnight of the next day, so the end is the first moment that
    // is free again and not the last minute of the 7th.
    EXPECT_EQ(n[1].Tot, QDate(2026, 3, 8).startOfDay());
}

// Adds the records an appointment points to, so that a test can store one appointment and have its
// client, employee, room and treatment resolved through the links.
class AfspraakData : public AgendaData {
protected:
    void SetUp() override
    {
        // Overriding hides the base version, and without this call there is no session to send
        // requests through.
        AgendaData::SetUp();
        server.ZetEntiteiten(QStringLiteral("Klant"),
                             {QJsonObject{{QStringLiteral("Id"), 5},
                                          {QStringLiteral("Voornaam"), QStringLiteral("Jan")},
                                          {QStringLiteral("Tussenvoegsel"), QStringLiteral("de")},
                                          {QStringLiteral("Achternaam"), QStringLiteral("Vries")}}});
        server.ZetEntiteiten(QStringLiteral("Medewerker"), {QJsonObject{{QStringLiteral("Id"), 3}}});
        server.ZetEntiteiten(QStringLiteral("Vestiging"), {QJsonObject{{QStringLiteral("Id"), 2}}});
        server.ZetEntiteiten(QStringLiteral("Behandelkamer"), {QJsonObject{{QStringLiteral("Id"), 7}}});
        // The two types differ in the price for home visits: type 4 has its own (49.95), type 6
        // has 0, which must be read as "no separate price" and not as free of charge.
        server.ZetEntiteiten(QStringLiteral("BehandelingType"),
                             {QJsonObject{{QStringLiteral("Id"), 4},
                                          {QStringLiteral("Naam"), QStringLiteral("Medische pedicure")},
                                          {QStringLiteral("Prijs"), 42.5},
                                          {QStringLiteral("PrijsAmbulant"), 49.95},
                                          {QStringLiteral("BtwPercentage"), 21}},
                              QJsonObject{{QStringLiteral("Id"), 6},
                                          {QStringLiteral("Naam"), QStringLiteral("Nagels knippen")},
                                          {QStringLiteral("Prijs"), 25},
                                          {QStringLiteral("PrijsAmbulant"), 0},
                                          {QStringLiteral("BtwPercentage"), 9}}});
    }
    // Stores one appointment with id 12 in place of what the set held before, so it can be called
    // again for each case in a loop. `extra` adds or replaces fields and `weg` leaves fields out.
    void ZetAfspraak(const QJsonObject& extra, const QStringList& weg = {})
    {
        QJsonObject a{{QStringLiteral("Id"), 12},
                      {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(5)")},
                      {QStringLiteral("Medewerker@xdata.ref"), QStringLiteral("Medewerker(3)")},
                      {QStringLiteral("BehandelingType@xdata.ref"), QStringLiteral("BehandelingType(4)")},
                      {QStringLiteral("Vestiging@xdata.ref"), QStringLiteral("Vestiging(2)")},
                      {QStringLiteral("Kamer@xdata.ref"), QStringLiteral("Behandelkamer(7)")},
                      {QStringLiteral("StartTijd"), QStringLiteral("2026-03-06T09:05:37.250")},
                      {QStringLiteral("EindTijd"), QStringLiteral("2026-03-06T09:51:00")},
                      {QStringLiteral("Status"), QStringLiteral("asNoShow")},
                      {QStringLiteral("Locatie"), QStringLiteral("loAmbulant")},
                      {QStringLiteral("Notitie"), QJsonValue::Null}};
        // insert replaces the value of a key that is already there, so the caller names just the
        // fields that differ from the defaults above.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            a.insert(it.key(), it.value());
        // Removal comes last and so wins over `extra`. The unknown-location cases rely on this:
        // they pass a Locatie and then have it taken out.
        for (const QString& lid : weg)
            a.remove(lid);
        server.ZetEntiteiten(QStringLiteral("Afspraak"), {a});
    }
};

TEST_F(AfspraakData, AfspraakMapsTheAppointment)
{
    ZetAfspraak({});
    const TAfspraakGegevens g = TAgendaData::Afspraak(12);
    EXPECT_EQ(g.Id, 12);
    EXPECT_EQ(g.Status, Q("asNoShow"));
    EXPECT_EQ(g.KlantId, 5);
    EXPECT_EQ(g.KlantNaam, Q("Jan de Vries"));
    EXPECT_EQ(g.KlantAchternaam, Q("Vries"));
    EXPECT_EQ(g.MedewerkerId, 3);
    EXPECT_EQ(g.BehandelingTypeId, 4);
    EXPECT_EQ(g.VestigingId, 2);
    EXPECT_EQ(g.KamerId, 7);
    // Seconds and milliseconds are cut off: 09:05:37.250 becomes 09:05, which is what a form that
    // edits hours and minutes can show and send back.
    EXPECT_EQ(g.Start, QDateTime(QDate(2026, 3, 6), QTime(9, 5)));
    // The length is measured from the stored start, before the seconds are cut: 09:05:37.250 to
    // 09:51:00 is 45 minutes and almost 23 seconds, so 45. Measuring from the shortened start
    // would give 46 and lengthen the appointment on the next save.
    EXPECT_EQ(g.DuurMinuten, 45);
    // The stored note is a JSON null and must come out as an empty text.
    EXPECT_EQ(g.Notitie, QString());
    EXPECT_TRUE(g.AanHuis);
}

// Links can be absent from an answer. The ids are then 0 and the name is empty, and reading the
// appointment does not fail on it.
TEST_F(AfspraakData, AfspraakWithoutLinksGivesZeroIds)
{
    ZetAfspraak({{QStringLiteral("Locatie"), QStringLiteral("loSalon")}, {QStringLiteral("Notitie"), QStringLiteral("Let op")}},
                {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Medewerker@xdata.ref"),
                 QStringLiteral("Vestiging@xdata.ref"), QStringLiteral("Kamer@xdata.ref")});
    const TAfspraakGegevens g = TAgendaData::Afspraak(12);
    EXPECT_EQ(g.KlantId + g.MedewerkerId + g.VestigingId + g.KamerId, 0);
    EXPECT_EQ(g.KlantNaam, QString());
    EXPECT_EQ(g.Notitie, Q("Let op"));
    EXPECT_FALSE(g.AanHuis);
}

TEST_F(AfspraakData, AfrekenGegevensPricesAndTexts)
{
    const struct {
        const char* naam;
        const char* locatie;
        const char* type;
        qint64 prijs;
        const char* omschrijving;
        double btw;
    } gevallen[] = {
        {"aan huis", "loAmbulant", "BehandelingType(4)", 499500, "Medische pedicure (aan huis)", 21},
        {"aan huis zonder eigen prijs", "loAmbulant", "BehandelingType(6)", 250000, "Nagels knippen (aan huis)", 9},
        {"salon", "loSalon", "BehandelingType(4)", 425000, "Medische pedicure", 21},
    };
    for (const auto& c : gevallen) {
        SCOPED_TRACE(c.naam);
        // The status stays asNoShow in these cases, so a client who did not turn up can still be
        // charged.
        ZetAfspraak({{QStringLiteral("Locatie"), Q(c.locatie)}, {QStringLiteral("BehandelingType@xdata.ref"), Q(c.type)}});
        const TAfrekenGegevens a = TAgendaData::AfrekenGegevens(12);
        EXPECT_EQ(a.AfspraakId, 12);
        EXPECT_EQ(a.KlantId, 5);
        EXPECT_EQ(a.KlantNaam, Q("Jan de Vries"));
        EXPECT_EQ(a.Prijs, Currency::VanEenheden(c.prijs));
        EXPECT_EQ(a.Omschrijving, Q(c.omschrijving));
        EXPECT_EQ(a.Btw, c.btw);
        // Built from the start time, with day and month without leading zeros but the time with
        // them.
        EXPECT_EQ(a.Opmerking, Q("Afspraak 6-3-2026 09:05"));
        // Reading the details makes no invoice yet; zero and an empty number are the state from
        // which MaakAfrekenFactuur starts.
        EXPECT_EQ(a.FactuurId, 0);
        EXPECT_TRUE(a.Nummer.isEmpty());
    }
}

// What of an appointment the client does not know is named, and such an
// appointment is not checked out (the salon price would be charged).
TEST_F(AfspraakData, UnknownStatusOrLocationIsNamedAndNotCheckedOut)
{
    // Status and Locatie are raw JSON values, because a case may also hold a number where a text
    // is expected.
    const struct {
        QJsonValue Status;
        QJsonValue Locatie;
        bool Weg; // Locatie left out of the answer
        // An unknown name is repeated as received, such as "status asVerzet". A number or an
        // absent field has no name to repeat and becomes "onbekend". Two unknown parts are joined
        // with a comma, status first.
        const char* Onbekend;
    } gevallen[] = {
        {QStringLiteral("asNoShow"), QStringLiteral("loSalon"), false, ""},
        {QStringLiteral("asVerzet"), QStringLiteral("loSalon"), false, "status asVerzet"},
        {QStringLiteral("asGepland"), QStringLiteral("loBuiten"), false, "locatie loBuiten"},
        {7, 2, false, "status onbekend, locatie onbekend"},
        {QStringLiteral("asGepland"), QJsonValue(), true, "locatie onbekend"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Onbekend);
        ZetAfspraak({{QStringLiteral("Status"), g.Status}, {QStringLiteral("Locatie"), g.Locatie}},
                    g.Weg ? QStringList{QStringLiteral("Locatie")} : QStringList{});
        const TAfspraakGegevens a = TAgendaData::Afspraak(12);
        EXPECT_EQ(a.Onbekend.toStdString(), g.Onbekend);
        // An unknown location must not be taken for a home visit, so this holds in each case. It
        // also means that AanHuis alone cannot tell the salon from an unknown place; Onbekend has
        // to be looked at too.
        EXPECT_FALSE(a.AanHuis);
        // The first case is the counterpart: nothing is unknown there, so checkout goes through at
        // the salon price. Without it the test would also pass if checkout were refused for all
        // appointments.
        if (*g.Onbekend == 0) {
            EXPECT_EQ(TAgendaData::AfrekenGegevens(12).Prijs, Currency::VanEenheden(425000));
            continue;
        }
        // The refusal repeats the same list of unknown values, so the user sees which one stopped
        // the checkout.
        EXPECT_EQ(Fout([] { TAgendaData::AfrekenGegevens(12); }),
                  Q("deze afspraak heeft een waarde die dit programma niet kent (") + Q(g.Onbekend) +
                      Q("), dus afrekenen kan niet."));
    }
}

TEST_F(AfspraakData, NotFoundTexts)
{
    server.ZetEntiteiten(QStringLiteral("Afspraak"), {});
    EXPECT_EQ(Fout([] { TAgendaData::Afspraak(12); }), Q("Afspraak niet gevonden"));
    EXPECT_EQ(Fout([] { TAgendaData::AfrekenGegevens(12); }), Q("Afspraak of behandeling niet gevonden"));
    // Checkout needs both a treatment, for the price, and a client, for the invoice. A missing
    // link to either gives the same text as a missing appointment.
    for (const char* lid : {"BehandelingType@xdata.ref", "Klant@xdata.ref"}) {
        ZetAfspraak({}, {Q(lid)});
        EXPECT_EQ(Fout([] { TAgendaData::AfrekenGegevens(12); }), Q("Afspraak of behandeling niet gevonden")) << lid;
    }
    // A prepared answer goes before the stored records of the set. The server's own message must
    // come through here: a failed request is not the same as an appointment that does not exist.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Afspraak"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Database weg")));
    EXPECT_TRUE(Fout([] { TAgendaData::Afspraak(12); }).contains(Q("Database weg")));
}

// ---- quick checkout ----

class AfrekenFactuur : public AgendaData {
protected:
    void SetUp() override
    {
        AgendaData::SetUp();
        // The handler reads `nummer` when a request arrives, so a test may change it after SetUp.
        // It also counts the invoices, which is how the tests notice a second one for the same
        // appointment.
        server.Route(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur"), [this](const TOpgenomenVerzoek&) {
            ++gemaakt;
            return TNepAntwoord::Waarde(JsonTekst(nummer));
        });
        // The open amount differs from the treatment price of 49.95, so the price left in the
        // record shows whether it was replaced by what the server says is due.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenBedrag"), TNepAntwoord::Waarde("30.25"));
        // Two invoices share the number, to fix which hit is taken. These records copy `nummer` at
        // this point; a test that changes it has to store them again.
        server.ZetEntiteiten(QStringLiteral("Factuur"),
                             {QJsonObject{{QStringLiteral("Id"), 40}, {QStringLiteral("Nummer"), nummer}},
                              QJsonObject{{QStringLiteral("Id"), 41}, {QStringLiteral("Nummer"), nummer}}});
        a.KlantId = 5;
        a.TypeId = 4;
        a.Omschrijving = QStringLiteral("Medische pedicure (aan huis)");
        a.Opmerking = QStringLiteral("Afspraak 6-3-2026 09:05");
        a.Prijs = Currency::VanEenheden(499500);
        a.Btw = 21;
    }
    QString nummer = QStringLiteral("F2026-0042");
    int gemaakt = 0;
    TAfrekenGegevens a;
};

TEST_F(AfrekenFactuur, MakesOneInvoiceAndReadsTheOpenAmount)
{
    TAgendaData::MaakAfrekenFactuur(a);
    EXPECT_EQ(a.Nummer, nummer);
    // With ids 40 and 41 both matching, 41 is used, and the open amount is asked for that same id.
    EXPECT_EQ(a.FactuurId, 41) << "the last hit";
    // 30.25 in the answer, in ten-thousandths.
    EXPECT_EQ(a.Prijs, Currency::VanEenheden(302500));

    // A copy of the list, which stays usable after the requests are cleared below. The order
    // counts: first the invoice, then the lookup by number, then the open amount.
    const auto verzoeken = server.Verzoeken();
    ASSERT_GE(verzoeken.size(), 3u);
    const QJsonObject body = verzoeken[0].Json();
    EXPECT_EQ(body.value(u"KlantId").toInt(), 5);
    EXPECT_EQ(body.value(u"Opmerking").toString(), Q("Afspraak 6-3-2026 09:05"));
    const QJsonArray regels = body.value(u"Regels").toArray();
    ASSERT_EQ(regels.size(), 1);
    const QJsonObject r = regels.at(0).toObject();
    EXPECT_EQ(r.value(u"Omschrijving").toString(), Q("Medische pedicure (aan huis)"));
    EXPECT_EQ(r.value(u"Aantal").toDouble(), 1.0);
    // The line carries the price that was in the record before the call. The open amount is read
    // later and must not end up on the invoice itself.
    EXPECT_EQ(r.value(u"Stuksprijs").toDouble(), 49.95);
    EXPECT_EQ(r.value(u"BtwPercentage").toDouble(), 21.0);
    EXPECT_EQ(r.value(u"BehandelingTypeId").toInt(), 4);
    // toInt gives 0 for an absent key as well, so this and the discount below accept both a zero
    // that is sent and a field that is left out.
    EXPECT_EQ(r.value(u"ProductId").toInt(), 0);
    EXPECT_EQ(r.value(u"KortingBedrag").toDouble(), 0.0);
    EXPECT_EQ(verzoeken[1].QueryWaarde(QStringLiteral("$filter")), Q("Nummer eq 'F2026-0042'"));
    EXPECT_EQ(verzoeken[2].QueryWaarde(QStringLiteral("FactuurId")), Q("41"));

    // The record now has its invoice id, so a second call has nothing left to do: no new invoice
    // and no new lookup. A double click on the checkout button is harmless for that reason.
    server.WisVerzoeken();
    TAgendaData::MaakAfrekenFactuur(a);
    EXPECT_EQ(gemaakt, 1);
    EXPECT_EQ(server.Aantal(), 0u);
}

// The number comes from the server, yet it is written as a literal as well.
TEST_F(AfrekenFactuur, NumberIsQuotedInTheFilter)
{
    nummer = QStringLiteral("F'26 & co");
    // The stored invoice still has the number from SetUp and must be replaced to match the new
    // one.
    server.ZetEntiteiten(QStringLiteral("Factuur"), {QJsonObject{{QStringLiteral("Id"), 40}, {QStringLiteral("Nummer"), nummer}}});
    TAgendaData::MaakAfrekenFactuur(a);
    // The second request is the lookup. The quote in F'26 is doubled inside the literal, and the
    // ampersand arrives as part of the number instead of ending the parameter.
    EXPECT_EQ(server.Verzoeken()[1].QueryWaarde(QStringLiteral("$filter")), Q("Nummer eq 'F''26 & co'"));
    EXPECT_EQ(a.FactuurId, 40);
}

TEST_F(AfrekenFactuur, InvoiceNotFoundRaisesAndKeepsTheNumber)
{
    // The invoice is made but the lookup finds nothing, the awkward moment halfway through the
    // checkout.
    server.ZetEntiteiten(QStringLiteral("Factuur"), {});
    const QString fout = Fout([&] { TAgendaData::MaakAfrekenFactuur(a); });
    EXPECT_EQ(fout, Q("Factuur F2026-0042 is aangemaakt, maar niet teruggevonden; er is geen betaling geregistreerd."));
    // The number must be kept although the call raised, as it is the sign that the invoice exists.
    // The id stays 0, and with that Betaal refuses to send a payment.
    EXPECT_EQ(a.Nummer, nummer);
    EXPECT_EQ(a.FactuurId, 0);
    // A retry looks again but makes no second invoice.
    server.ZetEntiteiten(QStringLiteral("Factuur"), {QJsonObject{{QStringLiteral("Id"), 40}, {QStringLiteral("Nummer"), nummer}}});
    // With the number filled in, the call skips making the invoice and goes on from the lookup, so
    // the count stays at 1 while the id and the open amount are now completed.
    TAgendaData::MaakAfrekenFactuur(a);
    EXPECT_EQ(gemaakt, 1);
    EXPECT_EQ(a.FactuurId, 40);
    EXPECT_EQ(a.Prijs, Currency::VanEenheden(302500));
}

TEST_F(AfrekenFactuur, UnreadOpenAmountRaisesAndPaysNothing)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenBedrag"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Even niet")));
    const QString fout = Fout([&] { TAgendaData::MaakAfrekenFactuur(a); });
    // The message names the invoice, since that does exist by now, and ends with what the server
    // answered.
    EXPECT_TRUE(fout.startsWith(Q("Het openstaande bedrag van factuur F2026-0042 kon niet worden gelezen: "))) << fout.toStdString();
    EXPECT_TRUE(fout.contains(Q("Even niet")));
    EXPECT_EQ(a.Nummer, nummer);
    // The lookup had found invoice 41, yet its id is not put in the record until the open amount
    // is known. A half-filled record would let Betaal register 49.95 on an invoice with a
    // different amount due.
    EXPECT_EQ(a.FactuurId, 0);
    EXPECT_EQ(a.Prijs, Currency::VanEenheden(499500));
    server.WisVerzoeken();
    TAgendaData::Betaal(a, QStringLiteral("bwPin"));
    EXPECT_EQ(server.Aantal(), 0u);
}

// An answer without the open amount is no zero: nothing counts as paid.
TEST_F(AfrekenFactuur, AnswerWithoutTheOpenAmountRaisesAndPaysNothing)
{
    // Three ways to have no amount: no key at all, a key that differs in case, and a null. Read
    // with a default, each would give 0 and make the invoice look settled.
    for (const char* antwoord : {"{}", R"({"Value":40})", R"({"value":null})"}) {
        SCOPED_TRACE(antwoord);
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenBedrag"),
                        TNepAntwoord::Json(200, QByteArray(antwoord)));
        // The record is shared by the rounds. The first one stores the number, so the later rounds
        // start at the lookup and again reach the open amount.
        const QString fout = Fout([&] { TAgendaData::MaakAfrekenFactuur(a); });
        // What the answer held goes to the log, not to the user.
        EXPECT_EQ(fout, Q("Het openstaande bedrag van factuur F2026-0042 kon niet worden gelezen: "
                          "Het antwoord van de server is onleesbaar."));
        EXPECT_EQ(a.FactuurId, 0);
        server.WisVerzoeken();
        TAgendaData::Betaal(a, QStringLiteral("bwPin"));
        EXPECT_EQ(server.Aantal(), 0u);
    }
}

// The number is stored as soon as the invoice is made, before the lookup is tried. A server
// failure in between therefore leaves enough behind for a retry that makes no second invoice.
TEST_F(AfrekenFactuur, FailedInvoiceQueryKeepsTheNumber)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Factuur"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Database weg")));
    EXPECT_TRUE(Fout([&] { TAgendaData::MaakAfrekenFactuur(a); }).contains(Q("Database weg")));
    EXPECT_EQ(a.Nummer, nummer);
    EXPECT_EQ(gemaakt, 1);
}

// ---- travel lines ----

TEST_F(AgendaData, ReisMakesLinesAndDayTotals)
{
    // The stops cover the rules for a line: one without an appointment (id 0) gets none despite
    // its 5 km, one with a message shows that instead of a distance, 0 minutes are left out, and a
    // stop of 0 km without a message gets no line even though it has minutes. The second day has
    // null for its stops and must still give a day total.
    const QByteArray dagen = R"({"value":[
        {"Datum":"2026-03-06T00:00:00","MedewerkerId":3,"TotaalKm":41.5,"Geschat":true,"Stops":[
            {"AfspraakId":0,"Km":5,"Melding":""},
            {"AfspraakId":11,"Km":0,"Melding":"Adres NIET gevonden"},
            {"AfspraakId":12,"Km":12.34,"Minuten":0,"Geschat":false},
            {"AfspraakId":13,"Km":8,"Minuten":15,"Geschat":true},
            {"AfspraakId":14,"Km":0,"Minuten":10}]},
        {"Datum":"2026-03-07T00:00:00","MedewerkerId":3,"TotaalKm":0,"Stops":null}]})";
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"), TNepAntwoord::Json(200, dagen));
    // Dutch decimals whatever the locale.
    const QLocale oud;
    // An English default would print 12.3, so the commas expected below can come only from code
    // that sets its own number format.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const TReisAgenda r = TAgendaData::Reis(Middag, 2, 3);
    // The default locale belongs to the whole process, so it is put back right after the call and
    // before the checks; later tests would otherwise run with the American one.
    QLocale::setDefault(oud);

    const TOpgenomenVerzoek v = server.Laatste();
    // This service gets its dates with a midnight time, unlike the agenda calls, which send the
    // bare date. The 14:30 of the argument is dropped here too.
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("VanDatum")), Q("2026-03-06T00:00:00"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("TotDatum")), Q("2026-03-08T00:00:00"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("MedewerkerId")), Q("3"));

    const struct {
        int id;
        const char* regel;
    } regels[] = {
        {11, "Reis: adres niet gevonden"},
        {12, "Reis: 12,3 km"},
        {13, "Reis: 8,0 km (15 min) geschat"},
    };
    // Asserted before the loop, which indexes both lists side by side.
    ASSERT_EQ(r.Afspraken.size(), std::size(regels));
    for (size_t i = 0; i < std::size(regels); ++i) {
        EXPECT_EQ(r.Afspraken[i].AfspraakId, regels[i].id);
        EXPECT_EQ(r.Afspraken[i].Regel, Q(regels[i].regel));
    }
    ASSERT_EQ(r.Dagen.size(), 2u);
    EXPECT_EQ(r.Dagen[0].Datum, QDate(2026, 3, 6).startOfDay());
    EXPECT_EQ(r.Dagen[0].MedewerkerId, 3);
    // Taken from TotaalKm as sent. The stops add up to 25.34, so a total worked out from them
    // would differ.
    EXPECT_EQ(r.Dagen[0].Km, 41.5);
    EXPECT_TRUE(r.Dagen[0].Geschat);
    EXPECT_EQ(r.Dagen[1].Datum, QDate(2026, 3, 7).startOfDay());
    EXPECT_EQ(r.Dagen[1].Km, 0.0);
}

TEST_F(AgendaData, ReisWithEmptyBodyOrFailure)
{
    // An empty body with status 200 means there is nothing to travel and gives two empty lists. A
    // failure, in contrast, raises with just the server's text.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"), TNepAntwoord::Tekst(200, {}));
    const TReisAgenda r = TAgendaData::Reis(Middag, 1, 0);
    EXPECT_TRUE(r.Afspraken.empty() && r.Dagen.empty());
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Routeplanner weg")));
    EXPECT_EQ(Fout([&] { TAgendaData::Reis(Middag, 1, 0); }), Q("Routeplanner weg"));
}

// ---- texts and colours ----

TEST(AgendaTeksten, StatusTekst)
{
    // Upper and lower case do not matter. An unknown status is shown as it came, so a status added
    // on the server stays visible instead of turning into a blank.
    const struct {
        const char* status;
        const char* tekst;
    } gevallen[] = {
        {"asGepland", "Gepland"},       {"ASVOLTOOID", "Voltooid"},       {"asBevestigd", "Bevestigd"},
        {"asnoshow", "Niet verschenen (no-show)"}, {"asGeannuleerd", "Geannuleerd"}, {"asOnbekend", "asOnbekend"},
        {"", ""},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(AfspraakStatusTekst(Q(g.status)), Q(g.tekst)) << g.status;
}

TEST(AgendaTeksten, RegelMethods)
{
    TAgendaRegel r;
    r.Locatie = QStringLiteral("AMBULANT");
    r.Status = QStringLiteral("asgeannuleerd");
    r.Start = QDateTime(QDate(2026, 3, 6), QTime(10, 0));
    r.Eind = r.Start.addSecs(-(90 * 60 + 30)); // before the start, with half a minute
    EXPECT_TRUE(r.AanHuis() && r.IsAmbulant());
    EXPECT_TRUE(r.Geannuleerd() && r.IsGeannuleerd());
    // The gap is 5430 seconds, or 90.5 minutes, and runs backwards. The result drops the sign and
    // the half minute: 90, not -90 or 91.
    EXPECT_EQ(r.Minuten(), 90);
    EXPECT_EQ(r.DuurMinuten(), 90);
}

// Fills in each part of the tip at once to fix the order of the lines, their labels and the CRLF
// line ends.
TEST(AgendaTeksten, TipOfAFullLine)
{
    TAgendaRegel r;
    r.Start = QDateTime(QDate(2026, 3, 6), QTime(9, 5));
    r.Eind = QDateTime(QDate(2026, 3, 6), QTime(9, 50));
    r.KlantNaam = QStringLiteral("Jan de Vries");
    r.Behandeling = QStringLiteral("Medische pedicure");
    r.Locatie = QStringLiteral("Ambulant");
    r.MedewerkerNaam = QStringLiteral("Ans");
    r.KamerNaam = QStringLiteral("Kamer 1");
    r.VestigingNaam = QStringLiteral("Epe");
    r.Status = QStringLiteral("asNoShow");
    r.Telefoon = QStringLiteral("0578-123456");
    r.Adres = QStringLiteral("Dorpsstraat 1");
    r.Plaats = QStringLiteral("Epe");
    r.ReisRegel = QStringLiteral("Reis: 8,0 km");
    r.NieuweKlant = true;
    r.ContactOntbreekt = true;
    r.Spiekbriefje = QStringLiteral("Diabeet");
    r.ReeksId = 4;
    r.HerinneringVerzonden = true;
    // The trailing line break must be trimmed, as the expected text ends with the last word. The
    // note comes last, after a blank line and without a label; the line labelled "Notitie:" holds
    // the Spiekbriefje.
    r.Notitie = QStringLiteral("Bel twee keer aan\r\n");
    EXPECT_EQ(AgendaRegelTip(r), Q("09:05 – 09:50   Jan de Vries\r\n"
                                   "Medische pedicure (aan huis)\r\n"
                                   "Pedicure: Ans\r\n"
                                   "Kamer: Kamer 1\r\n"
                                   "Vestiging: Epe\r\n"
                                   "Status: Niet verschenen (no-show)\r\n"
                                   "Tel.: 0578-123456\r\n"
                                   "Adres: Dorpsstraat 1, Epe\r\n"
                                   "Reis: 8,0 km\r\n"
                                   "Nieuwe klant (eerste afspraak)\r\n"
                                   "Let op: geen e-mail en geen mobiel nummer bekend\r\n"
                                   "Notitie: Diabeet\r\n"
                                   "Onderdeel van een herhaalreeks\r\n"
                                   "Herinnering is verstuurd\r\n"
                                   "\r\n"
                                   "Bel twee keer aan"));

    // A bare line drops the parts that have no value, labels included, but keeps the first two
    // lines: after the times come three spaces and no name, then an empty line where the treatment
    // would be. The text ends without a line break.
    TAgendaRegel kaal;
    kaal.Start = QDateTime(QDate(2026, 3, 6), QTime(14, 0));
    kaal.Eind = QDateTime(QDate(2026, 3, 6), QTime(14, 30));
    kaal.Status = QStringLiteral("asGepland");
    EXPECT_EQ(AgendaRegelTip(kaal), Q("14:00 – 14:30   \r\n\r\nStatus: Gepland"));
}

TEST(AgendaKleuren, KleurUitHex)
{
    // A colour that appears in none of the rows, so falling back to it cannot be confused with a
    // parsed value.
    const TKleur standaard = 0xFF123456u;
    const struct {
        const char* tekst;
        TKleur kleur;
    } gevallen[] = {
        {" #00FF00 ", 0xFF00FF00u}, {"abcdef", 0xFFABCDEFu}, {"#3366cc", 0xFF3366CCu}, {"#123", standaard},
        {"00FF0G", standaard},      {"##00FF00", standaard}, {"0x00FF", standaard},   {"", standaard},
        {"#00FF00FF", standaard},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(KleurUitHex(Q(g.tekst), standaard), g.kleur) << g.tekst;
}

TEST(AgendaKleuren, KleurLichter)
{
    // Each channel moves towards 255 by the factor. In the last row 10 becomes 10 + 245 * 0.25 =
    // 71.25, so 71 (47 hex); 20 becomes 78.75, so 79 (4F); and 30 becomes 86.25, so 86 (56). Exact
    // halves go to the even number, which is why 127.5 and 128.5 both give 128.
    const struct {
        TKleur kleur;
        float factor;
        TKleur uit;
    } gevallen[] = {
        {0x80336699u, 0.0f, 0xFF336699u}, // alpha becomes opaque
        {0xFF336699u, 1.0f, 0xFFFFFFFFu},
        {0xFF000000u, 0.5f, 0xFF808080u}, // 127.5 to the even 128
        {0xFF020202u, 0.5f, 0xFF808080u}, // 128.5 to the even 128
        {0xFF0A141Eu, 0.25f, 0xFF474F56u},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(KleurLichter(g.kleur, g.factor), g.uit) << std::hex << g.kleur << " " << g.factor;
}

TEST(AgendaKleuren, ContrastKleur)
{
    // The two greys lie one step apart and pin down where the choice turns from white to black
    // text. The outcomes fit picking the higher contrast by relative luminance: pure red (0.2126)
    // gives about 5.25 against black and 4.00 against white, so black, while blue (0.0722) gives
    // white. A plain average of the channels would treat red and blue alike.
    const struct {
        TKleur achtergrond;
        TKleur uit;
    } gevallen[] = {
        {0xFFFFFFFFu, 0xFF000000u}, {0xFF000000u, 0xFFFFFFFFu}, {0xFFFF0000u, 0xFF000000u},
        {0xFF0000FFu, 0xFFFFFFFFu}, {0xFF767676u, 0xFF000000u}, {0xFF757575u, 0xFFFFFFFFu},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(ContrastKleur(g.achtergrond), g.uit) << std::hex << g.achtergrond;
}

} // namespace
