// The checkout screen offscreen against the fake server: loading the
// pickers, adding and scanning, the line edits, a new receipt, the invoice
// date and the stock location with its proposal.

#include "KassaOmgeving.h"
#include "../support/Wachten.h"
#include "MuisGebaren.h"
#include "VreemdeTekst.h"
#include "uFmxInlogEenvoudig.h"
#include "uFmxKasboek.h"
#include "uFmxKassa.h"
#include "uFmxZijmenu.h"
#include "uFrmMainFmx.h"
#include "uRegistreerKassa.h"
#include "uKlok.h"
#include "uKvlVenster.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <atomic>
#include <memory>

namespace {

// The array order is the picker order: index 0 is "Nagels knippen", index 1 "Pedicure". The two
// differ on purpose. The first has PrijsAmbulant 0, so a home visit falls back to Prijs (20,00).
// The second has a price of its own for a home visit, 45 against 40 in the practice, so a wrong
// price shows in the receipt lines.
const char* const Types = R"([
 {"Id":4,"Naam":"Nagels knippen","Prijs":20,"PrijsAmbulant":0,"BtwPercentage":9,"Declarabel":false,
  "Prestatiecode":"1001","Actief":true},
 {"Id":5,"Naam":"Pedicure","Prijs":40,"PrijsAmbulant":45,"BtwPercentage":21,"Declarabel":false,"Actief":true}])";
// Tests choose these by position: 0 is the cream, 1 "Hielgel", 2 "Voetgel". "Hielgel" has no
// barcode and can be scanned by name alone. "Voetgel" has leading zeros in its code, for scans
// that drop some of them. "gel" occurs in two names, which gives the ambiguous search. Adding an
// article here shifts counts and indexes in many tests.
const char* const Producten = R"([
 {"Id":7,"Naam":"Cr\u00e8me","Barcode":"8710","Verkoopprijs":7.95,"BtwPercentage":21,"Actief":true},
 {"Id":8,"Naam":"Hielgel","Verkoopprijs":12.5,"BtwPercentage":21,"Actief":true},
 {"Id":9,"Naam":"Voetgel","Barcode":"000123","Verkoopprijs":10,"BtwPercentage":9,"Actief":true}])";

