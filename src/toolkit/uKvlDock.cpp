/*
 * Lays out child widgets by docking them to the edges of their parent, and keeps content clear of
 * a reserved corner of the window. The free functions find the dock on a widget's parent and pass
 * the wish on; the dock stores it per widget in FPlekken and invalidates itself. setGeometry then
 * hands out the room in a fixed order of alignments, each edge control taking its strip off what
 * is left. Widths in the side band come from ZijPlaatsen, which gathers the left and right
 * controls and lets KvlOmslaan place them on one or more lines, with KvlWijkBreedtes shrinking a
 * line that is too wide. The corner is a property of the window; a shared list of followers is
 * called when it changes, and they read the property back.
 */
#include "uKvlDock.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QPointer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidgetItem>
#include <algorithm>

TKvlDock::TKvlDock(QWidget* ouder) : QLayout(ouder)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The dock never forces a minimum size on its widget: sizes are given.
    setSizeConstraint(QLayout::SetNoConstraint);
}

// The dock owns its layout items, not the widgets: deleting a QWidgetItem leaves its widget to the
// parent widget.
TKvlDock::~TKvlDock()
{
    for (auto& p : FPlekken)
        delete p.item;
}

// Creates the dock on first use, so merely asking gives a widget without a layout one; DockVan
// below looks without creating.
TKvlDock* TKvlDock::Van(QWidget* ouder)
{
    if (auto* d = qobject_cast<TKvlDock*>(ouder->layout()))
        return d;
    return new TKvlDock(ouder);
}

// Docking a widget again only changes its values: it keeps its turn in FPlekken, and a minimum
// width or automatic height set earlier stays in force.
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
    // Makes w a child of the widget this layout manages, which the coordinates given in
    // setGeometry rely on.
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

// Ownership of the item passes to the caller, as QLayout prescribes; the destructor no longer sees
// it.
QLayoutItem* TKvlDock::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = FPlekken[size_t(index)].item;
    FPlekken.erase(FPlekken.begin() + index);
    invalidate();
    return item;
}

// The result points into FPlekken, so it is valid only until a place is added, removed or moved.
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

