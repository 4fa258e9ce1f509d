// The website actions editor against the fake server: images kept, removed
// and picked, the save checks and the copy.

#include "KeuzeBladProef.h"
#include "KopMaat.h"
#include "LekkeLijn.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "VreemdeTekst.h"
#include "uClientSession.h"
#include "uFmxWebsiteActies.h"
#include "uKlok.h"
#include "uKvlBouw.h"
#include "uKvlRapport.h"
#include "uKvlVenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

// GoogleTest finds this through the namespace of QString, which is the global one, so it has to
// stand outside the unnamed namespace. With it a failed comparison prints the text itself, also
// for strings inside a QStringList.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The length is given because the data is bytes, not text: eight leading bytes, the seven of
// "-proef-" and the closing zero of the literal make 16. An image that lost its zero byte on the
// way through base64 would no longer compare equal.
const QByteArray kBeeld = QByteArray("\x89PNG\r\n\x1a\n-proef-", 16);

// Builds an action as the server stores it. A null type, version 0 and empty bytes together mean
// an action without an image. The fixed values matter to the tests: the order of 20 tells a stored
// action or its copy from a template, which gets 10, and the link "boeken" is the one the editor
// shows as the booking page.
QJsonObject Actie(int id, const char* titel, const char* van, const char* tot, bool actief, const QJsonValue& type,
                  int versie, const QByteArray& beeld)
{
    return {{u"Id"_qs, id},
            {u"Titel"_qs, QString::fromUtf8(titel)},
            {u"Ondertitel"_qs, QJsonValue::Null},
            {u"Tekst"_qs, QJsonValue::Null},
            {u"Van"_qs, QString::fromUtf8(van)},
            {u"Tot"_qs, QString::fromUtf8(tot)},
            {u"Actief"_qs, actief},
            {u"Weergave"_qs, u"blok"_qs},
            {u"KnopTekst"_qs, u"Boek nu"_qs},
            {u"KnopLink"_qs, u"boeken"_qs},
            {u"Kleur"_qs, QJsonValue::Null},
            {u"Volgorde"_qs, 20},
            {u"AfbeeldingType"_qs, type},
            {u"AfbeeldingVersie"_qs, versie},
            {u"Afbeelding"_qs, QString::fromLatin1(beeld.toBase64())},
            {u"Gewijzigd"_qs, u"2026-11-01T10:00:00"_qs},
            {u"GewijzigdDoor"_qs, QJsonValue::Null}};
}

// Holds the fake server with two stored actions, the window and the editor screen built in it.
// Tests act through real clicks (Kies for a row, Tik for a button, KiesOptie for the choice sheet)
// and then look at three places: the widgets, the dialog texts in meldingen and the request bodies
// that Schrijf returns.
class WebsiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On 1 December 2026 the Winter action is running and the Sinterklaas action of 2024 is
        // long over, so the list holds one visible and one expired action.
        klok = std::make_unique<TVasteKlok>(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        MaakSessieOp(server.BasisUrl(), map.path());
        // Both questions and plain messages end up in meldingen and get yes for an answer. Tests
        // that need a No, or something to happen during the question, set a hook of their own.
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{true, {}, {}};
        });
        // The hook returns bestand as it is at the moment of the click, so a test sets that field
        // before it presses "Kiezen...".
        FVorigeBestand = KvlZetBestandHaak([this](const KvlBestandVraag&) { return bestand; });
        server.ZetEntiteiten(u"WebsiteActie"_qs,
                             {Actie(1, "Sinterklaas", "2024-11-10", "2024-12-05", true, u"image/png"_qs, 3, kBeeld),
                              Actie(2, "Winter", "2026-11-20", "2027-01-31", true, QJsonValue::Null, 0, {})});
        // The image is left out of the list and has to be fetched for one action at a time, at
        // WebsiteActie(1)/Afbeelding. Without this the editor could take the bytes from the list
        // and the separate read would go untested.
        server.ZetUitgesteld(u"WebsiteActie"_qs, {u"Afbeelding"_qs});
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        // The window owns this area as its child widget. The screen is built inside it, and Tik
        // searches for buttons here.
        vlak = new QWidget(&vorm);
        KvlDock(vlak, KvlUitlijn::Vullen);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        scherm = std::make_unique<TFmxWebsiteActies>(nullptr, &vorm, vlak);
        scherm->Laad();
        // Lets work that the load left in the event queue finish before the test looks at the
        // screen.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The screen is destroyed first and the queue is emptied after it, while the session and
        // the clock are still there for anything that runs late. The hooks go back next, since
        // they capture this fixture.
        scherm.reset();
        QApplication::processEvents();
        KvlZetBestandHaak(FVorigeBestand);
        KvlZetDialoogHaak(FVorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
        klok.reset();
    }
    // Looks a field up by its object name inside the editor. An unknown name gives nullptr, and
    // the callers use the result straight away, so a renamed widget must be renamed in these tests
    // too.
    template <class W>
    W* C(const char* naam) const
    {
        return scherm->Editor()->findChild<W*>(QString::fromUtf8(naam));
    }
    // Clicks the first button with exactly this caption. It returns right after the click because
    // the click may rebuild or free the screen, which would leave the other pointers in the list
    // dangling. FAIL leaves this helper but not the calling test.
    void Tik(const QString& tekst)
    {
        for (auto* b : vlak->findChildren<QPushButton*>())
            if (b->text() == tekst) {
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        FAIL() << "geen knop " << tekst.toStdString();
    }
    // Takes the position in the list, not the Id: after loading, row 0 is Winter (Id 2) and row 1
    // is Sinterklaas (Id 1). It clicks in the middle of the first cell, so the selection runs the
    // same way as for a user.
    void Kies(int rij)
    {
        QTableView* v = scherm->Grid()->Grid();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(rij, 0)).center());
        QApplication::processEvents();
    }
    // The choice sheet that is open over the window, or nullptr.
    TKvlBlad* Blad() const { return OpenBlad(vorm); }
    // The :: is needed: without it the name would find this method itself and not the free
    // function of the same name.
    QStringList BladTeksten() const { return ::BladTeksten(vorm); }
    void KiesOptie(const QString& tekst)
    {
        ASSERT_TRUE(KiesInBlad(vorm, tekst)) << "geen keuzeblad of geen optie " << tekst.toStdString();
        // The closed sheet is removed by a deferred delete, which processEvents does not carry out
        // by itself. Sending those events here makes sure that Blad() gives nullptr afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // Gives the bodies sent with one method, oldest first, since the log was last cleared. A test
    // that does not call WisVerzoeken between two saves therefore counts both, and finds the
    // second at index 1.
    std::vector<QJsonObject> Schrijf(const QString& methode) const
    {
        std::vector<QJsonObject> uit;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == methode && v.Pad.contains(u"WebsiteActie"))
                uit.push_back(QJsonDocument::fromJson(v.Inhoud).object());
        return uit;
    }
    // Makes a file of exactly the asked size in the temporary folder. It holds nothing but the
    // letter x, so what the screen decides about it can come only from its name and its size. The
    // file is closed when f goes out of scope, before the path is used.
    QString Bestand(const char* naam, qsizetype grootte)
    {
        const QString pad = map.filePath(QString::fromUtf8(naam));
        QFile f(pad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(grootte, 'x'));
        return pad;
    }

    std::unique_ptr<TVasteKlok> klok;
    QTemporaryDir map;
    TNepServer server;
    QWidget vorm;
    QWidget* vlak = nullptr;
    std::unique_ptr<TFmxWebsiteActies> scherm;
    QStringList meldingen;
    QString bestand;