// Fixture for the checkout screen by itself. A test logs in, sets any server answers that differ
// from the defaults, calls Maak and then Laad. The order matters because Laad reads the lists and
// keeps them: an answer for the pickers that is set after a successful Laad has no effect on that
// screen.
class Kassa : public KassaOmgeving {
protected:
    void SetUp() override
    {
        // The base goes first; the two lists are registered on top of it. A test that wants other
        // behaviour, such as a failing first read, registers its own answer for the same name
        // afterwards.
        KassaOmgeving::SetUp();
        Entiteiten("BehandelingType", Types);
        Entiteiten("Product", Producten);
    }
    void TearDown() override
    {
        // The screen was built with vorm and ouder of the base fixture, so it is destroyed before
        // the base takes its turn.
        kassa.reset();
        KassaOmgeving::TearDown();
    }
    // Builds the screen without loading it; the first test checks that no request leaves before
    // Laad. On a second call the new screen is constructed before the old one is destroyed, so a
    // test that builds several in a row resets kassa in between.
    void Maak()
    {
        kassa = std::make_unique<TFmxKassa>(nullptr, &vorm, ouder);
        Verwerk();
    }
    // Sends a real press and release to the middle of the button instead of calling its slot, so
    // focus and enabled state count as they do for a user. Verwerk afterwards lets the results of
    // the click arrive before the test looks.
    void Klik(QPushButton* k)
    {
        QTest::mouseClick(k, Qt::LeftButton);
        Verwerk();
    }
    // Types like a scanner: the characters one by one, then a closing key. Return submits the
    // text; the tests pass Key_Escape for giving up. The keys go straight to FScan, so this helper
    // proves nothing about focus. Tests about where a scan lands type into the focus widget
    // instead.
    void ScanTekst(const QString& tekst, Qt::Key toets = Qt::Key_Return)
    {
        kassa->FScan->setFocus();
        QTest::keyClicks(kassa->FScan, tekst);
        QTest::keyClick(kassa->FScan, toets);
        Verwerk();
    }
    // Returns the visible texts in picker order, so that one comparison covers the number of
    // choices, their order and their wording.
    QStringList Items(QComboBox* c) const
    {
        QStringList uit;
        for (int i = 0; i < c->count(); ++i)
            uit << c->itemText(i);
        return uit;
    }
    // Looks through the whole card, nested layouts included, for an exact caption, and gives
    // nullptr when there is none.
    static QPushButton* KnopIn(TKvlVenster* v, const QString& tekst)
    {
        for (auto* k : v->Kaart()->findChildren<QPushButton*>())
            if (k->text() == tekst)
                return k;
        return nullptr;
    }
    // The screen shown and active with one article of the list on the
    // receipt (1: "Crème", 2: "Voetgel") and, when given, the fixed discounts.
    void MetArtikel(int artikel, const char* kortingen = nullptr)
    {
        // Login and server answers come before the screen is made, in the same order as in the
        // tests that build it by hand.
        LogIn();
        if (kortingen)
            Entiteiten("KortingSoort", kortingen);
        Maak();
        kassa->Laad();
        vorm.activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so focus
        // checks need this wait. A failed ASSERT leaves this helper and not the test that called
        // it; ASSERT_NO_FATAL_FAILURE around the call makes the test stop as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
        kassa->FProduct->setCurrentIndex(artikel);
        Klik(kassa->FProductToevoegen);
    }
    // Chooses a line of the receipt as the user does, by clicking it.
    void KiesRij(int rij)
    {
        // visualRect answers in viewport coordinates, so the click has to go to the viewport and
        // not to the table around it. The click also moves the keyboard focus to the grid, and the
        // scan and Enter tests depend on that.
        QTableView* t = kassa->FGrid->Grid();
        const QRect r = t->visualRect(t->model()->index(rij, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        Verwerk();
    }
    // Owned by the fixture. The test bodies reach into its fields directly, so the pointer must be
    // filled by Maak before anything else is called on it.
    std::unique_ptr<TFmxKassa> kassa;
};

// A failed Laad has to leave the screen unloaded so that the next call tries again, while a
// successful one makes later calls do nothing. The last part checks that the price of a treatment
// is fixed at the moment it is added.
TEST_F(Kassa, LaadtEenKeerNaEenMisluktePoging)
{
    LogIn();
    std::atomic<int> keer{0};
    server.Route(QStringLiteral("GET"), QStringLiteral("BehandelingType"), [&keer](const TOpgenomenVerzoek&) {
        // The post-increment compares the old value, so the first request gets the 500 and the
        // following ones get the list.
        if (keer++ == 0)
            return TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Database weg"));
        return TNepAntwoord::Waarde(QByteArray(Types));
    });
    Maak();
    EXPECT_TRUE(server.Verzoeken().empty()) << "no server work before Laad";
    kassa->Laad();
    ASSERT_EQ(dialogen.size(), 1u);
    // The message is the screen's own lead-in followed by the text from the server; the two parts
    // are checked apart so that whatever stands between them is free.
    EXPECT_TRUE(dialogen[0].tekst.startsWith(QStringLiteral("Behandelingen en artikelen ophalen mislukt: ")));
    EXPECT_TRUE(dialogen[0].tekst.contains(QStringLiteral("Database weg")));
    // After the failure the picker is empty, not half filled, and Geladen stays false, which is
    // what makes the second Laad go to the server again.
    EXPECT_EQ(kassa->FBehandeling->count(), 0);
    EXPECT_FALSE(kassa->Geladen());

    kassa->Laad();
    EXPECT_TRUE(kassa->Geladen());
    // Still the one dialog of the failed attempt: a successful load reports nothing.
    EXPECT_EQ(dialogen.size(), 1u);
    // a fresh screen stands on the home visit
    EXPECT_EQ(kassa->FLocatie->currentText(), QStringLiteral("Aan huis (ambulant)"));
    // Prices for a home visit, since the screen starts there: "Pedicure" shows its PrijsAmbulant
    // of 45, "Nagels knippen" has 0 there and shows its Prijs of 20.
    EXPECT_EQ(Items(kassa->FBehandeling),
              (QStringList{QStringLiteral("Nagels knippen - \u20AC 20,00"), QStringLiteral("Pedicure - \u20AC 45,00")}));
    EXPECT_EQ(Items(kassa->FProduct),
              (QStringList{QStringLiteral("Cr\u00E8me - \u20AC 7,95"), QStringLiteral("Hielgel - \u20AC 12,50"),
                           QStringLiteral("Voetgel - \u20AC 10,00")}));
    EXPECT_EQ(kassa->FProduct->currentIndex(), 0);
    const auto types = Naar(QStringLiteral("GET"), QStringLiteral("BehandelingType"));
    const auto producten = Naar(QStringLiteral("GET"), QStringLiteral("Product"));
    // Two reads of the treatments, the failed one and its repeat, against one of the articles: the
    // first attempt stopped at the failure before asking for articles.
    ASSERT_EQ(types.size(), 2u);
    ASSERT_EQ(producten.size(), 1u);
    EXPECT_EQ(Query(types[1]), QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
    EXPECT_EQ(Query(producten[0]), QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
    // Both entries have Declarabel false, yet the first is expected to count as Zorg; it is the
    // one with a Prestatiecode.
    EXPECT_TRUE(kassa->Types()[0].Zorg);
    EXPECT_FALSE(kassa->Types()[1].Zorg);

    // Empties the record of requests, so the check below sees just what the extra Laad and the
    // scan cause.
    server.WisVerzoeken();
    kassa->Laad();
    ScanTekst(QStringLiteral("8710"));
    EXPECT_TRUE(Naar(QStringLiteral("GET"), QStringLiteral("BehandelingType")).empty()) << "loaded once per screen";

    // a change of place reprices the picker only
    kassa->FBehandeling->setCurrentIndex(1);
    Klik(kassa->FBehandelingToevoegen);
    // Index 1 is a practice location, so the picker text falls from 45,00 to 40,00. The line
    // already on the receipt keeps its "(aan huis)" and its 45,00, because it took name and price
    // when it was added.
    kassa->FLocatie->setCurrentIndex(1);
    EXPECT_EQ(kassa->FBehandeling->currentText(), QStringLiteral("Pedicure - \u20AC 40,00"));
    EXPECT_EQ(Rijen(kassa->FGrid).back().value(0), QStringLiteral("Pedicure (aan huis)"));
    EXPECT_EQ(Rijen(kassa->FGrid).back().value(2), QStringLiteral("45,00"));
    Klik(kassa->FBehandelingToevoegen);
    // The six columns of a receipt row in order: description, quantity, price per piece, discount,
    // VAT percentage, line total. An empty discount cell means no discount. Other tests address
    // these cells by number.
    EXPECT_EQ(Rijen(kassa->FGrid).back(),
              (QStringList{QStringLiteral("Pedicure"), QStringLiteral("1"), QStringLiteral("40,00"), QString(),
                           QStringLiteral("21"), QStringLiteral("40,00")}));
}

// With OpOnline answering false, Laad sends nothing and leaves the screen unloaded. The add button
// must then load by itself before it can add.
TEST_F(Kassa, ToevoegenOfScannenLaadtAlsLadenNogNietLukte)
{
    LogIn();
    Maak();
    // OpOnline is a member of the screen, so it can be replaced only after Maak and has to be in
    // place before Laad.
    kassa->OpOnline = [] { return false; };
    kassa->Laad();
    EXPECT_TRUE(server.Verzoeken().empty());
    // OpOnline still answers false here, so this load does not depend on it. The picker was empty
    // at the click; after loading it stands on its first article, and that one lands on the
    // receipt.
    Klik(kassa->FProductToevoegen);
    EXPECT_TRUE(kassa->Geladen());
    EXPECT_EQ(Rijen(kassa->FGrid).size(), 1u);
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(0), QStringLiteral("Cr\u00E8me"));
}

// The same article added again raises the quantity of its line, while the same treatment added
// again gets a line of its own. Three times "Voetgel" and twice "Nagels knippen" therefore give
// three lines, not two or five.
TEST_F(Kassa, RegelsTotalenEnSamenvoegen)
{
    LogIn();
    Maak();
    kassa->Laad();
    // An empty receipt has no totals row in the grid, but the label at the bottom does show 0,00.
    EXPECT_TRUE(TotaalRij(kassa->FGrid).isEmpty()) << "no totals row without lines";
    EXPECT_EQ(kassa->FLblTotaal->text(), QStringLiteral("Totaal: \u20AC 0,00"));
    kassa->FProduct->setCurrentIndex(2);
    Klik(kassa->FProductToevoegen);
    Klik(kassa->FProductToevoegen);
    Klik(kassa->FProductToevoegen);
    kassa->FBehandeling->setCurrentIndex(0);
    Klik(kassa->FBehandelingToevoegen);
    Klik(kassa->FBehandelingToevoegen);
    const auto rijen = Rijen(kassa->FGrid);
    ASSERT_EQ(rijen.size(), 3u);
    EXPECT_EQ(rijen[0], (QStringList{QStringLiteral("Voetgel"), QStringLiteral("3"), QStringLiteral("10,00"), QString(),
                                     QStringLiteral("9"), QStringLiteral("30,00")}));
    EXPECT_EQ(rijen[1].value(0), QStringLiteral("Nagels knippen (aan huis)"));
    EXPECT_EQ(rijen[1].value(2), QStringLiteral("20,00")) << "no home-visit price: the practice price";
    EXPECT_EQ(rijen[2].value(0), QStringLiteral("Nagels knippen (aan huis)"));
    // 3 x 10,00 for the article plus 2 x 20,00 for the treatments makes 70,00. In the totals row
    // just the caption and the amount are filled here, since no line has a discount.
    EXPECT_EQ(TotaalRij(kassa->FGrid), (QStringList{QStringLiteral("Totaal"), QString(), QString(), QString(), QString(),
                                                   QStringLiteral("70,00")}));
    EXPECT_EQ(kassa->FLblTotaal->text(), QStringLiteral("Totaal: \u20AC 70,00"));
    EXPECT_EQ(kassa->GekozenRegel(), 2) << "the new line is chosen";
    // Adding with a button hands the focus back to the scan box, so the next scan needs no click.
    EXPECT_EQ(kassa->FScan, QApplication::focusWidget());
}

// Follows one scan box through its outcomes: found by code, ambiguous by name, not found, found by
// part of a name, and cancelled. Each step builds on the receipt the previous one left.
TEST_F(Kassa, ScannenEnterEnEsc)
{
    LogIn();
    Maak();
    kassa->Laad();
    // The article's code is "000123". Both this scan, with two zeros and blanks around it, and
    // "123" further down must find it, so blanks at the ends and the number of leading zeros do
    // not count.
    ScanTekst(QStringLiteral(" 00123 "));
    EXPECT_EQ(kassa->FScan->text(), QString());
    EXPECT_EQ(kassa->FLblScan->text(), QStringLiteral("Voetgel toegevoegd"));
    EXPECT_EQ(kassa->FLblScan->Kleur(), 0xFF008000u);
    // The article picker moves along to the article that was scanned.
    EXPECT_EQ(kassa->FProduct->currentIndex(), 2);
    ScanTekst(QStringLiteral("123"));
    // The second scan found the same article and raised its line to 2 instead of adding a row.
    ASSERT_EQ(Rijen(kassa->FGrid).size(), 1u);
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(1), QStringLiteral("2"));

    // No code matches, so the text is looked for in the names, where "Hielgel" and "Voetgel" both
    // contain it. More than one hit adds nothing and is reported with the number found.
    ScanTekst(QStringLiteral("gel"));
    EXPECT_EQ(kassa->FLblScan->text(), QStringLiteral("2 artikelen bevatten \"gel\" - typ meer van de naam"));
    // A refusal has another colour than the success message above, so the two can be told apart
    // without reading.
    EXPECT_EQ(kassa->FLblScan->Kleur(), 0xFFC00000u);
    // Room for the whole message, measured on its characters, not on blanks.
    EXPECT_GE(kassa->FLblScan->width(), QFontMetrics(kassa->FLblScan->font()).horizontalAdvance(kassa->FLblScan->text()));
    EXPECT_EQ(kassa->FScan->text(), QString());
    ScanTekst(QStringLiteral("ab"));
    EXPECT_EQ(kassa->FLblScan->text(), QStringLiteral("Niet gevonden: ab"));
    // A part of a name is enough when it fits one article, and capitals make no difference.
    ScanTekst(QStringLiteral("HIELG"));
    EXPECT_EQ(kassa->FLblScan->text(), QStringLiteral("Hielgel toegevoegd"));
    EXPECT_EQ(Rijen(kassa->FGrid).size(), 2u);

    // The code typed here would have been found on Return. Esc throws it away and also clears the
    // message left by the previous scan.
    ScanTekst(QStringLiteral("8710"), Qt::Key_Escape);
    EXPECT_EQ(kassa->FScan->text(), QString());
    EXPECT_EQ(kassa->FLblScan->text(), QString());
    EXPECT_EQ(Rijen(kassa->FGrid).size(), 2u) << "Esc adds nothing";
}

// A scanned code is anyone's text (a label on a parcel): the scan line and
// its tooltip show it as it came in, and a picture in it is never loaded.
TEST_F(Kassa, GescandeTekstStaatErAlsGewoneTekst)
{
    LogIn();
    Maak();
    kassa->Laad();
    // Supplies the texts to scan and afterwards tells whether the picture they point to was
    // opened. Klaar has to hold first, otherwise the check that nothing was opened would mean
    // nothing.
    TVerbodenBeeld verboden;
    ASSERT_TRUE(verboden.Klaar());
    for (const TVreemdeNaam& n : verboden.Namen()) {
        SCOPED_TRACE(n.Soort);
        ScanTekst(n.Tekst);
        // The scanned text must come back character for character inside the message. Had the
        // label treated it as markup, tags would vanish from the text as shown.
        const QString verwacht = QStringLiteral("Niet gevonden: ") + n.Tekst;
        EXPECT_EQ(AlsGetoond(kassa->FLblScan), verwacht);
        // Takes down the tip of the previous round before asking for a new one; the comparison of
        // the text then shows that the tip belongs to this scan.
        QToolTip::hideText();
        const QPoint plek = kassa->FLblScan->rect().center();
        // The help event is what Qt sends when the mouse rests on a widget. Sending it directly
        // makes the tip appear without waiting for the hover delay.
        QHelpEvent e(QEvent::ToolTip, plek, kassa->FLblScan->mapToGlobal(plek));
        QApplication::sendEvent(kassa->FLblScan, &e);
        ASSERT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(ZichtbareTip(), verwacht);
        EXPECT_FALSE(verboden.Geopend()) << "the picture's file was read";
    }
    QToolTip::hideText();
    EXPECT_TRUE(Rijen(kassa->FGrid).empty());
}

// Walks through the edits of a line in one receipt: without a line, through the menu, with refused
// input, with accepted input and finally removal. The list dialogen is emptied between the parts
// so that its indexes start again at 0.
TEST_F(Kassa, RegelMenuEnWeigeringen)
{
    LogIn();
    Maak();
    kassa->Laad();
    // without a line
    Klik(kassa->FAantalKnop);
    Klik(kassa->FKortingKnop);
    Klik(kassa->FVerwijderKnop);
    kassa->RegelMenu(QPoint(10, 10));
    // Three buttons and a request for the menu give two messages in total. The other attempts pass
    // in silence, and no menu opens when there is no line to work on.
    EXPECT_EQ(Teksten(), (QStringList{QStringLiteral("Kies eerst een regel op de bon."),
                                      QStringLiteral("Kies eerst een regel op de bon.")}));
    EXPECT_EQ(KvlHuidigMenu(), nullptr);
    dialogen.clear();

    // From here row 0 is "Voetgel" at 10,00 and row 1 "Pedicure (aan huis)" at 45,00; the checks
    // below count on that order.
    kassa->FProduct->setCurrentIndex(2);
    Klik(kassa->FProductToevoegen);
    kassa->FBehandeling->setCurrentIndex(1);
    Klik(kassa->FBehandelingToevoegen);
    KiesRij(0);
    ASSERT_EQ(kassa->GekozenRegel(), 0);
    kassa->RegelMenu(kassa->FGrid->mapToGlobal(QPoint(50, 50)));
    QMenu* menu = KvlHuidigMenu();
    ASSERT_NE(menu, nullptr);
    QStringList namen;
    // Separators are written as "-" because they take a place in actions() too. That makes "Prijs
    // wijzigen..." number 1 and "Regel verwijderen" number 4, the numbers other tests use.
    for (QAction* a : menu->actions())
        namen << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(namen, (QStringList{QStringLiteral("Aantal wijzigen..."), QStringLiteral("Prijs wijzigen..."),
                                  QStringLiteral("Korting..."), QStringLiteral("-"), QStringLiteral("Regel verwijderen")}));
    // the choice works on the line chosen when the menu opened
    KiesRij(1);
    // The answer is put ready before the action runs, since the input asks for it while the action
    // is still being handled. The text "-1" is a number, but a negative price is refused.
    Antwoord(true, QStringLiteral("-1"));
    menu->actions()[1]->trigger();
    Verwerk();
    ASSERT_EQ(dialogen.size(), 2u);
    EXPECT_EQ(dialogen[0].tekst, QStringLiteral("Prijs per stuk"));
    // The prompt names "Voetgel", although row 1 was chosen in the meantime.
    EXPECT_EQ(dialogen[0].prompt, QStringLiteral("Voetgel (incl. btw)"));
    EXPECT_EQ(dialogen[0].waarde, QStringLiteral("10,00"));
    EXPECT_EQ(dialogen[1].tekst, QStringLiteral("Vul een geldige prijs in."));
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(2), QStringLiteral("10,00"));
    dialogen.clear();

    // price 0 is a price
    Antwoord(true, QStringLiteral("0"));
    kassa->WijzigPrijs(0);
    // A price of 0 is accepted without a message: the single dialog counted below is the input
    // itself.
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(5), QStringLiteral("0,00"));
    EXPECT_EQ(dialogen.size(), 1u);

