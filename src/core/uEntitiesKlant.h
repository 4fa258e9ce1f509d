/*
 * Declares the data records for clients and their file: insurers and client groups, anamneses,
 * treatments, care trajectories, foot charts, photos, notes, intake forms and incident reports.
 * TKlant is the centre, but it holds no lists; the file of a client is gathered by selecting the
 * records whose Klant reference leads to it. Markings and photo analyses lie one step further,
 * since they reach the client through their foot chart or photo. Intake forms and their questions
 * form a pair of their own without a reference to a client. As no list here needs a pointer to
 * member, the structs do not depend on each other's order for that.
 */
#pragma once
// Entities of clients, dossier and care, members in the server's declaration order. Include uEntities.h, which
// gives every entity (references need the referenced class complete).

#include "uEntitiesBasis.h"

// Server table "klanten".
struct TKlant {
    // Verzekeraar is a text and VerzekeraarRef a reference to an insurer record; they are separate
    // members, so setting one leaves the other as it was. ToestemmingDelen and ToestemmingAi each
    // have an optional date beside them and ToestemmingAvg has none, so code that records a
    // consent must set flag and date together where both exist. Tussenvoegsel can be absent or
    // hold an empty string, two different states of the optional that a caller building a name by
    // hand has to cover.
    KVL_VELDEN(TKlant,
        (Id, int),
        (Voornaam, QString),
        (Tussenvoegsel, std::optional<QString>),
        (Achternaam, QString),
        (Geslacht, TGeslacht),
        (Geboortedatum, std::optional<QDate>),
        (Straat, QString),
        (Huisnummer, QString),
        (Postcode, QString),
        (Plaats, QString),
        (Telefoon, std::optional<QString>),
        (Mobiel, std::optional<QString>),
        (WhatsApp, std::optional<QString>),
        (Email, std::optional<QString>),
        (Huisarts, std::optional<QString>),
        (Podotherapeut, std::optional<QString>),
        (Verzekeraar, std::optional<QString>),
        (VerzekeraarRef, kvl::TVerwijzing<TVerzekeraar>),
        (Polisnummer, std::optional<QString>),
        (Diabetes, bool),
        (Reuma, bool),
        (Vaatlijden, bool),
        (Neuropathie, bool),
        (Antistolling, bool),
        (VertraagdeWondgenezing, bool),
        (VerminderdeWeerstand, bool),
        (Pacemaker, bool),
        (Kunstgewricht, bool),
        (Roken, bool),
        (Oncologie, bool),
        (Allergieen, std::optional<QString>),
        (Medicatie, std::optional<QString>),
        (SimmsClassificatie, int),
        (Zorgprofiel, int),
        (Bijzonderheden, std::optional<QString>),
        (ToestemmingAvg, bool),
        (ToestemmingDelen, bool),
        (ToestemmingDelenDatum, std::optional<QDate>),
        (ToestemmingAi, bool),
        (ToestemmingAiDatum, std::optional<QDate>),
        (HerinneringPerEmail, bool),
        (AangemaaktOp, QDateTime),
        (Actief, bool),
        (Voorletters, std::optional<QString>),
        (Bsn, std::optional<QString>),
        (TypeVoet, std::optional<QString>),
        (KlantGroep, kvl::TVerwijzing<TKlantGroep>),
        (BerichtenUit, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"Klant";
    // Computed, never sent: first name, prefix (when not empty) and last name.
    QString VolledigeNaam() const;
};

// Server table "klant_groepen".
struct TKlantGroep {
    KVL_VELDEN(TKlantGroep,
        (Id, int),
        (Naam, QString),
        (Contactpersoon, std::optional<QString>),
        (Email, std::optional<QString>),
        (Adres, std::optional<QString>),
        (PostcodePlaats, std::optional<QString>),
        (Telefoon, std::optional<QString>),
        (Mobiel, std::optional<QString>),
        (WhatsApp, std::optional<QString>),
        (AgbCode, std::optional<QString>),
        (Actief, bool))
    static constexpr const char16_t* EntiteitSet = u"KlantGroep";
};

// Server table "verzekeraars".
struct TVerzekeraar {
    KVL_VELDEN(TVerzekeraar,
        (Id, int),
        (Naam, QString),
        (UzoviCode, QString),
        (Telefoon, std::optional<QString>),
        (Website, std::optional<QString>),
        (Opmerking, std::optional<QString>),
        (Actief, bool))
    static constexpr const char16_t* EntiteitSet = u"Verzekeraar";
};

// Server table "anamneses".
struct TAnamnese {
    // Medicatie, Allergieen and flags such as Vaatlijden and Antistolling also occur in TKlant,
    // but these are values of this record with its own Datum. Changing them here does not change
    // the client, so code that wants both equal must copy them. Diabetes differs in form as well:
    // a bool there, the optional text DiabetesType here.
    KVL_VELDEN(TAnamnese,
        (Id, int),
        (Klant, kvl::TVerwijzing<TKlant>),
        (Datum, QDate),
        (Hoofdklacht, std::optional<QString>),
        (MedischeVoorgeschiedenis, std::optional<QString>),
        (Medicatie, std::optional<QString>),
        (Allergieen, std::optional<QString>),
        (DiabetesType, std::optional<QString>),
        (Vaatlijden, bool),
        (Neuropathie, bool),
        (Antistolling, bool),
        (VertraagdeWondgenezing, bool),
        (VerminderdeWeerstand, bool),
        (SimmsClassificatie, int),
        (Zorgprofiel, int),
        (Conclusie, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"Anamnese";
};

// Server table "behandelingen".
struct TBehandeling {
    // AdviesVolgendeAfspraakWeken is an optional int, so no advice and an advice of 0 weeks remain
    // distinct; value_or(0) would merge the two. Afspraak and Medewerker lead to classes outside
    // this group.
    KVL_VELDEN(TBehandeling,
        (Id, int),
        (Klant, kvl::TVerwijzing<TKlant>),
        (Afspraak, kvl::TVerwijzing<TAfspraak>),
        (Medewerker, kvl::TVerwijzing<TMedewerker>),
        (BehandelingType, kvl::TVerwijzing<TBehandelingType>),
        (Datum, QDateTime),
        (Verrichtingen, std::optional<QString>),
        (Verslag, std::optional<QString>),
        (AdviesVolgendeAfspraakWeken, std::optional<int>),
        (FotoVoor, kvl::TBlob),
        (FotoNa, kvl::TBlob))
    static constexpr const char16_t* EntiteitSet = u"Behandeling";
};

// Server table "zorgtrajecten".
struct TZorgtraject {
    KVL_VELDEN(TZorgtraject,
        (Id, int),
        (Klant, kvl::TVerwijzing<TKlant>),
        (Nummer, QString),
        (Naam, QString),
        (StartDatum, QDate),
        (AangemaaktOp, QDateTime),
        (Actief, bool))
    static constexpr const char16_t* EntiteitSet = u"Zorgtraject";
};

// Server table "voetenkaarten".
struct TVoetenkaart {
    // RiabFormulierId is a bare int and RiabAfgerond a separate bool, so neither has an empty
    // state that could show that no form exists.
    KVL_VELDEN(TVoetenkaart,
        (Id, int),
        (Klant, kvl::TVerwijzing<TKlant>),
        (Datum, QDate),
        (Notitie, std::optional<QString>),
        (RiabFormulierId, int),
        (RiabAfgerond, bool))
    static constexpr const char16_t* EntiteitSet = u"Voetenkaart";
};

// Server table "voet_markeringen".
struct TVoetMarkering {
    // A marking is placed by Voet together with RelX and RelY, so the same pair of coordinates on
    // vzLinks and on vzRechts stands for two different places. It has no Klant member: the path to
    // the client runs through Voetenkaart and then its Klant. Name and colour are not stored here
    // either but come from Categorie, so editing a category affects the markings that refer to it.
    KVL_VELDEN(TVoetMarkering,
        (Id, int),
        (Voetenkaart, kvl::TVerwijzing<TVoetenkaart>),
        (Voet, TVoetZijde),
        (RelX, double),
        (RelY, double),
        (Categorie, kvl::TVerwijzing<TMarkeringCategorie>),
        (Notitie, std::optional<QString>),
        (Foto, kvl::TBlob))
    static constexpr const char16_t* EntiteitSet = u"VoetMarkering";
};

// Server table "markering_categorieen".
struct TMarkeringCategorie {
    KVL_VELDEN(TMarkeringCategorie,
        (Id, int),
        (Naam, QString),
        (Symbool, QString),
        (KleurHex, QString),
        (Volgorde, int),
        (Actief, bool))
    static constexpr const char16_t* EntiteitSet = u"MarkeringCategorie";
};

// Server table "dossier_fotos".
struct TDossierFoto {
    // Foto holds the image itself as a blob, and there is no member for its type or size.
    KVL_VELDEN(TDossierFoto,
        (Id, int),
        (Klant, kvl::TVerwijzing<TKlant>),
        (Datum, QDateTime),
        (Omschrijving, std::optional<QString>),
        (Foto, kvl::TBlob))
    static constexpr const char16_t* EntiteitSet = u"DossierFoto";
};

// Server table "foto_analyses".
struct TFotoAnalyse {
    // Foto is a reference to a TDossierFoto here, not a blob as in TVoetMarkering and
    // TDossierFoto, so the image is one step away. Resultaat and RuweJson are both optional, and
    // either may be empty while the other has a value.
    KVL_VELDEN(TFotoAnalyse,
        (Id, int),
        (Foto, kvl::TVerwijzing<TDossierFoto>),
        (Datum, QDateTime),
        (Provider, QString),
        (Resultaat, std::optional<QString>),
        (RuweJson, std::optional<QString>),
        (Gebruiker, std::optional<QString>),
        (Bron, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"FotoAnalyse";
};

// Server table "klant_notities".
struct TKlantNotitie {
    // ToonBijAfspraak, ToonInKassa and Afgehandeld are independent flags: a note may be handled
    // and still have both display flags set, so a screen that hides handled notes has to test
    // Afgehandeld as well.
    KVL_VELDEN(TKlantNotitie,
        (Id, int),
        (Klant, kvl::TVerwijzing<TKlant>),
        (Datum, QDateTime),
        (Tekst, QString),
        (ToonBijAfspraak, bool),
        (ToonInKassa, bool),
        (Afgehandeld, bool),
        (Door, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"KlantNotitie";
};

// Server table "intake_formulieren".
struct TIntakeFormulier {
    // BehandelingIds is one optional text, not a list of references, so the compiler cannot check
    // what it names, and a reader has to parse it and handle the empty case.
    KVL_VELDEN(TIntakeFormulier,
        (Id, int),
        (Naam, QString),
        (Inleiding, std::optional<QString>),
        (Actief, bool),
        (AutomatischNieuweKlant, bool),
        (BehandelingIds, std::optional<QString>),
        (Volgorde, int))
    static constexpr const char16_t* EntiteitSet = u"IntakeFormulier";
};

// Server table "intake_vragen".
struct TIntakeVraag {
    // Soort and Opties are texts, so a new kind of question needs no change of type, but a
    // misspelled kind is not noticed at compile time.
    KVL_VELDEN(TIntakeVraag,
        (Id, int),
        (Formulier, kvl::TVerwijzing<TIntakeFormulier>),
        (Volgorde, int),
        (Tekst, QString),
        (Soort, QString),
        (Opties, std::optional<QString>),
        (Verplicht, bool),
        (Toelichting, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"IntakeVraag";
};

// Server table "wkkgz_meldingen".
struct TWkkgzMelding {
    // AfgehandeldOp is an optional date beside the bool Afgehandeld, so code that closes or
    // reopens a report has to change both to keep them in step.
    KVL_VELDEN(TWkkgzMelding,
        (Id, int),
        (Soort, QString),
        (Datum, QDate),
        (Klant, kvl::TVerwijzing<TKlant>),
        (Omschrijving, QString),
        (Maatregel, std::optional<QString>),
        (Afgehandeld, bool),
        (AfgehandeldOp, std::optional<QDate>),
        (GemeldDoor, QString))
    static constexpr const char16_t* EntiteitSet = u"WkkgzMelding";
};

// A struct that is declared above but not added here is left out of the macro call below.
#define KVL_ENTITIES_KLANT \
    TKlant, TKlantGroep, TVerzekeraar, TAnamnese, TBehandeling, \
    TZorgtraject, TVoetenkaart, TVoetMarkering, TMarkeringCategorie, TDossierFoto, \
    TFotoAnalyse, TKlantNotitie, TIntakeFormulier, TIntakeVraag, TWkkgzMelding
KVL_RECORDS_ELDERS(KVL_ENTITIES_KLANT)
