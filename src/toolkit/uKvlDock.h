#pragma once
// Docking layout: children are placed against the edges of their parent in
// the order they were docked (top, bottom, left, right, then the rest), each
// with its own margins; the parent's contents margins are its padding.
// Screens are written as a sequence of docked controls with pixel sizes.

#include <QLayout>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <vector>

enum class KvlUitlijn {
    Geen,    // not placed by the layout
    Boven,   // top, full width, own height
    Onder,   // bottom, full width, own height
    Links,   // left, full height, own width
    Rechts,  // right, full height, own width
    Vullen,  // the space that is left (client)
    Inhoud,  // the whole parent, padding ignored (contents)
    Midden   // centred in the space that is left, own width and height
};

// One control of a row of side-docked controls: its given width and the
// least it may be given (equal to the width when it cannot give way).
struct TKvlWijkBreedte {
    int breedte = 0;
    int minimum = 0;
};

// Widths for a row whose controls need more than `ruimte`: the ones that can
// give way shrink in proportion to what they have above their minimum, so the
// row's buttons keep their captions. A row that fits keeps its widths.
std::vector<int> KvlWijkBreedtes(const std::vector<TKvlWijkBreedte>& rij, int ruimte);

// One control of a bar whose row may wrap onto more lines.
struct TKvlRijDeel {
    int breedte = 0;
    int minimum = 0;         // see TKvlWijkBreedte
    int margeLinks = 0;
    int margeRechts = 0;
    bool rechts = false;     // docked against the right edge: stays on the first line
    bool bijVolgende = false; // a caption: never left at a line's end without its field
};
struct TKvlRijPlaats {
    int regel = 0;
    int x = 0;               // from the inner left edge
    int breedte = 0;
};
// Where each control of a bar goes: on one line when it fits (giving way as
// KvlWijkBreedtes does), else at its own width over as many lines as needed,
// the right-docked controls at the end of the first; a control wider than
// its line gives way down to its minimum. Without `omslaan` the
// row stays on one line, its controls at their minimum where it must.
std::vector<TKvlRijPlaats> KvlOmslaan(const std::vector<TKvlRijDeel>& rij, int ruimte, bool omslaan = true);

class TKvlDock : public QLayout {
    Q_OBJECT
public:
    explicit TKvlDock(QWidget* ouder);
    ~TKvlDock() override;

    // The dock of a widget, made when it has no layout yet.
    static TKvlDock* Van(QWidget* ouder);

    // A filling control's height is the least it gets in a scroll box.
    void Voeg(QWidget* w, KvlUitlijn uitlijn, QMargins marges = {}, int breedte = -1, int hoogte = -1);
    bool Bevat(const QWidget* w) const;
    void NaarAchter(QWidget* w);

    KvlUitlijn Uitlijn(const QWidget* w) const;
    QMargins Marges(const QWidget* w) const;
    int Breedte(const QWidget* w) const;
    int Hoogte(const QWidget* w) const;
    void ZetUitlijn(QWidget* w, KvlUitlijn u);
    void ZetMarges(QWidget* w, QMargins m);
    void ZetBreedte(QWidget* w, int b);
    // The least a side control may be given where its row lacks room (a
    // column of caption and field); without it, fields give way a little
    // and the rest keeps its width.
    void ZetMinimumBreedte(QWidget* w, int b);
    void ZetHoogte(QWidget* w, int h);
    // Height follows the widget's height for its width (wrapped labels).
    void ZetAutoHoogte(QWidget* w, bool aan);
    // A bar: the side controls wrap onto more lines of the given height
    // instead of running off the end, and the bar grows to hold them.
    // `tussen`: the gap between lines; -1 takes the padding above.
    void ZetOmslaan(bool aan, int tussen = -1);
    bool Omslaan() const { return FOmslaan; }
    // Height for a wrapping bar of this width, one line being `regelHoogte`.
    int OmslaanHoogte(int breedte, int regelHoogte) const;
    // The width the side-docked controls need, nested docks included. As the
    // minimum of a scroll box's content it makes a form scroll sideways
    // instead of cutting off the fields at its right.
    int NodigeBreedte() const;
    void ZetMinimumUitInhoud(bool aan);

