#include "uKvlBouw.h"
#include "uKvlEenMelding.h"
#include "uKvlEenmaal.h"
#include "uKvlOpenDialoog.h"
#include "uKvlOpschrift.h"

#include "uDatum.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegion>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QTimeZone>
#include <QTimer>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <utility>

namespace {
int Px(float f) { return int(std::lround(f)); }
}

// ---------- keyboard and assistive technology ----------

namespace {

bool IsTabStop(const QWidget* w)
{
    return w && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && !w->focusProxy();
}

// What assistive technology sees of a surface that takes clicks: a button
// (or the role it was given) named by its caption, with its chosen state,
// that can be pressed.
class TKvlVlakToegang : public QAccessibleWidget {
public:
    explicit TKvlVlakToegang(TKvlVlak* v) : QAccessibleWidget(v, QAccessible::Button) {}
    TKvlVlak* Vlak() const { return static_cast<TKvlVlak*>(widget()); }
    // Asked each time: the interface is made (and kept) at the first query,
    // which may come while the surface is still being built.
    QAccessible::Role role() const override
    {
        return Vlak()->Rol() >= 0 ? QAccessible::Role(Vlak()->Rol()) : QAccessible::Client;
    }
    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty() && Vlak()->Rol() >= 0) {
            // The captions drawn on it, in reading order.
            QStringList delen;
            for (const QLabel* l : Vlak()->findChildren<QLabel*>())
                if (!l->isHidden() && !l->text().trimmed().isEmpty())
                    delen << l->text().simplified();
            s = delen.join(QStringLiteral(", "));
        }
        return s;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (Vlak()->Kiesbaar()) {
            s.checkable = true;
            s.checked = Vlak()->KiesStaat();
        }
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList namen = QAccessibleWidget::actionNames();
        if (Vlak()->Bedienbaar() && Vlak()->OpKlik && Vlak()->isEnabled())
            namen.prepend(pressAction());
        return namen;
    }
    void doAction(const QString& actie) override
    {
        if (actie == pressAction())
            Vlak()->Activeer();
        else
            QAccessibleWidget::doAction(actie);
    }
};

QAccessibleInterface* VlakToegang(const QString& klasse, QObject* o)
{
    if (klasse != QLatin1String("TKvlVlak"))
        return nullptr;
    auto* v = qobject_cast<TKvlVlak*>(o);
    return v ? new TKvlVlakToegang(v) : nullptr;
}

// Memos of this program hold one text each (a note, a report, a question):
// Tab moves on to the next field instead of typing a tab character.
class TMemoTab : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Polish) {
            if (auto* m = qobject_cast<QPlainTextEdit*>(o))
                m->setTabChangesFocus(true);
            else if (auto* t = qobject_cast<QTextEdit*>(o))
                t->setTabChangesFocus(true);
        }
        return false;
    }
};

// What the user hears of digits and an Enter that reached a control taking
// no text: a barcode scanned there.
QString ScanNietGebruikt(const QString& code)
{
    return QStringLiteral("\"") + code +
           QStringLiteral("\" is niet gebruikt: typ cijfers in een invoerveld, niet in een keuzelijst of op een knop.");
}

bool InDialoog(const QWidget* w)
{
    if (qobject_cast<QDialog*>(w->window()))
        return true;
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const TKvlDimLaag*>(p))
            return true;
    return false;
}

// Outside a dialog Qt's push buttons let Enter pass (auto-default is a
// dialog's): a bare Enter on a focused button of a screen presses it once,
// as Space does. Dialogs keep their own Enter: Qt's window dialogs and the
// card dialogs' layer, which presses the focused button itself.
class TKnopEnter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Digits count towards a scan only while the button keeps the focus.
        if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && o == FOp)
            FGetypt.clear();
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (Gescand(o, k))
            return true;
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* knop = qobject_cast<QPushButton*>(o);
        if (!knop || !knop->hasFocus() || qobject_cast<QDialog*>(knop->window()))
            return false;
        for (QWidget* p = knop->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<TKvlDimLaag*>(p))
                return false;
        // A held Enter presses once, and its repeats reach nothing else.
        if (!k->isAutoRepeat() && knop->isEnabled())
            knop->click();
        return true;
    }

private:
    // Digits typed on a focused button of a screen (a push button, a drawn
    // one, a menu item) are a barcode scanned there: the Enter that ends
    // them presses nothing, and the user hears of it. A dialog's layer
    // does the same for its own controls.
    bool Gescand(QObject* o, const QKeyEvent* k)
    {
        auto* w = qobject_cast<QWidget*>(o);
        // Only the key as it reaches the focused control, not as it is
        // passed on to the controls around it.
        if (!w || w != QApplication::focusWidget())
            return false;
        auto* vlak = qobject_cast<TKvlVlak*>(w);
        const bool knop = qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w) || (vlak && vlak->OpKlik);
        const bool cijfer = k->text().size() == 1 && k->text().at(0).isDigit();
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (!knop || InDialoog(w)) {
            FGetypt.clear();
            return false;
        }
        if (w != FOp) {
            FOp = w;
            FGetypt.clear();
        }
        if (cijfer) {
            FGetypt += k->text();
            return false;
        }
        if (enter && !FGetypt.isEmpty()) {
            KvlMelding(ScanNietGebruikt(std::exchange(FGetypt, QString())));
            return true;
        }
        FGetypt.clear();
        return false;
    }

    QPointer<QWidget> FOp;
    QString FGetypt;
};

void InstalleerToetsen()
{
    // Programs without widgets (the services' tests) have nothing to install.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    QAccessible::installFactory(VlakToegang);
    app->installEventFilter(new TMemoTab(app));
    app->installEventFilter(new TKnopEnter(app));
}
Q_COREAPP_STARTUP_FUNCTION(InstalleerToetsen)

} // namespace

QWidget* KvlEersteFocus(QWidget* binnen)
{
    if (!binnen)
        return nullptr;
    for (QWidget* w = binnen->nextInFocusChain(); w && w != binnen; w = w->nextInFocusChain())
        if (binnen->isAncestorOf(w) && IsTabStop(w))
            return w;
    return nullptr;
}

bool KvlFocusRond(QWidget* binnen, bool vooruit)
{
    if (!binnen)
        return false;
    std::vector<QWidget*> stops;
    for (QWidget* w = binnen->nextInFocusChain(); w && w != binnen; w = w->nextInFocusChain())
        if (binnen->isAncestorOf(w) && IsTabStop(w))
            stops.push_back(w);
    if (stops.empty())
        return false;
    QWidget* nu = QApplication::focusWidget();
    // A control that lends its focus to an inner one (a combo's edit) counts as itself.
    while (nu && nu != binnen && std::find(stops.begin(), stops.end(), nu) == stops.end())
        nu = nu->parentWidget();
    const auto it = std::find(stops.begin(), stops.end(), nu);
    const long n = long(stops.size());
    long i = it == stops.end() ? (vooruit ? -1 : n) : long(it - stops.begin());
    i = ((vooruit ? i + 1 : i - 1) % n + n) % n;
    QWidget* doel = stops[size_t(i)];
    doel->setFocus(vooruit ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    for (QWidget* p = doel->parentWidget(); p && p != binnen; p = p->parentWidget())
        if (auto* sa = qobject_cast<QScrollArea*>(p))
            sa->ensureWidgetVisible(doel);
    return true;
}

void KvlZetHoofdControl(QWidget* c)
{
    if (c)
        c->setProperty("kvlHoofdControl", true);
}

QWidget* KvlHoofdControl(QWidget* binnen)
{
    if (!binnen)
        return nullptr;
    for (QWidget* w : binnen->findChildren<QWidget*>())
        if (w->property("kvlHoofdControl").toBool() && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

void KvlLabelVoor(QLabel* kop, QWidget* veld)
{
    // A blank caption (one that only keeps a row's fields in line) names
    // nothing: it would hide a button's own text.
    if (!kop || !veld || kop->text().trimmed().isEmpty())
        return;
    // Tied to a field, the label reads "&" as a shortcut mark: the caption
    // it holds is shown as written. A label tied before holds it so already.
    if (!kop->buddy())
        KvlZetOpschrift(kop, kop->text());
    kop->setBuddy(veld);
    if (veld->accessibleName().isEmpty())
        veld->setAccessibleName(KvlOpschriftGelezen(kop->text()));
}

// ---------- TKvlVlak ----------

TKvlVlak::TKvlVlak(QWidget* ouder) : QWidget(ouder) {}

void TKvlVlak::ZetVulling(TAlphaColor kleur) { FVulling = kleur; update(); }
void TKvlVlak::ZetRand(TAlphaColor kleur, qreal dikte) { FRand = kleur; FRandDikte = dikte; update(); }
void TKvlVlak::ZetHoek(qreal hoek, bool alleenBoven) { FHoek = hoek; FAlleenBoven = alleenBoven; update(); }
void TKvlVlak::ZetRaakbaar(bool aan)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !aan);
    KiesFocusBeleid();
}

void TKvlVlak::ZetBedienbaar(bool aan)
{
    FBedienbaar = aan ? 1 : 0;
    KiesFocusBeleid();
}

bool TKvlVlak::Bedienbaar() const
{
    if (FBedienbaar >= 0)
        return FBedienbaar == 1;
    return OpKlik && !testAttribute(Qt::WA_TransparentForMouseEvents);
}

void TKvlVlak::KiesFocusBeleid()
{
    // Tab only: a click on a drawn button leaves the focus in the field
    // the user was typing in, as before.
    const Qt::FocusPolicy beleid = Bedienbaar() ? Qt::TabFocus : Qt::NoFocus;
    if (focusPolicy() != beleid)
        setFocusPolicy(beleid);
}

void TKvlVlak::Activeer()
{
    if (OpKlik && isEnabled()) {
        auto f = OpKlik;  // the handler may replace or dispose of this control
        f();
    }
}

int TKvlVlak::Rol() const
{
    if (FRol >= 0)
        return FRol;
    return Bedienbaar() ? int(QAccessible::Button) : -1;
}

void TKvlVlak::ZetKiesbaar(bool kiesbaar, bool gekozen)
{
    const bool was = FKiesStaat;
    FKiesbaar = kiesbaar;
    FKiesStaat = gekozen;
    if (was != gekozen && QAccessible::isActive()) {
        QAccessible::State s;
        s.checked = true;
        QAccessibleStateChangeEvent ev(this, s);
        QAccessible::updateAccessibility(&ev);
    }
}

bool TKvlVlak::event(QEvent* e)
{
    // Handlers are set after construction: the policy is settled when the
    // surface is first laid out, and again whenever it is shown.
    if (e->type() == QEvent::Polish || e->type() == QEvent::Show)
        KiesFocusBeleid();
    return QWidget::event(e);
}

void TKvlVlak::keyPressEvent(QKeyEvent* e)
{
    if (OpToets && OpToets(e)) {
        e->accept();
        return;
    }
    const bool kaal = !(e->modifiers() & ~Qt::KeypadModifier);
    const int k = e->key();
    // Only its own keys press it: Enter that a field inside it passes on
    // (a line edit ignores Enter) is not a press of the surface.
    if (kaal && hasFocus() && Bedienbaar() && OpKlik
        && (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter)) {
        e->accept();
        if (!e->isAutoRepeat())
            Activeer();
        return;
    }
    e->ignore();
}

void TKvlVlak::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    update();
}

