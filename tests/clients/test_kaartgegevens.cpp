// The "Gegevens" page: from the stored client to the body that is put and
// back, what sets the change flag, saving, the BSN dialog, the WhatsApp link
// and the merge after a risk inventory.

#include "KlantenOmgeving.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <functional>

namespace {

// Operates a real client card with simulated keys and clicks and compares what reaches the test
// server with what the form shows. A test first builds the card with Maak, then loads client 5
// with Open, edits widgets and saves through Opslaan, which hands back the body of the PUT.
// Messages and opened links are collected in lists that keep growing within a test, so several
// tests clear them or read them by index. Some tests also rewrite the server's copy while the card
// is open, to play a second user.
class Gegevens : public KaartTest {
protected:
    // Clears the request log before the click, so the body returned belongs to this save and not
    // to an earlier one. When the card refuses to save, the result is an empty object, which
    // callers use as proof that nothing was put.
    QJsonObject Opslaan()
    {
        server.WisVerzoeken();
        QTest::mouseClick(kaart->FKnopOpslaan, Qt::LeftButton);
        return LaatsteBody(QStringLiteral("PUT"), QStringLiteral("Klant(5)"));
    }
    // Replaces the text through key events, as a user would; unlike setText these also raise the
    // edit's textEdited signal. An empty text needs the Delete key, because keyClicks with no
    // characters sends nothing and would leave the selected text in place.
    static void Typ(QLineEdit* e, const QString& tekst)
    {
        e->selectAll();
        if (tekst.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, tekst);
    }
};

TEST_F(Gegevens, FromTheStoredClientToThePutBody)
{
    struct Geval {
        const char* naam;
        const char* opgeslagen;
        std::function<void(TFmxKlantKaart&)> wijzig;
        const char* verwacht; // members of the body; null means null
        // Runs after the save, for checks on what the card then shows. The empty default lets rows
        // leave it out, and an empty function is skipped in the loop.
        std::function<void(TFmxKlantKaart&)> na = {};
    };
    // Several rows edit nothing and so test loading plus saving alone: bare line breaks and the
    // zero birth date return as stored, whereas classifications outside their range return
    // clamped.
    const Geval gevallen[] = {
        {"values against null", R"j({"WhatsApp":"0611","Telefoon":"0201","Tussenvoegsel":null,"Bijzonderheden":null})j",
         [](TFmxKlantKaart& k) {
             // Emptied fields do not all go back alike: WhatsApp becomes null, the telephone an
             // empty string, and the untouched null Tussenvoegsel an empty string too. The first
             // name is trimmed, but the remarks keep their outer spaces and only get CR LF breaks.
             Typ(k.edWhatsApp, {});
             Typ(k.edTelefoon, {});
             Typ(k.edVoornaam, QStringLiteral("  Sean  "));
             k.memBijzonderheden->setPlainText(QStringLiteral("  loopt slecht \n"));
         },
         R"j({"WhatsApp":null,"Telefoon":"","Tussenvoegsel":"","Voornaam":"Sean","Bijzonderheden":"  loopt slecht \r\n"})j"},
        // A save for another field sends the remarks as the server stored them.
        {"stored CR LF breaks survive a phone change", R"j({"Telefoon":"0201","Bijzonderheden":"loopt slecht\r\nbril\r\n"})j",
         [](TFmxKlantKaart& k) { Typ(k.edTelefoon, QStringLiteral("0612")); },
         R"j({"Telefoon":"0612","Bijzonderheden":"loopt slecht\r\nbril\r\n"})j"},
        {"stored bare LF breaks go back as they came", R"j({"Bijzonderheden":"a\nb\rc"})j", {},
         R"j({"Bijzonderheden":"a\nb\rc"})j"},
        {"a line typed in the remarks makes every break CR LF", R"j({"Bijzonderheden":"a\nb"})j",
         [](TFmxKlantKaart& k) {
             // The cursor has to be moved to the end first, otherwise the new line would land
             // before the "a". One edit is enough to convert the old break as well as the new one.
             k.memBijzonderheden->moveCursor(QTextCursor::End);
             QTest::keyClick(k.memBijzonderheden, Qt::Key_Return);
             QTest::keyClicks(k.memBijzonderheden, QStringLiteral("c"));
         },
         R"j({"Bijzonderheden":"a\r\nb\r\nc"})j"},
        {"emptied remarks are none", R"j({"Bijzonderheden":"weg\r\n"})j",
         [](TFmxKlantKaart& k) { k.memBijzonderheden->clear(); }, R"j({"Bijzonderheden":null})j"},
        {"insurer from the list in any case", R"j({})j",
         [](TFmxKlantKaart& k) { k.cbVerzekeraar->setEditText(QStringLiteral(" vgz (7095) ")); },
         R"j({"VerzekeraarRef@xdata.ref":"Verzekeraar(32)","Verzekeraar":"VGZ"})j"},
        {"insurer as free text", R"j({"VerzekeraarRef@xdata.ref":"Verzekeraar(31)"})j",
         [](TFmxKlantKaart& k) {
             // The field shows name and code, built from the linked insurer. Text that matches no
             // list entry is trimmed and saved as a name with a null link; the row before this one
             // shows that a match ignores case and outer spaces and saves the link plus the name
             // without its code.
             EXPECT_EQ(k.cbVerzekeraar->currentText(), QStringLiteral("Zilveren Kruis (3311)"));
             k.cbVerzekeraar->setEditText(QStringLiteral("Menzis "));
         },
         R"j({"VerzekeraarRef":null,"Verzekeraar":"Menzis"})j"},
        {"insurer emptied", R"j({"Verzekeraar":"Menzis"})j",
         [](TFmxKlantKaart& k) {
             // Without a link the stored name is shown as it is. Clearing it gives an empty name,
             // not null, next to a null link.
             EXPECT_EQ(k.cbVerzekeraar->currentText(), QStringLiteral("Menzis"));
             k.cbVerzekeraar->setEditText(QString());
         },
         R"j({"VerzekeraarRef":null,"Verzekeraar":""})j"},
        {"classifications clamped", R"j({"SimmsClassificatie":7,"Zorgprofiel":-2,"Geslacht":"geVrouw"})j",
         [](TFmxKlantKaart& k) {
             // The clamping is already visible after loading: 7 shows as 3. Since the save reads
             // the form, the clamped value replaces the stored one even though nobody touched the
             // field.
             EXPECT_EQ(k.cbSimms->currentText(), QStringLiteral("3"));
             EXPECT_EQ(k.cbGeslacht->currentText(), QStringLiteral("Vrouw"));
         },
         R"j({"SimmsClassificatie":3,"Zorgprofiel":0,"Geslacht":"geVrouw"})j"},
        {"no birth date stays none", R"j({"Geboortedatum":null})j",
         [](TFmxKlantKaart& k) { EXPECT_TRUE(k.dtGeboorte->Leeg()); }, R"j({"Geboortedatum":null})j"},
        {"a birth date", R"j({"Geboortedatum":"1950-07-04"})j", {}, R"j({"Geboortedatum":"1950-07-04"})j"},
        {"the server's zero birth date goes back as it came", R"j({"Geboortedatum":"1899-12-30"})j",
         [](TFmxKlantKaart& k) { EXPECT_TRUE(k.dtGeboorte->Leeg()); }, R"j({"Geboortedatum":"1899-12-30"})j"},
        {"first sharing consent is dated today", R"j({"ToestemmingDelen":false,"ToestemmingDelenDatum":null})j",
         [](TFmxKlantKaart& k) { k.chkDelen->setChecked(true); },
         R"j({"ToestemmingDelen":true,"ToestemmingDelenDatum":"2026-03-10"})j",
         [](TFmxKlantKaart& k) {
             // The caption carries the date as dd-mm-yyyy after the save. This row holds only
             // while the card takes 10 March 2026 as today.
             EXPECT_EQ(k.chkDelen->text(), QStringLiteral("Toestemming delen zorgverleners (10-03-2026)"));
         }},
        {"unticked sharing keeps its date, unticked photos lose it",
         R"j({"ToestemmingDelen":true,"ToestemmingDelenDatum":"2025-01-02","ToestemmingAi":true,"ToestemmingAiDatum":"2025-01-03"})j",
         [](TFmxKlantKaart& k) {
             // The two consents differ on purpose in this table: unticking sharing leaves its date
             // in the body, while unticking photos sends a null date and removes it from the
             // caption.
             EXPECT_EQ(k.chkAi->text(), U8("Toestemming foto's extern te laten beoordelen (03-01-2025)"));
             k.chkDelen->setChecked(false);
             k.chkAi->setChecked(false);
         },
         R"j({"ToestemmingDelen":false,"ToestemmingDelenDatum":"2025-01-02","ToestemmingAi":false,"ToestemmingAiDatum":null})j",
         [](TFmxKlantKaart& k) { EXPECT_EQ(k.chkAi->text(), U8("Toestemming foto's extern te laten beoordelen")); }},
        {"medical flags", R"j({"Kunstgewricht":true})j",
         [](TFmxKlantKaart& k) {
             // The boxes are addressed by position: 9 is Kunstgewricht, 10 is Oncologie.
             // Reordering the array breaks this test and the others that use an index. The
             // expected false for Diabetes shows that unticked flags are sent too.
             EXPECT_TRUE(k.chkMedisch[9]->isChecked());
             k.chkMedisch[9]->setChecked(false);
             k.chkMedisch[10]->setChecked(true);
         },
         R"j({"Kunstgewricht":false,"Oncologie":true,"Diabetes":false})j"},
    };
    // One card serves all rows and is loaded again for each, so anything a load fails to reset
    // would show up in the next row.
    Maak();
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        Open(J(g.opgeslagen));
        if (g.wijzig)
            g.wijzig(*kaart);
        const QJsonObject body = Opslaan();
        // An empty body ends the whole test, and the collected messages are printed because they
        // tell why the card did not save.
        ASSERT_FALSE(body.isEmpty()) << meldingen.join(u'|').toStdString();
        const QJsonObject verwacht = J(g.verwacht);
        // Only the members named in the row are compared, so a row says nothing about the rest of
        // the body.
        for (auto i = verwacht.begin(); i != verwacht.end(); ++i) {
            // A null must really be in the body; a member that was left out does not count as
            // null.
            if (i.value().isNull())
                EXPECT_TRUE(body.contains(i.key()) && body.value(i.key()).isNull()) << i.key().toStdString();
            else
                EXPECT_EQ(body.value(i.key()), i.value()) << i.key().toStdString();
        }
        if (g.na)
            g.na(*kaart);
        // A successful save has to clear the change flag, and reading the card in the row's last
        // step must not set it again.
        EXPECT_FALSE(kaart->Gewijzigd());
    }
}

