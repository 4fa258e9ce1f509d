#pragma once
// Transfer records of purchasing, stock and packing slips.

#include "uJsonVelden.h"

// One purchase document, with a preview picture in Base64 and whether it may be a duplicate.
struct TInkoopDocumentInfo {
    KVL_VELDEN(TInkoopDocumentInfo,
        (Id, int),
        (InkoopFactuurId, int),
        (VasteLastId, int),
        (Soort, QString),
        (Bestandsnaam, QString),
        (MimeType, QString),
        (Grootte, int),
        (Omschrijving, QString),
        (Ontvangen, QDateTime),
        (MogelijkDubbel, bool),
        (VoorbeeldBase64, QString))
};

// The costs of one cost type over a period, with the VAT split into fully deductible, pro rata and
// not deductible.
struct TKostenRegel {
    KVL_VELDEN(TKostenRegel,
        (Kostensoort, QString),
        (BedragExclBtw, Currency),
        (BtwBedrag, Currency),
        (BtwVolledig, Currency),
        (BtwNaarRato, Currency),
        (BtwNietAftrekbaar, Currency),
        (BedragInclBtw, Currency),
        (AantalFacturen, int))
};

// The result of reading a purchase document in.
struct TDocumentHerkenning {
    KVL_VELDEN(TDocumentHerkenning,
        (DocumentId, int),
        (InkoopFactuurId, int),
        (DubbelVanFactuurId, int),
        (LeverancierId, int),
        (NieuweLeverancier, bool),
        (LeverancierNaam, QString),
        (Factuurnummer, QString),
        (Factuurdatum, QDateTime),
        (IsKassabon, bool),
        (TotaalExclBtw, Currency),
        (TotaalBtw, Currency),
        (TotaalInclBtw, Currency),
        (AantalRegels, int),
        (Dienst, QString),
        (Waarschuwingen, QString))
};

// One stock location with its branch and employee.
struct TVoorraadLocatieInfo {
    KVL_VELDEN(TVoorraadLocatieInfo,
        (Id, int),
        (Naam, QString),
        (VestigingId, int),
        (VestigingNaam, QString),
        (MedewerkerId, int),
        (MedewerkerNaam, QString),
        (Hoofdlocatie, bool),
        (Standaard, bool),
        (Volgorde, int),
        (Actief, bool))
};

// The stock of one product at one location.
struct TVoorraadStandInfo {
    KVL_VELDEN(TVoorraadStandInfo,
        (ProductId, int),
        (ProductNaam, QString),
        (Barcode, QString),
        (LocatieId, int),
        (LocatieNaam, QString),
        (VestigingNaam, QString),
        (Aantal, int),
        (MinimumVoorraad, int),
        (Actief, bool))
};

// One line of a packing slip.
struct TPakbonRegelInfo {
    KVL_VELDEN(TPakbonRegelInfo,
        (Id, int),
        (Volgorde, int),
        (ProductId, int),
        (ProductNaam, QString),
        (Omschrijving, QString),
        (Artikelcode, QString),
        (Aantal, int),
        (Inkoopprijs, Currency))
};

// A packing slip with totals, the matched purchase invoice, its document, warnings and lines.
struct TPakbonInfo {
    KVL_VELDEN(TPakbonInfo,
        (Id, int),
        (LeverancierId, int),
        (LeverancierNaam, QString),
        (Pakbonnummer, QString),
        (Bestelnummer, QString),
        (Datum, QDateTime),
        (LocatieId, int),
        (LocatieNaam, QString),
        (Ontvangen, bool),
        (OntvangenOp, QDateTime),
        (OntvangenDoor, QString),
        (InkoopFactuurId, int),
        (InkoopFactuurOmschrijving, QString),
        (Notitie, QString),
        (AantalRegels, int),
        (AantalStuks, int),
        (DocumentId, int),
        (DocumentMimeType, QString),
        (Waarschuwingen, QString),
        (Regels, std::vector<TPakbonRegelInfo>))
};

// The small picture of one article in Base64.
struct TArtikelVoorbeeld {
    KVL_VELDEN(TArtikelVoorbeeld,
        (ProductId, int),
        (FotoKleinBase64, QString))
};

#define KVL_SERVICE_RECORDS_INKOOP \
    TInkoopDocumentInfo, TKostenRegel, TDocumentHerkenning, TVoorraadLocatieInfo, TVoorraadStandInfo, \
    TPakbonRegelInfo, TPakbonInfo, TArtikelVoorbeeld
KVL_RECORDS_ELDERS(KVL_SERVICE_RECORDS_INKOOP)
