#pragma once
// The bookkeeping screens: the journal with memorial entries, and the
// routines the financial reports share. Posting, balances and movements
// are the server's work; these screens arrange and add up what it sends.

#include "uBoekhoudData.h"
#include "uKvlGrid.h"
#include "uSchermen.h"
#include "uUitkomst.h"

#include <QDate>
#include <QPointer>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;

// 1 January and 31 December of the current year.
QDate BeginJaar();
QDate EindeJaar();
// Empty for 0, else the euro text.
QString BedragOfLeeg(Currency bedrag);
// A VAT percentage as "0.##" with a decimal comma; empty for 0.
QString BtwPercentageTekst(double percentage);
// Rows with an id above 899999999 (headers, totals) in bold.
void KopRijVet(int id, int kolom, TKvlCelOpmaak& opmaak);

// One row of a report grid: its id and its cell texts.
struct TRapportRij {
    int Id = 0;
    QStringList Waarden;
    bool operator==(const TRapportRij&) const = default;
};

// The kind of a balance by its exact text: 0 activa, 1 passiva, 2 omzet,
// 3 anything else (costs).
int RekeningSoortIndex(const QString& soort);
// Balance sheet and profit and loss from the balances; ookNul keeps
// accounts whose amount is zero.
std::vector<TRapportRij> BalansRijen(const std::vector<TSaldoRec>& saldi, bool ookNul);
std::vector<TRapportRij> WinstVerliesRijen(const std::vector<TSaldoRec>& saldi, bool ookNul);