void TKvlVlak::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

void TKvlVlak::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal d = (FRand >> 24) ? FRandDikte : 0;
    QRectF r = QRectF(rect()).adjusted(d / 2, d / 2, -d / 2, -d / 2);
    QPainterPath pad;
    if (FHoek <= 0) {
        pad.addRect(r);
    } else if (!FAlleenBoven) {
        pad.addRoundedRect(r, FHoek, FHoek);
    } else {
        const qreal h = std::min(FHoek, std::min(r.width(), r.height()) / 2);
        pad.moveTo(r.left(), r.bottom());
        pad.lineTo(r.left(), r.top() + h);
        pad.arcTo(QRectF(r.left(), r.top(), 2 * h, 2 * h), 180, -90);
        pad.lineTo(r.right() - h, r.top());
        pad.arcTo(QRectF(r.right() - 2 * h, r.top(), 2 * h, 2 * h), 90, -90);
        pad.lineTo(r.right(), r.bottom());
        pad.closeSubpath();
    }
    if (FVulling >> 24)
        p.fillPath(pad, KvlKleur(FVulling));
    if (d > 0) {
        p.setPen(QPen(KvlKleur(FRand), d));
        p.drawPath(pad);
    }
    if (hasFocus() && (focusPolicy() & Qt::TabFocus)) {
        // The focus frame: 2 px just inside the edge, light on a dark fill.
        TAlphaColor kleur = FFocusKleur;
        if (!kleur) {
            const QColor c = KvlKleur(FVulling);
            kleur = (FVulling >> 24) && c.lightnessF() < 0.5 ? 0xFFFFFFFF : Thema().Primair;
        }
        const QRectF f = QRectF(rect()).adjusted(2, 2, -2, -2);
        const qreal h = std::max<qreal>(0, FHoek - 1);
        p.setPen(QPen(KvlKleur(kleur), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(f, h, h);
    }
}

void TKvlVlak::mousePressEvent(QMouseEvent* e)
{
    // A surface that takes clicks keeps them from what lies beneath.
    if (e->button() == Qt::LeftButton)
        FIngedrukt = true;
    e->accept();
}

void TKvlVlak::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    const bool was = FIngedrukt;
    FIngedrukt = false;
    if (!was || e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    Activeer();
}

void TKvlVlak::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double-click is not a second click: the first
    // press and release already were the one activation.
    e->accept();
}

void TKvlVlak::enterEvent(QEnterEvent*)
{
    if (OpBinnen) { auto f = OpBinnen; f(); }
}

void TKvlVlak::leaveEvent(QEvent*)
{
    if (OpBuiten) { auto f = OpBuiten; f(); }
}

// ---------- TKvlLabel ----------

TKvlLabel::TKvlLabel(QWidget* ouder, const QString& tekst) : QLabel(ouder)
{
    setTextFormat(Qt::PlainText);
    setText(tekst);
    ZetKleur(FKleur);
}

void TKvlLabel::ZetLetter(qreal grootte, bool vet)
{
    QFont f = font();
    f.setPixelSize(std::max(1, int(std::lround(grootte))));
    f.setBold(vet);
    setFont(f);
}

void TKvlLabel::ZetKleur(TAlphaColor kleur)
{
    FKleur = kleur;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, KvlKleur(kleur));
    pal.setColor(QPalette::Text, KvlKleur(kleur));
    setPalette(pal);
}

void TKvlLabel::ZetAfkappen(bool aan) { FAfkappen = aan; update(); }
void TKvlLabel::ZetRaakbaar(bool aan) { setAttribute(Qt::WA_TransparentForMouseEvents, !aan); }

bool TKvlLabel::Afgekapt() const
{
    if (!FAfkappen || wordWrap())
        return false;
    const QFontMetrics fm(font());
    const int ruimte = contentsRect().width();
    const QStringList regels = text().split(QLatin1Char('\n'));
    return std::any_of(regels.begin(), regels.end(), [&](const QString& r) { return fm.horizontalAdvance(r) > ruimte; });
}

bool TKvlLabel::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && Afgekapt()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(e);
}

void TKvlLabel::paintEvent(QPaintEvent* e)
{
    if (!FAfkappen || wordWrap()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setFont(font());
    p.setPen(KvlKleur(FKleur));
    const QRect r = contentsRect();
    const QFontMetrics fm(font());
    // Tied to a field, the text is a caption with Qt's marks.
    const int merk = buddy() ? int(Qt::TextShowMnemonic) : 0;
    QStringList regels = text().split(QLatin1Char('\n'));
    for (auto& regel : regels)
        regel = fm.elidedText(regel, Qt::ElideRight, r.width(), merk);
    p.drawText(r, int(alignment()) | merk, regels.join(QLatin1Char('\n')));
}

// ---------- TKvlLijn ----------

TKvlLijn::TKvlLijn(QWidget* ouder, Soort soort, TAlphaColor kleur) : QWidget(ouder), FSoort(soort), FKleur(kleur)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TKvlLijn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (FSoort == Soort::Onder)
        p.fillRect(QRect(0, height() - 1, width(), 1), KvlKleur(FKleur));
    else
        p.fillRect(QRect(0, 0, 1, height()), KvlKleur(FKleur));
}

// ---------- SVG path ----------

namespace {
class PadLezer {
public:
    explicit PadLezer(const QString& s) : FS(s) {}
    void SlaOver()
    {
        while (FI < FS.size() && (FS[FI].isSpace() || FS[FI] == QLatin1Char(',')))
            ++FI;
    }
    bool Eind() { SlaOver(); return FI >= FS.size(); }
    bool IsCommando()
    {
        SlaOver();
        return FI < FS.size() && FS[FI].isLetter() && FS[FI] != QLatin1Char('e') && FS[FI] != QLatin1Char('E');
    }
    QChar Commando() { return FS[FI++]; }
    bool Getal(qreal& uit)
    {
        SlaOver();
        const qsizetype start = FI;
        if (FI < FS.size() && (FS[FI] == QLatin1Char('-') || FS[FI] == QLatin1Char('+')))
            ++FI;
        bool punt = false, cijfer = false;
        while (FI < FS.size()) {
            const QChar c = FS[FI];
            if (c.isDigit()) { cijfer = true; ++FI; }
            else if (c == QLatin1Char('.') && !punt) { punt = true; ++FI; }
            else break;
        }
        if (cijfer && FI < FS.size() && (FS[FI] == QLatin1Char('e') || FS[FI] == QLatin1Char('E'))) {
            qsizetype j = FI + 1;
            if (j < FS.size() && (FS[j] == QLatin1Char('-') || FS[j] == QLatin1Char('+')))
                ++j;
            if (j < FS.size() && FS[j].isDigit()) {
                FI = j;
                while (FI < FS.size() && FS[FI].isDigit())
                    ++FI;
            }
        }
        if (!cijfer) {
            FI = start;
            return false;
        }
        bool ok = false;
        uit = FS.mid(start, FI - start).toDouble(&ok);
        return ok;
    }

private:
    const QString& FS;
    qsizetype FI = 0;
};
}

QPainterPath KvlSvgPad(const QString& data)
{
    QPainterPath pad;
    PadLezer l(data);
    QChar cmd;
    QPointF p, start, laatsteC;
    QChar vorige;
    while (!l.Eind()) {
        if (l.IsCommando())
            cmd = l.Commando();
        else if (cmd.isNull())
            break;
        const bool rel = cmd.isLower();
        const QChar c = cmd.toUpper();
        const QPointF basis = rel ? p : QPointF();
        qreal a[7];
        auto lees = [&](int n) {
            for (int i = 0; i < n; ++i)
                if (!l.Getal(a[i]))
                    return false;
            return true;
        };
        if (c == QLatin1Char('Z')) {
            pad.closeSubpath();
            p = start;
            vorige = c;
            cmd = QChar();  // a number after z needs a new command
            continue;
        }
        if (c == QLatin1Char('M')) {
            if (!lees(2)) break;
            p = basis + QPointF(a[0], a[1]);
            pad.moveTo(p);
            start = p;
            cmd = rel ? QLatin1Char('l') : QLatin1Char('L');  // further pairs are lines
        } else if (c == QLatin1Char('L')) {
            if (!lees(2)) break;
            p = basis + QPointF(a[0], a[1]);
            pad.lineTo(p);
        } else if (c == QLatin1Char('H')) {
            if (!lees(1)) break;
            p.setX((rel ? p.x() : 0) + a[0]);
            pad.lineTo(p);
        } else if (c == QLatin1Char('V')) {
            if (!lees(1)) break;
            p.setY((rel ? p.y() : 0) + a[0]);
            pad.lineTo(p);
        } else if (c == QLatin1Char('C')) {
            if (!lees(6)) break;
            const QPointF c1 = basis + QPointF(a[0], a[1]), c2 = basis + QPointF(a[2], a[3]);
            p = basis + QPointF(a[4], a[5]);
            pad.cubicTo(c1, c2, p);
            laatsteC = c2;
        } else if (c == QLatin1Char('S')) {
            if (!lees(4)) break;
            const QPointF c1 = (vorige == QLatin1Char('C') || vorige == QLatin1Char('S')) ? 2 * p - laatsteC : p;
            const QPointF c2 = basis + QPointF(a[0], a[1]);
            p = basis + QPointF(a[2], a[3]);
            pad.cubicTo(c1, c2, p);
            laatsteC = c2;
        } else if (c == QLatin1Char('Q')) {
            if (!lees(4)) break;
            const QPointF c1 = basis + QPointF(a[0], a[1]);
            p = basis + QPointF(a[2], a[3]);
            pad.quadTo(c1, p);
            laatsteC = c1;
        } else if (c == QLatin1Char('T')) {
            if (!lees(2)) break;
            const QPointF c1 = (vorige == QLatin1Char('Q') || vorige == QLatin1Char('T')) ? 2 * p - laatsteC : p;
            p = basis + QPointF(a[0], a[1]);
            pad.quadTo(c1, p);
            laatsteC = c1;
        } else if (c == QLatin1Char('A')) {
            // Arcs are drawn as their chord; the icons of this client use none.
            if (!lees(7)) break;
            p = basis + QPointF(a[5], a[6]);
            pad.lineTo(p);
        } else {
            break;
        }
        vorige = c;
    }
    return pad;
}

