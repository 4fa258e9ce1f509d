// Purchasing data access against the fake server, and the read-in bodies.

#include "InkoopTestHulp.h"
#include "uEntities.h"
#include "uInkoopData.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds one invoice as the server would send it, with a consistent 100 + 21 = 121 as its amounts.
// Tests that check totals rely on these defaults: the detail test expects 121 without setting it.
QJsonObject Factuur(int id, const QString& status, const QString& datum, const QJsonObject& extra = {})
{
    QJsonObject o{{u"Id"_s, id},
                  {u"LeverancierNaam"_s, u"Pedi-Groothandel"_s},
                  {u"Factuurdatum"_s, datum},
                  {u"TotaalExclBtw"_s, 100},
                  {u"TotaalBtw"_s, 21},
                  {u"TotaalInclBtw"_s, 121},
                  {u"Status"_s, status},
                  {u"Bron"_s, u"ibPdf"_s},
                  {u"Betaalwijze"_s, u"biPin"_s}};
    // insert replaces the value of a key that is already there, so extra can override a default as
    // well as add a member. The list test uses this to blank LeverancierNaam. Copying must come
    // after the defaults are set, or they would win.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Gives these tests the fake server and the request helpers of the base class. Suites further down
// that only convert text or JSON use plain TEST and reach Geld and Compact as static functions.
class InkoopData : public InkoopServerTest {};

// ---- lists ----

TEST_F(InkoopData, LijstQueriesPerPeriodKind)
{
    // An empty set is enough here, because the test looks only at the query that was sent and not
    // at the list that comes back.
    server.ZetEntiteiten(u"InkoopFactuur"_s, {});
    const QString jan1 = QDate(QDate::currentDate().year(), 1, 1).toString(u"yyyy-MM-dd"_s);
    struct Geval {
        TInkoopPeriode Periode;
        QString Filter;
    };
    // Concepts and invoices to pay have no lower date at all.
    const Geval gevallen[] = {{TInkoopPeriode::ipConcept, {}},
                              {TInkoopPeriode::ipTeBetalen, {}},
                              {TInkoopPeriode::ipDitJaar, u"Factuurdatum ge "_s + jan1}};
    for (const Geval& g : gevallen) {
        // Clears the recorded requests, so that LaatsteNaar cannot pick up the request of the
        // previous period.
        server.WisVerzoeken();
        TInkoopData::Lijst(g.Periode);
        const TOpgenomenVerzoek v = LaatsteNaar(u"GET"_s, u"InkoopFactuur"_s);
        // QString treats null and empty as equal, so the two cases with {} expect no filter text
        // at all. Only the current year sends a date condition, starting at 1 January inclusive.
        EXPECT_EQ(v.QueryWaarde(u"$filter"_s), g.Filter);
        EXPECT_EQ(v.QueryWaarde(u"$orderby"_s), u"Factuurdatum desc,Id desc"_s);
        EXPECT_EQ(v.QueryWaarde(u"$expand"_s), u"Leverancier"_s);
        EXPECT_EQ(v.QueryWaarde(u"$top"_s), u"2000"_s);
    }
}

TEST_F(InkoopData, LijstKeepsTheKindInServerOrderAndAnOldUnpaidInvoiceStaysToPay)
{
    // The route ignores the query and returns the same four invoices for each period. Whatever is
    // missing from a result was therefore dropped on the client, by status for the first two
    // periods and by date for the current year.
    server.Route(u"GET"_s, u"InkoopFactuur"_s, [](const TOpgenomenVerzoek&) {
        const int jaar = QDate::currentDate().year();
        QJsonArray a;
        a.append(Factuur(5, u"ikGeboekt"_s, QDate(jaar, 1, 2).toString(u"yyyy-MM-dd"_s)));
        // Dated on the first day of the year, the earliest date that still counts as this year.
        // The supplier name is blank on the invoice itself, so the name has to come from the
        // expanded Leverancier object.
        a.append(Factuur(4, u"ikConcept"_s, QDate(jaar, 1, 1).toString(u"yyyy-MM-dd"_s),
                         {{u"LeverancierNaam"_s, u""_s}, {u"Leverancier"_s, QJsonObject{{u"Id"_s, 3}, {u"Naam"_s, u"Voetzorg BV"_s}}}}));
        // One day before the lower bound and already paid, so this invoice belongs in none of the
        // three lists.
        a.append(Factuur(3, u"ikBetaald"_s, QDate(jaar - 1, 12, 31).toString(u"yyyy-MM-dd"_s)));
        // Booked years ago and still unpaid. It must show up under invoices to pay, which has no
        // date limit, and stay out of the current year.
        a.append(Factuur(2, u"ikGeboekt"_s, u"2019-06-01"_s, {{u"Vervaldatum"_s, u"2019-07-01"_s}}));
        return TNepAntwoord::Json(200, InkoopServerTest::Compact(QJsonObject{{u"value"_s, a}}));
    });
    // Reduces a list to its ids without sorting, so the comparisons below check the order as well
    // as the selection.
    auto ids = [](const std::vector<TInkoopInfo>& lijst) {
        std::vector<int> uit;
        for (const auto& i : lijst)
            uit.push_back(i.Id);
        return uit;
    };
    EXPECT_EQ(ids(TInkoopData::Lijst(TInkoopPeriode::ipConcept)), (std::vector<int>{4}));
    EXPECT_EQ(ids(TInkoopData::Lijst(TInkoopPeriode::ipTeBetalen)), (std::vector<int>{5, 2}));
    EXPECT_EQ(ids(TInkoopData::Lijst(TInkoopPeriode::ipDitJaar)), (std::vector<int>{5, 4}));

    const auto concepten = TInkoopData::Lijst(TInkoopPeriode::ipConcept);
    EXPECT_EQ(concepten[0].Leverancier, u"Voetzorg BV"_s);
    EXPECT_EQ(concepten[0].Stand, TInkoopStand::isConcept);
    // The codes biPin and ibPdf that Factuur sends arrive as display texts, not as raw enum names.
    EXPECT_EQ(concepten[0].Betaalwijze, u"Pin"_s);
    EXPECT_EQ(concepten[0].Bron, u"PDF"_s);
    // Index 1 is invoice 2, since the list to pay holds 5 and then 2. Its due date in 2019 is in
    // the past whatever day the test runs, so Vervallen can be called without a date.
    const auto oud = TInkoopData::Lijst(TInkoopPeriode::ipTeBetalen)[1];
    EXPECT_EQ(oud.Vervaldatum, QDate(2019, 7, 1));
    EXPECT_TRUE(oud.Vervallen());
}

// A status the client does not know is never read as a concept (which could
// be edited), nor as booked or paid.
TEST_F(InkoopData, UnknownStatusIsNoConcept)
{
    const int jaar = QDate::currentDate().year();
    const QString datum = QDate(jaar, 2, 3).toString(u"yyyy-MM-dd"_s);
    server.Route(u"GET"_s, u"InkoopFactuur"_s, [datum](const TOpgenomenVerzoek&) {
        QJsonArray a;
        a.append(Factuur(8, u"ikGearchiveerd"_s, datum));
        // Starts from a text status and then overwrites it with the number 7, to show that a
        // numeric status is not simply cast to one of the client's own values.
        QJsonObject ordinaal = Factuur(9, QString(), datum);
        ordinaal[u"Status"_s] = 7;
        a.append(ordinaal);
        a.append(Factuur(10, u"ikConcept"_s, datum));
        return TNepAntwoord::Json(200, InkoopServerTest::Compact(QJsonObject{{u"value"_s, a}}));
    });
    const auto alle = TInkoopData::Lijst(TInkoopPeriode::ipDitJaar);
    // Unknown invoices stay visible in the year list; they are only kept out of the status lists
    // below. ASSERT stops the test here if the size is wrong, because the next lines index into
    // the list.
    ASSERT_EQ(alle.size(), 3u);
    EXPECT_EQ(alle[0].Stand, TInkoopStand::isOnbekend);
    EXPECT_EQ(alle[1].Stand, TInkoopStand::isOnbekend);
    EXPECT_EQ(alle[2].Stand, TInkoopStand::isConcept);
    std::vector<int> concepten;
    for (const TInkoopInfo& i : TInkoopData::Lijst(TInkoopPeriode::ipConcept))
        concepten.push_back(i.Id);
    EXPECT_EQ(concepten, std::vector<int>{10});
    EXPECT_TRUE(TInkoopData::Lijst(TInkoopPeriode::ipTeBetalen).empty());
}

TEST(InkoopInfo, VervallenOnlyForBookedInvoicesPastTheirDueDate)
{
    // A fixed day is passed to Vervallen, so the outcome does not depend on the clock.
    const QDate vandaag(2026, 3, 10);
    struct Geval {
        TInkoopStand Stand;
        QDate Verval;
        bool Uit;
    };
    // An invoice due today is not overdue yet; one due yesterday is. Without a real due date
    // nothing is overdue, and paid or concept invoices are not overdue even 30 days past the date.
    const Geval gevallen[] = {
        {TInkoopStand::isGeboekt, vandaag, false},
        {TInkoopStand::isGeboekt, vandaag.addDays(-1), true},
        {TInkoopStand::isGeboekt, QDate(), false},
        {TInkoopStand::isGeboekt, QDate(1899, 12, 30), false}, // the server's empty date
        {TInkoopStand::isBetaald, vandaag.addDays(-30), false},
        {TInkoopStand::isConcept, vandaag.addDays(-30), false},
    };
    for (const Geval& g : gevallen) {
        TInkoopInfo i;
        i.Stand = g.Stand;
        i.Vervaldatum = g.Verval;
        EXPECT_EQ(i.Vervallen(vandaag), g.Uit) << int(g.Stand) << " " << g.Verval.toString().toStdString();
    }
}

TEST(InkoopInfo, FilterMatchesTextsAndTheAmountWithDecimalComma)
{
    TInkoopInfo i;
    i.Leverancier = u"voetzorg bv"_s;
    i.Factuurnummer = u"F-17"_s;
    i.Omschrijving = u"Crème"_s;
    struct Geval {
        const char* Totaal;
        QString Filter;
        bool Uit;
    };
    // The amount is matched as part of a text with two decimals and no thousands separator: 12,5
    // is found inside 112,50, but 1.234 is not found in 1234,50. A euro sign, a decimal point,
    // outer spaces and upper or lower case make no difference, also for È. An empty filter matches
    // everything, and 0.125 is found as 0,13.
    const Geval gevallen[] = {
        {"112.50", u"12,5"_s, true},       {"12.50", u"€ 12.50"_s, true},   {"12.50", u"VOETZORG"_s, true},
        {"12.50", u"  f-17 "_s, true},     {"12.50", u"CRÈME"_s, true},     {"12.50", u""_s, true},
        {"12.50", u"13"_s, false},         {"1234.5", u"1234,50"_s, true},  {"1234.5", u"1.234"_s, false},
        {"-3", u"-3,00"_s, true},          {"0.125", u"0,13"_s, true},
    };
    for (const Geval& g : gevallen) {
        i.Totaal = InkoopServerTest::Geld(g.Totaal);
        EXPECT_EQ(TInkoopData::InkoopFilterPast(i, g.Filter), g.Uit) << g.Totaal << " " << g.Filter.toStdString();
    }
}

TEST(InkoopInfo, PaymentChoicesLineUpWithTheirCodes)
{
    // The lists are parallel: a choice and its code share an index. An entry added to only one of
    // them would leave the two out of step.
    EXPECT_EQ(InkoopBetaalKeuzes.size(), InkoopBetaalCodes.size());
    // Compares addresses, not contents: both names must refer to the same list, so that they
    // cannot drift apart.
    EXPECT_EQ(&InkoopBetaalKeuzes, &InkoopBetaalNamen);
    // One name for each enum value. Adding a value to TAftrekType without a name for it makes this
    // fail.
    EXPECT_EQ(AftrekTypeNamenInkoop.size(), size_t(kvl::EnumAantal<TAftrekType>()));
}

// ---- one invoice ----

TEST_F(InkoopData, DetailReadsInvoiceLinesAndDocuments)
{
    // The extra members replace Bron and Betaalwijze from Factuur, so the texts checked below
    // differ from those in the list test.
    server.ZetEntiteiten(u"InkoopFactuur"_s,
                         {Factuur(7, u"ikGeboekt"_s, u"2026-03-05"_s,
                                  {{u"Notitie"_s, u"let op"_s}, {u"GeboektDoor"_s, u"Ans"_s}, {u"Bron"_s, u"ibBon"_s},
                                   {u"Betaalwijze"_s, u"biOnbekend"_s}, {u"BetaaldOp"_s, QJsonValue::Null}})});
    // The VAT of 2.63 is 21% of 12.50, which is 2.625, rounded to cents. Product is null on
    // purpose, to cover a line without an article.
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s,
                         {{{u"Id"_s, 1}, {u"Factuur@xdata.ref"_s, u"InkoopFactuur(7)"_s}, {u"Omschrijving"_s, u"Gaas"_s},
                           {u"Aantal"_s, 3}, {u"BedragExclBtw"_s, 12.5},
                           {u"BtwBedrag"_s, 2.63}, {u"BtwPercentage"_s, 21},
                           {u"Kostensoort"_s, QJsonObject{{u"Id"_s, 5}, {u"Naam"_s, u"Materialen"_s}}},
                           {u"Product"_s, QJsonValue::Null}}});
    Waarde(u"GET"_s, u"inkoop/Documenten"_s,
           R"([{"Id":31,"InkoopFactuurId":7,"Soort":"pdf","Bestandsnaam":"f.pdf","MimeType":"application/pdf",
               "Omschrijving":"origineel","Grootte":2048,"Ontvangen":"2026-03-05T09:30:00","MogelijkDubbel":true}])");
    // One call gathers three sources: the invoice by its key, its lines through a filtered query,
    // and its documents through a service call that takes the invoice id as a parameter.
    const TInkoopDetail d = TInkoopData::Detail(7);
    EXPECT_EQ(Naar(u"GET"_s, u"InkoopFactuur(7)"_s).size(), 1u);
    const TOpgenomenVerzoek r = LaatsteNaar(u"GET"_s, u"InkoopFactuurRegel"_s);
    EXPECT_EQ(r.QueryWaarde(u"$filter"_s), u"Factuur/Id eq 7"_s);
    EXPECT_EQ(r.QueryWaarde(u"$orderby"_s), u"Volgorde,Id"_s);
    EXPECT_EQ(r.QueryWaarde(u"$expand"_s), u"Kostensoort,Product"_s);
    EXPECT_EQ(LaatsteNaar(u"GET"_s, u"inkoop/Documenten"_s).QueryWaarde(u"InkoopFactuurId"_s), u"7"_s);

    EXPECT_EQ(d.Info.Id, 7);
    EXPECT_EQ(d.Info.Stand, TInkoopStand::isGeboekt);
    EXPECT_EQ(d.Info.Bron, u"Bon"_s);
    // The code for an unknown payment method becomes an empty text and does not surface as
    // biOnbekend.
    EXPECT_EQ(d.Info.Betaalwijze, QString());
    EXPECT_EQ(d.Info.Totaal, Geld("121"));
    EXPECT_EQ(d.Notitie, u"let op"_s);
    EXPECT_EQ(d.GeboektDoor, u"Ans"_s);
    ASSERT_EQ(d.Regels.size(), 1u);
    EXPECT_EQ(d.Regels[0].Kostensoort, u"Materialen"_s);
    EXPECT_EQ(d.Regels[0].Artikel, QString());
    EXPECT_EQ(d.Regels[0].Excl, Geld("12.5"));
    EXPECT_EQ(d.Regels[0].Btw, Geld("2.63"));
    ASSERT_EQ(d.Bijlagen.size(), 1u);
    EXPECT_EQ(d.Bijlagen[0].Id, 31);
    EXPECT_EQ(d.Bijlagen[0].InkoopFactuurId, 7);
    EXPECT_EQ(d.Bijlagen[0].Bestandsnaam, u"f.pdf"_s);
    EXPECT_EQ(d.Bijlagen[0].Grootte, 2048);
    EXPECT_EQ(d.Bijlagen[0].Ontvangen, QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    EXPECT_TRUE(d.Bijlagen[0].MogelijkDubbel);
}