// The journal: posts of a period filtered by source, the lines of the
// chosen post, automatic bookings, memorial entries and deleting.
class TFmxJournaal : public TFmxScherm {
    Q_OBJECT
public:
    TFmxJournaal(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    void Laad() override;
    bool Terug() override { return false; }

    QWidget* Layout() const { return FLayout; }
    TKvlGrid* Grid() const { return FGrid; }
    TKvlGrid* GridRegels() const { return FGridRegels; }
    QDateEdit* DtVan() const { return FDtVan; }
    QDateEdit* DtTot() const { return FDtTot; }
    QComboBox* CbBron() const { return FCbBron; }

private:
    bool Online() const { return IsOnline(); }
    void Bouw();
    void VulPosten();
    void ToonRegels();
    void DatumGewijzigd();
    void Bijwerken(bool opnieuw);
    void Verwijderen();
    void Lijst(QWidget* knop);
    void Memoriaal();

    QWidget* FLayout = nullptr;
    std::vector<TPostRec> FPosten;
    QDateEdit* FDtVan = nullptr;
    QDateEdit* FDtTot = nullptr;
    QComboBox* FCbBron = nullptr;
    TKvlGrid* FGrid = nullptr;
    TKvlGrid* FGridRegels = nullptr;
    bool FStil = false;
    // Per post id: a delete whose answer was lost.
    TSchrijfActie<> FVerwijderen;
};

// The financial reports of a period: balance sheet, profit and loss, trial
// balance and ledger card, each on its own tab.
class TFmxFinancieel : public TFmxScherm {
    Q_OBJECT
public:
    TFmxFinancieel(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    void Laad() override;
    bool Terug() override { return false; }

    QTabWidget* Tabs() const { return FTabs; }
    TKvlGrid* GBalans() const { return FGBalans; }
    TKvlGrid* GWV() const { return FGWV; }
    TKvlGrid* GProef() const { return FGProef; }
    TKvlGrid* GKaart() const { return FGKaart; }
    QComboBox* CbRekening() const { return FCbRekening; }
    QCheckBox* VkNul() const { return FVkNul; }
    QDateEdit* DtVan() const { return FDtVan; }
    QDateEdit* DtTot() const { return FDtTot; }
    TKvlGrid* GProRata() const { return FGProRata; }
    QLineEdit* EdHandmatig() const { return FEdHandmatig; }
    void OpenKaart(int rekeningId);

private:
    bool Online() const { return IsOnline(); }
    void Bouw();
    void LaadSaldi();
    void VulRapport(TKvlGrid* g, const std::vector<TRapportRij>& rijen);
    void VulBalans();
    void VulWinstVerlies();
    void VulProef();
    void VulKaart();
    void VulProRata();
    void BoekCorrectie();
    void Auditfile();
    TKvlGrid* HuidigGrid() const;
    TKvlGrid* MaakGrid(QWidget* ouder, const QString& naam, const QStringList& koppen,
                       const std::vector<int>& breedtes, const std::vector<TKvlKolSoort>& soorten);

    QWidget* FLayout = nullptr;
    std::vector<TSaldoRec> FSaldi;
    std::vector<TRekeningRec> FRekeningen;
    QDateEdit* FDtVan = nullptr;
    QDateEdit* FDtTot = nullptr;
    QCheckBox* FVkNul = nullptr;
    QTabWidget* FTabs = nullptr;
    TKvlGrid* FGBalans = nullptr;
    TKvlGrid* FGWV = nullptr;
    TKvlGrid* FGProef = nullptr;
    TKvlGrid* FGKaart = nullptr;
    TKvlGrid* FGProRata = nullptr;
    QLineEdit* FEdHandmatig = nullptr;
    // What the pro-rata figures on screen were computed for.
    QDate FProVan, FProTot;
    int FProHandmatig = -1;
    QComboBox* FCbRekening = nullptr;
    bool FStil = false;
};

// The manual pro-rata percentage as typed: any whole number, else 0
// (0: the server computes it).
int HandmatigProRata(const QString& tekst);
// The rows of the pro-rata tab.
std::vector<TRapportRij> ProRataRijen(const TProRataRec& p);
// "Auditfile_yyyymmdd_yyyymmdd.xaf".
QString AuditfileNaam(const QDate& van, const QDate& tot);

// The calendar quarter before the one of dag, first and last day.
void VorigKwartaal(const QDate& dag, QDate& van, QDate& tot);
// The typed pro-rata percentage: a whole number 0..100, anything else 0
// (0: no manual percentage, the server computes it).
int ProRataInvoer(const QString& tekst);
// The rows of the VAT return from its figures (id, description, amount,
// note); ids of 100 and more are the bold totals.
std::vector<TRapportRij> BtwAangifteRijen(const TBtwAangifteRec& a);

// The VAT return of a period: the server's figures laid out as the lines
// of the return, with an optional manual pro-rata percentage, and printed.
class TFmxBtwAangifte : public TFmxScherm {
    Q_OBJECT
public:
    TFmxBtwAangifte(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    void Laad() override;
    bool Terug() override { return false; }

    TKvlGrid* Grid() const { return FGrid; }
    QDateEdit* DtVan() const { return FDtVan; }
    QDateEdit* DtTot() const { return FDtTot; }
    QLineEdit* EdProRata() const { return FEdProRata; }
    // Answers the report's path, empty when it could not be written.
    QString AangifteAfdrukken();

private:
    bool Online() const { return IsOnline(); }
    void Bereken();

    QWidget* FLayout = nullptr;
    TBtwAangifteRec FA;
    // The period of the figures in FA (null before the first success).
    QDate FVanA, FTotA;
    QDateEdit* FDtVan = nullptr;
    QDateEdit* FDtTot = nullptr;
    QLineEdit* FEdProRata = nullptr;
    TKvlGrid* FGrid = nullptr;
};

// The bookkeeping export: three CSV files of a period into a chosen folder.
class TFmxBoekhoudExport : public TFmxScherm {
    Q_OBJECT
public:
    TFmxBoekhoudExport(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    void Laad() override {}
    bool Terug() override { return false; }

    QDateEdit* DtVan() const { return FDtVan; }
    QDateEdit* DtTot() const { return FDtTot; }
    TKvlLabel* Lbl() const { return FLbl; }

private:
    bool Online() const { return IsOnline(); }
    void Exporteren();

    QWidget* FLayout = nullptr;
    QDateEdit* FDtVan = nullptr;
    QDateEdit* FDtTot = nullptr;
    TKvlLabel* FLbl = nullptr;
};
