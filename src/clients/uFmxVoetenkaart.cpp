/*
 * Shows a client's foot chart: a picture of both feet with numbered markers, a legend of marker
 * kinds, a marker list and a note editor. Loading fills the charts and their combo box first, then
 * the markers of the chosen chart, and the list, picture and accessibility items are refreshed
 * from that one vector. The drawing widgets forward paint and mouse events to the chart, which
 * places, selects or drags markers and writes them through the data client. Selection, hover and
 * drag are indexes into the loaded markers, so a reload resets selection and hover. RIAB mode
 * swaps in a single chart, optionally read-only, until it is left.
 */
#include "uFmxVoetenkaart.h"
#include "uSamenvoegen.h"

#include "uClientSession.h"
#include "uFmxKlantKaart.h"
#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uKlok.h"
#include "uKvlDock.h"
#include "uKvlItemToegang.h"
#include "uKvlThema.h"
#include "uKvlVeld.h"
#include "uVerwijdering.h"
#include "uVoetSymbool.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
// Two rows as ToonLijst builds them: 46 high with a top margin of 2, so 2 * 48 = 96. Change it
// together with the row height there.
constexpr int kLijstMinimum = 2 * (2 + 46);

TXDataClient& Client()
{
    return TClientSession::Instance().Client();
}

// Makes a button and docks it in one call. The click handler is moved into the button.
TKvlKnopVlak* Knop(QWidget* ouder, const QString& tekst, int soort, KvlUitlijn uitlijn, QMargins marges,
                   int breedte, TProc opKlik)
{
    TKvlKnopVlak* k = KvlKnop(ouder, tekst, soort, std::move(opKlik));
    KvlDock(k, uitlijn, marges, breedte);
    return k;
}

// Day, month and year without leading zeros, so 5 March 2024 becomes 5-3-2024.
QString Ballondatum(const QDate& d)
{
    return QStringLiteral("%1-%2-%3").arg(d.day()).arg(d.month()).arg(d.year());
}

// One foot seen from above (toes down) or from below (toes up), the big toe
// towards the middle of the picture.
void TekenVoet(QPainter& p, const QRectF& vak, bool tenenOmlaag, bool grooteTeenRechts)
{
    // Drawn with the toes up and the big toe right, then mirrored as needed.
    p.save();
    // With the origin in the middle of the box, a negative scale mirrors the foot in place. One
    // outline therefore serves left and right, top and sole.
    p.translate(vak.center());
    p.scale(grooteTeenRechts ? 1 : -1, tenenOmlaag ? -1 : 1);
    const double w = vak.width(), h = vak.height();
    // Maps fractions to the box: -1 to 1 runs from edge to edge on both axes, with y pointing down
    // before mirroring. P(0, 0.98) lies just above the bottom edge.
    auto P = [&](double fx, double fy) { return QPointF(fx * w / 2, fy * h / 2); };

    QPainterPath voet;
    voet.moveTo(P(0.05, 0.98));                                        // heel, bottom
    voet.cubicTo(P(-0.40, 0.98), P(-0.50, 0.70), P(-0.46, 0.40));      // heel, outer side
    voet.cubicTo(P(-0.42, 0.10), P(-0.58, -0.25), P(-0.60, -0.50));    // outer edge to the little toe
    voet.cubicTo(P(-0.62, -0.66), P(-0.40, -0.70), P(0.00, -0.70));    // ball
    voet.cubicTo(P(0.40, -0.72), P(0.62, -0.66), P(0.62, -0.48));      // ball to the big toe joint
    voet.cubicTo(P(0.60, -0.20), P(0.28, 0.05), P(0.30, 0.40));        // arch
    voet.cubicTo(P(0.34, 0.72), P(0.45, 0.98), P(0.05, 0.98));         // heel, inner side
    voet.closeSubpath();
    p.setPen(QPen(QColor(0x6B, 0x5B, 0x4E), 3));
    p.setBrush(QColor(0xF6, 0xE7, 0xDA));
    p.drawPath(voet);

    // Toes from the big one (inner side) to the little one.
    const struct {
        double x, y, rx, ry;
    } tenen[] = {{0.40, -0.82, 0.19, 0.16}, {0.08, -0.86, 0.12, 0.12}, {-0.16, -0.83, 0.11, 0.11},
                 {-0.36, -0.77, 0.10, 0.10}, {-0.53, -0.68, 0.085, 0.085}};
    // The toes are separate ellipses that overlap the ball, so they must be drawn after the foot
    // outline.
    for (const auto& t : tenen) {
        QPainterPath teen;
        // The height cancels out of the vertical radius: h / 2 * 0.9 * w / h * 2.2 is 0.99 * w.
        // The toes thus keep their shape however tall the box is; the big toe gets 0.095 w by
        // about 0.158 w.
        teen.addEllipse(P(t.x, t.y), t.rx * w / 2, t.ry * h / 2 * 0.9 * w / h * 2.2);
        p.drawPath(teen);
    }
    // A hint of the ball and the heel pad.
    p.setPen(QPen(QColor(0xC9, 0xAE, 0x98), 2, Qt::DashLine));
    // Without this the two hint curves would be filled with the skin colour of the foot.
    p.setBrush(Qt::NoBrush);
    QPainterPath bal;
    bal.moveTo(P(-0.48, -0.45));
    bal.cubicTo(P(-0.20, -0.55), P(0.25, -0.58), P(0.52, -0.40));
    p.drawPath(bal);
    QPainterPath hiel;
    hiel.addEllipse(P(0.0, 0.72), 0.26 * w / 2, 0.18 * h / 2);
    p.drawPath(hiel);
    p.restore();
}

// The fallback feet when there is no picture.
void TekenVoetVorm(QPainter& p, const QRectF& r, bool links)
{
    const double W = r.width(), H = r.height();
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    p.setBrush(QColor(0xF7, 0xF5, 0xF0));
    p.drawEllipse(QRectF(QPointF(r.left() + W / 6, r.top() + H / 5), QPointF(r.right() - W / 6, r.bottom())));
    for (int i = 0; i < 5; ++i) {
        // Toes step W / 7 inwards from the outer sixth of the box, and the right foot counts from
        // the other side. With W = 420 the left foot's toes start at 70, 130, 190, 250 and 310,
        // each 4 lower than the one before.
        const double x = links ? r.left() + W / 6 + i * W / 7 : r.right() - W / 6 - (i + 1) * W / 7;
        p.drawEllipse(QRectF(x, r.top() + 4 * i, W / 7 - 2, W / 7));
    }
}
} // namespace

// Draws the picture once at a fixed size. The chart later scales it to the widget, and its size is
// what the geometry uses to place markers.
QImage TekenVoetenPlaatje()
{
    QImage img(712, 1299, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = 712, h = 1299;
    // Tops in the upper 44 %, soles from 47 %; the right foot in the left half.
    const QRectF boven(0, 0.02 * h, w, 0.41 * h), onder(0, 0.49 * h, w, 0.49 * h);
    // The left column runs from 0.06 w to 0.44 w and the right one from 0.56 w to 0.94 w. The
    // right foot stands in the left column with its big toe to the right, so both big toes face
    // the middle.
    for (int kant = 0; kant < 2; ++kant) {
        const double x = kant == 0 ? 0.06 * w : 0.56 * w;
        const bool rechterVoet = kant == 0;
        TekenVoet(p, QRectF(x, boven.top(), 0.38 * w, boven.height()), true, rechterVoet);
        TekenVoet(p, QRectF(x, onder.top(), 0.38 * w, onder.height()), false, rechterVoet);
    }
    // The dotted line at 0.455 h falls in the gap between the tops, which end at 0.43 h, and the
    // soles, which begin at 0.49 h.
    p.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 2, Qt::DotLine));
    p.drawLine(QPointF(0.03 * w, 0.455 * h), QPointF(0.97 * w, 0.455 * h));
    return img;
}

