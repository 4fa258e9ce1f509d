// The foot chart against the fake server: what it asks, what a press, a
// drag and a delete send, and the read-only chart of a finished form.
#include "KlantenOmgeving.h"
#include "MuisGebaren.h"
#include "uFmxVoetenkaart.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {
// Builds one marker kind as the server would send it. Only kinds with Actief true reach the kind
// box, so passing false makes a row the chart must leave out.
QJsonObject Categorie(int id, const char* naam, const char* symbool, const char* kleur, int volgorde, bool actief = true)
{
    return QJsonObject{{QStringLiteral("Id"), id},          {QStringLiteral("Naam"), U8(naam)},
                       {QStringLiteral("Symbool"), U8(symbool)}, {QStringLiteral("KleurHex"), U8(kleur)},
                       {QStringLiteral("Volgorde"), volgorde},   {QStringLiteral("Actief"), actief}};
}
// A riab of 0 makes an ordinary chart of the client. Any other value ties it to a RIAB form, and
// the client's own list then skips it because that query asks for RiabFormulierId eq 0.
QJsonObject Kaart(int id, int klant, const char* datum, int riab = 0, bool afgerond = false)
{
    return QJsonObject{{QStringLiteral("Id"), id},
                       {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(%1)").arg(klant)},
                       {QStringLiteral("Datum"), U8(datum)},
                       {QStringLiteral("RiabFormulierId"), riab},
                       {QStringLiteral("RiabAfgerond"), afgerond}};
}
// The x and y are fractions of the area of one foot, not pixels: 0.5, 0.5 is the middle of that
// foot at any widget size. The chart and the kind are linked by reference strings such as
// "Voetenkaart(11)".
QJsonObject Markering(int id, int kaart, const char* voet, double x, double y, int cat, const char* notitie = nullptr)
{
    QJsonObject o{{QStringLiteral("Id"), id},
                  {QStringLiteral("Voetenkaart@xdata.ref"), QStringLiteral("Voetenkaart(%1)").arg(kaart)},
                  {QStringLiteral("Voet"), U8(voet)},
                  {QStringLiteral("RelX"), x},
                  {QStringLiteral("RelY"), y},
                  {QStringLiteral("Categorie@xdata.ref"), QStringLiteral("MarkeringCategorie(%1)").arg(cat)}};
    // Without a note the key is left out altogether, so the chart also has to cope with a marker
    // that has no Notitie field.
    if (notitie)
        o.insert(QStringLiteral("Notitie"), U8(notitie));
    return o;
}
} // namespace

