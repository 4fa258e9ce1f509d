// Dictation on the client card with a generated recording: who sees the
// buttons and what they read, the consent gate, the recording clock and its
// five-minute stop, the typing dialog, the review's outcome on the card, a
// dictation that belongs to the client it was started for, and answers that
// come after the card is gone.

#include "KlantenOmgeving.h"
#include "LekkeLijn.h"
#include "../support/Wachten.h"
#include "uAudioOpname.h"
#include "uFmxVoetenkaart.h"
#include "uSpraakOpname.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// A foot chart as the server stores it. The tests vary the client and above all the date, since a
// chart dated on the test clock's day, 2026-03-10, is the one a dictation is attached to.
QJsonObject KaartJson(int id, int klant, const char* datum)
{
    return QJsonObject{{QStringLiteral("Id"), id},
                       {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(%1)").arg(klant)},
                       {QStringLiteral("Datum"), U8(datum)},
                       {QStringLiteral("RiabFormulierId"), 0},
                       {QStringLiteral("RiabAfgerond"), false}};
}

// A proposal as the speech service answers it: one sure marker.
const QByteArray kVoorstel =
    R"({"NotitieId":71,"VoetenkaartId":12,"Transcriptie":"likdoorn links","Verslag":"Likdoorn verwijderd.",)"
    R"("Samenvatting":"","Onduidelijk":"","Dienst":"Mistral",)"
    R"("MarkeringenJson":"[{\"index\":1,\"actie\":\"nieuw\",\"voet\":\"links\",\"zone_naam\":\"Hiel\",)"
    R"(\"categorie_naam\":\"Likdoorn\",\"zeker\":true}]"})";

// Shown when the client has given no consent and the box is not ticked either. The tests compare
// the whole text.
const QString kToestemming = QStringLiteral(
    "Inspreken stuurt de opname naar Mistral AI (EU) om uit te werken. Daarvoor is toestemming van de klant "
    "nodig.\r\n\r\nVraag de klant om toestemming en vink op het tabblad Gegevens de toestemming voor externe AI aan.");
// Asked when the box is ticked but the client not yet saved. Questions end up in meldingen like
// ordinary messages, and the fixture's ja decides the answer.
const QString kVraag =
    QStringLiteral("De toestemming voor externe AI is aangevinkt maar nog niet opgeslagen. Nu opslaan?");

// Fixture for dictation on the card. A fake recorder stands in for the microphone, the test clock
// for the passing time, and the fake server for the speech service. A dictation runs from a click
// that starts it, through a second click or the time limit that sends it, to the review; WachtTot
// bridges the part where the answer is still on its way.
class Spraak : public KaartTest {
protected:
    void SetUp() override
    {
        KaartTest::SetUp();
        // The recorder belongs to TSpraakOpname as a whole and not to a card, so it outlives the
        // cards made within a test. Each test starts with a fresh fake, without settings left by
        // the one before.
        TSpraakOpname::ZetApparaat(std::make_unique<TNepAudioOpname>());
        // Client 5 has a chart of today (12) and an older one (11); client 6 has just an old one
        // (14). A dictation for client 5 should therefore carry chart 12, and one for client 6
        // chart 0.
        server.ZetEntiteiten(QStringLiteral("Voetenkaart"),
                             {KaartJson(12, 5, "2026-03-10"), KaartJson(11, 5, "2026-02-01"),
                              KaartJson(14, 6, "2026-01-05")});
        server.ZetEntiteiten(QStringLiteral("VoetMarkering"), {});
        // Default answers for the good case. A test that needs a delay or other content sets the
        // answer for the same path again.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer"),
                        TNepAntwoord::Json(200, kVoorstel));
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/AnalyseerTekst"),
                        TNepAntwoord::Json(200, kVoorstel));
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Verwerp"), TNepAntwoord::Leeg());
    }
    void TearDown() override
    {
        // The base is torn down while the recorder is still there; the recorder is taken away
        // last. The other way round, a card still recording would lose the device under it.
        KaartTest::TearDown();
        TSpraakOpname::ZetApparaat(nullptr);
    }
    // The cast holds because SetUp installed exactly this type. The pointer is no longer valid
    // once TearDown has removed the recorder.
    static TNepAudioOpname* Nep() { return static_cast<TNepAudioOpname*>(TSpraakOpname::Apparaat()); }

    // Opens client 5 with stored consent for outside AI (client 6 has it too).
    void OpenMetToestemming()
    {
        const QJsonObject ai = J(R"({"ToestemmingAi":true,"ToestemmingAiDatum":"2026-01-02"})");
        server.ZetEntiteiten(QStringLiteral("Klant"), {KlantJson(5, QStringLiteral("Sean"), QStringLiteral("Bakker"), ai),
                                                        KlantJson(6, QStringLiteral("Ria"), QStringLiteral("Smit"), ai)});
        kaart->Open(5);
        // Opening the card fetches data and may tell things. Wiping both logs afterwards lets a
        // test count from zero what its own clicks cause.
        server.WisVerzoeken();
        meldingen.clear();
        dialogen.clear();
    }
    // The card has two buttons for the same dictation, one on the foot chart and one with the
    // treatments. They have their own texts when idle but must agree while recording or working.
    QString KaartKnopTekst() const { return kaart->FVoetenkaart->KnopInspreken()->text(); }
    QString BehKnopTekst() const { return kaart->FKnopInsprekenBeh->Tekst(); }
    void KlikBeh() { QTest::mouseClick(kaart->FKnopInsprekenBeh, Qt::LeftButton); }

    // Waits, letting queued answers in, until klaar holds.
    static bool WachtTot(const std::function<bool()>& klaar) { return KvlWachtTot(klaar); }
    QWidget* Voorstel() const
    {
        // The review is looked up in the window, not in the card, so it can also be looked for
        // after the card is gone. A hidden review counts as none, which covers one that is closed
        // but not yet deleted.
        auto* w = vorm.findChild<QWidget*>(QStringLiteral("SpraakVoorstel"));
        return w && w->isVisible() ? w : nullptr;
    }
    void KlikVoorstel(const QString& tekst)
    {
        ASSERT_NE(Voorstel(), nullptr);
        for (auto* k : Voorstel()->findChildren<TKvlKnopVlak*>())
            if (k->Tekst() == tekst) {
                // Returns right after the click, because the click may close the review and the
                // remaining buttons of the list should not be touched after that.
                QTest::mouseClick(k, Qt::LeftButton);
                return;
            }
        FAIL() << "no button " << tekst.toStdString();
    }
    // Every text shown in the review.
    QStringList VoorstelTeksten() const
    {
        QStringList uit;
        if (QWidget* v = Voorstel())
            for (auto* l : v->findChildren<QLabel*>())
                uit << l->text();
        return uit;
    }
};

