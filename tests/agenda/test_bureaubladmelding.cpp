// The D-Bus form of the desktop notifications against a fake notification
// service on a private session bus (run under dbus-run-session).
#include "uBureaubladMelding.h"
#include "../support/Wachten.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QTest>
#include <QThread>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

class TNepDienst : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList Ontvangen;
    uint Volgend = 41;
    // What the service says it can; empty: it does not answer the question.
    QStringList Kunnen;

public slots:
    QStringList GetCapabilities()
    {
        if (Kunnen.isEmpty())
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("nee"));
        return Kunnen;
    }
    uint Notify(const QString& app, uint, const QString&, const QString& titel, const QString& tekst,
                const QStringList& acties, const QVariantMap&, int)
    {
        Ontvangen << app + u'|' + titel + u'|' + tekst + u'|' + acties.join(u',');
        return ++Volgend;
    }
};

// The fake service on a connection of its own, as a desktop's would be,
// answering from a thread of its own (the client's calls block).
struct TDienstOpBus {
    QDBusConnection Verbinding = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("dienst"));
    TNepDienst Dienst;
    QThread Draad;

    TDienstOpBus()
    {
        Dienst.moveToThread(&Draad);
        Draad.start();
    }
    ~TDienstOpBus()
    {
        Verbinding.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("dienst"));
        Draad.quit();
        Draad.wait();
    }
    bool Klaar()
    {
        return Verbinding.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &Dienst,
                                         QDBusConnection::ExportAllSlots) &&
               Verbinding.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
};

TEST(BureaubladMelding, NotifyAndAClickByNameOverDBus)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    TDienstOpBus bus;
    ASSERT_TRUE(bus.Klaar());
    TNepDienst& dienst = bus.Dienst;
    QDBusConnection& dienstBus = bus.Verbinding;

    QObject eigenaar;
    TBureaubladMelding* m = MaakBureaubladMelding(&eigenaar);
    QStringList geklikt;
    m->OnKlik = [&](const QString& naam) { geklikt << naam; };
    m->Toon(QStringLiteral("kravelin-afspraak-7"), QStringLiteral("Afspraak om 10:35"), QStringLiteral("Jan Smit"));
    m->Toon(QStringLiteral("kravelin-afspraak-8"), QStringLiteral("Afspraak om 11:00"), QStringLiteral("Els Bos"));
    m->Toon(QStringLiteral("kravelin-afspraak-9"), QStringLiteral("Afspraak om 11:30"), QStringLiteral("Ria Mulder"));
    ASSERT_EQ(dienst.Ontvangen.size(), 3);
    EXPECT_EQ(dienst.Ontvangen[0], QStringLiteral("Kravelin|Afspraak om 10:35|Jan Smit|default,Openen"));

    QDBusMessage s = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                QStringLiteral("org.freedesktop.Notifications"),
                                                QStringLiteral("ActionInvoked"));
    // The bus may learn who owns the service name only after the first
    // signals: click 44 until one arrives, then start from nothing.
    ASSERT_TRUE(KvlWachtTot([&] {
        if (!geklikt.isEmpty())
            return true;
        s.setArguments({uint(44), QStringLiteral("default")});
        dienstBus.send(s);
        return false;
    })) << "no signal reached the notifications";
    // Signals arrive in order: a click on a fourth (45) behind the probes
    // still on their way marks their end.
    m->Toon(QStringLiteral("kravelin-afspraak-10"), QStringLiteral("Afspraak om 12:00"), QStringLiteral("Piet Kok"));
    s.setArguments({uint(45), QStringLiteral("default")});
    dienstBus.send(s);
    ASSERT_TRUE(KvlWachtTot([&] { return !geklikt.isEmpty() && geklikt.last() == QStringLiteral("kravelin-afspraak-10"); }));
    geklikt.clear();

    // Ids 42, 43 and 44: a click on 43, a close of 42, then a click on it.
    s.setArguments({uint(43), QStringLiteral("default")});
    dienstBus.send(s);
    QDBusMessage dicht = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                    QStringLiteral("org.freedesktop.Notifications"),
                                                    QStringLiteral("NotificationClosed"));
    dicht.setArguments({uint(42), uint(2)});
    dienstBus.send(dicht);
    s.setArguments({uint(42), QStringLiteral("default")});
    dienstBus.send(s);
    s.setArguments({uint(99), QStringLiteral("default")});
    dienstBus.send(s);
    // Signals arrive in order: once the click on 44 is in, the others are too.
    s.setArguments({uint(44), QStringLiteral("default")});
    dienstBus.send(s);
    KvlWachtTot([&] { return geklikt.contains(QStringLiteral("kravelin-afspraak-9")); });
    EXPECT_EQ(geklikt, (QStringList{QStringLiteral("kravelin-afspraak-8"), QStringLiteral("kravelin-afspraak-9")}));
}

