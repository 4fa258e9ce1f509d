// The side menu: groups, choosing, dropping empty groups, paths, and the
// caption key it compares paths with.

#include "uFmxZijmenu.h"
#include "uHelpSleutel.h"
#include "../support/Wachten.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {
// Each test gets its own window and an unfilled menu; a test that needs entries calls Vul itself.
// A failed ASSERT in SetUp keeps the test body from running on a window that is not shown.
class Zijmenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The size is part of the expectations: the bar must be 700 high, and the scroll tests set
        // their group heights against 700 - 78 = 622.
        vorm.resize(1000, 700);
        TKvlDock::Van(&vorm);
        menu = new TFmxZijmenu(&vorm, &vorm);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void Vul()
    {
        // Klaar drops the empty "Leeg", so the tests find Agenda at index 0 and Financieel at
        // index 1. Each callback adds its own key to gekozen, which shows what ran and in which
        // order.
        auto* agenda = menu->Groep(QStringLiteral("Agenda"));
        menu->Item(agenda, QStringLiteral("agenda"), QStringLiteral("Agenda"), [this] { gekozen << QStringLiteral("agenda"); });
        menu->Groep(QStringLiteral("Leeg"));
        auto* fin = menu->Groep(QStringLiteral("Financieel"));
        menu->Item(fin, QStringLiteral("facturen"), QStringLiteral("Facturen"), [this] { gekozen << QStringLiteral("facturen"); });
        menu->Item(fin, QStringLiteral("kasboek"), QStringLiteral("Kasboek"), [this] { gekozen << QStringLiteral("kasboek"); });
        menu->Klaar();
        // Layout and visibility settle through posted events; without this round a test could read
        // the heights from before Klaar.
        QApplication::processEvents();
    }
    QWidget vorm;
    TFmxZijmenu* menu = nullptr;
    // One entry per run of an item's action, so choosing the same item twice shows up as two equal
    // entries.
    QStringList gekozen;
};
}

TEST_F(Zijmenu, BalkMetProductEnGebruiker)
{
    menu->ZetGebruiker(QStringLiteral("Anna de Vries"));
    QApplication::processEvents();
    EXPECT_EQ(menu->Balk()->geometry(), QRect(0, 0, 250, 700));
    // Colours are written as alpha, red, green, blue. This one is also the colour of an item at
    // rest and of the scroll track in the tests below.
    EXPECT_EQ(menu->Balk()->Vulling(), 0xFF0B3D4Fu);
    QStringList teksten;
    for (auto* l : menu->Balk()->findChildren<TKvlLabel*>())
        teksten << l->text();
    EXPECT_TRUE(teksten.contains(QStringLiteral("Kravelin")));
    EXPECT_TRUE(teksten.contains(QStringLiteral("Anna de Vries")));
}

TEST_F(Zijmenu, KlaarLaatLegeGroepenWegEnPastDeHoogteToe)
{
    Vul();
    ASSERT_EQ(menu->Groepen().size(), 2u);
    EXPECT_EQ(menu->Groepen()[1]->Titel(), QStringLiteral("Financieel"));
    // Titel keeps the spelling given to Groep; only the label on the heading is in capitals.
    EXPECT_EQ(menu->Groepen()[1]->FKopTekst->text(), QStringLiteral("FINANCIEEL"));
    // 30 per item plus a fixed 40 per group: 2 items make 100 here, and 5 items make the 190
    // further down.
    EXPECT_EQ(menu->Groepen()[1]->height(), 2 * 30 + 40);

    // A group may still be added after Klaar; a second Klaar takes it in beside the groups that
    // are already there.
    auto* groot = menu->Groep(QStringLiteral("Vijf"));
    for (int i = 0; i < 5; ++i)
        menu->Item(groot, QStringLiteral("v%1").arg(i), QStringLiteral("Item %1").arg(i), nullptr);
    menu->Klaar();
    QApplication::processEvents();
    EXPECT_EQ(groot->height(), 190);
    EXPECT_EQ(groot->FPijl->text(), QStringLiteral("▾"));
    QTest::mouseClick(groot->FKop, Qt::LeftButton);
    QApplication::processEvents();
    // Closed, the group loses its 5 x 30 of items and also 6 of the fixed 40, so 34 remains.
    EXPECT_EQ(groot->height(), 34);
    EXPECT_EQ(groot->FPijl->text(), QStringLiteral("▸"));
    EXPECT_FALSE(groot->Items()[0]->isVisible());
}

