// A round of the sample practice as its users see it: signs in as each
// sample user (two-step code and terms included) in a 1400 × 860 window,
// opens every screen the side menu offers and saves a picture of each, with
// the messages it showed and the rows of its lists in rondgang.txt.
//
//   kvl_rondgang MAP [gebruiker ...]

#include "NepServer.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxLogin.h"
#include "uFmxZijmenu.h"
#include "uFrmMainFmx.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"
#include "uKvlVenster.h"
#include "uRegistreerGebieden.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

TKvlVenster* OpenVenster(QWidget& venster, const QString& naam)
{
    for (TKvlVenster* v : venster.findChildren<TKvlVenster*>())
        if (v->objectName() == naam && !v->Gesloten())
            return v;
    return nullptr;
}

void Klik(TKvlVenster* v, const QString& tekst)
{
    for (QPushButton* k : v->Kaart()->findChildren<QPushButton*>())
        if (k->text() == tekst)
            QTest::mouseClick(k, Qt::LeftButton);
    QApplication::processEvents();
}

bool Wacht(const std::function<bool()>& klaar, int ms)
{
    return QTest::qWaitFor(klaar, ms);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "gebruik: %s MAP [gebruiker ...]\n", argv[0]);
        return 2;
    }
    const QString map = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(map);
    QStringList wie;
    for (int i = 2; i < argc; ++i)
        wie << QString::fromLocal8Bit(argv[i]);
    if (wie.isEmpty())
        wie = {QStringLiteral("admin"), QStringLiteral("beheer"), QStringLiteral("medewerker"), QStringLiteral("balie")};

    ZetLoginMaker([](QWidget* vorm) { return new TFmxLogin(vorm, vorm); });
    RegistreerGebieden();

    TNepServer server;
    TProefPraktijk praktijk(server);
    const TProefGegevens& g = praktijk.Gegevens();
    QTemporaryDir sessie;
    MaakSessieOp(server.BasisUrl(), sessie.path(), g.Administratie);

    QFile logBestand(map + QStringLiteral("/rondgang.txt"));
    if (!logBestand.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream log(&logBestand);
    QStringList getoond;
    const KvlDialoogHaak vorig = KvlZetDialoogHaak([&getoond](const KvlDialoog& d) {
        getoond << d.tekst;
        return KvlDialoogAntwoord{false, {}, {}, true};
    });

    for (const QString& naam : wie) {
        const TProefGebruiker* u = nullptr;
        for (const TProefGebruiker& k : g.Gebruikers)
            if (k.Gebruikersnaam == naam)
                u = &k;
        if (!u)
            continue;
        auto venster = std::make_unique<TFrmMainFmx>();
        venster->resize(1400, 860);
        venster->show();
        if (!QTest::qWaitForWindowExposed(venster.get()))
            std::fprintf(stderr, "%s: het venster verscheen niet\n", qPrintable(naam));
        auto* login = qobject_cast<TFmxLogin*>(venster->Login());
        login->Gebruiker()->setText(u->Gebruikersnaam);
        login->Wachtwoord()->setText(u->Wachtwoord);
        QTest::mouseClick(login->InlogKnop(), Qt::LeftButton);
        Wacht([&] {
            return venster->App()->isVisible() || OpenVenster(*venster, QStringLiteral("MfaVenster")) ||
                   OpenVenster(*venster, QStringLiteral("VoorwaardenVenster"));
        }, 15000);
        if (TKvlVenster* code = OpenVenster(*venster, QStringLiteral("MfaVenster"))) {
            code->Kaart()->findChild<QLineEdit*>(QStringLiteral("EdCode"))->setText(g.MfaCode);
            Klik(code, QStringLiteral("Inloggen"));
        }
        Wacht([&] { return venster->App()->isVisible() || OpenVenster(*venster, QStringLiteral("VoorwaardenVenster")); },
              15000);
        if (TKvlVenster* termen = OpenVenster(*venster, QStringLiteral("VoorwaardenVenster"))) {
            for (QCheckBox* vink : termen->Kaart()->findChildren<QCheckBox*>())
                vink->setChecked(true);
            termen->Kaart()->findChild<QLineEdit*>(QStringLiteral("EdFunctie"))->setText(QStringLiteral("eigenaar"));
            Klik(termen, QStringLiteral("Akkoord"));
        }
        if (!Wacht([&] { return venster->App()->isVisible(); }, 15000)) {
            log << naam << ": niet ingelogd: " << getoond.join(u'|') << '\n';
            continue;
        }
        log << "== " << naam << " (" << u->Rol << ")\n";
        int n = 0;
        for (const QString& pad : venster->Menu()->Paden()) {
            TZijmenuItem* item = venster->Menu()->ItemVoorPad(pad);
            if (!item)
                continue;
            getoond.clear();
            venster->Menu()->Kies(item->Sleutel());
            QTest::qWait(2500);
            const QString bestand = QStringLiteral("%1/%2-%3-%4.png").arg(map, naam).arg(++n, 2, 10, QLatin1Char('0')).arg(item->Sleutel());
            venster->grab().save(bestand);
            log << item->Sleutel() << " (" << item->Titel() << ")";
            for (TKvlGrid* grid : venster->findChildren<TKvlGrid*>())
                if (grid->isVisible())
                    log << "  [" << grid->Naam() << ": " << grid->Aantal() << " rijen]";
            for (TKvlVenster* v : venster->findChildren<TKvlVenster*>())
                if (!v->Gesloten())
                    log << "  {venster " << v->Titel()->text() << '}';
            for (const QString& t : getoond)
                log << "\n    melding: " << QString(t).replace(u'\n', u' ');
            log << '\n';
            log.flush();
            for (TKvlVenster* v : venster->findChildren<TKvlVenster*>())
                if (!v->Gesloten())
                    v->Sluit();
            QApplication::processEvents();
        }
        venster->Uitloggen();
        QApplication::processEvents();
        venster.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    KvlZetDialoogHaak(vorig);
    TClientSession::Release();
    return 0;
}
