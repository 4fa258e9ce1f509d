/*
 * Shows help for whatever the mouse rests on, and finds controls back by their caption to put a
 * blinking frame round them. A timer follows the mouse; once it has been still long enough, the
 * caption finders turn the control into a caption, the help texts turn that into balloon text, and
 * the balloon is placed inside the active window. The same finders work the other way round for a
 * whole screen: they list the captions that have help, or search the control that bears one.
 * Balloon and frame let the mouse through and are skipped by those searches, so the help does not
 * find itself.
 */
#include "uHelpModus.h"

#include "uHelpTeksten.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"
#include "uLokaleInstellingen.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <limits>

// Supplies the help classes of the current screen. While it is not set, lookups run with an empty
// class list.
std::function<QStringList()> HelpSchermKlassen;

namespace {
constexpr TAlphaColor kBallonVulling = 0xFFEAF6FF;
constexpr TAlphaColor kBallonRand = 0xFF067897;
constexpr TAlphaColor kUitlegKleur = 0xFF1E1E1E;
constexpr TAlphaColor kKaderKleur = 0xFFFF8000;
constexpr int kBallonBreedte = 330;
// The balloon's width less 10 on both sides. TekstHoogte wraps at this width and the labels get
// the same width, so the measured height fits only as long as both use it.
constexpr int kTekstBreedte = 310;
constexpr int kMaxBijschriften = 150;

// The application owns both objects. QPointer turns null when they are deleted, so later calls see
// nullptr and not a dead object.
QPointer<THelpBeheer> gBeheer;
QPointer<TOplichter> gOplichter;

// Milliseconds since the first call. The 32-bit value wraps after some 49 days; callers subtract
// unsigned, so a difference across the wrap still comes out right.
quint32 Nu()
{
    static QElapsedTimer klok;
    if (!klok.isValid())
        klok.start();
    return quint32(klok.elapsed());
}

QStringList SchermKlassenNu() { return HelpSchermKlassen ? HelpSchermKlassen() : QStringList(); }

// The laid-out height of a wrapped text, plus 2; 0 for no text.
int TekstHoogte(const QString& tekst, int grootte, bool vet)
{
    if (tekst.isEmpty())
        return 0;
    QFont f = QApplication::font();
    f.setPixelSize(grootte);
    f.setBold(vet);
    const QFontMetrics fm(f);
    return fm.boundingRect(QRect(0, 0, kTekstBreedte, 10000), int(Qt::AlignLeft | Qt::TextWordWrap), tekst).height() +
           2;
}

// A rectangle or layout in the toolkit's sense: a drawn surface or a bare container.
bool IsVlakOfLaag(const QWidget* c)
{
    // The second test holds for a plain QWidget only, not for a subclass with its own meta-object
    // such as a label or button.
    return qobject_cast<const TKvlVlak*>(c) || c->metaObject() == &QWidget::staticMetaObject;
}

// Direct children only, in child order. Dialogs and popups are children too, but as windows of
// their own they do not belong to this surface.
QList<QWidget*> KindControls(const QWidget* w)
{
    QList<QWidget*> uit;
    for (QObject* o : w->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow())
            uit << c;
    return uit;
}

// Our own overlays are never what the user points at or asks about.
bool IsHulpLaag(const QWidget* c)
{
    // The frame has no meta-object of its own and would pass for a bare container, so it is
    // recognised by its pointer.
    return qobject_cast<const THelpBallon*>(c) || (gOplichter && c == gOplichter->Kader());
}

// The frame: an outline only, clicks go through.
class TKader : public QWidget {
public:
    explicit TKader(QWidget* vorm) : QWidget(vorm)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("HelpKader"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KvlKleur(kKaderKleur), 3));
        p.setBrush(Qt::NoBrush);
        // Half the pen width of 3 is taken off each side, else the outer half of the line would
        // fall outside the widget and be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    }
};

QString TabBijPunt(const QTabBar* tabs, const QPoint& lokaal)
{
    const int i = tabs->tabAt(lokaal);
    return i >= 0 ? tabs->tabText(i) : QString();
}
}

