// The risk-inventory page of the client card: the forms, saving, finishing,
// closing, the letter, the form's own foot chart, and the pages with their
// answer controls, against the fake server.

#include "DossierOmgeving.h"
#include "uFmxKlantKaart.h"
#include "uFmxVoetenkaart.h"
#include "uJsonSchrijver.h"
#include "uKvlPdf.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QUrlQuery>

#include <functional>

namespace {

// Concept 62, and two finished forms finished at the same moment.
const char* const Lijst = R"j([
  {"Id":60,"Aangemaakt":"2026-01-10T09:00:00","Ingevuld":"2026-01-12T10:00:00","Status":"afgerond",
   "MedewerkerNaam":"Ans de Vries","MedewerkerFunctie":"Pedicure","Risicovoet":true,"Doorverwijzen":true,
   "Sims":0,"Zorgprofiel":0,"AantalWaarschuwingen":2,"VolgendeScreening":"2027-01-12T00:00:00"},
  {"Id":61,"Aangemaakt":"2025-06-01T09:00:00","Ingevuld":"2026-01-12T10:00:00","Status":"Afgerond",
   "MedewerkerNaam":"","Risicovoet":false,"Doorverwijzen":false,"Sims":-1,"Zorgprofiel":3,"AantalWaarschuwingen":0},
  {"Id":62,"Aangemaakt":"2026-03-01T09:00:00","Status":"concept","MedewerkerNaam":"Ans de Vries",
   "Risicovoet":false,"Doorverwijzen":false,"Sims":-1,"Zorgprofiel":0,"AantalWaarschuwingen":1}])j";

// Fixture for the tests below. SetUp puts three forms on the fake server, opens the client card
// and taps its RIAB button, so a test body starts on the list page with p set. The list and the
// stored forms are separate data: ZetForm changes what opening a form gives, but leaves the rows
// of the list as they were.
class Riab : public DossierTest {
protected:
    // The routes must stand before the card is made and the button tapped, because the tap already
    // loads the list. The page pointer exists after that tap, so the change counter is hooked in
    // last.
    void SetUp() override
    {
        DossierTest::SetUp();
        Waarde(QStringLiteral("GET"), QStringLiteral("riab-svc/Lijst"), Lijst);
        ZetForm(62, QStringLiteral("concept"), QStringLiteral(R"({"hulpvraag":"Likdoorn"})"));
        ZetForm(60, QStringLiteral("afgerond"), QStringLiteral(R"({"hulpvraag":"Eelt","zelfzorg":"Nee"})"));
        // Looks the form up when the request comes in, so a ZetForm later in a test shows at the
        // next opening. An id that is not in FForms gets an empty 204 answer. The lock is needed
        // because the handler and the test both use the map.
        server.Route(QStringLiteral("GET"), QStringLiteral("riab-svc/Haal"), [this](const TOpgenomenVerzoek& v) {
            const int id = v.QueryWaarde(QStringLiteral("Id")).toInt();
            std::lock_guard<std::mutex> slot(FSlot);
            const auto i = FForms.find(id);
            return i == FForms.end() ? TNepAntwoord::Leeg(204)
                                     : TNepAntwoord::Json(200, QJsonDocument(i->second).toJson(QJsonDocument::Compact));
        });
        // These three calls answer with an empty success in every test. Making, copying, finishing
        // and the chart have no default answer here; a test that gets that far sets its own.
        for (const char* pad : {"riab-svc/SlaOp", "riab-svc/SlaEvaluatieOp", "riab-svc/Verwijder"})
            Leeg(QString::fromLatin1(pad));
        Maak();
        Open();
        Tik(kaart->FKnopRiab);
        p = kaart->Riab();
        ASSERT_NE(p, nullptr);
        // The card's own handler is kept and called after the counting, otherwise the card would
        // no longer hear of changes. It is copied before the new handler is set; calling
        // p->OnGewijzigd from inside the new one would call itself without end.
        const TProc kaartTel = p->OnGewijzigd;
        p->OnGewijzigd = [this, kaartTel] {
            ++gewijzigd;
            kaartTel();
        };
    }
    // Replaces the whole stored form. The answers go in as a string holding JSON, not as a nested
    // object. The fixed dates come back in the tests: 2026-03-01 in the title "RIAB 01-03-2026"
    // and 2026-03-02T14:30 in "Afgerond op 02-03-2026 14:30". The default function is the one that
    // brings no remark about the practitioner at a risk foot.
    void ZetForm(int id, const QString& status, const QString& antwoorden, const QString& functie = QStringLiteral("Medisch pedicure"))
    {
        std::lock_guard<std::mutex> slot(FSlot);
        FForms[id] = QJsonObject{{QStringLiteral("Id"), id},
                                 {QStringLiteral("KlantId"), 5},
                                 {QStringLiteral("Aangemaakt"), QStringLiteral("2026-03-01T09:00:00")},
                                 {QStringLiteral("Ingevuld"), QStringLiteral("2026-03-02T14:30:00")},
                                 {QStringLiteral("Status"), status},
                                 {QStringLiteral("MedewerkerFunctie"), functie},
                                 {QStringLiteral("Sims"), -1},
                                 {QStringLiteral("AntwoordenJson"), antwoorden}};
    }
    TIosScherm* S() const { return p->Scherm(); }
    // The window made lower and back, so the page's height changes twice:
    // the bar stays at waarde, where the user put it.
    void BlijftBijAndereHoogte(int waarde)
    {
        // A scroll bar clamps its value to its range, and a higher window makes that range
        // shorter. So waarde must fit within the range at 860 too, or the last check fails for
        // that reason alone.
        vorm.resize(1400, 700);
        Verwerk();
        EXPECT_EQ(S()->Scroll()->verticalScrollBar()->value(), waarde);
        vorm.resize(1400, 860);
        Verwerk();
        EXPECT_EQ(S()->Scroll()->verticalScrollBar()->value(), waarde);
    }
    // The answers travel as a string inside the request body, so tests compare the exact text, the
    // order of the keys included. A body without that field gives an empty string.
    QString Json(const QString& pad) const { return Body(pad).value(u"AntwoordenJson").toString(); }
    // The chooser's items.
    QStringList Kiezer() const
    {
        QStringList uit;
        for (int i = 0; i < p->Kiezer()->count(); ++i)
            uit << p->Kiezer()->itemText(i);
        return uit;
    }
    void NaarPagina(const QString& code)
    {
        // indexOf gives -1 for a page this form does not have, such as "diabetes" when that
        // condition is not ticked. A failing ASSERT leaves this helper but not the test that
        // called it, so the steps after it still run.
        const int i = int(p->Paginas().indexOf(code));
        ASSERT_GE(i, 0) << code.toStdString();
        p->Kiezer()->setCurrentIndex(i);
        Verwerk();
        ASSERT_EQ(p->Pagina(), code);
    }
    void OpenForm(int id)
    {
        // Opens the form directly, without a click in the list. What was recorded up to then is
        // wiped after the opening, so a test's counts start at zero and the opening's own request
        // is not among them. The counter gewijzigd and the queued answers are left as they are.
        p->Open(id);
        Verwerk();
        server.WisVerzoeken();
        meldingen.clear();
        dialogen.clear();
    }
    // For the queue antwoorden. A queued answer is used by the next three-way question; in these
    // tests a question that finds the queue empty counts as answered with Yes.
    static KvlDialoogAntwoord Annuleer()
    {
        KvlDialoogAntwoord a;
        a.annuleren = true;
        return a;
    }
    // A default answer, neither Yes nor cancelled, is what the page takes as No.
    static KvlDialoogAntwoord Nee() { return {}; }

    TIosRiab* p = nullptr;
    // How often the page told the card that something changed. It is not reset within a test, so
    // the expected numbers add up: 1 after a first save, 2 after the next.
    int gewijzigd = 0;
    // Guards FForms, which ZetForm writes from the test and the riab-svc/Haal handler reads.
    std::mutex FSlot;
    std::map<int, QJsonObject> FForms;
};

// The zero date the server sends for "not set" ranks with a missing date:
// of the two undated finished forms the first in the list is copied.
TEST_F(Riab, ANewFormTakesAZeroFinishDateAsNone)
{
    // Form 80 has no finish date and 81 has the zero date. Were 1899-12-30 taken as a real date,
    // 81 would rank after a form without one and be copied; with both counted as undated, 80 comes
    // first.
    Waarde(QStringLiteral("GET"), QStringLiteral("riab-svc/Lijst"), R"j([
  {"Id":80,"Aangemaakt":"2026-01-10T09:00:00","Status":"afgerond","Sims":-1,"Zorgprofiel":0,"AantalWaarschuwingen":0},
  {"Id":81,"Aangemaakt":"2026-01-11T09:00:00","Ingevuld":"1899-12-30T00:00:00","Status":"afgerond","Sims":-1,
   "Zorgprofiel":0,"AantalWaarschuwingen":0}])j");
    Waarde(QStringLiteral("POST"), QStringLiteral("riab-svc/Kopieer"), "70");
    ZetForm(70, QStringLiteral("concept"), QStringLiteral("{}"));
    // SetUp has already loaded the earlier list, so the page must fetch it again to see the new
    // rows. Nothing is queued for the question, so it is answered with Yes and the copy, form 70,
    // is opened.
    p->ToonLijst();
    Verwerk();
    Klik(S(), QStringLiteral("+ Nieuw RIAB"));
    Verwerk();
    ASSERT_EQ(dialogen.size(), 1u);
    EXPECT_EQ(Body(QStringLiteral("riab-svc/Kopieer")).value(u"Id").toInt(), 80);
}

