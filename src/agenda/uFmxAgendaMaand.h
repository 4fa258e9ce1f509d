#pragma once
// The month overview over the agenda's planner: six weeks from Monday, per
// day the number of appointments and the first four in their colours. A
// click on a day hands that day to the agenda.

#include "uAgendaData.h"
#include "uKvlBouw.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <vector>

// Where header i (0..6) and cell c (0..41) of a calendar area lie: columns
// of width / 7, a header row of 22 and six rows of (height − 22) / 6; cells
// one pixel larger so that neighbours share their border. False when the
// area is too small to lay out.
bool MaandKopRect(const QSizeF& raster, int kop, QRectF& uit);
bool MaandCelRect(const QSizeF& raster, int cel, QRectF& uit);

class TFmxAgendaMaand : public QObject {
    Q_OBJECT
public:
    TFmxAgendaMaand(QObject* eigenaar, QWidget* ouder);
    ~TFmxAgendaMaand() override;

    // Shows the month of the date for the employee (0: all staff).
    void Toon(const QDate& datum, int medewerkerId);
    void Verberg();
    bool Zichtbaar() const;

    std::function<void(QDate)> OnKiesDag;

    // What the panel shows.
    QDate Maand() const { return FMaand; }
    QDate Eerste() const { return FEerste; }
    TKvlVlak* Vlak() const { return FVlak; }
    TKvlLabel* Titel() const { return FTitel; }
    TKvlVlak* Cel(int i) const { return FCellen[size_t(i)]; }
    TKvlLabel* Kop(int i) const { return FKoppen[size_t(i)]; }
    TKvlKnopVlak* VorigeKnop() const { return FVorige; }
    TKvlKnopVlak* VandaagKnop() const { return FVandaag; }
    TKvlKnopVlak* VolgendeKnop() const { return FVolgende; }
    // The texts in a day cell, top to bottom.
    QStringList CelTeksten(int i) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Vul();
    void Schik();
    // The appointment lines and "+ n meer" that fit the cell's height.
    void SchikRegels(TKvlVlak* cel);
    void CelTik(int i);

    QPointer<TKvlVlak> FVlak;
    TKvlLabel* FTitel = nullptr;
    QWidget* FRaster = nullptr;
    TKvlKnopVlak* FVorige = nullptr;
    TKvlKnopVlak* FVandaag = nullptr;
    TKvlKnopVlak* FVolgende = nullptr;
    std::vector<TKvlLabel*> FKoppen;
    std::vector<TKvlVlak*> FCellen;
    QDate FMaand;
    QDate FEerste;
    int FMedewerkerId = 0;
};
