#pragma once
// The travel register: the trips of home visits per day and practitioner,
// with day and period totals and the allowance at the user's own rate.
// The server plans the routes; the days come in on a pool thread.

#include "uKvlGrid.h"
#include "uKvlTaak.h"
#include "uPraktijkData.h"
#include "uSchermen.h"

#include <QDate>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class TKvlLijstDetail;

// The rate typed: "€", blanks dropped, comma or point as decimal sign;
// the default when it is no number or below 0.
double LeesTarief(const QString& tekst, double standaard);
// "12,3 km".
QString KmTekst(double km);
// First and last day of "Deze week" (0), "Deze maand" (1), "Vorige maand" (2).
std::pair<QDate, QDate> ReisPeriode(const QDate& vandaag, int periode);
// Kilometres times the rate, to whole cents, halves to the even cent.
Currency ReisVergoeding(double km, double tarief);
// A sum of day distances without the noise binary addition leaves.
double SomKm(double som);

class TFmxReizen : public TFmxScherm {
    Q_OBJECT
public:
    TFmxReizen(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    void Laad() override;
    bool Terug() override;

    TKvlGrid* Grid() const { return FGrid; }
    QComboBox* PeriodeKeuze() const { return FPeriodeKeuze; }
    QLineEdit* TariefVeld() const { return FTariefVeld; }
    QPushButton* MedKnop() const { return FMedKnop; }
    TKvlLijstDetail* LD() const { return FLD; }
    double Tarief() const { return FTarief; }
    // Waits until the load under way has been handed back (tests).
    bool WachtOp(int ms);
    void ZetMedewerker(int id, const QString& naam);

private:
    struct TUitslag {
        std::vector<TReisDagInfo> Dagen;
        QString Fout;
        int Generatie = 0;
    };
    bool Online() const { return IsOnline(); }
    void BouwDesktop();
    void VulGrid();
    void TariefGewijzigd();
    void PeriodeGewijzigd();
    void RouteTik();
    void LijstTik();
    void MedewerkerTik();
    void ToonDag(int dag);
    void Binnen(TUitslag uitslag);

    QWidget* FForm = nullptr;
    TKvlLijstDetail* FLD = nullptr;
    QPushButton* FMedKnop = nullptr;
    int FMedewerkerId = 0;
    QString FMedewerkerNaam;
    bool FMedGekozen = false;
    int FPeriode = 0;
    std::vector<TReisDagInfo> FDagen;
    int FGeneratie = 0;
    TKvlGrid* FGrid = nullptr;
    QComboBox* FPeriodeKeuze = nullptr;
    double FTarief = 0.23;
    QLineEdit* FTariefVeld = nullptr;
    TKvlTaak FTaak{this};
};
