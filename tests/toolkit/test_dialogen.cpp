// Message, question and input through the dialog hook; the choice sheet.

#include "../support/VreemdeTekst.h"
#include "uKvlBouw.h"
#include "../support/Wachten.h"
#include "uKvlOpenDialoog.h"
#include "uKvlRapport.h"

#include <QAccessible>
#include <QApplication>
#include <QAbstractButton>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <gtest/gtest.h>

namespace {
// Answers every dialog with a fixed answer and keeps what was asked.
class Haak {
public:
    // Installs a callback that captures this and a copy of the answer, so the object must stay
    // where it was built for as long as the hook is in place. The previous hook is kept in FOud
    // for the destructor.
    explicit Haak(KvlDialoogAntwoord antwoord)
    {
        FOud = KvlZetDialoogHaak([this, antwoord](const KvlDialoog& d) {
            gevraagd.push_back(d);
            return antwoord;
        });
    }
    // Puts the previous hook back at the end of the scope. Nested or successive objects must
    // therefore end in reverse order of creation, which the tests get by giving each one its own
    // block or loop turn.
    ~Haak() { KvlZetDialoogHaak(FOud); }
    std::vector<KvlDialoog> gevraagd;

private:
    // What KvlZetDialoogHaak returned when this hook went in; it is handed back unchanged.
    KvlDialoogHaak FOud;
};

// Finds the first label at any depth below ouder whose stored text equals tekst exactly, line
// breaks included. Returns nullptr when there is none.
TKvlLabel* LabelMet(QWidget* ouder, const QString& tekst)
{
    for (auto* l : ouder->findChildren<TKvlLabel*>())
        if (l->text() == tekst)
            return l;
    return nullptr;
}
}

// The text must reach the hook exactly as given: markup such as <b> is neither stripped nor
// escaped on the way.
TEST(Dialoog, MeldingGaatDoorDeHaak)
{
    Haak h({true, {}});
    KvlMelding(QStringLiteral("Opslaan mislukt: <b>geen</b> verbinding"));
    ASSERT_EQ(h.gevraagd.size(), 1u);
    EXPECT_EQ(h.gevraagd[0].soort, KvlDialoog::Soort::Melding);
    EXPECT_EQ(h.gevraagd[0].tekst, QStringLiteral("Opslaan mislukt: <b>geen</b> verbinding"));
}

// The callback belongs to the yes answer alone. Each hook lives in its own block, so the no round
// is fully over before the yes round starts, and one counter runs through both.
TEST(Dialoog, VraagRoeptAlleenBijJa)
{
    int ja = 0;
    {
        Haak h({false, {}});
        KvlVraag(QStringLiteral("Uitloggen?"), [&] { ++ja; });
        // at() throws when nothing was asked, so a question that skipped the hook fails the test
        // here instead of reading past the end.
        EXPECT_EQ(h.gevraagd.at(0).soort, KvlDialoog::Soort::Vraag);
    }
    EXPECT_EQ(ja, 0);
    {
        Haak h({true, {}});
        KvlVraag(QStringLiteral("Uitloggen?"), [&] { ++ja; });
        // A question without a callback is answered yes as well, so the null function reaches the
        // point where a callback would be called. It must be passed over, and ja stays at 1.
        KvlVraag(QStringLiteral("Zonder antwoord?"), nullptr);
    }
    EXPECT_EQ(ja, 1);
}

TEST(Dialoog, DrieKeuzeVraagRoeptJaOfNeeEnBijAnnulerenNiets)
{
    struct Geval {
        KvlDialoogAntwoord antwoord;
        int ja, nee;
    };
    // Cancelling is a flag of its own in the answer, apart from the yes or no value. That is why
    // this third case is built separately and not written as a pair in the table.
    KvlDialoogAntwoord annuleer;
    annuleer.annuleren = true;
    const Geval gevallen[] = {{{true, {}}, 1, 0}, {{false, {}}, 0, 1}, {annuleer, 0, 0}};
    for (const Geval& g : gevallen) {
        int ja = 0, nee = 0;
        // A new hook in each turn starts with an empty list, so the size of 1 below counts the
        // dialogs of this case only.
        Haak h(g.antwoord);
        KvlVraag3(QStringLiteral("Wijzigingen opslaan?"), [&] { ++ja; }, [&] { ++nee; });
        ASSERT_EQ(h.gevraagd.size(), 1u);
        EXPECT_EQ(h.gevraagd[0].soort, KvlDialoog::Soort::Vraag3);
        EXPECT_EQ(ja, g.ja);
        EXPECT_EQ(nee, g.nee);
    }
}

