// The entity model without a server: computed members, the lookup tables,
// the enumerations and the JSON form of entities.

#include "test_entiteiten_hulp.h"
#include "uFout.h"
#include "uXDataClient.h"

#include <QJsonArray>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace proef;

// ---- computed members ----

TEST(EntiteitModel, VolledigeNaamZonderEnMetTussenvoegsel)
{
    // Tussenvoegsel is an optional, and this test takes it through its three states: unset in a
    // new TKlant, set to an empty string, and set to text. The first two must give the same name,
    // so the code behind VolledigeNaam has to look at the content and not only at whether a value
    // is present.
    TKlant k;
    k.Voornaam = QStringLiteral("Jan");
    k.Achternaam = QStringLiteral("Berg");
    EXPECT_EQ(k.VolledigeNaam(), QStringLiteral("Jan Berg"));
    k.Tussenvoegsel = QString();
    EXPECT_EQ(k.VolledigeNaam(), QStringLiteral("Jan Berg")) << "empty prefix: two parts";
    k.Tussenvoegsel = QStringLiteral("van der");
    EXPECT_EQ(k.VolledigeNaam(), QStringLiteral("Jan van der Berg"));
    // The reset is needed as well as the clear, because otherwise "van der" from the step before
    // would still be in the name. With both gone, the separating space remains in front: "" + " "
    // + "Berg".
    k.Voornaam.clear();
    k.Tussenvoegsel.reset();
    EXPECT_EQ(k.VolledigeNaam(), QStringLiteral(" Berg")) << "no trimming";
}

TEST(EntiteitModel, RegelTotaalZonderKorting)
{
    TFactuurRegel r;
    // The discount of 5 is set on purpose and must not lower the result: 3 x 19.95 = 59.85, where
    // subtracting it would give 54.85. It stays set for the rest of the test.
    r.Aantal = 3;
    r.Stuksprijs = *Currency::VanTekst(u"19.95");
    r.KortingBedrag = Currency::VanHeel(5);
    EXPECT_EQ(r.Totaal().NaarTekst(), QStringLiteral("59.85"));
    r.Aantal = 2;
    r.Stuksprijs = *Currency::VanTekst(u"12.50");
    // 2 x 12.50 is 25.0000 in units of 1/10000, and NaarTekst leaves out the zero decimals, so the
    // text is "25" and not "25.00".
    EXPECT_EQ(r.Totaal().NaarTekst(), QStringLiteral("25"));
    // Ties go to the even unit: 0.5 x 0.0001 -> 0, 1.5 x 0.0001 -> 0.0002.
    r.Stuksprijs = Currency::VanEenheden(1);
    r.Aantal = 0.5;
    EXPECT_EQ(r.Totaal().Eenheden(), 0);
    r.Aantal = 1.5;
    EXPECT_EQ(r.Totaal().Eenheden(), 2);
    // 2.5 units become 2, where rounding half up would give 3. The three cases are needed
    // together: 0.5 -> 0 would also pass with plain truncation, and 1.5 -> 2 would also pass with
    // half up.
    r.Aantal = 2.5;
    EXPECT_EQ(r.Totaal().Eenheden(), 2);
}

TEST(EntiteitModel, TotaalEnVolledigeNaamWordenNietVerstuurd)
{
    TFactuurRegel r;
    // Aantal and Stuksprijs are filled so that the total is 6. The missing key then can't be
    // explained by a total of zero being skipped.
    r.Aantal = 2;
    r.Stuksprijs = Currency::VanHeel(3);
    const QJsonObject o = AlsObject(kvl::NaarJson(r));
    EXPECT_FALSE(o.contains(u"Totaal"));
    TKlant k;
    EXPECT_FALSE(AlsObject(kvl::NaarJson(k)).contains(u"VolledigeNaam"));
}

TEST(EntiteitModel, NieuweEigenaarsHebbenLegeRegels)
{
    TFactuur f;
    EXPECT_EQ(f.Id, 0);
    // The list of a newly made owner counts as loaded, so Regels() returns it without trying to
    // fetch anything. A list that was read as a proxy address behaves differently and throws, see
    // RegelsNietGeladenWordenNietVerstuurd.
    EXPECT_TRUE(f.Regels.IsGeladen());
    EXPECT_TRUE(f.Regels().empty());
    TJournaalpost j;
    TInkoopFactuur i;
    TPakbon p;
    EXPECT_TRUE(j.Regels().empty());
    EXPECT_TRUE(i.Regels().empty());
    EXPECT_TRUE(p.Regels().empty());
}

// ---- lookup tables ----

