// The bank screen on the fake server: the load and what it shows, the
// account switch, statuses, the link dialog and its consent address, the
// fetch in the background and the split dialog as it reaches the server.

#include "BoekSchermProef.h"
#include "KopMaat.h"
#include "LekkeLijn.h"
#include "MuisGebaren.h"
#include "NepServer.h"
#include "TestJson.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxBank.h"
#include "uKlok.h"
#include "uKvlRapport.h"
#include "uKvlVenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QUrl>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "Wachten.h"


namespace {

// Four transactions on account 4, one for each case the tests need: 11 is open with a proposal, 12
// and 13 are open without one, and 14 is matched and has amount zero. Later tests change the match
// by replacing a piece of this very text, so another spelling or field order would leave those
// replacements without effect.
const QByteArray Transacties =
    R"J({"value":[)J"
    R"J({"Id":11,"RekeningId":4,"RekeningIban":"NL91ABNA0417164300","Boekdatum":"2026-12-01T00:00:00","Bedrag":10,)J"
    R"J("TegenIban":"NL20INGB0001234567","TegenNaam":"J. Jansen","Omschrijving":"Factuur F12","Betalingskenmerk":"",)J"
    R"J("Status":"nieuw","Opmerking":"pin","Koppeling":"","VoorstelSoort":"factuur","VoorstelTekst":"F12","VoorstelScore":90,)J"
    R"J("AfgeletterdDoor":""},)J"
    R"J({"Id":12,"RekeningId":4,"RekeningIban":"NL91ABNA0417164300","Boekdatum":"2026-12-02T00:00:00","Bedrag":-2.5,)J"
    R"J("TegenIban":"","TegenNaam":"Bank","Omschrijving":"Kosten","Status":"nieuw","Opmerking":"","Koppeling":"",)J"
    R"J("VoorstelSoort":"","AfgeletterdDoor":""},)J"
    R"J({"Id":13,"RekeningId":4,"RekeningIban":"NL91ABNA0417164300","Boekdatum":"2026-12-03T00:00:00","Bedrag":-100,)J"
    R"J("TegenIban":"","TegenNaam":"Voetzorg BV","Omschrijving":"Inkopen","Status":"nieuw","Opmerking":"","Koppeling":"",)J"
    R"J("VoorstelSoort":"","AfgeletterdDoor":""},)J"
    R"J({"Id":14,"RekeningId":4,"RekeningIban":"NL91ABNA0417164300","Boekdatum":"2026-12-04T00:00:00","Bedrag":0,)J"
    R"J("TegenIban":"","TegenNaam":"Nul","Omschrijving":"","Status":"nieuw","Opmerking":"","Koppeling":"Factuur F9",)J"
    R"J("VoorstelSoort":"","AfgeletterdDoor":"automatisch"}]})J";

// Fixture for the bank screen with a full set of good answers. A test calls Laad itself, and
// replaces single answers on the server before the step that should meet them. The record of
// requests and the list of dialogs keep growing, so tests clear both right before the action they
// check.
class BankScherm : public TBoekSchermProef<TFmxBank> {
protected:
    // The hooks and the session come first and the screen last, so that whatever the screen asks
    // while it is built finds its answers ready.
    void SetUp() override
    {
        Begin();
        VangOpenen();
        // The bank codes have uneven spaces and capitals on purpose of the link dialog's test,
        // which expects three tidy entries from them; the line break in Melding has to come out as
        // a separator on the status line.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Status"),
                        TNepAntwoord::Json(200, R"J({"Geconfigureerd":true,"Omgeving":"sandbox",)J"
                                                R"J("Melding":"Proefomgeving\r\n2 koppelingen","Banken":"rabobank, ING,abnamro"})J"));
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/AutomatischAfletteren"),
                        TNepAntwoord::Json(200, R"J({"value":true})J"));
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Koppelingen"),
                        TNepAntwoord::Json(200, R"J({"value":[{"Id":5,"Bank":"rabobank","Omschrijving":"Zakelijk",)J"
                                                R"J("Status":"ACTIEF","LaatsteSync":"2026-12-14T07:05:00","ToegangTot":"2027-03-01T00:00:00",)J"
                                                R"J("LaatsteFout":"Time-out bij de bank"},)J"
                                                R"J({"Id":6,"Bank":"ing","Omschrijving":"Spaar","Status":"wacht","LaatsteFout":""}]})J"));
        // One active account with 1500.25 and one inactive with -200, so the total of 1300.25
        // shows that an inactive account counts too.
        ZetRekeningen(R"J({"value":[{"Id":4,"KoppelingId":5,"Iban":"NL91ABNA0417164300","Naam":"Praktijk","Saldo":1500.25,)J"
                      R"J("Actief":true,"AantalNieuw":3},{"Id":8,"KoppelingId":5,"Iban":"NL02RABO0123456789","Naam":"Spaar",)J"
                      R"J("Saldo":-200,"Actief":false,"AantalNieuw":0}]})J");
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Transacties"), TNepAntwoord::Json(200, Transacties));
        server.ZetEntiteiten(QStringLiteral("Grootboekrekening"),
                             {J(R"J({"Id":42,"Nummer":"4400","Naam":"Bankkosten","Soort":"rsKosten","Actief":true})J")});
        for (const char* p : {"bank/ZetRekeningActief", "bank/ZetTransactieStatus", "bank/ZetAutomatischAfletteren"})
            server.Antwoord(QStringLiteral("POST"), U8(p), TNepAntwoord::Leeg());
        ToonScherm();
    }
    // The fetch answers {"value": tekst} once the delay has passed and its
    // gate ("ophalen", open unless closed) is open.
    void TraagOphalen(const QByteArray& tekst, int ms)
    {
        // The route builds a new answer for each request. It captures by value because it stays on
        // the server after this call has ended. The text goes into the JSON as it is, so it must
        // hold nothing that needs escaping.
        server.Route(QStringLiteral("POST"), QStringLiteral("bank/Synchroniseer"), [tekst, ms](const TOpgenomenVerzoek&) {
            TNepAntwoord a = TNepAntwoord::Json(200, R"J({"value":")J" + tekst + R"J("})J");
            a.VertragingMs = ms;
            a.Sluis = QStringLiteral("ophalen");
            return a;
        });
    }
    void ZetRekeningen(const QByteArray& json)
    {
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Rekeningen"), TNepAntwoord::Json(200, json));
    }
    // Clicks a cell of the row with this id. The column is counted without the grid's own leading
    // columns, which Off() adds; the version in the base class clicks the very first column, where
    // the check box is. A missing row ends this helper and marks the test as failed, but the test
    // itself runs on.
    void KiesRij(TKvlGrid* g, int id, int kolom = 0)
    {
        const int r = g->ProxyRijVan(id);
        ASSERT_GE(r, 0);
        const QRect vak = g->Grid()->visualRect(g->Proxy()->index(r, kolom + g->Off()));
        QTest::mouseClick(g->Grid()->viewport(), Qt::LeftButton, {}, vak.center());
    }
    // The check box sits in the grid's first column.
    void Vink(TKvlGrid* g, int id) { TBoekSchermProef::KiesRij(g, id); }
    // Opens the button's menu and picks the item at index i.
    void Menu(QPushButton* knop, int i)
    {
        QTest::mouseClick(knop, Qt::LeftButton);
        QMenu* m = KvlHuidigMenu();
        ASSERT_NE(m, nullptr);
        // Items are found by their stored number and not by their place. A separator without a
        // number would read as 0, so without the second condition item 0 could turn out to be a
        // separator.
        for (QAction* a : m->actions())
            if (a->data().toInt() == i && !a->isSeparator()) {
                a->trigger();
                m->close();
                // Handles what the choice and the closing of the menu left in the event queue, so
                // the caller can check the result at once.
                QApplication::processEvents();
                return;
            }
        FAIL() << "geen menu-item " << i;
    }
    // One message: the action's words and then the server's message.
    void EenFout(const char* begin, const char* bericht) const
    {
        // Counts the dialogs since the list was last cleared, so a caller clears it before the
        // action. The exact count also guards the index below.
        ASSERT_EQ(dialogen.size(), 1) << dialogen.join(u'|').toStdString();
        EXPECT_TRUE(dialogen[0].startsWith(U8(begin))) << dialogen[0].toStdString();
        EXPECT_TRUE(dialogen[0].endsWith(U8(bericht))) << dialogen[0].toStdString();
    }
    // Two purchase invoices of 60.00: I-7 in the proposal (with this
    // amount), I-9 not.
    void ZetKandidaten(int voorstel)
    {
        // The proposal amount decides how the first line starts: with 0 the dialog assigns the
        // whole 60.00, with 25 it keeps 25.00. Two invoices of 60 against a transaction of 100
        // means that they cannot both be assigned in full.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Kandidaten"),
                        TNepAntwoord::Json(200, QByteArray(R"J({"value":[)J"
                                                           R"J({"Soort":"inkoop","Id":7,"Score":80,"Tekst":"Inkoop I-7","Bedrag":60,)J"
                                                           R"J("Datum":"2026-11-20T00:00:00","InVoorstel":true,"VoorstelBedrag":)J")
                                                    + QByteArray::number(voorstel)
                                                    + R"J(},{"Soort":"inkoop","Id":9,"Score":60,"Tekst":"Inkoop I-9","Bedrag":60,)J"
                                                      R"J("Datum":"2026-11-25T00:00:00","InVoorstel":false,"VoorstelBedrag":0}]})J"));
    }
    // Opens the split dialog of a transaction with Enter; its grid.
    TKvlGrid* OpenVerdeling(int transactie)
    {
        // The click lands beside the check box, so the transaction is chosen and not ticked; Enter
        // then opens it. The result is null when no dialog is on screen, so callers test it before
        // use.
        KiesRij(scherm->GTrans(), transactie);
        QTest::keyClick(scherm->GTrans()->Grid(), Qt::Key_Return);
        // The one on screen: a closed dialog may not be deleted yet.
        for (auto* x : vorm.findChildren<TKvlGrid*>())
            if (x->Naam() == QStringLiteral("bank-verdeling") && x->isVisible())
                return x;
        return nullptr;
    }
    // The POSTs to one path in order of arrival, as copies, so a caller may clear the server's
    // record and still read them.
    std::vector<TOpgenomenVerzoek> Posts(const QString& pad) const
    {
        std::vector<TOpgenomenVerzoek> r;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == QStringLiteral("POST") && v.Pad == TNepServer::Prefix() + u'/' + pad)
                r.push_back(v);
        return r;
    }

    // A member is constructed before SetUp runs, so the time is fixed before the screen is made.
    // The print test relies on it: it sets no dates and expects the period 15-09-2026 to
    // 15-12-2026.
    TVasteKlok klok{QDateTime(QDate(2026, 12, 15), QTime(9, 0))};
};