// Qt's own texts read in Dutch whatever the machine's language: a text
// field's menu and the file dialog ("Opslaan als...").
TEST(Dialoog, QtsEigenTekstenStaanInHetNederlands)
{
    QLineEdit veld(QStringLiteral("tekst"));
    veld.show();
    // The popup is placed by global coordinates and needs a shown window, so the test waits for
    // the field to be exposed before it asks for the menu.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&veld));
    const QPoint midden = veld.rect().center();
    // A hand-made right click in the middle of the field. sendEvent delivers it at once, and the
    // line edit opens its menu without blocking, so the menu is already the active popup on the
    // next line.
    QContextMenuEvent rechts(QContextMenuEvent::Mouse, midden, veld.mapToGlobal(midden));
    QApplication::sendEvent(&veld, &rechts);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList regels;
    // Qt puts the shortcut after a tab in the action's text, so only the part before it is kept: a
    // text like "Kni&ppen", tab, "Ctrl+X" becomes "Kni&ppen". Separators have no text to compare.
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            regels << a->text().section(u'\t', 0, 0);
    // The texts are copied before this, because the line edit's own menu is deleted once it
    // closes; menu must not be used afterwards.
    menu->close();
    EXPECT_EQ(regels, (QStringList{QStringLiteral("&Ongedaan maken"), QStringLiteral("Opnie&uw"), QStringLiteral("Kni&ppen"),
                                   QStringLiteral("&Kopiëren"), QStringLiteral("P&lakken"), QStringLiteral("Verwijderen"),
                                   QStringLiteral("Alles selecteren")}));

    QStringList teksten;
    // The file dialog blocks its caller, so the reading is queued first and runs inside the
    // dialog's own event loop. The same pattern of timer first, blocking call second returns in
    // the tests below that use the real boxes.
    QTimer::singleShot(0, [&teksten] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        teksten << dlg->windowTitle();
        // Only visible, non-empty texts are gathered, from labels, buttons and column headers in
        // turn, so a text in a hidden widget cannot satisfy the checks on what the user sees.
        for (const QLabel* l : dlg->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                teksten << l->text();
        for (const QAbstractButton* k : dlg->findChildren<QAbstractButton*>())
            if (k->isVisible() && !k->text().isEmpty())
                teksten << k->text();
        for (const QHeaderView* h : dlg->findChildren<QHeaderView*>())
            for (int i = 0; i < h->count(); ++i)
                if (!h->isSectionHidden(i))
                    teksten << h->model()->headerData(i, h->orientation()).toString();
        // Ends the dialog's event loop, so KvlVraagBestand returns; a rejected dialog gives an
        // empty path.
        dlg->reject();
    });
    KvlBestandVraag vraag;
    vraag.titel = QStringLiteral("Opslaan als...");
    vraag.bewaren = true;
    vraag.voorstel = QStringLiteral("factuur.pdf");
    vraag.filter = QStringLiteral("PDF (*.pdf)");
    EXPECT_EQ(KvlVraagBestand(nullptr, vraag), QString());
    // The texts must include each Dutch one and, in the next loop, none of the English ones, which
    // also catches a dialog that is only partly translated. "Type" is the same word in both
    // languages and so is missing from the English list.
    for (const char* nl : {"Zoeken in:", "Bestands&naam:", "Bestanden van type:", "Op&slaan", "Annuleren", "Naam", "Grootte",
                           "Type", "Datum gewijzigd"})
        EXPECT_TRUE(teksten.contains(QString::fromUtf8(nl))) << nl << " in " << teksten.join(u'|').toStdString();
    for (const char* en : {"Look in:", "File &name:", "Files of type:", "&Save", "Cancel", "Name", "Size", "Date Modified"})
        EXPECT_FALSE(teksten.contains(QString::fromUtf8(en))) << en;

    // The calendar's month arrows, which Qt leaves without a tip or a name.
    QCalendarWidget kalender;
    kalender.show();
    QStringList tips, namen;
    // An icon tells the two arrows apart from the calendar's other tool buttons, which show the
    // month and the year as text.
    for (const QToolButton* k : kalender.findChildren<QToolButton*>())
        if (!k->icon().isNull()) {
            tips << k->toolTip();
            namen << k->accessibleName();
        }
    // Sorting makes the result independent of the order in which findChildren returns the buttons.
    // "Volgende maand" comes before "Vorige maand" because l sorts before r.
    tips.sort();
    namen.sort();
    EXPECT_EQ(tips, (QStringList{QStringLiteral("Volgende maand"), QStringLiteral("Vorige maand")}));
    EXPECT_EQ(namen, tips);
}