TVoetenVlak::TVoetenVlak(QWidget* ouder, TFmxVoetenkaart* kaart) : QWidget(ouder), FKaart(kaart)
{
    // Without tracking Qt sends move events only while a button is held, and the hover balloon and
    // hand cursor would not work.
    setMouseTracking(true);
}

void TVoetenVlak::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Painting gets the widget's current size, the same size Geometrie() uses for the mouse, so a
    // marker is hit where it is drawn.
    FKaart->TekenVoeten(p, width(), height());
}

void TVoetenVlak::mousePressEvent(QMouseEvent* e)
{
    FKaart->VoetenMuisNeer(e->button(), e->position());
}

void TVoetenVlak::mouseMoveEvent(QMouseEvent* e)
{
    FKaart->VoetenMuisBeweeg(e->buttons(), e->position());
}

void TVoetenVlak::mouseReleaseEvent(QMouseEvent* e)
{
    FKaart->VoetenMuisOp(e->button(), e->position());
}

void TVoetenVlak::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt's own handler would press again, and every press posts a marker.
    e->accept();
}

void TVoetenVlak::leaveEvent(QEvent*)
{
    FKaart->VoetenMuisWeg();
}

TLegendaVlak::TLegendaVlak(QWidget* ouder, TFmxVoetenkaart* kaart) : QWidget(ouder), FKaart(kaart)
{
    setCursor(Qt::PointingHandCursor);
}

void TLegendaVlak::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FKaart->TekenLegenda(p, width());
}

void TLegendaVlak::mousePressEvent(QMouseEvent* e)
{
    FKaart->LegendaMuisNeer(e->position());
}

void TLegendaVlak::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt's default would treat the second click as another press. LegendaMuisNeer toggles, so a
    // double click would choose a kind and drop it again.
    e->accept();
}

// Without the picture FVoetenBmp stays empty, and the geometry and TekenVoeten then work with the
// simple ellipse feet.
TFmxVoetenkaart::TFmxVoetenkaart(QObject* eigenaar, QWidget* vorm, QWidget* ouder, bool metPlaatje)
    : QObject(eigenaar), FForm(vorm)
{
    FVlak = KvlVulVlak(KvlDoel(ouder));
    FVlakWacht = FVlak;
    if (metPlaatje)
        FVoetenBmp = TekenVoetenPlaatje();
    Bouw();
}

TFmxVoetenkaart::~TFmxVoetenkaart()
{
    // The panel may already have gone with its parent widget. The guarded pointer is then null,
    // and deleting null does nothing.
    delete FVlakWacht.data();
}

// Builds the RIAB bar, the toolbar, the side panel and the feet, without asking the server for
// anything. The combo boxes stay empty until the first load.
void TFmxVoetenkaart::Bouw()
{
    const TKvlThema t = Thema();
    const int m = int(std::lround(t.Marge));

    FRiabBalk = new TKvlVlak(FVlak);
    FRiabBalk->ZetVulling(0xFFFFF4CC);
    FRiabBalk->ZetRand(0xFFE8C766);
    FRiabBalk->ZetHoek(6);
    KvlDock(FRiabBalk, KvlUitlijn::Boven, QMargins(m, 4, m, 0), -1, 44);
    TKvlDock::Van(FRiabBalk);
    // The chart is the timer's context object, so if it is freed before the timer fires,
    // VerlaatRiab is not called.
    FKnopTerug = Knop(FRiabBalk, QStringLiteral("‹ Terug naar het RIAB"), 0, KvlUitlijn::Rechts,
                      QMargins(0, 6, 8, 6), 190, [this] {
                          // After the click has returned: leaving rebuilds the page.
                          QTimer::singleShot(0, this, [this] { VerlaatRiab(); });
                      });
    FRiabTekst = KvlTekst(FRiabBalk, QString(), t.TekstGrootte, 0, false);
    KvlDock(FRiabTekst, KvlUitlijn::Vullen, QMargins(12, 0, 0, 0));
    FRiabBalk->hide();

    auto* balk = new QWidget(FVlak);
    KvlDock(balk, KvlUitlijn::Boven, QMargins(m, 0, m, 0), -1, 48);
    // On a narrow card the dictation button goes onto a second line.
    TKvlDock::Van(balk)->ZetOmslaan(true, 0);
    cbKaarten = new QComboBox(balk);
    cbKaarten->setAccessibleName(QStringLiteral("Kaart"));
    KvlDock(cbKaarten, KvlUitlijn::Links, QMargins(0, 9, 8, 9), 200);
    // A change of index goes to the server for markers. Code that refills this box therefore
    // blocks its signals and loads the markers itself, once, afterwards.
    connect(cbKaarten, &QComboBox::currentIndexChanged, this, [this] { LaadMarkeringen(); });
    FKnopNieuw = Knop(balk, QStringLiteral("Nieuwe kaart"), 1, KvlUitlijn::Links, QMargins(0, 8, 8, 8), 120,
                      [this] { NieuweKaartTik(); });
    cbSoort = new QComboBox(balk);
    cbSoort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbSoort->setAccessibleName(QStringLiteral("Soort markering"));
    KvlDock(cbSoort, KvlUitlijn::Links, QMargins(12, 9, 8, 9), 230);
    // FLegenda is made further down, so nothing may change the index of this box before that. It
    // holds no items yet, which keeps the handler quiet.
    connect(cbSoort, &QComboBox::currentIndexChanged, this, [this] { FLegenda->update(); });
    edNotitieNieuw = new QLineEdit(balk);
    edNotitieNieuw->setPlaceholderText(QStringLiteral("Notitie bij nieuwe markering"));
    edNotitieNieuw->setAccessibleName(edNotitieNieuw->placeholderText());
    KvlDock(edNotitieNieuw, KvlUitlijn::Links, QMargins(0, 9, 8, 9), 220);
    FKnopVerwijder = Knop(balk, QStringLiteral("Markering verwijderen"), 2, KvlUitlijn::Links,
                          QMargins(0, 8, 8, 8), 180, [this] { VerwijderTik(); });
    FKnopInspreken = new QPushButton(QStringLiteral("Inspreken"), balk);
    KvlDock(FKnopInspreken, KvlUitlijn::Links, QMargins(0, 8, 8, 8), 170);
    connect(FKnopInspreken, &QPushButton::clicked, this, [this] { InsprekenTik(); });
    FKnopInspreken->hide();

    auto* zijkant = new QWidget(FVlak);
    FZijkant = zijkant;
    KvlDock(zijkant, KvlUitlijn::Rechts, {}, 360);
    TKvlDock::Van(zijkant);
    auto* scheiding = new TKvlVlak(zijkant);
    scheiding->ZetVulling(t.Lijn);
    KvlDock(scheiding, KvlUitlijn::Links, {}, 1);
    // On a low card the panel scrolls rather than pile its parts on each other.
    FZijScroll = new TKvlScroll(zijkant);
    KvlDock(FZijScroll, KvlUitlijn::Vullen);
    QWidget* zij = FZijScroll->Inhoud();
    auto kop = [&](const QString& tekst) {
        TKvlLabel* l = KvlTekst(zij, tekst, t.TekstGrootte + 1, 0, true);
        KvlDock(l, KvlUitlijn::Boven, QMargins(10, 6, 10, 0), -1, 24);
    };
    kop(QStringLiteral("Legenda (klik = soort kiezen)"));
    FLegendaScroll = new TKvlScroll(zij);
    // A starting height for zero kinds; LaadCategorieen sets the real heights of this box and of
    // the legend inside it.
    KvlDock(FLegendaScroll, KvlUitlijn::Boven, QMargins(8, 2, 8, 0), -1, LegendaVakHoogte(0));
    FLegenda = new TLegendaVlak(FLegendaScroll->Inhoud(), this);
    KvlDock(FLegenda, KvlUitlijn::Boven, {}, -1, 100);

    auto* notitie = new QWidget(zij);
    KvlDock(notitie, KvlUitlijn::Onder, QMargins(10, 4, 10, 10), -1, 150);
    TKvlDock::Van(notitie);
    TKvlLabel* nl = KvlTekst(notitie, QStringLiteral("Notitie bij de gekozen markering"), t.TekstGrootte, 0, false);
    KvlDock(nl, KvlUitlijn::Boven, {}, -1, 20);
    FKnopNotitie = KvlKnop(notitie, QStringLiteral("Notitie opslaan"), 1, [this] { NotitieOpslaanTik(); });
    KvlDock(FKnopNotitie, KvlUitlijn::Onder, QMargins(0, 6, 0, 0), -1, int(std::lround(t.KnopHoogte)));
    memNotitie = new QPlainTextEdit(notitie);
    KvlLabelVoor(nl, memNotitie);
    memNotitie->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    KvlDock(memNotitie, KvlUitlijn::Vullen);

    kop(QStringLiteral("Markeringen"));
    FLijst = new TKvlScroll(zij);
    // Room for two markers at least; a taller panel gives the list the rest.
    KvlDock(FLijst, KvlUitlijn::Vullen, QMargins(8, 2, 8, 0), -1, kLijstMinimum);

    FVoeten = new TVoetenVlak(FVlak, this);
    KvlDock(FVoeten, KvlUitlijn::Vullen, QMargins(m, 4, 8, 8));
    // What a screen reader finds on the feet: each marker by number and kind.
    FVoeten->setAccessibleName(QStringLiteral("Voetenkaart"));
    // Installed after FVoeten and FZijkant exist, because eventFilter uses both without a check.
    FVlak->installEventFilter(this);
    // Count and item are read from FMarkeringen at the moment of asking. LaadMarkeringen reports
    // when the items have changed.
    KvlToegankelijkeItems(FVoeten, {QAccessible::Graphic, [this] { return int(FMarkeringen.size()); },
                                    [this](int i) { return MarkeringToegang(i); }});
    // Puts the hint about making a new chart in the list, since no chart is loaded yet.
    ToonLijst();
}

