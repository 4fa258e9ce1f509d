// The roster screen and its day dialog against the fake server: the clock
// on Tuesday 3 March 2026, the logged-in user employee 3.
#include "AgendaOmgeving.h"
#include "KeuzeBladProef.h"
#include "LekkeLijn.h"
#include "MuisGebaren.h"
#include "Wachten.h"
#include "uFmxRooster.h"
#include "uKvlGrid.h"
#include "uKvlVenster.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimeEdit>
#include <deque>

namespace {

// Seven days from the asked Monday: Tuesday deviates with a note, Saturday
// and Sunday free.
QByteArray Week(const QDate& maandag, int mw)
{
    // Screen tests compare against these literal values, so a changed time or minute count also
    // changes the expected rows and totals further down.
    QJsonArray dagen;
    for (int i = 0; i < 7; ++i) {
        // Counts on from the Monday the request asked for, so index 1 is the Tuesday of whatever
        // week is shown, not one fixed date.
        const QDate d = maandag.addDays(i);
        const bool werk = i < 5;
        // Field names follow the JSON the screen reads. 450 minutes matches the two work blocks,
        // 3:30 plus 4:00, and shows up as "7:30 u". An Online of "-" stands for not bookable
        // online, an empty one for the same as the work times.
        dagen.append(QJsonObject{{QStringLiteral("MedewerkerId"), mw},
                                 {QStringLiteral("MedewerkerNaam"), QStringLiteral("x")},
                                 {QStringLiteral("Datum"), d.toString(Qt::ISODate) + QStringLiteral("T00:00:00")},
                                 {QStringLiteral("Werk"), werk ? QStringLiteral("09:00-12:30;13:00-17:00") : QString()},
                                 {QStringLiteral("Online"), i == 1 ? QStringLiteral("-") : QString()},
                                 {QStringLiteral("OnlineBlokken"), QString()},
                                 {QStringLiteral("Pauze"), werk ? QStringLiteral("12:30-13:00") : QString()},
                                 {QStringLiteral("Afwijkend"), i == 1},
                                 {QStringLiteral("Opmerking"), i == 1 ? QStringLiteral("cursus") : QString()},
                                 {QStringLiteral("WerkMinuten"), werk ? 450 : 0},
                                 {QStringLiteral("AfwezigMinuten"), 0},
                                 {QStringLiteral("Afwezigheid"), QString()}});
    }
    return QJsonDocument(dagen).toJson(QJsonDocument::Compact);
}

// Builds one absence as the fake server stores it. The end is exclusive: a whole day on 3 March
// runs from 2026-03-03T00:00:00 to 2026-03-04T00:00:00.
QJsonObject Blok(int id, int mw, const char* van, const char* tot, const char* soort, const char* reden)
{
    QJsonObject o{{QStringLiteral("Id"), id},
                  {QStringLiteral("StartTijd"), U8(van)},
                  {QStringLiteral("EindTijd"), U8(tot)},
                  {QStringLiteral("Soort"), U8(soort)},
                  {QStringLiteral("Reden"), U8(reden)}};
    // Employee 0 leaves the reference out altogether, which makes the absence count for the whole
    // practice; the dialog then adds "(hele praktijk)" to its line.
    if (mw)
        o.insert(QStringLiteral("Medewerker@xdata.ref"), QStringLiteral("Medewerker(%1)").arg(mw));
    return o;
}

// Fixture that puts a fresh roster screen on the shared form, with routes for the week, for saving
// and for restoring, and a hook that answers dialogs. Tests act through buttons and fields found
// by their text, then check the requests the fake server recorded, the stored absences and the
// collected dialog texts.
class RoosterScherm : public AgendaTest {
protected:
    void SetUp() override
    {
        AgendaTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before its members are used.
        if (HasFatalFailure())
            return;
        // Answers each dialog at once, so no test waits for a user. Notices go to meldingen, all
        // other kinds to vragen, which lets a test check that something was told but not asked, or
        // the reverse.
        KvlZetDialoogHaak([this](const KvlDialoog& d) {
            (d.soort == KvlDialoog::Soort::Melding ? meldingen : vragen) << d.tekst;
            bool ja = true;
            // Without a prepared answer the reply is yes. A notice uses up an entry too, so a test
            // fills the queue right before the question it is meant for.
            if (!antwoorden.empty()) {
                ja = antwoorden.front();
                antwoorden.pop_front();
            }
            return KvlDialoogAntwoord{ja, {}};
        });
        // The flag is read when a request comes in, so a test can let the first loads succeed and
        // a later one fail without setting a new route.
        server.Route(QStringLiteral("GET"), QStringLiteral("rooster/WeekRooster"), [this](const TOpgenomenVerzoek& v) {
            if (weekFout)
                return TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Rooster onbereikbaar"));
            // The first ten characters are the date; a time part behind it would make the ISO date
            // parse fail.
            const QDate ma = QDate::fromString(v.QueryWaarde(QStringLiteral("Maandag")).left(10), Qt::ISODate);
            return TNepAntwoord::Waarde(Week(ma, v.QueryWaarde(QStringLiteral("MedewerkerId")).toInt()));
        });
        // zetFout picks between a refusal with a server message and an empty success, again per
        // request.
        server.Route(QStringLiteral("POST"), QStringLiteral("rooster/ZetRooster"), [this](const TOpgenomenVerzoek&) {
            return zetFout ? TNepAntwoord::Fout(400, QStringLiteral("Fout"), QStringLiteral("Overlapt met pauze"))
                           : TNepAntwoord::Leeg(204);
        });
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("rooster/HerstelRooster"), TNepAntwoord::Leeg(204));
        // Five blocks around Tuesday 3 March: 71 is one hour, 72 is practice-wide over three days,
        // 73 belongs to another employee, 74 lasts 24 hours and a minute, and 75 lasts exactly 24
        // hours across midnight. The last two lie on either side of the limit for calling an
        // absence several days.
        server.ZetEntiteiten(
            QStringLiteral("Blokkade"),
            {Blok(71, 3, "2026-03-03T10:00:00", "2026-03-03T11:00:00", "ziek", "tandarts"),
             Blok(72, 0, "2026-03-02T00:00:00", "2026-03-05T00:00:00", "vrij", "carnaval"),
             Blok(73, 4, "2026-03-03T00:00:00", "2026-03-04T00:00:00", "vrij", "Bert vrij"),
             Blok(74, 3, "2026-03-03T13:00:00", "2026-03-04T13:01:00", "overig", "dag"),
             Blok(75, 3, "2026-03-02T12:00:00", "2026-03-03T12:00:00", "overig", "wissel")});
        NieuwRooster();
        // Drops whatever was requested during set-up, so the request counts in the tests start at
        // zero.
        server.WisVerzoeken();
    }
    void TearDown() override
    {
        // The screen was built on vorm, so it goes before the base fixture cleans up.
        rooster.reset();
        AgendaTest::TearDown();
    }
    void NieuwRooster()
    {
        // Destroys the old screen before the new one is built. With the assignment alone, the new
        // screen would be constructed while the widgets of the old one were still in vorm, and
        // lookups by button text could hit the wrong one.
        rooster.reset();
        rooster = std::make_unique<TFmxRooster>(nullptr, vorm.get(), vorm.get());
        // BalkKnop skips hidden buttons, so the list parts have to be shown before a test can
        // press anything.
        for (auto* w : vorm->findChildren<TKvlLijstDetail*>())
            w->show();
    }
    // Logs in with the given role and employee number through the real session. The ASSERT inside
    // ends only this helper, not the test that calls it.
    void LogIn(const char* rol, int medewerker)
    {
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                        TNepAntwoord::Json(200, QStringLiteral(R"({"Token":"tok","VolledigeNaam":"X","Rol":"%1",)"
                                                               R"("MedewerkerId":%2,"MfaStap":"","MfaTicket":""})")
                                                    .arg(U8(rol))
                                                    .arg(medewerker)
                                                    .toUtf8()));
        ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("x"), QStringLiteral("geheim")));
        // The login request itself must not show up in the counts of the test.
        server.WisVerzoeken();
    }
    // Returns the cell texts of a grid row, counted from 0 = Monday. Grid()->Kies counts from 1,
    // so the same day has a different number there.
    QStringList Rij(int i) const
    {
        QStringList koppen, totaal;
        std::vector<QStringList> rijen;
        rooster->Grid()->Inhoud(koppen, rijen, totaal);
        // A row that does not exist gives an empty list, so a comparison fails with a readable
        // difference instead of reading past the end. A negative i turns into a huge size_t and
        // ends up here too.
        return size_t(i) < rijen.size() ? rijen[size_t(i)] : QStringList();
    }
    QStringList Totaal() const
    {
        QStringList koppen, totaal;
        std::vector<QStringList> rijen;
        rooster->Grid()->Inhoud(koppen, rijen, totaal);
        return totaal;
    }
    // Finds a visible button anywhere on the form by its exact text. A miss is recorded as a test
    // failure and gives nullptr, while the callers click on the result directly, so the text has
    // to match to the letter.
    QPushButton* BalkKnop(const QString& tekst) const
    {
        for (auto* k : vorm->findChildren<QPushButton*>())
            if (k->text() == tekst && k->isVisible())
                return k;
        ADD_FAILURE() << "no button " << tekst.toStdString();
        return nullptr;
    }
    // Gives the dialog that is open now, or nullptr. Closed windows can still be children of the
    // form, hence the test on Gesloten; waiting for a dialog to close relies on it.
    TKvlVenster* Venster() const
    {
        for (auto* v : vorm->findChildren<TKvlVenster*>())
            if (!v->Gesloten())
                return v;
        return nullptr;
    }
    // Finds a field of type T in the open dialog: the first one without a caption, otherwise the
    // one closest below a label with that text. Gives nullptr when there is no dialog or no match.
    template <class T> T* In(const QString& kop = {}) const
    {
        TKvlVenster* v = Venster();
        if (!v)
            return nullptr;
        // With a caption, a label counts only if it has the same parent as the field. That keeps
        // out the line edit inside a QTimeEdit, whose parent is the time edit itself.
        const auto alle = v->Kaart()->findChildren<T*>();
        if (kop.isEmpty())
            return alle.value(0);
        // The field right under its caption.
        T* beste = nullptr;
        // Starts above any real distance, so the first match is taken. With a caption at y 10 and
        // fields at 30 and 90, the distances are 20 and 80 and the field at 30 wins.
        int afstand = 1 << 30;
        for (T* c : alle)
            for (auto* l : c->parentWidget()->template findChildren<TKvlLabel*>(Qt::FindDirectChildrenOnly))
                if (l->text() == kop && c->y() > l->y() && c->y() - l->y() < afstand) {
                    // Only the vertical distance counts. At equal distance the field found first
                    // stays, because the comparison is strict.
                    afstand = c->y() - l->y();
                    beste = c;
                }
        return beste;
    }
    // Needs an open dialog, because Venster() is used without a check; callers first assert that
    // there is one.
    QCheckBox* Vinkje(const QString& tekst) const
    {
        for (auto* c : Venster()->Kaart()->findChildren<QCheckBox*>())
            if (c->text() == tekst)
                return c;
        return nullptr;
    }
    // Gives nullptr without a failure when the button is missing, unlike BalkKnop, because one
    // test checks that a day without deviation has no restore button.
    QPushButton* VensterKnop(const QString& tekst) const
    {
        TKvlVenster* v = Venster();
        if (!v)
            return nullptr;
        for (auto* k : v->Kaart()->findChildren<QPushButton*>())
            if (k->text() == tekst)
                return k;
        return nullptr;
    }
    // The texts of the absence list in the order shown. No dialog or no list gives an empty
    // result, since lb is tested in the loop condition.
    QStringList Regels() const
    {
        QStringList uit;
        auto* lb = In<QListWidget>();
        for (int i = 0; lb && i < lb->count(); ++i)
            uit << lb->item(i)->text();
        return uit;
    }
    // Opens the day of row i (0 = Monday) with "Dag wijzigen...".
    void OpenDag(int i)
    {
        // Kies counts rows from 1, so Tuesday, i = 1, becomes row 2.
        rooster->Grid()->Kies(i + 1);
        BalkKnop(QStringLiteral("Dag wijzigen..."))->click();
        // The wait ends by itself if no dialog comes, as in the test without the right, so callers
        // check Venster() afterwards.
        KvlWachtTot([this] { return Venster() != nullptr; });
    }

    std::unique_ptr<TFmxRooster> rooster;
    // Texts of the dialogs that asked something; the notices are collected in meldingen.
    QStringList vragen;
    // Prepared replies, used from the front, one per dialog; when empty the reply is yes.
    std::deque<bool> antwoorden;
    // Makes the week request fail with a 500 for as long as it is set.
    bool weekFout = false;
    // Makes saving a day fail with a 400 for as long as it is set.
    bool zetFout = false;
};