TEST_F(Gegevens, AnInactiveInsurerStaysLinkedWhileTheFieldIsUntouched)
{
    // Insurer 33 is the inactive one. The list is put on the server before the card is built.
    server.ZetEntiteiten(QStringLiteral("Verzekeraar"),
                         {QJsonObject{{QStringLiteral("Id"), 31}, {QStringLiteral("Naam"), QStringLiteral("Zilveren Kruis")},
                                      {QStringLiteral("UzoviCode"), QStringLiteral("3311")}, {QStringLiteral("Actief"), true}},
                          QJsonObject{{QStringLiteral("Id"), 33}, {QStringLiteral("Naam"), QStringLiteral("Oud Fonds")},
                                      {QStringLiteral("UzoviCode"), QStringLiteral("9999")}, {QStringLiteral("Actief"), false}}});
    Maak();
    Open(J(R"j({"VerzekeraarRef@xdata.ref":"Verzekeraar(33)","Verzekeraar":"Oud Fonds","Polisnummer":"P1"})j"));
    // The code 9999 is not in the client's own data, so this text proves that the card still finds
    // the inactive insurer through the link.
    EXPECT_EQ(kaart->cbVerzekeraar->currentText(), QStringLiteral("Oud Fonds (9999)"));
    Typ(kaart->edPolis, QStringLiteral("P2"));
    QJsonObject body = Opslaan();
    ASSERT_FALSE(body.isEmpty()) << meldingen.join(u'|').toStdString();
    // Editing another field must not lose the link: both the reference and the bare name, without
    // the code, go back.
    EXPECT_EQ(body.value(QStringLiteral("VerzekeraarRef@xdata.ref")).toString(), QStringLiteral("Verzekeraar(33)"));
    EXPECT_EQ(body.value(QStringLiteral("Verzekeraar")).toString(), QStringLiteral("Oud Fonds"));
    EXPECT_EQ(body.value(QStringLiteral("Polisnummer")).toString(), QStringLiteral("P2"));

    // Typed over, the text is the user's.
    kaart->cbVerzekeraar->setEditText(QStringLiteral("Eigen fonds"));
    body = Opslaan();
    ASSERT_FALSE(body.isEmpty()) << meldingen.join(u'|').toStdString();
    // A dropped link is sent as a null VerzekeraarRef, under another member name than the
    // reference of a linked insurer, so both names matter to the caller.
    EXPECT_TRUE(body.contains(QStringLiteral("VerzekeraarRef")) && body.value(QStringLiteral("VerzekeraarRef")).isNull());
    EXPECT_EQ(body.value(QStringLiteral("Verzekeraar")).toString(), QStringLiteral("Eigen fonds"));
}

