#pragma once
// The sample data of each business area on the sample practice, one file
// per area (ProefAgenda.cpp, ...); TProefPraktijk calls them all.

#include "NepServer.h"
#include "uKlok.h" // the sample's today and now: the program's clock, so a test can pin the day

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// One area's state of each sample server in the process, for another
// area's routes that read it; the state lives as long as the routes that
// hold it, so a server gone answers nothing.
template <class T>
class TProefPerServer {
public:
    void Zet(const TNepServer& server, const std::shared_ptr<T>& staat)
    {
        std::lock_guard slot(FSlot);
        FStaten[&server] = staat;
    }
    std::shared_ptr<T> Van(const TNepServer& server)
    {
        std::lock_guard slot(FSlot);
        const auto it = FStaten.find(&server);
        return it == FStaten.end() ? nullptr : it->second.lock();
    }

private:
    std::mutex FSlot;
    std::map<const TNepServer*, std::weak_ptr<T>> FStaten;
};

// A one-page PDF with a few lines of text (WinAnsi, so "€" prints), for
// sample documents.
QByteArray ProefPdf(const QStringList& regels);
// Amounts and dates as the program writes them: "€ 1.234,56", "05-12-2026".
QString ProefEuroTekst(double bedrag);
QString ProefDatumTekst(const QDate& datum);

void ProefAgenda(TNepServer& server);
void ProefKlanten(TNepServer& server);
void ProefKassa(TNepServer& server);
void ProefInkoop(TNepServer& server);
void ProefBoekhouding(TNepServer& server);
void ProefInstellingen(TNepServer& server);
void ProefRapporten(TNepServer& server);

// A new appointment in the agenda from the members "MaakAfspraak" is sent
// (StartTijd, DuurMinuten, KlantId, MedewerkerId, BehandelingTypeId,
// Notitie, ...); answers its id (ProefAgenda.cpp).
int ProefPlanAfspraak(TNepServer& server, const QJsonObject& afspraak);

// Why the employee cannot have an appointment from start for that many
// minutes, as a series names a skipped repeat ("praktijk gesloten", "niet
// ingeroosterd", "buiten werktijd", "pauze", "afwezig: <reden>", "bezet:
// <klant>"); empty when it can be planned (ProefAgenda.cpp).
QString ProefAfspraakBezwaar(TNepServer& server, int medewerker, const QDateTime& start, int duurMinuten);

// A document added to a client's dossier, as the dossier lists it; answers
// its id (ProefKlanten.cpp).
int ProefDossierDocument(TNepServer& server, int klant, const QString& bestandsnaam, const QString& mime,
                         const QByteArray& inhoud, const QString& omschrijving, const QString& door);

// The active recurring costs due up to tot made concept purchase invoices,
// one per period, their next due date moved on; answers how many
// (ProefInkoop.cpp).
int ProefVasteLastenFactureren(TNepServer& server, const QDate& tot);

// A client's appointments of a day in the agenda, cancelled ones left out,
// as the agenda lists them (ProefAgenda.cpp).
std::vector<QJsonObject> ProefAfsprakenVan(const TNepServer& server, int klant, const QDate& dag);

// What the open and overdue invoices still have to receive after their
// payments and credits, as the list "Openstaand" shows them (ProefKassa.cpp).
double ProefNogTeOntvangen(TNepServer& server);

// The client group a client is in as the register holds it now, 0 for none
// (ProefKlanten.cpp).
int ProefKlantGroep(const TNepServer& server, int klant);

// A client's invoices, credits left out, oldest first (ProefKassa.cpp).
std::vector<QJsonObject> ProefFacturenVanKlant(TNepServer& server, int klant);

// The turnover figures of the sample's invoices and their lines, as the
// server reports them (ProefKassa.cpp): per month of a year, and per VAT
// rate over the invoices dated from van to tot.
QJsonArray ProefOmzetPerMaand(TNepServer& server, int jaar);
QJsonArray ProefBtwPerTarief(TNepServer& server, const QDate& van, const QDate& tot);

// What a VAT return reports over the same invoices, in ten-thousandths: the
// sums of the VAT per rate, the taxed rates' basis and the 0 % one's.
struct TProefBtwOmzet {
    qint64 Belast = 0, Vrij = 0, Btw = 0;
    // The deductible share of mixed input VAT: taxed of all turnover in
    // whole percent, rounded up; 0 without taxed turnover.
    int ProRata() const;
};
TProefBtwOmzet ProefBtwOmzet(TNepServer& server, const QDate& van, const QDate& tot);

