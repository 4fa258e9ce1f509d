// Treatments, anamneses and the dossier history on the card: the tiles, the
// report as today's treatment, the quick anamnesis, the filter, both
// reports and the message preferences.

#include "KlantenOmgeving.h"
#include "KeuzeBladProef.h"
#include "uMarketingTeksten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Fixture for the lists on the card. It seeds the records that treatments refer to by id, since a
// treatment carries references like "BehandelingType(2)" and the tile has to show a name. The
// tests call Maak, then Open, then act on the card, and read the result from the tiles, from
// meldingen or from the requests the fake server received.
class Lijsten : public KaartTest {
protected:
    void SetUp() override
    {
        KaartTest::SetUp();
        server.ZetEntiteiten(QStringLiteral("BehandelingType"),
                             {J(R"j({"Id":1,"Naam":"Medische pedicure","Actief":true})j"),
                              J(R"j({"Id":2,"Naam":"Nagelzorg","Actief":true})j")});
        // The treatments made below are done by employee 2. Employee 3 is in none of them, so
        // "Mila" in a dialog cannot have been taken from a treatment.
        server.ZetEntiteiten(QStringLiteral("Medewerker"), {J(R"j({"Id":2,"Naam":"Bram","Actief":true})j"),
                                                            J(R"j({"Id":3,"Naam":"Mila","Actief":true})j")});
    }
    // Replaces the stored treatments with a single one, number 70 of client 5. The type
    // (Nagelzorg) and the employee (Bram) are fixed; a test picks the date, which decides whether
    // it counts as today's, and the report.
    void Behandelingen(const char* datum, const char* verslag)
    {
        QJsonObject b = J(R"j({"Id":70,"Klant@xdata.ref":"Klant(5)","BehandelingType@xdata.ref":"BehandelingType(2)",
                              "Medewerker@xdata.ref":"Medewerker(2)"})j");
        b.insert(QStringLiteral("Datum"), QString::fromUtf8(datum));
        b.insert(QStringLiteral("Verslag"), QString::fromUtf8(verslag));
        server.ZetEntiteiten(QStringLiteral("Behandeling"), {b});
    }
};

