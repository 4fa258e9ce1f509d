#include "../support/MuisGebaren.h"
#include "../support/Wachten.h"
#include "../support/Toegang.h"
#include "../support/VreemdeTekst.h"
#include "uIniBestand.h"
#include "uKvlBouw.h"
#include "uKvlCelTip.h"
#include "uKvlGrid.h"
#include "uKvlRapport.h"
#include "uKvlVenster.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <array>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

QString U(const char* s)
{
    return QString::fromUtf8(s);
}

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(KvlGridsBestand());
        vorm = std::make_unique<QWidget>();
        vorm->resize(800, 500);
        TKvlDock::Van(vorm.get());
    }
    TKvlGrid* Maak(const QString& naam = {})
    {
        auto* g = new TKvlGrid(vorm.get(), naam);
        testers.push_back(std::make_unique<QAbstractItemModelTester>(g->Model()));
        testers.push_back(std::make_unique<QAbstractItemModelTester>(g->Proxy()));
        return g;
    }
    static QStringList Kolom(TKvlGrid* g, int k)
    {
        QStringList koppen, totaal, r;
        std::vector<QStringList> rijen;
        g->Inhoud(koppen, rijen, totaal);
        for (const auto& rij : rijen)
            r << rij.value(k);
        return r;
    }
    // The ids of the rows the model shows, in its order.
    static std::vector<int> Ids(TKvlGrid* g)
    {
        std::vector<int> uit;
        for (int r = 0; r < g->Model()->rowCount(); ++r)
            uit.push_back(g->Model()->Id(r));
        return uit;
    }
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    std::unique_ptr<QWidget> vorm;
};

struct SorteerGeval {
    TKvlKolSoort soort;
    std::vector<const char*> in;
    std::vector<const char*> oplopend;
};

class GridSorteren : public GridTest, public ::testing::WithParamInterface<SorteerGeval> {};

TEST_P(GridSorteren, ByKind)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("K"), 100, GetParam().soort);
    int id = 1;
    for (const char* t : GetParam().in)
        g->Rij(id++, {U(t)});
    g->Klaar();
    QStringList gegoten;
    for (const char* t : GetParam().in)
        gegoten << U(t);
    EXPECT_EQ(Kolom(g, 0), gegoten) << "the server's order until a header is clicked";
    g->Grid()->sortByColumn(0, Qt::AscendingOrder);
    QStringList verwacht;
    for (const char* t : GetParam().oplopend)
        verwacht << U(t);
    EXPECT_EQ(Kolom(g, 0), verwacht);
    g->Grid()->sortByColumn(0, Qt::DescendingOrder);
    std::reverse(verwacht.begin(), verwacht.end());
    if (GetParam().soort != TKvlKolSoort::ksTekst) {
        EXPECT_EQ(Kolom(g, 0), verwacht);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Soorten, GridSorteren,
    ::testing::Values(
        SorteerGeval{TKvlKolSoort::ksBedrag,
                     {"€ 1.000,00", "€ 10,00", "—", "€ 9,50", "-€ 12,50"},
                     {"—", "-€ 12,50", "€ 9,50", "€ 10,00", "€ 1.000,00"}},
        SorteerGeval{TKvlKolSoort::ksGetal, {"⚠ 12", "3", "100 %", "2,5"}, {"2,5", "3", "⚠ 12", "100 %"}},
        SorteerGeval{TKvlKolSoort::ksDatum,
                     {"02-01-2026", "31-12-2025 23:59", "", "01-01-2026 08:00"},
                     {"", "31-12-2025 23:59", "01-01-2026 08:00", "02-01-2026"}},
        // by wall-clock value on the days the clock changes: 02:30 on 29 March
        // is a time on the clock, and 25 October's repeated hour sorts as read
        SorteerGeval{TKvlKolSoort::ksDatum,
                     {"29-03-2026 03:10", "29-03-2026 02:30", "28-03-2026", "29-03-2026 01:50", "25-10-2026 02:40",
                      "25-10-2026 02:10:30", "25-10-2026 03:00"},
                     {"28-03-2026", "29-03-2026 01:50", "29-03-2026 02:30", "29-03-2026 03:10", "25-10-2026 02:10:30",
                      "25-10-2026 02:40", "25-10-2026 03:00"}},
        SorteerGeval{TKvlKolSoort::ksTekst, {"Banaan", "⚠ Appel", "citroen"}, {"⚠ Appel", "Banaan", "citroen"}}));

