// The toolkit with the keyboard alone: card dialogs (Enter, first field,
// Tab kept inside, focus back), memos and Tab, choice sheets, drawn
// buttons and the switch, grids (Tab out, arrows, the Menu key), typed
// dates (the day's name, impossible dates, a click into a section), typed
// times, and what assistive technology reads of drawn controls and
// captioned fields.

#include "../support/MuisGebaren.h"
#include "uKlok.h"
#include "uKvlDatumTypen.h"
#include "uKvlGrid.h"
#include "uKvlVenster.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

class Toetsen : public ::testing::Test {
protected:
    void SetUp() override
    {
        vorm.resize(1000, 700);
        TKvlDock::Van(&vorm);
        onder = KvlVeld(&vorm, QStringLiteral("Onder"), QString());
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        vorm.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
        onder->setFocus();
        Schik();
    }
    static void Schik()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    // A date field with its calendar and the typer, focused; what it tells
    // goes into gemeld.
    QDateEdit* KalenderVeld(QDate datum, std::vector<QDate>& gemeld)
    {
        auto* veld = new QDateEdit(datum, &vorm);
        veld->setDisplayFormat(QStringLiteral("ddd dd-MM-yyyy"));
        veld->setCalendarPopup(true);
        KvlDock(veld, KvlUitlijn::Boven, {}, -1, 28);
        KvlDatumTypen(veld, [veld, &gemeld] { gemeld.push_back(veld->date()); });
        Schik();
        veld->setFocus(Qt::TabFocusReason);
        return veld;
    }
    // Tab (or Shift+Tab) as the user presses it, on whatever has the focus.
    static void Tab(bool terug = false)
    {
        ASSERT_NE(Focus(), nullptr);
        QTest::keyClick(Focus(), terug ? Qt::Key_Backtab : Qt::Key_Tab, terug ? Qt::ShiftModifier : Qt::NoModifier);
        Schik();
    }
    static void Toets(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        ASSERT_NE(Focus(), nullptr);
        QTest::keyClick(Focus(), k, m);
        Schik();
    }
    // A key held down: its press, presses the window system marks as
    // repeats, then the release, all on what has the focus.
    static void Vasthouden(Qt::Key k, int herhalingen)
    {
        const QString t = k == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        for (int i = 0; i <= herhalingen; ++i) {
            ASSERT_NE(Focus(), nullptr);
            QTest::simulateEvent(Focus(), true, k, Qt::NoModifier, t, i > 0);
            Schik();
        }
        QTest::simulateEvent(Focus(), false, k, Qt::NoModifier, t, false);
        Schik();
    }
    static void Typ(const QString& s)
    {
        ASSERT_NE(Focus(), nullptr);
        QTest::keyClicks(Focus(), s);
        Schik();
    }
    QWidget vorm;
    QLineEdit* onder = nullptr;
};

// ---------- card dialog ----------

struct EnterGeval {
    const char* naam;
    int focus;  // 0 the field, 1 "Annuleren", 2 "Verwijderen" (no callback), 3 the tick box, 4 a closed
                // choice, 5 the memo (Enter is a line break there)
    int opgeslagen;
    int geannuleerd;
};

class VensterEnter : public Toetsen, public ::testing::WithParamInterface<EnterGeval> {};

// Enter on a focused button presses that button; with a field (or a tick
// box) focused it presses the main button.
TEST_P(VensterEnter, DrukOpDeKnopDieDeFocusHeeft)
{
    const EnterGeval g = GetParam();
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Klantgroep"), 520, 300);
    int opgeslagen = 0, geannuleerd = 0;
    auto* naam = v->Invoer(QStringLiteral("Naam"), QStringLiteral("Vaste klanten"));
    auto* vink = v->Vink(QStringLiteral("Actief"), true);
    auto* soort = v->Keuze(QStringLiteral("Soort"), {QStringLiteral("Vast"), QStringLiteral("Los")}, 0);
    auto* notitie = v->Tekstvak(QStringLiteral("Notitie"), QString(), 60);
    v->Knop(QStringLiteral("Opslaan"), [&] { ++opgeslagen; }, true, true, 100);
    auto* annuleer = v->Knop(QStringLiteral("Annuleren"), [&] { ++geannuleerd; }, false, true, 100);
    auto* verwijder = v->Knop(QStringLiteral("Verwijderen"), nullptr, false, false, 100);
    v->Toon();
    Schik();
    QWidget* doel[] = {naam, annuleer, verwijder, vink, soort, notitie};
    doel[g.focus]->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), doel[g.focus]);
    Toets(Qt::Key_Return);
    EXPECT_EQ(opgeslagen, g.opgeslagen) << g.naam;
    EXPECT_EQ(geannuleerd, g.geannuleerd) << g.naam;
    Toets(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opgeslagen, 2 * g.opgeslagen) << g.naam << " (keypad Enter)";
    EXPECT_EQ(geannuleerd, 2 * g.geannuleerd) << g.naam << " (keypad Enter)";
    EXPECT_EQ(soort->currentIndex(), 0) << g.naam;
    EXPECT_EQ(notitie->toPlainText(), g.focus == 5 ? QStringLiteral("\n\n") : QString()) << g.naam;
    v->Sluit();
}

INSTANTIATE_TEST_SUITE_P(Tabel, VensterEnter,
                         ::testing::Values(EnterGeval{"veld", 0, 1, 0}, EnterGeval{"Annuleren", 1, 0, 1},
                                           EnterGeval{"knop zonder actie", 2, 0, 0}, EnterGeval{"vink", 3, 1, 0},
                                           EnterGeval{"keuze", 4, 1, 0}, EnterGeval{"memo", 5, 0, 0}));

// A held Enter in a field presses the main button once, as on a focused
// button (a dialog that stays open after it, adding one line per press).
TEST_F(Toetsen, VasthoudenEnterDruktDeHoofdknopEenKeer)
{
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Regel"), 520, 300);
    int toegevoegd = 0, ander = 0;
    auto* naam = v->Invoer(QStringLiteral("Omschrijving"), QStringLiteral("Nagelzorg"));
    auto* vink = v->Vink(QStringLiteral("Btw"), true);
    v->Knop(QStringLiteral("Toevoegen"), [&] { ++toegevoegd; }, true, true, 100);
    auto* knop = v->Knop(QStringLiteral("Ander"), [&] { ++ander; }, false, true, 100);
    v->Toon();
    Schik();
    ASSERT_EQ(Focus(), naam);
    Vasthouden(Qt::Key_Return, 5);
    EXPECT_EQ(toegevoegd, 1) << "held in the field";
    vink->setFocus(Qt::TabFocusReason);
    Vasthouden(Qt::Key_Return, 3);
    EXPECT_EQ(toegevoegd, 2) << "held on the tick box";
    knop->setFocus(Qt::TabFocusReason);
    Vasthouden(Qt::Key_Return, 3);
    EXPECT_EQ(ander, 1) << "held on a focused button";
    EXPECT_EQ(toegevoegd, 2);
    naam->setFocus(Qt::TabFocusReason);
    Toets(Qt::Key_Return);
    Toets(Qt::Key_Return);
    EXPECT_EQ(toegevoegd, 4) << "two presses are two";
    v->Sluit();
}

// ---------- push buttons of a screen ----------

