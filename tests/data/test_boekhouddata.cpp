// Bookkeeping data access against the fake server: queries, calls, the
// memorial-entry body, result texts and the export files.

#include "DataTestBasis.h"
#include "uBoekhoudData.h"
#include "uDataHulp.h"
#include "uEntities.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLocale>

namespace {

// Both bounds carry a time of day on purpose. A call that works in whole days must drop 15:00 and
// 10:00, a call that posts moments must keep them, so the expected values below show which of the
// two a method does.
const QDateTime Van(QDate(2026, 1, 1), QTime(15, 0));
// The last day counts in full. An entity query turns this bound into "before 2026-04-01", the day
// after, while a report call sends 2026-03-31 itself.
const QDateTime Tot(QDate(2026, 3, 31), QTime(10, 0));

class BoekhoudData : public DataTest {};

// ---- entity queries ----

struct TQueryGeval {
    const char* Naam;
    // Runs the call under test with fixed arguments. The lambdas can use Van and Tot without
    // capturing them because those are namespace constants.
    std::function<void()> Roep;
    const char16_t* Set;
    const char16_t* Filter;
    const char16_t* OrderBy;
    const char16_t* Top;
    const char16_t* Expand;
};

// Each case runs one read method and takes its GET request apart into entity set and query
// options. The period becomes a half-open range: from the start of Van's day up to, but not
// including, the day after Tot. With Tot at 31 March 10:00 that gives "lt 2026-04-01", so an entry
// of 31 March at 16:00 still falls inside it.
TEST_F(BoekhoudData, EntityQueriesAsDecodedOnTheWire)
{
    // The sets are empty because this test looks at the request and not at the result; they only
    // give the three calls something to read.
    server.ZetEntiteiten(QStringLiteral("Journaalpost"), {});
    server.ZetEntiteiten(QStringLiteral("JournaalRegel"), {});
    server.ZetEntiteiten(QStringLiteral("Grootboekrekening"), {});
    const std::vector<TQueryGeval> gevallen = {
        {"Posten", [] { TBoekhoudData::Posten(Van, Tot); }, u"Journaalpost",
         u"Datum ge 2026-01-01 and Datum lt 2026-04-01", u"Datum,Id", u"50000", u""},
        {"Regels", [] { TBoekhoudData::Regels(17); }, u"JournaalRegel", u"Journaalpost/Id eq 17", u"Id", u"",
         u"Rekening"},
        {"Rekeningen", [] { TBoekhoudData::Rekeningen(); }, u"Grootboekrekening", u"", u"Nummer", u"", u""},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        // Without this, a call that sends nothing would be checked against the request of the case
        // before it.
        server.WisVerzoeken();
        g.Roep();
        const auto v = server.Laatste();
        EXPECT_EQ(v.Methode, QStringLiteral("GET"));
        EXPECT_EQ(Onder(v), QString::fromUtf16(g.Set));
        EXPECT_EQ(v.QueryWaarde(QStringLiteral("$filter")), QString::fromUtf16(g.Filter));
        EXPECT_EQ(v.QueryWaarde(QStringLiteral("$orderby")), QString::fromUtf16(g.OrderBy));
        EXPECT_EQ(v.QueryWaarde(QStringLiteral("$top")), QString::fromUtf16(g.Top));
        EXPECT_EQ(v.QueryWaarde(QStringLiteral("$expand")), QString::fromUtf16(g.Expand));
    }
}

// Sends one entity of each kind through the mapping. Enum names in the JSON, such as
// "jbBankmutatie" and "rsOmzet", must arrive as enum values, and a date without a time becomes the
// start of that day in local time.
TEST_F(BoekhoudData, PostenAndRekeningenMapTheEntities)
{
    server.ZetEntiteiten(QStringLiteral("Journaalpost"),
                         {J(R"J({"Id":5,"Datum":"2026-02-03","Boekstuk":"V2026-014","Omschrijving":"Verkoop",)J"
                            R"J("Bron":"jbBankmutatie","BronId":9,"Gebruiker":"Ans de Vries"})J")});
    server.ZetEntiteiten(QStringLiteral("Grootboekrekening"),
                         {J(R"J({"Id":8,"Nummer":"8000","Naam":"Omzet","Soort":"rsOmzet","Actief":false})J")});
    const auto posten = TBoekhoudData::Posten(Van, Tot);
    // A fatal check, so that a wrong count ends the test here and the indexing below never reads
    // past the end of the vector.
    ASSERT_EQ(posten.size(), 1u);
    EXPECT_EQ(posten[0].Id, 5);
    EXPECT_EQ(posten[0].Datum, QDate(2026, 2, 3).startOfDay());
    EXPECT_EQ(posten[0].Boekstuk, QStringLiteral("V2026-014"));
    EXPECT_EQ(posten[0].Omschrijving, QStringLiteral("Verkoop"));
    EXPECT_EQ(posten[0].Bron, TJournaalBron::jbBankmutatie);
    EXPECT_EQ(posten[0].Gebruiker, QStringLiteral("Ans de Vries"));
    const auto rek = TBoekhoudData::Rekeningen();
    ASSERT_EQ(rek.size(), 1u);
    EXPECT_EQ(rek[0].Id, 8);
    EXPECT_EQ(rek[0].Nummer, QStringLiteral("8000"));
    EXPECT_EQ(rek[0].Naam, QStringLiteral("Omzet"));
    EXPECT_EQ(rek[0].Soort, TRekeningSoort::rsOmzet);
}

TEST_F(BoekhoudData, RegelsWithAndWithoutAccount)
{
    // The journal line holds no more than a reference to its account. The text "8000 Omzet"
    // expected below is built from Nummer and Naam of this entity, joined by a blank.
    server.ZetEntiteiten(QStringLiteral("Grootboekrekening"),
                         {J(R"J({"Id":8,"Nummer":"8000","Naam":"Omzet","Soort":"rsOmzet"})J")});
    // The first line has an account and a description, the second has null for both. The second
    // proves that null neither raises an error nor leaves stray text in the result.
    server.ZetEntiteiten(QStringLiteral("JournaalRegel"),
                         {J(R"J({"Id":1,"Journaalpost@xdata.ref":"Journaalpost(5)",)J"
                            R"J("Rekening@xdata.ref":"Grootboekrekening(8)","Debet":0,"Credit":100.5,)J"
                            R"J("Omschrijving":"Omzet behandelingen","BtwPercentage":21})J"),
                          J(R"J({"Id":2,"Journaalpost@xdata.ref":"Journaalpost(5)","Rekening":null,"Debet":12.25,)J"
                            R"J("Credit":0,"Omschrijving":null,)J"
                            R"J("BtwPercentage":0})J")});
    const auto regels = TBoekhoudData::Regels(5);
    ASSERT_EQ(regels.size(), 2u);
    EXPECT_EQ(regels[0].RekeningId, 8);
    EXPECT_EQ(regels[0].Rekening, QStringLiteral("8000 Omzet"));
    EXPECT_EQ(regels[0].Omschrijving, QStringLiteral("Omzet behandelingen"));
    // Currency counts in ten-thousandths, so 100.5 becomes 100.5 x 10000 = 1005000 units.
    // Comparing integers keeps binary rounding out of the check.
    EXPECT_EQ(regels[0].Credit, Currency::VanEenheden(1005000));
    EXPECT_EQ(regels[0].BtwPercentage, 21.0);
    // A line without an account is reported with id 0 and an empty account text, so 0 cannot be
    // read as a reference to a real account here.
    EXPECT_EQ(regels[1].RekeningId, 0);
    EXPECT_EQ(regels[1].Rekening, QString());
    EXPECT_EQ(regels[1].Omschrijving, QString());
    EXPECT_EQ(regels[1].Debet, Currency::VanEenheden(122500));
}

// ---- service calls ----

struct TAanroepGeval {
    const char* Naam;
    std::function<void()> Roep;
    const char16_t* Verb;
    const char16_t* Pad;
    std::vector<std::pair<const char16_t*, const char16_t*>> Waarden; // query or body members
    // Left empty for a call that expects no content back; the loop then lets the server answer
    // with an empty reply in place of JSON.
    QByteArray Antwoord;
};

// For each service call the reply is set first, then the call is made, then verb, path and
// parameters are compared. The replies are the smallest ones the methods accept: an empty list for
// the list calls, "{}" for the calls that read one object. Fields missing from such an object do
// not raise an error.
TEST_F(BoekhoudData, ServiceCallsSendTheirParameters)
{
    // Bijwerken and Herboeken raise an error when no result object comes back, so their cases need
    // a real object even though its counts are not looked at here.
    const QByteArray resultaat = R"J({"Aangemaakt":0,"Verwijderd":0,"Overgeslagen":0,"Meldingen":""})J";
    const std::vector<TAanroepGeval> gevallen = {
        // Posting takes the moments as they are; reports take whole days.
        {"Bijwerken", [] { TBoekhoudData::Bijwerken(Van, Tot); }, u"POST", u"grootboek/VerwerkAlles",
         {{u"VanDatum", u"2026-01-01T15:00"}, {u"TotDatum", u"2026-03-31T10:00"}}, resultaat},
        {"Herboeken", [] { TBoekhoudData::Herboeken(Van, Tot); }, u"POST", u"grootboek/HerboekPeriode",
         {{u"VanDatum", u"2026-01-01T15:00"}, {u"TotDatum", u"2026-03-31T10:00"}}, resultaat},
        {"VerwijderPost", [] { TBoekhoudData::VerwijderPost(44); }, u"POST", u"grootboek/VerwijderPost",
         {{u"JournaalpostId", u"44"}}, {}},
        {"Saldi", [] { TBoekhoudData::Saldi(Van, Tot); }, u"GET", u"grootboek/Saldi",
         {{u"VanDatum", u"2026-01-01"}, {u"TotDatum", u"2026-03-31"}}, R"J({"value":[]})J"},
        {"Mutaties", [] { TBoekhoudData::Mutaties(8, Van, Tot); }, u"GET", u"grootboek/Mutaties",
         {{u"RekeningId", u"8"}, {u"VanDatum", u"2026-01-01"}, {u"TotDatum", u"2026-03-31"}}, R"J({"value":[]})J"},
        {"ProRata", [] { TBoekhoudData::ProRata(Van, Tot, 37); }, u"GET", u"grootboek/ProRata",
         {{u"VanDatum", u"2026-01-01"}, {u"TotDatum", u"2026-03-31"}, {u"HandmatigPercentage", u"37"}}, "{}"},
        {"BoekProRata", [] { TBoekhoudData::BoekProRata(Van, Tot, -1); }, u"POST", u"grootboek/BoekProRata",
         {{u"VanDatum", u"2026-01-01"}, {u"TotDatum", u"2026-03-31"}, {u"HandmatigPercentage", u"-1"}},
         R"J({"value":"Geboekt"})J"},
        {"Auditfile", [] { QString m; TBoekhoudData::Auditfile(Van, Tot, m); }, u"GET", u"grootboek/Auditfile",
         {{u"VanDatum", u"2026-01-01"}, {u"TotDatum", u"2026-03-31"}}, R"J({"Xml":"<a/>"})J"},
        {"BtwAangifte", [] { TBoekhoudData::BtwAangifte(Van, Tot, 80); }, u"GET", u"rapporten/BtwAangifte",
         {{u"VanDatum", u"2026-01-01"}, {u"TotDatum", u"2026-03-31"}, {u"HandmatigProRata", u"80"}}, "{}"},
    };
    // The percentage parameters go out unchanged, also the -1 in the BoekProRata case: it is sent
    // as "-1" and is not left out or raised to 0.
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        server.WisVerzoeken();
        // Has to come before the call, because the method reads its answer as part of the call.
        // VerwijderPost is the one case with no body and gets the empty reply.
        server.Antwoord(QString::fromUtf16(g.Verb), QString::fromUtf16(g.Pad),
                        g.Antwoord.isEmpty() ? TNepAntwoord::Leeg() : TNepAntwoord::Json(200, g.Antwoord));
        g.Roep();
        ZagVerzoek(QString::fromUtf16(g.Verb), QString::fromUtf16(g.Pad), g.Waarden);
    }
}

