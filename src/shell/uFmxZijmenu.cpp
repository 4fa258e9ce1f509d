/*
 * Builds a side menu of collapsible groups holding clickable items, and finds items by key or by a
 * written path. A caller makes groups with Groep, fills them with Item and then calls Klaar, which
 * drops empty groups and sizes the others. A click hands the item's key to Kies, which moves the
 * highlight, opens the group if it is closed and runs the item's callback. FGroepen gives the menu
 * order that the searches follow, and FGekozen points at the highlighted item. Leeg empties the
 * menu so it can be built again for another user.
 */
#include "uFmxZijmenu.h"

#include "uHelpSleutel.h"

#include <QAccessible>
#include <QColor>
#include <QKeyEvent>
#include <QLocale>
#include <QScrollBar>

namespace {
// Colours are read as 0xAARRGGBB. The scroll bar's style sheet takes them through QColor::name(),
// which leaves out the alpha, so kBalk becomes #0b3d4f there.
constexpr TAlphaColor kBalk = 0xFF0B3D4F;
constexpr TAlphaColor kBoven = 0xFF14506A;
constexpr TAlphaColor kGekozen = 0xFF1A6E8A;
constexpr TAlphaColor kProduct = 0xFF67D2BA;
constexpr TAlphaColor kZacht = 0xFF8FB7C4;
constexpr TAlphaColor kItemTekst = 0xFFE8F3F6;
}

namespace {
// Up and Down go from header to item to header through the open groups of
// the menu, as Tab and Shift+Tab do.
bool PijlInMenu(QWidget* vanaf, QKeyEvent* e)
{
    // Arrow keys can carry the keypad modifier on some platforms, so that one is ignored. With
    // Shift, Ctrl or Alt held the key is not taken and false goes back to the caller.
    if ((e->key() != Qt::Key_Up && e->key() != Qt::Key_Down) || (e->modifiers() & ~Qt::KeypadModifier))
        return false;
    QWidget* lijst = vanaf->parentWidget();
    // Climbs from the item or header to the scroll area around all groups, so that focus can cross
    // from one group into the next. Outside such an area the loop ends on nullptr and the key is
    // not handled.
    while (lijst && !qobject_cast<TKvlScroll*>(lijst))
        lijst = lijst->parentWidget();
    return lijst && KvlFocusRond(lijst, e->key() == Qt::Key_Down);
}
}

// ---------- TZijmenuItem ----------

TZijmenuItem::TZijmenuItem(QWidget* ouder, TFmxZijmenu* menu, const QString& sleutel, const QString& titel,
                           TProc opKies)
    : TKvlVlak(ouder), FOnKies(std::move(opKies)), FMenu(menu), FSleutel(sleutel)
{
    KvlDock(this, KvlUitlijn::Boven, {}, -1, 30);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(titel);
    FTekst = new TKvlLabel(this, titel);
    FTekst->ZetLetter(13);
    FTekst->ZetKleur(kItemTekst);
    FTekst->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FTekst->ZetRaakbaar(false);
    KvlDock(FTekst, KvlUitlijn::Vullen, QMargins(30, 0, 4, 0));
    Verf();
    OpKlik = [this] {
        // Works on a copy of the key, as the callback that Kies runs may empty the menu and
        // destroy this item along with its FSleutel.
        const QString s = FSleutel;
        FMenu->Kies(s);
    };
    OpBinnen = [this] { Verf(true); };
    OpBuiten = [this] { Verf(false); };
    ZetRol(QAccessible::MenuItem);
    ZetKiesbaar(true, false);
    OpToets = [this](QKeyEvent* e) { return PijlInMenu(this, e); };
}

QString TZijmenuItem::Titel() const { return FTekst->text(); }

void TZijmenuItem::ZetGekozen(bool aan)
{
    FGekozen = aan;
    ZetKiesbaar(true, aan);
    Verf();
}

void TZijmenuItem::Verf(bool boven)
{
    // The chosen colour goes before the hover colour, so moving the mouse over the chosen item
    // does not change it.
    ZetVulling(FGekozen ? kGekozen : boven ? kBoven : kBalk);
}

// ---------- TZijmenuGroep ----------

