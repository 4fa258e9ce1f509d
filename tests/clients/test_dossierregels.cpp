// The dossier pages' pure helpers: button slots, text heights, sizes,
// dates, the submitted-answers text and the temporary file's name.

#include "uIosDossier.h"

#include <gtest/gtest.h>

namespace {

// Feeds tables of literal input to free functions and compares the results with values worked out
// by hand. No fixture, window or server is involved, so the tests share no state and can run in
// any order. This struct is one row of the button table: the area's width, the button counts of
// the upper and lower row, the expected total height and the expected slots, upper row first.
struct KnopGeval {
    double breedte;
    int rij0, rij1;
    int hoogte;
    std::vector<TIosKnopVak> vakken;
};

TEST(DossierKnoppen, RowsShareTheAreaInEqualSlots)
{
    const double d = 400.0 / 3;
    // A slot is width / count, inset by 4 at each side and 3 above and below in a row of 50. For
    // 300 wide with 2 + 1 buttons, the upper slots are 150, so lefts are 4 and 154 and the width
    // 142; the lower row starts at 53. With 30 / 4 = 7.5 the width would be -0.5, so the minimum
    // of 10 applies and the buttons overlap.
    const KnopGeval gevallen[] = {
        {400, 0, 0, 0, {}},
        // one lower-row button alone sits at the top of the area
        {400, 0, 1, 50, {{4, 3, 392, 44}}},
        {400, 3, 0, 50, {{4, 3, d - 8, 44}, {d + 4, 3, d - 8, 44}, {2 * d + 4, 3, d - 8, 44}}},
        {300, 2, 1, 100, {{4, 3, 142, 44}, {154, 3, 142, 44}, {4, 53, 292, 44}}},
        // too narrow: never under 10 wide
        {30, 4, 0, 50, {{4, 3, 10, 44}, {11.5, 3, 10, 44}, {19, 3, 10, 44}, {26.5, 3, 10, 44}}},
    };
    for (const KnopGeval& g : gevallen) {
        SCOPED_TRACE(testing::Message() << g.breedte << " " << g.rij0 << "/" << g.rij1);
        EXPECT_EQ(IosKnoppenHoogte(g.rij0, g.rij1), g.hoogte);
        const auto v = IosKnopVakken(g.breedte, g.rij0, g.rij1);
        // Must stop here on a mismatch, since the loop below indexes the expected list by the size
        // of the actual one.
        ASSERT_EQ(v.size(), g.vakken.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(v[i].Links, g.vakken[i].Links, 1e-9) << i;
            EXPECT_NEAR(v[i].Boven, g.vakken[i].Boven, 1e-9) << i;
            EXPECT_NEAR(v[i].Breedte, g.vakken[i].Breedte, 1e-9) << i;
            EXPECT_NEAR(v[i].Hoogte, g.vakken[i].Hoogte, 1e-9) << i;
        }
    }
    // The slots of the Part's example, to two decimals.
    const auto v = IosKnopVakken(400, 3, 0);
    EXPECT_NEAR(v[1].Links, 137.33, 0.005);
    EXPECT_NEAR(v[2].Links, 270.67, 0.005);
    EXPECT_NEAR(v[0].Breedte, 125.33, 0.005);
}

TEST(DossierMaten, WidthAndTextHeight)
{
    EXPECT_DOUBLE_EQ(IosBreedte(0, 150), 200);   // before the first layout, a narrow form
    // An unknown width is derived from the form's: 1000 - 16 = 984, while 150 - 16 = 134 is raised
    // to 200.
    EXPECT_DOUBLE_EQ(IosBreedte(0, 1000), 984);
    EXPECT_DOUBLE_EQ(IosBreedte(20, 1000), 984); // 20 is not laid out yet
    EXPECT_DOUBLE_EQ(IosBreedte(21, 150), 21);

    // 400 wide, size 14, margin 40: trunc(360 / 7.84) = 45 characters a line.
    const double regel = 14 * 1.38;
    // A paragraph takes length / 45 + 1 lines in whole numbers, so exactly 45 characters already
    // count as 2. The last row adds up to 1 + 1 + 3 = 5, the empty paragraph included.
    struct {
        QString tekst;
        int regels;
    } const gevallen[] = {
        {QString(), 1},
        {QString(44, QLatin1Char('x')), 1},
        {QString(45, QLatin1Char('x')), 2},
        {QStringLiteral("a\r\nb"), 2},
        {QStringLiteral("a\nb"), 2},
        {QStringLiteral("a\n\n") + QString(90, QLatin1Char('x')), 5},
    };
    for (const auto& g : gevallen)
        EXPECT_NEAR(IosSchatHoogte(g.tekst, 14, 40, 400), g.regels * regel + 6, 1e-9) << g.tekst.toStdString();
    // A very narrow room still counts 10 characters a line.
    EXPECT_NEAR(IosSchatHoogte(QString(10, QLatin1Char('x')), 14, 40, 50), 2 * regel + 6, 1e-9);
    EXPECT_NEAR(IosSchatHoogte(QString(9, QLatin1Char('x')), 14, 40, 50), 1 * regel + 6, 1e-9);
}

TEST(DossierTeksten, SizesDatesAndLists)
{
    // Below 1 MB the kilobytes are truncated with a minimum of 1, so 1048575 bytes give 1023 kB
    // and not 1024. From 1048576 on there is one decimal, after a comma.
    const std::pair<qint64, const char*> groottes[] = {{0, "1 kB"},           {500, "1 kB"},      {1023, "1 kB"},
                                                       {2048, "2 kB"},        {1048575, "1023 kB"}, {1048576, "1,0 MB"},
                                                       {2621440, "2,5 MB"}};
    for (const auto& [n, tekst] : groottes)
        EXPECT_EQ(DossierGrootte(n), QString::fromUtf8(tekst)) << n;

    EXPECT_EQ(DossierDatum(QDateTime(QDate(2026, 3, 5), QTime(9, 7))), QStringLiteral("05-03-2026"));
    EXPECT_EQ(DossierDatumTijd(QDateTime(QDate(2026, 3, 5), QTime(9, 7))), QStringLiteral("05-03-2026 09:07"));
    EXPECT_EQ(DossierDatum(QDateTime()), QString());
    EXPECT_EQ(DossierDatumTijd(QDateTime()), QString());

    // Slash, dot and hyphen all separate, outer spaces are ignored and year 24 becomes 2024.
    // Exactly three numbers that form a real calendar day are needed.
    struct {
        const char* tekst;
        QDate datum;
    } const datums[] = {
        {"5/3/24", QDate(2024, 3, 5)},    {"05.03.2024", QDate(2024, 3, 5)}, {" 5-3-2024 ", QDate(2024, 3, 5)},
        {"29-2-2024", QDate(2024, 2, 29)}, {"5-3", QDate()},                 {"31-02-2024", QDate()},
        {"a-3-2024", QDate()},             {"", QDate()},                    {"1-2-3-4", QDate()},
    };
    for (const auto& g : datums) {
        // Starts as a valid date, so the comparison below also proves that a failed read resets it
        // to an invalid one.
        QDate d(2000, 1, 1);
        EXPECT_EQ(DossierLeesDatum(QString::fromUtf8(g.tekst), d), g.datum.isValid()) << g.tekst;
        EXPECT_EQ(d, g.datum) << g.tekst;
    }

    const QStringList lijst{QStringLiteral(" Geen "), QStringLiteral("Eelt")};
    EXPECT_TRUE(DossierInLijst(lijst, QStringLiteral("geen")));
    EXPECT_TRUE(DossierInLijst(lijst, QStringLiteral("EELT")));
    EXPECT_FALSE(DossierInLijst(lijst, QStringLiteral("Eel")));
}

TEST(DossierTeksten, SubmittedAnswers)
{
    // Headings are upper-cased in ASCII only, hence the odd mix of accented letters in the result.
    // An empty or absent answer becomes a dash, the bare 7 is skipped, and a heading that follows
    // other text gets one more blank line.
    EXPECT_EQ(IntakeAntwoordTekst(QStringLiteral(
                  R"([{"vraag":"Algemeen","kop":true},{"vraag":"Medicatie","antwoord":""},{"vraag":"Naam","antwoord":"Jan"},)"
                  R"(7,{"vraag":"Été","kop":true},{"vraag":"Roken"}])")),
              QString::fromUtf8("ALGEMEEN\r\n\r\nMedicatie\r\n   -\r\n\r\nNaam\r\n   Jan\r\n\r\n\r\nÉTé\r\n\r\nRoken\r\n   -"));
    EXPECT_EQ(IntakeAntwoordTekst(QStringLiteral(R"({"vraag":"x"})")), QString());
    EXPECT_EQ(IntakeAntwoordTekst(QStringLiteral("geen json")), QString());
    EXPECT_EQ(IntakeAntwoordTekst(QStringLiteral("[]")), QString());
    EXPECT_EQ(AsciiKlein(QString::fromUtf8("SCHAAL É")), QString::fromUtf8("schaal É"));
}

TEST(DossierTeksten, TemporaryNameAndPictures)
{
    // Only the id and the extension reach the result: the extension is lower-cased and stripped of
    // other characters, so "p-d f" ends as "pdf". A name ending in a dot gets no extension and no
    // dot.
    const std::tuple<int, const char*, const char*> namen[] = {
        {812, "Brief.PDF", "Tolmaren-812.pdf"},
        {9, "scan", "Tolmaren-9"},
        {10, "verslag.docx", "Tolmaren-10.docx"},
        {11, "../../x.p-d f", "Tolmaren-11.pdf"},
        {12, "foto.", "Tolmaren-12"},
    };
    for (const auto& [id, naam, uit] : namen)
        EXPECT_EQ(DossierTempNaam(id, QString::fromUtf8(naam)), QString::fromUtf8(uit)) << naam;

    for (const char* b : {"Foto.JPG", "a.jpeg", "b.png", "c.heic", "d.gif", "e.BMP"})
        EXPECT_TRUE(DossierIsBeeld(QString::fromUtf8(b))) << b;
    for (const char* b : {"Brief.pdf", "jpg", "x.tiff", "y.docx"})
        EXPECT_FALSE(DossierIsBeeld(QString::fromUtf8(b))) << b;
}

} // namespace
