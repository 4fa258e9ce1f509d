// The purchase-invoices screen on the fake server: the tree, filters,
// colours and totals, the invoice actions, the read-in queue and the
// documents pane, as a user sees and uses them.

#include "HoofdvensterProef.h"
#include "InkoopOmgeving.h"
#include "KeuzeBladProef.h"
#include "KopMaat.h"
#include "uFmxInkoopGrid.h"
#include "uKvlBestandDrop.h"
#include "uKvlVenster.h"
#include "uRegistreerInkoop.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace {

class InkoopGrid : public InkoopSchermTest {
protected:
    void SetUp() override
    {
        // The base class goes first: the lines below already fill the server it provides, and Open
        // later needs its vorm and ouder.
        InkoopSchermTest::SetUp();
        // newest first both by date and in the store's own order
        server.ZetEntiteiten(u"InkoopFactuur"_s,
                             {Factuur(10, u"ikConcept"_s, u"2026-06-10"_s, u"Pedi-Groothandel"_s, u"P-17"_s, "100", "21",
                                      "121", {{u"Omschrijving"_s, u"Verband"_s}}),
                              Factuur(11, u"ikConcept"_s, u"2026-06-05"_s, u"Apotheek Centrum"_s, u"A-3"_s, "10", "0.9",
                                      "10.9", {{u"Bron"_s, u"ibBon"_s}, {u"Betaalwijze"_s, u"biPin"_s}}),
                              Factuur(12, u"ikGeboekt"_s, u"2026-05-20"_s, u"Voetzorg BV"_s, u"V-88"_s, "1020.25",
                                      "214.25", "1234.5",
                                      {{u"Vervaldatum"_s, u"2026-06-14"_s}, {u"Omschrijving"_s, u"Instrumenten"_s},
                                       {u"GeboektDoor"_s, u"Anna Admin"_s}}),
                              Factuur(13, u"ikBetaald"_s, u"2026-04-02"_s, u"Drogisterij Kort"_s, QString(), "50", "10.5",
                                      "60.5",
                                      {{u"Vervaldatum"_s, u"2026-04-10"_s}, {u"BetaaldOp"_s, u"2026-04-09"_s},
                                       {u"AftrekType"_s, u"atVrijgesteld100"_s}, {u"Notitie"_s, u"kantoor"_s}})});
        // Invoices 11 and 13 have no lines on purpose, so that an expanded invoice without lines
        // can be seen too. The amount after the quantity is that of the whole line, not of one
        // piece: the two lines of invoice 10 add up to 50 + 50 = 100 excluding VAT and 10.5 + 10.5
        // = 21 VAT, the same as the invoice itself.
        server.ZetEntiteiten(u"InkoopFactuurRegel"_s,
                             {Regel(101, 10, u"Scalpelmesjes"_s, 2, 50, 21, 10.5),
                              Regel(102, 10, u"Gaasjes"_s, 1, 50, 21, 10.5),
                              Regel(121, 12, u"Nagelknipper"_s, 5, 1020.25, 21, 214.25)});
        // These fixed answers report success but change nothing in the stored invoices. After a
        // booking or payment a reload brings back the old status, so a test can book or pay the
        // same invoice again. A test that needs the status to move sets a route of its own that
        // rewrites the store.
        server.Antwoord(u"POST"_s, u"inkoop/Boek"_s, TNepAntwoord::Leeg(204));
        server.Antwoord(u"POST"_s, u"inkoop/RegistreerBetaling"_s, TNepAntwoord::Leeg(204));
    }
    void TearDown() override
    {
        // The screen is built on the base's vorm, so it has to go before the base tears down.
        // Where a test built no screen here, or has already freed it, the reset does nothing.
        scherm.reset();
        InkoopSchermTest::TearDown();
    }
    TFmxInkoopGrid* Open()
    {
        // make_unique builds the new screen before the assignment frees an old one. A test that
        // calls Open in a loop therefore frees tester and scherm at the end of a round, or else
        // two screens would for a moment stand on the same form.
        scherm = std::make_unique<TFmxInkoopGrid>(nullptr, vorm.get(), ouder);
        // The model tester is attached before the first load, so it also watches that fill, and
        // after it the expanding, filtering and reloading a test does.
        tester = std::make_unique<QAbstractItemModelTester>(scherm->Grid()->Model());
        scherm->Laad();
        Verwerk();
        return scherm.get();
    }
    QString Info() const { return scherm->Grid()->InfoLabel()->text(); }
    // Chooses an invoice's row by a click on its supplier cell.
    void Kies(int id)
    {
        // Klik counts the tick column as 0, while RijVan and Cel start after it. So a click on
        // column 3 lands on what RijVan gives at index 2, the supplier, and a click on column 1 on
        // the "+" or "−" that RijVan gives at index 0.
        Klik(scherm->Grid(), id, 3);
        Verwerk();
    }
    QString Pdf(const QString& naam)
    {
        // The file closes when f goes out of scope, so its content is on disk before the caller
        // can drop the path. The content is the same 17 bytes for each name; a second call with
        // the same name rewrites an identical file, which lets a test drop "the same file" again.
        // One test compares these bytes with what is sent, so a change here has to be made there
        // too.
        QFile f(thuis.filePath(naam));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n% proef\n");
        return f.fileName();
    }
    // The drop functions are given a point in the form's coordinates, hence the mapping from the
    // widget to vorm.
    QPoint MiddenVan(QWidget* w) const { return w->mapTo(vorm.get(), w->rect().center()); }
    // An invoice's attachments kept as the server does: a document added is
    // in its list; a file named weigerBestand is refused.
    void DocumentenVolgenDeServer(const QString& weigerBestand = QString())
    {
        // Starting from an empty list fixes the ids: the first document stored gets 80 + 0 = 80,
        // the next 81. This holds as long as a test does not take documents out of the list.
        server.ZetEntiteiten(u"InkoopDocument"_s, {});
        server.Route(u"POST"_s, u"inkoop/VoegDocumentToe"_s, [this, weigerBestand](const TOpgenomenVerzoek& v) {
            // The refusal returns before the list is touched, so a refused file leaves no document
            // behind. With the default empty name nothing is refused.
            if (!weigerBestand.isEmpty() && v.Json().value(u"Bestandsnaam"_s).toString() == weigerBestand)
                return TNepAntwoord::Fout(400, u"Document"_s, u"Dit bestand is te groot."_s);
            auto lijst = server.Entiteiten(u"InkoopDocument"_s);
            const int id = 80 + int(lijst.size());
            // Grootte is the length of the decoded bytes, as for a file on disk: 17 for a file
            // made by Pdf, not the 24 characters of its base64 text.
            lijst.push_back(QJsonObject{
                {u"Id"_s, id}, {u"InkoopFactuurId"_s, v.Json().value(u"InkoopFactuurId"_s)}, {u"Soort"_s, u"pdf"_s},
                {u"Bestandsnaam"_s, v.Json().value(u"Bestandsnaam"_s)}, {u"MimeType"_s, u"application/pdf"_s},
                {u"Grootte"_s,
                 int(QByteArray::fromBase64(v.Json().value(u"InhoudBase64"_s).toString().toLatin1()).size())},
                {u"Omschrijving"_s, QString()}, {u"Ontvangen"_s, u"2026-06-15T10:00:00"_s},
                {u"MogelijkDubbel"_s, false}});
            server.ZetEntiteiten(u"InkoopDocument"_s, lijst);
            return TNepAntwoord::Waarde(QByteArray::number(id));
        });
        // The list is built anew from the store at each request, so the pane sees a document as
        // soon as the POST route has added it. Both ids go through toInt because one is a JSON
        // number and the other comes as text from the query.
        server.Route(u"GET"_s, u"inkoop/Documenten"_s, [this](const TOpgenomenVerzoek& v) {
            QJsonArray a;
            for (const QJsonObject& d : server.Entiteiten(u"InkoopDocument"_s))
                if (d.value(u"InkoopFactuurId"_s).toInt() == v.QueryWaarde(u"InkoopFactuurId"_s).toInt())
                    a.append(d);
            return TNepAntwoord::Json(200, Compact(QJsonObject{{u"value"_s, a}}));
        });
    }
    // The names come in the order in which the server stored them, so a test can check both what
    // arrived and in which order.
    QStringList Bestandsnamen()
    {
        QStringList namen;
        for (const QJsonObject& d : server.Entiteiten(u"InkoopDocument"_s))
            namen << d.value(u"Bestandsnaam"_s).toString();
        return namen;
    }
    // Builds the answer to a read-in. A factuur of 0 stands for "no concept was made"; a dubbel
    // other than 0 is the id of the existing invoice that the file seems to repeat. Herkend(10) is
    // thus a success with concept 10, and Herkend(0, 12) a file that was read but turned out to
    // double invoice 12.
    QByteArray Herkend(int factuur, int dubbel = 0)
    {
        return Compact(QJsonObject{{u"value"_s, QJsonObject{{u"DocumentId"_s, 70},
                                                           {u"InkoopFactuurId"_s, factuur},
                                                           {u"DubbelVanFactuurId"_s, dubbel},
                                                           {u"LeverancierNaam"_s, u"Pedi-Groothandel"_s},
                                                           {u"Factuurnummer"_s, u"P-18"_s},
                                                           {u"TotaalInclBtw"_s, 121},
                                                           {u"AantalRegels"_s, 2}}}});
    }

