// Appointment mail texts (the fill-in rule, the built-in texts, the dialog)
// and the e-mail signatures dialog, against the fake server.

#include "InstellingenOmgeving.h"
#include "LekkeLijn.h"
#include "uEntities.h"
#include "uFmxMailFooters.h"
#include "uKlok.h"
#include "uKvlGrid.h"
#include "uMailSjablonen.h"

#include <QDir>
#include <QTableView>
#include <QUrl>
#include <unistd.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// Checks the appointment mail texts and the signatures dialog from the outside: what is typed and
// clicked goes in, and messages, recorded requests and stored JSON are compared. The template
// tests call the fill-in functions directly, with fixed sample values. The dialog tests put
// settings or signatures on the fake server, open a window through their fixture and find its
// controls by object name. Both fixtures hold the open window in a QPointer, so Open has to come
// before a control is looked up. Requests and messages pile up during a test, which is why they
// are cleared right before the action whose traffic or message is counted.
QString Q(const char* s) { return QString::fromUtf8(s); }

// ---------- templates ----------

TEST(MailSjablonen, VulSjabloonVolgordeEnHoofdletters)
{
    // The sample values are fixed and do not follow the clock, so the expected strings below can
    // be written out in full, date and weekday included.
    const TSjabloonWaarden v = VoorbeeldWaarden();
    // Placeholder names match in any case. An unknown name and a brace that is not closed come
    // through as they were typed, and an empty template gives an empty text.
    const std::pair<const char*, const char*> gevallen[] = {
        {"{VOORNAAM} {Tijd}-{eindtijd}", "Noor 14:30-15:15"},
        {"{aanhef}, {naam} ({achternaam})", "mevrouw Van Dijk, Noor van Dijk (van Dijk)"},
        {"{datum} {behandeling} bij {behandelaar}",
         "dinsdag 29 september 2026 Medische pedicurebehandeling bij Esther"},
        {"{locatie}|{praktijk}", "Locatie: Praktijk Centrum, Dorpsstraat 1, 1234 AB Plaats.|Pedicurepraktijk Esther"},
        {"{onbekend} {tijd", "{onbekend} {tijd"},
        {"", ""},
    };
    for (const auto& [sjabloon, uit] : gevallen)
        EXPECT_EQ(VulSjabloon(Q(sjabloon), v), Q(uit)) << sjabloon;

    // A value holding a later placeholder is filled too, an earlier one not.
    TSjabloonWaarden w;
    // The fields are filled one after the other over the whole text. "{voornaam}" becomes
    // "{praktijk}", which then becomes "{voornaam}" again; the turn of that name is over by then,
    // so it stays in the result.
    w.Voornaam = u"{praktijk}"_s;
    w.Praktijk = u"{voornaam}"_s;
    EXPECT_EQ(VulSjabloon(u"{voornaam}"_s, w), u"{voornaam}"_s);
    w.Praktijk = u"De Stap"_s;
    // After the first name the text reads "{praktijk}/{praktijk}", and the later practice step
    // fills both, hence the same name twice.
    EXPECT_EQ(VulSjabloon(u"{voornaam}/{praktijk}"_s, w), u"De Stap/De Stap"_s);
}

TEST(MailSjablonen, StandaardTekstenPerSoort)
{
    // The kind is matched without regard to capitals. A kind that is not known, or none at all,
    // falls back to the confirmation, so a caller gets a usable subject in those cases too.
    const std::pair<const char*, const char*> onderwerpen[] = {
        {"Bevestiging", "Afspraakbevestiging {datum} {tijd} - {praktijk}"},
        {"gewijzigd", "Gewijzigde afspraak {datum} {tijd} - {praktijk}"},
        {"herinnering", "Herinnering: afspraak {datum} {tijd} - {praktijk}"},
        {"GEANNULEERD", "Afspraak geannuleerd {datum} {tijd} - {praktijk}"},
        {"Onbekend", "Afspraakbevestiging {datum} {tijd} - {praktijk}"},
        {"", "Afspraakbevestiging {datum} {tijd} - {praktijk}"},
    };
    for (const auto& [soort, onderwerp] : onderwerpen)
        EXPECT_EQ(StandaardAfspraakMail(Q(soort)).first, Q(onderwerp)) << soort;
    // In the returned pair the first is the subject and the second the body. The body breaks its
    // lines with CRLF. The value of {locatie} brings its own "Locatie: " label and closing point,
    // so the template must not add them.
    EXPECT_EQ(VulSjabloon(StandaardAfspraakMail(u"Herinnering"_s).second, VoorbeeldWaarden()),
              u"Beste Noor,\r\n\r\nEen herinnering aan uw afspraak:\r\ndinsdag 29 september 2026 om 14:30 uur - "
              u"Medische pedicurebehandeling bij Esther.\r\nLocatie: Praktijk Centrum, Dorpsstraat 1, 1234 AB "
              u"Plaats.\r\n\r\nVerhinderd? Laat het ons tijdig weten.\r\n\r\nMet vriendelijke groet,\r\n"
              u"Pedicurepraktijk Esther"_s);
    // The cancellation speaks of an attachment that takes the appointment out of the diary, and
    // does not name the location.
    EXPECT_TRUE(StandaardAfspraakMail(u"Geannuleerd"_s).second.contains(u"Met de bijlage haalt u de afspraak uit uw agenda."_s));
    EXPECT_FALSE(StandaardAfspraakMail(u"Geannuleerd"_s).second.contains(u"{locatie}"_s));
    // The order matters: the dialog lists its kinds in the same order, and the tests below choose
    // them by index, 1 for the changed appointment and 2 for the reminder.
    EXPECT_EQ(AfspraakMailSoorten(), Q("Bevestiging Gewijzigd Herinnering Geannuleerd").split(u' '));
}