TKvlIcoonVlak::TKvlIcoonVlak(QWidget* ouder, const QString& padData, TAlphaColor kleur, int grootte)
    : QWidget(ouder), FPad(KvlSvgPad(padData)), FKleur(kleur), FGrootte(grootte)
{
}

void TKvlIcoonVlak::paintEvent(QPaintEvent*)
{
    const QRectF b = FPad.boundingRect();
    if (b.isEmpty() || width() <= 0 || height() <= 0)
        return;
    // Fit: the path's bounds scaled into the icon's square, centred, aspect
    // kept; docking may stretch the box, the icon keeps its size.
    const qreal bw = FGrootte > 0 ? std::min(width(), FGrootte) : width();
    const qreal bh = FGrootte > 0 ? std::min(height(), FGrootte) : height();
    const qreal s = std::min(bw / b.width(), bh / b.height());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate((width() - b.width() * s) / 2, (height() - b.height() * s) / 2);
    p.scale(s, s);
    p.translate(-b.topLeft());
    p.fillPath(FPad, KvlKleur(FKleur));
}

// ---------- TKvlScroll ----------

TKvlScroll::TKvlScroll(QWidget* ouder) : QScrollArea(ouder)
{
    setFrameShape(QFrame::NoFrame);
    // A container: its controls are the Tab stops (a control given the
    // focus is scrolled into view).
    setFocusPolicy(Qt::NoFocus);
    // Sideways only when the fields of a row need more than the window has.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    FInhoud = new QWidget;
    TKvlDock::Van(FInhoud)->ZetMinimumUitInhoud(true);
    setWidget(FInhoud);
    // A control that gets the focus from outside (Shift+Tab from the
    // screen into the side menu) is scrolled into view as well.
    // A click leaves the page where it is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nu) {
        if (nu && QApplication::mouseButtons() == Qt::NoButton && FInhoud->isAncestorOf(nu))
            ensureWidgetVisible(nu, 0, 0);
    });
    // The parent's fill shows through.
    FInhoud->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

QWidget* KvlDoel(QWidget* ouder)
{
    if (auto* s = qobject_cast<TKvlScroll*>(ouder))
        return s->Inhoud();
    return ouder;
}

// ---------- builders ----------

TKvlKnopVlak::TKvlKnopVlak(QWidget* ouder) : TKvlVlak(ouder) {}
QString TKvlKnopVlak::Tekst() const { return FTekst ? FTekst->text() : QString(); }

void KvlAchteraan(QWidget* w)
{
    if (w && w->parentWidget())
        if (auto* d = qobject_cast<TKvlDock*>(w->parentWidget()->layout()))
            d->NaarAchter(w);
}

TKvlLabel* KvlTekst(QWidget* ouder, const QString& tekst, qreal grootte, TAlphaColor kleur, bool vet)
{
    const TKvlThema t = Thema();
    auto* l = new TKvlLabel(KvlDoel(ouder), tekst);
    l->ZetLetter(grootte, vet);
    l->ZetKleur(kleur ? kleur : t.Tekst);
    l->setWordWrap(true);
    l->ZetRaakbaar(false);
    KvlDock(l, KvlUitlijn::Boven, QMargins(Px(t.Marge), 4, Px(t.Marge), 4));
    KvlZetAutoHoogte(l, true);
    return l;
}

void KvlRuimte(QWidget* ouder, int hoogte)
{
    auto* w = new QWidget(KvlDoel(ouder));
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    KvlDock(w, KvlUitlijn::Boven, {}, -1, hoogte);
}

QLineEdit* KvlZoekVeld(QWidget* ouder, const QString& prompt)
{
    const TKvlThema t = Thema();
    auto* e = new QLineEdit(KvlDoel(ouder));
    e->setPlaceholderText(prompt);
    e->setClearButtonEnabled(false);
    KvlDock(e, KvlUitlijn::Boven, QMargins(Px(t.Marge), 8, Px(t.Marge), 4), -1, ThemaIsDesktop(t) ? 28 : 36);
    return e;
}

namespace {
TKvlLabel* MaakVeldKop(QWidget* ouder, const QString& kop)
{
    if (kop.isEmpty())
        return nullptr;
    const TKvlThema t = Thema();
    auto* l = new TKvlLabel(KvlDoel(ouder), kop);
    l->ZetLetter(t.KleinGrootte);
    l->ZetKleur(t.TekstZacht);
    l->ZetRaakbaar(false);
    KvlDock(l, KvlUitlijn::Boven, QMargins(Px(t.Marge) + 4, 10, Px(t.Marge), 0), -1, Px(t.KleinGrootte) + 8);
    return l;
}
}

void KvlVeldKop(QWidget* ouder, const QString& kop) { MaakVeldKop(ouder, kop); }

QLineEdit* KvlVeld(QWidget* ouder, const QString& kop, const QString& prompt)
{
    const TKvlThema t = Thema();
    TKvlLabel* l = MaakVeldKop(ouder, kop);
    auto* e = new QLineEdit(KvlDoel(ouder));
    e->setPlaceholderText(prompt);
    KvlDock(e, KvlUitlijn::Boven, QMargins(Px(t.Marge), 4, Px(t.Marge), 4), -1, ThemaIsDesktop(t) ? 28 : 36);
    KvlLabelVoor(l, e);
    return e;
}

QPlainTextEdit* KvlMemoVeld(QWidget* ouder, const QString& kop, int hoogte)
{
    const TKvlThema t = Thema();
    TKvlLabel* l = MaakVeldKop(ouder, kop);
    auto* m = new QPlainTextEdit(KvlDoel(ouder));
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    KvlDock(m, KvlUitlijn::Boven, QMargins(Px(t.Marge), 4, Px(t.Marge), 4), -1, hoogte);
    KvlLabelVoor(l, m);
    return m;
}

void KvlMemoMax(QPlainTextEdit* m, int max)
{
    // The change is noted as it happens and cut once the edit is complete. A
    // text set by the program arrives with undo switched off: only typing
    // and pasting are held to the limit.
    auto stuk = std::make_shared<std::pair<int, int>>(0, 0);
    QObject::connect(m->document(), &QTextDocument::contentsChange, m, [m, stuk](int pos, int, int erbij) {
        *stuk = m->document()->isUndoRedoEnabled() && erbij > 0 ? std::pair(pos, pos + erbij) : std::pair(0, 0);
    });
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, max, stuk] {
        const auto [van, tot] = std::exchange(*stuk, std::pair(0, 0));
        const QString tekst = m->toPlainText();
        qsizetype teVeel = MetCrLf(tekst).size() - max;
        const int eind = std::min(tot, int(tekst.size()));
        int begin = eind;
        while (begin > van && teVeel > 0)
            teVeel -= tekst[--begin] == u'\n' ? 2 : 1;
        if (begin == eind)
            return;
        QTextCursor c(m->document());
        c.setPosition(begin);
        c.setPosition(eind, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        m->setTextCursor(c);
    });
}

TKvlKnopVlak* KvlKnop(QWidget* ouder, const QString& tekst, int soort, TProc opKlik)
{
    const TKvlThema t = Thema();
    auto* k = new TKvlKnopVlak(KvlDoel(ouder));
    KvlDock(k, KvlUitlijn::Boven, QMargins(Px(t.Marge), 6, Px(t.Marge), 0), -1, Px(t.KnopHoogte));
    k->ZetHoek(t.Dichtheid == 1 ? t.KnopHoogte / 2 : t.Hoek);
    k->setCursor(Qt::PointingHandCursor);
    k->OpKlik = std::move(opKlik);
    // After the action: a button with one is a Tab stop from the start.
    k->ZetRaakbaar(true);
    k->setAccessibleName(tekst);
    k->FTekst = new TKvlLabel(k, tekst);
    k->FTekst->setAlignment(Qt::AlignCenter);
    k->FTekst->ZetRaakbaar(false);
    KvlDock(k->FTekst, KvlUitlijn::Vullen);
    if (soort == 0) {
        k->ZetVulling(t.Primair);
        k->FTekst->ZetKleur(0xFFFFFFFF);
        k->FTekst->ZetLetter(t.TekstGrootte, true);
    } else {
        k->ZetVulling(t.Vlak);
        k->FTekst->ZetKleur(soort == 2 ? t.Fout : t.Primair);
        k->FTekst->ZetLetter(t.TekstGrootte, false);
    }
    return k;
}

TKvlIcoonVlak* KvlIcoon(QWidget* ouder, const QString& padData, TAlphaColor kleur, int grootte)
{
    auto* i = new TKvlIcoonVlak(KvlDoel(ouder), padData, kleur, grootte);
    i->setAttribute(Qt::WA_TransparentForMouseEvents);
    KvlDock(i, KvlUitlijn::Boven, {}, grootte, grootte);
    return i;
}

