// Packing slips on the fake server (the sample practice's stock service on
// small seed data): the list with its filters, colours and rights, and the
// editor: scanning into a new slip, lines, linking, receipt and undo,
// deleting, reading a document in, the read-only editor, and the mended
// losses of unsaved edits and of an inactive location.

#include "KopMaat.h"
#include "ProefVoorraad.h"
#include "VoorraadOmgeving.h"
#include "uFmxPakbonnen.h"
#include "uKvlGrid.h"
#include "uKvlVenster.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>

namespace {

// Makes one slip line as the server would send it. The id doubles as the position in Volgorde. A
// product of 0 gives a line without an article: ProductNaam stays empty while Omschrijving keeps
// the name, so PakRegel(2, 0, "Teenkapje gel", ...) is described but not linked. Texts go through
// fromUtf8 because names such as Voetcrème hold non-ASCII characters.
QJsonObject PakRegel(int id, int product, const char* naam, const char* code, int aantal, double prijs = 0)
{
    return {{u"Id"_s, id}, {u"Volgorde"_s, id}, {u"ProductId"_s, product},
            {u"ProductNaam"_s, product > 0 ? QString::fromUtf8(naam) : QString()},
            {u"Omschrijving"_s, QString::fromUtf8(naam)}, {u"Artikelcode"_s, QString::fromUtf8(code)},
            {u"Aantal"_s, aantal}, {u"Inkoopprijs"_s, prijs}};
}

// Makes a whole slip. The parameter staat packs two facts in one number: 0 is a concept, 1 is
// received, 2 is received and invoiced. Slip and order number follow from the id, so slip 11 is
// PB-11 and ORD-11, and the tests can predict them.
QJsonObject Slip(int id, const char* datum, int lev, const char* levNaam, int locatie, const char* locNaam, int staat,
                 QJsonArray regels, const char* notitie = "")
{
    QJsonObject p{{u"Id"_s, id},
                  {u"LeverancierId"_s, lev},
                  {u"LeverancierNaam"_s, QString::fromUtf8(levNaam)},
                  {u"Pakbonnummer"_s, u"PB-%1"_s.arg(id)},
                  {u"Bestelnummer"_s, u"ORD-%1"_s.arg(id)},
                  {u"Datum"_s, QString::fromUtf8(datum)},
                  {u"LocatieId"_s, locatie},
                  {u"LocatieNaam"_s, QString::fromUtf8(locNaam)},
                  {u"Ontvangen"_s, staat > 0},
                  {u"InkoopFactuurId"_s, staat == 2 ? 77 : 0},
                  {u"InkoopFactuurOmschrijving"_s, staat == 2 ? u"Pedi F-12"_s : QString()},
                  {u"Notitie"_s, QString::fromUtf8(notitie)},
                  {u"Regels"_s, regels}};
    // A concept gets neither key at all, rather than an empty time and name.
    if (staat > 0) {
        p[u"OntvangenOp"_s] = u"2026-06-02T10:00:00"_s;
        p[u"OntvangenDoor"_s] = u"Anna Admin"_s;
    }
    return p;
}

} // namespace

// Fixture for the list screen and its editor. SetUp seeds the fake server, Start logs in and loads
// the list, and the tests then press buttons and compare three things: the widgets, the requests
// the server recorded, and the messages and questions that were shown. Start is not part of SetUp,
// so a test can choose its role or put a file ready first.
class Pakbonnen : public VoorraadSchermTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the lines below already fill its server.
        VoorraadSchermTest::SetUp();
        // Supplier 1 sorts after supplier 2 by name, so a test can tell a combo index from a
        // supplier id.
        server.ZetEntiteiten(u"Leverancier"_s, {QJsonObject{{u"Id"_s, 1}, {u"Naam"_s, u"Pedi-Groothandel"_s}},
                                                 QJsonObject{{u"Id"_s, 2}, {u"Naam"_s, u"Drogisterij Kort"_s}}});
        // The barcode of 202 is also the article code on the unlinked line of slip 11, which the
        // linking tests build on. Product 203 is inactive and must stay out of the article choice.
        server.ZetEntiteiten(u"Product"_s, {Artikel(201, u"Voetcrème"_s, "8710001", 0, 3, 0, "4.00"),
                                             Artikel(202, u"Hielbalsem"_s, "8710002", 0, 0, 0, "3.00"),
                                             Artikel(203, u"Oude zalf"_s, "8710003", 0, 0, 0, "2.00", 21, false)});
        TProefVoorraadBegin b;
        // Location 1 is the main location and 7 is inactive. Slip 14 stands on 7, so its editor
        // has to show a location that is no longer in use.
        for (const char* l : {R"({"Id":1,"Naam":"Praktijk","Hoofdlocatie":true,"Actief":true})",
                              R"({"Id":2,"Naam":"Magazijn","Actief":true})",
                              R"({"Id":7,"Naam":"Oude kast","Actief":false})"})
            b.Locaties.push_back(QJsonDocument::fromJson(l).object());
        // Slips 11 and 14 are concepts, 12 is received and 13 is received and invoiced. The tests
        // rely on these states, on 14 being the highest id here, and on the piece counts 6, 5, 6
        // and 1.
        b.Pakbonnen = {
            Slip(11, "2026-06-10", 1, "Pedi-Groothandel", 1, "Praktijk", 0,
                 {PakRegel(1, 201, "Voetcrème", "8710001", 4), PakRegel(2, 0, "Teenkapje gel", "8710002", 2, 1.25)}),
            Slip(12, "2026-06-01", 2, "Drogisterij Kort", 2, "Magazijn", 1, {PakRegel(3, 202, "Hielbalsem", "8710002", 5)}),
            Slip(13, "2026-05-20", 1, "Pedi-Groothandel", 1, "Praktijk", 2, {PakRegel(4, 201, "Voetcrème", "8710001", 6)}),
            Slip(14, "2026-05-02", 1, "Pedi-Groothandel", 7, "Oude kast", 0, {PakRegel(5, 0, "Vilt", "PG-V", 1)})};
        // SetUp runs after construction, so this virtual call reaches the derived fixture's slips.
        // They have to be added before the routes are made from b.
        for (const QJsonObject& p : MeerPakbonnen())
            b.Pakbonnen.push_back(p);
        ProefVoorraadRoutes(server, b);
    }
    // Logging in comes before the screen is made, because the role decides which buttons it gets.
    // The default role may change slips; the read-only test passes another one.
    void Start(const QString& rol = u"beheer"_s)
    {
        LogIn(rol);
        scherm = std::make_unique<TFmxPakbonnen>(nullptr, vorm.get(), ouder);
        scherm->Laad();
        Verwerk();
    }
    // Looks the editor up afresh on each call, because a closed one can still be a child of the
    // form. It gives null when none is open. With several open the last one found wins, which the
    // test that opens slip 12 on top of slip 11 needs.
    TFmxPakbonVenster* Editor() const
    {
        TFmxPakbonVenster* e = nullptr;
        for (TFmxPakbonVenster* v : vorm->findChildren<TFmxPakbonVenster*>())
            if (v->Venster() && !v->Venster()->Gesloten())
                e = v;
        return e;
    }
    // Opens a slip through its row in the list, so it must be in the rows now shown. Slips outside
    // the period are opened with TFmxPakbonVenster::Open instead.
    void OpenSlip(int id)
    {
        DubbelKlik(scherm->Grid(), id, 0);
        Verwerk();
        ASSERT_TRUE(Editor());
    }
    // Imitates a barcode scanner: the code lands in the focused field and Return sends it off.
    // Setting the text alone would not start the scan.
    void Scan(const QString& code)
    {
        Editor()->EdScan()->setFocus();
        Editor()->EdScan()->setText(code);
        QTest::keyClick(Editor()->EdScan(), Qt::Key_Return);
        Verwerk();
    }
    // The number of times the list was asked for since the last WisVerzoeken, so a test can tell
    // whether an action in the editor made the list refresh.
    int Lijsten() const { return int(Naar(u"GET"_s, u"voorraad/Pakbonnen"_s).size()); }
    // A file in the home folder with this content, the one the file dialog
    // answers.
    bool KiesBestand(const QString& naam, const QByteArray& inhoud)
    {
        // The path is handed to the file dialog only after a complete write; a short write gives
        // false. The file is closed when f goes out of scope, so its content is on disk before a
        // test presses a button.
        QFile f(thuis.path() + u'/' + naam);
        if (!f.open(QIODevice::WriteOnly) || f.write(inhoud) != inhoud.size())
            return false;
        bestandPad = f.fileName();
        return true;
    }
    // Hook for derived fixtures. SetUp adds these slips after the four standard ones; their ids
    // must not clash with 11 to 14.
    virtual std::vector<QJsonObject> MeerPakbonnen() const { return {}; }
    // Null until Start. A derived class's members are destroyed before those of its base, so the
    // screen goes before what the base fixture still holds.
    std::unique_ptr<TFmxPakbonnen> scherm;
};

