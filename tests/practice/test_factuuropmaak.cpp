// The invoice layout: colour, logo size and width rules without widgets,
// and the screen's load, save, logo and preview against the fake server.

#include "InstellingenOmgeving.h"
#include "uFmxFactuurOpmaak.h"
#include "uKvlPdf.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <atomic>
#include <memory>

namespace {

using namespace Qt::Literals::StringLiterals;

// Test tables hold plain char literals; this reads them as UTF-8, so accented text such as "vóór"
// in the default footer compares correctly.
QString Q(const char* s) { return QString::fromUtf8(s); }

// LeesKleur returns whether the text is a colour and writes the result through its second
// argument; KleurTekst is the way back.
TEST(FactuurOpmaakRegels, LeesKleur)
{
    struct TGeval {
        const char* Tekst;
        bool Ok;
        TAlphaColor Kleur;
    };
    // Case, surrounding spaces and a single leading # make no difference, and the result gets an
    // opaque alpha byte: "2e6da4" becomes 0xFF2E6DA4. Exactly six hex digits are required.
    // "+2E6DA" has six characters and would pass a length check followed by a lenient number
    // conversion, so it is listed as a refusal.
    const TGeval gevallen[] = {
        {"2e6da4", true, 0xFF2E6DA4}, {" #2E6DA4 ", true, 0xFF2E6DA4}, {"#000000", true, 0xFF000000},
        {"#2E6DA", false, 0},         {"#GGGGGG", false, 0},           {"##2E6DA4", false, 0},
        {"+2E6DA", false, 0},         {"", false, 0},                  {"#2E6DA45", false, 0},
    };
    for (const TGeval& g : gevallen) {
        TAlphaColor k = 0;
        EXPECT_EQ(LeesKleur(Q(g.Tekst), k), g.Ok) << g.Tekst;
        // On a refusal only the return value counts; what the colour argument then holds is left
        // open.
        if (g.Ok) {
            EXPECT_EQ(k, g.Kleur) << g.Tekst;
        }
    }
    EXPECT_EQ(KleurTekst(0xFF2E6DA4), u"#2E6DA4"_s);
    // The alpha byte is dropped and leading zeros are kept, so a value as small as 0x0A still
    // gives six digits.
    EXPECT_EQ(KleurTekst(0xFF00000A), u"#00000A"_s);
}

TEST(FactuurOpmaakRegels, LogoMaatEnBreedte)
{
    struct TGeval {
        int B, H, NaarB, NaarH;
    };
    // A logo is shrunk to fit 800 by 400 with its proportions kept, and never enlarged: 4000x3000
    // is limited by its height, factor 400/3000, giving 533x400, while 300x300 stays. A side that
    // would round to nothing becomes 1, as in 1x10000. Exact halves go to the even number: 5x800
    // gives 2.5 and so 2, 7x800 gives 3.5 and so 4. An empty size gives 0x0.
    const TGeval maten[] = {
        {4000, 3000, 533, 400}, {1600, 400, 800, 200}, {300, 300, 300, 300}, {801, 1, 800, 1},
        {1, 10000, 1, 400},     {5, 800, 2, 400},      {7, 800, 4, 400},     {0, 10, 0, 0},
    };
    for (const TGeval& m : maten)
        EXPECT_EQ(LogoMaat(m.B, m.H), QSize(m.NaarB, m.NaarH)) << m.B << "x" << m.H;

    struct TBreedte {
        QSize Maat;
        const char* Was;
        const char* Wordt;
    };
    // The width in mm follows the logo's shape. At a ratio of 1.5 or more, a width of 15 or an
    // unreadable one becomes 45, while 20 and 60 stay. Below that ratio 60 and 90 drop to 30. The
    // last two rows sit on either side of the limit: 599/400 is 1.4975, 600/400 is exactly 1.5.
    const TBreedte breedtes[] = {
        {{800, 200}, "15", "45"}, {{800, 200}, "abc", "45"}, {{800, 200}, "60", "60"}, {{800, 200}, "20", "20"},
        {{300, 300}, "60", "30"}, {{599, 400}, "90", "30"},  {{600, 400}, "90", "90"},
    };
    for (const TBreedte& b : breedtes)
        EXPECT_EQ(LogoBreedteNaKeuze(b.Maat, Q(b.Was)), Q(b.Wordt)) << b.Maat.width() << " " << b.Was;
}

TEST(FactuurOpmaakRegels, LogoOpWitMetTransparanteHoeken)
{
    // Transparent all round with a red block in the middle, so that one image shows both what
    // happens to the transparent part and that the colour survives the scaling.
    QImage bron(4000, 3000, QImage::Format_ARGB32);
    bron.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before
        // LogoBeeld reads it.
        QPainter p(&bron);
        p.fillRect(QRect(1000, 750, 2000, 1500), QColor(200, 0, 0));
    }
    const QImage logo = LogoBeeld(bron);
    EXPECT_EQ(logo.size(), QSize(533, 400));
    EXPECT_FALSE(logo.hasAlphaChannel());
    // The last valid pixel is one less than the size, hence 532 and 399. The transparent corners
    // must come out white: the logo is kept as JPEG, which has no alpha channel.
    for (const QPoint& hoek : {QPoint(0, 0), QPoint(532, 0), QPoint(0, 399), QPoint(532, 399)})
        EXPECT_EQ(logo.pixel(hoek), qRgb(255, 255, 255)) << hoek.x() << "," << hoek.y();
    // The centre lies far from the block's edges, where smoothing could mix red with white, so the
    // exact colour can be expected.
    EXPECT_EQ(logo.pixel(266, 200), qRgb(200, 0, 0));
}

