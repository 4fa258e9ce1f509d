// A round of the sample practice as its users see it: signs in as each
// sample user (two-step code and terms included) in a window of 1400 × 860
// screen pixels (also under QT_SCALE_FACTOR), opens every screen the side
// menu offers and saves a picture of each, with the messages it showed and
// the rows of its lists in rondgang.txt.
//
//   kvl_rondgang MAP [gebruiker ...]

#include "NepServer.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxKlantKaart.h"
#include "uFmxKlanten.h"
#include "uFmxLogin.h"
#include "uFmxZijmenu.h"
#include "uFrmMainFmx.h"
#include "uIosDossier.h"
#include "uKvlBouw.h"
#include "uKvlGrid.h"
#include "uKvlVeld.h"
#include "uKvlVenster.h"
#include "uRegistreerGebieden.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// Finds an open window by object name anywhere under the main window. Closed ones can still hang
// in the widget tree, hence the Gesloten() check; nullptr means none is open, so callers use the
// result both as a test and as the window.
TKvlVenster* OpenVenster(QWidget& venster, const QString& naam)
{
    for (TKvlVenster* v : venster.findChildren<TKvlVenster*>())
        if (v->objectName() == naam && !v->Gesloten())
            return v;
    return nullptr;
}

// Clicks the buttons on the card whose text matches exactly; without a match nothing happens and
// nothing is reported. The queued events are handled once, which is no wait for the server:
// callers that need an effect wait for it themselves.
void Klik(TKvlVenster* v, const QString& tekst)
{
    for (QPushButton* k : v->Kaart()->findChildren<QPushButton*>())
        if (k->text() == tekst)
            QTest::mouseClick(k, Qt::LeftButton);
    QApplication::processEvents();
}

// Keeps the event loop running while it polls klaar, so server answers and repaints still come
// through. Returns false when ms runs out first.
bool Wacht(const std::function<bool()>& klaar, int ms)
{
    return QTest::qWaitFor(klaar, ms);
}

// The first grid that is on screen and has rows. Grids of hidden screens remain children of the
// window, so visibility has to be checked; nullptr when every visible grid is empty.
TKvlGrid* ZichtbaarGrid(QWidget& venster)
{
    for (TKvlGrid* g : venster.findChildren<TKvlGrid*>())
        if (g->isVisible() && g->Aantal() > 0)
            return g;
    return nullptr;
}