// The grid keeps each cell's sort key between sorts: a refill with other
// amounts, or another column of another kind, must never sort on old keys.
TEST_F(GridTest, SortFollowsRefillAndColumnChange)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    g->Kolom(QStringLiteral("Bedrag"), 100, TKvlKolSoort::ksBedrag);
    g->Rij(1, {QStringLiteral("b"), U("€ 3,00")});
    g->Rij(2, {QStringLiteral("a"), U("€ 1,00")});
    g->Rij(3, {QStringLiteral("c"), U("€ 2,00")});
    g->Klaar();
    g->Grid()->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(Kolom(g, 0), (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b")}));
    g->Leeg();
    g->Rij(1, {QStringLiteral("b"), U("€ 1,00")});
    g->Rij(2, {QStringLiteral("a"), U("€ 30,00")});
    g->Rij(3, {QStringLiteral("c"), U("€ 2,00")});
    g->Rij(4, {QStringLiteral("d"), U("-€ 5,00")});
    g->Klaar();
    g->Grid()->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(Kolom(g, 0), (QStringList{QStringLiteral("d"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    g->Grid()->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(Kolom(g, 0), (QStringList{QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
}

// A date column holds its dates whole in the bold of a chosen row, a date
// with its time too, also when the first fill was empty; it never narrows.
TEST_F(GridTest, DatumKolomHoudtDatumEnTijdHeelInVet)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    g->Kolom(QStringLiteral("Geboekt op"), 85, TKvlKolSoort::ksDatum);
    g->Kolom(QStringLiteral("Datum"), 85, TKvlKolSoort::ksDatum);
    vorm->show();
    g->Klaar();
    const QFontMetrics vet(g->Model()->Letter(true, false));
    const int datum = g->Grid()->columnWidth(g->Off() + 2);
    EXPECT_GE(datum, vet.horizontalAdvance(QStringLiteral("18-12-2026")) + 9);
    g->Rij(1, {QStringLiteral("a"), QStringLiteral("18-12-2026 09:00"), QStringLiteral("18-12-2026")});
    g->Rij(2, {QStringLiteral("b"), QStringLiteral("17-12-2026"), QStringLiteral("17-12-2026")});
    g->Klaar();
    const int metTijd = g->Grid()->columnWidth(g->Off() + 1);
    EXPECT_GE(metTijd, vet.horizontalAdvance(QStringLiteral("18-12-2026 09:00")) + 9);
    EXPECT_EQ(g->Grid()->columnWidth(g->Off() + 2), datum) << "a plain date column keeps its width";
    g->Leeg();
    g->Rij(1, {QStringLiteral("a"), QStringLiteral("18-12-2026"), QStringLiteral("18-12-2026")});
    g->Klaar();
    EXPECT_EQ(g->Grid()->columnWidth(g->Off() + 1), metTijd);
}

TEST(GridVergelijk, TextIgnoresWarningAndCase)
{
    EXPECT_EQ(KvlVergelijk(TKvlKolSoort::ksTekst, U("⚠ Appel"), QStringLiteral("appel")), 0);
    EXPECT_EQ(KvlVergelijk(TKvlKolSoort::ksBedrag, U("—"), U("x")), 0);
}

TEST_F(GridTest, RowsPaddedAndCutTotalsOffAfterClear)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("A"), 50);
    g->Kolom(QStringLiteral("B"), 50);
    g->Rij(1, {QStringLiteral("a")});
    g->Rij(2, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    g->Totaal({QStringLiteral("Totaal")});
    g->Klaar();
    QStringList koppen, totaal;
    std::vector<QStringList> rijen;
    g->Inhoud(koppen, rijen, totaal);
    ASSERT_EQ(rijen.size(), 2u);
    EXPECT_EQ(rijen[0], (QStringList{QStringLiteral("a"), QString()}));
    EXPECT_EQ(rijen[1], (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(totaal, (QStringList{QStringLiteral("Totaal"), QString()}));
    EXPECT_FALSE(g->TotaalRij()->isHidden());
    g->Leeg();
    g->Klaar();
    g->Inhoud(koppen, rijen, totaal);
    EXPECT_TRUE(rijen.empty());
    EXPECT_TRUE(totaal.isEmpty());
    EXPECT_TRUE(g->TotaalRij()->isHidden());
}

TEST_F(GridTest, EmptiedWithInfoShowsNoRowsNoTotalsAndTheLine)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("A"), 50);
    g->Rij(1, {QStringLiteral("a")});
    g->Rij(2, {QStringLiteral("b")});
    g->Totaal({QStringLiteral("Totaal")});
    g->Klaar();
    g->Kies(2);
    g->LeegMetInfo(QStringLiteral("Geen verbinding."));
    EXPECT_EQ(g->Proxy()->rowCount(), 0);
    EXPECT_EQ(g->GekozenId(), 0);
    EXPECT_TRUE(g->TotaalRij()->isHidden());
    QStringList teksten;
    for (QLabel* l : g->findChildren<QLabel*>())
        teksten << l->text();
    EXPECT_TRUE(teksten.contains(QStringLiteral("Geen verbinding.")));
    // A later fill shows rows again.
    g->Rij(3, {QStringLiteral("c")});
    g->Klaar();
    EXPECT_EQ(g->Proxy()->rowCount(), 1);
}

TEST_F(GridTest, FilterRowKeepsTotalsAndSurvivesRefill)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Klant"), 100);
    g->Kolom(QStringLiteral("Bedrag"), 80, TKvlKolSoort::ksBedrag);
    auto vul = [&] {
        g->Leeg();
        g->Rij(1, {QStringLiteral("Jansen"), U("€ 5,00")});
        g->Rij(2, {QStringLiteral("de Vries"), U("€ 7,00")});
        g->Rij(3, {QStringLiteral("Janssen"), U("€ 9,00")});
        g->Totaal({QStringLiteral("Totaal"), U("€ 21,00")});
        g->Klaar();
    };
    vul();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    QLineEdit* e = g->Kop()->Editor(0);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    QTest::keyClicks(e, QStringLiteral("jans"));
    EXPECT_EQ(Kolom(g, 0), (QStringList{QStringLiteral("Jansen"), QStringLiteral("Janssen")}));
    EXPECT_EQ(g->TotaalRij()->model()->index(0, 1).data().toString(), U("€ 21,00"));
    EXPECT_TRUE(g->TotaalRij()->isVisible());
    vul();
    EXPECT_EQ(Kolom(g, 0).size(), 2);
    EXPECT_EQ(g->TotaalRij()->columnWidth(1), g->Grid()->columnWidth(1));
    g->WisFilter();
    EXPECT_EQ(Kolom(g, 0).size(), 3);
    EXPECT_TRUE(e->text().isEmpty());
}

// The line under the grid is 22 px high while its text fits on one line; in
// a narrow pane a long text wraps onto more lines instead of being cut at
// the pane's edge. The grid has 6 px of padding on either side.
TEST_F(GridTest, InfoLineWrapsInANarrowPane)
{
    TKvlGrid* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    const QString lang = QStringLiteral("54 klanten \u00B7 klik op een klant om de kaart te openen; "
                                        "\u26A0 = geen e-mail en geen mobiel");
    const QFontMetrics fm(g->InfoLabel()->font());
    struct Geval {
        int breedte;
        QString tekst;
        int regels;
    } gevallen[] = {
        {800, QStringLiteral("3 regels"), 1},
        {800, lang, 1},
        {320, QStringLiteral("3 regels"), 1},
        {320, lang, 2},
    };
    for (const Geval& c : gevallen) {
        vorm->resize(c.breedte, 500);
        g->ZetInfo(c.tekst);
        QApplication::processEvents();
        QLabel* info = g->InfoLabel();
        EXPECT_EQ(info->width(), c.breedte - 12) << c.breedte;
        if (c.regels == 1)
            EXPECT_EQ(info->height(), 22) << c.breedte << " " << c.tekst.toStdString();
        else
            EXPECT_GE(info->height(), c.regels * fm.lineSpacing()) << c.breedte;
        // Its bottom stays at the grid's 4-px bottom padding.
        EXPECT_EQ(info->geometry().bottom() + 1, 500 - 4) << c.breedte;
    }
}

// Under the window's free corner (the help button's, 84 x 104 at the
// lower right of 800 x 500) the rows, the totals and the scroll bar of a
// tall list end above it and the info text beside it; a short pane leaves a
// lane beside it; a grid that ends above the corner and a window without one
// keep the plain line.
TEST_F(GridTest, RowsTotalsAndInfoStayOutOfTheFreeCorner)
{
    TKvlGrid* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 300);
    g->Kolom(QStringLiteral("Bedrag"), 100, TKvlKolSoort::ksBedrag);
    for (int i = 1; i <= 40; ++i)
        g->Rij(i, {QStringLiteral("Rij %1").arg(i), QStringLiteral("1,00")});
    g->Totaal({QString(), QStringLiteral("40,00")});
    g->ZetInfo(QStringLiteral("40 regels. Dubbelklik (of Enter) om te wijzigen; rechtsklik voor meer."));
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    const QRect hoek(QPoint(716, 396), QPoint(799, 499));
    const auto inVorm = [this](const QWidget* w) { return QRect(w->mapTo(vorm.get(), QPoint(0, 0)), w->size()); };
    const auto buiten = [&](const char* wat) {
        QApplication::processEvents();
        for (const QWidget* w : {static_cast<const QWidget*>(g->Grid()), static_cast<const QWidget*>(g->TotaalRij()),
                                 static_cast<const QWidget*>(g->InfoLabel())})
            EXPECT_FALSE(inVorm(w).intersects(KvlVrijeHoek(vorm.get()))) << wat << ": " << w->metaObject()->className();
    };
    KvlZetVrijeHoek(vorm.get(), hoek);
    buiten("the corner set");
    QLabel* info = g->InfoLabel();
    EXPECT_EQ(inVorm(g->TotaalRij()).bottom(), 395);
    EXPECT_EQ(inVorm(info).top(), 396);
    EXPECT_EQ(inVorm(info).bottom(), 495) << "the 4-px padding stays under it";
    EXPECT_EQ(inVorm(info).right(), 715);
    EXPECT_EQ(info->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // The window grows: the corner goes along, the grid follows its size.
    vorm->resize(1000, 600);
    KvlZetVrijeHoek(vorm.get(), QRect(QPoint(916, 496), QPoint(999, 599)));
    QApplication::processEvents();
    EXPECT_EQ(inVorm(g->TotaalRij()).bottom(), 495);
    EXPECT_EQ(inVorm(info).right(), 915);
    // A bottom bar under the grid lifts it above the corner: the plain line.
    auto* balk = new QWidget(vorm.get());
    KvlDock(balk, KvlUitlijn::Onder, {}, -1, 120);
    balk->show();
    QApplication::processEvents();
    EXPECT_EQ(info->height(), 22);
    EXPECT_EQ(info->width(), 1000 - 12);
    delete balk;
    QApplication::processEvents();
    EXPECT_EQ(inVorm(info).top(), 496);
    // A short pane in the corner (a list above it) keeps its rows and leaves
    // a lane beside the corner instead.
    auto* boven = new QWidget(vorm.get());
    KvlDock(boven, KvlUitlijn::Boven, {}, -1, 400);
    boven->show();
    buiten("a short pane");
    EXPECT_EQ(info->height(), 22);
    EXPECT_EQ(inVorm(info).right(), 915);
    EXPECT_EQ(inVorm(g->Grid()).right(), 915);
    EXPECT_EQ(inVorm(g->TotaalRij()).bottom(), 600 - 4 - 22 - 1);
    delete boven;
    QApplication::processEvents();
    EXPECT_EQ(inVorm(info).top(), 496);
    // No corner: the plain line along the whole width.
    KvlZetVrijeHoek(vorm.get(), QRect());
    QApplication::processEvents();
    EXPECT_EQ(info->height(), 22);
    EXPECT_EQ(info->width(), 1000 - 12);
    EXPECT_EQ(inVorm(g->TotaalRij()).bottom(), 600 - 4 - 22 - 1);
}

// A refill with other rows (a search keystroke) repaints the rows and the
// captions, not the filter editors under them.
// Assistive technology finds a grid's table by a name, the one of its
// caption or else of the card or screen it stands in, and finds its filter
// fields in the window's tree, each named after its column (children of
// the header they were out of reach: the table shows its cells only).
TEST_F(GridTest, HulpmiddelenVindenDeTabelEnDeFilters)
{
    vorm->setAccessibleName(QStringLiteral("Klanten"));
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 120);
    g->Kolom(QStringLiteral("Plaats"), 100);
    g->Rij(1, {QStringLiteral("Bakker"), QStringLiteral("Epe")});
    g->Klaar();
    auto* tabs = new QTabWidget(vorm.get());
    tabs->setGeometry(0, 0, 300, 200);
    auto* pagina = new QWidget;
    tabs->addTab(pagina, QStringLiteral("Kosten && &baten"));
    auto* inTab = new TKvlGrid(pagina, QStringLiteral("intab"));
    inTab->Kolom(QStringLiteral("Middel"), 120);
    inTab->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    auto* v = new TKvlVenster(vorm.get(), QStringLiteral("Betalen"), 600, 400);
    auto* metKop = new TKvlGrid(v->Inhoud()->Inhoud(), QStringLiteral("metkop"));
    v->Veld(QStringLiteral("Betaald"), metKop, 120);
    auto* zonderKop = new TKvlGrid(v->Inhoud()->Inhoud(), QStringLiteral("zonderkop"));
    v->Veld(QString(), zonderKop, 120);
    for (TKvlGrid* d : {metKop, zonderKop}) {
        d->Kolom(QStringLiteral("Factuur"), 200);
        d->Klaar();
    }
    v->Toon();
    QApplication::processEvents();
    const std::vector<std::pair<TKvlGrid*, QString>> namen{
        {g, QStringLiteral("Klanten")},
        {inTab, QStringLiteral("Kosten & baten")},
        {metKop, QStringLiteral("Betaald")},
        {zonderKop, QStringLiteral("Betalen")}};
    for (const auto& [grid, naam] : namen) {
        EXPECT_EQ(ToegangsNaam(grid->Grid()), naam);
        EXPECT_TRUE(InToegangsBoom(vorm.get(), grid->Grid())) << naam.toStdString();
    }
    v->Sluit();
    QApplication::processEvents();
    for (const auto& [k, naam] : {std::pair{0, QStringLiteral("Filter Naam")}, std::pair{1, QStringLiteral("Filter Plaats")}}) {
        QLineEdit* e = g->Kop()->Editor(k);
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->isVisible());
        EXPECT_EQ(ToegangsNaam(e), naam);
        EXPECT_TRUE(InToegangsBoom(vorm.get(), e)) << naam.toStdString();
    }
    // What Tab reaches reads as something.
    const QStringList zonder = NaamlozeStops(vorm.get());
    EXPECT_TRUE(zonder.isEmpty()) << zonder.join(u'\n').toStdString();
}

TEST_F(GridTest, ARefillLeavesTheFilterEditorsUnpainted)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Klant"), 100);
    g->Kolom(QStringLiteral("Plaats"), 80);
    const auto vul = [g](std::vector<int> ids) {
        g->Leeg();
        for (int id : ids)
            g->Rij(id, {QStringLiteral("k%1").arg(id), QStringLiteral("Epe")});
        g->Klaar();
    };
    vul({1, 2, 3, 4});
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    struct TTeller : QObject {
        std::map<QObject*, int> n;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            n[o] += e->type() == QEvent::Paint;
            return false;
        }
    } teller;
    QWidget* editor = g->Kop()->Editor(0);
    editor->installEventFilter(&teller);
    g->Kop()->viewport()->installEventFilter(&teller);
    g->Grid()->viewport()->installEventFilter(&teller);
    QApplication::processEvents();
    teller.n.clear();
    vul({7, 8});
    KvlWachtTot([&] { return teller.n[g->Grid()->viewport()] >= 1 && teller.n[g->Kop()->viewport()] >= 1; });
    QApplication::processEvents();
    EXPECT_GE(teller.n[g->Grid()->viewport()], 1) << "the rows";
    EXPECT_GE(teller.n[g->Kop()->viewport()], 1) << "the captions";
    EXPECT_EQ(teller.n[editor], 0) << "the filter editor";
}

// A refill paints the rows once, whether it resets them (a search keystroke
// that leaves other rows) or updates them in place.
TEST_F(GridTest, ARefillPaintsTheRowsOnce)
{
    const auto reeks = [](int van, int tot, int stap) {
        std::vector<int> r;
        for (int i = van; i <= tot; i += stap)
            r.push_back(i);
        return r;
    };
    const struct {
        const char* Naam;
        std::vector<int> Voor, Na;
    } gevallen[] = {
        {"other rows", {1, 2, 3, 4}, {7, 8}},
        {"every other row", reeks(1, 60, 1), reeks(1, 60, 2)},
        {"all rows back", reeks(1, 60, 2), reeks(1, 60, 1)},
        {"the same rows", {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.Naam);
        testers.clear();
        vorm = std::make_unique<QWidget>();
        vorm->resize(800, 500);
        TKvlDock::Van(vorm.get());
        auto* g = Maak();
        g->Kolom(QStringLiteral("Klant"), 100);
        g->Kolom(QStringLiteral("Plaats"), 80);
        const auto vul = [g](const std::vector<int>& ids) {
            g->Leeg();
            for (int id : ids)
                g->Rij(id, {QStringLiteral("k%1").arg(id), QStringLiteral("Epe")});
            g->Klaar();
        };
        vul(geval.Voor);
        vorm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
        struct TTeller : QObject {
            int n = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                n += e->type() == QEvent::Paint;
                return false;
            }
        } teller;
        g->Grid()->viewport()->installEventFilter(&teller);
        QApplication::processEvents();
        teller.n = 0;
        vul(geval.Na);
        KvlWachtTot([&] { return teller.n >= 1; });
        QApplication::processEvents();
        EXPECT_EQ(teller.n, 1);
        EXPECT_EQ(Ids(g), geval.Na);
        g->Grid()->viewport()->removeEventFilter(&teller);
    }
}

// Each filter editor stays under its own column while the grid scrolls
// sideways and when a wider window pulls the scroll back; otherwise typing
// under one caption filters another column.
TEST_F(GridTest, FilterEditorsFollowASidewaysScroll)
{
    auto* g = Maak();
    for (int k = 0; k < 6; ++k)
        g->Kolom(QStringLiteral("Kolom %1").arg(k), 150);
    g->Rij(1, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
               QStringLiteral("e"), QStringLiteral("f")});
    g->Klaar();
    vorm->resize(400, 300);
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    // The grid scrolls sideways a column at a time: two columns along,
    // column k starts at k * 150 - 300, its editor 1 px inside it.
    QScrollBar* opzij = g->Grid()->horizontalScrollBar();
    ASSERT_GE(opzij->maximum(), 2);
    opzij->setValue(2);
    QApplication::processEvents();
    for (int k : {2, 3, 4})
        EXPECT_EQ(g->Kop()->Editor(k)->x(), k * 150 - 300 + 1) << k;
    // Wider than all columns together: nothing left to scroll.
    vorm->resize(1000, 300);
    QApplication::processEvents();
    ASSERT_EQ(opzij->value(), 0);
    for (int k : {0, 3, 5})
        EXPECT_EQ(g->Kop()->Editor(k)->x(), k * 150 + 1) << k;
}

// A column's edge dragged with the mouse in a grid with a stretching
// column, as the journal's lines: the stretching column gives or takes the
// difference, and every editor stays over its own column after the drag,
// after a sideways scroll and after a window resize. Rekening 260,
// Omschrijving stretching, Btw % 60, Debet 100, Credit 100; the 800-px
// window leaves the grid's view 786 wide (6 px padding either side, a 1-px
// frame), so Omschrijving starts at 786 - 520 = 266.
struct KopSleep {
    const char* naam;
    int kolom;   // whose right edge is dragged
    int afstand; // px, right is wider
    int stappen; // mouse moves on the way
    std::array<int, 5> naSleep;
    // In a 500-px window (view 486): widths and the offset scrolled to the
    // end (the last column then ends at the right edge).
    std::array<int, 5> smal;
    int smalOffset;
    std::array<int, 5> breed; // in a 1200-px window (view 1186)
};

