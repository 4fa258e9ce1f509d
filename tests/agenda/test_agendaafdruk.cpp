// Titles, names, fitted rows, page layout and printer choice of the
// agenda print.
#include "uAgendaAfdruk.h"

#include <gtest/gtest.h>

namespace {

TEST(AgendaAfdruk, TitlesAndFileNames)
{
    struct Geval {
        QDate start;
        int dagen;
        const char* medewerker;
        const char* titel;
        const char* naam;
    };
    const Geval gevallen[] = {
        {QDate(2026, 3, 2), 1, "", "Agenda maandag 2 maart 2026", "Agenda 2026-03-02.pdf"},
        {QDate(2026, 3, 2), 5, "Els", "Agenda 2 maart t/m 6 maart 2026  \u2013  Els", "Agenda 2026-03-02 (5 dagen).pdf"},
        {QDate(2026, 12, 28), 7, "", "Agenda 28 december t/m 3 januari 2027", "Agenda 2026-12-28 (7 dagen).pdf"},
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(AgendaAfdrukTitel(g.start, g.dagen, QString::fromUtf8(g.medewerker)), QString::fromUtf8(g.titel));
        EXPECT_EQ(AgendaPdfNaam(g.start, g.dagen), QString::fromUtf8(g.naam));
    }
}

TEST(AgendaAfdruk, FittedRowHeightNeverBelowEight)
{
    EXPECT_EQ(PassendeCelHoogte(730, 40), 16);  // (730 - 90) / 40
    EXPECT_EQ(PassendeCelHoogte(500, 96), 8);   // 4.3 would be too small
    EXPECT_EQ(PassendeCelHoogte(90, 40), 8);
    EXPECT_EQ(PassendeCelHoogte(600, 0), 510);  // at least one row
}

TEST(AgendaAfdruk, PdfPrinterChoice)
{
    struct Geval {
        const char* namen; // separated by "|"
        const char* gekozen;
    };
    const Geval gevallen[] = {
        {"X PDF|Microsoft Print to PDF|Y PDF", "Microsoft Print to PDF"},
        {"Kantoor|x pdf|Y PDF|Label", "Y PDF"},
        {"Kantoor|x pdf", "x pdf"},
        {"Kantoor|Microsoft XPS", ""},
        {"", ""},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(KiesPdfPrinter(QString::fromUtf8(g.namen).split(u'|', Qt::SkipEmptyParts)).toStdString(), g.gekozen)
            << g.namen;
}

TEST(AgendaAfdruk, PageLayoutAndScaledPicture)
{
    // 1000 x 500: 40 px left and right, 20 px top and bottom, a band of
    // 6 % of the 460 px left.
    const TAfdrukVlakken v = AfdrukVlakken(QRectF(0, 0, 1000, 500));
    EXPECT_EQ(v.Band, QRectF(40, 20, 920, 27.6));
    EXPECT_EQ(v.Beeld, QRectF(40, 47.6, 920, 432.4));
    // A wide picture is limited by the width, a tall one by the height.
    EXPECT_EQ(GeschaaldBeeld(QRectF(10, 20, 400, 300), QSizeF(800, 300)), QRectF(10, 20, 400, 150));
    EXPECT_EQ(GeschaaldBeeld(QRectF(10, 20, 400, 300), QSizeF(100, 600)), QRectF(10, 20, 50, 300));
    EXPECT_EQ(GeschaaldBeeld(QRectF(10, 20, 400, 300), QSizeF(0, 0)), QRectF(10, 20, 0, 0));
}

} // namespace
