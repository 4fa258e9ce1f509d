// Purchase-invoice editing against the fake server.

#include "InkoopTestHulp.h"
#include "uDatum.h"
#include "uEntities.h"
#include "uInkoopBewerkData.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a complete purchase invoice as the server would send it; extra overrides or adds fields.
// By default it has no supplier link, only a name in text, and some tests below depend on that.
QJsonObject Factuur(int id, const QString& status, const QJsonObject& extra = {})
{
    QJsonObject o{{u"Id"_s, id},
                  {u"LeverancierNaam"_s, u"Pedi-Groothandel"_s},
                  {u"Factuurnummer"_s, u"F-2026-17"_s},
                  {u"Factuurdatum"_s, u"2026-03-05"_s},
                  {u"Vervaldatum"_s, u"2026-04-04"_s},
                  {u"Boekdatum"_s, u"2026-03-06T10:00:00"_s},
                  {u"TotaalExclBtw"_s, 100},
                  {u"TotaalBtw"_s, 21},
                  {u"TotaalInclBtw"_s, 121},
                  {u"AftrekType"_s, u"atGemengd"_s},
                  {u"Status"_s, status},
                  {u"Bron"_s, u"ibPdf"_s},
                  {u"Betaalwijze"_s, u"biIncasso"_s},
                  {u"Notitie"_s, u"oud"_s}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Builds a line that points to its invoice by reference, not by an embedded object. The amounts
// agree with each other: 21 percent of 40 is 8.4. Extra fields work as in Factuur.
QJsonObject Regel(int id, int factuurId, int volgorde, const QJsonObject& extra = {})
{
    QJsonObject o{{u"Id"_s, id},
                  {u"Factuur@xdata.ref"_s, InkoopServerTest::Ref(u"InkoopFactuur"_s, factuurId)},
                  {u"Volgorde"_s, volgorde},
                  {u"Omschrijving"_s, u"Nagelschaartjes"_s},
                  {u"Aantal"_s, 2},
                  {u"BedragExclBtw"_s, 40},
                  {u"BtwPercentage"_s, 21},
                  {u"BtwBedrag"_s, 8.4},
                  {u"AftrekType"_s, u"atBelast100"_s}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Adds nothing to its base; the name sets these tests apart as a suite. The rounding, text and
// table tests below use plain TEST, as they need no server.
class InkoopBewerkData : public InkoopServerTest {};

// ---- rounding and texts ----

TEST(InkoopBewerkRonding, RoundsToCentsWithHalvesToEvenOnTheFixedPointCount)
{
    // In and Uit are texts, so that neither the input nor the expected value passes through a
    // double.
    struct Geval {
        const char* In;
        const char* Uit;
    };
    // Exact halves go to the even cent: 0.125 is 12.5 cents and becomes 12, 0.375 is 37.5 and
    // becomes 38. Anything past the half goes to the nearest cent, as 0.1251 to 0.13. 2.675 shows
    // why the count must be fixed-point: as a double it lies just under the half and would give
    // 2.67.
    const Geval gevallen[] = {
        {"0.125", "0.12"},  {"0.375", "0.38"},   {"0.135", "0.14"},       {"-0.125", "-0.12"},
        {"-0.375", "-0.38"}, {"1.005", "1"},     {"2.675", "2.68"},       {"0.1249", "0.12"},
        {"0.1251", "0.13"}, {"-0.0051", "-0.01"}, {"1234567.895", "1234567.9"}, {"12.34", "12.34"},
        // Beyond what a double holds to the cent.
        {"90071992547409.935", "90071992547409.94"}, {"90071992547409.945", "90071992547409.94"},
    };
    for (const Geval& g : gevallen) {
        const Currency uit = TInkoopBewerkData::RondInkoopBedrag(InkoopServerTest::Geld(g.In));
        // NaarTekst drops trailing zeros, so 1.00 is expected as "1" and 1234567.90 as
        // "1234567.9".
        EXPECT_EQ(uit.NaarTekst(), QString::fromLatin1(g.Uit)) << g.In;
    }
}

// Trimming comes before cutting: "  abcdef  " with a limit of 4 gives "abcd", where cutting first
// would leave only "ab". Text that is empty after trimming gives no value.
TEST(InkoopBewerkRonding, TekstOfNullTrimsCutsAndGivesNoneForEmpty)
{
    EXPECT_FALSE(TInkoopBewerkData::TekstOfNull(u"   "_s, 10).has_value());
    EXPECT_FALSE(TInkoopBewerkData::TekstOfNull(QString(), 10).has_value());
    EXPECT_EQ(TInkoopBewerkData::TekstOfNull(u"  abcdef  "_s, 4).value(), u"abcd"_s);
    EXPECT_EQ(TInkoopBewerkData::TekstOfNull(u" ab "_s, 4).value(), u"ab"_s);
}

// Adding an enumeration value without a text for it makes this test fail, before a lookup can run
// past the end of a table.
TEST(InkoopBewerkTabellen, DisplayTablesHaveOneEntryPerEnumerationValue)
{
    EXPECT_EQ(AftrekCodes.size(), size_t(kvl::EnumAantal<TAftrekType>()));
    EXPECT_EQ(AftrekTeksten.size(), size_t(kvl::EnumAantal<TAftrekType>()));
    EXPECT_EQ(InkoopBetaalwijzeTeksten.size(), size_t(kvl::EnumAantal<TInkoopBetaalwijze>()));
    EXPECT_EQ(InkoopStatusTeksten.size(), size_t(kvl::EnumAantal<TInkoopStatus>()));
    EXPECT_EQ(InkoopBronTeksten.size(), size_t(kvl::EnumAantal<TInkoopBron>()));
    // Compares addresses: the two names must be one and the same table, not two tables with equal
    // contents.
    EXPECT_EQ(&InkoopBetaalwijzeNamen, &InkoopBetaalwijzeTeksten);
}

// ---- queries ----

TEST_F(InkoopBewerkData, QueriesAreSentAsWritten)
{
    // Gives each set used below an empty answer, so that the calls can finish; the queries
    // themselves are what is compared.
    for (const char* set : {"Leverancier", "Kostensoort", "Product", "InkoopFactuur", "InkoopFactuurRegel"})
        server.ZetEntiteiten(QString::fromLatin1(set), {});
    // Replaces the empty set from the loop, so that reading invoice 7 finds a record.
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s)});
    // After the call and the entity set come the expected filter, order and expand; {} stands for
    // an option that is not set. Lines are ordered by Volgorde and then Id, which keeps lines with
    // an equal Volgorde in a fixed order.
    const std::vector<TQueryGeval> gevallen = {
        {[] { TInkoopBewerkData::Leveranciers(); }, u"Leverancier"_s, u"Actief eq true"_s, u"Naam"_s,
         u"StandaardKostensoort"_s, {}},
        {[] { TInkoopBewerkData::Kostensoorten(); }, u"Kostensoort"_s, u"Actief eq true"_s, u"Volgorde,Naam"_s, {}, {}},
        {[] { TInkoopBewerkData::Artikelen(); }, u"Product"_s, u"Actief eq true"_s, u"Naam"_s, {}, {}},
        {[] { TInkoopBewerkData::Regels(7); }, u"InkoopFactuurRegel"_s, u"Factuur/Id eq 7"_s, u"Volgorde,Id"_s,
         u"Factuur,Kostensoort,Product"_s, {}},
        {[] { TInkoopBewerkData::LeesInkoopFactuur(7); }, u"InkoopFactuur"_s, u"Id eq 7"_s, {}, u"Leverancier"_s, {}},
    };
    ControleerQueries(gevallen);
}

// The lists give the VAT treatment as a number: atVrijgesteld100 is 1 and atGemengd is 2.
TEST_F(InkoopBewerkData, ChoiceListsTakeTheDefaultsOfTheirSource)
{
    server.ZetEntiteiten(u"Kostensoort"_s,
                         {{{u"Id"_s, 4}, {u"Naam"_s, u"Materialen"_s}, {u"StandaardAftrekType"_s, u"atVrijgesteld100"_s},
                           {u"StandaardBtwPercentage"_s, 9}, {u"Actief"_s, true}}});
    // The first supplier has atBelast100 itself but refers to cost type 4, which has
    // atVrijgesteld100. The two differ on purpose of the check below, which shows whose value is
    // taken.
    server.ZetEntiteiten(u"Leverancier"_s,
                         {{{u"Id"_s, 1}, {u"Naam"_s, u"Met kostensoort"_s}, {u"BetaaltermijnDagen"_s, 14},
                           {u"StandaardAftrekType"_s, u"atBelast100"_s}, {u"StandaardKostensoort@xdata.ref"_s, u"Kostensoort(4)"_s},
                           {u"Actief"_s, true}},
                          {{u"Id"_s, 2}, {u"Naam"_s, u"Zonder"_s}, {u"BetaaltermijnDagen"_s, 30},
                           {u"StandaardAftrekType"_s, u"atGemengd"_s}, {u"StandaardKostensoort"_s, QJsonValue::Null},
                           {u"Actief"_s, true}}});
    const auto lev = TInkoopBewerkData::Leveranciers();
    ASSERT_EQ(lev.size(), 2u);
    EXPECT_EQ(lev[0].Naam, u"Met kostensoort"_s);
    EXPECT_EQ(lev[0].KostensoortId, 4);
    // The treatment of the default cost type wins over the supplier's own. The second supplier has
    // no cost type, so its own atGemengd is used.
    EXPECT_EQ(lev[0].AftrekType, 1);
    EXPECT_EQ(lev[0].TermijnDagen, 14);
    // The percentage does not follow the cost type in the same way: it stays 0, although cost type
    // 4 has 9.
    EXPECT_EQ(lev[0].BtwPercentage, 0);
    EXPECT_EQ(lev[1].KostensoortId, 0);
    EXPECT_EQ(lev[1].AftrekType, 2);
    EXPECT_EQ(lev[1].TermijnDagen, 30);

    const auto ks = TInkoopBewerkData::Kostensoorten();
    ASSERT_EQ(ks.size(), 1u);
    EXPECT_EQ(ks[0].AftrekType, 1);
    EXPECT_EQ(ks[0].BtwPercentage, 9);
}

// ---- header ----

TEST_F(InkoopBewerkData, KopMapsTheInvoiceAndCountsItsLines)
{
    // The invoice below has an empty stored name and a reference to this supplier, so the name in
    // the header has to come from here.
    server.ZetEntiteiten(u"Leverancier"_s, {{{u"Id"_s, 3}, {u"Naam"_s, u"Voetzorg BV"_s}}});
    server.ZetEntiteiten(u"InkoopFactuur"_s,
                         {Factuur(7, u"ikConcept"_s,
                                  {{u"LeverancierNaam"_s, u""_s}, {u"Leverancier@xdata.ref"_s, u"Leverancier(3)"_s},
                                   {u"Omschrijving"_s, QJsonValue::Null}, {u"TotaalInclBtw"_s, 121.5}})});
    // The header carries the number of lines. BewaarKop reads that count back from the record to
    // decide whether it may write the totals.
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {Regel(1, 7, 1), Regel(2, 7, 2)});
    const TInkoopKop k = TInkoopBewerkData::Kop(7);
    EXPECT_EQ(k.Id, 7);
    EXPECT_EQ(k.LeverancierId, 3);
    EXPECT_EQ(k.LeverancierNaam, u"Voetzorg BV"_s);
    EXPECT_EQ(k.Factuurnummer, u"F-2026-17"_s);
    // A null text is read as an empty string.
    EXPECT_EQ(k.Omschrijving, QString());
    EXPECT_EQ(k.Notitie, u"oud"_s);
    EXPECT_EQ(k.Factuurdatum, QDate(2026, 3, 5));
    EXPECT_EQ(k.Vervaldatum, QDate(2026, 4, 4));
    EXPECT_EQ(k.Betaalwijze, TInkoopBetaalwijze::biIncasso);
    EXPECT_EQ(k.AftrekType, TAftrekType::atGemengd);
    EXPECT_EQ(k.Excl, Geld("100"));
    EXPECT_EQ(k.Btw, Geld("21"));
    EXPECT_EQ(k.Incl, Geld("121.5"));
    EXPECT_TRUE(k.Concept);
    EXPECT_EQ(k.AantalRegels, 2);
}

