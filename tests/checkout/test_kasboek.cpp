// The cash book offscreen against the fake server for Friday 1 March 2024:
// the queries, rows and totals, the count with its colours, the proposal,
// a closed day, the closing itself and the day buttons.

#include "KassaOmgeving.h"
#include "Toegang.h"
#include "uFmxKasboek.h"
#include "uKlok.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <atomic>
#include <memory>

namespace {

// Per method this makes cash 30 + 25 = 55, card 45 and other 20 + 10 = 30, together 130. The
// labels and the totals row are checked against these sums. The last payment has no invoice, so
// its number column must stay empty.
const char* const Betalingen = R"J([
 {"Id":1,"Factuur@xdata.ref":"Factuur(31)","Datum":"2024-03-01T09:15:00","Bedrag":30,"Wijze":"bwContant"},
 {"Id":2,"Factuur@xdata.ref":"Factuur(32)","Datum":"2024-03-01T10:40:00","Bedrag":45,"Wijze":"bwPin"},
 {"Id":3,"Factuur@xdata.ref":"Factuur(32)","Datum":"2024-03-01T11:00:00","Bedrag":20,"Wijze":"bwOverschrijving"},
 {"Id":4,"Factuur@xdata.ref":"Factuur(31)","Datum":"2024-03-01T12:30:00","Bedrag":25,"Wijze":"bwContant"},
 {"Id":5,"Factuur@xdata.ref":null,"Datum":"2024-03-01T14:00:00","Bedrag":10,"Wijze":"bwOnline"}])J";

// Serves one day of payments and the closings around it, with the screen built later by Maak. The
// closings come from two strings, dezeDag and vorigeDag, so a test decides whether the day is
// closed and what the opening cash is proposed from by setting them before a load.
class Kasboek : public KassaOmgeving {
protected:
    void SetUp() override
    {
        KassaOmgeving::SetUp();
        LogIn();
        Entiteiten("Betaling", Betalingen);
        Entiteiten("Factuur", R"([{"Id":31,"Nummer":"2024-0031"},{"Id":32,"Nummer":"2024-0032"}])");
        server.ZetEntiteiten(QStringLiteral("KasAfsluiting"), {});
        // Answers per query, so that the test sees exactly what was asked.
        server.Route(QStringLiteral("GET"), QStringLiteral("KasAfsluiting"), [this](const TOpgenomenVerzoek& v) {
            // The strings are read here while a request is handled and are also written by the
            // route for storing a closing, so both sides hold this lock.
            std::lock_guard slot(FSlot);
            const QString f = v.QueryWaarde(QStringLiteral("$filter"));
            // Fails both closing lookups at once, while the payments stay readable.
            if (afsluitingFout)
                return TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("weg"));
            // An exact date asks for the closing of the day itself. The other query the screen
            // sends looks for the last closing before it and gets vorigeDag.
            if (f.startsWith(QStringLiteral("Datum eq ")))
                return TNepAntwoord::Waarde(dezeDag);
            return TNepAntwoord::Waarde(vorigeDag);
        });
    }
    void TearDown() override
    {
        // The screen stands on ouder and vorm of the base, so it goes first.
        boek.reset();
        KassaOmgeving::TearDown();
    }
    // Builds the screen and does the first load, so a test must have its answers ready before
    // calling this.
    void Maak()
    {
        boek = std::make_unique<TFmxKasboek>(nullptr, &vorm, ouder);
        boek->Laad();
        Verwerk();
    }
    // Types through key events instead of setText, because the tests want the effect of each
    // keystroke. Selecting all and deleting first makes the result independent of what the field
    // held.
    void Typ(QLineEdit* e, const QString& tekst)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, tekst);
    }
    // Keeps the order in which the queries were sent, so a test can check both which lookups were
    // made and in what sequence.
    QStringList AfsluitingQueries() const
    {
        QStringList uit;
        for (const auto& v : Naar(QStringLiteral("GET"), QStringLiteral("KasAfsluiting")))
            uit << Query(v);
        return uit;
    }

    // Fixes which day the screen opens on and where the button for today leads.
    TVasteKlok klok{QDateTime(QDate(2024, 3, 1), QTime(17, 30))};
    std::mutex FSlot;
    // An empty list means the day is still open, which is the starting point for most tests.
    QByteArray dezeDag = "[]";
    // The day before ended with 180 counted (100 + 80), and that amount becomes the proposed
    // opening cash of 1 March.
    QByteArray vorigeDag = R"([{"Id":8,"Datum":"2024-02-29","BeginKas":100,"ContantOntvangen":80,"VerwachtKas":180,
                               "GeteldKas":180,"Verschil":0,"AfgeslotenDoor":"Bo Balie"}])";
    // Set by the test and read by the route while a request is handled, hence atomic.
    std::atomic<bool> afsluitingFout{false};
    std::unique_ptr<TFmxKasboek> boek;
};

