#pragma once
// Transfer records of invoices and payments.

#include "uJsonVelden.h"

// One line offered for a new invoice.
struct TFactuurRegelInput {
    KVL_VELDEN(TFactuurRegelInput,
        (Omschrijving, QString),
        (Aantal, double),
        (Stuksprijs, Currency),
        (BtwPercentage, double),
        (ProductId, int),
        (BehandelingTypeId, int),
        (KortingBedrag, Currency),
        (KortingOmschrijving, QString))
};

// One open invoice: number, date, total, amount open, payment link, reminders sent and client
// name.
struct TOpenPost {
    KVL_VELDEN(TOpenPost,
        (FactuurId, int),
        (Nummer, QString),
        (Datum, QDateTime),
        (Totaal, Currency),
        (Open, Currency),
        (BetaalLink, QString),
        (Herinneringen, int),
        (KlantNaam, QString))
};

// The result of making a care note: the trajectory and what is missing.
struct TZorgnotaResultaat {
    KVL_VELDEN(TZorgnotaResultaat,
        (ZorgtrajectId, int),
        (ZorgtrajectNummer, QString),
        (Ontbreekt, QString))
};

// The state of a PIN payment.
struct TPinResultaat {
    KVL_VELDEN(TPinResultaat,
        (TransactieId, int),
        (Status, QString),
        (PayStatus, QString),
        (Melding, QString),
        (Bon, QString),
        (Bedrag, Currency))
};

// One PIN terminal of the practice.
struct TPinTerminal {
    KVL_VELDEN(TPinTerminal,
        (Code, QString),
        (Naam, QString),
        (Verbinding, QString),
        (Status, QString))
};

#define KVL_SERVICE_RECORDS_FACTUUR \
    TFactuurRegelInput, TOpenPost, TZorgnotaResultaat, TPinResultaat, TPinTerminal
KVL_RECORDS_ELDERS(KVL_SERVICE_RECORDS_FACTUUR)
