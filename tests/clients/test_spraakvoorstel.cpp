// The review of a dictation proposal over a window, against the fake
// server: what it shows, what processing, re-working and rejecting send,
// and how it closes.

#include "KlantenOmgeving.h"
#include "LekkeLijn.h"
#include "../support/Wachten.h"
#include "uFmxSpraakVoorstel.h"

#include <QCheckBox>
#include <QPlainTextEdit>

namespace {

// Opens the review overlay on a window and works it with simulated mouse clicks and keys, while a
// fake server supplies answers and records requests. A test sets the answer first, then calls
// Open, clicks, and compares the last request body, the messages in meldingen and the callback
// results in uitkomsten. Processing and rejecting are finished when the click returns, but
// re-working runs on in the background and needs WachtOpUitwerken. A closed overlay is hidden at
// once and deleted later, when events are handled. The last two tests put a lossy line between
// client and server.
TSpraakMarkering Markering(int index, const char* actie, const char* voet, const char* zone, const char* soort,
                           const char* notitie, bool zeker)
{
    TSpraakMarkering m;
    m.Index = index;
    m.Actie = QString::fromUtf8(actie);
    m.Voet = QString::fromUtf8(voet);
    m.ZoneNaam = QString::fromUtf8(zone);
    m.CategorieNaam = QString::fromUtf8(soort);
    m.Notitie = QString::fromUtf8(notitie);
    m.Zeker = zeker;
    return m;
}

// The three markers cover the caption and tick rules: a sure one with every part, an unsure one
// without zone or category, and one without an action whose text holds an "&". The third has Index
// 5, so index and place in the list differ.
TSpraakVoorstelInfo Voorstel()
{
    TSpraakVoorstelInfo v;
    v.NotitieId = 12;
    v.VoetenkaartId = 7001;
    v.Transcriptie = QStringLiteral("Eelt onder de hiel, likdoorn tweede teen");
    v.Verslag = QStringLiteral("Eelt verwijderd.");
    v.Onduidelijk = QStringLiteral("welke teen?");
    v.Dienst = QStringLiteral("Proefdienst");
    v.Markeringen = {Markering(1, "bijwerken", "links", "Hiel", "Eelt", "licht", true),
                     Markering(2, "nieuw", "rechts", "", "", "", false),
                     Markering(5, "", "Links", "Teen 2", "Likdoorn & eelt", "", true)};
    return v;
}

class SpraakVoorstelTest : public KlantenTest {
protected:
    // The base comes first, since logging in and setting answers need its server and session.
    // Rejecting succeeds by default; a test that wants otherwise sets its own answer later, and
    // the latest one counts.
    void SetUp() override
    {
        KlantenTest::SetUp();
        LogIn(QStringLiteral("admin"));
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp"), TNepAntwoord::Leeg(204));
    }

