// Stock data access against the fake server.

#include "InkoopTestHulp.h"
#include "uEntities.h"
#include "uVoorraadData.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class VoorraadData : public InkoopServerTest {};

// Shared by the tests that read a slip. The line with Id 2 comes before the line with Id 1 while
// Volgorde runs 1, 2, so sorting by Id would show. The totals agree with the lines: two lines, and
// 6 + 3 = 9 pieces.
const QByteArray PakbonJson = R"({"Id":14,"LeverancierId":3,"LeverancierNaam":"Voetzorg BV","Pakbonnummer":"PB-1",
    "Bestelnummer":"B-9","Datum":"2026-03-05T00:00:00","LocatieId":2,"LocatieNaam":"Salon","Ontvangen":true,
    "OntvangenOp":"2026-03-06T11:15:00","OntvangenDoor":"Ans","InkoopFactuurId":7,"InkoopFactuurOmschrijving":"F-17",
    "Notitie":"Doos beschadigd","AantalRegels":2,"AantalStuks":9,"DocumentId":31,"DocumentMimeType":"image/jpeg",
    "Waarschuwingen":"Code 123 onbekend","Regels":[
      {"Id":2,"Volgorde":1,"ProductId":8,"ProductNaam":"Zalf","Omschrijving":"Zalf 50 ml","Artikelcode":"8712345678906",
       "Aantal":6,"Inkoopprijs":4.25},
      {"Id":1,"Volgorde":2,"ProductId":0,"ProductNaam":"","Omschrijving":"Gaas","Artikelcode":"123","Aantal":3,
       "Inkoopprijs":0.5}]})";

// ---- entity lists ----

TEST_F(VoorraadData, QueriesAreSentAsWritten)
{
    // Empty sets are enough, since only the outgoing query is checked. Each set named in the cases
    // below needs an entry here, so that its request has something to answer it.
    for (const char* set : {"Product", "VoorraadMutatie", "ArtikelGroep", "BtwTarief", "Vestiging", "Medewerker", "Leverancier"})
        server.ZetEntiteiten(QString::fromLatin1(set), {});
    // After the call and the entity set, each case gives the filter, the order, the expanded
    // references and the row limit. An empty value means that the call sets no such option.
    // Mutaties is the one case that fills all four.
    const std::vector<TQueryGeval> gevallen = {
        {[] { TVoorraadData::Producten(); }, u"Product"_s, {}, u"Naam"_s, u"Groep"_s, u"20000"_s},
        {[] { TVoorraadData::Mutaties(QDate(2026, 1, 15)); }, u"VoorraadMutatie"_s, u"Datum ge 2026-01-15"_s,
         u"Datum desc,Id desc"_s, u"Product,Locatie"_s, u"50000"_s},
        {[] { TVoorraadData::Groepen(); }, u"ArtikelGroep"_s, u"Actief eq true"_s, u"Volgorde,Naam"_s, {}, {}},
        {[] { TVoorraadData::BtwTarieven(); }, u"BtwTarief"_s, {}, u"Percentage"_s, {}, {}},
        {[] { TVoorraadData::Vestigingen(); }, u"Vestiging"_s, u"Actief eq true"_s, u"Volgorde,Naam"_s, {}, {}},
        {[] { TVoorraadData::Medewerkers(); }, u"Medewerker"_s, u"Actief eq true"_s, u"Naam"_s, {}, {}},
        // Inactive suppliers too: no filter.
        {[] { TVoorraadData::Leveranciers(); }, u"Leverancier"_s, {}, u"Naam"_s, {}, {}},
    };
    ControleerQueries(gevallen);
}

