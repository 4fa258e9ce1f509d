#pragma once
// Contracts of the client file, dictation, the risk inventory and care.

#include "uServiceRecordsKlant.h"
#include "uXDataClient.h"

// Documents, photos and intake forms of a client. File contents travel as Base64 texts.
class IKlantDossierService : public TServiceProxy {
public:
    KVL_CONTRACT(IKlantDossierService, "klantdossier")
    KVL_GET(Documenten, std::vector<TKlantDocumentInfo>, (KlantId, int))
    KVL_POST(DocumentToevoegen, int, (KlantId, int), (Bestandsnaam, QString), (Omschrijving, QString),
             (InhoudBase64, QString))
    KVL_GET(DocumentInhoud, QString, (Id, int))
    KVL_POST(DocumentVerwijderen, void, (Id, int))
    KVL_GET(Fotos, std::vector<TDossierFotoInfo>, (KlantId, int))
    KVL_GET(FotoInhoud, QString, (Id, int))
    KVL_GET(FotoWeergave, QString, (Id, int), (MaxPixels, int))
    KVL_GET(IntakeInzendingen, std::vector<TIntakeInzendingInfo>, (KlantId, int))
    KVL_GET(IntakeVragen, QString, (FormulierId, int))
    KVL_POST(IntakeVersturen, QString, (KlantId, int), (FormulierId, int))
    KVL_POST(IntakeInvullen, int, (KlantId, int), (FormulierId, int), (InzendingId, int), (Antwoorden, QString))
};

// Possible duplicate clients, merging, treatments without report, and the short warning
// about a client.
class IKlantBeheerService : public TServiceProxy {
public:
    KVL_CONTRACT(IKlantBeheerService, "klantbeheer")
    KVL_GET(Dubbelen, std::vector<TDubbelPaar>)
    KVL_POST(NietDubbel, void, (KlantId1, int), (KlantId2, int))
    KVL_POST(Samenvoegen, QString, (BehoudId, int), (WegId, int))
    KVL_GET(LegeVerslagen, std::vector<TLeegVerslag>, (Van, QDateTime), (Tot, QDateTime))
    KVL_GET(Spiekbriefje, QString, (KlantId, int), (Kassa, bool))
};

// A client's history (empty kind: everything), products sold, and the report for another care
// provider.
class IDossierService : public TServiceProxy {
public:
    KVL_CONTRACT(IDossierService, "dossier")
    KVL_GET(KlantHistorie, std::vector<THistorieItem>, (KlantId, int), (Soort, QString))
    KVL_GET(VerkochteProducten, std::vector<THistorieItem>, (KlantId, int))
    KVL_GET(ZorgverlenerRapport, std::vector<THistorieItem>, (KlantId, int), (BestemdVoor, QString),
            (AangevraagdDoor, QString))
};

// The practice's ZorgMail mailbox and the treatment-plan import from a message.
class IZorgMailService : public TServiceProxy {
public:
    KVL_CONTRACT(IZorgMailService, "zorgmail")
    KVL_GET(Status, std::optional<TZorgMailStatus>)
    KVL_POST(Test, QString)
    KVL_POST(Ophalen, QString)
    KVL_GET(Berichten, std::vector<TZorgMailBerichtInfo>, (Map, QString), (Zoek, QString), (KlantId, int))
    KVL_GET(Bericht, std::optional<TZorgMailBerichtInfo>, (Id, int))
    KVL_GET(Bijlagen, std::vector<TZorgMailBijlageInfo>, (BerichtId, int))
    KVL_GET(BijlageInhoud, QString, (Id, int))
    KVL_POST(Verstuur, QString, (Aan, QString), (Onderwerp, QString), (Tekst, QString), (KlantId, int),
             (BijlageNaam, QString), (BijlageBase64, QString), (DocumentId, int))
    KVL_POST(KoppelKlant, void, (BerichtId, int), (KlantId, int))
    KVL_POST(BijlageNaarDossier, int, (BijlageId, int), (KlantId, int), (Omschrijving, QString))
    KVL_GET(Adresboek, std::vector<TZorgMailAdres>, (Zoek, QString))
    KVL_POST(LeesBehandelplan, QString, (BerichtId, int), (Opnieuw, bool))
    KVL_POST(PlanBehandelplan, QString, (Json, QString))
    KVL_POST(VerwerkBehandelplan, QString, (BerichtId, int), (Json, QString))
    KVL_POST(NegeerBehandelplan, void, (BerichtId, int))
};

// The care claims of a client in a year.
class IDeclaratieService : public TServiceProxy {
public:
    KVL_CONTRACT(IDeclaratieService, "declaratie")
    KVL_GET(DeclaratieOverzicht, std::vector<THistorieItem>, (KlantId, int), (Jaar, int))
};

// Dictation: a recording (WAV as Base64) or a typed text becomes a proposal to process or discard.
class ISpraakService : public TServiceProxy {
public:
    KVL_CONTRACT(ISpraakService, "spraak")
    KVL_GET(Beschikbaar, QString)
    KVL_POST(Transcribeer, std::optional<TSpraakVoorstel>, (KlantId, int), (VoetenkaartId, int),
             (AudioBase64, QString), (MimeType, QString), (DuurSeconden, int))
    KVL_POST(AnalyseerTekst, std::optional<TSpraakVoorstel>, (KlantId, int), (VoetenkaartId, int), (Tekst, QString))
    KVL_POST(Verwerk, std::optional<TSpraakResultaat>, (NotitieId, int), (VoetenkaartId, int), (Verslag, QString),
             (Overslaan, QString))
    KVL_POST(Verwerp, void, (NotitieId, int))
};

// AI analysis of a dossier photo.
class IAiService : public TServiceProxy {
public:
    KVL_CONTRACT(IAiService, "ai")
    KVL_POST(AnalyseerFoto, std::optional<TAiResultaat>, (FotoId, int))
    KVL_GET(Beschikbaar, QString)
};

// Risk-inventory forms of a client; the answers travel as a JSON text.
class IRiabFormulierService : public TServiceProxy {
public:
    KVL_CONTRACT(IRiabFormulierService, "riab-svc")
    KVL_GET(Lijst, std::vector<TRiabFormulierInfo>, (KlantId, int))
    KVL_GET(Haal, std::optional<TRiabFormulierInfo>, (Id, int))
    KVL_POST(Nieuw, int, (KlantId, int))
    KVL_POST(Kopieer, int, (Id, int))
    KVL_POST(SlaOp, void, (Id, int), (AntwoordenJson, QString))
    KVL_POST(SlaEvaluatieOp, void, (Id, int), (AntwoordenJson, QString))
    KVL_POST(Afronden, QString, (Id, int), (AntwoordenJson, QString))
    KVL_POST(Verwijder, void, (Id, int))
    KVL_POST(Voetenkaart, int, (Id, int))
    KVL_GET(VerwijsbriefPdf, QString, (Id, int))
};

