// The intake-form editor against the fake server, and its kind and
// treatment-id rules.

#include "LekkeLijn.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFmxIntake.h"
#include "uKvlBouw.h"
#include "uKvlVenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Googletest looks for PrintTo in the namespace of the type it prints, so this overload has to
// stay in the global namespace, where QString lives. It makes a failed comparison show quoted text
// instead of a list of separate characters.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Table of stored kind codes against their place in the list of kinds. Case does not matter
// ("JaNee" gives 2, "MEERKEUZE" gives 4), but spaces do: " kop" is not trimmed and so counts as
// unknown. Unknown and empty codes fall back to 0, the place of "open".
TEST(IntakeSoort, IndexVanDeCode)
{
    const struct {
        const char* code;
        int index;
    } gevallen[] = {{"open", 0}, {"tekst", 1}, {"JaNee", 2}, {"keuze", 3}, {"MEERKEUZE", 4},
                    {"schaal", 5}, {"kop", 6},  {"", 0},      {"datum", 0}, {" kop", 0}};
    for (const auto& g : gevallen)
        EXPECT_EQ(SoortIndex(QString::fromUtf8(g.code)), g.index) << g.code;
    // The names share their index with the codes: "keuze" gives 3 above and name 3 is the choice
    // list. Moving one without the other would show the wrong kind.
    EXPECT_EQ(QString::fromUtf16(IntakeSoortNamen[3]), u"Keuzelijst (\u00e9\u00e9n antwoord)");
}