TEST_F(Gegevens, WhatSetsTheChangeFlag)
{
    // Each row makes one change, some with keys or a click and some by setting a value from code.
    // The latter shows that the flag follows the value and not just the keyboard.
    const std::pair<const char*, std::function<void(TFmxKlantKaart&)>> gevallen[] = {
        {"typing", [](TFmxKlantKaart& k) { QTest::keyClicks(k.edPostcode, QStringLiteral("8")); }},
        {"the memo", [](TFmxKlantKaart& k) { QTest::keyClicks(k.memBijzonderheden, QStringLiteral("x")); }},
        {"a box", [](TFmxKlantKaart& k) { QTest::mouseClick(k.chkMedisch[3], Qt::LeftButton, {}, QPoint(6, 13)); }},
        {"a choice", [](TFmxKlantKaart& k) { k.cbZorgprofiel->setCurrentIndex(2); }},
        {"the insurer", [](TFmxKlantKaart& k) { QTest::keyClicks(k.cbVerzekeraar->lineEdit(), QStringLiteral("V")); }},
        {"the date", [](TFmxKlantKaart& k) { k.dtGeboorte->setDate(QDate(1970, 2, 3)); }},
    };
    Maak();
    for (const auto& [naam, wijzig] : gevallen) {
        SCOPED_TRACE(naam);
        // The date, insurer and allergies are filled so that loading really alters widgets; their
        // change signals must not count as edits. Loading also has to clear the flag left by the
        // previous row.
        Open(J(R"j({"Geboortedatum":"1950-07-04","Verzekeraar":"Menzis","Allergieen":"Latex"})j"));
        EXPECT_FALSE(kaart->Gewijzigd()) << "filling is no change";
        wijzig(*kaart);
        EXPECT_TRUE(kaart->Gewijzigd());
    }
    Open();
    QTest::mouseClick(kaart->FKnopWhatsApp, Qt::LeftButton);
    EXPECT_FALSE(kaart->Gewijzigd()) << "buttons are no change";
}

