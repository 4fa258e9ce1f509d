/*
 * Reads and edits purchase invoices and their lines for the edit screen, and supplies its choice
 * lists and the period grid. Headers and lines are read fresh from the server before a change, and
 * most edits are allowed only while the invoice is a concept. Saving a header or line merges three
 * copies: as loaded by the screen, as shown now and as the server has it. After a line is saved or
 * deleted, the service recomputes the invoice totals. The methods ending in Na and those starting
 * with Houdt look up afterwards whether an earlier create or change arrived.
 */
#include "uInkoopBewerkData.h"
#include "uSamenvoegen.h"
#include "uKlok.h"

#include "uClientSession.h"
#include "uDatum.h"
#include "uEntities.h"
#include "uFout.h"
#include "uInkoopData.h"
#include "uNakijken.h"
#include "uServiceInterfacesInkoop.h"

#include <QHash>
#include <algorithm>

namespace {

const QString CrLf = QStringLiteral("\r\n");
// What a new concept and a new line start with.
const QString NieuweFactuurNaam = QStringLiteral("Nieuwe factuur");
// Both names also serve as marks: NieuwNa and NieuweRegelNa recognise a fresh row by them, and
// NeemOver treats the invoice name as not yet filled in. Creating and comparing must therefore use
// the same constant.
const QString NieuweRegelNaam = QStringLiteral("Nieuwe regel");

QString DagTekst(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString OfLeeg(const std::optional<QString>& t)
{
    return t.value_or(QString());
}

// The first entity of a "$filter=Id eq n" query, or none.
template <class E>
std::optional<E> EersteMetId(int id)
{
    // Nothing is expanded here, so links of the returned entity are not loaded along with it. An
    // unknown id gives no value instead of an error, and the callers decide what that means.
    std::vector<E> lijst =
        TClientSession::Instance().Client().List<E>(QStringLiteral("$filter=Id eq ") + QString::number(id));
    if (lijst.empty())
        return std::nullopt;
    return std::move(lijst.front());
}

bool IsConcept(const TInkoopFactuur& f)
{
    return f.Status == TInkoopStatus::ikConcept;
}

// The supplier name as written on the invoice, else the linked supplier's.
QString LeverancierVan(const TInkoopFactuur& f)
{
    // The linked supplier's name is read from the entity itself, so the invoice must come from a
    // query that expands Leverancier, as LeesInkoopFactuur and Periode do.
    if (f.LeverancierNaam.isEmpty() && f.Leverancier.Heeft())
        return f.Leverancier.Waarde().Naam;
    return f.LeverancierNaam;
}

} // namespace

TInkoopFactuur TInkoopBewerkData::LeesInkoopFactuur(int id)
{
    std::vector<TInkoopFactuur> lijst = TClientSession::Instance().Client().List<TInkoopFactuur>(
        QStringLiteral("$filter=Id eq ") + QString::number(id) + QStringLiteral("&$expand=Leverancier"));
    if (lijst.empty())
        throw EKvlFout(QStringLiteral("Deze inkoopfactuur bestaat niet meer."));
    return std::move(lijst.front());
}

// Factuur is expanded so that BewaarRegel and VerwijderRegel can check the concept state from the
// line itself; Kostensoort and Product are expanded for the names RegelVan copies. Id settles the
// order of lines with the same Volgorde.
std::vector<TInkoopFactuurRegel> TInkoopBewerkData::LeesInkoopRegels(int id)
{
    return TClientSession::Instance().Client().List<TInkoopFactuurRegel>(
        QStringLiteral("$filter=Factuur/Id eq ") + QString::number(id) +
        QStringLiteral("&$orderby=Volgorde,Id&$expand=Factuur,Kostensoort,Product"));
}

// Rounds to whole cents, halves to the even cent. 1.2350 is 12350 units: 123 cents, remainder 50,
// odd, so it becomes 1.24. 1.2450 gives 124 cents, remainder 50, even, so it stays 1.24.
Currency TInkoopBewerkData::RondInkoopBedrag(Currency x)
{
    // Whole cents are 100 units; the remainder keeps the sign of the amount.
    const qint64 e = x.Eenheden();
    qint64 centen = e / 100;
    const qint64 rest = e % 100;
    // Compared with 0 and not with 1, because the remainder of a negative odd number is -1. So
    // -1.2350 gives -123 cents and remainder -50, and goes to -1.24.
    const bool oneven = centen % 2 != 0;
    if (rest > 50 || (rest == 50 && oneven))
        ++centen;
    else if (rest < -50 || (rest == -50 && oneven))
        --centen;
    return Currency::VanEenheden(centen * 100);
}

// Text of only spaces becomes null, not an empty string. Trimming comes before the cut, so leading
// spaces do not use up the `n` characters.
std::optional<QString> TInkoopBewerkData::TekstOfNull(const QString& tekst, int n)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t.left(n);
}

