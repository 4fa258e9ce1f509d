// The collective-invoices screen offscreen against the fake server: groups
// and their open invoices, ticks and their sum, making one, the CSV file,
// paid ones refused without a request, and the group-management button.

#include "KassaOmgeving.h"
#include "uFmxVerzamel.h"
#include "uKlok.h"
#include "uKvlPdf.h"
#include "uKvlRapport.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QUrl>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// Runs the collective-invoices screen against canned server data: two groups, three open invoices
// for one group and none for the other, and two collective invoices, one open and one paid. A test
// that needs other answers at load time sets them before Maak(), which builds the screen and loads
// it. It then calls the screen's handlers or clicks its widgets, and checks the recorded requests,
// the dialog texts and the grids. WisVerzoeken() and dialogen.clear() mark where a new count
// starts, so moving them changes what the later expectations count.
class Verzamel : public KassaOmgeving {
protected:
    void SetUp() override
    {
        KassaOmgeving::SetUp();
        LogIn();
        Entiteiten("KlantGroep", R"([{"Id":2,"Naam":"Het Lindehof","Email":"adm@linde.nl","Actief":true},
                                    {"Id":3,"Naam":"Podotherapie Oost","Email":null,"Actief":true}])");
        // The answer depends on the group asked for: 3 gets an empty list, any other id the three
        // invoices. Invoice 15 has Open 20.5 against Totaal 50, so a sum over the wrong field
        // shows up.
        server.Route(u"GET"_s, u"verzamel/OpenFacturen"_s, [](const TOpgenomenVerzoek& v) {
            if (v.QueryWaarde(u"GroepId"_s) == u"3")
                return TNepAntwoord::Waarde("[]");
            return TNepAntwoord::Waarde(R"([
 {"FactuurId":12,"Nummer":"2026-012","Datum":"2026-06-01T00:00:00","Totaal":45,"Open":45,"KlantNaam":"Ans Bos"},
 {"FactuurId":15,"Nummer":"2026-015","Datum":"2026-06-02T00:00:00","Totaal":50,"Open":20.5,"KlantNaam":"Jan Dijk"},
 {"FactuurId":40,"Nummer":"2026-040","Datum":"2026-06-05T00:00:00","Totaal":30,"Open":30,"KlantNaam":"Piet Smit"}])");
        });
        // 7 is open and has no BetaaldOp, 6 is paid. The group labels, totals and refusals in the
        // tests rest on this pair, and 7 is also the id that the faked "verzamel/Maak" returns.
        Entiteiten("VerzamelFactuur", R"([
 {"Id":7,"Nummer":"V-2026-07","Groep":{"Id":2,"Naam":"Het Lindehof"},"Datum":"2026-06-08","Vervaldatum":"2026-06-22",
  "Totaal":120,"AantalFacturen":3,"Status":"open","BetaaldOp":null,"Opmerking":"juni"},
 {"Id":6,"Nummer":"V-2026-06","Groep":{"Id":2,"Naam":"Het Lindehof"},"Datum":"2026-05-08","Vervaldatum":"2026-05-22",
  "Totaal":95.5,"AantalFacturen":2,"Status":"Betaald","BetaaldOp":"2026-05-20","Opmerking":null}])");
    }
    // The screen goes first, while the form it was built on is still there. Putting the file hook
    // back keeps a test's lambda, which captures locals of the test body by reference, from being
    // called after those are gone.
    void TearDown() override
    {
        scherm.reset();
        KvlZetBestandHaak(FBestandHaak);
        KassaOmgeving::TearDown();
    }
    // OpOnline is set before Laad(), because loading asks it whether to send anything. The lambda
    // reads the member at each call, so a test can go offline later by just setting online to
    // false.
    void Maak()
    {
        scherm = std::make_unique<TFmxVerzamel>(nullptr, &vorm, ouder);
        scherm->OpOnline = [this] { return online; };
        scherm->Laad();
        Verwerk();
    }
    // Counts since the last WisVerzoeken(), as an int so that it compares with plain literals.
    int Aantal(const QString& methode, const QString& pad) const { return int(Naar(methode, pad).size()); }

    // Fixes today at 10 June 2026; the printed list's "Afgedrukt op" date depends on it.
    TVasteKlok klok{QDateTime(QDate(2026, 6, 10), QTime(11, 0))};
    std::unique_ptr<TFmxVerzamel> scherm;
    bool online = true;
    KvlBestandHaak FBestandHaak;
};