    // The guarded pointer turns null by itself when the overlay is deleted, which the tests use to
    // see that it is gone. Events are handled once so that layout and visibility are settled
    // before the first check.
    TFmxSpraakVoorstel* Open(const TSpraakVoorstelInfo& v, QWidget* form = nullptr)
    {
        voorstel = TFmxSpraakVoorstel::Toon(form ? form : &vorm, U8("Sean Bakker"), 5, 7001, v,
                                            [this](bool verwerkt, int kaart) { uitkomsten.emplace_back(verwerkt, kaart); });
        QCoreApplication::processEvents();
        return voorstel;
    }
    // Searches the fixture's own window only; a test that opens the review on another form has to
    // look there itself.
    QWidget* Laag() const { return vorm.findChild<QWidget*>(QStringLiteral("SpraakVoorstel")); }
    // Also false once the overlay has been deleted, so it can be asked after closing.
    bool Zichtbaar() const { return Laag() && Laag()->isVisible(); }
    // Needs an existing overlay, as do the other lookups below: Laag is not checked for null here.
    QList<QCheckBox*> Vinkjes() const { return Laag()->findChildren<QCheckBox*>(); }
    // The captions as the user reads them ("&&" shows one "&").
    QStringList Bijschriften() const
    {
        QStringList uit;
        // Qt takes a single "&" in a checkbox text as a shortcut mark, so the widget holds it
        // doubled.
        for (QCheckBox* v : Vinkjes())
            uit << QString(v->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        return uit;
    }
    // Finds a button by its caption. A missing one is recorded as a failure and gives null.
    TKvlKnopVlak* Knop(const QString& tekst) const
    {
        for (auto* k : Laag()->findChildren<TKvlKnopVlak*>())
            if (k->Tekst() == tekst)
                return k;
        ADD_FAILURE() << "no button " << tekst.toStdString();
        return nullptr;
    }
    void Klik(const QString& tekst) { QTest::mouseClick(Knop(tekst), Qt::LeftButton); }
    QPlainTextEdit* Memo(const char* naam) const { return Laag()->findChild<QPlainTextEdit*>(QString::fromLatin1(naam)); }
    TKvlLabel* Label(const char* naam) const { return Laag()->findChild<TKvlLabel*>(QString::fromLatin1(naam)); }
    // Replaces the whole text through key events, as a user would. A line break is sent as the
    // Return key between the lines; an empty text leaves one empty line to type, so the field is
    // just cleared.
    void Typ(const char* memo, const QString& tekst)
    {
        QPlainTextEdit* e = Memo(memo);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        const QStringList regels = tekst.split(u'\n');
        for (qsizetype i = 0; i < regels.size(); ++i) {
            if (i > 0)
                QTest::keyClick(e, Qt::Key_Return);
            QTest::keyClicks(e, regels[i]);
        }
    }
    void VerwerkAntwoord()
    {
        // The answered chart, 7009, differs from the opened one, 7001, so the callback shows which
        // of the two it passes on.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"),
                        TNepAntwoord::Json(200, R"({"VoetenkaartId":7009,"BehandelingId":31,"Nieuw":1,)"
                                                R"("Bijgewerkt":1,"Melding":"Verwerkt: 2 markeringen."})"));
    }
    // Waits until the re-work's answer has been handled.
    void WachtOpUitwerken()
    {
        // Also ends when the overlay is deleted meanwhile. A failing ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(KvlWachtTot([this] { return !voorstel || !voorstel->Bezig(); }));
        QCoreApplication::processEvents();
    }