TEST_F(VoorraadData, ListsMapInServerOrder)
{
    server.Route(u"GET"_s, u"Medewerker"_s, [](const TOpgenomenVerzoek&) {
        return TNepAntwoord::Json(200, R"({"value":[{"Id":4,"Naam":"Ans"},{"Id":2,"Naam":"Bea"}]})");
    });
    // Five rates go in and four come out. 21.0004 differs from 21 by only 0.0004 and is folded
    // into it, while 21.5 stays a rate of its own. The list of doubles is compared exactly, so the
    // value that survives must be 21 itself.
    server.Route(u"GET"_s, u"BtwTarief"_s, [](const TOpgenomenVerzoek&) {
        return TNepAntwoord::Json(200, R"({"value":[{"Id":1,"Percentage":0},{"Id":2,"Percentage":9},
            {"Id":3,"Percentage":21},{"Id":4,"Percentage":21.0004},{"Id":5,"Percentage":21.5}]})");
    });
    // The kind of mutation travels as the name of the enumeration value, msOverboeking, and the
    // two references arrive as nested objects because the query expands Product and Locatie.
    server.Route(u"GET"_s, u"VoorraadMutatie"_s, [](const TOpgenomenVerzoek&) {
        return TNepAntwoord::Json(200, R"({"value":[{"Id":9,"Datum":"2026-03-05T10:00:00","Aantal":-2,
            "Soort":"msOverboeking","Product":{"Id":8,"Naam":"Zalf"},"Locatie":{"Id":2,"Naam":"Bus"}}]})");
    });
    const auto mw = TVoorraadData::Medewerkers();
    ASSERT_EQ(mw.size(), 2u);
    EXPECT_EQ(mw[0].Id, 4);
    EXPECT_EQ(mw[0].Naam, u"Ans"_s);
    EXPECT_EQ(mw[1].Id, 2);
    EXPECT_EQ(TVoorraadData::BtwTarieven(), (std::vector<double>{0, 9, 21, 21.5}));
    const auto mut = TVoorraadData::Mutaties(QDate(2026, 3, 1));
    ASSERT_EQ(mut.size(), 1u);
    EXPECT_EQ(mut[0].Product.Waarde().Naam, u"Zalf"_s);
    EXPECT_EQ(mut[0].Locatie.Waarde().Naam, u"Bus"_s);
    // The display text is found by using the enumeration value as an index into the table, so the
    // order of MutatieSoortNamen must follow the order of the enumeration. The size check further
    // down does not notice two swapped names.
    EXPECT_EQ(QString::fromUtf16(MutatieSoortNamen[size_t(mut[0].Soort.Waarde())]), u"Overboeking"_s);
}

TEST_F(VoorraadData, BewaarPostsANewProductAndPutsAStoredOne)
{
    // The server starts with one stored product, so the list holds two after the POST, and the PUT
    // can be aimed at a record that did not come from this test's own Bewaar call.
    server.ZetEntiteiten(u"Product"_s, {{{u"Id"_s, 8}, {u"Naam"_s, u"Zalf"_s}}});
    TProduct nieuw;
    nieuw.Naam = u"Crème"_s;
    nieuw.Verkoopprijs = Geld("12.95");
    nieuw.Groep.ZetId(3);
    // The flag chooses the request: true posts to the set, false puts to the address of the
    // existing record.
    TVoorraadData::Bewaar(nieuw, true);
    // Bewaar writes the id given by the server back into the object it was handed, so a caller can
    // go on using the same object after the first save.
    EXPECT_GT(nieuw.Id, 0);
    const QJsonObject post = LaatsteNaar(u"POST"_s, u"Product"_s).Json();
    EXPECT_EQ(post.value(u"Naam"_s).toString(), u"Crème"_s);
    // A reference is sent as a link of the form Set(id), built from the id set with ZetId(3); the
    // group itself does not have to be loaded.
    EXPECT_EQ(post.value(u"Groep@xdata.ref"_s).toString(), u"ArtikelGroep(3)"_s);

    // By name the new "Crème" comes first; the stored one is "Zalf".
    const std::vector<TProduct> alle = TVoorraadData::Producten();
    ASSERT_EQ(alle.size(), 2u);
    TProduct p = alle.back();
    // Stops the test if the sorting did not put the stored product last. Otherwise the change
    // would go to the new product and the PUT check would fail for a misleading reason.
    ASSERT_EQ(p.Id, 8);
    p.Naam = u"Zalf 100 ml"_s;
    TVoorraadData::Bewaar(p, false);
    EXPECT_EQ(LaatsteNaar(u"PUT"_s, u"Product(8)"_s).Json().value(u"Naam"_s).toString(), u"Zalf 100 ml"_s);
}

