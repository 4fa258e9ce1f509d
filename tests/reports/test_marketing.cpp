// The marketing screen against the fake server, and its share and period rules.

#include "KopMaat.h"
#include "LekkeLijn.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxMarketing.h"
#include "uKlok.h"
#include "uKvlBouw.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// GoogleTest finds this function through the argument's type and uses it when a comparison fails,
// so a QString appears as quoted text in the message. It must be declared before the tests that
// compare QStrings.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

TEST(MktPct, AandeelAfgerondMetHelftenNaarEven)
{
    // A half goes to the even neighbour: 3 of 8 is 37.5 and becomes 38, but 1 of 8 is 12.5 and
    // becomes 12. The leading space is part of the result. A zero share still prints " (0%)",
    // while a basis of zero or below gives an empty text instead of a division.
    const struct {
        int deel, basis;
        const char* tekst;
    } gevallen[] = {{3, 8, " (38%)"},  {1, 8, " (12%)"},  {5, 8, " (62%)"}, {7, 8, " (88%)"},
                    {0, 5, " (0%)"},   {8, 8, " (100%)"}, {1, 0, ""},       {1, -4, ""}};
    for (const auto& g : gevallen)
        EXPECT_EQ(PctTekst(g.deel, g.basis), QString::fromUtf8(g.tekst)) << g.deel << "/" << g.basis;
}

TEST(MktPeriode, GrenzenVanDeKeuzes)
{
    const QDate vandaag(2026, 3, 10);
    // Counted back from 10 March 2026: choice 0 goes back 7 days, choice 1 goes back 30 days to 8
    // February, choice 2 lands on 10 December and choice 3 on 1 January of the same year. Numbers
    // outside the list, here 7 and -1, get the same start as choice 1.
    const struct {
        int keuze;
        QDate van;
    } gevallen[] = {{0, QDate(2026, 3, 3)},  {1, QDate(2026, 2, 8)}, {2, QDate(2025, 12, 10)},
                    {3, QDate(2026, 1, 1)},  {7, QDate(2026, 2, 8)}, {-1, QDate(2026, 2, 8)}};
    for (const auto& g : gevallen) {
        // Declared inside the loop so that both dates start out invalid for each choice; a bound
        // left unset can't pass on the value of the round before.
        QDate van, tot;
        MktPeriodeGrenzen(g.keuze, vandaag, van, tot);
        EXPECT_EQ(van, g.van) << g.keuze;
        EXPECT_EQ(tot, vandaag) << g.keuze;
    }
}

