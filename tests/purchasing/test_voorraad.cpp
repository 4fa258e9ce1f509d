// The stock screen on the fake server: loading, the local filters, the
// location's stock, barcode Enter, the menus, the article card, the count,
// the stock per location and the transfer, and what a looking-only user may;
// the transfer, a new article and a new location through a link that loses
// answers.

#include "KopMaat.h"
#include "ProefVoorraad.h"
#include "VoorraadOmgeving.h"
#include "uFmxVoorraad.h"
#include "uFmxVoorraadLocaties.h"
#include "uKvlGrid.h"

#include <algorithm>
#include <QImage>
#include <QPixmap>

namespace {

// The default list of locations. With one entry the location choice in the bar is disabled, and
// the count asks for no location and posts voorraad/VoorraadCorrectie instead of
// voorraad/CorrectieOpLocatie.
const char* const EenLocatie = R"([{"Id":1,"Naam":"Praktijk","Hoofdlocatie":true,"Actief":true}])";
// Three shapes of label in one list: a branch name equal to the location's own is left out
// ("Salon"), a different one goes in brackets ("Magazijn (Centrum)"), and so does an employee
// ("Bus (Mila)"). The main location stands second on purpose of the checks: a dialog that simply
// took the first entry would show Salon and fail.
const char* const DrieLocaties = R"([
 {"Id":11,"Naam":"Salon","VestigingNaam":"Salon","Actief":true},
 {"Id":12,"Naam":"Magazijn","VestigingNaam":"Centrum","Hoofdlocatie":true,"Actief":true},
 {"Id":13,"Naam":"Bus","MedewerkerNaam":"Mila","Actief":true}])";

} // namespace

// Fixture with a small fixed stock of five articles, read by the tests below through their ids. A
// test that needs other locations or server answers sets them before Start(), because the screen
// fetches them while loading; setting them again replaces what SetUp put there.
class Voorraad : public VoorraadSchermTest {
protected:
    void SetUp() override
    {
        VoorraadSchermTest::SetUp();
        // Group 3 is inactive (the false). Article 5 belongs to it, which lets the tests tell
        // apart what the group lists offer from what an article still holds.
        server.ZetEntiteiten(u"ArtikelGroep"_s, {Groep(1, u"Verzorging"_s), Groep(2, u"Instrumenten"_s),
                                                  Groep(3, u"Oud assortiment"_s, false)});
        server.ZetEntiteiten(u"BtwTarief"_s,
                             {QJsonObject{{u"Id"_s, 1}, {u"Code"_s, u"nul"_s}, {u"Percentage"_s, 0}},
                              QJsonObject{{u"Id"_s, 2}, {u"Code"_s, u"laag"_s}, {u"Percentage"_s, 9}},
                              QJsonObject{{u"Id"_s, 3}, {u"Code"_s, u"hoog"_s}, {u"Percentage"_s, 21}}});
        // After the barcode come group, stock, minimum and purchase price, then the VAT rate (21
        // when left out) and whether the article is active. Several tests lean on the odd rows: 2
        // and 4 share a barcode, 2 is below its minimum (2 against 5), 3 has no group, no stock
        // and a rate of 6 that BtwTarief does not have, and 5 is inactive. Changing a number here
        // shifts the totals expected further down.
        server.ZetEntiteiten(u"Product"_s,
                             {Artikel(1, u"Eeltvijl"_s, "8710001", 2, 4, 0, "2.25"),
                              Artikel(2, u"Hielbalsem"_s, "8710002", 1, 2, 5, "3.10", 9),
                              Artikel(3, u"Kloofzalf"_s, "8710003", 0, 0, 0, "4.00", 6),
                              Artikel(4, u"Nagelolie"_s, "8710002", 1, 10, 3, "1.50"),
                              Artikel(5, u"Oude crème"_s, "OUD-1", 3, 7, 0, "2.00", 21, false)});
        server.ZetEntiteiten(u"VoorraadLocatie"_s, {LocatieEnt(11, u"Salon"_s), LocatieEnt(12, u"Magazijn"_s)});
        // Ids 100 and 101 belong to article 2 and lie out of date order, so a list sorted newest
        // first must turn them round. 102 belongs to article 1 and must stay out of article 2's
        // list.
        server.ZetEntiteiten(u"VoorraadMutatie"_s,
                             {Mutatie(100, 2, u"2026-06-10T09:30:00"_s, 6, u"msInkoop"_s, 12, "Pakbon P-1"),
                              Mutatie(101, 2, u"2026-06-12T14:05:00"_s, -4, u"msVerkoop"_s, 11),
                              Mutatie(102, 1, u"2026-06-11T08:00:00"_s, 4, u"msCorrectie"_s, 0, "Telling")});
        ZetLocaties(EenLocatie);
        // An empty list of stocks, so that a test that does not care about locations still gets a
        // valid answer.
        server.Antwoord(u"GET"_s, u"voorraad/Standen"_s, TNepAntwoord::Waarde("[]"));
    }
    // Logs in before the screen is built, since the buttons in the bar depend on the role. It does
    // not load, which leaves a test room to change the screen first, as the one without a
    // connection does with OpOnline.
    void Maak(const QString& rol = u"beheer"_s)
    {
        LogIn(rol);
        scherm = std::make_unique<TFmxVoorraad>(nullptr, vorm.get(), ouder);
        Verwerk();
    }
    void Start(const QString& rol = u"beheer"_s)
    {
        Maak(rol);
        scherm->Laad();
        Verwerk();
    }
    // Clicks column 0, the name. The choice of column matters: a click in the photo column (10) is
    // an action of its own and not just a selection.
    void Kies(int id)
    {
        Klik(scherm->Grid(), id, 0);
        Verwerk();
    }
    // Being a member of the derived fixture, the screen is destroyed before the members of the
    // base fixtures, among them vorm, whose plain pointer it was given.
    std::unique_ptr<TFmxVoorraad> scherm;
};