void Opruimen(QWidget* w)
{
    if (!w)
        return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

// ---------- texts ----------

QString EuroTekst(Currency bedrag)
{
    // On the integer of ten-thousandths: halves away from zero, no double.
    const Currency::TCenten c = bedrag.Centen();
    return QStringLiteral("€ ") + (c.Negatief ? QStringLiteral("-") : QString()) +
           Currency::CentenTekst(c.Aantal, u",", u".");
}

bool LeesEuro(const QString& tekst, Currency& bedrag)
{
    bedrag = Currency();
    QString s = tekst.trimmed();
    s.remove(QChar(0x20AC));
    s = s.trimmed();
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x00A0));
    if (s.contains(QLatin1Char(','))) {
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    // A decimal number, read digit by digit so that no binary rounding enters.
    qsizetype i = 0;
    bool negatief = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        negatief = s[i++] == QLatin1Char('-');
    QString cijfers;
    qsizetype heel = 0;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) { cijfers += s[i++]; ++heel; }
    qsizetype breuk = 0;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) { cijfers += s[i++]; ++breuk; }
    }
    if (cijfers.isEmpty())
        return false;
    qint64 exponent = 0;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        bool expNeg = false;
        if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            expNeg = s[i++] == QLatin1Char('-');
        qsizetype begin = i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            exponent = std::min<qint64>(exponent * 10 + s[i].digitValue(), 100000);
            ++i;
        }
        if (i == begin)
            return false;
        if (expNeg)
            exponent = -exponent;
    }
    if (i != s.size())
        return false;
    Q_UNUSED(heel);
    // Value = cijfers * 10^(exponent - breuk); we want it in cents.
    while (cijfers.size() > 1 && cijfers[0] == QLatin1Char('0'))
        cijfers.remove(0, 1);
    const qint64 k = exponent - breuk + 2;
    const quint64 grens = quint64(std::numeric_limits<qint64>::max() / Currency::Schaal) * 100;
    quint64 centen = 0;
    auto alsGetal = [](const QString& c, quint64& uit) {
        if (c.size() > 19)
            return false;
        bool ok = false;
        uit = c.toULongLong(&ok);
        return ok;
    };
    if (cijfers == QLatin1String("0")) {
        centen = 0;
    } else if (k >= 0) {
        if (k > 20)
            return false;
        QString c = cijfers + QString(qsizetype(k), QLatin1Char('0'));
        if (!alsGetal(c, centen))
            return false;
    } else {
        const qint64 n = -k;
        QString bewaard, weg;
        if (n >= cijfers.size()) {
            bewaard = QStringLiteral("0");
            weg = QString(qsizetype(std::min<qint64>(n - cijfers.size(), 40)), QLatin1Char('0')) + cijfers;
            if (n - cijfers.size() > 40)
                weg = QStringLiteral("0");  // far below half a cent
        } else {
            bewaard = cijfers.left(cijfers.size() - n);
            weg = cijfers.mid(cijfers.size() - n);
        }
        if (!alsGetal(bewaard, centen))
            return false;
        // Ties to even on the exact decimal value.
        int vergelijk = 0;  // weg against one half
        if (weg.size() >= 1) {
            const int eerste = weg[0].digitValue();
            if (eerste > 5) vergelijk = 1;
            else if (eerste < 5) vergelijk = -1;
            else {
                vergelijk = 0;
                for (qsizetype j = 1; j < weg.size(); ++j)
                    if (weg[j] != QLatin1Char('0')) { vergelijk = 1; break; }
            }
        } else {
            vergelijk = -1;
        }
        if (vergelijk > 0 || (vergelijk == 0 && (centen % 2) == 1))
            ++centen;
    }
    if (centen > grens)
        return false;
    const qint64 eenheden = qint64(centen) * 100;
    bedrag = Currency::VanEenheden(negatief ? -eenheden : eenheden);
    return true;
}

QString DatumTekst(const QDate& datum)
{
    // Day 0 of the old date-time count and everything before it is "no date".
    if (!kvl::IsEchteDatum(datum))
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(datum.day(), 2, 10, QLatin1Char('0'))
        .arg(datum.month(), 2, 10, QLatin1Char('0'))
        .arg(datum.year(), 4, 10, QLatin1Char('0'));
}