    // quantity: Enter on the chosen line, refusals and the untouched start text
    dialogen.clear();
    // Row 1 is chosen first because Enter on the grid works on the chosen line, unlike the direct
    // calls further down that are given a row number.
    KiesRij(1);
    Antwoord(true, QStringLiteral("nul"));
    QTest::keyClick(kassa->FGrid->Grid(), Qt::Key_Return);
    Verwerk();
    ASSERT_EQ(dialogen.size(), 2u);
    EXPECT_EQ(dialogen[0].tekst, QStringLiteral("Aantal"));
    EXPECT_EQ(dialogen[0].prompt, QStringLiteral("Pedicure (aan huis)"));
    EXPECT_EQ(dialogen[0].waarde, QStringLiteral("1"));
    EXPECT_EQ(dialogen[1].tekst, QStringLiteral("Vul een aantal groter dan 0 in."));
    Antwoord(true, QStringLiteral("0"));
    kassa->WijzigAantal(1);
    EXPECT_EQ(dialogen.back().tekst, QStringLiteral("Vul een aantal groter dan 0 in."));
    // Numbers are typed with a decimal comma. The quantity is held as 0.333 and shown as 0,33, and
    // the line total comes from the held value: calculating with the shown 0,33 would give 14,85
    // instead of 14,99.
    Antwoord(true, QStringLiteral("0,333"));
    kassa->WijzigAantal(1);
    EXPECT_EQ(Rijen(kassa->FGrid)[1].value(1), QStringLiteral("0,33"));
    EXPECT_EQ(Rijen(kassa->FGrid)[1].value(5), QStringLiteral("14,99")); // 0,333 x 45,00 = 14,985
    // "0,33" is the text the input starts with for the held 0.333. Getting the same text back
    // counts as not edited; taking it over would quietly turn 0.333 into 0.33.
    Antwoord(true, QStringLiteral("0,33"));
    kassa->WijzigAantal(1);
    EXPECT_EQ(kassa->Bon().Regel(1).Aantal, 0.333) << "OK on the start text keeps the quantity";
    // A cancelled input is ignored even though it holds a valid quantity.
    Antwoord(false, QStringLiteral("5"));
    kassa->WijzigAantal(1);
    EXPECT_EQ(kassa->Bon().Regel(1).Aantal, 0.333);
    Antwoord(true, QStringLiteral("1,5"));
    kassa->WijzigAantal(1);
    EXPECT_EQ(kassa->Bon().Regel(1).Aantal, 1.5);
    // 1,5 x 45,00 is 67,50, and the "Voetgel" line adds 0,00 because its price was set to 0 above.
    EXPECT_EQ(kassa->FLblTotaal->text(), QStringLiteral("Totaal: \u20AC 67,50"));

    // removal chooses the new last line; the last one leaves no totals row
    KiesRij(1);
    // Row 1 goes and the choice moves to row 0, which is why the next click on the button needs no
    // click on a line first.
    Klik(kassa->FVerwijderKnop);
    EXPECT_EQ(Rijen(kassa->FGrid).size(), 1u);
    EXPECT_EQ(kassa->GekozenRegel(), 0);
    Klik(kassa->FVerwijderKnop);
    EXPECT_TRUE(Rijen(kassa->FGrid).empty());
    EXPECT_TRUE(TotaalRij(kassa->FGrid).isEmpty());
    EXPECT_EQ(kassa->FLblTotaal->text(), QStringLiteral("Totaal: \u20AC 0,00"));
}