// Fixture for the chart on its own, placed in vorm without the client card around it. Each test
// calls Maak first and then Laad or OpenRiab, because the pixel positions it presses depend on the
// laid-out size.
class VoetenkaartTest : public KlantenTest {
protected:
    void SetUp() override
    {
        KlantenTest::SetUp();
        // Two clients, so that a chart of client 6 can show up wrongly in the list of client 5 if
        // the filter on Klant is lost.
        server.ZetEntiteiten(QStringLiteral("Klant"), {KlantJson(5, QStringLiteral("Sean"), QStringLiteral("Bakker")),
                                                        KlantJson(6, QStringLiteral("Ria"), QStringLiteral("Smit"))});
        // The kinds stand out of Volgorde and the last one is inactive. The kind box should
        // therefore read: blank choice, Likdoorn, Eeltplek. Index 1 is category 1 and index 2 is
        // category 2, which the tests below rely on.
        server.ZetEntiteiten(QStringLiteral("MarkeringCategorie"),
                             {Categorie(2, "Eeltplek", "vierkant", "#F0A020", 2), Categorie(1, "Likdoorn", "cirkel", "#E03030", 1),
                              Categorie(3, "Oud", "ster", "#000000", 3, false)});
        // Of these four charts client 5 should see two: 11 and then 10. Chart 12 belongs to a
        // finished RIAB form and chart 13 to another client.
        server.ZetEntiteiten(QStringLiteral("Voetenkaart"),
                             {Kaart(10, 5, "2026-02-01"), Kaart(11, 5, "2026-03-10"), Kaart(12, 5, "2026-03-10", 7, true),
                              Kaart(13, 6, "2026-03-01")});
        // Chart 11, the one shown after loading, has markers 21 and 22, at list positions 0 and 1.
        // The tests address markers by position but check requests by id.
        server.ZetEntiteiten(QStringLiteral("VoetMarkering"),
                             {Markering(21, 11, "vzLinks", 0.5, 0.5, 1, "Pijnlijk"), Markering(22, 11, "vzRechts", 0.3, 0.8, 2),
                              Markering(23, 10, "vzLinks", 0.1, 0.1, 1), Markering(24, 12, "vzRechts", 0.5, 0.2, 2)});
        LogIn(QStringLiteral("admin"));
    }
    // The chart goes first, while the form it was built on still exists, and Verwerk then handles
    // what its removal left waiting. Only after that may the base class take down the
    // surroundings.
    void TearDown() override
    {
        kaart.reset();
        Verwerk();
        KlantenTest::TearDown();
    }
    // Activating the layout and handling the events gives FVoeten its real size. Without that,
    // Maat() could return a size from before the layout and the computed presses would miss their
    // targets. With metPlaatje the feet are drawn from the picture, which also changes which half
    // is which foot.
    void Maak(bool metPlaatje)
    {
        kaart = std::make_unique<TFmxVoetenkaart>(nullptr, &vorm, &vorm, metPlaatje);
        kaart->OnGewijzigd = [this] { ++gewijzigd; };
        kaart->FVlak->show();
        vorm.layout()->activate();
        QCoreApplication::processEvents();
    }
    // Gives the query of the latest GET on the set, decoded so that it can be compared as readable
    // text. An empty string means the set was not asked for since the log was last cleared.
    QString Query(const QString& set) const
    {
        const auto v = Naar(QStringLiteral("GET"), set);
        return v.empty() ? QString() : QUrl::fromPercentEncoding(v.back().RuweQuery.toUtf8());
    }
    QSize Maat() const { return kaart->FVoeten->size(); }
    void Druk(QPointF p) { Muis(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    // A move carries no button of its own, only the held left button in the button state, as Qt
    // reports a drag. With an empty state it would be a plain hover.
    void Beweeg(QPointF p) { Muis(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void Los(QPointF p) { Muis(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
    // Sends the event straight to the feet and returns once it is handled, so a test can check
    // requests right after it. It also delivers points outside the widget, which the drag past the
    // edge needs.
    void Muis(QEvent::Type soort, QPointF p, Qt::MouseButton knop, Qt::MouseButtons knoppen)
    {
        QMouseEvent e(soort, p, kaart->FVoeten->mapToGlobal(p), knop, knoppen, Qt::NoModifier);
        QApplication::sendEvent(kaart->FVoeten, &e);
    }
    QStringList Lijstteksten() const
    {
        QStringList uit;
        // Takes labels at any depth in the list, but skips hidden ones. isVisibleTo asks about the
        // list only, so the result does not depend on the window itself being on screen.
        for (TKvlLabel* l : kaart->FLijst->Inhoud()->findChildren<TKvlLabel*>())
            if (l->isVisibleTo(kaart->FLijst))
                uit << l->text();
        return uit;
    }

    std::unique_ptr<TFmxVoetenkaart> kaart;
    int gewijzigd = 0;
};

// One load gives three queries: kinds, charts, and the markers of the newest chart. The test then
// switches charts by hand and expects only the marker set to follow.
TEST_F(VoetenkaartTest, LaadVraagtPreciesEnToontNieuwsteKaart)
{
    Maak(true);
    kaart->Laad(5);
    EXPECT_EQ(Query(QStringLiteral("MarkeringCategorie")), QStringLiteral("$filter=Actief eq true&$orderby=Volgorde"));
    EXPECT_EQ(Query(QStringLiteral("Voetenkaart")),
              QStringLiteral("$filter=Klant/Id eq 5 and RiabFormulierId eq 0&$orderby=Datum desc"));
    EXPECT_EQ(Query(QStringLiteral("VoetMarkering")),
              QStringLiteral("$filter=Voetenkaart/Id eq 11&$orderby=Id&$expand=Categorie"));
    // Charts 11 and 10 remain. The order comes from Datum desc, so index 0 is the newest and is
    // the one chosen after loading.
    ASSERT_EQ(kaart->cbKaarten->count(), 2);
    EXPECT_EQ(kaart->cbKaarten->itemText(0), QStringLiteral("Voetenkaart 10-03-2026"));
    EXPECT_EQ(kaart->cbKaarten->itemText(1), QStringLiteral("Voetenkaart 01-02-2026"));
    ASSERT_EQ(kaart->cbSoort->count(), 3);
    EXPECT_EQ(kaart->cbSoort->itemText(0), U8("(geen markering – alleen bekijken)"));
    EXPECT_EQ(kaart->cbSoort->itemText(1), QStringLiteral("Likdoorn"));
    // Markers 21 and 22 belong to chart 11; 23 and 24 belong to charts 10 and 12 and must stay
    // out.
    EXPECT_EQ(kaart->Markeringen().size(), 2u);
    EXPECT_TRUE(Lijstteksten().contains(QStringLiteral("1.  Likdoorn")));
    EXPECT_TRUE(Lijstteksten().contains(QStringLiteral("Links (zool)  ·  Pijnlijk")));
    // The fixture's today is 10 March 2026, the date of chart 11. Chart 12 has the same date but
    // is a RIAB chart, so it must not be returned here.
    EXPECT_EQ(kaart->KaartVanVandaag(), 11);
    // Two active kinds at 22 pixels a row plus 6 and 4 make 44 + 10 = 54, so the legend is as high
    // as its rows need.
    EXPECT_EQ(TKvlDock::Van(kaart->FLegendaScroll->parentWidget())->Hoogte(kaart->FLegendaScroll), 54);

    // The older chart shows its own markers.
    kaart->cbKaarten->setCurrentIndex(1);
    EXPECT_EQ(Query(QStringLiteral("VoetMarkering")),
              QStringLiteral("$filter=Voetenkaart/Id eq 10&$orderby=Id&$expand=Categorie"));
    EXPECT_EQ(kaart->Markeringen().size(), 1u);
    EXPECT_TRUE(meldingen.isEmpty());
}

// Showing a chart (after a dictation made or chose it) asks for its
// markers once: the chosen chart, the newest, or one no longer there.
TEST_F(VoetenkaartTest, ToonKaartVraagtDeMarkeringenEenKeer)
{
    Maak(true);
    kaart->Laad(5);
    struct G {
        int kaartId;
        const char* gevraagd;
        size_t markeringen;
    };
    // The order matters. Chart 10 changes the selection, 11 changes it back, and 99 falls back on
    // 11, which is then already selected. The last case must still ask for the markers although
    // the index of the box stays the same.
    for (const G& g : {G{10, "10", 1}, G{11, "11", 2}, G{99, "11", 2}}) {
        // Clearing the log makes the count cover this one call, so a second, needless marker query
        // shows up as 2.
        server.WisVerzoeken();
        kaart->ToonKaart(g.kaartId);
        EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("VoetMarkering")), 1u) << g.kaartId;
        EXPECT_EQ(Query(QStringLiteral("VoetMarkering")),
                  QStringLiteral("$filter=Voetenkaart/Id eq %1&$orderby=Id&$expand=Categorie").arg(QString::fromUtf8(g.gevraagd)));
        EXPECT_EQ(kaart->Markeringen().size(), g.markeringen) << g.kaartId;
    }
}

TEST_F(VoetenkaartTest, ZonderKaartEerstEenKaartMaken)
{
    Maak(true);
    server.ZetEntiteiten(QStringLiteral("Voetenkaart"), {});
    kaart->Laad(5);
    EXPECT_EQ(Lijstteksten(), QStringList{QStringLiteral("Nog geen voetenkaart: kies Nieuwe kaart.")});
    // No kind is chosen here either, yet the message is about the missing chart: that check comes
    // before anything is done with the press.
    Druk(QPointF(Maat().width() / 2.0, Maat().height() / 2.0));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Maak eerst een voetenkaart aan (knop \"Nieuwe kaart\").")});
    // Without a chart there is no id to filter on, so the marker query must not be sent at all.
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("VoetMarkering")), 0u);

