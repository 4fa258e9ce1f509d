// Office figures and marketing data access against the fake server, and the
// text rules of the marketing screen.

#include "DataTestBasis.h"
#include "uKantoorData.h"

namespace {

// Checks the TKantoorData calls against a fake server, and the helper functions that turn kinds,
// statuses and segments into screen text. A server test first stores an answer under a verb and
// path, then makes the call, and then looks at the recorded request or at the records built from
// the JSON. The stored answers belong to the fixture's server object, so an answer has to be in
// place before its call and a later one for the same path takes over. The text tests at the end
// need no server and run as tables of input and expected output.
const QDateTime Van(QDate(2026, 1, 1), QTime(13, 15));
// Both moments carry a time of day on purpose. The expected parameters are bare dates, 2026-01-01
// and 2026-03-31, so a call that let 13:15 or 18:00 through, or moved the end to the next day,
// would fail.
const QDateTime Tot(QDate(2026, 3, 31), QTime(18, 0));

// Adds nothing to DataTest; it gives these tests their own suite name, while the server object and
// helpers such as ZagVerzoek and FoutVan come from the base.
class KantoorData : public DataTest {};

// One row of the request table. Rows are filled by position, so a new or moved member means
// changing each row below.
struct TKantoorGeval {
    const char* Naam;
    // Wraps the call so that functions with different return types fit one table. Calls that
    // return records drop them and give back an empty QString; their mapping is tested separately
    // further down.
    std::function<QString()> Roep;
    const char16_t* Verb;
    const char16_t* Pad;
    // Expected parameters as name and plain text value. An empty list goes with calls that take no
    // arguments, such as Debiteuren and NuVerwerken.
    std::vector<std::pair<const char16_t*, const char16_t*>> Waarden;
    QByteArray Antwoord;
    // Compared with what Roep returns. For rows that drop their result this is "", which matches
    // because Qt treats a null and an empty QString as equal.
    const char* Resultaat;
};

// Proves for each call which verb, path and parameters reach the server, and for calls that return
// text or an amount also that the value in the answer comes back.
TEST_F(KantoorData, CallsSendWholeDaysAndTheirParameters)
{
    // A list answer without records, enough for calls whose result is dropped. BtwAangifte gets
    // "{}" instead, because its figures sit directly in the top object and not under "value".
    const QByteArray leeg = R"J({"value":[]})J";
    // Zero and empty arguments have rows of their own: Terugkomen(0) must still send
    // StandaardWeken=0, and an empty Soort or Aan is expected as an empty value. The search text
    // is trimmed, so "  Jansen " becomes "Jansen" and three spaces become "". That last row lists
    // just Zoek, since the row before it already covers the dates.
    const std::vector<TKantoorGeval> gevallen = {
        {"OmzetPerMaand", [] { TKantoorData::OmzetPerMaand(2026); return QString(); }, u"GET", u"rapporten/OmzetPerMaand",
         {{u"Jaar", u"2026"}}, leeg, ""},
        {"Debiteuren", [] { return TKantoorData::Debiteuren().NaarTekst(); }, u"GET", u"rapporten/DebiteurenTotaal", {},
         R"J({"value":1234.56})J", "1234.56"},
        {"BtwPerTarief", [] { TKantoorData::BtwPerTarief(Van, Tot); return QString(); }, u"GET", u"rapporten/BtwPerTarief",
         {{u"VanDatum", u"2026-01-01"}, {u"TotDatum", u"2026-03-31"}}, leeg, ""},
        {"BtwAangifte", [] { TKantoorData::BtwAangifte(Van, Tot); return QString(); }, u"GET", u"rapporten/BtwAangifte",
         {{u"VanDatum", u"2026-01-01"}, {u"TotDatum", u"2026-03-31"}, {u"HandmatigProRata", u"0"}}, "{}", ""},
        {"Kosten", [] { TKantoorData::Kosten(Van, Tot); return QString(); }, u"GET", u"inkoop/KostenPerKostensoort",
         {{u"VanDatum", u"2026-01-01"}, {u"TotDatum", u"2026-03-31"}}, leeg, ""},
        {"Terugkomen", [] { TKantoorData::Terugkomen(0); return QString(); }, u"GET", u"rapporten/RecallLijst",
         {{u"StandaardWeken", u"0"}}, leeg, ""},
        {"Resultaten", [] { TKantoorData::Resultaten(Van, Tot); return QString(); }, u"GET", u"marketing/Resultaten",
         {{u"Van", u"2026-01-01"}, {u"Tot", u"2026-03-31"}}, leeg, ""},
        {"Ontvangers",
         [] {
             // Segment and SegmentParam are the two members set here, and SegmentParam travels
             // under the shorter name Param.
             TMailingInfo m;
             m.Segment = QStringLiteral("groep");
             m.SegmentParam = QStringLiteral("7");
             TKantoorData::Ontvangers(m);
             return QString();
         },
         u"GET", u"marketing/SegmentOntvangers", {{u"Segment", u"groep"}, {u"Param", u"7"}}, leeg, ""},
        {"AutoVoorbeeld", [] { TKantoorData::AutoVoorbeeld(QStringLiteral("jarig")); return QString(); }, u"GET",
         u"marketing/Voorbeeld", {{u"Soort", u"jarig"}}, leeg, ""},
        {"AutoTestmail",
         [] {
             // The text holds a line break, an ampersand, a question mark in the subject and a
             // placeholder in braces. All must arrive unchanged, so they would expose wrong
             // encoding or a placeholder filled in too early. The empty last argument becomes an
             // empty Aan.
             return TKantoorData::AutoTestmail(QStringLiteral("review"), QStringLiteral("Hoe was het?"),
                                               U8("Beste {voornaam},\r\nDank & groet"), QString());
         },
         u"POST", u"marketing/Testmail",
         {{u"Soort", u"review"}, {u"Onderwerp", u"Hoe was het?"}, {u"Tekst", u"Beste {voornaam},\r\nDank & groet"}, {u"Aan", u""}},
         R"J({"value":"Testmail verstuurd naar info@praktijk.nl"})J", "Testmail verstuurd naar info@praktijk.nl"},
        {"Verstuur", [] { return TKantoorData::Verstuur(12); }, u"POST", u"marketing/VerstuurMailing",
         {{u"MailingId", u"12"}}, R"J({"value":""})J", ""},
        {"NuVerwerken", [] { return TKantoorData::NuVerwerken(); }, u"POST", u"marketing/NuVerwerken", {},
         R"J({"value":"3 berichten verstuurd"})J", "3 berichten verstuurd"},
        {"Berichten", [] { TKantoorData::Berichten(Van, Tot, QStringLiteral("  Jansen ")); return QString(); }, u"GET",
         u"marketing/Logboek",
         {{u"Van", u"2026-01-01"}, {u"Tot", u"2026-03-31"}, {u"Soort", u""}, {u"Zoek", u"Jansen"}}, leeg, ""},
        {"BerichtenSpaties", [] { TKantoorData::Berichten(Van, Tot, QStringLiteral("   ")); return QString(); }, u"GET",
         u"marketing/Logboek", {{u"Zoek", u""}}, leeg, ""},
    };
    for (const auto& g : gevallen) {
        // Puts the row's name in the failure message; without it, a failure inside the loop would
        // not tell which call it was.
        SCOPED_TRACE(g.Naam);
        server.Antwoord(QString::fromUtf16(g.Verb), QString::fromUtf16(g.Pad), TNepAntwoord::Json(200, g.Antwoord));
        // Forgets the requests of earlier rows before the call. Otherwise a row could pass on a
        // request left by the previous one, as with the two rows that share marketing/Logboek.
        server.WisVerzoeken();
        EXPECT_EQ(g.Roep(), U8(g.Resultaat));
        ZagVerzoek(QString::fromUtf16(g.Verb), QString::fromUtf16(g.Pad), g.Waarden);
    }
}

// Checks field by field where each JSON value ends up. Several members have other names than their
// JSON keys, so a renamed key on either side shows up here.
TEST_F(KantoorData, FiguresMapTheServersRecords)
{
    // The second record has no amounts at all and must still give a row. February comes before
    // January so that sorting on the client would be noticed.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("rapporten/OmzetPerMaand"),
                    TNepAntwoord::Json(200, R"J({"value":[{"Periode":"februari","OmzetBehandelingen":4200,)J"
                                            R"J("OmzetProducten":350.5,"Btw":240.3,"Totaal":4790.8,"AantalFacturen":96},)J"
                                            R"J({"Periode":"januari","AantalFacturen":1}]})J"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("rapporten/BtwPerTarief"),
                    TNepAntwoord::Json(200, R"J({"value":[{"Percentage":9,"Grondslag":100,"BtwBedrag":9,)J"
                                            R"J("TotaalInclBtw":109,"AantalRegels":4}]})J"));
    // The figures tell similar fields apart: ProRataPercentage is 80 and ProRataBerekend 75, and
    // ProRata must be 80. TeBetalen is -12.34 although 630 - 56 is 574, so the amount has to be
    // taken from the server and not worked out again.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("rapporten/BtwAangifte"),
                    TNepAntwoord::Json(200, R"J({"VerschuldigdeBtw":630,"OmzetBelastExcl":3000,"OmzetVrijgesteldExcl":1000,)J"
                                            R"J("ProRataPercentage":80,"ProRataBerekend":75,"VoorbelastingBelast":40,)J"
                                            R"J("VoorbelastingVrijgesteld":10,"VoorbelastingGemengd":20,)J"
                                            R"J("VoorbelastingGemengdAftrekbaar":16,"TotaalAftrekbaar":56,"TeBetalen":-12.34})J"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("inkoop/KostenPerKostensoort"),
                    TNepAntwoord::Json(200, R"J({"value":[{"Kostensoort":"Huur","BedragExclBtw":1000,"BtwBedrag":210,)J"
                                            R"J("BtwVolledig":210,"BtwNaarRato":0,"BtwNietAftrekbaar":0,)J"
                                            R"J("BedragInclBtw":1210,"AantalFacturen":3}]})J"));
    // The recall record uses general keys: Titel becomes Naam, ReferentieId becomes KlantId and
    // Datum becomes LaatsteBezoek.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("rapporten/RecallLijst"),
                    TNepAntwoord::Json(200, R"J({"value":[{"Datum":"2025-11-20T10:30:00","Soort":"recall","Titel":"Jan Berg",)J"
                                            R"J("Details":"Basis; 6 weken","Bedrag":0,"ReferentieId":31}]})J"));
    const auto o = TKantoorData::OmzetPerMaand(2026);
    // ASSERT and not EXPECT, because the lines after it index the list; with too few records the
    // test must stop here and not read past the end.
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0].Naam, QStringLiteral("februari"));
    // VanEenheden counts in ten-thousandths: 350.5 is 3505000 and 240.3 is 2403000. VanHeel takes
    // whole amounts, so VanHeel(9) is 9.00.
    EXPECT_EQ(o[0].Producten, Currency::VanEenheden(3505000));
    EXPECT_EQ(o[0].Btw, Currency::VanEenheden(2403000));
    EXPECT_EQ(o[0].Facturen, 96);
    EXPECT_EQ(o[1].Naam, QStringLiteral("januari"));
    const auto b = TKantoorData::BtwPerTarief(Van, Tot);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Percentage, 9.0);
    EXPECT_EQ(b[0].Btw, Currency::VanHeel(9));
    EXPECT_EQ(b[0].Totaal, Currency::VanHeel(109));
    EXPECT_EQ(b[0].Regels, 4);
    const auto a = TKantoorData::BtwAangifte(Van, Tot);
    EXPECT_EQ(a.OmzetBelast, Currency::VanHeel(3000));
    EXPECT_EQ(a.OmzetVrijgesteld, Currency::VanHeel(1000));
    EXPECT_EQ(a.ProRata, 80);
    EXPECT_EQ(a.VoorbelastingGemengdAftrekbaar, Currency::VanHeel(16));
    // A negative amount keeps its sign and its cents: -12.34 times 10000 is -123400.
    EXPECT_EQ(a.TeBetalen, Currency::VanEenheden(-123400));
    const auto k = TKantoorData::Kosten(Van, Tot);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].Kostensoort, QStringLiteral("Huur"));
    EXPECT_EQ(k[0].Incl, Currency::VanHeel(1210));
    EXPECT_EQ(k[0].Facturen, 3);
    const auto t = TKantoorData::Terugkomen(6);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].KlantId, 31);
    EXPECT_EQ(t[0].Naam, QStringLiteral("Jan Berg"));
    EXPECT_EQ(t[0].Details, QStringLiteral("Basis; 6 weken"));
    EXPECT_EQ(t[0].LaatsteBezoek, QDateTime(QDate(2025, 11, 20), QTime(10, 30)));
}