// ---------- balloon ----------

THelpBallon::THelpBallon(QWidget* vorm) : QWidget(vorm)
{
    setObjectName(QStringLiteral("HelpBallon"));
    // Without this the balloon could become the control under the mouse; the next tick would see a
    // new control and hide it again.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* schaduw = new QGraphicsDropShadowEffect(this);
    schaduw->setOffset(2, 2);
    schaduw->setBlurRadius(6);
    schaduw->setColor(QColor(0, 0, 0, 64));
    setGraphicsEffect(schaduw);
    FTitel = new TKvlLabel(this);
    FTitel->ZetLetter(13, true);
    FTitel->ZetKleur(kBallonRand);
    FTitel->setWordWrap(true);
    FTitel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FTitel->ZetRaakbaar(false);
    FUitleg = new TKvlLabel(this);
    FUitleg->ZetLetter(12);
    FUitleg->ZetKleur(kUitlegKleur);
    FUitleg->setWordWrap(true);
    FUitleg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FUitleg->ZetRaakbaar(false);
    // An explicit hide keeps the balloon out of sight when its parent window is shown.
    hide();
}

void THelpBallon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KvlKleur(kBallonRand), 1));
    p.setBrush(KvlKleur(kBallonVulling));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// ---------- hover manager ----------

THelpBeheer::THelpBeheer(QObject* eigenaar) : QObject(eigenaar)
{
    FTimer = new QTimer(this);
    FTimer->setInterval(100);
    connect(FTimer, &QTimer::timeout, this, [this] { Tik(); });
}

void THelpBeheer::ZetAan(bool aan)
{
    FAan = aan;
    if (aan)
        FTimer->start();
    else {
        FTimer->stop();
        VerbergBallon();
    }
    // Forgetting the control makes the first tick after switching on treat the mouse position as
    // new, so the full waiting time applies again.
    FControl = nullptr;
    FGetoond = false;
}

// Runs every 100 ms. A new position restarts the wait, 650 ms of rest leads to one lookup, and a
// balloon disappears after 20 seconds. For example, at rest since 1000: the tick at 1600 is too
// early, the one at 1700 looks up the caption.
void THelpBeheer::Tik()
{
    if (!FAan)
        return;
    QWidget* vorm = QApplication::activeWindow();
    if (!vorm) {
        VerbergBallon();
        return;
    }
    const QPoint p = Muis ? Muis() : QCursor::pos();
    const quint32 nu = Klok ? Klok() : Nu();
    // A control in a window other than the active one counts as no control, so the balloon does
    // not appear over the wrong window.
    QWidget* c = QApplication::widgetAt(p);
    if (c && c->window() != vorm)
        c = nullptr;
    // The distance is measured from the point where the rest began, not from the previous tick. A
    // slow drift therefore also counts as a move once it passes 4 pixels.
    if (c != FControl || std::abs(p.x() - FPunt.x()) > 4 || std::abs(p.y() - FPunt.y()) > 4) {
        VerbergBallon();
        // A new spot gets its own lookup, also after a spot that had no help.
        FGetoond = false;
        FControl = c;
        FPunt = p;
        FSinds = nu;
        return;
    }
    if (!c)
        return;
    if (FGetoond) {
        if (quint32(nu - FGetoondSinds) > 20000) {
            VerbergBallon();
            // VerbergBallon clears this flag. Without setting it again the next tick would find
            // the 650 ms long past and bring the balloon straight back.
            FGetoond = true;
        }
        return;
    }
    if (quint32(nu - FSinds) < 650)
        return;
    // Set before the lookup, so a spot without caption or help text is not searched again on every
    // tick.
    FGetoond = true;
    const QString bijschrift = BijschriftBijControl(c, vorm->mapFromGlobal(p));
    if (bijschrift.trimmed().isEmpty())
        return;
    const QString tekst = HelpBallonTekst(SchermKlassenNu(), bijschrift);
    if (!tekst.isEmpty())
        ToonBallon(vorm, tekst, p);
}

