// The painted card shadow: its geometry, that it follows the card, and that
// it looks like Qt's drop-shadow effect it stands in for.

#include "uKvlBouw.h"
#include "uKvlSchaduw.h"

#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Two tables check the plain geometry: where the shadow's rectangle lies, and how a square tile is
// cut into nine pieces that are stretched over it. The widget tests put a TKvlVlak on a parent and
// let KvlGeefSchaduw add the shadow, which SchaduwVan then finds by object name as a sibling of
// the card. The last test has Kaart render the same card twice, once with the painted shadow and
// once with Qt's effect, and compares the two images pixel by pixel.
struct TPlekGeval {
    const char* Naam;
    QRect Kaart;
    QPoint Verschuiving;
    int Vervaging;
    QRect Verwacht;
};

class SchaduwPlek : public ::testing::TestWithParam<TPlekGeval> {};

TEST_P(SchaduwPlek, VerschovenEnGegroeid)
{
    const TPlekGeval& g = GetParam();
    // The card is moved by the offset and grown by the blur on all four sides. For LoginKaart that
    // gives x = 510 - 12 = 498, y = 242 + 3 - 12 = 233 and width = 380 + 2 * 12 = 404.
    EXPECT_EQ(KvlSchaduwPlek(g.Kaart, g.Verschuiving, g.Vervaging), g.Verwacht);
}

INSTANTIATE_TEST_SUITE_P(
    Gevallen, SchaduwPlek,
    ::testing::Values(TPlekGeval{"LoginKaart", QRect(510, 242, 380, 375), QPoint(0, 3), 12, QRect(498, 233, 404, 399)},
                      TPlekGeval{"ZonderVervaging", QRect(0, 0, 10, 10), QPoint(2, -1), 0, QRect(2, -1, 10, 10)},
                      TPlekGeval{"LegeKaart", QRect(5, 5, 0, 0), QPoint(0, 0), 4, QRect(1, 1, 8, 8)}),
    [](const auto& info) { return std::string(info.param.Naam); });

struct TStukkenGeval {
    const char* Naam;
    int Tegel;
    int Hoek;
    QRect Doel;
    // Top-left, middle, bottom-right, top edge and bottom edge.
    QRect Doelen[5];
    QRect Bronnen[5];
};

class SchaduwStukken : public ::testing::TestWithParam<TStukkenGeval> {};

TEST_P(SchaduwStukken, HoekenVastMiddenGerekt)
{
    const TStukkenGeval& g = GetParam();
    const auto stukken = KvlSchaduwStukken(g.Tegel, g.Hoek, g.Doel);
    // The pieces are numbered row by row, so 4 is the middle and 8 the bottom-right corner. This
    // order must match that of Doelen and Bronnen. Pieces 2, 3, 5 and 6 count only in the area sum
    // below.
    const int welke[] = {0, 4, 8, 1, 7};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(stukken[welke[i]].Doel, g.Doelen[i]) << "stuk " << welke[i];
        EXPECT_EQ(stukken[welke[i]].Bron, g.Bronnen[i]) << "stuk " << welke[i];
    }
    // Together the pieces cover the target exactly once.
    int oppervlak = 0;
    for (const TKvlSchaduwStuk& s : stukken)
        oppervlak += s.Doel.width() * s.Doel.height();
    EXPECT_EQ(oppervlak, g.Doel.width() * g.Doel.height());
}

// In Ruim the tile has 74 - 2 * 36 = 2 pixels between its corners, stretched to 404 - 72 = 332
// wide and 399 - 72 = 327 high. In Krap a corner gets half the target, 25 by 15, but still reads
// its full 36 by 36 source, so it is scaled down and the middle is empty. In OnevenBreed a width
// of 9 leaves one column between two corners of 4.
INSTANTIATE_TEST_SUITE_P(
    Gevallen, SchaduwStukken,
    ::testing::Values(
        TStukkenGeval{"Ruim",
                      74,
                      36,
                      QRect(0, 0, 404, 399),
                      {QRect(0, 0, 36, 36), QRect(36, 36, 332, 327), QRect(368, 363, 36, 36), QRect(36, 0, 332, 36),
                       QRect(36, 363, 332, 36)},
                      {QRect(0, 0, 36, 36), QRect(36, 36, 2, 2), QRect(38, 38, 36, 36), QRect(36, 0, 2, 36),
                       QRect(36, 38, 2, 36)}},
        // Too small for two corners: they share what there is.
        TStukkenGeval{"Krap",
                      74,
                      36,
                      QRect(10, 20, 50, 30),
                      {QRect(10, 20, 25, 15), QRect(35, 35, 0, 0), QRect(35, 35, 25, 15), QRect(35, 20, 0, 15),
                       QRect(35, 35, 0, 15)},
                      {QRect(0, 0, 36, 36), QRect(36, 36, 2, 2), QRect(38, 38, 36, 36), QRect(36, 0, 2, 36),
                       QRect(36, 38, 2, 36)}},
        TStukkenGeval{"OnevenBreed",
                      10,
                      4,
                      QRect(0, 0, 9, 8),
                      {QRect(0, 0, 4, 4), QRect(4, 4, 1, 0), QRect(5, 4, 4, 4), QRect(4, 0, 1, 4), QRect(4, 4, 1, 4)},
                      {QRect(0, 0, 4, 4), QRect(4, 4, 2, 2), QRect(6, 6, 4, 4), QRect(4, 0, 2, 4),
                       QRect(4, 6, 2, 4)}}),
    [](const auto& info) { return std::string(info.param.Naam); });

