// The users screen, the intake editor and their dialogs against the sample
// practice, saved as pictures to look at (not a test).
// kvl_schermbeeld <map> [user].

#include "NepServer.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxGebruikers.h"
#include "uFmxIntake.h"
#include "uKvlVenster.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char** argv)
{
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    QApplication app(argc, argv);
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TNepServer server;
    // The sample data is adjusted before the practice is built from it; a later change to g would
    // come too late for the server.
    TProefGegevens g = ProefGegevens();
    g.Administratie = QStringLiteral("praktijk9");  // the test surroundings' own
    TProefPraktijk praktijk(server, g);
    MaakSessieOp(server.BasisUrl(), thuis.path());
    const QString gebruiker = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("admin");
    (void)TClientSession::Instance().Login(gebruiker, QStringLiteral("Proef-") + gebruiker + QStringLiteral("-1"));
    KvlZetDialoogHaak([](const KvlDialoog& d) {
        // The text goes through "%s", so a percent sign in a message is not read as a format.
        // Printing it shows which question was answered with the default.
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
    TFmxGebruikers scherm(nullptr, &vorm, vlak);
    scherm.Laad();
    QTest::qWait(100);
    vorm.grab().save(map + QStringLiteral("/gebruikers-lijst.png"));
    // Clicks the bar buttons with this exact text, then lets events run for 100 ms. A text that
    // matches no button is passed over in silence, so a renamed button shows up only as a picture
    // without its window.
    auto tik = [&](const char* tekst) {
        for (auto* b : scherm.Balk()->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(tekst))
                b->click();
        QTest::qWait(100);
    };
    // Chosen before the click, as changing a user needs a current row.
    scherm.Grid()->Kies(3);
    tik("Wijzigen...");
    vorm.grab().save(map + QStringLiteral("/gebruikers-wijzig.png"));
    // Each window is closed before the next button is clicked, so that every picture shows one
    // window.
    if (scherm.Venster())
        scherm.Venster()->Sluit();
    QTest::qWait(50);
    tik("Nieuwe gebruiker");
    vorm.grab().save(map + QStringLiteral("/gebruikers-nieuw.png"));
    if (scherm.Venster())
        scherm.Venster()->Sluit();
    QTest::qWait(50);
    tik("Wachtwoord herstellen...");
    vorm.grab().save(map + QStringLiteral("/gebruikers-wachtwoord.png"));
    if (scherm.Venster())
        scherm.Venster()->Sluit();
    QTest::qWait(50);
    // The users screen lives until the end of main and shares vlak with the intake editor; hiding
    // its grid and bar leaves the room to the editor.
    scherm.Grid()->hide();
    scherm.Balk()->hide();

    TFmxIntakeFormulieren intake(nullptr, &vorm, vlak);
    intake.Laad();
    QTest::qWait(100);
    vorm.grab().save(map + QStringLiteral("/intake-lijst.png"));
    QTableView* v = intake.Grid()->Grid();
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
    // table itself. Index (1, 0) is the first cell of the second row; the sample practice must
    // have at least two forms, or the rectangle is empty.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
    QTest::qWait(100);
    vorm.grab().save(map + QStringLiteral("/intake-tweede.png"));
    intake.GridVragen()->Kies(2);
    // Return goes to the inner table, which opens the chosen question as a user would from the
    // keyboard.
    QTest::keyClick(intake.GridVragen()->Grid(), Qt::Key_Return);
    QTest::qWait(100);
    vorm.grab().save(map + QStringLiteral("/intake-vraag.png"));
    return 0;
}
