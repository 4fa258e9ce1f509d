/*
 * Works out what the bank screen shows and decides, from records alone. A TVerdeling starts with
 * Begin, which takes over the server's proposal; Klik and ZetBedrag then change one line and run
 * Herbereken, which gives the automatic lines what the manual ones leave. Rest, RestTekst and Rij
 * read that state for display, and Regels turns it into lines to send or a refusal. Kand, Aan,
 * Handmatig and Bedrag run parallel by index, so their sizes must stay equal.
 */
#include "uBankRegels.h"

#include "uDataHulp.h"
#include "uKvlBouw.h"

#include <QUrl>
#include <algorithm>

namespace {

Currency Abs(Currency c)
{
    return c < Currency() ? -c : c;
}

// Half a cent: rests below it count as distributed.
constexpr Currency HalveCent = Currency::VanEenheden(50);

} // namespace

QString BankStatusTekst(const QString& melding)
{
    QString s = melding;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("   ·   "));
    return s;
}

TAlphaColor BankStatusKleur(const TBankStatusRec& s)
{
    // The order matters: a connection that is not configured is red even when its environment is a
    // sandbox. The sandbox test is case-sensitive.
    if (!s.Geconfigureerd)
        return KleurRood;
    if (s.Omgeving.contains(QStringLiteral("sandbox")))
        return KleurOranje;
    return KleurGroen;
}

QStringList BankCodes(const QString& banken)
{
    QStringList codes;
    for (const QString& deel : banken.split(u','))
        if (const QString c = deel.trimmed(); !c.isEmpty())
            codes << c.toLower();
    return codes;
}

