// The helpdesk panel against the fake server: what the question sends,
// how answers, steps and ratings show, and errors that keep the panel usable.

#include "ShellOmgeving.h"
#include "../support/Wachten.h"
#include "uFmxVraag.h"
#include "uHelpModus.h"
#include "uHelpTeksten.h"
#include "uKvlGrid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

// GoogleTest finds this by argument type, so it has to sit in the namespace of QString and not in
// the unnamed one below. It makes failed comparisons show readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Builds a small host window around the panel: a screen with two buttons, a field and a grid, plus
// a widget that plays the menu item. The panel reaches them through the callbacks set in SetUp. A
// test registers a reply with Antwoord, asks with Stel, waits with WachtOpAntwoord and then reads
// the panel's controls or the recorded requests.
class Vraag : public ShellTest {
protected:
    // The base class comes first because the server and the home folder are used here. Help texts
    // and controls follow, then the panel with its callbacks, and the window is shown last.
    void SetUp() override
    {
        ShellTest::SetUp();
        LaadTeksten();
        QFile f(thuis.filePath(QStringLiteral("vraag-teksten.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Gives a help text to three of the five captions below. The two that start with "Xyzzy"
        // have none, which is how a test can see that only explained controls go along as context.
        f.write("TFrmProef|opslaan=Bewaart de kaart.\nvervaldatum=Tot wanneer.\nklantnaam=De naam.\n");
        // Closing flushes the text to disk before LeesHelpBestand reads it.
        f.close();
        LeesHelpBestand(f.fileName());

        vorm = std::make_unique<QWidget>();
        vorm->resize(1000, 800);
        TKvlDock::Van(vorm.get());
        scherm = new QWidget(vorm.get());
        KvlDock(scherm, KvlUitlijn::Vullen);
        TKvlDock::Van(scherm);
        KvlKnop(scherm, QStringLiteral("Opslaan"), 0, {});
        KvlKnop(scherm, QStringLiteral("Xyzzy zonder uitleg"), 1, {});
        KvlVeld(scherm, QStringLiteral("Klantnaam"), QString());
        grid = new TKvlGrid(scherm, QStringLiteral("vraagproef"));
        // The order fixes the column numbers: Vervaldatum is column 1, which the highlight test
        // uses to look up its header.
        grid->Kolom(QStringLiteral("Xyzzy nr"), 80);
        grid->Kolom(QStringLiteral("Vervaldatum"), 120);
        grid->Klaar();
        menuItem = new QWidget(vorm.get());
        // A fixed place and size, so the frame around it can be checked with plain numbers.
        menuItem->setGeometry(0, 0, 100, 30);

        vraag = new TFmxVraag(vorm.get(), vorm.get());
        vraag->ZetOnderMarge(24);
        // The first class in the list is the one sent as "Scherm"; it is also the prefix of the
        // first help text above.
        vraag->SchermKlassen = [] { return QStringList{QStringLiteral("TFrmProef"), QStringLiteral("TFrmMain")}; };
        vraag->SchermRoot = [this] { return scherm; };
        vraag->MenuPaden = [] {
            return QStringList{QStringLiteral("Facturen > Facturen"), QStringLiteral("Financiën > Kasboek")};
        };
        // Plays the main window's menu. Each requested path is recorded, and melding is filled on
        // success and on failure because the panel shows it in its status line. The returned
        // widget gets the frame; null means there is nothing to point at.
        vraag->GaNaarMenu = [this](const QString& pad, QString& melding) -> QWidget* {
            menuGevraagd << pad;
            if (pad == QStringLiteral("Facturen > Kasboek")) {
                melding = QStringLiteral("Geopend: Kasboek");
                return menuItem;
            }
            melding = QStringLiteral("Menu \"") + pad + QStringLiteral("\" niet gevonden");
            return nullptr;
        };
        vorm->show();
        vorm->activateWindow();
        // Several tests check the keyboard focus, and a widget only has that in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(vorm.get()));
        // Needed for all tests that open the panel, because Open does nothing while the button is
        // hidden.
        vraag->ZetZichtbaar(true);
    }
    void TearDown() override
    {
        // No task may reach the session after it is gone.
        QThreadPool::globalInstance()->waitForDone();
        // Delivers what the finished tasks left in the event queue while the window still exists.
        // Only then does the window go, and after it the base class.
        QApplication::processEvents();
        vorm.reset();
        ShellTest::TearDown();
    }
    // Sets the reply for the next questions. A delay in milliseconds keeps the request under way
    // long enough to look at the busy state.
    void Antwoord(const QByteArray& json, int status = 200, int vertraging = 0)
    {
        TNepAntwoord a = TNepAntwoord::Json(status, json);
        a.VertragingMs = vertraging;
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("vraag/Vraag"), a);
    }
    // Only starts the question and returns at once. Call WachtOpAntwoord before looking at the
    // answer.
    void Stel(const QString& tekst)
    {
        vraag->Open();
        vraag->memVraag->setPlainText(tekst);
        QTest::mouseClick(vraag->btnVraag, Qt::LeftButton);
    }
    bool WachtOpAntwoord() { return KvlWachtTot([this] { return !vraag->Bezig(); }); }
    // Returns copies of the matching requests so far, in the order in which the server lists them.
    // Call it again after a new request, as an earlier result does not grow. The slash in front of
    // pad prevents a match on the tail of a longer name.
    std::vector<TOpgenomenVerzoek> Posts(const QString& pad) const
    {
        std::vector<TOpgenomenVerzoek> uit;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == QStringLiteral("POST") && v.Pad.endsWith(QStringLiteral("/") + pad))
                uit.push_back(v);
        return uit;
    }
    QStringList StapRegels() const
    {
        QStringList uit;
        for (int i = 0; i < vraag->lbStappen->count(); ++i)
            uit << vraag->lbStappen->item(i)->text();
        return uit;
    }

    // Owns the window and, as their Qt parent, the screen and the menu item; the plain pointers
    // below must not be used after it is reset.
    std::unique_ptr<QWidget> vorm;
    QWidget* scherm = nullptr;
    TKvlGrid* grid = nullptr;
    QWidget* menuItem = nullptr;
    TFmxVraag* vraag = nullptr;
    // Paths the panel asked the menu for, in order.
    QStringList menuGevraagd;
};

// Six entries of which four are usable: the one without text and explanation and the bare number
// are skipped. "MENU" in capitals must work like "menu", and the unknown kind "iets" keeps only
// its explanation.
const QByteArray kVierStappen = R"({"Id":41,"Antwoord":"Ga naar Facturen.\nKies de factuur.","Zeker":true,
 "Onderwerp":"Creditfactuur","Stappen":[
 {"soort":"MENU","tekst":"Facturen > Kasboek","uitleg":"Open het kasboek."},
 {"soort":"knop","tekst":"Afdrukken","uitleg":"Druk de lijst af."},
 {"soort":"kolom","tekst":"Vervaldatum","uitleg":"Sorteer op vervaldatum."},
 {"soort":"iets","tekst":"","uitleg":"Klaar is kees."},
 {"soort":"knop","tekst":"","uitleg":""}, 7]})";

} // namespace