// One load from which the requests, the status line, the three grids with their totals and the
// account filter are checked against the fixture's answers. At the end come two clicks, to tell
// what the user sets from what the load sets.
TEST_F(BankScherm, LoadsInOrderAndShowsWhatCame)
{
    // The screen made before the clock was pinned: dates as the user sets them.
    scherm->DtVan()->setDate(QDate(2026, 9, 15));
    scherm->DtTot()->setDate(QDate(2026, 12, 15));
    // Cleared after the dates are set, as a changed date may itself send a request and the list
    // below must hold the load alone.
    server.WisVerzoeken();
    scherm->Laad();
    // The exact list fixes both the order and the number: filling the account filter during the
    // load must not fetch the transactions a second time.
    EXPECT_EQ(Paden(), (QStringList{U8("GET bank/Status"), U8("GET bank/AutomatischAfletteren"),
                                    U8("GET bank/Koppelingen"), U8("GET bank/Rekeningen"), U8("GET bank/Transacties")}));
    EXPECT_TRUE(scherm->VkAuto()->isChecked());
    // The load ticks the box from the server's answer; that tick must not be written back as if
    // the user had made it.
    EXPECT_TRUE(Posts(QStringLiteral("bank/ZetAutomatischAfletteren")).empty());
    EXPECT_EQ(scherm->LblStatus()->text(), U8("Proefomgeving   ·   2 koppelingen"));
    EXPECT_EQ(scherm->LblStatus()->Kleur(), 0xFFE07000u);
    // The transactions come last in the order checked above, so back() is their request.
    // RekeningId 0 stands for all accounts.
    const auto t = server.Verzoeken().back();
    EXPECT_EQ(t.QueryWaarde(QStringLiteral("RekeningId")), U8("0"));
    EXPECT_EQ(t.QueryWaarde(QStringLiteral("StatusFilter")), U8("nieuw"));
    EXPECT_EQ(t.QueryWaarde(QStringLiteral("VanDatum")), U8("2026-09-15"));
    EXPECT_EQ(t.QueryWaarde(QStringLiteral("TotDatum")), U8("2026-12-15"));

    // The codes and statuses of the server come out as words for the user: "wacht" becomes "Wacht
    // op toestemming". The second link has no LaatsteSync, and its cell stays empty.
    EXPECT_EQ(Kolom(scherm->GKop(), 0), (QStringList{U8("Rabobank"), U8("ING")}));
    EXPECT_EQ(Kolom(scherm->GKop(), 2), (QStringList{U8("Actief"), U8("Wacht op toestemming")}));
    EXPECT_EQ(Kolom(scherm->GKop(), 3), (QStringList{U8("14-12-2026 07:05"), QString()}));
    EXPECT_EQ(Kolom(scherm->GRek(), 0), (QStringList{U8("NL91 ABNA 0417 1643 00"), U8("NL02 RABO 0123 4567 89")}));
    EXPECT_EQ(Kolom(scherm->GRek(), 4), (QStringList{U8("☑ ja"), U8("☐ nee")}));
    EXPECT_EQ(Totaal(scherm->GRek()), (QStringList{U8("Totaal"), QString(), U8("€ 1.300,25"), QString(), QString()}));
    // One entry for all accounts and then the two accounts, so index 1 is account 4 and index 2 is
    // account 8; the tests below count on these places.
    EXPECT_EQ(scherm->CbRekening()->count(), 3);
    EXPECT_EQ(scherm->CbRekening()->itemText(1), U8("NL91 ABNA 0417 1643 00 Praktijk"));
    // The same column shows a proposal with its score or, once matched, what the match is with and
    // who made it. Transactions 12 and 13 have neither.
    EXPECT_EQ(Kolom(scherm->GTrans(), 6), (QStringList{U8("Voorstel: F12  (90%)"), QString(), QString(),
                                                       U8("Factuur F9  (automatisch)")}));
    // Money in is 10.00, money out 2.50 + 100.00 = 102.50, and together that is -92.50. The
    // transaction of zero counts among the four but adds to neither side. Off() skips the grid's
    // leading columns.
    EXPECT_EQ(Totaal(scherm->GTrans()).mid(scherm->GTrans()->Off(), 5),
              (QStringList{U8("4 mutaties"), QString(), U8("bij € 10,00"), U8("af € 102,50"), U8("€ -92,50")}));
    EXPECT_EQ(scherm->GTrans()->InfoLabel()->text(), MutatieInfo(nullptr));
    EXPECT_TRUE(dialogen.isEmpty()) << dialogen.join(u'|').toStdString();

    // Choosing a link with an error shows it; the user's click on the box writes the setting.
    KiesRij(scherm->GKop(), 5);
    EXPECT_EQ(scherm->GKop()->InfoLabel()->text(), U8("Laatste fout: Time-out bij de bank"));
    // Aims 6 pixels from the left edge, at the box itself and not at the middle of the wide
    // control.
    QTest::mouseClick(scherm->VkAuto(), Qt::LeftButton, {}, QPoint(6, scherm->VkAuto()->height() / 2));
    const auto zet = Posts(QStringLiteral("bank/ZetAutomatischAfletteren"));
    ASSERT_EQ(zet.size(), 1u);
    // The default true makes a missing or misnamed field fail too, since false is expected.
    EXPECT_EQ(zet[0].Json().value(QStringLiteral("Aan")).toBool(true), false);
}

// Measures the laid-out screen at the width left for it beside the menu. A third account is added
// so that the small account grid has to hold three rows and its total.
TEST_F(BankScherm, TheSmallPanesCaptionsAndTheCountFitAt1400)
{
    // 1400 less the 250-px side menu.
    vorm.resize(1150, 860);
    ZetRekeningen(R"J({"value":[{"Id":4,"KoppelingId":5,"Iban":"NL91ABNA0417164300","Naam":"Praktijk","Saldo":1,)J"
                  R"J("Actief":true,"AantalNieuw":3},{"Id":8,"KoppelingId":5,"Iban":"NL02RABO0123456789","Naam":"Spaar",)J"
                  R"J("Saldo":2,"Actief":true,"AantalNieuw":0},{"Id":9,"KoppelingId":6,"Iban":"NL20INGB0001234567",)J"
                  R"J("Naam":"Oud","Saldo":0,"Actief":false,"AantalNieuw":0}]})J");
    scherm->Laad();
    // The resize and the new rows take effect in the layout when events are handled; measuring
    // earlier could read the old widths.
    QApplication::processEvents();
    ASSERT_EQ(scherm->GRek()->Model()->rowCount(), 3);
    for (TKvlGrid* g : {scherm->GKop(), scherm->GRek(), scherm->GTrans()})
        EXPECT_EQ(AfgekapteKoppen(g), QStringList()) << g->Naam().toStdString();
    // Three accounts and their total show without scrolling.
    EXPECT_EQ(scherm->GRek()->Grid()->verticalScrollBar()->maximum(), 0);
    // The total row's count in the date column, bold as the total row is.
    QTableView* totaal = scherm->GTrans()->TotaalRij();
    // The first column after the grid's leading ones is the date column, where the count of
    // transactions stands.
    const QModelIndex cel = totaal->model()->index(0, scherm->GTrans()->Off());
    const QFont letter = cel.data(Qt::FontRole).value<QFont>();
    ASSERT_TRUE(letter.bold());
    // Measures a count of three digits, wider than the four transactions loaded here, in the
    // cell's own bold font and with 8 pixels to spare.
    EXPECT_LE(QFontMetrics(letter).horizontalAdvance(QStringLiteral("100 mutaties")) + 8, totaal->columnWidth(cel.column()));
}

// At 1400 px the transactions' account column shows a whole IBAN in groups
// of four, as every row carries one; the stretching description keeps the
// room of a short description such as "Factuur 2026-0702".
TEST_F(BankScherm, TheTransactionsAccountShowsAWholeIbanAt1400)
{
    vorm.resize(1150, 860);
    scherm->Laad();
    QApplication::processEvents();
    TKvlGrid* g = scherm->GTrans();
    ASSERT_GE(g->Model()->rowCount(), 1);
    const QModelIndex cel = g->Grid()->model()->index(0, g->Off() + 1);
    ASSERT_EQ(cel.data().toString(), QStringLiteral("NL91 ABNA 0417 1643 00"));
    // Measures with the font the cell is drawn in: its own when the model gives one, otherwise the
    // view's.
    QFont letter = g->Grid()->font();
    if (cel.data(Qt::FontRole).canConvert<QFont>())
        letter = cel.data(Qt::FontRole).value<QFont>();
    const QFontMetrics fm(letter);
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("NL91 ABNA 0417 1643 00")) + 8, g->Grid()->columnWidth(g->Off() + 1));
    // Makes sure that the room for the account number is not taken from the description next to
    // it.
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("Factuur 2026-0702")) + 8, g->Grid()->columnWidth(g->Off() + 3));
    EXPECT_EQ(AfgekapteKoppen(g), QStringList());
}

