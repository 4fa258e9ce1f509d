#pragma once
// Docking layout: children are placed against the edges of their parent in
// the order they were docked (top, bottom, left, right, then the rest), each
// with its own margins; the parent's contents margins are its padding.
// Screens are written as a sequence of docked controls with pixel sizes.

#include <QLayout>
#include <QMargins>
#include <QWidget>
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

class TKvlDock : public QLayout {
    Q_OBJECT
public:
    explicit TKvlDock(QWidget* ouder);
    ~TKvlDock() override;

    // The dock of a widget, made when it has no layout yet.
    static TKvlDock* Van(QWidget* ouder);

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
    void ZetHoogte(QWidget* w, int h);
    // Height follows the widget's height for its width (wrapped labels).
    void ZetAutoHoogte(QWidget* w, bool aan);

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
        bool autoHoogte = false;
    };
    Plek* Zoek(const QWidget* w);
    const Plek* Zoek(const QWidget* w) const;
    int HoogteVan(const Plek& p, int breedte) const;
    int BreedteVan(const Plek& p) const;

    std::vector<Plek> FPlekken;
};

// Shorthands on the dock of the widget's parent; the widget must have one.
void KvlDock(QWidget* w, KvlUitlijn uitlijn, QMargins marges = {}, int breedte = -1, int hoogte = -1);
void KvlZetUitlijn(QWidget* w, KvlUitlijn u);
void KvlZetMarges(QWidget* w, QMargins m);
void KvlZetBreedte(QWidget* w, int b);
void KvlZetHoogte(QWidget* w, int h);
void KvlZetAutoHoogte(QWidget* w, bool aan);
KvlUitlijn KvlUitlijnVan(const QWidget* w);
QMargins KvlMargesVan(const QWidget* w);
int KvlBreedteVan(const QWidget* w);
int KvlHoogteVan(const QWidget* w);
// Padding of a widget's own dock.
void KvlZetOpvulling(QWidget* w, QMargins m);
