// The JSON the client writes, money, and the record codec.

#include "uCurrency.h"
#include "uJsonSchrijver.h"
#include "uJsonVelden.h"

#include <QJsonDocument>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Readable failures: texts print as UTF-8.
inline void PrintTo(const QString& tekst, std::ostream* os)
{
    *os << '"' << tekst.toStdString() << '"';
}

namespace {

// Reads JSON back with Qt's own parser, so that the tests check the meaning of the output apart
// from its bytes. The value is the first element of the wrapping array; after a parse error, or
// for empty input, it is Undefined.
QJsonValue Ontleed(const QByteArray& json)
{
    QJsonParseError fout;
    // Wrapped so that bare values parse too.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]", &fout);
    // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(fout.error, QJsonParseError::NoError) << fout.errorString().toStdString() << " in " << json.constData();
    return doc.array().at(0);
}

// ---- strings ----

struct TTekstGeval {
    const char* Naam;
    // A QString and not a char pointer, because one case contains U+0000, which would end a C
    // string.
    QString Invoer;
    // The JSON text including its outer quotes, so a backslash in the output is written as two
    // here.
    const char* Verwacht;
};

class JsonTekst : public ::testing::TestWithParam<TTekstGeval> {};

// Checks the exact bytes, then that they are plain ASCII, then that a reader gets the input back.
TEST_P(JsonTekst, Ontsnapt)
{
    const TTekstGeval& g = GetParam();
    const QByteArray uit = TJsonSchrijver().Tekst(g.Invoer).Resultaat();
    EXPECT_EQ(uit, QByteArray(g.Verwacht));
    // 127 is allowed because DEL goes out unescaped. Where char is signed, a byte from 128 up is
    // negative and fails the lower bound.
    for (char c : uit)
        EXPECT_TRUE(c >= 32 && c <= 127) << "byte " << int(static_cast<unsigned char>(c));
    // What a reader makes of it is the text itself.
    EXPECT_EQ(Ontleed(uit).toString(), g.Invoer);
    // Gequoot gives the same text as a QString; fromLatin1 will do for the comparison because the
    // expected text is ASCII.
    EXPECT_EQ(TJsonSchrijver::Gequoot(g.Invoer), QString::fromLatin1(g.Verwacht));
}

INSTANTIATE_TEST_SUITE_P(
    Json, JsonTekst,
    ::testing::Values(
        TTekstGeval{"leeg", QString(), "\"\""},
        TTekstGeval{"gewoon", QStringLiteral("Jan de Vries 12"), "\"Jan de Vries 12\""},
        TTekstGeval{"aanhalingsteken", QStringLiteral("zeg \"ja\""), "\"zeg \\\"ja\\\"\""},
        TTekstGeval{"backslash", QStringLiteral("C:\\map\\"), "\"C:\\\\map\\\\\""},
        TTekstGeval{"schuineStreepNiet", QStringLiteral("a/b</c"), "\"a/b</c\""},
        TTekstGeval{"korteVormen", QStringLiteral("\b\t\n\f\r"), "\"\\b\\t\\n\\f\\r\""},
        TTekstGeval{"andereStuurtekens", QString(QChar(0)) + QChar(1) + QChar(11) + QChar(0x1F),
                    "\"\\u0000\\u0001\\u000B\\u001F\""},
        TTekstGeval{"delBlijft", QString(QChar(0x7F)), "\"\x7F\""},
        TTekstGeval{"latijn1", QStringLiteral("café ÿ"), "\"caf\\u00E9 \\u00FF\""},
        TTekstGeval{"hoofdletterHex", QStringLiteral("€ ꯍ"), "\"\\u20AC \\uABCD\""},
        TTekstGeval{"buitenBmp", QStringLiteral("a😀b"), "\"a\\uD83D\\uDE00b\""},
        TTekstGeval{"laatsteBmp", QString(QChar(0xFFFD)), "\"\\uFFFD\""}),
    [](const auto& info) { return std::string(info.param.Naam); });

// ---- structure ----
TEST(JsonSchrijver, StuurtekensAlleenAlsU)
{
    TJsonSchrijver s;
    s.ZetStuurtekensAlsU(true);
    s.BeginObject().Naam(u"a\tb").Tekst(QStringLiteral("\b\t\n\f\r\"\\\x01 é")).EindObject();
    EXPECT_EQ(s.Resultaat(),
              QByteArray("{\"a\\u0009b\":\"\\u0008\\u0009\\u000A\\u000C\\u000D\\\"\\\\\\u0001 \\u00E9\"}"));
    // Both spellings mean the same to a reader, so the text comes back unchanged.
    EXPECT_EQ(Ontleed(s.Resultaat()).toObject().value(QStringLiteral("a\tb")).toString(),
              QStringLiteral("\b\t\n\f\r\"\\\x01 é"));
}


TEST(JsonSchrijver, NestingVolgordeEnGeenSpaties)
{
    TJsonSchrijver s;
    s.BeginObject()
        .Naam(u"z").Getal(qint64(-3))
        .Naam(u"a").Tekst(u"x y")
        .Naam(u"lijst").BeginLijst()
            .Getal(qint64(1)).Getal(2.5).Bool(true).Bool(false).Null()
            .BeginObject().EindObject()
            .BeginLijst().EindLijst()
            .BeginObject().Naam(u"diep").BeginLijst().Tekst(u"1").EindLijst().EindObject()
        .EindLijst()
        .Naam(u"m\u00e9").BeginObject().Naam(u"k").Null().EindObject()
        .Naam(u"bedrag").GetalLiteraal(u"12.50")
        .EindObject();
    EXPECT_EQ(s.Resultaat(), QByteArray("{\"z\":-3,\"a\":\"x y\",\"lijst\":[1,2.5,true,false,null,{},[],"
                                        "{\"diep\":[\"1\"]}],\"m\\u00E9\":{\"k\":null},\"bedrag\":12.50}"));
    EXPECT_EQ(s.ResultaatTekst(), QString::fromLatin1(s.Resultaat()));
    const QJsonObject o = Ontleed(s.Resultaat()).toObject();
    // A missing key would give Undefined, so Null shows that k is really there.
    EXPECT_EQ(o.value(QStringLiteral("mé")).toObject().value(QStringLiteral("k")).type(), QJsonValue::Null);
}

// JSON has no notation for NaN or infinity, so these become null and the document stays readable.
// The lowest qint64 is the edge case for whole numbers, as its positive counterpart doesn't fit
// the type.
TEST(JsonSchrijver, GetalZonderEindigeWaardeIsNull)
{
    TJsonSchrijver s;
    s.BeginLijst()
        .Getal(std::numeric_limits<double>::quiet_NaN())
        .Getal(std::numeric_limits<double>::infinity())
        .Getal(-std::numeric_limits<double>::infinity())
        .Getal(std::numeric_limits<qint64>::min())
        .EindLijst();
    EXPECT_EQ(s.Resultaat(), QByteArray("[null,null,null,-9223372036854775808]"));
}

// ---- doubles ----

struct TDoubleGeval {
    double Waarde;
    const char* Verwacht;
};

// Shows the expected text in test output, where googletest would otherwise dump the struct's
// bytes.
void PrintTo(const TDoubleGeval& g, std::ostream* os)
{
    *os << g.Verwacht;
}

class JsonDouble : public ::testing::TestWithParam<TDoubleGeval> {};

// The text has as many digits as it takes to read back the same double, and no more: 0.1 stays
// 0.1, while 0.1 + 0.2 is a different double and needs 0.30000000000000004.
TEST_P(JsonDouble, KortsteTekst)
{
    EXPECT_EQ(DoubleTekst(GetParam().Waarde), QString::fromLatin1(GetParam().Verwacht));
}

// Dutch writes a decimal comma, which in JSON would split one number into two.
TEST_P(JsonDouble, PuntOnafhankelijkVanTaal)
{
    // A default-constructed QLocale is the current default, kept here to be put back.
    const QLocale vorige;
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    const QString tekst = DoubleTekst(GetParam().Waarde);
    // The default locale holds for the whole process; left on Dutch it would change what later
    // tests run under.
    QLocale::setDefault(vorige);
    EXPECT_EQ(tekst, QString::fromLatin1(GetParam().Verwacht));
}

// Negative zero loses its sign, so -0.0 and 0 give the same text.
INSTANTIATE_TEST_SUITE_P(Json, JsonDouble,
                         ::testing::Values(TDoubleGeval{2.5, "2.5"}, TDoubleGeval{0.1, "0.1"},
                                           TDoubleGeval{100, "100"}, TDoubleGeval{-3.25, "-3.25"},
                                           TDoubleGeval{0, "0"}, TDoubleGeval{-0.0, "0"},
                                           TDoubleGeval{1.0 / 3, "0.3333333333333333"},
                                           TDoubleGeval{0.1 + 0.2, "0.30000000000000004"},
                                           TDoubleGeval{123456.789, "123456.789"},
                                           // plain decimals, never an exponent
                                           TDoubleGeval{1000000, "1000000"}, TDoubleGeval{1e-7, "0.0000001"},
                                           TDoubleGeval{-2.5e21, "-2500000000000000000000"}));

TEST(JsonDouble, LeestTerugAlsZelfdeGetal)
{
    // Includes the ends of the range: the smallest and the largest positive double and the
    // smallest normal magnitude. Written as plain decimals, some of these run to hundreds of
    // digits.
    const double waarden[] = {1e21, 1e-7, 5e-324, 1.7976931348623157e308, -2.2250738585072014e-308, 1234567890123.5,
                              0.000123};
    for (double w : waarden) {
        const QString t = DoubleTekst(w);
        SCOPED_TRACE(t.toStdString());
        EXPECT_FALSE(t.contains(u','));
        const QJsonValue j = Ontleed(TJsonSchrijver().Getal(w).Resultaat());
        EXPECT_TRUE(j.isDouble());
        // Exact equality on purpose: the text has to give back the very same double, not one close
        // to it.
        EXPECT_EQ(j.toDouble(), w);
    }
}

// ---- money ----

struct TVanDoubleGeval {
    double Waarde;
    // Money counts in ten-thousandths, so 12.5 is 125000.
    qint64 Eenheden;
};

// Prints the input, which tells the cases apart better than the rounded result.
void PrintTo(const TVanDoubleGeval& g, std::ostream* os)
{
    *os << g.Waarde;
}

class CurrencyVanDouble : public ::testing::TestWithParam<TVanDoubleGeval> {};

// Halves go to the even neighbour: 0.03125 is 312.5 units and gives 312, 0.09375 is 937.5 and
// gives 938, and negatives mirror this. Other values go to the nearest unit, so 1.23456 gives
// 12346. Values out of range stop at the qint64 limits, and NaN gives 0.
TEST_P(CurrencyVanDouble, AfgerondOpTienduizendste)
{
    EXPECT_EQ(Currency::VanDouble(GetParam().Waarde).Eenheden(), GetParam().Eenheden);
}

// 1/32, 3/32 and 1/64 are exact doubles whose 1/10000 count ends in exactly .5 or .25.
INSTANTIATE_TEST_SUITE_P(Currency, CurrencyVanDouble,
                         ::testing::Values(TVanDoubleGeval{0.03125, 312}, TVanDoubleGeval{0.09375, 938},
                                           TVanDoubleGeval{-0.03125, -312}, TVanDoubleGeval{-0.09375, -938},
                                           TVanDoubleGeval{0.015625, 156},
                                           TVanDoubleGeval{12.5, 125000}, TVanDoubleGeval{1.23456, 12346},
                                           TVanDoubleGeval{0.00004, 0}, TVanDoubleGeval{0.00006, 1},
                                           TVanDoubleGeval{-0.00006, -1}, TVanDoubleGeval{19.99, 199900},
                                           TVanDoubleGeval{0.1 + 0.2, 3000},
                                           // beyond what money holds: no undefined conversion
                                           TVanDoubleGeval{1e300, INT64_MAX}, TVanDoubleGeval{-1e300, INT64_MIN},
                                           TVanDoubleGeval{std::numeric_limits<double>::quiet_NaN(), 0}));

struct TTekstBedragGeval {
    const char* Tekst;
    // Empty means that the text must be refused; that differs from 0, which "-0" gives.
    std::optional<qint64> Eenheden;
};

void PrintTo(const TTekstBedragGeval& g, std::ostream* os)
{
    *os << '"' << g.Tekst << '"';
}

class CurrencyVanTekst : public ::testing::TestWithParam<TTekstBedragGeval> {};

// Refusal comes back as an empty optional. The ASSERT makes sure both sides agree on that before
// either is dereferenced.
TEST_P(CurrencyVanTekst, Leest)
{
    const auto c = Currency::VanTekst(QString::fromUtf8(GetParam().Tekst));
    ASSERT_EQ(c.has_value(), GetParam().Eenheden.has_value());
    if (c) {
        EXPECT_EQ(c->Eenheden(), *GetParam().Eenheden);
    }
}

// Spaces may surround the number but not split it, and one side of the point may be empty, though
// not both. Zeros past the fourth decimal are accepted, so 0.12340 is 1234 units, but 0.00001 is
// refused where VanDouble would round. The limits are exact: one unit past either end of the
// qint64 range fails. Digits outside ASCII don't count as digits.
INSTANTIATE_TEST_SUITE_P(
    Currency, CurrencyVanTekst,
    ::testing::Values(TTekstBedragGeval{"12.5", 125000}, TTekstBedragGeval{"-0.0001", -1},
                      TTekstBedragGeval{"3", 30000}, TTekstBedragGeval{"+7", 70000},
                      TTekstBedragGeval{" 1.25 ", 12500}, TTekstBedragGeval{".5", 5000},
                      TTekstBedragGeval{"5.", 50000}, TTekstBedragGeval{"0.12340", 1234},
                      TTekstBedragGeval{"-0", 0}, TTekstBedragGeval{"007.0700", 70700},
                      TTekstBedragGeval{"922337203685477.5807", std::numeric_limits<qint64>::max()},
                      TTekstBedragGeval{"-922337203685477.5808", std::numeric_limits<qint64>::min()},
                      TTekstBedragGeval{"922337203685477.5808", std::nullopt},
                      TTekstBedragGeval{"-922337203685477.5809", std::nullopt},
                      TTekstBedragGeval{"922337203685478", std::nullopt},
                      TTekstBedragGeval{"99999999999999999999", std::nullopt},
                      TTekstBedragGeval{"", std::nullopt}, TTekstBedragGeval{"  ", std::nullopt},
                      TTekstBedragGeval{"-", std::nullopt}, TTekstBedragGeval{"+", std::nullopt},
                      TTekstBedragGeval{".", std::nullopt}, TTekstBedragGeval{"-.", std::nullopt},
                      TTekstBedragGeval{"1.2.3", std::nullopt}, TTekstBedragGeval{"1,5", std::nullopt},
                      TTekstBedragGeval{"1e5", std::nullopt}, TTekstBedragGeval{"--1", std::nullopt},
                      TTekstBedragGeval{"1 000", std::nullopt}, TTekstBedragGeval{"12a", std::nullopt},
                      TTekstBedragGeval{"0.00001", std::nullopt}, TTekstBedragGeval{"\xD9\xA1", std::nullopt}));

// Trailing zeros go, and the point with them when nothing follows: 125000 gives 12.5 and 30000
// gives 3. The sign must survive a zero whole part, as in -0.0001. The lowest value is listed
// because negating it overflows a qint64.
TEST(Currency, NaarTekst)
{
    const struct {
        qint64 Eenheden;
        const char* Tekst;
    } gevallen[] = {
        {125000, "12.5"},
        {-1, "-0.0001"},
        {30000, "3"},
        {0, "0"},
        {-125000, "-12.5"},
        {1234, "0.1234"},
        {10001, "1.0001"},
        {-99999, "-9.9999"},
        {std::numeric_limits<qint64>::max(), "922337203685477.5807"},
        {std::numeric_limits<qint64>::min(), "-922337203685477.5808"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Tekst);
        const Currency c = Currency::VanEenheden(g.Eenheden);
        EXPECT_EQ(c.NaarTekst(), QString::fromLatin1(g.Tekst));
        // What NaarTekst writes VanTekst must accept, up to both ends of the range.
        const auto terug = Currency::VanTekst(c.NaarTekst());
        ASSERT_TRUE(terug.has_value());
        EXPECT_EQ(*terug, c);
    }
}

// ---- records ----

struct TProefRegel {
    // The macro declares the members from these name and type pairs and makes them known to the
    // JSON codec.
    KVL_VELDEN(TProefRegel,
        (Nummer, int),
        (Omschrijving, QString))
};

// Holds the kinds of member the codec handles, including optionals, lists and nested records. The
// names are the JSON names and the order is the order of writing, so renaming or moving a member
// changes the output that SchrijftInVolgorde expects.
struct TProefRecord {
    KVL_VELDEN(TProefRecord,
        (Id, qint64),
        (Actief, bool),
        (Naam, QString),
        (Bedrag, Currency),
        (Factor, double),
        (Datum, QDate),
        (Tijdstip, QDateTime),
        (Notitie, std::optional<QString>),
        (Aantal, std::optional<int>),
        (Codes, std::vector<int>),
        (Regels, std::vector<TProefRegel>),
        (Hoofd, TProefRegel))
};

// The shared sample record. Notitie is left unset, so that it shows how an empty optional is
// written.
TProefRecord Voorbeeld()
{
    TProefRecord r;
    r.Id = 9007199254740993; // beyond a double's exact integers
    r.Actief = true;
    r.Naam = QStringLiteral("Jäger \"B\"");
    r.Bedrag = Currency::VanEenheden(-123456);
    r.Factor = 0.1;
    r.Datum = QDate(2024, 2, 29);
    r.Tijdstip = QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12, 345));
    // Zero is a value: it has to be written as 0, unlike the null of an unset optional.
    r.Aantal = 0;
    r.Codes = {3, 1, 2};
    r.Regels = {{1, QStringLiteral("een")}, {2, QStringLiteral("twee")}};
    r.Hoofd = {7, QStringLiteral("zeven")};
    return r;
}

