// The recall, duplicate-client and missing-report lists against the fake
// server: what each filter asks, the rows and info lines, merging and
// marking pairs, rights, no connection, a failed load, the double click and
// the list menu.

#include "KlantenOmgeving.h"
#include "../support/Wachten.h"
#include "KeuzeBladProef.h"
#include "KopMaat.h"
#include "LekkeLijn.h"
#include "uFmxKlantBeheer.h"
#include "uKvlGrid.h"
#include "uRegistreerKlanten.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// ---------- the rules beneath the screens ----------

TEST(KlantBeheerRegels, WeeksAreWholeDaysSinceTheLastVisitDividedBySeven)
{
    // Today is passed in as a fixed date, so these results do not move with the clock. For the
    // first row, 18 February to 10 March is 20 days, and 20 / 7 gives 2 with the remainder
    // dropped. A missing visit must give -1 and not 0, because 0 already means "less than a week
    // ago".
    const QDate vandaag(2026, 3, 10);
    const struct {
        QDateTime Bezoek;
        int Weken;
    } gevallen[] = {
        {QDateTime(QDate(2026, 2, 18), QTime(14, 0)), 2},  // 20 days
        {QDateTime(QDate(2026, 3, 4), QTime(9, 0)), 0},    // 6 days
        {QDateTime(QDate(2026, 3, 3), QTime(0, 0)), 1},    // 7 days
        {QDateTime(QDate(2025, 3, 10), QTime(0, 0)), 52},  // 365 days
        {QDateTime(), -1},                                 // never seen
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), -1}, // the zero day
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(WekenGeleden(g.Bezoek, vandaag), g.Weken) << g.Bezoek.toString(Qt::ISODate).toStdString();
}