TEST_F(Spraak, WhoSeesTheButtonsAndWhatTheyRead)
{
    // One role with or without a microphone, and what the card should then show. The texts are
    // null for a role that does not see the buttons; they are not read in that case.
    struct Geval {
        const char* rol;
        bool microfoon;
        bool zichtbaar;
        const char* kaartTekst;
        const char* behTekst;
    };
    const Geval gevallen[] = {
        {"admin", true, true, "Inspreken", "Inspreken (verslag en voetenkaart in één keer)"},
        {"medewerker", false, true, "Typen / dicteren...",
         "Bevindingen typen of dicteren (verslag en voetenkaart in één keer)"},
        {"balie", true, false, nullptr, nullptr},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.rol);
        // Set before the card is made, so that the card finds the microphone present or absent
        // from the start.
        Nep()->Invoer = g.microfoon;
        Maak(QString::fromUtf8(g.rol));
        Open();
        // isHidden tells whether the button itself is hidden. isVisible would also be false for a
        // button on a tab that is not in front, and so could not tell the roles apart.
        EXPECT_EQ(!kaart->FVoetenkaart->KnopInspreken()->isHidden(), g.zichtbaar);
        EXPECT_EQ(!kaart->FKnopInsprekenBeh->isHidden(), g.zichtbaar);
        // The clock's timer exists only where the buttons are shown, so code that uses it has to
        // allow for null. The checks on its interval are inside the condition for that reason.
        EXPECT_EQ(kaart->FOpnameTimer != nullptr, g.zichtbaar);
        if (g.zichtbaar) {
            EXPECT_EQ(KaartKnopTekst(), U8(g.kaartTekst));
            EXPECT_EQ(BehKnopTekst(), U8(g.behTekst));
            EXPECT_TRUE(kaart->FVoetenkaart->KnopInspreken()->isEnabled());
            EXPECT_TRUE(kaart->FKnopInsprekenBeh->isEnabled());
            EXPECT_EQ(kaart->FOpnameTimer->interval(), 1000);
            EXPECT_FALSE(kaart->FOpnameTimer->isActive());
        }
        // The card goes before the session is logged out, and both are gone before the next role
        // logs in through Maak.
        kaart.reset();
        TClientSession::Instance().Uitloggen();
    }
}

TEST_F(Spraak, TheChartsButtonStaysOnANarrowCard)
{
    // The card's width beside the client list in a 1400 wide window.
    vorm.resize(820, 860);
    Maak();
    OpenMetToestemming();
    QTest::mouseClick(kaart->FTabs->Knoppen()[4], Qt::LeftButton);
    // Geometry is settled by the layout and by pending events. Without these two steps the
    // measurements below could be taken from sizes that are not final.
    vorm.layout()->activate();
    QCoreApplication::processEvents();
    QPushButton* k = kaart->FVoetenkaart->KnopInspreken();
    const QWidget* vlak = kaart->FVoetenkaart->FVlak;
    // The button's place is converted to coordinates of the chart's area, as its own position
    // counts from its direct parent. QRect::right() is left + width - 1: in an area 600 wide, a
    // button of 170 starting at 430 ends at 599, the last column that fits.
    const QRect plek(k->mapTo(vlak, QPoint(0, 0)), k->size());
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(plek.width(), 170);
    EXPECT_LE(plek.right(), vlak->width() - 1);
    EXPECT_GE(plek.top(), 0);
}

