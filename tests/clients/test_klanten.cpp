// The client register against the fake server: search with its delay, the
// grid's rows and styles, opening clients through the unsaved-changes
// question, a new client, Laad and no connection.

#include "KlantenOmgeving.h"
#include "../support/Wachten.h"
#include "KopMaat.h"
#include "uFmxKlantKaart.h"
#include "uFmxKlanten.h"
#include "uFmxVoetenkaart.h"
#include "uIosDossier.h"
#include "uKvlGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QElapsedTimer>
#include <QApplication>
#include <QTimer>
#include <atomic>

namespace {

class Klanten : public KlantenTest {
protected:
    void SetUp() override
    {
        KlantenTest::SetUp();
        server.ZetEntiteiten(
            QStringLiteral("Klant"),
            {KlantJson(1, QStringLiteral("Anna"), QStringLiteral("Bakker"),
                       QJsonObject{{QStringLiteral("Diabetes"), true}, {QStringLiteral("SimmsClassificatie"), 2},
                                   {QStringLiteral("Geboortedatum"), QStringLiteral("1950-07-04")}}),
             KlantJson(2, QStringLiteral("Sean"), QStringLiteral("O'Brien & Zn"),
                       QJsonObject{{QStringLiteral("Email"), QJsonValue::Null},
                                   {QStringLiteral("Mobiel"), QStringLiteral(" ")},
                                   {QStringLiteral("Telefoon"), QStringLiteral("0578-1234")}}),
             KlantJson(3, QStringLiteral("Cor"), QStringLiteral("Jansen"))});
        server.ZetEntiteiten(QStringLiteral("Verzekeraar"), {});
        server.ZetEntiteiten(QStringLiteral("Behandeling"), {});
        server.ZetEntiteiten(QStringLiteral("Anamnese"), {});
        server.ZetEntiteiten(QStringLiteral("Voetenkaart"), {});
        server.ZetEntiteiten(QStringLiteral("MarkeringCategorie"), {});
        Waarde(QStringLiteral("GET"), QStringLiteral("dossier/KlantHistorie"), "[]");
        Waarde(QStringLiteral("GET"), QStringLiteral("klantdossier/Fotos"), "[]");
        Waarde(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"), "\"\"");
    }
    void TearDown() override
    {
        scherm.reset();
        KlantenTest::TearDown();
    }
    void Maak(const QString& rol = QStringLiteral("admin"))
    {
        LogIn(rol);
        scherm = std::make_unique<TFmxKlanten>(nullptr, &vorm, &vorm);
        vorm.layout()->activate();
    }
    QTableView* View() const { return scherm->Grid()->Grid(); }
    QString Cel(int rij, int kolom) const
    {
        return View()->model()->index(rij, kolom).data().toString();
    }
    void KlikRij(int id)
    {
        const int rij = scherm->Grid()->ProxyRijVan(id);
        ASSERT_GE(rij, 0) << id;
        const QRect r = View()->visualRect(View()->model()->index(rij, 1));
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, r.center());
    }
    size_t Zoekvragen() const { return Aantal(QStringLiteral("GET"), QStringLiteral("Klant")); }
    std::unique_ptr<TFmxKlanten> scherm;
};

TEST_F(Klanten, TypingFastSearchesOnceAfterTheDelay)
{
    Maak();
    EXPECT_EQ(server.Aantal(), 0u) << "building loads nothing";
    EXPECT_EQ(scherm->LeegTekst()->text(), QStringLiteral("Kies links een klant, of maak een nieuwe klant aan."));
    EXPECT_GE(scherm->Splitter()->handleWidth(), 5);
    EXPECT_EQ(scherm->Links()->minimumWidth(), 320);
    QTimer* uitstel = scherm->ZoekTimer();
    QTest::keyClicks(scherm->ZoekVeld(), QStringLiteral("o'bri"));
    EXPECT_TRUE(uitstel->isActive());
    // Most of the delay passes without the event loop (so it cannot run
    // out however slow the machine is); the next key starts it anew.
    QTest::qSleep(250);
    QElapsedTimer sindsToets;
    sindsToets.start();
    QTest::keyClick(scherm->ZoekVeld(), Qt::Key_E);
    const int over = uitstel->remainingTime();
    EXPECT_GE(over + sindsToets.elapsed(), uitstel->interval() - 50) << "every key restarts the delay";
    EXPECT_EQ(Zoekvragen(), 0u);
    ASSERT_TRUE(KvlWachtTot([&] { return Zoekvragen() == 1; }));
    ASSERT_TRUE(KvlWachtTotStil());
    EXPECT_FALSE(uitstel->isActive());
    ASSERT_EQ(Zoekvragen(), 1u);
    const QString filter = Naar(QStringLiteral("GET"), QStringLiteral("Klant")).back().QueryWaarde(QStringLiteral("$filter"));
    EXPECT_TRUE(filter.contains(QStringLiteral("contains(Achternaam,'o''brie')"))) << filter.toStdString();

    // Emptying the field searches too, with the empty text.
    scherm->ZoekVeld()->clear();
    ASSERT_TRUE(KvlWachtTot([&] { return Zoekvragen() == 2; }));
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("Klant")).back().QueryWaarde(QStringLiteral("$filter")),
              QStringLiteral("Actief eq true"));
}