// One load from request to screen: the queries sent, the rows, totals and colours they lead to,
// then the inactive articles and the movements of a chosen article. The dates assume that today is
// 15 June 2026.
TEST_F(Voorraad, LaadtArtikelenEnMutatiesEnToontZe)
{
    Start();
    const auto producten = Naar(u"GET"_s, u"Product"_s);
    ASSERT_EQ(producten.size(), 1u);
    EXPECT_EQ(producten[0].QueryWaarde(u"$orderby"_s), u"Naam"_s);
    EXPECT_EQ(producten[0].QueryWaarde(u"$expand"_s), u"Groep"_s);
    EXPECT_EQ(producten[0].QueryWaarde(u"$top"_s), u"20000"_s);
    const auto mutaties = Naar(u"GET"_s, u"VoorraadMutatie"_s);
    ASSERT_EQ(mutaties.size(), 1u);
    EXPECT_EQ(mutaties[0].QueryWaarde(u"$filter"_s), u"Datum ge 2025-06-15"_s) << "one year before 15 June 2026";

    EXPECT_EQ(Ids(scherm->Grid()), (std::vector<int>{1, 2, 3, 4})) << "the inactive one is hidden";
    // The column numbers used in the rest of these tests follow from this row: 0 is the name, 3
    // the kind, 7 the stock, 8 the minimum and 9 the stock value, here 2 x 3.10 = 6.20. Inserting
    // a column means adjusting those numbers too.
    EXPECT_EQ(RijVan(scherm->Grid(), 2),
              (QStringList{u"Hielbalsem"_s, u"8710002"_s, u"Verzorging"_s, u"Verkoopartikel"_s, u"€ 3,10"_s,
                           u"€ 9,95"_s, u"9"_s, u"2"_s, u"5"_s, u"€ 6,20"_s, QString(), QString(), u"ja"_s}));
    // Totals over the visible rows: stock 4 + 2 + 0 + 10 = 16, value 4 x 2.25 + 2 x 3.10 + 0 + 10
    // x 1.50 = 30.20. The inactive article, 7 pieces at 2.00, does not count while it is hidden.
    EXPECT_EQ(TotaalVan(scherm->Grid()),
              (QStringList{u"4 artikelen"_s, {}, {}, {}, {}, {}, {}, u"16"_s, {}, u"€ 30,20"_s, {}, {}, {}}));
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(),
              u"Voorraad over alle locaties. Klik op foto of doc om te openen; dubbelklik = wijzigen."_s);
    // below its minimum: dark red, the stock bold
    const TAlphaColor rood = 0xFFC00000;
    EXPECT_EQ(Cel(scherm->Grid(), 2, 0, Qt::ForegroundRole).value<QBrush>().color().rgba(), rood);
    EXPECT_TRUE(Cel(scherm->Grid(), 2, 7, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(Cel(scherm->Grid(), 2, 0, Qt::FontRole).value<QFont>().bold());
    EXPECT_NE(Cel(scherm->Grid(), 1, 0, Qt::ForegroundRole).value<QBrush>().color().rgba(), rood) << "minimum 0";
    EXPECT_NE(Cel(scherm->Grid(), 4, 0, Qt::ForegroundRole).value<QBrush>().color().rgba(), rood);
    EXPECT_FALSE(scherm->LocatieKeuze()->isEnabled()) << "one location";
    // The first two entries are fixed and the active groups follow, so an index in this list is
    // not a group id: index 2 is Verzorging, id 1. The inactive group is not offered.
    EXPECT_EQ(Items(scherm->GroepKeuze()),
              (QStringList{u"Alle groepen"_s, u"(zonder groep)"_s, u"Verzorging"_s, u"Instrumenten"_s}));

    // Article 5 came along with the load and was held back by the screen, so ticking the box is
    // enough to show it, in grey.
    scherm->Inactief()->setChecked(true);
    EXPECT_EQ(Ids(scherm->Grid()), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Cel(scherm->Grid(), 5, 3, Qt::ForegroundRole).value<QBrush>().color().rgba(), 0xFF909090u);

    Kies(2);
    // Ids gives the rows in the order shown: 101 of 12 June comes before 100 of 10 June.
    EXPECT_EQ(Ids(scherm->GridMut()), (std::vector<int>{101, 100})) << "newest first, only this article";
    // The location reads Magazijn although the location list of this test holds just Praktijk, so
    // the name here does not depend on that list.
    EXPECT_EQ(RijVan(scherm->GridMut(), 100),
              (QStringList{u"10-06-2026 09:30"_s, u"Inkoop"_s, u"6"_s, u"Magazijn"_s, u"Pakbon P-1"_s}));
    EXPECT_EQ(scherm->GridMut()->InfoLabel()->text(), u"Mutaties van Hielbalsem (1 jaar)"_s);
    EXPECT_TRUE(meldingen.isEmpty());
    // With no card open, Terug has nothing to close and says so with false.
    EXPECT_FALSE(scherm->Terug());
}

// A movement kind the client does not know shows as it came, or "onbekend".
TEST_F(Voorraad, DeKoppenVanDeArtikelenPassen)
{
    Start();
    // Comparing with an empty list, rather than testing a flag, makes a failure print the headings
    // that do not fit.
    EXPECT_EQ(AfgekapteKoppen(scherm->Grid()), QStringList());
}

// The kind of a movement is text from the server. msRetour has no translation and must come
// through unchanged, while msVerkoop beside it still becomes "Verkoop"; one unknown kind may not
// spoil the other rows.
TEST_F(Voorraad, OnbekendeMutatieSoortZoalsHijKwam)
{
    server.ZetEntiteiten(u"VoorraadMutatie"_s,
                         {Mutatie(100, 2, u"2026-06-10T09:30:00"_s, 6, u"msRetour"_s, 12, "Pakbon P-1"),
                          Mutatie(101, 2, u"2026-06-12T14:05:00"_s, -4, u"msVerkoop"_s, 11)});
    Start();
    Kies(2);
    EXPECT_EQ(RijVan(scherm->GridMut(), 100),
              (QStringList{u"10-06-2026 09:30"_s, u"msRetour"_s, u"6"_s, u"Magazijn"_s, u"Pakbon P-1"_s}));
    EXPECT_EQ(RijVan(scherm->GridMut(), 101).value(1), u"Verkoop"_s);
}

// Runs the group choice and the search box through a series of combinations on the rows already
// loaded, then changes the period, which does need the server.
TEST_F(Voorraad, FiltersWerkenZonderServer)
{
    Start();
    // Forgets the requests of the load, so that the count after the loop covers the filtering
    // alone.
    server.WisVerzoeken();
    struct G {
        // An index in the group list, not a group id: 0 all, 1 without group, 2 Verzorging, 3
        // Instrumenten.
        int Groep;
        const char* Zoek;
        std::vector<int> Ids;
    };
    // Searching ignores case ("NAGEL" finds Nagelolie) and looks in the barcode as well, also in
    // the middle of it: "0003" finds 8710003. Index 1 gives article 3, the one without a group.
    // The last case puts both filters back, so that article 2 is visible for the click after the
    // loop.
    for (const G& g : {G{1, "", {3}}, G{2, "", {2, 4}}, G{0, "NAGEL", {4}}, G{0, "871000", {1, 2, 3, 4}},
                       G{0, "0003", {3}}, G{3, "", {1}}, G{0, "", {1, 2, 3, 4}}}) {
        SCOPED_TRACE(std::to_string(g.Groep) + " " + g.Zoek);
        scherm->GroepKeuze()->setCurrentIndex(g.Groep);
        QTest::keyClicks(scherm->ZoekVeld(), QString());
        scherm->ZoekVeld()->setText(QString::fromUtf8(g.Zoek));
        EXPECT_EQ(Ids(scherm->Grid()), g.Ids);
    }
    EXPECT_EQ(server.Aantal(), 0u) << "search, group and inactive filter locally";

    // a changed period reloads and keeps the article
    Kies(2);
    // Index 0 is three months, counted back from 15 June 2026 to 15 March. The single movement
    // request expected below also shows that choosing an article fetches nothing: its movements
    // are picked from those already loaded.
    scherm->PeriodeKeuze()->setCurrentIndex(0);
    Verwerk();
    ASSERT_EQ(Naar(u"GET"_s, u"VoorraadMutatie"_s).size(), 1u);
    EXPECT_EQ(Naar(u"GET"_s, u"VoorraadMutatie"_s)[0].QueryWaarde(u"$filter"_s), u"Datum ge 2026-03-15"_s);
    EXPECT_EQ(scherm->Grid()->GekozenId(), 2);
    EXPECT_EQ(scherm->GridMut()->InfoLabel()->text(), u"Mutaties van Hielbalsem (3 maanden)"_s);
}

// A scanner types the code and ends with Enter. Enter looks for an article with exactly that
// barcode, chooses it and empties the box for the next scan, without asking the server.
TEST_F(Voorraad, BarcodeEnterKiestHetLaatsteArtikel)
{
    Start();
    server.WisVerzoeken();
    scherm->ZoekVeld()->setFocus();
    // The blanks around the code must be dropped, or the comparison with the stored barcode would
    // fail.
    QTest::keyClicks(scherm->ZoekVeld(), u" 8710002 "_s);
    QTest::keyClick(scherm->ZoekVeld(), Qt::Key_Return);
    Verwerk();
    EXPECT_EQ(scherm->ZoekVeld()->text(), QString());
    EXPECT_EQ(scherm->Grid()->GekozenId(), 4) << "two with that barcode: the later one by name";
    // Emptying the box also lifts the search filter, so the full list is back with the found
    // article chosen in it.
    EXPECT_EQ(Ids(scherm->Grid()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(scherm->GridMut()->InfoLabel()->text(), u"Mutaties van Nagelolie (1 jaar)"_s);

    // keyClicks adds to what is in the box, so this scan works because the previous Enter left it
    // empty.
    QTest::keyClicks(scherm->ZoekVeld(), u"oud-1"_s);
    QTest::keyClick(scherm->ZoekVeld(), Qt::Key_Return);
    EXPECT_EQ(scherm->ZoekVeld()->text(), QString()) << "inactive, found in any case";
    EXPECT_NE(scherm->Grid()->GekozenId(), 5) << "but it stays hidden";

    QTest::keyClicks(scherm->ZoekVeld(), u"999"_s);
    QTest::keyClick(scherm->ZoekVeld(), Qt::Key_Return);
    EXPECT_EQ(scherm->ZoekVeld()->text(), u"999"_s) << "no such barcode: the text stays";
    EXPECT_EQ(server.Aantal(), 0u);
}

// With a location chosen, the stock column, its value, the totals and the warning colour all
// switch from the article's overall stock to the stock at that location. The minimum stays the
// article's own.
TEST_F(Voorraad, LocatieKiezenVraagtDeStandenEnKleurtOpnieuw)
{
    ZetLocaties(DrieLocaties);
    // Article 3 has no record and must count as 0. Article 4 has two; they are not added up, the
    // last one holds, so its stock is 2 and not 3.
    server.Antwoord(u"GET"_s, u"voorraad/Standen"_s, TNepAntwoord::Waarde(R"([
 {"ProductId":1,"LocatieId":12,"Aantal":1},{"ProductId":2,"LocatieId":12,"Aantal":9},
 {"ProductId":4,"LocatieId":12,"Aantal":1},{"ProductId":4,"LocatieId":12,"Aantal":2}])"));
    Start();
    ASSERT_TRUE(scherm->LocatieKeuze()->isEnabled());
    EXPECT_EQ(Items(scherm->LocatieKeuze()),
              (QStringList{u"Alle locaties"_s, u"Salon"_s, u"Magazijn (Centrum)"_s, u"Bus (Mila)"_s}));
    server.WisVerzoeken();
    // Index 0 is "Alle locaties", so index 2 is Magazijn with id 12.
    scherm->LocatieKeuze()->setCurrentIndex(2);
    Verwerk();
    const auto standen = Naar(u"GET"_s, u"voorraad/Standen"_s);
    ASSERT_EQ(standen.size(), 1u);
    // The request fetches the stock of the whole location at once: the product and the branch go
    // along as 0, and the answer holds several products.
    EXPECT_EQ(standen[0].QueryWaarde(u"ProductId"_s), u"0"_s);
    EXPECT_EQ(standen[0].QueryWaarde(u"LocatieId"_s), u"12"_s);
    EXPECT_EQ(standen[0].QueryWaarde(u"VestigingId"_s), u"0"_s);
    EXPECT_EQ(RijVan(scherm->Grid(), 3).at(7), u"0"_s) << "no stock there";
    EXPECT_EQ(RijVan(scherm->Grid(), 3).at(9), u"€ 0,00"_s);
    EXPECT_EQ(RijVan(scherm->Grid(), 4).at(7), u"2"_s) << "the later record wins";
    EXPECT_EQ(RijVan(scherm->Grid(), 2).at(7), u"9"_s);
    // Both colours turn round compared with the view over all locations: article 2 was red with 2
    // in stock and is not with 9, article 4 was normal with 10 and is red with 2.
    EXPECT_NE(Cel(scherm->Grid(), 2, 0, Qt::ForegroundRole).value<QBrush>().color().rgba(), 0xFFC00000u)
        << "9 here is above the minimum of 5";
    EXPECT_EQ(Cel(scherm->Grid(), 4, 0, Qt::ForegroundRole).value<QBrush>().color().rgba(), 0xFFC00000u)
        << "2 here is below the minimum of 3";
    // 1 + 9 + 0 + 2 = 12 for articles 1 to 4.
    EXPECT_EQ(TotaalVan(scherm->Grid()).at(7), u"12"_s);
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(),
              u"Voorraad op Magazijn (Centrum). Klik op foto of doc om te openen; dubbelklik = wijzigen."_s);
}

// With a location chosen a reload is two calls; against a failing server
// they give one message, not a box each.
TEST_F(Voorraad, HerladenTegenEenKapotteServerGeeftEenMelding)
{
    ZetLocaties(DrieLocaties);
    // The first load and the choice of a location must succeed, since the stock per location is
    // asked again on a reload just when a location is chosen. After that the answers are swapped
    // for failing ones.
    Start();
    scherm->LocatieKeuze()->setCurrentIndex(2);
    Verwerk();
    // An HTML page instead of the server's JSON error, as a web server in between may send. The
    // message must then fall back on the status code and not show the markup.
    TNepAntwoord html = TNepAntwoord::Tekst(500, "<html><body><h1>Internal Server Error</h1></body></html>");
    html.SoortInhoud = u"text/html"_s;
    for (const QString& p : {u"Product"_s, u"voorraad/Standen"_s})
        server.Antwoord(u"GET"_s, p, html);
    meldingen.clear();
    scherm->Laad();
    Verwerk();
    const QString reden = u"De server meldt een fout (status 500)."_s;
    // One entry in the list means one message box, with both failures in it on lines of their own.
    EXPECT_EQ(meldingen, QStringList{u"Artikelen ophalen mislukt: "_s + reden +
                                     u"\r\nVoorraad per locatie ophalen mislukt: "_s + reden});
}

// The action menu is the same from the button and from a right click. It is put together when it
// opens: the entry for managing locations appears once OnLocaties is set.
TEST_F(Voorraad, ActieMenuNaarRechtEnZonderArtikel)
{
    Start();
    // KiesMenu and the checks on single actions count headings and separators too. So 1 is
    // Wijzigen, 6 to 8 are the photo, 11 to 13 the document, 16 the stock per location and 17 the
    // transfer. A new entry shifts every number after it, in the other tests as well.
    const QStringList achttien{u"Artikel"_s, u"Wijzigen..."_s, u"Telling..."_s, u"Kopiëren als nieuw artikel"_s, u"-"_s,
                               u"Foto"_s, u"Foto openen"_s, u"Foto kiezen..."_s, u"Foto verwijderen"_s, u"-"_s,
                               u"Informatiedocument"_s, u"Document openen"_s, u"Document kiezen..."_s,
                               u"Document verwijderen"_s, u"-"_s, u"Locaties"_s, u"Voorraad per locatie..."_s,
                               u"Overboeken..."_s};
    Druk(u"Acties ▾"_s);
    EXPECT_EQ(MenuItems(), achttien);
    EXPECT_FALSE(KvlHuidigMenu()->actions().at(0)->isEnabled()) << "a heading";
    // Nothing is chosen yet, and the entry is still enabled: the refusal comes as a message after
    // the click.
    KiesMenu(6);
    EXPECT_EQ(meldingen, QStringList{u"Kies eerst een artikel."_s});

    int locaties = 0;
    // Setting the handler after the screen was built is enough, because the next menu is built
    // anew.
    scherm->OnLocaties = [&] { ++locaties; };
    Kies(3);
    Klik(scherm->Grid(), 3, 1, Qt::RightButton);
    QStringList negentien = achttien;
    negentien << u"Locaties beheren..."_s;
    EXPECT_EQ(MenuItems(), negentien) << "the right click shows the same menu";
    KiesMenu(18);
    EXPECT_EQ(locaties, 1);
    Druk(u"Acties ▾"_s);
    // Asked for through the menu, a photo that does not exist gives a message. The same article
    // clicked in the photo column, further down, stays silent.
    KiesMenu(6);
    EXPECT_EQ(meldingen.last(), u"Dit artikel heeft geen foto."_s);
    // a click in "Foto" without photo does nothing
    meldingen.clear();
    Klik(scherm->Grid(), 3, 10);
    Verwerk();
    EXPECT_TRUE(meldingen.isEmpty());
}

// A new article takes two calls: the post of the article and, when a group was chosen, a second
// one that sets the group. The second needs the id that the server gave in answer to the first, so
// the order is fixed.
TEST_F(Voorraad, NieuwArtikelWordtGepostEnKrijgtZijnGroep)
{
    Start();
    server.WisVerzoeken();
    Druk(u"Nieuw artikel"_s);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Open()->Titel()->text(), u"Nieuw artikel"_s);
    auto* btw = In<QComboBox>(u"Btw"_s);
    ASSERT_TRUE(btw);
    // The rates come from BtwTarief. A new article starts on 21%.
    EXPECT_EQ(Items(btw), (QStringList{u"0%"_s, u"9%"_s, u"21%"_s}));
    EXPECT_EQ(btw->currentText(), u"21%"_s);
    // Three kinds of input in one save: the name is trimmed, a decimal comma is read as such (12,5
    // becomes 12.5), and a price that is no number is sent as 0 and does not stop the save.
    Typ(In<QLineEdit>(u"Naam"_s), u"  Teenspreider  "_s);
    Typ(In<QLineEdit>(u"Inkoopprijs (excl. btw)"_s), u"12,5"_s);
    Typ(In<QLineEdit>(u"Verkoopprijs (incl. btw)"_s), u"veel"_s);
    // The first entry of this list is "(geen groep)", so index 2 is Instrumenten, which also has
    // id 2.
    In<QComboBox>(u"Artikelgroep"_s)->setCurrentIndex(2);
    Druk(u"Opslaan"_s, Open()->Kaart());
    Verwerk();
    EXPECT_EQ(Volgorde({u"POST"_s, u"PUT"_s}),
              (QStringList{u"POST Product"_s, u"POST voorraad/WijzigArtikelVeld"_s}));
    const QJsonObject body = Naar(u"POST"_s, u"Product"_s).at(0).Json();
    EXPECT_EQ(body.value(u"Naam"_s).toString(), u"Teenspreider"_s);
    EXPECT_EQ(body.value(u"Inkoopprijs"_s).toDouble(), 12.5);
    EXPECT_EQ(body.value(u"Verkoopprijs"_s).toDouble(), 0);
    EXPECT_EQ(body.value(u"BtwPercentage"_s).toDouble(), 21);
    // Groep must be present as null, without a reference beside it.
    EXPECT_TRUE(body.contains(u"Groep"_s) && body.value(u"Groep"_s).isNull() && !body.contains(u"Groep@xdata.ref"_s))
        << "the group goes separately: " << Compact(body).toStdString();
    // The server hands out the id, so it is looked up by name in what the server now holds.
    int nieuw = 0;
    for (const QJsonObject& o : server.Entiteiten(u"Product"_s))
        if (o.value(u"Naam"_s).toString() == u"Teenspreider")
            nieuw = o.value(u"Id"_s).toInt();
    ASSERT_GT(nieuw, 0);
    const QJsonObject veld = Naar(u"POST"_s, u"voorraad/WijzigArtikelVeld"_s).at(0).Json();
    EXPECT_EQ(veld.value(u"ProductId"_s).toInt(), nieuw);
    EXPECT_EQ(veld.value(u"Veld"_s).toString(), u"GroepId"_s);
    EXPECT_EQ(veld.value(u"Waarde"_s).toString(), u"2"_s);
    EXPECT_FALSE(Open());
    EXPECT_EQ(scherm->Grid()->GekozenId(), nieuw) << "reloaded with the new article chosen";

    // without a group: only the post
    server.WisVerzoeken();
    Druk(u"Nieuw artikel"_s);
    Typ(In<QLineEdit>(u"Naam"_s), u"Blarenpleisters"_s);
    Druk(u"Opslaan"_s, Open()->Kaart());
    Verwerk();
    EXPECT_EQ(Volgorde({u"POST"_s, u"PUT"_s}), QStringList{u"POST Product"_s});

    // a name of blanks is refused
    server.WisVerzoeken();
    Druk(u"Nieuw artikel"_s);
    Typ(In<QLineEdit>(u"Naam"_s), u"   "_s);
    Druk(u"Opslaan"_s, Open()->Kaart());
    // There is no Verwerk() before this check: the name is refused within the press itself, before
    // a request goes out.
    EXPECT_EQ(meldingen.last(), u"Naam is verplicht."_s);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Volgorde({u"POST"_s, u"PUT"_s}), QStringList());
}