bool TFmxVoetenkaart::eventFilter(QObject* o, QEvent* e)
{
    // A narrow card narrows the side panel first, so the feet keep their captions.
    if (o == FVlak && e->type() == QEvent::Resize) {
        QFont f = FVoeten->font();
        f.setPointSizeF(11);
        // Measures the longer of the two picture captions in the same 11 point font that draws
        // them. Rounding up plus one pixel keeps a fractional width from cutting it off.
        const double tekst = std::ceil(QFontMetricsF(f).horizontalAdvance(QStringLiteral("Rechtervoet"))) + 1;
        const QMargins m = KvlMargesVan(FVoeten);
        // The feet's own side margins come off first, leaving the width that the feet and the side
        // panel share.
        KvlZetBreedte(FZijkant, VoetZijkantBreedte(FVlak->width() - m.left() - m.right(), tekst));
    }
    // The resize is passed on, so the panel still handles it in the usual way.
    return QObject::eventFilter(o, e);
}

// Fetches the active kinds in their set order and fills the combo box and legend from them. A
// failure leaves an empty list rather than no list, so LaadLijst and OpenRiab do not ask again.
void TFmxVoetenkaart::LaadCategorieen()
{
    try {
        FCategorieen = Client().List<TMarkeringCategorie>(QStringLiteral("$filter=Actief eq true&$orderby=Volgorde"));
    } catch (const std::exception&) {
        // The user can then only view.
        FCategorieen.emplace();
    }
    // Clearing and filling would otherwise fire the index handler; the legend is repainted once at
    // the end instead.
    const QSignalBlocker stil(cbSoort);
    cbSoort->clear();
    // This entry takes index 0, so kind n of FCategorieen sits at index n + 1. GekozenSoort and
    // LegendaMuisNeer rely on that shift.
    cbSoort->addItem(QStringLiteral("(geen markering – alleen bekijken)"));
    for (const TMarkeringCategorie& c : *FCategorieen)
        cbSoort->addItem(c.Naam);
    cbSoort->setCurrentIndex(0);
    // Wide enough for the longest kind (the bar wraps when it must).
    KvlZetBreedte(cbSoort, std::max(230, cbSoort->sizeHint().width()));
    const int n = int(FCategorieen->size());
    KvlZetHoogte(FLegenda, LegendaHoogte(n));
    KvlZetHoogte(FLegendaScroll, LegendaVakHoogte(n));
    FLegenda->update();
}

// A failure to fetch the charts is thrown to the caller, while a failure to fetch the markers is
// reported by LaadMarkeringen itself.
void TFmxVoetenkaart::Laad(int klantId)
{
    LaadLijst(klantId);
    LaadMarkeringen();
}

// While a RIAB chart is open this just remembers the client and leaves the chart on screen.
// StopRiab then loads the charts of the client stored here.
void TFmxVoetenkaart::LaadLijst(int klantId)
{
    if (!FCategorieen)
        LaadCategorieen();
    FKlantId = klantId;
    if (!InRiab()) {
        // Newest first, so index 0 is the latest chart. Charts that belong to a RIAB form are left
        // out of the client's own list.
        FKaarten = Client().List<TVoetenkaart>(
            QStringLiteral("$filter=Klant/Id eq %1 and RiabFormulierId eq 0&$orderby=Datum desc").arg(klantId));
        // The rows must stay in step with FKaarten, as HuidigeKaart uses the row index directly.
        // Signals are blocked so no markers are fetched halfway through the filling.
        const QSignalBlocker stil(cbKaarten);
        cbKaarten->clear();
        for (const TVoetenkaart& k : FKaarten)
            cbKaarten->addItem(QStringLiteral("Voetenkaart ") + DatumTekst(k.Datum));
        // With no charts the index is -1, which HuidigeKaart turns into null.
        cbKaarten->setCurrentIndex(FKaarten.empty() ? -1 : 0);
    }
}

