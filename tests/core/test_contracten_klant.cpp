// Every call of the contracts of the client file, dictation, the risk inventory and care, against the fake server.

#include "ContractTabel.h"
#include "uServiceInterfacesKlant.h"

namespace {

// Answers with every member filled.
constexpr const char* JKlantDocumentInfo =
    R"({"Id":7,"Datum":"2026-03-06T09:30:00","Bestandsnaam":"tekst","MimeType":"tekst","Grootte":7,)"
    R"("Omschrijving":"tekst","Door":"tekst"})";

// Holds only the description of a photo; the image itself is not in this record. The FotoInhoud
// and FotoWeergave rows fetch that separately, as a single JSON string.
constexpr const char* JDossierFotoInfo =
    R"({"Id":7,"Datum":"2026-03-06T09:30:00","Omschrijving":"tekst"})";

// The pieces are adjacent raw literals that the compiler joins into one string, so the comma
// between two members has to stand at the end of a piece. Leave it out and the whole answer stops
// being valid JSON. All three moments are filled, so each date member has something to parse, and
// Antwoorden is a plain string here, not a nested object.
constexpr const char* JIntakeInzendingInfo =
    R"({"Id":7,"FormulierId":7,"FormulierNaam":"tekst","Status":"tekst",)"
    R"("VerstuurdOp":"2026-03-06T09:30:00","HerinneringOp":"2026-03-06T09:30:00",)"
    R"("IngevuldOp":"2026-03-06T09:30:00","IngevuldDoor":"tekst","Antwoorden":"tekst"})";

// One pair is one flat object: the two clients are told apart by the suffix 1 or 2 on the member
// names, not by nested objects. The member names must keep those suffixes to match.
constexpr const char* JDubbelPaar =
    R"({"KlantId1":7,"Naam1":"tekst","Info1":"tekst","KlantId2":7,"Naam2":"tekst","Info2":"tekst",)"
    R"("Reden":"tekst"})";

constexpr const char* JLeegVerslag =
    R"({"KlantId":7,"KlantNaam":"tekst","Datum":"2026-03-06T09:30:00","Behandeling":"tekst",)"
    R"("FactuurNummer":"tekst","Medewerker":"tekst"})";

// Shared by four rows: KlantHistorie, VerkochteProducten, ZorgverlenerRapport and
// DeclaratieOverzicht. A member added or renamed here changes the answer of all of them. Bedrag is
// deliberately a fraction next to the whole ReferentieId: read as an integer, 19.95 would lose its
// 0.95.
constexpr const char* JHistorieItem =
    R"({"Datum":"2026-03-06T09:30:00","Soort":"tekst","Titel":"tekst","Details":"tekst",)"
    R"("Bedrag":19.95,"ReferentieId":7})";

// LaatsteOphaal is ordinary text in this answer, unlike the ISO timestamps in the other records,
// so it must stay a string member. The object is served bare, since Status returns one record and
// not a list.
constexpr const char* JZorgMailStatus =
    R"({"Ingesteld":true,"Klantnummer":"tekst","Adres":"tekst","SleutelIngesteld":true,)"
    R"("LaatsteOphaal":"tekst","Ongelezen":7,"Melding":"tekst"})";

// Serves two rows: Berichten wraps it in a list and Bericht sends it as a single object. Both
// therefore expect the same full set of members, including Tekst. Attachments appear only as the
// number AantalBijlagen; their details come from the Bijlagen row.
constexpr const char* JZorgMailBerichtInfo =
    R"({"Id":7,"Richting":"tekst","Van":"tekst","Aan":"tekst","Onderwerp":"tekst","Tekst":"tekst",)"
    R"("Datum":"2026-03-06T09:30:00","Gelezen":true,"KlantId":7,"KlantNaam":"tekst",)"
    R"("Status":"tekst","Fout":"tekst","AantalBijlagen":7,"PlanStatus":"tekst"})";

constexpr const char* JZorgMailBijlageInfo =
    R"({"Id":7,"Bestandsnaam":"tekst","MimeType":"tekst","Grootte":7})";

constexpr const char* JZorgMailAdres =
    R"({"Naam":"tekst","Adres":"tekst","Organisatie":"tekst","Plaats":"tekst","Details":"tekst"})";

// The answer to both Transcribeer and AnalyseerTekst, so audio and typed text lead to the same
// record. MarkeringenJson is a string member: real JSON in it would have to be escaped inside the
// quotes, not placed as a nested array.
constexpr const char* JSpraakVoorstel =
    R"({"NotitieId":7,"VoetenkaartId":7,"Transcriptie":"tekst","Verslag":"tekst",)"
    R"("Samenvatting":"tekst","Onduidelijk":"tekst","MarkeringenJson":"tekst",)"
    R"("AantalMarkeringen":7,"Dienst":"tekst"})";

constexpr const char* JSpraakResultaat =
    R"({"VoetenkaartId":7,"BehandelingId":7,"Nieuw":7,"Bijgewerkt":7,"Melding":"tekst"})";

// TopZekerheid is 2.5 so that a fractional part has to survive the parsing; an integer member
// would turn it into 2 or 3. The value is exact in binary floating point, so no rounding comes
// into play.
constexpr const char* JAiResultaat =
    R"({"AnalyseId":7,"Provider":"tekst","Bron":"tekst","Samenvatting":"tekst","TopNaam":"tekst",)"
    R"("TopZekerheid":2.5,"Waarschuwing":"tekst"})";

// Used as list element by Lijst and as bare object by Haal, so both calls carry the complete form.
// AntwoordenJson travels as one string, the same shape in which SlaOp, SlaEvaluatieOp and Afronden
// send it back.
constexpr const char* JRiabFormulierInfo =
    R"({"Id":7,"KlantId":7,"Aangemaakt":"2026-03-06T09:30:00","Ingevuld":"2026-03-06T09:30:00",)"
    R"("Status":"tekst","Versie":7,"KopieVan":7,"Gebruiker":"tekst","MedewerkerNaam":"tekst",)"
    R"("MedewerkerFunctie":"tekst","Risicovoet":true,"Doorverwijzen":true,"Sims":7,"Zorgprofiel":7,)"
    R"("AantalWaarschuwingen":7,"VolgendeScreening":"2026-03-06T09:30:00","AntwoordenJson":"tekst"})";

// Each row gives, in this order, the service path, the method name, the HTTP verb, the parameter
// names, the client call and the answer body. For Documenten that is klantdossier, Documenten,
// GET, KlantId, a call with one int, and a list of JKlantDocumentInfo. The path and names are
// plain text, so the compiler does not tie them to the interface; rename a method and its row must
// be changed by hand. The answer has three forms: Lijst for a list, Waarde for a single value, and
// a bare QByteArray for one object.
const std::vector<TContractGeval> Gevallen = {
    // IKlantDossierService
    {u"klantdossier", u"Documenten", u"GET", {u"KlantId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IKlantDossierService>().Documenten(P<int>()));
     },
     Lijst(JKlantDocumentInfo)},
    {u"klantdossier", u"DocumentToevoegen", u"POST", {u"KlantId", u"Bestandsnaam", u"Omschrijving", u"InhoudBase64"},
     [](TXDataClient& c) {
         // Three of the four arguments are strings, so the compiler accepts them in any order. The
         // name list above is what records which comes first: Bestandsnaam, Omschrijving,
         // InhoudBase64.
         return Controleer(c.Service<IKlantDossierService>().DocumentToevoegen(P<int>(), P<QString>(),
                                                                               P<QString>(), P<QString>()));
     },
     Waarde("7")},
    {u"klantdossier", u"DocumentInhoud", u"GET", {u"Id"},
     [](TXDataClient& c) {
         // The answer is a JSON string, so its quotes are part of the body and need escaping in
         // the C++ literal. Numeric results, such as the 7 of DocumentToevoegen, go without them.
         return Controleer(c.Service<IKlantDossierService>().DocumentInhoud(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"klantdossier", u"DocumentVerwijderen", u"POST", {u"Id"},
     [](TXDataClient& c) {
         // This method returns void, so there is nothing to hand to Controleer. The call stands on
         // its own, the row returns an empty QString, and the answer is an empty body. The other
         // void calls in the table follow the same pattern.
         c.Service<IKlantDossierService>().DocumentVerwijderen(P<int>());
         return QString();
     },
     QByteArray()},
    {u"klantdossier", u"Fotos", u"GET", {u"KlantId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IKlantDossierService>().Fotos(P<int>()));
     },
     Lijst(JDossierFotoInfo)},
    {u"klantdossier", u"FotoInhoud", u"GET", {u"Id"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IKlantDossierService>().FotoInhoud(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"klantdossier", u"FotoWeergave", u"GET", {u"Id", u"MaxPixels"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IKlantDossierService>().FotoWeergave(P<int>(), P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"klantdossier", u"IntakeInzendingen", u"GET", {u"KlantId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IKlantDossierService>().IntakeInzendingen(P<int>()));
     },
     Lijst(JIntakeInzendingInfo)},
    {u"klantdossier", u"IntakeVragen", u"GET", {u"FormulierId"},
     [](TXDataClient& c) {
         // Keyed by the form, not the client: the questions are requested with a FormulierId
         // alone. The result is one string and not a list of records.
         return Controleer(c.Service<IKlantDossierService>().IntakeVragen(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"klantdossier", u"IntakeVersturen", u"POST", {u"KlantId", u"FormulierId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IKlantDossierService>().IntakeVersturen(P<int>(), P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"klantdossier", u"IntakeInvullen", u"POST", {u"KlantId", u"FormulierId", u"InzendingId", u"Antwoorden"},
     [](TXDataClient& c) {
         // Three ints in a row precede the answers: KlantId, FormulierId, InzendingId. Swapping
         // them still compiles, so the order has to be kept equal to the name list.
         return Controleer(c.Service<IKlantDossierService>().IntakeInvullen(P<int>(), P<int>(), P<int>(),
                                                                            P<QString>()));
     },
     Waarde("7")},
    // IKlantBeheerService
    {u"klantbeheer", u"Dubbelen", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IKlantBeheerService>().Dubbelen());
     },
     Lijst(JDubbelPaar)},
    {u"klantbeheer", u"NietDubbel", u"POST", {u"KlantId1", u"KlantId2"},
     [](TXDataClient& c) {
         c.Service<IKlantBeheerService>().NietDubbel(P<int>(), P<int>());
         return QString();
     },
     QByteArray()},
    {u"klantbeheer", u"Samenvoegen", u"POST", {u"BehoudId", u"WegId"},
     [](TXDataClient& c) {
         // BehoudId comes first and WegId second. Both are ints, so a reversed declaration would
         // compile without a warning while exchanging the two roles.
         return Controleer(c.Service<IKlantBeheerService>().Samenvoegen(P<int>(), P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"klantbeheer", u"LegeVerslagen", u"GET", {u"Van", u"Tot"},
     [](TXDataClient& c) {
         // The only row in this table with date arguments, Van before Tot. It makes QDateTime
         // values pass through a GET request.
         return Controleer(c.Service<IKlantBeheerService>().LegeVerslagen(P<QDateTime>(), P<QDateTime>()));
     },
     Lijst(JLeegVerslag)},
    {u"klantbeheer", u"Spiekbriefje", u"GET", {u"KlantId", u"Kassa"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IKlantBeheerService>().Spiekbriefje(P<int>(), P<bool>()));
     },
     Waarde("\"tekst\"")},
    // IDossierService
    {u"dossier", u"KlantHistorie", u"GET", {u"KlantId", u"Soort"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IDossierService>().KlantHistorie(P<int>(), P<QString>()));
     },
     Lijst(JHistorieItem)},
    {u"dossier", u"VerkochteProducten", u"GET", {u"KlantId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IDossierService>().VerkochteProducten(P<int>()));
     },
     Lijst(JHistorieItem)},
    {u"dossier", u"ZorgverlenerRapport", u"GET", {u"KlantId", u"BestemdVoor", u"AangevraagdDoor"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IDossierService>().ZorgverlenerRapport(P<int>(), P<QString>(), P<QString>()));
     },
     Lijst(JHistorieItem)},
    // IZorgMailService
    {u"zorgmail", u"Status", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IZorgMailService>().Status());
     },
     QByteArray(JZorgMailStatus)},
    {u"zorgmail", u"Test", u"POST", {},
     [](TXDataClient& c) {
         // No parameters, yet a POST: the verb does not follow from the argument list. Ophalen has
         // the same form, while the equally parameterless Status is a GET.
         return Controleer(c.Service<IZorgMailService>().Test());
     },
     Waarde("\"tekst\"")},
    {u"zorgmail", u"Ophalen", u"POST", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IZorgMailService>().Ophalen());
     },
     Waarde("\"tekst\"")},
    {u"zorgmail", u"Berichten", u"GET", {u"Map", u"Zoek", u"KlantId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IZorgMailService>().Berichten(P<QString>(), P<QString>(), P<int>()));
     },
     Lijst(JZorgMailBerichtInfo)},
    {u"zorgmail", u"Bericht", u"GET", {u"Id"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IZorgMailService>().Bericht(P<int>()));
     },
     QByteArray(JZorgMailBerichtInfo)},
    {u"zorgmail", u"Bijlagen", u"GET", {u"BerichtId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IZorgMailService>().Bijlagen(P<int>()));
     },
     Lijst(JZorgMailBijlageInfo)},
    {u"zorgmail", u"BijlageInhoud", u"GET", {u"Id"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IZorgMailService>().BijlageInhoud(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"zorgmail", u"Verstuur", u"POST", {u"Aan", u"Onderwerp", u"Tekst", u"KlantId", u"BijlageNaam",
      u"BijlageBase64", u"DocumentId"},
     [](TXDataClient& c) {
         // The longest argument list in the table, seven values. The ints stand fourth and
         // seventh, KlantId and DocumentId, with the strings BijlageNaam and BijlageBase64 between
         // them; the attachment thus travels as text inside the request.
         return Controleer(c.Service<IZorgMailService>().Verstuur(P<QString>(), P<QString>(), P<QString>(),
                                                                  P<int>(), P<QString>(), P<QString>(), P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"zorgmail", u"KoppelKlant", u"POST", {u"BerichtId", u"KlantId"},
     [](TXDataClient& c) {
         c.Service<IZorgMailService>().KoppelKlant(P<int>(), P<int>());
         return QString();
     },
     QByteArray()},
    {u"zorgmail", u"BijlageNaarDossier", u"POST", {u"BijlageId", u"KlantId", u"Omschrijving"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IZorgMailService>().BijlageNaarDossier(P<int>(), P<int>(), P<QString>()));
     },
     Waarde("7")},
    {u"zorgmail", u"Adresboek", u"GET", {u"Zoek"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IZorgMailService>().Adresboek(P<QString>()));
     },
     Lijst(JZorgMailAdres)},
    {u"zorgmail", u"LeesBehandelplan", u"POST", {u"BerichtId", u"Opnieuw"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IZorgMailService>().LeesBehandelplan(P<int>(), P<bool>()));
     },
     Waarde("\"tekst\"")},
    {u"zorgmail", u"PlanBehandelplan", u"POST", {u"Json"},
     [](TXDataClient& c) {
         // Takes only the Json, without a BerichtId. VerwerkBehandelplan below needs both, with
         // the message number first.
         return Controleer(c.Service<IZorgMailService>().PlanBehandelplan(P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"zorgmail", u"VerwerkBehandelplan", u"POST", {u"BerichtId", u"Json"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IZorgMailService>().VerwerkBehandelplan(P<int>(), P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"zorgmail", u"NegeerBehandelplan", u"POST", {u"BerichtId"},
     [](TXDataClient& c) {
         c.Service<IZorgMailService>().NegeerBehandelplan(P<int>());
         return QString();
     },
     QByteArray()},
    // IDeclaratieService
    {u"declaratie", u"DeclaratieOverzicht", u"GET", {u"KlantId", u"Jaar"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IDeclaratieService>().DeclaratieOverzicht(P<int>(), P<int>()));
     },
     Lijst(JHistorieItem)},
    // ISpraakService
    {u"spraak", u"Beschikbaar", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<ISpraakService>().Beschikbaar());
     },
     Waarde("\"tekst\"")},
    {u"spraak", u"Transcribeer", u"POST", {u"KlantId", u"VoetenkaartId", u"AudioBase64", u"MimeType",
      u"DuurSeconden"},
     [](TXDataClient& c) {
         // The recording is passed as a base64 string with its MimeType beside it, and
         // DuurSeconden is a whole number. AnalyseerTekst starts with the same two ids but sends a
         // text in place of these three.
         return Controleer(c.Service<ISpraakService>().Transcribeer(P<int>(), P<int>(), P<QString>(), P<QString>(),
                                                                    P<int>()));
     },
     QByteArray(JSpraakVoorstel)},
    {u"spraak", u"AnalyseerTekst", u"POST", {u"KlantId", u"VoetenkaartId", u"Tekst"},
     [](TXDataClient& c) {
         return Controleer(c.Service<ISpraakService>().AnalyseerTekst(P<int>(), P<int>(), P<QString>()));
     },
     QByteArray(JSpraakVoorstel)},
    {u"spraak", u"Verwerk", u"POST", {u"NotitieId", u"VoetenkaartId", u"Verslag", u"Overslaan"},
     [](TXDataClient& c) {
         return Controleer(c.Service<ISpraakService>().Verwerk(P<int>(), P<int>(), P<QString>(), P<QString>()));
     },
     QByteArray(JSpraakResultaat)},
    {u"spraak", u"Verwerp", u"POST", {u"NotitieId"},
     [](TXDataClient& c) {
         c.Service<ISpraakService>().Verwerp(P<int>());
         return QString();
     },
     QByteArray()},
    // IAiService
    {u"ai", u"AnalyseerFoto", u"POST", {u"FotoId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAiService>().AnalyseerFoto(P<int>()));
     },
     QByteArray(JAiResultaat)},
    {u"ai", u"Beschikbaar", u"GET", {},
     [](TXDataClient& c) {
         // ISpraakService has a method of this name too, with the same verb and the same kind of
         // answer. Only the service path, ai against spraak, separates the two rows.
         return Controleer(c.Service<IAiService>().Beschikbaar());
     },
     Waarde("\"tekst\"")},
    // IRiabFormulierService
    {u"riab-svc", u"Lijst", u"GET", {u"KlantId"},
     [](TXDataClient& c) {
         // Lijst here is a member of the service; the Lijst around the answer below is the free
         // helper that wraps the record. Member access keeps the two names apart.
         return Controleer(c.Service<IRiabFormulierService>().Lijst(P<int>()));
     },
     Lijst(JRiabFormulierInfo)},
    {u"riab-svc", u"Haal", u"GET", {u"Id"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IRiabFormulierService>().Haal(P<int>()));
     },
     QByteArray(JRiabFormulierInfo)},
    {u"riab-svc", u"Nieuw", u"POST", {u"KlantId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IRiabFormulierService>().Nieuw(P<int>()));
     },
     Waarde("7")},
    {u"riab-svc", u"Kopieer", u"POST", {u"Id"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IRiabFormulierService>().Kopieer(P<int>()));
     },
     Waarde("7")},
    {u"riab-svc", u"SlaOp", u"POST", {u"Id", u"AntwoordenJson"},
     [](TXDataClient& c) {
         c.Service<IRiabFormulierService>().SlaOp(P<int>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"riab-svc", u"SlaEvaluatieOp", u"POST", {u"Id", u"AntwoordenJson"},
     [](TXDataClient& c) {
         // Same parameters, verb and empty answer as SlaOp, so the method name is the only
         // difference between the rows. Afronden sends the same two values as well, but returns a
         // string that is checked.
         c.Service<IRiabFormulierService>().SlaEvaluatieOp(P<int>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"riab-svc", u"Afronden", u"POST", {u"Id", u"AntwoordenJson"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IRiabFormulierService>().Afronden(P<int>(), P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"riab-svc", u"Verwijder", u"POST", {u"Id"},
     [](TXDataClient& c) {
         c.Service<IRiabFormulierService>().Verwijder(P<int>());
         return QString();
     },
     QByteArray()},
    {u"riab-svc", u"Voetenkaart", u"POST", {u"Id"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IRiabFormulierService>().Voetenkaart(P<int>()));
     },
     Waarde("7")},
    {u"riab-svc", u"VerwijsbriefPdf", u"GET", {u"Id"},
     [](TXDataClient& c) {
         // The document comes back as a JSON string and not as raw bytes, so this row is served in
         // the same way as any other text result.
         return Controleer(c.Service<IRiabFormulierService>().VerwijsbriefPdf(P<int>()));
     },
     Waarde("\"tekst\"")},
};

} // namespace

// Turns every row into its own test of the Contract suite, under the prefix Klant. GoogleTest
// builds the parameters when it registers the tests, after static initialisation, so Gevallen is
// filled by then. The names from ContractNaam must be unique and use only letters, digits and
// underscores. The method name alone would not do, as Beschikbaar occurs twice, and the hyphen in
// riab-svc cannot appear in a test name.
INSTANTIATE_TEST_SUITE_P(Klant, Contract, ::testing::ValuesIn(Gevallen), ContractNaam);
