/*
 * Fetches the price calculation's figures and the business assets through the client session and
 * turns them into the plain structs the callers use. Starting points, cost build-up, treatments,
 * articles and materials go through the price service, while assets are read and written as
 * entities with the data client. Saving an existing asset merges three states: the record as
 * loaded, as edited and as now stored. Only the rounding index and the yearly depreciation are
 * worked out here.
 */
#include "uPrijsData.h"
#include "uSamenvoegen.h"
#include "uKlok.h"

#include "uClientSession.h"
#include "uDataHulp.h"
#include "uDatum.h"
#include "uEntities.h"
#include "uFout.h"
#include "uNakijken.h"
#include "uServiceInterfaces.h"

#include <algorithm>

using namespace DataHulp;

namespace {

// Takes the missing item as the middle of the message. Because it never returns, callers may use
// the answer directly after their check.
[[noreturn]] void GeenAntwoord(const QString& wat)
{
    throw EKvlFout(QStringLiteral("De server gaf geen ") + wat + QStringLiteral(" terug."));
}

} // namespace

TPrijsUitgang TPrijsData::Uitgangspunten()
{
    const auto i = TClientSession::Instance().Prijzen().Instellingen();
    if (!i)
        GeenAntwoord(QStringLiteral("uitgangspunten van de prijsberekening"));
    // Filled by position, so this order must equal the field order of TPrijsUitgang. Swapping two
    // neighbours of the same type would still compile and show the wrong figures; the other brace
    // lists in this file depend on their structs in the same way.
    return {i->GewenstInkomen, i->OverigeKosten,   i->Werkweken,        i->DagenPerWeek,     i->UrenPerDag,
            i->Bezetting,      i->KmTarief,        i->KmAanHuis,        i->ReistijdAanHuis,  i->FactorStandaard,
            i->AfrondingArtikel, i->AfrondingBehandeling, i->ProRataHandmatig};
}

// Sends the whole set, not just the changes. Start from what Uitgangspunten returned, because a
// field left at its default is sent as that default.
void TPrijsData::ZetUitgangspunten(const TPrijsUitgang& u)
{
    TPrijsInstellingen i;
    i.GewenstInkomen = u.GewenstInkomen;
    i.OverigeKosten = u.OverigeKosten;
    i.Werkweken = u.Werkweken;
    i.DagenPerWeek = u.DagenPerWeek;
    i.UrenPerDag = u.UrenPerDag;
    i.Bezetting = u.Bezetting;
    i.KmTarief = u.KmTarief;
    i.KmAanHuis = u.KmAanHuis;
    i.ReistijdAanHuis = u.ReistijdAanHuis;
    i.FactorStandaard = u.FactorStandaard;
    i.AfrondingArtikel = u.AfrondingArtikel;
    i.AfrondingBehandeling = u.AfrondingBehandeling;
    i.ProRataHandmatig = u.ProRataHandmatig;
    TClientSession::Instance().Prijzen().ZetInstellingen(i); // herhaalbaar: puts the settings as shown
}

TPrijsOpbouw TPrijsData::Opbouw()
{
    const auto o = TClientSession::Instance().Prijzen().Kostenopbouw();
    if (!o)
        GeenAntwoord(QStringLiteral("kostenopbouw"));
    return {o->VasteLasten,       o->Afschrijvingen,     o->OverigeKosten,     o->GewenstInkomen,
            o->TotaleKosten,      o->ProductieveUren,    o->Uurtarief,         o->ProRataPercentage,
            o->ProRataAutomatisch, o->AantalVasteLasten, o->AantalBedrijfsmiddelen, o->Toelichting};
}

// Copies the server's rows one for one in the order received; no rows gives an empty list.
std::vector<TPrijsBeh> TPrijsData::Behandelingen()
{
    const auto lijst = TClientSession::Instance().Prijzen().Behandelingen();
    std::vector<TPrijsBeh> uit;
    uit.reserve(lijst.size());
    for (const auto& b : lijst)
        uit.push_back({b.BehandelingTypeId, b.Naam, b.DuurMinuten, b.BtwPercentage, b.Arbeid, b.Materiaal,
                       b.Reiskosten, b.KostprijsSalon, b.KostprijsAanHuis, b.VoorstelSalon, b.VoorstelAanHuis,
                       b.HuidigSalon, b.HuidigAanHuis, b.AantalMaterialen, b.Actief});
    return uit;
}