TEST(KlantBeheerRegels, PeriodStartsPerChoice)
{
    // Choice 0 goes 7 days back, choice 1 goes 30 days back (10 March to 8 February) and choice 3
    // goes to 1 January of today's own year. For choice 2, 10 December 2025 is both 90 days and
    // three calendar months before 10 March, so this row fits either way of counting. Choice -1,
    // which a combo box gives when nothing is selected, must behave like choice 1.
    const struct {
        int Keuze;
        QDate Vandaag;
        QDate Van;
    } gevallen[] = {
        {0, QDate(2026, 3, 10), QDate(2026, 3, 3)},  {1, QDate(2026, 3, 10), QDate(2026, 2, 8)},
        {2, QDate(2026, 3, 10), QDate(2025, 12, 10)}, {3, QDate(2026, 3, 10), QDate(2026, 1, 1)},
        {3, QDate(2027, 1, 5), QDate(2027, 1, 1)},    {-1, QDate(2026, 3, 10), QDate(2026, 2, 8)},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(LegeVerslagenVan(g.Keuze, g.Vandaag), g.Van) << g.Keuze;
}

TEST(KlantBeheerRegels, DetailPartsAreShownWithDots)
{
    // Only a semicolon followed by a space separates parts, and it becomes a dot with two spaces
    // on each side. "Nagels;kort" has no space after the semicolon, so it counts as one part and
    // comes back unchanged. An empty text stays empty.
    EXPECT_EQ(RecallDetails(u"Medische pedicure; advies elke 6 weken; diabetes"_s),
              u"Medische pedicure  ·  advies elke 6 weken  ·  diabetes"_s);
    EXPECT_EQ(RecallDetails(u"Nagels;kort"_s), u"Nagels;kort"_s);
    EXPECT_EQ(RecallDetails(QString()), QString());
}

// ---------- the screens ----------

class KlantBeheer : public KlantenTest {
protected:
    // The order matters. The file hook captures this fixture, so it is put back before the fixture
    // goes. The screen is then deleted while the form it was built on still exists, and pending
    // events are handled before the base class takes down its own part. If no test step set a
    // hook, the default-constructed value is what gets put back.
    void TearDown() override
    {
        KvlZetBestandHaak(FVorigeBestand);
        scherm.reset();
        Verwerk();
        KlantenTest::TearDown();
    }
    // Logs in before building, because the role decides which buttons a screen gets. The fixture
    // owns the screen through scherm; the returned pointer is only borrowed and ends with the next
    // reset. Nothing is loaded here: a test sets its answers and then calls Laad itself.
    template <class T>
    T* Maak(const QString& rol = u"admin"_s)
    {
        LogIn(rol);
        // As the main window does: the screen is built in its page, then shown.
        auto* vlak = new QWidget(&vorm);
        KvlDock(vlak, KvlUitlijn::Vullen);
        auto* s = new T(nullptr, &vorm, vlak);
        scherm.reset(s);
        // Client cards are not opened in these tests; the ids asked for are collected so a test
        // can compare them in order.
        s->OnKlantkaart = [this](int id) { kaarten.push_back(id); };
        // The page is shown and the layout forced through now, because the mouse helpers click at
        // cell positions that only make sense once the widgets have their real sizes.
        vlak->show();
        vorm.layout()->activate();
        Verwerk();
        return s;
    }
    TKvlGrid* Grid() const { return scherm->Grid(); }
    QString Info() const { return Grid()->InfoLabel()->text(); }
    // Reads the display text through the model attached to the view, so rows come in the order the
    // user sees, with formatted dates and numbers. An empty list gives an empty vector.
    std::vector<QStringList> Rijen() const
    {
        std::vector<QStringList> uit;
        QAbstractItemModel* m = Grid()->Grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList rij;
            for (int k = 0; k < m->columnCount(); ++k)
                rij << m->index(r, k).data().toString();
            uit.push_back(rij);
        }
        return uit;
    }
    // Matches the exact caption, including the double space and arrow in "Lijst  ▾". Hidden
    // buttons are found too; nullptr means that no button has this text.
    QPushButton* Knop(const QString& tekst) const
    {
        for (auto* k : scherm->Balk()->findChildren<QPushButton*>())
            if (k->text() == tekst)
                return k;
        return nullptr;
    }
    // Uses isHidden and not isVisible, so a button counts as present unless it was itself hidden,
    // whatever the state of the widgets around it.
    QStringList Knoppen() const
    {
        QStringList uit;
        for (auto* k : scherm->Balk()->findChildren<QPushButton*>())
            if (!k->isHidden())
                uit << k->text();
        return uit;
    }
    // The ASSERT leaves only this helper, not the test that called it: after a missing button the
    // test records a failure and carries on with its next line.
    void Druk(const QString& tekst)
    {
        QPushButton* k = Knop(tekst);
        ASSERT_NE(k, nullptr) << tekst.toStdString();
        QTest::mouseClick(k, Qt::LeftButton);
        Verwerk();
    }
    // The id is the grid's own row id, not a position on screen. In the recall list it is the
    // ReferentieId (7 for Anna Bakker); in the duplicates and missing-report lists it is the
    // 1-based place in the loaded answer. A negative row means the id is not shown. The click goes
    // to the viewport because visualRect gives viewport coordinates.
    void KiesRij(int id)
    {
        const int r = Grid()->ProxyRijVan(id);
        ASSERT_GE(r, 0) << id;
        const QRect vak = Grid()->Grid()->visualRect(Grid()->Proxy()->index(r, 1));
        QTest::mouseClick(Grid()->Grid()->viewport(), Qt::LeftButton, {}, vak.center());
    }
    // Selects with a single click first and then looks the row up again, so the double click aims
    // at where the row stands after that selection.
    void DubbelKlik(int id)
    {
        KiesRij(id);
        const int r = Grid()->ProxyRijVan(id);
        const QRect vak = Grid()->Grid()->visualRect(Grid()->Proxy()->index(r, 1));
        QTest::mouseDClick(Grid()->Grid()->viewport(), Qt::LeftButton, {}, vak.center());
        Verwerk();
    }
    // Opens "Lijst  ▾" and picks the entry.
    void Lijstmenu(int keuze)
    {
        Druk(u"Lijst  ▾"_s);
        QMenu* m = KvlHuidigMenu();
        ASSERT_NE(m, nullptr);
        // Refilled at each call, so a test can check the captions of the menu it opened last.
        menu.clear();
        for (QAction* a : m->actions())
            menu << a->text();
        // Picks by the number stored in the action's data, not by caption or position. A number
        // that no action carries triggers nothing, and the menu just closes.
        for (QAction* a : m->actions())
            if (a->data().toInt() == keuze)
                a->trigger();
        m->close();
        Verwerk(); // the choice runs once the menu has closed
    }
    // The choice sheet shown now (title first, then the options).
    TKvlBlad* Blad() const { return OpenBlad(vorm); }
    // The leading :: is needed: without it the name finds this member, which takes no arguments,
    // and the call would not compile.
    QStringList BladTeksten() const { return ::BladTeksten(vorm); }
    void KlikBlad(const QString& optie)
    {
        ASSERT_TRUE(KiesInBlad(vorm, optie)) << "no option " << optie.toStdString();
        Verwerk();
    }
    // Answers each file question with pad and records what was asked, so no dialog has to be
    // operated. Call it once per test: a second call would store this fixture's own hook as the
    // previous one, and TearDown would then put that back instead of the original.
    void VangBestand(const QString& pad)
    {
        FVorigeBestand = KvlZetBestandHaak([this, pad](const KvlBestandVraag& v) {
            bestandVragen.push_back(v);
            return pad;
        });
    }

    // Owns the screen under test. It is reset explicitly in TearDown, because waiting for the
    // member's own destructor would let it outlive the base class's TearDown.
    std::unique_ptr<TFmxBeheerLijst> scherm;
    std::vector<int> kaarten;
    QStringList menu;
    std::vector<KvlBestandVraag> bestandVragen;

private:
    // The hook that was active before VangBestand, kept so that later tests find it again.
    KvlBestandHaak FVorigeBestand;
};