// Order in FPlekken is docking order: among controls with the same edge the last one lies
// innermost, so a top control moved to the back ends up below the other top controls.
void TKvlDock::NaarAchter(QWidget* w)
{
    auto it = std::find_if(FPlekken.begin(), FPlekken.end(),
                           [w](const Plek& p) { return p.item->widget() == w; });
    if (it == FPlekken.end())
        return;
    // Copied before the erase, which invalidates the iterator.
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
// Gives the width asked for, which can be more than the widget has now if the row had to shrink.
// An undocked widget answers with its real width.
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
    // An automatic height depends on the width the control will get, so it is worked out from the
    // parent instead of from the widget's present width, which may predate the next layout pass.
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
void TKvlDock::ZetMinimumBreedte(QWidget* w, int b)
{
    if (Plek* p = Zoek(w)) { p->minimum = b; invalidate(); }
}
void TKvlDock::ZetHoogte(QWidget* w, int h)
{
    // A given height ends automatic height; otherwise HoogteVan would go on ignoring it.
    if (Plek* p = Zoek(w)) { p->hoogte = h; p->autoHoogte = false; invalidate(); }
}
void TKvlDock::ZetAutoHoogte(QWidget* w, bool aan)
{
    if (Plek* p = Zoek(w)) { p->autoHoogte = aan; invalidate(); }
}

// Automatic height goes first, then a given height of 0 or more, then the size hint. A negative
// hoogte therefore means "not given".
int TKvlDock::HoogteVan(const Plek& p, int breedte) const
{
    if (p.autoHoogte) {
        if (p.item->hasHeightForWidth())
            return std::max(0, p.item->heightForWidth(breedte));
        return std::max(0, p.item->sizeHint().height());
    }
    if (p.hoogte >= 0) {
        // For a nested bar that wraps, the given height is that of a single line; the bar grows
        // with the number of lines it needs at this width.
        if (const QWidget* w = p.item->widget())
            if (const auto* d = qobject_cast<const TKvlDock*>(w->layout()); d && d->Omslaan())
                return d->OmslaanHoogte(breedte, p.hoogte);
        return p.hoogte;
    }
    return std::max(0, p.item->sizeHint().height());
}

int TKvlDock::BreedteVan(const Plek& p) const
{
    if (p.breedte >= 0)
        return p.breedte;
    return std::max(0, p.item->sizeHint().width());
}

// Shrinks widths to fit ruimte, each in proportion to what it can give above its minimum. Three
// widths of 100 with minimum 50 in 200 are 100 too wide with 150 to give: each loses 100 * 50 /
// 150 = 33, and the one pixel left over comes off the first, giving 66, 67, 67.
std::vector<int> KvlWijkBreedtes(const std::vector<TKvlWijkBreedte>& rij, int ruimte)
{
    std::vector<int> uit;
    uit.reserve(rij.size());
    // 64 bits, because teVeel * eigen below can exceed an int even with ordinary widths.
    qint64 nodig = 0;
    qint64 speling = 0;
    for (const auto& c : rij) {
        const int b = std::max(0, c.breedte);
        uit.push_back(b);
        nodig += b;
        speling += b - std::clamp(c.minimum, 0, b);
    }
    const qint64 teVeel = nodig - std::max(0, ruimte);
    // Without slack nothing can shrink, and the division by speling further on would be by zero.
    if (teVeel <= 0 || speling == 0)
        return uit;
    // Even all the slack is not enough or just enough: everything goes to its minimum, and the
    // total may still be wider than ruimte.
    if (teVeel >= speling) {
        for (size_t i = 0; i < rij.size(); ++i)
            uit[i] = std::clamp(rij[i].minimum, 0, uit[i]);
        return uit;
    }
    // Shares rounded down; what rounding leaves goes to the first that can still give.
    qint64 gegeven = 0;
    for (size_t i = 0; i < rij.size(); ++i) {
        const qint64 eigen = uit[i] - std::clamp(rij[i].minimum, 0, uit[i]);
        const qint64 deel = teVeel * eigen / speling;
        uit[i] -= int(deel);
        gegeven += deel;
    }
    // One pass is enough: each control with slack lost less than a pixel to rounding, and since
    // teVeel is below speling each of them still has at least one pixel to give.
    for (size_t i = 0; i < rij.size() && gegeven < teVeel; ++i) {
        if (uit[i] > std::clamp(rij[i].minimum, 0, rij[i].breedte)) {
            --uit[i];
            ++gegeven;
        }
    }
    return uit;
}

// Returns for each control its line, its x from the left of the room and its width, in the order
// of rij. Everything stays on one line if wrapping is off or if the minimum widths and margins
// fit; only otherwise are more lines used.
std::vector<TKvlRijPlaats> KvlOmslaan(const std::vector<TKvlRijDeel>& rij, int ruimte, bool omslaan)
{
    const size_t n = rij.size();
    std::vector<TKvlRijPlaats> uit(n);
    const auto buiten = [&](size_t i, int b) { return rij[i].margeLinks + b + rij[i].margeRechts; };
    qint64 minimaal = 0;
    std::vector<TKvlWijkBreedte> wijk;
    int marges = 0;
    for (const auto& d : rij) {
        wijk.push_back({d.breedte, d.minimum});
        marges += d.margeLinks + d.margeRechts;
        minimaal += std::clamp(d.minimum, 0, std::max(0, d.breedte));
    }
    if (!omslaan || minimaal + marges <= ruimte) {
        const std::vector<int> b = KvlWijkBreedtes(wijk, ruimte - marges);
        int links = 0;
        // Left controls fill from the left and right ones from the right, so the first right
        // control in the list stands outermost.
        int rechts = ruimte;
        for (size_t i = 0; i < n; ++i) {
            if (rij[i].rechts) {
                uit[i] = {0, rechts - rij[i].margeRechts - b[i], b[i]};
                rechts -= buiten(i, b[i]);
            } else {
                uit[i] = {0, links + rij[i].margeLinks, b[i]};
                links += buiten(i, b[i]);
            }
        }
        return uit;
    }
    // More lines, each control at its own width.
    int rechts = ruimte;
    for (size_t i = 0; i < n; ++i) {
        if (!rij[i].rechts)
            continue;
        const int b = std::max(0, rij[i].breedte);
        uit[i] = {0, rechts - rij[i].margeRechts - b, b};
        rechts -= buiten(i, b);
    }
    int regel = 0;
    int x = 0;
    int grens = rechts;
    long eerste = -1;  // first control of the line
    long vorige = -1;  // last left control placed
    for (size_t i = 0; i < n; ++i) {
        if (rij[i].rechts)
            continue;
        int b = std::max(0, rij[i].breedte);
        if (eerste >= 0 && x + buiten(i, b) > grens) {
            ++regel;
            x = 0;
            // Later lines have no right controls and get the full width.
            grens = ruimte;
            eerste = long(i);
            if (vorige >= 0 && rij[size_t(vorige)].bijVolgende && uit[size_t(vorige)].regel == regel - 1
                && uit[size_t(vorige)].x != rij[size_t(vorige)].margeLinks) {
                const size_t j = size_t(vorige);
                uit[j] = {regel, rij[j].margeLinks, uit[j].breedte};
                x = buiten(j, uit[j].breedte);
                eerste = vorige;
            }
        }
        if (eerste < 0)
            eerste = long(i);
        // Still too wide for the line: shrink to what is left, but not below the minimum, so a
        // control can stick out past the limit.
        if (x + buiten(i, b) > grens)
            b = std::max(std::clamp(rij[i].minimum, 0, b), grens - x - rij[i].margeLinks - rij[i].margeRechts);
        uit[i] = {regel, x + rij[i].margeLinks, b};
        x += buiten(i, b);
        vorige = long(i);
    }
    return uit;
}

// How far a control may shrink in the side band; never more than its wanted width. A minimum set
// with ZetMinimumBreedte wins over the rules by type, and anything not named in those rules, such
// as a label or button, keeps its full width.
int TKvlDock::MinimumBreedteVan(const Plek& p) const
{
    const int b = BreedteVan(p);
    if (p.minimum >= 0)
        return std::min(b, p.minimum);
    const QWidget* w = p.item->widget();
    if (!w)
        return b;
    // Input fields give way, down to what still shows a few characters, or
    // to the minimum width a field was given (a prompt that must show whole).
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w))
        return std::min(b, std::max({60, w->minimumSizeHint().width(), w->minimumWidth()}));
    // An empty plain widget is a spacer.
    if (w->metaObject() == &QWidget::staticMetaObject && w->findChildren<QWidget*>().isEmpty())
        return 0;
    return b;
}