// Past the menu's screens: the client card's pages, a new risk inventory
// with its warnings, a purchase invoice and a received packing slip.
void Diep(TFrmMainFmx& venster, const QString& map, const QString& naam, QTextStream& log)
{
    // One counter for the whole of Diep, so the files sort in the order they were taken: the first
    // one for admin is admin-diep-01-kaart-gegevens.png.
    int n = 0;
    const auto foto = [&](const QString& wat) {
        // Lets pending layout and paint events run before the window is grabbed.
        QTest::qWait(300);
        venster.grab().save(QStringLiteral("%1/%2-diep-%3-%4.png").arg(map, naam).arg(++n, 2, 10, QLatin1Char('0')).arg(wat));
        log << "diep " << wat << '\n';
    };
    // Gives null when the window has no such object or it is of another type; the client part is
    // then skipped and the round goes on with the purchase screens.
    if (auto* klanten = qobject_cast<TFmxKlanten*>(venster.Object(QStringLiteral("klanten")))) {
        venster.ToonScherm(QStringLiteral("klanten"));
        klanten->OpenKlant(102);
        QTest::qWait(1500);
        TFmxKlantKaart* kaart = klanten->Kaart();
        static const char* const tabs[] = {"gegevens", "behandelingen", "anamnese", "dossier", "voetenkaart", "fotos"};
        // The names in tabs must stand in the order of the card's tab indices, and the 6 is their
        // number: change both together. Without a card the loop ends at once.
        for (int i = 0; kaart && i < 6; ++i) {
            kaart->FTabs->ZetIndex(i);
            kaart->ToonTab(i);
            foto(QStringLiteral("kaart-%1").arg(QString::fromLatin1(tabs[i])));
        }
        if (kaart && kaart->FKnopRiab && kaart->FKnopRiab->isVisible()) {
            kaart->FTabs->ZetIndex(0);
            kaart->ToonTab(0);
            QTest::mouseClick(kaart->FKnopRiab, Qt::LeftButton);
            QTest::qWait(500);
            foto(QStringLiteral("riab-lijst"));
            TIosRiab* r = kaart->Riab();
            // "Nee": an empty form.
            const KvlDialoogHaak vorig = KvlZetDialoogHaak([](const KvlDialoog&) { return KvlDialoogAntwoord{}; });
            for (QPushButton* k : r->Scherm()->AlleKnoppen())
                if (k->text().startsWith(QStringLiteral("+ Nieuw")))
                    QTest::mouseClick(k, Qt::LeftButton);
            // The hook answering "Nee" stays in place during this wait, because the question may
            // come from an event after the click and not from the click itself.
            QTest::qWait(800);
            KvlZetDialoogHaak(vorig);
            foto(QStringLiteral("riab-nieuw"));
            QWidget* top = venster.window();
            // Both boxes in view: the second click lands where the user saw it.
            if (auto* v = r->Scherm()->Scroll()->Inhoud()->findChild<QCheckBox*>(QStringLiteral("aandoeningen#6")))
                r->Scherm()->Scroll()->ensureWidgetVisible(v);
            for (const char* vak : {"aandoeningen#1", "aandoeningen#6"}) {
                // Looked up again for each box, so no pointer from before the previous click is
                // used.
                if (auto* v = r->Scherm()->Scroll()->Inhoud()->findChild<QCheckBox*>(QString::fromLatin1(vak))) {
                    // Eight pixels from the left edge at half height, so (8, 12) in a box 24 high,
                    // turned into window coordinates. The click goes to whatever widget childAt
                    // finds there, as with a real mouse, and not straight to the box.
                    const QPoint op = v->mapTo(top, QPoint(8, v->height() / 2));
                    QTest::mouseMove(top, op);
                    QWidget* daar = top->childAt(op);
                    QTest::mouseClick(daar, Qt::LeftButton, {}, daar->mapFrom(top, op));
                    foto(QStringLiteral("riab-%1").arg(QString::fromLatin1(vak).replace(u'#', u'-')));
                }
            }
            // Takes the pointer off the boxes, to the top middle of the window, so the next
            // picture shows them without it.
            QTest::mouseMove(top, QPoint(top->width() / 2, 40));
            foto(QStringLiteral("riab-muis-weg"));
            // Starts at 1, as the pictures above were taken before the page picker was touched.
            // The file name asks Pagina() after the change, so it names the page then current.
            for (int i = 1; i < r->Paginas().size(); ++i) {
                r->Kiezer()->setCurrentIndex(i);
                foto(QStringLiteral("riab-%1").arg(r->Pagina()));
            }
            // "Sluiten" asks about the changes: "Nee".
            // Then the list closes too.
            const KvlDialoogHaak terug = KvlZetDialoogHaak([](const KvlDialoog&) { return KvlDialoogAntwoord{}; });
            // Closing may delete the object; the QPointer then turns null and ends the loop, where
            // r would be left dangling.
            const QPointer<TIosRiab> riab(r);
            for (int keer = 0; keer < 2 && riab && riab->Scherm(); ++keer) {
                for (QPushButton* k : riab->Scherm()->AlleKnoppen())
                    if (k->isVisible() && k->text() == QStringLiteral("Sluiten")) {
                        QTest::mouseClick(k, Qt::LeftButton);
                        // Stop after one click: it may delete buttons that are still in the list
                        // being walked.
                        break;
                    }
                QTest::qWait(300);
            }
            KvlZetDialoogHaak(terug);
        }
    }
    for (const char* sleutel : {"inkoop", "pakbonnen"}) {
        const QString s = QString::fromLatin1(sleutel);
        if (!venster.Scherm(s))
            continue;
        venster.ToonScherm(s);
        QTest::qWait(1500);
        // Without rows there is nothing to open, and the rest of this screen is skipped, for
        // inkoop also the picture of a new invoice.
        TKvlGrid* g = ZichtbaarGrid(venster);
        if (!g)
            continue;
        // The first row, unless a packing slip has a cell starting with "Ontvangen"; of several
        // such rows the last wins, so with rows 0 and 2 it becomes 2.
        int rij = 0;
        if (s == u"pakbonnen")
            for (int r = 0; r < g->Aantal(); ++r)
                for (int k = 0; k < g->Grid()->model()->columnCount(); ++k)
                    if (g->Grid()->model()->index(r, k).data().toString().startsWith(QStringLiteral("Ontvangen")))
                        rij = r;
        // visualRect is in viewport coordinates, which is why the click goes to the viewport and
        // not to the view.
        const QRect cel = g->Grid()->visualRect(g->Grid()->model()->index(rij, g->Off() + 1));
        QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, cel.center());
        QTest::qWait(300);
        // Read after the click, which makes the selection. OnOpen is then called directly with
        // this id, if one is set.
        const int id = g->GekozenId();
        if (g->OnOpen)
            g->OnOpen(id);
        foto(s + QStringLiteral("-venster"));
        // Closes what was opened, so it does not cover the next picture.
        for (TKvlVenster* v : venster.findChildren<TKvlVenster*>())
            if (!v->Gesloten())
                v->Sluit();
        QTest::qWait(300);
        if (s == u"inkoop") {
            for (QPushButton* k : venster.findChildren<QPushButton*>())
                if (k->isVisible() && k->text() == QStringLiteral("Nieuwe factuur"))
                    QTest::mouseClick(k, Qt::LeftButton);
            foto(QStringLiteral("inkoop-nieuw"));
            for (TKvlVenster* v : venster.findChildren<TKvlVenster*>())
                if (!v->Gesloten())
                    v->Sluit();
            QTest::qWait(300);
        }
    }
}

} // namespace

