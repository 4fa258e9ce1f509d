/*
 * Declares the data records for bookkeeping: ledger accounts, journal entries with their lines,
 * VAT rates and business assets. A journal line is the link between the two sides, with one
 * reference to its entry and one to the ledger account it books on. The entry collects its lines
 * through the first of these, while an account has no list of the lines booked on it.
 */
#pragma once
// Entities of ledger, VAT rates and assets, members in the server's declaration order. Include uEntities.h, which
// gives every entity (references need the referenced class complete).

#include "uEntitiesBasis.h"

// Server table "grootboekrekeningen".
struct TGrootboekrekening {
    KVL_VELDEN(TGrootboekrekening,
        (Id, int),
        (Nummer, QString),
        (Naam, QString),
        (Soort, TRekeningSoort),
        (BtwPercentage, double),
        (Toewijzing, TBtwToewijzing),
        (Rol, std::optional<QString>),
        (Omschrijving, std::optional<QString>),
        (Volgorde, int),
        (Actief, bool),
        (RgsCode, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"Grootboekrekening";
};

// Server table "journaal_regels".
struct TJournaalRegel {
    // Defined before TJournaalpost because the list there needs the member pointer to
    // Journaalpost. Debet and Credit are two separate amounts, not one signed amount, so a balance
    // has to be worked out from both.
    KVL_VELDEN(TJournaalRegel,
        (Id, int),
        (Journaalpost, kvl::TVerwijzing<TJournaalpost>),
        (Rekening, kvl::TVerwijzing<TGrootboekrekening>),
        (Debet, Currency),
        (Credit, Currency),
        (Omschrijving, std::optional<QString>),
        (BtwPercentage, double),
        (Toewijzing, TBtwToewijzing))
    static constexpr const char16_t* EntiteitSet = u"JournaalRegel";
};

// Server table "journaalposten".
struct TJournaalpost {
    // BronId is a bare int that names no class, so it means little without Bron beside it: the
    // number 12 under jbBetaling and under jbInkoopfactuur are different sources.
    KVL_VELDEN(TJournaalpost,
        (Id, int),
        (Datum, QDate),
        (Boekstuk, QString),
        (Omschrijving, QString),
        (Bron, TJournaalBron),
        (BronId, int),
        (Aangemaakt, QDateTime),
        (Gebruiker, QString),
        (Regels, kvl::TEigenLijst<TJournaalRegel, &TJournaalRegel::Journaalpost>))
    static constexpr const char16_t* EntiteitSet = u"Journaalpost";
};

// Server table "btw_tarieven".
struct TBtwTarief {
    KVL_VELDEN(TBtwTarief,
        (Id, int),
        (Code, QString),
        (Percentage, double),
        (GeldigVanaf, QDate),
        (Omschrijving, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"BtwTarief";
};

// Server table "bedrijfsmiddelen".
struct TBedrijfsmiddel {
    KVL_VELDEN(TBedrijfsmiddel,
        (Id, int),
        (Omschrijving, QString),
        (Aanschafdatum, QDate),
        (Aanschafwaarde, Currency),
        (Restwaarde, Currency),
        (LevensduurJaren, int),
        (Notitie, std::optional<QString>),
        (Actief, bool))
    static constexpr const char16_t* EntiteitSet = u"Bedrijfsmiddel";
};

#define KVL_ENTITIES_GROOTBOEK \
    TGrootboekrekening, TJournaalRegel, TJournaalpost, TBtwTarief, TBedrijfsmiddel
KVL_RECORDS_ELDERS(KVL_ENTITIES_GROOTBOEK)