// Reloads and selects the given chart. An id that is not in the list leaves the newest chart
// selected, and in RIAB mode the id is ignored because there is one chart.
void TFmxVoetenkaart::ToonKaart(int kaartId)
{
    if (InRiab()) {
        LaadMarkeringen();
        return;
    }
    // The chart is chosen before its markers are asked for: one request.
    LaadLijst(FKlantId);
    for (size_t i = 0; i < FKaarten.size(); ++i)
        if (FKaarten[i].Id == kaartId) {
            const QSignalBlocker stil(cbKaarten);
            cbKaarten->setCurrentIndex(int(i));
        }
    LaadMarkeringen();
}

// The pointer looks into FKaarten and holds until that list is next loaded, so take what you need
// from it before a reload.
const TVoetenkaart* TFmxVoetenkaart::HuidigeKaart() const
{
    const int i = cbKaarten->currentIndex();
    return i >= 0 && i < int(FKaarten.size()) ? &FKaarten[size_t(i)] : nullptr;
}

// Reloads the markers of the current chart and refreshes what depends on them. With no chart, or
// after a failed request, the markers stay empty.
void TFmxVoetenkaart::LaadMarkeringen()
{
    // Selection and hover are positions in the old list and could point at another marker after
    // the reload, so they go together with the list and the note text.
    FMarkeringen.clear();
    FGekozen = -1;
    FHover = -1;
    memNotitie->clear();
    if (const TVoetenkaart* k = HuidigeKaart()) {
        try {
            // The kind is expanded with each marker, so a marker whose kind is no longer active
            // still has a name and symbol; FCategorieen holds active kinds only. Sorting by Id
            // keeps the numbers on the feet stable between loads.
            FMarkeringen = Client().List<TVoetMarkering>(
                QStringLiteral("$filter=Voetenkaart/Id eq %1&$orderby=Id&$expand=Categorie").arg(k->Id));
        } catch (const std::exception& e) {
            // A sign-out while the box is open frees the chart.
            const QPointer<TFmxVoetenkaart> zelf(this);
            KvlMelding(QStringLiteral("Markeringen ophalen mislukt: ") + GebruikersTekst(e));
            if (!zelf)
                return;
        }
    }
    KvlItemsGewijzigd(FVoeten);
    ToonLijst();
    FVoeten->update();
}

// Gives the id of the chart that today's work belongs on, or 0 when there is none. In RIAB mode
// that is the RIAB chart whatever its date.
int TFmxVoetenkaart::KaartVanVandaag() const
{
    const TVoetenkaart* k = HuidigeKaart();
    if (InRiab())
        return k ? k->Id : 0;
    const QDate vandaag = Klok::Vandaag();
    if (k && k->Datum == vandaag)
        return k->Id;
    // The user may be looking at an older chart while one of today exists further up the list;
    // that one is then returned.
    for (const TVoetenkaart& c : FKaarten)
        if (c.Datum == vandaag)
            return c.Id;
    return 0;
}

// Switches to the single chart of a RIAB. The callback is kept for VerlaatRiab, which calls it
// when the user goes back.
void TFmxVoetenkaart::OpenRiab(int kaartId, bool alleenLezen, std::function<void()> terug)
{
    if (!FCategorieen)
        LaadCategorieen();
    FRiabKaartId = kaartId;
    FAlleenLezen = alleenLezen;
    FRiabTerug = std::move(terug);
    // Fetched as a list of one, so HuidigeKaart, the painting and the mouse handling work the same
    // as for a client's charts.
    FKaarten = Client().List<TVoetenkaart>(QStringLiteral("$filter=Id eq %1").arg(kaartId));
    {
        const QSignalBlocker stil(cbKaarten);
        cbKaarten->clear();
        for (const TVoetenkaart& k : FKaarten)
            cbKaarten->addItem(QStringLiteral("RIAB-voetenkaart ") + DatumTekst(k.Datum));
        cbKaarten->setCurrentIndex(FKaarten.empty() ? -1 : 0);
    }
    // Neither another chart nor a new one can be chosen until StopRiab restores these controls.
    cbKaarten->setEnabled(false);
    FKnopNieuw->hide();
    for (QWidget* w : {static_cast<QWidget*>(FKnopVerwijder), static_cast<QWidget*>(FKnopNotitie),
                       static_cast<QWidget*>(edNotitieNieuw), static_cast<QWidget*>(cbSoort)})
        w->setEnabled(!alleenLezen);
    // Back to no kind, so a click on the feet selects a marker instead of placing one.
    cbSoort->setCurrentIndex(0);
    // The note is made read-only rather than disabled, so its text can still be selected and
    // scrolled.
    memNotitie->setReadOnly(alleenLezen);
    FRiabTekst->setText(alleenLezen ? QStringLiteral("Voetenkaart van een afgerond RIAB – alleen bekijken.")
                                    : QStringLiteral("Voetenkaart van het RIAB."));
    FRiabBalk->show();
    LaadMarkeringen();
}

void TFmxVoetenkaart::VerlaatRiab()
{
    // StopRiab clears FRiabTerug, so the callback is copied first. It runs last, when the chart is
    // back in client mode.
    auto terug = FRiabTerug;
    StopRiab();
    if (terug)
        terug();
}

// Restores the client view without calling the callback. It does nothing outside RIAB mode, so it
// may be called at any time.
void TFmxVoetenkaart::StopRiab()
{
    if (!InRiab())
        return;
    // Must be reset before Laad below, because LaadLijst skips the client's charts as long as RIAB
    // mode is on.
    FRiabKaartId = 0;
    FAlleenLezen = false;
    FRiabTerug = nullptr;
    FRiabBalk->hide();
    cbKaarten->setEnabled(true);
    FKnopNieuw->show();
    for (QWidget* w : {static_cast<QWidget*>(FKnopVerwijder), static_cast<QWidget*>(FKnopNotitie),
                       static_cast<QWidget*>(memNotitie), static_cast<QWidget*>(edNotitieNieuw),
                       static_cast<QWidget*>(cbSoort)})
        w->setEnabled(true);
    memNotitie->setReadOnly(false);
    if (FKlantId > 0) {
        try {
            Laad(FKlantId);
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Voetenkaart ophalen mislukt: ") + GebruikersTekst(e));
        }
    }
}

TVoetGeometrie TFmxVoetenkaart::Geometrie() const
{
    return TVoetGeometrie(FVoeten->width(), FVoeten->height(), FVoetenBmp.size());
}

// Prefers the kind loaded with the marker and otherwise looks up its id among the active kinds.
// The result can be null, which callers show as an empty name; the pointer is borrowed from the
// marker or from FCategorieen.
const TMarkeringCategorie* TFmxVoetenkaart::CategorieVan(const TVoetMarkering& m) const
{
    if (m.Categorie.IsGeladen())
        return &m.Categorie.Waarde();
    if (FCategorieen)
        for (const TMarkeringCategorie& c : *FCategorieen)
            if (c.Id == m.Categorie.Id())
                return &c;
    return nullptr;
}

