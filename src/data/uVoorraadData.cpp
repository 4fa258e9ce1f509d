/*
 * Turns stock screens' requests into server calls and the answers into plain records. Simple lists
 * come as entities through TClientSession's Client() with an OData query; locations, levels,
 * packing slips and corrections go through its Voorraad() service. No state is kept here: calls
 * that change a slip give back either its id, a text or the whole updated slip, and the caller
 * must take that over. Files travel as Base64 text in both directions. The remark "herhaalbaar"
 * marks calls that may be sent again without a second effect, so a call without it needs care
 * before any retry.
 */
#include "uVoorraadData.h"
#include "uSamenvoegen.h"

#include "uClientSession.h"
#include "uEntities.h"
#include "uFout.h"
#include "uServiceInterfacesInkoop.h"

#include <algorithm>
#include <cmath>

namespace {

// The fields the screens change one by one; the server's generic field
// writer is not opened any wider than that.
constexpr std::array<const char16_t*, 5> WijzigbareVelden = {u"ArtikelSoort", u"GroepId", u"Factor", u"Adviesprijs",
                                                             u"PrijsVast"};

// Works for any entity with an Id and a Naam. The server does the filtering and sorting through
// the query, and the loop keeps that order, so a choice list shows the rows as they came.
template <class E>
std::vector<TRefRec> RefsVan(const QString& query)
{
    const std::vector<E> lijst = TClientSession::Instance().Client().List<E>(query);
    std::vector<TRefRec> uit;
    uit.reserve(lijst.size());
    for (const E& e : lijst)
        uit.push_back({e.Id, e.Naam});
    return uit;
}

// A slip the service answered with, or a clear message when it sent none.
TPakbonRec PakbonUitInfo(const std::optional<TPakbonInfo>& info, const QString& zonder)
{
    // An empty answer becomes an EKvlFout here, so callers never receive a blank record that looks
    // like a new slip with Id 0.
    if (!info)
        throw EKvlFout(zonder);
    return TVoorraadData::PakbonRecVan(*info);
}

// Shared by the calls that change a slip and expect it back. Pakbon passes its own text, because
// there an empty answer means that the slip is gone.
const QString GeenPakbon = QStringLiteral("De server gaf geen pakbon terug.");

} // namespace

// The employee goes before the branch: location "Tas" with employee "Anna" and branch "Utrecht"
// reads "Tas (Anna)".
QString TLocatieRec::Omschrijving() const
{
    if (!MedewerkerNaam.isEmpty())
        return Naam + QStringLiteral(" (") + MedewerkerNaam + u')';
    // Case is ignored, so a location "Utrecht" at branch "utrecht" stays "Utrecht" instead of
    // repeating the name in brackets.
    if (!VestigingNaam.isEmpty() && VestigingNaam.compare(Naam, Qt::CaseInsensitive) != 0)
        return Naam + QStringLiteral(" (") + VestigingNaam + u')';
    return Naam;
}

// The invoice link counts only after receipt: a slip that is not received reads "Concept" whatever
// its InkoopFactuurId.
QString TPakbonRec::StatusTekst() const
{
    if (!Ontvangen)
        return QStringLiteral("Concept");
    return InkoopFactuurId > 0 ? QStringLiteral("Ontvangen, gefactureerd") : QStringLiteral("Ontvangen");
}

// Base64 holds only ASCII characters, so the Latin-1 conversion loses nothing. Document does the
// reverse.
QString TVoorraadData::BytesNaarBase64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Copies all that the screens show. SlaLocatieOp sends only part of it back, so a field added here
// is not saved until it is added there too.
TLocatieRec TVoorraadData::LocatieRecVan(const TVoorraadLocatieInfo& info)
{
    TLocatieRec l;
    l.Id = info.Id;
    l.Naam = info.Naam;
    l.VestigingId = info.VestigingId;
    l.VestigingNaam = info.VestigingNaam;
    l.MedewerkerId = info.MedewerkerId;
    l.MedewerkerNaam = info.MedewerkerNaam;
    l.Hoofdlocatie = info.Hoofdlocatie;
    l.Standaard = info.Standaard;
    l.Volgorde = info.Volgorde;
    l.Actief = info.Actief;
    return l;
}

