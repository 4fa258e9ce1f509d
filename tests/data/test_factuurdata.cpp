// Invoice data access against the fake server.

#include "DataProef.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFactuurData.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// gtest builds a new object of this fixture for each test, so server and directory are fresh each
// time. SetUp runs after both members are constructed, and TearDown runs before either is
// destroyed, so the session is released while its server and directory still exist.
class FactuurData : public ::testing::Test {
protected:
    void SetUp() override
    {
        MaakSessieOp(server.BasisUrl(), map.path());
    }
    void TearDown() override
    {
        // Both calls are static and reach state that outlives the fixture. The session goes first,
        // then the environment is put back to a default-constructed one, so that a next test does
        // not inherit the address and directory of this one.
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    // Looks at the last recorded request, so call it directly after the operation under test. At
    // least one request must have been made, because back() on an empty list is undefined.
    QString Filter() const
    {
        // auto without a reference makes a copy, so the pairs walked below belong to this local
        // and not to the server.
        const auto verzoeken = server.Verzoeken();
        for (const auto& [k, w] : verzoeken.back().Query)
            if (k == QStringLiteral("$filter"))
                return w;
        // A request without a filter gives a null string, which makes a contains check fail with
        // an empty text in the message.
        return {};
    }
    QTemporaryDir map;
    TNepServer server;
};

// The full name joins first name, infix and surname. The second record has no infix and no place,
// and its name must still come out with a single space between the two parts.
TEST_F(FactuurData, ZoekKlantenMapsFullNameAndPlaceInServerOrder)
{
    // Neither surname holds d'Berg; in both records only Email does.
    QJsonObject a{{QStringLiteral("Id"), 1}, {QStringLiteral("Voornaam"), QStringLiteral("Jan")},
                  {QStringLiteral("Tussenvoegsel"), QStringLiteral("van den")}, {QStringLiteral("Achternaam"), QStringLiteral("Berg")},
                  {QStringLiteral("Plaats"), QStringLiteral("Epe")}, {QStringLiteral("Actief"), true},
                  {QStringLiteral("Email"), QStringLiteral("jan@d'Berg.nl")}};
    QJsonObject b{{QStringLiteral("Id"), 3}, {QStringLiteral("Voornaam"), QStringLiteral("Ans")},
                  {QStringLiteral("Achternaam"), QStringLiteral("Bos")}, {QStringLiteral("Actief"), true},
                  {QStringLiteral("Email"), QStringLiteral("ans@d'Berg.nl")}};
    server.ZetEntiteiten(QStringLiteral("Klant"), {a, b});
    const auto hits = TFactuurData::ZoekKlanten(QStringLiteral(" d'Berg "));
    // ASSERT ends the test here on a wrong count, since the lines below index both hits.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Id, 1);
    EXPECT_EQ(hits[0].Naam, QStringLiteral("Jan van den Berg"));
    EXPECT_EQ(hits[0].Plaats, QStringLiteral("Epe"));
    EXPECT_EQ(hits[1].Naam, QStringLiteral("Ans Bos"));
    // The blanks around the search text are trimmed and the quote is doubled, as an OData string
    // literal requires: " d'Berg " becomes 'd''Berg'. A single quote would end the literal early.
    EXPECT_TRUE(Filter().contains(QStringLiteral("contains(Achternaam,'d''Berg')"))) << Filter().toStdString();
}

TEST_F(FactuurData, ZoekKlantenRaisesServerMessage)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Klant"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Database niet bereikbaar")));
    // The exception is caught by its base class and searched for the server's text, so neither its
    // exact type nor any words around that text matter.
    try {
        TFactuurData::ZoekKlanten(QStringLiteral("x"));
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Database niet bereikbaar"), std::string::npos);
    }
}

// Adds nothing to its base, but gives the tests below their own suite name. In them a bare Lijst
// prepares the fake server's answer, while TFactuurData::Lijst is the call under test.
class FactuurOperaties : public TDataProef {};

