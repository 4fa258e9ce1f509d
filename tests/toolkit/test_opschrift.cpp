// Captions where Qt reads "&" as a shortcut mark: every builder shows a
// name from the practice's data as it is stored, and the program's own
// caption that marks a shortcut letter keeps it.

#include "../support/VreemdeTekst.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"
#include "uKvlOpschrift.h"
#include "uKvlVenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Names as the practice stores them; each would lose a character, or gain
// an Alt shortcut, if "&" were read as a mark.
const char16_t* const kNamen[] = {u"Bakker & Zn", u"Bakker &amp; Zn", u"Smit && Co", u"R&D Voetzorg", u"Jansen &"};

struct TPlek {
    QString Wat;
    QString VoorQt; // the text Qt was given for the place
};

// The tied label of a field.
QString KopVan(QWidget* veld)
{
    for (QLabel* l : veld->window()->findChildren<QLabel*>())
        if (l->buddy() == veld)
            return l->text();
    return QStringLiteral("(geen kop)");
}

} // namespace

// Every builder of a place where "&" would be a mark, given a name: the
// user reads the name, and no letter of it is an Alt shortcut.
TEST(Opschrift, EveryBuilderShowsANameAsStored)
{
    for (const char16_t* n : kNamen) {
        const QString naam = QString::fromUtf16(n);
        SCOPED_TRACE(naam.toStdString());
        QWidget vorm;
        vorm.resize(900, 700);
        TKvlDock::Van(&vorm);
        auto* balk = new TKvlFilterBalk(&vorm);
        auto* v = new TKvlVenster(&vorm, QStringLiteral("Kaart"), 600, 500);
        std::vector<TPlek> plekken;
        plekken.push_back({u"venster-knop"_s, v->Knop(naam, {}, false, false, 120)->text()});
        plekken.push_back({u"venster-vink"_s, v->Vink(naam, false)->text()});
        plekken.push_back({u"venster-veldkop"_s, KopVan(v->Invoer(naam, QString()))});
        plekken.push_back({u"venster-kolomkop"_s, KopVan(v->Keuze(naam, {}, -1, v->Rij(50), 200))});
        plekken.push_back({u"balk-knop"_s, balk->Knop(naam, 120, {})->text()});
        plekken.push_back({u"balk-vink"_s, balk->Vink(naam, false, 120)->text()});
        plekken.push_back({u"balk-zoekkop"_s, KopVan(balk->Zoek(naam, QString(), 120))});
        plekken.push_back({u"veldkop"_s, KopVan(KvlVeld(KvlDoel(v->Inhoud()), naam, QString()))});
        auto* knop = new QPushButton(&vorm);
        KvlZetOpschrift(knop, naam);
        plekken.push_back({u"knop"_s, knop->text()});
        plekken.push_back({u"vinkvak"_s, KvlMetOpschrift<QCheckBox>(naam, &vorm)->text()});
        QMenu menu;
        plekken.push_back({u"menu-item"_s, KvlMenuItem(&menu, naam)->text()});
        QMenu* kvl = KvlMenu(&vorm, QPoint(0, 0), {u"!Factuur "_s + naam, naam, u"-"_s}, {});
        ASSERT_EQ(kvl->actions().size(), 3);
        EXPECT_TRUE(kvl->actions()[2]->isSeparator());
        plekken.push_back({u"menu-kop"_s, kvl->actions()[0]->text().mid(8)});
        plekken.push_back({u"menu-regel"_s, kvl->actions()[1]->text()});
        kvl->close();
        for (const TPlek& p : plekken) {
            EXPECT_EQ(AlsOpschrift(p.VoorQt), naam) << p.Wat.toStdString();
            EXPECT_TRUE(SneltoetsVan(p.VoorQt).isEmpty()) << p.Wat.toStdString();
        }
        delete kvl;
        delete v;
    }
}

// The input's prompt is tied to its field: a name in it reads as stored
// and gives no Alt shortcut; the field is named after it as it reads.
TEST(Opschrift, AnInputsPromptShowsANameAsStored)
{
    for (const char16_t* n : kNamen) {
        const QString prompt = QStringLiteral("Toewijzen aan F2026-0042 ") + QString::fromUtf16(n) + u':';
        SCOPED_TRACE(prompt.toStdString());
        QString getoond, naamVeld;
        QKeySequence toets(Qt::Key_F35);
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            for (QLabel* l : dlg->findChildren<QLabel*>())
                if (l->buddy()) {
                    getoond = AlsGetoond(l);
                    toets = SneltoetsVan(l->text());
                }
            dlg->reject();
        });
        KvlInvoer(QStringLiteral("Bedrag"), prompt, QString(), [](const QString&) {});
        EXPECT_EQ(getoond, prompt);
        EXPECT_TRUE(toets.isEmpty()) << toets.toString().toStdString();
    }
}

// A field named after its tied caption carries the name the user reads.
TEST(Opschrift, AFieldIsNamedAfterItsCaptionAsItReads)
{
    QWidget vorm;
    TKvlDock::Van(&vorm);
    QLineEdit* e = KvlVeld(&vorm, QStringLiteral("Naam & adres"), QString());
    EXPECT_EQ(e->accessibleName(), QStringLiteral("Naam & adres"));
}

// A caption cut off with an ellipsis and tied to a field draws its "&"
// once, as the same caption untied does.
TEST(Opschrift, ACutOffTiedCaptionDrawsItsNameOnce)
{
    QWidget vorm;
    auto* los = new TKvlLabel(&vorm, QStringLiteral("Smit & Zn"));
    auto* vast = new TKvlLabel(&vorm, QStringLiteral("Smit & Zn"));
    for (TKvlLabel* l : {los, vast}) {
        l->ZetAfkappen(true);
        l->resize(160, 20);
    }
    KvlLabelVoor(vast, new QLineEdit(&vorm));
    ASSERT_NE(vast->buddy(), nullptr);
    EXPECT_EQ(vast->grab().toImage(), los->grab().toImage());
}

// The program's own caption with a marked letter keeps its shortcut: the
// letter reads without its mark and Alt with it presses the button.
TEST(Opschrift, AnOwnCaptionKeepsItsShortcut)
{
    QWidget vorm;
    vorm.resize(600, 400);
    TKvlDock::Van(&vorm);
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Kaart"), 400, 300);
    int geklikt = 0;
    QPushButton* k = v->Knop(KvlSneltoets(QStringLiteral("&Opslaan")), [&] { ++geklikt; }, true, true, 100);
    QPushButton* ander = v->Knop(QStringLiteral("O&K"), [&] { geklikt += 10; }, false, false, 100);
    v->Toon();
    vorm.show();
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    EXPECT_EQ(AlsOpschrift(k->text()), QStringLiteral("Opslaan"));
    EXPECT_EQ(SneltoetsVan(k->text()), QKeySequence(Qt::ALT | Qt::Key_O));
    EXPECT_EQ(AlsOpschrift(ander->text()), QStringLiteral("O&K"));
    EXPECT_TRUE(SneltoetsVan(ander->text()).isEmpty());
    // A shortcut presses its button and lets go a moment later.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &vorm, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return geklikt > 0; }, 2000));
    EXPECT_EQ(geklikt, 1);
    v->Sluit();
}