// Opens and saves articles whose values the choice lists do not fully offer. Saving without
// touching a list must not change what the article had.
TEST_F(Voorraad, BestaandArtikelHoudtBtwEnGroep)
{
    // 3 has 6 % VAT; 5 an inactive group
    Start();
    // Article 5 is inactive and has to be visible to be double-clicked.
    scherm->Inactief()->setChecked(true);
    struct G {
        int Id;
        const char* Btw;
        int Groep; // the choice to make, -1 leaves it
        QStringList Volgorde;
        double Pct;
    };
    // Article 3 has 6%, which is no longer among the rates, so the list gets an extra entry for it
    // and 6 is sent back. Article 5 keeps its inactive group and needs no second call. Article 2
    // goes from Verzorging to index 0, no group, which is a change and so brings the separate
    // group call.
    for (const G& g : {G{3, "Huidig (6%)", -1, {u"PUT Product(3)"_s}, 6},
                       G{5, "21%", -1, {u"PUT Product(5)"_s}, 21},
                       G{2, "9%", 0, {u"PUT Product(2)"_s, u"POST voorraad/WijzigArtikelVeld"_s}, 9}}) {
        SCOPED_TRACE(g.Id);
        server.WisVerzoeken();
        DubbelKlik(scherm->Grid(), g.Id, 0);
        Verwerk();
        ASSERT_TRUE(Open());
        EXPECT_EQ(In<QComboBox>(u"Btw"_s)->currentText(), QString::fromUtf8(g.Btw));
        if (g.Id == 5) {
            EXPECT_EQ(In<QComboBox>(u"Artikelgroep"_s)->currentText(), u"(geen groep)"_s) << "inactive group";
        }
        if (g.Groep >= 0)
            In<QComboBox>(u"Artikelgroep"_s)->setCurrentIndex(g.Groep);
        Druk(u"Opslaan"_s, Open()->Kaart());
        Verwerk();
        EXPECT_EQ(Volgorde({u"POST"_s, u"PUT"_s}), g.Volgorde);
        const QJsonObject body = Naar(u"PUT"_s, u"Product(%1)"_s.arg(g.Id)).at(0).Json();
        EXPECT_EQ(body.value(u"BtwPercentage"_s).toDouble(), g.Pct);
        if (g.Id == 5) {
            // The list shows "(geen groep)" for an inactive group, so what it shows cannot be
            // taken as the article's group. Only a changed choice may lead to another group.
            EXPECT_EQ(body.value(u"Groep@xdata.ref"_s).toString(), u"ArtikelGroep(3)"_s)
                << "an unchanged save keeps the inactive group";
        }
        if (g.Groep == 0) {
            // Taking the group away is sent as the text "0".
            EXPECT_EQ(Naar(u"POST"_s, u"voorraad/WijzigArtikelVeld"_s).at(0).Json().value(u"Waarde"_s).toString(),
                      u"0"_s);
        }
    }
}