class GridKopSleep : public GridTest, public ::testing::WithParamInterface<KopSleep> {};

TEST_P(GridKopSleep, FilterEditorsStayOverTheirColumns)
{
    const KopSleep geval = GetParam();
    auto* g = Maak();
    g->Kolom(QStringLiteral("Rekening"), 260);
    g->Kolom(QStringLiteral("Omschrijving"), 260);
    g->Kolom(QStringLiteral("Btw %"), 60, TKvlKolSoort::ksGetal);
    g->Kolom(QStringLiteral("Debet"), 100, TKvlKolSoort::ksBedrag);
    g->Kolom(QStringLiteral("Credit"), 100, TKvlKolSoort::ksBedrag);
    g->ZetStrekKolom(1);
    g->Rij(1, {QStringLiteral("1000 Kas"), QStringLiteral("Ontvangst"), QStringLiteral("21"),
               QStringLiteral("10,00"), QString()});
    g->Totaal({QStringLiteral("Totaal"), QString(), QString(), QStringLiteral("10,00"), QString()});
    g->Klaar();
    vorm->resize(800, 400);
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    TKvlFilterKop* kop = g->Kop();
    QScrollBar* opzij = g->Grid()->horizontalScrollBar();

    // Column k starts at the sum of the widths before it, less the offset;
    // its editor lies 1 px inside it on every side (the filter row is 26).
    const auto controleer = [&](const std::array<int, 5>& breedtes, int offset, const char* waar) {
        SCOPED_TRACE(waar);
        QApplication::processEvents();
        ASSERT_EQ(kop->offset(), offset);
        int x = -offset;
        for (int k = 0; k < 5; ++k) {
            ASSERT_EQ(kop->sectionSize(k), breedtes[size_t(k)]) << k;
            const QLineEdit* e = kop->Editor(k);
            ASSERT_TRUE(e->isVisible()) << k;
            EXPECT_EQ(e->geometry(), QRect(x + 1, kop->KopHoogte() + 1, breedtes[size_t(k)] - 2, 24)) << k;
            x += breedtes[size_t(k)];
        }
    };
    controleer({260, 266, 60, 100, 100}, 0, "voor");

    QWidget* vp = kop->viewport();
    int rand = -1;
    for (int k = 0; k <= geval.kolom; ++k)
        rand += kop->sectionSize(k);
    const QPoint van(rand, kop->KopHoogte() / 2);
    QTest::mouseMove(vp, van);
    QApplication::processEvents();
    QTest::mousePress(vp, Qt::LeftButton, {}, van);
    QApplication::processEvents();
    for (int i = 1; i <= geval.stappen; ++i) {
        QTest::mouseMove(vp, van + QPoint(geval.afstand * i / geval.stappen, 0));
        QApplication::processEvents();
    }
    controleer(geval.naSleep, 0, "tijdens");
    QTest::mouseRelease(vp, Qt::LeftButton, {}, van + QPoint(geval.afstand, 0));
    controleer(geval.naSleep, 0, "na loslaten");

    vorm->resize(500, 400);
    QApplication::processEvents();
    opzij->setValue(opzij->maximum());
    controleer(geval.smal, geval.smalOffset, "smal, opzij");
    opzij->setValue(0);
    controleer(geval.smal, 0, "smal, terug");

    vorm->resize(1200, 400);
    controleer(geval.breed, 0, "breed");
}

INSTANTIATE_TEST_SUITE_P(
    Gevallen, GridKopSleep,
    ::testing::Values(
        // Rekening wider in small steps: Omschrijving gives the 100 px.
        KopSleep{"RekeningBreder", 0, 100, 10, {360, 166, 60, 100, 100}, {360, 166, 60, 100, 100}, 300,
                 {360, 566, 60, 100, 100}},
        // Btw % wider in one move.
        KopSleep{"BtwInEenKeer", 2, 100, 1, {260, 166, 160, 100, 100}, {260, 166, 160, 100, 100}, 300,
                 {260, 566, 160, 100, 100}},
        // Rekening narrower: Omschrijving takes the room; in the narrow
        // window it has 486 - 420 left and nothing scrolls.
        KopSleep{"RekeningSmaller", 0, -100, 5, {160, 366, 60, 100, 100}, {160, 66, 60, 100, 100}, 0,
                 {160, 766, 60, 100, 100}}),
    [](const auto& info) { return std::string(info.param.naam); });

// The totals row keeps each total under its column while the grid scrolls
// sideways a column at a time: with and without the grid's vertical scroll
// bar (which the totals row lacks), in a wider window and after a refill.
// Six columns of 150 px (900 in all) in a window 400 wide: the grid's view
// is 388 wide (6 px padding either side). At scroll value v below the
// maximum column k starts at (k - v) * 150 in the grid's viewport; at the
// maximum the last column ends at the viewport's right edge.
struct VoetGeval {
    int rijen;
    // The grid viewport's width: 388 less its 1-px frame either side, less
    // the 14-px vertical scroll bar when there is one.
    int viewport400; // in the 400-px window
    int viewport700;
};

class GridVoet : public GridTest, public ::testing::WithParamInterface<VoetGeval> {
protected:
    // Where column k starts, in the grid's viewport: in the grid and in the
    // totals row.
    static int InGrid(TKvlGrid* g, int k)
    {
        return g->Grid()->visualRect(g->Proxy()->index(0, k)).x();
    }
    static int InVoet(TKvlGrid* g, int k)
    {
        QTableView* voet = g->TotaalRij();
        const QPoint p = voet->viewport()->mapTo(g, voet->visualRect(voet->model()->index(0, k)).topLeft());
        return p.x() - g->Grid()->viewport()->mapTo(g, QPoint(0, 0)).x();
    }
};

TEST_P(GridVoet, TotalsStayUnderTheirColumns)
{
    const VoetGeval geval = GetParam();
    auto* g = Maak();
    g->ZetFilteren(false);
    for (int k = 0; k < 6; ++k)
        g->Kolom(QStringLiteral("K%1").arg(k), 150, TKvlKolSoort::ksGetal);
    const auto vul = [&](int extra) {
        g->Leeg();
        for (int i = 0; i < geval.rijen; ++i)
            g->Rij(i + 1, {QString::number(i), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                           QStringLiteral("4"), QStringLiteral("5")});
        g->Totaal({QStringLiteral("t0"), QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3"),
                   QStringLiteral("t4"), QString::number(extra)});
        g->Klaar();
    };
    vul(5);
    vorm->resize(400, 300);
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    QScrollBar* opzij = g->Grid()->horizontalScrollBar();
    QTableView* voet = g->TotaalRij();
    ASSERT_TRUE(voet->isVisible());
    EXPECT_EQ(g->Grid()->verticalScrollBar()->isVisible(), geval.rijen > 5);

    const auto controleer = [&](int breedte, const char* waar) {
        SCOPED_TRACE(waar);
        QApplication::processEvents();
        EXPECT_EQ(g->Grid()->viewport()->width(), breedte);
        // The totals row spans the grid's viewport, no more.
        EXPECT_EQ(voet->viewport()->width(), breedte);
        EXPECT_EQ(voet->viewport()->mapTo(g, QPoint(0, 0)).x(), g->Grid()->viewport()->mapTo(g, QPoint(0, 0)).x());
        const int max = opzij->maximum();
        for (int v = 0; v <= max; ++v) {
            opzij->setValue(v);
            QApplication::processEvents();
            const int schuif = v < max ? v * 150 : 900 - breedte;
            for (int k = 0; k < 6; ++k) {
                EXPECT_EQ(InGrid(g, k), k * 150 - schuif) << "v " << v << " k " << k;
                EXPECT_EQ(InVoet(g, k), k * 150 - schuif) << "v " << v << " k " << k;
            }
        }
        return max;
    };
    // 388 wide, of which the columns leave 900 - 150 * v: scroll values 0..4.
    EXPECT_EQ(controleer(geval.viewport400, "400"), 4);
    // The last total is painted whole at the right end, its text unchanged.
    EXPECT_EQ(InVoet(g, 5) + 150, geval.viewport400);

    vorm->resize(700, 300);
    EXPECT_EQ(controleer(geval.viewport700, "700"), geval.viewport700 >= 750 ? 1 : 2);

    // A refill at the right end keeps the row in line.
    opzij->setValue(opzij->maximum());
    vul(6);
    EXPECT_EQ(voet->model()->index(0, 5).data().toString(), QStringLiteral("6"));
    EXPECT_EQ(InVoet(g, 5), InGrid(g, 5));
    EXPECT_EQ(InVoet(g, 5) + 150, geval.viewport700);
    EXPECT_EQ(controleer(geval.viewport700, "700 na hervullen"), geval.viewport700 >= 750 ? 1 : 2);

    // Back in the narrow window, scrolled to the end.
    vorm->resize(400, 300);
    opzij->setValue(opzij->maximum());
    QApplication::processEvents();
    EXPECT_EQ(InVoet(g, 5) + 150, geval.viewport400);
    EXPECT_EQ(InVoet(g, 3), InGrid(g, 3));
}

INSTANTIATE_TEST_SUITE_P(Gevallen, GridVoet,
                         ::testing::Values(VoetGeval{2, 386, 686}, VoetGeval{40, 372, 672}),
                         [](const auto& info) { return info.param.rijen > 5 ? "MetBalk" : "ZonderBalk"; });

TEST_F(GridTest, FilterOffWithoutSorting)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("A"), 50);
    g->ZetSorteren(false);
    g->Klaar();
    EXPECT_FALSE(g->Kop()->FilterAan());
    EXPECT_FALSE(g->Grid()->isSortingEnabled());
}

TEST_F(GridTest, TicksInDisplayOrderWithVinkBij)
{
    auto* g = Maak();
    g->ZetVinkKolom(true);
    g->Kolom(QStringLiteral("Naam"), 100);
    g->VinkBij = [](int id) { return id != 7; };
    int vinks = 0;
    g->OnVink = [&] { ++vinks; };
    g->Rij(5, {QStringLiteral("b")});
    g->Rij(7, {QStringLiteral("c")});
    g->Rij(3, {QStringLiteral("a")});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    g->Grid()->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(g->Proxy()->index(1, 0).data().toString(), QString(QChar(0x2610)));
    EXPECT_EQ(g->Proxy()->index(2, 0).data().toString(), QString());
    g->VinkAlles(true);
    EXPECT_EQ(vinks, 1);
    EXPECT_EQ(g->Aangevinkt(), (std::vector<int>{3, 5}));
    EXPECT_EQ(g->Proxy()->index(0, 0).data().toString(), QString(QChar(0x2611)));
    // space on row 7 does nothing; space on row 3 unticks it
    g->Kies(7);
    QTest::keyClick(g->Grid(), Qt::Key_Space);
    EXPECT_EQ(vinks, 1);
    g->Kies(3);
    QTest::keyClick(g->Grid(), Qt::Key_Space);
    EXPECT_EQ(g->Aangevinkt(), (std::vector<int>{5}));
    // a click on the tick cell toggles it
    const QRect r = g->Grid()->visualRect(g->Proxy()->index(0, 0));
    QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(g->Aangevinkt(), (std::vector<int>{3, 5}));
    // ticks survive a refill when the ids come back
    g->Leeg();
    g->Rij(5, {QStringLiteral("b")});
    g->Rij(9, {QStringLiteral("z")});
    g->Klaar();
    EXPECT_EQ(g->Aangevinkt(), (std::vector<int>{5}));
    EXPECT_EQ(g->KopBij(QPoint(5, 5)), QStringLiteral("Aanvinken"));
    EXPECT_EQ(g->KopBij(QPoint(40, 5)), QStringLiteral("Naam"));
    EXPECT_EQ(g->KopBij(QPoint(40, -1)), QString());
}

TEST_F(GridTest, ChoosingNoRowLetsTheSameRowBeClickedAgain)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    std::vector<int> gekozen;
    g->OnKies = [&](int id) { gekozen.push_back(id); };
    for (int id : {10, 20})
        g->Rij(id, {QString::number(id)});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    gekozen.clear();
    const QRect r = g->Grid()->visualRect(g->Proxy()->index(1, 0));
    QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, r.center());
    g->KiesGeen();
    EXPECT_EQ(g->GekozenId(), 0);
    QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(gekozen, (std::vector<int>{20, 20}));
    // a refill afterwards chooses nothing of itself
    g->KiesGeen();
    g->Klaar();
    EXPECT_EQ(g->GekozenId(), 0);
}

