// The main window as a practice uses it, with every area's screens against
// the sample practice: signing out with work open on the client card, the
// screens reaching down to the status bar, the round help button over no
// screen's content, the purchase invoices' attachment heading, and the
// agenda's top bar on a narrow window.

#include "HeelProgramma.h"
#include "uFmxInkoopGrid.h"
#include "uFmxKlantKaart.h"
#include "uFmxKlanten.h"
#include "uFmxVraag.h"
#include "uFmxZijmenu.h"
#include "uKvlGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <deque>
#include <memory>

namespace {

const QString KaartVraag = QStringLiteral(
    "De wijzigingen op de open patiëntenkaart zijn nog niet opgeslagen. Toch doorgaan (de wijzigingen gaan verloren)?");

class Hoofdscherm : public THeelProgramma<::testing::Test> {
protected:
    void SetUp() override
    {
        Start([this](const KvlDialoog& d) {
            vragen << d.tekst;
            const bool ja = !antwoorden.empty() && antwoorden.front();
            if (!antwoorden.empty())
                antwoorden.pop_front();
            return KvlDialoogAntwoord{ja, {}, {}};
        });
        vragen.clear();
    }
    TFmxKlantKaart* OpenEersteKlant()
    {
        venster->Menu()->Kies(QStringLiteral("klanten"));
        auto* klanten = qobject_cast<TFmxKlanten*>(venster->Object(QStringLiteral("klanten")));
        if (!klanten || !KvlWachtTot([klanten] { return klanten->Grid()->Aantal() > 0; }))
            return nullptr;
        klanten->OpenKlant(klanten->Grid()->Model()->Id(0));
        QApplication::processEvents();
        return klanten->Kaart();
    }
    void KlikUitloggen()
    {
        TKvlKnopVlak* k = venster->UitlogKnop();
        QTest::mouseClick(k, Qt::LeftButton, {}, k->rect().center());
        QApplication::processEvents();
    }
    // A drawn button of the shown screen by its caption.
    TKvlKnopVlak* Knop(const QString& tekst) const
    {
        for (TKvlKnopVlak* k : venster->Huidig()->Vlak->findChildren<TKvlKnopVlak*>())
            if (k->Tekst() == tekst && k->isVisible())
                return k;
        return nullptr;
    }
    QRect InVenster(const QWidget* w) const { return QRect(w->mapTo(venster.get(), QPoint(0, 0)), w->size()); }
    // What of the shown screen lies under the round help button, one item a line.
    std::string Onder(QWidget* knop) const;
    // A click on a grid's row as the grid shows it.
    static void KlikRij(TKvlGrid* g, int proxyRij)
    {
        QTableView* v = g->Grid();
        v->scrollTo(v->model()->index(proxyRij, 0));
        const QRect r = v->visualRect(v->model()->index(proxyRij, g->Off()));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        KvlKlikreeksVoorbij(g);
        KvlWachtTotStil();
    }

