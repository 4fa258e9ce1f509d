#pragma once
// The entity client: entity list, get, post, put and delete at the server's
// entity endpoints, and the engine behind every typed contract call. One
// object serves the whole run; requests of different threads do not share
// any state but the base address and the hooks.

#include "uHttp.h"
#include "uJsonVelden.h"

#include <QJsonDocument>
#include <QUrl>
#include <functional>
#include <mutex>
#include <optional>
#include <variant>

// A refused typed call or entity operation. Its message begins
// "XData server request error." and carries address, status and the
// server's error code and message.
class EXDataClientFout : public EKvlFout {
public:
    EXDataClientFout(QString bericht, int status) : EKvlFout(std::move(bericht)), FStatus(status) {}
    int Status() const noexcept { return FStatus; }
    QString KlasseNaam() const override { return QStringLiteral("EXDataClientResponseException"); }

private:
    int FStatus;
};

// An answer refused before it was read: its list holds more rows than the
// request asked for, or a list or object more than any practice has. The
// message says so in Dutch.
class ETeVeelRegels : public EKvlFout {
public:
    using EKvlFout::EKvlFout;
    QString KlasseNaam() const override { return QStringLiteral("ETeVeelRegels"); }
};

namespace kvl {

// The most rows a list answer may hold when the request asked no "$top",
// and the most entries of any list or object in an answer: far above what
// any practice reaches, far below what exhausts the memory.
inline constexpr qsizetype MaxLijstRijen = 200000;

// The rows the request at `adres` (an address or its query) asked for: its
// "$top", and at most MaxLijstRijen.
qsizetype GevraagdeRijen(QStringView adres);

// Raises ETeVeelRegels when the answer of `uri` holds more rows than
// `maxRijen`, or a list or object more than MaxLijstRijen entries; counted
// before anything is read. `geschreven`: the request was a write the
// server applied, so its outcome is unknown to the caller.
void ControleerOmvang(const QString& uri, QByteArrayView json, qsizetype maxRijen, bool geschreven = false);

} // namespace kvl

// The key of an entity: its Id, or a text key (the settings' Sleutel).
using TSleutel = std::variant<int, QString>;

namespace kvl {

template <class E>
concept HeeftTekstSleutel = requires(const E& e) { { E::KvlSleutel(e) } -> std::convertible_to<QString>; };

template <class E>
TSleutel SleutelVan(const E& e)
{
    if constexpr (HeeftTekstSleutel<E>)
        return QString(E::KvlSleutel(e));
    else
        return int(e.Id);
}

template <class E>
void ZetSleutel(E& e, const TSleutel& s)
{
    if constexpr (HeeftTekstSleutel<E>) {
        if (auto t = std::get_if<QString>(&s))
            E::KvlZetSleutel(e, *t);
    } else {
        if (auto n = std::get_if<int>(&s))
            e.Id = *n;
    }
}

// GET literal of a parameter value.
QString Literaal(const QString& v);
QString Literaal(bool v);
QString Literaal(int v);
QString Literaal(qint64 v);
// A NaN or infinity raises EKvlFout: there is no literal for it.
QString Literaal(double v);
QString Literaal(const Currency& v);
QString Literaal(const QDate& v);
QString Literaal(const QTime& v);
QString Literaal(const QDateTime& v);
template <class T>
QString Literaal(const std::optional<T>& v)
{
    return v ? Literaal(*v) : QStringLiteral("null");
}

// One parameter of a contract call, by name.
template <class T>
struct TParam {
    const char16_t* Naam;
    const T& Waarde;
};

template <class T>
TParam<T> Param(const char16_t* naam, const T& waarde)
{
    return {naam, waarde};
}

// JSON value of a POST parameter; a date-time travels in its literal form.
template <class T>
void SchrijfParam(TJsonSchrijver& s, const T& v)
{
    if constexpr (std::is_same_v<T, QDateTime> || std::is_same_v<T, QTime>)
        s.Tekst(Literaal(v));
    else if constexpr (std::is_same_v<T, std::optional<QDateTime>>) {
        if (v)
            s.Tekst(Literaal(*v));
        else
            s.Null();
    } else
        Soort<T>::Schrijf(s, v);
}

template <class T>
struct IsOptioneelObject : std::false_type {};
template <class T>
struct IsOptioneelObject<std::optional<T>> : std::bool_constant<IsObject<T>> {};

} // namespace kvl