// Slips the server keeps without a date: the zero date or null.
class PakbonZonderDatum : public Pakbonnen {
protected:
    std::vector<QJsonObject> MeerPakbonnen() const override
    {
        // Slip always writes Datum as a string, so the null has to be put in afterwards.
        QJsonObject leeg = Slip(17, "", 2, "Drogisterij Kort", 1, "Praktijk", 0, {PakRegel(8, 202, "Hielbalsem", "8710002", 1)});
        leeg[u"Datum"_s] = QJsonValue::Null;
        return {Slip(15, "1899-12-30T00:00:00", 2, "Drogisterij Kort", 1, "Praktijk", 0,
                     {PakRegel(6, 202, "Hielbalsem", "8710002", 1)}),
                Slip(16, "1899-12-30T00:00:00", 2, "Drogisterij Kort", 1, "Praktijk", 1,
                     {PakRegel(7, 202, "Hielbalsem", "8710002", 1)}),
                leeg};
    }
};

// Never today in the user's place: the field shows empty, a concept asks
// for a date, a received slip (date fixed) goes back with the date it had.
TEST_F(PakbonZonderDatum, ToontLeegEnBewaartNooitVandaag)
{
    // One slip without a date and what saving it should do.
    struct Geval {
        int id;
        const char* terug; // the Datum that is saved; nullptr: refused
    };
    // 15 and 17 are concepts, one with the zero date and one with null, and are both refused. 16
    // is received, so its date cannot be filled in any more and the stored one goes back, now
    // written with milliseconds.
    const Geval gevallen[] = {{15, nullptr}, {16, "1899-12-30T00:00:00.000"}, {17, nullptr}};
    Start();
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.id);
        // outside the list's period: opened by its id
        TFmxPakbonVenster::Open(vorm.get(), g.id, [](int) {});
        Verwerk();
        ASSERT_TRUE(Editor());
        EXPECT_TRUE(Editor()->DtDatum()->Leeg());
        EXPECT_EQ(Editor()->DtDatum()->text().trimmed(), QString());
        // Showing an empty field for a missing date must not count as an edit, or merely looking
        // at such a slip would raise the question about unsaved changes.
        EXPECT_FALSE(Editor()->Gewijzigd());
        // An edit that has nothing to do with the date, so the save below shows what happens to a
        // date the user never touched.
        Editor()->EdNr()->setText(u"PB-%1b"_s.arg(g.id));
        server.WisVerzoeken();
        meldingen.clear();
        Druk(u"Opslaan"_s, Editor()->Venster()->Kaart());
        Verwerk();
        const auto opslag = Naar(u"POST"_s, u"voorraad/SlaPakbonOp"_s);
        if (!g.terug) {
            // The refusal comes before the request: nothing reaches the server until a date is
            // filled in.
            EXPECT_EQ(opslag.size(), 0u);
            ASSERT_FALSE(meldingen.isEmpty());
            EXPECT_EQ(meldingen.last(), u"Vul de datum in."_s);
            // the user's own date goes out
            Editor()->DtDatum()->ZetDatum(QDate(2026, 6, 3));
            Druk(u"Opslaan"_s, Editor()->Venster()->Kaart());
            Verwerk();
            const auto tweede = Naar(u"POST"_s, u"voorraad/SlaPakbonOp"_s);
            ASSERT_EQ(tweede.size(), 1u);
            // Only the first ten characters are compared, the day itself; a time part after it is
            // left open.
            EXPECT_EQ(tweede[0].Json().value(u"Datum"_s).toString().left(10), u"2026-06-03"_s);
        } else {
            ASSERT_EQ(opslag.size(), 1u) << meldingen.join(u'|').toStdString();
            EXPECT_EQ(opslag[0].Json().value(u"Datum"_s).toString(), QString::fromUtf8(g.terug));
        }
        // Closed before the next round, so that Editor() cannot find this round's window.
        Editor()->Venster()->Sluit();
        Verwerk();
    }
}

// Follows the list from its first request through the filters. Since the request log is not
// cleared here, back() is the latest list request and Lijsten() the total so far.
TEST_F(Pakbonnen, EersteVraagKleurenEnFilters)
{
    Start();
    const auto lijst = Naar(u"GET"_s, u"voorraad/Pakbonnen"_s);
    ASSERT_EQ(lijst.size(), 1u);
    // The default period is the three months up to the test's today, 15 June 2026. The comparison
    // is by prefix, since the value may go on after the day.
    EXPECT_TRUE(lijst[0].QueryWaarde(u"VanDatum"_s).startsWith(u"2026-03-15"_s)) << lijst[0].RuweQuery.toStdString();
    EXPECT_TRUE(lijst[0].QueryWaarde(u"TotDatum"_s).startsWith(u"2026-06-15"_s));
    EXPECT_EQ(lijst[0].QueryWaarde(u"Status"_s), u"0"_s);
    EXPECT_EQ(lijst[0].QueryWaarde(u"LeverancierId"_s), u"0"_s);
    // In the sample data this is also the order of the dates, newest first: 10 June, 1 June, 20
    // May, 2 May.
    EXPECT_EQ(Ids(scherm->Grid()), (std::vector<int>{11, 12, 13, 14}));
    EXPECT_EQ(RijVan(scherm->Grid(), 13),
              (QStringList{u"20-05-2026"_s, u"Pedi-Groothandel"_s, u"PB-13"_s, u"ORD-13"_s, u"Praktijk"_s, u"1"_s,
                           u"6"_s, u"Ontvangen, gefactureerd"_s, u"Pedi F-12"_s, QString()}));
    // 18 is the sum of the pieces: 4 + 2 on slip 11, then 5, 6 and 1. Pieces on lines without an
    // article count as well.
    EXPECT_EQ(TotaalVan(scherm->Grid()),
              (QStringList{u"4 pakbonnen"_s, {}, {}, {}, {}, {}, u"18"_s, {}, {}, {}}));
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(),
              u"Concept (blauw) = nog niet in de voorraad; dubbelklik opent de pakbon."_s);
    // Reads the text colour of column 1 as ARGB. Blue marks a concept and grey an invoiced slip.
    // Slip 12, received but not yet invoiced, must have neither; a cell without its own brush
    // reads as black here and passes too.
    auto kleur = [&](int id) { return Cel(scherm->Grid(), id, 1, Qt::ForegroundRole).value<QBrush>().color().rgba(); };
    EXPECT_EQ(kleur(11), 0xFF1F5F9Fu);
    EXPECT_EQ(kleur(13), 0xFF909090u);
    EXPECT_NE(kleur(12), 0xFF1F5F9Fu);
    EXPECT_NE(kleur(12), 0xFF909090u);
    for (const char* k : {"Nieuwe pakbon", "Foto/PDF inlezen...", "Openen", "Lijst ▾"})
        EXPECT_TRUE(KnopIn(vorm.get(), QString::fromUtf8(k))) << k;

    // every filter change asks again; Laad puts the supplier back to all
    scherm->StatusKeuze()->setCurrentIndex(1);
    Verwerk();
    EXPECT_EQ(Naar(u"GET"_s, u"voorraad/Pakbonnen"_s).back().QueryWaarde(u"Status"_s), u"1"_s);
    EXPECT_EQ(Ids(scherm->Grid()), (std::vector<int>{11, 14}));
    // Index 2 is Pedi-Groothandel, whose id is 1: the names are sorted after the entry for all
    // suppliers. So the request must carry the id and not the index.
    scherm->LevKeuze()->setCurrentIndex(2);
    Verwerk();
    EXPECT_EQ(Items(scherm->LevKeuze()),
              (QStringList{u"Alle leveranciers"_s, u"Drogisterij Kort"_s, u"Pedi-Groothandel"_s}));
    EXPECT_EQ(Naar(u"GET"_s, u"voorraad/Pakbonnen"_s).back().QueryWaarde(u"LeverancierId"_s), u"1"_s);
    // One request each for Start, the status and the supplier. A filter change that asked twice
    // would show up here.
    EXPECT_EQ(Lijsten(), 3);
    scherm->Laad();
    Verwerk();
    EXPECT_EQ(scherm->LevKeuze()->currentIndex(), 0);
    EXPECT_EQ(scherm->StatusKeuze()->currentIndex(), 1) << "the status stays";
    // Laad resets the supplier choice and asks once. If the reset also counted as a filter change,
    // this would be 5.
    EXPECT_EQ(Lijsten(), 4);
    EXPECT_EQ(Naar(u"GET"_s, u"voorraad/Pakbonnen"_s).back().QueryWaarde(u"LeverancierId"_s), u"0"_s);

    // Makes sure no row is chosen, so that pressing Openen has to end in the request to choose a
    // slip.
    ASSERT_EQ(scherm->Grid()->GekozenId(), 0);
    Druk(u"Openen"_s);
    EXPECT_EQ(meldingen, QStringList{u"Kies eerst een pakbon."_s});
}

