/*
 * Declares the data records for articles, stock locations and movements, suppliers, cost types,
 * recurring costs, purchase invoices, delivery notes and their documents. Purchase invoices and
 * delivery notes each own a list of lines, bound to the reference by which a line points back at
 * its parent. The other relations run one way, from the record that holds the reference: a
 * delivery note knows its purchase invoice, and a document knows the invoice, note or recurring
 * cost it goes with, but none of those lists them in return. Lines and stock movements meet in
 * TProduct, and cost types lead on to the ledger accounts.
 */
#pragma once
// Entities of products, purchasing and stock, members in the server's declaration order. Include uEntities.h, which
// gives every entity (references need the referenced class complete).

#include "uEntitiesBasis.h"

// Server table "producten".
struct TProduct {
    // Voorraad and MinimumVoorraad are whole numbers, while an invoice line counts in doubles.
    // Plain C++ conversion cuts off the fraction, so a sold quantity of 2.5 would become 2 unless
    // the caller rounds it first. Foto, FotoKlein and InfoDocument are separate blobs, and
    // FotoMimeType and InfoMimeType are separate too, so replacing a picture or document means
    // updating its type along with it.
    KVL_VELDEN(TProduct,
        (Id, int),
        (Naam, QString),
        (Barcode, std::optional<QString>),
        (Inkoopprijs, Currency),
        (Verkoopprijs, Currency),
        (BtwPercentage, double),
        (AftrekType, TAftrekType),
        (Voorraad, int),
        (MinimumVoorraad, int),
        (Actief, bool),
        (Foto, kvl::TBlob),
        (FotoKlein, kvl::TBlob),
        (InfoDocument, kvl::TBlob),
        (FotoMimeType, std::optional<QString>),
        (InfoBestandsnaam, std::optional<QString>),
        (InfoMimeType, std::optional<QString>),
        (ArtikelSoort, int),
        (Groep, kvl::TVerwijzing<TArtikelGroep>),
        (Factor, double),
        (Adviesprijs, Currency),
        (PrijsVast, bool),
        (Omschrijving, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"Product";
};

// Server table "artikel_groepen".
struct TArtikelGroep {
    KVL_VELDEN(TArtikelGroep,
        (Id, int),
        (Naam, QString),
        (Factor, double),
        (Volgorde, int),
        (Actief, bool))
    static constexpr const char16_t* EntiteitSet = u"ArtikelGroep";
};

// Server table "voorraad_locaties".
struct TVoorraadLocatie {
    KVL_VELDEN(TVoorraadLocatie,
        (Id, int),
        (Naam, QString),
        (Vestiging, kvl::TVerwijzing<TVestiging>),
        (Medewerker, kvl::TVerwijzing<TMedewerker>),
        (Hoofdlocatie, bool),
        (Standaard, bool),
        (Volgorde, int),
        (Actief, bool))
    static constexpr const char16_t* EntiteitSet = u"VoorraadLocatie";
};

// Server table "voorraad_mutaties".
struct TVoorraadMutatie {
    // Product and Locatie together say which stock a movement concerns, as TProduct itself has one
    // Voorraad figure and no figure per location. Soort travels as its name, so a correction is
    // sent as "msCorrectie" and not as its ordinal 2.
    KVL_VELDEN(TVoorraadMutatie,
        (Id, int),
        (Product, kvl::TVerwijzing<TProduct>),
        (Datum, QDateTime),
        (Aantal, int),
        (Soort, TMutatieSoort),
        (Referentie, std::optional<QString>),
        (Locatie, kvl::TVerwijzing<TVoorraadLocatie>))
    static constexpr const char16_t* EntiteitSet = u"VoorraadMutatie";
};

// Server table "leveranciers".
struct TLeverancier {
    // Iban, Email and the other contact fields are optional, so test for a value before reading
    // one: calling value() on an empty std::optional throws, and dereferencing it is undefined
    // behaviour.
    KVL_VELDEN(TLeverancier,
        (Id, int),
        (Naam, QString),
        (KvkNummer, std::optional<QString>),
        (BtwNummer, std::optional<QString>),
        (Iban, std::optional<QString>),
        (Email, std::optional<QString>),
        (Telefoon, std::optional<QString>),
        (Mobiel, std::optional<QString>),
        (WhatsApp, std::optional<QString>),
        (Adres, std::optional<QString>),
        (Postcode, std::optional<QString>),
        (Plaats, std::optional<QString>),
        (Website, std::optional<QString>),
        (StandaardKostensoort, kvl::TVerwijzing<TKostensoort>),
        (StandaardAftrekType, TAftrekType),
        (BetaaltermijnDagen, int),
        (Notitie, std::optional<QString>),
        (Actief, bool),
        (Inleesinstructies, std::optional<QString>),
        (InleesVoorstel, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"Leverancier";
};

// Server table "kostensoorten".
struct TKostensoort {
    // Grootboekrekening points at a class of the ledger group, which is why this header alone is
    // not enough to follow the reference.
    KVL_VELDEN(TKostensoort,
        (Id, int),
        (Code, QString),
        (Naam, QString),
        (Omschrijving, std::optional<QString>),
        (StandaardAftrekType, TAftrekType),
        (StandaardBtwPercentage, double),
        (IsVasteLast, bool),
        (Volgorde, int),
        (Actief, bool),
        (Grootboekrekening, kvl::TVerwijzing<TGrootboekrekening>))
    static constexpr const char16_t* EntiteitSet = u"Kostensoort";
};

// Server table "vaste_lasten".
struct TVasteLast {
    // The amounts excluding VAT, of VAT and including VAT are three members next to BtwPercentage,
    // so code that changes one must set the others as well. At 21 percent, 100.00 goes with 21.00
    // and 121.00; raising the first to 200.00 calls for 42.00 and 242.00. Einddatum and
    // ContractEinddatum may be empty, but VolgendeVervaldatum has no empty state apart from an
    // invalid QDate.
    KVL_VELDEN(TVasteLast,
        (Id, int),
        (Omschrijving, QString),
        (Kostensoort, kvl::TVerwijzing<TKostensoort>),
        (Leverancier, kvl::TVerwijzing<TLeverancier>),
        (Contractnummer, std::optional<QString>),
        (BedragExclBtw, Currency),
        (BtwPercentage, double),
        (BtwBedrag, Currency),
        (BedragInclBtw, Currency),
        (Frequentie, TFrequentie),
        (Startdatum, QDate),
        (Einddatum, std::optional<QDate>),
        (VolgendeVervaldatum, QDate),
        (ContractEinddatum, std::optional<QDate>),
        (OpzegtermijnDagen, int),
        (AftrekType, TAftrekType),
        (Betaalwijze, TInkoopBetaalwijze),
        (AutomatischBoeken, bool),
        (Notitie, std::optional<QString>),
        (Actief, bool))
    static constexpr const char16_t* EntiteitSet = u"VasteLast";
};

// Server table "inkoop_factuur_regels".
struct TInkoopFactuurRegel {
    // Has to precede TInkoopFactuur, which uses the address of Factuur as a template argument. A
    // line stores no amount including VAT: with BedragExclBtw 50.00 and BtwBedrag 10.50, a reader
    // adds them up to 60.50.
    KVL_VELDEN(TInkoopFactuurRegel,
        (Id, int),
        (Factuur, kvl::TVerwijzing<TInkoopFactuur>),
        (Volgorde, int),
        (Omschrijving, QString),
        (Kostensoort, kvl::TVerwijzing<TKostensoort>),
        (Aantal, double),
        (BedragExclBtw, Currency),
        (BtwPercentage, double),
        (BtwBedrag, Currency),
        (AftrekType, TAftrekType),
        (Product, kvl::TVerwijzing<TProduct>),
        (Artikelcode, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"InkoopFactuurRegel";
};

// Server table "inkoop_facturen".
struct TInkoopFactuur {
    // LeverancierNaam is stored beside the Leverancier reference, so the invoice carries a name of
    // its own that does not follow a later change in TLeverancier. Vervaldatum is optional here,
    // whereas TFactuur has a plain QDate for it, so code shared by both kinds of invoice must
    // handle the empty case.
    KVL_VELDEN(TInkoopFactuur,
        (Id, int),
        (Leverancier, kvl::TVerwijzing<TLeverancier>),
        (LeverancierNaam, QString),
        (Factuurnummer, std::optional<QString>),
        (Factuurdatum, QDate),
        (Vervaldatum, std::optional<QDate>),
        (Boekdatum, QDateTime),
        (Omschrijving, std::optional<QString>),
        (TotaalExclBtw, Currency),
        (TotaalBtw, Currency),
        (TotaalInclBtw, Currency),
        (AftrekType, TAftrekType),
        (Status, TInkoopStatus),
        (Bron, TInkoopBron),
        (BetaaldOp, std::optional<QDate>),
        (Betaalwijze, TInkoopBetaalwijze),
        (VasteLast, kvl::TVerwijzing<TVasteLast>),
        (GeboektDoor, std::optional<QString>),
        (Notitie, std::optional<QString>),
        (Regels, kvl::TEigenLijst<TInkoopFactuurRegel, &TInkoopFactuurRegel::Factuur>),
        (Locatie, kvl::TVerwijzing<TVoorraadLocatie>),
        (GeenVoorraad, bool))
    static constexpr const char16_t* EntiteitSet = u"InkoopFactuur";
};

// Server table "inkoop_documenten".
struct TInkoopDocument {
    // Three references, to an invoice, a delivery note and a recurring cost, stand side by side,
    // and the type does not force exactly one of them to be set. Code that looks for the owner has
    // to consider each. Grootte is an int next to the Inhoud blob, so it must be set again when
    // the content is replaced.
    KVL_VELDEN(TInkoopDocument,
        (Id, int),
        (InkoopFactuur, kvl::TVerwijzing<TInkoopFactuur>),
        (Pakbon, kvl::TVerwijzing<TPakbon>),
        (VasteLast, kvl::TVerwijzing<TVasteLast>),
        (Soort, TDocumentSoort),
        (Bestandsnaam, QString),
        (MimeType, QString),
        (Grootte, int),
        (Hash, std::optional<QString>),
        (Omschrijving, std::optional<QString>),
        (Ontvangen, QDateTime),
        (GeuploadDoor, std::optional<QString>),
        (HerkendOp, std::optional<QDateTime>),
        (HerkendDoor, std::optional<QString>),
        (HerkenningJson, std::optional<QString>),
        (OcrTekst, std::optional<QString>),
        (Inhoud, kvl::TBlob),
        (Voorbeeld, kvl::TBlob),
        (VoorbeeldOp, std::optional<QDateTime>))
    static constexpr const char16_t* EntiteitSet = u"InkoopDocument";
};

// Server table "inkoop_boekingen".
struct TInkoopBoeking {
    // Leverancier is a text here, not a reference as in TInkoopFactuur, so there is no supplier
    // record to follow from a booking. Aantal is an int, unlike the double on a purchase invoice
    // line.
    KVL_VELDEN(TInkoopBoeking,
        (Id, int),
        (Datum, QDate),
        (Leverancier, QString),
        (Omschrijving, QString),
        (BedragExclBtw, Currency),
        (BtwBedrag, Currency),
        (AftrekType, TAftrekType),
        (Referentie, std::optional<QString>),
        (Product, kvl::TVerwijzing<TProduct>),
        (Aantal, int))
    static constexpr const char16_t* EntiteitSet = u"InkoopBoeking";
};

// Server table "pakbon_regels".
struct TPakbonRegel {
    // The back-reference Pakbon is what the list in TPakbon is bound to, so renaming it means
    // changing the template argument there too.
    KVL_VELDEN(TPakbonRegel,
        (Id, int),
        (Pakbon, kvl::TVerwijzing<TPakbon>),
        (Volgorde, int),
        (Omschrijving, QString),
        (Artikelcode, std::optional<QString>),
        (Product, kvl::TVerwijzing<TProduct>),
        (Aantal, int),
        (Inkoopprijs, Currency))
    static constexpr const char16_t* EntiteitSet = u"PakbonRegel";
};

// Server table "pakbonnen".
struct TPakbon {
    // Ontvangen is a bool of its own beside the optional OntvangenOp and OntvangenDoor, so the
    // type allows a received note without a moment or a name. Readers should test the optionals
    // themselves and not rely on the bool.
    KVL_VELDEN(TPakbon,
        (Id, int),
        (Leverancier, kvl::TVerwijzing<TLeverancier>),
        (LeverancierNaam, QString),
        (Pakbonnummer, std::optional<QString>),
        (Bestelnummer, std::optional<QString>),
        (Datum, QDate),
        (Locatie, kvl::TVerwijzing<TVoorraadLocatie>),
        (Ontvangen, bool),
        (OntvangenOp, std::optional<QDateTime>),
        (OntvangenDoor, std::optional<QString>),
        (InkoopFactuur, kvl::TVerwijzing<TInkoopFactuur>),
        (Notitie, std::optional<QString>),
        (AangemaaktOp, QDateTime),
        (AangemaaktDoor, std::optional<QString>),
        (Regels, kvl::TEigenLijst<TPakbonRegel, &TPakbonRegel::Pakbon>))
    static constexpr const char16_t* EntiteitSet = u"Pakbon";
};

// The backslash must be the last character of each line but the final one, or the list breaks off
// early and the remaining names are no longer part of the macro.
#define KVL_ENTITIES_INKOOP \
    TProduct, TArtikelGroep, TVoorraadLocatie, TVoorraadMutatie, TLeverancier, \
    TKostensoort, TVasteLast, TInkoopFactuurRegel, TInkoopFactuur, TInkoopDocument, \
    TInkoopBoeking, TPakbonRegel, TPakbon
KVL_RECORDS_ELDERS(KVL_ENTITIES_INKOOP)