TEST_F(InkoopData, OwnMessagesForGoneInvoicesAndDocuments)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s, {});
    server.ZetEntiteiten(u"InkoopDocument"_s, {});
    // Both calls must end in a message written for the user, instead of an empty result or the
    // server's own error text.
    EXPECT_EQ(FoutVan([] { TInkoopData::Detail(7); }), u"Deze inkoopfactuur bestaat niet meer."_s);
    EXPECT_EQ(FoutVan([] { TInkoopData::BijlageInhoud(9); }), u"Deze bijlage bestaat niet meer."_s);
}

TEST_F(InkoopData, BijlageInhoudLoadsTheStoredBytes)
{
    // The length 10 is given explicitly because the data contains a zero byte. Without it
    // QByteArray would stop there and keep only the 8 characters of %PDF-1.4, and the test would
    // no longer cover binary content.
    server.ZetEntiteiten(u"InkoopDocument"_s,
                         {{{u"Id"_s, 9}, {u"Inhoud"_s, QString::fromLatin1(QByteArray("%PDF-1.4\x00\xff", 10).toBase64())}}});
    // Marks Inhoud as deferred, so the content is not part of the entity and has to be fetched
    // with its own GET, which the last check counts.
    server.ZetUitgesteld(u"InkoopDocument"_s, {u"Inhoud"_s});
    EXPECT_EQ(TInkoopData::BijlageInhoud(9), QByteArray("%PDF-1.4\x00\xff", 10));
    EXPECT_EQ(Naar(u"GET"_s, u"InkoopDocument(9)/Inhoud"_s).size(), 1u);
}

