#include "uHttp.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

struct TCurlHandle {
    CURL* Handle = nullptr;
    TCurlHandle() : Handle(curl_easy_init()) {}
    ~TCurlHandle()
    {
        if (Handle)
            curl_easy_cleanup(Handle);
    }
    TCurlHandle(const TCurlHandle&) = delete;
    TCurlHandle& operator=(const TCurlHandle&) = delete;
};

struct TSlist {
    curl_slist* Lijst = nullptr;
    ~TSlist() { curl_slist_free_all(Lijst); }
    void Voeg(const QByteArray& regel) { Lijst = curl_slist_append(Lijst, regel.constData()); }
};

size_t SchrijfInhoud(char* data, size_t grootte, size_t aantal, void* doel)
{
    static_cast<QByteArray*>(doel)->append(data, qsizetype(grootte * aantal));
    return grootte * aantal;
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

std::once_flag GlobaalKlaar;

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

bool EHttpFout::IsTimeout() const noexcept
{
    return FCode == CURLE_OPERATION_TIMEDOUT;
}

void THttpClient::InitGlobaal()
{
    std::call_once(GlobaalKlaar, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

THttpAntwoord THttpClient::Voer(const THttpVerzoek& verzoek)
{
    InitGlobaal();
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
        curl_easy_reset(curl);
    }
    if (!curl)
        throw EHttpFout(QStringLiteral("HTTP-verbinding kon niet worden aangemaakt"), CURLE_FAILED_INIT);

    THttpAntwoord antwoord;
    char foutBuffer[CURL_ERROR_SIZE] = {0};
    const QByteArray url = verzoek.Url.toUtf8();

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, foutBuffer);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(verzoek.VerbindTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(verzoek.AntwoordTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Empty: every encoding curl can inflate (gzip, deflate through zlib).
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &SchrijfInhoud);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &antwoord.Inhoud);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &SchrijfKop);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &antwoord);
    if (verzoek.EigenVerbinding)
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);

    switch (verzoek.Verb) {
    case THttpVerb::Get:
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        break;
    case THttpVerb::Post:
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        break;
    case THttpVerb::Put:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        break;
    case THttpVerb::Delete:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }
    if (verzoek.Verb == THttpVerb::Post || verzoek.Verb == THttpVerb::Put) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, verzoek.Inhoud.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(verzoek.Inhoud.size()));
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
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, koppen.Lijst);

    const CURLcode code = curl_easy_perform(curl);
    // Nothing of this call may stay behind on the shared handle.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    if (code != CURLE_OK) {
        QString tekst = QString::fromUtf8(foutBuffer);
        if (tekst.isEmpty())
            tekst = QString::fromUtf8(curl_easy_strerror(code));
        throw EHttpFout(tekst, int(code));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    antwoord.Status = int(status);
    return antwoord;
}