TEST(EntiteitModel, BlokkadeTabellen)
{
    // The sizes are asserted before indexing, since a shorter table would be read past its end.
    // Codes and names share one index: position 2 is both the code INTERN and the label "Overig
    // (wel werkuren)", so the tables must be reordered together.
    ASSERT_EQ(BlokkadeCodes.size(), 7u);
    EXPECT_EQ(QString::fromUtf16(BlokkadeCodes[2]), QStringLiteral("INTERN"));
    EXPECT_EQ(QString::fromUtf16(BlokkadeSoortNamen[2]), QStringLiteral("Overig (wel werkuren)"));
    EXPECT_EQ(QString::fromUtf16(BlokkadeSoortNamen[5]), QStringLiteral("Vrij/Vakantie"));
    EXPECT_EQ(QString::fromUtf16(BlokkadeSoortNamen[6]), QStringLiteral("Overig"));
    ASSERT_EQ(ArtikelSoortNamen.size(), 3u);
    EXPECT_EQ(QString::fromUtf16(ArtikelSoortNamen[2]), QStringLiteral("Verkoop en verbruik"));
}

// One row of the parameterised test below: a code as it may come in, and the index
// BlokkadeSoortIndex must give for it.
struct TBlokkadeGeval {
    const char16_t* Code;
    int Index;
};

// The fixture has no state of its own; it is there to give TEST_P its parameter type.
class BlokkadeSoortIndexTest : public ::testing::TestWithParam<TBlokkadeGeval> {};

TEST_P(BlokkadeSoortIndexTest, Index)
{
    EXPECT_EQ(BlokkadeSoortIndex(QString::fromUtf16(GetParam().Code)), GetParam().Index);
}

// Case is ignored, so "ziek" and "ZIEK" both give 4, but spaces are not trimmed: "ZIEK " is not
// found. Codes that are not found, the empty one included, fall back to 6, the last entry,
// "Overig".
INSTANTIATE_TEST_SUITE_P(Gevallen, BlokkadeSoortIndexTest,
                         ::testing::Values(TBlokkadeGeval{u"ziek", 4}, TBlokkadeGeval{u"ZIEK", 4},
                                           TBlokkadeGeval{u"ZIEK ", 6}, TBlokkadeGeval{u"", 6},
                                           TBlokkadeGeval{u"admin", 0}, TBlokkadeGeval{u"Intern", 2},
                                           TBlokkadeGeval{u"vrij", 5}, TBlokkadeGeval{u"iets", 6}));

TEST(EntiteitModel, VoetZijdeEnPositie)
{
    EXPECT_TRUE(IsVoetZijdeLinks(TVoetZijde::vzLinks));
    EXPECT_FALSE(IsVoetZijdeLinks(TVoetZijde::vzRechts));
    // The border between the two zones is 0.46 and belongs to the sole: 0.4599 is still
    // "bovenkant", 0.46 itself is already "zool". The ends 0.0 and 1.0 are covered too.
    EXPECT_EQ(VoetPositieTekst(TVoetZijde::vzRechts, 0.4599), QStringLiteral("Rechts (bovenkant)"));
    EXPECT_EQ(VoetPositieTekst(TVoetZijde::vzLinks, 0.46), QStringLiteral("Links (zool)"));
    EXPECT_EQ(VoetPositieTekst(TVoetZijde::vzLinks, 0.0), QStringLiteral("Links (bovenkant)"));
    EXPECT_EQ(VoetPositieTekst(TVoetZijde::vzRechts, 1.0), QStringLiteral("Rechts (zool)"));
}

// A side the client does not know is neither foot: it reads as it came.
TEST(EntiteitModel, OnbekendeVoetZijdeIsGeenRechts)
{
    // Gestuurd is the raw JSON value. The rows hold an unknown name, a number past the last
    // ordinal (the known ones are 0 and 1), and a known name as a control.
    const struct {
        QJsonValue Gestuurd;
        double Hoogte;
        const char* Tekst;
    } gevallen[] = {
        {QStringLiteral("vzMidden"), 0.7, "vzMidden (zool)"},
        {2, 0.1, "onbekend (bovenkant)"},
        {QStringLiteral("vzRechts"), 0.1, "Rechts (bovenkant)"},
    };
    for (const auto& g : gevallen) {
        // TEnumWaarde keeps what was sent next to the enum value, which is how "vzMidden" can come
        // back in the text. The number 2 brings no name with it, so it reads "onbekend".
        kvl::TEnumWaarde<TVoetZijde> zijde;
        zijde.Lees(g.Gestuurd);
        EXPECT_EQ(VoetPositieTekst(zijde, g.Hoogte).toStdString(), g.Tekst);
    }
    // A bare enum value has no sent text to fall back on, so an ordinal outside the list gives
    // "onbekend". The zone is still worked out from the height.
    EXPECT_EQ(VoetPositieTekst(TVoetZijde(5), 0.7), QStringLiteral("onbekend (zool)"));
}

// ---- enumerations ----