// The replies use values that differ from each other within an object, so that a field filled from
// the wrong JSON member shows up as a wrong number. Negative amounts and amounts with decimals are
// among them to check sign and scale.
TEST_F(BoekhoudData, ReportsCopyEveryField)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("grootboek/Saldi"),
                    TNepAntwoord::Json(200, R"J({"value":[{"RekeningId":3,"Nummer":"1000","Naam":"Kas","Soort":"activa",)J"
                                            R"J("BeginSaldo":10.5,"Debet":200,"Credit":50.25,"EindSaldo":160.25}]})J"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("grootboek/Mutaties"),
                    TNepAntwoord::Json(200, R"J({"value":[{"JournaalpostId":7,"Datum":"2026-01-04T00:00:00",)J"
                                            R"J("Boekstuk":"K1","Omschrijving":"Storting","Bron":"memoriaal",)J"
                                            R"J("Debet":0,"Credit":75,"Saldo":-75}]})J"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("grootboek/ProRata"),
                    TNepAntwoord::Json(200, R"J({"OmzetVrijgesteld":1000,"OmzetBelast":3000,"PercentageBerekend":75,)J"
                                            R"J("PercentageGebruikt":80,"VoorbelastingBelast":1,"VoorbelastingAlgemeen":2,)J"
                                            R"J("NietAftrekbaar":3,"ReedsGecorrigeerd":4,"TeBoeken":5,)J"
                                            R"J("VerschuldigdeBtw":6,"TeBetalen":-7.5})J"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("rapporten/BtwAangifte"),
                    TNepAntwoord::Json(200, R"J({"VerschuldigdeBtw":630,"OmzetBelastExcl":3000,"OmzetVrijgesteldExcl":1000,)J"
                                            R"J("ProRataPercentage":80,"ProRataBerekend":75,"VoorbelastingBelast":40,)J"
                                            R"J("VoorbelastingVrijgesteld":10,"VoorbelastingGemengd":20,)J"
                                            R"J("VoorbelastingGemengdAftrekbaar":16,"TotaalAftrekbaar":56,"TeBetalen":-12.34})J"));
    const auto s = TBoekhoudData::Saldi(Van, Tot);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].RekeningId, 3);
    // The report keeps the kind of account as the text the server sent, unlike Rekeningen, which
    // maps it to TRekeningSoort. The same goes for Bron in Mutaties, a text here and an enum in
    // Posten.
    EXPECT_EQ(s[0].Soort, QStringLiteral("activa"));
    EXPECT_EQ(s[0].BeginSaldo, Currency::VanEenheden(105000));
    // 160.25 x 10000 = 1602500 units. The balance is taken over as sent; in this reply it also
    // adds up, as 10.50 + 200 - 50.25.
    EXPECT_EQ(s[0].EindSaldo, Currency::VanEenheden(1602500));
    const auto m = TBoekhoudData::Mutaties(3, Van, Tot);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].JournaalpostId, 7);
    EXPECT_EQ(m[0].Datum, QDate(2026, 1, 4).startOfDay());
    EXPECT_EQ(m[0].Bron, QStringLiteral("memoriaal"));
    EXPECT_EQ(m[0].Saldo, Currency::VanHeel(-75));
    const auto p = TBoekhoudData::ProRata(Van, Tot, -1);
    // The calculated and the used percentage are separate fields: 75 follows from the turnover in
    // the reply, 1000 exempt against 3000 taxed, while 80 is the one applied. Mixing them up would
    // show here.
    EXPECT_EQ(p.PercentageBerekend, 75);
    EXPECT_EQ(p.PercentageGebruikt, 80);
    EXPECT_EQ(p.ReedsGecorrigeerd, Currency::VanHeel(4));
    // A negative amount keeps its sign: -7.5 becomes -75000 units.
    EXPECT_EQ(p.TeBetalen, Currency::VanEenheden(-75000));
    const auto b = TBoekhoudData::BtwAangifte(Van, Tot, 0);
    EXPECT_EQ(b.ProRataPercentage, 80);
    EXPECT_EQ(b.ProRataBerekend, 75);
    EXPECT_EQ(b.VoorbelastingGemengdAftrekbaar, Currency::VanHeel(16));
    EXPECT_EQ(b.TeBetalen, Currency::VanEenheden(-123400));
}