TEST_F(Pakbonnen, KoppenEnHetAantalPassenNaastHetZijmenu)
{
    Start();
    // 1400 less the 250-px side menu.
    vorm->resize(1150, 860);
    Verwerk();
    EXPECT_EQ(AfgekapteKoppen(scherm->Grid()), QStringList());
    // The totals are a table view of their own below the grid. The slip count stands in its column
    // Off().
    QTableView* totaal = scherm->Grid()->TotaalRij();
    const QModelIndex cel = totaal->model()->index(0, scherm->Grid()->Off());
    ASSERT_EQ(cel.data().toString(), u"4 pakbonnen"_s);
    const QFont letter = cel.data(Qt::FontRole).value<QFont>();
    ASSERT_TRUE(letter.bold());
    // The sample has only 4 slips, so the width is measured for a three-digit count, in the cell's
    // own bold font and with 8 px to spare. Measuring with the regular font would make the text
    // seem narrower than it is drawn.
    EXPECT_LE(QFontMetrics(letter).horizontalAdvance(u"100 pakbonnen"_s) + 8, totaal->columnWidth(cel.column()));
}

// A user without the management role gets the same editor, but only to look. The buttons that
// change something are left out rather than disabled, while Openen and Document remain.
TEST_F(Pakbonnen, ZonderBeheerAlleenKijken)
{
    Start(u"balie"_s);
    EXPECT_FALSE(KnopIn(vorm.get(), u"Nieuwe pakbon"_s));
    EXPECT_FALSE(KnopIn(vorm.get(), u"Foto/PDF inlezen..."_s));
    ASSERT_TRUE(KnopIn(vorm.get(), u"Openen"_s));
    OpenSlip(11);
    EXPECT_EQ(KnoppenVan(Editor()->Venster()), (QStringList{u"Sluiten"_s, u"Document"_s}));
    EXPECT_FALSE(Editor()->EdLev()->isEnabled());
    EXPECT_TRUE(Editor()->EdNr()->isReadOnly());
    EXPECT_TRUE(Editor()->MemNotitie()->isReadOnly());
    EXPECT_FALSE(Editor()->EdScan()->isEnabled());
    EXPECT_FALSE(Editor()->CbLoc()->isEnabled());
    // The lines are looked at: no line buttons, a double click opens nothing.
    for (const QString& knop : {u"Regel toevoegen"_s, u"Regel verwijderen"_s, u"Artikel koppelen..."_s})
        EXPECT_FALSE(KnopIn(Editor()->Venster()->Kaart(), knop)) << knop.toStdString();
    DubbelKlik(Editor()->Grid(), 1, 0);
    Verwerk();
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
    // The editor itself is still the top window, so the double click put no line dialog over it.
    EXPECT_EQ(Editor()->Venster(), Open());
    // Drawn as read-only: the theme's grey inside the frame.
    for (QWidget* veld : std::initializer_list<QWidget*>{Editor()->EdNr(), Editor()->MemNotitie()}) {
        // The sample point lies 8 px from the right edge at half height, inside the frame and
        // beyond the short text at the left.
        const QImage beeld = veld->grab().toImage();
        EXPECT_EQ(beeld.pixelColor(beeld.width() - 8, beeld.height() / 2), KvlKleur(Thema().Achtergrond))
            << veld->metaObject()->className();
    }
    // Read-only stops the user and not the code, so this really changes the text. Closing must
    // still ask nothing, because a viewer has nothing to save.
    Editor()->MemNotitie()->setPlainText(u"anders"_s);
    Druk(u"Sluiten"_s, Editor()->Venster()->Kaart());
    Verwerk();
    EXPECT_FALSE(Editor()) << "closes without a question";
    EXPECT_TRUE(vragen.isEmpty());
}