    // QLayout
    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& r) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int w) const override;
    Qt::Orientations expandingDirections() const override;
    void invalidate() override;

private:
    struct Plek {
        QLayoutItem* item = nullptr;
        KvlUitlijn uitlijn = KvlUitlijn::Geen;
        QMargins marges;
        int breedte = -1;
        int hoogte = -1;
        int minimum = -1;
        bool autoHoogte = false;
    };
    Plek* Zoek(const QWidget* w);
    const Plek* Zoek(const QWidget* w) const;
    int HoogteVan(const Plek& p, int breedte) const;
    int BreedteVan(const Plek& p) const;
    int MinimumBreedteVan(const Plek& p) const;
    // The side controls of a bar of inner width `ruimte`, in docking order.
    std::vector<TKvlRijPlaats> ZijPlaatsen(int ruimte, std::vector<size_t>& zij) const;
    static int Regels(const std::vector<TKvlRijPlaats>& plaatsen);

    std::vector<Plek> FPlekken;
    bool FOmslaan = false;
    int FTussen = -1;
    bool FMinimumUitInhoud = false;
    int Tussen() const { return FTussen >= 0 ? FTussen : contentsMargins().top(); }
};

// Shorthands on the dock of the widget's parent; the widget must have one.
void KvlDock(QWidget* w, KvlUitlijn uitlijn, QMargins marges = {}, int breedte = -1, int hoogte = -1);
// A plain widget that fills ouder and docks its own children: a screen's
// surface.
QWidget* KvlVulVlak(QWidget* ouder);
void KvlZetUitlijn(QWidget* w, KvlUitlijn u);
void KvlZetMarges(QWidget* w, QMargins m);
void KvlZetBreedte(QWidget* w, int b);
void KvlZetMinimumBreedte(QWidget* w, int b);
void KvlZetHoogte(QWidget* w, int h);
void KvlZetAutoHoogte(QWidget* w, bool aan);
KvlUitlijn KvlUitlijnVan(const QWidget* w);
QMargins KvlMargesVan(const QWidget* w);
int KvlBreedteVan(const QWidget* w);
int KvlHoogteVan(const QWidget* w);
// Padding of a widget's own dock.
void KvlZetOpvulling(QWidget* w, QMargins m);

// ---------- the window's free corner ----------

// The lower right corner of a window that a floating control keeps for
// itself (the round help button and its gap), in window coordinates; empty:
// none. The controls that follow it hear of every change.
void KvlZetVrijeHoek(QWidget* venster, const QRect& hoek);
QRect KvlVrijeHoek(const QWidget* venster);

// What a control (`vak`, its rect in window coordinates) keeps free of the
// corner: the width at its right edge, and the height from its bottom up
// to the corner's top. Zero when the corner does not reach it.
struct TKvlHoekRuimte {
    int Rechts = 0;
    int Hoogte = 0;
    bool operator==(const TKvlHoekRuimte&) const = default;
};
TKvlHoekRuimte KvlHoekRuimte(const QRect& vak, const QRect& hoek);
// The same for a widget as it lies in its window now.
TKvlHoekRuimte KvlHoekRuimteVan(const QWidget* w);

// Runs `pas` when the free corner of w's window changes, as long as w
// lives; w follows its own moves and resizes itself.
void KvlVolgVrijeHoek(QWidget* w, std::function<void()> pas);

// A surface whose docked controls stay beside the free corner: while it lies
// under the corner its right padding is at least the width the corner takes
// of it (a lane for the floating control along its right edge).
void KvlHoudHoekVrij(QWidget* vlak);