TEST_F(Verzamel, LoadTicksAllOpenInvoicesOnce)
{
    Maak();
    EXPECT_EQ(Aantal(u"GET"_s, u"verzamel/OpenFacturen"_s), 1) << "refilling the group choice loads nothing itself";
    EXPECT_EQ(scherm->FCbGroep->currentText(), u"Het Lindehof"_s);
    EXPECT_EQ(Rijen(scherm->FGridOpen)[1],
              (QStringList{u"02-06-2026"_s, u"2026-015"_s, u"Jan Dijk"_s, u"€ 50,00"_s, u"€ 20,50"_s}));
    EXPECT_EQ(scherm->FGridOpen->Aangevinkt(), (std::vector<int>{12, 15, 40}));
    // The sum is taken over Open: 45 + 20.50 + 30 = 95.50. Over Totaal it would be 125.
    EXPECT_EQ(scherm->FGridOpen->InfoLabel()->text(), u"3 van 3 facturen gekozen, samen € 95,50"_s);
    EXPECT_EQ(Rijen(scherm->FGridVerzamel)[1],
              (QStringList{u"V-2026-06"_s, u"08-05-2026"_s, u"22-05-2026"_s, u"Het Lindehof"_s, u"2"_s,
                           u"€ 95,50"_s, u"Betaald"_s, u"20-05-2026"_s, QString()}));
    EXPECT_EQ(Rijen(scherm->FGridVerzamel)[0].value(7), QString());
    // The paid one's 95.50 is left out of the amount, so 120 is the open one alone.
    EXPECT_EQ(scherm->FGridVerzamel->InfoLabel()->text(), u"2 verzamelfacturen, waarvan 1 open (€ 120,00)"_s);
    TKvlCelOpmaak betaald, open;
    // The first argument is the row's id, not its position. The paid row gets a text colour of its
    // own, the open one keeps 0.
    scherm->FGridVerzamel->OnOpmaak(6, 3, betaald);
    scherm->FGridVerzamel->OnOpmaak(7, 3, open);
    EXPECT_EQ(betaald.Tekstkleur, 0xFF008000u);
    EXPECT_EQ(open.Tekstkleur, 0u);

    // unticking one, then "Alles aan/uit" ticks all again, then none
    scherm->FGridOpen->Kies(15);
    // The space bar toggles the current row, hence Kies(15) first. 95.50 less its 20.50 leaves
    // 75.00.
    QTest::keyClick(scherm->FGridOpen->Grid(), Qt::Key_Space);
    Verwerk();
    EXPECT_EQ(scherm->FGridOpen->InfoLabel()->text(), u"2 van 3 facturen gekozen, samen € 75,00"_s);
    // With 2 of 3 ticked the button completes the set; it clears the ticks when the set is already
    // complete.
    scherm->AllesTik();
    EXPECT_EQ(scherm->FGridOpen->Aangevinkt().size(), 3u);
    scherm->AllesTik();
    EXPECT_TRUE(scherm->FGridOpen->Aangevinkt().empty());
    EXPECT_EQ(scherm->FGridOpen->InfoLabel()->text(), u"0 van 3 facturen gekozen, samen € 0,00"_s);

    // another group: its own open invoices; the choice survives a reload
    server.WisVerzoeken();
    // Index 1 is group 3. Changing the combo box is enough to fetch that group's invoices, without
    // a Laad().
    scherm->FCbGroep->setCurrentIndex(1);
    Verwerk();
    ASSERT_EQ(Aantal(u"GET"_s, u"verzamel/OpenFacturen"_s), 1);
    EXPECT_EQ(Naar(u"GET"_s, u"verzamel/OpenFacturen"_s)[0].QueryWaarde(u"GroepId"_s), u"3"_s);
    EXPECT_EQ(scherm->FGridOpen->InfoLabel()->text(), u"Geen openstaande facturen voor deze groep."_s);
    scherm->Laad();
    EXPECT_EQ(scherm->FCbGroep->currentText(), u"Podotherapie Oost"_s);
}