    QPointer<TFmxSpraakVoorstel> voorstel;
    std::vector<std::pair<bool, int>> uitkomsten;
};

TEST_F(SpraakVoorstelTest, ShowsTheProposalOverTheWindow)
{
    Open(Voorstel());
    ASSERT_TRUE(Zichtbaar());
    EXPECT_EQ(Laag()->geometry(), vorm.rect());
    EXPECT_EQ(Label("titel")->text(), U8("Ingesproken notitie \xe2\x80\x93 Sean Bakker"));
    EXPECT_EQ(Memo("memTekst")->toPlainText(), QStringLiteral("Eelt onder de hiel, likdoorn tweede teen"));
    EXPECT_EQ(Memo("memVerslag")->toPlainText(), QStringLiteral("Eelt verwijderd."));
    // The unsure marker gets "(?)" and its missing zone is left out along with the dash. An empty
    // action reads as "nieuw", and only the exact text "links" gives the left foot: "Links" is
    // captioned as the right one.
    EXPECT_EQ(Bijschriften(), (QStringList{U8("[bijwerken] Linkervoet - Hiel: Eelt \xe2\x80\x93 licht"),
                                           U8("[nieuw] (?) Rechtervoet: (categorie kiezen na verwerken)"),
                                           U8("[nieuw] Rechtervoet - Teen 2: Likdoorn & eelt")}));
    const auto v = Vinkjes();
    EXPECT_TRUE(v[0]->isChecked());
    // An unsure marker starts unticked, so the user has to choose it before it is processed.
    EXPECT_FALSE(v[1]->isChecked());
    EXPECT_TRUE(v[2]->isChecked());
    // 26 pixels for each of the three markers plus 4, so 82.
    EXPECT_EQ(Laag()->findChild<QWidget*>(QStringLiteral("markeringen"))->height(), 26 * 3 + 4);
    // This line is created only for an empty list, so here it must be absent and not just hidden.
    EXPECT_EQ(Laag()->findChild<TKvlLabel*>(QStringLiteral("geenMarkeringen")), nullptr);
    EXPECT_TRUE(Label("onduidelijk")->isVisible());
    EXPECT_EQ(Label("onduidelijk")->text(), QStringLiteral("Let op: welke teen?"));
    EXPECT_EQ(Label("dienst")->text(), QStringLiteral("Uitgewerkt door Proefdienst. Er wordt pas iets opgeslagen na "
                                                      "\"Verwerken\". De opname zelf is niet bewaard."));
    // The card: 900 wide, the window's height less 50 up to 760, centred.
    auto* kaart = Label("titel")->parentWidget();
    EXPECT_EQ(kaart->size(), QSize(900, 760));
    EXPECT_EQ(kaart->geometry().center(), vorm.rect().center());
    // The buttons: "Afwijzen" left, "Verwerken" rightmost.
    EXPECT_LT(Knop(QStringLiteral("Afwijzen"))->x(), Knop(QStringLiteral("Tekst opnieuw uitwerken"))->x());
    EXPECT_LT(Knop(QStringLiteral("Tekst opnieuw uitwerken"))->x(), Knop(QStringLiteral("Verwerken"))->x());
    EXPECT_EQ(Knop(QStringLiteral("Verwerken"))->width(), 140);
}

TEST_F(SpraakVoorstelTest, CardHeightFollowsTheWindowWithinItsBounds)
{
    // Window height and expected card height: 860 - 50 = 810 is cut to 760, 700 - 50 = 650 lies
    // within the bounds, and 500 - 50 = 450 is raised to 480.
    const std::pair<int, int> gevallen[] = {{860, 760}, {700, 650}, {500, 480}};
    for (const auto& [hoogte, kaart] : gevallen) {
        // A new window per height; at the end of the round it takes its overlay with it, so the
        // lookup by name finds the right card.
        QWidget form;
        TKvlDock::Van(&form);
        form.resize(1200, hoogte);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        TFmxSpraakVoorstel::Toon(&form, U8("Sean"), 5, 0, Voorstel(), {});
        QCoreApplication::processEvents();
        auto* titel = form.findChild<TKvlLabel*>(QStringLiteral("titel"));
        ASSERT_NE(titel, nullptr);
        EXPECT_EQ(titel->parentWidget()->height(), kaart) << hoogte;
    }
}

TEST_F(SpraakVoorstelTest, WithoutMarkersOrDoubtsTheLinesSaySo)
{
    TSpraakVoorstelInfo v = Voorstel();
    v.Markeringen.clear();
    v.Onduidelijk.clear();
    v.Verslag.clear();
    Open(v);
    EXPECT_TRUE(Vinkjes().empty());
    auto* geen = Laag()->findChild<TKvlLabel*>(QStringLiteral("geenMarkeringen"));
    ASSERT_NE(geen, nullptr);
    EXPECT_EQ(geen->text(), QStringLiteral("(geen plekken op de voet genoemd)"));
    EXPECT_TRUE(geen->isVisible());
    // The empty list has a height of its own; the sum for markers would give 26 * 0 + 4 = 4 and
    // leave no room for the line.
    EXPECT_EQ(Laag()->findChild<QWidget*>(QStringLiteral("markeringen"))->height(), 28);
    // Unlike the line for no markers, this label exists without doubts too, but stays hidden.
    EXPECT_FALSE(Label("onduidelijk")->isVisible());

    // Processing sends no skipped markers and the empty report.
    VerwerkAntwoord();
    Klik(QStringLiteral("Verwerken"));
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk")),
              J(R"({"NotitieId":12,"VoetenkaartId":7001,"Verslag":"","Overslaan":""})"));
}