    std::unique_ptr<TFmxInkoopGrid> scherm;
    // Declared after scherm so that, when the members are destroyed in reverse order, the tester
    // goes before the screen whose model it watches.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(InkoopGrid, TreeAfterLoadWithTotalsColoursAndInfo)
{
    Open();
    TKvlGrid* g = scherm->Grid();
    // Just the four invoices: nothing is expanded after a load, so there are no heading or line
    // rows among them.
    EXPECT_EQ(Ids(g), (std::vector<int>{10, 11, 12, 13}));
    // The fifteen columns of one invoice. The test data gives invoice 12 no deduction type,
    // payment method or source, and the row shows full deduction, bank transfer and PDF for them.
    // Amounts have a dot for thousands and a comma for decimals.
    EXPECT_EQ(RijVan(g, 12), (QStringList{u"+"_s, u"20-05-2026"_s, u"Voetzorg BV"_s, u"V-88"_s, u"Instrumenten"_s,
                                          u"1.020,25"_s, QString(), u"214,25"_s, u"1.234,50"_s,
                                          u"Volledig terugvorderbaar"_s, u"Overschrijving"_s, u"14-06-2026"_s,
                                          u"Geboekt"_s, u"PDF"_s, QString()}));
    EXPECT_EQ(RijVan(g, 13).mid(9, 6), (QStringList{u"Niet aftrekbaar"_s, u"Overschrijving"_s, u"10-04-2026"_s,
                                                    u"Betaald"_s, u"PDF"_s, u"kantoor"_s}));
    EXPECT_EQ(RijVan(g, 11).mid(10, 4), (QStringList{u"Pin"_s, QString(), u"Concept"_s, u"Kassabon"_s}));
    // The totals by hand: 100 + 10 + 1020.25 + 50 = 1180.25 excluding VAT, 21 + 0.9 + 214.25 +
    // 10.5 = 246.65 VAT, and 121 + 10.9 + 1234.5 + 60.5 = 1426.90 including it. Concepts count
    // along with booked and paid invoices.
    EXPECT_EQ(TotaalVan(g), (QStringList{QString(), QString(), u"4 facturen"_s, QString(), QString(), u"1.180,25"_s,
                                         QString(), u"246,65"_s, u"1.426,90"_s, QString(), QString(), QString(),
                                         QString(), QString(), QString()}));
    // booked and due yesterday: red; paid long overdue: plain
    EXPECT_EQ(Cel(g, 12, 11, Qt::BackgroundRole).value<QBrush>().color().rgba(), 0xFFFFD5D5u);
    // Colours are compared as 0xAARRGGBB, so the opacity has to match as well as the shade.
    EXPECT_EQ(Cel(g, 12, 11, Qt::ForegroundRole).value<QBrush>().color().rgba(), 0xFF800000u);
    EXPECT_FALSE(Cel(g, 13, 11, Qt::BackgroundRole).isValid());
    // The status cell has a colour of its own, apart from that of the due date: one for a concept
    // and another for a paid invoice.
    EXPECT_EQ(Cel(g, 10, 12, Qt::BackgroundRole).value<QBrush>().color().rgba(), 0xFFFFEECCu);
    EXPECT_EQ(Cel(g, 13, 12, Qt::BackgroundRole).value<QBrush>().color().rgba(), 0xFFD9F2D9u);
    EXPECT_EQ(Info(), u"Klik op een factuur om de regels te tonen. Wijzigen: dubbelklik. Bestanden kunnen op het "
                      u"scherm worden gesleept."_s);

    // filters refill from what is loaded, without asking the server
    server.WisVerzoeken();
    // "Niet betaald" takes concepts as well as booked invoices, so only the paid invoice 13 drops
    // out.
    scherm->StatusKeuze()->setCurrentIndex(4); // "Niet betaald"
    EXPECT_EQ(Ids(g), (std::vector<int>{10, 11, 12}));
    scherm->StatusKeuze()->setCurrentIndex(3); // "Betaald"
    EXPECT_EQ(Ids(g), (std::vector<int>{13}));
    // The total row follows the filter instead of what was loaded, and its caption changes to the
    // singular for one invoice. With none, further down, it is the plural again: "0 facturen".
    EXPECT_EQ(TotaalVan(g).mid(2, 7), (QStringList{u"1 factuur"_s, QString(), QString(), u"50,00"_s, QString(),
                                                   u"10,50"_s, u"60,50"_s}));
    scherm->StatusKeuze()->setCurrentIndex(0);
    // The amount is typed as the grid writes it, with the thousands dot. It finds invoice 12,
    // whose stored total is 1234.5, so the search works on the displayed text of an amount.
    QTest::keyClicks(scherm->Zoek(), u"1.234,50"_s);
    EXPECT_EQ(Ids(g), (std::vector<int>{12}));
    scherm->Zoek()->clear();
    QTest::keyClicks(scherm->Zoek(), u"scalpel"_s); // lines are not searched
    EXPECT_EQ(Ids(g), std::vector<int>{});
    EXPECT_EQ(TotaalVan(g).value(2), u"0 facturen"_s);
    EXPECT_EQ(Volgorde(), QStringList());
}

TEST_F(InkoopGrid, TheCaptionsFit)
{
    Open();
    EXPECT_EQ(AfgekapteKoppen(scherm->Grid()), QStringList());
}

TEST_F(InkoopGrid, ChoosingExpandsOneInvoiceAtATime)
{
    Open();
    TKvlGrid* g = scherm->Grid();
    // "Uitklappen bij selecteren" is ticked on a fresh screen, so choosing the invoice is enough
    // to expand it.
    Kies(12);
    EXPECT_EQ(scherm->HuidigId(), 12);
    EXPECT_EQ(Ids(g), (std::vector<int>{10, 11, 12, 400000012, 800000121, 13})) << "booked: no new-line row";
    EXPECT_EQ(RijVan(g, 400000012).mid(1, 9),
              (QStringList{u"Aantal"_s, u"Omschrijving regel"_s, u"Kostensoort"_s, u"Voorraadartikel"_s, u"Excl."_s,
                           u"Btw %"_s, u"Btw"_s, u"Incl."_s, u"Btw-behandeling"_s}));
    // The sign is U+2212, the real minus, not the hyphen of the keyboard; comparing with a plain
    // "-" would fail.
    EXPECT_EQ(RijVan(g, 12).value(0), QString(QChar(0x2212)));
    EXPECT_EQ(Info(), u"Voetzorg BV  ·  Geboekt  ·  PDF  ·  geboekt door Anna Admin      Geboekt: alleen "
                      u"btw-behandeling, notitie, artikel en aantal zijn te wijzigen"_s);
    // The line's text is grey because the invoice is booked and most of the line can no longer be
    // changed. The invoice's own row is bold while it is open and current.
    EXPECT_EQ(Cel(g, 800000121, 2, Qt::ForegroundRole).value<QBrush>().color().rgba(), 0xFF6D6D6Du);
    EXPECT_TRUE(Cel(g, 12, 3, Qt::FontRole).value<QFont>().bold());

    Kies(10);
    // Choosing 10 has closed 12. A concept shows its heading, its lines in order and, last, the
    // row for a new line, which the booked invoice 12 did not have.
    EXPECT_EQ(Ids(g), (std::vector<int>{10, 400000010, 800000101, 800000102, 1200000010, 11, 12, 13}));
    // Excluding 50,00 is for both pieces together: 50.00 + 10.50 = 60.50 including VAT, with no
    // multiplication by the quantity of 2.
    EXPECT_EQ(RijVan(g, 800000101).mid(0, 10),
              (QStringList{QString(), u"2"_s, u"Scalpelmesjes"_s, QString(), QString(), u"50,00"_s, u"21"_s,
                           u"10,50"_s, u"60,50"_s, u"Volledig terugvorderbaar"_s}));
    EXPECT_EQ(RijVan(g, 1200000010).value(2), u"+ nieuwe regel  (dubbelklik)"_s);
    EXPECT_TRUE(Cel(g, 1200000010, 2, Qt::FontRole).value<QFont>().italic());

    // a line row makes its invoice current and expands nothing
    Kies(800000102);
    EXPECT_EQ(scherm->HuidigId(), 10);
    EXPECT_TRUE(scherm->IsOpen(10));

    // the "−" collapses; "Alles uitklappen" also opens what a filter hides
    Klik(g, 10, 1);
    Verwerk();
    EXPECT_FALSE(scherm->IsOpen(10));
    scherm->Auto()->setChecked(false);
    Druk(u"Alles uitklappen"_s);
    scherm->StatusKeuze()->setCurrentIndex(3);
    // Invoice 13 has no lines and is paid, so its heading row is all that expanding adds.
    EXPECT_EQ(Ids(g), (std::vector<int>{13, 400000013}));
    scherm->StatusKeuze()->setCurrentIndex(0);
    for (int id : {10, 11, 12, 13})
        EXPECT_TRUE(scherm->IsOpen(id)) << id;
    // The reload builds the rows anew, so which invoices are open has to be kept by invoice id
    // outside those rows.
    scherm->Laad();
    EXPECT_TRUE(scherm->IsOpen(11)) << "expansion survives a reload";
    Druk(u"Alles inklappen"_s);
    EXPECT_EQ(Ids(g), (std::vector<int>{10, 11, 12, 13}));
}

TEST_F(InkoopGrid, BookingTakesTheTickedConceptsAndListsFailures)
{
    Open();
    TKvlGrid* g = scherm->Grid();
    // With the box off, the clicks on the tick column cannot expand an invoice and shift the rows
    // to be ticked next.
    scherm->Auto()->setChecked(false);
    for (int id : {10, 11, 12})
        Klik(g, id, 0);
    EXPECT_EQ(g->Aangevinkt(), (std::vector<int>{10, 11, 12}));
    server.WisVerzoeken();
    Druk(u"Boeken"_s);
    // Three invoices are ticked but the question says two: invoice 12 is already booked and is
    // left out before the user is asked, without a message about it.
    EXPECT_EQ(vragen, QStringList{u"2 conceptfacturen boeken? Daarna tellen ze mee in de btw-aangifte."_s});
    // The server gets one request for each invoice, in the order of the grid, so one failure
    // cannot hold back the others.
    const auto boek = Naar(u"POST"_s, u"inkoop/Boek"_s);
    ASSERT_EQ(boek.size(), 2u);
    EXPECT_EQ(boek[0].Json().value(u"InkoopFactuurId"_s).toInt(), 10);
    EXPECT_EQ(boek[1].Json().value(u"InkoopFactuurId"_s).toInt(), 11);
    EXPECT_TRUE(g->Aangevinkt().empty()) << "ticks clear after booking";
    EXPECT_TRUE(meldingen.isEmpty());

    // one of two fails: the other is booked, one message lists the failure
    server.Route(u"POST"_s, u"inkoop/Boek"_s, [](const TOpgenomenVerzoek& v) {
        if (v.Json().value(u"InkoopFactuurId"_s).toInt() == 11)
            return TNepAntwoord::Fout(400, u"Boeken"_s, u"Er ontbreekt een kostensoort."_s);
        return TNepAntwoord::Leeg(204);
    });
    vragen.clear();
    Klik(g, 10, 0);
    Klik(g, 11, 0);
    Druk(u"Boeken"_s);
    EXPECT_EQ(vragen, QStringList{u"2 conceptfacturen boeken? Daarna tellen ze mee in de btw-aangifte."_s});
    ASSERT_EQ(meldingen.size(), 1);
    // The message starts with the number that did succeed and names the failed invoice by supplier
    // and number, followed by the server's own reason.
    EXPECT_TRUE(meldingen[0].startsWith(u"1 geboekt. Niet gelukt:\r\n• Apotheek Centrum A-3: "_s)) << meldingen[0].toStdString();
    EXPECT_TRUE(meldingen[0].endsWith(u"Er ontbreekt een kostensoort."_s)) << meldingen[0].toStdString();

    // nothing suitable: a message and no question
    vragen.clear();
    meldingen.clear();
    // This part also relies on the ticks being gone after a partly failed run: were 11 still
    // ticked, the button would ask to book it instead of showing the message.
    Kies(13);
    Druk(u"Boeken"_s);
    EXPECT_TRUE(vragen.isEmpty());
    EXPECT_EQ(meldingen, QStringList{u"Vink conceptfacturen aan (of kies er een) om te boeken."_s});
}

TEST_F(InkoopGrid, PaymentAsksHowAndWhenAndRefusesAWrongDate)
{
    Open();
    Kies(12);
    // Runs one payment: sets the date to be given, presses the button, and picks an entry of the
    // choice sheet by its index, with -1 for cancelling. invoer is set before the press so that it
    // is in place whenever the date is asked. The title is read before choosing, while the sheet
    // is still there, and is returned for checking.
    auto betaal = [&](const QString& datum, int keuze) {
        invoer = datum;
        Druk(u"Betaald..."_s);
        const QString titel = BladTeksten(*vorm).value(0);
        const bool open = KiesNummerInBlad(*vorm, keuze);
        EXPECT_TRUE(open);
        if (!open)
            return QString();
        Verwerk();
        return titel;
    };
    server.WisVerzoeken();
    EXPECT_EQ(betaal(u"14-06-2026"_s, 2), u"Hoe is er betaald? (1 factuur)"_s);
    ASSERT_FALSE(dialogen.empty());
    EXPECT_EQ(dialogen.back().tekst, u"Betaald..."_s);
    EXPECT_EQ(dialogen.back().prompt, u"Betaald op (dd-mm-jjjj)"_s);
    // The date proposed is 15-06-2026, which serves as today in these tests, while the one sent is
    // the 14th the user typed: the proposal does not win from the input.
    EXPECT_EQ(dialogen.back().waarde, u"15-06-2026"_s);
    const auto b = Naar(u"POST"_s, u"inkoop/RegistreerBetaling"_s);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Json().value(u"InkoopFactuurId"_s).toInt(), 12);
    // The request names the payment method without the prefix that stored invoices carry: "pin"
    // here against "biPin" in the test data.
    EXPECT_EQ(b[0].Json().value(u"Betaalwijze"_s).toString(), u"pin"_s);
    EXPECT_TRUE(b[0].Json().value(u"Datum"_s).toString().startsWith(u"2026-06-14"_s));

