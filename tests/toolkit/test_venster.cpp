// The card dialog: size rule, fields, buttons, Escape, closing once.

#include "uKlok.h"
#include "../support/Wachten.h"
#include "uKvlDatumTypen.h"
#include "uKvlGrid.h"
#include "uKvlVenster.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Each test gets a fresh form with one edit lying beneath whatever dialog it opens. That edit
// shows whether a dialog keeps keys and focus to itself while open and gives them back when it
// closes.
class Venster : public ::testing::Test {
protected:
    // Call this first in every test, because onder is null until it has run. The size is set
    // before the form is shown, since the card size rule is checked against it. The edit gets the
    // focus last, so it is what a dialog opened next takes the focus from. A failed assertion here
    // ends only this helper, not the test that called it.
    void Maak(int b, int h)
    {
        vorm.resize(b, h);
        TKvlDock::Van(&vorm);
        onder = KvlVeld(&vorm, QString(), QString());
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        onder->setFocus();
    }
    // Delivers the pending show, resize and focus events, so geometry can be read afterwards. It
    // does not carry out deferred deletes; a test that needs the dialog really freed has to send
    // those itself.
    void Schik() { QApplication::processEvents(); }
    QWidget vorm;
    QLineEdit* onder = nullptr;
};

// One row of the size table: the form's width and height, the width and height asked of the
// dialog, and then the width and height the card must get.
struct MaatGeval {
    int vormB, vormH, b, h;
    int kaartB, kaartH;
};

// Venster already derives from ::testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class VensterMaat : public Venster, public ::testing::WithParamInterface<MaatGeval> {};

TEST_P(VensterMaat, KaartPastInHetVenster)
{
    const MaatGeval g = GetParam();
    Maak(g.vormB, g.vormH);
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Klant"), g.b, g.h);
    v->Toon();
    Schik();
    EXPECT_EQ(v->Kaart()->size(), QSize(g.kaartB, g.kaartH));
    EXPECT_EQ(v->Kaart()->geometry().center(), v->Dim()->rect().center());
    v->Sluit();
}

// The rows pin a clamp on both axes. On a 1000 x 700 form, a height of 900 becomes 660 and a width
// of 2000 becomes 960, both 40 less than the form. The lower bounds win over that: a form 300 wide
// still gets a card of 320, and a form 200 high one of 300. A height of 0 means none was asked and
// gives 640 here.
INSTANTIATE_TEST_SUITE_P(Tabel, VensterMaat, ::testing::Values(
    MaatGeval{1000, 700, 520, 0, 520, 640},
    MaatGeval{1000, 700, 520, 900, 520, 660},
    MaatGeval{300, 700, 520, 400, 320, 400},
    MaatGeval{1000, 200, 400, 500, 400, 300},
    MaatGeval{1000, 700, 2000, 300, 960, 300}));
}

TEST_F(Venster, EscSluitEenKeerEnGeeftVrij)
{
    Maak(1000, 700);
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Titel"), 520, 0);
    // A QPointer turns null when its object is destroyed, which is how the test sees that the
    // dialog frees itself after closing.
    QPointer<TKvlVenster> p = v;
    int gesloten = 0;
    v->OnGesloten = [&] { ++gesloten; };
    auto* e = v->Invoer(QStringLiteral("Naam"), QStringLiteral("Jan"));
    v->Toon();
    Schik();
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(gesloten, 1);
    EXPECT_FALSE(v->Dim()->isVisible());
    // The dialog has already been closed by Escape, yet v may still be called, because its
    // deletion is only queued. This second close must not run OnGesloten again, so the count stays
    // at 1.
    v->Sluit();
    EXPECT_EQ(gesloten, 1);
    // Forces the queued deletion to happen now. After this line v dangles and only p may be looked
    // at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(p);
    // With the dialog gone, typing has to reach the edit on the form again.
    QTest::keyClicks(onder, QStringLiteral("ok"));
    EXPECT_EQ(onder->text(), QStringLiteral("ok"));
}

TEST_F(Venster, KnoppenEnEnterOpDeHoofdknop)
{
    Maak(1000, 700);
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Titel"), 520, 400);
    QString gelezen;
    auto* e = v->Invoer(QStringLiteral("Naam"), QString());
    int annuleer = 0;
    // The arguments after the callback are: main button or not, right-hand or left-hand side, and
    // width. The main button is the one Enter presses. The callback reads the field and then
    // closes, so gelezen holds the text as it stood when the button fired.
    auto* ok = v->Knop(QStringLiteral("Opslaan"), [&] { gelezen = e->text(); v->Sluit(); }, true, true, 100);
    auto* weg = v->Knop(QStringLiteral("Annuleren"), [&] { ++annuleer; }, false, true, 100);
    auto* links = v->Knop(QStringLiteral("Verwijderen"), nullptr, false, false, 90);
    v->Toon();
    Schik();
    // QRect::right() is the last pixel inside the rectangle, hence the - 1. Right-hand buttons are
    // laid from the right edge inwards in the order they were added, 8 px apart: if ok starts at x
    // 300, weg ends at pixel 291 and pixels 292 to 299 are the gap.
    EXPECT_EQ(ok->geometry().right(), ok->parentWidget()->width() - 1);
    EXPECT_EQ(weg->geometry().right(), ok->x() - 8 - 1);
    EXPECT_EQ(links->x(), 0);
    QTest::mouseClick(links, Qt::LeftButton);  // no callback: nothing happens
    QTest::mouseClick(weg, Qt::LeftButton);
    EXPECT_EQ(annuleer, 1);
    // Typing reaches the dialog's edit, not the screen underneath.
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("Piet"));
    // The letter is sent as text on an unknown key code, so it can only land in the field if the
    // dialog lets a key through on its text alone.
    QTest::sendKeyEvent(QTest::KeyAction::Click, e, Qt::Key_unknown, QStringLiteral("ë"), Qt::NoModifier);
    // These keys are aimed at the edit on the form itself, not at the focus widget. The open
    // dialog must stop them even so, which is why the text stays empty.
    QTest::keyClicks(onder, QStringLiteral("x"));
    EXPECT_EQ(onder->text(), QString());
    // Enter in an edit presses the main button: its callback stores "Piet" plus the letter sent
    // above and closes the dialog. Gesloten() can still be asked afterwards because the object has
    // not been freed yet.
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(gelezen, QStringLiteral("Pietë"));
    EXPECT_TRUE(v->Gesloten());
}

