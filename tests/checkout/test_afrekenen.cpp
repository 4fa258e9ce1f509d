// The checkout around the server offscreen: the checks after choosing a
// client, receipts from an appointment or a parked receipt, parking, the
// gift-voucher sale and the check-out with its payment window.

#include "BetaalServer.h"
#include "KeuzeBladProef.h"
#include "uFmxKassa.h"
#include "uKlok.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Type 4 has a care code and no price for home visits, type 5 has both prices, and type 6 is
// inactive. The picker therefore holds two entries: index 0 is "Nagels knippen" and index 1 is
// "Pedicure".
const char* const Types = R"J([
 {"Id":4,"Naam":"Nagels knippen","Prijs":20,"PrijsAmbulant":0,"BtwPercentage":9,"Declarabel":false,
  "Prestatiecode":"1001","Actief":true},
 {"Id":5,"Naam":"Pedicure","Prijs":40,"PrijsAmbulant":45,"BtwPercentage":21,"Declarabel":false,"Actief":true},
 {"Id":6,"Naam":"Steunzolen","Prijs":60,"PrijsAmbulant":0,"BtwPercentage":21,"Declarabel":false,"Actief":false}])J";

// The till on the payment server, with one client, one employee, two appointments and an invoice
// route. Tests replace single answers before the step that reads them; data the till loads at its
// start needs a new till.
class Afrekenen : public BetaalOmgeving {
protected:
    void SetUp() override
    {
        BetaalOmgeving::SetUp();
        Entiteiten("BehandelingType", Types);
        Entiteiten("Product", R"J([{"Id":7,"Naam":"Cr\u00e8me","Verkoopprijs":7.95,"BtwPercentage":21,"Actief":true}])J");
        Entiteiten("Klant", R"J([{"Id":8,"Voornaam":"Piet","Achternaam":"Jansen","Plaats":"Ede","Actief":true}])J");
        Entiteiten("Medewerker", R"J([{"Id":2,"Naam":"Els"}])J");
        Entiteiten("Factuur", R"J([{"Id":100,"Nummer":"2026-0100"},{"Id":3,"Nummer":"2026-0003"},
                                  {"Id":4,"Nummer":"2026-0004"}])J");
        Entiteiten("GeparkeerdeBon", "[]");
        // The J delimiter is needed because a reference such as "Klant(8)" holds a bracket
        // followed by a quote, which would end a plain raw string.
        Entiteiten("Afspraak", R"J([
 {"Id":12,"Klant@xdata.ref":"Klant(8)","Medewerker@xdata.ref":"Medewerker(2)",
  "BehandelingType@xdata.ref":"BehandelingType(5)","StartTijd":"2026-12-15T09:30:00","Status":"asGepland","Locatie":"loAmbulant"},
 {"Id":13,"Klant@xdata.ref":"Klant(8)","Medewerker@xdata.ref":"Medewerker(2)",
  "BehandelingType@xdata.ref":"BehandelingType(6)","StartTijd":"2026-12-15T11:00:00","Status":"asBevestigd","Locatie":"loSalon"}])J");
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"), TNepAntwoord::Waarde(R"J("")J"));
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenstaandVanKlant"), TNepAntwoord::Waarde("[]"));
        // Each invoice made here gets id 100, and its open amount is the sum of quantity times
        // price over the lines sent. The payment window then reads back what the receipt came to:
        // a line of 20 and one of 40 leave 60 open.
        server.Route(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur3"), [this](const TOpgenomenVerzoek& v) {
            std::lock_guard s(slot);
            double som = 0;
            for (const QJsonValue& r : v.Json().value(u"Regels").toArray())
                som += r[u"Aantal"].toDouble() * r[u"Stuksprijs"].toDouble();
            open[100] = som;
            return TNepAntwoord::Waarde("100");
        });
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("agenda/WijzigStatus"), TNepAntwoord::Leeg());
        // Built after the routes and entities, since Laad already reads from the server.
        kassa = std::make_unique<TFmxKassa>(nullptr, &vorm, ouder);
        kassa->OnAfgerekend = [this] {
            ++afgerekend;
            // Records whether the payment window was already open at the moment of the call, which
            // cannot be seen afterwards.
            betaalBijAfgerekend = BetaalVenster() != nullptr;
        };
        kassa->Laad();
        Verwerk();
    }
    void TearDown() override
    {
        // The till goes first, so that the deferred deletes it leaves behind are handled in the
        // base's TearDown.
        kassa.reset();
        BetaalOmgeving::TearDown();
    }
    TKvlBlad* Blad() const { return OpenBlad(vorm); }
    QStringList BladTeksten() const { return ::BladTeksten(vorm); }
    void Kies(int i)
    {
        // Options count from 0 and the question itself is not one of them: on the parked-receipt
        // sheet 0 is "Bon ophalen" and 1 is "Nieuwe bon".
        ASSERT_TRUE(KiesNummerInBlad(vorm, i));
        Verwerk();
    }
    QPushButton* Knop(const QString& tekst) const
    {
        // The text must match exactly, including the dots of "Klant kiezen...". A missing button
        // gives null, which Klik reports with the text it looked for.
        for (auto* k : kassa->FLayout->findChildren<QPushButton*>())
            if (k->text() == tekst)
                return k;
        return nullptr;
    }
    void Klik(const QString& tekst)
    {
        QPushButton* k = Knop(tekst);
        ASSERT_NE(k, nullptr) << tekst.toStdString();
        QTest::mouseClick(k, Qt::LeftButton);
        Verwerk();
    }
    // "Klant kiezen..." through the picker: search text, then the hit.
    void KiesKlant()
    {
        // The answer has to be queued before the click, because the dialog hook replies while the
        // click is still being handled.
        Antwoord(true, u"Jansen"_s);
        Klik(u"Klant kiezen..."_s);
        ASSERT_TRUE(BladTeksten().contains(u"Welke klant?"_s));
        Kies(0);
    }
    void Behandeling(int index)
    {
        // The index is that of the picker with active types. The price follows the chosen place:
        // Pedicure costs 45 at home, where a new receipt starts, and 40 in the practice.
        kassa->FBehandeling->setCurrentIndex(index);
        QTest::mouseClick(kassa->FBehandelingToevoegen, Qt::LeftButton);
    }
    void OpenPosten()
    {
        // Takes the place of the empty list from SetUp, so call it before the client is chosen.
        // The two invoices add up to 40 + 25,50 = 65,50.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenstaandVanKlant"),
                        TNepAntwoord::Waarde(R"J([
 {"FactuurId":3,"Nummer":"2026-0003","Datum":"2026-12-01T00:00:00","Totaal":40,"Open":40},
 {"FactuurId":4,"Nummer":"2026-0004","Datum":"2026-12-05T00:00:00","Totaal":25.5,"Open":25.5}])J"));
    }
    void Geparkeerd(const char* json) { Entiteiten("GeparkeerdeBon", json); }
    QJsonObject Gemaakt() const
    {
        // The body of the last invoice request, refused ones included; an empty object when none
        // was sent.
        const auto v = Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur3"));
        return v.empty() ? QJsonObject() : v.back().Json();
    }

    // Exists before the till is built and outlives it, so the till sees 15 December 2026, 10:00
    // throughout.
    TVasteKlok klok{QDateTime(QDate(2026, 12, 15), QTime(10, 0))};
    std::unique_ptr<TFmxKassa> kassa;
    int afgerekend = 0;
    bool betaalBijAfgerekend = false;
};