// Outside a dialog a bare Enter on a focused push button presses it once,
// as Space does: a filter bar's button, a plain one, one that Qt presses
// itself (auto-default). Held down it presses once; with Ctrl or Shift a
// plain one presses nothing. In a window dialog Enter stays the dialog's own: it
// presses the default button, not the focused one.
TEST_F(Toetsen, EnterDruktDeGefocusteKnopVanEenSchermEenKeer)
{
    auto* balk = new TKvlFilterBalk(&vorm);
    int balkKnop = 0, gewoon = 0, zelf = 0;
    QPushButton* toevoegen = balk->Knop(QStringLiteral("Toevoegen"), 85, [&] { ++balkKnop; });
    auto* afrekenen = new QPushButton(QStringLiteral("Afrekenen"), &vorm);
    KvlDock(afrekenen, KvlUitlijn::Onder, {}, -1, 30);
    QObject::connect(afrekenen, &QPushButton::clicked, [&] { ++gewoon; });
    auto* standaard = new QPushButton(QStringLiteral("Klant kiezen..."), &vorm);
    standaard->setAutoDefault(true);
    KvlDock(standaard, KvlUitlijn::Onder, {}, -1, 30);
    QObject::connect(standaard, &QPushButton::clicked, [&] { ++zelf; });
    Schik();
    struct Geval {
        QPushButton* knop;
        int* teller;
    };
    for (const Geval g : {Geval{toevoegen, &balkKnop}, Geval{afrekenen, &gewoon}, Geval{standaard, &zelf}}) {
        SCOPED_TRACE(g.knop->text().toStdString());
        g.knop->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(Focus(), g.knop);
        Toets(Qt::Key_Return);
        EXPECT_EQ(*g.teller, 1);
        Toets(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(*g.teller, 2) << "keypad Enter";
        if (!g.knop->autoDefault()) {
            Toets(Qt::Key_Return, Qt::ControlModifier);
            Toets(Qt::Key_Return, Qt::ShiftModifier);
            EXPECT_EQ(*g.teller, 2) << "Enter with a modifier";
        }
        // held down: the first press, then the window system's repeats
        for (bool herhaald : {false, true, true, true}) {
            QKeyEvent druk(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), herhaald);
            QApplication::sendEvent(Focus(), &druk);
        }
        QKeyEvent los(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false);
        QApplication::sendEvent(Focus(), &los);
        Schik();
        EXPECT_EQ(*g.teller, 3) << "a held Enter";
    }
    EXPECT_EQ(balkKnop + gewoon + zelf, 9);

    QDialog dlg(&vorm);
    auto* ander = new QPushButton(QStringLiteral("Ander"), &dlg);
    ander->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dlg);
    ok->move(0, 40);
    ok->setDefault(true);
    int andere = 0, oks = 0;
    QObject::connect(ander, &QPushButton::clicked, [&] { ++andere; });
    QObject::connect(ok, &QPushButton::clicked, [&] { ++oks; });
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    ander->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), ander);
    Toets(Qt::Key_Return);
    EXPECT_EQ(andere, 0);
    EXPECT_EQ(oks, 1);
}

// A barcode scanned while a screen's button has the focus (its digits and
// the Enter that ends them) presses nothing there, whatever kind of button
// it is, and the user hears of it; a plain Enter still presses it, and
// digits typed on another control first, or before the focus left the
// button and came back, make no scan of it.
TEST_F(Toetsen, EenScanOpEenKnopVanEenSchermDruktNiets)
{
    QStringList meldingen;
    const KvlDialoogHaak vorig = KvlZetDialoogHaak([&](const KvlDialoog& d) {
        meldingen << d.tekst;
        return KvlDialoogAntwoord{true, {}};
    });
    auto* balk = new TKvlFilterBalk(&vorm);
    int balkKnop = 0, gewoon = 0, getekend = 0, rijen = 0;
    QPushButton* afsluiten = balk->Knop(QStringLiteral("Dag afsluiten"), 110, [&] { ++balkKnop; });
    auto* afrekenen = new QPushButton(QStringLiteral("Afrekenen"), &vorm);
    KvlDock(afrekenen, KvlUitlijn::Onder, {}, -1, 30);
    QObject::connect(afrekenen, &QPushButton::clicked, [&] { ++gewoon; });
    auto* opslaan = KvlKnop(&vorm, QStringLiteral("Opslaan"), 0, [&] { ++getekend; });
    auto* rij = new TKvlRij(&vorm, 1, QStringLiteral("Pedicure"), QString(), QString(), [&](int) { ++rijen; });
    Schik();
    const QString melding = QStringLiteral(
        "\"8712345678906\" is niet gebruikt: typ cijfers in een invoerveld, niet in een keuzelijst of op een knop.");
    struct Geval {
        QWidget* knop;
        int* teller;
    };
    for (const Geval g : {Geval{afsluiten, &balkKnop}, Geval{afrekenen, &gewoon}, Geval{opslaan, &getekend},
                          Geval{rij, &rijen}}) {
        SCOPED_TRACE(g.knop->metaObject()->className());
        meldingen.clear();
        g.knop->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(Focus(), g.knop);
        Typ(QStringLiteral("8712345678906"));
        Toets(Qt::Key_Return);
        EXPECT_EQ(*g.teller, 0);
        EXPECT_EQ(meldingen, QStringList{melding});
        EXPECT_EQ(Focus(), g.knop);
        Toets(Qt::Key_Return);
        EXPECT_EQ(*g.teller, 1) << "a plain Enter";
        onder->setFocus(Qt::TabFocusReason);
        Typ(QStringLiteral("12"));
        g.knop->setFocus(Qt::TabFocusReason);
        Toets(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(*g.teller, 2) << "digits typed in the field";
        Typ(QStringLiteral("34"));
        onder->setFocus(Qt::OtherFocusReason);
        g.knop->setFocus(Qt::OtherFocusReason);
        Toets(Qt::Key_Return);
        EXPECT_EQ(*g.teller, 3) << "digits typed before the focus left the button";
        Typ(QStringLiteral("56"));
        Toets(Qt::Key_Space);
        Toets(Qt::Key_Return);
        EXPECT_EQ(*g.teller, 5) << "digits, Space, then Enter: two presses";
        EXPECT_EQ(meldingen.size(), 1);
        onder->clear();
    }
    KvlZetDialoogHaak(vorig);
}

// The dialog opens with its first field focused, the first keys land in
// it; Tab and Shift+Tab go round its own controls without a stop on the
// layer or the scroll box and never reach the screen beneath; closing gives
// the focus back to what had it.
TEST_F(Toetsen, VensterBeginBijHetEersteVeldEnHoudtTabBinnen)
{
    auto* knop = KvlKnop(&vorm, QStringLiteral("Nieuw..."), 1, [] {});
    Schik();
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Nieuwe groep"), 520, 300);
    auto* naam = v->Invoer(QStringLiteral("Naam"), QString());
    auto* soort = v->Keuze(QStringLiteral("Soort"), {QStringLiteral("Vast"), QStringLiteral("Los")}, 0);
    auto* notitie = v->Tekstvak(QStringLiteral("Notitie"), QString(), 60);
    auto* ok = v->Knop(QStringLiteral("Opslaan"), [v] { v->Sluit(); }, true, true, 100);
    auto* weg = v->Knop(QStringLiteral("Annuleren"), [v] { v->Sluit(); }, false, true, 100);
    knop->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), knop);
    v->Toon();
    Schik();
    EXPECT_EQ(Focus(), naam);
    Typ(QStringLiteral("Vaste"));
    EXPECT_EQ(naam->text(), QStringLiteral("Vaste"));
    const std::vector<QWidget*> rond{soort, notitie, ok, weg, naam};
    for (QWidget* w : rond) {
        Tab();
        EXPECT_EQ(Focus(), w) << w->metaObject()->className();
    }
    Tab(true);
    EXPECT_EQ(Focus(), weg);
    EXPECT_EQ(notitie->toPlainText(), QString()) << "Tab went past the memo";
    EXPECT_EQ(onder->text(), QString());
    Toets(Qt::Key_Space);  // presses "Annuleren"
    EXPECT_TRUE(v->Gesloten());
    EXPECT_EQ(Focus(), knop) << "back to what opened it";
}

