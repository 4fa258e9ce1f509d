// Every call of the contracts of the agenda, the roster, travel and online bookings, against the fake server.

#include "ContractTabel.h"
#include "uServiceInterfacesAgenda.h"

namespace {

// Answers with every member filled.
constexpr const char* JAgendaItem =
    R"({"AfspraakId":7,"StartTijd":"2026-03-06T09:30:00","EindTijd":"2026-03-06T09:30:00",)"
    R"("KlantId":7,"KlantNaam":"tekst","Behandeling":"tekst","MedewerkerId":7,)"
    R"("MedewerkerNaam":"tekst","Kleur":"tekst","Status":"tekst","Locatie":"tekst",)"
    R"("Notitie":"tekst","Adres":"tekst","Postcode":"tekst","Plaats":"tekst","Telefoon":"tekst",)"
    R"("VestigingId":7,"VestigingNaam":"tekst","KamerId":7,"KamerNaam":"tekst",)"
    R"("BehandelingTypeId":7,"NieuweKlant":true,"ReeksId":7,"HerinneringVerzonden":true,)"
    R"("ContactOntbreekt":true,"Spiekbriefje":"tekst"})";

// Start and Eind hold the same moment because sample values here go by the kind of a member, not
// its meaning: whole numbers are 7, fractions 2.5, amounts 19.95, texts "tekst", flags true and
// moments 2026-03-06T09:30:00.
constexpr const char* JTijdvak =
    R"({"Start":"2026-03-06T09:30:00","Eind":"2026-03-06T09:30:00","Reden":"tekst"})";

// Overgeslagen is a text next to the numeric Aangemaakt, so it has to stay quoted. MaakHerhaling
// answers this object on its own, without Lijst around it.
constexpr const char* JHerhaalResultaat =
    R"({"ReeksId":7,"Aangemaakt":7,"Overgeslagen":"tekst"})";

// The pieces are adjacent raw strings that the compiler joins with nothing in between, so the
// comma between two members has to sit inside a piece. Without the one after "BehandelingTypeId":7
// the text would run on as 7"Behandeling", which is not JSON.
constexpr const char* JWachtlijstInfo =
    R"({"Id":7,"KlantId":7,"KlantNaam":"tekst","Telefoon":"tekst","BehandelingTypeId":7,)"
    R"("Behandeling":"tekst","DuurMinuten":7,"MedewerkerId":7,"MedewerkerNaam":"tekst",)"
    R"("Toegevoegd":"2026-03-06T09:30:00","VanafDatum":"2026-03-06T09:30:00","Voorkeur":"tekst",)"
    R"("Notitie":"tekst"})";

// Werk, Online and Pauze are texts, and ZetRooster sends them back as texts too; the members that
// end in Minuten are whole numbers.
constexpr const char* JRoosterCel =
    R"({"MedewerkerId":7,"MedewerkerNaam":"tekst","Datum":"2026-03-06T09:30:00","Werk":"tekst",)"
    R"("Online":"tekst","OnlineBlokken":"tekst","Pauze":"tekst","PauzeMinuten":7,"Afwijkend":true,)"
    R"("Opmerking":"tekst","WerkMinuten":7,"OnlineMinuten":7,"AfwezigMinuten":7,)"
    R"("Afwezigheid":"tekst","AfwezigSoort":"tekst"})";

// Stops is a nested list and carries one element, so the members of a stop get sample values as
// well; an empty list would be valid JSON but would leave them out. Geschat and Melding occur at
// both levels, once for the day and once for the stop.
constexpr const char* JReisDag =
    R"({"Datum":"2026-03-06T09:30:00","MedewerkerId":7,"MedewerkerNaam":"tekst","TotaalKm":2.5,)"
    R"("TotaalMinuten":7,"Geschat":true,"Melding":"tekst","Stops":[{"Volgorde":7,"Soort":"tekst",)"
    R"("AfspraakId":7,"Tijd":"2026-03-06T09:30:00","Omschrijving":"tekst","Adres":"tekst","Km":2.5,)"
    R"("Minuten":7,"Geschat":true,"Melding":"tekst"}]})";

// Bedrag has cents on purpose of the sample: an amount cut down to a whole number would become 19
// and differ from 19.95.
constexpr const char* JOnlineBoekingInfo =
    R"({"Id":7,"Aangemaakt":"2026-03-06T09:30:00","AfspraakStart":"2026-03-06T09:30:00",)"
    R"("KlantNaam":"tekst","Behandelingen":"tekst","Status":"tekst","StatusTekst":"tekst",)"
    R"("Bedrag":19.95,"NieuweKlant":true,"GeannuleerdDoor":"tekst","Melding":"tekst",)"
    R"("AfspraakId":7})";

// A row holds, in this order, the service name, the method, the HTTP verb, the parameter names, a
// lambda that makes the call on the client it is given, and the body of the answer. The fields are
// filled by position, so a new row needs all six. The lambda makes no call while the table is
// built, only when it is invoked with a client.
const std::vector<TContractGeval> Gevallen = {
    // IAgendaService
    {u"agenda", u"DagAgenda", u"GET", {u"Datum", u"MedewerkerId"},
     [](TXDataClient& c) {
         // The names in the row follow the order of the arguments: P<QDateTime>() belongs to Datum
         // and P<int>() to MedewerkerId. Keep both lists in step when the contract changes.
         return Controleer(c.Service<IAgendaService>().DagAgenda(P<QDateTime>(), P<int>()));
     },
     Lijst(JAgendaItem)},
    {u"agenda", u"PeriodeAgenda", u"GET", {u"VanDatum", u"TotDatum", u"MedewerkerId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAgendaService>().PeriodeAgenda(P<QDateTime>(), P<QDateTime>(), P<int>()));
     },
     Lijst(JAgendaItem)},
    {u"agenda", u"NietBeschikbaar", u"GET", {u"MedewerkerId", u"VanDatum", u"TotDatum"},
     [](TXDataClient& c) {
         // MedewerkerId comes first here, while PeriodeAgenda has it last, after the two dates.
         return Controleer(c.Service<IAgendaService>().NietBeschikbaar(P<int>(), P<QDateTime>(), P<QDateTime>()));
     },
     Lijst(JTijdvak)},
    {u"agenda", u"IsBeschikbaar", u"GET", {u"MedewerkerId", u"StartTijd", u"EindTijd", u"NegeerAfspraakId"},
     [](TXDataClient& c) {
         // StartTijd and EindTijd have the same type, so the compiler accepts them in either
         // order; the names in the row show which comes first. The answer is a bare JSON value and
         // not an object.
         return Controleer(c.Service<IAgendaService>().IsBeschikbaar(P<int>(), P<QDateTime>(), P<QDateTime>(),
                                                                     P<int>()));
     },
     Waarde("true")},
    {u"agenda", u"MaakAfspraak", u"POST", {u"KlantId", u"MedewerkerId", u"BehandelingTypeId", u"StartTijd",
      u"Notitie", u"Ambulant", u"VestigingId", u"KamerId", u"StuurBevestiging", u"DuurMinuten"},
     [](TXDataClient& c) {
         // Ten names for ten arguments. DuurMinuten closes the list here, whereas WijzigAfspraak
         // has it directly after StartTijd.
         return Controleer(c.Service<IAgendaService>().MaakAfspraak(P<int>(), P<int>(), P<int>(), P<QDateTime>(),
                                                                    P<QString>(), P<bool>(), P<int>(), P<int>(),
                                                                    P<bool>(), P<int>()));
     },
     Waarde("7")},
    {u"agenda", u"WijzigAfspraak", u"POST", {u"AfspraakId", u"KlantId", u"MedewerkerId", u"BehandelingTypeId",
      u"StartTijd", u"DuurMinuten", u"Notitie", u"Ambulant", u"VestigingId", u"KamerId"},
     [](TXDataClient& c) {
         // AfspraakId goes in front of the three ids that MaakAfspraak starts with, and
         // StuurBevestiging is absent. That makes four whole numbers in a row, which the compiler
         // cannot tell apart.
         c.Service<IAgendaService>().WijzigAfspraak(P<int>(), P<int>(), P<int>(), P<int>(), P<QDateTime>(),
                                                    P<int>(), P<QString>(), P<bool>(), P<int>(), P<int>());
         // The method gives no result, so there is nothing to hand to Controleer and the expected
         // body is empty. The empty QString gives the lambda the same kind of result as the other
         // rows; if the call throws, this line is not reached.
         return QString();
     },
     QByteArray()},
    {u"agenda", u"WijzigTijd", u"POST", {u"AfspraakId", u"NieuweStart", u"NieuwEind"},
     [](TXDataClient& c) {
         c.Service<IAgendaService>().WijzigTijd(P<int>(), P<QDateTime>(), P<QDateTime>());
         return QString();
     },
     QByteArray()},
    {u"agenda", u"WijzigKamer", u"POST", {u"AfspraakId", u"KamerId"},
     [](TXDataClient& c) {
         c.Service<IAgendaService>().WijzigKamer(P<int>(), P<int>());
         return QString();
     },
     QByteArray()},
    {u"agenda", u"VerplaatsAfspraak", u"POST", {u"AfspraakId", u"NieuweStart"},
     [](TXDataClient& c) {
         c.Service<IAgendaService>().VerplaatsAfspraak(P<int>(), P<QDateTime>());
         return QString();
     },
     QByteArray()},
    {u"agenda", u"WijzigStatus", u"POST", {u"AfspraakId", u"NieuweStatus"},
     [](TXDataClient& c) {
         c.Service<IAgendaService>().WijzigStatus(P<int>(), P<QString>());
         return QString();
     },
     QByteArray()},
    {u"agenda", u"MaakHerhaling", u"POST", {u"AfspraakId", u"IntervalWeken", u"Aantal", u"StuurBevestiging"},
     [](TXDataClient& c) {
         // AfspraakId, IntervalWeken and Aantal are three whole numbers in a row, so their order
         // rests on the names above.
         return Controleer(c.Service<IAgendaService>().MaakHerhaling(P<int>(), P<int>(), P<int>(), P<bool>()));
     },
     QByteArray(JHerhaalResultaat)},
    {u"agenda", u"AnnuleerReeks", u"POST", {u"AfspraakId", u"VanafDeze"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAgendaService>().AnnuleerReeks(P<int>(), P<bool>()));
     },
     Waarde("7")},
    {u"agenda", u"VerplaatsNaarMedewerker", u"POST", {u"AfspraakId", u"MedewerkerId", u"NieuweStart"},
     [](TXDataClient& c) {
         c.Service<IAgendaService>().VerplaatsNaarMedewerker(P<int>(), P<int>(), P<QDateTime>());
         return QString();
     },
     QByteArray()},
    {u"agenda", u"KopieerAfspraak", u"POST", {u"AfspraakId", u"MedewerkerId", u"NieuweStart"},
     [](TXDataClient& c) {
         // KopieerAfspraak takes the same parameters as VerplaatsNaarMedewerker, but it answers a
         // number where that one answers nothing.
         return Controleer(c.Service<IAgendaService>().KopieerAfspraak(P<int>(), P<int>(), P<QDateTime>()));
     },
     Waarde("7")},
    {u"agenda", u"Wachtlijst", u"GET", {},
     [](TXDataClient& c) {
         // A call without parameters still needs the empty list in its row, because the fields
         // after it are filled by position.
         return Controleer(c.Service<IAgendaService>().Wachtlijst());
     },
     Lijst(JWachtlijstInfo)},
    {u"agenda", u"VoegToeAanWachtlijst", u"POST", {u"KlantId", u"BehandelingTypeId", u"MedewerkerId", u"VanafDatum",
      u"Voorkeur", u"Notitie"},
     [](TXDataClient& c) {
         // BehandelingTypeId precedes MedewerkerId here, the reverse of MaakAfspraak. Both are
         // int, so a call copied from there would compile with the two exchanged.
         return Controleer(c.Service<IAgendaService>().VoegToeAanWachtlijst(P<int>(), P<int>(), P<int>(),
                                                                            P<QDateTime>(), P<QString>(),
                                                                            P<QString>()));
     },
     Waarde("7")},
    {u"agenda", u"VerwijderUitWachtlijst", u"POST", {u"Id"},
     [](TXDataClient& c) {
         c.Service<IAgendaService>().VerwijderUitWachtlijst(P<int>());
         return QString();
     },
     QByteArray()},
    {u"agenda", u"PlanUitWachtlijst", u"POST", {u"Id", u"MedewerkerId", u"StartTijd"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IAgendaService>().PlanUitWachtlijst(P<int>(), P<int>(), P<QDateTime>()));
     },
     Waarde("7")},
    // IRoosterService
    {u"rooster", u"WeekRooster", u"GET", {u"Maandag", u"MedewerkerId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IRoosterService>().WeekRooster(P<QDateTime>(), P<int>()));
     },
     Lijst(JRoosterCel)},
    {u"rooster", u"ZetRooster", u"POST", {u"MedewerkerId", u"Datum", u"Werk", u"Online", u"Pauze", u"Opmerking",
      u"VastRooster"},
     [](TXDataClient& c) {
         // MedewerkerId leads and the date follows, the other way round from WeekRooster. Werk,
         // Online, Pauze and Opmerking are then four texts in a row, told apart by position alone.
         c.Service<IRoosterService>().ZetRooster(P<int>(), P<QDateTime>(), P<QString>(), P<QString>(),
                                                 P<QString>(), P<QString>(), P<bool>());
         return QString();
     },
     QByteArray()},
    {u"rooster", u"HerstelRooster", u"POST", {u"MedewerkerId", u"Datum"},
     [](TXDataClient& c) {
         c.Service<IRoosterService>().HerstelRooster(P<int>(), P<QDateTime>());
         return QString();
     },
     QByteArray()},
    // IReisService
    {u"reizen", u"Reisdagen", u"GET", {u"VanDatum", u"TotDatum", u"MedewerkerId"},
     [](TXDataClient& c) {
         return Controleer(c.Service<IReisService>().Reisdagen(P<QDateTime>(), P<QDateTime>(), P<int>()));
     },
     Lijst(JReisDag)},
    {u"reizen", u"ZoekAdres", u"GET", {u"Adres", u"Postcode", u"Plaats"},
     [](TXDataClient& c) {
         // A text answer needs its own quotes inside the C++ string: "\"tekst\"" is a JSON string,
         // while a bare tekst is not valid JSON.
         return Controleer(c.Service<IReisService>().ZoekAdres(P<QString>(), P<QString>(), P<QString>()));
     },
     Waarde("\"tekst\"")},
    // IOnlineBeheerService
    {u"onlinebeheer", u"Overzicht", u"GET", {u"Van", u"Tot"},
     [](TXDataClient& c) {
         // The period is called Van and Tot in this contract, not VanDatum and TotDatum as in
         // PeriodeAgenda and Reisdagen.
         return Controleer(c.Service<IOnlineBeheerService>().Overzicht(P<QDateTime>(), P<QDateTime>()));
     },
     Lijst(JOnlineBoekingInfo)},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Agenda, Contract, ::testing::ValuesIn(Gevallen), ContractNaam);