// A payment by a method this client does not know is listed as it came but
// counts in no total, so the expected cash is what really went in the drawer.
TEST_F(Kasboek, OnbekendeBetaalwijzeGetoondMaarNietGeteld)
{
    // One method is an unknown name, the other a bare number. The name is shown as it came; the
    // number gives "onbekend".
    Entiteiten("Betaling", R"J([
 {"Id":1,"Factuur@xdata.ref":"Factuur(31)","Datum":"2024-03-01T09:15:00","Bedrag":30,"Wijze":"bwContant"},
 {"Id":2,"Factuur@xdata.ref":"Factuur(32)","Datum":"2024-03-01T10:40:00","Bedrag":45,"Wijze":"bwIdeal"},
 {"Id":3,"Factuur@xdata.ref":null,"Datum":"2024-03-01T11:00:00","Bedrag":20,"Wijze":9}])J");
    Maak();
    const auto rijen = Rijen(boek->FGrid);
    ASSERT_EQ(rijen.size(), 3u);
    EXPECT_EQ(rijen[1], (QStringList{QStringLiteral("10:40"), QStringLiteral("2024-0032"), QStringLiteral("bwIdeal"),
                                     QStringLiteral("45,00")}));
    EXPECT_EQ(rijen[2], (QStringList{QStringLiteral("11:00"), QString(), QStringLiteral("onbekend"), QStringLiteral("20,00")}));
    // The three payments add up to 95, but only the 30 in cash has a known method.
    EXPECT_EQ(TotaalRij(boek->FGrid), (QStringList{QString(), QStringLiteral("Totaal"), QString(), QStringLiteral("30,00")}));
    EXPECT_EQ(boek->FLblContant->text(), QStringLiteral("Contant ontvangen: \u20AC 30,00"));
    EXPECT_EQ(boek->FLblPin->text(), QStringLiteral("Pin: \u20AC 0,00"));
    // An unknown method is not put under the other payments either.
    EXPECT_EQ(boek->FLblOverig->text(), QStringLiteral("Overig (bank, online e.d.): \u20AC 0,00"));
    // 180 proposed as opening cash plus 30 received in cash. Had the unknown 45 and 20 been taken
    // for cash, the drawer would seem 65 short.
    EXPECT_EQ(boek->FLblVerwacht->text(), QStringLiteral("Verwacht in kas: \u20AC 210,00"));
}

