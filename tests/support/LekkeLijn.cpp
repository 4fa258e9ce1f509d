/*
 * Stands between a client and the fake server on the loopback address and loses, delays or
 * replaces answers by rule. One thread listens and gives each connection a thread of its own in
 * Bedien, which reads a request, looks for a rule, asks the server over a new connection and then
 * treats the answer as the rule says. FSlot guards the rules, the delays and the lists of
 * connections and threads. A byte in the pipe wakes the listener from poll, while FWacht wakes
 * threads that sit out a delay or wait for the listener's state.
 */
#include "LekkeLijn.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {

// send may take only part of the bytes, so the loop goes on with the rest. False means the
// connection is of no more use.
bool SchrijfAlles(int fd, const char* p, size_t n)
{
    while (n > 0) {
        // MSG_NOSIGNAL turns writing to a client that has gone into an error; the signal sent
        // otherwise would end the whole test program.
        const ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        p += k;
        n -= size_t(k);
    }
    return true;
}

bool SchrijfAlles(int fd, const QByteArray& b)
{
    return SchrijfAlles(fd, b.constData(), size_t(b.size()));
}

// A reset rather than an orderly close: the client reads ECONNRESET.
void Reset(int fd)
{
    // Linger switched on with a time of 0 makes close drop unsent data and send a reset.
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}

// One request as it came: head (up to and with the blank line) and body.
struct TRuwVerzoek {
    QByteArray Kop;
    QByteArray Inhoud;
    QString Methode;
    QString Doel;
};

// -1 means that no length was given, which differs from a length of 0: HoudOpen adds a header only
// in the first case.
qsizetype LengteUitKop(const QByteArray& kop, bool& chunked)
{
    qsizetype lengte = -1;
    chunked = false;
    for (const QByteArray& regel : kop.split('\n')) {
        // Header names may come in any case. Trimming also removes the \r that splitting on \n
        // leaves behind.
        const QByteArray r = regel.trimmed().toLower();
        if (r.startsWith("content-length:"))
            lengte = r.mid(15).trimmed().toLongLong();
        else if (r.startsWith("transfer-encoding:") && r.contains("chunked"))
            chunked = true;
    }
    return lengte;
}

// Appends what the client sends next; false at the end of the connection.
bool LeesMeer(int fd, QByteArray& buffer)
{
    char blok[16384];
    for (;;) {
        const ssize_t k = ::recv(fd, blok, sizeof blok, 0);
        if (k < 0 && errno == EINTR)
            continue;
        // 0 is the other side's orderly close and a negative value an error; callers treat both as
        // the end.
        if (k <= 0)
            return false;
        buffer.append(blok, qsizetype(k));
        return true;
    }
}

// Reads one request from the client; false at the end of the connection.
bool LeesVerzoek(int fd, QByteArray& buffer, TRuwVerzoek& uit)
{
    // The buffer belongs to the connection and not to the request: one read may bring the end of
    // this request together with the start of the next, and that remainder must survive until the
    // next call.
    qsizetype einde;
    while ((einde = buffer.indexOf("\r\n\r\n")) < 0)
        if (!LeesMeer(fd, buffer))
            return false;
    uit.Kop = buffer.left(einde + 4);
    buffer.remove(0, einde + 4);
    bool chunked = false;
    const qsizetype lengte = std::max<qsizetype>(0, LengteUitKop(uit.Kop, chunked));
    while (buffer.size() < lengte)
        if (!LeesMeer(fd, buffer))
            return false;
    uit.Inhoud = buffer.left(lengte);
    buffer.remove(0, lengte);
    // "GET /x HTTP/1.1" gives GET and /x. value() returns an empty text for a missing part, where
    // indexing would go out of range.
    const QList<QByteArray> eerste = uit.Kop.left(uit.Kop.indexOf("\r\n")).split(' ');
    uit.Methode = QString::fromLatin1(eerste.value(0));
    uit.Doel = QString::fromLatin1(eerste.value(1));
    return true;
}

// The server's whole answer: it closes the connection after one request.
QByteArray VraagServer(int poort, const TRuwVerzoek& v)
{
    // An empty result means that there was no connection or no answer. Reading until the close
    // gives the whole answer without looking at its length.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return {};
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(poort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray antwoord;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && SchrijfAlles(fd, v.Kop) &&
        SchrijfAlles(fd, v.Inhoud))
        while (LeesMeer(fd, antwoord)) {
        }
    ::close(fd);
    return antwoord;
}