// The typed values may reach the list and the article in memory only after the server accepted
// them.
TEST_F(Voorraad, MisluktOpslaanLaatDeLijstOngemoeid)
{
    server.Route(u"PUT"_s, u"Product(2)"_s, [](const TOpgenomenVerzoek&) {
        return TNepAntwoord::Fout(500, u"Fout"_s, u"database weg"_s);
    });
    Start();
    DubbelKlik(scherm->Grid(), 2, 0);
    Verwerk();
    Typ(In<QLineEdit>(u"Naam"_s), u"Hielbalsem extra"_s);
    // With a minimum of 1 the stock of 2 would no longer be too low. The row still being red at
    // the end shows that the new minimum did not leak into the list.
    Typ(In<QLineEdit>(u"Minimumvoorraad"_s), u"1"_s);
    Druk(u"Opslaan"_s, Open()->Kaart());
    Verwerk();
    ASSERT_FALSE(meldingen.isEmpty());
    EXPECT_TRUE(meldingen.last().startsWith(u"Opslaan mislukt: "_s)) << meldingen.last().toStdString();
    EXPECT_TRUE(meldingen.last().contains(u"database weg"_s));
    ASSERT_TRUE(Open()) << "the card stays open with its input";
    EXPECT_EQ(In<QLineEdit>(u"Naam"_s)->text(), u"Hielbalsem extra"_s);
    EXPECT_EQ(RijVan(scherm->Grid(), 2).at(0), u"Hielbalsem"_s);
    EXPECT_EQ(scherm->ProductMetId(2)->Naam, u"Hielbalsem"_s);
    EXPECT_EQ(scherm->ProductMetId(2)->MinimumVoorraad, 5);
    EXPECT_EQ(Cel(scherm->Grid(), 2, 0, Qt::ForegroundRole).value<QBrush>().color().rgba(), 0xFFC00000u);
}