// A number field refuses what cannot be meant (a barcode scanned into it)
// on its own: Enter there shows the message and presses nothing, the main
// button refuses it from another field or by a click, and the text and the
// focus stay in the field; any other button still works, and a plausible
// amount is stored.
TEST_F(Venster, EenGetalveldWeigertEenScan)
{
    Maak(1000, 700);
    QStringList meldingen;
    // The hook takes the place of the message box: it records the text and answers at once, so no
    // modal window holds up the test. It refers to the local list meldingen, so the former hook,
    // kept in oud, has to be put back before the test ends.
    const KvlDialoogHaak oud = KvlZetDialoogHaak([&](const KvlDialoog& d) {
        meldingen << d.tekst;
        return KvlDialoogAntwoord{true, {}};
    });
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks below need an active form.
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Titel"), 520, 400);
    auto* prijs = v->Getal(QStringLiteral("Prijs"), QStringLiteral("12,50"), TKvlGetal::Bedrag);
    auto* naam = v->Invoer(QStringLiteral("Naam"), QString());
    QStringList opgeslagen;
    int anders = 0;
    auto* ok = v->Knop(QStringLiteral("Opslaan"), [&] { opgeslagen << prijs->text(); }, true, true, 100);
    auto* ander = v->Knop(QStringLiteral("Annuleren"), [&] { ++anders; }, false, true, 100);
    v->Toon();
    Schik();
    const QString melding =
        QStringLiteral("\"8712345678906\" is geen geldig bedrag: een bedrag is hoogstens \u20AC 1.000.000,00.");
    prijs->setFocus();
    prijs->selectAll();
    QTest::keyClicks(prijs, QStringLiteral("8712345678906"));
    // Enter inside the number field is refused by the field: one message, and the main button's
    // callback does not run. The scanned text stays selected, so the next typing replaces it.
    QTest::keyClick(prijs, Qt::Key_Return);
    EXPECT_EQ(meldingen, QStringList{melding});
    EXPECT_TRUE(opgeslagen.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), prijs);
    EXPECT_EQ(prijs->selectedText(), QStringLiteral("8712345678906")) << "kept and selected";
    // Two more refusals, now by the main button: Enter from another field and a click. Each gives
    // exactly one message, which brings the total to three, and each puts the focus back in the
    // number field.
    naam->setFocus();
    QTest::keyClick(naam, Qt::Key_Return);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(meldingen, (QStringList{melding, melding, melding}));
    EXPECT_TRUE(opgeslagen.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), prijs);
    // A button that is not the main one skips the number check, so a user can always cancel with
    // an impossible amount still in the field.
    QTest::mouseClick(ander, Qt::LeftButton);
    EXPECT_EQ(anders, 1);
    prijs->setFocus();
    prijs->selectAll();
    QTest::keyClicks(prijs, QStringLiteral("13,75"));
    // The same Enter that was refused before now passes, because 13,75 is below the limit. It
    // stores the text once and the message count stays at three.
    QTest::keyClick(prijs, Qt::Key_Return);
    EXPECT_EQ(opgeslagen, QStringList{QStringLiteral("13,75")});
    EXPECT_EQ(meldingen.size(), 3);
    v->Sluit();
    KvlZetDialoogHaak(oud);
}

