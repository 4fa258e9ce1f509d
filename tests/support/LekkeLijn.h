#pragma once
// A lossy link in front of the fake server: a proxy on 127.0.0.1 that keeps
// the client's connections open between requests, as a real server does,
// and passes every request on to the server. A request chosen by method and
// path is passed on too, so the server applies it, and then its answer is
// lost: a reset before any byte of the answer, a reset after the status
// line, or the answer held back until after the client's time-out. It can
// also hold an answer back for a while (a slow server) or stop taking
// connections (no network). As a reverse proxy it can answer for the server
// with 504, 502 (after passing the request on) or 503 (without).
//
//   TNepServer server;
//   TLekkeLijn lijn(server);
//   MaakSessieOp(lijn.BasisUrl(), map.path());   // the client talks to the link
//   lijn.Verlies(u"POST"_s, u"facturen-svc/MaakFactuur3"_s, TLek::ResetVoorAntwoord);
//   ... press the button; server.Verzoeken() holds what reached the server.

#include "NepServer.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// What the user is told of a write whose connection broke before the
// answer: that it may be done, and then that the next press checks first
// (nakijken) or that the user should look before trying again.
inline QString VerbindingWegTekst(bool nakijken)
{
    return QStringLiteral("De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt.") +
           (nakijken ? QStringLiteral(" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is.")
                     : QStringLiteral(" Kijk dat na voordat u het opnieuw probeert."));
}

enum class TLek {
    ResetVoorAntwoord,  // the server applied it; the connection is reset before any byte of the answer
    ResetNaStatusregel, // the status line arrives, then the reset
    NaTimeout,          // the answer comes only after the client gave up (see ZetTimeoutMs)
    Traag,              // the answer comes whole, but after VertragingMs
    NietDoorgegeven,    // lost on the way in: the server never sees it; a reset
    // The link as a reverse proxy in front of the server:
    Poort504,           // the server applied it; the proxy gave up waiting: 504 Gateway Timeout
    Poort502,           // the server applied it; the proxy got no answer from it: 502 Bad Gateway
    Poort503,           // the server never sees it: 503 Service Unavailable
};

// How a delete's answer is lost, for the tests of deletes: the server
// applied it (and perhaps the read right after it is lost too), or it never
// arrived.
struct TVerwijderVerlies {
    const char* naam;
    TLek lek;
    bool nakijkenFaalt; // the read right after the loss is lost too
    bool bewaard;       // the server applied the delete
};
inline constexpr TVerwijderVerlies kVerwijderVerliezen[] = {
    {"stored", TLek::ResetVoorAntwoord, false, true},
    {"stored, its check lost", TLek::ResetVoorAntwoord, true, true},
    {"stored, the gateway gave up", TLek::Poort504, false, true},
    {"never arrived", TLek::NietDoorgegeven, false, false},
};
// What the user reads after the first press of a delete that asks `vraag`
// and tells a failure as "Verwijderen mislukt: ...": the question, and the
// lost answer where the delete is not known to be done.
inline QStringList VerwijderMeldingen(const TVerwijderVerlies& g, const QString& vraag)
{
    if (!g.nakijkenFaalt && g.bewaard)
        return {vraag};
    return {vraag, QStringLiteral("Verwijderen mislukt: ") + VerbindingWegTekst(true)};
}

class TLekkeLijn {
public:
    explicit TLekkeLijn(TNepServer& server);
    ~TLekkeLijn();
    TLekkeLijn(const TLekkeLijn&) = delete;
    TLekkeLijn& operator=(const TLekkeLijn&) = delete;

    int Poort() const { return FPoort; }
    // "http://127.0.0.1:<port of the link>/tolmaren": the base the client is given.
    QString BasisUrl() const;

    // The next `keer` requests with this method (any, when empty) whose path
    // below the base starts with `pad` are passed on and then lose their
    // answer as `lek`; after `overslaan` such requests went through whole.
    // Rules are tried in the order given; a used-up rule is dropped.
    void Verlies(const QString& methode, const QString& pad, TLek lek, int keer = 1, int overslaan = 0);
    // Traag: how long the answer is held back. NaTimeout: how long after the
    // request the late answer is sent (longer than the client's time-out).
    void ZetVertragingMs(int ms);
    // Every request held back this long (0: none), e.g. a server that
    // answers after 300 ms.
    void VertraagAlles(int ms);
    // While on, nothing reaches the server: new connections are refused and
    // a request on a kept-open one is answered with a reset before it is
    // passed on. Off again, the link takes connections as before.
    void ZetOnbereikbaar(bool aan);
    void WisRegels();

    // Client connections accepted so far.
    int Verbindingen() const { return FVerbindingen.load(); }
    // Requests whose answer was lost (NietDoorgegeven included).
    int Verloren() const { return FVerloren.load(); }

private:
    struct TRegel {
        QString Methode;
        QString Pad;
        TLek Lek;
        int Keer;
        int Overslaan;
    };
    void Luister();
    void Bedien(int fd);
    bool OpenLuisteraar();
    void SluitLuisteraar();
    // The loss for a request, using up its rule; none when it goes through whole.
    std::optional<TLek> Regel(const QString& methode, const QString& pad);

    TNepServer& FServer;
    int FPoort = 0;
    int FLuister = -1;
    int FStopLees = -1, FStopSchrijf = -1; // wakes the listener
    std::thread FLuisterDraad;
    std::atomic<bool> FStoppen{false};
    std::atomic<bool> FOnbereikbaar{false};
    std::atomic<int> FVerbindingen{0};
    std::atomic<int> FVerloren{0};

    mutable std::mutex FSlot;
    std::vector<TRegel> FRegels;
    int FVertragingMs = 1500;
    int FAllesMs = 0;
    std::vector<std::thread> FDraden;
    std::vector<int> FOpen; // client connections, shut down at the end
    std::condition_variable FWacht;
};

// The look-up read a create makes first (the set's highest id, "$orderby=Id
// desc&$top=1") answers 500 as `bericht`; every other read of the set is
// served from the store.
inline void LaatOpzoekenFalen(TNepServer& server, const QString& set,
                              const QString& bericht = QStringLiteral("Lezen is tijdelijk niet mogelijk."))
{
    server.Route(QStringLiteral("GET"), set, [&server, bericht](const TOpgenomenVerzoek& v) {
        if (v.QueryWaarde(QStringLiteral("$top")) == u"1" && v.QueryWaarde(QStringLiteral("$orderby")) == u"Id desc")
            return TNepAntwoord::Fout(500, QStringLiteral("Intern"), bericht);
        return server.Opslag(v);
    });
}

// Loses the answer to a delete (or `methode`) of `pad` as `g` says, and the
// read right after it where `g` loses that too: of `leesPad`, the record
// itself when empty.
inline void VerliesVerwijdering(TLekkeLijn& lijn, const TVerwijderVerlies& g, const QString& pad,
                                const QString& leesPad = {}, const QString& methode = QStringLiteral("DELETE"))
{
    lijn.Verlies(methode, pad, g.lek);
    if (g.nakijkenFaalt)
        lijn.Verlies(QStringLiteral("GET"), leesPad.isEmpty() ? pad : leesPad, TLek::NietDoorgegeven, 2);
}