template <class E>
void ControleerEnum(const std::vector<QString>& namen)
{
    // The sizes must match before the loop indexes namen. A failing ASSERT leaves only this
    // function, so the caller goes on with its next enumeration. The list may not be empty,
    // because front() is called on it.
    ASSERT_EQ(kvl::EnumAantal<E>(), int(namen.size()));
    const QString prefix = namen.front().left(2);
    // The index serves as position in namen and as ordinal at once. This proves that the values
    // run from 0 without gaps, in the order of the list.
    for (int i = 0; i < int(namen.size()); ++i) {
        const E e = E(i);
        EXPECT_EQ(kvl::EnumNaam(e), namen[size_t(i)]);
        EXPECT_EQ(kvl::EnumUitNaam<E>(namen[size_t(i)]), e);
        EXPECT_EQ(kvl::EnumUitNaam<E>(namen[size_t(i)].toUpper()), e) << "names compare without case";
        EXPECT_TRUE(kvl::EnumNaam(e).startsWith(prefix));
        // The display text is the name without its two-letter prefix: "fsBetaald" gives "Betaald".
        EXPECT_EQ(kvl::EnumTekst(e), namen[size_t(i)].mid(2));
        // The wire form is the name; read back it is the same value.
        EXPECT_EQ(kvl::NaarJson(e), '"' + namen[size_t(i)].toUtf8() + '"');
        E terug = E(0);
        kvl::LeesJson(QJsonValue(namen[size_t(i)]), terug);
        EXPECT_EQ(terug, e);
    }
    EXPECT_FALSE(kvl::EnumUitNaam<E>(u"onbekend").has_value());
    // Starting from the last valid value shows that LeesJson really overwrites the target with -1,
    // and does not leave the old value standing when the name is unknown.
    E onbekend = E(int(namen.size()) - 1);
    kvl::LeesJson(QJsonValue(QStringLiteral("onbekend")), onbekend);
    EXPECT_EQ(int(onbekend), -1) << "an unknown name reads as no value of the list";
}

// Variadic so that the commas between the names pass through, and one call builds the whole
// vector.
#define KVL_N(...) std::vector<QString>{__VA_ARGS__}
#define Q QStringLiteral

TEST(Enumeraties, AlleAchttienInVolgorde)
{
    // The names are compared by position, so adding, removing or moving an enum value makes its
    // line here fail until the list is changed to match.
    ControleerEnum<TAfspraakStatus>(KVL_N(Q("asGepland"), Q("asBevestigd"), Q("asVoltooid"), Q("asNoShow"), Q("asGeannuleerd")));
    ControleerEnum<TFactuurStatus>(KVL_N(Q("fsOpen"), Q("fsBetaald"), Q("fsVervallen"), Q("fsCredit")));
    ControleerEnum<TBetaalwijze>(KVL_N(Q("bwContant"), Q("bwPin"), Q("bwOverschrijving"), Q("bwTikkie"), Q("bwCadeaubon"),
                                       Q("bwAanbetaling"), Q("bwOnline"), Q("bwStrippenkaart")));
    ControleerEnum<TMutatieSoort>(KVL_N(Q("msInkoop"), Q("msVerkoop"), Q("msCorrectie"), Q("msEigenGebruik"), Q("msOverboeking")));
    ControleerEnum<TAftrekType>(KVL_N(Q("atBelast100"), Q("atVrijgesteld100"), Q("atGemengd")));
    ControleerEnum<TGeslacht>(KVL_N(Q("geOnbekend"), Q("geMan"), Q("geVrouw")));
    ControleerEnum<TInkoopStatus>(KVL_N(Q("ikConcept"), Q("ikGeboekt"), Q("ikBetaald")));
    ControleerEnum<TInkoopBron>(KVL_N(Q("ibHandmatig"), Q("ibPdf"), Q("ibFoto"), Q("ibBon"), Q("ibEmail"), Q("ibVasteLast")));
    ControleerEnum<TDocumentSoort>(KVL_N(Q("dkPdf"), Q("dkFoto"), Q("dkBon"), Q("dkEmail"), Q("dkContract"), Q("dkOverig"), Q("dkPakbon")));
    ControleerEnum<TInkoopBetaalwijze>(KVL_N(Q("biOnbekend"), Q("biOverschrijving"), Q("biIncasso"), Q("biPin"), Q("biContant"),
                                             Q("biCreditcard")));
    ControleerEnum<TFrequentie>(KVL_N(Q("fqWeek"), Q("fqMaand"), Q("fqTweeMaanden"), Q("fqKwartaal"), Q("fqHalfjaar"), Q("fqJaar")));
    ControleerEnum<TLogoPositie>(KVL_N(Q("lpLinks"), Q("lpRechts"), Q("lpMidden")));
    ControleerEnum<TPdfLettertype>(KVL_N(Q("plHelvetica"), Q("plTimes"), Q("plCourier")));
    ControleerEnum<TVoetZijde>(KVL_N(Q("vzLinks"), Q("vzRechts")));
    ControleerEnum<TLocatieSoort>(KVL_N(Q("loSalon"), Q("loAmbulant")));
    ControleerEnum<TRekeningSoort>(KVL_N(Q("rsActiva"), Q("rsPassiva"), Q("rsOmzet"), Q("rsKosten")));
    ControleerEnum<TBtwToewijzing>(KVL_N(Q("btBelast"), Q("btVrijgesteld"), Q("btAlgemeen"), Q("btGeen")));
    ControleerEnum<TJournaalBron>(KVL_N(Q("jbMemoriaal"), Q("jbVerkoopfactuur"), Q("jbBetaling"), Q("jbInkoopfactuur"),
                                        Q("jbInkoopbetaling"), Q("jbInkoopboeking"), Q("jbProRata"), Q("jbBeginbalans"),
                                        Q("jbBankmutatie")));
}

