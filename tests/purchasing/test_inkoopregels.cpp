// The rules of the purchase screens without widgets: texts, the row ids of
// the tree, filters, colours, the VAT arithmetic of a line, the readers of
// the edit fields and the documents, and the file picker's tables.

#include "uFmxVoorraad.h"
#include "uInkoopRegels.h"
#include "uKvlBouw.h"
#include "uKvlRapport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Feeds hand-made amounts, texts, dates and invoices to free functions and compares the results
// with expected values written out beside each input. Most tests are tables walked by one loop,
// with the input streamed into the failure text so a broken row can be found. Geld and Factuur
// build the shared input; no state passes between the plain tests. The file picker tests use a
// fixture that swaps two dialog hooks before a test and puts the former ones back after it. The
// PrintTo overloads stand outside the unnamed namespace because googletest finds them through the
// namespace of QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(u" | ").toStdString(); }

namespace {

// Amounts come in as text with a decimal point, not as a double: 0.45 has no exact binary form,
// and the rounding tests depend on exact ties.
Currency Geld(const char* t)
{
    return Currency::VanTekst(QString::fromLatin1(t)).value();
}

// The filter, colour and info line tests rely on these exact texts, so changing one here shifts
// their expected results. Leaving out verval gives a null date, meaning no due date. The source,
// payment date and booker keep their defaults until a test sets them.
TInkoopGridFactuur Factuur(int status, const QDate& verval = {})
{
    TInkoopGridFactuur f;
    f.Id = 5;
    f.Status.Lees(QJsonValue(status)); // an ordinal as the server may send it
    f.Verval = verval;
    f.Leverancier = u"Pedi-Groothandel"_s;
    f.Nummer = u"F-2026-17"_s;
    f.Omschrijving = u"Verband en mesjes"_s;
    f.Notitie = u"Levering in twee delen"_s;
    f.Incl = Geld("1234.5");
    // The word "Scalpelmesjes" occurs in this line and nowhere in the header texts, which lets the
    // filter test show that invoice lines are not searched.
    TInkoopRegelBewerk r;
    r.Omschrijving = u"Scalpelmesjes nr. 15"_s;
    f.Regels.push_back(r);
    return f;
}

} // namespace

TEST(InkoopRegels, LineVatFromExclRoundsTiesToEven)
{
    struct Geval {
        const char* Excl;
        double Procent;
        const char* Btw;
        const char* Incl;
    };
    // Ties go to the even cent: 10% of 0.25 is 0.025 and gives 0.02, while 10% of 0.15 is 0.015
    // and also gives 0.02. 0.35 and 0.45 both land on 0.04, from 0.035 and 0.045. No tie is
    // involved in 19.99 at 9%: 1.7991 becomes 1.80.
    const Geval gevallen[] = {
        {"10", 21, "2.1", "12.1"},   {"0.5", 21, "0.1", "0.6"},    {"0.25", 10, "0.02", "0.27"},
        {"0.45", 10, "0.04", "0.49"}, {"0.15", 10, "0.02", "0.17"}, {"0.35", 10, "0.04", "0.39"},
        {"0", 21, "0", "0"},          {"19.99", 9, "1.8", "21.79"}, {"100", 0, "0", "100"},
    };
    for (const Geval& g : gevallen) {
        const TRegelBedragen r = RekenUitExcl(Geld(g.Excl), g.Procent);
        EXPECT_EQ(r.Btw, Geld(g.Btw)) << g.Excl << " @ " << g.Procent;
        EXPECT_EQ(r.Incl, Geld(g.Incl)) << g.Excl << " @ " << g.Procent;
    }
}