    QStringList vragen;
    std::deque<bool> antwoorden;
};

// Typed client data, or a typed report, go only after the client register's
// own question; "Nee" there keeps the card as it was.
TEST_F(Hoofdscherm, UitloggenMetOnopgeslagenWerkOpDeKaartVraagtHetEerst)
{
    TFmxKlantKaart* kaart = OpenEersteKlant();
    ASSERT_TRUE(kaart);
    ASSERT_TRUE(kaart->HeeftKlant());
    const QString telefoon = kaart->edTelefoon->text();
    QTest::keyClicks(kaart->edTelefoon, QStringLiteral("9"));
    ASSERT_TRUE(kaart->Gewijzigd());

    antwoorden = {true, false};
    KlikUitloggen();
    EXPECT_EQ(vragen, (QStringList{QStringLiteral("Uitloggen?"), KaartVraag}));
    EXPECT_TRUE(venster->App()->isVisible());
    EXPECT_EQ(kaart->edTelefoon->text(), telefoon + u'9');

    vragen.clear();
    antwoorden = {true, true};
    KlikUitloggen();
    EXPECT_EQ(vragen, (QStringList{QStringLiteral("Uitloggen?"), KaartVraag}));
    EXPECT_FALSE(venster->App()->isVisible());
}

TEST_F(Hoofdscherm, UitloggenMetEenGetyptVerslagVraagtHetEerst)
{
    TFmxKlantKaart* kaart = OpenEersteKlant();
    ASSERT_TRUE(kaart && kaart->memVerslag);
    kaart->memVerslag->setPlainText(QStringLiteral("Nagels geknipt, likdoorn rechts."));
    antwoorden = {true, false};
    KlikUitloggen();
    EXPECT_EQ(vragen, (QStringList{QStringLiteral("Uitloggen?"), KaartVraag}));
    EXPECT_TRUE(venster->App()->isVisible());
    EXPECT_EQ(kaart->memVerslag->toPlainText(), QStringLiteral("Nagels geknipt, likdoorn rechts."));
}

// A card without changes: only the window's own question.
TEST_F(Hoofdscherm, UitloggenZonderWerkVraagtAlleenUitloggen)
{
    ASSERT_TRUE(OpenEersteKlant());
    antwoorden = {true};
    KlikUitloggen();
    EXPECT_EQ(vragen, QStringList{QStringLiteral("Uitloggen?")});
    EXPECT_FALSE(venster->App()->isVisible());
}

// The till's receipt is not stored until it is checked out or parked:
// signing out asks the till's own question for it, and "Nee" keeps it.
TEST_F(Hoofdscherm, UitloggenMetEenOpenBonVraagtHetEerst)
{
    venster->Menu()->Kies(QStringLiteral("kassa"));
    QApplication::processEvents();
    QLineEdit* scan = nullptr;
    for (QLineEdit* e : venster->Huidig()->Vlak->findChildren<QLineEdit*>())
        if (e->placeholderText().startsWith(QStringLiteral("barcode")))
            scan = e;
    ASSERT_TRUE(scan);
    QTest::keyClicks(scan, QStringLiteral("Anti-schimmel"));
    QTest::keyClick(scan, Qt::Key_Return);
    auto* grid = venster->Huidig()->Vlak->findChild<TKvlGrid*>();
    ASSERT_TRUE(grid);
    ASSERT_TRUE(KvlWachtTot([grid] { return grid->Aantal() == 1; }));

    const QString bonVraag = QStringLiteral("De huidige bon wissen (niet afgerekend en niet geparkeerd)?");
    antwoorden = {true, false};
    KlikUitloggen();
    EXPECT_EQ(vragen, (QStringList{QStringLiteral("Uitloggen?"), bonVraag}));
    EXPECT_TRUE(venster->App()->isVisible());
    EXPECT_EQ(grid->Aantal(), 1);

    vragen.clear();
    antwoorden = {true, true};
    KlikUitloggen();
    EXPECT_EQ(vragen, (QStringList{QStringLiteral("Uitloggen?"), bonVraag}));
    EXPECT_FALSE(venster->App()->isVisible());
}

// Every screen reaches down to the status bar (24 high along the bottom),
// at the designed size and on a full-HD screen; the checkout's bottom bar
// lies on it.
TEST_F(Hoofdscherm, ElkSchermReiktTotDeStatusbalk)
{
    for (const QSize maat : {QSize(1400, 860), QSize(1920, 1080)}) {
        venster->resize(maat);
        for (const char* sleutel : {"agenda", "klanten", "kassa", "facturen", "voorraad", "kasboek", "instellingen"}) {
            SCOPED_TRACE(std::string(sleutel) + " at " + std::to_string(maat.width()));
            venster->Menu()->Kies(QString::fromUtf8(sleutel));
            QApplication::processEvents();
            ASSERT_TRUE(venster->Huidig() && venster->Huidig()->Vlak);
            EXPECT_EQ(InVenster(venster->Huidig()->Vlak).bottom() + 1, maat.height() - 24);
        }
        venster->Menu()->Kies(QStringLiteral("kassa"));
        QApplication::processEvents();
        QPushButton* afrekenen = nullptr;
        for (QPushButton* k : venster->Huidig()->Vlak->findChildren<QPushButton*>())
            if (k->text() == QStringLiteral("Afrekenen"))
                afrekenen = k;
        ASSERT_TRUE(afrekenen);
        const QRect balk = InVenster(afrekenen->parentWidget());
        EXPECT_EQ(balk.bottom() + 1, maat.height() - 24) << "the bottom bar";
        // The round help button floats 18 px above that bar, not over its total.
        QWidget* knop = venster->Vraag()->FKnop;
        QTRY_COMPARE_WITH_TIMEOUT(InVenster(knop).bottom() + 1 + 18, balk.top(), 5000);
        EXPECT_EQ(InVenster(knop).right() + 1, maat.width() - 22);
    }
}

// The controls, texts and lists of the shown screen that lie under the round
// help button (or its shadow), as "Class 'text' x,y wxh".
QStringList OnderDeVraagknop(QWidget* venster, QWidget* scherm, QWidget* knop)
{
    const QRect vak = QRect(knop->mapTo(venster, QPoint(0, 0)), knop->size()).adjusted(-3, -3, 3, 3);
    QStringList uit;
    for (QWidget* w : scherm->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(venster) || w->visibleRegion().isEmpty())
            continue;
        QString tekst;
        if (auto* l = qobject_cast<QLabel*>(w))
            tekst = l->text();
        else if (auto* k = qobject_cast<TKvlKnopVlak*>(w))
            tekst = k->Tekst();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            tekst = b->text();
        const bool inhoud = !tekst.isEmpty() || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QLineEdit*>(w) ||
                            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                            qobject_cast<QScrollBar*>(w) || qobject_cast<QAbstractButton*>(w) ||
                            (qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QScrollArea*>(w));
        // A label's text as it is drawn, not the empty rest of its lines.
        QRect r(w->mapTo(venster, QPoint(0, 0)), w->size());
        if (auto* l = qobject_cast<QLabel*>(w); l && !tekst.isEmpty())
            r = l->fontMetrics()
                    .boundingRect(l->contentsRect(), int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), tekst)
                    .translated(w->mapTo(venster, QPoint(0, 0)));
        if (inhoud && r.intersects(vak))
            uit << QStringLiteral("%1 '%2' %3,%4 %5x%6")
                       .arg(QString::fromLatin1(w->metaObject()->className()), tekst.left(40))
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
    }
    return uit;
}

