// The appointment editor, both context menus and the actions behind them,
// the waiting list and the quick checkout, against the fake server.

#include "ActieOmgeving.h"
#include "LekkeLijn.h"
#include "KopMaat.h"
#include "MuisGebaren.h"
#include "VreemdeTekst.h"
#include "Toegang.h"
#include "Wachten.h"
#include "uFmxWachtlijst.h"
#include "uKvlGrid.h"

#include <QDateEdit>
#include <QTimeEdit>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Two appointments for employee 3. Number 11 is on Tuesday 3 March 2026, 09:05 to 09:50, in room
// 11 for client 101; number 13 is on Wednesday at 09:00, confirmed, a home visit and part of
// series 5. The tests reach them with Punt(1, 9, 0) and Punt(2, 9, 0). The function stands above
// the fixture because below it the bare name Afspraak means the class, not the helper that builds
// an appointment.
QJsonArray Week()
{
    return {Met(Afspraak(11, 3, QStringLiteral("2026-03-03T09:05:00"), QStringLiteral("2026-03-03T09:50:00")),
                {{"KlantId", 101}, {"VestigingId", 1}, {"KamerId", 11}, {"BehandelingTypeId", 1}}),
            Met(Afspraak(13, 3, QStringLiteral("2026-03-04T09:00:00"), QStringLiteral("2026-03-04T09:15:00"),
                         "asBevestigd", "Kees Kok"),
                {{"KlantId", 103}, {"ReeksId", 5}, {"Locatie", QStringLiteral("Ambulant")}})};
}

// Fixture that starts each test with Week() loaded in the agenda and an empty request log. A test
// clicks through the editor, a menu or the waiting list, then checks what was posted (Posts,
// Schrijfacties), what was said (meldingen) and what was asked (vragen). Answers to dialogs are
// queued in antwoorden before the action that asks; with nothing queued, a question counts as
// agreed and an input keeps its proposed value.
class Afspraak : public ActieTest {
protected:
    void SetUp() override
    {
        ActieTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with an agenda that may not have been built.
        if (HasFatalFailure())
            return;
        ZetAfspraken(Week());
        agenda->Laad();
        // Loading the agenda makes requests of its own. With the log wiped here, one PeriodeAgenda
        // request in a test means one reload caused by that test.
        server.WisVerzoeken();
    }
    // Null when no editor is open, which is how the tests see that a save closed the card. Ask
    // again after a save rather than keep the old pointer.
    TFmxAfspraak* Editor() const { return agenda->Dialoog(); }
    // ASSERT_NE returns from this helper alone, so a test carries on after a failure here. That is
    // why the tests assert Editor() themselves before they use it.
    void Opslaan()
    {
        ASSERT_NE(Editor(), nullptr);
        Klik(Editor()->KnopOpslaan());
        Verwerk();
    }
    static QStringList Items(QComboBox* c)
    {
        QStringList uit;
        for (int i = 0; i < c->count(); ++i)
            uit << c->itemText(i);
        return uit;
    }
};

// ---- the editor ----

TEST_F(Afspraak, NewSeriesMakesTheFirstThenTheRepeats)
{
    Klik(Knop(U8("+  Nieuwe afspraak")));
    TFmxAfspraak* e = Editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Titel()->text(), U8("Nieuwe afspraak"));
    EXPECT_FALSE(e->KnopAfrekenen()->isVisible());
    EXPECT_FALSE(e->KnopAnnuleer()->isVisible());
    EXPECT_EQ(e->Kaart()->width(), 600);
    EXPECT_EQ(e->Kaart()->height(), 700); // window 760 - 60
    EXPECT_EQ(Items(e->KlantKeuze()), (QStringList{U8("Grietje Bakker"), U8("Jan Smit – Epe")}));
    EXPECT_EQ(e->MedewerkerKeuze()->currentText(), U8("Ans de Vries"));
    EXPECT_EQ(Items(e->TypeKeuze()),
              (QStringList{U8("Nagels (45 min, € 35,00 praktijk)"), U8("Voetzorg (30 min, € 40,00 praktijk)")}));
    // The duration follows the chosen treatment: 45 for Nagels here, and 30 once Voetzorg is
    // picked below.
    EXPECT_EQ(e->DuurVeld()->text(), U8("45"));
    EXPECT_EQ(e->DatumVeld()->date(), QDate(2026, 3, 3));
    EXPECT_EQ(e->TijdVeld()->time(), QTime(9, 0));
    EXPECT_EQ(Items(e->KamerKeuze()), (QStringList{U8("(automatisch een vrije kamer)"), U8("Kamer 1"), U8("Kamer 2")}));
    // A home visit: home prices, the chosen type kept, no room.
    e->TypeKeuze()->setCurrentIndex(1);
    EXPECT_EQ(e->DuurVeld()->text(), U8("30"));
    e->AanHuis()->click();
    EXPECT_EQ(e->TypeKeuze()->currentText(), U8("Voetzorg (30 min, € 52,50 aan huis)"));
    EXPECT_FALSE(e->KamerKeuze()->isEnabled());
    // The second click goes back to the practice, so the appointment saved below has a branch and
    // may get a room.
    e->AanHuis()->click();
    EXPECT_TRUE(e->KamerKeuze()->isEnabled());

    // Six is the whole series. The first goes out as MaakAfspraak and the other five as one
    // MaakHerhaling, in that order, because the repeat request needs the id 77 that the first one
    // returned.
    e->AantalVeld()->setText(U8("6"));
    e->WekenVeld()->setText(U8("2"));
    Opslaan();
    EXPECT_EQ(Schrijfacties(), (QStringList{U8("MaakAfspraak"), U8("MaakHerhaling")}));
    const QJsonObject maak = Posts("MaakAfspraak")[0];
    // Nobody picked a client, so the first in the list goes out: Grietje Bakker, 102. The
    // treatment id is 1 although Voetzorg stands at index 1 of a list by name, so the id comes
    // from the entry and not from its place.
    EXPECT_EQ(maak.value(QStringLiteral("KlantId")).toInt(), 102);
    EXPECT_EQ(maak.value(QStringLiteral("MedewerkerId")).toInt(), 3);
    EXPECT_EQ(maak.value(QStringLiteral("BehandelingTypeId")).toInt(), 1);
    EXPECT_EQ(maak.value(QStringLiteral("DuurMinuten")).toInt(), 30);
    EXPECT_EQ(maak.value(QStringLiteral("VestigingId")).toInt(), 1);
    // Room 0 asks for a free room to be found, -1 means no room, and a positive number is that
    // room. The three must not be mixed up, as the tests further on show.
    EXPECT_EQ(maak.value(QStringLiteral("KamerId")).toInt(), 0);
    EXPECT_TRUE(maak.value(QStringLiteral("StuurBevestiging")).toBool());
    EXPECT_EQ(Tijd(maak.value(QStringLiteral("StartTijd"))), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
    const QJsonObject herhaal = Posts("MaakHerhaling")[0];
    EXPECT_EQ(herhaal.value(QStringLiteral("AfspraakId")).toInt(), 77);
    EXPECT_EQ(herhaal.value(QStringLiteral("IntervalWeken")).toInt(), 2);
    EXPECT_EQ(herhaal.value(QStringLiteral("Aantal")).toInt(), 5);
    // The first appointment asks for a confirmation and the repeats don't, so a series of six asks
    // for one confirmation mail, not six.
    EXPECT_FALSE(herhaal.value(QStringLiteral("StuurBevestiging")).toBool());
    EXPECT_EQ(meldingen.last(), U8("6 van 6 afspraken ingepland."));
    EXPECT_EQ(Editor(), nullptr);
    // One reload for the whole series, not one per write.
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);
}

// What assistive technology reads of the editor: each field by its caption,
// and no Tab stop without a name.
TEST_F(Afspraak, TheEditorsFieldsAreNamedByTheirCaptions)
{
    Klik(Knop(U8("+  Nieuwe afspraak")));
    TFmxAfspraak* e = Editor();
    ASSERT_NE(e, nullptr);
    const std::vector<std::pair<QWidget*, QString>> namen{
        {e->ZoekVeld(), U8("Klant zoeken (naam, plaats, telefoon)")},
        {e->KlantKeuze(), U8("Klant *")},
        {e->MedewerkerKeuze(), U8("Pedicure *")},
        {e->AanHuis(), U8("Aan huis (ambulant)")},
        {e->TypeKeuze(), U8("Behandeling *")},
        {e->VestigingKeuze(), U8("Vestiging")},
        {e->KamerKeuze(), U8("Behandelkamer")},
        {e->DatumVeld(), U8("Datum")},
        {e->TijdVeld(), U8("Begintijd")},
        {e->DuurVeld(), U8("Duur (minuten)")},
        {e->NotitieVeld(), U8("Notitie")},
        {e->WekenVeld(), U8("Herhalen: elke ... weken")},
        {e->AantalVeld(), U8("Aantal keer (1 = eenmalig)")},
        {e->Bevestiging(), U8("Bevestiging mailen naar de klant")},
    };
    for (const auto& [w, naam] : namen)
        EXPECT_EQ(ToegangsNaam(w), naam);
    // The failure text lists each unnamed stop on a line of its own, so the field to fix can be
    // read from the test output.
    const QStringList zonder = NaamlozeStops(e->Kaart());
    EXPECT_TRUE(zonder.isEmpty()) << zonder.join(u'\n').toStdString();
}

