/*
 * Hands calls on to the bank service of the TClientSession singleton and copies the answers into
 * plain records, keeping no state between calls. Synchroniseer takes another path: it posts a raw
 * request and unpacks the JSON reply itself through AntwoordTekst. For matching, data flows the
 * other way, with VerdeelJson and IdLijst turning the chosen parts and ids into the text that is
 * sent. LeesOpnieuw is built on Transacties and finds one transaction back by its id. The display
 * functions at the end share one lookup, Vertaal.
 */
#include "uBankData.h"

#include "uClientSession.h"
#include "uDataHulp.h"
#include "uFout.h"
#include "uJsonSchrijver.h"
#include "uServiceInterfaces.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <initializer_list>
#include <utility>

using namespace DataHulp;

namespace {

// Scans the table in order and returns the text of the first code that matches, so "RABOBANK"
// gives "Rabobank". A code without an entry comes back as it was, which keeps a new server code
// visible.
QString Vertaal(const QString& code, std::initializer_list<std::pair<const char16_t*, const char16_t*>> tabel)
{
    for (const auto& [c, tekst] : tabel)
        if (code.compare(QStringView(c), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(tekst);
    return code;
}

} // namespace

// A match made takes precedence over a proposal, and a transaction with neither gives an empty
// text.
QString TTransactieRec::AfletterTekst() const
{
    if (!Koppeling.isEmpty()) {
        if (AfgeletterdDoor.compare(QStringLiteral("automatisch"), Qt::CaseInsensitive) == 0)
            return Koppeling + QStringLiteral("  (automatisch)");
        return Koppeling;
    }
    // Both values go into one arg call, so a "%2" inside VoorstelTekst is left alone. "Factuur 12"
    // with score 85 becomes "Voorstel: Factuur 12  (85%)".
    if (!VoorstelSoort.isEmpty())
        return QStringLiteral("Voorstel: %1  (%2%)").arg(VoorstelTekst, QString::number(VoorstelScore));
    return {};
}

TBankStatusRec TBankData::Status()
{
    const auto s = TClientSession::Instance().Bank().Status();
    // Without this check there is nothing to read from, and a record of defaults would pass for a
    // bank link that is not configured.
    if (!s)
        throw EKvlFout(QStringLiteral("De server gaf geen status van de bankkoppeling terug."));
    // Filled by position: the order must follow the fields of TBankStatusRec, since two swapped
    // texts would still compile.
    return {s->Geconfigureerd, s->Omgeving, s->Melding, s->Banken};
}

std::vector<TKoppelingRec> TBankData::Koppelingen()
{
    const auto lijst = TClientSession::Instance().Bank().Koppelingen();
    std::vector<TKoppelingRec> uit;
    uit.reserve(lijst.size());
    for (const auto& k : lijst)
        uit.push_back({k.Id, k.Bank, k.Omschrijving, k.Status, k.LaatsteFout, k.LaatsteSync, k.ToegangTot,
                       k.AantalRekeningen});
    return uit;
}

std::vector<TBankRekeningRec> TBankData::Rekeningen()
{
    const auto lijst = TClientSession::Instance().Bank().Rekeningen();
    std::vector<TBankRekeningRec> uit;
    uit.reserve(lijst.size());
    for (const auto& r : lijst)
        uit.push_back({r.Id, r.KoppelingId, r.Iban, r.Naam, r.Status, r.Saldo, r.SaldoOp, r.Actief, r.AantalNieuw});
    return uit;
}

// LeesOpnieuw passes the same day as start and end, so a period of one day must keep returning
// that day's transactions.
std::vector<TTransactieRec> TBankData::Transacties(int rekeningId, const QDateTime& van, const QDateTime& tot,
                                                   const QString& status, const QString& zoek)
{
    const auto lijst =
        TClientSession::Instance().Bank().Transacties(rekeningId, DagDeel(van), DagDeel(tot), status, zoek);
    std::vector<TTransactieRec> uit;
    uit.reserve(lijst.size());
    for (const auto& t : lijst) {
        // Assigned by name rather than by position, because a swap among this many text fields
        // would go unnoticed.
        TTransactieRec r;
        r.Id = t.Id;
        r.RekeningId = t.RekeningId;
        r.RekeningIban = t.RekeningIban;
        r.Boekdatum = t.Boekdatum;
        r.Bedrag = t.Bedrag;
        r.TegenIban = t.TegenIban;
        r.TegenNaam = t.TegenNaam;
        r.Omschrijving = t.Omschrijving;
        r.Betalingskenmerk = t.Betalingskenmerk;
        r.Status = t.Status;
        r.Opmerking = t.Opmerking;
        r.Koppeling = t.Koppeling;
        r.VoorstelSoort = t.VoorstelSoort;
        r.VoorstelTekst = t.VoorstelTekst;
        r.AfgeletterdDoor = t.AfgeletterdDoor;
        r.VoorstelScore = t.VoorstelScore;
        uit.push_back(std::move(r));
    }
    return uit;
}

QString TBankData::StartKoppeling(const QString& bank, const QString& omschrijving, const QString& iban)
{
    return TClientSession::Instance().Bank().StartKoppeling(bank, omschrijving, iban);
}

// {"value":"klaar"} gives klaar and {"value":3} gives 3. A reply that is no JSON object, or whose
// value is missing, null, a list or an object, is returned whole, so the user still sees
// something.
QString TBankData::AntwoordTekst(const QString& antwoord)
{
    QJsonParseError fout;
    const QJsonDocument doc = QJsonDocument::fromJson(antwoord.toUtf8(), &fout);
    if (fout.error != QJsonParseError::NoError || !doc.isObject())
        return antwoord;
    // A missing key yields an undefined value, which fails both type tests below and ends at the
    // last return.
    const QJsonValue w = doc.object().value(QStringLiteral("value"));
    if (w.isString())
        return w.toString();
    if (w.isDouble() || w.isBool())
        return w.toVariant().toString();
    return antwoord;
}

QString TBankData::Synchroniseer(int koppelingId)
{
    // A raw call with its own connection; the session's state is read under
    // its lock, so a pool task may make it.
    const QString body = QStringLiteral("{\"KoppelingId\":%1}").arg(koppelingId);
    // The last argument is the time limit in milliseconds, 600000 being ten minutes. The body
    // needs no escaping because an int is all that is filled in.
    return AntwoordTekst(
        // herhaalbaar: fetches what the bank holds; the server keeps each transaction once
        TClientSession::Instance().PostServiceLang(QStringLiteral("bank/Synchroniseer"), body, 600000));
}

QString TBankData::Verbreek(int koppelingId)
{
    // herhaalbaar: ends the link; ended stays ended
    return TClientSession::Instance().Bank().VerbreekKoppeling(koppelingId);
}

void TBankData::ZetRekeningActief(int id, bool aan)
{
    TClientSession::Instance().Bank().ZetRekeningActief(id, aan); // herhaalbaar: sets the account on or off
}

void TBankData::ZetStatus(int transactieId, const QString& status, const QString& opmerking)
{
    // herhaalbaar: sets the status
    TClientSession::Instance().Bank().ZetTransactieStatus(transactieId, status, opmerking);
}

QString TBankData::Afletteren(bool automatisch)
{
    // herhaalbaar: matches what is still open; a match made is open no more
    return TClientSession::Instance().Bank().Afletteren(automatisch);
}

std::vector<TKandidaatRec> TBankData::Kandidaten(int transactieId)
{
    const auto lijst = TClientSession::Instance().Bank().Kandidaten(transactieId);
    std::vector<TKandidaatRec> uit;
    uit.reserve(lijst.size());
    for (const auto& k : lijst)
        uit.push_back({k.Soort, k.Id, k.Score, k.Tekst, k.Bedrag, k.Datum, k.InVoorstel, k.VoorstelBedrag});
    return uit;
}

// One part of 100.50 on invoice 12 gives [{"s":"factuur","id":12,"b":"100.50"}]; no parts give an
// empty array.
QString TBankData::VerdeelJson(const std::vector<TVerdeelRegel>& regels)
{
    TJsonSchrijver s;
    s.BeginLijst();
    for (const TVerdeelRegel& r : regels) {
        s.BeginObject();
        s.Naam(u"s").Tekst(r.Soort);
        s.Naam(u"id").Getal(qint64(r.Id));
        // The server reads the amount as a text with a point.
        s.Naam(u"b").Tekst(BedragVast(r.Bedrag, u'.'));
        s.EindObject();
    }
    s.EindLijst();
    return s.ResultaatTekst();
}

QString TBankData::KoppelMeerdere(int transactieId, const std::vector<TVerdeelRegel>& regels)
{
    return TClientSession::Instance().Bank().KoppelMeerdere(transactieId, VerdeelJson(regels));
}

// Order and duplicates are kept: 4, 7 and 9 become "4,7,9", and an empty list becomes an empty
// text.
QString TBankData::IdLijst(const std::vector<int>& ids)
{
    QStringList delen;
    for (int id : ids)
        delen << QString::number(id);
    return delen.join(u',');
}

QString TBankData::Accepteer(const std::vector<int>& ids)
{
    return TClientSession::Instance().Bank().AccepteerVoorstellen(IdLijst(ids));
}

// Needs RekeningId, Boekdatum and Id of the given record. Status and search text stay empty, so a
// transaction whose status has changed since is still found.
std::optional<TTransactieRec> TBankData::LeesOpnieuw(const TTransactieRec& t)
{
    for (TTransactieRec& r : Transacties(t.RekeningId, t.Boekdatum, t.Boekdatum, QString(), QString()))
        if (r.Id == t.Id)
            return std::move(r);
    return std::nullopt;
}

QString TBankData::Ontkoppel(int transactieId)
{
    return TClientSession::Instance().Bank().Ontkoppel(transactieId);
}

bool TBankData::AutomatischAfletteren()
{
    return TClientSession::Instance().Bank().AutomatischAfletteren();
}

void TBankData::ZetAutomatischAfletteren(bool aan)
{
    TClientSession::Instance().Bank().ZetAutomatischAfletteren(aan); // herhaalbaar: sets the option
}

// ---- display texts ----

QString BankNaam(const QString& code)
{
    return Vertaal(code, {{u"rabobank", u"Rabobank"}, {u"abnamro", u"ABN AMRO"}, {u"ing", u"ING"}});
}

QString KoppelingStatusTekst(const QString& code)
{
    return Vertaal(code, {{u"actief", u"Actief"},
                          {u"wacht", u"Wacht op toestemming"},
                          {u"verlopen", u"Verlopen: opnieuw koppelen"},
                          {u"ingetrokken", u"Verbroken"},
                          {u"fout", u"Mislukt"}});
}

QString TransactieStatusTekst(const QString& code)
{
    return Vertaal(code, {{u"nieuw", u"Nieuw"}, {u"verwerkt", u"Verwerkt"}, {u"genegeerd", u"Genegeerd"}});
}

// Puts a blank before positions 4, 8, 12 and so on, never at the end: "ABCDEFGHIJ" becomes "ABCD
// EFGH IJ" and "ABCDEFGH" becomes "ABCD EFGH". Blanks already present count as characters, so the
// text should come in without them.
QString IbanOpmaak(const QString& tekst)
{
    QString uit;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            uit += u' ';
        uit += tekst.at(i);
    }
    return uit;
}