TEST(Enumeraties, Ordinalen)
{
    // These ordinals are written as plain numbers, apart from the name lists above, and each is
    // the last of its enumeration. A value inserted earlier would shift them.
    EXPECT_EQ(int(TAfspraakStatus::asGeannuleerd), 4);
    EXPECT_EQ(int(TJournaalBron::jbBankmutatie), 8);
    EXPECT_EQ(int(TBetaalwijze::bwStrippenkaart), 7);
    EXPECT_EQ(kvl::EnumTekst(TFactuurStatus::fsBetaald), QStringLiteral("Betaald"));
    // EnumWaarden returns the values in ordinal order, which the vector comparison checks along
    // with the content.
    EXPECT_EQ(kvl::EnumWaarden<TLocatieSoort>(),
              (std::vector<TLocatieSoort>{TLocatieSoort::loSalon, TLocatieSoort::loAmbulant}));
}

// ---- the JSON form ----

TEST(EntiteitJson, OptioneelLeegIsNullEnLegeTekstIsLeeg)
{
    TKlant k;
    QJsonObject o = AlsObject(kvl::NaarJson(k));
    EXPECT_TRUE(o.value(u"Tussenvoegsel").isNull());
    EXPECT_TRUE(o.value(u"Geboortedatum").isNull());
    EXPECT_TRUE(o.value(u"KlantGroep").isNull()) << "an empty reference is null";
    // An empty reference is written under its plain name as null; the "@xdata.ref" key appears
    // only when there is something to point to.
    EXPECT_FALSE(o.contains(u"KlantGroep@xdata.ref"));
    // QString() is a null string in Qt, yet inside the optional it counts as a value and must be
    // written as "" and not as null.
    k.Tussenvoegsel = QString();
    o = AlsObject(kvl::NaarJson(k));
    ASSERT_TRUE(o.value(u"Tussenvoegsel").isString());
    EXPECT_EQ(o.value(u"Tussenvoegsel").toString(), QString());

    TKlant terug;
    kvl::LeesJson(o, terug);
    ASSERT_TRUE(terug.Tussenvoegsel.has_value());
    EXPECT_TRUE(terug.Tussenvoegsel->isEmpty());
    // terug holds an empty string at this point, so the null has to reset the optional actively.
    // On a fresh TKlant this check would pass even if null were ignored.
    kvl::LeesJson(AlsObject(R"({"Tussenvoegsel":null})"), terug);
    EXPECT_FALSE(terug.Tussenvoegsel.has_value());
}

TEST(EntiteitJson, LedenInDeclaratieVolgorde)
{
    TVerzekeraar v;
    // The raw bytes are compared because QJsonObject sorts its keys, which would hide the order in
    // which the members are written.
    EXPECT_EQ(kvl::NaarJson(v), QByteArray(R"({"Id":0,"Naam":"","UzoviCode":"","Telefoon":null,"Website":null,)"
                                           R"("Opmerking":null,"Actief":false})"));
}