// With neither a stored name nor a linked supplier, the header gets id 0 and an empty name instead
// of an error. A null due date becomes an invalid QDate.
TEST_F(InkoopBewerkData, KopWithoutNameAndSupplierShowsEmptyName)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s,
                         {Factuur(7, u"ikGeboekt"_s, {{u"LeverancierNaam"_s, u""_s}, {u"Vervaldatum"_s, QJsonValue::Null}})});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {});
    const TInkoopKop k = TInkoopBewerkData::Kop(7);
    EXPECT_EQ(k.LeverancierId, 0);
    EXPECT_EQ(k.LeverancierNaam, QString());
    EXPECT_FALSE(k.Vervaldatum.isValid());
    EXPECT_FALSE(k.Concept);
}

// Works in two rounds: first with nothing on the server, then with an invoice that exists but is
// no longer a concept. Each operation has its own message for the second case.
TEST_F(InkoopBewerkData, OwnMessagesWhenTheInvoiceIsGoneOrNotAConcept)
{
    // The sets are present but empty, so the lookups succeed and find nothing. The messages thus
    // come from the data layer and not from a failed request.
    server.ZetEntiteiten(u"InkoopFactuur"_s, {});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {});
    server.ZetEntiteiten(u"InkoopDocument"_s, {});
    const QString weg = u"Deze inkoopfactuur bestaat niet meer."_s;
    EXPECT_EQ(FoutVan([] { TInkoopBewerkData::Kop(7); }), weg);
    EXPECT_EQ(FoutVan([] { TInkoopKop kop;
        kop.Id = 7;
        TInkoopBewerkData::BewaarKop(kop); }), weg);
    EXPECT_EQ(FoutVan([] { TInkoopBewerkData::Verwijder(7); }), weg);
    EXPECT_EQ(FoutVan([] { TInkoopBewerkData::NieuweRegel(7); }), weg);
    EXPECT_EQ(FoutVan([] { TInkoopBewerkData::NeemOver(7, 9); }), weg);
    EXPECT_EQ(FoutVan([] { TInkoopBewerkData::Herkenning(9); }), u"Deze bijlage bestaat niet meer."_s);
    // Invoice 7 is missing here as well, yet the message is about the line: a missing line is
    // reported as such.
    EXPECT_EQ(FoutVan([] { TInkoopRegelBewerk regel;
        regel.Id = 3;
        TInkoopBewerkData::BewaarRegel(7, regel); }),
              u"Deze regel bestaat niet meer."_s);

    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikBetaald"_s)});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {Regel(3, 7, 1)});
    EXPECT_EQ(FoutVan([] { TInkoopBewerkData::Verwijder(7); }), u"Alleen een concept kan verwijderd worden."_s);
    EXPECT_EQ(FoutVan([] { TInkoopBewerkData::NieuweRegel(7); }), u"Regels toevoegen kan alleen bij een concept."_s);
    EXPECT_EQ(FoutVan([] { TInkoopRegelBewerk regel;
        regel.Id = 3;
        TInkoopBewerkData::BewaarRegel(7, regel); }),
              u"De factuur is geboekt; regels wijzigen kan alleen bij een concept."_s);
    EXPECT_EQ(FoutVan([] { TInkoopBewerkData::VerwijderRegel(7, 3); }),
              u"Regels verwijderen kan alleen bij een concept."_s);
    EXPECT_EQ(FoutVan([] { TInkoopBewerkData::NeemOver(7, 9); }), u"Gegevens overnemen kan alleen bij een concept."_s);
    // Nothing was written or deleted on the way.
    EXPECT_TRUE(Naar(u"PUT"_s, u"InkoopFactuurRegel(3)"_s).empty());
    EXPECT_TRUE(Naar(u"DELETE"_s, u"InkoopFactuur(7)"_s).empty());
    EXPECT_TRUE(Naar(u"POST"_s, u"InkoopFactuurRegel"_s).empty());
    // Verwijder refuses before it asks for the documents, so a refused delete leaves their links
    // as they were.
    EXPECT_TRUE(Naar(u"GET"_s, u"inkoop/Documenten"_s).empty());
}

