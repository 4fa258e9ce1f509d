/*
 * Fills a test server with the books of a sample practice and answers its routes for the journal,
 * the bank, the VAT figures and the price calculation. Invoices, payments, bank transactions,
 * purchases and till closings are the sources: Bronnen turns the stored entities into the posts
 * they ought to have, and Volg compares those with what GJournaal remembers and rewrites the
 * journal. ProefBoekhouding stores the chart first and then runs ProefBank, BoekBeginJournaal and
 * ProefPrijzen, which build on it. The bank and the journal each have a lock, and code that needs
 * both takes the bank's first.
 */
#include "ProefGebieden.h"
#include "ProefVreemdeNamen.h"
#include "ProefPraktijk.h"


#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

// The invoice side of a matched client transfer (ProefKassa.cpp): book its
// payment (answers its Id), take it back, and what is still to receive.
int ProefBankOntvangst(TNepServer& server, int factuur, double bedrag, const QDateTime& moment);
// The parts are (invoice Id, cents) pairs. After a false answer boekOntvangsten reads teVeel as
// the Id of the invoice that could not take its part and open as the cents that invoice still has
// open; after a true answer it keeps the Ids in betalingen, so that undoing the match can take
// those payments back.
bool ProefBankOntvangsten(TNepServer& server, const std::vector<std::pair<int, qint64>>& delen, const QDateTime& moment,
                          std::vector<int>& betalingen, int& teVeel, qint64& open);
void ProefBankOntvangstTerug(TNepServer& server, int betaling);
// A paid collective invoice unpaid again, its bank match undone.
void ProefVerzamelOnbetaald(TNepServer& server, int verzamel);
// A collective invoice of these parts' invoices that now has nothing open is
// paid on the day; answers it (0: none).
int ProefVerzamelVoldaan(TNepServer& server, const std::vector<std::pair<int, qint64>>& delen, const QDate& dag);
// Answers euros, not cents. Callers that need to know whether anything is left compare with 0.005,
// half a cent, because a difference of doubles may leave a tiny remainder where the invoice is
// really settled.
double ProefOpenNaCredit(TNepServer& server, int factuur);

namespace {
// Declared ahead because ProefBoekhouding calls ProefBank before the bank's type is defined
// further down; a shared_ptr or a reference to an incomplete type is enough for these
// declarations.
struct TProefBank;
std::shared_ptr<TProefBank> ProefBank(TNepServer& server);
// The active accounts' balance at the end of a day: today's less what was
// booked after that day.
double BankSaldoOp(TProefBank& bank, const QDate& dag);
void ProefPrijzen(TNepServer& server);

// The linked bank accounts' balances; the ledger's bank account ends on
// the active ones together. The old account is emptied, so the bank
// screen's total is the balance sheet's bank too.
constexpr double PraktijkSaldo = 8412.37, SpaarSaldo = 15000, OudSaldo = 0;

// The rent of the recurring costs, paid monthly on the day it fell due
// this month; the bank and the journal book it alike.
constexpr double Huur = 850;
QDate HuurDag(const QDate& vandaag) { return vandaag.addDays(-3); }

// The turnover of the invoices of the asked period, as the VAT per rate
// counts it: the VAT return and the pro-rata tab take their figures and
// percentage from it, the price calculation that of the current year.
TProefBtwOmzet OmzetVanPeriode(TNepServer& server, const TOpgenomenVerzoek& v)
{
    // Ten characters are the date part of an ISO date-time, so 2024-03-01T00:00:00 reads as 1
    // March 2024. A missing or malformed value gives an invalid date, which the next step tests.
    const QDate van = QDate::fromString(v.QueryWaarde(QStringLiteral("VanDatum")).left(10), Qt::ISODate);
    const QDate tot = QDate::fromString(v.QueryWaarde(QStringLiteral("TotDatum")).left(10), Qt::ISODate);
    // Without two valid dates the answer is a default TProefBtwOmzet, and VoorbelastingVanPeriode
    // answers zeros in the same case. The VAT routes then reply normally with those figures
    // instead of refusing the request.
    return van.isValid() && tot.isValid() ? ProefBtwOmzet(server, van, tot) : TProefBtwOmzet();
}
// One lock over the journal's writes of all sample servers: a post goes in
// before its lines and comes out after them.
std::mutex& JournaalSlot()
{
    // A local static is built once at first use and shared by all servers in the process. The
    // mutex is not recursive: code that holds it may call BoekPost and HaalPostWeg, which expect
    // it, but not Volg or PostVanBron, which lock it themselves and would block forever.
    static std::mutex slot;
    return slot;
}

// A journal line as the store keeps it.
QJsonObject Lijn(int rekening, double debet, double credit, const QString& oms, double btw = 0)
{
    // The account is kept as a reference text such as Grootboekrekening(13), which RefNaar reads
    // back as 13. Debit and credit are euros here; code that reckons in signed cents goes through
    // LijnC instead.
    return QJsonObject{{QStringLiteral("Rekening@xdata.ref"), QStringLiteral("Grootboekrekening(%1)").arg(rekening)},
                       {QStringLiteral("Debet"), debet},
                       {QStringLiteral("Credit"), credit},
                       {QStringLiteral("Omschrijving"), oms},
                       {QStringLiteral("BtwPercentage"), btw}};
}

// A post and its lines into the journal, the post first, so a reader never
// sees a line without its day; the caller holds JournaalSlot. Answers the
// post's Id.
int BoekPost(TNepServer& s, QJsonObject post, const std::vector<QJsonObject>& lijnen)
{
    // Both sets are read as copies, extended and stored whole. That is why the lock has to cover
    // the whole call: a post that another thread stored between the reading and the storing would
    // be overwritten and lost.
    std::vector<QJsonObject> ps = s.Entiteiten(QStringLiteral("Journaalpost"));
    std::vector<QJsonObject> rs = s.Entiteiten(QStringLiteral("JournaalRegel"));
    // New Ids follow the highest one present. An empty journal starts at 1, and with posts 1, 2
    // and 5 the next is 6, so a gap is not filled; deleting the highest post does make its number
    // available again.
    int id = 0, rid = 0;
    for (const QJsonObject& p : ps)
        id = std::max(id, p.value(QStringLiteral("Id")).toInt());
    for (const QJsonObject& r : rs)
        rid = std::max(rid, r.value(QStringLiteral("Id")).toInt());
    post[QStringLiteral("Id")] = ++id;
    ps.push_back(post);
    s.ZetEntiteiten(QStringLiteral("Journaalpost"), ps);
    // Each line is a copy, so the caller's vector stays without Id and post reference. The
    // reference can only be made here, since the post's Id is not known before.
    for (QJsonObject r : lijnen) {
        r[QStringLiteral("Id")] = ++rid;
        r[QStringLiteral("Journaalpost@xdata.ref")] = QStringLiteral("Journaalpost(%1)").arg(id);
        rs.push_back(r);
    }
    s.ZetEntiteiten(QStringLiteral("JournaalRegel"), rs);
    return id;
}

// A post out of the journal with its lines, the lines first, so a reader
// never sees a line without its post; the caller holds JournaalSlot.
// Answers whether there was one.
bool HaalPostWeg(TNepServer& s, int post)
{
    std::vector<QJsonObject> ps = s.Entiteiten(QStringLiteral("Journaalpost"));
    // std::erase_if answers how many elements it removed. Zero means there is no such post, and
    // the function leaves before either set is stored.
    if (!std::erase_if(ps, [post](const QJsonObject& p) { return p.value(QStringLiteral("Id")).toInt() == post; }))
        return false;
    std::vector<QJsonObject> rs = s.Entiteiten(QStringLiteral("JournaalRegel"));
    // The reference is compared as a whole text, closing bracket included, so taking out post 1
    // leaves the lines of posts 10 and 11 where they are.
    const QString ref = QStringLiteral("Journaalpost(%1)").arg(post);
    std::erase_if(rs, [&ref](const QJsonObject& r) { return r.value(QStringLiteral("Journaalpost@xdata.ref")).toString() == ref; });
    s.ZetEntiteiten(QStringLiteral("JournaalRegel"), rs);
    s.ZetEntiteiten(QStringLiteral("Journaalpost"), ps);
    return true;
}

// Asks for the whole calendar year, 1 January to 31 December, also when today is halfway. The
// price calculation uses it when its own percentage is negative, which stands for automatic.
int ProRataVanDitJaar(TNepServer& server)
{
    const int jaar = Klok::Vandaag().year();
    return ProefBtwOmzet(server, QDate(jaar, 1, 1), QDate(jaar, 12, 31)).ProRata();
}
// Ten-thousandths to cents, halves away from zero.
qint64 Centen(qint64 eenheden)
{
    // Integer division cuts towards zero, so half the divisor is added first, with the sign of the
    // amount. 12350 becomes 12400 / 100 = 124, 12349 becomes 123, and -12350 becomes -124, the
    // mirror of the positive case.
    return (eenheden + (eenheden < 0 ? -50 : 50)) / 100;
}
// The input VAT of a period in cents, for the VAT return and the pro-rata
// tab alike: the purchase bookings dated in it per deduction type, and the
// pro-rata corrections already booked in it.
struct TProefVoorbelasting {
    // All in cents. Belast is VAT on purchases wholly for taxed work, Vrij on those wholly for
    // exempt work, and Gemengd on everything else. Gecorrigeerd is the net amount that pro-rata
    // posts of the period already moved to the non-deductible account.
    qint64 Belast = 0, Vrij = 0, Gemengd = 0, Gecorrigeerd = 0;
    // the one rounding: the deductible part of the mixed, the rest not
    qint64 Aftrekbaar(int procent) const { return (Gemengd * procent + 50) / 100; }
    // Taken as the remainder instead of being rounded on its own, so that the two parts add up to
    // Gemengd. With 329 cents at 37 percent, Aftrekbaar gives (12173 + 50) / 100 = 122 and this
    // gives 207.
    qint64 Niet(int procent) const { return Gemengd - Aftrekbaar(procent); }
};
// The accounts of the chart the sources book on, by Id.
namespace Rek {
// These are Ids in the store, not the numbers a user sees: Kas has Id 10 and number 1000, Vooruit
// Id 14 and number 1450. ProefBoekhouding gives each of them a row in the chart, and a new
// constant needs one too, or its journal lines point at an account that does not exist. Rek::Huur
// is an account, whereas the Huur outside this namespace is the amount of the rent.
constexpr int Kas = 10, Bank = 11, Kruisposten = 12, Debiteuren = 13, Vooruit = 14, Inventaris = 15, Crediteuren = 16,
              BtwHoog = 17, EigenVermogen = 18, BtwLaag = 19, Voorbelasting = 20, Vraagposten = 21, Prive = 22,
              AfschrijvingInventaris = 23, Huur = 40, Materiaal = 41, Auto = 42, Bankkosten = 43, NietAftrekbaar = 44,
              Energie = 45, Telefoon = 46, Instrumenten = 47, Bijscholing = 48, Verzekeringen = 49, Reclame = 50,
              Afschrijvingen = 51, InkoopProducten = 52, Kasverschillen = 53, Kantoor = 54, Representatie = 55,
              OmzetVrij = 80, OmzetProducten = 81, OmzetBelast = 82;
}

// Takes no lock of its own although it reads the journal. BoekProRata calls it with JournaalSlot
// held, and so does BoekBeginJournaal; locking here as well would make both wait for themselves.
TProefVoorbelasting VoorbelastingVanPeriode(TNepServer& server, const TOpgenomenVerzoek& v)
{
    TProefVoorbelasting u;
    const QString van = v.QueryWaarde(QStringLiteral("VanDatum")).left(10);
    const QString tot = v.QueryWaarde(QStringLiteral("TotDatum")).left(10);
    // QDate only decides whether the two texts are dates. The comparisons below stay on the texts,
    // which order like the days they name because ISO dates have a fixed width and put the year
    // first.
    if (!QDate::fromString(van, Qt::ISODate).isValid() || !QDate::fromString(tot, Qt::ISODate).isValid())
        return u;
    // Both ends belong to the period. A record without a date gives an empty text, which sorts
    // before any start date, so it falls outside.
    const auto binnen = [&](const QJsonObject& o, const QString& lid) {
        const QString d = o.value(lid).toString().left(10);
        return d >= van && d <= tot;
    };
    const auto centen = [](double euro) { return qRound64(euro * 100); };
    // The conditional yields a reference to one of the three counters, to which the amount is then
    // added. A type that is neither of the two named ones, an empty one included, counts as mixed.
    const auto tel = [&u](const QString& soort, qint64 btw) {
        (soort == QLatin1String("atBelast100")       ? u.Belast
         : soort == QLatin1String("atVrijgesteld100") ? u.Vrij
                                                       : u.Gemengd) += btw;
    };
    // the booked purchase invoices of the period by their lines' use, and
    // the purchases booked without an invoice
    std::set<QString> geboekt;
    // The invoice date decides the period, not the day of payment, and an invoice of another
    // status than booked or paid is left out. The set holds references in the form in which the
    // lines carry them, so the lines can be looked up without taking their reference apart.
    for (const QJsonObject& f : server.Entiteiten(QStringLiteral("InkoopFactuur"))) {
        const QString status = f.value(QStringLiteral("Status")).toString();
        if ((status == QLatin1String("ikGeboekt") || status == QLatin1String("ikBetaald")) && binnen(f, QStringLiteral("Factuurdatum")))
            geboekt.insert(QStringLiteral("InkoopFactuur(%1)").arg(f.value(QStringLiteral("Id")).toInt()));
    }
    for (const QJsonObject& r : server.Entiteiten(QStringLiteral("InkoopFactuurRegel")))
        if (geboekt.count(r.value(QStringLiteral("Factuur@xdata.ref")).toString()))
            tel(r.value(QStringLiteral("AftrekType")).toString(), centen(r.value(QStringLiteral("BtwBedrag")).toDouble()));
    // These bookings carry their VAT and use type themselves, so they need no detour through
    // lines.
    for (const QJsonObject& b : server.Entiteiten(QStringLiteral("InkoopBoeking")))
        if (binnen(b, QStringLiteral("Datum")))
            tel(b.value(QStringLiteral("AftrekType")).toString(), centen(b.value(QStringLiteral("BtwBedrag")).toDouble()));
    // what the period's pro-rata posts moved to the non-deductible VAT
    std::set<QString> correcties;
    // Gathers the pro-rata posts of the period first, because a journal line has no date or source
    // of its own and can only be judged through its post.
    for (const QJsonObject& p : server.Entiteiten(QStringLiteral("Journaalpost")))
        if (p.value(QStringLiteral("Bron")).toString() == QLatin1String("jbProRata") && binnen(p, QStringLiteral("Datum")))
            correcties.insert(QStringLiteral("Journaalpost(%1)").arg(p.value(QStringLiteral("Id")).toInt()));
    const QString niet = QStringLiteral("Grootboekrekening(%1)").arg(Rek::NietAftrekbaar);
    // Only the non-deductible account is counted. The other line of the same post, on
    // Voorbelasting, holds the same amount on the other side and would bring the sum back to zero.
    // Debit less credit also lets a later downward correction reduce what an earlier one booked.
    for (const QJsonObject& r : server.Entiteiten(QStringLiteral("JournaalRegel")))
        if (correcties.count(r.value(QStringLiteral("Journaalpost@xdata.ref")).toString()) &&
            r.value(QStringLiteral("Rekening@xdata.ref")).toString() == niet)
            u.Gecorrigeerd += centen(r.value(QStringLiteral("Debet")).toDouble()) - centen(r.value(QStringLiteral("Credit")).toDouble());
    return u;
}

// ---- the journal as its sources book it ----
//
// Every automatic post comes from one source, by a key of its kind and Id:
// "F:" a sales invoice, "B:" a payment, "T:" a bank transaction, "I:" a
// booked purchase invoice and "IB:" its payment outside the bank, "IK:" a
// purchase booking, "K:" a till closing's difference. What a source books follows from the store as it stands, so
// one rule books it at the start, when the program changes it, and when
// the journal is processed again.

// A journal line in cents: debit when positive, credit when negative.
QJsonObject LijnC(int rekening, qint64 centen, const QString& oms, double btw = 0)
{
    // One of the two maxima is zero: 1250 gives 12.50 debit and nothing credit, -1250 gives
    // nothing debit and 12.50 credit. Posts therefore balance when the cents given to their LijnC
    // calls add up to zero.
    return Lijn(rekening, std::max<qint64>(centen, 0) / 100.0, std::max<qint64>(-centen, 0) / 100.0, oms, btw);
}

// Rounds to the nearest cent instead of truncating, because amounts such as 15.66 have no exact
// double and the product may come out just under the whole number. Sums and comparisons in the
// journal are made on these cents.
qint64 CentenVan(double euro)
{
    return qRound64(euro * 100);
}

// Reads a link in either form in which the entities carry it: an expanded object with an Id, or a
// text such as Factuur(12) under the same name with @xdata.ref added. Answers 0 when neither is
// there, which callers take for no link.
int RefNaar(const QJsonObject& o, const QString& lid)
{
    if (o.value(lid).isObject())
        return o.value(lid).toObject().value(QStringLiteral("Id")).toInt();
    const QString ref = o.value(lid + QStringLiteral("@xdata.ref")).toString();
    // In Factuur(12) the brackets stand at 7 and 10, so mid(8, 2) gives 12. The test asks for a
    // name before the opening bracket and a closing one after it; anything else answers 0.
    const qsizetype a = ref.indexOf(u'('), b = ref.indexOf(u')');
    return a > 0 && b > a ? ref.mid(a + 1, b - a - 1).toInt() : 0;
}

// Takes the day from a date or a date-time text. A missing or malformed value gives an invalid
// date, and the functions that make posts test for that and book nothing for such a record.
QDate DagVan(const QJsonObject& o, const QString& lid)
{
    return QDate::fromString(o.value(lid).toString().left(10), Qt::ISODate);
}

// What the journal needs of the bank: its transactions, what each was
// processed to (account, cents as the transaction's sign) and the supplier
// invoices its matches paid (invoice, cents).
struct TBankBeeld {
    // Copies, made by BankBeeld while the bank's lock is held, so making the posts needs no access
    // to the live bank.
    std::vector<QJsonObject> Trans;
    std::map<int, std::vector<std::pair<int, qint64>>> Verwerking;
    // Positive cents, unlike those in Verwerking. BankPosten debits the creditors with them and
    // adds them to a negative transaction to see what is left over.
    std::map<int, std::vector<std::pair<int, qint64>>> InkoopDelen;
};

// What one source books.
struct TBronPost {
    // The day the post is dated, which is also the day Volg holds against the asked period. For
    // the payment of a purchase invoice it is the day of payment, not that of the invoice.
    QDate Datum;
    QString Boekstuk, Omschrijving, Bron;
    // Lines as LijnC makes them, still without an Id or a post reference; Volg adds both when it
    // books, because only then is the post's number known.
    std::vector<QJsonObject> Lijnen;
    // what it books, to see whether a source changed since
    QString Inhoud() const
    {
        // A text that is equal when two posts book the same. The control characters 1e and 1f
        // divide lines and fields, so that text moving from one field to the next still changes
        // the result. Amounts are written with two decimals, so equal cents read alike. The Ids
        // stay out, since they change at each rebooking without the source having changed.
        QString uit = Datum.toString(Qt::ISODate) + u'\x1f' + Boekstuk + u'\x1f' + Omschrijving + u'\x1f' + Bron;
        for (const QJsonObject& r : Lijnen)
            uit += u'\x1e' + r.value(QStringLiteral("Rekening@xdata.ref")).toString() + u'\x1f' +
                   QString::number(r.value(QStringLiteral("Debet")).toDouble(), 'f', 2) + u'\x1f' +
                   QString::number(r.value(QStringLiteral("Credit")).toDouble(), 'f', 2) + u'\x1f' +
                   r.value(QStringLiteral("Omschrijving")).toString() + u'\x1f' +
                   QString::number(r.value(QStringLiteral("BtwPercentage")).toDouble());
        return uit;
    }
};

// Each source's post as booked; under JournaalSlot.
struct TJournaalStaat {
    struct TGeboekt {
        // The Id in the journal. It can outlive its post when that is deleted some other way, and
        // Volg therefore checks that the post still exists before relying on it.
        int Post = 0;
        // Kept because a source that has disappeared can no longer tell its own day, while Volg
        // still has to decide whether its post falls in the asked period.
        QDate Datum;
        QString Inhoud;
    };
    // From a key such as F:12 to its post. A source that books nothing has no entry here, and
    // neither have memorial entries, pro-rata corrections and the opening balance, which is why
    // processing the journal leaves those alone.
    std::map<QString, TGeboekt> Bron;
};
// One state per server, so that sample servers side by side do not mix up their keys. Volg and
// PostVanBron test the pointer and do nothing for a server that has no state.
TProefPerServer<TJournaalStaat> GJournaal;

struct TVolgTelling {
    // A changed source counts twice, in Verwijderd for its old post and in Aangemaakt for the new
    // one. Overgeslagen counts the sources whose post was found to be right already.
    int Aangemaakt = 0, Verwijderd = 0, Overgeslagen = 0;
};

// Which sources to bring in line: of these kinds (all when empty), only
// these keys (all when empty), dated from Van to Tot (any when invalid);
// Opnieuw books them again even when nothing changed.
struct TVolg {
    // Soorten holds the part of a key before the colon, such as F or IB; Sleutels holds whole
    // keys, such as IB:12. Both conditions apply together, so a key whose kind is not in a filled
    // Soorten is not brought in line.
    QStringList Soorten, Sleutels;
    // Each side works on its own: with only Van valid, everything from that day on is chosen. Both
    // days themselves belong to the period.
    QDate Van, Tot;
    bool Opnieuw = false;
};

// The cost account of a purchase line: an article bought for sale is the
// purchase of products, else its cost kind's account, else materials.
int KostenRekening(const QJsonObject& regel, const std::map<int, int>& perKostensoort)
{
    // The article comes first, so a line with both a product and a cost kind books on the purchase
    // of products.
    if (RefNaar(regel, QStringLiteral("Product")) > 0)
        return Rek::InkoopProducten;
    // A cost kind without an account of its own stands in the map with 0, so finding it is not
    // enough; the account has to be above 0 as well, otherwise the line goes to materials.
    const auto it = perKostensoort.find(RefNaar(regel, QStringLiteral("Kostensoort")));
    return it != perKostensoort.end() && it->second > 0 ? it->second : Rek::Materiaal;
}

// The VAT account of a rate: the low rate its own, every other the high one.
int BtwRekening(double procent)
{
    // Compared in whole hundredths of a percent, because the rate is a double. 9 gives 900 and so
    // the low account, 21 gives 2100 and the high one. A rate of 0 would also answer the high
    // account, but VerkoopPosten asks only where there is VAT to book.
    return qRound64(procent * 100) == 900 ? Rek::BtwLaag : Rek::BtwHoog;
}

QString Wijzenaam(const QString& wijze)
{
    // The words end up in the description of a payment's post, as in "Betaling factuur 2024-017
    // (pin)". A code that is not in the list is answered unchanged, so the description still says
    // how was paid.
    static const std::pair<const char*, const char*> namen[] = {
        {"bwContant", "contant"},     {"bwPin", "pin"},           {"bwOverschrijving", "overschrijving"},
        {"bwTikkie", "Tikkie"},       {"bwCadeaubon", "cadeaubon"}, {"bwAanbetaling", "aanbetaling"},
        {"bwOnline", "online"},       {"bwStrippenkaart", "strippenkaart"}};
    for (const auto& [code, naam] : namen)
        if (wijze == QLatin1String(code))
            return QString::fromUtf8(naam);
    return wijze;
}

// Where a payment's money is: cash in the till; card, Tikkie and online
// payments on their way to the bank, which settles them the next day; a
// transfer as the bank's transaction leaves it in the suspense account;
// vouchers, deposits and strip cards were paid before.
int BetaalRekening(const QString& wijze)
{
    // The answer is the debit side of the payment's post. For each of these accounts something
    // else has to take the amount off again: the deposit for cash, the payout for card and online,
    // the bank's transaction for a transfer.
    if (wijze == QLatin1String("bwContant"))
        return Rek::Kas;
    if (wijze == QLatin1String("bwPin") || wijze == QLatin1String("bwTikkie") || wijze == QLatin1String("bwOnline"))
        return Rek::Kruisposten;
    if (wijze == QLatin1String("bwOverschrijving"))
        return Rek::Vraagposten;
    // Not only the three ways named above end here but any code that was not recognised, an empty
    // one included.
    return Rek::Vooruit;
}

// The sales invoices' posts: debtors the total; the turnover without VAT per
// rate, exempt care on 8000, taxed treatments on 8010, articles on 8100; the
// VAT per rate as the invoice rounds it; the gift vouchers sold as paid in
// advance. A credit the other way round.
void VerkoopPosten(TNepServer& s, std::map<QString, TBronPost>& uit)
{
    // The parts are amounts in ten-thousandths, as the conversion by Centen shows. Each is rounded
    // to cents separately below, so their sum can differ from the rounded total by a few cents,
    // which is put right before the lines are made.
    const std::map<int, TProefFactuurDelen> delen = ProefFactuurDelen(s);
    for (const QJsonObject& f : s.Entiteiten(QStringLiteral("Factuur"))) {
        const int id = f.value(QStringLiteral("Id")).toInt();
        const QDate dag = DagVan(f, QStringLiteral("Datum"));
        const auto d = delen.find(id);
        // An invoice without parts, without a valid day, dated after today or with a total of zero
        // gets no post. When it had one before, Volg finds the source missing from the wished
        // posts and takes the old post out.
        if (d == delen.end() || !dag.isValid() || dag > Klok::Vandaag() || d->second.Totaal == 0)
            continue;
        const QString nummer = f.value(QStringLiteral("Nummer")).toString();
        // The status only changes the wording. Which side an amount goes to follows from its sign:
        // a negative total makes LijnC credit the debtors instead of debiting them, and the
        // turnover turns round in the same way.
        const bool credit = f.value(QStringLiteral("Status")).toString() == QLatin1String("fsCredit");
        TBronPost p{dag, nummer, (credit ? QStringLiteral("Creditfactuur ") : QStringLiteral("Factuur ")) + nummer,
                    QStringLiteral("jbVerkoopfactuur"), {}};
        const qint64 totaal = Centen(d->second.Totaal);
        // (account, rate) -> cents, credit positive
        std::map<std::pair<int, double>, qint64> omzet;
        qint64 geboekt = 0;
        for (const TProefFactuurDelen::TTarief& t : d->second.Tarieven) {
            const qint64 btw = Centen(t.Btw);
            // Divides the VAT of a rate over articles and treatments by the articles' share of the
            // amount including VAT. With 21.00 VAT on 121.00, of which 30.25 for articles, the
            // articles carry 5.25 and the treatments keep 15.75. A rate without any amount is set
            // apart because it would be the divisor.
            const qint64 btwProducten = t.Incl == 0 ? 0 : qRound64(double(btw) * double(t.Producten) / double(t.Incl));
            const bool vrij = qRound64(t.Percentage * 100) == 0;
            omzet[{vrij ? Rek::OmzetVrij : Rek::OmzetBelast, t.Percentage}] += Centen(t.Incl - t.Producten) - (btw - btwProducten);
            omzet[{Rek::OmzetProducten, t.Percentage}] += Centen(t.Producten) - btwProducten;
            if (btw != 0)
                omzet[{BtwRekening(t.Percentage), t.Percentage}] += btw;
        }
        // A total without any rate or voucher behind it would leave the debtors' line without a
        // counterpart, so the whole amount is taken as exempt turnover.
        if (d->second.Tarieven.empty() && d->second.Cadeaubonnen == 0)
            omzet[{Rek::OmzetVrij, 0}] += totaal;
        if (d->second.Cadeaubonnen != 0)
            omzet[{Rek::Vooruit, 0}] += Centen(d->second.Cadeaubonnen);
        // Rates without articles, for instance, leave an entry of zero, which would become a line
        // without an amount. They go before the sum and the search for the largest entry below, so
        // these see only what will be booked.
        std::erase_if(omzet, [](const auto& o) { return o.second == 0; });
        for (const auto& [_, c] : omzet)
            geboekt += c;
        // the lines' roundings on the largest turnover, so the post is in balance
        if (geboekt != totaal && !omzet.empty())
            std::max_element(omzet.begin(), omzet.end(), [](const auto& a, const auto& b) {
                // The largest by size, not by value, since the amounts of a credit are negative.
                // Entries of 8264 and 1735 against a total of 10000 miss one cent; it goes to the
                // first, which becomes 8265.
                return std::abs(a.second) < std::abs(b.second);
            })->second += totaal - geboekt;
        p.Lijnen.push_back(LijnC(Rek::Debiteuren, totaal, p.Omschrijving));
        // The map counts credit as positive while LijnC counts debit as positive, hence the minus.
        // The rate goes along on the line as its BtwPercentage, and the map's order by account and
        // rate keeps the lines of an unchanged invoice in the same sequence.
        for (const auto& [sleutel, c] : omzet)
            p.Lijnen.push_back(LijnC(sleutel.first, -c, p.Omschrijving, sleutel.second));
        uit[QStringLiteral("F:%1").arg(id)] = p;
    }
}

// The payments' posts: where the money is against the debtors.
void BetaalPosten(TNepServer& s, std::map<QString, TBronPost>& uit)
{
    // Built once, so that a payment finds its invoice's number without searching the set. Asking
    // the map for an unknown invoice gives an empty text, and the test below passes over a payment
    // whose invoice is missing or has no number.
    std::map<int, QString> nummer;
    for (const QJsonObject& f : s.Entiteiten(QStringLiteral("Factuur")))
        nummer[f.value(QStringLiteral("Id")).toInt()] = f.value(QStringLiteral("Nummer")).toString();
    for (const QJsonObject& b : s.Entiteiten(QStringLiteral("Betaling"))) {
        const QDate dag = DagVan(b, QStringLiteral("Datum"));
        const qint64 bedrag = CentenVan(b.value(QStringLiteral("Bedrag")).toDouble());
        const QString nr = nummer[RefNaar(b, QStringLiteral("Factuur"))];
        if (!dag.isValid() || dag > Klok::Vandaag() || bedrag == 0 || nr.isEmpty())
            continue;
        const QString wijze = b.value(QStringLiteral("Wijze")).toString();
        const QString oms = QStringLiteral("Betaling factuur %1 (%2)").arg(nr, Wijzenaam(wijze));
        // The two lines carry opposite cents, so the post balances by itself. A negative payment,
        // money given back, turns both lines round without a separate case.
        uit[QStringLiteral("B:%1").arg(b.value(QStringLiteral("Id")).toInt())] =
            TBronPost{dag, QStringLiteral("B") + nr, oms, QStringLiteral("jbBetaling"),
                      {LijnC(BetaalRekening(wijze), bedrag, oms), LijnC(Rek::Debiteuren, -bedrag, oms)}};
    }
}

// The bank's posts: each transaction into or out of the bank against
// where it went as it was processed, the supplier invoices it paid or the
// account it was processed to, and what is still to process against the
// suspense account (a client's payment clears that with its own post).
void BankPosten(const TBankBeeld& bank, std::map<QString, TBronPost>& uit)
{
    for (const QJsonObject& t : bank.Trans) {
        const int id = t.value(QStringLiteral("Id")).toInt();
        const QDate dag = DagVan(t, QStringLiteral("Boekdatum"));
        const qint64 bedrag = CentenVan(t.value(QStringLiteral("Bedrag")).toDouble());
        if (!dag.isValid() || bedrag == 0)
            continue;
        const QString oms = t.value(QStringLiteral("Omschrijving")).toString();
        // The bank's own line comes first: a receipt debits the bank, a debit transfer credits it.
        // The lines added below take the opposite side, up to the same amount.
        TBronPost p{dag, QStringLiteral("BA%1").arg(id, 4, 10, QLatin1Char('0')),
                    t.value(QStringLiteral("TegenNaam")).toString() + QStringLiteral(": ") + oms,
                    QStringLiteral("jbBankmutatie"), {LijnC(Rek::Bank, bedrag, oms)}};
        // What the counter lines still have to explain, with the sign of the transaction. A debit
        // of -10000 that pays 6000 of a supplier invoice ends at -4000, and the suspense account
        // gets a debit line of 4000; with a part of 10000 the rest is 0 and there is no such line.
        qint64 rest = bedrag;
        if (const auto v = bank.Verwerking.find(id); v != bank.Verwerking.end())
            for (const auto& [rekening, centen] : v->second) {
                p.Lijnen.push_back(LijnC(rekening, -centen, oms));
                rest -= centen;
            }
        if (const auto d = bank.InkoopDelen.find(id); d != bank.InkoopDelen.end())
            for (const auto& [factuur, centen] : d->second) {
                p.Lijnen.push_back(LijnC(Rek::Crediteuren, centen, oms));
                // One supplier invoice among the parts is enough to make the whole post a purchase
                // payment, also when another part went to an account.
                p.Bron = QStringLiteral("jbInkoopbetaling");
                rest += centen;
            }
        if (rest != 0)
            p.Lijnen.push_back(LijnC(Rek::Vraagposten, -rest, oms));
        uit[QStringLiteral("T:%1").arg(id)] = p;
    }
}

// The booked purchase invoices' posts: the costs per account and the input
// VAT per rate against the creditors; a paid one's payment, where no bank
// match paid it, out of the till when paid in cash, else against the
// suspense account its bank transaction clears.
void InkoopPosten(TNepServer& s, const TBankBeeld* bank, bool metBetaling, std::map<QString, TBronPost>& uit)
{
    std::map<int, int> perKostensoort;
    for (const QJsonObject& k : s.Entiteiten(QStringLiteral("Kostensoort")))
        perKostensoort[k.value(QStringLiteral("Id")).toInt()] = RefNaar(k, QStringLiteral("Grootboekrekening"));
    // Grouped by invoice beforehand, so the loop over the invoices does not run through all lines
    // again for each of them.
    std::map<int, std::vector<QJsonObject>> regels;
    for (const QJsonObject& r : s.Entiteiten(QStringLiteral("InkoopFactuurRegel")))
        regels[RefNaar(r, QStringLiteral("Factuur"))].push_back(r);
    // Adds up the parts of all transactions, because an invoice may be paid in more than one
    // transfer. Without a bank the map stays empty; the payments' posts are then not made at all,
    // since metBetaling is false in that case.
    std::map<int, qint64> doorBank;
    if (bank)
        for (const auto& [_, delen] : bank->InkoopDelen)
            for (const auto& [factuur, centen] : delen)
                doorBank[factuur] += centen;
    for (const QJsonObject& f : s.Entiteiten(QStringLiteral("InkoopFactuur"))) {
        const int id = f.value(QStringLiteral("Id")).toInt();
        const QString status = f.value(QStringLiteral("Status")).toString();
        const QDate dag = DagVan(f, QStringLiteral("Factuurdatum"));
        // The same two statuses count as in VoorbelastingVanPeriode, so what is in the journal and
        // what the VAT return takes from purchase invoices rest on the same documents. Going back
        // to another status removes the post at the next processing.
        if ((status != QLatin1String("ikGeboekt") && status != QLatin1String("ikBetaald")) || !dag.isValid() ||
            dag > Klok::Vandaag())
            continue;
        const QString nummer = f.value(QStringLiteral("Factuurnummer")).toString();
        const QString stuk = QStringLiteral("I-") + (nummer.isEmpty() ? QString::number(id) : nummer);
        const QString oms = f.value(QStringLiteral("LeverancierNaam")).toString() + QStringLiteral(": ") +
                            f.value(QStringLiteral("Omschrijving")).toString();
        // Ordered maps, so that lines with the same account or rate are added together and always
        // come out in the same sequence. Inhoud depends on that sequence: another one would make
        // an unchanged invoice look changed and have it booked anew.
        std::map<int, qint64> kosten;
        std::map<double, qint64> btw;
        qint64 totaal = 0;
        for (const QJsonObject& r : regels[id]) {
            const qint64 excl = CentenVan(r.value(QStringLiteral("BedragExclBtw")).toDouble());
            const qint64 b = CentenVan(r.value(QStringLiteral("BtwBedrag")).toDouble());
            kosten[KostenRekening(r, perKostensoort)] += excl;
            // VAT of what only the exempt care uses is a cost, never reclaimed
            if (r.value(QStringLiteral("AftrekType")).toString() == QLatin1String("atVrijgesteld100"))
                kosten[Rek::NietAftrekbaar] += b;
            else
                btw[r.value(QStringLiteral("BtwPercentage")).toDouble()] += b;
            // The total is the sum of the same rounded cents that go into the lines. The
            // creditors' line therefore equals costs plus VAT exactly, and no rounding difference
            // has to be placed as with a sales invoice.
            totaal += excl + b;
        }
        if (totaal == 0)
            continue;
        TBronPost p{dag, stuk, QStringLiteral("Inkoopfactuur ") + oms, QStringLiteral("jbInkoopfactuur"), {}};
        for (const auto& [rekening, c] : kosten)
            if (c != 0)
                p.Lijnen.push_back(LijnC(rekening, c, oms));
        for (const auto& [procent, c] : btw)
            if (c != 0)
                p.Lijnen.push_back(LijnC(Rek::Voorbelasting, c, oms, procent));
        p.Lijnen.push_back(LijnC(Rek::Crediteuren, -totaal, oms));
        uit[QStringLiteral("I:%1").arg(id)] = p;
        const QDate betaald = DagVan(f, QStringLiteral("BetaaldOp"));
        // What no bank match paid. An invoice of 12100 with 5000 through the bank leaves 7100 for
        // this payment post. One paid wholly through the bank leaves 0 and gets no such post,
        // because the transaction's own post already debits the creditors.
        const qint64 rest = totaal - doorBank[id];
        if (!metBetaling || status != QLatin1String("ikBetaald") || rest <= 0 || !betaald.isValid() ||
            betaald > Klok::Vandaag())
            continue;
        const int tegen = f.value(QStringLiteral("Betaalwijze")).toString() == QLatin1String("biContant") ? Rek::Kas
                                                                                                        : Rek::Vraagposten;
        const QString bet = QStringLiteral("Betaling ") + oms;
        // The document number starts with "I-", two characters that mid(2) cuts off: I-2024-17
        // gives IB-2024-17. The day is the one of payment, so invoice and payment can fall in
        // different periods.
        uit[QStringLiteral("IB:%1").arg(id)] = TBronPost{betaald, QStringLiteral("IB-") + stuk.mid(2), bet,
                                                         QStringLiteral("jbInkoopbetaling"),
                                                         {LijnC(Rek::Crediteuren, rest, bet), LijnC(tegen, -rest, bet)}};
    }
}

// The purchase bookings without an invoice, receipts the owner paid out of
// pocket: the costs and the input VAT against the private account.
void InkoopBoekingPosten(TNepServer& s, std::map<QString, TBronPost>& uit)
{
    for (const QJsonObject& b : s.Entiteiten(QStringLiteral("InkoopBoeking"))) {
        const int id = b.value(QStringLiteral("Id")).toInt();
        const QDate dag = DagVan(b, QStringLiteral("Datum"));
        const qint64 excl = CentenVan(b.value(QStringLiteral("BedragExclBtw")).toDouble());
        const qint64 btw = CentenVan(b.value(QStringLiteral("BtwBedrag")).toDouble());
        if (!dag.isValid() || dag > Klok::Vandaag() || excl + btw == 0)
            continue;
        const QString oms = b.value(QStringLiteral("Leverancier")).toString() + QStringLiteral(": ") +
                            b.value(QStringLiteral("Omschrijving")).toString();
        TBronPost p{dag, QStringLiteral("IK%1").arg(id, 4, 10, QLatin1Char('0')), oms, QStringLiteral("jbInkoopboeking"), {}};
        // No cost kind is looked at for these bookings, so each of them goes to materials. For the
        // weekly receipt of the sample that is 15.66 here and 3.29 on the input VAT, with 18.95
        // against the private account.
        p.Lijnen.push_back(LijnC(Rek::Materiaal, excl, oms));
        // The same division as for purchase invoices: VAT of a purchase for exempt care only is a
        // cost, any other VAT goes to the input VAT account, from which a pro-rata correction
        // later takes the part that cannot be deducted.
        if (btw != 0)
            p.Lijnen.push_back(LijnC(b.value(QStringLiteral("AftrekType")).toString() == QLatin1String("atVrijgesteld100")
                                         ? Rek::NietAftrekbaar
                                         : Rek::Voorbelasting,
                                     btw, oms));
        p.Lijnen.push_back(LijnC(Rek::Prive, -(excl + btw), oms));
        uit[QStringLiteral("IK:%1").arg(id)] = p;
    }
}

// What the sources of these kinds book now, the till closings apart.
std::map<QString, TBronPost> Bronnen(TNepServer& s, const TBankBeeld* bank, const std::function<bool(const QString&)>& wil)
{
    // Holds the posts the sources ought to have, by key. Nothing is booked here, and a function
    // may add more than was asked: Volg tests each key again before it acts on it.
    std::map<QString, TBronPost> uit;
    if (wil(QStringLiteral("F")))
        VerkoopPosten(s, uit);
    if (wil(QStringLiteral("B")))
        BetaalPosten(s, uit);
    if (bank && wil(QStringLiteral("T")))
        BankPosten(*bank, uit);
    // One pass makes both the invoices' posts and their payments, so it runs when either kind is
    // wanted. The payments are included only with a bank, since what the bank's matches paid has
    // to be subtracted from them.
    if (wil(QStringLiteral("I")) || (bank && wil(QStringLiteral("IB"))))
        InkoopPosten(s, bank, bank != nullptr, uit);
    if (wil(QStringLiteral("IK")))
        InkoopBoekingPosten(s, uit);
    return uit;
}

int PostVanLijn(const QJsonObject& l)
{
    return RefNaar(l, QStringLiteral("Journaalpost"));
}

// Brings the chosen sources' posts in line with the sources: a source that
// books something gets its post, one that changed gets it anew, one gone
// or booking nothing loses it. Without the bank the bank's kinds are left
// as they are. The till closings come last: each books what the till
// counted less what the journal has in cash at the end of its day. The
// caller holds neither the journal's lock nor the invoices'.
TVolgTelling Volg(TNepServer& s, const TBankBeeld* bank, const TVolg& v, const QString& door)
{
    // Without the bank it is not known which transactions there are or what they paid. Comparing
    // anyway would take all bank posts for gone and remove them, so these two kinds count as not
    // wanted, whatever the caller asked.
    const auto wil = [&](const QString& soort) {
        if (!bank && (soort == u"T" || soort == u"IB"))
            return false;
        return v.Soorten.isEmpty() || v.Soorten.contains(soort);
    };
    // The part before the first colon is the kind, so IB:12 is tested as IB. The day is that of
    // the wished post or, for a source that is gone, the day it was last booked on.
    const auto gekozen = [&](const QString& sleutel, const QDate& dag) {
        return wil(sleutel.section(u':', 0, 0)) && (v.Sleutels.isEmpty() || v.Sleutels.contains(sleutel)) &&
               (!v.Van.isValid() || dag >= v.Van) && (!v.Tot.isValid() || dag <= v.Tot);
    };
    // Held from here until the journal is stored. Two calls at once would otherwise read the same
    // sets and the same remembered state, and the last to store would wipe out the posts of the
    // other or book a source twice.
    std::lock_guard slot(JournaalSlot());
    const std::shared_ptr<TJournaalStaat> staat = GJournaal.Van(s);
    TVolgTelling telling;
    if (!staat)
        return telling;
    std::map<QString, TBronPost> gewenst = Bronnen(s, bank, wil);
    std::vector<QJsonObject> ps = s.Entiteiten(QStringLiteral("Journaalpost"));
    std::vector<QJsonObject> rs = s.Entiteiten(QStringLiteral("JournaalRegel"));
    // The posts as they were, needed at the end to find out which lines may be stored before the
    // new posts are there.
    const std::vector<QJsonObject> psVoor = ps;
    int postId = 0, regelId = 0;
    for (const QJsonObject& p : ps)
        postId = std::max(postId, p.value(QStringLiteral("Id")).toInt());
    for (const QJsonObject& r : rs)
        regelId = std::max(regelId, r.value(QStringLiteral("Id")).toInt());
    bool gewijzigd = false;
    // Works on the local copies, as boek below does. Other threads see nothing of it until the
    // sets are stored at the end, so a source whose post is replaced is not seen without one in
    // between.
    const auto haalWeg = [&](int post) {
        std::erase_if(ps, [post](const QJsonObject& p) { return p.value(QStringLiteral("Id")).toInt() == post; });
        std::erase_if(rs, [post](const QJsonObject& r) { return PostVanLijn(r) == post; });
        gewijzigd = true;
    };
    // The counters run on through the whole call, so the posts of one run get successive numbers.
    // An empty user name, as for a payment taken back, is written as Systeem.
    const auto boek = [&](const TBronPost& b) {
        ps.push_back({{QStringLiteral("Id"), ++postId},
                      {QStringLiteral("Datum"), b.Datum.toString(Qt::ISODate)},
                      {QStringLiteral("Boekstuk"), b.Boekstuk},
                      {QStringLiteral("Omschrijving"), b.Omschrijving},
                      {QStringLiteral("Bron"), b.Bron},
                      {QStringLiteral("Gebruiker"), door.isEmpty() ? QStringLiteral("Systeem") : door}});
        for (QJsonObject r : b.Lijnen) {
            r[QStringLiteral("Id")] = ++regelId;
            r[QStringLiteral("Journaalpost@xdata.ref")] = QStringLiteral("Journaalpost(%1)").arg(postId);
            rs.push_back(r);
        }
        gewijzigd = true;
        return postId;
    };
    // The posts present at the start, to notice that a remembered one has since disappeared from
    // the journal.
    std::set<int> bestaat;
    for (const QJsonObject& p : ps)
        bestaat.insert(p.value(QStringLiteral("Id")).toInt());
    // one source in line: answers whether it books now
    const auto breng = [&](const QString& sleutel, const TBronPost* b) {
        // Four outcomes: known and unchanged is skipped, unless everything is to be booked again;
        // known and changed loses its post and gets a new one with a new Id; unknown is booked;
        // and a null post only removes what there was. A remembered post that is no longer in the
        // journal counts as unknown, so its source is booked again.
        auto it = staat->Bron.find(sleutel);
        if (it != staat->Bron.end() && !bestaat.count(it->second.Post)) { // removed by hand
            staat->Bron.erase(it);
            it = staat->Bron.end();
        }
        const QString inhoud = b ? b->Inhoud() : QString();
        if (it != staat->Bron.end()) {
            // The text is compared with the one kept at booking, not with the journal's lines, so
            // a rounding or order difference in storage cannot cause a rebooking.
            if (b && !v.Opnieuw && it->second.Inhoud == inhoud) {
                ++telling.Overgeslagen;
                return;
            }
            haalWeg(it->second.Post);
            staat->Bron.erase(it);
            ++telling.Verwijderd;
        }
        if (b) {
            staat->Bron[sleutel] = {boek(*b), b->Datum, inhoud};
            ++telling.Aangemaakt;
        }
    };
    // Collected before acting, because breng erases from the very map this loop walks through.
    // Keys of till closings are passed over: the wished posts do not contain them, so all would
    // seem gone.
    std::vector<QString> weg;
    for (const auto& [sleutel, g] : staat->Bron)
        if (!sleutel.startsWith(u"K:") && gekozen(sleutel, g.Datum) && !gewenst.count(sleutel))
            weg.push_back(sleutel);
    for (const QString& sleutel : weg)
        breng(sleutel, nullptr);
    for (const auto& [sleutel, b] : gewenst)
        if (gekozen(sleutel, b.Datum))
            breng(sleutel, &b);
    // a till closing books the difference it counted, as the closing says
    if (wil(QStringLiteral("K")))
        for (const QJsonObject& a : s.Entiteiten(QStringLiteral("KasAfsluiting"))) {
            const QString sleutel = QStringLiteral("K:%1").arg(a.value(QStringLiteral("Id")).toInt());
            const QDate dag = DagVan(a, QStringLiteral("Datum"));
            if (!dag.isValid() || dag > Klok::Vandaag() || !gekozen(sleutel, dag))
                continue;
            // Positive when more was counted than expected. A difference of -2.50 credits the till
            // with 2.50 and debits Kasverschillen with the same, so the till's account ends on
            // what was counted.
            const qint64 verschil = CentenVan(a.value(QStringLiteral("Verschil")).toDouble());
            const QString oms = QStringLiteral("Kasverschil ") + ProefDatumTekst(dag);
            // not a memorial entry: it follows its closing, as the payments do
            const TBronPost b{dag, QStringLiteral("KA") + dag.toString(QStringLiteral("yyyyMMdd")), oms,
                              QStringLiteral("jbBetaling"),
                              {LijnC(Rek::Kas, verschil, oms), LijnC(Rek::Kasverschillen, -verschil, oms)}};
            // A closing without a difference needs no post; the null pointer also removes one it
            // had earlier.
            breng(sleutel, verschil != 0 ? &b : nullptr);
        }
    // Leaves the stored sets untouched when each source was already in line, which is the usual
    // outcome of processing the journal twice.
    if (!gewijzigd)
        return telling;
    // the lines of posts gone out first, the posts, then the new posts' lines
    std::set<int> beide, nu;
    for (const QJsonObject& p : ps)
        nu.insert(p.value(QStringLiteral("Id")).toInt());
    for (const QJsonObject& p : psVoor)
        if (nu.count(p.value(QStringLiteral("Id")).toInt()))
            beide.insert(p.value(QStringLiteral("Id")).toInt());
    // Lines of posts that exist both before and after. With posts 1 and 2 before and 2 and 3
    // after, the store first gets the lines of 2 alone, then posts 2 and 3, and last the lines of
    // 2 and 3. Whoever reads in between, without the lock, may find a post without lines but no
    // line without its post.
    std::vector<QJsonObject> tussen;
    for (const QJsonObject& r : rs)
        if (beide.count(PostVanLijn(r)))
            tussen.push_back(r);
    s.ZetEntiteiten(QStringLiteral("JournaalRegel"), tussen);
    s.ZetEntiteiten(QStringLiteral("Journaalpost"), ps);
    s.ZetEntiteiten(QStringLiteral("JournaalRegel"), rs);
    return telling;
}

// The same, the bank as it is now: its lock held until the journal is in
// line (the bank's lock before the journal's, as a match takes them), so
// no match comes between what is read of the bank and what is booked.
TVolgTelling VolgAlles(TNepServer& s, const TVolg& v, const QString& door);

// The post a source booked, 0 for none.
int PostVanBron(TNepServer& s, const QString& sleutel)
{
    // Locks again by itself, as Volg has let go of the lock when it returns. The callers at the
    // end ask for the post right after bringing its source in line.
    std::lock_guard slot(JournaalSlot());
    const std::shared_ptr<TJournaalStaat> staat = GJournaal.Van(s);
    if (!staat)
        return 0;
    const auto it = staat->Bron.find(sleutel);
    return it == staat->Bron.end() ? 0 : it->second.Post;
}

// The journal at the start: every source's post, then the opening balance
// of the first year they fall in, which is what the practice had before
// them: the inventory; cash so that the till's first closing counts what
// the journal has; the bank so that it ends on the linked accounts; what was
// paid in advance for the vouchers, deposits and strip cards the sample
// redeems; equity the rest. Then the till closings' differences, a month's
// depreciation and the pro-rata correction of the last quarter.
void BoekBeginJournaal(TNepServer& s);
} // namespace