// A dialog without fields (a question with buttons) starts at its main
// button: Enter right away answers as the default button would.
TEST_F(Toetsen, VensterZonderVeldenBegintBijDeHoofdknop)
{
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Tweestapsverificatie"), 460, 200);
    v->Tekst(QStringLiteral("Tweestapsverificatie instellen."));
    QString gekozen;
    v->Knop(QStringLiteral("Annuleren"), [&] { gekozen = QStringLiteral("Annuleren"); v->Sluit(); }, false, true, 100);
    v->Knop(QStringLiteral("Nee"), [&] { gekozen = QStringLiteral("Nee"); v->Sluit(); }, false, true, 100);
    auto* ja = v->Knop(QStringLiteral("Ja"), [&] { gekozen = QStringLiteral("Ja"); v->Sluit(); }, true, true, 100);
    v->Toon();
    Schik();
    EXPECT_EQ(Focus(), ja);
    Toets(Qt::Key_Return);
    EXPECT_EQ(gekozen, QStringLiteral("Ja"));
}

// What opened the dialog went while it was open (its list was rebuilt):
// the focus goes to the screen's main control.
TEST_F(Toetsen, VensterGeeftDeFocusAanDeHoofdcontrolAlsDeOpenerWeg)
{
    auto* scan = KvlVeld(&vorm, QStringLiteral("Scannen"), QString());
    KvlZetHoofdControl(scan);
    auto* rij = new TKvlRij(&vorm, 7, QStringLiteral("Crème"), QString(), QString(), [](int) {});
    Schik();
    rij->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), rij);
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Aantal"), 400, 200);
    v->Invoer(QStringLiteral("Aantal"), QStringLiteral("1"));
    v->Knop(QStringLiteral("OK"), [v] { v->Sluit(); }, true, true, 100);
    v->Toon();
    Schik();
    delete rij;
    Toets(Qt::Key_Return);
    EXPECT_TRUE(v->Gesloten());
    EXPECT_EQ(Focus(), scan);
}

// ---------- memos ----------

// A memo of a form takes no tab character: Tab and Shift+Tab move on, the
// text stays as typed.
TEST_F(Toetsen, MemoGeeftTabDoor)
{
    auto* memo = KvlMemoVeld(&vorm, QStringLiteral("Bijzonderheden"), 80);
    auto* na = KvlVeld(&vorm, QStringLiteral("Daarna"), QString());
    auto* los = new QPlainTextEdit(&vorm);  // made by a screen itself
    KvlDock(los, KvlUitlijn::Boven, {}, -1, 60);
    Schik();
    memo->setFocus(Qt::TabFocusReason);
    Typ(QStringLiteral("Let op"));
    Tab();
    EXPECT_EQ(Focus(), na);
    Tab(true);
    EXPECT_EQ(Focus(), memo);
    Tab(true);
    EXPECT_EQ(Focus(), onder);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Let op"));
    los->setFocus(Qt::TabFocusReason);
    Typ(QStringLiteral("x"));
    Tab();
    EXPECT_NE(Focus(), los);
    EXPECT_EQ(los->toPlainText(), QStringLiteral("x"));
}

// ---------- choice sheet ----------

class Blad : public Toetsen {
protected:
    TKvlBlad* Open(const QStringList& opties)
    {
        auto* b = KvlKeuze(&vorm, QStringLiteral("Welke klant?"), opties, [this](int i) { antwoorden.push_back(i); });
        Schik();
        return b;
    }
    static QString OptieVan(QWidget* w) { return w ? w->accessibleName() : QString(); }
    std::vector<int> antwoorden;
};

TEST_F(Blad, EersteOptieHeeftDeFocusPijlenEnTabGaanRond)
{
    Open({QStringLiteral("Jansen (Zwolle)"), QStringLiteral("Jansen (Kampen)")});
    EXPECT_EQ(OptieVan(Focus()), QStringLiteral("Jansen (Zwolle)"));
    Toets(Qt::Key_Down);
    EXPECT_EQ(OptieVan(Focus()), QStringLiteral("Jansen (Kampen)"));
    Toets(Qt::Key_Tab);
    EXPECT_EQ(OptieVan(Focus()), QStringLiteral("Annuleren"));
    Toets(Qt::Key_Down);
    EXPECT_EQ(OptieVan(Focus()), QStringLiteral("Jansen (Zwolle)")) << "round at the end";
    Toets(Qt::Key_Up);
    EXPECT_EQ(OptieVan(Focus()), QStringLiteral("Annuleren"));
    Toets(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(OptieVan(Focus()), QStringLiteral("Jansen (Kampen)"));
    EXPECT_TRUE(antwoorden.empty());
    Toets(Qt::Key_Return);
    EXPECT_EQ(antwoorden, std::vector<int>{1});
    EXPECT_EQ(Focus(), onder) << "the focus is back where it was";
}

TEST_F(Blad, EscIsAnnulerenEnSpatieKiest)
{
    Open({QStringLiteral("Meenemen"), QStringLiteral("Niet meenemen")});
    Toets(Qt::Key_Escape);
    Open({QStringLiteral("Meenemen"), QStringLiteral("Niet meenemen")});
    Toets(Qt::Key_Space);
    Open({QStringLiteral("Meenemen")});
    Toets(Qt::Key_Tab);
    Toets(Qt::Key_Enter, Qt::KeypadModifier);  // on "Annuleren"
    EXPECT_EQ(antwoorden, (std::vector<int>{-1, 0, -1}));
    EXPECT_EQ(onder->text(), QString());
}

// The screen focuses its scan box while a sheet is open (the next question
// came up in the same step): the sheet keeps the keys, and the scan box has
// the focus once the sheet is answered.
TEST_F(Blad, FocusVanHetSchermWachtTotHetBladDichtIs)
{
    auto* scan = KvlVeld(&vorm, QStringLiteral("Scannen"), QString());
    Schik();
    TKvlBlad* b = Open({QStringLiteral("Meenemen"), QStringLiteral("Niet meenemen")});
    scan->setFocus(Qt::OtherFocusReason);
    Schik();
    EXPECT_TRUE(b->isAncestorOf(Focus()));
    EXPECT_EQ(OptieVan(Focus()), QStringLiteral("Meenemen"));
    Toets(Qt::Key_Down);
    Toets(Qt::Key_Return);
    EXPECT_EQ(antwoorden, std::vector<int>{1});
    EXPECT_EQ(Focus(), scan);
    Typ(QStringLiteral("8710"));
    EXPECT_EQ(scan->text(), QStringLiteral("8710"));
}

// A barcode scanned while the sheet is open is typed text ended by Enter:
// it picks nothing, the sheet says that the code was not used, and the
// next Enter picks as before.
TEST_F(Blad, EenScanKiestNietsEnWordtGemeld)
{
    TKvlBlad* b = Open({QStringLiteral("Jansen (Zwolle)"), QStringLiteral("Jansen (Kampen)")});
    const int hoogte = b->height();
    const QPoint optiePlek = Focus()->mapTo(b, QPoint(0, 0));
    Typ(QStringLiteral("8710"));
    Toets(Qt::Key_Return);
    EXPECT_TRUE(antwoorden.empty());
    ASSERT_TRUE(b->isVisible());
    ASSERT_NE(b->FMelding, nullptr);
    EXPECT_TRUE(b->FMelding->isVisible());
    EXPECT_EQ(b->FMelding->text(), QStringLiteral("\"8710\" is niet verwerkt: kies eerst een optie of Annuleren."));
    EXPECT_EQ(b->height(), hoogte) << "the options stay where they were";
    EXPECT_EQ(Focus()->mapTo(b, QPoint(0, 0)), optiePlek);
    EXPECT_TRUE(b->rect().contains(b->FMelding->geometry()));
    EXPECT_EQ(onder->text(), QString()) << "nothing reached the field beneath";
    Toets(Qt::Key_Return);
    EXPECT_EQ(antwoorden, std::vector<int>{0});
}

// The Enter (or Space) that opened the sheet, held down, chooses nothing
// there; the next press chooses.
TEST_F(Blad, VastgehoudenToetsKiestNiets)
{
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Space}) {
        antwoorden.clear();
        TKvlBlad* b = Open({QStringLiteral("Jansen (Zwolle)"), QStringLiteral("Jansen (Kampen)")});
        ASSERT_TRUE(b->isAncestorOf(Focus()));
        // Held since before the sheet: only repeats and the release arrive.
        for (int i = 0; i < 4; ++i) {
            QTest::simulateEvent(Focus(), true, k, Qt::NoModifier, QString(), true);
            Schik();
        }
        QTest::simulateEvent(Focus(), false, k, Qt::NoModifier, QString(), false);
        Schik();
        EXPECT_TRUE(antwoorden.empty()) << int(k);
        ASSERT_TRUE(b->isVisible()) << int(k);
        Toets(k);
        EXPECT_EQ(antwoorden, std::vector<int>{0}) << int(k);
    }
}

