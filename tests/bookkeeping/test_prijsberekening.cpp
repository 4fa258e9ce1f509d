// The price-calculation screen on the fake server: what the four tabs ask
// and show, the starting points as stored, the asset dialog (a new asset
// once behind a link that loses answers), materials, taking proposals over
// and the article price data as sent.

#include "BoekSchermProef.h"
#include "LekkeLijn.h"
#include "NepServer.h"
#include "TestJson.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxPrijsberekening.h"
#include "uKlok.h"
#include "uKvlVenster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The settings as the screen reads them. "xyz" is no rounding code the screen knows and
// ProRataHandmatig -1 means that no manual percentage is set, so the load test sees both
// fallbacks: no rounding for treatments, and a ticked automatic box beside an empty field.
const QByteArray Uitgang =
    R"J({"GewenstInkomen":45000,"OverigeKosten":1250.5,"Werkweken":42,"DagenPerWeek":4.5,"UrenPerDag":7.5,)J"
    R"J("Bezetting":80,"KmTarief":0.23,"KmAanHuis":12.5,"ReistijdAanHuis":20,"FactorStandaard":1.8,)J"
    R"J("AfrondingArtikel":"095","AfrondingBehandeling":"xyz","ProRataHandmatig":-1})J";

// Fixture with canned answers for the reads of the four tabs. SetUp shows the screen but leaves
// Laad to each test, so a test can first replace an answer and then see how the load takes it.
class PrijsScherm : public TBoekSchermProef<TFmxPrijsberekening> {
protected:
    // Begin comes first, since the answers are put on the server it prepares, and ToonScherm last,
    // when they are all in place.
    void SetUp() override
    {
        Begin();
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Instellingen"), TNepAntwoord::Json(200, Uitgang));
        // The four costs add up: 12000 + 800 + 1250 + 45000 = 59050. The hourly rate of 45 is a
        // given figure, not 59050 / 1134,4, so the screen must show what the server says. The
        // price per minute is not in the answer: the screen derives it as 45 / 60 = 0,75.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Kostenopbouw"),
                        TNepAntwoord::Json(200, R"J({"VasteLasten":12000,"Afschrijvingen":800,"OverigeKosten":1250,)J"
                                                R"J("GewenstInkomen":45000,"TotaleKosten":59050,"ProductieveUren":1134.4,)J"
                                                R"J("Uurtarief":45,"ProRataPercentage":85,"ProRataAutomatisch":true,)J"
                                                R"J("AantalVasteLasten":6,"AantalBedrijfsmiddelen":3,"Toelichting":"Uit 6 vaste lasten"})J"));
        // Each row is a case for the price colours: 9 has no current prices, 2 is inactive and
        // below cost, 3 covers its cost in the salon but not at home. Row 2 also leaves fields
        // out, which the screen has to accept.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Behandelingen"),
                        TNepAntwoord::Json(200, R"J({"value":[)J"
                                                R"J({"BehandelingTypeId":9,"Naam":"Basis","DuurMinuten":45,"BtwPercentage":21,)J"
                                                R"J("Arbeid":39.05,"Materiaal":1.2,"Reiskosten":0,"KostprijsSalon":30,"KostprijsAanHuis":52,)J"
                                                R"J("VoorstelSalon":48.5,"VoorstelAanHuis":63,"HuidigSalon":0,"HuidigAanHuis":0,"Actief":true},)J"
                                                R"J({"BehandelingTypeId":2,"Naam":"Oud","DuurMinuten":30,"BtwPercentage":21,)J"
                                                R"J("KostprijsSalon":30,"HuidigSalon":10,"Actief":false},)J"
                                                R"J({"BehandelingTypeId":3,"Naam":"Aan huis","DuurMinuten":60,"BtwPercentage":21,)J"
                                                R"J("KostprijsSalon":40,"KostprijsAanHuis":50,"HuidigSalon":48.4,"HuidigAanHuis":55,"Actief":true}]})J"));
        // Id and ProductId differ on purpose of the checks: the tests choose a material row by its
        // ProductId, 5 or 6. The costs add up to 0,225 + 0,2 = 0,425, which the total row shows as
        // € 0,43. This answer stays the same whatever is posted.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Materialen"),
                        TNepAntwoord::Json(200, R"J({"value":[{"Id":1,"ProductId":5,"Naam":"Crème","Aantal":0.05,)J"
                                                R"J("KostenPerStuk":4.5,"Kosten":0.225},{"Id":2,"ProductId":6,"Naam":"Gaas","Aantal":2,)J"
                                                R"J("KostenPerStuk":0.1,"Kosten":0.2}]})J"));
        // One article of each kind: 2 is for sale and use, 1 for use only, 0 for sale only. Gaas
        // is inactive as well, and Sokken has a held price equal to its proposal, so bold type and
        // the filters can be told apart by row.
        ZetArtikelen(R"J({"value":[)J"
                     R"J({"ProductId":5,"Naam":"Crème","ArtikelSoort":2,"GroepId":3,"GroepNaam":"Verzorging","Inkoopprijs":4.5,)J"
                     R"J("BtwPercentage":21,"ArtikelFactor":1.8,"Factor":1.8,"FactorBron":"eigen","Adviesprijs":9.95,)J"
                     R"J("Voorstel":9.8,"Huidig":8.95,"MargeVoorstel":44.44,"MargeHuidig":38.1,"PrijsVast":false,"Actief":true},)J"
                     R"J({"ProductId":6,"Naam":"Gaas","ArtikelSoort":1,"Inkoopprijs":0.1,"Factor":2,"Voorstel":0.25,)J"
                     R"J("Huidig":0,"Actief":false},)J"
                     R"J({"ProductId":7,"Naam":"Sokken","ArtikelSoort":0,"Inkoopprijs":3,"Factor":2,"Voorstel":7.25,)J"
                     R"J("Huidig":7.25,"PrijsVast":true,"Actief":true}]})J");
        // Two groups, so that a test can move Crème from group 3 to group 4.
        server.ZetEntiteiten(QStringLiteral("ArtikelGroep"),
                             {J(R"J({"Id":3,"Naam":"Verzorging","Actief":true,"Volgorde":1})J"),
                              J(R"J({"Id":4,"Naam":"Kousen","Actief":true,"Volgorde":2})J")});
        // These live in the server's entity store, not in a canned answer, so a post or delete in
        // a test changes what the next read returns. The three cover an asset in use, one past its
        // lifetime and an inactive one.
        server.ZetEntiteiten(
            QStringLiteral("Bedrijfsmiddel"),
            {J(R"J({"Id":3,"Omschrijving":"Behandelstoel","Aanschafdatum":"2024-03-31","Aanschafwaarde":4500,)J"
               R"J("Restwaarde":500,"LevensduurJaren":8,"Notitie":null,"Actief":true})J"),
             J(R"J({"Id":4,"Omschrijving":"Frees","Aanschafdatum":"2020-01-15","Aanschafwaarde":900,)J"
               R"J("Restwaarde":0,"LevensduurJaren":5,"Notitie":"Afgeschreven","Actief":true})J"),
             J(R"J({"Id":5,"Omschrijving":"Lamp","Aanschafdatum":"2025-06-01","Aanschafwaarde":300,)J"
               R"J("Restwaarde":0,"LevensduurJaren":3,"Notitie":null,"Actief":false})J")});
        // The writes succeed with an empty body unless a test replaces the answer.
        for (const char* p : {"prijzen/ZetInstellingen", "prijzen/ZetMateriaal", "voorraad/WijzigArtikelVeld"})
            server.Antwoord(QStringLiteral("POST"), U8(p), TNepAntwoord::Leeg());
        ToonScherm();
    }
    // Replaces the article list for later reads. A screen that has already loaded keeps its old
    // rows until the next Laad.
    void ZetArtikelen(const QByteArray& json)
    {
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Artikelen"), TNepAntwoord::Json(200, json));
    }
    // Returns copies of the recorded writes, so the result outlives a later WisVerzoeken. The path
    // is compared by its beginning: "Bedrijfsmiddel" would also match a write to
    // "Bedrijfsmiddel(3)". Reads and deletes are left out; tests look for those in Paden.
    std::vector<TOpgenomenVerzoek> Posts(const QString& pad) const
    {
        std::vector<TOpgenomenVerzoek> r;
        for (const auto& v : server.Verzoeken())
            if ((v.Methode == QStringLiteral("POST") || v.Methode == QStringLiteral("PUT"))
                && v.Pad.startsWith(TNepServer::Prefix() + u'/' + pad))
                r.push_back(v);
        return r;
    }
    // Index 1 holds the assets, 2 the treatments with their materials and 3 the articles. Pending
    // events are handled before returning, so the test goes on with the tab as switched.
    void Tab(int i)
    {
        scherm->Tabs()->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }

    // Sets today to 15 December 2026. Depreciation and the proposed purchase date depend on it;
    // with the real clock the expected amounts would shift as the assets age. As a member it is in
    // place before SetUp runs.
    TVasteKlok klok{QDateTime(QDate(2026, 12, 15), QTime(9, 0))};
};