TEST_F(Kasboek, DagMetBetalingenTotalenEnVoorstel)
{
    Maak();
    const auto betalingen = Naar(QStringLiteral("GET"), QStringLiteral("Betaling"));
    ASSERT_EQ(betalingen.size(), 1u);
    // The range includes the start of the day and excludes the start of the next, so a payment at
    // any time on 1 March falls in exactly one day.
    EXPECT_EQ(Query(betalingen[0]),
              QStringLiteral("$filter=Datum ge 2024-03-01 and Datum lt 2024-03-02&$orderby=Datum&$expand=Factuur"));
    // The second lookup is only useful when the day itself has no closing; the test of a closed
    // day shows that it is then left out.
    EXPECT_EQ(AfsluitingQueries(), (QStringList{QStringLiteral("$filter=Datum eq 2024-03-01"),
                                                QStringLiteral("$filter=Datum lt 2024-03-01&$orderby=Datum desc&$top=1")}));
    const auto rijen = Rijen(boek->FGrid);
    ASSERT_EQ(rijen.size(), 5u);
    EXPECT_EQ(rijen[0], (QStringList{QStringLiteral("09:15"), QStringLiteral("2024-0031"), QStringLiteral("Contant"),
                                     QStringLiteral("30,00")}));
    EXPECT_EQ(rijen[2], (QStringList{QStringLiteral("11:00"), QStringLiteral("2024-0032"), QStringLiteral("Overschrijving"),
                                     QStringLiteral("20,00")}));
    EXPECT_EQ(rijen[4], (QStringList{QStringLiteral("14:00"), QString(), QStringLiteral("Online"), QStringLiteral("10,00")}));
    EXPECT_EQ(TotaalRij(boek->FGrid), (QStringList{QString(), QStringLiteral("Totaal"), QString(), QStringLiteral("130,00")}));
    EXPECT_EQ(boek->FGrid->InfoLabel()->text(), QStringLiteral("Betalingen van vrijdag 1 maart 2024"));
    EXPECT_EQ(boek->FLblContant->text(), QStringLiteral("Contant ontvangen: \u20AC 55,00"));
    EXPECT_EQ(boek->FLblPin->text(), QStringLiteral("Pin: \u20AC 45,00"));
    EXPECT_EQ(boek->FLblOverig->text(), QStringLiteral("Overig (bank, online e.d.): \u20AC 30,00"));
    // proposal from the closing of 29 February
    EXPECT_EQ(boek->FBeginKas->text(), QStringLiteral("180,00"));
    EXPECT_EQ(boek->FLblStatus->text(), QStringLiteral("Beginkas voorgesteld uit de afsluiting van 29-02-2024."));
    EXPECT_TRUE(boek->FAfsluiten->isEnabled());
    EXPECT_FALSE(boek->FGeteld->isReadOnly());
    // 180 opening cash plus 55 in cash. Card and other payments never reach the drawer and stay
    // out of it.
    EXPECT_EQ(boek->FLblVerwacht->text(), QStringLiteral("Verwacht in kas: \u20AC 235,00"));
    // An empty count is reckoned as 0 here, so the difference is 0 - 235. Closing with the field
    // empty is refused all the same.
    EXPECT_EQ(boek->FLblVerschil->text(), QStringLiteral("Verschil: \u20AC -235,00"));

    // every keystroke recomputes; only an exact count is green
    Typ(boek->FBeginKas, QStringLiteral("100"));
    Typ(boek->FGeteld, QStringLiteral("150"));
    EXPECT_EQ(boek->FLblVerwacht->text(), QStringLiteral("Verwacht in kas: \u20AC 155,00"));
    EXPECT_EQ(boek->FLblVerschil->text(), QStringLiteral("Verschil: \u20AC -5,00"));
    EXPECT_EQ(boek->FLblVerschil->Kleur(), 0xFFC00000u);
    // Backspace turns 150 into 15 and the 5 makes it 155, exactly the expected amount, so the
    // difference becomes 0,00 and the colour changes.
    QTest::keyClick(boek->FGeteld, Qt::Key_Backspace);
    QTest::keyClicks(boek->FGeteld, QStringLiteral("5"));
    EXPECT_EQ(boek->FLblVerschil->text(), QStringLiteral("Verschil: \u20AC 0,00"));
    EXPECT_EQ(boek->FLblVerschil->Kleur(), 0xFF008000u);
    // Repeats the figures of the labels as they stand after the last keystroke, so it has to
    // follow the typing as well.
    EXPECT_EQ(boek->Ondertitel(),
              QStringLiteral("Contant ontvangen: \u20AC 55,00   \u00B7   Pin: \u20AC 45,00   \u00B7   Overig (bank, online "
                             "e.d.): \u20AC 30,00   \u00B7   Verwacht in kas: \u20AC 155,00   \u00B7   Verschil: \u20AC 0,00"));
}