TEST_F(SpraakVoorstelTest, VerwerkenSendsTheUntickedMarkersAndClosesWithTheChart)
{
    VerwerkAntwoord();
    Open(Voorstel());
    // Clicks near the left edge, where the box itself is, because the middle of a wide checkbox
    // can lie outside the part that reacts.
    QTest::mouseClick(Vinkjes()[0], Qt::LeftButton, {}, QPoint(8, 13)); // untick the first
    Typ("memVerslag", QStringLiteral("  Eelt en likdoorn verwijderd.  "));
    Klik(QStringLiteral("Verwerken"));
    // The list holds the indexes of unticked markers: 1 was unticked here, 2 started that way, and
    // 5 is still ticked. The report is sent without the spaces around it.
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk")),
              J(R"({"NotitieId":12,"VoetenkaartId":7001,"Verslag":"Eelt en likdoorn verwijderd.","Overslaan":"1,2"})"));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Verwerkt: 2 markeringen.")});
    EXPECT_EQ(uitkomsten, (std::vector<std::pair<bool, int>>{{true, 7009}}));
    // Hidden, but not yet deleted: no events have been handled since the click, which is what lets
    // the second click below still reach the button.
    EXPECT_FALSE(Zichtbaar());

    // A second click before it is gone does nothing.
    Klik(QStringLiteral("Verwerken"));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk")), 1u);
    EXPECT_EQ(uitkomsten.size(), 1u);
    // Handling events carries out the postponed deletion, after which the guarded pointer is null.
    Verwerk();
    EXPECT_EQ(voorstel, nullptr);
    EXPECT_EQ(Laag(), nullptr);
}

TEST_F(SpraakVoorstelTest, AFailedVerwerkenKeepsTheReviewOpen)
{
    // The failure is replaced further down by a good answer, so one review goes through both
    // outcomes.
    Faal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"), QStringLiteral("De kaart is op slot"));
    Open(Voorstel());
    Klik(QStringLiteral("Verwerken"));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Verwerken mislukt: De kaart is op slot")});
    EXPECT_TRUE(Zichtbaar());
    EXPECT_TRUE(uitkomsten.empty());
    // The busy text has to go and the buttons have to come back, or the user could not try again.
    EXPECT_EQ(Label("bezig")->text(), QString());
    EXPECT_TRUE(Knop(QStringLiteral("Verwerken"))->isEnabled());
    // Tried again, it goes.
    VerwerkAntwoord();
    Klik(QStringLiteral("Verwerken"));
    EXPECT_EQ(uitkomsten, (std::vector<std::pair<bool, int>>{{true, 7009}}));
}