// The one place where a slip from the server becomes a record; the list, the single slip and the
// scan calls all pass through it. A new slip field has to be copied here to reach any of them.
TPakbonRec TVoorraadData::PakbonRecVan(const TPakbonInfo& info)
{
    TPakbonRec p;
    p.Id = info.Id;
    p.LeverancierId = info.LeverancierId;
    p.LeverancierNaam = info.LeverancierNaam;
    p.Pakbonnummer = info.Pakbonnummer;
    p.Bestelnummer = info.Bestelnummer;
    p.Datum = info.Datum;
    p.LocatieId = info.LocatieId;
    p.LocatieNaam = info.LocatieNaam;
    p.Ontvangen = info.Ontvangen;
    p.OntvangenOp = info.OntvangenOp;
    p.OntvangenDoor = info.OntvangenDoor;
    p.InkoopFactuurId = info.InkoopFactuurId;
    p.InkoopFactuurOmschrijving = info.InkoopFactuurOmschrijving;
    p.Notitie = info.Notitie;
    p.AantalRegels = info.AantalRegels;
    p.AantalStuks = info.AantalStuks;
    p.DocumentId = info.DocumentId;
    p.DocumentMimeType = info.DocumentMimeType;
    p.Waarschuwingen = info.Waarschuwingen;
    p.Regels.reserve(info.Regels.size());
    // The values are filled by position and must follow the member order of TPakbonRegelRec. Id,
    // Volgorde and ProductId are all int, so swapping two of them still compiles.
    for (const TPakbonRegelInfo& r : info.Regels)
        p.Regels.push_back({r.Id, r.Volgorde, r.ProductId, r.ProductNaam, r.Omschrijving, r.Artikelcode, r.Aantal,
                            r.Inkoopprijs});
    return p;
}

std::vector<TProduct> TVoorraadData::Producten()
{
    // Expanding Groep brings the group along in the same request. The list is sorted by name and
    // capped at 20000, so beyond that the last names drop off.
    return TClientSession::Instance().Client().List<TProduct>(QStringLiteral("$orderby=Naam&$expand=Groep&$top=20000"));
}

// Needs a valid date: an invalid QDate becomes empty text and leaves the filter without a value.
std::vector<TVoorraadMutatie> TVoorraadData::Mutaties(const QDate& vanaf)
{
    // Id puts movements with the same Datum in a fixed order, the highest Id first. Because the
    // newest come first, the cap of 50000 cuts off the oldest.
    return TClientSession::Instance().Client().List<TVoorraadMutatie>(
        QStringLiteral("$filter=Datum ge ") + vanaf.toString(QStringLiteral("yyyy-MM-dd")) +
        QStringLiteral("&$orderby=Datum desc,Id desc&$expand=Product,Locatie&$top=50000"));
}

std::vector<TRefRec> TVoorraadData::Groepen()
{
    return RefsVan<TArtikelGroep>(QStringLiteral("$filter=Actief eq true&$orderby=Volgorde,Naam"));
}

std::vector<double> TVoorraadData::BtwTarieven()
{
    // Sorted by the server, and the loop below keeps that order, so the result is ascending
    // without a sort here.
    const std::vector<TBtwTarief> tarieven =
        TClientSession::Instance().Client().List<TBtwTarief>(QStringLiteral("$orderby=Percentage"));
    std::vector<double> uit;
    // Percentages are doubles, so they are compared with a margin: 21, 21 and 9 give two rates,
    // and 21.0004 counts as 21.
    for (const TBtwTarief& t : tarieven) {
        // Each rate period counts once.
        const bool al = std::any_of(uit.begin(), uit.end(), [&](double p) { return std::abs(p - t.Percentage) < 0.001; });
        if (!al)
            uit.push_back(t.Percentage);
    }
    return uit;
}