// A stray letter before the arrows or Tab is no scan: the Enter after them
// chooses the option that has the focus.
TEST_F(Blad, LosseLetterVoorPijlOfTabKiestToch)
{
    struct Geval {
        Qt::Key toets;
        Qt::KeyboardModifiers mods;
        int gekozen;
    };
    // two options and "Annuleren": from the first, one step on or back
    const Geval gevallen[] = {{Qt::Key_Down, {}, 1},   {Qt::Key_Right, {}, 1},
                              {Qt::Key_Tab, {}, 1},    {Qt::Key_Up, {}, -1},
                              {Qt::Key_Left, {}, -1},  {Qt::Key_Backtab, Qt::ShiftModifier, -1}};
    for (const Geval& g : gevallen) {
        antwoorden.clear();
        Open({QStringLiteral("Ja"), QStringLiteral("Nee")});
        Typ(QStringLiteral("n"));
        Toets(g.toets, g.mods);
        Toets(Qt::Key_Return);
        EXPECT_EQ(antwoorden, std::vector<int>{g.gekozen}) << int(g.toets);
    }
}

// ---------- drawn buttons, rows, the switch ----------

// A drawn button is a Tab stop that a click does not take the focus from
// the field; Space and Enter press it, once per press; its focus frame
// shows; a double-click is one press.
TEST_F(Toetsen, GetekendeKnopMetToetsenEnEenDubbelklikIsEenKlik)
{
    int geklikt = 0;
    auto* knop = KvlKnop(&vorm, QStringLiteral("Opslaan"), 0, [&] { ++geklikt; });
    int getikt = 0;
    auto* rij = new TKvlRij(&vorm, 4, QStringLiteral("Pedicure"), QStringLiteral("45 min"), QStringLiteral("€ 40,00"),
                            [&](int id) { getikt += id; });
    Schik();
    const QImage zonder = knop->grab().toImage();
    onder->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(knop, Qt::LeftButton);
    EXPECT_EQ(geklikt, 1);
    EXPECT_EQ(Focus(), onder) << "a click leaves the focus in the field";
    Tab();
    EXPECT_EQ(Focus(), knop);
    const QImage met = knop->grab().toImage();
    // the frame: light pixels near the edge of the filled button
    EXPECT_NE(zonder.pixelColor(2, knop->height() / 2), met.pixelColor(2, knop->height() / 2));
    EXPECT_EQ(met.pixelColor(2, knop->height() / 2), QColor(Qt::white));
    Toets(Qt::Key_Space);
    Toets(Qt::Key_Return);
    Toets(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(geklikt, 4);
    QTest::keyPress(knop, Qt::Key_Space);
    QTest::keyPress(knop, Qt::Key_Space, Qt::NoModifier, -1);
    QKeyEvent herhaal(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(knop, &herhaal);
    EXPECT_EQ(geklikt, 6) << "a held key presses once per press";
    Tab();
    EXPECT_EQ(Focus(), rij);
    Toets(Qt::Key_Return);
    EXPECT_EQ(getikt, 4);
    const QPoint p = rij->rect().center();
    QTest::mousePress(rij, Qt::LeftButton, {}, p);
    QTest::mouseRelease(rij, Qt::LeftButton, {}, p);
    QTest::mouseDClick(rij, Qt::LeftButton, {}, p);
    QTest::mouseRelease(rij, Qt::LeftButton, {}, p);
    EXPECT_EQ(getikt, 8) << "press, release, double-click, release: one tap";
    // a surface without a click action is no stop
    auto* kaart = new TKvlVlak(&vorm);
    KvlDock(kaart, KvlUitlijn::Boven, {}, -1, 20);
    Schik();
    EXPECT_EQ(kaart->focusPolicy(), Qt::NoFocus);
}

// A key meant for a field inside a surface that takes clicks (a row with
// an input on it) is the field's: Enter that the field passes on, and
// Space typed there, press nothing; the surface's own keys still do.
TEST_F(Toetsen, ToetsVanEenVeldOpEenKlikbaarVlakDruktHetNietIn)
{
    int geklikt = 0;
    auto* rij = new TKvlRij(&vorm, 1, QStringLiteral("Crème"), QString(), QString(), [&](int) { ++geklikt; });
    auto* aantal = new QLineEdit(rij);
    aantal->setGeometry(rij->width() - 60, 2, 50, rij->height() - 4);
    aantal->show();
    auto* vink = new QCheckBox(QStringLiteral("Mee"), rij);
    vink->setGeometry(rij->width() - 130, 2, 60, rij->height() - 4);
    vink->show();
    Schik();
    aantal->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), aantal);
    Typ(QStringLiteral("2 "));
    Toets(Qt::Key_Return);
    Toets(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(aantal->text(), QStringLiteral("2 "));
    vink->setFocus(Qt::TabFocusReason);
    Toets(Qt::Key_Return);
    Toets(Qt::Key_Space);
    EXPECT_TRUE(vink->isChecked());
    EXPECT_EQ(geklikt, 0);
    rij->setFocus(Qt::TabFocusReason);
    Toets(Qt::Key_Return);
    EXPECT_EQ(geklikt, 1);
}

// Every kind of drawn stop shows that it has the focus, on a light fill
// and on a dark one: the edge looks different focused than when another
// control has the focus, and the frame stands out from the fill.
TEST_F(Toetsen, ElkeGetekendeStopToontDeFocus)
{
    struct Geval {
        const char* naam;
        QWidget* stop;
        QWidget* ander;  // where the focus goes instead
    };
    std::vector<Geval> gevallen;
    gevallen.push_back({"hoofdknop", KvlKnop(&vorm, QStringLiteral("Opslaan"), 0, [] {}), onder});
    gevallen.push_back({"gewone knop", KvlKnop(&vorm, QStringLiteral("Verversen"), 1, [] {}), onder});
    gevallen.push_back({"gevaarknop", KvlKnop(&vorm, QStringLiteral("Verwijderen"), 2, [] {}), onder});
    gevallen.push_back({"rij", new TKvlRij(&vorm, 1, QStringLiteral("Jansen"), QStringLiteral("Zwolle"), QString(), [](int) {}),
                        onder});
    auto* s = new TKvlSegment(&vorm, {QStringLiteral("Dag"), QStringLiteral("Week")}, [](int) {});
    gevallen.push_back({"gekozen deel van de schakelaar", s->Knoppen()[0], onder});
    gevallen.push_back({"ander deel van de schakelaar", s->Knoppen()[1], onder});
    auto* donker = new TKvlVlak(&vorm);  // as the side menu draws its items
    donker->ZetVulling(0xFF0B3D4F);
    donker->OpKlik = [] {};
    KvlDock(donker, KvlUitlijn::Boven, {}, -1, 34);
    gevallen.push_back({"donker vlak", donker, onder});
    Schik();
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        ASSERT_TRUE(g.stop->focusPolicy() & Qt::TabFocus);
        g.ander->setFocus(Qt::TabFocusReason);
        const QImage zonder = g.stop->grab().toImage();
        g.stop->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(Focus(), g.stop);
        const QImage met = g.stop->grab().toImage();
        const QPoint rand(2, g.stop->height() / 2);
        EXPECT_NE(met.pixelColor(rand), zonder.pixelColor(rand));
        const QColor vulling = zonder.pixelColor(g.stop->width() / 2, 3);
        EXPECT_GT(std::abs(met.pixelColor(rand).lightness() - vulling.lightness()), 60)
            << "frame " << met.pixelColor(rand).name().toStdString() << " on " << vulling.name().toStdString();
    }
    // The options of a choice sheet: the focused one against the same
    // option while its neighbour has the focus.
    auto* b = KvlKeuze(&vorm, QStringLiteral("Welke klant?"), {QStringLiteral("Jansen (Zwolle)"), QStringLiteral("Jansen (Kampen)")},
                       [](int) {});
    Schik();
    QWidget* eerste = Focus();
    ASSERT_TRUE(b->isAncestorOf(eerste));
    const QImage met = eerste->grab().toImage();
    Toets(Qt::Key_Down);
    ASSERT_NE(Focus(), eerste);
    const QImage zonder = eerste->grab().toImage();
    const QPoint rand(2, eerste->height() / 2);
    EXPECT_NE(met.pixelColor(rand), zonder.pixelColor(rand));
    Toets(Qt::Key_Escape);
}

