/*
 * Runs an HTTP or HTTPS server on its own thread that answers requests from registered handlers or
 * from an in-memory store of JSON entities. A request is recorded first, then Behandel looks for
 * an exact route, then a "(*)" route, then falls back to the store; the answer is delayed, held at
 * a gate, compressed and sent, in that order. FSlot guards the recordings, routes and store;
 * FWachtSlot with FWacht guards the gates and wakes waiting requests at shutdown. Route handlers
 * run with neither lock held, so they can call back into the server.
 */
#include "NepServer.h"

#include "NepCertificaat.h"
#include "NepQuery.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>
#include <zlib.h>

#include <chrono>
#include <stdexcept>

namespace {

QByteArray GzipInpakken(const QByteArray& in)
{
    z_stream zs{};
    // Window bits 15 give the largest window, and the added 16 makes zlib write a gzip wrapper, as
    // the "Content-Encoding: gzip" header promises.
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // Sized from deflateBound, so that the single deflate call with Z_FINISH can complete;
    // total_out then cuts the buffer back to what was written.
    QByteArray uit(int(deflateBound(&zs, uLong(in.size()))) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(uit.data());
    zs.avail_out = uInt(uit.size());
    deflate(&zs, Z_FINISH);
    uit.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return uit;
}

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// Header names compare without case and the first match wins. An absent header gives a null
// string, so use HeeftKop to tell absent from empty.
QString TOpgenomenVerzoek::Kop(const QString& naam) const
{
    for (const auto& [n, w] : Koppen)
        if (n.compare(naam, Qt::CaseInsensitive) == 0)
            return w;
    return {};
}

bool TOpgenomenVerzoek::HeeftKop(const QString& naam) const
{
    for (const auto& kop : Koppen)
        if (kop.first.compare(naam, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Unlike headers, query names match case-sensitively, and against the decoded name. Of a repeated
// parameter the first value is returned.
QString TOpgenomenVerzoek::QueryWaarde(const QString& naam) const
{
    for (const auto& [n, w] : Query)
        if (n == naam)
            return w;
    return {};
}

// A body that is not valid JSON, or whose top level is not an object, gives an empty object rather
// than an error.
QJsonObject TOpgenomenVerzoek::Json() const
{
    return QJsonDocument::fromJson(Inhoud).object();
}

TNepAntwoord TNepAntwoord::Json(int status, const QByteArray& json)
{
    TNepAntwoord a;
    a.Status = status;
    a.Inhoud = json;
    return a;
}

TNepAntwoord TNepAntwoord::Tekst(int status, const QByteArray& tekst)
{
    TNepAntwoord a;
    a.Status = status;
    a.Inhoud = tekst;
    a.SoortInhoud = QStringLiteral("text/plain");
    return a;
}

// Clearing the content type makes the request handler skip set_content altogether, so the answer
// carries neither a body nor a type.
TNepAntwoord TNepAntwoord::Leeg(int status)
{
    TNepAntwoord a;
    a.Status = status;
    a.SoortInhoud.clear();
    return a;
}

// A null code or message is left out of the error object, while an empty but non-null string is
// written as "". Passing null for both gives {"error":{}}.
TNepAntwoord TNepAntwoord::Fout(int status, const QString& code, const QString& bericht)
{
    QJsonObject fout;
    if (!code.isNull())
        fout.insert(QStringLiteral("code"), code);
    if (!bericht.isNull())
        fout.insert(QStringLiteral("message"), bericht);
    return Json(status, QJsonDocument(QJsonObject{{QStringLiteral("error"), fout}}).toJson(QJsonDocument::Compact));
}

// The bytes are pasted in without parsing, so they must already be one valid JSON value: [1,2]
// becomes {"value":[1,2]}.
TNepAntwoord TNepAntwoord::Waarde(const QByteArray& json)
{
    return Json(200, "{\"value\":" + json + "}");
}

TNepServer::TNepServer() : TNepServer(QStringLiteral("127.0.0.1")) {}

TNepServer::TNepServer(const QString& adres) : TNepServer(adres, std::make_unique<httplib::Server>(), false) {}

TNepServer::TNepServer(const QString& adres, bool openHouden)
    : TNepServer(adres, std::make_unique<httplib::Server>(), openHouden)
{
}

TNepServer::TNepServer(const TNepCertificaat& certificaat, bool openHouden)
    : TNepServer(QStringLiteral("127.0.0.1"),
                 std::make_unique<httplib::SSLServer>(certificaat.Certificaat(), certificaat.Sleutel()), openHouden)
{
}

// The other constructors end up here. FTls is derived from FServer, so FServer must stay declared
// before it in the class.
TNepServer::TNepServer(const QString& adres, std::unique_ptr<httplib::Server> server, bool openHouden)
    : FServer(std::move(server)), FTls(dynamic_cast<httplib::SSLServer*>(FServer.get()) != nullptr), FAdres(adres)
{
    if (!FServer->is_valid())
        throw std::runtime_error("fake server: no TLS context");
    FServer->set_tcp_nodelay(true);
    // By default one request per connection: a connection kept open would
    // hold the server's stop for its whole keep-alive time.
    if (openHouden) {
        // The count of 2^30 is in practice no limit, and an idle connection is dropped after one
        // second, which bounds how long the destructor waits for it.
        FServer->set_keep_alive_max_count(1 << 30);
        FServer->set_keep_alive_timeout(1);
    } else
        FServer->set_keep_alive_max_count(1);
    // Runs on the library's worker threads, possibly several at once, so v is local and shared
    // members are touched only under their locks.
    auto afhandelaar = [this](const httplib::Request& req, httplib::Response& res) {
        TOpgenomenVerzoek v;
        v.Methode = Q(req.method);
        v.RuwPad = Q(req.target);
        // The split on "?" comes before the decoding, so an encoded one stays in the path:
        // "/a%3Fb?x=1" gives Pad "/a?b" and RuweQuery "x=1".
        const qsizetype vraag = v.RuwPad.indexOf(u'?');
        v.RuweQuery = vraag >= 0 ? v.RuwPad.mid(vraag + 1) : QString();
        v.Pad = QUrl::fromPercentEncoding((vraag >= 0 ? v.RuwPad.left(vraag) : v.RuwPad).toUtf8());
        if (!v.RuweQuery.isEmpty()) {
            // Pairs are also split before decoding, so "%26" inside a value does not end it. Only
            // the first "=" separates: "a=b=c" gives "a" and "b=c", and a name without "=" gets an
            // empty value.
            for (const QString& paar : v.RuweQuery.split(u'&')) {
                const qsizetype is = paar.indexOf(u'=');
                const QString naam = is >= 0 ? paar.left(is) : paar;
                const QString waarde = is >= 0 ? paar.mid(is + 1) : QString();
                // A "+" is a plus here: clients encode blanks as %20.
                v.Query.emplace_back(QUrl::fromPercentEncoding(naam.toUtf8()),
                                     QUrl::fromPercentEncoding(waarde.toUtf8()));
            }
        }
        for (const auto& [n, w] : req.headers)
            v.Koppen.emplace_back(Q(n), Q(w));
        v.Inhoud = QByteArray::fromStdString(req.body);
        {
            // Recorded before it is answered, so a test can already see a request that is still
            // delayed or held at a gate. The block ends here because Behandel takes FSlot itself.
            std::lock_guard slot(FSlot);
            FVerzoeken.push_back(v);
        }
        const TNepAntwoord a = Behandel(v);
        if (a.VertragingMs > 0)
            Wacht(a.VertragingMs);
        if (!a.Sluis.isEmpty()) {
            std::unique_lock slot(FWachtSlot);
            // A gate is closed as long as its name is in FSluizen; stopping the server counts as
            // opening them all. Reads shared state, so call it only with FWachtSlot held.
            const auto dicht = [&] { return !FStoppen && FSluizen.count(a.Sluis) > 0; };
            if (dicht()) {
                // Counted before the wait starts and under the same lock, so once WachtendBijSluis
                // reports the request, it is bound to wait until the gate opens.
                ++FSluizen[a.Sluis];
                FWacht.wait(slot, [&] { return !dicht(); });
            }
        }
        res.status = a.Status;
        for (const auto& [n, w] : a.Koppen)
            res.set_header(n.toStdString(), w.toStdString());
        QByteArray inhoud = a.Inhoud;
        if (a.Gzip) {
            inhoud = GzipInpakken(inhoud);
            res.set_header("Content-Encoding", "gzip");
        }
        // Tested after compression: an empty body with Gzip set has become a gzip header and
        // trailer, and so goes out through the provider below.
        if (inhoud.isEmpty()) {
            if (!a.SoortInhoud.isEmpty())
                res.set_content(std::string(), a.SoortInhoud.toStdString());
        } else {
            // Through a provider of known length: a plain body would be
            // compressed by the library itself when the client accepts it,
            // with brotli at its slowest setting (tens of ms per answer).
            auto bytes = std::make_shared<std::string>(inhoud.toStdString());
            // The library calls the provider after this handler has returned, so the lambda shares
            // ownership of the bytes instead of pointing at a local.
            res.set_content_provider(bytes->size(), a.SoortInhoud.toStdString(),
                                     [bytes](size_t vanaf, size_t lengte, httplib::DataSink& sink) {
                                         sink.write(bytes->data() + vanaf, std::min(lengte, bytes->size() - vanaf));
                                         return true;
                                     });
        }
    };
    // One handler serves every path for these four methods. Another method, such as PATCH, never
    // reaches it and is therefore not recorded either.
    FServer->Get(".*", afhandelaar);
    FServer->Post(".*", afhandelaar);
    FServer->Put(".*", afhandelaar);
    FServer->Delete(".*", afhandelaar);

    // Binding happens before the thread starts, so the port is known and a failure is thrown to
    // the caller instead of being lost on the thread.
    FPoort = FServer->bind_to_any_port(FAdres.toStdString());
    if (FPoort <= 0)
        throw std::runtime_error("fake server: no port");
    FDraad = std::thread([this] { FServer->listen_after_bind(); });
    // Waits for the accept loop, so that a client can be served as soon as the constructor
    // returns.
    while (!FServer->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TNepServer::~TNepServer()
{
    {
        // The flag is set under the lock the waiters use; otherwise one could test its condition,
        // miss the notification and sleep on.
        std::lock_guard slot(FWachtSlot);
        FStoppen = true;
    }
    // Held requests must be released before the stop and the join, because their worker threads
    // would otherwise stay blocked at a gate that nobody opens.
    FWacht.notify_all();
    FServer->stop();
    if (FDraad.joinable())
        FDraad.join();
}

void TNepServer::SluitSluis(const QString& naam)
{
    std::lock_guard slot(FWachtSlot);
    // Closing a gate that is already closed changes nothing: emplace keeps the existing entry and
    // its count of waiting requests.
    FSluizen.emplace(naam, 0);
}

void TNepServer::OpenSluis(const QString& naam)
{
    {
        std::lock_guard slot(FWachtSlot);
        // Removing the entry both opens the gate and drops its count, so a gate that is closed
        // again starts from 0.
        FSluizen.erase(naam);
    }
    FWacht.notify_all();
}

// Gives the number of requests that have arrived at the gate since it was closed, and 0 for a gate
// that is open or unknown.
int TNepServer::WachtendBijSluis(const QString& naam) const
{
    std::lock_guard slot(FWachtSlot);
    const auto it = FSluizen.find(naam);
    return it == FSluizen.end() ? 0 : it->second;
}

// EntiteitAntwoord calls this with FSlot held, so nothing in here may take that lock.
QString TNepServer::BasisUrl() const
{
    return (FTls ? QStringLiteral("https://%1:%2") : QStringLiteral("http://%1:%2")).arg(FAdres).arg(FPoort) + Prefix();
}

// Reads OpenSSL's own counter of completed server handshakes, resumed ones included; TlsHervat
// reads the resumed share. Without TLS both give 0.
long TNepServer::TlsHandshakes() const
{
    const auto* tls = dynamic_cast<const httplib::SSLServer*>(FServer.get());
    return tls ? SSL_CTX_sess_accept_good(tls->ssl_context()) : 0;
}

long TNepServer::TlsHervat() const
{
    const auto* tls = dynamic_cast<const httplib::SSLServer*>(FServer.get());
    return tls ? SSL_CTX_sess_hits(tls->ssl_context()) : 0;
}

// FZonderWachten skips these timed delays but not the gates. Opening a gate also notifies FWacht,
// but the predicate sends this wait back to sleep; only the deadline or a stop ends it.
void TNepServer::Wacht(int ms)
{
    if (ms <= 0 || FZonderWachten)
        return;
    std::unique_lock slot(FWachtSlot);
    FWacht.wait_for(slot, std::chrono::milliseconds(ms), [this] { return FStoppen.load(); });
}

void TNepServer::Route(const QString& methode, const QString& pad, TAfhandeling afhandeling)
{
    // The key is the method in capitals, a blank and the path below the prefix without a leading
    // slash, such as "GET Klanten(5)". Behandel builds the same form, so the two must change
    // together.
    const QString sleutel = methode.toUpper() + u' ' + pad;
    std::lock_guard slot(FSlot);
    // While a TNieuweRoutes object lives, a route may be set once, though that may replace one
    // from before it. Outside such a scope the last registration wins.
    if (FNieuweRoutes > 0 && !FNieuw.insert(sleutel).second)
        throw std::logic_error("fake server: route registered twice: " + sleutel.toStdString());
    FRoutes[sleutel] = std::move(afhandeling);
}

std::vector<QString> TNepServer::Routes() const
{
    std::lock_guard slot(FSlot);
    std::vector<QString> uit;
    for (const auto& [sleutel, afhandeling] : FRoutes)
        uit.push_back(sleutel);
    return uit;
}

TNepServer::TNieuweRoutes::TNieuweRoutes(TNepServer& server) : FServer(server)
{
    std::lock_guard slot(FServer.FSlot);
    // Scopes can nest; only the outermost one starts with fresh lists, so an inner scope still
    // sees the routes and owners registered before it.
    if (FServer.FNieuweRoutes++ == 0) {
        FServer.FNieuw.clear();
        FServer.FEigenaar.clear();
        FServer.FGebied.clear();
    }
}

TNepServer::TNieuweRoutes::~TNieuweRoutes()
{
    std::lock_guard slot(FServer.FSlot);
    if (--FServer.FNieuweRoutes == 0)
        FServer.FGebied.clear();
}

// Names the area that subsequent ZetEntiteiten calls belong to, until the next call or the end of
// the outermost scope. An empty name turns the ownership check off.
void TNepServer::TNieuweRoutes::Gebied(const QString& naam)
{
    std::lock_guard slot(FServer.FSlot);
    FServer.FGebied = naam;
}

void TNepServer::Antwoord(const QString& methode, const QString& pad, TNepAntwoord antwoord)
{
    Route(methode, pad, [antwoord](const TOpgenomenVerzoek&) { return antwoord; });
}

// Replaces the whole set. The key is the member named by ZetTekstSleutel or else "Id", so that
// call has to come first. Of two objects with the same key the last one stays.
void TNepServer::ZetEntiteiten(const QString& set, const std::vector<QJsonObject>& lijst)
{
    std::lock_guard slot(FSlot);
    // This creates the set even for an empty list, so a later GET answers an empty list instead of
    // a 404.
    auto& opslag = FEntiteiten[set];
    const auto tekst = FTekstSleutels.find(set);
    if (FNieuweRoutes > 0 && !FGebied.isEmpty()) {
        // The first area to fill a set becomes its owner, and the owner may replace it freely.
        const auto [eigenaar, nieuw] = FEigenaar.try_emplace(set, FGebied);
        if (!nieuw && eigenaar->second != FGebied) {
            // another area may add records and move their state on (a
            // payment, a stock count), not drop or rename the owner's
            std::map<TNepSleutel, QJsonObject> na;
            for (const QJsonObject& o : lijst)
                na[tekst != FTekstSleutels.end() ? TNepSleutel(o.value(tekst->second).toString())
                                                 : TNepSleutel(o.value(u"Id").toInt())] = o;
            // Suppose the store holds 1 "A" and 2 "B". Another area may pass 1, 2 and a new 3, but
            // leaving out 2 or renaming it throws. This runs before the clear, so a refused call
            // leaves the stored objects as they were.
            for (const auto& [sleutel, o] : opslag) {
                const auto n = na.find(sleutel);
                if (n == na.end() || n->second.value(u"Naam") != o.value(u"Naam"))
                    throw std::logic_error("fake server: entity set " + set.toStdString() + " of area " +
                                           eigenaar->second.toStdString() + " replaced by area " +
                                           FGebied.toStdString() + " (" + SleutelTekst(sleutel).toStdString() + ")");
            }
        }
    }
    opslag.clear();
    for (const QJsonObject& o : lijst) {
        if (tekst != FTekstSleutels.end())
            opslag[o.value(tekst->second).toString()] = o;
        else
            opslag[o.value(u"Id").toInt()] = o;
    }
}

std::vector<QJsonObject> TNepServer::Entiteiten(const QString& set) const
{
    std::lock_guard slot(FSlot);
    std::vector<QJsonObject> uit;
    if (auto it = FEntiteiten.find(set); it != FEntiteiten.end())
        for (const auto& [id, o] : it->second)
            uit.push_back(o);
    return uit;
}

QJsonObject TNepServer::Entiteit(const QString& set, int id) const
{
    std::lock_guard slot(FSlot);
    if (auto it = FEntiteiten.find(set); it != FEntiteiten.end())
        if (auto e = it->second.find(id); e != it->second.end())
            return e->second;
    return {};
}

QJsonObject TNepServer::Entiteit(const QString& set, const QString& sleutel) const
{
    std::lock_guard slot(FSlot);
    if (auto it = FEntiteiten.find(set); it != FEntiteiten.end())
        if (auto e = it->second.find(sleutel); e != it->second.end())
            return e->second;
    return {};
}

// Does not re-key objects that are already stored; it affects only how later calls and requests
// derive a key.
void TNepServer::ZetTekstSleutel(const QString& set, const QString& lid)
{
    std::lock_guard slot(FSlot);
    FTekstSleutels[set] = lid;
}

void TNepServer::ZetUitgesteld(const QString& set, const QStringList& leden)
{
    std::lock_guard slot(FSlot);
    FUitgesteld[set] = leden;
}

// Writes a key as it stands in an address: 5 stays 5, and the text O'Brien becomes 'O''Brien' with
// its quote doubled. EntiteitAntwoord undoes this when it reads a key.
QString TNepServer::SleutelTekst(const TNepSleutel& sleutel)
{
    if (auto n = std::get_if<int>(&sleutel))
        return QString::number(*n);
    QString t = std::get<QString>(sleutel);
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// An entity as the server answers it: deferred members as "@xdata.proxy",
// expanded references included. Called with FSlot held.
QJsonObject TNepServer::Uitgaand(const QString& set, const TNepSleutel& sleutel, QJsonObject o,
                                 const QStringList& expand) const
{
    const QString adres = set + u'(' + SleutelTekst(sleutel) + u')';
    if (auto u = FUitgesteld.find(set); u != FUitgesteld.end())
        for (const QString& lid : u->second) {
            // An expanded member is sent in full, and one the object lacks gets no proxy, so the
            // client is not pointed at something that would answer 404.
            if (expand.contains(lid) || !o.contains(lid))
                continue;
            o.remove(lid);
            o.insert(lid + QStringLiteral("@xdata.proxy"), adres + u'/' + lid);
        }
    for (const QString& lid : expand) {
        const QString ref = lid + QStringLiteral("@xdata.ref");
        if (!o.value(ref).isString())
            continue;
        const QString doel = o.value(ref).toString();
        const qsizetype open = doel.indexOf(u'(');
        if (open < 0)
            continue;
        const QString doelSet = doel.left(open);
        // For "Klant(5)" the bracket is at 5 and the size is 8, so one character from position 6
        // is taken: "5". If the set or the entity is not found, the reference is left as it is.
        const int id = doel.mid(open + 1, doel.size() - open - 2).toInt();
        auto ds = FEntiteiten.find(doelSet);
        if (ds == FEntiteiten.end())
            continue;
        auto de = ds->second.find(id);
        if (de == ds->second.end())
            continue;
        o.remove(ref);
        // The empty expand list keeps this to one level, so entities that refer to each other
        // cannot recurse without end. Deferred members of the included object still become
        // proxies.
        o.insert(lid, Uitgaand(doelSet, id, de->second, {}));
    }
    return o;
}

std::vector<TOpgenomenVerzoek> TNepServer::Verzoeken() const
{
    // Returns a copy made under the lock, so the caller can walk through it while new requests
    // keep arriving.
    std::lock_guard slot(FSlot);
    return FVerzoeken;
}

TOpgenomenVerzoek TNepServer::Laatste() const
{
    std::lock_guard slot(FSlot);
    return FVerzoeken.empty() ? TOpgenomenVerzoek{} : FVerzoeken.back();
}

size_t TNepServer::Aantal() const
{
    std::lock_guard slot(FSlot);
    return FVerzoeken.size();
}

void TNepServer::WisVerzoeken()
{
    std::lock_guard slot(FSlot);
    FVerzoeken.clear();
}

TNepAntwoord TNepServer::Behandel(const TOpgenomenVerzoek& v)
{
    const QString prefix = Prefix() + u'/';
    if (!v.Pad.startsWith(prefix))
        return TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("Onbekend pad ") + v.Pad);
    const QString onderPad = v.Pad.mid(prefix.size());
    // The handler is copied out under the lock and called after it is released, because handlers
    // may call Route, ZetEntiteiten or Opslag, which take FSlot themselves.
    TAfhandeling afhandeling;
    {
        std::lock_guard slot(FSlot);
        // An exact path goes before the "(*)" form. That form is cut at the first bracket, so
        // "Klanten(*)" also catches "Klanten(5)/Foto".
        if (auto it = FRoutes.find(v.Methode + u' ' + onderPad); it != FRoutes.end())
            afhandeling = it->second;
        // A route for "Set(*)" answers every single member of the set
        // ("Set('a')", "Set(5)") that has no route of its own.
        else if (const qsizetype haak = onderPad.indexOf(u'('); haak > 0)
            if (auto lid = FRoutes.find(v.Methode + u' ' + onderPad.left(haak) + QStringLiteral("(*)"));
                lid != FRoutes.end())
                afhandeling = lid->second;
    }
    if (afhandeling)
        return afhandeling(v);
    return EntiteitAntwoord(v, onderPad);
}

// Goes straight to the store and passes over the routes, so a handler can use it for the default
// answer without ending up in itself again.
TNepAntwoord TNepServer::Opslag(const TOpgenomenVerzoek& v)
{
    const QString prefix = Prefix() + u'/';
    if (!v.Pad.startsWith(prefix))
        return TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("Onbekend pad ") + v.Pad);
    return EntiteitAntwoord(v, v.Pad.mid(prefix.size()));
}

TNepAntwoord TNepServer::EntiteitAntwoord(const TOpgenomenVerzoek& v, const QString& onderPad)
{
    const qsizetype open = onderPad.indexOf(u'(');
    const QString set = open >= 0 ? onderPad.left(open) : onderPad;
    // Held until the answer is built, so a request sees and changes the store as one step. Code
    // called from here must not lock FSlot again.
    std::lock_guard slot(FSlot);
    auto it = FEntiteiten.find(set);
    if (it == FEntiteiten.end())
        return TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("Onbekende route ") + onderPad);
    auto& opslag = it->second;
    const auto tekstSleutel = FTekstSleutels.find(set);
    // The query is read for every GET, so that a wrong one is refused even
    // where the store holds nothing it would have to filter.
    std::optional<TNepLijstVraag> vraag;
    if (v.Methode == u"GET") {
        try {
            // Without a bracket the path names a list, which allows all options; otherwise only
            // "$expand" passes. A bad query therefore gives a 400 even when the key does not
            // exist.
            vraag.emplace(v.Query, open < 0);
        } catch (const ENepQueryFout& f) {
            return TNepAntwoord::Fout(400, QStringLiteral("InvalidQuery"), f.Bericht());
        }
    }
    const QStringList expand = vraag ? vraag->Expand() : QStringList();
    if (open < 0) {
        if (v.Methode == u"GET") {
            // Kies answers with positions, so keys and objects are kept in two vectors of equal
            // order and index i finds both.
            std::vector<TNepSleutel> sleutels;
            std::vector<QJsonObject> objecten;
            for (const auto& [id, o] : opslag) {
                sleutels.push_back(id);
                objecten.push_back(o);
            }
            // FSlot is held: the lookup reads the store directly.
            const TNepZoeker zoek = [this](const QString& verwijzing) -> std::optional<QJsonObject> {
                const qsizetype o = verwijzing.indexOf(u'(');
                if (o < 0 || !verwijzing.endsWith(u')'))
                    return std::nullopt;
                const auto ds = FEntiteiten.find(verwijzing.left(o));
                if (ds == FEntiteiten.end())
                    return std::nullopt;
                const QString s = verwijzing.mid(o + 1, verwijzing.size() - o - 2);
                TNepSleutel sleutel;
                // The size test keeps a lone quote from counting as both the opening and the
                // closing one. Text that is neither quoted nor a number becomes key 0.
                if (s.size() >= 2 && s.startsWith(u'\'') && s.endsWith(u'\''))
                    sleutel = QString(s.mid(1, s.size() - 2)).replace(QStringLiteral("''"), QStringLiteral("'"));
                else
                    sleutel = s.toInt();
                const auto de = ds->second.find(sleutel);
                if (de == ds->second.end())
                    return std::nullopt;
                return de->second;
            };
            QJsonArray lijst;
            // Reading the query succeeded above, but a comparison can still fail on a stored value
            // of the wrong type, which only shows while filtering.
            try {
                for (size_t i : vraag->Kies(objecten, zoek))
                    lijst.append(Uitgaand(set, sleutels[i], objecten[i], expand));
            } catch (const ENepQueryFout& f) {
                return TNepAntwoord::Fout(400, QStringLiteral("InvalidQuery"), f.Bericht());
            }
            return TNepAntwoord::Json(
                200, QJsonDocument(QJsonObject{{QStringLiteral("value"), lijst}}).toJson(QJsonDocument::Compact));
        }
        if (v.Methode == u"POST") {
            QJsonObject o = v.Json();
            TNepSleutel sleutel;
            if (tekstSleutel != FTekstSleutels.end()) {
                sleutel = o.value(tekstSleutel->second).toString();
            } else {
                // The server hands out the number and overwrites any Id in the body. The counter
                // is shared by all sets, so numbers within one set may have gaps.
                const int id = ++FVolgendId;
                o.insert(QStringLiteral("Id"), id);
                sleutel = id;
            }
            // A set with a text key takes the key from the body, so posting an existing key
            // replaces that object.
            opslag[sleutel] = o;
            TNepAntwoord a = TNepAntwoord::Json(201, QJsonDocument(o).toJson(QJsonDocument::Compact));
            // The quote is exempt from percent-encoding, so the key "a b" gives ('a%20b') at the
            // end of the address.
            a.Koppen.emplace_back(QStringLiteral("Location"),
                                  BasisUrl() + u'/' + set + u'(' +
                                      QString::fromLatin1(QUrl::toPercentEncoding(SleutelTekst(sleutel), "'")) + u')');
            return a;
        }
        return TNepAntwoord::Fout(405, QStringLiteral("MethodNotAllowed"), v.Methode);
    }
    // The last bracket is taken, so a text key may contain one: "Set('a(b)')" gives 'a(b)'. For
    // "Klant(5)/Foto" the brackets are at 5 and 7, which gives key "5" and member "Foto".
    const qsizetype sluit = onderPad.lastIndexOf(u')');
    const QString sleutelTekst = onderPad.mid(open + 1, sluit - open - 1);
    const QString lid = sluit + 1 < onderPad.size() && onderPad.at(sluit + 1) == u'/' ? onderPad.mid(sluit + 2) : QString();
    TNepSleutel sleutel;
    if (sleutelTekst.startsWith(u'\'') && sleutelTekst.endsWith(u'\'') && sleutelTekst.size() >= 2)
        sleutel = sleutelTekst.mid(1, sleutelTekst.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    else
        sleutel = sleutelTekst.toInt();
    auto e = opslag.find(sleutel);
    if (e == opslag.end())
        return TNepAntwoord::Fout(404, QStringLiteral("EntityNotFound"), QStringLiteral("Niet gevonden"));
    if (!lid.isEmpty()) {
        if (v.Methode != u"GET")
            return TNepAntwoord::Fout(405, QStringLiteral("MethodNotAllowed"), v.Methode);
        // The stored JSON type decides the answer: an array is wrapped in "value", an object goes
        // out as it is, and a string is decoded from base64 to bytes. Numbers, booleans and absent
        // members fall through to the 404.
        const QJsonValue w = e->second.value(lid);
        if (w.isArray())
            return TNepAntwoord::Json(
                200, QJsonDocument(QJsonObject{{QStringLiteral("value"), w.toArray()}}).toJson(QJsonDocument::Compact));
        if (w.isObject())
            return TNepAntwoord::Json(200, QJsonDocument(w.toObject()).toJson(QJsonDocument::Compact));
        if (w.isString()) {
            TNepAntwoord a = TNepAntwoord::Json(200, QByteArray::fromBase64(w.toString().toLatin1()));
            a.SoortInhoud = QStringLiteral("application/octet-stream");
            return a;
        }
        // A member that is present but null is an empty stream with status 200. An absent member
        // is undefined rather than null, so it does not match here.
        if (w.isNull()) {
            TNepAntwoord a = TNepAntwoord::Json(200, {});
            a.SoortInhoud = QStringLiteral("application/octet-stream");
            return a;
        }
        return TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("Onbekend lid ") + lid);
    }
    if (v.Methode == u"GET")
        return TNepAntwoord::Json(200, QJsonDocument(Uitgaand(set, sleutel, e->second, expand)).toJson(QJsonDocument::Compact));
    if (v.Methode == u"PUT") {
        // Only the members sent change; a reference may switch its form.
        const QJsonObject nieuw = v.Json();
        QJsonObject& oud = e->second;
        for (auto n = nieuw.constBegin(); n != nieuw.constEnd(); ++n) {
            const QString naam = n.key();
            if (naam.endsWith(QStringLiteral("@xdata.ref")))
                oud.remove(naam.chopped(10));
            else
                oud.remove(naam + QStringLiteral("@xdata.ref"));
            oud.insert(naam, n.value());
        }
        return TNepAntwoord::Json(200, QJsonDocument(oud).toJson(QJsonDocument::Compact));
    }
    if (v.Methode == u"DELETE") {
        opslag.erase(e);
        return TNepAntwoord::Leeg(204);
    }
    return TNepAntwoord::Fout(405, QStringLiteral("MethodNotAllowed"), v.Methode);
}