// Checks the rows of the list first, then the three answers to the copy question in turn: cancel
// sends nothing, Yes copies a finished form and No makes an empty one.
TEST_F(Riab, TheListAndANewFormFromTheLatestFinishedOne)
{
    EXPECT_EQ(S()->Titel()->text(), QStringLiteral("RIAB – Sean Bakker"));
    // Shows which parts of a row drop out. Sims 0 is a real result and is shown, while -1 is left
    // out; Zorgprofiel 3 is shown and 0 is not; an empty name and zero warnings leave no line
    // behind. "afgerond" and "Afgerond" read the same, so the status is compared without regard to
    // capitals.
    EXPECT_EQ(Blokken(S()), (QStringList{
                                U8("10-01-2026  –  Afgerond 12-01-2026\r\nBehandelaar: Ans de Vries\r\nRISICOVOET · doorverwijzen · Sims "
                                   "0\r\n2 waarschuwing(en)\r\nVolgende screening: 12-01-2027"),
                                U8("01-06-2025  –  Afgerond 12-01-2026\r\nGeen risicovoet · Zorgprofiel 3"),
                                U8("01-03-2026  –  Concept\r\nBehandelaar: Ans de Vries\r\nGeen risicovoet\r\n1 waarschuwing(en)")}));
    const auto b = BlokVlakken(S());
    // Finished rows are white, a concept is light yellow. The colours are written with alpha
    // first.
    EXPECT_EQ(b[0]->Vulling(), 0xFFFFFFFFu);
    EXPECT_EQ(b[2]->Vulling(), 0xFFFFF6DCu);
    EXPECT_EQ(Knoppen(S()), (QStringList{QStringLiteral("+ Nieuw RIAB"), QStringLiteral("Sluiten")}));

    // Both calls answer with the id of the new form, which the page then fetches. Forms 70 and 71
    // must therefore be on the server before the button is clicked.
    Waarde(QStringLiteral("POST"), QStringLiteral("riab-svc/Kopieer"), "70");
    Waarde(QStringLiteral("POST"), QStringLiteral("riab-svc/Nieuw"), "71");
    ZetForm(70, QStringLiteral("concept"), QStringLiteral("{}"));
    ZetForm(71, QStringLiteral("concept"), QStringLiteral("{}"));
    // Queued before the click, because the question is asked and answered while Klik is still
    // running. The dialogue is checked right after it, without a Verwerk in between.
    antwoorden.push_back(Annuleer());
    Klik(S(), QStringLiteral("+ Nieuw RIAB"));
    ASSERT_EQ(dialogen.size(), 1u);
    EXPECT_EQ(dialogen[0].soort, KvlDialoog::Soort::Vraag3);
    EXPECT_EQ(dialogen[0].tekst, QStringLiteral("Er is al een afgerond RIAB. De antwoorden daarvan overnemen?\r\n\r\n"
                                                "Ja = kopie (evaluatie en toestemming leeg)\r\nNee = leeg RIAB"));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("riab-svc/Kopieer")) + Aantal(QStringLiteral("POST"), QStringLiteral("riab-svc/Nieuw")),
              0u);
    // Yes copies the first of the two finished on the same day.
    Klik(S(), QStringLiteral("+ Nieuw RIAB"));
    Verwerk();
    // Form 62 is the newest row but a concept, so it is no candidate. Forms 60 and 61 share the
    // finish moment 2026-01-12T10:00, and 60 is taken.
    EXPECT_EQ(Body(QStringLiteral("riab-svc/Kopieer")).value(u"Id").toInt(), 60);
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("riab-svc/Haal")).back().QueryWaarde(QStringLiteral("Id")), QStringLiteral("70"));
    EXPECT_TRUE(p->HeeftForm());
    // Making or copying a form from the list does not report a change to the card. "Kopie maken"
    // on an opened form does, as the test on deleting and copying shows.
    EXPECT_EQ(gewijzigd, 0);

    // No makes an empty one.
    Klik(S(), QStringLiteral("Sluiten"));
    Verwerk();
    // Queued after the close has been handled, so this No goes to the copy question.
    antwoorden.push_back(Nee());
    Klik(S(), QStringLiteral("+ Nieuw RIAB"));
    Verwerk();
    EXPECT_EQ(Body(QStringLiteral("riab-svc/Nieuw")).value(u"KlantId").toInt(), 5);
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("riab-svc/Haal")).back().QueryWaarde(QStringLiteral("Id")), QStringLiteral("71"));
    EXPECT_EQ(gewijzigd, 0);
}

// Without a finished form there is nothing to copy, so the page goes straight to making an empty
// one. The server refuses it here: one message comes, with the page's own words first and the
// server's reason after them, and the list stays on the screen.
TEST_F(Riab, WithOnlyConceptsANewFormIsMadeWithoutAsking)
{
    Waarde(QStringLiteral("GET"), QStringLiteral("riab-svc/Lijst"),
           R"j([{"Id":62,"Aangemaakt":"2026-03-01T09:00:00","Status":"Concept","Sims":-1}])j");
    Faal(QStringLiteral("POST"), QStringLiteral("riab-svc/Nieuw"), QStringLiteral("Geen rechten"));
    // Loads the list for the client again; the changed route has no effect on the rows already
    // shown.
    p->Toon(5, QStringLiteral("Sean Bakker"));
    Verwerk();
    Klik(S(), QStringLiteral("+ Nieuw RIAB"));
    Verwerk();
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Nieuw RIAB maken mislukt: ")));
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("Geen rechten")));
    EXPECT_EQ(Knoppen(S()).value(0), QStringLiteral("+ Nieuw RIAB"));
}

// Some questions are asked only after a certain answer to another one. Their stored answers are
// kept while the form is open and left out of what is sent at saving.
TEST_F(Riab, SavingDropsTheAnswersOfQuestionsNoLongerAsked)
{
    // "aandoeningen" holds no "Anders", so the text in "aandoeningen_anders" belongs to a question
    // that is not asked. "dm_type" stays because diabetes is ticked, and "prayers_sign" stays
    // beside its ".ng" mark.
    ZetForm(62, QStringLiteral("concept"),
            QStringLiteral(R"({"hulpvraag":"Likdoorn","aandoeningen":"Diabetes mellitus","aandoeningen_anders":"Astma",)"
                           R"("prayers_sign":"Positief","prayers_sign.ng":"1","dm_type":"Type 2"})"));
    // Blocks count from 0, so this is the third row, concept 62.
    KlikBlok(S(), 2);
    Verwerk();
    EXPECT_EQ(S()->Titel()->text(), QStringLiteral("RIAB 01-03-2026 – Sean Bakker"));
    EXPECT_EQ(Knoppen(S()), (QStringList{QStringLiteral("Opslaan"), QStringLiteral("Klaar & afronden"), QStringLiteral("Verwijderen"),
                                         QStringLiteral("Verwijsbrief"), QStringLiteral("Sluiten")}));
    // Opening alone does not mark the form as changed, although one stored answer will be dropped
    // at saving.
    EXPECT_FALSE(p->Gewijzigd());
    // "&" shows as written, without a shortcut mark.
    for (QPushButton* k : S()->AlleKnoppen())
        EXPECT_TRUE(k->shortcut().isEmpty()) << k->text().toStdString();
    // Forgets the requests made while opening, so the checks below see the save alone.
    server.WisVerzoeken();
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    // "aandoeningen_anders" only with "Anders"; the rest stays, sorted.
    EXPECT_EQ(Json(QStringLiteral("riab-svc/SlaOp")),
              QStringLiteral(R"({"aandoeningen":"Diabetes mellitus","dm_type":"Type 2","hulpvraag":"Likdoorn","prayers_sign":"Positief","prayers_sign.ng":"1"})"));
    EXPECT_EQ(Body(QStringLiteral("riab-svc/SlaOp")).value(u"Id").toInt(), 62);
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Opgeslagen als concept.")});
    // The save is reported even though the user had changed nothing; what counts is that it
    // succeeded.
    EXPECT_EQ(gewijzigd, 1);
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("riab-svc/SlaEvaluatieOp")), 0u);
}