QString MetCrLf(const QString& tekst)
{
    QString s = tekst;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

QString DatumTekst(const QDateTime& moment)
{
    if (!kvl::IsEchteDatum(moment))
        return QString();
    const QDate d = moment.date();
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

// ---------- TKvlRij ----------

namespace {
const QString kPijl = QStringLiteral("M10 6L8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z");
}

// The right-hand text keeps 120 px, more when its text is wider (an e-mail
// address), so that it is never cut off.
static int RechtsBreedte(const QLabel* l)
{
    return std::max(120, l->fontMetrics().horizontalAdvance(l->text()) + 4);
}

TKvlRij::TKvlRij(QWidget* ouder, int id, const QString& titel, const QString& sub, const QString& rechts,
                 TProcInt opTik)
    : TKvlVlak(KvlDoel(ouder)), FId(id), FOnTik(std::move(opTik))
{
    const TKvlThema t = Thema();
    ZetVulling(t.Vlak);
    const int regels = sub.isEmpty() ? 0 : std::min<qsizetype>(2, sub.count(QLatin1Char('\n')) + 1);
    FHoogte = regels == 2 ? Px(t.RijHoogteSub + t.KleinGrootte + 6) : regels == 1 ? Px(t.RijHoogteSub) : Px(t.RijHoogte);
    KvlDock(this, KvlUitlijn::Boven, {}, -1, FHoogte);

    if (FOnTik) {
        setCursor(Qt::PointingHandCursor);
        OpKlik = [this] {
            auto f = FOnTik;
            f(FId);
        };
        FPijl = KvlIcoon(this, kPijl, t.Lijn, 16);
        KvlDock(FPijl, KvlUitlijn::Rechts, QMargins(4, 0, Px(t.Marge) - 6, 0), 16, 16);
        if (t.Dichtheid == 1)
            FPijl->hide();
    }
    ZetRaakbaar(bool(FOnTik));
    if (!rechts.isEmpty()) {
        FRechts = new TKvlLabel(this, rechts);
        FRechts->ZetLetter(t.TekstGrootte);
        FRechts->ZetKleur(t.Tekst);
        FRechts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FRechts->ZetRaakbaar(false);
        KvlDock(FRechts, KvlUitlijn::Rechts, QMargins(4, 0, FPijl ? 0 : Px(t.Marge), 0), RechtsBreedte(FRechts));
    }
    auto* inhoud = new QWidget(this);
    inhoud->setAttribute(Qt::WA_TransparentForMouseEvents);
    KvlDock(inhoud, KvlUitlijn::Vullen, QMargins(Px(t.Marge), 6, 4, 6));
    FTitel = new TKvlLabel(inhoud, titel);
    FTitel->ZetLetter(t.TekstGrootte);
    FTitel->ZetKleur(t.Tekst);
    FTitel->ZetAfkappen(true);
    FTitel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FTitel->ZetRaakbaar(false);
    KvlDock(FTitel, KvlUitlijn::Vullen);
    if (regels > 0) {
        QString s = sub;
        s.remove(QLatin1Char('\r'));
        FSub = new TKvlLabel(inhoud, s);
        FSub->ZetLetter(t.KleinGrootte);
        FSub->ZetKleur(t.TekstZacht);
        FSub->ZetAfkappen(true);
        FSub->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        FSub->ZetRaakbaar(false);
        KvlDock(FSub, KvlUitlijn::Onder, {}, -1, regels * Px(t.KleinGrootte + 6));
    }
    // The separator lies over the row's bottom edge and takes no room, so the
    // badge and the texts keep the full row height.
    FLijn = new TKvlLijn(this, TKvlLijn::Soort::Onder, t.Lijn);
    PlaatsLijn();
}

void TKvlRij::PlaatsLijn()
{
    const int marge = Px(Thema().Marge);
    FLijn->setGeometry(marge, height() - 1, std::max(0, width() - marge), 1);
    FLijn->raise();
}

void TKvlRij::resizeEvent(QResizeEvent* e)
{
    TKvlVlak::resizeEvent(e);
    PlaatsLijn();
}

void TKvlRij::ZetLabel(const QString& tekst, TAlphaColor kleur)
{
    const TKvlThema t = Thema();
    if (!FLabel) {
        FLabel = new TKvlVlak(this);
        const int m = (FHoogte - 22) / 2;
        FLabel->ZetHoek(11);
        FLabel->ZetRaakbaar(false);
        KvlDock(FLabel, KvlUitlijn::Rechts, QMargins(4, m, 4, FHoogte - 22 - m), 56);
        FLabelTekst = new TKvlLabel(FLabel);
        FLabelTekst->ZetLetter(t.KleinGrootte - 1, true);
        FLabelTekst->setAlignment(Qt::AlignCenter);
        FLabelTekst->ZetRaakbaar(false);
        KvlDock(FLabelTekst, KvlUitlijn::Vullen);
    }
    FLabel->setVisible(!tekst.isEmpty());
    FLabelTekst->setText(tekst);
    FLabelTekst->ZetKleur(kleur);
    FLabel->ZetVulling(KleurMetAlpha(kleur, 34));
    KvlZetBreedte(FLabel, std::max(56, int(tekst.size()) * Px(t.KleinGrootte - 4) + 16));
}

void TKvlRij::ZetWaarde(const QString& tekst)
{
    if (FRechts) {
        FRechts->setText(tekst);
        KvlZetBreedte(FRechts, RechtsBreedte(FRechts));
    }
}

void TKvlRij::GeenLijn()
{
    if (FLijn)
        FLijn->hide();
}

void TKvlRij::ZetGekozen(bool aan)
{
    FGekozen = aan;
    ZetVulling(aan ? Thema().PrimairLicht : Thema().Vlak);
}

// ---------- TKvlGroep ----------

TKvlGroep::TKvlGroep(QWidget* ouder, const QString& kop) : QWidget(KvlDoel(ouder))
{
    const TKvlThema t = Thema();
    KvlDock(this, KvlUitlijn::Boven, QMargins(Px(t.Marge), 8, Px(t.Marge), 4), -1, 10);
    if (!kop.isEmpty()) {
        FKop = new TKvlLabel(this, kop);
        FKop->ZetLetter(t.KopGrootte, true);
        FKop->ZetKleur(t.Primair);
        FKop->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        FKop->ZetRaakbaar(false);
        KvlDock(FKop, KvlUitlijn::Boven, QMargins(4, 0, 0, 0), -1, Px(t.KopGrootte) + 14);
    }
    FVlak = new TKvlVlak(this);
    FVlak->ZetVulling(t.Vlak);
    FVlak->ZetHoek(t.Hoek);
    KvlDock(FVlak, KvlUitlijn::Vullen);
    Herbereken();
}

TKvlRij* TKvlGroep::Rij(int id, const QString& titel, const QString& sub, const QString& rechts, TProcInt opTik)
{
    auto* r = new TKvlRij(FVlak, id, titel, sub, rechts, std::move(opTik));
    FRijen.emplace_back(r);
    Herbereken();
    return r;
}

TKvlLabel* TKvlGroep::TekstRij(const QString& tekst, TAlphaColor kleur)
{
    const TKvlThema t = Thema();
    auto* l = new TKvlLabel(FVlak, tekst);
    l->ZetLetter(t.TekstGrootte - 2);
    l->ZetKleur(kleur ? kleur : t.Tekst);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->ZetRaakbaar(false);
    const int h = int(tekst.count(QLatin1Char('\n')) + tekst.size() / 40 + 1) * Px(t.TekstGrootte + 4);
    KvlDock(l, KvlUitlijn::Boven, QMargins(Px(t.Marge), 8, Px(t.Marge), 8), -1, h);
    FRijen.emplace_back(l);
    Herbereken();
    return l;
}

void TKvlGroep::Voeg(QWidget* c, int hoogte)
{
    if (c->parentWidget() != FVlak)
        c->setParent(FVlak);
    auto* d = TKvlDock::Van(FVlak);
    d->Voeg(c, KvlUitlijn::Boven, d->Bevat(c) ? d->Marges(c) : QMargins(), -1, hoogte);
    d->NaarAchter(c);
    FRijen.emplace_back(c);
    Herbereken();
}

void TKvlGroep::Klaar()
{
    for (auto it = FRijen.rbegin(); it != FRijen.rend(); ++it) {
        if (!*it)
            continue;
        if (auto* r = qobject_cast<TKvlRij*>(it->data()))
            r->GeenLijn();
        break;
    }
    Herbereken();
}

int TKvlGroep::Hoogte() const
{
    int h = 0;
    for (const auto& c : FRijen) {
        if (!c)
            continue;
        const QMargins m = KvlMargesVan(c);
        h += KvlHoogteVan(c) + m.top() + m.bottom();
    }
    if (FKop)
        h += KvlHoogteVan(FKop);
    return std::max(h, 10);
}

void TKvlGroep::Herbereken() { KvlZetHoogte(this, Hoogte()); }

// ---------- TKvlSegment ----------

TKvlSegment::TKvlSegment(QWidget* ouder, const QStringList& opties, TProcInt opWissel)
    : QWidget(KvlDoel(ouder)), FOpties(opties), FOnWissel(std::move(opWissel))
{
    const TKvlThema t = Thema();
    const int h = ThemaIsDesktop(t) ? 28 : 34;
    KvlDock(this, KvlUitlijn::Boven, QMargins(Px(t.Marge), 8, Px(t.Marge), 4), -1, h);
    for (int i = 0; i < opties.size(); ++i) {
        auto* k = new TKvlVlak(this);
        k->setProperty("tag", i);
        k->ZetRand(t.Primair, 1);
        k->ZetHoek(t.Dichtheid == 0 ? 7 : h / 2.0);
        k->ZetRaakbaar(true);
        k->setCursor(Qt::PointingHandCursor);
        k->setAccessibleName(opties[i]);
        auto* tekst = new TKvlLabel(k, opties[i]);
        tekst->ZetLetter(t.KleinGrootte);
        tekst->setAlignment(Qt::AlignCenter);
        tekst->ZetAfkappen(true);
        tekst->ZetRaakbaar(false);
        KvlDock(tekst, KvlUitlijn::Vullen);
        k->OpKlik = [this, i] {
            ZetIndex(i);
            if (FOnWissel)
                FOnWissel(FIndex);
        };
        // One option among others: the chosen one is its state; arrows go
        // to the neighbouring option, Space or Enter chooses it.
        k->ZetRol(QAccessible::RadioButton);
        k->OpToets = [this, i](QKeyEvent* e) {
            const int n = int(FKnoppen.size());
            const int stap = e->key() == Qt::Key_Left || e->key() == Qt::Key_Up     ? -1
                             : e->key() == Qt::Key_Right || e->key() == Qt::Key_Down ? 1
                                                                                     : 0;
            if (stap == 0 || e->modifiers() & ~Qt::KeypadModifier || n == 0)
                return false;
            FKnoppen[size_t((i + stap + n) % n)]->setFocus(Qt::TabFocusReason);
            return true;
        };
        FKnoppen.push_back(k);
        FTeksten.push_back(tekst);
    }
    Verf();
}

void TKvlSegment::ZetIndex(int index)
{
    const int n = int(FKnoppen.size());
    FIndex = n == 0 ? 0 : std::clamp(index, 0, n - 1);
    Verf();
}

void TKvlSegment::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Schik();
}

std::vector<qreal> KvlSegmentBreedtes(const std::vector<qreal>& nodig, qreal ruimte)
{
    const size_t n = nodig.size();
    if (n == 0)
        return {};
    ruimte = std::max<qreal>(0, ruimte);
    const qreal gelijk = ruimte / qreal(n);
    const qreal meest = *std::max_element(nodig.begin(), nodig.end());
    if (meest <= gelijk)
        return std::vector<qreal>(n, gelijk);
    const qreal som = std::accumulate(nodig.begin(), nodig.end(), qreal(0));
    std::vector<qreal> uit(nodig);
    if (som <= ruimte) {
        for (qreal& b : uit)
            b += (ruimte - som) / qreal(n);
        return uit;
    }
    // One common width for the widest: the narrow ones below it keep theirs.
    std::vector<qreal> oplopend(nodig);
    std::sort(oplopend.begin(), oplopend.end());
    qreal rest = ruimte;
    qreal grens = 0;
    for (size_t i = 0; i < n; ++i) {
        const qreal deel = rest / qreal(n - i);
        if (oplopend[i] > deel) {
            grens = deel;
            break;
        }
        rest -= oplopend[i];
    }
    for (qreal& b : uit)
        b = std::min(b, grens);
    return uit;
}

void TKvlSegment::Schik()
{
    const int n = int(FKnoppen.size());
    if (n == 0)
        return;
    const qreal gat = Thema().Dichtheid == 0 ? 0 : 6;
    // A caption keeps clear of the rounded ends.
    const qreal rand = 2 * (std::max<qreal>(4, FKnoppen[0]->Hoek() / 2) + 2);
    std::vector<qreal> nodig;
    for (int i = 0; i < n; ++i)
        nodig.push_back(QFontMetricsF(FTeksten[size_t(i)]->font()).horizontalAdvance(FOpties[i]) + rand);
    const std::vector<qreal> b = KvlSegmentBreedtes(nodig, width() - gat * (n - 1));
    qreal links = 0;
    for (int i = 0; i < n; ++i) {
        const int x = int(std::lround(links));
        const int x2 = int(std::lround(links + b[size_t(i)]));
        FKnoppen[size_t(i)]->setGeometry(x, 0, std::max(0, x2 - x), height());
        FKnoppen[size_t(i)]->setToolTip(b[size_t(i)] < nodig[size_t(i)] ? FOpties[i] : QString());
        links += b[size_t(i)] + gat;
    }
}

void TKvlSegment::Verf()
{
    const TKvlThema t = Thema();
    for (size_t i = 0; i < FKnoppen.size(); ++i) {
        const bool gekozen = int(i) == FIndex;
        FKnoppen[i]->ZetVulling(gekozen ? t.Primair : t.Vlak);
        FKnoppen[i]->ZetKiesbaar(true, gekozen);
        FTeksten[i]->ZetKleur(gekozen ? 0xFFFFFFFF : t.Primair);
    }
    Schik();
}

// ---------- TKvlLijstDetail ----------

TKvlLijstDetail::TKvlLijstDetail(QWidget* ouder) : QWidget(KvlDoel(ouder))
{
    const TKvlThema t = Thema();
    KvlDock(this, KvlUitlijn::Vullen);
    FLijstVlak = new QWidget(this);
    KvlDock(FLijstVlak, KvlUitlijn::Links, {}, 380);
    FLijstBoven = new QWidget(FLijstVlak);
    KvlDock(FLijstBoven, KvlUitlijn::Boven, {}, -1, 0);
    FLijst = new TKvlScroll(FLijstVlak);
    KvlDock(FLijst, KvlUitlijn::Vullen);
    FScheiding = new TKvlLijn(this, TKvlLijn::Soort::Links, t.Lijn);
    KvlDock(FScheiding, KvlUitlijn::Links, {}, 1);
    FDetailVlak = new TKvlVlak(this);
    FDetailVlak->ZetVulling(t.Achtergrond);
    KvlDock(FDetailVlak, KvlUitlijn::Vullen);
    FDetail = new TKvlScroll(FDetailVlak);
    KvlDock(FDetail, KvlUitlijn::Vullen);
    FWasBreed = Breed();
    Schik();
}

bool TKvlLijstDetail::Breed() const
{
    return !FAlleenLijst && width() >= Thema().BreedVanaf;
}

void TKvlLijstDetail::Schik()
{
    if (!FLijstVlak || !FDetailVlak)
        return;
    setUpdatesEnabled(false);
    auto* d = TKvlDock::Van(this);
    if (Breed()) {
        d->ZetUitlijn(FLijstVlak, KvlUitlijn::Links);
        d->ZetBreedte(FLijstVlak, 380);
        FLijstVlak->setVisible(true);
        FScheiding->setVisible(true);
        FDetailVlak->setVisible(true);
    } else {
        FScheiding->setVisible(false);
        d->ZetUitlijn(FLijstVlak, KvlUitlijn::Vullen);
        FLijstVlak->setVisible(!FDetailOpen);
        FDetailVlak->setVisible(FDetailOpen);
    }
    d->activate();
    setUpdatesEnabled(true);
}

void TKvlLijstDetail::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (Breed() != FWasBreed) {
        FWasBreed = Breed();
        Schik();
    }
}

void TKvlLijstDetail::ZetAlleenLijst(bool aan)
{
    FAlleenLijst = aan;
    FWasBreed = Breed();
    Schik();
}

TKvlScroll* TKvlLijstDetail::NieuweLijst()
{
    Opruimen(FLijst);
    FLijst = new TKvlScroll(FLijstVlak);
    KvlDock(FLijst, KvlUitlijn::Vullen);
    return FLijst;
}

TKvlScroll* TKvlLijstDetail::NieuwDetail()
{
    Opruimen(FDetail);
    FLeegTekst = nullptr;
    FDetail = new TKvlScroll(FDetailVlak);
    KvlDock(FDetail, KvlUitlijn::Vullen);
    return FDetail;
}

void TKvlLijstDetail::LeegDetail(const QString& tekst)
{
    const TKvlThema t = Thema();
    NieuwDetail();
    FLeegTekst = KvlTekst(FDetail, tekst, t.TekstGrootte, t.TekstZacht, false);
    FLeegTekst->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    KvlZetMarges(FLeegTekst, QMargins(Px(t.Marge), 40, Px(t.Marge), 4));
    FDetailOpen = false;
    Schik();
}