// An empty answer and a 404 both count as "no figures" and give a zeroed record without an error,
// while a 500 must still reach the caller.
TEST_F(KantoorData, BtwAangifteWithoutAnswerIsAllZeros)
{
    for (TNepAntwoord a : {TNepAntwoord::Leeg(), TNepAntwoord::Fout(404, QStringLiteral("NotFound"), {})}) {
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("rapporten/BtwAangifte"), a);
        const TBtwAangifteInfo z = TKantoorData::BtwAangifte(Van, Tot);
        for (Currency c : {z.VerschuldigdeBtw, z.OmzetBelast, z.OmzetVrijgesteld, z.VoorbelastingBelast,
                           z.VoorbelastingVrijgesteld, z.VoorbelastingGemengd, z.VoorbelastingGemengdAftrekbaar,
                           z.TotaalAftrekbaar, z.TeBetalen})
            EXPECT_EQ(c, Currency());
        EXPECT_EQ(z.ProRata, 0);
    }
    // A failure of the server still is one.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("rapporten/BtwAangifte"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Rapport mislukt")));
    // Looks for the server's message within the error text, so other wording around it is allowed.
    EXPECT_TRUE(FoutVan([] { TKantoorData::BtwAangifte(Van, Tot); }).contains(QStringLiteral("Rapport mislukt")));
}