TEST(EntiteitJson, DatumTijdEnGeld)
{
    TBetaling b;
    b.Datum = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 12));
    // INT64_MAX units are 922337203685477.5807, which has 19 digits. A double can't hold that
    // many, so the amount must be formatted from the integer. For the same reason the check looks
    // at the raw text and does not parse it.
    b.Bedrag = Currency::VanEenheden(INT64_MAX);
    b.Wijze = TBetaalwijze::bwPin;
    const QByteArray json = kvl::NaarJson(b);
    EXPECT_THAT(json.toStdString(), ::testing::HasSubstr(R"("Datum":"2026-05-06T07:08:09.012")"));
    EXPECT_THAT(json.toStdString(), ::testing::HasSubstr(R"("Bedrag":922337203685477.5807)")) << "no double on the way";
    EXPECT_THAT(json.toStdString(), ::testing::HasSubstr(R"("Wijze":"bwPin")"));

    TBetaling t;
    // 19.99996 x 10000 = 199999.6, which rounds to 200000 units, exactly 20. The time has no
    // milliseconds here, and that form must be read too.
    kvl::LeesJson(AlsObject(R"({"Datum":"2026-05-06T07:08:09","Bedrag":19.99996,"Wijze":"bwTikkie"})"), t);
    EXPECT_EQ(t.Datum, QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(t.Bedrag.Eenheden(), 200000) << "nearest 1/10000";
    EXPECT_EQ(t.Wijze, TBetaalwijze::bwTikkie);
    // ".5" is a fraction of a second, so 500 ms and not 5. The "Z" marks UTC, and the reader
    // converts to local time; the expected value is converted in the same way, so the test holds
    // in whatever time zone it runs.
    kvl::LeesJson(AlsObject(R"({"Datum":"2026-05-06T07:08:09.5Z"})"), t);
    EXPECT_EQ(t.Datum, QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 500), Qt::UTC).toLocalTime());
    EXPECT_EQ(t.Datum.timeSpec(), Qt::LocalTime);

    TAnamnese a;
    a.Datum = QDate(2026, 1, 2);
    EXPECT_THAT(kvl::NaarJson(a).toStdString(), ::testing::HasSubstr(R"("Datum":"2026-01-02")"));
    // A date member accepts a full date-time and keeps only the date part.
    kvl::LeesJson(AlsObject(R"({"Datum":"2026-01-03T00:00:00"})"), a);
    EXPECT_EQ(a.Datum, QDate(2026, 1, 3));
}

TEST(EntiteitJson, VerwijzingAlsObjectOfAdresEnGeschrevenAlsPointer)
{
    TAnamnese a;
    // The included object makes the reference loaded, and its Id comes from that object. "$id" and
    // "@xdata.type" are annotations and don't disturb the reading of the members.
    kvl::LeesJson(AlsObject(R"({"Id":1,"Klant":{"Id":5,"Achternaam":"Berg","$id":2,"@xdata.type":"XData.Default.Klant"}})"),
                  a);
    ASSERT_TRUE(a.Klant.Heeft());
    EXPECT_TRUE(a.Klant.IsGeladen());
    EXPECT_EQ(a.Klant.Id(), 5);
    EXPECT_EQ(a.Klant().Achternaam, QStringLiteral("Berg"));

    TAnamnese b;
    // The delimiter j is needed because the JSON itself contains )" after Klant(7, which would end
    // a plain raw string. The Id 7 is taken from the address, so it is known without loading the
    // client.
    kvl::LeesJson(AlsObject(R"j({"Id":2,"Klant@xdata.ref":"Klant(7)"})j"), b);
    EXPECT_TRUE(b.Klant.Heeft());
    EXPECT_FALSE(b.Klant.IsGeladen());
    EXPECT_EQ(b.Klant.Id(), 7);
    EXPECT_EQ(b.Klant.Adres(), QStringLiteral("Klant(7)"));
    // Read without the entity client: nothing to fetch it with.
    EXPECT_THROW(b.Klant.Waarde(), EKvlFout);

    // Loaded or not, both are written as a pointer: a gives Klant(5), built from the object it
    // holds, and b gives Klant(7).
    for (const TAnamnese* x : {&a, &b}) {
        const QJsonObject o = AlsObject(kvl::NaarJson(*x));
        EXPECT_FALSE(o.contains(u"Klant")) << "never a nested object";
        EXPECT_EQ(o.value(u"Klant@xdata.ref").toString(), QStringLiteral("Klant(%1)").arg(x->Klant.Id()));
    }

    TAnamnese leeg;
    EXPECT_FALSE(leeg.Klant.Heeft());
    // An empty reference throws on Waarde() as well, so callers have to ask Heeft() first.
    EXPECT_THROW(leeg.Klant.Waarde(), EKvlFout);
    leeg.Klant = kvl::TVerwijzing<TKlant>::NaarId(9);
    EXPECT_EQ(AlsObject(kvl::NaarJson(leeg)).value(u"Klant@xdata.ref").toString(), QStringLiteral("Klant(9)"));
    TKlant k;
    k.Id = 11;
    // Zet takes the Id from the object, so 11 replaces the 9 set by NaarId. The null read
    // afterwards must empty the reference again.
    leeg.Klant.Zet(k);
    EXPECT_EQ(AlsObject(kvl::NaarJson(leeg)).value(u"Klant@xdata.ref").toString(), QStringLiteral("Klant(11)"));
    kvl::LeesJson(AlsObject(R"({"Klant":null})"), leeg);
    EXPECT_FALSE(leeg.Klant.Heeft());
}