private:
    KvlDialoogHaak FVorigeHaak;
    KvlBestandHaak FVorigeBestand;
};

} // namespace

TEST_F(WebsiteTest, LijstEnStandVanDeActies)
{
    QStringList koppen, totaal;
    std::vector<QStringList> rijen;
    scherm->Grid()->Inhoud(koppen, rijen, totaal);
    // Winter stands first although the server was given Sinterklaas first, so the row numbers in
    // these tests follow the screen's order and not that of the server.
    EXPECT_EQ(rijen, (std::vector<QStringList>{{u"Winter"_qs, u"20-11-2026"_qs, u"31-01-2027"_qs, u"Zichtbaar"_qs},
                                               {u"Sinterklaas"_qs, u"10-11-2024"_qs, u"05-12-2024"_qs, u"Verlopen"_qs}}));
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(), u"2 acties, 1 nu op de website.");
    // No row was clicked: after loading, the first action is already open in the editor.
    EXPECT_EQ(scherm->Stand()->text(), u"Staat nu op de website");
    EXPECT_EQ(C<QComboBox>("CbKnop")->currentIndex(), 1);
    TKvlCelOpmaak o;
    // The 2 is Winter's Id, since two rows have no position 2; the 3 is the column with the state,
    // counted from 0.
    scherm->Grid()->OnOpmaak(2, 3, o);
    EXPECT_TRUE(o.Vet);
    EXPECT_EQ(o.Tekstkleur, 0xFF1E7B3Au);
}

TEST_F(WebsiteTest, DeKoppenVanDeLijstPassen)
{
    // AfgekapteKoppen names the headings that do not fit, so a failure shows which column is too
    // narrow.
    EXPECT_EQ(AfgekapteKoppen(scherm->Grid()), QStringList());
}

TEST_F(WebsiteTest, OngemoeideAfbeeldingBlijftEnWeghalenHoudtDeVersie)
{
    Kies(1);
    EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"Afbeelding aanwezig");
    // Nothing was changed, yet the save sends the image along. What goes back must be the bytes
    // that were read, with type and version untouched, or an edit of the text alone would alter
    // the picture.
    Tik(u"Opslaan"_qs);
    auto puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(QByteArray::fromBase64(puts[0].value(u"Afbeelding").toString().toLatin1()), kBeeld);
    EXPECT_EQ(puts[0].value(u"AfbeeldingVersie").toInt(), 3);
    EXPECT_EQ(puts[0].value(u"AfbeeldingType").toString(), u"image/png");
    EXPECT_EQ(meldingen.last(), u"De actie is opgeslagen.");

    Kies(1);
    Tik(u"Weghalen"_qs);
    // "Weghalen" only notes the removal; the server hears of it at the save.
    EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"Geen afbeelding (na Opslaan)");
    Tik(u"Opslaan"_qs);
    puts = Schrijf(u"PUT"_qs);
    // Two, because the log was not cleared after the first save; puts[1] is the one with the
    // removal.
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_TRUE(puts[1].value(u"AfbeeldingType").isNull());
    // The version stays at 3 without an image and does not fall back to 0. A next image can then
    // get a number that was not used before.
    EXPECT_EQ(puts[1].value(u"AfbeeldingVersie").toInt(), 3);
    EXPECT_TRUE(puts[1].value(u"Afbeelding").toString().isEmpty());
}

// The chosen file's name is shown as it stands, whatever it holds.
TEST_F(WebsiteTest, DeNaamVanDeAfbeeldingStaatErAlsGewoneTekst)
{
    // A file name can hold no slash, so the tags stay open.
    bestand = Bestand("<b>vet & <i>schuin.jpg", 100);
    Tik(u"Kiezen..."_qs);
    // Compares what the label displays and not just the text it was given. Read as markup, the
    // open tags would vanish from the name and the rest would turn bold or slanted.
    EXPECT_EQ(AlsGetoond(scherm->AfbeeldingStatus()), u"<b>vet & <i>schuin.jpg (wordt bewaard bij Opslaan)"_qs);
}

TEST_F(WebsiteTest, AfbeeldingKiezenTotTweeMegabyte)
{
    // The limit is 2 × 1024 × 1024 = 2097152 bytes and includes that size: one byte more is
    // refused. A case without a message is one that must be accepted. It stands last, because the
    // refused ones expect "Geen afbeelding" and an accepted file would change that status.
    const struct {
        const char* naam;
        qsizetype grootte;
        const char16_t* melding;
    } gevallen[] = {
        {"groot.png", 2097153, u"De afbeelding is groter dan 2 MB. Maak hem kleiner (bv. 1600 pixels breed), dan laadt "
                               u"de website ook sneller."},
        {"foto.heic", 100, u"Kies een JPG-, PNG- of WEBP-afbeelding (HEIC kan een webbrowser niet tonen)."},
        {"precies.jpg", 2097152, nullptr},
    };
    for (const auto& g : gevallen) {
        bestand = Bestand(g.naam, g.grootte);
        meldingen.clear();
        Tik(u"Kiezen..."_qs);
        if (g.melding) {
            EXPECT_EQ(meldingen, QStringList{QString::fromUtf16(g.melding)}) << g.naam;
            // A refused file leaves the editor as it was; Winter, the action that is open, has no
            // image.
            EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"Geen afbeelding") << g.naam;
        } else {
            EXPECT_TRUE(meldingen.isEmpty());
            EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"precies.jpg (wordt bewaard bij Opslaan)");
        }
    }
    Tik(u"Opslaan"_qs);
    const auto puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 1u);
    // The type follows from the extension .jpg, as the contents are only x's. The version goes
    // from 0 to 1 with the new image.
    EXPECT_EQ(puts[0].value(u"AfbeeldingType").toString(), u"image/jpeg");
    EXPECT_EQ(puts[0].value(u"AfbeeldingVersie").toInt(), 1);
    // Winter is running on the pinned day, so the message also says when the website will show it.
    // The expired action above got the short message.
    EXPECT_EQ(meldingen.last(), u"De actie is opgeslagen en staat binnen een paar minuten op de website.");
}