// Three rounds of the same fill: both reads succeed, one fails, both come back empty. The tiles
// must change in the last round but not in the failing one.
TEST_F(Lijsten, TilesOfTreatmentsAndAnamnesesAndAFailureKeepsThem)
{
    Maak();
    Behandelingen("2026-03-02T09:05:00", "Eelt verwijderd");
    // The empty conclusion and the classification 1 are chosen for the tile's parts: the first
    // must give no "body" label at all, the second gives "Simm's 1" on the right.
    server.ZetEntiteiten(QStringLiteral("Anamnese"),
                         {J(R"j({"Id":80,"Klant@xdata.ref":"Klant(5)","Datum":"2026-02-01","Hoofdklacht":"Kloven",
                                 "Conclusie":"","SimmsClassificatie":1})j")});
    Open();
    kaart->VulBehandelingen();
    EXPECT_EQ(Titels(kaart->FBehLijst), QStringList{U8("02-03-2026 09:05   Nagelzorg  –  Bram")});
    EXPECT_EQ(Titels(kaart->FAnaLijst), QStringList{QStringLiteral("01-02-2026   Kloven")});
    auto* tegel = kaart->FAnaLijst->Inhoud()->findChild<TKvlLabel*>(QStringLiteral("rechts"));
    ASSERT_NE(tegel, nullptr);
    EXPECT_EQ(tegel->text(), QStringLiteral("Simm's 1"));
    EXPECT_EQ(kaart->FAnaLijst->Inhoud()->findChild<TKvlLabel*>(QStringLiteral("body")), nullptr);

    // Here the anamneses fail while the treatments can still be read. Both lists must keep their
    // tile, and one message covers the pair.
    Faal(QStringLiteral("GET"), QStringLiteral("Anamnese"), QStringLiteral("weg"));
    kaart->VulBehandelingen();
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Historie ophalen mislukt: ")));
    Verwerk();
    EXPECT_EQ(Titels(kaart->FBehLijst).size(), 1);
    EXPECT_EQ(Titels(kaart->FAnaLijst).size(), 1);

    // An empty answer is not a failure: the old tiles go and a line of text takes their place.
    // Titels returns that line as well, so an empty list still yields one title.
    server.ZetEntiteiten(QStringLiteral("Behandeling"), {});
    Waarde(QStringLiteral("GET"), QStringLiteral("Anamnese"), "[]");
    kaart->VulBehandelingen();
    Verwerk();
    EXPECT_EQ(Titels(kaart->FBehLijst), QStringList{QStringLiteral("Nog geen behandelingen.")});
    EXPECT_EQ(Titels(kaart->FAnaLijst), QStringList{QStringLiteral("Nog geen anamneses.")});
}

// A card whose client comes but whose lists all fail tells it in one
// message, each list by name, not a box per list to close one by one.
TEST_F(Lijsten, OpeningACardWhoseListsFailTellsItOnce)
{
    Maak();
    server.ZetEntiteiten(QStringLiteral("Klant"), {KlantJson(5, QStringLiteral("Sean"), QStringLiteral("Bakker"), {})});
    // The failures are set before the card opens, because opening is what fetches the lists. The
    // order of these paths is also the order of the lines in the expected message; the treatments
    // are the ones reported as "Historie".
    for (const char* pad : {"Behandeling", "dossier/KlantHistorie", "Voetenkaart", "klantdossier/Fotos"})
        Faal(QStringLiteral("GET"), U8(pad), QStringLiteral("weg"));
    kaart->Open(5);
    ASSERT_EQ(meldingen.size(), 1) << meldingen.join(u'|').toStdString();
    EXPECT_EQ(meldingen[0], QStringLiteral("Historie ophalen mislukt: weg\r\nDossier ophalen mislukt: weg\r\n"
                                           "Voetenkaart ophalen mislukt: weg\r\nFoto's ophalen mislukt: weg"));
    EXPECT_EQ(kaart->KlantId(), 5) << "the card shows the client all the same";
}

TEST_F(Lijsten, AReportJoinsTodaysTreatmentWhenChosen)
{
    Maak();
    // Dated on the test clock's today, which is what makes the card ask about joining instead of
    // opening the dialog for a new treatment.
    Behandelingen("2026-03-10T09:15:00", "Eelt");
    Open();
    kaart->memVerslag->setPlainText(QStringLiteral("   "));
    QTest::mouseClick(kaart->FKnopVerslag, Qt::LeftButton);
    EXPECT_EQ(server.Aantal(), 0u) << "a blank report does nothing";

    kaart->memVerslag->setPlainText(QStringLiteral("  Nagels geknipt  "));
    QTest::mouseClick(kaart->FKnopVerslag, Qt::LeftButton);
    ASSERT_NE(OpenBlad(vorm), nullptr);
    // The question names the type, the employee and the time of the treatment found, so the user
    // can tell which one the report would go to.
    EXPECT_EQ(BladTeksten(vorm).value(0),
              QStringLiteral("Vandaag is er al een behandeling: Nagelzorg door Bram (09:15). Het verslag aan die "
                             "behandeling toevoegen?"));
    ASSERT_TRUE(KiesNummerInBlad(vorm, 0));
    Verwerk();
    // The stored report stays in front, then a line break, then the typed text without its outer
    // spaces: "Eelt" and "  Nagels geknipt  " become "Eelt\r\nNagels geknipt". The memo is emptied
    // once this is saved.
    EXPECT_EQ(LaatsteBody(QStringLiteral("PUT"), QStringLiteral("Behandeling(70)")).value(u"Verslag").toString(),
              QStringLiteral("Eelt\r\nNagels geknipt"));
    EXPECT_EQ(kaart->memVerslag->toPlainText(), QString());
}

TEST_F(Lijsten, TheNewTreatmentDialogPreselectsAndStaysOpenOnFailure)
{
    Maak();
    // A treatment from January is not today's, so the same button now skips the question and goes
    // straight to the dialog. It still serves as the newest treatment for the preselected type.
    Behandelingen("2026-01-10T09:15:00", "");
    Open();
    kaart->memVerslag->setPlainText(QStringLiteral("Likdoorn"));
    QTest::mouseClick(kaart->FKnopVerslag, Qt::LeftButton);
    ASSERT_TRUE(kaart->DialoogOpen());
    auto* type = kaart->Dialoog()->findChild<QComboBox*>(QStringLiteral("behandeling"));
    auto* medewerker = kaart->Dialoog()->findChild<QComboBox*>(QStringLiteral("medewerker"));
    EXPECT_EQ(type->currentText(), QStringLiteral("Nagelzorg")) << "the newest treatment's type";
    EXPECT_EQ(medewerker->currentText(), QStringLiteral("Mila")) << "the logged-in employee";
    // The save is refused. The dialog and the text in the memo must both survive that, otherwise
    // the user would have to type the report again.
    Faal(QStringLiteral("POST"), QStringLiteral("Behandeling"), QStringLiteral("Vol"));
    KlikDialoog(QStringLiteral("OK"));
    Verwerk();
    EXPECT_TRUE(kaart->DialoogOpen());
    EXPECT_TRUE(meldingen.value(0).startsWith(QStringLiteral("Opslaan mislukt: ")));
    EXPECT_EQ(kaart->memVerslag->toPlainText(), QStringLiteral("Likdoorn"));
}

TEST_F(Lijsten, TheQuickAnamnesisStoresTheComplaintAsTyped)
{
    Maak();
    Open(J(R"j({"SimmsClassificatie":2})j"));
    // The answer is queued before the click, because the prompt is answered while the click is
    // being handled. The outer spaces are deliberate: unlike the report above, the complaint must
    // reach the server untrimmed.
    antwoorden.push_back({true, QStringLiteral("  pijn bij lopen ")});
    QTest::mouseClick(kaart->FKnopAnamnese, Qt::LeftButton);
    EXPECT_EQ(dialogen.at(0).prompt, QStringLiteral("Hoofdklacht:"));
    const QJsonObject body = LaatsteBody(QStringLiteral("POST"), QStringLiteral("Anamnese"));
    EXPECT_EQ(body.value(u"Hoofdklacht").toString(), QStringLiteral("  pijn bij lopen "));
    // The prompt asks for the complaint alone; the classification 2 comes from the client's own
    // record.
    EXPECT_EQ(body.value(u"SimmsClassificatie").toInt(), 2);
}

TEST_F(Lijsten, TheDossierFilterAndItsTiles)
{
    Maak();
    // One line with an amount and one with zero. 12.5 must read "€ 12,50", and zero must give no
    // label, so two tiles have one "rechts" label between them.
    Waarde(QStringLiteral("GET"), QStringLiteral("dossier/KlantHistorie"),
           R"j([{"Datum":"2026-03-05T10:00:00","Soort":"Factuur","Titel":"F2026-001","Details":"Medisch","Bedrag":12.5},
                {"Datum":"2026-03-01T10:00:00","Soort":"Afspraak","Titel":"Nagelzorg","Details":"","Bedrag":0}])j");
    Open();
    // Choosing a filter fetches the history again with the kind as a query value: index 7 asks for
    // Voetonderzoek, index 0 asks for no particular kind.
    kaart->cbDossierFilter->setCurrentIndex(7);
    auto v = Naar(QStringLiteral("GET"), QStringLiteral("dossier/KlantHistorie"));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("Soort")), QStringLiteral("Voetonderzoek"));
    kaart->cbDossierFilter->setCurrentIndex(0);
    // The requests are read anew, as the earlier result does not hold the fetch that this second
    // choice caused. The last one is the one to check.
    v = Naar(QStringLiteral("GET"), QStringLiteral("dossier/KlantHistorie"));
    EXPECT_EQ(v.back().QueryWaarde(QStringLiteral("Soort")), QString());
    Verwerk();
    EXPECT_EQ(Titels(kaart->FDosLijst), (QStringList{QStringLiteral("05-03-2026 10:00   Factuur:  F2026-001"),
                                                    QStringLiteral("01-03-2026 10:00   Afspraak:  Nagelzorg")}));
    const auto rechts = kaart->FDosLijst->Inhoud()->findChildren<TKvlLabel*>(QStringLiteral("rechts"));
    ASSERT_EQ(rechts.size(), 1) << "no amount, no right-hand text";
    EXPECT_EQ(rechts[0]->text(), U8("€ 12,50"));
}

