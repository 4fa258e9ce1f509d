#pragma once
// The agenda screen: date navigation, view and staff choice over the
// planner of one day, a work week, a full week or a compact week, with the
// staff side by side when everybody is chosen; the month overview over the
// planner and the waiting list beside it.

#include "uAgendaData.h"
#include "uAgendaPlanner.h"
#include "uFmxAgendaMaand.h"
#include "uPraktijkData.h"
#include "uSchermen.h"

#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <vector>

class QComboBox;
class QDateEdit;
class QTimer;

class TFmxAgenda : public TFmxAgendaBasis {
    Q_OBJECT
public:
    TFmxAgenda(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxAgenda() override;

    void Laad() override;
    bool Toets(int toets, Qt::KeyboardModifiers shift) override;
    void OpenAfspraak(int id) override;
    QDate Datum() const override;

    // Used by the agenda's actions.
    bool IsOnline() const;
    void GaNaarDatum(const QDate& d);
    int GekozenMedewerker() const;
    bool NaastElkaar() const;
    bool IsCompact() const;
    int Stap() const;
    int KolomMedewerker(int kolom) const;
    QString MedewerkerNaam(int id) const;
    int EenheidMinuten() const;
    QDateTime CelTijd(const QPoint& cel) const;
    int RegelIndex(int item) const;
    int IndexVanId(int id) const;
    int ItemVanId(int id) const;
    int RegelOpXY(const QPointF& p) const;
    int KolomVanRegel(const TAgendaRegel& r) const;
    void VulPlanner();
    void PasBreedteAan();
    // Rules 2 and 3 of availability on the loaded periods.
    bool NietBeschikbaarOp(const QDateTime& moment, int medewerkerId, QString& reden) const;
    bool ConflictInPeriode(const QDateTime& start, const QDateTime& eind, int medewerkerId, QString& reden) const;
    // The repaint of the current-time line (the 60-second timer).
    void TijdTik();

    // What the screen holds and shows.
    TAgendaPlanner* Planner() const { return FPlanner; }
    TFmxAgendaMaand* Maandoverzicht() const { return FMaand; }
    TKvlLabel* Info() const { return FInfo; }
    TKvlLabel* DagInfoRegel() const { return FDagInfo; }
    QComboBox* WeergaveKeuze() const { return cbWeergave; }
    QComboBox* MedewerkerKeuze() const { return cbMedewerker; }
    QDateEdit* DatumVeld() const { return dtDatum; }
    QWidget* Balk() const { return FBalk; }
    QWidget* WachtVlak() const { return FWachtVlak; }
    QTimer* TijdTimer() const { return FTijdTimer; }
    const std::vector<TAgendaRegel>& Regels() const { return FRegels; }
    const std::vector<TNietBeschikbaar>& NB() const { return FNB; }
    QDate StartDag() const { return FStartDag; }
    int Dagen() const { return FDagen; }
    int KolMed() const { return FKolMed; }
    const std::vector<int>& KolMedIds() const { return FKolMedIds; }
    int MedewerkerId() const { return FMedewerkerId; }
    int ToetsId() const { return FToetsId; }

private:
    void Bouw();
    void LaadMedewerkers();
    void DatumGewijzigd();
    void WachtlijstTik();
    void MaandTik();
    void OpmaakItem(TPlannerItem& item, const TAgendaRegel& r) const;
    void TekenItem(QPainter& p, const QRectF& rect, const TPlannerItem& item) const;
    QString ItemHint(int item) const;
    QString KolomHint(int kolom) const;
    bool PlannerMuis(TAgendaPlanner::TMuis soort, QMouseEvent* e);
    bool PlannerToets(int toets, Qt::KeyboardModifiers shift);
    bool IsNietBeschikbaar(const QDateTime& t, int kolom) const;
    void ToonDagInfo();
    void ToonHulpregel();
    void StartReis();
    void NogNiet();

    QPointer<QWidget> FVlak;
    QWidget* FBalk = nullptr;
    TKvlLabel* FInfo = nullptr;
    TKvlLabel* FDagInfo = nullptr;
    QWidget* FMidden = nullptr;
    TAgendaPlanner* FPlanner = nullptr;
    TFmxAgendaMaand* FMaand = nullptr;
    TKvlVlak* FWachtVlak = nullptr;
    QWidget* FWachtInhoud = nullptr;
    TFmxWachtlijstBasis* FWacht = nullptr;
    QDateEdit* dtDatum = nullptr;
    QComboBox* cbWeergave = nullptr;
    QComboBox* cbMedewerker = nullptr;
    QTimer* FTijdTimer = nullptr;

    std::vector<TMedewerkerKort> FMedewerkers;
    int FAantalVestigingen = 1;
    std::vector<TAgendaRegel> FRegels;
    std::vector<TNietBeschikbaar> FNB;
    std::vector<TReisDagTotaal> FReisDagen;
    QDate FStartDag;
    int FDagen = 5;
    int FKolMed = 1;
    std::vector<int> FKolMedIds;
    int FMedewerkerId = 0;
    int FKlembordId = 0;
    QString FKlembordTekst;
    int FReisGeneratie = 0;
    int FToetsId = 0;
    std::vector<int> FKeuze;
    int FSelKolom = -1;
    QDateTime FSelVan;
    QDateTime FSelTot;
    int FHintIdx = -1;
    bool FLaden = false;
    bool FKlaar = false;
};