TEST_F(RoosterScherm, ChoosesTheOwnEmployeeElseTheFirstByName)
{
    struct Geval {
        int eigen;
        const char* verwacht;
        const char* naam;
    };
    // Employee 5 exists and gets her own roster. Number 9 is not in the list and 0 means no
    // employee, so both fall back to Ans de Vries, number 3.
    for (const Geval g : {Geval{5, "5", "Carla Kok"}, Geval{9, "3", "Ans de Vries"}, Geval{0, "3", "Ans de Vries"}}) {
        // A fresh screen per case, so the employee chosen in the previous round cannot carry over.
        NieuwRooster();
        LogIn("admin", g.eigen);
        rooster->Laad();
        const auto v = Naar("rooster/WeekRooster");
        ASSERT_EQ(v.size(), 1u) << g.eigen;
        EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("MedewerkerId")), U8(g.verwacht));
        // The clock stands on Tuesday 3 March, so the Monday asked for is the day before.
        EXPECT_EQ(v[0].QueryWaarde(QStringLiteral("Maandag")), QStringLiteral("2026-03-02"));
        EXPECT_EQ(static_cast<QPushButton*>(rooster->MedKnop())->text(), U8(g.naam));
        EXPECT_EQ(rooster->Grid()->InfoLabel()->text(),
                  QStringLiteral("Week 10 (02-03-2026 t/m 08-03-2026) - %1. Dubbelklik op een dag om rooster of "
                                 "afwezigheid aan te passen.")
                      .arg(U8(g.naam)));
    }
    // Checked on the screen of the last case. The "-" from the server has become "niet online" and
    // 450 minutes "7:30 u".
    EXPECT_EQ(Rij(1).join(u'|'),
              QStringLiteral("dinsdag|03-03-2026|09:00-12:30, 13:00-17:00|12:30-13:00|niet online||7:30 u||Afwijkend|cursus"));
    // A day without work times reads "vrij", and its 0 minutes leave the hours cell empty.
    EXPECT_EQ(Rij(5).join(u'|'), QStringLiteral("zaterdag|07-03-2026|vrij|||||||"));
    // Five working days of 450 minutes are 2250 minutes, which is 37:30.
    EXPECT_EQ(Totaal().join(u'|'), QStringLiteral("Week 10||||||37:30 u|||"));
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'\n').toStdString();
}