// Three ways to be turned away before the recorder starts: no consent at all, a client that has no
// number yet, and consent ticked but not saved with No as the answer.
TEST_F(Spraak, WithoutConsentNothingIsRecordedOrSent)
{
    Maak();
    Open();
    KlikBeh();
    EXPECT_EQ(meldingen, QStringList{kToestemming});
    EXPECT_FALSE(TSpraakOpname::Bezig());

    // A new client must be saved first, whatever its consent box says.
    kaart->OpenNieuw();
    kaart->chkAi->setChecked(true);
    meldingen.clear();
    kaart->InsprekenTik();
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Sla de klant eerst op.")});

    // Ticked but not saved, answered No: nothing happens.
    Open();
    kaart->chkAi->setChecked(true);
    // The question is answered No. Nothing may be saved, recorded or sent, so the request count
    // stays at zero.
    ja = false;
    KlikBeh();
    EXPECT_EQ(meldingen, QStringList{kVraag});
    EXPECT_FALSE(TSpraakOpname::Bezig());
    EXPECT_EQ(server.Aantal(), 0u);
}

// The consent has to be stored before recording, but the user's other edits are not theirs to save
// by clicking a microphone. The test therefore leaves two kinds of edits pending and follows both,
// in the request and on the card.
TEST_F(Spraak, YesSavesOnlyTheConsentAndStarts)
{
    Maak();
    Open(J(R"({"BerichtenUit":"MAILING"})"));
    // Pending edits: a typed place and a message preference from the dialog.
    kaart->edPlaats->setText(QStringLiteral("Zwolle"));
    QTest::mouseClick(kaart->FKnopBerichten, Qt::LeftButton);
    kaart->Dialoog()->findChild<QCheckBox*>(QStringLiteral("review"))->setChecked(false);
    KlikDialoog(QStringLiteral("OK"));
    Verwerk();
    kaart->chkAi->setChecked(true);
    meldingen.clear();
    ASSERT_TRUE(kaart->Gewijzigd());

    KlikBeh();
    EXPECT_EQ(meldingen, QStringList{kVraag});
    // The request is built on the stored client: Plaats is "Epe" and not the typed "Zwolle", and
    // BerichtenUit is still "MAILING" although the dialog changed it. Just the consent and its
    // date, today on the test clock, are new.
    ASSERT_EQ(Aantal(QStringLiteral("PUT"), QStringLiteral("Klant(5)")), 1u);
    const QJsonObject body = LaatsteBody(QStringLiteral("PUT"), QStringLiteral("Klant(5)"));
    EXPECT_TRUE(body.value(u"ToestemmingAi").toBool());
    EXPECT_EQ(body.value(u"ToestemmingAiDatum").toString(), QStringLiteral("2026-03-10"));
    EXPECT_EQ(body.value(u"Plaats").toString(), QStringLiteral("Epe"));
    EXPECT_EQ(body.value(u"BerichtenUit").toString(), QStringLiteral("MAILING"));
    EXPECT_EQ(server.Entiteit(QStringLiteral("Klant"), 5).value(u"BerichtenUit").toString(), QStringLiteral("MAILING"));
    // The card keeps the user's edits and knows the consent.
    EXPECT_TRUE(kaart->Gewijzigd());
    EXPECT_EQ(kaart->edPlaats->text(), QStringLiteral("Zwolle"));
    EXPECT_TRUE(kaart->Klant().ToestemmingAi);
    EXPECT_EQ(kaart->Klant().ToestemmingAiDatum, QDate(2026, 3, 10));
    EXPECT_TRUE(kaart->chkAi->isChecked());
    EXPECT_TRUE(kaart->chkAi->text().endsWith(QStringLiteral(" (10-03-2026)"))) << kaart->chkAi->text().toStdString();
    // The preference changed in the dialog is still pending on the card. Had the card taken over
    // the record it just saved, this edit would have been lost without a word.
    EXPECT_NE(kaart->Klant().BerichtenUit.value_or(QString()), QStringLiteral("MAILING"));
    // ... and records at once.
    EXPECT_TRUE(TSpraakOpname::Bezig());
    // No second click is needed after Yes: the same click that asked goes on to record.
    EXPECT_EQ(BehKnopTekst(), QStringLiteral("Stop opname (0:00)"));
    EXPECT_TRUE(kaart->FOpnameTimer->isActive());
}

TEST_F(Spraak, AFailedConsentSaveResetsIt)
{
    Maak();
    Open();
    kaart->chkAi->setChecked(true);
    Faal(QStringLiteral("PUT"), QStringLiteral("Klant(5)"), QStringLiteral("Database bezet"));
    KlikBeh();
    // Two messages in this order: the question, answered Yes, and then the failure with the
    // server's reason. Recording must not start on consent that was not stored.
    ASSERT_EQ(meldingen.size(), 2) << meldingen.join(u'|').toStdString();
    EXPECT_EQ(meldingen[0], kVraag);
    EXPECT_TRUE(meldingen[1].startsWith(QStringLiteral("Opslaan mislukt: "))) << meldingen[1].toStdString();
    EXPECT_TRUE(meldingen[1].contains(QStringLiteral("Database bezet"))) << meldingen[1].toStdString();
    // The card's copy of the client is set back to no consent. If it kept the value it tried to
    // save, the next click would find consent and record without any being stored.
    EXPECT_FALSE(kaart->Klant().ToestemmingAi);
    EXPECT_FALSE(TSpraakOpname::Bezig());
    EXPECT_EQ(BehKnopTekst(), U8("Inspreken (verslag en voetenkaart in één keer)"));
    // Still not stored: the next click asks again.
    meldingen.clear();
    KlikBeh();
    ASSERT_EQ(meldingen.size(), 2);
    EXPECT_EQ(meldingen[0], kVraag);
    EXPECT_FALSE(TSpraakOpname::Bezig());
}