// Tab reaches the switch's options; the arrows go to the neighbouring one,
// Space or Enter chooses it; the chosen one is its state.
TEST_F(Toetsen, SegmentMetToetsen)
{
    std::vector<int> gewisseld;
    auto* s = new TKvlSegment(&vorm, {QStringLiteral("Dag"), QStringLiteral("Week"), QStringLiteral("Maand")},
                              [&](int i) { gewisseld.push_back(i); });
    Schik();
    Tab();
    EXPECT_EQ(Focus(), s->Knoppen()[0]);
    Toets(Qt::Key_Right);
    EXPECT_EQ(Focus(), s->Knoppen()[1]);
    EXPECT_TRUE(gewisseld.empty()) << "moving is not choosing";
    Toets(Qt::Key_Space);
    Toets(Qt::Key_Left);
    Toets(Qt::Key_Left);
    EXPECT_EQ(Focus(), s->Knoppen()[2]) << "round at the start";
    Toets(Qt::Key_Return);
    EXPECT_EQ(gewisseld, (std::vector<int>{1, 2}));
    EXPECT_EQ(s->Index(), 2);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(s->Knoppen()[size_t(i)]);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::RadioButton);
        EXPECT_TRUE(a->state().checkable);
        EXPECT_EQ(bool(a->state().checked), i == 2) << i;
    }
}

// What assistive technology reads of drawn controls: a button named by its
// caption that can be pressed; a row named by its texts; a surface that
// takes no clicks is a plain widget.
TEST_F(Toetsen, GetekendeControlsVoorHulpmiddelen)
{
    int geklikt = 0;
    auto* knop = KvlKnop(&vorm, QStringLiteral("Verversen"), 1, [&] { ++geklikt; });
    auto* rij = new TKvlRij(&vorm, 1, QStringLiteral("Jansen"), QStringLiteral("Zwolle"), QString(), [](int) {});
    auto* kaart = new TKvlVlak(&vorm);
    Schik();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(knop);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Verversen"));
    EXPECT_TRUE(a->state().focusable);
    QAccessibleActionInterface* actie = a->actionInterface();
    ASSERT_NE(actie, nullptr);
    ASSERT_TRUE(actie->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actie->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(geklikt, 1);
    QAccessibleInterface* r = QAccessible::queryAccessibleInterface(rij);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->role(), QAccessible::Button);
    EXPECT_EQ(r->text(QAccessible::Name), QStringLiteral("Jansen, Zwolle"));
    EXPECT_NE(QAccessible::queryAccessibleInterface(kaart)->role(), QAccessible::Button);
}

// Captions name their fields: through the label (its buddy) and as the
// field's name, in the builders, the card dialog and the filter bar.
TEST_F(Toetsen, KoppenBenoemenHunVelden)
{
    auto* veld = KvlVeld(&vorm, QStringLiteral("Achternaam"), QString());
    auto* memo = KvlMemoVeld(&vorm, QStringLiteral("Notitie"), 40);
    auto* balk = new TKvlFilterBalk(&vorm);
    auto* status = balk->Keuze(QStringLiteral("Status"), {QStringLiteral("Open"), QStringLiteral("Betaald")}, 100, {});
    QDateEdit* dag = balk->Datum(QStringLiteral("Dag"), QDate(2026, 3, 29), 115, {});
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Klant"), 520, 400);
    auto* rij = v->Rij(52);
    auto* plaats = v->Invoer(QStringLiteral("Plaats"), QString(), rij, 200);
    auto* soort = v->Keuze(QStringLiteral("Soort"), {QStringLiteral("A")}, 0);
    auto* datum = v->Datum(QStringLiteral("Geboortedatum"), QDate());
    v->Toon();
    Schik();
    const std::vector<std::pair<QWidget*, QString>> velden{
        {veld, QStringLiteral("Achternaam")}, {memo, QStringLiteral("Notitie")},  {status, QStringLiteral("Status")},
        {dag, QStringLiteral("Dag")},         {plaats, QStringLiteral("Plaats")}, {soort, QStringLiteral("Soort")},
        {datum, QStringLiteral("Geboortedatum")}};
    for (const auto& [w, kop] : velden) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr) << kop.toStdString();
        EXPECT_EQ(w->accessibleName(), kop);
        bool gelabeld = false;
        for (const auto& [ander, relatie] : a->relations(QAccessible::Label))
            gelabeld = gelabeld || ander->text(QAccessible::Name) == kop;
        EXPECT_TRUE(gelabeld) << kop.toStdString();
    }
    v->Sluit();
}

// ---------- grid ----------

class GridToetsen : public Toetsen {
protected:
    void SetUp() override
    {
        Toetsen::SetUp();
        grid = new TKvlGrid(&vorm, QString());
        grid->Kolom(QStringLiteral("Naam"), 200);
        grid->Kolom(QStringLiteral("Plaats"), 200);
        for (int i = 1; i <= 5; ++i)
            grid->Rij(i * 10, {QStringLiteral("Klant %1").arg(i), QStringLiteral("Zwolle")});
        grid->Klaar();
        na = KvlVeld(&vorm, QStringLiteral("Na"), QString());
        grid->OnKies = [this](int id) { gekozen.push_back(id); };
        grid->OnRechtsKlik = [this](const QPoint& p) { menus.push_back({grid->GekozenId(), p}); };
        Schik();
        grid->Kies(20);
        grid->Grid()->setFocus(Qt::TabFocusReason);
        Schik();
    }
    TKvlGrid* grid = nullptr;
    QLineEdit* na = nullptr;
    std::vector<int> gekozen;
    std::vector<std::pair<int, QPoint>> menus;
};

TEST_F(GridToetsen, TabVerlaatHetGridEnPijlenVerplaatsenDeRij)
{
    Toets(Qt::Key_Down);
    EXPECT_EQ(grid->GekozenId(), 30);
    Toets(Qt::Key_Tab);
    EXPECT_EQ(Focus(), na);
    EXPECT_EQ(grid->GekozenId(), 30) << "Tab leaves the row as it was";
    // Back: the column filters above the rows, then out of the grid.
    grid->Grid()->setFocus(Qt::TabFocusReason);
    for (const QString& naam : {QStringLiteral("Filter Plaats"), QStringLiteral("Filter Naam"), QStringLiteral("Onder")}) {
        Toets(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focus()->accessibleName(), naam);
    }
    EXPECT_EQ(Focus(), onder);
    Toets(Qt::Key_Tab);
    EXPECT_EQ(Focus()->accessibleName(), QStringLiteral("Filter Naam"));
    EXPECT_EQ(grid->GekozenId(), 30);
    EXPECT_EQ(gekozen, std::vector<int>{30});
}