    server.WisVerzoeken();
    // 31-02-2026 has the right shape but is not a day in the calendar, so checking the pattern
    // alone would let it through. The sheet does open; it is the payment request that must stay
    // away.
    betaal(u"31-02-2026"_s, 0);
    EXPECT_EQ(meldingen, QStringList{u"Schrijf de datum als 15-11-2026."_s});
    EXPECT_TRUE(Naar(u"POST"_s, u"inkoop/RegistreerBetaling"_s).empty());

    meldingen.clear();
    // Invoice 12 can be paid once more because the fixed answer to the first payment left it
    // booked in the store.
    server.Antwoord(u"POST"_s, u"inkoop/RegistreerBetaling"_s,
                    TNepAntwoord::Fout(400, u"Betaling"_s, u"Deze factuur is al betaald."_s));
    betaal(u"14-06-2026"_s, 0);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(u"Niet alles is vastgelegd:\r\n• "_s)) << meldingen[0].toStdString();
    EXPECT_TRUE(meldingen[0].endsWith(u"Deze factuur is al betaald."_s)) << meldingen[0].toStdString();

    // cancelling the choice sends nothing
    server.WisVerzoeken();
    meldingen.clear();
    betaal(u"14-06-2026"_s, -1);
    EXPECT_TRUE(Naar(u"POST"_s, u"inkoop/RegistreerBetaling"_s).empty());
    // A concept is refused before the sheet appears. That is why the button is pressed directly
    // here: the betaal helper expects an open sheet and would fail.
    Kies(10);
    Druk(u"Betaald..."_s);
    EXPECT_EQ(meldingen, QStringList{u"Vink geboekte (nog niet betaalde) facturen aan, of kies er een."_s});
}

TEST_F(InkoopGrid, ContextMenuFollowsTheStatus)
{
    Open();
    scherm->Auto()->setChecked(false);
    // Opens the menu with a right click and gives back its captions, with "-" for a separator. The
    // menu stays open, so the caller can still trigger one of its actions. If no menu appeared the
    // list is empty and the comparison fails, instead of a null pointer being used.
    auto menu = [&](int id) {
        Klik(scherm->Grid(), id, 3, Qt::RightButton);
        QStringList items;
        if (QMenu* m = KvlHuidigMenu())
            for (QAction* a : m->actions())
                items << (a->isSeparator() ? u"-"_s : a->text());
        return items;
    };
    EXPECT_EQ(menu(12), (QStringList{u"Voetzorg BV  –  V-88"_s, u"-"_s, u"Wijzigen..."_s, u"Uitklappen"_s, u"-"_s,
                                     u"Betaald..."_s, u"Terug naar concept..."_s}));
    // The right click also makes the invoice current, so the actions of the menu and the rest of
    // the screen are about the same invoice.
    EXPECT_EQ(scherm->HuidigId(), 12);
    // Invoice 13 has no number, so the heading is the supplier alone, without a dangling dash. For
    // a paid invoice the part with status actions falls away, together with its separator.
    EXPECT_EQ(menu(13), (QStringList{u"Drogisterij Kort"_s, u"-"_s, u"Wijzigen..."_s, u"Uitklappen"_s}));
    EXPECT_EQ(menu(10), (QStringList{u"Pedi-Groothandel  –  P-17"_s, u"-"_s, u"Wijzigen..."_s, u"Uitklappen"_s,
                                     u"Nieuwe regel"_s, u"Regel verwijderen"_s, u"-"_s, u"Boeken"_s,
                                     u"Factuur verwijderen..."_s}));
    // "Boeken" from the menu books this invoice alone, whatever is ticked
    Klik(scherm->Grid(), 11, 0);
    ASSERT_EQ(scherm->Grid()->Aangevinkt(), std::vector<int>{11});
    // Called just to open the menu for invoice 10; the captions were checked above.
    menu(10);
    server.WisVerzoeken();
    // Counted from 0 with the separators included: heading 0, separator 1, "Wijzigen..." 2,
    // "Uitklappen" 3, the two line actions 4 and 5, separator 6, "Boeken" 7. An entry added above
    // it moves this index.
    KvlHuidigMenu()->actions().at(7)->trigger();
    Verwerk();
    EXPECT_EQ(vragen, QStringList{u"1 conceptfactuur boeken? Daarna tellen ze mee in de btw-aangifte."_s});
    ASSERT_EQ(Naar(u"POST"_s, u"inkoop/Boek"_s).size(), 1u);
    EXPECT_EQ(Naar(u"POST"_s, u"inkoop/Boek"_s)[0].Json().value(u"InkoopFactuurId"_s).toInt(), 10);
}

TEST_F(InkoopGrid, BackToConceptAndDeleteAskFirstAndReload)
{
    server.Antwoord(u"POST"_s, u"inkoop/TerugNaarConcept"_s, TNepAntwoord::Leeg(204));
    Open();
    // Invoice 13 is paid, and a paid invoice cannot go back to concept: it gets the message and no
    // question.
    Kies(13);
    Druk(u"Terug naar concept"_s);
    EXPECT_EQ(meldingen, QStringList{u"Kies een geboekte (nog niet betaalde) factuur."_s});
    Kies(12);
    server.WisVerzoeken();
    Druk(u"Terug naar concept"_s);
    EXPECT_EQ(vragen.value(0), u"Terug naar concept? De factuur telt dan niet meer mee in de btw-aangifte en de "
                               u"voorraad van de artikelregels wordt teruggedraaid."_s);
    EXPECT_EQ(Naar(u"POST"_s, u"inkoop/TerugNaarConcept"_s).size(), 1u);
    EXPECT_FALSE(Naar(u"GET"_s, u"InkoopFactuur"_s).empty()) << "reloaded";

    meldingen.clear();
    vragen.clear();
    // Invoice 12 is still current and still booked, since the fixed 204 did not change the store
    // and the reload brought the old status back. So the refusal here concerns a booked invoice.
    Druk(u"Factuur verwijderen"_s);
    EXPECT_EQ(meldingen, QStringList{u"Alleen een conceptfactuur kan verwijderd worden."_s});
    Kies(11);
    server.WisVerzoeken();
    Druk(u"Factuur verwijderen"_s);
    EXPECT_EQ(vragen, QStringList{u"Conceptfactuur van Apotheek Centrum verwijderen? Bijlagen blijven bewaard bij de "
                                  u"ongekoppelde documenten."_s});
    // No route is set for this DELETE: the fake server takes the invoice out of its own store,
    // which is why 11 is missing after the reload. With the current invoice gone, HuidigId falls
    // back to 0 and the info text to the general hint.
    EXPECT_EQ(Naar(u"DELETE"_s, u"InkoopFactuur(11)"_s).size(), 1u);
    EXPECT_EQ(scherm->HuidigId(), 0);
    EXPECT_EQ(Ids(scherm->Grid()), (std::vector<int>{10, 12, 13}));
    EXPECT_TRUE(Info().startsWith(u"Klik op een factuur"_s));
}

TEST_F(InkoopGrid, OfflineEmptiesTheGridAndRefusesWork)
{
    bool online = false;
    // Built by hand instead of through Open, because OpOnline has to be in place before the first
    // Laad.
    scherm = std::make_unique<TFmxInkoopGrid>(nullptr, vorm.get(), ouder);
    scherm->OpOnline = [&online] { return online; };
    scherm->Laad();
    Verwerk();
    EXPECT_TRUE(Ids(scherm->Grid()).empty());
    EXPECT_EQ(Info(), u"Inkoop is alleen met verbinding te gebruiken."_s);
    for (const QString& k : {u"Nieuwe factuur"_s, u"Ongekoppelde documenten..."_s, u"Factuur/bon inlezen..."_s})
        Druk(k);
    // One message for each of the three buttons pressed: each of these actions checks the
    // connection itself.
    EXPECT_EQ(meldingen, (QStringList{u"Dit kan alleen met verbinding."_s, u"Dit kan alleen met verbinding."_s,
                                      u"Dit kan alleen met verbinding."_s}));
    EXPECT_TRUE(Naar(u"GET"_s, u"InkoopFactuur"_s).empty());
    EXPECT_EQ(KvlBestandDropZoek(MiddenVan(scherm->Grid())), nullptr) << "no drop target offline";
}

TEST_F(InkoopGrid, FailedLoadEmptiesTheGridWithTheServersMessage)
{
    // Loading with success first matters: the grid then holds four invoices, so its being empty at
    // the end shows that the failed load cleared it and did not leave old rows on display.
    Open();
    server.Antwoord(u"GET"_s, u"InkoopFactuur"_s, TNepAntwoord::Fout(500, u"Db"_s, u"De database slaapt."_s));
    scherm->Laad();
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(u"Ophalen is niet gelukt: "_s)) << meldingen[0].toStdString();
    EXPECT_TRUE(meldingen[0].endsWith(u"De database slaapt."_s)) << meldingen[0].toStdString();
    EXPECT_TRUE(Ids(scherm->Grid()).empty());
}

// ---- read-in ----