TEST_F(Verzamel, NoGroupsNoOpenQuery)
{
    server.ZetEntiteiten(u"KlantGroep"_s, {});
    Maak();
    EXPECT_EQ(scherm->FCbGroep->count(), 0);
    EXPECT_EQ(Aantal(u"GET"_s, u"verzamel/OpenFacturen"_s), 0);
    EXPECT_EQ(scherm->FGridOpen->InfoLabel()->text(),
              u"Er zijn nog geen klantgroepen. Maak eerst een groep (verpleeghuis, podotherapeut) en zet de klanten erin."_s);
    scherm->MaakTik();
    // The comparison covers the load as well: an empty group list is told in the label, not in a
    // dialog. The missing group is reported before the missing ticks.
    EXPECT_EQ(Teksten(), QStringList{u"Kies eerst een klantgroep."_s});
    // offline: nothing at all
    online = false;
    server.WisVerzoeken();
    scherm->Laad();
    EXPECT_TRUE(server.Verzoeken().empty());
}

// Against a server that fails every call, the load tells it in one
// message, not one box per list.
TEST_F(Verzamel, AFailingServerGivesOneMessageForTheLoad)
{
    // An HTML error page instead of the service's own error: the user gets the status, not the
    // markup.
    TNepAntwoord html = TNepAntwoord::Tekst(500, "<html><body><h1>Internal Server Error</h1></body></html>");
    html.SoortInhoud = u"text/html"_s;
    for (const QString& p : {u"KlantGroep"_s, u"VerzamelFactuur"_s, u"verzamel/OpenFacturen"_s})
        server.Antwoord(u"GET"_s, p, html);
    Maak();
    const QString reden = u"De server meldt een fout (status 500)."_s;
    // Three routes fail but two reasons are told: without groups there is no group to ask open
    // invoices for, so that request is not made. The reasons are joined with a line break into one
    // dialog.
    EXPECT_EQ(Teksten(), QStringList{u"Klantgroepen ophalen mislukt: "_s + reden +
                                     u"\r\nVerzamelfacturen ophalen mislukt: "_s + reden});
    EXPECT_EQ(scherm->FCbGroep->count(), 0);
}

TEST_F(Verzamel, MakeSendsTheTickedIdsWithTrailingCommas)
{
    Maak();
    server.Antwoord(u"POST"_s, u"verzamel/Maak"_s, TNepAntwoord::Waarde("7"));
    Antwoord(true, u"  juni  "_s);
    QPushButton* knop = nullptr;
    for (auto* k : vorm.findChildren<QPushButton*>())
        if (k->text() == u"Verzamelfactuur maken")
            knop = k;
    ASSERT_NE(knop, nullptr);
    // Drops the requests of the first load, so the single GETs counted below are the reload after
    // making.
    server.WisVerzoeken();
    QTest::mouseClick(knop, Qt::LeftButton);
    Verwerk();
    ASSERT_GE(dialogen.size(), 2u);
    EXPECT_EQ(dialogen[0].tekst, u"Verzamelfactuur"_s);
    EXPECT_EQ(dialogen[0].prompt, u"Opmerking (optioneel):"_s);
    const auto m = Naar(u"POST"_s, u"verzamel/Maak"_s);
    ASSERT_EQ(m.size(), 1u);
    // The ids go as one string with a comma after each, the last included, and the remark is
    // trimmed. Comparing parsed objects leaves the key order free.
    EXPECT_EQ(m[0].Json(), QJsonDocument::fromJson(R"({"GroepId":2,"FactuurIds":"12,15,40,","Opmerking":"juni"})").object());
    EXPECT_EQ(dialogen[1].tekst,
              u"Verzamelfactuur gemaakt. Kies hieronder PDF tonen, Excel-overzicht of Mailen naar groep."_s);
    EXPECT_EQ(scherm->FGridVerzamel->GekozenId(), 7);
    EXPECT_EQ(Aantal(u"GET"_s, u"verzamel/OpenFacturen"_s), 1);
    EXPECT_EQ(Aantal(u"GET"_s, u"VerzamelFactuur"_s), 1);

    // nothing ticked; offline
    dialogen.clear();
    // The reload has ticked the open invoices again, so they are cleared by hand.
    scherm->FGridOpen->VinkAlles(false);
    scherm->MaakTik();
    // Still nothing ticked, yet the message is about the connection: that check comes before the
    // one on ticks.
    online = false;
    scherm->MaakTik();
    EXPECT_EQ(Teksten(), (QStringList{u"Vink eerst de facturen aan."_s,
                                      u"Een verzamelfactuur maken kan alleen met verbinding."_s}));
}