// A dialog that stays open after its button wrote: clicks and Enters that
// queued up while the action held the UI thread (a slow server call) do not
// run it again; a click after the action has returned does.
TEST_F(Venster, KlikkenTijdensDeActieDoenNiets)
{
    Maak(1000, 700);
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Titel"), 520, 400);
    int keer = 0;
    // The sleep keeps the UI thread busy inside the callback, so the other posted input is still
    // waiting in the queue when the action returns.
    auto* knop = v->Knop(QStringLiteral("Toevoegen"), [&] {
        ++keer;
        QThread::msleep(300); // the server answers after 300 ms
    }, true, true, 100);
    v->Toon();
    Schik();
    const QPointF midden = QRectF(knop->rect()).center();
    // The click is posted instead of sent with QTest::mouseClick, which would deliver it at once
    // and never leave a second one waiting. The queue takes ownership of each event, so they must
    // be allocated with new. The held buttons are those after the event: left during the press,
    // none after the release.
    const auto klik = [&] {
        for (const QEvent::Type soort : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(knop, new QMouseEvent(soort, midden, knop->mapToGlobal(midden), Qt::LeftButton,
                                                              soort == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                : Qt::NoButton,
                                                              Qt::NoModifier));
    };
    klik();
    klik();
    QCoreApplication::postEvent(v->Dim(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    // Several rounds, so that anything posted again while the first events are handled is also
    // delivered before the count is read. Of two clicks and one Enter, only the first click may
    // run the action.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(keer, 1);
    EXPECT_FALSE(v->Gesloten());
    klik();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(keer, 2);
    v->Sluit();
}

// Five buttons of 650 px on a card of 640: the left-hand ones that do not
// fit go onto a second line 8 px lower, and the card grows to hold them.
TEST_F(Venster, KnoppenDieNietPassenGaanNaarEenTweedeRegel)
{
    Maak(1200, 800);
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Dinsdag"), 640, 0);
    v->Invoer(QStringLiteral("Werktijden"), QString());
    auto* opslaan = v->Knop(QStringLiteral("Opslaan"), nullptr, true, true, 100);
    auto* sluiten = v->Knop(QStringLiteral("Sluiten"), nullptr, false, true, 90);
    // On one line the buttons would need 170 + 8 + 140 + 8 + 150 = 476 px on the left, 100 + 8 +
    // 90 = 198 on the right and 8 between the groups: 682 px, more than the card's 640. Without
    // the last one it is 524.
    QList<QPushButton*> links{v->Knop(QStringLiteral("Terug naar vast rooster"), nullptr, false, false, 170),
                              v->Knop(QStringLiteral("Afwezig toevoegen"), nullptr, false, false, 140),
                              v->Knop(QStringLiteral("Afwezig verwijderen"), nullptr, false, false, 150)};
    v->Toon();
    Schik();
    QWidget* balk = opslaan->parentWidget();
    // Two lines of 30 px with 8 px between them: 30 + 8 + 30 = 68, and the second line starts at y
    // 38.
    EXPECT_EQ(balk->height(), 68);
    EXPECT_EQ(opslaan->y(), 0);
    EXPECT_EQ(sluiten->geometry().right(), opslaan->x() - 8 - 1);
    // Which line each left-hand button lands on is left open here: on the first it must end before
    // the right-hand group, otherwise it must sit at exactly y 38. Only the last one is required
    // to have moved down, by the check after the loop.
    for (QPushButton* k : links) {
        EXPECT_EQ(k->height(), 30);
        EXPECT_LE(k->geometry().right(), balk->width() - 1) << k->text().toStdString();
        if (k->y() == 0)
            EXPECT_LT(k->geometry().right(), sluiten->x()) << k->text().toStdString();
        else
            EXPECT_EQ(k->y(), 38) << k->text().toStdString();
    }
    EXPECT_EQ(links.last()->y(), 38);
    // The bar's lower edge is translated into card coordinates, to show that the card grew along
    // with the second line and did not cut it off.
    EXPECT_LE(balk->mapTo(v->Kaart(), QPoint(0, balk->height())).y(), v->Kaart()->height());
}

TEST_F(Venster, EenKaartOverEenKaartKrijgtZelfDeKlikken)
{
    Maak(1000, 700);
    int onderste = 0, bovenste = 0;
    auto* eerste = new TKvlVenster(&vorm, QStringLiteral("Factuur"), 600, 400);
    QPushButton* k1 = eerste->Knop(QStringLiteral("Eerste"), [&] { ++onderste; }, false, false, 100);
    eerste->Toon();
    auto* tweede = new TKvlVenster(&vorm, QStringLiteral("Regel"), 300, 200);
    QPushButton* k2 = tweede->Knop(QStringLiteral("Tweede"), [&] { ++bovenste; }, false, false, 100);
    tweede->Toon();
    Schik();
    QTest::mouseClick(k2, Qt::LeftButton);
    EXPECT_EQ(bovenste, 1) << "the upper card takes its clicks";
    // The lower card's button is clicked while the upper card is open. Its count must stay 0 now
    // and go to 1 after the upper card has closed, so the block belongs to the open card and is
    // not left behind.
    QTest::mouseClick(k1, Qt::LeftButton);
    EXPECT_EQ(onderste, 0) << "the card beneath stays blocked";
    tweede->Sluit();
    Schik();
    QTest::mouseClick(k1, Qt::LeftButton);
    EXPECT_EQ(onderste, 1);
    eerste->Sluit();
}

TEST_F(Venster, VeldenInRijenEnKolommen)
{
    Maak(1000, 700);
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Afspraak"), 600, 500);
    auto* rij = v->Rij(50);
    // In a row, a width above 0 is fixed and 0 takes what is left. The first field takes 120 px, a
    // gap of 10 follows, so the second begins at x 130 and runs to the row's last pixel. Its
    // position is read from the parent, because a field in a row sits in a panel of its own.
    auto* code = v->Invoer(QStringLiteral("Code"), QStringLiteral("A1"), rij, 120);
    auto* naam = v->Invoer(QStringLiteral("Naam"), QString(), rij, 0);
    // An index outside the list leaves nothing chosen: 5 with two items gives -1, just as an
    // explicit -1 does two lines below.
    auto* soort = v->Keuze(QStringLiteral("Soort"), {QStringLiteral("a"), QStringLiteral("b")}, 5);
    auto* tweede = v->Keuze(QString(), {QStringLiteral("a"), QStringLiteral("b")}, 1);
    auto* min = v->Keuze(QString(), {QStringLiteral("a")}, -1);
    auto* uitleg = v->Tekst(QStringLiteral("Een uitleg die kan afbreken."));
    auto* vink = v->Vink(QStringLiteral("Actief"), true);
    auto* memo = v->Tekstvak(QStringLiteral("Notitie"), QStringLiteral("regel"), 80);
    v->Toon();
    Schik();
    EXPECT_EQ(code->width(), 120);
    EXPECT_EQ(code->height(), 30);
    EXPECT_EQ(naam->parentWidget()->x(), 130);
    EXPECT_EQ(naam->parentWidget()->geometry().right(), rij->width() - 1);
    EXPECT_EQ(soort->currentIndex(), -1);
    EXPECT_EQ(tweede->currentIndex(), 1);
    EXPECT_EQ(min->currentIndex(), -1);
    EXPECT_EQ(uitleg->Kleur(), Thema().TekstZacht);
    EXPECT_TRUE(vink->isChecked());
    EXPECT_EQ(memo->height(), 80);
    // Fields stand from top to bottom in the order they were added, so what was added earlier must
    // end above what came later.
    EXPECT_LT(rij->geometry().bottom(), soort->y());
    EXPECT_LT(vink->geometry().bottom(), memo->y());
    v->Sluit();
}

TEST_F(Venster, DatumLeegEnGekozen)
{
    Maak(1000, 700);
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Datum"), 400, 300);
    auto* leeg = v->Datum(QStringLiteral("Van"), QDate());
    auto* gezet = v->Datum(QStringLiteral("Tot"), QDate(2025, 5, 12));
    // A QDateEdit always holds some date, so an empty field is a state of its own, which
    // KvlDatum() turns into a null QDate. The text is trimmed below because the blank shown may be
    // a space.
    EXPECT_TRUE(KvlDatum(leeg).isNull());
    EXPECT_EQ(leeg->text().trimmed(), QString());
    EXPECT_EQ(gezet->text(), QStringLiteral("12-05-2025"));
    EXPECT_EQ(KvlDatum(gezet), QDate(2025, 5, 12));
    // Setting a date through Qt's own setDate() also has to end the empty state, not only the
    // toolkit's setter.
    leeg->setDate(QDate(2025, 5, 12));
    EXPECT_EQ(KvlDatum(leeg), QDate(2025, 5, 12));
    // KvlDatum() accepts a null field and answers with a null date.
    EXPECT_TRUE(KvlDatum(nullptr).isNull());
    v->Sluit();
}

// A whole date typed as users type it, in the filter bar's date and in a
// dialog's: after Ctrl+A, with or without separators, with one-digit day or
// month; the filter bar tells of the new date once.
struct TypGeval {
    const char* getypt;
    QDate uit;
};

class DatumTypen : public ::testing::TestWithParam<TypGeval> {};

TEST_P(DatumTypen, GeeftDeGetypteDatum)
{
    QWidget w;
    TKvlDock::Van(&w);
    int gemeld = 0;
    auto* balk = new TKvlFilterBalk(&w);
    QDateEdit* dag = balk->Datum(QStringLiteral("Dag"), QDate(2026, 12, 15), 120, [&] { ++gemeld; });
    auto* veld = new TKvlDatumVeld(&w);
    veld->ZetDatum(QDate(2026, 12, 15));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Both fields get the same typing, but only the filter bar's has a callback. One call after
    // the loop therefore means that the half-typed dates along the way were not reported.
    for (QDateEdit* e : {dag, static_cast<QDateEdit*>(veld)}) {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QString::fromUtf8(GetParam().getypt));
        EXPECT_EQ(e->date(), GetParam().uit) << GetParam().getypt;
    }
    EXPECT_EQ(gemeld, 1);
    // leaving the field tells nothing more; arrows tell at once
    veld->setFocus();
    EXPECT_EQ(gemeld, 1);
    dag->setFocus();
    // Up changes the section that is selected, so the year is chosen first to make the result
    // exactly one year later. A change by arrow is complete in itself and is reported at once.
    dag->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClick(dag, Qt::Key_Up);
    EXPECT_EQ(dag->date(), GetParam().uit.addYears(1));
    EXPECT_EQ(gemeld, 2);
}

// These rows run for every TEST_P of the suite, so the test of the empty field below uses them
// too; a row added here must hold for both.
INSTANTIATE_TEST_SUITE_P(Gevallen, DatumTypen,
                         ::testing::Values(TypGeval{"01-03-2024", QDate(2024, 3, 1)},
                                           TypGeval{"01032024", QDate(2024, 3, 1)},
                                           TypGeval{"1-3-2024", QDate(2024, 3, 1)},
                                           TypGeval{"31-01-2024", QDate(2024, 1, 31)},
                                           TypGeval{"29/03/2026", QDate(2026, 3, 29)}));

// An empty date field takes a whole date typed into it too, and tells of
// it once.
TEST_P(DatumTypen, InEenLeegVeld)
{
    QWidget w;
    TKvlDock::Van(&w);
    auto* veld = new TKvlDatumVeld(&w);
    veld->ZetLeeg();
    // A plain QDateEdit made to look empty: Qt shows the special value text instead of the date
    // when the value equals the minimum. KvlDatumTypen() is then attached on its own, which shows
    // that it also works on an edit that is not a TKvlDatumVeld.
    auto* gemeld = new QDateEdit(&w);
    gemeld->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    gemeld->setMinimumDate(QDate(1900, 1, 1));
    gemeld->setSpecialValueText(QStringLiteral(" "));
    gemeld->setDate(QDate(1900, 1, 1));
    std::vector<QDate> meldingen;
    KvlDatumTypen(gemeld, [&] { meldingen.push_back(gemeld->date()); });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(veld->Leeg());
    for (QDateEdit* e : {static_cast<QDateEdit*>(veld), gemeld}) {
        e->setFocus();
        QTest::keyClicks(e, QString::fromUtf8(GetParam().getypt));
        EXPECT_EQ(e->date(), GetParam().uit) << GetParam().getypt;
    }
    // Takes the focus away from the reported field, so a second report on leaving would show up in
    // the list. Comparing with a one-element list checks the count and the reported date together.
    veld->setFocus();
    EXPECT_EQ(meldingen, std::vector<QDate>{GetParam().uit});
}

// One digit typed, then a day picked in the calendar: the picked day is
// the date, in a dialog's field and in the filter bar's, which tells of it
// once (not of the half-typed date when the calendar opens).
TEST_F(Venster, KalenderKeuzeNaEenGetyptCijfer)
{
    Maak(1000, 700);
    std::vector<QDate> gemeld;
    auto* balk = new TKvlFilterBalk(&vorm);
    KvlDock(balk, KvlUitlijn::Boven, {}, -1, 44);
    // Declared before it is assigned, because the callback captures it by reference and reads the
    // date from it when it fires.
    QDateEdit* dag = nullptr;
    dag = balk->Datum(QStringLiteral("Dag"), QDate(2026, 12, 15), 120, [&] { gemeld.push_back(dag->date()); });
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Datum"), 400, 300);
    QDateEdit* kaart = v->Datum(QStringLiteral("Van"), QDate(2026, 12, 15));
    v->Toon();
    Schik();
    // The card's field goes first, while the dialog is open. The dialog must be closed before the
    // filter bar's turn, since it blocks everything on the form beneath it.
    for (QDateEdit* e : {static_cast<QDateEdit*>(kaart), dag}) {
        SCOPED_TRACE(e == dag ? "balk" : "kaart");
        if (e == dag)
            v->Sluit();
        Schik();
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_2);
        // Six pixels from the right edge at half height is inside the drop-down arrow, so this
        // opens the calendar while the typed 2 is still unfinished.
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 6, e->height() / 2));
        QApplication::processEvents();
        QCalendarWidget* kalender = e->calendarWidget();
        ASSERT_TRUE(kalender->isVisible());
        auto* dagen = kalender->findChild<QTableView*>();
        ASSERT_NE(dagen, nullptr);
        QModelIndex negen;
        // The grid also shows days of the neighbouring months. The search runs from the top and
        // stops at the first 9, so it finds 9 December before a 9 January further down. The inner
        // break leaves only the columns; the valid index ends the rows.
        for (int r = 0; r < dagen->model()->rowCount() && !negen.isValid(); ++r)
            for (int k = 0; k < dagen->model()->columnCount(); ++k) {
                const QModelIndex i = dagen->model()->index(r, k);
                if (dagen->model()->data(i).toString() == QStringLiteral("9")) {
                    negen = i;
                    break;
                }
            }
        ASSERT_TRUE(negen.isValid());
        // Item views take mouse input on their viewport, and visualRect() is in viewport
        // coordinates too.
        QTest::mouseClick(dagen->viewport(), Qt::LeftButton, {}, dagen->visualRect(negen).center());
        QApplication::processEvents();
        if (kalender->isVisible())
            QTest::keyClick(kalender, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(e->date(), QDate(2026, 12, 9));
        EXPECT_EQ(e->text(), QStringLiteral("09-12-2026"));
        // leaving the field keeps it
        onder->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(e->date(), QDate(2026, 12, 9));
    }
    EXPECT_EQ(gemeld, std::vector<QDate>{QDate(2026, 12, 9)});
}