TEST_F(KlantBeheer, TheMainWindowsClassNamesMakeTheseScreens)
{
    // The screens are made from a class name held as text, so a renamed or unregistered class
    // would show up only at run time. This checks that each of the three names gives a
    // TFmxBeheerLijst with the right title.
    LogIn(u"admin"_s);
    RegistreerKlanten();
    const struct {
        const char* Klasse;
        const char* Titel;
    } gevallen[] = {{"TFmxRecall", "Recall-lijst"},
                    {"TFmxDubbeleKlanten", "Dubbele klanten"},
                    {"TFmxLegeVerslagen", "Ontbrekende verslagen"}};
    for (const auto& g : gevallen) {
        TSchermArgs a;
        a.Vorm = &vorm;
        // The page widget belongs to the form, while the screen belongs to the unique_ptr and is
        // gone at the end of each round.
        a.Ouder = new QWidget(&vorm);
        std::unique_ptr<TFmxKlantLijst> s(MaakScherm<TFmxKlantLijst>(QString::fromLatin1(g.Klasse), a));
        auto* lijst = qobject_cast<TFmxBeheerLijst*>(s.get());
        ASSERT_NE(lijst, nullptr) << g.Klasse;
        EXPECT_EQ(lijst->Titel(), QString::fromUtf8(g.Titel));
        EXPECT_FALSE(s->Terug());
    }
}

// ---------- recall ----------

const QByteArray kRecall = R"([
  {"ReferentieId":12,"Titel":"Cor Jansen","Details":"Nog nooit geweest","Soort":"Terugkomen","Datum":null},
  {"ReferentieId":7,"Titel":"Anna Bakker","Details":"Medische pedicure; advies elke 6 weken","Soort":"Terugkomen",
   "Datum":"2026-02-18T14:00:00"}])";

TEST_F(KlantBeheer, RecallAsksTheWeeksOfEachTerm)
{
    Waarde(u"GET"_s, u"rapporten/RecallLijst"_s, "[]");
    auto* s = Maak<TFmxRecall>();
    // Guards the split between building and loading: a request sent from the constructor would
    // also upset the exact counts further down.
    EXPECT_EQ(server.Aantal(), 0u) << "building loads nothing";
    s->Laad();
    const QStringList termen{u"Volgens het behandeladvies"_s, u"Langer dan 6 weken"_s,  u"Langer dan 8 weken"_s,
                             u"Langer dan 12 weken"_s,        u"Langer dan 16 weken"_s, u"Langer dan 26 weken"_s};
    ASSERT_EQ(s->Weken()->count(), termen.size());
    for (int i = 0; i < termen.size(); ++i)
        EXPECT_EQ(s->Weken()->itemText(i), termen[i]);
    EXPECT_EQ(s->Weken()->width(), 220);
    // The numbers sent for each list position; the first, "Volgens het behandeladvies", is sent as
    // 0. The order below starts away from 0 and never repeats a position, because setting a combo
    // box to its current index signals no change and so would load nothing.
    const char* const weken[] = {"0", "6", "8", "12", "16", "26"};
    // A change reloads with that term; back to the first sends 0 again.
    for (int i : {3, 1, 2, 4, 5, 0}) {
        s->Weken()->setCurrentIndex(i);
        Verwerk();
        const auto v = Naar(u"GET"_s, u"rapporten/RecallLijst"_s);
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(v.back().QueryWaarde(u"StandaardWeken"_s), QString::fromLatin1(weken[i])) << i;
    }
    EXPECT_EQ(Naar(u"GET"_s, u"rapporten/RecallLijst"_s).front().QueryWaarde(u"StandaardWeken"_s), u"0"_s);
    // One request from Laad plus six from the changes of term.
    EXPECT_EQ(Aantal(u"GET"_s, u"rapporten/RecallLijst"_s), 7u);
    EXPECT_EQ(Info(), u"Iedereen is op tijd geweest of heeft al een afspraak."_s);
}

TEST_F(KlantBeheer, TheRecallListsCaptionsFitAt1400)
{
    Waarde(u"GET"_s, u"rapporten/RecallLijst"_s, "[]");
    auto* s = Maak<TFmxRecall>();
    s->Laad();
    Verwerk();
    // AfgekapteKoppen returns the captions that are cut off. Comparing with an empty list, rather
    // than checking a count, makes a failure print which ones they are.
    EXPECT_EQ(AfgekapteKoppen(s->Grid()), QStringList());
}

TEST_F(KlantBeheer, RecallRowsInServerOrderWithWeeksAndDottedDetails)
{
    // The answer is sorted neither by name nor by id (Cor with 12 comes before Anna with 7), so
    // any sorting on the screen's side would show here.
    Waarde(u"GET"_s, u"rapporten/RecallLijst"_s, kRecall);
    auto* s = Maak<TFmxRecall>();
    EXPECT_EQ(Knoppen(), (QStringList{u"Lijst  ▾"_s, u"Vernieuwen"_s}));
    EXPECT_EQ(Knop(u"Lijst  ▾"_s)->width(), 80);
    EXPECT_EQ(Knop(u"Vernieuwen"_s)->width(), 95);
    s->Laad();
    EXPECT_EQ(Grid()->Koppen(), (QStringList{u"Klant"_s, u"Laatste bezoek"_s, u"Weken geleden"_s, u"Details"_s}));
    EXPECT_EQ(Grid()->StrekKolom(), 3);
    // Cor has no date, so both the date and the weeks stay empty instead of showing -1. Anna's 2
    // weeks depend on the fixture's today of 10 March 2026: 20 days since 18 February, divided by
    // 7.
    EXPECT_EQ(Rijen(), (std::vector<QStringList>{
                           {u"Cor Jansen"_s, QString(), QString(), u"Nog nooit geweest"_s},
                           {u"Anna Bakker"_s, u"18-02-2026"_s, u"2"_s, u"Medische pedicure  ·  advies elke 6 weken"_s}}));
    EXPECT_EQ(Info(), u"2 klanten zonder afspraak, langst weggebleven bovenaan. Dubbelklik opent de klantkaart; een "
                      "uitnodiging sturen kan met de bezoekversneller of een mailing (Marketing)."_s);
    DubbelKlik(7);
    EXPECT_EQ(kaarten, (std::vector<int>{7}));
    // "Vernieuwen" asks again.
    Druk(u"Vernieuwen"_s);
    // One request from Laad and one from "Vernieuwen"; the double click in between asks for
    // nothing.
    EXPECT_EQ(Aantal(u"GET"_s, u"rapporten/RecallLijst"_s), 2u);
}