// A whole date typed over the selected date, as users type it, is the day
// the appointment is made on.
TEST_F(Afspraak, ATypedDateIsTheDayItIsMadeOn)
{
    // Three ways to type a date: with dashes, as eight bare digits, and without leading zeros. The
    // day comes first, so "5-4-2026" is 5 April and not 4 May.
    const struct {
        const char* Getypt;
        QDate Uit;
    } gevallen[] = {{"24-03-2026", QDate(2026, 3, 24)}, {"24032026", QDate(2026, 3, 24)},
                    {"5-4-2026", QDate(2026, 4, 5)}};
    for (const auto& g : gevallen) {
        server.WisVerzoeken();
        Klik(Knop(U8("+  Nieuwe afspraak")));
        TFmxAfspraak* e = Editor();
        ASSERT_NE(e, nullptr);
        QDateEdit* veld = e->DatumVeld();
        veld->setFocus();
        // Ctrl+A selects the whole date, so the typing replaces all of it and not just the part
        // where the cursor stands.
        QTest::keyClick(veld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(veld, QString::fromUtf8(g.Getypt));
        // Checked before saving as well, so a failure tells whether the field misread the typing
        // or the editor sent something else.
        EXPECT_EQ(veld->date(), g.Uit) << g.Getypt;
        Opslaan();
        ASSERT_EQ(Posts("MaakAfspraak").size(), 1u) << g.Getypt;
        // The time was not touched, so it stays at the proposed 09:00 in each case.
        EXPECT_EQ(Tijd(Posts("MaakAfspraak")[0].value(QStringLiteral("StartTijd"))), QDateTime(g.Uit, QTime(9, 0)))
            << g.Getypt;
    }
}

// "Begintijd" clicked where the user clicks, then typed: the time typed is
// the start that is sent, also when "Opslaan" is clicked straight after a
// half-typed minute (the drawn button takes no focus from the field).
TEST_F(Afspraak, ATypedStartTimeIsTheTimeItIsMadeAt)
{
    // A click in the hours followed by "11" changes the hour and keeps the minutes: 11:00. "1030"
    // flows from hours into minutes, a dot works as a separator in "7.45", a click in the minutes
    // with "45" gives 09:45, and the unfinished "14:3" counts as 14:03.
    const struct {
        int Klik; // cursor position in "09:00"
        const char* Getypt;
        QTime Uit;
    } gevallen[] = {{1, "11", QTime(11, 0)},   {1, "10:30", QTime(10, 30)}, {0, "1030", QTime(10, 30)},
                    {2, "7.45", QTime(7, 45)}, {4, "45", QTime(9, 45)},     {1, "14:3", QTime(14, 3)}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Getypt);
        // Wiped in each round, so the single MaakAfspraak expected below belongs to this case.
        server.WisVerzoeken();
        Klik(Knop(U8("+  Nieuwe afspraak")));
        TFmxAfspraak* e = Editor();
        ASSERT_NE(e, nullptr);
        QTimeEdit* veld = e->TijdVeld();
        // The click positions count characters in "09:00"; with another starting text they would
        // land somewhere else.
        ASSERT_EQ(veld->time(), QTime(9, 0));
        ASSERT_TRUE(KvlTestKlikOpTeken(veld, g.Klik));
        QTest::keyClicks(veld, QString::fromUtf8(g.Getypt));
        Opslaan();
        ASSERT_EQ(Posts("MaakAfspraak").size(), 1u);
        EXPECT_EQ(Tijd(Posts("MaakAfspraak")[0].value(QStringLiteral("StartTijd"))), QDateTime(QDate(2026, 3, 3), g.Uit));
    }
}

TEST_F(Afspraak, BadInputIsRefusedAndAFailedCreateKeepsTheCard)
{
    agenda->NieuwTik();
    TFmxAfspraak* e = Editor();
    ASSERT_NE(e, nullptr);
    // What is typed in the three number fields and the message that must follow. The values are
    // text, so that input which is not a number can be tried too.
    struct Geval {
        const char* duur;
        const char* aantal;
        const char* weken;
        const char* melding;
    };
    // Each case is just outside one limit while the other fields pass, so the message shows which
    // check refused it. Four minutes is below the minimum of 5, and 0 and 53 lie on either side of
    // 1 to 52 weeks. The last two use a duration of 5, the lowest allowed, and a count of 3, since
    // the weeks matter for a series.
    for (const Geval& g : {Geval{"4", "1", "", "Vul een duur van minimaal 5 minuten in."},
                           Geval{"vijf", "1", "", "Vul een duur van minimaal 5 minuten in."},
                           Geval{"5", "3", "0", "Vul bij herhaling het aantal weken tussen de afspraken in (1 t/m 52)."},
                           Geval{"5", "3", "53", "Vul bij herhaling het aantal weken tussen de afspraken in (1 t/m 52)."}}) {
        e->DuurVeld()->setText(U8(g.duur));
        e->AantalVeld()->setText(U8(g.aantal));
        e->WekenVeld()->setText(U8(g.weken));
        Opslaan();
        EXPECT_EQ(meldingen.last(), U8(g.melding)) << g.duur;
    }
    // Not one of the four refusals reached the server.
    EXPECT_TRUE(Schrijfacties().isEmpty());

    // The search: typing waits 450 ms; a search without hits empties the list.
    server.WisVerzoeken();
    QTest::keyClicks(e->ZoekVeld(), U8("xyz"));
    EXPECT_TRUE(e->ZoekTimer()->isActive());
    EXPECT_EQ(e->ZoekTimer()->interval(), 450);
    EXPECT_TRUE(Naar("Klant").empty());
    // Fires the timeout by hand instead of waiting 450 ms. The check above shows that the
    // keystrokes alone sent no request; the search goes out here.
    QMetaObject::invokeMethod(e->ZoekTimer(), "timeout");
    EXPECT_EQ(Naar("Klant").size(), 1u);
    EXPECT_EQ(e->KlantKeuze()->count(), 0);
    // With the list emptied there is no client to send, so saving must stop at the required fields
    // rather than use the client chosen earlier.
    Opslaan();
    EXPECT_EQ(meldingen.last(), U8("Kies klant, pedicure en behandeling."));
    e->ZoekVeld()->setText(U8("Smit"));
    // Return searches at once without waiting for the timer, which makes this the second request.
    QTest::keyClick(e->ZoekVeld(), Qt::Key_Return);
    EXPECT_EQ(Naar("Klant").size(), 2u);
    EXPECT_EQ(Items(e->KlantKeuze()), QStringList{U8("Jan Smit – Epe")});

    // The server refuses the create with a 400. The reason it gives must end up in the message,
    // and the card must stay open for another try.
    Schrijf("MaakAfspraak", TNepAntwoord::Fout(400, QStringLiteral("Fout"), QStringLiteral("Dubbel geboekt")));
    e->DuurVeld()->setText(U8("5"));
    e->AantalVeld()->setText(U8("1"));
    e->WekenVeld()->setText(U8("99"));
    Opslaan();
    EXPECT_TRUE(meldingen.last().startsWith(U8("Inplannen mislukt: "))) << meldingen.last().toStdString();
    EXPECT_TRUE(meldingen.last().endsWith(U8("Dubbel geboekt")));
    // Compared with the old pointer: it is the same card with its typed values, not a new one.
    ASSERT_EQ(Editor(), e);
    EXPECT_EQ(e->DuurVeld()->text(), U8("5"));
    // One appointment; weeks of 99 are not checked without a series.
    Schrijf("MaakAfspraak", TNepAntwoord::Waarde("77"));
    Opslaan();
    // The first MaakAfspraak is the refused one and the second the accepted one. A count of 1
    // sends no MaakHerhaling.
    EXPECT_EQ(Schrijfacties(), (QStringList{U8("MaakAfspraak"), U8("MaakAfspraak")}));
    EXPECT_EQ(Editor(), nullptr);
}

// A series started on the nights the clock changes: a start the clock skips
// is refused before anything is sent; the repeated October hour is sent as
// typed, and so is the first time after the gap.
TEST_F(Afspraak, SeriesOnDaylightSavingNights)
{
    // On 29 March 2026 the clock jumps from 02:00 to 03:00, so 02:00 and 02:30 don't exist and
    // 03:00 is the first valid time. On 25 October 02:30 comes twice, which is no reason to refuse
    // it.
    const struct {
        QDate Dag;
        QTime Tijd;
        bool Geweigerd;
    } gevallen[] = {
        {QDate(2026, 3, 29), QTime(2, 30), true},
        {QDate(2026, 3, 29), QTime(2, 0), true},
        {QDate(2026, 3, 29), QTime(3, 0), false},
        {QDate(2026, 10, 25), QTime(2, 30), false},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Tijd.toString().toStdString());
        agenda->NieuwTik();
        TFmxAfspraak* e = Editor();
        ASSERT_NE(e, nullptr);
        e->TypeKeuze()->setCurrentIndex(1);
        e->DatumVeld()->setDate(g.Dag);
        e->TijdVeld()->setTime(g.Tijd);
        e->AantalVeld()->setText(U8("3"));
        e->WekenVeld()->setText(U8("1"));
        // Wiped once the card is filled in, so that the log holds just what saving sends.
        server.WisVerzoeken();
        Opslaan();
        if (g.Geweigerd) {
            EXPECT_TRUE(Schrijfacties().isEmpty());
            EXPECT_EQ(meldingen.last(),
                      U8("Deze tijd bestaat niet: die nacht gaat de klok een uur vooruit. Kies een andere tijd."));
            ASSERT_EQ(Editor(), e);
            e->Sluit();
            // Closing doesn't clear Editor() at once. The next round opens a new card and must not
            // find this one still there.
            KvlWachtTot([this] { return Editor() == nullptr; });
            continue;
        }
        EXPECT_EQ(Schrijfacties(), (QStringList{U8("MaakAfspraak"), U8("MaakHerhaling")}));
        const QJsonObject maak = Posts("MaakAfspraak")[0];
        const QDateTime start = Tijd(maak.value(QStringLiteral("StartTijd")));
        // Date and time are compared apart, as the clock shows them. The repeated October hour has
        // two moments called 02:30, and comparing moments could fail on which of the two was
        // meant.
        EXPECT_EQ(start.date(), g.Dag);
        EXPECT_EQ(start.time(), g.Tijd);
        // Three were asked for; the first is made on its own, which leaves two.
        EXPECT_EQ(Posts("MaakHerhaling")[0].value(QStringLiteral("Aantal")).toInt(), 2);
    }
}