// Sample data of this area on the sample practice: the chart of accounts,
// the journal its sources book, the bank, the VAT return and the price
// calculation.
void ProefBoekhouding(TNepServer& server)
{
    struct TRek {
        // The Id is a constant from Rek and the link to the journal lines; Nummer is what users
        // see and what the reports sort by.
        int Id;
        const char* Nummer;
        const char* Naam;
        // One of rsActiva, rsPassiva, rsKosten and rsOmzet. The balances answer it without the
        // first two letters, and the audit file counts the first two kinds as balance sheet
        // accounts and the others as profit and loss.
        const char* Soort;
        int Volgorde;
    };
    // The settings' chart gives the accounts it has its own fields and
    // order; the others keep these.
    const TRek rekeningen[] = {
        {Rek::Kas, "1000", "Kas", "rsActiva", 80},
        {Rek::Bank, "1100", "Bank", "rsActiva", 90},
        {Rek::Kruisposten, "1190", "Kruisposten pin", "rsActiva", 110},
        {Rek::Debiteuren, "1300", "Debiteuren", "rsActiva", 120},
        {Rek::Vooruit, "1450", "Vooruitontvangen bedragen", "rsPassiva", 135},
        {Rek::Inventaris, "0100", "Inventaris", "rsActiva", 10},
        {Rek::Crediteuren, "1600", "Crediteuren", "rsPassiva", 180},
        {Rek::BtwHoog, "1510", "Af te dragen btw hoog", "rsPassiva", 150},
        {Rek::EigenVermogen, "0500", "Eigen vermogen", "rsPassiva", 50},
        {Rek::BtwLaag, "1520", "Af te dragen btw laag", "rsPassiva", 160},
        {Rek::Voorbelasting, "1500", "Te vorderen btw", "rsActiva", 140},
        {Rek::Vraagposten, "1800", "Vraagposten", "rsPassiva", 200},
        {Rek::Prive, "0510", "Privé-opnamen", "rsPassiva", 60},
        {Rek::AfschrijvingInventaris, "0110", "Afschrijving inventaris", "rsActiva", 20},
        {Rek::Huur, "4000", "Huur praktijkruimte", "rsKosten", 220},
        {Rek::Materiaal, "4300", "Verbruiksmateriaal", "rsKosten", 260},
        {Rek::Auto, "4200", "Autokosten", "rsKosten", 250},
        {Rek::Bankkosten, "4700", "Bankkosten", "rsKosten", 310},
        {Rek::NietAftrekbaar, "4900", "Niet-aftrekbare btw", "rsKosten", 330},
        {Rek::Energie, "4010", "Energie", "rsKosten", 230},
        {Rek::Telefoon, "4100", "Telefoon en internet", "rsKosten", 240},
        {Rek::Instrumenten, "4310", "Instrumenten onderhoud", "rsKosten", 270},
        {Rek::Bijscholing, "4400", "Bijscholing", "rsKosten", 280},
        {Rek::Verzekeringen, "4500", "Verzekeringen", "rsKosten", 290},
        {Rek::Reclame, "4600", "Reclame", "rsKosten", 300},
        {Rek::Afschrijvingen, "4800", "Afschrijvingen", "rsKosten", 320},
        {Rek::InkoopProducten, "7000", "Inkoop producten", "rsKosten", 350},
        {Rek::Kasverschillen, "4920", "Kasverschillen", "rsKosten", 345},
        {Rek::Kantoor, "4110", "Kantoorkosten", "rsKosten", 245},
        {Rek::Representatie, "4610", "Representatiekosten", "rsKosten", 305},
        {Rek::OmzetVrij, "8000", "Omzet behandelingen vrijgesteld", "rsOmzet", 360},
        {Rek::OmzetProducten, "8100", "Omzet producten", "rsOmzet", 380},
        {Rek::OmzetBelast, "8010", "Omzet behandelingen belast", "rsOmzet", 370},
    };
    std::vector<QJsonObject> rek;
    for (const auto& r : rekeningen)
        rek.push_back({{QStringLiteral("Id"), r.Id},
                       {QStringLiteral("Nummer"), QString::fromUtf8(r.Nummer)},
                       {QStringLiteral("Naam"), QString::fromUtf8(r.Naam)},
                       {QStringLiteral("Soort"), QString::fromUtf8(r.Soort)},
                       {QStringLiteral("BtwPercentage"), 0},
                       {QStringLiteral("Toewijzing"), QStringLiteral("btGeen")},
                       {QStringLiteral("Rol"), QJsonValue::Null},
                       {QStringLiteral("Omschrijving"), QJsonValue::Null},
                       {QStringLiteral("Volgorde"), r.Volgorde},
                       {QStringLiteral("RgsCode"), QJsonValue::Null},
                       {QStringLiteral("Actief"), true}});
    // Stored before anything is booked. A memorial entry and a bank match both look their account
    // up in this set and refuse one that is not in it.
    server.ZetEntiteiten(QStringLiteral("Grootboekrekening"), rek);

    // The purchases' cost kinds without an account of their own book on the
    // one of their name.
    const std::pair<const char*, int> kostenNaar[] = {
        {"Verbruiksmaterialen", Rek::Materiaal}, {"Instrumenten", Rek::Instrumenten},
        {"Hygiëne en onderhoud", Rek::Instrumenten}, {"Kantoorkosten", Rek::Kantoor},
        {"Representatie", Rek::Representatie}, {"Energie praktijkruimte", Rek::Energie}};
    // Only a kind without an account is filled in, and only when its name matches exactly. Any
    // other kind without an account keeps none, and KostenRekening books its lines on materials.
    std::vector<QJsonObject> kostensoorten = server.Entiteiten(QStringLiteral("Kostensoort"));
    for (QJsonObject& k : kostensoorten)
        for (const auto& [naam, rekening] : kostenNaar)
            if (RefNaar(k, QStringLiteral("Grootboekrekening")) == 0 &&
                k.value(QStringLiteral("Naam")).toString() == QString::fromUtf8(naam))
                k[QStringLiteral("Grootboekrekening@xdata.ref")] = QStringLiteral("Grootboekrekening(%1)").arg(rekening);
    if (!kostensoorten.empty())
        server.ZetEntiteiten(QStringLiteral("Kostensoort"), kostensoorten);

    // The handlers run long after this function has returned, so they hold a pointer to the server
    // and not a reference to a local name. The server has to exist as long as its routes can be
    // called.
    TNepServer* s = &server;
    // which source booked which post, as long as the journal's routes live
    const auto journaal = std::make_shared<TJournaalStaat>();
    GJournaal.Zet(server, journaal);
    // The journal as it stands: what the program books or removes counts in
    // the balances, the ledger cards and the VAT figures alike. A line whose
    // post is not (or no longer) there counts for no day.
    const auto postDatums = [s]() {
        // Made anew at each request, so a post booked or removed since the last one counts at
        // once. The map is read by the Id that a line's reference gives.
        std::map<int, QDate> datum;
        for (const QJsonObject& p : s->Entiteiten(QStringLiteral("Journaalpost")))
            datum[p.value(QStringLiteral("Id")).toInt()] = DagVan(p, QStringLiteral("Datum"));
        return datum;
    };
    const auto dagVan = [](const TOpgenomenVerzoek& v, const char* naam, const QDate& anders) {
        // Dates up to 30-12-1899, the empty date of the client, are treated as missing and
        // replaced by anders. A request without dates therefore covers everything from 1900 on.
        const QDate d = QDate::fromString(v.QueryWaarde(QString::fromUtf8(naam)).left(10), Qt::ISODate);
        return d.isValid() && d > QDate(1899, 12, 30) ? d : anders;
    };
    // Per account of the chart, by number: the balance before the period
    // and what the period moved.
    server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/Saldi"), [s, postDatums, dagVan](const TOpgenomenVerzoek& v) {
        // not halfway through a rebooking
        std::lock_guard slot(JournaalSlot());
        const QDate van = dagVan(v, "VanDatum", QDate(1900, 1, 1)), tot = dagVan(v, "TotDatum", QDate(9999, 12, 31));
        const std::map<int, QDate> postDatum = postDatums();
        struct TSom {
            // Begin is debit less credit of all days before the period in one figure. Within the
            // period debit and credit are kept apart, because the answer shows both.
            qint64 Begin = 0, Debet = 0, Credit = 0;
        };
        std::map<int, TSom> som;
        for (const QJsonObject& l : s->Entiteiten(QStringLiteral("JournaalRegel"))) {
            const auto dag = postDatum.find(PostVanLijn(l));
            // Days after the period are left out altogether, while earlier ones still count,
            // towards the opening balance. Without this test the closing balance would include the
            // future.
            if (dag == postDatum.end() || dag->second > tot)
                continue;
            TSom& t = som[RefNaar(l, QStringLiteral("Rekening"))];
            const qint64 d = CentenVan(l.value(QStringLiteral("Debet")).toDouble());
            const qint64 c = CentenVan(l.value(QStringLiteral("Credit")).toDouble());
            if (dag->second < van) {
                t.Begin += d - c;
            } else {
                t.Debet += d;
                t.Credit += c;
            }
        }
        std::vector<QJsonObject> rekeningen = s->Entiteiten(QStringLiteral("Grootboekrekening"));
        // The numbers are compared as texts. That gives their numeric order as long as they have
        // the same length, as the four-digit numbers of this chart do: 0100 comes before 1000.
        std::stable_sort(rekeningen.begin(), rekeningen.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(QStringLiteral("Nummer")).toString() < b.value(QStringLiteral("Nummer")).toString();
        });
        QJsonArray saldi;
        for (const QJsonObject& r : rekeningen) {
            const int id = r.value(QStringLiteral("Id")).toInt();
            const auto t = som.find(id);
            // An inactive account is left out only when nothing was booked on it up to the end of
            // the period. One with lines has to stay, since the accounts together would otherwise
            // no longer add up to zero.
            if (t == som.end() && !r.value(QStringLiteral("Actief")).toBool())
                continue;
            // Debit counts as positive for each kind of account, so a debt or turnover normally
            // shows a negative balance. An opening of 100 with 50 debit and 200 credit closes at
            // -50.
            const TSom b = t == som.end() ? TSom() : t->second;
            saldi.append(QJsonObject{{QStringLiteral("RekeningId"), id},
                                     {QStringLiteral("Nummer"), r.value(QStringLiteral("Nummer"))},
                                     {QStringLiteral("Naam"), r.value(QStringLiteral("Naam"))},
                                     {QStringLiteral("Soort"), r.value(QStringLiteral("Soort")).toString().mid(2).toLower()},
                                     {QStringLiteral("BeginSaldo"), b.Begin / 100.0},
                                     {QStringLiteral("Debet"), b.Debet / 100.0},
                                     {QStringLiteral("Credit"), b.Credit / 100.0},
                                     {QStringLiteral("EindSaldo"), (b.Begin + b.Debet - b.Credit) / 100.0}});
        }
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("value"), saldi}}).toJson());
    });
    // A ledger card: the account's movements of the period, in the order of
    // their days, with the running balance from what it had before the
    // period, as the balances' opening.
    server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/Mutaties"), [dagVan, s](const TOpgenomenVerzoek& v) {
        // not halfway through a rebooking
        std::lock_guard slot(JournaalSlot());
        const int rekening = v.QueryWaarde(QStringLiteral("RekeningId")).toInt();
        const QDate van = dagVan(v, "VanDatum", QDate(1900, 1, 1)), tot = dagVan(v, "TotDatum", QDate(9999, 12, 31));
        // First gathers what was booked before the period and then runs on through the sorted
        // lines. The final value of the first step is the opening balance, so the period's lines
        // may not be added until they are all collected and sorted.
        qint64 saldo = 0;
        std::map<int, QJsonObject> posten;
        for (const QJsonObject& p : s->Entiteiten(QStringLiteral("Journaalpost")))
            posten[p.value(QStringLiteral("Id")).toInt()] = p;
        std::vector<std::pair<QJsonObject, QJsonObject>> mutaties; // post, line
        for (const QJsonObject& l : s->Entiteiten(QStringLiteral("JournaalRegel"))) {
            // The post gives the day, document number and source that a line does not have itself.
            // A line without its post is passed over, as in the balances, so that both show the
            // same figures.
            const auto p = posten.find(PostVanLijn(l));
            if (p == posten.end() || RefNaar(l, QStringLiteral("Rekening")) != rekening)
                continue;
            const QDate dag = DagVan(p->second, QStringLiteral("Datum"));
            if (dag < van)
                saldo += CentenVan(l.value(QStringLiteral("Debet")).toDouble()) -
                         CentenVan(l.value(QStringLiteral("Credit")).toDouble());
            else if (dag <= tot)
                mutaties.emplace_back(p->second, l);
        }
        // By day and then by post Id, so posts of one day appear in the order in which they were
        // booked. The stable sort keeps the lines of a single post in their stored order, and the
        // running balance is the same at each request.
        std::stable_sort(mutaties.begin(), mutaties.end(), [](const auto& a, const auto& b) {
            const QString da = a.first.value(QStringLiteral("Datum")).toString().left(10);
            const QString db = b.first.value(QStringLiteral("Datum")).toString().left(10);
            return da != db ? da < db : a.first.value(QStringLiteral("Id")).toInt() < b.first.value(QStringLiteral("Id")).toInt();
        });
        QJsonArray uit;
        for (const auto& [post, l] : mutaties) {
            const double d = l.value(QStringLiteral("Debet")).toDouble();
            const double c = l.value(QStringLiteral("Credit")).toDouble();
            // Added in whole cents, so that the balance does not collect the small errors of
            // adding doubles over a long list of lines.
            saldo += CentenVan(d) - CentenVan(c);
            // The source is answered without its two-letter prefix and in lower case:
            // jbVerkoopfactuur becomes verkoopfactuur. The line's own description is shown, not
            // that of the post.
            uit.append(QJsonObject{{QStringLiteral("JournaalpostId"), post.value(QStringLiteral("Id"))},
                                   {QStringLiteral("Datum"), post.value(QStringLiteral("Datum")).toString().left(10) + QStringLiteral("T00:00:00")},
                                   {QStringLiteral("Boekstuk"), post.value(QStringLiteral("Boekstuk"))},
                                   {QStringLiteral("Omschrijving"), l.value(QStringLiteral("Omschrijving"))},
                                   {QStringLiteral("Bron"), post.value(QStringLiteral("Bron")).toString().mid(2).toLower()},
                                   {QStringLiteral("Debet"), d},
                                   {QStringLiteral("Credit"), c},
                                   {QStringLiteral("Saldo"), saldo / 100.0}});
        }
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("value"), uit}}).toJson());
    });
    // Emptied together with the new, empty state above. Posts left over from before would belong
    // to no key there and would neither be updated nor removed by processing the journal.
    server.ZetEntiteiten(QStringLiteral("Journaalpost"), {});
    server.ZetEntiteiten(QStringLiteral("JournaalRegel"), {});
    // Processing the journal books what its sources of the period are still
    // to book and takes out what a source no longer books; booking again
    // books the period's sources anew.
    const auto verwerk = [s](const TOpgenomenVerzoek& v, bool opnieuw) {
        const QJsonObject b = v.Json();
        // With Soorten and Sleutels left empty all sources are chosen. A date that is missing or
        // unreadable leaves that side of the period open, and only two valid dates in the wrong
        // order are refused.
        TVolg volg;
        volg.Van = QDate::fromString(b.value(QStringLiteral("VanDatum")).toString().left(10), Qt::ISODate);
        volg.Tot = QDate::fromString(b.value(QStringLiteral("TotDatum")).toString().left(10), Qt::ISODate);
        if (volg.Van.isValid() && volg.Tot.isValid() && volg.Tot < volg.Van)
            return TNepAntwoord::Fout(400, QStringLiteral("Periode"), QStringLiteral("Geen geldige periode."));
        volg.Opnieuw = opnieuw;
        const TVolgTelling t = VolgAlles(*s, volg, ProefGebruikerNaam(v));
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("Aangemaakt"), t.Aangemaakt},
                                                                 {QStringLiteral("Verwijderd"), t.Verwijderd},
                                                                 {QStringLiteral("Overgeslagen"), t.Overgeslagen},
                                                                 {QStringLiteral("Meldingen"), QString()}})
                                           .toJson(QJsonDocument::Compact));
    };
    server.Route(QStringLiteral("POST"), QStringLiteral("grootboek/VerwerkAlles"),
                 [verwerk](const TOpgenomenVerzoek& v) { return verwerk(v, false); });
    server.Route(QStringLiteral("POST"), QStringLiteral("grootboek/HerboekPeriode"),
                 [verwerk](const TOpgenomenVerzoek& v) { return verwerk(v, true); });
    // A till closing the program stores books the difference it counted; a
    // day is closed once.
    server.Route(QStringLiteral("POST"), QStringLiteral("KasAfsluiting"), [s](const TOpgenomenVerzoek& v) {
        // Covers both the check for an earlier closing and the storing, so that two requests for
        // the same day cannot both find it open. Being static, it is shared by all servers.
        static std::mutex sluiten;
        std::lock_guard een(sluiten);
        const QDate dag = DagVan(v.Json(), QStringLiteral("Datum"));
        // 30-12-1899 is the client's empty date, never a day that was closed
        if (!dag.isValid() || dag <= QDate(1899, 12, 30))
            return TNepAntwoord::Fout(400, QStringLiteral("KasAfsluiting"),
                                      QStringLiteral("Vul een geldige datum in; de dag is niet afgesloten."));
        for (const QJsonObject& a : s->Entiteiten(QStringLiteral("KasAfsluiting")))
            if (DagVan(a, QStringLiteral("Datum")) == dag)
                return TNepAntwoord::Fout(409, QStringLiteral("KasAfsluiting"),
                                          QStringLiteral("De dag %1 is al afgesloten door %2.")
                                              .arg(ProefDatumTekst(dag), a.value(QStringLiteral("AfgeslotenDoor")).toString()));
        TNepAntwoord a = s->Opslag(v);
        // Any status from 200 to 299 counts as stored; after a refusal nothing is booked and the
        // store's own answer goes back to the client.
        if (a.Status / 100 == 2) {
            TVolg volg;
            // Brings all till closings in line, not just the new one; those that have their post
            // are skipped. The bank plays no part in a till difference, so none is passed and its
            // lock is not needed.
            volg.Soorten = {QStringLiteral("K")};
            Volg(*s, nullptr, volg, ProefGebruikerNaam(v));
        }
        return a;
    });
    // BoekPost counts on JournaalSlot being held, so each handler that uses this has to take the
    // lock before calling it.
    const auto boekPost = [s](const QJsonObject& post, const std::vector<QJsonObject>& lijnen) {
        return BoekPost(*s, post, lijnen);
    };
    // A memorial entry as the program sends it: in balance, on accounts of
    // the chart, stored with the signed-in user.
    server.Route(QStringLiteral("POST"), QStringLiteral("grootboek/BoekMemoriaal"), [s, boekPost](
                                                                                    const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        const QDate dag = QDate::fromString(b.value(QStringLiteral("Datum")).toString().left(10), Qt::ISODate);
        const QString oms = b.value(QStringLiteral("Omschrijving")).toString();
        if (!dag.isValid() || dag <= QDate(1899, 12, 30))
            return TNepAntwoord::Fout(400, QStringLiteral("Memoriaal"), QStringLiteral("Geen geldige boekdatum."));
        // The accounts that exist now, so that an entry cannot refer to one that the reports would
        // not find. Inactive accounts are in the set too.
        std::set<int> rekeningen;
        for (const QJsonObject& r : s->Entiteiten(QStringLiteral("Grootboekrekening")))
            rekeningen.insert(r.value(QStringLiteral("Id")).toInt());
        std::vector<QJsonObject> lijnen;
        qint64 debet = 0, credit = 0;
        // The lines arrive as a JSON text inside a field of the request. Text that is not valid
        // JSON gives an empty array, and the entry is then refused for having fewer than two
        // lines.
        for (const QJsonValue& w : QJsonDocument::fromJson(b.value(QStringLiteral("RegelsJson")).toString().toUtf8()).array()) {
            const QJsonObject r = w.toObject();
            const int rekening = r.value(QStringLiteral("rekening_id")).toInt();
            if (!rekeningen.count(rekening))
                return TNepAntwoord::Fout(400, QStringLiteral("Memoriaal"),
                                          QStringLiteral("Grootboekrekening %1 bestaat niet.").arg(rekening));
            const double d = r.value(QStringLiteral("debet")).toDouble(), c = r.value(QStringLiteral("credit")).toDouble();
            // Both comparisons are equal when debit and credit are both nothing or both filled,
            // and either case is refused. Amounts are judged in cents, so 0.004 counts as nothing.
            if ((qRound64(d * 100) == 0) == (qRound64(c * 100) == 0))
                return TNepAntwoord::Fout(400, QStringLiteral("Memoriaal"),
                                          QStringLiteral("Vul per regel debet óf credit in."));
            debet += qRound64(d * 100);
            credit += qRound64(c * 100);
            const QString regelOms = r.value(QStringLiteral("omschrijving")).toString();
            lijnen.push_back(Lijn(rekening, d, c, regelOms.isEmpty() ? oms : regelOms));
        }
        if (lijnen.size() < 2)
            return TNepAntwoord::Fout(400, QStringLiteral("Memoriaal"),
                                      QStringLiteral("Een boeking heeft minstens twee regels en debet moet gelijk zijn aan credit."));
        // Compared in whole cents: 0.10 and 0.20 against 0.30 balance here, where adding them as
        // doubles would not give exactly the same value.
        if (debet != credit)
            return TNepAntwoord::Fout(400, QStringLiteral("Memoriaal"), QStringLiteral("De boeking is niet in balans."));
        const QString door = ProefGebruikerNaam(v);
        // The checks above do not look at the journal, so the lock is only needed from the booking
        // on. It has to be held for BoekPost, which reads the sets and stores them again.
        std::lock_guard slot(JournaalSlot());
        // The entry gets no key in TJournaalStaat. Processing or rebooking the journal therefore
        // does not touch it, and only an explicit removal takes it out.
        const int id = boekPost({{QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                                 {QStringLiteral("Boekstuk"), b.value(QStringLiteral("Boekstuk")).toString()},
                                 {QStringLiteral("Omschrijving"), oms},
                                 {QStringLiteral("Bron"), b.value(QStringLiteral("Beginbalans")).toBool()
                                                              ? QStringLiteral("jbBeginbalans")
                                                              : QStringLiteral("jbMemoriaal")},
                                 {QStringLiteral("Gebruiker"), door.isEmpty() ? QStringLiteral("Systeem") : door}},
                                lijnen);
        return TNepAntwoord::Waarde(QByteArray::number(id));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("grootboek/VerwijderPost"), [s, journaal](const TOpgenomenVerzoek& v) {
        // A request without an Id reads as 0. Posts are numbered from 1, so that ends in the same
        // answer as an unknown post.
        const int id = v.Json().value(QStringLiteral("JournaalpostId")).toInt();
        std::lock_guard slot(JournaalSlot());
        if (!HaalPostWeg(*s, id))
            return TNepAntwoord::Fout(404, QStringLiteral("NietGevonden"), QStringLiteral("Journaalpost niet gevonden."));
        // its source is no longer booked: processing the journal books it again
        std::erase_if(journaal->Bron, [id](const auto& b) { return b.second.Post == id; });
        return TNepAntwoord::Leeg();
    });

    // Purchases without an invoice: the materials the owner buys at the
    // hardware store each week and pays out of pocket, of mixed use.
    std::vector<QJsonObject> inkopen;
    const QDate vandaag = Klok::Vandaag();
    for (int week = 0; week < 10; ++week) {
        // Ten receipts a week apart, counted back from today: the last one, for week 9, is 5 days
        // old and the first, for week 0, is -1 - 63 - 4 = 68 days back. None is dated in the
        // future, so each gets its post.
        const QDate bon = vandaag.addDays(-1 - (9 - week) * 7 - 4);
        inkopen.push_back({{QStringLiteral("Id"), week + 1},
                           {QStringLiteral("Datum"), bon.toString(Qt::ISODate)},
                           {QStringLiteral("Leverancier"), QStringLiteral("Bouwmarkt")},
                           {QStringLiteral("Omschrijving"), QStringLiteral("Kassabon materialen")},
                           {QStringLiteral("BedragExclBtw"), 15.66},
                           {QStringLiteral("BtwBedrag"), 3.29},
                           {QStringLiteral("AftrekType"), QStringLiteral("atGemengd")},
                           {QStringLiteral("Referentie"), QJsonValue()}});
    }
    server.ZetEntiteiten(QStringLiteral("InkoopBoeking"), inkopen);


    // A manual pro-rata percentage is a whole percentage; 0 asks for the
    // computed one.
    const auto buitenBereik = [](int procent) {
        // Answers the error to send back, or nothing when the percentage can be used. A query text
        // that is not a number reads as 0 and so asks for the computed percentage too.
        return procent < 0 || procent > 100
                   ? std::optional(TNepAntwoord::Fout(400, QStringLiteral("ProRata"),
                                                      QStringLiteral("Het pro-rata-percentage ligt tussen 0 en 100.")))
                   : std::nullopt;
    };

    // The VAT return, worked out in cents: the turnover and VAT due of the
    // period's invoices, the pro-rata percentage from them; the input VAT of
    // the period's purchases, of the mixed the percentage deductible.
    server.Route(QStringLiteral("GET"), QStringLiteral("rapporten/BtwAangifte"), [s, buitenBereik](const TOpgenomenVerzoek& v) {
        // Read as a whole number before anything is worked out, so a refused percentage costs no
        // reading of the store.
        const int handmatig = v.QueryWaarde(QStringLiteral("HandmatigProRata")).toInt();
        if (const auto fout = buitenBereik(handmatig))
            return *fout;
        const TProefBtwOmzet omzet = OmzetVanPeriode(*s, v);
        const TProefVoorbelasting voor = VoorbelastingVanPeriode(*s, v);
        const qint64 btw = Centen(omzet.Btw), voorBelast = voor.Belast, voorVrij = voor.Vrij, gemengd = voor.Gemengd;
        const qint64 belast = Centen(omzet.Belast), vrij = Centen(omzet.Vrij);
        const int berekend = omzet.ProRata();
        // Both percentages go into the answer, the computed one and the one used, so that a manual
        // choice can be seen beside what the turnover would give.
        const int gebruikt = handmatig > 0 ? handmatig : berekend;
        const qint64 aftrekbaar = voor.Aftrekbaar(gebruikt);
        // All VAT for taxed use plus the deductible part of the mixed; the VAT for exempt use is
        // reported but not counted. With 500.00 due, 100.00 taxed and 32.90 mixed at 60 percent,
        // 19.74 of the mixed is deductible, 119.74 in all, and 380.26 is to be paid. A negative
        // result is money to receive.
        const qint64 totaal = voorBelast + aftrekbaar;
        auto e = [](qint64 centen) { return centen / 100.0; };
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{
                                                         {QStringLiteral("VerschuldigdeBtw"), e(btw)},
                                                         {QStringLiteral("OmzetBelastExcl"), e(belast)},
                                                         {QStringLiteral("OmzetVrijgesteldExcl"), e(vrij)},
                                                         {QStringLiteral("ProRataPercentage"), gebruikt},
                                                         {QStringLiteral("ProRataBerekend"), berekend},
                                                         {QStringLiteral("VoorbelastingBelast"), e(voorBelast)},
                                                         {QStringLiteral("VoorbelastingVrijgesteld"), e(voorVrij)},
                                                         {QStringLiteral("VoorbelastingGemengd"), e(gemengd)},
                                                         {QStringLiteral("VoorbelastingGemengdAftrekbaar"), e(aftrekbaar)},
                                                         {QStringLiteral("TotaalAftrekbaar"), e(totaal)},
                                                         {QStringLiteral("TeBetalen"), e(btw - totaal)}})
                                           .toJson(QJsonDocument::Compact));
    });

    // What the printed return heads with, unless the practice has its own.
    server.ZetTekstSleutel(QStringLiteral("Instelling"), QStringLiteral("Sleutel"));
    std::vector<QJsonObject> instellingen = server.Entiteiten(QStringLiteral("Instelling"));
    for (const auto& [sleutel, waarde] : {std::pair{"PraktijkNaam", "Voetzorg De Proef"},
                                          std::pair{"KvkNummer", "81234567"},
                                          std::pair{"BtwNummer", "NL862345678B01"}}) {
        // Looks for the key without regard to upper and lower case. When the practice has it
        // already, its own value stays and nothing is added, so no key occurs twice.
        bool er = false;
        for (const auto& i : instellingen)
            er = er || i.value(QStringLiteral("Sleutel")).toString().compare(QLatin1String(sleutel), Qt::CaseInsensitive) == 0;
        if (!er)
            instellingen.push_back({{QStringLiteral("Sleutel"), QLatin1String(sleutel)},
                                    {QStringLiteral("Waarde"), QLatin1String(waarde)}});
    }
    server.ZetEntiteiten(QStringLiteral("Instelling"), instellingen);

    // Pro-rata over the same turnover and input VAT as the VAT return of the
    // period, the percentage rounded up; already corrected what the period's
    // pro-rata posts booked.
    server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/ProRata"), [s, buitenBereik](const TOpgenomenVerzoek& v) {
        const int handmatig = v.QueryWaarde(QStringLiteral("HandmatigPercentage")).toInt();
        if (const auto fout = buitenBereik(handmatig))
            return *fout;
        // The same two functions as the VAT return uses, so that the tab and the return cannot
        // show different turnover or input VAT for one period.
        const TProefBtwOmzet omzet = OmzetVanPeriode(*s, v);
        const TProefVoorbelasting voor = VoorbelastingVanPeriode(*s, v);
        const qint64 direct = voor.Belast, algemeen = voor.Gemengd, gecorrigeerd = voor.Gecorrigeerd, btw = Centen(omzet.Btw);
        const qint64 belast = Centen(omzet.Belast), vrij = Centen(omzet.Vrij);
        const int berekend = omzet.ProRata();
        const int gebruikt = handmatig != 0 ? handmatig : berekend;
        const qint64 niet = voor.Niet(gebruikt);
        // Reckons from the part that is not deductible instead of the part that is. As the two add
        // up to the mixed VAT, the outcome equals the total of the VAT return for the same period
        // and percentage.
        const qint64 aftrekbaar = direct + algemeen - niet;
        auto e = [](qint64 centen) { return centen / 100.0; };
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{
                                                         {QStringLiteral("OmzetVrijgesteld"), e(vrij)},
                                                         {QStringLiteral("OmzetBelast"), e(belast)},
                                                         {QStringLiteral("PercentageBerekend"), berekend},
                                                         {QStringLiteral("PercentageGebruikt"), gebruikt},
                                                         {QStringLiteral("VoorbelastingBelast"), e(direct)},
                                                         {QStringLiteral("VoorbelastingAlgemeen"), e(algemeen)},
                                                         {QStringLiteral("NietAftrekbaar"), e(niet)},
                                                         {QStringLiteral("ReedsGecorrigeerd"), e(gecorrigeerd)},
                                                         {QStringLiteral("TeBoeken"), e(niet - gecorrigeerd)},
                                                         {QStringLiteral("VerschuldigdeBtw"), e(btw)},
                                                         {QStringLiteral("TeBetalen"), e(btw - aftrekbaar)}})
                                           .toJson(QJsonDocument::Compact));
    });
    // Books what the tab says is still to book for the period: the
    // non-deductible VAT of the mixed costs out of the VAT to a cost, as the
    // earlier corrections did; once booked, nothing is left to book.
    server.Route(QStringLiteral("POST"), QStringLiteral("grootboek/BoekProRata"), [s, boekPost, buitenBereik](
                                                                                   const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        const int handmatig = b.value(QStringLiteral("HandmatigPercentage")).toInt();
        if (const auto fout = buitenBereik(handmatig))
            return *fout;
        const QDate van = QDate::fromString(b.value(QStringLiteral("VanDatum")).toString().left(10), Qt::ISODate);
        const QDate tot = QDate::fromString(b.value(QStringLiteral("TotDatum")).toString().left(10), Qt::ISODate);
        if (!van.isValid() || !tot.isValid() || tot < van)
            return TNepAntwoord::Fout(400, QStringLiteral("ProRata"), QStringLiteral("Geen geldige periode."));
        // A request made up on the spot, with only the period in its query, so that the functions
        // of the tab can be used here unchanged although these dates came in the body.
        TOpgenomenVerzoek periode;
        periode.Query = {{QStringLiteral("VanDatum"), van.toString(Qt::ISODate)},
                         {QStringLiteral("TotDatum"), tot.toString(Qt::ISODate)}};
        // Taken before the earlier corrections are read. Two requests at the same time would
        // otherwise both see the same amount still to book and book it twice.
        std::lock_guard slot(JournaalSlot());
        const TProefBtwOmzet omzet = OmzetVanPeriode(*s, periode);
        const TProefVoorbelasting voor = VoorbelastingVanPeriode(*s, periode);
        // What should be non-deductible less what earlier posts already moved. With 207 cents
        // wanted and 150 booked, 57 are left; when the percentage has gone up since, the
        // difference is negative and part of the earlier correction is taken back.
        const qint64 teBoeken = voor.Niet(handmatig != 0 ? handmatig : omzet.ProRata()) - voor.Gecorrigeerd;
        if (teBoeken == 0)
            return TNepAntwoord::Waarde(R"("Er is geen pro-rata-correctie te boeken.")");
        // on the period's last day, or today while the period runs
        const QDate dag = std::max(van, std::min(tot, Klok::Vandaag()));
        // after the year's highest number, also when one was deleted
        const QString reeks = QStringLiteral("PR%1-").arg(dag.year());
        // For 2024 the series starts with PR2024-, and from PR2024-002 the remaining 002 reads as
        // 2, so the next is 3. A year without corrections begins at 1, written as 001, and a
        // number that cannot be read counts as 0.
        int volg = 1;
        for (const QJsonObject& p : s->Entiteiten(QStringLiteral("Journaalpost")))
            if (const QString stuk = p.value(QStringLiteral("Boekstuk")).toString(); stuk.startsWith(reeks))
                volg = std::max(volg, stuk.mid(reeks.size()).toInt() + 1);
        const QString oms = QStringLiteral("Pro-rata correctie");
        // The amount itself has no sign; the sign decides which of the two posts below is made. A
        // positive one debits the cost account and credits the input VAT, a negative one does the
        // reverse.
        const double bedrag = std::abs(teBoeken) / 100.0;
        const QString door = ProefGebruikerNaam(v);
        boekPost({{QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                  {QStringLiteral("Boekstuk"), QStringLiteral("PR%1-%2").arg(dag.year()).arg(volg, 3, 10, QLatin1Char('0'))},
                  {QStringLiteral("Omschrijving"), oms},
                  {QStringLiteral("Bron"), QStringLiteral("jbProRata")},
                  {QStringLiteral("Gebruiker"), door.isEmpty() ? QStringLiteral("Systeem") : door}},
                 teBoeken > 0 ? std::vector<QJsonObject>{Lijn(Rek::NietAftrekbaar, bedrag, 0, oms), Lijn(Rek::Voorbelasting, 0, bedrag, oms)}
                              : std::vector<QJsonObject>{Lijn(Rek::Voorbelasting, bedrag, 0, oms), Lijn(Rek::NietAftrekbaar, 0, bedrag, oms)});
        return TNepAntwoord::Waarde(R"("Pro-rata-correctie geboekt.")");
    });
    // The audit file of a period: the chart and the period's posts, counted
    // as they are.
    server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/Auditfile"), [s](const TOpgenomenVerzoek& v) {
        // not halfway through a rebooking
        std::lock_guard slot(JournaalSlot());
        // The dates are compared as texts, which orders ISO dates correctly. They are also written
        // into the file as they come in, cut to ten characters.
        const QString van = v.QueryWaarde(QStringLiteral("VanDatum")).left(10);
        const QString tot = v.QueryWaarde(QStringLiteral("TotDatum")).left(10);
        // The posts of the period by Id. A line is taken only when its post is found here, so
        // lines and posts in the file cover the same days.
        std::map<int, QString> bron;
        std::map<int, QJsonObject> posten;
        for (const QJsonObject& p : s->Entiteiten(QStringLiteral("Journaalpost"))) {
            const QString d = p.value(QStringLiteral("Datum")).toString().left(10);
            if (d >= van && d <= tot) {
                bron[p.value(QStringLiteral("Id")).toInt()] = p.value(QStringLiteral("Bron")).toString();
                posten[p.value(QStringLiteral("Id")).toInt()] = p;
            }
        }
        // The file names accounts by their number, while the journal lines only have the Id.
        std::map<int, QString> nummer;
        for (const QJsonObject& r : s->Entiteiten(QStringLiteral("Grootboekrekening")))
            nummer[r.value(QStringLiteral("Id")).toInt()] = r.value(QStringLiteral("Nummer")).toString();
        int regels = 0;
        qint64 debet = 0, credit = 0, beginDebet = 0, beginCredit = 0;
        std::map<int, QString> lijnenVan; // post -> its lines' XML
        for (const QJsonObject& l : s->Entiteiten(QStringLiteral("JournaalRegel"))) {
            const auto b = bron.find(PostVanLijn(l));
            if (b == bron.end())
                continue;
            const qint64 d = CentenVan(l.value(QStringLiteral("Debet")).toDouble());
            const qint64 c = CentenVan(l.value(QStringLiteral("Credit")).toDouble());
            // The post gives document number and day, which the file repeats on each line.
            const QJsonObject& p = posten[b->first];
            // The XML of the lines is collected per post, because lines and posts are stored
            // separately and are put together further on. The amount is written without a sign and
            // the letter D or C tells the side: 12.50 credit gives 12.50 and C. The texts are
            // filled in by a single arg call, so that a percent sign with a digit in a description
            // is not taken for a place still to be filled.
            lijnenVan[b->first] +=
                QStringLiteral("     <trLine><nr>%1</nr><accID>%2</accID><docRef>%3</docRef><effDate>%4</effDate>"
                               "<desc>%5</desc><amnt>%6</amnt><amntTp>%7</amntTp></trLine>\n")
                    .arg(l.value(QStringLiteral("Id")).toInt())
                    .arg(nummer[RefNaar(l, QStringLiteral("Rekening"))].toHtmlEscaped(),
                         p.value(QStringLiteral("Boekstuk")).toString().toHtmlEscaped(),
                         p.value(QStringLiteral("Datum")).toString().left(10),
                         l.value(QStringLiteral("Omschrijving")).toString().toHtmlEscaped(),
                         QString::number((d - c > 0 ? d - c : c - d) / 100.0, 'f', 2),
                         d - c >= 0 ? QStringLiteral("D") : QStringLiteral("C"));
            ++regels;
            debet += d;
            credit += c;
            // The opening balance is counted a second time on its own, since the answer reports it
            // apart. It stays part of the general totals.
            if (b->second == QLatin1String("jbBeginbalans")) {
                beginDebet += d;
                beginCredit += c;
            }
        }
        // the clients and suppliers of the period's invoices
        std::set<QString> relaties;
        // Clients are told apart by their Id and suppliers by their name. The letters K and L in
        // front keep the two kinds from coinciding, and as a set counts each text once, several
        // invoices of one client make one relation.
        for (const QJsonObject& f : s->Entiteiten(QStringLiteral("Factuur")))
            if (const QString d = f.value(QStringLiteral("Datum")).toString().left(10); d >= van && d <= tot)
                if (const int k = RefNaar(f, QStringLiteral("Klant")); k > 0)
                    relaties.insert(QStringLiteral("K%1").arg(k));
        // (a concept is in no post, so its supplier is no relation of them)
        for (const QJsonObject& f : s->Entiteiten(QStringLiteral("InkoopFactuur")))
            if (const QString d = f.value(QStringLiteral("Factuurdatum")).toString().left(10);
                d >= van && d <= tot &&
                (f.value(QStringLiteral("Status")).toString() == u"ikGeboekt" || f.value(QStringLiteral("Status")).toString() == u"ikBetaald"))
                relaties.insert(QStringLiteral("L") + f.value(QStringLiteral("LeverancierNaam")).toString());
        std::vector<QJsonObject> rekeningen = s->Entiteiten(QStringLiteral("Grootboekrekening"));
        std::stable_sort(rekeningen.begin(), rekeningen.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(QStringLiteral("Nummer")).toString() < b.value(QStringLiteral("Nummer")).toString();
        });
        // Contains the whole chart, also accounts on which nothing was booked in the period.
        QString grootboek;
        for (const QJsonObject& r : rekeningen) {
            const QString soort = r.value(QStringLiteral("Soort")).toString();
            grootboek += QStringLiteral("  <ledgerAccount><accID>%1</accID><accDesc>%2</accDesc><accTp>%3</accTp></ledgerAccount>\n")
                             .arg(r.value(QStringLiteral("Nummer")).toString().toHtmlEscaped(),
                                  r.value(QStringLiteral("Naam")).toString().toHtmlEscaped(),
                                  soort == u"rsActiva" || soort == u"rsPassiva" ? QStringLiteral("B") : QStringLiteral("P"));
        }
        // the period's posts, per source a journal
        std::map<QString, QString> dagboeken;
        // The map is ordered by Id, so the transactions within a journal are too. A post without
        // any lines still appears, since asking for its text gives an empty one.
        for (const auto& [id, p] : posten)
            dagboeken[p.value(QStringLiteral("Bron")).toString()] +=
                QStringLiteral("    <transaction><nr>%1</nr><desc>%2</desc><trDt>%3</trDt>\n%4    </transaction>\n")
                    .arg(QString::number(id), p.value(QStringLiteral("Omschrijving")).toString().toHtmlEscaped(),
                         p.value(QStringLiteral("Datum")).toString().left(10), lijnenVan[id]);
        QString boekingen;
        // One journal per source, named after the source without its two-letter prefix.
        for (const auto& [b, inhoud] : dagboeken)
            boekingen += QStringLiteral("   <journal><jrnID>%1</jrnID><desc>%2</desc>\n%3   </journal>\n")
                             .arg(b.mid(2).toHtmlEscaped(), b.mid(2).toHtmlEscaped(), inhoud);
        // The placeholders are numbered by argument and not in reading order: %3, the year, stands
        // before the two dates and is the first four characters of the start date. A period over
        // two years therefore carries the year in which it begins.
        const QString xml =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<auditfile xmlns=\"http://www.auditfiles.nl/XAF/3.2\">\n"
                           " <header><fiscalYear>%3</fiscalYear><startDate>%1</startDate><endDate>%2</endDate>"
                           "<curCode>EUR</curCode><softwareDesc>Kravelin</softwareDesc></header>\n"
                           " <company><companyName>Voetzorg De Proef</companyName>\n"
                           " <generalLedger>\n%4 </generalLedger>\n"
                           "  <transactions><linesCount>%5</linesCount><totalDebit>%6</totalDebit>"
                           "<totalCredit>%7</totalCredit>\n%8  </transactions>\n"
                           " </company>\n</auditfile>\n")
                .arg(van, tot, van.left(4), grootboek, QString::number(regels), QString::number(debet / 100.0, 'f', 2),
                     QString::number(credit / 100.0, 'f', 2), boekingen);
        // The number of bookings is the number of posts in the period, with or without lines.
        // Totals are kept in cents and only turned into euros here.
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("Xml"), xml},
                                                                 {QStringLiteral("Meldingen"), QString()},
                                                                 {QStringLiteral("AantalBoekingen"), int(bron.size())},
                                                                 {QStringLiteral("AantalRegels"), regels},
                                                                 {QStringLiteral("AantalRelaties"), int(relaties.size())},
                                                                 {QStringLiteral("TotaalDebet"), debet / 100.0},
                                                                 {QStringLiteral("TotaalCredit"), credit / 100.0},
                                                                 {QStringLiteral("BeginDebet"), beginDebet / 100.0},
                                                                 {QStringLiteral("BeginCredit"), beginCredit / 100.0}})
                                           .toJson(QJsonDocument::Compact));
    });
    // The bank comes first, because its matched client transfers add payments to the store and its
    // transactions are a source of the journal. BoekBeginJournaal then books all sources and
    // derives the opening balance from them.
    ProefBank(server);
    BoekBeginJournaal(server);
    ProefPrijzen(server);
}