// An empty title is replaced by the text for its kind, and a title from the server is kept. The
// unknown kind "nieuw" shows as itself, and its record without counts still gives a row.
TEST_F(KantoorData, ResultatenFillAnEmptyTitleFromTheKind)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("marketing/Resultaten"),
                    TNepAntwoord::Json(200, R"J({"value":[{"Soort":"test","Titel":"","Verzonden":2,"Mislukt":0,"Teruggekomen":0},)J"
                                            R"J({"Soort":"jarig","Titel":"","Verzonden":10,"Mislukt":1,"Teruggekomen":4},)J"
                                            R"J({"Soort":"mailing","Titel":"Voorjaarsactie","Verzonden":120,"Mislukt":3,)J"
                                            R"J("Teruggekomen":17},{"Soort":"nieuw","Titel":""}]})J"));
    const auto r = TKantoorData::Resultaten(Van, Tot);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].Titel, QStringLiteral("Testmail"));
    EXPECT_EQ(r[1].Titel, QStringLiteral("Verjaardag"));
    EXPECT_EQ(r[1].Mislukt, 1);
    EXPECT_EQ(r[1].Teruggekomen, 4);
    EXPECT_EQ(r[2].Titel, QStringLiteral("Voorjaarsactie"));
    EXPECT_EQ(r[2].Soort, QStringLiteral("mailing"));
    EXPECT_EQ(r[3].Titel, QStringLiteral("nieuw"));
}