TEST_F(WebsiteTest, OpslaanControleertKleurEnLink)
{
    // One digit short of #rrggbb, so the first save is refused. The colour is then put right,
    // which lets the second save get as far as the link.
    C<QLineEdit>("EdKleur")->setText(u"#b3262"_qs);
    Tik(u"Opslaan"_qs);
    C<QLineEdit>("EdKleur")->setText(u"#B3262D"_qs);
    C<QComboBox>("CbKnop")->setCurrentIndex(2);
    C<QLineEdit>("EdLink")->setText(u"https://voet zorg.nl"_qs);
    Tik(u"Opslaan"_qs);
    EXPECT_EQ(meldingen, (QStringList{u"Vul de kleur in als #rrggbb (bv. #b3262d) of laat het leeg."_qs,
                                      u"Een eigen link moet met https:// beginnen."_qs}));
    EXPECT_TRUE(Schrijf(u"PUT"_qs).empty());
    // The scheme may be typed in capitals. The link is stored exactly as typed, while the colour
    // goes to the server in lower case.
    C<QLineEdit>("EdLink")->setText(u"HTTPS://Voetzorg.nl/Actie"_qs);
    Tik(u"Opslaan"_qs);
    auto puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].value(u"Kleur").toString(), u"#b3262d");
    EXPECT_EQ(puts[0].value(u"KnopLink").toString(), u"HTTPS://Voetzorg.nl/Actie");
    EXPECT_EQ(puts[0].value(u"KnopTekst").toString(), u"Boek nu");
    // No button: neither link nor caption.
    C<QComboBox>("CbKnop")->setCurrentIndex(0);
    Tik(u"Opslaan"_qs);
    puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 2u);
    // Both go as null, not as empty strings, although the fields held a link and a caption just
    // before.
    EXPECT_TRUE(puts[1].value(u"KnopLink").isNull());
    EXPECT_TRUE(puts[1].value(u"KnopTekst").isNull());
}

TEST_F(WebsiteTest, KopieSchuiftDeJarenEnStaatUit)
{
    Kies(1);
    Tik(u"Kopie maken"_qs);
    const auto posts = Schrijf(u"POST"_qs);
    ASSERT_EQ(posts.size(), 1u);
    // Both dates move by the same number of whole years, until the period has not ended yet. From
    // 2024 one year would give an end of 5 December 2025, already past on 1 December 2026; two
    // years give 5 December 2026.
    EXPECT_EQ(posts[0].value(u"Van").toString(), u"2026-11-10");
    EXPECT_EQ(posts[0].value(u"Tot").toString(), u"2026-12-05");
    // The original is active, but the copy is not, so it cannot appear on the website before
    // someone has looked at its dates and text.
    EXPECT_FALSE(posts[0].value(u"Actief").toBool());
    // The copy has an image of its own and starts counting at 1, whatever version the original had
    // reached.
    EXPECT_EQ(posts[0].value(u"AfbeeldingVersie").toInt(), 1);
    EXPECT_EQ(posts[0].value(u"Volgorde").toInt(), 20);
    EXPECT_EQ(meldingen.last(), u"Kopie gemaakt met de datums 2 jaar later. Hij staat nog uit: kijk tekst en datums na, "
                                u"zet Actief aan en sla op.");
}

// Deleting asks first with the action's title; No sends nothing, Yes sends
// the DELETE of the chosen action and the list shows the other one.
TEST_F(WebsiteTest, VerwijderenVraagtEerstEnHaaltDeGekozenActieWeg)
{
    // Replaces the hook of SetUp with one that answers No. TearDown is not affected: it puts back
    // the hook from before SetUp, which was stored there.
    KvlZetDialoogHaak([this](const KvlDialoog& d) {
        meldingen << d.tekst;
        return KvlDialoogAntwoord{false, {}, {}};
    });
    Kies(1);
    // Cleared after the choice of the row, so that reading the action is not in the log that is
    // searched for a DELETE.
    server.WisVerzoeken();
    Tik(u"Verwijderen"_qs);
    EXPECT_EQ(meldingen.last(), u"Actie \"Sinterklaas\" verwijderen? Hij verdwijnt ook van de website. (Alleen tijdelijk "
                                u"weg? Zet dan Actief uit.)");
    for (const auto& v : server.Verzoeken())
        EXPECT_NE(v.Methode, u"DELETE"_qs) << "No deletes nothing";

    KvlZetDialoogHaak([this](const KvlDialoog& d) {
        meldingen << d.tekst;
        return KvlDialoogAntwoord{true, {}, {}};
    });
    Kies(1);
    server.WisVerzoeken();
    Tik(u"Verwijderen"_qs);
    // Counts the requests and checks the Id in the path, so a second DELETE or one for the wrong
    // action fails here.
    int weg = 0;
    for (const auto& v : server.Verzoeken())
        if (v.Methode == u"DELETE"_qs) {
            ++weg;
            EXPECT_TRUE(v.Pad.contains(u"WebsiteActie(1)")) << v.Pad.toStdString();
        }
    EXPECT_EQ(weg, 1);
    QStringList koppen, totaal;
    std::vector<QStringList> rijen;
    scherm->Grid()->Inhoud(koppen, rijen, totaal);
    ASSERT_EQ(rijen.size(), 1u);
    EXPECT_EQ(rijen[0][0], u"Winter"_qs);
}