std::vector<TInkoopKeuze> TInkoopBewerkData::Leveranciers()
{
    const std::vector<TLeverancier> lijst = TClientSession::Instance().Client().List<TLeverancier>(
        QStringLiteral("$filter=Actief eq true&$orderby=Naam&$expand=StandaardKostensoort"));
    std::vector<TInkoopKeuze> uit;
    uit.reserve(lijst.size());
    for (const TLeverancier& l : lijst) {
        TInkoopKeuze k;
        k.Id = l.Id;
        k.Naam = l.Naam;
        k.TermijnDagen = l.BetaaltermijnDagen;
        // The default cost type's deduction goes before the supplier's own, which counts only when
        // no cost type is linked. KostensoortId then keeps its initial value.
        if (l.StandaardKostensoort.Heeft()) {
            const TKostensoort& ks = l.StandaardKostensoort.Waarde();
            k.KostensoortId = ks.Id;
            k.AftrekType = int(ks.StandaardAftrekType);
        } else {
            k.AftrekType = int(l.StandaardAftrekType);
        }
        uit.push_back(std::move(k));
    }
    return uit;
}

std::vector<TInkoopKeuze> TInkoopBewerkData::Kostensoorten()
{
    const std::vector<TKostensoort> lijst = TClientSession::Instance().Client().List<TKostensoort>(
        QStringLiteral("$filter=Actief eq true&$orderby=Volgorde,Naam"));
    std::vector<TInkoopKeuze> uit;
    uit.reserve(lijst.size());
    for (const TKostensoort& ks : lijst) {
        TInkoopKeuze k;
        k.Id = ks.Id;
        k.Naam = ks.Naam;
        k.AftrekType = int(ks.StandaardAftrekType);
        k.BtwPercentage = ks.StandaardBtwPercentage;
        uit.push_back(std::move(k));
    }
    return uit;
}