    QTest::mouseClick(kaart->FKnopNieuw, Qt::LeftButton);
    const QJsonObject body = LaatsteBody(QStringLiteral("POST"), QStringLiteral("Voetenkaart"));
    EXPECT_EQ(body.value(u"Datum").toString(), QStringLiteral("2026-03-10"));
    EXPECT_EQ(body.value(u"Klant@xdata.ref").toString(), QStringLiteral("Klant(5)"));
    // The new chart appears in the list and is selected at once. The hint changes from making a
    // chart to placing a marker, which shows that the empty chart was really opened.
    ASSERT_EQ(kaart->cbKaarten->count(), 1);
    EXPECT_EQ(kaart->cbKaarten->itemText(0), QStringLiteral("Voetenkaart 10-03-2026"));
    EXPECT_EQ(Lijstteksten(), QStringList{QStringLiteral("Nog geen markeringen. Kies een soort en klik op de voet.")});
}

// The same half of the widget stands for a different foot in each drawing: with the picture a
// press right of the middle is the left foot, without it the right foot.
TEST_F(VoetenkaartTest, DrukInRechterHelftZetZijdeNaarHetPlaatje)
{
    struct Geval {
        bool plaatje;
        const char* voet;
    } gevallen[] = {{true, "vzLinks"}, {false, "vzRechts"}};
    // The first round adds a marker to the server. Putting the two original ones back before each
    // round keeps the expected total at 2 + 1 = 3.
    const std::vector<QJsonObject> twee = server.Entiteiten(QStringLiteral("VoetMarkering"));
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.voet);
        server.ZetEntiteiten(QStringLiteral("VoetMarkering"), twee);
        Maak(g.plaatje);
        kaart->Laad(5);
        kaart->cbSoort->setCurrentIndex(2); // Eeltplek
        kaart->edNotitieNieuw->setText(QStringLiteral("  dik eelt  "));
        const int w = Maat().width(), h = Maat().height();
        server.WisVerzoeken();
        // The counter runs on over both rounds, so each round compares with its value just before
        // the press.
        const int voor = gewijzigd;
        // Without the picture the right half is (w/2+20, 20)-(w-20, h-20); with it the
        // picture is centred at h/2 - 5.
        const double x = g.plaatje ? w / 2.0 + w / 8.0 : w * 0.75, y = g.plaatje ? h / 2.0 - 5 : h / 2.0;
        // The press lies clear of markers 21 and 22 and a kind is chosen, so it places a new
        // marker instead of choosing one.
        Druk(QPointF(x, y));
        ASSERT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("VoetMarkering")), 1u);
        const QJsonObject body = LaatsteBody(QStringLiteral("POST"), QStringLiteral("VoetMarkering"));
        EXPECT_EQ(body.value(u"Voet").toString(), U8(g.voet));
        EXPECT_NEAR(body.value(u"RelY").toDouble(), 0.5, 1e-9);
        // The fraction is the distance into the right foot divided by its width. For w = 600 that
        // is (450 - 320) / 260 = 0.5. With the picture the horizontal place depends on how it is
        // scaled, so only the foot and the height are checked there.
        if (!g.plaatje) {
            EXPECT_NEAR(body.value(u"RelX").toDouble(), (w * 0.75 - (w / 2.0 + 20)) / (w / 2.0 - 40), 1e-9);
        }
        // The spaces around the note are trimmed before sending, and the input is emptied after a
        // successful save so that the next marker does not get the same note.
        EXPECT_EQ(body.value(u"Notitie").toString(), QStringLiteral("dik eelt"));
        EXPECT_EQ(body.value(u"Categorie@xdata.ref").toString(), QStringLiteral("MarkeringCategorie(2)"));
        EXPECT_EQ(body.value(u"Voetenkaart@xdata.ref").toString(), QStringLiteral("Voetenkaart(11)"));
        EXPECT_TRUE(kaart->edNotitieNieuw->text().isEmpty());
        EXPECT_EQ(kaart->Markeringen().size(), 3u);
        EXPECT_EQ(gewijzigd, voor + 1);
        // The chart of this round must be gone before Maak builds the next one in the same form,
        // or two charts would share the space.
        kaart.reset();
        Verwerk();
    }
    EXPECT_TRUE(meldingen.isEmpty());
}