TEST_F(RoosterScherm, WeekOffsetSurvivesAnotherEmployeeAndAFailureKeepsTheWeekInTheInfo)
{
    rooster->Laad();
    // Three weeks back from Monday 2 March is Monday 9 February, the date expected after the
    // change of employee.
    for (int i = 0; i < 3; ++i)
        BalkKnop(QStringLiteral("<"))->click();
    BalkKnop(QStringLiteral("Ans de Vries"))->click();
    ASSERT_TRUE(KiesNummerInBlad(*vorm, 1)); // Bert Bos
    // Five requests: the first load, three for the week button and one for the new employee.
    KvlWachtTot([this] { return Naar("rooster/WeekRooster").size() >= 5; });
    auto v = Naar("rooster/WeekRooster");
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v.back().QueryWaarde(QStringLiteral("Maandag")), QStringLiteral("2026-02-09"));
    EXPECT_EQ(v.back().QueryWaarde(QStringLiteral("MedewerkerId")), QStringLiteral("4"));
    EXPECT_EQ(Rij(0).value(1), QStringLiteral("09-02-2026"));

    // From here the week request fails while the screen goes back to the current week.
    weekFout = true;
    BalkKnop(QStringLiteral("Deze week"))->click();
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("Rooster onbereikbaar")));
    // The old rows and totals must go. Otherwise the days of February would stand under an info
    // line that already says week 10.
    EXPECT_EQ(rooster->Grid()->Aantal(), 0);
    EXPECT_TRUE(Totaal().join(QString()).isEmpty());
    EXPECT_TRUE(rooster->Grid()->InfoLabel()->text().startsWith(
        QStringLiteral("Week 10 (02-03-2026 t/m 08-03-2026) - Bert Bos. ")));

    // Offline: nothing is asked, the employee stays.
    meldingen.clear();
    server.WisVerzoeken();
    // The screen asks this callback whether there is a connection, so offline can be played
    // without stopping the server.
    rooster->OpOnline = [] { return false; };
    rooster->Laad();
    BalkKnop(QStringLiteral("Bert Bos"))->click();
    EXPECT_EQ(rooster->Grid()->InfoLabel()->text(), QStringLiteral("Het rooster is alleen met verbinding te bekijken."));
    // Exactly one notice for two actions: Laad explains itself in the info line, while pressing
    // the employee button gives the message.
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Dit kan alleen met verbinding.")});
    EXPECT_TRUE(server.Verzoeken().empty());
}

TEST_F(RoosterScherm, WithoutTheRightNoDayOpens)
{
    LogIn("gast", 3);
    rooster->Laad();
    EXPECT_TRUE(rooster->Grid()->InfoLabel()->text().endsWith(
        QStringLiteral("Het rooster wijzigen kan alleen met het recht Rooster.")));
    // Calls the grid's open callback directly, so this way to a day is covered next to the button.
    // Both must leave the dialog closed, and together they give one notice.
    rooster->Grid()->OnOpen(2);
    EXPECT_EQ(Venster(), nullptr);
    OpenDag(1);
    EXPECT_EQ(Venster(), nullptr);
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Het rooster wijzigen kan alleen met het recht Rooster.")});
    // The refusal comes before the absences of the day are fetched.
    EXPECT_TRUE(Naar("Blokkade").empty());
}