// The header in k differs from the stored invoice in supplier name, number, date, payment method
// and total. The PUT still has to carry the stored values for these, with the trimmed note as the
// one change.
TEST_F(InkoopBewerkData, BewaarKopOnABookedInvoiceChangesOnlyTheNote)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikGeboekt"_s)});
    TInkoopKop k;
    k.Id = 7;
    k.LeverancierNaam = u"Ander"_s;
    k.Factuurnummer = u"X"_s;
    k.Factuurdatum = QDate(2025, 1, 1);
    k.Betaalwijze = TInkoopBetaalwijze::biContant;
    k.Incl = Geld("999");
    k.Notitie = u"  nagekeken  "_s;
    TInkoopBewerkData::BewaarKop(k);
    const QJsonObject put = LaatsteNaar(u"PUT"_s, u"InkoopFactuur(7)"_s).Json();
    EXPECT_EQ(put.value(u"Notitie"_s).toString(), u"nagekeken"_s);
    EXPECT_EQ(put.value(u"LeverancierNaam"_s).toString(), u"Pedi-Groothandel"_s);
    EXPECT_EQ(put.value(u"Factuurnummer"_s).toString(), u"F-2026-17"_s);
    EXPECT_EQ(put.value(u"Factuurdatum"_s).toString(), u"2026-03-05"_s);
    EXPECT_EQ(put.value(u"Betaalwijze"_s).toString(), u"biIncasso"_s);
    // The stored 121, not the 999 from k.
    EXPECT_EQ(put.value(u"TotaalInclBtw"_s).toDouble(), 121);
}

// Covers the edge cases of each field in one save. A missing invoice date keeps the stored one, as
// an invoice needs a date, while a missing due date is written as null.
TEST_F(InkoopBewerkData, BewaarKopOnAConceptWritesTheHeader)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s)});
    server.ZetEntiteiten(u"Leverancier"_s, {});
    TInkoopKop k;
    k.Id = 7;
    k.LeverancierId = 55; // no longer exists
    // Trimmed first and then cut: the 160 characters between the blanks become 150.
    k.LeverancierNaam = u"  "_s + QString(160, u'x') + u"  "_s;
    k.Factuurnummer = u"  "_s;
    k.Omschrijving = u" Crème en gaas "_s;
    k.Factuurdatum = QDate();   // keeps the stored date
    k.Vervaldatum = QDate();    // clears the due date
    k.Betaalwijze.Lees(QJsonValue(9)); // unknown: unchanged
    k.AftrekType = TAftrekType::atBelast100;
    k.Excl = Geld("0.125");
    k.Btw = Geld("0.375");
    k.Incl = Geld("0.5");
    // Zero lines is what allows the totals from k to be written. With lines present the stored
    // totals stay.
    k.AantalRegels = 0;
    k.Notitie = QString();
    TInkoopBewerkData::BewaarKop(k);
    const QJsonObject put = LaatsteNaar(u"PUT"_s, u"InkoopFactuur(7)"_s).Json();
    // Supplier 55 is not found, so the link is written as null while the typed name is kept.
    // isNull is false for an absent key, so this also proves that the field is really sent.
    EXPECT_TRUE(put.value(u"Leverancier"_s).isNull());
    EXPECT_EQ(put.value(u"LeverancierNaam"_s).toString(), QString(150, u'x'));
    EXPECT_TRUE(put.value(u"Factuurnummer"_s).isNull());
    EXPECT_EQ(put.value(u"Omschrijving"_s).toString(), u"Crème en gaas"_s);
    EXPECT_EQ(put.value(u"Factuurdatum"_s).toString(), u"2026-03-05"_s);
    EXPECT_TRUE(put.value(u"Vervaldatum"_s).isNull());
    // The unknown value in k does not reach the server; the stored biIncasso is sent again.
    EXPECT_EQ(put.value(u"Betaalwijze"_s).toString(), u"biIncasso"_s);
    EXPECT_EQ(put.value(u"AftrekType"_s).toString(), u"atBelast100"_s);
    EXPECT_TRUE(put.value(u"Notitie"_s).isNull());
    // The rounded totals, written as the exact decimals.
    const QByteArray ruw = LaatsteNaar(u"PUT"_s, u"InkoopFactuur(7)"_s).Inhoud;
    EXPECT_TRUE(ruw.contains("\"TotaalExclBtw\":0.12,")) << ruw.constData();
    EXPECT_TRUE(ruw.contains("\"TotaalBtw\":0.38,")) << ruw.constData();
    EXPECT_TRUE(ruw.contains("\"TotaalInclBtw\":0.5,")) << ruw.constData();
}