TEST_F(SpraakVoorstelTest, ReworkingReplacesTheProposalAndDiscardsTheOldOne)
{
    TNepAntwoord nieuw = TNepAntwoord::Json(
        200, R"({"NotitieId":42,"VoetenkaartId":7001,"Transcriptie":"Wrat onder de linkerbal","Verslag":"Wrat behandeld.",)"
             R"("Onduidelijk":"","Dienst":"Proefdienst","MarkeringenJson":"[{\"index\":1,\"voet\":\"links\",\"categorie_naam\":\"Wrat\"}]"})");
    // The delay keeps the review busy long enough to check the disabled buttons before the answer
    // arrives.
    nieuw.VertragingMs = 300;
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/AnalyseerTekst"), nieuw);
    Open(Voorstel());
    Typ("memTekst", QStringLiteral(" Wrat onder de linkerbal \n"));
    Klik(QStringLiteral("Tekst opnieuw uitwerken"));

    // Busy: the text shows and no button answers.
    EXPECT_EQ(Label("bezig")->text(), QStringLiteral("Bezig met uitwerken..."));
    for (const char* k : {"Verwerken", "Tekst opnieuw uitwerken", "Afwijzen"})
        EXPECT_FALSE(Knop(QString::fromLatin1(k))->isEnabled()) << k;
    // These clicks land on disabled buttons; a rejection here would discard note 12 while its
    // replacement is still being made.
    Klik(QStringLiteral("Afwijzen"));
    Klik(QStringLiteral("Verwerken"));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp")), 0u);

    WachtOpUitwerken();
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/AnalyseerTekst")),
              J(R"({"KlantId":5,"VoetenkaartId":7001,"Tekst":"Wrat onder de linkerbal"})"));
    // The old note is rejected only after the new proposal has arrived, so a usable one remains at
    // each moment.
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp")), J(R"({"NotitieId":12})"));
    // The field shows the transcript from the answer, not the typed text with its spaces and line
    // break.
    EXPECT_EQ(Memo("memTekst")->toPlainText(), QStringLiteral("Wrat onder de linkerbal"));
    EXPECT_EQ(Memo("memVerslag")->toPlainText(), QStringLiteral("Wrat behandeld."));
    // The answered marker names no action, zone or certainty: it reads as new, without a zone and
    // without the "(?)".
    EXPECT_EQ(Bijschriften(), QStringList{QStringLiteral("[nieuw] Linkervoet: Wrat")});
    EXPECT_FALSE(Label("onduidelijk")->isVisible());
    EXPECT_EQ(Label("bezig")->text(), QString());
    EXPECT_TRUE(Knop(QStringLiteral("Verwerken"))->isEnabled());
    EXPECT_TRUE(meldingen.isEmpty());

    // Processing now concerns the new note.
    VerwerkAntwoord();
    Klik(QStringLiteral("Verwerken"));
    // 42 comes from the new proposal; sending 12 would process the note that was just rejected.
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk")).value(u"NotitieId").toInt(), 42);
}

TEST_F(SpraakVoorstelTest, AFailedReworkKeepsTheOldProposal)
{
    Faal(QStringLiteral("POST"), QStringLiteral("spraak/AnalyseerTekst"), QStringLiteral("Dienst is bezet"));
    Open(Voorstel());
    // A change by the user, made to see below that a failed re-work does not rebuild the list and
    // lose it.
    QTest::mouseClick(Vinkjes()[0], Qt::LeftButton, {}, QPoint(8, 13));
    Klik(QStringLiteral("Tekst opnieuw uitwerken"));
    WachtOpUitwerken();
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Uitwerken mislukt: Dienst is bezet")});
    // Note 12 is still the one under review, so it must not be discarded on the server.
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp")), 0u);
    EXPECT_EQ(Bijschriften().size(), 3);
    EXPECT_FALSE(Vinkjes()[0]->isChecked());
    EXPECT_EQ(Label("bezig")->text(), QString());
    EXPECT_TRUE(Knop(QStringLiteral("Verwerken"))->isEnabled());
    EXPECT_EQ(voorstel->Voorstel().NotitieId, 12);
}

TEST_F(SpraakVoorstelTest, ReworkingAnEmptyTranscriptDoesNothing)
{
    Open(Voorstel());
    // Only white space: after trimming nothing is left to send.
    Typ("memTekst", QStringLiteral("   \n "));
    Klik(QStringLiteral("Tekst opnieuw uitwerken"));
    EXPECT_EQ(Label("bezig")->text(), QString());
    EXPECT_FALSE(voorstel->Bezig());
    // Waits until traffic has settled, so a request sent late would still be counted.
    ASSERT_TRUE(KvlWachtTotStil());
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/AnalyseerTekst")), 0u);
}

TEST_F(SpraakVoorstelTest, AfwijzenDiscardsAndClosesOnce)
{
    // A failing rejection may not keep the user in the review: it closes as usual and shows no
    // message.
    Faal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp"), QStringLiteral("kapot")); // ignored
    Open(Voorstel());
    Klik(QStringLiteral("Afwijzen"));
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp")), J(R"({"NotitieId":12})"));
    // Rejecting reports false and chart 0, whatever chart the review was opened with.
    EXPECT_EQ(uitkomsten, (std::vector<std::pair<bool, int>>{{false, 0}}));
    EXPECT_FALSE(Zichtbaar());
    EXPECT_TRUE(meldingen.isEmpty());
    Klik(QStringLiteral("Afwijzen"));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp")), 1u);
    EXPECT_EQ(uitkomsten.size(), 1u);
}