TEST_F(VoorraadData, FotoAndInfoBytesLoadTheBlobs)
{
    // The photo is binary data, so JSON carries it as base64. The first byte lies above 0x7F,
    // which shows up any detour through a text conversion. The second blob is null on purpose.
    server.ZetEntiteiten(u"Product"_s, {{{u"Id"_s, 8}, {u"Naam"_s, u"Zalf"_s},
                                         {u"Foto"_s, QString::fromLatin1(QByteArray("\x89PNG", 4).toBase64())},
                                         {u"InfoDocument"_s, QJsonValue::Null}}});
    // The two blobs are marked as deferred before the products are read. FotoBytes and InfoBytes
    // must still deliver their contents, starting from the product that the list returned.
    server.ZetUitgesteld(u"Product"_s, {u"Foto"_s, u"InfoDocument"_s});
    const TProduct p = TVoorraadData::Producten().front();
    EXPECT_EQ(TVoorraadData::FotoBytes(p), QByteArray("\x89PNG", 4));
    // A null blob gives empty bytes and no error, so callers can test for "no document" with
    // isEmpty().
    EXPECT_TRUE(TVoorraadData::InfoBytes(p).isEmpty());
}

// ---- service calls ----

TEST_F(VoorraadData, WijzigVeldSendsOnlyTheFieldsTheScreensUse)
{
    Leeg(u"POST"_s, u"voorraad/WijzigArtikelVeld"_s);
    // These five names are accepted as written. A screen that wants to change another field needs
    // it added to the check in WijzigVeld, or the call fails before a request goes out.
    for (const char* veld : {"ArtikelSoort", "GroepId", "Factor", "Adviesprijs", "PrijsVast"}) {
        server.WisVerzoeken();
        TVoorraadData::WijzigVeld(8, QString::fromLatin1(veld), u"0"_s);
        // The expected body is glued together from three pieces around the field name, for example
        // {"ProductId":8,"Veld":"Factor","Waarde":"0"}. The value is sent as text, also for
        // numeric fields.
        EXPECT_EQ(LaatsteNaar(u"POST"_s, u"voorraad/WijzigArtikelVeld"_s).Inhoud,
                  QByteArray(R"({"ProductId":8,"Veld":")") + veld + R"(","Waarde":"0"})");
    }
    // Removes the last accepted request, so that the count of zero at the end speaks only about
    // the refused names.
    server.WisVerzoeken();
    // The match is exact: a different case, a leading space and an empty name are refused just
    // like a field that is not on the list. The message repeats the name unchanged, including that
    // space.
    for (const QString& veld : {u"Naam"_s, u"Voorraad"_s, u"groepid"_s, u" GroepId"_s, QString()}) {
        const QString fout = FoutVan([&] { TVoorraadData::WijzigVeld(8, veld, u"1"_s); });
        EXPECT_EQ(fout, u"Het artikelveld \""_s + veld + u"\" kan niet gewijzigd worden."_s);
    }
    // The refusal comes from the client itself: not one of the five calls reached the server.
    EXPECT_EQ(server.Aantal(), 0u);
}

TEST_F(VoorraadData, PostCallsCarryTheirParameters)
{
    for (const char* pad : {"voorraad/VoorraadCorrectie", "voorraad/ZetArtikelFoto", "voorraad/ZetArtikelInfo",
                            "voorraad/VerwijderPakbon"})
        Leeg(u"POST"_s, QString::fromLatin1(pad));
    // SlaLocatieOp answers with a bare JSON number, the id of the stored location. The calls in
    // the next loop answer with a JSON string, which is why they need a different reply.
    Waarde(u"POST"_s, u"voorraad/SlaLocatieOp"_s, "6");
    for (const char* pad : {"voorraad/Overboeken", "voorraad/CorrectieOpLocatie", "voorraad/OntvangPakbon",
                            "voorraad/PakbonTerug"})
        Waarde(u"POST"_s, QString::fromLatin1(pad), R"("Geboekt.")");
    struct Geval {
        std::function<void()> Roep;
        QString Pad;
        QByteArray Inhoud;
    };
    // Bodies are compared as bytes, so the order of the keys is part of what is checked. File
    // contents go out as base64: the bytes FF FE become //4= and abc becomes YWJj. Empty contents
    // become an empty string, with the key still present.
    const std::vector<Geval> gevallen = {
        {[] { TVoorraadData::Correctie(8, 12, u"Telling"_s); }, u"voorraad/VoorraadCorrectie"_s,
         R"({"ProductId":8,"NieuweVoorraad":12,"Reden":"Telling"})"},
        {[] { TVoorraadData::ZetFoto(8, u"image/png"_s, QByteArray("\xff\xfe", 2)); }, u"voorraad/ZetArtikelFoto"_s,
         R"({"ProductId":8,"MimeType":"image/png","InhoudBase64":"//4="})"},
        {[] { TVoorraadData::ZetFoto(8, QString(), {}); }, u"voorraad/ZetArtikelFoto"_s,
         R"({"ProductId":8,"MimeType":"","InhoudBase64":""})"},
        {[] { TVoorraadData::ZetInfo(8, u"blad.pdf"_s, u"application/pdf"_s, "abc"); }, u"voorraad/ZetArtikelInfo"_s,
         R"({"ProductId":8,"Bestandsnaam":"blad.pdf","MimeType":"application/pdf","InhoudBase64":"YWJj"})"},
        {[] {
             TLocatieRec l;
             l.Naam = u"Bus"_s;
             l.VestigingId = 1;
             l.MedewerkerId = 4;
             // Hoofdlocatie is set to true but does not occur in the expected body: SlaLocatieOp
             // leaves it out. The Id is not set here and goes out as 0, the value for a new
             // location.
             l.Hoofdlocatie = true;
             l.Standaard = false;
             l.Actief = true;
             l.Volgorde = 3;
             EXPECT_EQ(TVoorraadData::SlaLocatieOp(l), 6);
         },
         u"voorraad/SlaLocatieOp"_s,
         R"({"Id":0,"Naam":"Bus","VestigingId":1,"MedewerkerId":4,"Standaard":false,"Actief":true,"Volgorde":3})"},
        {[] { EXPECT_EQ(TVoorraadData::Overboeken(8, 1, 2, 5, u"Voor de bus"_s), u"Geboekt."_s); },
         u"voorraad/Overboeken"_s,
         R"({"ProductId":8,"VanLocatieId":1,"NaarLocatieId":2,"Aantal":5,"Notitie":"Voor de bus"})"},
        {[] { EXPECT_EQ(TVoorraadData::CorrectieOpLocatie(8, 2, 0, u"Telling"_s), u"Geboekt."_s); },
         u"voorraad/CorrectieOpLocatie"_s, R"({"ProductId":8,"LocatieId":2,"NieuwAantal":0,"Reden":"Telling"})"},
        {[] { EXPECT_EQ(TVoorraadData::Ontvang(14), u"Geboekt."_s); }, u"voorraad/OntvangPakbon"_s, R"({"Id":14})"},
        {[] { EXPECT_EQ(TVoorraadData::Terugdraaien(14), u"Geboekt."_s); }, u"voorraad/PakbonTerug"_s, R"({"Id":14})"},
        {[] { TVoorraadData::VerwijderPakbon(14); }, u"voorraad/VerwijderPakbon"_s, R"({"Id":14})"},
    };
    for (const Geval& g : gevallen) {
        // Clearing before each call makes the count of one below mean that this call sent exactly
        // one request, with no extra reading or retry.
        server.WisVerzoeken();
        g.Roep();
        // An ASSERT leaves the whole test at the first case with a wrong count, so later cases do
        // not run; the printed path tells which one it was.
        ASSERT_EQ(server.Aantal(), 1u) << g.Pad.toStdString();
        EXPECT_EQ(LaatsteNaar(u"POST"_s, g.Pad).Inhoud, g.Inhoud);
    }
}

TEST_F(VoorraadData, LocationsAndStockAreCopiedByName)
{
    // The second location lacks the keys for the employee, Standaard, Volgorde and Actief. Absent
    // keys are no error, and an absent Actief reads as false, not as true.
    Waarde(u"GET"_s, u"voorraad/Locaties"_s,
           R"([{"Id":2,"Naam":"Bus","VestigingId":1,"VestigingNaam":"Centrum","MedewerkerId":4,"MedewerkerNaam":"Ans",
                "Hoofdlocatie":false,"Standaard":true,"Volgorde":2,"Actief":true},
               {"Id":1,"Naam":"Salon","VestigingId":1,"VestigingNaam":"Centrum","Hoofdlocatie":true}])");
    Waarde(u"GET"_s, u"voorraad/Standen"_s,
           R"([{"ProductId":8,"ProductNaam":"Zalf","Barcode":"871","LocatieId":3,"LocatieNaam":"Bus",
                "VestigingNaam":"Centrum","Aantal":-1,"MinimumVoorraad":2,"Actief":false}])");
    const auto loc = TVoorraadData::Locaties(true);
    EXPECT_EQ(LaatsteNaar(u"GET"_s, u"voorraad/Locaties"_s).QueryWaarde(u"AlleenActief"_s), u"true"_s);
    ASSERT_EQ(loc.size(), 2u);
    EXPECT_EQ(loc[0].Id, 2);
    EXPECT_EQ(loc[0].VestigingNaam, u"Centrum"_s);
    EXPECT_EQ(loc[0].MedewerkerId, 4);
    EXPECT_EQ(loc[0].MedewerkerNaam, u"Ans"_s);
    EXPECT_TRUE(loc[0].Standaard);
    EXPECT_TRUE(loc[0].Actief);
    EXPECT_EQ(loc[0].Volgorde, 2);
    EXPECT_FALSE(loc[0].Hoofdlocatie);
    EXPECT_TRUE(loc[1].Hoofdlocatie);
    EXPECT_FALSE(loc[1].Actief);

    const auto st = TVoorraadData::Standen(0, 3, 0);
    const TOpgenomenVerzoek v = LaatsteNaar(u"GET"_s, u"voorraad/Standen"_s);
    // Zero is sent as a value and not left out of the address. The raw query is compared, so the
    // order of the parameters is fixed too.
    EXPECT_EQ(v.RuweQuery, u"ProductId=0&LocatieId=3&VestigingId=0"_s);
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].ProductNaam, u"Zalf"_s);
    EXPECT_EQ(st[0].Barcode, u"871"_s);
    EXPECT_EQ(st[0].LocatieId, 3);
    EXPECT_EQ(st[0].VestigingNaam, u"Centrum"_s);
    // A negative stock passes through as it is; the client does not raise it to zero.
    EXPECT_EQ(st[0].Aantal, -1);
    EXPECT_EQ(st[0].MinimumVoorraad, 2);
}

