/*
 * Declares typed client calls for five contracts that share their keys: ProductId runs through
 * purchase lines, stock and prices, and PakbonId through purchasing and stock. File contents are
 * passed as Base64 text, with the MIME type beside it. Many changes answer with nothing or a text,
 * so a screen that needs the new state has to read it again with one of the GET calls.
 */
#pragma once
// Contracts of purchasing, stock, the bank, prices and the ledger.

#include "uServiceRecordsInkoop.h"
#include "uServiceRecordsRapport.h"
#include "uXDataClient.h"

// Purchase invoices: documents, lines, booking, payment, fixed costs and the automatic read-in.
class IInkoopService : public TServiceProxy {
public:
    // A document can be added for an invoice or a fixed cost, and KoppelDocument ties it to an
    // invoice later. Calls on a line need both the InkoopFactuurId and the RegelId. KoppelArtikel
    // names the article by ProductId, ScanArtikel by its Ean. CorrigeerRegel takes the net amount,
    // the percentage and the VAT amount separately, for instance 100,00, 21 and 21,00, so the
    // caller must keep the three in step. LeesDocumentIn works on a document the server already
    // has; ScanEnMaakConcept brings the contents along.
    KVL_CONTRACT(IInkoopService, "inkoop")
    KVL_POST(VoegDocumentToe, int, (InkoopFactuurId, int), (VasteLastId, int), (Soort, QString),
             (Bestandsnaam, QString), (MimeType, QString), (Omschrijving, QString), (InhoudBase64, QString))
    KVL_POST(KoppelDocument, void, (DocumentId, int), (InkoopFactuurId, int))
    KVL_POST(VerwijderDocument, void, (DocumentId, int))
    KVL_GET(Documenten, std::vector<TInkoopDocumentInfo>, (InkoopFactuurId, int))
    KVL_GET(VasteLastDocumenten, std::vector<TInkoopDocumentInfo>, (VasteLastId, int))
    KVL_GET(OngekoppeldeDocumenten, std::vector<TInkoopDocumentInfo>)
    KVL_POST(Herbereken, void, (InkoopFactuurId, int))
    KVL_POST(WijzigAftrekType, void, (InkoopFactuurId, int), (RegelId, int), (AftrekType, QString))
    KVL_POST(KoppelArtikel, QString, (InkoopFactuurId, int), (RegelId, int), (ProductId, int), (Aantal, double),
             (NieuweNaam, QString))
    KVL_POST(ScanArtikel, QString, (InkoopFactuurId, int), (RegelId, int), (Ean, QString), (Aantal, double),
             (Naam, QString))
    KVL_POST(CorrigeerRegel, QString, (InkoopFactuurId, int), (RegelId, int), (Omschrijving, QString),
             (KostensoortId, int), (BedragExclBtw, Currency), (BtwPercentage, double), (BtwBedrag, Currency))
    KVL_POST(Boek, void, (InkoopFactuurId, int))
    KVL_POST(TerugNaarConcept, void, (InkoopFactuurId, int))
    KVL_POST(RegistreerBetaling, void, (InkoopFactuurId, int), (Datum, QDateTime), (Betaalwijze, QString))
    KVL_POST(GenereerVasteLasten, int, (TotDatum, QDateTime))
    KVL_GET(HerkenningStatus, QString)
    KVL_POST(LeesDocumentIn, std::optional<TDocumentHerkenning>, (DocumentId, int), (MaakConcept, bool))
    KVL_POST(ScanEnMaakConcept, std::optional<TDocumentHerkenning>, (Soort, QString), (Bestandsnaam, QString),
             (MimeType, QString), (InhoudBase64, QString))
    KVL_GET(PakbonnenVoorFactuur, std::vector<TPakbonInfo>, (InkoopFactuurId, int))
    KVL_POST(KoppelPakbon, QString, (InkoopFactuurId, int), (PakbonId, int))
    KVL_POST(OntkoppelPakbon, QString, (InkoopFactuurId, int), (PakbonId, int))
    KVL_POST(ZetVoorraadLocatie, QString, (InkoopFactuurId, int), (LocatieId, int))
    KVL_POST(ZetArtikelFoto, void, (ProductId, int), (MimeType, QString), (InhoudBase64, QString))
    KVL_POST(ZetArtikelInfo, void, (ProductId, int), (Bestandsnaam, QString), (MimeType, QString),
             (InhoudBase64, QString))
    KVL_GET(VoorbeeldStatus, QString)
    KVL_GET(KostenPerKostensoort, std::vector<TKostenRegel>, (VanDatum, QDateTime), (TotDatum, QDateTime))
};