void TKvlLijstDetail::ToonDetail()
{
    FDetailOpen = true;
    Schik();
}

bool TKvlLijstDetail::Terug()
{
    if (!Breed() && FDetailOpen) {
        FDetailOpen = false;
        Schik();
        return true;
    }
    return false;
}

// ---------- dim layer and choice sheet ----------

namespace {
// The shown dialog (other than this one) that holds w, or null.
const TKvlDimLaag* DialoogVan(const QWidget* w, const QWidget* zelf)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* d = qobject_cast<const TKvlDimLaag*>(p); d && d != zelf && d->isVisible())
            return d;
    return nullptr;
}

// Whether a shown dialog (other than this one) lies over w.
bool OnderDialoog(const QWidget* w, const QWidget* zelf)
{
    if (!w || DialoogVan(w, zelf))
        return false;
    for (const TKvlDimLaag* d : w->window()->findChildren<TKvlDimLaag*>())
        if (d != zelf && d->isVisible() && d->parentWidget() && d->parentWidget()->isAncestorOf(w))
            return true;
    return false;
}

// Back to what had the focus before a dialog, or, when that is gone, to
// the main control of what the dialog covered. Where the work goes on in
// one control (the checkout's scan box), that control gets the focus back
// rather than the button that opened the dialog, unless the screen chose a
// control itself while the dialog was open, or what had the focus lies in
// a dialog beneath this one.
void GeefFocusTerug(QWidget* vorige, bool gekozen, QWidget* vorm, const QWidget* dialoog)
{
    if (!gekozen && !(vorige && DialoogVan(vorige, dialoog)))
        if (QWidget* hoofd = KvlHoofdControl(vorm); hoofd && !OnderDialoog(hoofd, dialoog)) {
            hoofd->setFocus(Qt::OtherFocusReason);
            return;
        }
    if (vorige && vorige->isVisible() && vorige->isEnabled()) {
        vorige->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Something beneath took the focus meanwhile: it keeps it.
    const QWidget* nu = QApplication::focusWidget();
    if (nu && nu != dialoog && !dialoog->isAncestorOf(nu) && nu->isVisible() && vorm && vorm->isAncestorOf(nu))
        return;
    if (QWidget* hoofd = KvlHoofdControl(vorm))
        hoofd->setFocus(Qt::OtherFocusReason);
}
}

TKvlDimLaag::TKvlDimLaag(QWidget* vorm) : TKvlVlak(vorm), FVorm(vorm)
{
    ZetVulling(0x66000000);
    ZetRaakbaar(true);
    // A click on the layer cancels; it is no Tab stop of its own.
    ZetBedienbaar(false);
    FVorigeFocus = QApplication::focusWidget();
    setGeometry(vorm->rect());
    vorm->installEventFilter(this);
    qApp->installEventFilter(this);
    raise();
}

TKvlDimLaag::~TKvlDimLaag()
{
    // Freed while shown: as when it is hidden.
    if (isVisible())
        GeefFocusTerug(FVorigeFocus, FGekozen, FVorm, this);
}

namespace {
bool IsKnop(const QWidget* w)
{
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w) ||
           qobject_cast<const TKvlKnopVlak*>(w);
}

// Where a dialog starts: its first field; without fields its main button,
// else its first control.
QWidget* BeginFocus(QWidget* dialoog)
{
    QWidget* eerste = nullptr;
    QPushButton* hoofd = nullptr;
    for (QWidget* w = dialoog->nextInFocusChain(); w && w != dialoog; w = w->nextInFocusChain()) {
        if (!dialoog->isAncestorOf(w) || !IsTabStop(w))
            continue;
        if (!IsKnop(w))
            return w;
        if (!eerste)
            eerste = w;
        if (auto* k = qobject_cast<QPushButton*>(w); k && k->isDefault() && !hoofd)
            hoofd = k;
    }
    return hoofd ? hoofd : eerste;
}
}

void TKvlDimLaag::showEvent(QShowEvent* e)
{
    TKvlVlak::showEvent(e);
    raise();
    // The first keys typed go into the first field; a dialog that fills
    // in its fields once shown gets it when that is done.
    QWidget* eerste = BeginFocus(this);
    if (eerste)
        eerste->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
    if (eerste && !IsKnop(eerste))
        return;
    // Fields added in this turn are shown on the next one (queued by their
    // layout): the look comes after that.
    QTimer::singleShot(0, this, [this, knop = QPointer<QWidget>(eerste)] {
        QTimer::singleShot(0, this, [this, knop] {
            const QWidget* nu = QApplication::focusWidget();
            if (isVisible() && (!nu || nu == this || nu == knop || !isAncestorOf(nu)))
                FocusBegin();
        });
    });
}

void TKvlDimLaag::FocusBegin()
{
    if (QWidget* eerste = BeginFocus(this))
        eerste->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

bool TKvlDimLaag::focusNextPrevChild(bool vooruit)
{
    // Tab stays among the dialog's own controls (hidden, the focus leaves
    // it the usual way).
    if (!isVisible())
        return TKvlVlak::focusNextPrevChild(vooruit);
    if (!KvlFocusRond(this, vooruit))
        setFocus(Qt::OtherFocusReason);
    return true;
}

namespace {
// The button that cancels a dialog: its visible "Annuleren", else its
// "Terug", else its "Sluiten" (not one of a dialog opened over it).
QWidget* AnnuleerKnop(const TKvlDimLaag* dialoog)
{
    static const QStringList woorden{QStringLiteral("Annuleren"), QStringLiteral("Terug"), QStringLiteral("Sluiten")};
    QWidget* beste = nullptr;
    qsizetype rang = woorden.size();
    for (QWidget* w : dialoog->findChildren<QWidget*>()) {
        QString tekst;
        if (auto* k = qobject_cast<QAbstractButton*>(w))
            tekst = k->text();
        else if (auto* v = qobject_cast<TKvlKnopVlak*>(w))
            tekst = v->Tekst();
        else
            continue;
        tekst.remove(u'&');
        const qsizetype i = woorden.indexOf(tekst.trimmed());
        if (i < 0 || i >= rang || !w->isVisible() || !w->isEnabled() || DialoogVan(w, nullptr) != dialoog)
            continue;
        beste = w;
        rang = i;
    }
    return beste;
}
}

void TKvlDimLaag::keyPressEvent(QKeyEvent* e)
{
    // Nothing typed here reaches the screen underneath.
    e->accept();
    if (OpToets && OpToets(e))
        return;
    // Esc cancels every dialog: one that does not say how presses its
    // cancelling button.
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & ~Qt::KeypadModifier) && !e->isAutoRepeat())
        if (QWidget* k = AnnuleerKnop(this)) {
            if (auto* knop = qobject_cast<QAbstractButton*>(k))
                knop->click();
            else
                static_cast<TKvlVlak*>(k)->Activeer();
        }
}

namespace {
// Whether w lies in a dialog opened over this one (which takes its own input).
bool OnderAnderDialoog(const TKvlDimLaag* zelf, const QWidget* vorm, QWidget* w)
{
    for (QWidget* p = w; p && p != vorm; p = p->parentWidget()) {
        auto* ander = qobject_cast<TKvlDimLaag*>(p);
        if (ander && ander != zelf && ander->isVisible() && ander->parentWidget() == vorm &&
            vorm->children().indexOf(ander) > vorm->children().indexOf(zelf))
            return true;
    }
    return false;
}
}

bool TKvlDimLaag::eventFilter(QObject* o, QEvent* e)
{
    if (o == this && e->type() == QEvent::Hide && !e->spontaneous()) {
        // Closing gives the focus back at once, so that what the closing
        // code focuses next (a screen's scan box) keeps it; given back at
        // the deferred delete it took that focus away again.
        GeefFocusTerug(FVorigeFocus, FGekozen, FVorm, this);
        FVorigeFocus = nullptr;
        FGekozen = false;
        return false;
    }
    // (A choice sheet tells of typed text itself.)
    if (e->type() == QEvent::KeyPress && isVisible() && o != this && o->isWidgetType() &&
        isAncestorOf(static_cast<QWidget*>(o)) && !OnderAnderDialoog(this, FVorm, static_cast<QWidget*>(o)) &&
        !findChild<TKvlBlad*>()) {
        // Digits typed on a control that takes no text (a choice list, a
        // tick box, a button) are a barcode scanned there: its Enter is no
        // press of the main button, and the user hears of it.
        auto* k = static_cast<QKeyEvent*>(e);
        const bool tekstVeld = qobject_cast<QLineEdit*>(o) || qobject_cast<QPlainTextEdit*>(o) ||
                               qobject_cast<QTextEdit*>(o) || o->inherits("QAbstractSpinBox");
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const QString getypt = property("kvlGetypt").toString();
        if (!tekstVeld && enter && !getypt.isEmpty()) {
            setProperty("kvlGetypt", QString());
            KvlMelding(ScanNietGebruikt(getypt));
            return true;
        }
        if (!tekstVeld && k->text().size() == 1 && k->text().at(0).isDigit())
            setProperty("kvlGetypt", getypt + k->text());
        else if (!getypt.isEmpty())
            setProperty("kvlGetypt", QString());
    }
    if (e->type() == QEvent::KeyPress && isVisible() && o != this) {
        // Enter on a focused button of the dialog presses that button (a
        // push button outside a window dialog would pass Enter on to the
        // layer, which presses the main button).
        auto* k = static_cast<QKeyEvent*>(e);
        // (A tick box is a field: Enter there is the main button's.)
        QAbstractButton* knop = qobject_cast<QPushButton*>(o);
        if (!knop)
            knop = qobject_cast<QToolButton*>(o);
        if (knop && isAncestorOf(knop) && knop->hasFocus() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && !(k->modifiers() & ~Qt::KeypadModifier)) {
            if (!k->isAutoRepeat() && knop->isEnabled())
                knop->click();
            return true;
        }
    }
    if (o == this && e->type() == QEvent::Show) {
        // What has the focus when the dialog shows is what opened it.
        QWidget* f = QApplication::focusWidget();
        if (f && f != this && !isAncestorOf(f))
            FVorigeFocus = f;
        FGekozen = false;
        return false;
    }
    if (o == FVorm && e->type() == QEvent::Resize) {
        setGeometry(FVorm->rect());
        return false;
    }
    if (!FVorm || !isVisible() || parentWidget() != FVorm)
        return false;
    if (e->type() == QEvent::FocusIn) {
        // A screen that focuses its own control while the dialog is open
        // (the checkout's scan box after a choice that opened the next
        // question) gets that control back when the dialog closes; until
        // then the dialog keeps the keys.
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == this || isAncestorOf(w) || !FVorm->isAncestorOf(w) || OnderAnderDialoog(this, FVorm, w))
            return false;
        FVorigeFocus = w;
        FGekozen = true;
        if (QWidget* eerste = BeginFocus(this))
            eerste->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
        return false;
    }
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == this || isAncestorOf(w))
            return false;
        if (w != FVorm && !FVorm->isAncestorOf(w))
            return false;
        if (OnderAnderDialoog(this, FVorm, w))
            return false;
        if (e->type() == QEvent::KeyPress) {
            // Focus wandered out: bring it back, the key is dropped.
            if (QWidget* eerste = KvlEersteFocus(this))
                eerste->setFocus(Qt::OtherFocusReason);
            else
                setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    default:
        return false;
    }
}