// An unset optional is written as null and not left out. Money goes out as a bare number, -123456
// units as -12.3456, and dates as text, with milliseconds and no zone for a point in time.
TEST(JsonVelden, SchrijftInVolgorde)
{
    EXPECT_EQ(kvl::NaarJson(Voorbeeld()),
              QByteArray("{\"Id\":9007199254740993,\"Actief\":true,\"Naam\":\"J\\u00E4ger \\\"B\\\"\","
                         "\"Bedrag\":-12.3456,\"Factor\":0.1,\"Datum\":\"2024-02-29\","
                         "\"Tijdstip\":\"2024-03-05T10:11:12.345\",\"Notitie\":null,\"Aantal\":0,"
                         "\"Codes\":[3,1,2],\"Regels\":[{\"Nummer\":1,\"Omschrijving\":\"een\"},"
                         "{\"Nummer\":2,\"Omschrijving\":\"twee\"}],\"Hoofd\":{\"Nummer\":7,\"Omschrijving\":\"zeven\"}}"));
}

TEST(JsonVelden, HeenEnTerug)
{
    TProefRecord heen = Voorbeeld();
    // The first round has the sample's values; the second turns to the empty forms: no Aantal, no
    // Codes and invalid dates, with Notitie filled instead.
    for (int ronde = 0; ronde < 2; ++ronde) {
        SCOPED_TRACE(ronde);
        if (ronde == 1) {
            heen.Notitie = QStringLiteral("regel\nnieuw 😀");
            heen.Aantal.reset();
            heen.Codes.clear();
            heen.Datum = QDate();
            heen.Tijdstip = QDateTime();
        }
        TProefRecord terug;
        // Old contents that reading must replace. A reader that appended would leave 99 in front
        // of the codes, and one that skipped null would leave the 5 in the second round.
        terug.Codes = {99};
        terug.Aantal = 5;
        kvl::LeesJson(Ontleed(kvl::NaarJson(heen)), terug);
        // The number is 2^53 + 1, so it survives just when no step in between turns it into a
        // double.
        EXPECT_EQ(terug.Id, heen.Id);
        EXPECT_EQ(terug.Actief, heen.Actief);
        EXPECT_EQ(terug.Naam, heen.Naam);
        EXPECT_EQ(terug.Bedrag, heen.Bedrag);
        EXPECT_EQ(terug.Factor, heen.Factor);
        EXPECT_EQ(terug.Datum, heen.Datum);
        EXPECT_EQ(terug.Tijdstip, heen.Tijdstip);
        EXPECT_EQ(terug.Notitie, heen.Notitie);
        EXPECT_EQ(terug.Aantal, heen.Aantal);
        EXPECT_EQ(terug.Codes, heen.Codes);
        // Stops here on a difference in size, since the loop indexes both lists.
        ASSERT_EQ(terug.Regels.size(), heen.Regels.size());
        for (size_t i = 0; i < heen.Regels.size(); ++i) {
            EXPECT_EQ(terug.Regels[i].Nummer, heen.Regels[i].Nummer);
            EXPECT_EQ(terug.Regels[i].Omschrijving, heen.Regels[i].Omschrijving);
        }
        EXPECT_EQ(terug.Hoofd.Nummer, heen.Hoofd.Nummer);
        EXPECT_EQ(terug.Hoofd.Omschrijving, heen.Hoofd.Omschrijving);
    }
}