TEST_F(KantoorData, MailingsQueryAndMapping)
{
    // The first mailing has null for its text, segment parameter and send time; the second leaves
    // out AangemaaktDoor. Neither may break the reading of the list.
    server.ZetEntiteiten(
        QStringLiteral("Mailing"),
        {J(R"J({"Id":7,"Naam":"Voorjaar","Onderwerp":"Lente!","Tekst":null,"Segment":"recent","SegmentParam":null,)J"
           R"J("AangemaaktOp":"2026-03-01T09:00:00","AangemaaktDoor":"Ans","VerzondenOp":null,"Status":"concept",)J"
           R"J("AantalOntvangers":0,"AantalVerzonden":0,"AantalMislukt":0})J"),
         J(R"J({"Id":6,"Naam":"Winter","Onderwerp":"Brr","Tekst":"Beste {voornaam}","Segment":"groep","SegmentParam":"3",)J"
           R"J("AangemaaktOp":"2025-12-01T09:00:00","VerzondenOp":"2025-12-02T10:15:00","Status":"verzonden",)J"
           R"J("AantalOntvangers":40,"AantalVerzonden":38,"AantalMislukt":2})J")});
    const auto m = TKantoorData::Mailings();
    // The order and the limit of 100 are asked of the server, so the query is checked as well as
    // the records.
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("$orderby")), QStringLiteral("Id desc"));
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("$top")), QStringLiteral("100"));
    ASSERT_EQ(m.size(), 2u);
    // Newest first, in the server's order.
    EXPECT_EQ(m[0].Id, 7);
    EXPECT_EQ(m[0].Tekst, QString());
    EXPECT_EQ(m[0].SegmentParam, QString());
    // A null VerzondenOp must become an invalid QDateTime, which is how an unsent mailing can be
    // told from a sent one.
    EXPECT_FALSE(m[0].Verzonden.isValid());
    EXPECT_EQ(m[0].Aangemaakt, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    EXPECT_EQ(m[1].Id, 6);
    EXPECT_EQ(m[1].Tekst, QStringLiteral("Beste {voornaam}"));
    EXPECT_EQ(m[1].SegmentParam, QStringLiteral("3"));
    EXPECT_EQ(m[1].Verzonden, QDateTime(QDate(2025, 12, 2), QTime(10, 15)));
    EXPECT_EQ(m[1].Ontvangers, 40);
    // Verzonden is the moment of sending and AantalVerzonden the number sent; the values 40, 38
    // and 2 differ so that swapped counts are caught.
    EXPECT_EQ(m[1].AantalVerzonden, 38);
    EXPECT_EQ(m[1].Mislukt, 2);
}