// With the keyboard: Enter in the search searches at once and opens the
// first hit, the card's first field takes the focus; Down goes into the
// list at its first row and opens nothing.
TEST_F(Klanten, EnterInTheSearchOpensTheFirstHitAtItsFirstField)
{
    Maak();
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    QLineEdit* zoek = scherm->ZoekVeld();
    zoek->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(zoek, QStringLiteral("Jans"));
    QTest::keyClick(zoek, Qt::Key_Return);
    EXPECT_EQ(Zoekvragen(), 1u) << "searched at Enter, not after the pause";
    ASSERT_NE(scherm->Kaart(), nullptr);
    EXPECT_EQ(scherm->Kaart()->KlantId(), 3);
    EXPECT_EQ(QApplication::focusWidget(), scherm->Kaart()->edVoornaam);
    EXPECT_EQ(scherm->Kaart()->edVoornaam->text(), QStringLiteral("Cor"));
    EXPECT_FALSE(scherm->ZoekTimer()->isActive()) << "the pending search ran, once";

    zoek->setFocus(Qt::TabFocusReason);
    zoek->selectAll();
    QTest::keyClicks(zoek, QStringLiteral("Bakker"));
    QTest::keyClick(zoek, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), View());
    EXPECT_EQ(scherm->Grid()->GekozenId(), 1);
    EXPECT_EQ(scherm->Kaart()->KlantId(), 3) << "Down opens nothing";
    QTest::keyClick(View(), Qt::Key_Return);
    EXPECT_EQ(scherm->Kaart()->KlantId(), 1);

    // Nothing found: Enter opens nothing and stays in the search.
    zoek->setFocus(Qt::TabFocusReason);
    zoek->selectAll();
    QTest::keyClicks(zoek, QStringLiteral("xyz"));
    QTest::keyClick(zoek, Qt::Key_Return);
    EXPECT_EQ(scherm->Kaart()->KlantId(), 1);
    EXPECT_EQ(QApplication::focusWidget(), zoek);
}

TEST_F(Klanten, RowsShowWarningsDiabetesAndTheInfoLine)
{
    Maak();
    scherm->ZoekNu();
    ASSERT_EQ(View()->model()->rowCount(), 3);
    const int anna = scherm->Grid()->ProxyRijVan(1), sean = scherm->Grid()->ProxyRijVan(2);
    EXPECT_EQ(Cel(anna, 0), QStringLiteral("Anna Bakker"));
    EXPECT_EQ(Cel(anna, 3), QStringLiteral("04-07-1950"));
    EXPECT_EQ(Cel(anna, 4), QStringLiteral("2"));
    EXPECT_EQ(Cel(anna, 5), QStringLiteral("Ja"));
    EXPECT_EQ(Cel(sean, 0), U8("⚠ Sean O'Brien & Zn"));
    EXPECT_EQ(Cel(sean, 2), QStringLiteral("0578-1234"));
    EXPECT_EQ(Cel(sean, 5), QString());
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(),
              U8("3 klanten  ·  klik op een klant om de kaart te openen; ⚠ = geen e-mail en geen mobiel"));
    const QColor waarschuwing = KvlKleur(Thema().Waarschuwing);
    auto kleur = [&](int rij, int kolom) {
        return View()->model()->index(rij, kolom).data(Qt::ForegroundRole).value<QBrush>().color();
    };
    auto vet = [&](int rij, int kolom) { return View()->model()->index(rij, kolom).data(Qt::FontRole).value<QFont>().bold(); };
    EXPECT_EQ(kleur(sean, 0), waarschuwing);
    EXPECT_FALSE(vet(sean, 0));
    EXPECT_EQ(kleur(anna, 5), waarschuwing);
    EXPECT_TRUE(vet(anna, 5));
    EXPECT_FALSE(View()->model()->index(anna, 0).data(Qt::ForegroundRole).isValid());
}