// Stock per location, corrections, transfers, article pictures and packing slips.
class IVoorraadService : public TServiceProxy {
public:
    // Both correction calls take the new count, not the difference: to go from 10 to 7, pass 7.
    // Overboeken takes the number to move instead. SlaLocatieOp has a parameter for each field, so
    // the unchanged ones must be filled in as well. ZetArtikelFoto and ZetArtikelInfo have the
    // same parameters as in IInkoopService but go to another route, so a change to their shape
    // concerns both classes. Scanning and linking on a packing slip return the slip, which can be
    // empty, so a screen can show the result without another read.
    KVL_CONTRACT(IVoorraadService, "voorraad")
    KVL_GET(ArtikelVoorbeelden, std::vector<TArtikelVoorbeeld>)
    KVL_POST(ZetArtikelFoto, void, (ProductId, int), (MimeType, QString), (InhoudBase64, QString))
    KVL_POST(ZetArtikelInfo, void, (ProductId, int), (Bestandsnaam, QString), (MimeType, QString),
             (InhoudBase64, QString))
    KVL_POST(VoorraadCorrectie, void, (ProductId, int), (NieuweVoorraad, int), (Reden, QString))
    KVL_POST(WijzigArtikelVeld, void, (ProductId, int), (Veld, QString), (Waarde, QString))
    KVL_GET(Locaties, std::vector<TVoorraadLocatieInfo>, (AlleenActief, bool))
    KVL_POST(SlaLocatieOp, int, (Id, int), (Naam, QString), (VestigingId, int), (MedewerkerId, int),
             (Standaard, bool), (Actief, bool), (Volgorde, int))
    KVL_GET(Standen, std::vector<TVoorraadStandInfo>, (ProductId, int), (LocatieId, int), (VestigingId, int))
    KVL_GET(LocatieVoorVerkoop, std::optional<TVoorraadLocatieInfo>, (KlantId, int), (Datum, QDateTime),
            (MedewerkerId, int))
    KVL_POST(Overboeken, QString, (ProductId, int), (VanLocatieId, int), (NaarLocatieId, int), (Aantal, int),
             (Notitie, QString))
    KVL_POST(CorrectieOpLocatie, QString, (ProductId, int), (LocatieId, int), (NieuwAantal, int), (Reden, QString))
    KVL_GET(Pakbonnen, std::vector<TPakbonInfo>, (VanDatum, QDateTime), (TotDatum, QDateTime), (Status, int),
            (LeverancierId, int))
    KVL_GET(Pakbon, std::optional<TPakbonInfo>, (Id, int))
    KVL_POST(SlaPakbonOp, int, (Pakbon, TPakbonInfo))
    KVL_POST(OntvangPakbon, QString, (Id, int))
    KVL_POST(PakbonTerug, QString, (Id, int))
    KVL_POST(VerwijderPakbon, void, (Id, int))
    KVL_POST(ScanPakbon, std::optional<TPakbonInfo>, (PakbonId, int), (LocatieId, int), (Bestandsnaam, QString),
             (MimeType, QString), (InhoudBase64, QString), (Lezen, bool))
    KVL_POST(PakbonScanArtikel, std::optional<TPakbonInfo>, (PakbonId, int), (Code, QString), (Aantal, int))
    KVL_POST(KoppelPakbonArtikel, std::optional<TPakbonInfo>, (PakbonId, int), (RegelId, int), (ProductId, int),
             (NieuweNaam, QString))
    KVL_GET(PakbonDocument, QString, (PakbonId, int))
};

// The bank link: connections, accounts, transactions and their matching.
class IBankService : public TServiceProxy {
public:
    // KoppelingId, RekeningId and TransactieId are all plain ints, so the compiler does not catch
    // a swap. In Koppel the Id means nothing without Soort, which says what kind of record it
    // points to. KoppelMeerdere takes its lines as JSON text and AccepteerVoorstellen its ids as
    // one text, so mistakes in their form show up only at run time. Afletteren does the matching
    // when called; ZetAutomatischAfletteren only changes the setting that AutomatischAfletteren
    // reads.
    KVL_CONTRACT(IBankService, "bank")
    KVL_GET(Status, std::optional<TBankStatus>)
    KVL_GET(Koppelingen, std::vector<TBankKoppelingInfo>)
    KVL_GET(Rekeningen, std::vector<TBankRekeningInfo>)
    KVL_GET(Transacties, std::vector<TBankTransactieInfo>, (RekeningId, int), (VanDatum, QDateTime),
            (TotDatum, QDateTime), (StatusFilter, QString), (Zoek, QString))
    KVL_POST(StartKoppeling, QString, (Bank, QString), (Omschrijving, QString), (Iban, QString))
    KVL_POST(Synchroniseer, QString, (KoppelingId, int))
    KVL_POST(VerbreekKoppeling, QString, (KoppelingId, int))
    KVL_POST(ZetRekeningActief, void, (RekeningId, int), (Actief, bool))
    KVL_POST(ZetTransactieStatus, void, (TransactieId, int), (NieuweStatus, QString), (Opmerking, QString))
    KVL_POST(Afletteren, QString, (Automatisch, bool))
    KVL_GET(Kandidaten, std::vector<TBankKandidaat>, (TransactieId, int))
    KVL_POST(Koppel, QString, (TransactieId, int), (Soort, QString), (Id, int))
    KVL_POST(KoppelMeerdere, QString, (TransactieId, int), (RegelsJson, QString))
    KVL_POST(AccepteerVoorstellen, QString, (TransactieIds, QString))
    KVL_POST(Ontkoppel, QString, (TransactieId, int))
    KVL_GET(AutomatischAfletteren, bool)
    KVL_POST(ZetAutomatischAfletteren, void, (Aan, bool))
};