TEST_F(InkoopData, InboxLeavesOutPackingSlipDocuments)
{
    // Packing slips come with and without the dk prefix and in different case, and all three must
    // be left out. The remaining two keep the order of the reply.
    Waarde(u"GET"_s, u"inkoop/OngekoppeldeDocumenten"_s,
           R"([{"Id":1,"Soort":"pdf","InkoopFactuurId":4},{"Id":2,"Soort":"Pakbon"},{"Id":3,"Soort":"dkPakbon"},
               {"Id":4,"Soort":"DKPAKBON"},{"Id":5,"Soort":"foto","Bestandsnaam":"bon.jpg"}])");
    const auto inbox = TInkoopData::Inbox();
    ASSERT_EQ(inbox.size(), 2u);
    EXPECT_EQ(inbox[0].Id, 1);
    // The reply says 4 for this document, yet an inbox item carries 0: here it counts as not
    // linked to an invoice.
    EXPECT_EQ(inbox[0].InkoopFactuurId, 0);
    EXPECT_EQ(inbox[1].Id, 5);
    EXPECT_EQ(inbox[1].Bestandsnaam, u"bon.jpg"_s);
}

TEST_F(InkoopData, ServiceCallsCarryTheirParameters)
{
    for (const char* pad : {"inkoop/Boek", "inkoop/TerugNaarConcept", "inkoop/RegistreerBetaling", "inkoop/VerwijderDocument"})
        Leeg(u"POST"_s, QString::fromLatin1(pad));
    // The server answers with the id of the new document, which VoegBijlageToe returns to its
    // caller.
    Waarde(u"POST"_s, u"inkoop/VoegDocumentToe"_s, "77");
    struct Geval {
        std::function<void()> Roep;
        QString Pad;
        QByteArray Inhoud;
    };
    const std::vector<Geval> gevallen = {
        {[] { TInkoopData::Boek(7); }, u"inkoop/Boek"_s, R"({"InkoopFactuurId":7})"},
        {[] { TInkoopData::TerugNaarConcept(7); }, u"inkoop/TerugNaarConcept"_s, R"({"InkoopFactuurId":7})"},
        {[] { TInkoopData::Betaald(7, QDate(2026, 3, 5), u"incasso"_s); }, u"inkoop/RegistreerBetaling"_s,
         R"({"InkoopFactuurId":7,"Datum":"2026-03-05","Betaalwijze":"incasso"})"},
        {[] { TInkoopData::VerwijderBijlage(31); }, u"inkoop/VerwijderDocument"_s, R"({"DocumentId":31})"},
        {[] { EXPECT_EQ(TInkoopData::VoegBijlageToe(7, "abc", u"scan é.pdf"_s, u"application/pdf"_s, u"  opm  "_s), 77); },
         u"inkoop/VoegDocumentToe"_s,
         R"({"InkoopFactuurId":7,"VasteLastId":0,"Soort":"pdf","Bestandsnaam":"scan \u00E9.pdf","MimeType":"application/pdf","Omschrijving":"opm","InhoudBase64":"YWJj"})"},
        {[] { TInkoopData::VoegBijlageToe(0, "abc", u"a.jpg"_s, u"Application/PDF"_s, QString()); }, u"inkoop/VoegDocumentToe"_s,
         R"({"InkoopFactuurId":0,"VasteLastId":0,"Soort":"foto","Bestandsnaam":"a.jpg","MimeType":"Application/PDF","Omschrijving":"","InhoudBase64":"YWJj"})"},
    };
    for (const Geval& g : gevallen) {
        server.WisVerzoeken();
        g.Roep();
        // Exactly one request for each action, so a hidden extra call, such as a reload, would
        // fail here.
        ASSERT_EQ(server.Aantal(), 1u) << g.Pad.toStdString();
        EXPECT_EQ(LaatsteNaar(u"POST"_s, g.Pad).Inhoud, g.Inhoud);
    }
    Waarde(u"GET"_s, u"inkoop/HerkenningStatus"_s, R"("Tijdelijk niet beschikbaar")");
    EXPECT_EQ(TInkoopData::HerkenningStatus(), u"Tijdelijk niet beschikbaar"_s);
}

