#include "uGebruikersTekst.h"
#include "uGebruikersTekstStil.h"

#include "uFout.h"
#include "uHttp.h"
#include "uJsonVelden.h"
#include "uLogboek.h"
#include "uXDataClient.h"

#include <QStringList>

#include <new>
#include <stdexcept>
#include <typeinfo>

namespace {

QString ServerFoutZin(int status)
{
    // A refusal with a status the call takes (200, 201) failed on what the
    // answer held.
    if (status >= 200 && status <= 299)
        return QStringLiteral("Het antwoord van de server is onleesbaar.");
    return QStringLiteral("De server meldt een fout (status %1).").arg(status);
}

// The server's message in the entity client's text: the lines after
// "Status code: n" and the optional "Error Code: c" line.
QString ServerBericht(const QString& tekst)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString statusKop = crlf + QStringLiteral("Status code: ");
    qsizetype p = tekst.indexOf(statusKop);
    if (p < 0)
        return {};
    p = tekst.indexOf(crlf, p + statusKop.size());
    if (p < 0)
        return {};
    QString rest = tekst.mid(p + crlf.size());
    if (rest.startsWith(QStringLiteral("Error Code: "))) {
        const qsizetype eind = rest.indexOf(crlf);
        rest = eind < 0 ? QString() : rest.mid(eind + crlf.size());
    }
    return rest.trimmed();
}

// A std::runtime_error that our own code raised with a Dutch message (its
// own class, or runtime_error itself); the library's kinds of it
// (system_error, filesystem_error, range_error, ...) are in namespace std.
bool IsEigenFout(const std::exception& e)
{
    if (!dynamic_cast<const std::runtime_error*>(&e))
        return false;
    return typeid(e) == typeid(std::runtime_error) || !FoutKlasse(e).startsWith(QStringLiteral("std::"));
}

} // namespace

QString GebruikersTekstStil(const std::exception& e)
{
    // An answer cut off at its size limit, or refused for its rows: the
    // message tells why.
    if (dynamic_cast<const EHttpTeGroot*>(&e) || dynamic_cast<const ETeVeelRegels*>(&e))
        return static_cast<const EKvlFout&>(e).UitkomstOnbekend()
                   ? FoutTekst(e) + QStringLiteral(" Mogelijk is het toch verwerkt.")
                   : FoutTekst(e);
    if (auto h = dynamic_cast<const EHttpFout*>(&e)) {
        // A write that went out: the server may have done it.
        if (h->UitkomstOnbekend())
            return h->IsTimeout() ? QStringLiteral("De server antwoordde niet op tijd; mogelijk is het toch verwerkt.")
                                  : QStringLiteral("De verbinding viel weg voordat de server antwoordde; mogelijk is "
                                                   "het toch verwerkt.");
        return h->IsTimeout() && h->Verzonden() ? QStringLiteral("De server antwoordt niet op tijd.")
                                                : QStringLiteral("Geen verbinding met de server.");
    }
    // Done by the server, answered with what cannot be read.
    if (auto k = dynamic_cast<const EKvlFout*>(&e);
        k && k->UitkomstOnbekend() &&
        (dynamic_cast<const EXDataClientFout*>(&e) || dynamic_cast<const kvl::EOnleesbaar*>(&e)))
        return QStringLiteral("Het antwoord van de server is onleesbaar; mogelijk is het toch verwerkt.");
    if (auto x = dynamic_cast<const EXDataClientFout*>(&e)) {
        const QString bericht = ServerBericht(x->Bericht());
        return bericht.isEmpty() || x->Status() < 300 ? ServerFoutZin(x->Status()) : bericht;
    }
    // What the answer held (a member, a piece of JSON) is for the log.
    if (dynamic_cast<const kvl::EOnleesbaar*>(&e))
        return ServerFoutZin(200);
    // A raw call's failure is the user's text already: the server's message
    // or "Serverfout <status>"; so are our own.
    if (dynamic_cast<const EKvlFout*>(&e) || IsEigenFout(e))
        return FoutTekst(e);
    // The standard library's failures speak English ("std::bad_alloc"): the
    // user reads what happened, the log keeps the text.
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return QStringLiteral("Er is niet genoeg geheugen om dit af te maken.");
    return QStringLiteral("Er ging iets onverwacht mis in het programma.");
}

QString GebruikersTekst(const std::exception& e)
{
    const QString tekst = GebruikersTekstStil(e);
    if (tekst != FoutTekst(e))
        LogUitzondering(e);
    return tekst;
}
