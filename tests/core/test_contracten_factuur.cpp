// Every call of the contracts of invoices, payments, reports and marketing, against the fake server.

#include "ContractTabel.h"
#include "uServiceInterfacesFactuur.h"

namespace {

// Answers with every member filled.
constexpr const char* JOpenPost =
    R"({"FactuurId":7,"Nummer":"tekst","Datum":"2026-03-06T09:30:00","Totaal":19.95,"Open":19.95,)"
    R"("BetaalLink":"tekst","Herinneringen":7,"KlantNaam":"tekst"})";

// ZorgtrajectId is a whole number, but ZorgtrajectNummer is a text. Ontbreekt is one text too, not
// a list.
constexpr const char* JZorgnotaResultaat =
    R"({"ZorgtrajectId":7,"ZorgtrajectNummer":"tekst","Ontbreekt":"tekst"})";

// Serves two calls in different shapes: Terminals wraps it in a list, and KoppelTerminal answers
// it as a single object.
constexpr const char* JPinTerminal =
    R"({"Code":"tekst","Naam":"tekst","Verbinding":"tekst","Status":"tekst"})";

// Start, Status, Annuleer and RegistreerExtern share this answer, so a member added here changes
// the body of four rows at once. Status and PayStatus are separate members, both text.
constexpr const char* JPinResultaat =
    R"({"TransactieId":7,"Status":"tekst","PayStatus":"tekst","Melding":"tekst","Bon":"tekst",)"
    R"("Bedrag":19.95})";

// Shared by OmzetPerMaand and BtwOverzicht. Periode is a text, so it can name a month as well as a
// quarter without a change of type.
constexpr const char* JOmzetRegel =
    R"({"Periode":"tekst","OmzetBehandelingen":19.95,"OmzetProducten":19.95,"Btw":19.95,)"
    R"("Totaal":19.95,"AantalFacturen":7})";

// Percentage is a fraction here, 2.5, in contrast with the whole ProRataPercentage of the answer
// below.
constexpr const char* JBtwRegel =
    R"({"Percentage":2.5,"Grondslag":19.95,"BtwBedrag":19.95,"TotaalInclBtw":19.95,)"
    R"("AantalRegels":7})";

// The amounts repeat one sample and do not add up: VerschuldigdeBtw less TotaalAftrekbaar gives 0
// here, yet TeBetalen is 19.95. Do not read a formula from them. ProRataPercentage and
// ProRataBerekend are whole numbers among the amounts.
constexpr const char* JBtwAangifteResult =
    R"({"VerschuldigdeBtw":19.95,"OmzetBelastExcl":19.95,"OmzetVrijgesteldExcl":19.95,)"
    R"("ProRataPercentage":7,"ProRataBerekend":7,"VoorbelastingBelast":19.95,)"
    R"("VoorbelastingVrijgesteld":19.95,"VoorbelastingGemengd":19.95,)"
    R"("VoorbelastingGemengdAftrekbaar":19.95,"TotaalAftrekbaar":19.95,"TeBetalen":19.95})";

// RecallLijst answers a list of these. ReferentieId is a bare number, and Soort is the text that
// stands beside it.
constexpr const char* JHistorieItem =
    R"({"Datum":"2026-03-06T09:30:00","Soort":"tekst","Titel":"tekst","Details":"tekst",)"
    R"("Bedrag":19.95,"ReferentieId":7})";

// Voorbeeld and SegmentOntvangers both answer a list of this record, so a change to it touches two
// rows.
constexpr const char* JMktOntvanger =
    R"({"KlantId":7,"Naam":"tekst","Email":"tekst","Reden":"tekst"})";

constexpr const char* JMktTelling =
    R"({"Soort":"tekst","Titel":"tekst","Verzonden":7,"Mislukt":7,"Teruggekomen":7})";

// The table has the same name as those of the other contract tests. The unnamed namespace keeps
// it, and the answers above, local to this file, so the linker sees no clash.
const std::vector<TContractGeval> Gevallen = {
    // IFactuurService
    {u"facturen-svc", u"MaakFactuur", u"POST", {u"KlantId", u"Regels", u"Opmerking"},
     [](TXDataClient& c) {
         // Regels is a whole list of TFactuurRegelInput passed as one argument, and so takes one
         // name in the row. The answer is a text here, while MaakFactuur2 and MaakFactuur3 answer
         // a number.
         return Controleer(c.Service<IFactuurService>().MaakFactuur(P<int>(), P<std::vector<TFactuurRegelInput>>(),
                                                                    P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"facturen-svc", u"RegistreerBetaling", u"POST", {u"FactuurId", u"Bedrag", u"Wijze"},
     [](TXDataClient& c) {
         // Bedrag is passed as Currency and not as double; P needs the type that the contract
         // declares for the parameter.
         c.Service<IFactuurService>().RegistreerBetaling(P<int>(), P<Currency>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"facturen-svc", u"OpenBedrag", u"GET", {u"FactuurId"},
     [](TXDataClient& c) {
         // The amount comes back as a bare JSON number, without quotes and without an object
         // around it.
         return Controleer(c.Service<IFactuurService>().OpenBedrag(P<int>()));
     },
     Waarde("19.95")},
    {u"facturen-svc", u"OpenstaandeFacturen", u"GET", {},
     [](TXDataClient& c) {
         // The element is written out in place and holds Id alone, in contrast with the named
         // answers above that fill a record member by member.
         return Controleer(c.Service<IFactuurService>().OpenstaandeFacturen());
     },
     Lijst(R"({"Id":7})")},
    {u"facturen-svc", u"MailFactuur", u"POST", {u"FactuurId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IFactuurService>().MailFactuur(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"facturen-svc", u"VerkoopCadeaubon", u"POST", {u"KlantId", u"Waarde"},
     [](TXDataClient& c) {
         // The parameter that is called Waarde is just a name in a string; it has nothing to do
         // with the function Waarde that builds the answer of this row.
         return Controleer(c.Service<IFactuurService>().VerkoopCadeaubon(P<int>(), P<Currency>()));
     },
     Waarde("\"tekst\"")},
    {u"facturen-svc", u"VerzilverCadeaubon", u"POST", {u"FactuurId", u"Code"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IFactuurService>().VerzilverCadeaubon(P<int>(), P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"facturen-svc", u"MaakCreditFactuur", u"POST", {u"FactuurId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IFactuurService>().MaakCreditFactuur(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"facturen-svc", u"FactuurPdf", u"GET", {u"FactuurId"},
     [](TXDataClient& c) {
         // The document arrives as a JSON text and not as a raw body, which is why the sample is a
         // quoted string.
         return Controleer(c.Service<IFactuurService>().FactuurPdf(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"facturen-svc", u"MaakFactuur2", u"POST", {u"KlantId", u"Regels", u"Opmerking", u"Datum", u"MedewerkerId"},
     [](TXDataClient& c) {
         // Datum and MedewerkerId follow the three parameters of MaakFactuur. The first three keep
         // their order, so the lists can be compared from the left.
         return Controleer(c.Service<IFactuurService>().MaakFactuur2(P<int>(),
                                                                     P<std::vector<TFactuurRegelInput>>(),
                                                                     P<QString>(), P<QDateTime>(), P<int>()));
     },
     Waarde("7")},
    {u"facturen-svc", u"StuurBetaalverzoek", u"POST", {u"FactuurId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IFactuurService>().StuurBetaalverzoek(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"facturen-svc", u"BetaalLink", u"POST", {u"FactuurId"},
     [](TXDataClient& c) {
         // This is a POST although its name reads like a question and it answers a text. The verb
         // is part of the contract, so do not derive it from the name.
         return Controleer(c.Service<IFactuurService>().BetaalLink(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"facturen-svc", u"OpenstaandVanKlant", u"GET", {u"KlantId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IFactuurService>().OpenstaandVanKlant(P<int>()));
     },
     Lijst(JOpenPost)},
    {u"facturen-svc", u"MaakRestitutieNota", u"POST", {u"FactuurId", u"ZorgtrajectId", u"NieuwNaam", u"NieuwStart"},
     [](TXDataClient& c) {
         // FactuurId and ZorgtrajectId are both int and stand side by side, so exchanging them
         // still compiles. NieuwNaam and NieuwStart differ in type and cannot be mixed up that
         // way.
         return Controleer(c.Service<IFactuurService>().MaakRestitutieNota(P<int>(), P<int>(), P<QString>(),
                                                                           P<QDateTime>()));
     },
     QByteArray(JZorgnotaResultaat)},
    {u"facturen-svc", u"ControleerZorgnota", u"GET", {u"FactuurId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IFactuurService>().ControleerZorgnota(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"facturen-svc", u"MaakFactuur3", u"POST", {u"KlantId", u"Regels", u"Opmerking", u"Datum", u"MedewerkerId",
      u"VoorraadLocatieId"},
     [](TXDataClient& c) {
         // VoorraadLocatieId is added at the end, after the five parameters of MaakFactuur2. It
         // follows MedewerkerId, also an int, so the order of those two depends on the names
         // alone.
         return Controleer(c.Service<IFactuurService>().MaakFactuur3(P<int>(),
                                                                     P<std::vector<TFactuurRegelInput>>(),
                                                                     P<QString>(), P<QDateTime>(), P<int>(),
                                                                     P<int>()));
     },
     Waarde("7")},
    // IPinService
    {u"pin", u"Terminals", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IPinService>().Terminals());
     },
     Lijst(JPinTerminal)},
    {u"pin", u"Start", u"POST", {u"FactuurId", u"Bedrag", u"TerminalCode"},
     [](TXDataClient& c) {
         // Bedrag stands between the id and the text, in the same place as in RegistreerExtern.
         return Controleer(c.Service<IPinService>().Start(P<int>(), P<Currency>(), P<QString>()));
     },
     QByteArray(JPinResultaat)},
    {u"pin", u"Status", u"GET", {u"TransactieId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IPinService>().Status(P<int>()));
     },
     QByteArray(JPinResultaat)},
    {u"pin", u"Annuleer", u"POST", {u"TransactieId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IPinService>().Annuleer(P<int>()));
     },
     QByteArray(JPinResultaat)},
    {u"pin", u"RegistreerExtern", u"POST", {u"FactuurId", u"Bedrag", u"Aanbieder", u"Referentie", u"TransactieRef",
      u"TerminalCode", u"Status", u"Foutcode"},
     [](TXDataClient& c) {
         // After FactuurId and Bedrag come six texts: Aanbieder, Referentie, TransactieRef,
         // TerminalCode, Status and Foutcode. The compiler sees no difference between them, so a
         // new one has to go into both lists at the same position.
         return Controleer(c.Service<IPinService>().RegistreerExtern(P<int>(), P<Currency>(), P<QString>(),
                                                                     P<QString>(), P<QString>(), P<QString>(),
                                                                     P<QString>(), P<QString>()));
     },
     QByteArray(JPinResultaat)},
    {u"pin", u"KoppelTerminal", u"POST", {u"Koppelcode", u"Naam"},
     [](TXDataClient& c) {
         // Koppelcode comes before Naam, both of them texts. The terminal is answered as one
         // object, where Terminals gives a list.
         return Controleer(c.Service<IPinService>().KoppelTerminal(P<QString>(), P<QString>()));
     },
     QByteArray(JPinTerminal)},
    {u"pin", u"OntkoppelTerminal", u"POST", {u"TerminalCode"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IPinService>().OntkoppelTerminal(P<QString>()));
     },
     Waarde("true")},
    // IVerzamelService
    {u"verzamel", u"OpenFacturen", u"GET", {u"GroepId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IVerzamelService>().OpenFacturen(P<int>()));
     },
     Lijst(JOpenPost)},
    {u"verzamel", u"Maak", u"POST", {u"GroepId", u"FactuurIds", u"Opmerking"},
     [](TXDataClient& c) {
         // FactuurIds is plural but is passed as one QString, not as a vector. Only GroepId is a
         // number in this call.
         return Controleer(c.Service<IVerzamelService>().Maak(P<int>(), P<QString>(), P<QString>()));
     },
     Waarde("7")},
    {u"verzamel", u"Csv", u"GET", {u"Id"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IVerzamelService>().Csv(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"verzamel", u"Pdf", u"GET", {u"Id"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IVerzamelService>().Pdf(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"verzamel", u"Mail", u"POST", {u"Id"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IVerzamelService>().Mail(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"verzamel", u"Betaald", u"POST", {u"Id"},
     [](TXDataClient& c) {
         // Betaald gives no result, whereas Mail, which takes the same single Id, answers a text.
         // The two rows therefore differ in the lambda as well as in the body.
         c.Service<IVerzamelService>().Betaald(P<int>());
         return QString();
     },
     QByteArray()},
    {u"verzamel", u"Verwijder", u"POST", {u"Id"},
     [](TXDataClient& c) {
         c.Service<IVerzamelService>().Verwijder(P<int>());
         return QString();
     },
     QByteArray()},
    // IRapportService
    {u"rapporten", u"OmzetPerMaand", u"GET", {u"Jaar"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IRapportService>().OmzetPerMaand(P<int>()));
     },
     Lijst(JOmzetRegel)},
    {u"rapporten", u"BtwOverzicht", u"GET", {u"Jaar", u"Kwartaal"},
     [](TXDataClient& c) {
         // Despite its name, this call answers the turnover record JOmzetRegel; JBtwRegel belongs
         // to BtwPerTarief.
         return Controleer(c.Service<IRapportService>().BtwOverzicht(P<int>(), P<int>()));
     },
     Lijst(JOmzetRegel)},
    {u"rapporten", u"BtwPerTarief", u"GET", {u"VanDatum", u"TotDatum"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IRapportService>().BtwPerTarief(P<QDateTime>(), P<QDateTime>()));
     },
     Lijst(JBtwRegel)},
    {u"rapporten", u"BtwAangifte", u"GET", {u"VanDatum", u"TotDatum", u"HandmatigProRata"},
     [](TXDataClient& c) {
         // HandmatigProRata is a whole number, like the two percentages in the answer.
         return Controleer(c.Service<IRapportService>().BtwAangifte(P<QDateTime>(), P<QDateTime>(), P<int>()));
     },
     QByteArray(JBtwAangifteResult)},
    {u"rapporten", u"RecallLijst", u"GET", {u"StandaardWeken"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IRapportService>().RecallLijst(P<int>()));
     },
     Lijst(JHistorieItem)},
    {u"rapporten", u"DebiteurenTotaal", u"GET", {},
     [](TXDataClient& c) {
         return Controleer(c.Service<IRapportService>().DebiteurenTotaal());
     },
     Waarde("19.95")},
    // IMarketingService
    {u"marketing", u"Voorbeeld", u"GET", {u"Soort"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IMarketingService>().Voorbeeld(P<QString>()));
     },
     Lijst(JMktOntvanger)},
    {u"marketing", u"SegmentOntvangers", u"GET", {u"Segment", u"Param"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IMarketingService>().SegmentOntvangers(P<QString>(), P<QString>()));
     },
     Lijst(JMktOntvanger)},
    {u"marketing", u"Testmail", u"POST", {u"Soort", u"Onderwerp", u"Tekst", u"Aan"},
     [](TXDataClient& c) {
         // Soort, Onderwerp, Tekst and Aan are four texts, with the recipient last. Their order is
         // visible in the names only.
         return Controleer(c.Service<IMarketingService>().Testmail(P<QString>(), P<QString>(), P<QString>(),
                                                                   P<QString>()));
     },
     Waarde("\"tekst\"")},
    {u"marketing", u"VerstuurMailing", u"POST", {u"MailingId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IMarketingService>().VerstuurMailing(P<int>()));
     },
     Waarde("\"tekst\"")},
    {u"marketing", u"NuVerwerken", u"POST", {},
     [](TXDataClient& c) {
         // A POST may have an empty parameter list, as here: the verb does not depend on there
         // being something to send.
         return Controleer(c.Service<IMarketingService>().NuVerwerken());
     },
     Waarde("\"tekst\"")},
    {u"marketing", u"Logboek", u"GET", {u"Van", u"Tot", u"Soort", u"Zoek"},
     [](TXDataClient& c) {
         // Van and Tot come first, then the two texts Soort and Zoek. The answer is again a list
         // whose element has Id alone.
         return Controleer(c.Service<IMarketingService>().Logboek(P<QDateTime>(), P<QDateTime>(), P<QString>(),
                                                                  P<QString>()));
     },
     Lijst(R"({"Id":7})")},
    {u"marketing", u"Resultaten", u"GET", {u"Van", u"Tot"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IMarketingService>().Resultaten(P<QDateTime>(), P<QDateTime>()));
     },
     Lijst(JMktTelling)},
};

} // namespace

// The prefix Factuur separates these tests from those of the other tables, which instantiate the
// same Contract suite. Within GoogleTest such prefixes have to differ, or the full test names
// could coincide.
INSTANTIATE_TEST_SUITE_P(Factuur, Contract, ::testing::ValuesIn(Gevallen), ContractNaam);
