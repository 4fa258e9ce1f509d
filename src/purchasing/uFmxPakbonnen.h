#pragma once
// Packing slips: the list of a period with its filters, and the editor of
// one slip (header, lines, scanning codes, linking lines to articles,
// reading a photo or PDF, receiving into stock and undoing it).

#include "uSchermen.h"
#include "uUitkomst.h"
#include "uVoorraadData.h"

#include <QPointer>
#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TKvlGrid;
class TKvlLabel;
class TKvlVenster;
class TKvlDatumVeld;

// A read-in whose answer may be lost, per slip and file; held by the
// ontvanger of PakbonInlezen.
using TPakbonLezing = TSchrijfActie<TPakbonRec>;

// Picks a photo or PDF and lets the server read it into the slip (0: a new
// concept on LocatieId) behind the wait layer over the form; OnGelezen gets
// the answered slip, not when ontvanger went first. After a lost answer the
// same file read into a stored slip is checked by its document first; into
// a new slip the user is asked first. documentVoor: the slip's stored
// document before (0: none).
// naVerlies runs after an answer that was lost (the list shows what came).
void PakbonInlezen(QWidget* vorm, QObject* ontvanger, TPakbonLezing& lezing, int pakbonId, int locatieId,
                   int documentVoor, std::function<void(const TPakbonRec&)> onGelezen,
                   std::function<void()> naVerlies = {});

class TFmxPakbonVenster : public QObject {
    Q_OBJECT
public:
    static void Open(QWidget* vorm, int id, TProcInt onKlaar);
    static void Open(QWidget* vorm, const TPakbonRec& p, TProcInt onKlaar);

    const TPakbonRec& Pakbon() const { return FP; }
    bool Gewijzigd() const;
    bool KanWijzigen() const;
    int TeWijzigenRegel() const;
    TKvlVenster* Venster() const { return FV; }
    TKvlGrid* Grid() const { return FGrid; }
    QComboBox* EdLev() const { return FEdLev; }
    QLineEdit* EdNr() const { return FEdNr; }
    QLineEdit* EdBestel() const { return FEdBestel; }
    QLineEdit* EdScan() const { return FEdScan; }
    TKvlDatumVeld* DtDatum() const { return FDtDatum; }
    QComboBox* CbLoc() const { return FCbLoc; }
    QPlainTextEdit* MemNotitie() const { return FMemNotitie; }
    TKvlLabel* LblStatus() const { return FLblStatus; }

    bool Opslaan();
    void RegelVenster(int index);
    void RegelWeg();
    void Koppel();
    void Ontvang();
    void Terugdraaien();
    void Inlezen();
    void Verwijder();
    void Document();
    void SluitTik();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit TFmxPakbonVenster(QWidget* vorm);
    void Bouw();
    void Toon();
    void ZetPakbon(const TPakbonRec& p);
    void VulRegels();
    bool LeesKop();
    void MeldKlaar();
    void BoekOntvangst(const QString& vraag, const QString& mislukt, QString (*boek)(int id), bool ontvangen);
    // A write of this editor went out without an answer, still unchecked.
    bool IetsOnzeker() const;
    void ScanToets();

    QWidget* FForm;
    TKvlVenster* FV = nullptr;
    TPakbonRec FP;
    bool FMag = false;
    bool FGewijzigd = false;
    bool FToont = false; // Toon sets the fields: their change marks nothing
    std::vector<TRefRec> FLev;
    std::vector<TLocatieRec> FLoc;
    TProcInt FOnKlaar;
    QComboBox* FEdLev = nullptr;
    QLineEdit* FEdNr = nullptr;
    QLineEdit* FEdBestel = nullptr;
    QLineEdit* FEdScan = nullptr;
    // "Regel toevoegen", "Regel verwijderen", "Artikel koppelen...": greyed
    // while the lines cannot change.
    std::vector<QPushButton*> FRegelKnoppen;
    TKvlDatumVeld* FDtDatum = nullptr;
    QComboBox* FCbLoc = nullptr;
    QPlainTextEdit* FMemNotitie = nullptr;
    TKvlLabel* FLblStatus = nullptr;
    TKvlGrid* FGrid = nullptr;
    // Writes whose answer may be lost: the next press first reads the slip.
    TSchrijfActie<int> FOpslag;
    TSchrijfActie<TPakbonRec> FScan;      // per code
    TSchrijfActie<TPakbonRec> FKoppeling; // per line and choice
    TSchrijfActie<QString> FOntvangst;    // receiving and undoing it
    TPakbonLezing FLezing;
};

class TFmxPakbonnen : public TFmxScherm {
    Q_OBJECT
public:
    TFmxPakbonnen(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxPakbonnen() override;

    void Laad() override;
    bool Terug() override { return false; }
    void VulLijst(int id);

    TKvlGrid* Grid() const { return FGrid; }
    QComboBox* StatusKeuze() const { return FCbStatus; }
    QComboBox* LevKeuze() const { return FCbLev; }
    QDateEdit* Van() const { return FDtVan; }
    QDateEdit* Tot() const { return FDtTot; }
    const std::vector<TPakbonRec>& Lijst() const { return FLijst; }

private:
    void Bouw();
    void FilterWijzig();
    void NieuwTik();
    void InlezenTik();
    void OpenTik();
    void LijstTik();

    QWidget* FForm;
    QWidget* FLayout = nullptr;
    QPointer<QWidget> FVlakWacht;
    std::vector<TPakbonRec> FLijst;
    std::vector<TRefRec> FLev;
    QComboBox* FCbStatus = nullptr;
    QComboBox* FCbLev = nullptr;
    QDateEdit* FDtVan = nullptr;
    QDateEdit* FDtTot = nullptr;
    TKvlGrid* FGrid = nullptr;
    QPushButton* FKnLijst = nullptr;
    bool FStil = false;
    TPakbonLezing FLezing;
};