// The focus coming into a grid without a chosen row chooses none (a button
// for the chosen row must not act on the first one unasked); the first
// arrow key chooses the top row.
TEST_F(Toetsen, FocusInEenGridZonderKeuzeKiestNiets)
{
    auto* g = new TKvlGrid(&vorm, QString());
    g->Kolom(QStringLiteral("Naam"), 200);
    for (int i = 1; i <= 3; ++i)
        g->Rij(i * 10, {QStringLiteral("Bijlage %1").arg(i)});
    g->Klaar();
    std::vector<int> gekozen;
    g->OnKies = [&](int id) { gekozen.push_back(id); };
    Schik();
    g->Grid()->setFocus(Qt::TabFocusReason);
    Schik();
    ASSERT_EQ(Focus(), g->Grid());
    EXPECT_EQ(g->GekozenId(), 0);
    EXPECT_TRUE(gekozen.empty());
    Toets(Qt::Key_Down);
    EXPECT_EQ(g->GekozenId(), 10);
    EXPECT_EQ(gekozen, std::vector<int>{10});
    Toets(Qt::Key_Down);
    EXPECT_EQ(g->GekozenId(), 20);
    g->OnKies = nullptr;
}

// The Menu key and Shift+F10 open the menu of the focused row, under that
// row; without a menu they do nothing.
TEST_F(GridToetsen, MenutoetsEnShiftF10OpenenHetMenuVanDeRij)
{
    Toets(Qt::Key_Menu);
    Toets(Qt::Key_Down);
    Toets(Qt::Key_F10, Qt::ShiftModifier);
    QContextMenuEvent systeem(QContextMenuEvent::Keyboard, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(grid->Grid(), &systeem);
    Toets(Qt::Key_F10);  // without Shift: not the menu
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[0].first, 20);
    EXPECT_EQ(menus[1].first, 30);
    EXPECT_EQ(menus[2].first, 30);
    QTableView* t = grid->Grid();
    const QRect rij = t->visualRect(t->model()->index(2, 0));
    const QPoint onderRij = t->viewport()->mapToGlobal(rij.bottomLeft());
    EXPECT_EQ(menus[1].second.y(), onderRij.y());
    EXPECT_GT(menus[1].second.x(), onderRij.x());
    grid->OnRechtsKlik = nullptr;
    Toets(Qt::Key_Menu);
    EXPECT_EQ(menus.size(), 3u);
}

// ---------- typed dates ----------

// The agenda's field shows the day's name; Tab selects that name. Digits
// typed there start the date; a date that does not exist is refused: the
// old date stays, nothing is told, the field is marked, until a real date.
TEST_F(Toetsen, DatumMetDagnaamNaTabEnEenOnmogelijkeDatum)
{
    auto* veld = new QDateEdit(QDate(2026, 10, 26), &vorm);
    veld->setDisplayFormat(QStringLiteral("ddd dd-MM-yyyy"));
    KvlDock(veld, KvlUitlijn::Boven, {}, -1, 28);
    std::vector<QDate> gemeld;
    KvlDatumTypen(veld, [&] { gemeld.push_back(veld->date()); });
    Schik();
    onder->setFocus(Qt::TabFocusReason);
    Tab();
    ASSERT_EQ(Focus(), veld);
    Typ(QStringLiteral("31022027"));
    EXPECT_EQ(veld->date(), QDate(2026, 10, 26)) << veld->text().toStdString();
    EXPECT_TRUE(gemeld.empty());
    EXPECT_TRUE(veld->property("kvlFout").toBool());
    EXPECT_EQ(veld->toolTip(), QStringLiteral("31-02-2027 bestaat niet; de datum is niet gewijzigd."));
    EXPECT_EQ(veld->displayFormat(), QStringLiteral("ddd dd-MM-yyyy"));
    onder->setFocus(Qt::TabFocusReason);
    Tab();
    Typ(QStringLiteral("01032027"));
    EXPECT_EQ(veld->date(), QDate(2027, 3, 1));
    EXPECT_EQ(veld->text(), QStringLiteral("ma 01-03-2027"));
    EXPECT_EQ(gemeld, std::vector<QDate>{QDate(2027, 3, 1)});
    EXPECT_FALSE(veld->property("kvlFout").toBool());
    EXPECT_EQ(veld->toolTip(), QString());
}

struct OnmogelijkGeval {
    const char* getypt;
    const char* melding;
};
class Onmogelijk : public Toetsen, public ::testing::WithParamInterface<OnmogelijkGeval> {};

// In the card dialog's and the filter bar's fields too, whole or by
// sections, and on a leap day.
TEST_P(Onmogelijk, WordtGeweigerd)
{
    int gemeld = 0;
    auto* balk = new TKvlFilterBalk(&vorm);
    QDateEdit* dag = balk->Datum(QStringLiteral("Dag"), QDate(2026, 12, 15), 120, [&] { ++gemeld; });
    auto* veld = new TKvlDatumVeld(&vorm);
    KvlDock(veld, KvlUitlijn::Boven, {}, -1, 28);
    veld->ZetDatum(QDate(2026, 12, 15));
    Schik();
    for (QDateEdit* e : {dag, static_cast<QDateEdit*>(veld)}) {
        e->setFocus(Qt::TabFocusReason);
        Typ(QString::fromUtf8(GetParam().getypt));
        if (Focus() == e)
            Toets(Qt::Key_Return);
        EXPECT_EQ(e->date(), QDate(2026, 12, 15)) << GetParam().getypt;
        EXPECT_EQ(e->toolTip(), QString::fromUtf8(GetParam().melding));
    }
    EXPECT_EQ(gemeld, 0);
}

INSTANTIATE_TEST_SUITE_P(Tabel, Onmogelijk,
                         ::testing::Values(OnmogelijkGeval{"31022027", "31-02-2027 bestaat niet; de datum is niet gewijzigd."},
                                           OnmogelijkGeval{"29-02-2027", "29-02-2027 bestaat niet; de datum is niet gewijzigd."},
                                           OnmogelijkGeval{"31-4-2026", "31-04-2026 bestaat niet; de datum is niet gewijzigd."}));

TEST_F(Toetsen, SchrikkeldagBestaat)
{
    auto* veld = new TKvlDatumVeld(&vorm);
    KvlDock(veld, KvlUitlijn::Boven, {}, -1, 28);
    veld->ZetDatum(QDate(2026, 12, 15));
    Schik();
    veld->setFocus(Qt::TabFocusReason);
    Typ(QStringLiteral("29022028"));
    EXPECT_EQ(veld->date(), QDate(2028, 2, 29));
    EXPECT_FALSE(veld->property("kvlFout").toBool());
}

// The cash book's "Dag": typing the day 25 (Tab into the field, then the
// digits) loads once, when the date is whole, not for day 2 first.
TEST_F(Toetsen, FilterbalkDatumLaadtAlsDeDatumHeelIs)
{
    std::vector<QDate> geladen;
    auto* balk = new TKvlFilterBalk(&vorm);
    QDateEdit* dag = nullptr;
    dag = balk->Datum(QStringLiteral("Dag"), QDate(2026, 10, 20), 120, [&] { geladen.push_back(dag->date()); });
    Schik();
    onder->setFocus(Qt::TabFocusReason);
    Tab();
    ASSERT_EQ(Focus(), dag);
    Typ(QStringLiteral("2"));
    EXPECT_TRUE(geladen.empty());
    Typ(QStringLiteral("5"));
    EXPECT_TRUE(geladen.empty()) << "day and month typed, the year still to come";
    Toets(Qt::Key_Return);
    EXPECT_EQ(geladen, std::vector<QDate>{QDate(2026, 10, 25)});
    // the day on the clock-change day, typed whole
    Toets(Qt::Key_A, Qt::ControlModifier);
    Typ(QStringLiteral("25102026"));
    EXPECT_EQ(geladen, std::vector<QDate>{QDate(2026, 10, 25)}) << "the same date is not loaded again";
    Toets(Qt::Key_A, Qt::ControlModifier);
    Typ(QStringLiteral("29032026"));
    EXPECT_EQ(geladen, (std::vector<QDate>{QDate(2026, 10, 25), QDate(2026, 3, 29)}));
}