TEST_F(Afspraak, ANoteChangeKeepsWhatTheUserLeftAlone)
{
    // Employee 9 is not in the staff list; the appointment has no room.
    server.ZetEntiteiten(QStringLiteral("Afspraak"), {Opgeslagen(2, 9, "asGepland")});
    agenda->OpenAfspraak(2);
    TFmxAfspraak* e = Editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Titel()->text(), U8("Afspraak wijzigen"));
    EXPECT_FALSE(e->HerhaalRij()->isVisible());
    EXPECT_FALSE(e->Bevestiging()->isVisible());
    EXPECT_TRUE(e->KnopAfrekenen()->isVisible());
    EXPECT_EQ(e->ZoekVeld()->text(), U8("Smit"));
    EXPECT_EQ(e->KlantKeuze()->currentText(), U8("Jan Smit – Epe"));
    // An employee missing from the list leaves the choice empty. Falling back to the first in the
    // list would hand the appointment to somebody else on the next save.
    EXPECT_EQ(e->MedewerkerKeuze()->currentIndex(), -1);
    EXPECT_EQ(e->TypeKeuze()->currentText(), U8("Voetzorg (30 min, € 40,00 praktijk)"));
    // The stored 45 minutes are shown, not the 30 that belong to the treatment: filling in the
    // card must not reset the duration.
    EXPECT_EQ(e->DuurVeld()->text(), U8("45"));
    EXPECT_EQ(e->NotitieVeld()->text(), U8("oud"));
    EXPECT_FALSE(e->LetOp()->isVisible());
    // A second open while one is up does nothing.
    agenda->OpenAfspraak(11);
    EXPECT_EQ(Editor(), e);

    // The spaces around the note are dropped, so "nieuw" is sent.
    e->NotitieVeld()->setText(U8("  nieuw "));
    Opslaan();
    ASSERT_EQ(Schrijfacties(), QStringList{U8("WijzigAfspraak")});
    const QJsonObject w = Posts("WijzigAfspraak")[0];
    EXPECT_EQ(w.value(QStringLiteral("AfspraakId")).toInt(), 2);
    EXPECT_EQ(w.value(QStringLiteral("KlantId")).toInt(), 101);
    // The list shows no employee, yet 9 is sent: an untouched field goes back with the value that
    // was stored.
    EXPECT_EQ(w.value(QStringLiteral("MedewerkerId")).toInt(), 9);
    EXPECT_EQ(w.value(QStringLiteral("BehandelingTypeId")).toInt(), 1);
    EXPECT_EQ(w.value(QStringLiteral("VestigingId")).toInt(), 1);
    // The appointment had no room, so -1 is sent. Sending 0 would ask for a free room and give it
    // one because of a note.
    EXPECT_EQ(w.value(QStringLiteral("KamerId")).toInt(), -1);
    EXPECT_EQ(w.value(QStringLiteral("DuurMinuten")).toInt(), 45);
    EXPECT_EQ(w.value(QStringLiteral("Notitie")).toString(), U8("nieuw"));
    EXPECT_EQ(Tijd(w.value(QStringLiteral("StartTijd"))), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);

    // Choosing a room sends that room.
    server.ZetEntiteiten(QStringLiteral("Afspraak"), {Opgeslagen(2, 4, "asGepland", 11)});
    server.WisVerzoeken();
    agenda->OpenAfspraak(2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->KamerKeuze()->currentText(), U8("Kamer 1"));
    EXPECT_EQ(Editor()->MedewerkerKeuze()->currentText(), U8("Bert Bos"));
    Opslaan();
    EXPECT_EQ(Posts("WijzigAfspraak")[0].value(QStringLiteral("KamerId")).toInt(), 11);
}

// Another desk saves the appointment between this editor's opening and its
// save: moved there, the move stays when only the note is changed here;
// both moving it is asked, the moved-meanwhile time shown as the clock
// reads it across the spring clock change, and "Nee" sends nothing and
// keeps the editor as typed.
TEST_F(Afspraak, ASaveKeepsWhatAnotherDeskChangedMeanwhile)
{
    // The hook below holds this by reference, so the test can switch between "Nee" and "Ja"
    // halfway.
    bool ja = true;
    // Puts the previous dialog hook back when the test ends, also when an ASSERT returns early.
    // Without it the hook would stay set and refer to local variables that are gone.
    struct THaak {
        KvlDialoogHaak Vorige;
        ~THaak() { KvlZetDialoogHaak(Vorige); }
    } haak{KvlZetDialoogHaak([&](const KvlDialoog& d) {
        meldingen << d.tekst;
        return KvlDialoogAntwoord{ja, {}};
    })};
    // Replaces what the server holds while an open editor keeps the values it loaded, which is the
    // state after a save at another desk.
    const auto andereBalie = [&](const char* start, const char* eind) {
        QJsonObject a = Opgeslagen(2, 4, "asGepland");
        a.insert(QStringLiteral("StartTijd"), U8(start));
        a.insert(QStringLiteral("EindTijd"), U8(eind));
        server.ZetEntiteiten(QStringLiteral("Afspraak"), {a});
    };
    agenda->OpenAfspraak(2);
    ASSERT_NE(Editor(), nullptr);
    andereBalie("2026-03-31T09:00:00", "2026-03-31T09:45:00");
    Editor()->NotitieVeld()->setText(U8("nieuw"));
    Opslaan();
    ASSERT_EQ(Posts("WijzigAfspraak").size(), 1u);
    QJsonObject w = Posts("WijzigAfspraak")[0];
    EXPECT_EQ(w.value(QStringLiteral("Notitie")).toString(), U8("nieuw"));
    // This user changed the note and the other desk changed the time. The request has both: the
    // new note and the start of 31 March, not the 3 March this editor was opened with.
    EXPECT_EQ(Tijd(w.value(QStringLiteral("StartTijd"))), QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
    EXPECT_EQ(w.value(QStringLiteral("DuurMinuten")).toInt(), 45);
    EXPECT_EQ(Editor(), nullptr);

    // Loaded before the clock change, moved there to after it (sent in UTC).
    andereBalie("2026-03-27T10:00:00", "2026-03-27T10:45:00");
    agenda->OpenAfspraak(2);
    ASSERT_NE(Editor(), nullptr);
    // 08:00 UTC on 30 March is 10:00 in summer time, while 27 March still has winter time, one
    // hour from UTC. Reading it with the offset of the opened appointment would show 09:00 in the
    // question.
    andereBalie("2026-03-30T08:00:00.000Z", "2026-03-30T08:45:00.000Z");
    // Now both sides have changed the start, so neither can be kept silently. The question lists
    // the value at opening, the one stored meanwhile and the one typed here.
    Editor()->TijdVeld()->setTime(QTime(11, 0));
    meldingen.clear();
    server.WisVerzoeken();
    ja = false;
    Opslaan();
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].contains(U8("Datum en begintijd\n    bij het openen: 27-03-2026 10:00\n"
                                         "    daar opgeslagen: 30-03-2026 10:00\n    door u ingevuld: 27-03-2026 11:00")))
        << meldingen[0].toStdString();
    EXPECT_TRUE(Schrijfacties().isEmpty());
    // After "Nee" the typed 11:00 is still in the open card, so the user can adjust it or save
    // again.
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->TijdVeld()->time(), QTime(11, 0));
    // Agreeing to the same question sends this user's own time, 27 March 11:00, over the one from
    // the other desk.
    ja = true;
    Opslaan();
    ASSERT_EQ(Posts("WijzigAfspraak").size(), 1u);
    EXPECT_EQ(Tijd(Posts("WijzigAfspraak")[0].value(QStringLiteral("StartTijd"))), QDateTime(QDate(2026, 3, 27), QTime(11, 0)));

    // Gone meanwhile: told, nothing sent.
    andereBalie("2026-03-27T10:00:00", "2026-03-27T10:45:00");
    agenda->OpenAfspraak(2);
    ASSERT_NE(Editor(), nullptr);
    // An empty store stands for an appointment deleted elsewhere. Saving must notice this before
    // it writes, and tell it in one message without asking anything.
    server.ZetEntiteiten(QStringLiteral("Afspraak"), {});
    Editor()->NotitieVeld()->setText(U8("weg"));
    meldingen.clear();
    server.WisVerzoeken();
    Opslaan();
    EXPECT_EQ(meldingen, QStringList{U8("Wijzigen mislukt: De afspraak is intussen op een andere plek verwijderd; er is "
                                        "niets opgeslagen.")});
    EXPECT_TRUE(Schrijfacties().isEmpty());
}