// With a supplier that is found, its registered name replaces the typed one, so link and name
// cannot disagree.
TEST_F(InkoopBewerkData, BewaarKopLinksAFoundSupplierAndKeepsTotalsOfAnInvoiceWithLines)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s)});
    server.ZetEntiteiten(u"Leverancier"_s, {{{u"Id"_s, 3}, {u"Naam"_s, u"Voetzorg BV"_s}}});
    TInkoopKop k;
    k.Id = 7;
    k.LeverancierId = 3;
    k.LeverancierNaam = u"getypt"_s;
    k.Factuurdatum = QDate(2026, 2, 1);
    k.Vervaldatum = QDate(2026, 3, 1);
    k.Excl = Geld("1");
    // More than zero lines: the 1 set in Excl above must be ignored, and the PUT keeps the stored
    // 100.
    k.AantalRegels = 2;
    TInkoopBewerkData::BewaarKop(k);
    const TOpgenomenVerzoek lev = LaatsteNaar(u"GET"_s, u"Leverancier"_s);
    EXPECT_EQ(lev.QueryWaarde(u"$filter"_s), u"Id eq 3"_s);
    const QJsonObject put = LaatsteNaar(u"PUT"_s, u"InkoopFactuur(7)"_s).Json();
    EXPECT_EQ(put.value(u"Leverancier@xdata.ref"_s).toString(), u"Leverancier(3)"_s);
    EXPECT_EQ(put.value(u"LeverancierNaam"_s).toString(), u"Voetzorg BV"_s);
    EXPECT_EQ(put.value(u"Factuurdatum"_s).toString(), u"2026-02-01"_s);
    EXPECT_EQ(put.value(u"Vervaldatum"_s).toString(), u"2026-03-01"_s);
    EXPECT_EQ(put.value(u"TotaalExclBtw"_s).toDouble(), 100);
}

// The new invoice gets "Nieuwe factuur" as its supplier name. NeemOver recognises that text as a
// placeholder, so a change here has to be made there too.
TEST_F(InkoopBewerkData, NieuwPostsAManualConceptAndGivesItsId)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s, {});
    const int id = TInkoopBewerkData::Nieuw();
    EXPECT_GT(id, 0);
    const QJsonObject post = LaatsteNaar(u"POST"_s, u"InkoopFactuur"_s).Json();
    EXPECT_EQ(post.value(u"Status"_s).toString(), u"ikConcept"_s);
    EXPECT_EQ(post.value(u"Bron"_s).toString(), u"ibHandmatig"_s);
    EXPECT_EQ(post.value(u"LeverancierNaam"_s).toString(), u"Nieuwe factuur"_s);
    EXPECT_EQ(post.value(u"AftrekType"_s).toString(), u"atGemengd"_s);
    EXPECT_EQ(post.value(u"Factuurdatum"_s).toString(), QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    // Only the day is compared, as the booking date also holds a time.
    EXPECT_TRUE(post.value(u"Boekdatum"_s).toString().startsWith(QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
    // Reading the record back by the returned id shows that it is the id of the stored invoice.
    EXPECT_EQ(server.Entiteit(u"InkoopFactuur"_s, id).value(u"Status"_s).toString(), u"ikConcept"_s);
}

// Each linked document is released by a call of its own, which sends invoice id 0. The DELETE
// comes last, so that neither document still refers to invoice 7 when it goes.
TEST_F(InkoopBewerkData, VerwijderUnlinksEveryDocumentBeforeDeleting)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s)});
    Waarde(u"GET"_s, u"inkoop/Documenten"_s, R"([{"Id":31,"Soort":"pdf"},{"Id":32,"Soort":"foto"}])");
    Leeg(u"POST"_s, u"inkoop/KoppelDocument"_s);
    TInkoopBewerkData::Verwijder(7);
    // Checks the whole sequence, so an extra request fails as well as a wrong order. The
    // parentheses around QStringList are needed, because the macro would otherwise split its
    // braces at the commas.
    EXPECT_EQ(Volgorde(), (QStringList{u"GET InkoopFactuur"_s, u"GET inkoop/Documenten"_s, u"POST inkoop/KoppelDocument"_s,
                                       u"POST inkoop/KoppelDocument"_s, u"DELETE InkoopFactuur(7)"_s}));
    EXPECT_EQ(LaatsteNaar(u"GET"_s, u"inkoop/Documenten"_s).QueryWaarde(u"InkoopFactuurId"_s), u"7"_s);
    const auto koppel = Naar(u"POST"_s, u"inkoop/KoppelDocument"_s);
    ASSERT_EQ(koppel.size(), 2u);
    EXPECT_EQ(koppel[0].Inhoud, QByteArray(R"({"DocumentId":31,"InkoopFactuurId":0})"));
    EXPECT_EQ(koppel[1].Inhoud, QByteArray(R"({"DocumentId":32,"InkoopFactuurId":0})"));
    // The fake server carried out the DELETE, so the set is empty now.
    EXPECT_TRUE(server.Entiteiten(u"InkoopFactuur"_s).empty());
}

// ---- lines ----

TEST_F(InkoopBewerkData, NieuweRegelTakesTheSuppliersDefaultCostType)
{
    // Sets up a chain that NieuweRegel has to follow: invoice 7 refers to supplier 3, and that
    // supplier to cost type 4, which holds the treatment and percentage for the new line.
    server.ZetEntiteiten(u"Kostensoort"_s,
                         {{{u"Id"_s, 4}, {u"Naam"_s, u"Materialen"_s}, {u"StandaardAftrekType"_s, u"atVrijgesteld100"_s},
                           {u"StandaardBtwPercentage"_s, 9}}});
    server.ZetEntiteiten(u"Leverancier"_s,
                         {{{u"Id"_s, 3}, {u"Naam"_s, u"Voetzorg BV"_s}, {u"StandaardKostensoort@xdata.ref"_s, u"Kostensoort(4)"_s}}});
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s, {{u"Leverancier@xdata.ref"_s, u"Leverancier(3)"_s}})});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {Regel(1, 7, 1), Regel(2, 7, 2)});
    const int id = TInkoopBewerkData::NieuweRegel(7);
    EXPECT_GT(id, 0);
    const TOpgenomenVerzoek lev = LaatsteNaar(u"GET"_s, u"Leverancier"_s);
    EXPECT_EQ(lev.QueryWaarde(u"$filter"_s), u"Id eq 3"_s);
    EXPECT_EQ(lev.QueryWaarde(u"$expand"_s), u"StandaardKostensoort"_s);
    const QJsonObject post = LaatsteNaar(u"POST"_s, u"InkoopFactuurRegel"_s).Json();
    EXPECT_EQ(post.value(u"Factuur@xdata.ref"_s).toString(), u"InkoopFactuur(7)"_s);
    // The two existing lines have 1 and 2, so the new line goes after them with 3.
    EXPECT_EQ(post.value(u"Volgorde"_s).toInt(), 3);
    EXPECT_EQ(post.value(u"Omschrijving"_s).toString(), u"Nieuwe regel"_s);
    EXPECT_EQ(post.value(u"Aantal"_s).toDouble(), 1);
    EXPECT_EQ(post.value(u"Kostensoort@xdata.ref"_s).toString(), u"Kostensoort(4)"_s);
    EXPECT_EQ(post.value(u"AftrekType"_s).toString(), u"atVrijgesteld100"_s);
    // The 9 of the cost type, not the 21 that is used when there is none.
    EXPECT_EQ(post.value(u"BtwPercentage"_s).toDouble(), 9);
    EXPECT_EQ(post.value(u"BedragExclBtw"_s).toDouble(), 0);
    EXPECT_EQ(post.value(u"BtwBedrag"_s).toDouble(), 0);
}