// The expected start dates are derived from the day of the run. On 2026-03-05 thirty days back
// gives 2026-02-03, and this year gives 2026-01-01.
TEST_F(FactuurOperaties, LijstQueriesThePeriod)
{
    const QDate vandaag = QDate::currentDate();
    struct Geval {
        TFactuurPeriode periode;
        QDate vanaf;
    };
    for (const Geval& g : {Geval{TFactuurPeriode::fpDertigDagen, vandaag.addDays(-30)},
                           Geval{TFactuurPeriode::fpDitJaar, QDate(vandaag.year(), 1, 1)}}) {
        // Drops the request of the previous pass, so the query checked below can come only from
        // this period.
        server.WisVerzoeken();
        Lijst(QStringLiteral("Factuur"), "[]");
        TFactuurData::Lijst(g.periode);
        // The lower bound is inclusive and there is no upper bound. Id as second key fixes the
        // order of invoices that share a date.
        EXPECT_EQ(Query(QStringLiteral("Factuur")),
                  QStringLiteral("$filter=Datum ge %1&$orderby=Datum desc,Id desc&$expand=Klant&$top=1000")
                      .arg(g.vanaf.toString(QStringLiteral("yyyy-MM-dd"))));
    }
}

TEST_F(FactuurOperaties, LijstMapsInvoicesInServerOrder)
{
    // The three records differ in completeness: the first has every field the checks below read,
    // the second has explicit nulls, and the third lacks whole keys. Null and absent must both map
    // without an error.
    Lijst(QStringLiteral("Factuur"),
          R"([{"Id":8,"Nummer":"F-8","Klant":{"Id":5,"Voornaam":"Jan","Tussenvoegsel":"van","Achternaam":"Dijk"},
               "Datum":"2026-03-05","Vervaldatum":"2026-03-19","Status":"fsOpen","Subtotaal":41.28,"BtwBedrag":3.72,
               "Totaal":45,"Opmerking":"Afspraak"},
              {"Id":7,"Nummer":"F-7","Klant":null,"Datum":"2026-03-04","Vervaldatum":null,"Status":"fsOpen",
               "Subtotaal":-10,"BtwBedrag":0,"Totaal":-10,"Opmerking":null},
              {"Id":6,"Nummer":"F-6","Datum":"2026-03-01","Status":"fsCredit","Totaal":10}])");
    const auto lijst = TFactuurData::Lijst(TFactuurPeriode::fpDitJaar);
    ASSERT_EQ(lijst.size(), 3u);
    const TFactuurInfo& a = lijst[0];
    EXPECT_EQ(a.Id, 8);
    EXPECT_EQ(a.KlantId, 5);
    EXPECT_EQ(a.KlantNaam, QStringLiteral("Jan van Dijk"));
    EXPECT_EQ(a.Datum, QDate(2026, 3, 5).startOfDay());
    EXPECT_EQ(a.Vervaldatum, QDate(2026, 3, 19).startOfDay());
    // Amounts are compared in the fixed-point units of Currency, 10000 to the whole: 41.28 is
    // 412800 units.
    EXPECT_EQ(a.Subtotaal, Currency::VanEenheden(412800));
    EXPECT_EQ(a.Btw, Currency::VanEenheden(37200));
    EXPECT_EQ(a.Totaal, Currency::VanHeel(45));
    EXPECT_EQ(a.Opmerking, QStringLiteral("Afspraak"));
    EXPECT_FALSE(a.Credit());
    // No client gives id 0 and an empty name, not an error.
    EXPECT_EQ(lijst[1].KlantId, 0);
    EXPECT_EQ(lijst[1].KlantNaam, QString());
    EXPECT_FALSE(lijst[1].Vervaldatum.isValid());
    EXPECT_TRUE(lijst[1].Credit()); // open with a negative total
    // The status fsCredit is enough by itself, as this total is +10. Together with the two records
    // above, Credit() holds for that status or for a negative total.
    EXPECT_TRUE(lijst[2].Credit());
}