TEST_F(RoosterScherm, SavingSendsNormalisedTimesAndReloadsOnceOnClose)
{
    rooster->Laad();
    OpenDag(1);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Venster()->Titel()->text(), U8("Ans de Vries – dinsdag 03-03-2026"));
    auto* werk = In<QLineEdit>(QStringLiteral("Werktijden"));
    ASSERT_NE(werk, nullptr);
    // The server separates blocks with a bare semicolon; the field shows a space after it.
    EXPECT_EQ(werk->text(), QStringLiteral("09:00-12:30; 13:00-17:00"));
    EXPECT_EQ(In<QLineEdit>(QStringLiteral("Pauze"))->text(), QStringLiteral("12:30-13:00"));
    // The "-" in Online ticks this box and leaves "Zelfde als werktijden" off.
    EXPECT_TRUE(Vinkje(QStringLiteral("Niet online boekbaar"))->isChecked());
    EXPECT_FALSE(Vinkje(QStringLiteral("Zelfde als werktijden"))->isChecked());
    EXPECT_FALSE(Vinkje(QStringLiteral("Geen dienst"))->isChecked());
    auto* vast = In<QComboBox>(QStringLiteral("Geldt voor"));
    ASSERT_NE(vast, nullptr);
    EXPECT_EQ(vast->itemText(0), QStringLiteral("Alleen dinsdag 3 maart"));
    EXPECT_EQ(vast->itemText(1), QStringLiteral("Elke dinsdag (vast rooster)"));
    EXPECT_NE(VensterKnop(QStringLiteral("Terug naar vast rooster")), nullptr);

    // A bad time is refused and nothing is sent.
    werk->setText(QStringLiteral("9-17"));
    VensterKnop(QStringLiteral("Opslaan"))->click();
    EXPECT_EQ(meldingen.value(0),
              QStringLiteral("Vul geldige werktijden in (bv. 09:00-17:00), of vink \"Geen dienst\" aan."));
    // A server refusal keeps the dialog open.
    werk->setText(QStringLiteral("9:00-12:30, 13.00 - 17:00"));
    zetFout = true;
    VensterKnop(QStringLiteral("Opslaan"))->click();
    EXPECT_TRUE(meldingen.value(1).startsWith(QStringLiteral("Opslaan is niet gelukt: "))) << meldingen.value(1).toStdString();
    EXPECT_TRUE(meldingen.value(1).contains(QStringLiteral("Overlapt met pauze")));
    ASSERT_NE(Venster(), nullptr);
    // Still just the first load: a refused save must not refresh the week behind the dialog.
    EXPECT_EQ(Naar("rooster/WeekRooster").size(), 1u);

    zetFout = false;
    Vinkje(QStringLiteral("Niet online boekbaar"))->setChecked(false);
    Vinkje(QStringLiteral("Zelfde als werktijden"))->setChecked(true);
    // Spaces at both ends must disappear, while the one after the semicolon stays. The break text
    // is trimmed but not rewritten the way the work times are.
    In<QLineEdit>(QStringLiteral("Pauze"))->setText(QStringLiteral("  12:30-13:00; 15:00-15:15 "));
    In<QLineEdit>(QStringLiteral("Opmerking (alleen deze dag)"))->setText(QStringLiteral(" training "));
    // Index 1 is "Elke dinsdag (vast rooster)", which has to arrive as VastRooster = true.
    vast->setCurrentIndex(1);
    VensterKnop(QStringLiteral("Opslaan"))->click();
    // Waits for the closed dialog as well as the second load, because the reload belongs to the
    // closing.
    KvlWachtTot([this] { return Venster() == nullptr && Naar("rooster/WeekRooster").size() >= 2; });
    EXPECT_EQ(Venster(), nullptr);
    const auto zet = Naar("rooster/ZetRooster");
    ASSERT_EQ(zet.size(), 2u);
    const QJsonObject b = zet.back().Json();
    EXPECT_EQ(b.value(QStringLiteral("MedewerkerId")).toInt(), 3);
    EXPECT_EQ(b.value(QStringLiteral("Datum")).toString(), QStringLiteral("2026-03-03"));
    EXPECT_EQ(b.value(QStringLiteral("Werk")).toString(), QStringLiteral("09:00-12:30;13:00-17:00"));
    // Same as the work times is sent as an empty Online, not as a copy of the times.
    EXPECT_EQ(b.value(QStringLiteral("Online")).toString(), QString());
    EXPECT_EQ(b.value(QStringLiteral("Pauze")).toString(), QStringLiteral("12:30-13:00; 15:00-15:15"));
    EXPECT_EQ(b.value(QStringLiteral("Opmerking")).toString(), QStringLiteral("training"));
    EXPECT_TRUE(b.value(QStringLiteral("VastRooster")).toBool());
    EXPECT_EQ(Naar("rooster/WeekRooster").size(), 2u);

    // A day that does not deviate has no restore button; closing without
    // storing reloads nothing.
    OpenDag(0);
    EXPECT_EQ(VensterKnop(QStringLiteral("Terug naar vast rooster")), nullptr);
    VensterKnop(QStringLiteral("Sluiten"))->click();
    KvlWachtTot([this] { return Venster() == nullptr; });
    // Gives a wrongly queued reload the chance to run, so the unchanged count below means
    // something.
    QApplication::processEvents();
    EXPECT_EQ(Naar("rooster/WeekRooster").size(), 2u);

    // The fake week reports Tuesday as deviating whatever was saved, so the restore button is
    // there again.
    OpenDag(1);
    VensterKnop(QStringLiteral("Terug naar vast rooster"))->click();
    KvlWachtTot([this] { return Naar("rooster/WeekRooster").size() >= 3; });
    const auto herstel = Naar("rooster/HerstelRooster");
    ASSERT_EQ(herstel.size(), 1u);
    EXPECT_EQ(herstel[0].Json().value(QStringLiteral("MedewerkerId")).toInt(), 3);
    EXPECT_EQ(Naar("rooster/WeekRooster").size(), 3u);
}

