#include "ProefGebieden.h"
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
bool ProefBankOntvangsten(TNepServer& server, const std::vector<std::pair<int, qint64>>& delen, const QDateTime& moment,
                          std::vector<int>& betalingen, int& teVeel, qint64& open);
void ProefBankOntvangstTerug(TNepServer& server, int betaling);
double ProefOpenNaCredit(TNepServer& server, int factuur);

namespace {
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
    const QDate van = QDate::fromString(v.QueryWaarde(QStringLiteral("VanDatum")).left(10), Qt::ISODate);
    const QDate tot = QDate::fromString(v.QueryWaarde(QStringLiteral("TotDatum")).left(10), Qt::ISODate);
    return van.isValid() && tot.isValid() ? ProefBtwOmzet(server, van, tot) : TProefBtwOmzet();
}
// One lock over the journal's writes of all sample servers: a post goes in
// before its lines and comes out after them.
std::mutex& JournaalSlot()
{
    static std::mutex slot;
    return slot;
}

// The journal post each payment booked (payment -> post), so a payment taken
// back takes its post along.
struct TBetaalPosten {
    std::mutex Slot;
    std::map<int, int> Post;
};
TProefPerServer<TBetaalPosten> GBetaalPosten;

struct TJournaalLijn {
    int Rekening;
    double Debet, Credit, Btw;
};

// A journal line as the store keeps it.
QJsonObject Lijn(int rekening, double debet, double credit, const QString& oms, double btw = 0)
{
    return QJsonObject{{QStringLiteral("Rekening@xdata.ref"), QStringLiteral("Grootboekrekening(%1)").arg(rekening)},
                       {QStringLiteral("Debet"), debet},
                       {QStringLiteral("Credit"), credit},
                       {QStringLiteral("Omschrijving"), oms},
                       {QStringLiteral("BtwPercentage"), btw}};
}

// A sales invoice as the journal books it: debtors its total, the turnover
// per VAT rate (care exempt on 8000, the taxed rates on 8100); a credit the
// other way round.
std::vector<TJournaalLijn> VerkoopLijnen(const QJsonObject& f)
{
    std::map<double, qint64> perTarief; // VAT rate -> cents including VAT
    for (const QJsonValue& w : f.value(QStringLiteral("Regels")).toArray())
        perTarief[w[QStringLiteral("BtwPercentage")].toDouble()] +=
            qRound64(w[QStringLiteral("Aantal")].toDouble() * w[QStringLiteral("Stuksprijs")].toDouble() * 100);
    const double totaal = qRound64(f.value(QStringLiteral("Totaal")).toDouble() * 100) / 100.0;
    std::vector<TJournaalLijn> uit{{13, std::max(totaal, 0.0), std::max(-totaal, 0.0), 0}};
    for (const auto& [btw, centen] : perTarief)
        uit.push_back({btw == 0 ? 80 : 81, std::max(-centen, qint64(0)) / 100.0, std::max(centen, qint64(0)) / 100.0, btw});
    return uit;
}

// A post and its lines into the journal, the post first, so a reader never
// sees a line without its day; the caller holds JournaalSlot. Answers the
// post's Id.
int BoekPost(TNepServer& s, QJsonObject post, const std::vector<QJsonObject>& lijnen)
{
    std::vector<QJsonObject> ps = s.Entiteiten(QStringLiteral("Journaalpost"));
    std::vector<QJsonObject> rs = s.Entiteiten(QStringLiteral("JournaalRegel"));
    int id = 0, rid = 0;
    for (const QJsonObject& p : ps)
        id = std::max(id, p.value(QStringLiteral("Id")).toInt());
    for (const QJsonObject& r : rs)
        rid = std::max(rid, r.value(QStringLiteral("Id")).toInt());
    post[QStringLiteral("Id")] = ++id;
    ps.push_back(post);
    s.ZetEntiteiten(QStringLiteral("Journaalpost"), ps);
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
    if (!std::erase_if(ps, [post](const QJsonObject& p) { return p.value(QStringLiteral("Id")).toInt() == post; }))
        return false;
    std::vector<QJsonObject> rs = s.Entiteiten(QStringLiteral("JournaalRegel"));
    const QString ref = QStringLiteral("Journaalpost(%1)").arg(post);
    std::erase_if(rs, [&ref](const QJsonObject& r) { return r.value(QStringLiteral("Journaalpost@xdata.ref")).toString() == ref; });
    s.ZetEntiteiten(QStringLiteral("JournaalRegel"), rs);
    s.ZetEntiteiten(QStringLiteral("Journaalpost"), ps);
    return true;
}

int ProRataVanDitJaar(TNepServer& server)
{
    const int jaar = Klok::Vandaag().year();
    return ProefBtwOmzet(server, QDate(jaar, 1, 1), QDate(jaar, 12, 31)).ProRata();
}
// Ten-thousandths to cents, halves away from zero.
qint64 Centen(qint64 eenheden)
{
    return (eenheden + (eenheden < 0 ? -50 : 50)) / 100;
}
// The input VAT of a period in cents, for the VAT return and the pro-rata
// tab alike: the purchase bookings dated in it per deduction type, and the
// pro-rata corrections already booked in it.
struct TProefVoorbelasting {
    qint64 Belast = 0, Vrij = 0, Gemengd = 0, Gecorrigeerd = 0;
    // the one rounding: the deductible part of the mixed, the rest not
    qint64 Aftrekbaar(int procent) const { return (Gemengd * procent + 50) / 100; }
    qint64 Niet(int procent) const { return Gemengd - Aftrekbaar(procent); }
};
TProefVoorbelasting VoorbelastingVanPeriode(TNepServer& server, const TOpgenomenVerzoek& v)
{
    const std::vector<QJsonObject> posten = server.Entiteiten(QStringLiteral("Journaalpost"));
    const std::vector<QJsonObject> regels = server.Entiteiten(QStringLiteral("JournaalRegel"));
    TProefVoorbelasting u;
    const QString van = v.QueryWaarde(QStringLiteral("VanDatum")).left(10);
    const QString tot = v.QueryWaarde(QStringLiteral("TotDatum")).left(10);
    if (!QDate::fromString(van, Qt::ISODate).isValid() || !QDate::fromString(tot, Qt::ISODate).isValid())
        return u;
    const auto binnen = [&](const QJsonObject& o) {
        const QString d = o.value(QStringLiteral("Datum")).toString().left(10);
        return d >= van && d <= tot;
    };
    const auto centen = [](double euro) { return qRound64(euro * 100); };
    for (const QJsonObject& b : server.Entiteiten(QStringLiteral("InkoopBoeking"))) {
        if (!binnen(b))
            continue;
        const QString soort = b.value(QStringLiteral("AftrekType")).toString();
        const qint64 btw = centen(b.value(QStringLiteral("BtwBedrag")).toDouble());
        (soort == QLatin1String("atBelast100")       ? u.Belast
         : soort == QLatin1String("atVrijgesteld100") ? u.Vrij
                                                       : u.Gemengd) += btw;
    }
    for (const QJsonObject& p : posten) {
        if (p.value(QStringLiteral("Bron")).toString() != QLatin1String("jbProRata") || !binnen(p))
            continue;
        const QString ref = QStringLiteral("Journaalpost(%1)").arg(p.value(QStringLiteral("Id")).toInt());
        for (const QJsonObject& r : regels)
            if (r.value(QStringLiteral("Journaalpost@xdata.ref")).toString() == ref)
                u.Gecorrigeerd += centen(r.value(QStringLiteral("Debet")).toDouble());
    }
    return u;
}
} // namespace