TEST_F(KlantBeheer, OfflineAndFailedLoadsEmptyTheGrid)
{
    Waarde(u"GET"_s, u"rapporten/RecallLijst"_s, kRecall);
    auto* s = Maak<TFmxRecall>();
    s->Laad();
    // The grid must hold rows first, or the empty grid after the failure would prove nothing. For
    // the same reason it is filled again before the offline case.
    ASSERT_EQ(Rijen().size(), 2u);
    Faal(u"GET"_s, u"rapporten/RecallLijst"_s, u"Database niet bereikbaar"_s);
    s->Laad();
    EXPECT_TRUE(Rijen().empty());
    EXPECT_EQ(Info(), u"Ophalen is niet gelukt: Database niet bereikbaar"_s) << "the server's own message";
    EXPECT_TRUE(meldingen.isEmpty()) << "the info line tells it, no dialog";

    Waarde(u"GET"_s, u"rapporten/RecallLijst"_s, kRecall);
    s->Laad();
    ASSERT_EQ(Rijen().size(), 2u);
    // Earlier requests are dropped, so a count of 0 afterwards shows that the offline check comes
    // before anything is sent.
    server.WisVerzoeken();
    s->OpOnline = [] { return false; };
    s->Laad();
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_TRUE(Rijen().empty());
    EXPECT_EQ(Info(), u"Dit onderdeel werkt alleen met verbinding."_s);
}

TEST_F(KlantBeheer, ListMenuPrintsAndExportsUnderTitleAndDate)
{
    // Pins the date that ends up in the suggested file name, "Recall-lijst 2026-12-14.csv".
    TVasteKlok vast(QDateTime(QDate(2026, 12, 14), QTime(16, 0)));
    Waarde(u"GET"_s, u"rapporten/RecallLijst"_s, kRecall);
    auto* s = Maak<TFmxRecall>();
    s->Laad();
    // Entry 0 prints and entry 1 exports. The print is checked through the HTML it produced: the
    // list's title as heading, and the rows beneath it.
    Lijstmenu(0);
    EXPECT_EQ(menu, (QStringList{u"Lijst afdrukken"_s, u"Exporteren naar Excel..."_s}));
    const QString html = LaatsteRapport();
    EXPECT_TRUE(html.contains(u"<h1>Recall-lijst</h1>"_s)) << html.left(400).toStdString();
    EXPECT_TRUE(html.contains(u"Anna Bakker"_s));

    // The chosen path has no extension on purpose: the file is then opened as recall.csv, so the
    // export has to add the extension itself.
    const QString pad = thuis.path() + u"/recall"_s;
    VangBestand(pad);
    Lijstmenu(1);
    ASSERT_EQ(bestandVragen.size(), 1u);
    EXPECT_EQ(bestandVragen[0].voorstel, u"Recall-lijst 2026-12-14.csv"_s);
    QFile csv(pad + u".csv"_s);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(u"Cor Jansen"_s));
}

// ---------- duplicates ----------

const QByteArray kParen = R"([
  {"KlantId1":11,"Naam1":"Anna Bakker","Info1":"Epe, 1950","KlantId2":21,"Naam2":"Anna Bakker","Info2":"Epe","Reden":"Zelfde naam"},
  {"KlantId1":12,"Naam1":"Bert Smit","Info1":"bert@x.nl","KlantId2":22,"Naam2":"B. Smit","Info2":"bert@x.nl","Reden":"Zelfde e-mail"},
  {"KlantId1":13,"Naam1":"Carla Bos","Info1":"06-1","KlantId2":23,"Naam2":"Carla Bos-Meijer","Info2":"06-1","Reden":"Zelfde mobiel"}])";

const QString kKeuzeTitel =
    u"Welke kaart wilt u houden? Afspraken, facturen en het hele dossier gaan naar de kaart die u houdt; lege velden "
    "worden aangevuld en medische gegevens samengevoegd. De andere kaart wordt inactief."_s;