std::vector<TPrijsArt> TPrijsData::Artikelen()
{
    const auto lijst = TClientSession::Instance().Prijzen().Artikelen();
    std::vector<TPrijsArt> uit;
    uit.reserve(lijst.size());
    for (const auto& a : lijst)
        uit.push_back({a.ProductId, a.Naam, a.Barcode, a.ArtikelSoort, a.GroepId, a.GroepNaam, a.Inkoopprijs,
                       a.BtwPercentage, a.ArtikelFactor, a.Factor, a.FactorBron, a.Adviesprijs, a.Voorstel, a.Huidig,
                       a.MargeVoorstel, a.MargeHuidig, a.PrijsVast, a.Actief, a.Opmerking});
    return uit;
}

std::vector<TPrijsMat> TPrijsData::Materialen(int behandelingId)
{
    const auto lijst = TClientSession::Instance().Prijzen().Materialen(behandelingId);
    std::vector<TPrijsMat> uit;
    uit.reserve(lijst.size());
    for (const auto& m : lijst)
        uit.push_back({m.Id, m.ProductId, m.Naam, m.Aantal, m.KostenPerStuk, m.Kosten});
    return uit;
}

void TPrijsData::ZetMateriaal(int behandelingId, int productId, double aantal)
{
    // herhaalbaar: sets the amount used
    TClientSession::Instance().Prijzen().ZetMateriaal(behandelingId, productId, aantal);
}

QString TPrijsData::NeemBehandelingOver(int behandelingId, bool salon, bool aanHuis)
{
    // herhaalbaar: sets the treatment's price to the one worked out
    return TClientSession::Instance().Prijzen().NeemBehandelingOver(behandelingId, salon, aanHuis);
}

QString TPrijsData::NeemArtikelOver(int productId)
{
    // herhaalbaar: sets the article's price to the one worked out
    return TClientSession::Instance().Prijzen().NeemArtikelOver(productId);
}

std::vector<TMiddel> TPrijsData::Middelen()
{
    const std::vector<TBedrijfsmiddel> lijst = TClientSession::Instance().Client().List<TBedrijfsmiddel>(
        QStringLiteral("$orderby=Aanschafdatum desc,Omschrijving"));
    std::vector<TMiddel> uit;
    uit.reserve(lijst.size());
    // The entity holds a bare date and the struct a moment, so the date becomes the start of that
    // local day. An asset without a date keeps an invalid moment, and a missing note becomes an
    // empty text.
    for (const TBedrijfsmiddel& b : lijst)
        uit.push_back({b.Id, b.Omschrijving, b.Aanschafdatum.isValid() ? b.Aanschafdatum.startOfDay() : QDateTime(),
                       b.Aanschafwaarde, b.Restwaarde, b.LevensduurJaren, b.Notitie.value_or(QString()), b.Actief});
    return uit;
}

namespace {

// Copies the editable fields for both saving and creating; the Id is left alone, so a record read
// from the server keeps its identity.
void ZetVelden(TBedrijfsmiddel& b, const TMiddel& m)
{
    b.Omschrijving = m.Omschrijving;
    // Converted to local time before the date is taken: 23:00 UTC on 4 March is already 5 March in
    // the Netherlands. This reverses the start-of-day conversion in Middelen.
    b.Aanschafdatum = m.Aanschafdatum.isValid() ? m.Aanschafdatum.toLocalTime().date() : QDate();
    b.Aanschafwaarde = m.Aanschafwaarde;
    b.Restwaarde = m.Restwaarde;
    b.LevensduurJaren = m.LevensduurJaren;
    // An empty note is stored as no value, the counterpart of the reading in Middelen.
    b.Notitie = m.Notitie.isEmpty() ? std::nullopt : std::optional<QString>(m.Notitie);
    b.Actief = m.Actief;
}

} // namespace

