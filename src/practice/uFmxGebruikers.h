#pragma once
// The practice's user accounts: list, the user dialog, a new password and
// resetting two-step verification. The server decides who may do this.

#include "uKvlGrid.h"
#include "uSchermen.h"

#include <QPointer>
#include <array>
#include <vector>

class TKvlVenster;

struct TGebruikerRec {
    int Id = 0;
    QString Gebruikersnaam;
    QString VolledigeNaam;
    QString Rol;
    QString Email;
    QString MfaMethode;
    int MedewerkerId = 0;
    QString MedewerkerNaam;
    bool Actief = false;
};

// One display text per bit of a role's rights mask.
extern const std::array<const char16_t*, 16> RechtNamen;

// What the role at the index may and may not; empty for an index outside 0..3.
QString RolUitleg(int rolIndex);
// The two-step method as the server reports it, for people.
QString MfaTekst(const QString& methode);

class TFmxGebruikers : public TFmxScherm {
    Q_OBJECT
public:
    TFmxGebruikers(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxGebruikers() override;
    void Laad() override;
    bool Terug() override { return false; }

    TKvlGrid* Grid() const { return FGrid; }
    TKvlFilterBalk* Balk() const { return FBalk; }
    // The dialog that is open, if any.
    TKvlVenster* Venster() const { return FVenster; }

private:
    void Bouw();
    bool Online() const { return IsOnline(); }
    const TGebruikerRec* GekozenGebruiker();
    void Bewerk(const TGebruikerRec& rec, bool nieuw);
    void Wachtwoord();
    void MfaReset();
    void Wijzigen();

    QWidget* FForm;
    QPointer<QWidget> FLayout;
    TKvlFilterBalk* FBalk = nullptr;
    TKvlGrid* FGrid = nullptr;
    std::vector<TGebruikerRec> FLijst;
    QPointer<TKvlVenster> FVenster;
};
