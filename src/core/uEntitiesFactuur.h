/*
 * Declares the data records for invoices and their lines, payments, collective invoices,
 * discounts, parked receipts, cash closings and invoice layout, each tied to a server entity by
 * its field list and its EntiteitSet name. A line and a payment both point at their invoice
 * through a TVerwijzing. The invoice holds its lines in a TEigenLijst bound to that same
 * back-reference, but it has no list of payments, so those must be found from the payment side.
 * The closing macro names the group once, and uEntitiesFactuur.cpp passes the same list on to its
 * own macro.
 */
#pragma once
// Entities of invoices, payments and cash, members in the server's declaration order. Include uEntities.h, which
// gives every entity (references need the referenced class complete).

#include "uEntitiesBasis.h"

// Server table "factuur_regels".
struct TFactuurRegel {
    // Must stand before TFactuur: the Regels list there takes &TFactuurRegel::Factuur as a
    // template argument, and a pointer to member needs the complete class. Aantal is a double, so
    // part quantities work: 1.5 at a Stuksprijs of 40.00 makes Totaal 60.00, and a KortingBedrag
    // of 10.00 leaves that at 60.00.
    KVL_VELDEN(TFactuurRegel,
        (Id, int),
        (Factuur, kvl::TVerwijzing<TFactuur>),
        (Omschrijving, QString),
        (Aantal, double),
        (Stuksprijs, Currency),
        (BtwPercentage, double),
        (Product, kvl::TVerwijzing<TProduct>),
        (BehandelingType, kvl::TVerwijzing<TBehandelingType>),
        (Behandeldatum, std::optional<QDate>),
        (KortingBedrag, Currency),
        (KortingOmschrijving, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"FactuurRegel";
    // Computed, never sent: Aantal x Stuksprijs, before the line discount.
    Currency Totaal() const;
};

// Server table "facturen".
struct TFactuur {
    // VerzamelFactuurId is a bare int where Klant and Medewerker are typed references, so the
    // compiler does not know which class it belongs to. It also has no empty state of its own,
    // unlike optional members such as BetaalLinkId.
    KVL_VELDEN(TFactuur,
        (Id, int),
        (Nummer, QString),
        (Klant, kvl::TVerwijzing<TKlant>),
        (Datum, QDate),
        (Vervaldatum, QDate),
        (Status, TFactuurStatus),
        (Subtotaal, Currency),
        (BtwBedrag, Currency),
        (Totaal, Currency),
        (Opmerking, std::optional<QString>),
        (Regels, kvl::TEigenLijst<TFactuurRegel, &TFactuurRegel::Factuur>),
        (Medewerker, kvl::TVerwijzing<TMedewerker>),
        (Zorgtraject, kvl::TVerwijzing<TZorgtraject>),
        (VerzamelFactuurId, int),
        (BetaalLinkId, std::optional<QString>),
        (BetaalLink, std::optional<QString>),
        (BetaalverzoekOp, std::optional<QDateTime>),
        (Herinneringen, int),
        (LaatsteHerinnering, std::optional<QDateTime>))
    static constexpr const char16_t* EntiteitSet = u"Factuur";
};

// Server table "betalingen".
struct TBetaling {
    KVL_VELDEN(TBetaling,
        (Id, int),
        (Factuur, kvl::TVerwijzing<TFactuur>),
        (Datum, QDateTime),
        (Bedrag, Currency),
        (Wijze, TBetaalwijze))
    static constexpr const char16_t* EntiteitSet = u"Betaling";
};

// Server table "verzamel_facturen".
struct TVerzamelFactuur {
    // Status is text here, not the TFactuurStatus that TFactuur uses, so the compiler catches no
    // misspelled value.
    KVL_VELDEN(TVerzamelFactuur,
        (Id, int),
        (Nummer, QString),
        (Groep, kvl::TVerwijzing<TKlantGroep>),
        (Datum, QDate),
        (Vervaldatum, QDate),
        (Totaal, Currency),
        (AantalFacturen, int),
        (Status, QString),
        (BetaaldOp, std::optional<QDate>),
        (Opmerking, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"VerzamelFactuur";
};

// Server table "korting_soorten".
struct TKortingSoort {
    KVL_VELDEN(TKortingSoort,
        (Id, int),
        (Naam, QString),
        (Percentage, double),
        (Bedrag, Currency),
        (Volgorde, int),
        (Actief, bool))
    static constexpr const char16_t* EntiteitSet = u"KortingSoort";
};

// Server table "geparkeerde_bonnen".
struct TGeparkeerdeBon {
    KVL_VELDEN(TGeparkeerdeBon,
        (Id, int),
        (KlantId, int),
        (KlantNaam, QString),
        (Omschrijving, std::optional<QString>),
        (RegelsJson, std::optional<QString>),
        (Ambulant, bool),
        (MedewerkerId, int),
        (AangemaaktOp, QDateTime),
        (Door, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"GeparkeerdeBon";
};

// Server table "kas_afsluitingen".
struct TKasAfsluiting {
    KVL_VELDEN(TKasAfsluiting,
        (Id, int),
        (Datum, QDate),
        (BeginKas, Currency),
        (ContantOntvangen, Currency),
        (VerwachtKas, Currency),
        (GeteldKas, Currency),
        (Verschil, Currency),
        (Opmerking, std::optional<QString>),
        (AfgeslotenDoor, QString))
    static constexpr const char16_t* EntiteitSet = u"KasAfsluiting";
};

// Server table "factuur_opmaak".
struct TFactuurOpmaak {
    // The ordinals of LogoPositie do not run from left to right: lpLinks is 0, lpRechts is 1 and
    // lpMidden is 2. A selection list indexed by ordinal has to keep that order.
    KVL_VELDEN(TFactuurOpmaak,
        (Id, int),
        (Logo, kvl::TBlob),
        (LogoPixelsBreed, int),
        (LogoPixelsHoog, int),
        (LogoBreedteMm, int),
        (LogoPositie, TLogoPositie),
        (Lettertype, TPdfLettertype),
        (Accentkleur, QString),
        (Titel, QString),
        (KopTekst, std::optional<QString>),
        (VoetTekst, std::optional<QString>),
        (ToonPraktijkgegevens, bool),
        (ToonRegistratie, bool),
        (AdresRechts, bool),
        (ToonBtwSpecificatie, bool),
        (Kleurbalk, bool))
    static constexpr const char16_t* EntiteitSet = u"FactuurOpmaak";
};

#define KVL_ENTITIES_FACTUUR \
    TFactuurRegel, TFactuur, TBetaling, TVerzamelFactuur, TKortingSoort, \
    TGeparkeerdeBon, TKasAfsluiting, TFactuurOpmaak
KVL_RECORDS_ELDERS(KVL_ENTITIES_FACTUUR)
