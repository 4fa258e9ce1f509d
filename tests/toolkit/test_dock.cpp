// Geometry of the docking layout: edges in order, margins, padding, nesting.

#include "uKvlBouw.h"
#include "uKvlDock.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {
// Qt deletes the child along with ouder, so plain pointers will do. A width or height of -1 leaves
// that size ungiven: a control on the top edge gets only a height, one on the left only a width.
QWidget* Kind(QWidget* ouder, KvlUitlijn u, QMargins m = {}, int b = -1, int h = -1)
{
    auto* w = new QWidget(ouder);
    KvlDock(w, u, m, b, h);
    return w;
}

// A child must be docked in w first, because layout() is used without a check.
void Schik(QWidget& w, int b, int h)
{
    w.resize(b, h);
    // A widget that is not shown does not lay itself out on a resize, so the layout is run by
    // hand.
    w.layout()->activate();
    QApplication::processEvents();
}
}

TEST(Dock, RandenInVolgordeEnDeRestVoorVullen)
{
    QWidget ouder;
    auto* boven = Kind(&ouder, KvlUitlijn::Boven, {}, -1, 40);
    auto* links = Kind(&ouder, KvlUitlijn::Links, {}, 100);
    auto* vullen = Kind(&ouder, KvlUitlijn::Vullen);
    auto* onder = Kind(&ouder, KvlUitlijn::Onder, {}, -1, 30);  // docked later, still before left
    auto* rechts = Kind(&ouder, KvlUitlijn::Rechts, {}, 50);
    Schik(ouder, 500, 400);
    EXPECT_EQ(boven->geometry(), QRect(0, 0, 500, 40));
    EXPECT_EQ(onder->geometry(), QRect(0, 370, 500, 30));
    // Top and bottom take the full width first, which leaves 400 - 40 - 30 = 330 in height for
    // left, right and the filling control.
    EXPECT_EQ(links->geometry(), QRect(0, 40, 100, 330));
    EXPECT_EQ(rechts->geometry(), QRect(450, 40, 50, 330));
    EXPECT_EQ(vullen->geometry(), QRect(100, 40, 350, 330));
}

TEST(Dock, MargesEnOpvullingEnStapelingVanBoven)
{
    QWidget ouder;
    KvlZetOpvulling(&ouder, QMargins(10, 5, 10, 5));
    auto* a = Kind(&ouder, KvlUitlijn::Boven, QMargins(12, 4, 12, 4), -1, 20);
    auto* b = Kind(&ouder, KvlUitlijn::Boven, QMargins(0, 6, 0, 0), -1, 30);
    auto* c = Kind(&ouder, KvlUitlijn::Rechts, QMargins(4, 0, 8, 0), 16);
    Schik(ouder, 300, 200);
    // Padding and margin add up: x = 10 + 12, y = 5 + 4, width = 300 - 20 - 24 = 256.
    EXPECT_EQ(a->geometry(), QRect(22, 9, 256, 20));
    // Touching margins are not merged: a ends at 29, then its own 4 and b's 6 give 39.
    EXPECT_EQ(b->geometry(), QRect(10, 39, 280, 30));
    EXPECT_EQ(c->geometry(), QRect(300 - 10 - 8 - 16, 69, 16, 200 - 5 - 69));
}

TEST(Dock, GeneststEnVerborgenKinderenTellenNiet)
{
    QWidget ouder;
    auto* paneel = Kind(&ouder, KvlUitlijn::Links, {}, 200);
    auto* kop = Kind(paneel, KvlUitlijn::Boven, {}, -1, 50);
    auto* lijst = Kind(paneel, KvlUitlijn::Vullen, QMargins(5, 5, 5, 5));
    auto* weg = Kind(&ouder, KvlUitlijn::Links, {}, 70);
    auto* rest = Kind(&ouder, KvlUitlijn::Vullen);
    ouder.show();
    weg->hide();
    Schik(ouder, 600, 300);
    EXPECT_EQ(paneel->geometry(), QRect(0, 0, 200, 300));
    EXPECT_EQ(kop->geometry(), QRect(0, 0, 200, 50));
    // Relative to paneel: 50 + 5 = 55 from its top, and 300 - 50 - 10 = 240 high.
    EXPECT_EQ(lijst->geometry(), QRect(5, 55, 190, 240));
    EXPECT_EQ(rest->geometry(), QRect(200, 0, 400, 300));
    weg->show();
    Schik(ouder, 600, 300);
    // Shown again, weg takes back its 70 between paneel and rest: 200 + 70 = 270.
    EXPECT_EQ(rest->geometry(), QRect(270, 0, 330, 300));
}