// A scan needs a stored slip to add its line to. For a new one the first scan therefore saves the
// slip, reads it back with its id and only then sends the code.
TEST_F(Pakbonnen, ScannenInEenNieuwePakbon)
{
    Start();
    Druk(u"Nieuwe pakbon"_s);
    Verwerk();
    ASSERT_TRUE(Editor());
    EXPECT_EQ(Editor()->LblStatus()->text(), u"Nieuwe pakbon (concept)"_s);
    EXPECT_EQ(Editor()->CbLoc()->currentText(), u"Praktijk"_s);
    // A new slip starts on the main location and on the test's today.
    EXPECT_EQ(KvlDatum(Editor()->DtDatum()), QDate(2026, 6, 15));
    EXPECT_EQ(TotaalVan(Editor()->Grid()), (QStringList{u"0 regels"_s, {}, {}, u"0"_s, {}}));
    server.WisVerzoeken();
    Scan(u"   "_s);
    EXPECT_EQ(Volgorde(), QStringList()) << "an empty scan sends nothing";
    EXPECT_EQ(Editor()->EdScan()->text(), QString());
    Editor()->EdLev()->setEditText(u"pedi-groothandel"_s);
    // The spaces around the code must be gone in the request; the check on Code below compares
    // with the bare 8710002.
    Scan(u"  8710002 "_s);
    EXPECT_EQ(Volgorde(), (QStringList{u"POST voorraad/SlaPakbonOp"_s, u"GET voorraad/Pakbon"_s,
                                       u"POST voorraad/PakbonScanArtikel"_s}));
    const QJsonObject opslag = Naar(u"POST"_s, u"voorraad/SlaPakbonOp"_s)[0].Json();
    // Id 0 asks the server for a new slip. The scan that follows must carry the id it handed out,
    // which is above 14, the highest one in the sample data.
    EXPECT_EQ(opslag.value(u"Id"_s).toInt(), 0);
    EXPECT_EQ(opslag.value(u"LeverancierId"_s).toInt(), 1) << "the name in any case";
    EXPECT_EQ(opslag.value(u"LocatieId"_s).toInt(), 1);
    const QJsonObject scan = Naar(u"POST"_s, u"voorraad/PakbonScanArtikel"_s)[0].Json();
    EXPECT_GT(scan.value(u"PakbonId"_s).toInt(), 14);
    EXPECT_EQ(scan.value(u"Code"_s).toString(), u"8710002"_s);
    EXPECT_EQ(scan.value(u"Aantal"_s).toInt(), 1);
    EXPECT_EQ(RijVan(Editor()->Grid(), 1).at(0), u"Hielbalsem"_s);
    EXPECT_EQ(Lijsten(), 0) << "a scan does not tell the list";
    // The scan field has the focus again, so the next code can be scanned without touching the
    // mouse.
    EXPECT_EQ(QApplication::focusWidget(), Editor()->EdScan());

    // An unknown code is not refused: it becomes a line without an article, with a message. Only
    // the article cell of that line is red and italic, as the check on column 1 shows.
    Scan(u"onbekend-1"_s);
    EXPECT_EQ(meldingen.last(), u"Code onbekend-1 is niet bekend; koppel de regel aan een artikel."_s);
    EXPECT_EQ(RijVan(Editor()->Grid(), 2).at(0), u"(niet gekoppeld)"_s);
    EXPECT_EQ(Cel(Editor()->Grid(), 2, 0, Qt::ForegroundRole).value<QBrush>().color().rgba(), 0xFFC00000u);
    EXPECT_TRUE(Cel(Editor()->Grid(), 2, 0, Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(Cel(Editor()->Grid(), 2, 1, Qt::FontRole).value<QFont>().italic());

    Druk(u"Opslaan"_s, Editor()->Venster()->Kaart());
    Verwerk();
    EXPECT_EQ(Lijsten(), 1) << "saving tells the list";
    // After the save the list has refreshed and the new slip is the chosen row.
    EXPECT_EQ(scherm->Grid()->GekozenId(), Editor()->Pakbon().Id);
}

TEST_F(Pakbonnen, RegelsToevoegenWeigerenEnVerwijderen)
{
    Start();
    OpenSlip(11);
    Druk(u"Regel toevoegen"_s, Editor()->Venster()->Kaart());
    ASSERT_TRUE(Open());
    EXPECT_EQ(Open()->Titel()->text(), u"Nieuwe regel"_s);
    EXPECT_EQ(In<QLineEdit>(u"Aantal"_s)->text(), u"1"_s);
    // One refused input of the line dialog, with the message it should give.
    struct G {
        const char* Oms;
        const char* Aantal;
        const char* Fout;
    };
    // The same dialog is used in each round, so a refusal has to leave it open. A line needs a
    // description or an article code, and a whole number of pieces above zero: 0, 1,5 and -2 are
    // all refused with the same text.
    for (const G& g : {G{"", "1", "Vul een omschrijving of artikelcode in."}, G{"Gaas", "0", "Vul een aantal groter dan 0 in."},
                       G{"Gaas", "1,5", "Vul een aantal groter dan 0 in."}, G{"Gaas", "-2", "Vul een aantal groter dan 0 in."}}) {
        Typ(In<QLineEdit>(u"Omschrijving"_s), QString::fromUtf8(g.Oms));
        Typ(In<QLineEdit>(u"Aantal"_s), QString::fromUtf8(g.Aantal));
        Druk(u"OK"_s, Open()->Kaart());
        EXPECT_EQ(meldingen.last(), QString::fromUtf8(g.Fout));
    }
    Typ(In<QLineEdit>(u"Aantal"_s), u"3"_s);
    // A price that is no number does not block the line. It is taken as no price, which is why the
    // last cell of the new row below is empty.
    Typ(In<QLineEdit>(u"Inkoopprijs p/st (excl.)"_s), u"veel"_s);
    Druk(u"OK"_s, Open()->Kaart());
    Verwerk();
    EXPECT_EQ(RijVan(Editor()->Grid(), 3), (QStringList{u"(niet gekoppeld)"_s, u"Gaas"_s, QString(), u"3"_s, QString()}));
    // The total counts the unsaved line: 4 + 2 + 3 pieces.
    EXPECT_EQ(TotaalVan(Editor()->Grid()), (QStringList{u"3 regels"_s, {}, {}, u"9"_s, {}}));
    EXPECT_EQ(RijVan(Editor()->Grid(), 2).at(4), u"€ 1,25"_s);
    EXPECT_TRUE(Editor()->Gewijzigd());
    EXPECT_EQ(Naar(u"POST"_s, u"voorraad/SlaPakbonOp"_s).size(), 0u) << "nothing goes out until saved";

    Druk(u"Regel verwijderen"_s, Editor()->Venster()->Kaart());
    EXPECT_EQ(meldingen.last(), u"Kies eerst een regel."_s);
    Klik(Editor()->Grid(), 1, 0);
    Druk(u"Regel verwijderen"_s, Editor()->Venster()->Kaart());
    EXPECT_EQ(Ids(Editor()->Grid()), (std::vector<int>{1, 2}));
    EXPECT_EQ(RijVan(Editor()->Grid(), 1).at(1), u"Teenkapje gel"_s);
    // From here the questions are answered with no, so Sluiten leaves the editor and its edits in
    // place.
    ja = false;
    Druk(u"Sluiten"_s, Editor()->Venster()->Kaart());
    EXPECT_EQ(vragen.last(), u"De wijzigingen zijn nog niet opgeslagen. Toch sluiten?"_s);
    EXPECT_TRUE(Editor());
    Druk(u"Opslaan"_s, Editor()->Venster()->Kaart());
    Verwerk();
    const QJsonArray regels =
        Naar(u"POST"_s, u"voorraad/SlaPakbonOp"_s)[0].Json().value(u"Regels"_s).toArray();
    ASSERT_EQ(regels.size(), 2);
    // The stored line keeps its id and the new one goes out with 0, so the server can tell an
    // existing line from one to add.
    EXPECT_EQ(regels[0].toObject().value(u"Id"_s).toInt(), 2);
    EXPECT_EQ(regels[1].toObject().value(u"Id"_s).toInt(), 0);
    EXPECT_EQ(regels[1].toObject().value(u"Aantal"_s).toInt(), 3);
    EXPECT_FALSE(Editor()->Gewijzigd());
}

// Linking goes by the id of a stored line. The test takes both routes: a line the server knows
// already, and one that must be saved first to get an id.
TEST_F(Pakbonnen, KoppelenKiestOpBarcodeVoor)
{
    Start();
    OpenSlip(11);
    Klik(Editor()->Grid(), 2, 0);
    server.WisVerzoeken();
    Druk(u"Artikel koppelen..."_s, Editor()->Venster()->Kaart());
    Verwerk();
    ASSERT_TRUE(Open());
    EXPECT_EQ(Open()->Titel()->text(), u"Artikel koppelen"_s);
    EXPECT_EQ(Volgorde(), QStringList{u"GET Product"_s}) << "stored and unchanged: no save first";
    EXPECT_TRUE(Teksten(Open()->Kaart()).contains(u"Regel: Teenkapje gel   (artikelcode: 8710002, 2 st.)"_s));
    auto* art = In<QComboBox>(u"Artikel (typ om te zoeken)"_s);
    ASSERT_TRUE(art);
    EXPECT_EQ(Items(art), (QStringList{u"Hielbalsem"_s, u"Voetcrème"_s})) << "active products only";
    EXPECT_EQ(art->currentText(), u"Hielbalsem"_s) << "its code is that barcode";
    // The radio buttons are found by their text, so a changed caption ends the test at the assert
    // below.
    QRadioButton *bestaand = nullptr, *los = nullptr;
    for (QRadioButton* r : Open()->Kaart()->findChildren<QRadioButton*>()) {
        if (r->text() == u"Bestaand voorraadartikel")
            bestaand = r;
        if (r->text().startsWith(u"Ontkoppelen"))
            los = r;
    }
    ASSERT_TRUE(bestaand && los);
    EXPECT_TRUE(bestaand->isChecked());
    EXPECT_FALSE(los->isEnabled()) << "the line has no article yet";
    // Half a name is not a choice, even though it matches the start of Hielbalsem. Guessing here
    // could link the wrong article.
    art->setEditText(u"Hiel"_s);
    Druk(u"Koppelen"_s, Open()->Kaart());
    EXPECT_EQ(meldingen.last(), u"Kies een artikel uit de lijst."_s);
    art->setCurrentIndex(0);
    Druk(u"Koppelen"_s, Open()->Kaart());
    Verwerk();
    const QJsonObject k = Naar(u"POST"_s, u"voorraad/KoppelPakbonArtikel"_s).at(0).Json();
    EXPECT_EQ(k.value(u"PakbonId"_s).toInt(), 11);
    EXPECT_EQ(k.value(u"RegelId"_s).toInt(), 2);
    EXPECT_EQ(k.value(u"ProductId"_s).toInt(), 202);
    // An existing article goes out as its id with an empty new name. The second half of the test
    // sees the reverse: id 0 with a name.
    EXPECT_EQ(k.value(u"NieuweNaam"_s).toString(), QString());
    // Open() gives the top window, which may now be the editor again, so the title decides whether
    // the link dialog is gone.
    EXPECT_FALSE(Open() && Open()->Titel()->text() == u"Artikel koppelen");
    EXPECT_EQ(RijVan(Editor()->Grid(), 2).at(0), u"Hielbalsem"_s);
    EXPECT_EQ(Lijsten(), 1) << "the list is told";

    // a line added but not saved: saved first, then the same position
    Druk(u"Regel toevoegen"_s, Editor()->Venster()->Kaart());
    Typ(In<QLineEdit>(u"Omschrijving"_s), u"Vilt 3 mm"_s);
    Druk(u"OK"_s, Open()->Kaart());
    Verwerk();
    Klik(Editor()->Grid(), 3, 0);
    server.WisVerzoeken();
    Druk(u"Artikel koppelen..."_s, Editor()->Venster()->Kaart());
    Verwerk();
    // Saving and reading back gives the third line its id before the dialog opens. Without that
    // the link request would have to name a line with id 0.
    EXPECT_EQ(Volgorde(), (QStringList{u"POST voorraad/SlaPakbonOp"_s, u"GET voorraad/Pakbon"_s, u"GET Product"_s}));
    ASSERT_TRUE(Open());
    // No barcode matches this line, so the dialog offers a new article with the line's description
    // as its name.
    EXPECT_EQ(In<QLineEdit>(u"Naam"_s)->text(), u"Vilt 3 mm"_s);
    Druk(u"Koppelen"_s, Open()->Kaart());
    Verwerk();
    const QJsonObject n = Naar(u"POST"_s, u"voorraad/KoppelPakbonArtikel"_s).at(0).Json();
    EXPECT_EQ(n.value(u"ProductId"_s).toInt(), 0);
    EXPECT_EQ(n.value(u"NieuweNaam"_s).toString(), u"Vilt 3 mm"_s);
    EXPECT_GT(n.value(u"RegelId"_s).toInt(), 0);
    EXPECT_EQ(RijVan(Editor()->Grid(), 3).at(0), u"Vilt 3 mm"_s);
}

// Walks one slip through receipt, undo, a second receipt and an undo that fails. Both actions
// change the slip on the server, so pending edits in the editor are saved first and must still be
// there afterwards.
TEST_F(Pakbonnen, OntvangstBewaartOokEenGewijzigdeNotitie)
{
    Start();
    OpenSlip(11);
    Editor()->MemNotitie()->setPlainText(u"Doos was nat"_s);
    server.WisVerzoeken();
    Druk(u"Ontvangst boeken"_s, Editor()->Venster()->Kaart());
    Verwerk();
    // Only the POST requests are compared, so reading the slip back in between does not matter.
    // The save must come before the receipt, or the note would be lost when the stored slip is
    // shown again.
    EXPECT_EQ(Volgorde({u"POST"_s}),
              (QStringList{u"POST voorraad/SlaPakbonOp"_s, u"POST voorraad/OntvangPakbon"_s}));
    EXPECT_EQ(Naar(u"POST"_s, u"voorraad/SlaPakbonOp"_s)[0].Json().value(u"Notitie"_s).toString(),
              u"Doos was nat"_s);
    EXPECT_EQ(vragen.last(), u"Ontvangst boeken?\r\n\r\nDe gekoppelde regels gaan op Praktijk de voorraad in. Regels "
                             u"zonder voorraadartikel worden overgeslagen."_s);
    EXPECT_EQ(meldingen.last(), u"4 stuks van 1 regel zijn op Praktijk ontvangen. 1 regel zonder voorraadartikel is overgeslagen."_s);
    EXPECT_TRUE(Editor()->Pakbon().Ontvangen);
    EXPECT_EQ(Editor()->MemNotitie()->toPlainText(), u"Doos was nat"_s);
    EXPECT_TRUE(Editor()->LblStatus()->text().startsWith(u"Ontvangen op "_s));
    EXPECT_TRUE(Editor()->LblStatus()->text().endsWith(u" door Bram Beheer."_s));
    EXPECT_FALSE(Editor()->DtDatum()->isEnabled());
    EXPECT_FALSE(Editor()->EdScan()->isEnabled());
    EXPECT_EQ(Lijsten(), 1);
    // The lines of a received slip cannot change. The three line buttons
    // stay there and pressable: adding a line, or a double click on one,
    // says so; removing and linking do nothing. Nothing is sent.
    server.WisVerzoeken();
    const QStringList ontvangen{u"Deze pakbon is ontvangen; de regels kunnen niet meer wijzigen (eerst terugdraaien)."_s};
    // A line is chosen beforehand, so that the buttons are not answered with the request to choose
    // a line.
    Editor()->Grid()->Kies(1);
    for (const auto& [knop, gezegd] : {std::pair{u"Regel toevoegen"_s, ontvangen}, std::pair{u"Regel verwijderen"_s, QStringList()},
                                       std::pair{u"Artikel koppelen..."_s, QStringList()}}) {
        meldingen.clear();
        ASSERT_TRUE(Druk(knop, Editor()->Venster()->Kaart()));
        Verwerk();
        EXPECT_EQ(meldingen, gezegd) << knop.toStdString();
    }
    meldingen.clear();
    DubbelKlik(Editor()->Grid(), 1, 0);
    Verwerk();
    EXPECT_EQ(meldingen, ontvangen);
    EXPECT_EQ(Volgorde(), QStringList());
    EXPECT_EQ(Editor()->Pakbon().Regels.size(), 2u);
    // Receipt fixes the date, the scanning and the lines, but the slip number can still be
    // corrected. The undo steps below use that for their pending edits.
    EXPECT_TRUE(Editor()->EdNr()->isEnabled() && !Editor()->EdNr()->isReadOnly());
    Druk(u"Ontvangst boeken"_s, Editor()->Venster()->Kaart());
    EXPECT_EQ(meldingen.last(), u"Deze pakbon is al ontvangen."_s);
    Druk(u"Verwijderen"_s, Editor()->Venster()->Kaart());
    EXPECT_EQ(meldingen.last(), u"Alleen een opgeslagen conceptpakbon kan verwijderd worden."_s);

    // undo: a pending header edit is saved first
    Editor()->EdBestel()->setText(u"ORD-99"_s);
    server.WisVerzoeken();
    Druk(u"Terugdraaien"_s, Editor()->Venster()->Kaart());
    Verwerk();
    EXPECT_EQ(vragen.last(), u"Ontvangst terugdraaien? De voorraad gaat weer omlaag en de pakbon wordt weer een concept."_s);
    EXPECT_EQ(Volgorde({u"POST"_s}), (QStringList{u"POST voorraad/SlaPakbonOp"_s, u"POST voorraad/PakbonTerug"_s}));
    EXPECT_EQ(Editor()->EdBestel()->text(), u"ORD-99"_s);
    EXPECT_FALSE(Editor()->Pakbon().Ontvangen);
    EXPECT_EQ(Editor()->LblStatus()->text().left(8), u"Concept:"_s);

    // a failed save stops the undo
    Druk(u"Ontvangst boeken"_s, Editor()->Venster()->Kaart());
    Verwerk();
    // The failing answer is set after the receipt was booked again, so it hits only the save that
    // the undo does first.
    server.Antwoord(u"POST"_s, u"voorraad/SlaPakbonOp"_s, TNepAntwoord::Fout(400, u"X"_s, u"slot"_s));
    Editor()->EdNr()->setText(u"PB-X"_s);
    server.WisVerzoeken();
    Druk(u"Terugdraaien"_s, Editor()->Venster()->Kaart());
    Verwerk();
    EXPECT_TRUE(meldingen.last().startsWith(u"Opslaan mislukt: "_s));
    // The save is the only request: after its failure no undo is sent, the slip stays received and
    // the typed number remains in the field.
    EXPECT_EQ(Volgorde({u"POST"_s}), QStringList{u"POST voorraad/SlaPakbonOp"_s});
    EXPECT_TRUE(Editor()->Pakbon().Ontvangen);
    EXPECT_EQ(Editor()->EdNr()->text(), u"PB-X"_s);
}

// The location choice holds the active locations plus the slip's own inactive one. Without that
// extra entry, opening and saving slip 14 would quietly move it to another location.
TEST_F(Pakbonnen, InactieveLocatieBlijftVanDePakbon)
{
    Start();
    OpenSlip(14);
    EXPECT_EQ(Items(Editor()->CbLoc()), (QStringList{u"Praktijk"_s, u"Magazijn"_s, u"Oude kast (inactief)"_s}));
    EXPECT_EQ(Editor()->CbLoc()->currentText(), u"Oude kast (inactief)"_s);
    // Choosing the inactive entry while loading does not count as an edit.
    EXPECT_FALSE(Editor()->Gewijzigd());
    Editor()->EdNr()->setText(u"PB-14b"_s);
    Druk(u"Opslaan"_s, Editor()->Venster()->Kaart());
    Verwerk();
    EXPECT_EQ(Naar(u"POST"_s, u"voorraad/SlaPakbonOp"_s)[0].Json().value(u"LocatieId"_s).toInt(), 7);
    Editor()->CbLoc()->setCurrentIndex(1);
    EXPECT_TRUE(Editor()->Gewijzigd());
    Druk(u"Opslaan"_s, Editor()->Venster()->Kaart());
    Verwerk();
    // The request log was not cleared, so index 1 is the second save. The location with combo
    // index 1 is Magazijn, which has id 2.
    EXPECT_EQ(Naar(u"POST"_s, u"voorraad/SlaPakbonOp"_s)[1].Json().value(u"LocatieId"_s).toInt(), 2);
}

TEST_F(Pakbonnen, VerwijderenMeldtNulEnSluit)
{
    Start();
    // Starts at -1 because 0 is a real answer: the callback gets 0 when the slip was deleted.
    int gemeld = -1;
    TFmxPakbonVenster::Open(vorm.get(), 11, [&](int id) { gemeld = id; });
    Verwerk();
    ASSERT_TRUE(Editor());
    Druk(u"Verwijderen"_s, Editor()->Venster()->Kaart());
    Verwerk();
    EXPECT_EQ(vragen.last(), u"Deze conceptpakbon (met foto/PDF) verwijderen?"_s);
    EXPECT_EQ(Naar(u"POST"_s, u"voorraad/VerwijderPakbon"_s).at(0).Json().value(u"Id"_s).toInt(), 11);
    EXPECT_EQ(gemeld, 0);
    EXPECT_FALSE(Editor());

    // Id 0 opens a new slip. It is a concept, but not a stored one, so deleting, undoing and
    // asking for the document have nothing to work on.
    TFmxPakbonVenster::Open(vorm.get(), 0, [&](int id) { gemeld = id; });
    Verwerk();
    Druk(u"Verwijderen"_s, Editor()->Venster()->Kaart());
    EXPECT_EQ(meldingen.last(), u"Alleen een opgeslagen conceptpakbon kan verwijderd worden."_s);
    Druk(u"Document"_s, Editor()->Venster()->Kaart());
    EXPECT_EQ(Naar(u"GET"_s, u"voorraad/PakbonDocument"_s).size(), 0u) << "a new slip has no document";
    Druk(u"Terugdraaien"_s, Editor()->Venster()->Kaart());
    EXPECT_EQ(meldingen.last(), u"Alleen een ontvangen pakbon kan teruggedraaid worden."_s);
    Editor()->Venster()->Sluit();
    Verwerk();

    // When the slip cannot be fetched, no empty editor may remain: one message and no window.
    server.Antwoord(u"GET"_s, u"voorraad/Pakbon"_s, TNepAntwoord::Fout(404, u"X"_s, u"weg"_s));
    meldingen.clear();
    TFmxPakbonVenster::Open(vorm.get(), 12, {});
    Verwerk();
    EXPECT_FALSE(Editor());
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(u"Pakbon ophalen mislukt: "_s));
}

// Reading in from the list makes a new slip from a document and opens it. The file is put ready
// before the button is pressed, as the dialog answers with bestandPad.
TEST_F(Pakbonnen, InlezenVanuitDeLijst)
{
    ASSERT_TRUE(KiesBestand(u"pakbon.pdf"_s, "%PDF-1.4 pakbon"));
    Start();
    server.WisVerzoeken();
    Druk(u"Foto/PDF inlezen..."_s);
    // The editor comes only when the reading is done, so the test waits for the condition instead
    // of looking after one Verwerk.
    ASSERT_TRUE(Wacht([&] { return Editor() != nullptr; }));
    Verwerk();
    EXPECT_EQ(bestandVragen.at(0).titel, u"Foto of PDF van de pakbon"_s);
    const QJsonObject b = Naar(u"POST"_s, u"voorraad/ScanPakbon"_s).at(0).Json();
    // 0 for the slip and 0 for the location: the list has no slip to read into and chooses no
    // location itself.
    EXPECT_EQ(b.value(u"PakbonId"_s).toInt(), 0);
    EXPECT_EQ(b.value(u"LocatieId"_s).toInt(), 0);
    EXPECT_EQ(b.value(u"Bestandsnaam"_s).toString(), u"pakbon.pdf"_s);
    EXPECT_EQ(b.value(u"MimeType"_s).toString(), u"application/pdf"_s);
    EXPECT_EQ(b.value(u"InhoudBase64"_s).toString(), QString::fromLatin1(QByteArray("%PDF-1.4 pakbon").toBase64()));
    EXPECT_TRUE(b.value(u"Lezen"_s).toBool());
    ASSERT_FALSE(meldingen.isEmpty());
    EXPECT_TRUE(meldingen.last().startsWith(u"De pakbon is ingelezen. Controleer:\r\n\r\nRegel 3"_s));
    const int nieuw = Editor()->Pakbon().Id;
    EXPECT_GT(nieuw, 14);
    EXPECT_EQ(Volgorde({u"POST voorraad/ScanPakbon"_s, u"GET voorraad/Pakbonnen"_s}),
              (QStringList{u"POST voorraad/ScanPakbon"_s, u"GET voorraad/Pakbonnen"_s}))
        << "the list first, then the editor";
    EXPECT_EQ(Editor()->Grid()->Aantal(), 3);
    // This supplier name is not one of the two in the sample data. The editor shows the name that
    // was read as it is, instead of leaving the field empty.
    EXPECT_EQ(Editor()->EdLev()->currentText(), u"Pedi-Groothandel Nederland"_s);

    // not a photo or PDF
    Editor()->Venster()->Sluit();
    Verwerk();
    QFile t(thuis.path() + u"/lijst.txt"_s);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("tekst");
    t.close();
    // The text file can be read well enough, but its kind is refused before any upload, as the
    // count of zero requests shows.
    bestandPad = t.fileName();
    server.WisVerzoeken();
    Druk(u"Foto/PDF inlezen..."_s);
    Verwerk();
    EXPECT_EQ(meldingen.last(), u"Kies een PDF of een foto (JPG, PNG, WEBP of HEIC) van de pakbon."_s);
    EXPECT_EQ(Naar(u"POST"_s, u"voorraad/ScanPakbon"_s).size(), 0u);
}

TEST_F(Pakbonnen, LijstAfdrukkenExcelEnOffline)
{
    Start();
    // Must exist before the print command is chosen; Html() then gives the page that was opened.
    TGeopend geopend;
    scherm->StatusKeuze()->setCurrentIndex(2);
    Verwerk();
    Druk(u"Lijst ▾"_s);
    EXPECT_EQ(MenuItems(), (QStringList{u"Lijst afdrukken"_s, u"Naar Excel..."_s}));
    KiesMenu(0);
    const QString html = geopend.Html();
    EXPECT_TRUE(html.contains(u"<h1>Pakbonnen</h1>"));
    // The heading of the printed page names the status filter and the period, so a list on paper
    // tells what it was limited to.
    EXPECT_TRUE(html.contains(u"Ontvangen · 15-03-2026 t/m 15-06-2026"_s)) << html.left(600).toStdString();
    bestandPad = thuis.path() + u"/pakbonnen.csv"_s;
    Druk(u"Lijst ▾"_s);
    KiesMenu(1);
    EXPECT_EQ(bestandVragen.back().voorstel, u"Pakbonnen.csv"_s);

    server.WisVerzoeken();
    // Offline, neither Laad nor a filter change sends a request. The status is set back to all,
    // yet the grid still holds the received slips 12 and 13 from before.
    scherm->OpOnline = [] { return false; };
    scherm->Laad();
    scherm->StatusKeuze()->setCurrentIndex(0);
    Verwerk();
    EXPECT_EQ(Lijsten(), 0);
    EXPECT_EQ(Ids(scherm->Grid()), (std::vector<int>{12, 13})) << "the grid keeps what it showed";
}

// Reading a document into a slip that is open adds to its lines. The slip is changed first,
// because the server works on the stored slip and not on what the editor shows.
TEST_F(Pakbonnen, InlezenInDePakbonZelf)
{
    ASSERT_TRUE(KiesBestand(u"bon.png"_s, "PNG"));
    Start();
    int gemeld = -1;
    TFmxPakbonVenster::Open(vorm.get(), 11, [&](int id) { gemeld = id; });
    Verwerk();
    ASSERT_TRUE(Editor());
    Editor()->CbLoc()->setCurrentIndex(1);
    server.WisVerzoeken();
    Druk(u"Foto/PDF inlezen..."_s, Editor()->Venster()->Kaart());
    ASSERT_TRUE(Wacht([&] { return gemeld == 11; }));
    EXPECT_EQ(Volgorde({u"POST"_s}), (QStringList{u"POST voorraad/SlaPakbonOp"_s, u"POST voorraad/ScanPakbon"_s}))
        << "the changed location is saved first";
    const QJsonObject b = Naar(u"POST"_s, u"voorraad/ScanPakbon"_s).at(0).Json();
    EXPECT_EQ(b.value(u"PakbonId"_s).toInt(), 11);
    EXPECT_EQ(b.value(u"LocatieId"_s).toInt(), 2);
    // The content is just the three letters PNG and no real image, so the type here does not come
    // from the picture data.
    EXPECT_EQ(b.value(u"MimeType"_s).toString(), u"image/png"_s);
    EXPECT_EQ(Editor()->Grid()->Aantal(), 5) << "two lines and three read";
    EXPECT_EQ(Editor()->Pakbon().DocumentMimeType, u"image/png"_s);

    // the stored photo is there now
    Druk(u"Document"_s, Editor()->Venster()->Kaart());
    Verwerk();
    EXPECT_EQ(Naar(u"GET"_s, u"voorraad/PakbonDocument"_s).size(), 1u);
    EXPECT_NE(meldingen.last(), u"Bij deze pakbon is geen foto of PDF bewaard."_s);

    // The editor of slip 11 is still open. Editor() returns the last one found, so the presses
    // below land in slip 12, which has no document and is already received.
    TFmxPakbonVenster::Open(vorm.get(), 12, {});
    Verwerk();
    Druk(u"Document"_s, Editor()->Venster()->Kaart());
    EXPECT_EQ(meldingen.last(), u"Bij deze pakbon is geen foto of PDF bewaard."_s);
    Druk(u"Foto/PDF inlezen..."_s, Editor()->Venster()->Kaart());
    EXPECT_EQ(meldingen.last(), u"Bij een ontvangen pakbon kan niets meer ingelezen worden."_s);
}

// The editor's writes through a link that loses answers: the sample's
// stock service applies what reached it, so the slip as stored tells what
// a press did.
class PakbonVerlies : public Pakbonnen {
protected:
    // The link is made after the server is seeded and before Start, so the tests of this class
    // begin with a loaded list and only have to open an editor.
    void SetUp() override
    {
        Pakbonnen::SetUp();
        Lijn();
        Start();
    }
    // Adds up the lines of the slip the editor holds, linked or not. For an untouched slip 11 that
    // is 4 + 2 = 6.
    int Stuks() const
    {
        int n = 0;
        for (const TPakbonRegelRec& r : Editor()->Pakbon().Regels)
            n += r.Aantal;
        return n;
    }
    // Read directly from the server's data, so it shows what was booked even when the answer never
    // arrived.
    int Voorraad(int product) const { return server.Entiteit(u"Product"_s, product).value(u"Voorraad"_s).toInt(); }
    const QString weg = u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."_s;
    // Begins with a space because it is pasted behind weg; the tests put the name of the failed
    // action in front of both.
    const QString vervolg = u" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is."_s;
};

// A scan adds one piece, a receipt books the stock once: after a lost
// answer the press is told as done when the server did it, and else as
// unknown, the next press looking first.
TEST_F(PakbonVerlies, ScanEnOntvangstWordenEenKeerGeboekt)
{
    // bereikt tells whether the server got the request. It decides what to expect: done without a
    // message, or unknown with a message and a second try.
    struct Geval {
        TLek lek;
        bool bereikt;
    };
    for (const Geval& g : {Geval{TLek::ResetVoorAntwoord, true}, Geval{TLek::NaTimeout, true},
                           Geval{TLek::NietDoorgegeven, false}}) {
        SCOPED_TRACE(int(g.lek));
        // a fresh copy of slip 11 each round: 4 + 2 pieces, Voetcrème (3 in stock) on line 1
        TFmxPakbonVenster::Open(vorm.get(), 11, {});
        Verwerk();
        ASSERT_TRUE(Editor());
        // Read again in each round, since the server keeps the earlier scans: 6, 7 and 8.
        const int stuks = Stuks();
        // The answer is held back for 3000 ms while the second timeout is 1000 ms. The client
        // gives up first, although the server has already added the piece.
        if (g.lek == TLek::NaTimeout) {
            lijn->ZetVertragingMs(3000);
            TClientSession::Instance().Client().ZetTimeouts(5000, 1000);
        }
        lijn->Verlies(u"POST"_s, u"voorraad/PakbonScanArtikel"_s, g.lek);
        server.WisVerzoeken();
        meldingen.clear();
        Scan(u"8710001"_s);
        if (g.bereikt) {
            EXPECT_EQ(Naar(u"POST"_s, u"voorraad/PakbonScanArtikel"_s).size(), 1u);
            EXPECT_EQ(Stuks(), stuks + 1);
            EXPECT_EQ(meldingen, QStringList());
        } else {
            EXPECT_EQ(Naar(u"POST"_s, u"voorraad/PakbonScanArtikel"_s).size(), 0u);
            EXPECT_EQ(Stuks(), stuks);
            ASSERT_FALSE(meldingen.isEmpty());
            EXPECT_EQ(meldingen.last(), u"Scannen mislukt: "_s + weg + vervolg);
            // The second scan goes through: the loss applied to one request only. The count of one
            // request and one extra piece shows that nothing was doubled.
            Scan(u"8710001"_s);
            EXPECT_EQ(Naar(u"POST"_s, u"voorraad/PakbonScanArtikel"_s).size(), 1u);
            EXPECT_EQ(Stuks(), stuks + 1);
        }
        // The client is one shared instance, so the short timeouts are put back before the next
        // round and the receipt.
        TClientSession::Instance().Client().ZetTimeouts(20000, 120000);
        Editor()->Venster()->Sluit();
        Verwerk();
    }
    // three scans of Voetcrème reached the server, one each
    TFmxPakbonVenster::Open(vorm.get(), 11, {});
    Verwerk();
    ASSERT_TRUE(Editor());
    // 6 pieces to start with and one more in each of the three rounds.
    EXPECT_EQ(Stuks(), 9);

    // the receipt, its answer lost after the server booked it
    const int voor = Voorraad(201);
    lijn->Verlies(u"POST"_s, u"voorraad/OntvangPakbon"_s, TLek::ResetNaStatusregel);
    server.WisVerzoeken();
    Druk(u"Ontvangst boeken"_s, Editor()->Venster()->Kaart());
    Verwerk();
    EXPECT_EQ(Naar(u"POST"_s, u"voorraad/OntvangPakbon"_s).size(), 1u);
    // The numbers of pieces and lines stood in the lost answer, so this message is shorter than
    // after an ordinary receipt.
    EXPECT_EQ(meldingen.last(), u"De ontvangst is geboekt."_s);
    EXPECT_TRUE(Editor()->Pakbon().Ontvangen);
    // The line had 4 pieces and got 3 from the scans. The other 2 of the 9 belong to the line
    // without an article and do not reach the stock.
    EXPECT_EQ(Voorraad(201), voor + 7) << "Voetcrème's line, booked once";
}

// A new slip whose save lost its answer: the stored concept is found and
// edited on, never stored twice.
TEST_F(PakbonVerlies, NieuwePakbonWordtEenKeerOpgeslagen)
{
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(int(lek));
        Druk(u"Nieuwe pakbon"_s);
        Verwerk();
        ASSERT_TRUE(Editor());
        // Each round has its own number, so the slip of one round cannot be taken for that of the
        // other.
        const QString nummer = lek == TLek::NietDoorgegeven ? u"PB-78"_s : u"PB-77"_s;
        Editor()->EdLev()->setEditText(u"Pedi-Groothandel"_s);
        Editor()->EdNr()->setText(nummer);
        lijn->Verlies(u"POST"_s, u"voorraad/SlaPakbonOp"_s, lek);
        server.WisVerzoeken();
        meldingen.clear();
        Druk(u"Opslaan"_s, Editor()->Venster()->Kaart());
        Verwerk();
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(Naar(u"POST"_s, u"voorraad/SlaPakbonOp"_s).size(), 0u);
            ASSERT_FALSE(meldingen.isEmpty());
            EXPECT_EQ(meldingen.last(), u"Opslaan mislukt: "_s + weg + vervolg);
            // Still 0: after a save that never arrived, the editor must go on treating the slip as
            // new.
            EXPECT_EQ(Editor()->Pakbon().Id, 0);
            Druk(u"Opslaan"_s, Editor()->Venster()->Kaart());
            Verwerk();
        }
        EXPECT_EQ(Naar(u"POST"_s, u"voorraad/SlaPakbonOp"_s).size(), 1u);
        // The messages are not cleared before the second press, so in that round the last one is
        // still the first failure. The successful retry adds no message of its own.
        EXPECT_EQ(meldingen.isEmpty() ? QString() : meldingen.last(),
                  lek == TLek::NietDoorgegeven ? u"Opslaan mislukt: "_s + weg + vervolg : QString());
        EXPECT_GT(Editor()->Pakbon().Id, 14);
        EXPECT_EQ(Editor()->Pakbon().Pakbonnummer, nummer);
        Editor()->Venster()->Sluit();
        Verwerk();
    }
    // the list holds each new slip once
    int nieuw = 0;
    // Sample slips end at 14, so each higher id is a slip made here. Two rounds give two; a save
    // stored twice would make it three.
    for (int id : Ids(scherm->Grid()))
        nieuw += id > 14;
    EXPECT_EQ(nieuw, 2);
}