// ---------- the mail-texts dialog ----------

class MailTeksten : public InstellingenTest {
protected:
    // Runs the event loop once after opening, so that pending work is done before a test looks at
    // the controls. The result is null when the dialog refuses to open, which one test below
    // expects.
    TKvlVenster* Open()
    {
        V = FmxMailTeksten(&vorm);
        QApplication::processEvents();
        return V;
    }
    // Looks inside the card of the open window. Null means that there is no window, or that no
    // control has both this object name and this widget type.
    template <class W>
    W* C(const QString& naam) const
    {
        return V ? V->Kaart()->findChild<W*>(naam) : nullptr;
    }
    // Reads the label without a null check, so the dialog must be open.
    QString Voorbeeld() const { return C<QLabel>(u"Voorbeeld"_s)->text(); }

    // A QPointer turns null by itself when the window is deleted, so a test may still ask about
    // the window after a save has closed it.
    QPointer<TKvlVenster> V;
};

TEST_F(MailTeksten, OpenenToontEersteSoortMetVoorbeeld)
{
    // Just one text is stored, the subject of the changed appointment. Index 0 must therefore show
    // built-in texts and index 1 the stored subject.
    Instellingen({{u"MailOnderwerpGewijzigd"_s, u"Verzet: {datum}"_s}});
    ASSERT_NE(Open(), nullptr);
    auto* mail = C<QComboBox>(u"Mail"_s);
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->count(), 4);
    // The combo shows a caption of its own: "Afspraakbevestiging" stands for the kind
    // "Bevestiging".
    EXPECT_EQ(mail->currentText(), u"Afspraakbevestiging"_s);
    EXPECT_EQ(C<QLineEdit>(u"Onderwerp"_s)->text(), u"Afspraakbevestiging {datum} {tijd} - {praktijk}"_s);
    // The preview is the word "Voorbeeld: ", the filled-in subject, an empty line and then the
    // filled-in body, joined with CRLF.
    EXPECT_TRUE(Voorbeeld().startsWith(u"Voorbeeld: Afspraakbevestiging dinsdag 29 september 2026 14:30 - "
                                       u"Pedicurepraktijk Esther\r\n\r\nBeste Noor,\r\n"_s));
    mail->setCurrentIndex(1);
    EXPECT_EQ(C<QLineEdit>(u"Onderwerp"_s)->text(), u"Verzet: {datum}"_s);
    EXPECT_TRUE(Voorbeeld().startsWith(u"Voorbeeld: Verzet: dinsdag 29 september 2026\r\n\r\n"_s));

    // The placeholder buttons: width 7 x length + 16, never focused.
    const std::pair<const char*, int> knoppen[] = {{"{aanhef}", 72}, {"{naam}", 58}, {"{behandelaar}", 107}};
    for (const auto& [veld, breedte] : knoppen) {
        auto* b = C<QPushButton>(u"Veld."_s + Q(veld));
        ASSERT_NE(b, nullptr) << veld;
        EXPECT_EQ(KvlBreedteVan(b), breedte) << veld;
        // A button that took the focus would draw it away from the text field, and the caret in
        // that field decides where the placeholder goes.
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    }
    // All eleven fit: what the row cannot hold goes onto a second line.
    vorm.resize(1400, 860);
    // Widget positions are settled once the form is really on the screen, so the test shows it and
    // waits before it measures.
    vorm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    QApplication::processEvents();
    const QStringList alle{u"{aanhef}"_s, u"{naam}"_s, u"{voornaam}"_s, u"{achternaam}"_s, u"{datum}"_s,
                           u"{tijd}"_s, u"{eindtijd}"_s, u"{behandeling}"_s, u"{behandelaar}"_s, u"{locatie}"_s,
                           u"{praktijk}"_s};
    for (const QString& veld : alle) {
        auto* b = C<QPushButton>(u"Veld."_s + veld);
        ASSERT_NE(b, nullptr) << veld.toStdString();
        QWidget* rij = b->parentWidget();
        // The right edge is translated to the coordinates of the card, because the button's own
        // position is relative to its row.
        EXPECT_LE(b->mapTo(V->Kaart(), QPoint(b->width(), 0)).x(), V->Kaart()->width()) << veld.toStdString();
        // The bottom of a QRect is its last pixel line, top + height - 1, so the row's height is
        // lowered by one to compare like with like.
        EXPECT_LE(b->geometry().bottom(), rij->height() - 1) << veld.toStdString();
    }
}

// The preview shows the whole filled-in mail, the standard texts of every
// kind included, and keeps its 150 when the text is short.
TEST_F(MailTeksten, VoorbeeldToontDeHeleMail)
{
    // A short reminder text gives one kind whose preview stays under the minimum height. The other
    // three keep their long built-in texts.
    Instellingen({{u"MailTekstHerinnering"_s, u"Tot morgen"_s}});
    vorm.resize(1400, 860);
    vorm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    ASSERT_NE(Open(), nullptr);
    auto* mail = C<QComboBox>(u"Mail"_s);
    auto* voorbeeld = C<QLabel>(u"Voorbeeld"_s);
    ASSERT_NE(mail, nullptr);
    ASSERT_NE(voorbeeld, nullptr);
    // One case for each kind: the caption in the combo, how the preview must end, and whether the
    // text is short enough for the minimum height.
    struct Geval {
        const char* soort;
        const char* slot; // the last line of the filled-in text
        bool kort;
    };
    const Geval gevallen[] = {{"Afspraakbevestiging", "Pedicurepraktijk Esther", false},
                              {"Gewijzigde afspraak", "Pedicurepraktijk Esther", false},
                              {"Herinnering (dag van tevoren)", "Tot morgen", true},
                              {"Geannuleerde afspraak", "Pedicurepraktijk Esther", false}};
    mail->setFocus();
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.soort);
        // Each case is one step further down the list, taken with the Down key as a keyboard user
        // does. The first kind is already shown and needs no key.
        if (mail->currentText() != Q(g.soort))
            QTest::keyClick(mail, Qt::Key_Down);
        QApplication::processEvents();
        ASSERT_EQ(mail->currentText(), Q(g.soort));
        EXPECT_TRUE(voorbeeld->text().endsWith(Q(g.slot))) << voorbeeld->text().toStdString();
        // heightForWidth gives the height the wrapped text needs at the label's present width. A
        // lower label would cut off the end of the mail.
        EXPECT_GE(voorbeeld->height(), voorbeeld->heightForWidth(voorbeeld->width()));
        // The short text keeps exactly 150 pixels; a long one has to grow past that. Testing both
        // sides shows that 150 is a lower bound and not a fixed height.
        if (g.kort)
            EXPECT_EQ(voorbeeld->height(), 150);
        else
            EXPECT_GT(voorbeeld->height(), 150);
    }
}