// Sample data of this area on the sample practice: a small chart of
// accounts and journal posts of every source, each post in balance.
void ProefBoekhouding(TNepServer& server)
{
    struct TRek {
        int Id;
        const char* Nummer;
        const char* Naam;
        const char* Soort;
    };
    const TRek rekeningen[] = {
        {10, "1000", "Kas", "rsActiva"},          {11, "1100", "Bank", "rsActiva"},
        {13, "1300", "Debiteuren", "rsActiva"},   {15, "0100", "Inventaris", "rsActiva"},
        {16, "1600", "Crediteuren", "rsPassiva"}, {17, "1510", "Af te dragen btw hoog", "rsPassiva"},
        {18, "0500", "Eigen vermogen", "rsPassiva"}, {80, "8000", "Omzet behandelingen vrijgesteld", "rsOmzet"},
        {81, "8100", "Omzet producten", "rsOmzet"}, {40, "4000", "Huur praktijkruimte", "rsKosten"},
        {41, "4300", "Verbruiksmateriaal", "rsKosten"}, {42, "4200", "Autokosten", "rsKosten"},
    };
    std::vector<QJsonObject> rek;
    for (const auto& r : rekeningen)
        rek.push_back({{QStringLiteral("Id"), r.Id},
                       {QStringLiteral("Nummer"), QString::fromUtf8(r.Nummer)},
                       {QStringLiteral("Naam"), QString::fromUtf8(r.Naam)},
                       {QStringLiteral("Soort"), QString::fromUtf8(r.Soort)},
                       {QStringLiteral("Actief"), true}});
    server.ZetEntiteiten(QStringLiteral("Grootboekrekening"), rek);

    // Per source: boekstuk prefix, description, debit account, credit
    // account, amount, VAT percentage.
    struct TSoort {
        const char* Bron;
        const char* Prefix;
        const char* Omschrijving;
        int Debet;
        int Credit;
        double Bedrag;
        double Btw;
    };
    const TSoort soorten[] = {
        {"jbVerkoopfactuur", nullptr, "Factuur behandeling", 13, 80, 0, 0}, // a real invoice: below
        {"jbBetaling", "B", "Betaling pin", 11, 13, 48.5, 0},
        {"jbInkoopfactuur", "I", "Inkoop verbandmiddelen", 41, 16, 121.0, 21},
        {"jbInkoopbetaling", "IB", "Betaling leverancier", 16, 11, 121.0, 0},
        {"jbInkoopboeking", "IK", "Kassabon materialen", 41, 10, 18.95, 21},
        {"jbMemoriaal", "MEM", "Correctie kas", 10, 81, 12.5, 21},
        {"jbProRata", "PR", "Pro-rata correctie", 42, 17, 35.4, 0},
    };
    // Ten weeks of posts up to yesterday, after the opening balance of the
    // year they start in: nothing lies after today, whatever day it is.
    const QDate vandaag = Klok::Vandaag();
    const auto postDag = [&vandaag](int week, int soort) { return vandaag.addDays(-1 - (9 - week) * 7 - soort % 5); };
    const QDate begin(postDag(0, 4).year(), 1, 1);
    std::vector<QJsonObject> posten;
    std::vector<QJsonObject> regels;
    posten.push_back({{QStringLiteral("Id"), 1},
                      {QStringLiteral("Datum"), begin.toString(Qt::ISODate)},
                      {QStringLiteral("Boekstuk"), QStringLiteral("BEGIN")},
                      {QStringLiteral("Omschrijving"), QStringLiteral("Openingsbalans")},
                      {QStringLiteral("Bron"), QStringLiteral("jbBeginbalans")},
                      {QStringLiteral("Gebruiker"), QStringLiteral("Anna Admin")}});
    auto regel = [&regels](int post, int rekening, double debet, double credit, const QString& oms, double btw) {
        regels.push_back({{QStringLiteral("Id"), int(regels.size()) + 1},
                          {QStringLiteral("Journaalpost@xdata.ref"), QStringLiteral("Journaalpost(%1)").arg(post)},
                          {QStringLiteral("Rekening@xdata.ref"), QStringLiteral("Grootboekrekening(%1)").arg(rekening)},
                          {QStringLiteral("Debet"), debet},
                          {QStringLiteral("Credit"), credit},
                          {QStringLiteral("Omschrijving"), oms},
                          {QStringLiteral("BtwPercentage"), btw}});
    };
    // The opening balance's cash, bank and debtors follow after the year's
    // posts (its first five lines).
    regel(1, 11, 0, 0, QStringLiteral("Bank"), 0);
    regel(1, 10, 0, 0, QStringLiteral("Kas"), 0);
    regel(1, 13, 0, 0, QStringLiteral("Debiteuren"), 0);
    regel(1, 15, 2500, 0, QStringLiteral("Inventaris"), 0);
    regel(1, 18, 0, 0, QStringLiteral("Eigen vermogen"), 0);
    // A week's sales invoice is the invoice list's newest up to its day
    // (7001 to 7040, one every other day), booked as that invoice says:
    // debtors its total, the turnover per VAT rate, care exempt.
    const std::vector<QJsonObject> facturen = server.Entiteiten(QStringLiteral("Factuur"));
    const auto factuurTot = [&facturen](const QDate& dag) {
        QJsonObject gevonden;
        for (const QJsonObject& f : facturen) {
            const int fid = f.value(QStringLiteral("Id")).toInt();
            const QString datum = f.value(QStringLiteral("Datum")).toString().left(10);
            if (fid > 7000 && fid <= 7040 && datum <= dag.toString(Qt::ISODate) &&
                datum > gevonden.value(QStringLiteral("Datum")).toString())
                gevonden = f;
        }
        return gevonden;
    };
    int id = 2;
    for (int week = 0; week < 10; ++week)
        for (const auto& s : soorten) {
            // The pro-rata correction is booked once, in the last week, as a
            // practice books it once it knows the percentage.
            if (QByteArrayView(s.Bron) == "jbProRata" && week != 9)
                continue;
            QDate dag = postDag(week, int(&s - soorten));
            const QString oms = QString::fromUtf8(s.Omschrijving);
            if (QByteArrayView(s.Bron) == "jbVerkoopfactuur") {
                const QJsonObject f = factuurTot(dag);
                if (f.isEmpty())
                    continue;
                dag = QDate::fromString(f.value(QStringLiteral("Datum")).toString().left(10), Qt::ISODate);
                posten.push_back({{QStringLiteral("Id"), id},
                                  {QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                                  {QStringLiteral("Boekstuk"), f.value(QStringLiteral("Nummer")).toString()},
                                  {QStringLiteral("Omschrijving"), oms},
                                  {QStringLiteral("Bron"), QString::fromUtf8(s.Bron)},
                                  {QStringLiteral("Gebruiker"), week % 2 ? QStringLiteral("Anna Admin")
                                                                         : QStringLiteral("Systeem")}});
                for (const TJournaalLijn& l : VerkoopLijnen(f))
                    regel(id, l.Rekening, l.Debet, l.Credit, oms, l.Btw);
                ++id;
                continue;
            }
            posten.push_back({{QStringLiteral("Id"), id},
                              {QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                              {QStringLiteral("Boekstuk"),
                               QStringLiteral("%1%2-%3").arg(QString::fromUtf8(s.Prefix)).arg(dag.year()).arg(
                                   week + 1, 3, 10, QLatin1Char('0'))},
                              {QStringLiteral("Omschrijving"), oms},
                              {QStringLiteral("Bron"), QString::fromUtf8(s.Bron)},
                              {QStringLiteral("Gebruiker"), week % 2 ? QStringLiteral("Anna Admin")
                                                                     : QStringLiteral("Systeem")}});
            regel(id, s.Debet, s.Bedrag, 0, oms, s.Btw);
            regel(id, s.Credit, 0, s.Bedrag, oms, 0);
            ++id;
        }
    // This year's rent so far, and at least the months the bank paid, so
    // early in January last year's rent is booked as the bank shows it.
    for (int m = 0; m <= 2 || HuurDag(Klok::Vandaag()).addMonths(-m).year() == Klok::Vandaag().year(); ++m) {
        const QDate dag = HuurDag(Klok::Vandaag()).addMonths(-m);
        posten.push_back({{QStringLiteral("Id"), id},
                          {QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                          {QStringLiteral("Boekstuk"), QStringLiteral("BM%1-%2").arg(dag.year()).arg(dag.month(), 3, 10, QLatin1Char('0'))},
                          {QStringLiteral("Omschrijving"), QStringLiteral("Huur praktijkruimte")},
                          {QStringLiteral("Bron"), QStringLiteral("jbBankmutatie")},
                          {QStringLiteral("Gebruiker"), QStringLiteral("Systeem")}});
        regel(id, 40, Huur, 0, QStringLiteral("Huur praktijkruimte"), 0);
        regel(id, 11, 0, Huur, QStringLiteral("Huur praktijkruimte"), 0);
        ++id;
    }
    // The till's cash taken to the bank, as the bank received it.
    for (const auto& [dag, bedrag] : ProefStortingen()) {
        posten.push_back({{QStringLiteral("Id"), id},
                          {QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                          {QStringLiteral("Boekstuk"), QStringLiteral("KS%1-%2").arg(dag.year()).arg(dag.weekNumber(), 3, 10, QLatin1Char('0'))},
                          {QStringLiteral("Omschrijving"), QStringLiteral("Storting bank")},
                          {QStringLiteral("Bron"), QStringLiteral("jbBankmutatie")},
                          {QStringLiteral("Gebruiker"), QStringLiteral("Systeem")}});
        regel(id, 11, bedrag, 0, QStringLiteral("Storting bank"), 0);
        regel(id, 10, 0, bedrag, QStringLiteral("Storting bank"), 0);
        ++id;
    }
    // Cash ends on what the last closed till day counted, the bank on the
    // bank accounts: the opening balance takes up the difference.
    double kasDoel = 0;
    QString laatsteDag;
    for (const QJsonObject& a : server.Entiteiten(QStringLiteral("KasAfsluiting")))
        if (a.value(QStringLiteral("Datum")).toString() > laatsteDag) {
            laatsteDag = a.value(QStringLiteral("Datum")).toString();
            kasDoel = a.value(QStringLiteral("GeteldKas")).toDouble();
        }
    const auto netto = [&regels](int rekening) {
        double n = 0;
        for (size_t i = 5; i < regels.size(); ++i)
            if (regels[i].value(QStringLiteral("Rekening@xdata.ref")).toString() ==
                QStringLiteral("Grootboekrekening(%1)").arg(rekening))
                n += regels[i].value(QStringLiteral("Debet")).toDouble() - regels[i].value(QStringLiteral("Credit")).toDouble();
        return n;
    };
    const auto zetBegin = [](QJsonObject& l, double bedrag) {
        const double c = qRound64(bedrag * 100) / 100.0;
        l[QStringLiteral("Debet")] = c > 0 ? c : 0;
        l[QStringLiteral("Credit")] = c < 0 ? -c : 0;
    };
    const double bankBegin = qRound64((PraktijkSaldo + SpaarSaldo - netto(11)) * 100) / 100.0;
    const double kasBegin = qRound64((kasDoel - netto(10)) * 100) / 100.0;
    zetBegin(regels[0], bankBegin);
    zetBegin(regels[1], kasBegin);
    zetBegin(regels[4], -(bankBegin + kasBegin + 2500));
    // The balance is worked out per request from the lines up to the asked
    // day, with cash as the till counted it last and the bank as its
    // accounts stand on that day; the opening balance's equity takes up the
    // difference, so the sheet closes.
    auto bank = std::make_shared<std::shared_ptr<TProefBank>>();
    TNepServer* s = &server;
    // The journal as it stands: what the program books or removes counts in
    // the balances, the ledger cards and the VAT figures alike. A line whose
    // post is not (or no longer) there counts for no day.
    const auto postDatums = [s]() {
        std::map<int, QDate> datum;
        for (const QJsonObject& p : s->Entiteiten(QStringLiteral("Journaalpost")))
            datum[p.value(QStringLiteral("Id")).toInt()] =
                QDate::fromString(p.value(QStringLiteral("Datum")).toString().left(10), Qt::ISODate);
        return datum;
    };
    const auto postVan = [](const QJsonObject& l) {
        const QString ref = l.value(QStringLiteral("Journaalpost@xdata.ref")).toString();
        return ref.mid(13, ref.size() - 14).toInt();
    };
    const auto regelsTot = [postDatums, postVan, zetBegin, s, bank](const QDate& tot) {
        const std::map<int, QDate> postDatum = postDatums();
        std::vector<QJsonObject> uit;
        for (const QJsonObject& l : s->Entiteiten(QStringLiteral("JournaalRegel")))
            if (const auto d = postDatum.find(postVan(l)); d != postDatum.end() && d->second <= tot)
                uit.push_back(l);
        double kasOp = 0;
        QString laatste;
        for (const QJsonObject& a : s->Entiteiten(QStringLiteral("KasAfsluiting")))
            if (const QString d = a.value(QStringLiteral("Datum")).toString().left(10);
                d > laatste && d <= tot.toString(Qt::ISODate)) {
                laatste = d;
                kasOp = a.value(QStringLiteral("GeteldKas")).toDouble();
            }
        const double bankOp = *bank ? BankSaldoOp(**bank, tot) : PraktijkSaldo + SpaarSaldo;
        const auto nettoTot = [&uit](int rekening) {
            double n = 0;
            for (size_t i = 5; i < uit.size(); ++i)
                if (uit[i].value(QStringLiteral("Rekening@xdata.ref")).toString() ==
                    QStringLiteral("Grootboekrekening(%1)").arg(rekening))
                    n += uit[i].value(QStringLiteral("Debet")).toDouble() - uit[i].value(QStringLiteral("Credit")).toDouble();
            return n;
        };
        if (uit.size() >= 5 && postVan(uit[0]) == 1) { // the opening balance is in
            const double bankBegin = qRound64((bankOp - nettoTot(11)) * 100) / 100.0;
            const double kasBegin = qRound64((kasOp - nettoTot(10)) * 100) / 100.0;
            // today's debtors are what the invoices have open, as the
            // figures and the invoice list say
            const double debBegin =
                tot >= Klok::Vandaag() ? qRound64((ProefNogTeOntvangen(*s) - nettoTot(13)) * 100) / 100.0 : 0;
            zetBegin(uit[0], bankBegin);
            zetBegin(uit[1], kasBegin);
            zetBegin(uit[2], debBegin);
            zetBegin(uit[4], -(bankBegin + kasBegin + debBegin + 2500));
        }
        return uit;
    };
    const auto dagVan = [](const TOpgenomenVerzoek& v, const char* naam, const QDate& anders) {
        const QDate d = QDate::fromString(v.QueryWaarde(QString::fromUtf8(naam)).left(10), Qt::ISODate);
        return d.isValid() && d > QDate(1899, 12, 30) ? d : anders;
    };
    server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/Saldi"), [regelsTot, postDatums, postVan, dagVan,
                                                                           rekeningen](const TOpgenomenVerzoek& v) {
        const QDate van = dagVan(v, "VanDatum", QDate(1900, 1, 1)), tot = dagVan(v, "TotDatum", QDate(9999, 12, 31));
        const std::vector<QJsonObject> lijnen = regelsTot(tot);
        const std::map<int, QDate> postDatum = postDatums();
        QJsonArray saldi;
        for (const auto& r : rekeningen) {
            double begin = 0, debet = 0, credit = 0;
            for (const auto& l : lijnen)
                if (l.value(QStringLiteral("Rekening@xdata.ref")).toString()
                    == QStringLiteral("Grootboekrekening(%1)").arg(r.Id)) {
                    const double d = l.value(QStringLiteral("Debet")).toDouble(), c = l.value(QStringLiteral("Credit")).toDouble();
                    if (const auto dag = postDatum.find(postVan(l)); dag != postDatum.end() && dag->second < van) {
                        begin += d - c;
                    } else {
                        debet += d;
                        credit += c;
                    }
                }
            const QString soort = QString::fromUtf8(r.Soort).mid(2).toLower();
            saldi.append(QJsonObject{{QStringLiteral("RekeningId"), r.Id},
                                     {QStringLiteral("Nummer"), QString::fromUtf8(r.Nummer)},
                                     {QStringLiteral("Naam"), QString::fromUtf8(r.Naam)},
                                     {QStringLiteral("Soort"), soort},
                                     {QStringLiteral("BeginSaldo"), qRound64(begin * 100) / 100.0},
                                     {QStringLiteral("Debet"), qRound64(debet * 100) / 100.0},
                                     {QStringLiteral("Credit"), qRound64(credit * 100) / 100.0},
                                     {QStringLiteral("EindSaldo"), qRound64((begin + debet - credit) * 100) / 100.0}});
        }
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("value"), saldi}}).toJson());
    });
    // A ledger card: the account's movements with the running balance.
    server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/Mutaties"), [regelsTot, dagVan, s](const TOpgenomenVerzoek& v) {
        const QString ref = QStringLiteral("Grootboekrekening(%1)").arg(v.QueryWaarde(QStringLiteral("RekeningId")));
        const std::vector<QJsonObject> alleRegels = regelsTot(dagVan(v, "TotDatum", QDate(9999, 12, 31)));
        const std::vector<QJsonObject> allePosten = s->Entiteiten(QStringLiteral("Journaalpost"));
        QJsonArray uit;
        double saldo = 0;
        for (const auto& l : alleRegels) {
            if (l.value(QStringLiteral("Rekening@xdata.ref")).toString() != ref)
                continue;
            const QString postRef = l.value(QStringLiteral("Journaalpost@xdata.ref")).toString();
            const int postId = postRef.mid(13, postRef.size() - 14).toInt();
            QJsonObject post;
            for (const auto& p : allePosten)
                if (p.value(QStringLiteral("Id")).toInt() == postId)
                    post = p;
            const double d = l.value(QStringLiteral("Debet")).toDouble();
            const double c = l.value(QStringLiteral("Credit")).toDouble();
            saldo += d - c;
            uit.append(QJsonObject{{QStringLiteral("JournaalpostId"), postId},
                                   {QStringLiteral("Datum"), post.value(QStringLiteral("Datum")).toString() + QStringLiteral("T00:00:00")},
                                   {QStringLiteral("Boekstuk"), post.value(QStringLiteral("Boekstuk"))},
                                   {QStringLiteral("Omschrijving"), l.value(QStringLiteral("Omschrijving"))},
                                   {QStringLiteral("Bron"), post.value(QStringLiteral("Bron")).toString().mid(2).toLower()},
                                   {QStringLiteral("Debet"), d},
                                   {QStringLiteral("Credit"), c},
                                   {QStringLiteral("Saldo"), qRound64(saldo * 100) / 100.0}});
        }
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("value"), uit}}).toJson());
    });
    server.ZetEntiteiten(QStringLiteral("Journaalpost"), posten);
    server.ZetEntiteiten(QStringLiteral("JournaalRegel"), regels);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("grootboek/VerwerkAlles"),
                    TNepAntwoord::Json(200, R"J({"Aangemaakt":0,"Verwijderd":0,"Overgeslagen":81,"Meldingen":""})J"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("grootboek/HerboekPeriode"),
                    TNepAntwoord::Json(200, R"J({"Aangemaakt":70,"Verwijderd":70,"Overgeslagen":0,"Meldingen":""})J"));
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
        std::set<int> rekeningen;
        for (const QJsonObject& r : s->Entiteiten(QStringLiteral("Grootboekrekening")))
            rekeningen.insert(r.value(QStringLiteral("Id")).toInt());
        std::vector<QJsonObject> lijnen;
        qint64 debet = 0, credit = 0;
        for (const QJsonValue& w : QJsonDocument::fromJson(b.value(QStringLiteral("RegelsJson")).toString().toUtf8()).array()) {
            const QJsonObject r = w.toObject();
            const int rekening = r.value(QStringLiteral("rekening_id")).toInt();
            if (!rekeningen.count(rekening))
                return TNepAntwoord::Fout(400, QStringLiteral("Memoriaal"),
                                          QStringLiteral("Grootboekrekening %1 bestaat niet.").arg(rekening));
            const double d = r.value(QStringLiteral("debet")).toDouble(), c = r.value(QStringLiteral("credit")).toDouble();
            debet += qRound64(d * 100);
            credit += qRound64(c * 100);
            const QString regelOms = r.value(QStringLiteral("omschrijving")).toString();
            lijnen.push_back(Lijn(rekening, d, c, regelOms.isEmpty() ? oms : regelOms));
        }
        if (lijnen.empty())
            return TNepAntwoord::Fout(400, QStringLiteral("Memoriaal"), QStringLiteral("Geen boekingsregels."));
        if (debet != credit)
            return TNepAntwoord::Fout(400, QStringLiteral("Memoriaal"), QStringLiteral("De boeking is niet in balans."));
        const QString door = ProefGebruikerNaam(v);
        std::lock_guard slot(JournaalSlot());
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
    auto betaalPosten = std::make_shared<TBetaalPosten>();
    GBetaalPosten.Zet(server, betaalPosten);
    server.Route(QStringLiteral("POST"), QStringLiteral("grootboek/VerwijderPost"), [s, betaalPosten](const TOpgenomenVerzoek& v) {
        const int id = v.Json().value(QStringLiteral("JournaalpostId")).toInt();
        std::lock_guard slot(JournaalSlot());
        {
            // a payment's post removed by hand is no longer its to take back
            std::lock_guard postenSlot(betaalPosten->Slot);
            std::erase_if(betaalPosten->Post, [id](const auto& p) { return p.second == id; });
        }
        if (!HaalPostWeg(*s, id))
            return TNepAntwoord::Fout(404, QStringLiteral("NietGevonden"), QStringLiteral("Journaalpost niet gevonden."));
        return TNepAntwoord::Leeg();
    });

    // Purchases for the export, alongside the purchase posts above: the
    // supplier invoices of mixed use, the till receipts fully taxed.
    std::vector<QJsonObject> inkopen;
    for (int week = 0; week < 10; ++week) {
        const QDate factuur = postDag(week, 2);
        const QDate bon = postDag(week, 4);
        inkopen.push_back({{QStringLiteral("Id"), 2 * week + 1},
                           {QStringLiteral("Datum"), factuur.toString(Qt::ISODate)},
                           {QStringLiteral("Leverancier"), QStringLiteral("Pedi-Groothandel Nederland")},
                           {QStringLiteral("Omschrijving"), QStringLiteral("Inkoop verbandmiddelen")},
                           {QStringLiteral("BedragExclBtw"), 100.0},
                           {QStringLiteral("BtwBedrag"), 21.0},
                           {QStringLiteral("AftrekType"), QStringLiteral("atGemengd")},
                           {QStringLiteral("Referentie"), QStringLiteral("PG-%1").arg(4100 + week)}});
        inkopen.push_back({{QStringLiteral("Id"), 2 * week + 2},
                           {QStringLiteral("Datum"), bon.toString(Qt::ISODate)},
                           {QStringLiteral("Leverancier"), QStringLiteral("Bouwmarkt")},
                           {QStringLiteral("Omschrijving"), QStringLiteral("Kassabon materialen")},
                           {QStringLiteral("BedragExclBtw"), 15.66},
                           {QStringLiteral("BtwBedrag"), 3.29},
                           {QStringLiteral("AftrekType"), QStringLiteral("atGemengd")},
                           {QStringLiteral("Referentie"), QJsonValue()}});
    }
    // A few of fully taxed use (3 x 10,00 VAT) and of exempt use (2 x 6,25).
    const struct {
        int Week;
        const char* Omschrijving;
        double Excl, Btw;
        const char* Aftrek;
    } apart[] = {
        {1, "Onderhoud freesmotor", 47.62, 10.0, "atBelast100"},
        {4, "Inkoop verkoopcremes", 47.62, 10.0, "atBelast100"},
        {7, "Inkoop verkoopcremes", 47.62, 10.0, "atBelast100"},
        {2, "Vakliteratuur behandelingen", 29.76, 6.25, "atVrijgesteld100"},
        {6, "Vakliteratuur behandelingen", 29.76, 6.25, "atVrijgesteld100"},
    };
    for (const auto& a : apart)
        inkopen.push_back({{QStringLiteral("Id"), int(inkopen.size()) + 1},
                           {QStringLiteral("Datum"), postDag(a.Week, 3).toString(Qt::ISODate)},
                           {QStringLiteral("Leverancier"), QStringLiteral("Pedi-Groothandel Nederland")},
                           {QStringLiteral("Omschrijving"), QString::fromUtf8(a.Omschrijving)},
                           {QStringLiteral("BedragExclBtw"), a.Excl},
                           {QStringLiteral("BtwBedrag"), a.Btw},
                           {QStringLiteral("AftrekType"), QString::fromUtf8(a.Aftrek)},
                           {QStringLiteral("Referentie"), QStringLiteral("PG-%1").arg(4200 + a.Week)}});
    server.ZetEntiteiten(QStringLiteral("InkoopBoeking"), inkopen);

    // The VAT return, worked out in cents: the turnover and VAT due of the
    // period's invoices, the pro-rata percentage from them; the input VAT of
    // the period's purchases, of the mixed the percentage deductible.
    server.Route(QStringLiteral("GET"), QStringLiteral("rapporten/BtwAangifte"), [s](const TOpgenomenVerzoek& v) {
        const TProefBtwOmzet omzet = OmzetVanPeriode(*s, v);
        const TProefVoorbelasting voor = VoorbelastingVanPeriode(*s, v);
        const qint64 btw = Centen(omzet.Btw), voorBelast = voor.Belast, voorVrij = voor.Vrij, gemengd = voor.Gemengd;
        const qint64 belast = Centen(omzet.Belast), vrij = Centen(omzet.Vrij);
        const int berekend = omzet.ProRata();
        const int handmatig = v.QueryWaarde(QStringLiteral("HandmatigProRata")).toInt();
        const int gebruikt = handmatig > 0 && handmatig <= 100 ? handmatig : berekend;
        const qint64 aftrekbaar = voor.Aftrekbaar(gebruikt);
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
    server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/ProRata"), [s](const TOpgenomenVerzoek& v) {
        const TProefBtwOmzet omzet = OmzetVanPeriode(*s, v);
        const TProefVoorbelasting voor = VoorbelastingVanPeriode(*s, v);
        const qint64 direct = voor.Belast, algemeen = voor.Gemengd, gecorrigeerd = voor.Gecorrigeerd, btw = Centen(omzet.Btw);
        const qint64 belast = Centen(omzet.Belast), vrij = Centen(omzet.Vrij);
        const int berekend = omzet.ProRata();
        const int handmatig = v.QueryWaarde(QStringLiteral("HandmatigPercentage")).toInt();
        const int gebruikt = handmatig != 0 ? handmatig : berekend;
        const qint64 niet = voor.Niet(gebruikt);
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
    server.Route(QStringLiteral("POST"), QStringLiteral("grootboek/BoekProRata"), [s, boekPost](
                                                                                   const TOpgenomenVerzoek& v) {
        const QJsonObject b = v.Json();
        const QDate van = QDate::fromString(b.value(QStringLiteral("VanDatum")).toString().left(10), Qt::ISODate);
        const QDate tot = QDate::fromString(b.value(QStringLiteral("TotDatum")).toString().left(10), Qt::ISODate);
        if (!van.isValid() || !tot.isValid() || tot < van)
            return TNepAntwoord::Fout(400, QStringLiteral("ProRata"), QStringLiteral("Geen geldige periode."));
        TOpgenomenVerzoek periode;
        periode.Query = {{QStringLiteral("VanDatum"), van.toString(Qt::ISODate)},
                         {QStringLiteral("TotDatum"), tot.toString(Qt::ISODate)}};
        std::lock_guard slot(JournaalSlot());
        const TProefBtwOmzet omzet = OmzetVanPeriode(*s, periode);
        const TProefVoorbelasting voor = VoorbelastingVanPeriode(*s, periode);
        const int handmatig = b.value(QStringLiteral("HandmatigPercentage")).toInt();
        const qint64 teBoeken = voor.Niet(handmatig != 0 ? handmatig : omzet.ProRata()) - voor.Gecorrigeerd;
        if (teBoeken == 0)
            return TNepAntwoord::Waarde(R"("Er is geen pro-rata-correctie te boeken.")");
        // on the period's last day, or today while the period runs
        const QDate dag = std::max(van, std::min(tot, Klok::Vandaag()));
        int volg = 1;
        for (const QJsonObject& p : s->Entiteiten(QStringLiteral("Journaalpost")))
            volg += p.value(QStringLiteral("Bron")).toString() == QLatin1String("jbProRata") &&
                    p.value(QStringLiteral("Datum")).toString().startsWith(QString::number(dag.year()));
        const QString oms = QStringLiteral("Pro-rata correctie");
        const double bedrag = std::abs(teBoeken) / 100.0;
        const QString door = ProefGebruikerNaam(v);
        boekPost({{QStringLiteral("Datum"), dag.toString(Qt::ISODate)},
                  {QStringLiteral("Boekstuk"), QStringLiteral("PR%1-%2").arg(dag.year()).arg(volg, 3, 10, QLatin1Char('0'))},
                  {QStringLiteral("Omschrijving"), oms},
                  {QStringLiteral("Bron"), QStringLiteral("jbProRata")},
                  {QStringLiteral("Gebruiker"), door.isEmpty() ? QStringLiteral("Systeem") : door}},
                 teBoeken > 0 ? std::vector<QJsonObject>{Lijn(42, bedrag, 0, oms), Lijn(17, 0, bedrag, oms)}
                              : std::vector<QJsonObject>{Lijn(17, bedrag, 0, oms), Lijn(42, 0, bedrag, oms)});
        return TNepAntwoord::Waarde(R"("Pro-rata-correctie geboekt.")");
    });
    // A small audit file: the header, one account and one transaction.
    server.Route(QStringLiteral("GET"), QStringLiteral("grootboek/Auditfile"), [](const TOpgenomenVerzoek& v) {
        const QString van = v.QueryWaarde(QStringLiteral("VanDatum")).left(10);
        const QString tot = v.QueryWaarde(QStringLiteral("TotDatum")).left(10);
        const QString xml =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<auditfile xmlns=\"http://www.auditfiles.nl/XAF/3.2\">\n"
                           " <header><fiscalYear>%3</fiscalYear><startDate>%1</startDate><endDate>%2</endDate>"
                           "<curCode>EUR</curCode><softwareDesc>Kravelin</softwareDesc></header>\n"
                           " <company><companyName>Voetzorg De Proef</companyName>\n"
                           "  <generalLedger><ledgerAccount><accID>1000</accID><accDesc>Kas</accDesc>"
                           "<accTp>B</accTp></ledgerAccount></generalLedger>\n"
                           " </company>\n</auditfile>\n")
                .arg(van, tot, van.left(4));
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("Xml"), xml},
                                                                 {QStringLiteral("Meldingen"), QString()},
                                                                 {QStringLiteral("AantalBoekingen"), 80},
                                                                 {QStringLiteral("AantalRegels"), 212},
                                                                 {QStringLiteral("AantalRelaties"), 14},
                                                                 {QStringLiteral("TotaalDebet"), 18452.35},
                                                                 {QStringLiteral("TotaalCredit"), 18452.35},
                                                                 {QStringLiteral("BeginDebet"), 4200},
                                                                 {QStringLiteral("BeginCredit"), 4200}})
                                           .toJson(QJsonDocument::Compact));
    });
    *bank = ProefBank(server);
    ProefPrijzen(server);
}

