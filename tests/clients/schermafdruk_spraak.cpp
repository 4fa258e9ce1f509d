// Pictures of a dictation's review over the client register against the
// sample practice, to look at it as a user would: schermafdruk_spraak <folder>.

#include "NepServer.h"
#include "ProefInloggen.h"
#include "ProefPraktijk.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxKlanten.h"
#include "uFmxSpraakVoorstel.h"
#include "uKvlBouw.h"
#include "uKvlTaak.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

// Shows the review panel of a dictation over the client register and saves a picture at each
// stage. A first proposal comes from a recording, gets its text replaced and is worked out again,
// and is then processed; a second one comes from typed text. The run is sequential in one window,
// and it ends with code 1 when the window does not appear or the rework takes over 30 seconds.
int main(int argc, char** argv)
{
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    QApplication app(argc, argv);
    const QString map = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TNepServer server;
    TProefPraktijk praktijk(server);
    ProefInloggen(server, praktijk, thuis.path());
    KvlZetDialoogHaak([](const KvlDialoog& d) {
        qInfo("dialog: %s", qPrintable(d.tekst));
        return KvlDialoogAntwoord{true, {}, {}};
    });
    QWidget vorm;
    vorm.resize(1400, 860);
    TKvlDock::Van(&vorm);
    vorm.show();
    if (!QTest::qWaitForWindowExposed(&vorm))
        return 1;
    TFmxKlanten scherm(nullptr, &vorm, &vorm);
    scherm.Laad();
    scherm.OpenKlant(500);
    auto foto = [&](const QString& naam) {
        QTest::qWait(150);
        vorm.grab().save(map + QStringLiteral("/spraak-") + naam + QStringLiteral(".png"));
    };
    // The panel is looked up again at each click and its buttons are matched on caption. Call this
    // only while a widget named SpraakVoorstel is in the window, because the lookup result is used
    // directly.
    auto knop = [&](const QString& tekst) {
        for (auto* k : vorm.findChild<QWidget*>(QStringLiteral("SpraakVoorstel"))->findChildren<TKvlKnopVlak*>())
            if (k->Tekst() == tekst)
                QTest::mouseClick(k, Qt::LeftButton);
    };

    // A buffer of 32000 zero bytes stands in for the recording, so no sound file is needed. The
    // proposal is complete before the panel is made, as Toon takes it as an argument.
    const TSpraakVoorstelInfo v = SpraakTranscribeer(500, 7001, QByteArray(32000, '\0'), QStringLiteral("audio/wav"), 1);
    auto* voorstel = TFmxSpraakVoorstel::Toon(&vorm, QStringLiteral("Anna Bakker"), 500, 7001, v, [](bool verwerkt, int kaart) {
        qInfo("klaar: %d %d", int(verwerkt), kaart);
    });
    foto(QStringLiteral("voorstel"));

    auto* tekst = vorm.findChild<QPlainTextEdit*>(QStringLiteral("memTekst"));
    tekst->setPlainText(QStringLiteral("Kloof in de hiel links ingesmeerd, ingegroeide nagel rechts vrijgelegd."));
    knop(QStringLiteral("Tekst opnieuw uitwerken"));
    foto(QStringLiteral("bezig"));
    // The rework runs while events are handled; the next picture and click need its result, so
    // they wait for Bezig() to turn false.
    if (!QTest::qWaitFor([&] { return !voorstel->Bezig(); }, 30000))
        return 1;
    foto(QStringLiteral("opnieuw"));
    knop(QStringLiteral("Verwerken"));
    QTest::qWait(100);

    // This proposal is made from text, so 0 is passed where the first one had 7001, and the panel
    // gets an empty callback.
    TSpraakVoorstelInfo leeg = SpraakAnalyseerTekst(500, 0, QStringLiteral("Nagels geknipt, verder niets bijzonders."));
    TFmxSpraakVoorstel::Toon(&vorm, QStringLiteral("Anna Bakker"), 500, 0, leeg, {});
    foto(QStringLiteral("leeg"));
    return 0;
}