TEST(InkoopRegels, LineBackFromInclAlwaysAddsUp)
{
    // The net amount is divided out and rounded first, and VAT is what remains. For 10 at 9%, 10 /
    // 1.09 = 9.174 gives 9.17, and 10 - 9.17 leaves 0.83. Rounding both parts separately could
    // lose or gain a cent.
    EXPECT_EQ(RekenUitIncl(Geld("12.1"), 21).Excl, Geld("10"));
    EXPECT_EQ(RekenUitIncl(Geld("12.1"), 21).Btw, Geld("2.1"));
    EXPECT_EQ(RekenUitIncl(Geld("10"), 9).Excl, Geld("9.17"));
    EXPECT_EQ(RekenUitIncl(Geld("10"), 9).Btw, Geld("0.83"));
    // Sweeps gross amounts up to 200 euro. The step of 7 shares no factor with 100, so the sweep
    // passes through all cent endings from 00 to 99.
    for (double p : {0.0, 5.5, 9.0, 21.0})
        for (qint64 centen = 1; centen <= 20000; centen += 7) {
            // One cent is 100 units, so incl is a whole number of cents. With Excl also checked to
            // be a multiple of 100, the VAT part must be whole cents too.
            const Currency incl = Currency::VanEenheden(centen * 100);
            const TRegelBedragen r = RekenUitIncl(incl, p);
            ASSERT_EQ(r.Excl + r.Btw, incl) << centen << " @ " << p;
            ASSERT_EQ(r.Excl.Eenheden() % 100, 0) << centen << " @ " << p;
        }
}

TEST(InkoopRegels, NumberTextsReadPercentSignsBlanksAndBothDecimalMarks)
{
    struct Geval {
        QString Tekst;
        bool Ok;
        double Getal;
    };
    // A dot is a decimal mark when it stands alone, as in "5.5", but a thousands separator when a
    // comma follows, as in "1.234,5". A percent sign without digits is refused like an empty text.
    const Geval gevallen[] = {{u"21 %"_s, true, 21}, {u"21%"_s, true, 21},      {u" 21 "_s, true, 21},
                              {u"5,5"_s, true, 5.5}, {u"5.5"_s, true, 5.5},     {u"1.234,5"_s, true, 1234.5},
                              {u"-2"_s, true, -2},   {u""_s, false, 0},          {u"twee"_s, false, 0},
                              {u"%"_s, false, 0}};
    for (const Geval& g : gevallen) {
        // The start value -99 occurs in no row, so a reader that reports success without storing a
        // number is caught. What d holds after a refusal is left unchecked.
        double d = -99;
        EXPECT_EQ(LeesGetalTekst(g.Tekst, d), g.Ok) << g.Tekst.toStdString();
        if (g.Ok) {
            EXPECT_DOUBLE_EQ(d, g.Getal) << g.Tekst.toStdString();
        }
    }
}

TEST(InkoopRegels, CellAndFieldTexts)
{
    // Grid cells group thousands with dots; the edit field text further down does not, so 1234.5
    // reads "1.234,50" in a cell and "1234,50" in a field.
    EXPECT_EQ(RegelBedrag(Geld("1234.5")), u"1.234,50"_s);
    EXPECT_EQ(RegelBedrag(Geld("-1234567.891")), u"-1.234.567,89"_s);
    // Display rounding takes half a cent up to 0,01, unlike the VAT calculation, where ties go to
    // the even cent and this would become 0,00.
    EXPECT_EQ(RegelBedrag(Geld("0.005")), u"0,01"_s);
    EXPECT_EQ(BedragVeldTekst(Geld("1234.5")), u"1234,50"_s);
    EXPECT_EQ(BedragVeldTekst(Geld("-3")), u"-3,00"_s);
    EXPECT_EQ(RegelGetal(21), u"21"_s);
    EXPECT_EQ(RegelGetal(5.5), u"5,5"_s);
    // Numbers show at most two decimals and drop trailing zeros, so 1.256 becomes "1,26" and 0.001
    // shrinks to a bare "0".
    EXPECT_EQ(RegelGetal(1.256), u"1,26"_s);
    EXPECT_EQ(RegelGetal(0.001), u"0"_s);
    EXPECT_EQ(GetalVeldTekst(-1.5), u"-1,5"_s);
    EXPECT_EQ(FacturenTekst(0), u"0 facturen"_s);
    EXPECT_EQ(FacturenTekst(1), u"1 factuur"_s);
    EXPECT_EQ(FacturenTekst(2), u"2 facturen"_s);
    // Unreadable input returns the amount passed as second argument, so a typing error leaves the
    // old value of 7 standing. A euro sign and thousands dots are accepted.
    EXPECT_EQ(LeesBedragVeld(u"12,5x"_s, Geld("7")), Geld("7"));
    EXPECT_EQ(LeesBedragVeld(u"€ 1.234,50"_s, Geld("7")), Geld("1234.5"));
}

