#include "uKvlDock.h"

#include <QWidgetItem>
#include <algorithm>

TKvlDock::TKvlDock(QWidget* ouder) : QLayout(ouder)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The dock never forces a minimum size on its widget: sizes are given.
    setSizeConstraint(QLayout::SetNoConstraint);
}

TKvlDock::~TKvlDock()
{
    for (auto& p : FPlekken)
        delete p.item;
}

TKvlDock* TKvlDock::Van(QWidget* ouder)
{
    if (auto* d = qobject_cast<TKvlDock*>(ouder->layout()))
        return d;
    return new TKvlDock(ouder);
}

void TKvlDock::Voeg(QWidget* w, KvlUitlijn uitlijn, QMargins marges, int breedte, int hoogte)
{
    if (Plek* p = Zoek(w)) {
        p->uitlijn = uitlijn;
        p->marges = marges;
        p->breedte = breedte;
        p->hoogte = hoogte;
        invalidate();
        return;
    }
    addChildWidget(w);
    Plek p;
    p.item = new QWidgetItem(w);
    p.uitlijn = uitlijn;
    p.marges = marges;
    p.breedte = breedte;
    p.hoogte = hoogte;
    FPlekken.push_back(p);
    invalidate();
}

void TKvlDock::addItem(QLayoutItem* item)
{
    Plek p;
    p.item = item;
    FPlekken.push_back(p);
    invalidate();
}

int TKvlDock::count() const { return int(FPlekken.size()); }

QLayoutItem* TKvlDock::itemAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return FPlekken[size_t(index)].item;
}

QLayoutItem* TKvlDock::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = FPlekken[size_t(index)].item;
    FPlekken.erase(FPlekken.begin() + index);
    invalidate();
    return item;
}

TKvlDock::Plek* TKvlDock::Zoek(const QWidget* w)
{
    for (auto& p : FPlekken)
        if (p.item->widget() == w)
            return &p;
    return nullptr;
}

const TKvlDock::Plek* TKvlDock::Zoek(const QWidget* w) const
{
    for (const auto& p : FPlekken)
        if (p.item->widget() == w)
            return &p;
    return nullptr;
}

bool TKvlDock::Bevat(const QWidget* w) const { return Zoek(w) != nullptr; }

void TKvlDock::NaarAchter(QWidget* w)
{
    auto it = std::find_if(FPlekken.begin(), FPlekken.end(),
                           [w](const Plek& p) { return p.item->widget() == w; });
    if (it == FPlekken.end())
        return;
    Plek p = *it;
    FPlekken.erase(it);
    FPlekken.push_back(p);
    invalidate();
}

KvlUitlijn TKvlDock::Uitlijn(const QWidget* w) const
{
    const Plek* p = Zoek(w);
    return p ? p->uitlijn : KvlUitlijn::Geen;
}
QMargins TKvlDock::Marges(const QWidget* w) const
{
    const Plek* p = Zoek(w);
    return p ? p->marges : QMargins();
}
int TKvlDock::Breedte(const QWidget* w) const
{
    const Plek* p = Zoek(w);
    return p ? BreedteVan(*p) : w->width();
}
int TKvlDock::Hoogte(const QWidget* w) const
{
    const Plek* p = Zoek(w);
    if (!p)
        return w->height();
    int b = w->width();
    if (p->autoHoogte && parentWidget())
        b = std::max(0, parentWidget()->width() - contentsMargins().left() - contentsMargins().right()
                            - p->marges.left() - p->marges.right());
    return HoogteVan(*p, b);
}
void TKvlDock::ZetUitlijn(QWidget* w, KvlUitlijn u)
{
    if (Plek* p = Zoek(w)) { p->uitlijn = u; invalidate(); }
}
void TKvlDock::ZetMarges(QWidget* w, QMargins m)
{
    if (Plek* p = Zoek(w)) { p->marges = m; invalidate(); }
}
void TKvlDock::ZetBreedte(QWidget* w, int b)
{
    if (Plek* p = Zoek(w)) { p->breedte = b; invalidate(); }
}
void TKvlDock::ZetHoogte(QWidget* w, int h)
{
    if (Plek* p = Zoek(w)) { p->hoogte = h; p->autoHoogte = false; invalidate(); }
}
void TKvlDock::ZetAutoHoogte(QWidget* w, bool aan)
{
    if (Plek* p = Zoek(w)) { p->autoHoogte = aan; invalidate(); }
}

int TKvlDock::HoogteVan(const Plek& p, int breedte) const
{
    if (p.autoHoogte) {
        if (p.item->hasHeightForWidth())
            return std::max(0, p.item->heightForWidth(breedte));
        return std::max(0, p.item->sizeHint().height());
    }
    if (p.hoogte >= 0)
        return p.hoogte;
    return std::max(0, p.item->sizeHint().height());
}

int TKvlDock::BreedteVan(const Plek& p) const
{
    if (p.breedte >= 0)
        return p.breedte;
    return std::max(0, p.item->sizeHint().width());
}

namespace {
int Orde(KvlUitlijn u)
{
    switch (u) {
    case KvlUitlijn::Boven: return 0;
    case KvlUitlijn::Onder: return 1;
    case KvlUitlijn::Links: return 2;
    case KvlUitlijn::Rechts: return 3;
    case KvlUitlijn::Vullen: return 4;
    case KvlUitlijn::Inhoud: return 5;
    case KvlUitlijn::Midden: return 6;
    default: return -1;
    }
}
}