std::string Hoofdscherm::Onder(QWidget* knop) const
{
    return OnderDeVraagknop(venster.get(), venster->Huidig()->Vlak, knop).join(u'\n').toStdString();
}

// Every screen of the menu, at the designed size and on a full-HD screen,
// keeps its rows, totals, scroll bars, buttons and texts out from under the
// round help button; so do the checkout with a line on its receipt and the
// stock screen with an article's movements.
TEST_F(Hoofdscherm, DeVraagknopBedektGeenInhoud)
{
    QWidget* knop = venster->Vraag()->FKnop;
    for (const QSize maat : {QSize(1400, 860), QSize(1920, 1080)}) {
        venster->resize(maat);
        const QStringList paden = venster->Menu()->Paden();
        ASSERT_GE(paden.size(), 40);
        for (const QString& pad : paden) {
            TZijmenuItem* item = venster->Menu()->ItemVoorPad(pad);
            ASSERT_TRUE(item) << pad.toStdString();
            SCOPED_TRACE(item->Sleutel().toStdString() + " at " + std::to_string(maat.width()));
            venster->Menu()->Kies(item->Sleutel());
            KvlWachtTotStil();
            ASSERT_TRUE(venster->Huidig() && venster->Huidig()->Vlak);
            ASSERT_TRUE(knop->isVisible());
            EXPECT_EQ(Onder(knop), std::string());
        }
        venster->Menu()->Kies(QStringLiteral("kassa"));
        KvlWachtTotStil();
        QPushButton* toevoegen = nullptr;
        for (QPushButton* k : venster->Huidig()->Vlak->findChildren<QPushButton*>())
            if (k->text() == QStringLiteral("Toevoegen") && !toevoegen)
                toevoegen = k;
        ASSERT_TRUE(toevoegen);
        QTest::mouseClick(toevoegen, Qt::LeftButton);
        KvlWachtTotStil();
        TKvlGrid* bon = nullptr;
        for (TKvlGrid* g : venster->Huidig()->Vlak->findChildren<TKvlGrid*>())
            if (g->Naam() == QStringLiteral("kassabon"))
                bon = g;
        ASSERT_TRUE(bon && bon->Aantal() >= 1 && bon->TotaalRij()->isVisible());
        EXPECT_EQ(Onder(knop), std::string()) << "the receipt";

        venster->Menu()->Kies(QStringLiteral("voorraad"));
        TKvlGrid* artikelen = nullptr;
        ASSERT_TRUE(KvlWachtTot([&] {
            for (TKvlGrid* g : venster->Huidig()->Vlak->findChildren<TKvlGrid*>())
                if (g->isVisible() && g->Aantal() > 10)
                    artikelen = g;
            return artikelen != nullptr;
        }));
        KlikRij(artikelen, 0);
        bool mutaties = false;
        for (TKvlGrid* g : venster->Huidig()->Vlak->findChildren<TKvlGrid*>())
            mutaties = mutaties || (g != artikelen && g->isVisible() && g->Aantal() > 0);
        EXPECT_TRUE(mutaties);
        EXPECT_EQ(Onder(knop), std::string()) << "the movements";
    }
}