// Reading is wider than writing: numbers and booleans may come as text, a date may carry a time, a
// point in time may lack one, and unknown names are passed over.
TEST(JsonVelden, LeestWatDeServerStuurt)
{
    TProefRecord r;
    // Set beforehand, because the JSON below has neither Naam nor Hoofd.
    r.Naam = QStringLiteral("blijft");
    r.Hoofd.Nummer = 4;
    kvl::LeesJson(Ontleed("{\"Id\":\"42\",\"Actief\":\"true\",\"Bedrag\":12.3456,\"Factor\":\"2.5\","
                          "\"Datum\":\"2024-03-05T00:00:00\",\"Tijdstip\":\"2024-03-05\",\"Notitie\":null,"
                          "\"Aantal\":\"3\",\"Regels\":[{\"Nummer\":5}],\"Onbekend\":1}"),
                  r);
    EXPECT_EQ(r.Id, 42);
    EXPECT_TRUE(r.Actief);
    EXPECT_EQ(r.Naam, QStringLiteral("blijft")); // absent members stay as they were
    // 12.3456 arrives as a double and must still land on exactly 123456 units.
    EXPECT_EQ(r.Bedrag.Eenheden(), 123456);
    EXPECT_EQ(r.Factor, 2.5);
    EXPECT_EQ(r.Datum, QDate(2024, 3, 5));
    // A date without a time means the start of that day in local time.
    EXPECT_EQ(r.Tijdstip, QDate(2024, 3, 5).startOfDay());
    EXPECT_FALSE(r.Notitie.has_value());
    EXPECT_EQ(r.Aantal, 3);
    ASSERT_EQ(r.Regels.size(), 1u);
    EXPECT_EQ(r.Regels[0].Nummer, 5);
    EXPECT_EQ(r.Hoofd.Nummer, 4);

    // Null is not the same as absent: it clears the dates that the first read had filled.
    kvl::LeesJson(Ontleed("{\"Bedrag\":\"-0.5\",\"Datum\":null,\"Tijdstip\":null}"), r);
    EXPECT_EQ(r.Bedrag.Eenheden(), -5000);
    EXPECT_FALSE(r.Datum.isValid());
    EXPECT_FALSE(r.Tijdstip.isValid());
}

