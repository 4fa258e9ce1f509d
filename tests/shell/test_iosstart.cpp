// Onboarding against the fake server: the pages, their field checks, the
// requests they send, and the one background task at a time.

#include "ShellOmgeving.h"
#include "uIniBestand.h"
#include "uIosStart.h"
#include "../support/Wachten.h"
#include "uKvlVenster.h"

#include <QApplication>
#include <QCursor>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QWindow>
#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <map>

using ::testing::HasSubstr;

// GoogleTest finds PrintTo by argument-dependent lookup, and QString lives in the global
// namespace, so this has to stand outside the unnamed namespace below. Failed comparisons of
// QString, and of the strings inside a QStringList, then print readable text.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Shared fixture. A test sets the server's answers, brings up a page, works its buttons by their
// visible text, waits for the background work and then looks at three results: the requests the
// server recorded, the messages in meldingen and the names in klaar.
class IosStartTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // These two answers are defaults. A test that needs another answer registers the same
        // method and path again before the page asks for it, and the later registration is the one
        // that counts.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("start/AanmeldenMogelijk"), TNepAntwoord::Waarde("true"));
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/VraagCode"),
                        TNepAntwoord::Waarde("\"We hebben een code gestuurd.\""));
        // The assertion inside MaakScherm can only leave MaakScherm itself, but GoogleTest skips
        // the test body after a fatal failure in SetUp, so no test runs against a window that
        // never came up.
        MaakScherm();
    }
    void TearDown() override
    {
        // No task may outlive the session it talks to.
        QThreadPool::globalInstance()->waitForDone();
        // Completions of finished workers are still queued for this thread. They are delivered
        // here, while the window and the session exist; the window goes after that and the base
        // fixture's teardown comes last.
        QCoreApplication::processEvents();
        // Also deletes start, which is a child of the window. A test that already reset vorm
        // itself is fine, since resetting an empty unique_ptr does nothing.
        vorm.reset();
        // A cursor left behind by a failed test must not fail the next one.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ShellTest::TearDown();
    }
    void MaakScherm()
    {
        vorm = std::make_unique<QWidget>();
        vorm->resize(420, 900);
        TKvlDock::Van(vorm.get());
        // Parented to the window and therefore never deleted by hand. The pointer is only good as
        // long as vorm holds this same window.
        start = new TIosStart(vorm.get());
        // The list records both how often onboarding ended and with which user name. Comparing it
        // with a list of one name thus also proves that there was no second call.
        start->OnKlaar = [this](const QString& naam) { klaar << naam; };
        vorm->show();
        // The welcome page holds back its sign-up question until the window has been on screen.
        // Without this wait, a test that calls Toon and then WachtOpAchtergrond could find that no
        // question was sent yet.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    }
    void Ontkoppel() { TClientSession::Instance().Ontkoppel(); }

    // What the current page shows.
    template <class T>
    QList<T*> Op() const
    {
        // isHidden looks at the widget's own state and not at that of its parents, so a button
        // hidden on the page is left out while the page itself need not be painted. Without a page
        // the list is empty. The order is that of findChildren, and the tests that compare
        // Knoppen() depend on it.
        QList<T*> uit;
        if (QWidget* v = start->Venster())
            for (T* w : v->findChildren<T*>())
                if (!w->isHidden())
                    uit << w;
        return uit;
    }
    QPushButton* Knop(const QString& tekst) const
    {
        // The text must match exactly, including the "‹ " of the back button. The first match
        // wins, and null means that no such button is showing.
        for (QPushButton* k : Op<QPushButton>())
            if (k->text() == tekst)
                return k;
        return nullptr;
    }
    QStringList Knoppen() const
    {
        QStringList uit;
        for (QPushButton* k : Op<QPushButton>())
            uit << k->text();
        return uit;
    }
    QStringList Teksten() const
    {
        QStringList uit;
        for (QLabel* l : Op<QLabel>())
            uit << l->text();
        return uit;
    }
    QString Titel() const
    {
        // The title is found by its object name. An empty result stands for a missing page as well
        // as a missing title, which lets a test compare with QString() to see that onboarding is
        // closed.
        auto* t = start->Venster() ? start->Venster()->findChild<QLabel*>(QStringLiteral("IosStartTitel")) : nullptr;
        return t ? t->text() : QString();
    }
    void Klik(const QString& tekst)
    {
        // Besides the layout, this delivers answers that are already waiting, so a click can land
        // on a newer page than the one the test last looked at. Tests that must click before an
        // answer arrives give that answer a delay.
        QCoreApplication::processEvents(); // lays out the page
        QPushButton* k = Knop(tekst);
        // A fatal assertion returns from this helper only; the calling test goes on. A missing
        // button therefore shows up here first, with the page title, and may be followed by
        // failures further down.
        ASSERT_NE(k, nullptr) << tekst.toStdString() << " not on page \"" << Titel().toStdString() << '"';
        QTest::mouseClick(k, Qt::LeftButton);
    }
    static void Typ(QLineEdit* e, const QString& tekst)
    {
        ASSERT_NE(e, nullptr);
        // Clearing first makes the result independent of what the page filled in. The text then
        // goes in key by key, so the field handles it as a user's typing and limits such as the
        // maximum length apply.
        e->clear();
        QTest::keyClicks(e, tekst);
    }
    // The macro keeps the event loop running while it polls, which the completion needs in order
    // to be handled. It returns at once when no task is running, and gives up after 10 seconds.
    void WachtOpTaak() { QTRY_VERIFY_WITH_TIMEOUT(!start->Bezig(), 10000); }
    // Until the background answers (the welcome page's sign-up question) are shown.
    static void WachtOpAchtergrond()
    {
        // The order matters: waitForDone blocks this thread without running its events, so the
        // answer is only queued when it returns. Processing events first would miss an answer that
        // came in during the wait.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
    // The busy cursor is on top; no cursor means none is left over.
    static bool Wachtcursor()
    {
        // Qt keeps override cursors on a stack and returns the top one, or null when the stack is
        // empty. A task that pushed a cursor and did not pop it is therefore still visible here
        // after it ended.
        const QCursor* c = QApplication::overrideCursor();
        return c && c->shape() == Qt::BusyCursor;
    }
    static bool GeenCursor() { return QApplication::overrideCursor() == nullptr; }

    std::vector<TOpgenomenVerzoek> Naar(const QString& pad) const
    {
        // Compares the whole path, so a count for start/NieuwePraktijk does not include
        // start/NieuwePraktijk2. The result holds copies in the order in which the server lists
        // them, which makes back() the latest request.
        std::vector<TOpgenomenVerzoek> uit;
        for (const TOpgenomenVerzoek& v : server.Verzoeken())
            if (v.Pad == TNepServer::Prefix() + u'/' + pad)
                uit.push_back(v);
        return uit;
    }
    size_t Posts() const
    {
        size_t n = 0;
        // Adds 1 for each POST below /start/. The welcome page's sign-up question is a GET and
        // stays out of the count, so it cannot disturb a check that a refused form sent nothing.
        for (const TOpgenomenVerzoek& v : server.Verzoeken())
            n += v.Methode == u"POST" && v.Pad.startsWith(TNepServer::Prefix() + QStringLiteral("/start/"));
        return n;
    }
    void KoppelAntwoord(const QByteArray& lijst)
    {
        // The argument is the JSON list of practices a code gives access to. An empty list, one
        // practice and several practices lead to three different outcomes on the link page.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/Koppel"), TNepAntwoord::Waarde(lijst));
    }
    // Through the first state of the link page to its code state.
    void NaarCode(const QString& email)
    {
        // Goes by way of the welcome page and uses the default VraagCode answer from SetUp.
        // Afterwards edEmail and edCode point at the fields of the newly built code page; pointers
        // taken from the earlier page must not be used any more.
        start->Toon();
        Klik(QStringLiteral("Ik ben al klant"));
        Typ(start->edEmail, email);
        Klik(QStringLiteral("Code sturen"));
        WachtOpTaak();
        ASSERT_NE(start->edCode, nullptr);
    }

    // The code typed on the link page and "Koppelen", until the answer is in.
    void KoppelMetCode(const QString& code)
    {
        Typ(start->edCode, code);
        Klik(QStringLiteral("Koppelen"));
        WachtOpTaak();
    }
    // On the choice page of TweePraktijken: the second, clicked in the list,
    // is linked and onboarding ends.
    void KiesDeTweede()
    {
        // The caller must have brought up the choice page with the list of TweePraktijken, since
        // the row, the code and the user name below are those of its second entry.
        ASSERT_NE(start->lbKeuzes, nullptr);
        QCoreApplication::processEvents();
        QListWidget* lijst = start->lbKeuzes;
        // Item rectangles are in the coordinates of the list's viewport, so the click has to go to
        // the viewport and not to the list itself. The processEvents above gives the rows their
        // place first.
        QTest::mouseClick(lijst->viewport(), Qt::LeftButton, {}, lijst->visualItemRect(lijst->item(1)).center());
        EXPECT_EQ(lijst->currentRow(), 1);
        Klik(QStringLiteral("Deze praktijk gebruiken"));
        EXPECT_EQ(TClientSession::Instance().Administratie(), QStringLiteral("voet-b"));
        EXPECT_EQ(klaar, QStringList{QStringLiteral("ans.b")});
        EXPECT_EQ(start->Venster(), nullptr);
    }

    // Owns the window and, through Qt's parent-child rule, everything on it.
    std::unique_ptr<QWidget> vorm;
    TIosStart* start = nullptr; // owned by vorm
    // The user names passed to OnKlaar, in order of the calls.
    QStringList klaar;
};

// The order is part of the contract with KiesDeTweede: row 0 is Voet-A and row 1 is voet-b. The
// first code has a capital, while the second is already in the lower case in which the session
// reports it.
const QByteArray TweePraktijken =
    R"([{"Code":"Voet-A","Naam":"Voetpraktijk Aa","Gebruikersnaam":"ans.a"},)"
    R"({"Code":"voet-b","Naam":"Pedicure Bee","Gebruikersnaam":"ans.b"}])";

} // namespace

