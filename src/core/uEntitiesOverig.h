/*
 * Declares the data records for settings, mail footers, the message log, mailings, website content
 * and the audit log. They stand apart from the rest of the data: there is not one TVerwijzing
 * among them, and links to a client or mailing are kept as plain ints. TInstelling is the
 * exception in its key, as it has no Id but is identified by a text, for which it supplies two
 * static functions that read and write that key.
 */
#pragma once
// Entities of settings, messages, website and audit, members in the server's declaration order. Include uEntities.h, which
// gives every entity (references need the referenced class complete).

#include "uEntitiesBasis.h"

// Server table "instellingen".
struct TInstelling {
    KVL_VELDEN(TInstelling,
        (Sleutel, QString),
        (Waarde, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"Instelling";
    // Returns Sleutel as the key, in the place where the other records have an int Id.
    static QString KvlSleutel(const TInstelling& e) { return e.Sleutel; }
    // Writes the key into the record it is given by reference and leaves Waarde untouched, so a
    // reused record keeps its old value until that is set too.
    static void KvlZetSleutel(TInstelling& e, const QString& s) { e.Sleutel = s; }
};

// Server table "mail_footers".
struct TMailFooter {
    // GeldigVan and GeldigTot are optional separately, so a period may be open on either side and
    // a date check must treat each bound on its own. Html is a blob while Tekst is a string.
    KVL_VELDEN(TMailFooter,
        (Id, int),
        (Naam, QString),
        (Tekst, std::optional<QString>),
        (Logo, kvl::TBlob),
        (LogoType, std::optional<QString>),
        (Html, kvl::TBlob),
        (Standaard, bool),
        (GeldigVan, std::optional<QDate>),
        (GeldigTot, std::optional<QDate>),
        (Actief, bool))
    static constexpr const char16_t* EntiteitSet = u"MailFooter";
};

// Server table "berichtlog".
struct TBerichtLog {
    // KlantNaam is stored next to KlantId, so an entry keeps its own name text when the client
    // record is later renamed.
    KVL_VELDEN(TBerichtLog,
        (Id, int),
        (KlantId, int),
        (KlantNaam, QString),
        (Soort, QString),
        (Kanaal, QString),
        (Ontvanger, QString),
        (Onderwerp, QString),
        (Verzonden, QDateTime),
        (Status, QString),
        (Fout, std::optional<QString>),
        (Referentie, std::optional<QString>),
        (MailingId, int))
    static constexpr const char16_t* EntiteitSet = u"BerichtLog";
};

// Server table "mailings".
struct TMailing {
    // The three counts are stored numbers, not derived ones: with 100 recipients and 97 sent,
    // AantalMislukt becomes 3 only when code sets it.
    KVL_VELDEN(TMailing,
        (Id, int),
        (Naam, QString),
        (Onderwerp, QString),
        (Tekst, std::optional<QString>),
        (Segment, QString),
        (SegmentParam, std::optional<QString>),
        (AangemaaktOp, QDateTime),
        (AangemaaktDoor, std::optional<QString>),
        (VerzondenOp, std::optional<QDateTime>),
        (Status, QString),
        (AantalOntvangers, int),
        (AantalVerzonden, int),
        (AantalMislukt, int))
    static constexpr const char16_t* EntiteitSet = u"Mailing";
};

// Server table "website_afbeeldingen".
struct TWebsiteAfbeelding {
    KVL_VELDEN(TWebsiteAfbeelding,
        (Id, int),
        (Naam, QString),
        (MimeType, QString),
        (Gewijzigd, QDateTime),
        (Inhoud, kvl::TBlob))
    static constexpr const char16_t* EntiteitSet = u"WebsiteAfbeelding";
};

// Server table "website_acties".
struct TWebsiteActie {
    // Van and Tot are plain dates, unlike the optional bounds of TMailFooter, so an open end
    // cannot be expressed by an empty value.
    KVL_VELDEN(TWebsiteActie,
        (Id, int),
        (Titel, QString),
        (Ondertitel, std::optional<QString>),
        (Tekst, std::optional<QString>),
        (Van, QDate),
        (Tot, QDate),
        (Actief, bool),
        (Weergave, QString),
        (KnopTekst, std::optional<QString>),
        (KnopLink, std::optional<QString>),
        (Kleur, std::optional<QString>),
        (Volgorde, int),
        (AfbeeldingType, std::optional<QString>),
        (AfbeeldingVersie, int),
        (Afbeelding, kvl::TBlob),
        (Gewijzigd, QDateTime),
        (GewijzigdDoor, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"WebsiteActie";
};

// Server table "audit_log".
struct TAuditLog {
    // User and device are kept as texts, so an entry can be read without looking up another
    // record.
    KVL_VELDEN(TAuditLog,
        (Id, int),
        (Tijdstip, QDateTime),
        (Gebruiker, QString),
        (Actie, QString),
        (Details, std::optional<QString>),
        (ApparaatSoort, std::optional<QString>),
        (ApparaatId, std::optional<QString>),
        (ApparaatNaam, std::optional<QString>),
        (IpAdres, std::optional<QString>))
    static constexpr const char16_t* EntiteitSet = u"AuditLog";
};

#define KVL_ENTITIES_OVERIG \
    TInstelling, TMailFooter, TBerichtLog, TMailing, TWebsiteAfbeelding, \
    TWebsiteActie, TAuditLog
KVL_RECORDS_ELDERS(KVL_ENTITIES_OVERIG)