TEST_F(KantoorData, RecipientsAndLogMapping)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("marketing/Voorbeeld"),
                    TNepAntwoord::Json(200, R"J({"value":[{"KlantId":4,"Naam":"Ans Bos","Email":"ans@example.nl",)J"
                                            R"J("Reden":"jarig op 3 april"}]})J"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("marketing/Logboek"),
                    TNepAntwoord::Json(200, R"J({"value":[{"Id":90,"KlantId":4,"KlantNaam":"Ans Bos","Soort":"jarig",)J"
                                            R"J("Kanaal":"email","Ontvanger":"ans@example.nl","Onderwerp":"Gefeliciteerd",)J"
                                            R"J("Verzonden":"2026-04-03T08:00:00","Status":"verzonden","Fout":null,)J"
                                            R"J("Referentie":"x","MailingId":0}]})J"));
    const auto o = TKantoorData::AutoVoorbeeld(QStringLiteral("jarig"));
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].KlantId, 4);
    EXPECT_EQ(o[0].Email, QStringLiteral("ans@example.nl"));
    EXPECT_EQ(o[0].Reden, QStringLiteral("jarig op 3 april"));
    // Passes an empty search text; the fake answers by path, so the record comes back whatever the
    // parameters are.
    const auto b = TKantoorData::Berichten(Van, Tot, {});
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Id, 90);
    EXPECT_EQ(b[0].Kanaal, QStringLiteral("email"));
    // A null Fout must read as empty text, because BerichtMislukt takes any text there as a
    // failure.
    EXPECT_EQ(b[0].Fout, QString());
    EXPECT_EQ(b[0].Verzonden, QDateTime(QDate(2026, 4, 3), QTime(8, 0)));
}

