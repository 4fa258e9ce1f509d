/*
 * Declares typed client calls for five server contracts, each a TServiceProxy with its own route
 * segment. Parameter names and their order are part of the agreement with the server, so renaming
 * or moving one here breaks the match. FactuurId links the invoice and PIN calls, while collective
 * invoices start from a GroepId.
 */
#pragma once
// Contracts of invoices, payments, reports and marketing.

#include "uEntities.h"
#include "uServiceRecordsFactuur.h"
#include "uServiceRecordsKlant.h"
#include "uServiceRecordsRapport.h"
#include "uXDataClient.h"

// Invoices made on the server from receipt lines, payments (Wijze: the name of a payment method),
// gift vouchers, credit invoices, PDFs, payment requests and care notes.
class IFactuurService : public TServiceProxy {
public:
    // The three MaakFactuur calls differ in result and parameters: the first returns a text, the
    // other two an int. MaakFactuur2 adds the date and employee, and MaakFactuur3 also the stock
    // location. The calls that return QString carry different things in the same type, such as a
    // PDF or the answer to a mail, so the compiler does not notice when one is taken for another.
    // MaakRestitutieNota can come back empty and must be tested before use.
    KVL_CONTRACT(IFactuurService, "facturen-svc")
    KVL_POST(MaakFactuur, QString, (KlantId, int), (Regels, std::vector<TFactuurRegelInput>), (Opmerking, QString))
    KVL_POST(RegistreerBetaling, void, (FactuurId, int), (Bedrag, Currency), (Wijze, QString))
    KVL_GET(OpenBedrag, Currency, (FactuurId, int))
    KVL_GET(OpenstaandeFacturen, std::vector<TFactuur>)
    KVL_POST(MailFactuur, QString, (FactuurId, int))
    KVL_POST(VerkoopCadeaubon, QString, (KlantId, int), (Waarde, Currency))
    KVL_POST(VerzilverCadeaubon, QString, (FactuurId, int), (Code, QString))
    KVL_POST(MaakCreditFactuur, QString, (FactuurId, int))
    KVL_GET(FactuurPdf, QString, (FactuurId, int))
    KVL_POST(MaakFactuur2, int, (KlantId, int), (Regels, std::vector<TFactuurRegelInput>), (Opmerking, QString),
             (Datum, QDateTime), (MedewerkerId, int))
    KVL_POST(StuurBetaalverzoek, QString, (FactuurId, int))
    KVL_POST(BetaalLink, QString, (FactuurId, int))
    KVL_GET(OpenstaandVanKlant, std::vector<TOpenPost>, (KlantId, int))
    KVL_POST(MaakRestitutieNota, std::optional<TZorgnotaResultaat>, (FactuurId, int), (ZorgtrajectId, int),
             (NieuwNaam, QString), (NieuwStart, QDateTime))
    KVL_GET(ControleerZorgnota, QString, (FactuurId, int))
    KVL_POST(MaakFactuur3, int, (KlantId, int), (Regels, std::vector<TFactuurRegelInput>), (Opmerking, QString),
             (Datum, QDateTime), (MedewerkerId, int), (VoorraadLocatieId, int))
};

// PIN terminals: pairing, and payments started, polled and cancelled.
class IPinService : public TServiceProxy {
public:
    // Status is a GET on the transaction id and can be repeated while a payment runs; Start and
    // Annuleer are POSTs. These results are optional, so test them before reading.
    // RegistreerExtern takes the outcome itself, with Status and Foutcode as texts, instead of a
    // transaction id. Pairing uses a Koppelcode, whereas paying and unpairing use the
    // TerminalCode.
    KVL_CONTRACT(IPinService, "pin")
    KVL_GET(Terminals, std::vector<TPinTerminal>)
    KVL_POST(Start, std::optional<TPinResultaat>, (FactuurId, int), (Bedrag, Currency), (TerminalCode, QString))
    KVL_GET(Status, std::optional<TPinResultaat>, (TransactieId, int))
    KVL_POST(Annuleer, std::optional<TPinResultaat>, (TransactieId, int))
    KVL_POST(RegistreerExtern, std::optional<TPinResultaat>, (FactuurId, int), (Bedrag, Currency),
             (Aanbieder, QString), (Referentie, QString), (TransactieRef, QString), (TerminalCode, QString),
             (Status, QString), (Foutcode, QString))
    KVL_POST(KoppelTerminal, std::optional<TPinTerminal>, (Koppelcode, QString), (Naam, QString))
    KVL_POST(OntkoppelTerminal, bool, (TerminalCode, QString))
};