TEST_F(InkoopData, FifteenMegabytesIsTheLimitBeforeAnyRequest)
{
    Waarde(u"POST"_s, u"inkoop/VoegDocumentToe"_s, "78");
    // 15 * 1024 * 1024 = 15728640 bytes is still allowed; one byte more is refused.
    const QByteArray precies(15728640, 'a');
    const QByteArray teveel(15728641, 'a');
    const QString teGroot = u"Het bestand is groter dan 15 MB."_s;

    EXPECT_EQ(FoutVan([&] { TInkoopData::VoegBijlageToe(7, teveel, u"x.pdf"_s, u"application/pdf"_s, {}); }), teGroot);
    EXPECT_EQ(FoutVan([&] { TInkoopData::ScanBody(teveel, u"x.pdf"_s, u"application/pdf"_s); }), teGroot);
    // The size is checked before anything is sent, so both refusals leave the server untouched.
    EXPECT_EQ(server.Aantal(), 0u);

    EXPECT_EQ(TInkoopData::VoegBijlageToe(7, precies, u"x.pdf"_s, u"application/pdf"_s, {}), 78);
    // The whole file went out: 20971520 Base64 characters and the other members.
    const QByteArray inhoud = LaatsteNaar(u"POST"_s, u"inkoop/VoegDocumentToe"_s).Inhoud;
    // 15728640 bytes are 5242880 groups of three, each giving four characters, so 20971520 without
    // padding. The other 139 are the rest of the JSON, with one-digit ids and an empty
    // description. On failure only the first 200 bytes are printed, not the whole body.
    EXPECT_EQ(inhoud.size(), 20971520 + 139) << inhoud.left(200).constData();
    const QString body = TInkoopData::ScanBody(precies, u"x.pdf"_s, u"application/pdf"_s);
    EXPECT_TRUE(body.endsWith(u"\"}"_s));
}