// Bijwerken and Herboeken turn the same kind of reply into the same text. The line with the three
// counts is there even when they are all 0. Messages follow after one empty line, and without
// messages nothing comes after the full stop.
TEST_F(BoekhoudData, ResultTextOfPosting)
{
    struct {
        const char* Antwoord;
        const char* Tekst;
    } const gevallen[] = {
        {R"J({"Aangemaakt":3,"Verwijderd":1,"Overgeslagen":0,"Meldingen":""})J",
         "3 boekingen gemaakt, 1 verwijderd, 0 overgeslagen."},
        {R"J({"Aangemaakt":0,"Verwijderd":0,"Overgeslagen":12,"Meldingen":"Factuur F7 heeft geen klant."})J",
         "0 boekingen gemaakt, 0 verwijderd, 12 overgeslagen.\r\n\r\nFactuur F7 heeft geen klant."},
    };
    for (const auto& g : gevallen) {
        // Both paths get the reply of this case before either call is made; it takes the place of
        // the reply the previous case had set.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("grootboek/VerwerkAlles"),
                        TNepAntwoord::Json(200, g.Antwoord));
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("grootboek/HerboekPeriode"),
                        TNepAntwoord::Json(200, g.Antwoord));
        EXPECT_EQ(TBoekhoudData::Bijwerken(Van, Tot), U8(g.Tekst));
        EXPECT_EQ(TBoekhoudData::Herboeken(Van, Tot), U8(g.Tekst));
    }
}

// The lines travel as JSON inside a string member, RegelsJson, and that string is compared
// character by character. Key order, number notation and escapes are therefore all part of what is
// fixed here. The byte check at the end casts to unsigned char, since a plain char may be signed
// and a byte above 127 would then pass as a negative number.
TEST_F(BoekhoudData, MemorialEntryBodyExactly)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("grootboek/BoekMemoriaal"),
                    TNepAntwoord::Waarde("4711"));
    const std::vector<TMemoRegel> regels = {
        {8000, Currency::VanHeel(100), Currency(), U8("Café")},
        {1300, Currency(), Currency::VanEenheden(125000), U8("a\"b\\c/d\n\t")},
        {1310, Currency::VanEenheden(-5), Currency::VanEenheden(123456789), QString()},
    };
    // The booking date goes out as a day only, so the 17:45 given here must not appear in the
    // body.
    const int id = TBoekhoudData::BoekMemoriaal(QDateTime(QDate(2026, 3, 5), QTime(17, 45)), QStringLiteral("M-1"),
                                                U8("Correctie é"), regels, true);
    // The id of the new entry is read from the server's reply.
    EXPECT_EQ(id, 4711);
    const auto v = server.Laatste();
    const QJsonObject body = v.Json();
    EXPECT_EQ(body.value(QStringLiteral("Datum")).toString(), QStringLiteral("2026-03-05"));
    EXPECT_EQ(body.value(QStringLiteral("Boekstuk")).toString(), QStringLiteral("M-1"));
    EXPECT_EQ(body.value(QStringLiteral("Omschrijving")).toString(), U8("Correctie é"));
    // Compared as a JSON value and not as text, so a string "true" or a number 1 in this place
    // would fail.
    EXPECT_EQ(body.value(QStringLiteral("Beginbalans")), QJsonValue(true));
    EXPECT_EQ(body.value(QStringLiteral("RegelsJson")).toString(),
              QStringLiteral(R"J([{"rekening_id":8000,"debet":100,"credit":0,"omschrijving":"Caf\u00E9"},)J"
                             R"J({"rekening_id":1300,"debet":0,"credit":12.5,"omschrijving":"a\"b\\c/d\n\t"},)J"
                             R"J({"rekening_id":1310,"debet":-0.0005,"credit":12345.6789,"omschrijving":""}])J"));
    // The body itself is plain ASCII.
    for (char c : v.Inhoud)
        EXPECT_LT(static_cast<unsigned char>(c), 128u);
}