// Follows one question all the way: the busy state, the exact request, and then every part of the
// panel that the answer fills.
TEST_F(Vraag, VraagGaatMetContextNaarDeServerEnHetAntwoordVerschijnt)
{
    // The delay of 300 ms leaves time to check the busy state before the reply arrives.
    Antwoord(kVierStappen, 200, 300);
    Stel(QStringLiteral("  Hoe maak ik een creditfactuur voor een cliënt?  "));
    EXPECT_TRUE(vraag->Bezig());
    EXPECT_FALSE(vraag->btnVraag->isEnabled());
    EXPECT_EQ(vraag->lblStatus->text(), QStringLiteral("Even zoeken..."));
    // While busy, nothing more is sent.
    vraag->VraagKlik();
    ASSERT_TRUE(WachtOpAntwoord());

    const auto posts = Posts(QStringLiteral("vraag/Vraag"));
    // The second call, made directly because the button is disabled, did not send anything.
    ASSERT_EQ(posts.size(), 1u);
    const QByteArray body = posts[0].Inhoud;
    EXPECT_TRUE(body.startsWith(
        R"({"Vraag":"Hoe maak ik een creditfactuur voor een cli\u00EBnt?","Scherm":"TFrmProef","Context":")"))
        << body.toStdString();
    // The cast matters: where char is signed, a byte above 127 would be negative and slip through
    // the comparison.
    for (char c : body)
        ASSERT_LT(static_cast<unsigned char>(c), 128) << body.toStdString();
    const QJsonObject o = posts[0].Json();
    EXPECT_EQ(o.keys().size(), 4);
    // Context and Menu are strings that contain a JSON array themselves, so they are parsed a
    // second time. The "Xyzzy" button and column are absent because they have no help text.
    EXPECT_EQ(QJsonDocument::fromJson(o.value(QStringLiteral("Context")).toString().toUtf8()).array(),
              (QJsonArray{QStringLiteral("Opslaan"), QStringLiteral("Klantnaam"), QStringLiteral("Vervaldatum")}));
    EXPECT_EQ(QJsonDocument::fromJson(o.value(QStringLiteral("Menu")).toString().toUtf8()).array(),
              (QJsonArray{QStringLiteral("Facturen > Facturen"), QStringLiteral("Financiën > Kasboek")}));

    EXPECT_EQ(vraag->memAntwoord->toPlainText(), QStringLiteral("Ga naar Facturen.\nKies de factuur."));
    // With "Zeker" true the status line shows the subject of the answer.
    EXPECT_EQ(vraag->lblStatus->text(), QStringLiteral("Creditfactuur"));
    EXPECT_TRUE(vraag->btnVraag->isEnabled());
    // Trimming applies to what is sent; the text in the box stays as typed.
    EXPECT_EQ(vraag->memVraag->toPlainText(), QStringLiteral("  Hoe maak ik een creditfactuur voor een cliënt?  "));
    // Numbering starts at 1 and counts only the usable steps. A step without a text of its own
    // shows just its explanation, with no kind in front.
    EXPECT_EQ(StapRegels(), (QStringList{QStringLiteral("1. Menu: Facturen > Kasboek"), QStringLiteral("2. Knop: Afdrukken"),
                                         QStringLiteral("3. Kolom: Vervaldatum"), QStringLiteral("4. Klaar is kees.")}));
    EXPECT_EQ(vraag->lbStappen->currentRow(), 0);
    EXPECT_FALSE(vraag->pnlStappen->isHidden());
    EXPECT_TRUE(vraag->btnVolgende->isEnabled());
    EXPECT_FALSE(vraag->pnlOordeel->isHidden());
    EXPECT_EQ(vraag->Id(), 41);
}

TEST_F(Vraag, TeKorteVraagGaatNietWegEnToetsenDoenWatZeZeggen)
{
    Antwoord(R"({"Antwoord":"Ja."})");
    vraag->Open();
    EXPECT_TRUE(vraag->IsOpen());
    QApplication::processEvents();
    EXPECT_TRUE(vraag->memVraag->hasFocus());
    // Five characters, but only two are left after trimming, which is too short to send.
    vraag->memVraag->setPlainText(QStringLiteral(" ab  "));
    // Moves the focus away first, so the check below proves that the panel puts it back in the
    // question.
    vraag->btnVraag->setFocus();
    QTest::mouseClick(vraag->btnVraag, Qt::LeftButton);
    EXPECT_FALSE(vraag->Bezig());
    EXPECT_TRUE(vraag->memVraag->hasFocus());
    EXPECT_TRUE(Posts(QStringLiteral("vraag/Vraag")).empty());

    // Shift+Enter is a new line, Enter sends, Esc closes.
    vraag->memVraag->setPlainText(QStringLiteral("Wat doet dit"));
    vraag->memVraag->moveCursor(QTextCursor::End);
    QTest::keyClick(vraag->memVraag, Qt::Key_Return, Qt::ShiftModifier);
    // The line break is really in the text; Enter further on sends without adding another.
    EXPECT_EQ(vraag->memVraag->toPlainText(), QStringLiteral("Wat doet dit\n"));
    EXPECT_FALSE(vraag->Bezig());
    QTest::keyClick(vraag->memVraag, Qt::Key_Return);
    EXPECT_TRUE(vraag->Bezig());
    ASSERT_TRUE(WachtOpAntwoord());
    EXPECT_EQ(Posts(QStringLiteral("vraag/Vraag")).size(), 1u);
    EXPECT_EQ(vraag->memVraag->toPlainText(), QStringLiteral("Wat doet dit\n"));
    EXPECT_EQ(vraag->memAntwoord->toPlainText(), QStringLiteral("Ja."));
    QTest::keyClick(vraag->memVraag, Qt::Key_Escape);
    EXPECT_FALSE(vraag->IsOpen());
}

// Tab in the question goes on to the next control and types no tab
// character into what is sent.
TEST_F(Vraag, TabInDeVraagGaatNaarDeKnop)
{
    vraag->Open();
    // Lets the focus change from Open take effect before the keys are typed.
    QApplication::processEvents();
    ASSERT_TRUE(vraag->memVraag->hasFocus());
    QTest::keyClicks(vraag->memVraag, QStringLiteral("Waar staat het kasboek"));
    QTest::keyClick(vraag->memVraag, Qt::Key_Tab);
    EXPECT_FALSE(vraag->memVraag->hasFocus());
    EXPECT_EQ(vraag->memVraag->toPlainText(), QStringLiteral("Waar staat het kasboek"));
}

namespace {
// One server reply and what the panel must make of it. Oordeel and Stappen tell whether the rating
// and the list of steps are shown.
struct TAntwoordGeval {
    const char* Naam;
    QByteArray Json;
    QString Antwoord;
    QString Status;
    bool Oordeel;
    bool Stappen;
};
// Without this GoogleTest would print the raw bytes of the struct in a failure message.
void PrintTo(const TAntwoordGeval& g, std::ostream* os) { *os << g.Naam; }
class VraagAntwoord : public Vraag, public ::testing::WithParamInterface<TAntwoordGeval> {};
}

TEST_P(VraagAntwoord, WordtGelezenZoalsHetKomt)
{
    const TAntwoordGeval& g = GetParam();
    Antwoord(g.Json);
    Stel(QStringLiteral("Hoe werkt dit?"));
    ASSERT_TRUE(WachtOpAntwoord());
    EXPECT_EQ(vraag->memAntwoord->toPlainText(), g.Antwoord);
    EXPECT_EQ(vraag->lblStatus->text(), g.Status);
    // isHidden looks at the panel's own state, so the result does not depend on whether its
    // parents are visible.
    EXPECT_EQ(!vraag->pnlOordeel->isHidden(), g.Oordeel);
    EXPECT_EQ(!vraag->pnlStappen->isHidden(), g.Stappen);
    EXPECT_TRUE(vraag->btnVraag->isEnabled());
}

// Kaal shows that an id may come as text and that a missing "Zeker" gives no warning. InValue
// holds the answer as a JSON string inside "value", and its "Zeker" false replaces the subject
// with a warning. Id 0 counts as no id, so nothing can be rated. ValueLijst is valid JSON but not
// an object, which gives a message different from that for unreadable text.
INSTANTIATE_TEST_SUITE_P(
    Vormen, VraagAntwoord,
    ::testing::Values(
        TAntwoordGeval{"Kaal", R"({"Id":"7","Antwoord":"Zo.","Onderwerp":"Kassa"})", QStringLiteral("Zo."),
                       QStringLiteral("Kassa"), true, false},
        TAntwoordGeval{"InValue",
                       R"({"value":"{\"Id\":3,\"Antwoord\":\"Binnen.\",\"Zeker\":false,\"Onderwerp\":\"X\",\"Stappen\":[{\"soort\":\"knop\",\"tekst\":\"Opslaan\"}]}"})",
                       QStringLiteral("Binnen."), QStringLiteral("Niet helemaal zeker: controleer het even."), true,
                       true},
        TAntwoordGeval{"IdNul", R"({"Id":0,"Antwoord":"Nul.","Zeker":true,"Onderwerp":"Y"})", QStringLiteral("Nul."),
                       QStringLiteral("Y"), false, false},
        TAntwoordGeval{"GeenJson", "dit is geen json", QStringLiteral("Onverwacht antwoord van de server."), QString(),
                       false, false},
        TAntwoordGeval{"ValueGeenJson", R"({"value":"geen json"})",
                       QStringLiteral("Onverwacht antwoord van de server."), QString(), false, false},
        TAntwoordGeval{"ValueLijst", R"({"value":"[1,2]"})",
                       QStringLiteral("Antwoord tonen mislukt: Het antwoord in \"value\" is geen JSON-object."),
                       QString(), false, false}),
    [](const auto& info) { return std::string(info.param.Naam); });