TEST(JsonVelden, TijdstipMetZoneIsZelfdeMoment)
{
    // An offset that is certainly not the local one at that moment.
    const QDateTime lokaal(QDate(2024, 7, 1), QTime(12, 0, 0, 250));
    // Three and a half hours past the local offset, so the zone differs wherever the test runs.
    const int anders = lokaal.offsetFromUtc() + 3 * 3600 + 1800;
    const QDateTime metZone = lokaal.toTimeZone(QTimeZone(anders));
    // QDateTime compares moments, not clock times, so this confirms that the change of zone kept
    // the moment.
    ASSERT_EQ(metZone, lokaal);

    // Written text is local clock time without a zone, so whatever zone the value carries is
    // converted first; otherwise the same moment would give different texts.
    EXPECT_EQ(kvl::DatumTijdJson(metZone), QStringLiteral("2024-07-01T12:00:00.250"));
    EXPECT_EQ(kvl::DatumTijdJson(lokaal.toUTC()), QStringLiteral("2024-07-01T12:00:00.250"));
    // An offset or Z in the text is honoured, and text without either counts as local time.
    EXPECT_EQ(kvl::LeesDatumTijd(metZone.toString(Qt::ISODateWithMs)), lokaal);
    EXPECT_EQ(kvl::LeesDatumTijd(lokaal.toUTC().toString(Qt::ISODateWithMs)), lokaal);
    EXPECT_EQ(kvl::LeesDatumTijd(QStringLiteral("2024-07-01T12:00:00.250")), lokaal);
    // This text lacks the milliseconds, which puts it 250 ms before lokaal.
    EXPECT_EQ(kvl::LeesDatumTijd(QStringLiteral("2024-07-01T12:00:00")), lokaal.addMSecs(-250));
    // Text that is no date, and a month 13, give an invalid value here and no exception.
    EXPECT_FALSE(kvl::LeesDatumTijd(QStringLiteral("gisteren")).isValid());
    EXPECT_FALSE(kvl::LeesDatum(QStringLiteral("2024-13-01")).isValid());
}