class Dubbel : public KlantBeheer {
protected:
    // The base SetUp goes first because the answers below are set on the environment it prepares.
    // A test can replace any of these answers later by setting the same route again.
    void SetUp() override
    {
        KlantBeheer::SetUp();
        Waarde(u"GET"_s, u"klantbeheer/Dubbelen"_s, kParen);
        Waarde(u"POST"_s, u"klantbeheer/Samenvoegen"_s, "\"Carla Bos is samengevoegd.\"");
        Waarde(u"POST"_s, u"klantbeheer/NietDubbel"_s, "null");
    }
    // Loads the list and then forgets that request, so the counts in the tests start at zero after
    // opening: Ladingen() == 1 means exactly one reload.
    void Open(const QString& rol = u"admin"_s)
    {
        Maak<TFmxDubbeleKlanten>(rol)->Laad();
        server.WisVerzoeken();
    }
    size_t Ladingen() const { return Aantal(u"GET"_s, u"klantbeheer/Dubbelen"_s); }
    // Counts both kinds of change together, so a test can show in one check that nothing was sent.
    size_t Posts() const
    {
        return Aantal(u"POST"_s, u"klantbeheer/Samenvoegen"_s) + Aantal(u"POST"_s, u"klantbeheer/NietDubbel"_s);
    }
};

TEST_F(Dubbel, PairsRowsInfoAndDoubleClickOpensClientOne)
{
    Open();
    EXPECT_EQ(Knoppen(), (QStringList{u"Samenvoegen..."_s, u"Is een andere klant"_s, u"Lijst  ▾"_s, u"Vernieuwen"_s}));
    EXPECT_EQ(Knop(u"Samenvoegen..."_s)->width(), 120);
    EXPECT_EQ(Knop(u"Is een andere klant"_s)->width(), 140);
    EXPECT_EQ(Grid()->Koppen(),
              (QStringList{u"Klant 1"_s, u"Gegevens 1"_s, u"Klant 2"_s, u"Gegevens 2"_s, u"Waarom"_s}));
    EXPECT_EQ(Grid()->StrekKolom(), 4);
    ASSERT_EQ(Rijen().size(), 3u);
    EXPECT_EQ(Rijen()[1],
              (QStringList{u"Bert Smit"_s, u"bert@x.nl"_s, u"B. Smit"_s, u"bert@x.nl"_s, u"Zelfde e-mail"_s}));
    EXPECT_EQ(Info(), u"3 mogelijke dubbele klanten. Controleer eerst of het echt dezelfde persoon is (bv. moeder en "
                      "dochter met hetzelfde e-mailadres zijn géén dubbele klant). Dubbelklik opent klant 1."_s);
    // Row id 2 is the second pair, and the card opened is that of its KlantId1, 12, not of
    // KlantId2, 22.
    DubbelKlik(2);
    EXPECT_EQ(kaarten, (std::vector<int>{12}));

    Waarde(u"GET"_s, u"klantbeheer/Dubbelen"_s, "[]");
    Druk(u"Vernieuwen"_s);
    EXPECT_TRUE(Rijen().empty());
    EXPECT_EQ(Info(), u"Geen dubbele klanten gevonden."_s);
}

TEST_F(Dubbel, MergingPairThreeKeepingClientTwo)
{
    Open();
    // The steps come in a fixed order: the sheet asks which card to keep, a yes/no question
    // confirms it, and only then is the POST sent. That is why the count is still 0 while the
    // sheet is open.
    KiesRij(3);
    Druk(u"Samenvoegen..."_s);
    EXPECT_EQ(BladTeksten(), (QStringList{kKeuzeTitel, u"Carla Bos  (06-1)"_s, u"Carla Bos-Meijer  (06-1)"_s,
                                          u"Annuleren"_s}));
    EXPECT_EQ(Posts(), 0u);
    KlikBlad(u"Carla Bos-Meijer  (06-1)"_s);
    // meldingen holds questions and messages in the order they appeared. The second text is the
    // server's answer, shown as it came.
    EXPECT_EQ(meldingen, (QStringList{u"Samenvoegen in Carla Bos-Meijer? Dit kan niet ongedaan worden gemaakt."_s,
                                      u"Carla Bos is samengevoegd."_s}));
    // Keeping the second card of pair 13/23 turns the numbers round: 23 is BehoudId and 13 is
    // WegId.
    EXPECT_EQ(LaatsteBody(u"POST"_s, u"klantbeheer/Samenvoegen"_s), J(R"({"BehoudId":23,"WegId":13})"));
    EXPECT_EQ(Aantal(u"POST"_s, u"klantbeheer/Samenvoegen"_s), 1u);
    EXPECT_EQ(Ladingen(), 1u) << "reloaded after the merge";
}

TEST_F(Dubbel, KeepingClientOneSendsItAsKept)
{
    Open();
    KiesRij(1);
    Druk(u"Samenvoegen..."_s);
    // An option's text is the client's name, two spaces and the info in brackets, so it has to
    // match the pair's answer exactly.
    KlikBlad(u"Anna Bakker  (Epe, 1950)"_s);
    EXPECT_EQ(meldingen.value(0), u"Samenvoegen in Anna Bakker? Dit kan niet ongedaan worden gemaakt."_s);
    EXPECT_EQ(LaatsteBody(u"POST"_s, u"klantbeheer/Samenvoegen"_s), J(R"({"BehoudId":11,"WegId":21})"));
}