// Collective invoices of a client group (FactuurIds: ids each followed by ",").
class IVerzamelService : public TServiceProxy {
public:
    // Invoices 12 and 15 go to Maak as "12,15,", with the comma after the last one too.
    // OpenFacturen and Maak take the group; the other calls take the Id of one collective invoice.
    // Both are plain ints, so a mix-up compiles.
    KVL_CONTRACT(IVerzamelService, "verzamel")
    KVL_GET(OpenFacturen, std::vector<TOpenPost>, (GroepId, int))
    KVL_POST(Maak, int, (GroepId, int), (FactuurIds, QString), (Opmerking, QString))
    KVL_GET(Csv, QString, (Id, int))
    KVL_GET(Pdf, QString, (Id, int))
    KVL_POST(Mail, QString, (Id, int))
    KVL_POST(Betaald, void, (Id, int))
    KVL_POST(Verwijder, void, (Id, int))
};

// Revenue, VAT and recall reports, and the total owed by debtors.
class IRapportService : public TServiceProxy {
public:
    // The period is given in two ways: BtwOverzicht takes a year and quarter, BtwPerTarief and
    // BtwAangifte take two dates. HandmatigProRata is an int, so a fraction cannot be sent.
    KVL_CONTRACT(IRapportService, "rapporten")
    KVL_GET(OmzetPerMaand, std::vector<TOmzetRegel>, (Jaar, int))
    KVL_GET(BtwOverzicht, std::vector<TOmzetRegel>, (Jaar, int), (Kwartaal, int))
    KVL_GET(BtwPerTarief, std::vector<TBtwRegel>, (VanDatum, QDateTime), (TotDatum, QDateTime))
    KVL_GET(BtwAangifte, std::optional<TBtwAangifteResult>, (VanDatum, QDateTime), (TotDatum, QDateTime),
            (HandmatigProRata, int))
    KVL_GET(RecallLijst, std::vector<THistorieItem>, (StandaardWeken, int))
    KVL_GET(DebiteurenTotaal, Currency)
};

// Recipients of automatic messages and mailings, sending, the log of sent messages and the
// counts per kind.
class IMarketingService : public TServiceProxy {
public:
    // Testmail carries its own subject and text, so wording can be tried before it is stored.
    // VerstuurMailing sends only an id, so the mailing must already exist on the server.
    KVL_CONTRACT(IMarketingService, "marketing")
    KVL_GET(Voorbeeld, std::vector<TMktOntvanger>, (Soort, QString))
    KVL_GET(SegmentOntvangers, std::vector<TMktOntvanger>, (Segment, QString), (Param, QString))
    KVL_POST(Testmail, QString, (Soort, QString), (Onderwerp, QString), (Tekst, QString), (Aan, QString))
    KVL_POST(VerstuurMailing, QString, (MailingId, int))
    KVL_POST(NuVerwerken, QString)
    KVL_GET(Logboek, std::vector<TBerichtLog>, (Van, QDateTime), (Tot, QDateTime), (Soort, QString),
            (Zoek, QString))
    KVL_GET(Resultaten, std::vector<TMktTelling>, (Van, QDateTime), (Tot, QDateTime))
};