// ---- read-in bodies and reply ----

TEST(InkoopInlezen, BodiesAreCompactAsciiJson)
{
    // Quotes, the tab and é are escaped, but the slash is not, neither in the file name nor in the
    // Base64 text. The bytes 00 FA FF were picked because they encode to APr/, which ends in a
    // slash.
    EXPECT_EQ(TInkoopData::ScanBody(QByteArray("\x00\xfa\xff", 3), u"bon/\"één\"\t.jpg"_s, u"image/jpeg"_s),
              u"{\"Soort\":\"foto\",\"Bestandsnaam\":\"bon/\\\"\\u00E9\\u00E9n\\\"\\t.jpg\",\"MimeType\":\"image/jpeg\","
              "\"InhoudBase64\":\"APr/\"}"_s);
    // An empty file is no error here: it gives an empty InhoudBase64.
    EXPECT_EQ(TInkoopData::ScanBody({}, u"a.pdf"_s, u"application/pdf"_s),
              u"{\"Soort\":\"pdf\",\"Bestandsnaam\":\"a.pdf\",\"MimeType\":\"application/pdf\",\"InhoudBase64\":\"\"}"_s);
    EXPECT_EQ(TInkoopData::ScanBody({}, u"a.pdf"_s, u"APPLICATION/PDF"_s).left(16), u"{\"Soort\":\"foto\","_s);
    EXPECT_EQ(TInkoopData::InleesBody(42), u"{\"DocumentId\":42,\"MaakConcept\":true}"_s);
}

