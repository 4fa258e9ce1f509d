// The page frame, notes, intake questionnaires and documents of the client
// card, against the fake server through the real transport.

#include "DossierOmgeving.h"
#include "uFmxKlantKaart.h"
#include "uJsonSchrijver.h"
#include "uKvlRapport.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfView>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

// A JSON text as a JSON string: what a service answers for a text.
QByteArray AlsTekst(const char* json)
{
    // Gequoot turns the JSON into one quoted and escaped string, so [{"id":5}] travels as
    // "[{\"id\":5}]". The receiver has to unpack the string first and then parse its content.
    return TJsonSchrijver::Gequoot(QString::fromUtf8(json)).toUtf8();
}

// ---------- the frame ----------

class Frame : public DossierTest {};

// A handler may clear the button bar it was called from. The clicked button must then vanish from
// view at once but stay allocated until its handler has returned, or the click would end in freed
// memory. The QPointers show both moments, as they turn null when the object is deleted.
TEST_F(Frame, ButtonsClearedInAHandlerAreGoneAtOnceAndFreedAfterIt)
{
    QPointer<TIosScherm> s = new TIosScherm(&vorm, QStringLiteral("Proef"));
    s->Venster()->layout()->activate();
    EXPECT_EQ(s->Knoppen()->height(), 0);
    QPointer<QPushButton> oud;
    QPointer<QPushButton> nieuw;
    oud = s->Knop(QStringLiteral("Eerste"), [&] {
        s->WisKnoppen();
        nieuw = s->Knop(QStringLiteral("Nieuw"), {}, 1);
        EXPECT_TRUE(oud);          // still there while its handler runs
        EXPECT_TRUE(oud->isHidden());
    }, 0);
    // Both buttons are given 0 as last argument and share one row, which the height of 50 below
    // confirms.
    s->Knop(QStringLiteral("Tweede"), {}, 0);
    s->Venster()->layout()->activate();
    s->Knoppen()->parentWidget()->layout()->activate();
    EXPECT_EQ(KvlHoogteVan(s->Knoppen()), 50);
    // 1400 wide: the card 8 in on both sides, the button area 8 in again.
    EXPECT_EQ(s->Knoppen()->width(), 1368);
    // Two buttons halve the 1368: 684 each, less 4 at both sides, is 676. Vertically, 44 plus 3
    // above and 3 below makes the row's 50.
    EXPECT_EQ(oud->geometry(), QRect(4, 3, 676, 44));

    // mouseClick delivers the click directly, so the handler and the checks inside it have run
    // when this returns.
    QTest::mouseClick(oud, Qt::LeftButton);
    EXPECT_EQ(Knoppen(s), QStringList{QStringLiteral("Nieuw")});
    EXPECT_EQ(KvlHoogteVan(s->Knoppen()), 50);
    // Alone in its row the new button gets 1368 - 8 = 1360. Its last argument is 1, yet it sits at
    // the top: the emptied row 0 takes no height.
    EXPECT_EQ(nieuw->geometry(), QRect(4, 3, 1360, 44));
    // Deferred deletes wait for an event loop to regain control, which does not happen inside the
    // test body, so they are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(oud);

    // The overlay takes the clicks meant for what lies beneath it.
    EXPECT_EQ(s->Venster()->geometry(), vorm.rect());
    // Closing follows the same two steps as the buttons: hidden at once, freed with the deferred
    // deletes. Code that called Sluit can therefore still finish on the object.
    s->Sluit();
    EXPECT_TRUE(s->Venster()->isHidden());
    EXPECT_TRUE(s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(s);
    EXPECT_TRUE(vorm.findChildren<TKvlDimLaag*>().isEmpty());
}

// Before the first layout the width is the form's width less 16: 1400 gives 1384. For 150 that
// would be 134, and the result is 200 instead, so there is a lower bound.
TEST_F(Frame, WidthFollowsTheFormUntilTheContentIsLaidOut)
{
    QWidget smal;
    smal.resize(150, 400);
    TKvlDock::Van(&smal);
    TIosScherm s(&smal, QStringLiteral("Smal"));
    EXPECT_DOUBLE_EQ(s.Breedte(), 200);
    TIosScherm breed(&vorm, QStringLiteral("Breed"));
    EXPECT_DOUBLE_EQ(breed.Breedte(), 1384);
}

// ---------- notes ----------

class Notities : public DossierTest {
protected:
    // Note 1 is open with both flags, note 2 has the same flags but is handled, note 3 is open
    // without flags, and note 4 belongs to client 6 and must stay out of the list. The ASSERT at
    // the end also protects the tests: after a fatal failure in SetUp gtest does not run the test
    // body.
    void SetUp() override
    {
        DossierTest::SetUp();
        server.ZetEntiteiten(QStringLiteral("KlantNotitie"),
                             {J(R"j({"Id":1,"Klant@xdata.ref":"Klant(5)","Datum":"2026-03-01T09:15:00","Tekst":" Allergisch voor latex ",
                                     "ToonBijAfspraak":true,"ToonInKassa":true,"Afgehandeld":false,"Door":"Ans de Vries"})j"),
                              J(R"j({"Id":2,"Klant@xdata.ref":"Klant(5)","Datum":"2026-03-05T16:00:00","Tekst":"Belt terug",
                                     "ToonBijAfspraak":true,"ToonInKassa":true,"Afgehandeld":true,"Door":null})j"),
                              J(R"j({"Id":3,"Klant@xdata.ref":"Klant(5)","Datum":"2026-03-08T10:00:00","Tekst":"Nieuwe schoenen",
                                     "ToonBijAfspraak":false,"ToonInKassa":false,"Afgehandeld":false})j"),
                              J(R"j({"Id":4,"Klant@xdata.ref":"Klant(6)","Datum":"2026-03-08T10:00:00","Tekst":"Andere klant",
                                     "ToonBijAfspraak":false,"ToonInKassa":false,"Afgehandeld":false})j")});
        Maak();
        Open();
        Tik(kaart->FKnopNotities);
        p = kaart->Notities();
        ASSERT_NE(p, nullptr);
    }
    // Asked again on each use, because Scherm() becomes null once the notes are closed.
    TIosScherm* S() const { return p->Scherm(); }
    // Borrowed from the card, so the fixture does not delete it.
    TIosNotities* p = nullptr;
};