// The check boxes of the day dialog show their whole caption inside the
// card, whatever the window's size: the Dutch texts are wider than the
// columns that hold them.
TEST_F(RoosterScherm, DayDialogShowsEveryCheckBoxWhole)
{
    // The first two sizes differ only in height, the third in both directions.
    const QSize maten[] = {{1400, 760}, {1400, 860}, {1920, 1080}};
    for (const QSize& maat : maten) {
        SCOPED_TRACE(maat.width());
        vorm->resize(maat);
        QApplication::processEvents();
        rooster->Laad();
        // Row 2 is Tuesday, as Kies counts from 1.
        rooster->Grid()->Kies(2);
        QTest::mouseClick(BalkKnop(QStringLiteral("Dag wijzigen...")), Qt::LeftButton);
        KvlWachtTot([this] { return Venster() != nullptr; });
        TKvlVenster* v = Venster();
        ASSERT_NE(v, nullptr);
        QWidget* kaart = v->Kaart();
        const auto vinkjes = kaart->findChildren<QCheckBox*>();
        // The four are "Niet online boekbaar", "Zelfde als werktijden", "Geen dienst" and "Hele
        // dag". A new check box in the dialog means raising this number.
        EXPECT_EQ(vinkjes.size(), 4);
        for (QCheckBox* c : vinkjes) {
            SCOPED_TRACE(c->text().toStdString());
            // The boxes may sit in nested widgets, so their position is first converted to
            // coordinates of the card.
            const QRect r(c->mapTo(kaart, QPoint(0, 0)), c->size());
            // The size hint covers the box and its whole text; any narrower and the caption is cut
            // off.
            EXPECT_GE(c->width(), c->sizeHint().width());
            // QRect::right() is the last pixel inside the rectangle: in a card 500 wide the
            // greatest valid value is 499.
            EXPECT_LE(r.right(), kaart->width() - 1);
        }
        QTest::mouseClick(VensterKnop(QStringLiteral("Sluiten")), Qt::LeftButton);
        KvlWachtTot([this] { return Venster() == nullptr; });
        // Stops here if the dialog is still open, since the next round would otherwise measure the
        // old one.
        ASSERT_EQ(Venster(), nullptr);
    }
}

// A whole-day absence on the day the clock changes is one calendar day: no
// span in its line and no question on delete; two days still ask.
TEST_F(RoosterScherm, AbsenceOnADaylightSavingDayCountsCalendarDays)
{
    // One clock change: the moment the screen believes it is, the day itself with its neighbours,
    // and the two list lines expected.
    struct Geval {
        QDateTime Nu;
        const char *Dag, *DagErna, *DagErvoor;
        const char16_t *Eendaags, *Tweedaags;
    };
    // 29 March has 23 hours and 25 October has 25. Counting hours against 24 would take the autumn
    // day for more than one day. The clock stands on the Wednesday before, so the Sunday is in the
    // week that loads.
    const Geval gevallen[] = {
        {QDateTime(QDate(2026, 3, 25), QTime(10, 0)), "2026-03-29T00:00:00", "2026-03-30T00:00:00",
         "2026-03-28T00:00:00", u"Hele dag   Vrij/Vakantie – lente", u"Hele dag   Ziek – griep   (28-03 t/m 29-03)"},
        {QDateTime(QDate(2026, 10, 21), QTime(10, 0)), "2026-10-25T00:00:00", "2026-10-26T00:00:00",
         "2026-10-24T00:00:00", u"Hele dag   Vrij/Vakantie – lente", u"Hele dag   Ziek – griep   (24-10 t/m 25-10)"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.Dag);
        klok->Zet(g.Nu);
        server.ZetEntiteiten(QStringLiteral("Blokkade"), {Blok(81, 3, g.Dag, g.DagErna, "vrij", "lente"),
                                                          Blok(82, 3, g.DagErvoor, g.DagErna, "ziek", "griep")});
        // Built after the clock and the blocks are set, so the screen starts in the week of this
        // case.
        NieuwRooster();
        rooster->Laad();
        OpenDag(6); // Sunday
        ASSERT_NE(Venster(), nullptr);
        // The two-day absence starts a day earlier and so comes first. Its end at midnight is
        // exclusive: an end of 30-03 00:00 is shown as "t/m 29-03".
        EXPECT_EQ(Regels(), (QStringList{QString::fromUtf16(g.Tweedaags), QString::fromUtf16(g.Eendaags)}));
        vragen.clear();
        In<QListWidget>()->setCurrentRow(1);
        VensterKnop(QStringLiteral("Afwezig verwijderen"))->click();
        // The one-day block goes without a question, also in October when it lasts 25 hours.
        EXPECT_TRUE(vragen.isEmpty()) << vragen.join(u'|').toStdString();
        EXPECT_TRUE(server.Entiteit(QStringLiteral("Blokkade"), 81).isEmpty());
        // The no is for the question about the two-day block, which is the only line left after
        // the first delete.
        antwoorden = {false};
        In<QListWidget>()->setCurrentRow(0);
        VensterKnop(QStringLiteral("Afwezig verwijderen"))->click();
        EXPECT_EQ(vragen,
                  QStringList{QStringLiteral("Deze afwezigheid duurt meerdere dagen en wordt in zijn geheel verwijderd. Doorgaan?")});
        // Answering no leaves the block on the server.
        EXPECT_FALSE(server.Entiteit(QStringLiteral("Blokkade"), 82).isEmpty());
        Venster()->Sluit();
        KvlWachtTot([this] { return Venster() == nullptr; });
    }
}

