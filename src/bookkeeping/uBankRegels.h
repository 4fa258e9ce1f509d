#pragma once
// The bank screen's own arithmetic and rules, without widgets: the status
// line, the totals of a transaction list, the cell styles, which consent
// addresses may be opened, and the split of one transaction over its
// candidates and a ledger account.

#include "uBankData.h"
#include "uKvlGrid.h"

#include <QString>
#include <QStringList>
#include <vector>

inline constexpr TAlphaColor KleurRood = 0xFFC00000;
inline constexpr TAlphaColor KleurGroen = 0xFF1B7F2A;
inline constexpr TAlphaColor KleurGrijs = 0xFF909090;
inline constexpr TAlphaColor KleurOranje = 0xFFE07000;

// The server's message with every CR LF shown as "   ·   ".
QString BankStatusTekst(const QString& melding);
// Red when not configured, orange for a test connection, else green.
TAlphaColor BankStatusKleur(const TBankStatusRec& s);
// Bank codes of the status: trimmed, lower case, empty parts left out.
QStringList BankCodes(const QString& banken);
// A consent address is opened only when it is a well-formed https address
// with a host; anything else is shown as the server's message.
bool MagToestemmingOpenen(const QString& antwoord);

// The totals row of the transactions grid.
QStringList MutatieTotalen(const std::vector<TTransactieRec>& trans);
// The cell style of a transaction, first matching rule.
void MutatieOpmaak(const TTransactieRec& t, int kolom, TKvlCelOpmaak& opmaak);
// The info line under the transactions grid; null: nothing chosen.
QString MutatieInfo(const TTransactieRec* t);
// The transactions an action applies to: the checked ones in that order,
// else the current one, else none.
std::vector<TTransactieRec> MutatieSelectie(const std::vector<TTransactieRec>& trans,
                                            const std::vector<int>& aangevinkt, int huidigId);
// A transaction with a proposal but no match yet.
bool HeeftOpenVoorstel(const TTransactieRec& t);

// The split of one transaction: per candidate whether it is ticked, whether
// its amount was set by hand, and the amount assigned to it.
struct TVerdeling {
    Currency Totaal;
    std::vector<TKandidaatRec> Kand;
    std::vector<bool> Aan;
    std::vector<bool> Handmatig;
    std::vector<Currency> Bedrag;

    // The server's proposal as the starting state; totaal: |amount|.
    void Begin(std::vector<TKandidaatRec> kandidaten, Currency bedrag);
    // Fills the ticked automatic lines in order up to their open amount.
    void Herbereken();
    // Totaal minus what the ticked lines receive.
    Currency Rest() const;
    // The rest line under the grid.
    QString RestTekst() const;
    // A click on row index i flips its tick (a ticked line is automatic).
    void Klik(int i);
    // An amount typed for row index i; unreadable or negative changes
    // nothing, 0 unticks. Answers whether it changed.
    bool ZetBedrag(int i, const QString& tekst);
    // The grid row of candidate i.
    QStringList Rij(int i) const;
    // The lines "Koppelen" sends; rekeningId 0: no ledger account chosen.
    // Answers the refusal, empty when the lines may be sent.
    QString Regels(int rekeningId, std::vector<TVerdeelRegel>& regels) const;
};