// The order is asked of the server: Afgehandeld ascending puts false before true, and within that
// the newest date comes first. So the handled note of 5 March ends below the open one of 1 March.
TEST_F(Notities, TheListShowsOpenNotesFirstWithTheirFlags)
{
    EXPECT_EQ(S()->Titel()->text(), QStringLiteral("Notities – Sean Bakker"));
    const auto v = Naar(QStringLiteral("GET"), QStringLiteral("KlantNotitie"));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("$filter")), QStringLiteral("Klant/Id eq 5"));
    EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("$orderby")), QStringLiteral("Afgehandeld,Datum desc"));
    // The stored blanks around the text of note 1 are trimmed for display only. A missing name, as
    // in note 3, and a null one, as in note 2, both leave out the separator. Note 2 has both flags
    // stored, but once handled it shows "Afgehandeld" in their place.
    EXPECT_EQ(Blokken(S()), (QStringList{U8("08-03-2026 10:00\r\nNieuwe schoenen"),
                                         U8("01-03-2026 09:15  ·  Ans de Vries\r\nAllergisch voor latex\r\n[bij afspraak] [in de kassa]"),
                                         U8("05-03-2026 16:00\r\nBelt terug\r\nAfgehandeld")}));
    const auto b = BlokVlakken(S());
    // The fill follows the state: one for a plain open note, one for an open note with flags, one
    // for a handled note. Handled goes before flags, as note 2 has both.
    EXPECT_EQ(b[0]->Vulling(), 0xFFFFFFFFu);
    EXPECT_EQ(b[1]->Vulling(), 0xFFFFF6DCu);
    EXPECT_EQ(b[2]->Vulling(), 0xFFF1F2F4u);
    EXPECT_EQ(Knoppen(S()), (QStringList{QStringLiteral("+ Nieuwe notitie"), QStringLiteral("Sluiten")}));
}

// From the keyboard alone: each view starts in its first control (the
// newest note, the new note's text), Esc goes back from the edit view to
// the list and closes the list, and nothing is written on the way.
TEST_F(Notities, EachViewStartsInItsFirstControlAndEscGoesBack)
{
    // Qt reports a focus widget only while a window of the application is active, so the checks on
    // focusWidget() would fail without this.
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    Verwerk();
    ASSERT_EQ(BlokVlakken(S()).size(), 3u);
    EXPECT_EQ(QApplication::focusWidget(), BlokVlakken(S())[0]) << "the newest note";

    Klik(S(), QStringLiteral("+ Nieuwe notitie"));
    Verwerk();
    ASSERT_EQ(Teksten(S()).value(0), QStringLiteral("Nieuwe notitie"));
    EXPECT_EQ(QApplication::focusWidget(), p->FMemo);
    // The keys go to whatever has the focus and not straight to the memo, so the test also proves
    // that typing works without a mouse click.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Belt om 9 uur"));
    EXPECT_EQ(p->FMemo->toPlainText(), QStringLiteral("Belt om 9 uur"));

    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Verwerk();
    EXPECT_EQ(Knoppen(S()), (QStringList{QStringLiteral("+ Nieuwe notitie"), QStringLiteral("Sluiten")}));
    ASSERT_EQ(BlokVlakken(S()).size(), 3u);
    EXPECT_EQ(QApplication::focusWidget(), BlokVlakken(S())[0]);

    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Verwerk();
    EXPECT_EQ(p->Scherm(), nullptr) << "Esc closed the notes";
    // The typed text is dropped by Esc. Going over the recorded requests proves that no POST, PUT
    // or DELETE was sent for it.
    for (const TOpgenomenVerzoek& v : server.Verzoeken())
        EXPECT_EQ(v.Methode, QStringLiteral("GET")) << v.Pad.toStdString();
}

// Follows a new note from its defaults through the refused empty text and the length limit to the
// posted body, and then checks what the screen fetches afterwards.
TEST_F(Notities, ANewNoteIsPostedTrimmedWithTheClientAndTheBannerRefreshes)
{
    Klik(S(), QStringLiteral("+ Nieuwe notitie"));
    Verwerk();
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("Klant(5)")), 1u);
    EXPECT_EQ(Teksten(S()).value(0), QStringLiteral("Nieuwe notitie"));
    EXPECT_TRUE(p->FChkAfspraak->isChecked());
    EXPECT_FALSE(p->FChkKassa->isChecked());
    EXPECT_TRUE(p->FChkAf->isHidden());
    EXPECT_EQ(Knoppen(S()), (QStringList{QStringLiteral("Opslaan"), QStringLiteral("Terug")}));

    // Text of only spaces and line breaks counts as empty: the message appears and nothing is
    // posted.
    p->FMemo->setPlainText(QStringLiteral("  \n \n"));
    Klik(S(), QStringLiteral("Opslaan"));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Vul eerst een tekst in.")});
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("KlantNotitie")), 0u);

    // A new note is cut at 2000 characters even when the text is set in one go: 2100 go in and
    // 2000 remain.
    p->FMemo->setPlainText(QString(2100, QLatin1Char('a')));
    EXPECT_EQ(p->FMemo->toPlainText().size(), 2000);
    p->FMemo->setPlainText(QStringLiteral("  Wil om 9 uur komen \n"));
    Vink(p->FChkKassa);
    EXPECT_TRUE(p->FChkKassa->isChecked()) << p->FChkKassa->geometry().width() << "x" << p->FChkKassa->geometry().height()
                                           << " visible " << p->FChkKassa->isVisible();
    // Forgetting the earlier requests makes the counts below cover just what this save causes.
    server.WisVerzoeken();
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    const QJsonObject b = Body(QStringLiteral("KlantNotitie"));
    EXPECT_EQ(b.value(u"Tekst").toString(), QStringLiteral("Wil om 9 uur komen"));
    EXPECT_EQ(b.value(u"Klant@xdata.ref").toString(), QStringLiteral("Klant(5)"));
    EXPECT_EQ(b.value(u"Door").toString(), QStringLiteral("Ans de Vries"));
    // Only the start is compared, so a fraction or zone behind the seconds does not matter.
    EXPECT_TRUE(b.value(u"Datum").toString().startsWith(QStringLiteral("2026-03-10T11:30:00"))) << b.value(u"Datum").toString().toStdString();
    EXPECT_TRUE(b.value(u"ToonBijAfspraak").toBool());
    EXPECT_TRUE(b.value(u"ToonInKassa").toBool());
    EXPECT_FALSE(b.value(u"Afgehandeld").toBool());
    // Back in the list, fetched anew, and the banner asked again.
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("KlantNotitie")), 1u);
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje")), 1u);
    // The three notes of the set-up plus the new one.
    EXPECT_EQ(Blokken(S()).size(), 4);
}