TEST_F(Klanten, AFailedSearchKeepsTheRows)
{
    Maak();
    scherm->ZoekNu();
    ASSERT_EQ(View()->model()->rowCount(), 3);
    Faal(QStringLiteral("GET"), QStringLiteral("Klant"), QStringLiteral("Database weg"));
    scherm->ZoekNu();
    const QString info = scherm->Grid()->InfoLabel()->text();
    EXPECT_TRUE(info.startsWith(QStringLiteral("Zoeken mislukt: ")) && info.endsWith(QStringLiteral("Database weg")))
        << info.toStdString();
    EXPECT_EQ(View()->model()->rowCount(), 3);
}

TEST_F(Klanten, UnsavedChangesAreAskedAboutBeforeAnotherClient)
{
    Maak();
    scherm->ZoekNu();
    KlikRij(1);
    TFmxKlantKaart* kaart = scherm->Kaart();
    ASSERT_NE(kaart, nullptr);
    EXPECT_EQ(kaart->KlantId(), 1);
    EXPECT_FALSE(scherm->LeegTekst()->isVisible());
    EXPECT_EQ(scherm->Grid()->GekozenId(), 1);
    QTest::keyClicks(kaart->edPlaats, QStringLiteral("rdam"));
    ASSERT_TRUE(kaart->Gewijzigd());

    // The shown client: nothing asked, nothing loaded.
    const size_t voor = server.Aantal();
    meldingen.clear();
    KlikRij(1);
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_EQ(server.Aantal(), voor);

    // Another client, answered No: the card keeps its client and the edit.
    ja = false;
    KlikRij(3);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_EQ(meldingen[0], U8("De wijzigingen op de open patiëntenkaart zijn nog niet opgeslagen. Toch doorgaan (de "
                               "wijzigingen gaan verloren)?"));
    EXPECT_EQ(kaart->KlantId(), 1);
    EXPECT_EQ(kaart->edPlaats->text(), QStringLiteral("Eperdam"));
    EXPECT_EQ(server.Aantal(), voor);
    // "+ Nieuw" asks the same.
    scherm->NieuwTik();
    EXPECT_EQ(meldingen.size(), 2);
    EXPECT_EQ(kaart->KlantId(), 1);

    ja = true;
    KlikRij(3);
    EXPECT_EQ(kaart->KlantId(), 3);
    EXPECT_EQ(kaart->edAchternaam->text(), QStringLiteral("Jansen"));
    EXPECT_FALSE(kaart->Gewijzigd());
}

TEST_F(Klanten, ATypedReportCountsAsUnsaved)
{
    Maak();
    scherm->ZoekNu();
    KlikRij(1);
    TFmxKlantKaart* kaart = scherm->Kaart();
    kaart->memVerslag->setPlainText(QStringLiteral("Likdoorn verwijderd"));
    ASSERT_FALSE(kaart->Gewijzigd());
    ja = false;
    KlikRij(2);
    EXPECT_EQ(meldingen.size(), 1);
    EXPECT_EQ(kaart->KlantId(), 1);
    EXPECT_EQ(kaart->memVerslag->toPlainText(), QStringLiteral("Likdoorn verwijderd"));
    ja = true;
    KlikRij(2);
    EXPECT_EQ(kaart->KlantId(), 2);
    EXPECT_EQ(kaart->memVerslag->toPlainText(), QString()) << "the report of client 1 never lands on client 2";
}

TEST_F(Klanten, LaadReopensOnlyAnUnchangedSavedClient)
{
    Maak();
    scherm->Laad();
    EXPECT_EQ(Zoekvragen(), 1u);
    scherm->OpenKlant(2);
    TFmxKlantKaart* kaart = scherm->Kaart();
    ASSERT_EQ(kaart->KlantId(), 2);
    EXPECT_EQ(scherm->Grid()->GekozenId(), 2);

    server.WisVerzoeken();
    scherm->Laad();
    EXPECT_EQ(Zoekvragen(), 1u);
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("Klant(2)")), 1u) << "the card is reloaded";
    EXPECT_EQ(scherm->Grid()->GekozenId(), 2) << "the row is marked again after the refill";

    QTest::keyClicks(kaart->edHuisnr, QStringLiteral("12"));
    server.WisVerzoeken();
    scherm->Laad();
    EXPECT_EQ(Zoekvragen(), 1u);
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("Klant(2)")), 0u);
    EXPECT_EQ(kaart->edHuisnr->text(), QStringLiteral("12"));

    // Offline: a line in the grid, nothing sent, card and rows stay.
    server.WisVerzoeken();
    scherm->OpOnline = [] { return false; };
    scherm->Laad();
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(), QStringLiteral("Geen verbinding."));
    EXPECT_EQ(View()->model()->rowCount(), 3);
    EXPECT_EQ(kaart->edHuisnr->text(), QStringLiteral("12"));
}

