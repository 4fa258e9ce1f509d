// Every call of the contracts of purchasing, stock, the bank, prices and the ledger, against the fake server.

#include "ContractTabel.h"
#include "uServiceInterfacesInkoop.h"

namespace {

// Answers with every member filled.
constexpr const char* JInkoopDocumentInfo =
    R"({"Id":7,"InkoopFactuurId":7,"VasteLastId":7,"Soort":"tekst","Bestandsnaam":"tekst",)"
    R"("MimeType":"tekst","Grootte":7,"Omschrijving":"tekst","Ontvangen":"2026-03-06T09:30:00",)"
    R"("MogelijkDubbel":true,"VoorbeeldBase64":"tekst"})";

// LeesDocumentIn and ScanEnMaakConcept both answer this record. It has three ids besides that of
// the document, and Waarschuwingen is a single text rather than a list.
constexpr const char* JDocumentHerkenning =
    R"({"DocumentId":7,"InkoopFactuurId":7,"DubbelVanFactuurId":7,"LeverancierId":7,)"
    R"("NieuweLeverancier":true,"LeverancierNaam":"tekst","Factuurnummer":"tekst",)"
    R"("Factuurdatum":"2026-03-06T09:30:00","IsKassabon":true,"TotaalExclBtw":19.95,)"
    R"("TotaalBtw":19.95,"TotaalInclBtw":19.95,"AantalRegels":7,"Dienst":"tekst",)"
    R"("Waarschuwingen":"tekst"})";

// Used both as a list element, by Pakbonnen and PakbonnenVoorFactuur, and as a single object.
// AantalRegels says 7 while Regels has one element, as counts are plain samples and do not
// describe the list. The members stand in the same order as the names in the row of SlaPakbonOp,
// so update the two together.
constexpr const char* JPakbonInfo =
    R"({"Id":7,"LeverancierId":7,"LeverancierNaam":"tekst","Pakbonnummer":"tekst",)"
    R"("Bestelnummer":"tekst","Datum":"2026-03-06T09:30:00","LocatieId":7,"LocatieNaam":"tekst",)"
    R"("Ontvangen":true,"OntvangenOp":"2026-03-06T09:30:00","OntvangenDoor":"tekst",)"
    R"("InkoopFactuurId":7,"InkoopFactuurOmschrijving":"tekst","Notitie":"tekst","AantalRegels":7,)"
    R"("AantalStuks":7,"DocumentId":7,"DocumentMimeType":"tekst","Waarschuwingen":"tekst",)"
    R"("Regels":[{"Id":7,"Volgorde":7,"ProductId":7,"ProductNaam":"tekst","Omschrijving":"tekst",)"
    R"("Artikelcode":"tekst","Aantal":7,"Inkoopprijs":19.95}]})";

// BtwVolledig, BtwNaarRato and BtwNietAftrekbaar each repeat 19.95, together 59.85, while
// BtwBedrag is 19.95 as well. The sample shows the members and not how one follows from another.
constexpr const char* JKostenRegel =
    R"({"Kostensoort":"tekst","BedragExclBtw":19.95,"BtwBedrag":19.95,"BtwVolledig":19.95,)"
    R"("BtwNaarRato":19.95,"BtwNietAftrekbaar":19.95,"BedragInclBtw":19.95,"AantalFacturen":7})";

// FotoKleinBase64 holds "tekst", which is five characters, whereas padded base64 comes in groups
// of four. The sample covers a text member and is no picture to decode.
constexpr const char* JArtikelVoorbeeld =
    R"({"ProductId":7,"FotoKleinBase64":"tekst"})";

// Hoofdlocatie and Standaard are separate flags. SlaLocatieOp sends Standaard but has no parameter
// for Hoofdlocatie.
constexpr const char* JVoorraadLocatieInfo =
    R"({"Id":7,"Naam":"tekst","VestigingId":7,"VestigingNaam":"tekst","MedewerkerId":7,)"
    R"("MedewerkerNaam":"tekst","Hoofdlocatie":true,"Standaard":true,"Volgorde":7,"Actief":true})";

// Aantal and MinimumVoorraad are whole numbers here; in JPrijsMateriaal a member also called
// Aantal is a fraction.
constexpr const char* JVoorraadStandInfo =
    R"({"ProductId":7,"ProductNaam":"tekst","Barcode":"tekst","LocatieId":7,"LocatieNaam":"tekst",)"
    R"("VestigingNaam":"tekst","Aantal":7,"MinimumVoorraad":7,"Actief":true})";

// Banken is a single text despite the plural, so the sample must not turn into a JSON list.
constexpr const char* JBankStatus =
    R"({"Geconfigureerd":true,"Omgeving":"tekst","Melding":"tekst","SyncMinuten":7,)"
    R"("Banken":"tekst"})";

// Four moments share one value, so the name of the member is what tells AangemaaktOp, GekoppeldOp,
// LaatsteSync and ToegangTot apart.
constexpr const char* JBankKoppelingInfo =
    R"({"Id":7,"Bank":"tekst","Omschrijving":"tekst","Status":"tekst",)"
    R"("AangemaaktOp":"2026-03-06T09:30:00","GekoppeldOp":"2026-03-06T09:30:00",)"
    R"("LaatsteSync":"2026-03-06T09:30:00","ToegangTot":"2026-03-06T09:30:00",)"
    R"("LaatsteFout":"tekst","AantalRekeningen":7})";

// KoppelingId refers to the link and Id to the account itself. KoppelingStatus and Status are
// likewise two members, both text.
constexpr const char* JBankRekeningInfo =
    R"({"Id":7,"KoppelingId":7,"KoppelingStatus":"tekst","Iban":"tekst","Naam":"tekst",)"
    R"("Eigenaar":"tekst","Valuta":"tekst","Status":"tekst","Saldo":19.95,)"
    R"("SaldoOp":"2026-03-06T09:30:00","LaatsteSync":"2026-03-06T09:30:00","Actief":true,)"
    R"("AantalNieuw":7})";

// The members that start with Voorstel belong together: a Soort and an Id, as in JBankKandidaat,
// with a whole-number score and a text. Koppeling and AfgeletterdDoor are texts of their own.
constexpr const char* JBankTransactieInfo =
    R"({"Id":7,"RekeningId":7,"RekeningIban":"tekst","Boekdatum":"2026-03-06T09:30:00",)"
    R"("Valutadatum":"2026-03-06T09:30:00","Bedrag":19.95,"Valuta":"tekst","TegenIban":"tekst",)"
    R"("TegenNaam":"tekst","Omschrijving":"tekst","Betalingskenmerk":"tekst",)"
    R"("TransactieType":"tekst","Status":"tekst","Opmerking":"tekst","Koppeling":"tekst",)"
    R"("VoorstelSoort":"tekst","VoorstelId":7,"VoorstelScore":7,"VoorstelTekst":"tekst",)"
    R"("AfgeletterdDoor":"tekst"})";

// Bedrag and VoorstelBedrag are two amounts that have the same sample value. Soort and Id are also
// what Koppel takes, after the id of the transaction.
constexpr const char* JBankKandidaat =
    R"({"Soort":"tekst","Id":7,"Score":7,"Tekst":"tekst","Bedrag":19.95,)"
    R"("Datum":"2026-03-06T09:30:00","InVoorstel":true,"VoorstelBedrag":19.95})";

// Its thirteen members are, in the same order, the names that the row of ZetInstellingen lists,
// because that call sends the same record back. Werkweken and ReistijdAanHuis are whole numbers,
// while DagenPerWeek, UrenPerDag and KmAanHuis are fractions.
constexpr const char* JPrijsInstellingen =
    R"({"GewenstInkomen":19.95,"OverigeKosten":19.95,"Werkweken":7,"DagenPerWeek":2.5,)"
    R"("UrenPerDag":2.5,"Bezetting":2.5,"KmTarief":19.95,"KmAanHuis":2.5,"ReistijdAanHuis":7,)"
    R"("FactorStandaard":2.5,"AfrondingArtikel":"tekst","AfrondingBehandeling":"tekst",)"
    R"("ProRataHandmatig":7})";

// Do not check the figures against each other: TotaleKosten divided by ProductieveUren would be
// 19.95 / 2.5 = 7.98, but Uurtarief is 19.95 like the other amounts.
constexpr const char* JPrijsKostenopbouw =
    R"({"VasteLasten":19.95,"Afschrijvingen":19.95,"OverigeKosten":19.95,"GewenstInkomen":19.95,)"
    R"("TotaleKosten":19.95,"ProductieveUren":2.5,"Uurtarief":19.95,"ProRataPercentage":7,)"
    R"("ProRataAutomatisch":true,"AantalVasteLasten":7,"AantalBedrijfsmiddelen":7,)"
    R"("Toelichting":"tekst"})";

// Kostprijs, Voorstel and Huidig each come as a pair, one for Salon and one for AanHuis.
// NeemBehandelingOver has one flag for each side of that pair.
constexpr const char* JPrijsBehandeling =
    R"({"BehandelingTypeId":7,"Naam":"tekst","DuurMinuten":7,"BtwPercentage":2.5,"Arbeid":19.95,)"
    R"("Materiaal":19.95,"Reiskosten":19.95,"KostprijsSalon":19.95,"KostprijsAanHuis":19.95,)"
    R"("VoorstelSalon":19.95,"VoorstelAanHuis":19.95,"HuidigSalon":19.95,"HuidigAanHuis":19.95,)"
    R"("AantalMaterialen":7,"Actief":true})";

// ArtikelSoort is a whole number, whereas the members called Soort in this file are texts.
// ArtikelFactor and Factor are two separate fractions, and FactorBron beside them is a text.
constexpr const char* JPrijsArtikel =
    R"({"ProductId":7,"Naam":"tekst","Barcode":"tekst","ArtikelSoort":7,"GroepId":7,)"
    R"("GroepNaam":"tekst","Inkoopprijs":19.95,"BtwPercentage":2.5,"ArtikelFactor":2.5,)"
    R"("Factor":2.5,"FactorBron":"tekst","Adviesprijs":19.95,"Voorstel":19.95,"Huidig":19.95,)"
    R"("MargeVoorstel":2.5,"MargeHuidig":2.5,"PrijsVast":true,"Actief":true,"Opmerking":"tekst"})";

constexpr const char* JPrijsMateriaal =
    R"({"Id":7,"ProductId":7,"Naam":"tekst","Aantal":2.5,"KostenPerStuk":19.95,"Kosten":19.95})";

// Overgeslagen is a count here, next to Aangemaakt and Verwijderd; the explanation in words goes
// in Meldingen. VerwerkAlles and HerboekPeriode share the record.
constexpr const char* JGrootboekResultaat =
    R"({"Aangemaakt":7,"Verwijderd":7,"Overgeslagen":7,"Meldingen":"tekst"})";

// These amounts happen to balance, 19.95 + 19.95 - 19.95 = 19.95, merely because they are equal.
// Nummer is a text, unlike RekeningId.
constexpr const char* JRekeningSaldo =
    R"({"RekeningId":7,"Nummer":"tekst","Naam":"tekst","Soort":"tekst","BeginSaldo":19.95,)"
    R"("Debet":19.95,"Credit":19.95,"EindSaldo":19.95})";

// Saldo stands beside Debet and Credit as a third amount of the entry. JournaalpostId is the same
// name that VerwijderPost takes as its parameter.
constexpr const char* JGrootboekMutatie =
    R"({"JournaalpostId":7,"Datum":"2026-03-06T09:30:00","Boekstuk":"tekst","Omschrijving":"tekst",)"
    R"("Bron":"tekst","Debet":19.95,"Credit":19.95,"Saldo":19.95})";

// PercentageBerekend and PercentageGebruikt are whole numbers and the other members are amounts.
// HandmatigPercentage in the matching call is an int as well.
constexpr const char* JProRataResultaat =
    R"({"OmzetVrijgesteld":19.95,"OmzetBelast":19.95,"PercentageBerekend":7,"PercentageGebruikt":7,)"
    R"("VoorbelastingBelast":19.95,"VoorbelastingAlgemeen":19.95,"NietAftrekbaar":19.95,)"
    R"("ReedsGecorrigeerd":19.95,"TeBoeken":19.95,"VerschuldigdeBtw":19.95,"TeBetalen":19.95})";

// Xml is carried as a text inside the JSON, so a real document in its place would need its quotes
// and line breaks escaped.
constexpr const char* JAuditfileResultaat =
    R"({"Xml":"tekst","Meldingen":"tekst","AantalBoekingen":7,"AantalRegels":7,"AantalRelaties":7,)"
    R"("TotaalDebet":19.95,"TotaalCredit":19.95,"BeginDebet":19.95,"BeginCredit":19.95})";

// Code and Nummer are texts, and Nivo is a whole number, the type in which RgsZoek sends it too.
constexpr const char* JRgsItem =
    R"({"Code":"tekst","Nummer":"tekst","Omschrijving":"tekst","DebetCredit":"tekst","Nivo":7,)"
    R"("Omslagcode":"tekst","VoorEz":true})";

// The rows are grouped by interface, and the first field changes along with the group. Take care
// when copying a row from one group to another: the service name and the interface in the lambda
// have to change together, and the compiler checks the interface only.
const std::vector<TContractGeval> Gevallen = {
    // IInkoopService
    {u"inkoop", u"VoegDocumentToe", u"POST", {u"InkoopFactuurId", u"VasteLastId", u"Soort", u"Bestandsnaam",
      u"MimeType", u"Omschrijving", u"InhoudBase64"},
     [](TXDataClient& c) {
         // Two ids come first and then five texts, with InhoudBase64 last. The contents of the
         // file travel as text in an ordinary parameter, like its name and its type.
         return Controleer(c.Service<IInkoopService>().VoegDocumentToe(P<int>(), P<int>(), P<QString>(),
                                                                       P<QString>(), P<QString>(), P<QString>(),
                                                                       P<QString>()));
     },
     Waarde("7")},
    {u"inkoop", u"KoppelDocument", u"POST", {u"DocumentId", u"InkoopFactuurId"},
     [](TXDataClient& c) {
         // DocumentId comes first and InkoopFactuurId second, while most calls with the invoice id
         // in this service start with it. Both are int, so the compiler accepts either order.
         c.Service<IInkoopService>().KoppelDocument(P<int>(), P<int>());
         return QString();
     },
     QByteArray()},
    {u"inkoop", u"VerwijderDocument", u"POST", {u"DocumentId"},
     [](TXDataClient& c) {
         c.Service<IInkoopService>().VerwijderDocument(P<int>());
         return QString();
     },
     QByteArray()},
    {u"inkoop", u"Documenten", u"GET", {u"InkoopFactuurId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IInkoopService>().Documenten(P<int>()));
     },
     Lijst(JInkoopDocumentInfo)},
    {u"inkoop", u"VasteLastDocumenten", u"GET", {u"VasteLastId"},
     [](TXDataClient& c) {
         // VasteLastDocumenten, Documenten and OngekoppeldeDocumenten answer the same record. They
         // differ in the id they filter by, and the last of them takes none.
         return Controleer(c.Service<IInkoopService>().VasteLastDocumenten(P<int>()));
     },
     Lijst(JInkoopDocumentInfo)},
    {u"inkoop", u"OngekoppeldeDocumenten", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IInkoopService>().OngekoppeldeDocumenten());
     },
     Lijst(JInkoopDocumentInfo)},
    {u"inkoop", u"Herbereken", u"POST", {u"InkoopFactuurId"},
     [](TXDataClient& c) {
         c.Service<IInkoopService>().Herbereken(P<int>());
         return QString();
     },
     QByteArray()},
    {u"inkoop", u"WijzigAftrekType", u"POST", {u"InkoopFactuurId", u"RegelId", u"AftrekType"},
     [](TXDataClient& c) {
         // RegelId always follows InkoopFactuurId in the calls of this service that change a line,
         // so the two int arguments keep one fixed order.
         c.Service<IInkoopService>().WijzigAftrekType(P<int>(), P<int>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"inkoop", u"KoppelArtikel", u"POST", {u"InkoopFactuurId", u"RegelId", u"ProductId", u"Aantal", u"NieuweNaam"},
     [](TXDataClient& c) {
         // Three ids precede Aantal, which is a double: P<double>() here is the quantity, and an
         // int would not match the declared type exactly.
         return Controleer(c.Service<IInkoopService>().KoppelArtikel(P<int>(), P<int>(), P<int>(), P<double>(),
                                                                     P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"inkoop", u"ScanArtikel", u"POST", {u"InkoopFactuurId", u"RegelId", u"Ean", u"Aantal", u"Naam"},
     [](TXDataClient& c) {
         // Ean takes the place that ProductId has in KoppelArtikel and is a text, which also
         // preserves leading zeros. The name of the article closes both calls.
         return Controleer(c.Service<IInkoopService>().ScanArtikel(P<int>(), P<int>(), P<QString>(), P<double>(),
                                                                   P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"inkoop", u"CorrigeerRegel", u"POST", {u"InkoopFactuurId", u"RegelId", u"Omschrijving", u"KostensoortId",
      u"BedragExclBtw", u"BtwPercentage", u"BtwBedrag"},
     [](TXDataClient& c) {
         // BedragExclBtw and BtwBedrag are Currency, with the double BtwPercentage between them.
         // KostensoortId is the int that follows the description.
         return Controleer(c.Service<IInkoopService>().CorrigeerRegel(P<int>(), P<int>(), P<QString>(), P<int>(),
                                                                      P<Currency>(), P<double>(), P<Currency>()));
     },
     Waarde("\"tekst\"")},
    {u"inkoop", u"Boek", u"POST", {u"InkoopFactuurId"},
     [](TXDataClient& c) {
         c.Service<IInkoopService>().Boek(P<int>());
         return QString();
     },
     QByteArray()},
    {u"inkoop", u"TerugNaarConcept", u"POST", {u"InkoopFactuurId"},
     [](TXDataClient& c) {
         c.Service<IInkoopService>().TerugNaarConcept(P<int>());
         return QString();
     },
     QByteArray()},
    {u"inkoop", u"RegistreerBetaling", u"POST", {u"InkoopFactuurId", u"Datum", u"Betaalwijze"},
     [](TXDataClient& c) {
         // The invoice contract has a method of the same name, but that one takes an amount and a
         // method of payment. Here it is a date and a method of payment, with no amount.
         c.Service<IInkoopService>().RegistreerBetaling(P<int>(), P<QDateTime>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"inkoop", u"GenereerVasteLasten", u"POST", {u"TotDatum"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IInkoopService>().GenereerVasteLasten(P<QDateTime>()));
     },
     Waarde("7")},
    {u"inkoop", u"HerkenningStatus", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IInkoopService>().HerkenningStatus());
     },
     Waarde("\"tekst\"")},
    {u"inkoop", u"LeesDocumentIn", u"POST", {u"DocumentId", u"MaakConcept"},
     [](TXDataClient& c) {
         // MaakConcept is a flag of the call; the answer has the same record as ScanEnMaakConcept,
         // which takes the document itself in place of an id.
         return Controleer(c.Service<IInkoopService>().LeesDocumentIn(P<int>(), P<bool>()));
     },
     QByteArray(JDocumentHerkenning)},
    {u"inkoop", u"ScanEnMaakConcept", u"POST", {u"Soort", u"Bestandsnaam", u"MimeType", u"InhoudBase64"},
     [](TXDataClient& c) {
         // Four texts in a row, and no id among them. Compared with VoegDocumentToe, Omschrijving
         // is absent between MimeType and InhoudBase64.
         return Controleer(c.Service<IInkoopService>().ScanEnMaakConcept(P<QString>(), P<QString>(), P<QString>(),
                                                                         P<QString>()));
     },
     QByteArray(JDocumentHerkenning)},
    {u"inkoop", u"PakbonnenVoorFactuur", u"GET", {u"InkoopFactuurId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IInkoopService>().PakbonnenVoorFactuur(P<int>()));
     },
     Lijst(JPakbonInfo)},
    {u"inkoop", u"KoppelPakbon", u"POST", {u"InkoopFactuurId", u"PakbonId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IInkoopService>().KoppelPakbon(P<int>(), P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"inkoop", u"OntkoppelPakbon", u"POST", {u"InkoopFactuurId", u"PakbonId"},
     [](TXDataClient& c) {
         // The mirror of KoppelPakbon, with the same two ids in the same order and a text as the
         // answer in both cases. Keep the rows alike when one of them changes.
         return Controleer(c.Service<IInkoopService>().OntkoppelPakbon(P<int>(), P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"inkoop", u"ZetVoorraadLocatie", u"POST", {u"InkoopFactuurId", u"LocatieId"},
     [](TXDataClient& c) {
         // Here the invoice is followed by the location, and the answer is a text although the
         // name suggests a plain setter.
         return Controleer(c.Service<IInkoopService>().ZetVoorraadLocatie(P<int>(), P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"inkoop", u"ZetArtikelFoto", u"POST", {u"ProductId", u"MimeType", u"InhoudBase64"},
     [](TXDataClient& c) {
         // The stock service has a method with this name and these parameters too. The two rows
         // differ only in the service name and the interface, and both are needed because each
         // covers its own contract.
         c.Service<IInkoopService>().ZetArtikelFoto(P<int>(), P<QString>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"inkoop", u"ZetArtikelInfo", u"POST", {u"ProductId", u"Bestandsnaam", u"MimeType", u"InhoudBase64"},
     [](TXDataClient& c) {
         // Bestandsnaam is the one parameter that ZetArtikelFoto lacks. It stands before MimeType,
         // so the three texts keep the order name, type, contents.
         c.Service<IInkoopService>().ZetArtikelInfo(P<int>(), P<QString>(), P<QString>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"inkoop", u"VoorbeeldStatus", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IInkoopService>().VoorbeeldStatus());
     },
     Waarde("\"tekst\"")},
    {u"inkoop", u"KostenPerKostensoort", u"GET", {u"VanDatum", u"TotDatum"},
     [](TXDataClient& c) {
         // The period uses the names VanDatum and TotDatum. Both are moments, so the compiler does
         // not guard their order.
         return Controleer(c.Service<IInkoopService>().KostenPerKostensoort(P<QDateTime>(), P<QDateTime>()));
     },
     Lijst(JKostenRegel)},
    // IVoorraadService
    {u"voorraad", u"ArtikelVoorbeelden", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IVoorraadService>().ArtikelVoorbeelden());
     },
     Lijst(JArtikelVoorbeeld)},
    {u"voorraad", u"ZetArtikelFoto", u"POST", {u"ProductId", u"MimeType", u"InhoudBase64"},
     [](TXDataClient& c) {
         // ZetArtikelFoto now occurs twice in this table, under inkoop and under voorraad.
         // GoogleTest wants unique names per instantiation, so the method name alone cannot serve
         // as the name of a test here.
         c.Service<IVoorraadService>().ZetArtikelFoto(P<int>(), P<QString>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"voorraad", u"ZetArtikelInfo", u"POST", {u"ProductId", u"Bestandsnaam", u"MimeType", u"InhoudBase64"},
     [](TXDataClient& c) {
         c.Service<IVoorraadService>().ZetArtikelInfo(P<int>(), P<QString>(), P<QString>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"voorraad", u"VoorraadCorrectie", u"POST", {u"ProductId", u"NieuweVoorraad", u"Reden"},
     [](TXDataClient& c) {
         // This correction names no location and answers nothing. CorrectieOpLocatie further down
         // takes a LocatieId as well and answers a text.
         c.Service<IVoorraadService>().VoorraadCorrectie(P<int>(), P<int>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"voorraad", u"WijzigArtikelVeld", u"POST", {u"ProductId", u"Veld", u"Waarde"},
     [](TXDataClient& c) {
         // The new value is a QString whichever field Veld names, so numbers and flags pass
         // through this call as text too.
         c.Service<IVoorraadService>().WijzigArtikelVeld(P<int>(), P<QString>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"voorraad", u"Locaties", u"GET", {u"AlleenActief"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IVoorraadService>().Locaties(P<bool>()));
     },
     Lijst(JVoorraadLocatieInfo)},
    {u"voorraad", u"SlaLocatieOp", u"POST", {u"Id", u"Naam", u"VestigingId", u"MedewerkerId", u"Standaard",
      u"Actief", u"Volgorde"},
     [](TXDataClient& c) {
         // Standaard, Actief and Volgorde come in this order here, while JVoorraadLocatieInfo
         // lists Volgorde before Actief. Follow the row and not the record when you change the
         // call.
         return Controleer(c.Service<IVoorraadService>().SlaLocatieOp(P<int>(), P<QString>(), P<int>(), P<int>(),
                                                                      P<bool>(), P<bool>(), P<int>()));
     },
     Waarde("7")},
    {u"voorraad", u"Standen", u"GET", {u"ProductId", u"LocatieId", u"VestigingId"},
     [](TXDataClient& c) {
         // The filter consists of three ids of the same type, in the order ProductId, LocatieId,
         // VestigingId.
         return Controleer(c.Service<IVoorraadService>().Standen(P<int>(), P<int>(), P<int>()));
     },
     Lijst(JVoorraadStandInfo)},
    {u"voorraad", u"LocatieVoorVerkoop", u"GET", {u"KlantId", u"Datum", u"MedewerkerId"},
     [](TXDataClient& c) {
         // One location is answered, as an object without Lijst; Locaties uses the same record in
         // a list.
         return Controleer(c.Service<IVoorraadService>().LocatieVoorVerkoop(P<int>(), P<QDateTime>(), P<int>()));
     },
     QByteArray(JVoorraadLocatieInfo)},
    {u"voorraad", u"Overboeken", u"POST", {u"ProductId", u"VanLocatieId", u"NaarLocatieId", u"Aantal", u"Notitie"},
     [](TXDataClient& c) {
         // Four int arguments in a row: the article, the source, the destination and the quantity.
         // Exchanging VanLocatieId and NaarLocatieId would compile and turn the transfer around,
         // so check them against the names.
         return Controleer(c.Service<IVoorraadService>().Overboeken(P<int>(), P<int>(), P<int>(), P<int>(),
                                                                    P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"voorraad", u"CorrectieOpLocatie", u"POST", {u"ProductId", u"LocatieId", u"NieuwAantal", u"Reden"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IVoorraadService>().CorrectieOpLocatie(P<int>(), P<int>(), P<int>(),
                                                                            P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"voorraad", u"Pakbonnen", u"GET", {u"VanDatum", u"TotDatum", u"Status", u"LeverancierId"},
     [](TXDataClient& c) {
         // Status is an int in this filter, whereas the bank service filters its transactions with
         // a text, StatusFilter.
         return Controleer(c.Service<IVoorraadService>().Pakbonnen(P<QDateTime>(), P<QDateTime>(), P<int>(),
                                                                   P<int>()));
     },
     Lijst(JPakbonInfo)},
    {u"voorraad", u"Pakbon", u"GET", {u"Id"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IVoorraadService>().Pakbon(P<int>()));
     },
     QByteArray(JPakbonInfo)},
    {u"voorraad", u"SlaPakbonOp", u"POST", {u"Id", u"LeverancierId", u"LeverancierNaam", u"Pakbonnummer",
      u"Bestelnummer", u"Datum", u"LocatieId", u"LocatieNaam", u"Ontvangen", u"OntvangenOp", u"OntvangenDoor",
      u"InkoopFactuurId", u"InkoopFactuurOmschrijving", u"Notitie", u"AantalRegels", u"AantalStuks", u"DocumentId",
      u"DocumentMimeType", u"Waarschuwingen", u"Regels"},
     [](TXDataClient& c) {
         // The call has one argument, but the row lists twenty names: they are the members of
         // TPakbonInfo and not a parameter that holds the record. A member added to the record
         // therefore belongs in this list, and in JPakbonInfo, which has the same twenty.
         return Controleer(c.Service<IVoorraadService>().SlaPakbonOp(P<TPakbonInfo>()));
     },
     Waarde("7")},
    {u"voorraad", u"OntvangPakbon", u"POST", {u"Id"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IVoorraadService>().OntvangPakbon(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"voorraad", u"PakbonTerug", u"POST", {u"Id"},
     [](TXDataClient& c) {
         // PakbonTerug takes the same single Id as OntvangPakbon and also answers a text, so the
         // two rows differ in the method name only.
         return Controleer(c.Service<IVoorraadService>().PakbonTerug(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"voorraad", u"VerwijderPakbon", u"POST", {u"Id"},
     [](TXDataClient& c) {
         c.Service<IVoorraadService>().VerwijderPakbon(P<int>());
         return QString();
     },
     QByteArray()},
    {u"voorraad", u"ScanPakbon", u"POST", {u"PakbonId", u"LocatieId", u"Bestandsnaam", u"MimeType", u"InhoudBase64",
      u"Lezen"},
     [](TXDataClient& c) {
         // Two ids, then three texts for the file, then the flag Lezen. Soort, which
         // ScanEnMaakConcept has in front of its file name, is not among them.
         return Controleer(c.Service<IVoorraadService>().ScanPakbon(P<int>(), P<int>(), P<QString>(), P<QString>(),
                                                                    P<QString>(), P<bool>()));
     },
     QByteArray(JPakbonInfo)},
    {u"voorraad", u"PakbonScanArtikel", u"POST", {u"PakbonId", u"Code", u"Aantal"},
     [](TXDataClient& c) {
         // Aantal is a whole number here, in contrast with ScanArtikel of the purchase service,
         // where it is a double. Code is a text.
         return Controleer(c.Service<IVoorraadService>().PakbonScanArtikel(P<int>(), P<QString>(), P<int>()));
     },
     QByteArray(JPakbonInfo)},
    {u"voorraad", u"KoppelPakbonArtikel", u"POST", {u"PakbonId", u"RegelId", u"ProductId", u"NieuweNaam"},
     [](TXDataClient& c) {
         // The answer is the complete delivery note and not just the line that was linked, as it
         // is for PakbonScanArtikel.
         return Controleer(c.Service<IVoorraadService>().KoppelPakbonArtikel(P<int>(), P<int>(), P<int>(),
                                                                             P<QString>()));
     },
     QByteArray(JPakbonInfo)},
    {u"voorraad", u"PakbonDocument", u"GET", {u"PakbonId"},
     [](TXDataClient& c) {
         // This call names its id PakbonId, while Pakbon, OntvangPakbon and VerwijderPakbon call
         // theirs Id. The name belongs to the contract, so do not make them uniform in the table
         // alone.
         return Controleer(c.Service<IVoorraadService>().PakbonDocument(P<int>()));
     },
     Waarde("\"tekst\"")},
    // IBankService
    {u"bank", u"Status", u"GET", {},
     [](TXDataClient& c) {
         // The status is an object of its own, not a list and not a bare text such as
         // HerkenningStatus answers.
         return Controleer(c.Service<IBankService>().Status());
     },
     QByteArray(JBankStatus)},
    {u"bank", u"Koppelingen", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IBankService>().Koppelingen());
     },
     Lijst(JBankKoppelingInfo)},
    {u"bank", u"Rekeningen", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IBankService>().Rekeningen());
     },
     Lijst(JBankRekeningInfo)},
    {u"bank", u"Transacties", u"GET", {u"RekeningId", u"VanDatum", u"TotDatum", u"StatusFilter", u"Zoek"},
     [](TXDataClient& c) {
         // The account comes first, then the period, and finally StatusFilter and Zoek, two texts
         // whose order only the names reveal.
         return Controleer(c.Service<IBankService>().Transacties(P<int>(), P<QDateTime>(), P<QDateTime>(),
                                                                 P<QString>(), P<QString>()));
     },
     Lijst(JBankTransactieInfo)},
    {u"bank", u"StartKoppeling", u"POST", {u"Bank", u"Omschrijving", u"Iban"},
     [](TXDataClient& c) {
         // Bank, Omschrijving and Iban are three texts, and the answer is a text as well.
         return Controleer(c.Service<IBankService>().StartKoppeling(P<QString>(), P<QString>(), P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"bank", u"Synchroniseer", u"POST", {u"KoppelingId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IBankService>().Synchroniseer(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"bank", u"VerbreekKoppeling", u"POST", {u"KoppelingId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IBankService>().VerbreekKoppeling(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"bank", u"ZetRekeningActief", u"POST", {u"RekeningId", u"Actief"},
     [](TXDataClient& c) {
         // Neither this call nor ZetTransactieStatus gives a result, so both expect an empty body;
         // the other changes to a link or a transaction answer a text.
         c.Service<IBankService>().ZetRekeningActief(P<int>(), P<bool>());
         return QString();
     },
     QByteArray()},
    {u"bank", u"ZetTransactieStatus", u"POST", {u"TransactieId", u"NieuweStatus", u"Opmerking"},
     [](TXDataClient& c) {
         c.Service<IBankService>().ZetTransactieStatus(P<int>(), P<QString>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"bank", u"Afletteren", u"POST", {u"Automatisch"},
     [](TXDataClient& c) {
         // Automatisch is a flag of this one call. The lasting setting has its own pair of
         // methods, AutomatischAfletteren and ZetAutomatischAfletteren.
         return Controleer(c.Service<IBankService>().Afletteren(P<bool>()));
     },
     Waarde("\"tekst\"")},
    {u"bank", u"Kandidaten", u"GET", {u"TransactieId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IBankService>().Kandidaten(P<int>()));
     },
     Lijst(JBankKandidaat)},
    {u"bank", u"Koppel", u"POST", {u"TransactieId", u"Soort", u"Id"},
     [](TXDataClient& c) {
         // Soort goes along with Id because a candidate is given by both together, as in
         // JBankKandidaat. The two int arguments are separated by the text, so they cannot be
         // exchanged with a neighbour unnoticed.
         return Controleer(c.Service<IBankService>().Koppel(P<int>(), P<QString>(), P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"bank", u"KoppelMeerdere", u"POST", {u"TransactieId", u"RegelsJson"},
     [](TXDataClient& c) {
         // RegelsJson is JSON packed in a text. To the contract it is a plain QString, so the
         // sample is an ordinary text and no list of lines.
         return Controleer(c.Service<IBankService>().KoppelMeerdere(P<int>(), P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"bank", u"AccepteerVoorstellen", u"POST", {u"TransactieIds"},
     [](TXDataClient& c) {
         // TransactieIds is one text in spite of the plural, in the manner of FactuurIds in the
         // contract for collective invoices.
         return Controleer(c.Service<IBankService>().AccepteerVoorstellen(P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"bank", u"Ontkoppel", u"POST", {u"TransactieId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IBankService>().Ontkoppel(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"bank", u"AutomatischAfletteren", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IBankService>().AutomatischAfletteren());
     },
     Waarde("true")},
    {u"bank", u"ZetAutomatischAfletteren", u"POST", {u"Aan"},
     [](TXDataClient& c) {
         // The counterpart of AutomatischAfletteren: that one is a GET that answers a bare true or
         // false, and this one is a POST that sends the flag as Aan and answers nothing.
         c.Service<IBankService>().ZetAutomatischAfletteren(P<bool>());
         return QString();
     },
     QByteArray()},
    // IPrijsService
    {u"prijzen", u"Instellingen", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IPrijsService>().Instellingen());
     },
     QByteArray(JPrijsInstellingen)},
    {u"prijzen", u"ZetInstellingen", u"POST", {u"GewenstInkomen", u"OverigeKosten", u"Werkweken", u"DagenPerWeek",
      u"UrenPerDag", u"Bezetting", u"KmTarief", u"KmAanHuis", u"ReistijdAanHuis", u"FactorStandaard",
      u"AfrondingArtikel", u"AfrondingBehandeling", u"ProRataHandmatig"},
     [](TXDataClient& c) {
         // One argument again stands for a list of names: the thirteen members of
         // TPrijsInstellingen. Instellingen answers the same members, so a new setting has to be
         // added to this row and to JPrijsInstellingen.
         c.Service<IPrijsService>().ZetInstellingen(P<TPrijsInstellingen>());
         return QString();
     },
     QByteArray()},
    {u"prijzen", u"Kostenopbouw", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IPrijsService>().Kostenopbouw());
     },
     QByteArray(JPrijsKostenopbouw)},
    {u"prijzen", u"Behandelingen", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IPrijsService>().Behandelingen());
     },
     Lijst(JPrijsBehandeling)},
    {u"prijzen", u"Artikelen", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IPrijsService>().Artikelen());
     },
     Lijst(JPrijsArtikel)},
    {u"prijzen", u"Materialen", u"GET", {u"BehandelingTypeId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IPrijsService>().Materialen(P<int>()));
     },
     Lijst(JPrijsMateriaal)},
    {u"prijzen", u"ZetMateriaal", u"POST", {u"BehandelingTypeId", u"ProductId", u"Aantal"},
     [](TXDataClient& c) {
         // Aantal is a double, in line with the fraction 2.5 in JPrijsMateriaal. Materialen reads
         // by the same BehandelingTypeId that comes first here.
         c.Service<IPrijsService>().ZetMateriaal(P<int>(), P<int>(), P<double>());
         return QString();
     },
     QByteArray()},
    {u"prijzen", u"NeemBehandelingOver", u"POST", {u"BehandelingTypeId", u"Salon", u"AanHuis"},
     [](TXDataClient& c) {
         // Salon and AanHuis are two flags of the same type, so a call with them exchanged
         // compiles. Both are sent, which leaves room for taking over one price, the other or
         // both.
         return Controleer(c.Service<IPrijsService>().NeemBehandelingOver(P<int>(), P<bool>(), P<bool>()));
     },
     Waarde("\"tekst\"")},
    {u"prijzen", u"NeemArtikelOver", u"POST", {u"ProductId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IPrijsService>().NeemArtikelOver(P<int>()));
     },
     Waarde("\"tekst\"")},
    // IGrootboekService
    {u"grootboek", u"VerwerkAlles", u"POST", {u"VanDatum", u"TotDatum"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IGrootboekService>().VerwerkAlles(P<QDateTime>(), P<QDateTime>()));
     },
     QByteArray(JGrootboekResultaat)},
    {u"grootboek", u"HerboekPeriode", u"POST", {u"VanDatum", u"TotDatum"},
     [](TXDataClient& c) {
         // HerboekPeriode has the parameters and the answer of VerwerkAlles; the rows differ in
         // the method name only.
         return Controleer(c.Service<IGrootboekService>().HerboekPeriode(P<QDateTime>(), P<QDateTime>()));
     },
     QByteArray(JGrootboekResultaat)},
    {u"grootboek", u"Saldi", u"GET", {u"VanDatum", u"TotDatum"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IGrootboekService>().Saldi(P<QDateTime>(), P<QDateTime>()));
     },
     Lijst(JRekeningSaldo)},
    {u"grootboek", u"Mutaties", u"GET", {u"RekeningId", u"VanDatum", u"TotDatum"},
     [](TXDataClient& c) {
         // RekeningId comes before the period, as in Transacties of the bank service. Saldi has
         // the period alone.
         return Controleer(c.Service<IGrootboekService>().Mutaties(P<int>(), P<QDateTime>(), P<QDateTime>()));
     },
     Lijst(JGrootboekMutatie)},
    {u"grootboek", u"ProRata", u"GET", {u"VanDatum", u"TotDatum", u"HandmatigPercentage"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IGrootboekService>().ProRata(P<QDateTime>(), P<QDateTime>(), P<int>()));
     },
     QByteArray(JProRataResultaat)},
    {u"grootboek", u"BoekProRata", u"POST", {u"VanDatum", u"TotDatum", u"HandmatigPercentage"},
     [](TXDataClient& c) {
         // The parameters equal those of ProRata, but that one is a GET with the calculation as an
         // object, and this one a POST with a text. Change the parameters of both rows together.
         return Controleer(c.Service<IGrootboekService>().BoekProRata(P<QDateTime>(), P<QDateTime>(), P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"grootboek", u"BoekMemoriaal", u"POST", {u"Datum", u"Boekstuk", u"Omschrijving", u"RegelsJson", u"Beginbalans"},
     [](TXDataClient& c) {
         // The lines travel as JSON inside the text RegelsJson, after the two texts Boekstuk and
         // Omschrijving. Beginbalans is a flag at the end, and the answer is a bare number.
         return Controleer(c.Service<IGrootboekService>().BoekMemoriaal(P<QDateTime>(), P<QString>(), P<QString>(),
                                                                        P<QString>(), P<bool>()));
     },
     Waarde("7")},
    {u"grootboek", u"VerwijderPost", u"POST", {u"JournaalpostId"},
     [](TXDataClient& c) {
         c.Service<IGrootboekService>().VerwijderPost(P<int>());
         return QString();
     },
     QByteArray()},
    {u"grootboek", u"Auditfile", u"GET", {u"VanDatum", u"TotDatum"},
     [](TXDataClient& c) {
         // The answer is an object with the XML as one of its members, since the counts and totals
         // come along in the same call.
         return Controleer(c.Service<IGrootboekService>().Auditfile(P<QDateTime>(), P<QDateTime>()));
     },
     QByteArray(JAuditfileResultaat)},
    {u"grootboek", u"RgsInfo", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IGrootboekService>().RgsInfo());
     },
     Waarde("\"tekst\"")},
    {u"grootboek", u"RgsZoek", u"GET", {u"Zoek", u"AlleenEenmanszaak", u"Nivo"},
     [](TXDataClient& c) {
         // Nivo is an int and AlleenEenmanszaak a flag, so the three parameters all differ in type
         // and a wrong order shows up more readily than elsewhere.
         return Controleer(c.Service<IGrootboekService>().RgsZoek(P<QString>(), P<bool>(), P<int>()));
     },
     Lijst(JRgsItem)},
    {u"grootboek", u"RgsVoorstel", u"POST", {u"Overschrijven"},
     [](TXDataClient& c) {
         // A POST although it takes one flag and answers a text, unlike RgsInfo, which also
         // answers a text but is a GET.
         return Controleer(c.Service<IGrootboekService>().RgsVoorstel(P<bool>()));
     },
     Waarde("\"tekst\"")},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Inkoop, Contract, ::testing::ValuesIn(Gevallen), ContractNaam);