// The 1000 asked for are shown; a server that sends more is refused rather
// than read whole.
TEST_F(FactuurOperaties, LijstShowsAtMost1000)
{
    // Puts a comma before each element except the first, so facturen(2) gives [{"Id":1},{"Id":2}].
    // The records carry just an Id, which the mapping accepts.
    const auto facturen = [](int aantal) {
        QByteArray json = "[";
        for (int i = 1; i <= aantal; ++i)
            json += (i > 1 ? "," : "") + QByteArray(R"({"Id":)") + QByteArray::number(i) + "}";
        return json + "]";
    };
    // Tests both sides of the limit: 1000 rows pass and 1001 raise.
    Lijst(QStringLiteral("Factuur"), facturen(1000));
    EXPECT_EQ(TFactuurData::Lijst(TFactuurPeriode::fpDertigDagen).size(), 1000u);
    Lijst(QStringLiteral("Factuur"), facturen(1001));
    try {
        TFactuurData::Lijst(TFactuurPeriode::fpDertigDagen);
        // Reached only when nothing was thrown. An exception of another type is not caught here,
        // and gtest reports it as a failure of the test.
        ADD_FAILURE() << "no failure";
    } catch (const EKvlFout& e) {
        EXPECT_EQ(e.Bericht(),
                  QStringLiteral("De server stuurde meer regels dan gevraagd (meer dan 1.000); het antwoord is niet ingelezen."));
    }
}

// This period takes its rows from a service call instead of a query on the Factuur set; the last
// check proves that the set was not read as well. The rows have the same field names and end up in
// the same record type.
TEST_F(FactuurOperaties, OpenstaandComesFromTheService)
{
    Waarde(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenstaandeFacturen"),
           R"([{"Id":3,"Nummer":"F-3","Datum":"2026-02-01","Status":"fsVervallen","Totaal":12.5}])");
    const auto lijst = TFactuurData::Lijst(TFactuurPeriode::fpOpenstaand);
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_EQ(lijst[0].Status, TFactuurStatus::fsVervallen);
    EXPECT_EQ(lijst[0].Totaal, Currency::VanEenheden(125000));
    EXPECT_TRUE(Naar(QStringLiteral("GET"), QStringLiteral("Factuur")).empty());
}

