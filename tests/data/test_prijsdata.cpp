// Price-calculation data access against the fake server, the rounding codes
// and the depreciation of an asset.

#include "DataTestBasis.h"
#include "uPrijsData.h"

namespace {

// Checks how price settings, cost figures, proposals and assets travel between JSON and the
// client's records, and tests the rounding codes and yearly depreciation as plain functions. The
// data tests share the fixture's fake server: they register replies or fill an entity set, call
// TPrijsData, and then inspect the records and the last or all recorded requests. Replies must be
// registered before the call that needs them. Asset tests use the fake's entity store, so a write
// can be verified by its stored result. The PrijsTekst tests need no server and run without the
// fixture.
class PrijsData : public DataTest {};

TEST_F(PrijsData, UitgangspuntenBothWays)
{
    // The values are chosen to expose conversion mistakes: fractions in amounts and hours, a
    // negative whole number, and rounding codes with a leading zero that would be lost if they
    // were read as numbers.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Instellingen"),
                    TNepAntwoord::Json(200, R"J({"GewenstInkomen":45000,"OverigeKosten":1250.5,"Werkweken":42,)J"
                                            R"J("DagenPerWeek":4.5,"UrenPerDag":7.5,"Bezetting":80,"KmTarief":0.23,)J"
                                            R"J("KmAanHuis":12.5,"ReistijdAanHuis":20,"FactorStandaard":1.8,)J"
                                            R"J("AfrondingArtikel":"095","AfrondingBehandeling":"050","ProRataHandmatig":-1})J"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("prijzen/ZetInstellingen"), TNepAntwoord::Leeg());
    const TPrijsUitgang u = TPrijsData::Uitgangspunten();
    EXPECT_EQ(u.GewenstInkomen, Currency::VanHeel(45000));
    // VanEenheden counts in ten-thousandths, so 1250.5 is 12505000 and the 0.23 below is 2300.
    // VanHeel takes whole amounts.
    EXPECT_EQ(u.OverigeKosten, Currency::VanEenheden(12505000));
    EXPECT_EQ(u.Werkweken, 42);
    EXPECT_EQ(u.DagenPerWeek, 4.5);
    EXPECT_EQ(u.UrenPerDag, 7.5);
    EXPECT_EQ(u.Bezetting, 80.0);
    EXPECT_EQ(u.KmTarief, Currency::VanEenheden(2300));
    EXPECT_EQ(u.KmAanHuis, 12.5);
    EXPECT_EQ(u.ReistijdAanHuis, 20);
    EXPECT_EQ(u.FactorStandaard, 1.8);
    EXPECT_EQ(u.AfrondingArtikel, QStringLiteral("095"));
    EXPECT_EQ(u.AfrondingBehandeling, QStringLiteral("050"));
    EXPECT_EQ(u.ProRataHandmatig, -1);

    // Sends back the record that was just read, so a field dropped in either direction shows up as
    // a difference from the JSON above.
    TPrijsData::ZetUitgangspunten(u);
    const QJsonObject body = server.Laatste().Json();
    // Accepts the values either directly in the body or wrapped in a Waarden object; the checks
    // below hold for both forms.
    const QJsonObject w = body.contains(QStringLiteral("Waarden")) ? body.value(QStringLiteral("Waarden")).toObject() : body;
    EXPECT_EQ(w.value(QStringLiteral("GewenstInkomen")).toDouble(), 45000.0);
    EXPECT_EQ(w.value(QStringLiteral("OverigeKosten")).toDouble(), 1250.5);
    EXPECT_EQ(w.value(QStringLiteral("Werkweken")).toInt(), 42);
    EXPECT_EQ(w.value(QStringLiteral("KmTarief")).toDouble(), 0.23);
    EXPECT_EQ(w.value(QStringLiteral("AfrondingArtikel")).toString(), QStringLiteral("095"));
    EXPECT_EQ(w.value(QStringLiteral("ProRataHandmatig")).toInt(), -1);
    // The reply above has thirteen fields as well. The count catches a field that is left out or
    // added without being checked by name here.
    EXPECT_EQ(w.size(), 13);
}

TEST_F(PrijsData, ObjectResultsMissingRaiseADutchError)
{
    // An empty success reply and a 404 are two ways of getting no object. Both must become a
    // readable message instead of a record full of defaults, which would look like real figures.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Instellingen"), TNepAntwoord::Leeg());
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Kostenopbouw"),
                    TNepAntwoord::Fout(404, QStringLiteral("NotFound"), {}));
    EXPECT_EQ(FoutVan([] { TPrijsData::Uitgangspunten(); }),
              U8("De server gaf geen uitgangspunten van de prijsberekening terug."));
    EXPECT_EQ(FoutVan([] { TPrijsData::Opbouw(); }), U8("De server gaf geen kostenopbouw terug."));
}