TEST_F(Gegevens, SavingNeedsNamesAndKeepsInputOnFailure)
{
    Maak();
    // Zero stands for "callback not run"; the client's id is 5, so a call could not go unnoticed.
    int opgeslagen = 0;
    kaart->OnOpgeslagen = [&](int id) { opgeslagen = id; };
    Open();
    // Spaces alone count as an empty name, because the name is trimmed before the check. The save
    // then stops with a message before any PUT.
    Typ(kaart->edVoornaam, QStringLiteral("   "));
    EXPECT_TRUE(Opslaan().isEmpty());
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Voor- en achternaam zijn verplicht.")});

    kaart->edVoornaam->setText(U8("Séan"));
    Faal(QStringLiteral("PUT"), QStringLiteral("Klant(5)"), QStringLiteral("Niet toegestaan"));
    meldingen.clear();
    Opslaan();
    ASSERT_EQ(meldingen.size(), 1);
    // Only the start and the end of the message are fixed here; what stands between them may vary.
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Opslaan mislukt: ")));
    EXPECT_TRUE(meldingen[0].endsWith(QStringLiteral("Niet toegestaan")));
    EXPECT_TRUE(kaart->Gewijzigd());
    EXPECT_EQ(kaart->edVoornaam->text(), U8("Séan"));
    // The saved callback must stay silent after a failure, as whoever listens would otherwise take
    // the old data for the new.
    EXPECT_EQ(opgeslagen, 0);
}