// Goes through the discount dialog with three pieces of 10,00 so that amounts per piece and per
// line differ and cannot be mixed up unnoticed.
TEST_F(Kassa, KortingViaDeKiezer)
{
    LogIn();
    // "Vaste klant" has both a percentage and an amount; the percentage is the one that counts, in
    // the choice text as well as in the price. "Actie" has percentage 0 and so falls back to its
    // amount of 5.
    Entiteiten("KortingSoort", R"([{"Id":1,"Naam":"Vaste klant","Percentage":10,"Bedrag":3,"Volgorde":1,"Actief":true},
                                   {"Id":2,"Naam":"Actie","Percentage":0,"Bedrag":5,"Volgorde":2,"Actief":true}])");
    Maak();
    kassa->Laad();
    kassa->FProduct->setCurrentIndex(2);
    Klik(kassa->FProductToevoegen);
    Klik(kassa->FProductToevoegen);
    Klik(kassa->FProductToevoegen);
    // The record is emptied after loading, so the KortingSoort request found below must have come
    // from opening the dialog: the fixed discounts are read at that moment, not by Laad.
    server.WisVerzoeken();
    Klik(kassa->FKortingKnop);
    auto* venster = vorm.findChild<TKvlVenster*>();
    ASSERT_NE(venster, nullptr);
    EXPECT_EQ(venster->Titel()->text(), QStringLiteral("Korting (prijs \u20AC 10,00)"));
    EXPECT_EQ(Query(Naar(QStringLiteral("GET"), QStringLiteral("KortingSoort")).at(0)),
              QStringLiteral("$filter=Actief eq true&$orderby=Volgorde,Naam"));
    auto* keuze = venster->Kaart()->findChild<QComboBox*>();
    ASSERT_NE(keuze, nullptr);
    // Three built-in choices come first and the discounts from the server follow from index 3.
    // Tests set the choice by these numbers.
    EXPECT_EQ(Items(keuze), (QStringList{QStringLiteral("Geen korting"), QStringLiteral("Handmatig percentage"),
                                         QStringLiteral("Handmatig bedrag per stuk"), QStringLiteral("Vaste klant (10%)"),
                                         QStringLiteral("Actie (\u20AC 5,00)")}));
    // With fixed discounts present, the dialog starts on the first of them.
    EXPECT_EQ(keuze->currentIndex(), 3);
    keuze->setCurrentIndex(1);
    auto* waarde = venster->Kaart()->findChild<QLineEdit*>();
    ASSERT_NE(waarde, nullptr);
    waarde->setText(QStringLiteral("15"));
    QPushButton* ok = KnopIn(venster, QStringLiteral("OK"));
    ASSERT_NE(ok, nullptr);
    Klik(ok);
    // 15% of 10,00 is 1,50, so the price becomes 8,50. The discount column holds the amount for
    // the whole line, 3 x 1,50 = 4,50, and the total is 3 x 8,50 = 25,50.
    EXPECT_EQ(Rijen(kassa->FGrid)[0], (QStringList{QStringLiteral("Voetgel (15% korting)"), QStringLiteral("3"),
                                                   QStringLiteral("8,50"), QStringLiteral("4,50"), QStringLiteral("9"),
                                                   QStringLiteral("25,50")}));
    EXPECT_EQ(TotaalRij(kassa->FGrid).value(3), QStringLiteral("4,50"));
    EXPECT_EQ(TotaalRij(kassa->FGrid).value(5), QStringLiteral("25,50"));
    EXPECT_EQ(kassa->FLblTotaal->text(), QStringLiteral("Totaal: \u20AC 25,50"));
    // VanEenheden counts in ten-thousandths: 45000 is 4,50. The receipt holds the discount for the
    // whole line, just as the grid shows it.
    EXPECT_EQ(kassa->Bon().Regel(0).KortingBedrag, Currency::VanEenheden(45000));

    // a second discount replaces the first; again from the full price
    Verwerk();
    Klik(kassa->FKortingKnop);
    venster = nullptr;
    // A closed dialog can still be a child of the form for a while, so the open one is picked by
    // Gesloten and not by taking the first that is found.
    for (auto* v : vorm.findChildren<TKvlVenster*>())
        if (!v->Gesloten())
            venster = v;
    ASSERT_NE(venster, nullptr);
    EXPECT_EQ(venster->Titel()->text(), QStringLiteral("Korting (prijs \u20AC 10,00)"));
    for (auto* k : venster->Kaart()->findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("OK"))
            Klik(k); // the first fixed discount
    // The choice is left where the dialog starts, on "Vaste klant". 10% of the full 10,00 gives
    // 9,00; taken from the discounted 8,50 it would have been 7,65.
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(0), QStringLiteral("Voetgel (Vaste klant)"));
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(2), QStringLiteral("9,00"));

    // Esc and "Annuleren" change nothing
    Verwerk();
    for (int manier = 0; manier < 2; ++manier) {
        Klik(kassa->FKortingKnop);
        venster = nullptr;
        for (auto* v : vorm.findChildren<TKvlVenster*>())
            if (!v->Gesloten())
                venster = v;
        ASSERT_NE(venster, nullptr);
        // Sets the choice to "Geen korting" before leaving. If closing applied it after all, the
        // price would go back to 10,00 and the check on 9,00 would fail.
        venster->Kaart()->findChild<QComboBox*>()->setCurrentIndex(0);
        // The dialog may be deleted while events are handled. QPointer then turns null, which the
        // check below accepts as closed; a plain pointer would dangle.
        const QPointer<TKvlVenster> open(venster);
        if (manier == 0) {
            QTest::keyClick(venster->Dim(), Qt::Key_Escape);
        } else {
            for (auto* k : venster->Kaart()->findChildren<QPushButton*>())
                if (k->text() == QStringLiteral("Annuleren"))
                    Klik(k);
        }
        Verwerk();
        EXPECT_TRUE(!open || open->Gesloten());
        EXPECT_EQ(Rijen(kassa->FGrid)[0].value(2), QStringLiteral("9,00"));
    }

    // a price edit afterwards removes the text and the discount
    Antwoord(true, QStringLiteral("9,5"));
    kassa->WijzigPrijs(0);
    // The new price replaces the discounted one as it stands: 3 x 9,50 = 28,50, with the discount
    // cell empty and the name without its addition.
    EXPECT_EQ(Rijen(kassa->FGrid)[0], (QStringList{QStringLiteral("Voetgel"), QStringLiteral("3"), QStringLiteral("9,50"),
                                                   QString(), QStringLiteral("9"), QStringLiteral("28,50")}));
}

// A barcode scanned into the discount dialog (its digits and Return, as a
// scanner types them) applies nothing: typed into "Waarde bij handmatig" it
// is no amount or percentage, typed on the choice list it picks no preset;
// each time the dialog stays open with a message and the line keeps its
// price.
TEST_F(Kassa, EenScanInDeKortingskiezerWordtGeweigerd)
{
    MetArtikel(2, R"([{"Id":1,"Naam":"Vaste klant","Percentage":10,"Bedrag":0,"Volgorde":1,"Actief":true}])");
    const QString scan = QStringLiteral("8712345678906");
    const QString geenBedrag =
        QStringLiteral("\"8712345678906\" is geen geldig bedrag: een bedrag is hoogstens \u20AC 1.000.000,00.");
    // One attempt to scan into the dialog: which choice is set, where the keys go, and the single
    // message expected.
    struct Geval {
        int keuze;          // the discount chosen
        bool inLijst;       // typed on the choice list instead of the field
        QString melding;
    };
    // The choices are 2 for a manual amount, 1 for a manual percentage and 3 for "Vaste klant".
    // The third case shows that text in the value field is judged even when a fixed discount is
    // chosen.
    const Geval gevallen[] = {
        {2, false, geenBedrag},
        {1, false, QStringLiteral("\"8712345678906\" is geen geldig percentage: een percentage ligt tussen 0 en 100.")},
        {3, false, geenBedrag},
        {3, true, QStringLiteral("\"8712345678906\" is niet gebruikt: typ cijfers in een invoerveld, niet in een "
                                 "keuzelijst of op een knop.")},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.keuze);
        SCOPED_TRACE(g.inLijst);
        dialogen.clear();
        Klik(kassa->FKortingKnop);
        TKvlVenster* venster = nullptr;
        for (auto* v : vorm.findChildren<TKvlVenster*>())
            if (!v->Gesloten())
                venster = v;
        ASSERT_NE(venster, nullptr);
        // Watches the dialog across the Return key: a null pointer would show that it closed and
        // was deleted, which the check further down must be able to see without touching freed
        // memory.
        const QPointer<TKvlVenster> open(venster);
        auto* keuze = venster->Kaart()->findChild<QComboBox*>();
        auto* waarde = venster->Kaart()->findChild<QLineEdit*>();
        ASSERT_TRUE(keuze && waarde);
        keuze->setCurrentIndex(g.keuze);
        // The cast gives both branches a common type; the two widget classes are not related
        // closely enough for the conditional operator to find one itself.
        QWidget* doel = g.inLijst ? static_cast<QWidget*>(keuze) : waarde;
        doel->setFocus();
        QTest::keyClicks(doel, scan);
        QTest::keyClick(doel, Qt::Key_Return);
        Verwerk();
        ASSERT_TRUE(open && !open->Gesloten()) << "the dialog stays open";
        // Compares the whole list, so a second message would fail the test as well.
        EXPECT_EQ(Teksten(), QStringList{g.melding});
        EXPECT_EQ(Rijen(kassa->FGrid)[0].value(0), QStringLiteral("Voetgel"));
        EXPECT_EQ(Rijen(kassa->FGrid)[0].value(2), QStringLiteral("10,00"));
        EXPECT_EQ(kassa->Bon().Regel(0).KortingBedrag, Currency());
        if (!g.inLijst) {
            EXPECT_EQ(waarde->text(), scan) << "what was typed is kept";
            EXPECT_EQ(QApplication::focusWidget(), waarde);
        }
        // OK with the mouse refuses it just as well.
        dialogen.clear();
        // The case on the list is left out here: nothing was typed in the field there, so OK would
        // be an ordinary choice of "Vaste klant" and would apply it.
        if (!g.inLijst) {
            Klik(KnopIn(venster, QStringLiteral("OK")));
            ASSERT_TRUE(open && !open->Gesloten());
            EXPECT_EQ(Teksten(), QStringList{g.melding});
        }
        // Closes without applying anything, so the next round starts with one open dialog and a
        // line still at 10,00.
        venster->Sluit();
        Verwerk();
    }
}

// The line menu is about the line right-clicked, also when another was
// chosen; without a line chosen before it opens all the same.
TEST_F(Kassa, RegelMenuGaatOverDeAangeklikteRegel)
{
    LogIn();
    Maak();
    kassa->Laad();
    kassa->FProduct->setCurrentIndex(2);
    Klik(kassa->FProductToevoegen);
    kassa->FBehandeling->setCurrentIndex(1);
    Klik(kassa->FBehandelingToevoegen);
    // Adding a line also chooses it, so the choice has to be taken away to get a receipt with
    // lines but none chosen.
    kassa->FGrid->KiesGeen();
    QTableView* t = kassa->FGrid->Grid();
    KvlTestRechtsklik(t->viewport(), t->visualRect(t->model()->index(1, 0)).center());
    QMenu* menu = KvlHuidigMenu();
    ASSERT_NE(menu, nullptr) << "no line was chosen before the click";
    menu->close();
    // Chooses the other line on purpose: the right-click that follows is on row 1, so a menu that
    // worked on the earlier choice would remove "Voetgel".
    KiesRij(0);
    KvlTestRechtsklik(t->viewport(), t->visualRect(t->model()->index(1, 0)).center());
    menu = KvlHuidigMenu();
    ASSERT_NE(menu, nullptr);
    // Number 4 is "Regel verwijderen"; the separator before it counts as number 3.
    menu->actions().at(4)->trigger();
    Verwerk();
    ASSERT_EQ(Rijen(kassa->FGrid).size(), 1u);
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(0), QStringLiteral("Voetgel")) << "the right-clicked line went";
}