TEST_F(Klanten, OpenKlantIgnoresNonIdsAndReportsAFailedOpen)
{
    Maak();
    EXPECT_FALSE(scherm->Terug());
    scherm->OpenKlant(0);
    scherm->OpenKlant(-4);
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_EQ(scherm->Kaart(), nullptr);
    scherm->OpenKlant(77);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Klant openen mislukt: "))) << meldingen[0].toStdString();
    ASSERT_NE(scherm->Kaart(), nullptr);
    EXPECT_FALSE(scherm->Terug()) << "a card without an open dialog";
}

TEST_F(Klanten, ANewClientIsSavedAndMarkedInTheRefilledGrid)
{
    Maak();
    scherm->ZoekNu();
    scherm->NieuwTik();
    TFmxKlantKaart* kaart = scherm->Kaart();
    ASSERT_NE(kaart, nullptr);
    EXPECT_EQ(kaart->FKopNaam->text(), QStringLiteral("Nieuwe klant"));
    EXPECT_EQ(kaart->KlantId(), 0);
    EXPECT_EQ(scherm->Grid()->GekozenId(), 0);
    QTest::keyClicks(kaart->edVoornaam, QStringLiteral("Bea"));
    QTest::keyClicks(kaart->edAchternaam, QStringLiteral("Aalbers"));
    server.WisVerzoeken();
    QTest::mouseClick(kaart->FKnopOpslaan, Qt::LeftButton);
    ASSERT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("Klant")), 1u) << meldingen.join(u'|').toStdString();
    const int id = kaart->KlantId();
    EXPECT_GT(id, 0);
    EXPECT_EQ(kaart->FKopNaam->text(), QStringLiteral("Bea Aalbers"));
    EXPECT_EQ(Zoekvragen(), 1u) << "the grid is filled again";
    EXPECT_EQ(View()->model()->rowCount(), 4);
    EXPECT_EQ(scherm->Grid()->GekozenId(), id);
}

// The insurers load before the card takes the client: a failed load leaves
// the card as it was, and nothing it then saves lands on the client asked for.
TEST_F(Klanten, AFailedInsurerLoadNeverLeavesACardThatWritesOverAClient)
{
    std::atomic<bool> faal{true};
    server.Route(QStringLiteral("GET"), QStringLiteral("Verzekeraar"), [&faal](const TOpgenomenVerzoek&) {
        return faal ? TNepAntwoord::Fout(500, QStringLiteral("fout"), QStringLiteral("Database weg"))
                    : TNepAntwoord::Json(200, R"({"value":[]})");
    });
    Maak();
    scherm->ZoekNu();
    const QJsonObject klant1 = server.Entiteit(QStringLiteral("Klant"), 1);
    const QJsonObject klant3 = server.Entiteit(QStringLiteral("Klant"), 3);
    auto schrijft = [&] {
        size_t n = 0;
        for (const auto& v : server.Verzoeken())
            if (v.Methode != QStringLiteral("GET") && Onder(v).startsWith(QStringLiteral("Klant")))
                ++n;
        return n;
    };

    // The first card: no client, out of sight, and nothing to save.
    KlikRij(1);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Klant openen mislukt: "))) << meldingen[0].toStdString();
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("Database weg")));
    TFmxKlantKaart* kaart = scherm->Kaart();
    ASSERT_NE(kaart, nullptr);
    EXPECT_EQ(kaart->KlantId(), 0);
    EXPECT_FALSE(kaart->Vlak()->isVisible());
    EXPECT_TRUE(scherm->LeegTekst()->isVisible());
    EXPECT_EQ(scherm->Grid()->GekozenId(), 0);
    kaart->edVoornaam->setText(QStringLiteral("Anna"));
    kaart->edAchternaam->setText(QStringLiteral("Bakker"));
    kaart->OpslaanTik();
    EXPECT_EQ(schrijft(), 0u);

    faal = false;
    KlikRij(1);
    ASSERT_EQ(kaart->KlantId(), 1);
    EXPECT_TRUE(kaart->Vlak()->isVisible());
    EXPECT_FALSE(scherm->LeegTekst()->isVisible());

    // Another client, and "+ Nieuw": the card keeps client 1 with its fields.
    faal = true;
    meldingen.clear();
    KlikRij(3);
    scherm->NieuwTik();
    EXPECT_EQ(meldingen.size(), 2);
    EXPECT_EQ(kaart->KlantId(), 1);
    EXPECT_EQ(kaart->FKopNaam->text(), QStringLiteral("Anna Bakker"));
    EXPECT_EQ(kaart->edVoornaam->text(), QStringLiteral("Anna"));
    EXPECT_EQ(scherm->Grid()->GekozenId(), 1);
    EXPECT_TRUE(kaart->Vlak()->isVisible());
    server.WisVerzoeken();
    QTest::mouseClick(kaart->FKnopOpslaan, Qt::LeftButton);
    EXPECT_EQ(schrijft(), 1u);
    EXPECT_EQ(Aantal(QStringLiteral("PUT"), QStringLiteral("Klant(1)")), 1u);
    EXPECT_EQ(server.Entiteit(QStringLiteral("Klant"), 3), klant3);
    EXPECT_EQ(server.Entiteit(QStringLiteral("Klant"), 1).value(u"Achternaam"), klant1.value(u"Achternaam"));
    EXPECT_EQ(server.Entiteiten(QStringLiteral("Klant")).size(), 3u);
}