TEST_F(Verzamel, CsvIsSavedAsTypedWithByteOrderMark)
{
    Maak();
    // The raw literal keeps \r\n as JSON escapes; parsing the answer turns them into real line
    // ends.
    server.Antwoord(u"GET"_s, u"verzamel/Csv"_s, TNepAntwoord::Waarde(R"("Factuur;Klant;Bedrag\r\n2026-012;Ans Bos;45,00\r\n")"));
    scherm->CsvTik();
    EXPECT_EQ(Teksten(), QStringList{u"Kies eerst een verzamelfactuur in de onderste lijst."_s});
    EXPECT_EQ(Aantal(u"GET"_s, u"verzamel/Csv"_s), 0);

    const QString pad = map.filePath(u"overzicht"_s);
    {
        // A longer file under the final name: if saving did not truncate it, its tail would remain
        // behind the new text.
        QFile oud(pad + u".csv"_s);
        ASSERT_TRUE(oud.open(QIODevice::WriteOnly));
        oud.write("oud en langer dan het nieuwe bestand ooit zal zijn, met nog meer tekst erachter............");
    }
    KvlBestandVraag gevraagd;
    FBestandHaak = KvlZetBestandHaak([&](const KvlBestandVraag& v) {
        gevraagd = v;
        return pad; // no extension: ".csv" is added
    });
    scherm->FGridVerzamel->Kies(7);
    dialogen.clear();
    scherm->CsvTik();
    EXPECT_TRUE(gevraagd.bewaren);
    EXPECT_EQ(gevraagd.titel, u"Excel-overzicht opslaan"_s);
    EXPECT_EQ(gevraagd.voorstel, u"Verzamelfactuur-V-2026-07.csv"_s);
    QFile f(pad + u".csv"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The literal is split after \xBF because the F of "Factuur" is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF" "Factuur;Klant;Bedrag\r\n2026-012;Ans Bos;45,00\r\n"));
    EXPECT_TRUE(Teksten().isEmpty()) << "no message after a save";

    // cancelled: nothing written
    QFile::remove(pad + u".csv"_s);
    // An empty path means cancelled. The returned hook is dropped on purpose: it is the lambda
    // above, and FBestandHaak already holds the one to put back.
    KvlZetBestandHaak([](const KvlBestandVraag&) { return QString(); });
    scherm->CsvTik();
    EXPECT_FALSE(QFile::exists(pad + u".csv"_s));
}

TEST_F(Verzamel, PaidOnesAreRefusedWithoutARequest)
{
    Maak();
    scherm->FGridVerzamel->Kies(6);
    server.WisVerzoeken();
    scherm->BetaaldTik();
    scherm->IntrekkenTik();
    EXPECT_EQ(Teksten(), (QStringList{u"Verzamelfactuur V-2026-06 is al betaald."_s,
                                      u"Verzamelfactuur V-2026-06 is al betaald en kan niet meer ingetrokken worden."_s}));
    EXPECT_TRUE(server.Verzoeken().empty());

    // an open one: the question, the request, and the list again with the same choice
    server.Antwoord(u"POST"_s, u"verzamel/Betaald"_s, TNepAntwoord::Leeg());
    server.Antwoord(u"POST"_s, u"verzamel/Verwijder"_s, TNepAntwoord::Fout(400, u"X"_s, u"Al verstuurd"_s));
    scherm->FGridVerzamel->Kies(7);
    dialogen.clear();
    // No answer is queued, yet the request goes out: the question counts as confirmed unless a
    // test says otherwise.
    scherm->BetaaldTik();
    EXPECT_EQ(Teksten().value(0), u"Verzamelfactuur V-2026-07 (€ 120,00) is ontvangen? Alle onderliggende facturen worden "
                                  u"betaald gezet (overschrijving)."_s);
    ASSERT_EQ(Aantal(u"POST"_s, u"verzamel/Betaald"_s), 1);
    EXPECT_EQ(Naar(u"POST"_s, u"verzamel/Betaald"_s)[0].Json().value(u"Id"_s).toInt(), 7);
    EXPECT_EQ(scherm->FGridVerzamel->GekozenId(), 7);
    dialogen.clear();
    server.WisVerzoeken();
    scherm->IntrekkenTik();
    EXPECT_EQ(Teksten().value(0), u"Verzamelfactuur V-2026-07 intrekken? De facturen komen weer los te staan."_s);
    EXPECT_TRUE(Teksten().value(1).startsWith(u"Mislukt: "_s)) << Teksten().value(1).toStdString();
    EXPECT_EQ(Aantal(u"GET"_s, u"VerzamelFactuur"_s), 1) << "reloaded after a failure as well";
    EXPECT_EQ(Aantal(u"GET"_s, u"verzamel/OpenFacturen"_s), 1);

    // mail names the group's address
    server.Antwoord(u"POST"_s, u"verzamel/Mail"_s, TNepAntwoord::Waarde(R"("Verstuurd naar adm@linde.nl")"));
    dialogen.clear();
    // Still about V-2026-07, so the choice also survived the reload after the failed withdrawal.
    // The server's answer is shown as it came.
    scherm->MailTik();
    EXPECT_EQ(Teksten(), (QStringList{u"Verzamelfactuur V-2026-07 (PDF) mailen naar adm@linde.nl?"_s,
                                      u"Verstuurd naar adm@linde.nl"_s}));
}

TEST_F(Verzamel, GroupButtonOnlyWithItsCallbackAndPdfOnDoubleClick)
{
    Maak();
    EXPECT_FALSE(scherm->FKnopGroepen->isVisible());
    int geopend = 0;
    scherm->OnGroepen = [&geopend] { ++geopend; };
    // Visibility is decided while loading, so a callback set afterwards needs another Laad()
    // before the button appears.
    scherm->Laad();
    EXPECT_TRUE(scherm->FKnopGroepen->isVisible());
    QTest::mouseClick(scherm->FKnopGroepen, Qt::LeftButton);
    EXPECT_EQ(geopend, 1);

    // The PDF travels as base64 inside a JSON string, hence the added quotes.
    server.Antwoord(u"GET"_s, u"verzamel/Pdf"_s, TNepAntwoord::Waarde('"' + QByteArray("%PDF-1.4 v7").toBase64() + '"'));
    scherm->FGridVerzamel->Kies(7);
    scherm->FGridVerzamel->OnOpen(7);
    Verwerk();
    auto* v = vorm.findChild<TKvlPdfVenster*>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->FTitel->text(), u"Verzamelfactuur V-2026-07"_s);
}