namespace {

// Lists and texts both go out as an object with the content under "value", the shape in which the
// ledger routes answer too.
QByteArray Lijst(const QJsonArray& a)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("value"), a}}).toJson(QJsonDocument::Compact);
}

QByteArray Tekst(const QString& s)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("value"), s}}).toJson(QJsonDocument::Compact);
}

// Brings euros back to whole cents after adding or multiplying doubles, so that no stray decimals
// end up in an answer or in a stored balance.
double Rond(double v)
{
    return qRound64(v * 100) / 100.0;
}

// The bank of the sample practice: a sandbox connection with two links,
// three accounts and three months of transactions that can be fetched,
// matched, split and undone.
struct TProefBank {
    // Guards all that follows. The route handlers lock it first and keep it until they answer;
    // BankBeeld, VolgBank, BoekInkoop and InkoopTerug rely on their caller holding it. BankSaldoOp
    // takes it by itself and so may not be called with the lock held.
    std::mutex Slot;
    bool Auto = true;
    QJsonArray Koppelingen;
    QJsonArray Rekeningen;
    std::vector<QJsonObject> Trans;
    // The Id for the next transaction a fetch brings in. ProefBank sets it behind the highest one
    // it handed out.
    int VolgendId = 1;
    int VolgendeKoppeling = 7;
    std::vector<QJsonObject> NogOpTeHalen; // what the next fetch brings, once
    std::map<size_t, int> OpTeHalenFactuur; // index there -> the invoice a client's payment is for
    // Used by Ontkoppel to take exactly these payments back. A transaction may have several, one
    // for each invoice part it was divided into.
    std::map<int, std::vector<int>> Betalingen; // transaction -> the payments its match booked
    std::map<int, int> Verzamel; // transaction -> the collective invoice its match paid
    // What matches paid of booked supplier invoices: per invoice in cents,
    // and per transaction its parts, to undo them.
    struct TInkoopDeel {
        int Factuur = 0;
        qint64 Centen = 0;
    };
    // The sum per invoice of the parts in InkoopDelen. BoekInkoop and InkoopTerug change both, and
    // they have to stay equal, because the amount still open is worked out from this sum while
    // undoing works from the parts.
    std::map<int, qint64> InkoopBetaald;
    std::map<int, std::vector<TInkoopDeel>> InkoopDelen;
    // The supplier invoices matches made paid, per invoice whichever part
    // did: the day they set and the payment method it had before.
    struct TDoorBank {
        QString BetaaldOp;
        // Undefined when the invoice had no payment method at all, which InkoopTerug tells apart
        // from a stored empty or null value.
        QJsonValue Betaalwijze;
    };
    std::map<int, TDoorBank> InkoopDoorBank;
    // What a transaction that pays no invoice was processed to in the
    // journal: account and cents, as the transaction's sign.
    std::map<int, std::vector<std::pair<int, qint64>>> Verwerking;
};
// VolgAlles, the opening balance and the purchase functions at the end find the bank through this.
// A server without one gives a null pointer, and they go on without a bank then.
TProefPerServer<TProefBank> GBank;