// The number belongs to the Factuur entity with id 100, the id the invoice route returns.
const QString NaTitel = u"Factuur 2026-0100 aangemaakt. Afdrukken of mailen?"_s;

TEST_F(Afrekenen, AClientsNoteParkedReceiptAndOpenInvoicesComeInThatOrder)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"),
                    TNepAntwoord::Waarde(R"J("Allergisch voor latex")J"));
    Geparkeerd(R"J([{"Id":51,"KlantId":8,"KlantNaam":"Piet Jansen","AangemaaktOp":"2026-12-14T16:30:00",
                    "RegelsJson":"[]"}])J");
    OpenPosten();
    // Choosing the client shows the note and asks about the parked receipt; the open invoices wait
    // for that answer.
    KiesKlant();
    EXPECT_EQ(kassa->FLblKlant->text(), u"Klant: Piet Jansen");
    EXPECT_EQ(kassa->FLblLetOp->text(), u"Let op: Allergisch voor latex");
    EXPECT_TRUE(Zichtbaar(kassa->FLblLetOp));
    const auto spiek = Naar(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"));
    ASSERT_EQ(spiek.size(), 1u);
    EXPECT_EQ(spiek[0].QueryWaarde(u"Kassa"_s), u"true");
    const auto zoek = Naar(QStringLiteral("GET"), QStringLiteral("GeparkeerdeBon"));
    ASSERT_EQ(zoek.size(), 1u);
    // Newest first and one row, so a client with several parked receipts is asked about the
    // latest.
    EXPECT_EQ(Query(zoek[0]), u"$filter=KlantId eq 8&$orderby=AangemaaktOp desc&$top=1");
    EXPECT_EQ(BladTeksten(), (QStringList{u"Er staat een geparkeerde bon voor deze klant (14-12 16:30). Ophalen?"_s,
                                          u"Bon ophalen"_s, u"Nieuwe bon"_s, u"Annuleren"_s}));
    EXPECT_TRUE(Naar(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenstaandVanKlant")).empty())
        << "the open invoices are asked after the parked receipt, never beside it";

    Kies(1); // "Nieuwe bon"
    // Zero means that no stored receipt is tied to this one, so parking it would make a new one.
    EXPECT_EQ(kassa->ParkeerId(), 0);
    EXPECT_EQ(BladTeksten().value(0), u"Deze klant heeft 2 openstaande factu(u)r(en):\n"
                                      u"  2026-0003 van 01-12-2026: € 40,00\n"
                                      u"  2026-0004 van 05-12-2026: € 25,50\n"
                                      u"Totaal € 65,50. Bij het afrekenen meenemen?");
    EXPECT_EQ(kassa->FLblOpen->text(), u"Let op: € 65,50 staat nog open (2 factu(u)r(en))");
    Kies(0);
    // Only the ids are kept; the invoices do not become lines on the receipt.
    EXPECT_EQ(kassa->MeeNemen(), (std::vector<int>{3, 4}));
    EXPECT_EQ(kassa->FLblOpen->text(), u"Openstaand meegenomen: € 65,50");

    // with lines on the receipt: no parked question; the same client again clears and asks again
    Behandeling(1);
    KiesKlant();
    // Choosing the client has already dropped the two invoices, before the new question is
    // answered.
    EXPECT_TRUE(kassa->MeeNemen().empty());
    EXPECT_EQ(BladTeksten().value(0).left(17), u"Deze klant heeft ");
    // Still the one request from the first choice: a receipt with lines is not replaced by a
    // parked one, so the server is not asked.
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("GeparkeerdeBon")).size(), 1u);
    Kies(1);
    EXPECT_TRUE(kassa->MeeNemen().empty());
    EXPECT_EQ(kassa->FLblOpen->text(), u"Let op: € 65,50 staat nog open (2 factu(u)r(en))");
    EXPECT_EQ(kassa->Bon().Aantal(), 1) << "the lines stay with a new client";
}

