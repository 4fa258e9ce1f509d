#pragma once
// The three management lists over the client register: clients overdue for
// a visit, possible duplicate clients (merge or mark as different), and
// treatments billed without a report. One shared screen class holds the
// filter bar, the grid, "Lijst  ▾", "Vernieuwen" and the double click; the
// server selects the rows and does the merge.

#include "uSchermen.h"
#include "uUitkomst.h"

#include <QHash>
#include <QPointer>
#include <array>
#include <vector>

class QComboBox;
class QPushButton;
class TKvlFilterBalk;
class TKvlGrid;

// Weeks sent for each recall term choice; 0: each client's own advice.
inline constexpr std::array<int, 6> RecallWeken = {0, 6, 8, 12, 16, 26};

// Whole weeks from the last visit to today; -1 when there is no last visit.
int WekenGeleden(const QDateTime& laatsteBezoek, const QDate& vandaag);
// The recall details with "; " between the parts shown as "  ·  ".
QString RecallDetails(const QString& details);
// The first day of the missing-reports period choice (0..3) seen from today;
// the period runs up to tomorrow.
QDate LegeVerslagenVan(int keuze, const QDate& vandaag);

class TFmxBeheerLijst : public TFmxKlantLijst {
    Q_OBJECT
public:
    TFmxBeheerLijst(QObject* eigenaar, QWidget* vorm, QWidget* ouder, const QString& titel, const QString& naam);
    ~TFmxBeheerLijst() override;

    void Laad() override;
    bool Terug() override { return false; }

    TKvlFilterBalk* Balk() const { return FBalk; }
    TKvlGrid* Grid() const { return FGrid; }
    const QString& Titel() const { return FTitel; }

protected:
    // Fills the grid and its info line; throws on failure.
    virtual void LaadLijst() = 0;
    bool IsOnline() const;
    void OpenKaart(int klantId);
    // "Lijst  ▾" and "Vernieuwen", at the bar's next place.
    void GewoneKnoppen();
    void LijstTik();

    QWidget* FForm;
    QPointer<QWidget> FLayout;
    TKvlFilterBalk* FBalk;
    TKvlGrid* FGrid;
    QString FTitel;
    QPushButton* FLijstKnop = nullptr;
};

class TFmxRecall : public TFmxBeheerLijst {
    Q_OBJECT
public:
    TFmxRecall(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    QComboBox* Weken() const { return FWeken; }

protected:
    void LaadLijst() override;

private:
    QComboBox* FWeken;
};

struct TDubbelInfo {
    int KlantId1 = 0;
    int KlantId2 = 0;
    QString Naam1, Info1, Naam2, Info2, Reden;
};

class TFmxDubbeleKlanten : public TFmxBeheerLijst {
    Q_OBJECT
public:
    TFmxDubbeleKlanten(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    const std::vector<TDubbelInfo>& Lijst() const { return FLijst; }
    // Null for users without the dossier right: merging joins dossiers.
    QPushButton* SamenvoegKnop() const { return FSamenvoegKnop; }

protected:
    void LaadLijst() override;

private:
    // The pair of the chosen row; false (after the message) when none.
    bool GekozenPaar(TDubbelInfo& paar) const;
    void SamenvoegTik();
    void NietDubbelTik();

    std::vector<TDubbelInfo> FLijst;
    QPushButton* FSamenvoegKnop = nullptr;
    // After a lost answer the next merge of the pair reads the card first.
    TSchrijfActie<QString> FSamenvoegen;
};

class TFmxLegeVerslagen : public TFmxBeheerLijst {
    Q_OBJECT
public:
    TFmxLegeVerslagen(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    QComboBox* Periode() const { return FPeriode; }

protected:
    void LaadLijst() override;

private:
    QComboBox* FPeriode;
    QHash<int, int> FKlant; // grid row id -> client id
};