// Three tries in a row on one panel: an error with a message, an error without one, and an answer.
// The question stays in its box, so each retry is only a click on the button.
TEST_F(Vraag, ServerfoutInHetNederlandsEnHetPaneelBlijftBruikbaar)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("vraag/Vraag"),
                    TNepAntwoord::Fout(503, QStringLiteral("ai"), QStringLiteral("De helpdesk is even niet bereikbaar")));
    Stel(QStringLiteral("Waar vind ik de btw?"));
    ASSERT_TRUE(WachtOpAntwoord());
    EXPECT_EQ(vraag->memAntwoord->toPlainText(), QStringLiteral("Dat lukte niet: De helpdesk is even niet bereikbaar"));
    EXPECT_EQ(vraag->memVraag->toPlainText(), QStringLiteral("Waar vind ik de btw?"));
    EXPECT_TRUE(vraag->btnVraag->isEnabled());
    EXPECT_TRUE(vraag->IsOpen());
    EXPECT_TRUE(Log().contains(QStringLiteral("|FOUT|Vraag het Kravelin: De helpdesk is even niet bereikbaar")))
        << Log().toStdString();

    // Without a message of its own the status is named; the next try works.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("vraag/Vraag"), TNepAntwoord::Leeg(500));
    QTest::mouseClick(vraag->btnVraag, Qt::LeftButton);
    ASSERT_TRUE(WachtOpAntwoord());
    EXPECT_EQ(vraag->memAntwoord->toPlainText(), QStringLiteral("Dat lukte niet: Serverfout 500"));
    Antwoord(R"({"Antwoord":"Nu wel."})");
    QTest::mouseClick(vraag->btnVraag, Qt::LeftButton);
    ASSERT_TRUE(WachtOpAntwoord());
    EXPECT_EQ(vraag->memAntwoord->toPlainText(), QStringLiteral("Nu wel."));
}

