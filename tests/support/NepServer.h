#pragma once
// The fake practice server: a real HTTP server on 127.0.0.1 with a random
// port, started by the test. It records every request and answers from
// scripted routes and from a small in-memory entity store.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace httplib {
class Server;
}
class TNepCertificaat;

struct TOpgenomenVerzoek {
    QString Methode;                              // "GET", "POST", ...
    QString Pad;                                  // decoded path, without the query
    QString RuwPad;                               // path and query as sent
    QString RuweQuery;                            // query text as sent, without "?"
    std::vector<std::pair<QString, QString>> Query; // decoded, in order
    std::vector<std::pair<QString, QString>> Koppen;
    QByteArray Inhoud;

    QString Kop(const QString& naam) const;       // empty when absent
    bool HeeftKop(const QString& naam) const;
    QString QueryWaarde(const QString& naam) const;
    QJsonObject Json() const;                     // the body as an object
};

struct TNepAntwoord {
    int Status = 200;
    QByteArray Inhoud;
    QString SoortInhoud = QStringLiteral("application/json");
    std::vector<std::pair<QString, QString>> Koppen;
    bool Gzip = false;       // send the body gzip-encoded
    int VertragingMs = 0;    // wait this long before answering
    // Wait until the test opens this gate (TNepServer::OpenSluis) before
    // answering: a call stays under way as long as the test needs it to,
    // however slow the machine.
    QString Sluis;

    static TNepAntwoord Json(int status, const QByteArray& json);
    static TNepAntwoord Tekst(int status, const QByteArray& tekst);
    static TNepAntwoord Leeg(int status = 204);
    // The server's error bodies: {"error":{"code":..,"message":..}}
    static TNepAntwoord Fout(int status, const QString& code, const QString& bericht);
    // {"value": <json>}
    static TNepAntwoord Waarde(const QByteArray& json);
};

class TNepServer {
public:
    using TAfhandeling = std::function<TNepAntwoord(const TOpgenomenVerzoek&)>;

    TNepServer();
    // Listening on another address of this machine than 127.0.0.1.
    explicit TNepServer(const QString& adres);
    // `openHouden`: connections stay open between requests, as a real
    // server keeps them; stopping then waits up to a second for the last.
    TNepServer(const QString& adres, bool openHouden);
    // HTTPS on 127.0.0.1 with `certificaat` (which outlives the server).
    explicit TNepServer(const TNepCertificaat& certificaat, bool openHouden = false);
    ~TNepServer();
    TNepServer(const TNepServer&) = delete;
    TNepServer& operator=(const TNepServer&) = delete;

    int Poort() const { return FPoort; }
    // "http://127.0.0.1:<port>/tolmaren" (or the address listened on): the
    // base the client is given.
    QString BasisUrl() const;
    static QString Prefix() { return QStringLiteral("/tolmaren"); }
    // Of the HTTPS server: the TLS handshakes completed, and how many of
    // them resumed an earlier session instead of a full handshake.
    long TlsHandshakes() const;
    long TlsHervat() const;

    // A scripted answer for method and path (below the base, e.g.
    // "agenda/PeriodeAgenda"); scripted routes win over the entity store.
    void Route(const QString& methode, const QString& pad, TAfhandeling afhandeling);
    void Antwoord(const QString& methode, const QString& pad, TNepAntwoord antwoord);
    // Every scripted route, as "METHOD path", sorted.
    std::vector<QString> Routes() const;

    // A route's thinking time (a planner, a read-in): waits the time, or
    // less when the server stops. Answers' "VertragingMs" wait the same way.
    // Told to answer at once, neither waits: a test that drives every route
    // needs what they answer, not the time they take.
    void Wacht(int ms);
    void ZetZonderWachten(bool zonder) { FZonderWachten = zonder; }

    // While one of these lives, registering a method and path a second time
    // throws std::logic_error instead of replacing the first: a sample whose
    // parts both register a route would answer with whichever came last and
    // drop what the other does. A route from before the first of these is
    // replaced as ever, and tests script over a sample once it is set up.
    //
    // An entity set belongs likewise to the area that set it first (named
    // with Gebied): another area setting it while these live may add
    // records and members and move their state on, but dropping or renaming
    // one of the owner's records throws std::logic_error too, as two areas
    // each telling their own version of the same records would.
    class TNieuweRoutes {
    public:
        explicit TNieuweRoutes(TNepServer& server);
        ~TNieuweRoutes();
        TNieuweRoutes(const TNieuweRoutes&) = delete;
        TNieuweRoutes& operator=(const TNieuweRoutes&) = delete;
        // The area whose routes and sets follow.
        void Gebied(const QString& naam);