TEST_F(Lijsten, DeclarationOverviewFallsBackToThisYearAndSumsExactly)
{
    Maak();
    Open(J(R"j({"VerzekeraarRef@xdata.ref":"Verzekeraar(32)","Polisnummer":"P-1","Straat":"Dorpsstraat","Huisnummer":"4"})j"));
    Waarde(QStringLiteral("GET"), QStringLiteral("declaratie/DeclaratieOverzicht"), "[]");
    // "abc" is not a year, so the overview is asked for the current year of the test clock, 2026.
    // With no lines in the answer there is a message naming that year and no report is opened.
    antwoorden.push_back({true, QStringLiteral("abc")});
    QTest::mouseClick(kaart->FKnopDeclaratie, Qt::LeftButton);
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("declaratie/DeclaratieOverzicht")).back().QueryWaarde(QStringLiteral("Jaar")),
              QStringLiteral("2026"));
    EXPECT_EQ(meldingen.last(), QStringLiteral("Geen declarabele behandelingen gevonden in 2026."));
    EXPECT_TRUE(geopend.isEmpty());

    QByteArray regels = "[";
    // Ten amounts of 0.1 added as doubles give 0.9999999999999999, not 1. The report has to show
    // the total as € 1,00.
    for (int i = 0; i < 10; ++i)
        regels += QByteArray(i ? "," : "") + R"j({"Datum":"2025-05-01T10:00:00","Soort":"f","Titel":"Pedicure","Details":"F1","Bedrag":0.1})j";
    Waarde(QStringLiteral("GET"), QStringLiteral("declaratie/DeclaratieOverzicht"), regels + "]");
    // Unsaved edits stay out of the report.
    kaart->edStraat->setText(QStringLiteral("Getypt"));
    // The year may have spaces around it. The report that follows must use the stored address,
    // Dorpsstraat 4, although the street field now holds something else.
    antwoorden.push_back({true, QStringLiteral(" 2025 ")});
    QTest::mouseClick(kaart->FKnopDeclaratie, Qt::LeftButton);
    const QString html = LaatsteRapport();
    EXPECT_TRUE(html.contains(U8("Totaal declarabel: € 1,00"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("VGZ (UZOVI 7095)")));
    EXPECT_TRUE(html.contains(QStringLiteral("Dorpsstraat 4")));
    EXPECT_FALSE(html.contains(QStringLiteral("Getypt")));
}