// Goes through the four steps of kVierStappen with the real buttons. Stap counts from 0, while the
// status line counts from 1.
TEST_F(Vraag, LaatZienOpentMenuWijstAanOfLegtUit)
{
    Antwoord(kVierStappen);
    Stel(QStringLiteral("Hoe maak ik een creditfactuur?"));
    ASSERT_TRUE(WachtOpAntwoord());

    QTest::mouseClick(vraag->btnLaatZien, Qt::LeftButton);
    EXPECT_EQ(menuGevraagd, QStringList{QStringLiteral("Facturen > Kasboek")});
    EXPECT_EQ(vraag->lblStatus->text(), QStringLiteral("Stap 1 van 4: Geopend: Kasboek"));
    ASSERT_TRUE(Oplichter() && Oplichter()->Kader());
    // The menu item of 100 x 30 at (0, 0) with 5 px added on each side: it starts at -5 and
    // measures 110 x 40.
    EXPECT_EQ(Oplichter()->Kader()->geometry(), QRect(-5, -5, 110, 40));
    EXPECT_TRUE(vraag->btnVolgende->isEnabled());

    // Step 2: the button is not on screen.
    QTest::mouseClick(vraag->btnVolgende, Qt::LeftButton);
    // The step does become the current one, although its button could not be found.
    EXPECT_EQ(vraag->Stap(), 1);
    EXPECT_EQ(vraag->lbStappen->currentRow(), 1);
    EXPECT_EQ(vraag->lblStatus->text(),
              QStringLiteral("Stap 2 van 4: \"Afdrukken\" staat nu niet in beeld. Voer eerst de vorige stap uit. "
                             "Druk de lijst af."));
    // Once it is there, it gets the frame.
    auto* afdrukken = KvlKnop(scherm, QStringLiteral("Afdrukken"), 1, {});
    // A widget added to a window that is already visible stays hidden until it is shown.
    afdrukken->show();
    QApplication::processEvents();
    // "Laat zien" repeats the current step without moving on, so step 2 can be tried again.
    QTest::mouseClick(vraag->btnLaatZien, Qt::LeftButton);
    EXPECT_EQ(vraag->lblStatus->text(), QStringLiteral("Stap 2 van 4: Druk de lijst af."));
    // The frame is placed in the window's coordinates, hence the conversion from the button's own.
    EXPECT_EQ(Oplichter()->Kader()->geometry(),
              QRect(afdrukken->mapTo(vorm.get(), QPoint(0, 0)), afdrukken->size()).adjusted(-5, -5, 5, 5));

    // A column is searched without a kind: its header gets the frame.
    QTest::mouseClick(vraag->btnVolgende, Qt::LeftButton);
    EXPECT_EQ(vraag->lblStatus->text(), QStringLiteral("Stap 3 van 4: Sorteer op vervaldatum."));
    // The header section of Vervaldatum plus 5 px on the left and on the right.
    EXPECT_EQ(Oplichter()->Kader()->width(), grid->Grid()->horizontalHeader()->sectionSize(1) + 10);

    // Another kind only explains; at the last step "Volgende stap" is off.
    QTest::mouseClick(vraag->btnVolgende, Qt::LeftButton);
    EXPECT_EQ(vraag->lblStatus->text(), QStringLiteral("Stap 4 van 4: Klaar is kees."));
    EXPECT_FALSE(vraag->btnVolgende->isEnabled());
    // Index 4 is just past the last step, so the call leaves the panel at index 3.
    vraag->LaatZien(4);
    EXPECT_EQ(vraag->Stap(), 3);

    // A path without an item says so and highlights nothing.
    vraag->ToonAntwoord(QStringLiteral(R"({"Stappen":[{"soort":"menu","tekst":"Boekhouding > Bank","uitleg":"Open de bank."}]})"));
    // The only step is also the last, so there is no next one. The reply has no id either, which
    // hides the rating.
    EXPECT_FALSE(vraag->btnVolgende->isEnabled());
    EXPECT_TRUE(vraag->pnlOordeel->isHidden());
    // The frame of the previous answer could still be showing; hiding it first makes the last
    // check prove that no new one appears.
    Oplichter()->Kader()->hide();
    vraag->LaatZienTik();
    EXPECT_EQ(vraag->lblStatus->text(), QStringLiteral("Stap 1 van 1: Menu \"Boekhouding > Bank\" niet gevonden"));
    EXPECT_FALSE(Oplichter()->Kader()->isVisible());
}