TEST_F(Kasboek, DagAfsluiten)
{
    Maak();
    // refusals first
    QTest::mouseClick(boek->FAfsluiten, Qt::LeftButton);
    EXPECT_EQ(Teksten(), QStringList{QStringLiteral("Vul eerst in wat er geteld is in de kas.")});
    // The count is still empty, so this also shows that the connection is checked before the
    // fields.
    boek->OpOnline = [] { return false; };
    QTest::mouseClick(boek->FAfsluiten, Qt::LeftButton);
    EXPECT_EQ(Teksten().back(), QStringLiteral("Afsluiten kan alleen met verbinding."));
    // Takes the override away again, after which the screen counts as online.
    boek->OpOnline = {};
    dialogen.clear();

    Typ(boek->FBeginKas, QStringLiteral("100"));
    Typ(boek->FGeteld, QStringLiteral("150"));
    Typ(boek->FOpmerking, QStringLiteral("   "));
    // Good for a single question; the second press further on is answered yes.
    Antwoord(false);
    QTest::mouseClick(boek->FAfsluiten, Qt::LeftButton);
    ASSERT_EQ(dialogen.size(), 1u);
    EXPECT_EQ(dialogen[0].tekst, QStringLiteral("De dag 01-03-2024 afsluiten? Daarna kan de kastelling niet meer "
                                                 "gewijzigd worden."));
    // Answering no sends nothing and leaves the fields alone, so the next press can post the same
    // amounts without typing them again.
    EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("KasAfsluiting")).empty());

    // Forgets the first load, so the one read of payments counted below is the reload after
    // closing.
    server.WisVerzoeken();
    QTest::mouseClick(boek->FAfsluiten, Qt::LeftButton);
    const auto posts = Naar(QStringLiteral("POST"), QStringLiteral("KasAfsluiting"));
    ASSERT_EQ(posts.size(), 1u);
    const QJsonObject o = posts[0].Json();
    EXPECT_TRUE(o.value(QStringLiteral("Datum")).toString().startsWith(QStringLiteral("2024-03-01")));
    EXPECT_EQ(o.value(QStringLiteral("BeginKas")).toDouble(), 100.0);
    EXPECT_EQ(o.value(QStringLiteral("ContantOntvangen")).toDouble(), 55.0);
    // The server is sent the calculated values too: 100 + 55 = 155 expected, and 150 - 155 = -5 as
    // the difference.
    EXPECT_EQ(o.value(QStringLiteral("VerwachtKas")).toDouble(), 155.0);
    EXPECT_EQ(o.value(QStringLiteral("GeteldKas")).toDouble(), 150.0);
    EXPECT_EQ(o.value(QStringLiteral("Verschil")).toDouble(), -5.0);
    EXPECT_TRUE(o.value(QStringLiteral("Opmerking")).isNull() || o.value(QStringLiteral("Opmerking")).isUndefined())
        << "a remark of blanks is no remark";
    EXPECT_EQ(o.value(QStringLiteral("AfgeslotenDoor")).toString(), QStringLiteral("Ans de Vries"));
    EXPECT_EQ(Teksten().back(), QStringLiteral("Dag afgesloten. Verschil: \u20AC -5,00"));
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("Betaling")).size(), 1u) << "reloaded";

    // a refused closing names the likely case and reloads too
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("KasAfsluiting"),
                    TNepAntwoord::Fout(409, QStringLiteral("Dubbel"), QStringLiteral("Al afgesloten")));
    // The route still answers that the day is open, although a closing was just posted. That keeps
    // the button enabled after the reload and makes a second attempt possible. The reload also
    // renewed the fields, so the count is typed again.
    Typ(boek->FGeteld, QStringLiteral("155"));
    Typ(boek->FOpmerking, QStringLiteral(" kassa klopt "));
    server.WisVerzoeken();
    QTest::mouseClick(boek->FAfsluiten, Qt::LeftButton);
    const auto tweede = Naar(QStringLiteral("POST"), QStringLiteral("KasAfsluiting"));
    ASSERT_EQ(tweede.size(), 1u);
    // Spaces around the remark are removed, the one inside stays.
    EXPECT_EQ(tweede[0].Json().value(QStringLiteral("Opmerking")).toString(), QStringLiteral("kassa klopt"));
    EXPECT_TRUE(Teksten().back().startsWith(QStringLiteral("Afsluiten mislukt (dag mogelijk al afgesloten): ")));
    EXPECT_TRUE(Teksten().back().contains(QStringLiteral("Al afgesloten")));
    // The reload matters most after a refusal: if someone else closed the day, this is how the
    // screen gets to show it.
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("Betaling")).size(), 1u);
}

