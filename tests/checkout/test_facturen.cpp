// The invoices screen offscreen against the fake server on Wednesday 10
// June 2026: period queries, rows, totals and search, cell styles, the
// detail pane, the action menu, PDFs and mail of several invoices, payment,
// the voucher sale and which actions reload what.

#include "KassaOmgeving.h"
#include "KeuzeBladProef.h"
#include "uFmxFacturen.h"
#include "uKlok.h"
#include "uKvlPdf.h"
#include "uKvlRapport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// id, number, client id and name, status, due date, excl., VAT, total, remark
struct Fx {
    int id;
    const char* nummer;
    // 0 means no client: FactuurJson then writes null for the client and leaves the name unused.
    int klant;
    const char* naam;
    const char* status;
    const char* verval;
    // The three amounts are written as given and not derived from one another, so a test that
    // changes one has to change the others where it matters.
    double sub, btw, totaal;
    const char* opmerking;
};
// Five cases as seen on 10 June. Invoice 12 is open by status but was due on 7 June, so it shows
// as overdue; 15 is overdue by status with its due date still ahead; 13 is paid and has no client;
// 14 is a credit note with negative amounts; 11 is simply open. The sums that the tests expect are
// 92.31 excl., 15.19 VAT and 107.50 in total.
const Fx Standaard[] = {
    {11, "2026-011", 5, "Jan van Dijk", "fsOpen", "2026-06-24", 41.32, 8.68, 50, "Afspraak 3 juni"},
    {12, "2026-012", 6, "Ans Bos", "fsOpen", "2026-06-07", 37.6, 7.9, 45.5, ""},
    {13, "2026-013", 0, "", "fsBetaald", "", 9.92, 2.08, 12, ""},
    {14, "2026-014", 5, "Jan van Dijk", "fsCredit", "", -16.53, -3.47, -20, "Retour crème"},
    {15, "2026-015", 7, "Piet Smit", "fsVervallen", "2026-07-01", 20, 0, 20, ""},
};

// Builds the invoice as the server would send it. ZetLijst uses it for both the outstanding list
// and the entity set, so that a row and its detail hold the same data.
QJsonObject FactuurJson(const Fx& f)
{
    QJsonObject o{{u"Id"_s, f.id},
                  {u"Nummer"_s, QString::fromUtf8(f.nummer)},
                  {u"Datum"_s, u"2026-06-03"_s},
                  {u"Status"_s, QString::fromUtf8(f.status)},
                  {u"Subtotaal"_s, f.sub},
                  {u"BtwBedrag"_s, f.btw},
                  {u"Totaal"_s, f.totaal},
                  {u"Herinneringen"_s, 0}};
    // The server writes an empty due date as its zero date.
    o.insert(u"Vervaldatum"_s, QString::fromUtf8(*f.verval ? f.verval : "1899-12-30T00:00:00"));
    // An empty remark is sent as null, not as an empty string.
    o.insert(u"Opmerking"_s, *f.opmerking ? QJsonValue(QString::fromUtf8(f.opmerking)) : QJsonValue());
    // Invoice 11 alone carries the payment request, two reminders and the care trajectory, so that
    // one detail shows those rows and the others can be checked for their absence.
    if (f.id == 11) {
        o.insert(u"BetaalverzoekOp"_s, u"2026-06-04T09:30:00"_s);
        o.insert(u"Herinneringen"_s, 2);
        o.insert(u"Zorgtraject"_s, QJsonObject{{u"Id"_s, 3}, {u"Nummer"_s, u"ZT-3"_s}});
    }
    if (f.klant > 0) {
        // The first word is the first name and the rest the last name: "Jan van Dijk" gives "Jan"
        // and "van Dijk". The screen has to put the two together again.
        const QStringList delen = QString::fromUtf8(f.naam).split(u' ');
        // Client 5 is the one with an e-mail address; the others get an empty one. The mail
        // question depends on this: it names the address for invoice 11 and says "de klant" for
        // invoice 12.
        o.insert(u"Klant"_s, QJsonObject{{u"Id"_s, f.klant},
                                          {u"Voornaam"_s, delen.first()},
                                          {u"Achternaam"_s, delen.mid(1).join(u' ')},
                                          {u"Email"_s, f.klant == 5 ? u"jan@dijk.nl"_s : QString()}});
    } else {
        o.insert(u"Klant"_s, QJsonValue());
    }
    return o;
}

// Fixture for the invoices screen. SetUp prepares the server's answers, Maak builds the screen and
// clears the recorded requests, and a test then drives the widgets or calls the screen and reads
// back rows, dialogs, the detail pane and the requests sent since.
class Facturen : public KassaOmgeving {
protected:
    void SetUp() override
    {
        KassaOmgeving::SetUp();
        LogIn();
        ZetLijst(std::vector<Fx>(std::begin(Standaard), std::end(Standaard)));
        // Both lines belong to invoice 12 and explain its total: 1 × 40 plus 1.5 × 7 = 10.50, less
        // the discount of 5, is 45.50.
        Entiteiten("FactuurRegel", R"([
 {"Id":1,"Factuur":{"Id":12},"Omschrijving":"Medisch pedicure","Aantal":1,"Stuksprijs":40,"BtwPercentage":21,
  "KortingBedrag":0,"BehandelingType":{"Id":103,"Declarabel":true}},
 {"Id":2,"Factuur":{"Id":12},"Omschrijving":"Hielbalsem","Aantal":1.5,"Stuksprijs":7,"BtwPercentage":9.5,
  "KortingBedrag":5,"BehandelingType":null}])");
        Entiteiten("Betaling", R"([{"Id":4,"Factuur":{"Id":12},"Datum":"2026-06-04T10:00:00","Bedrag":0.5,"Wijze":"bwPin"}])");
        server.ZetEntiteiten(u"Zorgtraject"_s, {});
        // Answers what is still open: open12 for invoice 12, 50 for invoice 11 and 0 for the rest.
        // It reads the field at the time of the request, so a test can change the amount between
        // two steps.
        server.Route(u"GET"_s, u"facturen-svc/OpenBedrag"_s, [this](const TOpgenomenVerzoek& v) {
            std::lock_guard slot(FSlot);
            // An id that is missing or not a number becomes 0 and so gets 0.0 as its open amount.
            const int id = v.QueryWaarde(u"FactuurId"_s).toInt();
            return TNepAntwoord::Waarde(QByteArray::number(id == 12 ? open12 : id == 11 ? 50.0 : 0.0));
        });
        // Sends the PDF as a quoted base64 string whose content ends in the invoice id. A saved
        // file can thus be traced to its invoice, whatever its name has become.
        server.Route(u"GET"_s, u"facturen-svc/FactuurPdf"_s, [this](const TOpgenomenVerzoek& v) {
            std::lock_guard slot(FSlot);
            const int id = v.QueryWaarde(u"FactuurId"_s).toInt();
            // Ids in pdfFout fail with a server error, so that one invoice of a series can fail
            // while the others succeed.
            if (pdfFout.contains(id))
                return TNepAntwoord::Fout(500, u"Pdf"_s, u"PDF niet beschikbaar"_s);
            return TNepAntwoord::Waarde('"' + QByteArray("%PDF-1.4 factuur " + QByteArray::number(id)).toBase64() + '"');
        });
        // Replaces the opening of files and folders by noting the url, so no viewer starts during
        // a test. The hook that was there before is kept for TearDown.
        FOpenHaak = KvlZetOpenHaak([this](const QString& url) {
            geopend << url;
            return true;
        });
    }
    void TearDown() override
    {
        scherm.reset();
        // The hook installed in SetUp captures this fixture. Leaving it in place would let a later
        // test call into a destroyed object.
        KvlZetOpenHaak(FOpenHaak);
        KassaOmgeving::TearDown();
    }
    // Replaces the invoices in both places the screen reads from: the outstanding list and the
    // entity set behind the other periods and the detail. Changing one alone would let the two
    // disagree. A screen that is already open shows the change after its next load.
    void ZetLijst(const std::vector<Fx>& lijst)
    {
        QJsonArray a;
        std::vector<QJsonObject> objecten;
        for (const Fx& f : lijst) {
            a.append(FactuurJson(f));
            objecten.push_back(FactuurJson(f));
        }
        server.Antwoord(u"GET"_s, u"facturen-svc/OpenstaandeFacturen"_s,
                        TNepAntwoord::Waarde(QJsonDocument(a).toJson(QJsonDocument::Compact)));
        server.ZetEntiteiten(u"Factuur"_s, objecten);
    }
    // Builds the screen and, unless told otherwise, loads it. The requests are cleared at the end,
    // so what a test counts afterwards was caused by the test; pass false to count the first load
    // itself.
    void Maak(bool laad = true)
    {
        scherm = std::make_unique<TFmxFacturen>(nullptr, &vorm, ouder);
        scherm->OpOnline = [this] { return online; };
        if (laad)
            scherm->Laad();
        Verwerk();
        server.WisVerzoeken();
    }
    // Finds a button by its exact text and skips hidden ones. Returns null when there is none,
    // which a test can use to check that a button is absent.
    QPushButton* Knop(const QString& tekst) const
    {
        for (auto* k : vorm.findChildren<QPushButton*>())
            if (k->text() == tekst && k->isVisible())
                return k;
        return nullptr;
    }
    // Presses a button and lets the events it caused run. When the button is missing, the ASSERT
    // marks the test as failed but leaves this helper only; the caller goes on.
    void Druk(const QString& tekst)
    {
        QPushButton* k = Knop(tekst);
        ASSERT_NE(k, nullptr) << tekst.toStdString();
        QTest::mouseClick(k, Qt::LeftButton);
        Verwerk();
    }
    // The open menu as texts: "-" for a separator and "!" before an item that is disabled, such as
    // the heading with the invoice number. Without an open menu the list is empty.
    QStringList MenuItems() const
    {
        QStringList items;
        if (QMenu* m = KvlHuidigMenu())
            for (QAction* a : m->actions())
                items << (a->isSeparator() ? u"-"_s : (a->isEnabled() ? QString() : u"!"_s) + a->text());
        return items;
    }
    // Triggers the first item with this exact text in the open menu. The trigger bypasses the
    // mouse, so the menu has to be closed here by hand. The test fails when no menu is open or the
    // item is not in it.
    void KiesMenu(const QString& tekst)
    {
        QMenu* m = KvlHuidigMenu();
        ASSERT_NE(m, nullptr);
        for (QAction* a : m->actions())
            if (a->text() == tekst) {
                a->trigger();
                m->close();
                Verwerk();
                return;
            }
        FAIL() << "no item " << tekst.toStdString();
    }
    // The :: is needed to reach the free function of the same name, which this member hides.
    QStringList BladTeksten() const { return ::BladTeksten(vorm); }
    // Chooses from the open sheet. The count starts at 0 and leaves out the title, whereas
    // BladTeksten has the title at 0, so choice 1 here is the text at 2 there.
    void KiesBlad(int i)
    {
        ASSERT_TRUE(KiesNummerInBlad(vorm, i));
        Verwerk();
    }
    // Title | subtitle | right-hand text of every row of the detail pane.
    QStringList DetailRijen() const
    {
        QStringList r;
        // The subtitle, the right-hand text and the label are optional, hence the null checks. The
        // label's text is added in square brackets, as in "€ 45,00 [Open]", when it is not hidden
        // within its row; isVisibleTo judges that apart from whether the window itself is visible.
        for (auto* rij : scherm->FLD->Detail()->findChildren<TKvlRij*>())
            r << rij->FTitel->text() + u" | "_s + (rij->FSub ? rij->FSub->text() : QString()) + u" | "_s +
                     (rij->FRechts ? rij->FRechts->text() : QString()) +
                     (rij->FLabelTekst && rij->FLabel->isVisibleTo(rij) ? u" ["_s + rij->FLabelTekst->text() + u']'
                                                                        : QString());
        return r;
    }
    QStringList DetailKnoppen() const
    {
        QStringList r;
        for (auto* k : scherm->FLD->Detail()->findChildren<TKvlKnopVlak*>())
            r << k->Tekst();
        return r;
    }
    // One column of the rows now shown, in the order shown. A column that a row lacks gives an
    // empty text instead of a crash.
    QStringList Kolom(int k) const
    {
        QStringList r;
        for (const QStringList& rij : Rijen(scherm->FGrid))
            r << rij.value(k);
        return r;
    }
    // Counts the recorded requests for this method and path since the last WisVerzoeken, so clear
    // first when one step is to be measured.
    int Aantal(const QString& methode, const QString& pad) const { return int(Naar(methode, pad).size()); }
    TKvlPdfVenster* Viewer() const { return vorm.findChild<TKvlPdfVenster*>(); }

    // The fixed moment behind the expected values: three days late for a due date of 7 June, 11
    // May as the start of the last 30 days, and 20260610-110000 in the folder name of a PDF run.
    TVasteKlok klok{QDateTime(QDate(2026, 6, 10), QTime(11, 0))};
    std::unique_ptr<TFmxFacturen> scherm;
    bool online = true;
    // Guards open12 and pdfFout in the server's handlers. A test that changes the amount while the
    // screen is at work takes it as well.
    std::mutex FSlot;
    // What is open on invoice 12: the total of 45.50 less the payment of 0.50 that SetUp gives it.
    double open12 = 45;
    QSet<int> pdfFout;
    // The urls the screen asked to open, in order.
    QStringList geopend;

