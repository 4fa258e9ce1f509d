#pragma once
// The purchase-invoices screen: the invoices of a period as a tree of
// invoices and their lines, with filters, totals and the actions from
// concept to booked to paid; the read-in of scanned and dropped invoices
// one at a time in the background; the documents pane of the current
// invoice and the dialog of unlinked documents.

#include "uInkoopBewerkData.h"
#include "uInkoopData.h"
#include "uKvlBestandDrop.h"
#include "uKvlGrid.h"
#include "uKvlTaak.h"
#include "uSchermen.h"
#include "uUitkomst.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <deque>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

class TFmxInkoopGrid : public TFmxScherm {
    Q_OBJECT
public:
    TFmxInkoopGrid(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxInkoopGrid() override;

    void Laad() override;
    bool Terug() override { return false; }

    const TInkoopGridFactuur* Factuur(int id) const;
    int FactuurVanRij(int rijId) const;
    void ToonInfo();
    void ToonNieuw(int id);
    int HuidigId() const { return FHuidigId; }
    bool IsOpen(int id) const { return FOpen.contains(id); }

    // Read-in (also reached from the unlinked documents).
    void LeesIn(const std::vector<TKvlBestand>& bestanden, const QString& noten);
    // sleutel: the file's name, or the stored document's; a read-in whose
    // answer is lost makes the next one of it ask first.
    void StartInlezen(const QString& pad, const QString& body, const QString& voortgang, const QString& sleutel);
    // onbekend: the read-in went out without an answer (it may have made a
    // concept).
    void InleesKlaar(int nr, const QString& antw, const QString& fout, bool onbekend = false);
    bool Bezig() const { return FBezig; }
    int ScanNr() const { return FScanNr; }
    size_t Wachtend() const { return FWachtrij.size(); }

    // Documents.
    void VulDocs(int id);
    void VoegBijlagenToe(const std::vector<TKvlBestand>& bestanden, const QString& noten);
    void InboxTik();

    QWidget* Vlak() const { return FLayout; }
    QWidget* DocsVlak() const { return FDocsVlak; }
    TKvlGrid* Grid() const { return FGrid; }
    TKvlGrid* Docs() const { return FDocs; }
    TKvlLabel* DocsKop() const { return FDocsKop; }
    QComboBox* StatusKeuze() const { return FStatus; }
    QDateEdit* Van() const { return FVan; }
    QDateEdit* Tot() const { return FTot; }
    QLineEdit* Zoek() const { return FZoek; }
    QCheckBox* Auto() const { return FAuto; }

private:
    void Bouw();
    void BouwDocs();
    bool Past(const TInkoopGridFactuur& f) const;
    void MaakTeksten();
    void Vul();
    void FilterWijzig();
    void PeriodeWijzig();
    void Opmaak(int id, int kolom, TKvlCelOpmaak& o) const;
    void Gekozen(int id);
    void Wissel(int id);
    void AllesUitTik();
    void AllesInTik();
    std::vector<int> GekozenIds() const;

    void NieuweFactuurTik();
    void Wijzig(int factuurId);
    void BoekenTik();
    void ConceptTik();
    void BetaaldTik();
    void VerwijderTik();
    void NieuweRegelTik();
    void RegelWegTik();
    void AfdrukTik();
    void ExcelTik();
    void ToonMenu(const QPoint& punt);

    void InlezenTik();
    void VolgendeUitWachtrij();
    void Afronden(const QString& verslag);

    void DocToevoegTik();
    void DocOpenTik();
    void HerkenningTik();
    void OvernemenTik();
    void DocOntkoppelTik();

    QWidget* FForm;
    QWidget* FLayout = nullptr;
    QPointer<QWidget> FVlakWacht; // FLayout, unless its parent went first
    TKvlGrid* FGrid = nullptr;
    TKvlGrid* FDocs = nullptr;
    QWidget* FDocsVlak = nullptr;
    TKvlLabel* FDocsKop = nullptr;
    QComboBox* FStatus = nullptr;
    QDateEdit* FVan = nullptr;
    QDateEdit* FTot = nullptr;
    QLineEdit* FZoek = nullptr;
    QCheckBox* FAuto = nullptr;
    std::vector<TInkoopGridFactuur> FFacturen;
    // The rows of each invoice, made once per load (the lines when first
    // shown): an expand or a filter only chooses among them.
    struct TRijTeksten {
        QStringList Dicht, Open;
        std::vector<QStringList> Regels;
        bool RegelsGemaakt = false;
    };
    std::vector<TRijTeksten> FTeksten;
    bool FTekstenGemaakt = false;
    QHash<int, int> FPerId;
    QHash<int, int> FRegelFactuur;
    QSet<int> FOpen;
    int FHuidigId = 0;
    int FKiesOpen = 0;  // the invoice its last choice opened
    std::vector<TInkoopBijlage> FBijlagen;
    int FDocsVoorId = -1;
    bool FBezigVullen = false;
    bool FBezig = false;
    int FScanNr = 0;
    std::deque<TKvlBestand> FWachtrij;
    QString FVerzameld;
    QString FInleesNaam;
    TKvlTaak FInleesTaak;
    TKvlTaak FOvernemenTaak;
    // Writes whose answer may be lost: the next press first reads what the
    // server holds.
    TSchrijfActie<int> FNieuw{       // a new concept
        QStringLiteral("De nieuwe factuur is misschien al gemaakt. Toch nog een keer maken?")};
    TSchrijfActie<> FStap;           // booking, back to concept, payment: per invoice and step
    TSchrijfActie<> FInlezen;        // a read-in that may have made a concept: per file
    TSchrijfActie<int> FNieuweRegel; // per invoice
    TSchrijfActie<int> FBijlage{     // per invoice (0: unlinked) and file
        QStringLiteral("Het document is misschien al bewaard. Toch nog een keer bewaren?")};
};

// The live screens; callbacks that may outlive theirs look here first.
bool InkoopGridLeeft(const TFmxInkoopGrid* scherm);

// The document of the chosen row; "Kies eerst een bijlage." when none.
bool GekozenBijlage(const TKvlGrid* grid, const std::vector<TInkoopBijlage>& lijst, TInkoopBijlage& bijlage);
void OpenBijlage(QWidget* vorm, const TInkoopBijlage& bijlage);
void ToonHerkenning(QWidget* vorm, const QString& naam, const QString& tekst);