// A changed risk-inventory form hidden behind its own foot chart counts as
// unsaved: another client is asked about, a reload leaves it, and the card's
// "RIAB" button asks what its "Sluiten" asks.
TEST_F(Klanten, AChangedRiskInventoryBehindItsChartIsAskedAbout)
{
    Waarde(QStringLiteral("GET"), QStringLiteral("riab-svc/Lijst"),
           R"([{"Id":62,"Aangemaakt":"2026-03-01T09:00:00","Status":"concept","Sims":-1}])");
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("riab-svc/Haal"),
                    TNepAntwoord::Json(200, R"({"Id":62,"KlantId":1,"Aangemaakt":"2026-03-01T09:00:00",)"
                                            R"("Status":"concept","Sims":-1,"AntwoordenJson":"{}"})"));
    Waarde(QStringLiteral("POST"), QStringLiteral("riab-svc/Voetenkaart"), "77");
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("riab-svc/SlaOp"), TNepAntwoord::Leeg(204));
    server.ZetEntiteiten(QStringLiteral("Voetenkaart"),
                         {J(R"j({"Id":77,"Klant@xdata.ref":"Klant(1)","Datum":"2026-03-01","RiabFormulier@xdata.ref":"RiabFormulier(62)"})j")});
    server.ZetEntiteiten(QStringLiteral("VoetenkaartMarkering"), {});
    Maak();
    scherm->ZoekNu();
    KlikRij(1);
    TFmxKlantKaart* kaart = scherm->Kaart();
    ASSERT_NE(kaart, nullptr);
    QTest::mouseClick(kaart->FKnopRiab, Qt::LeftButton);
    Verwerk();
    TIosRiab* p = kaart->Riab();
    ASSERT_NE(p, nullptr);
    auto inhoud = [&] { return p->Scherm()->Scroll()->Inhoud(); };
    auto* blok = inhoud()->findChild<TKvlLabel*>(QStringLiteral("blokTekst"));
    ASSERT_NE(blok, nullptr);
    QTest::mouseClick(blok->parentWidget(), Qt::LeftButton);
    Verwerk();
    ASSERT_TRUE(p->HeeftForm());
    auto* vak = inhoud()->findChild<QCheckBox*>(QStringLiteral("aandoeningen#2"));
    ASSERT_NE(vak, nullptr);
    QTest::mouseClick(vak, Qt::LeftButton, {}, QPoint(8, vak->height() / 2));
    Verwerk();
    ASSERT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QStringLiteral("Reumatische aandoening"));
    auto naarKaart = [&] {
        p->Kiezer()->setCurrentIndex(int(p->Paginas().indexOf(QStringLiteral("voetenkaart"))));
        Verwerk();
        for (auto* k : inhoud()->findChildren<QPushButton*>())
            if (k->text() == QStringLiteral("Voetenkaart van dit RIAB openen"))
                QTest::mouseClick(k, Qt::LeftButton);
        Verwerk();
    };
    naarKaart();
    ASSERT_TRUE(kaart->FVoetenkaart->InRiab());
    ASSERT_FALSE(p->Scherm()->Venster()->isVisible());
    meldingen.clear();

    // Another client, answered No: nothing changes.
    ja = false;
    KlikRij(3);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_EQ(meldingen[0], U8("De wijzigingen op de open patiëntenkaart zijn nog niet opgeslagen. Toch doorgaan (de "
                               "wijzigingen gaan verloren)?"));
    EXPECT_EQ(kaart->KlantId(), 1);
    EXPECT_TRUE(kaart->FVoetenkaart->InRiab());
    ja = true;
    server.WisVerzoeken();
    scherm->Laad();
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("Klant(1)")), 0u);
    EXPECT_TRUE(kaart->FVoetenkaart->InRiab());

    // The card's "RIAB" button: Cancel keeps the hidden form as it is.
    KvlDialoogAntwoord annuleer;
    annuleer.annuleren = true;
    antwoorden.push_back(annuleer);
    meldingen.clear();
    QTest::mouseClick(kaart->FKnopRiab, Qt::LeftButton);
    Verwerk();
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Wijzigingen opslaan (als concept)?")});
    QTest::mouseClick(kaart->FVoetenkaart->FKnopTerug, Qt::LeftButton);
    Verwerk();
    ASSERT_TRUE(p->Scherm()->Venster()->isVisible());
    EXPECT_EQ(p->Pagina(), QStringLiteral("voetenkaart"));
    EXPECT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QStringLiteral("Reumatische aandoening"));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("riab-svc/SlaOp")), 0u);

    // Answered Yes, the form goes with the client it belonged to.
    naarKaart();
    meldingen.clear();
    KlikRij(3);
    EXPECT_EQ(meldingen.size(), 1);
    EXPECT_EQ(kaart->KlantId(), 3);
    EXPECT_FALSE(kaart->FVoetenkaart->InRiab());
    EXPECT_FALSE(kaart->RiabOnopgeslagen());
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("riab-svc/SlaOp")), 0u);
    meldingen.clear();
    KlikRij(1);
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
    EXPECT_EQ(kaart->KlantId(), 1);
}