// With one location the count is about the article's total stock. The new total is sent, not the
// difference.
TEST_F(Voorraad, TellingMetEenLocatieStuurtHetTotaal)
{
    server.Antwoord(u"POST"_s, u"voorraad/VoorraadCorrectie"_s, TNepAntwoord::Leeg(204));
    Start();
    Kies(2);
    server.WisVerzoeken();
    // Below zero, empty and not a whole number: each is refused on the press and sends nothing.
    // The dialog is closed after each, so that the next round opens its own.
    for (const char* fout : {"-1", "", "2,5"}) {
        SCOPED_TRACE(fout);
        Druk(u"Telling..."_s);
        ASSERT_TRUE(Open());
        EXPECT_EQ(Open()->Titel()->text(), u"Telling - Hielbalsem"_s);
        EXPECT_FALSE(In<QComboBox>(u"Locatie"_s)) << "one location: no choice";
        EXPECT_TRUE(Teksten(Open()->Kaart()).contains(u"Nu in voorraad: 2"_s));
        Typ(In<QLineEdit>(u"Geteld aantal"_s), QString::fromUtf8(fout));
        Druk(u"Vastleggen"_s, Open()->Kaart());
        EXPECT_EQ(meldingen.last(), u"Vul het getelde aantal in (0 of meer)."_s);
        Open()->Sluit();
        Verwerk();
    }
    EXPECT_EQ(Volgorde({u"POST"_s}), QStringList());
    Druk(u"Telling..."_s);
    Typ(In<QLineEdit>(u"Geteld aantal"_s), u"7"_s);
    Druk(u"Vastleggen"_s, Open()->Kaart());
    Verwerk();
    ASSERT_EQ(Naar(u"POST"_s, u"voorraad/VoorraadCorrectie"_s).size(), 1u);
    // Compares the raw bytes, so the order of the fields and the numbers being numbers count too.
    // The reason was not filled in, and "Telling" is what goes out then.
    EXPECT_EQ(Naar(u"POST"_s, u"voorraad/VoorraadCorrectie"_s)[0].Inhoud,
              QByteArray(R"({"ProductId":2,"NieuweVoorraad":7,"Reden":"Telling"})"));
    EXPECT_FALSE(Open());
    EXPECT_EQ(Naar(u"GET"_s, u"Product"_s).size(), 1u) << "reloaded";
    EXPECT_EQ(scherm->Grid()->GekozenId(), 2);
}

// With several locations the count is made per location. The dialog starts on the main location
// when the filter stands on all, and the stock it mentions follows the choice.
TEST_F(Voorraad, TellingOpLocatieBegintOpDeHoofdlocatie)
{
    ZetLocaties(DrieLocaties);
    server.Antwoord(u"GET"_s, u"voorraad/Standen"_s, TNepAntwoord::Waarde(R"([
 {"ProductId":2,"LocatieId":11,"Aantal":3},{"ProductId":2,"LocatieId":12,"Aantal":8}])"));
    server.Antwoord(u"POST"_s, u"voorraad/CorrectieOpLocatie"_s, TNepAntwoord::Waarde("\"Correctie -2 geboekt.\""));
    Start();
    Kies(2);
    Druk(u"Telling..."_s);
    auto* loc = In<QComboBox>(u"Locatie"_s);
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->currentText(), u"Magazijn (Centrum)"_s) << "all locations in the filter: the main one";
    EXPECT_TRUE(Teksten(Open()->Kaart()).contains(u"Nu op deze locatie: 8"_s));
    // This list has no entry for all locations, so the indexes are one lower than in the bar: 0
    // Salon, 1 Magazijn, 2 Bus. Bus has no record for this article and shows 0.
    loc->setCurrentIndex(2);
    EXPECT_TRUE(Teksten(Open()->Kaart()).contains(u"Nu op deze locatie: 0"_s));
    loc->setCurrentIndex(0);
    EXPECT_TRUE(Teksten(Open()->Kaart()).contains(u"Nu op deze locatie: 3"_s));
    Typ(In<QLineEdit>(u"Geteld aantal"_s), u"1"_s);
    Typ(In<QLineEdit>(u"Reden"_s), u"  breuk "_s);
    Druk(u"Vastleggen"_s, Open()->Kaart());
    Verwerk();
    ASSERT_EQ(Naar(u"POST"_s, u"voorraad/CorrectieOpLocatie"_s).size(), 1u);
    const QJsonObject b = Naar(u"POST"_s, u"voorraad/CorrectieOpLocatie"_s)[0].Json();
    EXPECT_EQ(b.value(u"ProductId"_s).toInt(), 2);
    EXPECT_EQ(b.value(u"LocatieId"_s).toInt(), 11);
    // The counted number goes out, 1 against the 3 in stock. The difference of -2 stands in the
    // server's text, which is shown as it came.
    EXPECT_EQ(b.value(u"NieuwAantal"_s).toInt(), 1);
    EXPECT_EQ(b.value(u"Reden"_s).toString(), u"breuk"_s);
    EXPECT_EQ(meldingen, QStringList{u"Correctie -2 geboekt."_s});
}

// Follows one article from the list of its stock per location to the transfer, with the input that
// is refused on the way.
TEST_F(Voorraad, PerLocatieEnOverboeken)
{
    ZetLocaties(DrieLocaties);
    // Location 14 is not in DrieLocaties and so cannot be chosen for a transfer, yet its stock is
    // still shown and counted: 3 + 8 + 2 = 13.
    server.Antwoord(u"GET"_s, u"voorraad/Standen"_s, TNepAntwoord::Waarde(R"([
 {"ProductId":2,"LocatieId":11,"LocatieNaam":"Salon","VestigingNaam":"Salon","Aantal":3},
 {"ProductId":2,"LocatieId":12,"LocatieNaam":"Magazijn","VestigingNaam":"Centrum","Aantal":8},
 {"ProductId":2,"LocatieId":14,"LocatieNaam":"Oude kast","VestigingNaam":"Centrum","Aantal":2}])"));
    server.Antwoord(u"POST"_s, u"voorraad/Overboeken"_s, TNepAntwoord::Waarde("\"3 overgeboekt.\""));
    Start();
    Kies(2);
    Druk(u"Acties ▾"_s);
    KiesMenu(16);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Open()->Titel()->text(), u"Voorraad per locatie - Hielbalsem"_s);
    auto* g = Open()->Kaart()->findChild<TKvlGrid*>();
    ASSERT_TRUE(g);
    EXPECT_EQ(Ids(g), (std::vector<int>{11, 12, 14}));
    EXPECT_EQ(TotaalVan(g), (QStringList{u"Totaal"_s, QString(), u"13"_s}));

    // a row of an inactive location: refused, no transfer dialog
    Klik(g, 14, 0);
    Druk(u"Overboeken..."_s, Open()->Kaart());
    Verwerk();
    EXPECT_EQ(meldingen.last(), u"Overboeken kan alleen vanaf een actieve locatie."_s);
    // The list closes on the press, also when the transfer is then refused.
    EXPECT_FALSE(Open());

    Druk(u"Acties ▾"_s);
    KiesMenu(17);
    ASSERT_TRUE(Open());
    // The start values are the main location as source and the first other one as destination.
    EXPECT_EQ(In<QComboBox>(u"Van"_s)->currentText(), u"Magazijn (Centrum)"_s);
    EXPECT_EQ(In<QComboBox>(u"Naar"_s)->currentText(), u"Salon"_s);
    server.WisVerzoeken();
    // In the last case the number is right, but index 0 sets the source to Salon, which is already
    // the destination.
    for (const auto& [aantal, van, fout] :
         std::vector<std::tuple<QString, int, QString>>{{u"0"_s, 1, u"Vul een aantal groter dan 0 in."_s},
                                                        {u"x"_s, 1, u"Vul een aantal groter dan 0 in."_s},
                                                        {u"3"_s, 0, u"Kies twee verschillende locaties."_s}}) {
        Typ(In<QLineEdit>(u"Aantal"_s), aantal);
        In<QComboBox>(u"Van"_s)->setCurrentIndex(van);
        Druk(u"Overboeken"_s, Open()->Kaart());
        EXPECT_EQ(meldingen.last(), fout);
    }
    EXPECT_EQ(Volgorde({u"POST"_s}), QStringList());
    // Puts the source back on Magazijn. The number is not typed again: the 3 of the last refused
    // round is still in the field, and that is what gets sent.
    In<QComboBox>(u"Van"_s)->setCurrentIndex(1);
    Typ(In<QLineEdit>(u"Notitie"_s), u" naar de salon "_s);
    Druk(u"Overboeken"_s, Open()->Kaart());
    Verwerk();
    ASSERT_EQ(Naar(u"POST"_s, u"voorraad/Overboeken"_s).size(), 1u);
    const QJsonObject b = Naar(u"POST"_s, u"voorraad/Overboeken"_s)[0].Json();
    EXPECT_EQ(b.value(u"ProductId"_s).toInt(), 2);
    EXPECT_EQ(b.value(u"VanLocatieId"_s).toInt(), 12);
    EXPECT_EQ(b.value(u"NaarLocatieId"_s).toInt(), 11);
    EXPECT_EQ(b.value(u"Aantal"_s).toInt(), 3);
    EXPECT_EQ(b.value(u"Notitie"_s).toString(), u"naar de salon"_s);
    EXPECT_EQ(meldingen.last(), u"3 overgeboekt."_s);
    EXPECT_FALSE(Open());
}