TEST(IntakeBehandelingen, IdsGaanMetKommasZonderSpatiesEnAlleenOngelezenBlijftHetBewaarde)
{
    // Spaces around a number are skipped, and a part that is no number becomes -1 in its own place
    // instead of being dropped, so " 3, x,12" gives three ids.
    EXPECT_EQ(LeesBehandelingIds(u" 3, x,12"_qs), (std::vector<int>{3, -1, 12}));
    EXPECT_TRUE(LeesBehandelingIds(std::nullopt).empty());
    // Each case holds the ticked ids, whether the treatment types could be read, and the stored
    // text. With the types read, the ticks alone decide the result, in the order given: {3, 1}
    // stays "3,1" and is not sorted. With the types not read, the stored text comes back
    // untouched, its space included.
    const struct {
        std::vector<int> aan;
        bool gelezen;
        std::optional<QString> bewaard;
        const char* uit;
    } gevallen[] = {
        {{}, true, std::nullopt, ""},
        {{3, 1}, true, std::nullopt, "3,1"},
        {{1}, true, u"2, 9"_qs, "1"},        // 9 is no longer active: dropped
        {{}, true, u"9"_qs, ""},             // nothing ticked means every treatment
        {{}, false, u"4, 7"_qs, "4, 7"},     // the types could not be read: kept as stored
        {{}, false, std::nullopt, ""},
        {{2}, true, u"2,abc"_qs, "2"},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(BehandelingIdsTekst(g.aan, g.gelezen, g.bewaard), QString::fromUtf8(g.uit)) << g.uit;
}

namespace {

// A form record as the fake server holds it. The ids come in as a QJsonValue so that a test can
// pass either a text such as "3,9" or an explicit null for a form without stored treatments.
QJsonObject Formulier(int id, const char* naam, bool actief, bool autom, const QJsonValue& ids, int volgorde)
{
    return {{u"Id"_qs, id},          {u"Naam"_qs, QString::fromUtf8(naam)},
            {u"Inleiding"_qs, QJsonValue::Null}, {u"Actief"_qs, actief},
            {u"AutomatischNieuweKlant"_qs, autom}, {u"BehandelingIds"_qs, ids},
            {u"Volgorde"_qs, volgorde}};
}

// A question record. It points to its form through the reference text "IntakeFormulier(1)", not
// through a plain number, and VragenVan compares against that same text. Options and explanation
// start as null.
QJsonObject Vraag(int id, int formulier, int volgorde, const char* tekst, const char* soort, bool verplicht)
{
    return {{u"Id"_qs, id},
            {u"Formulier@xdata.ref"_qs, QStringLiteral("IntakeFormulier(%1)").arg(formulier)},
            {u"Volgorde"_qs, volgorde},
            {u"Tekst"_qs, QString::fromUtf8(tekst)},
            {u"Soort"_qs, QString::fromUtf8(soort)},
            {u"Opties"_qs, QJsonValue::Null},
            {u"Verplicht"_qs, verplicht},
            {u"Toelichting"_qs, QJsonValue::Null}};
}

// Fixture with one screen on a shown window, a session on the fake server and a hook that answers
// the dialogs. It does not load the screen: each test calls Laad itself, after it has set up its
// own data or failures.
class IntakeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MaakSessieOp(server.BasisUrl(), map.path());
        // The hook answers each dialog at once, so no test waits for a user. It notes the text
        // first and then gives the current value of ja, which a test may change between two
        // presses. It captures this, so TearDown has to put the previous hook back.
        FVorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{ja, {}, {}};
        });
        // Treatment 9 is inactive on purpose: form 1 below has "3,9" stored, so the tests can see
        // what happens to an id that no longer appears in the list.
        server.ZetEntiteiten(u"BehandelingType"_qs,
                             {{{u"Id"_qs, 3}, {u"Naam"_qs, u"Basis"_qs}, {u"Actief"_qs, true}},
                              {{u"Id"_qs, 5}, {u"Naam"_qs, u"Diabetische voet"_qs}, {u"Actief"_qs, true}},
                              {{u"Id"_qs, 9}, {u"Naam"_qs, u"Oud"_qs}, {u"Actief"_qs, false}}});
        server.ZetEntiteiten(u"IntakeFormulier"_qs,
                             {Formulier(1, "Algemeen", true, true, u"3,9"_qs, 10),
                              Formulier(2, "Diabetes", false, false, QJsonValue::Null, 20),
                              Formulier(4, "Kinderen", true, false, QJsonValue::Null, 30)});
        // The third question has order 35 and not 30. That shows that a new question gets the
        // highest order plus ten (45), and that moving a question renumbers in steps of ten.
        server.ZetEntiteiten(u"IntakeVraag"_qs,
                             {Vraag(11, 1, 10, "Klachten", "kop", false), Vraag(12, 1, 20, "Welke klacht?", "tekst", true),
                              Vraag(13, 1, 35, "Pijn", "schaal", false), Vraag(20, 2, 10, "Suiker", "janee", true)});
        vorm.resize(1400, 860);
        TKvlDock::Van(&vorm);
        vlak = new QWidget(&vorm);
        KvlDock(vlak, KvlUitlijn::Vullen);
        vorm.show();
        // The tests send real mouse clicks, which need an exposed window. If this fails,
        // googletest skips the test body but still runs TearDown, where resetting an empty scherm
        // does no harm.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        scherm = std::make_unique<TFmxIntakeFormulieren>(nullptr, &vorm, vlak);
    }
    // The order matters: the screen goes first, while the session and the hook it may use still
    // exist, and the events it left behind are handled next. After that the hook, which points
    // into this fixture, is replaced, and the session is released last.
    void TearDown() override
    {
        scherm.reset();
        QApplication::processEvents();
        KvlZetDialoogHaak(FVorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }

    // Inhoud fills headings, rows and totals together; the tests compare just the rows, as the
    // texts a user sees.
    static std::vector<QStringList> Rijen(TKvlGrid* g)
    {
        QStringList koppen, totaal;
        std::vector<QStringList> rijen;
        g->Inhoud(koppen, rijen, totaal);
        return rijen;
    }
    // Presses the first button on the bar whose text matches exactly. FAIL leaves this helper and
    // not the test that called it, so a missing button is reported while the test runs on.
    static void Tik(TKvlFilterBalk* balk, const QString& tekst)
    {
        for (auto* b : balk->findChildren<QPushButton*>())
            if (b->text() == tekst) {
                // Leave the loop right after the click: a press may rebuild or free the buttons,
                // as in the sign-out test, and the list being walked holds plain pointers to them.
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        FAIL() << "geen knop " << tekst.toStdString();
    }
    // The texts of the ticked treatments in list order, so a stored id without a row in the list
    // does not show up here.
    QStringList Aangevinkt() const
    {
        QStringList uit;
        for (int i = 0; i < scherm->Behandelingen()->count(); ++i)
            if (scherm->Behandelingen()->item(i)->checkState() == Qt::Checked)
                uit << scherm->Behandelingen()->item(i)->text();
        return uit;
    }
    // A closed window may still be held by the screen, so it counts as none. This lets a test
    // check that a dialog has closed by comparing with nullptr.
    TKvlVenster* Venster() const
    {
        TKvlVenster* v = scherm->Venster();
        return v && !v->Gesloten() ? v : nullptr;
    }
    // Finds a field in the open dialog by its object name and type. It gives nullptr without an
    // open dialog or without a match, so a dialog must be open before the result is used.
    template <class W>
    W* Control(const char* naam) const
    {
        return Venster() ? Venster()->Kaart()->findChild<W*>(QString::fromUtf8(naam)) : nullptr;
    }
    // The counterpart of Tik for the buttons in the open dialog. The assertion comes first because
    // without a dialog there is no card to search.
    void VensterTik(const QString& tekst)
    {
        ASSERT_NE(Venster(), nullptr);
        for (auto* b : Venster()->Kaart()->findChildren<QPushButton*>())
            if (b->text() == tekst) {
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        FAIL() << "geen knop " << tekst.toStdString();
    }
    // Writing requests as "METHOD path body".
    QStringList Schrijven() const
    {
        QStringList uit;
        // Whatever is not a GET counts as a write, and just the last part of the path is kept. A
        // DELETE without a body therefore ends in a space, as in "DELETE IntakeVraag(11) ", and
        // the expected texts carry that space too.
        for (const auto& v : server.Verzoeken())
            if (v.Methode != u"GET")
                uit << v.Methode + u' ' + v.Pad.section(u'/', -1) + u' ' + QString::fromUtf8(v.Inhoud);
        return uit;
    }
    // Matches on the start of the last path part, so "IntakeVraag" finds both a post to the set
    // and a put to "IntakeVraag(13)", while "IntakeFormulier(1)" picks one record.
    std::vector<TOpgenomenVerzoek> Van(const QString& methode, const QString& set) const
    {
        std::vector<TOpgenomenVerzoek> uit;
        for (const auto& v : server.Verzoeken())
            if (v.Methode == methode && v.Pad.section(u'/', -1).startsWith(set))
                uit.push_back(v);
        return uit;
    }
    // A body that is no JSON object gives an empty object. A missing key is then undefined and not
    // null, so the isNull checks in the tests pass only when the request really carries an
    // explicit null.
    static QJsonObject Json(const TOpgenomenVerzoek& v) { return QJsonDocument::fromJson(v.Inhoud).object(); }

    QTemporaryDir map;
    TNepServer server;
    // Declared before scherm, so that it outlives the screen built on it: members are destroyed in
    // reverse order.
    QWidget vorm;
    // Owned by vorm as its child widget, so nothing here deletes it.
    QWidget* vlak = nullptr;
    std::unique_ptr<TFmxIntakeFormulieren> scherm;
    // The texts of the dialogs in the order they came, questions and plain messages alike. Tests
    // clear it before a press to see just what that press says.
    QStringList meldingen;
    // The answer the hook gives to each dialog; a test sets it to false to say No.
    bool ja = true;

private:
    KvlDialoogHaak FVorigeHaak;
};

} // namespace

// Loading picks the first form by itself and fills the fields and the question grid from it;
// choosing another row does the same for that form.
TEST_F(IntakeTest, LaadtTypesFormulierenEnVragenVanHetEersteFormulier)
{
    scherm->Laad();
    QStringList queries;
    // The raw query is percent-encoded, so it is decoded before it is compared with readable text.
    for (const auto& v : server.Verzoeken())
        queries << v.Pad.section(u'/', -1) + u'?' + QUrl::fromPercentEncoding(v.RuweQuery.toUtf8());
    // The order of the requests is part of the check: the types come first, and the questions can
    // be asked for only when the forms have told which one is first.
    EXPECT_EQ(queries, (QStringList{u"BehandelingType?$filter=Actief eq true&$orderby=Naam"_qs,
                                    u"IntakeFormulier?$orderby=Volgorde,Naam"_qs,
                                    u"IntakeVraag?$filter=Formulier/Id eq 1&$orderby=Volgorde,Id"_qs}));
    EXPECT_EQ(Rijen(scherm->Grid()), (std::vector<QStringList>{{u"Algemeen"_qs, u"ja"_qs, u"ja"_qs},
                                                              {u"Diabetes"_qs, u"nee"_qs, QString()},
                                                              {u"Kinderen"_qs, u"ja"_qs, QString()}}));
    EXPECT_EQ(scherm->Grid()->GekozenId(), 1);
    EXPECT_EQ(scherm->Naam()->text(), u"Algemeen");
    EXPECT_TRUE(scherm->Auto()->isChecked());
    // Form 1 stores "3,9", but 9 is inactive and so not in the list; that leaves one tick.
    EXPECT_EQ(Aangevinkt(), QStringList{u"Basis"_qs});
    EXPECT_EQ(Rijen(scherm->GridVragen()),
              (std::vector<QStringList>{{u"Klachten"_qs, u"Tussenkop (geen vraag)"_qs, QString()},
                                        {u"Welke klacht?"_qs, u"Lang antwoord"_qs, u"ja"_qs},
                                        {u"Pijn"_qs, u"Schaal 1 - 10"_qs, QString()}}));
    EXPECT_EQ(scherm->GridVragen()->InfoLabel()->text(), u"3 vragen. Dubbelklik = wijzigen.");
    // The layout callback gets the place of the row, counted from 1: row 1 is the heading
    // "Klachten" and must be bold, row 2 is an ordinary question.
    TKvlCelOpmaak kop, gewoon;
    scherm->GridVragen()->OnOpmaak(1, 0, kop);
    scherm->GridVragen()->OnOpmaak(2, 0, gewoon);
    EXPECT_TRUE(kop.Vet);
    EXPECT_FALSE(gewoon.Vet);

    // A real click on the second row, as model index 1 counts from 0. It goes to the viewport,
    // because a table view receives its mouse events there.
    QTableView* v = scherm->Grid()->Grid();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(scherm->Naam()->text(), u"Diabetes");
    EXPECT_FALSE(scherm->Actief()->isChecked());
    EXPECT_EQ(Rijen(scherm->GridVragen()).size(), 1u);
}

// Three saves of the same form: with ticks, with each tick cleared, and with the treatment types
// unreadable. The last two must stay apart, since both show no ticks but have to send different
// values.
TEST_F(IntakeTest, OpslaanBewaartDeVinkjesEnHoudtAlleenOngelezenHetBewaarde)
{
    scherm->Laad();
    scherm->Behandelingen()->item(0)->setCheckState(Qt::Checked);   // Basis (3)
    scherm->Behandelingen()->item(1)->setCheckState(Qt::Checked);   // Diabetische voet (5)
    scherm->Naam()->setText(u"  Algemeen nieuw "_qs);
    scherm->Inleiding()->setPlainText(u"   "_qs);
    server.WisVerzoeken();
    Tik(scherm->Balk(), u"Opslaan"_qs);
    const auto puts = Van(u"PUT"_qs, u"IntakeFormulier(1)"_qs);
    ASSERT_EQ(puts.size(), 1u);
    // Stored was "3,9"; with 3 and 5 ticked and the types read, the inactive 9 falls away. The
    // name is sent trimmed, and an introduction of just spaces is sent as null.
    EXPECT_EQ(Json(puts[0]).value(u"BehandelingIds").toString(), u"3,5");
    EXPECT_EQ(Json(puts[0]).value(u"Naam").toString(), u"Algemeen nieuw");
    EXPECT_TRUE(Json(puts[0]).value(u"Inleiding").isNull());
    EXPECT_EQ(meldingen, QStringList{u"Het formulier is opgeslagen."_qs});

    // Clearing every tick, with an inactive treatment still stored, means every treatment.
    server.ZetEntiteiten(u"IntakeFormulier"_qs, {Formulier(1, "Algemeen", true, true, u"3,9"_qs, 10)});
    scherm->Laad();
    ASSERT_EQ(Aangevinkt(), QStringList{u"Basis"_qs});
    QListWidget* lijst = scherm->Behandelingen();
    // The tick is cleared here with a real click near the left edge, where the box is drawn, and
    // not through setCheckState. The assertion that follows proves the click hit the box; without
    // it a miss would look like a fault in saving.
    const QRect vak = lijst->visualItemRect(lijst->item(0));
    QTest::mouseClick(lijst->viewport(), Qt::LeftButton, {}, QPoint(vak.left() + 10, vak.center().y()));
    QApplication::processEvents();
    ASSERT_TRUE(Aangevinkt().isEmpty());
    server.WisVerzoeken();
    Tik(scherm->Balk(), u"Opslaan"_qs);
    ASSERT_EQ(Van(u"PUT"_qs, u"IntakeFormulier(1)"_qs).size(), 1u);
    // The empty text that BehandelingIdsTekst gives for no ticks travels as an explicit null.
    EXPECT_TRUE(Json(Van(u"PUT"_qs, u"IntakeFormulier(1)"_qs)[0]).value(u"BehandelingIds").isNull());
    server.ZetEntiteiten(u"IntakeFormulier"_qs, {Formulier(1, "Algemeen", true, true, u"3,5,9"_qs, 10)});

    // Without the types the stored value goes back as it was.
    server.Antwoord(u"GET"_qs, u"BehandelingType"_qs, TNepAntwoord::Fout(500, u"Fout"_qs, u"Stuk"_qs));
    scherm->Laad();
    // With the types failing, the list is empty, so no ticks here does not mean that the user
    // cleared them. The save below therefore has to send "3,5,9" back unchanged.
    EXPECT_EQ(scherm->Behandelingen()->count(), 0);
    server.WisVerzoeken();
    Tik(scherm->Balk(), u"Opslaan"_qs);
    ASSERT_EQ(Van(u"PUT"_qs, u"IntakeFormulier(1)"_qs).size(), 1u);
    EXPECT_EQ(Json(Van(u"PUT"_qs, u"IntakeFormulier(1)"_qs)[0]).value(u"BehandelingIds").toString(), u"3,5,9");
}

TEST_F(IntakeTest, NieuwFormulierKrijgtVolgordeNaDeAndere)
{
    scherm->Laad();
    Tik(scherm->Balk(), u"Nieuw formulier"_qs);
    EXPECT_EQ(scherm->Naam()->text(), QString());
    EXPECT_TRUE(scherm->Actief()->isChecked());
    EXPECT_TRUE(Rijen(scherm->GridVragen()).empty());
    EXPECT_EQ(scherm->GridVragen()->InfoLabel()->text(), u"Sla het formulier eerst op; daarna kun je vragen toevoegen.");
    // Two presses that must be refused: a question needs a saved form to belong to, and a form
    // needs a name. Both give a message and send nothing.
    Tik(scherm->VragenBalk(), u"Nieuwe vraag"_qs);
    Tik(scherm->Balk(), u"Opslaan"_qs);
    EXPECT_EQ(meldingen, (QStringList{u"Sla het formulier eerst op."_qs, u"Geef het formulier een naam."_qs}));
    EXPECT_EQ(Schrijven(), QStringList());

    scherm->Naam()->setText(u"Sport"_qs);
    scherm->Behandelingen()->item(1)->setCheckState(Qt::Checked);
    Tik(scherm->Balk(), u"Opslaan"_qs);
    const auto posts = Van(u"POST"_qs, u"IntakeFormulier"_qs);
    ASSERT_EQ(posts.size(), 1u);
    // The highest order among the forms is 30, so the new one gets 40. That also puts it at the
    // bottom of the grid after the reload, where the next check looks for it.
    EXPECT_EQ(Json(posts[0]).value(u"Volgorde").toInt(), 40);
    EXPECT_EQ(Json(posts[0]).value(u"BehandelingIds").toString(), u"5");
    EXPECT_EQ(Rijen(scherm->Grid()).back().value(0), u"Sport");
    EXPECT_EQ(scherm->Naam()->text(), u"Sport");
}

TEST_F(IntakeTest, VraagDialoogWeigertEnSlaatOp)
{
    scherm->Laad();
    Tik(scherm->VragenBalk(), u"Nieuwe vraag"_qs);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Venster()->Titel()->text(), u"Nieuwe vraag");
    // OK on an empty question gives a message and leaves the dialog open; the lines that follow
    // fill in that same dialog.
    VensterTik(u"OK"_qs);
    Control<QLineEdit>("EdTekst")->setText(u"Welke schoen?"_qs);
    Control<QComboBox>("CbSoort")->setCurrentIndex(3);
    // Kind 3 is "keuze", which needs options. Lines holding just spaces do not count as options,
    // so this press is refused as well.
    Control<QPlainTextEdit>("MemOpties")->setPlainText(u"  \n  "_qs);
    VensterTik(u"OK"_qs);
    EXPECT_EQ(meldingen, (QStringList{u"Vul de vraag in."_qs, u"Vul de keuzes in (\u00e9\u00e9n per regel)."_qs}));
    EXPECT_TRUE(Van(u"POST"_qs, u"IntakeVraag"_qs).empty());

    Control<QPlainTextEdit>("MemOpties")->setPlainText(u" Sandaal\nLaars \n"_qs);
    VensterTik(u"OK"_qs);
    auto posts = Van(u"POST"_qs, u"IntakeVraag"_qs);
    ASSERT_EQ(posts.size(), 1u);
    QJsonObject o = Json(posts[0]);
    EXPECT_EQ(o.value(u"Volgorde").toInt(), 45);
    EXPECT_EQ(o.value(u"Soort").toString(), u"keuze");
    // Each line is trimmed, the empty last line is dropped, and the rest is joined with a carriage
    // return and line feed, whatever line ends the edit field uses.
    EXPECT_EQ(o.value(u"Opties").toString(), u"Sandaal\r\nLaars");
    EXPECT_TRUE(o.value(u"Toelichting").isNull());
    EXPECT_EQ(Venster(), nullptr);
    // The question grid numbers its rows by place and not by record id: after three questions the
    // new one is the fourth, and it is chosen at once.
    EXPECT_EQ(scherm->GridVragen()->GekozenId(), 4);

    // A heading is never mandatory.
    scherm->GridVragen()->Kies(1);
    // The Return key on the chosen row opens the question for editing. Row 1 is the heading with
    // id 11.
    QTest::keyClick(scherm->GridVragen()->Grid(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Venster()->Titel()->text(), u"Vraag");
    EXPECT_EQ(Control<QComboBox>("CbSoort")->currentIndex(), 6);
    // The tick is set on purpose although the kind is a heading; the saved record must still say
    // false.
    Control<QCheckBox>("VkVerplicht")->setChecked(true);
    VensterTik(u"OK"_qs);
    const auto puts = Van(u"PUT"_qs, u"IntakeVraag(11)"_qs);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_FALSE(Json(puts[0]).value(u"Verplicht").toBool());
}

TEST_F(IntakeTest, VerplaatsenNummertAlleenWatAfwijkt)
{
    scherm->Laad();
    scherm->GridVragen()->Kies(1);
    // The first question cannot go up and the last cannot go down, so neither press may write
    // anything.
    Tik(scherm->VragenBalk(), u"\u25B2"_qs);
    scherm->GridVragen()->Kies(3);
    Tik(scherm->VragenBalk(), u"\u25BC"_qs);
    EXPECT_EQ(Schrijven(), QStringList());

    scherm->GridVragen()->Kies(2);
    Tik(scherm->VragenBalk(), u"\u25BC"_qs);
    QStringList volgorde;
    for (const auto& v : Van(u"PUT"_qs, u"IntakeVraag"_qs))
        volgorde << v.Pad.section(u'/', -1) + u'=' + QString::number(Json(v).value(u"Volgorde").toInt());
    // Question 12 moves below 13, so the new sequence is 11, 13, 12 with orders 10, 20, 30.
    // Question 11 already has 10 and is not sent; 13 goes from 35 to 20 and 12 from 20 to 30.
    EXPECT_EQ(volgorde, (QStringList{u"IntakeVraag(13)=20"_qs, u"IntakeVraag(12)=30"_qs}));
    EXPECT_EQ(Rijen(scherm->GridVragen()).at(2).value(0), u"Welke klacht?");
    // The choice follows the moved question to its new place, so that a second press would move
    // the same question again.
    EXPECT_EQ(scherm->GridVragen()->GekozenId(), 3);
}

TEST_F(IntakeTest, VerwijderenWistEerstDeVragenDanHetFormulier)
{
    scherm->Laad();
    // First the answer No, which must send nothing, then Yes on the same form.
    ja = false;
    Tik(scherm->Balk(), u"Verwijderen"_qs);
    EXPECT_EQ(meldingen, QStringList{u"Formulier \"Algemeen\" met alle vragen verwijderen? Al ingevulde lijsten bij "
                                     u"klanten blijven bewaard."_qs});
    EXPECT_EQ(Schrijven(), QStringList());
    ja = true;
    Tik(scherm->Balk(), u"Verwijderen"_qs);
    // The questions go before their form, so a delete that stops halfway leaves no questions
    // pointing to a form that is gone. Question 20 belongs to form 2 and stays.
    EXPECT_EQ(Schrijven(), (QStringList{u"DELETE IntakeVraag(11) "_qs, u"DELETE IntakeVraag(12) "_qs,
                                        u"DELETE IntakeVraag(13) "_qs, u"DELETE IntakeFormulier(1) "_qs}));
    EXPECT_EQ(scherm->Naam()->text(), u"Diabetes");
}

// A form's delete whose answer is lost, on one of its questions or on the
// form itself. Stored, the record gone from the server is its delete done and
// the press goes on as after a success, nothing alarming said; never
// arrived, the user is told, the form stays and the next press deletes what
// is left, each record once.
TEST_F(IntakeTest, VerwijderenNaEenVerlorenAntwoordIsKlaar)
{
    const QString vraag = u"Formulier \"Algemeen\" met alle vragen verwijderen? Al ingevulde lijsten bij klanten "
                          u"blijven bewaard."_qs;
    const QString mislukt = u"Verwijderen mislukt: "_qs + VerbindingWegTekst(true);
    const QStringList alles{u"DELETE IntakeVraag(11) "_qs, u"DELETE IntakeVraag(12) "_qs, u"DELETE IntakeVraag(13) "_qs,
                            u"DELETE IntakeFormulier(1) "_qs};
    // The session is pointed at the leaky line instead of at the server. Requests pass through it,
    // so a rule set on it can lose one while the server still records what really arrived.
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    for (const char* pad : {"IntakeVraag(12)", "IntakeFormulier(1)"})
        for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
            const bool bewaard = lek == TLek::ResetVoorAntwoord;
            SCOPED_TRACE(std::string(pad) + (bewaard ? ", stored" : ", never arrived"));
            // Each round deletes form 1, so the records are put back first. With two forms,
            // exactly one form and one question (20) must be left at the end.
            server.ZetEntiteiten(u"IntakeFormulier"_qs, {Formulier(1, "Algemeen", true, true, u"3,9"_qs, 10),
                                                         Formulier(2, "Diabetes", false, false, QJsonValue::Null, 20)});
            server.ZetEntiteiten(u"IntakeVraag"_qs,
                                 {Vraag(11, 1, 10, "Klachten", "kop", false), Vraag(12, 1, 20, "Welke klacht?", "tekst", true),
                                  Vraag(13, 1, 35, "Pijn", "schaal", false), Vraag(20, 2, 10, "Suiker", "janee", true)});
            // The old screen is freed and its events are handled before a new one is built on the
            // same surface.
            scherm.reset();
            QApplication::processEvents();
            scherm = std::make_unique<TFmxIntakeFormulieren>(nullptr, &vorm, vlak);
            scherm->Laad();
            ASSERT_EQ(scherm->Naam()->text(), u"Algemeen");
            lijn.Verlies(u"DELETE"_qs, QString::fromUtf8(pad), lek);
            server.WisVerzoeken();
            meldingen.clear();
            Tik(scherm->Balk(), u"Verwijderen"_qs);
            if (!bewaard) {
                EXPECT_EQ(meldingen, (QStringList{vraag, mislukt}));
                EXPECT_EQ(scherm->Naam()->text(), u"Algemeen") << "the form stays";
                EXPECT_EQ(server.Entiteiten(u"IntakeFormulier"_qs).size(), 2u);
                // The rule is taken away so that the second press gets through. The recorded
                // requests are not wiped, so that both presses are counted together below.
                lijn.WisRegels();
                meldingen.clear();
                Tik(scherm->Balk(), u"Verwijderen"_qs);
            }
            EXPECT_EQ(meldingen, QStringList{vraag});
            // Holds for each round, because the server does not record a request that never
            // arrived. With question 12 lost that way, the first press deletes 11 and the second
            // 12, 13 and the form; together that is each delete once.
            EXPECT_EQ(Schrijven(), alles);
            EXPECT_EQ(server.Entiteiten(u"IntakeFormulier"_qs).size(), 1u);
            EXPECT_EQ(server.Entiteiten(u"IntakeVraag"_qs).size(), 1u);
            EXPECT_EQ(scherm->Naam()->text(), u"Diabetes");
            lijn.WisRegels();
        }
}