// Returns null when the parent has no shadow, which is how the test sees that it was removed.
QWidget* SchaduwVan(QWidget* ouder)
{
    return ouder->findChild<QWidget*>(QStringLiteral("KvlSchaduw"), Qt::FindDirectChildrenOnly);
}

TEST(Schaduw, VolgtDeKaart)
{
    QWidget ouder;
    ouder.resize(300, 300);
    auto* kaart = new TKvlVlak(&ouder);
    kaart->setGeometry(50, 60, 100, 80);
    KvlGeefSchaduw(kaart, 12);
    QWidget* schaduw = SchaduwVan(&ouder);
    ASSERT_NE(schaduw, nullptr);
    ouder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ouder));

    // The caller passes no offset or blur: the 3 pixels down and the 12 around come from
    // KvlGeefSchaduw, so y = 60 + 3 - 12 = 51.
    EXPECT_EQ(schaduw->geometry(), QRect(38, 51, 124, 104));
    EXPECT_TRUE(schaduw->isVisible());
    EXPECT_TRUE(schaduw->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Behind the card: the card comes right after it among the children.
    const QObjectList& kinderen = ouder.children();
    EXPECT_EQ(kinderen.indexOf(schaduw) + 1, kinderen.indexOf(kaart));

    kaart->setGeometry(10, 20, 200, 150);
    // No events are processed in between, so the shadow has to move during the setGeometry call
    // itself. It may stick out of the parent: 10 - 12 = -2.
    EXPECT_EQ(schaduw->geometry(), QRect(-2, 11, 224, 174));
    // Raising moves the card to the end of the parent's children, so the shadow must move along to
    // stay directly beneath it.
    kaart->raise();
    EXPECT_EQ(ouder.children().indexOf(schaduw) + 1, ouder.children().indexOf(kaart));

    kaart->hide();
    EXPECT_FALSE(schaduw->isVisible());
    kaart->show();
    EXPECT_TRUE(schaduw->isVisible());

    delete kaart;
    // The shadow is a child of the parent, so deleting the card does not delete it through
    // ownership. No event loop runs here, so a deletion left pending with deleteLater has to be
    // carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SchaduwVan(&ouder), nullptr);
}

TEST(Schaduw, VerborgenKaartGeenSchaduw)
{
    QWidget ouder;
    ouder.resize(200, 200);
    auto* kaart = new TKvlVlak(&ouder);
    kaart->setGeometry(20, 20, 100, 100);
    // An explicit hide keeps the card hidden when the parent is shown. The shadow would appear
    // with the parent unless it takes over the card's state from the start.
    kaart->hide();
    KvlGeefSchaduw(kaart, 12);
    ouder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ouder));
    EXPECT_FALSE(SchaduwVan(&ouder)->isVisible());
}

// A white rounded card on a grey backdrop, with its shadow one way or the other.
QImage Kaart(bool eigen, qreal hoek)
{
    QWidget ouder;
    ouder.setAutoFillBackground(true);
    QPalette p = ouder.palette();
    p.setColor(QPalette::Window, QColor(0xF2, 0xF4, 0xF5));
    ouder.setPalette(p);
    ouder.resize(260, 220);
    auto* kaart = new TKvlVlak(&ouder);
    kaart->ZetVulling(0xFFFFFFFF);
    kaart->ZetRand(0xFFE0E0E0);
    kaart->ZetHoek(hoek);
    kaart->setGeometry(40, 30, 180, 150);
    if (eigen) {
        KvlGeefSchaduw(kaart, hoek);
    } else {
        auto* effect = new QGraphicsDropShadowEffect(kaart);
        // Offset 3 and blur 12 are the same measures that the geometry test above expects of the
        // painted shadow; if one side changes, the comparison fails.
        effect->setOffset(0, 3);
        effect->setBlurRadius(12);
        effect->setColor(QColor(0, 0, 0, 46));
        kaart->setGraphicsEffect(effect);
    }
    ouder.show();
    if (!QTest::qWaitForWindowExposed(&ouder))
        return {};
    return ouder.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Schaduw, ZietEruitAlsHetEffect)
{
    for (qreal hoek : {12.0, 14.0}) {
        const QImage eigen = Kaart(true, hoek);
        const QImage effect = Kaart(false, hoek);
        ASSERT_EQ(eigen.size(), effect.size());
        int grootste = 0;
        QPoint waar;
        for (int y = 0; y < eigen.height(); ++y)
            for (int x = 0; x < eigen.width(); ++x) {
                const QRgb a = eigen.pixel(x, y);
                const QRgb b = effect.pixel(x, y);
                // The largest difference of the three channels counts, so a deviation in a single
                // colour is not averaged away.
                const int verschil = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                               std::abs(qBlue(a) - qBlue(b))});
                if (verschil > grootste) {
                    grootste = verschil;
                    waar = QPoint(x, y);
                }
            }
        EXPECT_LE(grootste, 3) << "hoek " << hoek << " at " << waar.x() << ',' << waar.y();
        // And there is a shadow: under the card's bottom edge it is darker than the backdrop.
        EXPECT_LT(qRed(eigen.pixel(130, 183)), 0xF2 - 8);
        // The shadow starts at x = 40 - 12 = 28 and y = 30 + 3 - 12 = 21, so this corner is bare
        // backdrop and must match exactly, without the tolerance of 3.
        EXPECT_EQ(eigen.pixel(2, 2), effect.pixel(2, 2));
    }
}

} // namespace
