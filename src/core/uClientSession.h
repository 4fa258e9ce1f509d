#pragma once
// The one door of the client to the practice's server: server address,
// linked administration, device identity, token and logged-in user, the
// shared entity client and the raw JSON calls.

#include "uXDataClient.h"

#include <QString>
#include <future>
#include <memory>
#include <mutex>

class IBeschermdeOpslag;
struct TKlant;      // uEntities.h
struct TBtwTarief;  // uEntities.h
struct TLoginResult;
struct TReisDag;
enum class TRecht : int;

// One practice that an e-mail address may use at onboarding.
struct TStartKeuze {
    QString Code;           // administration code
    QString Naam;           // practice name
    QString Gebruikersnaam; // the user name to log in with
};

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
    // Waits for the shared thread pool first. Not from a pool thread.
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
    // Why the settings file's "OntwikkelUrl" was not used (plain http to
    // another machine would carry the password in clear): the text to tell
    // the user; empty when there was nothing to refuse.
    QString GeweigerdAdresMelding() const { return FGeweigerdAdresMelding; }

    // ---- service getters ----
    // A new proxy of the contract each time; include the contract's header
    // (uServiceInterfaces*.h) to call it. Defined in uServiceInterfaces.cpp
    // so that this header stays light.
    class IAuthService Auth();
    class IAgendaService Agenda();
    class IFactuurService Facturen();
    class IRapportService Rapporten();
    class IDossierService Dossier();
    class IDeclaratieService Declaratie();
    class IPinService Pin();
    class IRoosterService Rooster();
    class IAiService Ai();
    class IInkoopService Inkoop();
    class ISpraakService Spraak();
    class IGrootboekService Grootboek();
    class IVoorraadService Voorraad();
    class IPrijsService Prijzen();
    class IBankService Bank();
    class IReisService Reizen();
    class IRiabFormulierService RiabFormulieren();
    class IMarketingService Marketing();
    class IZorgMailService ZorgMail();
    class IVoorwaardenService Voorwaarden();

    // ---- operations on entities ----
    // (TKlant and TBtwTarief: include uEntities.h to call these.)
    // Active clients of whom surname, first name, place, telephone, mobile
    // or e-mail contains the term (an empty term: the first 200 active
    // clients), by surname and first name, at most 200.
    std::vector<TKlant> ZoekKlanten(const QString& zoekterm);
    // Per tariff code (without regard to case) the tariff in force today, in
    // the order in which the codes first appear, newest first.
    std::vector<TBtwTarief> ActueleBtwTarieven();

    // ---- sign-in, two-step verification, log-out and onboarding ----
    // These never raise: a failure leaves its message in LaatsteFout and
    // gives false.
    bool Login(const QString& gebruikersnaam, const QString& wachtwoord);
    // A two-step verification is pending: no token, a step and a ticket.
    bool MfaNodig() const;
    // Methode "app" or "email"; the secret and otpauth address of the answer.
    bool MfaInstellen(const QString& methode, const QString& email, QString& geheim, QString& otpUri);
    bool MfaBevestig(const QString& code, bool onthouden);
    bool MfaOpnieuw();
    bool MfaToestel();
    // True when a new secret came back.
    bool MfaToestelSleutel(const QString& mailCode, QString& geheim, QString& otpUri);
    // Ends the login locally; nothing goes to the server.
    void Uitloggen();
    // Whether the user has the right, by the role of the login.
    bool Mag(TRecht recht) const;

    // Onboarding calls; they raise on failure, except StartAanmeldenMogelijk,
    // which answers true on any failure.
    bool StartAanmeldenMogelijk();
    // Asks StartAanmeldenMogelijk's question in the background, so that its
    // wait overlaps other work; the next StartAanmeldenMogelijk on the same
    // server takes that answer instead of asking again.
    void VraagAanmeldenMogelijkVooruit();
    QString StartVraagCode(const QString& email, const QString& doel);
    std::vector<TStartKeuze> StartKoppel(const QString& email, const QString& code);
    void StartNieuwePraktijk(const QString& email, const QString& code, const QString& praktijkNaam,
                             const QString& volledigeNaam, const QString& wachtwoord, const QString& agentCode,
                             QString& administratie, QString& gebruikersnaam, QString& melding);
    // Probes "beheer/Info" on the address with the master key and switches
    // to it; empty on success, else the text to show. Never raises.
    QString ZetOntwikkelServer(const QString& url, const QString& masterSleutel, const QString& administratie);
    // Back to the default server, unlinked.
    void WisOntwikkelServer();

private:
    bool VraagAanmeldenMogelijk();
    void ZorgVoorApparaatId() const;
    void PasLoginToe(const TLoginResult& antwoord);
    bool MetMfaTicket(const std::function<bool(const QString&)>& stap);

public:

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
    mutable QString FApparaatId; // see ZorgVoorApparaatId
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
    QString FGeweigerdAdresMelding; // set once, at construction
    std::shared_ptr<IBeschermdeOpslag> FBescherming; // null: the machine's
    mutable std::once_flag FApparaatIdGelezen;
    // Last, so that a question under way ends before the fields it reads go.
    QString FAanmeldenVooruitServer;
    std::future<bool> FAanmeldenVooruit;
};

// The message of a refused raw call: the server's "error"."message", else
// "Serverfout " and the status.
QString RuweFoutTekst(int status, const QByteArray& inhoud);

// An OData string literal for an entity query: between single quotes, every
// quote doubled, percent-encoded so that "&", "#" and "+" stay inside.
QString ODataTekst(const QString& tekst);

// Travel days, read by hand from a raw GET (include uServiceRecords.h for
// TReisDag). The path sends both days at midnight and the employee (0: all).
QString ReisdagenPad(const QDate& vanDatum, const QDate& totDatum, int medewerkerId);
QString ReisdagenPad(const QDateTime& vanDatum, const QDateTime& totDatum, int medewerkerId);
// Lenient: what is not JSON, or has no array "value", gives no days; a
// missing, null or mistyped member gives the field's empty value.
std::vector<TReisDag> LeesReisdagen(const QString& json);
// The days are values; nothing to free.
void VrijReisdagen(std::vector<TReisDag>& lijst);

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