TEST_F(SpraakVoorstelTest, AReworkAnsweringAfterTheWindowIsGoneIsDropped)
{
    TNepAntwoord laat = TNepAntwoord::Json(200, R"({"NotitieId":42,"Transcriptie":"Later"})");
    laat.VertragingMs = 300;
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/AnalyseerTekst"), laat);
    // A window of its own, because this test destroys it while the answer is under way and the
    // fixture's window has to stay.
    auto form = std::make_unique<QWidget>();
    TKvlDock::Van(form.get());
    form->resize(1200, 800);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    Open(Voorstel(), form.get());
    auto* laag = form->findChild<QWidget*>(QStringLiteral("SpraakVoorstel"));
    ASSERT_NE(laag, nullptr);
    // Knop and Klik search the fixture's window, so the button is looked up by hand here.
    for (auto* k : laag->findChildren<TKvlKnopVlak*>())
        if (k->Tekst() == QStringLiteral("Tekst opnieuw uitwerken"))
            QTest::mouseClick(k, Qt::LeftButton);
    // Must be busy at this point, otherwise destroying the window would not test a late answer at
    // all.
    ASSERT_TRUE(voorstel && voorstel->Bezig());
    // Deletes the overlay as a child of the window, with the re-work still waiting for its answer.
    form.reset();
    EXPECT_EQ(voorstel, nullptr);
    // First makes sure the server did get the request; waiting for silence alone could pass
    // without one having gone out.
    ASSERT_TRUE(KvlWachtTot([this] { return Aantal(QStringLiteral("POST"), QStringLiteral("spraak/AnalyseerTekst")) == 1; }));
    // the late answer has come and gone
    ASSERT_TRUE(KvlWachtTotStil());
    // Nobody is left to take over note 42, so the late answer may not set off the rejection of the
    // old note either.
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp")), 0u);
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_TRUE(uitkomsten.empty());
}