TEST_F(Klanten, TheCardFitsBesideTheListAndTheListCanStillBeWidened)
{
    // What a 1400 × 860 window leaves beside the 250-px side menu.
    vorm.resize(1150, 860);
    Maak();
    scherm->ZoekNu();
    QSplitter* splitter = scherm->Splitter();
    EXPECT_EQ(scherm->Links()->width(), 560) << "no card yet: the list as built";
    KlikRij(1);
    TFmxKlantKaart* kaart = scherm->Kaart();
    ASSERT_NE(kaart, nullptr);
    QApplication::processEvents();
    // The card's first row needs more than 1145 - 320 px: the list gives
    // way all the way to its minimum and the card takes the rest.
    const int lijst = scherm->Links()->width();
    EXPECT_EQ(lijst, 320);
    EXPECT_EQ(kaart->FVlak->width(), 1150 - 5 - 320);
    QScrollBar* opzij = kaart->FScroll->horizontalScrollBar();

    // The user drags the handle 120 px to the right: the list is wider,
    // the card scrolls sideways, as asked.
    QWidget* greep = splitter->handle(1);
    const QPoint midden(greep->width() / 2, greep->height() / 2);
    QTest::mousePress(greep, Qt::LeftButton, {}, midden);
    QMouseEvent beweeg(QEvent::MouseMove, QPointF(midden + QPoint(120, 0)),
                       QPointF(greep->mapToGlobal(midden + QPoint(120, 0))), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(greep, &beweeg);
    QTest::mouseRelease(greep, Qt::LeftButton, {}, midden + QPoint(120, 0));
    EXPECT_EQ(scherm->Links()->width(), lijst + 120);

    // A wider window gives the list the width the user chose, with the card beside it.
    vorm.resize(1670, 860);
    QApplication::processEvents();
    EXPECT_EQ(scherm->Links()->width(), lijst + 120);
    EXPECT_EQ(opzij->maximum(), 0) << "the card's rows fit";
}

// The screen area at 1400 x 860 (the window less the 250-px side menu, the
// 56-px top bar and the 24-px status bar) reaches down to the status bar.
// The window's round help button floats 22 px from its right edge and 18 px
// above its bottom: at (1150 - 78, 780 - 74), 56 by 56. "Opslaan" stays left
// of it, 12 px from it.
TEST_F(Klanten, OpslaanStaatNaastDeVraagknopVanHetVenster)
{
    vorm.resize(1150, 780);
    Maak();
    scherm->OpenKlant(2);
    QApplication::processEvents();
    TFmxKlantKaart* kaart = scherm->Kaart();
    ASSERT_EQ(kaart->KlantId(), 2);
    const QRect knop(kaart->FKnopOpslaan->mapTo(&vorm, QPoint(0, 0)), kaart->FKnopOpslaan->size());
    const QRect vraag(1072, 706, 56, 56);
    EXPECT_FALSE(knop.intersects(vraag)) << knop.x() << "," << knop.y() << " " << knop.width();
    EXPECT_EQ(knop.right() + 1, 1150 - 12 - 78);
    EXPECT_EQ(knop.width(), 160);
}

TEST_F(Klanten, TheListsCaptionsFitAt1400WithTheNameStillReadable)
{
    vorm.resize(1150, 860); // 1400 less the 250-px side menu
    Maak();
    scherm->ZoekNu();
    QApplication::processEvents();
    EXPECT_EQ(AfgekapteKoppen(scherm->Grid()), QStringList());
    // A name such as "Sanne Aalbers" in the stretching name column shows
    // whole, and so does a mobile number.
    QFont letter = View()->font();
    letter.setPixelSize(12);
    const QFontMetrics fm(letter);
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("Sanne Aalbers")) + 8, View()->columnWidth(0));
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("0578-612345")) + 8, View()->columnWidth(2));
}