TEST(InkoopRegels, LeavingAHeaderAmountKeepsInclEqualToExclPlusVat)
{
    struct Geval {
        TKopVeld Veld;
        const char *Excl, *Btw, *Incl;
        const char *NExcl, *NBtw, *NIncl;
    };
    // Btw is an amount here, not a percentage: 1234.5 + 21 = 1255.5. Leaving Incl keeps the VAT
    // and recalculates Excl, 150 - 21 = 129. Leaving Btw normally recalculates Incl, so 100 + 9
    // replaces 121 by 109. With Excl still zero and Incl filled, the net amount is derived
    // instead: 121 - 21 = 100.
    const Geval gevallen[] = {
        {TKopVeld::Excl, "1234.5", "21", "0", "1234.5", "21", "1255.5"},
        {TKopVeld::Incl, "100", "21", "150", "129", "21", "150"},
        {TKopVeld::Btw, "0", "21", "121", "100", "21", "121"},
        {TKopVeld::Btw, "100", "9", "121", "100", "9", "109"},
    };
    for (const Geval& g : gevallen) {
        const TRegelBedragen r = BedragVerlaten(g.Veld, Geld(g.Excl), Geld(g.Btw), Geld(g.Incl));
        EXPECT_EQ(r.Excl, Geld(g.NExcl));
        EXPECT_EQ(r.Btw, Geld(g.NBtw));
        EXPECT_EQ(r.Incl, Geld(g.NIncl));
    }
}

TEST(InkoopRegels, PaymentDateIsDayMonthYearWithDashes)
{
    struct Geval {
        QString Tekst;
        QDate Datum;
    };
    // Single digits and surrounding blanks are fine, but the order and the dashes are fixed. Days
    // that do not exist are refused rather than moved into the next month: 29 February passes in
    // leap year 2028 and fails in 2026.
    const Geval gevallen[] = {{u"15-11-2026"_s, QDate(2026, 11, 15)}, {u" 1-3-2026 "_s, QDate(2026, 3, 1)},
                              {u"29-02-2028"_s, QDate(2028, 2, 29)},  {u"31-02-2026"_s, {}},
                              {u"29-02-2026"_s, {}},                  {u"2026-11-15"_s, {}},
                              {u"15/11/2026"_s, {}},                  {u""_s, {}}};
    for (const Geval& g : gevallen) {
        // Starts as a null date, which is also the expected outcome of a refused text, so a
        // refusal must not leave a half-read date behind.
        QDate d;
        EXPECT_EQ(LeesBetaalDatum(g.Tekst, d), g.Datum.isValid()) << g.Tekst.toStdString();
        EXPECT_EQ(d, g.Datum) << g.Tekst.toStdString();
    }
}

TEST(InkoopRegels, RowIdsMapBackToTheirInvoice)
{
    // Maps line id to invoice id. Line rows need it because their row id carries the line's own
    // id, whereas the other kinds carry the invoice id.
    const QHash<int, int> regels{{7, 5}, {9, 6}};
    struct Geval {
        int Rij;
        TInkoopRijSoort Soort;
        int Factuur;
    };
    const Geval gevallen[] = {{5, TInkoopRijSoort::Factuur, 5},
                              {399999999, TInkoopRijSoort::Factuur, 399999999},
                              {400000005, TInkoopRijSoort::Kop, 5},
                              {800000007, TInkoopRijSoort::Regel, 5},
                              {800000009, TInkoopRijSoort::Regel, 6},
                              {800000008, TInkoopRijSoort::Regel, 0},
                              {1200000006, TInkoopRijSoort::Nieuw, 6}};
    for (const Geval& g : gevallen) {
        EXPECT_EQ(InkoopRijSoort(g.Rij), g.Soort) << g.Rij;
        EXPECT_EQ(FactuurVanRij(g.Rij, regels), g.Factuur) << g.Rij;
    }
}