TEST(EntiteitJson, RefVerwijstNaarEerderObjectInHetAntwoord)
{
    // Two treatments of one answer share a client; the second stands for it
    // with {"$ref": n}.
    const QJsonObject antwoord = AlsObject(
        R"({"value":[{"$id":1,"Id":1,"Klant":{"$id":2,"Id":5,"Achternaam":"Berg"}},)"
        R"({"$id":3,"Id":2,"Klant":{"$ref":2}}]})");
    std::vector<TBehandeling> lijst;
    {
        // The range object has to exist while LeesJson runs: it is given the whole answer, so that
        // a "$ref" in one list item can find the "$id" in another. The braces end it before the
        // checks, which shows that the entities read don't depend on it afterwards.
        kvl::detail::TAntwoordBereik bereik(nullptr, antwoord);
        kvl::LeesJson(antwoord.value(u"value"), lijst);
    }
    ASSERT_EQ(lijst.size(), 2u);
    ASSERT_TRUE(lijst[1].Klant.IsGeladen());
    EXPECT_EQ(lijst[1].Klant().Achternaam, QStringLiteral("Berg"));
    EXPECT_EQ(lijst[1].Klant.Id(), 5);
}

TEST(EntiteitJson, LedenVanElkObjectApartGevonden)
{
    // Objects of one list with different members, names that begin like
    // others ("Prijs", "PrijsAmbulant"), unknown members and annotations.
    const QJsonObject antwoord = AlsObject(
        R"j({"value":[{"Id":1,"Naam":"Basis","Prijs":45.5,"PrijsAmbulant":52.25,"Onbekend":1,"@xdata.type":"x"},)j"
        R"j({"PrijsAmbulant":60,"Id":2,"Actief":true,"OmzetRekening@xdata.ref":"Grootboekrekening(8000)"},)j"
        R"j({"Id":3,"OmzetRekening":{"Id":8010,"Omschrijving":"Omzet"},)j"
        R"j("OmzetRekening@xdata.ref":"Grootboekrekening(9)"}]})j");
    std::vector<TBehandelingType> lijst;
    {
        // The second object is the trap here: it starts with PrijsAmbulant and has no Prijs. If
        // names were matched by their beginning, or by the position found in the first object, the
        // 60 would end up in Prijs.
        kvl::detail::TAntwoordBereik bereik(nullptr, antwoord);
        kvl::LeesJson(antwoord.value(u"value"), lijst);
    }
    ASSERT_EQ(lijst.size(), 3u);
    EXPECT_EQ(lijst[0].Naam, QStringLiteral("Basis"));
    EXPECT_EQ(lijst[0].Prijs, Currency::VanTekst(QStringLiteral("45.5")).value());
    EXPECT_EQ(lijst[0].PrijsAmbulant, Currency::VanTekst(QStringLiteral("52.25")).value());
    EXPECT_FALSE(lijst[0].OmzetRekening.Heeft());
    // A member missing from the answer keeps its default and takes nothing from the object before
    // it, whose Prijs was 45.5.
    EXPECT_EQ(lijst[1].Prijs, Currency());
    EXPECT_EQ(lijst[1].PrijsAmbulant, Currency::VanTekst(QStringLiteral("60")).value());
    EXPECT_TRUE(lijst[1].Actief);
    EXPECT_EQ(lijst[1].OmzetRekening.Id(), 8000);
    EXPECT_FALSE(lijst[1].OmzetRekening.IsGeladen());
    // Both forms present: the included object counts.
    ASSERT_TRUE(lijst[2].OmzetRekening.IsGeladen());
    // 8010 comes from the included object; the pointer beside it says 9 and is ignored.
    EXPECT_EQ(lijst[2].OmzetRekening.Id(), 8010);
    EXPECT_EQ(lijst[2].OmzetRekening().Omschrijving, std::optional<QString>(QStringLiteral("Omzet")));
}

TEST(EntiteitJson, RefNaarObjectDatZelfEenRefHeeftEindigt)
{
    // A malformed answer whose "$id" object also carries "$ref": read once,
    // its own "$ref" not followed again.
    const QJsonObject antwoord =
        AlsObject(R"({"value":[{"$id":1,"$ref":1,"Id":4,"Achternaam":"Berg"},{"$ref":1}]})");
    std::vector<TKlant> lijst;
    {
        // The first object refers to itself and the second refers to the first. Following "$ref"
        // again inside the object found would never end; stopping after one step gives the second
        // item Id 4 and "Berg".
        kvl::detail::TAntwoordBereik bereik(nullptr, antwoord);
        kvl::LeesJson(antwoord.value(u"value"), lijst);
    }
    ASSERT_EQ(lijst.size(), 2u);
    EXPECT_EQ(lijst[1].Id, 4);
    EXPECT_EQ(lijst[1].Achternaam, QStringLiteral("Berg"));
}