TEST_F(GridTest, ChoosingOpeningAndReselectionAfterRefill)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    std::vector<int> gekozen, geopend;
    std::vector<std::pair<int, int>> klikken;
    g->OnKies = [&](int id) { gekozen.push_back(id); };
    g->OnOpen = [&](int id) { geopend.push_back(id); };
    g->OnKlik = [&](int id, int k) { klikken.push_back({id, k}); };
    for (int id : {10, 20, 30})
        g->Rij(id, {QString::number(id)});
    g->Klaar();
    EXPECT_EQ(g->GekozenId(), 0);
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    gekozen.clear();
    g->Kies(20);
    g->Kies(99);
    EXPECT_EQ(g->GekozenId(), 20);
    EXPECT_TRUE(gekozen.empty());
    const QRect r = g->Grid()->visualRect(g->Proxy()->index(2, 0));
    QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(gekozen, std::vector<int>{30});
    EXPECT_EQ(klikken, (std::vector<std::pair<int, int>>{{30, 0}}));
    EXPECT_TRUE(geopend.empty());
    QTest::keyClick(g->Grid(), Qt::Key_Return);
    EXPECT_EQ(geopend, std::vector<int>{30});
    // refill in another order: 30 chosen again without OnKies
    g->Leeg();
    for (int id : {30, 5, 10})
        g->Rij(id, {QString::number(id)});
    g->Klaar();
    EXPECT_EQ(g->GekozenId(), 30);
    EXPECT_EQ(gekozen, std::vector<int>{30});
    g->OpenBijKlik = true;
    const QRect r2 = g->Grid()->visualRect(g->Proxy()->index(1, 0));
    QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, r2.center());
    EXPECT_EQ(geopend, (std::vector<int>{30, 5}));
}

// The chosen row filtered out of sight leaves no row chosen: Qt would make
// its neighbour current and so choose a row the user never chose. Rows that
// stay keep the choice; the filter cleared again chooses nothing either.
struct FilterKeuzeGeval {
    const char* naam;
    int gekozen;
    const char* filter;
    QStringList getoond;
    int gekozenNa;
};

void PrintTo(const FilterKeuzeGeval& g, std::ostream* os)
{
    *os << g.naam;
}

class GridFilterKeuze : public GridTest, public ::testing::WithParamInterface<FilterKeuzeGeval> {};

TEST_P(GridFilterKeuze, FilteringOutTheChosenRowChoosesNoOther)
{
    const FilterKeuzeGeval& c = GetParam();
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 200);
    g->Kolom(QStringLiteral("Plaats"), 200);
    const char* namen[] = {"Aalders", "Bakker", "Cornelis", "Dekker"};
    for (int i = 0; i < 4; ++i)
        g->Rij((i + 1) * 10, {QString::fromLatin1(namen[i]), QStringLiteral("Zwolle")});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    std::vector<int> gekozen;
    g->OnKies = [&](int id) { gekozen.push_back(id); };
    g->Kies(c.gekozen);
    QLineEdit* e = g->Kop()->Editor(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->accessibleName(), QStringLiteral("Filter Naam"));
    e->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e, QString::fromLatin1(c.filter));
    EXPECT_EQ(Kolom(g, 0), c.getoond);
    EXPECT_EQ(g->GekozenId(), c.gekozenNa);
    EXPECT_EQ(g->Grid()->currentIndex().isValid(), c.gekozenNa != 0);
    EXPECT_TRUE(gekozen.empty()) << "told a choice the user did not make: " << gekozen.front();
    for (size_t i = 0; i < std::strlen(c.filter); ++i)
        QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(Kolom(g, 0).size(), 4);
    EXPECT_EQ(g->GekozenId(), c.gekozenNa);
    EXPECT_TRUE(gekozen.empty());
    g->OnKies = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Gevallen, GridFilterKeuze,
    ::testing::Values(FilterKeuzeGeval{"blijft", 20, "ke", {QStringLiteral("Bakker"), QStringLiteral("Dekker")}, 20},
                      FilterKeuzeGeval{"gaat_onder_blijft", 20, "or", {QStringLiteral("Cornelis")}, 0},
                      FilterKeuzeGeval{"gaat_boven_blijft", 40, "aal", {QStringLiteral("Aalders")}, 0},
                      FilterKeuzeGeval{"alles_gaat", 10, "x", {}, 0}),
    [](const ::testing::TestParamInfo<FilterKeuzeGeval>& i) { return std::string(i.param.naam); });

// Rows a filter takes away and gives back, by the filter row or by the
// screen's own search over the rows kept (ZetZichtbaar), come back where a
// sort of all rows puts them: equal cells in the rows' order, both ways.
// The search keeps the chosen row while it shows and ticks only what shows.
TEST_F(GridTest, RowsBackFromAFilterTakeTheirSortedPlace)
{
    using namespace Qt::StringLiterals;
    auto* g = Maak();
    g->ZetVinkKolom(true);
    g->Kolom(QStringLiteral("Naam"), 150);
    g->Kolom(QStringLiteral("Status"), 150);
    const char* rijen[][2] = {{"Aalders", "Open"}, {"Bakker", "Open"}, {"Cornelis", "Betaald"},
                              {"Dekker", "Open"}, {"Evers", "Betaald"}};
    for (int i = 0; i < 5; ++i)
        g->Rij(i + 1, {QString::fromLatin1(rijen[i][0]), QString::fromLatin1(rijen[i][1])});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    QHeaderView* kop = g->Grid()->horizontalHeader();
    const QPoint status(kop->sectionViewportPosition(2) + 40, 6);
    const QStringList op{u"Cornelis"_s, u"Evers"_s, u"Aalders"_s, u"Bakker"_s, u"Dekker"_s};
    const QStringList af{u"Aalders"_s, u"Bakker"_s, u"Dekker"_s, u"Cornelis"_s, u"Evers"_s};
    for (const QStringList& volgorde : {op, af}) {
        QTest::mouseClick(kop->viewport(), Qt::LeftButton, {}, status);
        ASSERT_EQ(Kolom(g, 0), volgorde);
        QLineEdit* e = g->Kop()->Editor(1);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e, QStringLiteral("ek"));
        EXPECT_EQ(Kolom(g, 0), QStringList{u"Dekker"_s});
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(Kolom(g, 0), volgorde) << "filter row";
        g->ZetZichtbaar({false, false, false, true, false});
        EXPECT_EQ(Kolom(g, 0), QStringList{u"Dekker"_s});
        g->ZetZichtbaar({});
        EXPECT_EQ(Kolom(g, 0), volgorde) << "search";
    }

    g->Kies(2);
    g->ZetZichtbaar({true, true, false, false, true});
    EXPECT_EQ(Kolom(g, 0), (QStringList{u"Aalders"_s, u"Bakker"_s, u"Evers"_s}));
    EXPECT_EQ(g->Aantal(), 3);
    EXPECT_EQ(g->GekozenId(), 2);
    g->VinkAlles(true);
    g->ZetZichtbaar({false, false, true, true});
    EXPECT_EQ(Kolom(g, 0), (QStringList{u"Dekker"_s, u"Cornelis"_s, u"Evers"_s})) << "a row beyond the list given shows";
    EXPECT_EQ(g->GekozenId(), 0) << "the chosen row went";
    g->ZetZichtbaar({});
    EXPECT_EQ(g->Aantal(), 5);
    EXPECT_EQ(g->GekozenId(), 0);
    EXPECT_EQ(g->Aangevinkt(), (std::vector<int>{1, 2, 5})) << "ticked while shown";
}

// A refill keeps the rows that stay where they are (the same ids from the
// top and the bottom) and shows the new texts; the chosen row stays chosen
// when it is still there and none is chosen when it is gone.
struct HervulGeval {
    const char* naam;
    std::vector<int> voor;
    int gekozen;
    std::vector<int> na;
    int gekozenNa;
};

class GridHervullen : public GridTest, public ::testing::WithParamInterface<HervulGeval> {};

TEST_P(GridHervullen, KeepsTheRowsThatStay)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    g->Kolom(QStringLiteral("Ronde"), 60, TKvlKolSoort::ksGetal);
    for (int id : GetParam().voor)
        g->Rij(id, {QStringLiteral("r%1").arg(id), QStringLiteral("1")});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    if (GetParam().gekozen)
        g->Kies(GetParam().gekozen);
    std::vector<int> gekozen;
    g->OnKies = [&](int id) { gekozen.push_back(id); };
    g->Leeg();
    for (int id : GetParam().na)
        g->Rij(id, {QStringLiteral("r%1").arg(id), QStringLiteral("2")});
    g->Klaar();
    QStringList namen, rondes;
    for (int id : GetParam().na) {
        namen << QStringLiteral("r%1").arg(id);
        rondes << QStringLiteral("2");
    }
    EXPECT_EQ(Kolom(g, 0), namen);
    EXPECT_EQ(Kolom(g, 1), rondes);
    EXPECT_EQ(g->GekozenId(), GetParam().gekozenNa);
    EXPECT_TRUE(gekozen.empty()) << "a refill reports no choice";
}

INSTANTIATE_TEST_SUITE_P(
    Gevallen, GridHervullen,
    ::testing::Values(HervulGeval{"SameRows", {1, 2, 3}, 2, {1, 2, 3}, 2},
                      HervulGeval{"RowsInsertedBelowTheChosen", {1, 2, 3}, 2, {1, 2, 21, 22, 3}, 2},
                      HervulGeval{"RowsRemovedAboveTheChosen", {1, 11, 12, 2, 3}, 2, {1, 2, 3}, 2},
                      HervulGeval{"ChosenRowReplaced", {1, 2, 3}, 2, {1, 4, 3}, 0},
                      HervulGeval{"AllRowsNew", {1, 2, 3}, 3, {7, 8}, 0},
                      HervulGeval{"FromEmpty", {}, 0, {1, 2}, 0},
                      HervulGeval{"ToEmpty", {1, 2}, 1, {}, 0},
                      HervulGeval{"LastRowGone", {1, 2, 3}, 1, {1, 2}, 1}),
    [](const auto& info) { return std::string(info.param.naam); });

// A click whose handler refills the grid, then the double-click of the
// same gesture: the double-click still opens the row, and the click
// counts once.
TEST_F(GridTest, DoubleClickSurvivesARefillByTheFirstClick)
{
    for (bool sorteren : {false, true}) {
        auto* g = Maak();
        g->ZetSorteren(sorteren);
        g->Kolom(QStringLiteral("Mee"), 60);
        g->Kolom(QStringLiteral("Naam"), 100);
        std::vector<bool> mee{false, false, false};
        const auto vul = [&] {
            g->Leeg();
            for (int i = 0; i < 3; ++i)
                g->Rij(i + 1, {mee[size_t(i)] ? QStringLiteral("ja") : QStringLiteral("nee"), QStringLiteral("n%1").arg(i)});
            g->Klaar();
        };
        std::vector<int> klikken, geopend;
        g->OnKlik = [&](int id, int) {
            klikken.push_back(id);
            mee[size_t(id - 1)] = !mee[size_t(id - 1)];
            vul();
            g->Kies(id);
        };
        g->OnOpen = [&](int id) { geopend.push_back(id); };
        vul();
        if (sorteren)
            g->Grid()->sortByColumn(1, Qt::AscendingOrder);
        vorm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
        const QRect r = g->Grid()->visualRect(g->Proxy()->index(1, 1));
        KvlTestDubbelklik(g->Grid()->viewport(), r.center());
        EXPECT_EQ(klikken, std::vector<int>{2}) << "sorting " << sorteren;
        EXPECT_EQ(geopend, std::vector<int>{2}) << "sorting " << sorteren;
        EXPECT_EQ(Kolom(g, 0), (QStringList{QStringLiteral("nee"), QStringLiteral("ja"), QStringLiteral("nee")}));
        testers.clear();
        delete g;
    }
}