// One point per marker in the same order, including markers without a place, so an index in this
// vector is also an index in FMarkeringen.
std::vector<QPointF> TFmxVoetenkaart::Punten(const TVoetGeometrie& g) const
{
    std::vector<QPointF> uit;
    for (const TVoetMarkering& m : FMarkeringen)
        uit.push_back(g.MarkeringPunt(m.Voet, m.RelX, m.RelY));
    return uit;
}

// The index in FCategorieen, negative when no kind is chosen: row 0 gives -1 and row 3 gives 2.
int TFmxVoetenkaart::GekozenSoort() const
{
    return cbSoort->currentIndex() - 1;
}

// Returns two captions without the picture and four with it, above and below the feet. Text that
// does not fit its box is shortened with an ellipsis.
std::vector<TFmxVoetenkaart::TOnderschrift> TFmxVoetenkaart::Onderschriften(int w, int h) const
{
    const TVoetGeometrie g(w, h, FVoetenBmp.size());
    QFont f = FVoeten->font();
    f.setPointSizeF(11);
    const QFontMetricsF fm(f);
    std::vector<double> regels{2.0};
    if (g.MetPlaatje())
        regels.push_back(g.PlaatjeVak().bottom() + 4);
    std::vector<TOnderschrift> uit;
    for (double y : regels)
        for (bool r : {false, true}) {
            // The picture shows the right foot in its left half, so the names are the other way
            // round from the plain shapes, where the left side is the left foot.
            const QString tekst = g.MetPlaatje() ? (r ? QStringLiteral("Linkervoet") : QStringLiteral("Rechtervoet"))
                                                 : (r ? QStringLiteral("Rechts") : QStringLiteral("Links"));
            // A pixel spare: the metrics' width is fractional.
            const QRectF vak = g.OnderschriftPlek(r, y, std::ceil(fm.horizontalAdvance(tekst)) + 1);
            uit.push_back({vak, fm.elidedText(tekst, Qt::ElideRight, vak.width())});
        }
    return uit;
}

// Draws from back to front: feet, captions, markers and then the balloon, so the balloon covers
// whatever lies under it.
void TFmxVoetenkaart::TekenVoeten(QPainter& p, int w, int h)
{
    p.fillRect(QRect(0, 0, w, h), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPointSizeF(11);
    p.setFont(f);
    const TVoetGeometrie g(w, h, FVoetenBmp.size());
    const QRectF links = g.VoetVak(false), rechts = g.VoetVak(true);
    p.setPen(QColor(0x40, 0x40, 0x40));
    if (g.MetPlaatje()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(g.PlaatjeVak(), FVoetenBmp);
    } else {
        TekenVoetVorm(p, links, true);
        TekenVoetVorm(p, rechts, false);
    }
    p.setPen(QColor(0x40, 0x40, 0x40));
    for (const TOnderschrift& o : Onderschriften(w, h))
        p.drawText(o.Vak, Qt::AlignLeft | Qt::AlignTop, o.Tekst);
    const double s = g.Schaal();
    const std::vector<QPointF> punten = Punten(g);
    for (size_t i = 0; i < FMarkeringen.size(); ++i) {
        const QPointF pt = punten[i];
        // A marker without a place is not drawn, but it keeps its number, so the numbers on the
        // feet match those in the list.
        if (pt == TVoetGeometrie::Nergens())
            continue;
        const TMarkeringCategorie* c = CategorieVan(FMarkeringen[i]);
        TekenSymbool(p, float(pt.x()), float(pt.y()), c ? c->Symbool : QString(),
                     CategorieKleur(c ? c->KleurHex : QString()), float(6 * s));
        QFont nf = p.font();
        nf.setBold(true);
        nf.setPointSizeF(9 * s);
        p.setFont(nf);
        p.setPen(QColor(0x20, 0x20, 0x20));
        // The number sits to the upper right of the symbol, from 7 to 30 units right and 3 to 16
        // units above, scaled with the picture.
        p.drawText(QRectF(QPointF(pt.x() + 7 * s, pt.y() - 16 * s), QPointF(pt.x() + 30 * s, pt.y() - 3 * s)),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::number(i + 1));
        // The caption font is put back, since the next round starts from the painter's current
        // font.
        p.setFont(f);
        if (int(i) == FGekozen) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0xFF, 0, 0), 2));
            p.drawEllipse(pt, 11 * s, 11 * s);
        }
    }
    // A marker under the mouse takes precedence; without one the balloon belongs to the selected
    // marker.
    const int ballon = FHover >= 0 ? FHover : FGekozen;
    if (ballon >= 0 && ballon < int(FMarkeringen.size()))
        TekenBallon(p, ballon, w, h);
}

// Draws the balloon with kind, place, chart date and note. Index i must be valid, which
// TekenVoeten checks beforehand.
void TFmxVoetenkaart::TekenBallon(QPainter& p, int i, int w, int h)
{
    const TVoetMarkering& m = FMarkeringen[size_t(i)];
    const TVoetGeometrie g(w, h, FVoetenBmp.size());
    const QPointF pt = g.MarkeringPunt(m.Voet, m.RelX, m.RelY);
    if (pt == TVoetGeometrie::Nergens())
        return;
    const TMarkeringCategorie* c = CategorieVan(m);
    const QString titel = QStringLiteral("%1. %2").arg(i + 1).arg(c ? c->Naam : QString());
    QString tweede = VoetPositieTekst(m.Voet, m.RelY);
    if (const TVoetenkaart* k = HuidigeKaart())
        tweede += QStringLiteral("  -  ") + Ballondatum(k->Datum);
    const QString notitie = m.Notitie.value_or(QString()).trimmed();
    const QString body = notitie.isEmpty() ? QStringLiteral("(geen notitie)") : notitie;
    const QRectF b = g.BallonVak(pt, m.Notitie.value_or(QString()));

    QFont f = p.font();
    f.setPointSizeF(12);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    p.setBrush(QColor(0xFF, 0xFB, 0xE8));
    p.setOpacity(0.97);
    // The tail is drawn only when the marker lies above or below the box; beside it there is no
    // edge for the tail to start from.
    if (pt.y() > b.bottom() || pt.y() < b.top()) {
        // Keeps the tail's foot on the box edge while its tip still points at the marker. With the
        // box starting at 100 and the marker at 90, tx becomes 114 and the foot runs from 106 to
        // 122.
        const double tx = std::clamp(pt.x(), b.left() + 14, b.right() - 14);
        const bool onder = pt.y() > b.bottom();
        const double basis = onder ? b.bottom() - 1 : b.top() + 1;
        // The tip stops 9 short of the marker's centre, so the tail does not run through the
        // symbol.
        const double tip = onder ? pt.y() - 9 : pt.y() + 9;
        p.drawPolygon(QPolygonF({QPointF(tx - 8, basis), QPointF(tx + 8, basis), QPointF(pt.x(), tip)}));
    }
    // Drawn after the tail, so the box covers the tail's base line, which lies one pixel inside
    // it.
    p.drawRoundedRect(b, 10, 10);
    // The balloon lets a little of the feet through, but its symbol and text are drawn fully
    // opaque.
    p.setOpacity(1);
    TekenSymbool(p, float(b.left() + 14), float(b.top() + 8 + 8.5), c ? c->Symbool : QString(),
                 CategorieKleur(c ? c->KleurHex : QString()), 5);
    QFont vet = f;
    vet.setBold(true);
    p.setFont(vet);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(QRectF(b.left() + 24, b.top() + 8, b.width() - 32, 17), Qt::AlignLeft | Qt::AlignVCenter, titel);
    p.setFont(f);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawText(QRectF(b.left() + 8, b.top() + 8 + 17 + 2, b.width() - 16, 17), Qt::AlignLeft | Qt::AlignVCenter,
               tweede);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(QRectF(QPointF(b.left() + 8, b.top() + 8 + 34 + 6), QPointF(b.right() - 8, b.bottom() - 4)),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, body);
}