TKvlBlad::TKvlBlad(QWidget* ouder) : TKvlVlak(ouder) {}

void TKvlBlad::resizeEvent(QResizeEvent* e)
{
    TKvlVlak::resizeEvent(e);
    PlaatsMelding();
}

bool TKvlBlad::focusNextPrevChild(bool vooruit)
{
    // Tab from an option: what was typed before it is no scan.
    FGetypt.clear();
    return TKvlVlak::focusNextPrevChild(vooruit);
}

void TKvlBlad::PlaatsMelding()
{
    if (FMelding) {
        const int m = layout() ? layout()->contentsMargins().left() : 0;
        FMelding->setGeometry(m, height() - 26, std::max(0, width() - 2 * m), 22);
    }
}

bool TKvlBlad::Toets(QKeyEvent* e)
{
    const int k = e->key();
    const Qt::KeyboardModifiers standen = e->modifiers() & ~Qt::KeypadModifier;
    const QString t = e->text();
    if (k == Qt::Key_Escape) {
        Kies(-1);
        return true;
    }
    // A held Enter (or Space) that opened the sheet chooses nothing in it.
    if (e->isAutoRepeat() && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space))
        return true;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (!FGetypt.isEmpty()) {
            // A scanner types its code and ends with Enter: that Enter is no
            // choice, and the code is not silently dropped.
            const QString code = std::exchange(FGetypt, QString());
            if (!FMelding) {
                // In the sheet's bottom padding, below "Annuleren": the
                // options do not move under the pointer.
                const TKvlThema th = Thema();
                FMelding = new TKvlLabel(this);
                FMelding->ZetLetter(th.KleinGrootte);
                FMelding->ZetKleur(th.Fout);
                FMelding->setAlignment(Qt::AlignCenter);
                FMelding->ZetRaakbaar(false);
                PlaatsMelding();
            }
            FMelding->setText(QStringLiteral("\"") + code +
                              QStringLiteral("\" is niet verwerkt: kies eerst een optie of Annuleren."));
            FMelding->show();
            QApplication::beep();
            return true;
        }
        if (auto* o = qobject_cast<TKvlVlak*>(QApplication::focusWidget()); o && isAncestorOf(o)) {
            o->Activeer();
            return true;
        }
        return true;
    }
    if (k == Qt::Key_Space && FGetypt.isEmpty()) {
        if (auto* o = qobject_cast<TKvlVlak*>(QApplication::focusWidget()); o && isAncestorOf(o))
            o->Activeer();
        return true;
    }
    // Moving the focus ends what was typed: a scan is printable keys ended
    // by Enter, a stray letter before an arrow is no scan.
    if (k == Qt::Key_Down || k == Qt::Key_Right || ((k == Qt::Key_Tab) && !(standen & Qt::ShiftModifier))) {
        FGetypt.clear();
        KvlFocusRond(this, true);
        return true;
    }
    if (k == Qt::Key_Up || k == Qt::Key_Left || k == Qt::Key_Backtab || (k == Qt::Key_Tab && (standen & Qt::ShiftModifier))) {
        FGetypt.clear();
        KvlFocusRond(this, false);
        return true;
    }
    if (!(standen & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !t.isEmpty() && t[0].isPrint())
        FGetypt += t;
    return true;
}

void TKvlBlad::Kies(int index)
{
    auto cb = std::move(FOnKeuze);
    FOnKeuze = nullptr;
    if (!cb)
        return;  // answered already
    Opruimen(parentWidget());
    cb(index);
}

int KvlKeuzeKopHoogte(const QFontMetrics& fm, const QString& titel, int breedte)
{
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(breedte, 1), 100000), Qt::AlignCenter | Qt::TextWordWrap, titel);
    return std::max(36, r.height() + 8);
}

TKvlBlad* KvlKeuze(QWidget* vorm, const QString& titel, const QStringList& opties, TProcInt opKeuze, int rood)
{
    const TKvlThema t = Thema();
    auto* dim = new TKvlDimLaag(vorm);
    auto* blad = new TKvlBlad(dim);
    blad->FOnKeuze = opKeuze ? std::move(opKeuze) : TProcInt([](int) {});
    blad->ZetVulling(t.Achtergrond);
    blad->ZetHoek(t.Hoek + 4, true);
    blad->ZetRaakbaar(true);
    KvlZetOpvulling(blad, QMargins(Px(t.Marge), 12, Px(t.Marge), 28));
    int kopH = 36;
    if (!titel.isEmpty()) {
        auto* l = new TKvlLabel(blad, titel);
        l->setWordWrap(true);
        l->ZetLetter(t.KleinGrootte);
        l->ZetKleur(t.TekstZacht);
        l->setAlignment(Qt::AlignCenter);
        l->ZetRaakbaar(false);
        kopH = KvlKeuzeKopHoogte(QFontMetrics(l->font()), titel, vorm->width() - 2 * Px(t.Marge));
        KvlDock(l, KvlUitlijn::Boven, {}, -1, kopH);
    }
    const int optieH = Px(t.KnopHoogte) + 6;
    auto maakOptie = [&](const QString& tekst, int tag, int boven, TAlphaColor kleur, bool vet) {
        auto* o = new TKvlVlak(blad);
        o->setProperty("tag", tag);
        o->ZetVulling(t.Vlak);
        o->ZetHoek(t.Hoek);
        o->ZetRaakbaar(true);
        o->setAccessibleName(tekst);
        auto* l = new TKvlLabel(o, tekst);
        l->ZetLetter(t.TekstGrootte, vet);
        l->ZetKleur(kleur);
        l->setAlignment(Qt::AlignCenter);
        l->ZetRaakbaar(false);
        KvlDock(l, KvlUitlijn::Vullen);
        KvlDock(o, KvlUitlijn::Boven, QMargins(0, boven, 0, 0), -1, optieH);
        o->OpKlik = [blad, tag] { blad->Kies(tag); };
        o->OpToets = [blad](QKeyEvent* e) { return blad->Toets(e); };
        return o;
    };
    for (int i = 0; i < opties.size(); ++i)
        maakOptie(opties[i], i, 6, i == rood ? t.Fout : t.Primair, false)->setCursor(Qt::PointingHandCursor);
    maakOptie(QStringLiteral("Annuleren"), -1, 12, t.Primair, true);
    const int h = (titel.isEmpty() ? 40 : 40 + kopH) + int(opties.size()) * (optieH + 6) + optieH + 12;
    KvlDock(blad, KvlUitlijn::Onder, {}, -1, h);
    dim->OpKlik = [blad] { blad->Kies(-1); };
    dim->OpToets = [blad](QKeyEvent* e) { return blad->Toets(e); };
    blad->OpToets = [blad](QKeyEvent* e) { return blad->Toets(e); };
    dim->show();
    dim->raise();
    return blad;
}

// ---------- message, question, input ----------

namespace {
KvlDialoogHaak& Haak()
{
    static KvlDialoogHaak haak;
    return haak;
}

KvlDialoogAntwoord Vraag(const KvlDialoog& d)
{
    // Closed at sign-out, or asked while it closes: nothing is done.
    KvlDialoogAntwoord geannuleerd;
    geannuleerd.annuleren = true;
    if (KvlDialogenSluiten())
        return geannuleerd;
    const KvlDialoogHaak h = Haak();
    const QPointer<QWidget> voor = QApplication::focusWidget();
    const QPointer<QWidget> venster = voor ? voor->window() : QApplication::activeWindow();
    const TKvlOpenDialoog open;
    KvlDialoogAntwoord a = h ? h(d) : KvlStandaardDialoog(d);
    // Closed, the box gives the window's focus back to where the work goes
    // on (the checkout's scan box), not to the button that asked it; what
    // lies under a dialog of the window keeps it.
    if (venster && !(voor && DialoogVan(voor, nullptr)))
        if (QWidget* hoofd = KvlHoofdControl(venster); hoofd && !OnderDialoog(hoofd, nullptr))
            hoofd->setFocus(Qt::OtherFocusReason);
    return open.Gesloten() ? geannuleerd : a;
}
}

KvlDialoogHaak KvlZetDialoogHaak(KvlDialoogHaak haak)
{
    KvlDialoogHaak oud = std::move(Haak());
    Haak() = std::move(haak);
    return oud;
}