private:
    KvlOpenHaak FOpenHaak;
};

TEST(FacturenRegels, SafeFileNamesOverdueDaysPercentages)
{
    // The nine characters that a file name cannot hold everywhere each become "-", one for one;
    // the space and the point stay.
    EXPECT_EQ(TFmxFacturen::VeiligeBestandsnaam(u"a\"b*c/d:e<f>g?h\\i|j k.l"_s), u"a-b-c-d-e-f-g-h-i-j k.l"_s);
    struct Dag {
        QDateTime verval;
        int dagen;
    };
    // From midnight on the 28th to midnight on the 31st is 71 hours where the clocks went forward
    // on the 29th. Dividing by 24 hours would give 2, while 3 days is right. From noon on the 28th
    // the third day is not yet full, which gives 2. A due date ahead counts negative, and the zero
    // date gives 0 instead of some 46,000 days.
    const QDate vandaag(2026, 3, 31); // after the change to summer time on 29 March
    for (const Dag& d : {Dag{QDate(2026, 3, 28).startOfDay(), 3}, Dag{QDateTime(QDate(2026, 3, 28), QTime(12, 0)), 2},
                         Dag{QDate(2026, 3, 31).startOfDay(), 0}, Dag{QDate(2026, 4, 2).startOfDay(), -2},
                         Dag{QDate(2026, 3, 20).startOfDay(), 11}, Dag{QDate(1899, 12, 30).startOfDay(), 0}})
        EXPECT_EQ(DagenTeLaat(d.verval, vandaag), d.dagen) << d.verval.toString(Qt::ISODate).toStdString();
    // At most one decimal with a decimal comma, and none for a whole number: 9.44 becomes "9,4"
    // and 21 stays "21".
    EXPECT_EQ(PercentageTekst(21), u"21"_s);
    EXPECT_EQ(PercentageTekst(9.5), u"9,5"_s);
    EXPECT_EQ(PercentageTekst(9.44), u"9,4"_s);
    EXPECT_EQ(PercentageTekst(0), u"0"_s);
    EXPECT_EQ(FactuurAantalTekst(1), u"1 factuur"_s);
    EXPECT_EQ(FactuurAantalTekst(0), u"0 facturen"_s);
}

TEST(FacturenRegels, CellStylesByStatus)
{
    // In the table below 0 stands for the default colour. The other colours are written as alpha,
    // red, green, blue, so 0xFF800080 is an opaque purple.
    struct Geval {
        const char* status;
        bool credit;
        int kolom;
        TAlphaColor achter, tekst;
        bool vet;
    };
    // Columns count from 0: 3 is the amount excl. VAT, 5 the total, 6 the due date, 7 the days
    // late and 8 the status. Paid and credit colour the ground of the status cell alone; open and
    // overdue colour the days as well, and overdue adds bold dark red text. A credit note has its
    // amounts in purple on the default ground.
    const Geval gevallen[] = {
        {"Betaald", false, 8, 0xFFD9F2D9, 0, false},     {"Betaald", false, 7, 0, 0, false},
        {"Credit", true, 8, 0xFFEBDCF2, 0, false},       {"Credit", true, 5, 0, 0xFF800080, false},
        {"Credit", true, 3, 0, 0xFF800080, false},       {"Credit", true, 6, 0, 0, false},
        {"Vervallen", false, 7, 0xFFFFD5D5, 0xFF800000, true}, {"Vervallen", false, 8, 0xFFFFD5D5, 0xFF800000, true},
        {"Vervallen", false, 5, 0, 0, false},            {"Open", false, 7, 0xFFFFEECC, 0, false},
        {"Open", false, 8, 0xFFFFEECC, 0, false},        {"Open", false, 0, 0, 0, false},
    };
    for (const Geval& g : gevallen) {
        const TKvlCelOpmaak o = FactuurCelOpmaak(QString::fromUtf8(g.status), g.credit, g.kolom);
        EXPECT_EQ(o.Achtergrond, g.achter) << g.status << " " << g.kolom;
        EXPECT_EQ(o.Tekstkleur, g.tekst) << g.status << " " << g.kolom;
        EXPECT_EQ(o.Vet, g.vet) << g.status << " " << g.kolom;
    }
}

TEST_F(Facturen, PeriodsAskWhatTheyShow)
{
    // The screen is built without loading, because Maak clears the requests and the first load
    // would otherwise go uncounted.
    Maak(false);
    scherm->Laad();
    EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenstaandeFacturen"_s), 1);
    EXPECT_TRUE(Naar(u"GET"_s, u"Factuur"_s).empty());
    server.WisVerzoeken();
    scherm->FPeriodeKeuze->setCurrentIndex(1);
    Verwerk();
    ASSERT_EQ(Aantal(u"GET"_s, u"Factuur"_s), 1);
    // Thirty days before 10 June is 11 May. The newest invoices come first, with the id deciding
    // between invoices of one day, so that the limit of 1000 drops the oldest.
    EXPECT_EQ(Query(Naar(u"GET"_s, u"Factuur"_s)[0]),
              u"$filter=Datum ge 2026-05-11&$orderby=Datum desc,Id desc&$expand=Klant&$top=1000"_s);
    server.WisVerzoeken();
    scherm->FPeriodeKeuze->setCurrentIndex(2);
    Verwerk();
    ASSERT_EQ(Aantal(u"GET"_s, u"Factuur"_s), 1);
    // The third period starts on 1 January of the clock's year. The rest of the query is not
    // compared again.
    EXPECT_TRUE(Query(Naar(u"GET"_s, u"Factuur"_s)[0]).startsWith(u"$filter=Datum ge 2026-01-01&"_s));
    EXPECT_EQ(scherm->Periode(), TFactuurPeriode::fpDitJaar);
}

TEST_F(Facturen, RowsTotalsAndSearch)
{
    Maak();
    const std::vector<QStringList> rijen = Rijen(scherm->FGrid);
    ASSERT_EQ(rijen.size(), 5u);
    EXPECT_EQ(rijen[0], (QStringList{u"2026-011"_s, u"03-06-2026"_s, u"Jan van Dijk"_s, u"€ 41,32"_s, u"€ 8,68"_s,
                                     u"€ 50,00"_s, u"24-06-2026"_s, QString(), u"Open"_s, u"Afspraak 3 juni"_s}));
    // The status sent is fsOpen, but the due date of 7 June has passed, so the row says
    // "Vervallen" with 3 days. The status shown is thus derived and not copied.
    EXPECT_EQ(rijen[1].mid(5, 4), (QStringList{u"€ 45,50"_s, u"07-06-2026"_s, u"3"_s, u"Vervallen"_s}));
    EXPECT_EQ(rijen[2].mid(2, 1), QStringList{u"(geen klant)"_s});
    EXPECT_EQ(rijen[2].value(8), u"Betaald"_s);
    EXPECT_EQ(rijen[3].value(8), u"Credit"_s);
    // overdue by status with a due date ahead: no days
    EXPECT_EQ(rijen[4].mid(6, 3), (QStringList{u"01-07-2026"_s, QString(), u"Vervallen"_s}));
    // The credit note is taken off: 41.32 + 37.60 + 9.92 - 16.53 + 20 = 92.31, the VAT comes to
    // 15.19 and the totals to 107.50.
    EXPECT_EQ(TotaalRij(scherm->FGrid), (QStringList{QString(), QString(), u"5 facturen"_s, u"€ 92,31"_s,
                                                     u"€ 15,19"_s, u"€ 107,50"_s, QString(), QString(), QString(),
                                                     QString()}));
    // cell styles as the grid asks them
    TKvlCelOpmaak o;
    // Asks the handler by invoice id and column, without the ticking column that the grid may
    // place in front.
    scherm->FGrid->OnOpmaak(12, 7, o);
    EXPECT_EQ(o.Achtergrond, 0xFFFFD5D5u);
    EXPECT_TRUE(o.Vet);
    TKvlCelOpmaak c;
    scherm->FGrid->OnOpmaak(14, 5, c);
    EXPECT_EQ(c.Tekstkleur, 0xFF800080u);
    EXPECT_EQ(scherm->FGrid->InfoLabel()->text(),
              u"Dubbelklik op een factuur (of Enter) om hem te openen. Klik op een kolomkop om te sorteren."_s);

    // "-01" is part of all five numbers. The "2" typed after it makes "-012", which leaves one.
    QTest::keyClicks(scherm->FZoek, u"-01"_s);
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-011"_s, u"2026-012"_s, u"2026-013"_s, u"2026-014"_s, u"2026-015"_s}));
    QTest::keyClicks(scherm->FZoek, u"2"_s);
    EXPECT_EQ(Kolom(0), QStringList{u"2026-012"_s});
    EXPECT_EQ(TotaalRij(scherm->FGrid).mid(0, 6), (QStringList{QString(), QString(), u"1 factuur"_s, u"€ 37,60"_s,
                                                               u"€ 7,90"_s, u"€ 45,50"_s}));
    scherm->FZoek->clear();
    // The point matches the decimal comma in "€ 45,50", so an amount can be typed either way.
    QTest::keyClicks(scherm->FZoek, u"45.5"_s);
    EXPECT_EQ(Kolom(0), QStringList{u"2026-012"_s});
    // The key is added to what is there, so the search is now "45.5x" and finds nothing.
    QTest::keyClicks(scherm->FZoek, u"x"_s);
    EXPECT_TRUE(Rijen(scherm->FGrid).empty());
    EXPECT_EQ(TotaalRij(scherm->FGrid).value(2), u"0 facturen"_s);
    EXPECT_EQ(scherm->FGrid->InfoLabel()->text(), u"Geen facturen gevonden."_s);
    EXPECT_TRUE(server.Verzoeken().empty()) << "the search asks the server nothing";
    TKvlCelOpmaak weg;
    // Invoice 12 is still loaded but hidden by the search. The handler must cope with an id that
    // has no row and leave the style untouched.
    scherm->FGrid->OnOpmaak(12, 7, weg);
    EXPECT_EQ(weg.Achtergrond, 0u) << "a row no longer shown keeps the default style";
}