TEST_F(Spraak, TheClockCountsAndStopsAtFiveMinutes)
{
    Maak();
    OpenMetToestemming();
    KlikBeh();
    ASSERT_TRUE(TSpraakOpname::Bezig());
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_TRUE(kaart->FOpnameTimer->isActive());
    // The times are totals since the start, and the clock is moved by the difference: 1, then 64,
    // then 234 seconds. The tick is called by hand, so the test does not wait for the real timer.
    // 65 seconds must read 1:05, with the seconds in two digits.
    const struct {
        int tot;
        const char* tekst;
    } tikken[] = {{1, "Stop opname (0:01)"}, {65, "Stop opname (1:05)"}, {299, "Stop opname (4:59)"}};
    int nu = 0;
    for (const auto& tik : tikken) {
        klok.Verder(tik.tot - nu);
        nu = tik.tot;
        kaart->OpnameTik();
        EXPECT_EQ(KaartKnopTekst(), U8(tik.tekst));
        EXPECT_EQ(BehKnopTekst(), U8(tik.tekst));
        EXPECT_TRUE(kaart->FKnopInsprekenBeh->isEnabled());
        EXPECT_TRUE(TSpraakOpname::Bezig());
    }
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer")), 0u);

    // The first tick from 300 s sends without a click, and the card waits.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer"), [] {
        TNepAntwoord a = TNepAntwoord::Json(200, kVoorstel);
        a.VertragingMs = 400;
        return a;
    }());
    // 299 + 1 = 300 seconds, the limit itself. At 299 the recording was still running, so the
    // boundary is tested from both sides.
    klok.Verder(1);
    kaart->OpnameTik();
    EXPECT_FALSE(TSpraakOpname::Bezig());
    EXPECT_FALSE(kaart->FOpnameTimer->isActive());
    EXPECT_EQ(BehKnopTekst(), QStringLiteral("Bezig met uitwerken..."));
    EXPECT_EQ(KaartKnopTekst(), QStringLiteral("Bezig met uitwerken..."));
    EXPECT_FALSE(kaart->FKnopInsprekenBeh->isEnabled());
    EXPECT_FALSE(kaart->FVoetenkaart->KnopInspreken()->isEnabled());

    // Clicks while it is worked out are ignored.
    kaart->InsprekenTik();
    kaart->FVoetenkaart->InsprekenTik();
    EXPECT_FALSE(TSpraakOpname::Bezig());
    EXPECT_TRUE(meldingen.isEmpty());

    ASSERT_TRUE(WachtTot([&] { return !kaart->SpraakBezig(); }));
    ASSERT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer")), 1u);
    const QJsonObject body = LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer"));
    EXPECT_EQ(body.value(u"KlantId").toInt(), 5);
    EXPECT_EQ(body.value(u"VoetenkaartId").toInt(), 12);
    EXPECT_EQ(body.value(u"MimeType").toString(), QStringLiteral("audio/wav"));
    // The length sent comes from the clock, 300 seconds, and not from the sound: the fake delivers
    // one second however long the recording seemed to last.
    EXPECT_EQ(body.value(u"DuurSeconden").toInt(), 300);
    // One second of the fake's tone: a 44-byte header and 32000 bytes.
    EXPECT_EQ(QByteArray::fromBase64(body.value(u"AudioBase64").toString().toLatin1()).size(), 44 + 32000);
    EXPECT_NE(Voorstel(), nullptr);
    EXPECT_TRUE(VoorstelTeksten().contains(U8("Ingesproken notitie – Sean Bakker")));
    EXPECT_EQ(BehKnopTekst(), U8("Inspreken (verslag en voetenkaart in één keer)"));
    EXPECT_TRUE(kaart->FKnopInsprekenBeh->isEnabled());
}

TEST_F(Spraak, ASecondClickStopsAndSends)
{
    Maak();
    OpenMetToestemming();
    // Started with one button and stopped with the other. Both drive the same recording, so a
    // second click on either must send it instead of starting another.
    QTest::mouseClick(kaart->FVoetenkaart->KnopInspreken(), Qt::LeftButton);
    ASSERT_TRUE(TSpraakOpname::Bezig());
    EXPECT_EQ(KaartKnopTekst(), QStringLiteral("Stop opname (0:00)"));
    klok.Verder(7);
    KlikBeh();
    EXPECT_FALSE(TSpraakOpname::Bezig());
    ASSERT_TRUE(WachtTot([&] { return !kaart->SpraakBezig(); }));
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer")).value(u"DuurSeconden").toInt(), 7);
    EXPECT_NE(Voorstel(), nullptr);
}

