// The foot chart's geometry and symbols, without widgets.
#include "uVoetGeometrie.h"
#include "uVoetSymbool.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// A picture of 100 x 200 scales by 2 into these boxes.
const QSize Plaatje(100, 200);

void VerwachtVak(const QRectF& r, double l, double t, double w, double h)
{
    EXPECT_DOUBLE_EQ(r.left(), l);
    EXPECT_DOUBLE_EQ(r.top(), t);
    EXPECT_DOUBLE_EQ(r.width(), w);
    EXPECT_DOUBLE_EQ(r.height(), h);
}
} // namespace

TEST(VoetGeometrie, PlaatjeEnHelften)
{
    struct Geval {
        double w, h;
        QSize plaatje;
        double pl, pt, pw, ph;       // picture box
        double ll, lt, lw, lh;       // left half
        double rl, rt, rw, rh;       // right half
        double schaal;
    } gevallen[] = {
        {220, 450, Plaatje, 10, 20, 200, 400, 10, 20, 100, 400, 110, 20, 100, 400, 1},
        {420, 450, Plaatje, 110, 20, 200, 400, 110, 20, 100, 400, 210, 20, 100, 400, 1},
        {420, 850, Plaatje, 10, 20, 400, 800, 10, 20, 200, 800, 210, 20, 200, 800, 2},
        {440, 440, QSize(), 10, 20, 420, 390, 20, 20, 180, 400, 240, 20, 180, 400, 1},
        {440, 840, QSize(0, 200), 10, 20, 420, 790, 20, 20, 180, 800, 240, 20, 180, 800, 2},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(testing::Message() << g.w << "x" << g.h);
        const TVoetGeometrie geo(g.w, g.h, g.plaatje);
        VerwachtVak(geo.PlaatjeVak(), g.pl, g.pt, g.pw, g.ph);
        VerwachtVak(geo.VoetVak(false), g.ll, g.lt, g.lw, g.lh);
        VerwachtVak(geo.VoetVak(true), g.rl, g.rt, g.rw, g.rh);
        EXPECT_DOUBLE_EQ(geo.Schaal(), g.schaal);
    }
}

TEST(VoetGeometrie, OnderschriftenBlijvenInHunHelft)
{
    struct Geval {
        double w, h;
        double ll, rl, breedte; // left of each caption, and their width
    } gevallen[] = {
        {220, 450, 10, 110, 100},   // narrow: as wide as a half, so they never meet
        {420, 850, 10, 210, 200},   // a half of exactly 200
        {1000, 1650, 100, 500, 200}, // wide: 200, not the half's 400
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(testing::Message() << g.w << "x" << g.h);
        const TVoetGeometrie geo(g.w, g.h, Plaatje);
        VerwachtVak(geo.OnderschriftVak(false, 2), g.ll, 2, g.breedte, 16);
        VerwachtVak(geo.OnderschriftVak(true, 30), g.rl, 30, g.breedte, 16);
        EXPECT_LE(geo.OnderschriftVak(false, 2).right(), geo.OnderschriftVak(true, 2).left() + 1e-9);
    }
}

// A caption too long for its half uses the room beside the picture: the left
// one moves outwards up to 8 short of the middle, the right one runs on to 2
// short of the edge. At 300 x 450 the halves are 50-150 and 150-250.
TEST(VoetGeometrie, TeLangOnderschriftGebruiktDeRuimteNaastHetPlaatje)
{
    struct Geval {
        double tekst;
        double ll, lb, rl, rb; // left and width of the left and the right caption
    } gevallen[] = {
        {90, 50, 100, 150, 100},  // fits: the half's own box
        {100, 50, 100, 150, 100}, // exactly
        {120, 22, 120, 150, 120}, // left moves 28 outwards, right runs on
        {250, 2, 140, 150, 148},  // no room for all of it: both stop at their limits
    };
    const TVoetGeometrie geo(300, 450, Plaatje);
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(testing::Message() << "tekst " << g.tekst);
        VerwachtVak(geo.OnderschriftPlek(false, 2, g.tekst), g.ll, 2, g.lb, 16);
        VerwachtVak(geo.OnderschriftPlek(true, 420, g.tekst), g.rl, 420, g.rb, 16);
    }
    // Without the picture the halves are 20-130 and 170-280.
    const TVoetGeometrie zonder(300, 450, QSize());
    VerwachtVak(zonder.OnderschriftPlek(false, 2, 130), 12, 2, 130, 16);
    VerwachtVak(zonder.OnderschriftPlek(true, 2, 120), 170, 2, 120, 16);
}

