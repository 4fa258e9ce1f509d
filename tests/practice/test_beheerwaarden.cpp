// Value strings of the master-data lists: the converters, the typed-text
// rules of the dialog, the grid's number texts and the rules of each list,
// as tables of worked-out values.

#include "uBeheerConfig.h"
#include "uBeheerLijsten.h"
#include "uEntities.h"
#include "uFmxBeheer.h"
#include "uKlok.h"

#include <gtest/gtest.h>

namespace {

// A text and the date it should give; an invalid QDate stands for a text that is no date.
struct TDatumGeval {
    const char* Tekst;
    QDate Verwacht;
};

// Reading trims the text and takes year, month and day from the places they have in yyyy-mm-dd.
// Ten characters are the minimum, and the day must exist. Writing gives that same form, or nothing
// for an invalid date.
TEST(BeheerWaarden, DatesReadFromFixedPositions)
{
    const TDatumGeval gevallen[] = {
        {"2026-02-03", QDate(2026, 2, 3)},
        {"  2026-02-03  ", QDate(2026, 2, 3)},
        {"2026/02/03", QDate(2026, 2, 3)},         // separators are not examined
        {"2026-02-03T10:00:00", QDate(2026, 2, 3)}, // the rest is not read
        {"2026-02-30", QDate()},                  // no such day
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2026-2-3xx", QDate()},                  // "-3" is no month
        {"2026-02-3", QDate()},                   // nine characters
        {"", QDate()},
        {"abcd-ef-gh", QDate()},
    };
    // Each text is run under its own trace, so a failure names the row.
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Tekst);
        EXPECT_EQ(BeheerDatum(QString::fromUtf8(g.Tekst)), g.Verwacht);
    }
    EXPECT_EQ(BeheerDatumTekst(QDate(2026, 3, 9)), u"2026-03-09");
    EXPECT_EQ(BeheerDatumTekst(QDate()), u"");
    // The time is dropped without rounding: one minute before midnight still gives the same day.
    EXPECT_EQ(BeheerDatumTekst(QDateTime(QDate(2026, 3, 9), QTime(23, 59))), u"2026-03-09");
    EXPECT_EQ(BeheerNullDatumTekst(std::nullopt), u"");
    EXPECT_EQ(BeheerNullDatumTekst(QDate(2025, 12, 31)), u"2025-12-31");
    // The optional variants use "no value" where the plain ones use an invalid date, for an empty
    // text and for an impossible day alike.
    EXPECT_EQ(BeheerNullDatum(QString()), std::nullopt);
    EXPECT_EQ(BeheerNullDatum(QStringLiteral("2026-02-30")), std::nullopt);
    EXPECT_EQ(BeheerNullDatum(QStringLiteral("2026-01-05")), QDate(2026, 1, 5));
    // the server's zero date is no date
    EXPECT_EQ(BeheerDatumTekst(QDate(1899, 12, 30)), u"");
    EXPECT_EQ(BeheerDatumTekst(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), u"");
    EXPECT_EQ(BeheerNullDatumTekst(QDate(1899, 12, 30)), u"");
    EXPECT_EQ(BeheerNullDatum(QStringLiteral("1899-12-30")), std::nullopt);
    // Only that exact day counts as empty; the day after it is read as an ordinary date.
    EXPECT_EQ(BeheerNullDatum(QStringLiteral("1899-12-31")), QDate(1899, 12, 31));
}