// A local time the clock skips (29 March 2026, 02:00-03:00) is read as the
// first moment after the gap, as the server means it; never as invalid.
TEST(JsonVelden, TijdInHetZomertijdgatIsHetEersteMomentErna)
{
    // What the clock shows after reading.
    const QDate maart(2026, 3, 29);
    // The first rows cover the gap's edges, 02:00 and 02:59:59.999, which both become 03:00; a
    // shift by an hour would turn 02:30 into 03:30. The times just outside, 01:59:59 and 03:00,
    // stay as they are.
    const struct {
        const char* Tekst;
        QDate Dag;
        QTime Klok;
    } gevallen[] = {
        {"2026-03-29T02:30:00", maart, QTime(3, 0)},
        {"2026-03-29T02:00:00", maart, QTime(3, 0)},
        {"2026-03-29T02:59:59.999", maart, QTime(3, 0)},
        {"2026-03-29T02:30", maart, QTime(3, 0)},
        {"2026-03-29T01:59:59", maart, QTime(1, 59, 59)},
        {"2026-03-29T03:00:00", maart, QTime(3, 0)},
        {"2026-10-25T02:30:00", QDate(2026, 10, 25), QTime(2, 30)},
        {"2026-03-29T02:30:00Z", maart, QTime(4, 30)},
    };
    // The expected times hold for a local zone at UTC+1 in winter and UTC+2 in summer. There
    // 02:30Z falls after the jump at 01:00 UTC and so shows as 04:30.
    for (const auto& g : gevallen) {
        const QDateTime t = kvl::LeesDatumTijd(QString::fromUtf8(g.Tekst));
        EXPECT_TRUE(t.isValid()) << g.Tekst;
        // Text with a Z also comes back as local time, not as a UTC value.
        EXPECT_EQ(t.timeSpec(), Qt::LocalTime) << g.Tekst;
        EXPECT_EQ(t.date(), g.Dag) << g.Tekst;
        EXPECT_EQ(t.time(), g.Klok) << g.Tekst;
    }
    // The moment after the gap is 01:00 UTC.
    EXPECT_EQ(kvl::LeesDatumTijd(QStringLiteral("2026-03-29T02:30:00")), QDateTime(maart, QTime(1, 0), Qt::UTC));
}

