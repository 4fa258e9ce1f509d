// Pictures of the client register and card against the sample practice, to
// look at them as a user would: schermafdruk_klanten <folder> [user].

#include "NepServer.h"
#include "ProefInloggen.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxKlantKaart.h"
#include "uFmxDossierFotos.h"
#include "uFmxKlanten.h"
#include "uKvlBouw.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

// Logs in to a sample practice server as the given user and walks one window through the client
// register and the card of client 500, saving a PNG after each stage. The stages build on each
// other: the card's tabs come first, then a typed dictation from dialog to processed proposal,
// then button states set by hand, then the dialogs for the BSN, the messages and a new client. The
// exit code is 1 when the window is not shown in time or the dictation is still busy after 30
// seconds.
int main(int argc, char** argv)
{
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    QApplication app(argc, argv);
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString wie = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("admin");
    TNepServer server;
    TProefPraktijk praktijk(server);
    ProefInloggen(server, praktijk, thuis.path(), wie);
    // The hook answers at once, so a question raised along the way goes to the log and the run
    // does not wait for a click.
    KvlZetDialoogHaak([](const KvlDialoog& d) {
        qInfo("dialog: %s", qPrintable(d.tekst));
        return KvlDialoogAntwoord{false, {}, {}};
    });
    QWidget vorm;
    vorm.resize(1400, 860);
    TKvlDock::Van(&vorm);
    vorm.show();
    if (!QTest::qWaitForWindowExposed(&vorm))
        return 1;
    TFmxKlanten scherm(nullptr, &vorm, &vorm);
    scherm.Laad();
    // The wait keeps the event loop running, so pending layout and painting are done before the
    // grab. Folder "uit", user "admin" and name "leeg" give uit/admin-leeg.png.
    auto foto = [&](const QString& naam) {
        QTest::qWait(100);
        vorm.grab().save(map + u'/' + wie + u'-' + naam + QStringLiteral(".png"));
    };
    foto(QStringLiteral("leeg"));
    scherm.OpenKlant(500);
    TFmxKlantKaart* k = scherm.Kaart();
    for (int i = 0; i < 6; ++i) {
        k->FTabs->ZetIndex(i);
        k->ToonTab(i);
        if (i == 5)
            k->FFotos->KiesFoto(0);
        foto(QStringLiteral("tab%1").arg(i));
    }
    // Dictation: the typing dialog and the buttons while recording and working.
    k->TypInspreken();
    foto(QStringLiteral("typen"));
    if (auto* memo = k->Dialoog()->findChild<QPlainTextEdit*>(QStringLiteral("bevindingen")))
        memo->setPlainText(QStringLiteral("Likdoorn onder de grote teen rechts, kloven bij de hiel links."));
    for (auto* b : k->Dialoog()->findChildren<TKvlKnopVlak*>())
        if (b->Tekst() == QStringLiteral("OK"))
            QTest::mouseClick(b, Qt::LeftButton);
    foto(QStringLiteral("typen-bezig"));
    // The work finishes through the event loop, so this polls while events run and gives up after
    // 30000 ms.
    if (!QTest::qWaitFor([&] { return !k->SpraakBezig(); }, 30000))
        return 1;
    foto(QStringLiteral("typen-voorstel"));
    if (QWidget* v = vorm.findChild<QWidget*>(QStringLiteral("SpraakVoorstel")))
        for (auto* b : v->findChildren<TKvlKnopVlak*>())
            if (b->Tekst() == QStringLiteral("Verwerken"))
                QTest::mouseClick(b, Qt::LeftButton);
    foto(QStringLiteral("typen-verwerkt"));
    k->FTabs->ZetIndex(4);
    k->ToonTab(4);
    // No recording runs here: caption and flag are put on the buttons directly, so the picture
    // does not depend on a microphone or on timing.
    k->ZetSpraakKnoppen(QStringLiteral("Stop opname (1:05)"), true);
    foto(QStringLiteral("opname"));
    k->FTabs->ZetIndex(1);
    k->ToonTab(1);
    k->ZetSpraakKnoppen(QStringLiteral("Bezig met uitwerken..."), false);
    foto(QStringLiteral("uitwerken"));
    k->ZetSpraakKnoppen();
    k->FTabs->ZetIndex(0);
    k->ToonTab(0);
    k->ZorgTik();
    foto(QStringLiteral("bsn"));
    k->SluitDialoog();
    k->BerichtenTik();
    foto(QStringLiteral("berichten"));
    k->SluitDialoog();
    scherm.NieuwTik();
    foto(QStringLiteral("nieuw"));
    return 0;
}
