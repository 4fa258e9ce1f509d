// Pictures of the client card's dossier pages against the sample practice,
// to look at them as a user would: schermafdruk_dossier <folder>.

#include "NepServer.h"
#include "ProefInloggen.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxKlantKaart.h"
#include "uFmxKlanten.h"
#include "uIosDossier.h"
#include "uKvlBouw.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
void Klik(TIosScherm* s, const QString& tekst)
{
    // Qt writes a literal & in a caption as &&, so the caption is turned back before comparing. A
    // missing button gives a warning and the run goes on.
    for (QPushButton* k : s->AlleKnoppen())
        if (QString(k->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == tekst)
            return (void)QTest::mouseClick(k, Qt::LeftButton);
    qWarning("no button %s", qPrintable(tekst));
}
void KlikBlok(TIosScherm* s, int i)
{
    int n = 0;
    // The order of the tests matters: n goes up just for visible children that hold a block text.
    // With a heading and two blocks, i = 1 skips the heading, counts the first block as 0 and
    // clicks the second.
    for (QWidget* w : s->Scroll()->Inhoud()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && w->findChild<TKvlLabel*>(QStringLiteral("blokTekst")) && n++ == i)
            return (void)QTest::mouseClick(w, Qt::LeftButton);
    qWarning("no block %d", i);
}
} // namespace

// Walks through notes, intake, documents and risk inventory in turn, closing one page before
// opening the next. Each step starts from the page the previous one left, so a step can't be moved
// or dropped on its own.
int main(int argc, char** argv)
{
    QTemporaryDir thuis;
    // Runs before QApplication is built, so that what it sets is in place when Qt starts.
    ZetTestOmgeving(thuis.path());
    QApplication app(argc, argv);
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TNepServer server;
    TProefPraktijk praktijk(server);
    ProefInloggen(server, praktijk, thuis.path());
    // Answers dialogs at once, as nobody is there to click. Input questions are not confirmed,
    // Vraag3 also gets annuleren, and the text goes to the log.
    KvlZetDialoogHaak([](const KvlDialoog& d) {
        qInfo("dialog: %s", qPrintable(d.tekst));
        KvlDialoogAntwoord a;
        a.ok = d.soort != KvlDialoog::Soort::Invoer;
        a.annuleren = d.soort == KvlDialoog::Soort::Vraag3;
        return a;
    });
    QWidget vorm;
    vorm.resize(1400, 860);
    TKvlDock::Van(&vorm);
    vorm.show();
    if (!QTest::qWaitForWindowExposed(&vorm))
        return 1;
    TFmxKlanten scherm(nullptr, &vorm, &vorm);
    scherm.Laad();
    auto foto = [&](const QString& naam) {
        // The wait runs the event loop, so layout and painting are done before the grab. The name
        // kaart ends up as dossier-kaart.png.
        QTest::qWait(150);
        vorm.grab().save(map + QStringLiteral("/dossier-") + naam + QStringLiteral(".png"));
    };
    scherm.OpenKlant(502);
    TFmxKlantKaart* k = scherm.Kaart();
    foto(QStringLiteral("kaart"));

    QTest::mouseClick(k->FKnopNotities, Qt::LeftButton);
    TIosScherm* s = k->Notities()->Scherm();
    foto(QStringLiteral("notities"));
    KlikBlok(s, 0);
    foto(QStringLiteral("notitie"));
    // Scherm() is asked again after each step rather than reusing s, because a click may have
    // replaced the frame.
    Klik(k->Notities()->Scherm(), QStringLiteral("Terug"));
    // Gives queued work from the click time to run before the next button is looked up.
    QTest::qWait(50);
    Klik(k->Notities()->Scherm(), QStringLiteral("+ Nieuwe notitie"));
    foto(QStringLiteral("notitie-nieuw"));
    Klik(k->Notities()->Scherm(), QStringLiteral("Terug"));
    QTest::qWait(50);
    Klik(k->Notities()->Scherm(), QStringLiteral("Sluiten"));
    QTest::qWait(50);

    QTest::mouseClick(k->FKnopIntake, Qt::LeftButton);
    foto(QStringLiteral("intake"));
    KlikBlok(k->Intake()->Scherm(), 0);
    foto(QStringLiteral("intake-antwoorden"));
    Klik(k->Intake()->Scherm(), QStringLiteral("Terug"));
    QTest::qWait(50);
    Klik(k->Intake()->Scherm(), QStringLiteral("Samen invullen"));
    foto(QStringLiteral("intake-keuze"));
    KlikBlok(k->Intake()->Scherm(), 0);
    foto(QStringLiteral("intake-invullen"));
    // The scroll bar limits the value to its maximum, so a large number simply means the bottom.
    k->Intake()->Scherm()->Scroll()->verticalScrollBar()->setValue(10000);
    foto(QStringLiteral("intake-invullen2"));
    Klik(k->Intake()->Scherm(), QStringLiteral("Annuleren"));
    QTest::qWait(50);
    Klik(k->Intake()->Scherm(), QStringLiteral("Sluiten"));
    QTest::qWait(50);

    QTest::mouseClick(k->FKnopDocumenten, Qt::LeftButton);
    foto(QStringLiteral("documenten"));
    // Takes blocks 0 to 3; Terug has to bring back the list before the next index means anything.
    for (int i = 0; i < 4; ++i) {
        KlikBlok(k->Documenten()->Scherm(), i);
        foto(QStringLiteral("document%1").arg(i));
        Klik(k->Documenten()->Scherm(), QStringLiteral("Terug"));
        QTest::qWait(50);
    }
    Klik(k->Documenten()->Scherm(), QStringLiteral("Sluiten"));
    QTest::qWait(50);

    QTest::mouseClick(k->FKnopRiab, Qt::LeftButton);
    foto(QStringLiteral("riab"));
    TIosRiab* r = k->Riab();
    KlikBlok(r->Scherm(), 1);
    QTest::qWait(50);
    for (int i = 0; i < r->Paginas().size(); ++i) {
        // Goes through the pages by the chooser, as a user would; the index in the file name keeps
        // the pictures in page order.
        r->Kiezer()->setCurrentIndex(i);
        QTest::qWait(50);
        foto(QStringLiteral("riab-concept-%1-%2").arg(i).arg(r->Pagina()));
    }
    // Saving a concept keeps the page where it was scrolled.
    r->Kiezer()->setCurrentIndex(1);
    QTest::qWait(50);
    // Scrolled away from the top first, so the pictures before and after saving show whether the
    // position held.
    r->Scherm()->Scroll()->verticalScrollBar()->setValue(300);
    foto(QStringLiteral("riab-voor-opslaan"));
    Klik(r->Scherm(), QStringLiteral("Opslaan"));
    foto(QStringLiteral("riab-na-opslaan"));
    Klik(r->Scherm(), QStringLiteral("Sluiten"));
    QTest::qWait(50);
    // Counts in the list again, which the Sluiten above has to have brought back.
    KlikBlok(r->Scherm(), 2);
    QTest::qWait(50);
    for (int i = 0; i < r->Paginas().size(); ++i) {
        r->Kiezer()->setCurrentIndex(i);
        QTest::qWait(50);
        foto(QStringLiteral("riab-af-%1-%2").arg(i).arg(r->Pagina()));
    }
    r->KaartClick();
    foto(QStringLiteral("riab-kaart"));
    // Zero means the walk reached its end; buttons or blocks not found show up just as warnings in
    // the log.
    return 0;
}
