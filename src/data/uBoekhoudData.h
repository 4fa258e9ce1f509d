#pragma once
// Bookkeeping data access: journal posts and lines, the chart of accounts,
// posting and rebooking, memorial entries, balances, movements, pro-rata
// VAT, the VAT return, the audit file and the bookkeeping export. The ledger
// itself is computed on the server; this unit copies its answers into
// records.

#include "uCurrency.h"
#include "uEnumeraties.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

struct TGrootboekResultaat;

struct TPostRec {
    int Id = 0;
    QDateTime Datum;
    QString Boekstuk;
    QString Omschrijving;
    kvl::TEnumWaarde<TJournaalBron> Bron = TJournaalBron::jbMemoriaal; // unknown sources stay unknown
    QString Gebruiker;
};

struct TJRegelRec {
    int RekeningId = 0;  // 0 without account
    QString Rekening;    // number, a blank and name; empty without account
    QString Omschrijving;
    Currency Debet;
    Currency Credit;
    double BtwPercentage = 0;
};

struct TRekeningRec {
    int Id = 0;
    QString Nummer;
    QString Naam;
    TRekeningSoort Soort = TRekeningSoort::rsActiva;
};

struct TSaldoRec {
    int RekeningId = 0;
    QString Nummer;
    QString Naam;
    QString Soort; // the server's kind word ("activa", "omzet", ...)
    Currency BeginSaldo;
    Currency Debet;
    Currency Credit;
    Currency EindSaldo;
};

struct TMutatieRec {
    int JournaalpostId = 0;
    QDateTime Datum;
    QString Boekstuk;
    QString Omschrijving;
    QString Bron;
    Currency Debet;
    Currency Credit;
    Currency Saldo; // running balance
};

struct TProRataRec {
    Currency OmzetVrijgesteld;
    Currency OmzetBelast;
    int PercentageBerekend = 0;
    int PercentageGebruikt = 0;
    Currency VoorbelastingBelast;
    Currency VoorbelastingAlgemeen;
    Currency NietAftrekbaar;
    Currency ReedsGecorrigeerd;
    Currency TeBoeken;
    Currency VerschuldigdeBtw;
    Currency TeBetalen;
};

struct TBtwAangifteRec {
    Currency VerschuldigdeBtw;
    Currency OmzetBelastExcl;
    Currency OmzetVrijgesteldExcl;
    int ProRataPercentage = 0;
    int ProRataBerekend = 0;
    Currency VoorbelastingBelast;
    Currency VoorbelastingVrijgesteld;
    Currency VoorbelastingGemengd;
    Currency VoorbelastingGemengdAftrekbaar;
    Currency TotaalAftrekbaar;
    Currency TeBetalen; // negative: to be refunded
};

// One input line of a memorial entry.
struct TMemoRegel {
    int RekeningId = 0;
    Currency Debet;
    Currency Credit;
    QString Omschrijving;
};

// Display names of the journal sources, in value order.
inline constexpr std::array<const char16_t*, 9> BronNamen = {
    u"Memoriaal", u"Verkoopfactuur", u"Betaling", u"Inkoopfactuur", u"Inkoopbetaling",
    u"Inkoopboeking", u"Pro-rata", u"Beginbalans", u"Bankmutatie"};

class TBoekhoudData {
public:
    TBoekhoudData() = delete;

    // Posts dated Van up to and including Tot, by date and id (at most 50000).
    static std::vector<TPostRec> Posten(const QDateTime& van, const QDateTime& tot);
    static std::vector<TJRegelRec> Regels(int postId);
    // Missing automatic posts of the period made on the server; the counts as text.
    static QString Bijwerken(const QDateTime& van, const QDateTime& tot);
    static QString Herboeken(const QDateTime& van, const QDateTime& tot);
    static void VerwijderPost(int id);
    // The post is no longer stored (a lost delete's answer read back).
    static bool PostWeg(int id);
    // The id of the new journal post.
    static int BoekMemoriaal(const QDateTime& datum, const QString& boekstuk, const QString& omschrijving,
                             const std::vector<TMemoRegel>& regels, bool beginbalans);
    static std::vector<TRekeningRec> Rekeningen();
    static std::vector<TSaldoRec> Saldi(const QDateTime& van, const QDateTime& tot);
    static std::vector<TMutatieRec> Mutaties(int rekeningId, const QDateTime& van, const QDateTime& tot);
    static TProRataRec ProRata(const QDateTime& van, const QDateTime& tot, int handmatig);
    static QString BoekProRata(const QDateTime& van, const QDateTime& tot, int handmatig);
    // The audit file's XML; melding receives its counts and totals.
    static QString Auditfile(const QDateTime& van, const QDateTime& tot, QString& melding);
    static TBtwAangifteRec BtwAangifte(const QDateTime& van, const QDateTime& tot, int proRata);
    // Writes "facturen.csv", "betalingen.csv" and "inkopen.csv" into the
    // folder; either all three are replaced or none is.
    static void Exporteer(const QDateTime& van, const QDateTime& tot, const QString& map);

    // The JSON array of the lines of a memorial entry, as sent.
    static QString MemoriaalJson(const std::vector<TMemoRegel>& regels);
    // "%d boekingen gemaakt, %d verwijderd, %d overgeslagen." and the notes.
    static QString GrootboekResultaatTekst(const TGrootboekResultaat& resultaat);
    // "0.00" with a decimal comma and no grouping, in every locale.
    static QString CsvBedrag(Currency bedrag);
    // ";" becomes ",", CR and LF become a blank; then the text is guarded
    // as every exported text is (CsvVeilig): a leading "=", "+", "-" or "@"
    // gets a "'", a text holding a double quote is quoted with it doubled.
    static QString CsvTekst(const QString& tekst);

    // The three export files' content, also for tests.
    struct TExportBestanden {
        QByteArray Facturen;
        QByteArray Betalingen;
        QByteArray Inkopen;
    };
    static TExportBestanden ExportInhoud(const QDateTime& van, const QDateTime& tot);
    // Row cap of each export source.
    static constexpr int ExportMaxRijen = 10000;
};