class TXDataClient {
public:
    using TVerzoekHaak = std::function<void(THttpVerzoek&)>;
    using TAntwoordHaak = std::function<void(const THttpVerzoek&, const THttpAntwoord&)>;

    TXDataClient() = default;
    TXDataClient(const TXDataClient&) = delete;
    TXDataClient& operator=(const TXDataClient&) = delete;

    void ZetBasisAdres(const QString& adres);
    QString BasisAdres() const;
    void ZetVerzoekHaak(TVerzoekHaak haak);
    void ZetAntwoordHaak(TAntwoordHaak haak);
    void ZetTimeouts(int verbindMs, int antwoordMs);

    // Entity operations on the JSON level.
    QJsonArray ListJson(const QString& entiteitSet, const QString& query = {});
    // The server's answer to an entity list; `uri` receives its address.
    THttpAntwoord ListAntwoord(const QString& entiteitSet, const QString& query, QString& uri);
    std::optional<QJsonObject> GetJson(const QString& entiteitSet, const TSleutel& sleutel);
    struct TPostUitkomst {
        TSleutel Sleutel;
        QByteArray Inhoud;
    };
    TPostUitkomst PostJson(const QString& entiteitSet, const QByteArray& json, bool tekstSleutel);
    QByteArray PutJson(const QString& entiteitSet, const TSleutel& sleutel, const QByteArray& json);
    void DeleteJson(const QString& entiteitSet, const TSleutel& sleutel);

    // Typed entity operations. E names its entity set in E::EntiteitSet.
    template <class E>
    std::vector<E> List(const QString& query = {})
    {
        QString uri;
        const THttpAntwoord antwoord = ListAntwoord(QString::fromUtf16(E::EntiteitSet), query, uri);
        return LeesLijst<E>(uri, antwoord, this);
    }

    // The entities of a list answer of `uri`: straight from the bytes where
    // the answer allows, else through the document (which also gives the
    // failure for what is no list answer).
    template <class E>
    static std::vector<E> LeesLijst(const QString& uri, const THttpAntwoord& antwoord, TXDataClient* client)
    {
        // More rows than asked are not read: the straight reading stops, the
        // document reading refuses them before it starts.
        const qsizetype maxRijen = kvl::GevraagdeRijen(uri);
        if (std::optional<std::vector<E>> snel = kvl::LeesLijstBytes<E>(antwoord.Inhoud, client, maxRijen))
            return std::move(*snel);
        const QJsonArray a = LeesDocument(uri, antwoord, maxRijen).object().value(QStringLiteral("value")).toArray();
        std::vector<E> uit(size_t(a.size()));
        kvl::detail::TAntwoordBereik bereik(client, a);
        for (qsizetype i = 0; i < a.size(); ++i)
            kvl::LeesJson(a.at(i), uit[size_t(i)]);
        return uit;
    }

    template <class E>
    std::optional<E> Get(const TSleutel& sleutel)
    {
        auto o = GetJson(QString::fromUtf16(E::EntiteitSet), sleutel);
        if (!o)
            return std::nullopt;
        E e;
        kvl::detail::TAntwoordBereik bereik(this, *o);
        kvl::LeesJson(*o, e);
        return e;
    }

    // Posts the entity and gives it the server's new key.
    template <class E>
    void Post(E& entiteit)
    {
        auto uitkomst = PostJson(QString::fromUtf16(E::EntiteitSet), kvl::NaarJson(entiteit), kvl::HeeftTekstSleutel<E>);
        kvl::ZetSleutel(entiteit, uitkomst.Sleutel);
    }