// The dialog keeps the edits of each kind in memory while the user moves between kinds, and
// rebuilds the preview at the switch, not while typing.
TEST_F(MailTeksten, WisselenBewaartBewerkingenVoorbeeldAlleenBijWissel)
{
    ASSERT_NE(Open(), nullptr);
    auto* mail = C<QComboBox>(u"Mail"_s);
    auto* onderwerp = C<QLineEdit>(u"Onderwerp"_s);
    auto* tekst = C<QPlainTextEdit>(u"Tekst"_s);
    Vervang(onderwerp, u"Eigen bevestiging"_s);
    // Taken after the subject was changed, to be compared again once the body is changed as well:
    // neither edit may move the preview.
    const QString voorbeeld = Voorbeeld();
    // A placeholder goes into the body at its caret, not into the subject.
    Vervang(tekst, u"Hallo , tot dan"_s);
    QTextCursor c = tekst->textCursor();
    // Position 6 lies right after "Hallo " (five letters and a blank), so the placeholder lands
    // before the comma.
    c.setPosition(6);
    tekst->setTextCursor(c);
    Tik(V->Kaart(), u"{voornaam}"_s);
    EXPECT_EQ(tekst->toPlainText(), u"Hallo {voornaam}, tot dan"_s);
    EXPECT_EQ(onderwerp->text(), u"Eigen bevestiging"_s);
    EXPECT_EQ(Voorbeeld(), voorbeeld);

    // Leaving a kind puts aside its subject and body. Both come back unchanged when the kind is
    // chosen again.
    mail->setCurrentIndex(1);
    Vervang(tekst, u"Verzet naar {datum}"_s);
    mail->setCurrentIndex(0);
    EXPECT_EQ(onderwerp->text(), u"Eigen bevestiging"_s);
    EXPECT_EQ(tekst->toPlainText(), u"Hallo {voornaam}, tot dan"_s);
    // Coming back to the first kind rebuilds the preview from the edited texts, so {voornaam} now
    // reads "Noor".
    EXPECT_EQ(Voorbeeld(), u"Voorbeeld: Eigen bevestiging\r\n\r\nHallo Noor, tot dan"_s);
    mail->setCurrentIndex(1);
    EXPECT_EQ(tekst->toPlainText(), u"Verzet naar {datum}"_s);
    // "Standaardtekst" puts back the built-in texts of the kind shown.
    Tik(V->Kaart(), u"Standaardtekst"_s);
    EXPECT_EQ(onderwerp->text(), u"Gewijzigde afspraak {datum} {tijd} - {praktijk}"_s);
    // The edit control hands back its text with plain LF line ends while the built-in body uses
    // CRLF, so the expected text is converted first.
    EXPECT_EQ(tekst->toPlainText(), StandaardAfspraakMail(u"Gewijzigd"_s).second.replace(u"\r\n"_s, u"\n"_s));
    // Typing, switching and putting back the standard text are all local; nothing has been written
    // to the server so far.
    EXPECT_TRUE(Schrijfacties() == 0u);
}

// Four kinds with a subject and a text each make the eight keys. One save writes them all, also
// those of kinds that were not looked at.
TEST_F(MailTeksten, OpslaanSchrijftAchtSleutels)
{
    Instellingen({{u"MailTekstGeannuleerd"_s, u"Eigen annulering"_s}});
    ASSERT_NE(Open(), nullptr);
    auto* mail = C<QComboBox>(u"Mail"_s);
    // Built-in plus a trailing blank is still the built-in text: stored empty.
    Vervang(C<QLineEdit>(u"Onderwerp"_s), u"Afspraakbevestiging {datum} {tijd} - {praktijk} "_s);
    mail->setCurrentIndex(2);
    // The blanks around this subject must survive: the comparison with the built-in text overlooks
    // a trailing blank, but a text of the user's own is stored exactly as typed.
    Vervang(C<QLineEdit>(u"Onderwerp"_s), u" Morgen: {tijd} "_s);
    Tik(V->Kaart(), u"Opslaan"_s);
    EXPECT_EQ(meldingen, QStringList{u"De mailteksten zijn opgeslagen."_s});
    // The window may already be deleted, which makes V null, or be closed and still waiting for
    // its deletion. Both count as closed.
    EXPECT_TRUE(V.isNull() || V->Gesloten());
    // The stored cancellation text was not touched in the dialog and must return as it was, next
    // to the empty values of the texts that equal the built-in ones.
    const std::pair<const char*, const char*> verwacht[] = {
        {"MailOnderwerpBevestiging", ""}, {"MailTekstBevestiging", ""},
        {"MailOnderwerpGewijzigd", ""},   {"MailTekstGewijzigd", ""},
        {"MailOnderwerpHerinnering", " Morgen: {tijd} "}, {"MailTekstHerinnering", ""},
        {"MailOnderwerpGeannuleerd", ""}, {"MailTekstGeannuleerd", "Eigen annulering"},
    };
    for (const auto& [sleutel, waarde] : verwacht)
        EXPECT_EQ(Opgeslagen(Q(sleutel)), QJsonValue(Q(waarde))) << sleutel;
}

