#pragma once
// Transfer records of signing in, terms, linking a device, server
// administration, the agenda, the roster and travel. Plain values: one member
// list gives each record its order and its JSON form; a child list is an
// owned vector that is always present, empty when the server sends none.
// States and kinds travel as texts, so nothing here is optional or an enum.

#include "uJsonVelden.h"

// The answer to a sign-in step.
struct TLoginResult {
    KVL_VELDEN(TLoginResult,
        (Token, QString),
        (VolledigeNaam, QString),
        (Rol, QString),
        (MedewerkerId, int),
        (MedewerkerNaam, QString),
        (MfaStap, QString),
        (MfaTicket, QString),
        (MfaMethode, QString),
        (MfaMelding, QString),
        (VoorwaardenNodig, bool))
};

// A user of the practice as the users screen shows it.
struct TGebruikerInfo {
    KVL_VELDEN(TGebruikerInfo,
        (Id, int),
        (Gebruikersnaam, QString),
        (VolledigeNaam, QString),
        (Rol, QString),
        (MedewerkerId, int),
        (MedewerkerNaam, QString),
        (Actief, bool),
        (MfaMethode, QString),
        (Email, QString))
};

// The kind of account deletion and its explanation.
struct TAccountVerwijderInfo {
    KVL_VELDEN(TAccountVerwijderInfo,
        (Soort, QString),
        (Uitleg, QString))
};

// Setting up two-step verification.
struct TMfaInstelInfo {
    KVL_VELDEN(TMfaInstelInfo,
        (Methode, QString),
        (Geheim, QString),
        (OtpUri, QString),
        (Melding, QString))
};

// Whether the user must and may accept the terms, with title, version and text of the general
// terms (Av...) and of the processing agreement (Vwo...), and the last acceptance.
struct TVoorwaardenStatus {
    KVL_VELDEN(TVoorwaardenStatus,
        (Nodig, bool),
        (MagAkkoord, bool),
        (Versie, QString),
        (Uitleg, QString),
        (AvTitel, QString),
        (AvVersie, QString),
        (AvTekst, QString),
        (VwoTitel, QString),
        (VwoVersie, QString),
        (VwoTekst, QString),
        (LaatsteAkkoord, QString))
};

// A practice offered after e-mail and code when a device is linked.
struct TStartPraktijk {
    KVL_VELDEN(TStartPraktijk,
        (Code, QString),
        (Naam, QString),
        (Gebruikersnaam, QString))
};

// The result of creating a new practice.
struct TStartResultaat {
    KVL_VELDEN(TStartResultaat,
        (AdministratieCode, QString),
        (PraktijkNaam, QString),
        (Gebruikersnaam, QString),
        (Melding, QString))
};

// The server's version, start time, platform, disk space, folders, update and backup switches and
// database figures.
struct TBeheerServerInfo {
    KVL_VELDEN(TBeheerServerInfo,
        (Versie, QString),
        (VersieTekst, QString),
        (Gestart, QDateTime),
        (Platform, QString),
        (Programma, QString),
        (VorigeVersie, bool),
        (SchijfTotaalMB, qint64),
        (SchijfVrijMB, qint64),
        (WebMap, QString),
        (BackupMap, QString),
        (UpdatesToegestaan, bool),
        (BackupVersleuteld, bool),
        (DatabaseVersie, QString),
        (AantalAdministraties, int),
        (DatabaseMap, QString),
        (DatabaseGrootteMB, qint64),
        (DatabaseSchijfTotaalMB, qint64),
        (DatabaseSchijfVrijMB, qint64),
        (BackupSchijfTotaalMB, qint64),
        (BackupSchijfVrijMB, qint64))
};

// The settings of the outside AI service (address, models for reading, text and speech, whether a
// key is set and how it ends, and how many practices use their own key).
struct TBeheerMistral {
    KVL_VELDEN(TBeheerMistral,
        (ApiUrl, QString),
        (OcrModel, QString),
        (TekstModel, QString),
        (SpraakModel, QString),
        (SleutelIngesteld, bool),
        (SleutelEinde, QString),
        (Bron, QString),
        (PraktijkenMetEigenSleutel, int))
};

// One administration (practice) on the server.
struct TBeheerAdministratie {
    KVL_VELDEN(TBeheerAdministratie,
        (Code, QString),
        (Naam, QString),
        (DatabaseNaam, QString),
        (Actief, bool),
        (AangemaaktOp, QDateTime),
        (GrootteMB, double),
        (AantalGebruikers, int),
        (Server, QString),
        (AanmeldEmail, QString))
};

// One server log file.
struct TBeheerLogBestand {
    KVL_VELDEN(TBeheerLogBestand,
        (Naam, QString),
        (Grootte, qint64),
        (Datum, QDateTime))
};

// One user of an administration.
struct TBeheerGebruiker {
    KVL_VELDEN(TBeheerGebruiker,
        (Id, int),
        (Gebruikersnaam, QString),
        (VolledigeNaam, QString),
        (Rol, QString),
        (Actief, bool),
        (MfaMethode, QString))
};