namespace {

QByteArray Lijst(const QJsonArray& a)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("value"), a}}).toJson(QJsonDocument::Compact);
}

QByteArray Tekst(const QString& s)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("value"), s}}).toJson(QJsonDocument::Compact);
}

double Rond(double v)
{
    return qRound64(v * 100) / 100.0;
}

// The bank of the sample practice: a sandbox connection with two links,
// three accounts and three months of transactions that can be fetched,
// matched, split and undone.
struct TProefBank {
    std::mutex Slot;
    bool Auto = true;
    QJsonArray Koppelingen;
    QJsonArray Rekeningen;
    std::vector<QJsonObject> Trans;
    int VolgendId = 1;
    int VolgendeKoppeling = 7;
    std::vector<QJsonObject> NogOpTeHalen; // what the next fetch brings, once
    std::map<size_t, int> OpTeHalenFactuur; // index there -> the invoice a client's payment is for
    std::map<int, std::vector<int>> Betalingen; // transaction -> the payments its match booked
    // What matches paid of booked supplier invoices: per invoice in cents,
    // and per transaction its parts, to undo them.
    struct TInkoopDeel {
        int Factuur = 0;
        qint64 Centen = 0;
    };
    std::map<int, qint64> InkoopBetaald;
    std::map<int, std::vector<TInkoopDeel>> InkoopDelen;
    // The supplier invoices matches made paid, per invoice whichever part
    // did: the day they set and the payment method it had before.
    struct TDoorBank {
        QString BetaaldOp;
        QJsonValue Betaalwijze;
    };
    std::map<int, TDoorBank> InkoopDoorBank;
};