// At 1400 × 860 beside the side menu the list gives way to its minimum and
// the card's fields give way a little: every field shows whole, nothing
// scrolls sideways. Where there is room the fields keep their own widths.
TEST_F(Klanten, TheCardsFieldsFitAt1400AndKeepTheirWidthsAt1920)
{
    vorm.resize(1150, 860); // 1400 less the 250-px side menu
    Maak();
    scherm->ZoekNu();
    KlikRij(1);
    TFmxKlantKaart* kaart = scherm->Kaart();
    ASSERT_NE(kaart, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(scherm->Links()->width(), 320) << "the list gives way to its minimum first";
    QScrollBar* opzij = kaart->FScroll->horizontalScrollBar();
    EXPECT_EQ(opzij->maximum(), 0);
    EXPECT_FALSE(opzij->isVisible());
    QWidget* zicht = kaart->FScroll->viewport();
    struct Veld {
        const char* Naam;
        QWidget* W;
        int Eigen; // its own width
    };
    const Veld velden[] = {{"Voornaam", kaart->edVoornaam, 170},     {"Tussenvoegsel", kaart->edTussen, 100},
                           {"Achternaam", kaart->edAchternaam, 220}, {"Geslacht", kaart->cbGeslacht, 120},
                           {"Geboortedatum", kaart->dtGeboorte, 140}, {"Plaats", kaart->edPlaats, 200},
                           {"E-mail", kaart->edEmail, 300},          {"Medicatie", kaart->edMedicatie, 380},
                           {"Bijzonderheden", kaart->memBijzonderheden, 772}};
    for (const Veld& v : velden) {
        const QRect r(v.W->mapTo(zicht, QPoint(0, 0)), v.W->size());
        EXPECT_LE(r.right(), zicht->width() - 1) << v.Naam << " is cut at the right";
        EXPECT_GE(r.left(), 0) << v.Naam;
        EXPECT_GE(v.W->width(), v.Eigen * 3 / 4) << v.Naam;
        EXPECT_LE(v.W->width(), v.Eigen) << v.Naam;
    }
    for (QCheckBox* c : kaart->chkMedisch) {
        const QRect r(c->mapTo(zicht, QPoint(0, 0)), c->size());
        EXPECT_LE(r.right(), zicht->width() - 1) << c->text().toStdString();
    }

    // 1920 less the side menu: room for the list as built and every field at its own width.
    vorm.resize(1670, 1080);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(scherm->Links()->width(), 560);
    EXPECT_EQ(opzij->maximum(), 0);
    for (const Veld& v : velden)
        EXPECT_EQ(v.W->width(), v.Eigen) << v.Naam;

    // And back: the fields give way again.
    vorm.resize(1150, 860);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(opzij->maximum(), 0);
    EXPECT_LT(kaart->edVoornaam->width(), 170);
}

} // namespace

namespace {
// The columns a user sees, by caption, and whether the list scrolls sideways.
QStringList ZichtbareKoppen(TKvlGrid* g)
{
    QStringList uit;
    for (int k = g->Off(); k < g->Kop()->count(); ++k)
        if (!g->Kop()->isSectionHidden(k))
            uit << g->Grid()->model()->headerData(k, Qt::Horizontal).toString();
    return uit;
}
} // namespace

// With a card open at 1400 × 860 the list sits at its 320-px minimum: only
// whole columns show, nothing scrolls sideways and the search prompt reads
// whole. Dragged wider, the columns come back in order.
// The list filtered on a phone number, then a double-click on the one row
// left: its first click opens the card and narrows the list, and the second
// click lands on the same client, not on a row that moved under the mouse.
TEST_F(Klanten, ADoubleClickOnAFilteredRowOpensThatClientWhenTheListNarrows)
{
    vorm.resize(1150, 860);
    Maak();
    scherm->ZoekNu();
    QApplication::processEvents();
    QLineEdit* filter = scherm->Grid()->Kop()->Editor(2 + scherm->Grid()->Off());
    ASSERT_TRUE(filter);
    QTest::keyClicks(filter, QStringLiteral("0578"));
    QApplication::processEvents();
    ASSERT_EQ(View()->model()->rowCount(), 1);
    const QPoint plek = View()->visualRect(View()->model()->index(0, 1)).center();
    QWidget* vp = View()->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, plek);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, plek);
    QApplication::processEvents();
    ASSERT_TRUE(scherm->Kaart());
    ASSERT_EQ(scherm->Links()->width(), 320);
    QTest::mousePress(vp, Qt::LeftButton, {}, plek);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, plek);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, plek);
    QApplication::processEvents();
    EXPECT_EQ(scherm->Kaart()->KlantId(), 2);
    EXPECT_EQ(filter->text(), QStringLiteral("0578"));
    EXPECT_EQ(View()->model()->rowCount(), 1);
}