TEST_F(IntakeTest, VoorbeeldformulierMetVeertienVragen)
{
    server.ZetEntiteiten(u"IntakeFormulier"_qs, {});
    scherm->Laad();
    Tik(scherm->Balk(), u"Voorbeeldformulier maken"_qs);
    EXPECT_EQ(meldingen, QStringList());
    const auto form = Van(u"POST"_qs, u"IntakeFormulier"_qs);
    ASSERT_EQ(form.size(), 1u);
    // Without any other form the order starts at 10.
    EXPECT_EQ(Json(form[0]).value(u"Volgorde").toInt(), 10);
    EXPECT_EQ(Json(form[0]).value(u"Naam").toString(), u"Intake pedicure");
    const auto vragen = Van(u"POST"_qs, u"IntakeVraag"_qs);
    ASSERT_EQ(vragen.size(), 14u);
    // The questions are numbered 10, 20 and so on up to 140, in the order in which they are
    // posted.
    for (size_t i = 0; i < vragen.size(); ++i)
        EXPECT_EQ(Json(vragen[i]).value(u"Volgorde").toInt(), int(i + 1) * 10);
    const QJsonObject zes = Json(vragen[5]);
    EXPECT_EQ(zes.value(u"Soort").toString(), u"meerkeuze");
    EXPECT_TRUE(zes.value(u"Opties").toString().startsWith(u"Diabetes\r\nReuma\r\nSlechte doorbloeding"));
    EXPECT_TRUE(Json(vragen[13]).value(u"Verplicht").toBool());
    EXPECT_TRUE(Json(vragen[0]).value(u"Opties").isNull());
    EXPECT_EQ(scherm->Naam()->text(), u"Intake pedicure");
    EXPECT_EQ(Rijen(scherm->GridVragen()).size(), 14u);
}