// The answer as a kept-open connection carries it: without the server's
// "Connection: close", with a length where the close would have ended it.
QByteArray HoudOpen(const QByteArray& antwoord)
{
    const qsizetype einde = antwoord.indexOf("\r\n\r\n");
    // Without a complete head there is nothing to rewrite; an empty answer also passes through
    // here unchanged.
    if (einde < 0)
        return antwoord;
    // Keeps the line end of the last header but not the blank line, which is put back at the end,
    // after a header that may be added.
    QByteArray kop = antwoord.left(einde + 2);
    const QByteArray inhoud = antwoord.mid(einde + 4);
    QByteArray uit;
    for (const QByteArray& regel : kop.split('\n')) {
        const QByteArray r = regel.trimmed();
        if (r.isEmpty() || r.toLower().startsWith("connection:"))
            continue;
        uit += r + "\r\n";
    }
    bool chunked = false;
    // "HTTP/1.1 " is 9 characters long, so the three digits of the status start at position 9.
    const int status = uit.mid(9, 3).toInt();
    // Without a length or chunks the client would wait for a close that does not come. Statuses
    // 204, 304 and those below 200 have no body and get no length.
    if (LengteUitKop(uit, chunked) < 0 && !chunked && status != 204 && status != 304 && status >= 200)
        uit += "Content-Length: " + QByteArray::number(inhoud.size()) + "\r\n";
    return uit + "\r\n" + inhoud;
}

// What a reverse proxy answers for a server it could not get an answer
// from: its own HTML page, on a connection it keeps open.
QByteArray PoortAntwoord(int status, const QByteArray& reden)
{
    const QByteArray titel = QByteArray::number(status) + ' ' + reden;
    const QByteArray inhoud = "<html>\r\n<head><title>" + titel + "</title></head>\r\n<body>\r\n<center><h1>" +
                              titel + "</h1></center>\r\n</body>\r\n</html>\r\n";
    return "HTTP/1.1 " + titel + "\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(inhoud.size()) + "\r\n\r\n" + inhoud;
}

} // namespace

TLekkeLijn::TLekkeLijn(TNepServer& server) : FServer(server)
{
    // Luister polls the reading end; one byte written to the other end wakes it at once.
    int pijp[2];
    if (::pipe(pijp) != 0)
        throw std::runtime_error("lossy link: no pipe");
    FStopLees = pijp[0];
    FStopSchrijf = pijp[1];
    // Opened before the thread starts, so the port is known and BasisUrl can be used as soon as
    // the constructor returns.
    if (!OpenLuisteraar())
        throw std::runtime_error("lossy link: no port");
    FLuisterDraad = std::thread([this] { Luister(); });
}

TLekkeLijn::~TLekkeLijn()
{
    {
        // The flag is set under the lock, so a waiting thread cannot miss it between its test and
        // its sleep. shutdown wakes threads blocked in recv but leaves the descriptor to them;
        // Bedien closes it itself.
        std::lock_guard slot(FSlot);
        FStoppen = true;
        for (int fd : FOpen)
            ::shutdown(fd, SHUT_RDWR);
    }
    FWacht.notify_all();
    const char b = 0;
    [[maybe_unused]] const ssize_t k = ::write(FStopSchrijf, &b, 1);
    // The listener goes first: after this join no new connection threads can be added.
    FLuisterDraad.join();
    std::vector<std::thread> draden;
    {
        // The threads are moved out and joined without the lock, because each needs FSlot to take
        // its descriptor off the list before it can end.
        std::lock_guard slot(FSlot);
        draden.swap(FDraden);
    }
    for (std::thread& t : draden)
        t.join();
    SluitLuisteraar();
    ::close(FStopLees);
    ::close(FStopSchrijf);
}

QString TLekkeLijn::BasisUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(FPoort) + TNepServer::Prefix();
}