TEST_F(RoosterScherm, AbsencesAreListedAddedAndDeleted)
{
    rooster->Laad();
    OpenDag(1);
    ASSERT_NE(Venster(), nullptr);
    const auto blok = Naar("Blokkade");
    ASSERT_EQ(blok.size(), 1u);
    // Selects by overlap, not by start day: begun before the next midnight and ended after this
    // one. Block 72, from 2 to 5 March, therefore counts, while a block ending exactly at 00:00 on
    // 3 March would not.
    EXPECT_EQ(blok[0].QueryWaarde(QStringLiteral("$filter")),
              QStringLiteral("StartTijd lt 2026-03-04T00:00:00 and EindTijd gt 2026-03-03T00:00:00"));
    EXPECT_EQ(blok[0].QueryWaarde(QStringLiteral("$orderby")), QStringLiteral("StartTijd"));
    EXPECT_EQ(blok[0].QueryWaarde(QStringLiteral("$expand")), QStringLiteral("Medewerker"));
    // In order of start time. The filter names no employee, yet block 73 of employee 4 must stay
    // out. Block 75 lasts exactly 24 hours and gets no span; block 74, a minute longer, does.
    EXPECT_EQ(Regels(), (QStringList{U8("Hele dag   Vrij/Vakantie – carnaval   (hele praktijk)   (02-03 t/m 04-03)"),
                                     U8("12:00 - 12:00   Overig – wissel"), U8("10:00 - 11:00   Ziek – tandarts"),
                                     U8("13:00 - 13:01   Overig – dag   (03-03 t/m 04-03)")}));

    // No line chosen.
    VensterKnop(QStringLiteral("Afwezig verwijderen"))->click();
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Kies eerst een regel in de lijst met afwezigheid.")});

    // 24 hours and a minute asks first: no keeps it, yes deletes it.
    In<QListWidget>()->setCurrentRow(3);
    antwoorden = {false};
    VensterKnop(QStringLiteral("Afwezig verwijderen"))->click();
    ASSERT_EQ(vragen.size(), 1);
    EXPECT_EQ(vragen[0],
              QStringLiteral("Deze afwezigheid duurt meerdere dagen en wordt in zijn geheel verwijderd. Doorgaan?"));
    EXPECT_FALSE(server.Entiteit(QStringLiteral("Blokkade"), 74).isEmpty());
    // No answer is prepared this time, so the hook says yes and the same block is now deleted.
    In<QListWidget>()->setCurrentRow(3);
    VensterKnop(QStringLiteral("Afwezig verwijderen"))->click();
    EXPECT_EQ(vragen.size(), 2);
    EXPECT_TRUE(server.Entiteit(QStringLiteral("Blokkade"), 74).isEmpty());
    EXPECT_EQ(Regels().size(), 3);
    // Exactly 24 hours: no question.
    In<QListWidget>()->setCurrentRow(1);
    VensterKnop(QStringLiteral("Afwezig verwijderen"))->click();
    EXPECT_EQ(vragen.size(), 2);
    EXPECT_TRUE(server.Entiteit(QStringLiteral("Blokkade"), 75).isEmpty());
    // The practice-wide one goes for everyone.
    In<QListWidget>()->setCurrentRow(0);
    VensterKnop(QStringLiteral("Afwezig verwijderen"))->click();
    // The practice-wide block covers three days, so it does ask, which makes this the third
    // question.
    EXPECT_EQ(vragen.size(), 3);
    EXPECT_TRUE(server.Entiteit(QStringLiteral("Blokkade"), 72).isEmpty());
    EXPECT_EQ(Regels(), QStringList{U8("10:00 - 11:00   Ziek – tandarts")});

    // Whole day, kind "Ziek", reason emptied afterwards.
    Vinkje(QStringLiteral("Hele dag"))->setChecked(true);
    // Index 4 is the kind that comes back as "Ziek" in the list below.
    In<QComboBox>(QStringLiteral("Soort"))->setCurrentIndex(4);
    In<QLineEdit>(QStringLiteral("Reden"))->setText(QStringLiteral("griep"));
    // Clears the earlier reads and deletes, so what follows holds just the requests of this
    // addition.
    server.WisVerzoeken();
    VensterKnop(QStringLiteral("Afwezig toevoegen"))->click();
    std::vector<TOpgenomenVerzoek> post;
    // The absences are read again after storing, so the POST has to be picked out from the other
    // requests to the same address.
    for (const auto& v : Naar("Blokkade"))
        if (v.Methode == QStringLiteral("POST"))
            post.push_back(v);
    ASSERT_EQ(post.size(), 1u);
    const QJsonObject b = post[0].Json();
    // The first 19 characters run up to the seconds; anything after them, such as a time zone,
    // does not matter here.
    EXPECT_EQ(b.value(QStringLiteral("StartTijd")).toString().left(19), QStringLiteral("2026-03-03T00:00:00"));
    // A whole day ends at midnight of the next day, the same exclusive end as in the fixture data.
    EXPECT_EQ(b.value(QStringLiteral("EindTijd")).toString().left(19), QStringLiteral("2026-03-04T00:00:00"));
    EXPECT_EQ(b.value(QStringLiteral("Reden")).toString(), QStringLiteral("griep"));
    // After a success the reason is cleared for the next entry, but the whole-day choice stays as
    // it was.
    EXPECT_TRUE(In<QLineEdit>(QStringLiteral("Reden"))->text().isEmpty());
    EXPECT_TRUE(Vinkje(QStringLiteral("Hele dag"))->isChecked());
    EXPECT_TRUE(Regels().contains(U8("Hele dag   Ziek – griep")));

    // An end before the start: refused before anything is sent.
    Vinkje(QStringLiteral("Hele dag"))->setChecked(false);
    In<QTimeEdit>(QStringLiteral("Van"))->setTime(QTime(15, 0));
    In<QTimeEdit>(QStringLiteral("Tot"))->setTime(QTime(14, 0));
    server.WisVerzoeken();
    meldingen.clear();
    VensterKnop(QStringLiteral("Afwezig toevoegen"))->click();
    EXPECT_EQ(meldingen,
              QStringList{QStringLiteral("Toevoegen is niet gelukt: De eindtijd moet na de begintijd liggen.")});
    // No request at all, so the times are compared in the dialog and not by the server.
    EXPECT_TRUE(server.Verzoeken().empty());

    // Closing after stored changes gives one reload.
    ASSERT_EQ(Naar("rooster/WeekRooster").size(), 0u);
    VensterKnop(QStringLiteral("Sluiten"))->click();
    KvlWachtTot([this] { return Naar("rooster/WeekRooster").size() >= 1; });
    EXPECT_EQ(Naar("rooster/WeekRooster").size(), 1u);
}