// Text up to the first line break becomes the title, the rest the explanation; without a line
// break everything is explanation. Tik sets FGetoond itself, this method only sets the moment from
// which the 20 seconds count.
void THelpBeheer::ToonBallon(QWidget* vorm, const QString& tekst, const QPoint& globaal)
{
    if (!vorm)
        return;
    // One balloon serves all windows and moves along to the active one. setParent hides it, so the
    // show() below is needed in that case too.
    if (!FBallon)
        FBallon = new THelpBallon(vorm);
    else if (FBallon->parentWidget() != vorm)
        FBallon->setParent(vorm);
    const qsizetype lf = tekst.indexOf(QLatin1Char('\n'));
    const QString titel = lf >= 0 ? tekst.left(lf).trimmed() : QString();
    const QString uitleg = lf >= 0 ? tekst.mid(lf + 1).trimmed() : tekst.trimmed();
    // Sizes and boldness must match the fonts set in the balloon's constructor, else the text is
    // cut off or leaves a gap.
    const int th = TekstHoogte(titel, 13, true);
    const int uh = TekstHoogte(uitleg, 12, false);
    const int titelMarge = titel.isEmpty() ? 0 : 4;
    FBallon->FTitel->setText(titel);
    FBallon->FTitel->setGeometry(10, 8, kTekstBreedte, th);
    FBallon->FTitel->setVisible(!titel.isEmpty());
    FBallon->FUitleg->setText(uitleg);
    FBallon->FUitleg->setGeometry(10, 8 + th + titelMarge, kTekstBreedte, uh);
    const int b = kBallonBreedte;
    // The 16 is 8 above and 8 below. With th 18 and uh 34 the height is 72: the explanation starts
    // at 30, ends at 64 and leaves 8.
    const int h = th + uh + 16 + titelMarge;
    const QPoint q = vorm->mapFromGlobal(globaal);
    int x = q.x() + 14;
    int y = q.y() + 22;
    // Too far right, the balloon slides against the edge; too low, it flips above the mouse. In a
    // window of 800 by 600 with the mouse at (700, 580) and h 72, x goes from 714 to 466 and y
    // from 602 to 498. In a window that is too small it stays at 4.
    if (x + b > vorm->width() - 4)
        x = std::max(4, vorm->width() - b - 4);
    if (y + h > vorm->height() - 4)
        y = std::max(4, q.y() - h - 10);
    FBallon->setGeometry(x, y, b, h);
    FBallon->show();
    FBallon->raise();
    FGetoondSinds = Klok ? Klok() : Nu();
}

void THelpBeheer::VerbergBallon()
{
    if (FBallon)
        FBallon->hide();
    FGetoond = false;
}

// ---------- highlighter ----------

TOplichter::TOplichter(QObject* eigenaar) : QObject(eigenaar)
{
    FTimer = new QTimer(this);
    FTimer->setInterval(350);
    connect(FTimer, &QTimer::timeout, this, [this] { Tik(); });
}

void TOplichter::Toon(QWidget* c, const QRect& vak)
{
    if (!c)
        return;
    QWidget* vorm = c->window();
    if (!vorm)
        return;
    // The frame is a child of the window it is drawn in, so another window needs a new one.
    if (!FKader || FKader->parentWidget() != vorm) {
        delete FKader.data();
        FKader = new TKader(vorm);
    }
    // The area is in the control's own coordinates; an empty one means the whole control. The 5
    // pixels keep the line off the edge: a control of 80 by 24 at (100, 50) gets a frame of 90 by
    // 34 at (95, 45).
    const QRect r = vak.isEmpty() ? c->rect() : vak;
    const QRect g = QRect(c->mapTo(vorm, r.topLeft()), r.size()).adjusted(-5, -5, 5, 5);
    FKader->setGeometry(g);
    FKader->show();
    FKader->raise();
    // A call while a frame is still showing starts the blinking and the full duration anew.
    FTik = 0;
    FTimer->start();
}

