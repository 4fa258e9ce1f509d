// The parked-receipts screen offscreen against the fake server: the list
// with its totals, checking out together, deleting and opening.

#include "BetaalServer.h"
#include "uFmxKassa.h"
#include "uFmxInlogEenvoudig.h"
#include "uFmxZijmenu.h"
#include "uFrmMainFmx.h"
#include "uKlok.h"
#include "uRegistreerKassa.h"
#include "uKvlRapport.h"

#include <QFile>

#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Builds one stored receipt as JSON by pasting the arguments in unescaped, so they must already be
// valid inside a JSON string. The client id is the receipt id plus 100, which lets a test
// recognise the client of receipt 2 as 102. Anything in extra must start with a comma, because it
// follows the last field directly.
QByteArray Bon(int id, const char* klant, const char* op, const char* regels, const char* extra = "")
{
    return QByteArray(R"({"Id":)") + QByteArray::number(id) + R"(,"KlantId":)" + QByteArray::number(id + 100) +
           R"(,"KlantNaam":")" + klant + R"(","AangemaaktOp":")" + op + R"(","MedewerkerId":2,"RegelsJson":")" +
           regels + '"' + extra + '}';
}

// The lines are JSON inside a JSON string. The raw literal keeps the backslashes, so the quotes
// stay escaped until the receipt itself has been parsed.
const char* const Tien = R"([{\"o\":\"Pedicure\",\"a\":1,\"p\":10,\"b\":21,\"bid\":5}])";
// Two at 10 each, so this receipt totals 20,00; a total that ignored the count would show 10,00.
const char* const Twintig = R"([{\"o\":\"Hielgel\",\"a\":2,\"p\":10,\"b\":21,\"pid\":8}])";
// The double backslash survives the outer parse as a single one, and only the inner parse turns
// the escape into the accented letter.
const char* const VijfHalf = R"([{\"o\":\"Cr\\u00e8me\",\"a\":1,\"p\":5.5,\"b\":9,\"pid\":7}])";

// Puts three receipts and an invoice service in the fake server and builds the screen on them,
// without loading it. A test calls Laad itself, so it can first change the store or the answers.
// Zet and Gebleven work on the server's store, Vink and Klik on the screen, and the difference
// between the two sides is what several tests are about.
class Geparkeerd : public BetaalOmgeving {
protected:
    void SetUp() override
    {
        BetaalOmgeving::SetUp();
        // newest first in the store: the screen asks for the oldest first
        Zet({Bon(3, "Cor de Wit", "2026-12-15T09:00:00", VijfHalf, R"(,"Door":"Ans de Vries")"),
             Bon(1, "Ans Bos", "2026-12-13T14:05:00", Tien, R"(,"Omschrijving":"Komt dinsdag terug")"),
             Bon(2, "Bert Kok", "2026-12-14T11:30:00", Twintig)});
        // Answers the creation of an invoice with an id derived from the client: receipt 1 has
        // client 101 and so gives invoice 301, receipt 2 gives 302. The tests recognise the
        // invoices in the payment window by these numbers. The guard covers open, which is written
        // here while a request is handled.
        server.Route(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur2"), [this](const TOpgenomenVerzoek& v) {
            std::lock_guard s(slot);
            const int klant = v.Json().value(u"KlantId").toInt();
            if (klant == fouteKlant)
                return TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Klant geblokkeerd"));
            const int id = 200 + klant;
            // The same 10 for each invoice, whatever its receipt totals; the tests here check
            // which invoices are paid together, not the amount.
            open[id] = 10;
            return TNepAntwoord::Waarde(QByteArray::number(id));
        });
        scherm = std::make_unique<TFmxGeparkeerd>(nullptr, &vorm, ouder);
        // Only notes the id, so opening a receipt can be tested without a checkout screen.
        scherm->OnOpenInKassa = [this](int id) { geopend.push_back(id); };
        Verwerk();
    }
    void TearDown() override
    {
        // The screen was built on vorm and ouder of the base fixture, so it has to go before the
        // base takes those down.
        scherm.reset();
        BetaalOmgeving::TearDown();
    }
    // Replaces the whole store rather than adding to it; an empty vector gives "[]". The screen
    // notices nothing until its next read, which tests use to act as another user who changes
    // receipts meanwhile.
    void Zet(const std::vector<QByteArray>& bonnen)
    {
        QByteArray lijst = "[";
        for (const QByteArray& b : bonnen)
            lijst += (lijst.size() > 1 ? "," : "") + b;
        Entiteiten("GeparkeerdeBon", (lijst + "]").constData());
    }
    void Vink(int id)
    {
        // The space bar works on the current row, so the row has to be chosen first.
        scherm->FGrid->Kies(id);
        QTest::keyClick(scherm->FGrid->Grid(), Qt::Key_Space);
    }
    void Klik(const QString& tekst)
    {
        // Finds the button by its caption, so a changed caption fails here. The failure is not
        // fatal: the test goes on and its later checks fail too.
        for (auto* k : scherm->FLayout->findChildren<QPushButton*>())
            if (k->text() == tekst) {
                QTest::mouseClick(k, Qt::LeftButton);
                Verwerk();
                // Leaves at the first match, so the loop does not go on over a list of buttons
                // taken before the click was handled.
                return;
            }
        ADD_FAILURE() << "no button " << tekst.toStdString();
    }
    // Reads what the server still stores, not what the grid shows. Sorted, so that expectations do
    // not depend on the order in the store.
    std::vector<int> Gebleven() const
    {
        std::vector<int> uit;
        for (const QJsonObject& o : server.Entiteiten(QStringLiteral("GeparkeerdeBon")))
            uit.push_back(o.value(u"Id").toInt());
        std::sort(uit.begin(), uit.end());
        return uit;
    }

    // Also supplies the time printed above the list in the print test.
    TVasteKlok klok{QDateTime(QDate(2026, 12, 15), QTime(10, 0))};
    std::unique_ptr<TFmxGeparkeerd> scherm;
    std::vector<int> geopend;
    // Zero matches no receipt, since their client ids start at 101; a test sets a client id here
    // to have that invoice refused.
    int fouteKlant = 0;
};