// Makes a valid PNG of one colour in memory; the tests that use it only depend on its size.
QByteArray Png(int b, int h)
{
    QImage i(b, h, QImage::Format_ARGB32);
    i.fill(QColor(30, 90, 160));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return bytes;
}

// Makes a small but real PDF, so that the preview window gets something it can open.
QByteArray ProefPdf()
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    QPainter p(&w);
    p.drawText(100, 100, u"Voorbeeld"_s);
    // Ending the painter completes the document; the bytes returned before that would be an
    // unfinished PDF.
    p.end();
    return bytes;
}

// Fixture for the screen tests. Each test fills the fake server, builds the screen on the base
// class's form and panel, works it through its widgets and buttons, and then checks three things:
// the messages shown, the requests sent and the records the server holds. The layout is a record
// of its own, while the practice data are separate settings, so both are counted separately.
class FactuurOpmaak : public InstellingenTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the server that is filled below belongs to it.
        InstellingenTest::SetUp();
        // No layout record exists at the start, so the first save in a test has to post unless the
        // test stores a record itself.
        server.ZetEntiteiten(u"FactuurOpmaak"_s, {});
        Instellingen({{u"PraktijkNaam"_s, u"Voetzorg De Stap"_s},
                      {u"PraktijkPostcodePlaats"_s, u"1234 AB Voetstad"_s},
                      {u"BtwNummer"_s, u"NL123456789B01"_s},
                      {u"FactuurQrBetaallink"_s, u"0"_s}});
    }
    void TearDown() override
    {
        // The screen was built on the form and panel of the base class, so it has to go before the
        // base clears up.
        scherm.reset();
        InstellingenTest::TearDown();
    }
    TFmxFactuurOpmaak* MaakEnLaad()
    {
        // The new screen is built before the assignment destroys an earlier one, so a test that
        // calls this twice briefly has two screens on the same panel.
        scherm = std::make_unique<TFmxFactuurOpmaak>(nullptr, &vorm, vlak);
        // Events left over from building the screen are handled before the load starts.
        QApplication::processEvents();
        scherm->Laad();
        return scherm.get();
    }
    void Opslaan() { Tik(scherm->Balk(), u"Opslaan"_s); }
    // Reads what the server holds, not what was sent, so a second layout shows up here whichever
    // request created it.
    std::vector<QJsonObject> Opmaken() const { return server.Entiteiten(u"FactuurOpmaak"_s); }

    std::unique_ptr<TFmxFactuurOpmaak> scherm;
};