void TOplichter::Tik()
{
    // The frame goes along when its window is destroyed; then there is nothing left to blink.
    if (!FKader) {
        FTimer->stop();
        return;
    }
    ++FTik;
    // Ticks 1 to 6 switch off and on in turn and end visible. After that the frame stands still
    // until tick 36, about 12.6 seconds after the start.
    if (FTik <= 6)
        FKader->setVisible(FTik % 2 == 0);
    else if (FTik >= 36) {
        FTimer->stop();
        FKader->hide();
    }
}

// ---------- switching ----------

THelpBeheer* HelpBeheer() { return gBeheer; }
// Both getters give nullptr until first use: the manager comes with ZetHelpModus, the highlighter
// with LichtOp.
TOplichter* Oplichter() { return gOplichter; }

void ZetHelpModus(bool aan)
{
    // Owned by the application, so both go before the toolkit does.
    if (!gBeheer)
        gBeheer = new THelpBeheer(QCoreApplication::instance());
    gBeheer->ZetAan(aan);
    // Written only on a change: each start sets what it has just read, and a
    // write waits for the disk.
    if (HelpModusBewaard() != aan)
        SchrijfWeergave(QStringLiteral("HelpModus"), aan ? 1 : 0);
}

// Stops the timer and hides the balloon but leaves the saved choice alone, so the next start can
// read it back.
void StopHelpModus()
{
    if (gBeheer)
        gBeheer->ZetAan(false);
}

bool HelpModusBewaard() { return LeesWeergave(QStringLiteral("HelpModus"), 0) == 1; }

void LichtOp(QWidget* c, const QRect& vak)
{
    if (!c)
        return;
    if (!gOplichter)
        gOplichter = new TOplichter(QCoreApplication::instance());
    gOplichter->Toon(c, vak);
}

// ---------- caption finders ----------

bool IsInvoerControl(const QWidget* c)
{
    if (!c)
        return false;
    if (qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c) ||
        qobject_cast<const QPlainTextEdit*>(c) || qobject_cast<const QTextEdit*>(c) ||
        qobject_cast<const QAbstractSpinBox*>(c))
        return true;
    // Input controls outside the Qt classes above are recognised by a part of their class name,
    // case-sensitive.
    const QString klasse = QString::fromLatin1(c->metaObject()->className());
    return klasse.contains(QStringLiteral("Edit")) || klasse.contains(QStringLiteral("Combo")) ||
           klasse.contains(QStringLiteral("Picker"));
}

QString InvoerBijschrift(const QWidget* c)
{
    QString s = LabelNaastControl(c);
    if (s.isEmpty())
        if (auto* e = qobject_cast<const QLineEdit*>(c))
            s = e->placeholderText();
    return s;
}

// Looks for the nearest label to the left of or above the control, among its siblings only, since
// their geometry shares one coordinate system. Both directions compete on the same gap: a label 30
// pixels to the left loses to one 6 pixels above. At an equal gap the first child wins.
QString LabelNaastControl(const QWidget* c)
{
    if (!c || !c->parentWidget())
        return {};
    const QRectF cg = c->geometry();
    const float m = float(cg.y() + cg.height() / 2);
    float best = std::numeric_limits<float>::max();
    QString uit;
    for (QWidget* s : KindControls(c->parentWidget())) {
        if (s == c || s->isHidden())
            continue;
        auto* l = qobject_cast<QLabel*>(s);
        if (!l || l->text().trimmed().isEmpty())
            continue;
        const QRectF sg = s->geometry();
        const float sm = float(sg.y() + sg.height() / 2);
        // Left: the label may overlap the control by 6 pixels at most, and the vertical centres
        // may differ by no more than the control's height.
        if (cg.x() + 6 >= sg.x() + sg.width() && cg.height() >= std::fabs(sm - m)) {
            const float g = float(cg.x() - (sg.x() + sg.width()));
            if (g < 260 && g < best) {
                uit = l->text();
                best = g;
            }
            continue;
        }
        // Above: the label may overlap by 4 pixels at most and must share some width with the
        // control.
        if (cg.y() + 4 >= sg.y() + sg.height() && cg.x() + cg.width() > sg.x() && sg.x() + sg.width() > cg.x()) {
            const float g = float(cg.y() - (sg.y() + sg.height()));
            if (g < 40 && g < best) {
                uit = l->text();
                best = g;
            }
        }
    }
    return uit;
}