// No hook is set here, so the real message box opens. The first round presses Escape and expects
// neither callback; the second clicks "Nee" and expects only that one.
TEST(Dialoog, StandaardDrieKeuzeVraagMetJaAlsStandaardEnEscapeAlsAnnuleren)
{
    int ja = 0, nee = 0;
    bool gezien = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Set only after the cast succeeded. Without it, a call that showed no box at all would
        // also leave both counters at 0 and look like a cancel.
        gezien = true;
        QStringList knoppen;
        for (auto* k : box->buttons())
            knoppen << k->text();
        // The order of buttons in a message box depends on the platform's style, so the texts are
        // compared sorted.
        knoppen.sort();
        EXPECT_EQ(knoppen, (QStringList{QStringLiteral("Annuleren"), QStringLiteral("Ja"), QStringLiteral("Nee")}));
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Ja"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    KvlVraag3(QStringLiteral("Opslaan?"), [&] { ++ja; }, [&] { ++nee; });
    EXPECT_TRUE(gezien);
    EXPECT_EQ(ja + nee, 0);
    // A single-shot timer fires once, so the second box needs one of its own, again started before
    // the call that blocks.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (auto* k : box->buttons())
            if (k->text() == QStringLiteral("Nee"))
                k->click();
    });
    KvlVraag3(QStringLiteral("Opslaan?"), [&] { ++ja; }, [&] { ++nee; });
    EXPECT_EQ(nee, 1);
    EXPECT_EQ(ja, 0);
}

// OK with an empty text is still an answer: the callback gets the empty string, not the proposed
// "Jan". After a cancel the text in the answer is dropped, so kreeg ends with exactly one entry.
TEST(Dialoog, InvoerGeeftDeTekstAlleenBijOk)
{
    std::vector<QString> kreeg;
    {
        Haak h({true, QString()});
        KvlInvoer(QStringLiteral("Klant kiezen"), QStringLiteral("Naam"), QStringLiteral("Jan"),
                  [&](const QString& s) { kreeg.push_back(s); });
        ASSERT_EQ(h.gevraagd.size(), 1u);
        EXPECT_EQ(h.gevraagd[0].prompt, QStringLiteral("Naam"));
        EXPECT_EQ(h.gevraagd[0].waarde, QStringLiteral("Jan"));
    }
    {
        Haak h({false, QStringLiteral("genegeerd")});
        KvlInvoer(QStringLiteral("Kop"), QStringLiteral("Naam"), QString(), [&](const QString& s) { kreeg.push_back(s); });
    }
    EXPECT_EQ(kreeg, std::vector<QString>{QString()});
}