double BankSaldoOp(TProefBank& bank, const QDate& dag)
{
    std::lock_guard slot(bank.Slot);
    std::set<int> actief;
    double saldo = 0;
    for (const QJsonValue& r : bank.Rekeningen)
        if (r[QStringLiteral("Actief")].toBool()) {
            actief.insert(r[QStringLiteral("Id")].toInt());
            saldo += r[QStringLiteral("Saldo")].toDouble();
        }
    for (const QJsonObject& t : bank.Trans)
        if (actief.count(t.value(QStringLiteral("RekeningId")).toInt()) &&
            QDate::fromString(t.value(QStringLiteral("Boekdatum")).toString().left(10), Qt::ISODate) > dag)
            saldo -= t.value(QStringLiteral("Bedrag")).toDouble();
    return qRound64(saldo * 100) / 100.0;
}

// An invoice of the practice that a transaction pays.
struct TBetaald {
    QString Nummer, Naam;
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
    std::stable_sort(uit.begin(), uit.end(), [](const TBetaald& a, const TBetaald& b) { return a.Datum < b.Datum; });
    return uit;
}

// The purchase invoices paid by transfer, of one status, with their totals.
std::vector<TBetaald> Inkoopfacturen(TNepServer& server, const QString& status)
{
    std::map<int, double> totaal;
    for (const QJsonObject& r : server.Entiteiten(QStringLiteral("InkoopFactuurRegel"))) {
        const QString ref = r.value(QStringLiteral("Factuur@xdata.ref")).toString();
        totaal[ref.section(u'(', 1).section(u')', 0, 0).toInt()] +=
            r.value(QStringLiteral("BedragExclBtw")).toDouble() + r.value(QStringLiteral("BtwBedrag")).toDouble();
    }
    std::vector<TBetaald> uit;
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
        o.Totaal = qRound64(totaal[o.Id] * 100);
        const auto betaald = bank.InkoopBetaald.find(o.Id);
        if (f.value(QStringLiteral("Status")).toString() == QStringLiteral("ikGeboekt"))
            o.Open = std::max<qint64>(0, o.Totaal - (betaald == bank.InkoopBetaald.end() ? 0 : betaald->second));
        uit.push_back(o);
    }
    std::stable_sort(uit.begin(), uit.end(), [](const TInkoopOpen& a, const TInkoopOpen& b) { return a.Datum < b.Datum; });
    return uit;
}