TEST_F(Lijsten, CareProviderReportAsksTwoFieldsAndStatesTheConsent)
{
    Maak();
    Open(J(R"j({"Huisarts":"Dr. Jansen","ToestemmingDelen":true,"ToestemmingDelenDatum":"2025-04-01"})j"));
    Waarde(QStringLiteral("GET"), QStringLiteral("dossier/ZorgverlenerRapport"), "[]");
    // The first round cancels. The dialog's proposed values are checked here: the recipient is
    // built from the client's Huisarts field, and the second field starts with the client.
    antwoorden.push_back({false, {}, {}});
    QTest::mouseClick(kaart->FKnopZorgverlener, Qt::LeftButton);
    ASSERT_EQ(dialogen.size(), 1u);
    EXPECT_EQ(dialogen[0].soort, KvlDialoog::Soort::Invoer2);
    EXPECT_EQ(dialogen[0].waarde, QStringLiteral("Huisarts Dr. Jansen"));
    EXPECT_EQ(dialogen[0].waarde2, U8("Cliënt zelf"));
    EXPECT_EQ(server.Aantal(), 0u) << "cancelled: nothing built";

    // Both answers have outer spaces; the recipient must be printed without them. The consent
    // sentence takes its date from the client's record, 2025-04-01 written as 01-04-2025.
    antwoorden.push_back({true, QStringLiteral(" Podotherapie Epe "), QStringLiteral(" huisarts ")});
    QTest::mouseClick(kaart->FKnopZorgverlener, Qt::LeftButton);
    const auto v = Naar(QStringLiteral("GET"), QStringLiteral("dossier/ZorgverlenerRapport"));
    ASSERT_EQ(v.size(), 1u);
    const QString html = LaatsteRapport();
    EXPECT_TRUE(html.contains(QStringLiteral("Bestemd voor: Podotherapie Epe")));
    EXPECT_TRUE(html.contains(U8("Cliënt heeft op 01-04-2025 toestemming gegeven voor het delen van deze gegevens.")));

    Faal(QStringLiteral("GET"), QStringLiteral("dossier/ZorgverlenerRapport"), QStringLiteral("Geen toegang"));
    meldingen.clear();
    antwoorden.push_back({true, QStringLiteral("A"), QStringLiteral("B")});
    QTest::mouseClick(kaart->FKnopZorgverlener, Qt::LeftButton);
    // The messages were cleared just before this click, so index 1 is its second message. The
    // number of opened reports stays at one, the one from the successful round.
    EXPECT_TRUE(meldingen.value(1).endsWith(QStringLiteral("Geen toegang")));
    EXPECT_EQ(geopend.size(), 1);
}