// One load must fill all the tabs, with exactly one request per list and in this order. The rest
// checks how the figures of SetUp are written out and which of them get a colour or bold type.
TEST_F(PrijsScherm, LoadsEveryTabAndShowsTheFigures)
{
    EXPECT_EQ(scherm->Tabs()->count(), 4);
    EXPECT_EQ(scherm->Tabs()->tabText(3), U8("Artikelen"));
    scherm->Laad();
    const QStringList paden = Paden();
    // An assertion and not an expectation, because the lines below index the list up to 5.
    ASSERT_EQ(paden.size(), 6) << paden.join(u'|').toStdString();
    EXPECT_EQ(paden[0], U8("GET prijzen/Instellingen"));
    EXPECT_EQ(paden[1], U8("GET prijzen/Kostenopbouw"));
    EXPECT_EQ(paden[2], U8("GET Bedrijfsmiddel"));
    EXPECT_EQ(paden[3], U8("GET prijzen/Behandelingen"));
    EXPECT_EQ(paden[4], U8("GET prijzen/Artikelen"));
    EXPECT_EQ(paden[5], U8("GET ArtikelGroep"));
    EXPECT_TRUE(dialogen.isEmpty()) << dialogen.join(u'|').toStdString();

    QStringList teksten;
    for (auto* e : scherm->Invoer())
        teksten << e->text();
    // Money has two decimals, while other numbers drop trailing zeros: 1250.5 becomes 1250,50 but
    // 4.5 stays 4,5. The last field is the manual pro-rata percentage, empty because -1 was
    // stored.
    EXPECT_EQ(teksten, (QStringList{U8("45000,00"), U8("1250,50"), U8("42"), U8("4,5"), U8("7,5"), U8("80"),
                                    U8("0,23"), U8("12,5"), U8("20"), U8("1,8"), QString()}));
    EXPECT_EQ(scherm->CbAfrArt()->currentText(), U8("Naar ,95"));
    // An unknown rounding code falls back to no rounding instead of leaving the box without a
    // choice.
    EXPECT_EQ(scherm->CbAfrBeh()->currentText(), U8("Niet afronden (op centen)"));
    EXPECT_TRUE(scherm->VkProRataAuto()->isChecked());
    EXPECT_FALSE(scherm->Invoer().back()->isEnabled());
    // A real mouse click near the left edge, not setChecked, so that the path a user takes is what
    // enables the manual field.
    QTest::mouseClick(scherm->VkProRataAuto(), Qt::LeftButton, {}, QPoint(6, 14));
    EXPECT_TRUE(scherm->Invoer().back()->isEnabled());

    // The numbers in brackets are counts from the answer: 6 fixed costs and 3 assets.
    EXPECT_EQ(Kolom(scherm->GridOpbouw(), 0),
              (QStringList{U8("Vaste lasten (6)"), U8("Afschrijvingen (3)"), U8("Overige kosten"), U8("Gewenst inkomen"),
                           U8("Totaal per jaar"), U8("Productieve uren per jaar"),
                           U8("Uurtarief (kostendekkend, excl. btw)"), U8("Per minuut"),
                           U8("Pro-rata belaste omzet (automatisch)")}));
    // Hours are rounded to whole numbers, 1134.4 to 1.134, and the dot is the thousands separator.
    EXPECT_EQ(Kolom(scherm->GridOpbouw(), 1),
              (QStringList{U8("€ 12.000,00"), U8("€ 800,00"), U8("€ 1.250,00"), U8("€ 45.000,00"), U8("€ 59.050,00"),
                           U8("1.134"), U8("€ 45,00"), U8("€ 0,75"), U8("85%")}));
    EXPECT_TRUE(Opmaak(scherm->GridOpbouw(), 100, 0).Vet);
    EXPECT_FALSE(Opmaak(scherm->GridOpbouw(), 6, 0).Vet);
    EXPECT_EQ(scherm->Toelichting()->toPlainText(), U8("Uit 6 vaste lasten"));

    // Newest first as the server orders them; the written-off and the inactive asset add nothing.
    EXPECT_EQ(Kolom(scherm->GridMiddel(), 0), (QStringList{U8("Lamp"), U8("Behandelstoel"), U8("Frees")}));
    // Straight-line depreciation per year: the chair gives (4500 - 500) / 8 = 500, the lamp 300 /
    // 3 = 100. Frees, bought in January 2020 for 5 years, has run out by the date of the clock and
    // gives 0.
    EXPECT_EQ(Kolom(scherm->GridMiddel(), 5), (QStringList{U8("€ 100,00"), U8("€ 500,00"), U8("€ 0,00")}));
    EXPECT_EQ(Kolom(scherm->GridMiddel(), 6), (QStringList{U8("nee"), U8("ja"), U8("ja")}));
    // The lamp shows its € 100,00 in the row but is inactive, so the total stays at € 500,00 and
    // not € 600,00.
    EXPECT_EQ(Totaal(scherm->GridMiddel()).value(5), U8("€ 500,00"));

    TKvlGrid* beh = scherm->GridBeh();
    // A current price of 0 is shown as an empty cell; its colour is still checked below.
    EXPECT_EQ(Kolom(beh, 8), (QStringList{QString(), U8("€ 10,00"), U8("€ 48,40")}));
    EXPECT_EQ(Opmaak(beh, 9, 8).Tekstkleur, 0xFFC00000u);  // 0 against a cost of 30
    EXPECT_EQ(Opmaak(beh, 9, 10).Tekstkleur, 0u);          // no price at home
    EXPECT_EQ(Opmaak(beh, 2, 8).Tekstkleur, 0xFF909090u);  // inactive, grey even below cost
    EXPECT_EQ(Opmaak(beh, 2, 0).Tekstkleur, 0xFF909090u);
    // The boundary of the colour rule: 48,40 / 1,21 is exactly the cost of 40,00, and a price
    // equal to its cost is not marked red.
    EXPECT_EQ(Opmaak(beh, 3, 8).Tekstkleur, 0u);           // 48,40 incl. 21 % covers 40,00
    EXPECT_EQ(Opmaak(beh, 3, 10).Tekstkleur, 0xFFC00000u); // 55,00 / 1,21 = 45,45 < 50,00

    // Sales articles by default; the consumable appears under its own filter, inactive included.
    EXPECT_EQ(Kolom(scherm->GridArt(), 0), (QStringList{U8("Crème"), U8("Sokken")}));
    // Name left out, this is the whole Crème row. Margins get one decimal, so 44.44 is shown as
    // 44,4%.
    EXPECT_EQ(scherm->GridArt()->Model()->Waarden(0).mid(1, 13),
              (QStringList{U8("Verkoop en verbruik"), U8("Verzorging"), U8("€ 4,50"), U8("21"), U8("1,8"), U8("eigen"),
                           U8("€ 9,95"), U8("€ 9,80"), U8("€ 8,95"), U8("44,4%"), U8("38,1%"), QString(), QString()}));
    // Column 8 is the proposal. It is bold for Crème, where 9,80 differs from the current 8,95,
    // and plain for Sokken, where both are 7,25 and the price is held.
    EXPECT_TRUE(Opmaak(scherm->GridArt(), 5, 8).Vet);
    EXPECT_FALSE(Opmaak(scherm->GridArt(), 7, 8).Vet);
    // Crème is for sale and for use, so it stays in the list under the default filter and the two
    // tried here. Gaas, for use only and inactive, comes up at index 2, in grey.
    scherm->ArtFilter()->setCurrentIndex(1);
    EXPECT_EQ(Kolom(scherm->GridArt(), 0), QStringList{U8("Crème")});
    scherm->ArtFilter()->setCurrentIndex(2);
    EXPECT_EQ(Kolom(scherm->GridArt(), 0), (QStringList{U8("Crème"), U8("Gaas")}));
    EXPECT_EQ(Opmaak(scherm->GridArt(), 6, 3).Tekstkleur, 0xFF909090u);
}