TEST_F(Geparkeerd, ListsOldestFirstWithTheTotal)
{
    scherm->Laad();
    const auto lijst = Naar(QStringLiteral("GET"), QStringLiteral("GeparkeerdeBon"));
    ASSERT_EQ(lijst.size(), 1u);
    // The store holds 3, 1, 2, so the order below has to come from this query.
    EXPECT_EQ(Query(lijst[0]), u"$orderby=AangemaaktOp");
    EXPECT_EQ(Rijen(scherm->FGrid),
              (std::vector<QStringList>{
                  {u"Ans Bos"_s, u"Komt dinsdag terug"_s, u"10,00"_s, u"13-12-2026 14:05"_s, QString()},
                  {u"Bert Kok"_s, QString(), u"20,00"_s, u"14-12-2026 11:30"_s, QString()},
                  {u"Cor de Wit"_s, QString(), u"5,50"_s, u"15-12-2026 09:00"_s, u"Ans de Vries"_s}}));
    // 10 + 20 + 5,50 gives 35,50; the other columns of the totals row stay empty apart from the
    // count.
    EXPECT_EQ(TotaalRij(scherm->FGrid), (QStringList{u"3 bon(nen)"_s, QString(), u"35,50"_s, QString(), QString()}));
    EXPECT_EQ(scherm->FGrid->InfoLabel()->text(),
              u"Dubbelklik = openen in de kassa. Vink bonnen aan om ze samen af te rekenen (elke klant een eigen "
              u"factuur, één betaling).");
    EXPECT_EQ(scherm->FGrid->Koppen(), (QStringList{u"Klant"_s, u"Omschrijving"_s, u"Bedrag"_s, u"Geparkeerd"_s, u"Door"_s}));
    EXPECT_FALSE(scherm->Terug());

    // an unreadable receipt totals 0,00; an empty list has no totals row
    Zet({Bon(4, "Dirk Ros", "2026-12-15T08:00:00", "kapot")});
    scherm->Laad();
    EXPECT_EQ(Rijen(scherm->FGrid).at(0).at(2), u"0,00");
    Zet({});
    scherm->Laad();
    EXPECT_TRUE(Rijen(scherm->FGrid).empty());
    EXPECT_TRUE(TotaalRij(scherm->FGrid).isEmpty());

    // offline: nothing asked, the grid keeps what it shows
    server.WisVerzoeken();
    scherm->OpOnline = [] { return false; };
    scherm->Laad();
    EXPECT_TRUE(server.Verzoeken().empty());
}