// Returns 2 without a folder, 1 when the log cannot be opened and otherwise 0, also when a user
// could not sign in: that is only told in the log.
int main(int argc, char** argv)
{
    // Declared first and so destroyed last: the folder outlives the application, the server and
    // the log.
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    QApplication app(argc, argv);
    KvlProgrammaWeergave(); // as the program looks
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

    // Must be set before the first main window is made: the loop below casts its login to
    // TFmxLogin.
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
    // Keeps the text of each question or message in getoond and answers it at once, so no dialog
    // holds up the round. Diep puts its own hook in place for a while; what is asked then is not
    // recorded.
    const KvlDialoogHaak vorig = KvlZetDialoogHaak([&getoond](const KvlDialoog& d) {
        getoond << d.tekst;
        return KvlDialoogAntwoord{false, {}, {}, true};
    });

    for (const QString& naam : wie) {
        const TProefGebruiker* u = nullptr;
        for (const TProefGebruiker& k : g.Gebruikers)
            if (k.Gebruikersnaam == naam)
                u = &k;
        // A name the sample practice does not know is passed over without a line in the log.
        if (!u)
            continue;
        // A new window for each user. At a scale of 1.25 it becomes 1120 × 688 logical pixels,
        // which is 1400 × 860 on the screen.
        auto venster = std::make_unique<TFrmMainFmx>();
        // 1400 × 860 screen pixels, also under QT_SCALE_FACTOR (a laptop at 125 %).
        venster->resize((QSizeF(1400, 860) / qApp->devicePixelRatio()).toSize());
        venster->show();
        if (!QTest::qWaitForWindowExposed(venster.get()))
            std::fprintf(stderr, "%s: het venster verscheen niet\n", qPrintable(naam));
        auto* login = qobject_cast<TFmxLogin*>(venster->Login());
        login->Gebruiker()->setText(u->Gebruikersnaam);
        login->Wachtwoord()->setText(u->Wachtwoord);
        QTest::mouseClick(login->InlogKnop(), Qt::LeftButton);
        // Signing in ends in the program, the code window or the terms, depending on the user. The
        // result is not used: the steps below look for themselves which one came.
        Wacht([&] {
            return venster->App()->isVisible() || OpenVenster(*venster, QStringLiteral("MfaVenster")) ||
                   OpenVenster(*venster, QStringLiteral("VoorwaardenVenster"));
        }, 15000);
        if (TKvlVenster* code = OpenVenster(*venster, QStringLiteral("MfaVenster"))) {
            code->Kaart()->findChild<QLineEdit*>(QStringLiteral("EdCode"))->setText(g.MfaCode);
            Klik(code, QStringLiteral("Inloggen"));
        }
        // The terms may follow the code. A user who is already in, or already at the terms, passes
        // without waiting.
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
            // Emptied before the screen opens, so the messages logged below belong to this screen
            // only.
            getoond.clear();
            venster->Menu()->Kies(item->Sleutel());
            QTest::qWait(2500);
            // The third screen, with key klanten, gives admin-03-klanten.png; paths without an
            // item take no number.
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
            // Written out per screen, so the log is complete up to here if a later screen brings
            // the program down.
            log.flush();
            for (TKvlVenster* v : venster->findChildren<TKvlVenster*>())
                if (!v->Gesloten())
                    v->Sluit();
            QApplication::processEvents();
        }
        // Needs the session, so it comes before signing out.
        Diep(*venster, map, naam, log);
        venster->Uitloggen();
        QApplication::processEvents();
        venster.reset();
        // No exec() runs here, and processEvents leaves deleteLater objects alone: they are
        // deleted by hand before the next user's window is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The hook refers to getoond, a local of main, so it is taken out before that goes.
    KvlZetDialoogHaak(vorig);
    TClientSession::Release();
    return 0;
}