// Three of the five reads fail and the other two still fill their grids. Each failure shows in its
// own place: the status on its line, the setting as an unticked box, and the links in the one
// dialog.
TEST_F(BankScherm, FailedLoadsEmptyTheirListOnly)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Status"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Geen bankmodule")));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/AutomatischAfletteren"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("stuk")));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Koppelingen"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Koppelingen weg")));
    scherm->Laad();
    EXPECT_EQ(scherm->LblStatus()->text(), U8("Bankstatus ophalen mislukt: Geen bankmodule"));
    EXPECT_EQ(scherm->LblStatus()->Kleur(), 0xFFC00000u);
    EXPECT_FALSE(scherm->VkAuto()->isChecked());
    EenFout("Koppelingen ophalen mislukt: ", "Koppelingen weg");
    EXPECT_EQ(scherm->GKop()->Aantal(), 0);
    // An empty list of links gives the same hint whether there are none or the read failed; the
    // dialog is what tells the difference.
    EXPECT_EQ(scherm->GKop()->InfoLabel()->text(), U8("Nog geen bank gekoppeld: klik op Rekening koppelen..."));
    EXPECT_EQ(scherm->GRek()->Aantal(), 2);
    EXPECT_EQ(scherm->GTrans()->Aantal(), 4);
    // Offline nothing is asked.
    server.WisVerzoeken();
    scherm->OpOnline = [] { return false; };
    scherm->Laad();
    // The count takes in each request of any kind, so the status must not be asked for offline
    // either.
    EXPECT_EQ(server.Aantal(), 0u);
}

// Against a server that fails every list with its error page the load
// tells it in one message, each list by name, in the user's words.
TEST_F(BankScherm, AFailingServerIsToldOnceInTheUsersWords)
{
    // The body is a web page and not the server's JSON error, so there is no message to quote and
    // the text must be made from the status code. None of the HTML may reach the user.
    TNepAntwoord pagina = TNepAntwoord::Tekst(500, "<html><body>Internal Server Error</body></html>");
    pagina.SoortInhoud = QStringLiteral("text/html");
    for (const char* p : {"bank/Status", "bank/AutomatischAfletteren", "bank/Koppelingen", "bank/Rekeningen",
                          "bank/Transacties"})
        server.Antwoord(QStringLiteral("GET"), U8(p), pagina);
    scherm->Laad();
    const QString reden = U8("De server meldt een fout (status 500).");
    EXPECT_EQ(scherm->LblStatus()->text(), U8("Bankstatus ophalen mislukt: ") + reden);
    ASSERT_EQ(dialogen.size(), 1) << dialogen.join(u'|').toStdString();
    // The failures are gathered and shown together in load order, one on each line. The status is
    // told on its own line of the screen and the setting is not named at all.
    EXPECT_EQ(dialogen[0], U8("Koppelingen ophalen mislukt: ") + reden + U8("\r\nRekeningen ophalen mislukt: ") + reden +
                               U8("\r\nMutaties ophalen mislukt: ") + reden);
    EXPECT_EQ(scherm->GKop()->Aantal(), 0);
    EXPECT_EQ(scherm->GRek()->Aantal(), 0);
    EXPECT_EQ(scherm->GTrans()->Aantal(), 0);
}

// Goes through the account grid, the filter and the search field, and counts the requests after
// each step. What matters is that each action by the user gives one reload, and that changes the
// screen makes to its own controls give none.
TEST_F(BankScherm, AccountSwitchAndFilterOnAccount)
{
    scherm->Laad();
    server.WisVerzoeken();
    // Column 4 holds the switch. Account 4 is active, so the click must ask for false; the
    // accounts are read again afterwards.
    KiesRij(scherm->GRek(), 4, 4);
    auto zet = Posts(QStringLiteral("bank/ZetRekeningActief"));
    ASSERT_EQ(zet.size(), 1u);
    EXPECT_EQ(zet[0].Json().value(QStringLiteral("RekeningId")).toInt(), 4);
    EXPECT_EQ(zet[0].Json().value(QStringLiteral("Actief")).toBool(true), false);
    EXPECT_EQ(Paden().last(), U8("GET bank/Rekeningen"));
    // A click elsewhere on the row switches nothing.
    server.WisVerzoeken();
    KiesRij(scherm->GRek(), 8, 1);
    EXPECT_TRUE(Posts(QStringLiteral("bank/ZetRekeningActief")).empty());

    // Opening an account filters on it: one reload of the transactions.
    server.WisVerzoeken();
    // Calls the grid's open handler directly. It moves the filter to index 2, and both together
    // must give a single fetch, not one for the open and one for the changed filter.
    scherm->GRek()->OnOpen(8);
    EXPECT_EQ(scherm->CbRekening()->currentIndex(), 2);
    EXPECT_EQ(Paden(), QStringList{U8("GET bank/Transacties")});
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("RekeningId")), U8("8"));

    // Refilling the filter after a reload asks nothing; a shorter list resets it.
    server.WisVerzoeken();
    // Account 8, on which the filter stood, is no longer in the list. The filter falls back to
    // index 0, and the fetch that follows must already ask for 0 and not for the account that has
    // gone.
    ZetRekeningen(R"J({"value":[{"Id":4,"Iban":"NL91ABNA0417164300","Naam":"Praktijk","Actief":true}]})J");
    scherm->Laad();
    EXPECT_EQ(Paden().count(U8("GET bank/Transacties")), 1);
    EXPECT_EQ(scherm->CbRekening()->currentIndex(), 0);
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("RekeningId")), U8("0"));

    // The search reloads on Enter only.
    server.WisVerzoeken();
    QTest::keyClicks(scherm->Zoek(), QStringLiteral("jansen"));
    // Six letters typed and no request sent: the text goes out with Enter and not with each key.
    EXPECT_EQ(server.Aantal(), 0u);
    QTest::keyClick(scherm->Zoek(), Qt::Key_Return);
    EXPECT_EQ(Paden(), QStringList{U8("GET bank/Transacties")});
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("Zoek")), U8("jansen"));
}

// Statuses are set with one POST for each transaction. The test covers the empty choice, two
// ticked rows, a failure halfway and the remark, which has its own menu item.
TEST_F(BankScherm, StatusesGoOneByOneKeepingTheRemark)
{
    scherm->Laad();
    server.WisVerzoeken();
    // Nothing checked, nothing chosen.
    Menu(scherm->KnStatus(), 0);
    EXPECT_EQ(dialogen, QStringList{U8("Kies of vink eerst een mutatie aan.")});
    EXPECT_EQ(server.Aantal(), 0u);

    // Ticked in the order 12, 11 but expected as 11, 12: the rows go out in the order of the grid.
    Vink(scherm->GTrans(), 12);
    Vink(scherm->GTrans(), 11);
    Menu(scherm->KnStatus(), 1);
    auto zet = Posts(QStringLiteral("bank/ZetTransactieStatus"));
    ASSERT_EQ(zet.size(), 2u);
    // In the grid's order, each with its own remark.
    EXPECT_EQ(zet[0].Json().value(QStringLiteral("TransactieId")).toInt(), 11);
    EXPECT_EQ(zet[0].Json().value(QStringLiteral("NieuweStatus")).toString(), U8("genegeerd"));
    // The request carries the remark next to the status, so a change of status must send along the
    // remark that was there.
    EXPECT_EQ(zet[0].Json().value(QStringLiteral("Opmerking")).toString(), U8("pin"));
    EXPECT_EQ(zet[1].Json().value(QStringLiteral("TransactieId")).toInt(), 12);
    EXPECT_EQ(zet[1].Json().value(QStringLiteral("Opmerking")).toString(), QString());
    EXPECT_TRUE(scherm->GTrans()->Aangevinkt().empty());
    // The last two requests are the reloads. The accounts are read as well, because their count of
    // new transactions changes with a status.
    EXPECT_EQ(Paden().mid(Paden().size() - 2), (QStringList{U8("GET bank/Transacties"), U8("GET bank/Rekeningen")}));

    // The first failure stops the loop; the marks are cleared all the same.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/ZetTransactieStatus"),
                    TNepAntwoord::Fout(409, QStringLiteral("X"), QStringLiteral("Al geboekt")));
    server.WisVerzoeken();
    dialogen.clear();
    Vink(scherm->GTrans(), 11);
    Vink(scherm->GTrans(), 12);
    Menu(scherm->KnStatus(), 0);
    // With two rows ticked, one POST shows that the second was not tried after the refusal of the
    // first.
    EXPECT_EQ(Posts(QStringLiteral("bank/ZetTransactieStatus")).size(), 1u);
    EenFout("Status zetten mislukt: ", "Al geboekt");
    EXPECT_TRUE(scherm->GTrans()->Aangevinkt().empty());

    // A remark for the chosen row only, trimmed, with its status.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/ZetTransactieStatus"), TNepAntwoord::Leeg());
    server.WisVerzoeken();
    dialogen.clear();
    KiesRij(scherm->GTrans(), 12);
    // The spaces around the text must be gone from the request. The status must stay "nieuw", as
    // this item changes the remark alone.
    invoer = QStringLiteral("  bankkosten nov  ");
    Menu(scherm->KnStatus(), 4);
    EXPECT_EQ(prompts.last(), U8("Opmerking bij Bank (€ -2,50):"));
    zet = Posts(QStringLiteral("bank/ZetTransactieStatus"));
    ASSERT_EQ(zet.size(), 1u);
    EXPECT_EQ(zet[0].Json().value(QStringLiteral("TransactieId")).toInt(), 12);
    EXPECT_EQ(zet[0].Json().value(QStringLiteral("NieuweStatus")).toString(), U8("nieuw"));
    EXPECT_EQ(zet[0].Json().value(QStringLiteral("Opmerking")).toString(), U8("bankkosten nov"));
}