TEST_F(FactuurOpmaak, ZonderRecordStandaardenEnEersteOpslagPost)
{
    MaakEnLaad();
    // One record is enough for the screen, and the query asks for no more.
    EXPECT_EQ(Verzoeken(u"GET"_s, u"FactuurOpmaak"_s).front().RuweQuery.contains(u"$top=1"_s), true);
    EXPECT_EQ(scherm->EdNaam->text(), u"Voetzorg De Stap"_s);
    EXPECT_EQ(scherm->EdPcp->text(), u"1234 AB Voetstad"_s);
    EXPECT_FALSE(scherm->VkQr->isChecked());
    EXPECT_EQ(scherm->EdLogoMm->text(), u"45"_s);
    EXPECT_EQ(scherm->EdKleur->text(), u"#2E6DA4"_s);
    EXPECT_EQ(scherm->StaalKleur(), 0xFF2E6DA4u);
    EXPECT_EQ(scherm->EdTitel->text(), u"FACTUUR"_s);
    // The placeholders between braces appear literally in the editor; they are part of the stored
    // text.
    EXPECT_EQ(scherm->MemVoet->toPlainText(),
              Q("Gelieve het totaalbedrag van {totaal} vóór {vervaldatum} over te maken op {iban} t.n.v. {praktijk} "
                "onder vermelding van factuurnummer {nummer}."));
    EXPECT_EQ(scherm->CbPositie->currentText(), u"Links (gegevens rechts)"_s);
    EXPECT_EQ(scherm->CbLetter->currentText(), u"Helvetica (strak)"_s);
    EXPECT_TRUE(scherm->VkPraktijk->isChecked());
    EXPECT_TRUE(scherm->VkRegistratie->isChecked());
    EXPECT_FALSE(scherm->VkAdresRechts->isChecked());
    EXPECT_TRUE(scherm->VkBtwSpec->isChecked());
    EXPECT_TRUE(scherm->VkBalk->isChecked());

    // Clearing the list first makes the counts below cover the save alone, without the requests of
    // the load.
    server.WisVerzoeken();
    Opslaan();
    EXPECT_EQ(meldingen.last(), u"Opgeslagen. Facturen die vanaf nu worden gemaild, krijgen deze opmaak."_s);
    // Untouched practice data are not written.
    EXPECT_EQ(Schrijfacties(), 0u);
    ASSERT_EQ(Verzoeken(u"POST"_s, u"FactuurOpmaak"_s).size(), 1u);
    const QJsonObject post = Verzoeken(u"POST"_s, u"FactuurOpmaak"_s).front().Json();
    EXPECT_EQ(post.value(u"Accentkleur"_s).toString(), u"#2E6DA4"_s);
    EXPECT_EQ(post.value(u"LogoBreedteMm"_s).toInt(), 45);
    EXPECT_EQ(post.value(u"LogoPositie"_s).toString(), u"lpLinks"_s);
    // An absent key would give an undefined value, for which isNull is false. The empty header
    // text must therefore really be sent as null.
    EXPECT_TRUE(post.value(u"KopTekst"_s).isNull());
    EXPECT_EQ(Opmaken().size(), 1u);

    // Reloaded: the second save puts the same record.
    server.WisVerzoeken();
    // No test step reloads the screen here; the save itself must have left it knowing the new
    // record, otherwise this would post a second one.
    Opslaan();
    EXPECT_TRUE(Verzoeken(u"POST"_s, u"FactuurOpmaak"_s).empty());
    EXPECT_EQ(Verzoeken(u"PUT"_s, u"FactuurOpmaak"_s).size(), 1u);
    EXPECT_EQ(Opmaken().size(), 1u);
}

TEST_F(FactuurOpmaak, BestaandRecordWijzigen)
{
    // A record with awkward values: width 0, a colour of only spaces, a null footer, and every
    // switch opposite to its default, so that a default that slips through is noticed.
    server.ZetEntiteiten(u"FactuurOpmaak"_s,
                         {QJsonObject{{u"Id"_s, 4},          {u"LogoBreedteMm"_s, 0},
                                      {u"LogoPositie"_s, u"lpMidden"_s}, {u"Lettertype"_s, u"plCourier"_s},
                                      {u"Accentkleur"_s, u"  "_s}, {u"Titel"_s, u"NOTA"_s},
                                      {u"KopTekst"_s, u"Welkom"_s}, {u"VoetTekst"_s, QJsonValue::Null},
                                      {u"ToonPraktijkgegevens"_s, false}, {u"ToonRegistratie"_s, false},
                                      {u"AdresRechts"_s, true}, {u"ToonBtwSpecificatie"_s, false},
                                      {u"Kleurbalk"_s, false}, {u"LogoPixelsBreed"_s, 0}, {u"LogoPixelsHoog"_s, 0}}});
    MaakEnLaad();
    // A stored width of 0 is raised to the minimum of 10, and a blank colour shows the default.
    // The null footer stays empty instead: once a record exists, the standard text is not filled
    // in.
    EXPECT_EQ(scherm->EdLogoMm->text(), u"10"_s);
    EXPECT_EQ(scherm->EdKleur->text(), u"#2E6DA4"_s);
    EXPECT_EQ(scherm->CbPositie->currentIndex(), 2);
    EXPECT_EQ(scherm->CbLetter->currentIndex(), 2);
    EXPECT_EQ(scherm->MemKop->toPlainText(), u"Welkom"_s);
    EXPECT_EQ(scherm->MemVoet->toPlainText(), QString());
    EXPECT_TRUE(scherm->VkAdresRechts->isChecked());

    // Blank input is treated differently per field: the title falls back to "FACTUUR", the header
    // text is stored as null.
    Vervang(scherm->EdTitel, u"  "_s);
    Vervang(scherm->MemKop, u"  "_s);
    Vervang(scherm->EdKleur, u"e07a2e"_s);
    // The swatch follows the typed text before any save, and also accepts a colour without the #.
    EXPECT_EQ(scherm->StaalKleur(), 0xFFE07A2Eu);
    // These three numbers are stored without spaces and dots and in capitals: "nl 1234.56.789 b02"
    // becomes "NL123456789B02".
    Vervang(scherm->EdBtw, u"nl 1234.56.789 b02"_s);
    Vervang(scherm->EdIban, u"nl91 abna 0417.1643 00"_s);
    Vervang(scherm->EdKvk, u"1234 5678"_s);
    scherm->VkQr->click();
    server.WisVerzoeken();
    Opslaan();
    const QJsonObject o = server.Entiteit(u"FactuurOpmaak"_s, 4);
    EXPECT_EQ(o.value(u"Titel"_s).toString(), u"FACTUUR"_s);
    EXPECT_TRUE(o.value(u"KopTekst"_s).isNull());
    EXPECT_EQ(o.value(u"Accentkleur"_s).toString(), u"#E07A2E"_s);
    EXPECT_EQ(o.value(u"LogoBreedteMm"_s).toInt(), 10);
    EXPECT_TRUE(Verzoeken(u"POST"_s, u"FactuurOpmaak"_s).empty());
    EXPECT_EQ(Opgeslagen(u"BtwNummer"_s), QJsonValue(u"NL123456789B02"_s));
    EXPECT_EQ(Opgeslagen(u"Iban"_s), QJsonValue(u"NL91ABNA0417164300"_s));
    EXPECT_EQ(Opgeslagen(u"KvkNummer"_s), QJsonValue(u"12345678"_s));
    EXPECT_EQ(Opgeslagen(u"FactuurQrBetaallink"_s), QJsonValue(u"1"_s));
    // Only what changed: name, address and the rest stay unwritten.
    EXPECT_EQ(Schrijfacties(), 4u);
}