// Uses TEST under another suite name, since no server is needed and GoogleTest does not allow TEST
// and TEST_F in one suite.
TEST(KantoorTekst, MailingSoortTekst)
{
    // Known kinds match in any of the casings listed, such as "AFMELDING" and "Review". An unknown
    // kind comes back unchanged and an empty one stays empty.
    struct {
        const char* Soort;
        const char* Tekst;
    } const gevallen[] = {{"afmelding", "Afmelding"}, {"AFMELDING", "Afmelding"}, {"test", "Testmail"},
                          {"Test", "Testmail"},       {"jarig", "Verjaardag"},     {"Review", "Reviewverzoek"},
                          {"mailing", "Mailing"},     {"nieuw", "nieuw"},          {"", ""}};
    for (const auto& g : gevallen)
        EXPECT_EQ(MailingSoortTekst(U8(g.Soort)), U8(g.Tekst)) << g.Soort;
}

TEST(KantoorTekst, MailingStatusSegmentAndEditability)
{
    // Statuses are matched by exact case: "bezig" becomes "wordt verstuurd" but "Bezig" is shown
    // as it stands, and "Concept" is not editable. An empty status counts as a concept. An
    // interrupted mailing can be edited again, while unknown statuses cannot.
    struct {
        const char* Status;
        const char* Tekst;
        bool Bewerkbaar;
    } const statussen[] = {{"", "concept", true},           {"concept", "concept", true},
                           {"bezig", "wordt verstuurd", false}, {"Bezig", "Bezig", false},
                           {"verzonden", "verzonden", false},   {"onderbroken", "onderbroken", true},
                           {"Concept", "Concept", false},       {"geannuleerd", "geannuleerd", false}};
    for (const auto& g : statussen) {
        TMailingInfo m;
        m.Status = U8(g.Status);
        EXPECT_EQ(MailingStatusTekst(m), U8(g.Tekst)) << g.Status;
        EXPECT_EQ(MailingBewerkbaar(m), g.Bewerkbaar) << g.Status;
    }
    // Also exact in case: "Groep" is not "groep" and falls back to "Alle klanten", the text for
    // each value that is not recognised, including an empty one.
    struct {
        const char* Segment;
        const char* Tekst;
    } const segmenten[] = {{"recent", "Klanten die recent zijn geweest"},
                           {"nietgeweest", "Klanten die niet meer zijn geweest"},
                           {"behandeling", "Klanten met een behandeling in een periode"},
                           {"groep", "Klanten van een groep"},
                           {"Groep", "Alle klanten"},
                           {"alle", "Alle klanten"},
                           {"", "Alle klanten"}};
    for (const auto& g : segmenten) {
        TMailingInfo m;
        m.Segment = U8(g.Segment);
        EXPECT_EQ(MailingSegmentTekst(m), U8(g.Tekst)) << g.Segment;
    }
}

TEST(KantoorTekst, BerichtMislukt)
{
    // Either sign is enough: an error text makes even a "verzonden" message failed, and the
    // statuses "FOUT" and "Mislukt" do so without one. The whole word must match, so "fouten" is
    // no failure.
    struct {
        const char* Status;
        const char* Fout;
        bool Mislukt;
    } const gevallen[] = {{"verzonden", "", false}, {"verzonden", "Mailbox vol", true}, {"FOUT", "", true},
                          {"Mislukt", "", true},    {"fouten", "", false},              {"", "", false}};
    for (const auto& g : gevallen) {
        TBerichtInfo b;
        b.Status = U8(g.Status);
        b.Fout = U8(g.Fout);
        EXPECT_EQ(BerichtMislukt(b), g.Mislukt) << g.Status << "/" << g.Fout;
    }
}

} // namespace