TEST_F(IntakeTest, VoorbeeldStoptBijDeEersteFout)
{
    int teller = 0;
    // This route answers the question posts itself: four get a new id and a location header, the
    // fifth and later ones an error.
    server.Route(u"POST"_qs, u"IntakeVraag"_qs, [&teller](const TOpgenomenVerzoek&) {
        if (++teller > 4)
            return TNepAntwoord::Fout(500, u"Fout"_qs, u"Vol"_qs);
        TNepAntwoord a = TNepAntwoord::Json(201, QByteArray("{\"Id\":") + QByteArray::number(100 + teller) + "}");
        a.Koppen.push_back({u"location"_qs, QStringLiteral("IntakeVraag(%1)").arg(100 + teller)});
        return a;
    });
    scherm->Laad();
    Tik(scherm->Balk(), u"Voorbeeldformulier maken"_qs);
    // Four that succeeded and the one that failed; a sixth post would mean that the loop went on
    // after the error.
    EXPECT_EQ(Van(u"POST"_qs, u"IntakeVraag"_qs).size(), 5u);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(u"Voorbeeld maken mislukt: ") && meldingen[0].contains(u"Vol"));
    EXPECT_EQ(scherm->Naam()->text(), u"Intake pedicure");  // the form was made and is shown
}