// ---- welcome page ----

struct TWelkomGeval {
    const char* Naam;
    // Prints the case name in place of the raw bytes of the struct, which is what GoogleTest falls
    // back on for a type it cannot print.
    friend void PrintTo(const TWelkomGeval& g, std::ostream* os) { *os << g.Naam; }
    TNepAntwoord Aanmelden;
    bool Gekoppeld;
    // Whether the sign-up button is expected once the server has answered. A server error counts
    // as a yes here; a plain "false" hides the button.
    bool NieuwZichtbaar;
};

class WelkomPagina : public IosStartTest, public ::testing::WithParamInterface<TWelkomGeval> {};

TEST_P(WelkomPagina, KnoppenVolgenServerEnKoppeling)
{
    // Has to come before Toon, because showing the welcome page is what sends the question.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("start/AanmeldenMogelijk"), GetParam().Aanmelden);
    if (!GetParam().Gekoppeld)
        Ontkoppel();
    int velden = 0;
    start->OnVelden = [&](QWidget* v) {
        EXPECT_EQ(v, start->Venster());
        ++velden;
    };
    start->Toon();
    EXPECT_EQ(Titel(), QStringLiteral("Welkom bij Kravelin"));
    // Checked before the answer is awaited: OnVelden is called once while the page is built, with
    // the page as its argument and already reachable through Venster().
    EXPECT_EQ(velden, 1);
    WachtOpAchtergrond();
    EXPECT_EQ(Naar(QStringLiteral("start/AanmeldenMogelijk")).size(), 1u);
    QStringList verwacht{QStringLiteral("Ik ben al klant")};
    if (GetParam().NieuwZichtbaar)
        verwacht << QStringLiteral("Nieuwe praktijk starten");
    if (GetParam().Gekoppeld)
        verwacht << QStringLiteral("Annuleren");
    // The order counts. On a linked computer the sign-up button stands between the other two,
    // although it appears only after the page was built with its cancel button.
    EXPECT_EQ(Knoppen(), verwacht);
    // The fake server is not the default endpoint: developer mode.
    EXPECT_TRUE(Teksten().contains(QStringLiteral("Testserver: ") + server.BasisUrl()));

    // Cancelling exists only where there is a link to fall back on. It closes the page without
    // calling OnKlaar, so the owner is not told that onboarding succeeded.
    if (GetParam().Gekoppeld) {
        Klik(QStringLiteral("Annuleren"));
        EXPECT_EQ(start->Venster(), nullptr);
        EXPECT_TRUE(klaar.isEmpty());
    }
}

// The last argument turns the case name into the test's suffix. GoogleTest accepts letters, digits
// and underscores there and wants the names to be unique, which is why the names are written
// without spaces.
INSTANTIATE_TEST_SUITE_P(
    Gevallen, WelkomPagina,
    ::testing::Values(TWelkomGeval{"MagGekoppeld", TNepAntwoord::Waarde("true"), true, true},
                      TWelkomGeval{"MagNietOngekoppeld", TNepAntwoord::Waarde("false"), false, false},
                      TWelkomGeval{"ServerfoutLaatProberen", TNepAntwoord::Fout(500, {}, QStringLiteral("kapot")),
                                   false, true}),
    [](const auto& info) { return std::string(info.param.Naam); });

// A slow server does not hold up the welcome page: it is built at once, and
// "Nieuwe praktijk starten" joins it when the server allows sign-up.
TEST_F(IosStartTest, WelkomWachtNietOpServer)
{
    Ontkoppel();
    TNepAntwoord traag = TNepAntwoord::Waarde("true");
    // Long enough for the checks right after Toon to run before the answer is in. Without the
    // delay they could not tell a page that waits from one that does not.
    traag.VertragingMs = 400;
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("start/AanmeldenMogelijk"), traag);
    start->Toon();
    EXPECT_EQ(Titel(), QStringLiteral("Welkom bij Kravelin"));
    EXPECT_EQ(Knoppen(), QStringList{QStringLiteral("Ik ben al klant")});
    // The sign-up question is no task in the sense of Bezig: it runs in the background and puts up
    // no busy cursor.
    EXPECT_TRUE(GeenCursor());
    // Taken while the card holds one button, to compare with the height after the second has
    // joined.
    const int zonder = start->Venster()->findChild<QWidget*>(QStringLiteral("IosStartKaart"))->height();

    WachtOpAchtergrond();
    EXPECT_EQ(Knoppen(), (QStringList{QStringLiteral("Ik ben al klant"), QStringLiteral("Nieuwe praktijk starten")}));
    // The card grew to hold the button.
    EXPECT_GT(start->Venster()->findChild<QWidget*>(QStringLiteral("IosStartKaart"))->height(), zonder);
    Klik(QStringLiteral("Nieuwe praktijk starten"));
    EXPECT_EQ(Titel(), QStringLiteral("Nieuwe praktijk starten"));
}

// An answer that comes after the user left the welcome page changes nothing there.
TEST_F(IosStartTest, LaatAanmeldAntwoordNaAnderePagina)
{
    Ontkoppel();
    TNepAntwoord traag = TNepAntwoord::Waarde("true");
    // The click below has to come before the answer does. WachtOpAchtergrond then makes sure that
    // the late answer really was delivered, so the unchanged page is not just a matter of looking
    // too early.
    traag.VertragingMs = 300;
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("start/AanmeldenMogelijk"), traag);
    start->Toon();
    Klik(QStringLiteral("Ik ben al klant"));
    WachtOpAchtergrond();
    EXPECT_EQ(Titel(), QStringLiteral("Koppelen aan uw praktijk"));
    EXPECT_FALSE(Knoppen().contains(QStringLiteral("Nieuwe praktijk starten")));
}

// On a window that has not been on screen yet (the program's start) the page
// is there at once, but its sign-up question waits for the first frame; the
// answer then shows as on any other welcome page.
TEST_F(IosStartTest, WelkomVraagtPasNaEersteBeeld)
{
    Ontkoppel();
    // Replaces the window of SetUp and deletes it together with its TIosStart; start dangles until
    // it is set again below. MaakScherm cannot be used because it waits until the window is on
    // screen, and that is the state this test must avoid.
    vorm = std::make_unique<QWidget>();
    vorm->resize(420, 900);
    TKvlDock::Van(vorm.get());
    start = new TIosStart(vorm.get());
    vorm->show();
    // show() alone does not expose the window yet; that takes a turn of the event loop. If it were
    // exposed already, the rest of the test would prove nothing, so this is a fatal check.
    ASSERT_FALSE(vorm->windowHandle()->isExposed());
    start->Toon();
    EXPECT_EQ(Titel(), QStringLiteral("Welkom bij Kravelin"));
    // Waits for the workers without processing events. WachtOpAchtergrond would also run the event
    // loop, and that could bring the window on screen and send the question.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(Naar(QStringLiteral("start/AanmeldenMogelijk")).empty());
    EXPECT_EQ(Knoppen(), QStringList{QStringLiteral("Ik ben al klant")});

    ASSERT_TRUE(QTest::qWaitForWindowExposed(vorm.get()));
    // The question starts some time after the window is exposed, so an idle thread pool is no
    // proof that the answer is in. The test polls for the button itself.
    QTRY_VERIFY_WITH_TIMEOUT(Knop(QStringLiteral("Nieuwe praktijk starten")) != nullptr, 10000);
    EXPECT_EQ(Naar(QStringLiteral("start/AanmeldenMogelijk")).size(), 1u);
    EXPECT_EQ(Knoppen(), (QStringList{QStringLiteral("Ik ben al klant"), QStringLiteral("Nieuwe praktijk starten")}));
}