TEST_F(FactuurOpmaak, ControlesVoorOpslaan)
{
    struct TGeval {
        const char* Breedte;
        const char* Kleur;
        const char* Melding; // null: saved
    };
    // Both limits are allowed and the values just outside them are not: 10 and 120 are saved, 9
    // and 121 refused. Spaces around a number are accepted. The refusals come first, so no record
    // exists yet when the first valid row is saved.
    const TGeval gevallen[] = {
        {"9", "#2E6DA4", "De breedte van het logo moet tussen 10 en 120 mm liggen."},
        {"121", "#2E6DA4", "De breedte van het logo moet tussen 10 en 120 mm liggen."},
        {"veertig", "#2E6DA4", "De breedte van het logo moet tussen 10 en 120 mm liggen."},
        {"45", "#2E6DA", "Vul de accentkleur in als #RRGGBB, bijvoorbeeld #2E6DA4."},
        {"45", "#GGGGGG", "Vul de accentkleur in als #RRGGBB, bijvoorbeeld #2E6DA4."},
        {" 10 ", "#2E6DA4", nullptr},
        {"120", "#2E6DA4", nullptr},
    };
    MaakEnLaad();
    for (const TGeval& g : gevallen) {
        Vervang(scherm->EdLogoMm, Q(g.Breedte));
        Vervang(scherm->EdKleur, Q(g.Kleur));
        meldingen.clear();
        server.WisVerzoeken();
        Opslaan();
        if (g.Melding) {
            // Comparing the whole list proves that exactly one message appears for each refusal.
            EXPECT_EQ(meldingen, QStringList{Q(g.Melding)}) << g.Breedte << " " << g.Kleur;
            EXPECT_TRUE(Verzoeken(u"POST"_s).empty() && Verzoeken(u"PUT"_s).empty());
            // The swatch shows the colour when it can be read, even if the width is wrong, and
            // turns white when it cannot.
            EXPECT_EQ(scherm->StaalKleur(), Q(g.Kleur) == u"#2E6DA4" ? 0xFF2E6DA4u : 0xFFFFFFFFu);
        } else {
            // The first valid row creates the record and the second has to overwrite it, so the
            // count stays at one.
            ASSERT_EQ(Opmaken().size(), 1u);
            EXPECT_EQ(Opmaken().front().value(u"LogoBreedteMm"_s).toInt(), LeesHeelGetal(Q(g.Breedte)));
        }
    }
}

TEST_F(FactuurOpmaak, MisluktLadenPostGeenTweedeOpmaak)
{
    // A failed read is not the same as an empty answer: with an empty answer the defaults may be
    // posted, after a failure a layout may exist that the screen does not know of.
    server.Antwoord(u"GET"_s, u"FactuurOpmaak"_s, TNepAntwoord::Fout(500, u"Fout"_s, u"Stuk"_s));
    MaakEnLaad();
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(Meldt(meldingen.first(), u"Factuuropmaak ophalen mislukt: "_s, u"Stuk"_s));
    // The layout's own fields show nothing rather than the defaults.
    EXPECT_EQ(scherm->EdTitel->text(), QString());
    EXPECT_FALSE(scherm->HeeftRecord());
    Vervang(scherm->EdNaam, u"Andere naam"_s);
    server.WisVerzoeken();
    meldingen.clear();
    Opslaan();
    // The preview saves first, so it meets the same refusal and never gets as far as asking for
    // the PDF.
    Tik(scherm->Balk(), u"Voorbeeld (PDF)"_s);
    EXPECT_TRUE(Verzoeken(u"POST"_s).empty());
    EXPECT_TRUE(Verzoeken(u"PUT"_s).empty());
    EXPECT_TRUE(Verzoeken(u"GET"_s, u"FactuurPdf"_s).empty());
    // Both say why, and what was typed stays.
    const QString waarom = u"Opslaan kan nu niet: de factuuropmaak kon niet worden gelezen, en zonder die zou er een "
                           u"tweede opmaak naast komen. Laad het scherm opnieuw (F5) zodra de verbinding er weer is."_s;
    EXPECT_EQ(meldingen, (QStringList{waarom, waarom}));
    EXPECT_EQ(scherm->EdNaam->text(), u"Andere naam"_s);
}