// A sign-out while the question is open frees the screen: the Yes that
// follows deletes nothing and touches nothing of the freed screen.
TEST_F(IntakeTest, JaNaAfmeldenVerwijdertNiets)
{
    for (const bool vraag : {false, true}) {
        SCOPED_TRACE(vraag ? "vraag" : "formulier");
        // The hook below frees the screen, so each round needs a new one.
        scherm = std::make_unique<TFmxIntakeFormulieren>(nullptr, &vorm, vlak);
        scherm->Laad();
        scherm->GridVragen()->Kies(2); // the rows carry their place, from 1
        TKvlFilterBalk* balk = vraag ? scherm->VragenBalk() : scherm->Balk();
        server.WisVerzoeken();
        // Takes the place of the fixture's hook for one press. It destroys the screen while that
        // screen is still waiting for the answer and then says Yes, so the code after the question
        // must notice that its screen is gone.
        const KvlDialoogHaak vorig = KvlZetDialoogHaak([this](const KvlDialoog&) {
            scherm.reset();
            return KvlDialoogAntwoord{true, {}, {}};
        });
        Tik(balk, u"Verwijderen"_qs);
        KvlZetDialoogHaak(vorig);
        EXPECT_FALSE(scherm) << "signed out";
        // Not even a GET may go out, so a reload after the answer would fail here too.
        EXPECT_TRUE(server.Verzoeken().empty());
    }
}