// The program sets a date without a signal (the agenda pages with "›"):
// a date chosen after that is told, also the one shown before; Enter on
// the field as it stands tells nothing.
// Walking through the open calendar with the arrows is no choice: nothing
// is told until a day is picked, and Esc leaves the date as it was.
TEST_F(Toetsen, DeKalenderMeldtAlleenDeGekozenDag)
{
    std::vector<QDate> gemeld;
    QDateEdit* veld = KalenderVeld(QDate(2026, 12, 21), gemeld);
    const auto open = [&]() -> QTableView* {
        QTest::mouseClick(veld, Qt::LeftButton, {}, QPoint(veld->width() - 6, veld->height() / 2));
        Schik();
        QCalendarWidget* kalender = veld->calendarWidget();
        return kalender->isVisible() ? kalender->findChild<QTableView*>() : nullptr;
    };
    QTableView* dagen = open();
    ASSERT_NE(dagen, nullptr);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(dagen, Qt::Key_Right);
    Schik();
    EXPECT_TRUE(gemeld.empty()) << "three steps through the calendar";
    QTest::keyClick(dagen, Qt::Key_Escape);
    Schik();
    EXPECT_FALSE(veld->calendarWidget()->isVisible());
    EXPECT_EQ(veld->date(), QDate(2026, 12, 21));
    EXPECT_TRUE(gemeld.empty());

    dagen = open();
    ASSERT_NE(dagen, nullptr);
    QTest::keyClick(dagen, Qt::Key_Right);
    QTest::keyClick(dagen, Qt::Key_Right);
    QTest::keyClick(dagen, Qt::Key_Return);
    Schik();
    EXPECT_EQ(veld->date(), QDate(2026, 12, 23));
    EXPECT_EQ(gemeld, std::vector<QDate>{QDate(2026, 12, 23)});
}

TEST_F(Toetsen, DatumNaEenStilGezetteDatumWordtGemeld)
{
    struct Geval {
        const char* naam;
        QDate stil;    // set by the program with the signals blocked
        Qt::Key toets; // how the user goes back to 17-12
    };
    const Geval gevallen[] = {{"calendar a week back", QDate(2026, 12, 24), Qt::Key_Up},
                              {"arrow down a day", QDate(2026, 12, 18), Qt::Key_Down}};
    for (const Geval& g : gevallen) {
        std::vector<QDate> gemeld;
        QDateEdit* veld = KalenderVeld(QDate(2026, 12, 17), gemeld);
        Toets(Qt::Key_Return);
        EXPECT_TRUE(gemeld.empty()) << g.naam << ": Enter on an unchanged date";
        {
            const QSignalBlocker stil(veld);
            veld->setDate(g.stil);
        }
        if (g.toets == Qt::Key_Up) {
            // The arrow opens the calendar on the date shown; a week up
            // and Enter there.
            QTest::mouseClick(veld, Qt::LeftButton, {}, QPoint(veld->width() - 6, veld->height() / 2));
            Schik();
            QCalendarWidget* kalender = veld->calendarWidget();
            ASSERT_TRUE(kalender->isVisible()) << g.naam;
            auto* dagen = kalender->findChild<QTableView*>();
            ASSERT_NE(dagen, nullptr);
            QTest::keyClick(dagen, Qt::Key_Up);
            QTest::keyClick(dagen, Qt::Key_Return);
            Schik();
        } else {
            veld->setSelectedSection(QDateTimeEdit::DaySection);
            Toets(Qt::Key_Down);
        }
        EXPECT_EQ(veld->date(), QDate(2026, 12, 17)) << g.naam;
        EXPECT_EQ(gemeld, std::vector<QDate>{QDate(2026, 12, 17)}) << g.naam;
        if (veld->hasFocus() || veld->isAncestorOf(Focus()))
            Toets(Qt::Key_Return);
        EXPECT_EQ(gemeld.size(), 1u) << g.naam << ": Enter after it tells nothing again";
        onder->setFocus();
        delete veld;
        Schik();
    }
}

struct GeweigerdGeval {
    const char* getypt;
    const char* melding;
};
class EnterNaWeigering : public Toetsen, public ::testing::WithParamInterface<GeweigerdGeval> {};

// In a card dialog a date that is refused keeps the Enter that ended it,
// and the Enters after it while the field is marked: the main button does
// not save the old date. A real date typed then saves with that date.
TEST_P(EnterNaWeigering, SlaatNietOp)
{
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Afwezig"), 520, 300);
    std::vector<QDate> opgeslagen;
    TKvlDatumVeld* d = v->Datum(QStringLiteral("Vanaf"), QDate(2027, 3, 15));
    v->Knop(QStringLiteral("Opslaan"), [&] { opgeslagen.push_back(KvlDatum(d)); }, true, true, 100);
    v->Toon();
    Schik();
    ASSERT_EQ(Focus(), d);
    Typ(QString::fromUtf8(GetParam().getypt));
    Toets(Qt::Key_Return);
    EXPECT_TRUE(opgeslagen.empty()) << GetParam().getypt;
    EXPECT_EQ(d->date(), QDate(2027, 3, 15));
    EXPECT_TRUE(d->property("kvlFout").toBool());
    EXPECT_EQ(d->toolTip(), QString::fromUtf8(GetParam().melding));
    Toets(Qt::Key_Return);
    EXPECT_TRUE(opgeslagen.empty()) << GetParam().getypt << ": a second Enter on the marked field";
    Toets(Qt::Key_A, Qt::ControlModifier);
    Typ(QStringLiteral("01042027"));
    Toets(Qt::Key_Return);
    EXPECT_EQ(opgeslagen, std::vector<QDate>{QDate(2027, 4, 1)}) << GetParam().getypt;
    EXPECT_FALSE(d->property("kvlFout").toBool());
    v->Sluit();
}

INSTANTIATE_TEST_SUITE_P(Tabel, EnterNaWeigering,
                         ::testing::Values(GeweigerdGeval{"3102", "31-02-2027 bestaat niet; de datum is niet gewijzigd."},
                                           GeweigerdGeval{"31022027", "31-02-2027 bestaat niet; de datum is niet gewijzigd."},
                                           GeweigerdGeval{"31-04", "31-04-2027 bestaat niet; de datum is niet gewijzigd."},
                                           GeweigerdGeval{"150327", "Het jaar 27 heeft geen vier cijfers; de datum is niet gewijzigd."}));

struct JaarGeval {
    const char* getypt;
    QDate voor;  // the field's date before (none: empty)
    QDate na;    // the date the field holds after Tab (none: empty)
    const char* melding;  // empty: not marked
};
class Jaartal : public Toetsen, public ::testing::WithParamInterface<JaarGeval> {};

// A year of fewer than four digits, or one outside the field's range, is
// refused as an impossible date is: the old date stays and the field says
// why.
TEST_P(Jaartal, KortOfBuitenBereikWordtGeweigerd)
{
    const JaarGeval g = GetParam();
    auto* v = new TKvlVenster(&vorm, QStringLiteral("Klant"), 520, 300);
    TKvlDatumVeld* d = v->Datum(QStringLiteral("Geboren"), g.voor);
    v->Invoer(QStringLiteral("Naam"), QString());
    v->Knop(QStringLiteral("OK"), [v] { v->Sluit(); }, true, true, 100);
    v->Toon();
    Schik();
    ASSERT_EQ(Focus(), d);
    Typ(QString::fromUtf8(g.getypt));
    Tab();
    EXPECT_EQ(KvlDatum(d), g.na) << g.getypt << " -> " << d->text().toStdString();
    EXPECT_EQ(d->property("kvlFout").toBool(), *g.melding != 0) << g.getypt;
    EXPECT_EQ(d->toolTip(), QString::fromUtf8(g.melding)) << g.getypt;
    v->Sluit();
}

