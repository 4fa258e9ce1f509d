#pragma once
// The waiting list: clients who want an appointment that cannot be given
// yet. A searchable grid with a card per entry; adds clients, plans an
// entry in (which takes it off the list on the server) and removes entries.
// Serves as the screen "wachtlijst" and inside the agenda's side panel.

#include "uKvlBouw.h"
#include "uPraktijkData.h"
#include "uSchermen.h"
#include "uUitkomst.h"

#include <vector>

class QLineEdit;
class TKvlGrid;

class TFmxWachtlijst : public TFmxWachtlijstBasis {
    Q_OBJECT
public:
    TFmxWachtlijst(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxWachtlijst() override;

    void Laad() override;
    bool Terug() override;

    void NieuwTik();
    void OpenDetail(int id);
    void PlanTik();
    void VerwijderTik();

    TKvlGrid* Grid() const { return FGrid; }
    QLineEdit* ZoekVeld() const { return FZoek; }
    TKvlLijstDetail* LijstDetail() const { return FLD; }
    int DetailId() const { return FDetailId; }
    const std::vector<TWachtInfo>& Lijst() const { return FLijst; }

private:
    void BouwDesktop();
    void VulLijst();
    void VulDetail();
    void LeegDetail();
    void PlanInOp(int id, int medewerkerId, const QDateTime& moment);
    void ZetOp(int klantId, const QString& naam, int typeId, int medewerkerId, const QString& voorkeur);

    QWidget* FForm;
    QPointer<QWidget> FVlak;
    TKvlLijstDetail* FLD = nullptr;
    std::vector<TWachtInfo> FLijst;
    TWachtInfo FDetail;
    int FDetailId = 0;
    TKvlGrid* FGrid = nullptr;
    QLineEdit* FZoek = nullptr;
    // After a lost answer the next press reads the list or the agenda first.
    TSchrijfActie<int> FToevoegen; // per client, treatment, employee and wish
    TSchrijfActie<int> FInplannen; // per entry
};

// The text of "Vanaf"/"Wanneer": "z.s.m." or the date (with "vanaf ").
QString WachtVanafTekst(const TWachtInfo& w, bool metVanaf);
// Whether the entry matches the search text (any case; empty matches).
bool WachtPast(const TWachtInfo& w, const QString& zoek);