// A new form, a new question and the sample form through a link that loses
// the post's answer. Stored, the press finds what the post made and goes
// on as after a success; never arrived, the user is told that it is not
// known, and the next press finds nothing and posts once. Either way there
// is one form, one question, one sample with fourteen questions.
// The three creates of the screen, as a user makes them.
class IntakeMaken : public IntakeTest {
protected:
    // One way of making a record, written so that the same loop can run it through each kind of
    // failure.
    struct TActie {
        const char* Naam;
        // Brings the screen to the point just before the press. It runs before the requests and
        // messages are wiped, so what it causes is not counted.
        std::function<void()> Begin;
        // The press that posts. It is called again for a retry, so it has to work on the screen as
        // the failed press left it; for a question that means the dialog is still open.
        std::function<void()> Druk;
        // The set whose post is lost. For the sample that is the form and not its questions.
        QString Set;
        QString Mislukt;
        QString Vraag;           // asked when nothing tells what a lost post made
        QStringList Formulieren; // after the press
        QString Formulier;       // whose questions are counted
        qsizetype Vragen;
        // The messages expected after a press that succeeds, empty where success is silent.
        QStringList Meldingen;
    };
    // The functions look up scherm through this at the moment they run, so they keep working after
    // Opnieuw has replaced the screen.
    std::vector<TActie> Acties()
    {
        return {
            {"new form",
             [this] {
                 Tik(scherm->Balk(), u"Nieuw formulier"_qs);
                 scherm->Naam()->setText(u"Sport"_qs);
             },
             [this] { Tik(scherm->Balk(), u"Opslaan"_qs); }, u"IntakeFormulier"_qs, u"Opslaan mislukt: "_qs,
             u"Het formulier is misschien al opgeslagen. Toch nog een keer opslaan?"_qs,
             {u"Algemeen"_qs, u"Diabetes"_qs, u"Kinderen"_qs, u"Sport"_qs}, u"Sport"_qs, 0,
             {u"Het formulier is opgeslagen."_qs}},
            {"new question",
             [this] {
                 Tik(scherm->VragenBalk(), u"Nieuwe vraag"_qs);
                 Control<QLineEdit>("EdTekst")->setText(u"Welke schoen?"_qs);
             },
             [this] { VensterTik(u"OK"_qs); }, u"IntakeVraag"_qs, u"Opslaan mislukt: "_qs,
             u"De vraag is misschien al opgeslagen. Toch nog een keer opslaan?"_qs,
             {u"Algemeen"_qs, u"Diabetes"_qs, u"Kinderen"_qs}, u"Algemeen"_qs, 4, {}},
            {"sample form", [] {}, [this] { Tik(scherm->Balk(), u"Voorbeeldformulier maken"_qs); },
             u"IntakeFormulier"_qs, u"Voorbeeld maken mislukt: "_qs,
             u"Het voorbeeldformulier is misschien al gemaakt. Toch nog een keer maken?"_qs,
             {u"Algemeen"_qs, u"Diabetes"_qs, u"Kinderen"_qs, u"Intake pedicure"_qs}, u"Intake pedicure"_qs, 14, {}},
        };
    }
    // The form and its questions as the server holds them now.
    QStringList VragenVan(const QString& naam) const
    {
        // Zero means that no form has this name, and the list then stays empty.
        int id = 0;
        for (const QJsonObject& f : server.Entiteiten(u"IntakeFormulier"_qs))
            if (f.value(u"Naam").toString() == naam)
                id = f.value(u"Id").toInt();
        QStringList uit;
        for (const QJsonObject& v : server.Entiteiten(u"IntakeVraag"_qs))
            if (id != 0 && v.value(u"Formulier@xdata.ref").toString() == QStringLiteral("IntakeFormulier(%1)").arg(id))
                uit << v.value(u"Tekst").toString();
        return uit;
    }
    // Reads the server and not the grid, so a form that was posted twice shows up as an extra
    // name.
    QStringList Namen() const
    {
        QStringList uit;
        for (const QJsonObject& f : server.Entiteiten(u"IntakeFormulier"_qs))
            uit << f.value(u"Naam").toString();
        return uit;
    }
    // The screen afresh on the forms and questions of the start.
    void Opnieuw()
    {
        server.ZetEntiteiten(u"IntakeFormulier"_qs, formulieren);
        server.ZetEntiteiten(u"IntakeVraag"_qs, vragen);
        scherm = std::make_unique<TFmxIntakeFormulieren>(nullptr, &vorm, vlak);
        scherm->Laad();
    }