// A save stamps the moment of the (pinned) clock; without a signed-in user
// there is no name to stamp, and the field goes as null.
TEST_F(WebsiteTest, OpslaanZetHetMomentVanWijzigen)
{
    Kies(1);
    server.WisVerzoeken();
    Tik(u"Opslaan"_qs);
    const auto puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 1u);
    // The stored value was 1 November 2026, so this can only be the moment of the save. The
    // comparison stops at the seconds and leaves open what follows them.
    EXPECT_TRUE(puts[0].value(u"Gewijzigd").toString().startsWith(u"2026-12-01T09:00:00"))
        << puts[0].value(u"Gewijzigd").toString().toStdString();
    EXPECT_TRUE(puts[0].value(u"GewijzigdDoor").isNull());
}

// "Nieuwe actie..." offers the five choices; each template fills the editor
// with its own texts and a period of this year, or of next year once this
// year's end has passed. Nothing reaches the server while choosing.
TEST_F(WebsiteTest, NieuweActieVultHetGekozenVoorbeeld)
{
    // Each case pins a day, because the day decides the year of the period. Mother's Day is the
    // second Sunday of May and its period starts 21 days earlier: 18 April to 9 May 2027. On 9 May
    // itself the period still counts as this year's. Sinterklaas on 6 December is one day too late
    // and moves to 2027, while the Christmas period on 1 December still lies ahead.
    const struct {
        const char16_t* optie;
        QDate vandaag;
        const char16_t *van, *tot, *titel, *ondertitel, *kleur;
    } gevallen[] = {
        // Mothers' Day 2027 is Sunday 9 May; after it, 14 May 2028.
        {u"Voorbeeld: Moederdag", QDate(2027, 3, 1), u"18-04-2027", u"09-05-2027", u"Moederdag",
         u"Verwen haar met een pedicurebehandeling", u"#a0457e"},
        {u"Voorbeeld: Moederdag", QDate(2027, 5, 9), u"18-04-2027", u"09-05-2027", u"Moederdag",
         u"Verwen haar met een pedicurebehandeling", u"#a0457e"},
        {u"Voorbeeld: Moederdag", QDate(2027, 6, 1), u"23-04-2028", u"14-05-2028", u"Moederdag",
         u"Verwen haar met een pedicurebehandeling", u"#a0457e"},
        {u"Voorbeeld: Sinterklaas", QDate(2026, 12, 6), u"10-11-2027", u"05-12-2027", u"Sinterklaasactie",
         u"Verras iemand met verzorgde voeten", u"#b3262d"},
        {u"Voorbeeld: Kerst (cadeaubon)", QDate(2026, 12, 1), u"06-12-2026", u"31-12-2026",
         u"Kerstcadeau: een cadeaubon", u"Ontspanning en verzorging onder de boom", u"#1f6b45"},
        {u"Voorbeeld: Voorjaar (voeten sandaalklaar)", QDate(2026, 12, 1), u"01-04-2027", u"31-05-2027",
         u"Klaar voor de slippers?", u"Maak nu een afspraak voor verzorgde voeten", u""},
    };
    for (const auto& g : gevallen) {
        const QString optie = QString::fromUtf16(g.optie);
        SCOPED_TRACE(optie.toStdString() + " " + g.vandaag.toString(Qt::ISODate).toStdString());
        klok->Zet(QDateTime(g.vandaag, QTime(9, 0)));
        // Every round starts from an action that is open and selected, so that the checks for an
        // empty selection and for the template's own texts have something to clear.
        Kies(0);
        server.WisVerzoeken();
        Tik(u"Nieuwe actie..."_qs);
        // The sheet's title comes first and its cancel button last; the five choices stand between
        // them.
        EXPECT_EQ(BladTeksten(), (QStringList{u"Nieuwe actie"_qs, u"Lege actie"_qs, u"Voorbeeld: Sinterklaas"_qs,
                                              u"Voorbeeld: Kerst (cadeaubon)"_qs,
                                              u"Voorbeeld: Voorjaar (voeten sandaalklaar)"_qs,
                                              u"Voorbeeld: Moederdag"_qs, u"Annuleren"_qs}));
        KiesOptie(optie);
        EXPECT_EQ(Blad(), nullptr);
        EXPECT_EQ(C<QDateEdit>("DtVan")->text(), QString::fromUtf16(g.van));
        EXPECT_EQ(C<QDateEdit>("DtTot")->text(), QString::fromUtf16(g.tot));
        EXPECT_EQ(C<QLineEdit>("EdTitel")->text(), QString::fromUtf16(g.titel));
        EXPECT_EQ(C<QLineEdit>("EdOndertitel")->text(), QString::fromUtf16(g.ondertitel));
        EXPECT_EQ(C<QLineEdit>("EdKleur")->text(), QString::fromUtf16(g.kleur));
        EXPECT_EQ(C<QComboBox>("CbKnop")->currentText(), u"Afspraak maken (boekingspagina)");
        EXPECT_EQ(C<QLineEdit>("EdKnopTekst")->text(), u"Maak een afspraak");
        EXPECT_TRUE(C<QLineEdit>("EdKnopTekst")->isEnabled());
        // The booking page has a fixed address, so the link field is closed while the caption can
        // still be changed.
        EXPECT_FALSE(C<QLineEdit>("EdLink")->isEnabled());
        EXPECT_TRUE(C<QCheckBox>("VkActief")->isChecked());
        EXPECT_FALSE(C<QCheckBox>("VkBalk")->isChecked());
        EXPECT_EQ(scherm->Stand()->text(), u"Nieuwe actie (voorbeeld; pas de tekst aan en sla op)");
        EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"Geen afbeelding");
        EXPECT_FALSE(scherm->Grid()->Grid()->selectionModel()->hasSelection()) << "no action stays chosen";
        // Counts every request since the log was cleared, reads included: filling the editor from
        // a template needs nothing from the server.
        EXPECT_EQ(server.Aantal(), 0u) << "nothing is stored before Opslaan";
    }
    // The two paragraphs of a template show as two, an empty line between.
    EXPECT_EQ(C<QPlainTextEdit>("MemTekst")->toPlainText(),
              u"Na de winter in dichte schoenen verdienen uw voeten extra aandacht: eelt, droge huid en nagels. "
              u"Plan nu uw behandeling, dan bent u klaar voor de zomer.");
    Kies(0);
    Tik(u"Nieuwe actie..."_qs);
    KiesOptie(u"Voorbeeld: Kerst (cadeaubon)"_qs);
    EXPECT_EQ(C<QPlainTextEdit>("MemTekst")->toPlainText(),
              u"Geef dit jaar een cadeaubon voor een pedicurebehandeling: een cadeau waar voeten blij van worden.\n\n"
              u"Cadeaubonnen zijn verkrijgbaar in de praktijk, in elk bedrag.");
}