TEST_F(Afspraak, CompletedOpensReadOnlyAndChecksOutAfterAsking)
{
    server.ZetEntiteiten(QStringLiteral("Afspraak"), {Opgeslagen(2, 4, "asVoltooid")});
    std::vector<int> afgerekend;
    // With this set, the checkout goes to the test instead of the payment sheet, so just the id is
    // noted.
    agenda->OnAfrekenen = [&](int id) { afgerekend.push_back(id); };
    TFmxAfspraak* e =
        TFmxAfspraak::Wijzig(vorm.get(), {}, 2, QString(700, u'x'), {}, [&](int id) { agenda->Afrekenen(id); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Titel()->text(), U8("Afspraak wijzigen (voltooid – alleen lezen)"));
    EXPECT_FALSE(e->KnopOpslaan()->isVisible());
    EXPECT_FALSE(e->KnopAnnuleer()->isVisible());
    ASSERT_TRUE(e->KnopAfrekenen()->isVisible());
    Verwerk();
    EXPECT_TRUE(e->LetOp()->isVisible());
    // Even a text this long gives a warning box of 160 high.
    EXPECT_EQ(e->LetOp()->height(), 160);
    EXPECT_TRUE(e->LetOpTekst()->text().startsWith(U8("LET OP: xxx")));
    // The first click is answered with no and must check nothing out. The second finds no queued
    // answer, counts as agreed, and passes on appointment 2.
    antwoorden.push_back({false, {}, {}});
    Klik(e->KnopAfrekenen());
    EXPECT_EQ(vragen.last(), U8("Deze afspraak is al voltooid (mogelijk al afgerekend). Toch afrekenen?"));
    EXPECT_TRUE(afgerekend.empty());
    Klik(e->KnopAfrekenen());
    EXPECT_EQ(afgerekend, std::vector<int>{2});
    EXPECT_TRUE(Schrijfacties().isEmpty()); // read-only: nothing stored first
    Verwerk();

    // Cancelled: neither checkout nor cancel; Esc closes.
    server.ZetEntiteiten(QStringLiteral("Afspraak"), {Opgeslagen(2, 4, "asGeannuleerd")});
    int gesloten = 0;
    e = TFmxAfspraak::Wijzig(vorm.get(), {}, 2, QString(), {}, [](int) {});
    ASSERT_NE(e, nullptr);
    // Counts the closings: Esc closes the card and Sluit() is then called on top of it, yet the
    // host must be told once.
    e->OnGesloten = [&] { ++gesloten; };
    EXPECT_TRUE(e->Titel()->text().endsWith(U8(" (geannuleerd – alleen lezen)")));
    EXPECT_FALSE(e->KnopAfrekenen()->isVisible());
    EXPECT_FALSE(e->KnopAnnuleer()->isVisible());
    // The key goes to the note field, so Esc must work while the user is in a field and not just
    // on the card itself.
    QTest::keyClick(e->NotitieVeld(), Qt::Key_Escape);
    e->Sluit();
    EXPECT_EQ(gesloten, 1);
    Verwerk();

    // Not found: a message and no editor.
    server.ZetEntiteiten(QStringLiteral("Afspraak"), {});
    // Wijzig returns null when the appointment can't be loaded, so callers must check the result
    // before using it.
    EXPECT_EQ(TFmxAfspraak::Wijzig(vorm.get(), {}, 2, QString(), {}, {}), nullptr);
    EXPECT_TRUE(meldingen.last().startsWith(U8("Afspraak openen mislukt: ")));
}

// An appointment holding a status or location the client does not know
// opens read-only with the value as it came, and is never checked out: a
// save or a checkout would turn it into a known one.
TEST_F(Afspraak, UnknownStatusOrLocationOpensReadOnlyWithoutCheckout)
{
    // The location is a JSON value because one case holds the number 5, which has no name to show
    // and reads as "onbekend". In the last case the title names the completed status, but the
    // unknown location still blocks the checkout, so Wat differs from what the title says.
    const struct {
        const char* Status;
        QJsonValue Locatie;
        const char* Titel;
        const char* Wat;
    } gevallen[] = {
        {"asVerzet", QStringLiteral("loSalon"), "Afspraak wijzigen (status asVerzet – alleen lezen)", "status asVerzet"},
        {"asGepland", QStringLiteral("loBuiten"), "Afspraak wijzigen (locatie loBuiten – alleen lezen)", "locatie loBuiten"},
        {"asBevestigd", 5, "Afspraak wijzigen (locatie onbekend – alleen lezen)", "locatie onbekend"},
        {"asVoltooid", QStringLiteral("loThuis"), "Afspraak wijzigen (voltooid – alleen lezen)", "locatie loThuis"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Titel);
        QJsonObject o = Opgeslagen(2, 4, g.Status);
        o.insert(QStringLiteral("Locatie"), g.Locatie);
        server.ZetEntiteiten(QStringLiteral("Afspraak"), {o});
        // A checkout action is passed on purpose: the hidden button is then due to the unknown
        // value and not to a missing action.
        TFmxAfspraak* e = TFmxAfspraak::Wijzig(vorm.get(), {}, 2, QString(), {}, [](int) {});
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Titel()->text(), U8(g.Titel));
        EXPECT_FALSE(e->KnopOpslaan()->isVisible());
        EXPECT_FALSE(e->KnopAnnuleer()->isVisible());
        EXPECT_FALSE(e->KnopAfrekenen()->isVisible());
        e->Sluit();
        Verwerk();

        // The quick checkout refuses it before anything is made.
        server.WisVerzoeken();
        meldingen.clear();
        agenda->Afrekenen(2);
        // No payment sheet came up: the refusal comes before the user is asked how to pay.
        EXPECT_TRUE(BladOpties().isEmpty());
        ASSERT_EQ(meldingen.size(), 1);
        EXPECT_EQ(meldingen.last(), U8("Afrekenen mislukt: deze afspraak heeft een waarde die dit programma niet kent (") +
                                        U8(g.Wat) + U8("), dus afrekenen kan niet."));
        EXPECT_TRUE(Schrijfacties().isEmpty());
        EXPECT_TRUE(Naar("facturen-svc/MaakFactuur").empty());
    }
}

// The right-click menu of an appointment whose status the client does not
// know offers no checkout; a known status in other letter case still does.
TEST_F(Afspraak, AppointmentMenuOffersNoCheckoutForAnUnknownStatus)
{
    // Besides an unknown name, the status may be empty, a number or null; each of these hides the
    // checkout. "ASVOLTOOID" is a known status in capitals and keeps it.
    const struct {
        QJsonValue Status;
        bool Afrekenen;
    } gevallen[] = {{QStringLiteral("asVerzet"), false}, {QString(), false},   {7, false},
                    {QJsonValue(), false},               {QStringLiteral("ASVOLTOOID"), true}};
    for (const auto& g : gevallen) {
        // Written as JSON, so that an empty text, null and 7 can be told apart in the test output.
        SCOPED_TRACE(QJsonDocument(QJsonArray{g.Status}).toJson(QJsonDocument::Compact).toStdString());
        // The leading :: is needed: inside these tests the bare name is the fixture class, which
        // hides the helper function.
        ZetAfspraken(QJsonArray{Met(::Afspraak(11, 3, QStringLiteral("2026-03-03T09:05:00"), QStringLiteral("2026-03-03T09:50:00")),
                          {{"KlantId", 101}, {"Status", g.Status}})});
        agenda->Laad();
        RechtsOp(Punt(1, 9, 0));
        QMenu* m = agenda->Menu();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(Item(m, U8("Afrekenen...")) != nullptr, g.Afrekenen);
        // The rest of the menu is still there, so it is the checkout that is withheld and not the
        // whole menu.
        EXPECT_NE(Item(m, U8("Openen / wijzigen...")), nullptr);
        m->close();
        Verwerk();
    }
}

TEST_F(Afspraak, CancelFromTheEditorAsksAndSetsTheStatus)
{
    server.ZetEntiteiten(QStringLiteral("Afspraak"), {Opgeslagen(2, 4, "asGepland")});
    agenda->OpenAfspraak(2);
    ASSERT_NE(Editor(), nullptr);
    // No answer is queued, so the question counts as agreed. The cancelling goes out as a status
    // change and the card closes after it.
    Klik(Editor()->KnopAnnuleer());
    EXPECT_EQ(vragen.last(), U8("Deze afspraak annuleren?\r\nDe klant krijgt (indien ingesteld) een annuleringsmail."));
    const auto p = Posts("WijzigStatus");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].value(QStringLiteral("NieuweStatus")).toString(), U8("asGeannuleerd"));
    EXPECT_EQ(Editor(), nullptr);
}

// ---- menus ----

TEST_F(Afspraak, EmptySlotMenuOffersItsEntries)
{
    // Five more entries than the submenu shows: of the 25 waiting clients it offers 20.
    QJsonArray wacht;
    for (int i = 1; i <= 25; ++i)
        wacht.append(Wacht(i, "Klant", 1, 0));
    ZetWachtlijst(wacht);
    TFmxHerinneraarBasis herinneraar(nullptr);
    // The agenda keeps a plain pointer to this local object. It is set back to null further down,
    // before the object goes out of scope while the agenda lives on.
    agenda->Herinneraar = &herinneraar;
    agenda->OnReisroute = [](QDate, int) {};
    RechtsOp(Punt(1, 11, 0));
    QMenu* m = agenda->Menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Teksten(m), (QStringList{U8("dinsdag 3 maart, 11:00  –  Ans de Vries"), U8("-"), U8("Nieuwe afspraak hier..."),
                                       U8("Wachtlijst hier inplannen"), U8("-"), U8("Medewerkers naast elkaar tonen"),
                                       U8("Herinneringen op het bureaublad"), U8("-"), U8("Maandoverzicht..."),
                                       U8("Reisroute van deze dag..."), U8("Afdrukken..."), U8("Opslaan als PDF...")}));
    // The first entry is a heading that tells the day, time and employee that were clicked; it
    // can't be chosen.
    EXPECT_FALSE(m->actions()[0]->isEnabled());
    QMenu* w = Item(m, U8("Wachtlijst hier inplannen"))->menu();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->actions().size(), 20);
    EXPECT_EQ(w->actions()[0]->text(), U8("Klant  –  Voetzorg"));
    EXPECT_TRUE(Item(m, U8("Medewerkers naast elkaar tonen"))->isChecked());
    QMenu* h = Item(m, U8("Herinneringen op het bureaublad"))->menu();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Teksten(h), (QStringList{U8("Aan"), U8("Minuten vooraf: 10...")}));
    EXPECT_TRUE(h->actions()[0]->isChecked());
    // The minutes are kept within 1 to 240: 500 becomes 240, and 0 set directly becomes 1. An
    // answer that is not a number changes nothing, so "nul" leaves 240 in place.
    antwoorden.push_back({true, U8("500"), {}});
    Kies(h->actions()[1]);
    EXPECT_EQ(herinneraar.Minuten(), 240);
    antwoorden.push_back({true, U8("nul"), {}});
    Kies(h->actions()[1]);
    EXPECT_EQ(herinneraar.Minuten(), 240);
    herinneraar.ZetMinuten(0);
    EXPECT_EQ(herinneraar.Minuten(), 1);
    Kies(h->actions()[0]);
    EXPECT_FALSE(herinneraar.Aan());
    // The reminder settings stay on this computer: changing them writes nothing to the server.
    EXPECT_TRUE(Schrijfacties().isEmpty());
    agenda->Herinneraar = nullptr;

    // Off the cells: no menu, the last one stays.
    RechtsOp(QPoint(10, 10));
    EXPECT_EQ(agenda->Menu(), m);
    // An empty or failing waiting list leaves its entry disabled.
    ZetWachtlijst({});
    // The waiting list changed without a reload of the agenda, and still this menu follows it: the
    // list is fetched when the menu opens.
    RechtsOp(Punt(1, 11, 0));
    EXPECT_FALSE(Item(agenda->Menu(), U8("Wachtlijst hier inplannen"))->menu()->isEnabled());
    agenda->Menu()->close();
}