TEST_F(Geparkeerd, CheckingOutTogetherStopsAtTheFirstFailure)
{
    scherm->Laad();
    // Receipts are handled in list order: 1 is invoiced and deleted, 2 is refused, and 3 is never
    // sent. That makes two requests, one receipt less in the store and one message.
    fouteKlant = 102; // Bert Kok
    for (int id : {1, 2, 3})
        Vink(id);
    Klik(u"Aangevinkte samen afrekenen"_s);
    const auto gemaakt = Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur2"));
    ASSERT_EQ(gemaakt.size(), 2u) << "the third is not tried";
    const QJsonObject eerste = gemaakt[0].Json();
    EXPECT_EQ(eerste.value(u"KlantId").toInt(), 101);
    EXPECT_EQ(eerste.value(u"Opmerking").toString(), u"Komt dinsdag terug");
    // The empty date is sent, not the clock's 15 December.
    EXPECT_EQ(eerste.value(u"Datum").toString(), u"1899-12-30");
    EXPECT_EQ(eerste.value(u"MedewerkerId").toInt(), 2);
    EXPECT_EQ(eerste.value(u"Regels").toArray().at(0)[u"Omschrijving"].toString(), u"Pedicure");
    // The field is left out altogether, not sent as zero.
    EXPECT_FALSE(eerste.contains(u"VoorraadLocatieId"));
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_TRUE(Fout(Teksten()[0], u"Factuur voor Bert Kok mislukt: "_s, u"Klant geblokkeerd"_s));
    EXPECT_EQ(Gebleven(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Rijen(scherm->FGrid).size(), 2u) << "reloaded";
    TFmxBetalen* b = BetaalVenster();
    ASSERT_NE(b, nullptr);
    // A failure halfway does not hold back what succeeded: the payment window still opens, with
    // the one invoice that was made.
    EXPECT_EQ(b->FIds, (std::vector<int>{301}));
    EXPECT_EQ(b->FWijze->currentText(), u"Pin");
    // closing the window reloads the list
    server.WisVerzoeken();
    QTest::keyClick(b->FV->Dim(), Qt::Key_Escape);
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("GeparkeerdeBon")).size(), 1u);
}

TEST_F(Geparkeerd, TwoClientsTwoInvoicesOnePaymentAndOddReceiptsSkipped)
{
    Zet({Bon(1, "Ans Bos", "2026-12-13T14:05:00", Tien), Bon(2, "Bert Kok", "2026-12-14T11:30:00", Twintig),
         Bon(5, "Leeg", "2026-12-14T12:00:00", "[]")});
    scherm->Laad();
    for (int id : {1, 2, 5})
        Vink(id);
    // one is gone meanwhile: skipped without a message
    Zet({Bon(2, "Bert Kok", "2026-12-14T11:30:00", Twintig), Bon(5, "Leeg", "2026-12-14T12:00:00", "[]")});
    Klik(u"Aangevinkte samen afrekenen"_s);
    EXPECT_TRUE(Teksten().isEmpty());
    ASSERT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur2")).size(), 1u);
    // Receipt 5 has nothing to invoice and is passed over without a message; deleting it as if it
    // were done would lose it silently.
    EXPECT_EQ(Gebleven(), (std::vector<int>{5})) << "a receipt without lines stays stored";
    ASSERT_NE(BetaalVenster(), nullptr);
    EXPECT_EQ(BetaalVenster()->FIds, (std::vector<int>{302}));
    // Closed before the second half, so that the window found there can only be the new one.
    BetaalVenster()->FV->Sluit();

    // two receipts of two clients: two invoices in one window
    server.WisVerzoeken();
    Zet({Bon(1, "Ans Bos", "2026-12-13T14:05:00", Tien), Bon(2, "Bert Kok", "2026-12-14T11:30:00", Twintig)});
    scherm->Laad();
    scherm->FGrid->VinkAlles(true);
    Klik(u"Aangevinkte samen afrekenen"_s);
    ASSERT_NE(BetaalVenster(), nullptr);
    // Clients 101 and 102 each keep their own invoice, while the payment is taken once for both.
    EXPECT_EQ(BetaalVenster()->FIds, (std::vector<int>{301, 302}));
    EXPECT_TRUE(Gebleven().empty());
}