TEST(InkoopRegels, StatusAndTextFilters)
{
    // status choice by invoice status: concept, booked, paid, one this
    // program does not know (ordinal 3)
    const bool verwacht[5][4] = {{true, true, true, true},
                                 {true, false, false, false},
                                 {false, true, false, false},
                                 {false, false, true, false},
                                 {true, true, false, true}};
    // Rows of the table are filter choices, columns are statuses. Choice 0 lets everything through
    // and choice 4 everything but paid. The unknown status shows up under those two, so such an
    // invoice stays findable without posing as one of the known statuses.
    for (int keuze = 0; keuze < 5; ++keuze)
        for (int status = 0; status < 4; ++status)
            EXPECT_EQ(InkoopPast(Factuur(status), keuze, {}), verwacht[keuze][status]) << keuze << ' ' << status;

    struct Geval {
        QString Filter;
        bool Past;
    };
    // The filter is trimmed and ignores case. "handel f-2026" matches because supplier and number
    // are joined by one space, so a search may run from one field into the next. Amounts match as
    // the grid shows them: "1.234,50" is found, "1234,50" is not.
    const Geval gevallen[] = {{u"  PEDI "_s, true},       {u"f-2026-17"_s, true}, {u"mesjes"_s, true},
                              {u"twee delen"_s, true},    {u"1.234,50"_s, true},  {u"handel f-2026"_s, true},
                              {u"scalpelmesjes"_s, false}, {u"1234,50"_s, false}};
    for (const Geval& g : gevallen)
        EXPECT_EQ(InkoopPast(Factuur(0), skAlle, g.Filter), g.Past) << g.Filter.toStdString();
}

TEST(InkoopRegels, CellColours)
{
    // Today is passed in as an argument, which keeps the overdue cases independent of the clock.
    const QDate vandaag(2026, 6, 15);
    using S = TInkoopRijSoort;
    struct Geval {
        const char* Naam;
        S Soort;
        int Kolom;
        TInkoopGridFactuur F;
        bool Open;
        TAlphaColor Achter, Tekst;
        bool Vet, Cursief;
    };
    // A colour of 0 means the cell sets none. Overdue needs booked status and a due date before
    // today, so 14 June turns red and 15 June does not; the zero date of 1899 counts as no due
    // date. On an expanded invoice the warning colours win over the blue, but the bold stays. Line
    // text turns grey once booked, except in columns 1, 4 and 9; concept lines keep their normal
    // colour.
    const Geval gevallen[] = {
        {"booked, due yesterday", S::Factuur, 11, Factuur(1, QDate(2026, 6, 14)), false, 0xFFFFD5D5, 0xFF800000, false, false},
        {"booked, due today", S::Factuur, 11, Factuur(1, vandaag), false, 0, 0, false, false},
        {"paid, due long ago", S::Factuur, 11, Factuur(2, QDate(2026, 1, 1)), false, 0, 0, false, false},
        {"booked, no due date", S::Factuur, 11, Factuur(1), false, 0, 0, false, false},
        {"booked, zero due date", S::Factuur, 11, Factuur(1, QDate(1899, 12, 30)), false, 0, 0, false, false},
        {"concept status", S::Factuur, 12, Factuur(0), false, 0xFFFFEECC, 0, false, false},
        {"paid status", S::Factuur, 12, Factuur(2), false, 0xFFD9F2D9, 0, false, false},
        {"booked status", S::Factuur, 12, Factuur(1), false, 0, 0, false, false},
        {"expanded invoice", S::Factuur, 3, Factuur(1), true, 0xFFDAE9F6, 0, true, false},
        {"expanded concept status", S::Factuur, 12, Factuur(0), true, 0xFFFFEECC, 0, true, false},
        {"expanded overdue", S::Factuur, 11, Factuur(1, QDate(2026, 6, 1)), true, 0xFFFFD5D5, 0xFF800000, true, false},
        {"heading", S::Kop, 5, Factuur(0), true, 0xFFEEEEEE, 0xFF6D6D6D, true, false},
        {"booked line amount", S::Regel, 5, Factuur(1), true, 0xFFF5F9FC, 0xFF6D6D6D, false, false},
        {"booked line quantity", S::Regel, 1, Factuur(1), true, 0xFFF5F9FC, 0, false, false},
        {"paid line article", S::Regel, 4, Factuur(2), true, 0xFFF5F9FC, 0, false, false},
        {"paid line treatment", S::Regel, 9, Factuur(2), true, 0xFFF5F9FC, 0, false, false},
        {"concept line", S::Regel, 5, Factuur(0), true, 0xFFF5F9FC, 0, false, false},
        {"new-line row", S::Nieuw, 2, Factuur(0), true, 0xFFF5F9FC, 0xFF6D6D6D, false, true},
    };
    for (const Geval& g : gevallen) {
        const TKvlCelOpmaak o = InkoopOpmaak(g.Soort, g.Kolom, g.F, g.Open, vandaag);
        EXPECT_EQ(o.Achtergrond, g.Achter) << g.Naam;
        EXPECT_EQ(o.Tekstkleur, g.Tekst) << g.Naam;
        EXPECT_EQ(o.Vet, g.Vet) << g.Naam;
        EXPECT_EQ(o.Cursief, g.Cursief) << g.Naam;
    }
}