TEST_F(Dubbel, CancelOrNoSendsNothingAndDoesNotReload)
{
    Open();
    KiesRij(3);
    Druk(u"Samenvoegen..."_s);
    // Cancelling the sheet ends it there, without the yes/no question. The row stays chosen, which
    // is why the next press needs no new KiesRij.
    KlikBlad(u"Annuleren"_s);
    EXPECT_EQ(Blad(), nullptr);
    EXPECT_TRUE(meldingen.isEmpty());

    // Makes the fixture answer no to the confirmation, the second place where the user can still
    // turn back.
    ja = false;
    Druk(u"Samenvoegen..."_s);
    KlikBlad(u"Carla Bos  (06-1)"_s);
    EXPECT_EQ(meldingen, (QStringList{u"Samenvoegen in Carla Bos? Dit kan niet ongedaan worden gemaakt."_s}));
    EXPECT_EQ(Posts(), 0u);
    EXPECT_EQ(Ladingen(), 0u);
    EXPECT_EQ(Rijen().size(), 3u);
}

TEST_F(Dubbel, FailedActionsShowTheMessageAndReloadAnyway)
{
    Open();
    // Both actions are made to fail up front. The list is reloaded even after a failure, so the
    // screen shows what the server holds and not what the user expected.
    Faal(u"POST"_s, u"klantbeheer/Samenvoegen"_s, u"Klant heeft een open factuur"_s);
    Faal(u"POST"_s, u"klantbeheer/NietDubbel"_s, u"Geen rechten"_s);
    KiesRij(2);
    Druk(u"Samenvoegen..."_s);
    KlikBlad(u"Bert Smit  (bert@x.nl)"_s);
    // Index 0 is the confirmation question, 1 the failed merge and 2 the failed marking, which
    // asks no question first.
    EXPECT_EQ(meldingen.value(1), u"Samenvoegen is niet gelukt: Klant heeft een open factuur"_s);
    EXPECT_EQ(Ladingen(), 1u);
    KiesRij(2);
    Druk(u"Is een andere klant"_s);
    EXPECT_EQ(meldingen.value(2), u"Opslaan is niet gelukt: Geen rechten"_s);
    EXPECT_EQ(meldingen.size(), 3) << "the question, then one message per failure";
    EXPECT_EQ(Ladingen(), 2u);
}

TEST_F(Dubbel, NotADuplicateSendsThePairWithoutAQuestion)
{
    Open();
    KiesRij(2);
    Druk(u"Is een andere klant"_s);
    EXPECT_TRUE(meldingen.isEmpty());
    // The two ids go out as the pair stands in the list, 12 and 22; unlike a merge, there is no
    // card to keep or drop.
    EXPECT_EQ(LaatsteBody(u"POST"_s, u"klantbeheer/NietDubbel"_s), J(R"({"KlantId1":12,"KlantId2":22})"));
    EXPECT_EQ(Ladingen(), 1u);
}

TEST_F(Dubbel, AReloadKeepsTheChosenPairNotItsPosition)
{
    Open();
    // The choice has to follow the two client ids, because row ids are handed out anew at each
    // load. Pair 13/23 is id 3 now and id 2 after the reload. The new answer leaves the info and
    // reason empty, so finding the pair again cannot rest on those.
    KiesRij(3);
    // The first pair is gone: the chosen one moves up to row 2.
    Waarde(u"GET"_s, u"klantbeheer/Dubbelen"_s, R"([
      {"KlantId1":12,"Naam1":"Bert Smit","Info1":"","KlantId2":22,"Naam2":"B. Smit","Info2":"","Reden":""},
      {"KlantId1":13,"Naam1":"Carla Bos","Info1":"","KlantId2":23,"Naam2":"Carla Bos-Meijer","Info2":"","Reden":""}])");
    Druk(u"Vernieuwen"_s);
    EXPECT_EQ(Grid()->GekozenId(), 2);
    Druk(u"Is een andere klant"_s);
    // Sending the old position's pair, or whatever now stands on row 3, would mark the wrong
    // clients; the body shows that 13 and 23 were sent.
    EXPECT_EQ(LaatsteBody(u"POST"_s, u"klantbeheer/NietDubbel"_s), J(R"({"KlantId1":13,"KlantId2":23})"));

    // The marked pair is gone and another took its row: nothing stays chosen.
    Waarde(u"GET"_s, u"klantbeheer/Dubbelen"_s, R"([
      {"KlantId1":12,"Naam1":"Bert Smit","Info1":"","KlantId2":22,"Naam2":"B. Smit","Info2":"","Reden":""},
      {"KlantId1":14,"Naam1":"Dirk Vos","Info1":"","KlantId2":24,"Naam2":"D. Vos","Info2":"","Reden":""}])");
    Druk(u"Vernieuwen"_s);
    // 0 means nothing is chosen. Row 2 exists but now holds 14/24; keeping it chosen would let the
    // next press act on a pair the user never picked.
    EXPECT_EQ(Grid()->GekozenId(), 0);
    meldingen.clear();
    Druk(u"Is een andere klant"_s);
    EXPECT_EQ(meldingen, QStringList{u"Kies eerst een regel in de lijst."_s});
    // Still the one POST from before: the press without a choice was stopped by the message and
    // sent nothing.
    EXPECT_EQ(Aantal(u"POST"_s, u"klantbeheer/NietDubbel"_s), 1u);
}