TEST(EntiteitJson, TerugverwijzingNaarDeEigenaarAlsRef)
{
    const QJsonObject o = AlsObject(R"({"$id":1,"Id":5,"Nummer":"F1","Regels":[)"
                                    R"({"$id":2,"Id":51,"Factuur":{"$ref":1},"Omschrijving":"a"},)"
                                    R"({"$id":3,"Id":52,"Factuur":{"$ref":1},"Omschrijving":"b"}]})");
    TFactuur f;
    // The "$ref" in each line names the invoice that is still being read. The line gets only its
    // Id, 5, and stays unloaded, because loading it would put a copy of the invoice, with its
    // lines, inside each of its own lines.
    kvl::LeesJson(o, f);
    ASSERT_TRUE(f.Regels.IsGeladen());
    ASSERT_EQ(f.Regels().size(), 2u);
    EXPECT_EQ(f.Regels()[1].Omschrijving, QStringLiteral("b"));
    EXPECT_EQ(f.Regels()[0].Factuur.Id(), 5);
    EXPECT_FALSE(f.Regels()[0].Factuur.IsGeladen());
}

TEST(EntiteitJson, BlobAlsBase64OfProxy)
{
    TMailFooter m;
    kvl::LeesJson(AlsObject(R"({"Id":3,"Logo":"AAH/YWI=","Html":null})"), m);
    EXPECT_TRUE(m.Logo.IsGeladen());
    // The length 5 is given because the data starts with a zero byte, where a plain C string would
    // end. The literal is split after \xff because the hex escape would otherwise take the letters
    // a and b as further digits.
    EXPECT_EQ(m.Logo(), QByteArray("\x00\x01\xff" "ab", 5));
    // A null blob is known to be empty: it counts as loaded and is written back as null. That
    // differs from a blob missing from the answer, which stays unloaded, as p.Html shows below.
    EXPECT_TRUE(m.Html.IsGeladen());
    EXPECT_TRUE(m.Html().isEmpty());
    QJsonObject o = AlsObject(kvl::NaarJson(m));
    EXPECT_EQ(o.value(u"Logo").toString(), QStringLiteral("AAH/YWI="));
    EXPECT_TRUE(o.value(u"Html").isNull());

    TMailFooter p;
    kvl::LeesJson(AlsObject(R"({"Id":3,"Logo@xdata.proxy":"MailFooter(3)/Logo"})"), p);
    EXPECT_FALSE(p.Logo.IsGeladen());
    EXPECT_EQ(p.Logo.Adres(), QStringLiteral("MailFooter(3)/Logo"));
    EXPECT_FALSE(p.Html.IsGeladen()) << "not in the answer at all: not loaded either";
    // Blobs that were not loaded are left out altogether. Writing null for them would state that
    // they are empty, which the client doesn't know.
    o = AlsObject(kvl::NaarJson(p));
    EXPECT_FALSE(o.contains(u"Logo"));
    EXPECT_FALSE(o.contains(u"Logo@xdata.proxy"));
    EXPECT_FALSE(o.contains(u"Html"));
    // Zet turns the unloaded blob into a loaded one, so from here on its content is written.
    p.Logo.Zet("nieuw");
    EXPECT_EQ(AlsObject(kvl::NaarJson(p)).value(u"Logo").toString(), QString::fromLatin1(QByteArray("nieuw").toBase64()));
}

TEST(EntiteitJson, RegelsVanNieuweEnBestaandeEigenaar)
{
    TFactuur f;
    TFactuurRegel r;
    r.Omschrijving = QStringLiteral("consult");
    // Regels() gives access to the list itself, so push_back changes the invoice. The line is
    // copied in, and later changes to r would not reach it.
    f.Regels().push_back(r);
    // A new owner: the back reference is left out.
    QJsonObject regel = AlsObject(kvl::NaarJson(f)).value(u"Regels").toArray().at(0).toObject();
    EXPECT_EQ(regel.value(u"Omschrijving").toString(), QStringLiteral("consult"));
    EXPECT_FALSE(regel.contains(u"Factuur"));
    EXPECT_FALSE(regel.contains(u"Factuur@xdata.ref"));
    // A stored owner: each line points back to it.
    f.Id = 12;
    regel = AlsObject(kvl::NaarJson(f)).value(u"Regels").toArray().at(0).toObject();
    EXPECT_EQ(regel.value(u"Factuur@xdata.ref").toString(), QStringLiteral("Factuur(12)"));
    EXPECT_FALSE(regel.contains(u"Factuur"));
    // The lines themselves are untouched.
    EXPECT_FALSE(f.Regels()[0].Factuur.Heeft());

    // The other owners name their back references likewise.
    TJournaalpost j;
    j.Id = 3;
    j.Regels().emplace_back();
    EXPECT_EQ(AlsObject(kvl::NaarJson(j)).value(u"Regels").toArray().at(0).toObject().value(u"Journaalpost@xdata.ref"),
              QStringLiteral("Journaalpost(3)"));
    TPakbon p;
    p.Id = 4;
    p.Regels().emplace_back();
    EXPECT_EQ(AlsObject(kvl::NaarJson(p)).value(u"Regels").toArray().at(0).toObject().value(u"Pakbon@xdata.ref"),
              QStringLiteral("Pakbon(4)"));
    TInkoopFactuur i;
    i.Id = 6;
    i.Regels().emplace_back();
    EXPECT_EQ(AlsObject(kvl::NaarJson(i)).value(u"Regels").toArray().at(0).toObject().value(u"Factuur@xdata.ref"),
              QStringLiteral("InkoopFactuur(6)"));
}