// A dialog that closes gives the focus back at once: what the closing code
// focuses then keeps the focus after the dialog is freed.
TEST_F(Venster, FocusNaSluitenBlijftWaarDeAfsluiterHemZet)
{
    Maak(1000, 700);
    auto* ander = KvlVeld(&vorm, QString(), QString());
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    onder->setFocus();
    // The first turn only closes the dialog, so the focus must return to onder, which had it
    // before. The second turn sets the focus itself after closing, and that choice must win.
    for (bool zetZelf : {false, true}) {
        auto* v = new TKvlVenster(&vorm, QStringLiteral("Vraag"), 400, 300);
        v->Knop(QStringLiteral("OK"), [v, ander, zetZelf] {
            v->Sluit();
            if (zetZelf)
                ander->setFocus();
        }, true, true, 100);
        v->Toon();
        Schik();
        ASSERT_NE(QApplication::focusWidget(), onder);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        KvlWachtTot([&] { return QApplication::focusWidget() == (zetZelf ? ander : onder); });
        Schik();
        EXPECT_EQ(QApplication::focusWidget(), zetZelf ? ander : onder) << zetZelf;
        // The next dialog gives the focus back to whatever had it before, so each turn has to
        // start from onder.
        onder->setFocus();
    }
}

// An empty date opens its calendar at today's month and stays empty until a
// day is clicked; a filled one opens at its own month.
TEST_F(Venster, LegeDatumOpentDeKalenderBijVandaag)
{
    // Fixes today at 25 October 2026 for as long as this object lives, so the month in which the
    // empty field opens does not depend on the day the test runs.
    TVasteKlok klok{QDateTime(QDate(2026, 10, 25), QTime(2, 30))};
    Maak(1000, 700);
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Datum"), 400, 300);
    auto* leeg = v->Datum(QStringLiteral("Van"), QDate());
    auto* gezet = v->Datum(QStringLiteral("Tot"), QDate(2025, 5, 12));
    v->Toon();
    Schik();
    auto open = [](QDateEdit* veld) {
        QTest::mouseClick(veld, Qt::LeftButton, {}, QPoint(veld->width() - 6, veld->height() / 2));
        QApplication::processEvents();
        return veld->calendarWidget();
    };
    QCalendarWidget* kalender = open(leeg);
    ASSERT_TRUE(kalender->isVisible());
    EXPECT_EQ(kalender->yearShown(), 2026);
    EXPECT_EQ(kalender->monthShown(), 10);
    EXPECT_TRUE(KvlDatum(leeg).isNull()) << "opening chooses nothing";
    EXPECT_EQ(leeg->text().trimmed(), QString());

    // Click the 15th of the month shown.
    auto* dagen = kalender->findChild<QTableView*>();
    ASSERT_NE(dagen, nullptr);
    QModelIndex vijftien;
    for (int r = 0; r < dagen->model()->rowCount() && !vijftien.isValid(); ++r)
        for (int k = 0; k < dagen->model()->columnCount(); ++k) {
            const QModelIndex i = dagen->model()->index(r, k);
            if (dagen->model()->data(i).toString() == QStringLiteral("15")) {
                vijftien = i;
                break;
            }
        }
    ASSERT_TRUE(vijftien.isValid());
    QTest::mouseClick(dagen->viewport(), Qt::LeftButton, {}, dagen->visualRect(vijftien).center());
    QApplication::processEvents();
    EXPECT_EQ(KvlDatum(leeg), QDate(2026, 10, 15));
    if (kalender->isVisible())
        QTest::keyClick(kalender, Qt::Key_Escape);

    kalender = open(gezet);
    ASSERT_TRUE(kalender->isVisible());
    EXPECT_EQ(kalender->yearShown(), 2025);
    EXPECT_EQ(kalender->monthShown(), 5);
    QTest::keyClick(kalender, Qt::Key_Escape);
    EXPECT_EQ(KvlDatum(gezet), QDate(2025, 5, 12));
    v->Sluit();
}