// Press, release, double-click, release on the feet is one press: one
// marker; on the legend it is one choice.
TEST_F(VoetenkaartTest, DubbelklikIsEenDruk)
{
    Maak(false);
    kaart->Laad(5);
    kaart->cbSoort->setCurrentIndex(1); // Likdoorn
    server.WisVerzoeken();
    const int w = Maat().width(), h = Maat().height();
    // Three quarters of the width and half the height is the middle of the right foot, away from
    // marker 22 at 0.3, 0.8. Two markers were loaded, so one press makes three.
    KvlTestDubbelklik(kaart->FVoeten, QPoint(int(w * 0.75), h / 2));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("VoetMarkering")), 1u);
    EXPECT_EQ(kaart->Markeringen().size(), 3u);

    // With rows of 22 pixels, y = 34 falls in the second row, Eeltplek. Pressing a chosen row
    // again clears the choice, so a double-click counted as two presses would end at index 0.
    KvlTestDubbelklik(kaart->FLegenda, QPoint(40, 22 + 12));
    EXPECT_EQ(kaart->cbSoort->currentIndex(), 2) << "Eeltplek chosen, not chosen and undone";
    EXPECT_TRUE(meldingen.isEmpty());
}

// A refused save leaves everything as it was: the typed note stays for another try, no marker is
// added to the list and OnGewijzigd is not called.
TEST_F(VoetenkaartTest, MisluktOpslaanVeranderdNiets)
{
    Maak(false);
    kaart->Laad(5);
    kaart->cbSoort->setCurrentIndex(1);
    kaart->edNotitieNieuw->setText(QStringLiteral("blijft"));
    Faal(QStringLiteral("POST"), QStringLiteral("VoetMarkering"), QStringLiteral("schijf vol"));
    Druk(QPointF(Maat().width() * 0.75, Maat().height() / 2.0));
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Markering opslaan mislukt: "))) << meldingen[0].toStdString();
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("schijf vol")));
    EXPECT_EQ(kaart->edNotitieNieuw->text(), QStringLiteral("blijft"));
    EXPECT_EQ(kaart->Markeringen().size(), 2u);
    EXPECT_EQ(gewijzigd, 0);
}