// One backup file.
struct TBeheerBackup {
    KVL_VELDEN(TBeheerBackup,
        (Naam, QString),
        (Grootte, qint64),
        (Datum, QDateTime))
};

// One chunk of a file: position, total size and the chunk in Base64.
struct TBeheerBestandDeel {
    KVL_VELDEN(TBeheerBestandDeel,
        (Positie, qint64),
        (Totaal, qint64),
        (InhoudBase64, QString))
};

// A period in which an employee is not available, with the reason.
struct TTijdvak {
    KVL_VELDEN(TTijdvak,
        (Start, QDateTime),
        (Eind, QDateTime),
        (Reden, QString))
};

// One employee on one day of the weekly roster.
struct TRoosterCel {
    KVL_VELDEN(TRoosterCel,
        (MedewerkerId, int),
        (MedewerkerNaam, QString),
        (Datum, QDateTime),
        (Werk, QString),
        (Online, QString),
        (OnlineBlokken, QString),
        (Pauze, QString),
        (PauzeMinuten, int),
        (Afwijkend, bool),
        (Opmerking, QString),
        (WerkMinuten, int),
        (OnlineMinuten, int),
        (AfwezigMinuten, int),
        (Afwezigheid, QString),
        (AfwezigSoort, QString))
};

// One appointment as the agenda shows it.
struct TAgendaItem {
    KVL_VELDEN(TAgendaItem,
        (AfspraakId, int),
        (StartTijd, QDateTime),
        (EindTijd, QDateTime),
        (KlantId, int),
        (KlantNaam, QString),
        (Behandeling, QString),
        (MedewerkerId, int),
        (MedewerkerNaam, QString),
        (Kleur, QString),
        (Status, QString),
        (Locatie, QString),
        (Notitie, QString),
        (Adres, QString),
        (Postcode, QString),
        (Plaats, QString),
        (Telefoon, QString),
        (VestigingId, int),
        (VestigingNaam, QString),
        (KamerId, int),
        (KamerNaam, QString),
        (BehandelingTypeId, int),
        (NieuweKlant, bool),
        (ReeksId, int),
        (HerinneringVerzonden, bool),
        (ContactOntbreekt, bool),
        (Spiekbriefje, QString))
};

// One stop of a travel day.
struct TReisStop {
    KVL_VELDEN(TReisStop,
        (Volgorde, int),
        (Soort, QString),
        (AfspraakId, int),
        (Tijd, QDateTime),
        (Omschrijving, QString),
        (Adres, QString),
        (Km, double),
        (Minuten, int),
        (Geschat, bool),
        (Melding, QString))
};

// One travel day of an employee with totals and its stops.
struct TReisDag {
    KVL_VELDEN(TReisDag,
        (Datum, QDateTime),
        (MedewerkerId, int),
        (MedewerkerNaam, QString),
        (TotaalKm, double),
        (TotaalMinuten, int),
        (Geschat, bool),
        (Melding, QString),
        (Stops, std::vector<TReisStop>))
};

// One entry of the waiting list.
struct TWachtlijstInfo {
    KVL_VELDEN(TWachtlijstInfo,
        (Id, int),
        (KlantId, int),
        (KlantNaam, QString),
        (Telefoon, QString),
        (BehandelingTypeId, int),
        (Behandeling, QString),
        (DuurMinuten, int),
        (MedewerkerId, int),
        (MedewerkerNaam, QString),
        (Toegevoegd, QDateTime),
        (VanafDatum, QDateTime),
        (Voorkeur, QString),
        (Notitie, QString))
};

// The result of repeating an appointment: the series id, how many were made and the dates skipped
// as text.
struct THerhaalResultaat {
    KVL_VELDEN(THerhaalResultaat,
        (ReeksId, int),
        (Aangemaakt, int),
        (Overgeslagen, QString))
};

// One booking made online, with its status code and text, amount and whether the client is new.
struct TOnlineBoekingInfo {
    KVL_VELDEN(TOnlineBoekingInfo,
        (Id, int),
        (Aangemaakt, QDateTime),
        (AfspraakStart, QDateTime),
        (KlantNaam, QString),
        (Behandelingen, QString),
        (Status, QString),
        (StatusTekst, QString),
        (Bedrag, Currency),
        (NieuweKlant, bool),
        (GeannuleerdDoor, QString),
        (Melding, QString),
        (AfspraakId, int))
};

#define KVL_SERVICE_RECORDS \
    TLoginResult, TGebruikerInfo, TAccountVerwijderInfo, TMfaInstelInfo, TVoorwaardenStatus, \
    TStartPraktijk, TStartResultaat, TBeheerServerInfo, TBeheerMistral, TBeheerAdministratie, \
    TBeheerLogBestand, TBeheerGebruiker, TBeheerBackup, TBeheerBestandDeel, TTijdvak, \
    TRoosterCel, TAgendaItem, TReisStop, TReisDag, TWachtlijstInfo, \
    THerhaalResultaat, TOnlineBoekingInfo
KVL_RECORDS_ELDERS(KVL_SERVICE_RECORDS)