TEST(InkoopInlezen, HerkenningUitJsonReadsWithAndWithoutTheValueWrapper)
{
    const QString leden =
        uR"({"DocumentId":5,"InkoopFactuurId":12,"DubbelVanFactuurId":3,"AantalRegels":4,"LeverancierNaam":"Voetzorg BV",
            "Factuurnummer":"2026-0042","Waarschuwingen":"Let op","NieuweLeverancier":true,"IsKassabon":true,
            "Factuurdatum":"2026-02-27","TotaalInclBtw":12.345})"_s;
    // The same members are read twice, once inside a value object and once bare, and must give the
    // same result.
    for (const QString& json : {u"{\"value\":"_s + leden + u'}', leden}) {
        const THerkenningInfo h = TInkoopData::HerkenningUitJson(json);
        EXPECT_EQ(h.DocumentId, 5);
        EXPECT_EQ(h.InkoopFactuurId, 12);
        EXPECT_EQ(h.DubbelVanFactuurId, 3);
        EXPECT_EQ(h.AantalRegels, 4);
        EXPECT_EQ(h.Leverancier, u"Voetzorg BV"_s);
        EXPECT_EQ(h.Factuurnummer, u"2026-0042"_s);
        EXPECT_EQ(h.Waarschuwingen, u"Let op"_s);
        EXPECT_TRUE(h.NieuweLeverancier);
        EXPECT_TRUE(h.IsKassabon);
        EXPECT_EQ(h.Factuurdatum.date(), QDate(2026, 2, 27));
        EXPECT_EQ(h.Totaal, InkoopServerTest::Geld("12.345"));
    }
}