TEST(InkoopRegels, InfoLine)
{
    // With no invoice selected, a null pointer is valid input and gives the general hint.
    EXPECT_EQ(InkoopInfoTekst(nullptr), u"Klik op een factuur om de regels te tonen. Wijzigen: dubbelklik. Bestanden "
                                        u"kunnen op het scherm worden gesleept."_s);
    TInkoopGridFactuur f = Factuur(0);
    f.Bron = TInkoopBron::ibBon;
    EXPECT_EQ(InkoopInfoTekst(&f), u"Pedi-Groothandel  ·  Concept  ·  Kassabon      Dubbelklik = wijzigen, +/- = "
                                   u"uit/inklappen, F5 = vernieuwen"_s);
    // Payment date and booker join the line when they are filled in. The hint at the end follows
    // the status: a paid or booked invoice lists the few fields that can still be changed, a
    // concept offers the double click.
    f = Factuur(2);
    f.Bron = TInkoopBron::ibVasteLast;
    f.BetaaldOp = QDate(2026, 6, 3);
    f.GeboektDoor = u"Anna Admin"_s;
    EXPECT_EQ(InkoopInfoTekst(&f), u"Pedi-Groothandel  ·  Betaald  ·  Vaste last  ·  betaald op 03-06-2026  ·  "
                                   u"geboekt door Anna Admin      Geboekt: alleen btw-behandeling, notitie, artikel en "
                                   u"aantal zijn te wijzigen"_s);
    // the server's zero date is no payment date
    f = Factuur(1);
    f.BetaaldOp = QDate(1899, 12, 30);
    EXPECT_EQ(InkoopInfoTekst(&f), u"Pedi-Groothandel  ·  Geboekt  ·  Handmatig      Geboekt: alleen btw-behandeling, "
                                   u"notitie, artikel en aantal zijn te wijzigen"_s);
    // values this program does not know show as they came and offer nothing
    struct Onbekend {
        QJsonValue Status, Bron;
        const char* Tekst;
    };
    // An unknown text is shown in its own spelling; an unknown number has no text to show and
    // becomes "onbekend". Neither row expects a hint after the source.
    const Onbekend onbekend[] = {
        {u"ikGearchiveerd"_s, u"ibScanner"_s, "Pedi-Groothandel  ·  ikGearchiveerd  ·  ibScanner"},
        {7, 12, "Pedi-Groothandel  ·  onbekend  ·  onbekend"},
    };
    for (const Onbekend& o : onbekend) {
        f = Factuur(0);
        f.Status.Lees(o.Status);
        f.Bron.Lees(o.Bron);
        EXPECT_EQ(InkoopInfoTekst(&f), QString::fromUtf8(o.Tekst));
    }
}

