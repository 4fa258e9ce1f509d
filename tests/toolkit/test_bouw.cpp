// Builders, rows, group cards, the segmented switch and the list/detail
// layout, as a user sees them on the screen.

#include "uKvlBouw.h"
#include "uKvlVeld.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QToolTip>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <string_view>

namespace {
// Gives every test that names it its own top-level window, 800 by 600, already on the screen,
// because isVisible(), grab() and mouse clicks say little about a window that was never shown. A
// test builds widgets on vorm, calls Schik() to let the layout settle, and then reads geometry or
// clicks. The aliases further down (Bouw, Rij, Groep and so on) are this same class under other
// names, so a change here reaches them too. Widgets made with vorm as parent go when the window
// goes at the end of the test.
class Scherm : public ::testing::Test {
protected:
    void SetUp() override
    {
        vorm.resize(800, 600);
        // The window must have its layout before the first Schik(), which calls
        // vorm.layout()->activate() without a check for null.
        TKvlDock::Van(&vorm);
        vorm.show();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to measure a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    // Call this after building, resizing or changing texts and before reading a geometry. The
    // first round delivers pending layout requests, activate() forces the layout to be done now,
    // and the second round handles the events which the new geometry raised in turn. Objects given
    // to deleteLater() are not freed by it, so tests on lifetime send the DeferredDelete events
    // themselves.
    void Schik()
    {
        QApplication::processEvents();
        vorm.layout()->activate();
        QApplication::processEvents();
    }
    QWidget vorm;
};

// Without a point it clicks the middle of w. QPoint(0, 0) counts as null as well, so the top left
// pixel cannot be asked for.
void Klik(QWidget* w, QPoint p = QPoint())
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p.isNull() ? w->rect().center() : p);
}
}

using Bouw = Scherm;

TEST_F(Bouw, DrieBouwselsStaanOnderElkaarInVolgorde)
{
    // An earlier text stands above the three, so their order is tested in a window that is not
    // empty.
    KvlTekst(&vorm, QStringLiteral("eerder"), 13, 0, false);
    auto* a = KvlTekst(&vorm, QStringLiteral("een"), 13, 0, true);
    auto* b = KvlVeld(&vorm, QStringLiteral("Naam"), QStringLiteral("typ een naam"));
    auto* c = KvlKnop(&vorm, QStringLiteral("Opslaan"), 0, nullptr);
    Schik();
    // QRect::bottom() is y + height - 1, so the strict comparison also holds for widgets that
    // touch without a gap.
    EXPECT_LT(a->geometry().bottom(), b->geometry().top());
    EXPECT_LT(b->geometry().bottom(), c->geometry().top());
    EXPECT_EQ(b->height(), 28);
    EXPECT_EQ(b->placeholderText(), QStringLiteral("typ een naam"));
    EXPECT_EQ(c->height(), 32);
    EXPECT_EQ(c->x(), 12);
    // A margin of 12 on both sides of the 800 wide window leaves 776.
    EXPECT_EQ(c->width(), 800 - 24);
    EXPECT_EQ(a->textFormat(), Qt::PlainText);
}

TEST_F(Bouw, VeldKopZonderTekstVoegtNietsToe)
{
    // The window may already have children such as its layout, so the test compares with this
    // starting count and not with zero.
    const int voor = int(vorm.children().size());
    KvlVeldKop(&vorm, QString());
    EXPECT_EQ(int(vorm.children().size()), voor);
    KvlVeld(&vorm, QString(), QString());
    EXPECT_EQ(int(vorm.children().size()), voor + 1);
    KvlVeld(&vorm, QStringLiteral("Kop"), QString());
    // The count runs on: one for the field without a heading, then two for a heading with its
    // field, 1 + 2 = 3.
    EXPECT_EQ(int(vorm.children().size()), voor + 3);
}