// After a failed read the layout's fields are empty and cannot be edited,
// so that nothing looks like the stored layout; a read that works again
// fills them and gives them back.
TEST_F(FactuurOpmaak, NaEenMisluktLadenLijktNietsOpDeOpgeslagenOpmaak)
{
    // The record is on the server from the start and only the read fails. Its values differ from
    // the defaults, so the check can tell stored values from standard ones.
    server.ZetEntiteiten(u"FactuurOpmaak"_s,
                         {QJsonObject{{u"Id"_s, 4}, {u"LogoBreedteMm"_s, 60}, {u"LogoPositie"_s, u"lpRechts"_s},
                                      {u"Lettertype"_s, u"plTimes"_s}, {u"Accentkleur"_s, u"#E07A2E"_s},
                                      {u"Titel"_s, u"NOTA"_s}, {u"KopTekst"_s, u"Welkom"_s},
                                      {u"VoetTekst"_s, u"Graag binnen {dagen} dagen"_s},
                                      {u"ToonPraktijkgegevens"_s, true}, {u"ToonRegistratie"_s, false},
                                      {u"AdresRechts"_s, true}, {u"ToonBtwSpecificatie"_s, false},
                                      {u"Kleurbalk"_s, true}}});
    server.Antwoord(u"GET"_s, u"FactuurOpmaak"_s, TNepAntwoord::Fout(500, u"Fout"_s, u"Stuk"_s));
    MaakEnLaad();
    struct TVeld {
        QWidget* W;
        QString Leeg;    // shown after the failed read
        QString Gelezen; // shown after the read that works
    };
    // Brings the different widgets down to one text to compare. An unlisted widget type gives "?",
    // which matches no expected value and so fails instead of passing as empty.
    auto tekst = [](QWidget* w) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            return m->toPlainText();
        if (auto* c = qobject_cast<QComboBox*>(w))
            return c->currentText();
        if (auto* v = qobject_cast<QCheckBox*>(w))
            return v->isChecked() ? u"aan"_s : u"uit"_s;
        return u"?"_s;
    };
    // For a combo box, empty text means that nothing is selected. Two of the checkboxes are off
    // both before and after the good read; for those only the enabled state shows the difference.
    const std::vector<TVeld> velden = {
        {scherm->EdTitel, {}, u"NOTA"_s},
        {scherm->MemKop, {}, u"Welkom"_s},
        {scherm->MemVoet, {}, u"Graag binnen {dagen} dagen"_s},
        {scherm->EdLogoMm, {}, u"60"_s},
        {scherm->EdKleur, {}, u"#E07A2E"_s},
        {scherm->CbPositie, {}, u"Rechts (gegevens links)"_s},
        {scherm->CbLetter, {}, u"Times (klassiek)"_s},
        {scherm->VkPraktijk, u"uit"_s, u"aan"_s},
        {scherm->VkRegistratie, u"uit"_s, u"uit"_s},
        {scherm->VkAdresRechts, u"uit"_s, u"aan"_s},
        {scherm->VkBtwSpec, u"uit"_s, u"uit"_s},
        {scherm->VkBalk, u"uit"_s, u"aan"_s},
    };
    for (const TVeld& v : velden) {
        EXPECT_EQ(tekst(v.W), v.Leeg) << v.W->objectName().toStdString();
        EXPECT_FALSE(v.W->isEnabled()) << v.W->objectName().toStdString();
    }
    EXPECT_EQ(scherm->StaalKleur(), 0xFFFFFFFFu);
    EXPECT_FALSE(Knop(vlak, u"Standaardtekst"_s)->isEnabled());
    EXPECT_FALSE(Knop(vlak, u"Logo kiezen..."_s)->isEnabled());
    // The practice data come from the settings and stay as they are.
    EXPECT_EQ(scherm->EdNaam->text(), u"Voetzorg De Stap"_s);
    EXPECT_TRUE(scherm->EdNaam->isEnabled());

    // From here on the read succeeds and returns the records the server holds, in the "value"
    // array the client expects.
    server.Route(u"GET"_s, u"FactuurOpmaak"_s, [this](const TOpgenomenVerzoek&) {
        QJsonArray a;
        for (const QJsonObject& o : server.Entiteiten(u"FactuurOpmaak"_s))
            a.append(o);
        return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{u"value"_s, a}}).toJson(QJsonDocument::Compact));
    });
    meldingen.clear();
    // The same screen is loaded again, not a new one, so this also proves that the disabled fields
    // are released.
    scherm->Laad();
    EXPECT_TRUE(meldingen.isEmpty());
    for (const TVeld& v : velden) {
        EXPECT_EQ(tekst(v.W), v.Gelezen) << v.W->objectName().toStdString();
        EXPECT_TRUE(v.W->isEnabled()) << v.W->objectName().toStdString();
    }
    EXPECT_EQ(scherm->StaalKleur(), 0xFFE07A2Eu);
    EXPECT_TRUE(Knop(vlak, u"Standaardtekst"_s)->isEnabled());
}

