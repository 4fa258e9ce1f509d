// Collective-invoice data access against the fake server.

#include "DataProef.h"
#include "uVerzamelData.h"

namespace {

// The comma belongs to each id rather than to the gap between two ids, so a single id still gives
// "7,". Without ids nothing is appended and the text stays empty. The body of the Maak request
// further down expects the same form.
TEST(VerzamelIds, EachIdIsFollowedByAComma)
{
    EXPECT_EQ(FactuurIdsTekst({12, 15, 20}), QStringLiteral("12,15,20,"));
    EXPECT_EQ(FactuurIdsTekst({7}), QStringLiteral("7,"));
    EXPECT_EQ(FactuurIdsTekst({}), QString());
}

// The table ties the closed state to the word betaald in lower, upper and mixed case. An empty
// status and verstuurd count as open: having been sent is not the same as having been paid.
TEST(VerzamelInfo, IsOpenUnlessPaidInAnyCase)
{
    struct Geval {
        const char16_t* status;
        bool open;
    };
    for (const Geval& g : {Geval{u"betaald", false}, Geval{u"BETAALD", false}, Geval{u"Betaald", false},
                           Geval{u"open", true}, Geval{u"", true}, Geval{u"verstuurd", true}}) {
        TVerzamelInfo i;
        i.Status = QString::fromUtf16(g.status);
        EXPECT_EQ(i.IsOpen(), g.open) << i.Status.toStdString();
    }
}

class VerzamelData : public TDataProef {};

TEST_F(VerzamelData, GroepenAreTheActiveOnes)
{
    // The second group carries a JSON null as its address, which must arrive as an empty text.
    // QString compares null and empty strings as equal, so the check on g[1] accepts either form.
    Lijst(QStringLiteral("KlantGroep"), R"([{"Id":2,"Naam":"Zorgcentrum","Email":"adm@zc.nl"},{"Id":3,"Naam":"Wijk","Email":null}])");
    const auto g = TVerzamelData::Groepen();
    EXPECT_EQ(Query(QStringLiteral("KlantGroep")), QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].Email, QStringLiteral("adm@zc.nl"));
    EXPECT_EQ(g[1].Email, QString());
}

TEST_F(VerzamelData, OpenFacturenInServerOrder)
{
    // The rows run against the order of id, date and customer name (9 before 4, March before
    // February, Jan before Ans), so sorting on the client by one of these in ascending order would
    // break the index checks.
    Waarde(QStringLiteral("GET"), QStringLiteral("verzamel/OpenFacturen"),
           R"([{"FactuurId":9,"Nummer":"F-9","Datum":"2026-03-05T00:00:00","Totaal":45,"Open":20,"KlantNaam":"Jan Bos"},
               {"FactuurId":4,"Nummer":"F-4","Datum":"2026-02-01T00:00:00","Totaal":30,"Open":30,"KlantNaam":"Ans"}])");
    const auto lijst = TVerzamelData::OpenFacturen(2);
    EXPECT_EQ(Een(QStringLiteral("GET"), QStringLiteral("verzamel/OpenFacturen")).QueryWaarde(QStringLiteral("GroepId")),
              QStringLiteral("2"));
    ASSERT_EQ(lijst.size(), 2u);
    EXPECT_EQ(lijst[0].FactuurId, 9);
    EXPECT_EQ(lijst[0].KlantNaam, QStringLiteral("Jan Bos"));
    EXPECT_EQ(lijst[0].Open, Currency::VanHeel(20));
    EXPECT_EQ(lijst[0].Datum, QDate(2026, 3, 5).startOfDay());
    EXPECT_EQ(lijst[1].Nummer, QStringLiteral("F-4"));
}