// A re-work whose answer is lost: the server may hold the new proposal,
// which no read finds. The old proposal stays, the user is told it is not
// known, and the next re-work of that text asks first; a corrected text is
// another re-work and goes at once.
TEST_F(SpraakVoorstelTest, AReworkWhoseAnswerIsLostAsksBeforeAnother)
{
    TLekkeLijn lijn(server);
    // The session is built again on the address of the line, so that requests pass through it and
    // can be lost; logging in is repeated for that session.
    MaakSessieOp(lijn.BasisUrl(), thuis.path());
    LogIn(QStringLiteral("admin"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp"), TNepAntwoord::Leeg(204));
    const TNepAntwoord nieuw = TNepAntwoord::Json(
        200, R"({"NotitieId":42,"VoetenkaartId":7001,"Transcriptie":"Wrat onder de linkerbal","Verslag":"Wrat behandeld.",)"
             R"("Onduidelijk":"","Dienst":"Proefdienst","MarkeringenJson":"[]"})");
    const QString vraag = U8("De tekst is misschien al opnieuw uitgewerkt, maar het nieuwe voorstel kwam niet aan. Toch "
                             "nog een keer uitwerken?");
    const QString vervolg = U8(" Bij een nieuwe poging wordt eerst gevraagd of het nog een keer uitgewerkt moet worden.");
    const QString pad = QStringLiteral("spraak/AnalyseerTekst");
    struct Geval {
        const char* naam;
        bool onleesbaar;
        const char* reden;
    };
    const Geval gevallen[] = {
        {"connection lost", false, "De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."},
        {"unreadable answer", true, "Onverwacht antwoord van de server."},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        Open(Voorstel());
        // Status 200 with a body that is not JSON: the server accepted the request, yet the client
        // cannot tell what came of it.
        if (g.onleesbaar)
            server.Antwoord(QStringLiteral("POST"), pad, TNepAntwoord::Json(200, "<html>bezig</html>"));
        else {
            server.Antwoord(QStringLiteral("POST"), pad, nieuw);
            // Holds for one request only: the presses further down get through without it being
            // switched off.
            lijn.Verlies(QStringLiteral("POST"), pad, TLek::ResetVoorAntwoord);
        }
        // Clears what earlier steps recorded, so the counts below belong to this round. The
        // answers that were set stay in force.
        server.WisVerzoeken();
        meldingen.clear();
        Klik(QStringLiteral("Tekst opnieuw uitwerken"));
        WachtOpUitwerken();
        EXPECT_EQ(meldingen, QStringList{U8("Uitwerken mislukt: ") + U8(g.reden) + vervolg});
        // The server did receive the request, so it may have made a second proposal. That is why
        // the next press asks.
        EXPECT_EQ(Aantal(QStringLiteral("POST"), pad), 1u);
        EXPECT_EQ(voorstel->Voorstel().NotitieId, 12);
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp")), 0u);
        // From here on the server answers properly, so what happens next depends on the question
        // alone.
        server.Antwoord(QStringLiteral("POST"), pad, nieuw);

        // No: nothing goes out, the review stays as it was.
        ja = false;
        meldingen.clear();
        Klik(QStringLiteral("Tekst opnieuw uitwerken"));
        Verwerk();
        EXPECT_EQ(meldingen, QStringList{vraag});
        EXPECT_EQ(Aantal(QStringLiteral("POST"), pad), 1u);
        EXPECT_EQ(Label("bezig")->text(), QString());
        EXPECT_TRUE(Knop(QStringLiteral("Verwerken"))->isEnabled());

        // Yes: worked out once more; the new proposal replaces the old.
        ja = true;
        meldingen.clear();
        Klik(QStringLiteral("Tekst opnieuw uitwerken"));
        WachtOpUitwerken();
        EXPECT_EQ(meldingen, QStringList{vraag});
        // The lost request plus the confirmed one. The refused press in between added nothing.
        EXPECT_EQ(Aantal(QStringLiteral("POST"), pad), 2u);
        EXPECT_EQ(voorstel->Voorstel().NotitieId, 42);
        EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp")), J(R"({"NotitieId":12})"));
        // Closes and deletes this review, since the next round looks up its overlay by the same
        // name.
        Klik(QStringLiteral("Afwijzen"));
        Verwerk();
    }

    // A corrected text after a lost re-work is worked out without a question.
    Open(Voorstel());
    // Set again, as the earlier loss has been used up.
    lijn.Verlies(QStringLiteral("POST"), pad, TLek::ResetVoorAntwoord);
    Klik(QStringLiteral("Tekst opnieuw uitwerken"));
    WachtOpUitwerken();
    server.WisVerzoeken();
    meldingen.clear();
    // Other text than the lost attempt had, which is what makes the question unnecessary.
    Typ("memTekst", QStringLiteral("Wrat onder de linkerbal"));
    Klik(QStringLiteral("Tekst opnieuw uitwerken"));
    WachtOpUitwerken();
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
    EXPECT_EQ(Aantal(QStringLiteral("POST"), pad), 1u);
    EXPECT_EQ(voorstel->Voorstel().NotitieId, 42);
}

// "Verwerken" whose answer is lost. With a report, today's treatment read
// back tells: stored, the window closes as processed; never arrived, the
// user is told and the next press processes once. Without a report nothing
// tells, and the next press asks first.
TEST_F(SpraakVoorstelTest, AProcessingWhoseAnswerIsLostIsToldAndCheckedOrAsked)
{
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), thuis.path());
    LogIn(QStringLiteral("admin"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp"), TNepAntwoord::Leeg(204));
    server.ZetEntiteiten(QStringLiteral("BehandelingType"), {});
    server.ZetEntiteiten(QStringLiteral("Medewerker"), {});
    // Processing puts the report on today's treatment.
    server.Route(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"), [this](const TOpgenomenVerzoek& v) {
        const QString verslag = v.Json().value(u"Verslag").toString();
        if (!verslag.isEmpty())
            server.ZetEntiteiten(QStringLiteral("Behandeling"),
                                 {QJsonObject{{QStringLiteral("Id"), 31}, {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(5)")},
                                              {QStringLiteral("Datum"), QStringLiteral("2026-03-10T11:30:00")},
                                              {QStringLiteral("Verslag"), verslag}}});
        return TNepAntwoord::Json(200, R"({"VoetenkaartId":7009,"BehandelingId":31,"Nieuw":1,)"
                                       R"("Bijgewerkt":1,"Melding":"Verwerkt: 2 markeringen."})");
    });
    // The shared opening of both messages. The ending differs: with a report the program can check
    // for itself, without one the user is asked to.
    const QString kop = U8("Verwerken mislukt: De verbinding viel weg voordat de server antwoordde; mogelijk is het toch "
                           "verwerkt.");
    // In the first round the server processes and only the answer is lost; in the second the
    // request never reaches it.
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        const bool bewaard = lek == TLek::ResetVoorAntwoord;
        SCOPED_TRACE(bewaard ? "stored" : "never arrived");
        // Without this the second round would find the report stored in the first and wrongly
        // count as processed.
        server.ZetEntiteiten(QStringLiteral("Behandeling"), {});
        uitkomsten.clear();
        Open(Voorstel());
        lijn.Verlies(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"), lek);
        server.WisVerzoeken();
        meldingen.clear();
        Klik(QStringLiteral("Verwerken"));
        Verwerk();
        if (!bewaard) {
            EXPECT_EQ(meldingen, QStringList{kop + U8(" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is.")});
            ASSERT_TRUE(Zichtbaar());
            meldingen.clear();
            Klik(QStringLiteral("Verwerken"));
            Verwerk();
            EXPECT_EQ(meldingen, QStringList{QStringLiteral("Verwerkt: 2 markeringen.")});
        } else {
            // Nothing to tell: the stored report was found on reading back, and the server's own
            // message was lost with the answer.
            EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
        }
        // One in both rounds: either the request whose answer was lost, or only the second press,
        // as the first did not arrive.
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk")), 1u);
        ASSERT_EQ(uitkomsten.size(), 1u);
        // Only the outcome is compared here; the number of the chart travelled in the answer that
        // was lost in the first round.
        EXPECT_TRUE(uitkomsten[0].first);
        EXPECT_FALSE(Zichtbaar());
    }

    // Without a report: the next press asks; no sends nothing, yes sends it.
    uitkomsten.clear();
    Open(Voorstel());
    // Empties the report, and with it the only thing by which a stored processing could be
    // recognised.
    Typ("memVerslag", QString());
    lijn.Verlies(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"), TLek::ResetVoorAntwoord);
    server.WisVerzoeken();
    meldingen.clear();
    Klik(QStringLiteral("Verwerken"));
    Verwerk();
    EXPECT_EQ(meldingen, QStringList{kop + U8(" Kijk dat na voordat u het opnieuw probeert.")});
    const QString vraag = U8("Het voorstel is misschien al verwerkt. Toch nog een keer verwerken?");
    ja = false;
    meldingen.clear();
    Klik(QStringLiteral("Verwerken"));
    Verwerk();
    EXPECT_EQ(meldingen, QStringList{vraag});
    // Still the one request that arrived without its answer coming back.
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk")), 1u);
    ja = true;
    meldingen.clear();
    Klik(QStringLiteral("Verwerken"));
    Verwerk();
    EXPECT_EQ(meldingen, (QStringList{vraag, QStringLiteral("Verwerkt: 2 markeringen.")}));
    // Here the server really processed twice, which is the risk the question leaves to the user.
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk")), 2u);
    // Only the confirmed press closed the review; the lost and the refused one called nothing
    // back.
    EXPECT_EQ(uitkomsten.size(), 1u);
}

} // namespace