TEST(InkoopInlezen, HerkenningUitJsonIsLenientPerMemberAndStrictOnTheWhole)
{
    struct Geval {
        QString Json;
        QString Fout;
    };
    const QString onverwacht = u"Onverwacht antwoord van de server."_s;
    // An array, plain text, an empty reply and JSON that breaks off all give the same message, so
    // a caller has one failure to handle.
    const Geval fouten[] = {{u"[1,2]"_s, onverwacht}, {u"Interne fout"_s, onverwacht}, {QString(), onverwacht},
                            {u"{\"value\":"_s, onverwacht}};
    for (const Geval& g : fouten)
        EXPECT_EQ(FoutVan([&] { TInkoopData::HerkenningUitJson(g.Json); }), g.Fout) << g.Json.toStdString();

    // Members of the wrong type fall back to their default and are not converted: the text "5"
    // gives 0, "true" gives false and "12.50" gives a zero amount. A value member that is no
    // object does not count as the wrapper and raises no error.
    const THerkenningInfo h = TInkoopData::HerkenningUitJson(
        uR"({"DocumentId":"5","LeverancierNaam":null,"NieuweLeverancier":"true","Factuurdatum":"zevenentwintig februari",
            "TotaalInclBtw":"12.50","value":[1]})"_s);
    EXPECT_EQ(h.DocumentId, 0);
    EXPECT_EQ(h.Leverancier, QString());
    EXPECT_FALSE(h.NieuweLeverancier);
    EXPECT_FALSE(h.Factuurdatum.isValid());
    EXPECT_EQ(h.Totaal, Currency());
    // An empty object inside the wrapper is a valid reply in which everything keeps its default.
    EXPECT_EQ(TInkoopData::HerkenningUitJson(u"{\"value\":{}}"_s).DocumentId, 0);
}

TEST(InkoopInlezen, TotaalIsRoundedOnTheDecimalDigits)
{
    struct Geval {
        const char* Getal;
        const char* Uit;
    };
    // A binary product would give 1 for 0.00015 (1.4999...).
    const Geval gevallen[] = {{"0.00015", "0.0002"}, {"0.00025", "0.0002"}, {"0.000251", "0.0003"},
                              {"-0.00015", "-0.0002"}, {"1234567.12345", "1234567.1234"}, {"1e3", "1000"},
                              {"0", "0"},             {"99.99", "99.99"}};
    for (const Geval& g : gevallen) {
        // The number is pasted into the JSON as text, so the parser gets precisely these digits
        // and no double has touched them before.
        const THerkenningInfo h =
            TInkoopData::HerkenningUitJson(u"{\"TotaalInclBtw\":"_s + QString::fromLatin1(g.Getal) + u'}');
        EXPECT_EQ(h.Totaal.NaarTekst(), QString::fromLatin1(g.Uit)) << g.Getal;
    }
}