TEST_F(Spraak, RecorderFailuresAndServerErrorsLeaveTheCardIdle)
{
    Maak();
    OpenMetToestemming();
    // The input cannot be opened.
    Nep()->OpenFout = QStringLiteral("apparaat bezet");
    KlikBeh();
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("De microfoon kan niet worden geopend: apparaat bezet")});
    EXPECT_FALSE(kaart->FOpnameTimer->isActive());
    // Nothing recorded.
    Nep()->OpenFout.clear();
    // Second failure, at the stop: the recorder opens normally but delivers no sound. The card
    // says so and sends nothing, and its buttons return to their idle text.
    Nep()->Seconden = 0;
    meldingen.clear();
    KlikBeh();
    ASSERT_TRUE(TSpraakOpname::Bezig());
    KlikBeh();
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Er is niets opgenomen.")});
    EXPECT_EQ(BehKnopTekst(), U8("Inspreken (verslag en voetenkaart in één keer)"));
    EXPECT_FALSE(kaart->SpraakBezig());
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer")), 0u);
    // The service fails.
    Nep()->Seconden = 1;
    Faal(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer"), QStringLiteral("Dienst niet bereikbaar"));
    meldingen.clear();
    // Third failure, after sending: one click to start, one to stop. The card is busy until the
    // server's refusal arrives, then free again, with the reason told and no review.
    KlikBeh();
    KlikBeh();
    ASSERT_TRUE(WachtTot([&] { return !kaart->SpraakBezig(); }));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Inspreken mislukt: Dienst niet bereikbaar")});
    EXPECT_EQ(Voorstel(), nullptr);
    EXPECT_TRUE(kaart->FKnopInsprekenBeh->isEnabled());
    EXPECT_EQ(KaartKnopTekst(), QStringLiteral("Inspreken"));
}

TEST_F(Spraak, TypedFindingsWithoutAMicrophone)
{
    // Without an input the button leads to a dialog for typing. The rest of the path, from the
    // busy text to the review, is the same as for a recording.
    Nep()->Invoer = false;
    Maak();
    OpenMetToestemming();
    KlikBeh();
    ASSERT_TRUE(kaart->DialoogOpen());
    EXPECT_FALSE(TSpraakOpname::Bezig());
    QWidget* d = kaart->Dialoog();
    EXPECT_EQ(d->findChild<TKvlLabel*>(QStringLiteral("titel"))->text(), QStringLiteral("Bevindingen typen of dicteren"));
    EXPECT_EQ(d->findChild<TKvlLabel*>(QStringLiteral("hint"))->text(),
              QStringLiteral("Vertel wat je ziet, bv. \"likdoorn onder de grote teen rechts, kloven bij de hiel "
                             "links\". Kravelin zet het op de voetenkaart en maakt er een verslag van; je controleert "
                             "het eerst. Op de Mac kun je dicteren: druk twee keer op Fn."));
    auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("bevindingen"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->height(), 220);
    // The memo has the focus at once, which matters because the hint tells the user to dictate
    // with the system's own keys, and that text goes to the focused field.
    EXPECT_EQ(QApplication::focusWidget(), memo);

    // Blank text keeps the dialog open and sends nothing.
    QTest::keyClicks(memo, QStringLiteral("   "));
    KlikDialoog(QStringLiteral("OK"));
    Verwerk();
    EXPECT_TRUE(kaart->DialoogOpen());
    EXPECT_EQ(server.Aantal(), 0u);

    // The blanks typed before are still in the memo, as the dialog stayed open. It is cleared so
    // that the next text is exactly what the test types.
    memo->clear();
    QTest::keyClicks(memo, QStringLiteral("  likdoorn onder de grote teen rechts "));
    KlikDialoog(QStringLiteral("OK"));
    // The card is busy as soon as OK is clicked, while the dialog itself is gone after the queued
    // events have run. Checking before Verwerk shows there is no moment in which a second click
    // could send again.
    EXPECT_TRUE(kaart->SpraakBezig());
    EXPECT_EQ(BehKnopTekst(), QStringLiteral("Bezig met uitwerken..."));
    EXPECT_FALSE(kaart->FKnopInsprekenBeh->isEnabled());
    Verwerk();
    EXPECT_FALSE(kaart->DialoogOpen());
    ASSERT_TRUE(WachtTot([&] { return !kaart->SpraakBezig(); }));
    const auto v = Naar(QStringLiteral("POST"), QStringLiteral("spraak/AnalyseerTekst"));
    ASSERT_EQ(v.size(), 1u);
    // The raw bytes are compared, so the order of the fields counts too. The text has lost its
    // outer spaces.
    EXPECT_EQ(v[0].Inhoud, QByteArray(R"({"KlantId":5,"VoetenkaartId":12,"Tekst":"likdoorn onder de grote teen rechts"})"));
    EXPECT_NE(Voorstel(), nullptr);
    EXPECT_EQ(BehKnopTekst(), U8("Bevindingen typen of dicteren (verslag en voetenkaart in één keer)"));
}