TEST(EntiteitJson, RegelsNietGeladenWordenNietVerstuurd)
{
    TFactuur f;
    kvl::LeesJson(AlsObject(R"({"Id":5,"Regels@xdata.proxy":"Factuur(5)/Regels"})"), f);
    EXPECT_FALSE(f.Regels.IsGeladen());
    EXPECT_EQ(f.Regels.Adres(), QStringLiteral("Factuur(5)/Regels"));
    // Neither the list nor its proxy address is written. A list that is loaded but empty does get
    // its key, so the JSON keeps "unknown" and "no lines" apart.
    const QJsonObject o = AlsObject(kvl::NaarJson(f));
    EXPECT_FALSE(o.contains(u"Regels"));
    EXPECT_FALSE(o.contains(u"Regels@xdata.proxy"));
    // Asking for the lines throws and does not return an empty list, so unloaded lines can't be
    // mistaken for an invoice without lines.
    EXPECT_THROW(f.Regels(), EKvlFout) << "no entity client to load with";
}

TEST(EntiteitJson, InstellingHeeftTekstSleutel)
{
    TInstelling i;
    i.Sleutel = QStringLiteral("praktijk.naam");
    // The key of this entity is the text in Sleutel, where TKlant and TFactuur have a numeric Id.
    // The exact JSON below shows that no "Id" is written for it.
    EXPECT_EQ(std::get<QString>(kvl::SleutelVan(i)), QStringLiteral("praktijk.naam"));
    EXPECT_EQ(kvl::NaarJson(i), QByteArray(R"({"Sleutel":"praktijk.naam","Waarde":null})"));
}

// ---- every entity ----

template <class E>
void JsonHeenEnWeer()
{
    // The same checks run for every type in TAlleEntiteiten, so the trace puts the name of the
    // entity set in a failure message.
    SCOPED_TRACE(QString::fromUtf16(E::EntiteitSet).toStdString());
    E e;
    // The values differ from the defaults, except for owned lists, which are emptied. A member
    // that is written but not read back would therefore return to its default and make the second
    // JSON differ from the first.
    VulAlles(e);
    const QByteArray json = kvl::NaarJson(e);
    E terug;
    kvl::LeesJson(AlsObject(json), terug);
    EXPECT_EQ(kvl::NaarJson(terug), json);
    // Every member is on the wire under its own name (references as pointers).
    const QJsonObject o = AlsObject(json);
    // Pas hands over the field descriptions as one parameter pack, and the fold calls toets for
    // each. This finds members that are missing from the JSON; the size check after it finds keys
    // too many.
    kvl::Pas(
        [&](const auto&... veld) {
            auto toets = [&](const char16_t* naam) {
                EXPECT_TRUE(o.contains(QStringView(naam)) ||
                            o.contains(QString::fromUtf16(naam) + QStringLiteral("@xdata.ref")))
                    << QString::fromUtf16(naam).toStdString();
            };
            (toets(veld.Naam), ...);
        },
        E::KvlVelden());
    EXPECT_EQ(o.size(), int(std::tuple_size_v<decltype(E::KvlVelden())>));
}

TEST(EntiteitJson, AlleVijfenvijftigHeenEnWeer)
{
    // The count stops the build when the type list changes. A new entity has to be added to
    // TAlleEntiteiten by hand, after which this number goes up with it.
    static_assert(std::tuple_size_v<TAlleEntiteiten> == 55);
    // The entities in the tuple are made only for their types: decltype(e) picks the instance of
    // JsonHeenEnWeer, and the fold runs them in tuple order.
    std::apply([](auto... e) { (JsonHeenEnWeer<decltype(e)>(), ...); }, TAlleEntiteiten{});
}

// JsonHeenEnWeer takes its expectations from KvlVelden itself, so it can't notice a member that
// was never listed there. The fixed counts here do notice it, for the entities named.
TEST(EntiteitJson, LedenTellen)
{
    // Member counts of a few tables (computed members not counted).
    EXPECT_EQ(std::tuple_size_v<decltype(TKlant::KvlVelden())>, 48u);
    EXPECT_EQ(std::tuple_size_v<decltype(TBehandelingType::KvlVelden())>, 24u);
    EXPECT_EQ(std::tuple_size_v<decltype(TFactuurRegel::KvlVelden())>, 11u);
    EXPECT_EQ(std::tuple_size_v<decltype(TInkoopDocument::KvlVelden())>, 19u);
    EXPECT_EQ(std::tuple_size_v<decltype(TWebsiteActie::KvlVelden())>, 17u);
    EXPECT_EQ(std::tuple_size_v<decltype(TInstelling::KvlVelden())>, 2u);
}