TEST_F(Geparkeerd, AnInvoiceMadeBeforeAFailedDeleteIsNotCalledFailed)
{
    scherm->Laad();
    // Only the delete of receipt 1 is refused; its invoice is made as usual. The message must say
    // so, because a user who reads that it failed would invoice the same receipt twice.
    server.Antwoord(QStringLiteral("DELETE"), QStringLiteral("GeparkeerdeBon(1)"),
                    TNepAntwoord::Fout(500, u"X"_s, u"Vergrendeld"_s));
    Vink(1);
    Vink(2);
    Klik(u"Aangevinkte samen afrekenen"_s);
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_TRUE(Fout(Teksten()[0], u"Factuur voor Ans Bos gemaakt, maar de bon kon niet worden verwijderd: "_s,
                     u"Vergrendeld"_s));
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur2")).size(), 1u) << "the run ends";
    ASSERT_NE(BetaalVenster(), nullptr);
    // The invoice exists and has to be paid, so the window opens for it even though the run
    // stopped and receipt 2 was not tried.
    EXPECT_EQ(BetaalVenster()->FIds, (std::vector<int>{301}));
}

TEST_F(Geparkeerd, RefusalsOfCheckingOutTogether)
{
    scherm->Laad();
    // Online with nothing ticked gives the first message; offline with a ticked row gives the
    // second. Each press stops before any invoice is requested.
    Klik(u"Aangevinkte samen afrekenen"_s);
    scherm->OpOnline = [] { return false; };
    Vink(1);
    Klik(u"Aangevinkte samen afrekenen"_s);
    EXPECT_EQ(Teksten(), (QStringList{u"Vink eerst de bonnen aan die samen betaald worden."_s,
                                      u"Dit kan alleen met verbinding."_s}));
    EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur2")).empty());
}

TEST_F(Geparkeerd, DeletingAsksAndAReceiptAlreadyGoneIsNoError)
{
    scherm->Laad();
    Klik(u"Verwijderen"_s);
    EXPECT_EQ(Teksten(), QStringList{u"Kies eerst een bon."_s});
    dialogen.clear();
    scherm->FGrid->Kies(2);
    // Holds for one question only: the next press asks again, is answered yes and deletes the
    // receipt.
    Antwoord(false);
    Klik(u"Verwijderen"_s);
    EXPECT_EQ(Teksten(), QStringList{u"Bon van Bert Kok verwijderen?"_s});
    EXPECT_EQ(Gebleven(), (std::vector<int>{1, 2, 3}));
    Klik(u"Verwijderen"_s);
    EXPECT_EQ(Gebleven(), (std::vector<int>{1, 3}));
    EXPECT_EQ(Rijen(scherm->FGrid).size(), 2u);

    // someone else deleted it first
    dialogen.clear();
    scherm->FGrid->Kies(3);
    // Empties the store while the grid still shows the row, so the delete finds nothing. The user
    // wanted it gone and it is, so only the question appears and the list is read again.
    server.ZetEntiteiten(QStringLiteral("GeparkeerdeBon"), {});
    Klik(u"Verwijderen"_s);
    EXPECT_EQ(Teksten(), QStringList{u"Bon van Cor de Wit verwijderen?"_s});
    EXPECT_TRUE(Rijen(scherm->FGrid).empty()) << "reloaded";

    // a failure is told and the list reloads
    Zet({Bon(1, "Ans Bos", "2026-12-13T14:05:00", Tien)});
    scherm->Laad();
    dialogen.clear();
    server.Antwoord(QStringLiteral("DELETE"), QStringLiteral("GeparkeerdeBon(1)"), TNepAntwoord::Fout(500, u"X"_s, u"Nee"_s));
    scherm->FGrid->Kies(1);
    // Emptied after the load above, so the one read counted at the end is the reload after the
    // failure.
    server.WisVerzoeken();
    Klik(u"Verwijderen"_s);
    ASSERT_EQ(Teksten().size(), 2);
    EXPECT_TRUE(Fout(Teksten()[1], u"Verwijderen mislukt: "_s, u"Nee"_s));
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("GeparkeerdeBon")).size(), 1u);
}