// The choice sheet lies over the window, not over the screen: a sign-out
// frees the screen while the sheet may still be open, and a template chosen
// afterwards touches nothing of the screen and sends nothing.
TEST_F(WebsiteTest, VoorbeeldGekozenNaHetSluitenVanHetSchermDoetNiets)
{
    Tik(u"Nieuwe actie..."_qs);
    ASSERT_NE(Blad(), nullptr);
    server.WisVerzoeken();
    // The sheet hangs on the window and outlives the screen. KiesOptie works on the window too, so
    // it can still press the choice; code behind the choice that used the screen without checking
    // would touch freed memory here.
    scherm.reset();
    KiesOptie(u"Voorbeeld: Sinterklaas"_qs);
    EXPECT_EQ(Blad(), nullptr);
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u" | "_qs).toStdString();
}

// The chosen template is stored only by "Opslaan", as a new action; a
// cancelled choice leaves the action shown as it was.
TEST_F(WebsiteTest, VoorbeeldPasBewaardBijOpslaanEnAnnulerenLaatAllesStaan)
{
    // From 1 March 2027 the Mother's Day period, from 18 April, is still to come. That is what
    // makes the saved action a planned one at the end of this test.
    klok->Zet(QDateTime(QDate(2027, 3, 1), QTime(9, 0)));
    Kies(0);
    server.WisVerzoeken();
    Tik(u"Nieuwe actie..."_qs);
    KiesOptie(u"Annuleren"_qs);
    EXPECT_EQ(Blad(), nullptr);
    EXPECT_EQ(C<QLineEdit>("EdTitel")->text(), u"Winter");
    EXPECT_EQ(C<QDateEdit>("DtVan")->text(), u"20-11-2026");
    EXPECT_EQ(C<QLineEdit>("EdKnopTekst")->text(), u"Boek nu");
    // The row stays selected as well as shown: the selection may be dropped when a template is
    // really chosen, not when the sheet opens.
    EXPECT_EQ(scherm->Grid()->GekozenId(), 2);
    EXPECT_EQ(server.Aantal(), 0u);
    // A cancelled choice keeps the shown action's edits and saves it.
    Tik(u"Opslaan"_qs);
    // A PUT and no POST: opening the sheet has not turned the editor to a new action.
    ASSERT_EQ(Schrijf(u"PUT"_qs).size(), 1u);
    EXPECT_TRUE(Schrijf(u"POST"_qs).empty());

    Tik(u"Nieuwe actie..."_qs);
    KiesOptie(u"Voorbeeld: Moederdag"_qs);
    // The PUT of the first save is wiped from the log here, so the checks below see the second
    // save alone.
    server.WisVerzoeken();
    Tik(u"Opslaan"_qs);
    EXPECT_TRUE(Schrijf(u"PUT"_qs).empty());
    const auto posts = Schrijf(u"POST"_qs);
    ASSERT_EQ(posts.size(), 1u);
    const QJsonObject& p = posts[0];
    EXPECT_EQ(p.value(u"Titel").toString(), u"Moederdag");
    EXPECT_EQ(p.value(u"Ondertitel").toString(), u"Verwen haar met een pedicurebehandeling");
    EXPECT_EQ(p.value(u"Tekst").toString(), u"Geef moeder een cadeaubon voor een ontspannende pedicurebehandeling. "
                                            u"Verkrijgbaar in de praktijk.");
    // The editor shows dates as 18-04-2027, but they are sent as year, month, day.
    EXPECT_EQ(p.value(u"Van").toString(), u"2027-04-18");
    EXPECT_EQ(p.value(u"Tot").toString(), u"2027-05-09");
    EXPECT_TRUE(p.value(u"Actief").toBool());
    EXPECT_EQ(p.value(u"Weergave").toString(), u"blok");
    EXPECT_EQ(p.value(u"KnopLink").toString(), u"boeken");
    EXPECT_EQ(p.value(u"KnopTekst").toString(), u"Maak een afspraak");
    EXPECT_EQ(p.value(u"Kleur").toString(), u"#a0457e");
    // A template starts with an order of 10; the two stored actions have 20.
    EXPECT_EQ(p.value(u"Volgorde").toInt(), 10);
    EXPECT_EQ(p.value(u"AfbeeldingVersie").toInt(), 0);
    EXPECT_TRUE(p.value(u"AfbeeldingType").isNull());
    EXPECT_EQ(meldingen.last(), u"De actie is opgeslagen.") << "planned, not yet on the website";
    // The list shows the new action, chosen, as planned.
    EXPECT_EQ(scherm->Grid()->Aantal(), 3);
    EXPECT_EQ(C<QLineEdit>("EdTitel")->text(), u"Moederdag");
    EXPECT_EQ(scherm->Stand()->text(), u"Gepland: vanaf 18 april 2027");
}

// After a template the action that was shown before can be chosen again
// with one click on its row.
TEST_F(WebsiteTest, NaEenVoorbeeldKiestEenKlikDeVorigeActieWeer)
{
    Kies(0);
    Tik(u"Nieuwe actie..."_qs);
    KiesOptie(u"Voorbeeld: Sinterklaas"_qs);
    EXPECT_EQ(C<QLineEdit>("EdTitel")->text(), u"Sinterklaasactie");
    // Row 0 was already chosen before the template. Because the template clears the selection, the
    // click counts as a new choice; with the row still selected, nothing would change and Winter
    // would not come back.
    Kies(0);
    EXPECT_EQ(C<QLineEdit>("EdTitel")->text(), u"Winter");
    EXPECT_EQ(scherm->Stand()->text(), u"Staat nu op de website");
}