// Blocks are addressed by their place in the sorted list, not by id: index 1 is note 1 and index 0
// is note 3.
TEST_F(Notities, AStoredNoteIsPutAndDeletedOnlyAfterYes)
{
    KlikBlok(S(), 1);
    Verwerk();
    EXPECT_EQ(Teksten(S()).value(0), QStringLiteral("Notitie van 01-03-2026 09:15"));
    EXPECT_FALSE(p->FChkAf->isHidden());
    EXPECT_EQ(Knoppen(S()), (QStringList{QStringLiteral("Opslaan"), QStringLiteral("Verwijderen"), QStringLiteral("Terug")}));
    Vink(p->FChkAf);
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    const auto put = Naar(QStringLiteral("PUT"), QStringLiteral("KlantNotitie(1)"));
    ASSERT_EQ(put.size(), 1u);
    EXPECT_TRUE(put[0].Json().value(u"Afgehandeld").toBool());
    // the show flags stay as they were stored
    EXPECT_TRUE(put[0].Json().value(u"ToonBijAfspraak").toBool());
    EXPECT_TRUE(put[0].Json().value(u"ToonInKassa").toBool());
    // the text untouched goes back as it was stored, blanks and all
    EXPECT_EQ(put[0].Json().value(u"Tekst").toString(), QStringLiteral(" Allergisch voor latex "));

    // Note 1 is handled by now and has moved down; note 3 is still the newest open note, so it
    // stays at index 0.
    KlikBlok(S(), 0);
    Verwerk();
    // With "no" as the answer the edit view stays open, which is why the same button can be
    // clicked again after switching to "yes".
    ja = false;
    Klik(S(), QStringLiteral("Verwijderen"));
    EXPECT_EQ(meldingen.value(0), QStringLiteral("Deze notitie verwijderen?"));
    EXPECT_EQ(Aantal(QStringLiteral("DELETE"), QStringLiteral("KlantNotitie(3)")), 0u);
    ja = true;
    Klik(S(), QStringLiteral("Verwijderen"));
    Verwerk();
    EXPECT_EQ(Aantal(QStringLiteral("DELETE"), QStringLiteral("KlantNotitie(3)")), 1u);
    EXPECT_EQ(Blokken(S()).size(), 2);
}

// Another desk saves the note between this desk's opening and saving it:
// its text stays when this desk only ticks "Tonen bij het afrekenen"; both
// changing the text is asked, and "Nee" sends nothing and keeps the text.
TEST_F(Notities, ASaveKeepsWhatAnotherDeskChangedMeanwhile)
{
    // Writes the new text straight into the server's store for note 3, without a request. This
    // desk thus keeps the copy it fetched on opening, as it would when a colleague saves in
    // between.
    const auto andereBalie = [&](const QJsonValue& tekst) {
        std::vector<QJsonObject> alle = server.Entiteiten(QStringLiteral("KlantNotitie"));
        for (QJsonObject& o : alle)
            if (o.value(u"Id").toInt() == 3)
                o.insert(u"Tekst", tekst);
        server.ZetEntiteiten(QStringLiteral("KlantNotitie"), alle);
    };
    KlikBlok(S(), 0);
    Verwerk();
    // The order matters: the change must come after this desk has opened the note and before it
    // saves, or there is no difference to merge.
    andereBalie(QStringLiteral("Nieuwe schoenen, maat 42"));
    Vink(p->FChkKassa);
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    // The other desk changed just the text and this desk just the flag. The saved note has both
    // changes, and no question was asked since no field was changed on two sides.
    QJsonObject n = server.Entiteit(QStringLiteral("KlantNotitie"), 3);
    EXPECT_EQ(n.value(u"Tekst").toString(), QStringLiteral("Nieuwe schoenen, maat 42"));
    EXPECT_TRUE(n.value(u"ToonInKassa").toBool());
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();

    KlikBlok(S(), 0);
    Verwerk();
    andereBalie(QStringLiteral("Schoenen besteld"));
    // Selecting and typing replaces the text the way a user does, so the memo counts as edited.
    p->FMemo->selectAll();
    QTest::keyClicks(p->FMemo, QStringLiteral("Nieuwe schoenen, maat 43"));
    // Three versions now exist: "maat 42" as opened, "Schoenen besteld" on the server and "maat
    // 43" typed here. The question has to name the field and quote the last two, so that the user
    // can choose.
    ja = false;
    server.WisVerzoeken();
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("Tekst van de notitie"))) << meldingen[0].toStdString();
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("Schoenen besteld")));
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("Nieuwe schoenen, maat 43")));
    EXPECT_EQ(Aantal(QStringLiteral("PUT"), QStringLiteral("KlantNotitie(3)")), 0u);
    EXPECT_EQ(p->FMemo->toPlainText(), QStringLiteral("Nieuwe schoenen, maat 43"));
    EXPECT_EQ(server.Entiteit(QStringLiteral("KlantNotitie"), 3).value(u"Tekst").toString(), QStringLiteral("Schoenen besteld"));
    // The edit view was left as it was, so saving again asks again; this time "yes" lets this
    // desk's text replace the other one.
    ja = true;
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    EXPECT_EQ(server.Entiteit(QStringLiteral("KlantNotitie"), 3).value(u"Tekst").toString(),
              QStringLiteral("Nieuwe schoenen, maat 43"));
}