// A dictation whose answer is lost: the server made the proposal (the
// outside service worked it out) and the card never saw it. The user is
// told it is not known; no read finds that proposal, so the next dictation
// for the client asks first: no records and sends nothing, yes goes on.
// Spoken and typed alike.
TEST_F(Spraak, ALostProposalIsToldAndTheNextDictationAsksFirst)
{
    // The leaky line stands between the card and the fake server and can drop an answer. The
    // session is created on its address before the card is made, so the card's requests pass
    // through it.
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), thuis.path());
    Maak();
    OpenMetToestemming();
    const QString vraag = U8("Het vorige inspreken is misschien al uitgewerkt, maar het voorstel kwam niet aan. Toch "
                             "opnieuw inspreken?");
    // Begins with a space because it is put directly behind the reason, which differs per case.
    const QString vervolg = U8(" Bij een nieuwe poging wordt eerst gevraagd of het nog een keer uitgewerkt moet worden.");
    struct Geval {
        const char* naam;
        bool microfoon;
        const char* pad;
        bool onleesbaar; // the answer came, but cannot be read
        const char* reden;
    };
    const Geval gevallen[] = {
        {"spoken, connection lost", true, "spraak/Transcribeer", false,
         "De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."},
        {"typed, connection lost", false, "spraak/AnalyseerTekst", false,
         "De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."},
        {"typed, unreadable answer", false, "spraak/AnalyseerTekst", true, "Onverwacht antwoord van de server."},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        const QString pad = QString::fromLatin1(g.pad);
        Nep()->Invoer = g.microfoon;
        // One press: a recording stopped and sent, or typed findings.
        const auto druk = [&] {
            // One full attempt. The first click may be met with the question; if that is answered
            // No, neither a recording nor a dialog follows, and the early return leaves the
            // checking to the caller. Otherwise it sends and waits until the card is free again.
            // The ASSERTs in here leave the lambda, not the test.
            KlikBeh();
            if (g.microfoon) {
                if (!TSpraakOpname::Bezig())
                    return;
                KlikBeh();
            } else {
                if (!kaart->DialoogOpen())
                    return;
                auto* memo = kaart->Dialoog()->findChild<QPlainTextEdit*>(QStringLiteral("bevindingen"));
                ASSERT_NE(memo, nullptr);
                QTest::keyClicks(memo, QStringLiteral("likdoorn links"));
                KlikDialoog(QStringLiteral("OK"));
                Verwerk();
            }
            ASSERT_TRUE(WachtTot([&] { return !kaart->SpraakBezig(); }));
        };
        // Two ways not to know the outcome: a reply with status 200 that is not JSON, and a
        // connection reset before the reply. In both the server did receive the request, which is
        // why the count below is 1 and not 0.
        if (g.onleesbaar)
            server.Antwoord(QStringLiteral("POST"), pad, TNepAntwoord::Json(200, "<html>bezig</html>"));
        else
            lijn.Verlies(QStringLiteral("POST"), pad, TLek::ResetVoorAntwoord);
        server.WisVerzoeken();
        meldingen.clear();
        druk();
        EXPECT_EQ(Aantal(QStringLiteral("POST"), pad), 1u);
        EXPECT_EQ(meldingen, QStringList{U8("Inspreken mislukt: ") + U8(g.reden) + vervolg});
        EXPECT_EQ(Voorstel(), nullptr);
        EXPECT_TRUE(kaart->FKnopInsprekenBeh->isEnabled());
        // From here on the path answers properly, so what the following presses do depends on what
        // the card remembers and not on a new failure.
        server.Antwoord(QStringLiteral("POST"), pad, TNepAntwoord::Json(200, kVoorstel));

        // No: nothing is recorded, typed or sent.
        ja = false;
        meldingen.clear();
        druk();
        EXPECT_EQ(meldingen, QStringList{vraag});
        EXPECT_FALSE(TSpraakOpname::Bezig());
        EXPECT_FALSE(kaart->DialoogOpen());
        // Still one request, the lost one. The refusal also leaves the doubt in place: the next
        // press has to ask again.
        EXPECT_EQ(Aantal(QStringLiteral("POST"), pad), 1u);

        // Yes: the dictation goes out once more and its proposal shows.
        ja = true;
        meldingen.clear();
        druk();
        EXPECT_EQ(meldingen, QStringList{vraag});
        EXPECT_EQ(Aantal(QStringLiteral("POST"), pad), 2u);
        ASSERT_NE(Voorstel(), nullptr);
        // The review is closed by rejecting it, so that the next press starts from a free card.
        KlikVoorstel(QStringLiteral("Afwijzen"));
        Verwerk();

        // Answered, the next dictation asks nothing.
        meldingen.clear();
        // The request counts run 1, 1, 2, 3 over the four presses. As this press asks nothing, no
        // doubt is carried over to the next case, whose first press expects just the failure
        // message.
        druk();
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
        EXPECT_EQ(Aantal(QStringLiteral("POST"), pad), 3u);
        ASSERT_NE(Voorstel(), nullptr);
        KlikVoorstel(QStringLiteral("Afwijzen"));
        Verwerk();
    }
}