// Typed text that cannot be meant as an amount or a quantity (a barcode
// scanned into the field): its message; plausible text and text that is no
// number at all pass (the caller's own check reads the latter).
TEST(Dialoog, GetalDatGeenBedragOfAantalKanZijn)
{
    // A full message is the quoted input, then the phrase for its kind, then one of these endings.
    // "12,345" as an amount gives: "12,345" is geen geldig bedrag: gebruik hoogstens twee cijfers
    // achter de komma.
    const QString bedragDec = QStringLiteral(": gebruik hoogstens twee cijfers achter de komma.");
    const QString bedragMax = QStringLiteral(": een bedrag is hoogstens \u20AC 1.000.000,00.");
    const QString aantalDec = QStringLiteral(": gebruik hoogstens drie cijfers achter de komma.");
    const QString aantalMax = QStringLiteral(": een aantal is hoogstens 10.000.");
    struct Geval {
        TKvlGetal soort;
        const char* tekst;
        QString fout; // empty: accepted
    };
    const QString b = QStringLiteral(" is geen geldig bedrag"), a = QStringLiteral(" is geen geldig aantal");
    const QString p = QStringLiteral(" is geen geldig percentage"),
                  procentMax = QStringLiteral(": een percentage ligt tussen 0 en 100.");
    // Limits are inclusive and apply to the size without the sign: 1.000.000,00 passes, while
    // 1.000.000,01 and -1000001 do not. Points group thousands when a comma follows, but a lone
    // point is the decimal one, so 999999.99 is below the limit. Trailing zeros within the allowed
    // decimals do not matter: 100,0000 is still 100 percent. Input of 26 digits is quoted as its
    // first 24 and an ellipsis. The kind Geen lets the same barcode through that the other kinds
    // refuse.
    const Geval gevallen[] = {
        {TKvlGetal::Bedrag, "50,00", {}},
        {TKvlGetal::Bedrag, "\xE2\x82\xAC 12,5", {}},
        {TKvlGetal::Bedrag, " 7 ", {}},
        {TKvlGetal::Bedrag, "-3,25", {}},
        {TKvlGetal::Bedrag, "1.000.000,00", {}},
        {TKvlGetal::Bedrag, "999999.99", {}},
        {TKvlGetal::Bedrag, "0000012,00", {}},
        {TKvlGetal::Bedrag, "", {}},
        {TKvlGetal::Bedrag, "abc", {}},
        {TKvlGetal::Bedrag, ",", {}},
        {TKvlGetal::Bedrag, "50,008710447123456", QStringLiteral("\"50,008710447123456\"") + b + bedragDec},
        {TKvlGetal::Bedrag, "12,345", QStringLiteral("\"12,345\"") + b + bedragDec},
        {TKvlGetal::Bedrag, "1.000.000,01", QStringLiteral("\"1.000.000,01\"") + b + bedragMax},
        {TKvlGetal::Bedrag, "-1000001", QStringLiteral("\"-1000001\"") + b + bedragMax},
        {TKvlGetal::Bedrag, "8710447123456", QStringLiteral("\"8710447123456\"") + b + bedragMax},
        {TKvlGetal::Bedrag, "87104471234567890123456789",
         QStringLiteral("\"871044712345678901234567\u2026\"") + b + bedragMax},
        {TKvlGetal::Aantal, "2", {}},
        {TKvlGetal::Aantal, "0,333", {}},
        {TKvlGetal::Aantal, "10.000", {}},      // a point alone is the decimal point: 10
        {TKvlGetal::Aantal, "10000", {}},
        {TKvlGetal::Aantal, "10000,001", QStringLiteral("\"10000,001\"") + a + aantalMax},
        {TKvlGetal::Aantal, "0,3333", QStringLiteral("\"0,3333\"") + a + aantalDec},
        {TKvlGetal::Aantal, "8710447123456", QStringLiteral("\"8710447123456\"") + a + aantalMax},
        {TKvlGetal::Geen, "8710447123456", {}},
        {TKvlGetal::Percentage, "21", {}},
        {TKvlGetal::Percentage, "12,5 %", {}},
        {TKvlGetal::Percentage, "100,0000", {}},
        {TKvlGetal::Percentage, "0", {}},
        {TKvlGetal::Percentage, "-0", {}},
        {TKvlGetal::Percentage, "100,01", QStringLiteral("\"100,01\"") + p + procentMax},
        {TKvlGetal::Percentage, "-5", QStringLiteral("\"-5\"") + p + procentMax},
        {TKvlGetal::Percentage, "8710447123456", QStringLiteral("\"8710447123456\"") + p + procentMax},
        {TKvlGetal::Percentage, "9,12345", QStringLiteral("\"9,12345\"") + p + QStringLiteral(": gebruik hoogstens vier cijfers achter de komma.")},
        {TKvlGetal::Getal, "1,2345", {}},
        {TKvlGetal::Getal, "-10000", {}},
        {TKvlGetal::Getal, "10001", QStringLiteral("\"10001\" is geen geldig getal: een getal is hoogstens 10.000.")},
    };
    // The input is printed on a failure, since all the cases share this one line.
    for (const Geval& g : gevallen)
        EXPECT_EQ(KvlGetalFout(g.soort, QString::fromUtf8(g.tekst)), g.fout) << g.tekst;
}

// An amount input refuses such text with the message and asks again with
// what was typed; OK on a plausible amount passes it on once.
TEST(Dialoog, BedragInvoerVraagtOpnieuwNaEenScan)
{
    std::vector<KvlDialoog> gevraagd;
    // One answer per dialog expected, in order: the scanned code for the first input, a dismissal
    // for the message, then a proper amount for the repeated input. Haak cannot serve here, as it
    // would give the refused text again each time.
    std::deque<KvlDialoogAntwoord> antwoorden{{true, QStringLiteral("8710447123456")}, {true, {}},
                                              {true, QStringLiteral("12,50")}};
    const KvlDialoogHaak oud = KvlZetDialoogHaak([&](const KvlDialoog& d) {
        gevraagd.push_back(d);
        KvlDialoogAntwoord a = antwoorden.front();
        antwoorden.pop_front();
        return a;
    });
    std::vector<QString> kreeg;
    // The last argument turns the amount check on. The earlier calls to KvlInvoer leave it out and
    // pass their text on as it is.
    KvlInvoer(QStringLiteral("Prijs per stuk"), QStringLiteral("Cr\u00E8me"), QStringLiteral("9,95"),
              [&](const QString& s) { kreeg.push_back(s); }, TKvlGetal::Bedrag);
    // The old hook goes back before the first ASSERT. A failing ASSERT leaves the test at once,
    // and the lambda would then stay installed with references to locals that no longer exist.
    KvlZetDialoogHaak(oud);
    ASSERT_EQ(gevraagd.size(), 3u);
    EXPECT_EQ(gevraagd[0].waarde, QStringLiteral("9,95"));
    EXPECT_EQ(gevraagd[1].soort, KvlDialoog::Soort::Melding);
    EXPECT_EQ(gevraagd[1].tekst,
              QStringLiteral("\"8710447123456\" is geen geldig bedrag: een bedrag is hoogstens \u20AC 1.000.000,00."));
    EXPECT_EQ(gevraagd[2].soort, KvlDialoog::Soort::Invoer);
    EXPECT_EQ(gevraagd[2].tekst, QStringLiteral("Prijs per stuk"));
    EXPECT_EQ(gevraagd[2].waarde, QStringLiteral("8710447123456")) << "what was typed is kept";
    EXPECT_EQ(kreeg, std::vector<QString>{QStringLiteral("12,50")});
}