TEST_F(VerzamelData, LijstMapsGroupAndPayment)
{
    // The two rows are opposites: the first fills the group, payment date and remark, the second
    // has null for these three.
    Lijst(QStringLiteral("VerzamelFactuur"),
          R"([{"Id":6,"Nummer":"V-6","Groep":{"Id":2,"Naam":"Zorgcentrum"},"Datum":"2026-03-01","Vervaldatum":"2026-03-15",
               "Totaal":250.75,"AantalFacturen":5,"Status":"betaald","BetaaldOp":"2026-03-10","Opmerking":"maart"},
              {"Id":5,"Nummer":"V-5","Groep":null,"Datum":"2026-02-01","Vervaldatum":"2026-02-15","Totaal":10,
               "AantalFacturen":1,"Status":"open","BetaaldOp":null,"Opmerking":null}])");
    const auto lijst = TVerzamelData::Lijst();
    EXPECT_EQ(Query(QStringLiteral("VerzamelFactuur")), QStringLiteral("$orderby=Id desc&$top=200&$expand=Groep"));
    ASSERT_EQ(lijst.size(), 2u);
    EXPECT_EQ(lijst[0].GroepId, 2);
    EXPECT_EQ(lijst[0].GroepNaam, QStringLiteral("Zorgcentrum"));
    EXPECT_EQ(lijst[0].Aantal, 5);
    // Currency counts in ten-thousandths: 250.75 x 10000 = 2507500. Stating the expected amount in
    // whole units keeps floating point out of the comparison.
    EXPECT_EQ(lijst[0].Totaal, Currency::VanEenheden(2507500));
    EXPECT_EQ(lijst[0].BetaaldOp, QDate(2026, 3, 10).startOfDay());
    EXPECT_EQ(lijst[0].Vervaldatum, QDate(2026, 3, 15).startOfDay());
    EXPECT_EQ(lijst[0].Opmerking, QStringLiteral("maart"));
    EXPECT_FALSE(lijst[0].IsOpen());
    // A null group becomes id 0 with an empty name, and a null payment date becomes an invalid
    // QDateTime, so callers test isValid() instead of comparing with some special date.
    EXPECT_EQ(lijst[1].GroepId, 0);
    EXPECT_EQ(lijst[1].GroepNaam, QString());
    EXPECT_FALSE(lijst[1].BetaaldOp.isValid());
    EXPECT_EQ(lijst[1].Opmerking, QString());
    EXPECT_TRUE(lijst[1].IsOpen());
}

TEST_F(VerzamelData, MaakSendsTheIdListWithItsTrailingComma)
{
    Waarde(QStringLiteral("POST"), QStringLiteral("verzamel/Maak"), "31");
    // The remark keeps its surrounding spaces. The body is compared as bytes, so the order of the
    // keys and the absence of whitespace count as well.
    EXPECT_EQ(TVerzamelData::Maak(2, {12, 15, 20}, QStringLiteral(" maart ")), 31);
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("verzamel/Maak")).Inhoud,
              QByteArray(R"({"GroepId":2,"FactuurIds":"12,15,20,","Opmerking":" maart "})"));
}

TEST_F(VerzamelData, DocumentsAndActions)
{
    Waarde(QStringLiteral("GET"), QStringLiteral("verzamel/Pdf"), R"("JVBERi0=")");
    // In this raw literal \r\n is a JSON escape that the client's parser turns into a real CR LF;
    // in the expected QStringLiteral further down the C++ compiler does that.
    Waarde(QStringLiteral("GET"), QStringLiteral("verzamel/Csv"), R"("Nummer;Bedrag\r\nF-9;45,00\r\n")");
    Waarde(QStringLiteral("POST"), QStringLiteral("verzamel/Mail"), R"("Verstuurd naar adm@zc.nl")");
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("verzamel/Betaald"), TNepAntwoord::Leeg());
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("verzamel/Verwijder"), TNepAntwoord::Leeg());
    EXPECT_EQ(TVerzamelData::Pdf(6), QByteArray("%PDF-"));
    EXPECT_EQ(TVerzamelData::Csv(6), QStringLiteral("Nummer;Bedrag\r\nF-9;45,00\r\n"));
    EXPECT_EQ(TVerzamelData::Mail(6), QStringLiteral("Verstuurd naar adm@zc.nl"));
    TVerzamelData::Betaald(6);
    TVerzamelData::Intrekken(6);
    EXPECT_EQ(Een(QStringLiteral("GET"), QStringLiteral("verzamel/Pdf")).QueryWaarde(QStringLiteral("Id")), QStringLiteral("6"));
    EXPECT_EQ(Een(QStringLiteral("GET"), QStringLiteral("verzamel/Csv")).QueryWaarde(QStringLiteral("Id")), QStringLiteral("6"));
    // Intrekken has no path of its own name: it posts to verzamel/Verwijder. The bodies are
    // compared as parsed JSON here, so key order and spacing play no part.
    for (const char16_t* pad : {u"verzamel/Mail", u"verzamel/Betaald", u"verzamel/Verwijder"})
        EXPECT_EQ(Een(QStringLiteral("POST"), QString::fromUtf16(pad)).Json(), Obj(R"({"Id":6})"));

    // Answering the same path again replaces the PDF set above. An empty JSON string must give
    // empty bytes, not an error.
    Waarde(QStringLiteral("GET"), QStringLiteral("verzamel/Pdf"), R"("")");
    EXPECT_TRUE(TVerzamelData::Pdf(7).isEmpty());
}

TEST_F(VerzamelData, FailuresPassUnchanged)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("verzamel/Maak"),
                    TNepAntwoord::Fout(400, QStringLiteral("Ongeldig"), QStringLiteral("Factuur 15 is al betaald")));
    // Only containment is checked, so text placed around the server's message would not fail this
    // test.
    EXPECT_TRUE(Fout([] { TVerzamelData::Maak(2, {15}, QString()); }).contains(QStringLiteral("Factuur 15 is al betaald")));
}

} // namespace