// What the user types goes through the reading of numbers and defaults before it is sent. A field
// that is empty or cannot be read gets a built-in default, not the value loaded before.
TEST_F(PrijsScherm, StartingPointsAreStoredAsRead)
{
    scherm->Laad();
    // Pointers to the fields in screen order. They are used again after the save and its reload,
    // so a reload has to refill the same fields and not build new ones.
    auto e = scherm->Invoer();
    // The currency sign and the thousands dot are dropped and the comma is the decimal sign,
    // giving 52000.5.
    e[0]->setText(U8("€ 52.000,5"));
    e[2]->clear(); // weeks: 42
    // A word counts as no number: the days become the default 4, not the 4,5 that was loaded.
    // Hours and factor show the same, 6 instead of 7,5 and 2 instead of 1,8. For weeks and
    // occupancy the default equals the loaded value.
    e[3]->setText(U8("veel"));
    e[4]->clear(); // hours: 6
    e[5]->clear(); // occupancy: 80
    e[9]->clear(); // factor: 2
    // The box has to be off first, for the manual percentage counts only then.
    scherm->VkProRataAuto()->setChecked(false);
    e[10]->setText(U8("33,5"));
    scherm->CbAfrBeh()->setCurrentIndex(3);
    server.WisVerzoeken();
    Klik(QStringLiteral("Opslaan en herberekenen"));
    const auto p = Posts(QStringLiteral("prijzen/ZetInstellingen"));
    ASSERT_EQ(p.size(), 1u);
    const QJsonObject b = p[0].Json();
    // Accepts the values either wrapped in "Waarden" or at the top level, so the checks below
    // concern the values and not the envelope.
    const QJsonObject w = b.contains(QStringLiteral("Waarden")) ? b.value(QStringLiteral("Waarden")).toObject() : b;
    EXPECT_EQ(w.value(QStringLiteral("GewenstInkomen")).toDouble(), 52000.5);
    EXPECT_EQ(w.value(QStringLiteral("Werkweken")).toInt(), 42);
    EXPECT_EQ(w.value(QStringLiteral("DagenPerWeek")).toDouble(), 4.0);
    EXPECT_EQ(w.value(QStringLiteral("UrenPerDag")).toDouble(), 6.0);
    EXPECT_EQ(w.value(QStringLiteral("Bezetting")).toDouble(), 80.0);
    EXPECT_EQ(w.value(QStringLiteral("FactorStandaard")).toDouble(), 2.0);
    EXPECT_EQ(w.value(QStringLiteral("AfrondingBehandeling")).toString(), U8("050"));
    EXPECT_EQ(w.value(QStringLiteral("AfrondingArtikel")).toString(), U8("095"));
    // The percentage is sent as a whole number: 33,5 is rounded up to 34.
    EXPECT_EQ(w.value(QStringLiteral("ProRataHandmatig")).toInt(), 34);
    // Saved: everything reloads.
    EXPECT_EQ(Paden().mid(1, 2), (QStringList{U8("GET prijzen/Instellingen"), U8("GET prijzen/Kostenopbouw")}));

    // A failed save reloads nothing and keeps what was typed.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("prijzen/ZetInstellingen"),
                    TNepAntwoord::Fout(400, QStringLiteral("X"), QStringLiteral("Ongeldig")));
    // The value typed now must survive, where a reload would put 45000,00 back. One request in
    // all, the refused post, shows that no reload followed.
    e[0]->setText(U8("1"));
    server.WisVerzoeken();
    Klik(QStringLiteral("Opslaan en herberekenen"));
    EXPECT_EQ(server.Aantal(), 1u);
    ASSERT_EQ(dialogen.size(), 1);
    EXPECT_TRUE(dialogen[0].startsWith(U8("Opslaan mislukt: ")));
    EXPECT_EQ(e[0]->text(), U8("1"));
}