// The merge lists the fields of the article card by name and label. GroepId, Factor, Adviesprijs
// and PrijsVast are not among them; those are changed one at a time through WijzigVeld. After a
// merge p is overwritten with the result, so the caller must go on with p and not with an older
// copy.
void TVoorraadData::Bewaar(TProduct& p, bool nieuw, const TProduct* geladen)
{
    TXDataClient& client = TClientSession::Instance().Client();
    // Tested first, so geladen plays no part for a new article.
    if (nieuw)
        client.Post(p);
    else if (geladen)
        // herhaalbaar: puts the article as shown over what the server holds now
        p = kvl::PutSamengevoegd(client, *geladen, p,
                                 {QStringLiteral("Het artikel"),
                                  {{QStringLiteral("Naam"), QStringLiteral("Naam")},
                                   {QStringLiteral("Barcode"), QStringLiteral("Barcode")},
                                   {QStringLiteral("ArtikelSoort"), QStringLiteral("Soort")},
                                   {QStringLiteral("Inkoopprijs"), QStringLiteral("Inkoopprijs")},
                                   {QStringLiteral("Verkoopprijs"), QStringLiteral("Verkoopprijs")},
                                   {QStringLiteral("BtwPercentage"), QStringLiteral("Btw")},
                                   {QStringLiteral("MinimumVoorraad"), QStringLiteral("Minimumvoorraad")},
                                   {QStringLiteral("Actief"), QStringLiteral("Actief")},
                                   {QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving")}}});
    else
        // geen samenvoegen: what a lost post made, just found
        client.Put(p); // herhaalbaar: puts the article as shown
}

void TVoorraadData::WijzigVeld(int productId, const QString& veld, const QString& waarde)
{
    // The comparison is exact and case-sensitive: "Factor" passes, "factor" is refused. Only the
    // name is checked here; the value goes to the server as it is.
    const bool toegestaan = std::any_of(WijzigbareVelden.begin(), WijzigbareVelden.end(),
                                        [&](const char16_t* v) { return veld == QStringView(v); });
    if (!toegestaan)
        throw EKvlFout(QStringLiteral("Het artikelveld \"%1\" kan niet gewijzigd worden.").arg(veld));
    // herhaalbaar: sets the field to the value given
    TClientSession::Instance().Voorraad().WijzigArtikelVeld(productId, veld, waarde);
}

// Takes the counted number, not the difference: with 12 in stock and 10 counted, pass 10 and not
// -2.
void TVoorraadData::Correctie(int productId, int nieuweVoorraad, const QString& reden)
{
    // herhaalbaar: sets the stock to the count typed
    TClientSession::Instance().Voorraad().VoorraadCorrectie(productId, nieuweVoorraad, reden);
}

QByteArray TVoorraadData::FotoBytes(const TProduct& p)
{
    return p.Foto.Inhoud();
}

QByteArray TVoorraadData::InfoBytes(const TProduct& p)
{
    return p.InfoDocument.Inhoud();
}

// The service takes text, hence the Base64. The type is passed on as the caller gives it and is
// not derived from the bytes.
void TVoorraadData::ZetFoto(int productId, const QString& mime, const QByteArray& bytes)
{
    // herhaalbaar: the picture replaces the one before
    TClientSession::Instance().Voorraad().ZetArtikelFoto(productId, mime, BytesNaarBase64(bytes));
}

void TVoorraadData::ZetInfo(int productId, const QString& naam, const QString& mime, const QByteArray& bytes)
{
    // herhaalbaar: the sheet replaces the one before
    TClientSession::Instance().Voorraad().ZetArtikelInfo(productId, naam, mime, BytesNaarBase64(bytes));
}

std::vector<TLocatieRec> TVoorraadData::Locaties(bool alleenActief)
{
    std::vector<TLocatieRec> uit;
    for (const TVoorraadLocatieInfo& l : TClientSession::Instance().Voorraad().Locaties(alleenActief))
        uit.push_back(LocatieRecVan(l));
    return uit;
}

// The arguments go by position, two flags and then the order number; int and bool convert
// silently, so a mix-up would compile. Branch and employee go by id only, and Hoofdlocatie is not
// sent.
int TVoorraadData::SlaLocatieOp(const TLocatieRec& l)
{
    return TClientSession::Instance().Voorraad().SlaLocatieOp(l.Id, l.Naam, l.VestigingId, l.MedewerkerId, l.Standaard,
                                                              l.Actief, l.Volgorde);
}

// The filters combine: Standen(0, 3, 0) asks for every product at location 3.
std::vector<TStandRec> TVoorraadData::Standen(int productId, int locatieId, int vestigingId)
{
    std::vector<TStandRec> uit;
    for (const TVoorraadStandInfo& s : TClientSession::Instance().Voorraad().Standen(productId, locatieId, vestigingId))
        uit.push_back({s.ProductId, s.ProductNaam, s.Barcode, s.LocatieId, s.LocatieNaam, s.VestigingNaam, s.Aantal,
                       s.MinimumVoorraad});
    return uit;
}

// The number is a quantity to move, not a resulting count as in CorrectieOpLocatie. Sending 5
// twice could therefore move 10, which is why this call is not marked repeatable.
QString TVoorraadData::Overboeken(int productId, int van, int naar, int aantal, const QString& notitie)
{
    return TClientSession::Instance().Voorraad().Overboeken(productId, van, naar, aantal, notitie);
}

QString TVoorraadData::CorrectieOpLocatie(int productId, int locatieId, int aantal, const QString& reden)
{
    // herhaalbaar: sets the count at the location to the one typed
    return TClientSession::Instance().Voorraad().CorrectieOpLocatie(productId, locatieId, aantal, reden);
}

std::vector<TRefRec> TVoorraadData::Vestigingen()
{
    return RefsVan<TVestiging>(QStringLiteral("$filter=Actief eq true&$orderby=Volgorde,Naam"));
}

std::vector<TRefRec> TVoorraadData::Medewerkers()
{
    return RefsVan<TMedewerker>(QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
}

std::vector<TRefRec> TVoorraadData::Leveranciers()
{
    return RefsVan<TLeverancier>(QStringLiteral("$orderby=Naam"));
}

std::vector<TPakbonRec> TVoorraadData::Pakbonnen(const QDateTime& van, const QDateTime& tot, int status,
                                                 int leverancierId)
{
    std::vector<TPakbonRec> uit;
    for (const TPakbonInfo& p : TClientSession::Instance().Voorraad().Pakbonnen(van, tot, status, leverancierId))
        uit.push_back(PakbonRecVan(p));
    return uit;
}

TPakbonRec TVoorraadData::Pakbon(int id)
{
    return PakbonUitInfo(TClientSession::Instance().Voorraad().Pakbon(id), QStringLiteral("Deze pakbon bestaat niet meer."));
}

int TVoorraadData::SlaPakbonOp(const TPakbonRec& p)
{
    // Only what the user edits; the server keeps receipt, invoice link,
    // counts, document and warnings itself.
    TPakbonInfo info;
    // Stays 0 for a new slip; the id returned at the end is then the one to use for later calls.
    info.Id = p.Id;
    info.LeverancierId = p.LeverancierId;
    info.LeverancierNaam = p.LeverancierNaam;
    info.Pakbonnummer = p.Pakbonnummer;
    info.Bestelnummer = p.Bestelnummer;
    info.Datum = p.Datum;
    info.LocatieId = p.LocatieId;
    info.Notitie = p.Notitie;
    info.Regels.reserve(p.Regels.size());
    // Lines keep their own Id and order number. ProductNaam is left out, since the product is
    // known by ProductId, and 0 there leaves the line unlinked.
    for (const TPakbonRegelRec& r : p.Regels) {
        TPakbonRegelInfo ri;
        ri.Id = r.Id;
        ri.Volgorde = r.Volgorde;
        ri.ProductId = r.ProductId;
        ri.Omschrijving = r.Omschrijving;
        ri.Artikelcode = r.Artikelcode;
        ri.Aantal = r.Aantal;
        ri.Inkoopprijs = r.Inkoopprijs;
        info.Regels.push_back(std::move(ri));
    }
    return TClientSession::Instance().Voorraad().SlaPakbonOp(info);
}

// Passes on the server's text unchanged. Only the id goes in, so a record the caller holds still
// shows the old receipt state until Pakbon reads it again; the same goes for Terugdraaien.
QString TVoorraadData::Ontvang(int id)
{
    return TClientSession::Instance().Voorraad().OntvangPakbon(id);
}

QString TVoorraadData::Terugdraaien(int id)
{
    return TClientSession::Instance().Voorraad().PakbonTerug(id);
}

void TVoorraadData::VerwijderPakbon(int id)
{
    TClientSession::Instance().Voorraad().VerwijderPakbon(id); // herhaalbaar: a slip gone stays gone
}

// With pakbonId 0 the Id in the returned slip is the only way to learn which concept was made, so
// later scans must use it.
TPakbonRec TVoorraadData::Scan(int pakbonId, int locatieId, const QString& naam, const QString& mime,
                               const QByteArray& bytes, bool lezen)
{
    return PakbonUitInfo(
        TClientSession::Instance().Voorraad().ScanPakbon(pakbonId, locatieId, naam, mime, BytesNaarBase64(bytes), lezen),
        GeenPakbon);
}

// Returns the whole slip after the scan, to replace the caller's copy. The call is not marked
// repeatable: a second send could count the goods twice.
TPakbonRec TVoorraadData::ScanArtikel(int pakbonId, const QString& code, int aantal)
{
    return PakbonUitInfo(TClientSession::Instance().Voorraad().PakbonScanArtikel(pakbonId, code, aantal), GeenPakbon);
}

TPakbonRec TVoorraadData::KoppelArtikel(int pakbonId, int regelId, int productId, const QString& nieuweNaam)
{
    return PakbonUitInfo(
        TClientSession::Instance().Voorraad().KoppelPakbonArtikel(pakbonId, regelId, productId, nieuweNaam), GeenPakbon);
}

QByteArray TVoorraadData::Document(int pakbonId)
{
    const QString tekst = TClientSession::Instance().Voorraad().PakbonDocument(pakbonId);
    // Empty text means that no document is stored; the caller gets an empty array, not an
    // exception.
    if (tekst.isEmpty())
        return {};
    return QByteArray::fromBase64(tekst.toLatin1());
}