// The answer to the first post is lost (the client gives up waiting). The
// next save asks the server what it holds: a layout stored meanwhile is put
// over, never posted beside; when none was stored, it is posted once more.
TEST_F(FactuurOpmaak, NaEenVerlorenAntwoordGeenTweedeOpmaak)
{
    for (const bool bewaard : {true, false}) {
        SCOPED_TRACE(bewaard ? "stored before the answer was lost" : "not stored");
        server.ZetEntiteiten(u"FactuurOpmaak"_s, {});
        // The route handlers can outlive this pass of the loop, so they share ownership of the
        // flags instead of referring to locals; atomics also allow them to run on another thread.
        auto eerste = std::make_shared<std::atomic<bool>>(true);
        // The check right after the lost answer cannot read either.
        auto leesFout = std::make_shared<std::atomic<bool>>(false);
        server.Route(u"GET"_s, u"FactuurOpmaak"_s, [this, leesFout](const TOpgenomenVerzoek& v) {
            // The exchange clears the flag as it reads it, so exactly one read fails and later
            // ones reach the store.
            if (leesFout->exchange(false))
                return TNepAntwoord::Fout(500, u"X"_s, u"Even niet"_s);
            return server.Opslag(v);
        });
        // Only the first post is lost. It makes the next read fail, uses Id 31 and stores its
        // record only when "bewaard" is set; a later post gets Id 32 and is stored normally. The
        // Id thus shows afterwards which post produced the record.
        server.Route(u"POST"_s, u"FactuurOpmaak"_s, [this, eerste, leesFout, bewaard](const TOpgenomenVerzoek& v) {
            const bool verloren = eerste->exchange(false);
            if (verloren)
                leesFout->store(true);
            QJsonObject o = v.Json();
            o.insert(u"Id"_s, verloren ? 31 : 32);
            if (!verloren || bewaard) {
                auto lijst = server.Entiteiten(u"FactuurOpmaak"_s);
                lijst.push_back(o);
                server.ZetEntiteiten(u"FactuurOpmaak"_s, lijst);
            }
            TNepAntwoord a = TNepAntwoord::Json(201, QJsonDocument(o).toJson(QJsonDocument::Compact));
            a.Koppen.emplace_back(u"location"_s, server.BasisUrl() + u"/FactuurOpmaak(%1)"_s.arg(o.value(u"Id"_s).toInt()));
            if (verloren)
                a.VertragingMs = 1500;
            return a;
        });
        MaakEnLaad();
        // Set after the load, so that in the first pass the short limit only affects the saves.
        TClientSession::Instance().Client().ZetTimeouts(2000, 300);
        meldingen.clear();
        Opslaan();
        // The post fails and so does the check that follows it, yet the user gets a single
        // message.
        ASSERT_EQ(meldingen.size(), 1);
        EXPECT_TRUE(meldingen[0].startsWith(u"Opslaan mislukt: "_s)) << meldingen[0].toStdString();

        Vervang(scherm->EdTitel, u"NOTA"_s);
        server.WisVerzoeken();
        meldingen.clear();
        // With the record stored, this save finds Id 31 and puts over it; without it, the read
        // comes back empty and a new post gives Id 32. Either way one layout is left, with the new
        // title.
        Opslaan();
        EXPECT_EQ(meldingen, QStringList{u"Opgeslagen. Facturen die vanaf nu worden gemaild, krijgen deze opmaak."_s});
        ASSERT_EQ(Opmaken().size(), 1u);
        EXPECT_EQ(Opmaken().front().value(u"Id"_s).toInt(), bewaard ? 31 : 32);
        EXPECT_EQ(Opmaken().front().value(u"Titel"_s).toString(), u"NOTA"_s);
        EXPECT_EQ(Verzoeken(u"POST"_s, u"FactuurOpmaak"_s).size(), bewaard ? 0u : 1u);
        EXPECT_EQ(Verzoeken(u"PUT"_s, u"FactuurOpmaak"_s).size(), bewaard ? 1u : 0u);
        // The next pass starts with a fresh screen, without anything this one remembers about the
        // lost post.
        scherm.reset();
    }
}