TInkoopOpen InkoopMet(TNepServer& server, const TProefBank& bank, int id)
{
    for (const TInkoopOpen& o : InkoopOpen(server, bank))
        if (o.Id == id)
            return o;
    return {};
}

void WijzigInkoop(TNepServer& server, int id, const std::function<void(QJsonObject&)>& wijzig)
{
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
    if ((bank.InkoopBetaald[factuur] += centen) >= totaal)
        WijzigInkoop(server, factuur, [&](QJsonObject& f) {
            const QString dag = t.value(QStringLiteral("Boekdatum")).toString().left(10);
            bank.InkoopDoorBank[factuur] = {dag, f.value(QStringLiteral("Betaalwijze"))};
            f[QStringLiteral("Status")] = QStringLiteral("ikBetaald");
            f[QStringLiteral("BetaaldOp")] = dag;
            f[QStringLiteral("Betaalwijze")] = QStringLiteral("biOverschrijving");
        });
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
        const qint64 betaald = bank.InkoopBetaald[d.Factuur] -= d.Centen;
        const auto doorBank = bank.InkoopDoorBank.find(d.Factuur);
        if (doorBank == bank.InkoopDoorBank.end() || betaald >= InkoopMet(server, bank, d.Factuur).Totaal)
            continue;
        WijzigInkoop(server, d.Factuur, [&](QJsonObject& f) {
            if (f.value(QStringLiteral("Status")).toString() != QStringLiteral("ikBetaald") ||
                f.value(QStringLiteral("BetaaldOp")).toString().left(10) != doorBank->second.BetaaldOp ||
                f.value(QStringLiteral("Betaalwijze")).toString() != QStringLiteral("biOverschrijving"))
                return;
            f[QStringLiteral("Status")] = QStringLiteral("ikGeboekt");
            f.remove(QStringLiteral("BetaaldOp"));
            if (doorBank->second.Betaalwijze.isUndefined())
                f.remove(QStringLiteral("Betaalwijze"));
            else
                f[QStringLiteral("Betaalwijze")] = doorBank->second.Betaalwijze;
        });
        bank.InkoopDoorBank.erase(doorBank);
    }
    bank.InkoopDelen.erase(it);
}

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
    const QString oms = t.value(QStringLiteral("Omschrijving")).toString();
    return oms.startsWith(QStringLiteral("Factuur ")) ? oms.mid(8).trimmed() : QString();
}