// A barcode scanned into the count or the opening cash (its digits and
// Return) is no amount: the field says so where it was typed, "Dag
// afsluiten" refuses it the same way without asking the closing question,
// the text and the focus stay there, and nothing is posted.
TEST_F(Kasboek, EenScanInDeKastellingWordtGeweigerd)
{
    Maak();
    // Focus is only reported for an active window, and this test checks where the focus ends up.
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    const QString scan = QStringLiteral("8712345678906");
    const QString melding =
        QStringLiteral("\"8712345678906\" is geen geldig bedrag: een bedrag is hoogstens \u20AC 1.000.000,00.");
    for (QLineEdit* veld : {boek->FGeteld, boek->FBeginKas}) {
        SCOPED_TRACE(veld == boek->FGeteld ? "geteld" : "beginkas");
        // Both fields get a valid amount at the start of each round. Otherwise the scan left in
        // the first field would still be refused while the second one is tested.
        Typ(boek->FBeginKas, QStringLiteral("100"));
        Typ(boek->FGeteld, QStringLiteral("150"));
        dialogen.clear();
        veld->setFocus();
        Typ(veld, scan);
        QTest::keyClick(veld, Qt::Key_Return);
        Verwerk();
        // Return alone already brings the message, before the button is touched.
        EXPECT_EQ(Teksten(), QStringList{melding});
        // Another field has the focus when the button is pressed.
        boek->FOpmerking->setFocus();
        dialogen.clear();
        QTest::mouseClick(boek->FAfsluiten, Qt::LeftButton);
        Verwerk();
        // Exactly one text: the amounts are checked before the closing question is asked.
        EXPECT_EQ(Teksten(), QStringList{melding}) << "no closing question";
        // The scan is left standing, so the user can see what was refused and correct it.
        EXPECT_EQ(veld->text(), scan);
        EXPECT_EQ(QApplication::focusWidget(), veld);
        EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("KasAfsluiting")).empty());
    }
}

