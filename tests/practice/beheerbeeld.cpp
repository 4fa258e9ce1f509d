// Every master-data list and its card dialog against the sample practice,
// saved as pictures to look at as a user would (not a test).
// kvl_beheerbeeld <map> [user]: writes <map>/<list>-lijst.png, -venster.png,
// -nieuw.png and, for a list with a button, -knop.png; logged in as the
// sample user ("beheer" unless named).

#include "NepServer.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uBeheerLijsten.h"
#include "uFmxBeheer.h"
#include "uKvlVenster.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char** argv)
{
    QTemporaryDir thuis;
    // Comes before QApplication, so that what Qt reads from the surroundings at its start is
    // already set.
    ZetTestOmgeving(thuis.path());
    QApplication app(argc, argv);
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TNepServer server;
    // Fills the server before the session is made and the login is sent, as the login needs the
    // sample users.
    TProefPraktijk praktijk(server);
    MaakSessieOp(server.BasisUrl(), thuis.path());
    // The login result is ignored: a failed login does not stop the run, it only shows in the
    // pictures.
    const QString gebruiker = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("beheer");
    (void)TClientSession::Instance().Login(gebruiker, QStringLiteral("Proef-") + gebruiker + QStringLiteral("-1"));

    const QStringList routines{QStringLiteral("BtwTarievenConfig"),   QStringLiteral("VerzekeraarsConfig"),
                               QStringLiteral("CategorieenConfig"),   QStringLiteral("KlantgroepenConfig"),
                               QStringLiteral("BehandelingenConfig"), QStringLiteral("RekeningschemaConfig"),
                               QStringLiteral("KostensoortenConfig"), QStringLiteral("ArtikelgroepenConfig"),
                               QStringLiteral("LeveranciersConfig"),  QStringLiteral("VestigingenConfig"),
                               QStringLiteral("WkkgzConfig"),         QStringLiteral("KortingenConfig"),
                               QStringLiteral("MedewerkersConfig"),   QStringLiteral("VasteLastenConfig"),
                               QStringLiteral("BlokkadesConfig"),     QStringLiteral("ToegangslogConfig")};
    // Each list gets a form of its own, so nothing left open by one list can appear in the
    // pictures of the next.
    for (const QString& r : routines) {
        QWidget vorm;
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        auto* menu = new TKvlVlak(&vorm);  // where the side menu stands
        menu->ZetVulling(0xFFE8ECF0);
        // The strip takes 240 of the 1400 pixels, which leaves 1160 for the list.
        KvlDock(menu, KvlUitlijn::Links, {}, 240);
        auto* vlak = new QWidget(&vorm);
        KvlDock(vlak, KvlUitlijn::Vullen);
        vorm.show();
        (void)QTest::qWaitForWindowExposed(&vorm);
        // The result is dereferenced unchecked, so each name in routines must be one that
        // BeheerConfigVan knows. The screen is declared after the form and is therefore destroyed
        // before it.
        TFmxBeheer scherm(nullptr, &vorm, vlak, *BeheerConfigVan(r, &vorm));
        scherm.Laad();
        QTest::qWait(100);
        const QString naam = scherm.Config().Naam;
        vorm.grab().save(map + u'/' + naam + QStringLiteral("-lijst.png"));
        // Row 1 is the second row. With a single row or none, the selection stays as Laad left it.
        if (scherm.Grid()->Aantal() > 1) {
            scherm.Grid()->Grid()->setFocus();
            scherm.Grid()->Grid()->selectRow(1);
        }
        scherm.WijzigTik();
        QTest::qWait(100);
        vorm.grab().save(map + u'/' + naam + QStringLiteral("-venster.png"));
        // Closed before the next step, or this card would still be in the next picture. The
        // pointer is null when no window was opened.
        if (scherm.Venster())
            scherm.Venster()->Sluit();
        scherm.NieuwTik();
        QTest::qWait(100);
        vorm.grab().save(map + u'/' + naam + QStringLiteral("-nieuw.png"));
        if (scherm.Venster())
            scherm.Venster()->Sluit();
        QTest::qWait(50);
        // The list's own dialog, for the chosen row.
        if (!scherm.Config().Knoppen.empty() && scherm.Config().Knoppen[0].Tekst != QStringLiteral("Inkoopfacturen maken")) {
            scherm.KnopTik(0);
            QTest::qWait(100);
            vorm.grab().save(map + u'/' + naam + QStringLiteral("-knop.png"));
            // Searches the whole form instead of asking the screen, so that windows opened by the
            // button's own action are closed too.
            for (auto* v : vorm.findChildren<TKvlVenster*>())
                v->Sluit();
            QTest::qWait(50);
        }
    }
    return 0;
}
