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
        const QDBusReply<uint> id =
            dienst.call(QStringLiteral("Notify"), QStringLiteral("Kravelin"), uint(0), QString(), titel, tekst,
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
        const auto it = FNamen.constFind(id);
        if (it == FNamen.cend() || actie != QStringLiteral("default"))
            return;
        const QString naam = *it;
        if (OnKlik)
            OnKlik(naam);
    }
    void Gesloten(uint id, uint) { FNamen.remove(id); }

private:
    void Meld(const QString& tekst)
    {
        if (FGemeld)
            return;
        FGemeld = true;
        if (Log())
            Log()(tekst);
    }
    QHash<uint, QString> FNamen;
    bool FGemeld = false;
};

} // namespace

TBureaubladMelding* MaakBureaubladMelding(QObject* ouder)
{
    if (Maker())
        return Maker()(ouder);
    return new TDBusMelding(ouder);
}

void ZetBureaubladMeldingMaker(TBureaubladMeldingMaker maker) { Maker() = std::move(maker); }

void ZetBureaubladMeldingLog(std::function<void(const QString&)> log) { Log() = std::move(log); }

#include "uBureaubladMelding.moc"