// From the keyboard, F4 or Alt+Down opens a date field's calendar as a
// click on its arrow does, in a card and in the filter bar: at the field's
// day, at today when it is empty (opening chooses nothing); the arrows
// walk the days, Enter picks one, Esc leaves the field as it was.
struct KalenderToets {
    // Becomes part of the test's name through the generator at the end of the table, so it may
    // hold only letters, digits and underscores.
    const char* naam;
    // True tests the date in a filter bar, false the one in a card.
    bool balk;
    Qt::Key toets;
    Qt::KeyboardModifiers standen;
    QDate start;   // null: an empty field
    Qt::Key slot;  // after one step to the right
    // The field's date once the calendar has closed; null when an empty field must stay empty.
    QDate verwacht;
};

class KalenderToetsen : public Venster, public ::testing::WithParamInterface<KalenderToets> {};

TEST_P(KalenderToetsen, OpentKiestEnLaatStaan)
{
    const KalenderToets& g = GetParam();
    TVasteKlok klok{QDateTime(QDate(2026, 10, 25), QTime(10, 0))};
    Maak(1000, 700);
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    QDateEdit* veld = nullptr;
    // Stays null in the filter bar cases, where there is no dialog to close at the end.
    TKvlVenster* v = nullptr;
    if (g.balk) {
        auto* balk = new TKvlFilterBalk(&vorm);
        KvlDock(balk, KvlUitlijn::Boven, {}, -1, 44);
        veld = balk->Datum(QStringLiteral("Dag"), g.start, 120, nullptr);
    } else {
        v = new TKvlVenster(&vorm, QStringLiteral("Datum"), 400, 300);
        veld = v->Datum(QStringLiteral("Van"), g.start);
        v->Toon();
    }
    Schik();
    veld->setFocus();
    QTest::keyClick(veld, g.toets, g.standen);
    Schik();
    QCalendarWidget* kalender = veld->calendarWidget();
    ASSERT_TRUE(kalender->isVisible());
    const QDate dag = g.start.isValid() ? g.start : QDate(2026, 10, 25);
    EXPECT_EQ(kalender->selectedDate(), dag);
    EXPECT_EQ(kalender->yearShown(), dag.year());
    EXPECT_EQ(kalender->monthShown(), dag.month());
    EXPECT_EQ(KvlDatum(veld), g.start) << "opening chooses nothing";
    // The calendar is a window of its own. The keys below go to the focus widget, so it must first
    // be certain that this lies in the calendar and not still in the field.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->window(), kalender->window()) << "the keys go to the calendar";
    QTest::keyClick(focus, Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), g.slot);
    Schik();
    EXPECT_FALSE(kalender->isVisible());
    EXPECT_EQ(KvlDatum(veld), g.verwacht);
    if (v)
        v->Sluit();
}