TEST_F(InkoopGrid, ThreeDroppedPdfsAreReadOneAtATimeWithOneReport)
{
    // bezig counts the requests that are inside the handler at this moment, hoogste remembers the
    // largest number seen. They are atomic because the handler need not run on the test's own
    // thread.
    std::atomic<int> bezig{0}, hoogste{0};
    server.Route(u"POST"_s, u"inkoop/ScanEnMaakConcept"_s, [&](const TOpgenomenVerzoek& v) {
        const int nu = ++bezig;
        hoogste = std::max(hoogste.load(), nu);
        // The wait stretches each request, so that a second one sent too early would arrive while
        // the first is still inside and push nu to 2.
        QThread::msleep(150);
        --bezig;
        const QString naam = v.Json().value(u"Bestandsnaam"_s).toString();
        // The middle file is the one that fails, which shows that the queue goes on to c.pdf after
        // an error. Of the others, a.pdf gives concept 10 and c.pdf no concept but a reference to
        // the existing invoice 12.
        if (naam == u"b.pdf"_s)
            return TNepAntwoord::Fout(500, u"Ai"_s, u"De herkenning gaf geen antwoord."_s);
        return TNepAntwoord::Json(200, Herkend(naam == u"a.pdf"_s ? 10 : 0, naam == u"c.pdf"_s ? 12 : 0));
    });
    Open();
    const QStringList paden{Pdf(u"a.pdf"_s), Pdf(u"b.pdf"_s), Pdf(u"c.pdf"_s)};
    ASSERT_EQ(KvlBestandDropZoek(MiddenVan(scherm->Grid())), scherm->Vlak());
    KvlBestandDropLos(paden, MiddenVan(scherm->Grid()));
    QStringList voortgang;
    int gezien = 0;
    // Wacht calls this check again and again, so the info text is noted just when ScanNr has
    // changed: one entry for each file. gezien starts at 0, the number before the first read-in.
    // The report ends the wait, as it comes after the last file.
    ASSERT_TRUE(Wacht([&] {
        if (scherm->ScanNr() != gezien) {
            gezien = scherm->ScanNr();
            voortgang << Info();
        }
        return !meldingen.isEmpty();
    }));
    ASSERT_TRUE(KvlWachtTotStil());
    const QString rest = u" wordt ingelezen… Dit kan een halve minuut duren. U kunt intussen verder werken."_s;
    // The number in brackets counts the files still waiting, without the one being read: 2, then
    // 1, and for the last file the whole remark is left out.
    EXPECT_EQ(voortgang, (QStringList{u"\"a.pdf\""_s + rest + u" (nog 2 in de wachtrij)"_s,
                                      u"\"b.pdf\""_s + rest + u" (nog 1 in de wachtrij)"_s, u"\"c.pdf\""_s + rest}));
    EXPECT_EQ(hoogste.load(), 1) << "one request at a time";
    const auto scans = Naar(u"POST"_s, u"inkoop/ScanEnMaakConcept"_s);
    ASSERT_EQ(scans.size(), 3u);
    const QJsonObject body = scans[0].Json();
    // The fourth field is Bestandsnaam, which the route above has already used to tell the files
    // apart.
    EXPECT_EQ(body.keys().size(), 4);
    EXPECT_EQ(body.value(u"Soort"_s).toString(), u"pdf"_s);
    EXPECT_EQ(body.value(u"MimeType"_s).toString(), u"application/pdf"_s);
    EXPECT_EQ(body.value(u"InhoudBase64"_s).toString(), QString::fromLatin1(QByteArray("%PDF-1.4\n% proef\n").toBase64()));
    ASSERT_EQ(meldingen.size(), 1);
    // One message covers the three files in the order in which they were dropped, with a blank
    // line between them. Each part starts with the file name, so a failure can be traced to its
    // file.
    EXPECT_EQ(meldingen[0],
              u"a.pdf: Ingelezen:\r\nPedi-Groothandel\r\nNummer: P-18\r\nTotaal: € 121,00\r\nConcept gemaakt met 2 "
              u"regel(s).\r\n\r\nb.pdf: Inlezen is niet gelukt: De herkenning gaf geen antwoord.\r\nKijk bij de "
              u"ongekoppelde documenten of het bestand er staat.\r\n\r\nc.pdf: Ingelezen, maar er is geen concept "
              u"gemaakt (zie de ongekoppelde documenten):\r\nPedi-Groothandel\r\nNummer: P-18\r\nTotaal: € "
              u"121,00\r\nDeze factuur lijkt al te bestaan."_s);
    // the duplicate's invoice is shown, current and the only one expanded
    EXPECT_EQ(scherm->HuidigId(), 12);
    EXPECT_TRUE(scherm->IsOpen(12));
    EXPECT_FALSE(scherm->IsOpen(10));
    EXPECT_FALSE(scherm->Bezig());
}

TEST_F(InkoopGrid, ToonNieuwWidensThePeriodAndClearsTheFilters)
{
    Open();
    // The period of July leaves out both invoice 11, dated 5 June, and the 15 June that serves as
    // today. The start therefore moves back to 1 January, while the end may stay.
    scherm->Van()->setDate(QDate(2026, 7, 1));
    scherm->Tot()->setDate(QDate(2026, 7, 31));
    // A status choice or search text left in place could keep the invoice out of the tree, and
    // then it could not be chosen; both have to be cleared before it is looked up.
    scherm->StatusKeuze()->setCurrentIndex(2);
    scherm->Zoek()->setText(u"iets"_s);
    scherm->ToonNieuw(11);
    EXPECT_EQ(scherm->Van()->date(), QDate(2026, 1, 1));
    EXPECT_EQ(scherm->Tot()->date(), QDate(2026, 7, 31)) << "already includes today";
    EXPECT_EQ(scherm->StatusKeuze()->currentIndex(), 0);
    EXPECT_TRUE(scherm->Zoek()->text().isEmpty());
    EXPECT_EQ(scherm->HuidigId(), 11);
    EXPECT_EQ(scherm->Grid()->GekozenId(), 11);
}

TEST_F(InkoopGrid, StaleOrOrphanedOutcomesChangeNothing)
{
    // The lambda is called on the spot, just to put a delay on the answer. The 400 ms keep the
    // first read-in running while the steps below add files, hand in an old outcome and free the
    // screen.
    server.Antwoord(u"POST"_s, u"inkoop/ScanEnMaakConcept"_s, [this] {
        TNepAntwoord a = TNepAntwoord::Json(200, Herkend(10));
        a.VertragingMs = 400;
        return a;
    }());
    Open();
    scherm->LeesIn({TKvlBestand{u"a.pdf"_s, u"application/pdf"_s, "%PDF"}}, QString());
    ASSERT_TRUE(scherm->Bezig());
    // more files while a scan runs wait in the queue
    scherm->LeesIn({TKvlBestand{u"b.pdf"_s, u"application/pdf"_s, "%PDF"}, TKvlBestand{u"c.pdf"_s, u"application/pdf"_s, "%PDF"}},
                   QString());
    EXPECT_EQ(Info(), u"Bezig met inlezen… (nog 2 in de wachtrij)"_s);
    // An outcome with an earlier number than the running read-in. It holds a perfectly readable
    // answer with concept 11, so it is the number alone that has it ignored: the screen stays
    // busy, the queue keeps its two files and no message appears.
    scherm->InleesKlaar(scherm->ScanNr() - 1, QString::fromUtf8(Herkend(11)), QString());
    EXPECT_TRUE(scherm->Bezig());
    EXPECT_EQ(scherm->Wachtend(), 2u);
    EXPECT_TRUE(meldingen.isEmpty());
    // the user logs out while the request runs: the answer is dropped
    scherm.reset();
    ASSERT_TRUE(KvlWachtTotStil());
    EXPECT_TRUE(meldingen.isEmpty());
    // One request in total: b.pdf and c.pdf, which were still waiting, went away with the screen
    // and were not sent after all.
    EXPECT_EQ(Naar(u"POST"_s, u"inkoop/ScanEnMaakConcept"_s).size(), 1u);
}

// A read-in whose answer is lost may have made a concept, and no read tells
// which: the next drop of that file asks first; no goes on without it, yes
// reads it in once more.
TEST_F(InkoopGrid, ALostReadInAsksBeforeTheSameFileIsReadInAgain)
{
    server.Antwoord(u"POST"_s, u"inkoop/ScanEnMaakConcept"_s, TNepAntwoord::Json(200, Herkend(10)));
    Lijn();
    Open();
    // The record is not emptied in this test, so the counts below run on: 1 after the lost answer,
    // still 1 after the refusal, 2 after the second attempt.
    const auto scans = [this] { return Naar(u"POST"_s, u"inkoop/ScanEnMaakConcept"_s).size(); };
    // Drops a.pdf with the given answer to a possible question and waits for the report. ja goes
    // back to true afterwards. An ASSERT that fails in here leaves the lambda, not the test.
    const auto drop = [&](bool antwoord) {
        ja = antwoord;
        meldingen.clear();
        vragen.clear();
        KvlBestandDropLos({Pdf(u"a.pdf"_s)}, MiddenVan(scherm->Grid()));
        ASSERT_TRUE(Wacht([&] { return !meldingen.isEmpty(); }));
        ASSERT_TRUE(KvlWachtTotStil());
        ja = true;
    };
    // The request does reach the server, as the count of 1 below shows; what gets lost is the
    // answer. The loss is used up by this one request, so the later drop gets its answer.
    lijn->Verlies(u"POST"_s, u"inkoop/ScanEnMaakConcept"_s, TLek::ResetVoorAntwoord);
    drop(true);
    EXPECT_EQ(meldingen, QStringList{u"a.pdf: Inlezen is niet gelukt: De verbinding viel weg voordat de server "
                                     u"antwoordde; mogelijk is het toch verwerkt.\r\nKijk bij de ongekoppelde "
                                     u"documenten of het bestand er staat."_s});
    EXPECT_EQ(scans(), 1u);
    const QString vraag = u"\"a.pdf\" is misschien al ingelezen: het antwoord van de server kwam niet aan. Kijk bij de "
                          u"facturen en de ongekoppelde documenten. Toch nog een keer inlezen?"_s;
    drop(false);
    EXPECT_EQ(vragen, QStringList{vraag});
    EXPECT_EQ(meldingen, QStringList{u"a.pdf: Niet opnieuw ingelezen."_s});
    EXPECT_EQ(scans(), 1u);
    EXPECT_FALSE(scherm->Bezig());
    // The earlier "no" has not settled anything: the file is still in doubt and the same question
    // comes back. Only after a "yes" is it sent again.
    drop(true);
    EXPECT_EQ(vragen, QStringList{vraag});
    EXPECT_EQ(scans(), 2u);
    EXPECT_TRUE(meldingen.value(0).startsWith(u"a.pdf: Ingelezen:\r\nPedi-Groothandel"_s)) << meldingen.value(0).toStdString();
}

