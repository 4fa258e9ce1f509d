#pragma once
// Purchase-invoice editing: the grid and the edit dialog of purchase
// invoices. A concept is freely editable; a booked invoice only takes its
// note, and VAT treatment, article links and line corrections go through
// the purchasing service.

#include "uCurrency.h"
#include "uEnumeraties.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

struct TInkoopFactuur;
struct TInkoopFactuurRegel;

// One entry of a choice list: a supplier, cost type or article.
struct TInkoopKeuze {
    int Id = 0;
    QString Naam;
    int AftrekType = 0;       // TAftrekType that a new line takes from it
    double BtwPercentage = 0; // 0 when the source has none
    int KostensoortId = 0;    // supplier: its default cost type, 0 if none
    int TermijnDagen = 0;     // supplier: payment term in days
};

// The header of one purchase invoice.
struct TInkoopKop {
    int Id = 0;
    int LeverancierId = 0; // 0 when no supplier entity is linked
    QString LeverancierNaam;
    QString Factuurnummer;
    QString Omschrijving;
    QString Notitie;
    QDate Factuurdatum;
    QDate Vervaldatum;   // invalid: none
    // Enumerations keep a value the client does not know, so that it goes
    // back unchanged.
    kvl::TEnumWaarde<TInkoopBetaalwijze> Betaalwijze;
    kvl::TEnumWaarde<TAftrekType> AftrekType;
    Currency Excl;
    Currency Btw;
    Currency Incl;
    bool Concept = false;
    int AantalRegels = 0; // lines the invoice had when read
};

// One invoice line.
struct TInkoopRegelBewerk {
    int Id = 0;
    QString Omschrijving;
    double Aantal = 0;
    int KostensoortId = 0;
    int ProductId = 0;
    QString Kostensoort;
    QString Artikel;
    Currency Excl;
    Currency Btw;
    double BtwPercentage = 0;
    kvl::TEnumWaarde<TAftrekType> AftrekType;
};

// One invoice row of the grid, with its lines.
struct TInkoopGridFactuur {
    int Id = 0;
    QDate Datum;
    QDate Verval;    // invalid: none
    QDate BetaaldOp; // invalid: unpaid
    QString Leverancier;
    QString Nummer;
    QString Omschrijving;
    QString Notitie;
    QString GeboektDoor;
    Currency Excl;
    Currency Btw;
    Currency Incl;
    kvl::TEnumWaarde<TAftrekType> AftrekType;
    kvl::TEnumWaarde<TInkoopBetaalwijze> Betaalwijze;
    kvl::TEnumWaarde<TInkoopStatus> Status;
    kvl::TEnumWaarde<TInkoopBron> Bron;
    std::vector<TInkoopRegelBewerk> Regels;
};

// Codes of the VAT treatment as the purchasing service takes them, in
// TAftrekType order.
inline constexpr std::array<const char16_t*, 3> AftrekCodes = {u"volledig", u"geen", u"rato"};
// Display texts of the VAT treatment in TAftrekType order.
inline constexpr std::array<const char16_t*, 3> AftrekTeksten = {
    u"Volledig terugvorderbaar", u"Niet aftrekbaar", u"Naar rato (pro-rata)"};
// Display texts of the purchase payment method in TInkoopBetaalwijze order.
inline constexpr std::array<const char16_t*, 6> InkoopBetaalwijzeTeksten = {
    u"(onbekend)", u"Overschrijving", u"Incasso", u"Pin", u"Contant", u"Creditcard"};
// The same texts under the name the master-data lists use.
inline constexpr const auto& InkoopBetaalwijzeNamen = InkoopBetaalwijzeTeksten;
// Display texts by TInkoopStatus.
inline constexpr std::array<const char16_t*, 3> InkoopStatusTeksten = {u"Concept", u"Geboekt", u"Betaald"};
// Display texts by TInkoopBron.
inline constexpr std::array<const char16_t*, 6> InkoopBronTeksten = {
    u"Handmatig", u"PDF", u"Foto", u"Kassabon", u"E-mail", u"Vaste last"};

class TInkoopBewerkData {
public:
    TInkoopBewerkData() = delete;

    // Shared steps.
    // The invoice with its supplier; raises "Deze inkoopfactuur bestaat
    // niet meer." when gone.
    static TInkoopFactuur LeesInkoopFactuur(int id);
    // Its lines in Volgorde, Id order, with invoice, cost type and product.
    static std::vector<TInkoopFactuurRegel> LeesInkoopRegels(int id);
    // To whole cents, halves to the even cent, on the fixed-point count.
    static Currency RondInkoopBedrag(Currency x);
    // Trimmed and cut to n characters; empty gives none.
    static std::optional<QString> TekstOfNull(const QString& tekst, int n);

    // Choice lists.
    static std::vector<TInkoopKeuze> Leveranciers();
    static std::vector<TInkoopKeuze> Kostensoorten();
    static std::vector<TInkoopKeuze> Artikelen();

    static TInkoopKop Kop(int id);
    static std::vector<TInkoopRegelBewerk> Regels(int id);
    // `geladen`: the header as the screen loaded it; what another desk saved
    // since stays where the user left the field.
    static void BewaarKop(const TInkoopKop& k, const TInkoopKop* geladen = nullptr);
    // A new manual concept; its id.
    static int Nieuw();
    // After a lost answer: the concept Nieuw makes, among the invoices above
    // naId; none when it is not there.
    static std::optional<int> NieuwNa(int naId);
    // Deletes a concept; its documents stay stored, unlinked.
    static void Verwijder(int id);
    static int NieuweRegel(int factuurId);
    // After a lost answer: the line NieuweRegel makes, among the invoice's
    // lines above naId; none when it is not there.
    static std::optional<int> NieuweRegelNa(int factuurId, int naId);
    // `geladen`: the line as the screen loaded it.
    static void BewaarRegel(int factuurId, const TInkoopRegelBewerk& r, const TInkoopRegelBewerk* geladen = nullptr);
    static void VerwijderRegel(int factuurId, int regelId);
    // Line 0: every line of the invoice. A treatment outside 0..2 does nothing.
    static void WijzigAftrek(int factuurId, int regelId, int aftrekType);
    static QString KoppelArtikel(int factuurId, int regelId, int productId, double aantal);
    // For lines of booked invoices; the server's text.
    static QString CorrigeerRegel(int factuurId, const TInkoopRegelBewerk& r);
    // After a lost answer: whether the stored line holds what KoppelArtikel
    // or CorrigeerRegel sent.
    static bool HoudtKoppeling(int factuurId, int regelId, int productId, double aantal);
    static bool HoudtCorrectie(int factuurId, const TInkoopRegelBewerk& r);
    // Invoices dated Van up to and including Tot, newest first, with lines.
    static std::vector<TInkoopGridFactuur> Periode(const QDate& van, const QDate& tot);
    // The read-in report of a stored document.
    static QString Herkenning(int documentId);
    // Takes the read-in data of a document into a concept; a summary.
    static QString NeemOver(int factuurId, int documentId);
    static void Koppel(int documentId, int factuurId);
    static void Ontkoppel(int documentId);

    // A line record of an entity line.
    static TInkoopRegelBewerk RegelVan(const TInkoopFactuurRegel& regel);
};
