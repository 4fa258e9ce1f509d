#pragma once
// Price-calculation data access: the starting points, the cost build-up,
// cost and proposed prices of treatments and articles (all computed on the
// server) and the practice's business assets.

#include "uCurrency.h"
#include "uUitkomst.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

struct TPrijsUitgang {
    Currency GewenstInkomen;
    Currency OverigeKosten;
    int Werkweken = 0;
    double DagenPerWeek = 0;
    double UrenPerDag = 0;
    double Bezetting = 0; // percent
    Currency KmTarief;
    double KmAanHuis = 0;
    int ReistijdAanHuis = 0; // minutes
    double FactorStandaard = 0;
    QString AfrondingArtikel;     // rounding code
    QString AfrondingBehandeling; // rounding code
    int ProRataHandmatig = 0;     // -1: automatic
};

struct TPrijsOpbouw {
    Currency VasteLasten;
    Currency Afschrijvingen;
    Currency OverigeKosten;
    Currency GewenstInkomen;
    Currency TotaleKosten;
    double ProductieveUren = 0;
    Currency Uurtarief;
    int ProRataPercentage = 0;
    bool ProRataAutomatisch = false;
    int AantalVasteLasten = 0;
    int AantalBedrijfsmiddelen = 0;
    QString Toelichting;
};

struct TPrijsBeh {
    int Id = 0; // the treatment type
    QString Naam;
    int DuurMinuten = 0;
    double BtwPercentage = 0;
    Currency Arbeid;
    Currency Materiaal;
    Currency Reiskosten;
    Currency KostprijsSalon;
    Currency KostprijsAanHuis;
    Currency VoorstelSalon;
    Currency VoorstelAanHuis;
    Currency HuidigSalon;
    Currency HuidigAanHuis;
    int AantalMaterialen = 0;
    bool Actief = false;
};

struct TPrijsArt {
    int ProductId = 0;
    QString Naam;
    QString Barcode;
    int ArtikelSoort = 0;
    int GroepId = 0;
    QString GroepNaam;
    Currency Inkoopprijs;
    double BtwPercentage = 0;
    double ArtikelFactor = 0;
    double Factor = 0;
    QString FactorBron;
    Currency Adviesprijs;
    Currency Voorstel;
    Currency Huidig;
    double MargeVoorstel = 0;
    double MargeHuidig = 0;
    bool PrijsVast = false;
    bool Actief = false;
    QString Opmerking;
};

struct TPrijsMat {
    int Id = 0;
    int ProductId = 0;
    QString Naam;
    double Aantal = 0; // per treatment
    Currency KostenPerStuk;
    Currency Kosten;
};

// One business asset; Id 0 for a new one.
struct TMiddel {
    int Id = 0;
    QString Omschrijving;
    QDateTime Aanschafdatum;
    Currency Aanschafwaarde;
    Currency Restwaarde;
    int LevensduurJaren = 0;
    QString Notitie;
    bool Actief = false;
};

// Rounding codes of prices and their texts, by index.
inline constexpr std::array<const char16_t*, 6> AfrondingCodes = {u"geen", u"005", u"010", u"050", u"095", u"100"};
inline constexpr std::array<const char16_t*, 6> AfrondingTeksten = {
    u"Niet afronden (op centen)", u"Op 5 cent", u"Op 10 cent", u"Op 50 cent", u"Naar ,95", u"Op hele euro's"};

class TPrijsData {
public:
    TPrijsData() = delete;

    static TPrijsUitgang Uitgangspunten();
    static void ZetUitgangspunten(const TPrijsUitgang& u);
    static TPrijsOpbouw Opbouw();
    static std::vector<TPrijsBeh> Behandelingen();
    static std::vector<TPrijsArt> Artikelen();
    static std::vector<TPrijsMat> Materialen(int behandelingId);
    // Amount 0 removes the material.
    static void ZetMateriaal(int behandelingId, int productId, double aantal);
    // Id 0: the proposals of all active treatments.
    static QString NeemBehandelingOver(int behandelingId, bool salon, bool aanHuis);
    // Id 0: all active sales articles.
    static QString NeemArtikelOver(int productId);
    // Newest purchase first, then by description.
    static std::vector<TMiddel> Middelen();
    // `geladen`: the asset as the dialog loaded it; what another desk saved
    // since stays where the user left the field.
    static void BewaarMiddel(const TMiddel& m, const TMiddel* geladen = nullptr);
    // A new asset, made once: after a lost answer the next call of this
    // action with the same description finds the one made since and puts
    // m over it. Its id.
    static int NieuwMiddel(TSchrijfActie<int>& actie, const TMiddel& m);
    // An id that does not exist is ignored.
    static void VerwijderMiddel(int id);
};

// Index of a rounding code without regard to case; 0 for an unknown code.
int AfrondingIndex(const QString& code);
// Depreciation per year; 0 without a life or once written off.
double AfschrijvingPerJaar(const TMiddel& m);
double AfschrijvingPerJaar(const TMiddel& m, const QDate& vandaag);