// Another desk saves the same client between this card's load and its
// save: what the card's user left takes the other desk's value; a field both
// changed is asked about, and "Nee" sends nothing and keeps the form.
TEST_F(Gegevens, ASaveKeepsWhatAnotherDeskChangedMeanwhile)
{
    Maak();
    Open(J(R"j({"Telefoon":"0201111","Straat":"Dorpsweg","Medicatie":null,"Allergieen":null,"Diabetes":false})j"));
    // Changes one member directly in the server's copy, without the card noticing. It replaces the
    // whole client list by this single client.
    const auto andereBalie = [&](const char* lid, const QJsonValue& w) {
        QJsonObject o = server.Entiteit(QStringLiteral("Klant"), 5);
        o.insert(QString::fromUtf8(lid), w);
        server.ZetEntiteiten(QStringLiteral("Klant"), {o});
    };
    // Reads the server's copy after a save rather than the body, so it shows what was really kept.
    const auto opgeslagen = [&](const char* lid) {
        return server.Entiteit(QStringLiteral("Klant"), 5).value(QString::fromUtf8(lid));
    };

    // This must come after Open, so that the card still holds the old number as its starting
    // point. The telephone then went from 0201111 to 0202222 on the server and not in the form, so
    // the server's value wins; the street changed only in the form, so the typed one wins.
    andereBalie("Telefoon", QStringLiteral("0202222"));
    Typ(kaart->edStraat, QStringLiteral("Molenweg"));
    EXPECT_EQ(Opslaan().value(u"Telefoon").toString(), QStringLiteral("0202222"));
    EXPECT_EQ(opgeslagen("Telefoon").toString(), QStringLiteral("0202222"));
    EXPECT_EQ(opgeslagen("Straat").toString(), QStringLiteral("Molenweg"));
    EXPECT_EQ(kaart->edTelefoon->text(), QStringLiteral("0202222")) << "the card shows what was saved";
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();

    // A medical tick here, the medication there.
    andereBalie("Medicatie", QStringLiteral("insuline"));
    // Focus and Space tick the box by keyboard. The two fields belong together medically but are
    // merged one by one, so the tick and the other desk's medication both survive.
    kaart->chkMedisch[0]->setFocus();
    QTest::keyClick(kaart->chkMedisch[0], Qt::Key_Space);
    Opslaan();
    EXPECT_TRUE(opgeslagen("Diabetes").toBool());
    EXPECT_EQ(opgeslagen("Medicatie").toString(), QStringLiteral("insuline"));
    EXPECT_EQ(kaart->edMedicatie->text(), QStringLiteral("insuline"));

    // Both desks changed the allergies.
    andereBalie("Allergieen", QStringLiteral("jodium"));
    Typ(kaart->edAllergieen, QStringLiteral("pleister"));
    meldingen.clear();
    // Makes the question be answered with "Nee". The question itself lands in the message list,
    // which is why one entry is expected below and must show both values.
    ja = false;
    EXPECT_TRUE(Opslaan().isEmpty()) << "nothing is put";
    ASSERT_EQ(meldingen.size(), 1) << "the question, and no message after it";
    EXPECT_TRUE(meldingen[0].contains(U8("Allergieën"))) << meldingen[0].toStdString();
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("jodium")));
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("pleister")));
    EXPECT_EQ(opgeslagen("Allergieen").toString(), QStringLiteral("jodium"));
    EXPECT_EQ(kaart->edAllergieen->text(), QStringLiteral("pleister")) << "the form stays as typed";
    // The flag has to stay set, since the typed value is still unsaved and the user may try again.
    EXPECT_TRUE(kaart->Gewijzigd());
    // The same conflict is still there, so the next save meets it again; with "Ja" the typed value
    // overwrites the other desk's.
    ja = true;
    Opslaan();
    EXPECT_EQ(opgeslagen("Allergieen").toString(), QStringLiteral("pleister"));

    // Gone meanwhile: told, and not made again.
    server.ZetEntiteiten(QStringLiteral("Klant"), {});
    Typ(kaart->edPlaats, QStringLiteral("Heerde"));
    meldingen.clear();
    server.WisVerzoeken();
    QTest::mouseClick(kaart->FKnopOpslaan, Qt::LeftButton);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_EQ(meldingen[0],
              QStringLiteral("Opslaan mislukt: De klant is intussen op een andere plek verwijderd; er is niets opgeslagen."));
    // Neither an update nor a new client may be sent, so the two counts are added and must give
    // zero.
    EXPECT_EQ(Aantal(QStringLiteral("PUT"), QStringLiteral("Klant(5)")) + Aantal(QStringLiteral("POST"), QStringLiteral("Klant")),
              0u);
    EXPECT_TRUE(server.Entiteiten(QStringLiteral("Klant")).empty());
}