// The employee goes before the branch: Salon in Centrum with Ans becomes "Salon (Ans)", and
// without an employee "Salon (Centrum)". A branch that equals the name apart from case adds
// nothing, so Salon in salon stays "Salon". With neither, no brackets appear.
TEST(VoorraadRecords, LocationDescriptionAndSlipStatus)
{
    struct Geval {
        QString Naam, Vestiging, Medewerker, Uit;
    };
    const Geval gevallen[] = {
        {u"Salon"_s, u"salon"_s, {}, u"Salon"_s},
        {u"Salon"_s, u"salon"_s, u"Ans"_s, u"Salon (Ans)"_s},
        {u"Salon"_s, u"Centrum"_s, u"Ans"_s, u"Salon (Ans)"_s},
        {u"Salon"_s, u"Centrum"_s, {}, u"Salon (Centrum)"_s},
        {u"Salon"_s, {}, {}, u"Salon"_s},
    };
    for (const Geval& g : gevallen) {
        TLocatieRec l;
        l.Naam = g.Naam;
        l.VestigingNaam = g.Vestiging;
        l.MedewerkerNaam = g.Medewerker;
        EXPECT_EQ(l.Omschrijving(), g.Uit);
    }
    // Reception decides first. An invoice id on a slip that has not been received still gives
    // Concept; only after Ontvangen becomes true does the id choose between the two received
    // texts. The steps below change one field at a time to show this.
    TPakbonRec p;
    EXPECT_EQ(p.StatusTekst(), u"Concept"_s);
    p.InkoopFactuurId = 7;
    EXPECT_EQ(p.StatusTekst(), u"Concept"_s);
    p.Ontvangen = true;
    EXPECT_EQ(p.StatusTekst(), u"Ontvangen, gefactureerd"_s);
    p.InkoopFactuurId = 0;
    EXPECT_EQ(p.StatusTekst(), u"Ontvangen"_s);
}