// Fills zij with the indexes in FPlekken of the visible side controls; result k belongs to
// FPlekken[zij[k]].
std::vector<TKvlRijPlaats> TKvlDock::ZijPlaatsen(int ruimte, std::vector<size_t>& zij) const
{
    zij.clear();
    std::vector<TKvlRijDeel> rij;
    int nodig = 0;
    for (size_t i = 0; i < FPlekken.size(); ++i) {
        const Plek& p = FPlekken[i];
        if ((p.uitlijn != KvlUitlijn::Links && p.uitlijn != KvlUitlijn::Rechts) || p.item->isEmpty())
            continue;
        zij.push_back(i);
        TKvlRijDeel d;
        d.breedte = BreedteVan(p);
        // Provisional: it stands only if the row fits, and then nobody has to shrink.
        d.minimum = d.breedte;
        d.margeLinks = p.marges.left();
        d.margeRechts = p.marges.right();
        d.rechts = p.uitlijn == KvlUitlijn::Rechts;
        // A label goes along to the next line with the control that follows it.
        d.bijVolgende = qobject_cast<const QLabel*>(p.item->widget()) != nullptr;
        nodig += d.margeLinks + d.breedte + d.margeRechts;
        rij.push_back(d);
    }
    // Minimum sizes are asked only when needed: a combo box measures all its items.
    if (nodig > ruimte)
        for (size_t k = 0; k < zij.size(); ++k)
            rij[k].minimum = MinimumBreedteVan(FPlekken[zij[k]]);
    return KvlOmslaan(rij, ruimte, FOmslaan);
}

// Line numbers start at 0; an empty row still counts as one line.
int TKvlDock::Regels(const std::vector<TKvlRijPlaats>& plaatsen)
{
    int regels = 1;
    for (const auto& p : plaatsen)
        regels = std::max(regels, p.regel + 1);
    return regels;
}

void TKvlDock::ZetOmslaan(bool aan, int tussen)
{
    FOmslaan = aan;
    FTussen = tussen;
    invalidate();
}

// Height of the whole bar when regelHoogte is that of a bar with one line, padding included. With
// 30 given, 2 padding above and below, a gap of 4 and three lines: 30 + 2 * (30 - 4 + 4) = 90.
int TKvlDock::OmslaanHoogte(int breedte, int regelHoogte) const
{
    const QMargins pad = contentsMargins();
    std::vector<size_t> zij;
    const int regels = Regels(ZijPlaatsen(breedte - pad.left() - pad.right(), zij));
    // Lines as high as the one given.
    return regelHoogte + (regels - 1) * std::max(0, regelHoogte - pad.top() - pad.bottom() + Tussen());
}

