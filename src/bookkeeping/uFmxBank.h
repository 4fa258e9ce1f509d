#pragma once
// The bank screen: the state of the bank connection, the links given at a
// bank, the accounts they deliver and the transactions of a period, with
// their statuses, remarks and matching. The server does the bank work; the
// screen adds up the lists and splits a payment.

#include "uBankData.h"
#include "uBankRegels.h"
#include "uKvlGrid.h"
#include "uKvlTaak.h"
#include "uSchermen.h"
#include "uUitkomst.h"

#include <QHash>
#include <QPointer>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TKvlDimLaag;

class TFmxBank : public TFmxScherm {
    Q_OBJECT
public:
    TFmxBank(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxBank() override;
    void Laad() override;
    bool Terug() override { return false; }

    TKvlLabel* LblStatus() const { return FLblStatus; }
    TKvlGrid* GKop() const { return FGKop; }
    TKvlGrid* GRek() const { return FGRek; }
    TKvlGrid* GTrans() const { return FGTrans; }
    QComboBox* CbRekening() const { return FCbRekening; }
    QComboBox* CbStatus() const { return FCbStatus; }
    QDateEdit* DtVan() const { return FDtVan; }
    QDateEdit* DtTot() const { return FDtTot; }
    QLineEdit* Zoek() const { return FZoek; }
    QCheckBox* VkAuto() const { return FVkAuto; }
    QPushButton* KnAfl() const { return FKnAfl; }
    QPushButton* KnStatus() const { return FKnStatus; }
    QPushButton* KnLijst() const { return FKnLijst; }
    // The layer over the window while a fetch runs.
    TKvlDimLaag* OphaalLaag() const { return FDim; }
    bool Ophalen() const { return FTaak.Bezig(); }
    // Refills the transactions grid with a list as loaded.
    void VulMutaties(std::vector<TTransactieRec> trans);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool Online() const { return IsOnline(); }
    void Bouw();
    void LaadStatus();
    void LaadKoppelingen();
    void LaadRekeningen();
    void LaadMutaties();
    void ToonMutatieInfo();
    void FilterGewijzigd();
    const TTransactieRec* HuidigeMutatie() const;
    std::vector<TTransactieRec> Selectie() const;
    void ZetMutatieStatus(const QString& status);
    void Opmerking();
    void Koppelen();
    void NuOphalen();
    void OphalenKlaar();
    void Verbreken();
    void MaakVoorstellen();
    void Accepteren();
    void KoppelenAan();
    void Ontkoppelen();
    void AutoGewijzigd();
    void MenuAfl();
    void MenuStatus();
    void MenuLijst();
    void RechtsKlik(const QPoint& p);
    const TKoppelingRec* GekozenKoppeling() const;

    QPointer<QWidget> FLayout;
    std::vector<TKoppelingRec> FKoppelingen;
    std::vector<TBankRekeningRec> FRekeningen;
    std::vector<TTransactieRec> FTrans;
    QHash<int, size_t> FTransIndex; // id -> position in FTrans
    QString FBanken;
    TKvlLabel* FLblStatus = nullptr;
    TKvlGrid* FGKop = nullptr;
    TKvlGrid* FGRek = nullptr;
    TKvlGrid* FGTrans = nullptr;
    QComboBox* FCbRekening = nullptr;
    QComboBox* FCbStatus = nullptr;
    QDateEdit* FDtVan = nullptr;
    QDateEdit* FDtTot = nullptr;
    QLineEdit* FZoek = nullptr;
    QCheckBox* FVkAuto = nullptr;
    QPushButton* FKnAfl = nullptr;
    QPushButton* FKnStatus = nullptr;
    QPushButton* FKnLijst = nullptr;
    bool FStil = false;
    // The fetch runs on the pool behind a layer that takes every input.
    TKvlTaak FTaak{this};
    QPointer<TKvlDimLaag> FDim;
    // Matches whose answer may be lost: the next press first reads the
    // transactions. A link started anew is asked first.
    TSchrijfActie<QString> FKoppeling; // split match, accepting, undoing: per transaction(s)
    TSchrijfActie<QString> FStart;     // a new link, per bank and description
};
