#pragma once
// The figures screen: revenue per month, VAT per rate, costs per cost type
// and the clients overdue for a visit. The server computes the figures;
// this screen lays them out, adds the totals and explains each view.

#include "uKantoorData.h"
#include "uKvlGrid.h"
#include "uSchermen.h"

#include <QDate>
#include <array>
#include <vector>

class QComboBox;
class TKvlLijstDetail;

enum class TCijferSoort { csOmzet, csBtw, csKosten, csTerugkomen };

struct TCijferPeriode {
    QString Tekst;
    QDateTime Van;
    QDateTime Tot;
    int Jaar = 0;
};

// The ten periods of the screen from a day: this and last year, then this
// quarter and the seven before it, newest first.
std::vector<TCijferPeriode> MaakPerioden(const QDate& vandaag);
// The weeks the returning-clients view offers; 0 follows each client's advice.
extern const std::array<int, 6> CijferWeken;
// "Naam" of a revenue month up to its first space.
QString MaandKort(const QString& naam);
// A VAT rate as "0.#" with a decimal comma, then "% btw".
QString TariefTekst(double percentage);
// The return summary after the VAT view's period.
QString AangifteTekst(const TBtwAangifteInfo& a);

class TFmxCijfers : public TFmxScherm {
    Q_OBJECT
public:
    TFmxCijfers(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    void Laad() override;
    bool Terug() override;

    TKvlGrid* GridOmzet() const { return FGridOmzet; }
    TKvlGrid* GridBtw() const { return FGridBtw; }
    TKvlGrid* GridKosten() const { return FGridKosten; }
    TKvlGrid* GridTerug() const { return FGridTerug; }
    QComboBox* SoortKeuze() const { return FSoortKeuze; }
    QComboBox* PeriodeLijst() const { return FPeriodeLijst; }
    TCijferSoort Soort() const { return FSoort; }

private:
    bool Online() const { return IsOnline(); }
    void BouwDesktop(const QStringList& namen);
    void VulPeriodeLijst();
    void SoortGewijzigd();
    void PeriodeGewijzigd();
    const TCijferPeriode& HuidigePeriode() const;
    TKvlGrid* HuidigGrid() const;
    void LaadOmzet();
    void LaadBtw();
    void LaadKosten();
    void LaadTerugkomen();
    void OpenTerug(int id);

    QWidget* FForm = nullptr;
    TKvlLijstDetail* FLD = nullptr;
    std::vector<TCijferSoort> FSoorten;
    TCijferSoort FSoort = TCijferSoort::csOmzet;
    std::vector<TCijferPeriode> FPerioden;
    std::array<int, 4> FPeriode{0, 3, 0, 0};
    int FWeken = 0;
    TKvlGrid* FGridOmzet = nullptr;
    TKvlGrid* FGridBtw = nullptr;
    TKvlGrid* FGridKosten = nullptr;
    TKvlGrid* FGridTerug = nullptr;
    QComboBox* FSoortKeuze = nullptr;
    QComboBox* FPeriodeLijst = nullptr;
    std::vector<int> FPeriodeIdx;
    std::vector<TTerugkomInfo> FTerug;
};