TEST_F(PrijsData, ReadsKeepTheServersOrderAndFields)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Kostenopbouw"),
                    TNepAntwoord::Json(200, R"J({"VasteLasten":12000,"Afschrijvingen":800,"OverigeKosten":1250,)J"
                                            R"J("GewenstInkomen":45000,"TotaleKosten":59050,"ProductieveUren":1134,)J"
                                            R"J("Uurtarief":52.07,"ProRataPercentage":85,"ProRataAutomatisch":true,)J"
                                            R"J("AantalVasteLasten":6,"AantalBedrijfsmiddelen":3,"Toelichting":"Uit 6 vaste lasten"})J"));
    // The ids come as 9 and then 2, so sorting by id on the client would be noticed. The second
    // row has just an id and a name, which shows that absent fields do not make the read fail.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Behandelingen"),
                    TNepAntwoord::Json(200, R"J({"value":[{"BehandelingTypeId":9,"Naam":"Basis","DuurMinuten":45,)J"
                                            R"J("BtwPercentage":21,"Arbeid":39.05,"Materiaal":1.2,"Reiskosten":0,)J"
                                            R"J("KostprijsSalon":40.25,"KostprijsAanHuis":52,"VoorstelSalon":48.5,)J"
                                            R"J("VoorstelAanHuis":63,"HuidigSalon":45,"HuidigAanHuis":0,"AantalMaterialen":2,)J"
                                            R"J("Actief":true},{"BehandelingTypeId":2,"Naam":"Kort"}]})J"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Artikelen"),
                    TNepAntwoord::Json(200, R"J({"value":[{"ProductId":5,"Naam":"Crème","Barcode":"8712345678906",)J"
                                            R"J("ArtikelSoort":2,"GroepId":3,"GroepNaam":"Verzorging","Inkoopprijs":4.5,)J"
                                            R"J("BtwPercentage":21,"ArtikelFactor":0,"Factor":1.8,"FactorBron":"groep",)J"
                                            R"J("Adviesprijs":9.95,"Voorstel":8.1,"Huidig":8.95,"MargeVoorstel":44.4,)J"
                                            R"J("MargeHuidig":49.7,"PrijsVast":true,"Actief":true,"Opmerking":"Let op"}]})J"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Materialen"),
                    TNepAntwoord::Json(200, R"J({"value":[{"Id":1,"ProductId":5,"Naam":"Crème","Aantal":0.05,)J"
                                            R"J("KostenPerStuk":4.5,"Kosten":0.225}]})J"));
    const TPrijsOpbouw o = TPrijsData::Opbouw();
    EXPECT_EQ(o.TotaleKosten, Currency::VanHeel(59050));
    EXPECT_EQ(o.ProductieveUren, 1134.0);
    // 52.07 in ten-thousandths is 520700.
    EXPECT_EQ(o.Uurtarief, Currency::VanEenheden(520700));
    EXPECT_TRUE(o.ProRataAutomatisch);
    EXPECT_EQ(o.AantalBedrijfsmiddelen, 3);
    EXPECT_EQ(o.Toelichting, QStringLiteral("Uit 6 vaste lasten"));
    const auto b = TPrijsData::Behandelingen();
    // ASSERT stops the test when the count is wrong, before b[0] and b[1] are indexed.
    ASSERT_EQ(b.size(), 2u);
    // The JSON calls this field BehandelingTypeId; the record holds it as Id.
    EXPECT_EQ(b[0].Id, 9);
    EXPECT_EQ(b[0].DuurMinuten, 45);
    EXPECT_EQ(b[0].KostprijsAanHuis, Currency::VanHeel(52));
    EXPECT_EQ(b[0].VoorstelSalon, Currency::VanEenheden(485000));
    EXPECT_EQ(b[0].AantalMaterialen, 2);
    EXPECT_EQ(b[1].Id, 2);
    const auto a = TPrijsData::Artikelen();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].Barcode, QStringLiteral("8712345678906"));
    EXPECT_EQ(a[0].ArtikelSoort, 2);
    EXPECT_EQ(a[0].FactorBron, QStringLiteral("groep"));
    EXPECT_EQ(a[0].Huidig, Currency::VanEenheden(89500));
    EXPECT_EQ(a[0].MargeHuidig, 49.7);
    EXPECT_TRUE(a[0].PrijsVast);
    EXPECT_EQ(a[0].Opmerking, QStringLiteral("Let op"));
    // The reply was registered by path alone, so the rows would come back for another id too. The
    // check of the query value proves that the 9 was sent.
    const auto m = TPrijsData::Materialen(9);
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("BehandelingTypeId")), QStringLiteral("9"));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].Aantal, 0.05);
    // 0.225 becomes 2250 units. The half cent must be kept, as material costs are fractions of a
    // unit price: 0.05 times 4.5.
    EXPECT_EQ(m[0].Kosten, Currency::VanEenheden(2250));
}