// The caller holds the bank's lock.
TBankBeeld BankBeeld(const TProefBank& b)
{
    // The transactions and their processing are copied as they are, and the parts of supplier
    // invoices are rewritten from the bank's own type to plain pairs. The copy stays the same when
    // the bank changes afterwards.
    TBankBeeld beeld{b.Trans, b.Verwerking, {}};
    for (const auto& [transactie, delen] : b.InkoopDelen)
        for (const TProefBank::TInkoopDeel& d : delen)
            beeld.InkoopDelen[transactie].emplace_back(d.Factuur, d.Centen);
    return beeld;
}

// The journal's posts of these keys follow the bank as it is; the caller
// holds the bank's lock.
void VolgBank(TNepServer& s, const TProefBank& b, const QStringList& soorten, const QStringList& sleutels,
              const QString& door)
{
    const TBankBeeld beeld = BankBeeld(b);
    TVolg v;
    v.Soorten = soorten;
    v.Sleutels = sleutels;
    // An empty list of keys means all sources to Volg. A caller without anything to report, such
    // as a fetch that brought nothing new, has to stop here, or the whole of these kinds would be
    // gone through.
    if (!sleutels.isEmpty())
        Volg(s, &beeld, v, door);
}

double BankSaldoOp(TProefBank& bank, const QDate& dag)
{
    std::lock_guard slot(bank.Slot);
    std::set<int> actief;
    double saldo = 0;
    // Only active accounts count, for the balance as well as for the transactions subtracted
    // below. Taking the transactions of another account would shift the result by money that was
    // not in the balance.
    for (const QJsonValue& r : bank.Rekeningen)
        if (r[QStringLiteral("Actief")].toBool()) {
            actief.insert(r[QStringLiteral("Id")].toInt());
            saldo += r[QStringLiteral("Saldo")].toDouble();
        }
    // Goes back from the current balance by undoing each later transaction. With 1000 today and
    // 200 received yesterday, the balance of the day before is 800. Transactions of the asked day
    // itself stay in, since the answer is for the end of that day.
    for (const QJsonObject& t : bank.Trans)
        if (actief.count(t.value(QStringLiteral("RekeningId")).toInt()) &&
            QDate::fromString(t.value(QStringLiteral("Boekdatum")).toString().left(10), Qt::ISODate) > dag)
            saldo -= t.value(QStringLiteral("Bedrag")).toDouble();
    return qRound64(saldo * 100) / 100.0;
}

// An invoice of the practice that a transaction pays.
struct TBetaald {
    QString Nummer, Naam;
    // Euros. The lists below put the invoice's total here; where what is still open matters, the
    // caller replaces it with that.
    double Bedrag = 0;
    QDate Datum;
    int Id = 0;
    int Klant = 0;
};

// The sales invoices of clients, oldest first, with what they total.
std::vector<TBetaald> Verkoopfacturen(TNepServer& server)
{
    std::vector<TBetaald> uit;
    for (const QJsonObject& f : server.Entiteiten(QStringLiteral("Factuur"))) {
        const QJsonObject k = f.value(QStringLiteral("Klant")).toObject();
        // Expects the client as an object inside the invoice. An invoice that only refers to its
        // client gives an empty object here and is passed over, as are credits and invoices
        // without a positive total.
        if (k.isEmpty() || f.value(QStringLiteral("Status")).toString() == QStringLiteral("fsCredit") ||
            f.value(QStringLiteral("Totaal")).toDouble() <= 0)
            continue;
        uit.push_back({f.value(QStringLiteral("Nummer")).toString(),
                       k.value(QStringLiteral("Voornaam")).toString().left(1) + QStringLiteral(". ") +
                           k.value(QStringLiteral("Achternaam")).toString(),
                       f.value(QStringLiteral("Totaal")).toDouble(),
                       QDate::fromString(f.value(QStringLiteral("Datum")).toString().left(10), Qt::ISODate),
                       f.value(QStringLiteral("Id")).toInt(), k.value(QStringLiteral("Id")).toInt()});
    }
    // Stable, so invoices of the same day keep the order of the store and the sample transactions
    // made from the list come out the same each time.
    std::stable_sort(uit.begin(), uit.end(), [](const TBetaald& a, const TBetaald& b) { return a.Datum < b.Datum; });
    return uit;
}

// The purchase invoices paid by transfer, of one status, with their totals.
std::vector<TBetaald> Inkoopfacturen(TNepServer& server, const QString& status)
{
    std::map<int, double> totaal;
    for (const QJsonObject& r : server.Entiteiten(QStringLiteral("InkoopFactuurRegel"))) {
        const QString ref = r.value(QStringLiteral("Factuur@xdata.ref")).toString();
        // Takes the number out of a reference in two cuts: from InkoopFactuur(12) the part after
        // the opening bracket is "12)", and of that the part before the closing bracket is 12.
        totaal[ref.section(u'(', 1).section(u')', 0, 0).toInt()] +=
            r.value(QStringLiteral("BedragExclBtw")).toDouble() + r.value(QStringLiteral("BtwBedrag")).toDouble();
    }
    std::vector<TBetaald> uit;
    // An invoice without a number is left out, because the sample transfers made from this list
    // name the invoice by it. The date is the day of payment for paid invoices and the invoice's
    // own day for the others.
    for (const QJsonObject& f : server.Entiteiten(QStringLiteral("InkoopFactuur")))
        if (f.value(QStringLiteral("Status")).toString() == status &&
            f.value(QStringLiteral("Betaalwijze")).toString() == QStringLiteral("biOverschrijving") &&
            !f.value(QStringLiteral("Factuurnummer")).toString().isEmpty())
            uit.push_back({f.value(QStringLiteral("Factuurnummer")).toString(),
                           f.value(QStringLiteral("LeverancierNaam")).toString(),
                           Rond(totaal[f.value(QStringLiteral("Id")).toInt()]),
                           QDate::fromString(f.value(status == u"ikBetaald" ? QStringLiteral("BetaaldOp") : QStringLiteral("Factuurdatum"))
                                                 .toString().left(10), Qt::ISODate),
                           f.value(QStringLiteral("Id")).toInt()});
    return uit;
}

// A supplier invoice as a bank match sees it: its total in cents, and what
// it still has open (booked ones their total less what matches paid of
// it; concepts and paid ones nothing). Id 0 when there is none.
struct TInkoopOpen {
    int Id = 0;
    QString Nummer, Naam, Omschrijving;
    QDate Datum;
    // In cents. A booked invoice of 12100 of which matches paid 5000 has 7100 open. An invoice
    // paid by hand has nothing open, whatever the matches paid of it.
    qint64 Totaal = 0, Open = 0;
};

// The supplier invoices by Id, oldest first. The caller holds the bank's lock.
std::vector<TInkoopOpen> InkoopOpen(TNepServer& server, const TProefBank& bank)
{
    std::map<int, double> totaal;
    for (const QJsonObject& r : server.Entiteiten(QStringLiteral("InkoopFactuurRegel"))) {
        const QString ref = r.value(QStringLiteral("Factuur@xdata.ref")).toString();
        totaal[ref.section(u'(', 1).section(u')', 0, 0).toInt()] +=
            r.value(QStringLiteral("BedragExclBtw")).toDouble() + r.value(QStringLiteral("BtwBedrag")).toDouble();
    }
    std::vector<TInkoopOpen> uit;
    for (const QJsonObject& f : server.Entiteiten(QStringLiteral("InkoopFactuur"))) {
        TInkoopOpen o;
        o.Id = f.value(QStringLiteral("Id")).toInt();
        o.Nummer = f.value(QStringLiteral("Factuurnummer")).toString();
        o.Naam = f.value(QStringLiteral("LeverancierNaam")).toString();
        o.Omschrijving = f.value(QStringLiteral("Omschrijving")).toString();
        o.Datum = QDate::fromString(f.value(QStringLiteral("Factuurdatum")).toString().left(10), Qt::ISODate);
        // The lines are added up in euros and rounded once per invoice, so the total is a whole
        // number of cents with which the parts of a match can be compared exactly.
        o.Totaal = qRound64(totaal[o.Id] * 100);
        const auto betaald = bank.InkoopBetaald.find(o.Id);
        // More paid than the total, possible when an invoice was lowered after its match, counts
        // as nothing open and not as a negative amount.
        if (f.value(QStringLiteral("Status")).toString() == QStringLiteral("ikGeboekt"))
            o.Open = std::max<qint64>(0, o.Totaal - (betaald == bank.InkoopBetaald.end() ? 0 : betaald->second));
        uit.push_back(o);
    }
    std::stable_sort(uit.begin(), uit.end(), [](const TInkoopOpen& a, const TInkoopOpen& b) { return a.Datum < b.Datum; });
    return uit;
}

// Works out the whole list to find one invoice. An unknown Id gives an empty one with total 0, so
// callers that compare with the total need an invoice that exists.
TInkoopOpen InkoopMet(TNepServer& server, const TProefBank& bank, int id)
{
    for (const TInkoopOpen& o : InkoopOpen(server, bank))
        if (o.Id == id)
            return o;
    return {};
}

// Reads the set, has the given function change the one invoice and stores the set again, all under
// one lock. Both callers already hold the bank's lock, so this lock comes second; taking the two
// the other way round elsewhere could leave two threads waiting for each other.
void WijzigInkoop(TNepServer& server, int id, const std::function<void(QJsonObject&)>& wijzig)
{
    // the purchase routes write this set as well
    std::lock_guard slot(ProefInkoopSlot());
    std::vector<QJsonObject> lijst = server.Entiteiten(QStringLiteral("InkoopFactuur"));
    for (QJsonObject& f : lijst)
        if (f.value(QStringLiteral("Id")).toInt() == id)
            wijzig(f);
    server.ZetEntiteiten(QStringLiteral("InkoopFactuur"), lijst);
}

