#pragma once
// The appointment editor: a card over the dimmed window in which a new
// appointment is made (with an optional weekly series) or an existing one
// changed, cancelled or checked out. It closes once; the closing callback
// runs inside Sluit and the object goes on the next turn of the event loop.

#include "uAgendaData.h"
#include "uKvlBouw.h"
#include "uPraktijkData.h"
#include "uUitkomst.h"

#include <QObject>
#include <QPointer>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;
class QTimer;

// Before the status of an appointment is set: it is read now, and where
// another desk changed or removed it the user is told or asked. True when
// the status may be sent; false when nothing may be sent (told).
bool StatusNogTeZetten(int id, const QString& klant, const QString& geladen, const QString& naar);

class TFmxAfspraak : public QObject {
    Q_OBJECT
public:
    TFmxAfspraak(QWidget* vorm, const std::vector<TMedewerkerKort>& medewerkers);
    ~TFmxAfspraak() override;

    // Never null.
    static TFmxAfspraak* Nieuw(QWidget* vorm, const std::vector<TMedewerkerKort>& medewerkers, const QDateTime& start,
                               int duurMinuten, int medewerkerId, TProc onKlaar);
    // Null after a message when the appointment cannot be read.
    static TFmxAfspraak* Wijzig(QWidget* vorm, const std::vector<TMedewerkerKort>& medewerkers, int afspraakId,
                                const QString& letOp, TProc onKlaar, TProcInt onAfrekenen);
    // Closes once; later calls do nothing.
    void Sluit();
    bool Open() const;

    TProc OnGesloten;
    // A new appointment was made: its id, before OnKlaar runs.
    TProcInt OnGemaakt;

    // What the card holds (tests and the agenda).
    QWidget* Kaart() const { return FKaart; }
    TKvlLabel* Titel() const { return FTitel; }
    TKvlVlak* LetOp() const { return FLetOp; }
    TKvlLabel* LetOpTekst() const { return FLetOpTekst; }
    QLineEdit* ZoekVeld() const { return edZoek; }
    QComboBox* KlantKeuze() const { return cbKlant; }
    QComboBox* MedewerkerKeuze() const { return cbMedewerker; }
    QComboBox* TypeKeuze() const { return cbType; }
    QComboBox* VestigingKeuze() const { return cbVestiging; }
    QComboBox* KamerKeuze() const { return cbKamer; }
    QCheckBox* AanHuis() const { return chkAanHuis; }
    QCheckBox* Bevestiging() const { return chkBevestiging; }
    QDateEdit* DatumVeld() const { return dtDatum; }
    QTimeEdit* TijdVeld() const { return tmTijd; }
    QLineEdit* DuurVeld() const { return edDuur; }
    QLineEdit* NotitieVeld() const { return edNotitie; }
    QLineEdit* WekenVeld() const { return edWeken; }
    QLineEdit* AantalVeld() const { return edAantal; }
    QWidget* HerhaalRij() const { return FHerhaal; }
    TKvlKnopVlak* KnopOpslaan() const { return FKnopOpslaan; }
    TKvlKnopVlak* KnopAfrekenen() const { return FKnopAfrekenen; }
    TKvlKnopVlak* KnopAnnuleer() const { return FKnopAnnuleer; }
    QTimer* ZoekTimer() const { return FZoekTimer; }
    bool AlleenLezen() const { return FAlleenLezen; }

    void ZoekKlant();
    void OpslaanTik();
    void AfrekenenTik();
    void AnnuleerTik();

private:
    void Bouw();
    void VulTypes();
    void VulKamers();
    void ZetLetOp(const QString& tekst);
    bool LeesVelden(TAfspraakGegevens& g);
    static kvl::TSamenvoegTekst SamenvoegTekst();
    bool SlaWijzigingOp();
    void Afrekenen();
    void Klaar();
    void KiesKlant(int id, const QString& naam);

    QWidget* FForm;
    QPointer<TKvlDimLaag> FDim;
    TKvlVlak* FKaart = nullptr;
    TKvlScroll* FScroll = nullptr;
    TKvlLabel* FTitel = nullptr;
    TKvlVlak* FLetOp = nullptr;
    TKvlLabel* FLetOpTekst = nullptr;
    QLineEdit* edZoek = nullptr;
    QComboBox* cbKlant = nullptr;
    QComboBox* cbMedewerker = nullptr;
    QComboBox* cbType = nullptr;
    QComboBox* cbVestiging = nullptr;
    QComboBox* cbKamer = nullptr;
    QCheckBox* chkAanHuis = nullptr;
    QCheckBox* chkBevestiging = nullptr;
    QDateEdit* dtDatum = nullptr;
    QTimeEdit* tmTijd = nullptr;
    QLineEdit* edDuur = nullptr;
    QLineEdit* edNotitie = nullptr;
    QLineEdit* edWeken = nullptr;
    QLineEdit* edAantal = nullptr;
    QWidget* FHerhaal = nullptr;
    TKvlKnopVlak* FKnopOpslaan = nullptr;
    TKvlKnopVlak* FKnopAfrekenen = nullptr;
    TKvlKnopVlak* FKnopAnnuleer = nullptr;
    QTimer* FZoekTimer = nullptr;

    std::vector<TAgendaData::TKlantKort> FKlanten;
    std::vector<TMedewerkerKort> FMedewerkers;
    std::vector<TBehandelingPrijs> FTypes;
    std::vector<TKeuzeKort> FVestigingen;
    std::vector<TKeuzeKort> FKamers;
    TAfspraakGegevens FG;
    bool FNieuw = false;
    bool FAlleenLezen = false;
    bool FBezig = false;
    bool FVullen = false;      // the combo boxes are filled from code
    bool FKamerGekozen = false; // the user touched the location, room or home visit
    // After a lost answer the next press finds the appointment first.
    TSchrijfActie<int> FMaak;
    TAfspraakGegevens FVerstuurd; // what the last create sent
    TSchrijfActie<> FAnnuleren;
    TProc FOnKlaar;
    TProcInt FOnAfrekenen;
};