TEST_F(PrijsData, PostsSendTheirValues)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("prijzen/ZetMateriaal"), TNepAntwoord::Leeg());
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("prijzen/NeemBehandelingOver"),
                    TNepAntwoord::Waarde(R"J("3 prijzen overgenomen")J"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("prijzen/NeemArtikelOver"),
                    TNepAntwoord::Waarde(R"J("Alle artikelen bijgewerkt")J"));
    // An amount of 0 must be sent explicitly and not left out as if it were a default.
    TPrijsData::ZetMateriaal(9, 5, 0);
    // The raw bytes are compared, so field order and number format count as well. QJsonObject
    // writes its keys sorted and would put Aantal first, which would fail here.
    EXPECT_EQ(server.Laatste().Inhoud, QByteArray(R"J({"BehandelingTypeId":9,"ProductId":5,"Aantal":0})J"));
    // The id 0 and both booleans have to arrive unchanged, and the text in the server's reply is
    // handed to the caller as it is.
    EXPECT_EQ(TPrijsData::NeemBehandelingOver(0, true, false), QStringLiteral("3 prijzen overgenomen"));
    EXPECT_EQ(server.Laatste().Inhoud, QByteArray(R"J({"BehandelingTypeId":0,"Salon":true,"AanHuis":false})J"));
    EXPECT_EQ(TPrijsData::NeemArtikelOver(0), QStringLiteral("Alle artikelen bijgewerkt"));
    EXPECT_EQ(server.Laatste().Inhoud, QByteArray(R"J({"ProductId":0})J"));
}