TEST_F(InkoopGrid, RecognitionDownStoresTheFilesUnlinkedOnRequest)
{
    // A text as status means that the read-in cannot be used now. The same text comes back between
    // brackets in the question to the user.
    server.Antwoord(u"GET"_s, u"inkoop/HerkenningStatus"_s, TNepAntwoord::Waarde("\"de dienst is in onderhoud\""));
    server.Antwoord(u"POST"_s, u"inkoop/VoegDocumentToe"_s, TNepAntwoord::Waarde("71"));
    // The two documents are chosen for the edges of the display: 500 bytes shows as "1 kB", so it
    // does not round down to 0, and 1572864 = 1.5 × 1024 × 1024 shows as "1,5 MB". The second is
    // marked as a possible duplicate, and that remark takes the place of its own description
    // "scan".
    server.Antwoord(u"GET"_s, u"inkoop/OngekoppeldeDocumenten"_s,
                    TNepAntwoord::Waarde(R"([{"Id":71,"InkoopFactuurId":0,"Soort":"pdf","Bestandsnaam":"a.pdf",)"
                                         R"("MimeType":"application/pdf","Grootte":500,"Omschrijving":"uit de mail",)"
                                         R"("Ontvangen":"2026-06-15T10:00:00","MogelijkDubbel":false},)"
                                         R"({"Id":72,"InkoopFactuurId":0,"Soort":"foto","Bestandsnaam":"bon.jpg",)"
                                         R"("MimeType":"image/jpeg","Grootte":1572864,"Omschrijving":"scan",)"
                                         R"("Ontvangen":"2026-06-14T08:05:00","MogelijkDubbel":true}])"));
    Open();
    KvlBestandDropLos({Pdf(u"a.pdf"_s)}, MiddenVan(scherm->Grid()));
    ASSERT_TRUE(Wacht([&] { return !vragen.isEmpty(); }));
    EXPECT_EQ(vragen, QStringList{u"Automatisch inlezen kan nu niet (de dienst is in onderhoud). De bestanden "
                                  u"bewaren bij de ongekoppelde documenten?"_s});
    const auto toe = Naar(u"POST"_s, u"inkoop/VoegDocumentToe"_s);
    ASSERT_EQ(toe.size(), 1u);
    // Invoice id 0 means that the document belongs to no invoice, so it ends up among the unlinked
    // ones.
    EXPECT_EQ(toe[0].Json().value(u"InkoopFactuurId"_s).toInt(), 0);
    EXPECT_EQ(toe[0].Json().value(u"Bestandsnaam"_s).toString(), u"a.pdf"_s);
    EXPECT_TRUE(Naar(u"POST"_s, u"inkoop/ScanEnMaakConcept"_s).empty());
    // A QPointer, because "Inlezen (concept)" closes this window and may free it. The check after
    // that press accepts both: a pointer that has become null, or a window that still exists but
    // is closed.
    QPointer<TKvlVenster> inbox = vorm->findChild<TKvlVenster*>(u"inkoopinbox"_s);
    ASSERT_TRUE(inbox);
    auto* grid = inbox->Kaart()->findChild<TKvlGrid*>();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Naam(), u"inkoopinboxbrevan"_s);
    EXPECT_EQ(RijVan(grid, 71), (QStringList{u"15-06-2026 10:00"_s, u"PDF"_s, u"a.pdf"_s, u"1 kB"_s, u"uit de mail"_s}));
    EXPECT_EQ(RijVan(grid, 72), (QStringList{u"14-06-2026 08:05"_s, u"Foto"_s, u"bon.jpg"_s, u"1,5 MB"_s,
                                             u"mogelijk dubbel"_s}));
    EXPECT_EQ(grid->InfoLabel()->text(), u"2 document(en). Dubbelklik om te openen."_s);
    EXPECT_TRUE(meldingen.isEmpty());

    // without a chosen row, the document buttons ask for one; a read-in
    // while one runs is refused
    Druk(u"Verwijderen"_s, inbox->Kaart());
    EXPECT_EQ(meldingen, QStringList{u"Kies eerst een bijlage."_s});
    meldingen.clear();
    server.Antwoord(u"POST"_s, u"inkoop/LeesDocumentIn"_s, TNepAntwoord::Json(200, Herkend(10)));
    Klik(grid, 72, 2);
    Druk(u"Inlezen (concept)"_s, inbox->Kaart());
    EXPECT_TRUE(inbox.isNull() || inbox->Gesloten());
    ASSERT_TRUE(Wacht([&] { return !meldingen.isEmpty(); }));
    const auto lees = Naar(u"POST"_s, u"inkoop/LeesDocumentIn"_s);
    ASSERT_EQ(lees.size(), 1u);
    // For a stored document its id is enough; the content does not travel to the server again.
    EXPECT_EQ(lees[0].Json().value(u"DocumentId"_s).toInt(), 72);
    EXPECT_TRUE(lees[0].Json().value(u"MaakConcept"_s).toBool());
    EXPECT_TRUE(meldingen[0].startsWith(u"bon.jpg: Ingelezen:\r\nPedi-Groothandel"_s));
}

// ---- documents pane ----

TEST_F(InkoopGrid, DocumentsPaneFollowsTheCurrentInvoiceAndTakesDrops)
{
    // Only invoice 12 has a document; for the others the list is empty. The list is fixed, so
    // document 80 stays in the pane after the drop and the unlinking below.
    server.Route(u"GET"_s, u"inkoop/Documenten"_s, [](const TOpgenomenVerzoek& v) {
        if (v.QueryWaarde(u"InkoopFactuurId"_s) != u"12"_s)
            return TNepAntwoord::Waarde("[]");
        return TNepAntwoord::Waarde(R"([{"Id":80,"InkoopFactuurId":12,"Soort":"pdf","Bestandsnaam":"factuur.pdf",)"
                                    R"("MimeType":"application/pdf","Grootte":1572864,"Omschrijving":"",)"
                                    R"("Ontvangen":"2026-06-02T09:30:00","MogelijkDubbel":false}])");
    });
    server.Antwoord(u"POST"_s, u"inkoop/VoegDocumentToe"_s, TNepAntwoord::Waarde("81"));
    Open();
    const QPoint opPaneel = MiddenVan(scherm->Docs());
    EXPECT_EQ(KvlBestandDropZoek(opPaneel), scherm->Vlak()) << "no current invoice: the read-in target takes it";
    EXPECT_EQ(scherm->DocsKop()->text(), u"Bijlagen"_s);
    Kies(12);
    EXPECT_EQ(scherm->DocsKop()->text(), u"Bijlagen – Voetzorg BV"_s);
    EXPECT_EQ(RijVan(scherm->Docs(), 80),
              (QStringList{u"PDF"_s, u"factuur.pdf"_s, u"1,5 MB"_s, u"02-06-2026 09:30"_s, QString()}));
    QString tekst;
    // The very same point now has another target than before the choice: the pane takes drops once
    // there is a current invoice to attach them to.
    EXPECT_EQ(KvlBestandDropZoek(opPaneel, &tekst), scherm->DocsVlak());
    EXPECT_EQ(tekst, u"Loslaten om als bijlage toe te voegen\naan Voetzorg BV"_s);

    // a PDF and a folder: the PDF is attached, the folder reported
    ASSERT_TRUE(QDir(thuis.path()).mkdir(u"scans"_s));
    server.WisVerzoeken();
    KvlBestandDropLos({Pdf(u"extra.pdf"_s), thuis.filePath(u"scans"_s)}, opPaneel);
    ASSERT_TRUE(Wacht([&] { return !meldingen.isEmpty(); }));
    EXPECT_EQ(meldingen, QStringList{u"1 bijlage(n) toegevoegd. Niet gelukt:\r\n• scans: een map (sleep de bestanden "
                                     u"zelf)"_s});
    const auto toe = Naar(u"POST"_s, u"inkoop/VoegDocumentToe"_s);
    ASSERT_EQ(toe.size(), 1u);
    EXPECT_EQ(toe[0].Json().value(u"InkoopFactuurId"_s).toInt(), 12);
    // The record was emptied just before the drop, so this one request is the refill after the
    // upload. Had there been two, the folder would have caused a refill as well.
    EXPECT_EQ(Naar(u"GET"_s, u"inkoop/Documenten"_s).size(), 1u) << "the pane refilled";
    EXPECT_TRUE(Naar(u"GET"_s, u"InkoopFactuur"_s).empty()) << "the grid did not reload";

    // unlinking asks, then refills the pane
    meldingen.clear();
    server.Antwoord(u"POST"_s, u"inkoop/KoppelDocument"_s, TNepAntwoord::Leeg(204));
    Klik(scherm->Docs(), 80, 1);
    Druk(u"Ontkoppelen"_s);
    EXPECT_EQ(vragen, QStringList{u"Bijlage \"factuur.pdf\" ontkoppelen? Hij blijft bewaard bij de ongekoppelde "
                                  u"documenten."_s});
    const auto koppel = Naar(u"POST"_s, u"inkoop/KoppelDocument"_s);
    ASSERT_EQ(koppel.size(), 1u);
    EXPECT_EQ(koppel[0].Json().value(u"DocumentId"_s).toInt(), 80);
    // Unlinking uses the same call as linking, with invoice id 0; the document itself is not
    // deleted.
    EXPECT_EQ(koppel[0].Json().value(u"InkoopFactuurId"_s).toInt(), 0);

    // take-over is for concepts only, refused before any document is looked at
    Druk(u"Gegevens overnemen (Mistral)"_s);
    EXPECT_EQ(meldingen, QStringList{u"Kies eerst een bijlage van een conceptfactuur."_s});
}

TEST_F(InkoopGrid, UitklappenBijSelecterenOpDeVolgendeRonde)
{
    Open();
    ASSERT_TRUE(scherm->Auto()->isChecked());
    // Deliberately without Kies, which would run the event loop at once: the state between the
    // click and the expansion has to be seen.
    Klik(scherm->Grid(), 10, 3);
    EXPECT_FALSE(scherm->IsOpen(10)) << "not yet: on the next cycle of the loop";
    Verwerk();
    EXPECT_TRUE(scherm->IsOpen(10));
    EXPECT_EQ(scherm->Grid()->Model()->rowCount(), 8) << "four invoices, a heading, two lines and the new-line row";
    Kies(12);
    EXPECT_TRUE(scherm->IsOpen(12));
    EXPECT_FALSE(scherm->IsOpen(10)) << "at most one open while the box is ticked";
    // With the box off, choosing 13 neither opens it nor closes 12: the rule of one open invoice
    // belongs to the box.
    scherm->Auto()->setChecked(false);
    Kies(13);
    EXPECT_FALSE(scherm->IsOpen(13));
    EXPECT_TRUE(scherm->IsOpen(12));
    // a screen gone before the next cycle: the pending expand is dropped
    scherm->Auto()->setChecked(true);
    // The click leaves an expansion pending, and the loop does not run until the screen is gone.
    // The check is that the last Verwerk passes without touching the freed screen. The tester goes
    // first because it watches the screen's model.
    Klik(scherm->Grid(), 11, 3);
    tester.reset();
    scherm.reset();
    Verwerk();
}

// A status, payment method or source this program does not know shows as
// it came and offers no editing and no actions.
TEST_F(InkoopGrid, OnbekendeStatusToontZoalsHijKwamEnBiedtNiets)
{
    // These sets are read by the edit dialog. Filling them, even with nothing, makes sure that its
    // absence below comes from the unknown status and not from a failed read.
    for (const QString& set : {u"Kostensoort"_s, u"Leverancier"_s, u"Product"_s})
        server.ZetEntiteiten(set, {});
    // Three unknown values of different kinds: two texts outside the known lists, and a number
    // where the source is normally a text. The texts are shown unchanged, the number as
    // "onbekend".
    server.ZetEntiteiten(u"InkoopFactuur"_s,
                         {Factuur(14, u"ikGearchiveerd"_s, u"2026-06-10"_s, u"Pedi-Groothandel"_s, u"P-20"_s, "100",
                                  "21", "121", {{u"Betaalwijze"_s, u"biTikkie"_s}, {u"Bron"_s, 9}})});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {});
    Open();
    scherm->Auto()->setChecked(false);
    TKvlGrid* g = scherm->Grid();
    ASSERT_EQ(Ids(g), std::vector<int>{14});
    EXPECT_EQ(RijVan(g, 14).mid(10, 4), (QStringList{u"biTikkie"_s, QString(), u"ikGearchiveerd"_s, u"onbekend"_s}));
    EXPECT_FALSE(Cel(g, 14, 12, Qt::BackgroundRole).isValid()) << "not coloured as a concept";
    Klik(g, 14, 3, Qt::RightButton);
    QStringList items;
    if (QMenu* m = KvlHuidigMenu())
        for (QAction* a : m->actions())
            items << (a->isSeparator() ? u"-"_s : a->text());
    EXPECT_EQ(items, (QStringList{u"Pedi-Groothandel  –  P-20"_s, u"-"_s, u"Uitklappen"_s}));
    // The menu has to be closed before the double-click below, or that would go to the menu
    // instead of the grid.
    if (QMenu* m = KvlHuidigMenu())
        m->close();
    Verwerk();
    server.WisVerzoeken();
    DubbelKlik(g, 14, 3);
    Verwerk();
    EXPECT_EQ(vorm->findChild<TKvlVenster*>(u"inkoopbewerk"_s), nullptr);
    ASSERT_FALSE(meldingen.isEmpty());
    // The message repeats the status exactly as the server sent it, so the user can tell which
    // value is meant.
    EXPECT_EQ(meldingen.last(),
              u"Deze factuur heeft een status die dit programma niet kent (ikGearchiveerd); wijzigen kan hier niet."_s);
    EXPECT_TRUE(Naar(u"PUT"_s, u"InkoopFactuur(14)"_s).empty());
}