// Checks the two results of Auditfile: the XML as return value and a summary through the reference
// parameter. Server messages come first, under "Let op:" and followed by an empty line; without
// messages the text starts straight away with the counts.
TEST_F(BoekhoudData, AuditfileMessage)
{
    // The default locale holds for the whole process, so it is put back at the end to keep this
    // choice from reaching other tests.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    struct {
        const char* Meldingen;
        const char* Melding;
    } const gevallen[] = {
        {"", "12 boekingen, 40 regels, 7 relaties\r\nTotaal debet 1.234.567,50, credit -0,01\r\n"
             "Beginbalans debet 0,00, credit 999,99"},
        {"Rekening 1300 heeft geen RGS-code.", "Let op:\r\nRekening 1300 heeft geen RGS-code.\r\n\r\n"
                                               "12 boekingen, 40 regels, 7 relaties\r\nTotaal debet 1.234.567,50, "
                                               "credit -0,01\r\nBeginbalans debet 0,00, credit 999,99"},
    };
    for (const auto& g : gevallen) {
        // The amounts test grouping and rounding to cents. 1234567.5 becomes "1.234.567,50",
        // -0.005 is half a cent and goes away from zero to "-0,01", and 999.994 goes down to
        // "999,99".
        QJsonObject o = J(R"J({"Xml":"<auditfile/>","AantalBoekingen":12,"AantalRegels":40,"AantalRelaties":7,)J"
                          R"J("TotaalDebet":1234567.5,"TotaalCredit":-0.005,"BeginDebet":0,"BeginCredit":999.994})J");
        o.insert(QStringLiteral("Meldingen"), QString::fromUtf8(g.Meldingen));
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("grootboek/Auditfile"),
                        TNepAntwoord::Json(200, QJsonDocument(o).toJson(QJsonDocument::Compact)));
        // Starts with old text so that a call which leaves the parameter alone, or adds to it,
        // fails the comparison.
        QString melding = QStringLiteral("oud");
        EXPECT_EQ(TBoekhoudData::Auditfile(Van, Tot, melding), QStringLiteral("<auditfile/>"));
        EXPECT_EQ(melding, U8(g.Melding));
    }
    QLocale::setDefault(QLocale::system());
}

// Where a method must return an object, an empty answer is an error and not a result full of
// zeros. Each method has its own Dutch sentence for it.
TEST_F(BoekhoudData, MissingObjectResultsRaiseADutchError)
{
    struct {
        const char* Naam;
        const char16_t* Verb;
        const char16_t* Pad;
        std::function<void()> Roep;
        const char* Tekst;
    } const gevallen[] = {
        {"Bijwerken", u"POST", u"grootboek/VerwerkAlles", [] { TBoekhoudData::Bijwerken(Van, Tot); },
         "De server gaf geen uitkomst van het bijwerken terug."},
        {"Herboeken", u"POST", u"grootboek/HerboekPeriode", [] { TBoekhoudData::Herboeken(Van, Tot); },
         "De server gaf geen uitkomst van het herboeken terug."},
        {"ProRata", u"GET", u"grootboek/ProRata", [] { TBoekhoudData::ProRata(Van, Tot, -1); },
         "De server gaf geen pro-rataberekening terug."},
        {"Auditfile", u"GET", u"grootboek/Auditfile", [] { QString m; TBoekhoudData::Auditfile(Van, Tot, m); },
         "De server gaf geen auditfile terug."},
        {"BtwAangifte", u"GET", u"rapporten/BtwAangifte", [] { TBoekhoudData::BtwAangifte(Van, Tot, 0); },
         "De server gaf geen btw-aangifte terug."},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        // An empty 204 and a 404 count as the same thing here, no result, and must lead to the
        // same sentence; the server's own "NotFound" does not show up in it.
        for (int status : {204, 404}) {
            server.Antwoord(QString::fromUtf16(g.Verb), QString::fromUtf16(g.Pad),
                            status == 204 ? TNepAntwoord::Leeg() : TNepAntwoord::Fout(404, QStringLiteral("NotFound"), {}));
            EXPECT_EQ(FoutVan(g.Roep), U8(g.Tekst));
        }
    }
}

TEST_F(BoekhoudData, ServerRefusalCarriesItsMessage)
{
    // Unlike a 404, a 500 with a message must reach the user with that message. The check looks
    // for the message inside the error text, so other words around it are allowed.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("grootboek/Saldi"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Periode is afgesloten")));
    EXPECT_TRUE(FoutVan([] { TBoekhoudData::Saldi(Van, Tot); }).contains(QStringLiteral("Periode is afgesloten")));
}

// ---- amounts and texts of the export ----

TEST(BoekhoudTekst, CsvBedragOnTheInteger)
{
    // The value in ten-thousandths is rounded to whole cents, halves away from zero: 50 units give
    // "0,01" and 49 give "0,00". An amount that rounds to zero has no minus sign, so -49 also
    // gives "0,00". Rounding can carry into the whole part, as 999950 units become "100,00". There
    // is no grouping of thousands. The largest qint64 is included because adding 50 before
    // dividing by 100 would overflow on it.
    struct {
        qint64 Eenheden;
        const char* Tekst;
    } const gevallen[] = {
        {12345000, "1234,50"}, {-125000, "-12,50"}, {0, "0,00"},        {50, "0,01"},
        {49, "0,00"},          {-50, "-0,01"},      {-49, "0,00"},       {10000000000, "1000000,00"},
        {999950, "100,00"},    {1, "0,00"},         {INT64_MAX, "922337203685477,58"},
    };
    // The same texts are expected under three default locales, so a decimal point or a grouping
    // mark taken from the locale would show up.
    for (QLocale taal : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                         QLocale(QLocale::Dutch, QLocale::Netherlands)}) {
        QLocale::setDefault(taal);
        for (const auto& g : gevallen)
            EXPECT_EQ(TBoekhoudData::CsvBedrag(Currency::VanEenheden(g.Eenheden)), U8(g.Tekst)) << g.Eenheden;
    }
    QLocale::setDefault(QLocale::system());
}