// Detail combines four answers: the invoice, its lines, its payments and the open amount. Each
// needs a prepared answer here, and each request is checked for carrying invoice id 8.
TEST_F(FactuurOperaties, DetailGathersInvoiceLinesPaymentsAndOpenAmount)
{
    Lijst(QStringLiteral("Factuur"),
          R"([{"Id":8,"Nummer":"F-8","Klant":{"Id":5,"Voornaam":"Jan","Achternaam":"Bos","Email":"jan@bos.nl"},
               "Zorgtraject":{"Id":2,"Nummer":"ZT-2"},"Datum":"2026-03-05","Status":"fsOpen","Subtotaal":82.57,
               "BtwBedrag":7.43,"Totaal":90,"Opmerking":null,"BetaalLink":"https://betaal.test/8",
               "BetaalverzoekOp":"2026-03-06T08:00:00","Herinneringen":2}])");
    // The first line decides HeeftZorg with its treatment type. The second has no type at all,
    // which must not stop the mapping.
    Lijst(QStringLiteral("FactuurRegel"),
          R"([{"Id":1,"Omschrijving":"Medisch","Aantal":1,"Stuksprijs":45,"BtwPercentage":0,"KortingBedrag":0,
               "BehandelingType":{"Id":7,"Declarabel":false,"Prestatiecode":"P1"}},
              {"Id":2,"Omschrijving":"Crème","Aantal":3,"Stuksprijs":15,"BtwPercentage":21,"KortingBedrag":5,
               "BehandelingType":null}])");
    Lijst(QStringLiteral("Betaling"),
          R"([{"Id":4,"Datum":"2026-03-05T10:00:00","Bedrag":20,"Wijze":"bwPin"},
              {"Id":5,"Datum":"2026-03-06T10:00:00","Bedrag":10,"Wijze":"bwCadeaubon"}])");
    Waarde(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenBedrag"), "60");
    const TFactuurDetail d = TFactuurData::Detail(8);
    EXPECT_EQ(Query(QStringLiteral("Factuur")), QStringLiteral("$filter=Id eq 8&$expand=Klant,Zorgtraject"));
    EXPECT_EQ(Query(QStringLiteral("FactuurRegel")),
              QStringLiteral("$filter=Factuur/Id eq 8&$orderby=Id&$expand=BehandelingType"));
    EXPECT_EQ(Query(QStringLiteral("Betaling")), QStringLiteral("$filter=Factuur/Id eq 8&$orderby=Datum"));
    EXPECT_EQ(Een(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenBedrag")).QueryWaarde(QStringLiteral("FactuurId")),
              QStringLiteral("8"));
    EXPECT_EQ(d.Info.Nummer, QStringLiteral("F-8"));
    EXPECT_EQ(d.Subtotaal, Currency::VanEenheden(825700));
    EXPECT_EQ(d.Btw, Currency::VanEenheden(74300));
    // Open is the amount given by the service. The fixture keeps it in step with the payments: 90
    // - 20 - 10 = 60.
    EXPECT_EQ(d.Open, Currency::VanHeel(60));
    EXPECT_EQ(d.KlantEmail, QStringLiteral("jan@bos.nl"));
    EXPECT_EQ(d.BetaalLink, QStringLiteral("https://betaal.test/8"));
    // The text has no time zone and is read as local time.
    EXPECT_EQ(d.BetaalverzoekOp, QDateTime(QDate(2026, 3, 6), QTime(8, 0)));
    EXPECT_EQ(d.Herinneringen, 2);
    EXPECT_EQ(d.ZorgtrajectNummer, QStringLiteral("ZT-2"));
    EXPECT_TRUE(d.HeeftZorg); // not claimable, but with a performance code
    ASSERT_EQ(d.Regels.size(), 2u);
    EXPECT_EQ(d.Regels[1].Omschrijving, QStringLiteral("Crème"));
    // Quantity times unit price, 3 x 15 = 45; the 5 stays apart in Korting.
    EXPECT_EQ(d.Regels[1].Totaal, Currency::VanHeel(45)); // the discount not subtracted
    EXPECT_EQ(d.Regels[1].Korting, Currency::VanHeel(5));
    EXPECT_DOUBLE_EQ(d.Regels[1].BtwPerc, 21.0);
    ASSERT_EQ(d.Betalingen.size(), 2u);
    EXPECT_EQ(d.Betalingen[0].Wijze, TBetaalwijze::bwPin);
    EXPECT_EQ(d.Betalingen[1].Bedrag, Currency::VanHeel(10));
}

// Counterpart of the test above: a type that is not claimable and has an empty performance code
// does not count as care. The absent client, care request and payment request give empty texts and
// an invalid date.
TEST_F(FactuurOperaties, DetailWithoutCareRequestOrClient)
{
    Lijst(QStringLiteral("Factuur"), R"([{"Id":9,"Nummer":"F-9","Klant":null,"BetaalverzoekOp":null}])");
    Lijst(QStringLiteral("FactuurRegel"),
          R"([{"Id":1,"Omschrijving":"Basis","Aantal":1,"Stuksprijs":30,
               "BehandelingType":{"Id":6,"Declarabel":false,"Prestatiecode":""}}])");
    Lijst(QStringLiteral("Betaling"), "[]");
    Waarde(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenBedrag"), "30");
    const TFactuurDetail d = TFactuurData::Detail(9);
    EXPECT_FALSE(d.HeeftZorg);
    EXPECT_FALSE(d.BetaalverzoekOp.isValid());
    EXPECT_EQ(d.KlantEmail, QString());
    EXPECT_EQ(d.ZorgtrajectNummer, QString());
}

TEST_F(FactuurOperaties, DetailOfAMissingInvoice)
{
    Lijst(QStringLiteral("Factuur"), "[]");
    EXPECT_EQ(Fout([] { TFactuurData::Detail(404); }), QStringLiteral("Factuur niet gevonden."));
    // One request in total: after the empty answer Detail stops and does not ask for lines,
    // payments or the open amount.
    EXPECT_EQ(server.Aantal(), 1u);
}