// During a drag the marker only moves on screen; the server hears of it once, at the release.
TEST_F(VoetenkaartTest, SlepenVoorbijDeRandStuurtEenPutBinnenDeGrenzen)
{
    Maak(false);
    kaart->Laad(5);
    const int w = Maat().width(), h = Maat().height();
    // Marker 21 (vzLinks 0.5, 0.5) lies in the left half without the picture.
    const QPointF punt(20 + 0.5 * (w / 2.0 - 40), h / 2.0);
    server.WisVerzoeken();
    // No kind is chosen, so a press on a marker selects it and makes it ready to drag. Marker 21
    // is at position 0.
    Druk(punt);
    EXPECT_EQ(kaart->Gekozen(), 0);
    Beweeg(punt + QPointF(30, 0));
    // The pointer crosses into the other half and leaves the widget at the top right, so this one
    // move tests both the change of foot and the limits.
    Beweeg(QPointF(w + 40, -30));
    EXPECT_EQ(kaart->FVoeten->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(server.Aantal(), 0u);
    Los(QPointF(w + 40, -30));
    ASSERT_EQ(Aantal(QStringLiteral("PUT"), QStringLiteral("VoetMarkering(21)")), 1u);
    EXPECT_EQ(server.Aantal(), 2u) << "the marker read again, then put";
    const QJsonObject body = LaatsteBody(QStringLiteral("PUT"), QStringLiteral("VoetMarkering(21)"));
    // The foot follows the half the pointer is in, so the left marker becomes a right one. For w =
    // 600 the raw RelX is (640 - 320) / 260, about 1.23, held at 1; the raw RelY is negative, held
    // at 0.
    EXPECT_EQ(body.value(u"Voet").toString(), QStringLiteral("vzRechts"));
    EXPECT_DOUBLE_EQ(body.value(u"RelX").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(body.value(u"RelY").toDouble(), 0.0);
    // Moving an existing marker does not call OnGewijzigd, unlike adding or deleting one.
    EXPECT_EQ(gewijzigd, 0);
    EXPECT_EQ(kaart->FVoeten->cursor().shape(), Qt::ArrowCursor);
}

// Two sides of the same gesture: a shift of 2 pixels each way counts as an unsteady click and
// sends nothing, while 60 pixels is a real move that is saved and here refused.
TEST_F(VoetenkaartTest, KleineBewegingIsKeuzeEnMisluktVerplaatsenHerlaadt)
{
    Maak(false);
    kaart->Laad(5);
    const int w = Maat().width(), h = Maat().height();
    const QPointF punt(20 + 0.5 * (w / 2.0 - 40), h / 2.0);
    server.WisVerzoeken();
    Druk(punt);
    Beweeg(punt + QPointF(2, 2));
    Los(punt + QPointF(2, 2));
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_EQ(kaart->Gekozen(), 0);
    // Choosing a marker also puts its note in the edit field, and needs no request because the
    // note came with the marker.
    EXPECT_EQ(kaart->memNotitie->toPlainText(), QStringLiteral("Pijnlijk"));

    Faal(QStringLiteral("PUT"), QStringLiteral("VoetMarkering(21)"), QStringLiteral("bezet"));
    Druk(punt);
    Beweeg(punt + QPointF(0, 60));
    Los(punt + QPointF(0, 60));
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Verplaatsen opslaan mislukt: "))) << meldingen[0].toStdString();
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("bezet")));
    ASSERT_EQ(kaart->Markeringen().size(), 2u);
    EXPECT_DOUBLE_EQ(kaart->Markeringen()[0].RelY, 0.5); // reloaded: the move is undone
}