TEST_F(InkoopBewerkData, NieuweRegelWithoutDefaultCostTypeTakesTheInvoicesTreatmentAnd21)
{
    // atVrijgesteld100 differs from the atGemengd that Factuur fills in by default, so the check
    // below shows that the line's treatment was read from this invoice.
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s, {{u"AftrekType"_s, u"atVrijgesteld100"_s}})});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {});
    server.ZetEntiteiten(u"Leverancier"_s, {});
    TInkoopBewerkData::NieuweRegel(7);
    EXPECT_TRUE(Naar(u"GET"_s, u"Leverancier"_s).empty()); // no supplier linked
    const QJsonObject post = LaatsteNaar(u"POST"_s, u"InkoopFactuurRegel"_s).Json();
    EXPECT_EQ(post.value(u"Volgorde"_s).toInt(), 1);
    // The missing cost type is sent as an explicit null; an absent key would fail this check.
    EXPECT_TRUE(post.value(u"Kostensoort"_s).isNull());
    EXPECT_EQ(post.value(u"AftrekType"_s).toString(), u"atVrijgesteld100"_s);
    EXPECT_EQ(post.value(u"BtwPercentage"_s).toDouble(), 21);
}

// The line is read, changed and written back, after which the server is asked to recompute the
// invoice. References are looked up first: cost type 5 exists and is linked, and article 8 is not
// found and becomes null.
TEST_F(InkoopBewerkData, BewaarRegelWritesTheLineAndLetsTheServerRecompute)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s)});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s,
                         {Regel(3, 7, 1, {{u"Product@xdata.ref"_s, u"Product(8)"_s}}), Regel(4, 7, 2)});
    server.ZetEntiteiten(u"Kostensoort"_s, {{{u"Id"_s, 5}, {u"Naam"_s, u"Kantoor"_s}}});
    server.ZetEntiteiten(u"Product"_s, {}); // article 8 is gone
    Leeg(u"POST"_s, u"inkoop/Herbereken"_s);
    TInkoopRegelBewerk r;
    r.Id = 4;
    // A description of only blanks is replaced by the fixed text "Regel" instead of null.
    r.Omschrijving = u"   "_s;
    r.Aantal = 1.5;
    r.KostensoortId = 5;
    r.ProductId = 8;
    // Both amounts lie exactly on half a cent and go to the even one: 10.125 becomes 10.12 and
    // 2.135 becomes 2.14.
    r.Excl = Geld("10.125");
    r.Btw = Geld("2.135");
    r.BtwPercentage = 21;
    r.AftrekType.Lees(QJsonValue(7)); // unknown: unchanged
    TInkoopBewerkData::BewaarRegel(7, r);
    const TOpgenomenVerzoek put = LaatsteNaar(u"PUT"_s, u"InkoopFactuurRegel(4)"_s);
    const QJsonObject o = put.Json();
    EXPECT_EQ(o.value(u"Omschrijving"_s).toString(), u"Regel"_s);
    EXPECT_EQ(o.value(u"Aantal"_s).toDouble(), 1.5);
    EXPECT_EQ(o.value(u"Kostensoort@xdata.ref"_s).toString(), u"Kostensoort(5)"_s);
    EXPECT_TRUE(o.value(u"Product"_s).isNull());
    // The unknown treatment in r is skipped, and the value of the stored line stays.
    EXPECT_EQ(o.value(u"AftrekType"_s).toString(), u"atBelast100"_s);
    EXPECT_TRUE(put.Inhoud.contains("\"BedragExclBtw\":10.12,")) << put.Inhoud.constData();
    EXPECT_TRUE(put.Inhoud.contains("\"BtwBedrag\":2.14,")) << put.Inhoud.constData();
    EXPECT_EQ(LaatsteNaar(u"GET"_s, u"Kostensoort"_s).QueryWaarde(u"$filter"_s), u"Id eq 5"_s);
    EXPECT_EQ(LaatsteNaar(u"GET"_s, u"Product"_s).QueryWaarde(u"$filter"_s), u"Id eq 8"_s);
    // The recompute has to follow the PUT, or the server would calculate with the old line.
    EXPECT_EQ(Volgorde().last(), u"POST inkoop/Herbereken"_s);
    EXPECT_EQ(LaatsteNaar(u"POST"_s, u"inkoop/Herbereken"_s).Inhoud, QByteArray(R"({"InkoopFactuurId":7})"));
    // The long description is cut, not refused.
    r.Omschrijving = QString(300, u'a');
    TInkoopBewerkData::BewaarRegel(7, r);
    EXPECT_EQ(LaatsteNaar(u"PUT"_s, u"InkoopFactuurRegel(4)"_s).Json().value(u"Omschrijving"_s).toString().size(), 255);
}

// Unlike BewaarRegel, which raises for a missing line, deleting one that is already gone is
// quietly accepted: one lookup, no DELETE and no recompute.
TEST_F(InkoopBewerkData, VerwijderRegelOfAGoneLineDoesNothing)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s)});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {Regel(3, 7, 1)});
    Leeg(u"POST"_s, u"inkoop/Herbereken"_s);
    TInkoopBewerkData::VerwijderRegel(7, 99);
    EXPECT_EQ(Volgorde(), QStringList{u"GET InkoopFactuurRegel"_s});
    TInkoopBewerkData::VerwijderRegel(7, 3);
    EXPECT_EQ(Volgorde().mid(1), (QStringList{u"GET InkoopFactuurRegel"_s, u"DELETE InkoopFactuurRegel(3)"_s,
                                              u"POST inkoop/Herbereken"_s}));
}