// The side panel gives way to feet that hold their 80-wide captions: each
// half the caption and 10 (2 from the edge, 8 from the middle).
TEST(VoetGeometrie, ZijkantWijktVoorDeOnderschriften)
{
    EXPECT_EQ(VoetZijkantBreedte(900, 80), 360); // room to spare
    EXPECT_EQ(VoetZijkantBreedte(540, 80), 360); // 540 - 180: just
    EXPECT_EQ(VoetZijkantBreedte(500, 80), 320);
    EXPECT_EQ(VoetZijkantBreedte(300, 80), 260); // never narrower
}

TEST(VoetGeometrie, ZijdeRegelIsMetPlaatjeOmgekeerd)
{
    const TVoetGeometrie met(220, 450, Plaatje), zonder(440, 440, QSize());
    EXPECT_TRUE(met.InRechterHelft(TVoetZijde::vzLinks));
    EXPECT_FALSE(met.InRechterHelft(TVoetZijde::vzRechts));
    EXPECT_FALSE(zonder.InRechterHelft(TVoetZijde::vzLinks));
    EXPECT_TRUE(zonder.InRechterHelft(TVoetZijde::vzRechts));
    EXPECT_EQ(met.ZijdeVan(true), TVoetZijde::vzLinks);
    EXPECT_EQ(met.ZijdeVan(false), TVoetZijde::vzRechts);
    EXPECT_EQ(zonder.ZijdeVan(true), TVoetZijde::vzRechts);
    EXPECT_EQ(zonder.ZijdeVan(false), TVoetZijde::vzLinks);

    EXPECT_EQ(met.MarkeringPunt(TVoetZijde::vzLinks, 0.5, 0.25), QPointF(160, 120));
    EXPECT_EQ(met.MarkeringPunt(TVoetZijde::vzRechts, 0.5, 0.25), QPointF(60, 120));
    EXPECT_EQ(zonder.MarkeringPunt(TVoetZijde::vzLinks, 0.5, 0.25), QPointF(110, 120));
    EXPECT_EQ(zonder.MarkeringPunt(TVoetZijde::vzRechts, 1, 1), QPointF(420, 420));
}

// A side the client does not know lies on neither foot: off the chart, and
// a press anywhere on it never hits it.
TEST(VoetGeometrie, OnbekendeZijdeLigtNergensOpDeKaart)
{
    for (const TVoetGeometrie& geo : {TVoetGeometrie(220, 450, Plaatje), TVoetGeometrie(440, 440, QSize())}) {
        const QPointF p = geo.MarkeringPunt(TVoetZijde(2), 0.5, 0.25);
        EXPECT_FALSE(QRectF(0, 0, 440, 450).contains(p));
        EXPECT_EQ(geo.MarkeringBij({p}, 60, 120, 400), -1);
        EXPECT_EQ(geo.MarkeringBij({p}, 160, 120, 400), -1);
    }
}