// Each invoice as the journal books it, by Id, in ten-thousandths
// (ProefKassa.cpp): per VAT rate what its lines bring in including VAT, the
// articles' part of that and the rate's VAT as the invoice rounds it; the
// gift vouchers it sold, and its total (without lines, the one it says).
struct TProefFactuurDelen {
    struct TTarief {
        double Percentage = 0;
        qint64 Incl = 0, Producten = 0, Btw = 0;
    };
    std::vector<TTarief> Tarieven;
    qint64 Cadeaubonnen = 0, Totaal = 0;
};
std::map<int, TProefFactuurDelen> ProefFactuurDelen(TNepServer& server);

// Whether credits took off all of an invoice (ProefKassa.cpp).
bool ProefGeheelGecrediteerd(TNepServer& server, int factuur);

// A sales invoice made now booked in the journal as the sample's posts book
// one: debtors its total, the turnover and VAT per rate; answers the post's
// Id (ProefBoekhouding.cpp).
int ProefBoekVerkoopfactuur(TNepServer& server, const QJsonObject& factuur, const QString& door);

// A payment on an invoice made now booked in the journal: cash into the
// till, card payments on their way to the bank, a transfer against the
// bank's transaction, the debtors less; answers the post's Id, 0 for none.
// A payment taken back takes its post along (ProefBoekhouding.cpp). Neither
// may be called with the invoices' lock held.
int ProefBoekBetaling(TNepServer& server, int betaling, const QString& door);
void ProefBoekBetalingTerug(TNepServer& server, int betaling);

// A purchase invoice booked, paid, taken back or corrected: its posts in
// the journal follow what it is now (ProefBoekhouding.cpp).
void ProefInkoopGewijzigd(TNepServer& server, int factuur, const QString& door);

// The gift vouchers sold before this year's books, with what is left on
// them: the till takes them, and the opening balance owes them
// (ProefKassa.cpp).
std::vector<std::pair<QString, double>> ProefOudeCadeaubonnen();

// One lock over every read-modify-write of the purchase sets, this area's
// and the bank's, so two calls at once do not lose each other's change. It
// is taken last and no other lock is taken under it (a change function only
// edits its object), so it closes no circle with the stock's, the bank's
// or the journal's lock (ProefInkoop.cpp).
std::mutex& ProefInkoopSlot();

// Runs doe under the bank's lock unless a match with a bank transaction
// paid (part of) this purchase invoice; answers whether it ran. So a match
// made meanwhile cannot slip in between the check and the change.
bool ProefInkoopZonderBank(TNepServer& server, int factuur, const std::function<void()>& doe);

// For a test of what comes in between: called when processing the journal
// has read the bank and before it books, the bank's lock held, as long as
// the function lives (ProefBoekhouding.cpp).
void ProefNaBankLezen(TNepServer& server, const std::shared_ptr<std::function<void()>>& wat);

// A user's two-step method as the users list holds it: "" none, "app" or
// "email" ("-nw" after it while not yet confirmed), "instellen" when it was
// reset and is set up at the next sign-in; none when the list does not know
// the user. Signing in sets what is set up (ProefInstellingen.cpp).
std::optional<QString> ProefTweeStap(const TNepServer& server, const QString& gebruikersnaam);
void ProefZetTweeStap(const TNepServer& server, const QString& gebruikersnaam, const QString& methode);

// The till's cash taken to the bank: day and amount (ProefKassa.cpp). The
// closing of that day starts with that much less, the bank receives it and
// the journal books it from cash to bank.
std::vector<std::pair<QDate, double>> ProefStortingen();

// Each route of the areas is registered once and each entity set has one
// area that owns it: a second registration, or another area replacing an
// owner's records, throws, so no area silently replaces another's.
inline void ProefGebieden(TNepServer& server)
{
    TNepServer::TNieuweRoutes eenmalig(server);
    const std::pair<const char*, void (*)(TNepServer&)> gebieden[] = {
        {"agenda", ProefAgenda},           {"klanten", ProefKlanten},         {"kassa", ProefKassa},
        {"inkoop", ProefInkoop},           {"boekhouding", ProefBoekhouding}, {"instellingen", ProefInstellingen},
        {"rapporten", ProefRapporten}};
    for (const auto& [naam, gebied] : gebieden) {
        eenmalig.Gebied(QString::fromLatin1(naam));
        gebied(server);
    }
    eenmalig.Gebied(QString());
}