// Tells a button-like block or a row from a whole panel, whose longest label would say little
// about the spot pointed at.
bool IsKleinVlak(const QWidget* c) { return c && c->height() <= 64 && KindControls(c).size() < 6; }

QString EigenBijschrift(const QWidget* c)
{
    if (!c)
        return {};
    if (auto* k = qobject_cast<const QAbstractButton*>(c))
        return k->text();
    if (auto* l = qobject_cast<const QLabel*>(c))
        return l->text();
    // The longest label wins, so beside a one-character icon label "+" the text "Opslaan" becomes
    // the caption.
    if (IsVlakOfLaag(c) && IsKleinVlak(c)) {
        QString langste;
        for (QWidget* k : KindControls(c))
            if (auto* l = qobject_cast<QLabel*>(k); l && !l->isHidden() && l->text().size() > langste.size())
                langste = l->text();
        return langste;
    }
    return {};
}

bool IsZichtbaarControl(const QWidget* c) { return c && c->isVisible() && c->width() > 0 && c->height() > 0; }

// Climbs from the control under the mouse through at most four levels until one yields a caption.
// The point is in window coordinates and is mapped to each level that needs it.
QString BijschriftBijControl(QWidget* c, const QPoint& p)
{
    QWidget* vorm = c ? c->window() : nullptr;
    QWidget* niveau = c;
    for (int i = 0; i < 4 && niveau; ++i) {
        QWidget* ouder = niveau->isWindow() ? nullptr : niveau->parentWidget();
        // The mouse usually hits the table's inner viewport first, so the table itself comes up
        // one level later. Its answer is final, also when the column has no header.
        if (auto* grid = qobject_cast<TKvlGrid*>(ouder); grid && niveau == grid->Grid())
            return grid->KopBij(niveau->mapFrom(vorm, p));
        if (auto* tabs = qobject_cast<QTabBar*>(niveau)) {
            const QString tab = TabBijPunt(tabs, tabs->mapFrom(vorm, p));
            if (!tab.trimmed().isEmpty())
                return tab;
        }
        // A field ends the climb even without a caption, so it does not take over the text of the
        // block around it.
        if (IsInvoerControl(niveau))
            return InvoerBijschrift(niveau);
        const QString eigen = EigenBijschrift(niveau);
        if (!eigen.trimmed().isEmpty())
            return eigen;
        niveau = ouder;
    }
    return {};
}