// A client chosen with open invoices: whatever the answer to the question
// that follows, the scan box has the focus once it closes, so the next
// barcode (typed without a click) lands on the receipt, one more each time.
TEST_F(Afrekenen, AfterTheOpenInvoicesQuestionTheScanBoxHasTheFocus)
{
    Entiteiten("Product", R"J([{"Id":7,"Naam":"Cr\u00e8me","Barcode":"8710","Verkoopprijs":7.95,"BtwPercentage":21,
                               "Actief":true}])J");
    // The till from SetUp had loaded its products before the barcode was there, so a new one has
    // to load them.
    kassa = std::make_unique<TFmxKassa>(nullptr, &vorm, ouder);
    kassa->Laad();
    // Qt reports a focus widget only while one of its windows is active.
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    OpenPosten();
    // The number of pieces expected. The same barcode adds to the existing line, so three rounds
    // give 1, 2 and 3 pieces on a single line, which also survives the new choice of client.
    double stuks = 0;
    for (const QString& antwoord : {u"Meenemen bij het afrekenen"_s, u"Niet meenemen"_s, u"Annuleren"_s}) {
        KiesKlant();
        ASSERT_TRUE(KiesInBlad(vorm, antwoord)) << antwoord.toStdString();
        Verwerk();
        ASSERT_TRUE(BladTeksten().isEmpty());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << antwoord.toStdString();
        EXPECT_EQ(focus, kassa->FScan) << antwoord.toStdString();
        // A scanner types the digits and ends with Enter; the keys go to the widget that has the
        // focus, as they would at the till.
        QTest::keyClicks(focus, u"8710"_s);
        QTest::keyClick(focus, Qt::Key_Return);
        Verwerk();
        stuks += 1;
        ASSERT_EQ(kassa->Bon().Aantal(), 1) << antwoord.toStdString();
        EXPECT_EQ(kassa->Bon().Regel(0).Aantal, stuks) << antwoord.toStdString();
    }
}

// However a sheet, dialog or box of the till closes (a choice, "Annuleren",
// Esc), the scan box has the focus: the scanner's next code, typed where
// the focus is, lands on the receipt, and its Enter presses no button (on
// "Afrekenen" it would say "De bon is leeg." or start a checkout).
TEST_F(Afrekenen, EverySheetAndDialogGivesTheScanBoxTheFocusBack)
{
    Entiteiten("Product", R"J([{"Id":7,"Naam":"Cr\u00e8me","Barcode":"8710","Verkoopprijs":7.95,"BtwPercentage":21,
                               "Actief":true}])J");
    // Parked for client 8, so choosing this client on an empty receipt brings up the question the
    // last case closes.
    Geparkeerd(R"J([{"Id":51,"KlantId":8,"KlantNaam":"Piet Jansen","AangemaaktOp":"2026-12-14T16:30:00",
                    "RegelsJson":"[]"}])J");
    kassa = std::make_unique<TFmxKassa>(nullptr, &vorm, ouder);
    kassa->Laad();
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    const auto esc = [this] {
        // The key goes to the widget with the focus, so a sheet or window that did not take the
        // focus would stay open.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Verwerk();
    };
    const auto kies = [this](const QString& optie) {
        ASSERT_TRUE(KiesInBlad(vorm, optie)) << optie.toStdString();
        Verwerk();
    };
    // A client and a treatment line, then "Afrekenen" with the method.
    const auto afrekenen = [this](int wijze) {
        // ZetKlant sets the client without the questions that choosing one brings, so no sheet
        // stands in the way of the checkout.
        kassa->ZetKlant(8, u"Piet Jansen"_s);
        Behandeling(1);
        kassa->FBetaalwijze->setCurrentIndex(wijze);
        Klik(u"Afrekenen"_s);
    };
    const auto contantBetaald = [this, afrekenen] {
        afrekenen(1);
        TFmxBetalen* b = BetaalVenster();
        ASSERT_NE(b, nullptr);
        // Exactly the price of a Pedicure at home, where the receipt starts, so there is no change
        // to give and the window closes by itself.
        b->FBedrag->setText(u"45"_s);
        QTest::mouseClick(b->FBetaalKnop, Qt::LeftButton);
        Verwerk();
        ASSERT_EQ(BetaalVenster(), nullptr);
        ASSERT_EQ(BladTeksten().value(0), NaTitel);
    };
    const struct {
        const char* naam;
        std::function<void()> doe;
    } gevallen[] = {
        {"paid, the after-checkout sheet closed with Esc", [&] { contantBetaald(); esc(); }},
        {"paid, the after-checkout sheet's \"Klaar\"", [&] { contantBetaald(); kies(u"Klaar"_s); }},
        {"the payment window closed with Esc, then the sheet with Esc",
         [&] {
             // Leaving the payment window without paying still leads to the after-checkout sheet,
             // because the invoice has already been made. Hence the second Esc.
             afrekenen(1);
             ASSERT_NE(BetaalVenster(), nullptr);
             esc();
             ASSERT_EQ(BladTeksten().value(0), NaTitel);
             esc();
         }},
        {"on account: \"Niet mailen\", then \"Klaar\"",
         [&] {
             // On account there is no payment window at first; the question about a payment
             // request comes before the after-checkout sheet.
             afrekenen(2);
             kies(u"Niet mailen"_s);
             ASSERT_EQ(BladTeksten().value(0), NaTitel);
             kies(u"Klaar"_s);
         }},
        {"\"Afrekenen\" on an empty receipt", [&] { Klik(u"Afrekenen"_s); }},
        {"\"Bon parkeren\" told it is parked",
         [&] {
             kassa->ZetKlant(8, u"Piet Jansen"_s);
             Behandeling(1);
             Klik(u"Bon parkeren"_s);
         }},
        {"\"Cadeaubon verkopen...\" cancelled",
         [&] {
             kassa->ZetKlant(8, u"Piet Jansen"_s);
             // With nothing queued the hook answers yes with an empty text, so a cancel has to be
             // queued.
             Antwoord(false);
             Klik(u"Cadeaubon verkopen..."_s);
         }},
        {"\"Nieuwe bon\" answered No",
         [&] {
             Behandeling(1);
             Antwoord(false);
             Klik(u"Nieuwe bon"_s);
         }},
        {"the parked-receipt question closed with Esc",
         [&] {
             Antwoord(true, u"Jansen"_s);
             Klik(u"Klant kiezen..."_s);
             kies(u"Piet Jansen (Ede)"_s);
             ASSERT_TRUE(BladTeksten().value(0).startsWith(u"Er staat een geparkeerde bon"));
             esc();
         }},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Each case starts without lines or client and with the focus in the scan box, whatever
        // the case before left behind.
        kassa->WisBon();
        kassa->ZetKlant(0, QString());
        kassa->FScan->setFocus();
        g.doe();
        ASSERT_TRUE(BladTeksten().isEmpty());
        // Drops the messages the case itself caused, such as the one for an empty receipt, so that
        // the check below sees those the barcode brings.
        dialogen.clear();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus, kassa->FScan) << focus->metaObject()->className() << " "
                                       << focus->accessibleName().toStdString();
        // Some cases leave a line behind: after "Nieuwe bon" answered No the treatment is still
        // there and the scan makes two lines, while after a payment it makes one.
        const int voor = kassa->Bon().Aantal();
        for (const QChar c : u"8710"_s)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Verwerk();
        EXPECT_TRUE(Teksten().isEmpty()) << Teksten().join(u" | ").toStdString();
        EXPECT_EQ(kassa->FLblScan->text(), u"Cr\u00E8me toegevoegd");
        EXPECT_EQ(kassa->Bon().Aantal(), voor + 1);
        // A sheet opened by a stray Enter must not be in the way of the next case.
        SluitBladen(vorm);
    }
}