KvlDialoogAntwoord KvlStandaardDialoog(const KvlDialoog& d)
{
    KvlDialoogAntwoord a;
    QWidget* ouder = QApplication::activeWindow();
    const QString titel = QStringLiteral("Kravelin");
    switch (d.soort) {
    case KvlDialoog::Soort::Melding: {
        QMessageBox box(QMessageBox::Information, titel, QString(), QMessageBox::NoButton, ouder);
        box.setTextFormat(Qt::PlainText);
        box.setText(d.tekst);
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        a.ok = true;
        break;
    }
    case KvlDialoog::Soort::Vraag: {
        QMessageBox box(QMessageBox::Question, titel, QString(), QMessageBox::NoButton, ouder);
        box.setTextFormat(Qt::PlainText);
        box.setText(d.tekst);
        QPushButton* ja = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        QPushButton* nee = box.addButton(QStringLiteral("Nee"), QMessageBox::NoRole);
        box.setDefaultButton(nee);
        box.setEscapeButton(nee);
        box.exec();
        a.ok = box.clickedButton() == ja;
        break;
    }
    case KvlDialoog::Soort::Vraag3: {
        QMessageBox box(QMessageBox::Question, titel, QString(), QMessageBox::NoButton, ouder);
        box.setTextFormat(Qt::PlainText);
        box.setText(d.tekst);
        QPushButton* ja = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        QPushButton* nee = box.addButton(QStringLiteral("Nee"), QMessageBox::NoRole);
        QPushButton* annuleer = box.addButton(QStringLiteral("Annuleren"), QMessageBox::RejectRole);
        box.setDefaultButton(ja);
        box.setEscapeButton(annuleer);
        box.exec();
        a.ok = box.clickedButton() == ja;
        a.annuleren = box.clickedButton() != ja && box.clickedButton() != nee;
        break;
    }
    case KvlDialoog::Soort::Invoer: {
        QInputDialog dlg(ouder);
        dlg.setWindowTitle(d.tekst);
        // The prompt may hold a name from outside: its label is made empty
        // and switched to plain text before it ever holds the prompt.
        dlg.setLabelText(QString());
        for (QLabel* l : dlg.findChildren<QLabel*>())
            l->setTextFormat(Qt::PlainText);
        // Its label is tied to the input: the prompt is shown as written.
        dlg.setLabelText(TKvlOpschrift(d.prompt).VoorQt());
        dlg.setTextValue(d.waarde);
        dlg.setOkButtonText(QStringLiteral("OK"));
        dlg.setCancelButtonText(QStringLiteral("Annuleren"));
        a.ok = dlg.exec() == QDialog::Accepted;
        a.waarde = dlg.textValue();
        break;
    }
    case KvlDialoog::Soort::Invoer2: {
        QDialog dlg(ouder);
        dlg.setWindowTitle(d.tekst);
        auto* vorm = new QFormLayout(&dlg);
        auto* een = new QLineEdit(d.waarde, &dlg);
        auto* twee = new QLineEdit(d.waarde2, &dlg);
        een->setMinimumWidth(320);
        // Each prompt is tied to its field, so that the field is named
        // after it for a screen reader; tied, it shows a name as written.
        const auto kop = [&dlg](const QString& tekst, QWidget* veld) {
            auto* l = new QLabel(&dlg);
            l->setTextFormat(Qt::PlainText);
            l->setText(tekst);
            KvlLabelVoor(l, veld);
            return l;
        };
        vorm->addRow(kop(d.prompt, een));
        vorm->addRow(een);
        vorm->addRow(kop(d.prompt2, twee));
        vorm->addRow(twee);
        auto* knoppen = new QDialogButtonBox(&dlg);
        knoppen->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        knoppen->addButton(QStringLiteral("Annuleren"), QDialogButtonBox::RejectRole);
        QObject::connect(knoppen, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
        QObject::connect(knoppen, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
        vorm->addRow(knoppen);
        a.ok = dlg.exec() == QDialog::Accepted;
        a.waarde = een->text();
        a.waarde2 = twee->text();
        break;
    }
    }
    return a;
}

void KvlMelding(const QString& tekst)
{
    if (KvlAfgezienInBehandeling() || TKvlEenMelding::Neem(tekst))
        return;
    KvlDialoog d;
    d.soort = KvlDialoog::Soort::Melding;
    d.tekst = tekst;
    Vraag(d);
}

void KvlVraag(const QString& tekst, TProc opJa)
{
    KvlDialoog d;
    d.soort = KvlDialoog::Soort::Vraag;
    d.tekst = tekst;
    if (Vraag(d).ok && opJa)
        opJa();
}

void KvlVraag3(const QString& tekst, TProc opJa, TProc opNee)
{
    KvlDialoog d;
    d.soort = KvlDialoog::Soort::Vraag3;
    d.tekst = tekst;
    const KvlDialoogAntwoord a = Vraag(d);
    if (a.ok) {
        if (opJa)
            opJa();
    } else if (!a.annuleren && opNee) {
        opNee();
    }
}

QString KvlGetalFout(TKvlGetal soort, const QString& tekst)
{
    if (soort == TKvlGetal::Geen)
        return {};
    QString s = tekst.trimmed();
    s.remove(QChar(0x20AC));
    s.remove(u'%');
    s.remove(QChar(0x20));
    // As the fields read it: with a comma, points group the thousands.
    if (s.contains(u',')) {
        s.remove(u'.');
        s.replace(u',', u'.');
    }
    static const QRegularExpression vorm(QStringLiteral("^([+-]?)0*([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = vorm.match(s);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && !s.contains(u'0') && m.capturedLength(3) == 0))
        return {};
    QString getoond = tekst.trimmed();
    if (getoond.size() > 24)
        getoond = getoond.left(24) + QChar(0x2026);
    struct TGrens {
        QString Wat, Decimalen, Max;
        int Cijfers;
        qint64 Grens;
        bool Negatief;
    };
    TGrens g;
    switch (soort) {
    case TKvlGetal::Bedrag:
        g = {QStringLiteral("geen geldig bedrag"), QStringLiteral("twee"),
             QStringLiteral("een bedrag is hoogstens \u20AC 1.000.000,00."), 2, 1000000, true};
        break;
    case TKvlGetal::Aantal:
        g = {QStringLiteral("geen geldig aantal"), QStringLiteral("drie"),
             QStringLiteral("een aantal is hoogstens 10.000."), 3, 10000, true};
        break;
    case TKvlGetal::Percentage:
        g = {QStringLiteral("geen geldig percentage"), QStringLiteral("vier"),
             QStringLiteral("een percentage ligt tussen 0 en 100."), 4, 100, false};
        break;
    default:
        g = {QStringLiteral("geen geldig getal"), QStringLiteral("vier"),
             QStringLiteral("een getal is hoogstens 10.000."), 4, 10000, true};
        break;
    }
    const QString heel = m.captured(2), fractie = m.captured(3);
    const bool nul = heel.isEmpty() && std::all_of(fractie.begin(), fractie.end(), [](QChar c) { return c == u'0'; });
    if (fractie.size() > g.Cijfers)
        return QStringLiteral("\"%1\" is %2: gebruik hoogstens %3 cijfers achter de komma.").arg(getoond, g.Wat, g.Decimalen);
    const qint64 waarde = heel.size() > 12 ? g.Grens + 1 : heel.toLongLong();
    const bool boven =
        waarde > g.Grens || (waarde == g.Grens && std::any_of(fractie.begin(), fractie.end(), [](QChar c) { return c != u'0'; }));
    if (boven || (!g.Negatief && m.captured(1) == u"-" && !nul))
        return QStringLiteral("\"%1\" is %2: ").arg(getoond, g.Wat) + g.Max;
    return {};
}

namespace {
// An Enter in a marked field: implausible text is refused there and then,
// before the dialog's main button or the screen's own Enter sees the key.
class TKvlGetalWacht : public QObject {
public:
    explicit TKvlGetalWacht(QLineEdit* veld) : QObject(veld) { veld->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        auto* veld = qobject_cast<QLineEdit*>(o);
        if (!veld || veld->isReadOnly() || KvlGetalFout(KvlGetalSoort(veld), veld->text()).isEmpty())
            return false;
        if (!k->isAutoRepeat())
            KvlGetalGoed(veld);
        return true;
    }
};
} // namespace

void KvlZetGetal(QLineEdit* veld, TKvlGetal soort)
{
    if (!veld)
        return;
    veld->setProperty("kvlGetal", int(soort));
    if (!veld->property("kvlGetalWacht").toBool()) {
        veld->setProperty("kvlGetalWacht", true);
        new TKvlGetalWacht(veld);
    }
}

TKvlGetal KvlGetalSoort(const QLineEdit* veld)
{
    return veld ? TKvlGetal(veld->property("kvlGetal").toInt()) : TKvlGetal::Geen;
}

bool KvlGetalGoed(QLineEdit* veld)
{
    if (!veld || veld->isReadOnly())
        return true;
    const QString fout = KvlGetalFout(KvlGetalSoort(veld), veld->text());
    if (fout.isEmpty())
        return true;
    const QPointer<QLineEdit> zelf(veld);
    KvlMelding(fout);
    // The field keeps what was typed, selected: the next typing replaces it.
    if (zelf) {
        zelf->setFocus(Qt::OtherFocusReason);
        zelf->selectAll();
    }
    return false;
}

bool KvlGetallenGoed(QWidget* binnen)
{
    if (!binnen)
        return true;
    std::vector<QLineEdit*> velden;
    for (QWidget* w = binnen->nextInFocusChain(); w && w != binnen; w = w->nextInFocusChain())
        if (auto* e = qobject_cast<QLineEdit*>(w); e && binnen->isAncestorOf(e))
            velden.push_back(e);
    // A field outside the focus chain is checked all the same.
    for (QLineEdit* e : binnen->findChildren<QLineEdit*>())
        if (std::find(velden.begin(), velden.end(), e) == velden.end())
            velden.push_back(e);
    for (QLineEdit* e : velden)
        // A field the user cannot change stores nothing typed.
        if (e->isVisibleTo(binnen) && e->isEnabled() && KvlGetalSoort(e) != TKvlGetal::Geen && !KvlGetalGoed(e))
            return false;
    return true;
}

void KvlInvoer(const QString& kop, const QString& prompt, const QString& waarde, TProcTekst opOk, TKvlGetal getal)
{
    KvlDialoog d;
    d.soort = KvlDialoog::Soort::Invoer;
    d.tekst = kop;
    d.prompt = prompt;
    d.waarde = waarde;
    d.getal = getal;
    for (;;) {
        const KvlDialoogAntwoord a = Vraag(d);
        if (!a.ok)
            return;
        const QString fout = KvlGetalFout(getal, a.waarde);
        if (fout.isEmpty()) {
            if (opOk)
                opOk(a.waarde);
            return;
        }
        // Asked again holding what was typed, so nothing is lost.
        KvlMelding(fout);
        d.waarde = a.waarde;
    }
}

void KvlInvoer2(const QString& kop, const QString& prompt, const QString& waarde, const QString& prompt2,
                const QString& waarde2, std::function<void(const QString&, const QString&)> opOk)
{
    KvlDialoog d;
    d.soort = KvlDialoog::Soort::Invoer2;
    d.tekst = kop;
    d.prompt = prompt;
    d.waarde = waarde;
    d.prompt2 = prompt2;
    d.waarde2 = waarde2;
    const KvlDialoogAntwoord a = Vraag(d);
    if (a.ok && opOk)
        opOk(a.waarde, a.waarde2);
}