// A photo read into a stored slip whose answer was lost: the next press
// finds the stored document and reads nothing in again.
TEST_F(PakbonVerlies, InlezenNaEenVerlorenAntwoordLeestNietOpnieuw)
{
    ASSERT_TRUE(KiesBestand(u"bon.png"_s, "PNG"));
    TFmxPakbonVenster::Open(vorm.get(), 11, {});
    Verwerk();
    ASSERT_TRUE(Editor());
    lijn->Verlies(u"POST"_s, u"voorraad/ScanPakbon"_s, TLek::ResetVoorAntwoord);
    server.WisVerzoeken();
    meldingen.clear();
    Druk(u"Foto/PDF inlezen..."_s, Editor()->Venster()->Kaart());
    ASSERT_TRUE(Wacht([&] { return !meldingen.isEmpty(); }));
    // Unlike a scan, this action is not looked up at once: the user hears that it may have been
    // done, though the server did get the one request.
    EXPECT_EQ(meldingen.last(), u"Inlezen mislukt: "_s + weg + vervolg);
    EXPECT_EQ(Naar(u"POST"_s, u"voorraad/ScanPakbon"_s).size(), 1u);
    EXPECT_EQ(Editor()->Grid()->Aantal(), 2) << "the editor shows the slip as it was";

    Druk(u"Foto/PDF inlezen..."_s, Editor()->Venster()->Kaart());
    // Waits for the second message, as the first is still in the list.
    ASSERT_TRUE(Wacht([&] { return meldingen.size() == 2; }));
    EXPECT_EQ(meldingen.last(), u"De pakbon was al ingelezen. Controleer de regels, koppel ontbrekende artikelen en "
                                u"boek daarna de ontvangst."_s);
    EXPECT_EQ(Naar(u"POST"_s, u"voorraad/ScanPakbon"_s).size(), 1u) << "read in once";
    EXPECT_EQ(Editor()->Grid()->Aantal(), 5) << "two lines and three read";
}