// The answer to the closing is lost through the lossy link. Stored by the
// server, the check finds the day closed and says it is; lost on the way
// in, the closing is not reported done and the next press posts it once.
TEST_F(Kasboek, VerlorenAntwoordOpAfsluitenWordtNagekeken)
{
    // The user sees the same thing in both rounds, a closing without an answer, while the server
    // is in opposite states: in the first it has the closing, in the second it never saw the
    // request.
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        const bool bewaard = lek == TLek::ResetVoorAntwoord;
        SCOPED_TRACE(bewaard ? "stored" : "never arrived");
        {
            std::lock_guard slot(FSlot);
            // Opens the day again, since the route below marks it closed as soon as a closing
            // arrives.
            dezeDag = "[]";
        }
        Lijn();
        LogIn();
        // Unlike the plain fixture, this route remembers the posted closing as the one of this
        // day. Without that, the check after a lost answer would find an open day and could not
        // tell the two rounds apart.
        server.Route(QStringLiteral("POST"), QStringLiteral("KasAfsluiting"), [this](const TOpgenomenVerzoek& v) {
            QJsonObject o = v.Json();
            o.insert(QStringLiteral("Id"), 20);
            const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
            {
                // A scope of its own, so the lock is released before the answer is put together.
                std::lock_guard slot(FSlot);
                dezeDag = '[' + json + ']';
            }
            TNepAntwoord a = TNepAntwoord::Json(201, json);
            a.Koppen.emplace_back(QStringLiteral("location"), server.BasisUrl() + QStringLiteral("/KasAfsluiting(20)"));
            return a;
        });
        Maak();
        Typ(boek->FBeginKas, QStringLiteral("100"));
        Typ(boek->FGeteld, QStringLiteral("150"));
        // Set after the screen has loaded, and only for the closing, so the other requests pass
        // normally.
        lijn->Verlies(QStringLiteral("POST"), QStringLiteral("KasAfsluiting"), lek);
        server.WisVerzoeken();
        dialogen.clear();
        QTest::mouseClick(boek->FAfsluiten, Qt::LeftButton);
        EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("KasAfsluiting")).size(), bewaard ? 1u : 0u);
        if (bewaard) {
            // The same words as after a normal closing: the user does not have to know that the
            // answer was lost.
            EXPECT_EQ(Teksten().back(), QStringLiteral("Dag afgesloten. Verschil: \u20AC -5,00"));
            EXPECT_TRUE(boek->Afgesloten());
        } else {
            // The message leaves open whether the closing was processed, because the missing
            // answer alone does not tell.
            EXPECT_EQ(Teksten().back(),
                      QStringLiteral("Afsluiten mislukt (dag mogelijk al afgesloten): De verbinding viel weg voordat de "
                                     "server antwoordde; mogelijk is het toch verwerkt. Bij een nieuwe poging wordt "
                                     "eerst nagekeken of het al verwerkt is."));
            EXPECT_FALSE(boek->Afgesloten());
            // reloaded: the count is typed again
            Typ(boek->FBeginKas, QStringLiteral("100"));
            Typ(boek->FGeteld, QStringLiteral("150"));
            // The loss applied to the first attempt only, so this press arrives. The count below
            // covers both presses and shows that the day was posted once.
            QTest::mouseClick(boek->FAfsluiten, Qt::LeftButton);
            EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("KasAfsluiting")).size(), 1u);
            EXPECT_EQ(Teksten().back(), QStringLiteral("Dag afgesloten. Verschil: \u20AC -5,00"));
        }
        // Maak builds the new screen before the old one is released, so without this two screens
        // would stand on the same parent for a moment.
        boek.reset();
    }
}

TEST_F(Kasboek, GeslotenDagIsAlleenLezen)
{
    // The closing was made with 30 in cash, while the payments now add up to 55. The two figures
    // differ on purpose, to show which source each text uses.
    dezeDag = R"([{"Id":9,"Datum":"2024-03-01","BeginKas":100,"ContantOntvangen":30,"VerwachtKas":130,"GeteldKas":125,
                   "Verschil":-5,"Opmerking":"Munt gevallen","AfgeslotenDoor":"Bram Beheer"}])";
    Maak();
    // A closed day brings its own opening cash, so no earlier closing is looked up for a proposal.
    EXPECT_EQ(AfsluitingQueries(), QStringList{QStringLiteral("$filter=Datum eq 2024-03-01")});
    // The status repeats the stored amounts, 130 expected and 125 counted, and does not
    // recalculate them from the payments.
    EXPECT_EQ(boek->FLblStatus->text(), QStringLiteral("Deze dag is afgesloten door Bram Beheer: verwacht \u20AC 130,00, "
                                                       "geteld \u20AC 125,00, verschil \u20AC -5,00."));
    EXPECT_EQ(boek->FBeginKas->text(), QStringLiteral("100,00"));
    EXPECT_EQ(boek->FGeteld->text(), QStringLiteral("125,00"));
    EXPECT_EQ(boek->FOpmerking->text(), QStringLiteral("Munt gevallen"));
    // payments booked after the closing show in the labels, not in the status
    EXPECT_EQ(boek->FLblContant->text(), QStringLiteral("Contant ontvangen: \u20AC 55,00"));
    EXPECT_FALSE(boek->FAfsluiten->isEnabled());
    for (QLineEdit* e : {boek->FBeginKas, boek->FGeteld, boek->FOpmerking})
        EXPECT_TRUE(e->isReadOnly());
    // Called directly, because a click on a disabled button never reaches the handler. The method
    // has to refuse a closed day by itself, without a question or a post.
    boek->AfsluitTik();
    EXPECT_TRUE(dialogen.empty());
    EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("KasAfsluiting")).empty());
}