// However the discount dialog closes (OK, Annuleren, Esc) the scan box has
// the focus: a barcode scanned next, without a click, lands on the receipt.
TEST_F(Kassa, NaDeKortingKrijgtHetScanvakDeFocus)
{
    // The empty list means there are no fixed discounts, so the dialog has its three built-in
    // choices.
    MetArtikel(2, "[]");
    int scans = 0;
    for (const QString& sluit : {QStringLiteral("OK"), QStringLiteral("Annuleren"), QStringLiteral("Esc")}) {
        SCOPED_TRACE(sluit.toStdString());
        KiesRij(0);
        Klik(kassa->FKortingKnop);
        auto* venster = vorm.findChild<TKvlVenster*>();
        ASSERT_NE(venster, nullptr);
        if (sluit == QStringLiteral("Esc")) {
            // Esc goes to whatever has the focus inside the dialog, as it would from a keyboard,
            // instead of to a widget picked by the test.
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            QPushButton* knop = KnopIn(venster, sluit);
            ASSERT_NE(knop, nullptr);
            Klik(knop);
        }
        // Waits until the dialog is really gone and not merely closed. The next round takes the
        // first TKvlVenster it finds, and a leftover one would be mistaken for the new dialog.
        KvlWachtTot([&] { return vorm.findChild<TKvlVenster*>() == nullptr; });
        Verwerk();
        ASSERT_EQ(vorm.findChild<TKvlVenster*>(), nullptr);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), kassa->FScan);
        // The keys go to the focus widget and not to FScan, so a dialog that left the focus
        // elsewhere would make the scan miss the receipt.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8710"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Verwerk();
        EXPECT_EQ(kassa->FLblScan->text(), QStringLiteral("Cr\u00E8me toegevoegd"));
        // Each scan counts the one cream line up.
        ASSERT_EQ(Rijen(kassa->FGrid).size(), 2u);
        double creme = 0;
        // Looks the cream up by its description, so the check does not depend on the order of the
        // two lines. Its quantity runs 1, 2, 3 over the three ways of closing.
        for (int r = 0; r < 2; ++r)
            if (kassa->Bon().Regel(r).Omschrijving == QStringLiteral("Cr\u00E8me"))
                creme = kassa->Bon().Regel(r).Aantal;
        EXPECT_EQ(creme, double(++scans));
    }
}

// However the quantity or the price input closes (OK or "Annuleren"), the
// scan box has the focus: the scanner's next code lands on the receipt, and
// its Enter does not open the quantity input again from the grid. The price
// input is reached from the keyboard too: the Menu key on the line.
TEST_F(Kassa, NaAantalOfPrijsKrijgtHetScanvakDeFocus)
{
    // Index 1 puts "Hielgel" at 12,50 on the receipt, an article other than the cream that is
    // scanned afterwards, so the edited line and the scanned line stay apart.
    ASSERT_NO_FATAL_FAILURE(MetArtikel(1));
    struct Geval {
        const char* naam;
        bool prijs;
        bool ok;
    };
    int scans = 0;
    // The rounds share one receipt. After "aantal OK" the line has quantity 2 and after "prijs OK"
    // it costs 9,95; the cancelled price round offers 1,00, which must not show up in the checks
    // after the loop.
    for (const Geval g : {Geval{"aantal OK", false, true}, Geval{"aantal Annuleren", false, false},
                          Geval{"prijs OK", true, true}, Geval{"prijs Annuleren", true, false}}) {
        SCOPED_TRACE(g.naam);
        dialogen.clear();
        KiesRij(0);
        QTableView* bon = kassa->FGrid->Grid();
        // Asks the form for its own focus widget, which it remembers even when another window,
        // such as the menu, is the active one.
        ASSERT_EQ(vorm.focusWidget(), bon);
        Antwoord(g.ok, g.prijs ? (g.ok ? QStringLiteral("9,95") : QStringLiteral("1,00")) : QStringLiteral("2"));
        if (g.prijs) {
            QTest::keyClick(bon, Qt::Key_Menu);
            QMenu* menu = KvlHuidigMenu();
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(menu->isVisible());
            // A menu opened this way has no active entry yet: the first Down goes to "Aantal
            // wijzigen...", the second to "Prijs wijzigen...".
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            ASSERT_NE(menu->activeAction(), nullptr);
            EXPECT_EQ(menu->activeAction()->text(), QStringLiteral("Prijs wijzigen..."));
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(bon, Qt::Key_Return);
        }
        Verwerk();
        // One dialog, the input itself. The count is repeated after the scan to show that the
        // scanner's Enter added none.
        ASSERT_EQ(dialogen.size(), 1u);
        EXPECT_EQ(dialogen[0].tekst, g.prijs ? QStringLiteral("Prijs per stuk") : QStringLiteral("Aantal"));
        // The window's focus (offscreen, the closed menu stays the active
        // window; the window system gives the window back its focus).
        QWidget* doel = vorm.focusWidget();
        ASSERT_NE(doel, nullptr);
        EXPECT_EQ(doel, kassa->FScan);
        QTest::keyClicks(doel, QStringLiteral("8710"));
        QTest::keyClick(doel, Qt::Key_Return);
        Verwerk();
        EXPECT_EQ(dialogen.size(), 1u) << "the scanner's Enter opened nothing";
        EXPECT_EQ(kassa->FLblScan->text(), QStringLiteral("Cr\u00E8me toegevoegd"));
        ++scans;
    }
    // Row 0 is "Hielgel" with the two accepted edits, row 1 the cream with one piece for each of
    // the four scans.
    ASSERT_EQ(Rijen(kassa->FGrid).size(), 2u);
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(1), QStringLiteral("2"));
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(2), QStringLiteral("9,95"));
    EXPECT_EQ(kassa->Bon().Regel(1).Aantal, double(scans));
}