// A first click whose handler refills the grid so that the rows move (the
// rows above the clicked one collapse): the refill waits until the
// double-click has ended, the double-click opens the row that was clicked,
// and the grid then shows the new rows with the clicked one chosen. A
// refill that leaves the clicked row where it is shows at once.
TEST_F(GridTest, ARefillThatMovesTheClickedRowWaitsForTheDoubleClick)
{
    struct TGeval {
        const char* naam;
        bool sorteren;
        std::vector<int> naKlik; // the rows the click's handler fills
        bool meteen;             // shown before the double-click arrives
    };
    const TGeval gevallen[] = {
        {"rows above removed", false, {1, 3, 4, 5}, false},
        {"rows below inserted", false, {1, 2, 3, 31, 32, 4, 5}, true},
        {"sorted, rows above removed", true, {1, 3, 4, 5}, false},
    };
    for (const TGeval& geval : gevallen) {
        auto* g = Maak();
        g->ZetSorteren(geval.sorteren);
        g->Kolom(QStringLiteral("Naam"), 100);
        const auto vul = [g](const std::vector<int>& ids) {
            g->Leeg();
            for (int id : ids)
                g->Rij(id, {QStringLiteral("n%1").arg(id)});
            g->Klaar();
        };
        std::vector<int> geopend;
        std::vector<int> bijDubbel; // the rows when the double-click arrived
        g->OnKies = [&](int id) {
            if (id == 3) {
                vul(geval.naKlik);
                g->Kies(id);
            }
        };
        g->OnOpen = [&](int id) {
            geopend.push_back(id);
            bijDubbel = Ids(g);
        };
        vul({1, 2, 3, 4, 5});
        if (geval.sorteren)
            g->Grid()->sortByColumn(0, Qt::AscendingOrder);
        vorm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
        const QRect r = g->Grid()->visualRect(g->Proxy()->index(2, 0));
        KvlTestDubbelklik(g->Grid()->viewport(), r.center());
        EXPECT_EQ(geopend, std::vector<int>{3}) << geval.naam;
        EXPECT_EQ(bijDubbel, geval.meteen ? geval.naKlik : (std::vector<int>{1, 2, 3, 4, 5})) << geval.naam;
        ASSERT_TRUE(KvlKlikreeksVoorbij(g)) << geval.naam;
        EXPECT_EQ(Ids(g), geval.naKlik) << geval.naam;
        EXPECT_EQ(g->GekozenId(), 3) << geval.naam;
        testers.clear();
        delete g;
    }
}

// A single click whose refill moves the rows: shown once the double-click
// interval has passed.
TEST_F(GridTest, ARefillHeldByASingleClickFollowsAfterTheInterval)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    const auto vul = [g](const std::vector<int>& ids) {
        g->Leeg();
        for (int id : ids)
            g->Rij(id, {QStringLiteral("n%1").arg(id)});
        g->Klaar();
    };
    g->OnKies = [&](int id) {
        if (id == 3)
            vul({3, 4});
    };
    vul({1, 2, 3, 4});
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, g->Grid()->visualRect(g->Proxy()->index(2, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(Ids(g), (std::vector<int>{1, 2, 3, 4})) << "within the interval";
    EXPECT_EQ(g->Aantal(), 2) << "the fill itself is taken";
    ASSERT_TRUE(KvlKlikreeksVoorbij(g));
    EXPECT_EQ(Ids(g), (std::vector<int>{3, 4}));
    EXPECT_EQ(g->GekozenId(), 3);
}

// While a refill of a click is held, the chosen row is the one the user
// sees chosen in the rows still shown (also one chosen meanwhile); once
// the held rows show, a chosen row that changed with them is reported (0:
// none chosen).
TEST_F(GridTest, AHeldRefillAnswersTheRowShownAndReportsAChangeWhenShown)
{
    struct TGeval {
        const char* naam;
        std::vector<int> naKlik; // what the choice's handler fills: moves the clicked row
        int kies;                // chosen while held; -1: nothing, 0: none
        int tijdens;             // the chosen row while held
        int daarna;              // once shown
        std::vector<int> gemeld; // OnKies
    };
    const TGeval gevallen[] = {
        {"clicked row kept", {3, 4}, -1, 3, 3, {3}},
        {"another shown row chosen", {3, 4}, 4, 4, 4, {3}},
        {"none chosen", {3, 4}, 0, 0, 0, {3}},
        {"chosen row gone", {1, 2, 4, 5}, -1, 3, 0, {3, 0}},
        {"a new row chosen", {9, 3, 4}, 9, 3, 9, {3, 9}},
    };
    for (const TGeval& geval : gevallen) {
        auto* g = Maak();
        g->Kolom(QStringLiteral("Naam"), 100);
        const auto vul = [g](const std::vector<int>& ids) {
            g->Leeg();
            for (int id : ids)
                g->Rij(id, {QStringLiteral("n%1").arg(id)});
            g->Klaar();
        };
        std::vector<int> gemeld;
        bool gevuld = false;
        g->OnKies = [&](int id) {
            gemeld.push_back(id);
            if (id != 3 || gevuld)
                return;
            gevuld = true;
            vul(geval.naKlik);
            g->Kies(id);
        };
        vul({1, 2, 3, 4, 5});
        vorm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
        gemeld.clear(); // the focus chose the first row
        QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {},
                          g->Grid()->visualRect(g->Proxy()->index(2, 0)).center());
        QApplication::processEvents();
        ASSERT_EQ(Ids(g), (std::vector<int>{1, 2, 3, 4, 5})) << geval.naam << ": held";
        if (geval.kies > 0)
            g->Kies(geval.kies);
        else if (geval.kies == 0)
            g->KiesGeen();
        EXPECT_EQ(g->GekozenId(), geval.tijdens) << geval.naam;
        ASSERT_TRUE(KvlKlikreeksVoorbij(g)) << geval.naam;
        EXPECT_EQ(Ids(g), geval.naKlik) << geval.naam;
        EXPECT_EQ(g->GekozenId(), geval.daarna) << geval.naam;
        EXPECT_EQ(gemeld, geval.gemeld) << geval.naam;
        testers.clear();
        delete g;
    }
}

// A right-click while the refill of a click is held: the right-clicked row
// is the chosen one when the menu callback runs, and stays chosen once the
// held rows show.
TEST_F(GridTest, ARightClickDuringAHeldRefillChoosesItsRow)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    const auto vul = [g](const std::vector<int>& ids) {
        g->Leeg();
        for (int id : ids)
            g->Rij(id, {QStringLiteral("n%1").arg(id)});
        g->Klaar();
    };
    std::vector<int> gemeld, bijMenu;
    g->OnKies = [&](int id) {
        gemeld.push_back(id);
        if (id == 3) {
            vul({3, 4, 5, 1});
            g->Kies(3);
        }
    };
    g->OnRechtsKlik = [&](const QPoint&) { bijMenu.push_back(g->GekozenId()); };
    vul({1, 2, 3, 4, 5});
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    gemeld.clear(); // the focus chose the first row
    QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, g->Grid()->visualRect(g->Proxy()->index(2, 0)).center());
    QApplication::processEvents();
    ASSERT_EQ(Ids(g), (std::vector<int>{1, 2, 3, 4, 5})) << "held";
    KvlTestRechtsklik(g->Grid()->viewport(), g->Grid()->visualRect(g->Proxy()->index(0, 0)).center());
    EXPECT_EQ(bijMenu, std::vector<int>{1});
    ASSERT_TRUE(KvlKlikreeksVoorbij(g));
    EXPECT_EQ(Ids(g), (std::vector<int>{3, 4, 5, 1}));
    EXPECT_EQ(g->GekozenId(), 1);
    EXPECT_EQ(gemeld, (std::vector<int>{3, 1}));
}

// A held refill that a press elsewhere ends: the changed choice is told
// after that press has reached its own control, so a handler that opens a
// box or refills again does not run inside the press's delivery; a row the
// press's own handler chose instead is not told as the change.
TEST_F(GridTest, AHeldRefillEndedByAPressElsewhereTellsItsChangeAfterThatPress)
{
    struct TGeval {
        const char* naam;
        int eldersKiest;           // the press's own handler chooses this row; 0: none
        QStringList volgorde;      // what happened, in order
        std::vector<int> rijen;    // the rows in the end
        int gekozen;
    };
    const TGeval gevallen[] = {
        {"handler opens a box and refills", 0,
         {QStringLiteral("kies 3"), QStringLiteral("elders"), QStringLiteral("kies 0"), QStringLiteral("melding")},
         {7, 8},
         7},
        {"the press chose another row", 5, {QStringLiteral("kies 3"), QStringLiteral("elders")}, {1, 2, 4, 5}, 5},
    };
    for (const TGeval& geval : gevallen) {
        auto* g = Maak();
        g->Kolom(QStringLiteral("Naam"), 100);
        const auto vul = [g](const std::vector<int>& ids) {
            g->Leeg();
            for (int id : ids)
                g->Rij(id, {QStringLiteral("n%1").arg(id)});
            g->Klaar();
        };
        QStringList volgorde;
        const KvlDialoogHaak vorig = KvlZetDialoogHaak([&](const KvlDialoog&) {
            volgorde << QStringLiteral("melding");
            return KvlDialoogAntwoord{true, {}};
        });
        g->OnKies = [&](int id) {
            volgorde << QStringLiteral("kies %1").arg(id);
            if (id == 3) {
                // the clicked row goes: the refill waits for the click sequence
                vul({1, 2, 4, 5});
                g->Kies(3);
            } else if (id == 0) {
                KvlMelding(QStringLiteral("Deze regel is er niet meer."));
                vul({7, 8});
                g->Kies(7);
            }
        };
        QPushButton elders(QStringLiteral("Elders"));
        QObject::connect(&elders, &QPushButton::pressed, [&] {
            volgorde << QStringLiteral("elders");
            if (geval.eldersKiest > 0)
                g->Kies(geval.eldersKiest);
        });
        vul({1, 2, 3, 4, 5});
        vorm->show();
        elders.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&elders));
        volgorde.clear(); // the focus chose the first row
        QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {},
                          g->Grid()->visualRect(g->Proxy()->index(2, 0)).center());
        QApplication::processEvents();
        ASSERT_EQ(Ids(g), (std::vector<int>{1, 2, 3, 4, 5})) << geval.naam << ": held";
        QTest::mouseClick(&elders, Qt::LeftButton);
        ASSERT_TRUE(KvlKlikreeksVoorbij(g)) << geval.naam;
        KvlWachtTot([&] { return volgorde.size() >= geval.volgorde.size(); });
        KvlZetDialoogHaak(vorig);
        EXPECT_EQ(volgorde, geval.volgorde) << geval.naam;
        EXPECT_EQ(Ids(g), geval.rijen) << geval.naam;
        EXPECT_EQ(g->GekozenId(), geval.gekozen) << geval.naam;
        testers.clear();
        delete g;
    }
}

// OnKlik tells a click whose press chose its row from a click on the row
// already chosen.
TEST_F(GridTest, AClickTellsWhetherItsPressChoseTheRow)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    for (int id : {1, 2, 3})
        g->Rij(id, {QString::number(id)});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    g->Kies(1);
    std::vector<std::pair<int, bool>> klikken;
    g->OnKlik = [&](int id, int) { klikken.emplace_back(id, g->KlikKoos()); };
    for (int rij : {1, 1, 0}) {
        QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {},
                          g->Grid()->visualRect(g->Proxy()->index(rij, 0)).center());
        ASSERT_TRUE(KvlKlikreeksVoorbij(g));
    }
    EXPECT_EQ(klikken, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}, {1, true}}));
    EXPECT_FALSE(g->KlikKoos()) << "outside OnKlik";
}

// Choosing a row scrolls only when none of it is in sight: a row cut off
// at the bottom stays under the mouse.
TEST_F(GridTest, ChoosingARowPartlyInSightDoesNotScroll)
{
    auto* g = Maak();
    g->ZetFilteren(false);
    g->Kolom(QStringLiteral("Naam"), 100);
    for (int id = 1; id <= 100; ++id)
        g->Rij(id, {QStringLiteral("n%1").arg(id)});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    QTableView* v = g->Grid();
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // the viewport ends halfway a row
    const int hoogte = v->viewport()->height();
    const int rijHoogte = v->rowHeight(0);
    int waarde = rijHoogte * 10;
    if ((waarde + hoogte) % rijHoogte == 0)
        waarde += rijHoogte / 2;
    v->verticalScrollBar()->setValue(waarde);
    QApplication::processEvents();
    const int deels = v->rowAt(hoogte - 1);
    ASSERT_GE(deels, 0);
    ASSERT_GT(v->visualRect(g->Proxy()->index(deels, 0)).bottom(), v->viewport()->height() - 1) << "cut off";
    ASSERT_EQ(v->verticalScrollBar()->value(), waarde);
    g->Kies(deels + 1); // ids are rows + 1
    EXPECT_EQ(g->GekozenId(), deels + 1);
    EXPECT_EQ(v->verticalScrollBar()->value(), waarde);
    g->Kies(100);
    EXPECT_GT(v->verticalScrollBar()->value(), waarde) << "out of sight: scrolled to";
    EXPECT_TRUE(v->visualRect(g->Proxy()->index(99, 0)).intersects(v->viewport()->rect()));
}