TEST_F(Spraak, TheReviewsOutcomeOnTheCard)
{
    struct Geval {
        const char* knop;
        int kaartId;   // the chart the server used
        int tab;       // the card's tab afterwards
        size_t lijsten; // treatment lists fetched again
    };
    // Processed with a chart leads to tab 4, the foot chart. Processed with chart 0 leads to tab
    // 1, the treatments. Rejected leaves tab 0 and fetches nothing, since nothing was stored.
    const Geval gevallen[] = {
        {"Verwerken", 12, 4, 1},
        {"Verwerken", 0, 1, 1},
        {"Afwijzen", 0, 0, 0},
    };
    Maak();
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.knop) + " " + std::to_string(g.kaartId));
        // The card is shared by the cases, so it is put back to the first tab, both the strip and
        // the page. Otherwise a tab left by the case before could pass for the result.
        kaart->FTabs->ZetIndex(0);
        kaart->ToonTab(0);
        OpenMetToestemming();
        // The chart combo starts on the newest chart; show the older one.
        kaart->FVoetenkaart->cbKaarten->setCurrentIndex(1);
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"),
                        TNepAntwoord::Json(200, QByteArray(R"({"VoetenkaartId":)") + QByteArray::number(g.kaartId) +
                                                    R"(,"BehandelingId":3,"Nieuw":1,"Bijgewerkt":0,"Melding":"Verwerkt."})"));
        KlikBeh();
        KlikBeh();
        ASSERT_TRUE(WachtTot([&] { return !kaart->SpraakBezig(); }));
        // Wiped after the answer and before the choice, so the fetches counted below are those
        // caused by the outcome.
        server.WisVerzoeken();
        KlikVoorstel(U8(g.knop));
        Verwerk();
        EXPECT_EQ(Voorstel(), nullptr);
        EXPECT_EQ(kaart->FTabs->Index(), g.tab);
        EXPECT_TRUE(kaart->FPaginas[size_t(g.tab)]->isVisible());
        EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("Behandeling")), g.lijsten);
        EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("dossier/KlantHistorie")), g.lijsten);
        if (g.kaartId > 0) {
            EXPECT_EQ(kaart->FVoetenkaart->cbKaarten->currentText(), QStringLiteral("Voetenkaart 10-03-2026"));
        }
    }
}

TEST_F(Spraak, ADictationBelongsToTheClientItWasStartedFor)
{
    Maak();
    OpenMetToestemming();
    KlikBeh();
    ASSERT_TRUE(TSpraakOpname::Bezig());
    klok.Verder(4);
    // Opening another client stops the recording and sends it for client 5.
    kaart->Open(6);
    EXPECT_FALSE(TSpraakOpname::Bezig());
    EXPECT_EQ(kaart->FKopNaam->text(), QStringLiteral("Ria Smit"));
    ASSERT_TRUE(WachtTot([&] { return !kaart->SpraakBezig(); }));
    const QJsonObject body = LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer"));
    EXPECT_EQ(body.value(u"KlantId").toInt(), 5);
    EXPECT_EQ(body.value(u"VoetenkaartId").toInt(), 12);
    EXPECT_TRUE(VoorstelTeksten().contains(U8("Ingesproken notitie – Sean Bakker")));

    // Processed for client 5: the card, showing client 6, stays as it is.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"),
                    TNepAntwoord::Json(200, R"({"VoetenkaartId":12,"BehandelingId":3,"Nieuw":1,"Bijgewerkt":0,"Melding":"Verwerkt."})"));
    // From here the requests are those of processing. None may fetch the treatments: the result is
    // for client 5 and would say nothing about client 6 on the card.
    server.WisVerzoeken();
    KlikVoorstel(QStringLiteral("Verwerken"));
    Verwerk();
    const auto verwerk = Naar(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"));
    ASSERT_EQ(verwerk.size(), 1u);
    EXPECT_EQ(verwerk[0].Json().value(u"VoetenkaartId").toInt(), 12);
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("Behandeling")), 0u);
    EXPECT_EQ(kaart->FTabs->Index(), 0);
    EXPECT_EQ(kaart->FKopNaam->text(), QStringLiteral("Ria Smit"));

    // Reopening the same client keeps a running recording going.
    KlikBeh();
    ASSERT_TRUE(TSpraakOpname::Bezig());
    kaart->Open(6);
    EXPECT_TRUE(TSpraakOpname::Bezig());
    // A new client stops it too; client 6 has no chart of today.
    server.WisVerzoeken();
    kaart->OpenNieuw();
    EXPECT_FALSE(TSpraakOpname::Bezig());
    ASSERT_TRUE(WachtTot([&] { return !kaart->SpraakBezig(); }));
    const QJsonObject nieuw = LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer"));
    EXPECT_EQ(nieuw.value(u"KlantId").toInt(), 6);
    // The one chart of client 6 is from January, so there is none of today and 0 is sent.
    EXPECT_EQ(nieuw.value(u"VoetenkaartId").toInt(), 0);
    EXPECT_TRUE(VoorstelTeksten().contains(U8("Ingesproken notitie – Ria Smit")));
}