    template <class E>
    void Put(const E& entiteit)
    {
        PutJson(QString::fromUtf16(E::EntiteitSet), kvl::SleutelVan(entiteit), kvl::NaarJson(entiteit));
    }

    template <class E>
    void Delete(const E& entiteit)
    {
        DeleteJson(QString::fromUtf16(E::EntiteitSet), kvl::SleutelVan(entiteit));
    }

    // GET of an address below the base ("Factuur(5)/Regels"), or of a full
    // address on the base's own scheme, host and port (any other raises
    // EKvlFout before anything is sent); answers other than 200 are refused.
    // What loads on first read (references, owned lists, blobs) comes this way.
    QByteArray HaalRuw(const QString& adres);
    // Whether a full address lies on the same scheme, host and port as the base.
    static bool ZelfdeHerkomst(const QString& adres, const QString& basis);

    // The generic service call: a proxy of any contract.
    template <class I>
    I Service()
    {
        return I(*this);
    }

    // One contract call on the wire: address base/route/method; the
    // answer's status is checked against the taken ones (200, 201, 204, 404).
    THttpAntwoord RoepAan(THttpVerb verb, QStringView route, QStringView methode, const QString& query,
                          const QByteArray& inhoud);

    // The failure text of a refused answer.
    static QString FoutTekst(const QString& uri, const THttpAntwoord& antwoord);
    // Address of an entity by key: set "(" key ")".
    static QString SleutelPad(const QString& entiteitSet, const TSleutel& sleutel);
    // Percent-encoding of a query name or value.
    static QString Codeer(const QString& tekst);

private:
    THttpAntwoord Stuur(THttpVerzoek& verzoek);
    QString Adres(QStringView pad) const;
    [[noreturn]] static void Weiger(const QString& uri, const THttpAntwoord& antwoord);
    // The answer as a document; refused first when it is too big to read
    // (ETeVeelRegels): more rows than `maxRijen`, or a part beyond the maximum.
    static QJsonDocument LeesDocument(const QString& uri, const THttpAntwoord& antwoord,
                                      qsizetype maxRijen = kvl::MaxLijstRijen);
    // A typed call's answer that lacks its "value": kvl::EOnleesbaar.
    [[noreturn]] static void GeenResultaat(QStringView methode, const QJsonObject& antwoord);

    mutable std::mutex FSlot;
    QString FBasisAdres;
    TVerzoekHaak FVerzoekHaak;
    TAntwoordHaak FAntwoordHaak;
    int FVerbindTimeoutMs = 20000;
    int FAntwoordTimeoutMs = 120000;

    friend class TServiceProxy;
};

// Base of every contract proxy: holds the entity client and the route.
class TServiceProxy {
public:
    TServiceProxy(TXDataClient& client, QStringView route) : FClient(&client), FRoute(route.toString()) {}

protected:
    template <class R, class... T>
    R RoepGet(QStringView methode, const kvl::TParam<T>&... params)
    {
        QString query;
        ((query += (query.isEmpty() ? QString() : QStringLiteral("&")) + TXDataClient::Codeer(QString::fromUtf16(params.Naam)) +
                   u'=' + TXDataClient::Codeer(kvl::Literaal(params.Waarde))),
         ...);
        return Resultaat<R>(FClient->RoepAan(THttpVerb::Get, FRoute, methode, query, {}), methode);
    }

    template <class R, class... T>
    R RoepPost(QStringView methode, const kvl::TParam<T>&... params)
    {
        TJsonSchrijver s;
        if constexpr (sizeof...(T) == 1 && (kvl::IsObject<T> && ...)) {
            // The one object parameter is the body itself.
            (kvl::Soort<T>::Schrijf(s, params.Waarde), ...);
        } else {
            s.BeginObject();
            ((s.Naam(params.Naam), kvl::SchrijfParam(s, params.Waarde)), ...);
            s.EindObject();
        }
        const THttpAntwoord antwoord = FClient->RoepAan(THttpVerb::Post, FRoute, methode, {}, s.Resultaat());
        try {
            return Resultaat<R>(antwoord, methode);
        } catch (EKvlFout& e) {
            // Answered as done, but what came back cannot be read: the
            // server did the work.
            if (antwoord.Status >= 200 && antwoord.Status < 300)
                e.ZetUitkomstOnbekend();
            throw;
        }
    }

private:
    QString Uri(QStringView methode) const;

