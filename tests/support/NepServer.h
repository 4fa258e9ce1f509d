#pragma once
// The fake practice server: a real HTTP server on 127.0.0.1 with a random
// port, started by the test. It records every request and answers from
// scripted routes and from a small in-memory entity store.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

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
    ~TNepServer();
    TNepServer(const TNepServer&) = delete;
    TNepServer& operator=(const TNepServer&) = delete;

    int Poort() const { return FPoort; }
    // "http://127.0.0.1:<port>/tolmaren": the base the client is given.
    QString BasisUrl() const;
    static QString Prefix() { return QStringLiteral("/tolmaren"); }

    // A scripted answer for method and path (below the base, e.g.
    // "agenda/PeriodeAgenda"); scripted routes win over the entity store.
    void Route(const QString& methode, const QString& pad, TAfhandeling afhandeling);
    void Antwoord(const QString& methode, const QString& pad, TNepAntwoord antwoord);

    // Entity store: "Set" lists with {"value": [...]}, "Set(5)" gets or 404,
    // POST assigns an id and answers 201 with "location", PUT answers 200,
    // DELETE answers 204.
    void ZetEntiteiten(const QString& set, const std::vector<QJsonObject>& lijst);
    std::vector<QJsonObject> Entiteiten(const QString& set) const;

    std::vector<TOpgenomenVerzoek> Verzoeken() const;
    TOpgenomenVerzoek Laatste() const;
    size_t Aantal() const;
    void WisVerzoeken();

private:
    TNepAntwoord Behandel(const TOpgenomenVerzoek& v);
    TNepAntwoord EntiteitAntwoord(const TOpgenomenVerzoek& v, const QString& onderPad);

    std::unique_ptr<httplib::Server> FServer;
    std::thread FDraad;
    int FPoort = 0;

    mutable std::mutex FSlot;
    std::vector<TOpgenomenVerzoek> FVerzoeken;
    std::map<QString, TAfhandeling> FRoutes; // key: "METHOD path"
    std::map<QString, std::map<int, QJsonObject>> FEntiteiten;
    int FVolgendId = 1000;

    std::mutex FWachtSlot;
    std::condition_variable FWacht;
    std::atomic<bool> FStoppen{false};
};
