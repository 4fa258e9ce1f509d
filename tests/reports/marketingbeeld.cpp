// The marketing screen and its dialogs against the sample practice, saved
// as pictures to look at (not a test). kvl_marketingbeeld <map>.

#include "NepServer.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxMarketing.h"
#include "uFmxWebsiteActies.h"
#include "uKvlVenster.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Walks through the marketing screen and then the website actions in one window, and saves a PNG
// after each stop. The data comes from a fake server inside the same process, filled with sample
// data before the login. The steps build on each other: each picture shows the state the previous
// clicks left behind, so their order matters. The first argument is the folder for the pictures,
// by default the current one.
int main(int argc, char** argv)
{
    // Declared first and so destroyed last: the temporary folder outlives the application and the
    // screens.
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    QApplication app(argc, argv);
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TNepServer server;
    TProefGegevens g = ProefGegevens();
    g.Administratie = QStringLiteral("praktijk9");  // the test surroundings' own
    TProefPraktijk praktijk(server, g);
    MaakSessieOp(server.BasisUrl(), thuis.path());
    (void)TClientSession::Instance().Login(QStringLiteral("admin"), QStringLiteral("Proef-admin-1"));
    // Each dialog text goes to the log and gets a default answer, so the run does not wait for a
    // user.
    KvlZetDialoogHaak([](const KvlDialoog& d) {
        qInfo("%s", qPrintable(d.tekst));
        return KvlDialoogAntwoord{};
    });
    QWidget vorm;
    vorm.resize(1400, 860);
    TKvlDock::Van(&vorm);
    auto* menu = new TKvlVlak(&vorm);
    menu->ZetVulling(0xFFE8ECF0);
    KvlDock(menu, KvlUitlijn::Links, {}, 250);
    auto* vlak = new QWidget(&vorm);
    KvlDock(vlak, KvlUitlijn::Vullen);
    vorm.show();
    (void)QTest::qWaitForWindowExposed(&vorm);
    TFmxMarketing scherm(nullptr, &vorm, vlak, true);
    scherm.Laad();
    // Runs the event loop for a while, so that answers and repaints are handled before the picture
    // is taken.
    QTest::qWait(100);
    vorm.grab().save(map + QStringLiteral("/mkt-resultaten.png"));
    scherm.SchermKeuze()->setCurrentIndex(1);
    QTest::qWait(100);
    vorm.grab().save(map + QStringLiteral("/mkt-mailings.png"));
    scherm.GridMail()->Kies(1);
    QTest::keyClick(scherm.GridMail()->Grid(), Qt::Key_Return);
    QTest::qWait(100);
    for (auto* k : scherm.findChildren<TKvlKnopVlak*>())
        (void)k;
    vorm.grab().save(map + QStringLiteral("/mkt-mailing.png"));
    scherm.Terug();
    scherm.SchermKeuze()->setCurrentIndex(2);
    QTest::qWait(100);
    vorm.grab().save(map + QStringLiteral("/mkt-berichten.png"));
    for (auto* b : scherm.Balk()->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Automatische berichten..."))
            b->click();
    QTest::qWait(100);
    vorm.grab().save(map + QStringLiteral("/mkt-auto.png"));
    // The window exists only if a button with the caption was found and clicked.
    if (scherm.AutoVenster())
        scherm.AutoVenster()->Sluit();
    QTest::qWait(50);
    scherm.LijstDetail()->hide();

    TFmxWebsiteActies acties(nullptr, &vorm, vlak);
    acties.Laad();
    QTest::qWait(100);
    vorm.grab().save(map + QStringLiteral("/web-lijst.png"));
    return 0;
}