TEST(Dock, MiddenEnInhoud)
{
    QWidget ouder;
    KvlZetOpvulling(&ouder, QMargins(20, 20, 20, 20));
    auto* dek = Kind(&ouder, KvlUitlijn::Inhoud);
    auto* kaart = Kind(&ouder, KvlUitlijn::Midden, {}, 100, 60);
    Schik(ouder, 400, 300);
    EXPECT_EQ(dek->geometry(), QRect(0, 0, 400, 300));
    // (400 - 100) / 2 = 150 and (300 - 60) / 2 = 120. The padding is equal on all sides, so the
    // centre is the same with or without it.
    EXPECT_EQ(kaart->geometry(), QRect(150, 120, 100, 60));
}

TEST(Dock, NaarAchterZetEenKindOnderDeAnderen)
{
    QWidget ouder;
    auto* a = Kind(&ouder, KvlUitlijn::Boven, {}, -1, 10);
    auto* b = Kind(&ouder, KvlUitlijn::Boven, {}, -1, 10);
    // Both are on the top edge, so the docking order decides: b now comes first and a follows at
    // b's height.
    KvlAchteraan(a);
    Schik(ouder, 100, 100);
    EXPECT_EQ(b->y(), 0);
    EXPECT_EQ(a->y(), 10);
}

TEST(Dock, ScrollVakGroeitMetZijnInhoud)
{
    QWidget ouder;
    auto* s = new TKvlScroll(&ouder);
    KvlDock(s, KvlUitlijn::Vullen);
    for (int i = 0; i < 10; ++i)
        Kind(s->Inhoud(), KvlUitlijn::Boven, QMargins(0, 5, 0, 5), -1, 40);
    ouder.resize(300, 200);
    ouder.show();
    QApplication::processEvents();
    // Ten rows of 5 + 40 + 5; the content keeps this height in a box of 200.
    EXPECT_EQ(s->Inhoud()->height(), 500);
    EXPECT_GT(s->verticalScrollBar()->maximum(), 0);
}

// A filling control docked with a height keeps it in a low scroll box (the
// box scrolls), and fills what is left in a tall one.
TEST(Dock, VullenMetHoogteHoudtDieInEenScrollVak)
{
    QWidget ouder;
    auto* s = new TKvlScroll(&ouder);
    KvlDock(s, KvlUitlijn::Vullen);
    Kind(s->Inhoud(), KvlUitlijn::Boven, QMargins(0, 5, 0, 5), -1, 100);
    auto* vullen = Kind(s->Inhoud(), KvlUitlijn::Vullen, QMargins(0, 2, 0, 8), -1, 90);
    Kind(s->Inhoud(), KvlUitlijn::Onder, {}, -1, 60);
    ouder.resize(300, 200);
    ouder.show();
    QApplication::processEvents();
    // 5 + 100 + 5 + 2 + 90 + 8 + 60
    EXPECT_EQ(s->Inhoud()->height(), 270);
    // 5 + 100 + 5 + 2 = 112. The width is compared with the viewport's because the vertical bar
    // may take part of the 300.
    EXPECT_EQ(vullen->geometry(), QRect(0, 112, s->viewport()->width(), 90));
    EXPECT_GT(s->verticalScrollBar()->maximum(), 0);

    ouder.resize(300, 500);
    QApplication::processEvents();
    EXPECT_EQ(s->Inhoud()->height(), 500);
    // Stretched to the box: 500 - 112 - 8 - 60 = 320.
    EXPECT_EQ(vullen->geometry(), QRect(0, 112, 300, 320));
    EXPECT_EQ(s->verticalScrollBar()->maximum(), 0);
}