// Names from the practice's data read in both menus as they are stored: an
// "&" is a character, never a shortcut mark, and a waiting client named
// "-" is an entry that plans, not a separator.
TEST_F(Afspraak, MenusShowTheNamesAsStored)
{
    // The client's name holds a bare "&", a literal "&amp;" and a quote. It must be neither
    // escaped twice nor unescaped, so the menu has to show exactly this text.
    const QString klant = U8("Smit & Zn &amp; \"Co"), kamer = U8("Kamer & Tuin");
    server.ZetEntiteiten(QStringLiteral("Behandelkamer"),
                         {QJsonObject{{QStringLiteral("Id"), 12},
                                      {QStringLiteral("Vestiging@xdata.ref"), QStringLiteral("Vestiging(1)")},
                                      {QStringLiteral("Naam"), kamer}, {QStringLiteral("Volgorde"), 1},
                                      {QStringLiteral("Actief"), true}}});
    QJsonArray week = Week();
    // Indexing a QJsonArray and calling toObject() gives a copy, so the changed object has to be
    // put back into the array.
    QJsonObject eerste = week[0].toObject();
    eerste[QStringLiteral("KlantNaam")] = klant;
    week[0] = eerste;
    ZetAfspraken(week);
    ZetWachtlijst({Wacht(1, "Bakker & Zn", 1, 0), Wacht(2, "-", 1, 0)});
    agenda->Laad();

    // What the user reads, and that no letter became an Alt shortcut.
    const auto leest = [](QAction* a) {
        EXPECT_TRUE(SneltoetsVan(a->text()).isEmpty()) << a->text().toStdString();
        return AlsOpschrift(a->text());
    };
    RechtsOp(Punt(1, 9, 0));
    QMenu* m = agenda->Menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(leest(m->actions()[0]), U8("09:05  ") + klant);
    QMenu* kamers = Item(m, U8("Behandelkamer"))->menu();
    ASSERT_NE(kamers, nullptr);
    EXPECT_EQ(leest(kamers->actions().last()), kamer);
    // Copying makes the paste entry appear in the next empty-slot menu. It comes right after
    // "Nieuwe afspraak hier...", at index 3, and shows the client's name a second time.
    Kies(Item(m, U8("Kopiëren (daarna plakken op een lege plek)")));
    m->close();

    RechtsOp(Punt(1, 11, 0));
    m = agenda->Menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(leest(m->actions()[3]), U8("Plakken: ") + klant + U8(" (Voetzorg)"));
    QMenu* wacht = Item(m, U8("Wachtlijst hier inplannen"))->menu();
    ASSERT_NE(wacht, nullptr);
    ASSERT_EQ(wacht->actions().size(), 2);
    EXPECT_EQ(leest(wacht->actions()[0]), U8("Bakker & Zn  –  Voetzorg"));
    EXPECT_FALSE(wacht->actions()[1]->isSeparator());
    server.WisVerzoeken();
    antwoorden.push_back({true, {}, {}});
    // The client named "-" is the second entry and must send its own id, 2. If it were turned into
    // a separator it could not be chosen.
    Kies(wacht->actions()[1]);
    ASSERT_EQ(Posts("PlanUitWachtlijst").size(), 1u);
    EXPECT_EQ(Posts("PlanUitWachtlijst")[0].value(QStringLiteral("Id")).toInt(), 2);
    agenda->Menu()->close();
}

TEST_F(Afspraak, AppointmentMenuFollowsStatusRoomAndRights)
{
    std::vector<int> kaarten;
    // Collects the ids handed to the host. The client card is opened with the client, 101, not
    // with the appointment, 11.
    agenda->OnKlantkaart = [&](int id) { kaarten.push_back(id); };
    RechtsOp(Punt(1, 9, 0));
    QMenu* m = agenda->Menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Teksten(m), (QStringList{U8("09:05  Jan Smit"), U8("-"), U8("Openen / wijzigen..."), U8("Status"),
                                       U8("Behandelkamer"), U8("-"), U8("Patiëntenkaart"), U8("Afrekenen..."), U8("-"),
                                       U8("Kopiëren (daarna plakken op een lege plek)"), U8("Herhalen..."),
                                       U8("Klant op de wachtlijst zetten..."), U8("-"), U8("Afspraak annuleren...")}));
    QMenu* status = Item(m, U8("Status"))->menu();
    EXPECT_EQ(Teksten(status),
              (QStringList{U8("Gepland"), U8("Bevestigd"), U8("Voltooid"), U8("Niet verschenen (no-show)")}));
    // Exactly the stored status is ticked, here "Gepland".
    EXPECT_TRUE(status->actions()[0]->isChecked());
    EXPECT_FALSE(status->actions()[1]->isChecked());
    QMenu* kamer = Item(m, U8("Behandelkamer"))->menu();
    EXPECT_EQ(Teksten(kamer),
              (QStringList{U8("Automatisch een vrije kamer"), U8("Geen kamer"), U8("-"), U8("Kamer 1"), U8("Kamer 2")}));
    // Index 2 is the separator, so "Kamer 1" is index 3. It is the ticked one because the
    // appointment is in room 11; the two general choices stay unticked.
    EXPECT_FALSE(kamer->actions()[0]->isChecked());
    EXPECT_FALSE(kamer->actions()[1]->isChecked());
    EXPECT_TRUE(kamer->actions()[3]->isChecked());
    Kies(Item(m, U8("Patiëntenkaart")));
    EXPECT_EQ(kaarten, std::vector<int>{101});

    // The room entries send their room; a failing status change says so and reloads.
    server.WisVerzoeken();
    // "Geen kamer" sends -1. Both submenus belong to the menu opened above, and the choices below
    // go on with them without opening it again.
    Kies(kamer->actions()[1]);
    EXPECT_EQ(Posts("WijzigKamer")[0].value(QStringLiteral("KamerId")).toInt(), -1);
    Schrijf("WijzigStatus", TNepAntwoord::Fout(400, QStringLiteral("Fout"), QStringLiteral("Al afgerekend")));
    server.WisVerzoeken();
    Kies(status->actions()[2]);
    EXPECT_EQ(Posts("WijzigStatus")[0].value(QStringLiteral("NieuweStatus")).toString(), U8("asVoltooid"));
    EXPECT_TRUE(meldingen.last().startsWith(U8("Status wijzigen mislukt: "))) << meldingen.last().toStdString();
    EXPECT_TRUE(meldingen.last().endsWith(U8("Al afgerekend")));
    // The agenda is reloaded although the change failed, so the screen shows what the server
    // really holds.
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);

    // A home visit of a series: no rooms, but the series entry.
    RechtsOp(Punt(2, 9, 0));
    EXPECT_EQ(Item(agenda->Menu(), U8("Behandelkamer")), nullptr);
    EXPECT_NE(Item(agenda->Menu(), U8("Reeks annuleren vanaf deze afspraak...")), nullptr);
    // The second status, "Bevestigd", is ticked, as stored for appointment 13.
    EXPECT_TRUE(Item(agenda->Menu(), U8("Status"))->menu()->actions()[1]->isChecked());

    // A role without rights: no checkout, no client card, and no writes.
    LogIn("gast");
    RechtsOp(Punt(1, 9, 0));
    EXPECT_EQ(Item(agenda->Menu(), U8("Afrekenen...")), nullptr);
    EXPECT_EQ(Item(agenda->Menu(), U8("Patiëntenkaart")), nullptr);
    // The status and cancel entries are still in the menu for this role, but choosing them must
    // send nothing. The right is therefore checked when the action runs as well.
    Kies(Item(Item(agenda->Menu(), U8("Status"))->menu(), U8("Bevestigd")));
    Kies(Item(agenda->Menu(), U8("Afspraak annuleren...")));
    EXPECT_TRUE(Schrijfacties().isEmpty());
    agenda->Menu()->close();
}