// The search as the user types it into "Zoeken", over the five invoices and
// one of a client whose name holds "&" and "ë": the numbers shown, in order,
// and what the totals row under them shows; worked out by hand.
class FacturenZoeken : public Facturen {
protected:
    void SetUp() override
    {
        Facturen::SetUp();
        lijst.assign(std::begin(Standaard), std::end(Standaard));
        // The sixth invoice brings the sums to 117.31 excl., 20.44 VAT and 137.75 in total.
        lijst.push_back({16, "2026-016", 8, "Zoë Bakker & Zn", "fsOpen", "2026-06-30", 25, 5.25, 30.25, ""});
        // The list has to be in place before Maak, which loads the screen.
        ZetLijst(lijst);
        Maak();
    }
    // Types the text into the field key by key, as a user does; characters
    // beyond ASCII as the key events that carry them.
    void Typ(const QString& tekst)
    {
        for (const QChar c : tekst)
            QTest::sendKeyEvent(QTest::KeyAction::Click, scherm->FZoek, Qt::Key_unknown, QString(c), Qt::NoModifier);
        Verwerk();
    }
    // Clears the field by selecting its text and pressing Backspace, so the screen sees the same
    // key events as from a user.
    void Wis()
    {
        scherm->FZoek->setFocus();
        QTest::keyClick(scherm->FZoek, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(scherm->FZoek, Qt::Key_Backspace);
        Verwerk();
    }
    // The totals row as its own table shows it: count, excl., VAT, total.
    QStringList Voet() const
    {
        // Reads the model of the totals table itself. Off() is added because the grid may hold
        // columns of its own before the first data column.
        const QAbstractItemModel* m = scherm->FGrid->TotaalRij()->model();
        QStringList r;
        for (int k = 2; k <= 5; ++k)
            r << m->index(0, k + scherm->FGrid->Off()).data().toString();
        return r;
    }
    // A click on a row of the grid, by its invoice number.
    void KlikRij(const QString& nummer)
    {
        // Looks the invoice up among the rows shown, so a row hidden by the search makes the
        // helper fail. The number is in the first data column; the click lands on the client's
        // name two columns further on.
        QTableView* v = scherm->FGrid->Grid();
        const int off = scherm->FGrid->Off();
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (v->model()->index(r, off).data().toString() == nummer) {
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(r, off + 2)).center());
                Verwerk();
                return;
            }
        FAIL() << "no row " << nummer.toStdString();
    }
    void KlikKop(int kolom)
    {
        QHeaderView* kop = scherm->FGrid->Grid()->horizontalHeader();
        const int k = kolom + scherm->FGrid->Off();
        // Clicks halfway along the heading and 6 pixels below its top edge. A second click on the
        // same heading turns the order round.
        QTest::mouseClick(kop->viewport(), Qt::LeftButton, {},
                          QPoint(kop->sectionViewportPosition(k) + kop->sectionSize(k) / 2, 6));
        Verwerk();
    }
    // The invoices the server now holds. A test changes this copy and hands it to ZetLijst; the
    // screen notices at its next load.
    std::vector<Fx> lijst;
};

TEST_F(FacturenZoeken, WhatEachSearchTextShows)
{
    // One search text with the invoice numbers and the totals row it must give. The text is UTF-16
    // because some hold "ë".
    struct Geval {
        const char16_t* tekst;
        QStringList nummers;
        QStringList voet;
    };
    const QStringList alle{u"2026-011"_s, u"2026-012"_s, u"2026-013"_s, u"2026-014"_s, u"2026-015"_s, u"2026-016"_s};
    const QStringList alleVoet{u"6 facturen"_s, u"€ 117,31"_s, u"€ 20,44"_s, u"€ 137,75"_s};
    const QStringList geen{u"0 facturen"_s, u"€ 0,00"_s, u"€ 0,00"_s, u"€ 0,00"_s};
    // Spaces around the text and the case do not matter, but accents do: "zoe" misses "Zoë".
    // "20,0" finds both -20,00 and 20,00, so the total is 0,00 while the amounts excl. VAT leave
    // 20 - 16.53 = 3.47. "0.2" finds 30,25 by its "0,2". "jan" sums 41.32 - 16.53 = 24.79.
    const Geval gevallen[] = {
        {u"", alle, alleVoet},
        {u"2026-01", alle, alleVoet},
        {u"jan", {u"2026-011"_s, u"2026-014"_s}, {u"2 facturen"_s, u"€ 24,79"_s, u"€ 5,21"_s, u"€ 30,00"_s}},
        {u"  BOS ", {u"2026-012"_s}, {u"1 factuur"_s, u"€ 37,60"_s, u"€ 7,90"_s, u"€ 45,50"_s}},
        {u"& z", {u"2026-016"_s}, {u"1 factuur"_s, u"€ 25,00"_s, u"€ 5,25"_s, u"€ 30,25"_s}},
        {u"zoë", {u"2026-016"_s}, {u"1 factuur"_s, u"€ 25,00"_s, u"€ 5,25"_s, u"€ 30,25"_s}},
        {u"ZOË B", {u"2026-016"_s}, {u"1 factuur"_s, u"€ 25,00"_s, u"€ 5,25"_s, u"€ 30,25"_s}},
        {u"zoe", {}, geen},
        {u"20,0", {u"2026-014"_s, u"2026-015"_s}, {u"2 facturen"_s, u"€ 3,47"_s, u"€ -3,47"_s, u"€ 0,00"_s}},
        {u"0.2", {u"2026-016"_s}, {u"1 factuur"_s, u"€ 25,00"_s, u"€ 5,25"_s, u"€ 30,25"_s}},
        {u"-20", {u"2026-014"_s}, {u"1 factuur"_s, u"€ -16,53"_s, u"€ -3,47"_s, u"€ -20,00"_s}},
        {u"x", {}, geen},
    };
    for (const Geval& g : gevallen) {
        const QString tekst = QString::fromUtf16(g.tekst);
        // Typ adds to what the field holds, so each case has to start from an empty field.
        Wis();
        Typ(tekst);
        // The field keeps the text as typed, spaces included; the trimming is done for the
        // comparison alone.
        EXPECT_EQ(scherm->FZoek->text(), tekst);
        EXPECT_EQ(Kolom(0), g.nummers) << tekst.toStdString();
        EXPECT_EQ(Voet(), g.voet) << tekst.toStdString();
        EXPECT_EQ(scherm->FGrid->InfoLabel()->text(),
                  g.nummers.isEmpty() ? u"Geen facturen gevonden."_s
                                      : u"Dubbelklik op een factuur (of Enter) om hem te openen. Klik op een "
                                        "kolomkop om te sorteren."_s)
            << tekst.toStdString();
    }
    EXPECT_TRUE(server.Verzoeken().empty()) << "the search asks the server nothing";
}

// A key keeps the chosen invoice while it shows, and the ticks of "Alles
// aanvinken" go to the invoices shown only; a sorted column keeps its
// order, also for rows that come back.
TEST_F(FacturenZoeken, ChoiceTicksAndSortFollowTheSearch)
{
    KlikRij(u"2026-012"_s);
    ASSERT_EQ(scherm->FGrid->GekozenId(), 12);
    Typ(u"an"_s); // Ans Bos, Jan van Dijk twice
    // Invoice 13 shows "(geen klant)", which holds "an" too, yet it is not found: the text shown
    // in place of a missing client is not searched.
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-011"_s, u"2026-012"_s, u"2026-014"_s}));
    EXPECT_EQ(scherm->FGrid->GekozenId(), 12);
    // The search is now "ans". "Jan van Dijk" has "an" but no "ans", so the chosen invoice 12 is
    // what remains.
    Typ(u"s"_s);
    EXPECT_EQ(Kolom(0), QStringList{u"2026-012"_s});
    EXPECT_EQ(scherm->FGrid->GekozenId(), 12);
    Typ(u"x"_s);
    EXPECT_EQ(scherm->FGrid->GekozenId(), 0) << "a chosen invoice the search hides is no longer chosen";
    // Backspace brings the search back to "ans" and with it invoice 12.
    QTest::keyClick(scherm->FZoek, Qt::Key_Backspace);
    Verwerk();
    EXPECT_EQ(Kolom(0), QStringList{u"2026-012"_s});
    EXPECT_EQ(scherm->FGrid->GekozenId(), 0) << "nor chosen again when it comes back";

    Wis();
    Typ(u"jan"_s);
    // With "jan" typed the list holds 11 and 14, so the menu ticks those two.
    Druk(u"Aangevinkt  \u25BE"_s);
    KiesMenu(u"Alles aanvinken"_s);
    EXPECT_EQ(scherm->FGrid->InfoLabel()->text(),
              u"2 facturen aangevinkt. Met 'Aangevinkt' drukt u ze af of mailt u ze in één keer."_s);
    Wis();
    // Read after the search is cleared: the four invoices that were hidden must not have been
    // ticked along.
    EXPECT_EQ(scherm->FGrid->Aangevinkt(), (std::vector<int>{11, 14}));

    // "Status": Betaald 13, Credit 14, Open 11 and 16, Vervallen 12 and 15
    KlikKop(8);
    // Sorted on the status as shown, so 12 stands under "Vervallen" though the server sent it as
    // open. Within one status the order of the list holds: 11 before 16 and 12 before 15.
    const QStringList gesorteerd{u"2026-013"_s, u"2026-014"_s, u"2026-011"_s, u"2026-016"_s, u"2026-012"_s, u"2026-015"_s};
    ASSERT_EQ(Kolom(0), gesorteerd);
    Typ(u"bakker"_s);
    EXPECT_EQ(Kolom(0), QStringList{u"2026-016"_s});
    Wis();
    EXPECT_EQ(Kolom(0), gesorteerd) << "invoice 11 back before 16, as the sort of all rows has it";
    Typ(u"2026-01"_s);
    // The second click on the heading makes the order descending. The groups turn round, but
    // inside a group 12 still precedes 15 and 11 precedes 16.
    KlikKop(8);
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-012"_s, u"2026-015"_s, u"2026-011"_s, u"2026-016"_s, u"2026-014"_s,
                                     u"2026-013"_s}));
    // This makes the search "2026-015", which hides five of the six rows; clearing it must put
    // them back in the descending order.
    Typ(u"5"_s);
    Wis();
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-012"_s, u"2026-015"_s, u"2026-011"_s, u"2026-016"_s, u"2026-014"_s,
                                     u"2026-013"_s}))
        << "descending too";
}

// "Vernieuwen" with a search typed: another desk's new invoice is found by
// it, counted and summed, and the chosen invoice stays chosen.
TEST_F(FacturenZoeken, ReloadFindsAnotherDesksNewInvoice)
{
    Typ(u"jan"_s);
    KlikRij(u"2026-014"_s);
    ASSERT_EQ(scherm->FGrid->GekozenId(), 14);
    // The server gets the invoice here, but the screen does not know it until "Vernieuwen" is
    // pressed.
    lijst.push_back({17, "2026-017", 9, "Jan de Wit", "fsOpen", "2026-06-30", 8.26, 1.74, 10, ""});
    ZetLijst(lijst);
    Druk(u"Vernieuwen"_s);
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-011"_s, u"2026-014"_s, u"2026-017"_s}));
    // The two invoices of Jan van Dijk give 24.79, 5.21 and 30.00. With 8.26, 1.74 and 10.00 added
    // that makes 33.05, 6.95 and 40.00.
    EXPECT_EQ(Voet(), (QStringList{u"3 facturen"_s, u"€ 33,05"_s, u"€ 6,95"_s, u"€ 40,00"_s}));
    EXPECT_EQ(scherm->FGrid->GekozenId(), 14);
    // The search becomes "jan de w", which runs across the first and the last name: the full name
    // is searched as one text.
    Typ(u" de w"_s);
    EXPECT_EQ(Kolom(0), QStringList{u"2026-017"_s});
    EXPECT_EQ(Voet(), (QStringList{u"1 factuur"_s, u"€ 8,26"_s, u"€ 1,74"_s, u"€ 10,00"_s}));
    Wis();
    Typ(u"10,00"_s);
    EXPECT_EQ(Kolom(0), QStringList{u"2026-017"_s}) << "the new invoice's amount is searched too";
}