TEST_F(Vraag, BeoordelenGaatEenmaalNaarDeServer)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("vraag/Beoordeel"), TNepAntwoord::Leeg(204));
    Antwoord(R"({"Id":41,"Antwoord":"Zo."})");
    Stel(QStringLiteral("Hoe werkt dit?"));
    ASSERT_TRUE(WachtOpAntwoord());
    QTest::mouseClick(vraag->btnGoed, Qt::LeftButton);
    // Both buttons go off with the click itself, before the server has replied, so one answer
    // cannot be rated twice.
    EXPECT_FALSE(vraag->btnGoed->isEnabled());
    EXPECT_FALSE(vraag->btnSlecht->isEnabled());
    EXPECT_EQ(vraag->lblDank->text(), QStringLiteral("Bedankt, hiermee worden de antwoorden beter."));
    // The rating is sent from the thread pool, so wait for it before counting requests.
    QThreadPool::globalInstance()->waitForDone();
    auto posts = Posts(QStringLiteral("vraag/Beoordeel"));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Inhoud, QByteArray(R"({"Id":41,"Score":1,"Reactie":""})"));

    // A new answer offers the rating again; "Klopt niet..." asks why first.
    Antwoord(R"({"Id":42,"Antwoord":"Anders."})");
    QTest::mouseClick(vraag->btnVraag, Qt::LeftButton);
    ASSERT_TRUE(WachtOpAntwoord());
    EXPECT_TRUE(vraag->btnSlecht->isEnabled());
    EXPECT_TRUE(vraag->lblDank->text().isEmpty());
    KvlDialoog gevraagd;
    // Answers the dialog without showing it and keeps what was asked. The answer contains quotes
    // and an é to test the escaping in the request.
    const auto vorige = KvlZetDialoogHaak([&gevraagd](const KvlDialoog& d) {
        gevraagd = d;
        return KvlDialoogAntwoord{true, QStringLiteral("Het menu heet \"Kassa\" é")};
    });
    QTest::mouseClick(vraag->btnSlecht, Qt::LeftButton);
    // The hook refers to a local variable, so it must be gone before this test ends.
    KvlZetDialoogHaak(vorige);
    EXPECT_EQ(gevraagd.tekst, QStringLiteral("Klopt niet"));
    EXPECT_EQ(gevraagd.prompt, QStringLiteral("Wat klopte er niet of wat zocht je? (geen gegevens van cliënten)"));
    QThreadPool::globalInstance()->waitForDone();
    posts = Posts(QStringLiteral("vraag/Beoordeel"));
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].Inhoud, QByteArray(R"({"Id":42,"Score":-1,"Reactie":"Het menu heet \"Kassa\" \u00E9"})"));

    // Cancelled, or without an id: nothing is sent.
    ja = false;
    vraag->ToonAntwoord(QStringLiteral(R"({"Id":43})"));
    QTest::mouseClick(vraag->btnSlecht, Qt::LeftButton);
    vraag->ToonAntwoord(QStringLiteral(R"({"Antwoord":"Geen id"})"));
    // Called directly, because without an id the rating buttons are not shown.
    vraag->Beoordeel(1, QString());
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(Posts(QStringLiteral("vraag/Beoordeel")).size(), 2u);
}