// With "Uitklappen bij selecteren" on, the first click of a double-click
// expands the invoice; the double-click still opens its edit dialog, on
// its supplier as on its "+", and the invoice stays open.
TEST_F(InkoopGrid, DubbelklikOpEenIngeklapteFactuurOpentHem)
{
    // what the edit dialog reads besides the invoice
    for (const QString& set : {u"Kostensoort"_s, u"Leverancier"_s, u"Product"_s})
        server.ZetEntiteiten(set, {});
    // Column 3 is the supplier and column 1 the "+". On the "+" a double-click could also be taken
    // as two toggles, which would leave the invoice closed.
    for (int kolom : {3, 1}) {
        Open();
        ASSERT_TRUE(scherm->Auto()->isChecked());
        ASSERT_FALSE(scherm->IsOpen(11));
        DubbelKlik(scherm->Grid(), 11, kolom);
        Verwerk();
        auto* venster = vorm->findChild<TKvlVenster*>(u"inkoopbewerk"_s);
        ASSERT_NE(venster, nullptr) << "column " << kolom << ": " << meldingen.join(u'|').toStdString();
        EXPECT_EQ(scherm->HuidigId(), 11);
        EXPECT_TRUE(scherm->IsOpen(11)) << "column " << kolom;
        // The dialog is looked up by name under vorm, which outlives the screen. One left open
        // here could be taken for the dialog of the second round.
        venster->Sluit();
        Verwerk();
        tester.reset();
        scherm.reset();
        Verwerk();
    }
}

// A click on an invoice's "+" toggles it once: also when its press chose
// the invoice and "Uitklappen bij selecteren" opened it on that choice, and
// when the rows above it close with that.
TEST_F(InkoopGrid, EenKlikOpDePlusWisseltEenKeer)
{
    struct TGeval {
        const char* naam;
        // The fields of a case set the scene first, then name the clicked invoice and whether it
        // must be open afterwards. In the third case the invoice clicked is the one already
        // chosen, so the click closes it.
        bool uitklappen;  // "Uitklappen bij selecteren"
        bool allesOpen;   // "Alles uitklappen" first
        int geklikt;      // with invoice 10 chosen
        bool open;        // the clicked invoice afterwards
    };
    const TGeval gevallen[] = {
        {"another invoice", true, false, 11, true},
        {"another invoice, below the open one", true, false, 12, true},
        {"the chosen open invoice", true, false, 10, false},
        {"another invoice, box off", false, false, 11, true},
        {"another invoice that was open", true, true, 12, false},
    };
    for (const TGeval& g : gevallen) {
        Open();
        scherm->Auto()->setChecked(g.uitklappen);
        Kies(10);
        if (g.allesOpen)
            Druk(u"Alles uitklappen"_s);
        // Waits until the earlier clicks can no longer count as the start of a double-click, so
        // that the press below is a click by itself.
        ASSERT_TRUE(KvlKlikreeksVoorbij(scherm->Grid()));
        // The point is taken once, before the press, and used for the release as well, as with a
        // mouse that is held still. Closing invoice 10 takes away its four extra rows (heading,
        // two lines, new-line row), so another row may be under that point by then.
        const QPoint plus = CelRect(scherm->Grid(), g.geklikt, 1).center();
        QTest::mousePress(scherm->Grid()->Grid()->viewport(), Qt::LeftButton, {}, plus);
        // Running the loop between press and release gives the expansion on choice its chance
        // while the button is still down. If the release then toggled on the new state, an invoice
        // just opened would close again at once.
        Verwerk();
        QTest::mouseRelease(scherm->Grid()->Grid()->viewport(), Qt::LeftButton, {}, plus);
        ASSERT_TRUE(KvlKlikreeksVoorbij(scherm->Grid()));
        EXPECT_EQ(scherm->IsOpen(g.geklikt), g.open) << g.naam;
        const std::vector<int> ids = Ids(scherm->Grid());
        // The heading row, 400000011 for invoice 11, must be in the tree exactly once or not at
        // all. This catches a tree that does not match IsOpen, or one in which the rows were added
        // twice.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 400000000 + g.geklikt), g.open ? 1 : 0)
            << g.naam << ": its heading row";
        EXPECT_EQ(scherm->Grid()->GekozenId(), g.geklikt) << g.naam;
        tester.reset();
        scherm.reset();
        Verwerk();
    }
}

// With one invoice open, a double-click on another: the first click
// collapses the open one and expands the clicked one, which moves the rows
// under the mouse; the grid holds that refill until the double-click has
// ended, so the edit dialog opens for the invoice clicked and the tree
// shows it open afterwards.
TEST_F(InkoopGrid, DubbelklikOnderEenOpenFactuurOpentDeAangeklikte)
{
    for (const QString& set : {u"Kostensoort"_s, u"Leverancier"_s, u"Product"_s})
        server.ZetEntiteiten(set, {});
    struct TGeval {
        int open;     // the invoice open before
        int geklikt;  // the invoice double-clicked
        int kolom;
        // The number tells which invoice the dialog really opened for. A dialog for the row that
        // moved under the mouse would also have the right name, but not this number; invoice 13
        // has none, so there the field must be empty.
        QString nummer;          // in the dialog's number field
        std::vector<int> daarna; // the tree once the sequence has ended; empty: not asked
    };
    const TGeval gevallen[] = {
        {10, 12, 3, u"V-88"_s, {10, 11, 12, 400000012, 800000121, 13}},
        {10, 13, 3, QString(), {10, 11, 12, 13, 400000013}},
        {10, 11, 1, u"A-3"_s, {}},
        // above the open one: nothing moves under the mouse
        {12, 10, 3, u"P-17"_s, {10, 400000010, 800000101, 800000102, 1200000010, 11, 12, 13}},
    };
    for (const TGeval& g : gevallen) {
        Open();
        ASSERT_TRUE(scherm->Auto()->isChecked());
        Kies(g.open);
        ASSERT_TRUE(KvlKlikreeksVoorbij(scherm->Grid()));
        ASSERT_TRUE(scherm->IsOpen(g.open));
        DubbelKlik(scherm->Grid(), g.geklikt, g.kolom);
        // Looked up straight after the double-click, without running the loop first: the dialog
        // has to be there already.
        auto* venster = vorm->findChild<TKvlVenster*>(u"inkoopbewerk"_s);
        ASSERT_NE(venster, nullptr) << g.geklikt << ": " << meldingen.join(u'|').toStdString();
        auto* nummer = vorm->findChild<QLineEdit*>(u"edNummer"_s);
        ASSERT_NE(nummer, nullptr);
        EXPECT_EQ(nummer->text(), g.nummer) << g.geklikt;
        EXPECT_EQ(scherm->HuidigId(), g.geklikt);
        // The grid takes up the refill it held back once the click sequence is over, so the tree
        // may not be compared before this.
        ASSERT_TRUE(KvlKlikreeksVoorbij(scherm->Grid()));
        if (!g.daarna.empty()) {
            EXPECT_EQ(Ids(scherm->Grid()), g.daarna) << g.geklikt;
        }
        EXPECT_EQ(scherm->Grid()->GekozenId(), g.geklikt);
        venster->Sluit();
        Verwerk();
        tester.reset();
        scherm.reset();
        Verwerk();
    }
}

TEST_F(InkoopGrid, AfdrukOndertitelEnExcelNaam)
{
    Open();
    // Made before the press, since it has to catch what the print button opens.
    TGeopend geopend;
    scherm->StatusKeuze()->setCurrentIndex(1);
    Verwerk();
    Druk(u"Afdrukken"_s);
    const QString html = geopend.Html();
    EXPECT_TRUE(html.contains(u"<h1>Inkoopfacturen</h1>"));
    // The subtitle holds both the period and the status choice, so a printed list shows that it
    // contains a selection.
    EXPECT_TRUE(html.contains(u"01-01-2026 t/m 31-12-2026  ·  Concept"_s)) << html.left(800).toStdString();
    // The answer to the question for a file name, set before the press that asks it. The name is
    // deliberately another than the one proposed: the file must be written to the path given, and
    // that is where it is read below.
    bestandPad = thuis.filePath(u"inkoop.csv"_s);
    Druk(u"Excel..."_s);
    ASSERT_FALSE(bestandVragen.empty());
    EXPECT_EQ(bestandVragen.back().voorstel, u"Inkoopfacturen 2026-06-15.csv"_s);
    QFile csv(bestandPad);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString inhoud = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(inhoud.contains(u"Pedi-Groothandel"_s));
    EXPECT_FALSE(inhoud.contains(u"Voetzorg BV"_s)) << "the grid as shown: concepts only";
}

// A sign-out while a question is open frees the screen: the Yes that
// follows books, reverts or deletes nothing and touches nothing of it.
TEST_F(InkoopGrid, JaNaAfmeldenDoetNiets)
{
    struct Geval {
        int factuur;
        const char16_t* knop;
    };
    // One invoice for each button with a status that the action accepts, as otherwise a message
    // would come instead of the question.
    for (const Geval& g : {Geval{10, u"Boeken"}, Geval{12, u"Terug naar concept"}, Geval{11, u"Factuur verwijderen"}}) {
        const QString knop = QString::fromUtf16(g.knop);
        SCOPED_TRACE(knop.toStdString());
        Open();
        Kies(g.factuur);
        server.WisVerzoeken();
        // The hook stands in for the user: it frees the screen while the question is open and then
        // answers Yes. It captures the test and not the screen, so it can still return after the
        // reset. The code that asked gets control back in a screen that no longer exists.
        const KvlDialoogHaak vorig = KvlZetDialoogHaak([this](const KvlDialoog&) {
            scherm.reset();
            return KvlDialoogAntwoord{true, {}};
        });
        Druk(knop);
        // The earlier hook goes back before the next round, so that a dialog there does not free
        // the new screen by accident.
        KvlZetDialoogHaak(vorig);
        Verwerk();
        EXPECT_EQ(scherm, nullptr);
        EXPECT_TRUE(server.Verzoeken().empty());
    }
}