namespace {
// Adds a title only if these classes have help for it. The text search comes last, after the cheap
// tests for empty, full and already present regardless of case.
void BiedAan(const QString& bijschrift, const QStringList& klassen, QStringList& lijst)
{
    const QString titel = HelpTitel(bijschrift);
    if (titel.isEmpty() || lijst.size() >= kMaxBijschriften ||
        lijst.contains(titel, Qt::CaseInsensitive))
        return;
    if (!ZoekHelpTekst(klassen, titel).isEmpty())
        lijst << titel;
}

// Walks the tree depth-first, so titles come in child order. A grid offers its headers only and is
// not entered.
void Verzamel(const QWidget* w, const QStringList& klassen, QStringList& lijst)
{
    for (QWidget* c : KindControls(w)) {
        if (c->isHidden() || IsHulpLaag(c))
            continue;
        if (auto* grid = qobject_cast<TKvlGrid*>(c)) {
            for (const QString& kop : grid->Koppen())
                BiedAan(kop, klassen, lijst);
            continue;
        }
        if (IsInvoerControl(c))
            BiedAan(InvoerBijschrift(c), klassen, lijst);
        else if (auto* tabs = qobject_cast<QTabBar*>(c))
            for (int i = 0; i < tabs->count(); ++i)
                BiedAan(tabs->tabText(i), klassen, lijst);
        else
            BiedAan(EigenBijschrift(c), klassen, lijst);
        Verzamel(c, klassen, lijst);
    }
}

struct TTreffer {
    // Null means nothing found; an empty area below means the whole control.
    QWidget* W = nullptr;
    QRect Vak;
};

// Returns the first match depth-first, with the key already normalised by HelpSleutel. An empty
// kind accepts everything, "veld" only input controls, "tabblad" tabs and other captions that are
// not buttons; any other kind leaves out fields and tab bars. Columns are found only without a
// kind.
TTreffer Zoek(const QWidget* w, const QString& k, const QString& soort)
{
    const bool geenSoort = soort.isEmpty();
    for (QWidget* c : KindControls(w)) {
        if (!IsZichtbaarControl(c) || IsHulpLaag(c))
            continue;
        if (auto* grid = qobject_cast<TKvlGrid*>(c)) {
            // A column is named by its header.
            if (geenSoort) {
                QHeaderView* kop = grid->Grid()->horizontalHeader();
                const QStringList koppen = grid->Koppen();
                for (int i = 0; i < koppen.size(); ++i) {
                    // The header list starts at section Off(), so header 0 belongs to section
                    // Off() and not to section 0.
                    const int sectie = i + grid->Off();
                    if (HelpSleutel(koppen[i]) == k && !kop->isSectionHidden(sectie) && kop->isVisible())
                        return {kop, QRect(kop->sectionViewportPosition(sectie), 0, kop->sectionSize(sectie),
                                           kop->height())};
                }
            }
            continue;
        }
        bool past = false;
        if (IsInvoerControl(c)) {
            past = (geenSoort || soort == QStringLiteral("veld")) && HelpSleutel(InvoerBijschrift(c)) == k;
        } else if (auto* tabs = qobject_cast<QTabBar*>(c)) {
            if (geenSoort || soort == QStringLiteral("tabblad"))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabVisible(i) && HelpSleutel(tabs->tabText(i)) == k)
                        return {tabs, tabs->tabRect(i)};
        } else if (soort == QStringLiteral("tabblad")) {
            past = !qobject_cast<QAbstractButton*>(c) && HelpSleutel(EigenBijschrift(c)) == k;
        } else if (soort != QStringLiteral("veld")) {
            past = HelpSleutel(EigenBijschrift(c)) == k;
        }
        if (past) {
            // The frame goes round the whole button-like block.
            QWidget* ouder = c->parentWidget();
            // A label on a small block gives the block; a label on a tall panel gives just the
            // label.
            if (qobject_cast<QLabel*>(c) && ouder && IsKleinVlak(ouder))
                return {ouder, {}};
            return {c, {}};
        }
        if (TTreffer t = Zoek(c, k, soort); t.W)
            return t;
    }
    return {};
}
}

// Adds to what the list already holds; existing titles count for the duplicates and the maximum.
// The root itself offers no caption.
void VerzamelBijschriften(QWidget* root, const QStringList& klassen, QStringList& lijst)
{
    if (!root)
        return;
    Verzamel(root, klassen, lijst);
}

QWidget* ZoekControlOpBijschrift(QWidget* root, const QString& bijschrift, const QString& soort, QRect* vak)
{
    const QString k = HelpSleutel(bijschrift);
    if (k.isEmpty() || !root)
        return nullptr;
    TTreffer t = Zoek(root, k, soort);
    // The kind is a preference: "veld" for a name that exists only as a column header still finds
    // that header in the second round.
    if (!t.W && !soort.isEmpty())
        t = Zoek(root, k, QString());
    // Not written when the caption or root is empty. Together with the result it can go straight
    // into LichtOp.
    if (vak)
        *vak = t.Vak;
    return t.W;
}