// A user who may only look can open everything but change nothing. What would change stock or an
// article is left out or greyed beforehand, so no message about rights should turn up either.
TEST_F(Voorraad, AlleenBekijkenWijzigtNiets)
{
    ZetLocaties(DrieLocaties);
    Start(u"balie"_s);
    Kies(2);
    server.WisVerzoeken();
    DubbelKlik(scherm->Grid(), 2, 0);
    Verwerk();
    ASSERT_TRUE(Open());
    EXPECT_EQ(KnoppenVan(Open()), QStringList{u"Sluiten"_s});
    EXPECT_TRUE(In<QLineEdit>(u"Naam"_s)->isReadOnly());
    EXPECT_FALSE(In<QComboBox>(u"Btw"_s)->isEnabled());
    // Drawn as read-only: the fields show the theme's grey, not the white of
    // a field one types in (a pixel inside the frame, right of the text).
    const QColor grijs = KvlKleur(Thema().Achtergrond);
    for (QWidget* veld : std::initializer_list<QWidget*>{
             In<QLineEdit>(u"Naam"_s), In<QLineEdit>(u"Minimumvoorraad"_s),
             In<QPlainTextEdit>(u"Omschrijving (samenstelling, gebruik, advies)"_s)}) {
        ASSERT_TRUE(veld);
        const QImage beeld = veld->grab().toImage();
        // Eight pixels from the right edge at half height: inside the frame and clear of the text,
        // which starts at the left.
        EXPECT_EQ(beeld.pixelColor(beeld.width() - 8, beeld.height() / 2), grijs) << veld->metaObject()->className();
    }
    Druk(u"Sluiten"_s, Open()->Kaart());
    Verwerk();
    EXPECT_FALSE(Open());

    // What the role may not do is not offered: no "Nieuw artikel" and no
    // "Telling..." in the bar; the menu keeps its entries, those greyed.
    EXPECT_FALSE(KnopIn(vorm.get(), u"Nieuw artikel"_s));
    EXPECT_FALSE(KnopIn(vorm.get(), u"Telling..."_s));
    EXPECT_TRUE(KnopIn(vorm.get(), u"Wijzigen..."_s));
    Druk(u"Acties ▾"_s);
    ASSERT_EQ(MenuItems().size(), 18) << "the menu keeps its entries";
    const QList<QAction*> acties = KvlHuidigMenu()->actions();
    // The entries that only show something stay enabled. Wijzigen is one of them, because for this
    // role it opens the card read-only.
    for (int i : {1, 6, 11, 16})
        EXPECT_TRUE(acties.at(i)->isEnabled()) << acties.at(i)->text().toStdString();
    // The entries that change something. Headings and separators are in neither list.
    for (int i : {2, 3, 7, 8, 12, 13, 17})
        EXPECT_FALSE(acties.at(i)->isEnabled()) << acties.at(i)->text().toStdString();
    // The menu was opened just to be inspected and must be closed before it is opened again for a
    // real choice.
    KvlHuidigMenu()->close();
    // Looking at the stock per location offers no transfer.
    Druk(u"Acties ▾"_s);
    KiesMenu(16);
    ASSERT_TRUE(Open());
    EXPECT_EQ(KnoppenVan(Open()), QStringList{u"Sluiten"_s});
    Druk(u"Sluiten"_s, Open()->Kaart());
    Verwerk();
    EXPECT_TRUE(meldingen.filter(u"recht voorraadbeheer"_s).isEmpty()) << meldingen.join(u'|').toStdString();
    EXPECT_TRUE(vragen.isEmpty());
    EXPECT_TRUE(bestandVragen.empty());
    // Together with the three checks above: no refusal, no question, no file dialog and nothing
    // sent.
    EXPECT_EQ(Volgorde({u"POST"_s, u"PUT"_s}), QStringList());
}