TEST_F(MailTeksten, MisluktSchrijvenHoudtDialoogOpen)
{
    // Creating a setting fails here, while updating one still works. The confirmation's subject is
    // stored beforehand, so its write succeeds and the failure comes at a later key that does not
    // exist yet.
    server.Antwoord(u"POST"_s, u"Instelling"_s, TNepAntwoord::Fout(500, u"Fout"_s, u"Vol"_s));
    Instellingen({{u"MailOnderwerpBevestiging"_s, u"Oud"_s}});
    ASSERT_NE(Open(), nullptr);
    Vervang(C<QLineEdit>(u"Onderwerp"_s), u"Nieuw"_s);
    Tik(V->Kaart(), u"Opslaan"_s);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(Meldt(meldingen.last(), u"Opslaan mislukt: "_s, u"Vol"_s));
    // The key before the failure stays written; the dialog stays with the edit.
    EXPECT_EQ(Opgeslagen(u"MailOnderwerpBevestiging"_s), QJsonValue(u"Nieuw"_s));
    ASSERT_FALSE(V.isNull());
    // The window stays open with the typed subject, so the user can press save again without
    // retyping.
    EXPECT_FALSE(V->Gesloten());
    EXPECT_EQ(C<QLineEdit>(u"Onderwerp"_s)->text(), u"Nieuw"_s);
    // Cancel stores nothing.
    server.WisVerzoeken();
    Tik(V->Kaart(), u"Annuleren"_s);
    EXPECT_EQ(Schrijfacties(), 0u);
}

TEST_F(MailTeksten, MisluktLezenOpentGeenDialoog)
{
    // No cache, and one key that cannot be read: never fall back to the
    // built-in texts that a save would then write over the practice's own.
    server.Antwoord(u"GET"_s, u"Instelling"_s, TNepAntwoord::Fout(500, u"Fout"_s, u"Stuk"_s));
    // The read of the whole set and the read of this single key both fail, so neither way of
    // fetching the settings can deliver the reminder text.
    server.Antwoord(u"GET"_s, u"Instelling('MailTekstHerinnering')"_s, TNepAntwoord::Fout(500, u"Fout"_s, u"Stuk"_s));
    EXPECT_EQ(Open(), nullptr);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(Meldt(meldingen.first(), u"Mailteksten ophalen mislukt: "_s, u"Stuk"_s));
    // No dimming layer may be left over the form either, or it would cover the screen without a
    // dialog on it.
    EXPECT_EQ(vorm.findChild<TKvlDimLaag*>(), nullptr);
}

// ---------- signatures ----------

QJsonObject Footer(int id, const char* naam, bool standaard, const QJsonValue& html, const QJsonValue& tekst,
                   const QJsonValue& van, const QJsonValue& tot, bool actief)
{
    // The text and the HTML are separate members, and either may be null. An old signature has
    // plain text alone, a newer one HTML in base64.
    return QJsonObject{{u"Id"_s, id},           {u"Naam"_s, Q(naam)},    {u"Tekst"_s, tekst},
                       {u"Html"_s, html},       {u"Standaard"_s, standaard}, {u"GeldigVan"_s, van},
                       {u"GeldigTot"_s, tot},   {u"Actief"_s, actief}};
}

// The Html member holds UTF-8 bytes in base64. The fixture's Html function is the way back.
QString B64(const QByteArray& b) { return QString::fromLatin1(b.toBase64()); }

