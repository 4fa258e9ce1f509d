#pragma once
// The one door of the client to the practice's server: server address,
// linked administration, device identity, token and logged-in user, the
// shared entity client and the raw JSON calls.

#include "uXDataClient.h"

#include <QString>
#include <memory>
#include <mutex>

class IBeschermdeOpslag;

// Where the session finds its settings; empty members take the defaults.
struct TSessieOmgeving {
    QString InstellingenBestand; // default: "tolmaren-client.ini" beside the program
    QString StandaardServer;     // default: the build's server endpoint
    std::shared_ptr<IBeschermdeOpslag> Bescherming; // default: the machine's
};

// One consistent view of what every request sends, for other threads.
struct TSessieStand {
    QString ServerUrl;
    QString Administratie;
    QString Token;
    QString ApparaatSoort;
    QString ApparaatId;
    QString ApparaatNaam;
};

class TClientSession {
public:
    // The process-wide session, created on the first call.
    static TClientSession& Instance();
    // Frees the process-wide session; the next Instance makes a new one.
    static void Release();
    // The surroundings the next Instance is created with.
    static void ZetOmgeving(TSessieOmgeving omgeving);

    explicit TClientSession(TSessieOmgeving omgeving = {});
    ~TClientSession();
    TClientSession(const TClientSession&) = delete;
    TClientSession& operator=(const TClientSession&) = delete;

    QString Token() const;
    QString VolledigeNaam() const;
    QString Rol() const;
    int MedewerkerId() const;
    QString MedewerkerNaam() const;
    QString LaatsteFout() const;
    QString ApparaatSoort() const;
    QString ApparaatId() const;
    QString ApparaatNaam() const;
    QString Administratie() const;
    QString MfaStap() const;
    QString MfaMethode() const;
    QString MfaMelding() const;
    bool SessieVerlopen() const;
    QString ServerUrl() const;
    // Changes only the field; StelServerIn also moves the entity client.
    void ZetServerUrl(const QString& url);
    bool VoorwaardenNodig() const;
    void ZetVoorwaardenNodig(bool nodig);
    TSessieStand Stand() const;

    // The shared entity client.
    TXDataClient& Client() { return *FClient; }
    // A proxy of any contract, through the entity client.
    template <class I>
    I Service()
    {
        return FClient->Service<I>();
    }

    // Raw JSON calls; a failure status raises the server's message.
    QString GetServiceJson(const QString& padEnQuery, int timeoutMs);
    QString PostServiceLang(const QString& pad, const QString& jsonBody, int timeoutMs);

    void StelServerIn(const QString& url, const QString& administratie);
    bool IsGekoppeld() const;
    void KoppelAdministratie(const QString& code);
    void Ontkoppel();
    bool OntwikkelModus() const;

    // ---- service getters ----

    // ---- operations on entities ----

    // ---- sign-in, two-step verification, log-out and onboarding ----

    QString StandaardServer() const { return FStandaardServer; }
    QString InstellingenBestand() const { return FInstellingenBestand; }

    // Headers of raw calls, from one view of the session.
    static void ZetBasisKoppen(THttpVerzoek& verzoek, const TSessieStand& stand);

protected:
    QString RuweAanroep(THttpVerb verb, const QString& pad, const QString& jsonBody, int timeoutMs);

    mutable std::mutex FSlot; // guards every field below
    std::unique_ptr<TXDataClient> FClient;
    QString FToken;
    QString FVolledigeNaam;
    QString FRol;
    int FMedewerkerId = 0;
    QString FMedewerkerNaam;
    QString FServerUrl;
    QString FLaatsteFout;
    QString FApparaatSoort;
    QString FApparaatId;
    QString FApparaatNaam;
    QString FAdministratie;
    bool FVoorwaardenNodig = false;
    QString FMfaStap;
    QString FMfaTicket;
    QString FMfaMethode;
    QString FMfaMelding;
    bool FSessieVerlopen = false;

    QString FStandaardServer;
    QString FInstellingenBestand;
};

// An OData string literal for an entity query: between single quotes, every
// quote doubled, percent-encoded so that "&", "#" and "+" stay inside.
QString ODataTekst(const QString& tekst);

// Device identity and the per-user folder.
QString GebruikersMap();
QString BepaalApparaatSoort();
QString LeesApparaatId();
QString LeesApparaatId(IBeschermdeOpslag& opslag);
QString ApparaatNaam();
QString LeesBeschermdId(IBeschermdeOpslag& opslag);
bool BewaarBeschermdId(IBeschermdeOpslag& opslag, const QString& id);
QString NieuwApparaatId();
QString AlleenAfdrukbaar(const QString& s);
