#pragma once
// Transfer records of clients, the dossier and care.

#include "uJsonVelden.h"

// One row of a client's history or of a report.
struct THistorieItem {
    KVL_VELDEN(THistorieItem,
        (Datum, QDateTime),
        (Soort, QString),
        (Titel, QString),
        (Details, QString),
        (Bedrag, Currency),
        (ReferentieId, int))
};

// One document in a client's dossier.
struct TKlantDocumentInfo {
    KVL_VELDEN(TKlantDocumentInfo,
        (Id, int),
        (Datum, QDateTime),
        (Bestandsnaam, QString),
        (MimeType, QString),
        (Grootte, int),
        (Omschrijving, QString),
        (Door, QString))
};

// One dossier photo.
struct TDossierFotoInfo {
    KVL_VELDEN(TDossierFotoInfo,
        (Id, int),
        (Datum, QDateTime),
        (Omschrijving, QString))
};

// One intake form sent to a client, with its state and the answers as a JSON text.
struct TIntakeInzendingInfo {
    KVL_VELDEN(TIntakeInzendingInfo,
        (Id, int),
        (FormulierId, int),
        (FormulierNaam, QString),
        (Status, QString),
        (VerstuurdOp, QDateTime),
        (HerinneringOp, QDateTime),
        (IngevuldOp, QDateTime),
        (IngevuldDoor, QString),
        (Antwoorden, QString))
};

// Two clients that may be the same person, with the reason.
struct TDubbelPaar {
    KVL_VELDEN(TDubbelPaar,
        (KlantId1, int),
        (Naam1, QString),
        (Info1, QString),
        (KlantId2, int),
        (Naam2, QString),
        (Info2, QString),
        (Reden, QString))
};

// A treatment without report.
struct TLeegVerslag {
    KVL_VELDEN(TLeegVerslag,
        (KlantId, int),
        (KlantNaam, QString),
        (Datum, QDateTime),
        (Behandeling, QString),
        (FactuurNummer, QString),
        (Medewerker, QString))
};

// The result of an AI photo analysis.
struct TAiResultaat {
    KVL_VELDEN(TAiResultaat,
        (AnalyseId, int),
        (Provider, QString),
        (Bron, QString),
        (Samenvatting, QString),
        (TopNaam, QString),
        (TopZekerheid, double),
        (Waarschuwing, QString))
};

// The proposal made from a dictation.
struct TSpraakVoorstel {
    KVL_VELDEN(TSpraakVoorstel,
        (NotitieId, int),
        (VoetenkaartId, int),
        (Transcriptie, QString),
        (Verslag, QString),
        (Samenvatting, QString),
        (Onduidelijk, QString),
        (MarkeringenJson, QString),
        (AantalMarkeringen, int),
        (Dienst, QString))
};

// The result of processing a dictation proposal: foot chart, treatment, markings added and
// changed, message.
struct TSpraakResultaat {
    KVL_VELDEN(TSpraakResultaat,
        (VoetenkaartId, int),
        (BehandelingId, int),
        (Nieuw, int),
        (Bijgewerkt, int),
        (Melding, QString))
};

// One risk-inventory form.
struct TRiabFormulierInfo {
    KVL_VELDEN(TRiabFormulierInfo,
        (Id, int),
        (KlantId, int),
        (Aangemaakt, QDateTime),
        (Ingevuld, QDateTime),
        (Status, QString),
        (Versie, int),
        (KopieVan, int),
        (Gebruiker, QString),
        (MedewerkerNaam, QString),
        (MedewerkerFunctie, QString),
        (Risicovoet, bool),
        (Doorverwijzen, bool),
        (Sims, int),
        (Zorgprofiel, int),
        (AantalWaarschuwingen, int),
        (VolgendeScreening, QDateTime),
        (AntwoordenJson, QString))
};

// The state of the ZorgMail link.
struct TZorgMailStatus {
    KVL_VELDEN(TZorgMailStatus,
        (Ingesteld, bool),
        (Klantnummer, QString),
        (Adres, QString),
        (SleutelIngesteld, bool),
        (LaatsteOphaal, QString),
        (Ongelezen, int),
        (Melding, QString))
};

// One ZorgMail message.
struct TZorgMailBerichtInfo {
    KVL_VELDEN(TZorgMailBerichtInfo,
        (Id, int),
        (Richting, QString),
        (Van, QString),
        (Aan, QString),
        (Onderwerp, QString),
        (Tekst, QString),
        (Datum, QDateTime),
        (Gelezen, bool),
        (KlantId, int),
        (KlantNaam, QString),
        (Status, QString),
        (Fout, QString),
        (AantalBijlagen, int),
        (PlanStatus, QString))
};

// One attachment of a ZorgMail message.
struct TZorgMailBijlageInfo {
    KVL_VELDEN(TZorgMailBijlageInfo,
        (Id, int),
        (Bestandsnaam, QString),
        (MimeType, QString),
        (Grootte, int))
};

// One entry of the ZorgMail address book.
struct TZorgMailAdres {
    KVL_VELDEN(TZorgMailAdres,
        (Naam, QString),
        (Adres, QString),
        (Organisatie, QString),
        (Plaats, QString),
        (Details, QString))
};

#define KVL_SERVICE_RECORDS_KLANT \
    THistorieItem, TKlantDocumentInfo, TDossierFotoInfo, TIntakeInzendingInfo, TDubbelPaar, \
    TLeegVerslag, TAiResultaat, TSpraakVoorstel, TSpraakResultaat, TRiabFormulierInfo, \
    TZorgMailStatus, TZorgMailBerichtInfo, TZorgMailBijlageInfo, TZorgMailAdres
KVL_RECORDS_ELDERS(KVL_SERVICE_RECORDS_KLANT)