namespace {
// The pass of setGeometry in which an alignment has its turn. Top and bottom come before the sides
// and so span the full width. Alignments that get -1 are in no pass, and their widgets keep the
// geometry they have.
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

// links, boven, rechts and onder enclose the room still free. Top, bottom and side controls move
// these limits inwards; filling, content and centred controls leave them alone, so several of
// those can overlap.
void TKvlDock::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    const QMargins pad = contentsMargins();
    int links = r.left() + pad.left();
    int boven = r.top() + pad.top();
    int rechts = r.left() + r.width() - pad.right();   // exclusive
    int onder = r.top() + r.height() - pad.bottom();   // exclusive

    // The side controls share one band; a row wider than the room gives way
    // where it can instead of sliding its controls over each other, and a
    // wrapping bar puts the rest on more lines.
    std::vector<int> zijBreedte(FPlekken.size(), 0);
    // Stays empty as long as the side controls fit on one line; the Links and Rechts cases below
    // take that as the sign to dock one by one.
    std::vector<QRect> zijVak;
    {
        std::vector<size_t> zij;
        const std::vector<TKvlRijPlaats> plaatsen = ZijPlaatsen(rechts - links, zij);
        const int regels = Regels(plaatsen);
        for (size_t k = 0; k < zij.size(); ++k)
            zijBreedte[zij[k]] = plaatsen[k].breedte;
        if (FOmslaan && regels > 1) {
            zijVak.resize(FPlekken.size());
            // The reverse of OmslaanHoogte: a height of 90 with 4 padding leaves 86, and less two
            // gaps of 4 that is 78, or 26 for each of three lines.
            const int regelH = std::max(0, (onder - boven - (regels - 1) * Tussen()) / regels);
            for (size_t k = 0; k < zij.size(); ++k) {
                const QMargins m = FPlekken[zij[k]].marges;
                zijVak[zij[k]] = QRect(links + plaatsen[k].x, boven + plaatsen[k].regel * (regelH + Tussen()) + m.top(),
                                       plaatsen[k].breedte, std::max(0, regelH - m.top() - m.bottom()));
            }
        }
    }
    // The upper bound must match the highest number Orde gives, or that alignment is never placed.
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
                if (!zijVak.empty()) {
                    // The index follows from the address, so p has to be a reference into FPlekken
                    // and not a copy.
                    g = zijVak[size_t(&p - FPlekken.data())];
                    break;
                }
                const int b = zijBreedte[size_t(&p - FPlekken.data())];
                g = QRect(links + m.left(), boven + m.top(), b, vrijH);
                links += m.left() + b + m.right();
                break;
            }
            case KvlUitlijn::Rechts: {
                if (!zijVak.empty()) {
                    g = zijVak[size_t(&p - FPlekken.data())];
                    break;
                }
                const int b = zijBreedte[size_t(&p - FPlekken.data())];
                g = QRect(rechts - m.right() - b, boven + m.top(), b, vrijH);
                rechts -= m.left() + b + m.right();
                break;
            }
            case KvlUitlijn::Vullen:
                g = QRect(links + m.left(), boven + m.top(), vrijB, vrijH);
                break;
            case KvlUitlijn::Inhoud:
                // Measured from r itself: this control ignores the padding and whatever is docked
                // at the edges.
                g = QRect(r.left() + m.left(), r.top() + m.top(),
                          std::max(0, r.width() - m.left() - m.right()),
                          std::max(0, r.height() - m.top() - m.bottom()));
                break;
            case KvlUitlijn::Midden: {
                const int b = BreedteVan(p);
                const int h = HoogteVan(p, b);
                // Centred in the free room without regard to margins; a control larger than that
                // room sticks out on both sides.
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

// Side controls do not count here: they take the height they are given.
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
        } else if (p.uitlijn == KvlUitlijn::Vullen && p.hoogte > 0) {
            // A filling control docked with a height keeps at least that much:
            // a scroll box scrolls rather than squeeze it to nothing.
            h += p.marges.top() + p.hoogte + p.marges.bottom();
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

// Reports no minimum height, and a minimum width only after ZetMinimumUitInhoud, so by default the
// widget can be made smaller than its content.
QSize TKvlDock::minimumSize() const { return QSize(FMinimumUitInhoud ? NodigeBreedte() : 0, 0); }

// Sides and filling stand next to each other and add up; top, bottom and content controls span the
// width, so only the widest counts. Sides of 80 and 120 around a nested dock needing 300 make 500,
// which wins over a top bar needing 400; the padding is added to that.
int TKvlDock::NodigeBreedte() const
{
    // Only a nested dock reports a need; any other widget counts here for its margins alone.
    const auto genest = [](const Plek& p) {
        const QWidget* w = p.item->widget();
        const auto* d = w ? qobject_cast<const TKvlDock*>(w->layout()) : nullptr;
        return d ? d->NodigeBreedte() : 0;
    };
    int zij = 0, vullen = 0, rest = 0;
    for (const auto& p : FPlekken) {
        if (p.item->isEmpty())
            continue;
        const int m = p.marges.left() + p.marges.right();
        switch (p.uitlijn) {
        case KvlUitlijn::Links:
        case KvlUitlijn::Rechts:
            // A wrapping bar needs only room for its widest control.
            zij = FOmslaan ? std::max(zij, m + BreedteVan(p)) : zij + m + BreedteVan(p);
            break;
        case KvlUitlijn::Vullen:
            vullen = std::max(vullen, m + genest(p));
            break;
        case KvlUitlijn::Boven:
        case KvlUitlijn::Onder:
        case KvlUitlijn::Inhoud:
            rest = std::max(rest, m + genest(p));
            break;
        default:
            break;
        }
    }
    const QMargins pad = contentsMargins();
    return pad.left() + pad.right() + std::max(rest, zij + vullen);
}

void TKvlDock::ZetMinimumUitInhoud(bool aan)
{
    FMinimumUitInhoud = aan;
    invalidate();
}

Qt::Orientations TKvlDock::expandingDirections() const { return Qt::Horizontal | Qt::Vertical; }

void TKvlDock::invalidate()
{
    QLayout::invalidate();
    // A scroll box around this widget must learn the new content height.
    if (QWidget* w = parentWidget())
        w->updateGeometry();
}

namespace {
// Tells only that the parent has a dock, not that w is in it; the dock's own methods handle a
// widget they do not find.
TKvlDock* DockVan(const QWidget* w)
{
    if (!w || !w->parentWidget())
        return nullptr;
    return qobject_cast<TKvlDock*>(w->parentWidget()->layout());
}
}

// The widget needs a parent first, since the dock lives on the parent; the assert checks that in
// debug builds only.
void KvlDock(QWidget* w, KvlUitlijn uitlijn, QMargins marges, int breedte, int hoogte)
{
    Q_ASSERT(w->parentWidget());
    TKvlDock::Van(w->parentWidget())->Voeg(w, uitlijn, marges, breedte, hoogte);
}
// The new widget fills what is free in its parent and gets a dock of its own at once, ready for
// children.
QWidget* KvlVulVlak(QWidget* ouder)
{
    auto* w = new QWidget(ouder);
    KvlDock(w, KvlUitlijn::Vullen);
    TKvlDock::Van(w);
    return w;
}
void KvlZetUitlijn(QWidget* w, KvlUitlijn u) { if (auto* d = DockVan(w)) d->ZetUitlijn(w, u); }
void KvlZetMarges(QWidget* w, QMargins m) { if (auto* d = DockVan(w)) d->ZetMarges(w, m); }
// With no dock on the parent the widget is resized directly. If there is a dock but w was never
// added to it, nothing happens.
void KvlZetBreedte(QWidget* w, int b)
{
    if (auto* d = DockVan(w)) d->ZetBreedte(w, b); else w->resize(b, w->height());
}
void KvlZetMinimumBreedte(QWidget* w, int b)
{
    if (auto* d = DockVan(w)) d->ZetMinimumBreedte(w, b);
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
// Padding is the space inside w around its own children, so it goes to the dock on w; margins lie
// outside w and go to the dock on its parent.
void KvlZetOpvulling(QWidget* w, QMargins m) { TKvlDock::Van(w)->setContentsMargins(m); }

// ---------- the window's free corner ----------

namespace {

// The QPointer turns null when the widget is destroyed, which keeps Pas from being called for a
// widget that is gone.
struct TVolger {
    QPointer<QWidget> W;
    std::function<void()> Pas;
};
// One list for all windows; KvlZetVrijeHoek picks out the followers in its own window. Entries of
// destroyed widgets are cleared at the next registration or change.
std::vector<TVolger>& HoekVolgers()
{
    static std::vector<TVolger> lijst;
    return lijst;
}

// Widens the right padding of a widget as far as the free corner covers it. It is a child of that
// widget and is deleted with it. FBasis is the padding at construction and is not read again, so
// padding set later is replaced at the next adjustment.
class THoekHouder : public QObject {
public:
    explicit THoekHouder(QWidget* vlak) : QObject(vlak), FVlak(vlak), FBasis(TKvlDock::Van(vlak)->contentsMargins())
    {
        vlak->installEventFilter(this);
        KvlVolgVrijeHoek(vlak, [this] { Pas(); });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == FVlak && (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show))
            Pas();
        // Only watches: the widget still has to handle the event itself.
        return false;
    }

private:
    void Pas()
    {
        QMargins m = FBasis;
        // The larger of the two, not the sum: a padding of 8 under a corner covering 120 becomes
        // 120, and returns to 8 once the corner no longer reaches the widget.
        m.setRight(std::max(FBasis.right(), KvlHoekRuimteVan(FVlak).Rechts));
        TKvlDock* dock = TKvlDock::Van(FVlak);
        if (dock->contentsMargins() != m)
            dock->setContentsMargins(m);
    }
    QWidget* FVlak;
    QMargins FBasis;
};

} // namespace

// The corner is in the window's own coordinates. An unset property reads as a null rectangle, so
// setting a null one on a fresh window counts as no change.
void KvlZetVrijeHoek(QWidget* venster, const QRect& hoek)
{
    if (!venster || venster->property("kvlVrijeHoek").toRect() == hoek)
        return;
    // Stored before the followers run, because they read the corner back from the window.
    venster->setProperty("kvlVrijeHoek", hoek);
    auto& volgers = HoekVolgers();
    std::erase_if(volgers, [](const TVolger& v) { return v.W.isNull(); });
    // A copy: a follower may add another while it adapts.
    const std::vector<TVolger> nu = volgers;
    // W is tested again for each follower, since an earlier one may have destroyed this widget
    // while adapting.
    for (const TVolger& v : nu)
        if (v.W && v.W->window() == venster)
            v.Pas();
}

QRect KvlVrijeHoek(const QWidget* venster)
{
    return venster ? venster->property("kvlVrijeHoek").toRect() : QRect();
}

// How much of vak is covered, measured from its right edge and from its top, so the corner is
// taken to lie at the top right. QRect's right and bottom are inclusive, hence the + 1: a vak of
// 800 by 600 at 0,0 and a corner 100 wide and 30 high at x 700 give 799 - 700 + 1 = 100 and 29 - 0
// + 1 = 30.
TKvlHoekRuimte KvlHoekRuimte(const QRect& vak, const QRect& hoek)
{
    if (hoek.isEmpty() || vak.isEmpty() || vak.right() < hoek.left() || vak.left() > hoek.right() ||
        vak.bottom() < hoek.top() || vak.top() > hoek.bottom())
        return {};
    return {std::min(vak.width(), vak.right() - hoek.left() + 1), std::min(vak.height(), vak.bottom() - hoek.top() + 1)};
}

// Brings w to window coordinates first, as the corner is stored in those. The window itself gets
// an empty result.
TKvlHoekRuimte KvlHoekRuimteVan(const QWidget* w)
{
    if (!w)
        return {};
    const QWidget* venster = w->window();
    if (venster == w)
        return {};
    return KvlHoekRuimte(QRect(w->mapTo(venster, QPoint(0, 0)), w->size()), KvlVrijeHoek(venster));
}

// Only registers: pas first runs at the next change of the corner, so a caller that needs the
// present state has to ask for it. Registering twice makes both callbacks run.
void KvlVolgVrijeHoek(QWidget* w, std::function<void()> pas)
{
    if (!w || !pas)
        return;
    auto& volgers = HoekVolgers();
    std::erase_if(volgers, [](const TVolger& v) { return v.W.isNull(); });
    volgers.push_back({w, std::move(pas)});
}

// Set the padding of vlak before this call, as the holder takes it as its base. The holder belongs
// to vlak, so nobody needs to keep the pointer.
void KvlHoudHoekVrij(QWidget* vlak)
{
    if (vlak)
        new THoekHouder(vlak);
}