// The cost-based price calculation of treatments and articles.
class IPrijsService : public TServiceProxy {
public:
    // ZetInstellingen takes the whole TPrijsInstellingen, so read it with Instellingen, change the
    // copy and send all of it back; that read can give none. ZetMateriaal finds its entry by
    // treatment and product together, and Aantal is a double, so a treatment can use 0.25 of a
    // pack. NeemBehandelingOver ends in two bools whose order matters: true, false selects Salon
    // and leaves out AanHuis.
    KVL_CONTRACT(IPrijsService, "prijzen")
    KVL_GET(Instellingen, std::optional<TPrijsInstellingen>)
    KVL_POST(ZetInstellingen, void, (Waarden, TPrijsInstellingen))
    KVL_GET(Kostenopbouw, std::optional<TPrijsKostenopbouw>)
    KVL_GET(Behandelingen, std::vector<TPrijsBehandeling>)
    KVL_GET(Artikelen, std::vector<TPrijsArtikel>)
    KVL_GET(Materialen, std::vector<TPrijsMateriaal>, (BehandelingTypeId, int))
    KVL_POST(ZetMateriaal, void, (BehandelingTypeId, int), (ProductId, int), (Aantal, double))
    KVL_POST(NeemBehandelingOver, QString, (BehandelingTypeId, int), (Salon, bool), (AanHuis, bool))
    KVL_POST(NeemArtikelOver, QString, (ProductId, int))
};

// Posting and reporting the ledger, the pro-rata VAT correction, memorial entries and the audit
// file.
class IGrootboekService : public TServiceProxy {
public:
    // ProRata only reads, and BoekProRata posts with the same three parameters; pass the same
    // values to both, or the posted figures differ from those the user saw. VerwerkAlles and
    // HerboekPeriode have the same signature, so calling the wrong one still compiles.
    // BoekMemoriaal takes its lines as JSON text and returns an int, while VerwijderPost removes
    // an entry by its JournaalpostId. VerwerkAlles, HerboekPeriode, ProRata and Auditfile can come
    // back empty, so test them before use.
    KVL_CONTRACT(IGrootboekService, "grootboek")
    KVL_POST(VerwerkAlles, std::optional<TGrootboekResultaat>, (VanDatum, QDateTime), (TotDatum, QDateTime))
    KVL_POST(HerboekPeriode, std::optional<TGrootboekResultaat>, (VanDatum, QDateTime), (TotDatum, QDateTime))
    KVL_GET(Saldi, std::vector<TRekeningSaldo>, (VanDatum, QDateTime), (TotDatum, QDateTime))
    KVL_GET(Mutaties, std::vector<TGrootboekMutatie>, (RekeningId, int), (VanDatum, QDateTime), (TotDatum, QDateTime))
    KVL_GET(ProRata, std::optional<TProRataResultaat>, (VanDatum, QDateTime), (TotDatum, QDateTime),
            (HandmatigPercentage, int))
    KVL_POST(BoekProRata, QString, (VanDatum, QDateTime), (TotDatum, QDateTime), (HandmatigPercentage, int))
    KVL_POST(BoekMemoriaal, int, (Datum, QDateTime), (Boekstuk, QString), (Omschrijving, QString),
             (RegelsJson, QString), (Beginbalans, bool))
    KVL_POST(VerwijderPost, void, (JournaalpostId, int))
    KVL_GET(Auditfile, std::optional<TAuditfileResultaat>, (VanDatum, QDateTime), (TotDatum, QDateTime))
    KVL_GET(RgsInfo, QString)
    KVL_GET(RgsZoek, std::vector<TRgsItem>, (Zoek, QString), (AlleenEenmanszaak, bool), (Nivo, int))
    KVL_POST(RgsVoorstel, QString, (Overschrijven, bool))
};