// Presses the link dialog through with several answers of the server. A text with a web address is
// opened in the browser, any other text is shown as a message, and the dialog closes when the
// start succeeded.
TEST_F(BankScherm, LinkDialogChecksWhatComesBack)
{
    scherm->Laad();
    // One whole run: sets the answer, clears what was recorded, opens the dialog, fills it in and
    // presses the button. Everything is cleared before the dialog opens, so the checks after a
    // call see that call alone.
    auto start = [&](int bank, const char* iban, const QByteArray& antwoord) {
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/StartKoppeling"), TNepAntwoord::Json(200, antwoord));
        server.WisVerzoeken();
        dialogen.clear();
        geopend.clear();
        Klik(QStringLiteral("Rekening koppelen..."));
        auto* cb = Veld<QComboBox>(QStringLiteral("bank"));
        EXPECT_EQ(cb->count(), 3);
        EXPECT_EQ(cb->itemText(2), U8("ABN AMRO"));
        cb->setCurrentIndex(bank);
        Veld<QLineEdit>(QStringLiteral("omschrijving"))->setText(QStringLiteral("  Zakelijk  "));
        Veld<QLineEdit>(QStringLiteral("iban"))->setText(U8(iban));
        Klik(QStringLiteral("Koppelen"));
    };
    // This bank needs an account number and three spaces count as none. The dialog stays open
    // after the warning, so it is closed by hand before the next run opens a new one.
    start(2, "   ", R"J({"value":"x"})J");
    EXPECT_EQ(dialogen, QStringList{U8("Vul bij ABN AMRO het IBAN in.")});
    EXPECT_TRUE(Posts(QStringLiteral("bank/StartKoppeling")).empty());
    Klik(QStringLiteral("Annuleren"));

    start(2, " nl91 abna 0417 1643 00 ", R"J({"value":"Keur de koppeling goed in internet bankieren."})J");
    auto p = Posts(QStringLiteral("bank/StartKoppeling"));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Json().value(QStringLiteral("Bank")).toString(), U8("abnamro"));
    EXPECT_EQ(p[0].Json().value(QStringLiteral("Omschrijving")).toString(), U8("Zakelijk"));
    // The spaces are taken out and the letters made capitals before the number is sent; the
    // description loses just the spaces around it.
    EXPECT_EQ(p[0].Json().value(QStringLiteral("Iban")).toString(), U8("NL91ABNA0417164300"));
    EXPECT_EQ(dialogen, QStringList{U8("Keur de koppeling goed in internet bankieren.")});
    EXPECT_TRUE(geopend.isEmpty());
    EXPECT_EQ(Paden().last(), U8("GET bank/Koppelingen"));
    // Veld finds visible fields only, so null means that the dialog is no longer on screen.
    EXPECT_EQ(Veld<QComboBox>(QStringLiteral("bank")), nullptr);

    start(0, "", R"J({"value":"https://bank.example/t?id=1"})J");
    EXPECT_EQ(geopend, QStringList{U8("https://bank.example/t?id=1")});
    EXPECT_EQ(dialogen, QStringList{U8("De pagina van Rabobank is geopend in de browser. Geef daar toestemming; "
                                       "daarna verschijnt de koppeling hier (Vernieuwen).")});

    // Three texts that look like an address but must not be opened: one without encryption, one
    // with the scheme in capitals, and one with nothing after the scheme. Each is shown as plain
    // text instead.
    for (const char* antwoord : {"http://bank.example/t", "HTTPS://bank.example/t", "https://"}) {
        start(1, "", R"J({"value":")J" + QByteArray(antwoord) + R"J("})J");
        EXPECT_TRUE(geopend.isEmpty()) << antwoord;
        EXPECT_EQ(dialogen, QStringList{U8(antwoord)});
        EXPECT_EQ(Posts(QStringLiteral("bank/StartKoppeling"))[0].Json().value(QStringLiteral("Bank")).toString(),
                  U8("ing"));
    }

    // A refused start keeps the dialog.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/StartKoppeling"),
                    TNepAntwoord::Fout(400, QStringLiteral("X"), QStringLiteral("Bank niet bereikbaar")));
    dialogen.clear();
    Klik(QStringLiteral("Rekening koppelen..."));
    Klik(QStringLiteral("Koppelen"));
    EenFout("Koppelen kan niet worden gestart: ", "Bank niet bereikbaar");
    // The dialog is still there, so the user can try again without filling it in a second time.
    EXPECT_NE(Veld<QComboBox>(QStringLiteral("bank")), nullptr);
}

// A list of nothing but a comma and spaces must count as no banks, not as two banks without a
// name.
TEST_F(BankScherm, NoBankCodesOpensNoDialog)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Status"),
                    TNepAntwoord::Json(200, R"J({"Geconfigureerd":false,"Melding":"Niet ingesteld","Banken":" , "})J"));
    scherm->Laad();
    EXPECT_EQ(scherm->LblStatus()->Kleur(), 0xFFC00000u);
    Klik(QStringLiteral("Rekening koppelen..."));
    EXPECT_EQ(dialogen, QStringList{U8("Er is op de server nog geen bank ingesteld (tolmaren.ini). Neem contact op "
                                       "met Kravelin.")});
    EXPECT_EQ(Veld<QComboBox>(QStringLiteral("bank")), nullptr);
}

// The fetch runs on another thread while a layer covers the screen. The delay of the answer gives
// the test time to use the window in between, and KvlWachtTot handles the wait for the end.
TEST_F(BankScherm, FetchRunsInTheBackgroundBehindALayer)
{
    scherm->Laad();
    TraagOphalen("3 nieuwe mutaties", 3000);
    // Link 5 is active, so its own number must go into the request.
    KiesRij(scherm->GKop(), 5);
    server.WisVerzoeken();
    dialogen.clear();
    QElapsedTimer klok;
    klok.start();
    Klik(QStringLiteral("Nu ophalen"));
    // The click returns before the server's answer (3 s away): a click that
    // waited for it would take at least that long. The window paints and
    // takes no input meanwhile.
    EXPECT_LT(klok.elapsed(), 3000);
    ASSERT_NE(scherm->OphaalLaag(), nullptr);
    EXPECT_TRUE(scherm->OphaalLaag()->isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(vorm.grab().isNull());
    // These clicks and the Enter fall on a window covered by the layer. Had one got through, a
    // question would have been noted, or a second POST would be counted below.
    QTest::mouseClick(Knop(QStringLiteral("Verbreken")), Qt::LeftButton);
    QTest::keyClick(&vorm, Qt::Key_Return);
    EXPECT_TRUE(dialogen.isEmpty());
    QTest::mouseClick(Knop(QStringLiteral("Nu ophalen")), Qt::LeftButton);
    ASSERT_TRUE(KvlWachtTot([&] { return !scherm->Ophalen(); }));
    EXPECT_EQ(scherm->OphaalLaag(), nullptr);
    const auto syncs = Posts(QStringLiteral("bank/Synchroniseer"));
    ASSERT_EQ(syncs.size(), 1u);
    // Compares the raw body, so no other field may go along.
    EXPECT_EQ(syncs[0].Inhoud, QByteArray(R"J({"KoppelingId":5})J"));
    // mid(1) skips the POST itself; what follows is the reload, without the status and the setting
    // that a full load also reads.
    EXPECT_EQ(Paden().mid(1), (QStringList{U8("GET bank/Koppelingen"), U8("GET bank/Rekeningen"),
                                           U8("GET bank/Transacties")}));
    EXPECT_EQ(dialogen, QStringList{U8("3 nieuwe mutaties")});

    // A waiting link fetches all (0); a failure is told and reloads nothing.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/Synchroniseer"),
                    TNepAntwoord::Fout(502, QStringLiteral("Bank"), QStringLiteral("De bank reageert niet")));
    // Link 6 still waits for consent, so the request holds 0 and not 6.
    KiesRij(scherm->GKop(), 6);
    server.WisVerzoeken();
    dialogen.clear();
    Klik(QStringLiteral("Nu ophalen"));
    ASSERT_TRUE(KvlWachtTot([&] { return !scherm->Ophalen(); }));
    EXPECT_EQ(Paden(), QStringList{U8("POST bank/Synchroniseer")});
    EXPECT_EQ(server.Laatste().Inhoud, QByteArray(R"J({"KoppelingId":0})J"));
    EenFout("Ophalen mislukt: ", "De bank reageert niet");
}

// After a fetch the reloads may fail: one box tells them with the bank's answer.
TEST_F(BankScherm, AFetchWhoseReloadsFailIsToldInOneBox)
{
    // The load runs before the failing answers are set, so the failures seen below belong to the
    // reload after the fetch.
    scherm->Laad();
    TraagOphalen("2 nieuwe mutaties", 0);
    const TNepAntwoord fout = TNepAntwoord::Fout(500, QStringLiteral("Intern"), QStringLiteral("Even niet"));
    for (const char* p : {"bank/Koppelingen", "bank/Rekeningen", "bank/Transacties"})
        server.Antwoord(QStringLiteral("GET"), U8(p), fout);
    dialogen.clear();
    Klik(QStringLiteral("Nu ophalen"));
    ASSERT_TRUE(KvlWachtTot([&] { return !scherm->Ophalen(); }));
    ASSERT_EQ(dialogen.size(), 1) << dialogen.join(u'|').toStdString();
    // The failures come in the order of the reload and the bank's own answer stands last, so what
    // was fetched is not lost behind the errors.
    EXPECT_EQ(dialogen[0], U8("Koppelingen ophalen mislukt: Even niet\r\nRekeningen ophalen mislukt: Even niet\r\n"
                              "Mutaties ophalen mislukt: Even niet\r\n2 nieuwe mutaties"));
}