// A delete whose answer is lost. Stored, the receipt gone from the server is
// the delete done: the list shows it gone and nothing alarming is said; when
// the read right after the loss is lost too, the user is told it is not
// known and the list read after it shows it gone. Never arrived, the user is
// told, the receipt stays and the next press deletes it once.
TEST_F(Geparkeerd, ADeleteWhoseAnswerIsLostIsDone)
{
    const QString pad = u"GeparkeerdeBon(2)"_s;
    const QString vraag = u"Bon van Bert Kok verwijderen?"_s;
    Lijn();
    LogIn();
    for (const TVerwijderVerlies& g : kVerwijderVerliezen) {
        SCOPED_TRACE(g.naam);
        // Filled again for each round, because the round before ended with receipt 2 deleted.
        // These receipts have no remark and no name in the last column, hence the blank cells in
        // the rows expected below.
        Zet({Bon(3, "Cor de Wit", "2026-12-15T09:00:00", VijfHalf), Bon(1, "Ans Bos", "2026-12-13T14:05:00", Tien),
             Bon(2, "Bert Kok", "2026-12-14T11:30:00", Twintig)});
        scherm->Laad();
        ASSERT_EQ(Rijen(scherm->FGrid).size(), 3u);
        Lijn().Verlies(u"DELETE"_s, pad, g.lek);
        // the first read of the receipt is the press's own, before its delete
        if (g.nakijkenFaalt)
            Lijn().Verlies(u"GET"_s, pad, TLek::NietDoorgegeven, 2, 1);
        // Not emptied again within the round, so the counts of deletes below cover both presses.
        server.WisVerzoeken();
        dialogen.clear();
        scherm->FGrid->Kies(2);
        Klik(u"Verwijderen"_s);
        EXPECT_EQ(Teksten(), VerwijderMeldingen(g, vraag));
        // Counts what reached the server: one when only the answer was lost, none when the request
        // itself never got through.
        EXPECT_EQ(Naar(u"DELETE"_s, pad).size(), g.bewaard ? 1u : 0u);
        if (!g.bewaard) {
            EXPECT_EQ(Gebleven(), (std::vector<int>{1, 2, 3}));
            EXPECT_EQ(Rijen(scherm->FGrid).size(), 3u);
            // Lifts the loss, so that the second press gets through to the server.
            Lijn().WisRegels();
            dialogen.clear();
            scherm->FGrid->Kies(2);
            Klik(u"Verwijderen"_s);
            EXPECT_EQ(Teksten(), QStringList{vraag});
            // Still one over both presses: the first never arrived and the second was not sent
            // twice.
            EXPECT_EQ(Naar(u"DELETE"_s, pad).size(), 1u);
        }
        EXPECT_EQ(Gebleven(), (std::vector<int>{1, 3}));
        EXPECT_EQ(Rijen(scherm->FGrid),
                  (std::vector<QStringList>{{u"Ans Bos"_s, QString(), u"10,00"_s, u"13-12-2026 14:05"_s, QString()},
                                            {u"Cor de Wit"_s, QString(), u"5,50"_s, u"15-12-2026 09:00"_s, QString()}}));
        // Rules left over from this round would also hit the load and the delete of the next one.
        Lijn().WisRegels();
    }
}

TEST_F(Geparkeerd, OpeningInTheCheckout)
{
    scherm->Laad();
    Klik(u"Openen in kassa"_s);
    EXPECT_EQ(Teksten(), QStringList{u"Kies eerst een bon."_s});
    scherm->FGrid->Kies(2);
    Klik(u"Openen in kassa"_s);
    scherm->FGrid->Kies(3);
    QTest::keyClick(scherm->FGrid->Grid(), Qt::Key_Return);
    // The button and the Return key lead to the same callback. The first press, without a chosen
    // row, added nothing to the list.
    EXPECT_EQ(geopend, (std::vector<int>{2, 3}));
}