void TPrijsData::BewaarMiddel(const TMiddel& m, const TMiddel* geladen)
{
    TXDataClient& client = TClientSession::Instance().Client();
    TBedrijfsmiddel b;
    const bool nieuw = m.Id <= 0;
    if (!nieuw) {
        // Starting from the stored record keeps whatever ZetVelden does not set. An asset deleted
        // in the meantime raises here instead of being made again.
        auto bestaand = client.Get<TBedrijfsmiddel>(m.Id);
        if (!bestaand)
            throw EKvlFout(QStringLiteral("Bedrijfsmiddel niet gevonden."));
        b = std::move(*bestaand);
    }
    // The record as the dialog loaded it: what the user left takes the server's value.
    const TBedrijfsmiddel nu = b;
    // The base of the merge: the stored record with the loaded values laid over it. Suppose the
    // dialog loaded a purchase value of 1000, the user left it, and another desk saved 1200: base
    // and edit both say 1000, so the 1200 stays. Without geladen the base equals the stored
    // record, and each difference in m counts as the user's change.
    TBedrijfsmiddel g = b;
    if (geladen)
        ZetVelden(g, *geladen);
    ZetVelden(b, m);
    if (nieuw)
        client.Post(b);
    else
        // herhaalbaar: an asset that exists: puts its fields
        kvl::PutSamengevoegd(client, g, b, nu,
                             {QStringLiteral("Het bedrijfsmiddel"),
                              {{QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving")},
                               {QStringLiteral("Aanschafdatum"), QStringLiteral("Aanschafdatum")},
                               {QStringLiteral("Aanschafwaarde"), QStringLiteral("Aanschafwaarde")},
                               {QStringLiteral("Restwaarde"), QStringLiteral("Restwaarde")},
                               {QStringLiteral("LevensduurJaren"), QStringLiteral("Levensduur (jaren)")},
                               {QStringLiteral("Notitie"), QStringLiteral("Notitie")},
                               {QStringLiteral("Actief"), QStringLiteral("Actief")}}});
}

int TPrijsData::NieuwMiddel(TSchrijfActie<int>& actie, const TMiddel& m)
{
    TBedrijfsmiddel b;
    ZetVelden(b, m);
    // The description is how an asset made by an earlier attempt is recognised, compared exactly
    // and with regard to case. The lambda holds its own copy of the text, so it does not depend on
    // b.
    return PostEenmaal(actie, m.Omschrijving, b,
                       [oms = b.Omschrijving](const TBedrijfsmiddel& x) { return x.Omschrijving == oms; });
}

void TPrijsData::VerwijderMiddel(int id)
{
    TXDataClient& client = TClientSession::Instance().Client();
    if (const auto b = client.Get<TBedrijfsmiddel>(id))
        client.Delete(*b); // herhaalbaar: deletes what the read found; gone stays gone
}

int AfrondingIndex(const QString& code)
{
    // The index also points into AfrondingTeksten, so both arrays must keep the same order: "095"
    // gives 4, the text for prices ending in ,95. An empty or unknown code falls back to 0, no
    // rounding.
    for (size_t i = 0; i < AfrondingCodes.size(); ++i)
        if (code.compare(QStringView(AfrondingCodes[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return 0;
}

double AfschrijvingPerJaar(const TMiddel& m)
{
    return AfschrijvingPerJaar(m, Klok::Vandaag());
}

double AfschrijvingPerJaar(const TMiddel& m, const QDate& vandaag)
{
    // Also keeps the division below from dividing by zero.
    if (m.LevensduurJaren <= 0)
        return 0;
    // The purchase date counts as a local day. Bought on 29 February 2024 with a life of 5 years,
    // the asset is written off from 28 February 2029 on. If the date is not a real one, the end
    // test is skipped and the yearly amount goes on without an end.
    const QDate aanschaf = m.Aanschafdatum.isValid() ? m.Aanschafdatum.toLocalTime().date() : QDate();
    // addMonths clamps to the last day of a shorter month.
    if (kvl::IsEchteDatum(aanschaf) && vandaag >= aanschaf.addMonths(12 * m.LevensduurJaren))
        return 0;
    // Straight-line: 1200 bought, 200 left over and 5 years gives 200 a year. A residual value
    // above the purchase value gives 0, not a negative amount.
    const Currency rest = m.Aanschafwaarde - m.Restwaarde;
    return std::max(0.0, rest.NaarDouble()) / double(m.LevensduurJaren);
}