// ---- the card on a desktop window ----

struct TKaartGeval {
    const char* Naam;
    QSize Venster;
    // Height of the page's content, before the 6 above and below are added.
    int Inhoud;
    // Example for 1400 by 860 and content 300: width 480, left (1400 - 480) / 2 = 460, height 300
    // + 12 = 312, top (860 - 312) / 2 = 274. Content 770 gives height 782 and a centred top of 39,
    // which is raised to 44. Content 2000 is cut to 860 - 44 - 24 = 792.
    QRect Kaart;
};

// Calls the placement function directly, without a window or a server. In the smallest case, 10 by
// 40, both sizes would come out negative and are held at 0.
class KaartPlek : public ::testing::TestWithParam<TKaartGeval> {};

TEST_P(KaartPlek, SmalleKolomInHetMidden)
{
    EXPECT_EQ(IosKaartPlek(GetParam().Venster, GetParam().Inhoud), GetParam().Kaart);
}

// The card is at most 480 wide, 12 from narrow window edges, its content
// plus 6 above and below high, centred, and keeps 44 above and 24 below.
INSTANTIATE_TEST_SUITE_P(
    Gevallen, KaartPlek,
    ::testing::Values(TKaartGeval{"KortePagina", QSize(1400, 860), 300, QRect(460, 274, 480, 312)},
                      TKaartGeval{"BijnaVol", QSize(1400, 860), 770, QRect(460, 44, 480, 782)},
                      TKaartGeval{"TeLangScrollt", QSize(1400, 860), 2000, QRect(460, 44, 480, 792)},
                      TKaartGeval{"SmalVenster", QSize(420, 900), 300, QRect(12, 294, 396, 312)},
                      TKaartGeval{"OnbruikbaarKlein", QSize(10, 40), 300, QRect(5, 44, 0, 0)}),
    [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(IosStartTest, OpEenBreedVensterEenKolomInHetMidden)
{
    vorm->resize(1400, 860);
    // The order of the pages matters for the check after the loop: the new-practice page in its
    // code state comes last and is the one that fills the window's height.
    const std::vector<std::pair<QString, std::function<void()>>> paginas = {
        {QStringLiteral("welkom"), [this] { start->Toon(); }},
        {QStringLiteral("koppelen"), [this] { start->ToonKoppelen(true); }},
        {QStringLiteral("nieuw"), [this] { start->ToonNieuw(true); }},
    };
    for (const auto& [naam, toon] : paginas) {
        SCOPED_TRACE(naam.toStdString());
        toon();
        // The card gets its final geometry during layout, so the events have to run between
        // showing the page and measuring it.
        QCoreApplication::processEvents();
        QWidget* kaart = start->Kaart();
        ASSERT_NE(kaart, nullptr);
        const QRect k = kaart->geometry();
        EXPECT_EQ(start->Venster()->size(), QSize(1400, 860));
        EXPECT_EQ(k.width(), 480);
        // QRect::right() is left + width - 1, so the free space on the right is 1400 - 1 - right.
        // For a card at 460 the right edge is 939 and both margins are 460. One pixel of
        // difference is allowed for rounding.
        EXPECT_LE(std::abs(k.left() - (1400 - 1 - k.right())), 1);
        EXPECT_GE(k.top(), 44);
        EXPECT_LE(k.bottom(), 860 - 24);
        // Every button lies inside the column, none reaches the window's width.
        for (QPushButton* b : Op<QPushButton>()) {
            // A button's own geometry is relative to its direct parent. Mapping it to the page
            // puts it in the same coordinates as the card's rectangle.
            const QRect r(b->mapTo(start->Venster(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(k.contains(r)) << b->text().toStdString();
            EXPECT_LE(b->width(), 480 - 32) << b->text().toStdString();
        }
    }
    // Long enough to fill the window: the card stands 44 from the top.
    EXPECT_EQ(start->Kaart()->geometry().top(), 44);

    // A window made narrow again gets the card with its side margins.
    vorm->resize(420, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(start->Kaart()->geometry().left(), 12);
    // The window is 420 wide, and 12 off on both sides leaves 396, below the maximum of 480.
    EXPECT_EQ(start->Kaart()->geometry().width(), 396);
}

// ---- field checks ----

enum class TStand { KoppelEerst, KoppelCode, NieuwEerst, NieuwCode };

// One spoiled or valid form. The case names the page and its state, the fields that differ from a
// valid form, the button to press, and either the expected message or the route that the request
// must reach.
struct TVeldGeval {
    const char* Naam;
    friend void PrintTo(const TVeldGeval& g, std::ostream* os) { *os << g.Naam; }
    TStand Stand;
    // Text per field, by the keys of the test's own tables. Fields that are not mentioned get
    // their valid value; a misspelt key would change nothing on the page.
    std::map<std::string, QString> Velden;
    const char* Knop;
    QString Melding;  // empty: the check passes and the request goes out
    const char* Pad;  // the route it then reaches
};

class VeldControle : public IosStartTest, public ::testing::WithParamInterface<TVeldGeval> {};

TEST_P(VeldControle, MeldingOfVerzoek)
{
    const TVeldGeval& g = GetParam();
    KoppelAntwoord("[]");
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/NieuwePraktijk"),
                    TNepAntwoord::Json(200, R"({"AdministratieCode":"nieuw1","Gebruikersnaam":"ans","Melding":"Welkom"})"));
    // The argument chooses the state: false is the form without a code field, true the one that
    // asks for the code. The code state can be opened directly, with no mail requested first.
    switch (g.Stand) {
    case TStand::KoppelEerst: start->ToonKoppelen(false); break;
    case TStand::KoppelCode: start->ToonKoppelen(true); break;
    case TStand::NieuwEerst: start->ToonNieuw(false); break;
    case TStand::NieuwCode: start->ToonNieuw(true); break;
    }
    // A complete and valid page; the case spoils one field.
    std::map<std::string, QLineEdit*> veld{{"email", start->edEmail},   {"code", start->edCode},
                                           {"praktijk", start->edPraktijk}, {"naam", start->edNaam},
                                           {"ww", start->edWw},         {"ww2", start->edWw2}};
    // A value for every field of the four states. The password is 11 characters long, so it is
    // above the minimum of 10, and its repetition is the same.
    std::map<std::string, QString> waarde{{"email", QStringLiteral("ans@praktijk.nl")},
                                          {"code", QStringLiteral("123456")},
                                          {"praktijk", QStringLiteral("Voetzorg Aa")},
                                          {"naam", QStringLiteral("Ans de Vries")},
                                          {"ww", QStringLiteral("geheim12345")},
                                          {"ww2", QStringLiteral("geheim12345")}};
    for (const auto& [naam, tekst] : g.Velden)
        waarde[naam] = tekst;
    // A field that the current state lacks is a null pointer and is skipped, so one table serves
    // both pages in both states.
    for (const auto& [naam, e] : veld)
        if (e)
            Typ(e, waarde[naam]);
    // Sets the count to zero just before the click, so what is counted afterwards was caused by
    // the button.
    server.WisVerzoeken();
    const QString titel = Titel();

    Klik(QString::fromUtf8(g.Knop));
    if (!g.Melding.isEmpty()) {
        EXPECT_EQ(meldingen, QStringList{g.Melding});
        EXPECT_FALSE(start->Bezig());
        EXPECT_EQ(Posts(), 0u);
        EXPECT_EQ(Titel(), titel);
        // A refused form keeps the text exactly as typed. In the case with " A " as practice name
        // the spaces stay in the field, even though the check does not count them.
        for (const auto& [naam, e] : veld) {
            if (e) {
                EXPECT_EQ(e->text(), waarde[naam]) << naam;
            }
        }
    } else {
        WachtOpTaak();
        // One request in total and one on the expected route, so the button did not send anything
        // to another route under start as well.
        EXPECT_EQ(Posts(), 1u);
        EXPECT_EQ(Naar(QString::fromUtf8(g.Pad)).size(), 1u);
    }
}

// The cases lie close to the limits: a code of 5 characters fails and one of 6 passes; "geheim123"
// has 9 characters and fails, while "abcdefghij" has 10 and passes without a digit, although the
// message mentions digits. " A " leaves one character after trimming and is too short. The code
// state repeats the password comparison, since those fields can still be changed there.
INSTANTIATE_TEST_SUITE_P(
    Gevallen, VeldControle,
    ::testing::Values(
        TVeldGeval{"KoppelZonderApenstaart", TStand::KoppelEerst, {{"email", QStringLiteral("ans.praktijk.nl")}},
                   "Code sturen", QStringLiteral("Vul uw e-mailadres in."), ""},
        TVeldGeval{"KoppelLeegAdres", TStand::KoppelEerst, {{"email", QStringLiteral("   ")}}, "Code sturen",
                   QStringLiteral("Vul uw e-mailadres in."), ""},
        TVeldGeval{"KoppelAdresGoed", TStand::KoppelEerst, {}, "Code sturen", {}, "start/VraagCode"},
        TVeldGeval{"KoppelCodeVijf", TStand::KoppelCode, {{"code", QStringLiteral("12345")}}, "Koppelen",
                   QStringLiteral("Vul de code van 6 cijfers uit de mail in."), ""},
        // Only the length is checked; the server judges the code.
        TVeldGeval{"KoppelCodeMetLetters", TStand::KoppelCode, {{"code", QStringLiteral("abc123")}}, "Koppelen", {},
                   "start/Koppel"},
        TVeldGeval{"NieuwPraktijkKort", TStand::NieuwEerst, {{"praktijk", QStringLiteral(" A ")}}, "Code sturen",
                   QStringLiteral("Vul de naam van uw praktijk in."), ""},
        TVeldGeval{"NieuwNaamKort", TStand::NieuwEerst, {{"naam", QStringLiteral("B")}}, "Code sturen",
                   QStringLiteral("Vul uw naam in."), ""},
        TVeldGeval{"NieuwAdres", TStand::NieuwEerst, {{"email", QStringLiteral("ans")}}, "Code sturen",
                   QStringLiteral("Vul uw e-mailadres in."), ""},
        TVeldGeval{"NieuwWachtwoordNegen", TStand::NieuwEerst,
                   {{"ww", QStringLiteral("geheim123")}, {"ww2", QStringLiteral("geheim123")}}, "Code sturen",
                   QStringLiteral("Kies een wachtwoord van minimaal 10 tekens met letters en cijfers."), ""},
        TVeldGeval{"NieuwWachtwoordenVerschillen", TStand::NieuwEerst, {{"ww2", QStringLiteral("geheim12346")}},
                   "Code sturen", QStringLiteral("De twee wachtwoorden zijn niet gelijk."), ""},
        TVeldGeval{"NieuwAlleenLetters", TStand::NieuwEerst,
                   {{"ww", QStringLiteral("abcdefghij")}, {"ww2", QStringLiteral("abcdefghij")}}, "Code sturen", {},
                   "start/VraagCode"},
        TVeldGeval{"MaakCodeVijf", TStand::NieuwCode, {{"code", QStringLiteral("12345")}}, "Praktijk aanmaken",
                   QStringLiteral("Vul de code van 6 cijfers uit de mail in."), ""},
        TVeldGeval{"MaakWachtwoordenVerschillen", TStand::NieuwCode, {{"ww2", QStringLiteral("anders12345")}},
                   "Praktijk aanmaken", QStringLiteral("De twee wachtwoorden zijn niet gelijk."), ""},
        TVeldGeval{"MaakGoed", TStand::NieuwCode, {}, "Praktijk aanmaken", {}, "start/NieuwePraktijk"}),
    [](const auto& info) { return std::string(info.param.Naam); });

// ---- linking ----

TEST_F(IosStartTest, KoppelenMetEenPraktijk)
{
    Ontkoppel();
    // One practice in the list is linked straight away, with no choice page. Its code has a
    // capital and is expected in lower case, both in the session and in the settings file.
    KoppelAntwoord(R"([{"Code":"Voet-A","Naam":"Voetpraktijk Aa","Gebruikersnaam":"ans.a"}])");
    start->Toon();
    Klik(QStringLiteral("Ik ben al klant"));
    EXPECT_EQ(Titel(), QStringLiteral("Koppelen aan uw praktijk"));
    // The first state has no code field, and its pointer is null rather than left over from
    // another page.
    EXPECT_EQ(start->edCode, nullptr);
    Typ(start->edEmail, QStringLiteral("  ans@praktijk.nl "));
    Klik(QStringLiteral("Code sturen"));
    WachtOpTaak();

    const auto vraag = Naar(QStringLiteral("start/VraagCode"));
    ASSERT_EQ(vraag.size(), 1u);
    // Compared as bytes, so the order of the keys and the absence of spaces count too. The address
    // went in with spaces around it and is sent without them; the code page below shows the
    // trimmed address as well.
    EXPECT_EQ(vraag[0].Inhoud, QByteArray(R"({"Email":"ans@praktijk.nl","Doel":"koppelen"})"));
    // The code state: a new page with the address kept and the server's text.
    ASSERT_NE(start->lblInfo, nullptr);
    EXPECT_EQ(start->lblInfo->text(), QStringLiteral("We hebben een code gestuurd."));
    EXPECT_EQ(start->edEmail->text(), QStringLiteral("ans@praktijk.nl"));
    EXPECT_EQ(start->edCode->maxLength(), 6);
    EXPECT_EQ(Knoppen(), (QStringList{QStringLiteral("‹ Terug"), QStringLiteral("Nieuwe code sturen"),
                                      QStringLiteral("Koppelen")}));

    Typ(start->edCode, QStringLiteral("123456"));
    Klik(QStringLiteral("Koppelen"));
    WachtOpTaak();
    const auto koppel = Naar(QStringLiteral("start/Koppel"));
    ASSERT_EQ(koppel.size(), 1u);
    EXPECT_EQ(koppel[0].Inhoud, QByteArray(R"({"Email":"ans@praktijk.nl","Code":"123456"})"));
    EXPECT_EQ(TClientSession::Instance().Administratie(), QStringLiteral("voet-a"));
    // Reads the settings file through an object of its own, which shows that the link was written
    // to the file and does not just live in the session.
    EXPECT_EQ(TIniBestand(TClientSession::Instance().InstellingenBestand())
                  .Lees(QStringLiteral("Server"), QStringLiteral("Administratie")),
              QStringLiteral("voet-a"));
    EXPECT_EQ(klaar, QStringList{QStringLiteral("ans.a")});
    EXPECT_EQ(start->Venster(), nullptr);
    EXPECT_TRUE(meldingen.isEmpty());
}

TEST_F(IosStartTest, KoppelenMetTweePraktijkenToontKeuze)
{
    Ontkoppel();
    KoppelAntwoord(TweePraktijken);
    NaarCode(QStringLiteral("ans@praktijk.nl"));
    KoppelMetCode(QStringLiteral("654321"));
    EXPECT_EQ(Titel(), QStringLiteral("Kies uw praktijk"));
    ASSERT_NE(start->lbKeuzes, nullptr);
    ASSERT_EQ(start->lbKeuzes->count(), 2);
    EXPECT_EQ(start->lbKeuzes->item(0)->text(), QStringLiteral("Voetpraktijk Aa"));
    EXPECT_EQ(start->lbKeuzes->item(1)->text(), QStringLiteral("Pedicure Bee"));
    // The first practice is selected beforehand, so the button on this page has a choice to work
    // with even when the user clicks nothing in the list.
    EXPECT_EQ(start->lbKeuzes->currentRow(), 0);
    // With several practices, onboarding does not end until one of them has been chosen.
    EXPECT_TRUE(klaar.isEmpty());

    // Back goes to the code state of the link page, the address kept.
    Klik(QStringLiteral("‹ Terug"));
    EXPECT_EQ(Titel(), QStringLiteral("Koppelen aan uw praktijk"));
    ASSERT_NE(start->edCode, nullptr);
    EXPECT_EQ(start->edEmail->text(), QStringLiteral("ans@praktijk.nl"));

    KoppelMetCode(QStringLiteral("654321"));
    KiesDeTweede();
}

TEST_F(IosStartTest, GeldigeCodeZonderPraktijkZegtDat)
{
    Ontkoppel();
    // The server accepts the code but names no practice. That is a successful answer, so the page
    // itself has to turn the empty list into a message.
    KoppelAntwoord("[]");
    NaarCode(QStringLiteral("ans@praktijk.nl"));
    Typ(start->edCode, QStringLiteral("123456"));
    Klik(QStringLiteral("Koppelen"));
    WachtOpTaak();
    EXPECT_EQ(Naar(QStringLiteral("start/Koppel")).size(), 1u);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_THAT(meldingen[0].toStdString(), HasSubstr("geen praktijk gevonden"));
    // The page stays as it was, ready for another try.
    EXPECT_EQ(Titel(), QStringLiteral("Koppelen aan uw praktijk"));
    EXPECT_EQ(start->edEmail->text(), QStringLiteral("ans@praktijk.nl"));
    // The code stays in its field too, unlike after a successful link, where the page closes.
    EXPECT_EQ(start->edCode->text(), QStringLiteral("123456"));
    EXPECT_FALSE(TClientSession::Instance().IsGekoppeld());
    EXPECT_TRUE(klaar.isEmpty());
}

// ---- new practice ----

TEST_F(IosStartTest, NieuwePraktijkVanBeginTotEind)
{
    Ontkoppel();
    // The form below is filled in with an agent code and then goes to start/NieuwePraktijk2. The
    // tests that leave that field empty expect start/NieuwePraktijk.
    server.Route(QStringLiteral("POST"), QStringLiteral("start/NieuwePraktijk2"), [](const TOpgenomenVerzoek&) {
        TNepAntwoord a = TNepAntwoord::Json(
            200, R"({"AdministratieCode":"Voetzorg-Aa","Gebruikersnaam":"ans","Melding":"Uw praktijk staat klaar."})");
        // Keeps the task running long enough to see the busy state and the progress text after the
        // click.
        a.VertragingMs = 300;
        return a;
    });
    start->Toon();
    // Needed before the click: the sign-up button joins the page only when the server's answer has
    // been handled.
    WachtOpAchtergrond();
    Klik(QStringLiteral("Nieuwe praktijk starten"));
    EXPECT_EQ(Titel(), QStringLiteral("Nieuwe praktijk starten"));
    EXPECT_EQ(start->edAgentCode->maxLength(), 20);
    EXPECT_EQ(start->edWw->echoMode(), QLineEdit::Password);
    EXPECT_EQ(start->edWw2->echoMode(), QLineEdit::Password);
    Typ(start->edPraktijk, QStringLiteral(" Voetzorg Aa "));
    Typ(start->edNaam, QStringLiteral("Ans de Vries "));
    Typ(start->edEmail, QStringLiteral("ans@voetzorg.nl"));
    // The leading space is part of the password. With it the text is 1 + 9 = 10 characters, just
    // enough; were the password trimmed like the names, 9 would remain and the form would be
    // refused.
    Typ(start->edWw, QStringLiteral(" abcdefghi"));
    Typ(start->edWw2, QStringLiteral(" abcdefghi"));
    Typ(start->edAgentCode, QStringLiteral(" korting7 "));
    Klik(QStringLiteral("Code sturen"));
    WachtOpTaak();
    const auto vraag = Naar(QStringLiteral("start/VraagCode"));
    ASSERT_EQ(vraag.size(), 1u);
    EXPECT_EQ(vraag[0].Inhoud, QByteArray(R"({"Email":"ans@voetzorg.nl","Doel":"nieuw"})"));

    // Code state: everything typed carried over, the password as typed.
    ASSERT_NE(start->edCode, nullptr);
    EXPECT_EQ(start->lblInfo->text(), QStringLiteral("We hebben een code gestuurd."));
    EXPECT_EQ(start->edPraktijk->text(), QStringLiteral("Voetzorg Aa"));
    EXPECT_EQ(start->edNaam->text(), QStringLiteral("Ans de Vries"));
    EXPECT_EQ(start->edEmail->text(), QStringLiteral("ans@voetzorg.nl"));
    EXPECT_EQ(start->edWw->text(), QStringLiteral(" abcdefghi"));
    EXPECT_EQ(start->edWw2->text(), QStringLiteral(" abcdefghi"));
    // Trimmed but still in small letters on the page. The capitals come in when the request is
    // made, where KORTING7 is expected.
    EXPECT_EQ(start->edAgentCode->text(), QStringLiteral("korting7"));
    Typ(start->edCode, QStringLiteral("112233"));
    Klik(QStringLiteral("Praktijk aanmaken"));
    EXPECT_TRUE(start->Bezig());
    // While the practice is being made, the server's earlier text gives way to a progress message
    // on the same page.
    EXPECT_EQ(start->lblInfo->text(), QStringLiteral("Uw praktijk wordt aangemaakt, een ogenblik..."));
    WachtOpTaak();

    const auto maak = Naar(QStringLiteral("start/NieuwePraktijk2"));
    ASSERT_EQ(maak.size(), 1u);
    // Parsed instead of compared as bytes, so this test does not depend on the order of the keys
    // or on further fields.
    const QJsonObject o = maak[0].Json();
    EXPECT_EQ(o.value(u"Email").toString(), QStringLiteral("ans@voetzorg.nl"));
    EXPECT_EQ(o.value(u"Code").toString(), QStringLiteral("112233"));
    EXPECT_EQ(o.value(u"PraktijkNaam").toString(), QStringLiteral("Voetzorg Aa"));
    EXPECT_EQ(o.value(u"VolledigeNaam").toString(), QStringLiteral("Ans de Vries"));
    EXPECT_EQ(o.value(u"Wachtwoord").toString(), QStringLiteral(" abcdefghi"));
    EXPECT_EQ(o.value(u"AgentCode").toString(), QStringLiteral("KORTING7"));
    EXPECT_EQ(TClientSession::Instance().Administratie(), QStringLiteral("voetzorg-aa"));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Uw praktijk staat klaar.")});
    EXPECT_EQ(klaar, QStringList{QStringLiteral("ans")});
    EXPECT_EQ(start->Venster(), nullptr);
    // Passwords never reach the log.
    EXPECT_THAT(Log().toStdString(), ::testing::Not(HasSubstr("abcdefghi")));

    // The password is forgotten after the practice was made.
    start->ToonNieuw(false);
    // The page otherwise carries over what was typed before, as the code state above showed. An
    // empty password field here therefore means it was cleared and not merely that the page is
    // new.
    EXPECT_EQ(start->edWw->text(), QString());
}

// ---- failures ----

struct TFoutGeval {
    // A failing answer on one of the routes, with the message the user should get. Both pages are
    // tested in their code state.
    const char* Naam;
    friend void PrintTo(const TFoutGeval& g, std::ostream* os) { *os << g.Naam; }
    bool Nieuw;  // the new-practice page, else the link page
    const char* Pad;
    TNepAntwoord Antwoord;
    QString Melding;
};

class ServerFout : public IosStartTest, public ::testing::WithParamInterface<TFoutGeval> {};

TEST_P(ServerFout, MeldingEnInvoerBlijft)
{
    const TFoutGeval& g = GetParam();
    Ontkoppel();
    // For the VraagCode case this replaces the successful default of SetUp. The forms are opened
    // in their code state directly, so no earlier request is needed to get there.
    server.Antwoord(QStringLiteral("POST"), QString::fromUtf8(g.Pad), g.Antwoord);
    QList<QLineEdit*> velden;
    QString knop;
    if (g.Nieuw) {
        start->ToonNieuw(true);
        Typ(start->edPraktijk, QStringLiteral("Voetzorg Aa"));
        Typ(start->edNaam, QStringLiteral("Ans de Vries"));
        Typ(start->edEmail, QStringLiteral("ans@voetzorg.nl"));
        Typ(start->edWw, QStringLiteral("geheim12345"));
        Typ(start->edWw2, QStringLiteral("geheim12345"));
        Typ(start->edCode, QStringLiteral("123456"));
        velden = {start->edPraktijk, start->edNaam, start->edEmail, start->edWw, start->edWw2, start->edCode};
        knop = QStringLiteral("Praktijk aanmaken");
    } else {
        start->ToonKoppelen(true);
        Typ(start->edEmail, QStringLiteral("ans@praktijk.nl"));
        Typ(start->edCode, QStringLiteral("123456"));
        velden = {start->edEmail, start->edCode};
        // The link page has two buttons that send something in this state, and the route in the
        // case decides which one is pressed.
        knop = QString::fromUtf8(std::string(g.Pad) == "start/VraagCode" ? "Nieuwe code sturen" : "Koppelen");
    }
    QStringList voor;
    for (QLineEdit* e : velden)
        voor << e->text();
    // Kept to compare addresses later: the same page must still stand after the failure, not a new
    // one filled with the same text.
    QWidget* pagina = start->Venster();

    Klik(knop);
    // Needs no delay in the answer: the completion is handled by the event loop, which runs again
    // in WachtOpTaak.
    EXPECT_TRUE(Wachtcursor());
    WachtOpTaak();
    EXPECT_TRUE(GeenCursor());
    EXPECT_EQ(Naar(QString::fromUtf8(g.Pad)).size(), 1u);
    EXPECT_EQ(meldingen, QStringList{g.Melding});
    EXPECT_EQ(start->Venster(), pagina);
    QStringList na;
    for (QLineEdit* e : velden)
        na << e->text();
    EXPECT_EQ(na, voor);
    EXPECT_FALSE(TClientSession::Instance().IsGekoppeld());
    EXPECT_TRUE(klaar.isEmpty());

    // Not busy any more: the user can try again.
    Klik(knop);
    WachtOpTaak();
    EXPECT_EQ(Naar(QString::fromUtf8(g.Pad)).size(), 2u);
}

// Three kinds of failure: an error with a text of its own, which is shown as it is; a plain 502,
// which becomes "Serverfout 502"; and a 200 without AdministratieCode. The last one counts as a
// failure although the status is good, and the server's "Klaar" is not shown.
INSTANTIATE_TEST_SUITE_P(
    Gevallen, ServerFout,
    ::testing::Values(
        TFoutGeval{"CodeOnbekend", false, "start/Koppel",
                   TNepAntwoord::Fout(400, QStringLiteral("CODE"), QStringLiteral("De code is onjuist of verlopen.")),
                   QStringLiteral("De code is onjuist of verlopen.")},
        TFoutGeval{"CodeSturenServerfout", false, "start/VraagCode", TNepAntwoord::Tekst(502, "bad gateway"),
                   QStringLiteral("Serverfout 502")},
        TFoutGeval{"GeenPraktijkcode", true, "start/NieuwePraktijk",
                   TNepAntwoord::Json(200, R"({"Gebruikersnaam":"ans","Melding":"Klaar"})"),
                   QStringLiteral("De server gaf geen praktijkcode terug.")}),
    [](const auto& info) { return std::string(info.param.Naam); });

// ---- one task at a time ----

TEST_F(IosStartTest, TweedeKlikTijdensTaakStartGeenTweede)
{
    TNepAntwoord traag = TNepAntwoord::Waarde("\"Code onderweg\"");
    // The answer must still be on its way during the two extra clicks, because Klik processes
    // events and would otherwise let the first task finish in between.
    traag.VertragingMs = 400;
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/VraagCode"), traag);
    start->ToonKoppelen(false);
    Typ(start->edEmail, QStringLiteral("ans@praktijk.nl"));
    Klik(QStringLiteral("Code sturen"));
    EXPECT_TRUE(start->Bezig());
    // Clicks during a task are dropped, not queued: after the wait the server has still seen one
    // request.
    Klik(QStringLiteral("Code sturen"));
    Klik(QStringLiteral("Code sturen"));
    EXPECT_TRUE(Wachtcursor());
    WachtOpTaak();
    // The dropped clicks left no cursor of their own.
    EXPECT_TRUE(GeenCursor());
    EXPECT_EQ(Naar(QStringLiteral("start/VraagCode")).size(), 1u);
    EXPECT_TRUE(meldingen.isEmpty());
    // One completion: one code-state page.
    ASSERT_NE(start->lblInfo, nullptr);
    EXPECT_EQ(start->lblInfo->text(), QStringLiteral("Code onderweg"));
}

// What changed on the server is completed on this computer, whatever page
// the user went to meanwhile: the new practice is linked and onboarding ends.
TEST_F(IosStartTest, TerugTerwijlDePraktijkWordtAangemaaktKoppeltToch)
{
    Ontkoppel();
    server.Route(QStringLiteral("POST"), QStringLiteral("start/NieuwePraktijk2"), [](const TOpgenomenVerzoek&) {
        TNepAntwoord a = TNepAntwoord::Json(
            200, R"({"AdministratieCode":"Voetzorg-Aa","Gebruikersnaam":"ans","Melding":"Uw praktijk staat klaar."})");
        // Leaves time to go back to the welcome page while the request is still running.
        a.VertragingMs = 400;
        return a;
    });
    start->ToonNieuw(true);
    Typ(start->edPraktijk, QStringLiteral("Voetzorg Aa"));
    Typ(start->edNaam, QStringLiteral("Ans de Vries"));
    Typ(start->edEmail, QStringLiteral("ans@voetzorg.nl"));
    Typ(start->edWw, QStringLiteral("abcdefghi1"));
    Typ(start->edWw2, QStringLiteral("abcdefghi1"));
    Typ(start->edAgentCode, QStringLiteral("korting7"));
    Typ(start->edCode, QStringLiteral("112233"));
    Klik(QStringLiteral("Praktijk aanmaken"));
    // A fatal check, because the test has no meaning if the task ended before the user went back.
    ASSERT_TRUE(start->Bezig());
    Klik(QStringLiteral("‹ Terug"));
    ASSERT_EQ(Titel(), QStringLiteral("Welkom bij Kravelin"));
    // The task stays busy after its page has gone, so the wait works from the welcome page too.
    // The answer is then handled there and closes the welcome page.
    WachtOpTaak();
    EXPECT_EQ(Naar(QStringLiteral("start/NieuwePraktijk2")).size(), 1u);
    EXPECT_EQ(TClientSession::Instance().Administratie(), QStringLiteral("voetzorg-aa"));
    EXPECT_EQ(TIniBestand(TClientSession::Instance().InstellingenBestand())
                  .Lees(QStringLiteral("Server"), QStringLiteral("Administratie")),
              QStringLiteral("voetzorg-aa"));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Uw praktijk staat klaar.")});
    EXPECT_EQ(klaar, QStringList{QStringLiteral("ans")});
    EXPECT_EQ(start->Venster(), nullptr);
    EXPECT_TRUE(GeenCursor());
}

// A used code that names one practice links it even after "‹ Terug".
TEST_F(IosStartTest, TerugTerwijlDeCodeWordtGebruiktKoppeltEenPraktijk)
{
    Ontkoppel();
    TNepAntwoord a = TNepAntwoord::Waarde(R"([{"Code":"Voet-A","Naam":"Voetpraktijk Aa","Gebruikersnaam":"ans.a"}])");
    a.VertragingMs = 400;
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/Koppel"), a);
    start->ToonKoppelen(true);
    Typ(start->edEmail, QStringLiteral("ans@praktijk.nl"));
    Typ(start->edCode, QStringLiteral("123456"));
    Klik(QStringLiteral("Koppelen"));
    ASSERT_TRUE(start->Bezig());
    Klik(QStringLiteral("‹ Terug"));
    ASSERT_EQ(Titel(), QStringLiteral("Welkom bij Kravelin"));
    WachtOpTaak();
    // Going back does not undo the use of the code. The single practice is linked as if the link
    // page were still open, and the empty message list shows that this happens without any notice.
    EXPECT_EQ(TClientSession::Instance().Administratie(), QStringLiteral("voet-a"));
    EXPECT_EQ(klaar, QStringList{QStringLiteral("ans.a")});
    EXPECT_EQ(start->Venster(), nullptr);
    EXPECT_TRUE(meldingen.isEmpty());
}

// The server takes a code once. The practices it named stay to choose
// from: offered even after "‹ Terug" while the code was being used, and
// offered again, without asking the server, after "‹ Terug" on the choice
// page and the same code once more.
TEST_F(IosStartTest, EenGebruikteCodeHoudtDeKeuzeVanPraktijken)
{
    Ontkoppel();
    // The route's function keeps its own copy of the shared pointer, so the counter lives as long
    // as that function needs it. It is atomic because the server need not call the function on the
    // test's thread.
    auto keer = std::make_shared<std::atomic<int>>(0);
    server.Route(QStringLiteral("POST"), QStringLiteral("start/Koppel"), [keer](const TOpgenomenVerzoek&) {
        // The increment returns the old value: the first request sees 0 and gets the practices, a
        // second one sees 1 and gets the error. A repeated request would thus also show up as a
        // message.
        if ((*keer)++ > 0)
            return TNepAntwoord::Fout(400, QStringLiteral("CodeGebruikt"), QStringLiteral("Deze code is al gebruikt."));
        TNepAntwoord a = TNepAntwoord::Waarde(TweePraktijken);
        a.VertragingMs = 400;
        return a;
    });
    NaarCode(QStringLiteral("ans@praktijk.nl"));
    Typ(start->edCode, QStringLiteral("123456"));
    Klik(QStringLiteral("Koppelen"));
    ASSERT_TRUE(start->Bezig());
    Klik(QStringLiteral("‹ Terug"));
    ASSERT_EQ(Titel(), QStringLiteral("Welkom bij Kravelin"));
    WachtOpTaak();
    // One more turn of the event loop after the task is no longer busy, so that a page shown as a
    // result is there for the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(Titel(), QStringLiteral("Kies uw praktijk"));
    ASSERT_NE(start->lbKeuzes, nullptr);
    ASSERT_EQ(start->lbKeuzes->count(), 2);
    EXPECT_EQ(start->lbKeuzes->item(1)->text(), QStringLiteral("Pedicure Bee"));

    Klik(QStringLiteral("‹ Terug"));
    ASSERT_EQ(Titel(), QStringLiteral("Koppelen aan uw praktijk"));
    EXPECT_EQ(start->edEmail->text(), QStringLiteral("ans@praktijk.nl"));
    KoppelMetCode(QStringLiteral("123456"));
    // Still one request, although "Koppelen" was pressed twice. The same address with the same
    // code is answered from the practices that were kept.
    EXPECT_EQ(Naar(QStringLiteral("start/Koppel")).size(), 1u);
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
    ASSERT_EQ(Titel(), QStringLiteral("Kies uw praktijk"));
    KiesDeTweede();
}

// Another address or another code is asked of the server again.
TEST_F(IosStartTest, EenAndereCodeVraagtDeServerOpnieuw)
{
    Ontkoppel();
    KoppelAntwoord(TweePraktijken);
    NaarCode(QStringLiteral("ans@praktijk.nl"));
    KoppelMetCode(QStringLiteral("123456"));
    ASSERT_EQ(Titel(), QStringLiteral("Kies uw praktijk"));
    struct TGeval {
        const char* Email;
        const char* Code;
    };
    // The first pair changes just the code. The second goes back to the first code but with
    // another address, so a comparison on the code alone would not do.
    const TGeval gevallen[] = {{"ans@praktijk.nl", "654321"}, {"bea@praktijk.nl", "123456"}};
    // Counts the request made before the loop. It is raised before each comparison, so the two
    // rounds expect 2 and 3.
    size_t verwacht = 1;
    for (const TGeval& g : gevallen) {
        Klik(QStringLiteral("‹ Terug"));
        Typ(start->edEmail, QString::fromLatin1(g.Email));
        KoppelMetCode(QString::fromLatin1(g.Code));
        EXPECT_EQ(Naar(QStringLiteral("start/Koppel")).size(), ++verwacht) << g.Email << ' ' << g.Code;
        EXPECT_EQ(Naar(QStringLiteral("start/Koppel")).back().Json().value(u"Code").toString(), QString::fromLatin1(g.Code));
        EXPECT_EQ(Titel(), QStringLiteral("Kies uw praktijk"));
    }
}

struct TWegGeval {
    const char* Naam;
    friend void PrintTo(const TWegGeval& g, std::ostream* os) { *os << g.Naam; }
    TNepAntwoord Antwoord;
    // True deletes the window together with the TIosStart on it while the request is running.
    // False presses the back button, so the screen lives on with the welcome page.
    bool SchermWeg; // the whole screen goes, else the user goes back
};

class AntwoordNaVertrek : public IosStartTest, public ::testing::WithParamInterface<TWegGeval> {};

TEST_P(AntwoordNaVertrek, WordtGenegeerd)
{
    // A copy, since the parameter is const and the delay still has to be set.
    TNepAntwoord a = GetParam().Antwoord;
    a.VertragingMs = 400;
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("start/Koppel"), a);
    start->ToonKoppelen(true);
    Typ(start->edEmail, QStringLiteral("ans@praktijk.nl"));
    Typ(start->edCode, QStringLiteral("123456"));
    Klik(QStringLiteral("Koppelen"));
    ASSERT_TRUE(start->Bezig());
    EXPECT_TRUE(Wachtcursor());
    if (GetParam().SchermWeg) {
        vorm.reset();
        // The object was deleted with the window. The null value keeps the end of the test from
        // using it.
        start = nullptr;
    } else {
        Klik(QStringLiteral("‹ Terug"));
        ASSERT_EQ(Titel(), QStringLiteral("Welkom bij Kravelin"));
    }
    // WachtOpTaak asks start whether it is busy, and in two of the cases start no longer exists.
    // This wait does not need the screen.
    ASSERT_TRUE(KvlWachtTotStil());
    EXPECT_EQ(Naar(QStringLiteral("start/Koppel")).size(), 1u);
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_TRUE(klaar.isEmpty());
    // This test does not unlink first, so the session still has the administration it began with.
    // An answer that was ignored must leave that link alone.
    EXPECT_EQ(TClientSession::Instance().Administratie(), QStringLiteral("praktijk9"));
    EXPECT_TRUE(GeenCursor());
    if (start) {
        EXPECT_FALSE(start->Bezig());
        EXPECT_EQ(Titel(), QStringLiteral("Welkom bij Kravelin"));
    }
}

// After going back, an error is dropped without a message, whereas a practice would still be
// linked, as the tests above show. Once the whole screen is gone, the single practice in the
// second case is not linked either.
INSTANTIATE_TEST_SUITE_P(
    Gevallen, AntwoordNaVertrek,
    ::testing::Values(TWegGeval{"TerugMetFout", TNepAntwoord::Fout(500, {}, QStringLiteral("kapot")), false},
                      TWegGeval{"SchermWegMetPraktijk",
                                TNepAntwoord::Waarde(R"([{"Code":"x","Naam":"X","Gebruikersnaam":"x"}])"), true},
                      TWegGeval{"SchermWegMetFout", TNepAntwoord::Fout(500, {}, QStringLiteral("kapot")), true}),
    [](const auto& info) { return std::string(info.param.Naam); });

// ---- developer option ----

namespace {

// A session whose default endpoint is the fake server under another name,
// so that it starts outside developer mode.
class OntwikkelTest : public IosStartTest {
protected:
    void SetUp() override
    {
        // Builds the normal screen first. The session is replaced after that, while the same
        // window stays in use.
        IosStartTest::SetUp();
        // Both names lead to the same machine, but as text the addresses differ. That lets one
        // fake server play the default server as well as another one.
        standaard = server.BasisUrl().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
        TSessieOmgeving o;
        // Has to be read before Release, because it comes from the session that is about to go.
        // The new session keeps the same settings file.
        o.InstellingenBestand = TClientSession::Instance().InstellingenBestand();
        o.StandaardServer = standaard;
        TClientSession::Release();
        TClientSession::ZetOmgeving(o);
        // The empty administration makes this a session that is not linked, which the expected
        // results of the dialog cases rely on.
        TClientSession::Instance().StelServerIn(standaard, QString());
        ASSERT_FALSE(TClientSession::Instance().OntwikkelModus());
        // Plays the check of the master key: 200 when the header holds the expected key, 403 for
        // another key or for none.
        server.Route(QStringLiteral("GET"), QStringLiteral("beheer/Info"), [](const TOpgenomenVerzoek& v) {
            return v.Kop(QStringLiteral("X-Master-Sleutel")) == u"meester-42" ? TNepAntwoord::Json(200, "{}")
                                                                             : TNepAntwoord::Leeg(403);
        });
    }
    // Looks for an open dialog below the window; null means that there is none, and the tests use
    // that to wait until it has closed.
    TKvlVenster* Dialoog() const { return vorm->findChild<TKvlVenster*>(); }
    // Fills the open developer dialog and presses OK.
    void VulIn(const QString& adres, const QString& sleutel, const QString& admin)
    {
        TKvlVenster* d = Dialoog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Titel()->text(), QStringLiteral("Ontwikkelaarsoptie"));
        // The fields are taken by position: address, master key, administration. The check on the
        // count keeps the indexes below in range, and a change in the dialog's order would break
        // these lines.
        const QList<QLineEdit*> velden = d->Inhoud()->findChildren<QLineEdit*>();
        ASSERT_EQ(velden.size(), 3);
        EXPECT_EQ(velden[0]->text(), standaard);
        EXPECT_EQ(velden[1]->echoMode(), QLineEdit::Password);
        EXPECT_EQ(velden[1]->text(), QString());
        EXPECT_EQ(velden[2]->text(), QString());
        Typ(velden[0], adres);
        Typ(velden[1], sleutel);
        Typ(velden[2], admin);
        QPushButton* ok = nullptr;
        for (QPushButton* k : d->Kaart()->findChildren<QPushButton*>())
            if (k->text() == u"OK")
                ok = k;
        ASSERT_NE(ok, nullptr);
        QCoreApplication::processEvents();
        // The button was looked up by its text inside the dialog's card. The click starts the
        // probe; waiting for the outcome is left to the caller.
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    // The default address under the name localhost, without a user or an administration in it.
    QString standaard;
};

struct TOntwikkelGeval {
    const char* Naam;
    friend void PrintTo(const TOntwikkelGeval& g, std::ostream* os) { *os << g.Naam; }
    // The word POORT in the address is replaced by the fake server's real port, which is known
    // only when the test runs.
    const char* Adres;
    const char* Sleutel;
    const char* Admin;
    QString Melding;
    QString Administratie;  // afterwards
    bool NaarServer;        // the session now talks to the typed address
    QStringList Klaar;      // OnKlaar calls
    bool Welkom;            // the welcome page is shown
};

class OntwikkelServer : public OntwikkelTest, public ::testing::WithParamInterface<TOntwikkelGeval> {};

} // namespace

TEST_P(OntwikkelServer, DialoogEnUitslag)
{
    const TOntwikkelGeval& g = GetParam();
    const QString adres = QString::fromUtf8(g.Adres).replace(QStringLiteral("POORT"), QString::number(server.Poort()));
    // Puts the welcome page on screen, so the end of the test can tell a closed onboarding from
    // one that goes on.
    start->Toon();
    server.WisVerzoeken();
    start->OntwikkelaarsOptie();
    VulIn(adres, QString::fromUtf8(g.Sleutel), QString::fromUtf8(g.Admin));
    WachtOpTaak();
    // The dialog closes once the answer is handled, after the task itself.
    EXPECT_TRUE(KvlWachtTot([this] { return Dialoog() == nullptr; }));
    EXPECT_EQ(meldingen, QStringList{g.Melding});
    TClientSession& s = TClientSession::Instance();
    EXPECT_EQ(s.Administratie(), g.Administratie);
    // Both addresses reach the same server, so the requests cannot show which one the session
    // uses. Developer mode can: it is on when the address differs from the default.
    EXPECT_EQ(s.OntwikkelModus(), g.NaarServer);
    EXPECT_EQ(klaar, g.Klaar);
    EXPECT_EQ(Titel(), g.Welkom ? QStringLiteral("Welkom bij Kravelin") : QString());
    // The master key is used for the probe only.
    EXPECT_THAT(Log().toStdString(), ::testing::Not(HasSubstr(g.Sleutel)));
}

// The first case types an address with a closing slash and " Praktijk7 ", and expects praktijk7.
// OnKlaar is then called once with an empty name, so its list holds one empty string and is not
// itself empty. Without an administration the server is set but the user still has to link, so the
// welcome page stays. A refused key or an ftp address leaves the session on the default server.
INSTANTIATE_TEST_SUITE_P(
    Gevallen, OntwikkelServer,
    ::testing::Values(
        TOntwikkelGeval{"GekoppeldEnKlaar", "http://127.0.0.1:POORT/tolmaren/", "meester-42", " Praktijk7 ",
                        QStringLiteral("Gekoppeld aan administratie praktijk7. Log nu in."), QStringLiteral("praktijk7"),
                        true, {QString()}, false},
        TOntwikkelGeval{"ZonderAdministratieNaarWelkom", "http://127.0.0.1:POORT/tolmaren", "meester-42", "",
                        QStringLiteral("Server ingesteld. Koppel nu aan een praktijk op die server."), QString(), true,
                        {}, true},
        TOntwikkelGeval{"SleutelGeweigerd", "http://127.0.0.1:POORT/tolmaren", "fout-sleutel", "praktijk7",
                        QStringLiteral("Geweigerd (HTTP 403): MasterSleutel of adres klopt niet."), QString(), false,
                        {}, true},
        TOntwikkelGeval{"FtpGeweigerd", "ftp://127.0.0.1:POORT/tolmaren", "meester-42", "praktijk7",
                        QStringLiteral("Het adres moet met https:// beginnen."), QString(), false, {}, true}),
    [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(OntwikkelTest, AnnulerenVeranderdNiets)
{
    // Called without showing a page first: the dialog needs the window, not the welcome page.
    start->OntwikkelaarsOptie();
    ASSERT_NE(Dialoog(), nullptr);
    server.WisVerzoeken();
    for (QPushButton* k : Dialoog()->Kaart()->findChildren<QPushButton*>())
        if (k->text() == u"Annuleren") {
            QCoreApplication::processEvents();
            QTest::mouseClick(k, Qt::LeftButton);
        }
    // Closing takes some turns of the event loop. The result is not used here, as the next line
    // checks the same thing.
    KvlWachtTot([this] { return Dialoog() == nullptr; });
    EXPECT_EQ(Dialoog(), nullptr);
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_FALSE(start->Bezig());
    EXPECT_EQ(TClientSession::Instance().ServerUrl(), standaard);
}

struct TTerugGeval {
    const char* Naam;
    friend void PrintTo(const TTerugGeval& g, std::ostream* os) { *os << g.Naam; }
    // The answer given to the question whether to go back to the default server.
    bool Ja;
};

class TerugNaarStandaard : public OntwikkelTest, public ::testing::WithParamInterface<TTerugGeval> {};

TEST_P(TerugNaarStandaard, VraagtEerst)
{
    const QString ander = server.BasisUrl();
    // A reverse proxy's user and password are not shown.
    const QString metWachtwoord = QStringLiteral("http://beheer:geheim@") + ander.mid(7);
    TClientSession::Instance().StelServerIn(metWachtwoord, QStringLiteral("praktijk7"));
    ja = GetParam().Ja;
    // With a server other than the default in use, the option first asks whether to go back and
    // does not open the dialog, whatever the answer is.
    start->OntwikkelaarsOptie();
    EXPECT_EQ(meldingen,
              QStringList{QStringLiteral("Nu ingesteld: ") + ander + QStringLiteral("\r\n\r\nTerug naar de Kravelin-server?")});
    TClientSession& s = TClientSession::Instance();
    if (GetParam().Ja) {
        EXPECT_EQ(s.ServerUrl(), standaard);
        EXPECT_FALSE(s.IsGekoppeld());
        EXPECT_EQ(Titel(), QStringLiteral("Welkom bij Kravelin"));
    } else {
        // After a no the session keeps the full address, with user and password; they are left out
        // of the message only. No page is opened either.
        EXPECT_EQ(s.ServerUrl(), metWachtwoord);
        EXPECT_EQ(s.Administratie(), QStringLiteral("praktijk7"));
        EXPECT_EQ(start->Venster(), nullptr);
    }
    EXPECT_EQ(Dialoog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Gevallen, TerugNaarStandaard, ::testing::Values(TTerugGeval{"Ja", true}, TTerugGeval{"Nee", false}),
                         [](const auto& info) { return std::string(info.param.Naam); });

// Seven clicks on the title with gaps of at most 4 s open the option; a
// longer gap starts the count again.
TEST_F(OntwikkelTest, ZevenTitelklikken)
{
    QDateTime nu = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    // Replaces the clock, so gaps of several seconds pass without waiting. The function refers to
    // the local variable, and tik moves that forward before it clicks.
    start->Nu = [&nu] { return nu; };
    start->Toon();
    auto tik = [&](int seconden) {
        nu = nu.addSecs(seconden);
        QLabel* titel = start->Venster()->findChild<QLabel*>(QStringLiteral("IosStartTitel"));
        ASSERT_NE(titel, nullptr);
        QCoreApplication::processEvents();
        QTest::mouseClick(titel, Qt::LeftButton);
    };
    // The count goes 1, 2, 3 here. The gap of 5 seconds sets it back to 1, five clicks at 4
    // seconds bring it to 6, and the dialog is still closed. The last click makes 7 and opens it.
    // Gaps of exactly 4 seconds thus still count as consecutive.
    for (int i = 0; i < 3; ++i)
        tik(1);
    tik(5); // counts as the first again
    for (int i = 0; i < 5; ++i)
        tik(4);
    EXPECT_EQ(Dialoog(), nullptr);
    tik(4);
    EXPECT_NE(Dialoog(), nullptr);
}
