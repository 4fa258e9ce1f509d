#pragma once
// "Voorraadlocaties": the practice's stock locations with their branch,
// home-visit employee, main and standard marks, and the dialog that adds or
// changes one.

#include "uSchermen.h"
#include "uUitkomst.h"
#include "uVoorraadData.h"

#include <QPointer>
#include <vector>

class QCheckBox;
class TKvlGrid;

class TFmxVoorraadLocaties : public TFmxScherm {
    Q_OBJECT
public:
    TFmxVoorraadLocaties(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxVoorraadLocaties() override;

    void Laad() override;
    bool Terug() override { return false; }
    void Bewerk(const TLocatieRec& l, bool nieuw);

    TKvlGrid* Grid() const { return FGrid; }
    QCheckBox* Inactief() const { return FVkInactief; }
    const std::vector<TLocatieRec>& Lijst() const { return FLijst; }

private:
    void Bouw();
    void Wijzig();

    QWidget* FForm;
    QWidget* FLayout = nullptr;
    QPointer<QWidget> FVlakWacht;
    std::vector<TLocatieRec> FLijst;
    TKvlGrid* FGrid = nullptr;
    QCheckBox* FVkInactief = nullptr;
    // A new location whose answer may be lost, per name: the next press
    // first reads the locations.
    TSchrijfActie<int> FNieuw;
};

// The choice list of a reference: "(geen)", the active entries and, when
// the stored id is not among them, its stored name at the end; Index is the
// stored one's position.
struct TRefKeuze {
    QStringList Teksten;
    std::vector<int> Ids; // parallel to Teksten, 0 for "(geen)"
    int Index = 0;
};
TRefKeuze RefKeuze(const std::vector<TRefRec>& actief, int id, const QString& naam);