// The row under a right-click is the chosen one when the callback runs.
TEST_F(GridTest, RightClickChoosesTheClickedRowFirst)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    for (int id : {10, 20, 30})
        g->Rij(id, {QString::number(id)});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    g->Kies(10);
    std::vector<int> gekozen, bijMenu;
    g->OnKies = [&](int id) { gekozen.push_back(id); };
    g->OnRechtsKlik = [&](const QPoint&) { bijMenu.push_back(g->GekozenId()); };
    KvlTestRechtsklik(g->Grid()->viewport(), g->Grid()->visualRect(g->Proxy()->index(2, 0)).center());
    EXPECT_EQ(gekozen, std::vector<int>{30});
    EXPECT_EQ(bijMenu, std::vector<int>{30});
    // below the last row: the choice stays
    KvlTestRechtsklik(g->Grid()->viewport(), QPoint(20, g->Grid()->viewport()->height() - 5));
    EXPECT_EQ(bijMenu, (std::vector<int>{30, 30}));
    EXPECT_EQ(gekozen, std::vector<int>{30});
}

// A grid wider than its view, scrolled to the right: choosing a row (by a
// click whose handler refills, or by a right-click) keeps the sideways
// scroll, so the double-click's second press lands on the same cell and
// opens the row.
TEST_F(GridTest, ChoosingARowKeepsTheSidewaysScroll)
{
    auto* g = Maak();
    g->ZetFilteren(false);
    for (int k = 0; k < 8; ++k)
        g->Kolom(QStringLiteral("K%1").arg(k), 250);
    std::vector<bool> mee{false, false, false, false};
    const auto vul = [&] {
        g->Leeg();
        for (int i = 0; i < 4; ++i) {
            QStringList cellen;
            for (int k = 0; k < 8; ++k)
                cellen << QStringLiteral("r%1k%2").arg(i).arg(k);
            cellen[7] = mee[size_t(i)] ? QStringLiteral("ja") : QStringLiteral("nee");
            g->Rij(i + 1, cellen);
        }
        g->Klaar();
    };
    std::vector<int> klikken, geopend, rechts;
    g->OnKlik = [&](int id, int) {
        klikken.push_back(id);
        mee[size_t(id - 1)] = !mee[size_t(id - 1)];
        vul();
        g->Kies(id);
    };
    g->OnOpen = [&](int id) { geopend.push_back(id); };
    g->OnRechtsKlik = [&](const QPoint&) { rechts.push_back(g->GekozenId()); };
    vul();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    QTableView* v = g->Grid();
    QScrollBar* h = v->horizontalScrollBar();
    ASSERT_GT(h->maximum(), 0) << "the columns are wider than the view";
    h->setValue(h->maximum());
    QApplication::processEvents();
    const int waarde = h->maximum();
    ASSERT_GT(waarde, 0);
    ASSERT_FALSE(v->visualRect(g->Proxy()->index(0, 0)).intersects(v->viewport()->rect())) << "first column out of view";
    const QPoint punt(v->viewport()->width() / 2, v->visualRect(g->Proxy()->index(2, 7)).center().y());
    KvlTestDubbelklik(v->viewport(), punt);
    EXPECT_EQ(klikken, std::vector<int>{3});
    EXPECT_EQ(geopend, std::vector<int>{3});
    EXPECT_EQ(h->value(), waarde);
    EXPECT_EQ(g->GekozenId(), 3);
    ASSERT_TRUE(KvlKlikreeksVoorbij(g));
    EXPECT_EQ(h->value(), waarde);
    EXPECT_EQ(Kolom(g, 7), (QStringList{QStringLiteral("nee"), QStringLiteral("nee"), QStringLiteral("ja"), QStringLiteral("nee")}));

    // choosing a row by code keeps it too
    g->Kies(1);
    EXPECT_EQ(h->value(), waarde);
    EXPECT_EQ(g->GekozenId(), 1);

    KvlTestRechtsklik(v->viewport(), QPoint(punt.x(), v->visualRect(g->Proxy()->index(3, 7)).center().y()));
    EXPECT_EQ(rechts, std::vector<int>{4});
    EXPECT_EQ(g->GekozenId(), 4);
    EXPECT_EQ(h->value(), waarde);
}

// A row is found by its id in the order shown: after a sort, behind the
// filter row (a hidden row is not found and choosing it changes nothing).
TEST_F(GridTest, RowOfAnIdFollowsSortAndFilter)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    g->Rij(7, {QStringLiteral("Visser")});
    g->Rij(3, {QStringLiteral("Bakker")});
    g->Rij(9, {QStringLiteral("Jansen")});
    g->Rij(4, {QStringLiteral("Vries")});
    g->Klaar();
    g->Grid()->sortByColumn(0, Qt::AscendingOrder);
    const std::vector<std::pair<int, int>> gesorteerd{{3, 0}, {9, 1}, {7, 2}, {4, 3}, {5, -1}, {0, -1}};
    for (const auto& [id, rij] : gesorteerd)
        EXPECT_EQ(g->ProxyRijVan(id), rij) << id;
    g->Kies(4);
    QTest::keyClicks(g->Kop()->Editor(0), QStringLiteral("v"));
    const std::vector<std::pair<int, int>> gefilterd{{7, 0}, {4, 1}, {3, -1}, {9, -1}};
    for (const auto& [id, rij] : gefilterd)
        EXPECT_EQ(g->ProxyRijVan(id), rij) << id;
    EXPECT_EQ(g->GekozenId(), 4);
    g->Kies(3);
    EXPECT_EQ(g->GekozenId(), 4);
}

