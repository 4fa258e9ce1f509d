#pragma once
// The HTTP client under every request of the client (libcurl). TLS peer and
// host verification are always on; gzip and deflate answers are inflated.

#include "uFout.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

enum class THttpVerb { Get, Post, Put, Delete };

QString VerbNaam(THttpVerb verb);

struct THttpVerzoek {
    THttpVerb Verb = THttpVerb::Get;
    QString Url;
    std::vector<std::pair<QString, QString>> Koppen; // in sending order
    QByteArray Inhoud;
    int VerbindTimeoutMs = 20000;
    int AntwoordTimeoutMs = 60000; // 0: no limit
    // A fresh connection for this request only, not taken from the thread's cache.
    bool EigenVerbinding = false;
    // Whether the request may change something on the server: every verb
    // but GET. Such a request is never sent a second time by the transport.
    bool Schrijft() const { return Verb != THttpVerb::Get; }
    // The answer's body after inflating may not grow beyond this: a larger
    // one fails the call (EHttpTeGroot). Documents and audit files stay far below.
    qint64 MaxAntwoordBytes = StandaardMaxAntwoordBytes;
    static constexpr qint64 StandaardMaxAntwoordBytes = qint64(256) * 1024 * 1024;

    void ZetKop(const QString& naam, const QString& waarde);
    QString Kop(const QString& naam) const;
};

struct THttpAntwoord {
    int Status = 0;
    std::vector<std::pair<QString, QString>> Koppen;
    QByteArray Inhoud;

    // Header value by name without regard to case; empty when absent.
    QString Kop(const QString& naam) const;
    bool HeeftKop(const QString& naam) const;
    // True when the media type (before any ";") is application/json.
    bool IsJson() const;
};

// A gateway in front of the server gave up on it (502 Bad Gateway, 504
// Gateway Timeout, with a page of its own rather than the server's error):
// the server may have done the request all the same.
bool IsPoortFout(const THttpAntwoord& antwoord);

// A failure of the connection itself: no network, refused, time-out.
// `verzonden`: the request went out (its headers were handed to the
// connection) before it failed; of a write the outcome is then unknown.
class EHttpFout : public EKvlFout {
public:
    EHttpFout(QString bericht, int curlCode, bool verzonden = false, bool schrijft = false)
        : EKvlFout(std::move(bericht)), FCode(curlCode), FVerzonden(verzonden)
    {
        if (verzonden && schrijft)
            ZetUitkomstOnbekend();
    }
    int CurlCode() const noexcept { return FCode; }
    bool IsTimeout() const noexcept;
    // False: the server was not reached (no connection, name, TLS, connect
    // time-out) and nothing of the request can have arrived.
    bool Verzonden() const noexcept { return FVerzonden; }
    QString KlasseNaam() const override { return QStringLiteral("EHttpFout"); }

private:
    int FCode;
    bool FVerzonden;
};

// The answer grew beyond the request's MaxAntwoordBytes and was cut off;
// the message says so in words for the user.
class EHttpTeGroot : public EHttpFout {
public:
    using EHttpFout::EHttpFout;
};

class THttpClient {
public:
    // Once, before any thread sends (libcurl's global set-up).
    static void InitGlobaal();
    // For tests against a fake server with a certificate made at run time:
    // requests trust this certificate (PEM) in place of the machine's store,
    // still verifying peer and host; empty: the machine's store again.
    static void VertrouwTestCa(const QByteArray& pem);
    // Sends the request and reads the whole answer; throws EHttpFout.
    static THttpAntwoord Voer(const THttpVerzoek& verzoek);
};