TEST_F(FactuurOpmaak, NaDeEersteOpslagZonderVerbindingGeenTweedeOpmaak)
{
    MaakEnLaad();
    // The reload after the first save cannot run.
    scherm->OpOnline = [] { return false; };
    Opslaan();
    // Being offline according to OpOnline does not stop this save, because the layout had already
    // been read; only the reload after it is skipped.
    ASSERT_EQ(Verzoeken(u"POST"_s, u"FactuurOpmaak"_s).size(), 1u);
    Vervang(scherm->EdTitel, u"NOTA"_s);
    server.WisVerzoeken();
    Opslaan();
    // The screen must remember that its record now exists even without the reload, or the second
    // save would post again.
    EXPECT_TRUE(Verzoeken(u"POST"_s, u"FactuurOpmaak"_s).empty());
    ASSERT_EQ(Opmaken().size(), 1u);
    EXPECT_EQ(Opmaken().front().value(u"Titel"_s).toString(), u"NOTA"_s);
}

// Opened without a connection nothing was read: a save says why it cannot
// run instead of doing nothing, and what was typed stays.
TEST_F(FactuurOpmaak, ZonderVerbindingGeopendZegtOpslaanWaarom)
{
    // Built by hand instead of through MaakEnLaad, because OpOnline has to be replaced before the
    // first load.
    scherm = std::make_unique<TFmxFactuurOpmaak>(nullptr, &vorm, vlak);
    scherm->OpOnline = [] { return false; };
    QApplication::processEvents();
    scherm->Laad();
    Vervang(scherm->EdTitel, u"NOTA"_s);
    server.WisVerzoeken();
    meldingen.clear();
    Opslaan();
    EXPECT_TRUE(Verzoeken(u"POST"_s).empty());
    EXPECT_TRUE(Verzoeken(u"PUT"_s).empty());
    // This text differs from the one after a failed read: here the read was never tried.
    EXPECT_EQ(meldingen, QStringList{u"Opslaan kan nu niet: er is geen verbinding met de server, dus de factuuropmaak "
                                     u"is nog niet gelezen. Laad het scherm opnieuw (F5) zodra de verbinding er weer "
                                     u"is."_s});
    EXPECT_EQ(scherm->EdTitel->text(), u"NOTA"_s);
}

TEST_F(FactuurOpmaak, OnbekendeKeuzeBlijftZoalsZeWas)
{
    struct TGeval {
        QJsonValue Positie;
        QJsonValue Letter;
    };
    // Unknown names, numbers where a name is expected, and one row with a known position beside an
    // unknown typeface, to show that the two fields are handled independently.
    const TGeval gevallen[] = {{u"lpBoven"_s, u"plGaramond"_s}, {7, -1}, {u"lpRechts"_s, 3}};
    for (const TGeval& g : gevallen) {
        server.ZetEntiteiten(u"FactuurOpmaak"_s,
                             {QJsonObject{{u"Id"_s, 4}, {u"LogoBreedteMm"_s, 45}, {u"LogoPositie"_s, g.Positie},
                                          {u"Lettertype"_s, g.Letter}, {u"Accentkleur"_s, u"#2E6DA4"_s},
                                          {u"Titel"_s, u"NOTA"_s}}});
        MaakEnLaad();
        const bool positieBekend = g.Positie.isString() && g.Positie.toString() == u"lpRechts";
        // An unknown value leaves the box without a selection; showing a default would make the
        // next save look like the user's choice.
        EXPECT_EQ(scherm->CbPositie->currentText(), positieBekend ? u"Rechts (gegevens links)"_s : QString());
        EXPECT_EQ(scherm->CbLetter->currentText(), QString());
        Vervang(scherm->EdTitel, u"REKENING"_s);
        server.WisVerzoeken();
        Opslaan();
        const QJsonObject o = server.Entiteit(u"FactuurOpmaak"_s, 4);
        EXPECT_EQ(o.value(u"Titel"_s).toString(), u"REKENING"_s);
        // The comparison includes the JSON type: a 7 must go back as the number 7, not as text or
        // null.
        EXPECT_EQ(o.value(u"LogoPositie"_s), g.Positie);
        EXPECT_EQ(o.value(u"Lettertype"_s), g.Letter);
    }
    // A choice the user makes is stored.
    scherm->CbLetter->setCurrentIndex(1);
    Opslaan();
    EXPECT_EQ(server.Entiteit(u"FactuurOpmaak"_s, 4).value(u"Lettertype"_s).toString(), u"plTimes"_s);
    EXPECT_EQ(server.Entiteit(u"FactuurOpmaak"_s, 4).value(u"LogoPositie"_s).toString(), u"lpRechts"_s);
}

