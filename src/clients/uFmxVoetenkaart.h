#pragma once
// The foot chart of a client: dated charts, the drawn feet with numbered
// markers of the practice's kinds, the legend, the marker list and the note
// of the chosen marker. Every change goes to the server at once.

#include "uEntities.h"
#include "uKvlBouw.h"
#include "uKvlItemToegang.h"
#include "uUitkomst.h"
#include "uVoetGeometrie.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFmxVoetenkaart;

// The paint box of the feet; it paints and forwards the mouse.
class TVoetenVlak : public QWidget {
    Q_OBJECT
public:
    TVoetenVlak(QWidget* ouder, TFmxVoetenkaart* kaart);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // A double-click's second press is part of one press: it places nothing.
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    TFmxVoetenkaart* FKaart;
};

class TLegendaVlak : public QWidget {
    Q_OBJECT
public:
    TLegendaVlak(QWidget* ouder, TFmxVoetenkaart* kaart);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    // One choice, not a choice and its undoing.
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TFmxVoetenkaart* FKaart;
};

// Our own drawing of both feet, 712 x 1299: tops above, soles below.
QImage TekenVoetenPlaatje();

class TFmxVoetenkaart : public QObject {
    Q_OBJECT
protected:
    bool eventFilter(QObject* o, QEvent* e) override;

public:
    // metPlaatje false starts the chart without its picture (fallback feet).
    TFmxVoetenkaart(QObject* eigenaar, QWidget* vorm, QWidget* ouder, bool metPlaatje = true);
    // The page goes with the chart: its paint boxes call back into it.
    ~TFmxVoetenkaart() override;

    void Laad(int klantId);
    void ToonKaart(int kaartId);
    void LaadMarkeringen();
    void OpenRiab(int kaartId, bool alleenLezen, std::function<void()> terug);
    void StopRiab();
    // What the back button of the form's chart does: the client's own charts
    // again, then the way back given to OpenRiab.
    void VerlaatRiab();
    bool InRiab() const { return FRiabKaartId > 0; }
    int KaartVanVandaag() const;

    QPushButton* KnopInspreken() const { return FKnopInspreken; }
    std::function<void()> OnInspreken;
    std::function<void()> OnGewijzigd;

    // For the paint boxes.
    TVoetGeometrie Geometrie() const;
    void TekenVoeten(QPainter& p, int w, int h);
    // The captions over the feet as drawn in a box of w x h.
    struct TOnderschrift {
        QRectF Vak;
        QString Tekst;
    };
    std::vector<TOnderschrift> Onderschriften(int w, int h) const;
    void TekenLegenda(QPainter& p, int w);
    void VoetenMuisNeer(Qt::MouseButton knop, QPointF punt);
    void VoetenMuisBeweeg(Qt::MouseButtons knoppen, QPointF punt);
    void VoetenMuisOp(Qt::MouseButton knop, QPointF punt);
    void VoetenMuisWeg();
    void LegendaMuisNeer(QPointF punt);

    void KiesMarkering(int i);
    void NieuweKaartTik();
    void VerwijderTik();
    void NotitieOpslaanTik();
    void InsprekenTik();

    int Gekozen() const { return FGekozen; }
    int GekozenSoort() const;
    const std::vector<TVoetMarkering>& Markeringen() const { return FMarkeringen; }
    bool HeeftPlaatje() const { return !FVoetenBmp.isNull(); }

    QWidget* FForm;
    QWidget* FVlak = nullptr;
    TKvlVlak* FRiabBalk = nullptr;
    TKvlLabel* FRiabTekst = nullptr;
    TKvlKnopVlak* FKnopTerug = nullptr;
    QComboBox* cbKaarten = nullptr;
    QComboBox* cbSoort = nullptr;
    QLineEdit* edNotitieNieuw = nullptr;
    TKvlKnopVlak* FKnopNieuw = nullptr;
    TKvlKnopVlak* FKnopVerwijder = nullptr;
    QPushButton* FKnopInspreken = nullptr;
    TVoetenVlak* FVoeten = nullptr;
    QWidget* FZijkant = nullptr;
    TKvlScroll* FZijScroll = nullptr; // the side panel
    TKvlScroll* FLegendaScroll = nullptr;
    TLegendaVlak* FLegenda = nullptr;
    TKvlScroll* FLijst = nullptr;
    QPlainTextEdit* memNotitie = nullptr;
    TKvlKnopVlak* FKnopNotitie = nullptr;

private:
    void Bouw();
    void LaadCategorieen();
    void LaadKaarten();
    void LaadLijst(int klantId);
    void ToonLijst();
    const TVoetenkaart* HuidigeKaart() const;
    const TMarkeringCategorie* CategorieVan(const TVoetMarkering& m) const;
    std::vector<QPointF> Punten(const TVoetGeometrie& g) const;
    bool MeldAlleenLezen();
    void SleepKlaar(int i);
    void TekenBallon(QPainter& p, int i, int w, int h);
    // The marker's place on the foot and its note, on one line.
    QString PlekEnNotitie(const TVoetMarkering& m) const;
    TKvlToegangItem MarkeringToegang(int i) const;

    QPointer<QWidget> FVlakWacht;
    QImage FVoetenBmp;
    int FKlantId = 0;
    std::vector<TVoetenkaart> FKaarten;
    std::vector<TVoetMarkering> FMarkeringen;
    std::optional<std::vector<TMarkeringCategorie>> FCategorieen;
    int FGekozen = -1;
    int FHover = -1;
    int FSleep = -1;
    QPointF FSleepStart;
    // The marker dragged, as it was before the drag.
    std::optional<TVoetMarkering> FSleepGeladen;
    bool FSleepBezig = false;
    int FRiabKaartId = 0;
    bool FAlleenLezen = false;
    std::function<void()> FRiabTerug;
    // After a lost answer the next press reads back first.
    TSchrijfActie<> FNieuweMarkering; // per chart
    TSchrijfActie<> FNieuweKaart;     // per client
    TSchrijfActie<> FVerwijderen;     // per marker
};