    private:
        TNepServer& FServer;
    };

    // Entity store: "Set" lists with {"value": [...]}, filtered, ordered
    // and cut by "$filter", "$orderby", "$skip" and "$top" (NepQuery.h); a
    // query it cannot read, or an option it does not know, answers 400
    // with code "InvalidQuery". "Set(5)" gets or 404,
    // POST assigns an id and answers 201 with "location", PUT answers 200
    // and changes only the members it sends (a member sent as
    // "Name@xdata.ref" replaces "Name" and back), DELETE answers 204.
    // "Set(5)/Name" answers a list member as {"value": [...]} and a text
    // member (a blob, Base64 in the store) as its raw bytes.
    // "$expand=A,B" includes the entity that "A@xdata.ref" points to and
    // the deferred member B.
    void ZetEntiteiten(const QString& set, const std::vector<QJsonObject>& lijst);
    std::vector<QJsonObject> Entiteiten(const QString& set) const;
    // One stored entity by key (an empty object when there is none).
    QJsonObject Entiteit(const QString& set, int id) const;
    QJsonObject Entiteit(const QString& set, const QString& sleutel) const;
    // The set's key is this text member instead of "Id" ("Sleutel" of
    // "Instelling"): "Set('key')" with quotes doubled; POST keeps the key.
    void ZetTekstSleutel(const QString& set, const QString& lid);
    // These members are left out of answers and sent as
    // "Name@xdata.proxy": "Set(key)/Name", as the server does with owned
    // lists and blobs it does not include.
    void ZetUitgesteld(const QString& set, const QStringList& leden);
    // The entity store's own answer to a request, for a route that wraps
    // it (to hold a lock of its own around it, say).
    TNepAntwoord Opslag(const TOpgenomenVerzoek& v);

    std::vector<TOpgenomenVerzoek> Verzoeken() const;
    TOpgenomenVerzoek Laatste() const;
    size_t Aantal() const;
    void WisVerzoeken();

    // Gates for answers with TNepAntwoord::Sluis: closed until opened (a
    // gate never closed is open); stopping the server opens them all.
    void SluitSluis(const QString& naam);
    void OpenSluis(const QString& naam);
    // How many requests wait at the gate now.
    int WachtendBijSluis(const QString& naam) const;

private:
    TNepServer(const QString& adres, std::unique_ptr<httplib::Server> server, bool openHouden);
    TNepAntwoord Behandel(const TOpgenomenVerzoek& v);
    using TNepSleutel = std::variant<int, QString>;
    TNepAntwoord EntiteitAntwoord(const TOpgenomenVerzoek& v, const QString& onderPad);
    QJsonObject Uitgaand(const QString& set, const TNepSleutel& sleutel, QJsonObject o, const QStringList& expand) const;
    static QString SleutelTekst(const TNepSleutel& sleutel);

    std::unique_ptr<httplib::Server> FServer;
    bool FTls = false;
    std::thread FDraad;
    QString FAdres;
    int FPoort = 0;

    mutable std::mutex FSlot;
    std::vector<TOpgenomenVerzoek> FVerzoeken;
    std::map<QString, TAfhandeling> FRoutes; // key: "METHOD path"
    int FNieuweRoutes = 0;                   // TNieuweRoutes alive
    std::set<QString> FNieuw;                // registered while they live
    QString FGebied;                         // the area setting up now
    std::map<QString, QString> FEigenaar;    // entity set -> the area that set it first
    std::map<QString, std::map<TNepSleutel, QJsonObject>> FEntiteiten;
    std::map<QString, QString> FTekstSleutels;     // set -> key member
    std::map<QString, QStringList> FUitgesteld;    // set -> deferred members
    int FVolgendId = 1000;

    mutable std::mutex FWachtSlot;
    std::condition_variable FWacht;
    std::map<QString, int> FSluizen; // closed gate -> requests waiting at it
    std::atomic<bool> FStoppen{false};
    std::atomic<bool> FZonderWachten{false};
};