// A stored note over the typing limit is shown and saved whole; only typing
// that would make it longer is refused, wherever the cursor stands.
TEST_F(Notities, ALongStoredNoteStaysWholeAndOnlyGrowingIsRefused)
{
    QString lang;
    // A line is 27 characters with its line break, so 93 lines make 2511, the first total to reach
    // 2500. Cutting at 2499 and adding a full stop gives exactly 2500, well over the 2000 allowed
    // for a new note.
    for (int i = 1; lang.size() < 2500; ++i)
        lang += QStringLiteral("Regel %1: voetverzorging.\n").arg(i, 3, 10, QLatin1Char('0'));
    lang = lang.left(2499) + QLatin1Char('.');
    ASSERT_EQ(lang.size(), 2500);
    QJsonObject n = J(R"j({"Id":9,"Klant@xdata.ref":"Klant(5)","Datum":"2026-03-09T08:00:00",
                          "ToonBijAfspraak":true,"ToonInKassa":false,"Afgehandeld":false})j");
    n.insert(QStringLiteral("Tekst"), lang);
    server.ZetEntiteiten(QStringLiteral("KlantNotitie"), {n});
    // The store was replaced after the list had been fetched, so the notes are shown again to pick
    // up note 9.
    p->Toon(5, QStringLiteral("Sean Bakker"));
    Verwerk();
    KlikBlok(S(), 0);
    Verwerk();
    QPlainTextEdit* m = p->FMemo;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->toPlainText(), lang);

    // textCursor() returns a copy; moving it has no effect until it is set back on the memo.
    auto zet = [m](int pos) {
        QTextCursor c = m->textCursor();
        c.setPosition(pos);
        m->setTextCursor(c);
    };
    m->setFocus();
    zet(int(lang.size()));
    QTest::keyClicks(m, QStringLiteral("xy"));
    EXPECT_EQ(m->toPlainText(), lang);
    zet(10);
    QTest::keyClicks(m, QStringLiteral("z"));
    EXPECT_EQ(m->toPlainText(), lang);
    // A refused key must not move the cursor either, or the next edit would land in the wrong
    // place.
    EXPECT_EQ(m->textCursor().position(), 10);
    // Taking out three lets three come back, no more.
    QTest::keyClick(m, Qt::Key_Backspace);
    QTest::keyClick(m, Qt::Key_Backspace);
    QTest::keyClick(m, Qt::Key_Backspace);
    QTest::keyClicks(m, QStringLiteral("abcd"));
    const QString verwacht = lang.left(7) + QStringLiteral("abc") + lang.mid(10);
    EXPECT_EQ(m->toPlainText(), verwacht);

    Vink(p->FChkAf);
    server.WisVerzoeken();
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    const auto put = Naar(QStringLiteral("PUT"), QStringLiteral("KlantNotitie(9)"));
    ASSERT_EQ(put.size(), 1u) << meldingen.join(u'|').toStdString();
    // Typed in, it goes with CR LF line breaks, as the practice's texts are stored.
    EXPECT_EQ(put[0].Json().value(u"Tekst").toString(), QString(verwacht).replace(u'\n', QStringLiteral("\r\n")));
    EXPECT_TRUE(put[0].Json().value(u"Afgehandeld").toBool());
}

// After a refused POST the user must not lose the text: the edit view, its title and the memo
// stay. Leaving with Terug afterwards drops the note.
TEST_F(Notities, AFailedSaveKeepsTheEditViewAndANewNoteGoesWithTerug)
{
    Klik(S(), QStringLiteral("+ Nieuwe notitie"));
    Verwerk();
    p->FMemo->setPlainText(QStringLiteral("Eerst bellen"));
    Faal(QStringLiteral("POST"), QStringLiteral("KlantNotitie"), QStringLiteral("Tekst te lang"));
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    EXPECT_TRUE(meldingen.back().startsWith(QStringLiteral("Opslaan mislukt: ")));
    EXPECT_TRUE(meldingen.back().contains(QStringLiteral("Tekst te lang")));
    ASSERT_NE(p->FMemo, nullptr);
    EXPECT_EQ(p->FMemo->toPlainText(), QStringLiteral("Eerst bellen"));
    EXPECT_EQ(Teksten(S()).value(0), QStringLiteral("Nieuwe notitie"));
    Klik(S(), QStringLiteral("Terug"));
    Verwerk();
    EXPECT_EQ(Blokken(S()).size(), 3);
    // The new note must not be taken for a stored one with id 0 and sent as an update.
    EXPECT_EQ(Aantal(QStringLiteral("PUT"), QStringLiteral("KlantNotitie(0)")), 0u);

    Klik(S(), QStringLiteral("Sluiten"));
    Verwerk();
    EXPECT_EQ(p->Scherm(), nullptr);
    EXPECT_TRUE(vorm.findChildren<TKvlDimLaag*>().isEmpty());
}

// ---------- intake ----------

class Intake : public DossierTest {
protected:
    // The two submissions differ in the case of their status: "ingevuld" and "Ingevuld". The
    // inactive form has the lowest Volgorde, so it would come first in a choice list if it were
    // not filtered out.
    void SetUp() override
    {
        DossierTest::SetUp();
        Waarde(QStringLiteral("GET"), QStringLiteral("klantdossier/IntakeInzendingen"),
               R"j([{"Id":40,"FormulierId":2,"FormulierNaam":"Intake nieuwe klant","Status":"ingevuld",
                     "IngevuldOp":"2026-03-02T10:00:00","IngevuldDoor":"klant",
                     "Antwoorden":"[{\"vraag\":\"Algemeen\",\"kop\":true},{\"vraag\":\"Medicatie\",\"antwoord\":\"\"}]"},
                    {"Id":41,"FormulierId":3,"FormulierNaam":"Diabetesvragen","Status":"Ingevuld",
                     "VerstuurdOp":"2026-03-04T08:00:00","HerinneringOp":"2026-03-07T08:00:00"}])j");
        server.ZetEntiteiten(QStringLiteral("IntakeFormulier"),
                             {J(R"j({"Id":2,"Naam":"Intake nieuwe klant","Actief":true,"Volgorde":1})j"),
                              J(R"j({"Id":3,"Naam":"Diabetesvragen","Actief":true,"Volgorde":2})j"),
                              J(R"j({"Id":4,"Naam":"Oud formulier","Actief":false,"Volgorde":0})j")});
        Maak();
        Open();
        Tik(kaart->FKnopIntake);
        p = kaart->Intake();
        ASSERT_NE(p, nullptr);
    }
    TIosScherm* S() const { return p->Scherm(); }
    TIosIntake* p = nullptr;
};