// The cost structure has its own place for a failure: the memo that otherwise holds the
// explanation. The reason from the server comes after the screen's own words, the grid stays empty
// and no box appears.
TEST_F(PrijsScherm, FailedCostStructureShowsInTheMemo)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("prijzen/Kostenopbouw"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Geen vaste lasten")));
    scherm->Laad();
    EXPECT_EQ(scherm->GridOpbouw()->Aantal(), 0);
    EXPECT_TRUE(scherm->Toelichting()->toPlainText().startsWith(U8("Kostenopbouw ophalen mislukt: ")));
    EXPECT_TRUE(scherm->Toelichting()->toPlainText().endsWith(U8("Geen vaste lasten")));
    EXPECT_TRUE(dialogen.isEmpty());
}

// Follows one asset from refused input through saving to deletion. The dialog must stay open after
// each refusal, since the test goes on filling in the same fields.
TEST_F(PrijsScherm, AssetDialogRefusesAndSaves)
{
    scherm->Laad();
    Tab(1);
    Klik(QStringLiteral("Wijzigen..."));
    // Changing needs a chosen row; without one there is a message and no dialog.
    EXPECT_EQ(dialogen, QStringList{U8("Kies eerst een bedrijfsmiddel.")});
    dialogen.clear();
    Klik(QStringLiteral("Nieuw bedrijfsmiddel"));
    EXPECT_EQ(Veld<QLineEdit>(QStringLiteral("levensduur"))->text(), U8("5"));
    EXPECT_EQ(Veld<TKvlDatumVeld>(QStringLiteral("aanschafdatum"))->date(), QDate(2026, 12, 15));
    // Pressed with the description still empty while the proposed lifetime of 5 is valid, so this
    // press gives the first of the four messages below.
    Klik(QStringLiteral("Opslaan"));
    // The spaces around the name are there to be trimmed: the post must hold "Autoclaaf".
    Veld<QLineEdit>(QStringLiteral("omschrijving"))->setText(U8("  Autoclaaf "));
    // A lifetime must be a whole number of at least 1. "2,5" is more than 1 but is refused all the
    // same, not rounded, and a word is refused like 0.
    for (const char* jaren : {"0", "2,5", "vijf"}) {
        Veld<QLineEdit>(QStringLiteral("levensduur"))->setText(U8(jaren));
        Klik(QStringLiteral("Opslaan"));
    }
    EXPECT_EQ(dialogen, (QStringList{U8("Vul een omschrijving in."), U8("De levensduur moet minstens 1 jaar zijn."),
                                     U8("De levensduur moet minstens 1 jaar zijn."),
                                     U8("De levensduur moet minstens 1 jaar zijn.")}));
    // None of the four refused presses may have reached the server.
    EXPECT_TRUE(Posts(QStringLiteral("Bedrijfsmiddel")).empty());
    Veld<QLineEdit>(QStringLiteral("levensduur"))->setText(U8("7"));
    Veld<QLineEdit>(QStringLiteral("waarde"))->setText(U8("1.250,00"));
    Veld<QLineEdit>(QStringLiteral("restwaarde"))->setText(U8("50"));
    server.WisVerzoeken();
    Klik(QStringLiteral("Opslaan"));
    const auto p = Posts(QStringLiteral("Bedrijfsmiddel"));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Methode, U8("POST"));
    EXPECT_EQ(p[0].Json().value(QStringLiteral("Omschrijving")).toString(), U8("Autoclaaf"));
    EXPECT_EQ(p[0].Json().value(QStringLiteral("Aanschafwaarde")).toDouble(), 1250.0);
    EXPECT_EQ(p[0].Json().value(QStringLiteral("Restwaarde")).toDouble(), 50.0);
    EXPECT_EQ(p[0].Json().value(QStringLiteral("LevensduurJaren")).toInt(), 7);
    // Saving a new asset may read the assets before it posts, and that is no reload. So the first
    // request is dropped whatever it is, then everything up to the next read of the assets. From
    // there the list must be exactly the reload: assets, cost structure and treatments, but no
    // articles.
    QStringList na = Paden();
    na.removeFirst();
    while (!na.isEmpty() && !na.first().startsWith(U8("GET Bedrijfsmiddel")))
        na.removeFirst();
    EXPECT_EQ(na, (QStringList{U8("GET Bedrijfsmiddel"), U8("GET prijzen/Kostenopbouw"),
                               U8("GET prijzen/Behandelingen")}));
    // The three from SetUp and the new one, as the entity store now holds it.
    EXPECT_EQ(scherm->GridMiddel()->Aantal(), 4);

    // Deleting asks, then reloads assets and cost structure only.
    KiesRij(scherm->GridMiddel(), 3);
    server.WisVerzoeken();
    dialogen.clear();
    Klik(QStringLiteral("Verwijderen"));
    EXPECT_EQ(dialogen, QStringList{U8("Dit bedrijfsmiddel verwijderen?")});
    // The asset is read once more before the DELETE. Unlike after a save, the treatments are not
    // loaded again.
    EXPECT_EQ(Paden(), (QStringList{U8("GET Bedrijfsmiddel(3)"), U8("DELETE Bedrijfsmiddel(3)"), U8("GET Bedrijfsmiddel"),
                                    U8("GET prijzen/Kostenopbouw")}));
}

// A new asset behind a link that loses what the server answers after it
// stored the asset (a reset, or a gateway's 504 or 502): the press finds
// the asset it made, so the server holds one and the user is told nothing.
class PrijsVerlies : public PrijsScherm, public ::testing::WithParamInterface<TLek> {
protected:
    // The base has to run first, because the leaky line is laid in front of its server. The
    // session is then made anew on the address of that line, and only after that does the screen
    // load, so its requests pass through the line.
    void SetUp() override
    {
        PrijsScherm::SetUp();
        lijn = std::make_unique<TLekkeLijn>(server);
        MaakSessieOp(lijn->BasisUrl(), map.path());
        scherm->Laad();
        Tab(1);
    }
    // Opens the dialog of a new asset with this description.
    void Nieuw(const char* omschrijving)
    {
        Klik(QStringLiteral("Nieuw bedrijfsmiddel"));
        Veld<QLineEdit>(QStringLiteral("omschrijving"))->setText(U8(omschrijving));
    }
    // Looks straight into the server's store and not through the leaky line, so it tells what was
    // really stored, whatever the screen was told.
    std::vector<QJsonObject> Opgeslagen(const char* omschrijving) const
    {
        std::vector<QJsonObject> uit;
        for (const QJsonObject& b : server.Entiteiten(QStringLiteral("Bedrijfsmiddel")))
            if (b.value(QStringLiteral("Omschrijving")).toString() == U8(omschrijving))
                uit.push_back(b);
        return uit;
    }