TEST(InkoopInlezen, TekstSummarisesTheResultInDutchWhateverTheLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept so it can be put back
    // at the end.
    const QLocale oud;
    // With US settings as the default, any formatting that leans on it would give 1,234.57 and
    // fail the comparison.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    THerkenningInfo h;
    h.Leverancier = u"Voetzorg BV"_s;
    h.NieuweLeverancier = true;
    h.Factuurnummer = u"2026-0042"_s;
    h.Factuurdatum = QDateTime(QDate(2026, 2, 7), QTime(0, 0));
    // Half a cent goes away from zero in the text, giving 1.234,57. Rounding to even, as used when
    // reading the JSON total, would give 1.234,56.
    h.Totaal = InkoopServerTest::Geld("1234.565");
    h.InkoopFactuurId = 12;
    h.AantalRegels = 3;
    h.DubbelVanFactuurId = 4;
    h.Waarschuwingen = u"Btw-nummer ontbreekt"_s;
    // Lines are joined with \r\n, and a blank line sets the warnings apart from the rest.
    EXPECT_EQ(h.Tekst(), u"Voetzorg BV (nieuwe leverancier)\r\nNummer: 2026-0042\r\nDatum: 07-02-2026\r\n"
                         "Totaal: € 1.234,57\r\nConcept gemaakt met 3 regel(s).\r\nDeze factuur lijkt al te bestaan.\r\n"
                         "\r\nBtw-nummer ontbreekt"_s);
    // Members that are not filled in leave out their whole line, without a trailing line break.
    // Without a supplier name the addition for a new supplier is dropped too, and the minus sign
    // comes before the euro sign.
    THerkenningInfo leeg;
    leeg.NieuweLeverancier = true;
    leeg.Totaal = InkoopServerTest::Geld("-3");
    EXPECT_EQ(leeg.Tekst(), u"(leverancier onbekend)\r\nTotaal: -€ 3,00"_s);
    leeg.Factuurdatum = QDateTime(QDate(1899, 12, 30), QTime(0, 0)); // the server's empty date
    EXPECT_EQ(leeg.Tekst(), u"(leverancier onbekend)\r\nTotaal: -€ 3,00"_s);
    // The default locale applies to the whole process, so later tests would inherit the US one.
    // The checks above use EXPECT, which continues after a failure; an ASSERT would return before
    // this line.
    QLocale::setDefault(oud);
}

TEST(InkoopInlezen, MoneyTextsKeepDutchFormAndLargeAmounts)
{
    struct Geval {
        const char* Bedrag;
        QString Kaal, Euro;
    };
    // The plain form has no thousands separators, the euro form does. -0.004 rounds to zero and
    // loses its minus sign, and 999.995 carries over to 1000. In cents the last amount is
    // 9007199254740999, above 2^53, where a double can no longer hold odd whole numbers.
    const Geval gevallen[] = {
        {"0", u"0,00"_s, u"€ 0,00"_s},
        {"0.005", u"0,01"_s, u"€ 0,01"_s},
        {"-0.004", u"0,00"_s, u"€ 0,00"_s},
        {"999.995", u"1000,00"_s, u"€ 1.000,00"_s},
        {"1234567.8", u"1234567,80"_s, u"€ 1.234.567,80"_s},
        {"-1234.5", u"-1234,50"_s, u"-€ 1.234,50"_s},
        {"90071992547409.99", u"90071992547409,99"_s, u"€ 90.071.992.547.409,99"_s},
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(InkoopBedragTekst(InkoopServerTest::Geld(g.Bedrag)), g.Kaal) << g.Bedrag;
        EXPECT_EQ(InkoopEuroTekst(InkoopServerTest::Geld(g.Bedrag)), g.Euro) << g.Bedrag;
    }
}

} // namespace