TZijmenuGroep::TZijmenuGroep(QWidget* ouder, const QString& titel) : QWidget(ouder), FTitel(titel)
{
    KvlDock(this, KvlUitlijn::Boven, {}, -1, 40);
    FKop = new TKvlVlak(this);
    FKop->ZetVulling(kBalk);
    FKop->setCursor(Qt::PointingHandCursor);
    KvlDock(FKop, KvlUitlijn::Boven, {}, -1, 34);
    FPijl = new TKvlLabel(FKop, QStringLiteral("▾"));
    FPijl->ZetLetter(12);
    FPijl->ZetKleur(kZacht);
    FPijl->setAlignment(Qt::AlignCenter);
    FPijl->ZetRaakbaar(false);
    KvlDock(FPijl, KvlUitlijn::Rechts, {}, 26);
    // Dutch capitals whatever the machine's language (a Turkish one dots the I).
    FKopTekst = new TKvlLabel(FKop, QLocale(QLocale::Dutch, QLocale::Netherlands).toUpper(titel));
    FKopTekst->ZetLetter(11, true);
    FKopTekst->ZetKleur(kZacht);
    FKopTekst->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FKopTekst->ZetRaakbaar(false);
    KvlDock(FKopTekst, KvlUitlijn::Vullen, QMargins(18, 8, 0, 0));
    FKop->OpKlik = [this] { ZetOpen(!FOpen); };
    FKop->setAccessibleName(titel);
    FKop->OpToets = [this](QKeyEvent* e) { return PijlInMenu(FKop, e); };
}

void TZijmenuGroep::ZetOpen(bool open)
{
    FOpen = open;
    PasToe();
}

void TZijmenuGroep::PasToe()
{
    for (auto* i : FItems)
        i->setVisible(FOpen);
    FPijl->setText(FOpen ? QStringLiteral("▾") : QStringLiteral("▸"));
    // Open, the height is 30 for each item plus 40, which is the header's 34 and 6 of space below;
    // three items give 130. Closed, just the header's 34 remains. The 30 and 34 must stay equal to
    // the heights docked in the two constructors.
    KvlZetHoogte(this, FOpen ? int(FItems.size()) * 30 + 40 : 34);
}

// ---------- TFmxZijmenu ----------

TFmxZijmenu::TFmxZijmenu(QObject* eigenaar, QWidget* ouder) : QObject(eigenaar)
{
    FBalk = new TKvlVlak(ouder);
    FBalk->ZetVulling(kBalk);
    KvlDock(FBalk, KvlUitlijn::Links, {}, 250);

    FKop = new QWidget(FBalk);
    KvlDock(FKop, KvlUitlijn::Boven, {}, -1, 78);
    auto* product = new TKvlLabel(FKop, QStringLiteral("Kravelin"));
    product->ZetLetter(24, true);
    product->ZetKleur(kProduct);
    product->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KvlDock(product, KvlUitlijn::Boven, QMargins(18, 14, 8, 0), -1, 44);
    FNaam = new TKvlLabel(FKop);
    FNaam->ZetLetter(12);
    FNaam->ZetKleur(kZacht);
    FNaam->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    KvlDock(FNaam, KvlUitlijn::Boven, QMargins(18, 0, 8, 0), -1, 18);

    FScroll = new TKvlScroll(FBalk);
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A thin bar in the menu's own colours, without arrow buttons; it only
    // appears when the groups are taller than the window.
    FScroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: %1; width: 6px; margin: 0; border: none; }"
                       "QScrollBar::handle:vertical { background: %2; min-height: 32px; border-radius: 3px; }"
                       "QScrollBar::handle:vertical:hover { background: %3; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                       " { height: 0; border: none; background: none; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(QColor::fromRgba(kBalk).name(), QColor::fromRgba(kGekozen).name(), QColor::fromRgba(kZacht).name()));
    KvlDock(FScroll, KvlUitlijn::Vullen);
}

TFmxZijmenu::~TFmxZijmenu()
{
    // The bar belongs to its parent widget; only the group list is ours.
    FGroepen.clear();
}

void TFmxZijmenu::ZetGebruiker(const QString& naam) { FNaam->setText(naam); }
QString TFmxZijmenu::Gebruiker() const { return FNaam->text(); }

void TFmxZijmenu::Leeg()
{
    // Cleared first, because deleting a group also deletes its child items. A pointer left behind
    // would make the next Kies call ZetGekozen on a destroyed item.
    FGekozen = nullptr;
    for (auto* g : FGroepen)
        delete g;
    FGroepen.clear();
    // The next user's menu starts at its top, not where the last one scrolled to.
    FScroll->verticalScrollBar()->setValue(0);
}

