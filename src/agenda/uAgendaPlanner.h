#pragma once
// The agenda's planner: a time ruler, day and staff headers and a grid of
// 15-minute cells with the appointments over it, drawn with QPainter. It
// does no editing of its own: mouse, keys and wheel go to the screen first,
// which answers whether it handled them.

#include "uAgendaData.h"
#include "uPlannerGeometrie.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

class QFontMetrics;
class QPainter;

struct TPlannerItem {
    QDateTime Start;
    QDateTime Eind;
    int Resource = 0; // the column within its day
    int Data = -1;    // the screen's index of the line it shows
    QString Titel;
    QString Tekst;
    TKleur TitelVulling = 0xFF067897;
    TKleur TitelLetter = 0xFFFFFFFF;
    TKleur Vulling = 0xFFE3F1F5;
    TKleur Letter = 0xFF0C2B36;
    TKleur Rand = 0xFF067897;
    // Set by the planner from the overlaps in its column.
    int Baan = 0;
    int Banen = 1;
};

// Texts cut to a width with an ellipsis, kept between frames: every repaint
// while scrolling cuts the same titles again, and cutting costs more than
// painting them. The key holds all the cut depends on (text, width, font,
// device resolution), so nothing changed is ever shown with an old cut. A
// copy starts empty, so two painters never share one.
class TInkortingen {
public:
    TInkortingen() = default;
    TInkortingen(const TInkortingen&) {}
    TInkortingen& operator=(const TInkortingen&) { return *this; }

    // `fontSleutel`: the font and the device's resolution, as one text.
    QString Ingekort(const QFontMetrics& fm, const QString& fontSleutel, const QString& tekst, int breedte) const;

private:
    struct TSleutel {
        QString Font;
        QString Tekst;
        int Breedte = 0;
        bool operator==(const TSleutel&) const = default;
        friend size_t qHash(const TSleutel& s, size_t seed) { return qHashMulti(seed, s.Font, s.Tekst, s.Breedte); }
    };
    mutable QHash<TSleutel, QString> FTeksten;
};

// What is drawn: everything but the scroll position and the size.
struct TPlannerBeeld {
    TPlannerGeometrie Geometrie;
    std::vector<TPlannerItem> Items;
    std::vector<QString> Koppen;  // per column
    std::vector<QString> Groepen; // per day, when K > 1
    int Geselecteerd = -1;
    // The selected slot of empty cells, drawn under the items; column -1: none.
    int SelKolom = -1;
    QDateTime SelVan;
    QDateTime SelTot;
    // The keyboard's cell (column, row), framed under the items; (-1, -1): none.
    QPoint Cel{-1, -1};
    QDateTime Nu;                 // the red line; invalid: none
    std::function<bool(const QDateTime&, int kolom)> CelGrijs;
    std::function<void(QPainter&, const QRectF&, const TPlannerItem&)> NaItem;
    TInkortingen Inkortingen;
};

// Paints the planner into any painter: screen, image, print, PDF. The
// geometry's size and scroll position decide what is visible.
void TekenPlanner(QPainter& p, const TPlannerBeeld& b);

class TAgendaPlanner : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TAgendaPlanner(QWidget* ouder);

    // Changes between these are laid out and repainted once, at the end.
    void BeginUpdate();
    void EndUpdate();

    // Settings; change them inside BeginUpdate/EndUpdate.
    void ZetBereik(int displayStart, int displayEind, int celHoogte);
    void ZetPeriode(const QDate& startDag, int dagen, int k);
    void ZetKolomBreedte(bool rekken, int breedte);
    void ZetKoppen(std::vector<QString> koppen);
    void ZetGroepen(std::vector<QString> groepen);
    void WisItems();
    int VoegItem(TPlannerItem item);
    int AantalItems() const { return int(FBeeld.Items.size()); }
    const TPlannerItem& Item(int i) const { return FBeeld.Items[size_t(i)]; }
    // Texts and colours of an item changed from code.
    void WijzigItem(int i, const TPlannerItem& item);

    const TPlannerGeometrie& Geometrie() const { return FBeeld.Geometrie; }
    const std::vector<QString>& Koppen() const { return FBeeld.Koppen; }
    const std::vector<QString>& Groepen() const { return FBeeld.Groepen; }
    int Geselecteerd() const { return FBeeld.Geselecteerd; }
    void Selecteer(int item);
    // The slot selection (column -1: none), drawn over the cells.
    void ZetSelectie(int kolom, const QDateTime& van, const QDateTime& tot);
    // The keyboard's cell, framed while the planner has the focus; (-1, -1):
    // none (an appointment has the keyboard, and its outline shows it).
    void ZetCursorCel(const QPoint& cel);
    QPoint CursorCel() const { return FCursor; }
    // The item that covers most of a cell, -1 when none.
    int ItemInCel(const QPoint& cel) const;
    // Every item that covers part of the cell, left to right: appointments
    // that overlap share a cell side by side.
    std::vector<int> ItemsInCel(const QPoint& cel) const;
    // Scrolls as little as needed to show the rectangle (view coordinates).
    void ZorgZichtbaar(const QRectF& r);
    // Keeps the columns [eerste, eerste + aantal) in view at every layout
    // until the user scrolls sideways; aantal 0 lets go.
    void HoudInBeeld(int eerste, int aantal);
    // Item index under a point of the viewport, -1 when none.
    int ItemOp(const QPointF& p) const;
    QPoint CelOp(const QPointF& p) const;
    QRectF ItemRect(int i) const;
    bool HeeftFocus() const;
    void ZetCursor(Qt::CursorShape vorm);
    // The current picture at another size (print).
    TPlannerBeeld Beeld() const;
    // The planner as it is painted, without the focus, the keyboard's cell
    // and the slot selection (print).
    QImage Afdrukbeeld();

    enum class TMuis { Neer, Op, Beweeg, Dubbel };
    std::function<bool(const QDateTime&, int kolom)> OnCelGrijs;
    std::function<void(QPainter&, const QRectF&, const TPlannerItem&)> OnNaTekenItem;
    std::function<QString(int item)> OnItemHint;
    std::function<QString(int kolom)> OnKolomHint;
    std::function<bool(TMuis, QMouseEvent*)> OnMuis;
    std::function<bool(QWheelEvent*)> OnWiel;
    std::function<bool(int toets, Qt::KeyboardModifiers shift)> OnToets;
    std::function<void()> OnVerlaat;
    std::function<void(bool)> OnFocus;
    std::function<void()> OnGrootte;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Schik();
    void HoudKolommenInBeeld();
    void Herteken();
    TPlannerGeometrie& G() { return FBeeld.Geometrie; }

    TPlannerBeeld FBeeld;
    int FBijwerken = 0;
    bool FVuil = false;
    QPoint FCursor{-1, -1};
    int FInBeeldEerste = -1;
    int FInBeeldAantal = 0;
    bool FZelfScrollen = false;
    bool FAfdrukken = false;
};