// A save stamps the full name of the signed-in user, trimmed, and the
// moment of saving; a copy carries the same.
TEST_F(WebsiteTest, OpslaanEnKopieDragenDeNaamVanDeIngelogdeGebruiker)
{
    // The name has spaces around it to show that they are trimmed before it is stamped on an
    // action.
    server.Antwoord(u"POST"_qs, u"auth/Login"_qs,
                    TNepAntwoord::Json(200, R"({"Token":"T-7","VolledigeNaam":"  Bo Balie ","Rol":"balie",)"
                                            R"("MedewerkerId":4,"MfaStap":"","MfaTicket":""})"));
    ASSERT_TRUE(TClientSession::Instance().Login(u"balie"_qs, u"geheim"_qs));
    Kies(1);
    // The clock moves on after the action is opened, so a stamp taken at opening instead of at
    // saving would read 09:00:00 and fail.
    klok->Zet(QDateTime(QDate(2026, 12, 1), QTime(14, 35, 20)));
    server.WisVerzoeken();
    Tik(u"Opslaan"_qs);
    const auto puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].value(u"GewijzigdDoor").toString(), u"Bo Balie");
    EXPECT_TRUE(puts[0].value(u"Gewijzigd").toString().startsWith(u"2026-12-01T14:35:20"))
        << puts[0].value(u"Gewijzigd").toString().toStdString();
    // Looks at what the server stored as well as at what was sent.
    EXPECT_EQ(server.Entiteit(u"WebsiteActie"_qs, 1).value(u"GewijzigdDoor").toString(), u"Bo Balie");

    klok->Zet(QDateTime(QDate(2026, 12, 2), QTime(8, 5)));
    // No row is clicked between the save and the copy, so the saved action must still be the
    // chosen one after the list is read again.
    Tik(u"Kopie maken"_qs);
    const auto posts = Schrijf(u"POST"_qs);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].value(u"GewijzigdDoor").toString(), u"Bo Balie");
    EXPECT_TRUE(posts[0].value(u"Gewijzigd").toString().startsWith(u"2026-12-02T08:05:00"))
        << posts[0].value(u"Gewijzigd").toString().toStdString();
}

// When the stored image cannot be read, the user is told so, and a save
// leaves the image out of the update so that the server keeps it; it is
// never replaced by an empty one. A copy then goes without an image.
TEST_F(WebsiteTest, MislukteBeeldLezingLaatHetBeeldOpDeServer)
{
    // Only the separate read of the image fails. The list still says that action 1 has an image,
    // with type and version, so the screen knows that there is one without having its bytes.
    server.Antwoord(u"GET"_qs, u"WebsiteActie(1)/Afbeelding"_qs,
                    TNepAntwoord::Fout(500, u"Intern"_qs, u"Bestand niet leesbaar"_qs));
    Kies(1);
    EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"Afbeelding aanwezig (voorbeeld niet te laden)");
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
    server.WisVerzoeken();
    Tik(u"Opslaan"_qs);
    const auto puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 1u);
    // The field has to be absent. Sent empty, it would mean that the image is removed, as after
    // "Weghalen". Left out, the server keeps its own, which the stored entity confirms below.
    EXPECT_FALSE(puts[0].contains(u"Afbeelding")) << QJsonDocument(puts[0]).toJson().toStdString();
    EXPECT_EQ(puts[0].value(u"AfbeeldingType").toString(), u"image/png");
    EXPECT_EQ(puts[0].value(u"AfbeeldingVersie").toInt(), 3);
    EXPECT_EQ(meldingen, QStringList{u"De actie is opgeslagen."_qs});
    const QJsonObject opgeslagen = server.Entiteit(u"WebsiteActie"_qs, 1);
    EXPECT_EQ(QByteArray::fromBase64(opgeslagen.value(u"Afbeelding").toString().toLatin1()), kBeeld);
    EXPECT_EQ(opgeslagen.value(u"AfbeeldingType").toString(), u"image/png");
    // Shown again after the reload, still with the same status.
    EXPECT_EQ(C<QLineEdit>("EdTitel")->text(), u"Sinterklaas");
    EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"Afbeelding aanwezig (voorbeeld niet te laden)");

    server.WisVerzoeken();
    Tik(u"Kopie maken"_qs);
    const auto posts = Schrijf(u"POST"_qs);
    ASSERT_EQ(posts.size(), 1u);
    // A new action has nothing on the server to fall back on. Type, version and bytes must then
    // all say that there is no image, or the copy would claim one that does not exist.
    EXPECT_TRUE(posts[0].value(u"AfbeeldingType").isNull());
    EXPECT_EQ(posts[0].value(u"AfbeeldingVersie").toInt(), 0);
    EXPECT_TRUE(posts[0].value(u"Afbeelding").toString().isEmpty());
}

// "Lege actie" leaves the shown action and starts blank from today, for
// thirty days, without its image; saving it blank is refused.
TEST_F(WebsiteTest, LegeActieBegintBlancoVanafVandaag)
{
    // Starts from the action with an image, so that the blank one can show that nothing of it is
    // left behind.
    Kies(1);
    EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"Afbeelding aanwezig");
    server.WisVerzoeken();
    Tik(u"Nieuwe actie..."_qs);
    KiesOptie(u"Lege actie"_qs);
    EXPECT_EQ(scherm->Stand()->text(), u"Nieuwe actie");
    EXPECT_EQ(C<QLineEdit>("EdTitel")->text(), QString());
    EXPECT_EQ(C<QLineEdit>("EdKnopTekst")->text(), QString());
    EXPECT_EQ(C<QDateEdit>("DtVan")->text(), u"01-12-2026");
    // Thirty days after 1 December is 31 December.
    EXPECT_EQ(C<QDateEdit>("DtTot")->text(), u"31-12-2026");
    EXPECT_EQ(C<QComboBox>("CbKnop")->currentIndex(), 1);
    EXPECT_EQ(scherm->AfbeeldingStatus()->text(), u"Geen afbeelding");
    EXPECT_FALSE(scherm->Grid()->Grid()->selectionModel()->hasSelection());
    Tik(u"Opslaan"_qs);
    EXPECT_EQ(meldingen, QStringList{u"Geef de actie een titel."_qs});
    // The log was cleared before the sheet opened, so neither the choice nor the refused save has
    // sent anything.
    EXPECT_EQ(server.Aantal(), 0u);
}

// A sign-out while the question is open frees the screen: the Yes that
// follows deletes nothing and touches nothing of the freed screen.
TEST_F(WebsiteTest, JaNaAfmeldenVerwijdertNiets)
{
    Kies(1);
    server.WisVerzoeken();
    // Destroys the screen from inside the question, while the click handler that asked it is still
    // running, and then answers yes. The handler must notice that the screen is gone before it
    // goes on.
    KvlZetDialoogHaak([this](const KvlDialoog&) {
        scherm.reset();
        return KvlDialoogAntwoord{true, {}, {}};
    });
    Tik(u"Verwijderen"_qs);
    // Also runs what the handler may have left in the queue, so a delete that was merely postponed
    // would still be caught.
    QApplication::processEvents();
    EXPECT_FALSE(scherm) << "signed out";
    EXPECT_TRUE(server.Verzoeken().empty());
}