// The refresh shows its failure in a box and fills the grid when the box
// closes. A sign-out while that box is open hides the screen at once and
// frees it only after the box has returned: the refill runs on a live,
// hidden screen, nothing more is shown, and the next user gets a new one.
TEST_F(InkoopGrid, AfmeldenTerwijlDeMeldingVanVerversenOpenStaat)
{
    RegistreerInkoop();
    // The makers are registered for the whole program, so they are cleared again in a destructor,
    // which also runs when an ASSERT ends the test early. As it is declared before the main
    // window, that window is destroyed first.
    struct Opruimen {
        ~Opruimen()
        {
            for (const char* naam : {"TFmxInkoopGrid", "TFmxVoorraad", "TFmxVoorraadLocaties", "TFmxPakbonnen"})
                ZetSchermMaker(QString::fromLatin1(naam), {});
        }
    } opruimen;
    std::unique_ptr<TFrmMainFmx> venster = MaakHoofdvenster();
    HoofdvensterInloggen(server, *venster);
    venster->Menu()->Kies(u"inkoop"_s);
    Verwerk();
    // The QPointer turns null when the screen is freed, which makes it possible to ask below
    // whether that has happened.
    QPointer<TFmxInkoopGrid> open = qobject_cast<TFmxInkoopGrid*>(venster->Object(u"inkoop"_s));
    ASSERT_TRUE(open);
    ASSERT_EQ(Ids(open->Grid()).size(), 4u);
    Klik(open->Grid(), 10, 3);
    Verwerk();
    ASSERT_EQ(open->Grid()->GekozenId(), 10);

    std::atomic<bool> faalt = true;
    const QByteArray volgende = "{\"value\":[" + Compact(Factuur(20, u"ikConcept"_s, u"2026-06-12"_s,
                                                                   u"Pedi-Groothandel"_s, u"P-18"_s, "10", "2.1",
                                                                   "12.1")) + "]}";
    // Set only now, so that the first login still loaded the four invoices. The switch faalt then
    // decides between an error for the refresh and, later, a different list for the next user.
    server.Route(u"GET"_s, u"InkoopFactuur"_s, [&](const TOpgenomenVerzoek&) {
        return faalt ? TNepAntwoord::Fout(500, u"Db"_s, u"De database slaapt."_s) : TNepAntwoord::Json(200, volgende);
    });
    const TAfmeldenInDoos afmelden = VerversEnMeldAfInDeEersteDoos(*venster, open, [] { Verwerk(); });
    const QStringList& getoond = afmelden.Getoond;

    // What was seen while the box was open: the screen still existed but was no longer visible.
    // Freeing it at that moment would pull it away from under the refresh that is waiting for the
    // box.
    EXPECT_TRUE(afmelden.Levend);
    EXPECT_TRUE(afmelden.Verborgen);
    EXPECT_TRUE(open.isNull()) << "freed once the box has returned";
    ASSERT_EQ(getoond.size(), 1) << getoond.join(u" | "_s).toStdString();
    EXPECT_TRUE(getoond[0].startsWith(u"Ophalen is niet gelukt: "_s)) << getoond[0].toStdString();
    EXPECT_FALSE(venster->App()->isVisible());
    EXPECT_TRUE(TClientSession::Instance().Token().isEmpty());
    EXPECT_EQ(venster->SchermAantal(), 0);

    faalt = false;
    HoofdvensterInloggen(server, *venster);
    venster->Menu()->Kies(u"inkoop"_s);
    Verwerk();
    auto* nieuw = qobject_cast<TFmxInkoopGrid*>(venster->Object(u"inkoop"_s));
    ASSERT_TRUE(nieuw);
    // Invoice 20 alone: the new screen has loaded for itself and shows none of the four invoices
    // of the user before.
    EXPECT_EQ(Ids(nieuw->Grid()), std::vector<int>{20});
}

// Booking through a link that loses answers: the server books the concept
// as it takes the request, so its status tells what a press did.
TEST_F(InkoopGrid, EenVerlorenAntwoordBoektEenConceptEenKeer)
{
    // Unlike the fixed answer in SetUp this route really books, and refuses an invoice that is no
    // longer a concept. A second request for the same invoice would therefore show twice: in the
    // number of requests and as a message.
    server.Route(u"POST"_s, u"inkoop/Boek"_s, [this](const TOpgenomenVerzoek& v) {
        const int id = v.Json().value(u"InkoopFactuurId"_s).toInt();
        auto lijst = server.Entiteiten(u"InkoopFactuur"_s);
        for (QJsonObject& f : lijst)
            if (f.value(u"Id"_s).toInt() == id) {
                if (f.value(u"Status"_s).toString() != u"ikConcept")
                    return TNepAntwoord::Fout(400, u"Boeken"_s, u"Deze factuur is al geboekt."_s);
                f[u"Status"_s] = u"ikGeboekt"_s;
            }
        server.ZetEntiteiten(u"InkoopFactuur"_s, lijst);
        return TNepAntwoord::Leeg(204);
    });
    Lijn();
    Open();
    scherm->Auto()->setChecked(false);
    const QString weg = u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."_s;
    const QString vervolg = u" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is."_s;
    auto status = [&](int id) { return server.Entiteit(u"InkoopFactuur"_s, id).value(u"Status"_s).toString(); };
    struct Geval {
        int factuur;
        TLek lek;
        const char* wie; // the invoice's name in the message
    };
    // The two losses look the same to the screen but not to the server. With ResetVoorAntwoord
    // invoice 10 has been booked and looking up its status is enough; with NietDoorgegeven the
    // request for 11 did not arrive, so it is still a concept and a second press has to send it.
    for (const Geval& g : {Geval{10, TLek::ResetVoorAntwoord, "Pedi-Groothandel P-17"},
                           Geval{11, TLek::NietDoorgegeven, "Apotheek Centrum A-3"}}) {
        SCOPED_TRACE(g.factuur);
        Klik(scherm->Grid(), g.factuur, 0);
        lijn->Verlies(u"POST"_s, u"inkoop/Boek"_s, g.lek);
        server.WisVerzoeken();
        meldingen.clear();
        Druk(u"Boeken"_s);
        Verwerk();
        if (g.lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(Naar(u"POST"_s, u"inkoop/Boek"_s).size(), 0u);
            EXPECT_EQ(status(g.factuur), u"ikConcept"_s);
            EXPECT_EQ(meldingen, QStringList{u"0 geboekt. Niet gelukt:\r\n\u2022 "_s + QString::fromUtf8(g.wie) +
                                             u": "_s + weg + vervolg});
            meldingen.clear();
            // The ticks are cleared after a failed attempt too, so the invoice is ticked again for
            // the second press.
            Klik(scherm->Grid(), g.factuur, 0);
            Druk(u"Boeken"_s);
            Verwerk();
        }
        // One request in both cases. For invoice 10 it is that of the first press; for 11 it is
        // that of the second, because the first did not reach the server and so is not in the
        // record.
        EXPECT_EQ(Naar(u"POST"_s, u"inkoop/Boek"_s).size(), 1u);
        EXPECT_EQ(status(g.factuur), u"ikGeboekt"_s);
        EXPECT_EQ(meldingen, QStringList()) << "booked, as after its own answer";
    }
}

// Files kept unlinked while the read-in is down, through a link that loses
// answers: the server stores what reached it, so its unlinked documents
// tell what a press did; a file is stored once.
TEST_F(InkoopGrid, EenVerlorenAntwoordBewaartEenOngekoppeldBestandEenKeer)
{
    server.Antwoord(u"GET"_s, u"inkoop/HerkenningStatus"_s, TNepAntwoord::Waarde("\"de dienst is in onderhoud\""));
    // An a.pdf of 500 bytes is there from the start, while Pdf makes one of 17 bytes. Looking at
    // the name alone would wrongly conclude that the dropped file is already stored.
    server.ZetEntiteiten(u"InkoopDocument"_s,
                         {QJsonObject{{u"Id"_s, 71}, {u"Bestandsnaam"_s, u"a.pdf"_s}, {u"Grootte"_s, 500}}});
    server.Route(u"POST"_s, u"inkoop/VoegDocumentToe"_s, [this](const TOpgenomenVerzoek& v) {
        auto lijst = server.Entiteiten(u"InkoopDocument"_s);
        // New ids follow the last one in the list, so the first file gets 72. This needs a list
        // that is not empty, which the document above provides.
        const int id = lijst.back().value(u"Id"_s).toInt() + 1;
        lijst.push_back(QJsonObject{
            {u"Id"_s, id},
            {u"Bestandsnaam"_s, v.Json().value(u"Bestandsnaam"_s)},
            {u"Grootte"_s, int(QByteArray::fromBase64(v.Json().value(u"InhoudBase64"_s).toString().toLatin1()).size())}});
        server.ZetEntiteiten(u"InkoopDocument"_s, lijst);
        return TNepAntwoord::Waarde(QByteArray::number(id));
    });
    std::atomic<bool> lijstFout{false};
    server.Route(u"GET"_s, u"inkoop/OngekoppeldeDocumenten"_s, [this, &lijstFout](const TOpgenomenVerzoek&) {
        if (lijstFout)
            return TNepAntwoord::Fout(500, u"Db"_s, u"De lijst is even niet te lezen."_s);
        QJsonArray a;
        for (const QJsonObject& d : server.Entiteiten(u"InkoopDocument"_s))
            a.append(QJsonObject{{u"Id"_s, d.value(u"Id"_s)}, {u"InkoopFactuurId"_s, 0}, {u"Soort"_s, u"pdf"_s},
                                 {u"Bestandsnaam"_s, d.value(u"Bestandsnaam"_s)},
                                 {u"MimeType"_s, u"application/pdf"_s}, {u"Grootte"_s, d.value(u"Grootte"_s)},
                                 {u"Ontvangen"_s, u"2026-06-15T10:00:00"_s}, {u"MogelijkDubbel"_s, false}});
        return TNepAntwoord::Json(200, Compact(QJsonObject{{u"value"_s, a}}));
    });
    Lijn();
    Open();
    const QString weg = u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."_s;
    const QString vervolg = u" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is."_s;
    // a.pdf of another size is there already: the drop is another file of that name
    auto opgeslagen = [this](const QString& naam) {
        int n = 0;
        for (const QJsonObject& d : server.Entiteiten(u"InkoopDocument"_s))
            n += d.value(u"Bestandsnaam"_s).toString() == naam;
        return n;
    };
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(int(lek));
        const QString naam = lek == TLek::NietDoorgegeven ? u"b.pdf"_s : u"a.pdf"_s;
        const QString pdf = Pdf(naam);
        lijn->Verlies(u"POST"_s, u"inkoop/VoegDocumentToe"_s, lek);
        server.WisVerzoeken();
        meldingen.clear();
        vragen.clear();
        KvlBestandDropLos({pdf}, MiddenVan(scherm->Grid()));
        // The wait is on the reading of the list and not on a POST, because a request lost on its
        // way in does not show up at the server.
        ASSERT_TRUE(Wacht([&] { return !Naar(u"GET"_s, u"inkoop/OngekoppeldeDocumenten"_s).empty(); }));
        Verwerk();
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(meldingen, QStringList{naam + u": "_s + weg + vervolg});
            EXPECT_EQ(opgeslagen(naam), 0);
            meldingen.clear();
            // Emptied again so that the wait below reacts to the second drop of the same file.
            server.WisVerzoeken();
            KvlBestandDropLos({pdf}, MiddenVan(scherm->Grid()));
            ASSERT_TRUE(Wacht([&] { return !Naar(u"POST"_s, u"inkoop/VoegDocumentToe"_s).empty(); }));
            Verwerk();
        }
        EXPECT_EQ(Naar(u"POST"_s, u"inkoop/VoegDocumentToe"_s).size(), 1u);
        EXPECT_EQ(meldingen, QStringList()) << "stored, as after its own answer";
        // Two for a.pdf: the one of 500 bytes that was there and the one just stored. For b.pdf
        // one, although it was dropped twice.
        EXPECT_EQ(opgeslagen(naam), naam == u"a.pdf" ? 2 : 1);
        for (TKvlVenster* v : vorm->findChildren<TKvlVenster*>(u"inkoopinbox"_s))
            v->Sluit();
        Verwerk();
    }

    // The unlinked documents cannot be read before the post: the file is
    // stored all the same, once. Its answer lost then too, nothing tells
    // what it stored: the next drop of it asks first.
    lijstFout = true;
    const QString bewaren = u"Automatisch inlezen kan nu niet (de dienst is in onderhoud). De bestanden bewaren bij de "
                            u"ongekoppelde documenten?"_s;
    // posts is the number of uploads since the record was last emptied, not that of this drop
    // alone: hence 1, 2 and 3 in the calls below. Each drop also ends in a message, if only
    // because the inbox cannot read its list.
    const auto drop = [&](const QString& naam, size_t posts) {
        meldingen.clear();
        vragen.clear();
        KvlBestandDropLos({Pdf(naam)}, MiddenVan(scherm->Grid()));
        ASSERT_TRUE(Wacht([&] { return Naar(u"POST"_s, u"inkoop/VoegDocumentToe"_s).size() == posts; }));
        ASSERT_TRUE(Wacht([&] { return !meldingen.isEmpty(); }));
        Verwerk();
    };
    server.WisVerzoeken();
    drop(u"c.pdf"_s, 1);
    EXPECT_EQ(opgeslagen(u"c.pdf"_s), 1);
    EXPECT_EQ(vragen, QStringList{bewaren});
    EXPECT_EQ(meldingen, QStringList{u"De lijst is even niet te lezen."_s}) << "only the inbox that could not open";
    lijn->Verlies(u"POST"_s, u"inkoop/VoegDocumentToe"_s, TLek::ResetVoorAntwoord);
    drop(u"d.pdf"_s, 2);
    EXPECT_EQ(opgeslagen(u"d.pdf"_s), 1);
    // The advice differs from that in the loop above: with the list unreadable the screen cannot
    // promise to look first, so it asks the user to do so. It is compared as the first message
    // because the failing inbox may add one of its own.
    EXPECT_EQ(meldingen.value(0), u"d.pdf: "_s + weg + u" Kijk dat na voordat u het opnieuw probeert."_s);
    drop(u"d.pdf"_s, 3);
    EXPECT_EQ(vragen, (QStringList{bewaren, u"Het document is misschien al bewaard. Toch nog een keer bewaren?"_s}));
    EXPECT_EQ(opgeslagen(u"d.pdf"_s), 2) << "yes: stored once more";
    for (TKvlVenster* v : vorm->findChildren<TKvlVenster*>(u"inkoopinbox"_s))
        v->Sluit();
    Verwerk();
}

