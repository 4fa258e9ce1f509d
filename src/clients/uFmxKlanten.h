#pragma once
// The client register: a searchable grid on the left, the client card on
// the right, a splitter between them.

#include "uKlantData.h"
#include "uSchermen.h"

#include <QHash>
#include <QPointer>

class QLineEdit;
#include <QSplitter>
class QTimer;
class TFmxKlantKaart;
class TKvlGrid;

class TFmxKlanten : public TFmxKlantenBasis {
    Q_OBJECT
public:
    TFmxKlanten(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxKlanten() override;

    void Laad() override;
    bool Terug() override;
    void OpenKlant(int klantId) override;
    bool OnopgeslagenWerk() const override;

    // The search delay fires at once (tests and the benchmark).
    void ZoekNu();
    void VulLijst();
    // The grid, styles, info line and chosen row from found clients.
    void VulRegels(const std::vector<TKlantRegel>& hits);
    void NieuwTik();

    TFmxKlantKaart* Kaart() const { return FKaart; }
    TKvlGrid* Grid() const { return FGrid; }
    QLineEdit* ZoekVeld() const { return FZoek; }
    QTimer* ZoekTimer() const { return FZoekTimer; }
    QSplitter* Splitter() const { return FSplitter; }
    QWidget* Links() const { return FLinks; }
    TKvlLabel* LeegTekst() const { return FLeeg; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PasLijstAan();
    void PasKolommenAan();
    void Kies(int id);
    // Enter in the search opens the chosen or first hit, Down goes to the
    // list; answers whether the key was used.
    bool ZoekToets(int toets);
    void VraagDoorgaan(const TProc& actie);
    void MaakKaart();
    void OpenKaart(int id);
    void ToonKaart();

    QWidget* FForm;
    QPointer<QSplitter> FSplitter;
    QWidget* FLinks = nullptr;
    QLineEdit* FZoek = nullptr;
    QWidget* FRechts = nullptr;
    TKvlLabel* FLeeg = nullptr;
    TFmxKlantKaart* FKaart = nullptr;
    int FGekozen = 0;
    // The list's width as built or as the user last dragged it.
    int FLijstGekozen = 560;
    QPointer<QWidget> FGridVlak;
    QTimer* FZoekTimer = nullptr;
    TKvlGrid* FGrid = nullptr;
    // Per client id the styles of its row (the flags below); a list of
    // thousands of clients keeps no second copy of their texts.
    enum : quint8 { GeenContactVlag = 1, DiabetesVlag = 2 };
    QHash<int, quint8> FStijl;
};