// A form row of fixed columns wider than the box scrolls sideways; with room
// enough there is no sideways bar and the content takes the box's width.
TEST(Dock, ScrollVakSchuiftZijwaartsBijTeBredeRij)
{
    QWidget ouder;
    auto* s = new TKvlScroll(&ouder);
    KvlDock(s, KvlUitlijn::Vullen);
    KvlZetOpvulling(s->Inhoud(), QMargins(10, 0, 10, 0));
    auto* rij = Kind(s->Inhoud(), KvlUitlijn::Boven, QMargins(16, 0, 16, 0), -1, 50);
    for (int i = 0; i < 3; ++i)
        KvlDock(new QPushButton(QStringLiteral("Veld %1").arg(i), rij), KvlUitlijn::Links, QMargins(0, 0, 12, 0), 200);
    auto* verborgen = Kind(rij, KvlUitlijn::Links, {}, 500);
    verborgen->hide();
    Kind(s->Inhoud(), KvlUitlijn::Boven, {}, -1, 40);
    ouder.resize(400, 300);
    ouder.show();
    QApplication::processEvents();
    // 10 + 16 + 3 x (200 + 12) + 16 + 10; the hidden column does not count.
    EXPECT_EQ(s->Inhoud()->width(), 688);
    EXPECT_GT(s->horizontalScrollBar()->maximum(), 0);

    ouder.resize(900, 300);
    QApplication::processEvents();
    EXPECT_EQ(s->Inhoud()->width(), s->viewport()->width());
    EXPECT_EQ(s->horizontalScrollBar()->maximum(), 0);

    // A wrapping row needs only its widest control: no sideways bar.
    TKvlDock::Van(rij)->ZetOmslaan(true);
    ouder.resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(s->horizontalScrollBar()->maximum(), 0);
    // Of 400, padding 20 and margins 32 leave 348. Two buttons need at least 412, so each stands
    // on its own line and the height is 3 x 50.
    EXPECT_EQ(rij->height(), 150);
}