// Setting and removing a photo go through the same call; removing is sending it without a type and
// content.
TEST_F(Voorraad, FotoKiezenEnVerwijderen)
{
    server.Antwoord(u"POST"_s, u"voorraad/ZetArtikelFoto"_s, TNepAntwoord::Leeg(204));
    QFile f(thuis.path() + u"/balsem.png"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes are no real image. The image/png expected below therefore follows from the
    // file's extension, and the bytes are sent on as they are.
    f.write("PNGDATA");
    f.close();
    // The answer the file dialog will give, so it has to be set before the menu is used.
    bestandPad = f.fileName();
    Start();
    Kies(2);
    server.WisVerzoeken();
    Druk(u"Acties ▾"_s);
    KiesMenu(7);
    ASSERT_EQ(Naar(u"POST"_s, u"voorraad/ZetArtikelFoto"_s).size(), 1u);
    QJsonObject b = Naar(u"POST"_s, u"voorraad/ZetArtikelFoto"_s)[0].Json();
    EXPECT_EQ(b.value(u"ProductId"_s).toInt(), 2);
    EXPECT_EQ(b.value(u"MimeType"_s).toString(), u"image/png"_s);
    EXPECT_EQ(b.value(u"InhoudBase64"_s).toString(), QString::fromLatin1(QByteArray("PNGDATA").toBase64()));
    EXPECT_EQ(bestandVragen.at(0).titel, u"Foto kiezen"_s);
    EXPECT_EQ(Naar(u"GET"_s, u"Product"_s).size(), 1u) << "reloaded";

    server.WisVerzoeken();
    // The answer to the next question. First no, which must send nothing, then yes.
    ja = false;
    Druk(u"Acties ▾"_s);
    KiesMenu(8);
    EXPECT_EQ(vragen.last(), u"De foto van Hielbalsem verwijderen?"_s) << "asked also without a photo";
    EXPECT_EQ(Volgorde({u"POST"_s}), QStringList());
    ja = true;
    Druk(u"Acties ▾"_s);
    KiesMenu(8);
    ASSERT_EQ(Naar(u"POST"_s, u"voorraad/ZetArtikelFoto"_s).size(), 1u);
    b = Naar(u"POST"_s, u"voorraad/ZetArtikelFoto"_s)[0].Json();
    // toString() gives an empty text for a JSON null too, so an empty value and null both pass
    // here.
    EXPECT_EQ(b.value(u"MimeType"_s).toString(), QString());
    EXPECT_EQ(b.value(u"InhoudBase64"_s).toString(), QString());
}

// A right-click on another product than the chosen one: the photo and
// document actions are about the product clicked.
TEST_F(Voorraad, RechtsklikOpEenAnderArtikelGaatOverDatArtikel)
{
    Start();
    // Chooses a third article on purpose: if the menu worked on the old choice, the questions
    // below would name Hielbalsem. The answer stays no, so the name in the question is what counts
    // and nothing is removed.
    Kies(2);
    ja = false;
    Klik(scherm->Grid(), 3, 1, Qt::RightButton);
    Verwerk();
    KiesMenu(8);
    EXPECT_EQ(vragen.last(), u"De foto van Kloofzalf verwijderen?"_s);
    Klik(scherm->Grid(), 1, 1, Qt::RightButton);
    Verwerk();
    KiesMenu(13);
    EXPECT_EQ(vragen.last(), u"Het informatiedocument van Eeltvijl verwijderen?"_s);
}

// Prints and exports both lists. The printed pages are caught by TGeopend, the exports go to the
// path in bestandPad.
TEST_F(Voorraad, LijstAfdrukkenEnNaarExcel)
{
    // Holds the clock for the rest of the test; the heading of the printed list carries the date.
    TVasteKlok vast(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    ZetLocaties(DrieLocaties);
    Start();
    Kies(2);
    TGeopend geopend;
    Druk(u"Lijst ▾"_s);
    // The separator counts here as well, so the two exports are 3 and 4.
    EXPECT_EQ(MenuItems(), (QStringList{u"Lijst afdrukken"_s, u"Mutaties afdrukken"_s, u"-"_s, u"Lijst naar Excel..."_s,
                                        u"Mutaties naar Excel..."_s}));
    KiesMenu(0);
    QString html = geopend.Html();
    EXPECT_TRUE(html.contains(u"<h1>Artikelen en voorraad</h1>")) << html.left(300).toStdString();
    EXPECT_TRUE(html.contains(u"Alle locaties · 15-06-2026"_s)) << html.left(600).toStdString();
    EXPECT_TRUE(html.contains(u"4 artikelen"_s)) << "with its totals row";
    Druk(u"Lijst ▾"_s);
    KiesMenu(1);
    html = geopend.Html();
    EXPECT_TRUE(html.contains(u"<h1>Voorraadmutaties</h1>"));
    EXPECT_TRUE(html.contains(u"Pakbon P-1"_s));

    bestandPad = thuis.path() + u"/voorraad.csv"_s;
    Druk(u"Lijst ▾"_s);
    KiesMenu(3);
    ASSERT_FALSE(bestandVragen.empty());
    EXPECT_EQ(bestandVragen.back().voorstel, u"Voorraad.csv"_s);
    QFile csv(bestandPad);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(u"Hielbalsem"_s));
    Druk(u"Lijst ▾"_s);
    KiesMenu(4);
    // bestandPad is unchanged, so this export gets the same path as the first. Just the proposed
    // name is looked at.
    EXPECT_EQ(bestandVragen.back().voorstel, u"Voorraadmutaties.csv"_s);
}

// Uses Maak and not Start, because OpOnline has to say "no" before the first load. That load must
// then stop before any request.
TEST_F(Voorraad, ZonderVerbindingLaadtNiets)
{
    Maak();
    scherm->OpOnline = [] { return false; };
    scherm->Laad();
    Verwerk();
    EXPECT_EQ(Volgorde(), QStringList());
    EXPECT_EQ(scherm->Grid()->Aantal(), 0);
    // before a load the filters do nothing
    scherm->ZoekVeld()->setText(u"x"_s);
    // After a load this change fetches the movements again. Without one it may send nothing.
    scherm->PeriodeKeuze()->setCurrentIndex(0);
    Verwerk();
    EXPECT_EQ(Volgorde(), QStringList());
}

// A copy is a new article filled in from another one, so saving it takes the same two calls. Here
// the second one fails: the article exists by then, which is why the card closes and the list
// reloads, with a message about the group alone.
TEST_F(Voorraad, KopieEnEenMislukteGroep)
{
    server.Antwoord(u"POST"_s, u"voorraad/WijzigArtikelVeld"_s, TNepAntwoord::Fout(500, u"X"_s, u"groep op slot"_s));
    Start();
    Kies(2);
    server.WisVerzoeken();
    Druk(u"Acties ▾"_s);
    KiesMenu(3);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Open()->Titel()->text(), u"Nieuw artikel"_s);
    // The copy takes over group, VAT and price. It gets no barcode, which would otherwise belong
    // to two articles, and its stock starts at 0 and not at the 2 of the original.
    EXPECT_EQ(In<QLineEdit>(u"Naam"_s)->text(), u"Hielbalsem (kopie)"_s);
    EXPECT_EQ(In<QLineEdit>(u"Barcode / EAN"_s)->text(), QString());
    EXPECT_EQ(In<QComboBox>(u"Artikelgroep"_s)->currentText(), u"Verzorging"_s);
    EXPECT_EQ(In<QComboBox>(u"Btw"_s)->currentText(), u"9%"_s);
    EXPECT_EQ(In<QLineEdit>(u"Inkoopprijs (excl. btw)"_s)->text(), u"3,10"_s);
    Druk(u"Opslaan"_s, Open()->Kaart());
    Verwerk();
    EXPECT_EQ(Volgorde({u"POST"_s, u"PUT"_s}),
              (QStringList{u"POST Product"_s, u"POST voorraad/WijzigArtikelVeld"_s}));
    const QJsonObject body = Naar(u"POST"_s, u"Product"_s).at(0).Json();
    EXPECT_EQ(body.value(u"Naam"_s).toString(), u"Hielbalsem (kopie)"_s);
    EXPECT_TRUE(body.value(u"Barcode"_s).isNull());
    EXPECT_EQ(body.value(u"Voorraad"_s).toInt(), 0);
    EXPECT_EQ(Naar(u"POST"_s, u"voorraad/WijzigArtikelVeld"_s).at(0).Json().value(u"Waarde"_s).toString(), u"1"_s);
    ASSERT_FALSE(meldingen.isEmpty());
    EXPECT_TRUE(meldingen.last().startsWith(u"Het artikel is opgeslagen, maar de artikelgroep niet: "_s));
    EXPECT_FALSE(Open()) << "the card still closes";
    EXPECT_EQ(Naar(u"GET"_s, u"Product"_s).size(), 1u) << "and the list reloads";
}

// The transfer against the sample practice's stock service, through a link
// that loses answers: the server books what reached it, so what it holds
// tells what a press did.
class VoorraadVerlies : public VoorraadSchermTest {
protected:
    // Two locations and one article, with server routes that really keep the stock instead of
    // giving fixed answers. It ends with the screen loaded and article 2 chosen, so a test can
    // open the transfer straight away.
    void SetUp() override
    {
        VoorraadSchermTest::SetUp();
        server.ZetEntiteiten(u"ArtikelGroep"_s, {Groep(1, u"Verzorging"_s)});
        server.ZetEntiteiten(u"BtwTarief"_s, {QJsonObject{{u"Id"_s, 3}, {u"Code"_s, u"hoog"_s}, {u"Percentage"_s, 21}}});
        server.ZetEntiteiten(u"Product"_s, {Artikel(2, u"Hielbalsem"_s, "8710002", 1, 23, 0, "3.10")});
        server.ZetEntiteiten(u"VoorraadMutatie"_s, {Mutatie(100, 2, u"2026-06-10T09:30:00"_s, 23, u"msInkoop"_s, 1)});
        TProefVoorraadBegin b;
        for (const char* l : {R"({"Id":1,"Naam":"Praktijk","Hoofdlocatie":true,"Actief":true})",
                              R"({"Id":2,"Naam":"Magazijn","Actief":true})"})
            b.Locaties.push_back(QJsonDocument::fromJson(l).object());
        // The key is article and location: 20 at Praktijk and 3 at Magazijn, together the 23 that
        // the article and its one movement also say.
        b.Stand = {{{2, 1}, 20}, {{2, 2}, 3}};
        ProefVoorraadRoutes(server, b);
        Lijn();
        LogIn(u"beheer"_s);
        scherm = std::make_unique<TFmxVoorraad>(nullptr, vorm.get(), ouder);
        Verwerk();
        scherm->Laad();
        Verwerk();
        Klik(scherm->Grid(), 2, 0);
        Verwerk();
    }
    // The transfer dialog: from the main location Praktijk to Magazijn.
    void OpenOverboeken(const QString& aantal)
    {
        Druk(u"Acties ▾"_s);
        KiesMenu(17);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(Open());
        ASSERT_EQ(In<QComboBox>(u"Van"_s)->currentText(), u"Praktijk"_s);
        ASSERT_EQ(In<QComboBox>(u"Naar"_s)->currentText(), u"Magazijn"_s);
        Typ(In<QLineEdit>(u"Aantal"_s), aantal);
    }
    // The transfer's movements the server booked (two per transfer).
    int Overboekingen() const
    {
        // Counts in what the server holds and not in the screen or the recorded requests, so it
        // shows what was truly booked.
        int n = 0;
        for (const QJsonObject& m : server.Entiteiten(u"VoorraadMutatie"_s))
            n += m.value(u"Soort"_s).toString() == u"msOverboeking"_s;
        return n;
    }
    std::unique_ptr<TFmxVoorraad> scherm;
};