// The bodies are compared byte for byte, so the order of the keys and the way numbers and accents
// are written are part of the expectation.
TEST_F(InkoopBewerkData, ServiceCallsCarryTheirParameters)
{
    Leeg(u"POST"_s, u"inkoop/WijzigAftrekType"_s);
    Leeg(u"POST"_s, u"inkoop/KoppelDocument"_s);
    Waarde(u"POST"_s, u"inkoop/KoppelArtikel"_s, R"("Artikel gekoppeld.")");
    Waarde(u"POST"_s, u"inkoop/CorrigeerRegel"_s, R"("Regel gecorrigeerd.")");
    // The call is kept as a function and runs inside the loop, after the recorded requests are
    // cleared. The expectations inside some of the lambdas run at that moment too.
    struct Geval {
        std::function<void()> Roep;
        QString Pad;
        QByteArray Inhoud;
    };
    // The number for the treatment is sent as a word: 0 is "volledig", 1 is "geen" and 2 is
    // "rato". A RegelId of 0 is passed on unchanged.
    const std::vector<Geval> gevallen = {
        {[] { TInkoopBewerkData::WijzigAftrek(7, 3, 0); }, u"inkoop/WijzigAftrekType"_s,
         R"({"InkoopFactuurId":7,"RegelId":3,"AftrekType":"volledig"})"},
        {[] { TInkoopBewerkData::WijzigAftrek(7, 0, 1); }, u"inkoop/WijzigAftrekType"_s,
         R"({"InkoopFactuurId":7,"RegelId":0,"AftrekType":"geen"})"},
        {[] { TInkoopBewerkData::WijzigAftrek(7, 3, 2); }, u"inkoop/WijzigAftrekType"_s,
         R"({"InkoopFactuurId":7,"RegelId":3,"AftrekType":"rato"})"},
        {[] { EXPECT_EQ(TInkoopBewerkData::KoppelArtikel(7, 3, 8, 2.5), u"Artikel gekoppeld."_s); },
         u"inkoop/KoppelArtikel"_s, R"({"InkoopFactuurId":7,"RegelId":3,"ProductId":8,"Aantal":2.5,"NieuweNaam":""})"},
        {[] {
             // CorrigeerRegel rounds like the other writes: 0.125 goes out as 0.12 and 0.375 as
             // 0.38.
             TInkoopRegelBewerk r;
             r.Id = 3;
             r.Omschrijving = u"Crème"_s;
             r.KostensoortId = 5;
             r.Excl = Geld("0.125");
             r.Btw = Geld("0.375");
             r.BtwPercentage = 21;
             EXPECT_EQ(TInkoopBewerkData::CorrigeerRegel(7, r), u"Regel gecorrigeerd."_s);
         },
         u"inkoop/CorrigeerRegel"_s,
         R"({"InkoopFactuurId":7,"RegelId":3,"Omschrijving":"Cr\u00E8me","KostensoortId":5,"BedragExclBtw":0.12,"BtwPercentage":21,"BtwBedrag":0.38})"},
        {[] { TInkoopBewerkData::Koppel(31, 7); }, u"inkoop/KoppelDocument"_s, R"({"DocumentId":31,"InkoopFactuurId":7})"},
        {[] { TInkoopBewerkData::Ontkoppel(31); }, u"inkoop/KoppelDocument"_s, R"({"DocumentId":31,"InkoopFactuurId":0})"},
    };
    for (const Geval& g : gevallen) {
        // Cleared for each case, so that the count below proves that one call makes exactly one
        // request.
        server.WisVerzoeken();
        g.Roep();
        ASSERT_EQ(server.Aantal(), 1u) << g.Pad.toStdString();
        EXPECT_EQ(LaatsteNaar(u"POST"_s, g.Pad).Inhoud, g.Inhoud);
    }
    server.WisVerzoeken();
    // Numbers outside 0 to 2 have no word to send. The call returns without a request and without
    // an exception.
    TInkoopBewerkData::WijzigAftrek(7, 3, 3);
    TInkoopBewerkData::WijzigAftrek(7, 3, -1);
    EXPECT_EQ(server.Aantal(), 0u);
}

// ---- the grid ----

TEST_F(InkoopBewerkData, PeriodeIncludesTheLastDayAndJoinsLinesByInvoice)
{
    // Invoice 7 gets two lines further on and invoice 8 none, so that both the joining and an
    // empty result are covered.
    server.ZetEntiteiten(u"InkoopFactuur"_s,
                         {Factuur(7, u"ikGeboekt"_s, {{u"BetaaldOp"_s, QJsonValue::Null}, {u"GeboektDoor"_s, u"Ans"_s}}),
                          Factuur(8, u"ikBetaald"_s,
                                  {{u"BetaaldOp"_s, u"2026-12-31"_s}, {u"Bron"_s, u"ibVasteLast"_s},
                                   {u"Factuurdatum"_s, u"2026-02-01"_s}})}); // newest first
    // Line order as the server sends it; line 30 belongs to an invoice outside the list.
    server.Route(u"GET"_s, u"InkoopFactuurRegel"_s, [](const TOpgenomenVerzoek&) {
        QJsonArray a;
        a.append(Regel(10, 7, 1, {{u"Factuur"_s, Factuur(7, u"ikGeboekt"_s)}, {u"Kostensoort"_s, QJsonObject{{u"Id"_s, 5}, {u"Naam"_s, u"Kantoor"_s}}}}));
        a.append(Regel(30, 99, 1, {{u"Factuur"_s, Factuur(99, u"ikGeboekt"_s)}}));
        a.append(Regel(11, 7, 2, {{u"Factuur"_s, Factuur(7, u"ikGeboekt"_s)}, {u"Product"_s, QJsonObject{{u"Id"_s, 8}, {u"Naam"_s, u"Zalf"_s}}}}));
        // A collection is answered as an object with the rows under "value", as OData does.
        return TNepAntwoord::Json(200, InkoopServerTest::Compact(QJsonObject{{u"value"_s, a}}));
    });
    const auto rijen = TInkoopBewerkData::Periode(QDate(2026, 1, 1), QDate(2026, 12, 31));
    const TOpgenomenVerzoek f = LaatsteNaar(u"GET"_s, u"InkoopFactuur"_s);
    // The upper bound is the day after the last day, with lt: up to 2026-12-31 becomes before
    // 2027-01-01. A moment later on the last day thus still falls within the period.
    EXPECT_EQ(f.QueryWaarde(u"$filter"_s), u"Factuurdatum ge 2026-01-01 and Factuurdatum lt 2027-01-01"_s);
    EXPECT_EQ(f.QueryWaarde(u"$orderby"_s), u"Factuurdatum desc,Id desc"_s);
    EXPECT_EQ(f.QueryWaarde(u"$expand"_s), u"Leverancier"_s);
    EXPECT_EQ(f.QueryWaarde(u"$top"_s), u"5000"_s);
    const TOpgenomenVerzoek r = LaatsteNaar(u"GET"_s, u"InkoopFactuurRegel"_s);
    // The lines are fetched in one query with the same period, reached through their invoice,
    // instead of one query per invoice.
    EXPECT_EQ(r.QueryWaarde(u"$filter"_s),
              u"Factuur/Factuurdatum ge 2026-01-01 and Factuur/Factuurdatum lt 2027-01-01"_s);
    EXPECT_EQ(r.QueryWaarde(u"$orderby"_s), u"Volgorde,Id"_s);
    EXPECT_EQ(r.QueryWaarde(u"$expand"_s), u"Factuur,Kostensoort,Product"_s);
    EXPECT_EQ(r.QueryWaarde(u"$top"_s), u"50000"_s);

    // The rows keep the order of the server's answer.
    ASSERT_EQ(rijen.size(), 2u);
    EXPECT_EQ(rijen[0].Id, 7);
    EXPECT_EQ(rijen[0].Status, TInkoopStatus::ikGeboekt);
    EXPECT_EQ(rijen[0].GeboektDoor, u"Ans"_s);
    EXPECT_FALSE(rijen[0].BetaaldOp.isValid());
    ASSERT_EQ(rijen[0].Regels.size(), 2u);
    EXPECT_EQ(rijen[0].Regels[0].Id, 10);
    EXPECT_EQ(rijen[0].Regels[0].KostensoortId, 5);
    EXPECT_EQ(rijen[0].Regels[0].Kostensoort, u"Kantoor"_s);
    EXPECT_EQ(rijen[0].Regels[0].Btw, Geld("8.4"));
    EXPECT_EQ(rijen[0].Regels[1].Id, 11);
    EXPECT_EQ(rijen[0].Regels[1].ProductId, 8);
    EXPECT_EQ(rijen[0].Regels[1].Artikel, u"Zalf"_s);
    EXPECT_EQ(rijen[0].Regels[1].Aantal, 2);
    EXPECT_EQ(rijen[1].Id, 8);
    EXPECT_EQ(rijen[1].Status, TInkoopStatus::ikBetaald);
    EXPECT_EQ(rijen[1].Bron, TInkoopBron::ibVasteLast);
    EXPECT_EQ(rijen[1].BetaaldOp, QDate(2026, 12, 31));
    EXPECT_EQ(rijen[1].Verval, QDate(2026, 4, 4));
    // An invoice without lines stays in the result with an empty list.
    EXPECT_TRUE(rijen[1].Regels.empty());
}