TEST(InkoopRegels, DocumentKindsSizesAndOpenNames)
{
    // A code that is not known, such as "contract", comes back unchanged. The upper-case "PDF" row
    // holds whether it is recognised or merely passed through.
    const std::pair<QString, QString> soorten[] = {{u"pdf"_s, u"PDF"_s},   {u"foto"_s, u"Foto"_s},
                                                   {u"bon"_s, u"Kassabon"_s}, {u"email"_s, u"E-mail"_s},
                                                   {u"pakbon"_s, u"Pakbon"_s}, {u"PDF"_s, u"PDF"_s},
                                                   {u"contract"_s, u"contract"_s}};
    for (const auto& [code, tekst] : soorten)
        EXPECT_EQ(DocSoort(code), tekst);
    // Kilobytes are rounded down with a minimum of 1, so 2047 bytes is 1 kB and 1048575 bytes is
    // 1023 kB. From 1048576 bytes on the text switches to MB with one decimal: 1572864 / 1048576 =
    // 1,5.
    const std::pair<qint64, QString> groottes[] = {{0, u"1 kB"_s},          {500, u"1 kB"_s},
                                                   {2047, u"1 kB"_s},       {1048575, u"1023 kB"_s},
                                                   {1048576, u"1,0 MB"_s},  {1572864, u"1,5 MB"_s},
                                                   {15728640, u"15,0 MB"_s}};
    for (const auto& [bytes, tekst] : groottes)
        EXPECT_EQ(DocGrootte(bytes), tekst) << bytes;
    // An extension is added when the name has none: .pdf for PDF and .jpg for the image, PNG
    // included. A name that already has one is kept, even where the type disagrees.
    EXPECT_EQ(BijlageBestandsnaam(u"scan"_s, u"application/pdf"_s), u"scan.pdf"_s);
    EXPECT_EQ(BijlageBestandsnaam(u"scan"_s, u"image/png"_s), u"scan.jpg"_s);
    EXPECT_EQ(BijlageBestandsnaam(u"Factuur.PDF"_s, u"image/png"_s), u"Factuur.PDF"_s);
}

TEST(InkoopRegels, MimeTables)
{
    // The extension counts regardless of case and is taken from the file name alone: the dot in
    // the folder "map.pdf" gives "zonder" no type. An empty result means the type is not
    // supported.
    const std::pair<QString, QString> heen[] = {
        {u"/tmp/a.pdf"_s, u"application/pdf"_s}, {u"FOTO.JPG"_s, u"image/jpeg"_s}, {u"x.jpeg"_s, u"image/jpeg"_s},
        {u"x.png"_s, u"image/png"_s},            {u"x.webp"_s, u"image/webp"_s}, {u"x.heic"_s, u"image/heic"_s},
        {u"x.doc"_s, u"application/msword"_s},
        {u"x.docx"_s, u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s},
        {u"x.xls"_s, u"application/vnd.ms-excel"_s},
        {u"x.xlsx"_s, u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s},
        {u"x.txt"_s, u"text/plain"_s},           {u"x.heif"_s, QString()},       {u"x.rtf"_s, QString()},
        {u"zonder"_s, QString()},                {u"map.pdf/zonder"_s, QString()}};
    for (const auto& [bestand, mime] : heen)
        EXPECT_EQ(MimeVoorExtensie(bestand), mime) << bestand.toStdString();
    // Unlike the attachment names above, PNG gets its own extension here; .jpg is also the
    // fallback for a missing type.
    const std::pair<QString, QString> terug[] = {{u"image/png"_s, u".png"_s},  {u"image/webp"_s, u".webp"_s},
                                                 {u"image/heic"_s, u".heic"_s}, {u"application/pdf"_s, u".pdf"_s},
                                                 {u"image/jpeg"_s, u".jpg"_s},  {QString(), u".jpg"_s}};
    for (const auto& [mime, ext] : terug)
        EXPECT_EQ(ExtensieVoorMime(mime), ext) << mime.toStdString();
}