    void SetUp() override
    {
        IntakeTest::SetUp();
        // The starting records are copied back from the server after the base class has set them,
        // so that Opnieuw and the counts in the tests use the same data.
        formulieren = server.Entiteiten(u"IntakeFormulier"_qs);
        vragen = server.Entiteiten(u"IntakeVraag"_qs);
    }

    std::vector<QJsonObject> formulieren, vragen;
};

TEST_F(IntakeMaken, NaEenVerlorenAntwoordEenFormulierEenVraagEenVoorbeeld)
{
    const QString nietBekend = VerbindingWegTekst(true);
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    for (const auto& a : Acties())
        for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven, TLek::Poort504}) {
            // With a 504 the post did arrive and just the answer went wrong, so it is expected to
            // end exactly like the reset before the answer.
            const bool aangekomen = lek != TLek::NietDoorgegeven;
            SCOPED_TRACE(std::string(a.Naam) + (aangekomen ? ", stored" : ", never arrived") +
                         (lek == TLek::Poort504 ? " (504)" : ""));
            Opnieuw();
            a.Begin();
            server.WisVerzoeken();
            meldingen.clear();
            // The rule is set after loading and preparing, right before the press it is meant for.
            lijn.Verlies(u"POST"_qs, a.Set, lek);
            a.Druk();
            if (!aangekomen) {
                EXPECT_EQ(meldingen, QStringList{a.Mislukt + nietBekend});
                // A post that never arrived leaves the set at its starting size.
                EXPECT_EQ(server.Entiteiten(a.Set).size(), a.Set == u"IntakeVraag" ? vragen.size() : formulieren.size());
                meldingen.clear();
                a.Druk();
            }
            // Counted over both presses: a post lost on the way is not recorded by the server, so
            // the retry is the one that is seen.
            EXPECT_EQ(Van(u"POST"_qs, a.Set).size(), 1u);
            EXPECT_EQ(meldingen, a.Meldingen);
            EXPECT_EQ(Namen(), a.Formulieren);
            EXPECT_EQ(VragenVan(a.Formulier).size(), a.Vragen);
            EXPECT_EQ(Venster(), nullptr);
            EXPECT_EQ(scherm->Naam()->text(), a.Formulier);
        }
}

