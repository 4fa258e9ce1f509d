#pragma once
// Desktop notifications: show one under a name, hear back which name was
// clicked. On Linux the freedesktop notification service over D-Bus;
// without a session bus or service it shows nothing (logged once).

#include <QObject>
#include <QString>
#include <functional>

class TBureaubladMelding : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void Toon(const QString& naam, const QString& titel, const QString& tekst) = 0;
    // Runs on the UI thread with the name of a clicked notification.
    std::function<void(const QString& naam)> OnKlik;
};

// The platform's notifications, owned by ouder; tests put a maker of
// their own in place (an empty maker brings the platform's back).
TBureaubladMelding* MaakBureaubladMelding(QObject* ouder);
using TBureaubladMeldingMaker = std::function<TBureaubladMelding*(QObject* ouder)>;
void ZetBureaubladMeldingMaker(TBureaubladMeldingMaker maker);
// The body as a notification service that reads markup must get it: "&",
// "<" and ">" as entities.
QString MeldingTekstVoorOpmaak(const QString& tekst);
// Where a failure to reach the service is told (once per object).
void ZetBureaubladMeldingLog(std::function<void(const QString&)> log);