// What a status row looks like on the screen: the ground of its cells in
// the painted grid, and the letter and text colour the grid hands the view.
TEST_F(Facturen, StatusCellsShowTheirGroundLetterAndColour)
{
    Maak();
    TKvlGrid* g = scherm->FGrid;
    QTableView* v = g->Grid();
    // A chosen or current row is painted with the selection colour, which would hide the ground
    // that is measured below. Both are cleared before the picture is taken.
    v->clearSelection();
    v->setCurrentIndex({});
    Verwerk();
    const QImage beeld = v->viewport()->grab().toImage();
    // Goes from invoice id and column to the cell in the view: the row as it is now sorted and
    // filtered, and the column moved by Off().
    const auto cel = [&](int id, int kolom) { return v->model()->index(g->ProxyRijVan(id), kolom + g->Off()); };
    struct Geval {
        int id, kolom;
        const char* grond;
        const char* tekst; // "" for the view's own colour
        bool vet;
    };
    // The same colours as the rules test has, now followed up to the picture. A white ground means
    // that the cell was left as it is. Invoice 13 is coloured in column 8 and not in 7; the credit
    // note has its purple text in column 5 and not in 6.
    const Geval gevallen[] = {
        {12, 8, "#ffd5d5", "#800000", true},  // overdue by its due date
        {12, 7, "#ffd5d5", "#800000", true},  // its days late
        {15, 8, "#ffd5d5", "#800000", true},  // overdue by status
        {11, 8, "#ffeecc", "", false},        {11, 7, "#ffeecc", "", false},
        {13, 8, "#d9f2d9", "", false},        {13, 7, "#ffffff", "", false},
        {14, 8, "#ebdcf2", "", false},        {14, 5, "#ffffff", "#800080", false},
        {14, 6, "#ffffff", "", false},        {11, 0, "#ffffff", "", false},
    };
    for (const Geval& c : gevallen) {
        const QModelIndex i = cel(c.id, c.kolom);
        ASSERT_TRUE(i.isValid()) << c.id;
        const QRect r = v->visualRect(i);
        // Two pixels in from the corner lies inside the cell but away from its text, so the pixel
        // shows the ground.
        EXPECT_EQ(beeld.pixelColor(r.left() + 2, r.top() + 2).name(), QLatin1String(c.grond)) << c.id << " " << c.kolom;
        // An invalid value means that the model leaves the colour to the view, which the table
        // writes as an empty text.
        const QVariant kleur = i.data(Qt::ForegroundRole);
        EXPECT_EQ(kleur.isValid() ? kleur.value<QBrush>().color().name() : QString(), QLatin1String(c.tekst))
            << c.id << " " << c.kolom;
        // Here too an invalid value means the view's own letter, which counts as not bold.
        const QVariant letter = i.data(Qt::FontRole);
        EXPECT_EQ(letter.isValid() && letter.value<QFont>().bold(), c.vet) << c.id << " " << c.kolom;
    }
}

TEST_F(Facturen, AnOpenInvoiceWithoutDueDateIsNeitherOverdueNorLate)
{
    // The due date arrives as the server's zero date.
    ZetLijst({{16, "2026-016", 6, "Ans Bos", "fsOpen", "", 37.6, 7.9, 45.5, ""}});
    Maak();
    const std::vector<QStringList> rijen = Rijen(scherm->FGrid);
    ASSERT_EQ(rijen.size(), 1u);
    // Both the due date and the days late are empty. Taken as a real date, 30 December 1899 would
    // make the invoice tens of thousands of days late.
    EXPECT_EQ(rijen[0].mid(6, 3), (QStringList{QString(), QString(), u"Open"_s}));
    TKvlCelOpmaak o;
    scherm->FGrid->OnOpmaak(16, 7, o);
    EXPECT_EQ(o.Achtergrond, 0xFFFFEECCu) << "styled as open, not as overdue";
    scherm->ToonFactuur(16);
    QStringList teksten;
    // The title and the subtitle are direct children of the pane's content; the labels inside rows
    // lie deeper and are left out. The subtitle is the second one.
    for (auto* l : scherm->FLD->Detail()->Inhoud()->findChildren<TKvlLabel*>(Qt::FindDirectChildrenOnly))
        teksten << l->text();
    EXPECT_EQ(teksten.value(1), u"€ 45,50  ·  Open"_s);
    EXPECT_FALSE(DetailRijen().join(u'\n').contains(u"Vervaldatum"_s));
}

TEST_F(Facturen, TicksInfoAndOfflineLoad)
{
    Maak();
    scherm->FGrid->VinkAlles(true);
    Verwerk();
    EXPECT_EQ(scherm->FGrid->InfoLabel()->text(),
              u"5 facturen aangevinkt. Met 'Aangevinkt' drukt u ze af of mailt u ze in één keer."_s);
    // Unticking everything gives a text of its own and does not go back to the hint about opening
    // an invoice.
    scherm->FGrid->VinkAlles(false);
    Verwerk();
    EXPECT_EQ(scherm->FGrid->InfoLabel()->text(), u"Geen facturen aangevinkt."_s);
    online = false;
    scherm->Laad();
    // Going offline empties the list as well, so no stale invoices remain to act on.
    EXPECT_TRUE(Rijen(scherm->FGrid).empty());
    EXPECT_EQ(scherm->FGrid->InfoLabel()->text(),
              u"Facturen zijn alleen met verbinding te gebruiken. Zodra er weer verbinding is, kunt u hier verder."_s);
    // Covers the ticking and the offline load together: neither sent a request.
    EXPECT_TRUE(server.Verzoeken().empty());
}

TEST_F(Facturen, DetailShowsGroupsLinesTotalsAndActions)
{
    Maak();
    // Nothing is chosen yet, so the button gives a message instead of opening the pane.
    Druk(u"Openen"_s);
    EXPECT_EQ(Teksten(), QStringList{u"Kies eerst een factuur in de lijst."_s});
    scherm->FGrid->Kies(12);
    Druk(u"Openen"_s);
    ASSERT_TRUE(scherm->FLD->DetailOpen());
    QStringList titels;
    for (auto* l : scherm->FLD->Detail()->Inhoud()->findChildren<TKvlLabel*>(Qt::FindDirectChildrenOnly))
        titels << l->text();
    EXPECT_EQ(titels, (QStringList{u"Ans Bos"_s, u"€ 45,50  ·  Vervallen"_s}));
    EXPECT_EQ(DetailRijen(), (QStringList{
                                 u"Nummer |  | 2026-012"_s,
                                 u"Datum |  | 03-06-2026"_s,
                                 u"Vervaldatum |  | 07-06-2026"_s,
                                 u"Medisch pedicure | 1 × € 40,00  ·  btw 21% | € 40,00"_s,
                                 u"Hielbalsem | 1,5 × € 7,00  ·  btw 9,5%  ·  korting € 5,00 | € 10,50"_s,
                                 u"Subtotaal (excl. btw) |  | € 37,60"_s,
                                 u"Btw |  | € 7,90"_s,
                                 u"Totaal |  | € 45,50"_s,
                                 u"Betaald |  | € 0,50"_s,
                                 u"Nog te betalen |  | € 45,00 [Open]"_s,
                                 u"Pin | 04-06-2026 | € 0,50"_s,
                             }));
    // The places in this list, counted from 0, are the numbers that the other tests hand to
    // VoerActieUit: 1 mails, 2 sends a payment request, 3 books a payment, 4 redeems a voucher, 5
    // makes the care note and 6 the credit note. Moving a button without its number would break
    // them.
    EXPECT_EQ(DetailKnoppen(), (QStringList{u"PDF bekijken"_s, u"Mailen naar klant"_s, u"Betaalverzoek sturen"_s,
                                            u"Betaling boeken"_s, u"Cadeaubon verzilveren"_s,
                                            u"Zorgnota maken (zorgverzekeraar)"_s, u"Creditfactuur maken"_s}));
    // back closes the pane; a reload keeps the detail
    EXPECT_TRUE(scherm->Terug());
    EXPECT_FALSE(scherm->Terug());
    scherm->Laad();
    EXPECT_EQ(scherm->DetailId(), 12);

    // half a cent open: no "Nog te betalen", no payment buttons
    open12 = 0.005;
    scherm->FGrid->Kies(12);
    Druk(u"Openen"_s);
    EXPECT_FALSE(DetailRijen().join(u'\n').contains(u"Nog te betalen"_s));
    EXPECT_FALSE(DetailKnoppen().contains(u"Betaling boeken"_s));
}

// A payment method the client does not know shows as it came, or "onbekend".
TEST_F(Facturen, DetailShowsAnUnknownPaymentMethodAsItCame)
{
    // One method is a text the screen has no name for and is shown as it is; the other is a number
    // and becomes "onbekend".
    Entiteiten("Betaling", R"([{"Id":4,"Factuur":{"Id":12},"Datum":"2026-06-04T10:00:00","Bedrag":0.5,"Wijze":"bwIdeal"},
 {"Id":5,"Factuur":{"Id":12},"Datum":"2026-06-05T10:00:00","Bedrag":0.25,"Wijze":9}])");
    Maak();
    // Opens the detail by id, without a row being chosen first.
    scherm->ToonFactuur(12);
    const QStringList rijen = DetailRijen();
    EXPECT_TRUE(rijen.contains(u"bwIdeal | 04-06-2026 | € 0,50"_s)) << rijen.join(u'\n').toStdString();
    EXPECT_TRUE(rijen.contains(u"onbekend | 05-06-2026 | € 0,25"_s)) << rijen.join(u'\n').toStdString();
}

TEST_F(Facturen, DetailRowsOnlyUnderTheirConditions)
{
    Maak();
    scherm->ToonFactuur(11);
    const QStringList rijen = DetailRijen();
    // Invoice 11 has an address, a care trajectory and a payment request, which add three rows
    // after the due date. The subtotal follows at once because the invoice lines on the server all
    // belong to invoice 12.
    EXPECT_EQ(rijen.mid(0, 7), (QStringList{u"Nummer |  | 2026-011"_s, u"Datum |  | 03-06-2026"_s,
                                            u"Vervaldatum |  | 24-06-2026"_s, u"E-mail klant |  | jan@dijk.nl"_s,
                                            u"Zorgnota | Restitutienota voor de zorgverzekeraar | ZT-3"_s,
                                            u"Betaalverzoek | 2 herinnering(en) | 04-06-2026"_s,
                                            u"Subtotaal (excl. btw) |  | € 41,32"_s}));
    EXPECT_FALSE(rijen.join(u'\n').contains(u"Betaald |"_s)) << "nothing paid, no row";
    QStringList teksten;
    // Searches the whole pane this time, not just the direct children, because the remark and its
    // heading may lie deeper.
    for (auto* l : scherm->FLD->Detail()->findChildren<TKvlLabel*>())
        teksten << l->text();
    EXPECT_TRUE(teksten.contains(u"Afspraak 3 juni"_s));
    EXPECT_TRUE(teksten.contains(u"Opmerking"_s));
    // a credit note: its title is the client, purple subtitle, no credit button
    scherm->ToonFactuur(13);
    teksten.clear();
    for (auto* l : scherm->FLD->Detail()->Inhoud()->findChildren<TKvlLabel*>(Qt::FindDirectChildrenOnly))
        teksten << l->text();
    // Invoice 13 has no client, so its own number serves as the title. It came with the zero date,
    // which is why the check below finds no due date row.
    EXPECT_EQ(teksten, (QStringList{u"Factuur 2026-013"_s, u"€ 12,00  ·  Betaald"_s}));
    EXPECT_FALSE(DetailRijen().join(u'\n').contains(u"Vervaldatum"_s));
    // a failed load keeps what was shown
    server.Antwoord(u"GET"_s, u"Factuur"_s, TNepAntwoord::Fout(500, u"X"_s, u"Database weg"_s));
    dialogen.clear();
    scherm->ToonFactuur(12);
    // The pane still belongs to 13: a detail that cannot be read must not leave the new id beside
    // the old content, or an action would go to the wrong invoice.
    EXPECT_EQ(scherm->DetailId(), 13);
    EXPECT_TRUE(Teksten().value(0).contains(u"Database weg"_s));
}