// The look-up read before the post (the set's highest id) answers 500:
// the post goes out all the same, once, and the press ends as it would.
// Its answer lost too, nothing tells what it made: the next press asks
// first; no sends nothing and says nothing more, yes sends once more.
TEST_F(IntakeMaken, EenMisluktOpzoekenHoudtHetOpslaanNietTegen)
{
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    for (const auto& a : Acties())
        for (const bool verloren : {false, true}) {
            SCOPED_TRACE(std::string(a.Naam) + (verloren ? ", its answer lost" : ""));
            Opnieuw();
            // Set after Opnieuw, so that the screen has loaded normally before its look-ups begin
            // to fail.
            LaatOpzoekenFalen(server, a.Set);
            a.Begin();
            server.WisVerzoeken();
            meldingen.clear();
            if (verloren)
                lijn.Verlies(u"POST"_qs, a.Set, TLek::ResetVoorAntwoord);
            a.Druk();
            EXPECT_EQ(Van(u"POST"_qs, a.Set).size(), 1u);
            // Holds in both rounds, because a reset before the answer still lets the server store
            // the record.
            EXPECT_EQ(Namen(), a.Formulieren);
            if (!verloren) {
                EXPECT_EQ(meldingen, a.Meldingen);
                EXPECT_EQ(VragenVan(a.Formulier).size(), a.Vragen);
                EXPECT_EQ(Venster(), nullptr);
                continue;
            }
            // The other variant of the text than in the tests where the look-up works, as here the
            // highest id from before the post is not known.
            EXPECT_EQ(meldingen, QStringList{a.Mislukt + VerbindingWegTekst(false)});
            ja = false;
            meldingen.clear();
            a.Druk();
            ja = true;
            EXPECT_EQ(meldingen, QStringList{a.Vraag});
            // The answer No sends nothing, so the count is still that of the first press.
            EXPECT_EQ(Van(u"POST"_qs, a.Set).size(), 1u);
            meldingen.clear();
            a.Druk();
            // Just the first message is compared, because after Yes the press may go on to report
            // its result. value(0) gives an empty text instead of failing when there is no
            // message.
            EXPECT_EQ(meldingen.value(0), a.Vraag);
            EXPECT_EQ(Van(u"POST"_qs, a.Set).size(), 2u) << "yes: posted once more";
        }
}

// The sample's fifth question loses its answer: the same press finds the
// form and adds what it lacks, so the sample has each question once.
TEST_F(IntakeTest, EenVerlorenVraagVanHetVoorbeeldWordtAangevuld)
{
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(lek == TLek::NietDoorgegeven ? "never arrived" : "stored");
        server.ZetEntiteiten(u"IntakeFormulier"_qs, {});
        server.ZetEntiteiten(u"IntakeVraag"_qs, {});
        scherm = std::make_unique<TFmxIntakeFormulieren>(nullptr, &vorm, vlak);
        scherm->Laad();
        server.WisVerzoeken();
        meldingen.clear();
        // Lets four question posts through and loses the one after them, so the fifth question is
        // hit.
        lijn.Verlies(u"POST"_qs, u"IntakeVraag"_qs, lek, 1, 4);
        Tik(scherm->Balk(), u"Voorbeeldformulier maken"_qs);
        // No message at all: the gap is closed within the same press, without the user being asked
        // or told.
        EXPECT_EQ(meldingen, QStringList());
        EXPECT_EQ(server.Entiteiten(u"IntakeFormulier"_qs).size(), 1u);
        EXPECT_EQ(Van(u"POST"_qs, u"IntakeFormulier"_qs).size(), 1u);
        const auto opgeslagen = server.Entiteiten(u"IntakeVraag"_qs);
        ASSERT_EQ(opgeslagen.size(), 14u);
        // Each order from 10 to 140 must be there once. A fifth question posted twice would repeat
        // 50, and one left out would make the list jump to 60.
        for (size_t i = 0; i < opgeslagen.size(); ++i)
            EXPECT_EQ(opgeslagen[i].value(u"Volgorde").toInt(), int(i + 1) * 10);
        EXPECT_EQ(Rijen(scherm->GridVragen()).size(), 14u);
    }
}