TEST(InkoopRegels, SmallFieldTextsWhateverTheLocale)
{
    const QLocale vorige;
    // In the C locale the comma separates thousands, so a reader that followed the default locale
    // could take "2,500" for 2500. The default counts for the whole process, hence the copy taken
    // first.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(LeesGetal(u" 12 "_s, -1), 12);
    EXPECT_EQ(LeesGetal(QString(), -1), -1);
    EXPECT_EQ(LeesGetal(u"12,5"_s, -1), -1);
    // a Dutch user's "2,500" or "1.000" is no whole number: never a thousand times too much
    const std::pair<QString, int> getallen[] = {
        {u"2,500"_s, -1}, {u"12,500"_s, -1}, {u"1.000"_s, -1}, {u" 7 "_s, 7},   {u"-3"_s, -3},
        {u"+4"_s, 4},     {u"7 stuks"_s, -1}, {u"-"_s, -1},     {u"0"_s, 0},     {u"99999999999"_s, -1},
        {u"1 000"_s, -1}, {u"\u0663"_s, -1}};
    for (const auto& [tekst, getal] : getallen)
        EXPECT_EQ(LeesGetal(tekst, -1), getal) << tekst.toStdString();
    EXPECT_EQ(LeesBedragOfNul(u"abc"_s), Currency());
    EXPECT_EQ(LeesBedragOfNul(u"€ 1.234,56"_s), Geld("1234.56"));
    EXPECT_EQ(BedragInvoerTekst(Geld("12.5")), u"12,50"_s);
    EXPECT_EQ(BedragInvoerTekst(Currency()), u"0,00"_s);
    EXPECT_EQ(BedragInvoerTekst(Geld("1234.5")), u"1234,50"_s);
    // A formatted amount must read back as the same amount, sign and cents included, since the
    // field text is what gets parsed again.
    EXPECT_EQ(LeesBedragOfNul(BedragInvoerTekst(Geld("-7.25"))), Geld("-7.25"));
    // The checks above are EXPECTs, which carry on after a failure, so this restore is reached and
    // later tests keep their locale.
    QLocale::setDefault(vorige);
}

// ---- the file picker, through the file-dialog hook ----

class KiesBestandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stands in for the file dialog: it records the question and answers with pad. That is
        // read at the moment of the call, so a test can set it after SetUp; an empty pad acts as a
        // cancelled dialog.
        FVorigeBestand = KvlZetBestandHaak([this](const KvlBestandVraag& v) {
            vragen.push_back(v);
            return pad;
        });
        // Catches messages and answers them at once, so no window waits for a click during the
        // test run.
        FVorigeDialoog = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{true, {}};
        });
    }
    void TearDown() override
    {
        // Both hooks captured this fixture's address. Left in place, they would point to a
        // destroyed object as soon as the next test uses them.
        KvlZetBestandHaak(FVorigeBestand);
        KvlZetDialoogHaak(FVorigeDialoog);
    }
    // The content is just the letter x, so no file is a real PDF or image; name and size are all a
    // test controls. The file is closed when f goes out of scope, before the picker opens it.
    QString Maak(const QString& naam, qint64 grootte)
    {
        QFile f(map.filePath(naam));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(grootte, 'x'));
        return f.fileName();
    }

    QTemporaryDir map;
    QString pad;
    std::vector<KvlBestandVraag> vragen;
    QStringList meldingen;

private:
    KvlBestandHaak FVorigeBestand;
    KvlDialoogHaak FVorigeDialoog;
};