// The standard boxes themselves: Dutch buttons, No as default, plain text.
TEST(Dialoog, StandaardVraagHeeftJaEnNeeMetNeeAlsStandaard)
{
    bool gezien = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        gezien = true;
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        QStringList knoppen;
        for (auto* k : box->buttons())
            knoppen << k->text();
        knoppen.sort();
        EXPECT_EQ(knoppen, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nee")}));
        // With "Nee" as the default button, pressing Enter without thinking does not confirm.
        // Escape counts as no as well, which the count of 0 after the call shows.
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Nee"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    int ja = 0;
    KvlVraag(QStringLiteral("Doorgaan?"), [&] { ++ja; });
    EXPECT_TRUE(gezien);
    EXPECT_EQ(ja, 0);

    // The second round clicks "Ja" in the real box, so the 0 above is known to come from the
    // answer and not from a callback that is never called.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (auto* k : box->buttons())
            if (k->text() == QStringLiteral("Ja"))
                k->click();
    });
    KvlVraag(QStringLiteral("Doorgaan?"), [&] { ++ja; });
    EXPECT_EQ(ja, 1);
}

// A sign-out while our own boxes are open (a question over an input): both
// close as cancelled and what they asked is not done, a box asked before the
// caller is back at the event loop does not show, and the work that waited
// for the boxes runs only then.
TEST(Dialoog, AfmeldenSluitDeOpenDozenAlsGeannuleerd)
{
    // A log of what happened. The test compares the whole list, so the order of the steps counts
    // as much as their presence.
    QStringList gebeurd;
    // A box that shows although it should not is closed and noted.
    QTimer vangnet;
    QObject::connect(&vangnet, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            gebeurd << QStringLiteral("bleef open");
            d->reject();
        }
    });
    // The timer repeats every second and also runs inside the event loop of an open box. A box
    // left open is thus rejected instead of hanging the test, and its extra entry makes the
    // comparison below fail.
    vangnet.start(1000);
    // The outer timer fires inside the input's event loop and opens the question on top. The inner
    // one was queued just before that, so it fires inside the question's loop, when both boxes are
    // open and the count is 2.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            EXPECT_NE(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr);
            EXPECT_EQ(KvlOpenDialogen(), 2);
            KvlSluitDialogen();
            // Registered while both boxes are still on the call stack, so it must not run on the
            // spot: "afgemeld" is logged first and "na de dozen" comes last, after both calls have
            // returned.
            KvlNaDialogen([&] { gebeurd << QStringLiteral("na de dozen"); });
            gebeurd << QStringLiteral("afgemeld");
        });
        // Blocks until KvlSluitDialogen closes it, then returns without calling back. That gives
        // "vraag terug" and no "ja"; the input below it returns next, likewise without "ok".
        KvlVraag(QStringLiteral("Doorgaan?"), [&] { gebeurd << QStringLiteral("ja"); });
        gebeurd << QStringLiteral("vraag terug");
    });
    KvlInvoer(QStringLiteral("Kop"), QStringLiteral("Naam"), QStringLiteral("begin"),
              [&](const QString&) { gebeurd << QStringLiteral("ok"); });
    gebeurd << QStringLiteral("invoer terug");
    // Still in the same run of code that opened the input, with no return to the event loop in
    // between, so this message must come back at once without showing a box.
    KvlMelding(QStringLiteral("Opslaan mislukt: niet ingelogd"));
    gebeurd << QStringLiteral("melding terug");
    // Lets events run until the fifth entry is there; the four before it are logged without this
    // wait.
    KvlWachtTot([&] { return gebeurd.size() >= 5; });
    EXPECT_EQ(gebeurd, (QStringList{QStringLiteral("afgemeld"), QStringLiteral("vraag terug"),
                                    QStringLiteral("invoer terug"), QStringLiteral("melding terug"),
                                    QStringLiteral("na de dozen")}));
    EXPECT_EQ(KvlOpenDialogen(), 0);

    // Afterwards boxes show and answer again.
    gebeurd.clear();
    // Uses an if where other tests assert: when no box appears, nothing is clicked, the log stays
    // empty and the comparison at the end reports it.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            for (auto* k : box->buttons())
                if (k->text() == QStringLiteral("Ja"))
                    k->click();
    });
    KvlVraag(QStringLiteral("Doorgaan?"), [&] { gebeurd << QStringLiteral("ja"); });
    EXPECT_EQ(gebeurd, QStringList{QStringLiteral("ja")});
}