TEST_F(Facturen, ListPrintAndExport)
{
    Maak();
    // The spaces around the text are typed on purpose; the report has to show the search without
    // them.
    QTest::keyClicks(scherm->FZoek, u" 2026 "_s);
    Druk(u"Lijst  \u25BE"_s);
    EXPECT_EQ(MenuItems(), (QStringList{u"Lijst afdrukken"_s, u"Exporteren naar Excel..."_s}));
    KiesMenu(u"Lijst afdrukken"_s);
    // Printing writes an HTML report and opens it. The hook from SetUp caught the url, so the file
    // can be read back here.
    ASSERT_EQ(geopend.size(), 1);
    QFile rapport(QUrl(geopend[0]).toLocalFile());
    ASSERT_TRUE(rapport.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(rapport.readAll());
    EXPECT_TRUE(html.contains(u"Openstaand  ·  zoeken: 2026"_s)) << "the period and the search";
    EXPECT_TRUE(html.contains(u"2026-015"_s));

    KvlBestandVraag gevraagd;
    // Takes the place of the file dialog: it keeps what was asked and returns an empty path, which
    // stands for a cancelled dialog.
    const KvlBestandHaak vorige = KvlZetBestandHaak([&gevraagd](const KvlBestandVraag& v) {
        gevraagd = v;
        return QString();
    });
    Druk(u"Lijst  \u25BE"_s);
    KiesMenu(u"Exporteren naar Excel..."_s);
    // Put back at once, since the temporary hook refers to a local variable of this test.
    KvlZetBestandHaak(vorige);
    // The date in the proposed name comes from the clock.
    EXPECT_EQ(gevraagd.voorstel, u"Facturen 2026-06-10.csv"_s);
    EXPECT_EQ(geopend.size(), 1) << "a cancelled export writes and opens nothing";
}

TEST_F(Facturen, VoucherRedeemReloadsListAndDetail)
{
    Maak();
    scherm->FGrid->Kies(12);
    Druk(u"Openen"_s);
    server.Antwoord(u"POST"_s, u"facturen-svc/VerzilverCadeaubon"_s, TNepAntwoord::Waarde(R"("Verzilverd: € 25,00")"));
    server.WisVerzoeken();
    // The requests are not cleared between the blank attempt and the real one, so the counts at
    // the end cover both: the blank code neither posts nor reads the open amount.
    Antwoord(true, u"   "_s);
    scherm->VoerActieUit(4);
    EXPECT_EQ(Aantal(u"POST"_s, u"facturen-svc/VerzilverCadeaubon"_s), 0) << "a blank code does nothing";
    Antwoord(true, u" kvl-7q2m "_s);
    dialogen.clear();
    scherm->VoerActieUit(4);
    EXPECT_EQ(dialogen[0].tekst, u"Cadeaubon verzilveren"_s);
    EXPECT_EQ(dialogen[0].prompt, u"Code van de cadeaubon"_s);
    const auto v = Naar(u"POST"_s, u"facturen-svc/VerzilverCadeaubon"_s);
    ASSERT_EQ(v.size(), 1u);
    // The code is trimmed and put in capitals before it is sent: " kvl-7q2m " becomes "KVL-7Q2M".
    EXPECT_EQ(v[0].Json(), QJsonDocument::fromJson(R"({"FactuurId":12,"Code":"KVL-7Q2M"})").object());
    EXPECT_EQ(Teksten().value(1), u"Verzilverd: € 25,00"_s);
    EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenstaandeFacturen"_s), 1);
    EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenBedrag"_s), 2) << "read before the voucher, and again after it";
}

TEST_F(Facturen, ActionMenuFollowsInvoiceAndClient)
{
    Maak();
    int kaart = 0;
    scherm->OnKlantkaart = [&kaart](int id) { kaart = id; };
    scherm->FGrid->Kies(14);
    Druk(u"Acties  \u25BE"_s);
    // A credit note gets no item to credit it again. "Klantkaart" is there because the invoice has
    // a client and a handler is set.
    EXPECT_EQ(MenuItems(), (QStringList{u"!Factuur 2026-014  –  Jan van Dijk"_s, u"-"_s, u"Openen"_s,
                                        u"PDF bekijken"_s, u"Mailen naar klant"_s, u"-"_s, u"Klantkaart"_s}));
    KiesMenu(u"Klantkaart"_s);
    EXPECT_EQ(kaart, 5);

    // a right click chooses its row first
    {
        TKvlGrid* g = scherm->FGrid;
        // Invoice 13 is not the chosen one at this point, so the menu below can belong to it only
        // if the right click moved the choice.
        const QModelIndex i = g->Proxy()->index(g->ProxyRijVan(13), 3);
        QTest::mouseClick(g->Grid()->viewport(), Qt::RightButton, {}, g->Grid()->visualRect(i).center());
    }
    EXPECT_EQ(scherm->FGrid->GekozenId(), 13);
    // Without a client there is no "Klantkaart"; as this invoice is not a credit note, it can be
    // credited.
    EXPECT_EQ(MenuItems(), (QStringList{u"!Factuur 2026-013"_s, u"-"_s, u"Openen"_s, u"PDF bekijken"_s,
                                        u"Mailen naar klant"_s, u"Creditfactuur maken..."_s}));
    KvlHuidigMenu()->close();
    // Invoice 11 does have a client, so the item now disappears for lack of a handler alone.
    scherm->OnKlantkaart = nullptr;
    scherm->FGrid->Kies(11);
    scherm->ToonActieMenu(QPoint(200, 200));
    EXPECT_FALSE(MenuItems().contains(u"Klantkaart"_s));
    KvlHuidigMenu()->close();
    // offline no menu, and nothing asked
    online = false;
    server.WisVerzoeken();
    dialogen.clear();
    scherm->ToonActieMenu(QPoint(200, 200));
    EXPECT_EQ(Teksten(), QStringList{u"Dit kan alleen met verbinding."_s});
    EXPECT_TRUE(server.Verzoeken().empty());
    online = true;
    dialogen.clear();
    scherm->ToonActieMenu(QPoint(200, 200));
    // an action from the menu runs on that invoice
    server.Antwoord(u"POST"_s, u"facturen-svc/MailFactuur"_s, TNepAntwoord::Waarde(R"("Verstuurd naar jan@dijk.nl")"));
    server.WisVerzoeken();
    KiesMenu(u"Mailen naar klant"_s);
    // The question names the address because this client has one, and the server's answer is shown
    // as it came.
    EXPECT_EQ(Teksten().mid(0, 2),
              (QStringList{u"Factuur 2026-011 mailen naar jan@dijk.nl?"_s, u"Verstuurd naar jan@dijk.nl"_s}));
    ASSERT_EQ(Aantal(u"POST"_s, u"facturen-svc/MailFactuur"_s), 1);
    EXPECT_EQ(Naar(u"POST"_s, u"facturen-svc/MailFactuur"_s)[0].Json().value(u"FactuurId"_s).toInt(), 11);
    EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenstaandeFacturen"_s), 0) << "mail reloads nothing";
}

TEST_F(Facturen, BulkPdfOfOneFiveAndSix)
{
    std::vector<Fx> zes(std::begin(Standaard), std::end(Standaard));
    zes.push_back({16, "2026-016", 6, "Ans Bos", "fsOpen", "2026-06-30", 10, 0, 10, ""});
    ZetLijst(zes);
    Maak();
    // Ticks exactly these invoices: it clears the ticks, then chooses each row and presses Space,
    // as a user would from the keyboard. The last id stays the chosen row, so a test that cares
    // about the choice sets it afterwards.
    auto vink = [&](std::initializer_list<int> ids) {
        scherm->FGrid->VinkAlles(false);
        for (int id : ids) {
            scherm->FGrid->Kies(id);
            QTest::keyClick(scherm->FGrid->Grid(), Qt::Key_Space);
        }
        Verwerk();
    };
    // nothing ticked, nothing chosen
    scherm->PdfAangevinkt();
    EXPECT_EQ(Teksten(), QStringList{u"Vink facturen aan of kies er een in de lijst."_s});

    // one: the viewer, no folder
    dialogen.clear();
    vink({12});
    scherm->FGrid->Kies(11); // the tick wins over the chosen row
    Druk(u"Aangevinkt  \u25BE"_s);
    KiesMenu(u"Afdrukken (PDF)"_s);
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_EQ(Viewer()->FTitel->text(), u"Factuur 2026-012"_s);
    EXPECT_TRUE(geopend.isEmpty());
    // No folder was made: a single PDF goes straight to the viewer.
    EXPECT_TRUE(scherm->LaatsteMap().isEmpty());
    Viewer()->SluitTik();
    Verwerk();

    // five: each file opens, no message
    vink({11, 12, 13, 14, 15});
    scherm->PdfAangevinkt();
    const QString map = scherm->LaatsteMap();
    // The folder name holds the date and time of the clock, 11:00:00 on 10 June, and lies in the
    // private temporary folder.
    EXPECT_TRUE(map.startsWith(KvlPriveTempMap() + u"/Tolmaren-facturen-20260610-110000"_s)) << map.toStdString();
    ASSERT_EQ(geopend.size(), 5);
    EXPECT_TRUE(geopend[0].endsWith(u"/Factuur 2026-011.pdf"_s)) << geopend[0].toStdString();
    EXPECT_TRUE(Teksten().isEmpty());
    // Invoice 13 is checked by content, to show that the base64 was decoded and the file got the
    // right PDF.
    QFile f(map + u"/Factuur 2026-013.pdf"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4 factuur 13"));
    // The files hold client data, so the group and others may not read them, and others may not
    // enter or list the folder.
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_EQ(QFile(map).permissions() & (QFileDevice::ExeOther | QFileDevice::ReadOther), QFileDevice::Permissions());

    // six: the folder opens with the message
    geopend.clear();
    // One second later, so this run gets a folder name of its own, ending in 110001. Within the
    // same second the name would be that of the run before.
    klok.Verder(1);
    scherm->FGrid->VinkAlles(true);
    scherm->PdfAangevinkt();
    // Five files are still opened one by one; from the sixth on the folder is opened instead, with
    // a message on how to print them together.
    EXPECT_EQ(geopend.size(), 1);
    EXPECT_TRUE(geopend.value(0).endsWith(u"/Tolmaren-facturen-20260610-110001"_s)) << geopend.value(0).toStdString();
    EXPECT_EQ(Teksten(),
              QStringList{u"De 6 PDF's staan in de geopende map. Selecteer ze allemaal en kies Afdrukken."_s});
    EXPECT_EQ(QDir(scherm->LaatsteMap()).entryList(QDir::Files).size(), 6);
}

TEST_F(Facturen, BulkPdfNameClashAndFailures)
{
    // "2026/001" cannot be a file name and becomes "2026-001", the number that the second invoice
    // already has. The third has no number and falls back on its id; the fourth is the one whose
    // PDF fails.
    ZetLijst({{21, "2026/001", 5, "Jan van Dijk", "fsOpen", "", 10, 0, 10, ""},
              {22, "2026-001", 6, "Ans Bos", "fsOpen", "", 20, 0, 20, ""},
              {23, "", 6, "Ans Bos", "fsOpen", "", 30, 0, 30, ""},
              {24, "2026-004", 6, "Ans Bos", "fsOpen", "", 40, 0, 40, ""}});
    pdfFout = {24};
    Maak();
    scherm->FGrid->VinkAlles(true);
    scherm->PdfAangevinkt();
    EXPECT_EQ(QDir(scherm->LaatsteMap()).entryList(QDir::Files, QDir::Name),
              (QStringList{u"Factuur 2026-001 (2).pdf"_s, u"Factuur 2026-001.pdf"_s, u"Factuur 23.pdf"_s}));
    // The later invoice of the two gets " (2)". The content proves that neither file was
    // overwritten by the other.
    QFile later(scherm->LaatsteMap() + u"/Factuur 2026-001 (2).pdf"_s);
    ASSERT_TRUE(later.open(QIODevice::ReadOnly));
    EXPECT_EQ(later.readAll(), QByteArray("%PDF-1.4 factuur 22"));
    // Three PDFs were made, so they are opened separately, and the failure of the fourth did not
    // stop them.
    EXPECT_EQ(geopend.size(), 3);
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_TRUE(Teksten()[0].startsWith(u"3 PDF's klaargezet. Niet gelukt:\r\n• 2026-004: "_s)) << Teksten()[0].toStdString();
    EXPECT_TRUE(Teksten()[0].contains(u"PDF niet beschikbaar"_s));
    EXPECT_EQ(Teksten()[0].count(u"• "_s), 1);
}

// A NUL or another control character in a number would cut the file name
// ("Factuur 2026" without ".pdf") and fail the next invoice: it becomes "-".
TEST_F(Facturen, BulkPdfControlCharactersInTheNumberDoNotCutTheName)
{
    // The third number is written as two literals because a hex escape takes in the hex digits
    // that follow it: "\x01033" would be read as a single character.
    const Fx lijst[] = {{31, "2026-031", 5, "Jan van Dijk", "fsOpen", "", 10, 0, 10, ""},
                        {32, "2026\t032\r\n", 6, "Ans Bos", "fsOpen", "", 20, 0, 20, ""},
                        {33, "2026\x01" "033\x1f", 6, "Ans Bos", "fsOpen", "", 30, 0, 30, ""}};
    QJsonArray a;
    std::vector<QJsonObject> objecten;
    for (const Fx& f : lijst) {
        QJsonObject o = FactuurJson(f);
        // The NUL is put in here because a C string ends at it, so the field in Fx cannot carry
        // it.
        if (f.id == 31)
            o.insert(u"Nummer"_s, u"2026"_s + QChar(0) + u"031"_s);
        a.append(o);
        objecten.push_back(o);
    }
    // The altered objects go to the server directly, in the same two places that ZetLijst fills.
    server.Antwoord(u"GET"_s, u"facturen-svc/OpenstaandeFacturen"_s,
                    TNepAntwoord::Waarde(QJsonDocument(a).toJson(QJsonDocument::Compact)));
    server.ZetEntiteiten(u"Factuur"_s, objecten);
    Maak();
    scherm->FGrid->VinkAlles(true);
    scherm->PdfAangevinkt();
    // One "-" for each control character: the tab in the middle gives "2026-032", and the return
    // and line feed at the end add "--".
    EXPECT_EQ(QDir(scherm->LaatsteMap()).entryList(QDir::Files, QDir::Name),
              (QStringList{u"Factuur 2026-031.pdf"_s, u"Factuur 2026-032--.pdf"_s, u"Factuur 2026-033-.pdf"_s}));
    EXPECT_EQ(geopend.size(), 3);
    EXPECT_TRUE(Teksten().isEmpty()) << Teksten().join(u'|').toStdString();
}

// A number holding "%1" keeps it in both file names.
TEST_F(Facturen, BulkPdfNameClashKeepsAPercentSign)
{
    // Two equal numbers, so the second name has to be built with " (2)". A number pasted into a
    // text with placeholders would have its own "%1" filled in.
    ZetLijst({{21, "2026%1", 5, "Jan van Dijk", "fsOpen", "", 10, 0, 10, ""},
              {22, "2026%1", 6, "Ans Bos", "fsOpen", "", 20, 0, 20, ""}});
    Maak();
    scherm->FGrid->VinkAlles(true);
    scherm->PdfAangevinkt();
    EXPECT_EQ(QDir(scherm->LaatsteMap()).entryList(QDir::Files, QDir::Name),
              (QStringList{u"Factuur 2026%1 (2).pdf"_s, u"Factuur 2026%1.pdf"_s}));
}

TEST_F(Facturen, BulkMailCountsAndListsFailures)
{
    Maak();
    // One invoice of the three has no address on the server's side; the answer depends on the id
    // in the request, not on the order.
    server.Route(u"POST"_s, u"facturen-svc/MailFactuur"_s, [](const TOpgenomenVerzoek& v) {
        if (v.Json().value(u"FactuurId"_s).toInt() == 13)
            return TNepAntwoord::Fout(400, u"Mail"_s, u"Geen e-mailadres bekend"_s);
        return TNepAntwoord::Waarde(R"("Verstuurd")");
    });
    for (int id : {11, 13, 15}) {
        scherm->FGrid->Kies(id);
        QTest::keyClick(scherm->FGrid->Grid(), Qt::Key_Space);
    }
    Verwerk();
    // The first attempt answers the question with no: it must end there without a request.
    Antwoord(false);
    scherm->MailAangevinkt();
    EXPECT_EQ(Teksten(), QStringList{u"3 facturen mailen naar de klant(en)?"_s});
    EXPECT_EQ(Aantal(u"POST"_s, u"facturen-svc/MailFactuur"_s), 0);
    dialogen.clear();
    Druk(u"Aangevinkt  \u25BE"_s);
    KiesMenu(u"Mailen naar de klanten"_s);
    ASSERT_EQ(Teksten().size(), 2);
    EXPECT_EQ(Teksten()[0], u"3 facturen mailen naar de klant(en)?"_s);
    // The failure of 13 is listed by its number, and the count names the two that went out.
    EXPECT_TRUE(Teksten()[1].startsWith(u"2 gemaild. Niet gelukt:\r\n• 2026-013: "_s)) << Teksten()[1].toStdString();
    EXPECT_TRUE(Teksten()[1].contains(u"Geen e-mailadres bekend"_s));
    EXPECT_EQ(Teksten()[1].count(u"• "_s), 1);
    // All three were tried: the refusal of the second did not keep the third from being sent.
    EXPECT_EQ(Aantal(u"POST"_s, u"facturen-svc/MailFactuur"_s), 3);
    EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenstaandeFacturen"_s), 0);
    // all well: the count alone
    server.Antwoord(u"POST"_s, u"facturen-svc/MailFactuur"_s, TNepAntwoord::Waarde(R"("Verstuurd")"));
    server.Route(u"POST"_s, u"facturen-svc/MailFactuur"_s, [](const TOpgenomenVerzoek&) {
        return TNepAntwoord::Waarde(R"("Verstuurd")");
    });
    // Nothing is ticked now, so the chosen row is the one that is mailed. This also gives the
    // singular in both texts.
    scherm->FGrid->VinkAlles(false);
    scherm->FGrid->Kies(11);
    dialogen.clear();
    scherm->MailAangevinkt();
    EXPECT_EQ(Teksten(), (QStringList{u"1 factuur mailen naar de klant(en)?"_s, u"1 factuur gemaild."_s}));
}

TEST_F(Facturen, PaymentPrefillRefusalAndNegativeAmount)
{
    Maak();
    scherm->FGrid->Kies(12);
    Druk(u"Openen"_s);
    // One payment attempt: the amount is queued first, the action opens the sheet of methods, and
    // the choice there brings up the amount prompt that takes the queued answer. wijze is the
    // place in the sheet: 1 is pin and 2 a bank transfer.
    auto betaal = [&](int wijze, const QString& bedrag) {
        dialogen.clear();
        server.WisVerzoeken();
        Antwoord(true, bedrag);
        scherm->VoerActieUit(3);
        Verwerk();
        EXPECT_EQ(BladTeksten().value(0), u"Hoe is er betaald? Openstaand: € 45,00"_s);
        KiesBlad(wijze);
    };
    betaal(1, u"0,00"_s);
    ASSERT_FALSE(dialogen.empty());
    EXPECT_EQ(dialogen[0].tekst, u"Betaling boeken"_s);
    EXPECT_EQ(dialogen[0].prompt, u"Bedrag (Pin)"_s);
    // The prompt proposes the open amount, so a full payment needs no typing.
    EXPECT_EQ(dialogen[0].waarde, u"45,00"_s);
    EXPECT_EQ(Teksten().value(1), u"Vul een bedrag in, bijvoorbeeld 45,00."_s);
    EXPECT_EQ(Aantal(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s), 0);
    // A text that is no number is refused in the same way as zero.
    betaal(0, u"tien"_s);
    EXPECT_EQ(Teksten().value(1), u"Vul een bedrag in, bijvoorbeeld 45,00."_s);

    server.Antwoord(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s, TNepAntwoord::Leeg());
    // A negative amount goes through, so that money can be paid back or a booking corrected; zero
    // alone is refused among the numbers tried here.
    betaal(2, u"-5,25"_s);
    const auto b = Naar(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Json(), QJsonDocument::fromJson(R"({"FactuurId":12,"Bedrag":-5.25,"Wijze":"bwOverschrijving"})").object());
    // payment reloads list and detail; the open amount is read when the
    // choice and the amount prompt open, and with the detail
    EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenstaandeFacturen"_s), 1);
    EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenBedrag"_s), 3);
}

// Another desk books on the invoice after this screen read it: the
// payment proposes what is open now, tells when nothing is, and after the
// server's refusal the detail shows what the server holds. A read that
// fails books nothing.
TEST_F(Facturen, APaymentIsProposedFromWhatIsOpenNow)
{
    Maak();
    scherm->FGrid->Kies(12);
    Druk(u"Openen"_s);
    ASSERT_TRUE(DetailRijen().contains(u"Nog te betalen |  | € 45,00 [Open]"_s));
    // Changes the open amount as a booking at another desk would, under the lock that the server's
    // handler takes.
    const auto zet = [this](double open) {
        std::lock_guard slot(FSlot);
        open12 = open;
    };

    zet(20); // 25 paid at the other desk
    server.WisVerzoeken();
    dialogen.clear();
    // Prepared for the amount prompt, which comes after the method is chosen. Cancelling there is
    // enough, as the test is after the amount proposed.
    Antwoord(false);
    scherm->VoerActieUit(3);
    Verwerk();
    EXPECT_EQ(BladTeksten().value(0), u"Hoe is er betaald? Openstaand: € 20,00"_s);
    // The detail behind the sheet was refreshed as well, so the two do not contradict each other.
    EXPECT_TRUE(DetailRijen().contains(u"Nog te betalen |  | € 20,00 [Open]"_s)) << DetailRijen().join(u'\n').toStdString();
    zet(15); // and 5 more while the choice is open
    KiesBlad(1);
    ASSERT_FALSE(dialogen.empty());
    EXPECT_EQ(dialogen.back().tekst, u"Betaling boeken"_s);
    // The amount is read again once the method is chosen: 15, not the 20 that the sheet's title
    // still had.
    EXPECT_EQ(dialogen.back().waarde, u"15,00"_s);
    EXPECT_TRUE(Naar(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s).empty());

    // paid in full at the other desk: nothing is asked, booked or requested
    zet(0);
    // Action 3 books a payment and 2 sends a payment request. Both read the open amount first and
    // stop with a message that says what was not done.
    for (const auto& [actie, niets] : {std::pair{3, "er is niets geboekt"}, std::pair{2, "er is geen betaalverzoek verstuurd"}}) {
        dialogen.clear();
        scherm->VoerActieUit(actie);
        Verwerk();
        EXPECT_EQ(Teksten(), QStringList{u"Factuur 2026-012 is intussen al betaald; "_s + QString::fromUtf8(niets) + u'.'})
            << actie;
        EXPECT_TRUE(BladTeksten().isEmpty());
        EXPECT_FALSE(DetailRijen().join(u'\n').contains(u"Nog te betalen"_s));
    }
    EXPECT_TRUE(Naar(u"POST"_s, u"facturen-svc/StuurBetaalverzoek"_s).empty());

    // refused by the server: the detail is read again
    zet(45);
    server.Antwoord(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s,
                    TNepAntwoord::Fout(400, u"Betaling"_s, u"Het bedrag is hoger dan wat openstaat."_s));
    dialogen.clear();
    Antwoord(true, u"45,00"_s);
    scherm->VoerActieUit(3);
    Verwerk();
    // The amount drops while the sheet is open, after the 45 was typed in advance. The server
    // refuses that, and the detail must then show 10 and not the 45 it had before.
    zet(10);
    KiesBlad(0);
    EXPECT_TRUE(Teksten().join(u'|').contains(u"Het bedrag is hoger dan wat openstaat."_s)) << Teksten().join(u'|').toStdString();
    EXPECT_TRUE(DetailRijen().contains(u"Nog te betalen |  | € 10,00 [Open]"_s)) << DetailRijen().join(u'\n').toStdString();
}

TEST_F(Facturen, APaymentWhoseOpenAmountCannotBeReadBooksNothing)
{
    TLekkeLijn& lijn = Lijn();
    LogIn();
    Maak();
    scherm->FGrid->Kies(12);
    Druk(u"Openen"_s);
    // Two ways to lose the answer: the connection is reset, or a gateway answers with a 504. In
    // both the screen does not know what is open.
    for (TLek lek : {TLek::ResetVoorAntwoord, TLek::Poort504}) {
        // Five losses leave room for retries: one that got through would hide the failure that is
        // tested here.
        lijn.Verlies(u"GET"_s, u"facturen-svc/OpenBedrag"_s, lek, 5);
        server.WisVerzoeken();
        dialogen.clear();
        scherm->VoerActieUit(3);
        Verwerk();
        // Losses that were not used up are removed, so they do not add to those of the next round.
        lijn.WisRegels();
        ASSERT_EQ(Teksten().size(), 1);
        EXPECT_TRUE(Teksten()[0].startsWith(u"Wat er nog openstaat kon niet worden gelezen; er is niets geboekt. "_s))
            << Teksten()[0].toStdString();
        EXPECT_TRUE(BladTeksten().isEmpty());
        EXPECT_TRUE(Naar(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s).empty());
    }
}

// A payment's answer is lost and so is its check: the next press first finds
// that it was booked, then books what the user gives for what is open now
// (the read-now shows the rest, so the press means a new payment).
TEST_F(Facturen, APaymentAfterALostOneFindsItFirstAndBooksTheRest)
{
    TLekkeLijn& lijn = Lijn();
    LogIn();
    // Books for real by lowering the open amount, so a payment whose answer was lost still shows
    // in the next read.
    server.Route(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s, [this](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(FSlot);
        open12 -= v.Json().value(u"Bedrag").toDouble();
        return TNepAntwoord::Leeg();
    });
    Maak();
    scherm->FGrid->Kies(12);
    Druk(u"Openen"_s);
    // Makes one payment attempt and returns the title of the sheet. The title is read before the
    // choice, while the sheet is still there.
    const auto betaal = [this](const QString& bedrag) {
        server.WisVerzoeken();
        dialogen.clear();
        Antwoord(true, bedrag);
        scherm->VoerActieUit(3);
        Verwerk();
        const QString keuze = BladTeksten().value(0);
        KiesBlad(1);
        Verwerk();
        return keuze;
    };
    // The write reaches the server and is booked, taking 45 down to 5; what is lost is its answer,
    // for which a 504 comes back.
    lijn.Verlies(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s, TLek::Poort504);
    // The two reads of what is open pass; after the write they are lost.
    lijn.Verlies(u"GET"_s, u"facturen-svc/OpenBedrag"_s, TLek::NietDoorgegeven, 10, 2);
    EXPECT_EQ(betaal(u"40,00"_s), u"Hoe is er betaald? Openstaand: € 45,00"_s);
    lijn.WisRegels();
    // Without the answer and without the check the screen cannot tell whether the payment was
    // booked, and says so instead of calling it failed.
    EXPECT_TRUE(Teksten().value(1).startsWith(u"De server antwoordde niet op tijd; mogelijk is het toch verwerkt."_s))
        << Teksten().join(u'|').toStdString();
    EXPECT_EQ(Aantal(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s), 1);

    EXPECT_EQ(betaal(u"5,00"_s), u"Hoe is er betaald? Openstaand: € 5,00"_s);
    const auto b = Naar(u"POST"_s, u"facturen-svc/RegistreerBetaling"_s);
    // The 40 is not sent a second time. The one request of this press holds the 5 that the user
    // gave for the rest.
    ASSERT_EQ(b.size(), 1u) << Teksten().join(u'|').toStdString();
    EXPECT_EQ(b[0].Json().value(u"Bedrag").toDouble(), 5.0);
    std::lock_guard slot(FSlot);
    EXPECT_EQ(open12, 0.0);
}

// A voucher's answer is lost and so is its check: the next press says that
// voucher was redeemed after all and asks no code (another code would be
// taken for it); the press after redeems the next voucher.
TEST_F(Facturen, AVoucherAfterALostOneIsToldFirst)
{
    TLekkeLijn& lijn = Lijn();
    LogIn();
    // Each voucher takes 20 off the open amount, so 45 becomes 25 after the first and 5 after the
    // second.
    server.Route(u"POST"_s, u"facturen-svc/VerzilverCadeaubon"_s, [this](const TOpgenomenVerzoek&) {
        std::lock_guard slot(FSlot);
        open12 -= 20;
        return TNepAntwoord::Waarde(R"("Verzilverd: € 20,00")");
    });
    Maak();
    scherm->FGrid->Kies(12);
    Druk(u"Openen"_s);
    const auto verzilver = [this](const QString& code) {
        server.WisVerzoeken();
        dialogen.clear();
        Antwoord(true, code);
        scherm->VoerActieUit(4);
        Verwerk();
    };
    lijn.Verlies(u"POST"_s, u"facturen-svc/VerzilverCadeaubon"_s, TLek::Poort504);
    // The read before passes; after the write the reads are lost.
    lijn.Verlies(u"GET"_s, u"facturen-svc/OpenBedrag"_s, TLek::NietDoorgegeven, 10, 1);
    verzilver(u"kvl-1"_s);
    lijn.WisRegels();
    EXPECT_EQ(Aantal(u"POST"_s, u"facturen-svc/VerzilverCadeaubon"_s), 1);
    EXPECT_TRUE(Teksten().value(1).startsWith(u"De server antwoordde niet op tijd; mogelijk is het toch verwerkt."_s))
        << Teksten().join(u'|').toStdString();

    verzilver(u"kvl-2"_s);
    // The open amount has gone from 45 to 25, which shows that the first voucher was redeemed. The
    // message is the one dialog, so the code prepared for this press was not asked for.
    EXPECT_EQ(Teksten(), QStringList{u"De cadeaubon van de vorige poging is toch verzilverd."_s});
    EXPECT_EQ(Aantal(u"POST"_s, u"facturen-svc/VerzilverCadeaubon"_s), 0);
    EXPECT_TRUE(DetailRijen().contains(u"Nog te betalen |  | € 25,00 [Open]"_s)) << DetailRijen().join(u'\n').toStdString();

    // The same code again, now as a fresh attempt: the earlier voucher has been reported, so this
    // press asks for the code and sends it.
    verzilver(u"kvl-2"_s);
    const auto v = Naar(u"POST"_s, u"facturen-svc/VerzilverCadeaubon"_s);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Json().value(u"Code").toString(), u"KVL-2");
    EXPECT_EQ(Teksten().value(1), u"Verzilverd: € 20,00"_s);
}

TEST_F(Facturen, SingleActionsReloadWhatTheyChanged)
{
    Maak();
    scherm->FGrid->Kies(12);
    Druk(u"Openen"_s);
    struct Geval {
        int actie;
        const char* pad;
        const char* vraag;
        int lijst; // reloads of the list
    };
    // The question names the amount that counts for the action: the 45.00 still open for a payment
    // request and the full 45.50 for a credit note. Crediting adds an invoice, so it reloads the
    // list; mail and a payment request leave the list as it was.
    const Geval gevallen[] = {
        {2, "facturen-svc/StuurBetaalverzoek",
         "Een betaalverzoek met een online betaallink sturen voor € 45,00? Daarna volgen automatische herinneringen.",
         0},
        {6, "facturen-svc/MaakCreditFactuur",
         "Creditfactuur maken voor factuur 2026-012 (€ 45,50)? Verkochte producten gaan terug in de voorraad. Dit kan "
         "niet ongedaan worden gemaakt.",
         1},
        {1, "facturen-svc/MailFactuur", "Factuur 2026-012 mailen naar de klant?", 0},
    };
    for (const Geval& g : gevallen) {
        server.Antwoord(u"POST"_s, QString::fromUtf8(g.pad), TNepAntwoord::Waarde(R"("Gedaan")"));
        server.WisVerzoeken();
        dialogen.clear();
        scherm->VoerActieUit(g.actie);
        Verwerk();
        EXPECT_EQ(Teksten(), (QStringList{QString::fromUtf8(g.vraag), u"Gedaan"_s})) << g.pad;
        EXPECT_EQ(Aantal(u"POST"_s, QString::fromUtf8(g.pad)), 1) << g.pad;
        EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenstaandeFacturen"_s), g.lijst) << g.pad;
        // a payment request first reads what is open now
        EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenBedrag"_s), g.actie == 1 ? 0 : g.actie == 2 ? 2 : 1) << g.pad;
    }
    // a failure shows the server's message bare and reloads: a refusal
    // may come from what another desk did meanwhile
    server.Antwoord(u"POST"_s, u"facturen-svc/MaakCreditFactuur"_s,
                    TNepAntwoord::Fout(400, u"Credit"_s, u"Al gecrediteerd"_s));
    server.WisVerzoeken();
    dialogen.clear();
    scherm->VoerActieUit(6);
    EXPECT_TRUE(Teksten().value(1).contains(u"Al gecrediteerd"_s)) << Teksten().value(1).toStdString();
    EXPECT_FALSE(Teksten().value(1).contains(u"mislukt"_s)) << "this screen shows the error bare";
    // The list is read once after the refusal too, so the user sees the state that the server
    // based it on.
    EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenstaandeFacturen"_s), 1);
    // offline: nothing is sent
    online = false;
    server.WisVerzoeken();
    dialogen.clear();
    scherm->VoerActieUit(1);
    EXPECT_EQ(Teksten(), QStringList{u"Dit kan alleen met verbinding."_s});
    EXPECT_TRUE(server.Verzoeken().empty());
}

TEST_F(Facturen, RefundNoteOnANewTrajectoryStartsOnTheInvoiceDate)
{
    Maak();
    // The trajectory belongs to client 6, the client of invoice 12, so the sheet can offer it.
    Entiteiten("Zorgtraject", R"([{"Id":3,"Nummer":"ZT-3","Naam":"Diabetes","StartDatum":"2026-01-05","Actief":true,
                                   "Klant":{"Id":6}}])");
    server.Antwoord(u"GET"_s, u"facturen-svc/ControleerZorgnota"_s, TNepAntwoord::Waarde(R"("Verwijzing ontbreekt\r\nAGB-code")"));
    server.Antwoord(u"POST"_s, u"facturen-svc/MaakRestitutieNota"_s,
                    TNepAntwoord::Json(200, R"({"ZorgtrajectId":4,"ZorgtrajectNummer":"ZT-4","Ontbreekt":""})"));
    scherm->FGrid->Kies(12);
    Druk(u"Openen"_s);
    server.WisVerzoeken();
    dialogen.clear();
    scherm->VoerActieUit(5);
    Verwerk();
    // The two missing items come from the server on separate lines and are joined with "; " in the
    // title. The new trajectory comes first, then the existing ones with their start date.
    EXPECT_EQ(BladTeksten().mid(0, 3),
              (QStringList{u"Zorgnota: voor welk zorgtraject?\r\nNog niet compleet: Verwijzing ontbreekt; AGB-code"_s,
                           u"Nieuw zorgtraject (eerste behandeling)"_s, u"ZT-3 - Diabetes (sinds 05-01-2026)"_s}));
    Antwoord(true, u"  "_s);
    // A name of spaces counts as empty: the screen says so and sends nothing.
    KiesBlad(0);
    EXPECT_EQ(Teksten().value(1), u"Vul een naam voor het zorgtraject in."_s);
    EXPECT_EQ(Aantal(u"POST"_s, u"facturen-svc/MaakRestitutieNota"_s), 0);
    scherm->VoerActieUit(5);
    Verwerk();
    Antwoord(true, u"Kloven hiel"_s);
    dialogen.clear();
    KiesBlad(0);
    // Counted over both attempts, since the requests were not cleared in between.
    const auto m = Naar(u"POST"_s, u"facturen-svc/MaakRestitutieNota"_s);
    ASSERT_EQ(m.size(), 1u);
    // ZorgtrajectId 0 asks for a new trajectory. It starts on 3 June, the date of the invoice, and
    // not on the 10th, the clock's today, so that the treatment falls within it.
    EXPECT_EQ(m[0].Json(), QJsonDocument::fromJson(
                               R"({"FactuurId":12,"ZorgtrajectId":0,"NieuwNaam":"Kloven hiel","NieuwStart":"2026-06-03"})")
                               .object());
    EXPECT_EQ(Teksten().value(1), u"Restitutienota gemaakt (zorgtraject ZT-4). Met PDF bekijken of Mailen naar klant "
                                  u"gaat de nota naar de klant."_s);

    // an existing trajectory, and what the note still lacks
    server.Antwoord(u"POST"_s, u"facturen-svc/MaakRestitutieNota"_s,
                    TNepAntwoord::Json(200, R"({"ZorgtrajectId":3,"ZorgtrajectNummer":"ZT-3","Ontbreekt":"AGB-code"})"));
    server.WisVerzoeken();
    scherm->VoerActieUit(5);
    Verwerk();
    dialogen.clear();
    KiesBlad(1);
    const auto n = Naar(u"POST"_s, u"facturen-svc/MaakRestitutieNota"_s);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].Json().value(u"ZorgtrajectId"_s).toInt(), 3);
    // With an existing trajectory the name stays empty, as nothing new is made.
    EXPECT_EQ(n[0].Json().value(u"NieuwNaam"_s).toString(), QString());
    // The note is made even when something is lacking; the same message then ends with what has to
    // be filled in.
    EXPECT_EQ(Teksten().value(0),
              u"Restitutienota gemaakt (zorgtraject ZT-3). Met PDF bekijken of Mailen naar klant gaat de nota naar de "
              u"klant.\r\n\r\nDeze gegevens ontbreken nog (vul ze aan op de desktop; de nota wordt daarna opnieuw "
              u"opgebouwd):\r\nAGB-code"_s);
    EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenstaandeFacturen"_s), 0) << "the note reloads the detail only";
    EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenBedrag"_s), 1);
}