// 02:30 on 25 October, a time the clock shows twice, reads as its first
// moment (00:30 UTC) whatever the process converted before, in the
// server's own form, from its bytes and in the general form alike.
TEST(JsonVelden, DeHerhaaldeTijdLeestInElkProcesAlsHaarEersteMoment)
{
    // The first 02:30 is still summer time, UTC+2, hence 00:30 UTC; the second would be 01:30 UTC.
    const QDateTime eerste(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC);
    // July leaves the process with a conversion in summer time behind it, December with one in
    // winter time.
    for (const int maand : {7, 12}) {
        SCOPED_TRACE(maand);
        // Converts a local noon to UTC just for its effect on later conversions. It runs again
        // before every read, because the read and its toUTC convert times themselves.
        const auto gok = [maand] { (void)QDateTime(QDate(2026, maand, 1), QTime(12, 0)).toMSecsSinceEpoch(); };
        gok();
        EXPECT_EQ(kvl::LeesDatumTijd(QStringLiteral("2026-10-25T02:30:00")).toUTC(), eerste);
        gok();
        EXPECT_EQ(kvl::detail::LeesDatumTijdLid(QByteArrayView("2026-10-25T02:30:00.000")).toUTC(), eerste);
        gok();
        EXPECT_EQ(kvl::LeesDatumTijd(QStringLiteral("2026-10-25T02:30")).toUTC(), eerste);
    }
}

} // namespace