// "Van" and "Tot" clicked in their hour and typed, as a user does: the
// absence is stored for the hours typed.
TEST_F(RoosterScherm, TypedTimesAreTheAbsenceStored)
{
    rooster->Laad();
    OpenDag(1);
    ASSERT_NE(Venster(), nullptr);
    Vinkje(QStringLiteral("Hele dag"))->setChecked(false);
    QTimeEdit* van = In<QTimeEdit>(QStringLiteral("Van"));
    QTimeEdit* tot = In<QTimeEdit>(QStringLiteral("Tot"));
    ASSERT_TRUE(van && tot);
    // The starting value matters: the typing below has to replace 09:00, not fill an empty field.
    ASSERT_EQ(van->time(), QTime(9, 0));
    // Clicks at character 1, inside the hour, so the typing starts in the hour section as it would
    // for a user.
    ASSERT_TRUE(KvlTestKlikOpTeken(van, 1));
    QTest::keyClicks(van, QStringLiteral("14:30"));
    ASSERT_TRUE(KvlTestKlikOpTeken(tot, 1));
    // Only the hour is typed; the minutes keep their 00, so 16:00 must be stored.
    QTest::keyClicks(tot, QStringLiteral("16"));
    In<QLineEdit>(QStringLiteral("Reden"))->setText(QStringLiteral("fysio"));
    server.WisVerzoeken();
    QTest::mouseClick(VensterKnop(QStringLiteral("Afwezig toevoegen")), Qt::LeftButton);
    std::vector<QJsonObject> post;
    for (const auto& v : Naar("Blokkade"))
        if (v.Methode == QStringLiteral("POST"))
            post.push_back(v.Json());
    // Prints the collected notices on failure, since a refused addition explains itself there.
    ASSERT_EQ(post.size(), 1u) << meldingen.join(u'|').toStdString();
    EXPECT_EQ(post[0].value(QStringLiteral("StartTijd")).toString().left(19), QStringLiteral("2026-03-03T14:30:00"));
    EXPECT_EQ(post[0].value(QStringLiteral("EindTijd")).toString().left(19), QStringLiteral("2026-03-03T16:00:00"));
}