TEST_F(KiesBestandTest, KindAndSizeDecideWhatIsTaken)
{
    const QString foto = u"Kies een foto (JPEG, PNG, WEBP of HEIC)."_s;
    const QString soort = u"Dit bestandstype wordt niet ondersteund (PDF, foto, Word, Excel of tekst)."_s;
    const QString groot = u"Het bestand is groter dan 15 MB."_s;
    struct Geval {
        QString Naam;
        qint64 Grootte;
        bool AlleenFoto;
        bool Ok;
        QString Mime;
        QString Melding;
    };
    // The limit is 15 * 1024 * 1024 = 15728640 bytes and is itself allowed; one byte more is
    // refused. The type comes from the extension, so "echt-pdf.png" passes as a PNG. When a photo
    // is asked for, the photo message also covers unknown types such as .heif.
    const Geval gevallen[] = {
        {u"Factuur.PDF"_s, 10, false, true, u"application/pdf"_s, {}},
        {u"Factuur2.PDF"_s, 10, true, false, u"application/pdf"_s, foto},
        {u"brief.rtf"_s, 10, false, false, {}, soort},
        {u"beeld.heif"_s, 10, true, false, {}, foto},
        {u"zonder"_s, 10, false, false, {}, soort},
        {u"echt-pdf.png"_s, 10, true, true, u"image/png"_s, {}},
        {u"precies.jpg"_s, 15728640, true, true, u"image/jpeg"_s, {}},
        {u"te-groot.jpg"_s, 15728641, true, false, u"image/jpeg"_s, groot},
    };
    for (const Geval& g : gevallen) {
        // The list grows with each message, so without clearing it a refused row would spoil the
        // comparison for the next one.
        meldingen.clear();
        pad = Maak(g.Naam, g.Grootte);
        QString naam, mime;
        QByteArray bytes;
        EXPECT_EQ(KiesBestand(u"Foto kiezen"_s, g.AlleenFoto, naam, mime, bytes), g.Ok) << g.Naam.toStdString();
        // Name and type are filled in even when the file is refused, while the bytes stay empty. A
        // caller must go by the return value, not by a filled name.
        EXPECT_EQ(naam, g.Naam);
        EXPECT_EQ(mime, g.Mime) << g.Naam.toStdString();
        EXPECT_EQ(bytes.size(), g.Ok ? g.Grootte : 0) << g.Naam.toStdString();
        EXPECT_EQ(meldingen, g.Melding.isEmpty() ? QStringList() : QStringList{g.Melding}) << g.Naam.toStdString();
    }
}

TEST_F(KiesBestandTest, FiltersTitleCancelAndUnreadableFile)
{
    // Old values are put in beforehand to prove that a cancelled dialog empties all three results
    // instead of leaving an earlier choice in place.
    QString naam = u"oud"_s, mime = u"oud"_s;
    QByteArray bytes("oud");
    pad.clear();
    EXPECT_FALSE(KiesBestand(u"Informatiedocument kiezen"_s, false, naam, mime, bytes));
    EXPECT_TRUE(naam.isEmpty() && mime.isEmpty() && bytes.isEmpty());
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_FALSE(KiesBestand(u"Foto kiezen"_s, true, naam, mime, bytes));
    // An ASSERT, because the lines below index both questions and would read outside the vector if
    // one were missing.
    ASSERT_EQ(vragen.size(), 2u);
    EXPECT_EQ(vragen[0].titel, u"Informatiedocument kiezen"_s);
    EXPECT_EQ(vragen[0].filter, u"Documenten (*.pdf *.jpg *.jpeg *.png *.webp *.heic *.doc *.docx *.xls *.xlsx "
                                u"*.txt);;Alle bestanden (*)"_s);
    EXPECT_EQ(vragen[1].filter, u"Foto's (*.jpg *.jpeg *.png *.webp *.heic);;Alle bestanden (*)"_s);
    EXPECT_FALSE(vragen[0].bewaren);

    // a folder named like a document: read fails with a Dutch message
    ASSERT_TRUE(QDir(map.path()).mkdir(u"map.pdf"_s));
    pad = map.filePath(u"map.pdf"_s);
    // A read error arrives as an exception, not as a shown message with a false result, so callers
    // need to handle both. Catching it by hand allows the text to be checked: it names the file
    // without its folder.
    try {
        KiesBestand(u"Informatiedocument kiezen"_s, false, naam, mime, bytes);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), u"Het bestand “map.pdf” kon niet worden gelezen."_s);
    }
}