void TFmxVoetenkaart::TekenLegenda(QPainter& p, int w)
{
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPointSizeF(12);
    p.setFont(f);
    if (!FCategorieen)
        return;
    const int gekozen = GekozenSoort();
    for (size_t i = 0; i < FCategorieen->size(); ++i) {
        const TMarkeringCategorie& c = (*FCategorieen)[i];
        // Row i runs from 22 i + 2 to 22 i + 22, so row 2 covers 46 to 66. LegendaMuisNeer
        // computes the row back from these numbers, and the two must change together.
        const QRectF rij(QPointF(0, 22.0 * double(i) + 2), QPointF(w, 22.0 * double(i) + 22));
        if (int(i) == gekozen) {
            p.setPen(QPen(QColor(0x2E, 0x7D, 0x6B), 1));
            p.setBrush(QColor(0xE3, 0xF1, 0xEC));
            p.drawRoundedRect(rij.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        TekenSymbool(p, 12, float(rij.center().y()), c.Symbool, CategorieKleur(c.KleurHex), 6);
        p.setPen(Qt::black);
        p.drawText(QRectF(QPointF(26, rij.top()), QPointF(rij.right() - 2, rij.bottom())),
                   Qt::AlignLeft | Qt::AlignVCenter, c.Naam);
    }
}

// Turns a click into a choice in the combo box. Read-only is checked here because the legend
// itself is not disabled in that mode.
void TFmxVoetenkaart::LegendaMuisNeer(QPointF punt)
{
    if (!FCategorieen || FCategorieen->empty() || FAlleenLezen)
        return;
    // At y = 50 this is 48 / 22, so row 2. Rounding down matters above the first row: y = 1 gives
    // -1 and is ignored, where plain truncation would give row 0.
    const int i = int(std::floor((punt.y() - 2) / 22));
    if (i < 0 || i >= int(FCategorieen->size()))
        return;
    // Clicking the kind that is already chosen returns to no kind; otherwise the shift by one for
    // the first entry is added.
    cbSoort->setCurrentIndex(i == GekozenSoort() ? 0 : i + 1);
    FLegenda->update();
}

QString TFmxVoetenkaart::PlekEnNotitie(const TVoetMarkering& m) const
{
    QString uit = VoetPositieTekst(m.Voet, m.RelY);
    const QString n = m.Notitie.value_or(QString());
    if (!n.isEmpty()) {
        QString plat = n;
        // Line breaks become spaces because the text has to fit on one line of the list; a CR LF
        // pair leaves two spaces.
        plat.replace(u'\r', u' ').replace(u'\n', u' ');
        uit += QStringLiteral("  ·  ") + plat;
    }
    return uit;
}

TKvlToegangItem TFmxVoetenkaart::MarkeringToegang(int i) const
{
    TKvlToegangItem uit;
    // The index comes from outside and may be out of date after a reload, so an unknown one gets
    // an empty item.
    if (i < 0 || size_t(i) >= FMarkeringen.size())
        return uit;
    const TVoetMarkering& m = FMarkeringen[size_t(i)];
    const TMarkeringCategorie* c = CategorieVan(m);
    uit.Naam = QString::number(i + 1) + QStringLiteral(". ") + (c ? c->Naam : QString());
    uit.Beschrijving = PlekEnNotitie(m);
    // The marker's symbol where the mouse finds it.
    const TVoetGeometrie g = Geometrie();
    const QPointF p = g.MarkeringPunt(m.Voet, m.RelX, m.RelY);
    // The same radius of 12 as the hover test in VoetenMuisBeweeg.
    const double r = 12 * g.Schaal();
    uit.Vak = QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r).toAlignedRect();
    uit.Gekozen = i == FGekozen;
    uit.Focus = i == FGekozen;
    return uit;
}

// Rebuilds the rows from scratch after a change of markers or selection. Painting is off
// meanwhile, so the half-filled list is not shown.
void TFmxVoetenkaart::ToonLijst()
{
    const TKvlThema t = Thema();
    FLijst->setUpdatesEnabled(false);
    LeegLijst(FLijst);
    QWidget* doel = FLijst->Inhoud();
    for (size_t i = 0; i < FMarkeringen.size(); ++i) {
        const TVoetMarkering& m = FMarkeringen[i];
        const TMarkeringCategorie* c = CategorieVan(m);
        auto* rij = new TKvlVlak(doel);
        KvlDock(rij, KvlUitlijn::Boven, QMargins(0, 2, 0, 0), -1, 46);
        TKvlDock::Van(rij);
        rij->ZetHoek(4);
        rij->ZetRand(t.Lijn);
        rij->ZetVulling(int(i) == FGekozen ? t.PrimairLicht : t.Vlak);
        rij->ZetRaakbaar(true);
        // The row remembers its position, not the marker, so it is valid only while FMarkeringen
        // keeps its order. A reload therefore rebuilds the list.
        const int index = int(i);
        rij->OpKlik = [this, index] { KiesMarkering(index); };
        TKvlLabel* l1 = KvlTekst(rij, QStringLiteral("%1.  %2").arg(i + 1).arg(c ? c->Naam : QString()),
                                 t.TekstGrootte, 0, true);
        KvlDock(l1, KvlUitlijn::Boven, QMargins(8, 3, 8, 0), -1, 20);
        TKvlLabel* l2 = KvlTekst(rij, PlekEnNotitie(m), t.KleinGrootte, t.TekstZacht, false);
        l2->ZetAfkappen(true);
        KvlDock(l2, KvlUitlijn::Vullen, QMargins(8, 0, 8, 3));
        // The labels do not take the click themselves, so that it goes to the row and its handler.
        l1->ZetRaakbaar(false);
        l2->ZetRaakbaar(false);
        // Qt does not show a child by itself when it is added to a parent that is already visible.
        rij->show();
    }
    if (FMarkeringen.empty()) {
        TKvlLabel* l = KvlTekst(doel,
                                HuidigeKaart() ? QStringLiteral("Nog geen markeringen. Kies een soort en klik op de voet.")
                                               : QStringLiteral("Nog geen voetenkaart: kies Nieuwe kaart."),
                                t.KleinGrootte, t.TekstZacht, false);
        l->setWordWrap(true);
        KvlDock(l, KvlUitlijn::Boven, QMargins(4, 6, 4, 0));
        l->show();
    }
    FLijst->setUpdatesEnabled(true);
}

// A left press within a foot's box places a marker when a kind is chosen. Without a kind it
// selects the marker it hits and prepares a drag, and on a closed chart it just selects.
void TFmxVoetenkaart::VoetenMuisNeer(Qt::MouseButton knop, QPointF punt)
{
    if (knop != Qt::LeftButton)
        return;
    const TVoetenkaart* kaart = HuidigeKaart();
    if (!kaart) {
        KvlMelding(QStringLiteral("Maak eerst een voetenkaart aan (knop \"Nieuwe kaart\")."));
        return;
    }
    const TVoetGeometrie g = Geometrie();
    const bool rechts = punt.x() >= FVoeten->width() / 2.0;
    const QRectF r = g.VoetVak(rechts);
    if (!r.contains(punt))
        return;
    // A press reaches 18 units, further than the 12 of the hover, so a click slightly beside a
    // symbol still finds it.
    const int raak = g.MarkeringBij(Punten(g), punt.x(), punt.y(), 18 * g.Schaal());
    if (FAlleenLezen || kaart->RiabAfgerond) {
        if (raak >= 0)
            KiesMarkering(raak);
        return;
    }
    const int soort = GekozenSoort();
    // A negative kind means view only. A press that hits nothing sets FSleep to -1, so the moves
    // that follow do not drag.
    if (soort < 0 || !FCategorieen || soort >= int(FCategorieen->size())) {
        if (raak >= 0)
            KiesMarkering(raak);
        FSleep = raak;
        FSleepStart = punt;
        FSleepBezig = false;
        // Keeps the marker as loaded, because dragging changes the one in the list directly.
        // SleepKlaar needs the old state to save the move.
        FSleepGeladen.reset();
        if (raak >= 0 && raak < int(FMarkeringen.size()))
            FSleepGeladen = FMarkeringen[size_t(raak)];
        return;
    }
    const TVoetGeometrie::TPlek plek = g.PlekBij(rechts, punt.x(), punt.y());
    TVoetMarkering m;
    m.Voetenkaart = kvl::TVerwijzing<TVoetenkaart>::NaarId(kaart->Id);
    m.Categorie = kvl::TVerwijzing<TMarkeringCategorie>::NaarId((*FCategorieen)[size_t(soort)].Id);
    m.Voet = plek.Voet;
    m.RelX = plek.RelX;
    m.RelY = plek.RelY;
    const QString notitie = edNotitieNieuw->text().trimmed();
    if (!notitie.isEmpty())
        m.Notitie = notitie;
    // A new marker is one of this kind at this place that was not on the
    // chart: after a lost answer the chart read back tells.
    std::vector<int> bekend;
    // The ids from before the post tell a new marker apart from an equal one that was already at
    // that place.
    for (const TVoetMarkering& b : FMarkeringen)
        bekend.push_back(b.Id);
    try {
        // The chart id is the key of this write. The check afterwards has copies of the marker and
        // ids, so it does not depend on this method's locals.
        FNieuweMarkering.Voer(
            QString::number(kaart->Id), [&m] { Client().Post(m); },
            [kaartId = kaart->Id, m, bekend] {
                const auto lijst =
                    Client().List<TVoetMarkering>(QStringLiteral("$filter=Voetenkaart/Id eq %1&$orderby=Id").arg(kaartId));
                // Places are compared with a margin of 1e-4, as they may come back rounded:
                // 0.41234 still matches 0.412341.
                return std::any_of(lijst.begin(), lijst.end(), [&](const TVoetMarkering& x) {
                    return std::find(bekend.begin(), bekend.end(), x.Id) == bekend.end() && x.Voet == m.Voet &&
                           x.Categorie.Id() == m.Categorie.Id() && std::abs(x.RelX - m.RelX) < 1e-4 &&
                           std::abs(x.RelY - m.RelY) < 1e-4;
                });
            });
    } catch (const std::exception& e) {
        // The typed note stays in its field after a failure, so the user can click again without
        // retyping; it is cleared only once the marker is saved.
        KvlMelding(QStringLiteral("Markering opslaan mislukt: ") + GebruikersTekst(e));
        return;
    }
    edNotitieNieuw->clear();
    LaadMarkeringen();
    if (OnGewijzigd)
        OnGewijzigd();
}

// Moves the marker in memory during a drag, and otherwise follows the hover. Nothing is sent to
// the server until the button is released.
void TFmxVoetenkaart::VoetenMuisBeweeg(Qt::MouseButtons knoppen, QPointF punt)
{
    if (FSleep >= 0 && (knoppen & Qt::LeftButton)) {
        // Small movements of a click do not count as a drag. Once begun it stays a drag, even if
        // the mouse returns to where it started.
        if (!FSleepBezig && IsSleep(FSleepStart, punt))
            FSleepBezig = true;
        if (FSleepBezig) {
            FVoeten->setCursor(Qt::SizeAllCursor);
            const TVoetGeometrie::TPlek plek = Geometrie().SleepNaar(punt.x(), punt.y());
            // Outside a valid place the marker stays at its last valid one, while the drag goes
            // on.
            if (plek.Geldig && FSleep < int(FMarkeringen.size())) {
                TVoetMarkering& m = FMarkeringen[size_t(FSleep)];
                m.Voet = plek.Voet;
                m.RelX = plek.RelX;
                m.RelY = plek.RelY;
            }
            // Keeps the balloon on the dragged marker, even when the mouse runs ahead of it.
            FHover = FSleep;
            FVoeten->update();
        }
        return;
    }
    const TVoetGeometrie g = Geometrie();
    const int hover = g.MarkeringBij(Punten(g), punt.x(), punt.y(), 12 * g.Schaal());
    FVoeten->setCursor(hover >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Repaints only when another marker, or none, comes under the mouse, not on each move.
    if (hover != FHover) {
        FHover = hover;
        FVoeten->update();
    }
}

void TFmxVoetenkaart::VoetenMuisOp(Qt::MouseButton knop, QPointF punt)
{
    if (knop != Qt::LeftButton || FSleep < 0)
        return;
    const int i = FSleep;
    const bool bezig = FSleepBezig;
    // Reset before saving, because an error message there can let new mouse events in, and these
    // must not go on with the old drag.
    FSleep = -1;
    FSleepBezig = false;
    FVoeten->setCursor(Qt::ArrowCursor);
    // A press and release without a drag was a selection, and there is nothing to save.
    if (!bezig || i >= int(FMarkeringen.size()))
        return;
    const TVoetGeometrie::TPlek plek = Geometrie().SleepNaar(punt.x(), punt.y());
    if (plek.Geldig) {
        TVoetMarkering& m = FMarkeringen[size_t(i)];
        m.Voet = plek.Voet;
        m.RelX = plek.RelX;
        m.RelY = plek.RelY;
    }
    // Also reached when the release was outside a valid place; the last valid place from the drag
    // is then saved.
    SleepKlaar(i);
    FVoeten->update();
}

void TFmxVoetenkaart::VoetenMuisWeg()
{
    if (FHover >= 0) {
        // With no hover the balloon falls back to the selected marker, if there is one.
        FHover = -1;
        FVoeten->update();
    }
}

// Saves a dragged marker and takes over the result. The caller has already put the new place in
// the list.
void TFmxVoetenkaart::SleepKlaar(int i)
{
    try {
        TVoetMarkering& m = FMarkeringen[size_t(i)];
        // The copy from the press is used only if it is this same marker. The list entry already
        // has the new place and no longer shows what was loaded.
        const TVoetMarkering geladen = FSleepGeladen && FSleepGeladen->Id == m.Id ? *FSleepGeladen : m;
        FSleepGeladen.reset();
        // herhaalbaar: puts the marker where it stands now
        m = kvl::PutSamengevoegd(Client(), geladen, m,
                                 {QStringLiteral("De markering"),
                                  {{QStringLiteral("RelX"), QStringLiteral("Plaats")},
                                   {QStringLiteral("RelY"), QStringLiteral("Plaats")}}});
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Verplaatsen opslaan mislukt: ") + GebruikersTekst(e));
        // The list still has the place that was not saved; reloading puts the marker back where
        // the server has it.
        LaadMarkeringen();
        return;
    }
    // The rows name the place on the foot, which the move may have changed.
    ToonLijst();
}

// Selects a marker and shows its note; an index outside the list empties the note. List and feet
// are both redrawn because each marks the selection.
void TFmxVoetenkaart::KiesMarkering(int i)
{
    FGekozen = i;
    memNotitie->setPlainText(i >= 0 && i < int(FMarkeringen.size())
                                 ? FMarkeringen[size_t(i)].Notitie.value_or(QString())
                                 : QString());
    ToonLijst();
    FVoeten->update();
}

void TFmxVoetenkaart::NieuweKaartTik()
{
    // A RIAB has its own single chart, and without a client there is nothing to attach a new one
    // to.
    if (InRiab() || FKlantId <= 0)
        return;
    // A new chart is one of the client of today that was not in the list.
    std::vector<int> bekend;
    for (const TVoetenkaart& k : FKaarten)
        bekend.push_back(k.Id);
    const int klantId = FKlantId;
    try {
        FNieuweKaart.Voer(
            QString::number(klantId),
            [klantId] {
                auto klant = Client().Get<TKlant>(TSleutel(klantId));
                if (!klant)
                    throw EKvlFout(QStringLiteral("Klant %1 niet gevonden").arg(klantId));
                TVoetenkaart k;
                k.Klant.Zet(*klant);
                k.Datum = Klok::Vandaag();
                Client().Post(k);
            },
            [klantId, bekend, vandaag = Klok::Vandaag()] {
                // The same filter as in LaadLijst, so the ids can be compared with those known
                // before the click. The date was fixed at the click, so the check does not shift
                // at midnight.
                const auto lijst = Client().List<TVoetenkaart>(
                    QStringLiteral("$filter=Klant/Id eq %1 and RiabFormulierId eq 0&$orderby=Datum desc").arg(klantId));
                return std::any_of(lijst.begin(), lijst.end(), [&](const TVoetenkaart& k) {
                    return k.Datum == vandaag && std::find(bekend.begin(), bekend.end(), k.Id) == bekend.end();
                });
            });
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Nieuwe kaart maken mislukt: ") + GebruikersTekst(e));
        return;
    }
    // The chart exists by now, so a failure here is reported as a failed fetch and not as a failed
    // creation. Laad selects the newest chart.
    try {
        Laad(FKlantId);
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Voetenkaart ophalen mislukt: ") + GebruikersTekst(e));
    }
}

// Returns true, after telling the user, when the chart may not be changed. Both the mode it was
// opened in and the chart's own closed flag count, so callers need just this one check.
bool TFmxVoetenkaart::MeldAlleenLezen()
{
    const TVoetenkaart* k = HuidigeKaart();
    if (!FAlleenLezen && !(k && k->RiabAfgerond))
        return false;
    KvlMelding(QStringLiteral("Deze voetenkaart hoort bij een afgerond RIAB en kan niet meer gewijzigd worden. "
                              "Maak een kopie van het RIAB om iets aan te passen."));
    return true;
}

void TFmxVoetenkaart::VerwijderTik()
{
    if (MeldAlleenLezen())
        return;
    if (FGekozen < 0 || FGekozen >= int(FMarkeringen.size())) {
        KvlMelding(QStringLiteral("Kies eerst (in de lijst of op de voet) de markering die weg moet."));
        return;
    }
    // A copy, because the markers can be reloaded while the question is open and the index would
    // then mean another one.
    const TVoetMarkering m = FMarkeringen[size_t(FGekozen)];
    const TMarkeringCategorie* c = CategorieVan(m);
    // Place and kind go in through one arg call, so a percent sign with a digit in a name is not
    // taken for a placeholder.
    const QString vraag = QStringLiteral("Markering %1 - %2, %3 van de voetenkaart verwijderen?")
                              .arg(FGekozen + 1)
                              .arg(VoetPositieTekst(m.Voet, m.RelY), c ? c->Naam : QString()) +
                          QStringLiteral("\r\nDit kan niet ongedaan worden gemaakt.");
    // A sign-out while the question is open frees the chart.
    KvlVraag(vraag, [this, zelf = QPointer<TFmxVoetenkaart>(this), m] {
        if (!zelf)
            return;
        // After a lost answer the marker gone from the server is the delete done.
        const int id = m.Id;
        try {
            // The marker id is the key of this write, and the last function looks whether the
            // marker is gone from the server.
            VoerVerwijdering(
                FVerwijderen, QString::number(id), [&m] { Client().Delete(m); },
                [id] { return !Client().Get<TVoetMarkering>(id).has_value(); });
        } catch (const std::exception& e) {
            KvlMelding(QStringLiteral("Verwijderen mislukt: ") + GebruikersTekst(e));
        }
        // The error message above keeps the event loop running, so the chart may have been freed
        // since the first check.
        if (!zelf)
            return;
        LaadMarkeringen();
        // LaadMarkeringen can show a message too, hence another check before the callback is used.
        if (zelf && zelf->OnGewijzigd)
            zelf->OnGewijzigd();
    });
}

void TFmxVoetenkaart::NotitieOpslaanTik()
{
    if (MeldAlleenLezen())
        return;
    if (FGekozen < 0 || FGekozen >= int(FMarkeringen.size())) {
        KvlMelding(QStringLiteral("Kies eerst een markering."));
        return;
    }
    // Works on a copy, so a failed save leaves the marker in the list as it was loaded and the
    // typed text in the editor.
    TVoetMarkering m = FMarkeringen[size_t(FGekozen)];
    m.Notitie = KvlMemoNullTekst(memNotitie, m.Notitie);
    try {
        // herhaalbaar: puts the note as typed over what the server holds now
        m = kvl::PutSamengevoegd(Client(), FMarkeringen[size_t(FGekozen)], m,
                                 {QStringLiteral("De markering"), {{QStringLiteral("Notitie"), QStringLiteral("Notitie")}}});
    } catch (const std::exception& e) {
        KvlMelding(QStringLiteral("Opslaan mislukt: ") + GebruikersTekst(e));
        return;
    }
    // Takes over the saved marker, so a following save starts from this state. The row and the
    // balloon both show the note and are refreshed.
    FMarkeringen[size_t(FGekozen)] = m;
    ToonLijst();
    FVoeten->update();
}

// Refuses on a closed chart, as dictation could not be added to it; otherwise the owner's callback
// takes over, if one is set.
void TFmxVoetenkaart::InsprekenTik()
{
    if (MeldAlleenLezen())
        return;
    if (OnInspreken)
        OnInspreken();
}