// The heading of the purchase invoices' attachments names the supplier
// whole beside its five buttons.
TEST_F(Hoofdscherm, DeBijlagenkopToontDeLeverancierHeel)
{
    venster->Menu()->Kies(QStringLiteral("inkoop"));
    auto* inkoop = qobject_cast<TFmxInkoopGrid*>(venster->Huidig()->Obj);
    ASSERT_TRUE(inkoop);
    ASSERT_TRUE(KvlWachtTot([inkoop] { return inkoop->Grid()->Aantal() > 10; }));
    int rij = -1;
    for (int r = 0; r < inkoop->Grid()->Proxy()->rowCount() && rij < 0; ++r)
        for (int k = 0; k < inkoop->Grid()->Proxy()->columnCount(); ++k)
            if (inkoop->Grid()->Proxy()->index(r, k).data().toString() == QStringLiteral("Pedi-Groothandel Nederland"))
                rij = r;
    ASSERT_GE(rij, 0);
    KlikRij(inkoop->Grid(), rij);
    TKvlLabel* kop = inkoop->DocsKop();
    ASSERT_EQ(kop->text().toStdString(), "Bijlagen – Pedi-Groothandel Nederland");
    const QRect vak = InVenster(kop);
    EXPECT_GE(kop->contentsRect().width(), kop->fontMetrics().horizontalAdvance(kop->text())) << "the heading is cut";
    for (QPushButton* k : kop->parentWidget()->findChildren<QPushButton*>())
        EXPECT_FALSE(InVenster(k).intersects(vak)) << k->text().toStdString();
}

// On a narrow window (a 1400 x 860 screen at 125 %) the agenda's bar takes a
// second line: every button stays whole, inside the window and free of the
// others, and answers a click.
TEST_F(Hoofdscherm, DeAgendabalkHoudtZijnKnoppenOpEenSmalVenster)
{
    for (const QSize maat : {QSize(1104, 648), QSize(1400, 860), QSize(1920, 1080)}) {
        SCOPED_TRACE(maat.width());
        venster->resize(maat);
        venster->Menu()->Kies(QStringLiteral("agenda"));
        QApplication::processEvents();
        std::vector<QRect> vakken;
        for (const QString& tekst : {QStringLiteral("‹"), QStringLiteral("Vandaag"), QStringLiteral("›"),
                                     QStringLiteral("Maand"), QStringLiteral("Wachtlijst"), QStringLiteral("Afdrukken"),
                                     QStringLiteral("+  Nieuwe afspraak")}) {
            TKvlKnopVlak* k = Knop(tekst);
            ASSERT_TRUE(k) << tekst.toStdString();
            const QRect vak = InVenster(k);
            const QRect zichtbaar = k->visibleRegion().boundingRect();
            EXPECT_EQ(zichtbaar.size(), k->size()) << tekst.toStdString() << " is cut";
            EXPECT_TRUE(QRect(QPoint(0, 0), maat).contains(vak)) << tekst.toStdString();
            for (const QRect& ander : vakken)
                EXPECT_FALSE(ander.intersects(vak)) << tekst.toStdString();
            vakken.push_back(vak);
        }
        TKvlKnopVlak* wachtlijst = Knop(QStringLiteral("Wachtlijst"));
        QTest::mouseClick(wachtlijst, Qt::LeftButton, {}, wachtlijst->rect().center());
        QApplication::processEvents();
        bool open = false;
        for (TKvlLabel* l : venster->Huidig()->Vlak->findChildren<TKvlLabel*>())
            open = open || (l->text() == QStringLiteral("Wachtlijst") && l->isVisible());
        EXPECT_TRUE(open) << "the waiting-list panel opened";
        QTest::mouseClick(wachtlijst, Qt::LeftButton, {}, wachtlijst->rect().center());
        QApplication::processEvents();
    }
}

} // namespace