    // Made in SetUp, once the server is ready. As a member of the derived class it is destroyed
    // before the members of the base classes.
    std::unique_ptr<TLekkeLijn> lijn;
};

// Runs once for each kind of loss. The server stores the asset and only the answer disappears, so
// posting again would make a second one; the screen has to look the asset up instead.
TEST_P(PrijsVerlies, ANewAssetWhoseAnswerIsLostIsStoredOnce)
{
    Nieuw("Autoclaaf");
    Veld<QLineEdit>(QStringLiteral("waarde"))->setText(U8("1.250,00"));
    // Set after the dialog is open and just before the press, so the loss hits the post of this
    // asset.
    lijn->Verlies(QStringLiteral("POST"), QStringLiteral("Bedrijfsmiddel"), GetParam());
    dialogen.clear();
    server.WisVerzoeken();
    Klik(QStringLiteral("Opslaan"));
    EXPECT_TRUE(dialogen.isEmpty()) << dialogen.join(u'|').toStdString();
    // One post and one stored asset rule out a silent second attempt. The amount and the grid
    // below show that the asset found is the one typed, and that the user sees it once.
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("Bedrijfsmiddel")), 1u);
    const auto gemaakt = Opgeslagen("Autoclaaf");
    ASSERT_EQ(gemaakt.size(), 1u);
    EXPECT_EQ(gemaakt[0].value(QStringLiteral("Aanschafwaarde")).toDouble(), 1250.0);
    EXPECT_EQ(Kolom(scherm->GridMiddel(), 0).count(U8("Autoclaaf")), 1);
}

INSTANTIATE_TEST_SUITE_P(Verliezen, PrijsVerlies,
                         ::testing::Values(TLek::ResetVoorAntwoord, TLek::Poort504, TLek::Poort502),
                         [](const ::testing::TestParamInfo<TLek>& i) {
                             // The test names need letters, digits or underscores and must be
                             // unique. A kind of loss not named here becomes "Reset", so adding
                             // another to the values without a name of its own gives a duplicate,
                             // which GoogleTest refuses.
                             return std::string(i.param == TLek::Poort504   ? "Poort504"
                                                : i.param == TLek::Poort502 ? "Poort502"
                                                                            : "Reset");
                         });

// The highest id cannot be read before the post: the asset is posted all
// the same. Its answer lost too, nothing can be looked up: the next press
// asks, and only yes posts again.
TEST_F(PrijsVerlies, AFailedLookUpHoldsNoAssetBackAndAfterALostAnswerTheNextPressAsks)
{
    // Stays in force for the whole test, for both assets. With the first the post itself is
    // answered, so the failed look-up goes unmentioned; with the second the answer is lost as
    // well.
    LaatOpzoekenFalen(server, QStringLiteral("Bedrijfsmiddel"));
    Nieuw("Autoclaaf");
    dialogen.clear();
    server.WisVerzoeken();
    Klik(QStringLiteral("Opslaan"));
    EXPECT_TRUE(dialogen.isEmpty()) << dialogen.join(u'|').toStdString();
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("Bedrijfsmiddel")), 1u);
    EXPECT_EQ(Opgeslagen("Autoclaaf").size(), 1u);

    Nieuw("Sterilisator");
    // Good for one post: the one sent after yes further down is answered as usual and brings no
    // second message.
    lijn->Verlies(QStringLiteral("POST"), QStringLiteral("Bedrijfsmiddel"), TLek::ResetVoorAntwoord);
    Klik(QStringLiteral("Opslaan"));
    EXPECT_EQ(dialogen, QStringList{U8("Opslaan mislukt: De verbinding viel weg voordat de server antwoordde; mogelijk is "
                                       "het toch verwerkt. Kijk dat na voordat u het opnieuw probeert.")});
    const QString vraag = U8("Het bedrijfsmiddel is misschien al opgeslagen. Toch nog een keer opslaan?");
    // The dialog of Sterilisator is still open with its fields filled in. Answering no must leave
    // the store at one and the dialog ready for the next press.
    ja = false;
    dialogen.clear();
    Klik(QStringLiteral("Opslaan"));
    EXPECT_EQ(dialogen, QStringList{vraag}) << "no: nothing sent, nothing more said";
    EXPECT_EQ(Opgeslagen("Sterilisator").size(), 1u);
    ja = true;
    dialogen.clear();
    Klik(QStringLiteral("Opslaan"));
    EXPECT_EQ(dialogen, QStringList{vraag});
    EXPECT_EQ(Opgeslagen("Sterilisator").size(), 2u) << "yes: the user wants another";
    // Counted since the requests were cleared before the first save: one post for Autoclaaf and
    // two for Sterilisator. The press answered with no added none.
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("Bedrijfsmiddel")), 3u);
}