// A debit transfer's part for a supplier invoice: once matches paid all of
// it, it is paid by transfer on the transfer's day, as the purchase list
// shows. The caller holds the bank's lock and checked the part fits.
void BoekInkoop(TNepServer& server, TProefBank& bank, const QJsonObject& t, int factuur, qint64 centen)
{
    const qint64 totaal = InkoopMet(server, bank, factuur).Totaal;
    // The sum after this part decides. Of a total of 12100 a first part of 7000 leaves the invoice
    // booked with 5100 open, and a second of 5100 reaches the total and marks it paid on the day
    // of that second transfer.
    if ((bank.InkoopBetaald[factuur] += centen) >= totaal)
        WijzigInkoop(server, factuur, [&](QJsonObject& f) {
            const QString dag = t.value(QStringLiteral("Boekdatum")).toString().left(10);
            // The payment method is noted before it is overwritten two lines below, since undoing
            // the match has to give it back. The day is kept as well, to recognise later whether
            // the invoice still shows what was set here.
            bank.InkoopDoorBank[factuur] = {dag, f.value(QStringLiteral("Betaalwijze"))};
            f[QStringLiteral("Status")] = QStringLiteral("ikBetaald");
            f[QStringLiteral("BetaaldOp")] = dag;
            f[QStringLiteral("Betaalwijze")] = QStringLiteral("biOverschrijving");
        });
    // Recorded whether or not the invoice is now paid in full: a partial payment also has to be
    // undone by its own transaction.
    bank.InkoopDelen[t.value(QStringLiteral("Id")).toInt()].push_back({factuur, centen});
}

// A match undone: what it paid of supplier invoices is open again, and one
// matches made paid is booked and unpaid as before once they no longer pay
// all of it, whichever part is undone first. Only while it still shows what
// the bank set: paid by hand since, it stays as it is.
void InkoopTerug(TNepServer& server, TProefBank& bank, int transactie)
{
    const auto it = bank.InkoopDelen.find(transactie);
    if (it == bank.InkoopDelen.end())
        return;
    for (const TProefBank::TInkoopDeel& d : it->second) {
        // The value after subtracting. This happens for each part, also for an invoice that stays
        // paid because other transfers still cover it.
        const qint64 betaald = bank.InkoopBetaald[d.Factuur] -= d.Centen;
        const auto doorBank = bank.InkoopDoorBank.find(d.Factuur);
        // Two reasons to leave the invoice as it is: matches did not make it paid, or what the
        // remaining ones paid still reaches the total. With a total of 100.00 and parts of 60.00
        // and 60.00, undoing one leaves 60.00, which is too little, so the invoice is opened
        // again.
        if (doorBank == bank.InkoopDoorBank.end() || betaald >= InkoopMet(server, bank, d.Factuur).Totaal)
            continue;
        WijzigInkoop(server, d.Factuur, [&](QJsonObject& f) {
            if (f.value(QStringLiteral("Status")).toString() != QStringLiteral("ikBetaald") ||
                f.value(QStringLiteral("BetaaldOp")).toString().left(10) != doorBank->second.BetaaldOp ||
                f.value(QStringLiteral("Betaalwijze")).toString() != QStringLiteral("biOverschrijving"))
                return;
            f[QStringLiteral("Status")] = QStringLiteral("ikGeboekt");
            f.remove(QStringLiteral("BetaaldOp"));
            // An invoice that had no method gets the field removed instead of an empty value, so
            // that it looks as it did before the match.
            if (doorBank->second.Betaalwijze.isUndefined())
                f.remove(QStringLiteral("Betaalwijze"));
            else
                f[QStringLiteral("Betaalwijze")] = doorBank->second.Betaalwijze;
        });
        // Forgotten in either case, also when the invoice was changed by hand and left alone. A
        // later match that pays it again notes the state of that moment.
        bank.InkoopDoorBank.erase(doorBank);
    }
    bank.InkoopDelen.erase(it);
}

// Makes a transaction that is new, unmatched and without a proposal; callers overwrite the fields
// in which theirs differs. Positive amounts are receipts. The time is added as midnight, and
// readers of the date take the first ten characters only.
QJsonObject Mutatie(int id, int rekening, const QString& iban, const QDate& dag, double bedrag, const QString& naam,
                    const QString& tegenIban, const QString& oms)
{
    return {{QStringLiteral("Id"), id},
            {QStringLiteral("RekeningId"), rekening},
            {QStringLiteral("RekeningIban"), iban},
            {QStringLiteral("Boekdatum"), dag.toString(Qt::ISODate) + QStringLiteral("T00:00:00")},
            {QStringLiteral("Bedrag"), bedrag},
            {QStringLiteral("TegenIban"), tegenIban},
            {QStringLiteral("TegenNaam"), naam},
            {QStringLiteral("Omschrijving"), oms},
            {QStringLiteral("Betalingskenmerk"), QString()},
            {QStringLiteral("Status"), QStringLiteral("nieuw")},
            {QStringLiteral("Opmerking"), QString()},
            {QStringLiteral("Koppeling"), QString()},
            {QStringLiteral("VoorstelSoort"), QString()},
            {QStringLiteral("VoorstelTekst"), QString()},
            {QStringLiteral("VoorstelScore"), 0},
            {QStringLiteral("AfgeletterdDoor"), QString()}};
}

// The invoice number a client's transfer names: its payment reference,
// else "Factuur <number>" in its description.
QString GenoemdeFactuur(const QJsonObject& t)
{
    const QString kenmerk = t.value(QStringLiteral("Betalingskenmerk")).toString().trimmed();
    if (!kenmerk.isEmpty())
        return kenmerk;
    // "Factuur " with its space is eight characters, so "Factuur 2024-017" gives 2024-017. Any
    // other beginning, such as "Incasso", names no invoice, and the empty answer keeps candidates
    // and proposals from being tied to one.
    const QString oms = t.value(QStringLiteral("Omschrijving")).toString();
    return oms.startsWith(QStringLiteral("Factuur ")) ? oms.mid(8).trimmed() : QString();
}