// Texts go back with CR LF paragraph breaks, as the other settings screens
// store them; typing stops at 4,000 characters, a line break counting two.
TEST_F(WebsiteTest, TekstMetCrLfEnHoogstens4000Tekens)
{
    // Replaces both stored actions by this one, so row 0 stays Winter for the rest of the test.
    QJsonObject winter = Actie(2, "Winter", "2026-11-20", "2027-01-31", true, QJsonValue::Null, 0, {});
    winter.insert(u"Tekst"_qs, u"Eerste alinea.\r\n\r\nTweede alinea."_qs);
    server.ZetEntiteiten(u"WebsiteActie"_qs, {winter});
    scherm->Laad();
    QApplication::processEvents();
    auto* memo = C<QPlainTextEdit>("MemTekst");
    // Two paragraphs and the empty line between them make three blocks. If CR and LF each counted
    // as a break, there would be five.
    EXPECT_EQ(memo->document()->blockCount(), 3);
    server.WisVerzoeken();
    Tik(u"Opslaan"_qs);
    auto puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 1u);
    // The editor works with single line feeds, so the CR LF pairs have to be put back at the save.
    // Otherwise a save without any edit would still change the text.
    EXPECT_EQ(puts[0].value(u"Tekst").toString(), u"Eerste alinea.\r\n\r\nTweede alinea.");

    // a template's paragraphs too
    Tik(u"Nieuwe actie..."_qs);
    KiesOptie(u"Voorbeeld: Kerst (cadeaubon)"_qs);
    Tik(u"Opslaan"_qs);
    const auto posts = Schrijf(u"POST"_qs);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].value(u"Tekst").toString(),
              u"Geef dit jaar een cadeaubon voor een pedicurebehandeling: een cadeau waar voeten blij van worden.\r\n\r\n"
              u"Cadeaubonnen zijn verkrijgbaar in de praktijk, in elk bedrag.");

    // typing beyond the limit is cut; Enter at the limit adds nothing
    memo->setPlainText(QString(3996, u'a') + u"\nz"_qs);
    memo->setFocus();
    QTextCursor c = memo->textCursor();
    c.movePosition(QTextCursor::End);
    memo->setTextCursor(c);
    // 3996 letters, 2 for the line break and 1 for the z make 3999. One place is left, so of the
    // five letters just the b arrives.
    QTest::keyClicks(memo, u"bcdef"_qs);
    QApplication::processEvents();
    EXPECT_EQ(memo->toPlainText(), QString(3996, u'a') + u"\nzb"_qs);
    // A line break takes two places and the text is already at 4000.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), QString(3996, u'a') + u"\nzb"_qs);
    // a paste is cut to what fits
    QTest::keyClick(memo, Qt::Key_Backspace);
    // The second press removes the z, after the b went with the first. That leaves 3996 + 2 =
    // 3998, so two letters of the pasted three fit.
    QTest::keyClick(memo, Qt::Key_Backspace);
    memo->insertPlainText(u"xyz"_qs);
    EXPECT_EQ(memo->toPlainText(), QString(3996, u'a') + u"\nxy"_qs);
    server.WisVerzoeken();
    Tik(u"Opslaan"_qs);
    // A PUT this time: the action was made by the POST above and is now an existing one.
    puts = Schrijf(u"PUT"_qs);
    ASSERT_EQ(puts.size(), 1u);
    // What is sent is exactly 4000 long: 3996 letters, CR and LF, x and y.
    EXPECT_EQ(puts[0].value(u"Tekst").toString(), QString(3996, u'a') + u"\r\nxy"_qs);

    // a longer stored text shows whole and is not saved cut
    winter.insert(u"Tekst"_qs, QString(4100, u'w'));
    server.ZetEntiteiten(u"WebsiteActie"_qs, {winter});
    scherm->Laad();
    QApplication::processEvents();
    Kies(0);
    // The limit works on typing and pasting, not on loading. Cutting the text while showing it
    // would make the next save lose its last 100 characters without a word.
    EXPECT_EQ(memo->toPlainText().size(), 4100);
    meldingen.clear();
    server.WisVerzoeken();
    Tik(u"Opslaan"_qs);
    // The text is refused as a whole and the message gives both numbers, so the user decides what
    // goes.
    EXPECT_TRUE(Schrijf(u"PUT"_qs).empty());
    EXPECT_EQ(meldingen, QStringList{u"De tekst is te lang: 4100 tekens, er passen er 4000."_qs});
}