// Separators and breaks become harmless characters; a text that a
// spreadsheet would evaluate gets a leading "'", one holding a double quote
// is quoted with the quote doubled; any other text keeps its bytes.
TEST(BoekhoudTekst, CsvTekstReadsBackAsStored)
{
    // The first case shows the steps together: ";" becomes ",", the carriage return and the line
    // feed each become a blank, which makes two, and the double quote is doubled and puts quotes
    // around the whole field. A comma alone needs no quotes, as the field separator is ";". In the
    // HYPERLINK case the "'" ends up inside the quotes, as first character of the field's content.
    const struct {
        const char* In;
        const char* Uit;
    } gevallen[] = {
        {"a;b\r\nc\"d, é", "\"a,b  c\"\"d, é\""},
        {"", ""},
        {"Behandeling basis", "Behandeling basis"},
        {"Crème, 50 ml", "Crème, 50 ml"},
        {"=2+3", "'=2+3"},
        {"+31 6 12345678", "'+31 6 12345678"},
        {"-korting", "'-korting"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tinspringen", "'\tinspringen"},
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"=HYPERLINK(\"https://x.test\";\"klik\")", "\"'=HYPERLINK(\"\"https://x.test\"\",\"\"klik\"\")\""},
        {"\"Spoed behandeling", "\"\"\"Spoed behandeling\""},
        {"Nagels 5\" lang", "\"Nagels 5\"\" lang\""},
        // Only the first character counts; a break became a blank first.
        {"a=b-c", "a=b-c"},
        {"\r\n=1", "  =1"},
    };
    // The last case fixes the order of the steps: breaks are replaced before the first character
    // is looked at, so "\r\n=1" starts with a blank by then and gets no "'".
    for (const auto& g : gevallen)
        EXPECT_EQ(TBoekhoudData::CsvTekst(U8(g.In)), U8(g.Uit)) << g.In;
}

// The price includes VAT. Incl is quantity times price, Excl is Incl divided by 1 + Btw/100, both
// rounded to a whole unit with halves to even, and the VAT is what remains. For 1.5 x 99500 at 9
// percent: Incl 149250, Excl 136926.6 and so 136927, VAT 12323.
TEST(BoekhoudTekst, LineAmountsHalvesToEvenOnTheInteger)
{
    struct {
        double Aantal;
        qint64 Prijs;
        double Btw;
        // Expected amounts in ten-thousandths. Btw_ is the VAT amount, while Btw above is the
        // percentage.
        qint64 Incl, Excl, Btw_;
    } const gevallen[] = {
        {2, 121000, 21, 242000, 200000, 42000},
        {1.5, 99500, 9, 149250, 136927, 12323},
        {-1, 242000, 21, -242000, -200000, -42000},
        {3, 3333, 0, 9999, 9999, 0},
        // 1.1 x 55 is 60.5 units: 60, where a binary double gives 61.
        {1.1, 55, 0, 60, 60, 0},
        {0.5, 1, 0, 0, 0, 0},
        {2.5, 1, 0, 2, 2, 0},
        // Excl 2.5 units goes to even.
        {1, 5, 100, 5, 2, 3},
        {1, 100000, 5.5, 100000, 94787, 5213},
        {0.7, 45, 0, 32, 32, 0},
    };
    for (const auto& g : gevallen) {
        const auto b = DataHulp::RegelBedragen(g.Aantal, Currency::VanEenheden(g.Prijs), g.Btw);
        EXPECT_EQ(b.Incl.Eenheden(), g.Incl) << g.Aantal << " x " << g.Prijs;
        EXPECT_EQ(b.Excl.Eenheden(), g.Excl) << g.Aantal << " x " << g.Prijs;
        // The VAT is the difference and is not rounded by itself, so Excl + Btw always gives Incl.
        // With 5 units at 100 percent both halves are 2.5: Excl goes to 2 and the VAT must then be
        // 3, where rounding it separately would give 2 and lose a unit.
        EXPECT_EQ(b.Btw.Eenheden(), g.Btw_) << g.Aantal << " x " << g.Prijs;
    }
}

// The number of decimals is a maximum: trailing zeros go, so 2 stays "2" and 1.5 becomes "1,5".
// Halves go away from zero, 0.125 to "0,13" and 8.25 to "8,3", unlike the line amounts above,
// which round to even. Thousands are not grouped.
TEST(BoekhoudTekst, QuantitiesAndPercentagesWithADecimalComma)
{
    struct {
        double Waarde;
        int Decimalen;
        const char* Tekst;
    } const gevallen[] = {
        {1.5, 2, "1,5"}, {2, 2, "2"}, {0.125, 2, "0,13"}, {-1.25, 2, "-1,25"}, {1234.5, 2, "1234,5"},
        {21, 1, "21"},   {5.5, 1, "5,5"}, {8.25, 1, "8,3"}, {0, 1, "0"},        {0.1 + 0.2, 2, "0,3"},
    };
    // An English default locale would write a decimal point, so the comma in the expected texts
    // has to come from the function itself.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto& g : gevallen)
        EXPECT_EQ(DataHulp::GetalTekst(g.Waarde, g.Decimalen), U8(g.Tekst)) << g.Waarde;
    QLocale::setDefault(QLocale::system());
}

// ---- the export ----

