#pragma once
// The cash book: every payment of one day with the day's totals for cash,
// card and the rest, the count of the cash drawer and the day closing. A
// closed day is shown read-only; an open day proposes the last count.

#include "uCurrency.h"
#include "uEnumeraties.h"
#include "uFactuurLogica.h"
#include "uSchermen.h"
#include "uUitkomst.h"

#include <QDate>
#include <QPointer>
#include <QString>

class QDateEdit;
class QLineEdit;
class QPushButton;
class TKvlGrid;
class TKvlLabel;

// ---- the day's cash arithmetic ----

struct TKasTotalen {
    Currency Contant;
    Currency Pin;
    Currency Overig; // bank, online, vouchers: never in the drawer

    // A method outside the list (a newer server's) is counted nowhere.
    void Tel(TBetaalwijze wijze, Currency bedrag);
    Currency Som() const;
};

// Opening balance as typed (no amount: 0) plus the cash received.
Currency KasVerwacht(const QString& beginKas, Currency contant);
// Counted as typed (no amount: 0) less the expected cash.
Currency KasVerschil(const QString& geteld, Currency verwacht);

// "yyyy-mm-dd" for the queries.
QString IsoDag(const QDate& dag);
// "vrijdag 1 maart 2024", in Dutch whatever the machine's language.
QString LangeDagTekst(const QDate& dag);

class TFmxKasboek : public TFmxScherm {
    Q_OBJECT
public:
    TFmxKasboek(QObject* eigenaar, QWidget* vorm, QWidget* ouder);
    ~TFmxKasboek() override;

    void Laad() override;
    bool Terug() override { return false; }

    void ZetDag(const QDate& dag);
    QDate Dag() const;
    Currency Verwacht() const;
    void Herbereken();
    void AfsluitTik();
    void DrukAfTik();
    void ExcelTik();
    QString Ondertitel() const;

    const TKasTotalen& Totalen() const { return FTotalen; }
    bool Afgesloten() const { return FAfgesloten; }

    QWidget* FLayout = nullptr;
    QDateEdit* FDag = nullptr;
    TKvlGrid* FGrid = nullptr;
    TKvlLabel* FLblContant = nullptr;
    TKvlLabel* FLblPin = nullptr;
    TKvlLabel* FLblOverig = nullptr;
    TKvlLabel* FLblVerwacht = nullptr;
    TKvlLabel* FLblVerschil = nullptr;
    TKvlLabel* FLblStatus = nullptr;
    QLineEdit* FBeginKas = nullptr;
    QLineEdit* FGeteld = nullptr;
    QLineEdit* FOpmerking = nullptr;
    QPushButton* FAfsluiten = nullptr;
    QPushButton* FVorige = nullptr;
    QPushButton* FVolgende = nullptr;
    QPushButton* FVandaag = nullptr;

private:
    bool Online() const { return IsOnline(); }

    QPointer<QWidget> FLayoutWacht;
    TKasTotalen FTotalen;
    bool FAfgesloten = false;
    TSchrijfActie<> FAfsluiting; // per day
    // Both reads of the shown day succeeded: only then may it be closed.
    bool FGelezen = false;
    bool FStil = false;
};