TEST_F(Kasboek, DagknoppenLadenEenKeer)
{
    Maak();
    // A button with the day it must lead to and the day after, the two ends of the payments query.
    struct G {
        QPushButton* Knop;
        const char* Van;
        const char* Tot;
    };
    // The steps build on each other from 1 March: back to 29 February, since 2024 is a leap year,
    // then forward to 1 and 2 March, and with the last button back to the day of the clock.
    for (const G& g : {G{boek->FVorige, "2024-02-29", "2024-03-01"}, G{boek->FVolgende, "2024-03-01", "2024-03-02"},
                       G{boek->FVolgende, "2024-03-02", "2024-03-03"}, G{boek->FVandaag, "2024-03-01", "2024-03-02"}}) {
        server.WisVerzoeken();
        QTest::mouseClick(g.Knop, Qt::LeftButton);
        const auto lijst = Naar(QStringLiteral("GET"), QStringLiteral("Betaling"));
        // Changing the day and loading it must not each send a query, so one press gives one read.
        ASSERT_EQ(lijst.size(), 1u) << g.Van;
        EXPECT_EQ(lijst[0].QueryWaarde(QStringLiteral("$filter")),
                  QStringLiteral("Datum ge %1 and Datum lt %2").arg(QString::fromUtf8(g.Van), QString::fromUtf8(g.Tot)));
    }
    EXPECT_EQ(boek->FGrid->InfoLabel()->text(), QStringLiteral("Betalingen van vrijdag 1 maart 2024"));
    server.WisVerzoeken();
    // Changes the date field itself, without a button; this has to load the day too.
    boek->FDag->setDate(QDate(2024, 2, 29));
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("Betaling")).size(), 1u) << "the user's change loads";
    EXPECT_EQ(boek->FGrid->InfoLabel()->text(), QStringLiteral("Betalingen van donderdag 29 februari 2024"));
}

// What assistive technology reads of the cash book: the count's fields by
// their captions, the day buttons as words, the payments' table by the
// screen's name (as the main window names a screen's area); no Tab stop
// without a name.
TEST_F(Kasboek, HulpmiddelenLezenHetKasboek)
{
    // Set before the screen is built, as the main window would have it, so the table can find its
    // name there.
    ouder->setAccessibleName(QStringLiteral("Kasboek"));
    Maak();
    // The captions are the visible ones, including the euro sign, so a renamed label shows up here
    // as well.
    const std::vector<std::pair<QWidget*, QString>> namen{
        {boek->FBeginKas, QStringLiteral("Beginkas (\u20AC)")},
        {boek->FGeteld, QStringLiteral("Geteld in kas (\u20AC)")},
        {boek->FOpmerking, QStringLiteral("Opmerking")},
        {boek->FVorige, QStringLiteral("Vorige dag")},
        {boek->FVolgende, QStringLiteral("Volgende dag")},
        {boek->FVandaag, QStringLiteral("Vandaag")},
        {boek->FDag, QStringLiteral("Dag")},
        {boek->FGrid->Grid(), QStringLiteral("Kasboek")},
    };
    for (const auto& [w, naam] : namen)
        EXPECT_EQ(ToegangsNaam(w), naam);
    // Covers the whole layout, so a control added later without a name is caught even if the list
    // above is not extended.
    const QStringList zonder = NaamlozeStops(boek->FLayout);
    EXPECT_TRUE(zonder.isEmpty()) << zonder.join(u'\n').toStdString();
}