TEST(Dialoog, StandaardInvoerMetOkEnAnnuleren)
{
    std::vector<QString> kreeg;
    // Queues the reply to the next input box, so it must be called before KvlInvoer. The inner
    // lambda copies ok and tekst, because it runs after this call has returned and its parameters
    // are gone.
    auto antwoord = [](bool ok, const QString& tekst) {
        QTimer::singleShot(0, [ok, tekst] {
            auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->okButtonText(), QStringLiteral("OK"));
            EXPECT_EQ(dlg->cancelButtonText(), QStringLiteral("Annuleren"));
            auto* e = dlg->findChild<QLineEdit*>();
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->text(), QStringLiteral("begin"));
            // The field opens with the proposed text, checked just above. It is emptied first so
            // that the result holds the typed characters only.
            e->clear();
            // Non-ASCII arrives as key events carrying the text.
            for (QChar c : tekst)
                QTest::sendKeyEvent(QTest::KeyAction::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
            if (ok)
                dlg->accept();
            else
                dlg->reject();
        });
    };
    antwoord(true, QStringLiteral("Zoë €"));
    KvlInvoer(QStringLiteral("Kop"), QStringLiteral("Naam"), QStringLiteral("begin"),
              [&](const QString& s) { kreeg.push_back(s); });
    antwoord(false, QStringLiteral("niet"));
    KvlInvoer(QStringLiteral("Kop"), QStringLiteral("Naam"), QStringLiteral("begin"),
              [&](const QString& s) { kreeg.push_back(s); });
    // One entry: the cancelled second box adds nothing, although "niet" had been typed into it.
    EXPECT_EQ(kreeg, std::vector<QString>{QStringLiteral("Zoë €")});
}

// A prompt or message may carry an outsider's text ("Opmerking bij " and a
// bank counterparty's name): every box shows it as typed and loads nothing.
TEST(Dialoog, StandaardDozenTonenVreemdeTekstAlsGewoneTekst)
{
    // Supplies the names to try and tells whether its picture was opened. It must be ready before
    // any box shows, or the check at the end of the loop would prove nothing.
    TVerbodenBeeld verboden;
    ASSERT_TRUE(verboden.Klaar());
    // What the open box's labels show, read as the user reads them; the box
    // is then cancelled.
    QStringList getoond;
    // Reads and cancels one box only, so it is called anew before each of the four boxes below.
    const auto lees = [&getoond] {
        QTimer::singleShot(0, [&getoond] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            // Emptied for each box, so that the texts of the previous one are not added to those
            // of this one.
            getoond.clear();
            for (QLabel* l : dlg->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    getoond << AlsGetoond(l);
            dlg->reject();
        });
    };
    for (const TVreemdeNaam& n : verboden.Namen()) {
        SCOPED_TRACE(n.Soort);
        const QString prompt = QStringLiteral("Opmerking bij ") + n.Tekst;
        lees();
        KvlInvoer(QStringLiteral("Opmerking"), prompt, QString(), [](const QString&) {});
        EXPECT_EQ(getoond, QStringList{prompt});
        lees();
        // This box has two prompts. The second is the bare name, so the foreign text is also tried
        // at the very start of a label, not only after "Opmerking bij ".
        KvlInvoer2(QStringLiteral("Regel"), prompt, QString(), n.Tekst, QString(),
                   [](const QString&, const QString&) {});
        EXPECT_EQ(getoond, (QStringList{prompt, n.Tekst}));
        lees();
        KvlVraag(prompt, [] {});
        EXPECT_EQ(getoond, QStringList{prompt});
        lees();
        KvlMelding(prompt);
        EXPECT_EQ(getoond, QStringList{prompt});
        // Asked after all four boxes have shown this name, so a picture loaded by whichever box is
        // noticed, even if the label's text looked right.
        EXPECT_FALSE(verboden.Geopend()) << "the picture's file was read";
    }
}