TEST_F(Afrekenen, ThePickedParkedReceiptComesBackWithItsPrices)
{
    // 40,00 discounted to 30,00 and 2 x 7,95
    Geparkeerd(R"J([{"Id":51,"KlantId":8,"KlantNaam":"Piet Jansen","AangemaaktOp":"2026-12-14T16:30:00",
      "Omschrijving":"Rest volgende week","Ambulant":true,"MedewerkerId":2,
      "RegelsJson":"[{\"o\":\"Pedicure (25% korting)\",\"a\":1,\"p\":30,\"b\":21,\"bid\":5,\"ko\":\"25% korting\",\"org\":40},{\"o\":\"Cr\\u00e8me\",\"a\":2,\"p\":7.95,\"b\":21,\"pid\":7}]"}])J");
    KiesKlant();
    Kies(0); // "Bon ophalen"
    EXPECT_EQ(kassa->ParkeerId(), 51);
    // The employee, remark and place come from the stored receipt, not from the user who is logged
    // in or from the till's defaults.
    EXPECT_EQ(kassa->MedewerkerId(), 2);
    EXPECT_EQ(kassa->Opmerking(), u"Rest volgende week");
    EXPECT_TRUE(kassa->IsAmbulant());
    EXPECT_EQ(kassa->FLblScan->text(), u"Geparkeerde bon geopend: Rest volgende week");
    // The fourth column is the discount, original price minus price: 40 - 30 = 10,00. The second
    // line has no original price stored, so that cell is empty; its total is 2 x 7,95 = 15,90.
    EXPECT_EQ(Rijen(kassa->FGrid), (std::vector<QStringList>{
                                       {u"Pedicure (25% korting)"_s, u"1"_s, u"30,00"_s, u"10,00"_s, u"21"_s, u"30,00"_s},
                                       {u"Crème"_s, u"2"_s, u"7,95"_s, QString(), u"21"_s, u"15,90"_s}}));
    EXPECT_EQ(kassa->Bon().OrigPrijs(0), Currency::VanHeel(40));
    EXPECT_EQ(kassa->Bon().OrigPrijs(1), Currency::VanEenheden(79500)) << "no stored price: its own";
    EXPECT_TRUE(BladTeksten().isEmpty()) << "no open invoices, no further question";
}

TEST_F(Afrekenen, CheckOutMakesTheInvoiceClearsAndPays)
{
    OpenPosten();
    KiesKlant();
    Kies(0); // take the open invoices along
    // In the practice a Pedicure costs 40 instead of 45, which the amounts below rely on.
    kassa->FLocatie->setCurrentIndex(1); // in de praktijk
    Behandeling(0); // Nagels knippen, a care treatment
    Behandeling(1);
    kassa->FBetaalwijze->setCurrentIndex(1);
    // The payment window asks for the open amount of each invoice separately, and one that is not
    // set would read as 0.
    ZetOpen(3, 40);
    ZetOpen(4, 25.5);
    Klik(u"Afrekenen"_s);
    const QJsonObject body = Gemaakt();
    EXPECT_EQ(body.value(u"KlantId").toInt(), 8);
    EXPECT_EQ(body.value(u"Opmerking").toString(), QString());
    EXPECT_EQ(body.value(u"Datum").toString(), u"1899-12-30") << "no other date chosen";
    // The 3 comes from the login answer, since no employee was chosen on this receipt.
    EXPECT_EQ(body.value(u"MedewerkerId").toInt(), 3) << "the user's own employee";
    EXPECT_EQ(body.value(u"VoorraadLocatieId").toInt(), 0);
    const QJsonArray regels = body.value(u"Regels").toArray();
    ASSERT_EQ(regels.size(), 2);
    EXPECT_EQ(regels[0][u"Omschrijving"].toString(), u"Nagels knippen");
    EXPECT_EQ(regels[1][u"Stuksprijs"].toDouble(), 40.0);
    // receipt cleared and the agenda told before the payment window shows
    EXPECT_EQ(afgerekend, 1);
    // Shows the order: the callback ran while there was no payment window yet.
    EXPECT_FALSE(betaalBijAfgerekend);
    EXPECT_EQ(kassa->Bon().Aantal(), 0);
    EXPECT_EQ(kassa->KlantId(), 0);
    EXPECT_EQ(kassa->FBetaalwijze->currentIndex(), 0);
    TFmxBetalen* b = BetaalVenster();
    ASSERT_NE(b, nullptr);
    // The new invoice comes first, then the ones taken along.
    EXPECT_EQ(b->FIds, (std::vector<int>{100, 3, 4}));
    EXPECT_EQ(b->FWijze->currentText(), u"Contant");
    // 20 + 40 for the new invoice, plus 40 and 25,50 for the older ones.
    EXPECT_EQ(b->FBedrag->text(), u"125,50");
    b->FBedrag->setText(u"130"_s);
    QTest::mouseClick(b->FBetaalKnop, Qt::LeftButton);
    Verwerk();
    // One registration for each invoice. 130 was handed over for 125,50, so 4,50 goes back.
    EXPECT_EQ(Registraties().size(), 3u);
    EXPECT_EQ(Teksten().back(), u"Wisselgeld teruggeven: € 4,50");
    EXPECT_EQ(BetaalVenster(), nullptr);
    // the after-checkout sheet with the refund note for the care treatment
    EXPECT_TRUE(BladTeksten().contains(NaTitel));
    // "Nagels knippen" has a care code; "Pedicure" has none.
    EXPECT_TRUE(BladTeksten().contains(u"Restitutienota (zorgverzekeraar)"_s));
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur3")).size(), 1u);
}