TEST_F(PrijsData, MiddelenQueryAndMapping)
{
    // An empty set must give an empty list, not an error. The request is still made, so its sort
    // order can be checked.
    server.ZetEntiteiten(QStringLiteral("Bedrijfsmiddel"), {});
    EXPECT_TRUE(TPrijsData::Middelen().empty());
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("$orderby")), QStringLiteral("Aanschafdatum desc,Omschrijving"));
    // Stored in the opposite order to the one expected: the asset of 2024 comes first here, that
    // of 2025 first in the result.
    server.ZetEntiteiten(QStringLiteral("Bedrijfsmiddel"),
                         {J(R"J({"Id":3,"Omschrijving":"Behandelstoel","Aanschafdatum":"2024-03-31","Aanschafwaarde":4500,)J"
                            R"J("Restwaarde":500,"LevensduurJaren":8,"Notitie":null,"Actief":true})J"),
                          J(R"J({"Id":4,"Omschrijving":"Frees","Aanschafdatum":"2025-01-15","Aanschafwaarde":899.99,)J"
                            R"J("Restwaarde":0,"LevensduurJaren":5,"Notitie":"Garantie tot 2027","Actief":false})J")});
    const auto m = TPrijsData::Middelen();
    ASSERT_EQ(m.size(), 2u);
    // Newest purchase first.
    EXPECT_EQ(m[0].Id, 4);
    // 899.99 becomes exactly 8999900 units, without a rounding remainder from the floating-point
    // JSON number.
    EXPECT_EQ(m[0].Aanschafwaarde, Currency::VanEenheden(8999900));
    EXPECT_EQ(m[0].Notitie, QStringLiteral("Garantie tot 2027"));
    EXPECT_FALSE(m[0].Actief);
    EXPECT_EQ(m[1].Id, 3);
    // The server sends a bare date; the record holds the start of that day in local time.
    EXPECT_EQ(m[1].Aanschafdatum, QDate(2024, 3, 31).startOfDay());
    EXPECT_EQ(m[1].Restwaarde, Currency::VanHeel(500));
    // A null note reads as empty text, so callers need not tell the two apart. BewaarMiddel turns
    // empty back into null.
    EXPECT_EQ(m[1].Notitie, QString());
}

TEST_F(PrijsData, BewaarMiddelNewAndExisting)
{
    server.ZetEntiteiten(QStringLiteral("Bedrijfsmiddel"),
                         {J(R"J({"Id":3,"Omschrijving":"Stoel","Aanschafdatum":"2024-03-31","Aanschafwaarde":4500,)J"
                            R"J("Restwaarde":500,"LevensduurJaren":8,"Notitie":"oud","Actief":true})J")});
    // Id 0 marks an asset that is not stored yet and leads to a POST. The purchase time 16:20 is
    // there to show that just the date is sent.
    TMiddel nieuw{0, QStringLiteral("Autoclaaf"), QDateTime(QDate(2026, 2, 28), QTime(16, 20)),
                  Currency::VanEenheden(12995000), Currency::VanHeel(100), 6, QString(), true};
    TPrijsData::BewaarMiddel(nieuw);
    auto v = server.Laatste();
    EXPECT_EQ(v.Methode, QStringLiteral("POST"));
    EXPECT_EQ(Onder(v), QStringLiteral("Bedrijfsmiddel"));
    QJsonObject body = v.Json();
    EXPECT_EQ(body.value(QStringLiteral("Aanschafdatum")).toString(), QStringLiteral("2026-02-28"));
    EXPECT_TRUE(body.value(QStringLiteral("Notitie")).isNull());
    // 12995000 units divided by 10000 is 1299.5, so the amount goes out as a plain number and not
    // in units.
    EXPECT_EQ(body.value(QStringLiteral("Aanschafwaarde")).toDouble(), 1299.5);
    EXPECT_EQ(body.value(QStringLiteral("LevensduurJaren")).toInt(), 6);

    // An existing asset: read, then written back with the empty note as null.
    TMiddel oud{3, QStringLiteral("Behandelstoel"), QDateTime(QDate(2024, 4, 1), QTime(0, 0)), Currency::VanHeel(4400),
                Currency::VanHeel(400), 10, QString(), false};
    // Drops the POST from the log, so that the size check below counts exactly the read and the
    // write of the existing asset.
    server.WisVerzoeken();
    TPrijsData::BewaarMiddel(oud);
    const auto verzoeken = server.Verzoeken();
    ASSERT_EQ(verzoeken.size(), 2u);
    EXPECT_EQ(verzoeken[0].Methode, QStringLiteral("GET"));
    EXPECT_EQ(Onder(verzoeken[0]), QStringLiteral("Bedrijfsmiddel(3)"));
    EXPECT_EQ(verzoeken[1].Methode, QStringLiteral("PUT"));
    // Checks the stored result instead of the PUT body. The old note "oud" must have been replaced
    // by null: leaving the empty note out of the write could let the old text stand.
    const QJsonObject opgeslagen = server.Entiteit(QStringLiteral("Bedrijfsmiddel"), 3);
    EXPECT_TRUE(opgeslagen.value(QStringLiteral("Notitie")).isNull());
    EXPECT_EQ(opgeslagen.value(QStringLiteral("Omschrijving")).toString(), QStringLiteral("Behandelstoel"));
    EXPECT_EQ(opgeslagen.value(QStringLiteral("Aanschafdatum")).toString(), QStringLiteral("2024-04-01"));
    EXPECT_EQ(opgeslagen.value(QStringLiteral("LevensduurJaren")).toInt(), 10);
    EXPECT_FALSE(opgeslagen.value(QStringLiteral("Actief")).toBool());
}

