/*
 * Paints the planner from a TPlannerBeeld and keeps such a picture in a scrolling widget.
 * TekenPlanner works on any painter, which lets the screen, the grabbed image and the PDF share
 * it. Setters that change the layout store into FBeeld and call Herteken; it runs Schik at once,
 * or leaves that to the outermost EndUpdate when called inside an update. Schik measures the
 * viewport, divides overlapping items into lanes, sets the scroll bars and repaints. Mouse, wheel
 * and key events are offered to the owner's callbacks and reach the base class when these decline.
 */
#include "uAgendaPlanner.h"

#include "uAgendaRegels.h"
#include "uKlok.h"
#include "uKvlCelTip.h"
#include "uKvlThema.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr TKleur KleurAchter = 0xFFFFFFFF;
constexpr TKleur KleurKop = 0xFFF5F7F8;
constexpr TKleur KleurGrijs = 0xFFE4E6E8;
constexpr TKleur KleurKwartier = 0xFFEEF0F1;
constexpr TKleur KleurUur = 0xFFD3D8DB;
constexpr TKleur KleurDag = 0xFF9AA5AB;
constexpr TKleur KleurKopTekst = 0xFF0C2B36;
constexpr TKleur KleurLiniaal = 0xFF5B6B73;
constexpr TKleur KleurTijdlijn = 0xFFFF0000;
constexpr TKleur KleurTijdvak = 0x400078D7; // the selection's blue, see-through

// fromRgba reads the top byte as alpha. KleurTijdvak depends on it: a QColor made from the bare
// number would be opaque and hide the cells.
QColor K(TKleur k) { return QColor::fromRgba(k); }

QFont Letter(int px, bool vet)
{
    QFont f;
    f.setPixelSize(px);
    f.setBold(vet);
    return f;
}

// The fonts of one frame, made once rather than once per item; the key of
// each (with the device's resolution) names its cuts.
struct TFonts {
    explicit TFonts(const QPainter& p, double celHoogte)
        : Titel(Letter(celHoogte < 20 ? 10 : 11, true)), Lijf(Letter(10, false)), Liniaal(Letter(11, false)),
          Groep(Letter(12, true)), Apparaat(p.device() ? QString::number(p.device()->logicalDpiX()) + u'x' +
                                                            QString::number(p.device()->logicalDpiY())
                                                      : QString())
    {
    }
    // The same font can measure differently at another resolution, so a cut made for the screen
    // must not be found for a PDF.
    QString Sleutel(const QFont& f) const { return f.key() + u'@' + Apparaat; }
    QFont Titel, Lijf, Liniaal, Groep;
    QString Apparaat;
};