// The status is compared with its case: 40 has "ingevuld" and shows as filled in, while 41 has
// "Ingevuld" and shows as waiting for the client.
TEST_F(Intake, TheListReadsTheExactStatus)
{
    EXPECT_EQ(S()->Titel()->text(), QStringLiteral("Intake – Sean Bakker"));
    EXPECT_EQ(Blokken(S()), (QStringList{U8("Intake nieuwe klant\r\nIngevuld 02-03-2026 10:00 door klant"),
                                         U8("Diabetesvragen\r\nWacht op de klant – verstuurd 04-03-2026 08:00\r\nHerinnering "
                                            "07-03-2026 08:00")}));
    EXPECT_EQ(BlokVlakken(S())[1]->Vulling(), 0xFFFFF6DCu);
    EXPECT_EQ(Knoppen(S()), (QStringList{QStringLiteral("Per mail versturen"), QStringLiteral("Samen invullen"),
                                         QStringLiteral("Sluiten")}));

    KlikBlok(S(), 0);
    Verwerk();
    // In the detail view a heading is put in capitals and an empty answer shows as "-", so an
    // unanswered question remains visible.
    EXPECT_EQ(Teksten(S()), (QStringList{QStringLiteral("Intake nieuwe klant"), QStringLiteral("Ingevuld 02-03-2026 10:00 door klant"),
                                         QStringLiteral("ALGEMEEN\r\n\r\nMedicatie\r\n   -")}));
    Klik(S(), QStringLiteral("Terug"));
    Verwerk();
    // One fetch on opening and one on coming back: Terug does not reuse the old list.
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("klantdossier/IntakeInzendingen")), 2u);
}

// The list holds ten items: a heading, eight questions and the loose text "los". The heading gives
// a label without a field and the loose text is skipped, so eight fields remain. A question
// without a kind becomes "open", "SCHAAL" is read in lower case, and the unknown kind "iets" gets
// a plain input line.
TEST_F(Intake, EveryKindOfQuestionSendsItsAnswerAsBytes)
{
    Waarde(QStringLiteral("GET"), QStringLiteral("klantdossier/IntakeVragen"),
           AlsTekst(R"([{"id":1,"tekst":"Algemeen","soort":"kop"},{"id":2,"tekst":"Naam","verplicht":true,"toelichting":"Zoals in het paspoort"},)"
                    R"({"id":3,"tekst":"Klachten","soort":"tekst"},{"id":4,"tekst":"Diabetes?","soort":"janee"},)"
                    R"({"id":5,"tekst":"Schoenmaat","soort":"keuze","opties":["38","39"]},{"id":6,"tekst":"Pijn","soort":"SCHAAL"},)"
                    R"({"id":7,"tekst":"Aandoeningen","soort":"meerkeuze","opties":["Diabetes","Reuma","Jicht"]},)"
                    R"({"id":8,"tekst":"Leeg","soort":"meerkeuze"},"los",{"id":9,"tekst":"Postcode","soort":"iets"}])"));
    Waarde(QStringLiteral("POST"), QStringLiteral("klantdossier/IntakeInvullen"), "77");
    Klik(S(), QStringLiteral("Samen invullen"));
    Verwerk();
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("IntakeFormulier")).back().RuweQuery.contains(QStringLiteral("Actief")), true);
    EXPECT_EQ(Blokken(S()), (QStringList{QStringLiteral("Intake nieuwe klant"), QStringLiteral("Diabetesvragen")}));
    EXPECT_EQ(Teksten(S()).value(0), QStringLiteral("Welk formulier vul je samen in?"));
    KlikBlok(S(), 0);
    Verwerk();
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("klantdossier/IntakeVragen")).back().QueryWaarde(QStringLiteral("FormulierId")),
              QStringLiteral("2"));
    EXPECT_EQ(Teksten(S()).mid(0, 4), (QStringList{QStringLiteral("Vragen met * zijn verplicht."), QStringLiteral("Algemeen"),
                                                   QStringLiteral("Naam *"), QStringLiteral("Zoals in het paspoort")}));
    const auto& v = p->Velden();
    ASSERT_EQ(v.size(), 8u);
    const QStringList soorten{QStringLiteral("open"), QStringLiteral("tekst"), QStringLiteral("janee"), QStringLiteral("keuze"),
                              QStringLiteral("schaal"), QStringLiteral("meerkeuze"), QStringLiteral("meerkeuze"), QStringLiteral("iets")};
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(v[i].Soort, soorten[int(i)]) << i;
    ASSERT_NE(qobject_cast<QLineEdit*>(v[0].Ctrl), nullptr);
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(v[1].Ctrl), nullptr);
    auto* janee = qobject_cast<QComboBox*>(v[2].Ctrl);
    auto* schaal = qobject_cast<QComboBox*>(v[4].Ctrl);
    ASSERT_NE(janee, nullptr);
    ASSERT_NE(schaal, nullptr);
    // The first entry stands for no answer, followed by Ja and Nee; index 1 is thus sent as "Ja".
    EXPECT_EQ(janee->count(), 3);
    // On the scale, index and figure agree: entry 10 reads "10", and index 7 chosen below is sent
    // as "7".
    EXPECT_EQ(schaal->count(), 11);
    EXPECT_EQ(schaal->itemText(10), QStringLiteral("10"));
    ASSERT_EQ(v[5].Checks.size(), 3u);
    EXPECT_TRUE(v[6].Checks.empty());
    ASSERT_NE(qobject_cast<QLineEdit*>(v[7].Ctrl), nullptr);

    qobject_cast<QLineEdit*>(v[0].Ctrl)->setText(U8("René"));
    qobject_cast<QPlainTextEdit*>(v[1].Ctrl)->setPlainText(QStringLiteral(" eelt\n"));
    janee->setCurrentIndex(1);
    schaal->setCurrentIndex(7);
    // Ticked in reverse on purpose: the answer still lists Diabetes before Reuma, since the boxes
    // are read in the order of the options.
    v[5].Checks[1]->setChecked(true);
    v[5].Checks[0]->setChecked(true);
    server.WisVerzoeken();
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    const QJsonObject b = Body(QStringLiteral("klantdossier/IntakeInvullen"));
    EXPECT_EQ(b.value(u"KlantId").toInt(), 5);
    EXPECT_EQ(b.value(u"FormulierId").toInt(), 2);
    EXPECT_EQ(b.value(u"InzendingId").toInt(), 0);
    // The memo's answer with CR LF line breaks, as the practice's texts are stored.
    EXPECT_EQ(b.value(u"Antwoorden").toString(),
              QStringLiteral(R"({"2":"Ren\u00E9","3":" eelt\u000D\u000A","4":"Ja","5":"","6":"7","7":["Diabetes","Reuma"],"8":[],"9":""})"));
    EXPECT_EQ(meldingen.back(), QStringLiteral("De intake is opgeslagen."));
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("klantdossier/IntakeInzendingen")), 1u);
}