class MailFooters : public InstellingenTest {
protected:
    // Signature 1 is the active default in HTML, without a period. Signature 2 is inactive, has
    // plain text and runs for the last days of December. Tests that count rows start from these
    // two.
    void Twee()
    {
        server.ZetEntiteiten(u"MailFooter"_s,
                             {Footer(1, "Algemeen", true, B64("<p>Groet</p>"), QJsonValue::Null, QJsonValue::Null,
                                     QJsonValue::Null, true),
                              Footer(2, "Kerst", false, QJsonValue::Null, u"Groet & tot ziens\r\nTeam"_s,
                                     u"2026-12-20"_s, u"2026-12-31"_s, false)});
    }
    TKvlVenster* Open()
    {
        V = FmxMailFooters(&vorm);
        QApplication::processEvents();
        return V;
    }
    // Unlike its namesake in the mail-texts fixture this one does not check for a missing window,
    // so Open must have succeeded.
    template <class W>
    W* C(const QString& naam) const
    {
        return V->Kaart()->findChild<W*>(naam);
    }
    TKvlGrid* Grid() const { return V->Kaart()->findChild<TKvlGrid*>(); }
    // Clicks the row, as a user chooses it.
    void KiesRij(int id)
    {
        // The id is turned into a row of the proxy model, since sorting or filtering can move
        // rows, and from there into a place on the screen. The click goes to the viewport, which
        // is where a table view takes its mouse input.
        QTableView* t = Grid()->Grid();
        const QRect r = t->visualRect(Grid()->Proxy()->index(Grid()->ProxyRijVan(id), 0));
        // A failed assertion here ends this helper and not the calling test, which then goes on
        // with the row chosen before.
        ASSERT_TRUE(r.isValid()) << id;
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Inhoud also returns the headings and the totals; they are dropped here.
    std::vector<QStringList> Rijen() const
    {
        QStringList koppen, totaal;
        std::vector<QStringList> rijen;
        Grid()->Inhoud(koppen, rijen, totaal);
        return rijen;
    }
    QString Memo() const { return C<QPlainTextEdit>(u"Inhoud (HTML)"_s)->toPlainText(); }
    // Reads the signature from the server's store and not from the dialog. A deleted one comes
    // back as an empty object.
    QJsonObject Bewaard(int id) const { return server.Entiteit(u"MailFooter"_s, id); }
    static QString Html(const QJsonObject& o)
    {
        return QString::fromUtf8(QByteArray::fromBase64(o.value(u"Html"_s).toString().toLatin1()));
    }

    QPointer<TKvlVenster> V;
};

TEST_F(MailFooters, LijstKiezenEnOudeTekstAlsHtml)
{
    Twee();
    TVasteKlok klok(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    ASSERT_NE(Open(), nullptr);
    // The order of the list is left to the server, by name.
    EXPECT_EQ(Verzoeken(u"GET"_s, u"MailFooter"_s).front().QueryWaarde(u"$orderby"_s), u"Naam"_s);
    const std::vector<QStringList> rijen = Rijen();
    ASSERT_EQ(rijen.size(), 2u);
    EXPECT_EQ(rijen[0], (QStringList{u"Algemeen"_s, u"Standaard"_s, u"ja"_s}));
    // The second column tells when a signature applies: "Standaard" for the default, or else its
    // period.
    EXPECT_EQ(rijen[1], (QStringList{u"Kerst"_s, u"20-12-2026 t/m 31-12-2026"_s, u"nee"_s}));
    // Opening chooses the first row by itself, so the fields are filled without a click.
    EXPECT_EQ(Grid()->GekozenId(), 1);
    EXPECT_EQ(C<QLineEdit>(u"Naam"_s)->text(), u"Algemeen"_s);
    EXPECT_EQ(Memo(), u"<p>Groet</p>"_s);
    EXPECT_TRUE(C<QCheckBox>(u"Standaard"_s)->isChecked());
    EXPECT_FALSE(C<QCheckBox>(u"Alleen in de periode"_s)->isChecked());

    KiesRij(2);
    // Old plain text is turned into HTML as it is shown: the ampersand is escaped and the line
    // break becomes a <br>. Without the escape the text would change its meaning once it is read
    // as HTML.
    EXPECT_EQ(Memo(), u"Groet &amp; tot ziens<br>Team"_s);
    EXPECT_TRUE(C<QCheckBox>(u"Alleen in de periode"_s)->isChecked());
    EXPECT_EQ(KvlDatum(C<TKvlDatumVeld>(u"Van"_s)), QDate(2026, 12, 20));
    EXPECT_FALSE(C<QCheckBox>(u"Actief"_s)->isChecked());
    // Saved, the old text becomes HTML and the plain text goes.
    Tik(V->Kaart(), u"Opslaan"_s);
    // Clearing the plain text in the same save leaves one source for the content, so the
    // conversion is not applied a second time.
    const QJsonObject kerst = Bewaard(2);
    EXPECT_EQ(Html(kerst), u"Groet &amp; tot ziens<br>Team"_s);
    EXPECT_TRUE(kerst.value(u"Tekst"_s).isNull());
    EXPECT_EQ(kerst.value(u"GeldigTot"_s).toString(), u"2026-12-31"_s);
    // Saving a signature keeps the dialog open on the same row, unlike the mail-texts dialog,
    // which closes.
    EXPECT_FALSE(V->Gesloten());
    EXPECT_EQ(Grid()->GekozenId(), 2);
}

TEST_F(MailFooters, NieuweStandaardWistDeOude)
{
    Twee();
    // The ampersand in the practice's name shows that the starting HTML of a new signature escapes
    // it.
    Instellingen({{u"PraktijkNaam"_s, u"Voet & Zorg"_s}});
    ASSERT_NE(Open(), nullptr);
    Tik(V->Kaart(), u"Nieuw"_s);
    EXPECT_EQ(C<QLineEdit>(u"Naam"_s)->text(), u"Nieuwe handtekening"_s);
    // There is a default already, so a new signature does not claim that place by itself.
    EXPECT_FALSE(C<QCheckBox>(u"Standaard"_s)->isChecked());
    EXPECT_TRUE(C<QCheckBox>(u"Actief"_s)->isChecked());
    EXPECT_EQ(Memo(), u"<p>Met vriendelijke groet,</p>\r\n<p><b>Voet &amp; Zorg</b></p>"_s.replace(u"\r\n"_s, u"\n"_s));
    C<QCheckBox>(u"Standaard"_s)->click();
    // With the period switched off, the start date has to be sent as null.
    C<QCheckBox>(u"Alleen in de periode"_s)->setChecked(false);
    server.WisVerzoeken();
    Tik(V->Kaart(), u"Opslaan"_s);
    const auto post = Verzoeken(u"POST"_s, u"MailFooter"_s);
    ASSERT_EQ(post.size(), 1u);
    EXPECT_EQ(post.front().Json().value(u"Naam"_s).toString(), u"Nieuwe handtekening"_s);
    EXPECT_TRUE(post.front().Json().value(u"GeldigVan"_s).isNull());
    // One signature can be the default, so the save is two writes: a POST for the new one and a
    // PUT that takes the flag from signature 1.
    const auto puts = Verzoeken(u"PUT"_s, u"MailFooter"_s);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_TRUE(puts.front().Pad.endsWith(u"MailFooter(1)"_s));
    EXPECT_FALSE(Bewaard(1).value(u"Standaard"_s).toBool());
    // Refilled with the new one chosen; the second save is a put.
    const int nieuw = Grid()->GekozenId();
    EXPECT_GT(nieuw, 2);
    EXPECT_EQ(Rijen().size(), 3u);
    server.WisVerzoeken();
    Tik(V->Kaart(), u"Opslaan"_s);
    EXPECT_TRUE(Verzoeken(u"POST"_s, u"MailFooter"_s).empty());
    // A single PUT, for the signature itself: the old default lost its flag in the first save and
    // needs no second write.
    ASSERT_EQ(Verzoeken(u"PUT"_s, u"MailFooter"_s).size(), 1u);
}

TEST_F(MailFooters, NieuweOpgeslagenOokAlsDeOudeStandaardNietLukt)
{
    Twee();
    // The failure strikes the PUT that should clear the old default, a step that comes on top of
    // storing the new signature.
    server.Antwoord(u"PUT"_s, u"MailFooter(1)"_s, TNepAntwoord::Fout(500, u"Fout"_s, u"Bezet"_s));
    ASSERT_NE(Open(), nullptr);
    Tik(V->Kaart(), u"Nieuw"_s);
    Vervang(C<QLineEdit>(u"Naam"_s), u"Winter"_s);
    C<QCheckBox>(u"Standaard"_s)->setChecked(true);
    Tik(V->Kaart(), u"Opslaan"_s);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(Meldt(meldingen.first(), u"Opslaan mislukt: "_s, u"Bezet"_s));
    // The new one is on the server: the dialog shows it, so a second save
    // puts it instead of posting a copy.
    EXPECT_EQ(server.Entiteiten(u"MailFooter"_s).size(), 3u);
    EXPECT_EQ(C<QLineEdit>(u"Naam"_s)->text(), u"Winter"_s);
    server.WisVerzoeken();
    Tik(V->Kaart(), u"Opslaan"_s);
    EXPECT_TRUE(Verzoeken(u"POST"_s, u"MailFooter"_s).empty());
    EXPECT_EQ(server.Entiteiten(u"MailFooter"_s).size(), 3u);
}

TEST_F(MailFooters, EersteIsStandaardBehalveNaMisluktLaden)
{
    // With no signatures at all, the first one made is proposed as the default.
    server.ZetEntiteiten(u"MailFooter"_s, {});
    ASSERT_NE(Open(), nullptr);
    Tik(V->Kaart(), u"Nieuw"_s);
    EXPECT_TRUE(C<QCheckBox>(u"Standaard"_s)->isChecked());
    V->Sluit();
    QApplication::processEvents();

    // After a failed load the list is empty as well, but that does not show that there are no
    // signatures. The box must stay off, or a save could push aside a default the user cannot see.
    server.Antwoord(u"GET"_s, u"MailFooter"_s, TNepAntwoord::Fout(500, u"Fout"_s, u"Stuk"_s));
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(Meldt(meldingen.first(), u"Handtekeningen ophalen mislukt: "_s, u"Stuk"_s));
    Tik(V->Kaart(), u"Nieuw"_s);
    EXPECT_FALSE(C<QCheckBox>(u"Standaard"_s)->isChecked());
}

TEST_F(MailFooters, ControlesVoorOpslaan)
{
    Twee();
    ASSERT_NE(Open(), nullptr);
    // Dates left as {} are not valid and tell the loop to leave the date fields alone.
    struct TGeval {
        const char* Naam;
        bool Periode;
        QDate Van, Tot;
        const char* Melding; // null: saved
    };
    // A name of blanks counts as no name. An end one day before the start is refused, while equal
    // dates make a period of one day. The same wrong order is accepted when the period is off,
    // because the dates are then not used.
    const TGeval gevallen[] = {
        {"  ", false, {}, {}, "Vul een naam in."},
        {"Zomer", true, QDate(2026, 7, 10), QDate(2026, 7, 9), "De einddatum ligt voor de begindatum."},
        {"Zomer", true, QDate(2026, 7, 10), QDate(2026, 7, 10), nullptr},
        {"Zomer", false, QDate(2026, 7, 10), QDate(2026, 7, 9), nullptr},
    };
    for (const TGeval& g : gevallen) {
        KiesRij(1);
        Vervang(C<QLineEdit>(u"Naam"_s), Q(g.Naam));
        C<QCheckBox>(u"Alleen in de periode"_s)->setChecked(g.Periode);
        if (g.Van.isValid()) {
            C<TKvlDatumVeld>(u"Van"_s)->ZetDatum(g.Van);
            C<TKvlDatumVeld>(u"Tot en met"_s)->ZetDatum(g.Tot);
        }
        meldingen.clear();
        server.WisVerzoeken();
        Tik(V->Kaart(), u"Opslaan"_s);
        if (g.Melding) {
            EXPECT_EQ(meldingen, QStringList{Q(g.Melding)}) << g.Melding;
            // A refusal comes before any write, so the list of PUT requests must be empty.
            EXPECT_TRUE(Verzoeken(u"PUT"_s).empty());
        } else {
            EXPECT_TRUE(meldingen.isEmpty());
            EXPECT_EQ(Bewaard(1).value(u"Naam"_s).toString(), u"Zomer"_s);
            // The date fields still hold 10 July when the period is off, and yet null is stored.
            EXPECT_EQ(Bewaard(1).value(u"GeldigVan"_s), g.Periode ? QJsonValue(u"2026-07-10"_s) : QJsonValue());
        }
    }
}

TEST_F(MailFooters, AfbeeldingInvoegenTotDreehonderdKilobyte)
{
    server.ZetEntiteiten(u"MailFooter"_s, {});
    QTemporaryDir bestanden;
    // The limit is 300 x 1024 = 307200 bytes. A file of exactly that size is accepted and one byte
    // more is refused.
    const std::pair<const char*, QByteArray> plaatjes[] = {
        {"klein keurmerk.png", QByteArray("abc")},
        {"precies.jpg", QByteArray(307200, 'x')},
        {"te groot.jpg", QByteArray(307201, 'x')}};
    QString pad;
    // The hook stands in for the file dialog. It captures the path by reference, so each turn of
    // the loop below decides which file is "chosen". The former hook is put back after the loop,
    // because this one refers to a local variable.
    auto vorige = KvlZetBestandHaak([&pad](const KvlBestandVraag&) { return pad; });
    ASSERT_NE(Open(), nullptr);
    Tik(V->Kaart(), u"Nieuw"_s);
    auto* memo = C<QPlainTextEdit>(u"Inhoud (HTML)"_s);
    memo->clear();
    for (const auto& [naam, bytes] : plaatjes) {
        pad = bestanden.filePath(Q(naam));
        QFile f(pad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        Tik(V->Kaart(), u"Afbeelding invoegen..."_s);
    }
    KvlZetBestandHaak(vorige);
    const QString tekst = memo->toPlainText();
    // The image goes into the HTML itself as base64, "abc" becoming "YWJj". The extension decides
    // the type, .png or .jpg, and the file name without its extension becomes the alt text. The
    // second image follows directly after the first.
    EXPECT_TRUE(tekst.startsWith(u"<img src=\"data:image/png;base64,YWJj\" alt=\"klein keurmerk\" "
                                 u"style=\"max-height:80px\"><img src=\"data:image/jpeg;base64,"_s));
    EXPECT_TRUE(tekst.contains(u"alt=\"precies\""_s));
    EXPECT_FALSE(tekst.contains(u"te groot"_s));
    EXPECT_EQ(meldingen.last(),
              u"Kies een kleinere afbeelding (maximaal 300 kB); grote afbeeldingen maken elke mail zwaar."_s);
}

TEST_F(MailFooters, VoorbeeldInEigenTijdelijkeMap)
{
    Twee();
    ASSERT_NE(Open(), nullptr);
    // The preview must show what is typed now, not what is stored.
    Vervang(C<QPlainTextEdit>(u"Inhoud (HTML)"_s), u"<p>Tot ziens, é</p>"_s);
    Tik(V->Kaart(), u"Voorbeeld"_s);
    ASSERT_EQ(geopend.size(), 1);
    const QString pad = QUrl(geopend.first()).toLocalFile();
    EXPECT_TRUE(pad.endsWith(u"/kravelin-handtekening.html"_s));
    // The slash behind the folder is needed: without it a neighbour such as "/tmp/ab" would pass
    // for something inside "/tmp/a".
    EXPECT_TRUE(QDir::cleanPath(pad).startsWith(QDir::cleanPath(KvlPriveTempMap()) + u'/'));
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are compared and not the text, so that the UTF-8 mark at the start and the two
    // bytes of the é are tested too.
    EXPECT_EQ(f.readAll(),
              QByteArray("\xEF\xBB\xBF<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body "
                         "style=\"font-family:Arial;font-size:14px\"><p>Beste klant,</p><p>Hier staat de tekst van "
                         "de mail.</p><p>Tot ziens, \xC3\xA9</p></body></html>"));
    // Nothing was saved for it.
    EXPECT_TRUE(Verzoeken(u"PUT"_s).empty());
}

TEST_F(MailFooters, VerwijderenVraagtEerst)
{
    Twee();
    ASSERT_NE(Open(), nullptr);
    KiesRij(2);
    // The fixture answers questions with this flag. A "no" must stop the delete before any request
    // goes out.
    ja = false;
    Tik(V->Kaart(), u"Verwijderen"_s);
    EXPECT_EQ(meldingen, QStringList{u"Handtekening \"Kerst\" verwijderen?"_s});
    EXPECT_TRUE(Verzoeken(u"DELETE"_s).empty());
    ja = true;
    Tik(V->Kaart(), u"Verwijderen"_s);
    ASSERT_EQ(Verzoeken(u"DELETE"_s).size(), 1u);
    EXPECT_TRUE(Verzoeken(u"DELETE"_s).front().Pad.endsWith(u"MailFooter(2)"_s));
    EXPECT_EQ(Rijen().size(), 1u);
    // An unsaved new one is only dropped.
    server.WisVerzoeken();
    meldingen.clear();
    Tik(V->Kaart(), u"Nieuw"_s);
    Tik(V->Kaart(), u"Verwijderen"_s);
    // There is nothing on the server to lose, so no question is asked and no request is sent. The
    // dialog falls back to the signature that remains.
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_TRUE(Verzoeken(u"DELETE"_s).empty());
    EXPECT_EQ(C<QLineEdit>(u"Naam"_s)->text(), u"Algemeen"_s);
}

} // namespace

// A temporary folder that cannot be used (a file stands where it should
// be) is the dialog's own message; nothing opens.
TEST_F(MailFooters, VoorbeeldZonderBruikbareTijdelijkeMap)
{
    Twee();
    ASSERT_NE(Open(), nullptr);
    KiesRij(1);
    QTemporaryDir tmp;
    QFile bezet(tmp.path() + u"/tmp"_s);
    ASSERT_TRUE(bezet.open(QIODevice::WriteOnly));
    bezet.close();
    // With TMPDIR pointing at an ordinary file, no folder can be made under it. That makes the
    // failure certain, whatever rights the test runs with.
    const TTijdelijkeVariabele tmpdir("TMPDIR", bezet.fileName().toUtf8());
    // A local list with its own hook, which hides the fixture's member of the same name. The
    // former hook returns before the list goes out of scope.
    QStringList geopend;
    const KvlOpenHaak vorig = KvlZetOpenHaak([&](const QString& u) {
        geopend << u;
        return true;
    });
    meldingen.clear();
    Tik(V->Kaart(), u"Voorbeeld"_s);
    KvlZetOpenHaak(vorig);
    EXPECT_EQ(meldingen, QStringList{u"Het voorbeeld kon niet worden geschreven: De tijdelijke map van de gebruiker is "
                                     u"niet bruikbaar."_s});
    EXPECT_TRUE(geopend.isEmpty());
    EXPECT_FALSE(V.isNull());
}

// A new signature's "Opslaan" through a link that loses the answer. Stored,
// the dialog finds it among those made since (by its name) and shows it as
// after a success; never arrived, it keeps what was typed and says so, and
// the next press posts it once.
TEST_F(MailFooters, NieuweNaEenVerlorenAntwoordEenmaal)
{
    const QString nietBekend = QStringLiteral("Opslaan mislukt: ") + VerbindingWegTekst(true);
    TLekkeLijn lijn(server);
    // The session is made anew on the address of the leaky line, so that the dialog's requests
    // pass through it on their way to the server.
    MaakSessieOp(lijn.BasisUrl(), map.path());
    // In the first two losses the server did store the signature and just the answer is gone. In
    // the last one the request did not reach the server.
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::ResetNaStatusregel, TLek::NietDoorgegeven}) {
        const bool aangekomen = lek != TLek::NietDoorgegeven;
        SCOPED_TRACE(int(lek));
        // Puts the set back to two signatures each turn, so the new one always makes three.
        Twee();
        ASSERT_NE(Open(), nullptr);
        Tik(V->Kaart(), u"Nieuw"_s);
        Vervang(C<QLineEdit>(u"Naam"_s), u"Winter"_s);
        server.WisVerzoeken();
        meldingen.clear();
        lijn.Verlies(u"POST"_s, u"MailFooter"_s, lek);
        Tik(V->Kaart(), u"Opslaan"_s);
        if (!aangekomen) {
            EXPECT_EQ(meldingen, QStringList{nietBekend});
            EXPECT_EQ(server.Entiteiten(u"MailFooter"_s).size(), 2u);
            EXPECT_EQ(C<QLineEdit>(u"Naam"_s)->text(), u"Winter"_s);
            meldingen.clear();
            Tik(V->Kaart(), u"Opslaan"_s);
        }
        EXPECT_EQ(meldingen, QStringList());
        // One POST reached the server in all three cases. In the last case the first press does
        // not count, because the line did not pass it on.
        EXPECT_EQ(Verzoeken(u"POST"_s, u"MailFooter"_s).size(), 1u);
        const auto opgeslagen = server.Entiteiten(u"MailFooter"_s);
        ASSERT_EQ(opgeslagen.size(), 3u);
        EXPECT_EQ(opgeslagen.back().value(u"Naam"_s).toString(), u"Winter"_s);
        // The chosen row carries the id the server gave, so a further save would update this
        // signature.
        EXPECT_EQ(Grid()->GekozenId(), opgeslagen.back().value(u"Id"_s).toInt());
        EXPECT_EQ(C<QLineEdit>(u"Naam"_s)->text(), u"Winter"_s);
        EXPECT_EQ(Rijen().size(), 3u);
        Tik(V->Kaart(), u"Sluiten"_s);
    }
}