// The same press with the answer lost in three ways. Whether the request reached the server or
// not, the goods may move just once per transfer.
TEST_F(VoorraadVerlies, EenVerlorenAntwoordBoektDeOverboekingEenKeer)
{
    const QString verwerkt = u"De overboeking van 3 stuks is verwerkt."_s;
    const QString gedaan = u"3 stuks overgeboekt van Praktijk naar Magazijn."_s;
    const QString vervolg = u" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is."_s;
    const QString weg = u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."_s;
    struct Geval {
        TLek lek;
        // Whether the server received the post before the connection went. The first two losses
        // come after it was booked, the third before it got there.
        bool bereikt;
    };
    for (const Geval& g : {Geval{TLek::ResetVoorAntwoord, true}, Geval{TLek::ResetNaStatusregel, true},
                           Geval{TLek::NietDoorgegeven, false}}) {
        SCOPED_TRACE(int(g.lek));
        // Bookings of earlier rounds stay on the server, so each round counts from here: 0, then
        // 2, then 4.
        const int voor = Overboekingen();
        OpenOverboeken(u"3"_s);
        // The loss applies to one post. The second press in the last case gets through without
        // changing the link.
        lijn->Verlies(u"POST"_s, u"voorraad/Overboeken"_s, g.lek);
        server.WisVerzoeken();
        Druk(u"Overboeken"_s, Open()->Kaart());
        Verwerk();
        if (g.bereikt) {
            // booked once, and told as done
            EXPECT_EQ(Naar(u"POST"_s, u"voorraad/Overboeken"_s).size(), 1u);
            EXPECT_EQ(Overboekingen() - voor, 2);
            EXPECT_EQ(meldingen.last(), verwerkt);
            EXPECT_FALSE(Open());
        } else {
            // nothing booked; the dialog stays, and the next press looks first
            EXPECT_EQ(Naar(u"POST"_s, u"voorraad/Overboeken"_s).size(), 0u);
            EXPECT_EQ(Overboekingen() - voor, 0);
            EXPECT_EQ(meldingen.last(), u"Overboeken mislukt: "_s + weg + vervolg);
            ASSERT_TRUE(Open());
            // The dialog kept its input, so pressing again is enough. The check finds nothing
            // booked, and the transfer is then sent and confirmed in the ordinary words.
            Druk(u"Overboeken"_s, Open()->Kaart());
            Verwerk();
            EXPECT_EQ(Naar(u"POST"_s, u"voorraad/Overboeken"_s).size(), 1u);
            EXPECT_EQ(Overboekingen() - voor, 2);
            EXPECT_EQ(meldingen.last(), gedaan);
            EXPECT_FALSE(Open());
        }
        ASSERT_FALSE(Open());
    }
    // three presses that reached the server, three transfers
    EXPECT_EQ(Overboekingen(), 6);
}

// A new article whose post lost its answer: the next press (or this one,
// when the server stored it) finds it by name and saves onto it.
TEST_F(VoorraadVerlies, EenNieuwArtikelKomtErEenKeer)
{
    const QString weg = u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."_s;
    const QString vervolg = u" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is."_s;
    // In the first case the server stored the article and one press is enough. In the second the
    // post did not arrive, and the user has to press again.
    for (const auto& [lek, naam] : std::vector<std::pair<TLek, QString>>{{TLek::ResetVoorAntwoord, u"Teenspreider"_s},
                                                                        {TLek::NietDoorgegeven, u"Blarenpleister"_s}}) {
        SCOPED_TRACE(naam.toStdString());
        Druk(u"Nieuw artikel"_s);
        ASSERT_TRUE(Open());
        Typ(In<QLineEdit>(u"Naam"_s), naam);
        Typ(In<QLineEdit>(u"Inkoopprijs (excl. btw)"_s), u"2,5"_s);
        lijn->Verlies(u"POST"_s, u"Product"_s, lek);
        server.WisVerzoeken();
        meldingen.clear();
        Druk(u"Opslaan"_s, Open()->Kaart());
        Verwerk();
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(Naar(u"POST"_s, u"Product"_s).size(), 0u);
            EXPECT_EQ(meldingen, QStringList{u"Opslaan mislukt: "_s + weg + vervolg});
            ASSERT_TRUE(Open()) << "the card keeps what was typed";
            // Drops the message of the failed press, so that the check for no messages below
            // covers the second press.
            meldingen.clear();
            Druk(u"Opslaan"_s, Open()->Kaart());
            Verwerk();
        }
        EXPECT_EQ(Naar(u"POST"_s, u"Product"_s).size(), 1u);
        EXPECT_EQ(meldingen, QStringList());
        EXPECT_FALSE(Open());
        int n = 0, id = 0;
        // Counts the articles with this name: a second one would mean that the post was repeated
        // after being stored. The price shows that the typed values arrived.
        for (const QJsonObject& o : server.Entiteiten(u"Product"_s))
            if (o.value(u"Naam"_s).toString() == naam) {
                ++n;
                id = o.value(u"Id"_s).toInt();
                EXPECT_EQ(o.value(u"Inkoopprijs"_s).toDouble(), 2.5);
            }
        EXPECT_EQ(n, 1);
        EXPECT_EQ(scherm->Grid()->GekozenId(), id) << "reloaded with the new article chosen";
    }
}

// A new location whose save lost its answer is made once: the stored one
// is found by its name and values, and this save goes onto it.
TEST_F(VoorraadVerlies, EenNieuweLocatieKomtErEenKeer)
{
    const QString weg = u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."_s;
    const QString vervolg = u" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is."_s;
    // The locations screen works with branches and employees as well; empty lists are enough here.
    server.ZetEntiteiten(u"Vestiging"_s, {});
    server.ZetEntiteiten(u"Medewerker"_s, {});
    auto locaties = std::make_unique<TFmxVoorraadLocaties>(nullptr, vorm.get(), ouder);
    locaties->Laad();
    Verwerk();
    for (const auto& [lek, naam] : std::vector<std::pair<TLek, QString>>{{TLek::ResetNaStatusregel, u"Auto Mila"_s},
                                                                        {TLek::NietDoorgegeven, u"Kast boven"_s}}) {
        SCOPED_TRACE(naam.toStdString());
        Druk(u"Nieuwe locatie"_s);
        ASSERT_TRUE(Open()) << meldingen.join(u'|').toStdString();
        Typ(In<QLineEdit>(u"Naam (kast, winkel, magazijn, auto)"_s), naam);
        lijn->Verlies(u"POST"_s, u"voorraad/SlaLocatieOp"_s, lek);
        server.WisVerzoeken();
        meldingen.clear();
        Druk(u"Opslaan"_s, Open()->Kaart());
        Verwerk();
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(Naar(u"POST"_s, u"voorraad/SlaLocatieOp"_s).size(), 0u);
            EXPECT_EQ(meldingen, QStringList{u"Opslaan mislukt: "_s + weg + vervolg});
            ASSERT_TRUE(Open());
            meldingen.clear();
            Druk(u"Opslaan"_s, Open()->Kaart());
            Verwerk();
            EXPECT_EQ(Naar(u"POST"_s, u"voorraad/SlaLocatieOp"_s).size(), 1u);
        } else {
            // the lost one, then this save's values onto the location it made
            const auto posts = Naar(u"POST"_s, u"voorraad/SlaLocatieOp"_s);
            // Unlike the transfer, a second post is right here. The first has id 0, a new
            // location; the second carries 3, the id the server gave after the existing 1 and 2,
            // so it updates that location and does not add one.
            ASSERT_EQ(posts.size(), 2u);
            EXPECT_EQ(posts[0].Json().value(u"Id"_s).toInt(), 0);
            EXPECT_EQ(posts[1].Json().value(u"Id"_s).toInt(), 3);
        }
        EXPECT_EQ(meldingen, QStringList());
        EXPECT_FALSE(Open());
    }
    // two new locations in the list, each once
    std::vector<int> ids = Ids(locaties->Grid());
    // The order in the grid is not the point here, so the ids are sorted first. A location made
    // twice would show as a fifth id.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
}