TEST_F(Dubbel, ActionsWithoutAChosenRowAskForOne)
{
    Open();
    // Both actions share the same guard, and for merging it comes before the sheet opens.
    for (const QString& knop : {u"Samenvoegen..."_s, u"Is een andere klant"_s}) {
        meldingen.clear();
        Druk(knop);
        EXPECT_EQ(meldingen, QStringList{u"Kies eerst een regel in de lijst."_s}) << knop.toStdString();
        EXPECT_EQ(Blad(), nullptr);
    }
    EXPECT_EQ(server.Aantal(), 0u);
}

TEST_F(Dubbel, WithoutDossierRightThereIsNoMerge)
{
    Open(u"balie"_s);
    // For this role the merge button is absent rather than answering with a refusal; marking a
    // pair, the list menu and refreshing remain available.
    EXPECT_EQ(Knoppen(), (QStringList{u"Is een andere klant"_s, u"Lijst  ▾"_s, u"Vernieuwen"_s}));
    EXPECT_EQ(Rijen().size(), 3u) << "the list itself stays";
    KiesRij(1);
    Druk(u"Is een andere klant"_s);
    EXPECT_EQ(LaatsteBody(u"POST"_s, u"klantbeheer/NietDubbel"_s), J(R"({"KlantId1":11,"KlantId2":21})"));
}

// ---------- missing reports ----------

const QByteArray kLeeg = R"([
  {"KlantId":41,"KlantNaam":"Henk Meijer","Datum":"2026-03-09T10:00:00","Behandeling":"Pedicure basis","FactuurNummer":"F2026-0101","Medewerker":"Mila Medewerker"},
  {"KlantId":17,"KlantNaam":"Els Mulder","Datum":"2026-03-02T15:30:00","Behandeling":"Medisch pedicure","FactuurNummer":"F2026-0093","Medewerker":"Anna Admin"}])";

TEST_F(KlantBeheer, MissingReportsAskEachPeriodUpToTomorrow)
{
    Waarde(u"GET"_s, u"klantbeheer/LegeVerslagen"_s, "[]");
    auto* s = Maak<TFmxLegeVerslagen>();
    // The list starts on choice 1, 30 days back, so the first load must already use 2026-02-08.
    EXPECT_EQ(s->Periode()->currentIndex(), 1);
    EXPECT_EQ(s->Periode()->width(), 150);
    EXPECT_EQ(s->Periode()->count(), 4);
    EXPECT_EQ(s->Periode()->itemText(3), u"Dit jaar"_s);
    s->Laad();
    // The -1 row changes nothing and checks the request made by Laad. Each later row differs from
    // the one before it, so each change causes a load: 1 + 4 makes the 5 requests counted below.
    // Tot is the day after today in every case, here 11 March for a today of 10 March.
    const struct {
        int Keuze;
        const char* Van;
    } gevallen[] = {{-1, "2026-02-08"}, {0, "2026-03-03"}, {2, "2025-12-10"}, {3, "2026-01-01"}, {1, "2026-02-08"}};
    for (const auto& g : gevallen) {
        if (g.Keuze >= 0)
            s->Periode()->setCurrentIndex(g.Keuze);
        Verwerk();
        const auto v = Naar(u"GET"_s, u"klantbeheer/LegeVerslagen"_s);
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(v.back().QueryWaarde(u"Van"_s), QString::fromLatin1(g.Van)) << g.Keuze;
        EXPECT_EQ(v.back().QueryWaarde(u"Tot"_s), u"2026-03-11"_s) << g.Keuze;
    }
    EXPECT_EQ(Aantal(u"GET"_s, u"klantbeheer/LegeVerslagen"_s), 5u);
    EXPECT_EQ(Info(), u"Bij alle afgerekende behandelingen in deze periode staat een verslag."_s);
}

TEST_F(KlantBeheer, MissingReportsThisYearOnTheFifthOfJanuary)
{
    // The clock is set before the screen is built. Early January shows that "Dit jaar" starts at
    // the new year and does not reach back a fixed number of days.
    TVasteKlok vast(QDateTime(QDate(2027, 1, 5), QTime(8, 45)));
    Waarde(u"GET"_s, u"klantbeheer/LegeVerslagen"_s, "[]");
    auto* s = Maak<TFmxLegeVerslagen>();
    // Laad is not called here, so the single request expected below comes from the change of
    // period alone.
    s->Periode()->setCurrentIndex(3);
    Verwerk();
    const auto v = Naar(u"GET"_s, u"klantbeheer/LegeVerslagen"_s);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].QueryWaarde(u"Van"_s), u"2027-01-01"_s);
    EXPECT_EQ(v[0].QueryWaarde(u"Tot"_s), u"2027-01-06"_s);
}