TEST_F(Gegevens, TheBsnDialogChecksAndStoresOnlyOnSave)
{
    server.ZetEntiteiten(QStringLiteral("KlantGroep"),
                         {QJsonObject{{QStringLiteral("Id"), 41}, {QStringLiteral("Naam"), QStringLiteral("Zorghuis Epe")},
                                      {QStringLiteral("Actief"), true}}});
    Maak();
    Open(J(R"j({"Voorletters":"S.","TypeVoet":"Holvoet"})j"));
    QTest::mouseClick(kaart->FKnopZorg, Qt::LeftButton);
    ASSERT_TRUE(kaart->DialoogOpen());
    QWidget* d = kaart->Dialoog();
    // The dialog's fields are found by object name, so renaming one there makes findChild return
    // null and fails the assertion below.
    auto* bsn = d->findChild<QLineEdit*>(QStringLiteral("bsn"));
    auto* voorletters = d->findChild<QLineEdit*>(QStringLiteral("voorletters"));
    auto* groep = d->findChild<QComboBox*>(QStringLiteral("groep"));
    ASSERT_TRUE(bsn && voorletters && groep);
    EXPECT_EQ(voorletters->text(), QStringLiteral("S."));
    EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("typevoet"))->currentText(), QStringLiteral("Holvoet"));
    EXPECT_EQ(groep->currentText(), QStringLiteral("(geen groep)"));
    EXPECT_EQ(bsn->maxLength(), 11);

    // Fails the elfproef: with weights 9 to 2 and -1 for the last digit the sum is 147, which
    // leaves 4 when divided by 11.
    QTest::keyClicks(bsn, QStringLiteral("123456789"));
    KlikDialoog(QStringLiteral("OK"));
    Verwerk();
    EXPECT_EQ(meldingen.value(0), QStringLiteral("Dit BSN klopt niet (elfproef)."));
    // A rejected number keeps the dialog open and leaves the card unchanged, so the same widgets
    // can be used again below.
    ASSERT_TRUE(kaart->DialoogOpen());
    EXPECT_FALSE(kaart->Gewijzigd());

    // The dot is dropped and the remaining eight digits are padded to 010000008. Its weighted sum
    // is 8 * 1 - 8 = 0, so the check passes.
    bsn->setText(QStringLiteral("1000.0008"));
    voorletters->setText(QStringLiteral("  "));
    // Index 0 is the entry for no group, so 1 is the group put on the server above.
    groep->setCurrentIndex(1);
    KlikDialoog(QStringLiteral("OK"));
    Verwerk();
    EXPECT_FALSE(kaart->DialoogOpen());
    // The second entry, as the elfproef message is still in the list; value() gives an empty
    // string instead of failing hard when it is missing.
    EXPECT_EQ(meldingen.value(1), QStringLiteral("Klik op Opslaan om de wijzigingen te bewaren."));
    EXPECT_TRUE(kaart->Gewijzigd());
    EXPECT_EQ(server.Aantal(), 1u) << "only the groups were fetched";
    const QJsonObject body = Opslaan();
    EXPECT_EQ(body.value(u"Bsn").toString(), QStringLiteral("010000008")) << "stored as the check reads it";
    // Initials of nothing but spaces are saved as null.
    EXPECT_TRUE(body.value(u"Voorletters").isNull());
    EXPECT_EQ(body.value(u"KlantGroep@xdata.ref").toString(), QStringLiteral("KlantGroep(41)"));
}

TEST_F(Gegevens, WhatsAppUsesTheTypedNumbers)
{
    Maak();
    Open(J(R"j({"Mobiel":null,"WhatsApp":null})j"));
    QTest::mouseClick(kaart->FKnopWhatsApp, Qt::LeftButton);
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Vul eerst een WhatsApp- of mobiel nummer in.")});
    // Spaces and the hyphen are removed and the leading 0 becomes 31, so 06-1234 5678 gives
    // 31612345678. Nothing is saved in between: the link is made from the form.
    QTest::keyClicks(kaart->edMobiel, QStringLiteral(" 06-1234 5678 "));
    QTest::mouseClick(kaart->FKnopWhatsApp, Qt::LeftButton);
    EXPECT_EQ(geopend, QStringList{QStringLiteral("https://wa.me/31612345678")});
    // A filled WhatsApp field goes before the mobile number. With a leading plus the country code
    // stays, and just the plus and the spaces go.
    QTest::keyClicks(kaart->edWhatsApp, QStringLiteral("+32 470 12 34 56"));
    QTest::mouseClick(kaart->FKnopWhatsApp, Qt::LeftButton);
    EXPECT_EQ(geopend.value(1), QStringLiteral("https://wa.me/32470123456"));
}