// The button is 56 px square, 22 px from the right edge and 18 px above the bottom margin. For
// 1400 x 860 with margin 24 that is x = 1400 - 22 - 56 = 1322 and y = 860 - 24 - 18 - 56 = 762. A
// margin of 23.6 gives the same place, where cutting it off to 23 would give 763.
TEST(VraagKnop, RechtsOnderBovenDeOndermarge)
{
    EXPECT_EQ(VraagKnopVak({1400, 860}, 24), QRect(1322, 762, 56, 56));
    EXPECT_EQ(VraagKnopVak({800, 600}, 0), QRect(722, 526, 56, 56));
    EXPECT_EQ(VraagKnopVak({1400, 860}, 23.6), QRect(1322, 762, 56, 56));
    // The button's 56 px plus the 18 px below it.
    EXPECT_EQ(kVraagKnopRuimte, 74);
}

// The corner the screens keep free: 6 px left of and above the button, to
// the window's right and bottom edges.
TEST(VraagKnop, HoekTotDeRandVanHetVenster)
{
    // A QRect made from two points includes both, so the last pixel is 1399, 859. The size is then
    // 84 x 104: the button with 6 and 22 px across, and with 6 and 42 px down.
    EXPECT_EQ(VraagKnopHoek({1400, 860}, QRect(1322, 762, 56, 56)), QRect(QPoint(1316, 756), QPoint(1399, 859)));
    EXPECT_EQ(VraagKnopHoek({1400, 860}, QRect(1322, 712, 56, 56)), QRect(1316, 706, 84, 154));
    EXPECT_EQ(VraagKnopHoek({1920, 1080}, VraagKnopVak({1920, 1080}, 24)), QRect(QPoint(1836, 976), QPoint(1919, 1079)));
    // Without a button no corner is kept free.
    EXPECT_EQ(VraagKnopHoek({1400, 860}, QRect()), QRect());
}

