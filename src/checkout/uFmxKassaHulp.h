#pragma once
// Money texts, rounding and the stored form of receipt lines shared by the
// checkout, the cash book and the payment dialogs; and the small checkout
// dialogs: discount chooser, the sheet after a check-out and the refund
// note for the health insurer.

#include "uCurrency.h"
#include "uServiceRecordsFactuur.h"
#include "uUitkomst.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QWidget;

// An amount whose reading rounds what was typed to cents (a voucher's
// value, a payment booked): the message when it lies beyond € 1.000.000
// (a barcode scanned into it), else empty.
QString BedragTeGroot(const QString& tekst);

// "1.234,50": two decimals, decimal comma, thousands points, no euro sign.
QString BedragTekst(Currency bedrag);
// An amount text as a number: euro signs and blanks dropped; with a comma
// the points are thousands points. Not a number, or beyond what money can
// hold, gives standaard.
double LeesBedrag(const QString& tekst, double standaard);
// At most `decimalen` (0 to 4) decimals, no trailing zeros, Dutch comma.
QString KortGetalTekst(double waarde, int decimalen);
// A quantity or percentage: at most two decimals, no trailing zeros ("1,5").
QString AantalTekst(double waarde);
// To whole cents, halves away from zero, in one rounding of the decimal
// value (noise of a double below 10^-9 euro ignored).
Currency RondBedrag(double waarde);
// A line total: quantity (to four decimals) times price, exact, then to whole
// cents once, halves away from zero.
Currency RondBedrag(double aantal, Currency prijs);

// Receipt lines as the JSON array that parked receipts keep. Prices beyond
// the lines' count: the line's own unit price is its undiscounted price.
QString RegelsNaarJson(const std::vector<TFactuurRegelInput>& regels, const std::vector<Currency>& origPrijzen);
// Appends the lines of the text; origPrijzen is replaced. Anything that is
// not a JSON array adds nothing.
void RegelsUitJson(const QString& json, std::vector<TFactuurRegelInput>& regels, std::vector<Currency>& origPrijzen);
// The sum of the rounded line totals of a stored text.
Currency BonTotaalUitJson(const QString& json);
// Equal barcodes: blanks and control characters ignored, letter case
// ignored, leading zeros of an all-digit code ignored. False for an empty a.
bool BarcodeGelijk(const QString& a, const QString& b);

// Sum that stops at the ends of the money range instead of wrapping.
Currency BedragSom(Currency a, Currency b);

// ---- the discount chooser's outcome ----

// One of the practice's fixed discounts.
struct TVasteKorting {
    QString Naam;
    double Percentage = 0; // > 0: a percentage discount
    Currency Bedrag;       // else an amount per piece
};

// The choice items: the three built-in ones, then one per fixed discount.
QStringList KortingKeuzes(const std::vector<TVasteKorting>& vast);

struct TKortingUitkomst {
    Currency Prijs;
    QString Tekst;
};
// The new unit price (never below 0) and the discount text for choice
// index keuze (-1: none) with the typed value waarde.
TKortingUitkomst KortingUitkomst(Currency prijs, int keuze, double waarde, const std::vector<TVasteKorting>& vast);

// ---- writes of the checkout whose answer may be lost ----

struct TZorgnotaUitslag;

// Sells a gift voucher: after a lost answer the client's new invoice of
// that value is looked up before another is sold. The server's text, or,
// for a sale found that way, our own. Per client and value.
QString VerkoopCadeaubonEenmaal(TSchrijfActie<QString>& actie, int klantId, Currency waarde);
// Mailing one invoice, wherever the checkout mails it (after a check-out,
// the invoices screen, a batch): no read tells whether a lost mail went
// out, so a next mail of that invoice asks first. Per invoice id.
TSchrijfActie<QString>& FactuurMailActie();
// Mails the invoice, after asking while an earlier mail of it is unknown;
// klaar gets the server's text.
void MailFactuurEenmaal(QObject* eigenaar, int id, const QString& nummer, std::function<void(const QString&)> klaar,
                        std::function<void(const std::exception&)> mislukt);
// The refund note of an invoice: after a lost answer the invoice tells
// whether it has a care trajectory now. Per invoice id.
TZorgnotaUitslag MaakZorgnotaEenmaal(int factuurId, int trajectId, const QString& naam, const QDateTime& start);

// ---- dialogs ----

// Discount for a line whose undiscounted unit price is prijs; klaar only on OK.
void FmxKiesKorting(QWidget* vorm, Currency prijs, std::function<void(Currency, const QString&)> klaar,
                    std::function<void()> gesloten = nullptr);
// After a check-out: view, mail, refund note (only zorg), or nothing.
void FmxNaAfrekenen(QWidget* vorm, int id, const QString& nr, int klant, bool zorg);
// The refund note of an invoice: an existing care trajectory or a new one.
void FmxZorgnota(QWidget* vorm, int id, int klantId);

// ---- payment: the card terminal and the payment window ----

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TKvlGrid;
class TKvlLabel;
class TKvlVenster;

