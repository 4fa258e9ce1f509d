// Help mode: the hover balloon, the caption finders, the control search
// and the blinking frame.

#include "uHelpModus.h"
#include "uHelpTeksten.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"
#include "uLokaleInstellingen.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Global on purpose: GoogleTest looks for it in the namespace of QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Help texts of our own, merged over the built-in table.
void LaadProefTeksten(const QTemporaryDir& map, const QStringList& extra = {})
{
    // Loads the built-in table again before the file is merged over it. A test may call this a
    // second time with extra lines; opening for writing empties the old file first.
    LaadTeksten();
    QFile f(map.filePath(QStringLiteral("helpteksten.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Keys are in lower case and still match captions such as "Proefknop". The line with
    // "TFrmProef|" in front holds only when HelpSchermKlassen names that class; otherwise the
    // plain proefknop line is used.
    QStringList regels = {
        QStringLiteral("proefknop=Bewaart alles."),
        QStringLiteral("TFrmProef|proefknop=Bewaart de kaart."),
        QStringLiteral("proefnaam=Je naam zoals op de kaart."),
        QStringLiteral("proefkolom=Uitleg bij de kolom."),
        QStringLiteral("proef zoeken=Typ een deel van de naam."),
        QStringLiteral("proeftab=Het tweede tabblad."),
    };
    regels << extra;
    f.write(regels.join(QStringLiteral("\n")).toUtf8());
    // Closing writes out the buffered text, which LeesHelpBestand needs to find in the file.
    f.close();
    LeesHelpBestand(f.fileName());
}

class HelpModus : public ::testing::Test {
protected:
    void SetUp() override
    {
        LaadProefTeksten(map);
        vorm = std::make_unique<QWidget>();
        vorm->resize(800, 600);
        TKvlDock::Van(vorm.get());
        vorm->show();
        vorm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(vorm.get()));
        ZetHelpModus(true);
        beheer = HelpBeheer();
        ASSERT_TRUE(beheer);
        // Pointer and clock come from the fields of the fixture, so tests can jump through seconds
        // without waiting.
        beheer->Muis = [this] { return muis; };
        beheer->Klok = [this] { return klok; };
        // Polls come from the test only.
        beheer->Timer()->stop();
    }
    void TearDown() override
    {
        StopHelpModus();
        // Both functions hold this, and the manager is still there after help mode stops, so they
        // are cleared before the fixture goes.
        beheer->Muis = nullptr;
        beheer->Klok = nullptr;
        // A process-wide setting: left in place, the screen class of one test would pick the help
        // text in the next.
        HelpSchermKlassen = nullptr;
        vorm.reset();
    }
    // The pointer on a point of a control, at a time.
    void Wijs(QWidget* c, QPoint p, quint32 t)
    {
        muis = c->mapToGlobal(p);
        klok = t;
        // Stands in for one poll of the stopped timer. Time passes only through calls like this,
        // so a balloon appears or goes no earlier than the next call.
        beheer->Tik();
    }
    bool BallonZichtbaar() const { return beheer->Ballon() && beheer->Ballon()->isVisible(); }
    // Only after a balloon has been made; unlike BallonZichtbaar this does not check for null.
    QString BallonTitel() const { return beheer->Ballon()->FTitel->text(); }
    QString BallonUitleg() const { return beheer->Ballon()->FUitleg->text(); }

    QTemporaryDir map;
    std::unique_ptr<QWidget> vorm;
    THelpBeheer* beheer = nullptr;
    QPoint muis;
    quint32 klok = 0;
};

TKvlKnopVlak* Knop(QWidget* ouder, const QString& tekst, QRect g)
{
    auto* k = KvlKnop(ouder, tekst, 1, {});
    // Takes the button out of the docking layout, so that the geometry set next is not replaced by
    // the layout's.
    KvlZetUitlijn(k, KvlUitlijn::Geen);
    k->setGeometry(g);
    k->show();
    return k;
}

} // namespace

TEST_F(HelpModus, BallonNaRustVerdwijntBijBewegenEnNaTwintigSeconden)
{
    // The & and the closing colon are dropped both for the title and for finding the text under
    // proefknop.
    auto* knop = Knop(vorm.get(), QStringLiteral("&Proefknop:"), QRect(100, 100, 120, 32));
    Wijs(knop, {20, 10}, 1000);
    // The pointer has to rest 650 ms. From 1000 that is reached at 1650, so 1649 is just too
    // early.
    Wijs(knop, {20, 10}, 1649);
    EXPECT_FALSE(BallonZichtbaar());
    Wijs(knop, {20, 10}, 1650);
    ASSERT_TRUE(BallonZichtbaar());
    EXPECT_EQ(BallonTitel(), QStringLiteral("Proefknop"));
    EXPECT_EQ(BallonUitleg(), QStringLiteral("Bewaart alles."));
    EXPECT_EQ(beheer->Ballon()->parentWidget(), vorm.get());

    // Four pixels keep it, five start over.
    Wijs(knop, {24, 14}, 1700);
    EXPECT_TRUE(BallonZichtbaar());
    // Movement counts from the point where the rest began, and per axis. (24,14) is 4 off both
    // ways from (20,10) and keeps the balloon; (25,10) is 5 off in x and hides it, though only 1
    // away in x from the poll before. The new rest starts at 1750 and is complete at 2400.
    Wijs(knop, {25, 10}, 1750);
    EXPECT_FALSE(BallonZichtbaar());
    Wijs(knop, {25, 10}, 2399);
    EXPECT_FALSE(BallonZichtbaar());
    Wijs(knop, {25, 10}, 2400);
    ASSERT_TRUE(BallonZichtbaar());

    // Twenty seconds on: gone, and it stays away while the pointer rests.
    Wijs(knop, {25, 10}, 22400);
    EXPECT_TRUE(BallonZichtbaar());
    Wijs(knop, {25, 10}, 22401);
    EXPECT_FALSE(BallonZichtbaar());
    Wijs(knop, {25, 10}, 40000);
    EXPECT_FALSE(BallonZichtbaar());

    // The tick count wraps around without a false wait.
    Wijs(knop, {60, 10}, 0xFFFFFF00u);
    // The start lies 256 below the wrap, so the clock now reads 444. Unsigned subtraction still
    // gives 700, which is over the 650 needed.
    Wijs(knop, {60, 10}, 0xFFFFFF00u + 700u);
    EXPECT_TRUE(BallonZichtbaar());
}

TEST_F(HelpModus, SchermKlasseGaatVoorEnZonderHulpGebeurtNiets)
{
    // The text of a listed screen class goes before the general one, so the same button now gives
    // "Bewaart de kaart." instead of "Bewaart alles."
    HelpSchermKlassen = [] { return QStringList{QStringLiteral("TFrmProef"), QStringLiteral("TFrmMain")}; };
    auto* zonder = Knop(vorm.get(), QStringLiteral("Xyzzy zonder uitleg"), QRect(100, 200, 200, 32));
    auto* met = Knop(vorm.get(), QStringLiteral("Proefknop"), QRect(100, 100, 120, 32));
    Wijs(zonder, {20, 10}, 0);
    Wijs(zonder, {20, 10}, 700);
    Wijs(zonder, {20, 10}, 5000);
    EXPECT_FALSE(BallonZichtbaar());
    // A spot without help does not dull the next one.
    Wijs(met, {20, 10}, 5100);
    Wijs(met, {20, 10}, 5800);
    ASSERT_TRUE(BallonZichtbaar());
    EXPECT_EQ(BallonUitleg(), QStringLiteral("Bewaart de kaart."));
}

TEST_F(HelpModus, UitzettenVerbergtEnBewaart)
{
    // SetUp stopped the timer while the mode stayed on; setting the mode on again starts it.
    ZetHelpModus(true);
    EXPECT_TRUE(beheer->Timer()->isActive());
    EXPECT_EQ(beheer->Timer()->interval(), 100);
    auto* knop = Knop(vorm.get(), QStringLiteral("Proefknop"), QRect(100, 100, 120, 32));
    Wijs(knop, {20, 10}, 0);
    Wijs(knop, {20, 10}, 700);
    ASSERT_TRUE(BallonZichtbaar());
    EXPECT_TRUE(HelpModusBewaard());
    ZetHelpModus(false);
    EXPECT_FALSE(BallonZichtbaar());
    EXPECT_FALSE(beheer->Timer()->isActive());
    // The fallback of -1 tells a stored 0 from nothing stored at all.
    EXPECT_EQ(LeesWeergave(QStringLiteral("HelpModus"), -1), 0);
    EXPECT_FALSE(HelpModusBewaard());
    // Stopping stores nothing.
    ZetHelpModus(true);
    // Ends the running mode but leaves the stored choice at 1, so shutting down does not count as
    // the user switching it off.
    StopHelpModus();
    EXPECT_FALSE(beheer->Aan());
    EXPECT_EQ(LeesWeergave(QStringLiteral("HelpModus"), -1), 1);
}

// Setting the mode it already has writes nothing (each start sets what it has
// just read); a change is written.
TEST_F(HelpModus, BewaartAlleenEenWijziging)
{
    const QString pad = LokaleInstellingenBestand();
    ASSERT_TRUE(QFile::remove(pad)); // nothing stored: off
    // The mode is running at this point, but nothing is stored, which counts as off. The
    // comparison is therefore with the stored value: no file is written, while the running mode
    // does go off.
    ZetHelpModus(false);
    EXPECT_FALSE(QFile::exists(pad));
    EXPECT_FALSE(beheer->Aan());
    ZetHelpModus(true);
    EXPECT_EQ(LeesWeergave(QStringLiteral("HelpModus"), -1), 1);
    ZetHelpModus(false);
    EXPECT_EQ(LeesWeergave(QStringLiteral("HelpModus"), -1), 0);
}

namespace {
// One placement: the size of the form, the pointer in it and where the balloon must land. Normally
// that is 14 to the right of the pointer and 22 below it, so (100,100) gives (114,122).
struct TPlekGeval {
    const char* Naam;
    QSize Vorm;
    QPoint Muis;      // in the form
    bool MetTitel;
    // Expected top-left; -1 in y: above the pointer (computed with the height).
    int X, Y;
};
void PrintTo(const TPlekGeval& g, std::ostream* os) { *os << g.Naam; }
class BallonPlek : public HelpModus, public ::testing::WithParamInterface<TPlekGeval> {};
}

TEST_P(BallonPlek, BlijftBinnenHetVenster)
{
    const TPlekGeval g = GetParam();
    // A part of the window stands in for a form of that size.
    auto* vlak = new QWidget(vorm.get());
    // Placed at the origin, so positions are the same counted from this part or from the whole
    // form.
    vlak->setGeometry(QRect(QPoint(0, 0), g.Vorm));
    vlak->show();
    // The first line of a text with a line break becomes the title; a text of one line is
    // explanation only.
    const QString tekst = g.MetTitel ? QStringLiteral("Titel\nWat uitleg.") : QStringLiteral("Alleen uitleg.");
    beheer->ToonBallon(vlak, tekst, vlak->mapToGlobal(g.Muis));
    THelpBallon* b = beheer->Ballon();
    ASSERT_TRUE(b && b->isVisible());
    const int th = b->FTitel->height();
    const int uh = b->FUitleg->height();
    EXPECT_GT(uh, 2);
    EXPECT_EQ(b->width(), 330);
    // The two labels plus 16 for the margins, and 4 more between them when there is a title.
    EXPECT_EQ(b->height(), th + uh + 16 + (g.MetTitel ? 4 : 0));
    EXPECT_EQ(g.MetTitel, th > 0);
    EXPECT_EQ(b->FTitel->isVisible(), g.MetTitel);
    EXPECT_EQ(b->x(), g.X);
    // Above the pointer the balloon ends 10 pixels over it, but its top never comes closer than 4
    // to the edge.
    const int y = g.Y >= 0 ? g.Y : std::max(4, g.Muis.y() - b->height() - 10);
    EXPECT_EQ(b->y(), y);
}

// At the right edge 700 + 14 + 330 passes 800, so x becomes 800 - 330 - 4 = 466. In the form of
// 300 wide that sum is negative and x is held at 4; with too little height above the pointer as
// well, y is 4 too.
INSTANTIATE_TEST_SUITE_P(
    Plekken, BallonPlek,
    ::testing::Values(TPlekGeval{"Gewoon", {800, 600}, {100, 100}, true, 114, 122},
                      TPlekGeval{"ZonderTitel", {800, 600}, {100, 100}, false, 114, 122},
                      TPlekGeval{"RechterRand", {800, 600}, {700, 100}, true, 800 - 330 - 4, 122},
                      TPlekGeval{"Onderrand", {800, 600}, {100, 590}, true, 114, -1},
                      TPlekGeval{"SmalEnLaag", {300, 60}, {200, 40}, true, 4, 4}),
    [](const auto& info) { return std::string(info.param.Naam); });

// ---------- captions ----------

namespace {
struct TLabelGeval {
    const char* Naam;
    QRect Label;
    bool Genomen;
};
void PrintTo(const TLabelGeval& g, std::ostream* os) { *os << g.Naam; }
class LabelBijVeld : public ::testing::TestWithParam<TLabelGeval> {};
}

TEST_P(LabelBijVeld, BinnenDeGrenzenAndersDePrompt)
{
    QWidget ouder;
    ouder.resize(800, 400);
    auto* veld = new QLineEdit(&ouder);
    // The cases below are measured from this field: left edge 400, right edge 550, top 200 and
    // bottom 224.
    veld->setGeometry(400, 200, 150, 24);
    veld->setPlaceholderText(QStringLiteral("Zoek op naam"));
    auto* label = new QLabel(QStringLiteral("Naam:"), &ouder);
    label->setGeometry(GetParam().Label);
    // When the label is out of reach, the placeholder text serves as the caption.
    EXPECT_EQ(InvoerBijschrift(veld), GetParam().Genomen ? QStringLiteral("Naam:") : QStringLiteral("Zoek op naam"));
}

// The gap runs from the label's far edge to the field. On the left 41 + 100 leaves 259, which
// counts, and 0 + 100 leaves 300, which does not. Above, 141 + 20 leaves 39, which counts, and 140
// + 20 leaves 40, which does not. A left label must also share height with the field, and one
// above must share width.
INSTANTIATE_TEST_SUITE_P(
    Afstanden, LabelBijVeld,
    ::testing::Values(TLabelGeval{"LinksDichtbij", {300, 200, 90, 24}, true},
                      TLabelGeval{"Links259", {41, 200, 100, 24}, true},
                      TLabelGeval{"Links300", {0, 200, 100, 24}, false},
                      TLabelGeval{"LinksTeHoog", {300, 100, 90, 24}, false},
                      TLabelGeval{"Boven39", {420, 141, 100, 20}, true},
                      TLabelGeval{"Boven40", {420, 140, 100, 20}, false},
                      TLabelGeval{"BovenNaastHetVeld", {600, 170, 100, 20}, false}),
    [](const auto& info) { return std::string(info.param.Naam); });

TEST(Bijschrift, DichtsteLabelWintOverBeideRichtingen)
{
    QWidget ouder;
    ouder.resize(800, 400);
    auto* veld = new QLineEdit(&ouder);
    veld->setGeometry(400, 200, 150, 24);
    auto* boven = new QLabel(QStringLiteral("Boven"), &ouder);
    boven->setGeometry(400, 170, 100, 20); // 10 above
    auto* links = new QLabel(QStringLiteral("Links"), &ouder);
    links->setGeometry(300, 200, 95, 24); // 5 left
    auto* verborgen = new QLabel(QStringLiteral("Verborgen"), &ouder);
    verborgen->setGeometry(300, 200, 99, 24);
    // This label is nearest, 1 pixel from the field, and is skipped because of hide(). The parent
    // is never shown, so isVisible() is false for the other labels too; the search has to tell an
    // explicit hide from a parent that is not on screen.
    verborgen->hide();
    EXPECT_EQ(LabelNaastControl(veld), QStringLiteral("Links"));
    // A label with only spaces is no caption, so the next nearest is taken.
    links->setText(QStringLiteral("   "));
    EXPECT_EQ(LabelNaastControl(veld), QStringLiteral("Boven"));
}

TEST_F(HelpModus, BijschriftOnderDeMuisPerSoortControl)
{
    auto* knop = Knop(vorm.get(), QStringLiteral("Opslaan"), QRect(10, 10, 120, 32));
    auto* drukknop = new QPushButton(QStringLiteral("Verwijderen"), vorm.get());
    drukknop->setGeometry(150, 10, 120, 32);
    auto* tabs = new QTabBar(vorm.get());
    tabs->addTab(QStringLiteral("Eerste"));
    tabs->addTab(QStringLiteral("Proeftab"));
    tabs->setGeometry(300, 10, 300, 30);
    auto* veld = new QLineEdit(vorm.get());
    veld->setPlaceholderText(QStringLiteral("Proef zoeken"));
    veld->setGeometry(10, 60, 200, 24);
    auto* vlak = new QWidget(vorm.get());
    vlak->setGeometry(0, 100, 800, 500);
    TKvlDock::Van(vlak);
    auto* grid = new TKvlGrid(vlak, QStringLiteral("proef"));
    grid->Kolom(QStringLiteral("Nummer"), 100);
    grid->Kolom(QStringLiteral("Proefkolom"), 150);
    grid->Rij(1, {QStringLiteral("1"), QStringLiteral("a")});
    grid->Klaar();
    // Widgets added to a form that is already shown stay hidden until shown themselves, and
    // widgetAt would then miss them.
    for (QWidget* w : std::initializer_list<QWidget*>{drukknop, tabs, veld, vlak})
        w->show();
    QApplication::processEvents();

    // Goes the way of the real pointer: widgetAt may return a child of the control, and the
    // caption has to be found from there, with the point given in form coordinates.
    const auto onder = [this](QWidget* c, QPoint p) {
        const QPoint g = c->mapToGlobal(p);
        QWidget* w = QApplication::widgetAt(g);
        return w ? BijschriftBijControl(w, vorm->mapFromGlobal(g)) : QStringLiteral("<niets>");
    };
    EXPECT_EQ(onder(knop, {60, 16}), QStringLiteral("Opslaan"));
    EXPECT_EQ(onder(drukknop, {60, 16}), QStringLiteral("Verwijderen"));
    EXPECT_EQ(onder(tabs, tabs->tabRect(1).center()), QStringLiteral("Proeftab"));
    EXPECT_EQ(onder(veld, {20, 12}), QStringLiteral("Proef zoeken"));
    QHeaderView* kop = grid->Grid()->horizontalHeader();
    // A point 20 pixels into the second column, halfway down the header.
    const QPoint kolom2(kop->sectionViewportPosition(1) + 20, grid->Kop()->KopHoogte() / 2);
    EXPECT_EQ(onder(kop, kolom2), QStringLiteral("Proefkolom"));
    QWidget* cellen = grid->Grid()->viewport();
    // Same x as before but in the cells: only the header gives the column's caption, the rows give
    // an empty one.
    EXPECT_EQ(onder(cellen, {kolom2.x(), 10}), QString());
}

TEST_F(HelpModus, VerzamelAlleenZichtbaarMetHulpEnNietDubbel)
{
    QStringList extra;
    for (int i = 0; i < 200; ++i)
        extra << QStringLiteral("veel %1=Uitleg %1.").arg(i);
    // Without help texts for these captions the labels added further on would be skipped, and the
    // limit would not be reached.
    LaadProefTeksten(map, extra);
    auto* root = new QWidget(vorm.get());
    root->setGeometry(vorm->rect());
    TKvlDock::Van(root);
    KvlKnop(root, QStringLiteral("Proefknop"), 1, {});
    // Differs from the one before only in case and so counts as a double; the first spelling stays
    // in the list.
    KvlKnop(root, QStringLiteral("PROEFKNOP"), 1, {});
    KvlKnop(root, QStringLiteral("Xyzzy zonder uitleg"), 1, {});
    KvlVeld(root, QStringLiteral("Proefnaam:"), QString());
    auto* weg = KvlKnop(root, QStringLiteral("Proeftab"), 1, {});
    // Proeftab has a help text, so only being hidden keeps it out of the list.
    weg->hide();
    auto* grid = new TKvlGrid(root, QStringLiteral("proef2"));
    grid->Kolom(QStringLiteral("Proefkolom"), 100);
    grid->Klaar();
    root->show();
    QApplication::processEvents();
    QStringList lijst;
    VerzamelBijschriften(root, {}, lijst);
    EXPECT_EQ(lijst, (QStringList{QStringLiteral("Proefknop"), QStringLiteral("Proefnaam"),
                                  QStringLiteral("Proefkolom")}));

    // Without a root the list is left as it is, not emptied.
    VerzamelBijschriften(nullptr, {}, lijst);
    EXPECT_EQ(lijst.size(), 3);
    auto* veel = new QWidget(root);
    KvlDock(veel, KvlUitlijn::Boven, {}, -1, 10);
    TKvlDock::Van(veel);
    for (int i = 0; i < 200; ++i)
        new QLabel(QStringLiteral("Veel %1").arg(i), veel);
    veel->show();
    lijst.clear();
    VerzamelBijschriften(root, {}, lijst);
    // There are 203 captions with help by now, the 3 from before and the 200 labels; the list
    // stops at 150.
    EXPECT_EQ(lijst.size(), 150);
}

TEST_F(HelpModus, ZoekControlPerSoortMetTerugvalZonderSoort)
{
    auto* root = new QWidget(vorm.get());
    root->setGeometry(vorm->rect());
    TKvlDock::Van(root);
    auto* opslaan = KvlKnop(root, QStringLiteral("&Opslaan"), 0, {});
    QLineEdit* naam = KvlVeld(root, QStringLiteral("Naam *"), QString());
    QLineEdit* zoek = KvlZoekVeld(root, QStringLiteral("Zoek klant"));
    auto* weg = KvlKnop(root, QStringLiteral("Verborgen"), 1, {});
    weg->hide();
    auto* tabs = new QTabBar(root);
    tabs->addTab(QStringLiteral("Algemeen"));
    tabs->addTab(QStringLiteral("Zorg"));
    KvlDock(tabs, KvlUitlijn::Boven, {}, -1, 30);
    auto* grid = new TKvlGrid(root, QStringLiteral("proef3"));
    grid->Kolom(QStringLiteral("Nummer"), 80);
    grid->Kolom(QStringLiteral("Vervaldatum"), 120);
    grid->Klaar();
    root->show();
    QApplication::processEvents();

    QRect vak;
    // Finds the button although its own text has an &. The empty rectangle that follows means the
    // whole control is the match.
    EXPECT_EQ(ZoekControlOpBijschrift(root, QStringLiteral("Opslaan"), QStringLiteral("knop"), &vak), opslaan);
    EXPECT_TRUE(vak.isEmpty());
    // Case and a closing colon do not matter, but the * is part of both texts here.
    EXPECT_EQ(ZoekControlOpBijschrift(root, QStringLiteral("naam *:"), QStringLiteral("veld")), naam);
    // Not a button: found again without a kind.
    EXPECT_EQ(ZoekControlOpBijschrift(root, QStringLiteral("Zoek klant"), QStringLiteral("knop")), zoek);
    // The kind is a preference: no field has this caption, so the search runs again over all kinds
    // and finds the button.
    EXPECT_EQ(ZoekControlOpBijschrift(root, QStringLiteral("Opslaan"), QStringLiteral("veld")), opslaan);
    // A tab is no widget of its own, so the bar is returned and the rectangle says which tab. A
    // grid column works the same way through the header.
    EXPECT_EQ(ZoekControlOpBijschrift(root, QStringLiteral("Zorg"), QStringLiteral("tabblad"), &vak), tabs);
    EXPECT_EQ(vak, tabs->tabRect(1));
    EXPECT_EQ(ZoekControlOpBijschrift(root, QStringLiteral("Vervaldatum"), QString(), &vak),
              grid->Grid()->horizontalHeader());
    EXPECT_EQ(vak.width(), grid->Grid()->horizontalHeader()->sectionSize(1));
    EXPECT_EQ(ZoekControlOpBijschrift(root, QStringLiteral("Verborgen"), QString()), nullptr);
    // A blank caption matches nothing, so it does not land on the first control without text.
    EXPECT_EQ(ZoekControlOpBijschrift(root, QStringLiteral("   "), QString()), nullptr);
    EXPECT_EQ(ZoekControlOpBijschrift(nullptr, QStringLiteral("Opslaan"), QString()), nullptr);
}

TEST_F(HelpModus, KaderKnippertDrieKeerEnVerhuist)
{
    auto* knop = Knop(vorm.get(), QStringLiteral("Opslaan"), QRect(100, 120, 120, 32));
    // Lighting up nothing is allowed and must not disturb the call after it.
    LichtOp(nullptr);
    LichtOp(knop);
    TOplichter* o = Oplichter();
    ASSERT_TRUE(o);
    QWidget* kader = o->Kader();
    ASSERT_TRUE(kader);
    EXPECT_EQ(kader->parentWidget(), vorm.get());
    // The frame lies 5 pixels outside the button on each side: 100 - 5, 120 - 5, 120 + 10 and 32 +
    // 10.
    EXPECT_EQ(kader->geometry(), QRect(95, 115, 130, 42));
    EXPECT_TRUE(kader->isVisible());
    EXPECT_TRUE(o->Timer()->isActive());
    EXPECT_EQ(o->Timer()->interval(), 350);
    QString zichtbaar;
    // Driven by hand, one round per timer tick of 350 ms. Six ticks make three times off and on,
    // then the frame stays for 29 ticks, and the 36th hides it and stops the timer: 6 + 29 + 1 =
    // 36.
    for (int i = 1; i <= 36; ++i) {
        o->Tik();
        zichtbaar += kader->isVisible() ? u'x' : u'.';
    }
    EXPECT_EQ(zichtbaar, QStringLiteral(".x.x.x") + QString(29, u'x') + QStringLiteral("."));
    EXPECT_FALSE(o->Timer()->isActive());

    // A part of a control: the frame goes round that part.
    LichtOp(knop, QRect(10, 0, 20, 32));
    EXPECT_EQ(o->Kader()->geometry(), QRect(105, 115, 30, 42));
    EXPECT_EQ(o->Tikken(), 0);

    QWidget ander;
    ander.resize(300, 200);
    TKvlDock::Van(&ander);
    auto* daar = Knop(&ander, QStringLiteral("Daar"), QRect(10, 10, 50, 20));
    // There is one frame for all windows: it moves to the window of the new control, and the old
    // form must keep no HelpKader behind.
    LichtOp(daar);
    EXPECT_EQ(o->Kader()->parentWidget(), &ander);
    EXPECT_EQ(vorm->findChildren<QWidget*>(QStringLiteral("HelpKader")).size(), 0);
}