// A screen reader finds each marker of the feet as an item of its own: by
// number and kind, with its place and note, where the mouse finds it; the
// chosen one is selected. Another chart gives its own markers.
TEST_F(VoetenkaartTest, HulpmiddelenLezenDeMarkeringenMetNummerEnSoort)
{
    Maak(false);
    kaart->Laad(5);
    QAccessibleInterface* voeten = QAccessible::queryAccessibleInterface(kaart->FVoeten);
    ASSERT_TRUE(voeten);
    EXPECT_EQ(voeten->role(), QAccessible::Graphic);
    EXPECT_EQ(voeten->text(QAccessible::Name), QStringLiteral("Voetenkaart"));
    // The children are the markers of the shown chart, in list order, so a child's index equals
    // the marker's position in Markeringen().
    ASSERT_EQ(voeten->childCount(), 2);
    const struct {
        const char* Naam;
        const char* Beschrijving;
    } verwacht[] = {{"1. Likdoorn", "Links (zool)  ·  Pijnlijk"}, {"2. Eeltplek", "Rechts (zool)"}};
    // Without the picture the left foot is (20, 20)-(w/2-20, h-20), the
    // right one (w/2+20, 20)-(w-20, h-20).
    const int w = Maat().width(), h = Maat().height();
    const QPointF punten[] = {{20 + 0.5 * (w / 2.0 - 40), 20 + 0.5 * (h - 40)},
                              {w / 2.0 + 20 + 0.3 * (w / 2.0 - 40), 20 + 0.8 * (h - 40)}};
    for (int i = 0; i < 2; ++i) {
        // Each item has to agree with the mouse: its rectangle is in screen coordinates and holds
        // the marker's centre, and asking for the child at that point gives the same item back.
        QAccessibleInterface* m = voeten->child(i);
        ASSERT_TRUE(m && m->isValid());
        EXPECT_EQ(m->role(), QAccessible::ListItem);
        EXPECT_EQ(m->text(QAccessible::Name), U8(verwacht[i].Naam));
        EXPECT_EQ(m->text(QAccessible::Description), U8(verwacht[i].Beschrijving));
        EXPECT_EQ(m->parent(), voeten);
        EXPECT_EQ(voeten->indexOfChild(m), i);
        const QPoint scherm = kaart->FVoeten->mapToGlobal(punten[i].toPoint());
        EXPECT_TRUE(m->rect().contains(scherm)) << i;
        EXPECT_EQ(voeten->childAt(scherm.x(), scherm.y()), m);
        EXPECT_FALSE(m->state().selected);
    }
    // A press on the second marker (no kind chosen) chooses it.
    Druk(punten[1]);
    Los(punten[1]);
    EXPECT_TRUE(voeten->child(1)->state().selected);
    EXPECT_FALSE(voeten->child(0)->state().selected);

    // The children are asked for again because the markers behind them have changed. Marker 23 is
    // also on vzLinks but at 0.1, 0.1, and is described as "bovenkant" where 0.5, 0.5 was "zool":
    // that part follows from the place on the foot.
    kaart->cbKaarten->setCurrentIndex(1); // the chart of 1 February: one marker
    ASSERT_EQ(voeten->childCount(), 1);
    EXPECT_EQ(voeten->child(0)->text(QAccessible::Name), QStringLiteral("1. Likdoorn"));
    EXPECT_EQ(voeten->child(0)->text(QAccessible::Description), QStringLiteral("Links (bovenkant)"));
}

TEST_F(VoetenkaartTest, VerwijderenVraagtEerst)
{
    Maak(false);
    kaart->Laad(5);
    QTest::mouseClick(kaart->FKnopVerwijder, Qt::LeftButton);
    // value(0) gives an empty text when no message came, so the check fails normally instead of
    // reading outside the list.
    EXPECT_EQ(meldingen.value(0), QStringLiteral("Kies eerst (in de lijst of op de voet) de markering die weg moet."));
    // Positions count from 0, the numbers shown to the user from 1: position 1 is marker 22 and
    // the question calls it "Markering 2".
    kaart->KiesMarkering(1);
    meldingen.clear();
    // ja is the answer the test gives to the question. After a no, the marker stays chosen, so the
    // second click can ask about it again without a new choice.
    ja = false;
    QTest::mouseClick(kaart->FKnopVerwijder, Qt::LeftButton);
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Markering 2 - Rechts (zool), Eeltplek van de voetenkaart "
                                                    "verwijderen?\r\nDit kan niet ongedaan worden gemaakt.")});
    EXPECT_EQ(Aantal(QStringLiteral("DELETE"), QStringLiteral("VoetMarkering(22)")), 0u);
    ja = true;
    QTest::mouseClick(kaart->FKnopVerwijder, Qt::LeftButton);
    EXPECT_EQ(Aantal(QStringLiteral("DELETE"), QStringLiteral("VoetMarkering(22)")), 1u);
    EXPECT_EQ(kaart->Markeringen().size(), 1u);
    EXPECT_EQ(gewijzigd, 1);
}

// A note of only spaces is sent as an explicit null, not as an empty text and not by leaving the
// key out. Marker 21 had a note, so this is how it is cleared.
TEST_F(VoetenkaartTest, NotitieOpslaanLeegIsGeenWaarde)
{
    Maak(false);
    kaart->Laad(5);
    QTest::mouseClick(kaart->FKnopNotitie, Qt::LeftButton);
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Kies eerst een markering.")});
    kaart->KiesMarkering(0);
    kaart->memNotitie->setPlainText(QStringLiteral("   "));
    QTest::mouseClick(kaart->FKnopNotitie, Qt::LeftButton);
    const QJsonObject body = LaatsteBody(QStringLiteral("PUT"), QStringLiteral("VoetMarkering(21)"));
    EXPECT_TRUE(body.contains(u"Notitie"));
    EXPECT_TRUE(body.value(u"Notitie").isNull());
}

TEST_F(VoetenkaartTest, LegendaRijNogmaalsIsAlleenBekijken)
{
    Maak(true);
    kaart->Laad(5);
    // Both clicks hit the second row, as y = 34 lies there. The first chooses Eeltplek, the second
    // goes back to index 0, where presses no longer place markers.
    QTest::mouseClick(kaart->FLegenda, Qt::LeftButton, {}, QPoint(40, 22 + 12));
    EXPECT_EQ(kaart->cbSoort->currentIndex(), 2);
    QTest::mouseClick(kaart->FLegenda, Qt::LeftButton, {}, QPoint(40, 22 + 12));
    EXPECT_EQ(kaart->cbSoort->currentIndex(), 0);
}

