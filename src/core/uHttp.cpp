#include "uHttp.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLibrary>
#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <type_traits>

namespace {

// libcurl and the libraries beneath it (TLS, Kerberos, LDAP, ...) are loaded
// on the first request, not at the program's start.
struct TCurl {
    CURLcode (*GlobalInit)(long) = nullptr;
    CURL* (*EasyInit)() = nullptr;
    void (*EasyCleanup)(CURL*) = nullptr;
    void (*EasyReset)(CURL*) = nullptr;
    CURLcode (*EasySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*EasyPerform)(CURL*) = nullptr;
    CURLcode (*EasyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*EasyStrerror)(CURLcode) = nullptr;
    curl_slist* (*SlistAppend)(curl_slist*, const char*) = nullptr;
    void (*SlistFreeAll)(curl_slist*) = nullptr;
    CURLSH* (*ShareInit)() = nullptr;
    CURLSHcode (*ShareSetopt)(CURLSH*, CURLSHoption, ...) = nullptr;
    // TLS sessions of every handle of every thread: a write's new connection
    // to a server met before resumes its session (one round trip) instead
    // of a full handshake. Never cleaned up, as the library is never unloaded.
    CURLSH* Sessies = nullptr;
    QString Fout; // why it could not be loaded
};

// The share's lock, one per kind of data it holds.
std::mutex DeelSloten[CURL_LOCK_DATA_LAST];

void DeelSluit(CURL*, curl_lock_data soort, curl_lock_access, void*)
{
    DeelSloten[soort].lock();
}

void DeelOpen(CURL*, curl_lock_data soort, void*)
{
    DeelSloten[soort].unlock();
}

// The certificate (PEM) trusted in place of the machine's store; empty: the store.
std::mutex TestCaSlot;
QByteArray TestCa;

std::once_flag GlobaalKlaar;

TCurl LaadCurl()
{
    TCurl c;
    // Never unloaded: connections of every thread live in it until the end.
    QLibrary bibliotheek(QStringLiteral("curl"), 4);
    const auto haal = [&](auto& functie, const char* naam) {
        functie = reinterpret_cast<std::remove_reference_t<decltype(functie)>>(bibliotheek.resolve(naam));
        return functie != nullptr;
    };
    if (!(haal(c.GlobalInit, "curl_global_init") && haal(c.EasyInit, "curl_easy_init") &&
          haal(c.EasyCleanup, "curl_easy_cleanup") && haal(c.EasyReset, "curl_easy_reset") &&
          haal(c.EasySetopt, "curl_easy_setopt") && haal(c.EasyPerform, "curl_easy_perform") &&
          haal(c.EasyGetinfo, "curl_easy_getinfo") && haal(c.EasyStrerror, "curl_easy_strerror") &&
          haal(c.SlistAppend, "curl_slist_append") && haal(c.SlistFreeAll, "curl_slist_free_all") &&
          haal(c.ShareInit, "curl_share_init") && haal(c.ShareSetopt, "curl_share_setopt"))) {
        c = TCurl{};
        c.Fout = bibliotheek.errorString();
        return c;
    }
    c.GlobalInit(CURL_GLOBAL_DEFAULT);
    c.Sessies = c.ShareInit();
    if (c.Sessies) {
        c.ShareSetopt(c.Sessies, CURLSHOPT_LOCKFUNC, &DeelSluit);
        c.ShareSetopt(c.Sessies, CURLSHOPT_UNLOCKFUNC, &DeelOpen);
        c.ShareSetopt(c.Sessies, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    return c;
}

const TCurl& Curl()
{
    static TCurl c;
    std::call_once(GlobaalKlaar, [] { c = LaadCurl(); });
    return c;
}

struct TCurlHandle {
    CURL* Handle = nullptr;
    TCurlHandle() : Handle(Curl().EasyInit ? Curl().EasyInit() : nullptr)
    {
        // A reset keeps the share.
        if (Handle && Curl().Sessies)
            Curl().EasySetopt(Handle, CURLOPT_SHARE, Curl().Sessies);
    }
    ~TCurlHandle()
    {
        if (Handle)
            Curl().EasyCleanup(Handle);
    }
    TCurlHandle(const TCurlHandle&) = delete;
    TCurlHandle& operator=(const TCurlHandle&) = delete;
};

struct TSlist {
    curl_slist* Lijst = nullptr;
    ~TSlist() { Curl().SlistFreeAll(Lijst); }
    void Voeg(const QByteArray& regel) { Lijst = Curl().SlistAppend(Lijst, regel.constData()); }
};

struct TInhoudDoel {
    QByteArray* Inhoud = nullptr;
    qint64 Max = 0;
    bool TeGroot = false;
};

size_t SchrijfInhoud(char* data, size_t grootte, size_t aantal, void* doel)
{
    auto* d = static_cast<TInhoudDoel*>(doel);
    const size_t n = grootte * aantal;
    // Counted after inflating: a small gzip answer can unpack to gigabytes.
    if (qint64(n) > d->Max - d->Inhoud->size()) {
        d->TeGroot = true;
        return 0; // curl ends the transfer
    }
    d->Inhoud->append(data, qsizetype(n));
    return n;
}

size_t SchrijfKop(char* data, size_t grootte, size_t aantal, void* doel)
{
    auto* antwoord = static_cast<THttpAntwoord*>(doel);
    const QByteArray regel = QByteArray(data, qsizetype(grootte * aantal)).trimmed();
    if (regel.startsWith("HTTP/")) {
        // A new status line (after a 100 Continue): forget the earlier headers.
        antwoord->Koppen.clear();
    } else {
        const qsizetype dp = regel.indexOf(':');
        if (dp > 0)
            antwoord->Koppen.emplace_back(QString::fromLatin1(regel.left(dp).trimmed()),
                                          QString::fromUtf8(regel.mid(dp + 1).trimmed()));
    }
    return grootte * aantal;
}

} // namespace

QString VerbNaam(THttpVerb verb)
{
    switch (verb) {
    case THttpVerb::Get: return QStringLiteral("GET");
    case THttpVerb::Post: return QStringLiteral("POST");
    case THttpVerb::Put: return QStringLiteral("PUT");
    case THttpVerb::Delete: return QStringLiteral("DELETE");
    }
    return {};
}

void THttpVerzoek::ZetKop(const QString& naam, const QString& waarde)
{
    for (auto& [n, w] : Koppen)
        if (n.compare(naam, Qt::CaseInsensitive) == 0) {
            w = waarde;
            return;
        }
    Koppen.emplace_back(naam, waarde);
}

QString THttpVerzoek::Kop(const QString& naam) const
{
    for (const auto& [n, w] : Koppen)
        if (n.compare(naam, Qt::CaseInsensitive) == 0)
            return w;
    return {};
}

QString THttpAntwoord::Kop(const QString& naam) const
{
    for (const auto& [n, w] : Koppen)
        if (n.compare(naam, Qt::CaseInsensitive) == 0)
            return w;
    return {};
}

bool THttpAntwoord::HeeftKop(const QString& naam) const
{
    for (const auto& kop : Koppen)
        if (kop.first.compare(naam, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool THttpAntwoord::IsJson() const
{
    const QString soort = Kop(QStringLiteral("Content-Type")).section(u';', 0, 0).trimmed();
    return soort.compare(QStringLiteral("application/json"), Qt::CaseInsensitive) == 0;
}

bool IsPoortFout(const THttpAntwoord& antwoord)
{
    if (antwoord.Status != 502 && antwoord.Status != 504)
        return false;
    // The server's own error ({"error": {"code": .., "message": ..}}) is the
    // server's answer. A gateway may answer in JSON too, its "error" a plain
    // text ("Gateway Timeout"): that is the gateway's.
    if (!antwoord.IsJson())
        return true;
    const QJsonValue fout = QJsonDocument::fromJson(antwoord.Inhoud).object().value(QStringLiteral("error"));
    const QJsonObject f = fout.toObject();
    return !fout.isObject() || !(f.contains(QStringLiteral("message")) || f.contains(QStringLiteral("code")));
}

bool EHttpFout::IsTimeout() const noexcept
{
    return FCode == CURLE_OPERATION_TIMEDOUT;
}

void THttpClient::InitGlobaal()
{
    Curl();
}

void THttpClient::VertrouwTestCa(const QByteArray& pem)
{
    std::lock_guard slot(TestCaSlot);
    TestCa = pem;
}

THttpAntwoord THttpClient::Voer(const THttpVerzoek& verzoek)
{
    const TCurl& c = Curl();
    if (!c.EasyInit)
        throw EHttpFout(QStringLiteral("HTTP-bibliotheek kon niet worden geladen: ") + c.Fout, CURLE_FAILED_INIT);
    // One handle per thread keeps connections open between requests; a
    // handle is never shared across threads.
    thread_local TCurlHandle gedeeld;
    std::unique_ptr<TCurlHandle> eigen;
    CURL* curl = nullptr;
    if (verzoek.EigenVerbinding) {
        eigen = std::make_unique<TCurlHandle>();
        curl = eigen->Handle;
    } else {
        curl = gedeeld.Handle;
        c.EasyReset(curl);
    }
    if (!curl)
        throw EHttpFout(QStringLiteral("HTTP-verbinding kon niet worden aangemaakt"), CURLE_FAILED_INIT);

    THttpAntwoord antwoord;
    char foutBuffer[CURL_ERROR_SIZE] = {0};
    const QByteArray url = verzoek.Url.toUtf8();

    c.EasySetopt(curl, CURLOPT_URL, url.constData());
    c.EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    c.EasySetopt(curl, CURLOPT_ERRORBUFFER, foutBuffer);
    c.EasySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(verzoek.VerbindTimeoutMs));
    c.EasySetopt(curl, CURLOPT_TIMEOUT_MS, long(verzoek.AntwoordTimeoutMs));
    c.EasySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    c.EasySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    {
        std::lock_guard slot(TestCaSlot);
        if (!TestCa.isEmpty()) {
            // libcurl copies the blob.
            curl_blob ca{TestCa.data(), size_t(TestCa.size()), CURL_BLOB_COPY};
            c.EasySetopt(curl, CURLOPT_CAINFO_BLOB, &ca);
        }
    }
    c.EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    c.EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Empty: every encoding curl can inflate (gzip, deflate through zlib).
    c.EasySetopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    TInhoudDoel inhoud{&antwoord.Inhoud, verzoek.MaxAntwoordBytes};
    c.EasySetopt(curl, CURLOPT_WRITEFUNCTION, &SchrijfInhoud);
    c.EasySetopt(curl, CURLOPT_WRITEDATA, &inhoud);
    c.EasySetopt(curl, CURLOPT_HEADERFUNCTION, &SchrijfKop);
    c.EasySetopt(curl, CURLOPT_HEADERDATA, &antwoord);
    if (verzoek.EigenVerbinding)
        c.EasySetopt(curl, CURLOPT_FORBID_REUSE, 1L);
    // A kept-open connection that breaks before any byte of the answer makes
    // libcurl send the request again on a new one, by itself; a server that
    // had applied a write would then apply it twice. A write goes over a new
    // connection, which libcurl never retries; the connection then stays
    // for the reads that follow.
    else if (verzoek.Schrijft())
        c.EasySetopt(curl, CURLOPT_FRESH_CONNECT, 1L);

    switch (verzoek.Verb) {
    case THttpVerb::Get:
        c.EasySetopt(curl, CURLOPT_HTTPGET, 1L);
        break;
    case THttpVerb::Post:
        c.EasySetopt(curl, CURLOPT_POST, 1L);
        break;
    case THttpVerb::Put:
        c.EasySetopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        break;
    case THttpVerb::Delete:
        c.EasySetopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }
    if (verzoek.Verb == THttpVerb::Post || verzoek.Verb == THttpVerb::Put) {
        c.EasySetopt(curl, CURLOPT_POSTFIELDS, verzoek.Inhoud.constData());
        c.EasySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(verzoek.Inhoud.size()));
    }

    TSlist koppen;
    for (const auto& [naam, waarde] : verzoek.Koppen) {
        // A header value never carries a line break into the request.
        QString w = waarde;
        w.replace(u'\r', u' ').replace(u'\n', u' ');
        // "Name;" is how curl sends a header with an empty value.
        koppen.Voeg(w.isEmpty() ? naam.toUtf8() + ';' : naam.toUtf8() + ": " + w.toUtf8());
    }
    // No "Expect: 100-continue" round trip for bodies.
    koppen.Voeg("Expect:");
    c.EasySetopt(curl, CURLOPT_HTTPHEADER, koppen.Lijst);

    const CURLcode code = c.EasyPerform(curl);
    // Nothing of this call may stay behind on the shared handle.
    c.EasySetopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    c.EasySetopt(curl, CURLOPT_HTTPHEADER, nullptr);
    if (inhoud.TeGroot)
        throw EHttpTeGroot(QStringLiteral("Het antwoord van de server is groter dan %1 en is afgebroken.")
                               .arg(verzoek.MaxAntwoordBytes >= 1024 * 1024
                                        ? QString::number(verzoek.MaxAntwoordBytes / (1024 * 1024)) + QStringLiteral(" MB")
                                        : QString::number(verzoek.MaxAntwoordBytes / 1024) + QStringLiteral(" kB")),
                           int(CURLE_WRITE_ERROR), true, verzoek.Schrijft()); // an answer came: the request arrived
    if (code != CURLE_OK) {
        QString tekst = QString::fromUtf8(foutBuffer);
        if (tekst.isEmpty())
            tekst = QString::fromUtf8(c.EasyStrerror(code));
        // Bytes of the request handed to the connection: it may have arrived.
        long verstuurd = 0;
        c.EasyGetinfo(curl, CURLINFO_REQUEST_SIZE, &verstuurd);
        throw EHttpFout(tekst, int(code), verstuurd > 0, verzoek.Schrijft());
    }
    long status = 0;
    c.EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    antwoord.Status = int(status);
    return antwoord;
}