TEST_F(Gegevens, ARiskInventoryOnlyAddsToTheCard)
{
    Maak();
    Open(J(R"j({"Allergieen":"Latex","Medicatie":null,"SimmsClassificatie":0})j"));
    kaart->chkMedisch[7]->setChecked(true); // ticked by the user, not on the server
    // Replaces the server's copy while the card keeps its own values, including the box ticked
    // above. The mix covers values to add, values to ignore and one outside its range.
    server.ZetEntiteiten(QStringLiteral("Klant"),
                         {KlantJson(5, QStringLiteral("Sean"), QStringLiteral("Bakker"),
                                    J(R"j({"Diabetes":true,"Kunstgewricht":true,"Roken":false,"SimmsClassificatie":2,
                                          "Zorgprofiel":9,"Allergieen":"pinda","Medicatie":"Metformine"})j"))});
    kaart->RiabBijgewerkt();
    EXPECT_TRUE(kaart->chkMedisch[0]->isChecked());
    EXPECT_FALSE(kaart->chkMedisch[9]->isChecked()) << "the artificial joint is never merged";
    EXPECT_TRUE(kaart->chkMedisch[7]->isChecked());
    // New text is appended after "; ", whereas the empty medication below takes the server's text
    // without a separator.
    EXPECT_EQ(kaart->edAllergieen->text(), QStringLiteral("Latex; pinda"));
    EXPECT_EQ(kaart->edMedicatie->text(), QStringLiteral("Metformine"));
    EXPECT_EQ(kaart->cbSimms->currentText(), QStringLiteral("2"));
    // The server's 9 is clamped to 4, the highest value accepted here.
    EXPECT_EQ(kaart->cbZorgprofiel->currentText(), QStringLiteral("4"));
    EXPECT_TRUE(kaart->FKopSub->text().contains(QStringLiteral("Simm's 2")));
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("dossier/KlantHistorie")), 1u);
    // Merging the same data again must change nothing, so text that is already there is recognised
    // and skipped.
    kaart->RiabBijgewerkt();
    EXPECT_EQ(kaart->edAllergieen->text(), QStringLiteral("Latex; pinda")) << "not added twice";

    // When the client cannot be read again the merge is given up silently, without a message to
    // the user.
    Faal(QStringLiteral("GET"), QStringLiteral("Klant(5)"), QStringLiteral("weg"));
    meldingen.clear();
    kaart->RiabBijgewerkt();
    EXPECT_TRUE(meldingen.isEmpty());
}

// With the keyboard alone: Tab leaves "Bijzonderheden" without a tab
// character and reaches the consent boxes, "Berichten..." and "Opslaan",
// which Space presses; the text saved is the one typed.
TEST_F(Gegevens, TabDoorDeKaartEnOpslaanMetDeToetsen)
{
    Maak();
    Open();
    // Keyboard focus exists only in an active window. Without the wait focusWidget() could be null
    // and the key events below would have no target.
    vorm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    kaart->memBijzonderheden->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(kaart->memBijzonderheden, QStringLiteral("Loopt slecht"));
    const std::vector<QWidget*> volgorde{kaart->chkAvg,   kaart->chkHerinnering, kaart->FKnopBerichten,
                                         kaart->chkDelen, kaart->chkAi,          kaart->FKnopOpslaan};
    // Tab is sent to whatever has the focus at that moment, so every step builds on the one
    // before. The first wrong stop ends the test and prints the expected and the actual widget.
    for (QWidget* w : volgorde) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w)
            << w->accessibleName().toStdString() << " / "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "geen") << " "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString() : "");
    }
    // A plain text edit inserts a tab character by default, so this proves that Tab left the field
    // without altering the text.
    EXPECT_EQ(kaart->memBijzonderheden->toPlainText(), QStringLiteral("Loopt slecht"));
    // back to the tick box and ticked with Space, then forward to "Opslaan"
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(kaart->chkAi->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Clears the log just before the key press, so the count at the end covers this press alone
    // and would reveal a button that reacts to both press and release.
    server.WisVerzoeken();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    const QJsonObject body = LaatsteBody(QStringLiteral("PUT"), QStringLiteral("Klant(5)"));
    ASSERT_FALSE(body.isEmpty()) << meldingen.join(u'|').toStdString();
    EXPECT_EQ(body.value(u"Bijzonderheden").toString(), QStringLiteral("Loopt slecht"));
    EXPECT_EQ(body.value(u"ToestemmingAi").toBool(), true) << QJsonDocument(body).toJson().toStdString();
    EXPECT_EQ(Aantal(QStringLiteral("PUT"), QStringLiteral("Klant(5)")), 1u);
}