TEST_F(GridTest, StyleCallbackAndAlignment)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("A"), 50);
    g->Kolom(QStringLiteral("B"), 50, TKvlKolSoort::ksGetal);
    g->OnOpmaak = [](int id, int k, TKvlCelOpmaak& o) {
        if (id == 2 && k == 0) {
            o.Achtergrond = 0xFFFF0000;
            o.Vet = true;
        }
    };
    g->Rij(1, {QStringLiteral("x"), QStringLiteral("1")});
    g->Rij(2, {QStringLiteral("y"), QStringLiteral("2")});
    g->Totaal({QStringLiteral("t"), QStringLiteral("3")});
    g->Klaar();
    const auto i = g->Model()->index(1, 0);
    EXPECT_EQ(i.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_TRUE(i.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(g->Model()->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(g->Model()->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    const auto t = g->TotaalRij()->model()->index(0, 0);
    EXPECT_TRUE(t.data(Qt::FontRole).value<QFont>().bold());
}

// What the rows look like: white ground, light grid lines and the blue of
// the chosen row, also once the focus has gone to a filter.
TEST_F(GridTest, RowsShowTheirGroundLinesAndChoice)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("A"), 100);
    g->Kolom(QStringLiteral("B"), 60, TKvlKolSoort::ksGetal);
    for (int id = 1; id <= 3; ++id)
        g->Rij(id, {QStringLiteral("r%1").arg(id), QString::number(id)});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    QApplication::setActiveWindow(vorm.get());
    g->Grid()->setFocus();
    g->Kies(2);
    const auto kleur = [g](int x, int y) {
        QApplication::processEvents();
        return g->Grid()->viewport()->grab().toImage().pixelColor(x, y).name();
    };
    const int b0 = g->Grid()->columnWidth(0);
    EXPECT_EQ(kleur(b0 - 10, 12), QStringLiteral("#ffffff")) << "ground of a row";
    EXPECT_EQ(kleur(b0 - 1, 12), QStringLiteral("#dcdcdc")) << "line between the columns";
    EXPECT_EQ(kleur(50, 23), QStringLiteral("#dcdcdc")) << "line under a row";
    EXPECT_EQ(kleur(b0 + 5, 24 + 12), QStringLiteral("#0078d7")) << "the chosen row";
    g->Kop()->Editor(0)->setFocus();
    EXPECT_EQ(kleur(b0 + 5, 24 + 12), QStringLiteral("#0078d7")) << "the chosen row without the focus";
    EXPECT_EQ(kleur(b0 - 10, 48 + 12), QStringLiteral("#ffffff"));
}

TEST_F(GridTest, ACutCellOrCaptionShowsItsWholeTextAsTooltip)
{
    auto* g = Maak();
    g->Kolom(U("Omschrijving"), 40);
    g->Kolom(U("Nr"), 120, TKvlKolSoort::ksGetal);
    g->OnOpmaak = [](int id, int k, TKvlCelOpmaak& o) { o.Vet = id == 2; };
    const QString lang = U("Medische voetzorg bij diabetes, met nagelcorrectie");
    g->Rij(1, {lang, U("7")});
    g->Rij(2, {U("Kort"), U("8")});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    QTableView* v = g->Grid();
    QHeaderView* kop = v->horizontalHeader();
    // The tooltip that one hover event shows; a hidden tip goes after a delay.
    const auto tip = [](QWidget* w, QPoint p) {
        QToolTip::hideText();
        KvlWachtTot([] { return !QToolTip::isVisible(); });
        QHelpEvent e(QEvent::ToolTip, p, w->mapToGlobal(p));
        QApplication::sendEvent(w, &e);
        return ZichtbareTip();
    };
    const auto midden = [v](int rij, int kolom) { return v->visualRect(v->model()->index(rij, kolom)).center(); };
    EXPECT_EQ(tip(v->viewport(), midden(0, 0)), lang);
    EXPECT_EQ(tip(v->viewport(), midden(0, 1)), QString()) << "a text that fits has none";
    // "Kort" fits 40 px plain; bold it does too.
    EXPECT_EQ(tip(v->viewport(), midden(1, 0)), QString());
    const QPoint kop0(kop->sectionViewportPosition(0) + 10, kop->height() / 2);
    const QPoint kop1(kop->sectionViewportPosition(1) + 10, kop->height() / 2);
    EXPECT_EQ(tip(kop->viewport(), kop0), U("Omschrijving"));
    EXPECT_EQ(tip(kop->viewport(), kop1), QString());
    // Widened, the cell and its caption fit: no tooltip.
    kop->resizeSection(0, 600);
    EXPECT_EQ(tip(v->viewport(), midden(0, 0)), QString());
    EXPECT_EQ(tip(kop->viewport(), kop0), QString());
    QToolTip::hideText();
}

// A cell may hold what an outsider typed: its tooltip shows that text as it
// stands, and a picture in it is never loaded.
TEST_F(GridTest, ACutCellsTooltipShowsMarkupAsPlainTextAndLoadsNothing)
{
    TVerbodenBeeld verboden;
    ASSERT_TRUE(verboden.Klaar());
    const auto namen = verboden.Namen();
    auto* g = Maak();
    g->Kolom(U("Omschrijving"), 30);
    for (size_t i = 0; i < namen.size(); ++i)
        g->Rij(int(i) + 1, {namen[i].Tekst});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    QTableView* v = g->Grid();
    ASSERT_FALSE(verboden.Geopend());
    for (size_t i = 0; i < namen.size(); ++i) {
        SCOPED_TRACE(namen[i].Soort);
        QToolTip::hideText();
        const QPoint p = v->visualRect(v->model()->index(int(i), 0)).center();
        QHelpEvent e(QEvent::ToolTip, p, v->viewport()->mapToGlobal(p));
        QApplication::sendEvent(v->viewport(), &e);
        ASSERT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(ZichtbareTip(), namen[i].Tekst);
        EXPECT_FALSE(verboden.Geopend()) << "the picture's file was read";
    }
    QToolTip::hideText();
}

TEST(TipTekst, TextsShowAsTypedWhateverTheyHold)
{
    const QString regels = QStringLiteral("Regel een\n  twee met  blanco's & <tags>");
    const QString markupMetRegels = QStringLiteral("<i>Jan</i>  Vries\r\ntel. 06 < 07\n\n&nbsp;einde");
    for (const QString& t : {QStringLiteral("<b>x</b>"), QStringLiteral("&amp;"), QStringLiteral("</td><script>"),
                             QStringLiteral("a < b > c"), QStringLiteral("gewoon"), regels, markupMetRegels})
        EXPECT_EQ(AlsGetoond(KvlTipTekst(t)), QString(t).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
            << t.toStdString();
    // A text without markup is the tooltip as it was.
    EXPECT_EQ(KvlTipTekst(QStringLiteral("Jan de Vries\n06-12345678")), QStringLiteral("Jan de Vries\n06-12345678"));
    EXPECT_EQ(KvlTipTekst(QString()), QString()) << "no text, no tooltip";
}

TEST(KopRuimte, PaddingAndTheSortArrowComeOffTheSection)
{
    struct Geval { int sectie, marge, pijl, ruimte; };
    const Geval gevallen[] = {
        {100, 8, 0, 92},  // not the sorted column
        {100, 8, 12, 80}, // sorted: the arrow takes its share
        {20, 8, 12, 0},   {10, 8, 12, 0}, // narrower than padding and arrow: no room, never less
        {0, 8, 0, 0},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(KvlKopRuimte(g.sectie, g.marge, g.pijl), g.ruimte) << g.sectie << " " << g.pijl;
}

TEST_F(GridTest, ACaptionCutByTheSortArrowShowsItsWholeTextAsTooltip)
{
    auto* g = Maak();
    // Both columns just wide enough for their caption and its padding.
    const int breedte = QFontMetrics(g->Kop()->font()).horizontalAdvance(U("Omschrijving")) + 8 + 2;
    g->Kolom(U("Omschrijving"), breedte);
    g->Kolom(U("Behandeling"), QFontMetrics(g->Kop()->font()).horizontalAdvance(U("Behandeling")) + 8 + 2);
    g->Rij(1, {U("a"), U("b")});
    g->Rij(2, {U("c"), U("d")});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    QHeaderView* kop = g->Grid()->horizontalHeader();
    const auto tip = [kop, g](int sectie) {
        QToolTip::hideText();
        KvlWachtTot([] { return !QToolTip::isVisible(); });
        const QPoint p(kop->sectionViewportPosition(sectie) + 5, g->Kop()->KopHoogte() / 2);
        QHelpEvent e(QEvent::ToolTip, p, kop->viewport()->mapToGlobal(p));
        QApplication::sendEvent(kop->viewport(), &e);
        return ZichtbareTip();
    };
    const auto klik = [kop, g](int sectie) {
        const QPoint p(kop->sectionViewportPosition(sectie) + kop->sectionSize(sectie) / 2, g->Kop()->KopHoogte() / 2);
        QTest::mouseClick(kop->viewport(), Qt::LeftButton, {}, p);
    };
    EXPECT_EQ(tip(0), QString()) << "unsorted, both fit";
    EXPECT_EQ(tip(1), QString());
    klik(0);
    ASSERT_EQ(kop->sortIndicatorSection(), 0);
    EXPECT_EQ(tip(0), U("Omschrijving"));
    EXPECT_EQ(tip(1), QString());
    // The arrow moves with the sort: the first caption fits again.
    klik(1);
    ASSERT_EQ(kop->sortIndicatorSection(), 1);
    EXPECT_EQ(tip(0), QString());
    EXPECT_EQ(tip(1), U("Behandeling"));
    QToolTip::hideText();
}

TEST(GridSleutel, Keys)
{
    EXPECT_EQ(KvlGridSleutel(2, U("Bedrag [€]")), U("K2.Bedrag _€_"));
    EXPECT_EQ(KvlGridSleutel(0, QStringLiteral("Klant;naam ")), QStringLiteral("K0.Klant_naam"));
    EXPECT_EQ(KvlGridSleutel(1, QStringLiteral("a=b\r\n")), QStringLiteral("K1.a_b__"));
}

TEST_F(GridTest, WidthsReadFromAndWrittenToGridsIni)
{
    {
        TIniBestand ini(KvlGridsBestand());
        ini.SchrijfGetal(QStringLiteral("Grid.lijst"), QStringLiteral("K0.Naam"), 5);
        ini.SchrijfGetal(QStringLiteral("Grid.lijst"), QStringLiteral("K2.Notitie"), 300);
        ini.Schrijf(QStringLiteral("Grid.lijst"), QStringLiteral("K3.Code"), QStringLiteral("breed"));
        ASSERT_TRUE(ini.Bewaar());
    }
    auto* g = Maak(QStringLiteral("lijst"));
    g->Kolom(QStringLiteral("Naam"), 100);
    g->Kolom(QStringLiteral("Klein"), 12.4);
    g->Kolom(QStringLiteral("Notitie"), 100);
    g->Kolom(QStringLiteral("Code"), 70);
    g->ZetStrekKolom(2);
    g->Klaar();
    EXPECT_EQ(g->HuidigeBreedtes(), (std::vector<qreal>{20, 20, 300, 70}));
    EXPECT_EQ(g->Grid()->columnWidth(0), 20);
    EXPECT_EQ(g->Grid()->columnWidth(3), 70);

    // too narrow: nothing written
    g->Grid()->setColumnWidth(3, 15);
    QFile::remove(KvlGridsBestand());
    g->BewaarBreedtes();
    EXPECT_FALSE(QFile::exists(KvlGridsBestand()));
    // a real change: every column but the stretch column is written
    g->Grid()->setColumnWidth(0, 130);
    g->BewaarBreedtes();
    TIniBestand ini(KvlGridsBestand());
    EXPECT_EQ(ini.Lees(QStringLiteral("Grid.lijst"), QStringLiteral("K0.Naam")), QStringLiteral("130"));
    EXPECT_EQ(ini.Lees(QStringLiteral("Grid.lijst"), QStringLiteral("K1.Klein")), QStringLiteral("20"));
    EXPECT_EQ(ini.Lees(QStringLiteral("Grid.lijst"), QStringLiteral("K3.Code")), QStringLiteral("70"));
    EXPECT_FALSE(ini.HeeftWaarde(QStringLiteral("Grid.lijst"), QStringLiteral("K2.Notitie")));

    // standard widths: file gone, declared widths back
    KvlGridsStandaard();
    EXPECT_FALSE(QFile::exists(KvlGridsBestand()));
    EXPECT_EQ(g->Grid()->columnWidth(0), 100);
}

TEST_F(GridTest, WidthsSavedOnHeaderRelease)
{
    auto* g = Maak(QStringLiteral("kop"));
    g->Kolom(QStringLiteral("Naam"), 100);
    g->Kolom(QStringLiteral("Rest"), 100);
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    g->Grid()->setColumnWidth(0, 160);
    QTest::mousePress(g->Kop()->viewport(), Qt::LeftButton, {}, QPoint(150, 5));
    QTest::mouseRelease(g->Kop()->viewport(), Qt::LeftButton, {}, QPoint(150, 5));
    TIniBestand ini(KvlGridsBestand());
    EXPECT_EQ(ini.LeesGetal(QStringLiteral("Grid.kop"), QStringLiteral("K0.Naam"), 0), 160);
}

TEST(GridCsv, GoldenBytes)
{
    const QStringList koppen{QStringLiteral("Naam"), QStringLiteral("Bedrag"), QStringLiteral("Aantal")};
    const std::vector<QStringList> rijen{
        {QStringLiteral("a;b"), U("€ 1.234,56"), QStringLiteral("-3")},
        {QStringLiteral("zeg \"hoi\""), U("€ -12,50"), QStringLiteral("1")},
        {QStringLiteral("twee\nregels"), U("-€ 12,50"), QStringLiteral("")},
        {QStringLiteral("cr\ralleen"), QStringLiteral("0"), QStringLiteral("2")},
        {QStringLiteral("=SOM(A1)"), QStringLiteral("x"), QStringLiteral("y")},
        {QStringLiteral("-1+1"), QStringLiteral("@"), QStringLiteral("\t")},
    };
    const QByteArray b = KvlCsv(koppen, rijen, {QStringLiteral("Totaal"), U("€ 1.222,06"), QStringLiteral("3")},
                                {TKvlKolSoort::ksTekst, TKvlKolSoort::ksBedrag, TKvlKolSoort::ksGetal});
    const QByteArray verwacht = "\xEF\xBB\xBF"
                                "Naam;Bedrag;Aantal\r\n"
                                "\"a;b\";1.234,56;-3\r\n"
                                "\"zeg \"\"hoi\"\"\";-12,50;1\r\n"
                                "\"twee\nregels\";-12,50;\r\n"
                                "\"cr\ralleen\";0;2\r\n"
                                "'=SOM(A1);x;y\r\n"
                                "'-1+1;@;\t\r\n"
                                "Totaal;1.222,06;3\r\n";
    EXPECT_EQ(b, verwacht);
}

TEST_F(GridTest, ExportWritesChosenFileAndOpensIt)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    g->Rij(1, {QStringLiteral("x")});
    g->Klaar();
    const QString pad = KvlNieuweTempMap() + QStringLiteral("/uit");
    KvlBestandVraag gevraagd;
    auto vorigB = KvlZetBestandHaak([&](const KvlBestandVraag& v) {
        gevraagd = v;
        return pad;
    });
    QStringList geopend;
    auto vorigO = KvlZetOpenHaak([&](const QString& u) {
        geopend << u;
        return true;
    });
    EXPECT_EQ(g->NaarExcel(QStringLiteral("Klanten")), pad + QStringLiteral(".csv"));
    EXPECT_EQ(gevraagd.titel, QStringLiteral("Exporteren naar Excel"));
    EXPECT_EQ(gevraagd.voorstel, QStringLiteral("Klanten.csv"));
    QFile f(pad + QStringLiteral(".csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBFNaam\r\nx\r\n"));
    EXPECT_EQ(geopend.size(), 1);
    // cancelled: nothing
    KvlZetBestandHaak([](const KvlBestandVraag&) { return QString(); });
    EXPECT_EQ(g->NaarExcel(QStringLiteral("Klanten")), QString());
    EXPECT_EQ(geopend.size(), 1);
    KvlZetBestandHaak(vorigB);
    KvlZetOpenHaak(vorigO);
}

TEST_F(GridTest, PrintBuildsReportWithTotalsRow)
{
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 100);
    g->Kolom(QStringLiteral("Bedrag"), 100, TKvlKolSoort::ksBedrag);
    g->Rij(1, {QStringLiteral("a<b"), U("€ 1,00")});
    g->Totaal({QStringLiteral("Totaal"), U("€ 1,00")});
    g->Klaar();
    auto vorigO = KvlZetOpenHaak([](const QString&) { return true; });
    const QString pad = g->DrukAf(vorm.get(), QStringLiteral("Lijst"), QStringLiteral("Sub"));
    KvlZetOpenHaak(vorigO);
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString h = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(h.contains(QStringLiteral("<h1>Lijst</h1><p class=\"klein\">Sub</p><table><thead><tr><th>Naam</th>"
                                          "<th class=\"r\">Bedrag</th></tr></thead><tbody><tr><td>a&lt;b</td>")));
    EXPECT_TRUE(h.contains(QStringLiteral("<tr><td>Totaal</td><td class=\"r\">")));
    EXPECT_TRUE(h.contains(QStringLiteral("<p class=\"voet\">Afgedrukt op ")));
}

TEST(GridMenu, ItemsSeparatorsAndDeferredChoice)
{
    QWidget w;
    int gekozen = -1;
    QMenu* m = KvlMenu(&w, QPoint(10, 10), {QStringLiteral("Openen"), QStringLiteral("-"), QStringLiteral("!Verwijderen")},
                       [&](int i) { gekozen = i; });
    const auto acties = m->actions();
    ASSERT_EQ(acties.size(), 3);
    EXPECT_EQ(acties[0]->text(), QStringLiteral("Openen"));
    EXPECT_TRUE(acties[0]->isEnabled());
    EXPECT_TRUE(acties[1]->isSeparator());
    EXPECT_EQ(acties[1]->data().toInt(), 1);
    EXPECT_EQ(acties[2]->text(), QStringLiteral("Verwijderen"));
    EXPECT_FALSE(acties[2]->isEnabled());
    EXPECT_EQ(acties[2]->data().toInt(), 2);
    acties[0]->trigger();
    EXPECT_EQ(gekozen, -1);
    KvlWachtTot([&] { return gekozen != -1; });
    EXPECT_EQ(gekozen, 0);
    QMenu* tweede = KvlMenuBij(&w, {QStringLiteral("Een")}, {});
    EXPECT_EQ(KvlHuidigMenu(), tweede);
    delete tweede;
}

// A menu's choice runs after the menu has closed; when the control it was
// opened on (and so its screen) went meanwhile, it does not run.
TEST(GridMenu, ChoiceDroppedWhenTheControlWent)
{
    QWidget venster;
    auto* knop = new QPushButton(QStringLiteral("Lijst"), &venster);
    int gekozen = -1;
    QMenu* m = KvlMenuBij(knop, {QStringLiteral("Afdrukken"), QStringLiteral("Naar Excel...")},
                          [&](int i) { gekozen = i; });
    m->actions().at(1)->trigger();
    delete knop;
    QApplication::processEvents(); // where the choice would run
    EXPECT_EQ(gekozen, -1);
    // triggered after the control went
    auto* tweede = new QPushButton(QStringLiteral("Status"), &venster);
    m = KvlMenuBij(tweede, {QStringLiteral("Verwerkt")}, [&](int i) { gekozen = i; });
    QAction* actie = m->actions().at(0);
    delete tweede;
    actie->trigger();
    QApplication::processEvents();
    EXPECT_EQ(gekozen, -1);
    delete m;
}

TEST(GridFilterBalk, ControlsInOrder)
{
    QWidget vorm;
    vorm.resize(900, 300);
    TKvlDock::Van(&vorm);
    auto* b = new TKvlFilterBalk(&vorm);
    int wissels = 0;
    auto* c = b->Keuze(QStringLiteral("Status"), {QStringLiteral("Alle"), QStringLiteral("Open")}, 120,
                       [&] { ++wissels; }, 1);
    auto* z = b->Zoek(QString(), QStringLiteral("Zoeken..."), 150);
    auto* d = b->Datum(QString(), QDate(2026, 3, 4), 110, {});
    auto* k = b->Knop(QStringLiteral("Nieuw"), 80, {}, true);
    vorm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    EXPECT_EQ(b->height(), 42);
    EXPECT_EQ(c->currentIndex(), 1);
    EXPECT_EQ(z->placeholderText(), QStringLiteral("Zoeken..."));
    EXPECT_EQ(d->text(), QStringLiteral("04-03-2026"));
    EXPECT_LT(c->x(), z->x());
    EXPECT_LT(z->x(), d->x());
    EXPECT_GT(k->x(), d->x());
    c->setCurrentIndex(0);
    EXPECT_EQ(wissels, 1);
}

// A caption is as wide as its text: "Zoeken" and "Betaalwijze" are neither
// cut off nor pressed against their field.
TEST(GridFilterBalk, CaptionHoldsItsWholeText)
{
    for (const QString& kop : {QStringLiteral("Zoeken"), QStringLiteral("Betaalwijze"), QStringLiteral("Wm")}) {
        QWidget vorm;
        vorm.resize(900, 300);
        TKvlDock::Van(&vorm);
        auto* b = new TKvlFilterBalk(&vorm);
        auto* z = b->Zoek(kop, QString(), 150);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        QLabel* label = nullptr;
        for (QLabel* l : b->findChildren<QLabel*>())
            if (l->text() == kop)
                label = l;
        ASSERT_NE(label, nullptr) << kop.toStdString();
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(kop)) << kop.toStdString();
        EXPECT_GE(z->x() - (label->x() + label->width()), 4) << kop.toStdString();
    }
}