TEST_F(PrijsData, BewaarMiddelOfAnAssetDeletedMeanwhile)
{
    server.ZetEntiteiten(QStringLiteral("Bedrijfsmiddel"), {});
    // An id other than 0 that the server does not know, as when someone else deleted the asset
    // while it was being edited.
    TMiddel weg{77, QStringLiteral("Weg"), {}, Currency(), Currency(), 1, QString(), true};
    EXPECT_EQ(FoutVan([&] { TPrijsData::BewaarMiddel(weg); }), QStringLiteral("Bedrijfsmiddel niet gevonden."));
    // The save stops after the failed lookup. A PUT or POST here could bring the deleted asset
    // back.
    for (const auto& v : server.Verzoeken())
        EXPECT_EQ(v.Methode, QStringLiteral("GET"));
    EXPECT_TRUE(server.Entiteiten(QStringLiteral("Bedrijfsmiddel")).empty());
}

TEST_F(PrijsData, VerwijderMiddelIgnoresAMissingId)
{
    server.ZetEntiteiten(QStringLiteral("Bedrijfsmiddel"), {J(R"J({"Id":3,"Omschrijving":"Stoel"})J")});
    TPrijsData::VerwijderMiddel(3);
    EXPECT_EQ(server.Laatste().Methode, QStringLiteral("DELETE"));
    EXPECT_TRUE(server.Entiteiten(QStringLiteral("Bedrijfsmiddel")).empty());
    server.WisVerzoeken();
    // FoutVan gives empty text when the call raised nothing, so deleting an asset that is already
    // gone counts as done.
    EXPECT_EQ(FoutVan([] { TPrijsData::VerwijderMiddel(3); }), QString());
    // The one request is the lookup; without a hit no DELETE follows.
    ASSERT_EQ(server.Aantal(), 1u);
    EXPECT_EQ(server.Laatste().Methode, QStringLiteral("GET"));
}

TEST(PrijsTekst, AfrondingIndexAndTexts)
{
    // Case is ignored, but spaces are not trimmed: " 095" is not recognised. Unknown and empty
    // codes fall back to index 0, the same as "geen", so the result can be used as an index
    // without a further check.
    struct {
        const char* Code;
        int Index;
    } const gevallen[] = {{"geen", 0}, {"GEEN", 0}, {"005", 1}, {"010", 2}, {"050", 3},
                          {"095", 4},  {"100", 5},  {"", 0},    {"200", 0}, {" 095", 0}};
    for (const auto& g : gevallen)
        EXPECT_EQ(AfrondingIndex(U8(g.Code)), g.Index) << g.Code;
    // The index must match the position in AfrondingTeksten, so reordering the codes or the texts
    // on their own would show a wrong description. The texts are UTF-16 and need converting before
    // the comparison.
    EXPECT_EQ(QString::fromUtf16(AfrondingTeksten[size_t(AfrondingIndex(QStringLiteral("095")))]), QStringLiteral("Naar ,95"));
    EXPECT_EQ(QString::fromUtf16(AfrondingTeksten[0]), QStringLiteral("Niet afronden (op centen)"));
    EXPECT_EQ(QString::fromUtf16(AfrondingTeksten[5]), QStringLiteral("Op hele euro's"));
}