// Kind 0 is the main button, 1 the plain one and 2 the one whose caption has the error colour. A
// number outside these, here 5, must look like kind 1.
TEST_F(Bouw, KnopSoortenEnKlik)
{
    const TKvlThema t = Thema();
    int geklikt = 0;
    auto* hoofd = KvlKnop(&vorm, QStringLiteral("Hoofd"), 0, [&] { ++geklikt; });
    auto* gewoon = KvlKnop(&vorm, QStringLiteral("Gewoon"), 1, nullptr);
    auto* gevaar = KvlKnop(&vorm, QStringLiteral("Weg"), 2, nullptr);
    auto* vijf = KvlKnop(&vorm, QStringLiteral("Vijf"), 5, nullptr);
    Schik();
    EXPECT_EQ(hoofd->Vulling(), t.Primair);
    EXPECT_EQ(hoofd->FTekst->Kleur(), 0xFFFFFFFFu);
    EXPECT_TRUE(hoofd->FTekst->font().bold());
    EXPECT_EQ(gevaar->FTekst->Kleur(), t.Fout);
    EXPECT_EQ(vijf->Vulling(), gewoon->Vulling());
    EXPECT_EQ(vijf->FTekst->Kleur(), gewoon->FTekst->Kleur());
    EXPECT_EQ(hoofd->FTekst->font().pixelSize(), 13);
    Klik(hoofd);
    EXPECT_EQ(geklikt, 1);
    // The picture: the main button is filled with the primary colour.
    const QImage beeld = hoofd->grab().toImage();
    // The pixel lies 4 from the left edge at half height, clear of the rounded corners and of the
    // caption. rgba() includes the alpha byte, so the theme colour has to be opaque for the two to
    // be equal.
    EXPECT_EQ(beeld.pixelColor(4, beeld.height() / 2).rgba(), t.Primair);
}

// Removal goes in two steps: the widget is out of its parent and hidden at once, but the object
// lives until its deferred delete is handled. Code that is still running inside the widget can
// therefore finish. The QPointer turns null at the moment of the real delete, which makes both
// steps visible here.
TEST_F(Bouw, OpruimenHaaltNuWegEnGeeftLaterVrij)
{
    QPointer<TKvlLabel> l = KvlTekst(&vorm, QStringLiteral("weg"), 13, 0, false);
    Opruimen(l);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->parentWidget(), nullptr);
    EXPECT_FALSE(l->isVisible());
    // processEvents() leaves deferred deletes alone when it is called from the level where
    // deleteLater() was called, so they are asked for by type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(l);
}

// One case for the row height: the subtitle in UTF-8 and the height in pixels expected with it.
struct RijGeval {
    const char* sub;
    int hoogte;
};

class RijHoogte : public Scherm, public ::testing::WithParamInterface<RijGeval> {};

TEST_P(RijHoogte, NaarHetAantalRegelsVanDeOndertitel)
{
    auto* r = new TKvlRij(&vorm, 1, QStringLiteral("Titel"), QString::fromUtf8(GetParam().sub), QString());
    Schik();
    EXPECT_EQ(r->height(), GetParam().hoogte);
}

INSTANTIATE_TEST_SUITE_P(Tabel, RijHoogte, ::testing::Values(
    RijGeval{"", 36}, RijGeval{"een regel", 48}, RijGeval{"een\ntwee", 65},
    RijGeval{"een\ntwee\ndrie", 65}, RijGeval{"a\r\nb", 65}));

using Rij = Scherm;