// One step to the right is taken in every row, so the Esc rows also show that walking the days
// does not write to the field. With Enter, an empty field goes from the fixed today to 26 October,
// and 31 December 2026 crosses into 1 January 2027.
INSTANTIATE_TEST_SUITE_P(Gevallen, KalenderToetsen,
    ::testing::Values(
        KalenderToets{"F4_op_een_dag_Enter", false, Qt::Key_F4, Qt::NoModifier, QDate(2025, 5, 12), Qt::Key_Return,
                      QDate(2025, 5, 13)},
        KalenderToets{"AltOmlaag_leeg_Enter", false, Qt::Key_Down, Qt::AltModifier, QDate(), Qt::Key_Return,
                      QDate(2026, 10, 26)},
        KalenderToets{"F4_leeg_Esc", false, Qt::Key_F4, Qt::NoModifier, QDate(), Qt::Key_Escape, QDate()},
        KalenderToets{"AltOmlaag_op_een_dag_Esc", false, Qt::Key_Down, Qt::AltModifier, QDate(2025, 5, 12),
                      Qt::Key_Escape, QDate(2025, 5, 12)},
        KalenderToets{"balk_F4_Enter", true, Qt::Key_F4, Qt::NoModifier, QDate(2026, 12, 31), Qt::Key_Return,
                      QDate(2027, 1, 1)}),
    [](const ::testing::TestParamInfo<KalenderToets>& i) { return std::string(i.param.naam); });