void TKvlDock::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    const QMargins pad = contentsMargins();
    int links = r.left() + pad.left();
    int boven = r.top() + pad.top();
    int rechts = r.left() + r.width() - pad.right();   // exclusive
    int onder = r.top() + r.height() - pad.bottom();   // exclusive
    for (int groep = 0; groep <= 6; ++groep) {
        for (auto& p : FPlekken) {
            if (Orde(p.uitlijn) != groep || p.item->isEmpty())
                continue;
            const QMargins m = p.marges;
            const int vrijB = std::max(0, rechts - links - m.left() - m.right());
            const int vrijH = std::max(0, onder - boven - m.top() - m.bottom());
            QRect g;
            switch (p.uitlijn) {
            case KvlUitlijn::Boven: {
                const int h = HoogteVan(p, vrijB);
                g = QRect(links + m.left(), boven + m.top(), vrijB, h);
                boven += m.top() + h + m.bottom();
                break;
            }
            case KvlUitlijn::Onder: {
                const int h = HoogteVan(p, vrijB);
                g = QRect(links + m.left(), onder - m.bottom() - h, vrijB, h);
                onder -= m.top() + h + m.bottom();
                break;
            }
            case KvlUitlijn::Links: {
                const int b = BreedteVan(p);
                g = QRect(links + m.left(), boven + m.top(), b, vrijH);
                links += m.left() + b + m.right();
                break;
            }
            case KvlUitlijn::Rechts: {
                const int b = BreedteVan(p);
                g = QRect(rechts - m.right() - b, boven + m.top(), b, vrijH);
                rechts -= m.left() + b + m.right();
                break;
            }
            case KvlUitlijn::Vullen:
                g = QRect(links + m.left(), boven + m.top(), vrijB, vrijH);
                break;
            case KvlUitlijn::Inhoud:
                g = QRect(r.left() + m.left(), r.top() + m.top(),
                          std::max(0, r.width() - m.left() - m.right()),
                          std::max(0, r.height() - m.top() - m.bottom()));
                break;
            case KvlUitlijn::Midden: {
                const int b = BreedteVan(p);
                const int h = HoogteVan(p, b);
                g = QRect(links + (rechts - links - b) / 2, boven + (onder - boven - h) / 2, b, h);
                break;
            }
            default:
                break;
            }
            if (g.width() < 0) g.setWidth(0);
            if (g.height() < 0) g.setHeight(0);
            // Straight to the widget: the item would bound it by size hints.
            if (QWidget* w = p.item->widget())
                w->setGeometry(g);
            else
                p.item->setGeometry(g);
        }
    }
}

int TKvlDock::heightForWidth(int breedte) const
{
    // What a scroll box needs: everything stacked at the top and bottom.
    const QMargins pad = contentsMargins();
    int h = pad.top() + pad.bottom();
    for (const auto& p : FPlekken) {
        if (p.item->isEmpty())
            continue;
        if (p.uitlijn == KvlUitlijn::Boven || p.uitlijn == KvlUitlijn::Onder) {
            const int b = std::max(0, breedte - pad.left() - pad.right() - p.marges.left() - p.marges.right());
            h += p.marges.top() + HoogteVan(p, b) + p.marges.bottom();
        }
    }
    return h;
}

bool TKvlDock::hasHeightForWidth() const { return true; }

QSize TKvlDock::sizeHint() const
{
    const int b = parentWidget() ? parentWidget()->width() : 100;
    return QSize(b, heightForWidth(b));
}

QSize TKvlDock::minimumSize() const { return QSize(0, 0); }

Qt::Orientations TKvlDock::expandingDirections() const { return Qt::Horizontal | Qt::Vertical; }

void TKvlDock::invalidate()
{
    QLayout::invalidate();
    // A scroll box around this widget must learn the new content height.
    if (QWidget* w = parentWidget())
        w->updateGeometry();
}

namespace {
TKvlDock* DockVan(const QWidget* w)
{
    if (!w || !w->parentWidget())
        return nullptr;
    return qobject_cast<TKvlDock*>(w->parentWidget()->layout());
}
}

void KvlDock(QWidget* w, KvlUitlijn uitlijn, QMargins marges, int breedte, int hoogte)
{
    Q_ASSERT(w->parentWidget());
    TKvlDock::Van(w->parentWidget())->Voeg(w, uitlijn, marges, breedte, hoogte);
}
void KvlZetUitlijn(QWidget* w, KvlUitlijn u) { if (auto* d = DockVan(w)) d->ZetUitlijn(w, u); }
void KvlZetMarges(QWidget* w, QMargins m) { if (auto* d = DockVan(w)) d->ZetMarges(w, m); }
void KvlZetBreedte(QWidget* w, int b)
{
    if (auto* d = DockVan(w)) d->ZetBreedte(w, b); else w->resize(b, w->height());
}
void KvlZetHoogte(QWidget* w, int h)
{
    if (auto* d = DockVan(w)) d->ZetHoogte(w, h); else w->resize(w->width(), h);
}
void KvlZetAutoHoogte(QWidget* w, bool aan) { if (auto* d = DockVan(w)) d->ZetAutoHoogte(w, aan); }
KvlUitlijn KvlUitlijnVan(const QWidget* w) { auto* d = DockVan(w); return d ? d->Uitlijn(w) : KvlUitlijn::Geen; }
QMargins KvlMargesVan(const QWidget* w) { auto* d = DockVan(w); return d ? d->Marges(w) : QMargins(); }
int KvlBreedteVan(const QWidget* w) { auto* d = DockVan(w); return d ? d->Breedte(w) : w->width(); }
int KvlHoogteVan(const QWidget* w) { auto* d = DockVan(w); return d ? d->Hoogte(w) : w->height(); }
void KvlZetOpvulling(QWidget* w, QMargins m) { TKvlDock::Van(w)->setContentsMargins(m); }