TEST_F(Rij, TikbareRijHeeftPijlEnGeeftZijnId)
{
    int gekregen = 0;
    auto* r = new TKvlRij(&vorm, 42, QStringLiteral("Jansen"), QStringLiteral("Utrecht"), QStringLiteral("€ 5,00"),
                          [&](int id) { gekregen = id; });
    Schik();
    ASSERT_NE(r->FPijl, nullptr);
    EXPECT_EQ(r->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(r->FPijl->width(), 16);
    // right() is x + width - 1, hence the extra -1. In a row of width W the 16 wide arrow keeps 6
    // free at its right, so it starts at W - 22 and ends on W - 7.
    EXPECT_EQ(r->FPijl->geometry().right(), r->width() - (12 - 6) - 1);
    // The text stops 4 before the arrow, so its last pixel is at W - 27.
    EXPECT_EQ(r->FRechts->geometry().right(), r->FPijl->x() - 4 - 1);
    Klik(r, QPoint(100, 10));
    EXPECT_EQ(gekregen, 42);
}

// Whether a callback is passed decides everything here: without one there is no arrow and no hand
// cursor, and the row lets mouse events through to what lies beneath it. The right-hand text then
// moves up to the ordinary margin of 12.
TEST_F(Rij, RijZonderTikNegeertKlikkenEnHoudtRechtsDeMarge)
{
    auto* r = new TKvlRij(&vorm, 7, QStringLiteral("Titel"), QString(), QStringLiteral("12"));
    Schik();
    EXPECT_EQ(r->FPijl, nullptr);
    EXPECT_NE(r->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(r->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(r->FRechts->geometry().right(), r->width() - 12 - 1);
    EXPECT_EQ(r->FRechts->width(), 120);
}

TEST_F(Rij, LabelEnWaarde)
{
    const TKvlThema t = Thema();
    auto* r = new TKvlRij(&vorm, 1, QStringLiteral("Titel"), QString(), QString());
    r->ZetWaarde(QStringLiteral("niets"));  // no right-hand text: nothing happens
    EXPECT_EQ(r->FRechts, nullptr);
    r->ZetLabel(QStringLiteral("Betaald!!!"), t.Goed);
    Schik();
    EXPECT_TRUE(r->FLabel->isVisible());
    EXPECT_EQ(r->FLabel->width(), 86);
    EXPECT_EQ(r->FLabel->height(), 22);
    // A row without a subtitle is 36 high, so a label of 22 is centred with (36 - 22) / 2 = 7
    // above it.
    EXPECT_EQ(r->FLabel->y(), 7);
    EXPECT_EQ(r->FLabel->Vulling(), KleurMetAlpha(t.Goed, 34));
    // An empty text hides the label but keeps the object, so a later ZetLabel can show it again.
    r->ZetLabel(QString(), t.Goed);
    Schik();
    EXPECT_FALSE(r->FLabel->isVisible());
    r->ZetLabel(QStringLiteral("Uit"), t.Fout);
    Schik();
    EXPECT_TRUE(r->FLabel->isVisible());
    // The width is worked out anew for the new text; the 86 of the longer one must not linger.
    EXPECT_EQ(r->FLabel->width(), 56);
    EXPECT_EQ(r->FLabelTekst->text(), QStringLiteral("Uit"));

    auto* met = new TKvlRij(&vorm, 2, QStringLiteral("Titel"), QString(), QStringLiteral("oud"));
    met->ZetWaarde(QStringLiteral("nieuw"));
    EXPECT_EQ(met->FRechts->text(), QStringLiteral("nieuw"));
    // Being chosen changes the fill, and undoing it has to bring back the plain surface colour.
    met->ZetGekozen(true);
    EXPECT_EQ(met->Vulling(), t.PrimairLicht);
    met->ZetGekozen(false);
    EXPECT_EQ(met->Vulling(), t.Vlak);
}

// A right-hand text wider than the usual 120 (an e-mail address) gets its
// width, also when it is replaced; the title gives way.
TEST_F(Rij, BredeRechterTekstWordtNietAfgekapt)
{
    auto* r = new TKvlRij(&vorm, 1, QStringLiteral("E-mail klant"), QString(), QStringLiteral("a.heel.lang.adres@voorbeeldpraktijk.nl"));
    Schik();
    const int nodig = r->FRechts->fontMetrics().horizontalAdvance(r->FRechts->text());
    // Guards the test itself: with a text that fits in 120 the checks below would prove nothing
    // about widening.
    EXPECT_GT(nodig, 120);
    EXPECT_GE(r->FRechts->width(), nodig);
    // The right edge stays at the margin of 12, so the extra width is taken on the left, from the
    // title.
    EXPECT_EQ(r->FRechts->geometry().right(), r->width() - 12 - 1);
    r->ZetWaarde(QStringLiteral("kort"));
    Schik();
    // 120 is a lower limit: after a long text a short one brings the width back to it, and the
    // next long one widens it again.
    EXPECT_EQ(r->FRechts->width(), 120);
    r->ZetWaarde(QStringLiteral("nog.een.lang.adres@voorbeeldpraktijk.nl"));
    Schik();
    EXPECT_GE(r->FRechts->width(), r->FRechts->fontMetrics().horizontalAdvance(r->FRechts->text()));
}

TEST_F(Rij, OndertitelZonderReturnsEnLangeTitelAfgekapt)
{
    auto* r = new TKvlRij(&vorm, 1, QString(200, QLatin1Char('x')), QStringLiteral("a\r\nb"), QString());
    Schik();
    // The CR is dropped and the LF kept, so the two lines take 2 * 17 = 34 and no stray character
    // is drawn.
    EXPECT_EQ(r->FSub->text(), QStringLiteral("a\nb"));
    EXPECT_EQ(r->FSub->height(), 2 * 17);
    // The title has no line breaks to give way with: 200 letters are cut off on one line and stay
    // inside the row.
    EXPECT_TRUE(r->FTitel->Afkappen());
    EXPECT_FALSE(r->FTitel->wordWrap());
    EXPECT_LE(r->FTitel->geometry().right(), r->width());
}

using Groep = Scherm;

TEST_F(Groep, HoogteIsRijenPlusKop)
{
    auto* g = new TKvlGroep(&vorm, QStringLiteral("Gegevens"));
    g->Rij(1, QStringLiteral("Naam"), QString(), QString());
    auto* laatste = g->Rij(2, QStringLiteral("Adres"), QStringLiteral("Straat 1"), QString());
    // Klaar() comes after the last row has been added, since only then is it known which row is
    // last and must go without its dividing line.
    g->Klaar();
    Schik();
    // A row without subtitle, a row with one, and the heading: 36 + 48 + 26 = 110.
    EXPECT_EQ(g->height(), 36 + 48 + 26);
    EXPECT_EQ(g->FKop->height(), 26);
    EXPECT_FALSE(laatste->FLijn->isVisible());
    EXPECT_EQ(g->x(), 12);

    // A group with neither heading nor rows keeps a height of 10 and still takes its place below
    // the previous group.
    auto* leeg = new TKvlGroep(&vorm, QString());
    leeg->Klaar();
    Schik();
    EXPECT_EQ(leeg->height(), 10);
    EXPECT_GT(leeg->y(), g->geometry().bottom());
}

TEST_F(Groep, TekstRijEnVoeg)
{
    auto* g = new TKvlGroep(&vorm, QString());
    auto* l = g->TekstRij(QString(45, QLatin1Char('a')) + QStringLiteral("\nb"));
    // The 45 letters count as two lines and the "b" after the break as a third, so the label needs
    // 3 * 17 = 51.
    EXPECT_EQ(KvlHoogteVan(l), 3 * 17);
    EXPECT_EQ(l->Kleur(), Thema().Tekst);
    auto* eigen = new QWidget;
    g->Voeg(eigen, 50);
    g->Klaar();
    Schik();
    // The text row adds 16 around its 51 and the inserted widget brings its own 50, 117 together.
    // There is no heading, so the 26 is not in it.
    EXPECT_EQ(g->height(), 3 * 17 + 16 + 50);
    EXPECT_EQ(eigen->height(), 50);
}

using Segment = Scherm;

// ZetIndex brings its argument into range and stays silent; only a click calls the callback. With
// three options 7 becomes 2 and -1 becomes 0.
TEST_F(Segment, IndexWordtBegrensdEnKlikMeldtHem)
{
    std::vector<int> gemeld;
    auto* s = new TKvlSegment(&vorm, {QStringLiteral("Dag"), QStringLiteral("Week"), QStringLiteral("Maand")},
                              [&](int i) { gemeld.push_back(i); });
    Schik();
    EXPECT_EQ(s->Index(), 0);
    EXPECT_EQ(s->height(), 28);
    s->ZetIndex(7);
    EXPECT_EQ(s->Index(), 2);
    s->ZetIndex(-1);
    EXPECT_EQ(s->Index(), 0);
    EXPECT_TRUE(gemeld.empty());
    // Three buttons have two gaps of 6 between them, which is the 12 taken off. The second button
    // thus starts at b + 6; the tolerance of 1 below allows for rounding.
    const int b = (s->width() - 12) / 3;
    EXPECT_NEAR(s->Knoppen()[1]->width(), b, 1);
    EXPECT_NEAR(s->Knoppen()[1]->x(), b + 6, 1);
    Klik(s->Knoppen()[1]);
    Klik(s->Knoppen()[1]);
    // The second click on the option already chosen is reported too, so a callback must be able to
    // handle the same index twice.
    EXPECT_EQ(gemeld, (std::vector<int>{1, 1}));
    EXPECT_EQ(s->Knoppen()[1]->Vulling(), Thema().Primair);
    EXPECT_EQ(s->Knoppen()[0]->Vulling(), Thema().Vlak);

    auto* leeg = new TKvlSegment(&vorm, {}, nullptr);
    // With no options there is no last index to limit to, and the index has to remain 0.
    leeg->ZetIndex(3);
    EXPECT_EQ(leeg->Index(), 0);
}

// In the cases below the widths add up to the given space. Where the largest need fits in an equal
// share, everybody gets that share. Otherwise each gets its need plus an equal part of the rest:
// 300 - 210 = 90 over three is 30, so 40, 120, 50 become 70, 150, 80. If the needs exceed the
// space, the widest are lowered to one common width while smaller ones keep theirs.
TEST(SegmentBreedtes, GelijkTotEenOnderschriftNietPastDanNaarWatHetNodigHeeft)
{
    struct Geval {
        const char* naam;
        std::vector<qreal> nodig;
        qreal ruimte;
        std::vector<qreal> uit;
    };
    const Geval gevallen[] = {
        {"elk past in een gelijk deel", {40, 60, 50}, 300, {100, 100, 100}},
        {"de rest gelijk verdeeld", {40, 120, 50}, 300, {70, 150, 80}},
        {"precies genoeg", {40, 120, 50}, 210, {40, 120, 50}},
        // 160 over three: 40 stays, the other two share 120.
        {"de breedste wijken tot een gemeenschappelijke breedte", {40, 120, 90}, 160, {40, 60, 60}},
        {"alle even breed te weinig", {100, 100}, 150, {75, 75}},
        {"geen ruimte", {40, 60}, 0, {0, 0}},
        {"niets", {}, 100, {}},
    };
    for (const Geval& g : gevallen) {
        const std::vector<qreal> b = KvlSegmentBreedtes(g.nodig, g.ruimte);
        // Fatal on purpose: the loop below indexes both lists with one counter.
        ASSERT_EQ(b.size(), g.uit.size()) << g.naam;
        for (size_t i = 0; i < b.size(); ++i)
            EXPECT_NEAR(b[i], g.uit[i], 1e-9) << g.naam << " optie " << i;
    }
}

// The card's tabs on a narrow card: each caption whole as long as the whole
// width holds them; where it does not, the cut one ends in "…" and says its
// whole text as the tip under the pointer.
TEST_F(Segment, OnderschriftenHeelZolangDeBreedteZeHoudt)
{
    const QStringList opties{QStringLiteral("Dag"), QStringLiteral("Behandelingen en verslagen"), QStringLiteral("Week")};
    auto* s = new TKvlSegment(&vorm, opties, nullptr);
    Schik();
    // Looks the labels up afresh at each call, one per button in the order of the options, so
    // index 1 is the long caption.
    const auto labels = [&] {
        std::vector<TKvlLabel*> uit;
        for (TKvlVlak* k : s->Knoppen())
            uit.push_back(k->findChild<TKvlLabel*>());
        return uit;
    };
    const QFontMetrics fm(labels()[1]->font());
    int som = 0;
    for (const QString& o : opties)
        som += fm.horizontalAdvance(o);
    // Room for the captions and their rounded ends (at most 40 each), less
    // than three equal parts of the longest: equal widths would cut it.
    const int breed = som + 3 * 40 + 12;
    // Makes sure that the chosen width can tell the two ways of dividing apart: with three equal
    // parts the long caption would be cut. The 12 is again the two gaps.
    ASSERT_LT(breed, 3 * fm.horizontalAdvance(opties[1]) + 12);
    // A fixed width on the switch itself overrules the width that the window would give it.
    s->setFixedWidth(breed);
    Schik();
    for (TKvlLabel* l : labels()) {
        EXPECT_FALSE(l->Afgekapt()) << l->text().toStdString() << " in " << l->width();
        EXPECT_GE(l->width(), fm.horizontalAdvance(l->text()));
    }
    for (TKvlVlak* k : s->Knoppen())
        EXPECT_TRUE(k->toolTip().isEmpty());

    // Too narrow for all: the long one ends in "…" and says itself.
    s->setFixedWidth(som / 2 + 12);
    Schik();
    EXPECT_TRUE(labels()[1]->Afgekapt());
    TKvlVlak* cut = s->Knoppen()[1];
    // The event is sent by hand, so there is no need to hover and wait for Qt's delay. It goes to
    // the button and not to its label, since the whole button has to answer with the cut caption.
    QHelpEvent tip(QEvent::ToolTip, cut->rect().center(), cut->mapToGlobal(cut->rect().center()));
    QApplication::sendEvent(cut, &tip);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Behandelingen en verslagen"));
    // The tip belongs to the whole application, so one left open could be read by a following
    // test.
    QToolTip::hideText();
}

// A cut label shows its whole text as tip; a whole one, or one with a tip
// of its own, shows nothing of that.
TEST_F(Bouw, EenAfgekaptLabelToontZijnTekstAlsTip)
{
    auto* l = new TKvlLabel(&vorm, QStringLiteral("Grietje Bakker-van den Hoogenband"));
    l->ZetAfkappen(true);
    KvlDock(l, KvlUitlijn::Boven, {}, -1, 30);
    // Asks the label for its tip and returns the text, or an empty string if none appears. The old
    // tip must be gone first, because QToolTip::text() would otherwise return the previous answer.
    const auto tip = [l] {
        // A tip fades out a moment after it is hidden.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), l->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(l, &e);
        // A fixed wait, because in the case without a tip there is no event to wait for.
        QTest::qWait(50);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    vorm.resize(100, 600);
    Schik();
    ASSERT_TRUE(l->Afgekapt());
    EXPECT_EQ(tip(), QStringLiteral("Grietje Bakker-van den Hoogenband"));
    l->setToolTip(QStringLiteral("eigen"));
    EXPECT_EQ(tip(), QStringLiteral("eigen"));
    // The label's own tip has to be cleared before the window is widened, or the last check would
    // find "eigen" and not the absence of a tip.
    l->setToolTip(QString());
    vorm.resize(800, 600);
    Schik();
    EXPECT_FALSE(l->Afgekapt());
    EXPECT_EQ(tip(), QString());
    QToolTip::hideText();
}

using LijstDetail = Scherm;

// Walks through both sides of the limit: at 719 one panel takes the whole window, at 720 both
// stand side by side. Which of the two shows when narrow depends on whether the detail is open,
// and that state survives a change of width.
TEST_F(LijstDetail, BreedVanaf720)
{
    auto* ld = new TKvlLijstDetail(&vorm);
    vorm.resize(719, 500);
    Schik();
    EXPECT_FALSE(ld->Breed());
    EXPECT_TRUE(ld->FLijstVlak->isVisible());
    EXPECT_FALSE(ld->FDetailVlak->isVisible());
    ld->ToonDetail();
    Schik();
    EXPECT_FALSE(ld->FLijstVlak->isVisible());
    EXPECT_TRUE(ld->FDetailVlak->isVisible());
    EXPECT_EQ(ld->FDetailVlak->width(), 719);

    vorm.resize(720, 500);
    Schik();
    EXPECT_TRUE(ld->Breed());
    EXPECT_TRUE(ld->FLijstVlak->isVisible());
    EXPECT_TRUE(ld->FDetailVlak->isVisible());
    EXPECT_EQ(ld->FLijstVlak->width(), 380);
    EXPECT_EQ(ld->FScheiding->x(), 380);
    // The list takes x 0 to 379 and the divider the one pixel at 380, so the detail starts at 381
    // and has 720 - 381 = 339 left.
    EXPECT_EQ(ld->FDetailVlak->geometry(), QRect(381, 0, 720 - 381, 500));
    // When both panels are visible there is nothing to go back to. The call returns false and
    // leaves the detail open, as the narrow window right after this shows.
    EXPECT_FALSE(ld->Terug());

    vorm.resize(600, 500);
    Schik();
    EXPECT_FALSE(ld->FLijstVlak->isVisible());
    EXPECT_TRUE(ld->FDetailVlak->isVisible());
    EXPECT_TRUE(ld->Terug());
    Schik();
    EXPECT_TRUE(ld->FLijstVlak->isVisible());
    EXPECT_FALSE(ld->FDetailVlak->isVisible());
    // Back on the list, a second call finds nothing to close and says so, which lets the caller do
    // its own going back.
    EXPECT_FALSE(ld->Terug());
}

TEST_F(LijstDetail, AlleenLijstEnNieuweVakken)
{
    auto* ld = new TKvlLijstDetail(&vorm);
    vorm.resize(1000, 500);
    Schik();
    ld->ZetAlleenLijst(true);
    Schik();
    // At 1000 there is ample room for two panels, but the list-only setting outranks the width.
    EXPECT_FALSE(ld->Breed());
    EXPECT_FALSE(ld->FScheiding->isVisible());
    ld->ToonDetail();
    // The QPointer is taken before the replacement, to follow the old panel until it is really
    // deleted.
    QPointer<TKvlScroll> oud = ld->Detail();
    auto* nieuw = ld->NieuwDetail();
    // Replacing the contents keeps the detail open; LeegDetail further on closes it.
    EXPECT_TRUE(ld->DetailOpen());
    EXPECT_EQ(ld->Detail(), nieuw);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(oud);
    ld->LeegDetail(QStringLiteral("Kies links een klant."));
    Schik();
    EXPECT_FALSE(ld->DetailOpen());
    ASSERT_NE(ld->FLeegTekst, nullptr);
    EXPECT_EQ(ld->FLeegTekst->text(), QStringLiteral("Kies links een klant."));
    EXPECT_EQ(ld->FLeegTekst->Kleur(), Thema().TekstZacht);
    ld->ZetAlleenLijst(false);
    Schik();
    EXPECT_TRUE(ld->FLeegTekst->isVisible());
    EXPECT_EQ(ld->FLeegTekst->y(), 40);

    // A list rebuilt from a click inside the old one.
    auto* lijst = ld->Lijst();
    TKvlScroll* herbouwd = nullptr;
    // The callback replaces the list that holds the clicked row while that row's mouse handling is
    // still on the stack. The old list may therefore go only by a deferred delete; deleting it at
    // once would let the click return into a destroyed object.
    auto* r = new TKvlRij(lijst, 1, QStringLiteral("Rij"), QString(), QString(),
                          [&](int) { herbouwd = ld->NieuweLijst(); });
    Schik();
    Klik(r);
    ASSERT_NE(herbouwd, nullptr);
    EXPECT_EQ(ld->Lijst(), herbouwd);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Schik();
    // The new list takes over the exact place of the old one: 380 wide and the full 500 of the
    // window.
    EXPECT_EQ(herbouwd->geometry(), QRect(0, 0, 380, 500));
}

TEST(SvgPad, LeestDeCommandosVanDePijl)
{
    // Covers numbers separated by nothing but a minus sign ("l6-6") and a second pair after L that
    // counts as another line. From 13.17,12 the relative step -4.58,4.59 leads to 8.59,16.59, and
    // 10,18 plus 6,-6 gives the tip at 16,12.
    const QPainterPath p = KvlSvgPad(QStringLiteral("M10 6L8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z"));
    EXPECT_NEAR(p.boundingRect().left(), 8.59, 1e-9);
    EXPECT_NEAR(p.boundingRect().right(), 16, 1e-9);
    EXPECT_NEAR(p.boundingRect().top(), 6, 1e-9);
    EXPECT_NEAR(p.boundingRect().bottom(), 18, 1e-9);
    EXPECT_TRUE(p.contains(QPointF(14.5, 12)));
    // At y 12 the arrow is filled from its inner corner at 13.17 to the tip at 16, so 14.5 is
    // inside while 12 lies in the notch.
    EXPECT_FALSE(p.contains(QPointF(12, 12)));
    // Covers a relative start, a comma, an exponent and the curve commands: 2 + 10 puts the right
    // edge at 12, and the second part starts at 0,0, which sets the top.
    const QPainterPath h = KvlSvgPad(QStringLiteral("m2,2h10v-1.5e0H2z M0 0 c1 1 2 2 3 3 s1 1 2 0"));
    EXPECT_NEAR(h.boundingRect().right(), 12, 1e-9);
    EXPECT_NEAR(h.boundingRect().top(), 0, 1e-9);
    EXPECT_TRUE(KvlSvgPad(QStringLiteral("bad")).isEmpty());
}

// ---- memo texts as stored ----

// A memo hands back the stored text itself while it shows it unchanged,
// whatever its line breaks; what the user changed goes with CR LF.
TEST_F(Bouw, EenMemoGeeftEenOngewijzigdeTekstTerugZoalsHijKwam)
{
    auto* memo = KvlMemoVeld(&vorm, QStringLiteral("Notitie"), 80);
    // An empty Doe means that the user leaves the text alone. Schoon says what to strip from a
    // changed text: nothing, both ends (Rand) or just the end (Staart). An unchanged text is not
    // stripped whatever it says.
    const struct {
        const char* Naam;
        QString Opgeslagen;
        std::function<void(QPlainTextEdit*)> Doe;
        KvlMemoSchoon Schoon;
        QString Verwacht;
    } gevallen[] = {
        {"CR LF untouched", QStringLiteral("a\r\nb\r\n"), {}, KvlMemoSchoon::Niets, QStringLiteral("a\r\nb\r\n")},
        {"untouched with blanks at its ends", QStringLiteral("\r\n a\r\nb\r\n"), {}, KvlMemoSchoon::Rand,
         QStringLiteral("\r\n a\r\nb\r\n")},
        {"bare LF untouched", QStringLiteral("a\nb"), {}, KvlMemoSchoon::Niets, QStringLiteral("a\nb")},
        {"lone CR untouched, its end kept", QStringLiteral("a\rb  "), {}, KvlMemoSchoon::Staart, QStringLiteral("a\rb  ")},
        {"a typed line", QStringLiteral("a\nb"),
         [](QPlainTextEdit* m) {
             m->moveCursor(QTextCursor::End);
             QTest::keyClick(m, Qt::Key_Return);
             QTest::keyClicks(m, QStringLiteral("c "));
         },
         KvlMemoSchoon::Niets, QStringLiteral("a\r\nb\r\nc ")},
        {"changed, ends trimmed", QStringLiteral("x"),
         [](QPlainTextEdit* m) { m->setPlainText(QStringLiteral("\n  y\nz \n\n")); }, KvlMemoSchoon::Rand,
         QStringLiteral("y\r\nz")},
        {"changed, end trimmed", QStringLiteral("x"),
         [](QPlainTextEdit* m) { m->setPlainText(QStringLiteral("  y\n\n")); }, KvlMemoSchoon::Staart,
         QStringLiteral("  y")},
        {"typed and taken back", QStringLiteral("p\r\nq"),
         [](QPlainTextEdit* m) {
             // Typing a letter and removing it leaves the same contents, so this counts as
             // unchanged: the texts are compared, and having been edited is not enough.
             m->moveCursor(QTextCursor::End);
             QTest::keyClicks(m, QStringLiteral("r"));
             QTest::keyClick(m, Qt::Key_Backspace);
         },
         KvlMemoSchoon::Rand, QStringLiteral("p\r\nq")},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        // The editor turns CR LF and a lone CR into its own line breaks. What it holds no longer
        // tells how the text was stored, which is why the stored text is passed along to the calls
        // below.
        memo->setPlainText(g.Opgeslagen);
        // Calling an empty std::function throws std::bad_function_call.
        if (g.Doe)
            g.Doe(memo);
        EXPECT_EQ(KvlMemoTekst(memo, g.Opgeslagen, g.Schoon), g.Verwacht);
        // The expectation hangs on the name of the case, so renaming "typed and taken back" in the
        // table breaks this check. The string_view makes it compare characters; two const char*
        // would compare addresses.
        EXPECT_EQ(KvlMemoToont(memo, g.Opgeslagen), !g.Doe || std::string_view(g.Naam) == "typed and taken back");
    }
    // A text the server may leave out: none stays none, an emptied memo is none.
    memo->setPlainText(QString());
    EXPECT_EQ(KvlMemoNullTekst(memo, std::nullopt), std::nullopt);
    memo->setPlainText(QStringLiteral("weg\r\n"));
    EXPECT_EQ(KvlMemoNullTekst(memo, QStringLiteral("weg\r\n"), KvlMemoSchoon::Niets),
              std::optional<QString>(QStringLiteral("weg\r\n")));
    // The same without the third argument. Its default strips both ends, as " nieuw " shows below,
    // yet the trailing line break of an unchanged text stays.
    EXPECT_EQ(KvlMemoNullTekst(memo, QStringLiteral("weg\r\n")), std::optional<QString>(QStringLiteral("weg\r\n")));
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Delete);
    // A memo that was emptied gives no value at all, which differs from an empty string.
    EXPECT_EQ(KvlMemoNullTekst(memo, QStringLiteral("weg\r\n")), std::nullopt);
    QTest::keyClicks(memo, QStringLiteral(" nieuw "));
    EXPECT_EQ(KvlMemoNullTekst(memo, std::nullopt), std::optional<QString>(QStringLiteral("nieuw")));
}

// ---- read-only fields ----

// A field made read-only shows the theme's grey where one that takes typing
// shows white; editable again, it is white again.
TEST_F(Bouw, AlleenLezenVeldenZienErAlleenLezenUit)
{
    auto* regel = new QLineEdit(&vorm);
    auto* memo = new QPlainTextEdit(&vorm);
    auto* getal = new QSpinBox(&vorm);
    int y = 10;
    for (QWidget* w : std::initializer_list<QWidget*>{regel, memo, getal}) {
        w->setGeometry(10, y, 200, 40);
        // A child added to a window that is already visible stays hidden until it is shown itself.
        w->show();
        y += 50;
    }
    // Takes one pixel of the field's picture, 30 from the right at half height. It must hit bare
    // background, so keep it away from the border, the text at the left and the arrows of the spin
    // box.
    const auto kleur = [](QWidget* w) {
        const QImage beeld = w->grab().toImage();
        return beeld.pixelColor(beeld.width() - 30, beeld.height() / 2);
    };
    const QColor wit = kleur(regel);
    const QColor grijs = KvlKleur(Thema().Achtergrond);
    // If the theme had the same colour for both, the comparisons below could not tell a read-only
    // field from an editable one.
    ASSERT_NE(wit, grijs);
    regel->setReadOnly(true);
    memo->setReadOnly(true);
    getal->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{regel, memo, getal})
        EXPECT_EQ(kleur(w), grijs) << w->metaObject()->className();
    regel->setReadOnly(false);
    memo->setReadOnly(false);
    getal->setReadOnly(false);
    for (QWidget* w : std::initializer_list<QWidget*>{regel, memo, getal})
        EXPECT_EQ(kleur(w), wit) << w->metaObject()->className();
}

// Room for a number of characters holds that many characters of ordinary
// text, bold or not; as many blanks would not.
TEST(Veld, RuimteVoorTekensHoudtZoveelGewoneTekens)
{
    QFont vet = QApplication::font();
    vet.setPixelSize(12);
    vet.setBold(true);
    // Copied from the bold font so that the two differ in weight alone, both at 12 pixels.
    QFont gewoon = vet;
    gewoon.setBold(false);
    const QString naam = QStringLiteral("Klant: Wilhelmina Johanna van den Bergh-Hoogeveen"); // 50
    const QString melding = QStringLiteral("12 artikelen bevatten \"voetbalsem\" - typ meer van de naam erbij"); // 66
    EXPECT_GE(KvlTekensBreedte(vet, 52), QFontMetrics(vet).horizontalAdvance(naam));
    EXPECT_GE(KvlTekensBreedte(gewoon, 70), QFontMetrics(gewoon).horizontalAdvance(melding));
    // Shows why measuring blanks will not do: even 70 of them are narrower than this text, which
    // has fewer characters.
    EXPECT_LT(QFontMetrics(gewoon).horizontalAdvance(QString(70, u' ')), QFontMetrics(gewoon).horizontalAdvance(melding));
}