TEST_F(Afspraak, CancelRepeatSeriesAndCopyPaste)
{
    RechtsOp(Punt(1, 9, 0));
    Kies(Item(agenda->Menu(), U8("Afspraak annuleren...")));
    EXPECT_EQ(vragen.last(), U8("Afspraak van Jan Smit op dinsdag 3 maart 09:05 annuleren?\r\nDe klant krijgt (indien "
                                "ingesteld) een annuleringsmail."));
    EXPECT_EQ(Posts("WijzigStatus")[0].value(QStringLiteral("NieuweStatus")).toString(), U8("asGeannuleerd"));

    // Repeat: bad input calls nothing; 52 and 52 are accepted.
    server.WisVerzoeken();
    // Each bad value is tried first as the number of weeks and then as the number of appointments,
    // with a good value in the other field. Both fields must be guarded on their own.
    for (const char* fout : {"0", "53", "zes"}) {
        antwoorden.push_back({true, U8(fout), U8("5")});
        agenda->Herhaal(11);
        EXPECT_EQ(meldingen.last(), U8("Vul 1 t/m 52 weken en 1 t/m 52 afspraken in.")) << fout;
        antwoorden.push_back({true, U8("6"), U8(fout)});
        agenda->Herhaal(11);
        EXPECT_EQ(meldingen.last(), U8("Vul 1 t/m 52 weken en 1 t/m 52 afspraken in.")) << fout;
    }
    EXPECT_TRUE(Schrijfacties().isEmpty());
    // The raw string needs its own delimiter J: the text holds a bracket followed by a quote,
    // which would end a plain raw string too early.
    Schrijf("MaakHerhaling",
            TNepAntwoord::Json(200, R"J({"ReeksId":5,"Aangemaakt":50,"Overgeslagen":"25-12-2026 (feestdag)"})J"));
    // Spaces around the number are accepted. Both values are at their upper limit of 52, and the
    // server makes 50, so the message must show 50 of 52 and the day that was skipped.
    antwoorden.push_back({true, U8(" 52 "), U8("52")});
    agenda->Herhaal(11);
    const QJsonObject h = Posts("MaakHerhaling")[0];
    EXPECT_EQ(h.value(QStringLiteral("IntervalWeken")).toInt(), 52);
    EXPECT_EQ(h.value(QStringLiteral("Aantal")).toInt(), 52);
    EXPECT_FALSE(h.value(QStringLiteral("StuurBevestiging")).toBool());
    EXPECT_EQ(meldingen.last(), U8("50 van 52 vervolgafspraken ingepland (elke 52 weken).\r\n\r\nOvergeslagen:\r\n"
                                   "25-12-2026 (feestdag)"));
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);

    RechtsOp(Punt(2, 9, 0));
    Kies(Item(agenda->Menu(), U8("Reeks annuleren vanaf deze afspraak...")));
    // The request names the clicked appointment, 13, and not series 5, since the cancelling starts
    // from that appointment.
    EXPECT_EQ(Posts("AnnuleerReeks")[0].value(QStringLiteral("AfspraakId")).toInt(), 13);
    EXPECT_EQ(meldingen.last(), U8("4 afspraken geannuleerd."));

    // Copy, then paste twice on empty places.
    RechtsOp(Punt(1, 9, 0));
    Kies(Item(agenda->Menu(), U8("Kopiëren (daarna plakken op een lege plek)")));
    EXPECT_TRUE(agenda->Info()->text().startsWith(U8("Gekopieerd: Jan Smit (Voetzorg)")));
    server.WisVerzoeken();
    // Pasting doesn't empty the clipboard: one copy can be put down at 11:00 and again at 13:00.
    for (int uur : {11, 13}) {
        RechtsOp(Punt(1, uur, 0));
        Kies(Item(agenda->Menu(), U8("Plakken: Jan Smit (Voetzorg)")));
    }
    const auto p = Posts("KopieerAfspraak");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].value(QStringLiteral("AfspraakId")).toInt(), 11);
    // The employee comes from the column that was clicked, and the new start from the clicked
    // time.
    EXPECT_EQ(p[1].value(QStringLiteral("MedewerkerId")).toInt(), 3);
    EXPECT_EQ(Tijd(p[1].value(QStringLiteral("NieuweStart"))), QDateTime(QDate(2026, 3, 3), QTime(13, 0)));
    EXPECT_EQ(agenda->Info()->text(), U8("Geplakt: Jan Smit (Voetzorg) op di 3-3 13:00"));
    // No appointment made: said so, nothing reloaded.
    Schrijf("KopieerAfspraak", TNepAntwoord::Waarde("0"));
    server.WisVerzoeken();
    agenda->Plak(3, QDateTime(QDate(2026, 3, 3), QTime(16, 0)));
    EXPECT_EQ(meldingen.last(), U8("Plakken niet gelukt: er is geen afspraak gemaakt."));
    EXPECT_TRUE(Naar("agenda/PeriodeAgenda").empty());
    EXPECT_EQ(agenda->KlembordId(), 11);
    agenda->Menu()->close();
}

// ---- the waiting list ----

TEST_F(Afspraak, WaitingListFromTheAgendaMenus)
{
    RechtsOp(Punt(1, 9, 0));
    // The preference is trimmed before it is sent: "liefst dinsdag" without the outer spaces.
    antwoorden.push_back({true, U8("  liefst dinsdag "), {}});
    Kies(Item(agenda->Menu(), U8("Klant op de wachtlijst zetten...")));
    // The last dialog is the message that the client is on the list; the one before it is the
    // input that asked for the preference.
    EXPECT_EQ(dialogen[dialogen.size() - 2].prompt,
              U8("Jan Smit (Voetzorg)\r\nVoorkeur (bv. \"liefst dinsdagochtend\", mag leeg):"));
    const QJsonObject v = Posts("VoegToeAanWachtlijst")[0];
    EXPECT_EQ(v.value(QStringLiteral("KlantId")).toInt(), 101);
    EXPECT_EQ(v.value(QStringLiteral("BehandelingTypeId")).toInt(), 1);
    EXPECT_EQ(v.value(QStringLiteral("MedewerkerId")).toInt(), 3);
    // The wait starts on the day of the appointment that was clicked, not on a date the user has
    // to give.
    EXPECT_EQ(Tijd(v.value(QStringLiteral("VanafDatum"))).date(), QDate(2026, 3, 3));
    EXPECT_EQ(v.value(QStringLiteral("Voorkeur")).toString(), U8("liefst dinsdag"));
    EXPECT_EQ(meldingen.last(), U8("Jan Smit staat op de wachtlijst."));

    // Planning from the empty-slot menu, at the lunch: the warning is in the question.
    ZetWachtlijst({Wacht(1, "Els Eik", 1, 0), Wacht(2, "Rob Roos", 0, 4)});
    RechtsOp(Punt(1, 12, 0));
    server.WisVerzoeken();
    QMenu* sub = Item(agenda->Menu(), U8("Wachtlijst hier inplannen"))->menu();
    EXPECT_EQ(Teksten(sub), (QStringList{U8("Els Eik  –  Voetzorg"), U8("Rob Roos")}));
    Kies(sub->actions()[0]);
    // Lunch doesn't forbid planning. The warning is added to the question and the user may still
    // agree, as happens here.
    EXPECT_EQ(vragen.last(), U8("Els Eik (Voetzorg) inplannen op dinsdag 3 maart om 12:00 bij Ans de Vries?\r\nLet op: Lunch."));
    const QJsonObject p = Posts("PlanUitWachtlijst")[0];
    EXPECT_EQ(p.value(QStringLiteral("Id")).toInt(), 1);
    EXPECT_EQ(p.value(QStringLiteral("MedewerkerId")).toInt(), 3);
    EXPECT_EQ(Tijd(p.value(QStringLiteral("StartTijd"))), QDateTime(QDate(2026, 3, 3), QTime(12, 0)));
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);
    // Without a treatment: a message, no question.
    const int voor = int(vragen.size());
    Kies(sub->actions()[1]);
    EXPECT_EQ(meldingen.last(), U8("Voor Rob Roos is nog geen behandeling gekozen. Maak de afspraak via \"Nieuwe afspraak "
                                   "hier\"."));
    EXPECT_EQ(vragen.size(), voor);
    agenda->Menu()->close();
}

