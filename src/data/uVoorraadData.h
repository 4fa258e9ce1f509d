#pragma once
// Stock: products with photo and information document, movements, stock
// locations and levels, counts, transfers and packing slips. The server
// keeps the stock and does every booking; this unit reads and converts.

#include "uCurrency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

struct TProduct;
struct TVoorraadMutatie;
struct TVoorraadLocatieInfo;
struct TPakbonInfo;

// An article group, branch, employee or supplier for choice lists.
struct TRefRec {
    int Id = 0;
    QString Naam;
};

// A stock location.
struct TLocatieRec {
    int Id = 0; // 0 for a new one
    QString Naam;
    int VestigingId = 0;
    QString VestigingNaam;
    int MedewerkerId = 0; // the stock carried on home visits, 0 when none
    QString MedewerkerNaam;
    bool Hoofdlocatie = false;
    bool Standaard = false;
    bool Actief = false;
    int Volgorde = 0;

    // The name with the employee, else the branch when it differs.
    QString Omschrijving() const;
};

// The stock of one product on one location.
struct TStandRec {
    int ProductId = 0;
    QString ProductNaam;
    QString Barcode;
    int LocatieId = 0;
    QString LocatieNaam;
    QString VestigingNaam;
    int Aantal = 0;
    int MinimumVoorraad = 0;
};

struct TPakbonRegelRec {
    int Id = 0;
    int Volgorde = 0;
    int ProductId = 0; // 0 when not yet linked
    QString ProductNaam;
    QString Omschrijving;
    QString Artikelcode; // the supplier's article code or a scanned barcode
    int Aantal = 0;
    Currency Inkoopprijs;
};

struct TPakbonRec {
    int Id = 0; // 0 for a new one
    int LeverancierId = 0;
    QString LeverancierNaam;
    QString Pakbonnummer;
    QString Bestelnummer;
    QDateTime Datum;
    int LocatieId = 0; // the location that receives the goods
    QString LocatieNaam;
    bool Ontvangen = false;
    QDateTime OntvangenOp;
    QString OntvangenDoor;
    int InkoopFactuurId = 0; // 0 when none
    QString InkoopFactuurOmschrijving;
    QString Notitie;
    int AantalRegels = 0;
    int AantalStuks = 0;
    int DocumentId = 0; // stored photo or PDF, 0 when none
    QString DocumentMimeType;
    QString Waarschuwingen; // the server's remarks on a read-in
    std::vector<TPakbonRegelRec> Regels;

    QString StatusTekst() const;
};

// Display names of TMutatieSoort.
inline constexpr std::array<const char16_t*, 5> MutatieSoortNamen = {
    u"Inkoop", u"Verkoop", u"Correctie", u"Eigen gebruik", u"Overboeking"};
// VAT treatment of an article on the stock screen's article card, by
// TAftrekType. The master-data lists use the shorter AftrekTypeNamenInkoop
// of uInkoopData.h.
inline constexpr std::array<const char16_t*, 3> AftrekTypeNamenVoorraad = {
    u"100% belast (btw inkoop volledig aftrekbaar)", u"100% vrijgesteld (geen aftrek)",
    u"Gemengd (aftrek naar rato, pro-rata)"};

class TVoorraadData {
public:
    TVoorraadData() = delete;

    // All products, active and inactive, with their group, by name.
    static std::vector<TProduct> Producten();
    // Movements dated on or after Vanaf, newest first.
    static std::vector<TVoorraadMutatie> Mutaties(const QDate& vanaf);
    static std::vector<TRefRec> Groepen();
    // Distinct VAT percentages, ascending.
    static std::vector<double> BtwTarieven();
    // Posts a new article, or puts an existing one over what another desk
    // saved since `geladen` was loaded (`p` then holds what was sent);
    // without `geladen` (what a lost post made, just found) as it is.
    static void Bewaar(TProduct& p, bool nieuw, const TProduct* geladen = nullptr);
    // One product field by name, the value as text: "ArtikelSoort",
    // "GroepId", "Factor", "Adviesprijs" or "PrijsVast"; any other name is
    // refused before a request.
    static void WijzigVeld(int productId, const QString& veld, const QString& waarde);
    // Sets the product's total stock to a counted number.
    static void Correctie(int productId, int nieuweVoorraad, const QString& reden);
    static QByteArray FotoBytes(const TProduct& p);
    static QByteArray InfoBytes(const TProduct& p);
    static void ZetFoto(int productId, const QString& mime, const QByteArray& bytes);
    static void ZetInfo(int productId, const QString& naam, const QString& mime, const QByteArray& bytes);

    static std::vector<TLocatieRec> Locaties(bool alleenActief);
    // The location's id, new or existing.
    static int SlaLocatieOp(const TLocatieRec& l);
    // 0 for an id that is not filtered on.
    static std::vector<TStandRec> Standen(int productId, int locatieId, int vestigingId);
    static QString Overboeken(int productId, int van, int naar, int aantal, const QString& notitie);
    static QString CorrectieOpLocatie(int productId, int locatieId, int aantal, const QString& reden);

    static std::vector<TRefRec> Vestigingen();
    static std::vector<TRefRec> Medewerkers();
    // All suppliers, inactive ones included.
    static std::vector<TRefRec> Leveranciers();

    // Status: 0 all, 1 concepts, 2 received, 3 received without invoice;
    // LeverancierId 0 for all.
    static std::vector<TPakbonRec> Pakbonnen(const QDateTime& van, const QDateTime& tot, int status,
                                             int leverancierId);
    static TPakbonRec Pakbon(int id);
    // The stored slip's id.
    static int SlaPakbonOp(const TPakbonRec& p);
    static QString Ontvang(int id);
    static QString Terugdraaien(int id);
    static void VerwijderPakbon(int id);
    // Stores a photo or PDF of the slip (PakbonId 0 makes a new concept) and,
    // when Lezen, lets the server read its lines.
    static TPakbonRec Scan(int pakbonId, int locatieId, const QString& naam, const QString& mime,
                           const QByteArray& bytes, bool lezen);
    static TPakbonRec ScanArtikel(int pakbonId, const QString& code, int aantal);
    // ProductId 0 with a name makes a new product; without a name unlinks.
    static TPakbonRec KoppelArtikel(int pakbonId, int regelId, int productId, const QString& nieuweNaam);
    // The stored document; empty when there is none.
    static QByteArray Document(int pakbonId);

    // Supporting routines.
    static QString BytesNaarBase64(const QByteArray& bytes);
    static TLocatieRec LocatieRecVan(const TVoorraadLocatieInfo& info);
    static TPakbonRec PakbonRecVan(const TPakbonInfo& info);
};