// Back to concept, paid, a new line and an attachment through a link that
// loses answers: the server applies what reached it, so the invoice, its
// lines and documents tell what a press did. Each reaches the server once;
// a press that could not tell says so and looks first at the next.
TEST_F(InkoopGrid, EenVerlorenAntwoordOpDeStappenVanEenFactuurWordtNagekeken)
{
    auto zetStatus = [this](int id, const QString& status) {
        auto lijst = server.Entiteiten(u"InkoopFactuur"_s);
        for (QJsonObject& f : lijst)
            if (f.value(u"Id"_s).toInt() == id)
                f[u"Status"_s] = status;
        server.ZetEntiteiten(u"InkoopFactuur"_s, lijst);
    };
    auto status = [this](int id) { return server.Entiteit(u"InkoopFactuur"_s, id).value(u"Status"_s).toString(); };
    // Each pair couples a request to the status it leads to. The handler keeps its own copies of
    // zetStatus and nieuw, since it runs long after the loop variables are gone.
    for (const auto& [pad, nieuw] : {std::pair{u"inkoop/TerugNaarConcept"_s, u"ikConcept"_s},
                                     std::pair{u"inkoop/RegistreerBetaling"_s, u"ikBetaald"_s}})
        server.Route(u"POST"_s, pad, [zetStatus, nieuw](const TOpgenomenVerzoek& v) {
            zetStatus(v.Json().value(u"InkoopFactuurId"_s).toInt(), nieuw);
            return TNepAntwoord::Leeg(204);
        });
    DocumentenVolgenDeServer();
    // A line points to its invoice with a reference such as "InkoopFactuur(10)", so the lines are
    // counted by that text and not by a number.
    auto regels = [this](int factuur) {
        int n = 0;
        for (const QJsonObject& r : server.Entiteiten(u"InkoopFactuurRegel"_s))
            n += r.value(u"Factuur@xdata.ref"_s).toString() == u"InkoopFactuur(%1)"_s.arg(factuur);
        return n;
    };
    // what the edit dialog a new line opens reads
    for (const QString& set : {u"Leverancier"_s, u"Kostensoort"_s, u"Product"_s})
        server.ZetEntiteiten(set, {});
    Lijn();
    Open();
    scherm->Auto()->setChecked(false);
    const QString weg = u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."_s;
    const QString vervolg = u" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is."_s;
    // Made once and dropped again and again, so that a repeated press really concerns the same
    // file.
    const QString pdf = Pdf(u"bon-12.pdf"_s);
    struct Actie {
        const char* naam;
        QString methode, pad;
        std::function<void()> druk;
        std::function<int()> gedaan; // how often the server did it
        QString mislukt;             // what precedes the reason when it is not known
        bool stap;                   // a step of the invoice: done once, or not
    };
    // invoice 12 booked again, loaded and chosen
    auto geboekt = [&] {
        zetStatus(12, u"ikGeboekt"_s);
        scherm->Laad();
        Verwerk();
        Kies(12);
    };
    const std::vector<Actie> acties{
        {"terug naar concept", u"POST"_s, u"inkoop/TerugNaarConcept"_s,
         [&] {
             geboekt();
             Druk(u"Terug naar concept"_s);
         },
         [&] { return int(status(12) == u"ikConcept"); }, QString(), true},
        {"betaald", u"POST"_s, u"inkoop/RegistreerBetaling"_s,
         [&] {
             geboekt();
             invoer = u"14-06-2026"_s;
             Druk(u"Betaald..."_s);
             EXPECT_TRUE(KiesNummerInBlad(*vorm, 2));
         },
         [&] { return int(status(12) == u"ikBetaald"); }, u"Niet alles is vastgelegd:\r\n\u2022 "_s, true},
        {"nieuwe regel", u"POST"_s, u"InkoopFactuurRegel"_s,
         [&] {
             Kies(10);
             Druk(u"Nieuwe regel"_s);
             Verwerk();
             // A successful new line opens the edit dialog; it is closed here so that it does not
             // stand in the way of the next action.
             for (TKvlVenster* v : vorm->findChildren<TKvlVenster*>(u"inkoopbewerk"_s))
                 v->Sluit();
         },
         [&] { return regels(10) - 2; }, QString(), false},
        {"bijlage", u"POST"_s, u"inkoop/VoegDocumentToe"_s,
         [&] {
             Kies(12);
             KvlBestandDropLos({pdf}, MiddenVan(scherm->Docs()));
         },
         [&] { return int(server.Entiteiten(u"InkoopDocument"_s).size()); },
         u"Niet bekend of het gelukt is:\r\n\u2022 bon-12.pdf: "_s, false}};
    for (const Actie& a : acties) {
        for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
            SCOPED_TRACE(std::string(a.naam) + ' ' + std::to_string(int(lek)));
            // The second round of a step starts with the status left by the first, so gedaan()
            // would already give 1. But druk first books the invoice again, so the count starts
            // from 0. Lines and attachments do pile up: there the second round starts at 1 and
            // ends at 2.
            const int voor = a.stap ? 0 : a.gedaan();
            // The loss is tied to method and path, so the loading that druk does first goes
            // through undisturbed.
            lijn->Verlies(a.methode, a.pad, lek);
            server.WisVerzoeken();
            meldingen.clear();
            a.druk();
            Verwerk();
            if (lek == TLek::NietDoorgegeven) {
                EXPECT_EQ(Naar(a.methode, a.pad).size(), 0u);
                EXPECT_EQ(meldingen, QStringList{a.mislukt + weg + vervolg});
                EXPECT_EQ(a.gedaan(), voor);
                meldingen.clear();
                server.WisVerzoeken();
                a.druk();
                Verwerk();
            }
            EXPECT_EQ(Naar(a.methode, a.pad).size(), 1u);
            EXPECT_EQ(meldingen, QStringList()) << "done, as after its own answer";
            EXPECT_EQ(a.gedaan(), voor + 1);
        }
    }
}

// Several files dropped on an invoice's attachments while one answer is
// lost: the count holds only the files that certainly went, a refusal is
// told as such, and the file the server may have stored is named as not
// known; the next drop of it looks first and stores it once.
TEST_F(InkoopGrid, EenOnbekendeBijlageTeltNietMeeAlsToegevoegd)
{
    DocumentenVolgenDeServer(u"c.pdf"_s);
    Lijn();
    Open();
    ASSERT_TRUE(QDir(thuis.path()).mkdir(u"scans"_s));
    Kies(12);
    const QString b = Pdf(u"b.pdf"_s);
    // With these arguments it is the second upload that gets lost: a.pdf goes through, b.pdf does
    // not arrive, and c.pdf reaches the server and is refused there.
    lijn->Verlies(u"POST"_s, u"inkoop/VoegDocumentToe"_s, TLek::NietDoorgegeven, 1, 1);
    server.WisVerzoeken();
    meldingen.clear();
    KvlBestandDropLos({Pdf(u"a.pdf"_s), b, Pdf(u"c.pdf"_s), thuis.filePath(u"scans"_s)}, MiddenVan(scherm->Docs()));
    ASSERT_TRUE(Wacht([&] { return !meldingen.isEmpty(); }));
    // Each of the four items dropped is told in exactly one place: a.pdf in the count, the folder
    // and c.pdf as failed, and b.pdf as unknown. The folder comes before c.pdf although it was
    // dropped last.
    EXPECT_EQ(meldingen,
              QStringList{u"1 bijlage(n) toegevoegd.\r\n"
                          u"Niet gelukt:\r\n\u2022 scans: een map (sleep de bestanden zelf)\r\n"
                          u"\u2022 c.pdf: Dit bestand is te groot.\r\n"
                          u"Niet bekend of het gelukt is:\r\n\u2022 b.pdf: De verbinding viel weg voordat de server "
                          u"antwoordde; mogelijk is het toch verwerkt. Bij een nieuwe poging wordt eerst nagekeken of "
                          u"het al verwerkt is."_s});
    EXPECT_EQ(Naar(u"POST"_s, u"inkoop/VoegDocumentToe"_s).size(), 2u) << "b.pdf lost on the way in";
    EXPECT_EQ(Bestandsnamen(), QStringList{u"a.pdf"_s});
    EXPECT_EQ(Ids(scherm->Docs()), std::vector<int>{80}) << "the pane as the server holds it";

    meldingen.clear();
    server.WisVerzoeken();
    // The same path as before. The screen finds no b.pdf among the documents of invoice 12 and
    // therefore sends it; had the first upload been stored after all, sending it again would have
    // given a second copy.
    KvlBestandDropLos({b}, MiddenVan(scherm->Docs()));
    ASSERT_TRUE(Wacht([&] { return !Naar(u"GET"_s, u"inkoop/Documenten"_s).empty(); }));
    Verwerk();
    EXPECT_EQ(Naar(u"POST"_s, u"inkoop/VoegDocumentToe"_s).size(), 1u);
    EXPECT_EQ(meldingen, QStringList());
    EXPECT_EQ(Bestandsnamen(), (QStringList{u"a.pdf"_s, u"b.pdf"_s}));
}