void TekenItem(QPainter& p, const QRectF& r, const TPlannerItem& it, double celHoogte, const TFonts& fonts,
               const QString& titelSleutel, const TInkortingen& inkortingen)
{
    p.fillRect(r, K(it.Vulling));
    // An item lower than its title bar is filled by the title alone; the body then has a negative
    // height and its text is skipped.
    const double titelHoogte = std::min(r.height(), celHoogte < 20 ? 14.0 : 18.0);
    const QRectF titel(r.left(), r.top(), r.width(), titelHoogte);
    p.fillRect(titel, K(it.TitelVulling));
    p.setPen(K(it.TitelLetter));
    p.setFont(fonts.Titel);
    const QRectF titelTekst = titel.adjusted(7, 0, -3, 0);
    p.drawText(titelTekst, Qt::AlignLeft | Qt::AlignVCenter,
               inkortingen.Ingekort(p.fontMetrics(), titelSleutel, it.Titel, int(titelTekst.width())));
    const QRectF lijf = r.adjusted(7, titelHoogte + 1, -3, -1);
    // An item of 30 with a title of 18 leaves 30 - 18 - 2 = 10 and shows its text; at 27 the 7
    // left are too few.
    if (lijf.height() >= 8 && !it.Tekst.isEmpty()) {
        p.setPen(K(it.Letter));
        p.setFont(fonts.Lijf);
        p.drawText(lijf, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, it.Tekst);
    }
    p.setPen(QPen(K(it.Rand), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

QString TInkortingen::Ingekort(const QFontMetrics& fm, const QString& fontSleutel, const QString& tekst,
                               int breedte) const
{
    // fm is not part of the key: the caller must pass the metrics of the very font that
    // fontSleutel names, or a cut of the wrong width is kept and returned later. TekenItem and
    // TekenPlanner set that font on the painter first.
    TSleutel sleutel{fontSleutel, tekst, breedte};
    if (const auto it = FTeksten.constFind(sleutel); it != FTeksten.constEnd())
        return *it;
    // Bounded: a long session of changing weeks does not keep every cut.
    if (FTeksten.size() >= 4096)
        FTeksten.clear();
    QString ingekort = fm.elidedText(tekst, Qt::ElideRight, breedte);
    FTeksten.insert(std::move(sleutel), ingekort);
    return ingekort;
}

// Draws in layers, each over the one before: cells and lines, the selected slot, the keyboard's
// cell, the items, the time line, then the ruler and the headers. The outer save and restore hand
// the painter back as it came.
void TekenPlanner(QPainter& p, const TPlannerBeeld& b)
{
    const TPlannerGeometrie& g = b.Geometrie;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(0, 0, g.Breedte, g.Hoogte), K(KleurAchter));
    const double kop = g.Kop();
    const double bw = g.KolomBreedte();
    const int kolommen = g.Kolommen();
    const int k = std::max(g.K, 1);
    // These bounds limit the work to cells in view; the last column and row are exclusive. With
    // columns of 100, ScrollX 250 and 400 of room, floor gives 2 and the ceil of 6.5 gives 7:
    // columns 2 to 6. The clamps keep a scroll past the end within the grid.
    const int eersteKol = std::clamp(int(std::floor(g.ScrollX / bw)), 0, std::max(kolommen - 1, 0));
    const int laatsteKol = std::clamp(int(std::ceil((g.ScrollX + g.Breedte - g.LiniaalBreedte) / bw)), 0, kolommen);
    const int eersteRij = std::clamp(int(std::floor(g.ScrollY / g.CelHoogte)), 0, g.Rijen());
    const int laatsteRij = std::clamp(int(std::ceil((g.ScrollY + g.Hoogte - kop) / g.CelHoogte)), 0, g.Rijen());
    const QRectF raster(g.LiniaalBreedte, kop, g.Breedte - g.LiniaalBreedte, g.Hoogte - kop);
    const TFonts fonts(p, g.CelHoogte);

    // The cells: grey where nobody is available, quarter and hour lines.
    p.save();
    p.setClipRect(raster);
    if (b.CelGrijs) {
        // A row's time is the same in every column of a day: made once per
        // day, not per cell.
        std::vector<QDateTime> tijden;
        int tijdenDag = -1;
        for (int c = eersteKol; c < laatsteKol; ++c) {
            if (c / k != tijdenDag) {
                tijdenDag = c / k;
                tijden.clear();
                for (int r = eersteRij; r < laatsteRij; ++r)
                    tijden.push_back(g.CelTijd(c, r));
            }
            for (int r = eersteRij; r < laatsteRij; ++r)
                if (b.CelGrijs(tijden[size_t(r - eersteRij)], c))
                    p.fillRect(g.CelRect(c, r), K(KleurGrijs));
        }
    }
    for (int r = eersteRij; r <= laatsteRij; ++r) {
        const double y = std::floor(g.RijY(r)) + 0.5;
        // DisplayStart counts rows from midnight: with 15-minute rows and a start of 32, row 4 is
        // 36 * 15 = 540 minutes, 09:00, and gets the hour colour.
        const bool uur = (g.DisplayStart + r) * g.EenheidMinuten % 60 == 0;
        p.setPen(K(uur ? KleurUur : KleurKwartier));
        p.drawLine(QPointF(g.LiniaalBreedte, y), QPointF(g.Breedte, y));
    }
    for (int c = eersteKol; c <= laatsteKol; ++c) {
        const double x = std::floor(g.KolomX(c)) + 0.5;
        p.setPen(K(c % k == 0 ? KleurDag : KleurUur));
        p.drawLine(QPointF(x, kop), QPointF(x, g.Hoogte));
    }
    // The selected slot over the cells, under the items.
    if (const QRectF vak = g.TijdvakRect(b.SelKolom, b.SelVan, b.SelTot); !vak.isEmpty()) {
        p.fillRect(vak.adjusted(1, 1, 0, 0), K(KleurTijdvak));
        p.setPen(QPen(K(KleurSelectie), 1));
        p.drawRect(vak.adjusted(1.5, 1.5, -0.5, -0.5));
    }
    // The keyboard's cell under the items, around those that cover it.
    const auto itemRect = [&g](const TPlannerItem& it) {
        return g.ItemRect(it.Start, it.Eind, it.Resource, it.Baan, it.Banen).adjusted(1, 0, -1, 0);
    };
    // A Cel of (-1, -1) fails this test, which is how paintEvent and Beeld leave the mark out.
    if (b.Cel.x() >= 0 && b.Cel.y() >= 0 && b.Cel.x() < kolommen && b.Cel.y() < g.Rijen()) {
        std::vector<QRectF> items;
        items.reserve(b.Items.size());
        for (const TPlannerItem& it : b.Items)
            items.push_back(itemRect(it));
        p.setPen(QPen(K(KleurSelectie), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(TPlannerGeometrie::CelKader(g.CelRect(b.Cel.x(), b.Cel.y()), items));
    }
    // The items, then the screen's own marks over each.
    const QString titelSleutel = fonts.Sleutel(fonts.Titel);
    for (const TPlannerItem& it : b.Items) {
        const QRectF r = itemRect(it);
        if (r.isEmpty() || !r.intersects(raster))
            continue;
        TekenItem(p, r, it, g.CelHoogte, fonts, titelSleutel, b.Inkortingen);
        if (b.NaItem) {
            p.save();
            b.NaItem(p, r, it);
            p.restore();
        }
    }
    // The current time over the items, in the columns of today.
    if (b.Nu.isValid()) {
        const double y = g.TijdlijnY(b.Nu);
        if (y >= kop) {
            const int dag = int(g.StartDag.daysTo(b.Nu.date()));
            p.setPen(QPen(K(KleurTijdlijn), 2));
            // From today's first column to the first of the next day, so over all its staff
            // columns: with k = 3 and day 2, from column 6 to 9.
            p.drawLine(QPointF(g.KolomX(dag * k), y), QPointF(g.KolomX(dag * k + k), y));
        }
    }
    p.restore();

    // The ruler: the hours.
    p.save();
    p.setClipRect(QRectF(0, kop, g.LiniaalBreedte, g.Hoogte - kop));
    p.fillRect(QRectF(0, kop, g.LiniaalBreedte, g.Hoogte - kop), K(KleurKop));
    p.setFont(fonts.Liniaal);
    for (int r = eersteRij; r < laatsteRij; ++r) {
        const int minuten = (g.DisplayStart + r) * g.EenheidMinuten;
        // Rows that do not start on the hour get no label: with 15-minute rows from 33 (08:15) the
        // first one is row 3, 09:00.
        if (minuten % 60 != 0)
            continue;
        p.setPen(K(KleurLiniaal));
        p.drawText(QRectF(0, g.RijY(r) + 2, g.LiniaalBreedte - 8, 16), Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("%1:00").arg(minuten / 60, 2, 10, QLatin1Char('0')));
        p.setPen(K(KleurUur));
        const double y = std::floor(g.RijY(r)) + 0.5;
        p.drawLine(QPointF(g.LiniaalBreedte - 6, y), QPointF(g.LiniaalBreedte, y));
    }
    p.setPen(K(KleurDag));
    p.drawLine(QPointF(g.LiniaalBreedte - 0.5, kop), QPointF(g.LiniaalBreedte - 0.5, g.Hoogte));
    p.restore();

    // The headers: day groups over the staff columns, then each column.
    p.save();
    p.setClipRect(QRectF(g.LiniaalBreedte, 0, g.Breedte - g.LiniaalBreedte, kop));
    p.fillRect(QRectF(g.LiniaalBreedte, 0, g.Breedte - g.LiniaalBreedte, kop), K(KleurKop));
    if (k > 1) {
        const QString groepSleutel = fonts.Sleutel(fonts.Groep);
        for (int d = eersteKol / k; d <= (laatsteKol - 1) / k && d < g.Dagen; ++d) {
            const QRectF r = g.GroepRect(d);
            p.setPen(K(KleurKopTekst));
            p.setFont(fonts.Groep);
            const QString tekst = size_t(d) < b.Groepen.size() ? b.Groepen[size_t(d)] : QString();
            p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                       b.Inkortingen.Ingekort(p.fontMetrics(), groepSleutel, tekst, int(r.width() - 8)));
            p.setPen(K(KleurDag));
            p.drawLine(QPointF(std::floor(r.left()) + 0.5, 0), QPointF(std::floor(r.left()) + 0.5, kop));
            p.setPen(K(KleurUur));
            p.drawLine(QPointF(r.left(), r.bottom() - 0.5), QPointF(r.right(), r.bottom() - 0.5));
        }
    }
    // Indexed by the bool vandaag. With one column per day both are bold, and today then stands
    // out by its colour.
    const QFont kopFonts[2] = {Letter(k > 1 ? 11 : 12, k == 1), Letter(k > 1 ? 11 : 12, true)};
    const QString kopSleutels[2] = {fonts.Sleutel(kopFonts[0]), fonts.Sleutel(kopFonts[1])};
    const QDate vandaagDag = b.Nu.isValid() ? b.Nu.date() : QDate();
    for (int c = eersteKol; c < laatsteKol; ++c) {
        const QRectF r = g.KopRect(c);
        const bool vandaag = vandaagDag.isValid() && g.KolomDag(c) == vandaagDag;
        p.setPen(K(vandaag ? 0xFF067897 : KleurKopTekst));
        p.setFont(kopFonts[vandaag]);
        const QString tekst = size_t(c) < b.Koppen.size() ? b.Koppen[size_t(c)] : QString();
        p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignCenter,
                   b.Inkortingen.Ingekort(p.fontMetrics(), kopSleutels[vandaag], tekst, int(r.width() - 6)));
        p.setPen(K(c % k == 0 ? KleurDag : KleurUur));
        p.drawLine(QPointF(std::floor(r.left()) + 0.5, r.top()), QPointF(std::floor(r.left()) + 0.5, kop));
    }
    p.setPen(K(KleurDag));
    p.drawLine(QPointF(g.LiniaalBreedte, kop - 0.5), QPointF(g.Breedte, kop - 0.5));
    p.restore();

    // The corner lies outside both clips above, so it is filled here after they are restored.
    p.fillRect(QRectF(0, 0, g.LiniaalBreedte, kop), K(KleurKop));
    p.restore();
}

// ---- the widget ----

TAgendaPlanner::TAgendaPlanner(QWidget* ouder) : QAbstractScrollArea(ouder)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down, and OnMuis would miss plain
    // hovering.
    viewport()->setMouseTracking(true);
    // Tells Qt that each paint covers the whole viewport. The full background fill in TekenPlanner
    // keeps that promise; without it old pixels would stay.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(30);
    verticalScrollBar()->setSingleStep(24);
    Schik();
}

void TAgendaPlanner::BeginUpdate() { ++FBijwerken; }

void TAgendaPlanner::EndUpdate()
{
    // Updates nest: after two BeginUpdate calls the first EndUpdate brings the count to 1 and does
    // nothing more. A surplus EndUpdate is ignored, and without a change in between no layout is
    // done.
    if (FBijwerken > 0 && --FBijwerken == 0 && FVuil) {
        FVuil = false;
        Schik();
    }
}

void TAgendaPlanner::Herteken()
{
    if (FBijwerken > 0)
        FVuil = true;
    else
        Schik();
}

void TAgendaPlanner::ZetBereik(int displayStart, int displayEind, int celHoogte)
{
    G().DisplayStart = std::clamp(displayStart, 0, 95);
    // The start is set first because the end is bounded by it: 40 and 30 become 40 and 41, so at
    // least one row remains.
    G().DisplayEind = std::clamp(displayEind, G().DisplayStart + 1, 96);
    G().CelHoogte = std::max(celHoogte, 8);
    Herteken();
}

void TAgendaPlanner::ZetPeriode(const QDate& startDag, int dagen, int k)
{
    G().StartDag = startDag;
    G().Dagen = std::max(dagen, 1);
    G().K = std::max(k, 1);
    Herteken();
}

void TAgendaPlanner::ZetKolomBreedte(bool rekken, int breedte)
{
    G().Rekken = rekken;
    G().VasteBreedte = std::max(breedte, 8);
    Herteken();
}

void TAgendaPlanner::ZetKoppen(std::vector<QString> koppen)
{
    FBeeld.Koppen = std::move(koppen);
    Herteken();
}

void TAgendaPlanner::ZetGroepen(std::vector<QString> groepen)
{
    FBeeld.Groepen = std::move(groepen);
    Herteken();
}

void TAgendaPlanner::WisItems()
{
    FBeeld.Items.clear();
    FBeeld.Geselecteerd = -1;
    Herteken();
}

int TAgendaPlanner::VoegItem(TPlannerItem item)
{
    FBeeld.Items.push_back(std::move(item));
    Herteken();
    return int(FBeeld.Items.size()) - 1;
}

void TAgendaPlanner::WijzigItem(int i, const TPlannerItem& item)
{
    if (i < 0 || i >= AantalItems())
        return;
    FBeeld.Items[size_t(i)] = item;
    Herteken();
}

void TAgendaPlanner::Selecteer(int item)
{
    FBeeld.Geselecteerd = item >= 0 && item < AantalItems() ? item : -1;
    Herteken();
}

void TAgendaPlanner::ZetSelectie(int kolom, const QDateTime& van, const QDateTime& tot)
{
    FBeeld.SelKolom = kolom;
    FBeeld.SelVan = van;
    FBeeld.SelTot = tot;
    viewport()->update();
}

void TAgendaPlanner::ZetCursorCel(const QPoint& cel)
{
    if (cel == FCursor)
        return;
    FCursor = cel;
    viewport()->update();
}

int TAgendaPlanner::ItemInCel(const QPoint& cel) const
{
    const TPlannerGeometrie& g = FBeeld.Geometrie;
    if (cel.x() < 0 || cel.y() < 0 || cel.x() >= g.Kolommen() || cel.y() >= g.Rijen())
        return -1;
    const QRectF vak = g.CelRect(cel.x(), cel.y());
    int beste = -1;
    double meeste = 0;
    for (int i = 0; i < AantalItems(); ++i) {
        const QRectF deel = ItemRect(i).intersected(vak);
        const double oppervlak = deel.width() * deel.height();
        // As meeste starts at 0, items that merely touch the cell do not count; with equal areas
        // the first item wins.
        if (oppervlak > meeste) {
            meeste = oppervlak;
            beste = i;
        }
    }
    return beste;
}

std::vector<int> TAgendaPlanner::ItemsInCel(const QPoint& cel) const
{
    const TPlannerGeometrie& g = FBeeld.Geometrie;
    std::vector<int> uit;
    if (cel.x() < 0 || cel.y() < 0 || cel.x() >= g.Kolommen() || cel.y() >= g.Rijen())
        return uit;
    const QRectF vak = g.CelRect(cel.x(), cel.y());
    for (int i = 0; i < AantalItems(); ++i) {
        const QRectF deel = ItemRect(i).intersected(vak);
        if (deel.width() > 0 && deel.height() > 0)
            uit.push_back(i);
    }
    // Left to right as drawn; items with the same left edge keep their item order.
    std::stable_sort(uit.begin(), uit.end(), [this](int a, int b) { return ItemRect(a).left() < ItemRect(b).left(); });
    return uit;
}

// r is in viewport coordinates, as drawn: with a ruler of 50 and ScrollX 200, an x of 350 is 500
// in the grid. The bars are moved without FZelfScrollen, so a sideways move also lets go of the
// columns kept by HoudInBeeld.
void TAgendaPlanner::ZorgZichtbaar(const QRectF& r)
{
    const TPlannerGeometrie& g = FBeeld.Geometrie;
    // In unscrolled grid coordinates.
    const double links = r.left() - g.LiniaalBreedte + g.ScrollX;
    const double boven = r.top() - g.Kop() + g.ScrollY;
    horizontalScrollBar()->setValue(int(std::lround(TPlannerGeometrie::ScrollOmTeTonen(
        g.ScrollX, g.Breedte - g.LiniaalBreedte, links, links + r.width(), horizontalScrollBar()->maximum()))));
    verticalScrollBar()->setValue(int(std::lround(TPlannerGeometrie::ScrollOmTeTonen(
        g.ScrollY, g.Hoogte - g.Kop(), boven, boven + r.height(), verticalScrollBar()->maximum()))));
}

void TAgendaPlanner::HoudInBeeld(int eerste, int aantal)
{
    FInBeeldEerste = eerste;
    // A negative first column or a count of 0 switches the keeping off. The values are remembered
    // because Schik applies them again after each layout.
    FInBeeldAantal = eerste >= 0 ? std::max(aantal, 0) : 0;
    HoudKolommenInBeeld();
}

void TAgendaPlanner::HoudKolommenInBeeld()
{
    if (FInBeeldAantal <= 0)
        return;
    const TPlannerGeometrie& g = FBeeld.Geometrie;
    const double bw = g.KolomBreedte();
    const double links = FInBeeldEerste * bw;
    const double rechts = links + FInBeeldAantal * bw;
    const double zicht = g.Breedte - g.LiniaalBreedte;
    if (links >= g.ScrollX && rechts <= g.ScrollX + zicht)
        return;
    // The kept columns first, with what follows them beside.
    FZelfScrollen = true;
    // FZelfScrollen tells scrollContentsBy that this is no scroll by the user; otherwise it would
    // clear FInBeeldAantal at once. For column 6 at 120 wide links is 720; with a maximum of 500
    // the bar goes to 500.
    horizontalScrollBar()->setValue(int(std::lround(std::clamp(links, 0.0, double(horizontalScrollBar()->maximum())))));
    FZelfScrollen = false;
}

QRectF TAgendaPlanner::ItemRect(int i) const
{
    if (i < 0 || i >= AantalItems())
        return {};
    const TPlannerItem& it = FBeeld.Items[size_t(i)];
    return FBeeld.Geometrie.ItemRect(it.Start, it.Eind, it.Resource, it.Baan, it.Banen).adjusted(1, 0, -1, 0);
}

int TAgendaPlanner::ItemOp(const QPointF& p) const
{
    const TPlannerGeometrie& g = FBeeld.Geometrie;
    // Items can lie scrolled under the ruler or the header, so a point there hits none.
    if (p.x() < g.LiniaalBreedte || p.y() < g.Kop())
        return -1;
    std::vector<QRectF> rechthoeken;
    rechthoeken.reserve(FBeeld.Items.size());
    for (int i = 0; i < AantalItems(); ++i)
        rechthoeken.push_back(ItemRect(i));
    return TPlannerGeometrie::ItemOnder(p, rechthoeken);
}

QPoint TAgendaPlanner::CelOp(const QPointF& p) const { return FBeeld.Geometrie.CelOnder(p); }

bool TAgendaPlanner::HeeftFocus() const { return hasFocus() || viewport()->hasFocus(); }

void TAgendaPlanner::ZetCursor(Qt::CursorShape vorm) { viewport()->setCursor(vorm); }

// A copy without the selected slot and the keyboard's cell, with the current callbacks and time.
// It still holds the scroll position; TekenPdfPagina sets that to 0 itself.
TPlannerBeeld TAgendaPlanner::Beeld() const
{
    TPlannerBeeld b = FBeeld;
    b.SelKolom = -1;
    b.Cel = QPoint(-1, -1);
    b.CelGrijs = OnCelGrijs;
    b.NaItem = OnNaTekenItem;
    b.Nu = Klok::Nu();
    return b;
}

// The order matters: the sizes first, as the scroll ranges come from them, then the ranges, then
// the scroll values read back, then the kept columns, which are bounded by the new maximum.
void TAgendaPlanner::Schik()
{
    TPlannerGeometrie& g = G();
    g.Breedte = viewport()->width();
    g.Hoogte = viewport()->height();
    // Lanes for items that overlap in one column.
    std::vector<TBaanItem> banen;
    banen.reserve(FBeeld.Items.size());
    const int k = std::max(g.K, 1);
    // Lanes are dealt out per grid column, day * k + resource, so overlapping items of different
    // staff do not narrow each other.
    for (const TPlannerItem& it : FBeeld.Items)
        banen.push_back({int(g.StartDag.daysTo(it.Start.date())) * k + it.Resource, it.Start, it.Eind});
    const std::vector<TBaan> b = VerdeelBanen(banen);
    for (size_t i = 0; i < b.size(); ++i) {
        FBeeld.Items[i].Baan = b[i].Baan;
        FBeeld.Items[i].Banen = b[i].Banen;
    }
    // A smaller range can move the bars and call scrollContentsBy; the flag keeps that from
    // counting as a scroll by the user.
    FZelfScrollen = true;
    horizontalScrollBar()->setPageStep(int(g.Breedte - g.LiniaalBreedte));
    horizontalScrollBar()->setRange(0, int(std::ceil(g.MaxScrollX())));
    verticalScrollBar()->setPageStep(int(g.Hoogte - g.Kop()));
    verticalScrollBar()->setRange(0, int(std::ceil(g.MaxScrollY())));
    FZelfScrollen = false;
    // Read back because the bars cut off a value beyond the new range.
    g.ScrollX = horizontalScrollBar()->value();
    g.ScrollY = verticalScrollBar()->value();
    HoudKolommenInBeeld();
    viewport()->update();
}

QImage TAgendaPlanner::Afdrukbeeld()
{
    // grab paints through paintEvent before it returns, so the flag is on for just that paint,
    // which leaves out the slot, the keyboard's cell and the focus frame.
    FAfdrukken = true;
    const QImage beeld = grab().toImage();
    FAfdrukken = false;
    return beeld;
}

void TAgendaPlanner::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    if (FAfdrukken) {
        const TPlannerBeeld kaal = Beeld();
        TekenPlanner(p, kaal);
        return;
    }
    TPlannerBeeld& b = FBeeld;
    // Refreshed at each paint, so a callback set later and the moving time are picked up without a
    // call to Schik.
    b.CelGrijs = OnCelGrijs;
    b.NaItem = OnNaTekenItem;
    b.Nu = Klok::Nu();
    // The focus: the keyboard's cell (under the items) and a frame around
    // the planner.
    b.Cel = HeeftFocus() ? FCursor : QPoint(-1, -1);
    TekenPlanner(p, b);
    if (!HeeftFocus())
        return;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(K(Thema().Primair), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

void TAgendaPlanner::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // Before Schik, so that what the owner changes in reply is laid out in the same pass.
    if (OnGrootte)
        OnGrootte();
    Schik();
}

void TAgendaPlanner::scrollContentsBy(int dx, int)
{
    // The user (or the keyboard's cell) scrolled sideways: the kept
    // columns are let go.
    if (dx != 0 && !FZelfScrollen)
        FInBeeldAantal = 0;
    G().ScrollX = horizontalScrollBar()->value();
    G().ScrollY = verticalScrollBar()->value();
    // The ruler and headers stay put while the grid moves, so the viewport is drawn anew rather
    // than shifted.
    viewport()->update();
}

bool TAgendaPlanner::viewportEvent(QEvent* e)
{
    // An item goes before a column header. With neither, the empty text is passed on, and the
    // event still counts as handled.
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        QString tekst;
        const int item = ItemOp(h->pos());
        if (item >= 0 && OnItemHint)
            tekst = OnItemHint(item);
        else if (const int kolom = G().KopOnder(h->pos()); kolom >= 0 && OnKolomHint)
            tekst = OnKolomHint(kolom);
        KvlToonTip(h->globalPos(), tekst, viewport(), {});
        return true;
    }
    if (e->type() == QEvent::Leave && OnVerlaat)
        OnVerlaat();
    return QAbstractScrollArea::viewportEvent(e);
}