TEST_F(VoetenkaartTest, AfgerondRiabIsAlleenBekijken)
{
    Maak(false);
    kaart->Laad(5);
    int terug = 0;
    // Clearing the log after Laad lets the total further down count only what opening the RIAB
    // chart and the gestures on it cause.
    server.WisVerzoeken();
    // The chart is opened by its own id, so the query has no filter on client or on
    // RiabFormulierId. The callback is kept until the user goes back.
    kaart->OpenRiab(12, true, [&] { ++terug; });
    EXPECT_EQ(Query(QStringLiteral("Voetenkaart")), QStringLiteral("$filter=Id eq 12"));
    EXPECT_TRUE(kaart->InRiab());
    ASSERT_EQ(kaart->cbKaarten->count(), 1);
    EXPECT_EQ(kaart->cbKaarten->itemText(0), QStringLiteral("RIAB-voetenkaart 10-03-2026"));
    EXPECT_FALSE(kaart->cbKaarten->isEnabled());
    EXPECT_FALSE(kaart->cbSoort->isEnabled());
    EXPECT_FALSE(kaart->edNotitieNieuw->isEnabled());
    EXPECT_FALSE(kaart->FKnopVerwijder->isEnabled());
    EXPECT_FALSE(kaart->FKnopNotitie->isEnabled());
    EXPECT_FALSE(kaart->FKnopNieuw->isVisibleTo(&vorm));
    EXPECT_EQ(kaart->FRiabTekst->text(), U8("Voetenkaart van een afgerond RIAB – alleen bekijken."));
    // In RIAB mode the opened chart itself is returned, not chart 11 of the same day from the
    // client's own list.
    EXPECT_EQ(kaart->KaartVanVandaag(), 12);

    // Marker 24 (vzRechts 0.5, 0.2) in the right half without the picture: a press only chooses.
    const int w = Maat().width(), h = Maat().height();
    const QPointF punt(w / 2.0 + 20 + 0.5 * (w / 2.0 - 40), 20 + 0.2 * (h - 40));
    Druk(punt);
    // A shift of 40 pixels would be a move on an editable chart. Here the marker is still chosen,
    // so its note can be read, but the release sends no PUT.
    Beweeg(punt + QPointF(40, 40));
    Los(punt + QPointF(40, 40));
    EXPECT_EQ(kaart->Gekozen(), 0);
    EXPECT_EQ(server.Aantal(), 2u); // the chart and its markers, nothing more

    kaart->KnopInspreken()->show();
    QTest::mouseClick(kaart->KnopInspreken(), Qt::LeftButton);
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Deze voetenkaart hoort bij een afgerond RIAB en kan niet meer "
                                                    "gewijzigd worden. Maak een kopie van het RIAB om iets aan te passen.")});

    // Going back ends RIAB mode, enables the inputs again and reloads the client's own two charts;
    // the callback is run from the event queue, so it needs Verwerk.
    QTest::mouseClick(kaart->FKnopTerug, Qt::LeftButton);
    EXPECT_EQ(terug, 0); // runs after the click has returned
    Verwerk();
    EXPECT_EQ(terug, 1);
    EXPECT_FALSE(kaart->InRiab());
    EXPECT_TRUE(kaart->cbSoort->isEnabled());
    EXPECT_EQ(kaart->cbKaarten->count(), 2);
}