bool MagToestemmingOpenen(const QString& antwoord)
{
    if (!antwoord.startsWith(QStringLiteral("https://")))
        return false;
    const QUrl url(antwoord, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty();
}

QStringList MutatieTotalen(const std::vector<TTransactieRec>& trans)
{
    Currency bij, af;
    // A zero amount counts as received. Amounts of 100, -30 and -20 give bij 100, af 50 (kept
    // positive) and a balance of 50.
    for (const auto& t : trans)
        if (t.Bedrag >= Currency())
            bij += t.Bedrag;
        else
            af -= t.Bedrag;
    return {QStringLiteral("%1 mutaties").arg(trans.size()), QString(), QStringLiteral("bij ") + EuroTekst(bij),
            QStringLiteral("af ") + EuroTekst(af), EuroTekst(bij - af), QString(), QString(), QString()};
}

void MutatieOpmaak(const TTransactieRec& t, int kolom, TKvlCelOpmaak& opmaak)
{
    // The amount column comes first, so an ignored transaction keeps its red or green amount while
    // its other cells turn grey.
    if (kolom == 4) {
        opmaak.Tekstkleur = t.Bedrag < Currency() ? KleurRood : KleurGroen;
        opmaak.Vet = true;
    } else if (t.Status.compare(QStringLiteral("genegeerd"), Qt::CaseInsensitive) == 0) {
        opmaak.Tekstkleur = KleurGrijs;
    } else if (kolom == 6 && t.Koppeling.isEmpty() && !t.VoorstelSoort.isEmpty()) {
        opmaak.Cursief = true;
    }
}

QString MutatieInfo(const TTransactieRec* t)
{
    if (!t)
        return QStringLiteral("Vink mutaties aan om in één keer de status te zetten; dubbelklik = koppelen aan een "
                              "factuur.");
    QString s = t->TegenNaam;
    if (!t->TegenIban.isEmpty())
        s += QStringLiteral(" (") + IbanOpmaak(t->TegenIban) + u')';
    s += QStringLiteral(": ") + t->Omschrijving;
    if (!t->Betalingskenmerk.isEmpty())
        s += QStringLiteral("   Kenmerk: ") + t->Betalingskenmerk;
    return s;
}

std::vector<TTransactieRec> MutatieSelectie(const std::vector<TTransactieRec>& trans,
                                            const std::vector<int>& aangevinkt, int huidigId)
{
    auto zoek = [&](int id) -> const TTransactieRec* {
        for (const auto& t : trans)
            if (t.Id == id)
                return &t;
        return nullptr;
    };
    std::vector<TTransactieRec> uit;
    for (int id : aangevinkt)
        if (const auto* t = zoek(id))
            uit.push_back(*t);
    // Ticked ids that are not in the list are skipped, so this fallback also applies when none of
    // the ticks could be found. Id 0 means no current row.
    if (uit.empty() && huidigId != 0)
        if (const auto* t = zoek(huidigId))
            uit.push_back(*t);
    return uit;
}

bool HeeftOpenVoorstel(const TTransactieRec& t)
{
    return !t.VoorstelSoort.isEmpty() && t.Koppeling.isEmpty();
}

// ---------- split ----------

void TVerdeling::Begin(std::vector<TKandidaatRec> kandidaten, Currency bedrag)
{
    Kand = std::move(kandidaten);
    // The sign is dropped: money paid and money received are split in the same way.
    Totaal = Abs(bedrag);
    Aan.assign(Kand.size(), false);
    Handmatig.assign(Kand.size(), false);
    Bedrag.assign(Kand.size(), Currency());
    for (size_t i = 0; i < Kand.size(); ++i) {
        Aan[i] = Kand[i].InVoorstel;
        // A proposed line with an amount counts as manual, so Herbereken keeps the server's
        // figure; one without an amount is filled automatically.
        Handmatig[i] = Kand[i].InVoorstel && Kand[i].VoorstelBedrag > Currency();
        Bedrag[i] = Aan[i] ? Kand[i].VoorstelBedrag : Currency();
    }
}

void TVerdeling::Herbereken()
{
    Currency rest = Totaal;
    for (size_t i = 0; i < Kand.size(); ++i)
        if (Aan[i] && Handmatig[i])
            rest -= Bedrag[i];
    // With a total of 100, a manual line of 30 and automatic lines of 50 and 40 open, the rest of
    // 70 gives 50 and then 20. The floor of zero keeps a line from going negative when the manual
    // lines exceed the total.
    for (size_t i = 0; i < Kand.size(); ++i)
        if (Aan[i] && !Handmatig[i]) {
            Bedrag[i] = std::max(std::min(Kand[i].Bedrag, rest), Currency());
            rest -= Bedrag[i];
        }
}

Currency TVerdeling::Rest() const
{
    Currency r = Totaal;
    for (size_t i = 0; i < Kand.size(); ++i)
        if (Aan[i])
            r -= Bedrag[i];
    return r;
}

QString TVerdeling::RestTekst() const
{
    const Currency r = Rest();
    if (Abs(r) < HalveCent)
        return QStringLiteral("Alles verdeeld.");
    if (r > Currency())
        return QStringLiteral("Nog niet verdeeld: ") + EuroTekst(r)
               + QStringLiteral(" (vink nog iets aan of kies een grootboekrekening).");
    return QStringLiteral("Er is ") + EuroTekst(-r) + QStringLiteral(" te veel verdeeld.");
}

void TVerdeling::Klik(int i)
{
    if (i < 0 || i >= int(Kand.size()))
        return;
    Aan[size_t(i)] = !Aan[size_t(i)];
    // A line ticked by a click is filled automatically.
    Handmatig[size_t(i)] = false;
    Herbereken();
}

bool TVerdeling::ZetBedrag(int i, const QString& tekst)
{
    if (i < 0 || i >= int(Kand.size()))
        return false;
    Currency b;
    // The text is read into a local first, so a refused entry leaves the split untouched.
    if (!LeesEuro(tekst, b) || b < Currency())
        return false;
    const bool positief = b > Currency();
    Aan[size_t(i)] = positief;
    Handmatig[size_t(i)] = positief;
    Bedrag[size_t(i)] = b;
    Herbereken();
    return true;
}

QStringList TVerdeling::Rij(int i) const
{
    // The index is not checked here, unlike in Klik: i must lie within Kand.
    const auto& k = Kand[size_t(i)];
    QString soort = QStringLiteral("Rekening");
    if (k.Soort.compare(QStringLiteral("factuur"), Qt::CaseInsensitive) == 0)
        soort = QStringLiteral("Factuur");
    else if (k.Soort.compare(QStringLiteral("inkoop"), Qt::CaseInsensitive) == 0)
        soort = QStringLiteral("Inkoop");
    const bool aan = Aan[size_t(i)];
    return {aan ? QStringLiteral("☑") : QStringLiteral("☐"), soort, k.Tekst, DatumTekst(k.Datum),
            EuroTekst(k.Bedrag), QString::number(k.Score), aan ? EuroTekst(Bedrag[size_t(i)]) : QString()};
}

QString TVerdeling::Regels(int rekeningId, std::vector<TVerdeelRegel>& regels) const
{
    regels.clear();
    const Currency r = Rest();
    if (r < -HalveCent)
        return QStringLiteral("Er is meer verdeeld dan het bedrag van de mutatie.");
    if (r > HalveCent && rekeningId == 0)
        return QStringLiteral("Er is nog %1 niet verdeeld. Vink nog een factuur aan of kies een grootboekrekening "
                              "voor het restant.")
            .arg(EuroTekst(r));
    // Ticked lines that received nothing are left out.
    for (size_t i = 0; i < Kand.size(); ++i)
        if (Aan[i] && Bedrag[i] > Currency())
            regels.push_back({Kand[i].Soort, Kand[i].Id, Bedrag[i]});
    // The rest goes to the ledger account, so the lines add up to the total: with 100 to split and
    // 97.50 on an invoice, a line of 2.50 is added.
    if (r > HalveCent)
        regels.push_back({QStringLiteral("rekening"), rekeningId, r});
    // Reached when there is neither a filled line nor a rest to book, as with a zero amount.
    if (regels.empty())
        return QStringLiteral("Kies minstens één factuur of een grootboekrekening.");
    return {};
}
