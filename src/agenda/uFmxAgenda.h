#pragma once
// The agenda screen: date navigation, view and staff choice over the
// planner of one day, a work week, a full week or a compact week, with the
// staff side by side when everybody is chosen; the month overview over the
// planner and the waiting list beside it.

#include "uAgendaBewerk.h"
#include "uAgendaData.h"
#include "uAgendaPlanner.h"
#include "uFmxAfspraak.h"
#include "uFmxAgendaMaand.h"
#include "uKvlItemToegang.h"
#include "uPraktijkData.h"
#include "uSchermen.h"
#include "uUitkomst.h"

#include <QMenu>
#include <map>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <vector>

class QAction;
class QComboBox;
class QWheelEvent;
class QDateEdit;
class QMenu;
class QTimer;
class TFmxAfspraak;

class TFmxAgenda : public TFmxAgendaBasis {
    Q_OBJECT
public:
    TFmxAgenda(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxAgenda() override;

    void Laad() override;
    bool Terug() override;
    bool Toets(int toets, Qt::KeyboardModifiers shift) override;
    void OpenAfspraak(int id) override;
    QDate Datum() const override;

    // Used by the agenda's actions.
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

    // Actions on a point, an appointment or the selection.
    void NieuweAfspraak(const QDateTime& start, int duurMinuten, int medewerkerId);
    void NieuwTik();
    void NieuwOpPunt(const QPointF& p);
    void NieuwOpCel(const QPoint& cel);
    void ToonMenu(const QPointF& p);
    void WijzigStatus(int id, const QString& status);
    void WijzigKamer(int id, int kamerId);
    void Annuleer(int index);
    // Sets the status "asGeannuleerd"; raises as the call does.
    void ZetGeannuleerd(int id);
    void Herhaal(int id);
    void ReeksAnnuleren(int id);
    void OpWachtlijst(int index);
    void PlanWachtlijst(const TWachtInfo& w, int medewerkerId, const QDateTime& moment);
    void Kopieer(const TAgendaRegel& r);
    void Plak(int medewerkerId, const QDateTime& moment);
    void Afrekenen(int id);
    void SnelAfrekenen(int id);
    // One choice of the quick checkout (0 Pin, 1 Contant, 2 on account).
    void RekenSnelAf(const TAfrekenGegevens& g, int keuze);
    void MaandTik();
    void WachtlijstTik();
    // "Afdrukken": paper or PDF.
    void PrintTik();
    void Afdrukken(bool alsPdf);
    // Writes the shown period to a PDF in the private temporary folder and
    // opens it; throws when it cannot. Answers the file written.
    QString MaakPdf(const QString& titel);
    QString AfdrukTitel() const;
    // Moves and the selection.
    std::vector<int> GekozenIds() const;
    bool IsGekozen(int id) const;
    void WisselKeuze(int id);
    bool PijltjesToets(int toets, Qt::KeyboardModifiers shift);
    void ControleerWijzigingen();
    bool SleepLosgelaten();
    void AnnuleerKeuze();
    // One swipe event; true: handled.
    bool Veeg(float delta, bool begin, bool eind);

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
    // The keyboard's cell (column, row); (-1, -1) before it is placed.
    QPoint Cursor() const { return FCursor; }
    TFmxAfspraak* Dialoog() const { return FDialoog; }
    QMenu* Menu() const { return FMenu; }
    QTimer* ToetsTimer() const { return FToetsTimer; }
    const std::vector<int>& Keuze() const { return FKeuze; }
    int SelKolom() const { return FSelKolom; }
    QDateTime SelVan() const { return FSelVan; }
    QDateTime SelTot() const { return FSelTot; }
    int KlembordId() const { return FKlembordId; }
    TFmxWachtlijstBasis* Wachtlijst() const { return FWacht; }

private:
    void Bouw();
    void LaadMedewerkers();
    void DatumGewijzigd();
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
    void ZetReis(const TReisAgenda& reis);
    void NogNiet();
    bool PlannerWiel(QWheelEvent* e);
    void PlannerDown(QMouseEvent* e);
    void PlannerUp(QMouseEvent* e);
    void PlannerMove(QMouseEvent* e);
    void SleepBij(const QPointF& p);
    void VerschuifKeuze(int behalve, qint64 deltaSec, int dkol);
    bool OpOnderrand(int item, const QPointF& p) const;
    int ItemVanRegel(int k) const;
    void Later(std::function<void()> actie);
    // The keyboard's selection: a cell, or the appointment it stands on.
    bool AfspraakHeeftToetsen() const;
    QPoint CelVanItem(int item) const;
    void PlaatsCursor();
    void ToonToetsenbord();
    void LaatAfspraakLos();
    void CursorToets(int toets);
    void TijdvakToets(int toets);
    void Kies(int idx, bool shift);
    void KiesInCel(bool shift);
    void OpenMetToetsen();
    void MenuMetToetsen();
    void VolgToetsAfspraak();
    void ToonMenuBij(const QPoint& cel, int idx, const QPointF& p);
    void ZetTijdvak(int kolom, const QDateTime& van, const QDateTime& tot);
    void WisTijdvak();
    void ToonVandaag();
    TKvlToegangItem ToegangItem(int item) const;
    void KoppelVeeg();
    void HerlaadWachtlijst(bool alleenZichtbaar);
    QAction* MenuItem(QMenu* ouder, const QString& tekst, bool vink, TProc actie);
    void MenuKlik(QAction* a);
    void BouwLegeMenu(int kolom, const QDateTime& moment);
    void BouwAfspraakMenu(const TAgendaRegel& r);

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
    int FKlembordKlant = 0;
    QString FKlembordTekst;
    // The quick checkout per appointment id: a failed attempt's record
    // (with its invoice once made), so that the next one goes on from it,
    // and the invoice and payment whose answer may be lost.
    std::map<int, TAfrekenGegevens> FAfrekenPoging;
    TSchrijfActie<TAfrekenGegevens> FSnelFactuur{
        QStringLiteral("De factuur is misschien al gemaakt. Toch nog een keer afrekenen?")};
    TSchrijfActie<> FSnelBetaling;
    // Writes whose answer may be lost: the next press reads back first.
    TSchrijfActie<THerhaling> FHerhaling; // per appointment
    TSchrijfActie<> FAnnulering;          // per appointment
    TSchrijfActie<int> FOpWachtlijst;     // per client, treatment, employee and wish
    TSchrijfActie<int> FInplannen;        // per waiting-list entry
    TSchrijfActie<int> FPlakken;          // per place
    int FReisGeneratie = 0;
    int FToetsId = 0;
    std::vector<int> FKeuze;
    int FSelKolom = -1;
    QDateTime FSelVan;
    QDateTime FSelTot;
    int FHintIdx = -1;
    QPointer<TFmxAfspraak> FDialoog;
    QPointer<QMenu> FMenu;
    std::vector<TProc> FMenuProcs;
    QTimer* FToetsTimer = nullptr;
    QPoint FDownCel{-1, -1};
    bool FDownOpItem = false;
    int FSleepIdx = -1;
    bool FSleepDuur = false;
    bool FSleepBezig = false;
    // A reload asked for while the mouse held an appointment, run after it.
    bool FLaadNaSleep = false;
    QPointF FSleepPunt;
    qint64 FSleepVerschil = 0;
    bool FBewaren = false;
    QPoint FCursor{-1, -1};
    int FSelAnker = -1; // the row a keyboard slot selection started from
    // The period last filled, to know a new one.
    QDate FGetoondStart;
    int FGetoondDagen = 0;
    int FGetoondKolMed = 0;
    TVeegStaat FVeeg;
    bool FLaden = false;
    bool FKlaar = false;
};
