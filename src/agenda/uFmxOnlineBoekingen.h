#pragma once
// Bookings that clients made online in a chosen period, searchable, with a
// card per booking. Reads only; the appointments live in the agenda.

#include "uKvlBouw.h"
#include "uPraktijkData.h"
#include "uSchermen.h"

#include <QPointer>
#include <vector>

class QComboBox;
class QLineEdit;
class TKvlGrid;

// The theme colour of the booking's status.
TAlphaColor OnlineStatusKleur(const TOnlineBoeking& b, const TKvlThema& t);
// The grid's light fill of the status cell; 0 for none.
TAlphaColor OnlineStatusVulling(const TOnlineBoeking& b);
QString GeannuleerdDoorTekst(const QString& door);
// Whether the booking shows for the search text (ASCII letters lowered).
bool OnlinePast(const TOnlineBoeking& b, const QString& zoek);
// The counters over the shown bookings.
struct TOnlineTelling {
    int Getoond = 0;
    int Boekingen = 0;
    int NieuweKlanten = 0;
    int Afgezegd = 0;
    Currency Betaald;
};
void TelOnline(const TOnlineBoeking& b, TOnlineTelling& t);
// The first day of period 0 (7 days), 1 (30 days) or 2 (this year).
QDate OnlinePeriodeStart(int periode, const QDate& vandaag);

class TFmxOnlineBoekingen : public TFmxScherm {
    Q_OBJECT
public:
    TFmxOnlineBoekingen(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxOnlineBoekingen() override;

    void Laad() override;
    bool Terug() override;

    void ToonBoeking(int id);

    TKvlGrid* Grid() const { return FGrid; }
    QLineEdit* ZoekVeld() const { return FZoek; }
    QComboBox* PeriodeKeuze() const { return FPeriodeKeuze; }
    TKvlLijstDetail* LijstDetail() const { return FLD; }

private:
    void BouwDesktop();
    void VulLijst();
    void VulGrid();
    void VulDetail();

    QWidget* FForm;
    QPointer<QWidget> FVlak;
    TKvlLijstDetail* FLD = nullptr;
    int FPeriode = 1;
    std::vector<TOnlineBoeking> FLijst;
    TOnlineBoeking FDetail;
    int FDetailId = 0;
    TKvlGrid* FGrid = nullptr;
    QLineEdit* FZoek = nullptr;
    QComboBox* FPeriodeKeuze = nullptr;
};