TEST_F(FactuurOpmaak, LogoKiezenSchaaltEnZetBreedte)
{
    QTemporaryDir bestanden;
    const QString breed = bestanden.filePath(u"breed.png"_s);
    const QString vierkant = bestanden.filePath(u"vierkant.png"_s);
    const QString kapot = bestanden.filePath(u"kapot.png"_s);
    for (const auto& [pad, bytes] : {std::pair{breed, Png(1600, 400)}, std::pair{vierkant, Png(300, 300)},
                                     std::pair{kapot, QByteArray("geen plaatje")}}) {
        QFile f(pad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The hook stands in for the file dialog and refers to this variable, so each assignment
    // decides what the next click on the button picks. An empty path means the dialog was
    // cancelled.
    QString pad = breed;
    QStringList vragen;
    auto vorige = KvlZetBestandHaak([&](const KvlBestandVraag& v) {
        vragen << v.titel;
        return pad;
    });
    MaakEnLaad();
    Vervang(scherm->EdLogoMm, u"15"_s);
    Tik(vlak, u"Logo kiezen..."_s);
    EXPECT_EQ(vragen, QStringList{u"Logo kiezen"_s});
    // 1600x400 is halved to fit the maximum, and because the logo is wide the typed 15 mm becomes
    // 45.
    EXPECT_EQ(scherm->LogoGrootte(), QSize(800, 200));
    EXPECT_EQ(scherm->EdLogoMm->text(), u"45"_s);
    QImage jpeg;
    // The picked PNG is converted: the screen keeps the scaled logo as JPEG data.
    ASSERT_TRUE(jpeg.loadFromData(scherm->Logo(), "JPEG"));
    EXPECT_EQ(jpeg.size(), QSize(800, 200));
    // Nothing reaches the server before "Opslaan".
    EXPECT_TRUE(Verzoeken(u"POST"_s).empty());

    pad = vierkant;
    Tik(vlak, u"Logo kiezen..."_s);
    EXPECT_EQ(scherm->LogoGrootte(), QSize(300, 300));
    // A square logo brings the 45 left by the previous one down to 30.
    EXPECT_EQ(scherm->EdLogoMm->text(), u"30"_s);

    pad = kapot;
    // Neither an unreadable file nor a cancelled dialog may replace the logo already chosen.
    const QByteArray gehouden = scherm->Logo();
    Tik(vlak, u"Logo kiezen..."_s);
    EXPECT_TRUE(meldingen.last().startsWith(u"Dit bestand kan niet als afbeelding worden gelezen: "_s));
    EXPECT_EQ(scherm->Logo(), gehouden);
    pad.clear();
    Tik(vlak, u"Logo kiezen..."_s);
    EXPECT_EQ(scherm->Logo(), gehouden);
    // Put back before the function ends, since the hook refers to local variables.
    KvlZetBestandHaak(vorige);

    Opslaan();
    ASSERT_EQ(Opmaken().size(), 1u);
    // The record carries the same JPEG bytes as base64, with the pixel size beside them.
    EXPECT_EQ(QByteArray::fromBase64(Opmaken().front().value(u"Logo"_s).toString().toLatin1()), gehouden);
    EXPECT_EQ(Opmaken().front().value(u"LogoPixelsBreed"_s).toInt(), 300);
    // Removing the logo also waits for a save, which then clears both the image and its size.
    Tik(vlak, u"Geen logo"_s);
    Opslaan();
    EXPECT_EQ(Opmaken().front().value(u"LogoPixelsBreed"_s).toInt(), 0);
    EXPECT_EQ(Opmaken().front().value(u"Logo"_s).toString(), QString());
}

TEST_F(FactuurOpmaak, VoorbeeldSlaatEerstOpEnToontDePdf)
{
    const QByteArray pdf = ProefPdf();
    // The service answers with a JSON string holding the PDF as base64, hence the added quotes.
    server.Antwoord(u"GET"_s, u"facturen-svc/FactuurPdf"_s,
                    TNepAntwoord::Waarde('"' + pdf.toBase64() + '"'));
    MaakEnLaad();
    server.WisVerzoeken();
    Tik(scherm->Balk(), u"Voorbeeld (PDF)"_s);
    const auto verzoeken = server.Verzoeken();
    ASSERT_GE(verzoeken.size(), 2u);
    EXPECT_EQ(Verzoeken(u"POST"_s, u"FactuurOpmaak"_s).size(), 1u);
    const auto pdfVraag = Verzoeken(u"GET"_s, u"FactuurPdf"_s);
    ASSERT_EQ(pdfVraag.size(), 1u);
    // FactuurId 0 asks for a sample instead of an existing invoice.
    EXPECT_EQ(pdfVraag.front().QueryWaarde(u"FactuurId"_s), u"0"_s);
    auto* venster = vorm.findChild<TKvlPdfVenster*>();
    ASSERT_NE(venster, nullptr);
    EXPECT_EQ(venster->FTitel->text(), u"Voorbeeld factuur"_s);
    // The window works from a file on disk, which must hold exactly the decoded bytes.
    QFile f(venster->Pad());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);
    // Closes the first preview before the failing attempt; as a Qt child it also leaves the form's
    // list of children.
    delete venster;

    server.Antwoord(u"GET"_s, u"facturen-svc/FactuurPdf"_s, TNepAntwoord::Fout(500, u"Fout"_s, u"Geen renderer"_s));
    Tik(scherm->Balk(), u"Voorbeeld (PDF)"_s);
    EXPECT_TRUE(Meldt(meldingen.last(), u"Voorbeeld maken mislukt: "_s, u"Geen renderer"_s));
}

} // namespace