std::shared_ptr<TProefBank> ProefBank(TNepServer& server)
{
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
    auto rekening = [](int id, int koppeling, const QString& iban, const char* naam, double saldo, bool actief) {
        return QJsonObject{{QStringLiteral("Id"), id},           {QStringLiteral("KoppelingId"), koppeling},
                           {QStringLiteral("Iban"), iban},       {QStringLiteral("Naam"), QString::fromUtf8(naam)},
                           {QStringLiteral("Status"), QStringLiteral("actief")},
                           {QStringLiteral("Saldo"), saldo},     {QStringLiteral("Actief"), actief},
                           {QStringLiteral("AantalNieuw"), 0}};
    };
    b->Rekeningen = {rekening(4, 5, zakelijk, "Praktijk", PraktijkSaldo, true),
                     rekening(8, 5, spaar, "Spaar", SpaarSaldo, true), rekening(9, 6, oud, "Oude rekening", OudSaldo, false)};

    // Three months: client payments of the practice's own invoices the till
    // took nothing of (each its total, a few days on; the older ones matched,
    // and so paid by transfer, the recent ones still to match), supplier payments, rent,
    // bank costs, a private transfer. One invoice open is left for the
    // next fetch; nothing the till took is received again.
    std::map<int, double> betaald;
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
    const int gematcht = int(verkoop.size()) - 5;
    for (int i = 0; i < 36 && size_t(i) + 1 < verkoop.size(); ++i) {
        const TBetaald& f = verkoop[size_t(i)];
        const QDate dag = std::min(f.Datum.addDays(3), vandaag.addDays(-1));
        const int k = i % 10;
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
            t[QStringLiteral("VoorstelSoort")] = QStringLiteral("factuur");
            t[QStringLiteral("VoorstelTekst")] = t.value(QStringLiteral("Omschrijving")).toString();
            t[QStringLiteral("VoorstelScore")] = 70 + i % 25;
        }
        b->Trans.push_back(t);
        ++id;
    }
    const struct {
        int Dag;
        double Bedrag;
        const char* Naam;
        const char* Oms;
        const char* Status;
    } overig[] = {
        {-80, -12.5, "Rabobank", "Kosten zakelijk betalen", "verwerkt"},
        {-50, -12.5, "Rabobank", "Kosten zakelijk betalen", "nieuw"},
        {-20, -12.5, "Rabobank", "Kosten zakelijk betalen", "nieuw"},
        {-60, -250, "A. de Vries", "Naar privé", "genegeerd"},
        {-30, -250, "A. de Vries", "Naar privé", "genegeerd"},
        {-8, 0.35, "Rabobank", "Rente", "nieuw"},
        {-45, 500, "Spaarrekening", "Overboeking", "genegeerd"},
        {-5, -43.9, "Tankstation De Rit", "Brandstof huisbezoeken", "nieuw"},
    };
    for (const auto& o : overig) {
        QJsonObject t = Mutatie(id++, 4, zakelijk, vandaag.addDays(o.Dag), o.Bedrag, QString::fromUtf8(o.Naam),
                                QString(), QString::fromUtf8(o.Oms));
        t[QStringLiteral("Status")] = QString::fromUtf8(o.Status);
        if (t.value(QStringLiteral("Status")).toString() == QStringLiteral("verwerkt"))
            t[QStringLiteral("Koppeling")] = QString::fromUtf8(o.Oms);
        if (o.Dag == -30)
            t[QStringLiteral("Opmerking")] = QStringLiteral("privé opname");
        b->Trans.push_back(t);
    }
    b->Trans.push_back(Mutatie(id++, 8, spaar, vandaag.addDays(-45), -500, QStringLiteral("Praktijk"), zakelijk,
                               QStringLiteral("Overboeking")));
    // The rent of the recurring costs, monthly on its day; this month's open.
    for (int m = 2; m >= 0; --m) {
        QJsonObject t = Mutatie(id++, 4, zakelijk, HuurDag(vandaag).addMonths(-m), -Huur,
                                QStringLiteral("Vastgoed Epe BV"), QString(), QStringLiteral("Huur praktijkruimte"));
        t[QStringLiteral("Status")] = m ? QStringLiteral("verwerkt") : QStringLiteral("nieuw");
        if (m)
            t[QStringLiteral("Koppeling")] = QStringLiteral("Huur praktijkruimte");
        b->Trans.push_back(t);
    }
    // The till's cash deposited, matched with the cash book.
    for (const auto& [dag, bedrag] : ProefStortingen()) {
        QJsonObject t = Mutatie(id++, 4, zakelijk, dag, bedrag, QStringLiteral("Voetzorg De Proef"), QString(),
                                QStringLiteral("Storting bank"));
        t[QStringLiteral("Status")] = QStringLiteral("verwerkt");
        t[QStringLiteral("Koppeling")] = QStringLiteral("Kas");
        b->Trans.push_back(t);
    }
    // Supplier invoices paid by transfer: a paid one matched, two booked
    // ones paid but not yet matched, one of them proposed.
    std::vector<TBetaald> leveranciers = Inkoopfacturen(server, QStringLiteral("ikBetaald"));
    const std::vector<TBetaald> geboekt = Inkoopfacturen(server, QStringLiteral("ikGeboekt"));
    leveranciers.erase(leveranciers.begin(), leveranciers.end() - std::min<qsizetype>(1, leveranciers.size()));
    leveranciers.insert(leveranciers.end(), geboekt.begin(), geboekt.begin() + std::min<qsizetype>(2, geboekt.size()));
    for (size_t i = 0; i < leveranciers.size(); ++i) {
        const TBetaald& f = leveranciers[i];
        QJsonObject t = Mutatie(id++, 4, zakelijk, std::min(f.Datum.addDays(i ? 7 : 0), vandaag.addDays(-1)), -f.Bedrag,
                                f.Naam, QString(), QStringLiteral("Factuur ") + f.Nummer);
        t[QStringLiteral("Betalingskenmerk")] = f.Nummer;
        if (i == 0) {
            // the match that paid it, to be undone as any other
            t[QStringLiteral("Status")] = QStringLiteral("verwerkt");
            t[QStringLiteral("Koppeling")] = QStringLiteral("Inkoop ") + f.Nummer;
            const qint64 centen = qRound64(f.Bedrag * 100);
            b->InkoopBetaald[f.Id] += centen;
            b->InkoopDelen[t.value(QStringLiteral("Id")).toInt()].push_back({f.Id, centen});
            b->InkoopDoorBank[f.Id] = {f.Datum.toString(Qt::ISODate), QStringLiteral("biOverschrijving")};
        } else if (i == 1) {
            t[QStringLiteral("VoorstelSoort")] = QStringLiteral("inkoop");
            t[QStringLiteral("VoorstelTekst")] = QStringLiteral("Inkoop ") + f.Nummer;
            t[QStringLiteral("VoorstelScore")] = 64;
        }
        b->Trans.push_back(t);
    }
    // A group's transfer for its paid collective invoice, on the day it was
    // marked paid and matched with it there.
    for (const QJsonObject& v : server.Entiteiten(QStringLiteral("VerzamelFactuur"))) {
        const QDate op = QDate::fromString(v.value(QStringLiteral("BetaaldOp")).toString().left(10), Qt::ISODate);
        if (v.value(QStringLiteral("Status")).toString() != QStringLiteral("betaald") || !op.isValid())
            continue;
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
        const TBetaald& f = verkoop.back();
        b->NogOpTeHalen = {Mutatie(0, 4, zakelijk, vandaag, f.Bedrag, f.Naam, QStringLiteral("NL10INGB0001234999"),
                                   QStringLiteral("Factuur ") + f.Nummer)};
        b->OpTeHalenFactuur[0] = f.Id;
    }
    if (geboekt.size() > 2)
        b->NogOpTeHalen.push_back(Mutatie(0, 4, zakelijk, vandaag, -geboekt[2].Bedrag, geboekt[2].Naam, QString(),
                                          QStringLiteral("Factuur ") + geboekt[2].Nummer));
    b->VolgendId = id;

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
        std::stable_sort(lijst.begin(), lijst.end(), [](const QJsonObject& a, const QJsonObject& c) {
            return a.value(QStringLiteral("Boekdatum")).toString() > c.value(QStringLiteral("Boekdatum")).toString();
        });
        QJsonArray uit;
        for (const auto& t : lijst)
            uit.append(t);
        return TNepAntwoord::Json(200, Lijst(uit));
    });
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
            t[QStringLiteral("Status")] = in.value(QStringLiteral("NieuweStatus")).toString();
            t[QStringLiteral("Opmerking")] = in.value(QStringLiteral("Opmerking")).toString();
        });
        return TNepAntwoord::Leeg();
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/StartKoppeling"), [b, json](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        const QJsonObject in = json(v);
        const QString bank = in.value(QStringLiteral("Bank")).toString();
        const int id = b->VolgendeKoppeling++;
        b->Koppelingen.append(QJsonObject{{QStringLiteral("Id"), id}, {QStringLiteral("Bank"), bank},
                                          {QStringLiteral("Omschrijving"), in.value(QStringLiteral("Omschrijving")).toString()},
                                          {QStringLiteral("Status"), QStringLiteral("wacht")},
                                          {QStringLiteral("LaatsteFout"), QString()},
                                          {QStringLiteral("AantalRekeningen"), 0}});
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
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/Synchroniseer"), [b, s](const TOpgenomenVerzoek&) {
        std::lock_guard slot(b->Slot);
        qsizetype nieuw = 0;
        for (size_t i = 0; i < b->NogOpTeHalen.size(); ++i) {
            QJsonObject t = b->NogOpTeHalen[i];
            // what the invoice has open now: the till or a credit may have taken part
            if (const auto f = b->OpTeHalenFactuur.find(i); f != b->OpTeHalenFactuur.end()) {
                const double open = ProefOpenNaCredit(*s, f->second);
                if (open < 0.005)
                    continue;
                t[QStringLiteral("Bedrag")] = open;
            }
            ++nieuw;
            t[QStringLiteral("Id")] = b->VolgendId++;
            for (qsizetype i = 0; i < b->Rekeningen.size(); ++i) {
                QJsonObject r = b->Rekeningen[i].toObject();
                if (r.value(QStringLiteral("Id")).toInt() == t.value(QStringLiteral("RekeningId")).toInt())
                    r[QStringLiteral("Saldo")] = Rond(r.value(QStringLiteral("Saldo")).toDouble() + t.value(QStringLiteral("Bedrag")).toDouble());
                b->Rekeningen[i] = r;
            }
            b->Trans.push_back(t);
        }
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
                int anders = 0;
                for (const TBetaald& f : open)
                    if (f.Nummer != genoemd && anders < 2)
                        kand("factuur", f.Id, 41 - 6 * anders++, tekst(f), f.Bedrag, datum(f), false);
            } else {
                // the booked supplier invoice it names first, then the two oldest other ones still open
                const QString genoemd = GenoemdeFactuur(t);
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
        if (!ProefBankOntvangsten(*s, delen, QDateTime(dag, QTime(8, 0)), betalingen, teVeel, open)) {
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
            std::vector<int>& geboekt = b->Betalingen[t.value(QStringLiteral("Id")).toInt()];
            geboekt.insert(geboekt.end(), betalingen.begin(), betalingen.end());
        }
        // each payment in the journal too (the bank's lock before the journal's)
        for (const int betaling : betalingen)
            ProefBoekBetaling(*s, betaling, door);
        return std::nullopt;
    };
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
        if (!t->value(QStringLiteral("Koppeling")).toString().isEmpty())
            return TNepAntwoord::Fout(400, QStringLiteral("AlGekoppeld"),
                                      QStringLiteral("Deze mutatie is al afgeletterd met ") +
                                          t->value(QStringLiteral("Koppeling")).toString() + QStringLiteral("."));
        std::map<int, QString> nummer;
        for (const TBetaald& f : Verkoopfacturen(*s))
            nummer[f.Id] = f.Nummer;
        std::map<int, TInkoopOpen> inkoop;
        for (const TInkoopOpen& f : InkoopOpen(*s, *b))
            inkoop[f.Id] = f;
        const bool ontvangen = t->value(QStringLiteral("Bedrag")).toDouble() > 0;
        qint64 verdeeld = 0;
        QStringList delen;
        // a client's transfer pays clients' invoices, a debit supplier invoices (cents)
        std::vector<std::pair<int, qint64>> facturen, inkopen;
        for (const auto& r : regels) {
            const QJsonObject o = r.toObject();
            const QString soort = o.value(QStringLiteral("s")).toString();
            const int id = o.value(QStringLiteral("id")).toInt();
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
            if (soort == QStringLiteral("factuur") && ontvangen)
                facturen.emplace_back(id, centen);
            if (soort == QStringLiteral("inkoop") && !ontvangen)
                inkopen.emplace_back(id, centen);
            const QString euro = QStringLiteral(" (€ %1)").arg(QString(bedrag).replace(u'.', u','));
            if (soort == QStringLiteral("factuur"))
                delen << QStringLiteral("Factuur ") + nummer[id] + euro;
            else if (soort == QStringLiteral("inkoop"))
                delen << QStringLiteral("Inkoop ") + (inkoop[id].Nummer.isEmpty() ? QString::number(id) : inkoop[id].Nummer) + euro;
            else
                delen << QStringLiteral("%1 %2").arg(soort).arg(id) + euro;
        }
        if (verdeeld > qRound64(std::abs(t->value(QStringLiteral("Bedrag")).toDouble()) * 100))
            return TNepAntwoord::Fout(400, QStringLiteral("TeVeel"),
                                      QStringLiteral("Er is meer verdeeld dan het bedrag van de mutatie."));
        // No supplier invoice for more than it has open now; checked before
        // anything is booked, and under the bank's lock until it is.
        std::map<int, qint64> perInkoop;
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
        for (const auto& [id, centen] : inkopen)
            BoekInkoop(*s, *b, *t, id, centen);
        (*t)[QStringLiteral("Koppeling")] = delen.join(QStringLiteral(" + "));
        (*t)[QStringLiteral("Status")] = QStringLiteral("verwerkt");
        (*t)[QStringLiteral("AfgeletterdDoor")] = ProefGebruikerNaam(v);
        return TNepAntwoord::Json(200, Tekst(QStringLiteral("Gekoppeld in %1 delen.").arg(regels.size())));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/AccepteerVoorstellen"), [b, s, json, zoek, boekOntvangsten](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        int goed = 0, mis = 0;
        std::map<int, QString> nummer;
        for (const TBetaald& f : Verkoopfacturen(*s))
            nummer[f.Id] = f.Nummer;
        for (const QString& deel : json(v).value(QStringLiteral("TransactieIds")).toString().split(u',')) {
            QJsonObject* t = zoek(deel.toInt());
            bool gelukt = false;
            // A proposal pays the invoice its transfer names, when that has at
            // least that much open: a client's transfer a client's invoice, a
            // debit a booked supplier invoice.
            if (t && t->value(QStringLiteral("Koppeling")).toString().isEmpty()) {
                const QString soort = t->value(QStringLiteral("VoorstelSoort")).toString();
                const QString genoemd = GenoemdeFactuur(*t);
                const qint64 bedrag = qRound64(t->value(QStringLiteral("Bedrag")).toDouble() * 100);
                if (soort == QStringLiteral("factuur") && bedrag > 0 && !genoemd.isEmpty())
                    for (const auto& [id, nr] : nummer)
                        if (nr == genoemd && !gelukt)
                            gelukt = !boekOntvangsten(*t, {{id, bedrag}}, nummer, ProefGebruikerNaam(v));
                if (soort == QStringLiteral("inkoop") && bedrag < 0 && !genoemd.isEmpty())
                    for (const TInkoopOpen& f : InkoopOpen(*s, *b))
                        if (f.Nummer == genoemd && -bedrag <= f.Open && !gelukt) {
                            BoekInkoop(*s, *b, *t, f.Id, -bedrag);
                            gelukt = true;
                        }
            }
            if (gelukt) {
                (*t)[QStringLiteral("Koppeling")] = t->value(QStringLiteral("VoorstelTekst")).toString();
                (*t)[QStringLiteral("Status")] = QStringLiteral("verwerkt");
                (*t)[QStringLiteral("AfgeletterdDoor")] = ProefGebruikerNaam(v);
            }
            gelukt ? ++goed : ++mis;
        }
        return TNepAntwoord::Json(200, Tekst(mis ? QStringLiteral("%1 geaccepteerd. Niet gelukt: %2 (bedrag wijkt af).")
                                                       .arg(goed)
                                                       .arg(mis)
                                                 : QStringLiteral("%1 geaccepteerd.").arg(goed)));
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/Ontkoppel"), [b, s, json, wijzig](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(b->Slot);
        const int id = json(v).value(QStringLiteral("TransactieId")).toInt();
        wijzig(id, [](QJsonObject& t) {
            t[QStringLiteral("Koppeling")] = QString();
            t[QStringLiteral("AfgeletterdDoor")] = QString();
            t[QStringLiteral("Status")] = QStringLiteral("nieuw");
        });
        if (const auto it = b->Betalingen.find(id); it != b->Betalingen.end()) {
            for (const int betaling : it->second) {
                ProefBankOntvangstTerug(*s, betaling);
                ProefBoekBetalingTerug(*s, betaling);
            }
            b->Betalingen.erase(it);
        }
        InkoopTerug(*s, *b, id);
        return TNepAntwoord::Json(200, Tekst(QStringLiteral("Koppeling teruggedraaid.")));
    });
    return b;
}

} // namespace