// A bar wider than its window goes onto a second line and grows, and comes
// back to one line when there is room; every button keeps its whole caption.
TEST(GridFilterBalk, WrapsOntoASecondLineWhenNarrow)
{
    QWidget vorm;
    vorm.resize(1200, 300);
    TKvlDock::Van(&vorm);
    auto* b = new TKvlFilterBalk(&vorm);
    auto* onder = new QWidget(&vorm);
    KvlDock(onder, KvlUitlijn::Vullen);
    QList<QPushButton*> knoppen;
    for (int i = 0; i < 6; ++i)
        knoppen << b->Knop(QStringLiteral("Knop %1").arg(i), 120, {});
    auto* keuze = b->Keuze(QStringLiteral("Betaalwijze"), {QStringLiteral("Op rekening (factuur)")}, 170, {});
    auto* rechts = b->Knop(QStringLiteral("Afrekenen"), 120, {}, true);
    vorm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    EXPECT_EQ(b->height(), 42);
    EXPECT_EQ(keuze->y(), 8);

    // 6 x 126 + caption + 184 + 126 no longer fit in 700: two lines of 26 px, 8 apart.
    vorm.resize(700, 300);
    vorm.layout()->activate();
    EXPECT_EQ(b->height(), 76);
    EXPECT_EQ(onder->y(), 76);
    EXPECT_EQ(rechts->geometry(), QRect(700 - 8 - 120, 8, 120, 26));
    int tweede = 0;
    for (QPushButton* k : knoppen) {
        EXPECT_EQ(k->width(), 120);
        EXPECT_TRUE(k->y() == 8 || k->y() == 42) << k->y();
        tweede += k->y() == 42;
        if (k->y() == 8) {
            EXPECT_LE(k->x() + k->width(), rechts->x());
        }
    }
    EXPECT_GE(tweede, 1);
    EXPECT_EQ(keuze->y(), 42);
    for (QLabel* l : b->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Betaalwijze")) {
            EXPECT_EQ(l->y(), 42);
        }

    vorm.resize(1200, 300);
    vorm.layout()->activate();
    EXPECT_EQ(b->height(), 42);
    EXPECT_EQ(keuze->y(), 8);
}

// A grid shown as a window of its own (as a pop-up list is) can be closed
// and destroyed: the views must not ask the gone columns for their headers.
TEST(GridLevensduur, ShownAsOwnWindowDestroysCleanly)
{
    QFile::remove(KvlGridsBestand());
    for (bool metFilter : {false, true}) {
        auto* g = new TKvlGrid(nullptr, QStringLiteral("Los"));
        g->Kolom(QStringLiteral("Naam"), 120);
        g->Kolom(QStringLiteral("Bedrag"), 80, TKvlKolSoort::ksBedrag);
        g->resize(400, 300);
        g->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
        for (int i = 1; i <= 200; ++i)
            g->Rij(i, {QStringLiteral("Klant %1").arg(i), QStringLiteral("€ %1,00").arg(i)});
        g->Klaar();
        g->Kop()->ZetFilterAan(metFilter);
        QApplication::processEvents();
        g->Klaar(); // a refill leaves the header's geometry to be redone
        delete g;
    }
}

} // namespace

// The screen's search over the rows kept: a row it hides or keeps is never
// told as chosen, the arrows go on from the rows shown, Leeg forgets it and
// one given before Klaar goes with that fill.
TEST_F(GridTest, SearchOverKeptRowsTellsNoChoiceAndGoesWithTheFill)
{
    using namespace Qt::StringLiterals;
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 150);
    const char* namen[] = {"Aalders", "Bakker", "Cornelis", "Dekker", "Evers"};
    for (int i = 0; i < 5; ++i)
        g->Rij((i + 1) * 10, {QString::fromLatin1(namen[i])});
    g->Totaal({u"5"_s});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    std::vector<int> gekozen;
    g->OnKies = [&](int id) { gekozen.push_back(id); };
    g->Kies(30);
    g->ZetZichtbaar({true, false, true, false, true});
    EXPECT_EQ(g->GekozenId(), 30);
    g->ZetZichtbaar({true, false, false, false, true});
    EXPECT_EQ(g->GekozenId(), 0);
    EXPECT_FALSE(g->Grid()->currentIndex().isValid());
    g->ZetZichtbaar({});
    EXPECT_EQ(g->GekozenId(), 0);
    EXPECT_TRUE(gekozen.empty()) << gekozen.front();
    // with none chosen the down arrow takes the first row shown
    g->ZetZichtbaar({false, false, false, true, true});
    g->Grid()->setFocus();
    QTest::keyClick(g->Grid(), Qt::Key_Down);
    EXPECT_EQ(g->GekozenId(), 40);
    // Leeg forgets; a fill without search shows all
    g->Leeg();
    for (int i = 0; i < 5; ++i)
        g->Rij((i + 1) * 10, {QString::fromLatin1(namen[i])});
    g->Klaar();
    EXPECT_EQ(Kolom(g, 0).size(), 5);
    EXPECT_EQ(g->Aantal(), 5);
    // ZetZichtbaar before Klaar goes with the fill
    g->Leeg();
    for (int i = 0; i < 5; ++i)
        g->Rij((i + 1) * 10, {QString::fromLatin1(namen[i])});
    g->ZetZichtbaar({false, true});
    EXPECT_EQ(Kolom(g, 0).size(), 5) << "before Klaar the old rows show";
    g->Klaar();
    EXPECT_EQ(Kolom(g, 0), (QStringList{u"Bakker"_s, u"Cornelis"_s, u"Dekker"_s, u"Evers"_s}));
    g->OnKies = nullptr;
}

// A search that hides or brings back a few runs of rows and one that does
// so all over a sorted list show the same: the rows shown in the place a
// sort of all rows gives them, the chosen row kept while it shows, and no
// choice told.
TEST_F(GridTest, FewAndManyRunsOfASearchShowTheSortedRows)
{
    using namespace Qt::StringLiterals;
    auto* g = Maak();
    g->Kolom(QStringLiteral("Naam"), 150);
    g->Kolom(QStringLiteral("Groep"), 150);
    const QString groepen[] = {u"C"_s, u"A"_s, u"B"_s};
    for (int i = 0; i < 60; ++i)
        g->Rij(i + 1, {u"R%1"_s.arg(i, 2, 10, QLatin1Char('0')), groepen[i % 3]});
    g->Klaar();
    vorm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    std::vector<int> gekozen;
    g->OnKies = [&](int id) { gekozen.push_back(id); };
    // Sorted on "Groep" descending: C, B, A, each in the rows' own order.
    g->Grid()->sortByColumn(1, Qt::DescendingOrder);
    const auto verwacht = [](const std::function<bool(int)>& toon) {
        QStringList r;
        for (const int rest : {0, 2, 1})
            for (int i = 0; i < 60; ++i)
                if (i % 3 == rest && toon(i))
                    r << u"R%1"_s.arg(i, 2, 10, QLatin1Char('0'));
        return r;
    };
    g->Kies(31); // R30, group C
    struct Geval {
        const char* naam;
        std::function<bool(int)> toon;
    };
    const Geval gevallen[] = {
        {"few runs", [](int i) { return i < 10 || i >= 40; }},
        {"many runs", [](int i) { return i % 2 == 0; }},
        {"all back", [](int) { return true; }},
        {"many runs again", [](int i) { return i % 2 == 0; }},
        {"all back again", [](int) { return true; }},
    };
    for (const Geval& c : gevallen) {
        std::vector<bool> zicht(60);
        for (int i = 0; i < 60; ++i)
            zicht[size_t(i)] = c.toon(i);
        g->ZetZichtbaar(zicht);
        EXPECT_EQ(Kolom(g, 0), verwacht(c.toon)) << c.naam;
    }
    // the chosen row stays while it shows, both ways
    for (const Geval& c : gevallen) {
        g->Kies(31);
        ASSERT_EQ(g->GekozenId(), 31);
        std::vector<bool> zicht(60);
        for (int i = 0; i < 60; ++i)
            zicht[size_t(i)] = c.toon(i) || i == 30;
        g->ZetZichtbaar(zicht);
        EXPECT_EQ(g->GekozenId(), 31) << c.naam;
    }
    g->Kies(2); // R01
    std::vector<bool> zicht(60);
    for (int i = 0; i < 60; ++i)
        zicht[size_t(i)] = i % 2 == 0;
    g->ZetZichtbaar(zicht);
    EXPECT_EQ(g->GekozenId(), 0) << "a chosen row hidden among many runs";
    EXPECT_FALSE(g->Grid()->currentIndex().isValid());
    EXPECT_TRUE(gekozen.empty()) << gekozen.front();
    g->OnKies = nullptr;
}