TEST_F(Facturen, VoucherSaleEndsOnOutstanding)
{
    // Nine clients with the same last name, one more than the picker shows, so the last one must
    // be missing from it.
    Entiteiten("Klant", R"([
 {"Id":1,"Voornaam":"Anna","Achternaam":"Berg","Plaats":"Epe","Actief":true},
 {"Id":2,"Voornaam":"Anton","Achternaam":"Berg","Plaats":"","Actief":true},
 {"Id":3,"Voornaam":"Bert","Achternaam":"Berg","Plaats":"Ede","Actief":true},
 {"Id":4,"Voornaam":"Carla","Achternaam":"Berg","Actief":true},
 {"Id":5,"Voornaam":"Dirk","Achternaam":"Berg","Actief":true},
 {"Id":6,"Voornaam":"Eva","Achternaam":"Berg","Actief":true},
 {"Id":7,"Voornaam":"Frank","Achternaam":"Berg","Actief":true},
 {"Id":8,"Voornaam":"Gea","Achternaam":"Berg","Actief":true},
 {"Id":9,"Voornaam":"Henk","Achternaam":"Berg","Actief":true}])");
    server.Antwoord(u"POST"_s, u"facturen-svc/VerkoopCadeaubon"_s, TNepAntwoord::Waarde(R"("KVL-7Q2M")"));
    Maak();
    ASSERT_NE(scherm->FCadeaubonKnop, nullptr);
    // Starts from another period, so that the return to "Openstaand" at the end is a real change.
    scherm->FPeriodeKeuze->setCurrentIndex(2);
    Verwerk();
    server.WisVerzoeken();
    Antwoord(true, u"Berg"_s);
    Druk(u"Cadeaubon verkopen"_s);
    const QStringList opties = BladTeksten();
    EXPECT_EQ(opties.value(0), u"Voor welke klant?"_s);
    EXPECT_EQ(opties.value(1), u"Anna Berg (Epe)"_s);
    EXPECT_EQ(opties.value(2), u"Anton Berg"_s);
    EXPECT_FALSE(opties.contains(u"Henk Berg"_s)) << "at most 8 hits";
    EXPECT_TRUE(opties.contains(u"Gea Berg"_s));
    // a value of 0 is refused
    Antwoord(true, u"0"_s);
    // The sale stops at the refused value; the sheet has to be opened anew for the next attempt.
    KiesBlad(2);
    EXPECT_EQ(dialogen.back().tekst, u"Vul een waarde in, bijvoorbeeld 25,00."_s);
    EXPECT_EQ(Aantal(u"POST"_s, u"facturen-svc/VerkoopCadeaubon"_s), 0);

    Antwoord(true, u"Berg"_s);
    Druk(u"Cadeaubon verkopen"_s);
    dialogen.clear();
    server.WisVerzoeken();
    Antwoord(true, u"30,00"_s);
    // Counted from 0, so 1 is Anton Berg with id 2. The same entry is at 2 in the texts, which
    // start with the title.
    KiesBlad(1);
    ASSERT_GE(dialogen.size(), 2u);
    EXPECT_EQ(dialogen[0].tekst, u"Cadeaubon voor Anton Berg"_s);
    EXPECT_EQ(dialogen[0].waarde, u"25,00"_s);
    EXPECT_EQ(dialogen[1].tekst,
              u"Cadeaubon gemaakt. Code: KVL-7Q2M\r\nDe factuur staat bij Openstaand; boek daar de betaling."_s);
    const auto v = Naar(u"POST"_s, u"facturen-svc/VerkoopCadeaubon"_s);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Json(), QJsonDocument::fromJson(R"({"KlantId":2,"Waarde":30})").object());
    EXPECT_EQ(scherm->FPeriodeKeuze->currentText(), u"Openstaand"_s);
    EXPECT_EQ(scherm->Periode(), TFactuurPeriode::fpOpenstaand);
    // Setting the period back and reloading after the sale must not both load: the list is asked
    // once.
    EXPECT_EQ(Aantal(u"GET"_s, u"facturen-svc/OpenstaandeFacturen"_s), 1);
    // No list of the period: only the client's newest invoice, read before
    // the sale to find it after a lost answer.
    const auto gelezen = Naar(u"GET"_s, u"Factuur"_s);
    ASSERT_EQ(gelezen.size(), 1u);
    EXPECT_EQ(gelezen[0].QueryWaarde(u"$filter"_s), u"Klant/Id eq 2"_s);
}