// ---- read-in data ----

TEST_F(InkoopBewerkData, HerkenningWritesTheReport)
{
    // The report shows the stored texts as they are; only the date is formatted, to the minute:
    // 14:07:33 becomes 14:07.
    server.ZetEntiteiten(u"InkoopDocument"_s,
                         {{{u"Id"_s, 9}, {u"HerkendOp"_s, u"2026-03-05T14:07:33"_s}, {u"HerkendDoor"_s, u"AI"_s},
                           {u"HerkenningJson"_s, u"{\"a\":1}"_s}, {u"OcrTekst"_s, u"FACTUUR"_s}}});
    EXPECT_EQ(TInkoopBewerkData::Herkenning(9),
              u"Herkend op: 05-03-2026 14:07\r\nDoor: AI\r\n\r\n=== Gegevens (JSON) ===\r\n{\"a\":1}\r\n\r\n"
              "=== Tekst van de bijlage ===\r\nFACTUUR"_s);
    EXPECT_EQ(LaatsteNaar(u"GET"_s, u"InkoopDocument"_s).QueryWaarde(u"$filter"_s), u"Id eq 9"_s);
    // Now everything but the id is null or absent. The date is replaced by a fixed text and the
    // other parts stay empty, but the headings remain, so the report keeps its layout.
    server.ZetEntiteiten(u"InkoopDocument"_s, {{{u"Id"_s, 9}, {u"HerkendOp"_s, QJsonValue::Null}}});
    EXPECT_EQ(TInkoopBewerkData::Herkenning(9),
              u"Herkend op: (nog niet herkend)\r\nDoor: \r\n\r\n=== Gegevens (JSON) ===\r\n\r\n\r\n"
              "=== Tekst van de bijlage ===\r\n"_s);
}

TEST_F(InkoopBewerkData, NeemOverFillsAPlaceholderConcept)
{
    // The placeholder name is stored here in capitals and with blanks around it; it must still be
    // recognised, so that the name from the attachment may replace it. The number is null and is
    // filled for the same reason.
    server.ZetEntiteiten(u"InkoopFactuur"_s,
                         {Factuur(7, u"ikConcept"_s, {{u"LeverancierNaam"_s, u" NIEUWE FACTUUR "_s}, {u"Factuurnummer"_s, QJsonValue::Null}})});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {});
    server.ZetEntiteiten(u"Leverancier"_s, {});
    // LeverancierId 0 means that no supplier was matched, so the recognised name is taken over as
    // text. The date comes with a time, of which only the day is stored.
    server.Antwoord(u"POST"_s, u"inkoop/LeesDocumentIn"_s,
                    TNepAntwoord::Json(200, R"({"DocumentId":9,"LeverancierId":0,"LeverancierNaam":"Voetzorg BV",
                        "Factuurnummer":"2026-0042","Factuurdatum":"2026-02-27T00:00:00","TotaalExclBtw":10.125,
                        "TotaalBtw":2.125,"TotaalInclBtw":1234.5})"));
    const QString tekst = TInkoopBewerkData::NeemOver(7, 9);
    // MaakConcept is false, as the values go into the existing invoice 7.
    EXPECT_EQ(LaatsteNaar(u"POST"_s, u"inkoop/LeesDocumentIn"_s).Inhoud, QByteArray(R"({"DocumentId":9,"MaakConcept":false})"));
    const TOpgenomenVerzoek put = LaatsteNaar(u"PUT"_s, u"InkoopFactuur(7)"_s);
    const QJsonObject o = put.Json();
    EXPECT_EQ(o.value(u"LeverancierNaam"_s).toString(), u"Voetzorg BV"_s);
    EXPECT_EQ(o.value(u"Factuurnummer"_s).toString(), u"2026-0042"_s);
    EXPECT_EQ(o.value(u"Factuurdatum"_s).toString(), u"2026-02-27"_s);
    // Each total is rounded by itself and none is derived from the others: 10.125 becomes 10.12,
    // 2.125 becomes 2.12, and 1234.5 stays although it is not their sum.
    EXPECT_TRUE(put.Inhoud.contains("\"TotaalExclBtw\":10.12,")) << put.Inhoud.constData();
    EXPECT_TRUE(put.Inhoud.contains("\"TotaalBtw\":2.12,")) << put.Inhoud.constData();
    EXPECT_TRUE(put.Inhoud.contains("\"TotaalInclBtw\":1234.5,")) << put.Inhoud.constData();
    // The summary uses Dutch notation: day first, a decimal comma and two decimals, without a
    // thousands separator.
    EXPECT_EQ(tekst, u"Gegevens overgenomen en opgeslagen:\r\nLeverancier: Voetzorg BV\r\nFactuurnummer: 2026-0042\r\n"
                     "Factuurdatum: 27-02-2026\r\nTotaal incl. btw: 1234,50"_s);
}