TEST_F(Afrekenen, TheReceiptsMethodChoosesTheWindowsStart)
{
    // Index in the till, then index in the payment window. The lists do not run parallel: the till
    // has "on account" at 2, which takes another road, so its 3 becomes 2 in the window.
    const std::vector<std::pair<int, int>> gevallen{{0, 0}, {1, 1}, {3, 2}};
    for (const auto& [kassaWijze, venster] : gevallen) {
        SCOPED_TRACE(kassaWijze);
        kassa->NieuweKlant(8, u"Piet Jansen"_s);
        Behandeling(1);
        kassa->FBetaalwijze->setCurrentIndex(kassaWijze);
        Klik(u"Afrekenen"_s);
        TFmxBetalen* b = BetaalVenster();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->FWijze->currentIndex(), venster);
        // Closed without paying: the invoice exists, so the after-checkout sheet follows all the
        // same.
        b->FV->Sluit();
        Verwerk();
        ASSERT_TRUE(BladTeksten().contains(NaTitel));
        Kies(-1);
    }
}

TEST_F(Afrekenen, AnotherInvoiceDateIsSentOnlyWhenTicked)
{
    kassa->NieuweKlant(8, u"Piet Jansen"_s);
    Behandeling(1);
    // Differs from the clock's 15 December, so the date sent cannot be today's by accident.
    kassa->FDatum->setDate(QDate(2026, 12, 1));
    ASSERT_TRUE(kassa->FDatumVink->isChecked()) << "choosing a date ticks it";
    Klik(u"Afrekenen"_s);
    EXPECT_EQ(Gemaakt().value(u"Datum").toString(), u"2026-12-01");
}

TEST_F(Afrekenen, OnAccountAsksAboutAPaymentRequest)
{
    OpenPosten();
    kassa->NieuweKlant(8, u"Piet Jansen"_s);
    // The sheet here is about the open invoices, because no receipt is parked for this client.
    Kies(0); // taken along, but not on this road
    Behandeling(1);
    kassa->FBetaalwijze->setCurrentIndex(2);
    Klik(u"Afrekenen"_s);
    EXPECT_EQ(BetaalVenster(), nullptr);
    EXPECT_EQ(BladTeksten(), (QStringList{u"Factuur 2026-0100 staat op rekening. De klant een betaalverzoek mailen "
                                          u"(online betalen via iDEAL)?"_s,
                                          u"Betaalverzoek mailen"_s, u"Niet mailen"_s, u"Annuleren"_s}));
    Kies(1);
    EXPECT_EQ(BetaalVenster(), nullptr);
    EXPECT_TRUE(BladTeksten().contains(NaTitel)) << "the after-checkout sheet at once";
    Kies(-1);

    kassa->NieuweKlant(8, u"Piet Jansen"_s);
    Kies(0);
    Behandeling(1);
    kassa->FBetaalwijze->setCurrentIndex(2);
    Klik(u"Afrekenen"_s);
    Kies(0);
    TFmxBetalen* b = BetaalVenster();
    ASSERT_NE(b, nullptr);
    // Invoices 3 and 4 were taken along, yet the payment request covers the new invoice alone.
    EXPECT_EQ(b->FIds, (std::vector<int>{100}));
    EXPECT_EQ(b->FWijze->currentIndex(), 3);
}

TEST_F(Afrekenen, AFailedInvoiceKeepsTheReceiptAndAFailedNumberReadDoesNot)
{
    kassa->NieuweKlant(8, u"Piet Jansen"_s);
    Behandeling(1);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur3"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Geen nummerreeks")));
    // The receipt is cleared after the server has made the invoice, so a refusal leaves lines and
    // client in place for another try.
    Klik(u"Afrekenen"_s);
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_TRUE(Fout(Teksten()[0], u"Factuur maken mislukt: "_s, u"Geen nummerreeks"_s));
    EXPECT_EQ(kassa->Bon().Aantal(), 1);
    EXPECT_EQ(kassa->KlantId(), 8);
    EXPECT_EQ(afgerekend, 0);
    EXPECT_EQ(BetaalVenster(), nullptr);

    // made, but its number cannot be read: one invoice, the id stands in
    server.Route(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur3"), [this](const TOpgenomenVerzoek&) {
        // ZetOpen takes the mutex itself, so this handler must not hold it already.
        ZetOpen(100, 40);
        return TNepAntwoord::Waarde("100");
    });
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Factuur(100)"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Even niet")));
    dialogen.clear();
    Klik(u"Afrekenen"_s);
    EXPECT_TRUE(Teksten().isEmpty());
    // The refused request and the one that succeeded. A third would mean that the failed read of
    // the number had made the invoice again.
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur3")).size(), 2u);
    TFmxBetalen* b = BetaalVenster();
    ASSERT_NE(b, nullptr);
    // The id takes the place of the number, so the payment can go on.
    EXPECT_EQ(Rijen(b->FFacturen).at(0).at(0), u"Factuur 100");
    EXPECT_EQ(kassa->Bon().Aantal(), 0);
}