namespace {
// Knop and Paneel are expected places within the window, for a bottom margin of 24.
struct TPlaatsGeval {
    const char* Naam;
    QSize Venster;
    bool Groot;
    QRect Knop, Paneel;
};
void PrintTo(const TPlaatsGeval& g, std::ostream* os) { *os << g.Naam; }
class VraagPlaats : public ::testing::TestWithParam<TPlaatsGeval> {};
}

TEST_P(VraagPlaats, KnopEnPaneelBovenDeStatusbalk)
{
    const TPlaatsGeval& g = GetParam();
    // A part of a shown window of that size stands in for the window.
    QWidget buiten;
    // Larger than every case, including the 100 px that is added to the width later on.
    buiten.resize(1600, 1200);
    buiten.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&buiten));
    QWidget venster(&buiten);
    venster.setGeometry(QRect(QPoint(0, 0), g.Venster));
    venster.show();
    // Declared after both widgets, so it is destroyed before them.
    TFmxVraag v(nullptr, &venster);
    v.ZetOnderMarge(24);
    v.ZetZichtbaar(true);
    if (g.Groot)
        v.GrootTik();
    // The text names what the next click does, not the current size.
    EXPECT_EQ(v.FGrootTekst->text(), g.Groot ? QStringLiteral("Kleiner") : QStringLiteral("Groter"));
    EXPECT_EQ(v.FKnop->geometry(), g.Knop);
    EXPECT_EQ(v.FPaneel->geometry(), g.Paneel);
    // The panel registers the corner for its window, and this must match the rule that
    // VraagKnopHoek is tested for.
    EXPECT_EQ(KvlVrijeHoek(&venster), QRect(g.Knop.topLeft() - QPoint(6, 6), QPoint(g.Venster.width() - 1, g.Venster.height() - 1)));
    // Button and panel follow the window's size.
    venster.resize(g.Venster + QSize(100, 0));
    EXPECT_EQ(v.FKnop->x(), g.Knop.x() + 100);
    // QRect::right is the last pixel inside, so 1 is added to get the real edge. The panel keeps
    // 22 px from the window's side, the same as the button.
    EXPECT_EQ(v.FPaneel->geometry().right() + 1, g.Venster.width() + 100 - 22);
}