// A barcode scanned while the receipt has the focus (a line was clicked):
// its digits and its Enter go to the scan box and the article is added;
// the Enter does not open "Aantal" for the chosen line.
TEST_F(Kassa, EenScanOpDeBonGaatNaarHetScanvak)
{
    ASSERT_NO_FATAL_FAILURE(MetArtikel(1));
    for (int keer = 1; keer <= 2; ++keer) {
        SCOPED_TRACE(keer);
        KiesRij(0);
        // The test means something only when the grid really has the focus at the first digit.
        ASSERT_EQ(QApplication::focusWidget(), kassa->FGrid->Grid());
        // The focus widget is asked again for each character, because the first digit is expected
        // to move the focus. The remaining keys then follow it, as they do with a real scanner.
        for (const char c : std::string("8710"))
            QTest::keyClick(QApplication::focusWidget(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Verwerk();
        EXPECT_TRUE(dialogen.empty()) << "no \"Aantal\" for the chosen line";
        EXPECT_EQ(kassa->FLblScan->text(), QStringLiteral("Cr\u00E8me toegevoegd"));
        EXPECT_EQ(kassa->FScan->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), kassa->FScan);
        // "Hielgel" stays at one piece and the cream counts up per round, so neither the digits
        // nor the Enter changed the chosen line.
        ASSERT_EQ(Rijen(kassa->FGrid).size(), 2u);
        EXPECT_EQ(Rijen(kassa->FGrid)[0].value(0), QStringLiteral("Hielgel"));
        EXPECT_EQ(Rijen(kassa->FGrid)[0].value(1), QStringLiteral("1"));
        EXPECT_EQ(kassa->Bon().Regel(1).Aantal, double(keer));
    }
}

// A barcode scanned while a button, tick box or choice of the till has the
// focus (tabbed to, or clicked) goes to the scan box too: its Enter does not
// press "Afrekenen", "Korting..." or "Klant kiezen...", and the article is
// added.
TEST_F(Kassa, EenScanOpEenKnopGaatNaarHetScanvak)
{
    ASSERT_NO_FATAL_FAILURE(MetArtikel(1));
    std::vector<QWidget*> plekken;
    for (const QString& tekst :
         {QStringLiteral("Afrekenen"), QStringLiteral("Korting..."), QStringLiteral("Aantal..."),
          QStringLiteral("Klant kiezen..."), QStringLiteral("Nieuwe bon"), QStringLiteral("Bon parkeren"),
          QStringLiteral("Regel verwijderen"), QStringLiteral("Cadeaubon verkopen..."),
          QStringLiteral("Geparkeerde bonnen...")}) {
        QPushButton* gevonden = nullptr;
        // Buttons are looked up by caption under ouder, which covers those the test has no field
        // for. A changed caption fails at the assertion below and names the text.
        for (auto* k : ouder->findChildren<QPushButton*>())
            if (k->text() == tekst)
                gevonden = k;
        ASSERT_TRUE(gevonden) << tekst.toStdString();
        plekken.push_back(gevonden);
    }
    plekken.push_back(kassa->FBetaalwijze);
    plekken.push_back(kassa->FLocatie);
    plekken.push_back(kassa->FDatumVink);
    double aantal = 0;
    for (QWidget* plek : plekken) {
        // Gives the trace a readable name: the accessible name when there is one, otherwise the
        // class.
        const QString naam = plek->accessibleName().isEmpty() ? QString::fromLatin1(plek->metaObject()->className())
                                                              : plek->accessibleName();
        SCOPED_TRACE(naam.toStdString());
        // Digits typed on a combo box can select an entry by themselves, so the payment method is
        // remembered and compared after the scan.
        const int betaalwijze = kassa->FBetaalwijze->currentIndex();
        plek->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), plek);
        for (const char c : std::string("8710"))
            QTest::keyClick(QApplication::focusWidget(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Verwerk();
        aantal += 1;
        EXPECT_TRUE(dialogen.empty());
        // Clears what a failing round left behind, so that the next place is judged on its own
        // dialogs.
        dialogen.clear();
        EXPECT_EQ(QApplication::focusWidget(), kassa->FScan);
        EXPECT_EQ(kassa->FScan->text(), QString());
        EXPECT_EQ(kassa->FLblScan->text(), QStringLiteral("Cr\u00E8me toegevoegd"));
        ASSERT_EQ(Rijen(kassa->FGrid).size(), 2u);
        EXPECT_EQ(kassa->Bon().Regel(1).Aantal, aantal);
        EXPECT_EQ(kassa->FBetaalwijze->currentIndex(), betaalwijze);
        // After a mismatch the expected quantity is set to the real one, so one failing place does
        // not make the places after it fail too.
        if (kassa->Bon().Regel(1).Aantal != aantal)
            aantal = kassa->Bon().Regel(1).Aantal;
    }
}

// A barcode scanned into the quantity or the price input (its digits and
// Enter) is no quantity or price: the input says why and comes back
// holding the scanned text; what is typed then counts, "Annuleren" keeps
// the line as it was.
TEST_F(Kassa, EenScanInAantalOfPrijsWordtGeweigerd)
{
    LogIn();
    Maak();
    kassa->Laad();
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    ScanTekst(QStringLiteral("8710"));
    ASSERT_EQ(Rijen(kassa->FGrid).size(), 1u);
    ASSERT_EQ(Rijen(kassa->FGrid)[0].value(2), QStringLiteral("7,95"));
    const QString scan = QStringLiteral("8710447123456");

    // the quantity: the scan refused, then 3 typed
    dialogen.clear();
    KiesRij(0);
    // Three answers for three dialogs in turn: the scan into the input, OK on the refusal, and 3
    // in the input that comes back.
    Antwoord(true, scan);
    Antwoord(true);
    Antwoord(true, QStringLiteral("3"));
    QTest::keyClick(kassa->FGrid->Grid(), Qt::Key_Return);
    Verwerk();
    ASSERT_EQ(dialogen.size(), 3u);
    EXPECT_EQ(dialogen[0].tekst, QStringLiteral("Aantal"));
    EXPECT_EQ(dialogen[1].soort, KvlDialoog::Soort::Melding);
    EXPECT_EQ(dialogen[1].tekst, QStringLiteral("\"8710447123456\" is geen geldig aantal: een aantal is hoogstens 10.000."));
    EXPECT_EQ(dialogen[2].tekst, QStringLiteral("Aantal"));
    // The input returns with the refused text in it and not with the old quantity, so a typing
    // error can be corrected.
    EXPECT_EQ(dialogen[2].waarde, scan);
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(1), QStringLiteral("3"));

    // the price: the scan refused, then "Annuleren"
    dialogen.clear();
    KiesRij(0);
    // The same course for the price, but the input that comes back is cancelled while it still
    // holds the scan; neither that text nor the quantity of 3 set above may change the line.
    Antwoord(true, scan);
    Antwoord(true);
    Antwoord(false, scan);
    QTest::keyClick(kassa->FGrid->Grid(), Qt::Key_Menu);
    QMenu* menu = KvlHuidigMenu();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(menu->activeAction()->text(), QStringLiteral("Prijs wijzigen..."));
    QTest::keyClick(menu, Qt::Key_Return);
    Verwerk();
    ASSERT_EQ(dialogen.size(), 3u);
    EXPECT_EQ(dialogen[0].tekst, QStringLiteral("Prijs per stuk"));
    EXPECT_EQ(dialogen[1].tekst,
              QStringLiteral("\"8710447123456\" is geen geldig bedrag: een bedrag is hoogstens \u20AC 1.000.000,00."));
    EXPECT_EQ(dialogen[2].waarde, scan);
    ASSERT_EQ(Rijen(kassa->FGrid).size(), 1u);
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(1), QStringLiteral("3"));
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(2), QStringLiteral("7,95"));
    // 79500 ten-thousandths is 7,95: the price held by the receipt is unchanged, not merely the
    // text in the grid.
    EXPECT_EQ(kassa->Bon().Regel(0).Stuksprijs, Currency::VanEenheden(79500));
    EXPECT_EQ(vorm.focusWidget(), kassa->FScan) << "the scanner's next code lands on the receipt";
}

// A barcode scanned while "Welke klant?" is open is not used and not lost
// without a word: the sheet says so, the receipt is unchanged, and the
// sheet still answers.
TEST_F(Kassa, ScanTerwijlEenKeuzeOpenStaat)
{
    LogIn();
    Entiteiten("Klant", R"([{"Id":8,"Voornaam":"Piet","Achternaam":"Jansen","Plaats":"Ede","Actief":true}])");
    Entiteiten("GeparkeerdeBon", "[]");
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"), TNepAntwoord::Waarde(R"("")"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenstaandVanKlant"), TNepAntwoord::Waarde("[]"));
    Maak();
    kassa->Laad();
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    QPushButton* kiezen = nullptr;
    for (auto* k : kassa->FLayout->findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Klant kiezen..."))
            kiezen = k;
    ASSERT_NE(kiezen, nullptr);
    // Answers the question for a name that comes before the sheet; the sheet then lists the client
    // found.
    Antwoord(true, QStringLiteral("Jansen"));
    Klik(kiezen);
    TKvlBlad* blad = nullptr;
    // The form can hold sheets that are not showing, so the visible one is taken.
    for (TKvlBlad* b : vorm.findChildren<TKvlBlad*>())
        if (b->isVisible())
            blad = b;
    ASSERT_NE(blad, nullptr);
    // The scan below goes to the focus widget, so the focus must be inside the sheet for the test
    // to say anything about it.
    ASSERT_TRUE(blad->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8710"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Verwerk();
    EXPECT_TRUE(Rijen(kassa->FGrid).empty());
    EXPECT_EQ(kassa->FScan->text(), QString());
    ASSERT_TRUE(blad->isVisible()) << "the scanner's Enter chose no client";
    ASSERT_NE(blad->FMelding, nullptr);
    EXPECT_TRUE(blad->FMelding->isVisible());
    EXPECT_TRUE(blad->FMelding->text().startsWith(QStringLiteral("\"8710\" is niet verwerkt")));
    EXPECT_EQ(kassa->FLblKlant->text(), QStringLiteral("Klant: (kies eerst een klant)"));
    // A bare Return, without digits before it, now picks the client: the refused scan has not put
    // the sheet out of action.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Verwerk();
    EXPECT_EQ(kassa->FLblKlant->text(), QStringLiteral("Klant: Piet Jansen"));
    EXPECT_EQ(QApplication::focusWidget(), kassa->FScan);
}

// What assistive technology reads of the checkout: every field named
// after its caption, the buttons by their text, the receipt a table with
// its column captions.
TEST_F(Kassa, HulpmiddelenLezenDeKassa)
{
    LogIn();
    Maak();
    kassa->Laad();
    const std::vector<std::pair<QWidget*, QString>> velden{
        {kassa->FLocatie, QStringLiteral("Locatie")},         {kassa->FBehandeling, QStringLiteral("Behandeling")},
        {kassa->FProduct, QStringLiteral("Artikel")},         {kassa->FScan, QStringLiteral("Scannen")},
        {kassa->FBetaalwijze, QStringLiteral("Betaalwijze")}, {kassa->FDatum, QStringLiteral("Andere factuurdatum")}};
    // The accessible name is the caption of the field, so changing a caption on the screen means
    // changing it here too.
    for (const auto& [w, naam] : velden) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr) << naam.toStdString();
        EXPECT_EQ(w->accessibleName(), naam);
    }
    // the combo boxes are labelled by their captions
    for (QComboBox* c : {kassa->FLocatie, kassa->FBehandeling, kassa->FProduct, kassa->FBetaalwijze}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        EXPECT_EQ(a->role(), QAccessible::ComboBox);
        bool gelabeld = false;
        // A name alone does not tie a box to its caption. The Label relation must lead to an
        // element with the same name, so the caption is found from the field.
        for (const auto& [ander, relatie] : a->relations(QAccessible::Label))
            gelabeld = gelabeld || ander->text(QAccessible::Name) == c->accessibleName();
        EXPECT_TRUE(gelabeld) << c->accessibleName().toStdString();
    }
    // Collects the class names of input fields without a name, which also catches fields added
    // later that the list above does not mention.
    QStringList zonder;
    for (QWidget* w : kassa->FLayout->findChildren<QWidget*>()) {
        const bool veld = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w);
        // Leaves out widgets that are parts of another: those passing their focus on, such as the
        // editor inside a date field, the editors of combo boxes, and fields in table headers.
        // Widgets living in another window are skipped too.
        if (!veld || w->focusProxy() || qobject_cast<QComboBox*>(w->parentWidget()) ||
            qobject_cast<QHeaderView*>(w->parentWidget()) || w->window() != vorm.window())
            continue;
        if (w->accessibleName().isEmpty())
            zonder << QString::fromLatin1(w->metaObject()->className());
    }
    EXPECT_TRUE(zonder.isEmpty()) << zonder.join(u',').toStdString();
    for (QPushButton* k : kassa->FLayout->findChildren<QPushButton*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(k);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->text(QAccessible::Name), k->text());
    }
    QAccessibleInterface* bon = QAccessible::queryAccessibleInterface(kassa->FGrid->Grid());
    ASSERT_NE(bon, nullptr);
    EXPECT_EQ(bon->role(), QAccessible::Table);
    ASSERT_NE(bon->tableInterface(), nullptr);
    EXPECT_EQ(bon->tableInterface()->columnDescription(0), QStringLiteral("Omschrijving"));
    EXPECT_EQ(bon->tableInterface()->columnDescription(5), QStringLiteral("Totaal"));
}