TEST_F(Facturen, NoVoucherButtonWithoutTillRight)
{
    // a role without the till right: the server gives one in the login answer
    server.Antwoord(u"POST"_s, u"auth/Login"_s,
                    TNepAntwoord::Json(200, R"({"Token":"tok-2","VolledigeNaam":"X","Rol":"onbekend","MedewerkerId":3,
                                               "MfaStap":"","MfaTicket":""})"));
    // The rights belong to the session, so the new login has to come before Maak: the screen
    // decides on the button while it is being built.
    ASSERT_TRUE(TClientSession::Instance().Login(u"x"_s, u"x"_s));
    Maak();
    EXPECT_EQ(scherm->FCadeaubonKnop, nullptr);
    EXPECT_EQ(Knop(u"Cadeaubon verkopen"_s), nullptr);
}

// A scan of digits and Return in "Zoeken" only searches; the grid's filter
// row and the search hold together; a reload with a search typed hides an
// invoice another desk gave another client, and puts a new one in the
// sorted place it has among the rows shown.
TEST_F(FacturenZoeken, ScanFilterRowAndReloadWithASearch)
{
    KlikRij(u"2026-012"_s);
    scherm->FZoek->setFocus();
    // A scanner types its digits like a keyboard. Without the hyphen "2026015" is part of no
    // number, so no row is left, and Return must not open invoice 12, which was chosen before.
    QTest::keyClicks(scherm->FZoek, u"2026015"_s);
    QTest::keyClick(scherm->FZoek, Qt::Key_Return);
    Verwerk();
    EXPECT_EQ(Kolom(0), QStringList{});
    EXPECT_FALSE(scherm->FLD->DetailOpen());
    EXPECT_TRUE(server.Verzoeken().empty());
    Wis();
    // the filter row under "Status" and the search
    QLineEdit* e = scherm->FGrid->Kop()->Editor(8 + scherm->FGrid->Off());
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, u"open"_s);
    Verwerk();
    // The filter looks at the status shown: 12 was sent as open but shows "Vervallen" and is left
    // out.
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-011"_s, u"2026-016"_s}));
    Typ(u"jan"_s);
    // Both conditions hold at once: 14 also belongs to Jan van Dijk but shows "Credit", so the
    // filter keeps it out.
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-011"_s}));
    Wis();
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-011"_s, u"2026-016"_s}));
    e->clear();
    Verwerk();
    // another desk moves invoice 11 to another client
    Typ(u"jan"_s);
    // Invoice 11 is the first in the list. Id and name change together, because FactuurJson sends
    // them as one client.
    lijst[0].naam = "Piet Smit";
    lijst[0].klant = 7;
    ZetLijst(lijst);
    Druk(u"Vernieuwen"_s);
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-014"_s}));
    EXPECT_EQ(Voet(), (QStringList{u"1 factuur"_s, u"€ -16,53"_s, u"€ -3,47"_s, u"€ -20,00"_s}));
    // sorted on "Totaal": a new invoice of € 20,00 comes after 15 of the same total
    KlikKop(5);
    Wis();
    Typ(u"2026"_s);
    // Ascending by amount and not by text: -20, 12, 20, 30.25, 45.50 and 50.
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-014"_s, u"2026-013"_s, u"2026-015"_s, u"2026-016"_s, u"2026-012"_s, u"2026-011"_s}));
    // The total equals that of invoice 15, so the place of the new row depends on how equal
    // amounts are ordered.
    lijst.push_back({17, "2026-017", 9, "Jan de Wit", "fsOpen", "2026-06-30", 8.26, 1.74, 20, ""});
    ZetLijst(lijst);
    Druk(u"Vernieuwen"_s);
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-014"_s, u"2026-013"_s, u"2026-015"_s, u"2026-017"_s, u"2026-016"_s, u"2026-012"_s, u"2026-011"_s}));
    // The search grows to "2026-01", which matches the same seven invoices, so the rows must keep
    // their places when the filter runs again.
    Typ(u"-01"_s);
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-014"_s, u"2026-013"_s, u"2026-015"_s, u"2026-017"_s, u"2026-016"_s, u"2026-012"_s, u"2026-011"_s}));
    // With "2026-017" typed the new invoice is left, and the totals row shows its amounts alone.
    Typ(u"7"_s);
    EXPECT_EQ(Kolom(0), (QStringList{u"2026-017"_s}));
    EXPECT_EQ(Voet(), (QStringList{u"1 factuur"_s, u"€ 8,26"_s, u"€ 1,74"_s, u"€ 20,00"_s}));
}

} // namespace