TEST_F(Afrekenen, FromAnAppointment)
{
    kassa->VanAfspraak(12);
    const auto lijst = Naar(QStringLiteral("GET"), QStringLiteral("Afspraak"));
    ASSERT_EQ(lijst.size(), 1u);
    // One request brings the appointment together with its treatment type, client and employee.
    EXPECT_EQ(Query(lijst[0]), u"$filter=Id eq 12&$expand=BehandelingType,Klant,Medewerker");
    EXPECT_EQ(kassa->FLblKlant->text(), u"Klant: Piet Jansen");
    EXPECT_EQ(kassa->FLocatie->currentText(), u"Aan huis (ambulant)");
    EXPECT_EQ(kassa->AfspraakId(), 12);
    EXPECT_EQ(kassa->MedewerkerId(), 2);
    // The remark is made from the start time of the appointment, not from the clock, which stands
    // at 10:00.
    EXPECT_EQ(kassa->Opmerking(), u"Afspraak 15-12-2026 09:30");
    ASSERT_EQ(kassa->Bon().Aantal(), 1);
    EXPECT_EQ(kassa->Bon().Regel(0).Omschrijving, u"Pedicure (aan huis)");
    // The appointment is at the client's home, so the price for home visits counts, not the 40 of
    // the practice.
    EXPECT_EQ(kassa->Bon().Regel(0).Stuksprijs, Currency::VanHeel(45));
    EXPECT_TRUE(Naar(QStringLiteral("GET"), QStringLiteral("GeparkeerdeBon")).empty())
        << "with its treatment line on the receipt there is no parked-receipt question";

    // the status failure is told and the payment window still opens
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("agenda/WijzigStatus"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Afspraak vergrendeld")));
    Klik(u"Afrekenen"_s);
    const auto status = Naar(QStringLiteral("POST"), QStringLiteral("agenda/WijzigStatus"));
    ASSERT_EQ(status.size(), 1u);
    // The appointment is set to completed once the invoice has been made.
    EXPECT_EQ(status[0].Json(), (QJsonObject{{u"AfspraakId"_s, 12}, {u"NieuweStatus"_s, u"asVoltooid"_s}}));
    EXPECT_EQ(Gemaakt().value(u"Opmerking").toString(), u"Afspraak 15-12-2026 09:30");
    EXPECT_EQ(Gemaakt().value(u"MedewerkerId").toInt(), 2);
    // A failure at this point is told and no more than that: the invoice exists, so the payment
    // must still be possible.
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_TRUE(Fout(Teksten()[0], u"Afgerekend, maar de afspraak kon niet op voltooid gezet worden: "_s,
                     u"Afspraak vergrendeld"_s));
    EXPECT_NE(BetaalVenster(), nullptr);
}

TEST_F(Afrekenen, AnAppointmentWithAnInactiveTypeOrNoneAtAll)
{
    // Type 6 is inactive and so missing from the picker's list; the till fetches it by its id to
    // make the line.
    kassa->VanAfspraak(13);
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("BehandelingType(6)")).size(), 1u);
    ASSERT_EQ(kassa->Bon().Aantal(), 1);
    EXPECT_EQ(kassa->Bon().Regel(0).Omschrijving, u"Steunzolen");
    EXPECT_EQ(kassa->FLocatie->currentText(), u"In de praktijk");
    EXPECT_EQ(kassa->FBehandeling->count(), 2) << "the picker keeps the active types";

    // No appointment has this id. The list comes back empty, and the receipt of appointment 13 has
    // to survive the failure.
    kassa->VanAfspraak(99);
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_EQ(Teksten()[0], u"Afrekenen mislukt: Afspraak niet gevonden");
    EXPECT_EQ(kassa->AfspraakId(), 13) << "the receipt stays";
    EXPECT_EQ(kassa->Bon().Aantal(), 1);
}

// An appointment holding a status or location the client does not know is
// not checked out: the salon price would be charged and the value lost.
TEST_F(Afrekenen, AnAppointmentWithAnUnknownValueIsRefused)
{
    // Puts a good receipt on the till first, so that the refusals below can be seen to leave it
    // alone.
    kassa->VanAfspraak(13);
    ASSERT_EQ(kassa->Bon().Aantal(), 1);
    // Each case has one unknown value beside a known one, and the message names the field and the
    // value.
    const struct {
        const char* Status;
        const char* Locatie;
        const char* Melding;
    } gevallen[] = {
        {"asGepland", "loBuiten",
         "Afrekenen mislukt: deze afspraak heeft een waarde die dit programma niet kent (locatie loBuiten), dus afrekenen kan niet."},
        {"asVerzet", "loSalon",
         "Afrekenen mislukt: deze afspraak heeft een waarde die dit programma niet kent (status asVerzet), dus afrekenen kan niet."},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Melding);
        const QByteArray lijst = QByteArray(R"J([{"Id":14,"Klant@xdata.ref":"Klant(8)","Medewerker@xdata.ref":"Medewerker(2)",
  "BehandelingType@xdata.ref":"BehandelingType(5)","StartTijd":"2026-12-15T09:30:00","Status":")J") +
                                 g.Status + R"J(","Locatie":")J" + g.Locatie + R"J("}])J";
        // Replaces the appointments of SetUp; number 13 is on the receipt already and is not read
        // again.
        Entiteiten("Afspraak", lijst.constData());
        dialogen.clear();
        kassa->VanAfspraak(14);
        ASSERT_EQ(Teksten().size(), 1);
        EXPECT_EQ(Teksten()[0].toStdString(), g.Melding);
        EXPECT_EQ(kassa->AfspraakId(), 13) << "the receipt stays";
        EXPECT_EQ(kassa->Bon().Aantal(), 1);
    }
}

