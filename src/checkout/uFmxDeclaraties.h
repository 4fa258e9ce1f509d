#pragma once
// What one client can claim from a supplementary insurance in one calendar
// year: the treatments with date, details and amount, and their total.

#include "uSchermen.h"
#include "uZorgData.h"

#include <vector>

class QComboBox;
class QPushButton;
class TKvlGrid;

class TFmxDeclaraties : public TFmxScherm {
    Q_OBJECT
public:
    TFmxDeclaraties(QObject* eigenaar, QWidget* vorm, QWidget* ouder);

    void Laad() override;
    bool Terug() override;
    void VoorKlant(int klantId, const QString& naam);
    void KlantTik();

    int Jaar() const { return FJaar; }

    TKvlLijstDetail* FLD = nullptr;
    QPushButton* FKlantKnop = nullptr;
    QComboBox* FJaarKeuze = nullptr;
    TKvlGrid* FGrid = nullptr;

private:
    bool Online() const { return IsOnline(); }
    void VulGrid();

    QWidget* FForm;
    int FKlantId = 0;
    QString FKlantNaam;
    int FJaar = 0;
    std::vector<TDeclaratieRegel> FRegels;
};