// Finishing passes three gates, tried here in order: the page's own check for empty required
// questions, the user's confirmation, and the server's check. Failing the first two sends nothing;
// failing the third leaves a saved concept that can still be edited.
TEST_F(Riab, FinishingSendsNothingWhileAnswersAreMissingAndKeepsARefusedConcept)
{
    OpenForm(62);
    Klik(S(), QStringLiteral("Klaar & afronden"));
    ASSERT_EQ(meldingen.size(), 1);
    // Each missing question is listed as page title and question text. The question about the
    // client's request has its answer "Likdoorn" and must not be in the list.
    EXPECT_TRUE(meldingen[0].startsWith(U8("Deze verplichte vragen zijn nog leeg:\r\n\r\n- Intake: Zijn er onderliggende aandoeningen")))
        << meldingen[0].toStdString();
    EXPECT_FALSE(meldingen[0].contains(QStringLiteral("hulpvraag van de cliënt")));
    EXPECT_TRUE(meldingen[0].endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("riab-svc/Afronden")), 0u);

    // Every required question answered.
    ZetForm(62, QStringLiteral("concept"), VolledigeRiab());
    OpenForm(62);
    // The finish call answers with a JSON string. Text in it names the required questions the
    // server still finds empty; the empty string, used further down, means the form is finished.
    Waarde(QStringLiteral("POST"), QStringLiteral("riab-svc/Afronden"), R"("Behandelplan: Doelen")");
    // Makes the confirmation answer No. Such yes/no questions are recorded in meldingen, between
    // the ordinary messages, which is why the next check finds the question there.
    ja = false;
    Klik(S(), QStringLiteral("Klaar & afronden"));
    EXPECT_EQ(meldingen, QStringList{U8("RIAB afronden?\r\n\r\nDaarna kun je het alleen nog inzien (de evaluatie blijft invulbaar). "
                                         "Verandert er later iets bij de cliënt, maak dan een kopie.")});
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("riab-svc/Afronden")), 0u);
    ja = true;
    // Marks the form as changed without touching a field, so the check after the refusal can show
    // that the changes count as saved.
    p->MarkeerGewijzigd();
    Klik(S(), QStringLiteral("Klaar & afronden"));
    Verwerk();
    // The finish request carries the answers itself. The comparison is on exact text, so
    // VolledigeRiab must already be in the order and form the page writes, without answers that
    // would be dropped.
    EXPECT_EQ(Json(QStringLiteral("riab-svc/Afronden")), VolledigeRiab());
    EXPECT_EQ(meldingen.back(), QStringLiteral("Opgeslagen, maar nog niet afgerond. Deze verplichte vragen zijn leeg:\r\n\r\nBehandelplan: Doelen"));
    EXPECT_FALSE(p->Gewijzigd());
    EXPECT_FALSE(p->AlleenLezen());
    EXPECT_EQ(gewijzigd, 1);
    // After a refusal the form is not fetched again; the page goes on with the answers it has.
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("riab-svc/Haal")), 0u);

    // Finished: opened again, read-only.
    Waarde(QStringLiteral("POST"), QStringLiteral("riab-svc/Afronden"), R"("")");
    // The fake server does not change a status by itself. The stored form must be made finished
    // before the click, because the page opens it again afterwards and becomes read-only from what
    // it then receives.
    ZetForm(62, QStringLiteral("afgerond"), VolledigeRiab());
    Klik(S(), QStringLiteral("Klaar & afronden"));
    Verwerk();
    EXPECT_EQ(meldingen.back(), QStringLiteral("Het RIAB is afgerond."));
    EXPECT_EQ(gewijzigd, 2);
    EXPECT_TRUE(p->AlleenLezen());
    EXPECT_EQ(Knoppen(S()), (QStringList{QStringLiteral("Evaluatie opslaan"), QStringLiteral("Kopie maken"), QStringLiteral("Verwijsbrief"),
                                         QStringLiteral("Sluiten")}));
}

// Walks through cancel, Yes with a failing save, Yes with a working save, and No. A form may leave
// the screen only once its changes are saved or given up on purpose.
TEST_F(Riab, TheCloseQuestionsThreeAnswers)
{
    OpenForm(62);
    auto* memo = Veld<QPlainTextEdit>(S(), QStringLiteral("hulpvraag"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Likdoorn"));
    // Typed with real keys, so the change runs the way a user's does. The cursor goes to the end
    // first, or " links" would land in front of "Likdoorn".
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral(" links"));
    EXPECT_TRUE(p->Gewijzigd());

    antwoorden.push_back(Annuleer());
    Klik(S(), QStringLiteral("Sluiten"));
    Verwerk();
    EXPECT_EQ(dialogen.back().tekst, QStringLiteral("Wijzigingen opslaan (als concept)?"));
    EXPECT_EQ(Knoppen(S()).value(0), QStringLiteral("Opslaan"));
    EXPECT_TRUE(p->Gewijzigd());

    // Yes with a failing save stays on the form.
    Faal(QStringLiteral("POST"), QStringLiteral("riab-svc/SlaOp"), QStringLiteral("Server bezet"));
    // No answer is queued, so this close is answered with Yes. The save fails, and the form must
    // stay with its change, since leaving would lose it.
    Klik(S(), QStringLiteral("Sluiten"));
    Verwerk();
    EXPECT_TRUE(meldingen.back().startsWith(QStringLiteral("Opslaan mislukt: ")));
    EXPECT_TRUE(meldingen.back().contains(QStringLiteral("Server bezet")));
    EXPECT_EQ(Knoppen(S()).value(0), QStringLiteral("Opslaan"));
    EXPECT_TRUE(p->Gewijzigd());
    EXPECT_EQ(gewijzigd, 0);

    // Replaces the failing route, so the same click now saves and returns to the list. The change
    // made before the failure must still be in what is sent.
    Leeg(QStringLiteral("riab-svc/SlaOp"));
    Klik(S(), QStringLiteral("Sluiten"));
    Verwerk();
    EXPECT_EQ(Json(QStringLiteral("riab-svc/SlaOp")), QStringLiteral(R"({"hulpvraag":"Likdoorn links"})"));
    EXPECT_EQ(Knoppen(S()).value(0), QStringLiteral("+ Nieuw RIAB"));
    EXPECT_EQ(gewijzigd, 1);

    // No drops the change; a finished form asks about its evaluation.
    OpenForm(60);
    auto* cb = Veld<QComboBox>(S(), QStringLiteral("doelen_bereikt"));
    EXPECT_EQ(cb, nullptr); // not on the first page
    // Opening lands on the first page, where the evaluation's fields are not shown, so the change
    // is set directly instead of through a field.
    p->MarkeerGewijzigd();
    antwoorden.push_back(Nee());
    Klik(S(), QStringLiteral("Sluiten"));
    Verwerk();
    EXPECT_EQ(dialogen.back().tekst, QStringLiteral("Evaluatie opslaan?"));
    // After No the mark is cleared as well, so the dropped change is not asked about again.
    EXPECT_FALSE(p->Gewijzigd());
    EXPECT_EQ(Knoppen(S()).value(0), QStringLiteral("+ Nieuw RIAB"));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("riab-svc/SlaEvaluatieOp")), 0u);
}

// The server makes the letter, so it can only hold what was saved. Changes are therefore sent
// first, and when that fails the letter is not asked for at all.
TEST_F(Riab, TheLetterComesOnlyAfterTheChangesAreSaved)
{
    OpenForm(62);
    p->MarkeerGewijzigd();
    Faal(QStringLiteral("POST"), QStringLiteral("riab-svc/SlaOp"), QStringLiteral("Server bezet"));
    Klik(S(), QStringLiteral("Verwijsbrief"));
    Verwerk();
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Opslaan mislukt: ")));
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("Server bezet")));
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("riab-svc/VerwijsbriefPdf")), 0u);

    Leeg(QStringLiteral("riab-svc/SlaOp"));
    // The PDF comes as base64 text inside a JSON string. These few bytes are no complete document,
    // but the window with its title and close button opens all the same.
    Waarde(QStringLiteral("GET"), QStringLiteral("riab-svc/VerwijsbriefPdf"), "\"" + QByteArray("%PDF-1.4 brief").toBase64() + "\"");
    Klik(S(), QStringLiteral("Verwijsbrief"));
    Verwerk();
    // Two posts: the refused one and the one of this click. The second comes because the failed
    // save left the form marked as changed.
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("riab-svc/SlaOp")), 2u);
    const auto brieven = S()->Venster()->findChildren<TKvlPdfVenster*>();
    ASSERT_EQ(brieven.size(), 1);
    EXPECT_EQ(brieven[0]->FTitel->text(), QStringLiteral("Verwijsbrief"));
    // Its close button works over the page's overlay.
    QTest::mouseClick(brieven[0]->FSluiten->findChild<TKvlVlak*>(), Qt::LeftButton);
    Verwerk();
    // The window must be gone from the children, not merely hidden.
    EXPECT_TRUE(S()->Venster()->findChildren<TKvlPdfVenster*>().isEmpty());
}