TEST_F(Geparkeerd, PrintsTheRowsShownWithTheTotal)
{
    scherm->Laad();
    // Hides the fixture's member of the same name; this one holds the address of the printed page.
    QString geopend;
    // Catches the address instead of opening a browser, and returns true to report that it was
    // opened.
    auto vorige = KvlZetOpenHaak([&geopend](const QString& url) {
        geopend = url;
        return true;
    });
    Klik(u"Afdrukken"_s);
    // Put back before the first assert. An assert that fails leaves the test at once, and the hook
    // would then still refer to a local that no longer exists.
    KvlZetOpenHaak(vorige);
    ASSERT_FALSE(geopend.isEmpty());
    // Accepts both a file URL and a plain path.
    QFile f(QUrl(geopend).isLocalFile() ? QUrl(geopend).toLocalFile() : geopend);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << geopend.toStdString();
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains(u"<h1>Geparkeerde bonnen</h1><p class=\"klein\">15-12-2026 10:00</p>")) << html.toStdString();
    EXPECT_TRUE(html.contains(u"<td>Komt dinsdag terug</td>"));
    EXPECT_TRUE(html.contains(u"<tr><td>3 bon(nen)</td>"));
}

// From the menu of the main window: the parked receipt opens in the checkout.
class GeparkeerdInHoofdvenster : public Geparkeerd {
protected:
    void TearDown() override
    {
        venster.reset();
        // The makers are set by name outside the window and would outlive this test, so they are
        // emptied here, after the window that uses them is gone.
        for (const char* naam : {"TFmxKassa", "TFmxKasboek", "TFmxGeparkeerd"})
            ZetSchermMaker(QString::fromLatin1(naam), {});
        Geparkeerd::TearDown();
    }
    std::unique_ptr<TFrmMainFmx> venster;
};

TEST_F(GeparkeerdInHoofdvenster, OpeningAReceiptSwitchesToTheCheckout)
{
    // Prepared before the window exists, so that these calls get a harmless answer whenever they
    // come.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Schrijf"), TNepAntwoord::Leeg(204));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"), TNepAntwoord::Waarde(R"("")"));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenstaandVanKlant"), TNepAntwoord::Waarde("[]"));
    // Has to come before the window and its menu are used, since the screens are made through the
    // registered makers.
    RegistreerKassa();
    venster = std::make_unique<TFrmMainFmx>();
    venster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(venster.get()));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Json(200, R"({"Token":"tok-1","VolledigeNaam":"Ans de Vries","Rol":"admin",)"
                                            R"("MedewerkerId":3,"MfaStap":"","MfaTicket":""})"));
    auto* login = qobject_cast<TFmxInlogEenvoudig*>(venster->Login());
    ASSERT_TRUE(login);
    login->FGebruiker->setText(QStringLiteral("ans"));
    login->FWachtwoord->setText(QStringLiteral("geheim-1"));
    QTest::mouseClick(login->FKnop, Qt::LeftButton);
    Verwerk();
    venster->Menu()->Kies(QStringLiteral("geparkeerd"));
    Verwerk();
    auto* lijst = qobject_cast<TFmxGeparkeerd*>(venster->Object(QStringLiteral("geparkeerd")));
    ASSERT_NE(lijst, nullptr);
    // The test never calls Laad here; the rows show that the window loads a screen when it is
    // shown.
    ASSERT_EQ(Rijen(lijst->FGrid).size(), 3u) << "loaded when shown";
    lijst->FGrid->Kies(1);
    QTest::keyClick(lijst->FGrid->Grid(), Qt::Key_Return);
    Verwerk();
    EXPECT_EQ(venster->Huidig()->Sleutel, QStringLiteral("kassa"));
    auto* kassa = qobject_cast<TFmxKassa*>(venster->Object(QStringLiteral("kassa")));
    ASSERT_NE(kassa, nullptr);
    // The checkout remembers which parked receipt it holds, besides taking over its client and its
    // single line.
    EXPECT_EQ(kassa->ParkeerId(), 1);
    EXPECT_EQ(kassa->FLblKlant->text(), u"Klant: Ans Bos");
    EXPECT_EQ(kassa->Bon().Aantal(), 1);
}

} // namespace