// The tables are indexed with the enumeration value. If a value were added to the enumeration
// without a text, the lookup for it would read past the end of the table, so the sizes are tied
// together here.
TEST(VoorraadRecords, DisplayTablesHaveOneEntryPerEnumerationValue)
{
    EXPECT_EQ(MutatieSoortNamen.size(), size_t(kvl::EnumAantal<TMutatieSoort>()));
    EXPECT_EQ(AftrekTypeNamenVoorraad.size(), size_t(kvl::EnumAantal<TAftrekType>()));
}

// ---- packing slips ----

TEST_F(VoorraadData, PakbonCopiesEveryFieldAndItsLinesInOrder)
{
    server.Antwoord(u"GET"_s, u"voorraad/Pakbon"_s, TNepAntwoord::Json(200, PakbonJson));
    const TPakbonRec p = TVoorraadData::Pakbon(14);
    // The request is checked apart from the answer: the fake server returns the same slip whatever
    // id is asked for, so a wrong id would not show in the fields below.
    EXPECT_EQ(LaatsteNaar(u"GET"_s, u"voorraad/Pakbon"_s).QueryWaarde(u"Id"_s), u"14"_s);
    EXPECT_EQ(p.Id, 14);
    EXPECT_EQ(p.LeverancierId, 3);
    EXPECT_EQ(p.LeverancierNaam, u"Voetzorg BV"_s);
    EXPECT_EQ(p.Pakbonnummer, u"PB-1"_s);
    EXPECT_EQ(p.Bestelnummer, u"B-9"_s);
    // The text has no time zone and is read as local time. Midnight stands for a date without a
    // time here, whereas OntvangenOp keeps its 11:15.
    EXPECT_EQ(p.Datum, QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_EQ(p.LocatieId, 2);
    EXPECT_EQ(p.LocatieNaam, u"Salon"_s);
    EXPECT_TRUE(p.Ontvangen);
    EXPECT_EQ(p.OntvangenOp, QDateTime(QDate(2026, 3, 6), QTime(11, 15)));
    EXPECT_EQ(p.OntvangenDoor, u"Ans"_s);
    EXPECT_EQ(p.InkoopFactuurId, 7);
    EXPECT_EQ(p.InkoopFactuurOmschrijving, u"F-17"_s);
    EXPECT_EQ(p.Notitie, u"Doos beschadigd"_s);
    EXPECT_EQ(p.AantalRegels, 2);
    EXPECT_EQ(p.AantalStuks, 9);
    EXPECT_EQ(p.DocumentId, 31);
    EXPECT_EQ(p.DocumentMimeType, u"image/jpeg"_s);
    EXPECT_EQ(p.Waarschuwingen, u"Code 123 onbekend"_s);
    ASSERT_EQ(p.Regels.size(), 2u);
    // Lines stay in the order of the answer: Id 2 first, then Id 1.
    EXPECT_EQ(p.Regels[0].Id, 2);
    EXPECT_EQ(p.Regels[0].Volgorde, 1);
    EXPECT_EQ(p.Regels[0].ProductId, 8);
    EXPECT_EQ(p.Regels[0].ProductNaam, u"Zalf"_s);
    EXPECT_EQ(p.Regels[0].Omschrijving, u"Zalf 50 ml"_s);
    EXPECT_EQ(p.Regels[0].Artikelcode, u"8712345678906"_s);
    EXPECT_EQ(p.Regels[0].Aantal, 6);
    EXPECT_EQ(p.Regels[0].Inkoopprijs, Geld("4.25"));
    EXPECT_EQ(p.Regels[1].Id, 1);
    // The second line has product 0 and an empty product name. It is kept as a line like the
    // others, with its own description and code.
    EXPECT_EQ(p.Regels[1].ProductId, 0);
}

TEST_F(VoorraadData, PakbonnenPassTheFiltersAndASlipWithoutLinesHasNone)
{
    // The second slip holds nothing but an id and a supplier name. The absent Regels key must give
    // an empty list, and must not take over the two lines of the slip before it.
    Waarde(u"GET"_s, u"voorraad/Pakbonnen"_s, QByteArray("[") + PakbonJson + R"(,{"Id":15,"LeverancierNaam":"X"}])");
    const auto lijst = TVoorraadData::Pakbonnen(QDate(2026, 3, 1).startOfDay(), QDate(2026, 4, 1).startOfDay(), 3, 5);
    // The limits are sent as dates without a time, although the call takes date-times. Status and
    // supplier go as plain numbers in the order of the arguments.
    EXPECT_EQ(LaatsteNaar(u"GET"_s, u"voorraad/Pakbonnen"_s).RuweQuery,
              u"VanDatum=2026-03-01&TotDatum=2026-04-01&Status=3&LeverancierId=5"_s);
    ASSERT_EQ(lijst.size(), 2u);
    EXPECT_EQ(lijst[0].Regels.size(), 2u);
    EXPECT_EQ(lijst[1].Id, 15);
    EXPECT_TRUE(lijst[1].Regels.empty());
}

TEST_F(VoorraadData, SlaPakbonOpSendsTheWholeRecordAsTheBody)
{
    // The answer is the id of the stored slip. The record that is sent keeps Id 0, the value for a
    // new slip.
    Waarde(u"POST"_s, u"voorraad/SlaPakbonOp"_s, "21");
    TPakbonRec p;
    p.LeverancierId = 3;
    p.LeverancierNaam = u"Voetzorg BV"_s;
    p.Pakbonnummer = u"PB-1"_s;
    p.Bestelnummer = u"B-9"_s;
    p.Datum = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
    p.LocatieId = 2;
    p.Notitie = u"Doos geïnspecteerd"_s;
    // What the server keeps itself is not sent.
    p.LocatieNaam = u"Salon"_s;
    p.Ontvangen = true;
    p.OntvangenDoor = u"Ans"_s;
    p.InkoopFactuurId = 7;
    p.AantalRegels = 2;
    p.DocumentId = 31;
    p.Waarschuwingen = u"oud"_s;
    // The values follow the declaration order of the line record: Id, Volgorde, ProductId,
    // ProductNaam, Omschrijving, Artikelcode, Aantal, Inkoopprijs. Adding a field in the middle of
    // that record shifts them. The product name Zalf is filled in on purpose, because it must go
    // out empty.
    p.Regels = {{0, 1, 8, u"Zalf"_s, u"Zalf 50 ml"_s, u"8712345678906"_s, 6, Geld("4.25")},
                {0, 2, 0, QString(), u"Gaas"_s, u"123"_s, 3, Geld("0.5")}};
    EXPECT_EQ(TVoorraadData::SlaPakbonOp(p), 21);
    // Fields that are held back do not vanish from the body; they go out with a neutral value.
    // Ontvangen is true in p but false here, DocumentId 31 becomes 0, and the reception time is
    // null. The keys are complete and in a fixed order, so a new field in the transferred record
    // changes this expectation as well.
    EXPECT_EQ(LaatsteNaar(u"POST"_s, u"voorraad/SlaPakbonOp"_s).Inhoud,
              QByteArray(R"({"Id":0,"LeverancierId":3,"LeverancierNaam":"Voetzorg BV","Pakbonnummer":"PB-1",)"
                         R"("Bestelnummer":"B-9","Datum":"2026-03-05T00:00:00.000","LocatieId":2,"LocatieNaam":"",)"
                         R"("Ontvangen":false,"OntvangenOp":null,"OntvangenDoor":"","InkoopFactuurId":0,)"
                         R"("InkoopFactuurOmschrijving":"","Notitie":"Doos ge\u00EFnspecteerd","AantalRegels":0,)"
                         R"("AantalStuks":0,"DocumentId":0,"DocumentMimeType":"","Waarschuwingen":"","Regels":[)"
                         R"({"Id":0,"Volgorde":1,"ProductId":8,"ProductNaam":"","Omschrijving":"Zalf 50 ml",)"
                         R"("Artikelcode":"8712345678906","Aantal":6,"Inkoopprijs":4.25},)"
                         R"({"Id":0,"Volgorde":2,"ProductId":0,"ProductNaam":"","Omschrijving":"Gaas",)"
                         R"("Artikelcode":"123","Aantal":3,"Inkoopprijs":0.5}]})"));
}

TEST_F(VoorraadData, ScanCallsSendTheirParametersAndReturnTheSlip)
{
    // The three calls share one answer, so the loop below can check the returned slip in the same
    // way and only the request differs per case.
    for (const char* pad : {"voorraad/ScanPakbon", "voorraad/PakbonScanArtikel", "voorraad/KoppelPakbonArtikel"})
        server.Antwoord(u"POST"_s, QString::fromLatin1(pad), TNepAntwoord::Json(200, PakbonJson));
    struct Geval {
        std::function<TPakbonRec()> Roep;
        QString Pad;
        QByteArray Inhoud;
    };
    // Scan turns the file contents into base64 (abc becomes YWJj) and sends Lezen as a JSON
    // boolean. The zeros for PakbonId and ProductId are sent and not left out. KoppelArtikel
    // passes both a product id and a new name, here 0 with the name Gaas 5 cm.
    const std::vector<Geval> gevallen = {
        {[] { return TVoorraadData::Scan(0, 2, u"bon.jpg"_s, u"image/jpeg"_s, "abc", true); }, u"voorraad/ScanPakbon"_s,
         R"({"PakbonId":0,"LocatieId":2,"Bestandsnaam":"bon.jpg","MimeType":"image/jpeg","InhoudBase64":"YWJj","Lezen":true})"},
        {[] { return TVoorraadData::ScanArtikel(14, u"8712345678906"_s, 2); }, u"voorraad/PakbonScanArtikel"_s,
         R"({"PakbonId":14,"Code":"8712345678906","Aantal":2})"},
        {[] { return TVoorraadData::KoppelArtikel(14, 1, 0, u"Gaas 5 cm"_s); }, u"voorraad/KoppelPakbonArtikel"_s,
         R"({"PakbonId":14,"RegelId":1,"ProductId":0,"NieuweNaam":"Gaas 5 cm"})"},
    };
    for (const Geval& g : gevallen) {
        server.WisVerzoeken();
        const TPakbonRec p = g.Roep();
        // The request and the returned slip are checked together: a call that sent the right body
        // but dropped the answer would fail on the lines after this one.
        EXPECT_EQ(LaatsteNaar(u"POST"_s, g.Pad).Inhoud, g.Inhoud);
        EXPECT_EQ(p.Id, 14);
        EXPECT_EQ(p.Waarschuwingen, u"Code 123 onbekend"_s);
        EXPECT_EQ(p.Regels.size(), 2u);
    }
}

TEST_F(VoorraadData, AnAbsentSlipRaisesAClearMessage)
{
    // Two kinds of absence are set up. The read gets a 404 and the three posts get a 204 without a
    // body. Neither may end in a half-filled record; both must raise an error with a text fit for
    // the user.
    server.Antwoord(u"GET"_s, u"voorraad/Pakbon"_s, TNepAntwoord::Fout(404, u"NotFound"_s, u"Niet gevonden"_s));
    for (const char* pad : {"voorraad/ScanPakbon", "voorraad/PakbonScanArtikel", "voorraad/KoppelPakbonArtikel"})
        server.Antwoord(u"POST"_s, QString::fromLatin1(pad), TNepAntwoord::Leeg(204));
    EXPECT_EQ(FoutVan([] { TVoorraadData::Pakbon(14); }), u"Deze pakbon bestaat niet meer."_s);
    // The three posts share this text, whereas Pakbon tells the user that the slip no longer
    // exists, since there an id was asked for that the server does not know.
    const QString geen = u"De server gaf geen pakbon terug."_s;
    EXPECT_EQ(FoutVan([] { TVoorraadData::Scan(0, 2, u"a.pdf"_s, u"application/pdf"_s, "x", false); }), geen);
    EXPECT_EQ(FoutVan([] { TVoorraadData::ScanArtikel(14, u"1"_s, 1); }), geen);
    EXPECT_EQ(FoutVan([] { TVoorraadData::KoppelArtikel(14, 1, 8, {}); }), geen);
}

TEST_F(VoorraadData, DocumentDecodesAndAnEmptyAnswerIsNoDocument)
{
    // An empty JSON string means that the slip has no document, which must be told apart from a
    // failure: the result is empty bytes without an exception.
    Waarde(u"GET"_s, u"voorraad/PakbonDocument"_s, R"("")");
    EXPECT_TRUE(TVoorraadData::Document(14).isEmpty());
    EXPECT_EQ(LaatsteNaar(u"GET"_s, u"voorraad/PakbonDocument"_s).QueryWaarde(u"PakbonId"_s), u"14"_s);
    // This replaces the empty answer set above for the same path. The base64 text decodes to the
    // eight bytes %PDF-1.4.
    Waarde(u"GET"_s, u"voorraad/PakbonDocument"_s, R"("JVBERi0xLjQ=")");
    EXPECT_EQ(TVoorraadData::Document(14), QByteArray("%PDF-1.4"));
}

TEST_F(VoorraadData, ServerRefusalCarriesTheServersMessage)
{
    server.Antwoord(u"POST"_s, u"voorraad/Overboeken"_s,
                    TNepAntwoord::Fout(400, u"Ongeldig"_s, u"Van en naar zijn dezelfde locatie"_s));
    // Both locations are 2, and the call still reaches the server: the rule that they must differ
    // is kept there, and its message is what the user gets to see.
    const QString fout = FoutVan([] { TVoorraadData::Overboeken(8, 2, 2, 1, {}); });
    EXPECT_TRUE(fout.contains(u"Van en naar zijn dezelfde locatie"_s)) << fout.toStdString();
}

} // namespace