// A signature's delete whose answer is lost. Stored, the signature gone from
// the server is the delete done: the list shows it gone and nothing alarming
// is said; when the read right after the loss is lost too, the user is told
// it is not known and the list read after it shows it gone. Never arrived,
// the user is told, the signature stays and the next press deletes it once.
TEST_F(MailFooters, VerwijderenNaEenVerlorenAntwoordIsKlaar)
{
    const QString vraag = u"Handtekening \"Kerst\" verwijderen?"_s;
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    for (const TVerwijderVerlies& g : kVerwijderVerliezen) {
        SCOPED_TRACE(g.naam);
        Twee();
        ASSERT_NE(Open(), nullptr);
        KiesRij(2);
        // Sets up the loss for this one delete, as the case describes it.
        VerliesVerwijdering(lijn, g, u"MailFooter(2)"_s);
        server.WisVerzoeken();
        meldingen.clear();
        Tik(V->Kaart(), u"Verwijderen"_s);
        EXPECT_EQ(meldingen, VerwijderMeldingen(g, vraag));
        // The server's own count tells whether the delete arrived: one request if it was stored,
        // none if it was lost on the way.
        EXPECT_EQ(Verzoeken(u"DELETE"_s).size(), g.bewaard ? 1u : 0u);
        if (!g.bewaard) {
            EXPECT_EQ(Rijen().size(), 2u);
            EXPECT_EQ(C<QLineEdit>(u"Naam"_s)->text(), u"Kerst"_s);
            // The rules of the line are removed so that the second attempt gets through, and again
            // at the end so that they do not leak into the next case.
            lijn.WisRegels();
            meldingen.clear();
            KiesRij(2);
            Tik(V->Kaart(), u"Verwijderen"_s);
            EXPECT_EQ(meldingen, QStringList{vraag});
            EXPECT_EQ(Verzoeken(u"DELETE"_s).size(), 1u);
        }
        // Whichever way the answer was lost, the end is the same: signature 2 is gone and the
        // default is the one row left.
        EXPECT_TRUE(Bewaard(2).isEmpty());
        EXPECT_EQ(server.Entiteiten(u"MailFooter"_s).size(), 1u);
        EXPECT_EQ(Rijen(), (std::vector<QStringList>{{u"Algemeen"_s, u"Standaard"_s, u"ja"_s}}));
        lijn.WisRegels();
        Tik(V->Kaart(), u"Sluiten"_s);
    }
}
