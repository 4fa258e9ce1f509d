#pragma once
// What the automatic messages and mailings achieved, the mailings with
// their recipients and sending, and the log of every message sent. The
// server picks recipients, sends and counts; this screen shows and asks.

#include "uKantoorData.h"
#include "uKvlGrid.h"
#include "uKvlVenster.h"
#include "uSchermen.h"
#include "uUitkomst.h"

#include <QPointer>
#include <vector>

class QComboBox;
class QLineEdit;
class TKvlLijstDetail;

enum class TMktScherm { msResultaten, msMailings, msBerichten };

// " (38%)": the part's share of the base, rounded with halves to even;
// empty when the base is 0 or less.
QString PctTekst(int deel, int basis);
// Van and Tot of period choice 0..3 from today; any other choice counts as 1.
void MktPeriodeGrenzen(int periode, const QDate& vandaag, QDate& van, QDate& tot);

class TFmxMarketing : public TFmxScherm {
    Q_OBJECT
public:
    TFmxMarketing(QObject* eigenaar, QWidget* vorm, QWidget* ouder, bool magInstellingen);
    ~TFmxMarketing() override;
    void Laad() override;
    bool Terug() override;

    TKvlGrid* GridRes() const { return FGridRes; }
    TKvlGrid* GridMail() const { return FGridMail; }
    TKvlGrid* GridBer() const { return FGridBer; }
    TKvlFilterBalk* Balk() const { return FBalk; }
    TKvlLijstDetail* LijstDetail() const { return FLD; }
    QComboBox* SchermKeuze() const { return FSchermKeuze; }
    QComboBox* PeriodeLijst() const { return FPeriodeLijst; }
    QLineEdit* Zoek() const { return FZoek; }
    // The automatic-messages dialog while it is open.
    TKvlVenster* AutoVenster() const { return FAuto; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool Online() const { return IsOnline(); }
    void BouwDesktop(const QStringList& namen);
    TKvlGrid* HuidigGrid() const;
    void LaadResultaten();
    void LaadMailings();
    void LaadBerichten();
    void OpenenTik();
    void OpenMailing(int id);
    void ToonMailing();
    void WieKrijgtHemTik();
    void VerstuurTik();
    void OpenBericht(int id);
    void NuVerwerkenTik();
    void AutoTik();

    QWidget* FForm;
    QPointer<TKvlLijstDetail> FLD;
    TKvlFilterBalk* FBalk = nullptr;
    QLineEdit* FZoek = nullptr;
    std::vector<TMktScherm> FSchermen;
    TMktScherm FScherm = TMktScherm::msResultaten;
    int FPeriode = 1;
    bool FMagInstellingen = false;
    std::vector<TMktResultaat> FResultaten;
    std::vector<TMailingInfo> FMailings;
    std::vector<TBerichtInfo> FBerichten;
    TMailingInfo FMailing;
    // A send whose answer may be lost, per mailing: the next press first
    // reads whether the mailing went out.
    TSchrijfActie<QString> FVerstuur;
    TKvlGrid* FGridRes = nullptr;
    TKvlGrid* FGridMail = nullptr;
    TKvlGrid* FGridBer = nullptr;
    QComboBox* FSchermKeuze = nullptr;
    QComboBox* FPeriodeLijst = nullptr;
    QPointer<TKvlVenster> FAuto;
};