TEST_F(Klanten, AtItsMinimumTheListShowsWholeColumnsAndTheyComeBackWhenWidened)
{
    vorm.resize(1150, 860);
    Maak();
    scherm->ZoekNu();
    scherm->OpenKlant(1);
    QApplication::processEvents();
    ASSERT_EQ(scherm->Links()->width(), 320);
    TKvlGrid* g = scherm->Grid();
    QScrollBar* opzij = View()->horizontalScrollBar();
    EXPECT_EQ(ZichtbareKoppen(g), (QStringList{QStringLiteral("Naam"), QStringLiteral("Plaats")}));
    EXPECT_EQ(opzij->maximum(), 0);
    EXPECT_GE(View()->columnWidth(0), 170);
    EXPECT_EQ(View()->columnWidth(1), 96);
    EXPECT_EQ(AfgekapteKoppen(g), QStringList());
    // The prompt "Naam, plaats of telefoon" fits its field, with the field's
    // frame and margins; "+ Nieuw" is on the next line, wholly inside the list.
    QLineEdit* zoek = nullptr;
    for (auto* e : scherm->Links()->findChildren<QLineEdit*>())
        if (e->placeholderText() == QStringLiteral("Naam, plaats of telefoon"))
            zoek = e;
    ASSERT_TRUE(zoek);
    EXPECT_GE(zoek->width(), QFontMetrics(zoek->font()).horizontalAdvance(zoek->placeholderText()) + 8);
    QPushButton* nieuw = nullptr;
    for (auto* k : scherm->Links()->findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("+ Nieuw"))
            nieuw = k;
    ASSERT_TRUE(nieuw);
    const QRect knop(nieuw->mapTo(scherm->Links(), QPoint(0, 0)), nieuw->size());
    EXPECT_TRUE(scherm->Links()->rect().contains(knop)) << knop.x() << "," << knop.y();
    EXPECT_GT(knop.top(), zoek->mapTo(scherm->Links(), QPoint(0, 0)).y() + zoek->height() - 1);

    // The handle dragged 360 px to the right: all six columns, still no sideways scroll.
    QWidget* greep = scherm->Splitter()->handle(1);
    const QPoint midden(greep->width() / 2, greep->height() / 2);
    const auto sleep = [&](int dx) {
        QTest::mousePress(greep, Qt::LeftButton, {}, midden);
        QMouseEvent beweeg(QEvent::MouseMove, QPointF(midden + QPoint(dx, 0)),
                           QPointF(greep->mapToGlobal(midden + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(greep, &beweeg);
        QTest::mouseRelease(greep, Qt::LeftButton, {}, midden + QPoint(dx, 0));
        QApplication::processEvents();
    };
    sleep(360);
    ASSERT_EQ(scherm->Links()->width(), 680);
    EXPECT_EQ(ZichtbareKoppen(g), (QStringList{QStringLiteral("Naam"), QStringLiteral("Plaats"),
                                               QStringLiteral("Telefoon"), QStringLiteral("Geboortedatum"),
                                               QStringLiteral("Simm's"), QStringLiteral("Diabetes")}));
    EXPECT_EQ(opzij->maximum(), 0);
    EXPECT_EQ(View()->columnWidth(3), 116);

    // A column with a filter typed in it stays when the list narrows: the
    // filter and the rows it leaves are kept.
    QLineEdit* filter = g->Kop()->Editor(2);
    ASSERT_TRUE(filter);
    QTest::keyClicks(filter, QStringLiteral("0578"));
    QApplication::processEvents();
    ASSERT_EQ(View()->model()->rowCount(), 1);
    sleep(-360);
    EXPECT_EQ(ZichtbareKoppen(g), (QStringList{QStringLiteral("Naam"), QStringLiteral("Telefoon")}));
    EXPECT_EQ(filter->text(), QStringLiteral("0578"));
    EXPECT_EQ(View()->model()->rowCount(), 1);
}
