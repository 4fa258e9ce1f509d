#pragma once
// Invoice data access: the invoice list, one invoice in detail, PDF, mail,
// payment requests, payments, gift vouchers, credit invoices and the short
// client search of the client picker. Static operations only.

#include "uCurrency.h"
#include "uEnumeraties.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

enum class TFactuurPeriode { fpOpenstaand, fpDertigDagen, fpDitJaar };

struct TFactuurInfo {
    int Id = 0;
    QString Nummer;
    QDateTime Datum;
    QDateTime Vervaldatum; // invalid: none
    int KlantId = 0;       // 0: no client
    QString KlantNaam;
    kvl::TEnumWaarde<TFactuurStatus> Status = TFactuurStatus::fsOpen;
    Currency Totaal;
    Currency Subtotaal;
    Currency Btw;
    QString Opmerking;

    bool Credit() const { return Status == TFactuurStatus::fsCredit || Totaal < Currency(); }
};

struct TRegelInfo {
    QString Omschrijving;
    double Aantal = 0;
    Currency Stuksprijs;
    Currency Korting;
    Currency Totaal; // quantity times unit price, the discount not subtracted
    double BtwPerc = 0;
};

struct TBetalingInfo {
    QDateTime Datum;
    Currency Bedrag;
    kvl::TEnumWaarde<TBetaalwijze> Wijze = TBetaalwijze::bwContant; // a value the client does not know stays as it came
};

struct TFactuurDetail {
    TFactuurInfo Info;
    Currency Subtotaal;
    Currency Btw;
    Currency Open;
    QString Opmerking;
    QString KlantEmail;
    QString BetaalLink;
    QDateTime BetaalverzoekOp; // invalid: no request sent
    int Herinneringen = 0;
    bool HeeftZorg = false;
    QString ZorgtrajectNummer;
    std::vector<TRegelInfo> Regels;
    std::vector<TBetalingInfo> Betalingen;
};

// What later writes leave on one invoice, read on their own: when a payment
// request went out, and the care trajectory its refund note gave it.
struct TFactuurSporen {
    QDateTime BetaalverzoekOp; // invalid: none sent
    int ZorgtrajectId = 0;     // 0: none
    QString ZorgtrajectNummer;
};

// This unit's client row (the agenda's has other fields and lives in
// TAgendaData).
struct TKlantKort {
    int Id = 0;
    QString Naam;
    QString Plaats;
};

class TFactuurData {
public:
    TFactuurData() = delete;

    // The period's invoices in the server's order (the two dated periods
    // newest first, at most 1000).
    static std::vector<TFactuurInfo> Lijst(TFactuurPeriode periode);
    // Raises "Factuur niet gevonden." when there is no such invoice.
    static TFactuurDetail Detail(int id);
    static QByteArray Pdf(int id);
    static QString Mail(int id);
    static QString Betaalverzoek(int id);
    // Sends the payment method by its value name ("bwPin").
    static void Betaling(int id, Currency bedrag, TBetaalwijze wijze);
    static QString Verzilver(int id, const QString& code);
    static QString Crediteer(int id);
    static QString VerkoopCadeaubon(int klantId, Currency waarde);

    // For an invoice whose making may have lost its answer: the client's
    // newest invoice id, read before it is made (0: none yet) ...
    static int LaatsteFactuurId(int klantId);
    // ... and after: the client's first invoice above that id, one of
    // `totaal` first when there is one; none when no invoice came.
    static std::optional<TFactuurInfo> FactuurNa(int klantId, int naId, std::optional<Currency> totaal = {});
    // Raises "Factuur niet gevonden." when there is no such invoice.
    static TFactuurSporen Sporen(int id);

    // Active clients matching the text (trimmed), in the search's order, at
    // most 200. Throws with the server's message.
    static std::vector<TKlantKort> ZoekKlanten(const QString& tekst);
};
