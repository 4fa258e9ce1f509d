/*
 * Plain records for appointments, treatments, staff, working hours, blocked periods, locations and
 * rooms. They link through kvl::TVerwijzing: an appointment points to its client, employee,
 * treatment, location and room, and a room points to its location. Reading such a link may fetch
 * the object, and saving a record sends only the pointer, so changes to a linked object must be
 * saved on that object itself. Members in std::optional can be absent, which differs from holding
 * an empty text or zero.
 */
#pragma once
// Entities of agenda, staff and practice locations, members in the server's declaration order. Include uEntities.h, which
// gives every entity (references need the referenced class complete).

#include "uEntitiesBasis.h"

// Server table "afspraken".
struct TAfspraak {
    // Vestiging and Kamer are separate references, and nothing here makes the room belong to that
    // location. StartTijd and EindTijd are not optional, so test them with kvl::IsEchteDatum
    // before treating them as set.
    KVL_VELDEN(TAfspraak,
        (Id, int),
        (Klant, kvl::TVerwijzing<TKlant>),
        (Medewerker, kvl::TVerwijzing<TMedewerker>),
        (BehandelingType, kvl::TVerwijzing<TBehandelingType>),
        (StartTijd, QDateTime),
        (EindTijd, QDateTime),
        (Status, TAfspraakStatus),
        (Locatie, TLocatieSoort),
        (Notitie, std::optional<QString>),
        (HerinneringVerzonden, bool),
        (Vestiging, kvl::TVerwijzing<TVestiging>),
        (Kamer, kvl::TVerwijzing<TBehandelkamer>),
        (ReeksId, std::optional<int>))
    static constexpr const char16_t* EntiteitSet = u"Afspraak";
};

// Server table "behandeling_types".
struct TBehandelingType {
    // Prices are Currency and stay exact, while the percentages are doubles; a product of the two
    // needs rounding back, as Currency::VanDouble does. Both revenue accounts are references and
    // may cost a fetch when read.
    KVL_VELDEN(TBehandelingType,
        (Id, int),
        (Naam, QString),
        (DuurMinuten, int),
        (Prijs, Currency),
        (PrijsAmbulant, Currency),
        (Declarabel, bool),
        (BtwPercentage, double),
        (Omschrijving, std::optional<QString>),
        (Actief, bool),
        (OmzetRekening, kvl::TVerwijzing<TGrootboekrekening>),
        (OmzetRekeningAanHuis, kvl::TVerwijzing<TGrootboekrekening>),
        (PrestatiecodeLijst, std::optional<QString>),
        (Prestatiecode, std::optional<QString>),
        (PrestatieOmschrijving, std::optional<QString>),
        (DiagnosecodeLijst, std::optional<QString>),
        (Diagnosecode, std::optional<QString>),
        (DiagnoseOmschrijving, std::optional<QString>),
        (DiagnoseToelichting, std::optional<QString>),
        (Behandelgroep, std::optional<QString>),
        (OnlineVerborgen, std::optional<bool>),
        (OnlineBetaling, std::optional<int>),
        (OnlineAanbetaling, std::optional<Currency>),
        (OnlineAanbetalingPct, std::optional<double>),
        (BufferMinuten, std::optional<int>))
    static constexpr const char16_t* EntiteitSet = u"BehandelingType";
};

// Server table "medewerkers".
struct TMedewerker {
    // Naam is a member of its own beside the optional Voorletters, Tussenvoegsel and Achternaam;
    // nothing here derives one from the other, so a change to one leaves the rest as they were.
    KVL_VELDEN(TMedewerker,
        (Id, int),
        (Naam, QString),
        (Functie, QString),
        (AgendaKleur, QString),
        (KvkRegistratie, std::optional<QString>),
        (Mobiel, std::optional<QString>),
        (WhatsApp, std::optional<QString>),
        (Actief, bool),
        (VertrekAdres, std::optional<QString>),
        (VertrekPostcode, std::optional<QString>),
        (VertrekPlaats, std::optional<QString>),
        (AgbCode, std::optional<QString>),
        (Voorletters, std::optional<QString>),
        (Tussenvoegsel, std::optional<QString>),
        (Achternaam, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"Medewerker";
};

// Server table "werktijden".
struct TWerktijd {
    // The times are text here, not QDateTime as in TAfspraak and TBlokkade, so they need parsing
    // before they can be compared with those.
    KVL_VELDEN(TWerktijd,
        (Id, int),
        (Medewerker, kvl::TVerwijzing<TMedewerker>),
        (DagVanWeek, int),
        (Werkt, bool),
        (StartTijd, QString),
        (EindTijd, QString))
    static constexpr const char16_t* EntiteitSet = u"Werktijd";
};

// Server table "blokkades".
struct TBlokkade {
    // Soort can be absent, so check it before passing it to BlokkadeSoortIndex, which takes a
    // QString and answers 6 for an unknown code.
    KVL_VELDEN(TBlokkade,
        (Id, int),
        (Medewerker, kvl::TVerwijzing<TMedewerker>),
        (StartTijd, QDateTime),
        (EindTijd, QDateTime),
        (Reden, std::optional<QString>),
        (Soort, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"Blokkade";
};

// Server table "vestigingen".
struct TVestiging {
    KVL_VELDEN(TVestiging,
        (Id, int),
        (Naam, QString),
        (Adres, std::optional<QString>),
        (Postcode, std::optional<QString>),
        (Plaats, std::optional<QString>),
        (Telefoon, std::optional<QString>),
        (Mobiel, std::optional<QString>),
        (WhatsApp, std::optional<QString>),
        (OnlineBoekbaar, bool),
        (Volgorde, int),
        (Actief, bool))
    static constexpr const char16_t* EntiteitSet = u"Vestiging";
};

// Server table "behandelkamers".
struct TBehandelkamer {
    // The link runs from room to location only; TVestiging holds no list of its rooms.
    KVL_VELDEN(TBehandelkamer,
        (Id, int),
        (Vestiging, kvl::TVerwijzing<TVestiging>),
        (Naam, QString),
        (Volgorde, int),
        (Actief, bool))
    static constexpr const char16_t* EntiteitSet = u"Behandelkamer";
};

// Names all seven structs above. Add a new entity of this header here too, or the macro call below
// does not receive it.
#define KVL_ENTITIES_AGENDA \
    TAfspraak, TBehandelingType, TMedewerker, TWerktijd, TBlokkade, \
    TVestiging, TBehandelkamer
KVL_RECORDS_ELDERS(KVL_ENTITIES_AGENDA)