// The box that asks two things names each field after its own prompt, as
// a screen reader reads it, and Tab goes from the first to the second; a
// name in a prompt reads as stored and gives no Alt shortcut.
TEST(Dialoog, StandaardInvoerVanTweeNoemtElkVeld)
{
    const QString eerste = QStringLiteral("Elke hoeveel weken");
    // The ampersand is the point of this prompt: in a label with a buddy Qt would take it as the
    // mark of an Alt shortcut and not draw it.
    const QString tweede = QStringLiteral("Tot en met (Bakker & Zn)");
    QStringList namen, koppen;
    QStringList sneltoetsen;
    bool tabNaarTweede = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        const QList<QLineEdit*> velden = dlg->findChildren<QLineEdit*>();
        ASSERT_EQ(velden.size(), 2);
        for (QLineEdit* e : velden) {
            // Asks Qt's accessibility layer for the name, the same source a screen reader uses. A
            // field without an interface gives an empty name, which then fails the comparison.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e);
            namen << (a ? a->text(QAccessible::Name) : QString());
        }
        for (QLabel* l : dlg->findChildren<QLabel*>()) {
            koppen << AlsGetoond(l);
            // Only a label tied to a field can hand over the focus by shortcut, so the buddy is
            // tested as well as the text. The list must stay empty.
            if (l->buddy() && !SneltoetsVan(l->text()).isEmpty())
                sneltoetsen << l->text();
        }
        // QApplication reports a focus widget only for the active window, so the dialog has to be
        // active before Tab is pressed and the focus is read.
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        velden[0]->setFocus();
        QTest::keyClick(velden[0], Qt::Key_Tab);
        tabNaarTweede = QApplication::focusWidget() == velden[1];
        dlg->reject();
    });
    KvlInvoer2(QStringLiteral("Afspraak herhalen"), eerste, QStringLiteral("6"), tweede, QString(),
               [](const QString&, const QString&) {});
    EXPECT_EQ(namen, (QStringList{eerste, tweede}));
    EXPECT_EQ(koppen, (QStringList{eerste, tweede}));
    EXPECT_TRUE(sneltoetsen.isEmpty()) << sneltoetsen.join(u'|').toStdString();
    EXPECT_TRUE(tabNaarTweede);
}

// Shows a form with a button and a focused edit field, over which each test opens the choice
// sheet. A click or key that leaks through the sheet shows up in onderGeklikt or in the field's
// text.
class KeuzeBlad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests count on this size: the sheet's bottom edge at 599 and the click at (400, 50)
        // both follow from a form of 800 by 600.
        vorm.resize(800, 600);
        TKvlDock::Van(&vorm);
        onder = KvlKnop(&vorm, QStringLiteral("Onder"), 0, [this] { ++onderGeklikt; });
        veld = KvlVeld(&vorm, QString(), QString());
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        veld->setFocus();
        QApplication::processEvents();
    }
    // Opens a sheet whose answers are added to antwoorden: the index of the chosen option, or -1
    // for a cancel. rood is the index of the option drawn in the error colour; -1 colours none.
    // The sheet's parent widget is the dimming layer.
    TKvlBlad* Open(const QString& titel, const QStringList& opties, int rood = -1)
    {
        auto* b = KvlKeuze(&vorm, titel, opties, [this](int i) { antwoorden.push_back(i); }, rood);
        QApplication::processEvents();
        return b;
    }
    // Goes from a caption to the panel around it that takes the click; this works for "Annuleren"
    // too. Gives nullptr when the text is absent or its parent is not such a panel.
    TKvlVlak* Optie(TKvlBlad* b, const QString& tekst)
    {
        TKvlLabel* l = LabelMet(b, tekst);
        return l ? qobject_cast<TKvlVlak*>(l->parentWidget()) : nullptr;
    }
    QWidget vorm;
    TKvlKnopVlak* onder = nullptr;
    QLineEdit* veld = nullptr;
    int onderGeklikt = 0;
    std::vector<int> antwoorden;
};