// A service that reads markup in the body gets the client's name escaped:
// what a booking form let someone type shows as typed, never as a link or
// picture. One that reads none gets the text as it is.
TEST(BureaubladMelding, MarkupInTheBodyReachesTheServiceAsText)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    TDienstOpBus bus;
    ASSERT_TRUE(bus.Klaar());
    TNepDienst& dienst = bus.Dienst;

    const QString naam = QStringLiteral("<a href=\"https://kwaad.test\">Jan</a> & <img src=\"file:///dev/zero\"> \u2013 Voetzorg");
    const QString alsTekst = QStringLiteral("&lt;a href=\"https://kwaad.test\"&gt;Jan&lt;/a&gt; &amp; "
                                            "&lt;img src=\"file:///dev/zero\"&gt; \u2013 Voetzorg");
    struct Geval {
        QStringList kunnen;
        QString verwacht;
    };
    const Geval gevallen[] = {
        {{QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")}, alsTekst},
        {{}, alsTekst}, // no answer: taken to read markup
        {{QStringLiteral("body"), QStringLiteral("actions")}, naam},
    };
    for (const Geval& g : gevallen) {
        dienst.Kunnen = g.kunnen;
        dienst.Ontvangen.clear();
        QObject eigenaar;
        TBureaubladMelding* m = MaakBureaubladMelding(&eigenaar);
        m->Toon(QStringLiteral("kravelin-afspraak-7"), QStringLiteral("Afspraak om 10:35"), naam);
        m->Toon(QStringLiteral("kravelin-afspraak-8"), QStringLiteral("Afspraak om 11:00"), QStringLiteral("Els & Bos"));
        ASSERT_EQ(dienst.Ontvangen.size(), 2) << g.kunnen.join(u',').toStdString();
        EXPECT_EQ(dienst.Ontvangen[0], QStringLiteral("Kravelin|Afspraak om 10:35|") + g.verwacht +
                                           QStringLiteral("|default,Openen"));
        EXPECT_EQ(dienst.Ontvangen[1].section(u'|', 2, 2),
                  g.verwacht == naam ? QStringLiteral("Els & Bos") : QStringLiteral("Els &amp; Bos"));
    }
}

TEST(BureaubladMelding, WithoutAServiceNothingIsShownAndItIsLoggedOnce)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    QStringList log;
    ZetBureaubladMeldingLog([&](const QString& t) { log << t; });
    QObject eigenaar;
    TBureaubladMelding* m = MaakBureaubladMelding(&eigenaar);
    m->Toon(QStringLiteral("kravelin-afspraak-1"), QStringLiteral("t"), QStringLiteral("b"));
    m->Toon(QStringLiteral("kravelin-afspraak-2"), QStringLiteral("t"), QStringLiteral("b"));
    ZetBureaubladMeldingLog({});
    EXPECT_EQ(log.size(), 1);
}

} // namespace

#include "test_bureaubladmelding.moc"