TEST_F(Afrekenen, ParkingIsRefusedWithoutLinesClientOrConnection)
{
    // The steps run in the order of the messages below: no lines, then a line but no client, then
    // both but no connection.
    Klik(u"Bon parkeren"_s);
    Behandeling(1);
    Klik(u"Bon parkeren"_s);
    kassa->ZetKlant(8, u"Piet Jansen"_s);
    // From here on the till believes it is offline, although the server would still answer.
    kassa->OpOnline = [] { return false; };
    Klik(u"Bon parkeren"_s);
    Klik(u"Afrekenen"_s);
    Klik(u"Cadeaubon verkopen..."_s);
    Klik(u"Klant kiezen..."_s);
    kassa->VanAfspraak(12);
    // This id does not exist, but the connection is checked first, so the message is not that the
    // receipt is gone.
    kassa->VanGeparkeerd(1);
    EXPECT_EQ(Teksten(), (QStringList{u"De bon is leeg."_s, u"Kies eerst een klant."_s,
                                      u"Parkeren kan alleen met verbinding."_s, u"Afrekenen kan alleen met verbinding."_s,
                                      u"Dit kan alleen met verbinding."_s, u"Dit kan alleen met verbinding."_s,
                                      u"Afrekenen kan alleen met verbinding."_s, u"Dit kan alleen met verbinding."_s}));
    EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("GeparkeerdeBon")).empty());
    EXPECT_EQ(kassa->Bon().Aantal(), 1);
}

TEST_F(Afrekenen, ParkingStoresTheReceiptCutToItsLimits)
{
    kassa->NieuweKlant(8, QString(180, u'K'));
    Behandeling(1);
    Klik(u"Bon parkeren"_s);
    const auto post = Naar(QStringLiteral("POST"), QStringLiteral("GeparkeerdeBon"));
    ASSERT_EQ(post.size(), 1u);
    const QJsonObject o = post[0].Json();
    EXPECT_EQ(o.value(u"KlantId").toInt(), 8);
    // The name of 180 characters is cut to 150 instead of being left for the server to refuse.
    EXPECT_EQ(o.value(u"KlantNaam").toString(), QString(150, u'K'));
    EXPECT_EQ(o.value(u"Door").toString(), u"Ans de Vries");
    EXPECT_EQ(o.value(u"AangemaaktOp").toString().left(16), u"2026-12-15T10:00");
    EXPECT_TRUE(o.value(u"Ambulant").toBool()) << "the place the receipt starts with";
    EXPECT_TRUE(o.value(u"RegelsJson").toString().contains(u"Pedicure"));
    EXPECT_EQ(Teksten(), QStringList{u"De bon is geparkeerd. Terugvinden via Facturen › Geparkeerde bonnen, of bij het "
                                     u"kiezen van deze klant in de kassa."_s});
    EXPECT_EQ(kassa->Bon().Aantal(), 0);
    EXPECT_EQ(kassa->KlantId(), 0);
}

TEST_F(Afrekenen, AReopenedReceiptParksAgainInPlaceAndLeavesAtCheckOut)
{
    const QString lang(250, u'r');
    Geparkeerd((R"J([{"Id":61,"KlantId":8,"KlantNaam":"Piet Jansen","AangemaaktOp":"2026-12-14T08:00:00",
                   "Omschrijving":")J" + lang.toStdString() + R"J(","RegelsJson":"[{\"o\":\"Pedicure\",\"a\":1,\"p\":40,\"b\":21,\"bid\":5}]"}])J")
                   .c_str());
    kassa->VanGeparkeerd(61);
    // Holding the id of the stored receipt is what makes parking overwrite it instead of adding a
    // second one.
    ASSERT_EQ(kassa->ParkeerId(), 61);
    Klik(u"Bon parkeren"_s);
    const auto put = Naar(QStringLiteral("PUT"), QStringLiteral("GeparkeerdeBon(61)"));
    ASSERT_EQ(put.size(), 1u);
    // The remark of 250 characters came in with the stored receipt and is cut to 200 on the way
    // back.
    EXPECT_EQ(put[0].Json().value(u"Omschrijving").toString(), lang.left(200));
    // Parking again renews the time, from 14 December 08:00 to the clock's present.
    EXPECT_EQ(put[0].Json().value(u"AangemaaktOp").toString().left(16), u"2026-12-15T10:00");
    EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("GeparkeerdeBon")).empty());

    // gone meanwhile: parked anew instead of written into nothing
    kassa->VanGeparkeerd(61);
    // Emptied after the receipt was opened, as if another till had dealt with it in the meantime.
    server.ZetEntiteiten(QStringLiteral("GeparkeerdeBon"), {});
    Klik(u"Bon parkeren"_s);
    // Still the one PUT of the first round, so the till found the receipt gone without writing to
    // it; the POST then stores it anew.
    EXPECT_EQ(Naar(QStringLiteral("PUT"), QStringLiteral("GeparkeerdeBon(61)")).size(), 1u);
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("GeparkeerdeBon")).size(), 1u);

    // checked out: the stored receipt is deleted
    const int nieuw = server.Entiteiten(QStringLiteral("GeparkeerdeBon")).at(0).value(u"Id").toInt();
    kassa->VanGeparkeerd(nieuw);
    ASSERT_EQ(kassa->ParkeerId(), nieuw);
    Klik(u"Afrekenen"_s);
    EXPECT_EQ(Naar(QStringLiteral("DELETE"), QStringLiteral("GeparkeerdeBon(%1)").arg(nieuw)).size(), 1u);
    EXPECT_TRUE(server.Entiteiten(QStringLiteral("GeparkeerdeBon")).empty());
}