void TAgendaPlanner::mousePressEvent(QMouseEvent* e)
{
    // The focus is asked for before OnMuis, so the owner's answer to the click can build on it.
    setFocus(Qt::MouseFocusReason);
    // True from OnMuis means handled and keeps the base class out; release, move and double click
    // follow the same rule.
    if (OnMuis && OnMuis(TMuis::Neer, e))
        return;
    QAbstractScrollArea::mousePressEvent(e);
}

void TAgendaPlanner::mouseReleaseEvent(QMouseEvent* e)
{
    if (OnMuis && OnMuis(TMuis::Op, e))
        return;
    QAbstractScrollArea::mouseReleaseEvent(e);
}

void TAgendaPlanner::mouseMoveEvent(QMouseEvent* e)
{
    if (OnMuis && OnMuis(TMuis::Beweeg, e))
        return;
    QAbstractScrollArea::mouseMoveEvent(e);
}

void TAgendaPlanner::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (OnMuis && OnMuis(TMuis::Dubbel, e))
        return;
    QAbstractScrollArea::mouseDoubleClickEvent(e);
}

void TAgendaPlanner::wheelEvent(QWheelEvent* e)
{
    if (OnWiel && OnWiel(e))
        return;
    QAbstractScrollArea::wheelEvent(e);
}

void TAgendaPlanner::contextMenuEvent(QContextMenuEvent* e)
{
    // The menu key, when the key itself went unanswered.
    if (e->reason() == QContextMenuEvent::Keyboard && OnToets && OnToets(Qt::Key_Menu, {})) {
        e->accept();
        return;
    }
    QAbstractScrollArea::contextMenuEvent(e);
}

void TAgendaPlanner::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    if (OnFocus)
        OnFocus(true);
    viewport()->update();
}

void TAgendaPlanner::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    if (OnFocus)
        OnFocus(false);
    viewport()->update();
}

void TAgendaPlanner::keyPressEvent(QKeyEvent* e)
{
    // Keys the owner declines reach the base class, which scrolls with the arrow and page keys.
    if (OnToets && OnToets(e->key(), e->modifiers())) {
        e->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}