// A reader specified as lenient takes the kind's empty value for what does
// not convert; outside it the same answer fails.
TEST(JsonVelden, MildLezenGeeftLegeWaarde)
{
    // None of these fits its member: words for a number and a boolean, a boolean for a text, and a
    // decimal comma in an amount.
    const QJsonObject o = QJsonDocument::fromJson(R"({"Id":"x","Actief":"ja","Naam":true,"Bedrag":"12,5","Factor":"?"})")
                              .object();
    TProefRecord r = Voorbeeld();
    EXPECT_THROW(kvl::LeesJson(o, r), kvl::EOnleesbaar);
    {
        // Leniency lasts as long as this object lives, so the block marks exactly which read is
        // lenient.
        const kvl::TMildLezen mild;
        // Starts from the full sample again, so that the empty values below can come from nothing
        // but the lenient read.
        r = Voorbeeld();
        kvl::LeesJson(o, r);
    }
    // The old Id is overwritten with 0, not kept; keeping is for members that are absent.
    EXPECT_EQ(r.Id, 0);
    EXPECT_FALSE(r.Actief);
    EXPECT_EQ(r.Naam, QString());
    EXPECT_EQ(r.Bedrag, Currency());
    EXPECT_EQ(r.Factor, 0.0);
    // The guard is gone, so the same answer fails again.
    EXPECT_THROW(kvl::LeesJson(o, r), kvl::EOnleesbaar);
}