// These converters do not report errors: a text that cannot be read becomes false or 0. Refusing
// wrong input is left to BeheerControleerInvoer, tested further down.
TEST(BeheerWaarden, YesNoIntegersAndOptionalTexts)
{
    // Only the exact text "1" is true. Spaces are not trimmed, and "01" and "true" count as false.
    const std::pair<const char*, bool> booleans[] = {{"1", true}, {"0", false}, {"true", false},
                                                     {" 1", false}, {"01", false}, {"", false}};
    for (const auto& [tekst, verwacht] : booleans) {
        SCOPED_TRACE(tekst);
        EXPECT_EQ(BeheerBool(QString::fromUtf8(tekst)), verwacht);
    }
    EXPECT_EQ(BeheerBoolTekst(true), u"1");
    EXPECT_EQ(BeheerBoolTekst(false), u"0");

    // Surrounding spaces are allowed here. The largest int is still read, while one more gives 0
    // instead of wrapping round to a negative number.
    const std::pair<const char*, int> getallen[] = {{"42", 42}, {" -7 ", -7}, {"", 0}, {"1.5", 0},
                                                    {"abc", 0}, {"2147483647", 2147483647}, {"2147483648", 0}};
    for (const auto& [tekst, verwacht] : getallen) {
        SCOPED_TRACE(tekst);
        EXPECT_EQ(BeheerInt(QString::fromUtf8(tekst)), verwacht);
    }
    EXPECT_EQ(BeheerIntTekst(-12), u"-12");

    // A text of nothing but white space means no value. Otherwise the ends are trimmed, line
    // breaks included, and the space within the name stays.
    EXPECT_EQ(BeheerNullTekst(QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(BeheerNullTekst(QString()), std::nullopt);
    EXPECT_EQ(BeheerNullTekst(QStringLiteral("  Zilveren Kruis \r\n")), QStringLiteral("Zilveren Kruis"));
    // No value reads as an empty text, which BeheerNullTekst turns back into no value, so an
    // untouched empty field stays null.
    EXPECT_EQ(LeesNullTekst(std::nullopt), u"");
    EXPECT_EQ(LeesNullTekst(QStringLiteral("x")), u"x");
}

// The value strings between field and record use a decimal point whatever the locale. Text with a
// comma belongs to the dialog and has to pass BeheerDecimaalInvoer first.
TEST(BeheerWaarden, NumbersAreInvariantAndRoundTrip)
{
    // "1,5" gives 0 here, not 1.5 or 15, so skipping the conversion of typed text would lose the
    // value. The words "nan" and "inf" also give 0, though many number parsers accept them.
    const std::pair<const char*, double> lezen[] = {
        {"21", 21.0}, {" 0.5 ", 0.5}, {"-3.25", -3.25}, {"1e3", 1000.0}, {"1,5", 0.0}, {"1.234,5", 0.0},
        {"", 0.0},    {"abc", 0.0},   {"nan", 0.0},     {"inf", 0.0}};
    for (const auto& [tekst, verwacht] : lezen) {
        SCOPED_TRACE(tekst);
        EXPECT_EQ(BeheerGetal(QString::fromUtf8(tekst)), verwacht);
    }
    // Negative zero loses its sign, and 0.1 + 0.2 is written as "0.3", without the rounding error
    // in its last binary digits.
    const std::pair<double, const char*> schrijven[] = {
        {21.0, "21"}, {0.5, "0.5"}, {-0.0, "0"}, {9.0, "9"}, {0.1 + 0.2, "0.3"}, {123456.789, "123456.789"}};
    for (const auto& [getal, verwacht] : schrijven) {
        SCOPED_TRACE(verwacht);
        EXPECT_EQ(BeheerGetalTekst(getal), QString::fromUtf8(verwacht));
    }
    // Whatever form the writer picks for large and small numbers, it reads back.
    for (double d : {1e20, 1.5e-7, 123456789012345.0, -2.5e300})
        EXPECT_EQ(BeheerGetal(BeheerGetalTekst(d)), d) << BeheerGetalTekst(d).toStdString();
}

// Turns what a user types into the value strings of the previous test, and checks the amounts that
// are built from such strings.
TEST(BeheerWaarden, TypedDecimalsAndAmounts)
{
    // With a comma, points group thousands; without one, one point is the decimal sign.
    const std::pair<const char*, std::optional<QString>> decimalen[] = {
        {"1,75", QStringLiteral("1.75")},
        {"1.5", QStringLiteral("1.5")},
        {"1.234,5", QStringLiteral("1234.5")},
        {" 21 ", QStringLiteral("21")},
        {"", QStringLiteral("0")},
        {"-0,5", QStringLiteral("-0.5")},
        {"1.234.567", std::nullopt},
        {"1,2,3", std::nullopt},
        {"abc", std::nullopt},
    };
    // No value means that the text cannot be read; an empty text is allowed and gives "0".
    // "1.234.567" is refused because several points without a comma could not be a decimal sign.
    for (const auto& [tekst, verwacht] : decimalen) {
        SCOPED_TRACE(tekst);
        EXPECT_EQ(BeheerDecimaalInvoer(QString::fromUtf8(tekst)), verwacht);
    }
    // A Currency counts in ten-thousandths, so 125000 units are 12.5.
    EXPECT_EQ(BeheerBedragTekst(Currency::VanEenheden(125000)), u"12.5");
    EXPECT_EQ(BeheerBedragTekst(Currency()), u"0");
    EXPECT_EQ(BeheerBedrag(QStringLiteral("12.5")), Currency::VanEenheden(125000));
    // Gives 1234 units and not 1235: the fifth decimal does not raise the fourth.
    EXPECT_EQ(BeheerBedrag(QStringLiteral("0.12345")), Currency::VanEenheden(1234));  // four decimals
    // An unreadable amount becomes zero without a message, like the other converters.
    EXPECT_EQ(BeheerBedrag(QStringLiteral("x")), Currency());
}

// Texts for people: a decimal comma and no grouping of thousands. Plain numbers drop trailing
// zeros up to the given number of decimals; amounts keep two.
TEST(BeheerWaarden, TextsOfGridAndDialog)
{
    EXPECT_EQ(BeheerDecimaalTekst(21.0, 2), u"21");
    EXPECT_EQ(BeheerDecimaalTekst(1.75, 2), u"1,75");
    EXPECT_EQ(BeheerDecimaalTekst(1.5, 2), u"1,5");
    // Here the fifth decimal does round up, to 0,1235, whereas the amount converter above gives
    // 1234 units for the same text.
    EXPECT_EQ(BeheerDecimaalTekst(0.12345, 4), u"0,1235");
    EXPECT_EQ(BeheerDecimaalTekst(1234.5, 2), u"1234,5");
    // The value rounds to zero and must then not keep its minus sign as "-0".
    EXPECT_EQ(BeheerDecimaalTekst(-0.001, 2), u"0");
    EXPECT_EQ(BeheerBedragInvoerTekst(QStringLiteral("12.5")), u"12,50");
    EXPECT_EQ(BeheerBedragInvoerTekst(QStringLiteral("1234")), u"1234,00");
    // Half a cent rounds away from zero, so -0.005 becomes "-0,01" and not "0,00".
    EXPECT_EQ(BeheerBedragInvoerTekst(QStringLiteral("-0.005")), u"-0,01");
}

// BeheerControleerInvoer gives the message for a typed text, or an empty text when it is accepted.
// The required check comes before the check on the kind.
TEST(BeheerWaarden, TypedTextChecksGiveTheFirstMessage)
{
    // Builds a field without reader or writer. Kind and required flag are what varies between the
    // rows, and the caption returns in the messages.
    const auto veld = [](TBeheerSoort s, bool verplicht) {
        TBeheerVeld v = BeheerVeld(QStringLiteral("Btw %"), s, 60, {}, {});
        v.Verplicht = verplicht;
        return v;
    };
    using S = TBeheerSoort;
    struct TGeval {
        S Soort;
        bool Verplicht;
        const char* Tekst;
        const char* Melding;
    };
    // A required field of blanks counts as empty. A required whole number left empty asks to be
    // filled in and does not complain about its form. 99999999999 is too large for an int and gets
    // the same message as "1.5", and an amount may carry its euro sign.
    const TGeval gevallen[] = {
        {S::bsTekst, true, "  ", "Vul \"Btw %\" in."},
        {S::bsTekst, false, "", ""},
        {S::bsGetal, false, "12", ""},
        {S::bsGetal, false, "1.5", "\"Btw %\" moet een heel getal zijn."},
        {S::bsGetal, false, "99999999999", "\"Btw %\" moet een heel getal zijn."},
        {S::bsGetal, true, "", "Vul \"Btw %\" in."},
        {S::bsDecimaal, false, "1,75", ""},
        {S::bsDecimaal, false, "1.5", ""},
        {S::bsDecimaal, false, "1.234.567", "\"Btw %\" moet een getal zijn."},
        {S::bsDecimaal, false, "abc", "\"Btw %\" moet een getal zijn."},
        {S::bsBedrag, false, "€ 12,50", ""},
        {S::bsBedrag, false, "twaalf", "\"Btw %\" moet een bedrag zijn, bv. 12,50."},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Tekst);
        EXPECT_EQ(BeheerControleerInvoer(veld(g.Soort, g.Verplicht), QString::fromUtf8(g.Tekst)),
                  QString::fromUtf8(g.Melding));
    }
}

// The makers derive a field's flags from their arguments: without a writer it is read-only, and by
// default it appears in the dialog and is not required.
TEST(BeheerWaarden, FieldMakersAndActiveFilter)
{
    const TBeheerVeld zonder = BeheerVeld(QStringLiteral("A"), TBeheerSoort::bsTekst, 10,
                                          [](const TBeheerObj&) { return QString(); }, {});
    EXPECT_TRUE(zonder.AlleenLezen);
    EXPECT_TRUE(zonder.InVenster);
    EXPECT_FALSE(zonder.Verplicht);
    // The reader is empty but there is a writer, and the writer alone decides that the field can
    // be edited.
    const TBeheerVeld met = BeheerKeuzeVeld(QStringLiteral("B"), {QStringLiteral("x"), QStringLiteral("y")}, 0,
                                            {}, [](const TBeheerObj&, const QString&) {});
    EXPECT_FALSE(met.AlleenLezen);
    EXPECT_EQ(met.Soort, TBeheerSoort::bsKeuze);
    EXPECT_EQ(met.Keuzes, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    // The references come from a function, not a ready list, so the choices are fetched when Refs
    // is called.
    const TBeheerVeld ref = BeheerRefVeld(QStringLiteral("C"), 5, [] { return std::vector<TBeheerRef>{{4, QStringLiteral("d")}}; },
                                          {}, {});
    EXPECT_EQ(ref.Soort, TBeheerSoort::bsRef);
    // Calling an empty std::function throws, hence the check before the next line.
    ASSERT_TRUE(ref.Refs);
    EXPECT_EQ(ref.Refs().at(0).Id, 4);

    // The first argument tells whether inactive records are wanted too: false puts the filter
    // before the order, true leaves the query as it is.
    EXPECT_EQ(MetActiefFilter(false, QStringLiteral("$orderby=Naam")), u"$filter=Actief eq true&$orderby=Naam");
    EXPECT_EQ(MetActiefFilter(true, QStringLiteral("$orderby=Naam")), u"$orderby=Naam");
}

// ---------- the rules of each list ----------

// The field of a configuration by its caption.
const TBeheerVeld& Veld(const TBeheerConfig& c, const QString& kop)
{
    // The result refers into c.Velden, so the configuration must outlive it; the callers keep
    // theirs in a local variable. The first field with the caption wins.
    for (const TBeheerVeld& v : c.Velden)
        if (v.Kop == kop)
            return v;
    // A caption that was renamed ends the test with its name, instead of giving a reference to
    // nothing.
    throw std::runtime_error("geen veld " + kop.toStdString());
}

// Runs the readers and writers of the treatment fields directly on a record, without screen or
// server.
TEST(BeheerLijstRegels, TreatmentOnlineOptions)
{
    const TBeheerConfig c = BehandelingenConfig();
    const TBeheerVeld& verborgen = Veld(c, QStringLiteral("Niet online boekbaar (wel op de tarievenlijst)"));
    const TBeheerVeld& betaling = Veld(c, QStringLiteral("Online: betaling vooraf"));
    const TBeheerVeld& rust = Veld(c, QStringLiteral("Online: rusttijd na behandeling (minuten, leeg = instelling)"));
    // b refers to the record inside o, so what a writer does through o can be read from b. The
    // reference is valid as long as o holds that record.
    TBeheerObj o = BeheerObject<TBehandelingType>();
    TBehandelingType& b = Als<TBehandelingType>(o);

    // No value and false both read as unticked; the box cannot show the difference.
    const std::pair<std::optional<bool>, const char*> verborgenLezen[] = {
        {true, "1"}, {false, "0"}, {std::nullopt, "0"}};
    for (const auto& [waarde, tekst] : verborgenLezen) {
        b.OnlineVerborgen = waarde;
        EXPECT_EQ(verborgen.Lees(o), QString::fromUtf8(tekst));
    }
    const std::pair<const char*, std::optional<bool>> verborgenSchrijven[] = {
        {"1", true}, {"0", std::nullopt}, {"", std::nullopt}};
    for (const auto& [tekst, waarde] : verborgenSchrijven) {
        // Set to false before every write, so a null afterwards proves that the writer stored it
        // and did not merely leave an old null.
        b.OnlineVerborgen = false;
        verborgen.Schrijf(o, QString::fromUtf8(tekst));
        EXPECT_EQ(b.OnlineVerborgen, waarde) << tekst;
    }

    // Reading forces the stored number into the choices 0 to 3: 7 becomes "3" and -4 becomes "0".
    const std::pair<std::optional<int>, const char*> betalingLezen[] = {
        {std::nullopt, "0"}, {0, "0"}, {2, "2"}, {7, "3"}, {-4, "0"}};
    for (const auto& [waarde, tekst] : betalingLezen) {
        b.OnlineBetaling = waarde;
        EXPECT_EQ(betaling.Lees(o), QString::fromUtf8(tekst));
    }
    // The first choice is stored as null, and so is anything below it or unreadable. Just 1 to 3
    // are stored as numbers.
    const std::pair<const char*, std::optional<int>> betalingSchrijven[] = {
        {"0", std::nullopt}, {"-1", std::nullopt}, {"1", 1}, {"3", 3}, {"x", std::nullopt}};
    for (const auto& [tekst, waarde] : betalingSchrijven) {
        betaling.Schrijf(o, QString::fromUtf8(tekst));
        EXPECT_EQ(b.OnlineBetaling, waarde) << tekst;
    }

    // Blank gives null, but "abc" gives 0, since it is first read as a whole number and then held
    // between 0 and 240. The two differ: null follows the general setting, 0 does not.
    const std::pair<const char*, std::optional<int>> rustSchrijven[] = {
        {"300", 240}, {"-5", 0}, {"abc", 0}, {"   ", std::nullopt}, {"", std::nullopt}, {"15", 15}};
    for (const auto& [tekst, waarde] : rustSchrijven) {
        rust.Schrijf(o, QString::fromUtf8(tekst));
        EXPECT_EQ(b.BufferMinuten, waarde) << tekst;
    }
    b.BufferMinuten = std::nullopt;
    EXPECT_EQ(rust.Lees(o), u"");
    b.BufferMinuten = 10;
    EXPECT_EQ(rust.Lees(o), u"10");

    // Amounts keep four decimals.
    const TBeheerVeld& prijs = Veld(c, QStringLiteral("Prijs"));
    // Half a cent must survive: rounding to two decimals would turn 399550 units into 399500 or
    // 399600.
    prijs.Schrijf(o, QStringLiteral("39.955"));
    EXPECT_EQ(b.Prijs, Currency::VanEenheden(399550));
    EXPECT_EQ(prijs.Lees(o), u"39.955");

    // Kept in a variable because nieuw refers into it; a reference into a temporary would dangle.
    const TBeheerObj n = c.Nieuw();
    const TBehandelingType& nieuw = Als<TBehandelingType>(n);
    EXPECT_TRUE(nieuw.Actief);
    EXPECT_EQ(nieuw.DuurMinuten, 45);
    EXPECT_EQ(nieuw.BtwPercentage, 21.0);
    EXPECT_EQ(nieuw.Prijs, Currency());
    EXPECT_EQ(nieuw.OnlineBetaling, std::nullopt);
}

// A symbol is stored as a code but edited as its position in SymboolCodes, so the order of that
// list decides what the field reads and writes.
TEST(BeheerLijstRegels, SymbolsAndColours)
{
    ASSERT_EQ(SymboolCodes().size(), 19);
    EXPECT_EQ(SymboolCodes().at(0), u"cirkel");
    EXPECT_EQ(SymboolCodes().at(10), u"vierkant_diagonaal");
    EXPECT_EQ(SymboolCodes().at(18), u"golf");
    // The search ignores case. An unknown or empty code gives position 0 and therefore shows as
    // "cirkel".
    const std::pair<const char*, int> index[] = {
        {"cirkel", 0}, {"Ster", 11}, {"DUBBELE_STREEP", 17}, {"golf", 18}, {"zeshoek", 0}, {"", 0}};
    for (const auto& [code, i] : index)
        EXPECT_EQ(SymboolIndex(QString::fromUtf8(code)), i) << code;

    const TBeheerConfig c = CategorieenConfig();
    const TBeheerVeld& symbool = Veld(c, QStringLiteral("Symbool"));
    const TBeheerVeld& kleur = Veld(c, QStringLiteral("Kleur (#RRGGBB)"));
    TBeheerObj o = BeheerObject<TMarkeringCategorie>();
    TMarkeringCategorie& m = Als<TMarkeringCategorie>(o);
    m.Symbool = QStringLiteral("Ster");
    EXPECT_EQ(symbool.Lees(o), u"11");
    // Positions outside the list go to its nearest end: 25 becomes the last one, 18, "golf", and
    // -3 becomes the first.
    const std::pair<const char*, const char*> schrijven[] = {{"11", "ster"}, {"0", "cirkel"}, {"25", "golf"}, {"-3", "cirkel"}};
    for (const auto& [tekst, code] : schrijven) {
        symbool.Schrijf(o, QString::fromUtf8(tekst));
        EXPECT_EQ(m.Symbool, QString::fromUtf8(code)) << tekst;
    }

    // The colour is cut to nine characters before the check sees it.
    const std::pair<const char*, bool> kleuren[] = {
        {"#E03030", true}, {"E03030", false}, {"#E0303", false}, {"#E03030FF", false}, {"#E03030FFAA", false}};
    // "#E03030FFAA" is cut to "#E03030FF" and still refused. A cut at seven characters would turn
    // it into a valid colour that the user did not type.
    for (const auto& [tekst, goed] : kleuren) {
        kleur.Schrijf(o, QString::fromUtf8(tekst));
        EXPECT_LE(m.KleurHex.size(), 9);
        // An empty text from Controle means accepted. The record has no name here, so this check
        // looks at the colour and not at the name.
        EXPECT_EQ(c.Controle(o), goed ? QString() : QStringLiteral("Schrijf de kleur als #RRGGBB, bv. #E03030.")) << tekst;
    }
    const TBeheerObj n = c.Nieuw();
    const TMarkeringCategorie& nieuw = Als<TMarkeringCategorie>(n);
    EXPECT_EQ(nieuw.Symbool, u"cirkel");
    EXPECT_EQ(nieuw.KleurHex, u"#FF0000");
    EXPECT_TRUE(nieuw.Actief);
}

// Checks the order of the two messages, the length of a code and the day on which the planned mark
// disappears.
TEST(BeheerLijstRegels, VatRateCheckCodeAndPlannedMark)
{
    // Fixed before Nieuw is called, since a new rate takes its start date from the clock.
    TVasteKlok klok(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    const TBeheerConfig c = BtwTarievenConfig();
    TBeheerObj o = c.Nieuw();
    TBtwTarief& t = Als<TBtwTarief>(o);
    EXPECT_EQ(t.GeldigVanaf, QDate(2026, 3, 10));
    EXPECT_EQ(c.Controle(o), u"Vul de code in (bv. HOOG, LAAG, NUL).");
    // A code of blanks is refused just like an empty one.
    t.Code = QStringLiteral("  ");
    EXPECT_EQ(c.Controle(o), u"Vul de code in (bv. HOOG, LAAG, NUL).");
    t.Code = QStringLiteral("HOOG");
    EXPECT_EQ(c.Controle(o), u"");
    // With the code filled in, the check reaches the date; an invalid QDate stands for an emptied
    // field.
    t.GeldigVanaf = QDate();
    EXPECT_EQ(c.Controle(o), u"Vul de datum \"geldig vanaf\" in.");

    // Twenty-five letters go in and the first twenty, up to T, are kept, without a message.
    Veld(c, QStringLiteral("Code")).Schrijf(o, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_EQ(t.Code, u"ABCDEFGHIJKLMNOPQRST");

    // Found by position, because the mark has no caption to search for; it must stay the last
    // field of the configuration.
    const TBeheerVeld& gepland = c.Velden.back();
    EXPECT_FALSE(gepland.InVenster);
    EXPECT_TRUE(gepland.AlleenLezen);
    // Planned means strictly later than today: tomorrow is marked, today and earlier are not, and
    // neither is a missing date.
    const std::pair<QDate, const char*> dagen[] = {
        {QDate(2026, 3, 11), "gepland"}, {QDate(2026, 3, 10), ""}, {QDate(2025, 1, 1), ""}, {QDate(), ""}};
    for (const auto& [dag, tekst] : dagen) {
        t.GeldigVanaf = dag;
        EXPECT_EQ(gepland.Lees(o), QString::fromUtf8(tekst)) << dag.toString().toStdString();
    }
    // The same configuration gives another answer once the clock moves on, so the reader asks for
    // today at each call and does not keep the day it was built.
    klok.Zet(QDateTime(QDate(2026, 3, 11), QTime(0, 1)));
    t.GeldigVanaf = QDate(2026, 3, 11);
    EXPECT_EQ(gepland.Lees(o), u"");
}

// Both choice fields write a position into an enum and must keep it within range; the role must
// have no way to be written.
TEST(BeheerLijstRegels, AccountChoicesClampedAndRoleNeverWritten)
{
    const TBeheerConfig c = RekeningschemaConfig();
    const TBeheerVeld& rol = Veld(c, QStringLiteral("Rol"));
    EXPECT_TRUE(rol.AlleenLezen);
    // There is no writer function at all, so a caller has to test for it before calling.
    EXPECT_FALSE(rol.Schrijf);
    EXPECT_EQ(rol.Uitleg, u"De rol (bv. debiteuren, kas) wordt door de boekhouding gebruikt en is hier niet te wijzigen.");

    TBeheerObj o = c.Nieuw();
    TGrootboekrekening& r = Als<TGrootboekrekening>(o);
    EXPECT_EQ(r.Soort, TRekeningSoort::rsKosten);
    EXPECT_EQ(r.Toewijzing, TBtwToewijzing::btAlgemeen);
    EXPECT_EQ(r.Rol, std::nullopt);
    const TBeheerVeld& soort = Veld(c, QStringLiteral("Soort"));
    const TBeheerVeld& toewijzing = Veld(c, QStringLiteral("Btw-toewijzing"));
    // "-1" is no choice (the read of a value the client does not know): what is stored stays.
    const std::pair<const char*, int> keuzes[] = {{"0", 0}, {"2", 2}, {"3", 3}, {"9", 3}, {"-1", 3}, {"x", 0}};
    // The rows build on each other: "9" is brought down to 3, "-1" then leaves that 3 in place,
    // and "x" reads as 0. In another order the "-1" row would expect another number.
    for (const auto& [tekst, n] : keuzes) {
        soort.Schrijf(o, QString::fromUtf8(tekst));
        toewijzing.Schrijf(o, QString::fromUtf8(tekst));
        EXPECT_EQ(int(r.Soort), n) << tekst;
        EXPECT_EQ(int(r.Toewijzing), n) << tekst;
    }
    // Set on the record itself, to show that reading gives the position as text: rsOmzet is "2".
    r.Soort = TRekeningSoort::rsOmzet;
    EXPECT_EQ(soort.Lees(o), u"2");
    Veld(c, QStringLiteral("Nummer")).Schrijf(o, QStringLiteral("1234567890123456789012345"));
    EXPECT_EQ(r.Nummer, u"12345678901234567890");
    // The writer stores 0 for a text it cannot read; the dialog's check on decimals refuses such a
    // text before it gets this far.
    Veld(c, QStringLiteral("Btw %")).Schrijf(o, QStringLiteral("abc"));
    EXPECT_EQ(r.BtwPercentage, 0.0);
}

// Pins the shape of the six lists: names, visible columns, the column that stretches, the active
// flag, the dialog width and a working maker of new records.
TEST(BeheerLijstRegels, FreshRecordsWithTheirShape)
{
    // Strek is a position counted from 0. A Breedte of 0 means that the configuration sets no
    // dialog width of its own.
    struct TVorm {
        TBeheerConfig C;
        const char* Naam;
        int Kolommen;
        int Strek;
        bool Actief;
        float Breedte;
    };
    const TVorm vormen[] = {
        {BtwTarievenConfig(), "btwtarieven", 5, 3, false, 0},
        {VerzekeraarsConfig(), "verzekeraars", 6, 4, true, 0},
        {CategorieenConfig(), "categorieen", 5, 0, true, 0},
        {KlantgroepenConfig(), "klantgroepen", 7, 0, true, 0},
        {BehandelingenConfig(), "behandelingen", 7, 0, true, 640},
        {RekeningschemaConfig(), "rekeningschema", 7, 1, true, 620},
    };
    for (const TVorm& v : vormen) {
        SCOPED_TRACE(v.Naam);
        EXPECT_EQ(v.C.Naam, QString::fromUtf8(v.Naam));
        int kolommen = 0;
        // Only a field with a width is a grid column; the ones shown just in the dialog have none
        // and are not counted.
        for (const TBeheerVeld& f : v.C.Velden)
            kolommen += f.Breedte > 0;
        EXPECT_EQ(kolommen, v.Kolommen);
        EXPECT_EQ(v.C.StrekKolom, v.Strek);
        // The functions are tested for being set, not called. The VAT rates have neither, which
        // agrees with the missing box for inactive records on their screen.
        EXPECT_EQ(bool(v.C.IsActief), v.Actief);
        EXPECT_EQ(bool(v.C.ZetActief), v.Actief);
        EXPECT_FALSE(v.C.MagVerwijderen);
        EXPECT_EQ(v.C.VensterBreedte, v.Breedte);
        ASSERT_TRUE(v.C.Nieuw);
        // Each call makes a new object.
        EXPECT_NE(v.C.Nieuw().get(), v.C.Nieuw().get());
    }
    EXPECT_EQ(BeheerConfigVan(QStringLiteral("BtwTarievenConfig"), nullptr)->Titel, u"Btw-tarieven");
    EXPECT_EQ(BeheerConfigVan(QStringLiteral("RekeningschemaConfig"), nullptr)->Enkelvoud, u"grootboekrekening");
    // An unknown routine gives no configuration, so a caller must test the result before using it.
    EXPECT_FALSE(BeheerConfigVan(QStringLiteral("OnbekendConfig"), nullptr));
}

// The same check for ten further lists, which differ more: some cannot switch a record on or off,
// one allows deleting, and one has no new records.
TEST(BeheerLijstRegels, ReferringListsHaveTheirShape)
{
    struct TVorm {
        const char* Routine;
        const char* Naam;
        int Kolommen;
        int Strek;
        bool Actief;    // IsActief
        bool Wissel;    // ZetActief
        bool Weg;       // MagVerwijderen
        bool Nieuw;
        float Breedte;
        const char* Knop;
    };
    // Two rows stand apart. The blokkades know an active state but cannot switch it, and are
    // deleted instead; the toegangslog is for reading, with no maker, no switch and no deleting.
    const TVorm vormen[] = {
        {"KostensoortenConfig", "kostensoorten", 8, 1, true, true, false, true, 0, ""},
        {"ArtikelgroepenConfig", "artikelgroepen", 4, 0, true, true, false, true, 0, ""},
        {"LeveranciersConfig", "leveranciers", 7, 0, true, true, false, true, 640, ""},
        {"VestigingenConfig", "vestigingen", 9, 1, true, true, false, true, 0, "Kamers..."},
        {"WkkgzConfig", "wkkgz", 6, 3, false, false, false, true, 640, ""},
        {"KortingenConfig", "kortingen", 5, 0, true, true, false, true, 0, ""},
        {"MedewerkersConfig", "medewerkers", 7, 0, true, true, false, true, 620, "Werktijden..."},
        {"VasteLastenConfig", "vastelasten", 9, 0, true, true, false, true, 640, "Inkoopfacturen maken"},
        {"BlokkadesConfig", "blokkades", 5, 4, true, false, true, true, 0, ""},
        {"ToegangslogConfig", "toegangslog", 6, 3, false, false, false, false, 0, ""},
    };
    for (const TVorm& v : vormen) {
        SCOPED_TRACE(v.Routine);
        // The second argument is null here, so building these configurations and reading their
        // shape has to work without it.
        const std::optional<TBeheerConfig> c = BeheerConfigVan(QString::fromUtf8(v.Routine), nullptr);
        // Ends the test for an unknown routine, since the lines below read through the optional.
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->Naam, QString::fromUtf8(v.Naam));
        int kolommen = 0;
        for (const TBeheerVeld& f : c->Velden)
            kolommen += f.Breedte > 0;
        EXPECT_EQ(kolommen, v.Kolommen);
        EXPECT_EQ(c->StrekKolom, v.Strek);
        EXPECT_EQ(bool(c->IsActief), v.Actief);
        EXPECT_EQ(bool(c->ZetActief), v.Wissel);
        EXPECT_EQ(c->MagVerwijderen, v.Weg);
        EXPECT_EQ(bool(c->Nieuw), v.Nieuw);
        EXPECT_EQ(c->VensterBreedte, v.Breedte);
        // Most of these lists have no button of their own, and the empty check keeps the first
        // element from being read then. Further buttons are not compared.
        EXPECT_EQ(c->Knoppen.empty() ? QString() : c->Knoppen[0].Tekst, QString::fromUtf8(v.Knop));
    }
}

} // namespace
