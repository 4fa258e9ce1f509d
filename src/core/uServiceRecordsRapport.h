#pragma once
// Transfer records of reports, the bank, prices, the ledger and marketing.

#include "uJsonVelden.h"

// Revenue of one period: treatments, products, VAT, total and number of invoices.
struct TOmzetRegel {
    KVL_VELDEN(TOmzetRegel,
        (Periode, QString),
        (OmzetBehandelingen, Currency),
        (OmzetProducten, Currency),
        (Btw, Currency),
        (Totaal, Currency),
        (AantalFacturen, int))
};

// VAT of one rate: basis, VAT, total including VAT and number of lines.
struct TBtwRegel {
    KVL_VELDEN(TBtwRegel,
        (Percentage, double),
        (Grondslag, Currency),
        (BtwBedrag, Currency),
        (TotaalInclBtw, Currency),
        (AantalRegels, int))
};

// The figures of a VAT return including the pro-rata split of input VAT.
struct TBtwAangifteResult {
    KVL_VELDEN(TBtwAangifteResult,
        (VerschuldigdeBtw, Currency),
        (OmzetBelastExcl, Currency),
        (OmzetVrijgesteldExcl, Currency),
        (ProRataPercentage, int),
        (ProRataBerekend, int),
        (VoorbelastingBelast, Currency),
        (VoorbelastingVrijgesteld, Currency),
        (VoorbelastingGemengd, Currency),
        (VoorbelastingGemengdAftrekbaar, Currency),
        (TotaalAftrekbaar, Currency),
        (TeBetalen, Currency))
};

// The state of the bank link.
struct TBankStatus {
    KVL_VELDEN(TBankStatus,
        (Geconfigureerd, bool),
        (Omgeving, QString),
        (Melding, QString),
        (SyncMinuten, int),
        (Banken, QString))
};

// One bank connection.
struct TBankKoppelingInfo {
    KVL_VELDEN(TBankKoppelingInfo,
        (Id, int),
        (Bank, QString),
        (Omschrijving, QString),
        (Status, QString),
        (AangemaaktOp, QDateTime),
        (GekoppeldOp, QDateTime),
        (LaatsteSync, QDateTime),
        (ToegangTot, QDateTime),
        (LaatsteFout, QString),
        (AantalRekeningen, int))
};

// One bank account.
struct TBankRekeningInfo {
    KVL_VELDEN(TBankRekeningInfo,
        (Id, int),
        (KoppelingId, int),
        (KoppelingStatus, QString),
        (Iban, QString),
        (Naam, QString),
        (Eigenaar, QString),
        (Valuta, QString),
        (Status, QString),
        (Saldo, Currency),
        (SaldoOp, QDateTime),
        (LaatsteSync, QDateTime),
        (Actief, bool),
        (AantalNieuw, int))
};

// One bank transaction with its matching state.
struct TBankTransactieInfo {
    KVL_VELDEN(TBankTransactieInfo,
        (Id, int),
        (RekeningId, int),
        (RekeningIban, QString),
        (Boekdatum, QDateTime),
        (Valutadatum, QDateTime),
        (Bedrag, Currency),
        (Valuta, QString),
        (TegenIban, QString),
        (TegenNaam, QString),
        (Omschrijving, QString),
        (Betalingskenmerk, QString),
        (TransactieType, QString),
        (Status, QString),
        (Opmerking, QString),
        (Koppeling, QString),
        (VoorstelSoort, QString),
        (VoorstelId, int),
        (VoorstelScore, int),
        (VoorstelTekst, QString),
        (AfgeletterdDoor, QString))
};

// One candidate record for matching a transaction, with its score and proposed amount.
struct TBankKandidaat {
    KVL_VELDEN(TBankKandidaat,
        (Soort, QString),
        (Id, int),
        (Score, int),
        (Tekst, QString),
        (Bedrag, Currency),
        (Datum, QDateTime),
        (InVoorstel, bool),
        (VoorstelBedrag, Currency))
};

// The starting points of the price calculation.
struct TPrijsInstellingen {
    KVL_VELDEN(TPrijsInstellingen,
        (GewenstInkomen, Currency),
        (OverigeKosten, Currency),
        (Werkweken, int),
        (DagenPerWeek, double),
        (UrenPerDag, double),
        (Bezetting, double),
        (KmTarief, Currency),
        (KmAanHuis, double),
        (ReistijdAanHuis, int),
        (FactorStandaard, double),
        (AfrondingArtikel, QString),
        (AfrondingBehandeling, QString),
        (ProRataHandmatig, int))
};

// The cost build-up behind the hourly rate.
struct TPrijsKostenopbouw {
    KVL_VELDEN(TPrijsKostenopbouw,
        (VasteLasten, Currency),
        (Afschrijvingen, Currency),
        (OverigeKosten, Currency),
        (GewenstInkomen, Currency),
        (TotaleKosten, Currency),
        (ProductieveUren, double),
        (Uurtarief, Currency),
        (ProRataPercentage, int),
        (ProRataAutomatisch, bool),
        (AantalVasteLasten, int),
        (AantalBedrijfsmiddelen, int),
        (Toelichting, QString))
};