// A whole date typed over the day (Ctrl+A, then the date) loads that day
// once, not at each section on the way.
TEST_F(Kasboek, GetypteDagLaadtEenKeerAlsHijHeelIs)
{
    Maak();
    server.WisVerzoeken();
    boek->FDag->setFocus();
    // Selects all sections, so the typing replaces the date from the first digit on.
    QTest::keyClick(boek->FDag, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(boek->FDag, QStringLiteral("15-02-2024"));
    Verwerk();
    EXPECT_EQ(boek->FDag->date(), QDate(2024, 2, 15));
    const auto lijst = Naar(QStringLiteral("GET"), QStringLiteral("Betaling"));
    // Loading at each section would send several queries, some for days the user never meant, such
    // as 15 March 2024 once only the day had been typed.
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_EQ(lijst[0].QueryWaarde(QStringLiteral("$filter")), QStringLiteral("Datum ge 2024-02-15 and Datum lt 2024-02-16"));
    // leaving the field loads nothing more
    boek->FGeteld->setFocus();
    Verwerk();
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("Betaling")).size(), 1u);
}

TEST_F(Kasboek, GeenAfsluitenNaEenMisluktLezen)
{
    // payments cannot be read
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Betaling"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Database weg")));
    Maak();
    ASSERT_EQ(dialogen.size(), 1u);
    EXPECT_TRUE(dialogen[0].tekst.startsWith(QStringLiteral("Betalingen ophalen mislukt: ")));
    EXPECT_TRUE(dialogen[0].tekst.contains(QStringLiteral("Database weg")));
    EXPECT_TRUE(Rijen(boek->FGrid).empty());
    // The total is an honest-looking 0,00 here, which is the reason closing must be blocked: the
    // expected cash would miss the payments that could not be read.
    EXPECT_EQ(TotaalRij(boek->FGrid).value(3), QStringLiteral("0,00"));
    EXPECT_EQ(boek->FBeginKas->text(), QStringLiteral("180,00")) << "the closing part still loads";
    EXPECT_FALSE(boek->FAfsluiten->isEnabled());
    Typ(boek->FGeteld, QStringLiteral("180"));
    // The direct call does nothing and adds no message; the one text counted below is the earlier
    // report of the failed read.
    boek->AfsluitTik();
    EXPECT_EQ(dialogen.size(), 1u);

    // the closing lookup fails: silent, but no closing either
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Betaling"), TNepAntwoord::Waarde("[]"));
    afsluitingFout = true;
    dialogen.clear();
    boek->Laad();
    EXPECT_TRUE(dialogen.empty());
    EXPECT_EQ(boek->FLblStatus->text(), QString());
    // The 180 typed earlier is gone: a load empties the count even when the closing could not be
    // read.
    EXPECT_EQ(boek->FGeteld->text(), QString());
    // Without this lookup it is unknown whether the day has been closed already, so closing stays
    // blocked although the payments were read.
    EXPECT_FALSE(boek->FAfsluiten->isEnabled());
    EXPECT_EQ(boek->FLblContant->text(), QStringLiteral("Contant ontvangen: \u20AC 0,00"));
    EXPECT_EQ(TotaalRij(boek->FGrid), (QStringList{QString(), QStringLiteral("Totaal"), QString(), QStringLiteral("0,00")}));

    // both reads succeed again
    afsluitingFout = false;
    // Now there is no closing before this day either, as on the very first day of use.
    vorigeDag = "[]";
    boek->Laad();
    // The block is lifted by the next load in which both reads succeed; nothing else has to be
    // reset.
    EXPECT_TRUE(boek->FAfsluiten->isEnabled());
    EXPECT_EQ(boek->FBeginKas->text(), QString()) << "no earlier closing: no opening balance";
    EXPECT_EQ(boek->FLblStatus->text(), QString());
}

} // namespace