// The answer of a running fetch arrives after its screen has been deleted. The gate, and not a
// delay, sets the order, so the outcome does not depend on how fast the machine is.
TEST_F(BankScherm, FreeingTheScreenDuringAFetchDropsTheAnswer)
{
    scherm->Laad();
    TraagOphalen("klaar", 0);
    // Closed before the click: the server holds the answer back until the screen is gone.
    server.SluitSluis(QStringLiteral("ophalen"));
    Klik(QStringLiteral("Nu ophalen"));
    scherm.reset();
    // The answer comes once the screen has gone, and its delivery has run.
    ASSERT_TRUE(KvlWachtTot([&] { return server.WachtendBijSluis(QStringLiteral("ophalen")) == 1; }));
    server.WisVerzoeken();
    server.OpenSluis(QStringLiteral("ophalen"));
    // First the worker thread has to finish, then the event loop runs what it posted to this
    // thread. Without both steps the check could pass before the late answer had its chance.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(KvlWachtLimietMs));
    QApplication::processEvents();
    EXPECT_TRUE(dialogen.isEmpty());
    // Nothing may follow the fetch (no reload of the freed screen).
    QStringList na = Paden();
    // The POST may be recorded before or after the clearing, so it is taken out and all else must
    // be absent.
    na.removeAll(U8("POST bank/Synchroniseer"));
    EXPECT_TRUE(na.isEmpty()) << na.join(u' ').toStdString();
    // The layer is looked for in the form, which outlives the screen; one left visible would keep
    // the window blocked.
    for (auto* d : vorm.findChildren<TKvlDimLaag*>())
        EXPECT_FALSE(d->isVisible());
}

// Here the screen stays but the session ends during the fetch. The answer then belongs to a
// session that is over: no message and no reload, yet the layer must go, or the screen would stay
// covered.
TEST_F(BankScherm, ALogoutDuringAFetchDropsTheAnswer)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Json(200, R"J({"Token":"TOKEN-555","VolledigeNaam":"Ans","Rol":"admin"})J"));
    // A real login first, so that there is a session to end.
    ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("ans"), QStringLiteral("geheim")));
    scherm->Laad();
    // The answer takes 600 ms, which leaves the time to sign out before it arrives.
    TraagOphalen("klaar", 600);
    Klik(QStringLiteral("Nu ophalen"));
    TClientSession::Instance().Uitloggen();
    server.WisVerzoeken();
    ASSERT_TRUE(KvlWachtTot([&] { return !scherm->Ophalen(); }));
    EXPECT_EQ(scherm->OphaalLaag(), nullptr);
    EXPECT_TRUE(dialogen.isEmpty()) << dialogen.join(u'|').toStdString();
    // Looks for GETs alone, since signing out may send a request of its own.
    for (const auto& v : server.Verzoeken())
        EXPECT_NE(v.Methode, U8("GET")) << v.Pad.toStdString();
}

// Follows one split of 100.00 from the opening of the dialog to the request. On the way it refuses
// an incomplete split and survives a failing server, with the same lines kept in the grid.
TEST_F(BankScherm, SplitOverTwoInvoicesAndALedgerAccount)
{
    scherm->Laad();
    ZetKandidaten(0);
    server.ZetEntiteiten(QStringLiteral("Grootboekrekening"),
                         {J(R"J({"Id":42,"Nummer":"4400","Naam":"Bankkosten","Soort":"rsKosten","Actief":true})J")});
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/KoppelMeerdere"),
                    TNepAntwoord::Waarde(R"J("Gekoppeld aan 2 facturen")J"));
    // A matched transaction says so and asks nothing.
    KiesRij(scherm->GTrans(), 14);
    server.WisVerzoeken();
    scherm->GTrans()->OnOpen(14);
    EXPECT_EQ(dialogen, QStringList{U8("Deze mutatie is al afgeletterd met Factuur F9. Ontkoppel hem eerst.")});
    // What a matched transaction says comes from the row already loaded, so the server is not
    // asked.
    EXPECT_EQ(server.Aantal(), 0u);

    dialogen.clear();
    TKvlGrid* g = OpenVerdeling(13);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Veld<TKvlLabel>(QStringLiteral("mutatie"))->text(),
              U8("03-12-2026  Voetzorg BV  € -100,00\r\nInkopen"));
    EXPECT_EQ(Kolom(g, 0), (QStringList{U8("☑"), U8("☐")}));
    // The proposal has amount 0, so the line takes the whole invoice of 60.00, which leaves 40.00
    // of the 100.00.
    EXPECT_EQ(Kolom(g, 6), (QStringList{U8("€ 60,00"), QString()}));
    auto* rest = Veld<TKvlLabel>(QStringLiteral("rest"));
    EXPECT_EQ(rest->text(), U8("Nog niet verdeeld: € 40,00 (vink nog iets aan of kies een grootboekrekening)."));
    // Tick B by a click, then set A to 30 by hand.
    KiesRij(g, 2, 2);
    EXPECT_EQ(Kolom(g, 6), (QStringList{U8("€ 60,00"), U8("€ 40,00")}));
    invoer = QStringLiteral("30");
    g->OnOpen(1);
    EXPECT_EQ(prompts.last(), U8("Toewijzen aan Inkoop I-7:"));
    EXPECT_EQ(Kolom(g, 6), (QStringList{U8("€ 30,00"), U8("€ 60,00")}));
    dialogen.clear();
    Klik(QStringLiteral("Koppelen"));
    EXPECT_EQ(dialogen, QStringList{U8("Er is nog € 10,00 niet verdeeld. Vink nog een factuur aan of kies een "
                                       "grootboekrekening voor het restant.")});
    // A split with something left is stopped in the screen; the server gets no request.
    EXPECT_TRUE(Posts(QStringLiteral("bank/KoppelMeerdere")).empty());

    // A failure keeps the dialog and its state.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/KoppelMeerdere"),
                    TNepAntwoord::Fout(409, QStringLiteral("X"), QStringLiteral("Periode afgesloten")));
    // Index 1 is the ledger account 42, which takes the remaining 10.00 and makes the split
    // complete.
    Veld<QComboBox>(QStringLiteral("restant"))->setCurrentIndex(1);
    dialogen.clear();
    Klik(QStringLiteral("Koppelen"));
    EenFout("Koppelen mislukt: ", "Periode afgesloten");
    EXPECT_EQ(Kolom(g, 6), (QStringList{U8("€ 30,00"), U8("€ 60,00")}));

    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/KoppelMeerdere"),
                    TNepAntwoord::Waarde(R"J("Gekoppeld aan 2 facturen")J"));
    server.WisVerzoeken();
    dialogen.clear();
    Klik(QStringLiteral("Koppelen"));
    const auto k = Posts(QStringLiteral("bank/KoppelMeerdere"));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].Json().value(QStringLiteral("TransactieId")).toInt(), 13);
    // The amounts are texts with a decimal point, and positive although the transaction is money
    // out. They add up to 30 + 60 + 10 = 100. The ledger account is a line of its own kind, with
    // its id and not its number 4400.
    EXPECT_EQ(k[0].Json().value(QStringLiteral("RegelsJson")).toString(),
              U8(R"J([{"s":"inkoop","id":7,"b":"30.00"},{"s":"inkoop","id":9,"b":"60.00"},{"s":"rekening","id":42,"b":"10.00"}])J"));
    EXPECT_EQ(dialogen, QStringList{U8("Gekoppeld aan 2 facturen")});
    EXPECT_EQ(Paden().mid(1), (QStringList{U8("GET bank/Transacties"), U8("GET bank/Rekeningen")}));
    // The dialog may go a little after the click, so the test waits; the check below then gives
    // the verdict.
    KvlWachtTot([&] { return Veld<QComboBox>(QStringLiteral("restant")) == nullptr; });
    EXPECT_EQ(Veld<QComboBox>(QStringLiteral("restant")), nullptr);
}

// A double-click on a line, as the dialog's text promises, opens the amount
// input: the first click of it ticks or unticks the line and refills the
// grid, the double-click then asks for the amount. A proposed amount is not
// swapped for a recomputed one behind the user's back.
TEST_F(BankScherm, DoubleClickOnASplitLineAsksForItsAmount)
{
    scherm->Laad();
    ZetKandidaten(25);
    TKvlGrid* g = OpenVerdeling(13);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Kolom(g, 6), (QStringList{U8("€ 25,00"), QString()}));
    // Works out the place of the row anew at each call, as the grid is refilled in between, and
    // aims beside the check box.
    const auto dubbel = [g](int id) {
        const QRect vak = g->Grid()->visualRect(g->Proxy()->index(g->ProxyRijVan(id), 2 + g->Off()));
        KvlTestDubbelklik(g->Grid()->viewport(), vak.center());
    };
    // Counting from here shows that each gesture asks for an amount exactly once.
    const qsizetype voor = prompts.size();
    invoer = QStringLiteral("20");
    dubbel(2);
    ASSERT_EQ(prompts.size(), voor + 1);
    EXPECT_EQ(prompts.last(), U8("Toewijzen aan Inkoop I-9:"));
    EXPECT_EQ(Kolom(g, 0), (QStringList{U8("☑"), U8("☑")}));
    EXPECT_EQ(Kolom(g, 6), (QStringList{U8("€ 25,00"), U8("€ 20,00")}));
    // the proposed line: its amount is asked for, starting at the proposal
    invoer = QStringLiteral("25");
    // The first click unticks this line and the typed 25.00 ticks it again. Afterwards 100 - 25 -
    // 20 = 55.00 is left.
    dubbel(1);
    ASSERT_EQ(prompts.size(), voor + 2);
    EXPECT_EQ(prompts.last(), U8("Toewijzen aan Inkoop I-7:"));
    EXPECT_EQ(Kolom(g, 6), (QStringList{U8("€ 25,00"), U8("€ 20,00")}));
    EXPECT_EQ(Veld<TKvlLabel>(QStringLiteral("rest"))->text(),
              U8("Nog niet verdeeld: € 55,00 (vink nog iets aan of kies een grootboekrekening)."));
}