// When the fixed discounts cannot be read the dialog must still open with its built-in choices, so
// a manual discount stays possible.
TEST_F(Kassa, KortingskiezerZonderVasteKortingen)
{
    LogIn();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("KortingSoort"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("weg")));
    Maak();
    kassa->Laad();
    Klik(kassa->FProductToevoegen);
    Klik(kassa->FKortingKnop);
    auto* venster = vorm.findChild<TKvlVenster*>();
    ASSERT_NE(venster, nullptr);
    auto* keuze = venster->Kaart()->findChild<QComboBox*>();
    // Without fixed discounts there is no index 3 to start on, and the dialog starts on the manual
    // percentage instead.
    EXPECT_EQ(keuze->count(), 3);
    EXPECT_EQ(keuze->currentIndex(), 1);
    EXPECT_TRUE(dialogen.empty()) << "a failed read says nothing";
    // Choice 2 is an amount per piece. 50,00 off an article of 7,95 stops at 0,00, while the
    // description keeps the amount that was typed.
    keuze->setCurrentIndex(2);
    venster->Kaart()->findChild<QLineEdit*>()->setText(QStringLiteral("50"));
    for (auto* k : venster->Kaart()->findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("OK"))
            Klik(k);
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(0), QStringLiteral("Cr\u00E8me (\u20AC 50,00 korting)"));
    EXPECT_EQ(Rijen(kassa->FGrid)[0].value(2), QStringLiteral("0,00")) << "never below 0";
}

// Beside the 250-px side menu of a 1400-px window the bottom bar keeps one
// line: "Cadeaubon verkopen..." beside "Afrekenen", a four-digit total whole.
TEST_F(Kassa, OnderbalkPastOpEenRegelNaastHetMenu)
{
    LogIn();
    // Set before Maak, so the bar is built at the width that remains beside the menu: 1150 pixels.
    vorm.resize(1400 - 250, 860);
    Maak();
    QPushButton *cadeau = nullptr, *afrekenen = nullptr;
    for (auto* k : ouder->findChildren<QPushButton*>()) {
        if (k->text() == QStringLiteral("Cadeaubon verkopen..."))
            cadeau = k;
        if (k->text() == QStringLiteral("Afrekenen"))
            afrekenen = k;
    }
    ASSERT_TRUE(cadeau && afrekenen);
    // Equal tops mean the two buttons share one line; the next check makes sure that the left one
    // ends before the right one begins.
    EXPECT_EQ(cadeau->y(), afrekenen->y()) << "the bar wrapped";
    EXPECT_LE(cadeau->geometry().right(), afrekenen->x()) << "the buttons overlap";
    EXPECT_GE(cadeau->height(), 30);
    // The caption at the button's own font plus 8 pixels must fit, otherwise the text would be cut
    // off.
    for (auto* k : {cadeau, kassa->FAantalKnop, kassa->FKortingKnop})
        EXPECT_GE(k->width(), k->fontMetrics().horizontalAdvance(k->text()) + 8) << k->text().toStdString();
    // Puts the long amount straight into the label, then compares the room it has with the room
    // the new text asks for.
    kassa->FLblTotaal->setText(QStringLiteral("Totaal: \u20AC 9.999,99"));
    EXPECT_GE(kassa->FLblTotaal->width(), kassa->FLblTotaal->sizeHint().width());
}

// The screen area at 1400 x 860 is 1150 by 780 and reaches down to the
// status bar. The 50-px bottom bar lies on the screen's bottom edge, the
// total inside its 8-px padding at the right end; the window's round help
// button floats above the bar (the main window's tests).
TEST_F(Kassa, DeOnderbalkLigtOpDeOnderrand)
{
    LogIn();
    vorm.resize(1150, 780);
    Maak();
    // Lets the layout settle; before that the positions would not be the final ones.
    QApplication::processEvents();
    const QRect totaal(kassa->FLblTotaal->mapTo(&vorm, QPoint(0, 0)), kassa->FLblTotaal->size());
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge. The
    // label must end at 780 - 8 = 772.
    EXPECT_EQ(totaal.bottom() + 1, 780 - 8);
    // Horizontally the label ends at 1150 - 8 - 12 = 1130, measured in the same way.
    EXPECT_EQ(totaal.right() + 1, 1150 - 8 - 12);
}

// Separates two ways of emptying. WisBon drops the lines and the invoice date but keeps client,
// location and payment method; the button asks first when there are lines and also lets go of the
// client.
TEST_F(Kassa, NieuweBonEnWisBon)
{
    LogIn();
    Maak();
    kassa->Laad();
    Klik(kassa->FNieuweBon);
    EXPECT_TRUE(dialogen.empty()) << "an empty receipt asks nothing";
    kassa->ZetKlant(12, QStringLiteral("Piet Jansen"));
    EXPECT_EQ(kassa->FLblKlant->text(), QStringLiteral("Klant: Piet Jansen"));
    Klik(kassa->FProductToevoegen);
    // Location, payment method and date are moved away from their starting values, so it shows
    // below which of them WisBon puts back.
    kassa->FLocatie->setCurrentIndex(1);
    kassa->FBetaalwijze->setCurrentIndex(2);
    kassa->FDatum->setDate(QDate(2024, 2, 1));
    EXPECT_TRUE(kassa->FDatumVink->isChecked());

    Antwoord(false);
    Klik(kassa->FNieuweBon);
    ASSERT_EQ(dialogen.size(), 1u);
    EXPECT_EQ(dialogen[0].soort, KvlDialoog::Soort::Vraag);
    EXPECT_EQ(dialogen[0].tekst, QStringLiteral("De huidige bon wissen (niet afgerekend en niet geparkeerd)?"));
    // After a "no" the line is still there.
    EXPECT_EQ(Rijen(kassa->FGrid).size(), 1u);

    kassa->WisBon();
    EXPECT_TRUE(Rijen(kassa->FGrid).empty());
    EXPECT_EQ(kassa->KlantId(), 12);
    EXPECT_EQ(kassa->FLocatie->currentIndex(), 1);
    EXPECT_EQ(kassa->FBetaalwijze->currentIndex(), 2);
    // Changing the date normally ticks the box, as shown above. WisBon sets the date back to today
    // and must still end with the box unticked.
    EXPECT_FALSE(kassa->FDatumVink->isChecked());
    EXPECT_EQ(kassa->FDatum->date(), Klok::Vandaag());
    // With the box unticked the screen reports an invalid date instead of today's.
    EXPECT_FALSE(kassa->FactuurDatum().isValid());

    // A line is needed again, because an empty receipt is renewed without a question and the
    // answer would not be used.
    Klik(kassa->FProductToevoegen);
    Antwoord(true);
    Klik(kassa->FNieuweBon);
    EXPECT_TRUE(Rijen(kassa->FGrid).empty());
    EXPECT_EQ(kassa->KlantId(), 0);
    EXPECT_EQ(kassa->FLblKlant->text(), QStringLiteral("Klant: (kies eerst een klant)"));
}

// ---- stock location ----

const char* const DrieLocaties = R"([
 {"Id":11,"Naam":"Salon","VestigingNaam":"Salon","Hoofdlocatie":false,"Actief":true},
 {"Id":12,"Naam":"Bus","VestigingNaam":"Centrum","MedewerkerNaam":"Ans","Hoofdlocatie":true,"Actief":true},
 {"Id":13,"Naam":"Magazijn","VestigingNaam":"Centrum","Hoofdlocatie":false,"Actief":true}])";

// The picker for the stock location exists when the user's role may read the locations and there
// is more than one to choose from.
TEST_F(Kassa, VoorraadkeuzeNaarRechtEnAantal)
{
    struct G {
        const char* Rol;
        const char* Lijst;
        bool Keuze;
    };
    // None, one, three, and three for a role without the right. The "gast" case must not even send
    // the request.
    for (const G& g : {G{"admin", "[]", false}, G{"admin", R"([{"Id":11,"Naam":"Salon"}])", false},
                       G{"balie", DrieLocaties, true}, G{"gast", DrieLocaties, false}}) {
        SCOPED_TRACE(std::string(g.Rol) + " " + g.Lijst);
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("voorraad/Locaties"), TNepAntwoord::Waarde(QByteArray(g.Lijst)));
        LogIn(QString::fromUtf8(g.Rol));
        Maak();
        kassa->Laad();
        // FVoorraad stays null when there is nothing to choose, so code that uses it has to check
        // for that.
        EXPECT_EQ(kassa->FVoorraad != nullptr, g.Keuze);
        EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("voorraad/Locaties")).size(),
                  QString::fromUtf8(g.Rol) == u"gast" ? 0u : 1u);
        if (kassa->FVoorraad) {
            EXPECT_TRUE(kassa->FVoorraad->isVisible());
            EXPECT_EQ(Items(kassa->FVoorraad),
                      (QStringList{QStringLiteral("Salon"), QStringLiteral("Bus (aan huis: Ans)"),
                                   QStringLiteral("Magazijn (Centrum)")}));
            EXPECT_EQ(kassa->GekozenVoorraadLocatie(), 12) << "the main location";
            EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("voorraad/Locaties")).at(0).QueryWaarde(
                          QStringLiteral("AlleenActief")),
                      QStringLiteral("true"));
        } else {
            // 0 stands for no location chosen.
            EXPECT_EQ(kassa->GekozenVoorraadLocatie(), 0);
        }
        kassa->Laad();
        EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("voorraad/Locaties")).size(),
                  QString::fromUtf8(g.Rol) == u"gast" ? 0u : 1u)
            << "asked once";
        // Removes this round's screen before the next login and screen, so that two never stand on
        // the same parent.
        kassa.reset();
    }
    EXPECT_TRUE(dialogen.empty());
}

