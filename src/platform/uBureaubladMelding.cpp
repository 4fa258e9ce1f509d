/*
 * Shows desktop notifications through the D-Bus service and tells which one was clicked. Toon
 * sends the text and keeps the returned id with the caller's name in FNamen. The service later
 * answers with signals that carry only the id: Actie looks up the name and passes it to OnKlik,
 * Gesloten forgets it. The maker and the log are shared by the whole process.
 */
#include "uBureaubladMelding.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QHash>
#include <QVariantMap>

namespace {

const QString kDienst = QStringLiteral("org.freedesktop.Notifications");
const QString kPad = QStringLiteral("/org/freedesktop/Notifications");

TBureaubladMeldingMaker& Maker()
{
    static TBureaubladMeldingMaker m;
    return m;
}

std::function<void(const QString&)>& Log()
{
    static std::function<void(const QString&)> l;
    return l;
}

class TDBusMelding : public TBureaubladMelding {
    Q_OBJECT
public:
    explicit TDBusMelding(QObject* ouder) : TBureaubladMelding(ouder)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        // Connected by signature text, so the argument types must stay equal to those of the
        // slots; a mismatch shows up only at run time. Without a bus the object still exists, and
        // Toon reports the problem.
        bus.connect(kDienst, kPad, kDienst, QStringLiteral("ActionInvoked"), this,
                    SLOT(Actie(uint, QString)));
        bus.connect(kDienst, kPad, kDienst, QStringLiteral("NotificationClosed"), this,
                    SLOT(Gesloten(uint, uint)));
    }

    void Toon(const QString& naam, const QString& titel, const QString& tekst) override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            Meld(QStringLiteral("Bureaubladmeldingen: geen sessiebus."));
            return;
        }
        QDBusInterface dienst(kDienst, kPad, kDienst, bus);
        // The uint 0 asks for a new notification instead of replacing one, and -1 leaves the
        // display time to the service. The action key "default" stands for a click on the
        // notification itself; Actie tests for the same word. The explicit uint and int matter,
        // because D-Bus matches calls on argument types.
        const QDBusReply<uint> id =
            dienst.call(QStringLiteral("Notify"), QStringLiteral("Kravelin"), uint(0), QString(), titel,
                        LeesbaarVoorDienst(dienst, tekst),
                        QStringList{QStringLiteral("default"), QStringLiteral("Openen")}, QVariantMap(), int(-1));
        if (!id.isValid()) {
            Meld(QStringLiteral("Bureaubladmeldingen niet beschikbaar: ") + id.error().message());
            return;
        }
        FNamen.insert(id.value(), naam);
    }

private slots:
    void Actie(uint id, const QString& actie)
    {
        // The signals can also concern notifications of other programs; an id that is not in
        // FNamen is ignored.
        const auto it = FNamen.constFind(id);
        if (it == FNamen.cend() || actie != QStringLiteral("default"))
            return;
        // Copied first: OnKlik may show a new notification, and the insert into FNamen would make
        // the iterator invalid.
        const QString naam = *it;
        if (OnKlik)
            OnKlik(naam);
    }
    void Gesloten(uint id, uint) { FNamen.remove(id); }

private:
    // A service that reads markup in the body gets the text escaped, so a
    // client name shows as typed and never as a link or picture. Asked once;
    // a service that does not answer is taken to read markup.
    QString LeesbaarVoorDienst(QDBusInterface& dienst, const QString& tekst)
    {
        if (!FMarkupBekend) {
            const QDBusReply<QStringList> kunnen = dienst.call(QStringLiteral("GetCapabilities"));
            FMarkup = !kunnen.isValid() || kunnen.value().contains(QStringLiteral("body-markup"));
            FMarkupBekend = true;
        }
        return FMarkup ? MeldingTekstVoorOpmaak(tekst) : tekst;
    }

    void Meld(const QString& tekst)
    {
        if (FGemeld)
            return;
        // Set even when no log is in place, so a log installed later does not hear of an earlier
        // failure.
        FGemeld = true;
        if (Log())
            Log()(tekst);
    }
    QHash<uint, QString> FNamen;
    bool FGemeld = false;
    bool FMarkupBekend = false;
    bool FMarkup = true;
};

} // namespace

QString MeldingTekstVoorOpmaak(const QString& tekst)
{
    QString t;
    t.reserve(tekst.size());
    // One pass over the input, so the ampersand of an entity just added is not escaped again.
    for (const QChar c : tekst) {
        if (c == u'&')
            t += QStringLiteral("&amp;");
        else if (c == u'<')
            t += QStringLiteral("&lt;");
        else if (c == u'>')
            t += QStringLiteral("&gt;");
        else
            t += c;
    }
    return t;
}

TBureaubladMelding* MaakBureaubladMelding(QObject* ouder)
{
    if (Maker())
        return Maker()(ouder);
    return new TDBusMelding(ouder);
}

void ZetBureaubladMeldingMaker(TBureaubladMeldingMaker maker) { Maker() = std::move(maker); }

void ZetBureaubladMeldingLog(std::function<void(const QString&)> log) { Log() = std::move(log); }

#include "uBureaubladMelding.moc"