// The stored number is not a placeholder and the invoice has a line, so neither number nor totals
// are overwritten. The supplier is replaced, because id 3 is found, and its registered name goes
// before the name that was read.
TEST_F(InkoopBewerkData, NeemOverKeepsNumberAndTotalsOfAnInvoiceWithLines)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s)});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {Regel(3, 7, 1)});
    server.ZetEntiteiten(u"Leverancier"_s, {{{u"Id"_s, 3}, {u"Naam"_s, u"Voetzorg BV"_s}}});
    server.Antwoord(u"POST"_s, u"inkoop/LeesDocumentIn"_s,
                    TNepAntwoord::Json(200, R"({"LeverancierId":3,"LeverancierNaam":"Iets anders","Factuurnummer":"NIEUW",
                        "Factuurdatum":null,"TotaalInclBtw":5})"));
    const QString tekst = TInkoopBewerkData::NeemOver(7, 9);
    const QJsonObject o = LaatsteNaar(u"PUT"_s, u"InkoopFactuur(7)"_s).Json();
    EXPECT_EQ(o.value(u"Leverancier@xdata.ref"_s).toString(), u"Leverancier(3)"_s);
    EXPECT_EQ(o.value(u"LeverancierNaam"_s).toString(), u"Voetzorg BV"_s);
    EXPECT_EQ(o.value(u"Factuurnummer"_s).toString(), u"F-2026-17"_s);
    // A null date in the answer leaves the stored invoice date alone.
    EXPECT_EQ(o.value(u"Factuurdatum"_s).toString(), u"2026-03-05"_s);
    EXPECT_EQ(o.value(u"TotaalInclBtw"_s).toDouble(), 121);
    // The summary reports the 5,00 that was read, while the invoice keeps its 121; the closing
    // sentence explains the difference to the user.
    EXPECT_TRUE(tekst.endsWith(u"Totaal incl. btw: 5,00\r\n\r\nDe factuur heeft al regels; de totalen zijn niet overschreven."_s))
        << tekst.toStdString();
}

TEST_F(InkoopBewerkData, AZeroDateNeverOverwritesADate)
{
    // the server's empty date, as a recognition or a stored due date sends it
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s, {{u"Vervaldatum"_s, u"1899-12-30"_s}})});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {Regel(3, 7, 1)});
    server.ZetEntiteiten(u"Leverancier"_s, {});
    server.Antwoord(u"POST"_s, u"inkoop/LeesDocumentIn"_s,
                    TNepAntwoord::Json(200, R"({"LeverancierId":0,"Factuurdatum":"1899-12-30T00:00:00","TotaalInclBtw":5})"));
    const QString tekst = TInkoopBewerkData::NeemOver(7, 9);
    // The day 0 from the answer counts as no date, so the stored invoice date is sent again.
    EXPECT_EQ(LaatsteNaar(u"PUT"_s, u"InkoopFactuur(7)"_s).Json().value(u"Factuurdatum"_s).toString(), u"2026-03-05"_s);
    // The summary shows the date that the invoice has after the save, not the one from the answer.
    EXPECT_TRUE(tekst.contains(u"Factuurdatum: 05-03-2026"_s)) << tekst.toStdString();

    // read and saved back unchanged: the zero due date is none, the invoice date stays
    TInkoopKop k = TInkoopBewerkData::Kop(7);
    // Kop already turns the stored day 0 into an invalid date, which BewaarKop then writes as
    // null.
    EXPECT_FALSE(k.Vervaldatum.isValid());
    TInkoopBewerkData::BewaarKop(k);
    QJsonObject put = LaatsteNaar(u"PUT"_s, u"InkoopFactuur(7)"_s).Json();
    EXPECT_TRUE(put.value(u"Vervaldatum"_s).isNull()) << put.value(u"Vervaldatum"_s).toString().toStdString();
    EXPECT_EQ(put.value(u"Factuurdatum"_s).toString(), u"2026-03-05"_s);

    // Now the zero date is set in the header itself. It must be treated like a missing date and
    // keep the stored one.
    k.Factuurdatum = kvl::NulDatum();
    TInkoopBewerkData::BewaarKop(k);
    put = LaatsteNaar(u"PUT"_s, u"InkoopFactuur(7)"_s).Json();
    EXPECT_EQ(put.value(u"Factuurdatum"_s).toString(), u"2026-03-05"_s);

    // a concept without a date that the read-in cannot date either: the
    // summary names no day 0
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s, {{u"Factuurdatum"_s, u"1899-12-30"_s}})});
    const QString zonder = TInkoopBewerkData::NeemOver(7, 9);
    EXPECT_FALSE(zonder.contains(u"1899"_s)) << zonder.toStdString();
    // The label is followed directly by the line end, so the date is left empty and the line
    // itself stays.
    EXPECT_TRUE(zonder.contains(u"Factuurdatum: \r\n"_s)) << zonder.toStdString();
}

// The invoice is a concept without lines, so the failure can come only from the read-in. Its 404
// is replaced by a message of the data layer; the server's own "Geen document" is not shown.
TEST_F(InkoopBewerkData, NeemOverWithoutAResultRaisesAndWritesNothing)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s)});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {});
    server.Antwoord(u"POST"_s, u"inkoop/LeesDocumentIn"_s, TNepAntwoord::Fout(404, u"NotFound"_s, u"Geen document"_s));
    EXPECT_EQ(FoutVan([] { TInkoopBewerkData::NeemOver(7, 9); }), u"De server gaf geen gegevens van de bijlage terug."_s);
    // The read-in comes before the save, so a failure leaves the invoice as it was.
    EXPECT_TRUE(Naar(u"PUT"_s, u"InkoopFactuur(7)"_s).empty());
}

TEST_F(InkoopBewerkData, ServerRefusalCarriesTheServersMessage)
{
    // Here the failing step is the recompute, the last request of VerwijderRegel. The DELETE of
    // the line has been sent by then, and the caller still gets an exception with the server's
    // text.
    server.Antwoord(u"POST"_s, u"inkoop/Herbereken"_s,
                    TNepAntwoord::Fout(500, u"Fout"_s, u"Herberekenen mislukt op de server"_s));
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(7, u"ikConcept"_s)});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {Regel(3, 7, 1)});
    const QString fout = FoutVan([] { TInkoopBewerkData::VerwijderRegel(7, 3); });
    // Searches for the server's text within the message, so words around it are allowed.
    EXPECT_TRUE(fout.contains(u"Herberekenen mislukt op de server"_s)) << fout.toStdString();
}

} // namespace