TEST(PrijsTekst, AfschrijvingPerJaarAcrossMonthEnds)
{
    // The yearly amount is value minus residual, divided by the years: (1000 - 200) / 4 = 200. It
    // applies up to but not including the purchase date plus the lifetime: bought 15 March 2021
    // for five years gives 200 on 14 March 2026 and 0 a day later. A lifetime of 0 gives 0 rather
    // than a division by zero, and a value below the residual gives 0 rather than a negative
    // amount.
    struct {
        const char* Naam;
        QDate Aanschaf;
        qint64 Waarde, Rest;
        int Jaren;
        QDate Vandaag;
        double Verwacht;
    } const gevallen[] = {
        {"geen levensduur", QDate(2024, 1, 1), 1000, 100, 0, QDate(2024, 6, 1), 0},
        {"waarde onder rest", QDate(2024, 1, 1), 100, 500, 4, QDate(2024, 6, 1), 0},
        {"precies afgeschreven", QDate(2021, 3, 15), 1000, 0, 5, QDate(2026, 3, 15), 0},
        {"dag ervoor", QDate(2021, 3, 15), 1000, 0, 5, QDate(2026, 3, 14), 200},
        // 29 February plus a year is 28 February.
        {"schrikkeldag einde", QDate(2020, 2, 29), 1200, 0, 1, QDate(2021, 2, 28), 0},
        {"schrikkeldag ervoor", QDate(2020, 2, 29), 1200, 0, 1, QDate(2021, 2, 27), 1200},
        {"schrikkeldag naar schrikkeljaar", QDate(2024, 2, 29), 1000, 200, 4, QDate(2028, 2, 28), 200},
        {"schrikkeldag naar schrikkeljaar einde", QDate(2024, 2, 29), 1000, 200, 4, QDate(2028, 2, 29), 0},
        {"31 januari", QDate(2023, 1, 31), 300, 0, 3, QDate(2026, 1, 30), 100},
        {"31 januari einde", QDate(2023, 1, 31), 300, 0, 3, QDate(2026, 1, 31), 0},
        {"geen datum", QDate(), 1000, 200, 4, QDate(2026, 1, 1), 200},
        {"dag nul", QDate(1899, 12, 30), 1000, 200, 4, QDate(2026, 1, 1), 200},
        {"breuk", QDate(2025, 1, 1), 1000, 0, 3, QDate(2025, 6, 1), 1000.0 / 3},
    };
    // "dag nul" uses 30 December 1899, which has to count as no date. Taken literally, its four
    // years would have ended long ago and the result would be 0 instead of 200.
    for (const auto& g : gevallen) {
        TMiddel m;
        // An invalid date is passed on as an invalid QDateTime, the form in which a record without
        // a purchase date holds it.
        m.Aanschafdatum = g.Aanschaf.isValid() ? g.Aanschaf.startOfDay() : QDateTime();
        m.Aanschafwaarde = Currency::VanHeel(g.Waarde);
        m.Restwaarde = Currency::VanHeel(g.Rest);
        m.LevensduurJaren = g.Jaren;
        // The result is not rounded to cents: 1000 over three years must stay 333.33 and so on.
        // EXPECT_DOUBLE_EQ allows for the last bits of such a fraction.
        EXPECT_DOUBLE_EQ(AfschrijvingPerJaar(m, g.Vandaag), g.Verwacht) << g.Naam;
    }
    // Without a date the depreciation does not depend on today.
    TMiddel m;
    // The residual value is left at its default, which must be zero for 400 over four years to
    // give 100.
    m.Aanschafwaarde = Currency::VanHeel(400);
    m.LevensduurJaren = 4;
    EXPECT_DOUBLE_EQ(AfschrijvingPerJaar(m), 100.0);
}

} // namespace