bool TLekkeLijn::OpenLuisteraar()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Lets the same port be bound again while earlier connections on it are still winding down.
    const int aan = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &aan, sizeof aan);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // With port 0 the system picks a free one, and getsockname tells which. FPoort then keeps it,
    // so a reopened listener has the same address and URLs handed out earlier stay valid.
    a.sin_port = htons(uint16_t(FPoort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t lengte = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &lengte) != 0) {
        ::close(fd);
        return false;
    }
    FPoort = ntohs(a.sin_port);
    FLuister = fd;
    return true;
}

void TLekkeLijn::SluitLuisteraar()
{
    if (FLuister >= 0)
        ::close(FLuister);
    // -1 stands for "not listening"; Luister and ZetOnbereikbaar both go by it.
    FLuister = -1;
}

void TLekkeLijn::Luister()
{
    while (!FStoppen) {
        // Unreachable: nothing listens, so a connect is refused.
        if (FOnbereikbaar != (FLuister < 0)) {
            std::lock_guard slot(FSlot);
            if (FOnbereikbaar)
                SluitLuisteraar();
            else
                OpenLuisteraar();
        }
        // Tells ZetOnbereikbaar that the listener may now be as asked. If reopening failed,
        // FLuister is still -1 and the next round tries again.
        FWacht.notify_all();
        pollfd p[2] = {{FStopLees, POLLIN, 0}, {FLuister, POLLIN, 0}};
        // Without a listener only the pipe is watched. The 50 ms limit makes the loop look at its
        // flags again even when no byte comes.
        const int n = ::poll(p, FLuister >= 0 ? 2 : 1, 50);
        if (n <= 0)
            continue;
        if (p[0].revents & POLLIN) {
            char b[16];
            // Empties the pipe, or poll would return at once every time; the loop then starts over
            // to act on the changed flag.
            [[maybe_unused]] const ssize_t k = ::read(FStopLees, b, sizeof b);
            continue;
        }
        if (FLuister < 0 || !(p[1].revents & POLLIN))
            continue;
        const int fd = ::accept(FLuister, nullptr, nullptr);
        if (fd < 0)
            continue;
        const int aan = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &aan, sizeof aan);
        ++FVerbindingen;
        // The descriptor is listed before its thread starts, so the destructor can always find and
        // wake it. A connection taken in after the destructor's round of shutdowns sees FStoppen
        // before it reads.
        std::lock_guard slot(FSlot);
        FOpen.push_back(fd);
        FDraden.emplace_back([this, fd] { Bedien(fd); });
    }
}

void TLekkeLijn::Verlies(const QString& methode, const QString& pad, TLek lek, int keer, int overslaan)
{
    std::lock_guard slot(FSlot);
    // The path counts as a prefix and an empty method fits every method. With keer 2 and overslaan
    // 1 the first matching request passes, the next two are hit and the rule is gone.
    FRegels.push_back({methode.toUpper(), pad, lek, keer, overslaan});
}

void TLekkeLijn::ZetVertragingMs(int ms)
{
    std::lock_guard slot(FSlot);
    FVertragingMs = ms;
}

void TLekkeLijn::VertraagAlles(int ms)
{
    std::lock_guard slot(FSlot);
    // Holds up every request that was passed to the server, on top of a rule's own delay: 100 here
    // and 200 from a Traag rule make 300 ms.
    FAllesMs = ms;
}

void TLekkeLijn::WisRegels()
{
    std::lock_guard slot(FSlot);
    FRegels.clear();
}

void TLekkeLijn::ZetOnbereikbaar(bool aan)
{
    // The flag must be set before the byte is written, or the listener could wake and still see
    // the old value.
    FOnbereikbaar = aan;
    const char b = 0;
    [[maybe_unused]] const ssize_t k = ::write(FStopSchrijf, &b, 1);
    // Back only once the listener stands as asked.
    std::unique_lock slot(FSlot);
    FWacht.wait_for(slot, std::chrono::seconds(5), [this, aan] { return (FLuister < 0) == aan || FStoppen; });
}

std::optional<TLek> TLekkeLijn::Regel(const QString& methode, const QString& pad)
{
    std::lock_guard slot(FSlot);
    for (auto it = FRegels.begin(); it != FRegels.end(); ++it) {
        if ((!it->Methode.isEmpty() && it->Methode != methode) || !pad.startsWith(it->Pad))
            continue;
        // A rule that is still skipping also ends the search, so later rules do not see this
        // request.
        if (it->Overslaan > 0) {
            --it->Overslaan;
            return std::nullopt;
        }
        // Copied first, because erasing the rule makes the iterator invalid.
        const TLek lek = it->Lek;
        if (--it->Keer <= 0)
            FRegels.erase(it);
        return lek;
    }
    return std::nullopt;
}

