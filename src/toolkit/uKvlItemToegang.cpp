/*
 * Lets assistive technology read items that a control paints itself. KvlToegankelijkeItems stores
 * the control's callbacks under its pointer and installs a factory; when Qt asks for the control's
 * interface, that factory builds one whose children are made on demand, one per item index. A
 * child holds no item data but calls back into the stored source, so names, places and states
 * follow the control. Registration must come first, as the two notifying functions do nothing for
 * an unregistered control. Children made so far are kept by id until the items are replaced or the
 * control is destroyed.
 */
#include "uKvlItemToegang.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

struct TBron {
    TKvlToegangBron Bron;
    QHash<int, QAccessible::Id> Kinderen; // item index -> its registered interface
};

// Per control, for as long as it lives.
QHash<const QObject*, std::shared_ptr<TBron>>& Bronnen()
{
    static QHash<const QObject*, std::shared_ptr<TBron>> bronnen;
    return bronnen;
}

std::shared_ptr<TBron> BronVan(const QObject* o)
{
    const auto it = Bronnen().constFind(o);
    return it == Bronnen().constEnd() ? nullptr : *it;
}

// The map is emptied before the first interface is deleted, so it holds no id of a deleted one,
// and the loop runs over its own copy.
void WisKinderen(TBron& b)
{
    const QHash<int, QAccessible::Id> kinderen = std::exchange(b.Kinderen, {});
    for (const QAccessible::Id id : kinderen)
        QAccessible::deleteAccessibleInterface(id);
}

// A missing callback or a negative count becomes 0, so range checks can compare an index with it
// directly.
int Aantal(const TBron& b) { return b.Bron.Aantal ? std::max(b.Bron.Aantal(), 0) : 0; }

class TItemToegang : public QAccessibleInterface {
public:
    TItemToegang(QWidget* w, int index) : FWidget(w), FIndex(index) {}

    int Index() const { return FIndex; }
    QWidget* Widget() const { return FWidget; }

    // Goes false once the control is gone or its list has shrunk: the child for index 4 is invalid
    // as soon as the count is 4.
    bool isValid() const override
    {
        const std::shared_ptr<TBron> b = FWidget ? BronVan(FWidget) : nullptr;
        return b && FIndex < Aantal(*b);
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FWidget ? FWidget->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return FWidget ? QAccessible::queryAccessibleInterface(FWidget) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        const TKvlToegangItem i = Item();
        switch (t) {
        case QAccessible::Name: return i.Naam;
        case QAccessible::Description: return i.Beschrijving;
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const TKvlToegangItem i = Item();
        if (!FWidget || i.Vak.isEmpty())
            return {};
        return QRect(FWidget->mapToGlobal(i.Vak.topLeft()), i.Vak.size());
    }
    QAccessible::Role role() const override { return Item().Rol; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const TKvlToegangItem i = Item();
        s.focusable = true;
        s.selectable = true;
        s.selected = i.Gekozen;
        s.focused = i.Focus && FWidget && FWidget->hasFocus();
        // An item partly outside the control still counts as visible; one without a place does
        // not.
        s.invisible = !FWidget || !FWidget->isVisible() || !i.Vak.intersects(FWidget->rect());
        s.offscreen = s.invisible;
        return s;
    }

private:
    // An index past the end, a destroyed control or a missing callback yields a default item (a
    // nameless ListItem with an empty place), so a child kept after the list shrank does not call
    // the source with a bad index.
    TKvlToegangItem Item() const
    {
        const std::shared_ptr<TBron> b = FWidget ? BronVan(FWidget) : nullptr;
        if (!b || FIndex >= Aantal(*b) || !b->Bron.Item)
            return {};
        return b->Bron.Item(FIndex);
    }

    QPointer<QWidget> FWidget;
    int FIndex;
};

class TItemsToegang : public QAccessibleWidget {
public:
    TItemsToegang(QWidget* w, QAccessible::Role rol) : QAccessibleWidget(w, rol) {}

    int childCount() const override
    {
        const std::shared_ptr<TBron> b = BronVan(object());
        return b ? Aantal(*b) : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        const std::shared_ptr<TBron> b = BronVan(object());
        if (!b || index < 0 || index >= Aantal(*b))
            return nullptr;
        if (const auto it = b->Kinderen.constFind(index); it != b->Kinderen.constEnd())
            return QAccessible::accessibleInterface(*it);
        // The child has no QObject of its own, so Qt cannot find it again by object. Registering
        // hands it to Qt, and its id is kept here so that the same index gives the same interface
        // next time.
        auto* kind = new TItemToegang(widget(), index);
        b->Kinderen.insert(index, QAccessible::registerAccessibleInterface(kind));
        return kind;
    }
    int indexOfChild(const QAccessibleInterface* kind) const override
    {
        const auto* i = dynamic_cast<const TItemToegang*>(kind);
        return i && i->Widget() == widget() && i->Index() < childCount() ? i->Index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const std::shared_ptr<TBron> b = BronVan(object());
        if (!b || !b->Bron.Item)
            return nullptr;
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        // The last painted lies on top.
        for (int i = Aantal(*b) - 1; i >= 0; --i)
            if (b->Bron.Item(i).Vak.contains(p))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const std::shared_ptr<TBron> b = BronVan(object());
        if (!b || !b->Bron.Item || !widget()->hasFocus())
            return nullptr;
        for (int i = 0; i < Aantal(*b); ++i)
            if (b->Bron.Item(i).Focus)
                return child(i);
        return nullptr;
    }
};

// Qt asks this for objects of all kinds. A null answer for a control without a source lets Qt go
// on to its other factories and its own interfaces.
QAccessibleInterface* Fabriek(const QString&, QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    const std::shared_ptr<TBron> b = w ? BronVan(w) : nullptr;
    return b ? new TItemsToegang(w, b->Bron.Rol) : nullptr;
}

} // namespace

void KvlToegankelijkeItems(QWidget* w, TKvlToegangBron bron)
{
    static const bool geinstalleerd = [] {
        QAccessible::installFactory(&Fabriek);
        return true;
    }();
    (void)geinstalleerd;
    auto b = std::make_shared<TBron>();
    b->Bron = std::move(bron);
    // Must precede the query below: that query may itself run Fabriek, which looks the control up
    // here.
    Bronnen().insert(w, b);
    // An interface made before (a name set on the control asks for one)
    // goes, so that the next question gets this one.
    if (QAccessibleInterface* oud = QAccessible::queryAccessibleInterface(w); oud && !dynamic_cast<TItemsToegang*>(oud))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(oud));
    // By the time destroyed is emitted the widget part is already gone, so the pointer serves only
    // as a key here.
    QObject::connect(w, &QObject::destroyed, [w] {
        if (const std::shared_ptr<TBron> weg = Bronnen().take(w))
            WisKinderen(*weg);
    });
}

void KvlItemsGewijzigd(QWidget* w)
{
    const std::shared_ptr<TBron> b = BronVan(w);
    if (!b)
        return;
    WisKinderen(*b);
    if (QAccessible::isActive()) {
        QAccessibleEvent e(w, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&e);
    }
}

void KvlItemFocus(QWidget* w, int i)
{
    if (!QAccessible::isActive() || !BronVan(w))
        return;
    QAccessibleInterface* ouder = QAccessible::queryAccessibleInterface(w);
    // The child is made here if nothing asked for it yet; an index out of range gives null and no
    // event.
    QAccessibleInterface* kind = ouder ? ouder->child(i) : nullptr;
    if (!kind)
        return;
    QAccessibleEvent e(kind, QAccessible::Focus);
    QAccessible::updateAccessibility(&e);
}