namespace {

// Builds one mailing as the server would send it. The moment of sending follows from verzonden:
// with 0 it is a JSON null, otherwise a fixed time on 2 March. A mailing that is "bezig" with
// nothing sent yet therefore has no sending date.
QJsonObject Mailing(int id, const char* naam, const char* onderwerp, const char* status, int ontvangers, int verzonden,
                    int mislukt)
{
    return {{u"Id"_qs, id},
            {u"Naam"_qs, QString::fromUtf8(naam)},
            {u"Onderwerp"_qs, QString::fromUtf8(onderwerp)},
            {u"Tekst"_qs, u"Beste klant,"_qs},
            {u"Segment"_qs, u"groep"_qs},
            {u"SegmentParam"_qs, u"Diabetes"_qs},
            {u"AangemaaktOp"_qs, u"2026-03-01T10:00:00"_qs},
            {u"VerzondenOp"_qs, verzonden ? QJsonValue(u"2026-03-02T09:30:00"_qs) : QJsonValue(QJsonValue::Null)},
            {u"Status"_qs, QString::fromUtf8(status)},
            {u"AantalOntvangers"_qs, ontvangers},
            {u"AantalVerzonden"_qs, verzonden},
            {u"AantalMislukt"_qs, mislukt}};
}

// Each test gets its own fake server, window and fixed clock. SetUp prepares the replies, Maak
// builds and loads the screen, and Toon, Open and DetailTik then drive it the way a user would.
// Dialogs never appear: a hook stores their text in meldingen and answers with ja. A test can
// replace a server reply at any moment, and the next request gets the new one.
class MarketingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The screen's default period is counted from this day, which is why a request is expected
        // to run from 2026-02-08 to 2026-03-10. The clock has to be in place before Maak builds
        // the screen.
        klok = std::make_unique<TVasteKlok>(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        MaakSessieOp(server.BasisUrl(), map.path());
        // The lambda reads ja when a dialog comes up, so a test can change the answer between two
        // clicks. It holds a pointer to the fixture, so TearDown must put the earlier hook back
        // before the fixture is gone.
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{ja, {}, {}};
        });
        // The four rows cover the separate cases: a normal kind with a failure, the
        // unsubscriptions, a kind with nothing sent, and one without failures. "Afmelding" has a
        // capital here and is in lower case in a later reply; both spellings must be recognised.
        server.Antwoord(u"GET"_qs, u"marketing/Resultaten"_qs,
                        TNepAntwoord::Waarde(R"([
            {"Soort":"bezoek","Titel":"Na het bezoek","Verzonden":8,"Mislukt":1,"Teruggekomen":3},
            {"Soort":"Afmelding","Titel":"Afmeldingen","Verzonden":4,"Mislukt":0,"Teruggekomen":0},
            {"Soort":"jarig","Titel":"Verjaardag","Verzonden":0,"Mislukt":0,"Teruggekomen":0},
            {"Soort":"verloren","Titel":"Lang niet geweest","Verzonden":8,"Mislukt":0,"Teruggekomen":1}])"));
        // One mailing for each status the tests look at: 7 can still be sent, 8 is under way with
        // failures and without a name, 9 is finished. Tests open them by these ids.
        server.ZetEntiteiten(u"Mailing"_qs, {Mailing(7, "Voorjaar", "Klaar voor de zomer", "concept", 0, 0, 0),
                                             Mailing(8, "", "Nieuw adres", "bezig", 120, 40, 2),
                                             Mailing(9, "Kerst", "Fijne dagen", "verzonden", 80, 80, 0)});
        server.Antwoord(u"GET"_qs, u"marketing/Logboek"_qs,
                        TNepAntwoord::Waarde(R"([
            {"Id":1,"KlantId":3,"KlantNaam":"Jan","Soort":"bezoek","Kanaal":"mail","Ontvanger":"jan@x.nl",
             "Onderwerp":"Bedankt","Verzonden":"2026-03-09T14:05:00","Status":"verzonden","Fout":null,"MailingId":0},
            {"Id":2,"KlantId":4,"KlantNaam":"Piet","Soort":"jarig","Kanaal":"mail","Ontvanger":"piet@x",
             "Onderwerp":"Gefeliciteerd","Verzonden":"2026-03-08T08:00:00","Status":"MISLUKT","Fout":null,"MailingId":0}])"));
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        vlak = new QWidget(&vorm);
        KvlDock(vlak, KvlUitlijn::Vullen);
        vorm.show();
        // Clicks and keys need a window that is really shown. A fatal failure here makes
        // GoogleTest skip the test body, though TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void TearDown() override
    {
        // The screen goes first, while the session, the dialog hook and the clock it works with
        // still exist. Events it left in the queue are handled before those are taken away too.
        scherm.reset();
        QApplication::processEvents();
        KvlZetDialoogHaak(FVorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
        klok.reset();
    }
    void Maak(bool mag)
    {
        // The new screen is built before the assignment deletes the old one, so on a second call
        // both exist for a moment. A test that doesn't want that resets scherm itself first.
        scherm = std::make_unique<TFmxMarketing>(nullptr, &vorm, vlak, mag);
        scherm->Laad();
        QApplication::processEvents();
    }
    void Toon(const QString& naam)
    {
        // On a list that can't be typed in, Qt ignores a text that isn't among the items. A wrong
        // name therefore leaves the current view in place and only shows up in the checks that
        // follow.
        scherm->SchermKeuze()->setCurrentText(naam);
        QApplication::processEvents();
    }
    QStringList Knoppen() const
    {
        QStringList uit;
        for (auto* b : scherm->Balk()->findChildren<QPushButton*>())
            uit << b->text();
        return uit;
    }
    static std::vector<QStringList> Rijen(TKvlGrid* g, QStringList* totaal = nullptr)
    {
        QStringList koppen, t;
        std::vector<QStringList> rijen;
        // Inhoud fills the headings, the rows and the totals in one go. The totals are assigned
        // even when empty, so a caller that reuses its list doesn't keep the totals of an earlier
        // load.
        g->Inhoud(koppen, rijen, t);
        if (totaal)
            *totaal = t;
        return rijen;
    }
    void Open(TKvlGrid* g, int id)
    {
        // Selects the row by its id, not by its position, and then presses Return on the inner
        // grid widget, so the detail opens along the same path as from the keyboard.
        g->Kies(id);
        QTest::keyClick(g->Grid(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // The texts of the open detail: labels and the titles of rows, in order.
    QStringList Detail() const
    {
        QStringList uit;
        for (auto* l : scherm->LijstDetail()->Detail()->Inhoud()->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                uit << l->text();
        return uit;
    }
    void DetailTik(const QString& tekst)
    {
        // Looks the button up again at each call, because a click may rebuild the detail and
        // replace its buttons.
        for (auto* k : scherm->LijstDetail()->Detail()->Inhoud()->findChildren<TKvlKnopVlak*>())
            if (k->Tekst() == tekst) {
                QTest::mouseClick(k, Qt::LeftButton);
                QApplication::processEvents();
                // Leaves the loop straight after the click: the remaining pointers in the list may
                // belong to buttons that the click has just removed.
                return;
            }
        // FAIL marks the test as failed but only leaves this helper; the calling test runs on. It
        // also requires a function that returns void.
        FAIL() << "geen knop " << tekst.toStdString();
    }
    // Replaces the segment reply with n customers numbered from 1, so "Klant 300" is the
    // three-hundredth. Called after the detail was opened it still counts, since the screen asks
    // for the recipients when a button is pressed.
    void Ontvangers(int n)
    {
        QJsonArray a;
        for (int i = 1; i <= n; ++i)
            a.append(QJsonObject{{u"KlantId"_qs, i}, {u"Naam"_qs, QStringLiteral("Klant %1").arg(i)},
                                 {u"Email"_qs, QStringLiteral("k%1@x.nl").arg(i)}, {u"Reden"_qs, QString()}});
        server.Antwoord(u"GET"_qs, u"marketing/SegmentOntvangers"_qs,
                        TNepAntwoord::Waarde(QJsonDocument(a).toJson(QJsonDocument::Compact)));
    }
    size_t Aantal(const QString& methode, const QString& pad) const
    {
        size_t n = 0;
        // Compares only the end of the path, so the base address doesn't matter. It counts from
        // the start of the test or from the last WisVerzoeken.
        for (const auto& v : server.Verzoeken())
            if (v.Methode == methode && v.Pad.endsWith(pad))
                ++n;
        return n;
    }

    std::unique_ptr<TVasteKlok> klok;
    QTemporaryDir map;
    TNepServer server;
    QWidget vorm;
    QWidget* vlak = nullptr;
    // Declared after vorm, server and map, so it is destroyed before them even if TearDown didn't
    // get to reset it.
    std::unique_ptr<TFmxMarketing> scherm;
    QStringList meldingen;
    // The answer to each dialog, yes unless a test changes it. It has no effect on plain messages
    // beyond closing them.
    bool ja = true;

private:
    KvlDialoogHaak FVorigeHaak;
};

} // namespace

TEST_F(MarketingTest, ZonderInstellingenRechtGeenMailingsEnGeenKnoppen)
{
    Maak(false);
    QStringList namen;
    for (int i = 0; i < scherm->SchermKeuze()->count(); ++i)
        namen << scherm->SchermKeuze()->itemText(i);
    EXPECT_EQ(namen, (QStringList{u"Resultaten"_qs, u"Berichten"_qs}));
    EXPECT_EQ(Knoppen(), (QStringList{u"Openen"_qs, u"Vernieuwen"_qs}));
    // Removes the first screen before the second is built, so that only the one with the right is
    // in the window.
    scherm.reset();
    Maak(true);
    EXPECT_EQ(scherm->SchermKeuze()->count(), 3);
    EXPECT_EQ(Knoppen(), (QStringList{u"Openen"_qs, u"Vernieuwen"_qs, u"Automatische berichten..."_qs,
                                      u"Nu verwerken"_qs}));
}

TEST_F(MarketingTest, ResultatenMetAandeelEnTotaalZonderAfmeldingen)
{
    Maak(true);
    QStringList totaal;
    // The unsubscriptions row shows only its number sent; failures, returns and share stay blank.
    // Verjaardag has zeros but no share, as there is nothing to divide by. One of eight returned
    // is 12.5%, shown as 12%.
    const std::vector<QStringList> verwacht = {
        {u"Na het bezoek"_qs, u"8"_qs, u"1"_qs, u"3"_qs, u"38%"_qs, QString()},
        {u"Afmeldingen"_qs, u"4"_qs, QString(), QString(), QString(), u"afmeldingen"_qs},
        {u"Verjaardag"_qs, u"0"_qs, u"0"_qs, u"0"_qs, QString(), QString()},
        {u"Lang niet geweest"_qs, u"8"_qs, u"0"_qs, u"1"_qs, u"12%"_qs, QString()},
    };
    EXPECT_EQ(Rijen(scherm->GridRes(), &totaal), verwacht);
    // The 4 unsubscriptions are left out: 8 + 0 + 8 is 16 sent, 1 failed, 3 + 0 + 1 is 4 returned,
    // and 4 of 16 is 25%.
    EXPECT_EQ(totaal, (QStringList{u"Samen"_qs, u"16"_qs, u"1"_qs, u"4"_qs, u"25%"_qs, QString()}));
    TKvlCelOpmaak rood, gewoon;
    // Calls the formatting directly with a row id and a column. Rows are numbered from 1 here, so
    // 1 is the row with a failure and 4 one without; column 2 holds the failures. A colour of 0
    // means that nothing was set.
    scherm->GridRes()->OnOpmaak(1, 2, rood);
    scherm->GridRes()->OnOpmaak(4, 2, gewoon);
    EXPECT_EQ(rood.Tekstkleur, 0xFF800000u);
    EXPECT_EQ(gewoon.Tekstkleur, 0u);
    const TOpgenomenVerzoek v = server.Laatste();
    EXPECT_TRUE(v.QueryWaarde(u"Van"_qs).startsWith(u"2026-02-08")) << v.RuwPad.toStdString();
    EXPECT_TRUE(v.QueryWaarde(u"Tot"_qs).startsWith(u"2026-03-10")) << v.RuwPad.toStdString();

    // Only unsubscriptions: no totals row.
    server.Antwoord(u"GET"_qs, u"marketing/Resultaten"_qs,
                    TNepAntwoord::Waarde(R"([{"Soort":"afmelding","Titel":"Afmeldingen","Verzonden":4,"Mislukt":0,"Teruggekomen":0}])"));
    scherm->Laad();
    Rijen(scherm->GridRes(), &totaal);
    EXPECT_TRUE(totaal.isEmpty());
    // An empty period and a failed request both leave an empty grid, so the text in the info label
    // is what tells the user which of the two it is.
    server.Antwoord(u"GET"_qs, u"marketing/Resultaten"_qs, TNepAntwoord::Waarde("[]"));
    scherm->Laad();
    EXPECT_EQ(scherm->GridRes()->InfoLabel()->text(), u"Er zijn in deze periode geen berichten verstuurd.");
    server.Antwoord(u"GET"_qs, u"marketing/Resultaten"_qs, TNepAntwoord::Fout(500, u"Fout"_qs, u"Stuk"_qs));
    scherm->Laad();
    EXPECT_TRUE(Rijen(scherm->GridRes()).empty());
    EXPECT_TRUE(scherm->GridRes()->InfoLabel()->text().startsWith(u"Ophalen is niet gelukt: "));
    // The connection is asked about at load time. The server would still answer with an error
    // here, yet the text is the offline one, so this check comes before the result of a request.
    scherm->OpOnline = [] { return false; };
    scherm->Laad();
    EXPECT_EQ(scherm->GridRes()->InfoLabel()->text(), u"Marketing is alleen met verbinding te bekijken.");
}

TEST_F(MarketingTest, DeKoppenVanResultatenEnMailingsPassen)
{
    Maak(true);
    EXPECT_EQ(AfgekapteKoppen(scherm->GridRes()), QStringList());
    Toon(u"Mailings"_qs);
    EXPECT_EQ(AfgekapteKoppen(scherm->GridMail()), QStringList());
}

TEST_F(MarketingTest, MailingsMetKleurenEnDetail)
{
    Maak(true);
    Toon(u"Mailings"_qs);
    // Period and search don't apply to the list of mailings, so both fields are switched off in
    // this view.
    EXPECT_FALSE(scherm->PeriodeLijst()->isEnabled());
    EXPECT_FALSE(scherm->Zoek()->isEnabled());
    const auto rijen = Rijen(scherm->GridMail());
    ASSERT_EQ(rijen.size(), 3u);
    // The codes of the server are turned into words: "groep" and "bezig" appear as readable text.
    // An empty name stays an empty cell, and the subject stands in its own column.
    EXPECT_EQ(rijen[1], (QStringList{QString(), u"Nieuw adres"_qs, u"Klanten van een groep"_qs, u"wordt verstuurd"_qs,
                                     u"01-03-2026"_qs, u"02-03-2026"_qs, u"120"_qs, u"40"_qs, u"2"_qs}));
    EXPECT_EQ(rijen[0].value(8), QString());
    const struct {
        int id;
        TAlphaColor tekst, achter;
    } kleuren[] = {{7, 0xFF800080, 0}, {8, 0, 0xFFFFEECC}, {9, 0, 0xFFD9F2D9}};
    // Column 3 is the status. A concept gets only a text colour, the other two only a background;
    // the side that isn't set stays 0.
    for (const auto& k : kleuren) {
        TKvlCelOpmaak o;
        scherm->GridMail()->OnOpmaak(k.id, 3, o);
        EXPECT_EQ(o.Tekstkleur, k.tekst) << k.id;
        EXPECT_EQ(o.Achtergrond, k.achter) << k.id;
    }

    Open(scherm->GridMail(), 8);
    ASSERT_TRUE(scherm->LijstDetail()->DetailOpen());
    QStringList d = Detail();
    // The labels come in the order in which the detail holds them, so the first two are the title
    // and the status. Putting another label above them would break these checks.
    EXPECT_EQ(d.value(0), u"Nieuw adres");
    EXPECT_EQ(d.value(1), u"wordt verstuurd");
    EXPECT_TRUE(d.contains(u"Klanten van een groep (Diabetes)"_qs));
    EXPECT_TRUE(d.contains(u"Mislukt"_qs));
    EXPECT_TRUE(d.contains(u"02-03-2026 09:30"_qs));
    EXPECT_FALSE(d.contains(u"Versturen"_qs));
    // Terug returns true when it had a detail to close and false when there was nothing left to
    // close.
    EXPECT_TRUE(scherm->Terug());
    EXPECT_FALSE(scherm->LijstDetail()->DetailOpen());
    EXPECT_FALSE(scherm->Terug());

    Open(scherm->GridMail(), 7);
    d = Detail();
    EXPECT_TRUE(d.contains(u"Versturen"_qs));
    EXPECT_TRUE(d.contains(u"Wie krijgt hem?"_qs));
    EXPECT_FALSE(d.contains(u"Ontvangers"_qs));  // no counts before anything went out
}

// A subject with "%1" or "%2" is asked about as it is written.
TEST_F(MarketingTest, DeVraagNoemtHetOnderwerpZoalsHetIs)
{
    server.ZetEntiteiten(u"Mailing"_qs, {Mailing(7, "Voorjaar", "50%2 korting voor %1", "concept", 0, 0, 0)});
    Maak(true);
    Toon(u"Mailings"_qs);
    Open(scherm->GridMail(), 7);
    // The number of customers goes into the same sentence as the subject. Filled in with
    // successive arg calls, the "%2" or "%1" inside the subject could be taken for a place to
    // fill; the expected text shows them untouched.
    Ontvangers(3);
    ja = false;
    DetailTik(u"Versturen"_qs);
    EXPECT_EQ(meldingen, QStringList{u"Mailing \"50%2 korting voor %1\" nu versturen naar 3 klanten? Dit kan niet "
                                     u"ongedaan worden gemaakt."_qs});
}

TEST_F(MarketingTest, OntvangersTotDriehonderdEnVersturen)
{
    Maak(true);
    Toon(u"Mailings"_qs);
    Open(scherm->GridMail(), 7);
    Ontvangers(450);
    DetailTik(u"Wie krijgt hem?"_qs);
    QStringList d = Detail();
    // The heading gives the full number, but the list stops at 300 names and one closing line
    // reports the rest: 450 - 300 = 150.
    EXPECT_TRUE(d.contains(u"Ontvangers (450)"_qs));
    EXPECT_TRUE(d.contains(u"Klant 300"_qs));
    EXPECT_FALSE(d.contains(u"Klant 301"_qs));
    EXPECT_EQ(d.count(u"\u2026 en nog 150"_qs), 1);

    ja = false;
    DetailTik(u"Versturen"_qs);
    EXPECT_EQ(meldingen, QStringList{u"Mailing \"Klaar voor de zomer\" nu versturen naar 450 klanten? Dit kan niet "
                                     u"ongedaan worden gemaakt."_qs});
    // Answering no must stop before anything is sent, since a mailing can't be called back.
    EXPECT_EQ(Aantal(u"POST"_qs, u"marketing/VerstuurMailing"_qs), 0u);

    ja = true;
    meldingen.clear();
    server.Antwoord(u"POST"_qs, u"marketing/VerstuurMailing"_qs, TNepAntwoord::Waarde("\"\""));
    DetailTik(u"Versturen"_qs);
    ASSERT_EQ(Aantal(u"POST"_qs, u"marketing/VerstuurMailing"_qs), 1u);
    // After the POST the screen fetches the list of mailings again, so the POST is the last
    // request but one. The ASSERT above makes sure there is one to find.
    EXPECT_EQ(QJsonDocument::fromJson(server.Verzoeken().at(server.Aantal() - 2).Inhoud).object().value(u"MailingId").toInt(),
              7);
    EXPECT_EQ(meldingen.last(), u"De mailing wordt verstuurd.");
    EXPECT_FALSE(scherm->LijstDetail()->DetailOpen());
    EXPECT_TRUE(server.Laatste().Pad.endsWith(u"/Mailing"));  // the list reloaded

    // Nobody in the segment: no question at all.
    Open(scherm->GridMail(), 7);
    Ontvangers(0);
    meldingen.clear();
    DetailTik(u"Versturen"_qs);
    // With no recipients the message takes the place of the question, so exactly one text is
    // recorded.
    EXPECT_EQ(meldingen, QStringList{u"Er is niemand om deze mailing naar te sturen."_qs});
    DetailTik(u"Wie krijgt hem?"_qs);
    EXPECT_TRUE(Detail().contains(u"Niemand: geen klanten in deze groep met een e-mailadres."_qs));
}

// Sending through a link that loses answers: the server starts the mailing
// as it takes the request, so the mailing tells what a press did.
TEST_F(MarketingTest, EenVerlorenAntwoordVerstuurtDeMailingEenKeer)
{
    // Puts the leaking line between the client and the fake server by pointing the session at it.
    // Replies are still set on server, and server still records what reaches it.
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    // The mailing changes to "bezig" while the request is handled, before an answer exists. When
    // that answer is lost, a fresh look at the mailing still shows that the sending has started.
    server.Route(u"POST"_qs, u"marketing/VerstuurMailing"_qs, [this](const TOpgenomenVerzoek&) {
        server.ZetEntiteiten(u"Mailing"_qs, {Mailing(7, "Voorjaar", "Klaar voor de zomer", "bezig", 3, 0, 0),
                                             Mailing(8, "", "Nieuw adres", "bezig", 120, 40, 2),
                                             Mailing(9, "Kerst", "Fijne dagen", "verzonden", 80, 80, 0)});
        return TNepAntwoord::Waarde("\"\"");
    });
    const QString weg = u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."_qs;
    const QString vervolg = u" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is."_qs;
    // In the first case the server handles the request and only the answer is lost; in the second
    // the request never arrives. Both look alike to the client, yet both must end with exactly one
    // POST at the server.
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(int(lek));
        // The round before left mailing 7 on "bezig", so it is set back to a concept; otherwise
        // there would be no button to press.
        server.ZetEntiteiten(u"Mailing"_qs, {Mailing(7, "Voorjaar", "Klaar voor de zomer", "concept", 0, 0, 0),
                                             Mailing(8, "", "Nieuw adres", "bezig", 120, 40, 2),
                                             Mailing(9, "Kerst", "Fijne dagen", "verzonden", 80, 80, 0)});
        Maak(true);
        Toon(u"Mailings"_qs);
        Open(scherm->GridMail(), 7);
        Ontvangers(3);
        lijn.Verlies(u"POST"_qs, u"marketing/VerstuurMailing"_qs, lek);
        // Cleared after the screen has loaded and just before the click, so that the counts below
        // belong to this round alone.
        server.WisVerzoeken();
        meldingen.clear();
        DetailTik(u"Versturen"_qs);
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(Aantal(u"POST"_qs, u"marketing/VerstuurMailing"_qs), 0u);
            // Two texts: the question, and then the warning that the outcome is unknown. Only the
            // first press is lost, so the second one goes through.
            ASSERT_EQ(meldingen.size(), 2);
            EXPECT_EQ(meldingen.last(), weg + vervolg);
            ASSERT_TRUE(scherm->LijstDetail()->DetailOpen()) << "the mailing stays open";
            meldingen.clear();
            DetailTik(u"Versturen"_qs);
        }
        EXPECT_EQ(Aantal(u"POST"_qs, u"marketing/VerstuurMailing"_qs), 1u);
        // Again the question and the outcome. With a lost answer this takes a single press, and
        // the user sees no warning, because the status of the mailing settles it.
        ASSERT_EQ(meldingen.size(), 2);
        EXPECT_EQ(meldingen.last(), u"De mailing wordt verstuurd."_qs);
        EXPECT_FALSE(scherm->LijstDetail()->DetailOpen());
    }
}

TEST_F(MarketingTest, BerichtenZoekenMetEnterEnMislukteInRood)
{
    Maak(false);
    Toon(u"Berichten"_qs);
    EXPECT_TRUE(scherm->Zoek()->isEnabled());
    const auto rijen = Rijen(scherm->GridBer());
    ASSERT_EQ(rijen.size(), 2u);
    EXPECT_EQ(rijen[0].value(0), u"09-03-2026 14:05");
    // The failure is counted although the server writes "MISLUKT" in capitals, so the status is
    // compared without regard to case.
    EXPECT_EQ(scherm->GridBer()->InfoLabel()->text(), u"2 berichten, 1 mislukt. Dubbelklik voor de details.");
    TKvlCelOpmaak fout, goed;
    // Here the row id is the Id of the message and column 6 is the status: message 2 failed,
    // message 1 was sent.
    scherm->GridBer()->OnOpmaak(2, 6, fout);
    scherm->GridBer()->OnOpmaak(1, 6, goed);
    EXPECT_EQ(fout.Achtergrond, 0xFFFFD5D5u);
    EXPECT_EQ(fout.Tekstkleur, 0xFF800000u);
    EXPECT_EQ(goed.Achtergrond, 0u);

    server.WisVerzoeken();
    QTest::keyClicks(scherm->Zoek(), u"  piet "_qs);
    // Typing alone sends nothing; only Enter starts the search, and the spaces around the text are
    // taken off first.
    EXPECT_EQ(server.Aantal(), 0u);
    QTest::keyClick(scherm->Zoek(), Qt::Key_Return);
    ASSERT_EQ(server.Aantal(), 1u);
    EXPECT_EQ(server.Laatste().QueryWaarde(u"Zoek"_qs), u"piet");

    Open(scherm->GridBer(), 2);
    const QStringList d = Detail();
    EXPECT_EQ(d.value(0), u"Piet");
    EXPECT_TRUE(d.contains(u"MISLUKT"_qs));
}

TEST_F(MarketingTest, EenBerichtZonderVerzendmomentToontGeenDatum)
{
    // not sent yet: the server writes its zero date
    server.Antwoord(u"GET"_qs, u"marketing/Logboek"_qs, TNepAntwoord::Waarde(R"([
            {"Id":5,"KlantId":3,"KlantNaam":"Jan","Soort":"bezoek","Kanaal":"mail","Ontvanger":"jan@x.nl",
             "Onderwerp":"Bedankt","Verzonden":"1899-12-30T00:00:00","Status":"wachtrij","Fout":null,"MailingId":0}])"));
    Maak(false);
    Toon(u"Berichten"_qs);
    const auto rijen = Rijen(scherm->GridBer());
    ASSERT_EQ(rijen.size(), 1u);
    // The cell stays empty instead of showing a date in 1899, and the detail must do the same.
    EXPECT_EQ(rijen[0].value(0), QString());
    Open(scherm->GridBer(), 5);
    const QStringList d = Detail();
    EXPECT_TRUE(d.contains(u"wachtrij"_qs));
    // Joining the labels lets one search cover the whole detail, also where the year is only part
    // of a longer text.
    EXPECT_FALSE(d.join(u'\n').contains(u"1899"_qs));
}

TEST_F(MarketingTest, NuVerwerkenVraagtEerst)
{
    Maak(true);
    server.Antwoord(u"POST"_qs, u"marketing/NuVerwerken"_qs, TNepAntwoord::Waarde("\"12 berichten verstuurd.\""));
    ja = false;
    // If no button has this text the loop does nothing. The count of one POST further down is what
    // would reveal that.
    for (auto* b : scherm->Balk()->findChildren<QPushButton*>())
        if (b->text() == u"Nu verwerken")
            QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(Aantal(u"POST"_qs, u"marketing/NuVerwerken"_qs), 0u);
    ja = true;
    for (auto* b : scherm->Balk()->findChildren<QPushButton*>())
        if (b->text() == u"Nu verwerken")
            QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(Aantal(u"POST"_qs, u"marketing/NuVerwerken"_qs), 1u);
    // The screen shows the text from the server's answer as it came, so the number of messages is
    // not worked out on the client.
    EXPECT_EQ(meldingen.last(), u"12 berichten verstuurd.");
}