// On a machine set to American English the calendars of the card's date
// and of a filter bar still show Dutch months and weeks from Monday.
TEST_F(Venster, KalenderIsNederlandsOokOpEenEngelseMachine)
{
    const QLocale was;
    // Both date fields are made while American English is the default locale. The former default
    // goes back right after that, so later tests do not inherit this one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Maak(1000, 700);
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Datum"), 400, 300);
    auto* kaart = v->Datum(QStringLiteral("Van"), QDate(2026, 10, 25));
    auto* balk = new TKvlFilterBalk(&vorm);
    auto* filter = balk->Datum(QStringLiteral("Dag"), QDate(2026, 3, 29), 115, {});
    QLocale::setDefault(was);
    const auto kijk = [](QDateEdit* veld, const char* maand) {
        QTest::mouseClick(veld, Qt::LeftButton, {}, QPoint(veld->width() - 6, veld->height() / 2));
        QApplication::processEvents();
        QCalendarWidget* kalender = veld->calendarWidget();
        ASSERT_TRUE(kalender->isVisible()) << maand;
        EXPECT_EQ(kalender->firstDayOfWeek(), Qt::Monday) << maand;
        // This is the object name Qt itself gives the month button in the calendar's navigation
        // bar; the button's text is the month name in the calendar's own language.
        auto* knop = kalender->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_NE(knop, nullptr);
        EXPECT_EQ(knop->text(), QString::fromLatin1(maand));
        QTest::keyClick(kalender, Qt::Key_Escape);
        QApplication::processEvents();
    };
    v->Toon();
    Schik();
    kijk(kaart, "oktober");
    // The card has to be closed before the filter bar's date is clicked, because an open dialog
    // blocks the form beneath it.
    v->Sluit();
    Schik();
    kijk(filter, "maart");
}

TEST(Companions, BijWijzigEnBijKlik)
{
    QWidget w;
    int n = 0;
    auto* combo = new QComboBox(&w);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* vink = new QCheckBox(&w);
    auto* edit = new QLineEdit(&w);
    auto* datum = new TKvlDatumVeld(&w);
    auto* memo = new QPlainTextEdit(&w);
    auto* knop = new QPushButton(&w);
    // The list type is written out because pointers to different widget classes do not deduce to
    // one type. The hooks are attached after the combo was filled, so its first item becoming
    // current is not counted.
    for (QWidget* c : std::initializer_list<QWidget*>{combo, vink, edit, datum, memo})
        KvlBijWijzig(c, [&] { ++n; });
    KvlBijKlik(knop, [&] { n += 100; });
    combo->setCurrentIndex(1);
    vink->setChecked(true);
    edit->setText(QStringLiteral("x"));
    datum->setDate(QDate(2024, 1, 2));
    memo->setPlainText(QStringLiteral("memo: nothing attached"));
    // One call each from the combo, the check box, the edit and the date; the memo adds none. A
    // click counts 100, so the two kinds of callback cannot be confused in the sum.
    EXPECT_EQ(n, 4);
    knop->click();
    EXPECT_EQ(n, 104);
}