// The dialog stays open after "Afwezig toevoegen": a second click that
// queued up while the server took 300 ms to answer the first stores nothing.
TEST_F(RoosterScherm, TwoQuickClicksOnAddStoreOneAbsence)
{
    // Replaces the normal handling of this POST: the block is stored as usual, but the answer is
    // held back so the second click falls within the wait.
    server.Route(QStringLiteral("POST"), QStringLiteral("Blokkade"), [this](const TOpgenomenVerzoek& v) {
        TNepAntwoord a = server.Opslag(v);
        a.VertragingMs = 300;
        return a;
    });
    rooster->Laad();
    OpenDag(1);
    ASSERT_NE(Venster(), nullptr);
    In<QLineEdit>(QStringLiteral("Reden"))->setText(QStringLiteral("cursus"));
    server.WisVerzoeken();
    QPushButton* knop = VensterKnop(QStringLiteral("Afwezig toevoegen"));
    ASSERT_NE(knop, nullptr);
    // Both clicks are queued before the event loop runs.
    const QPointF midden = QRectF(knop->rect()).center();
    // Press, release, press, release, in that order. postEvent takes ownership of the events, so
    // they are allocated with new and not deleted here. A release reports no button as held down,
    // hence NoButton.
    for (int i = 0; i < 2; ++i)
        for (const QEvent::Type soort : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(knop, new QMouseEvent(soort, midden, knop->mapToGlobal(midden), Qt::LeftButton,
                                                              soort == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                : Qt::NoButton,
                                                              Qt::NoModifier));
    // Counts the additions that reached the server; each comparison adds 0 or 1.
    const auto posts = [this] {
        size_t n = 0;
        for (const auto& v : Naar("Blokkade"))
            n += v.Methode == QStringLiteral("POST");
        return n;
    };
    // Waits for the request and for the line in the list, because the request is recorded well
    // before its delayed answer has been handled.
    QTRY_VERIFY_WITH_TIMEOUT(posts() >= 1 && !Regels().filter(QStringLiteral("cursus")).isEmpty(), 10000);
    // Everything queued is delivered.
    for (int i = 0; i < 5; ++i) {
        // Without these rounds a second click still in the queue would come after the count, and
        // the test would pass for the wrong reason.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(posts(), 1u);
    EXPECT_EQ(Regels().filter(QStringLiteral("cursus")).size(), 1);
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
}

// The answer to "Afwezig toevoegen" is lost. Stored before the loss, the
// day's absences read back show it: one block, the dialog as after a
// success. Never arrived, the user is told and the list shows the day; the
// next press finds nothing and stores it once.
class RoosterVerlies : public RoosterScherm {
protected:
    // Puts a line that can lose traffic between the session and the fake server. The new session
    // goes to the address of that line and has to log in again.
    void SetUp() override
    {
        RoosterScherm::SetUp();
        if (HasFatalFailure())
            return;
        lijn = std::make_unique<TLekkeLijn>(server);
        MaakSessieOp(lijn->BasisUrl(), thuis.path());
        LogIn("admin", 3);
    }
    // Counts what the server received, not what the dialog sent: a request lost on the way there
    // does not count.
    size_t Posts()
    {
        size_t n = 0;
        for (const auto& v : Naar("Blokkade"))
            n += v.Methode == QStringLiteral("POST");
        return n;
    }
    // Passes requests on to the server and loses the ones a test names with Verlies.
    std::unique_ptr<TLekkeLijn> lijn;
};

TEST_F(RoosterVerlies, AnAbsenceWhoseAnswerIsLostIsStoredOnce)
{
    // In the first case the server handles the request and the answer is lost; in the second the
    // request does not arrive.
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        const bool bewaard = lek == TLek::ResetVoorAntwoord;
        SCOPED_TRACE(bewaard ? "stored" : "never arrived");
        // Starts each round with no absences, so the count of one at the end is not helped by the
        // round before.
        server.ZetEntiteiten(QStringLiteral("Blokkade"), {});
        rooster->Laad();
        OpenDag(1);
        ASSERT_NE(Venster(), nullptr);
        In<QTimeEdit>(QStringLiteral("Van"))->setTime(QTime(14, 0));
        In<QTimeEdit>(QStringLiteral("Tot"))->setTime(QTime(15, 30));
        In<QLineEdit>(QStringLiteral("Reden"))->setText(QStringLiteral("fysio"));
        // The loss hits one POST: in the second case the next press on the same button gets
        // through.
        lijn->Verlies(QStringLiteral("POST"), QStringLiteral("Blokkade"), lek);
        server.WisVerzoeken();
        meldingen.clear();
        VensterKnop(QStringLiteral("Afwezig toevoegen"))->click();
        // One press in both cases; the difference is whether it reached the server. The stored
        // case must not show a second POST from a repeated attempt.
        EXPECT_EQ(Posts(), bewaard ? 1u : 0u);
        if (!bewaard) {
            EXPECT_EQ(meldingen, QStringList{U8("Toevoegen is niet gelukt: De verbinding viel weg voordat de server "
                                                "antwoordde; mogelijk is het toch verwerkt. Bij een nieuwe poging wordt "
                                                "eerst nagekeken of het al verwerkt is.")});
            // The reason stays for the next press; the list shows the day.
            EXPECT_EQ(In<QLineEdit>(QStringLiteral("Reden"))->text(), QStringLiteral("fysio"));
            EXPECT_TRUE(Regels().filter(QStringLiteral("fysio")).isEmpty());
            meldingen.clear();
            VensterKnop(QStringLiteral("Afwezig toevoegen"))->click();
            EXPECT_EQ(Posts(), 1u);
        }
        // From here both cases must look the same: no notice left, one block on the server, one
        // line in the list and an empty reason.
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
        EXPECT_EQ(server.Entiteiten(QStringLiteral("Blokkade")).size(), 1u);
        EXPECT_EQ(Regels().filter(QStringLiteral("fysio")).size(), 1);
        EXPECT_TRUE(In<QLineEdit>(QStringLiteral("Reden"))->text().isEmpty());
        VensterKnop(QStringLiteral("Sluiten"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(Venster() == nullptr, 5000);
    }
}

// "Afwezig verwijderen" whose answer is lost. Stored, the block gone from the
// server is the delete done: the list shows the day without it and nothing
// alarming is said. Never arrived, the user is told, the block stays listed
// and the next press deletes it once.
TEST_F(RoosterVerlies, AnAbsenceDeleteWhoseAnswerIsLostIsDone)
{
    const QString pad = QStringLiteral("Blokkade(71)");
    // Counts the deletes of block 71 that arrived at the server, leaving out other methods on the
    // same address.
    const auto deletes = [&] {
        size_t n = 0;
        for (const auto& v : Naar("Blokkade(71)"))
            n += v.Methode == QStringLiteral("DELETE");
        return n;
    };
    // Chooses the third line with the mouse and presses delete. The ASSERTs leave only this
    // lambda, so the checks after the call still run.
    const auto verwijder = [&] {
        auto* lb = In<QListWidget>();
        ASSERT_NE(lb, nullptr);
        // Both presses must start from the full list; after a lost request the block therefore has
        // to be listed still.
        ASSERT_EQ(lb->count(), 4);
        // visualItemRect is in coordinates of the viewport, so the click goes to the viewport and
        // not to the list itself.
        QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, lb->visualItemRect(lb->item(2)).center());
        ASSERT_EQ(lb->currentRow(), 2);
        QTest::mouseClick(VensterKnop(QStringLiteral("Afwezig verwijderen")), Qt::LeftButton);
    };
    const QStringList alle{U8("Hele dag   Vrij/Vakantie – carnaval   (hele praktijk)   (02-03 t/m 04-03)"),
                           U8("12:00 - 12:00   Overig – wissel"), U8("10:00 - 11:00   Ziek – tandarts"),
                           U8("13:00 - 13:01   Overig – dag   (03-03 t/m 04-03)")};
    QStringList zonder = alle;
    // Index 2 is block 71, the 10:00 line that verwijder clicks.
    zonder.removeAt(2);
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        const bool bewaard = lek == TLek::ResetVoorAntwoord;
        SCOPED_TRACE(bewaard ? "stored" : "never arrived");
        // Put back in each round, because the first one deletes block 71. Block 73 is left out, so
        // exactly three blocks remain on the server afterwards.
        server.ZetEntiteiten(QStringLiteral("Blokkade"),
                             {Blok(71, 3, "2026-03-03T10:00:00", "2026-03-03T11:00:00", "ziek", "tandarts"),
                              Blok(72, 0, "2026-03-02T00:00:00", "2026-03-05T00:00:00", "vrij", "carnaval"),
                              Blok(74, 3, "2026-03-03T13:00:00", "2026-03-04T13:01:00", "overig", "dag"),
                              Blok(75, 3, "2026-03-02T12:00:00", "2026-03-03T12:00:00", "overig", "wissel")});
        rooster->Laad();
        OpenDag(1);
        ASSERT_NE(Venster(), nullptr);
        ASSERT_EQ(Regels(), alle);
        lijn->Verlies(QStringLiteral("DELETE"), pad, lek);
        server.WisVerzoeken();
        meldingen.clear();
        vragen.clear();
        verwijder();
        // In the stored case one delete has arrived and the dialog must find out for itself that
        // the block is gone.
        EXPECT_EQ(deletes(), bewaard ? 1u : 0u);
        if (!bewaard) {
            EXPECT_EQ(meldingen, QStringList{VerbindingWegTekst(true)});
            // The list has to keep the block, as the server still has it and the user must be able
            // to choose it again.
            EXPECT_EQ(Regels(), alle);
            EXPECT_FALSE(server.Entiteit(QStringLiteral("Blokkade"), 71).isEmpty());
            meldingen.clear();
            verwijder();
            EXPECT_EQ(deletes(), 1u);
        }
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
        // Block 71 lasts one hour, so neither the first press nor the repeat may ask about several
        // days.
        EXPECT_TRUE(vragen.isEmpty()) << vragen.join(u'|').toStdString();
        EXPECT_TRUE(server.Entiteit(QStringLiteral("Blokkade"), 71).isEmpty());
        EXPECT_EQ(server.Entiteiten(QStringLiteral("Blokkade")).size(), 3u);
        EXPECT_EQ(Regels(), zonder);
        // Clears the line, so the next round starts with just the loss it sets itself.
        lijn->WisRegels();
        QTest::mouseClick(VensterKnop(QStringLiteral("Sluiten")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Venster() == nullptr, 5000);
    }
}

} // namespace