// Filling in a waiting submission must complete that submission: InzendingId is 41 here, where a
// newly started form sends 0. The form number 3 comes from the submission as well, so no form has
// to be chosen.
TEST_F(Intake, AWaitingSubmissionIsFilledInUnderItsOwnId)
{
    Waarde(QStringLiteral("GET"), QStringLiteral("klantdossier/IntakeVragen"), AlsTekst(R"([{"id":5,"tekst":"Naam"}])"));
    Waarde(QStringLiteral("POST"), QStringLiteral("klantdossier/IntakeInvullen"), "41");
    ja = false;
    KlikBlok(S(), 1);
    Verwerk();
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Deze vragenlijst is nog niet ingevuld. Nu samen invullen?")});
    // Declining stops before the questions are fetched.
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("klantdossier/IntakeVragen")), 0u);
    ja = true;
    KlikBlok(S(), 1);
    Verwerk();
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("klantdossier/IntakeVragen")).back().QueryWaarde(QStringLiteral("FormulierId")),
              QStringLiteral("3"));
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    EXPECT_EQ(Body(QStringLiteral("klantdossier/IntakeInvullen")).value(u"InzendingId").toInt(), 41);
    EXPECT_EQ(Body(QStringLiteral("klantdossier/IntakeInvullen")).value(u"Antwoorden").toString(), QStringLiteral(R"({"5":""})"));

    // A refused send keeps the screen with what was typed.
    KlikBlok(S(), 1);
    Verwerk();
    Faal(QStringLiteral("POST"), QStringLiteral("klantdossier/IntakeInvullen"), QStringLiteral("Formulier gesloten"));
    ASSERT_EQ(p->Velden().size(), 1u);
    qobject_cast<QLineEdit*>(p->Velden()[0].Ctrl)->setText(QStringLiteral("Sean"));
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    EXPECT_TRUE(meldingen.back().contains(QStringLiteral("Formulier gesloten")));
    // Here the server's text is shown without the "mislukt" wording that the notes put in front of
    // it.
    EXPECT_FALSE(meldingen.back().contains(QStringLiteral("mislukt")));
    // The field is read again after the refused send, which shows that the field on screen still
    // holds the typed name.
    ASSERT_EQ(p->Velden().size(), 1u);
    EXPECT_EQ(qobject_cast<QLineEdit*>(p->Velden()[0].Ctrl)->text(), QStringLiteral("Sean"));
}

// What the server answers to a mailing is shown as it is. An empty string therefore gives one
// empty message and not none, and after that the list is fetched a second time.
TEST_F(Intake, MailingShowsTheServersTextEvenWhenEmpty)
{
    Waarde(QStringLiteral("POST"), QStringLiteral("klantdossier/IntakeVersturen"), R"("")");
    Klik(S(), QStringLiteral("Per mail versturen"));
    Verwerk();
    EXPECT_EQ(Teksten(S()).value(0), QStringLiteral("Welk formulier wil je mailen?"));
    KlikBlok(S(), 1);
    Verwerk();
    EXPECT_EQ(Body(QStringLiteral("klantdossier/IntakeVersturen")).value(u"FormulierId").toInt(), 3);
    EXPECT_EQ(Body(QStringLiteral("klantdossier/IntakeVersturen")).value(u"KlantId").toInt(), 5);
    EXPECT_EQ(meldingen, QStringList{QString()});
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("klantdossier/IntakeInzendingen")), 2u);
    EXPECT_EQ(Knoppen(S()).value(0), QStringLiteral("Per mail versturen"));

    // With just an inactive form left the choice would be empty. The user gets the explanation,
    // and the buttons of the list are back.
    server.ZetEntiteiten(QStringLiteral("IntakeFormulier"), {J(R"j({"Id":4,"Naam":"Oud","Actief":false,"Volgorde":0})j")});
    meldingen.clear();
    Klik(S(), QStringLiteral("Samen invullen"));
    Verwerk();
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Er zijn nog geen intakeformulieren. Maak er een op de desktop bij Beheer > "
                                                    "Intakeformulieren.")});
    EXPECT_EQ(Knoppen(S()).value(0), QStringLiteral("Per mail versturen"));
}

// ---------- documents ----------

