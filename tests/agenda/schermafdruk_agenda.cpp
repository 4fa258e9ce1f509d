// Pictures of the agenda, its editor, menus and waiting list against the
// sample practice, to look at them as a user would:
// schermafdruk_agenda <folder> [user]. Run under a real display (Xvfb):
// the menus are windows of their own, so the whole screen is taken.

#include "NepServer.h"
#include "ProefInloggen.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxAfspraak.h"
#include "uFmxAgenda.h"
#include "uFmxOnlineBoekingen.h"
#include "uFmxRooster.h"
#include "uFmxWachtlijst.h"
#include "uKvlBouw.h"
#include "uKvlRapport.h"
#include "uKvlVenster.h"
#include "uRegistreerAgenda.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Saves screen grabs of the agenda screens on a fake server. It logs in as the given user and
// builds the agenda on one window. It then goes through the editor, the two menus, the waiting
// list, the roster and the online bookings, taking a picture after each step. Editors and menus
// are closed before the next step, and the agenda and roster panes are hidden before the next form
// gets its own, as they all share that window. It returns 1 if the window is not exposed in time,
// otherwise 0.
int main(int argc, char** argv)
{
    // Declared first and so destroyed last: the folder is deleted after the forms, the server and
    // the application are gone.
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    QApplication app(argc, argv);
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString wie = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("admin");
    TNepServer server;
    TProefPraktijk praktijk(server);
    ProefInloggen(server, praktijk, thuis.path(), wie);
    // Logs every dialog and answers it with a refusal, so the run doesn't wait for a user.
    KvlZetDialoogHaak([](const KvlDialoog& d) {
        qInfo("dialog: %s", qPrintable(d.tekst));
        return KvlDialoogAntwoord{false, {}, {}};
    });
    RegistreerAgenda();
    QWidget vorm;
    vorm.resize(1400, 860);
    TKvlDock::Van(&vorm);
    auto* menu = new QWidget(&vorm); // the side menu's room
    KvlDock(menu, KvlUitlijn::Links, {}, 250);
    auto* vlak = new QWidget(&vorm);
    KvlDock(vlak, KvlUitlijn::Vullen);
    TKvlDock::Van(vlak);
    vorm.move(0, 0);
    vorm.show();
    if (!QTest::qWaitForWindowExposed(&vorm))
        return 1;
    TFmxAgenda agenda(nullptr, &vorm, vlak);
    agenda.Laad();
    const auto foto = [&](const QString& naam) {
        // Lets the event loop run for 200 ms so pending painting is done before the grab.
        QTest::qWait(200);
        // The name is folder/user-name.png, for example ./admin-agenda.png. Saving creates no
        // folder, so it must exist already.
        QGuiApplication::primaryScreen()->grabWindow(0).save(map + u'/' + wie + u'-' + naam + QStringLiteral(".png"));
    };
    foto(QStringLiteral("agenda"));
    agenda.NieuwTik();
    foto(QStringLiteral("nieuw"));
    if (agenda.Dialoog())
        agenda.Dialoog()->Sluit();
    // Closing needs the event loop; an appointment opened while an editor is still up would be
    // ignored.
    QTest::qWait(50);
    for (const TAgendaRegel& r : agenda.Regels())
        if (!r.Spiekbriefje.isEmpty() && !r.IsGeannuleerd()) {
            agenda.OpenAfspraak(r.AfspraakId);
            break;
        }
    foto(QStringLiteral("wijzig"));
    if (agenda.Dialoog())
        agenda.Dialoog()->Sluit();
    QTest::qWait(50);
    // The menus on an empty slot and on an appointment.
    const TPlannerGeometrie& g = agenda.Planner()->Geometrie();
    agenda.ToonMenu(g.CelRect(1, 22).center());
    foto(QStringLiteral("menu-leeg"));
    if (agenda.Menu())
        agenda.Menu()->close();
    // With three or more items the third is used, otherwise the first: two items give index 0.
    const int item = agenda.Planner()->AantalItems() > 2 ? 2 : 0;
    agenda.ToonMenu(agenda.Planner()->ItemRect(item).center());
    foto(QStringLiteral("menu-afspraak"));
    if (agenda.Menu())
        agenda.Menu()->close();
    agenda.WachtlijstTik();
    foto(QStringLiteral("wachtlijst"));
    if (auto* w = qobject_cast<TFmxWachtlijst*>(agenda.Wachtlijst())) {
        w->OpenDetail(2);
        foto(QStringLiteral("wachtlijst-kaart"));
        // front() needs at least one appointment in the shown period.
        agenda.SnelAfrekenen(agenda.Regels().front().AfspraakId);
        foto(QStringLiteral("afrekenen"));
    }
    // The PDF of the shown period, kept beside the pictures.
    KvlZetOpenHaak([&](const QString& url) {
        QFile::copy(QUrl(url).isLocalFile() ? QUrl(url).toLocalFile() : url,
                    map + u'/' + wie + QStringLiteral("-agenda.pdf"));
        return true;
    });
    agenda.Afdrukken(true);
    // The roster in a room of its own over the agenda.
    vlak->hide();
    auto* roostervlak = new QWidget(&vorm);
    KvlDock(roostervlak, KvlUitlijn::Vullen);
    TKvlDock::Van(roostervlak);
    roostervlak->show();
    TFmxRooster rooster(nullptr, &vorm, roostervlak);
    // Qt doesn't show children that are added to a parent already visible, so the form's direct
    // children are shown by hand.
    for (auto* w : roostervlak->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->show();
    rooster.Laad();
    foto(QStringLiteral("rooster"));
    rooster.DagTik(1);
    foto(QStringLiteral("rooster-dag"));
    // Closes the cards still open on the window, so they don't cover the next pictures.
    for (auto* v : vorm.findChildren<TKvlVenster*>())
        v->Sluit();
    roostervlak->hide();
    auto* onlinevlak = new QWidget(&vorm);
    KvlDock(onlinevlak, KvlUitlijn::Vullen);
    TKvlDock::Van(onlinevlak);
    onlinevlak->show();
    TFmxOnlineBoekingen online(nullptr, &vorm, onlinevlak);
    for (auto* w : onlinevlak->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->show();
    online.PeriodeKeuze()->setCurrentIndex(2);
    foto(QStringLiteral("online"));
    online.ToonBoeking(9004);
    foto(QStringLiteral("online-kaart"));
    return 0;
}