// A line's article link and the undo of a receipt through a link that loses
// answers: the stored slip tells what a press did; the article is linked,
// made or the stock taken back once, and a press that could not tell says
// so and looks first at the next.
TEST_F(PakbonVerlies, KoppelenEnTerugdraaienWordenEenKeerGedaan)
{
    // The three choices of the link dialog: an existing article, a new one, or none.
    enum class Keuze { Bestaand, Nieuw, Los };
    struct Geval {
        Keuze keuze;
        TLek lek;
        const char* artikel; // the line's article afterwards, as the editor shows it
    };
    auto producten = [this] { return server.Entiteiten(u"Product"_s).size(); };
    const size_t eerst = producten();
    TFmxPakbonVenster::Open(vorm.get(), 11, {});
    Verwerk();
    ASSERT_TRUE(Editor());
    // line 2, Teenkapje gel (barcode 8710002), has no article yet
    for (const Geval& g : {Geval{Keuze::Bestaand, TLek::ResetVoorAntwoord, "Hielbalsem"},
                           Geval{Keuze::Nieuw, TLek::NietDoorgegeven, "Teenkapje gel"},
                           Geval{Keuze::Los, TLek::ResetNaStatusregel, "Teenkapje gel"}}) {
        SCOPED_TRACE(int(g.keuze));
        Klik(Editor()->Grid(), 2, 0);
        Druk(u"Artikel koppelen..."_s, Editor()->Venster()->Kaart());
        Verwerk();
        // The dialog may be deleted once it closes. A QPointer then becomes null, so the checks
        // below can still ask whether it is gone.
        QPointer<TKvlVenster> dialoog = Open();
        ASSERT_TRUE(dialoog);
        ASSERT_EQ(dialoog->Titel()->text(), u"Artikel koppelen"_s);
        const QString knop = g.keuze == Keuze::Bestaand ? u"Bestaand voorraadartikel"_s
                             : g.keuze == Keuze::Nieuw  ? u"Nieuw voorraadartikel (artikelcode wordt de barcode)"_s
                                                        : u"Ontkoppelen (regel zonder voorraadartikel)"_s;
        for (QRadioButton* r : dialoog->Kaart()->findChildren<QRadioButton*>())
            if (r->text() == knop)
                QTest::mouseClick(r, Qt::LeftButton);
        lijn->Verlies(u"POST"_s, u"voorraad/KoppelPakbonArtikel"_s, g.lek);
        server.WisVerzoeken();
        meldingen.clear();
        Druk(u"Koppelen"_s, dialoog->Kaart());
        Verwerk();
        if (g.lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(Naar(u"POST"_s, u"voorraad/KoppelPakbonArtikel"_s).size(), 0u);
            EXPECT_EQ(meldingen, QStringList{u"Koppelen mislukt: "_s + weg + vervolg});
            // After a failure that leaves the outcome unknown the dialog stays open, so the second
            // press sends the same choice again.
            ASSERT_TRUE(dialoog && !dialoog->Gesloten()) << "the choice stays";
            meldingen.clear();
            Druk(u"Koppelen"_s, dialoog->Kaart());
            Verwerk();
        }
        EXPECT_EQ(Naar(u"POST"_s, u"voorraad/KoppelPakbonArtikel"_s).size(), 1u);
        EXPECT_EQ(meldingen, QStringList()) << "linked, as after its own answer";
        EXPECT_TRUE(dialoog.isNull() || dialoog->Gesloten());
        EXPECT_EQ(RijVan(Editor()->Grid(), 2).at(0), QString::fromUtf8(g.artikel));
    }
    // Only the round with a new article may add a product, although Koppelen was pressed twice in
    // it.
    EXPECT_EQ(producten(), eerst + 1) << "one new article made";
    Editor()->Venster()->Sluit();
    Verwerk();

    // slip 12 is received: 5 Hielbalsem on Magazijn
    TFmxPakbonVenster::Open(vorm.get(), 12, {});
    Verwerk();
    ASSERT_TRUE(Editor());
    // The stock while the slip is received. Each round returns to this level before its undo and
    // must end 5 lower.
    const int voor = Voorraad(202);
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(int(lek));
        // The first round leaves a concept, so the second one books the receipt again to have
        // something to undo.
        if (!Editor()->Pakbon().Ontvangen) {
            Druk(u"Ontvangst boeken"_s, Editor()->Venster()->Kaart());
            Verwerk();
            ASSERT_TRUE(Editor()->Pakbon().Ontvangen);
        }
        lijn->Verlies(u"POST"_s, u"voorraad/PakbonTerug"_s, lek);
        server.WisVerzoeken();
        meldingen.clear();
        Druk(u"Terugdraaien"_s, Editor()->Venster()->Kaart());
        Verwerk();
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(Naar(u"POST"_s, u"voorraad/PakbonTerug"_s).size(), 0u);
            EXPECT_EQ(meldingen, QStringList{u"Terugdraaien mislukt: "_s + weg + vervolg});
            EXPECT_TRUE(Editor()->Pakbon().Ontvangen);
            // The undo never reached the server, so the slip and the stock are both untouched
            // before the retry.
            EXPECT_EQ(Voorraad(202), voor);
            meldingen.clear();
            Druk(u"Terugdraaien"_s, Editor()->Venster()->Kaart());
            Verwerk();
            EXPECT_EQ(meldingen, QStringList());
        } else {
            // A lost answer to an undo that was done ends in a confirmation. The undo with its own
            // answer, in the other branch, shows no message.
            EXPECT_EQ(meldingen, QStringList{u"De ontvangst is teruggedraaid."_s});
        }
        EXPECT_EQ(Naar(u"POST"_s, u"voorraad/PakbonTerug"_s).size(), 1u);
        EXPECT_FALSE(Editor()->Pakbon().Ontvangen);
        EXPECT_EQ(Voorraad(202), voor - 5) << "taken back once";
    }
}