// A group's caption is in Dutch capitals also on a Turkish machine, where
// the machine's own capitals would dot the I.
TEST_F(Zijmenu, GroepskopInNederlandseHoofdletters)
{
    // A default-constructed QLocale takes over the current default, so this holds the setting to
    // put back. The default counts for the whole process and would otherwise stay Turkish for the
    // tests that follow.
    const QLocale was;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Vul();
    QLocale::setDefault(was);
    QStringList teksten;
    for (auto* l : menu->Balk()->findChildren<TKvlLabel*>())
        teksten << l->text();
    // Turkish capitals would give "FİNANCİEEL", which this exact comparison refuses. AGENDA has no
    // i and comes out the same under both rules.
    EXPECT_TRUE(teksten.contains(QStringLiteral("FINANCIEEL"))) << teksten.join(u'|').toStdString();
    EXPECT_TRUE(teksten.contains(QStringLiteral("AGENDA"))) << teksten.join(u'|').toStdString();
}

TEST_F(Zijmenu, KiesKleurtHetItemEnOpentZijnGroep)
{
    Vul();
    TZijmenuGroep* fin = menu->Groepen()[1];
    // Closed beforehand, so the test can tell a group that Kies opened from one that was open
    // already.
    fin->ZetOpen(false);
    // An unknown key must change nothing: no action runs, no item becomes the chosen one and the
    // closed group stays closed.
    menu->Kies(QStringLiteral("onbekend"));
    EXPECT_TRUE(gekozen.isEmpty());
    EXPECT_EQ(menu->GekozenItem(), nullptr);
    EXPECT_FALSE(fin->Open());

    menu->Kies(QStringLiteral("kasboek"));
    EXPECT_TRUE(fin->Open());
    // Open() answers at once after Kies, but the item's visibility is read only after the pending
    // events have been handled.
    QApplication::processEvents();
    TZijmenuItem* kasboek = fin->Items()[1];
    EXPECT_TRUE(kasboek->isVisible());
    EXPECT_EQ(kasboek->Vulling(), 0xFF1A6E8Au);

    // A click on another item moves the choice; choosing it again runs it again.
    TZijmenuItem* agenda = menu->Groepen()[0]->Items()[0];
    QTest::mouseClick(agenda, Qt::LeftButton);
    QTest::mouseClick(agenda, Qt::LeftButton);
    EXPECT_EQ(gekozen, (QStringList{QStringLiteral("kasboek"), QStringLiteral("agenda"), QStringLiteral("agenda")}));
    // The item that loses the choice goes back to the resting colour, so no more than one item
    // looks chosen.
    EXPECT_EQ(kasboek->Vulling(), 0xFF0B3D4Fu);
    EXPECT_FALSE(kasboek->Gekozen());
    EXPECT_EQ(menu->GekozenItem(), agenda);
}