namespace {
// Pairs of visible children of w whose places overlap, as "a / b".
QStringList Overlappend(QWidget* w)
{
    std::vector<QWidget*> kinderen;
    // Only direct children are compared, since their geometry shares one coordinate system. Hidden
    // and empty ones take no space and cannot cover anything.
    for (QWidget* k : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (k->isVisibleTo(w) && !k->geometry().isEmpty())
            kinderen.push_back(k);
    QStringList uit;
    // Starting j after i reports each pair once and never compares a widget with itself. Parts
    // that merely touch do not count: rows 0 to 9 and 10 to 19 do not intersect.
    for (size_t i = 0; i < kinderen.size(); ++i)
        for (size_t j = i + 1; j < kinderen.size(); ++j)
            if (kinderen[i]->geometry().intersects(kinderen[j]->geometry()))
                uit << QStringLiteral("%1 / %2").arg(QString::fromLatin1(kinderen[i]->metaObject()->className()),
                                                     QString::fromLatin1(kinderen[j]->metaObject()->className()));
    return uit;
}
} // namespace

// Beside the register at 1400 x 860 the card gives the chart page 585 x 460;
// with seven kinds the side panel then scrolls instead of piling the legend,
// the list and the note on each other, and the captions over the feet are
// whole. On a tall page it does not scroll and the list takes the rest.
TEST_F(VoetenkaartTest, OpDeKaartmaatOverlaptNietsEnZijnOnderschriftenHeel)
{
    std::vector<QJsonObject> soorten;
    for (int i = 1; i <= 7; ++i)
        soorten.push_back(Categorie(i, "Ingegroeide nagel", "cirkel", "#E03030", i));
    server.ZetEntiteiten(QStringLiteral("MarkeringCategorie"), soorten);
    // The form gets its size before the chart is built, so the first layout is already made for
    // the small page.
    vorm.resize(585, 460);
    Maak(true);
    kaart->KnopInspreken()->show();
    kaart->Laad(5);
    vorm.layout()->activate();
    Verwerk();

    QWidget* zij = kaart->FZijScroll->Inhoud();
    QWidget* notitie = kaart->memNotitie->parentWidget();
    EXPECT_EQ(Overlappend(zij), QStringList());
    EXPECT_EQ(Overlappend(notitie), QStringList());
    // These are the least heights that keep the list and the note usable. When the parts do not
    // fit together the panel scrolls, instead of squeezing them below this.
    EXPECT_GE(kaart->FLijst->height(), 96);
    EXPECT_GE(kaart->memNotitie->height(), 40);
    EXPECT_GT(kaart->FZijScroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(kaart->FZijScroll->horizontalScrollBar()->maximum(), 0);
    // The legend keeps its seven rows: 22 x 7 + 6 + 4.
    EXPECT_EQ(kaart->FLegendaScroll->height(), 164);

    const QSize voeten = kaart->FVoeten->size();
    const auto onderschriften = kaart->Onderschriften(voeten.width(), voeten.height());
    QStringList teksten;
    for (const auto& o : onderschriften) {
        teksten << o.Tekst;
        EXPECT_GE(o.Vak.left(), 0);
        EXPECT_LE(o.Vak.right(), voeten.width());
    }
    EXPECT_EQ(teksten, (QStringList{QStringLiteral("Rechtervoet"), QStringLiteral("Linkervoet"),
                                    QStringLiteral("Rechtervoet"), QStringLiteral("Linkervoet")}));
    // The first two captions stand side by side, so the first has to end before the second begins.
    EXPECT_LT(onderschriften[0].Vak.right(), onderschriften[1].Vak.left());

    // The same chart is enlarged, not built anew, so this also checks that the panel gives up its
    // scrolling when room appears.
    vorm.resize(1000, 900);
    vorm.layout()->activate();
    Verwerk();
    EXPECT_EQ(kaart->FZijScroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(zij->height(), kaart->FZijScroll->viewport()->height());
    // Note area of 150 at 10 from the bottom; the list runs down to it.
    EXPECT_EQ(notitie->geometry().bottom() + 1, zij->height() - 10);
    EXPECT_EQ(notitie->height(), 150);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a panel of height
    // H the note area starts at H - 160 and the list ends at H - 164, leaving the gap of 4.
    EXPECT_EQ(kaart->FLijst->geometry().bottom() + 1, notitie->geometry().top() - 4);
    EXPECT_EQ(Overlappend(zij), QStringList());
}

// The card's "Voetenkaart" page follows the opened client.
TEST_F(KaartTest, VoetenkaartVolgtDeGeopendeKlant)
{
    Maak();
    // Chart 12 belongs to a RIAB form, so the page lists only chart 11 although both are charts of
    // client 5.
    server.ZetEntiteiten(QStringLiteral("Voetenkaart"), {Kaart(11, 5, "2026-03-10"), Kaart(12, 5, "2026-03-01", 7, true)});
    server.ZetEntiteiten(QStringLiteral("VoetMarkering"), {Markering(21, 11, "vzLinks", 0.5, 0.5, 1)});
    kaart->Open(5);
    TFmxVoetenkaart* v = kaart->FVoetenkaart;
    ASSERT_EQ(v->cbKaarten->count(), 1);
    EXPECT_EQ(v->cbKaarten->itemText(0), QStringLiteral("Voetenkaart 10-03-2026"));
    EXPECT_EQ(v->Markeringen().size(), 1u);

    // A RIAB chart left open ends when the card opens a client.
    v->OpenRiab(12, true, [] {});
    ASSERT_TRUE(v->InRiab());
    // With the chart query failing, the reopened card cannot fill the page. RIAB mode must end all
    // the same, or the page would keep showing a chart from before the card was opened.
    Faal(QStringLiteral("GET"), QStringLiteral("Voetenkaart"), QStringLiteral("weg"));
    meldingen.clear();
    kaart->Open(5);
    EXPECT_FALSE(v->InRiab());
    // Leaving RIAB mode reloads once more, so the failure may show twice.
    ASSERT_FALSE(meldingen.isEmpty());
    for (const QString& m : meldingen) {
        EXPECT_TRUE(m.startsWith(QStringLiteral("Voetenkaart ophalen mislukt: "))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("weg")));
    }
}