std::shared_ptr<TProefBank> ProefBank(TNepServer& server)
{
    // Filled in full before it is handed to GBank and the routes, so no lock is needed while
    // building. The handlers keep the shared pointer, which lets the bank live as long as they do.
    auto b = std::make_shared<TProefBank>();
    const QDate vandaag = Klok::Vandaag();
    const QString zakelijk = QStringLiteral("NL40RABO0317164309");
    const QString spaar = QStringLiteral("NL44RABO0123456789");
    const QString oud = QStringLiteral("NL20INGB0001234567");
    b->Koppelingen = {
        QJsonObject{{QStringLiteral("Id"), 5}, {QStringLiteral("Bank"), QStringLiteral("rabobank")},
                    {QStringLiteral("Omschrijving"), QStringLiteral("Zakelijke rekening")},
                    {QStringLiteral("Status"), QStringLiteral("actief")},
                    {QStringLiteral("LaatsteSync"), QDateTime(vandaag.addDays(-1), QTime(7, 5)).toString(Qt::ISODate)},
                    {QStringLiteral("ToegangTot"), vandaag.addDays(70).toString(Qt::ISODate) + QStringLiteral("T00:00:00")},
                    {QStringLiteral("LaatsteFout"), QStringLiteral("Saldo van de spaarrekening niet opgehaald (time-out)")},
                    {QStringLiteral("AantalRekeningen"), 2}},
        QJsonObject{{QStringLiteral("Id"), 6}, {QStringLiteral("Bank"), QStringLiteral("ing")},
                    {QStringLiteral("Omschrijving"), QStringLiteral("Oude rekening")},
                    {QStringLiteral("Status"), QStringLiteral("wacht")}, {QStringLiteral("LaatsteFout"), QString()},
                    {QStringLiteral("AantalRekeningen"), 1}}};
    // The number of new transactions is set to 0 here because it is not kept up to date: the route
    // that lists the accounts counts them at each request.
    auto rekening = [](int id, int koppeling, const QString& iban, const char* naam, double saldo, bool actief) {
        return QJsonObject{{QStringLiteral("Id"), id},           {QStringLiteral("KoppelingId"), koppeling},
                           {QStringLiteral("Iban"), iban},       {QStringLiteral("Naam"), QString::fromUtf8(naam)},
                           {QStringLiteral("Status"), QStringLiteral("actief")},
                           {QStringLiteral("Saldo"), saldo},     {QStringLiteral("Actief"), actief},
                           {QStringLiteral("AantalNieuw"), 0}};
    };
    // The transactions below refer to accounts 4 and 8 by these Ids. Account 9 is inactive, so its
    // balance stays out of BankSaldoOp and thereby out of the ledger's bank account.
    b->Rekeningen = {rekening(4, 5, zakelijk, "Praktijk", PraktijkSaldo, true),
                     rekening(8, 5, spaar, "Spaar", SpaarSaldo, true), rekening(9, 6, oud, "Oude rekening", OudSaldo, false)};

    // Three months: client payments of the practice's own invoices the till
    // took nothing of (each its total, a few days on; the older ones matched,
    // and so paid by transfer, the recent ones still to match), supplier payments, rent,
    // bank costs, a private transfer. One invoice open is left for the
    // next fetch; nothing the till took is received again.
    std::map<int, double> betaald;
    // What was paid per invoice so far, for either form of the link to the invoice. Only invoices
    // on which nothing was paid may become a transfer below, or the same money would come in
    // twice.
    for (const QJsonObject& b : server.Entiteiten(QStringLiteral("Betaling"))) {
        const QString ref = b.value(QStringLiteral("Factuur@xdata.ref")).toString();
        betaald[b.value(QStringLiteral("Factuur")).isObject()
                    ? b.value(QStringLiteral("Factuur")).toObject().value(QStringLiteral("Id")).toInt()
                    : ref.section(u'(', 1).section(u')', 0, 0).toInt()] += b.value(QStringLiteral("Bedrag")).toDouble();
    }
    // a client pays what is left after credits; a client group's clients'
    // invoices go to the group on a collective invoice
    std::vector<TBetaald> verkoop;
    for (TBetaald f : Verkoopfacturen(server)) {
        f.Bedrag = ProefOpenNaCredit(server, f.Id);
        if (betaald[f.Id] == 0 && f.Bedrag > 0 && ProefKlantGroep(server, f.Klant) == 0)
            verkoop.push_back(f);
    }
    int id = 1;
    // The last five of the list are not matched, and the very last is left out by the loop, which
    // stops one short. Of 20 invoices the first 15 are matched, the next 4 become new transactions
    // and the last waits for a fetch. With five or fewer none is matched, and at most 36 become
    // transactions.
    const int gematcht = int(verkoop.size()) - 5;
    for (int i = 0; i < 36 && size_t(i) + 1 < verkoop.size(); ++i) {
        const TBetaald& f = verkoop[size_t(i)];
        // Three days after the invoice, but no later than yesterday, so that a recent invoice does
        // not give a transaction dated ahead.
        const QDate dag = std::min(f.Datum.addDays(3), vandaag.addDays(-1));
        const int k = i % 10;
        // Books a real payment in the store for the matched ones and keeps its Id under the
        // transaction. The invoice is thereby settled, and undoing the match has something to take
        // back.
        if (i < gematcht)
            b->Betalingen[id].push_back(ProefBankOntvangst(server, f.Id, f.Bedrag, QDateTime(dag, QTime(8, 0))));
        QJsonObject t = Mutatie(id, 4, zakelijk, dag, f.Bedrag, f.Naam,
                                QStringLiteral("NL%1INGB00%2").arg(10 + k).arg(1234560 + i * 7, 10, 10, QLatin1Char('0')),
                                QStringLiteral("Factuur ") + f.Nummer);
        t[QStringLiteral("Betalingskenmerk")] = f.Nummer;
        if (i < gematcht) {
            t[QStringLiteral("Status")] = QStringLiteral("verwerkt");
            t[QStringLiteral("Koppeling")] = QStringLiteral("Factuur ") + f.Nummer;
            t[QStringLiteral("AfgeletterdDoor")] = i % 3 ? QStringLiteral("automatisch") : QStringLiteral("Anna Admin");
        } else if (i % 2 == 0) {
            // Half of the unmatched ones start with a proposal, the others without, so there is
            // something to accept at once as well as something for bank/Afletteren to propose.
            t[QStringLiteral("VoorstelSoort")] = QStringLiteral("factuur");
            t[QStringLiteral("VoorstelTekst")] = t.value(QStringLiteral("Omschrijving")).toString();
            t[QStringLiteral("VoorstelScore")] = 70 + i % 25;
        }
        b->Trans.push_back(t);
        ++id;
    }
    // Processed ones went to their account in the journal; the transfer
    // between the practice's own accounts is left out of the processing.
    const struct {
        // Counted in days from today. The last field is the account of a processed row; 0 leaves
        // the row without processing, and its whole amount then ends in the suspense account.
        // Status, Koppeling and Rekening belong together: the rows marked as processed are the
        // ones with an account.
        int Dag;
        double Bedrag;
        const char* Naam;
        const char* Oms;
        const char* Status;
        const char* Koppeling;
        int Rekening;
    } overig[] = {
        {-80, -12.5, "Rabobank", "Kosten zakelijk betalen", "verwerkt", "Bankkosten", Rek::Bankkosten},
        {-50, -12.5, "Rabobank", "Kosten zakelijk betalen", "nieuw", "", 0},
        {-20, -12.5, "Rabobank", "Kosten zakelijk betalen", "nieuw", "", 0},
        {-60, -250, "A. de Vries", "Naar privé", "verwerkt", "Privé-opnamen", Rek::Prive},
        {-30, -250, "A. de Vries", "Naar privé", "verwerkt", "Privé-opnamen", Rek::Prive},
        {-8, 0.35, "Rabobank", "Rente", "nieuw", "", 0},
        {-45, 500, "Spaarrekening", "Overboeking", "genegeerd", "", 0},
        {-5, -43.9, kProefVreemdeTegenpartij, kProefVreemdeBankOmschrijving, "nieuw", "", 0},
    };
    for (const auto& o : overig) {
        QJsonObject t = Mutatie(id, 4, zakelijk, vandaag.addDays(o.Dag), o.Bedrag, QString::fromUtf8(o.Naam),
                                QString(), QString::fromUtf8(o.Oms));
        t[QStringLiteral("Status")] = QString::fromUtf8(o.Status);
        t[QStringLiteral("Koppeling")] = QString::fromUtf8(o.Koppeling);
        // The cents carry the sign of the transaction, as BankPosten expects: -1250 for bank costs
        // becomes a debit of 12.50 on that account.
        if (o.Rekening)
            b->Verwerking[id] = {{o.Rekening, CentenVan(o.Bedrag)}};
        if (o.Dag == -30)
            t[QStringLiteral("Opmerking")] = QStringLiteral("privé opname");
        b->Trans.push_back(t);
        ++id;
    }
    // The other side of the 500 that the business account received on the same day. Neither is
    // processed to an account, so one credits the suspense account and the other debits it, and
    // together they cancel out there.
    b->Trans.push_back(Mutatie(id++, 8, spaar, vandaag.addDays(-45), -500, QStringLiteral("Praktijk"), zakelijk,
                               QStringLiteral("Overboeking")));
    // The rent of the recurring costs, monthly on its day, this year's and
    // at least three months; this month's still to process.
    int huurMaanden = 2;
    // Goes back as long as the month before still falls in this year. With the rent day on 17 June
    // the count rises from 2 to 5, giving six rents from January to June; with a rent day in
    // February it stays 2 and reaches back to December.
    while (HuurDag(vandaag).addMonths(-huurMaanden - 1).year() == vandaag.year())
        ++huurMaanden;
    for (int m = huurMaanden; m >= 0; --m) {
        QJsonObject t = Mutatie(id, 4, zakelijk, HuurDag(vandaag).addMonths(-m), -Huur,
                                QStringLiteral("Vastgoed Epe BV"), QString(), QStringLiteral("Huur praktijkruimte"));
        // The count runs down to 0, the most recent rent, which stays new and without an account;
        // the older ones are processed to the rent account.
        t[QStringLiteral("Status")] = m ? QStringLiteral("verwerkt") : QStringLiteral("nieuw");
        if (m) {
            t[QStringLiteral("Koppeling")] = QStringLiteral("Huur praktijkruimte");
            b->Verwerking[id] = {{Rek::Huur, CentenVan(-Huur)}};
        }
        b->Trans.push_back(t);
        ++id;
    }
    // The till's cash deposited, matched with the cash book: what came in
    // before the first closing each week after, the closings' deposits on
    // their morning.
    const std::vector<std::pair<QDate, double>> kasboek = ProefStortingen();
    std::vector<std::pair<QDate, double>> stortingen;
    {
        QDate eersteSluiting;
        for (const QJsonObject& a : server.Entiteiten(QStringLiteral("KasAfsluiting")))
            if (const QDate d = DagVan(a, QStringLiteral("Datum")); !eersteSluiting.isValid() || d < eersteSluiting)
                eersteSluiting = d;
        // Whole cents, so adding a week of small cash payments gives an exact deposit.
        std::map<QDate, qint64> perWeek; // the day it goes to the bank -> cents
        for (const QJsonObject& p : server.Entiteiten(QStringLiteral("Betaling"))) {
            const QDate d = DagVan(p, QStringLiteral("Datum"));
            // 8 less the day of the week leads to the Monday after: a Wednesday gets 5 days, a
            // Sunday 1 and a Monday 7. No deposit of this kind comes later than the first closing,
            // because the cash counted there no longer contains it. Without any closing nothing is
            // collected here.
            if (eersteSluiting.isValid() && d < eersteSluiting && p.value(QStringLiteral("Wijze")).toString() == u"bwContant")
                perWeek[std::min(d.addDays(8 - d.dayOfWeek()), eersteSluiting)] +=
                    CentenVan(p.value(QStringLiteral("Bedrag")).toDouble());
        }
        for (const auto& [dag, centen] : perWeek)
            stortingen.emplace_back(dag, centen / 100.0);
        stortingen.insert(stortingen.end(), kasboek.begin(), kasboek.end());
    }
    for (const auto& [dag, bedrag] : stortingen) {
        // those of before the closings name their week
        const bool eerder = std::none_of(kasboek.begin(), kasboek.end(), [&dag](const auto& st) { return st.first == dag; });
        // The day before a Monday deposit is the Sunday of the week in which the cash came in, so
        // its week number is the one to name and not that of the deposit.
        QJsonObject t = Mutatie(id, 4, zakelijk, dag, bedrag, QStringLiteral("Voetzorg De Proef"), QString(),
                                eerder ? QStringLiteral("Storting kasgeld week %1").arg(dag.addDays(-1).weekNumber())
                                       : QStringLiteral("Storting bank"));
        t[QStringLiteral("Status")] = QStringLiteral("verwerkt");
        t[QStringLiteral("Koppeling")] = QStringLiteral("Kas");
        // Debits the bank and credits the till with the same amount. The opening cash is worked
        // out from the till's movements, so the deposits have to be known before that happens.
        b->Verwerking[id] = {{Rek::Kas, CentenVan(bedrag)}};
        b->Trans.push_back(t);
        ++id;
    }
    // What the card terminal and Tikkie took, paid out the next day, up to
    // yesterday's; the payments on their way to the bank clear with it.
    {
        // Card and online payments of a day are paid out together and Tikkie apart, so the key
        // needs both the day and which of the two it is. Amounts of one key are added up into a
        // single transaction.
        std::map<std::pair<QDate, bool>, qint64> uitbetaald; // (day paid out, Tikkie) -> cents
        for (const QJsonObject& p : server.Entiteiten(QStringLiteral("Betaling"))) {
            const QString wijze = p.value(QStringLiteral("Wijze")).toString();
            const QDate d = DagVan(p, QStringLiteral("Datum")).addDays(1);
            if (d < vandaag && (wijze == u"bwPin" || wijze == u"bwOnline" || wijze == u"bwTikkie"))
                uitbetaald[{d, wijze == u"bwTikkie"}] += CentenVan(p.value(QStringLiteral("Bedrag")).toDouble());
        }
        for (const auto& [sleutel, centen] : uitbetaald) {
            const auto& [dag, tikkie] = sleutel;
            const QString over = ProefDatumTekst(dag.addDays(-1));
            QJsonObject t = Mutatie(id, 4, zakelijk, dag, centen / 100.0,
                                    tikkie ? QStringLiteral("Tikkie") : QStringLiteral("CCV Payment Services"),
                                    tikkie ? QStringLiteral("NL18ABNA0484869868") : QStringLiteral("NL69INGB0006483948"),
                                    (tikkie ? QStringLiteral("Tikkie uitbetaling ") : QStringLiteral("Pinbetalingen ")) + over);
            t[QStringLiteral("Status")] = QStringLiteral("verwerkt");
            t[QStringLiteral("Koppeling")] = QStringLiteral("Kruisposten pin");
            t[QStringLiteral("AfgeletterdDoor")] = QStringLiteral("automatisch");
            // Takes off the transit account what the payments put on it. BetaalPosten debits that
            // account on the day of payment, and this credits it a day later, so between the two
            // the money shows there as under way.
            b->Verwerking[id] = {{Rek::Kruisposten, centen}};
            b->Trans.push_back(t);
            ++id;
        }
    }
    // Supplier invoices paid from the account, each by its debit on the day
    // it was paid, matched with it; two booked ones paid but not yet
    // matched, one of them proposed.
    std::vector<std::pair<QDate, QJsonObject>> betaaldeInkoop;
    for (const QJsonObject& f : server.Entiteiten(QStringLiteral("InkoopFactuur"))) {
        const QString wijze = f.value(QStringLiteral("Betaalwijze")).toString();
        const QDate op = DagVan(f, QStringLiteral("BetaaldOp"));
        // Purchases paid in cash are not in the list: they have no debit on the account, and
        // InkoopPosten takes their payment out of the till.
        if (f.value(QStringLiteral("Status")).toString() == u"ikBetaald" && op.isValid() && op < vandaag &&
            (wijze == u"biOverschrijving" || wijze == u"biIncasso" || wijze == u"biPin"))
            betaaldeInkoop.emplace_back(op, f);
    }
    std::stable_sort(betaaldeInkoop.begin(), betaaldeInkoop.end(),
                     [](const auto& a, const auto& c) { return a.first < c.first; });
    for (const auto& [op, f] : betaaldeInkoop) {
        const TInkoopOpen o = InkoopMet(server, *b, f.value(QStringLiteral("Id")).toInt());
        const QString wijze = f.value(QStringLiteral("Betaalwijze")).toString();
        const QString naam = o.Nummer.isEmpty() ? o.Omschrijving : o.Nummer;
        // The whole total as a negative amount, in euros. An invoice without a number would leave
        // the description without one; the name used for the match falls back on the invoice's own
        // description.
        QJsonObject t = Mutatie(id, 4, zakelijk, op, -o.Totaal / 100.0, o.Naam, QString(),
                                wijze == u"biPin"        ? QStringLiteral("Betaalautomaat ") + o.Naam
                                : wijze == u"biIncasso" ? QStringLiteral("Incasso ") + o.Nummer
                                                        : QStringLiteral("Factuur ") + o.Nummer);
        t[QStringLiteral("Betalingskenmerk")] = o.Nummer;
        // the match that paid it, to be undone as any other
        t[QStringLiteral("Status")] = QStringLiteral("verwerkt");
        t[QStringLiteral("Koppeling")] = QStringLiteral("Inkoop ") + naam;
        t[QStringLiteral("AfgeletterdDoor")] = QStringLiteral("Anna Admin");
        // Fills the same three records that BoekInkoop would, but leaves the invoice alone, as it
        // is stored as paid already. Because the sum equals the total, InkoopPosten makes no
        // separate payment post for it and the transaction's post pays the creditors.
        b->InkoopBetaald[o.Id] += o.Totaal;
        b->InkoopDelen[id].push_back({o.Id, o.Totaal});
        b->InkoopDoorBank[o.Id] = {op.toString(Qt::ISODate), wijze};
        b->Trans.push_back(t);
        ++id;
    }
    const std::vector<TBetaald> geboekt = Inkoopfacturen(server, QStringLiteral("ikGeboekt"));
    // The first two booked invoices get their debit now, and the third is kept for the next fetch.
    // With fewer invoices the loop simply ends earlier.
    for (size_t i = 0; i < std::min<size_t>(2, geboekt.size()); ++i) {
        const TBetaald& f = geboekt[i];
        QJsonObject t = Mutatie(id++, 4, zakelijk, std::min(f.Datum.addDays(7), vandaag.addDays(-1)), -f.Bedrag,
                                f.Naam, QString(), QStringLiteral("Factuur ") + f.Nummer);
        t[QStringLiteral("Betalingskenmerk")] = f.Nummer;
        if (i == 0) {
            t[QStringLiteral("VoorstelSoort")] = QStringLiteral("inkoop");
            t[QStringLiteral("VoorstelTekst")] = QStringLiteral("Inkoop ") + f.Nummer;
            t[QStringLiteral("VoorstelScore")] = 64;
        }
        b->Trans.push_back(t);
    }
    // The transfers clients made of invoices the sample registered as paid
    // that way, matched with them; a group's of its collective invoice below.
    {
        std::map<int, QJsonObject> facturen;
        for (const QJsonObject& f : server.Entiteiten(QStringLiteral("Factuur")))
            facturen[f.value(QStringLiteral("Id")).toInt()] = f;
        std::map<int, QString> klantNaam;
        for (const QJsonObject& k : server.Entiteiten(QStringLiteral("Klant")))
            klantNaam[k.value(QStringLiteral("Id")).toInt()] = k.value(QStringLiteral("Voornaam")).toString().left(1) +
                                                              QStringLiteral(". ") + k.value(QStringLiteral("Achternaam")).toString();
        for (const QJsonObject& p : server.Entiteiten(QStringLiteral("Betaling"))) {
            const QDate op = DagVan(p, QStringLiteral("Datum"));
            // An unknown invoice gives an empty object, which the test below passes over.
            const QJsonObject& f = facturen[RefNaar(p, QStringLiteral("Factuur"))];
            // The store also contains the payments that were booked for matched transfers earlier
            // in this function. Those are recognised by their Id among the kept payments and
            // skipped, as they would otherwise get a second transaction. Invoices on a collective
            // invoice are skipped too, since the group pays them in one amount.
            if (p.value(QStringLiteral("Wijze")).toString() != u"bwOverschrijving" || !op.isValid() || op >= vandaag ||
                f.isEmpty() || f.value(QStringLiteral("VerzamelFactuurId")).toInt() != 0 ||
                std::any_of(b->Betalingen.begin(), b->Betalingen.end(), [&p](const auto& bet) {
                    return std::count(bet.second.begin(), bet.second.end(), p.value(QStringLiteral("Id")).toInt()) > 0;
                }))
                continue;
            const QString nummer = f.value(QStringLiteral("Nummer")).toString();
            QJsonObject t = Mutatie(id, 4, zakelijk, op, p.value(QStringLiteral("Bedrag")).toDouble(),
                                    klantNaam[RefNaar(f, QStringLiteral("Klant"))],
                                    QStringLiteral("NL%1ABNA0%2").arg(30 + id % 60).arg(417000000 + id * 13),
                                    QStringLiteral("Factuur ") + nummer);
            t[QStringLiteral("Betalingskenmerk")] = nummer;
            t[QStringLiteral("Status")] = QStringLiteral("verwerkt");
            t[QStringLiteral("Koppeling")] = QStringLiteral("Factuur ") + nummer;
            t[QStringLiteral("AfgeletterdDoor")] = QStringLiteral("automatisch");
            b->Betalingen[id].push_back(p.value(QStringLiteral("Id")).toInt());
            b->Trans.push_back(t);
            ++id;
        }
    }
    // A group's transfer for its paid collective invoice, on the day it was
    // marked paid and matched with it there: its match booked the payments
    // by transfer of that day on the collective's invoices, which undoing it
    // takes back as any match's.
    for (const QJsonObject& v : server.Entiteiten(QStringLiteral("VerzamelFactuur"))) {
        const QDate op = QDate::fromString(v.value(QStringLiteral("BetaaldOp")).toString().left(10), Qt::ISODate);
        if (v.value(QStringLiteral("Status")).toString() != QStringLiteral("betaald") || !op.isValid())
            continue;
        // The invoices that belong to this collective one, gathered by Id so that the payments can
        // be tested against them.
        std::set<int> opVerzamel;
        for (const QJsonObject& f : server.Entiteiten(QStringLiteral("Factuur")))
            if (f.value(QStringLiteral("VerzamelFactuurId")).toInt() == v.value(QStringLiteral("Id")).toInt())
                opVerzamel.insert(f.value(QStringLiteral("Id")).toInt());
        for (const QJsonObject& p : server.Entiteiten(QStringLiteral("Betaling")))
            if (p.value(QStringLiteral("Wijze")).toString() == u"bwOverschrijving" && DagVan(p, QStringLiteral("Datum")) == op &&
                opVerzamel.count(RefNaar(p, QStringLiteral("Factuur"))))
                b->Betalingen[id].push_back(p.value(QStringLiteral("Id")).toInt());
        // The payments, the collective invoice and the transaction have to share one Id. The first
        // two are stored under the current value, and it only goes up when Mutatie is called
        // below.
        b->Verzamel[id] = v.value(QStringLiteral("Id")).toInt();
        const QString koppeling = QStringLiteral("Verzamelfactuur ") + v.value(QStringLiteral("Nummer")).toString();
        QJsonObject t = Mutatie(id++, 4, zakelijk, op, v.value(QStringLiteral("Totaal")).toDouble(),
                                v.value(QStringLiteral("Groep")).toObject().value(QStringLiteral("Naam")).toString(),
                                QStringLiteral("NL71RABO0355871204"), koppeling);
        t[QStringLiteral("Status")] = QStringLiteral("verwerkt");
        t[QStringLiteral("Koppeling")] = koppeling;
        t[QStringLiteral("AfgeletterdDoor")] = QStringLiteral("Anna Admin");
        b->Trans.push_back(t);
    }
    // The next fetch brings a client's payment of the newest invoice still
    // open in full and a supplier's of the next booked one, once.
    if (!verkoop.empty()) {
        // The invoice the loop over the client payments left out by stopping before the end of the
        // list, so it has no transaction yet.
        const TBetaald& f = verkoop.back();
        // The Id is 0 for now; a fetch hands out the real one. This entry is the first of the
        // list, which is the index under which its invoice is noted, and the supplier's payment
        // has to be added after it.
        b->NogOpTeHalen = {Mutatie(0, 4, zakelijk, vandaag, f.Bedrag, f.Naam, QStringLiteral("NL10INGB0001234999"),
                                   QStringLiteral("Factuur ") + f.Nummer)};
        b->OpTeHalenFactuur[0] = f.Id;
    }
    if (geboekt.size() > 2)
        b->NogOpTeHalen.push_back(Mutatie(0, 4, zakelijk, vandaag, -geboekt[2].Bedrag, geboekt[2].Naam, QString(),
                                          QStringLiteral("Factuur ") + geboekt[2].Nummer));
    b->VolgendId = id;
    // From here on other code can find the bank, so everything it may ask for has to be filled in
    // before.
    GBank.Zet(server, b);

    auto json = [](const TOpgenomenVerzoek& v) { return v.Json(); };
    server.Route(QStringLiteral("GET"), QStringLiteral("bank/Status"), [](const TOpgenomenVerzoek&) {
        return TNepAntwoord::Json(
            200, QJsonDocument(QJsonObject{{QStringLiteral("Geconfigureerd"), true},
                                           {QStringLiteral("Omgeving"), QStringLiteral("sandbox")},
                                           {QStringLiteral("Melding"),
                                            QStringLiteral("Proefomgeving van de bank: er gaat geen echt geld om.\r\n"
                                                           "Automatisch ophalen elke 60 minuten")},
                                           {QStringLiteral("Banken"), QStringLiteral("rabobank,ing,abnamro")}})
                     .toJson(QJsonDocument::Compact));
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("bank/AutomatischAfletteren"), [b](const TOpgenomenVerzoek&) {
        std::lock_guard slot(b->Slot);
        return TNepAntwoord::Json(200, b->Auto ? QByteArray(R"({"value":true})") : QByteArray(R"({"value":false})"));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/ZetAutomatischAfletteren"), [b, json](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        b->Auto = json(v).value(QStringLiteral("Aan")).toBool();
        return TNepAntwoord::Leeg();
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("bank/Koppelingen"), [b](const TOpgenomenVerzoek&) {
        std::lock_guard slot(b->Slot);
        return TNepAntwoord::Json(200, Lijst(b->Koppelingen));
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("bank/Rekeningen"), [b](const TOpgenomenVerzoek&) {
        std::lock_guard slot(b->Slot);
        QJsonArray uit;
        for (const auto& r : b->Rekeningen) {
            QJsonObject o = r.toObject();
            int nieuw = 0;
            for (const auto& t : b->Trans)
                if (t.value(QStringLiteral("RekeningId")).toInt() == o.value(QStringLiteral("Id")).toInt()
                    && t.value(QStringLiteral("Status")).toString() == QStringLiteral("nieuw"))
                    ++nieuw;
            // Worked out from the transactions at each request and put in a copy of the account,
            // so matching or fetching cannot leave a count that is out of date.
            o[QStringLiteral("AantalNieuw")] = nieuw;
            uit.append(o);
        }
        return TNepAntwoord::Json(200, Lijst(uit));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/ZetRekeningActief"), [b, json](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        const QJsonObject in = json(v);
        for (qsizetype i = 0; i < b->Rekeningen.size(); ++i) {
            QJsonObject o = b->Rekeningen[i].toObject();
            if (o.value(QStringLiteral("Id")).toInt() == in.value(QStringLiteral("RekeningId")).toInt()) {
                o[QStringLiteral("Actief")] = in.value(QStringLiteral("Actief")).toBool();
                b->Rekeningen[i] = o;
            }
        }
        return TNepAntwoord::Leeg();
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("bank/Transacties"), [b](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        const int rek = v.QueryWaarde(QStringLiteral("RekeningId")).toInt();
        const QDate van = QDate::fromString(v.QueryWaarde(QStringLiteral("VanDatum")).left(10), Qt::ISODate);
        const QDate tot = QDate::fromString(v.QueryWaarde(QStringLiteral("TotDatum")).left(10), Qt::ISODate);
        const QString status = v.QueryWaarde(QStringLiteral("StatusFilter"));
        const QString zoek = v.QueryWaarde(QStringLiteral("Zoek")).trimmed();
        std::vector<QJsonObject> lijst;
        for (const auto& t : b->Trans) {
            const QDate dag = QDate::fromString(t.value(QStringLiteral("Boekdatum")).toString().left(10), Qt::ISODate);
            // A missing or unreadable account reads as 0 and means all accounts. The other filters
            // work likewise: an empty status or search text and an invalid date do not limit the
            // list.
            if (rek > 0 && t.value(QStringLiteral("RekeningId")).toInt() != rek)
                continue;
            if ((van.isValid() && dag < van) || (tot.isValid() && dag > tot))
                continue;
            if (!status.isEmpty() && t.value(QStringLiteral("Status")).toString() != status)
                continue;
            if (!zoek.isEmpty()) {
                const QString tekst = t.value(QStringLiteral("TegenNaam")).toString() + u' '
                                      + t.value(QStringLiteral("TegenIban")).toString() + u' '
                                      + t.value(QStringLiteral("Omschrijving")).toString();
                if (!tekst.contains(zoek, Qt::CaseInsensitive))
                    continue;
            }
            lijst.push_back(t);
        }
        // Newest first. The texts have one format, with the year in front, so comparing them
        // orders the days, and transactions of one day stay in the order in which they were added.
        std::stable_sort(lijst.begin(), lijst.end(), [](const QJsonObject& a, const QJsonObject& c) {
            return a.value(QStringLiteral("Boekdatum")).toString() > c.value(QStringLiteral("Boekdatum")).toString();
        });
        QJsonArray uit;
        for (const auto& t : lijst)
            uit.append(t);
        return TNepAntwoord::Json(200, Lijst(uit));
    });
    // Changes the transaction in place and answers whether it exists. It takes no lock itself: the
    // handlers that use it hold the bank's lock already, and taking it twice in one thread would
    // block.
    auto wijzig = [b](int id, const std::function<void(QJsonObject&)>& f) {
        for (auto& t : b->Trans)
            if (t.value(QStringLiteral("Id")).toInt() == id) {
                f(t);
                return true;
            }
        return false;
    };
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/ZetTransactieStatus"), [b, json, wijzig](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        const QJsonObject in = json(v);
        wijzig(in.value(QStringLiteral("TransactieId")).toInt(), [&](QJsonObject& t) {
            // Only the status and the note change. The journal does not have to follow, because
            // BankPosten looks at what a transaction was processed to and which invoices it paid,
            // not at its status.
            t[QStringLiteral("Status")] = in.value(QStringLiteral("NieuweStatus")).toString();
            t[QStringLiteral("Opmerking")] = in.value(QStringLiteral("Opmerking")).toString();
        });
        return TNepAntwoord::Leeg();
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/StartKoppeling"), [b, json](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        const QJsonObject in = json(v);
        const QString bank = in.value(QStringLiteral("Bank")).toString();
        // The numbering goes on from 7, after the two links made at the start, and a link that is
        // revoked stays in the list, so a number is not used again.
        const int id = b->VolgendeKoppeling++;
        b->Koppelingen.append(QJsonObject{{QStringLiteral("Id"), id}, {QStringLiteral("Bank"), bank},
                                          {QStringLiteral("Omschrijving"), in.value(QStringLiteral("Omschrijving")).toString()},
                                          {QStringLiteral("Status"), QStringLiteral("wacht")},
                                          {QStringLiteral("LaatsteFout"), QString()},
                                          {QStringLiteral("AantalRekeningen"), 0}});
        // One bank answers with an instruction to approve the link, the others with an address to
        // open, so a client meets both kinds of answer.
        if (bank == QStringLiteral("abnamro"))
            return TNepAntwoord::Json(200, Tekst(QStringLiteral("De koppeling is aangevraagd. Keur hem goed in "
                                                                "internet bankieren van ABN AMRO; daarna verschijnt "
                                                                "hij hier.")));
        return TNepAntwoord::Json(200, Tekst(QStringLiteral("https://bank.example/toestemming?sessie=proef-%1").arg(id)));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/VerbreekKoppeling"), [b, json](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        const int id = json(v).value(QStringLiteral("KoppelingId")).toInt();
        for (qsizetype i = 0; i < b->Koppelingen.size(); ++i) {
            QJsonObject o = b->Koppelingen[i].toObject();
            if (o.value(QStringLiteral("Id")).toInt() == id) {
                o[QStringLiteral("Status")] = QStringLiteral("ingetrokken");
                b->Koppelingen[i] = o;
            }
        }
        return TNepAntwoord::Json(200, Tekst(QStringLiteral("De koppeling is verbroken.")));
    });
    // A fetch takes a few seconds and brings what is new, once; the
    // account's balance moves with it.
    TNepServer* s = &server;
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/Synchroniseer"), [b, s](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        qsizetype nieuw = 0;
        QStringList opgehaald;
        // By index and not by element, since the invoices these payments are for are noted by
        // their position in this list.
        for (size_t i = 0; i < b->NogOpTeHalen.size(); ++i) {
            QJsonObject t = b->NogOpTeHalen[i];
            // what the invoice has open now: the till or a credit may have taken part
            if (const auto f = b->OpTeHalenFactuur.find(i); f != b->OpTeHalenFactuur.end()) {
                const double open = ProefOpenNaCredit(*s, f->second);
                // An invoice that has been settled meanwhile brings no payment. The entry is not
                // kept for another time, as the whole list is cleared afterwards.
                if (open < 0.005)
                    continue;
                t[QStringLiteral("Bedrag")] = open;
            }
            ++nieuw;
            // Handed out only for what is really brought in, so the numbers have no gaps from
            // entries that were passed over.
            t[QStringLiteral("Id")] = b->VolgendId++;
            for (qsizetype i = 0; i < b->Rekeningen.size(); ++i) {
                QJsonObject r = b->Rekeningen[i].toObject();
                if (r.value(QStringLiteral("Id")).toInt() == t.value(QStringLiteral("RekeningId")).toInt())
                    r[QStringLiteral("Saldo")] = Rond(r.value(QStringLiteral("Saldo")).toDouble() + t.value(QStringLiteral("Bedrag")).toDouble());
                b->Rekeningen[i] = r;
            }
            opgehaald << QStringLiteral("T:%1").arg(t.value(QStringLiteral("Id")).toInt());
            b->Trans.push_back(t);
        }
        // Books the new transactions against the suspense account, since none is matched or
        // processed yet. It comes after the loop, when the bank holds all of them and its copy for
        // the journal is complete.
        VolgBank(*s, *b, {QStringLiteral("T")}, opgehaald, ProefGebruikerNaam(v));
        // Both go together, because the second refers to positions in the first. The next fetch
        // then finds nothing and reports 0.
        b->NogOpTeHalen.clear();
        b->OpTeHalenFactuur.clear();
        for (qsizetype i = 0; i < b->Koppelingen.size(); ++i) {
            QJsonObject o = b->Koppelingen[i].toObject();
            if (o.value(QStringLiteral("Status")).toString() == QStringLiteral("actief"))
                o[QStringLiteral("LaatsteSync")] = Klok::Nu().toString(Qt::ISODate);
            b->Koppelingen[i] = o;
        }
        TNepAntwoord a = TNepAntwoord::Json(200, Tekst(QStringLiteral("%1 nieuwe mutaties opgehaald.").arg(nieuw)));
        a.VertragingMs = 4000;
        return a;
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/Afletteren"), [b](const TOpgenomenVerzoek&) {
        std::lock_guard slot(b->Slot);
        int n = 0;
        // Makes proposals only for receipts of more than one euro that are new, not matched and
        // without a proposal, so a second run adds none. Whether the named invoice exists or has
        // enough open is not looked at here; accepting the proposal tests that.
        for (auto& t : b->Trans)
            if (t.value(QStringLiteral("Status")).toString() == QStringLiteral("nieuw")
                && t.value(QStringLiteral("Koppeling")).toString().isEmpty()
                && t.value(QStringLiteral("VoorstelSoort")).toString().isEmpty()
                && t.value(QStringLiteral("Bedrag")).toDouble() > 1) {
                t[QStringLiteral("VoorstelSoort")] = QStringLiteral("factuur");
                t[QStringLiteral("VoorstelTekst")] = t.value(QStringLiteral("Omschrijving")).toString();
                t[QStringLiteral("VoorstelScore")] = 81;
                ++n;
            }
        return TNepAntwoord::Json(200, Tekst(QStringLiteral("%1 nieuwe voorstellen gemaakt.").arg(n)));
    });
    // The clients' invoices with something still to receive, oldest first.
    auto openFacturen = [s] {
        std::vector<TBetaald> uit;
        for (TBetaald f : Verkoopfacturen(*s)) {
            // Replaces the invoice's total by what is still to receive after payments and credits,
            // so the candidates show the amount that can really be matched.
            f.Bedrag = ProefOpenNaCredit(*s, f.Id);
            if (f.Bedrag >= 0.005)
                uit.push_back(f);
        }
        return uit;
    };
    server.Route(QStringLiteral("GET"), QStringLiteral("bank/Kandidaten"), [b, s, openFacturen](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        const int id = v.QueryWaarde(QStringLiteral("TransactieId")).toInt();
        QJsonArray uit;
        for (const auto& t : b->Trans) {
            if (t.value(QStringLiteral("Id")).toInt() != id)
                continue;
            const double bedrag = t.value(QStringLiteral("Bedrag")).toDouble();
            auto kand = [&](const char* soort, int kid, int score, const QString& tekst, double open, const QString& datum,
                            bool voorstel) {
                uit.append(QJsonObject{{QStringLiteral("Soort"), QString::fromUtf8(soort)}, {QStringLiteral("Id"), kid},
                                       {QStringLiteral("Score"), score}, {QStringLiteral("Tekst"), tekst},
                                       {QStringLiteral("Bedrag"), Rond(open)}, {QStringLiteral("Datum"), datum},
                                       {QStringLiteral("InVoorstel"), voorstel}, {QStringLiteral("VoorstelBedrag"), 0}});
            };
            if (bedrag > 0) {
                // the invoice it names first, then the two oldest other open ones
                const QString genoemd = GenoemdeFactuur(t);
                const std::vector<TBetaald> open = openFacturen();
                auto tekst = [](const TBetaald& f) { return QStringLiteral("Factuur ") + f.Nummer + QStringLiteral("  ") + f.Naam; };
                auto datum = [](const TBetaald& f) { return f.Datum.toString(Qt::ISODate) + QStringLiteral("T00:00:00"); };
                for (const TBetaald& f : open)
                    if (!genoemd.isEmpty() && f.Nummer == genoemd)
                        kand("factuur", f.Id, 92, tekst(f), f.Bedrag, datum(f), true);
                // Counts the other invoices offered. The scores are 41 for the first and 41 - 6 =
                // 35 for the second, below the 92 of an invoice that the transfer names, and after
                // two the list stops.
                int anders = 0;
                for (const TBetaald& f : open)
                    if (f.Nummer != genoemd && anders < 2)
                        kand("factuur", f.Id, 41 - 6 * anders++, tekst(f), f.Bedrag, datum(f), false);
            } else {
                // the booked supplier invoice it names first, then the two oldest other ones still open
                const QString genoemd = GenoemdeFactuur(t);
                // Only invoices with something open can be a candidate, which leaves out concepts
                // and paid ones, since InkoopOpen gives those nothing open.
                std::vector<TInkoopOpen> open;
                for (const TInkoopOpen& f : InkoopOpen(*s, *b))
                    if (f.Open > 0)
                        open.push_back(f);
                auto tekst = [](const TInkoopOpen& f) {
                    return QStringLiteral("Inkoop ") + (f.Nummer.isEmpty() ? f.Omschrijving : f.Nummer) + QStringLiteral("  ") + f.Naam;
                };
                auto datum = [](const TInkoopOpen& f) { return f.Datum.toString(Qt::ISODate) + QStringLiteral("T00:00:00"); };
                for (const TInkoopOpen& f : open)
                    if (!genoemd.isEmpty() && f.Nummer == genoemd)
                        kand("inkoop", f.Id, 92, tekst(f), f.Open / 100.0, datum(f), true);
                int anders = 0;
                // A supplier invoice may have no number. Without the test for an empty name such
                // an invoice would equal the name of a transfer that mentions none and would not
                // be offered.
                for (const TInkoopOpen& f : open)
                    if ((genoemd.isEmpty() || f.Nummer != genoemd) && anders < 2)
                        kand("inkoop", f.Id, 41 - 6 * anders++, tekst(f), f.Open / 100.0, datum(f), false);
            }
        }
        return TNepAntwoord::Json(200, Lijst(uit));
    });
    // A client's transfer matched to its invoices is their payments by
    // transfer on the transfer's day, all or none; undoing the match takes
    // them back. Refused: answers the server's error.
    auto boekOntvangsten = [b, s](const QJsonObject& t, const std::vector<std::pair<int, qint64>>& delen,
                                  const std::map<int, QString>& nummer, const QString& door) -> std::optional<TNepAntwoord> {
        const QDate dag = QDate::fromString(t.value(QStringLiteral("Boekdatum")).toString().left(10), Qt::ISODate);
        std::vector<int> betalingen;
        int teVeel = 0;
        qint64 open = 0;
        // Booked at eight in the morning of the transfer's day. A refusal means that nothing was
        // booked, and the function can answer an error without having to undo anything.
        if (!ProefBankOntvangsten(*s, delen, QDateTime(dag, QTime(8, 0)), betalingen, teVeel, open)) {
            // A match may name the same invoice more than once, so the message adds up all its
            // parts: 60.00 and 50.00 on one invoice are reported as 110.00.
            qint64 gevraagd = 0;
            for (const auto& [factuur, centen] : delen)
                if (factuur == teVeel)
                    gevraagd += centen;
            const auto nr = nummer.find(teVeel);
            return TNepAntwoord::Fout(400, QStringLiteral("TeVeel"),
                                      QStringLiteral("Factuur %1 heeft nog %2 open; %3 kan er niet op worden geboekt.")
                                          .arg(nr == nummer.end() ? QString::number(teVeel) : nr->second,
                                               ProefEuroTekst(open / 100.0), ProefEuroTekst(gevraagd / 100.0)));
        }
        if (!betalingen.empty()) {
            // Kept under the transaction before the journal is updated, so that undoing the match
            // finds the payments. The Ids are added to what may be there already.
            std::vector<int>& geboekt = b->Betalingen[t.value(QStringLiteral("Id")).toInt()];
            geboekt.insert(geboekt.end(), betalingen.begin(), betalingen.end());
        }
        // the group's transfer that pays the last of a collective invoice pays
        // it, and undoing the match unpays it
        if (const int verzamel = betalingen.empty() ? 0 : ProefVerzamelVoldaan(*s, delen, dag))
            b->Verzamel[t.value(QStringLiteral("Id")).toInt()] = verzamel;
        // each payment in the journal too (the bank's lock before the journal's)
        for (const int betaling : betalingen)
            ProefBoekBetaling(*s, betaling, door);
        return std::nullopt;
    };
    // The answer points into the list of transactions itself. It can be used as long as the bank's
    // lock is held and nothing is added to the list, since adding may move its elements.
    auto zoek = [b](int id) -> QJsonObject* {
        for (auto& t : b->Trans)
            if (t.value(QStringLiteral("Id")).toInt() == id)
                return &t;
        return nullptr;
    };
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/KoppelMeerdere"), [b, s, json, zoek, boekOntvangsten](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        const QJsonObject in = json(v);
        const QJsonArray regels =
            QJsonDocument::fromJson(in.value(QStringLiteral("RegelsJson")).toString().toUtf8()).array();
        QJsonObject* t = zoek(in.value(QStringLiteral("TransactieId")).toInt());
        if (!t)
            return TNepAntwoord::Fout(404, QStringLiteral("NietGevonden"), QStringLiteral("Mutatie niet gevonden."));
        // A transaction is matched once. To change a match it first has to be undone, which also
        // takes back what was booked for it.
        if (!t->value(QStringLiteral("Koppeling")).toString().isEmpty())
            return TNepAntwoord::Fout(400, QStringLiteral("AlGekoppeld"),
                                      QStringLiteral("Deze mutatie is al afgeletterd met ") +
                                          t->value(QStringLiteral("Koppeling")).toString() + QStringLiteral("."));
        std::map<int, QString> nummer;
        for (const TBetaald& f : Verkoopfacturen(*s))
            nummer[f.Id] = f.Nummer;
        // What each supplier invoice has open at this moment. It stays true until the end of the
        // handler, because matches change it only under the lock held here.
        std::map<int, TInkoopOpen> inkoop;
        for (const TInkoopOpen& f : InkoopOpen(*s, *b))
            inkoop[f.Id] = f;
        std::map<int, QString> rekeningNaam;
        for (const QJsonObject& r : s->Entiteiten(QStringLiteral("Grootboekrekening")))
            rekeningNaam[r.value(QStringLiteral("Id")).toInt()] = r.value(QStringLiteral("Naam")).toString();
        const bool ontvangen = t->value(QStringLiteral("Bedrag")).toDouble() > 0;
        qint64 verdeeld = 0;
        QStringList delen;
        // a client's transfer pays clients' invoices, a debit supplier invoices
        // (cents); a part for an account is booked on it (cents as the
        // transaction's sign)
        std::vector<std::pair<int, qint64>> facturen, inkopen, rekeningen;
        // This pass only tests the parts and sorts them by kind. Nothing is booked until all of
        // them have been accepted, so a refused request leaves bank, invoices and journal as they
        // were.
        for (const auto& r : regels) {
            const QJsonObject o = r.toObject();
            const QString soort = o.value(QStringLiteral("s")).toString();
            const int id = o.value(QStringLiteral("id")).toInt();
            // The amount comes as text with a point, such as 12.50. It is turned into cents for
            // the calculation and used once more, with a comma, in the description of the match.
            const QString bedrag = o.value(QStringLiteral("b")).toString();
            const qint64 centen = qRound64(bedrag.toDouble() * 100);
            // a part of nothing or less would book a payment the wrong way
            if (centen <= 0)
                return TNepAntwoord::Fout(400, QStringLiteral("Bedrag"),
                                          QStringLiteral("Een bedrag moet groter zijn dan € 0,00."));
            verdeeld += centen;
            if (soort == QStringLiteral("factuur") && !nummer.count(id))
                return TNepAntwoord::Fout(400, QStringLiteral("NietGevonden"),
                                          QStringLiteral("Factuur %1 is niet gevonden.").arg(id));
            if (soort == QStringLiteral("inkoop") && !inkoop.count(id))
                return TNepAntwoord::Fout(400, QStringLiteral("NietGevonden"),
                                          QStringLiteral("Inkoopfactuur %1 is niet gevonden.").arg(id));
            if (soort == QStringLiteral("rekening") && !rekeningNaam.count(id))
                return TNepAntwoord::Fout(400, QStringLiteral("NietGevonden"),
                                          QStringLiteral("Grootboekrekening %1 bestaat niet.").arg(id));
            // a part that would book nothing is refused, not shown as matched
            if (soort != QStringLiteral("factuur") && soort != QStringLiteral("inkoop") && soort != QStringLiteral("rekening"))
                return TNepAntwoord::Fout(400, QStringLiteral("Soort"), QStringLiteral("Onbekende soort koppeling: %1.").arg(soort));
            if (soort == QStringLiteral("factuur") && !ontvangen)
                return TNepAntwoord::Fout(400, QStringLiteral("Soort"),
                                          QStringLiteral("Een afschrijving betaalt geen factuur van een klant."));
            if (soort == QStringLiteral("inkoop") && ontvangen)
                return TNepAntwoord::Fout(400, QStringLiteral("Soort"),
                                          QStringLiteral("Een bijschrijving betaalt geen inkoopfactuur."));
            // Takes over the sign of the transaction, since the request gives amounts without one.
            // For a debit of 850.00 divided to an account, -85000 is stored, which BankPosten
            // turns into a debit on that account.
            if (soort == QStringLiteral("rekening"))
                rekeningen.emplace_back(id, ontvangen ? centen : -centen);
            if (soort == QStringLiteral("factuur") && ontvangen)
                facturen.emplace_back(id, centen);
            if (soort == QStringLiteral("inkoop") && !ontvangen)
                inkopen.emplace_back(id, centen);
            const QString euro = QStringLiteral(" (€ %1)").arg(QString(bedrag).replace(u'.', u','));
            if (soort == QStringLiteral("factuur"))
                delen << QStringLiteral("Factuur ") + nummer[id] + euro;
            else if (soort == QStringLiteral("inkoop"))
                delen << QStringLiteral("Inkoop ") + (inkoop[id].Nummer.isEmpty() ? QString::number(id) : inkoop[id].Nummer) + euro;
            else if (soort == QStringLiteral("rekening"))
                delen << rekeningNaam[id] + euro; // by its name, as processed transactions are
            else
                delen << QStringLiteral("%1 %2").arg(soort).arg(id) + euro;
        }
        // Less than the whole amount is accepted; what is not divided stays in the suspense
        // account. Compared without sign and in cents, so dividing the exact amount passes.
        if (verdeeld > qRound64(std::abs(t->value(QStringLiteral("Bedrag")).toDouble()) * 100))
            return TNepAntwoord::Fout(400, QStringLiteral("TeVeel"),
                                      QStringLiteral("Er is meer verdeeld dan het bedrag van de mutatie."));
        // No supplier invoice for more than it has open now; checked before
        // anything is booked, and under the bank's lock until it is.
        std::map<int, qint64> perInkoop;
        // Added up per invoice first. Two parts of 60.00 for an invoice with 100.00 open would
        // each fit on their own but are refused together.
        for (const auto& [id, centen] : inkopen)
            perInkoop[id] += centen;
        for (const auto& [id, centen] : perInkoop)
            if (centen > inkoop[id].Open)
                return TNepAntwoord::Fout(
                    400, QStringLiteral("TeVeel"),
                    QStringLiteral("Inkoopfactuur %1 heeft nog %2 open; %3 kan er niet op worden geboekt.")
                        .arg(inkoop[id].Nummer.isEmpty() ? QString::number(id) : inkoop[id].Nummer,
                             ProefEuroTekst(inkoop[id].Open / 100.0), ProefEuroTekst(centen / 100.0)));
        // Nor a client's invoice for more than it has open now (the till or a
        // credit may have settled it since the candidates came): checked and
        // booked under the invoices' one lock.
        if (const std::optional<TNepAntwoord> fout = boekOntvangsten(*t, facturen, nummer, ProefGebruikerNaam(v)))
            return *fout;
        // Past the last check: from here on the supplier parts are booked without a possible
        // refusal. The keys collected are those of the invoices' own payment posts, which may
        // change or disappear now that the bank paid a part.
        QStringList geboekt;
        for (const auto& [id, centen] : inkopen) {
            BoekInkoop(*s, *b, *t, id, centen);
            geboekt << QStringLiteral("IB:%1").arg(id);
        }
        // The processing is noted before the journal is asked to follow, as it reads it from the
        // bank. A match with clients' invoices alone changes nothing in the transaction's post:
        // that stays in the suspense account, and the payments' own posts clear it.
        const int transactie = t->value(QStringLiteral("Id")).toInt();
        for (const auto& deel : rekeningen)
            b->Verwerking[transactie].push_back(deel);
        (*t)[QStringLiteral("Koppeling")] = delen.join(QStringLiteral(" + "));
        (*t)[QStringLiteral("Status")] = QStringLiteral("verwerkt");
        (*t)[QStringLiteral("AfgeletterdDoor")] = ProefGebruikerNaam(v);
        // the supplier invoices it paid and the accounts it went to, out of
        // the suspense account
        if (!inkopen.empty() || !rekeningen.empty())
            VolgBank(*s, *b, {QStringLiteral("T"), QStringLiteral("IB")},
                     geboekt << QStringLiteral("T:%1").arg(t->value(QStringLiteral("Id")).toInt()), ProefGebruikerNaam(v));
        return TNepAntwoord::Json(200, Tekst(QStringLiteral("Gekoppeld in %1 delen.").arg(regels.size())));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/AccepteerVoorstellen"), [b, s, json, zoek, boekOntvangsten](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        int goed = 0;
        // what was not accepted, by why
        enum TReden { AlAfgeletterd, NietGevonden, GeenVoorstel, WijktAf };
        std::map<TReden, int> mis;
        std::map<int, QString> nummer;
        for (const TBetaald& f : Verkoopfacturen(*s))
            nummer[f.Id] = f.Nummer;
        // Each transaction is tried on its own, so one that fails does not hold back the others; a
        // text that is not a number reads as 0 and is counted as not found.
        for (const QString& deel : json(v).value(QStringLiteral("TransactieIds")).toString().split(u',', Qt::SkipEmptyParts)) {
            QJsonObject* t = zoek(deel.toInt());
            bool gelukt = false;
            int inkoop = 0;
            // A proposal pays the invoice its transfer names, when that has at
            // least that much open: a client's transfer a client's invoice, a
            // debit a booked supplier invoice.
            if (t && t->value(QStringLiteral("Koppeling")).toString().isEmpty()) {
                const QString soort = t->value(QStringLiteral("VoorstelSoort")).toString();
                const QString genoemd = GenoemdeFactuur(*t);
                const qint64 bedrag = qRound64(t->value(QStringLiteral("Bedrag")).toDouble() * 100);
                // boekOntvangsten answers an error or nothing, and nothing means success. The text
                // of the error is not passed on; the transaction is counted among those whose
                // amount does not fit. After the first invoice with this number that succeeds no
                // other is tried.
                if (soort == QStringLiteral("factuur") && bedrag > 0 && !genoemd.isEmpty())
                    for (const auto& [id, nr] : nummer)
                        if (nr == genoemd && !gelukt)
                            gelukt = !boekOntvangsten(*t, {{id, bedrag}}, nummer, ProefGebruikerNaam(v));
                // The open amounts are worked out again for each transaction, so a second proposal
                // for the same invoice sees what the first one just paid. A debit of less than the
                // open amount is accepted and leaves the invoice partly paid.
                if (soort == QStringLiteral("inkoop") && bedrag < 0 && !genoemd.isEmpty())
                    for (const TInkoopOpen& f : InkoopOpen(*s, *b))
                        if (f.Nummer == genoemd && -bedrag <= f.Open && !gelukt) {
                            BoekInkoop(*s, *b, *t, f.Id, -bedrag);
                            inkoop = f.Id;
                            gelukt = true;
                        }
            }
            if (gelukt) {
                (*t)[QStringLiteral("Koppeling")] = t->value(QStringLiteral("VoorstelTekst")).toString();
                (*t)[QStringLiteral("Status")] = QStringLiteral("verwerkt");
                (*t)[QStringLiteral("AfgeletterdDoor")] = ProefGebruikerNaam(v);
            }
            // Only a supplier invoice changes the transaction's post. For a client's transfer the
            // payment was already put in the journal by boekOntvangsten.
            if (inkoop)
                VolgBank(*s, *b, {QStringLiteral("T"), QStringLiteral("IB")},
                         {QStringLiteral("T:%1").arg(t->value(QStringLiteral("Id")).toInt()), QStringLiteral("IB:%1").arg(inkoop)},
                         ProefGebruikerNaam(v));
            // The reasons are tested in an order that matters: whether the transaction exists
            // comes first, since the other tests read it. What remains when none of the others
            // applies is a proposal that could not be booked.
            if (gelukt)
                ++goed;
            else
                ++mis[!t                                                        ? NietGevonden
                      : !t->value(QStringLiteral("Koppeling")).toString().isEmpty() ? AlAfgeletterd
                      : t->value(QStringLiteral("VoorstelSoort")).toString().isEmpty() ? GeenVoorstel
                                                                                     : WijktAf];
        }
        if (mis.empty())
            return TNepAntwoord::Json(200, Tekst(QStringLiteral("%1 geaccepteerd.").arg(goed)));
        static const std::map<TReden, const char*> tekst = {{AlAfgeletterd, "al afgeletterd"},
                                                            {NietGevonden, "niet gevonden"},
                                                            {GeenVoorstel, "geen voorstel"},
                                                            {WijktAf, "bedrag wijkt af"}};
        QStringList waarom;
        for (const auto& [reden, aantal] : mis)
            waarom << QStringLiteral("%1 (%2)").arg(aantal).arg(QString::fromUtf8(tekst.at(reden)));
        return TNepAntwoord::Json(
            200, Tekst(QStringLiteral("%1 geaccepteerd. Niet gelukt: %2.").arg(goed).arg(waarom.join(QStringLiteral(", ")))));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/Ontkoppel"), [b, s, json, wijzig](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        const int id = json(v).value(QStringLiteral("TransactieId")).toInt();
        // The proposal itself is left in place, so that a match made from it can be accepted again
        // after it was undone.
        wijzig(id, [](QJsonObject& t) {
            t[QStringLiteral("Koppeling")] = QString();
            t[QStringLiteral("AfgeletterdDoor")] = QString();
            t[QStringLiteral("Status")] = QStringLiteral("nieuw");
        });
        if (const auto it = b->Betalingen.find(id); it != b->Betalingen.end()) {
            for (const int betaling : it->second) {
                // The payment has to leave the store before the journal is told.
                // ProefBoekBetalingTerug makes the journal follow the source, and it removes the
                // post only because the payment is no longer there.
                ProefBankOntvangstTerug(*s, betaling);
                ProefBoekBetalingTerug(*s, betaling);
            }
            b->Betalingen.erase(it);
        }
        // the collective invoice it paid is unpaid again, as its invoices are
        if (const auto it = b->Verzamel.find(id); it != b->Verzamel.end()) {
            ProefVerzamelOnbetaald(*s, it->second);
            b->Verzamel.erase(it);
        }
        // what it paid of supplier invoices and what it was processed to is
        // open again, in the suspense account
        QStringList terug{QStringLiteral("T:%1").arg(id)};
        // Collected before InkoopTerug runs, as that erases the list of parts. Each of these
        // invoices may get a payment post back or lose one, depending on what is still paid of it.
        if (const auto delen = b->InkoopDelen.find(id); delen != b->InkoopDelen.end())
            for (const TProefBank::TInkoopDeel& d : delen->second)
                terug << QStringLiteral("IB:%1").arg(d.Factuur);
        InkoopTerug(*s, *b, id);
        b->Verwerking.erase(id);
        // Comes last, when parts and processing are gone from the bank. The transaction then has
        // its whole amount in the suspense account again, as it had before the match.
        VolgBank(*s, *b, {QStringLiteral("T"), QStringLiteral("IB")}, terug, ProefGebruikerNaam(v));
        return TNepAntwoord::Json(200, Tekst(QStringLiteral("Koppeling teruggedraaid.")));
    });
    return b;
}

} // namespace