class Documenten : public DossierTest {
protected:
    // The three documents cover an extension in capitals with a description, a picture without
    // one, and a name without extension or type.
    void SetUp() override
    {
        DossierTest::SetUp();
        Waarde(QStringLiteral("GET"), QStringLiteral("klantdossier/Documenten"),
               R"j([{"Id":812,"Datum":"2026-03-02T10:00:00","Bestandsnaam":"Brief.PDF","MimeType":"application/pdf","Grootte":500,
                     "Omschrijving":"Verwijsbrief huisarts","Door":"Ans de Vries"},
                    {"Id":813,"Datum":"2026-03-03T11:00:00","Bestandsnaam":"Foto.JPG","MimeType":"image/jpeg","Grootte":2621440,
                     "Omschrijving":"","Door":""},
                    {"Id":814,"Datum":"2026-03-04T12:00:00","Bestandsnaam":"scan","MimeType":"","Grootte":1048576,
                     "Omschrijving":"","Door":""}])j");
        Maak();
        Open();
        Tik(kaart->FKnopDocumenten);
        p = kaart->Documenten();
        ASSERT_NE(p, nullptr);
    }
    static QByteArray Beeld(int b, int h)
    {
        QImage beeld(b, h, QImage::Format_RGB32);
        beeld.fill(Qt::blue);
        QByteArray uit;
        QBuffer buf(&uit);
        buf.open(QIODevice::WriteOnly);
        beeld.save(&buf, "JPG");
        return uit;
    }
    static QByteArray Pdf()
    {
        QByteArray uit;
        QBuffer buf(&uit);
        buf.open(QIODevice::WriteOnly);
        {
            QPdfWriter w(&buf);
            QPainter p(&w);
            p.drawText(100, 100, QStringLiteral("Verwijsbrief"));
        }
        return uit;
    }
    // The content service answers with one JSON string holding base64, so the quotes are part of
    // the body.
    void Inhoud(const QByteArray& bytes)
    {
        Waarde(QStringLiteral("GET"), QStringLiteral("klantdossier/DocumentInhoud"), "\"" + bytes.toBase64() + "\"");
    }
    TIosScherm* S() const { return p->Scherm(); }
    TIosDocumenten* p = nullptr;
};

// A PDF is written to disk for the viewer, so the test follows the file from opening until Terug
// has removed it, and then does the same for a document of unknown kind.
TEST_F(Documenten, ThePdfGoesThroughANamedTemporaryFileThatTerugRemoves)
{
    // Small sizes are not shown as zero: 500 bytes reads 1 kB. From there 2621440 / 1048576 = 2.5
    // gives "2,5 MB", and exactly 1048576 gives "1,0 MB". Empty descriptions and names are left
    // out with their separators.
    EXPECT_EQ(Blokken(S()), (QStringList{U8("Brief.PDF\r\nVerwijsbrief huisarts\r\n02-03-2026 10:00  ·  1 kB  ·  Ans de Vries"),
                                         U8("Foto.JPG\r\n03-03-2026 11:00  ·  2,5 MB"), U8("scan\r\n04-03-2026 12:00  ·  1,0 MB")}));
    EXPECT_EQ(Knoppen(S()), (QStringList{QStringLiteral("Bestand toevoegen..."), QStringLiteral("Sluiten")}));
    const QByteArray pdf = Pdf();
    Inhoud(pdf);
    KlikBlok(S(), 0);
    Verwerk();
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("klantdossier/DocumentInhoud")).back().QueryWaarde(QStringLiteral("Id")),
              QStringLiteral("812"));
    // The file name is built from the document's id and the extension in lower case: 812 and
    // Brief.PDF end in "-812.pdf". The stored name itself does not reach the disk.
    const QString pad = KvlPriveTempMap() + QStringLiteral("/Tolmaren-812.pdf");
    EXPECT_EQ(p->TempPad(), pad);
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);
    f.close();
    EXPECT_EQ(Teksten(S()), (QStringList{QStringLiteral("Brief.PDF"), QStringLiteral("Verwijsbrief huisarts")}));
    ASSERT_NE(p->Weergave(), nullptr);
    EXPECT_NE(p->Weergave()->findChild<QPdfView*>(), nullptr);
    EXPECT_EQ(Knoppen(S()), (QStringList{QStringLiteral("Terug"), QStringLiteral("Verwijderen")}));
    Klik(S(), QStringLiteral("Terug"));
    Verwerk();
    EXPECT_FALSE(QFile::exists(pad));
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("klantdossier/Documenten")), 2u);

    // Without an extension: a file without one, and the toolkit's message.
    Inhoud("PK\x03\x04 iets");
    KlikBlok(S(), 2);
    Verwerk();
    const QString zonder = KvlPriveTempMap() + QStringLiteral("/Tolmaren-814");
    EXPECT_EQ(p->TempPad(), zonder);
    EXPECT_TRUE(QFile::exists(zonder));
    QStringList teksten;
    // The message is a label inside the viewer, not a dialog, so it is looked for among the
    // labels.
    for (auto* l : p->Weergave()->findChildren<QLabel*>())
        teksten << l->text();
    EXPECT_TRUE(teksten.contains(QStringLiteral("Dit document kan hier niet worden getoond."))) << teksten.join(u'|').toStdString();
    Klik(S(), QStringLiteral("Terug"));
    Verwerk();
    EXPECT_FALSE(QFile::exists(zonder));
}

// Unlike a PDF, a picture is decoded from memory. An empty TempPad() and a search on the id with a
// wildcard behind it show that no file was written under whatever extension.
TEST_F(Documenten, APictureIsShownInlineWithoutAFile)
{
    Inhoud(Beeld(200, 100));
    KlikBlok(S(), 1);
    Verwerk();
    EXPECT_TRUE(p->TempPad().isEmpty());
    EXPECT_TRUE(QDir(KvlPriveTempMap()).entryList({QStringLiteral("Tolmaren-813*")}).isEmpty());
    ASSERT_NE(p->Beeld(), nullptr);
    // Built before the content's first layout: the form's 1400 less 16, less 32.
    EXPECT_EQ(KvlHoogteVan(p->Beeld()), 676);
    EXPECT_FALSE(p->Beeld()->pixmap().isNull());

    // Unreadable bytes: an empty area 300 high, no message.
    Klik(S(), QStringLiteral("Terug"));
    Verwerk();
    Inhoud("geen beeld");
    meldingen.clear();
    KlikBlok(S(), 1);
    Verwerk();
    EXPECT_EQ(KvlHoogteVan(p->Beeld()), 300);
    EXPECT_TRUE(meldingen.isEmpty());
}