// Cost price and proposed prices of one treatment type.
struct TPrijsBehandeling {
    KVL_VELDEN(TPrijsBehandeling,
        (BehandelingTypeId, int),
        (Naam, QString),
        (DuurMinuten, int),
        (BtwPercentage, double),
        (Arbeid, Currency),
        (Materiaal, Currency),
        (Reiskosten, Currency),
        (KostprijsSalon, Currency),
        (KostprijsAanHuis, Currency),
        (VoorstelSalon, Currency),
        (VoorstelAanHuis, Currency),
        (HuidigSalon, Currency),
        (HuidigAanHuis, Currency),
        (AantalMaterialen, int),
        (Actief, bool))
};

// Cost, factor and proposed price of one article.
struct TPrijsArtikel {
    KVL_VELDEN(TPrijsArtikel,
        (ProductId, int),
        (Naam, QString),
        (Barcode, QString),
        (ArtikelSoort, int),
        (GroepId, int),
        (GroepNaam, QString),
        (Inkoopprijs, Currency),
        (BtwPercentage, double),
        (ArtikelFactor, double),
        (Factor, double),
        (FactorBron, QString),
        (Adviesprijs, Currency),
        (Voorstel, Currency),
        (Huidig, Currency),
        (MargeVoorstel, double),
        (MargeHuidig, double),
        (PrijsVast, bool),
        (Actief, bool),
        (Opmerking, QString))
};

// One material used by a treatment type.
struct TPrijsMateriaal {
    KVL_VELDEN(TPrijsMateriaal,
        (Id, int),
        (ProductId, int),
        (Naam, QString),
        (Aantal, double),
        (KostenPerStuk, Currency),
        (Kosten, Currency))
};

// The balance of one ledger account over a period.
struct TRekeningSaldo {
    KVL_VELDEN(TRekeningSaldo,
        (RekeningId, int),
        (Nummer, QString),
        (Naam, QString),
        (Soort, QString),
        (BeginSaldo, Currency),
        (Debet, Currency),
        (Credit, Currency),
        (EindSaldo, Currency))
};

// One entry of the standard chart of accounts.
struct TRgsItem {
    KVL_VELDEN(TRgsItem,
        (Code, QString),
        (Nummer, QString),
        (Omschrijving, QString),
        (DebetCredit, QString),
        (Nivo, int),
        (Omslagcode, QString),
        (VoorEz, bool))
};

// One movement on a ledger account with the running balance.
struct TGrootboekMutatie {
    KVL_VELDEN(TGrootboekMutatie,
        (JournaalpostId, int),
        (Datum, QDateTime),
        (Boekstuk, QString),
        (Omschrijving, QString),
        (Bron, QString),
        (Debet, Currency),
        (Credit, Currency),
        (Saldo, Currency))
};

// The result of (re)posting: entries made, removed and skipped, and messages.
struct TGrootboekResultaat {
    KVL_VELDEN(TGrootboekResultaat,
        (Aangemaakt, int),
        (Verwijderd, int),
        (Overgeslagen, int),
        (Meldingen, QString))
};

// The pro-rata VAT correction of a period.
struct TProRataResultaat {
    KVL_VELDEN(TProRataResultaat,
        (OmzetVrijgesteld, Currency),
        (OmzetBelast, Currency),
        (PercentageBerekend, int),
        (PercentageGebruikt, int),
        (VoorbelastingBelast, Currency),
        (VoorbelastingAlgemeen, Currency),
        (NietAftrekbaar, Currency),
        (ReedsGecorrigeerd, Currency),
        (TeBoeken, Currency),
        (VerschuldigdeBtw, Currency),
        (TeBetalen, Currency))
};

// The audit file as XML text with its counts, totals and messages.
struct TAuditfileResultaat {
    KVL_VELDEN(TAuditfileResultaat,
        (Xml, QString),
        (Meldingen, QString),
        (AantalBoekingen, int),
        (AantalRegels, int),
        (AantalRelaties, int),
        (TotaalDebet, Currency),
        (TotaalCredit, Currency),
        (BeginDebet, Currency),
        (BeginCredit, Currency))
};

// One client an automatic message or mailing would reach, with the reason.
struct TMktOntvanger {
    KVL_VELDEN(TMktOntvanger,
        (KlantId, int),
        (Naam, QString),
        (Email, QString),
        (Reden, QString))
};

// The counts of one message kind: sent, failed, and clients who came back.
struct TMktTelling {
    KVL_VELDEN(TMktTelling,
        (Soort, QString),
        (Titel, QString),
        (Verzonden, int),
        (Mislukt, int),
        (Teruggekomen, int))
};

#define KVL_SERVICE_RECORDS_RAPPORT \
    TOmzetRegel, TBtwRegel, TBtwAangifteResult, TBankStatus, TBankKoppelingInfo, \
    TBankRekeningInfo, TBankTransactieInfo, TBankKandidaat, TPrijsInstellingen, TPrijsKostenopbouw, \
    TPrijsBehandeling, TPrijsArtikel, TPrijsMateriaal, TRekeningSaldo, TRgsItem, \
    TGrootboekMutatie, TGrootboekResultaat, TProRataResultaat, TAuditfileResultaat, TMktOntvanger, \
    TMktTelling
KVL_RECORDS_ELDERS(KVL_SERVICE_RECORDS_RAPPORT)
