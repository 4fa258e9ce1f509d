#pragma once
// Base of every failure the client raises itself. Failures travel as
// exceptions carrying the server's (or our own) message; screens show it.

#include <QByteArray>
#include <QString>
#include <exception>

class EKvlFout : public std::exception {
public:
    explicit EKvlFout(QString bericht) : FBericht(std::move(bericht)), FUtf8(FBericht.toUtf8()) {}
    const QString& Bericht() const noexcept { return FBericht; }
    const char* what() const noexcept override { return FUtf8.constData(); }
    // The class name as the log writes it ("EKvlFout: bericht").
    virtual QString KlasseNaam() const { return QStringLiteral("EKvlFout"); }
    // Raised after a write went out without an answer that says what it
    // did (the connection broke, no answer in time, an answer that cannot
    // be read): the server may have applied it.
    bool UitkomstOnbekend() const noexcept { return FUitkomstOnbekend; }
    void ZetUitkomstOnbekend() noexcept { FUitkomstOnbekend = true; }

private:
    QString FBericht;
    QByteArray FUtf8;
    bool FUitkomstOnbekend = false;
};

// A raw call answered with a failure status: the server's "error" "message"
// or "Serverfout %d".
class EServerFout : public EKvlFout {
public:
    EServerFout(QString bericht, int status) : EKvlFout(std::move(bericht)), FStatus(status) {}
    int Status() const noexcept { return FStatus; }
    QString KlasseNaam() const override { return QStringLiteral("EServerFout"); }

private:
    int FStatus;
};

// Text of any exception for logs and messages.
QString FoutTekst(const std::exception& e);
// Class name of any exception for logs.
QString FoutKlasse(const std::exception& e);