TEST_F(Zijmenu, MuisBovenEenItemKleurtHetLichter)
{
    Vul();
    menu->Kies(QStringLiteral("agenda"));
    TZijmenuItem* facturen = menu->Groepen()[1]->Items()[0];
    TZijmenuItem* agenda = menu->Groepen()[0]->Items()[0];
    // The events are made by hand and sent straight to the item, so the result does not depend on
    // where the real pointer is.
    QEnterEvent binnen(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent buiten(QEvent::Leave);
    QApplication::sendEvent(facturen, &binnen);
    EXPECT_EQ(facturen->Vulling(), 0xFF14506Au);
    QApplication::sendEvent(facturen, &buiten);
    EXPECT_EQ(facturen->Vulling(), 0xFF0B3D4Fu);
    QApplication::sendEvent(agenda, &binnen);  // the chosen item keeps its colour
    EXPECT_EQ(agenda->Vulling(), 0xFF1A6E8Au);
}

TEST_F(Zijmenu, PadenEnItemVoorPad)
{
    Vul();
    // A path is the group's title, " > " and the item's caption, in menu order. The empty group
    // gives no path.
    EXPECT_EQ(menu->Paden(), (QStringList{QStringLiteral("Agenda > Agenda"), QStringLiteral("Financieel > Facturen"),
                                          QStringLiteral("Financieel > Kasboek")}));
    struct Geval {
        QString pad;
        QString sleutel;
    };
    // A full path, a caption alone and a group's title alone are all accepted; the title gives the
    // group's first item. Captions are compared in normalised form, so "  KASBOEK: " becomes
    // "kasboek". In "Iets > &Facturen..." no group is called Iets, yet the last part still finds
    // the item.
    const Geval gevallen[] = {
        {QStringLiteral("Financieel > Kasboek"), QStringLiteral("kasboek")},
        {QStringLiteral("kasboek"), QStringLiteral("kasboek")},
        {QStringLiteral("  KASBOEK: "), QStringLiteral("kasboek")},
        {QStringLiteral("Financieel"), QStringLiteral("facturen")},
        {QStringLiteral("Iets > &Facturen..."), QStringLiteral("facturen")},
        {QStringLiteral("Onbekend"), QString()},
        {QString(), QString()},
    };
    for (const Geval& g : gevallen) {
        TZijmenuItem* i = menu->ItemVoorPad(g.pad);
        // No item found is turned into an empty key, so the two cases without a match fit the same
        // comparison.
        EXPECT_EQ(i ? i->Sleutel() : QString(), g.sleutel) << g.pad.toStdString();
    }
}

TEST_F(Zijmenu, LeegMaaktHetMenuLeeg)
{
    Vul();
    // An item is chosen first, because Leeg must also forget the choice; GekozenItem would
    // otherwise still give an item of the emptied menu.
    menu->Kies(QStringLiteral("agenda"));
    menu->Leeg();
    EXPECT_TRUE(menu->Groepen().empty());
    EXPECT_EQ(menu->GekozenItem(), nullptr);
    EXPECT_TRUE(menu->Paden().isEmpty());
    Vul();
    // Two groups and not four: filling after Leeg starts from nothing.
    EXPECT_EQ(menu->Groepen().size(), 2u);
}

// Signing out and in again: the new user's menu starts at its first group,
// not at the place the last user had scrolled to.
TEST_F(Zijmenu, LeegZetDeLijstWeerBovenaan)
{
    auto* scroll = menu->Balk()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Fetched once and used again after Leeg, so the test counts on the scroll area outliving the
    // groups in it.
    QScrollBar* balk = scroll->verticalScrollBar();
    // 8 x 190 = 1520 against 622 visible leaves about 900 to scroll, well over the 300 asked for
    // below.
    const auto vulLang = [this] {
        for (int g = 0; g < 8; ++g) {
            auto* groep = menu->Groep(QStringLiteral("Groep %1").arg(g));
            for (int i = 0; i < 5; ++i)
                menu->Item(groep, QStringLiteral("g%1i%2").arg(g).arg(i), QStringLiteral("Item %1").arg(i), nullptr);
        }
        menu->Klaar(); // 8 x 190 high, far over 700 - 78
    };
    vulLang();
    KvlWachtTot([balk] { return balk->maximum() > 0; });
    ASSERT_GT(balk->maximum(), 300);
    // The user scrolls down with the wheel to the last group.
    const QPoint midden = scroll->viewport()->rect().center();
    // 120 units are one notch of a wheel, and a negative value scrolls down. The events go to the
    // viewport, where a scroll area receives its wheel input.
    for (int n = 0; n < 20; ++n) {
        QWheelEvent wiel(midden, scroll->viewport()->mapToGlobal(midden), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &wiel);
    }
    // Without this check a list that never moved would also pass the final test for position 0.
    ASSERT_EQ(balk->value(), balk->maximum());

    // Signing out hides the application area before the menu is emptied;
    // the next sign-in builds the menu and then shows the area again.
    menu->Balk()->hide();
    menu->Leeg();
    // Handles what emptying the menu has posted while the bar is still hidden, before the second
    // filling starts.
    QApplication::processEvents();
    vulLang();
    menu->Balk()->show();
    KvlWachtTot([balk] { return balk->maximum() > 0; });
    QApplication::processEvents();
    EXPECT_EQ(balk->value(), 0);
    // The scroll bar's value alone does not prove what is in sight, so the top left corner of the
    // first heading must also lie inside the viewport.
    const QPoint kop = menu->Groepen()[0]->FKop->mapTo(scroll->viewport(), QPoint(0, 0));
    EXPECT_TRUE(scroll->viewport()->rect().contains(kop));
}

// The list scrolls only when the groups are taller than the window, with a
// thin bar that shows the bar's colour, not a white strip.
TEST_F(Zijmenu, ScrolbalkAlleenAlsHetMenuTeLangIs)
{
    Vul(); // 2 groups: 70 + 100 high
    auto* scroll = menu->Balk()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());

    for (int g = 0; g < 6; ++g) {
        auto* groep = menu->Groep(QStringLiteral("Groep %1").arg(g));
        for (int i = 0; i < 5; ++i)
            menu->Item(groep, QStringLiteral("g%1i%2").arg(g).arg(i), QStringLiteral("Item %1").arg(i), nullptr);
    }
    menu->Klaar(); // 6 more of 190: far over 700 - 78
    QScrollBar* balk = scroll->verticalScrollBar();
    // The scroll area learns the new height through posted layout events.
    const auto wacht = [balk](bool zichtbaar) { KvlWachtTot([&] { return balk->isVisible() == zichtbaar; }); };
    wacht(true);
    ASSERT_TRUE(balk->isVisible());
    EXPECT_LE(balk->width(), 8);
    EXPECT_GT(balk->maximum(), 0);
    // Right edge near the bottom: the track, below the handle at the top.
    const QImage beeld = menu->Balk()->grab().toImage();
    // The menu is 250 wide and the scroll bar at most 8, so x = 248 falls on the bar. The list has
    // not been scrolled, which leaves y = 690 below the handle.
    EXPECT_EQ(beeld.pixelColor(248, 690).rgb(), QColor(0x0B, 0x3D, 0x4F).rgb());

    // Fitting again: the bar goes.
    for (auto* groep : menu->Groepen())
        groep->ZetOpen(false);
    // Eight closed groups of 34 take 272, which fits in 622 again.
    wacht(false);
    EXPECT_FALSE(balk->isVisible());
}

