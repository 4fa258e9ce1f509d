#pragma once
// Collective invoices: the open invoices of one client group, ticked, made
// into one invoice to the group on the server; below, the recent collective
// invoices with their PDF, CSV overview, mail, payment and withdrawal.

#include "uSchermen.h"
#include "uUitkomst.h"
#include "uVerzamelData.h"

#include <vector>

class QComboBox;
class QPushButton;
class TKvlGrid;

class TFmxVerzamel : public TFmxVerzamelBasis {
    Q_OBJECT
public:
    TFmxVerzamel(QObject* eigenaar, QWidget* vorm, QWidget* ouder);

    void Laad() override;
    bool Terug() override { return false; }

    void AllesTik();
    void GroepenTik();
    void MaakTik();
    void PdfTik();
    void CsvTik();
    void MailTik();
    void BetaaldTik();
    void IntrekkenTik();
    void AfdrukTik();
    void ExcelTik();

    QWidget* FLayout = nullptr;
    QComboBox* FCbGroep = nullptr;
    QPushButton* FKnopGroepen = nullptr;
    TKvlGrid* FGridOpen = nullptr;
    TKvlGrid* FGridVerzamel = nullptr;

private:
    bool Online() const { return IsOnline(); }
    void Bouw();
    int GekozenGroepId() const;
    void LaadGroepen();
    void LaadOpen();
    void ToonSelectie();
    void LaadLijst();
    // Null (after the message) when no collective invoice is chosen.
    const TVerzamelInfo* ZoekGekozen() const;
    void GroepWijzig();
    void ToonPdf(const TVerzamelInfo& v);

    QWidget* FForm;
    std::vector<TVerzamelGroep> FGroepen;
    std::vector<TVerzamelOpen> FOpen;
    std::vector<TVerzamelInfo> FLijst;
    // Made per group, mailed per collective invoice: after a lost answer
    // the group's open invoices tell whether it was made; no read tells
    // whether a mail went out.
    TSchrijfActie<int> FMaak;
    TSchrijfActie<QString> FMail;
    bool FStil = false;
};