// Runs the treatments tab from choosing a row to taking its price over. The posted bodies are
// compared as raw bytes, so the order of the fields and the way numbers are written count too.
TEST_F(PrijsScherm, MaterialsAndTakingTreatmentPricesOver)
{
    scherm->Laad();
    Tab(2);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("prijzen/NeemBehandelingOver"),
                    TNepAntwoord::Waarde(R"J("1 prijs overgenomen")J"));
    // Two presses without a chosen treatment, but together they give just one message.
    Klik(QStringLiteral("Voorstel overnemen"));
    Klik(QStringLiteral("Aantal..."));
    EXPECT_EQ(dialogen, QStringList{U8("Kies eerst een behandeling.")});
    dialogen.clear();
    server.WisVerzoeken();
    KiesRij(scherm->GridBeh(), 9);
    // Choosing a row fetches the materials of that treatment and nothing else; the id travels in
    // the query, not in the path.
    EXPECT_EQ(Paden(), QStringList{U8("GET prijzen/Materialen")});
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("BehandelingTypeId")), U8("9"));
    EXPECT_EQ(Kolom(scherm->GridMat(), 1), (QStringList{U8("0,05"), U8("2")}));
    EXPECT_EQ(Totaal(scherm->GridMat()), (QStringList{U8("Totaal"), QString(), QString(), U8("€ 0,43")}));

    // Amounts: a negative removes, a word keeps the amount.
    KiesRij(scherm->GridMat(), 6);
    // Answers the amount prompt with this text and returns the body that was posted. Without a
    // post it returns an empty body, so the comparison fails instead of reading past the end.
    // ASSERT cannot be used here, since it returns without a value.
    auto aantal = [&](const char* tekst) {
        invoer = U8(tekst);
        server.WisVerzoeken();
        Klik(QStringLiteral("Aantal..."));
        const auto p = Posts(QStringLiteral("prijzen/ZetMateriaal"));
        EXPECT_EQ(p.size(), 1u) << tekst;
        return p.empty() ? QByteArray() : p[0].Inhoud;
    };
    // Below zero becomes 0, which the prompt explains as removing the material.
    EXPECT_EQ(aantal("-1"), QByteArray(R"J({"BehandelingTypeId":9,"ProductId":6,"Aantal":0})J"));
    EXPECT_EQ(prompts.last(), U8("Gaas: aantal per behandeling (0 = weg)"));
    EXPECT_EQ(waarden.last(), U8("2"));
    // A word still sends a post, with the amount from the grid. That is 2 and not the 0 sent just
    // before, because the canned materials answer brings 2 back at each reload.
    EXPECT_EQ(aantal("woord"), QByteArray(R"J({"BehandelingTypeId":9,"ProductId":6,"Aantal":2})J"));
    EXPECT_EQ(aantal("1,5"), QByteArray(R"J({"BehandelingTypeId":9,"ProductId":6,"Aantal":1.5})J"));
    // The treatment stays chosen across the reload.
    EXPECT_EQ(scherm->GridBeh()->GekozenId(), 9);
    KiesRij(scherm->GridMat(), 5);
    dialogen.clear();
    server.WisVerzoeken();
    // Removing has no endpoint of its own: it is the same post with amount 0. It is done at once,
    // without a question.
    Klik(QStringLiteral("Verwijderen"));
    EXPECT_TRUE(dialogen.isEmpty());
    ASSERT_EQ(Posts(QStringLiteral("prijzen/ZetMateriaal")).size(), 1u);
    EXPECT_EQ(Posts(QStringLiteral("prijzen/ZetMateriaal"))[0].Inhoud,
              QByteArray(R"J({"BehandelingTypeId":9,"ProductId":5,"Aantal":0})J"));

    // Taking over: one with its name, none without a box ticked.
    dialogen.clear();
    server.WisVerzoeken();
    // Only the salon box is cleared; the box for the price at home is ticked from the start, as
    // the body below shows.
    scherm->Salon()->setChecked(false);
    Klik(QStringLiteral("Voorstel overnemen"));
    const auto o = Posts(QStringLiteral("prijzen/NeemBehandelingOver"));
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].Inhoud, QByteArray(R"J({"BehandelingTypeId":9,"Salon":false,"AanHuis":true})J"));
    // First the question with the name of the treatment, then the text the server sent back, shown
    // as it is.
    EXPECT_EQ(dialogen, (QStringList{U8("De voorgestelde prijs overnemen voor Basis?"), U8("1 prijs overgenomen")}));
    // Now neither box is ticked. The refusal comes before the question and before any request.
    scherm->AanHuis()->setChecked(false);
    dialogen.clear();
    server.WisVerzoeken();
    Klik(QStringLiteral("Alle voorstellen overnemen"));
    EXPECT_EQ(dialogen, QStringList{U8("Vink salonprijs en/of prijs aan huis aan.")});
    EXPECT_EQ(server.Aantal(), 0u);
}

// The choice is drawn from the articles: active ones of kind 1 or 2. Of the three in SetUp only
// Crème qualifies.
TEST_F(PrijsScherm, AddMaterialListsActiveConsumablesOnly)
{
    scherm->Laad();
    Tab(2);
    KiesRij(scherm->GridBeh(), 9);
    Klik(QStringLiteral("Toevoegen..."));
    auto* cb = Veld<QComboBox>(QStringLiteral("artikel"));
    ASSERT_NE(cb, nullptr);
    // Gaas is a consumable but inactive; Sokken a sale article.
    EXPECT_EQ(cb->count(), 1);
    EXPECT_EQ(cb->itemText(0), U8("Crème"));
    // Nothing is chosen beforehand, so pressing at once is refused rather than adding the first
    // article unnoticed.
    EXPECT_EQ(cb->currentIndex(), -1);
    EXPECT_EQ(Veld<TKvlLabel>(QStringLiteral("geenartikelen")), nullptr);
    Klik(QStringLiteral("Toevoegen"));
    cb->setCurrentIndex(0);
    // 0 is refused here, while for an existing material it means removal.
    Veld<QLineEdit>(QStringLiteral("aantal"))->setText(U8("0"));
    Klik(QStringLiteral("Toevoegen"));
    EXPECT_EQ(dialogen, (QStringList{U8("Kies een artikel."), U8("Vul een aantal groter dan 0 in.")}));
    Veld<QLineEdit>(QStringLiteral("aantal"))->setText(U8("0,5"));
    server.WisVerzoeken();
    Klik(QStringLiteral("Toevoegen"));
    ASSERT_EQ(Posts(QStringLiteral("prijzen/ZetMateriaal")).size(), 1u);
    EXPECT_EQ(Posts(QStringLiteral("prijzen/ZetMateriaal"))[0].Inhoud,
              QByteArray(R"J({"BehandelingTypeId":9,"ProductId":5,"Aantal":0.5})J"));
    // After a successful save the dialog is gone, so its field is no longer found and cb must not
    // be used again.
    EXPECT_EQ(Veld<QComboBox>(QStringLiteral("artikel")), nullptr);

    // Without consumables: the red hint, and nothing to choose.
    ZetArtikelen(R"J({"value":[{"ProductId":7,"Naam":"Sokken","ArtikelSoort":0,"Actief":true}]})J");
    scherm->Laad();
    Tab(2);
    KiesRij(scherm->GridBeh(), 9);
    dialogen.clear();
    Klik(QStringLiteral("Toevoegen..."));
    auto* hint = Veld<TKvlLabel>(QStringLiteral("geenartikelen"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Kleur(), Thema().Fout);
    // The button still works with an empty list and gives the ordinary refusal, not a post without
    // an article.
    Klik(QStringLiteral("Toevoegen"));
    EXPECT_EQ(dialogen, QStringList{U8("Kies een artikel.")});
}

// The dialog has no single save request: each changed field is posted on its own as a name and a
// text value. The order of those posts and the stop at the first failure are therefore part of
// what is checked.
TEST_F(PrijsScherm, ArticlePriceDataSendsChangedFieldsInOrder)
{
    scherm->Laad();
    Tab(3);
    Klik(QStringLiteral("Wijzigen..."));
    EXPECT_EQ(dialogen, QStringList{U8("Kies eerst een artikel.")});
    dialogen.clear();
    KiesRij(scherm->GridArt(), 5);
    // Presses the button and tells whether the dialog is there, by looking for one of its fields.
    auto open = [&] {
        Klik(QStringLiteral("Wijzigen..."));
        return Veld<QComboBox>(QStringLiteral("soort")) != nullptr;
    };
    ASSERT_TRUE(open());
    EXPECT_EQ(Veld<QComboBox>(QStringLiteral("groep"))->currentText(), U8("Verzorging"));
    EXPECT_EQ(Veld<QLineEdit>(QStringLiteral("factor"))->text(), U8("1,8"));
    EXPECT_EQ(Veld<QLineEdit>(QStringLiteral("advies"))->text(), U8("9,95"));
    // Unchanged: nothing sent, the articles reload.
    server.WisVerzoeken();
    Klik(QStringLiteral("Opslaan"));
    // No post, and no treatments either: those are loaded again only when the kind of article
    // changes.
    EXPECT_EQ(Paden(), (QStringList{U8("GET prijzen/Artikelen"), U8("GET ArtikelGroep")}));

    ASSERT_TRUE(open());
    // Above the limit of 20, so the dialog refuses and stays open for the changes below.
    Veld<QLineEdit>(QStringLiteral("factor"))->setText(U8("25"));
    Klik(QStringLiteral("Opslaan"));
    EXPECT_EQ(dialogen, QStringList{U8("De factor moet tussen 0 en 20 liggen (leeg = standaard).")});
    // An empty factor means the standard one and is sent as 0, the "Factor=0" in the list below.
    Veld<QLineEdit>(QStringLiteral("factor"))->clear();
    Veld<QComboBox>(QStringLiteral("soort"))->setCurrentIndex(1);
    // Index 2 gives the group with id 4, though there are two groups: an entry stands before them
    // in the list.
    Veld<QComboBox>(QStringLiteral("groep"))->setCurrentIndex(2);
    Veld<QCheckBox>(QStringLiteral("vast"))->setChecked(true);
    server.WisVerzoeken();
    Klik(QStringLiteral("Opslaan"));
    QStringList velden;
    for (const auto& p : Posts(QStringLiteral("voorraad/WijzigArtikelVeld")))
        velden << p.Json().value(QStringLiteral("Veld")).toString() + u'=' + p.Json().value(QStringLiteral("Waarde")).toString();
    // Four changed fields give four posts in this order. The recommended price was left alone and
    // is absent.
    EXPECT_EQ(velden, (QStringList{U8("ArtikelSoort=1"), U8("GroepId=4"), U8("Factor=0"), U8("PrijsVast=true")}));
    // The kind changed: the treatments reload too.
    EXPECT_EQ(Paden().mid(4), (QStringList{U8("GET prijzen/Artikelen"), U8("GET ArtikelGroep"),
                                           U8("GET prijzen/Behandelingen")}));

    // The first failure stops; the dialog stays.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("voorraad/WijzigArtikelVeld"),
                    TNepAntwoord::Fout(400, QStringLiteral("X"), QStringLiteral("Niet toegestaan")));
    // The article answer is canned, so after the reload Crème is again of kind 2 with factor 1,8
    // and not held, whatever was posted. That keeps it in the default filter, ready to be chosen.
    KiesRij(scherm->GridArt(), 5);
    ASSERT_TRUE(open());
    // Two fields are touched, so that a single post proves that the first refusal ended the
    // series.
    Veld<QLineEdit>(QStringLiteral("advies"))->setText(U8("12,49"));
    Veld<QCheckBox>(QStringLiteral("vast"))->setChecked(false);
    dialogen.clear();
    server.WisVerzoeken();
    Klik(QStringLiteral("Opslaan"));
    EXPECT_EQ(Posts(QStringLiteral("voorraad/WijzigArtikelVeld")).size(), 1u);
    ASSERT_EQ(dialogen.size(), 1);
    EXPECT_TRUE(dialogen[0].startsWith(U8("Opslaan mislukt: ")));
    EXPECT_NE(Veld<QComboBox>(QStringLiteral("soort")), nullptr);
}