TEST_F(FactuurOperaties, ServiceCallsSendTheirParameters)
{
    // Registering a payment is answered without a body. The other services answer with a JSON
    // string, whose quotes are part of the raw literals below; the methods return the text without
    // them.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling"), TNepAntwoord::Leeg());
    Waarde(QStringLiteral("POST"), QStringLiteral("facturen-svc/VerzilverCadeaubon"), R"("10 verzilverd")");
    Waarde(QStringLiteral("POST"), QStringLiteral("facturen-svc/MailFactuur"), R"("Verstuurd")");
    Waarde(QStringLiteral("POST"), QStringLiteral("facturen-svc/StuurBetaalverzoek"), R"("Verzoek verstuurd")");
    Waarde(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakCreditFactuur"), R"("C-1")");
    Waarde(QStringLiteral("POST"), QStringLiteral("facturen-svc/VerkoopCadeaubon"), R"("Code ABC")");

    TFactuurData::Betaling(8, Currency::VanEenheden(125000), TBetaalwijze::bwPin);
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling")).Json(),
              Obj(R"({"FactuurId":8,"Bedrag":12.5,"Wijze":"bwPin"})"));
    // Forgets the first payment, so that the lookup below can find only the second one.
    server.WisVerzoeken();
    TFactuurData::Betaling(8, Currency::VanHeel(5), TBetaalwijze::bwCadeaubon);
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling")).Json().value(u"Wijze"),
              QStringLiteral("bwCadeaubon"));

    // The code is trimmed and put in upper case before it is sent: "  kdo-12ab " goes out as
    // KDO-12AB.
    EXPECT_EQ(TFactuurData::Verzilver(8, QStringLiteral("  kdo-12ab ")), QStringLiteral("10 verzilverd"));
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("facturen-svc/VerzilverCadeaubon")).Json(),
              Obj(R"({"FactuurId":8,"Code":"KDO-12AB"})"));
    EXPECT_EQ(TFactuurData::Mail(8), QStringLiteral("Verstuurd"));
    EXPECT_EQ(TFactuurData::Betaalverzoek(8), QStringLiteral("Verzoek verstuurd"));
    EXPECT_EQ(TFactuurData::Crediteer(8), QStringLiteral("C-1"));
    EXPECT_EQ(TFactuurData::VerkoopCadeaubon(5, Currency::VanHeel(25)), QStringLiteral("Code ABC"));
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("facturen-svc/VerkoopCadeaubon")).Json(),
              Obj(R"({"KlantId":5,"Waarde":25})"));
    // These three calls were made above with the same invoice id and must send the same body, with
    // nothing besides that id.
    for (const char16_t* pad : {u"facturen-svc/MailFactuur", u"facturen-svc/StuurBetaalverzoek", u"facturen-svc/MaakCreditFactuur"})
        EXPECT_EQ(Een(QStringLiteral("POST"), QString::fromUtf16(pad)).Json(), Obj(R"({"FactuurId":8})"));
}

TEST_F(FactuurOperaties, PdfDecodesBase64)
{
    // The service wraps the document as base64 in a JSON string. Pdf takes off both layers and
    // returns the raw bytes.
    Waarde(QStringLiteral("GET"), QStringLiteral("facturen-svc/FactuurPdf"), R"("JVBERi0xLjQ=")");
    EXPECT_EQ(TFactuurData::Pdf(8), QByteArray("%PDF-1.4"));
    EXPECT_EQ(Een(QStringLiteral("GET"), QStringLiteral("facturen-svc/FactuurPdf")).QueryWaarde(QStringLiteral("FactuurId")),
              QStringLiteral("8"));
    // The second answer replaces the first for the same path. An empty string gives an empty
    // array, not an exception.
    server.WisVerzoeken();
    Waarde(QStringLiteral("GET"), QStringLiteral("facturen-svc/FactuurPdf"), R"("")");
    EXPECT_TRUE(TFactuurData::Pdf(8).isEmpty());
}

} // namespace