const QDate kLeeg;
INSTANTIATE_TEST_SUITE_P(
    Tabel, Jaartal,
    ::testing::Values(
        JaarGeval{"12031950", QDate(1961, 7, 4), QDate(1950, 3, 12), ""},
        JaarGeval{"12031950", kLeeg, QDate(1950, 3, 12), ""},
        JaarGeval{"120350", QDate(1961, 7, 4), QDate(1961, 7, 4), "Het jaar 50 heeft geen vier cijfers; de datum is niet gewijzigd."},
        JaarGeval{"12-03-50", QDate(1961, 7, 4), QDate(1961, 7, 4), "Het jaar 50 heeft geen vier cijfers; de datum is niet gewijzigd."},
        JaarGeval{"1203195", QDate(1961, 7, 4), QDate(1961, 7, 4), "Het jaar 195 heeft geen vier cijfers; de datum is niet gewijzigd."},
        JaarGeval{"120350", kLeeg, kLeeg, "Het jaar 50 heeft geen vier cijfers; de datum is niet gewijzigd."},
        JaarGeval{"01011850", kLeeg, kLeeg, "01-01-1850 valt buiten het bereik van dit veld; de datum is niet gewijzigd."},
        JaarGeval{"01011850", QDate(1961, 7, 4), QDate(1961, 7, 4),
                  "01-01-1850 valt buiten het bereik van dit veld; de datum is niet gewijzigd."}));


// ---------- typed times and a click into a section ----------

struct SectieGeval {
    const char* naam;
    int klik;  // the cursor position a click gives ("09:00": 1 between the hour's digits); -1 Ctrl+A, -2 Tab in
    const char* getypt;
    QTime uit;
};
class TijdTypen : public Toetsen, public ::testing::WithParamInterface<SectieGeval> {};

// Where a click put the cursor in 09:00, or after Ctrl+A, the digits fill
// the hour and then the minutes; the time holds once the field is left.
TEST_P(TijdTypen, ZoalsGetypt)
{
    const SectieGeval g = GetParam();
    auto* veld = new QTimeEdit(QTime(9, 0), &vorm);
    veld->setDisplayFormat(QStringLiteral("HH:mm"));
    KvlDock(veld, KvlUitlijn::Boven, {}, 110, 32);
    KvlTijdTypen(veld);
    Schik();
    if (g.klik == -2) {
        onder->setFocus();
        Schik();
        veld->setFocus(Qt::TabFocusReason);
        Schik();
    } else if (g.klik < 0) {
        veld->setFocus(Qt::TabFocusReason);
        Toets(Qt::Key_A, Qt::ControlModifier);
    } else {
        ASSERT_TRUE(KvlTestKlikOpTeken(veld, g.klik)) << g.naam;
    }
    ASSERT_EQ(Focus(), veld);
    // a key at a time, the event loop between them as between a user's keys
    for (const QChar c : QString::fromUtf8(g.getypt))
        if (c == u'\t')
            Toets(Qt::Key_Tab);
        else
            Typ(QString(c));
    QTest::mouseClick(onder, Qt::LeftButton);
    Schik();
    ASSERT_EQ(Focus(), onder);
    EXPECT_EQ(veld->time(), g.uit) << g.naam;
    EXPECT_EQ(veld->text(), g.uit.toString(QStringLiteral("HH:mm"))) << g.naam;
}

INSTANTIATE_TEST_SUITE_P(
    Tabel, TijdTypen,
    ::testing::Values(SectieGeval{"the hour clicked, two digits", 1, "11", QTime(11, 0)},
                      SectieGeval{"the hour clicked, with a colon", 1, "10:30", QTime(10, 30)},
                      SectieGeval{"before the hour, without a separator", 0, "1030", QTime(10, 30)},
                      SectieGeval{"after the hour, one digit and a full stop", 2, "7.45", QTime(7, 45)},
                      SectieGeval{"the minutes clicked", 4, "45", QTime(9, 45)},
                      SectieGeval{"the hour typed, the minutes half", 1, "14:3", QTime(14, 3)},
                      SectieGeval{"all selected", -1, "1415", QTime(14, 15)},
                      // the hour moved on to the minutes: a Tab there stays, as a colon would
                      SectieGeval{"the hour, Tab, the minutes", 1, "14\t45", QTime(14, 45)},
                      SectieGeval{"all selected, the hour, Tab, the minutes", -1, "08\t05", QTime(8, 5)},
                      SectieGeval{"Tab in, the hour, Tab, the minutes", -2, "14\t45", QTime(14, 45)},
                      SectieGeval{"the minutes typed, then Tab leaves", -1, "1445\t", QTime(14, 45)}));

struct DatumKlikGeval {
    const char* naam;
    int klik;  // cursor position in "17-12-2026"
    const char* getypt;
    QDate uit;
};
// A date field on 17-12-2026 that tells each new date into gemeld.
QDateEdit* DatumVeld(QWidget* vorm, std::vector<QDate>& gemeld)
{
    auto* veld = new QDateEdit(QDate(2026, 12, 17), vorm);
    veld->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    KvlDock(veld, KvlUitlijn::Boven, {}, 170, 32);
    KvlDatumTypen(veld, [veld, &gemeld] { gemeld.push_back(veld->date()); });
    return veld;
}
class DatumKlik : public Toetsen, public ::testing::WithParamInterface<DatumKlikGeval> {};

// A date field clicked into takes digits there too, and tells the new date
// once; the digits typed over a section replace what was typed there before.
TEST_P(DatumKlik, TyptDeSectieOpnieuw)
{
    const DatumKlikGeval g = GetParam();
    std::vector<QDate> gemeld;
    QDateEdit* veld = DatumVeld(&vorm, gemeld);
    Schik();
    ASSERT_TRUE(KvlTestKlikOpTeken(veld, g.klik)) << g.naam;
    Typ(QString::fromUtf8(g.getypt));
    if (Focus() == veld)
        Toets(Qt::Key_Return);
    EXPECT_EQ(veld->date(), g.uit) << g.naam << " -> " << veld->text().toStdString();
    EXPECT_EQ(gemeld, std::vector<QDate>{g.uit}) << g.naam;
    EXPECT_FALSE(veld->property("kvlFout").toBool()) << g.naam;
}

INSTANTIATE_TEST_SUITE_P(
    Tabel, DatumKlik,
    ::testing::Values(DatumKlikGeval{"the day", 1, "18", QDate(2026, 12, 18)},
                      DatumKlikGeval{"the day, then the rest", 0, "18012027", QDate(2027, 1, 18)},
                      DatumKlikGeval{"the month", 4, "03", QDate(2026, 3, 17)},
                      DatumKlikGeval{"the year", 8, "2027", QDate(2027, 12, 17)},
                      DatumKlikGeval{"day, Tab, month, Tab, year", 0, "18\t01\t2027", QDate(2027, 1, 18)}));

// Typed, then clicked back into the day and typed over: the day typed last
// is the one.
TEST_F(Toetsen, DatumDagTweeKeerGetypt)
{
    std::vector<QDate> gemeld;
    QDateEdit* veld = DatumVeld(&vorm, gemeld);
    Schik();
    ASSERT_TRUE(KvlTestKlikOpTeken(veld, 1));
    Typ(QStringLiteral("18"));
    ASSERT_TRUE(KvlTestKlikOpTeken(veld, 1));
    Typ(QStringLiteral("21"));
    Toets(Qt::Key_Return);
    EXPECT_EQ(veld->date(), QDate(2026, 12, 21)) << veld->text().toStdString();
    EXPECT_EQ(gemeld, std::vector<QDate>{QDate(2026, 12, 21)});
}

} // namespace