TEST_F(KlantBeheer, MissingReportRowsOpenTheirClient)
{
    Waarde(u"GET"_s, u"klantbeheer/LegeVerslagen"_s, kLeeg);
    auto* s = Maak<TFmxLegeVerslagen>();
    s->Laad();
    EXPECT_EQ(Grid()->Koppen(),
              (QStringList{u"Datum"_s, u"Klant"_s, u"Behandeling"_s, u"Factuur"_s, u"Behandelaar"_s}));
    EXPECT_EQ(Grid()->StrekKolom(), 2);
    EXPECT_EQ(Rijen(), (std::vector<QStringList>{
                           {u"09-03-2026"_s, u"Henk Meijer"_s, u"Pedicure basis"_s, u"F2026-0101"_s, u"Mila Medewerker"_s},
                           {u"02-03-2026"_s, u"Els Mulder"_s, u"Medisch pedicure"_s, u"F2026-0093"_s, u"Anna Admin"_s}}));
    EXPECT_EQ(Info(), u"2 behandelingen zonder verslag. Dubbelklik opent de klantkaart (tabblad Behandelingen)."_s);
    // The row ids are places in the list, while the cards opened are the KlantId values behind
    // them: place 2 gives 17 and place 1 gives 41.
    DubbelKlik(2);
    DubbelKlik(1);
    EXPECT_EQ(kaarten, (std::vector<int>{17, 41}));
}

// The merge's answer is lost. Stored, the card that went is inactive and
// the merge is told done; never arrived, the user is told, and the next
// press of that pair reads the card first and merges once.
TEST_F(Dubbel, AMergeWhoseAnswerIsLostIsSentOnce)
{
    // Stands between the client and the fake server and can lose one chosen request or its answer.
    // The session is pointed at its address on the next line, so the screen's traffic runs through
    // it.
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), thuis.path());
    // In the first round the server carries out the merge but its answer is lost; in the second
    // the request does not reach the server. To the client both look like a dropped connection,
    // yet they need different outcomes.
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        const bool bewaard = lek == TLek::ResetVoorAntwoord;
        SCOPED_TRACE(bewaard ? "stored" : "never arrived");
        // Both cards are put back as new in each round, because the first round leaves client 13
        // inactive.
        server.ZetEntiteiten(u"Klant"_s, {KlantJson(13, u"Carla"_s, u"Bos"_s), KlantJson(23, u"Carla"_s, u"Bos-Meijer"_s)});
        // Replaces the fixed answer from SetUp with one that really changes the data, so the
        // card's state tells whether the merge took place. The list is fetched as a copy, changed,
        // and then has to be stored again.
        server.Route(u"POST"_s, u"klantbeheer/Samenvoegen"_s, [this](const TOpgenomenVerzoek& v) {
            std::vector<QJsonObject> klanten = server.Entiteiten(u"Klant"_s);
            for (QJsonObject& k : klanten)
                if (k.value(u"Id").toInt() == v.Json().value(u"WegId").toInt())
                    k.insert(u"Actief"_s, false);
            server.ZetEntiteiten(u"Klant"_s, klanten);
            return TNepAntwoord::Waarde("\"Carla Bos is samengevoegd.\"");
        });
        Open();
        // Goes through the whole path from choosing the row to picking the card, so the second
        // attempt is made just as a user would repeat it.
        const auto voeg = [&] {
            KiesRij(3);
            Druk(u"Samenvoegen..."_s);
            KlikBlad(u"Carla Bos-Meijer  (06-1)"_s);
        };
        // Set after Open, so that loading the list is not affected. The loss strikes one POST: the
        // repeat in the second round gets through.
        lijn.Verlies(u"POST"_s, u"klantbeheer/Samenvoegen"_s, lek);
        server.WisVerzoeken();
        meldingen.clear();
        voeg();
        const QString vraag = u"Samenvoegen in Carla Bos-Meijer? Dit kan niet ongedaan worden gemaakt."_s;
        if (!bewaard) {
            EXPECT_EQ(meldingen,
                      (QStringList{vraag, u"Samenvoegen is niet gelukt: De verbinding viel weg voordat de server "
                                          "antwoordde; mogelijk is het toch verwerkt. Bij een nieuwe poging wordt eerst "
                                          "nagekeken of het al verwerkt is."_s}));
            // The card is still active, which shows that nothing was carried out and that a repeat
            // is needed.
            EXPECT_TRUE(server.Entiteit(u"Klant"_s, 13).value(u"Actief").toBool());
            meldingen.clear();
            voeg();
            EXPECT_EQ(meldingen, (QStringList{vraag, u"Carla Bos is samengevoegd."_s}));
        } else {
            // The server's own text was lost with the answer, so the screen reports success in its
            // own words and the user need not try again.
            EXPECT_EQ(meldingen, (QStringList{vraag, u"De kaarten zijn samengevoegd; de andere kaart is nu inactief."_s}));
        }
        // The server's count is 1 in both rounds: either the request whose answer was lost, or the
        // repeat after the one that never arrived. A 2 would mean the merge had been carried out
        // twice.
        EXPECT_EQ(Aantal(u"POST"_s, u"klantbeheer/Samenvoegen"_s), 1u);
        EXPECT_FALSE(server.Entiteit(u"Klant"_s, 13).value(u"Actief").toBool());
        // Removes the screen and handles its remaining events now, so nothing from this round runs
        // into the next one's data and counts.
        scherm.reset();
        Verwerk();
    }
}

} // namespace