std::vector<TInkoopKeuze> TInkoopBewerkData::Artikelen()
{
    const std::vector<TProduct> lijst =
        TClientSession::Instance().Client().List<TProduct>(QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
    std::vector<TInkoopKeuze> uit;
    uit.reserve(lijst.size());
    for (const TProduct& p : lijst) {
        TInkoopKeuze k;
        k.Id = p.Id;
        k.Naam = p.Naam;
        k.AftrekType = int(p.AftrekType);
        k.BtwPercentage = p.BtwPercentage;
        uit.push_back(std::move(k));
    }
    return uit;
}

// Turns a line as read into the screen's form, for both the line list and the period grid. Names
// of cost type and product are taken from the linked entities, so the query must expand both; an
// absent link leaves the id and name at their defaults.
TInkoopRegelBewerk TInkoopBewerkData::RegelVan(const TInkoopFactuurRegel& regel)
{
    TInkoopRegelBewerk r;
    r.Id = regel.Id;
    r.Omschrijving = regel.Omschrijving;
    r.Aantal = regel.Aantal;
    if (regel.Kostensoort.Heeft()) {
        r.KostensoortId = regel.Kostensoort.Id();
        r.Kostensoort = regel.Kostensoort.Waarde().Naam;
    }
    if (regel.Product.Heeft()) {
        r.ProductId = regel.Product.Id();
        r.Artikel = regel.Product.Waarde().Naam;
    }
    r.Excl = regel.BedragExclBtw;
    r.Btw = regel.BtwBedrag;
    r.BtwPercentage = regel.BtwPercentage;
    r.AftrekType = regel.AftrekType;
    return r;
}

TInkoopKop TInkoopBewerkData::Kop(int id)
{
    const TInkoopFactuur f = LeesInkoopFactuur(id);
    TInkoopKop k;
    k.Id = f.Id;
    if (f.Leverancier.Heeft())
        k.LeverancierId = f.Leverancier.Id();
    k.LeverancierNaam = LeverancierVan(f);
    k.Factuurnummer = OfLeeg(f.Factuurnummer);
    k.Omschrijving = OfLeeg(f.Omschrijving);
    k.Notitie = OfLeeg(f.Notitie);
    k.Factuurdatum = f.Factuurdatum;
    // A due date that is missing or not a real date is left unset in the header. BewaarKop does
    // the reverse and clears the server's field when the screen holds no real date.
    if (f.Vervaldatum && kvl::IsEchteDatum(*f.Vervaldatum))
        k.Vervaldatum = *f.Vervaldatum;
    k.Betaalwijze = f.Betaalwijze;
    k.AftrekType = f.AftrekType;
    k.Excl = f.TotaalExclBtw;
    k.Btw = f.TotaalBtw;
    k.Incl = f.TotaalInclBtw;
    k.Concept = IsConcept(f);
    // Costs a second query, but BewaarKop needs the count: only a header with 0 lines may write
    // its own totals.
    k.AantalRegels = int(LeesInkoopRegels(id).size());
    return k;
}

std::vector<TInkoopRegelBewerk> TInkoopBewerkData::Regels(int id)
{
    const std::vector<TInkoopFactuurRegel> lijst = LeesInkoopRegels(id);
    std::vector<TInkoopRegelBewerk> uit;
    uit.reserve(lijst.size());
    for (const TInkoopFactuurRegel& r : lijst)
        uit.push_back(RegelVan(r));
    return uit;
}

// The same conversion runs over the loaded and the shown header. Trimming, cutting and rounding
// thus affect both copies alike: a loaded note "abc " and an untouched "abc " both become "abc"
// and do not differ as if the user had edited it.
void TInkoopBewerkData::BewaarKop(const TInkoopKop& k, const TInkoopKop* geladen)
{
    // The header's fields as the screen shows them, onto the invoice read.
    const auto ZetKop = [](TInkoopFactuur& f, const TInkoopKop& van) {
        // The note stands outside the concept check, so it can still be changed on an invoice that
        // is no longer a concept. The other fields are then left as read.
        f.Notitie = TekstOfNull(van.Notitie, 4000);
        if (IsConcept(f)) {
            std::optional<TLeverancier> lev;
            if (van.LeverancierId > 0)
                lev = EersteMetId<TLeverancier>(van.LeverancierId);
            // A supplier that is found decides both link and name, whatever name was typed. With
            // no id, or an id that no longer exists, the link is cleared and the typed name is
            // kept, at most 150 characters.
            if (lev) {
                f.Leverancier.Zet(*lev);
                f.LeverancierNaam = lev->Naam;
            } else {
                f.Leverancier.Wis();
                f.LeverancierNaam = van.LeverancierNaam.trimmed().left(150);
            }
            f.Factuurnummer = TekstOfNull(van.Factuurnummer, 60);
            f.Omschrijving = TekstOfNull(van.Omschrijving, 255);
            // The two dates differ: without a real invoice date the server's date stays, while
            // without a real due date the due date is removed.
            if (kvl::IsEchteDatum(van.Factuurdatum))
                f.Factuurdatum = van.Factuurdatum;
            if (kvl::IsEchteDatum(van.Vervaldatum))
                f.Vervaldatum = van.Vervaldatum;
            else
                f.Vervaldatum.reset();
            // A value the client does not know stays what the server has.
            if (van.Betaalwijze.IsBekend())
                f.Betaalwijze = van.Betaalwijze;
            if (van.AftrekType.IsBekend())
                f.AftrekType = van.AftrekType;
            // An invoice with lines keeps the totals the server computed.
            if (van.AantalRegels == 0) {
                // Each total is rounded on its own; the total including VAT is not derived from
                // the other two.
                f.TotaalExclBtw = RondInkoopBedrag(van.Excl);
                f.TotaalBtw = RondInkoopBedrag(van.Btw);
                f.TotaalInclBtw = RondInkoopBedrag(van.Incl);
            }
        }
    };
    const TInkoopFactuur nu = LeesInkoopFactuur(k.Id);
    // The invoice as the screen loaded it: what the user left takes the server's value.
    TInkoopFactuur g = nu;
    // Without a loaded header, `g` stays equal to the server's copy, so whatever the screen shows
    // differently from the server counts as a change.
    if (geladen)
        ZetKop(g, *geladen);
    TInkoopFactuur f = nu;
    ZetKop(f, k);
    // herhaalbaar: puts the header as shown
    kvl::PutSamengevoegd(TClientSession::Instance().Client(), g, f, nu,
                         {QStringLiteral("De inkoopfactuur"),
                          {{QStringLiteral("Notitie"), QStringLiteral("Notitie")},
                           {QStringLiteral("LeverancierNaam"), QStringLiteral("Leverancier")},
                           {QStringLiteral("Leverancier"), QStringLiteral("Leverancier")},
                           {QStringLiteral("Factuurnummer"), QStringLiteral("Factuurnummer")},
                           {QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving")},
                           {QStringLiteral("Factuurdatum"), QStringLiteral("Factuurdatum")},
                           {QStringLiteral("Vervaldatum"), QStringLiteral("Vervaldatum")},
                           {QStringLiteral("Betaalwijze"), QStringLiteral("Betaalwijze")},
                           {QStringLiteral("TotaalExclBtw"), QStringLiteral("Totaal excl. btw")},
                           {QStringLiteral("TotaalBtw"), QStringLiteral("Btw")},
                           {QStringLiteral("TotaalInclBtw"), QStringLiteral("Totaal incl. btw")}}});
}

// Creates a manual concept dated today under the placeholder name. The id is read from the entity
// after Post. A repeated call makes another invoice, so after a lost answer NieuwNa has to look
// first.
int TInkoopBewerkData::Nieuw()
{
    TInkoopFactuur f;
    f.Status = TInkoopStatus::ikConcept;
    f.Bron = TInkoopBron::ibHandmatig;
    f.Boekdatum = Klok::Nu();
    f.Factuurdatum = Klok::Vandaag();
    f.LeverancierNaam = NieuweFactuurNaam;
    f.AftrekType = TAftrekType::atGemengd;
    TClientSession::Instance().Client().Post(f);
    return f.Id;
}

std::optional<int> TInkoopBewerkData::NieuwNa(int naId)
{
    // Being newer is not enough: the row must also be a manual concept that still has the
    // placeholder name. One that has been renamed since is not found.
    for (const TInkoopFactuur& f : NaId<TInkoopFactuur>(naId))
        if (IsConcept(f) && f.Bron == TInkoopBron::ibHandmatig && f.LeverancierNaam == NieuweFactuurNaam)
            return f.Id;
    return std::nullopt;
}

void TInkoopBewerkData::Verwijder(int id)
{
    const TInkoopFactuur f = LeesInkoopFactuur(id);
    // Checked before the documents are unlinked, so that a refused deletion leaves them attached.
    if (!IsConcept(f))
        throw EKvlFout(QStringLiteral("Alleen een concept kan verwijderd worden."));
    // Unlinked first, so that the documents survive the invoice.
    IInkoopService dienst = TClientSession::Instance().Inkoop();
    for (const TInkoopDocumentInfo& d : dienst.Documenten(id))
        dienst.KoppelDocument(d.Id, 0); // herhaalbaar: unlinks the document; unlinked stays unlinked
    TClientSession::Instance().Client().Delete(f); // herhaalbaar: an invoice gone stays gone
}

int TInkoopBewerkData::NieuweRegel(int factuurId)
{
    const TInkoopFactuur f = LeesInkoopFactuur(factuurId);
    if (!IsConcept(f))
        throw EKvlFout(QStringLiteral("Regels toevoegen kan alleen bij een concept."));
    const int n = int(LeesInkoopRegels(factuurId).size());
    std::optional<TKostensoort> standaard;
    if (f.Leverancier.Heeft()) {
        // Read separately because LeesInkoopFactuur expands the supplier but not the supplier's
        // default cost type, which is needed here.
        const std::vector<TLeverancier> lev = TClientSession::Instance().Client().List<TLeverancier>(
            QStringLiteral("$filter=Id eq ") + QString::number(f.Leverancier.Id()) +
            QStringLiteral("&$expand=StandaardKostensoort"));
        if (!lev.empty() && lev.front().StandaardKostensoort.Heeft())
            standaard = lev.front().StandaardKostensoort.Waarde();
    }
    TInkoopFactuurRegel r;
    r.Factuur.ZetId(f.Id);
    r.Volgorde = n + 1;
    r.Omschrijving = NieuweRegelNaam;
    r.Aantal = 1;
    // A default cost type supplies link, deduction and VAT rate together. Otherwise the line takes
    // the invoice's deduction and 21 percent, with no cost type.
    if (standaard) {
        r.Kostensoort.Zet(*standaard);
        r.AftrekType = standaard->StandaardAftrekType;
        r.BtwPercentage = standaard->StandaardBtwPercentage;
    } else {
        r.AftrekType = f.AftrekType;
        r.BtwPercentage = 21;
    }
    r.BedragExclBtw = Currency();
    r.BtwBedrag = Currency();
    TClientSession::Instance().Client().Post(r);
    return r.Id;
}

std::optional<int> TInkoopBewerkData::NieuweRegelNa(int factuurId, int naId)
{
    // Lines come by Volgorde and then Id, so with several matches the first in that order is
    // returned, not the one with the highest id. A line whose description was changed no longer
    // matches.
    for (const TInkoopFactuurRegel& r : LeesInkoopRegels(factuurId))
        if (r.Id > naId && r.Omschrijving == NieuweRegelNaam)
            return r.Id;
    return std::nullopt;
}

void TInkoopBewerkData::BewaarRegel(int factuurId, const TInkoopRegelBewerk& r, const TInkoopRegelBewerk* geladen)
{
    std::vector<TInkoopFactuurRegel> regels = LeesInkoopRegels(factuurId);
    auto it = std::find_if(regels.begin(), regels.end(), [&](const TInkoopFactuurRegel& x) { return x.Id == r.Id; });
    if (it == regels.end())
        throw EKvlFout(QStringLiteral("Deze regel bestaat niet meer."));
    // The line's fields as the screen shows them, onto the line read.
    const auto zet = [](TInkoopFactuurRegel& doel, const TInkoopRegelBewerk& van) {
        // Runs inside the conversion, before anything is put, so a line of an invoice that is no
        // longer a concept is refused without a partial change. It relies on Factuur being
        // expanded by LeesInkoopRegels.
        if (doel.Factuur.Heeft() && !IsConcept(doel.Factuur.Waarde()))
            throw EKvlFout(QStringLiteral("De factuur is geboekt; regels wijzigen kan alleen bij een concept."));
        doel.Omschrijving = van.Omschrijving.trimmed().left(255);
        // A description of only spaces is stored as "Regel", so a saved line has some text to
        // show.
        if (doel.Omschrijving.isEmpty())
            doel.Omschrijving = QStringLiteral("Regel");
        doel.Aantal = van.Aantal;
        // An id that no longer exists leaves the link empty.
        doel.Kostensoort.Wis();
        if (van.KostensoortId > 0)
            if (auto ks = EersteMetId<TKostensoort>(van.KostensoortId))
                doel.Kostensoort.Zet(*ks);
        doel.Product.Wis();
        if (van.ProductId > 0)
            if (auto p = EersteMetId<TProduct>(van.ProductId))
                doel.Product.Zet(*p);
        doel.BedragExclBtw = RondInkoopBedrag(van.Excl);
        doel.BtwPercentage = van.BtwPercentage;
        doel.BtwBedrag = RondInkoopBedrag(van.Btw);
        if (van.AftrekType.IsBekend())
            doel.AftrekType = van.AftrekType;
    };
    // The line as the screen loaded it: what the user left takes the server's value.
    TInkoopFactuurRegel g = *it;
    // The loaded line passes through the same conversion as the shown one, so rounding, trimming
    // and the "Regel" fallback cause no difference between them. If none is given, the comparison
    // is with the server's line.
    if (geladen)
        zet(g, *geladen);
    TInkoopFactuurRegel regel = *it;
    zet(regel, r);
    // herhaalbaar: puts the line as shown
    kvl::PutSamengevoegd(TClientSession::Instance().Client(), g, regel, *it,
                         {QStringLiteral("De regel"),
                          {{QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving")},
                           {QStringLiteral("Aantal"), QStringLiteral("Aantal")},
                           {QStringLiteral("BedragExclBtw"), QStringLiteral("Bedrag excl. btw")},
                           {QStringLiteral("BtwPercentage"), QStringLiteral("Btw %")},
                           {QStringLiteral("BtwBedrag"), QStringLiteral("Btw")}}});
    // Must follow the put, because the totals are to be computed from the line as it now stands.
    TClientSession::Instance().Inkoop().Herbereken(factuurId); // herhaalbaar: recomputes the totals
}

void TInkoopBewerkData::VerwijderRegel(int factuurId, int regelId)
{
    const std::vector<TInkoopFactuurRegel> regels = LeesInkoopRegels(factuurId);
    auto it = std::find_if(regels.begin(), regels.end(), [&](const TInkoopFactuurRegel& x) { return x.Id == regelId; });
    // A line that is already gone is not an error, so the call can be repeated after a lost
    // answer.
    if (it == regels.end())
        return;
    if (it->Factuur.Heeft() && !IsConcept(it->Factuur.Waarde()))
        throw EKvlFout(QStringLiteral("Regels verwijderen kan alleen bij een concept."));
    TClientSession::Instance().Client().Delete(*it); // herhaalbaar: a line gone stays gone
    TClientSession::Instance().Inkoop().Herbereken(factuurId); // herhaalbaar: recomputes the totals
}

void TInkoopBewerkData::WijzigAftrek(int factuurId, int regelId, int aftrekType)
{
    // The number is used as an index into AftrekCodes below, so anything outside 0 to 2 is dropped
    // before that, without a message.
    if (aftrekType < 0 || aftrekType > 2)
        return;
    // herhaalbaar: sets the line's deduction
    TClientSession::Instance().Inkoop().WijzigAftrekType(factuurId, regelId,
                                                         QString::fromUtf16(AftrekCodes[size_t(aftrekType)]));
}

QString TInkoopBewerkData::KoppelArtikel(int factuurId, int regelId, int productId, double aantal)
{
    return TClientSession::Instance().Inkoop().KoppelArtikel(factuurId, regelId, productId, aantal, QString());
}

// Leaves the decision whether the line may be corrected to the service; there is no concept check
// here. Amounts are sent in whole cents, and HoudtCorrectie rounds the same way when it compares.
QString TInkoopBewerkData::CorrigeerRegel(int factuurId, const TInkoopRegelBewerk& r)
{
    return TClientSession::Instance().Inkoop().CorrigeerRegel(factuurId, r.Id, r.Omschrijving, r.KostensoortId,
                                                              RondInkoopBedrag(r.Excl), r.BtwPercentage,
                                                              RondInkoopBedrag(r.Btw));
}

// Tells from a fresh read whether the line has the product and quantity that KoppelArtikel was to
// set. The quantity must be exactly equal, and a line that is gone counts as not held.
bool TInkoopBewerkData::HoudtKoppeling(int factuurId, int regelId, int productId, double aantal)
{
    for (const TInkoopRegelBewerk& r : Regels(factuurId))
        if (r.Id == regelId)
            return r.ProductId == productId && r.Aantal == aantal;
    return false;
}

bool TInkoopBewerkData::HoudtCorrectie(int factuurId, const TInkoopRegelBewerk& r)
{
    // The wanted amounts are rounded before comparing. A correction of 12.345 is sent as 12.34, so
    // comparing it unrounded with the line would report that it had not arrived.
    for (const TInkoopRegelBewerk& x : Regels(factuurId))
        if (x.Id == r.Id)
            return x.Omschrijving == r.Omschrijving && x.KostensoortId == r.KostensoortId &&
                   x.Excl == RondInkoopBedrag(r.Excl) && x.BtwPercentage == r.BtwPercentage &&
                   x.Btw == RondInkoopBedrag(r.Btw);
    return false;
}

std::vector<TInkoopGridFactuur> TInkoopBewerkData::Periode(const QDate& van, const QDate& tot)
{
    const QString vanTekst = DagTekst(van);
    // The range is half open: for 1 to 31 January 2024 the filter asks from 2024-01-01 and before
    // 2024-02-01, so a moment later on the last day still falls inside.
    const QString totTekst = DagTekst(tot.addDays(1)); // Tot itself is included
    TXDataClient& client = TClientSession::Instance().Client();
    const std::vector<TInkoopFactuur> facturen = client.List<TInkoopFactuur>(
        QStringLiteral("$filter=Factuurdatum ge ") + vanTekst + QStringLiteral(" and Factuurdatum lt ") + totTekst +
        QStringLiteral("&$orderby=Factuurdatum desc,Id desc&$expand=Leverancier&$top=5000"));
    std::vector<TInkoopGridFactuur> uit;
    uit.reserve(facturen.size());
    // Maps an invoice id to its position in `uit`, so that each line finds its invoice without a
    // search through the whole list.
    QHash<int, size_t> rijVan;
    for (const TInkoopFactuur& f : facturen) {
        TInkoopGridFactuur g;
        g.Id = f.Id;
        g.Datum = f.Factuurdatum;
        if (f.Vervaldatum)
            g.Verval = *f.Vervaldatum;
        if (f.BetaaldOp)
            g.BetaaldOp = *f.BetaaldOp;
        g.Leverancier = LeverancierVan(f);
        g.Nummer = OfLeeg(f.Factuurnummer);
        g.Omschrijving = OfLeeg(f.Omschrijving);
        g.Notitie = OfLeeg(f.Notitie);
        g.GeboektDoor = OfLeeg(f.GeboektDoor);
        g.Excl = f.TotaalExclBtw;
        g.Btw = f.TotaalBtw;
        g.Incl = f.TotaalInclBtw;
        g.AftrekType = f.AftrekType;
        g.Betaalwijze = f.Betaalwijze;
        g.Status = f.Status;
        g.Bron = f.Bron;
        // Has to come before the push: the current size is the position the row is about to get, 0
        // for the first one.
        rijVan.insert(f.Id, uit.size());
        uit.push_back(std::move(g));
    }
    // All lines of the period in one query, joined by invoice id.
    const std::vector<TInkoopFactuurRegel> regels = client.List<TInkoopFactuurRegel>(
        QStringLiteral("$filter=Factuur/Factuurdatum ge ") + vanTekst + QStringLiteral(" and Factuur/Factuurdatum lt ") +
        totTekst + QStringLiteral("&$orderby=Volgorde,Id&$expand=Factuur,Kostensoort,Product&$top=50000"));
    for (const TInkoopFactuurRegel& r : regels) {
        if (!r.Factuur.Heeft())
            continue;
        // The two queries have their own limits and moments, so a line can belong to an invoice
        // that is not in the result. Such a line is skipped.
        const auto rij = rijVan.constFind(r.Factuur.Id());
        if (rij == rijVan.constEnd())
            continue;
        // Lines arrive sorted over the whole period; appending them keeps the Volgorde and Id
        // order within each invoice.
        uit[*rij].Regels.push_back(RegelVan(r));
    }
    return uit;
}

QString TInkoopBewerkData::Herkenning(int documentId)
{
    const std::optional<TInkoopDocument> d = EersteMetId<TInkoopDocument>(documentId);
    if (!d)
        throw EKvlFout(QStringLiteral("Deze bijlage bestaat niet meer."));
    // Both a missing moment and an invalid one give the "not yet recognised" text. The other
    // missing fields below simply show as empty.
    const QString herkendOp = d->HerkendOp && d->HerkendOp->isValid()
                                  ? d->HerkendOp->toString(QStringLiteral("dd-MM-yyyy HH:mm"))
                                  : QStringLiteral("(nog niet herkend)");
    return QStringLiteral("Herkend op: ") + herkendOp + CrLf + QStringLiteral("Door: ") + OfLeeg(d->HerkendDoor) +
           CrLf + CrLf + QStringLiteral("=== Gegevens (JSON) ===") + CrLf + OfLeeg(d->HerkenningJson) + CrLf + CrLf +
           QStringLiteral("=== Tekst van de bijlage ===") + CrLf + OfLeeg(d->OcrTekst);
}

QString TInkoopBewerkData::NeemOver(int factuurId, int documentId)
{
    TInkoopFactuur f = LeesInkoopFactuur(factuurId);
    if (!IsConcept(f))
        throw EKvlFout(QStringLiteral("Gegevens overnemen kan alleen bij een concept."));
    // herhaalbaar: reads the recognition; nothing is made
    const std::optional<TDocumentHerkenning> h = TClientSession::Instance().Inkoop().LeesDocumentIn(documentId, false);
    if (!h)
        throw EKvlFout(QStringLiteral("De server gaf geen gegevens van de bijlage terug."));
    // Determined before the header is changed, and used twice: to leave the totals of an invoice
    // with lines alone, and to say so in the closing text.
    const bool heeftRegels = !LeesInkoopRegels(factuurId).empty();
    // A supplier already linked is kept. A recognised id that no longer exists changes nothing
    // here, and the recognised name can still be used below.
    if (!f.Leverancier.Heeft() && h->LeverancierId > 0) {
        if (auto lev = EersteMetId<TLeverancier>(h->LeverancierId)) {
            f.Leverancier.Zet(*lev);
            f.LeverancierNaam = lev->Naam;
        }
    }
    const QString naam = f.LeverancierNaam.trimmed();
    // The placeholder counts as empty, in upper or lower case. A name typed by the user, or just
    // taken from the linked supplier, is not replaced by the recognised one.
    if ((naam.isEmpty() || naam.compare(NieuweFactuurNaam, Qt::CaseInsensitive) == 0) &&
        !h->LeverancierNaam.isEmpty())
        f.LeverancierNaam = h->LeverancierNaam;
    if ((!f.Factuurnummer || f.Factuurnummer->isEmpty()) && !h->Factuurnummer.isEmpty())
        f.Factuurnummer = h->Factuurnummer;
    // Unlike the number, a recognised date replaces what is there: Nieuw already fills in today,
    // so an empty field could not show that a date is still wanted.
    if (kvl::IsEchteDatum(h->Factuurdatum))
        f.Factuurdatum = h->Factuurdatum.date();
    if (!heeftRegels) {
        f.TotaalExclBtw = RondInkoopBedrag(h->TotaalExclBtw);
        f.TotaalBtw = RondInkoopBedrag(h->TotaalBtw);
        f.TotaalInclBtw = RondInkoopBedrag(h->TotaalInclBtw);
    }
    // geen samenvoegen: the invoice is read just above and only what it lacks is filled in
    TClientSession::Instance().Client().Put(f); // herhaalbaar: puts the header as read
    QString uit = QStringLiteral("Gegevens overgenomen en opgeslagen:") + CrLf + QStringLiteral("Leverancier: ") +
                  f.LeverancierNaam + CrLf + QStringLiteral("Factuurnummer: ") + OfLeeg(f.Factuurnummer) + CrLf +
                  QStringLiteral("Factuurdatum: ") +
                  (kvl::IsEchteDatum(f.Factuurdatum) ? f.Factuurdatum.toString(QStringLiteral("dd-MM-yyyy")) : QString()) +
                  CrLf +
                  QStringLiteral("Totaal incl. btw: ") + InkoopBedragTekst(h->TotaalInclBtw);
    if (heeftRegels)
        uit += CrLf + CrLf + QStringLiteral("De factuur heeft al regels; de totalen zijn niet overschreven.");
    return uit;
}

void TInkoopBewerkData::Koppel(int documentId, int factuurId)
{
    // herhaalbaar: sets the document's invoice
    TClientSession::Instance().Inkoop().KoppelDocument(documentId, factuurId);
}

// Invoice id 0 stands for no invoice, the same call that Verwijder makes for each document of an
// invoice.
void TInkoopBewerkData::Ontkoppel(int documentId)
{
    // herhaalbaar: unlinks the document; unlinked stays unlinked
    TClientSession::Instance().Inkoop().KoppelDocument(documentId, 0);
}