// The form's window hides while its chart is shown on the card and returns with page and changes
// intact. The test covers a form without a chart, a chart that opens and is closed again, and one
// that fails to load.
TEST_F(Riab, TheChartPageOpensTheFormsOwnChartAndComesBack)
{
    server.ZetEntiteiten(QStringLiteral("Voetenkaart"),
                         {J(R"j({"Id":77,"Klant@xdata.ref":"Klant(5)","Datum":"2026-03-01","RiabFormulier@xdata.ref":"RiabFormulier(62)"})j")});
    server.ZetEntiteiten(QStringLiteral("VoetenkaartMarkering"), {});
    // Puts the card on a tab other than the chart's, which is 4. Coming back to 1 then shows that
    // the earlier tab was remembered.
    kaart->FTabs->ZetIndex(1);
    kaart->ToonTab(1);
    OpenForm(62);
    p->MarkeerGewijzigd();
    NaarPagina(QStringLiteral("voetenkaart"));
    EXPECT_EQ(Teksten(S()), (QStringList{QStringLiteral("Voetenkaart"),
                                         QStringLiteral("Elk RIAB heeft een eigen voetenkaart. Die staat niet bij de gewone voetenkaarten en "
                                                        "wordt bij het afronden vergrendeld.")}));
    // Looks for the button at every use instead of keeping a pointer, which a page built anew
    // would leave dangling.
    auto knop = [&] {
        for (QWidget* w : Inhoud(S()))
            if (auto* k = qobject_cast<QPushButton*>(w))
                return k;
        return static_cast<QPushButton*>(nullptr);
    };
    ASSERT_NE(knop(), nullptr);
    EXPECT_EQ(knop()->text(), QStringLiteral("Voetenkaart van dit RIAB openen"));

    // No chart: said, and the page stays.
    Waarde(QStringLiteral("POST"), QStringLiteral("riab-svc/Voetenkaart"), "0");
    QTest::mouseClick(knop(), Qt::LeftButton);
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Bij dit RIAB is geen voetenkaart vastgelegd.")});
    EXPECT_TRUE(S()->Venster()->isVisible());

    Waarde(QStringLiteral("POST"), QStringLiteral("riab-svc/Voetenkaart"), "77");
    QTest::mouseClick(knop(), Qt::LeftButton);
    Verwerk();
    EXPECT_EQ(Body(QStringLiteral("riab-svc/Voetenkaart")).value(u"Id").toInt(), 62);
    EXPECT_FALSE(S()->Venster()->isVisible());
    EXPECT_EQ(kaart->FTabs->Index(), 4);
    EXPECT_TRUE(kaart->FPaginas[4]->isVisible());
    EXPECT_TRUE(kaart->FVoetenkaart->InRiab());
    QTest::mouseClick(kaart->FVoetenkaart->FKnopTerug, Qt::LeftButton);
    Verwerk();
    EXPECT_TRUE(S()->Venster()->isVisible());
    EXPECT_EQ(kaart->FTabs->Index(), 1);
    EXPECT_TRUE(kaart->FPaginas[1]->isVisible());
    EXPECT_TRUE(p->Gewijzigd());
    EXPECT_EQ(p->Pagina(), QStringLiteral("voetenkaart"));

    // A chart that cannot be opened never leaves the form hidden.
    kaart->FVoetenkaart->StopRiab();
    meldingen.clear();
    // Fails only the request for chart 77; other chart requests get an empty list. The error thus
    // comes from opening the form's chart and not from loading the client's normal ones.
    server.Route(QStringLiteral("GET"), QStringLiteral("Voetenkaart"), [](const TOpgenomenVerzoek& v) {
        return v.QueryWaarde(QStringLiteral("$filter")) == QStringLiteral("Id eq 77")
                   ? TNepAntwoord::Fout(500, QStringLiteral("fout"), QStringLiteral("Kaart kwijt"))
                   : TNepAntwoord::Json(200, R"({"value":[]})");
    });
    QTest::mouseClick(knop(), Qt::LeftButton);
    Verwerk();
    ASSERT_EQ(meldingen.size(), 1) << meldingen.join(u'|').toStdString();
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Voetenkaart openen mislukt: "))) << meldingen[0].toStdString();
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("Kaart kwijt")));
    EXPECT_TRUE(S()->Venster()->isVisible());
    EXPECT_EQ(kaart->FTabs->Index(), 1);
    EXPECT_TRUE(kaart->FPaginas[1]->isVisible());
    EXPECT_FALSE(kaart->FVoetenkaart->InRiab());
    EXPECT_TRUE(p->Gewijzigd());
}

// The card's "RIAB" button, pressed while the form's own chart shows, puts
// the list in the form's place; the chart then is the client's own again,
// over the tab it came from. A changed form is asked about first.
TEST_F(Riab, TheRiabButtonOverTheFormsChartGivesTheNormalChartBack)
{
    // Chart 76 belongs to the client, chart 77 to form 62. When the form's chart is left, the
    // chooser must hold 76 alone.
    server.ZetEntiteiten(
        QStringLiteral("Voetenkaart"),
        {J(R"j({"Id":76,"Klant@xdata.ref":"Klant(5)","Datum":"2026-02-20","RiabFormulierId":0})j"),
         J(R"j({"Id":77,"Klant@xdata.ref":"Klant(5)","Datum":"2026-03-01","RiabFormulierId":62,"RiabFormulier@xdata.ref":"RiabFormulier(62)"})j")});
    server.ZetEntiteiten(QStringLiteral("VoetMarkering"), {});
    Waarde(QStringLiteral("POST"), QStringLiteral("riab-svc/Voetenkaart"), "77");
    // Both rounds use the same card, so the second also shows that the first left nothing behind
    // that blocks opening the form and its chart again.
    for (const bool veranderd : {false, true}) {
        SCOPED_TRACE(veranderd ? "changed form" : "unchanged form");
        kaart->FTabs->ZetIndex(1);
        kaart->ToonTab(1);
        OpenForm(62);
        if (veranderd)
            p->MarkeerGewijzigd();
        NaarPagina(QStringLiteral("voetenkaart"));
        QPushButton* open = nullptr;
        for (QWidget* w : Inhoud(S()))
            if (auto* k = qobject_cast<QPushButton*>(w); k && k->text() == QStringLiteral("Voetenkaart van dit RIAB openen"))
                open = k;
        ASSERT_NE(open, nullptr);
        QTest::mouseClick(open, Qt::LeftButton);
        Verwerk();
        ASSERT_TRUE(kaart->FVoetenkaart->InRiab());
        // Makes sure the form's chart is really what shows; without that the checks on getting the
        // normal one back would mean nothing.
        ASSERT_EQ(kaart->FVoetenkaart->cbKaarten->itemText(0), QStringLiteral("RIAB-voetenkaart 01-03-2026"));
        if (veranderd)
            antwoorden.push_back(Nee());
        // Wiped just before the tap, so the size counts the questions this tap asks: none for an
        // unchanged form, one for a changed form, which is answered with No.
        dialogen.clear();
        Tik(kaart->FKnopRiab);
        Verwerk();
        ASSERT_EQ(dialogen.size(), veranderd ? 1u : 0u) << (dialogen.empty() ? std::string() : dialogen.back().tekst.toStdString());
        EXPECT_EQ(Knoppen(S()).value(0), QStringLiteral("+ Nieuw RIAB"));
        EXPECT_FALSE(kaart->FVoetenkaart->InRiab());
        EXPECT_TRUE(kaart->FVoetenkaart->FRiabBalk->isHidden());
        EXPECT_TRUE(kaart->FVoetenkaart->cbKaarten->isEnabled());
        ASSERT_EQ(kaart->FVoetenkaart->cbKaarten->count(), 1);
        EXPECT_EQ(kaart->FVoetenkaart->cbKaarten->itemText(0), QStringLiteral("Voetenkaart 20-02-2026"));
        // The card goes back to the tab it had before the form's chart, not to the chart tab that
        // was showing when the button was tapped.
        EXPECT_EQ(kaart->FTabs->Index(), 1);
        EXPECT_TRUE(kaart->FPaginas[1]->isVisible());
        EXPECT_TRUE(S()->Venster()->isVisible());
    }
}

// Deleting asks first, in a yes/no question recorded in meldingen, and returns to the list.
// Copying a finished form needs no question and opens the copy for editing.
TEST_F(Riab, DeletingAConceptAndCopyingAFinishedForm)
{
    OpenForm(62);
    Klik(S(), QStringLiteral("Verwijderen"));
    Verwerk();
    EXPECT_EQ(meldingen.value(0), QStringLiteral("Dit concept-RIAB verwijderen?"));
    EXPECT_EQ(Body(QStringLiteral("riab-svc/Verwijder")).value(u"Id").toInt(), 62);
    EXPECT_EQ(gewijzigd, 1);
    EXPECT_EQ(Knoppen(S()).value(0), QStringLiteral("+ Nieuw RIAB"));

    OpenForm(60);
    Waarde(QStringLiteral("POST"), QStringLiteral("riab-svc/Kopieer"), "72");
    ZetForm(72, QStringLiteral("concept"), QStringLiteral("{}"));
    Klik(S(), QStringLiteral("Kopie maken"));
    Verwerk();
    EXPECT_EQ(Body(QStringLiteral("riab-svc/Kopieer")).value(u"Id").toInt(), 60);
    // One for the deletion and one for the copy. Unlike a copy made from the list, this one is
    // reported to the card.
    EXPECT_EQ(gewijzigd, 2);
    EXPECT_FALSE(p->AlleenLezen());
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("riab-svc/Haal")).back().QueryWaarde(QStringLiteral("Id")), QStringLiteral("72"));
}

// ---------- pages ----------