// One payment of one amount on the paired terminal: started, polled every
// 1500 ms until the server reports an end, cancelled or tried again.
// Klaar gets whether a run ended paid, once, when the window closes.
void FmxPinBetaling(QWidget* vorm, int factuurId, Currency bedrag, const QString& omschrijving,
                    std::function<void(bool)> klaar);

class TFmxPin : public QObject {
    Q_OBJECT
public:
    TFmxPin(TKvlVenster* v, int factuurId, Currency bedrag);
    ~TFmxPin() override;

    void ZetStatus(const QString& tekst, quint32 kleur);
    void StartBetaling();
    void OpnieuwTik();
    void Verwerk(const TPinResultaat& antwoord);
    void Mislukt(const QString& tekst);
    void Peil();
    void AnnuleerTik();
    void SluitTik();
    void Gesloten();
    // After a start whose answer was lost: the open amount, else the user,
    // says what the terminal did before a new run (opnieuw) or closing.
    void NaOnbekendeStart(bool opnieuw);
    // The invoice owes less than when the window opened: paid after all.
    bool BetaaldVolgensServer();
    void ToonBetaald();

    TKvlVenster* FV = nullptr;
    int FFactuurId = 0;
    Currency FBedrag;
    int FTransactieId = 0;
    QString FStatus;
    QDateTime FGestart;
    bool FBetaald = false;
    TKvlLabel* FLblStatus = nullptr;
    QPlainTextEdit* FBon = nullptr;
    TKvlLabel* FBonKop = nullptr;
    QTimer* FTimer = nullptr;
    QPushButton* FAnnuleer = nullptr;
    QPushButton* FOpnieuw = nullptr;
    QPushButton* FSluit = nullptr;
    std::function<void(bool)> FKlaar;
    // The open amount when the window opened, to tell after a failed start
    // whether that start went through after all.
    std::optional<Currency> FOpenBijStart;
    bool FWaarschuwing = false; // the no-reaction warning stands
    bool FStoring = false;      // the status polls fail; logged once
    bool FSluitBijEinde = false; // Esc asked for a cancel: close at the end
    // The start went out and its answer was lost: the terminal may run it.
    bool FStartOnbekend = false;
};

// The payment of one or more invoices: card (terminal or registered),
// cash with change, gift voucher, payment request or rest on account.
// startWijze: the method chosen at the start (0..4, else 0). Klaar gets,
// once when the window closes, whether anything was paid, redeemed or
// requested here (also True when nothing was open).
void FmxBetalen(QWidget* vorm, const std::vector<int>& ids, int startWijze, std::function<void(bool)> klaar);

class TFmxBetalen : public QObject {
    Q_OBJECT
public:
    explicit TFmxBetalen(QObject* eigenaar);

    Currency NogOpen() const;
    // lezen: ask the server for every open amount first; fout gets the
    // last failure of those reads. nakijken: also what lost answers did
    // (a press of the user's own, not the refresh right after a payment).
    void Vernieuw(bool lezen = true, QString* fout = nullptr, bool nakijken = false);
    void LogRegel(const QString& wijze, Currency bedrag, const QString& toelichting);
    void WijzeGewijzigd();
    void BetaalTik();
    void BetaalHand(bool pin);
    void Cadeaubon();
    void Betaalverzoek();
    void NaBetaling();
    void Klaar();
    QString Nummer(int id) const;
    // Reads one open amount, after what a lost answer did to it; false
    // (with the failure) when it cannot.
    bool LeesOpenStart(int id, QString* fout, bool nakijken = false);
    // What the invoice owes is not known: a payment on it whose answer was
    // lost, or whose open amount could not be read after it.
    bool Onbekend(int id) const;
    bool IetsOnbekend() const;
    // Books on one invoice (a payment, a voucher) through FBoeking: after a
    // lost answer, the open amount tells whether `deel` was booked (a
    // voucher: whether anything was); `geboekt` then runs as after the
    // write's own answer.
    void Boek(int id, Currency deel, const std::function<void()>& schrijf, const std::function<void()>& geboekt);

    QWidget* FForm = nullptr;
    TKvlVenster* FV = nullptr;
    std::vector<int> FIds;
    std::map<int, QString> FNummers;
    std::map<int, Currency> FOpen;
    // Per invoice id: a booking whose outcome, or whose open amount after
    // it, is still to be read before anything is proposed or paid again.
    TSchrijfActie<> FBoeking;
    std::set<int> FGeraakt; // invoices this window acted on
    std::vector<std::array<QString, 3>> FLog;
    TKvlGrid* FFacturen = nullptr;
    TKvlGrid* FBetaald = nullptr;
    TKvlLabel* FRest = nullptr;
    QComboBox* FWijze = nullptr;
    QLineEdit* FBedrag = nullptr;
    QPushButton* FBetaalKnop = nullptr;
    // Payment requests per invoice id: a request stamps the invoice.
    TSchrijfActie<> FVerzoek;
    bool FBetaaldIets = false;
    bool FBezig = false;
    // A server call is under way, or input queued during it is still
    // being delivered: clicks and keys then do nothing.
    bool FInRoep = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
};