TEST_F(Afspraak, WaitingListPanelSearchesPlansAddsAndRemoves)
{
    // One entry can start before today, one from 20 March, and one has no start date, which the
    // list shows as "z.s.m.".
    ZetWachtlijst({Wacht(1, "Els Eik", 1, 0, "2026-03-01T00:00:00"), Wacht(2, "Rob Roos", 1, 4, "2026-03-20T00:00:00"),
                   Wacht(3, "Tim Tak", 2, 0)});
    Klik(Knop(U8("Wachtlijst")));
    auto* w = qobject_cast<TFmxWachtlijst*>(agenda->Wachtlijst());
    ASSERT_NE(w, nullptr);
    int gewijzigd = 0;
    // This handler must reload the agenda itself: the PeriodeAgenda request counted below comes
    // from here.
    w->OnGewijzigd = [&] {
        ++gewijzigd;
        agenda->Laad();
    };
    QStringList koppen, totaal;
    std::vector<QStringList> rijen;
    w->Grid()->Inhoud(koppen, rijen, totaal);
    EXPECT_EQ(koppen, (QStringList{U8("Klant"), U8("Behandeling"), U8("Medewerker"), U8("Voorkeur"), U8("Vanaf"),
                                   U8("Wacht sinds"), U8("Telefoon"), U8("Notitie")}));
    ASSERT_EQ(rijen.size(), 3u);
    EXPECT_EQ(rijen[0][4], U8("01-03-2026"));
    EXPECT_EQ(rijen[2][4], U8("z.s.m."));
    EXPECT_EQ(rijen[2][5], U8("01-02-2026"));
    EXPECT_EQ(w->Grid()->InfoLabel()->text(),
              U8("3 op de wachtlijst. Dubbelklik op een regel (of Enter) om in te plannen of van de lijst te halen."));
    TKvlCelOpmaak o;
    // Column 4 is the start date. Els Eik could have come since 1 March, so her date is bold
    // green; Rob Roos can't come before 20 March and gets no colour.
    w->Grid()->OnOpmaak(1, 4, o);
    EXPECT_EQ(o.Tekstkleur, 0xFF008000u);
    EXPECT_TRUE(o.Vet);
    TKvlCelOpmaak later;
    w->Grid()->OnOpmaak(2, 4, later);
    EXPECT_EQ(later.Tekstkleur, 0u);
    struct Zoek {
        const char* tekst;
        int rijen;
    };
    // Letter case doesn't matter, as "OCHTEND" finds all three. The search also looks beyond the
    // client's name: "bert" finds the entry of employee 4, Bert Bos, and part of a phone number
    // finds one row.
    for (const Zoek& z : {Zoek{"OCHTEND", 3}, Zoek{"bert", 1}, Zoek{"06-12343", 1}, Zoek{"zzz", 0}}) {
        w->ZoekVeld()->setText(U8(z.tekst));
        w->Grid()->Inhoud(koppen, rijen, totaal);
        EXPECT_EQ(int(rijen.size()), z.rijen) << z.tekst;
    }
    EXPECT_TRUE(w->Grid()->InfoLabel()->text().startsWith(U8("0 op de wachtlijst."))) << w->Grid()->InfoLabel()->text().toStdString();
    w->ZoekVeld()->clear();

    // An entry with its own employee is planned for that employee, unasked.
    w->OpenDetail(2);
    EXPECT_EQ(w->DetailId(), 2);
    server.WisVerzoeken();
    Klik(Knop(U8("Inplannen"), agenda->WachtVlak()));
    EXPECT_EQ(dialogen.back().soort, KvlDialoog::Soort::Melding);
    // The last dialog is the closing message and the one before it asked for date and time. It
    // proposed the entry's own start date at 09:00, because that date is still to come.
    EXPECT_EQ(dialogen[dialogen.size() - 2].waarde, U8("20-03-2026 09:00"));
    const QJsonObject p = Posts("PlanUitWachtlijst")[0];
    EXPECT_EQ(p.value(QStringLiteral("Id")).toInt(), 2);
    EXPECT_EQ(p.value(QStringLiteral("MedewerkerId")).toInt(), 4);
    EXPECT_EQ(meldingen.last(), U8("Ingepland op 20-03-2026 om 09:00 en van de wachtlijst gehaald."));
    EXPECT_EQ(gewijzigd, 1);
    // Back to 0: the card closes once its entry is planned, as that entry is no longer on the
    // list.
    EXPECT_EQ(w->DetailId(), 0);
    EXPECT_EQ(Naar("agenda/Wachtlijst").size(), 1u);
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);

    // Without an employee: asked; tomorrow at 09:00 proposed; an unreadable answer refused.
    w->OpenDetail(3);
    // A date without a time can't be read as a start, so it is refused with an example of how to
    // write it.
    antwoorden.push_back({true, U8("4-3-2026"), {}});
    w->PlanTik();
    EXPECT_EQ(dialogen[dialogen.size() - 2].waarde, U8("04-03-2026 09:00"));
    EXPECT_EQ(meldingen.last(), U8("Schrijf de datum en tijd als 24-11-2026 10:30."));
    server.WisVerzoeken();
    // Nothing is queued now, so the proposed 04-03-2026 09:00 is accepted. The entry has no
    // employee, so a sheet asks for one, and the third choice is employee 5.
    w->PlanTik();
    KiesBlad(2);
    EXPECT_EQ(Posts("PlanUitWachtlijst")[0].value(QStringLiteral("MedewerkerId")).toInt(), 5);
    EXPECT_EQ(gewijzigd, 2);

    // Adding: client, treatment, "Maakt niet uit", preference.
    server.WisVerzoeken();
    // Both text answers are queued before the action starts, in the order they are asked: first
    // the search for a client, last the preference. The three choices from the sheets come in
    // between.
    antwoorden.push_back({true, U8("Smit"), {}});
    antwoorden.push_back({true, U8("na 15:00"), {}});
    w->NieuwTik();
    KiesBlad(0); // Jan Smit
    EXPECT_TRUE(BladOpties().contains(U8("Welke behandeling voor Jan Smit?")));
    KiesBlad(1); // Voetzorg (sorted by name)
    KiesBlad(0); // Maakt niet uit
    const QJsonObject n = Posts("VoegToeAanWachtlijst")[0];
    EXPECT_EQ(n.value(QStringLiteral("KlantId")).toInt(), 101);
    EXPECT_EQ(n.value(QStringLiteral("BehandelingTypeId")).toInt(), 1);
    EXPECT_EQ(n.value(QStringLiteral("MedewerkerId")).toInt(), 0);
    EXPECT_EQ(n.value(QStringLiteral("Voorkeur")).toString(), U8("na 15:00"));
    EXPECT_EQ(n.value(QStringLiteral("VanafDatum")).toString(), U8("1899-12-30")); // as soon as possible
    EXPECT_EQ(meldingen.last(), U8("Jan Smit staat op de wachtlijst."));
    // Still 2: adding somebody to the list changes nothing in the agenda, so the host isn't told.
    EXPECT_EQ(gewijzigd, 2);

    // Removing asks by name and sends the id the card showed.
    w->OpenDetail(1);
    server.WisVerzoeken();
    w->VerwijderTik();
    EXPECT_EQ(vragen.last(), U8("Els Eik van de wachtlijst halen?"));
    EXPECT_EQ(Posts("VerwijderUitWachtlijst")[0].value(QStringLiteral("Id")).toInt(), 1);
    EXPECT_EQ(w->DetailId(), 0);

    // Offline: loading says so and adding refuses.
    w->OpOnline = [] { return false; };
    w->Laad();
    EXPECT_EQ(w->Grid()->InfoLabel()->text(), U8("De wachtlijst is alleen met verbinding te gebruiken."));
    w->NieuwTik();
    EXPECT_EQ(meldingen.last(), U8("Dit kan alleen met verbinding."));
}

TEST_F(Afspraak, TheWaitingListsCaptionsFit)
{
    Klik(Knop(U8("Wachtlijst")));
    auto* w = qobject_cast<TFmxWachtlijst*>(agenda->Wachtlijst());
    ASSERT_NE(w, nullptr);
    // Compared with an empty list instead of tested for being empty, so that a failure prints the
    // captions that were cut off.
    EXPECT_EQ(AfgekapteKoppen(w->Grid()), QStringList());
}

// ---- quick checkout ----

// A treatment whose name holds "%1" or "%3" is offered by its own name, in
// the practice and at home.
TEST_F(Afspraak, TheEditorOffersATreatmentByItsOwnName)
{
    // QString::arg fills in the lowest marker it finds, also one that came in with an earlier
    // value. If the name were put in first, its own "%1" could be replaced by the duration or the
    // price.
    server.ZetEntiteiten(QStringLiteral("BehandelingType"),
                         {QJsonObject{{QStringLiteral("Id"), 1}, {QStringLiteral("Naam"), QStringLiteral("Nagels %1 knippen %3")},
                                      {QStringLiteral("DuurMinuten"), 45}, {QStringLiteral("Prijs"), 35.0},
                                      {QStringLiteral("PrijsAmbulant"), 42.5}, {QStringLiteral("Actief"), true}}});
    Klik(Knop(U8("+  Nieuwe afspraak")));
    TFmxAfspraak* e = Editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Items(e->TypeKeuze()), QStringList{U8("Nagels %1 knippen %3 (45 min, € 35,00 praktijk)")});
    // A real click at the left edge, halfway down, where the box itself is drawn. The assertion
    // after it makes sure the click landed before the prices are compared.
    QTest::mouseClick(e->AanHuis(), Qt::LeftButton, {}, QPoint(8, e->AanHuis()->height() / 2));
    ASSERT_TRUE(e->AanHuis()->isChecked());
    EXPECT_EQ(Items(e->TypeKeuze()), QStringList{U8("Nagels %1 knippen %3 (45 min, € 42,50 aan huis)")});
}

// Planning in at a typed time on the nights the clock changes: a time the
// clock skips and a time past 24:00 are refused, nothing is sent; the hour
// that repeats in October is planned as typed.
// A treatment named with "%1" is offered by its own name.
TEST_F(Afspraak, WaitingListOffersATreatmentByItsOwnName)
{
    // Just one treatment, with a marker in the middle of its name. The sheet adds the duration to
    // the name and must leave that "%1" as it is.
    server.ZetEntiteiten(QStringLiteral("BehandelingType"),
                         {QJsonObject{{QStringLiteral("Id"), 1}, {QStringLiteral("Naam"), QStringLiteral("Voet%1zorg")},
                                      {QStringLiteral("DuurMinuten"), 30}, {QStringLiteral("Actief"), true}}});
    Klik(Knop(U8("Wachtlijst")));
    auto* w = qobject_cast<TFmxWachtlijst*>(agenda->Wachtlijst());
    ASSERT_NE(w, nullptr);
    antwoorden.push_back({true, U8("Smit"), {}});
    w->NieuwTik();
    KiesBlad(0); // Jan Smit
    EXPECT_TRUE(BladOpties().contains(U8("Voet%1zorg (30 min)"))) << BladOpties().join(U8(" | ")).toStdString();
}

TEST_F(Afspraak, WaitingListPlanInOnDaylightSavingNights)
{
    ZetWachtlijst({Wacht(2, "Rob Roos", 1, 4, "2026-03-20T00:00:00")});
    Klik(Knop(U8("Wachtlijst")));
    auto* w = qobject_cast<TFmxWachtlijst*>(agenda->Wachtlijst());
    ASSERT_NE(w, nullptr);
    // A start that is not valid marks an answer that must be refused. 24:00 is allowed and means
    // midnight at the start of the next day, so "24-10-2026 24:00" becomes 25 October 00:00, while
    // 24:45 is past the end of the day.
    const struct {
        const char* Getypt;
        QDateTime Start; // invalid: refused
    } gevallen[] = {
        {"29-03-2026 02:30", {}},
        {"28-03-2026 24:45", {}},
        {"29-03-2026 03:00", QDateTime(QDate(2026, 3, 29), QTime(3, 0))},
        {"25-10-2026 02:30", QDateTime(QDate(2026, 10, 25), QTime(2, 30))},
        {"24-10-2026 24:00", QDateTime(QDate(2026, 10, 25), QTime(0, 0))},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Getypt);
        // A planned entry leaves the list and its card closes, so each round sets the list again,
        // loads it and opens the card anew.
        ZetWachtlijst({Wacht(2, "Rob Roos", 1, 4, "2026-03-20T00:00:00")});
        w->Laad();
        w->OpenDetail(2);
        ASSERT_EQ(w->DetailId(), 2);
        server.WisVerzoeken();
        antwoorden.push_back({true, U8(g.Getypt), {}});
        w->PlanTik();
        const auto p = Posts("PlanUitWachtlijst");
        if (!g.Start.isValid()) {
            EXPECT_TRUE(p.empty());
            EXPECT_EQ(meldingen.last(), U8("Schrijf de datum en tijd als 24-11-2026 10:30."));
            continue;
        }
        ASSERT_EQ(p.size(), 1u);
        const QDateTime start = Tijd(p[0].value(QStringLiteral("StartTijd")));
        // Date and time are compared apart, since 02:30 on 25 October stands for two different
        // moments.
        EXPECT_EQ(start.date(), g.Start.date());
        EXPECT_EQ(start.time(), g.Start.time());
        EXPECT_EQ(meldingen.last(), U8("Ingepland op ") + g.Start.toString(QStringLiteral("dd-MM-yyyy 'om' HH:mm")) +
                                        U8(" en van de wachtlijst gehaald."));
    }
}