TEST(VoetGeometrie, MarkeringBijKiestDichtsteEnLaterBijGelijk)
{
    const TVoetGeometrie geo(220, 450, Plaatje);
    struct Geval {
        std::vector<QPointF> punten;
        double straal;
        int verwacht;
    } gevallen[] = {
        {{{100, 100}, {110, 100}, {90, 100}}, 18, 0},
        {{{90, 100}, {110, 100}}, 18, 1},   // equal distance: the later
        {{{95, 100}, {103, 100}}, 18, 1},   // the nearer, though later
        {{{101, 100}, {105, 100}}, 18, 0},  // the nearer, though earlier
        {{{100, 112}}, 12, 0},              // at the radius itself
        {{{100, 112.5}, {130, 100}}, 12, -1},
        {{}, 18, -1},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(geo.MarkeringBij(g.punten, 100, 100, g.straal), g.verwacht);
}

TEST(VoetGeometrie, SleepNaarBlijftBinnenEnWisseltVoet)
{
    struct Geval {
        QSize plaatje;
        double w, h, x, y;
        TVoetZijde voet;
        double relX, relY;
    } gevallen[] = {
        {Plaatje, 220, 450, 0, 500, TVoetZijde::vzRechts, 0, 1},
        {Plaatje, 220, 450, 250, 120, TVoetZijde::vzLinks, 1, 0.25},
        {Plaatje, 220, 450, 110, -40, TVoetZijde::vzLinks, 0, 0},   // the middle belongs to the right half
        {Plaatje, 220, 450, 60, 220, TVoetZijde::vzRechts, 0.5, 0.5},
        {QSize(), 440, 440, 300, 220, TVoetZijde::vzRechts, 1.0 / 3, 0.5},
        {QSize(), 440, 440, 219, 220, TVoetZijde::vzLinks, 1, 0.5},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(testing::Message() << g.x << "," << g.y);
        const TVoetGeometrie::TPlek p = TVoetGeometrie(g.w, g.h, g.plaatje).SleepNaar(g.x, g.y);
        EXPECT_TRUE(p.Geldig);
        EXPECT_EQ(p.Voet, g.voet);
        EXPECT_NEAR(p.RelX, g.relX, 1e-12);
        EXPECT_NEAR(p.RelY, g.relY, 1e-12);
    }
    // A box too small for a half moves nothing.
    EXPECT_FALSE(TVoetGeometrie(20, 20, QSize()).SleepNaar(5, 5).Geldig);
}

TEST(VoetGeometrie, SleepDrempel)
{
    struct Geval {
        double dx, dy;
        bool sleep;
    } gevallen[] = {{0, 0, false}, {4, 0, false}, {3, 1, false}, {-2, 2, false},
                    {5, 0, true},  {3, 2, true},  {-2, -3, true}, {0, -4.5, true}};
    for (const Geval& g : gevallen)
        EXPECT_EQ(IsSleep(QPointF(50, 50), QPointF(50 + g.dx, 50 + g.dy)), g.sleep) << g.dx << "," << g.dy;
}

TEST(VoetGeometrie, LegendaHoogte)
{
    struct Geval {
        int aantal, hoogte, vak;
    } gevallen[] = {{0, 40, 44}, {1, 40, 44}, {2, 50, 54}, {10, 226, 230}, {11, 248, 240}, {20, 446, 240}};
    for (const Geval& g : gevallen) {
        EXPECT_EQ(LegendaHoogte(g.aantal), g.hoogte) << g.aantal;
        EXPECT_EQ(LegendaVakHoogte(g.aantal), g.vak) << g.aantal;
    }
}

TEST(VoetGeometrie, BallonKlaptOmAanDeRandenEnBlijftBinnen)
{
    const QString lang(300, u'a'); // 7 x 300 / 264 = 7 lines, + 1
    struct Geval {
        double w, h;
        QPointF p;
        QString notitie;
        double x, y, b, hoogte;
    } gevallen[] = {
        {600, 400, {100, 200}, QString(), 114, 113, 280, 73},          // "(geen notitie)": one line
        {600, 400, {500, 200}, QString(), 206, 113, 280, 73},          // flips left at the right edge
        {600, 400, {100, 30}, QString(), 114, 44, 280, 73},            // flips below at the top
        {600, 200, {100, 50}, lang, 114, 4, 280, 192},                 // pushed up from the bottom
        {200, 400, {100, 200}, QStringLiteral("a\nb"), 4, 96, 184, 90}, // narrow box: at least 4
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(testing::Message() << g.p.x() << "," << g.p.y());
        VerwachtVak(TVoetGeometrie(g.w, g.h, QSize()).BallonVak(g.p, g.notitie), g.x, g.y, g.b, g.hoogte);
    }
}

TEST(VoetSymbool, CategorieKleur)
{
    struct Geval {
        const char16_t* tekst;
        QRgb kleur;
    } gevallen[] = {{u"#E03030", 0xFFE03030}, {u"#e03030", 0xFFE03030}, {u"#GG3030", 0xFF803030},
                    {u"#30zz30", 0xFF308030}, {u"E03030", 0xFF808080},  {u"#E0303", 0xFF808080},
                    {u"", 0xFF808080},        {u"#E030301", 0xFF808080},
                    // a pair is two hexadecimal digits: no sign, blank or prefix
                    {u"#-1-1-1", 0xFF808080}, {u"# F F F", 0xFF808080}, {u"#+F30 1", 0xFF803080},
                    {u"#\u0661\u0662AB00", 0xFF80AB00}};
    for (const Geval& g : gevallen)
        EXPECT_EQ(CategorieKleur(QString::fromUtf16(g.tekst)).rgba(), g.kleur) << QString::fromUtf16(g.tekst).toStdString();
}

namespace {
QImage Teken(const QString& naam, float grootte, Qt::PenCapStyle* kapNa = nullptr)
{
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    TekenSymbool(p, 20.5f, 20.5f, naam, QColor(0xFF, 0, 0), grootte);
    if (kapNa)
        *kapNa = p.pen().capStyle();
    return img;
}
} // namespace

TEST(VoetSymbool, PixelFeiten)
{
    const QRgb rood = 0xFFFF0000, wit = 0xFFFFFFFF, rand = 0xFF202020;
    struct Geval {
        const char16_t* naam;
        float grootte;
        int x, y;
        QRgb kleur;
    } gevallen[] = {
        {u"cirkel", 10, 20, 20, rood},
        {u"cirkel", 10, 14, 14, rood},
        {u"cirkel_gevuld", 10, 14, 14, rood},
        {u"Cirkel", 10, 20, 20, rood},          // an unknown name draws the plus
        {u"Cirkel", 10, 14, 14, wit},
        {u"plus", 10, 20, 12, rood},
        {u"vierkant", 10, 15, 20, rood},
        {u"vierkant_gevuld", 10, 15, 20, wit},  // white inner outline
        {u"dubbel_vierkant", 10, 15, 20, wit},
        {u"dubbele_cirkel", 10, 20, 15, wit},
        {u"vierkant", 10, 30, 20, rand},        // dark outline at X + R
        {u"vierkant", 2, 23, 20, rand},         // size 2 is drawn as 3
        {u"vierkant", 3, 23, 20, rand},
        {u"vierkant", 3, 21, 20, rood},
        {u"driehoek", 10, 20, 24, rood},
        {u"driehoek", 10, 13, 13, wit},
        {u"driehoek_omgekeerd", 10, 13, 13, rood},
        {u"ruit", 10, 20, 20, rood},
        {u"ruit", 10, 13, 13, wit},
        {u"ster", 10, 20, 20, rood},
        {u"boog", 10, 20, 16, rood},
        {u"boog", 10, 20, 26, wit},             // flat side down
        {u"pijl", 10, 25, 20, rood},
        {u"kruis", 10, 14, 14, rood},
        {u"kruis", 10, 20, 12, wit},
    };
    for (const Geval& g : gevallen) {
        const QString naam = QString::fromUtf16(g.naam);
        EXPECT_EQ(Teken(naam, g.grootte).pixel(g.x, g.y), g.kleur)
            << naam.toStdString() << " " << g.grootte << " @" << g.x << "," << g.y;
    }
}

TEST(VoetSymbool, LijnSymbolenZettenDeKapTerug)
{
    for (const char16_t* naam : {u"kruis", u"golf", u"plus"}) {
        Qt::PenCapStyle kap = Qt::RoundCap;
        Teken(QString::fromUtf16(naam), 8, &kap);
        EXPECT_EQ(kap, Qt::FlatCap) << QString::fromUtf16(naam).toStdString();
    }
}