TEST_F(Riab, AChoiceRenumbersThePagesAndGeenStandsAlone)
{
    OpenForm(62);
    const QStringList gewoon{QStringLiteral("1/8  Intake"),     QStringLiteral("2/8  Algemene anamnese"),
                             QStringLiteral("3/8  Onderzoek"),  QStringLiteral("4/8  Voetenkaart"),
                             QStringLiteral("5/8  Screening"),  QStringLiteral("6/8  Risico-inventarisatie"),
                             QStringLiteral("7/8  Behandelplan"), QStringLiteral("8/8  Evaluatie")};
    EXPECT_EQ(Kiezer(), gewoon);
    EXPECT_EQ(p->Kiezer()->currentIndex(), 0);
    // A box is named after its question code and the option's place: 0 is "Geen", 1 diabetes, 2
    // rheumatic, 6 anticoagulants. It is looked up at each use, because a tick can rebuild the
    // page and delete the earlier box.
    auto vak = [&](int optie) { return Veld<QCheckBox>(S(), QStringLiteral("aandoeningen#%1").arg(optie)); };
    ASSERT_NE(vak(1), nullptr);
    EXPECT_EQ(vak(1)->text(), QStringLiteral("Diabetes mellitus"));
    Vink(vak(1));
    Verwerk();
    EXPECT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QStringLiteral("Diabetes mellitus"));
    // Diabetes puts its own page in third place. The total goes from 8 to 9 and the pages behind
    // it move up one number, so "Onderzoek" goes from 3/8 to 4/9.
    EXPECT_EQ(Kiezer(), (QStringList{QStringLiteral("1/9  Intake"), QStringLiteral("2/9  Algemene anamnese"),
                                     QStringLiteral("3/9  Aanvullende anamnese diabetes"), QStringLiteral("4/9  Onderzoek"),
                                     QStringLiteral("5/9  Voetenkaart"), QStringLiteral("6/9  Screening"),
                                     QStringLiteral("7/9  Risico-inventarisatie"), QStringLiteral("8/9  Behandelplan"),
                                     QStringLiteral("9/9  Evaluatie")}));
    EXPECT_TRUE(p->Gewijzigd());
    ASSERT_NE(vak(1), nullptr);
    EXPECT_TRUE(vak(1)->isChecked());
    // The intake tab's warning block, coloured by its highest severity.
    auto* meldingBlok = S()->Scroll()->Inhoud()->findChild<TKvlVlak*>(QStringLiteral("tabMeldingen"));
    ASSERT_NE(meldingBlok, nullptr);
    EXPECT_EQ(meldingBlok->Vulling(), 0xFFFDE3E3u);

    Vink(vak(6));
    Verwerk();
    // Several ticks are stored as one text with "|" between the options.
    EXPECT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QStringLiteral("Diabetes mellitus|Antistolling / bloedverdunners"));
    // "Geen" excludes the rest in both directions: ticking it clears the others, and with diabetes
    // gone the extra page goes too. Ticking another option afterwards clears "Geen".
    Vink(vak(0));
    Verwerk();
    EXPECT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QStringLiteral("Geen"));
    EXPECT_TRUE(vak(0)->isChecked());
    EXPECT_FALSE(vak(1)->isChecked());
    EXPECT_FALSE(vak(6)->isChecked());
    EXPECT_EQ(Kiezer(), gewoon);
    Vink(vak(2));
    Verwerk();
    EXPECT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QStringLiteral("Reumatische aandoening"));
    EXPECT_FALSE(vak(0)->isChecked());
    Vink(vak(2));
    Verwerk();
    // With the last tick gone the answer is empty; "Geen" does not come back by itself.
    EXPECT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QString());

    // ">" and "<" move a page and stop at the ends.
    QTest::mouseClick(S()->Balk()->findChild<QPushButton*>(QStringLiteral("riabVorige")), Qt::LeftButton);
    EXPECT_EQ(p->PaginaIdx(), 0);
    QTest::mouseClick(S()->Balk()->findChild<QPushButton*>(QStringLiteral("riabVolgende")), Qt::LeftButton);
    EXPECT_EQ(p->Pagina(), QStringLiteral("anamnese"));
    EXPECT_EQ(p->Kiezer()->currentText(), QStringLiteral("2/8  Algemene anamnese"));
}

// Ticking a condition adds or takes away the warning block above the
// questions: the boxes stay where they are on the screen, so the next
// click lands on the condition the user aims at.
TEST_F(Riab, TheBoxesStayUnderThePointerWhileTheWarningsChange)
{
    OpenForm(62);
    auto vak = [&](int optie) { return Veld<QCheckBox>(S(), QStringLiteral("aandoeningen#%1").arg(optie)); };
    ASSERT_NE(vak(6), nullptr);
    EXPECT_EQ(vak(6)->text(), QStringLiteral("Antistolling / bloedverdunners"));
    // Places are measured in the window, not in the scrolled content: the content moves under the
    // view when a block is added, and the place on the screen is what has to stay.
    QWidget* venster = vak(1)->window();
    // On the box, where a user clicks (a wide one reacts only there).
    auto plek = [&](int optie) {
        // A missing box gives (-1, -1), which matches no remembered place, so the comparison fails
        // instead of crashing.
        return vak(optie) ? vak(optie)->mapTo(venster, QPoint(8, vak(optie)->height() / 2)) : QPoint(-1, -1);
    };
    auto blok = [&] { return S()->Scroll()->Inhoud()->findChild<TKvlVlak*>(QStringLiteral("tabMeldingen")); };
    // A click at a point of the window lands on what is there now.
    auto klikOp = [&](QPoint punt) {
        // Takes the widget that is at the point now, not the box the test has in mind. If the page
        // had shifted, another box would be ticked and the check on the answer would show it.
        QWidget* daar = venster->childAt(punt);
        ASSERT_NE(daar, nullptr);
        QTest::mouseClick(daar, Qt::LeftButton, {}, daar->mapFrom(venster, punt));
        Verwerk();
    };
    ASSERT_EQ(blok(), nullptr);
    // The three places are taken while there is no warning block yet. Later checks compare with
    // these first values, so small shifts cannot add up unseen.
    const QPoint diabetes = plek(1);
    const QPoint antistolling = plek(6);
    const QPoint reuma = plek(2);

    klikOp(diabetes);
    ASSERT_TRUE(vak(1) && vak(1)->isChecked());
    ASSERT_NE(blok(), nullptr) << "the warning block came";
    // The page built anew keeps the keys on the box just ticked, not on
    // the page's first field.
    EXPECT_EQ(QApplication::focusWidget(), vak(1));
    // The place may be put right a few events after the tick, so the check waits for it, up to
    // five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return plek(6) == antistolling; }, 5000));
    EXPECT_EQ(plek(1), diabetes);
    EXPECT_EQ(plek(2), reuma);

    // Where the user saw "Antistolling", a click ticks it.
    klikOp(antistolling);
    EXPECT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QStringLiteral("Diabetes mellitus|Antistolling / bloedverdunners"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return plek(1) == diabetes; }, 5000));

    // Taken back, the block goes; the boxes still stay.
    klikOp(diabetes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return plek(6) == antistolling; }, 5000));
    klikOp(antistolling);
    EXPECT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QString());
    EXPECT_EQ(blok(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return plek(2) == reuma; }, 5000));
    klikOp(reuma);
    EXPECT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QStringLiteral("Reumatische aandoening"));
}

// The warning block a tick brings is seen whole: while the pointer stays on
// the question the page holds still (the next click lands on the box the
// user aims at), and once the pointer leaves the question the block comes
// into view. A tick with the keyboard, the pointer elsewhere, shows it at
// once.
TEST_F(Riab, ANewWarningComesIntoViewOnceThePointerLeavesTheQuestion)
{
    OpenForm(62);
    auto vak = [&](int optie) { return Veld<QCheckBox>(S(), QStringLiteral("aandoeningen#%1").arg(optie)); };
    ASSERT_NE(vak(6), nullptr);
    QWidget* venster = vak(1)->window();
    auto plek = [&](int optie) {
        return vak(optie) ? vak(optie)->mapTo(venster, QPoint(8, vak(optie)->height() / 2)) : QPoint(-1, -1);
    };
    auto blok = [&] { return S()->Scroll()->Inhoud()->findChild<TKvlVlak*>(QStringLiteral("tabMeldingen")); };
    // True only when the block exists and lies inside the view with all its edges; a block partly
    // scrolled away does not count.
    auto heelInBeeld = [&] {
        QWidget* vp = S()->Scroll()->viewport();
        const TKvlVlak* b = blok();
        return b && vp->rect().contains(QRect(b->mapTo(vp, QPoint()), b->size()));
    };
    // The pointer goes to the box, then clicks there.
    auto klikOp = [&](QPoint punt) {
        // The page looks at where the pointer is, so the pointer has to be moved to the box before
        // the click.
        QTest::mouseMove(venster, punt);
        QWidget* daar = venster->childAt(punt);
        ASSERT_NE(daar, nullptr);
        QTest::mouseClick(daar, Qt::LeftButton, {}, daar->mapFrom(venster, punt));
        Verwerk();
    };
    // The page's title serves as a place outside the question.
    const QPoint titel = S()->Titel()->mapTo(venster, S()->Titel()->rect().center());
    const QPoint diabetes = plek(1);
    const QPoint antistolling = plek(6);

    klikOp(diabetes);
    ASSERT_NE(blok(), nullptr);
    EXPECT_EQ(plek(1), diabetes);
    // An ASSERT, because if the block were in view already, the later wait for it to appear would
    // prove nothing.
    ASSERT_FALSE(heelInBeeld()) << "held still, the page has the block above the view";
    // On to the next box of the question: nothing moves, the click ticks it.
    klikOp(antistolling);
    EXPECT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QStringLiteral("Diabetes mellitus|Antistolling / bloedverdunners"));
    // The second tick makes the block grow, yet the page must keep still as long as the pointer is
    // on the question.
    EXPECT_EQ(plek(1), diabetes);
    EXPECT_EQ(plek(6), antistolling);
    // Off the question: the block, grown by the second warning, comes whole.
    QTest::mouseMove(venster, titel);
    EXPECT_TRUE(QTest::qWaitFor(heelInBeeld, 5000));

    // Both taken back, the block goes; a tick by keyboard, the pointer away
    // on the title, brings it into view at once.
    klikOp(plek(1));
    klikOp(plek(6));
    ASSERT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QString());
    ASSERT_EQ(blok(), nullptr);
    // Scrolls until the first condition stands 20 pixels below the top of the view. The block
    // comes above the questions, so it would appear out of sight unless the page scrolls to it.
    S()->Scroll()->verticalScrollBar()->setValue(vak(1)->mapTo(S()->Scroll()->Inhoud(), QPoint()).y() - 20);
    Verwerk();
    // The pointer must be away before the key is pressed; on the question it would hold the page
    // still, as in the first half of this test.
    QTest::mouseMove(venster, titel);
    vak(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(vak(1), Qt::Key_Space);
    Verwerk();
    ASSERT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QStringLiteral("Diabetes mellitus"));
    EXPECT_TRUE(QTest::qWaitFor(heelInBeeld, 5000));
}