// One article is taken over after a question that names the price, and the text from the server is
// shown afterwards. Taking all over has a question of its own, and answering no must send nothing.
TEST_F(PrijsScherm, TakingArticlePricesOverAsks)
{
    scherm->Laad();
    Tab(3);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("prijzen/NeemArtikelOver"),
                    TNepAntwoord::Waarde(R"J("Prijs bijgewerkt")J"));
    KiesRij(scherm->GridArt(), 5);
    server.WisVerzoeken();
    Klik(QStringLiteral("Voorstel overnemen"));
    EXPECT_EQ(dialogen, (QStringList{U8("De voorgestelde prijs (€ 9,80) overnemen voor Crème?"), U8("Prijs bijgewerkt")}));
    EXPECT_EQ(Posts(QStringLiteral("prijzen/NeemArtikelOver"))[0].Inhoud, QByteArray(R"J({"ProductId":5})J"));
    ja = false;
    dialogen.clear();
    server.WisVerzoeken();
    Klik(QStringLiteral("Alle voorstellen overnemen"));
    EXPECT_EQ(dialogen, QStringList{U8("De voorgestelde verkoopprijzen overnemen voor ALLE actieve verkoopartikelen? "
                                       "(behalve prijs vast en artikelen zonder inkoopprijs)")});
    EXPECT_EQ(server.Aantal(), 0u);
}

} // namespace

// Against a server that fails every call, the load tells it in one message
// in the user's words, not one box per list.
TEST_F(PrijsScherm, AFailingServerGivesOneMessageForTheLoad)
{
    // A bare HTML error page, as a web server gives when the application itself does not answer.
    // None of its text may show up in the messages; the user gets the status in plain words.
    TNepAntwoord html = TNepAntwoord::Tekst(500, "<html><body><h1>Internal Server Error</h1></body></html>");
    html.SoortInhoud = QStringLiteral("text/html");
    for (const char* p : {"prijzen/Instellingen", "prijzen/Kostenopbouw", "Bedrijfsmiddel", "prijzen/Behandelingen",
                          "prijzen/Artikelen", "ArtikelGroep"})
        server.Antwoord(QStringLiteral("GET"), U8(p), html);
    scherm->Laad();
    const QString reden = U8("De server meldt een fout (status 500).");
    ASSERT_EQ(dialogen.size(), 1);
    // One box with a line for each failed list, in the order of loading. The cost structure is
    // absent because it reports in its memo, and the article groups get no line of their own.
    EXPECT_EQ(dialogen[0], U8("Uitgangspunten ophalen mislukt: ") + reden + U8("\r\nBedrijfsmiddelen ophalen mislukt: ") +
                               reden + U8("\r\nBehandelingen ophalen mislukt: ") + reden +
                               U8("\r\nArtikelen ophalen mislukt: ") + reden);
    EXPECT_EQ(scherm->Toelichting()->toPlainText(), U8("Kostenopbouw ophalen mislukt: ") + reden);

    // The fields were never read: saving them would put blanks and defaults
    // over the practice's price basis.
    dialogen.clear();
    server.WisVerzoeken();
    // The save is blocked on the screen itself: no post goes out, and the message tells the user
    // to load again first.
    Klik(QStringLiteral("Opslaan en herberekenen"));
    EXPECT_TRUE(Posts(QStringLiteral("prijzen/ZetInstellingen")).empty());
    EXPECT_EQ(dialogen, QStringList{U8("Opslaan kan nu niet: de uitgangspunten konden niet worden gelezen. Laad het "
                                       "scherm opnieuw (F5) zodra de verbinding er weer is.")});
}

// A save reloads several lists; when the server then fails them all, the
// user gets one box, not one per list on top of each other.
class PrijsHerladen : public PrijsScherm, public ::testing::WithParamInterface<int> {};