// The quick checkout behind the lossy link (a server that keeps its
// connections): the invoice's answer is lost after the server made it, then
// a payment's. Each appointment gets one invoice and one payment, and "staat
// nog open" is said only when the server says so.
TEST_F(Afspraak, QuickCheckoutAfterLostAnswersMakesOneInvoiceAndOnePayment)
{
    // Stands between the client and the fake server. The session below is made on its address, so
    // that requests can be lost on the way in or answers on the way back.
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), thuis.path());
    ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("ans"), QStringLiteral("geheim")));
    // Jan Smit's appointment on Tuesday 09:05, checked out from its menu.
    server.ZetEntiteiten(QStringLiteral("Afspraak"), {Opgeslagen(11, 4, "asGepland")});
    agenda->Laad();
    // Goes through the menu each time, so that every attempt starts afresh as it does for a user,
    // without anything the test holds on to.
    const auto afrekenen = [this] {
        RechtsOp(Punt(1, 9, 0));
        Kies(Item(agenda->Menu(), U8("Afrekenen...")));
    };
    server.ZetEntiteiten(QStringLiteral("Factuur"), {});
    // Shared by the three handlers below and the final check. The handlers stay registered on the
    // server, which outlives this test body, so they hold the map and its mutex through shared
    // pointers and not through references to locals.
    auto open = std::make_shared<std::map<int, double>>();
    auto slot = std::make_shared<std::mutex>();
    server.Route(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur"), [this, open, slot](const TOpgenomenVerzoek&) {
        std::lock_guard s(*slot);
        // Numbers follow from how many invoices exist: 900, 901, 902. A second invoice for one
        // appointment would shift the later numbers and break the messages expected below.
        const int id = 900 + int(open->size());
        (*open)[id] = 40;
        // The new invoice is also added to the list the client can query. That is how it can be
        // found again when the answer to MaakFactuur is lost.
        auto lijst = server.Entiteiten(QStringLiteral("Factuur"));
        lijst.push_back({{QStringLiteral("Id"), id},
                         {QStringLiteral("Nummer"), QStringLiteral("F2026-%1").arg(id)},
                         {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(101)")},
                         {QStringLiteral("Totaal"), 40}});
        server.ZetEntiteiten(QStringLiteral("Factuur"), lijst);
        return TNepAntwoord::Waarde(QStringLiteral("\"F2026-%1\"").arg(id).toUtf8());
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenBedrag"), [open, slot](const TOpgenomenVerzoek& v) {
        std::lock_guard s(*slot);
        return TNepAntwoord::Waarde(QByteArray::number((*open)[v.QueryWaarde(QStringLiteral("FactuurId")).toInt()]));
    });
    // Takes the amount off what is open, without stopping at 0. An invoice of 40 that is paid
    // twice would end at -40 and show up in the last check.
    server.Route(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling"), [open, slot](const TOpgenomenVerzoek& v) {
        std::lock_guard s(*slot);
        (*open)[v.Json().value(QStringLiteral("FactuurId")).toInt()] -= v.Json().value(QStringLiteral("Bedrag")).toDouble();
        return TNepAntwoord::Leeg(204);
    });
    const auto aantal = [this](const char* pad) { return Naar(pad).size(); };

    // The invoice's answer is lost: found, then paid by card.
    server.WisVerzoeken();
    // The request arrives and the answer is dropped. One MaakFactuur in the log shows that the
    // client looked up the invoice instead of making another.
    lijn.Verlies(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur"), TLek::ResetVoorAntwoord);
    afrekenen();
    KiesBlad(0);
    EXPECT_EQ(aantal("facturen-svc/MaakFactuur"), 1u);
    EXPECT_EQ(aantal("facturen-svc/RegistreerBetaling"), 1u);
    EXPECT_EQ(meldingen.last(), U8("Afgerekend (factuur F2026-900) en de afspraak is voltooid."));

    // The payment's answer is lost after the server booked it: not paid again.
    server.WisVerzoeken();
    // The server has booked the payment, so 0 is open on this invoice. Trying again without asking
    // for the open amount first would book it twice.
    lijn.Verlies(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling"), TLek::ResetVoorAntwoord);
    afrekenen();
    KiesBlad(1);
    EXPECT_EQ(aantal("facturen-svc/MaakFactuur"), 1u);
    EXPECT_EQ(aantal("facturen-svc/RegistreerBetaling"), 1u);
    EXPECT_EQ(meldingen.last(), U8("Afgerekend (factuur F2026-901) en de afspraak is voltooid."));

    // Lost on its way in: told as unknown, the invoice named as open because
    // the server says it is; the next attempt pays it without a new invoice.
    server.WisVerzoeken();
    // This time the payment doesn't reach the server, so the invoice stays open for 40. The client
    // can't tell this from a lost answer and has to ask.
    lijn.Verlies(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling"), TLek::NietDoorgegeven);
    afrekenen();
    KiesBlad(0);
    EXPECT_EQ(meldingen.last(), U8("Afrekenen mislukt: De verbinding viel weg voordat de server antwoordde; mogelijk is "
                                   "het toch verwerkt. Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt "
                                   "is.\r\nFactuur F2026-902 staat nog open."));
    // The appointment isn't set to completed as long as the payment is uncertain.
    EXPECT_TRUE(Posts("WijzigStatus").empty());
    afrekenen();
    KiesBlad(0);
    // The log was not wiped between the two attempts, so these counts cover both: the invoice
    // comes from the first, the payment from the second, and the lost one never arrived.
    EXPECT_EQ(aantal("facturen-svc/MaakFactuur"), 1u);
    EXPECT_EQ(aantal("facturen-svc/RegistreerBetaling"), 1u);
    EXPECT_EQ(meldingen.last(), U8("Afgerekend (factuur F2026-902) en de afspraak is voltooid."));
    // The handlers change the map under the same lock. All three invoices must have come down from
    // 40 to exactly 0.
    std::lock_guard s(*slot);
    EXPECT_EQ((*open)[900] + (*open)[901] + (*open)[902], 0.0);
}

TEST_F(Afspraak, QuickCheckoutOnAccountByCardAndCancelled)
{
    server.ZetEntiteiten(QStringLiteral("Afspraak"), {Opgeslagen(2, 4, "asGepland")});
    server.ZetEntiteiten(QStringLiteral("Factuur"), {QJsonObject{{QStringLiteral("Id"), 900},
                                                                  {QStringLiteral("Nummer"), QStringLiteral("F2026-0042")}}});
    // The same fixed answers serve every checkout in this test, so each one gets F2026-0042 with
    // 40 open until a route is replaced.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakFactuur"),
                    TNepAntwoord::Waarde("\"F2026-0042\""));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/OpenBedrag"), TNepAntwoord::Waarde("40"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling"), TNepAntwoord::Leeg(204));
    // Payments since the last wipe of the log.
    const auto betalingen = [this] {
        return Naar("facturen-svc/RegistreerBetaling").size();
    };

    // Cancelling the sheet changes nothing.
    agenda->Afrekenen(2);
    EXPECT_TRUE(BladOpties().contains(U8("Jan Smit – Voetzorg – € 40,00")));
    EXPECT_TRUE(BladOpties().contains(U8("Op rekening (factuur)")));
    server.WisVerzoeken();
    // -1 closes the sheet without a choice. The invoice is made after the choice, so nothing may
    // have been sent yet.
    KiesBlad(-1);
    EXPECT_TRUE(Naar("facturen-svc/MaakFactuur").empty());
    EXPECT_TRUE(Schrijfacties().isEmpty());

    // On account: the invoice, no payment, completed.
    agenda->Afrekenen(2);
    // The third choice is on account. The appointment is completed although the invoice stays
    // open, as the client pays later.
    KiesBlad(2);
    EXPECT_EQ(Naar("facturen-svc/MaakFactuur").size(), 1u);
    EXPECT_EQ(betalingen(), 0u);
    EXPECT_EQ(Posts("WijzigStatus")[0].value(QStringLiteral("NieuweStatus")).toString(), U8("asVoltooid"));
    EXPECT_EQ(meldingen.last(), U8("Factuur F2026-0042 is aangemaakt en staat open."));

    // By card, and the payment fails: the open invoice is named, the status stays.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling"),
                    TNepAntwoord::Fout(400, QStringLiteral("Fout"), QStringLiteral("Terminal weg")));
    server.WisVerzoeken();
    agenda->Afrekenen(2);
    KiesBlad(0);
    EXPECT_EQ(betalingen(), 1u);
    EXPECT_TRUE(meldingen.last().startsWith(U8("Afrekenen mislukt: "))) << meldingen.last().toStdString();
    EXPECT_TRUE(meldingen.last().endsWith(U8("\r\nFactuur F2026-0042 staat nog open.")));
    EXPECT_TRUE(Posts("WijzigStatus").empty());
    // Reloaded after the failed checkout too.
    EXPECT_EQ(Naar("agenda/PeriodeAgenda").size(), 1u);

    // By card, paid: completed and confirmed.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/RegistreerBetaling"), TNepAntwoord::Leeg(204));
    agenda->Afrekenen(2);
    KiesBlad(0);
    EXPECT_EQ(meldingen.last(), U8("Afgerekend (factuur F2026-0042) en de afspraak is voltooid."));

    // The host's checkout takes over when set.
    std::vector<int> host;
    // With a handler set the agenda passes on the id and does nothing else: no sheet and not one
    // request, not even to load the appointment.
    agenda->OnAfrekenen = [&](int id) { host.push_back(id); };
    server.WisVerzoeken();
    agenda->Afrekenen(2);
    EXPECT_EQ(host, std::vector<int>{2});
    EXPECT_TRUE(BladOpties().isEmpty());
    EXPECT_EQ(server.Aantal(), 0u);
}

} // namespace