TZijmenuGroep* TFmxZijmenu::Groep(const QString& titel)
{
    auto* g = new TZijmenuGroep(FScroll->Inhoud(), titel);
    FGroepen.push_back(g);
    return g;
}

TZijmenuItem* TFmxZijmenu::Item(TZijmenuGroep* g, const QString& sleutel, const QString& titel, TProc opKies)
{
    if (!g)
        return nullptr;
    // The group is the item's Qt parent and so owns it; FItems just keeps the order. The group's
    // height is not updated here: that waits for Klaar or the next ZetOpen.
    auto* i = new TZijmenuItem(g, this, sleutel, titel, std::move(opKies));
    g->FItems.push_back(i);
    return i;
}

void TFmxZijmenu::Klaar()
{
    // Runs from back to front so that erasing a group does not shift the ones still to be visited.
    // An empty menu skips the loop.
    for (size_t n = FGroepen.size(); n-- > 0;) {
        TZijmenuGroep* g = FGroepen[n];
        if (g->FItems.empty()) {
            g->hide();
            g->setParent(nullptr);
            delete g;
            FGroepen.erase(FGroepen.begin() + long(n));
        } else {
            g->PasToe();
        }
    }
}

// Keys should be unique across all groups: the first match in menu order is taken, even when a
// later item with the same key was clicked. An unknown key leaves the current choice as it was.
// Choosing the highlighted item again does run its callback again.
void TFmxZijmenu::Kies(const QString& sleutel)
{
    TZijmenuItem* gevonden = nullptr;
    TZijmenuGroep* groep = nullptr;
    for (auto* g : FGroepen) {
        for (auto* i : g->FItems)
            if (i->Sleutel() == sleutel) {
                gevonden = i;
                groep = g;
                break;
            }
        if (gevonden)
            break;
    }
    if (!gevonden)
        return;
    if (FGekozen && FGekozen != gevonden)
        FGekozen->ZetGekozen(false);
    FGekozen = gevonden;
    gevonden->ZetGekozen(true);
    if (!groep->Open())
        groep->ZetOpen(true);
    if (gevonden->FOnKies) {
        // The callback is called through a copy, so the function object stays alive even if the
        // call empties the menu and the item with it. Nothing after the call touches the item or
        // group.
        auto f = gevonden->FOnKies;
        f();
    }
}

// Lists items of closed groups too, in the "group > item" form that ItemVoorPad can take back.
QStringList TFmxZijmenu::Paden() const
{
    QStringList uit;
    for (auto* g : FGroepen)
        for (auto* i : g->FItems)
            uit << g->Titel() + QStringLiteral(" > ") + i->Titel();
    return uit;
}

// Tries three matches, from strict to loose: group and item title together, then the last part as
// an item title, then the last part as a group title, which gives that group's first item. Within
// a pass the first hit in menu order wins, so an item title found in two groups needs its group in
// the path.
TZijmenuItem* TFmxZijmenu::ItemVoorPad(const QString& pad) const
{
    QString heel = pad;
    // "A > B" becomes "A", three spaces and "B", while the titles below are joined by one space.
    // The comparison therefore counts on HelpSleutel giving both the same key.
    heel.replace(QLatin1Char('>'), QLatin1Char(' '));
    heel = HelpSleutel(heel);
    const qsizetype p = pad.lastIndexOf(QLatin1Char('>'));
    // Without a ">" the whole text counts as the last part, so a bare item or group title also
    // works.
    const QString laatste = HelpSleutel(p >= 0 ? pad.mid(p + 1).trimmed() : pad);
    if (heel.isEmpty() && laatste.isEmpty())
        return nullptr;
    for (auto* g : FGroepen)
        for (auto* i : g->FItems)
            if (HelpSleutel(g->Titel() + QLatin1Char(' ') + i->Titel()) == heel)
                return i;
    for (auto* g : FGroepen)
        for (auto* i : g->FItems)
            if (HelpSleutel(i->Titel()) == laatste)
                return i;
    for (auto* g : FGroepen)
        if (!g->FItems.empty() && HelpSleutel(g->Titel()) == laatste)
            return g->FItems.front();
    return nullptr;
}
