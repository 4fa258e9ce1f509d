#pragma once
// Purchasing: the life of a purchase invoice after editing (reading,
// booking, back to concept, payment), its documents, the inbox of
// unlinked documents and the AI read-in of scans. The screen posts the
// read-in bodies itself on a pool task; building and parsing them touches
// no shared state.

#include "uCurrency.h"
#include "uKlok.h"
#include "uEnumeraties.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

struct TInkoopFactuur;

// Which invoices a period overview shows.
enum class TInkoopPeriode : int { ipConcept, ipTeBetalen, ipDitJaar };
// The stage of an invoice as the user sees it.
// isOnbekend: a status the client does not know; nothing may be done with it.
enum class TInkoopStand : int { isConcept, isGeboekt, isBetaald, isOnbekend };

struct TInkoopInfo {
    int Id = 0;
    QString Leverancier;
    QString Factuurnummer;
    QString Omschrijving;
    QDate Factuurdatum;
    QDate Vervaldatum; // invalid: none
    QDate BetaaldOp;   // invalid: unpaid
    Currency Excl;
    Currency Btw;
    Currency Totaal;
    TInkoopStand Stand = TInkoopStand::isConcept;
    QString Betaalwijze;
    QString Bron;

    // Booked, with a due date before today; due today is not yet overdue.
    bool Vervallen(const QDate& vandaag = Klok::Vandaag()) const;
};

struct TInkoopRegelInfo {
    QString Omschrijving;
    QString Kostensoort;
    QString Artikel;
    double Aantal = 0;
    Currency Excl;
    Currency Btw;
    double BtwPercentage = 0;
};

// One stored document.
struct TInkoopBijlage {
    int Id = 0;
    int InkoopFactuurId = 0;
    QString Soort;
    QString Bestandsnaam;
    QString MimeType;
    QString Omschrijving;
    int Grootte = 0;
    QDateTime Ontvangen;
    bool MogelijkDubbel = false;
};

struct TInkoopDetail {
    TInkoopInfo Info;
    QString Notitie;
    QString GeboektDoor;
    std::vector<TInkoopRegelInfo> Regels;
    std::vector<TInkoopBijlage> Bijlagen;
};

// The result of a read-in.
struct THerkenningInfo {
    int DocumentId = 0;
    int InkoopFactuurId = 0;    // the concept the server made, 0 when none
    int DubbelVanFactuurId = 0; // an invoice this one seems to duplicate
    int AantalRegels = 0;
    QString Leverancier;
    QString Factuurnummer;
    QString Waarschuwingen;
    bool NieuweLeverancier = false;
    bool IsKassabon = false;
    QDateTime Factuurdatum; // invalid: none
    Currency Totaal;

    // The summary shown after a read-in, lines joined by CR LF.
    QString Tekst() const;
};

// Payment choice when a purchase invoice is paid: the codes sent, and their
// display names in the same order.
inline constexpr std::array<const char16_t*, 5> InkoopBetaalCodes = {
    u"overschrijving", u"incasso", u"pin", u"contant", u"creditcard"};
inline constexpr std::array<const char16_t*, 5> InkoopBetaalNamen = {
    u"Overschrijving", u"Incasso", u"Pin", u"Contant", u"Creditcard"};
// The payment screen's name for the same labels.
inline constexpr const auto& InkoopBetaalKeuzes = InkoopBetaalNamen;
// VAT treatment choices of the master-data lists (cost types, suppliers,
// fixed costs), by TAftrekType. The stock screen's article card has its own
// longer texts: AftrekTypeNamenVoorraad in uVoorraadData.h.
inline constexpr std::array<const char16_t*, 3> AftrekTypeNamenInkoop = {
    u"Volledig terugvorderbaar", u"Niet aftrekbaar", u"Naar rato (pro-rata)"};

// The largest file taken as a document: 15 MB.
inline constexpr qint64 InkoopMaxBestand = 15728640;

class TInkoopData {
public:
    TInkoopData() = delete;

    static std::vector<TInkoopInfo> Lijst(TInkoopPeriode periode);
    static TInkoopDetail Detail(int id);
    static void Boek(int id);
    static void TerugNaarConcept(int id);
    // Betaalwijze: one of InkoopBetaalCodes.
    static void Betaald(int id, const QDate& datum, const QString& betaalwijze);
    // Id 0 stores the document unlinked; the new document's id.
    static int VoegBijlageToe(int id, const QByteArray& bytes, const QString& naam, const QString& mimeType,
                              const QString& omschrijving);
    static std::vector<TInkoopBijlage> Inbox();
    static void VerwijderBijlage(int documentId);
    static QByteArray BijlageInhoud(int documentId);
    static QString HerkenningStatus();

    // Bodies of "inkoop/ScanEnMaakConcept" and "inkoop/LeesDocumentIn".
    static QString ScanBody(const QByteArray& bytes, const QString& naam, const QString& mimeType);
    static QString InleesBody(int documentId);
    static THerkenningInfo HerkenningUitJson(const QString& json);

    // Supporting routines.
    static QString BytesAlsBase64(const QByteArray& bytes);
    static QString ScanSoort(const QString& mimeType);
    static TInkoopStand InkoopStandVan(TInkoopStatus status);
    static QString InkoopBetaalwijzeTekst(TInkoopBetaalwijze wijze);
    static QString InkoopBronTekst(TInkoopBron bron);
    static TInkoopInfo InkoopInfoVan(const TInkoopFactuur& f);
    static bool InkoopInPeriode(const TInkoopInfo& info, TInkoopPeriode periode,
                                const QDate& vandaag = Klok::Vandaag());
    // The search of an overview: supplier, number, description or amount.
    static bool InkoopFilterPast(const TInkoopInfo& info, const QString& filter);
};

// An amount as "0.00" with a decimal comma, no thousands separator
// ("-1234,50"), whatever the locale; halves away from zero.
QString InkoopBedragTekst(Currency bedrag);
// An amount as "€ #,##0.00" in Dutch form ("€ 1.234,50", "-€ 3,00"),
// whatever the locale; halves away from zero.
QString InkoopEuroTekst(Currency bedrag);