TEST_F(Verzamel, ListPrintAndExport)
{
    QStringList geopend;
    const KvlOpenHaak vorigeOpen = KvlZetOpenHaak([&geopend](const QString& url) {
        geopend << url;
        return true;
    });
    Maak();
    scherm->AfdrukTik();
    ASSERT_EQ(geopend.size(), 1);
    // The report is written to a local file and opened by URL; the hook catches that URL, so the
    // test can read the file back.
    QFile rapport(QUrl(geopend[0]).toLocalFile());
    ASSERT_TRUE(rapport.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(rapport.readAll());
    EXPECT_TRUE(html.contains(u"Verzamelfacturen"_s));
    EXPECT_TRUE(html.contains(u"Afgedrukt op 10-06-2026"_s));
    EXPECT_TRUE(html.contains(u"V-2026-06"_s));
    KvlBestandVraag gevraagd;
    FBestandHaak = KvlZetBestandHaak([&gevraagd](const KvlBestandVraag& v) {
        gevraagd = v;
        return QString();
    });
    scherm->ExcelTik();
    EXPECT_EQ(gevraagd.voorstel, u"Verzamelfacturen.csv"_s);
    // The count is still the 1 from printing: the cancelled export opened nothing.
    EXPECT_EQ(geopend.size(), 1);
    KvlZetOpenHaak(vorigeOpen);
}

} // namespace