class BoekhoudExport : public DataTest {
protected:
    // Fills the server with the data behind the golden export files, so a change here needs the
    // same change in those files. It holds an invoice with several lines, one without lines or
    // client, a credit note, one with a null client, a payment without an invoice, and texts with
    // separators and line breaks in them.
    void VulServer()
    {
        server.ZetEntiteiten(QStringLiteral("Klant"),
                             {J(R"J({"Id":3,"Voornaam":"Jan\nPiet","Tussenvoegsel":"van","Achternaam":"Berg; Zn"})J"),
                              J(R"J({"Id":4,"Voornaam":"Ans","Achternaam":"Bos"})J")});
        server.ZetEntiteiten(
            QStringLiteral("Factuur"),
            {J(R"J({"Id":1,"Nummer":"F2026-001","Klant@xdata.ref":"Klant(3)","Datum":"2026-01-05","Status":"fsBetaald",)J"
               R"J("Regels":[{"Id":11,"Omschrijving":"Behandeling basis","Aantal":2,"Stuksprijs":12.1,)J"
               R"J("BtwPercentage":21,"KortingBedrag":5},)J"
               R"J({"Id":12,"Omschrijving":"Crème; 50 ml\r\nvoet","Aantal":1.5,"Stuksprijs":9.95,"BtwPercentage":9},)J"
               R"J({"Id":13,"Omschrijving":"Monster","Aantal":1,"Stuksprijs":10,"BtwPercentage":5.5}]})J"),
             J(R"J({"Id":2,"Nummer":"F2026-002","Datum":"2026-01-31","Status":"fsOpen","Regels":[]})J"),
             J(R"J({"Id":3,"Nummer":"C2026-001","Klant@xdata.ref":"Klant(4)","Datum":"2026-02-01","Status":"fsCredit",)J"
               R"J("Regels":[{"Id":31,"Omschrijving":"Creditering behandeling","Aantal":-1,"Stuksprijs":24.2,)J"
               R"J("BtwPercentage":21}]})J"),
             J(R"J({"Id":4,"Nummer":"F2026-003","Klant":null,"Datum":"2026-02-02","Status":"fsVervallen",)J"
               R"J("Regels":[{"Id":41,"Omschrijving":"Losse verkoop","Aantal":3,"Stuksprijs":1234.5,)J"
               R"J("BtwPercentage":21}]})J")});
        server.ZetEntiteiten(
            QStringLiteral("Betaling"),
            {J(R"J({"Id":1,"Factuur@xdata.ref":"Factuur(1)","Datum":"2026-01-05T14:07:00","Bedrag":24.2,"Wijze":"bwPin"})J"),
             J(R"J({"Id":2,"Factuur":null,"Datum":"2026-01-06T09:00:59","Bedrag":100,"Wijze":"bwOverschrijving"})J"),
             J(R"J({"Id":3,"Factuur@xdata.ref":"Factuur(3)","Datum":"2026-02-01T16:45:30","Bedrag":-24.2,)J"
               R"J("Wijze":"bwContant"})J"),
             J(R"J({"Id":4,"Factuur@xdata.ref":"Factuur(4)","Datum":"2026-02-02T10:00:00","Bedrag":1234.5,)J"
               R"J("Wijze":"bwCadeaubon"})J")});
        server.ZetEntiteiten(
            QStringLiteral("InkoopBoeking"),
            {J(R"J({"Id":1,"Datum":"2026-01-10","Leverancier":"Voetzorg; B.V.","Omschrijving":"Mesjes\nen tangen",)J"
               R"J("BedragExclBtw":100,"BtwBedrag":21,"AftrekType":"atBelast100","Referentie":null})J"),
             J(R"J({"Id":2,"Datum":"2026-02-15","Leverancier":"Huur Pand","Omschrijving":"Creditnota huur",)J"
               R"J("BedragExclBtw":-50.5,"BtwBedrag":-10.605,"AftrekType":"atGemengd","Referentie":"INV-7"})J"),
             J(R"J({"Id":3,"Datum":"2026-02-20","Leverancier":"Zorgverzekeraar","Omschrijving":"Vrijgestelde dienst",)J"
               R"J("BedragExclBtw":80,"BtwBedrag":0,"AftrekType":"atVrijgesteld100","Referentie":"R;1\r\n2"})J")});
    }
    // Registers the three sets the export asks for. Klant is not among them, because clients come
    // along with the invoices and are not requested separately.
    void LegeServer()
    {
        for (const char* set : {"Factuur", "Betaling", "InkoopBoeking"})
            server.ZetEntiteiten(QString::fromLatin1(set), {});
    }
    // Reads a file with the expected bytes. KVL_GOLDEN_MAP has to be defined as a string literal
    // by the build. The check is EXPECT and not ASSERT because a fatal assertion cannot be used in
    // a function that returns a value; if the file cannot be opened, the result is empty.
    static QByteArray Golden(const QString& naam)
    {
        QFile f(QStringLiteral(KVL_GOLDEN_MAP) + u'/' + naam);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << naam.toStdString();
        return f.readAll();
    }
    static QByteArray Lees(const QString& pad)
    {
        // Opened without text mode, so line ends arrive as they are on disk and the comparisons
        // see the real "\r\n".
        QFile f(pad);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << pad.toStdString();
        return f.readAll();
    }
    QString Uit(const char* naam) const { return uitMap.path() + u'/' + QString::fromLatin1(naam); }
    // Hidden files are listed too, so a temporary file left behind by the writing does not go
    // unnoticed. The list is sorted by name, which is why the expected lists have betalingen
    // before facturen.
    QStringList InUitMap() const
    {
        return QDir(uitMap.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Puts recognisable old content in place of the three export files. Opening for writing
    // empties an existing file, so this also resets the folder after an earlier export in the same
    // test.
    void ZetOudeBestanden()
    {
        for (const char* n : {"facturen.csv", "betalingen.csv", "inkopen.csv"}) {
            QFile f(Uit(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("oud");
        }
    }
    // Checks two things after a failed export: the old content is untouched, and there is nothing
    // in the folder besides these three files.
    void VerwachtOudeBestanden()
    {
        for (const char* n : {"facturen.csv", "betalingen.csv", "inkopen.csv"})
            EXPECT_EQ(Lees(Uit(n)), QByteArray("oud")) << n;
        EXPECT_EQ(InUitMap(), (QStringList{QStringLiteral("betalingen.csv"), QStringLiteral("facturen.csv"),
                                           QStringLiteral("inkopen.csv")}));
    }
    // GoogleTest makes a new fixture object for each test, so each starts with its own empty
    // folder, which is removed when the fixture goes.
    QTemporaryDir uitMap;
};

// Whatever the locale, the bytes are the same.
TEST_F(BoekhoudExport, FilesMatchTheGoldenBytesInEveryLocale)
{
    VulServer();
    // Every round writes to the same folder, so from the second one on the export also has to
    // replace files that already exist.
    for (QLocale taal : {QLocale::system(), QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                         QLocale(QLocale::Dutch, QLocale::Netherlands), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(taal.name().toStdString());
        QLocale::setDefault(taal);
        TBoekhoudData::Exporteer(Van, Tot, uitMap.path());
        EXPECT_EQ(Lees(Uit("facturen.csv")), Golden(QStringLiteral("export-facturen.csv")));
        EXPECT_EQ(Lees(Uit("betalingen.csv")), Golden(QStringLiteral("export-betalingen.csv")));
        EXPECT_EQ(Lees(Uit("inkopen.csv")), Golden(QStringLiteral("export-inkopen.csv")));
    }
    QLocale::setDefault(QLocale::system());
    // Nothing of the writing stays behind.
    EXPECT_EQ(InUitMap(), (QStringList{QStringLiteral("betalingen.csv"), QStringLiteral("facturen.csv"),
                                       QStringLiteral("inkopen.csv")}));
}

// Names and descriptions from outside (a client, a supplier read in from an
// invoice): a spreadsheet shows them instead of evaluating them, a standard
// reader finds every row and field; amounts and dates keep their bytes.
TEST_F(BoekhoudExport, HostileTextsReadBackAsStored)
{
    // The first name starts with "=" and holds quotes, so the client column needs both treatments:
    // a "'" in front of the full name and quotes around the field.
    server.ZetEntiteiten(QStringLiteral("Klant"),
                         {J(R"J({"Id":7,"Voornaam":"=HYPERLINK(\"https://x.test\")","Achternaam":"Bos"})J")});
    // Each line has a description that needs other handling, with prices that divide evenly to
    // keep the amounts easy to follow. 24.2 at 21 percent gives 20,00 + 4,20, and 2 x 21.8 at 9
    // percent gives 43,60, which is 40,00 + 3,60.
    server.ZetEntiteiten(
        QStringLiteral("Factuur"),
        {J(R"J({"Id":9,"Nummer":"F2026-009","Klant@xdata.ref":"Klant(7)","Datum":"2026-03-03","Status":"fsOpen",)J"
           R"J("Regels":[{"Id":91,"Omschrijving":"Behandeling basis","Aantal":1,"Stuksprijs":24.2,"BtwPercentage":21},)J"
           R"J({"Id":92,"Omschrijving":"=2+3","Aantal":1,"Stuksprijs":12.1,"BtwPercentage":21},)J"
           R"J({"Id":93,"Omschrijving":"\"Spoed behandeling","Aantal":1,"Stuksprijs":36.3,"BtwPercentage":21},)J"
           R"J({"Id":94,"Omschrijving":"-korting","Aantal":-1,"Stuksprijs":12.1,"BtwPercentage":21},)J"
           R"J({"Id":95,"Omschrijving":"Nagels 5\" lang","Aantal":2,"Stuksprijs":21.8,"BtwPercentage":9},)J"
           R"J({"Id":96,"Omschrijving":"+31 6 12345678 @thuis","Aantal":1,"Stuksprijs":10.55,"BtwPercentage":5.5}]})J")});
    server.ZetEntiteiten(
        QStringLiteral("Betaling"),
        {J(R"J({"Id":5,"Factuur@xdata.ref":"Factuur(9)","Datum":"2026-03-03T10:00:00","Bedrag":-12.5,"Wijze":"bwContant"})J")});
    // Texts and amounts that start with a sign appear in one row. The description starting with
    // "@" gets a "'", while the amount -12.5 must stay "-12,50", so that a spreadsheet still reads
    // it as a number.
    server.ZetEntiteiten(
        QStringLiteral("InkoopBoeking"),
        {J(R"J({"Id":4,"Datum":"2026-03-03","Leverancier":"=cmd|' /C calc'!A0","Omschrijving":"@SUM(1+1)*cmd|' /C calc'!A0",)J"
           R"J("BedragExclBtw":-12.5,"BtwBedrag":-2.62,"AftrekType":"atBelast100","Referentie":"\"R-1"})J"),
         J(R"J({"Id":5,"Datum":"2026-03-04","Leverancier":"Voetzorg BV","Omschrijving":"Mesjes","BedragExclBtw":100,)J"
           R"J("BtwBedrag":21,"AftrekType":"atBelast100","Referentie":"INV-8"})J")});
    TBoekhoudData::Exporteer(Van, Tot, uitMap.path());

    // A QByteArray and not a plain literal, so that the + signs below join bytes; two character
    // pointers could not be added.
    const QByteArray klant = R"("'=HYPERLINK(""https://x.test"") Bos")";
    // The file starts with the UTF-8 byte order mark. That literal is kept apart from the header
    // text, because a hex escape takes in all hex digits that follow and the "F" of Factuurnummer
    // is one. Each invoice line gives one row with the invoice data repeated, and enum values lose
    // their prefix: fsOpen becomes Open.
    EXPECT_EQ(Lees(Uit("facturen.csv")),
              "\xEF\xBB\xBF" "Factuurnummer;Datum;Klant;Omschrijving;Aantal;BedragExcl;BtwPct;BtwBedrag;BedragIncl;Status\r\n"
              "F2026-009;03-03-2026;" + klant + ";Behandeling basis;1;20,00;21;4,20;24,20;Open\r\n"
              "F2026-009;03-03-2026;" + klant + ";'=2+3;1;10,00;21;2,10;12,10;Open\r\n"
              "F2026-009;03-03-2026;" + klant + R"(;"""Spoed behandeling";1;30,00;21;6,30;36,30;Open)" "\r\n"
              "F2026-009;03-03-2026;" + klant + ";'-korting;-1;-10,00;21;-2,10;-12,10;Open\r\n"
              "F2026-009;03-03-2026;" + klant + R"(;"Nagels 5"" lang";2;40,00;9;3,60;43,60;Open)" "\r\n"
              "F2026-009;03-03-2026;" + klant + ";'+31 6 12345678 @thuis;1;10,00;5,5;0,55;10,55;Open\r\n");
    // A payment shows its time to the minute, while the other two files show the date alone.
    EXPECT_EQ(Lees(Uit("betalingen.csv")),
              QByteArray("\xEF\xBB\xBF" "Datum;Factuurnummer;Wijze;Bedrag\r\n"
                         "03-03-2026 10:00;F2026-009;Contant;-12,50\r\n"));
    EXPECT_EQ(Lees(Uit("inkopen.csv")),
              QByteArray("\xEF\xBB\xBF" "Datum;Leverancier;Omschrijving;Referentie;BedragExcl;BtwBedrag;AftrekType\r\n"
                         R"(03-03-2026;'=cmd|' /C calc'!A0;'@SUM(1+1)*cmd|' /C calc'!A0;"""R-1";-12,50;-2,62;Belast100)" "\r\n"
                         "04-03-2026;Voetzorg BV;Mesjes;INV-8;100,00;21,00;Belast100\r\n"));
}

// The export makes exactly three requests, in this order. Related invoices, lines and clients come
// along through $expand, and $top is one above the cap of 10000 rows, which is how an export that
// is too large gets noticed.
TEST_F(BoekhoudExport, SourcesAreQueriedForThePeriod)
{
    LegeServer();
    TBoekhoudData::Exporteer(Van, Tot, uitMap.path());
    struct {
        const char16_t* Set;
        const char16_t* Rest;
    } const bronnen[] = {
        {u"Factuur", u"&$orderby=Datum&$expand=Regels,Klant&$top=10001"},
        {u"Betaling", u"&$orderby=Datum&$expand=Factuur&$top=10001"},
        {u"InkoopBoeking", u"&$orderby=Datum&$top=10001"},
    };
    const auto verzoeken = server.Verzoeken();
    ASSERT_EQ(verzoeken.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Onder(verzoeken[i]), QString::fromUtf16(bronnen[i].Set));
        // The whole query is compared as one decoded text, so the order of the options counts as
        // well as their values.
        EXPECT_EQ(QUrl::fromPercentEncoding(verzoeken[i].RuweQuery.toLatin1()),
                  QStringLiteral("$filter=Datum ge 2026-01-01 and Datum lt 2026-04-01") +
                      QString::fromUtf16(bronnen[i].Rest));
    }
}

TEST_F(BoekhoudExport, EmptyPeriodGivesHeaderOnlyFiles)
{
    LegeServer();
    // With old files in place the test shows that an empty period overwrites them with just a
    // header, and does not leave last time's rows standing.
    ZetOudeBestanden();
    TBoekhoudData::Exporteer(Van, Tot, uitMap.path());
    EXPECT_EQ(Lees(Uit("facturen.csv")), Golden(QStringLiteral("leeg-facturen.csv")));
    EXPECT_EQ(Lees(Uit("betalingen.csv")), Golden(QStringLiteral("leeg-betalingen.csv")));
    EXPECT_EQ(Lees(Uit("inkopen.csv")), Golden(QStringLiteral("leeg-inkopen.csv")));
}

TEST_F(BoekhoudExport, FailedSourceLeavesTheOldFilesAlone)
{
    VulServer();
    ZetOudeBestanden();
    // The purchases are the last source to be requested, so invoices and payments have already
    // arrived when this fails. The old files can then only survive if no file is replaced before
    // all sources have been read.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("InkoopBoeking"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Database niet bereikbaar")));
    EXPECT_TRUE(FoutVan([&] { TBoekhoudData::Exporteer(Van, Tot, uitMap.path()); })
                    .contains(QStringLiteral("Database niet bereikbaar")));
    VerwachtOudeBestanden();
}

// One row more than the cap is asked for: exactly the cap is a whole export,
// the extra row means rows were cut off.
TEST_F(BoekhoudExport, SourceBeyondItsCapFailsInsteadOfCuttingOff)
{
    // Makes the given number of payments with ids from 1 up and no invoice, and replaces the set
    // that was there before.
    auto betalingen = [this](int aantal) {
        std::vector<QJsonObject> lijst;
        for (int i = 1; i <= aantal; ++i)
            lijst.push_back(QJsonObject{{QStringLiteral("Id"), i},
                                        {QStringLiteral("Datum"), QStringLiteral("2026-01-05T10:00:00")},
                                        {QStringLiteral("Bedrag"), 1},
                                        {QStringLiteral("Wijze"), QStringLiteral("bwPin")}});
        server.ZetEntiteiten(QStringLiteral("Betaling"), lijst);
    };
    LegeServer();
    ZetOudeBestanden();
    // Exactly the cap: 10000 rows come back on a request for 10001, so nothing was cut off and the
    // export must succeed.
    betalingen(10000);
    TBoekhoudData::Exporteer(Van, Tot, uitMap.path());
    EXPECT_EQ(Lees(Uit("betalingen.csv")).count("\r\n"), 10001) << "header and 10000 rows";

    // The export above has just replaced the files, so the old content has to be put back before
    // the failing run can be checked against it.
    ZetOudeBestanden();
    betalingen(10001);
    // The extra row arrives, and the export must refuse rather than write 10000 rows that look
    // complete. The error names the source and the limit.
    EXPECT_EQ(FoutVan([&] { TBoekhoudData::Exporteer(Van, Tot, uitMap.path()); }),
              U8("De export is niet gemaakt: de periode bevat meer dan 10000 betalingen, meer dan in één export "
                 "past. Kies een kortere periode."));
    VerwachtOudeBestanden();
}

TEST_F(BoekhoudExport, FolderThatCannotBeWrittenRaisesAndLeavesNothing)
{
    LegeServer();
    // A file where the folder should be.
    const QString geenMap = Uit("bestand");
    {
        // The inner block closes the file before the export runs, so the failure comes from the
        // path being a file and not from a handle that is still open.
        QFile f(geenMap);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString fout = FoutVan([&] { TBoekhoudData::Exporteer(Van, Tot, geenMap); });
    // Only the start is compared, because the rest of the sentence depends on the temporary
    // folder's path. The first file to be written is the one named.
    EXPECT_TRUE(fout.startsWith(QStringLiteral("Kan \"facturen.csv\" niet schrijven in "))) << fout.toStdString();
    EXPECT_EQ(InUitMap(), QStringList{QStringLiteral("bestand")});
}

TEST_F(BoekhoudExport, BadInputIsRefusedBeforeAnyRequest)
{
    // The server could answer normally here. If a check were missing, the call would go through
    // and be noticed by its missing error and by the request count below.
    LegeServer();
    // A folder name of blanks alone counts as no folder at all.
    EXPECT_EQ(FoutVan([] { TBoekhoudData::Exporteer(Van, Tot, QStringLiteral("  ")); }),
              QStringLiteral("Kies een map voor de export."));
    // A default QDateTime is invalid. Without the check it would have no usable date to put in the
    // filter; Posten below refuses it with the same sentence.
    EXPECT_EQ(FoutVan([&] { TBoekhoudData::Exporteer(QDateTime(), Tot, uitMap.path()); }),
              QStringLiteral("Kies een geldige periode."));
    EXPECT_EQ(FoutVan([] { TBoekhoudData::Posten(Van, QDateTime()); }), QStringLiteral("Kies een geldige periode."));
    // Counted over the three calls together: none of them may have reached the server before
    // refusing its input.
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_TRUE(InUitMap().isEmpty());
}

} // namespace