// A double-click whose amount input is cancelled leaves the line as it was
// before its first click: ticked or not, and a proposed amount kept.
TEST_F(BankScherm, ACancelledDoubleClickLeavesTheLineAsItWas)
{
    scherm->Laad();
    ZetKandidaten(25);
    TKvlGrid* g = OpenVerdeling(13);
    ASSERT_NE(g, nullptr);
    const QString rest = U8("Nog niet verdeeld: € 75,00 (vink nog iets aan of kies een grootboekrekening).");
    ASSERT_EQ(Veld<TKvlLabel>(QStringLiteral("rest"))->text(), rest);
    // From here the dialog hook answers each question with cancel.
    ja = false;
    // First the line without a tick, then the one with its proposal: the first click ticks the one
    // and unticks the other, so both ways back are tried.
    for (int id : {2, 1}) {
        const QRect vak = g->Grid()->visualRect(g->Proxy()->index(g->ProxyRijVan(id), 2 + g->Off()));
        const qsizetype voor = prompts.size();
        KvlTestDubbelklik(g->Grid()->viewport(), vak.center());
        ASSERT_EQ(prompts.size(), voor + 1) << id;
        EXPECT_EQ(Kolom(g, 0), (QStringList{U8("☑"), U8("☐")})) << id;
        EXPECT_EQ(Kolom(g, 6), (QStringList{U8("€ 25,00"), QString()})) << id;
        EXPECT_EQ(Veld<TKvlLabel>(QStringLiteral("rest"))->text(), rest) << id;
    }
    // the proposed line's input starts at its proposal
    EXPECT_EQ(waarden.last(), U8("25,00"));
}

// Covers the menu that accepts proposals and undoes matches: which of the chosen rows go to the
// server, when the split dialog follows, and when a question comes first.
TEST_F(BankScherm, AcceptSendsOpenProposalsAndUndoAsks)
{
    scherm->Laad();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/AccepteerVoorstellen"),
                    TNepAntwoord::Waarde(R"J("1 geaccepteerd. Niet gelukt: 0")J"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/Ontkoppel"), TNepAntwoord::Waarde(R"J("Terug")J"));
    // Without a proposal among the chosen.
    KiesRij(scherm->GTrans(), 12);
    Menu(scherm->KnAfl(), 1);
    EXPECT_EQ(dialogen, QStringList{U8("Er is geen voorstel om te accepteren bij de gekozen mutatie(s). Gebruik "
                                       "\"Koppelen aan...\" om zelf te kiezen.")});
    dialogen.clear();
    for (int id : {12, 11, 14})
        Vink(scherm->GTrans(), id);
    server.WisVerzoeken();
    // Of the three ticked rows, 12 has no proposal and 14 is matched, so 11 alone is sent. The ids
    // travel as one text and not as a list of numbers.
    Menu(scherm->KnAfl(), 1);
    const auto a = Posts(QStringLiteral("bank/AccepteerVoorstellen"));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].Json().value(QStringLiteral("TransactieIds")).toString(), U8("11"));
    EXPECT_EQ(dialogen, QStringList{U8("1 geaccepteerd. Niet gelukt: 0")});
    EXPECT_TRUE(scherm->GTrans()->Aangevinkt().empty());
    // Three were selected: no split dialog.
    for (auto* x : vorm.findChildren<TKvlGrid*>())
        EXPECT_NE(x->Naam(), QStringLiteral("bank-verdeling"));

    // A single transaction whose proposal did not work opens the split dialog.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("bank/Kandidaten"), TNepAntwoord::Json(200, R"J({"value":[]})J"));
    // The answer says that nothing was accepted. With one transaction chosen, the screen then
    // opens the split dialog so the user can match it by hand.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/AccepteerVoorstellen"),
                    TNepAntwoord::Waarde(R"J("0 geaccepteerd. Niet gelukt: 1")J"));
    KiesRij(scherm->GTrans(), 11);
    server.WisVerzoeken();
    Menu(scherm->KnAfl(), 1);
    EXPECT_EQ(Posts(QStringLiteral("bank/AccepteerVoorstellen"))[0].Json().value(QStringLiteral("TransactieIds")).toString(),
              U8("11"));
    EXPECT_TRUE(Paden().contains(U8("GET bank/Kandidaten")));
    // The dialog reads the ledger accounts last, after the candidates.
    EXPECT_EQ(server.Laatste().Pad, TNepServer::Prefix() + QStringLiteral("/Grootboekrekening"));
    bool open = false;
    for (auto* x : vorm.findChildren<TKvlGrid*>())
        open = open || (x->Naam() == QStringLiteral("bank-verdeling") && x->isVisible());
    EXPECT_TRUE(open);
    Klik(QStringLiteral("Annuleren"));
    // The closing dialog has to be off the screen before the next clicks, or they could land on
    // it. Visible is what counts, as a closed one may still exist for a while.
    KvlWachtTot([&] {
        for (auto* x : vorm.findChildren<TKvlGrid*>())
            if (x->Naam() == QStringLiteral("bank-verdeling") && x->isVisible())
                return false;
        return true;
    });

    // Undo: not matched, then matched with the question.
    dialogen.clear();
    KiesRij(scherm->GTrans(), 12);
    Menu(scherm->KnAfl(), 3);
    EXPECT_EQ(dialogen, QStringList{U8("Deze mutatie is niet afgeletterd.")});
    dialogen.clear();
    KiesRij(scherm->GTrans(), 14);
    server.WisVerzoeken();
    Menu(scherm->KnAfl(), 3);
    // One entry: the question. The server's answer to an undo that worked is not shown in a box.
    EXPECT_EQ(dialogen, QStringList{U8("Koppeling met Factuur F9 terugdraaien?\r\nDe betaling (en de boeking in het "
                                       "grootboek) wordt verwijderd; de factuur staat daarna weer open.")});
    const auto o = Posts(QStringLiteral("bank/Ontkoppel"));
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].Json().value(QStringLiteral("TransactieId")).toInt(), 14);
    // Transactions and accounts are both read again, since the undone transaction may count as new
    // once more.
    EXPECT_EQ(Paden().mid(1), (QStringList{U8("GET bank/Transacties"), U8("GET bank/Rekeningen")}));
}

TEST_F(BankScherm, ListMenuPrintsAndExportsAndTheRightClickMenuActs)
{
    scherm->Laad();
    QStringList geopend;
    // Takes the place of the fixture's hook for this part. A printed list arrives as a file
    // address; it is turned into a path so the file can be read below.
    const KvlOpenHaak vorigO = KvlZetOpenHaak([&](const QString& u) {
        geopend << (QUrl(u).isLocalFile() ? QUrl(u).toLocalFile() : u);
        return true;
    });
    std::vector<KvlBestandVraag> vragen;
    const QString pad = KvlNieuweTempMap() + QStringLiteral("/bank");
    // The chosen name has no extension, and the export must add ".csv" itself: the file is read
    // back under that name.
    const KvlBestandHaak vorigB = KvlZetBestandHaak([&](const KvlBestandVraag& v) {
        vragen.push_back(v);
        return pad;
    });
    auto inhoud = [](const QString& bestand) {
        QFile f(bestand);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // Chooses the first account, so the heading of the print has to name it instead of all
    // accounts.
    scherm->CbRekening()->setCurrentIndex(1);
    Menu(scherm->KnLijst(), 0);
    ASSERT_EQ(geopend.size(), 1);
    EXPECT_TRUE(inhoud(geopend[0]).contains(U8("<h1>Bankmutaties</h1><p class=\"klein\">NL91 ABNA 0417 1643 00 Praktijk · "
                                               "15-09-2026 t/m 15-12-2026</p>")));
    geopend.clear();
    Menu(scherm->KnLijst(), 1);
    ASSERT_EQ(vragen.size(), 1u);
    EXPECT_EQ(vragen[0].voorstel, U8("Bankmutaties.csv"));
    EXPECT_TRUE(inhoud(pad + QStringLiteral(".csv")).contains(U8("01-12-2026;NL91 ABNA 0417 1643 00;J. Jansen;Factuur F12;")));
    // Both hooks refer to variables of this test, so they are put back before those go out of
    // scope.
    KvlZetBestandHaak(vorigB);
    KvlZetOpenHaak(vorigO);

    // Right click: "Genegeerd" on the chosen row.
    KiesRij(scherm->GTrans(), 12);
    server.WisVerzoeken();
    const int r = scherm->GTrans()->ProxyRijVan(12);
    const QRect vak = scherm->GTrans()->Grid()->visualRect(scherm->GTrans()->Proxy()->index(r, 3));
    QTest::mouseClick(scherm->GTrans()->Grid()->viewport(), Qt::RightButton, {}, vak.center());
    QMenu* m = KvlHuidigMenu();
    ASSERT_NE(m, nullptr);
    QStringList items;
    for (QAction* a : m->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{U8("Voorstel accepteren"), U8("Koppelen aan..."), U8("Ontkoppelen"), U8("-"),
                                  U8("Verwerkt"), U8("Genegeerd"), U8("Nieuw"), U8("Opmerking...")}));
    // The separator takes place 3 in the list, so "Genegeerd" is at 5.
    m->actions().value(5)->trigger();
    m->close();
    // Waits for the request, as the chosen item may act after the menu has closed.
    KvlWachtTot([&] { return !Posts(QStringLiteral("bank/ZetTransactieStatus")).empty(); });
    const auto zet = Posts(QStringLiteral("bank/ZetTransactieStatus"));
    ASSERT_EQ(zet.size(), 1u);
    EXPECT_EQ(zet[0].Json().value(QStringLiteral("TransactieId")).toInt(), 12);
    EXPECT_EQ(zet[0].Json().value(QStringLiteral("NieuweStatus")).toString(), U8("genegeerd"));
}

