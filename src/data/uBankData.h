#pragma once
// Bank data access: links with the banks, accounts, transactions, the
// synchronisation of a link and the matching of transactions with invoices
// and ledger accounts. The server does the work; this unit copies its
// answers into records and builds what the matching calls send.

#include "uCurrency.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

struct TBankStatusRec {
    bool Geconfigureerd = false;
    QString Omgeving;
    QString Melding;
    QString Banken; // comma-separated bank codes
};

struct TKoppelingRec {
    int Id = 0;
    QString Bank;
    QString Omschrijving;
    QString Status;
    QString LaatsteFout;
    QDateTime LaatsteSync;
    QDateTime ToegangTot;
    int AantalRekeningen = 0;
};

struct TBankRekeningRec {
    int Id = 0;
    int KoppelingId = 0;
    QString Iban;
    QString Naam;
    QString Status;
    Currency Saldo;
    QDateTime SaldoOp;
    bool Actief = false;
    int AantalNieuw = 0;
};

struct TTransactieRec {
    int Id = 0;
    int RekeningId = 0;
    QString RekeningIban;
    QDateTime Boekdatum;
    Currency Bedrag; // negative: money going out
    QString TegenIban;
    QString TegenNaam;
    QString Omschrijving;
    QString Betalingskenmerk;
    QString Status;
    QString Opmerking;
    QString Koppeling;     // the match made; empty when not matched
    QString VoorstelSoort; // empty without a proposal
    QString VoorstelTekst;
    QString AfgeletterdDoor;
    int VoorstelScore = 0;

    // The match column: the match (marked when automatic), else the proposal.
    QString AfletterTekst() const;
};

struct TKandidaatRec {
    QString Soort; // "factuur", "inkoop", ...
    int Id = 0;
    int Score = 0;
    QString Tekst;
    Currency Bedrag;
    QDateTime Datum;
    bool InVoorstel = false;
    Currency VoorstelBedrag;
};

// One part of a split match.
struct TVerdeelRegel {
    QString Soort; // the candidate's kind, or "rekening"
    int Id = 0;
    Currency Bedrag;
};

class TBankData {
public:
    TBankData() = delete;

    static TBankStatusRec Status();
    static std::vector<TKoppelingRec> Koppelingen();
    static std::vector<TBankRekeningRec> Rekeningen();
    static std::vector<TTransactieRec> Transacties(int rekeningId, const QDateTime& van, const QDateTime& tot,
                                                   const QString& status, const QString& zoek);
    // The address of the bank's consent page, or a message.
    static QString StartKoppeling(const QString& bank, const QString& omschrijving, const QString& iban);
    // Fetches the link's transactions on the server (up to ten minutes).
    // Any thread may call it: it makes its own request.
    static QString Synchroniseer(int koppelingId);
    static QString Verbreek(int koppelingId);
    static void ZetRekeningActief(int id, bool aan);
    static void ZetStatus(int transactieId, const QString& status, const QString& opmerking);
    static QString Afletteren(bool automatisch);
    static std::vector<TKandidaatRec> Kandidaten(int transactieId);
    static QString KoppelMeerdere(int transactieId, const std::vector<TVerdeelRegel>& regels);
    static QString Accepteer(const std::vector<int>& ids);
    static QString Ontkoppel(int transactieId);
    // The transaction as stored now, read by its account and day; none when
    // it is not there. Tells after a lost answer whether it was matched.
    static std::optional<TTransactieRec> LeesOpnieuw(const TTransactieRec& t);
    static bool AutomatischAfletteren();
    static void ZetAutomatischAfletteren(bool aan);

    // What KoppelMeerdere and Accepteer send.
    static QString VerdeelJson(const std::vector<TVerdeelRegel>& regels);
    static QString IdLijst(const std::vector<int>& ids);
    // The text of a synchronisation reply: its "value" when it has one.
    static QString AntwoordTekst(const QString& antwoord);
};

// Display texts of codes, without regard to case; an unknown code is
// returned unchanged.
QString BankNaam(const QString& code);
QString KoppelingStatusTekst(const QString& code);
QString TransactieStatusTekst(const QString& code);
// Groups of four characters with a blank between them.
QString IbanOpmaak(const QString& tekst);
