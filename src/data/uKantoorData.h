#pragma once
// Office figures and marketing data access: turnover, receivables, VAT per
// rate and the VAT return, costs, clients due for a return visit, results
// per message kind, mailings and their recipients, the automatic messages
// and the message log. Selection, counting and sending happen on the
// server.

#include "uCurrency.h"

#include <QDateTime>
#include <QString>
#include <vector>

struct TOmzetMaand {
    QString Naam;
    Currency Behandelingen;
    Currency Producten;
    Currency Btw;
    Currency Totaal;
    int Facturen = 0;
};

struct TBtwTariefInfo {
    double Percentage = 0;
    Currency Grondslag;
    Currency Btw;
    Currency Totaal;
    int Regels = 0;
};

struct TBtwAangifteInfo {
    Currency VerschuldigdeBtw;
    Currency OmzetBelast;
    Currency OmzetVrijgesteld;
    int ProRata = 0;
    Currency VoorbelastingBelast;
    Currency VoorbelastingVrijgesteld;
    Currency VoorbelastingGemengd;
    Currency VoorbelastingGemengdAftrekbaar;
    Currency TotaalAftrekbaar;
    Currency TeBetalen; // negative: to be refunded
};

struct TKostenInfo {
    QString Kostensoort;
    Currency Excl;
    Currency Btw;
    Currency Incl;
    int Facturen = 0;
};

struct TTerugkomInfo {
    int KlantId = 0;
    QString Naam;
    QString Details; // separated by "; "
    QDateTime LaatsteBezoek;
};

struct TMktResultaat {
    QString Soort;
    QString Titel;
    int Verzonden = 0;
    int Mislukt = 0;
    int Teruggekomen = 0;
};

struct TMailingInfo {
    int Id = 0;
    QString Naam;
    QString Onderwerp;
    QString Tekst;
    QString Segment;
    QString SegmentParam;
    QString Status;
    QDateTime Aangemaakt;
    QDateTime Verzonden; // invalid while not sent
    int Ontvangers = 0;
    int AantalVerzonden = 0;
    int Mislukt = 0;
};

struct TMktOntvangerInfo {
    int KlantId = 0;
    QString Naam;
    QString Email;
    QString Reden;
};

struct TBerichtInfo {
    int Id = 0;
    QString KlantNaam;
    QString Soort;
    QString Kanaal;
    QString Ontvanger;
    QString Onderwerp;
    QString Status;
    QString Fout;
    QDateTime Verzonden;
};

class TKantoorData {
public:
    TKantoorData() = delete;

    static std::vector<TOmzetMaand> OmzetPerMaand(int jaar);
    // Total still to be received.
    static Currency Debiteuren();
    static std::vector<TBtwTariefInfo> BtwPerTarief(const QDateTime& van, const QDateTime& tot);
    static TBtwAangifteInfo BtwAangifte(const QDateTime& van, const QDateTime& tot);
    static std::vector<TKostenInfo> Kosten(const QDateTime& van, const QDateTime& tot);
    // Weken 0: each client's advised interval.
    static std::vector<TTerugkomInfo> Terugkomen(int weken);
    static std::vector<TMktResultaat> Resultaten(const QDateTime& van, const QDateTime& tot);
    // The 100 newest mailings, newest first.
    static std::vector<TMailingInfo> Mailings();
    static std::vector<TMktOntvangerInfo> Ontvangers(const TMailingInfo& m);
    static std::vector<TMktOntvangerInfo> AutoVoorbeeld(const QString& soort);
    // An empty address: the practice's own.
    static QString AutoTestmail(const QString& soort, const QString& onderwerp, const QString& tekst,
                                const QString& aan);
    static QString Verstuur(int mailingId);
    static QString NuVerwerken();
    static std::vector<TBerichtInfo> Berichten(const QDateTime& van, const QDateTime& tot, const QString& zoek);
};

// Text rules of the marketing screen.
QString MailingSoortTekst(const QString& soort);
bool MailingBewerkbaar(const TMailingInfo& m);
QString MailingStatusTekst(const TMailingInfo& m);
QString MailingSegmentTekst(const TMailingInfo& m);
bool BerichtMislukt(const TBerichtInfo& b);