// Goes through the three ways the button can end: nothing chosen, the question refused, and the
// question accepted. Between the last two only `ja` changes, so the refusal alone must have kept
// the request back.
TEST_F(BankScherm, BreakingALinkAsks)
{
    scherm->Laad();
    Klik(QStringLiteral("Verbreken"));
    EXPECT_EQ(dialogen, QStringList{U8("Kies eerst een koppeling (lijst linksboven).")});
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/VerbreekKoppeling"),
                    TNepAntwoord::Waarde(R"J("Koppeling verbroken")J"));
    KiesRij(scherm->GKop(), 5);
    dialogen.clear();
    ja = false;
    Klik(QStringLiteral("Verbreken"));
    EXPECT_EQ(dialogen, QStringList{U8("Koppeling \"Rabobank Zakelijk\" verbreken?\r\nDe mutaties blijven bewaard; "
                                       "ophalen stopt.")});
    EXPECT_TRUE(Posts(QStringLiteral("bank/VerbreekKoppeling")).empty());
    ja = true;
    dialogen.clear();
    Klik(QStringLiteral("Verbreken"));
    const auto v = Posts(QStringLiteral("bank/VerbreekKoppeling"));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Json().value(QStringLiteral("KoppelingId")).toInt(), 5);
    // The question was noted first and the server's answer after it, hence last().
    EXPECT_EQ(dialogen.last(), U8("Koppeling verbroken"));
}

} // namespace

// A sign-out while the remark input or the undo question is open frees the
// screen; the answer that follows sends nothing and touches nothing of it.
TEST_F(BankScherm, AnswerAfterTheScreenIsGoneDoesNothing)
{
    // One case for each dialog that can be open at that moment: the remark input for an open
    // transaction and the undo question for a matched one.
    const struct {
        const char* Naam;
        int Rij;
        bool Status; // the status menu, else the matching menu
        int Item;
    } gevallen[] = {{"opmerking", 12, true, 4}, {"ontkoppelen", 14, false, 3}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        // Each round needs a new screen, because the hook below deletes the one of the round
        // before.
        ToonScherm();
        scherm->Laad();
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/Ontkoppel"), TNepAntwoord::Waarde(R"J("Terug")J"));
        KiesRij(scherm->GTrans(), g.Rij);
        server.WisVerzoeken();
        // Deletes the screen inside the dialog call and then answers yes with a text. The code
        // that waited for the answer goes on with its screen gone and must notice that before it
        // uses any of it.
        const KvlDialoogHaak vorig = KvlZetDialoogHaak([this](const KvlDialoog&) {
            scherm.reset(); // signed out meanwhile
            KvlDialoogAntwoord a;
            a.ok = true;
            a.waarde = QStringLiteral("te laat");
            return a;
        });
        Menu(g.Status ? scherm->KnStatus() : scherm->KnAfl(), g.Item);
        KvlZetDialoogHaak(vorig);
        QApplication::processEvents();
        // Proves that the dialog really came up. Without it an empty list of requests could also
        // mean that the menu did nothing.
        EXPECT_FALSE(scherm) << "signed out";
        EXPECT_TRUE(Paden().isEmpty()) << Paden().join(u' ').toStdString();
    }
}

// The split's match through a link that loses answers: the server's list of
// transactions shows the match once it took the request, and the press is
// told by what it holds.
TEST_F(BankScherm, ALostAnswerOnASplitMatchesOnce)
{
    // The line sits between the client and the server and can drop an answer or a request. The
    // session is made again on the address of the line so that the traffic goes through it, while
    // the server keeps recording what gets there.
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    // Shared by the two routes, and owned by them as well: the server belongs to the fixture and
    // keeps its routes after this function has ended.
    auto gekoppeld = std::make_shared<bool>(false);
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/KoppelMeerdere"), [gekoppeld](const TOpgenomenVerzoek&) {
        *gekoppeld = true;
        return TNepAntwoord::Waarde(R"J("Gekoppeld aan 2 facturen")J");
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("bank/Transacties"), [gekoppeld](const TOpgenomenVerzoek&) {
        QByteArray lijst = Transacties;
        // Once the POST has been handled the list shows transaction 13 as matched, which is how
        // the screen can find out what became of its request.
        if (*gekoppeld)
            lijst.replace(R"J("Omschrijving":"Inkopen","Status":"nieuw","Opmerking":"","Koppeling":"")J",
                          R"J("Omschrijving":"Inkopen","Status":"nieuw","Opmerking":"","Koppeling":"Inkoop I-7, I-9")J");
        return TNepAntwoord::Json(200, lijst);
    });
    ZetKandidaten(0);
    const QString weg = U8("De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt.");
    const QString vervolg = U8(" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is.");
    // Three ways to lose the answer. In the first two the server has handled the request; in the
    // last it never got it, and the screen cannot tell that beforehand.
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NaTimeout, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(int(lek));
        *gekoppeld = false;
        // Loads again after the flag was reset, so each round starts with transaction 13 open.
        scherm->Laad();
        TKvlGrid* g = OpenVerdeling(13);
        ASSERT_NE(g, nullptr);
        KiesRij(g, 2, 2); // I-7 60,00 and I-9 40,00: the whole 100,00
        if (lek == TLek::NaTimeout) {
            // The line waits 3000 ms while the client is set to a limit of 1000 ms, so the client
            // gives up on a request that did arrive.
            lijn.ZetVertragingMs(3000);
            TClientSession::Instance().Client().ZetTimeouts(5000, 1000);
        }
        lijn.Verlies(QStringLiteral("POST"), QStringLiteral("bank/KoppelMeerdere"), lek);
        server.WisVerzoeken();
        dialogen.clear();
        Klik(QStringLiteral("Koppelen"));
        // The wide limits come back before anything else is sent, so a second press is not cut off
        // by the delay still set on the line.
        TClientSession::Instance().Client().ZetTimeouts(20000, 120000);
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_TRUE(Posts(QStringLiteral("bank/KoppelMeerdere")).empty());
            // The check finds the transaction still open, so the screen reports the lost
            // connection and promises to look first at the next attempt.
            EXPECT_EQ(dialogen, QStringList{U8("Koppelen mislukt: ") + weg + vervolg});
            ASSERT_NE(Veld<QComboBox>(QStringLiteral("restant")), nullptr) << "the dialog stays";
            dialogen.clear();
            Klik(QStringLiteral("Koppelen"));
            EXPECT_EQ(dialogen, QStringList{U8("Gekoppeld aan 2 facturen")});
        } else {
            // Told from the reloaded transaction, as the answer to the POST was lost; it names the
            // invoices the server shows.
            EXPECT_EQ(dialogen, QStringList{U8("De mutatie is gekoppeld: Inkoop I-7, I-9.")});
        }
        // One POST reached the server in each round, with one press or with two: nothing is
        // matched twice and nothing is left out.
        EXPECT_EQ(Posts(QStringLiteral("bank/KoppelMeerdere")).size(), 1u);
        EXPECT_TRUE(KvlWachtTot([&] { return Veld<QComboBox>(QStringLiteral("restant")) == nullptr; }))
            << "the dialog closed";
    }
}

// A link's start whose answer was lost: no read tells whether the bank's
// consent waits, so the next press asks before it starts again.
TEST_F(BankScherm, ALostStartOfALinkAsksBeforeStartingAgain)
{
    // Starting a link cannot be checked afterwards like a match can, so here the safeguard is a
    // question. The test loses one answer, refuses the question twice and then accepts it.
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("bank/StartKoppeling"),
                    TNepAntwoord::Json(200, R"J({"value":"Keur de koppeling goed in internet bankieren."})J"));
    scherm->Laad();
    Klik(QStringLiteral("Rekening koppelen..."));
    Veld<QComboBox>(QStringLiteral("bank"))->setCurrentIndex(1);
    Veld<QLineEdit>(QStringLiteral("omschrijving"))->setText(QStringLiteral("Zakelijk"));
    lijn.Verlies(QStringLiteral("POST"), QStringLiteral("bank/StartKoppeling"), TLek::ResetVoorAntwoord);
    server.WisVerzoeken();
    dialogen.clear();
    Klik(QStringLiteral("Koppelen"));
    // The server did get the start, and the screen must not send it again by itself.
    EXPECT_EQ(Posts(QStringLiteral("bank/StartKoppeling")).size(), 1u);
    EXPECT_EQ(dialogen, QStringList{U8("Koppelen kan niet worden gestart: De verbinding viel weg voordat de server "
                                       "antwoordde; mogelijk is het toch verwerkt. Kijk dat na voordat u het opnieuw "
                                       "probeert.")});
    const QStringList paden = Paden();
    // The links are read after the lost start, so one that was made by it appears in the list.
    EXPECT_GT(paden.lastIndexOf(U8("GET bank/Koppelingen")), paden.indexOf(U8("POST bank/StartKoppeling")))
        << "what the start made shows";
    ASSERT_NE(Veld<QComboBox>(QStringLiteral("bank")), nullptr) << "the dialog stays";

    const QString vraag = U8("Het koppelen met ING is misschien al gestart: het antwoord van de server kwam niet aan. "
                             "Toch opnieuw starten?");
    // no: nothing is sent, and the next press asks again
    ja = false;
    // Two rounds, because a refusal must not wear the question out: the start stays in doubt until
    // it is sent again.
    for (int keer = 0; keer < 2; ++keer) {
        dialogen.clear();
        Klik(QStringLiteral("Koppelen"));
        EXPECT_EQ(dialogen, QStringList{vraag});
        EXPECT_EQ(Posts(QStringLiteral("bank/StartKoppeling")).size(), 1u);
    }
    // yes: started once more
    ja = true;
    dialogen.clear();
    Klik(QStringLiteral("Koppelen"));
    // The question first and then the server's text, after which the start counts as done and the
    // dialog closes.
    EXPECT_EQ(dialogen, (QStringList{vraag, U8("Keur de koppeling goed in internet bankieren.")}));
    EXPECT_EQ(Posts(QStringLiteral("bank/StartKoppeling")).size(), 2u);
    EXPECT_EQ(Veld<QComboBox>(QStringLiteral("bank")), nullptr);
}