// Follows who decides on the stock location: the server proposes one when the date changes and a
// client is known, until the user picks one; clearing the receipt ends that choice.
TEST_F(Kassa, VoorstelVanDeServer)
{
    // Fixes today at 1 March 2024 for as long as this object lives, so that the proposal without
    // an own invoice date has a known date.
    TVasteKlok klok(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    LogIn();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("voorraad/Locaties"), TNepAntwoord::Waarde(QByteArray(DrieLocaties)));
    // Shared with the server's handler, which reads it at each request. A positive value is the id
    // to propose, a negative one makes the request fail.
    std::atomic<int> voorstel{13};
    server.Route(QStringLiteral("GET"), QStringLiteral("voorraad/LocatieVoorVerkoop"), [&voorstel](const TOpgenomenVerzoek&) {
        if (voorstel < 0)
            return TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("weg"));
        return TNepAntwoord::Json(200, QStringLiteral(R"({"Id":%1,"Naam":"x"})").arg(voorstel.load()).toUtf8());
    });
    Maak();
    kassa->Laad();
    ASSERT_NE(kassa->FVoorraad, nullptr);
    // no client: no proposal
    kassa->FDatum->setDate(QDate(2024, 2, 20));
    EXPECT_TRUE(kassa->FDatumVink->isChecked()) << "a change of the date ticks the box";
    EXPECT_TRUE(Naar(QStringLiteral("GET"), QStringLiteral("voorraad/LocatieVoorVerkoop")).empty());

    kassa->ZetKlant(21, QStringLiteral("Piet"));
    kassa->FDatum->setDate(QDate(2024, 2, 21));
    auto vragen = Naar(QStringLiteral("GET"), QStringLiteral("voorraad/LocatieVoorVerkoop"));
    // Setting the client asked nothing by itself: the one request found carries the date that was
    // set after it.
    ASSERT_EQ(vragen.size(), 1u) << "one proposal per change";
    EXPECT_EQ(vragen[0].QueryWaarde(QStringLiteral("KlantId")), QStringLiteral("21"));
    // Compares the day and leaves the rest of the value free.
    EXPECT_TRUE(vragen[0].QueryWaarde(QStringLiteral("Datum")).startsWith(QStringLiteral("2024-02-21"))) ;
    EXPECT_EQ(vragen[0].QueryWaarde(QStringLiteral("MedewerkerId")), QStringLiteral("3"));
    EXPECT_EQ(kassa->GekozenVoorraadLocatie(), 13);
    EXPECT_FALSE(kassa->VoorraadGekozen()) << "a proposal is not the user's choice";
    EXPECT_EQ(kassa->FactuurDatum(), QDate(2024, 2, 21));

    // unticking: today; an unknown id and failures leave the picker
    voorstel = 11;
    // Unticking is a change of the invoice date too, back to the fixed today, and so brings a new
    // proposal.
    kassa->FDatumVink->setChecked(false);
    vragen = Naar(QStringLiteral("GET"), QStringLiteral("voorraad/LocatieVoorVerkoop"));
    ASSERT_EQ(vragen.size(), 2u);
    EXPECT_TRUE(vragen[1].QueryWaarde(QStringLiteral("Datum")).startsWith(QStringLiteral("2024-03-01")));
    EXPECT_EQ(kassa->GekozenVoorraadLocatie(), 11);
    // 99 is none of the three ids in the picker, so the proposal cannot be shown and the earlier
    // 11 stays.
    voorstel = 99;
    kassa->FDatumVink->setChecked(true);
    EXPECT_EQ(kassa->GekozenVoorraadLocatie(), 11);
    voorstel = -1;
    kassa->FDatum->setDate(QDate(2024, 2, 22));
    EXPECT_EQ(kassa->GekozenVoorraadLocatie(), 11);
    EXPECT_TRUE(dialogen.empty()) << "failures are silent";

    // the user's choice holds until the receipt is cleared
    kassa->FVoorraad->setCurrentIndex(1);
    EXPECT_TRUE(kassa->VoorraadGekozen());
    // The number of requests so far; it has to be the same after the next change of date, since a
    // chosen location is no longer up for proposal.
    const size_t voor = Naar(QStringLiteral("GET"), QStringLiteral("voorraad/LocatieVoorVerkoop")).size();
    voorstel = 13;
    kassa->FDatum->setDate(QDate(2024, 2, 23));
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("voorraad/LocatieVoorVerkoop")).size(), voor);
    EXPECT_EQ(kassa->GekozenVoorraadLocatie(), 12);
    kassa->WisBon();
    EXPECT_FALSE(kassa->VoorraadGekozen());
    EXPECT_EQ(kassa->GekozenVoorraadLocatie(), 12) << "the picker itself stays";
    // The client is kept by WisBon and the user's choice is no longer in force, so the date going
    // back to today could have asked for a proposal; the count shows that it did not.
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("voorraad/LocatieVoorVerkoop")).size(), voor)
        << "clearing moves the date without a proposal";
}

} // namespace

// ---- from the menu of the main window ----

namespace {

// Fixture for the checkout inside the real main window. The window makes the screen itself,
// through the makers that RegistreerKassa sets, so there is no Maak or Laad here.
class KassaInHoofdvenster : public KassaOmgeving {
protected:
    void TearDown() override
    {
        // The window with its screens goes first. The makers are then emptied by name, because
        // they are set outside the fixture and would otherwise still be there for a later test.
        venster.reset();
        ZetSchermMaker(QStringLiteral("TFmxKassa"), {});
        ZetSchermMaker(QStringLiteral("TFmxKasboek"), {});
        KassaOmgeving::TearDown();
    }
    std::unique_ptr<TFrmMainFmx> venster;
};

// In the main window a key press can be claimed by the window before the screen sees it. The test
// goes through login and menu like a user and checks that Enter and Esc still reach the scan box.
TEST_F(KassaInHoofdvenster, ScanvakHoudtEnterEnEsc)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Schrijf"), TNepAntwoord::Leeg(204));
    Entiteiten("BehandelingType", Types);
    Entiteiten("Product", Producten);
    // Makes the checkout known before the window exists; the menu choices below depend on it.
    RegistreerKassa();
    venster = std::make_unique<TFrmMainFmx>();
    venster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(venster.get()));
    // The login goes through the real login screen, so the server needs a full answer. The two raw
    // strings join into one JSON object; the empty MfaStap lets the login finish in one step.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Json(200, R"({"Token":"tok-1","VolledigeNaam":"Ans de Vries","Rol":"admin",)"
                                            R"("MedewerkerId":3,"MfaStap":"","MfaTicket":""})"));
    auto* login = qobject_cast<TFmxInlogEenvoudig*>(venster->Login());
    ASSERT_TRUE(login);
    login->FGebruiker->setText(QStringLiteral("ans"));
    login->FWachtwoord->setText(QStringLiteral("geheim-1"));
    QTest::mouseClick(login->FKnop, Qt::LeftButton);
    Verwerk();
    ASSERT_TRUE(venster->App()->isVisible());
    venster->Menu()->Kies(QStringLiteral("kassa"));
    Verwerk();
    // Finds the screen by its menu key. The cast gives null both when there is no screen and when
    // it is of another type.
    auto* kassa = qobject_cast<TFmxKassa*>(venster->Object(QStringLiteral("kassa")));
    ASSERT_NE(kassa, nullptr);
    // Nothing in this test calls Laad: choosing the screen in the menu has loaded it.
    EXPECT_TRUE(kassa->Geladen());
    kassa->FScan->setFocus();
    QTest::keyClicks(kassa->FScan, QStringLiteral("8710"));
    QTest::keyClick(kassa->FScan, Qt::Key_Return);
    Verwerk();
    EXPECT_EQ(kassa->FLblScan->text(), QStringLiteral("Cr\u00E8me toegevoegd"));
    // Leaves unfinished text in the box, so that Esc has something to clear. It must also wipe the
    // message of the scan before.
    QTest::keyClicks(kassa->FScan, QStringLiteral("xyz"));
    QTest::keyClick(kassa->FScan, Qt::Key_Escape);
    Verwerk();
    EXPECT_EQ(kassa->FScan->text(), QString()) << "Esc reached the scan box";
    EXPECT_EQ(kassa->FLblScan->text(), QString());
    // Esc emptied the box without leaving the checkout.
    EXPECT_EQ(venster->Huidig()->Sleutel, QStringLiteral("kassa"));

    venster->Menu()->Kies(QStringLiteral("kasboek"));
    Verwerk();
    // The cash book can be opened after the same RegistreerKassa call, which is why TearDown
    // empties two makers.
    EXPECT_NE(qobject_cast<TFmxKasboek*>(venster->Object(QStringLiteral("kasboek"))), nullptr);
}

} // namespace