namespace {

// The price calculation of the sample practice: starting points, the
// practice's treatments with their consumables, the articles of the stock
// register (the till sells at the same prices) and five business assets.
struct TProefPrijzen {
    std::mutex Slot;
    QJsonObject Uitgang;
    struct TBeh {
        int Id;
        QString Naam;
        int Minuten;
        double Btw;
        double HuidigSalon;
        double HuidigAanHuis;
        bool Actief;
    };
    std::vector<TBeh> Beh;
    std::map<int, std::map<int, double>> Mat; // treatment -> product -> amount
    double Uurtarief = 0;
};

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
        const int groep = open < 0 ? 0 : ref.mid(open + 1, ref.size() - open - 2).toInt();
        const double inkoop = a.value(QStringLiteral("Inkoopprijs")).toDouble();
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
    std::map<int, double> m{{226, 0.01}, {228, 0.02}, {229, 0.02}};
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
    p->Uitgang = QJsonObject{{QStringLiteral("GewenstInkomen"), 42000}, {QStringLiteral("OverigeKosten"), 1800},
                             {QStringLiteral("Werkweken"), 42},          {QStringLiteral("DagenPerWeek"), 4},
                             {QStringLiteral("UrenPerDag"), 6.5},        {QStringLiteral("Bezetting"), 80},
                             {QStringLiteral("KmTarief"), 0.23},         {QStringLiteral("KmAanHuis"), 12},
                             {QStringLiteral("ReistijdAanHuis"), 20},    {QStringLiteral("FactorStandaard"), 2},
                             {QStringLiteral("AfrondingArtikel"), QStringLiteral("095")},
                             {QStringLiteral("AfrondingBehandeling"), QStringLiteral("050")},
                             {QStringLiteral("ProRataHandmatig"), -1}};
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
    server.ZetEntiteiten(
        QStringLiteral("Bedrijfsmiddel"),
        {middel(1, "Behandelstoel elektrisch", vandaag.addYears(-2).addMonths(-3), 4500, 500, 8, "", true),
         middel(2, "Freesunit met afzuiging", vandaag.addYears(-1), 2899, 200, 5, "Onderhoud jaarlijks", true),
         middel(3, "Autoclaaf", vandaag.addMonths(-7), 1850, 0, 6, "", true),
         middel(4, "Loeplamp", vandaag.addYears(-7), 320, 0, 5, "Afgeschreven", true),
         middel(5, "Oude freesunit", vandaag.addYears(-4), 1500, 100, 6, "Verkocht", false)});