void TLekkeLijn::Bedien(int fd)
{
    const auto klaar = [this, fd](bool reset) {
        {
            // Off the list before it is closed: the system may give the number to a new
            // connection, which the destructor would then shut down by mistake.
            std::lock_guard slot(FSlot);
            std::erase(FOpen, fd);
        }
        if (reset)
            Reset(fd);
        else
            ::close(fd);
    };
    const auto wacht = [this](int ms) {
        // A delay that ends early when the link stops. The condition keeps the listener's frequent
        // notifications from cutting it short.
        std::unique_lock slot(FSlot);
        FWacht.wait_for(slot, std::chrono::milliseconds(ms), [this] { return FStoppen.load(); });
    };
    QByteArray buffer;
    for (;;) {
        TRuwVerzoek v;
        if (FStoppen || !LeesVerzoek(fd, buffer, v))
            return klaar(false);
        // A connection that was already open also notices the unreachable state, at its next
        // request.
        if (FOnbereikbaar)
            return klaar(true);
        const QString basis = TNepServer::Prefix() + u'/';
        // Rules are matched without the query and the server's prefix: the prefix followed by
        // "/auth/Login?x=1" becomes "auth/Login".
        QString pad = v.Doel.section(u'?', 0, 0);
        if (pad.startsWith(basis))
            pad = pad.mid(basis.size());
        const std::optional<TLek> lek = Regel(v.Methode, pad);
        // Decided before the server is asked, so the server never sees this request; the same
        // holds for Poort503 below.
        if (lek == TLek::NietDoorgegeven) {
            ++FVerloren;
            return klaar(true);
        }
        if (lek == TLek::Poort503) {
            ++FVerloren;
            if (!SchrijfAlles(fd, PoortAntwoord(503, "Service Temporarily Unavailable")))
                return klaar(false);
            continue;
        }
        // From here on the server has handled the request, and a loss concerns only its answer. A
        // client that repeats the request makes the server do the work twice.
        const QByteArray antwoord = VraagServer(FServer.Poort(), v);
        int alles, vertraging;
        {
            // Copied under the lock and used after it, so a long delay does not block the other
            // threads.
            std::lock_guard slot(FSlot);
            alles = FAllesMs;
            vertraging = FVertragingMs;
        }
        if (alles > 0)
            wacht(alles);
        if (!lek) {
            if (!SchrijfAlles(fd, HoudOpen(antwoord)))
                return klaar(false);
            continue;
        }
        ++FVerloren;
        switch (*lek) {
        case TLek::ResetVoorAntwoord:
            return klaar(true);
        case TLek::ResetNaStatusregel: {
            SchrijfAlles(fd, antwoord.left(antwoord.indexOf("\r\n") + 2));
            // The status line is read before the reset comes.
            wacht(50);
            return klaar(true);
        }
        case TLek::NaTimeout:
            wacht(vertraging);
            // The result is not looked at: the client may have given up during the delay, and the
            // connection is closed either way.
            SchrijfAlles(fd, HoudOpen(antwoord));
            return klaar(false);
        case TLek::Poort504:
        case TLek::Poort502: {
            const bool timeout = *lek == TLek::Poort504;
            if (!SchrijfAlles(fd, timeout ? PoortAntwoord(504, "Gateway Time-out") : PoortAntwoord(502, "Bad Gateway")))
                return klaar(false);
            // The proxy's page has replaced the server's answer, and the connection stays open for
            // the next request.
            continue;
        }
        // Both were dealt with before the server was asked; they stand here so that the switch
        // names every kind.
        case TLek::NietDoorgegeven:
        case TLek::Poort503:
            return klaar(true);
        case TLek::Traag:
            // Takes back the count made above the switch, since this answer arrives late but is
            // not lost.
            --FVerloren;
            wacht(vertraging);
            if (!SchrijfAlles(fd, HoudOpen(antwoord)))
                return klaar(false);
            continue;
        }
    }
}