TEST_F(KeuzeBlad, OptieKiezenAntwoordtEenKeer)
{
    auto* b = Open(QStringLiteral("Wat wilt u doen?"), {QStringLiteral("Bewerken"), QStringLiteral("Verwijderen")}, 1);
    QPointer<QWidget> dim = b->parentWidget();
    // 76 for the top part with a one-line title, 38 + 6 for each of the two options, and 38 + 12
    // for the cancel button: 214 in all.
    EXPECT_EQ(b->height(), 76 + 2 * (38 + 6) + 38 + 12);
    // QRect::bottom is top + height - 1, so 599 means the sheet touches the lower edge of a form
    // 600 high.
    EXPECT_EQ(b->geometry().bottom(), 599);
    EXPECT_EQ(LabelMet(b, QStringLiteral("Verwijderen"))->Kleur(), Thema().Fout);
    EXPECT_EQ(LabelMet(b, QStringLiteral("Bewerken"))->Kleur(), Thema().Primair);
    EXPECT_TRUE(LabelMet(b, QStringLiteral("Annuleren"))->font().bold());
    auto* optie = Optie(b, QStringLiteral("Verwijderen"));
    ASSERT_NE(optie, nullptr);
    const QPoint p = optie->rect().center();
    // A double click and one more click on the same option must give a single answer. The sheet
    // hides at once but is deleted later, so optie still exists for the last click.
    QTest::mouseDClick(optie, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseClick(optie, Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(antwoorden, std::vector<int>{1});
    EXPECT_FALSE(dim->isVisible());
    // Deferred deletion is carried out here explicitly; only after that may the QPointer be
    // expected to have become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dim);
}

TEST_F(KeuzeBlad, EenTitelVanVierRegelsKrijgtDeHoogteDieHijNodigHeeft)
{
    const QString titel = QStringLiteral("Deze klant heeft 2 openstaande factu(u)r(en):\n  2026-0003\n  2026-0004\n"
                                         "Totaal \u20AC 65,50. Bij het afrekenen meenemen?");
    auto* b = Open(titel, {QStringLiteral("Meenemen"), QStringLiteral("Niet meenemen")});
    TKvlLabel* kop = LabelMet(b, titel);
    ASSERT_NE(kop, nullptr);
    const QFontMetrics fm(kop->font());
    EXPECT_GE(kop->height(), 4 * fm.height()) << "all four lines show";
    // The fixed 76 is really 40 plus a title height of 36. Here the measured height takes the
    // place of the 36, and the sheet grows along with it.
    EXPECT_EQ(b->height(), 40 + kop->height() + 2 * (38 + 6) + 38 + 12);
    // one short line keeps the old 36
    EXPECT_EQ(KvlKeuzeKopHoogte(fm, QStringLiteral("Wat wilt u doen?"), 760), 36);
}

TEST_F(KeuzeBlad, AnnulerenEnKlikNaastHetBladGevenMinEen)
{
    auto* b = Open(QString(), {QStringLiteral("Een")});
    // Without a title only the 40 remains: 40 + 44 for the one option + 50 for the cancel button
    // makes 134.
    EXPECT_EQ(b->height(), 40 + 44 + 50);
    QTest::mouseClick(Optie(b, QStringLiteral("Annuleren")), Qt::LeftButton);
    auto* c = Open(QString(), {});
    // An empty list of options is allowed: the only panel left is "Annuleren".
    EXPECT_EQ(c->findChildren<TKvlVlak*>().size(), 1);
    // High up in the form, well above the sheet at the bottom, so the click lands on the dimming
    // layer and counts as a cancel.
    QTest::mouseClick(c->parentWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 50));
    EXPECT_EQ(antwoorden, (std::vector<int>{-1, -1}));
    EXPECT_EQ(onderGeklikt, 0);
}

TEST_F(KeuzeBlad, ToetsenEnKlikkenBereikenHetSchermEronderNiet)
{
    auto* b = Open(QStringLiteral("Titel"), {QStringLiteral("Een")});
    // Click where the button underneath is: the dimming layer takes it.
    QWidget* onderWidget = QApplication::widgetAt(vorm.mapToGlobal(onder->geometry().center()));
    EXPECT_NE(onderWidget, onder);
    // The button's centre is in the form's coordinates and is mapped to those of the layer, so the
    // click falls exactly over the button. The result is -1 and the button's count stays 0.
    QTest::mouseClick(b->parentWidget(), Qt::LeftButton, Qt::NoModifier,
                      b->parentWidget()->mapFrom(&vorm, onder->geometry().center()));
    EXPECT_EQ(antwoorden, std::vector<int>{-1});
    EXPECT_EQ(onderGeklikt, 0);

    // The click above closed the first sheet, so the keyboard part needs a new one.
    b = Open(QStringLiteral("Titel"), {QStringLiteral("Een")});
    // Typing never reaches the edit; the sheet keeps the keys (Escape is
    // "Annuleren", see the keyboard tests).
    QTest::keyClicks(veld, QStringLiteral("abc"));
    // Sent straight to the edit field, not to whatever has the focus. The sheet must therefore
    // stop keys on their way to the form, and this one neither closes it nor adds an answer.
    QTest::keyClick(veld, Qt::Key_Escape);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(veld->text(), QString());
    EXPECT_EQ(antwoorden, std::vector<int>{-1});
    QTest::mouseClick(Optie(b, QStringLiteral("Een")), Qt::LeftButton);
    EXPECT_EQ(antwoorden, (std::vector<int>{-1, 0}));
    // Deletes the answered sheet for good. The same typing then reaches the field, which shows
    // that the keys were held back by the sheet and that the block ends with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClicks(veld, QStringLiteral("abc"));
    EXPECT_EQ(veld->text(), QStringLiteral("abc"));
}