// Each parameter picks one action from the table. The screen first loads from a working server,
// then the reads start to fail, and the action runs. The full list of boxes is compared, so an
// extra box fails the test as well.
TEST_P(PrijsHerladen, AReloadAfterASaveGivesOneMessage)
{
    // An action and the boxes it must give, in order. Questions and prompts count as boxes too.
    struct Geval {
        std::function<void()> doe;
        QStringList verwacht;
    };
    const QString reden = U8("De server meldt een fout (status 500).");
    TNepAntwoord html = TNepAntwoord::Tekst(500, "<html><body><h1>Internal Server Error</h1></body></html>");
    html.SoortInhoud = QStringLiteral("text/html");
    const std::vector<Geval> gevallen = {
        {[&] {
             // The look-up before the post meets the failing read of the assets as well, but the
             // post still goes out and succeeds. Only the two reloaded lists are reported.
             Tab(1);
             Klik(QStringLiteral("Nieuw bedrijfsmiddel"));
             Veld<QLineEdit>(QStringLiteral("omschrijving"))->setText(U8("Autoclaaf"));
             Klik(QStringLiteral("Opslaan"));
         },
         {U8("Bedrijfsmiddelen ophalen mislukt: ") + reden + U8("\r\nBehandelingen ophalen mislukt: ") + reden}},
        {[&] {
             // The delete fails too. After the question there is one box, with the failed delete
             // first and the failed reload below it.
             server.Antwoord(QStringLiteral("DELETE"), QStringLiteral("Bedrijfsmiddel(3)"), html);
             Tab(1);
             KiesRij(scherm->GridMiddel(), 3);
             Klik(QStringLiteral("Verwijderen"));
         },
         {U8("Dit bedrijfsmiddel verwijderen?"),
          U8("Verwijderen mislukt: ") + reden + U8("\r\nBedrijfsmiddelen ophalen mislukt: ") + reden}},
        {[&] {
             // The changed kind is saved, which makes the treatments reload along with the
             // articles, so both are named.
             Tab(3);
             KiesRij(scherm->GridArt(), 5);
             Klik(QStringLiteral("Wijzigen..."));
             Veld<QComboBox>(QStringLiteral("soort"))->setCurrentIndex(1);
             Klik(QStringLiteral("Opslaan"));
         },
         {U8("Artikelen ophalen mislukt: ") + reden + U8("\r\nBehandelingen ophalen mislukt: ") + reden}},
        {[&] {
             // The materials can still be read, so there is a row to choose. "Aantal" is the
             // prompt for the amount; after it the failed change and the failed reload share one
             // box.
             server.Antwoord(QStringLiteral("POST"), QStringLiteral("prijzen/ZetMateriaal"), html);
             Tab(2);
             KiesRij(scherm->GridBeh(), 9);
             KiesRij(scherm->GridMat(), 6);
             invoer = U8("1");
             Klik(QStringLiteral("Aantal..."));
         },
         {U8("Aantal"), U8("Wijzigen mislukt: ") + reden + U8("\r\nBehandelingen ophalen mislukt: ") + reden}},
        {[&] {
             // The same refused post by way of the remove button, which asks nothing, so a single
             // box is all there is.
             server.Antwoord(QStringLiteral("POST"), QStringLiteral("prijzen/ZetMateriaal"), html);
             Tab(2);
             KiesRij(scherm->GridBeh(), 9);
             KiesRij(scherm->GridMat(), 5);
             Klik(QStringLiteral("Verwijderen"));
         },
         {U8("Verwijderen mislukt: ") + reden + U8("\r\nBehandelingen ophalen mislukt: ") + reden}},
        {[&] {
             // The dialog can offer Crème because the articles were loaded before their reads
             // began to fail. The addition itself succeeds, leaving only the reload to report.
             Tab(2);
             KiesRij(scherm->GridBeh(), 9);
             Klik(QStringLiteral("Toevoegen..."));
             Veld<QComboBox>(QStringLiteral("artikel"))->setCurrentIndex(0);
             Veld<QLineEdit>(QStringLiteral("aantal"))->setText(U8("0,5"));
             Klik(QStringLiteral("Toevoegen"));
         },
         {U8("Behandelingen ophalen mislukt: ") + reden}},
    };
    // The parameter is the index in the table, so a new case needs a row there and its number in
    // the instantiation below.
    const Geval& g = gevallen[size_t(GetParam())];
    // Has to come before the failing answers: the actions need rows to choose from.
    scherm->Laad();
    // The settings and the materials are not in this list and keep answering.
    for (const char* p : {"prijzen/Kostenopbouw", "Bedrijfsmiddel", "prijzen/Behandelingen", "prijzen/Artikelen",
                          "ArtikelGroep"})
        server.Antwoord(QStringLiteral("GET"), U8(p), html);
    dialogen.clear();
    g.doe();
    EXPECT_EQ(dialogen, g.verwacht);
}

// New asset saved, asset deleted, an article's kind changed; a material's
// amount changed, a material removed, a material added.
INSTANTIATE_TEST_SUITE_P(Opslaan, PrijsHerladen, ::testing::Values(0, 1, 2, 3, 4, 5));

// A sign-out while a question is open frees the screen: the Yes that follows
// sends nothing and touches nothing of the freed screen. Deleting asks on its
// own; taking a price over asks through the shared ask, do and reload helper.
TEST_F(PrijsScherm, YesAfterTheScreenIsGoneSendsNothing)
{
    // The grid is held as a pointer to a member function and not as a pointer to the grid: every
    // round destroys the screen, so the grid has to be asked from the screen of that round.
    const struct {
        int Tab;
        TKvlGrid* (TFmxPrijsberekening::*Grid)() const;
        int Rij;
        const char* Knop;
    } gevallen[] = {
        {1, &TFmxPrijsberekening::GridMiddel, 3, "Verwijderen"},
        {3, &TFmxPrijsberekening::GridArt, 5, "Voorstel overnemen"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Knop);
        // The round before has freed the screen, so a new one is shown. In the first round the one
        // from SetUp is still there.
        if (!scherm)
            ToonScherm();
        scherm->Laad();
        Tab(g.Tab);
        KiesRij((scherm.get()->*g.Grid)(), g.Rij);
        server.WisVerzoeken();
        // Plays the sign-out: while the question is open the screen is destroyed, and then the
        // answer is yes. The code that asked goes on running after its screen is gone.
        const KvlDialoogHaak vorig = KvlZetDialoogHaak([this](const KvlDialoog&) {
            scherm.reset();
            return KvlDialoogAntwoord{true, {}, {}};
        });
        Klik(U8(g.Knop));
        // Put back before the next round, whose loading and choosing should meet the ordinary
        // dialog handling again.
        KvlZetDialoogHaak(vorig);
        // Shows that the question was really asked. Without this, a press that did nothing at all
        // would also pass the count of 0 requests.
        EXPECT_EQ(scherm, nullptr);
        EXPECT_EQ(server.Aantal(), 0u);
    }
}