TEST_F(Documenten, TheUploadAsksTheDescriptionAfterTheFile)
{
    const QString pad = thuis.path() + QStringLiteral("/Verwijzing.pdf");
    // 3000 bytes become 4000 base64 characters, long enough for an encoder that wraps its lines to
    // show a line break in the check below.
    const QByteArray inhoud(3000, 'x');
    {
        QFile uit(pad);
        ASSERT_TRUE(uit.open(QIODevice::WriteOnly));
        uit.write(inhoud);
    }
    const QString leeg = thuis.path() + QStringLiteral("/leeg.txt");
    // Opening for writing creates the file; the temporary QFile closes it at the end of the
    // statement, leaving it with zero bytes.
    QFile(leeg).open(QIODevice::WriteOnly);
    QString gekozen = leeg;
    KvlBestandVraag vraag;
    // The hook refers to gekozen, so assigning that variable decides which file the next click
    // gets. It also keeps the question for the check on the title, and it is put back before the
    // locals it refers to go out of scope.
    const KvlBestandHaak vorige = KvlZetBestandHaak([&](const KvlBestandVraag& v) {
        vraag = v;
        return gekozen;
    });
    Waarde(QStringLiteral("POST"), QStringLiteral("klantdossier/DocumentToevoegen"), "900");

    // An empty file stops without a word.
    Klik(S(), QStringLiteral("Bestand toevoegen..."));
    EXPECT_EQ(vraag.titel, QStringLiteral("Document toevoegen"));
    // No dialog at all means the size is tested before the description is asked.
    EXPECT_TRUE(dialogen.empty());
    // Cancel at the description sends nothing.
    gekozen = pad;
    // A default answer has ok unset, which counts as cancel, unlike an empty description that was
    // confirmed.
    antwoorden.push_back(KvlDialoogAntwoord{});
    Klik(S(), QStringLiteral("Bestand toevoegen..."));
    ASSERT_EQ(dialogen.size(), 1u);
    EXPECT_EQ(dialogen[0].prompt, QStringLiteral("Omschrijving (bv. verwijsbrief huisarts)"));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("klantdossier/DocumentToevoegen")), 0u);

    KvlDialoogAntwoord ok;
    ok.ok = true;
    ok.waarde = QStringLiteral("  Brief podotherapeut ");
    antwoorden.push_back(ok);
    Klik(S(), QStringLiteral("Bestand toevoegen..."));
    Verwerk();
    KvlZetBestandHaak(vorige);
    const QJsonObject b = Body(QStringLiteral("klantdossier/DocumentToevoegen"));
    EXPECT_EQ(b.value(u"KlantId").toInt(), 5);
    EXPECT_EQ(b.value(u"Bestandsnaam").toString(), QStringLiteral("Verwijzing.pdf"));
    // The description is trimmed before it is sent, and the file goes under its bare name without
    // the folder.
    EXPECT_EQ(b.value(u"Omschrijving").toString(), QStringLiteral("Brief podotherapeut"));
    EXPECT_EQ(b.value(u"InhoudBase64").toString(), QString::fromLatin1(inhoud.toBase64()));
    EXPECT_FALSE(b.value(u"InhoudBase64").toString().contains(QLatin1Char('\n')));
    // One fetch on opening the documents and one after the upload.
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("klantdossier/Documenten")), 2u);
}

// The list is fetched again even after an error, since what the server still holds is then
// uncertain. The first message is the question, the second the failure with the server's reason.
TEST_F(Documenten, AFailedDeleteStillReloadsTheList)
{
    Inhoud(Beeld(20, 20));
    KlikBlok(S(), 1);
    Verwerk();
    server.WisVerzoeken();
    Faal(QStringLiteral("POST"), QStringLiteral("klantdossier/DocumentVerwijderen"), QStringLiteral("Bestand in gebruik"));
    Klik(S(), QStringLiteral("Verwijderen"));
    Verwerk();
    ASSERT_EQ(meldingen.size(), 2);
    EXPECT_EQ(meldingen[0], QStringLiteral("Document \"Foto.JPG\" verwijderen?"));
    EXPECT_TRUE(meldingen[1].startsWith(QStringLiteral("Verwijderen mislukt: ")));
    EXPECT_TRUE(meldingen[1].contains(QStringLiteral("Bestand in gebruik")));
    EXPECT_EQ(Body(QStringLiteral("klantdossier/DocumentVerwijderen")).value(u"Id").toInt(), 813);
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("klantdossier/Documenten")), 1u);
    EXPECT_EQ(Blokken(S()).size(), 3);
}

// The card can go away while a document is open, without Terug being pressed; its clean-up must
// remove the file then too. The bytes need not form a full PDF for the file to be written.
TEST_F(Documenten, ClosingTheCardRemovesTheTemporaryFile)
{
    Inhoud("%PDF-1.4");
    KlikBlok(S(), 0);
    Verwerk();
    // Copied before the reset, because p belongs to the card and must not be used once that is
    // gone.
    const QString pad = p->TempPad();
    ASSERT_TRUE(QFile::exists(pad));
    kaart.reset();
    EXPECT_FALSE(QFile::exists(pad));
}

} // namespace

// A temporary folder that cannot be used (a file stands where it should
// be) is the screen's own message; the list comes back and no file is kept.
TEST_F(Documenten, AnUnusableTemporaryFolderIsTheScreensOwnMessage)
{
    QTemporaryDir tmp;
    QFile bezet(tmp.path() + QStringLiteral("/tmp"));
    ASSERT_TRUE(bezet.open(QIODevice::WriteOnly));
    bezet.close();
    // TMPDIR now points at a plain file, so no folder can be made beneath it, whatever rights the
    // user has. The variable is declared after tmp and thus goes out of scope before the folder is
    // removed.
    const TTijdelijkeVariabele tmpdir("TMPDIR", bezet.fileName().toUtf8());
    Inhoud(Pdf());
    // Dialogs from the set-up are cleared, so the comparison below proves that this click gives
    // exactly one message.
    dialogen.clear();
    KlikBlok(S(), 0);
    Verwerk();
    QStringList teksten;
    for (const KvlDialoog& d : dialogen)
        teksten << d.tekst;
    EXPECT_EQ(teksten, QStringList{U8("Opslaan op het toestel mislukt: De tijdelijke map van de gebruiker is niet "
                                      "bruikbaar.")});
    // An empty path means there is nothing left for the later clean-up to remove.
    EXPECT_EQ(p->TempPad(), QString());
    EXPECT_EQ(Knoppen(S()), (QStringList{QStringLiteral("Bestand toevoegen..."), QStringLiteral("Sluiten")}));
}