TEST_F(Lijsten, MessagePreferencesReachTheServerOnSave)
{
    Maak();
    // Stored codes can differ in case and separator: "MAILING; Review" must untick both boxes.
    // Kinds that are not named, such as jarig, stay ticked.
    Open(J(R"j({"BerichtenUit":"MAILING; Review"})j"));
    QTest::mouseClick(kaart->FKnopBerichten, Qt::LeftButton);
    ASSERT_TRUE(kaart->DialoogOpen());
    // Looks the box up in whatever dialog is open at the time of the call, so it also works for
    // the second dialog further down.
    auto vink = [&](const QString& code) { return kaart->Dialoog()->findChild<QCheckBox*>(code); };
    EXPECT_FALSE(vink(QStringLiteral("review"))->isChecked());
    EXPECT_FALSE(vink(QStringLiteral("mailing"))->isChecked());
    EXPECT_TRUE(vink(QStringLiteral("jarig"))->isChecked());
    EXPECT_TRUE(vink(QStringLiteral("herinnering"))->isChecked());
    vink(QStringLiteral("herinnering"))->setChecked(false);
    KlikDialoog(QStringLiteral("OK"));
    Verwerk();
    EXPECT_FALSE(kaart->chkHerinnering->isChecked());
    EXPECT_TRUE(kaart->Gewijzigd());
    // OK in the dialog changes the card and marks it as edited, but sends nothing; the Opslaan
    // button does that. The codes then go out in a fixed form, "review,mailing", and the reminder
    // travels in its own field, HerinneringPerEmail.
    EXPECT_EQ(server.Aantal(), 0u);
    QTest::mouseClick(kaart->FKnopOpslaan, Qt::LeftButton);
    QJsonObject body = LaatsteBody(QStringLiteral("PUT"), QStringLiteral("Klant(5)"));
    EXPECT_EQ(body.value(u"BerichtenUit").toString(), QStringLiteral("review,mailing"));
    EXPECT_FALSE(body.value(u"HerinneringPerEmail").toBool());

    QTest::mouseClick(kaart->FKnopBerichten, Qt::LeftButton);
    for (const QString& c : BerichtSoortCodes)
        vink(c)->setChecked(true);
    KlikDialoog(QStringLiteral("OK"));
    Verwerk();
    QTest::mouseClick(kaart->FKnopOpslaan, Qt::LeftButton);
    body = LaatsteBody(QStringLiteral("PUT"), QStringLiteral("Klant(5)"));
    // With everything ticked nothing is switched off, and that is sent as null. The key must be
    // present too, so the request states the empty choice explicitly.
    EXPECT_TRUE(body.contains(u"BerichtenUit") && body.value(u"BerichtenUit").isNull());
}

} // namespace