    template <class R>
    R Resultaat(const THttpAntwoord& antwoord, QStringView methode)
    {
        if constexpr (std::is_void_v<R>) {
            if (antwoord.Status == 404)
                TXDataClient::Weiger(Uri(methode), antwoord);
            return;
        } else if constexpr (kvl::IsOptioneelObject<R>::value) {
            if (antwoord.Status == 204 || antwoord.Status == 404)
                return std::nullopt;
            R r;
            const QJsonObject o = TXDataClient::LeesDocument(Uri(methode), antwoord).object();
            kvl::detail::TAntwoordBereik bereik(FClient, o);
            kvl::LeesJson(o, r);
            return r;
        } else {
            static_assert(!kvl::IsObject<R>, "an object result is std::optional: 404 gives none");
            if (antwoord.Status == 404)
                TXDataClient::Weiger(Uri(methode), antwoord);
            R r{};
            if (antwoord.Status == 204)
                return r;
            const QJsonObject o = TXDataClient::LeesDocument(Uri(methode), antwoord).object();
            const QJsonValue w = o.value(u"value");
            // An answer without the result says nothing, never zero; only a
            // text or a list may be null (none).
            constexpr bool nullIsLeeg = requires { typename R::value_type; };
            if (w.isUndefined() || (w.isNull() && !nullIsLeeg))
                TXDataClient::GeenResultaat(methode, o);
            kvl::detail::TAntwoordBereik bereik(FClient, w);
            kvl::LeesJson(w, r);
            return r;
        }
    }

    TXDataClient* FClient;
    QString FRoute;
};

// Contract declarations. Parameters are (Name, Type):
//   class IVoorbeeldService : public TServiceProxy {
//   public:
//       KVL_CONTRACT(IVoorbeeldService, "voorbeeld")
//       KVL_GET(Status, std::optional<TStatus>)
//       KVL_POST(Akkoord, QString, (Versie, QString), (Naam, QString))
//   };
#define KVL_CONTRACT(Klasse, route)                                                  \
    static constexpr const char16_t* Route = u"" route;                              \
    explicit Klasse(TXDataClient& client) : TServiceProxy(client, Route) {}

#define KVL_PARAM_DECL(p) KVL_PARAM_DECL_I p
#define KVL_PARAM_DECL_I(Naam, ...) const __VA_ARGS__& Naam
#define KVL_PARAM_ARG(p) KVL_PARAM_ARG_I p
#define KVL_PARAM_ARG_I(Naam, ...) ::kvl::Param<__VA_ARGS__>(u"" #Naam, Naam)

#define KVL_GET(Methode, Resultaat, ...)                                                          \
    template <class KvlR = Resultaat>                                                             \
    KvlR Methode(KVL_VOOR_ELK_KOMMA(KVL_PARAM_DECL, __VA_ARGS__))                                 \
    {                                                                                             \
        return this->template RoepGet<KvlR>(u"" #Methode __VA_OPT__(, KVL_VOOR_ELK_KOMMA(KVL_PARAM_ARG, __VA_ARGS__))); \
    }

#define KVL_POST(Methode, Resultaat, ...)                                                         \
    template <class KvlR = Resultaat>                                                             \
    KvlR Methode(KVL_VOOR_ELK_KOMMA(KVL_PARAM_DECL, __VA_ARGS__))                                 \
    {                                                                                             \
        return this->template RoepPost<KvlR>(u"" #Methode __VA_OPT__(, KVL_VOOR_ELK_KOMMA(KVL_PARAM_ARG, __VA_ARGS__))); \
    }