TEST(Dock, WijkBreedtesVerdelenWatTeVeelIs)
{
    struct Geval {
        const char* naam;
        std::vector<TKvlWijkBreedte> rij;
        int ruimte;
        std::vector<int> verwacht;
    };
    // Only what does not fit is taken away, shared out by slack (width minus minimum). In the
    // second case 410 in 310 is 100 too much; the slacks are 0, 150 and 50, so the controls give
    // up 0, 75 and 25. When the slack falls short, the result stays wider than ruimte, as with 100
    // + 80 in 50.
    const Geval gevallen[] = {
        {"past", {{100, 100}, {200, 60}}, 300, {100, 200}},
        {"naar verhouding van de speling", {{100, 100}, {200, 50}, {110, 60}}, 310, {100, 125, 85}},
        {"afronding naar de eerste die nog kan", {{100, 0}, {100, 0}, {100, 0}}, 299, {99, 100, 100}},
        {"niet genoeg speling: allen op hun minimum", {{100, 100}, {200, 80}}, 50, {100, 80}},
        {"niets kan wijken", {{120, 120}, {90, 90}}, 100, {120, 90}},
        {"negatieve ruimte", {{50, 10}}, -20, {10}},
        {"minimum boven de breedte telt als de breedte", {{40, 90}, {100, 0}}, 100, {40, 60}},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(KvlWijkBreedtes(g.rij, g.ruimte), g.verwacht) << g.naam;
}

// The two buttons keep their width; the combo box, the edit field and the plain widget shrink.
// Buttons and margins take 300 + 24, so those three must share 276 instead of the 490 they were
// given.
TEST(Dock, TeBredeRijLaatVeldenWijkenEnKnoppenHunTekst)
{
    QWidget balk;
    auto* knop = new QPushButton(QStringLiteral("Markering verwijderen"), &balk);
    KvlDock(knop, KvlUitlijn::Links, QMargins(0, 0, 8, 0), 180);
    auto* keuze = new QComboBox(&balk);
    keuze->addItem(QStringLiteral("A"));
    KvlDock(keuze, KvlUitlijn::Links, QMargins(0, 0, 8, 0), 230);
    auto* veld = new QLineEdit(&balk);
    KvlDock(veld, KvlUitlijn::Links, QMargins(0, 0, 8, 0), 220);
    auto* ruimte = new QWidget(&balk);
    KvlDock(ruimte, KvlUitlijn::Links, {}, 40);
    auto* rechts = new QPushButton(QStringLiteral("Afrekenen"), &balk);
    KvlDock(rechts, KvlUitlijn::Rechts, {}, 120);

    // 180 + 230 + 220 + 40 + 120 + 24 margins = 814 in a bar of 600.
    Schik(balk, 600, 40);
    EXPECT_EQ(knop->width(), 180);
    EXPECT_EQ(rechts->geometry(), QRect(480, 0, 120, 40));
    EXPECT_LT(ruimte->width(), 40);
    EXPECT_LT(keuze->width(), 230);
    EXPECT_LT(veld->width(), 220);
    // Side by side, each after the previous one, none under "Afrekenen".
    EXPECT_EQ(keuze->x(), 188);
    // QRect::right() is x + width - 1, hence the + 1 before the margin of 8.
    EXPECT_EQ(veld->x(), keuze->geometry().right() + 1 + 8);
    EXPECT_EQ(ruimte->x(), veld->geometry().right() + 1 + 8);
    // The last shrunken control ends exactly where the right button begins, at 600 - 120 = 480, so
    // the three widths fill the gap without overlap.
    EXPECT_EQ(ruimte->x() + ruimte->width(), rechts->x());

    // Room enough again: the given widths come back.
    Schik(balk, 1000, 40);
    // Shrinking has to start from the docked widths, not the current ones, or a control would stay
    // small after one narrow layout.
    EXPECT_EQ(keuze->width(), 230);
    EXPECT_EQ(veld->width(), 220);
    EXPECT_EQ(ruimte->width(), 40);
}

// A field given a minimum width (a prompt that must stay whole) gives way
// only down to it; below that a wrapping row puts the next control on a
// line of its own, and the field keeps its full width.
TEST(Dock, VeldMetMinimumWijktTotDaarEnDanSlaatDeRijOm)
{
    // Inside a panel, as a filter bar is: the panel, not the bar, sets its width.
    QWidget paneel;
    auto* balk = new QWidget(&paneel);
    TKvlDock::Van(balk)->ZetOmslaan(true);
    auto* veld = new QLineEdit(balk);
    veld->setMinimumWidth(170);
    KvlDock(veld, KvlUitlijn::Links, QMargins(0, 0, 14, 0), 220);
    auto* knop = new QPushButton(QStringLiteral("+ Nieuw"), balk);
    KvlDock(knop, KvlUitlijn::Links, QMargins(0, 0, 6, 0), 80);
    paneel.resize(400, 100);
    paneel.show();

    struct Geval {
        int breedte;
        QRect veld, knop;
    };
    // 220 + 14 + 80 + 6 = 320 fits whole; 170 + 14 + 80 + 6 = 270 is the least on one line.
    for (const Geval& g : {Geval{320, {0, 0, 220, 30}, {234, 0, 80, 30}},
                           Geval{290, {0, 0, 190, 30}, {204, 0, 80, 30}},
                           Geval{270, {0, 0, 170, 30}, {184, 0, 80, 30}}}) {
        SCOPED_TRACE(g.breedte);
        // The panel has no layout of its own, so nothing overrides the geometry set on the bar
        // here.
        balk->setGeometry(0, 0, g.breedte, 30);
        QApplication::processEvents();
        // The field gives up exactly what is missing: at 290 that is 30, so 190, while the button
        // keeps 80.
        EXPECT_EQ(veld->geometry(), g.veld);
        EXPECT_EQ(knop->geometry(), g.knop);
    }
    balk->setGeometry(0, 0, 269, 60);
    QApplication::processEvents();
    EXPECT_EQ(veld->geometry().topLeft(), QPoint(0, 0));
    // Alone on its line it needs 220 + 14 = 234 of the 269, so it no longer has to shrink.
    EXPECT_EQ(veld->width(), 220);
    EXPECT_EQ(knop->x(), 0);
    EXPECT_GT(knop->y(), veld->geometry().bottom());
}

// Parts go on a line as long as it can hold them at their minimum, and then shrink to fit it. A
// right-hand part stays on the first line and takes its room there before the others. A part that
// belongs to the next one moves down with it, unless it already stands first on its line.
TEST(Dock, OmslaanVerdeeltDeRijOverRegels)
{
    struct Geval {
        const char* naam;
        std::vector<TKvlRijDeel> rij;
        int ruimte;
        std::vector<TKvlRijPlaats> verwacht;
    };
    // breedte, minimum, marge links, marge rechts, rechts, bij volgende
    const Geval gevallen[] = {
        {"past op een regel",
         {{100, 100, 0, 10, false, false}, {80, 80, 0, 0, true, false}},
         300,
         {{0, 0, 100}, {0, 220, 80}}},
        {"past door te wijken",
         {{100, 100, 0, 10, false, false}, {200, 60, 0, 0, false, false}},
         250,
         {{0, 0, 100}, {0, 110, 140}}},
        {"te breed: de rest op de volgende regel, rechts blijft op de eerste",
         {{100, 100, 0, 10, false, false}, {100, 100, 0, 10, false, false}, {100, 100, 0, 0, false, false},
          {60, 60, 6, 0, true, false}},
         300,
         {{0, 0, 100}, {0, 110, 100}, {1, 0, 100}, {0, 240, 60}}},
        {"een onderschrift gaat mee met zijn veld",
         {{100, 100, 0, 10, false, false}, {40, 40, 0, 4, false, true}, {120, 120, 0, 0, false, false}},
         200,
         {{0, 0, 100}, {1, 0, 40}, {1, 44, 120}}},
        {"een onderschrift vooraan een regel blijft staan",
         {{50, 50, 0, 4, false, true}, {300, 300, 0, 0, false, false}},
         200,
         {{0, 0, 50}, {1, 0, 300}}},
        {"een te breed deel staat alleen op zijn regel",
         {{500, 500, 0, 0, false, false}, {50, 50, 0, 0, false, false}},
         200,
         {{0, 0, 500}, {1, 0, 50}}},
        {"een te breed deel wijkt op zijn regel tot die vol is",
         {{500, 150, 0, 10, false, false}, {100, 100, 0, 0, false, false}},
         200,
         {{0, 0, 190}, {1, 0, 100}}},
        {"maar niet verder dan zijn minimum",
         {{500, 250, 0, 0, false, false}, {100, 100, 0, 0, false, false}},
         200,
         {{0, 0, 250}, {1, 0, 100}}},
    };
    for (const auto& g : gevallen) {
        const auto uit = KvlOmslaan(g.rij, g.ruimte);
        // A size mismatch ends the test here, because the loop below indexes both lists.
        ASSERT_EQ(uit.size(), g.verwacht.size()) << g.naam;
        for (size_t i = 0; i < uit.size(); ++i) {
            EXPECT_EQ(uit[i].regel, g.verwacht[i].regel) << g.naam << " deel " << i;
            EXPECT_EQ(uit[i].x, g.verwacht[i].x) << g.naam << " deel " << i;
            EXPECT_EQ(uit[i].breedte, g.verwacht[i].breedte) << g.naam << " deel " << i;
        }
    }
    // Not wrapping: one line, everything at its minimum.
    const auto vast = KvlOmslaan({{100, 100, 0, 0, false, false}, {200, 80, 0, 0, false, false}}, 100, false);
    EXPECT_EQ(vast[0].regel, 0);
    EXPECT_EQ(vast[1].regel, 0);
    // Even at their minimum the two need 180 in a room of 100; without wrapping the row simply
    // runs over.
    EXPECT_EQ(vast[1].breedte, 80);
}

// What a control keeps free of the window's free corner, for the corner of
// the help button at 1400 x 860: (1316,756) to the window's edges.
TEST(Dock, VrijeHoekRuimte)
{
    // Both points lie inside the rectangle, so the corner is 84 by 104 and right() is 1399.
    const QRect hoek(QPoint(1316, 756), QPoint(1399, 859));
    // Each answer is the size of the overlap. The first list ends at x 1393 and y 831, which gives
    // 1393 - 1316 + 1 = 78 and 831 - 756 + 1 = 76. The list 1060 wide ends at 1315, just left of
    // the corner. Heights 652 and 653 end at 755 and 756, the step from no overlap to one row.
    const struct {
        const char* naam;
        QRect vak;
        QRect hoek;
        TKvlHoekRuimte uit;
    } gevallen[] = {
        {"a list filling the screen", QRect(256, 104, 1138, 728), hoek, {78, 76}},
        {"the checkout's receipt, the button above its bar", QRect(256, 230, 1138, 556),
         QRect(QPoint(1316, 706), QPoint(1399, 859)), {78, 80}},
        {"a list that leaves a lane", QRect(256, 640, 1060, 190), hoek, {0, 0}},
        {"a pane that ends above the corner", QRect(256, 104, 1138, 652), hoek, {0, 0}},
        {"a pane whose last row is the corner's top", QRect(256, 104, 1138, 653), hoek, {78, 1}},
        {"a small control in the corner", QRect(1350, 800, 30, 20), hoek, {30, 20}},
        {"no corner", QRect(256, 104, 1138, 728), QRect(), {0, 0}},
    };
    for (const auto& g : gevallen) {
        const TKvlHoekRuimte r = KvlHoekRuimte(g.vak, g.hoek);
        EXPECT_EQ(r.Rechts, g.uit.Rechts) << g.naam;
        EXPECT_EQ(r.Hoogte, g.uit.Hoogte) << g.naam;
    }
}

// A surface that keeps the corner free leaves a lane at its right while it
// lies under the corner, with its own padding kept; it follows the corner
// and its own size.
TEST(Dock, HoudHoekVrijLaatEenBaanVrij)
{
    QWidget venster;
    TKvlDock::Van(&venster);
    QWidget* vlak = Kind(&venster, KvlUitlijn::Vullen);
    KvlZetOpvulling(vlak, QMargins(4, 2, 4, 4));
    QWidget* planner = Kind(vlak, KvlUitlijn::Vullen);
    KvlHoudHoekVrij(vlak);
    venster.show();
    Schik(venster, 1400, 860);
    EXPECT_EQ(planner->geometry(), QRect(4, 2, 1392, 854)) << "no corner yet";
    KvlZetVrijeHoek(&venster, QRect(QPoint(1316, 756), QPoint(1399, 859)));
    Schik(venster, 1400, 860);
    // The lane replaces the right padding of 4 and is not added to it, so planner ends just before
    // the corner's 1316.
    EXPECT_EQ(planner->geometry().right(), 1315);
    EXPECT_EQ(planner->geometry().top(), 2);
    EXPECT_EQ(planner->geometry().bottom(), 855);
    // Wider: the corner moves with the window, the lane with it.
    KvlZetVrijeHoek(&venster, QRect(QPoint(1836, 976), QPoint(1919, 1079)));
    Schik(venster, 1920, 1080);
    EXPECT_EQ(planner->geometry().right(), 1835);
    // Without the corner the padding is the surface's own again.
    KvlZetVrijeHoek(&venster, QRect());
    Schik(venster, 1920, 1080);
    EXPECT_EQ(planner->geometry(), QRect(4, 2, 1912, 1074));
}