// The panel ends 12 px above the button: in Normaal 290 + 600 = 890 and the button starts at 902.
// Groot has the same lower edge but starts at 28, so its height is 890 - 28 = 862. In the 400 px
// wide window the panel narrows from 400 to 360 to fit.
INSTANTIATE_TEST_SUITE_P(
    Maten, VraagPlaats,
    ::testing::Values(TPlaatsGeval{"Normaal", {1400, 1000}, false, {1322, 902, 56, 56}, {978, 290, 400, 600}},
                      TPlaatsGeval{"Groot", {1400, 1000}, true, {1322, 902, 56, 56}, {758, 28, 620, 862}},
                      TPlaatsGeval{"Smal", {800, 1000}, false, {722, 902, 56, 56}, {378, 290, 400, 600}},
                      TPlaatsGeval{"SmalGroot", {800, 1000}, true, {722, 902, 56, 56}, {158, 28, 620, 862}},
                      TPlaatsGeval{"Laag", {400, 300}, false, {322, 202, 56, 56}, {18, -110, 360, 300}}),
    [](const auto& info) { return std::string(info.param.Naam); });

// Tries each way to open and close: the button, the close button, Wissel and hiding. The button
// shows a cross while the panel is open and its icon otherwise.
TEST_F(Vraag, AlleenZichtbaarTeOpenenEnDeKnopWisselt)
{
    vraag->ZetZichtbaar(false);
    EXPECT_TRUE(vraag->FKnop->isHidden());
    vraag->Open();
    EXPECT_FALSE(vraag->IsOpen());
    vraag->ZetZichtbaar(true);
    EXPECT_EQ(vraag->FKnop->toolTip(), QStringLiteral("Vraag het Kravelin (F1)"));
    QTest::mouseClick(vraag->FKnop, Qt::LeftButton);
    EXPECT_TRUE(vraag->IsOpen());
    EXPECT_TRUE(vraag->FKnopKruis->isVisible());
    EXPECT_FALSE(vraag->FKnopIcoon->isVisible());
    QTest::mouseClick(vraag->FSluitKnop, Qt::LeftButton);
    EXPECT_FALSE(vraag->IsOpen());
    EXPECT_TRUE(vraag->FKnopIcoon->isVisible());
    vraag->Wissel();
    EXPECT_TRUE(vraag->IsOpen());
    // Hiding the button closes the panel.
    vraag->ZetZichtbaar(false);
    EXPECT_FALSE(vraag->IsOpen());
}

TEST_F(Vraag, DeIntrotekstStaatHeelBovenDeVraagInBeideMaten)
{
    vraag->Open();
    for (bool groot : {false, true}) {
        // GrootTik switches between the sizes, so it is called only when the panel does not have
        // the wanted one yet.
        if (vraag->Groot() != groot)
            vraag->GrootTik();
        QApplication::processEvents();
        TKvlLabel* intro = vraag->lblIntro;
        // Measures the height the wrapped text needs at the label's current width; 1000 is only a
        // generous limit for the height.
        const QRect nodig = intro->fontMetrics().boundingRect(QRect(0, 0, intro->width(), 1000),
                                                              Qt::TextWordWrap, intro->text());
        EXPECT_GE(intro->height(), nodig.height()) << (groot ? "groot" : "normaal");
        EXPECT_GE(vraag->memVraag->y(), intro->geometry().bottom()) << (groot ? "groot" : "normaal");
        if (!groot) {
            // Guards the test itself: if the text fitted in two lines, the checks above would
            // prove little. It is limited to the normal size because the large panel is wider and
            // wraps less.
            EXPECT_GT(nodig.height(), 34) << "the text takes more than the two lines it had";
        }
    }
}

TEST_F(Vraag, AntwoordVoorEenVerdwenenPaneelVervalt)
{
    // Late enough that the panel is deleted while its question is still under way.
    Antwoord(R"({"Antwoord":"Te laat."})", 200, 300);
    Stel(QStringLiteral("Hoe werkt dit?"));
    // A QPointer becomes null when its object is destroyed, which shows that the button went
    // together with the panel.
    QPointer<QWidget> knop = vraag->FKnop;
    delete vraag;
    // The fixture's pointer would otherwise keep pointing at the deleted panel.
    vraag = nullptr;
    EXPECT_FALSE(knop);
    // Waits for the late reply and then handles the queued events, so anything that still reached
    // for the panel would do so inside this test.
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
    // The question really was sent, so there was a reply to drop.
    EXPECT_EQ(Posts(QStringLiteral("vraag/Vraag")).size(), 1u);
}