// "Opslaan" rebuilds the page: it stays where the user scrolled, put back
// as soon as the new page has its height, not at some later moment. Once
// the user scrolls again, a later change of the page's height leaves the
// place the user chose.
TEST_F(Riab, SavingKeepsThePageWhereTheUserScrolled)
{
    OpenForm(62);
    // The page's bar as it stands (a rebuild may make a new one).
    const auto balk = [&] { return S()->Scroll()->verticalScrollBar(); };
    const auto wiel = [&](int stappen) {
        // Sends a wheel turn to the middle of the view. A notch is 120 units and a negative value
        // scrolls down, so wiel(3) goes three notches down and wiel(-1) one notch up.
        QWidget* vp = S()->Scroll()->viewport();
        const QPointF plek(vp->width() / 2.0, vp->height() / 2.0);
        QWheelEvent e(plek, vp->mapToGlobal(plek), QPoint(), QPoint(0, -120 * stappen), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
        Verwerk();
    };
    wiel(3);
    const int plek = balk()->value();
    // The place must lie strictly between the two ends. At 0 or at the maximum the bar could end
    // up right by clamping alone, without the page restoring anything.
    ASSERT_GT(plek, 0);
    ASSERT_LT(plek, balk()->maximum());
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    ASSERT_EQ(meldingen, QStringList{QStringLiteral("Opgeslagen als concept.")});
    // Checked after a single Verwerk, without waiting: the place must be back as soon as the page
    // is rebuilt.
    EXPECT_EQ(balk()->value(), plek);

    // One notch up gives a place that differs from the held one. Should the hold still be active,
    // a change of height would bring back plek instead of gekozen.
    wiel(-1);
    const int gekozen = balk()->value();
    ASSERT_LT(gekozen, plek);
    BlijftBijAndereHoogte(gekozen);
}

// After "Opslaan" the page holds its place while it settles; every way the
// user scrolls, with the keyboard or the bar's slider, ends that hold, so a
// later change of the page's height leaves where the user went.
TEST_F(Riab, EveryScrollOfTheUserEndsTheHeldPlace)
{
    OpenForm(62);
    const auto balk = [&] { return S()->Scroll()->verticalScrollBar(); };
    // Drags the slider by dy pixels; a negative dy goes up. The style option is filled by hand
    // because QScrollBar keeps its own function for that protected.
    const auto sleepSchuif = [&](int dy) {
        QScrollBar* b = balk();
        QStyleOptionSlider o;
        o.initFrom(b);
        o.orientation = Qt::Vertical;
        o.minimum = b->minimum();
        o.maximum = b->maximum();
        o.sliderPosition = b->sliderPosition();
        o.sliderValue = b->value();
        o.singleStep = b->singleStep();
        o.pageStep = b->pageStep();
        // The press must land on the slider itself. Beside it, on the groove, the bar would move
        // by a page instead of starting a drag.
        const QPoint van = b->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, b).center();
        const QPoint naar = van + QPoint(0, dy);
        QTest::mousePress(b, Qt::LeftButton, {}, van);
        // The move is built by hand so that it carries the left button as held down; the bar
        // ignores a move without it.
        QMouseEvent beweeg(QEvent::MouseMove, QPointF(naar), b->mapToGlobal(QPointF(naar)), Qt::NoButton, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(b, &beweeg);
        QTest::mouseRelease(b, Qt::LeftButton, {}, naar);
    };
    struct Geval {
        const char* naam;
        std::function<void()> scroll;
    };
    // All three go up from 300, so one check, smaller than 300, serves them all.
    const Geval gevallen[] = {
        {"PageUp", [&] { QTest::keyClick(S()->Scroll(), Qt::Key_PageUp); }},
        {"arrow up", [&] { QTest::keyClick(S()->Scroll(), Qt::Key_Up); }},
        {"slider dragged up", [&] { sleepSchuif(-30); }},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Each round starts from the same height and place, whatever the previous one left behind.
        vorm.resize(1400, 860);
        Verwerk();
        balk()->setValue(300);
        meldingen.clear();
        Klik(S(), QStringLiteral("Opslaan"));
        Verwerk();
        ASSERT_EQ(meldingen, QStringList{QStringLiteral("Opgeslagen als concept.")});
        ASSERT_EQ(balk()->value(), 300);
        g.scroll();
        Verwerk();
        const int gekozen = balk()->value();
        // A scroll that did nothing would leave 300, the held place itself, and the check on the
        // two heights would then pass without showing that the hold had ended.
        ASSERT_LT(gekozen, 300);
        BlijftBijAndereHoogte(gekozen);
    }
}

// Held at the page's end, and the window made taller: the page is shorter
// than the held place. Shift+Tab to a control above the view scrolls it
// into view, and that is where the user is: the window made lower again
// leaves it there, it does not put the held place back.
TEST_F(Riab, AFocusMovedWithTabEndsTheHeldPlace)
{
    OpenForm(62);
    const auto balk = [&] { return S()->Scroll()->verticalScrollBar(); };
    balk()->setValue(balk()->maximum());
    const int eind = balk()->value();
    ASSERT_GT(eind, 0);
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    ASSERT_EQ(balk()->value(), eind);
    // A higher window shortens the range of the bar, so the held place at the old end can no
    // longer be reached and the bar stands lower than eind.
    vorm.resize(1400, 1000);
    Verwerk();
    const int hoger = balk()->value();
    ASSERT_LT(hoger, eind);
    // The focus on the highest control that shows, then back with Shift+Tab
    // until the view follows it up.
    QWidget* vp = S()->Scroll()->viewport();
    // Finds the highest control that Tab can reach and whose top is within or below the view. The
    // test on y is needed because isVisible also holds for widgets that are scrolled out of view.
    QWidget* bovenste = nullptr;
    for (QWidget* w : S()->Scroll()->Inhoud()->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->mapTo(vp, QPoint()).y() >= 0 &&
            (!bovenste || w->mapTo(vp, QPoint()).y() < bovenste->mapTo(vp, QPoint()).y()))
            bovenste = w;
    ASSERT_NE(bovenste, nullptr);
    bovenste->setFocus();
    Verwerk();
    // Stops as soon as the view has moved. The limit of ten keeps the test from looping on when it
    // does not move; the ASSERT after the loop then fails.
    for (int i = 0; i < 10 && balk()->value() == hoger; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        Verwerk();
    }
    const int gekozen = balk()->value();
    ASSERT_LT(gekozen, hoger);
    vorm.resize(1400, 860);
    Verwerk();
    // At 860 the old end can be reached again. A hold that was still active would put eind back
    // here.
    EXPECT_EQ(balk()->value(), gekozen);
}

// Covers values the page did not write in its present form: an option it does not know, a date
// stored year first and shown day first, and a test marked as not done with a reason.
TEST_F(Riab, StoredValuesOutsideTheOptionsDatesAndNotDone)
{
    ZetForm(62, QStringLiteral("concept"),
            QStringLiteral(R"({"aandoeningen":"Diabetes mellitus|Astma","zelfzorg":"Soms","dm_voetcontrole":"2025-11-04"})"));
    OpenForm(62);
    auto* zelfzorg = Veld<QComboBox>(S(), QStringLiteral("zelfzorg"));
    ASSERT_NE(zelfzorg, nullptr);
    // The unknown stored value "Soms" is put in the chooser as an extra item and selected. Opening
    // the form therefore neither loses it nor marks a change.
    EXPECT_EQ(zelfzorg->count(), 5);
    EXPECT_EQ(zelfzorg->currentText(), QStringLiteral("Soms"));
    EXPECT_FALSE(p->Gewijzigd());
    // An unknown part of a multiple choice goes at the first tick.
    Vink(Veld<QCheckBox>(S(), QStringLiteral("aandoeningen#2")));
    Verwerk();
    EXPECT_EQ(p->Antwoorden().Waarde(u"aandoeningen"), QStringLiteral("Diabetes mellitus|Reumatische aandoening"));
    EXPECT_EQ(p->Antwoorden().Waarde(u"zelfzorg"), QStringLiteral("Soms"));
    // Looked up again, since the tick may have rebuilt the page. The first item stands for no
    // answer and empties the stored one.
    Veld<QComboBox>(S(), QStringLiteral("zelfzorg"))->setCurrentIndex(0);
    Verwerk();
    EXPECT_EQ(p->Antwoorden().Waarde(u"zelfzorg"), QString());

    NaarPagina(QStringLiteral("diabetes"));
    auto* datum = Veld<QLineEdit>(S(), QStringLiteral("dm_voetcontrole"));
    ASSERT_NE(datum, nullptr);
    EXPECT_EQ(datum->text(), QStringLiteral("04-11-2025"));
    EXPECT_EQ(datum->placeholderText(), QStringLiteral("dd-mm-jjjj"));
    const TRiabAntwoorden voor = p->Antwoorden();
    datum->clear();
    datum->setFocus();
    // The answer was emptied by clear(). 31 February does not exist, so neither typing it nor
    // setting it at once may store a date, not even one moved into March.
    QTest::keyClicks(datum, QStringLiteral("31-02-2024"));
    EXPECT_EQ(p->Antwoorden().Waarde(u"dm_voetcontrole"), QString());
    datum->setText(QStringLiteral("31-02-2024"));
    EXPECT_EQ(p->Antwoorden().Waarde(u"dm_voetcontrole"), QString());
    // Single digits and a two-digit year are accepted: "5-3-24" is stored as 2024-03-05.
    datum->setText(QStringLiteral("5-3-24"));
    EXPECT_EQ(p->Antwoorden().Waarde(u"dm_voetcontrole"), QStringLiteral("2024-03-05"));
    // An unfinished date is no new answer, so the last complete one stays stored.
    datum->setText(QStringLiteral("5-3"));
    EXPECT_EQ(p->Antwoorden().Waarde(u"dm_voetcontrole"), QStringLiteral("2024-03-05"));
    // The button fills in the current day, which for these tests is 10 March 2026, and both the
    // field and the stored answer follow.
    QTest::mouseClick(S()->Scroll()->Inhoud()->findChild<QPushButton*>(QStringLiteral("dm_voetcontrole.vandaag")), Qt::LeftButton);
    EXPECT_EQ(datum->text(), QStringLiteral("10-03-2026"));
    EXPECT_EQ(p->Antwoorden().Waarde(u"dm_voetcontrole"), QStringLiteral("2026-03-10"));
    (void)voor;

    // Not done: only the reason, and unticking clears both.
    NaarPagina(QStringLiteral("onderzoek"));
    auto* ng = Veld<QCheckBox>(S(), QStringLiteral("prayers_sign.ng"));
    ASSERT_NE(ng, nullptr);
    ASSERT_NE(Veld<QComboBox>(S(), QStringLiteral("prayers_sign")), nullptr);
    // Ticking "not done" rebuilds the question: the field for the answer goes and one for the
    // reason takes its place, so both are looked up again after the tick.
    Vink(ng);
    Verwerk();
    EXPECT_EQ(Veld<QComboBox>(S(), QStringLiteral("prayers_sign")), nullptr);
    auto* reden = Veld<QLineEdit>(S(), QStringLiteral("prayers_sign.reden"));
    ASSERT_NE(reden, nullptr);
    EXPECT_EQ(reden->placeholderText(), QStringLiteral("Reden"));
    reden->setText(QStringLiteral("Pols in het gips"));
    EXPECT_EQ(p->Antwoorden().Waarde(u"prayers_sign.ng"), QStringLiteral("1"));
    EXPECT_EQ(p->Antwoorden().Waarde(u"prayers_sign.reden"), QStringLiteral("Pols in het gips"));
    // Unticking removes the mark and the reason from the answers together, so no reason is left
    // behind for a test that was done after all.
    Vink(Veld<QCheckBox>(S(), QStringLiteral("prayers_sign.ng")));
    Verwerk();
    EXPECT_EQ(p->Antwoorden().Waarde(u"prayers_sign.ng"), QString());
    EXPECT_EQ(p->Antwoorden().Waarde(u"prayers_sign.reden"), QString());
    EXPECT_NE(Veld<QComboBox>(S(), QStringLiteral("prayers_sign")), nullptr);
    // Per foot: left and right under their labels.
    EXPECT_NE(Veld<QComboBox>(S(), QStringLiteral("huidconditie.l")), nullptr);
    EXPECT_NE(Veld<QComboBox>(S(), QStringLiteral("huidconditie.r")), nullptr);
    EXPECT_TRUE(Teksten(S()).contains(QStringLiteral("Links")));
    EXPECT_TRUE(Teksten(S()).contains(QStringLiteral("Rechts")));
}

// Each foot's ticks under that foot's own key: the left and right answers
// never overwrite each other, survive the rebuild and the save, and show on
// the finished form.
TEST_F(Riab, PerFootTicksAreStoredUnderEachFootsOwnKey)
{
    OpenForm(62);
    NaarPagina(QStringLiteral("onderzoek"));
    // For a question per foot the name holds the foot as well, as in "huidafwijkingen.l#1".
    auto vak = [&](const char* voet, int optie) {
        return Veld<QCheckBox>(S(), QStringLiteral("huidafwijkingen.%1#%2").arg(QLatin1String(voet)).arg(optie));
    };
    ASSERT_NE(vak("l", 1), nullptr);
    EXPECT_EQ(vak("l", 1)->text(), QStringLiteral("Eelt (callus)"));
    EXPECT_EQ(vak("r", 2)->text(), QStringLiteral("Likdoorn (clavus)"));
    Vink(vak("l", 1));
    Verwerk();
    Vink(vak("r", 2));
    Verwerk();
    EXPECT_TRUE(vak("l", 1)->isChecked());
    EXPECT_FALSE(vak("l", 2)->isChecked());
    EXPECT_TRUE(vak("r", 2)->isChecked());
    EXPECT_FALSE(vak("r", 1)->isChecked());
    server.WisVerzoeken();
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    EXPECT_EQ(Json(QStringLiteral("riab-svc/SlaOp")),
              QStringLiteral(R"j({"huidafwijkingen.l":"Eelt (callus)","huidafwijkingen.r":"Likdoorn (clavus)","hulpvraag":"Likdoorn"})j"));
    // The page built again after the save shows both feet as stored.
    ASSERT_NE(vak("l", 1), nullptr);
    EXPECT_TRUE(vak("l", 1)->isChecked());
    EXPECT_TRUE(vak("r", 2)->isChecked());
    EXPECT_FALSE(vak("l", 2)->isChecked());
    EXPECT_FALSE(vak("r", 1)->isChecked());

    // "Geen" on one foot leaves the other foot alone.
    Vink(vak("l", 0));
    Verwerk();
    EXPECT_EQ(p->Antwoorden().Waarde(u"huidafwijkingen.l"), QStringLiteral("Geen"));
    EXPECT_EQ(p->Antwoorden().Waarde(u"huidafwijkingen.r"), QStringLiteral("Likdoorn (clavus)"));
    EXPECT_EQ(p->Antwoorden().Waarde(u"huidafwijkingen"), QString());

    // Finished with what was saved, the form reads both feet.
    ZetForm(60, QStringLiteral("afgerond"), Json(QStringLiteral("riab-svc/SlaOp")));
    OpenForm(60);
    NaarPagina(QStringLiteral("onderzoek"));
    auto* b = S()->Scroll()->Inhoud()->findChild<TKvlVlak*>(QStringLiteral("antwoord.huidafwijkingen"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->findChild<TKvlLabel*>(QStringLiteral("blokTekst"))->text(), QStringLiteral("L: Eelt (callus) / R: Likdoorn (clavus)"));
}

// An older build kept a per-foot question's ticks under the bare code and
// showed them for either foot. They still show so; a change to one foot
// stores each foot under its own key as it showed, and a question left
// alone keeps its bare answer as it was.
TEST_F(Riab, OlderTicksUnderTheBareCodeShowForBothFeetAndMoveAtTheFirstChange)
{
    // Two questions per foot answered under the bare code: one will be changed and the other left
    // alone, to show that only the changed one moves to the new keys.
    const QString oud = QStringLiteral(R"j({"huidafwijkingen":"Eelt (callus)|Kloven (fissuren)","hulpvraag":"Likdoorn","stand":"Hamertenen"})j");
    ZetForm(62, QStringLiteral("concept"), oud);
    OpenForm(62);
    NaarPagina(QStringLiteral("onderzoek"));
    auto vak = [&](const char* vraag, const char* voet, int optie) {
        return Veld<QCheckBox>(S(), QStringLiteral("%1.%2#%3").arg(QLatin1String(vraag), QLatin1String(voet)).arg(optie));
    };
    struct TVak {
        const char* Vraag;
        const char* Voet;
        int Optie;
        bool Voor; // before the change
        bool Na;   // after unticking "Kloven" on the right foot
    };
    // The bare answer holds options 1 and 3, so they show as ticked on both feet before the
    // change. Afterwards a single entry differs: option 3 on the right foot.
    const TVak vakken[] = {
        {"huidafwijkingen", "l", 1, true, true},  {"huidafwijkingen", "r", 1, true, true},
        {"huidafwijkingen", "l", 3, true, true},  {"huidafwijkingen", "r", 3, true, false},
        {"huidafwijkingen", "l", 2, false, false}, {"huidafwijkingen", "r", 0, false, false},
        {"stand", "l", 3, true, true},            {"stand", "r", 3, true, true},
        {"stand", "l", 1, false, false},
    };
    for (const TVak& v : vakken) {
        ASSERT_NE(vak(v.Vraag, v.Voet, v.Optie), nullptr) << v.Vraag << '.' << v.Voet << '#' << v.Optie;
        EXPECT_EQ(vak(v.Vraag, v.Voet, v.Optie)->isChecked(), v.Voor) << v.Vraag << '.' << v.Voet << '#' << v.Optie;
    }
    EXPECT_EQ(vak("huidafwijkingen", "r", 3)->text(), QStringLiteral("Kloven (fissuren)"));
    // Showing one bare answer on two feet is no change by itself; an older form that is only
    // looked at must not ask to be saved.
    EXPECT_FALSE(p->Gewijzigd());

    Vink(vak("huidafwijkingen", "r", 3));
    Verwerk();
    for (const TVak& v : vakken)
        EXPECT_EQ(vak(v.Vraag, v.Voet, v.Optie)->isChecked(), v.Na) << v.Vraag << '.' << v.Voet << '#' << v.Optie;
    server.WisVerzoeken();
    Klik(S(), QStringLiteral("Opslaan"));
    Verwerk();
    // Both feet started from the bare answer. The left keeps the two options, the right loses
    // "Kloven (fissuren)", and the bare key goes. "stand" was not touched and keeps its bare key.
    EXPECT_EQ(Json(QStringLiteral("riab-svc/SlaOp")),
              QStringLiteral(R"j({"huidafwijkingen.l":"Eelt (callus)|Kloven (fissuren)","huidafwijkingen.r":"Eelt (callus)",)j"
                             R"j("hulpvraag":"Likdoorn","stand":"Hamertenen"})j"));
    for (const TVak& v : vakken)
        EXPECT_EQ(vak(v.Vraag, v.Voet, v.Optie)->isChecked(), v.Na) << v.Vraag << '.' << v.Voet << '#' << v.Optie;

    // A finished form shows the older answer without a foot it cannot name.
    ZetForm(60, QStringLiteral("afgerond"), oud);
    OpenForm(60);
    NaarPagina(QStringLiteral("onderzoek"));
    auto blok = [&](const QString& code) {
        // A missing block gives a text of its own, so the comparison fails readably instead of
        // following a null pointer.
        auto* b = S()->Scroll()->Inhoud()->findChild<TKvlVlak*>(QStringLiteral("antwoord.") + code);
        return b ? b->findChild<TKvlLabel*>(QStringLiteral("blokTekst"))->text() : QStringLiteral("(geen blok)");
    };
    EXPECT_EQ(blok(QStringLiteral("huidafwijkingen")), QStringLiteral("Eelt (callus), Kloven (fissuren)"));
    EXPECT_EQ(blok(QStringLiteral("stand")), QStringLiteral("Hamertenen"));
}

// The chooser next to a text field adds a standard phrase behind what is already there, with a
// space between, and does not replace the user's text.
TEST_F(Riab, AQuickTextIsAppendedAndTheChooserGoesBack)
{
    ZetForm(62, QStringLiteral("concept"), QStringLiteral(R"({"doelen":"Eelt weg"})"));
    OpenForm(62);
    NaarPagina(QStringLiteral("behandelplan"));
    auto* snel = Veld<QComboBox>(S(), QStringLiteral("doelen.snel"));
    ASSERT_NE(snel, nullptr);
    EXPECT_EQ(snel->itemText(0), U8("+ Tekst toevoegen…"));
    snel->setCurrentIndex(snel->findText(QStringLiteral("binnen 6 weken")));
    Verwerk();
    EXPECT_EQ(p->Antwoorden().Waarde(u"doelen"), QStringLiteral("Eelt weg binnen 6 weken"));
    EXPECT_EQ(Veld<QPlainTextEdit>(S(), QStringLiteral("doelen"))->toPlainText(), QStringLiteral("Eelt weg binnen 6 weken"));
    // Back on the first item, so the same phrase can be picked again; choosing an item that is
    // already current would give no change of index.
    EXPECT_EQ(Veld<QComboBox>(S(), QStringLiteral("doelen.snel"))->currentIndex(), 0);
    EXPECT_TRUE(Teksten(S()).contains(U8("Wat zijn de doelen van de behandeling(en)? *")));
}

// In a finished form the answers are shown as text blocks without fields. The evaluation page
// keeps its fields and has its own save call, which sends the complete set of answers.
TEST_F(Riab, AFinishedFormShowsBlocksExceptOnTheEvaluation)
{
    ZetForm(60, QStringLiteral("afgerond"),
            QStringLiteral(R"({"hulpvraag":"Eelt","aandoeningen":"Diabetes mellitus","doelen":"Eelt weg"})"), QStringLiteral("Pedicure"));
    OpenForm(60);
    EXPECT_TRUE(p->AlleenLezen());
    const QStringList t = Teksten(S());
    EXPECT_EQ(t.value(0), U8("Afgerond op 02-03-2026 14:30 – alleen inzien. De evaluatie kun je nog invullen."));
    EXPECT_TRUE(t.contains(U8("Wat is de hulpvraag van de cliënt?")));
    EXPECT_FALSE(t.contains(U8("Wat is de hulpvraag van de cliënt? *")));
    auto blok = [&](const QString& code) {
        auto* b = S()->Scroll()->Inhoud()->findChild<TKvlVlak*>(QStringLiteral("antwoord.") + code);
        return b ? b->findChild<TKvlLabel*>(QStringLiteral("blokTekst"))->text() : QStringLiteral("(geen blok)");
    };
    EXPECT_EQ(blok(QStringLiteral("hulpvraag")), QStringLiteral("Eelt"));
    // An unanswered question still gets its block, with a dash in it.
    EXPECT_EQ(blok(QStringLiteral("leefomstandigheden")), QStringLiteral("-"));
    EXPECT_EQ(Veld<QPlainTextEdit>(S(), QStringLiteral("hulpvraag")), nullptr);

    // The outcome: a risk foot with a practitioner who is no medical pedicure.
    NaarPagina(QStringLiteral("risico"));
    auto* uitkomst = S()->Scroll()->Inhoud()->findChild<TKvlVlak*>(QStringLiteral("uitkomst"));
    ASSERT_NE(uitkomst, nullptr);
    const QString u = uitkomst->findChild<TKvlLabel*>(QStringLiteral("blokTekst"))->text();
    // The proposal is worked out from the answers: the stored form holds no outcome of its own,
    // and diabetes is among its conditions.
    EXPECT_TRUE(u.startsWith(QStringLiteral("Voorstel uit de antwoorden: RISICOVOET"))) << u.toStdString();
    // Comes from the function "Pedicure" given to ZetForm above. It is added as a last line below
    // the proposal.
    EXPECT_TRUE(u.endsWith(QStringLiteral("\r\nLet op: de functie van de behandelaar is \"Pedicure\". Een risicovoet hoort bij een "
                                          "medisch pedicure.")))
        << u.toStdString();
    EXPECT_EQ(uitkomst->Vulling(), 0xFFFDE3E3u);
    EXPECT_TRUE(Teksten(S()).contains(QStringLiteral("Alle waarschuwingen")));
    EXPECT_FALSE(S()->Scroll()->Inhoud()->findChildren<TKvlVlak*>(QStringLiteral("melding")).isEmpty());

    NaarPagina(QStringLiteral("evaluatie"));
    auto* bereikt = Veld<QComboBox>(S(), QStringLiteral("doelen_bereikt"));
    ASSERT_NE(bereikt, nullptr);
    // Item 1 is "Ja", since item 0 is the empty choice.
    bereikt->setCurrentIndex(1);
    Verwerk();
    EXPECT_TRUE(p->Gewijzigd());
    server.WisVerzoeken();
    Klik(S(), QStringLiteral("Evaluatie opslaan"));
    Verwerk();
    // All answers go along, the unchanged ones from the other pages too, in sorted order.
    EXPECT_EQ(Json(QStringLiteral("riab-svc/SlaEvaluatieOp")),
              QStringLiteral(R"({"aandoeningen":"Diabetes mellitus","doelen":"Eelt weg","doelen_bereikt":"Ja","hulpvraag":"Eelt"})"));
    EXPECT_EQ(meldingen.back(), QStringLiteral("De evaluatie is opgeslagen."));
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("riab-svc/SlaOp")), 0u);
}

} // namespace
