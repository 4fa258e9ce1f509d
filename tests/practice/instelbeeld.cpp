// The settings and website screens (every tab), the mail-texts and
// signatures dialogs and the invoice layout against the sample practice,
// saved as pictures to look at as a user would (not a test).
// kvl_instelbeeld <map>: writes <map>/<name>.png.

#include "NepServer.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uFmxFactuurOpmaak.h"
#include "uFmxInstellingen.h"
#include "uFmxMailFooters.h"
#include "uKvlVenster.h"
#include "uMailSjablonen.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// A shown form with a strip for the menu and a plane for the screen. Declare it before the screen
// that uses it, so that the screen is destroyed first. The child widgets belong to vorm.
struct TVorm {
    QWidget vorm;
    QWidget* vlak = nullptr;
    TVorm()
    {
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        auto* menu = new TKvlVlak(&vorm); // where the side menu stands
        menu->ZetVulling(0xFFE8ECF0);
        KvlDock(menu, KvlUitlijn::Links, {}, 250);
        vlak = new QWidget(&vorm);
        KvlDock(vlak, KvlUitlijn::Vullen);
        vorm.show();
        (void)QTest::qWaitForWindowExposed(&vorm);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    QApplication app(argc, argv);
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TNepServer server;
    TProefPraktijk praktijk(server);
    MaakSessieOp(server.BasisUrl(), thuis.path());
    // Answers each dialog at once with a default answer, so that no question holds up a run
    // without a user.
    KvlZetDialoogHaak([](const KvlDialoog&) { return KvlDialoogAntwoord{}; });

    // One screen class serves both: false gives the settings tabs, true the website tabs.
    for (bool website : {false, true}) {
        TVorm v;
        TFmxInstellingen scherm(nullptr, &v.vorm, v.vlak, website);
        scherm.Laad();
        for (int i = 0; i < scherm.Tabs()->count(); ++i) {
            scherm.Tabs()->setCurrentIndex(i);
            QTest::qWait(60);
            // Pictures are numbered by tab index from 0, so the third settings tab becomes
            // instellingen-2.png.
            v.vorm.grab().save(map + (website ? u"/website-%1.png"_qs : u"/instellingen-%1.png"_qs).arg(i));
        }
        // Taken after the loop, so the image window lies over the last website tab.
        if (website) {
            scherm.AfbeeldingBekijken(QStringLiteral("over"), QStringLiteral("Foto bij \"Over de praktijk\""));
            QTest::qWait(100);
            v.vorm.grab().save(map + u"/website-bekijken.png"_qs);
        }
    }
    {
        TVorm v;
        // The picture is taken after this call returns, so the dialog has to be open still at that
        // point. The block ends the form, and the dialog with it, before the next one is shown.
        FmxMailTeksten(&v.vorm);
        QTest::qWait(80);
        v.vorm.grab().save(map + u"/mailteksten.png"_qs);
    }
    {
        TVorm v;
        FmxMailFooters(&v.vorm);
        QTest::qWait(80);
        v.vorm.grab().save(map + u"/handtekeningen.png"_qs);
    }
    {
        TVorm v;
        TFmxFactuurOpmaak scherm(nullptr, &v.vorm, v.vlak);
        scherm.Laad();
        QTest::qWait(80);
        v.vorm.grab().save(map + u"/factuuropmaak.png"_qs);
        scherm.VoorbeeldTik();
        // Waits longer than the other steps to give the preview time to appear; the picture is
        // taken after 300 ms whether or not it is complete.
        QTest::qWait(300);
        v.vorm.grab().save(map + u"/factuuropmaak-voorbeeld.png"_qs);
    }
    return 0;
}