namespace {

TProefPerServer<std::function<void()>> GNaBankLezen;

TVolgTelling VolgAlles(TNepServer& s, const TVolg& v, const QString& door)
{
    // Without a bank only the other kinds are brought in line, and Volg leaves the bank's posts as
    // they are. With one its lock is taken here, so a caller that already holds it has to use
    // VolgBank instead.
    const std::shared_ptr<TProefBank> b = GBank.Van(s);
    if (!b)
        return Volg(s, nullptr, v, door);
    std::lock_guard slot(b->Slot);
    const TBankBeeld beeld = BankBeeld(*b);
    // Runs between the copy of the bank and the booking, with the bank's lock held. A function set
    // here must not wait for something that needs that lock, or neither gets any further.
    if (const std::shared_ptr<std::function<void()>> na = GNaBankLezen.Van(s); na && *na)
        (*na)();
    return Volg(s, &beeld, v, door);
}

void BoekBeginJournaal(TNepServer& s)
{
    const QDate vandaag = Klok::Vandaag();
    // Holds number 1 for the opening balance, so that the posts of the sources start at 2. Its
    // lines cannot be made yet, because they follow from what those sources move; the post is
    // replaced further on.
    s.ZetEntiteiten(QStringLiteral("Journaalpost"), {QJsonObject{{QStringLiteral("Id"), 1},
                                                                 {QStringLiteral("Datum"), vandaag.toString(Qt::ISODate)},
                                                                 {QStringLiteral("Boekstuk"), QStringLiteral("BEGIN")},
                                                                 {QStringLiteral("Omschrijving"), QStringLiteral("Openingsbalans")},
                                                                 {QStringLiteral("Bron"), QStringLiteral("jbBeginbalans")},
                                                                 {QStringLiteral("Gebruiker"), QStringLiteral("Anna Admin")}}});
    TVolg zonderKas;
    // Every kind but the till closings. Their differences must not be on the cash account yet
    // while the opening cash is derived from it, or they would be counted twice.
    zonderKas.Soorten = {QStringLiteral("F"), QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("I"),
                         QStringLiteral("IB"), QStringLiteral("IK")};
    VolgAlles(s, zonderKas, QStringLiteral("Systeem"));

    std::map<int, QDate> postDag;
    // Looks for the earliest day on which a source booked. The post with Id 1 is passed over, as
    // its own day is only decided by this. Without any source it stays today.
    QDate eerste = vandaag;
    for (const QJsonObject& p : s.Entiteiten(QStringLiteral("Journaalpost"))) {
        const int id = p.value(QStringLiteral("Id")).toInt();
        postDag[id] = DagVan(p, QStringLiteral("Datum"));
        if (id != 1)
            eerste = std::min(eerste, postDag[id]);
    }
    // what the posts moved on an account up to a day, in cents, by day
    std::map<int, std::map<QDate, qint64>> beweging;
    // Debit less credit per account and day. The days come from the posts, since lines have none,
    // and the inner map keeps them in order, which the calculation of the prepaid amounts depends
    // on.
    for (const QJsonObject& r : s.Entiteiten(QStringLiteral("JournaalRegel")))
        beweging[RefNaar(r, QStringLiteral("Rekening"))][postDag[PostVanLijn(r)]] +=
            CentenVan(r.value(QStringLiteral("Debet")).toDouble()) - CentenVan(r.value(QStringLiteral("Credit")).toDouble());
    // The sum of all movements on an account up to and including the day. An account on which
    // nothing was booked gives 0.
    const auto tot = [&beweging](int rekening, const QDate& dag) {
        qint64 som = 0;
        for (const auto& [d, c] : beweging[rekening])
            if (d <= dag)
                som += c;
        return som;
    };
    // cash: the first closing's count less its difference and what came in
    // and went out up to it; without closings the till's float
    QJsonObject eersteAfsluiting;
    for (const QJsonObject& a : s.Entiteiten(QStringLiteral("KasAfsluiting")))
        if (eersteAfsluiting.isEmpty() ||
            a.value(QStringLiteral("Datum")).toString() < eersteAfsluiting.value(QStringLiteral("Datum")).toString())
            eersteAfsluiting = a;
    // With 250.00 counted, a difference of -2.50 and 100.00 net received until then, the opening
    // is 250.00 + 2.50 - 100.00 = 152.50. The movements bring that to 252.50 and the post of the
    // difference takes it to the 250.00 counted. Without closings the opening is 15000 cents.
    const qint64 kas = eersteAfsluiting.isEmpty()
                           ? 15000
                           : CentenVan(eersteAfsluiting.value(QStringLiteral("GeteldKas")).toDouble()) -
                                 CentenVan(eersteAfsluiting.value(QStringLiteral("Verschil")).toDouble()) -
                                 tot(Rek::Kas, DagVan(eersteAfsluiting, QStringLiteral("Datum")));
    const std::shared_ptr<TProefBank> b = GBank.Van(s);
    // The balance of today less all that the posts moved, so that opening and movements together
    // end exactly on the active linked accounts.
    const qint64 bank = CentenVan(b ? BankSaldoOp(*b, vandaag) : PraktijkSaldo + SpaarSaldo) - tot(Rek::Bank, vandaag);
    // paid in advance: enough that it never runs below nothing, and what
    // is left on the vouchers sold before this year, which the till still
    // takes
    qint64 vooruit = 0, loop = 0;
    // Debits use up what was paid in advance. With movements of 3000, -5000 and 4000 the running
    // sum is 3000, -2000 and 2000; its peak of 3000 is what had to be there at the start for the
    // account not to run out. Movements of one day count as one.
    for (const auto& [_, c] : beweging[Rek::Vooruit])
        vooruit = std::max(vooruit, loop += c);
    for (const auto& [code, tegoed] : ProefOudeCadeaubonnen())
        vooruit += CentenVan(tegoed);
    const qint64 inventaris = 250000;
    const QString oms = QStringLiteral("Openingsbalans");
    // Equity takes what is left, so the five amounts add up to zero whatever the others are.
    // Prepaid amounts are a debt and go in with a minus, as equity does.
    std::vector<QJsonObject> lijnen{LijnC(Rek::Bank, bank, QStringLiteral("Bank")), LijnC(Rek::Kas, kas, QStringLiteral("Kas")),
                                    LijnC(Rek::Inventaris, inventaris, QStringLiteral("Inventaris")),
                                    LijnC(Rek::Vooruit, -vooruit, QStringLiteral("Vooruitontvangen bedragen")),
                                    LijnC(Rek::EigenVermogen, -(bank + kas + inventaris - vooruit), QStringLiteral("Eigen vermogen"))};
    {
        // The block ends the lock before the till differences are booked below, because Volg takes
        // the same lock itself. Removing the first post and putting the new one in its place
        // happen under one hold of it.
        std::lock_guard slot(JournaalSlot());
        HaalPostWeg(s, 1);
        std::vector<QJsonObject> ps = s.Entiteiten(QStringLiteral("Journaalpost"));
        std::vector<QJsonObject> rs = s.Entiteiten(QStringLiteral("JournaalRegel"));
        int regelId = 0;
        for (const QJsonObject& r : rs)
            regelId = std::max(regelId, r.value(QStringLiteral("Id")).toInt());
        // Put in front and with Id 1 again, dated 1 January of the year of the first source's
        // post, so that it precedes all movements in the ledger cards and balances.
        ps.insert(ps.begin(), QJsonObject{{QStringLiteral("Id"), 1},
                                          {QStringLiteral("Datum"), QDate(eerste.year(), 1, 1).toString(Qt::ISODate)},
                                          {QStringLiteral("Boekstuk"), QStringLiteral("BEGIN")},
                                          {QStringLiteral("Omschrijving"), oms},
                                          {QStringLiteral("Bron"), QStringLiteral("jbBeginbalans")},
                                          {QStringLiteral("Gebruiker"), QStringLiteral("Anna Admin")}});
        s.ZetEntiteiten(QStringLiteral("Journaalpost"), ps);
        for (QJsonObject& l : lijnen) {
            l[QStringLiteral("Id")] = ++regelId;
            l[QStringLiteral("Journaalpost@xdata.ref")] = QStringLiteral("Journaalpost(1)");
            rs.push_back(l);
        }
        s.ZetEntiteiten(QStringLiteral("JournaalRegel"), rs);
    }
    TVolg kasVerschillen;
    // Now that the opening cash is in place the differences can follow, and each brings the till's
    // account to what was counted on its day.
    kasVerschillen.Soorten = {QStringLiteral("K")};
    Volg(s, nullptr, kasVerschillen, QStringLiteral("Bo Balie"));

    // last month's depreciation of the inventory, over five years
    const QDate maandEinde = QDate(vandaag.year(), vandaag.month(), 1).addDays(-1);
    std::lock_guard slot(JournaalSlot());
    const QString afschrijving = QStringLiteral("Afschrijving inventaris ") + maandEinde.toString(QStringLiteral("MM-yyyy"));
    // The division by 60 months drops the fraction: 250000 / 60 gives 4166 cents. Both lines use
    // the same outcome, so the post balances. In the document number MEM stands in quotes, because
    // the date format would otherwise read its letters M as the month.
    BoekPost(s, {{QStringLiteral("Datum"), maandEinde.toString(Qt::ISODate)},
                 {QStringLiteral("Boekstuk"), maandEinde.toString(QStringLiteral("'MEM'yyyy-MM"))},
                 {QStringLiteral("Omschrijving"), afschrijving},
                 {QStringLiteral("Bron"), QStringLiteral("jbMemoriaal")},
                 {QStringLiteral("Gebruiker"), QStringLiteral("Anna Admin")}},
             {LijnC(Rek::Afschrijvingen, inventaris / 60, afschrijving),
              LijnC(Rek::AfschrijvingInventaris, -(inventaris / 60), afschrijving)});
    // the last whole quarter's pro-rata correction, as its tab works it out
    const QDate kwartaal = QDate(vandaag.year(), (vandaag.month() - 1) / 3 * 3 + 1, 1).addMonths(-3);
    TOpgenomenVerzoek periode;
    periode.Query = {{QStringLiteral("VanDatum"), kwartaal.toString(Qt::ISODate)},
                     {QStringLiteral("TotDatum"), kwartaal.addMonths(3).addDays(-1).toString(Qt::ISODate)}};
    // No pro-rata post exists yet, so nothing has to be subtracted. The tab later counts this post
    // as already corrected and has nothing left to book for the quarter, as long as its turnover
    // and purchases stay the same.
    const qint64 niet = VoorbelastingVanPeriode(s, periode).Niet(OmzetVanPeriode(s, periode).ProRata());
    if (niet > 0) {
        const QDate dag = kwartaal.addMonths(3).addDays(-1);
        const QString pr = QStringLiteral("Pro-rata correctie");
        BoekPost(s, {{QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                     {QStringLiteral("Boekstuk"), QStringLiteral("PR%1-001").arg(dag.year())},
                     {QStringLiteral("Omschrijving"), pr},
                     {QStringLiteral("Bron"), QStringLiteral("jbProRata")},
                     {QStringLiteral("Gebruiker"), QStringLiteral("Anna Admin")}},
                 {LijnC(Rek::NietAftrekbaar, niet, pr), LijnC(Rek::Voorbelasting, -niet, pr)});
    }
}

} // namespace

namespace {

// The price calculation of the sample practice: starting points, the
// practice's treatments with their consumables, the articles of the stock
// register (the till sells at the same prices) and five business assets.
struct TProefPrijzen {
    // Guards everything below. The handlers take it for their whole duration, because working out
    // one figure writes to others: opbouw sets the hourly rate and laadBeh replaces the
    // treatments.
    std::mutex Slot;
    QJsonObject Uitgang;
    struct TBeh {
        int Id;
        QString Naam;
        int Minuten;
        double Btw;
        double HuidigSalon;
        // 0 stands for a treatment without a price at home. Taking over all treatments at once
        // leaves such a price at 0.
        double HuidigAanHuis;
        bool Actief;
    };
    std::vector<TBeh> Beh;
    // An entry for a treatment, even an empty one, means its materials are known. laadBeh gives
    // the usual ones only to a treatment without an entry, so what a user changed or removed stays
    // that way.
    std::map<int, std::map<int, double>> Mat; // treatment -> product -> amount
    // Set by opbouw and read by behJson. A handler that prices treatments has to call the first
    // before the second, or it works with the rate of an earlier request or with 0.
    double Uurtarief = 0;
};

// Each code rounds to the nearest step. 12.30 becomes 12.50 with code 050 and 12.00 with 100. Code
// 095 takes the nearest whole euro less five cents, so 12.30 gives 11.95 and 12.60 gives 12.95,
// with 0.95 as its lowest answer. An unknown code only rounds to the cent.
double Afronden(double prijs, const QString& code)
{
    if (code == QStringLiteral("005"))
        return qRound64(prijs * 20) / 20.0;
    if (code == QStringLiteral("010"))
        return qRound64(prijs * 10) / 10.0;
    if (code == QStringLiteral("050"))
        return qRound64(prijs * 2) / 2.0;
    if (code == QStringLiteral("095"))
        return std::max(0.95, double(qRound64(prijs)) - 0.05);
    if (code == QStringLiteral("100"))
        return double(qRound64(prijs));
    return Rond(prijs);
}

// The stock register's articles as the price calculation lists them. The
// till and the stock screen read the same register, so a price taken over
// here is the price they sell at.
std::vector<QJsonObject> PrijsArtikelen(TNepServer& s)
{
    std::map<int, QString> groepen;
    for (const QJsonObject& g : s.Entiteiten(QStringLiteral("ArtikelGroep")))
        groepen[g.value(QStringLiteral("Id")).toInt()] = g.value(QStringLiteral("Naam")).toString();
    std::vector<QJsonObject> uit;
    for (const QJsonObject& a : s.Entiteiten(QStringLiteral("Product"))) {
        const QString ref = a.value(QStringLiteral("Groep@xdata.ref")).toString();
        const qsizetype open = ref.indexOf(u'(');
        // In ArtikelGroep(12) the bracket stands at 12 and the length is 16, so two characters are
        // taken from 13 on, which leaves out the closing bracket. Without a reference the group is
        // 0 and its name is empty.
        const int groep = open < 0 ? 0 : ref.mid(open + 1, ref.size() - open - 2).toInt();
        const double inkoop = a.value(QStringLiteral("Inkoopprijs")).toDouble();
        // The keys are renamed for the price screens: Verkoopprijs of the register is answered as
        // Huidig and its Factor as ArtikelFactor, which leaves Factor free for the one really
        // used. An article without a purchase price says so in its remark, since no price can be
        // worked out for it.
        uit.push_back({{QStringLiteral("ProductId"), a.value(QStringLiteral("Id"))},
                       {QStringLiteral("Naam"), a.value(QStringLiteral("Naam"))},
                       {QStringLiteral("Barcode"), a.value(QStringLiteral("Barcode")).toString()},
                       {QStringLiteral("ArtikelSoort"), a.value(QStringLiteral("ArtikelSoort")).toInt()},
                       {QStringLiteral("GroepId"), groep},
                       {QStringLiteral("GroepNaam"), groepen[groep]},
                       {QStringLiteral("Inkoopprijs"), inkoop},
                       {QStringLiteral("BtwPercentage"), a.value(QStringLiteral("BtwPercentage")).toDouble()},
                       {QStringLiteral("ArtikelFactor"), a.value(QStringLiteral("Factor")).toDouble()},
                       {QStringLiteral("Adviesprijs"), a.value(QStringLiteral("Adviesprijs")).toDouble()},
                       {QStringLiteral("Huidig"), a.value(QStringLiteral("Verkoopprijs")).toDouble()},
                       {QStringLiteral("PrijsVast"), a.value(QStringLiteral("PrijsVast")).toBool()},
                       {QStringLiteral("Actief"), a.value(QStringLiteral("Actief")).toBool()},
                       {QStringLiteral("Opmerking"), inkoop <= 0 ? QStringLiteral("Geen inkoopprijs") : QString()}});
    }
    return uit;
}

// What a treatment uses of the register's consumables: a blade or two from
// a box of a hundred, a pair of gloves, a squirt of disinfectant, and what
// its kind of work takes besides.
std::map<int, double> Verbruik(const QString& behandeling)
{
    // From product Id to amount, in parts of the unit in which the product is bought: 0.01 is one
    // piece out of a box of a hundred. These three go with each treatment.
    std::map<int, double> m{{226, 0.01}, {228, 0.02}, {229, 0.02}};
    // The search heeds upper and lower case. "Reumatische voet" and "Medische voetzorg basis"
    // contain "voet", whereas "Voetmassage" with its capital does not and keeps to the basic
    // amounts.
    const bool voeten = behandeling.contains(QStringLiteral("voet")) || behandeling.contains(QStringLiteral("Basis"));
    if (voeten)
        m[226] = 0.02;
    if (voeten || behandeling.contains(QStringLiteral("Schimmelnagel")) || behandeling.contains(QStringLiteral("Nagelreparatie")))
        m[230] = 0.02;
    if (behandeling.contains(QStringLiteral("Nagelbeugel")))
        m[233] = 0.1;
    if (behandeling.contains(QStringLiteral("Orthese")) || behandeling.contains(QStringLiteral("Ingegroeide")))
        m[231] = 0.25;
    return m;
}

void ProefPrijzen(TNepServer& server)
{
    auto p = std::make_shared<TProefPrijzen>();
    // The negative pro-rata value has the percentage of the current year worked out from the
    // invoices; 0 or more is used as it stands. The two rounding codes are those that Afronden
    // knows.
    p->Uitgang = QJsonObject{{QStringLiteral("GewenstInkomen"), 42000}, {QStringLiteral("OverigeKosten"), 1800},
                             {QStringLiteral("Werkweken"), 42},          {QStringLiteral("DagenPerWeek"), 4},
                             {QStringLiteral("UrenPerDag"), 6.5},        {QStringLiteral("Bezetting"), 80},
                             {QStringLiteral("KmTarief"), 0.23},         {QStringLiteral("KmAanHuis"), 12},
                             {QStringLiteral("ReistijdAanHuis"), 20},    {QStringLiteral("FactorStandaard"), 2},
                             {QStringLiteral("AfrondingArtikel"), QStringLiteral("095")},
                             {QStringLiteral("AfrondingBehandeling"), QStringLiteral("050")},
                             {QStringLiteral("ProRataHandmatig"), -1}};
    // A first filling only: each handler that prices treatments calls laadBeh, which replaces the
    // list by the treatment types in the store.
    p->Beh = {
        {1, QStringLiteral("Medische voetzorg basis"), 45, 0, 48.5, 62, true},
        {2, QStringLiteral("Medische voetzorg uitgebreid"), 60, 0, 55, 72, true},
        {3, QStringLiteral("Diabetische voet (zorgprofiel 1)"), 45, 0, 52, 65, true},
        {4, QStringLiteral("Diabetische voet (zorgprofiel 2)"), 50, 0, 58, 0, true},
        {5, QStringLiteral("Reumatische voet"), 50, 0, 0, 0, true},
        {6, QStringLiteral("Nagelbeugel plaatsen"), 30, 0, 35, 0, true},
        {7, QStringLiteral("Orthese op maat"), 40, 21, 45, 0, true},
        {8, QStringLiteral("Likdoorn behandelen"), 20, 0, 25, 35, true},
        {9, QStringLiteral("Cosmetische pedicure"), 45, 21, 39.5, 49.5, true},
        {10, QStringLiteral("Voetmassage"), 25, 21, 27.5, 0, true},
        {11, QStringLiteral("Kloven behandelen"), 30, 0, 32.5, 42.5, true},
        {12, QStringLiteral("Nagelreparatie (oud)"), 30, 21, 20, 0, false},
    };
    const QDate vandaag = Klok::Vandaag();
    // An empty note is stored as null and not as an empty text. Dates and amounts are passed in
    // because the assets are aged relative to today.
    auto middel = [](int id, const char* oms, const QDate& d, double w, double r, int jaren, const char* notitie,
                     bool actief) {
        return QJsonObject{{QStringLiteral("Id"), id},
                           {QStringLiteral("Omschrijving"), QString::fromUtf8(oms)},
                           {QStringLiteral("Aanschafdatum"), d.toString(Qt::ISODate)},
                           {QStringLiteral("Aanschafwaarde"), w},
                           {QStringLiteral("Restwaarde"), r},
                           {QStringLiteral("LevensduurJaren"), jaren},
                           {QStringLiteral("Notitie"), *notitie ? QJsonValue(QString::fromUtf8(notitie)) : QJsonValue()},
                           {QStringLiteral("Actief"), actief}};
    };
    // The assets cover the cases that opbouw tells apart: some still being written off, one of
    // seven years old with a life of five, which no longer costs anything, and one that is no
    // longer active.
    server.ZetEntiteiten(
        QStringLiteral("Bedrijfsmiddel"),
        {middel(1, "Behandelstoel elektrisch", vandaag.addYears(-2).addMonths(-3), 4500, 500, 8, "", true),
         middel(2, "Freesunit met afzuiging", vandaag.addYears(-1), 2899, 200, 5, "Onderhoud jaarlijks", true),
         middel(3, "Autoclaaf", vandaag.addMonths(-7), 1850, 0, 6, "", true),
         middel(4, "Loeplamp", vandaag.addYears(-7), 320, 0, 5, "Afgeschreven", true),
         middel(5, "Oude freesunit", vandaag.addYears(-4), 1500, 100, 6, "Verkocht", false)});

    // The figures the server works out from the starting points.
    auto reken = [p] {
        // Weeks times days times hours, of which the occupancy counts: 42 * 4 * 6.5 = 1092 hours,
        // and 80 percent of those gives 873.6 hours in which treatments can be charged.
        const QJsonObject& u = p->Uitgang;
        return u.value(QStringLiteral("Werkweken")).toDouble() * u.value(QStringLiteral("DagenPerWeek")).toDouble()
               * u.value(QStringLiteral("UrenPerDag")).toDouble() * u.value(QStringLiteral("Bezetting")).toDouble() / 100;
    };
    // Besides its answer it sets the hourly rate, so it is called for that effect alone in the
    // handlers that price treatments, and needs the lock. It reads assets and recurring costs at
    // each call, so changes to them count at once.
    auto opbouw = [p, &server, reken]() -> QJsonObject {
        double afschr = 0;
        int n = 0;
        const QDate dag = Klok::Vandaag();
        for (const auto& m : server.Entiteiten(QStringLiteral("Bedrijfsmiddel"))) {
            const QDate d = QDate::fromString(m.value(QStringLiteral("Aanschafdatum")).toString().left(10), Qt::ISODate);
            const int jaren = m.value(QStringLiteral("LevensduurJaren")).toInt();
            // An asset stops counting on the day its life ends. The test for a life of 0 or less
            // also keeps it from becoming the divisor below.
            if (!m.value(QStringLiteral("Actief")).toBool() || jaren <= 0 || d.addYears(jaren) <= dag)
                continue;
            // The same amount each year: 4500 less a rest value of 500 over 8 years is 500. A rest
            // value above the purchase price counts as no depreciation, not as a gain.
            afschr += std::max(0.0, m.value(QStringLiteral("Aanschafwaarde")).toDouble()
                                        - m.value(QStringLiteral("Restwaarde")).toDouble()) / jaren;
            ++n;
        }
        // a year of the recurring costs still running, VAT included: the
        // practice's care is exempt, so little of it comes back
        double vast = 0;
        int aantalVast = 0;
        static const std::map<QString, int> PerJaar{{QStringLiteral("fqWeek"), 52},      {QStringLiteral("fqMaand"), 12},
                                                    {QStringLiteral("fqTweeMaanden"), 6}, {QStringLiteral("fqKwartaal"), 4},
                                                    {QStringLiteral("fqHalfjaar"), 2},    {QStringLiteral("fqJaar"), 1}};
        for (const auto& l : server.Entiteiten(QStringLiteral("VasteLast"))) {
            const auto keer = PerJaar.find(l.value(QStringLiteral("Frequentie")).toString());
            // A cost with a frequency that is not in the table is left out, because it cannot be
            // turned into an amount per year.
            if (!l.value(QStringLiteral("Actief")).toBool() || keer == PerJaar.end())
                continue;
            // The amount per time multiplied by the times in a year: 850 each month counts for
            // 10200.
            vast += l.value(QStringLiteral("BedragInclBtw")).toDouble() * keer->second;
            ++aantalVast;
        }
        vast = Rond(vast);
        const QJsonObject& u = p->Uitgang;
        const double totaal = vast + afschr + u.value(QStringLiteral("OverigeKosten")).toDouble()
                              + u.value(QStringLiteral("GewenstInkomen")).toDouble();
        const double uren = reken();
        // All costs and the wanted income divided by the hours that can be charged. With only the
        // income of 42000 and the other costs of 1800, 43800 over 873.6 hours gives 50.14. Without
        // any hours the rate is 0 and not a division by zero.
        p->Uurtarief = uren > 0 ? Rond(totaal / uren) : 0;
        const int pr = u.value(QStringLiteral("ProRataHandmatig")).toInt();
        return {{QStringLiteral("VasteLasten"), vast},
                {QStringLiteral("Afschrijvingen"), Rond(afschr)},
                {QStringLiteral("OverigeKosten"), u.value(QStringLiteral("OverigeKosten"))},
                {QStringLiteral("GewenstInkomen"), u.value(QStringLiteral("GewenstInkomen"))},
                {QStringLiteral("TotaleKosten"), Rond(totaal)},
                {QStringLiteral("ProductieveUren"), uren},
                {QStringLiteral("Uurtarief"), p->Uurtarief},
                {QStringLiteral("ProRataPercentage"), pr < 0 ? ProRataVanDitJaar(server) : pr},
                {QStringLiteral("ProRataAutomatisch"), pr < 0},
                {QStringLiteral("AantalVasteLasten"), aantalVast},
                {QStringLiteral("AantalBedrijfsmiddelen"), n},
                {QStringLiteral("Toelichting"),
                 QStringLiteral("Vaste lasten uit %1 terugkerende kosten (huur, verzekeringen, abonnementen, ...). "
                                "Afschrijvingen van %2 actieve bedrijfsmiddelen. Productieve uren = werkweken x dagen "
                                "x uren x bezetting.")
                     .arg(aantalVast)
                     .arg(n)}};
    };
    TNepServer* s = &server;
    auto artPrijs = [p, s](const QJsonObject& a, double& factor, QString& bron) {
        factor = a.value(QStringLiteral("ArtikelFactor")).toDouble();
        bron = QStringLiteral("eigen");
        // Looks for the factor in three steps: the article's own, that of its group, and the
        // standard one. Each step runs only when the one before gave nothing above 0, and bron
        // names the step that supplied it, so a user can see where the price comes from.
        if (factor <= 0) {
            for (const QJsonObject& g : s->Entiteiten(QStringLiteral("ArtikelGroep")))
                if (g.value(QStringLiteral("Id")).toInt() == a.value(QStringLiteral("GroepId")).toInt())
                    factor = g.value(QStringLiteral("Factor")).toDouble();
            bron = QStringLiteral("groep");
        }
        if (factor <= 0) {
            factor = p->Uitgang.value(QStringLiteral("FactorStandaard")).toDouble();
            bron = QStringLiteral("standaard");
        }
        const double inkoop = a.value(QStringLiteral("Inkoopprijs")).toDouble();
        // Without a purchase price there is nothing to multiply. The answer 0 stands for no
        // proposal, and NeemArtikelOver leaves the present price alone then. Factor and source are
        // filled in already, so the list can still show them.
        if (inkoop <= 0)
            return 0.0;
        // A purchase price of 5.00 with factor 2 and 21 percent VAT makes 12.10, which code 095
        // turns into 11.95.
        double v = Afronden(inkoop * factor * (1 + a.value(QStringLiteral("BtwPercentage")).toDouble() / 100),
                            p->Uitgang.value(QStringLiteral("AfrondingArtikel")).toString());
        const double advies = a.value(QStringLiteral("Adviesprijs")).toDouble();
        // Applied after the rounding, so an article that would cost more gets exactly the advised
        // price, also when that does not fit the rounding code.
        if (advies > 0 && v > advies)
            v = advies;
        return v;
    };
    auto materiaal = [p, s](int beh) {
        double som = 0;
        const std::vector<QJsonObject> artikelen = PrijsArtikelen(*s);
        // Amount times purchase price, without VAT. A product that is no longer in the register is
        // not found and adds nothing to the cost.
        for (const auto& [pid, n] : p->Mat[beh])
            for (const auto& a : artikelen)
                if (a.value(QStringLiteral("ProductId")).toInt() == pid)
                    som += n * a.value(QStringLiteral("Inkoopprijs")).toDouble();
        return som;
    };
    auto behJson = [p, materiaal](const TProefPrijzen::TBeh& b) {
        const QJsonObject& u = p->Uitgang;
        // Minutes at the hourly rate: 30 minutes at 50.00 is 25.00. Each part is rounded to cents
        // before they are added, so the parts shown add up to the cost price shown.
        const double arbeid = Rond(b.Minuten * p->Uurtarief / 60);
        const double mat = Rond(materiaal(b.Id));
        // The distance at the rate per kilometre plus the travel time at the hourly rate: 12 *
        // 0.23 = 2.76 and 20 minutes at 50.00 make 19.43 together.
        const double reis = Rond(u.value(QStringLiteral("KmAanHuis")).toDouble() * u.value(QStringLiteral("KmTarief")).toDouble()
                                 + u.value(QStringLiteral("ReistijdAanHuis")).toDouble() * p->Uurtarief / 60);
        const QString afr = u.value(QStringLiteral("AfrondingBehandeling")).toString();
        // The cost prices are without VAT. It is added only in the two proposals, before rounding,
        // because those are prices a client pays.
        const double ks = arbeid + mat, kh = ks + reis;
        return QJsonObject{{QStringLiteral("BehandelingTypeId"), b.Id}, {QStringLiteral("Naam"), b.Naam},
                           {QStringLiteral("DuurMinuten"), b.Minuten}, {QStringLiteral("BtwPercentage"), b.Btw},
                           {QStringLiteral("Arbeid"), arbeid},        {QStringLiteral("Materiaal"), mat},
                           {QStringLiteral("Reiskosten"), reis},      {QStringLiteral("KostprijsSalon"), Rond(ks)},
                           {QStringLiteral("KostprijsAanHuis"), Rond(kh)},
                           {QStringLiteral("VoorstelSalon"), Afronden(ks * (1 + b.Btw / 100), afr)},
                           {QStringLiteral("VoorstelAanHuis"), Afronden(kh * (1 + b.Btw / 100), afr)},
                           {QStringLiteral("HuidigSalon"), b.HuidigSalon}, {QStringLiteral("HuidigAanHuis"), b.HuidigAanHuis},
                           {QStringLiteral("AantalMaterialen"), int(p->Mat[b.Id].size())}, {QStringLiteral("Actief"), b.Actief}};
    };
    server.Route(QStringLiteral("GET"), QStringLiteral("prijzen/Instellingen"), [p](const TOpgenomenVerzoek&) {
        std::lock_guard slot(p->Slot);
        return TNepAntwoord::Json(200, QJsonDocument(p->Uitgang).toJson(QJsonDocument::Compact));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("prijzen/ZetInstellingen"), [p](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(p->Slot);
        const QJsonObject b = v.Json();
        // Accepts the values under Waarden as well as directly in the body.
        const QJsonObject w = b.contains(QStringLiteral("Waarden")) ? b.value(QStringLiteral("Waarden")).toObject() : b;
        // Only the keys that were sent change and the others keep their value, so a screen may
        // store just a part of the starting points.
        for (auto it = w.begin(); it != w.end(); ++it)
            p->Uitgang[it.key()] = it.value();
        return TNepAntwoord::Leeg();
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("prijzen/Kostenopbouw"), [p, opbouw](const TOpgenomenVerzoek&) {
        std::lock_guard slot(p->Slot);
        return TNepAntwoord::Json(200, QJsonDocument(opbouw()).toJson(QJsonDocument::Compact));
    });
    // The treatments are the practice's own, read when asked: a new or
    // changed treatment type is priced too, with the usual consumables.
    auto laadBeh = [p, s] {
        // Built again from the store, so changes made on the screen for treatment types are seen
        // and removed ones disappear. The materials are kept in another map and survive this.
        p->Beh.clear();
        for (const QJsonObject& t : s->Entiteiten(QStringLiteral("BehandelingType"))) {
            const int id = t.value(QStringLiteral("Id")).toInt();
            // Thirty minutes and active are what a treatment type without these fields gets.
            p->Beh.push_back({id, t.value(QStringLiteral("Naam")).toString(), t.value(QStringLiteral("DuurMinuten")).toInt(30),
                              t.value(QStringLiteral("BtwPercentage")).toDouble(), t.value(QStringLiteral("Prijs")).toDouble(),
                              t.value(QStringLiteral("PrijsAmbulant")).toDouble(), t.value(QStringLiteral("Actief")).toBool(true)});
            if (!p->Mat.count(id))
                p->Mat[id] = Verbruik(t.value(QStringLiteral("Naam")).toString());
        }
    };
    server.Route(QStringLiteral("GET"), QStringLiteral("prijzen/Behandelingen"), [p, opbouw, behJson, laadBeh](const TOpgenomenVerzoek&) {
        std::lock_guard slot(p->Slot);
        // The order counts: first the treatments, then the cost structure, which sets the hourly
        // rate, and last the prices, which need both.
        laadBeh();
        opbouw();
        QJsonArray uit;
        for (const auto& b : p->Beh)
            uit.append(behJson(b));
        return TNepAntwoord::Json(200, Lijst(uit));
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("prijzen/Materialen"), [p, s](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(p->Slot);
        QJsonArray uit;
        int id = 1;
        const std::vector<QJsonObject> artikelen = PrijsArtikelen(*s);
        for (const auto& [pid, n] : p->Mat[v.QueryWaarde(QStringLiteral("BehandelingTypeId")).toInt()])
            for (const auto& a : artikelen)
                if (a.value(QStringLiteral("ProductId")).toInt() == pid) {
                    // The cost is rounded to four decimals, since a portion of a box may be worth
                    // less than a cent: 0.01 of 8.95 is 0.0895. The Id is only a running number
                    // within this answer; the product's Id identifies the material.
                    const double stuk = a.value(QStringLiteral("Inkoopprijs")).toDouble();
                    uit.append(QJsonObject{{QStringLiteral("Id"), id++}, {QStringLiteral("ProductId"), pid},
                                           {QStringLiteral("Naam"), a.value(QStringLiteral("Naam"))},
                                           {QStringLiteral("Aantal"), n}, {QStringLiteral("KostenPerStuk"), stuk},
                                           {QStringLiteral("Kosten"), qRound64(n * stuk * 10000) / 10000.0}});
                }
        return TNepAntwoord::Json(200, Lijst(uit));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("prijzen/ZetMateriaal"), [p](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(p->Slot);
        const QJsonObject b = v.Json();
        const int beh = b.value(QStringLiteral("BehandelingTypeId")).toInt();
        const int pid = b.value(QStringLiteral("ProductId")).toInt();
        const double n = b.value(QStringLiteral("Aantal")).toDouble();
        // An amount of 0 or less takes the material off the treatment. The treatment keeps its
        // entry, even when that was the last one, so the usual materials do not come back by
        // themselves.
        if (n <= 0)
            p->Mat[beh].erase(pid);
        else
            p->Mat[beh][pid] = n;
        return TNepAntwoord::Leeg();
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("prijzen/NeemBehandelingOver"), [p, s, opbouw, behJson, laadBeh](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(p->Slot);
        laadBeh();
        opbouw();
        const QJsonObject in = v.Json();
        const int id = in.value(QStringLiteral("BehandelingTypeId")).toInt();
        int n = 0;
        for (auto& b : p->Beh) {
            // Id 0 stands for all active treatments. With an Id given only that one is priced,
            // also when it is inactive.
            if ((id != 0 && b.Id != id) || (id == 0 && !b.Actief))
                continue;
            const QJsonObject j = behJson(b);
            if (in.value(QStringLiteral("Salon")).toBool())
                b.HuidigSalon = j.value(QStringLiteral("VoorstelSalon")).toDouble();
            // With all treatments at once a price at home is renewed only where there is one; for
            // a single chosen treatment it is also set when there was none, as the user asked for
            // that one.
            if (in.value(QStringLiteral("AanHuis")).toBool() && (id != 0 || b.HuidigAanHuis > 0))
                b.HuidigAanHuis = j.value(QStringLiteral("VoorstelAanHuis")).toDouble();
            ++n;
        }
        // what is taken over is the practice's price from now on
        std::vector<QJsonObject> types = s->Entiteiten(QStringLiteral("BehandelingType"));
        // Writes both prices of all treatments back. Those that were not priced get the value that
        // laadBeh read from the same set a moment ago, so nothing changes for them.
        for (QJsonObject& t : types)
            for (const auto& b : p->Beh)
                if (b.Id == t.value(QStringLiteral("Id")).toInt()) {
                    t[QStringLiteral("Prijs")] = b.HuidigSalon;
                    t[QStringLiteral("PrijsAmbulant")] = b.HuidigAanHuis;
                }
        s->ZetEntiteiten(QStringLiteral("BehandelingType"), types);
        return TNepAntwoord::Json(200, Tekst(QStringLiteral("%1 behandeling(en) bijgewerkt.").arg(n)));
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("prijzen/Artikelen"), [p, s, artPrijs](const TOpgenomenVerzoek&) {
        std::lock_guard slot(p->Slot);
        QJsonArray uit;
        for (QJsonObject a : PrijsArtikelen(*s)) {
            double factor = 0;
            QString bron;
            const double voorstel = artPrijs(a, factor, bron);
            const double huidig = a.value(QStringLiteral("Huidig")).toDouble();
            // The purchase price with VAT, to be comparable with the sale prices, which include
            // it.
            const double netto = a.value(QStringLiteral("Inkoopprijs")).toDouble()
                                 * (1 + a.value(QStringLiteral("BtwPercentage")).toDouble() / 100);
            a[QStringLiteral("Factor")] = factor;
            a[QStringLiteral("FactorBron")] = bron;
            a[QStringLiteral("Voorstel")] = voorstel;
            // The margin is a percentage of the sale price, not of the purchase price: 11.95
            // against 6.05 gives 5.90 / 11.95, about 49 percent. A price of 0 gives a margin of 0,
            // since it cannot be the divisor.
            a[QStringLiteral("MargeVoorstel")] = voorstel > 0 ? (voorstel - netto) / voorstel * 100 : 0;
            a[QStringLiteral("MargeHuidig")] = huidig > 0 ? (huidig - netto) / huidig * 100 : 0;
            uit.append(a);
        }
        return TNepAntwoord::Json(200, Lijst(uit));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("prijzen/NeemArtikelOver"), [p, s, artPrijs](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(p->Slot);
        const int id = v.Json().value(QStringLiteral("ProductId")).toInt();
        std::map<int, double> nieuw;
        for (const QJsonObject& a : PrijsArtikelen(*s)) {
            const bool dit = a.value(QStringLiteral("ProductId")).toInt() == id;
            if (id != 0 && !dit)
                continue;
            // With all articles at once the inactive ones are passed over, and so are those with a
            // fixed price and those of ArtikelSoort 1. An article named by its Id is priced
            // whatever these fields say.
            if (id == 0 && (!a.value(QStringLiteral("Actief")).toBool() || a.value(QStringLiteral("PrijsVast")).toBool()
                            || a.value(QStringLiteral("ArtikelSoort")).toInt() == 1))
                continue;
            double factor = 0;
            QString bron;
            const double voorstel = artPrijs(a, factor, bron);
            // No proposal leaves the article out of the map, so its present price stays and it is
            // not in the number reported.
            if (voorstel > 0)
                nieuw[a.value(QStringLiteral("ProductId")).toInt()] = voorstel;
        }
        // the register's sale price: the till and the stock screen show it
        std::vector<QJsonObject> producten = s->Entiteiten(QStringLiteral("Product"));
        for (QJsonObject& a : producten)
            if (const auto n = nieuw.find(a.value(QStringLiteral("Id")).toInt()); n != nieuw.end())
                a[QStringLiteral("Verkoopprijs")] = n->second;
        s->ZetEntiteiten(QStringLiteral("Product"), producten);
        return TNepAntwoord::Json(200, Tekst(QStringLiteral("%1 artikel(en) bijgewerkt.").arg(nieuw.size())));
    });
}

} // namespace

// For a test: what happens in between once processing the journal has read
// the bank and before it books (the bank's lock held), as long as the
// function lives.
void ProefNaBankLezen(TNepServer& server, const std::shared_ptr<std::function<void()>>& wat)
{
    GNaBankLezen.Zet(server, wat);
}

int ProefBoekVerkoopfactuur(TNepServer& server, const QJsonObject& factuur, const QString& door)
{
    // Only the Id of the given invoice is used. Everything else is read from the store, so the
    // invoice has to be stored before this is called, and 0 is answered when it books nothing.
    const QString sleutel = QStringLiteral("F:%1").arg(factuur.value(QStringLiteral("Id")).toInt());
    TVolg v;
    v.Soorten = {QStringLiteral("F")};
    v.Sleutels = {sleutel};
    Volg(server, nullptr, v, door);
    return PostVanBron(server, sleutel);
}

// Brings just this payment in line and passes no bank, so the bank's lock is not taken. The bank's
// match routes depend on that, since they call this while they hold that lock.
int ProefBoekBetaling(TNepServer& server, int betaling, const QString& door)
{
    const QString sleutel = QStringLiteral("B:%1").arg(betaling);
    TVolg v;
    v.Soorten = {QStringLiteral("B")};
    v.Sleutels = {sleutel};
    Volg(server, nullptr, v, door);
    return PostVanBron(server, sleutel);
}

// Has the journal follow the payment, so the payment has to be out of the store already; while it
// is still there its post would simply be kept. A payment that had no post changes nothing.
void ProefBoekBetalingTerug(TNepServer& server, int betaling)
{
    TVolg v;
    v.Soorten = {QStringLiteral("B")};
    v.Sleutels = {QStringLiteral("B:%1").arg(betaling)};
    Volg(server, nullptr, v, QString());
}

bool ProefInkoopZonderBank(TNepServer& server, int factuur, const std::function<void()>& doe)
{
    const std::shared_ptr<TProefBank> b = GBank.Van(server);
    if (!b) {
        doe();
        return true;
    }
    // Held during both the test and the action, so no match can pay the invoice in between. The
    // given function therefore must not call anything that takes the bank's lock, such as
    // VolgAlles.
    std::lock_guard slot(b->Slot);
    // Any amount paid by a match, also a part of the total, refuses the action, which is then not
    // carried out. The match has to be undone first.
    if (const auto it = b->InkoopBetaald.find(factuur); it != b->InkoopBetaald.end() && it->second > 0)
        return false;
    doe();
    return true;
}

// Invoice and payment are followed together, because a changed total or status affects both posts.
// It goes through VolgAlles, since the payment's post depends on what the bank paid; that takes
// the bank's lock, so this may not be called from within ProefInkoopZonderBank.
void ProefInkoopGewijzigd(TNepServer& server, int factuur, const QString& door)
{
    TVolg v;
    v.Soorten = {QStringLiteral("I"), QStringLiteral("IB")};
    v.Sleutels = {QStringLiteral("I:%1").arg(factuur), QStringLiteral("IB:%1").arg(factuur)};
    VolgAlles(server, v, door);
}