    // The figures the server works out from the starting points.
    auto reken = [p] {
        const QJsonObject& u = p->Uitgang;
        return u.value(QStringLiteral("Werkweken")).toDouble() * u.value(QStringLiteral("DagenPerWeek")).toDouble()
               * u.value(QStringLiteral("UrenPerDag")).toDouble() * u.value(QStringLiteral("Bezetting")).toDouble() / 100;
    };
    auto opbouw = [p, &server, reken]() -> QJsonObject {
        double afschr = 0;
        int n = 0;
        const QDate dag = Klok::Vandaag();
        for (const auto& m : server.Entiteiten(QStringLiteral("Bedrijfsmiddel"))) {
            const QDate d = QDate::fromString(m.value(QStringLiteral("Aanschafdatum")).toString().left(10), Qt::ISODate);
            const int jaren = m.value(QStringLiteral("LevensduurJaren")).toInt();
            if (!m.value(QStringLiteral("Actief")).toBool() || jaren <= 0 || d.addYears(jaren) <= dag)
                continue;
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
            if (!l.value(QStringLiteral("Actief")).toBool() || keer == PerJaar.end())
                continue;
            vast += l.value(QStringLiteral("BedragInclBtw")).toDouble() * keer->second;
            ++aantalVast;
        }
        vast = Rond(vast);
        const QJsonObject& u = p->Uitgang;
        const double totaal = vast + afschr + u.value(QStringLiteral("OverigeKosten")).toDouble()
                              + u.value(QStringLiteral("GewenstInkomen")).toDouble();
        const double uren = reken();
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
        if (inkoop <= 0)
            return 0.0;
        double v = Afronden(inkoop * factor * (1 + a.value(QStringLiteral("BtwPercentage")).toDouble() / 100),
                            p->Uitgang.value(QStringLiteral("AfrondingArtikel")).toString());
        const double advies = a.value(QStringLiteral("Adviesprijs")).toDouble();
        if (advies > 0 && v > advies)
            v = advies;
        return v;
    };
    auto materiaal = [p, s](int beh) {
        double som = 0;
        const std::vector<QJsonObject> artikelen = PrijsArtikelen(*s);
        for (const auto& [pid, n] : p->Mat[beh])
            for (const auto& a : artikelen)
                if (a.value(QStringLiteral("ProductId")).toInt() == pid)
                    som += n * a.value(QStringLiteral("Inkoopprijs")).toDouble();
        return som;
    };
    auto behJson = [p, materiaal](const TProefPrijzen::TBeh& b) {
        const QJsonObject& u = p->Uitgang;
        const double arbeid = Rond(b.Minuten * p->Uurtarief / 60);
        const double mat = Rond(materiaal(b.Id));
        const double reis = Rond(u.value(QStringLiteral("KmAanHuis")).toDouble() * u.value(QStringLiteral("KmTarief")).toDouble()
                                 + u.value(QStringLiteral("ReistijdAanHuis")).toDouble() * p->Uurtarief / 60);
        const QString afr = u.value(QStringLiteral("AfrondingBehandeling")).toString();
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
        const QJsonObject w = b.contains(QStringLiteral("Waarden")) ? b.value(QStringLiteral("Waarden")).toObject() : b;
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
        p->Beh.clear();
        for (const QJsonObject& t : s->Entiteiten(QStringLiteral("BehandelingType"))) {
            const int id = t.value(QStringLiteral("Id")).toInt();
            p->Beh.push_back({id, t.value(QStringLiteral("Naam")).toString(), t.value(QStringLiteral("DuurMinuten")).toInt(30),
                              t.value(QStringLiteral("BtwPercentage")).toDouble(), t.value(QStringLiteral("Prijs")).toDouble(),
                              t.value(QStringLiteral("PrijsAmbulant")).toDouble(), t.value(QStringLiteral("Actief")).toBool(true)});
            if (!p->Mat.count(id))
                p->Mat[id] = Verbruik(t.value(QStringLiteral("Naam")).toString());
        }
    };
    server.Route(QStringLiteral("GET"), QStringLiteral("prijzen/Behandelingen"), [p, opbouw, behJson, laadBeh](const TOpgenomenVerzoek&) {
        std::lock_guard slot(p->Slot);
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
            if ((id != 0 && b.Id != id) || (id == 0 && !b.Actief))
                continue;
            const QJsonObject j = behJson(b);
            if (in.value(QStringLiteral("Salon")).toBool())
                b.HuidigSalon = j.value(QStringLiteral("VoorstelSalon")).toDouble();
            if (in.value(QStringLiteral("AanHuis")).toBool() && (id != 0 || b.HuidigAanHuis > 0))
                b.HuidigAanHuis = j.value(QStringLiteral("VoorstelAanHuis")).toDouble();
            ++n;
        }
        // what is taken over is the practice's price from now on
        std::vector<QJsonObject> types = s->Entiteiten(QStringLiteral("BehandelingType"));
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
            const double netto = a.value(QStringLiteral("Inkoopprijs")).toDouble()
                                 * (1 + a.value(QStringLiteral("BtwPercentage")).toDouble() / 100);
            a[QStringLiteral("Factor")] = factor;
            a[QStringLiteral("FactorBron")] = bron;
            a[QStringLiteral("Voorstel")] = voorstel;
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
            if (id == 0 && (!a.value(QStringLiteral("Actief")).toBool() || a.value(QStringLiteral("PrijsVast")).toBool()
                            || a.value(QStringLiteral("ArtikelSoort")).toInt() == 1))
                continue;
            double factor = 0;
            QString bron;
            const double voorstel = artPrijs(a, factor, bron);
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

int ProefBoekVerkoopfactuur(TNepServer& server, const QJsonObject& factuur, const QString& door)
{
    std::vector<QJsonObject> lijnen;
    const bool credit = factuur.value(QStringLiteral("Status")).toString() == QStringLiteral("fsCredit");
    const QString oms = (credit ? QStringLiteral("Creditfactuur ") : QStringLiteral("Factuur ")) +
                        factuur.value(QStringLiteral("Nummer")).toString();
    for (const TJournaalLijn& l : VerkoopLijnen(factuur))
        lijnen.push_back(Lijn(l.Rekening, l.Debet, l.Credit, oms, l.Btw));
    std::lock_guard slot(JournaalSlot());
    return BoekPost(server,
                    {{QStringLiteral("Datum"), factuur.value(QStringLiteral("Datum")).toString().left(10)},
                     {QStringLiteral("Boekstuk"), factuur.value(QStringLiteral("Nummer")).toString()},
                     {QStringLiteral("Omschrijving"), oms},
                     {QStringLiteral("Bron"), QStringLiteral("jbVerkoopfactuur")},
                     {QStringLiteral("Gebruiker"), door.isEmpty() ? QStringLiteral("Systeem") : door}},
                    lijnen);
}

int ProefBoekBetaling(TNepServer& server, int betaling, const QString& door)
{
    QJsonObject b;
    for (const QJsonObject& o : server.Entiteiten(QStringLiteral("Betaling")))
        if (o.value(QStringLiteral("Id")).toInt() == betaling)
            b = o;
    const QString ref = b.value(QStringLiteral("Factuur@xdata.ref")).toString();
    const int factuur = b.value(QStringLiteral("Factuur")).isObject()
                            ? b.value(QStringLiteral("Factuur")).toObject().value(QStringLiteral("Id")).toInt()
                            : ref.section(u'(', 1).section(u')', 0, 0).toInt();
    QString nummer;
    for (const QJsonObject& f : server.Entiteiten(QStringLiteral("Factuur")))
        if (f.value(QStringLiteral("Id")).toInt() == factuur)
            nummer = f.value(QStringLiteral("Nummer")).toString();
    const double bedrag = qRound64(b.value(QStringLiteral("Bedrag")).toDouble() * 100) / 100.0;
    if (b.isEmpty() || nummer.isEmpty() || bedrag <= 0)
        return 0;
    // cash goes into the till, the rest to the bank
    const QString wijze = b.value(QStringLiteral("Wijze")).toString();
    const std::pair<const char*, const char*> namen[] = {
        {"bwContant", "contant"}, {"bwPin", "pin"}, {"bwOverschrijving", "overschrijving"}, {"bwTikkie", "Tikkie"},
        {"bwOnline", "online"}};
    QString hoe = wijze;
    for (const auto& [code, naam] : namen)
        if (wijze == QLatin1String(code))
            hoe = QString::fromUtf8(naam);
    const int rekening = wijze == QStringLiteral("bwContant") ? 10 : 11;
    const QString oms = QStringLiteral("Betaling factuur %1 (%2)").arg(nummer, hoe);
    // the journal's lock over the post and its entry, so a hand removal
    // between them cannot leave an entry behind
    std::lock_guard slot(JournaalSlot());
    const int post = BoekPost(server,
                              {{QStringLiteral("Datum"), b.value(QStringLiteral("Datum")).toString().left(10)},
                               {QStringLiteral("Boekstuk"), QStringLiteral("B") + nummer},
                               {QStringLiteral("Omschrijving"), oms},
                               {QStringLiteral("Bron"), QStringLiteral("jbBetaling")},
                               {QStringLiteral("Gebruiker"), door.isEmpty() ? QStringLiteral("Systeem") : door}},
                              {Lijn(rekening, bedrag, 0, oms), Lijn(13, 0, bedrag, oms)});
    if (const std::shared_ptr<TBetaalPosten> posten = GBetaalPosten.Van(server)) {
        std::lock_guard postenSlot(posten->Slot);
        posten->Post[betaling] = post;
    }
    return post;
}

void ProefBoekBetalingTerug(TNepServer& server, int betaling)
{
    std::lock_guard slot(JournaalSlot());
    if (const std::shared_ptr<TBetaalPosten> posten = GBetaalPosten.Van(server)) {
        std::lock_guard postenSlot(posten->Slot);
        if (const auto it = posten->Post.find(betaling); it != posten->Post.end()) {
            HaalPostWeg(server, it->second);
            posten->Post.erase(it);
        }
    }
}