// Today's chart is asked for when the recording is sent, and again for the
// review: a chart made meanwhile is used, so the server makes no second one.
TEST_F(Spraak, TodaysChartIsAskedForWhenTheRecordingIsSent)
{
    // No chart of today to begin with, so one can be made at a chosen moment. The test does this
    // twice: during the recording, and while the server is working on it.
    server.ZetEntiteiten(QStringLiteral("Voetenkaart"), {KaartJson(11, 5, "2026-02-01"), KaartJson(14, 6, "2026-01-05")});
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk"),
                    TNepAntwoord::Json(200, R"({"VoetenkaartId":0,"BehandelingId":3,"Nieuw":1,"Bijgewerkt":0,"Melding":"Verwerkt."})"));
    Maak();
    OpenMetToestemming();
    // Finds the number of today's chart in the server's own store, 0 if there is none. The number
    // is given out by the server, so the test cannot know it beforehand.
    auto vanVandaag = [&] {
        int id = 0;
        for (const QJsonObject& k : server.Entiteiten(QStringLiteral("Voetenkaart")))
            if (k.value(u"Datum").toString().startsWith(QStringLiteral("2026-03-10")))
                id = k.value(u"Id").toInt();
        return id;
    };
    KlikBeh();
    ASSERT_TRUE(TSpraakOpname::Bezig());
    klok.Verder(3);
    // Made after the recording started but before it is sent. Had the chart been looked up at the
    // start, the request would carry 0.
    QTest::mouseClick(kaart->FVoetenkaart->FKnopNieuw, Qt::LeftButton);
    const int gemaakt = vanVandaag();
    ASSERT_GT(gemaakt, 0) << meldingen.join(u'|').toStdString();
    KlikBeh();
    ASSERT_TRUE(WachtTot([&] { return !kaart->SpraakBezig(); }));
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer")).value(u"KlantId").toInt(), 5);
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer")).value(u"VoetenkaartId").toInt(), gemaakt);
    KlikVoorstel(QStringLiteral("Verwerken"));
    Verwerk();
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk")).value(u"VoetenkaartId").toInt(), gemaakt);

    // Made while the server works the recording out: the review takes it.
    server.ZetEntiteiten(QStringLiteral("Voetenkaart"), {KaartJson(11, 5, "2026-02-01")});
    // The store was just put back to the old chart alone; opening the client again makes the card
    // forget the one made in the first half.
    kaart->Open(5);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer"), [] {
        TNepAntwoord a = TNepAntwoord::Json(200, kVoorstel);
        a.VertragingMs = 400;
        return a;
    }());
    server.WisVerzoeken();
    KlikBeh();
    ASSERT_TRUE(TSpraakOpname::Bezig());
    klok.Verder(2);
    KlikBeh();
    ASSERT_TRUE(kaart->SpraakBezig());
    // Made in the 400 ms before the answer. The recording left with chart 0, and the review still
    // has to send the new number when it is processed.
    QTest::mouseClick(kaart->FVoetenkaart->FKnopNieuw, Qt::LeftButton);
    const int later = vanVandaag();
    ASSERT_GT(later, 0);
    ASSERT_TRUE(WachtTot([&] { return !kaart->SpraakBezig(); }));
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer")).value(u"VoetenkaartId").toInt(), 0);
    KlikVoorstel(QStringLiteral("Verwerken"));
    Verwerk();
    EXPECT_EQ(LaatsteBody(QStringLiteral("POST"), QStringLiteral("spraak/Verwerk")).value(u"VoetenkaartId").toInt(), later);
}

TEST_F(Spraak, NothingOutlivesTheCard)
{
    Maak();
    OpenMetToestemming();
    // A running recording is thrown away with the card.
    KlikBeh();
    ASSERT_TRUE(TSpraakOpname::Bezig());
    // The count of closings is taken beforehand, so the check says that losing the card closes the
    // recorder exactly once more, not just that it is closed.
    const int gesloten = Nep()->Gesloten;
    kaart.reset();
    Verwerk();
    EXPECT_FALSE(TSpraakOpname::Bezig());
    EXPECT_EQ(Nep()->Gesloten, gesloten + 1);
    // Unlike switching to another client, destroying the card does not send what was recorded.
    EXPECT_EQ(server.Aantal(), 0u);

    // An answer that comes after the card is gone is dropped.
    Maak();
    OpenMetToestemming();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer"), [] {
        TNepAntwoord a = TNepAntwoord::Json(200, kVoorstel);
        a.VertragingMs = 300;
        return a;
    }());
    KlikBeh();
    KlikBeh();
    ASSERT_TRUE(kaart->SpraakBezig());
    // The card is destroyed with its request still under way. The answer, 300 ms later, must not
    // reach the card that is gone or open a review in the window that remains.
    kaart.reset();
    ASSERT_TRUE(WachtTot([&] { return Aantal(QStringLiteral("POST"), QStringLiteral("spraak/Transcribeer")) == 1; }));
    // First the request must have arrived, then everything has to fall silent. Without the second
    // wait the checks could run before the late answer comes in, and would pass without having
    // tested it.
    ASSERT_TRUE(KvlWachtTotStil());
    Verwerk();
    EXPECT_EQ(Voorstel(), nullptr);
    EXPECT_TRUE(meldingen.isEmpty());
}

} // namespace