// A new action's "Opslaan" and "Kopie maken" through a link that loses the
// answer. Stored, the press finds the action among those made since and
// goes on as after a success (the form's values put over it); never
// arrived, the user is told that it is not known, and the next press finds
// nothing and posts once.
TEST_F(WebsiteTest, NieuweActieEnKopieNaEenVerlorenAntwoordEenmaal)
{
    const QString nietBekend = VerbindingWegTekst(true);
    TLekkeLijn lijn(server);
    // The session is opened anew, on the address of the link, so that the screen's requests pass
    // through it on their way to the server.
    MaakSessieOp(lijn.BasisUrl(), map.path());
    // One entry for each way of making an action. Begin brings the screen to the point just before
    // the press of Knop. Puts differs because a new action that turns out to be stored still gets
    // the values of the form sent over it, while a copy is complete as it was stored.
    const struct {
        const char* Naam;
        std::function<void()> Begin;
        QString Knop;
        QString Titel;
        QString Mislukt;
        QString Gelukt;
        size_t Puts; // after a press that found the stored action
    } acties[] = {
        {"new action",
         [&] {
             Tik(u"Nieuwe actie..."_qs);
             KiesOptie(u"Lege actie"_qs);
             QTest::keyClicks(C<QLineEdit>("EdTitel"), u"Kerstactie"_qs);
         },
         u"Opslaan"_qs, u"Kerstactie"_qs, u"Opslaan mislukt: "_qs, u"De actie is opgeslagen"_qs, 1},
        {"copy", [&] { Kies(1); }, u"Kopie maken"_qs, u"Sinterklaas"_qs, u"Kopie maken mislukt: "_qs,
         u"Kopie gemaakt met de datums 2 jaar later"_qs, 0},
    };
    for (const auto& a : acties)
        for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
            // With ResetVoorAntwoord the server handles the POST and the answer is lost; with
            // NietDoorgegeven the server never sees it. The screen gets no answer either way and
            // has to find out which it was.
            const bool aangekomen = lek != TLek::NietDoorgegeven;
            SCOPED_TRACE(std::string(a.Naam) + (aangekomen ? ", stored" : ", never arrived"));
            server.ZetEntiteiten(u"WebsiteActie"_qs,
                                 {Actie(1, "Sinterklaas", "2024-11-10", "2024-12-05", true, u"image/png"_qs, 3, kBeeld),
                                  Actie(2, "Winter", "2026-11-20", "2027-01-31", true, QJsonValue::Null, 0, {})});
            // Each round gets a new screen, so nothing it remembers of an earlier failed press can
            // help or disturb. The deferred deletes are run before the next one is built, so that
            // Tik cannot find a button of the old screen.
            scherm.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            scherm = std::make_unique<TFmxWebsiteActies>(nullptr, &vorm, vlak);
            scherm->Laad();
            QApplication::processEvents();
            a.Begin();
            server.WisVerzoeken();
            meldingen.clear();
            // Set after Begin, so that the loss hits the POST of the button and nothing that came
            // before it. It strikes once: the second press below goes through without the rule
            // being cleared.
            lijn.Verlies(u"POST"_qs, u"WebsiteActie"_qs, lek);
            Tik(a.Knop);
            if (!aangekomen) {
                EXPECT_EQ(meldingen, QStringList{a.Mislukt + nietBekend});
                EXPECT_EQ(server.Entiteiten(u"WebsiteActie"_qs).size(), 2u);
                meldingen.clear();
                Tik(a.Knop);
            }
            // One in both cases, for different reasons: either the first POST was stored and not
            // repeated, or the first never got into the server's log and the second is the one
            // counted.
            EXPECT_EQ(Schrijf(u"POST"_qs).size(), 1u);
            EXPECT_EQ(Schrijf(u"PUT"_qs).size(), aangekomen ? a.Puts : 0u);
            ASSERT_EQ(meldingen.size(), 1);
            EXPECT_TRUE(meldingen[0].startsWith(a.Gelukt)) << meldingen[0].toStdString();
            const auto rijen = server.Entiteiten(u"WebsiteActie"_qs);
            ASSERT_EQ(rijen.size(), 3u);
            // The title alone is not enough, since the copy is called Sinterklaas like its
            // original. The stored actions have Ids 1 and 2, so a higher Id marks the new one.
            int nieuw = 0;
            for (const QJsonObject& o : rijen)
                if (o.value(u"Titel").toString() == a.Titel && o.value(u"Id").toInt() > 2)
                    nieuw = o.value(u"Id").toInt();
            ASSERT_GT(nieuw, 2);
            // However it was found, the new action ends up as the chosen one, just as after an
            // ordinary success.
            EXPECT_EQ(scherm->Grid()->GekozenId(), nieuw);
        }
}

// An action's delete whose answer is lost. Stored, the action gone from the
// server is the delete done: the list shows it gone and nothing alarming is
// said; when the read right after the loss is lost too, the user is told it
// is not known and the list read after it shows it gone. Never arrived, the
// user is told, the action stays and the next press deletes it once.
TEST_F(WebsiteTest, VerwijderenNaEenVerlorenAntwoordIsKlaar)
{
    const QString vraag = u"Actie \"Sinterklaas\" verwijderen? Hij verdwijnt ook van de website. (Alleen tijdelijk "
                          u"weg? Zet dan Actief uit.)"_qs;
    // Reads the titles from the grid and not from the server, because the test is about what the
    // user sees after the loss.
    const auto titels = [&] {
        QStringList koppen, totaal, uit;
        std::vector<QStringList> rijen;
        scherm->Grid()->Inhoud(koppen, rijen, totaal);
        for (const QStringList& r : rijen)
            uit << r.value(0);
        return uit;
    };
    // Counts the DELETE requests that reached the server; one that was lost on the way there is
    // not in its log.
    const auto deletes = [&] {
        size_t n = 0;
        for (const auto& v : server.Verzoeken())
            n += v.Methode == u"DELETE"_qs && v.Pad.endsWith(u"WebsiteActie(1)");
        return n;
    };
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    for (const TVerwijderVerlies& g : kVerwijderVerliezen) {
        SCOPED_TRACE(g.naam);
        // The cases share one screen, so the deleted action is put back and the list is read again
        // before each of them.
        server.ZetEntiteiten(u"WebsiteActie"_qs,
                             {Actie(1, "Sinterklaas", "2024-11-10", "2024-12-05", true, u"image/png"_qs, 3, kBeeld),
                              Actie(2, "Winter", "2026-11-20", "2027-01-31", true, QJsonValue::Null, 0, {})});
        scherm->Laad();
        QApplication::processEvents();
        ASSERT_EQ(titels(), (QStringList{u"Winter"_qs, u"Sinterklaas"_qs}));
        Kies(1);
        // The loss is arranged before the press, and for action 1 only.
        VerliesVerwijdering(lijn, g, u"WebsiteActie(1)"_qs);
        server.WisVerzoeken();
        meldingen.clear();
        Tik(u"Verwijderen"_qs);
        // What is said differs per kind of loss, and VerwijderMeldingen gives the expected texts,
        // beginning from the same question.
        EXPECT_EQ(meldingen, VerwijderMeldingen(g, vraag));
        // bewaard tells whether the server carried out the delete. If so, the one request must not
        // be repeated; if not, the server has seen none.
        EXPECT_EQ(deletes(), g.bewaard ? 1u : 0u);
        if (!g.bewaard) {
            EXPECT_EQ(titels(), (QStringList{u"Winter"_qs, u"Sinterklaas"_qs}));
            // Clears the loss so that the second press gets through. Its only message is the
            // question: a delete that succeeds is not announced.
            lijn.WisRegels();
            meldingen.clear();
            Kies(1);
            Tik(u"Verwijderen"_qs);
            EXPECT_EQ(meldingen, QStringList{vraag});
            EXPECT_EQ(deletes(), 1u);
        }
        EXPECT_EQ(server.Entiteiten(u"WebsiteActie"_qs).size(), 1u);
        EXPECT_EQ(titels(), QStringList{u"Winter"_qs});
        // A rule that was not used up would otherwise disturb the loading at the start of the next
        // case.
        lijn.WisRegels();
    }
}
