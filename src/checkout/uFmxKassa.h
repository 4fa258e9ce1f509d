#pragma once
// The checkout: one receipt for one client, built from the treatment and
// product pickers, the scan box and line edits, with its totals, the place
// of the visit, another invoice date and the stock location of the sale.

#include "uKassaBon.h"
#include "uSchermen.h"
#include "uUitkomst.h"

#include <QDateTime>
#include <QPointer>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TKvlGrid;
class TKvlLabel;
struct TLocatieRec;

class TFmxKassa : public TFmxKassaBasis {
    Q_OBJECT
public:
    TFmxKassa(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxKassa() override;

    void Laad() override;
    bool Terug() override { return false; }
    QString UitlogVraag() const override;

    bool IsAmbulant() const;
    void LaadKeuzes();
    void VulBehandelingen();
    void ToonBon(int kies);
    int GekozenRegel() const;
    void ToonNotitie(TKvlLabel* label, const QString& tekst);
    void ZetKlant(int id, const QString& naam);
    void WisBon();
    void VoegBehandelingToe(const TKassaType& t);
    void VoegProductToe(const TKassaProduct& p);
    void Scan(const QString& tekst);
    void ScanMelding(const QString& tekst, bool fout);
    void FocusScan();
    void RegelMenu(const QPoint& punt);
    void WijzigAantal(int i);
    void WijzigPrijs(int i);
    void GeefKorting(int i);
    void VerwijderRegel(int i);
    void StelVoorraadVoor();
    int GekozenVoorraadLocatie() const;
    static QString LocatieTekst(const TLocatieRec& l);
    // The other invoice date when ticked, else a null date.
    QDate FactuurDatum() const;

    // The client and the checks that follow a choice of client.
    void KlantTik();
    void KlantkaartTik();
    void NieuweKlant(int klantId, const QString& naam);
    void ControleerOpenstaand();
    void ControleerOpenposten();
    // A receipt from an appointment or from a parked receipt.
    void VanAfspraak(int afspraakId) override;
    void VanGeparkeerd(int bonId) override;
    void OpenGeparkeerd(int bonId);
    void ToonGeparkeerd(const struct TGeparkeerdeBon& bon);
    // Before the invoice: the parked receipt and the appointment as the
    // server holds them now. False when nothing may be invoiced yet.
    bool BronNogGeldig();
    // The parked receipt as the server holds it is what this till opened
    // or last put there.
    bool ZelfdeBon(const struct TGeparkeerdeBon& bon) const;
    void ParkeerTik();
    void CadeaubonTik();
    // Makes the invoice and hands over to the payment window.
    void AfrekenTik();
    bool BevatZorg() const;
    static TKassaType KassaTypeVan(const struct TBehandelingType& t);

    const std::vector<int>& MeeNemen() const { return FMeeNemen; }
    int ParkeerId() const { return FParkeerId; }
    int AfspraakId() const { return FAfspraakId; }
    int MedewerkerId() const { return FMedewerkerId; }
    const QString& Opmerking() const { return FOpmerking; }

    const TKassaBon& Bon() const { return FBon; }
    const std::vector<TKassaType>& Types() const { return FTypes; }
    const std::vector<TKassaProduct>& Producten() const { return FProducten; }
    bool Geladen() const { return FGeladen; }
    int KlantId() const { return FKlantId; }
    bool VoorraadGekozen() const { return FVoorraadGekozen; }

    QWidget* FLayout = nullptr;
    TKvlLabel* FLblKlant = nullptr;
    TKvlLabel* FLblScan = nullptr;
    TKvlLabel* FLblTotaal = nullptr;
    TKvlLabel* FLblLetOp = nullptr;
    TKvlLabel* FLblOpen = nullptr;
    QComboBox* FLocatie = nullptr;
    QComboBox* FBehandeling = nullptr;
    QComboBox* FProduct = nullptr;
    QComboBox* FBetaalwijze = nullptr;
    QComboBox* FVoorraad = nullptr; // null while there is no stock-location choice
    QCheckBox* FDatumVink = nullptr;
    QDateEdit* FDatum = nullptr;
    QLineEdit* FScan = nullptr;
    TKvlGrid* FGrid = nullptr;
    QPushButton* FBehandelingToevoegen = nullptr;
    QPushButton* FProductToevoegen = nullptr;
    QPushButton* FNieuweBon = nullptr;
    QPushButton* FGeparkeerdKnop = nullptr;
    QPushButton* FVerwijderKnop = nullptr;
    QPushButton* FAantalKnop = nullptr;
    QPushButton* FKortingKnop = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Bouw();
    void BouwVoorraad();
    void NieuwTik();
    void DatumWijzig(bool vanDatum);
    bool Online() const { return IsOnline(); }
    bool BonKlaar(const QString& zonderVerbinding) const;
    // A key of a scan typed at a control of the till that takes no text.
    bool NeemtGeenTekst(QWidget* w, const QKeyEvent* k) const;
    // Answers still meant for the line index they were asked for.
    bool Zelfde(int i, unsigned teller) const { return teller == FTeller && FBon.Geldig(i); }

    QPointer<QWidget> FLayoutWacht;
    TKassaBon FBon;
    int FKlantId = 0;
    QString FKlantNaam;
    std::vector<int> FMeeNemen;
    QString FOpmerking;
    int FMedewerkerId = 0;
    int FParkeerId = 0;
    QString FParkeerInhoud; // what the parked receipt held when opened
    QString FParkeerPoging; // what this till last put there, answered or not
    int FAfspraakId = 0;
    QString FAfspraakStatus; // the appointment's status when opened
    std::vector<TKassaType> FTypes;
    std::vector<TKassaProduct> FProducten;
    bool FGeladen = false;
    bool FVoorraadGebouwd = false;
    std::vector<int> FVoorraadIds;
    bool FVoorraadGekozen = false;
    bool FStil = false;
    TKvlLabel* FVoorraadKop = nullptr;
    QComboBox* FVoorraadKeuze = nullptr; // built hidden; FVoorraad once it has locations
    // Raised whenever line indexes shift (removal, new receipt).
    unsigned FTeller = 0;
    // The invoice and the parked receipt that a press of "Afrekenen" or
    // "Bon parkeren" makes, per client, for as long as this receipt stands;
    // the sold gift vouchers per client and value.
    TSchrijfActie<int> FAfrekenen{QStringLiteral("De factuur is misschien al gemaakt. Toch nog een keer afrekenen?")};
    TSchrijfActie<int> FParkeren{QStringLiteral("De bon is misschien al geparkeerd. Toch nog een keer parkeren?")};
    TSchrijfActie<QString> FCadeaubon{
        QStringLiteral("De cadeaubon is misschien al aangemaakt. Toch nog een keer aanmaken?")};
    // Raised whenever a client is set: answers to questions about an
    // earlier choice are dropped.
    unsigned FKlantKeer = 0;
};

// One parked receipt as the list shows it.
struct TParkBon {
    int Id = 0;
    int KlantId = 0;
    QString KlantNaam;
    QString Omschrijving;
    QString Door;
    QDateTime Op;
    Currency Bedrag;
};

// The parked receipts of the practice, oldest first: open one in the
// checkout, check several out together, delete one, print the list.
class TFmxGeparkeerd : public TFmxGeparkeerdBasis {
    Q_OBJECT
public:
    TFmxGeparkeerd(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxGeparkeerd() override;

    void Laad() override;
    bool Terug() override { return false; }
    void OpenTik();
    void SamenTik();
    void VerwijderTik();
    void AfdrukTik();

    const std::vector<TParkBon>& Bonnen() const { return FBonnen; }

    QWidget* FLayout = nullptr;
    TKvlGrid* FGrid = nullptr;

private:
    bool Online() const { return IsOnline(); }
    QPointer<QWidget> FLayoutWacht;
    std::vector<TParkBon> FBonnen;
    // The invoice made for each parked receipt (per receipt id), also when
    // its answer or the receipt's delete was lost.
    TSchrijfActie<int> FFacturen{
        QStringLiteral("De factuur van deze bon is misschien al gemaakt. Toch nog een keer afrekenen?")};
    // A delete per receipt id whose answer was lost.
    TSchrijfActie<> FVerwijderen;
};
