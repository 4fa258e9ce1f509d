#pragma once
// The card dialog: a white card with title, scrolling body of captioned
// fields and a button bar, drawn inside the window over a dimmed background.

#include "uKvlBouw.h"
#include "uKvlOpschrift.h"

#include <QDateEdit>
#include <QObject>
#include <QPointer>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A date edit that can be empty (shown blank) until a date is chosen.
class TKvlDatumVeld : public QDateEdit {
    Q_OBJECT
public:
    explicit TKvlDatumVeld(QWidget* ouder);
    bool Leeg() const;
    void ZetLeeg();
    void ZetDatum(const QDate& d);

protected:
    void stepBy(int stappen) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class TKvlVenster : public QObject {
    Q_OBJECT
public:
    TKvlVenster(QWidget* vorm, const QString& titel, int breedte, int hoogte);
    ~TKvlVenster() override;

    TKvlScroll* Inhoud() const { return FScroll; }
    TKvlVlak* Kaart() const { return FKaart; }
    TKvlLabel* Titel() const { return FTitel; }
    TKvlDimLaag* Dim() const { return FDim; }
    TProc OnGesloten;

    QWidget* Veld(const QString& kop, QWidget* c, int h);
    TKvlLabel* VeldKop(QWidget* ouder, const QString& kop);
    QWidget* Rij(int h);
    QWidget* Kolom(QWidget* rij, const QString& kop, QWidget* c, int breedte, bool rest);
    TKvlLabel* Tekst(const QString& s, TAlphaColor kleur = 0);
    QLineEdit* Invoer(const QString& kop, const QString& waarde, QWidget* rij = nullptr, int breedte = 0);
    // A number field of that kind (an amount, a price, a count): it refuses
    // what cannot be meant as one, and so does the main button.
    QLineEdit* Getal(const QString& kop, const QString& waarde, TKvlGetal soort, QWidget* rij = nullptr,
                     int breedte = 0);
    QComboBox* Keuze(const QString& kop, const QStringList& items, int index, QWidget* rij = nullptr, int breedte = 0);
    TKvlDatumVeld* Datum(const QString& kop, const QDate& d, QWidget* rij = nullptr, int breedte = 0);
    QPlainTextEdit* Tekstvak(const QString& kop, const QString& waarde, int h);
    // Captions shown as written (uKvlOpschrift).
    QCheckBox* Vink(const TKvlOpschrift& s, bool aan);
    QPushButton* Knop(const TKvlOpschrift& s, TProc opTik, bool hoofd, bool rechts, int breedte);
    void Toon();
    void Sluit();
    bool Gesloten() const { return FGesloten; }

private:
    QWidget* Plaats(const QString& kop, QWidget* c, QWidget* rij, int breedte);
    QPointer<QWidget> FVorm;
    QPointer<TKvlDimLaag> FDim;
    TKvlVlak* FKaart = nullptr;
    TKvlLabel* FTitel = nullptr;
    QWidget* FKnoppen = nullptr;
    TKvlScroll* FScroll = nullptr;
    std::vector<TProc> FActies;
    std::vector<QPushButton*> FKnopLijst;
    QPushButton* FHoofd = nullptr;
    bool FGesloten = false;
    bool FInRoep = false; // a button's action runs
};

// Change of a combo box, check box, line edit or date edit to a callback.
void KvlBijWijzig(QWidget* c, TProc proc);
void KvlBijKlik(QAbstractButton* knop, TProc proc);
void KvlVoegInMemo(QPlainTextEdit* memo, const QString& tekst);
// The date without time; a null date when the edit is missing or empty.
QDate KvlDatum(const QDateEdit* veld);