// Accepting a proposal and undoing a match through a link that loses
// answers: the server's transactions show what it took, so a press is told
// by what the server holds and the next press looks before it sends again.
TEST_F(BankScherm, ALostAnswerOnAcceptOrUndoIsCheckedNotSentAgain)
{
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    // One flag for each action. They stand for the state of the server: the POST routes set them
    // and the list of transactions is built from them.
    auto geaccepteerd = std::make_shared<bool>(false);
    auto ontkoppeld = std::make_shared<bool>(false);
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/AccepteerVoorstellen"), [geaccepteerd](const TOpgenomenVerzoek&) {
        *geaccepteerd = true;
        return TNepAntwoord::Waarde(R"J("1 geaccepteerd.")J");
    });
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/Ontkoppel"), [ontkoppeld](const TOpgenomenVerzoek&) {
        *ontkoppeld = true;
        return TNepAntwoord::Waarde(R"J("")J");
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("bank/Transacties"), [geaccepteerd, ontkoppeld](const TOpgenomenVerzoek&) {
        QByteArray lijst = Transacties;
        // An accepted proposal fills the match of transaction 11; the undo below empties that of
        // 14.
        if (*geaccepteerd)
            lijst.replace(R"J("Koppeling":"","VoorstelSoort":"factuur")J", R"J("Koppeling":"Factuur F12","VoorstelSoort":"factuur")J");
        if (*ontkoppeld)
            lijst.replace(R"J("Koppeling":"Factuur F9")J", R"J("Koppeling":"")J");
        return TNepAntwoord::Json(200, lijst);
    });
    const QString weg = U8("De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt.");
    const QString vervolg = U8(" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is.");
    const QString vraag = U8("Koppeling met Factuur F9 terugdraaien?\r\nDe betaling (en de boeking in het grootboek) "
                             "wordt verwijderd; de factuur staat daarna weer open.");
    // One action with the way its answer gets lost. `gezegd` holds the dialogs that belong to the
    // press that succeeds, which is the second press when the first request never arrived.
    struct Geval {
        int item;            // of the match menu: 1 accept, 3 undo
        int mutatie;
        const char* pad;
        TLek lek;
        QStringList gezegd;  // after the press that went through
    };
    // When the server took the accept but its answer was lost, the screen uses words of its own;
    // when the second press gets through, it shows the server's "1 geaccepteerd." An undo shows
    // its question and nothing more in both cases.
    for (const Geval& g : {Geval{1, 11, "bank/AccepteerVoorstellen", TLek::ResetVoorAntwoord,
                                 {U8("De voorstellen zijn geaccepteerd.")}},
                           Geval{1, 11, "bank/AccepteerVoorstellen", TLek::NietDoorgegeven, {U8("1 geaccepteerd.")}},
                           Geval{3, 14, "bank/Ontkoppel", TLek::ResetNaStatusregel, {vraag}},
                           Geval{3, 14, "bank/Ontkoppel", TLek::NietDoorgegeven, {vraag}}}) {
        const QString pad = U8(g.pad);
        SCOPED_TRACE(pad.toStdString() + ' ' + std::to_string(int(g.lek)));
        *geaccepteerd = false;
        *ontkoppeld = false;
        // The flags were reset, so this load brings the first state back before the row is chosen.
        scherm->Laad();
        KiesRij(scherm->GTrans(), g.mutatie);
        lijn.Verlies(QStringLiteral("POST"), pad, g.lek);
        server.WisVerzoeken();
        dialogen.clear();
        Menu(scherm->KnAfl(), g.item);
        if (g.lek == TLek::NietDoorgegeven) {
            EXPECT_TRUE(Posts(pad).empty());
            const QString mislukt = g.item == 1 ? U8("Accepteren mislukt: ") : U8("Ontkoppelen mislukt: ");
            // Looks at the last dialog, as an undo has its question before it.
            EXPECT_EQ(dialogen.last(), mislukt + weg + vervolg);
            // Transaction 11 is the first row and 14 the fourth. Both must still look as before,
            // because the server never got the request.
            EXPECT_EQ(Kolom(scherm->GTrans(), 6).at(g.mutatie == 11 ? 0 : 3),
                      g.mutatie == 11 ? U8("Voorstel: F12  (90%)") : U8("Factuur F9  (automatisch)"))
                << "the match as the server holds it";
            dialogen.clear();
            // The list may have been loaded again after the failure, so the row is chosen anew
            // before the second press.
            KiesRij(scherm->GTrans(), g.mutatie);
            Menu(scherm->KnAfl(), g.item);
        }
        // One POST over both presses together, the same for each of the four cases.
        EXPECT_EQ(Posts(pad).size(), 1u);
        EXPECT_EQ(dialogen, g.gezegd);
        // The flags show that the right action reached the server, and not the other one.
        EXPECT_EQ(*geaccepteerd, g.item == 1);
        EXPECT_EQ(*ontkoppeld, g.item == 3);
    }
}

// An accept whose answer was lost and whose check could not read the
// transactions: the server took it, so the screen shows what it holds,
// the matched transaction and the account's count of new ones alike.
TEST_F(BankScherm, AnUnknownAcceptShowsTheAccountsAsTheServerHoldsThem)
{
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    auto geaccepteerd = std::make_shared<bool>(false);
    // The accept sets this to 1, so the read right after it, the screen's own check, fails and the
    // next one succeeds.
    auto stuk = std::make_shared<int>(0); // transaction reads that fail from now on
    server.Route(QStringLiteral("POST"), QStringLiteral("bank/AccepteerVoorstellen"),
                 [geaccepteerd, stuk](const TOpgenomenVerzoek&) {
                     *geaccepteerd = true;
                     *stuk = 1;
                     return TNepAntwoord::Waarde(R"J("1 geaccepteerd.")J");
                 });
    server.Route(QStringLiteral("GET"), QStringLiteral("bank/Transacties"), [geaccepteerd, stuk](const TOpgenomenVerzoek&) {
        if (*stuk > 0) {
            --*stuk;
            return TNepAntwoord::Fout(503, QStringLiteral("X"), QStringLiteral("Even bezig"));
        }
        QByteArray lijst = Transacties;
        if (*geaccepteerd)
            lijst.replace(R"J("Koppeling":"","VoorstelSoort":"factuur")J", R"J("Koppeling":"Factuur F12","VoorstelSoort":"factuur")J");
        return TNepAntwoord::Json(200, lijst);
    });
    // The count of new transactions goes from 3 to 2 with the accept, so the column shows whether
    // the accounts were read again afterwards.
    server.Route(QStringLiteral("GET"), QStringLiteral("bank/Rekeningen"), [geaccepteerd](const TOpgenomenVerzoek&) {
        return TNepAntwoord::Json(200, QByteArray(R"J({"value":[{"Id":4,"KoppelingId":5,"Iban":"NL91ABNA0417164300",)J"
                                                  R"J("Naam":"Praktijk","Saldo":1500.25,"Actief":true,"AantalNieuw":)J") +
                                           (*geaccepteerd ? "2" : "3") + "}]}");
    });
    scherm->Laad();
    EXPECT_EQ(Kolom(scherm->GRek(), 3), QStringList{U8("3")});
    KiesRij(scherm->GTrans(), 11);
    lijn.Verlies(QStringLiteral("POST"), QStringLiteral("bank/AccepteerVoorstellen"), TLek::ResetVoorAntwoord);
    dialogen.clear();
    Menu(scherm->KnAfl(), 1);
    // The check failed as well, so the screen knows neither yes nor no and says so, though the
    // server did accept.
    EXPECT_EQ(dialogen, QStringList{U8("Accepteren mislukt: De verbinding viel weg voordat de server antwoordde; "
                                       "mogelijk is het toch verwerkt. Bij een nieuwe poging wordt eerst nagekeken "
                                       "of het al verwerkt is.")});
    // Not knowing is no reason to send again: the request stays at one.
    EXPECT_EQ(Posts(QStringLiteral("bank/AccepteerVoorstellen")).size(), 1u);
    // The message speaks of a failure, yet the lists come from a later read that worked. A screen
    // that skipped the reload after a failed accept would still show the proposal and a count of
    // 3.
    EXPECT_EQ(Kolom(scherm->GTrans(), 6).at(0), U8("Factuur F12")) << "the match as the server holds it";
    EXPECT_EQ(Kolom(scherm->GRek(), 3), QStringList{U8("2")}) << "one new transaction fewer";
}