// The key makes captions comparable that differ only in case, spacing, shortcut marks, markup,
// closing punctuation or a count.
TEST(HelpSleutel, Normalisatie)
{
    struct Geval {
        const char* in;
        const char* uit;
    };
    // A single & goes and a double one becomes one. Only digits in brackets count as a number to
    // drop, so "(minuten)" stays, and "(12)" stays because nothing would be left. Endings go one
    // after another: "Kop:  (3) :" loses the colon, the count and the colon before it. Tabs, line
    // breaks and the no-break space (c2 a0) count as spaces, and a loose < is not a tag.
    const Geval gevallen[] = {
        {"  &Opslaan  ", "opslaan"},
        {"Tom && Jerry", "tom & jerry"},
        {"<b>Naam</b>:", "naam"},
        {"Zoeken...", "zoeken"},
        {"Meer\xe2\x80\xa6", "meer"},
        {"Facturen (12)", "facturen"},
        {"Duur (minuten)", "duur (minuten)"},
        {"Kop:  (3) :", "kop"},
        {"a\tb\xc2\xa0\n c", "a b c"},
        {"1 < 2", "1 < 2"},
        {"(12)", "(12)"},
        {"", ""},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(HelpSleutel(QString::fromUtf8(g.in)), QString::fromUtf8(g.uit)) << g.in;
}