TEST(Companions, VoegInMemoBijDeCursor)
{
    QPlainTextEdit memo;
    KvlVoegInMemo(&memo, QStringLiteral("tekst"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("tekst"));
    EXPECT_EQ(memo.textCursor().position(), 5);
    memo.setPlainText(QStringLiteral("aaXXbb"));
    QTextCursor c = memo.textCursor();
    // Selects XX with the anchor at 2 and the cursor at 4. The text must go in at the start of the
    // selection without replacing it, which gives the dash at index 2, the cursor at 3 and nothing
    // selected.
    c.setPosition(2);
    c.setPosition(4, QTextCursor::KeepAnchor);
    memo.setTextCursor(c);
    KvlVoegInMemo(&memo, QStringLiteral("—"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("aa—XXbb"));
    EXPECT_EQ(memo.textCursor().position(), 3);
    EXPECT_FALSE(memo.textCursor().hasSelection());
}

// Esc closes what is on top only: an open list or calendar in a dialog, a
// dialog opened from a dialog; each next Esc the one below. A message from
// inside a dialog gives the focus back to the field that raised it.
TEST_F(Venster, EscSluitAlleenWatBovenligt)
{
    Maak(1000, 700);
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    auto* a = new TKvlVenster(&vorm, QStringLiteral("Eerste"), 500, 400);
    QPointer<TKvlVenster> pa = a;
    auto* veld = a->Invoer(QStringLiteral("Naam"), QString());
    auto* keuze = a->Keuze(QStringLiteral("Soort"), {QStringLiteral("Een"), QStringLiteral("Twee")}, 0);
    QDateEdit* dag = a->Datum(QStringLiteral("Dag"), QDate(2025, 5, 12));
    // Filled by the button's callback when it opens the second dialog. The dialogs free themselves
    // after closing, so both are followed through a QPointer and a null one counts as closed.
    QPointer<TKvlVenster> pb;
    QLineEdit* veldB = nullptr;
    auto* open = a->Knop(QStringLiteral("Meer..."), [&] {
        auto* b = new TKvlVenster(&vorm, QStringLiteral("Tweede"), 300, 200);
        pb = b;
        veldB = b->Invoer(QStringLiteral("Code"), QString());
        b->Toon();
    }, false, true, 100);
    a->Toon();
    Schik();

    // The list of a choice, the calendar of a date.
    for (const auto& [veld, lijst] : {std::pair<QWidget*, QWidget*>{keuze, keuze->view()},
                                      std::pair<QWidget*, QWidget*>{dag, dag->calendarWidget()}}) {
        SCOPED_TRACE(veld->metaObject()->className());
        veld->setFocus();
        QTest::keyClick(veld, Qt::Key_F4);
        Schik();
        ASSERT_TRUE(lijst->isVisible());
        // An open list or calendar has the focus, so Escape goes to whichever widget holds it at
        // that moment, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Schik();
        EXPECT_FALSE(lijst->isVisible());
        EXPECT_TRUE(pa && !pa->Gesloten()) << "Esc on the list closed the dialog";
    }
    EXPECT_EQ(keuze->currentIndex(), 0);
    EXPECT_EQ(KvlDatum(dag), QDate(2025, 5, 12));

    // A dialog over the dialog.
    open->setFocus();
    // Space presses the button that has the focus. Its callback opens the second dialog, which
    // must put the focus in its own first field.
    QTest::keyClick(open, Qt::Key_Space);
    Schik();
    ASSERT_TRUE(pb);
    ASSERT_EQ(QApplication::focusWidget(), veldB);
    QTest::keyClick(veldB, Qt::Key_Escape);
    KvlWachtTot([&] { return QApplication::focusWidget() && pa && pa->Dim()->isAncestorOf(QApplication::focusWidget()); });
    EXPECT_TRUE(!pb || pb->Gesloten());
    EXPECT_TRUE(pa && !pa->Gesloten()) << "one Esc closed both";
    EXPECT_TRUE(QApplication::focusWidget() && pa && pa->Dim()->isAncestorOf(QApplication::focusWidget()));

    // A message from inside the dialog.
    veld->setFocus();
    // KvlMelding() does not return until its box is closed, so the key press has to be queued
    // beforehand. The timer fires inside the box's own event loop, waits until the box is there
    // and then sends Escape to it.
    QTimer::singleShot(0, [] {
        KvlWachtTot([] { return QApplication::activeModalWidget() != nullptr; });
        if (QWidget* m = QApplication::activeModalWidget())
            QTest::keyClick(m, Qt::Key_Escape);
    });
    KvlMelding(QStringLiteral("Let op"));
    // The window's focus, which it takes up again as it becomes active (this
    // platform does not make it active again by itself).
    EXPECT_EQ(vorm.focusWidget(), veld);
    // Nothing lies over the first dialog any more, so this Escape is the one that closes it.
    QTest::keyClick(veld, Qt::Key_Escape);
    Schik();
    EXPECT_TRUE(!pa || pa->Gesloten());
}

// Tab leaves a date field, an empty one too (Qt keeps the Tab of a date
// edit that shows its blank): forward past its day, month and year, back
// with Shift+Tab.
TEST_F(Venster, TabVerlaatOokEenLegeDatum)
{
    Maak(1000, 700);
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Datum"), 400, 300);
    auto* voor = v->Invoer(QStringLiteral("Voor"), QString());
    TKvlDatumVeld* dag = v->Datum(QStringLiteral("Van"), QDate());
    auto* na = v->Invoer(QStringLiteral("Na"), QString());
    v->Toon();
    Schik();
    struct Geval {
        QDate datum;
        int tabs; // to leave it forward
    };
    // A filled date needs three Tabs, from day to month to year and then out; an empty one has no
    // sections to walk and needs one.
    for (const Geval& g : {Geval{QDate(), 1}, Geval{QDate(2025, 5, 12), 3}}) {
        SCOPED_TRACE(g.datum.toString(Qt::ISODate).toStdString());
        dag->ZetDatum(g.datum);
        // With the Tab reason Qt starts at the first section, the day, which the count of three
        // relies on.
        dag->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < g.tabs; ++i) {
            ASSERT_EQ(QApplication::focusWidget(), dag) << i;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), na);
        QTest::keyClick(na, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), dag);
        // Only the empty field is checked going back, because one Shift+Tab leaves it at once; a
        // filled one first steps back through its sections.
        if (!g.datum.isValid()) {
            QTest::keyClick(dag, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), voor);
        }
        EXPECT_EQ(KvlDatum(dag), g.datum) << "Tab changes no date";
    }
    v->Sluit();
}