// What assistive technology reads of the card: every field is named after
// its caption and labelled by it, the tick boxes by their text, the drawn
// buttons are buttons with their caption.
TEST_F(Gegevens, HulpmiddelenLezenDeVeldenEnKnoppen)
{
    Maak();
    Open();
    // The texts must equal the captions on the page exactly, including the asterisk of a required
    // field.
    const std::vector<std::pair<QWidget*, const char*>> velden{
        {kaart->edVoornaam, "Voornaam *"},
        {kaart->cbGeslacht, "Geslacht"},
        {kaart->dtGeboorte, "Geboortedatum"},
        {kaart->edPostcode, "Postcode"},
        {kaart->cbVerzekeraar, "Verzekeraar (uit de lijst of vrij)"},
        {kaart->cbSimms, "Simm's-classificatie"},
        {kaart->edAllergieen, "Allergieën"},
        {kaart->memBijzonderheden, "Bijzonderheden"}};
    for (const auto& [w, kop] : velden) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr) << kop;
        EXPECT_EQ(w->accessibleName(), QString::fromUtf8(kop));
        bool gelabeld = false;
        // Goes through the interfaces that label this field; one with the right name is enough. Qt
        // makes this relation for a QLabel whose buddy is the field.
        for (const auto& [ander, relatie] : a->relations(QAccessible::Label))
            gelabeld = gelabeld || ander->text(QAccessible::Name) == QString::fromUtf8(kop);
        EXPECT_TRUE(gelabeld) << kop;
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(kaart->edVoornaam)->role(), QAccessible::EditableText);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(kaart->cbGeslacht)->role(), QAccessible::ComboBox);
    // Every field of the page has a name.
    int velden_zonder = 0;
    QStringList zonder;
    for (QWidget* w : kaart->FScroll->widget()->findChildren<QWidget*>()) {
        // Inner parts are left out below, such as the line edit inside a combo box or one that
        // passes its focus on to its owner, because the outer widget carries the name.
        const bool veld = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                          qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w);
        // (a date field's calendar is a window of its own)
        if (!veld || w->focusProxy() || qobject_cast<QComboBox*>(w->parentWidget()) || w->window() != vorm.window())
            continue;
        // Counts as nameless only if both the interface and the widget itself give no name. The
        // class, object name and parent are gathered so that a failure tells which field it is.
        if (QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty() && w->accessibleName().isEmpty()) {
            ++velden_zonder;
            zonder << QString::fromLatin1(w->metaObject()->className()) + u':' + w->objectName() + u':' + (w->parentWidget() ? QString::fromLatin1(w->parentWidget()->metaObject()->className()) : QString());
        }
    }
    EXPECT_EQ(velden_zonder, 0) << zonder.join(u',').toStdString();
    QAccessibleInterface* avg = QAccessible::queryAccessibleInterface(kaart->chkAvg);
    EXPECT_EQ(avg->role(), QAccessible::CheckBox);
    EXPECT_EQ(avg->text(QAccessible::Name), QStringLiteral("Toestemming AVG"));
    for (TKvlKnopVlak* k : {kaart->FKnopOpslaan, kaart->FKnopBerichten}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(k);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->text(QAccessible::Name), k->Tekst());
        // Checked first because the next line uses the pointer.
        ASSERT_NE(a->actionInterface(), nullptr);
        // The press action lets a screen reader operate the button without sending mouse or key
        // events.
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
}

} // namespace