TEST_F(Afrekenen, AFailedDeleteAfterCheckOutIsTold)
{
    Geparkeerd(R"J([{"Id":62,"KlantId":8,"KlantNaam":"Piet Jansen","AangemaaktOp":"2026-12-14T08:00:00",
                   "RegelsJson":"[{\"o\":\"Pedicure\",\"a\":1,\"p\":40,\"b\":21,\"bid\":5}]"}])J");
    kassa->VanGeparkeerd(62);
    // Set after the receipt was opened; the delete comes once the invoice has been made.
    server.Antwoord(QStringLiteral("DELETE"), QStringLiteral("GeparkeerdeBon(62)"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Vergrendeld")));
    dialogen.clear();
    Klik(u"Afrekenen"_s);
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_TRUE(Fout(Teksten()[0], u"Afgerekend, maar de geparkeerde bon kon niet worden verwijderd: "_s,
                     u"Vergrendeld"_s));
    EXPECT_NE(BetaalVenster(), nullptr) << "the check-out goes on";
}

TEST_F(Afrekenen, AParkedReceiptThatCannotBeOpened)
{
    // A receipt that is not there and a server that fails give different messages: id 70 does not
    // exist, id 71 answers with an error.
    kassa->VanGeparkeerd(70);
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("GeparkeerdeBon(71)"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Stuk")));
    kassa->VanGeparkeerd(71);
    ASSERT_EQ(Teksten().size(), 2);
    EXPECT_EQ(Teksten()[0], u"Deze bon bestaat niet meer.");
    EXPECT_TRUE(Fout(Teksten()[1], u"De bon kon niet worden opgehaald: "_s, u"Stuk"_s));
    // Neither attempt leaves half a receipt behind.
    EXPECT_EQ(kassa->KlantId(), 0);
    EXPECT_EQ(kassa->Bon().Aantal(), 0);
}

TEST_F(Afrekenen, SellingAGiftVoucherLeavesTheReceipt)
{
    kassa->NieuweKlant(8, u"Piet Jansen"_s);
    Behandeling(1);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/VerkoopCadeaubon"),
                    TNepAntwoord::Waarde(R"J("Cadeaubon KDO-1234 aangemaakt")J"));
    // Zero is refused with a message and sends nothing, which is why one request is expected
    // further on.
    Antwoord(true, u"0"_s);
    Klik(u"Cadeaubon verkopen..."_s);
    Antwoord(true, u"37,505"_s);
    Klik(u"Cadeaubon verkopen..."_s);
    // Two prompts and a message after each: the request for an amount and then the confirmation.
    ASSERT_EQ(dialogen.size(), 4u);
    EXPECT_EQ(dialogen[0].tekst, u"Cadeaubon verkopen");
    EXPECT_EQ(dialogen[0].prompt, u"Waarde van de bon (EUR):");
    EXPECT_EQ(dialogen[0].waarde, u"25");
    EXPECT_EQ(dialogen[1].tekst, u"Vul een bedrag in.");
    EXPECT_EQ(dialogen[3].tekst, u"Cadeaubon KDO-1234 aangemaakt\nNoteer de code op de bon; afrekenen kan via de factuur.");
    const auto verkoop = Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/VerkoopCadeaubon"));
    ASSERT_EQ(verkoop.size(), 1u);
    // Rounded to whole cents before sending: 37,505 becomes 37.51.
    EXPECT_EQ(verkoop[0].Json(), (QJsonObject{{u"KlantId"_s, 8}, {u"Waarde"_s, 37.51}}));
    // The voucher is sold apart from the receipt, so the treatment line and the client stay.
    EXPECT_EQ(kassa->Bon().Aantal(), 1);
    EXPECT_EQ(kassa->KlantId(), 8);
}

// A value with a thousands point is the value typed, not a scan.
TEST_F(Afrekenen, AGiftVoucherOfAThousandEurosAndMore)
{
    kassa->NieuweKlant(8, u"Piet Jansen"_s);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/VerkoopCadeaubon"),
                    TNepAntwoord::Waarde(R"J("Cadeaubon KDO-1250 aangemaakt")J"));
    // The point separates thousands and the comma decimals, so this is 1250 euros and not 1,25.
    Antwoord(true, u"1.250,00"_s);
    Klik(u"Cadeaubon verkopen..."_s);
    const auto verkoop = Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/VerkoopCadeaubon"));
    ASSERT_EQ(verkoop.size(), 1u) << Teksten().join(u" | ").toStdString();
    EXPECT_EQ(verkoop[0].Json(), (QJsonObject{{u"KlantId"_s, 8}, {u"Waarde"_s, 1250}}));
}

TEST_F(Afrekenen, TheClientCardNeedsAClient)
{
    int kaart = 0;
    // The till does not open the card itself but hands the client's id to this callback; without a
    // client it shows a message and the callback is not reached.
    kassa->OnKlantkaart = [&kaart](int id) { kaart = id; };
    Klik(u"Klantkaart"_s);
    EXPECT_EQ(Teksten(), QStringList{u"Kies eerst een klant."_s});
    kassa->NieuweKlant(8, u"Piet Jansen"_s);
    Klik(u"Klantkaart"_s);
    EXPECT_EQ(kaart, 8);
}

} // namespace
