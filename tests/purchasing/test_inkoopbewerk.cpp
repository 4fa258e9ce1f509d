// The edit dialog of a purchase invoice on the fake server: what a booked
// invoice still lets the user change, the header's arithmetic and supplier
// defaults, the questions before saving, the order of a booked line's
// requests and when the caller hears of it.

#include "InkoopOmgeving.h"
#include "KopMaat.h"
#include "uFmxInkoopBewerk.h"
#include "uKvlVenster.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture for the edit dialog. Each test puts an invoice and its lines in the fake server, opens
// the dialog on it, presses buttons by caption, and then compares the requests the server
// recorded, the messages (meldingen) and questions (vragen) shown, and the count of calls back to
// the caller. Most helpers change the server's store, so they have to run before Open reads it.
class InkoopBewerk : public InkoopSchermTest {
protected:
    void SetUp() override
    {
        InkoopSchermTest::SetUp();
        // Cost type 5 carries atVrijgesteld100 and cost type 6 atBelast100. They differ so that a
        // test can tell whose default treatment ended up in the dialog.
        server.ZetEntiteiten(u"Kostensoort"_s,
                             {QJsonObject{{u"Id"_s, 5}, {u"Naam"_s, u"Representatie"_s}, {u"Actief"_s, true},
                                          {u"StandaardAftrekType"_s, u"atVrijgesteld100"_s}, {u"Volgorde"_s, 1}},
                              QJsonObject{{u"Id"_s, 6}, {u"Naam"_s, u"Materialen"_s}, {u"Actief"_s, true},
                                          {u"StandaardAftrekType"_s, u"atBelast100"_s}, {u"Volgorde"_s, 2}}});
        // Each supplier covers one way to get defaults: 1 has no treatment of its own and leans on
        // cost type 5, and 2 has a term of 30 days. Suppliers 3 and 4 share a name but differ in
        // treatment and term, so the outcome shows which of the two was used.
        server.ZetEntiteiten(u"Leverancier"_s,
                             {QJsonObject{{u"Id"_s, 1}, {u"Naam"_s, u"Kantoor Direct"_s}, {u"Actief"_s, true},
                                          {u"StandaardKostensoort@xdata.ref"_s, u"Kostensoort(5)"_s}},
                              QJsonObject{{u"Id"_s, 2}, {u"Naam"_s, u"Pedi-Groothandel"_s}, {u"Actief"_s, true},
                                          {u"BetaaltermijnDagen"_s, 30}, {u"StandaardAftrekType"_s, u"atBelast100"_s}},
                              QJsonObject{{u"Id"_s, 3}, {u"Naam"_s, u"Voetzorg BV"_s}, {u"Actief"_s, true},
                                          {u"StandaardAftrekType"_s, u"atGemengd"_s}},
                              QJsonObject{{u"Id"_s, 4}, {u"Naam"_s, u"Voetzorg BV"_s}, {u"Actief"_s, true},
                                          {u"BetaaltermijnDagen"_s, 14}, {u"StandaardAftrekType"_s, u"atBelast100"_s}}});
        server.ZetEntiteiten(u"Product"_s, {QJsonObject{{u"Id"_s, 40}, {u"Naam"_s, u"Nagelknipper"_s}, {u"Actief"_s, true}}});
        // Both commands get a bare 204 and leave the stored lines alone. Tests of a treatment
        // change therefore look at the request that was sent, not at the lines afterwards.
        server.Antwoord(u"POST"_s, u"inkoop/WijzigAftrekType"_s, TNepAntwoord::Leeg(204));
        server.Antwoord(u"POST"_s, u"inkoop/Herbereken"_s, TNepAntwoord::Leeg(204));
    }
    void Concept(bool metRegels)
    {
        server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(10, u"ikConcept"_s, u"2026-03-01"_s, u"Nieuwe factuur"_s,
                                                          QString(), "0", "0", "0", {{u"AftrekType"_s, u"atGemengd"_s}})});
        server.ZetEntiteiten(u"InkoopFactuurRegel"_s,
                             metRegels ? std::vector<QJsonObject>{Regel(101, 10, u"Gaasjes"_s, 2, 50, 21, 10.5)}
                                       : std::vector<QJsonObject>{});
    }
    // Invoice 12, booked, with one line of 5 pieces: 100 excluding VAT, 21 VAT, 121 in total, cost
    // type 6 and no article yet. Calling it again puts the line back to these values, which the
    // tests that loop over cases rely on.
    void Geboekt()
    {
        server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(12, u"ikGeboekt"_s, u"2026-05-20"_s, u"Voetzorg BV"_s,
                                                          u"V-88"_s, "100", "21", "121")});
        server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {Regel(121, 12, u"Nagelknippers"_s, 5, 100, 21, 21,
                                                             {{u"Kostensoort@xdata.ref"_s, u"Kostensoort(6)"_s}})});
    }
    // A correction and an article link change the stored line as the server
    // does; the link is refused while weigerKoppeling > 0.
    void RegelsVolgenDeServer()
    {
        // Finds the line by the RegelId in the request, lets wijzig change it and stores the whole
        // list again. The routes below take a copy of this lambda, because they are called long
        // after this function has returned. An unknown RegelId changes nothing and the route still
        // answers as if it had worked.
        auto regel = [this](const TOpgenomenVerzoek& v, const std::function<void(QJsonObject&)>& wijzig) {
            auto lijst = server.Entiteiten(u"InkoopFactuurRegel"_s);
            for (QJsonObject& r : lijst)
                if (r.value(u"Id"_s).toInt() == v.Json().value(u"RegelId"_s).toInt())
                    wijzig(r);
            server.ZetEntiteiten(u"InkoopFactuurRegel"_s, lijst);
        };
        // Copies just the description and the amounts. The quantity is left out here because it
        // travels with the article link.
        server.Route(u"POST"_s, u"inkoop/CorrigeerRegel"_s, [regel](const TOpgenomenVerzoek& v) {
            regel(v, [&](QJsonObject& r) {
                for (const char16_t* veld : {u"Omschrijving", u"BedragExclBtw", u"BtwPercentage", u"BtwBedrag"})
                    r[QString::fromUtf16(veld)] = v.Json().value(QString::fromUtf16(veld));
            });
            return TNepAntwoord::Waarde("\"Gecorrigeerd.\"");
        });
        // The refusal comes before the line is touched, so a refused link leaves quantity and
        // article as they were. The +5 in the answer is fixed text and does not follow the
        // quantity sent.
        server.Route(u"POST"_s, u"inkoop/KoppelArtikel"_s, [this, regel](const TOpgenomenVerzoek& v) {
            if (weigerKoppeling > 0) {
                --weigerKoppeling;
                return TNepAntwoord::Fout(400, u"Regel"_s, u"Dit artikel is niet meer actief."_s);
            }
            regel(v, [&](QJsonObject& r) {
                r[u"Aantal"_s] = v.Json().value(u"Aantal"_s);
                r[u"Product@xdata.ref"_s] = u"Product(%1)"_s.arg(v.Json().value(u"ProductId"_s).toInt());
            });
            return TNepAntwoord::Waarde("\"Voorraad +5 bijgewerkt.\"");
        });
    }
    // Returns null when no dialog came up, which the load failure test uses. The dialog is looked
    // up by object name, so a test that opens a second one closes the first beforehand. The
    // callback given here is what raises klaar.
    TKvlVenster* Open(int id)
    {
        Verwerk();
    TFmxInkoopBewerk::Open(vorm.get(), id, [this] { ++klaar; });
        Verwerk();
        return vorm->findChild<TKvlVenster*>(u"inkoopbewerk"_s);
    }
    // The line dialog of a line of the open editor v, as "Regel wijzigen" opens it.
    QPointer<TKvlVenster> RegelDialoog(TKvlVenster* v, int regel)
    {
        // Kies takes the Id of the line, such as 121, not its row number. The result is a QPointer
        // because a successful save may delete the dialog, and the tests look at it after that.
        v->Kaart()->findChild<TKvlGrid*>()->Kies(regel);
        Druk(u"Regel wijzigen"_s, v->Kaart());
        return vorm->findChild<TKvlVenster*>(u"inkoopregel"_s);
    }
    // Searches the whole form, so it reaches the fields of the invoice dialog and of the line
    // dialog alike. An ASSERT cannot be used in a function that returns a value, so a missing
    // field is reported by name and comes back as null.
    template <class T>
    T* Veld(const char* naam) const
    {
        T* w = vorm->findChild<T*>(QString::fromLatin1(naam));
        EXPECT_TRUE(w) << naam;
        return w;
    }
    // setText alone does not emit editingFinished, so the signal is sent by hand to stand for the
    // user leaving the field. Tests call setText directly when the arithmetic should not run yet.
    static void Verlaat(QLineEdit* e, const QString& tekst)
    {
        e->setText(tekst);
        emit e->editingFinished();
    }

    // Counts how often the dialog told its caller that something changed. It starts at 0 in every
    // test, since gtest builds a new fixture for each.
    int klaar = 0;
    // The number of article links still to be refused; the route lowers it by one per refusal. It
    // is atomic because the test sets it while a request handler reads it, possibly on another
    // thread.
    std::atomic<int> weigerKoppeling = 0;
};

} // namespace

TEST_F(InkoopBewerk, BookedInvoiceOpensWithOnlyItsBookedEditsEnabled)
{
    Geboekt();
    TKvlVenster* v = Open(12);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Titel()->text(), u"Inkoopfactuur (geboekt)"_s);
    bool waarschuwing = false;
    // The warning label is searched for by the start of its text among all labels of the card, so
    // a change in the rest of the sentence does not break the test.
    for (TKvlLabel* l : v->Kaart()->findChildren<TKvlLabel*>())
        waarschuwing |= l->text().startsWith(u"Deze factuur is geboekt. U kunt de notitie"_s);
    EXPECT_TRUE(waarschuwing);
    // These fields feed the booking, so they are locked. The note and the treatment stay open, and
    // lines can be changed but not added or removed.
    for (const char* naam : {"edLev", "edNummer", "dtDatum", "dtVerval", "cbBetaal", "edOms", "edExcl", "edBtw", "edIncl"})
        EXPECT_FALSE(Veld<QWidget>(naam)->isEnabled()) << naam;
    EXPECT_TRUE(Veld<QWidget>("meNotitie")->isEnabled());
    EXPECT_TRUE(Veld<QWidget>("cbAftrek")->isEnabled());
    EXPECT_FALSE(KnopIn(v->Kaart(), u"Nieuwe regel"_s)->isEnabled());
    EXPECT_FALSE(KnopIn(v->Kaart(), u"Regel verwijderen"_s)->isEnabled());
    EXPECT_TRUE(KnopIn(v->Kaart(), u"Regel wijzigen"_s)->isEnabled());
    EXPECT_EQ(Veld<QLineEdit>("edExcl")->text(), u"100,00"_s);
    EXPECT_EQ(Veld<TKvlLabel>("FTotaal")->text(), u"Berekend uit de regels"_s);

    // only looked: nothing reaches the caller
    server.WisVerzoeken();
    Druk(u"Annuleren"_s, v->Kaart());
    Verwerk();
    EXPECT_EQ(klaar, 0);
    EXPECT_TRUE(Naar(u"PUT"_s, u"InkoopFactuur(12)"_s).empty());
}

TEST_F(InkoopBewerk, TheLinesCaptionsFit)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(10, u"ikConcept"_s, u"2026-03-01"_s, u"Pedi-Groothandel"_s,
                                                       u"P-1"_s, "0", "0", "0")});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {Regel(101, 10, u"Gaasjes"_s, 2, 50, 21, 10.5)});
    TKvlVenster* v = Open(10);
    ASSERT_TRUE(v);
    TKvlGrid* regels = nullptr;
    // The form may hold more than one grid, so the right one is picked by its Naam.
    for (TKvlGrid* g : vorm->findChildren<TKvlGrid*>())
        if (g->Naam() == u"inkoopregels"_s)
            regels = g;
    ASSERT_TRUE(regels);
    EXPECT_EQ(AfgekapteKoppen(regels), QStringList());
}

// Names longer than their column show whole (cost type, article, VAT
// treatment); the dialog widens for them, so the description column keeps
// the room it has with short names and the dialog still fits the window.
TEST_F(InkoopBewerk, NamesInTheLinesShowWhole)
{
    struct Geval {
        const char* naam;
        QString soort, artikel, aftrek, aftrekTekst;
    };
    // The short names have to come first: that round measures the width of the description column,
    // and the round with long names is held against it.
    const Geval gevallen[] = {
        {"kort", u"Materialen"_s, u"Gaas"_s, u"atVrijgesteld100"_s, u"Niet aftrekbaar"_s},
        {"lang", u"Energie praktijkruimte en kantoorartikelen"_s, u"Voetcr\u00E8me Urea 10% 75 ml"_s,
         u"atBelast100"_s, u"Volledig terugvorderbaar"_s},
    };
    int omsKort = 0;
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        server.ZetEntiteiten(u"Kostensoort"_s,
                             {QJsonObject{{u"Id"_s, 5}, {u"Naam"_s, u"Representatie"_s}, {u"Actief"_s, true},
                                          {u"StandaardAftrekType"_s, u"atVrijgesteld100"_s}, {u"Volgorde"_s, 1}},
                              QJsonObject{{u"Id"_s, 6}, {u"Naam"_s, g.soort}, {u"Actief"_s, true},
                                          {u"StandaardAftrekType"_s, u"atBelast100"_s}, {u"Volgorde"_s, 2}}});
        server.ZetEntiteiten(u"Product"_s, {QJsonObject{{u"Id"_s, 40}, {u"Naam"_s, g.artikel}, {u"Actief"_s, true}}});
        server.ZetEntiteiten(u"InkoopFactuur"_s, {Factuur(10, u"ikConcept"_s, u"2026-03-01"_s, u"Pedi-Groothandel"_s,
                                                           u"P-1"_s, "0", "0", "0")});
        server.ZetEntiteiten(u"InkoopFactuurRegel"_s,
                             {Regel(101, 10, u"Gaasjes"_s, 2, 50, 21, 10.5,
                                    {{u"Kostensoort@xdata.ref"_s, u"Kostensoort(6)"_s},
                                     {u"Product@xdata.ref"_s, u"Product(40)"_s}, {u"AftrekType"_s, g.aftrek}})});
        TKvlVenster* v = Open(10);
        ASSERT_TRUE(v) << meldingen.join(u'|').toStdString();
        TKvlGrid* regels = v->Kaart()->findChild<TKvlGrid*>();
        ASSERT_TRUE(regels);
        QTableView* tabel = regels->Grid();
        ASSERT_EQ(tabel->model()->rowCount(), 1);
        // Column numbers as the data counts them. Off() is added to get the column of the table
        // view, because the view's first data column need not be its column 0.
        const struct {
            int kolom;
            QString tekst;
        } cellen[] = {{2, g.soort}, {3, g.artikel}, {8, g.aftrekTekst}};
        for (const auto& c : cellen) {
            const int kol = regels->Off() + c.kolom;
            EXPECT_EQ(tabel->model()->index(0, kol).data().toString(), c.tekst);
            // Measures the text in the font of the table and asks for 8 pixels to spare. The
            // cell's data holds the full text even when it is drawn cut off, so comparing the text
            // alone would not notice a column that is too narrow.
            EXPECT_LE(tabel->fontMetrics().horizontalAdvance(c.tekst) + 8, tabel->columnWidth(kol))
                << c.tekst.toStdString();
        }
        EXPECT_EQ(AfgekapteKoppen(regels), QStringList());
        EXPECT_LE(v->Kaart()->width(), 1400 - 40);
        // The description is data column 0. In the first round the width is compared with itself,
        // so only the lower bound of 100 counts there; in the second round it must be at least
        // what the short names left it.
        const int oms = tabel->columnWidth(regels->Off());
        if (omsKort == 0)
            omsKort = oms;
        EXPECT_GE(oms, omsKort);
        EXPECT_GE(oms, 100);
        // The dialog has to be gone before the next round, or Open could find the old one by name
        // and measure the wrong grid.
        Druk(u"Annuleren"_s, v->Kaart());
        Verwerk();
        ASSERT_EQ(vorm->findChild<TKvlVenster*>(u"inkoopbewerk"_s), nullptr);
    }
}

// A payment method or VAT treatment this program does not know shows as it
// came and goes back unchanged when the user leaves it, for the header and
// for a line.
TEST_F(InkoopBewerk, UnknownChoicesGoBackAsTheyCame)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s,
                         {Factuur(10, u"ikConcept"_s, u"2026-03-01"_s, u"Pedi-Groothandel"_s, u"P-1"_s, "0", "0", "0",
                                  {{u"Betaalwijze"_s, u"biTikkie"_s}, {u"AftrekType"_s, u"atVerlegd"_s}})});
    // The line holds its treatment as the number 7 and the header as a text, so both forms of an
    // unknown value are covered. The text is shown as it came; the number has no text to show and
    // reads "onbekend".
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s,
                         {Regel(101, 10, u"Gaasjes"_s, 2, 50, 21, 10.5, {{u"AftrekType"_s, 7}})});
    TKvlVenster* v = Open(10);
    ASSERT_TRUE(v);
    EXPECT_EQ(Veld<QComboBox>("cbBetaal")->currentText(), u"biTikkie"_s);
    EXPECT_EQ(Veld<QComboBox>("cbAftrek")->currentText(), u"atVerlegd"_s);

    // the line first: its treatment shows "onbekend" and stays what it was
    v->Kaart()->findChild<TKvlGrid*>()->Kies(101);
    Druk(u"Regel wijzigen"_s, v->Kaart());
    TKvlVenster* r = vorm->findChild<TKvlVenster*>(u"inkoopregel"_s);
    ASSERT_TRUE(r);
    EXPECT_EQ(Veld<QComboBox>("cbAf")->currentText(), u"onbekend"_s);
    // A real change beside the untouched choice: the request must carry the new description and
    // the old treatment together.
    Veld<QLineEdit>("edO")->setText(u"Gaasjes groot"_s);
    server.WisVerzoeken();
    Druk(u"Opslaan"_s, r->Kaart());
    Verwerk();
    const auto regelPut = Naar(u"PUT"_s, u"InkoopFactuurRegel(101)"_s);
    ASSERT_EQ(regelPut.size(), 1u) << meldingen.join(u'|').toStdString();
    EXPECT_EQ(regelPut[0].Json().value(u"Omschrijving"_s).toString(), u"Gaasjes groot"_s);
    // Compared as a JSON value, so a text "7" or a fall back to 0 fails too.
    EXPECT_EQ(regelPut[0].Json().value(u"AftrekType"_s), QJsonValue(7));

    Veld<QLineEdit>("edNummer")->setText(u"P-2"_s);
    // Forgets the requests of the line's save, so that the one PUT counted below belongs to the
    // header's save.
    server.WisVerzoeken();
    vragen.clear();
    Druk(u"Opslaan"_s, v->Kaart());
    Verwerk();
    const auto put = Naar(u"PUT"_s, u"InkoopFactuur(10)"_s);
    ASSERT_EQ(put.size(), 1u) << meldingen.join(u'|').toStdString();
    EXPECT_EQ(put[0].Json().value(u"Factuurnummer"_s).toString(), u"P-2"_s);
    EXPECT_EQ(put[0].Json().value(u"Betaalwijze"_s).toString(), u"biTikkie"_s);
    EXPECT_EQ(put[0].Json().value(u"AftrekType"_s).toString(), u"atVerlegd"_s);
    EXPECT_TRUE(vragen.isEmpty()) << "the treatment did not change";
}

TEST_F(InkoopBewerk, BookedTreatmentChangeAsksAboutTheVatReturn)
{
    Geboekt();
    TKvlVenster* v = Open(12);
    ASSERT_TRUE(v);
    // Index 1 is "Niet aftrekbaar". The question names it by that caption, and the answer is yes
    // because ja was not changed here.
    Veld<QComboBox>("cbAftrek")->setCurrentIndex(1);
    Veld<QPlainTextEdit>("meNotitie")->setPlainText(u"  nagekeken  "_s);
    server.WisVerzoeken();
    Druk(u"Opslaan"_s, v->Kaart());
    Verwerk();
    EXPECT_EQ(vragen, QStringList{u"De factuur is geboekt. De btw-behandeling van alle regels wijzigen naar \"Niet "
                                  u"aftrekbaar\"? Dit telt mee in de btw-aangifte van het tijdvak van de factuurdatum."_s});
    // The header is saved before the treatment of the lines is changed. Volgorde gives the
    // requests that match these prefixes in the order they arrived, so an extra PUT or POST fails
    // as well.
    EXPECT_EQ(Volgorde({u"PUT"_s, u"POST"_s}), (QStringList{u"PUT InkoopFactuur(12)"_s, u"POST inkoop/WijzigAftrekType"_s}));
    const QJsonObject put = Naar(u"PUT"_s, u"InkoopFactuur(12)"_s).at(0).Json();
    EXPECT_EQ(put.value(u"Notitie"_s).toString(), u"nagekeken"_s);
    EXPECT_EQ(put.value(u"LeverancierNaam"_s).toString(), u"Voetzorg BV"_s) << "booked: the rest stays";
    // RegelId 0 with an invoice number means the whole invoice instead of one line. The command
    // has its own word for the treatment: what the entities store as atVrijgesteld100 is sent as
    // "geen".
    const QJsonObject aftrek = Naar(u"POST"_s, u"inkoop/WijzigAftrekType"_s).at(0).Json();
    EXPECT_EQ(aftrek.value(u"InkoopFactuurId"_s).toInt(), 12);
    EXPECT_EQ(aftrek.value(u"RegelId"_s).toInt(), 0);
    EXPECT_EQ(aftrek.value(u"AftrekType"_s).toString(), u"geen"_s);
    EXPECT_EQ(klaar, 1);
}

TEST_F(InkoopBewerk, ConceptHeaderRulesAndQuestions)
{
    Concept(false);
    TKvlVenster* v = Open(10);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Titel()->text(), u"Inkoopfactuur wijzigen"_s);
    EXPECT_EQ(Veld<TKvlLabel>("FTotaal")->text(), u"Zonder regels: vul de bedragen zelf in"_s);
    QLineEdit* excl = Veld<QLineEdit>("edExcl");
    QLineEdit* btw = Veld<QLineEdit>("edBtw");
    QLineEdit* incl = Veld<QLineEdit>("edIncl");
    ASSERT_TRUE(excl->isEnabled());
    // VAT is filled first so that the next step has something to add. A point separates thousands
    // and a comma the decimals: 1.234,5 becomes 1234,50, and with 21 VAT the total is 1255,50.
    Verlaat(btw, u"21"_s);
    Verlaat(excl, u"1.234,5"_s);
    EXPECT_EQ(excl->text(), u"1234,50"_s);
    EXPECT_EQ(incl->text(), u"1255,50"_s);
    // Text that is not a number counts as 0. Leaving the total works back to the amount excluding
    // VAT with the VAT kept: 0 - 21 = -21,00.
    Verlaat(incl, u"abc"_s);
    EXPECT_EQ(incl->text(), u"0,00"_s);
    EXPECT_EQ(excl->text(), u"-21,00"_s);
    Verlaat(excl, u"0"_s);
    // Set without leaving the field, because leaving it would already work out the amount
    // excluding VAT. Now it is the VAT field that finds that amount at 0 and derives it from the
    // total: 121 - 21 = 100.
    incl->setText(u"121,00"_s);
    Verlaat(btw, u"21,00"_s);
    EXPECT_EQ(excl->text(), u"100,00"_s) << "excl 0: back from incl";

    // supplier defaults: its cost type's treatment; the term fills an empty due date
    auto* lev = Veld<QComboBox>("edLev");
    auto* aftrek = Veld<QComboBox>("cbAftrek");
    // Supplier names match whatever their case. Supplier 1 has no treatment, so that of its cost
    // type 5 is taken, which is index 1.
    lev->setEditText(u"kantoor direct"_s);
    EXPECT_EQ(aftrek->currentIndex(), 1);
    // The invoice is dated 1 March and the term is 30 days, which gives 31 March.
    lev->setEditText(u"Pedi-Groothandel"_s);
    EXPECT_EQ(KvlDatum(Veld<TKvlDatumVeld>("dtVerval")), QDate(2026, 3, 31));
    Veld<TKvlDatumVeld>("dtVerval")->ZetDatum(QDate(2026, 4, 30));
    // Goes to another supplier and back, so that the name really changes and the defaults of
    // Pedi-Groothandel are applied a second time, now with a due date already filled in.
    lev->setEditText(u"Kantoor Direct"_s);
    lev->setEditText(u"Pedi-Groothandel"_s);
    EXPECT_EQ(KvlDatum(Veld<TKvlDatumVeld>("dtVerval")), QDate(2026, 4, 30)) << "a filled due date stays";

    // two suppliers of one name: the defaults come from the first, the link goes to the last
    Veld<TKvlDatumVeld>("dtVerval")->ZetLeeg();
    lev->setEditText(u"Voetzorg BV"_s);
    EXPECT_EQ(aftrek->currentIndex(), 2);
    EXPECT_FALSE(KvlDatum(Veld<TKvlDatumVeld>("dtVerval")).isValid()) << "the first has no term";

    // no supplier: refused, nothing sent
    lev->setEditText(u"  "_s);
    server.WisVerzoeken();
    Druk(u"Opslaan"_s, v->Kaart());
    EXPECT_EQ(meldingen, QStringList{u"Vul de leverancier in (of de naam van de winkel)."_s});
    EXPECT_TRUE(Naar(u"PUT"_s, u"InkoopFactuur(10)"_s).empty());
    EXPECT_FALSE(v->Gesloten());

    // a concept without lines saves a new treatment without asking
    lev->setEditText(u"Voetzorg BV"_s);
    meldingen.clear();
    Druk(u"Opslaan"_s, v->Kaart());
    Verwerk();
    EXPECT_TRUE(vragen.isEmpty());
    ASSERT_EQ(Naar(u"PUT"_s, u"InkoopFactuur(10)"_s).size(), 1u);
    const QJsonObject put = Naar(u"PUT"_s, u"InkoopFactuur(10)"_s).at(0).Json();
    // The link and the defaults disagree here: the reference points to supplier 4 while the
    // treatment below is that of supplier 3.
    EXPECT_EQ(put.value(u"Leverancier@xdata.ref"_s).toString(), u"Leverancier(4)"_s);
    EXPECT_EQ(put.value(u"AftrekType"_s).toString(), u"atGemengd"_s) << "the first one's treatment";
    // Without lines the typed amounts are the totals, and they are sent as numbers: 100 and 121
    // from the arithmetic above.
    EXPECT_EQ(put.value(u"TotaalExclBtw"_s).toDouble(), 100);
    EXPECT_EQ(put.value(u"TotaalInclBtw"_s).toDouble(), 121);
    EXPECT_TRUE(Naar(u"POST"_s, u"inkoop/WijzigAftrekType"_s).empty());
    EXPECT_EQ(klaar, 1);
}

TEST_F(InkoopBewerk, ConceptWithLinesAsksAboutAllLinesButNotForANewLine)
{
    Concept(true);
    TKvlVenster* v = Open(10);
    ASSERT_TRUE(v);
    EXPECT_FALSE(Veld<QLineEdit>("edExcl")->isEnabled());
    EXPECT_EQ(Veld<QLineEdit>("edIncl")->text(), u"60,50"_s);
    // From atGemengd to index 0 is a change, so the question about the lines comes up. Answering
    // no skips the command for the lines but does not stop the save: the dialog closes and the
    // caller is told.
    Veld<QComboBox>("cbAftrek")->setCurrentIndex(0);
    ja = false;
    Druk(u"Opslaan"_s, v->Kaart());
    Verwerk();
    EXPECT_EQ(vragen, QStringList{u"Ook de btw-behandeling van alle regels wijzigen naar \"Volledig terugvorderbaar\"?"_s});
    EXPECT_TRUE(Naar(u"POST"_s, u"inkoop/WijzigAftrekType"_s).empty()) << "answered no";
    EXPECT_EQ(vorm->findChild<TKvlVenster*>(u"inkoopbewerk"_s), nullptr) << "closed";
    EXPECT_EQ(klaar, 1);

    // "Nieuwe regel" saves the header without that question
    vragen.clear();
    v = Open(10);
    ASSERT_TRUE(v);
    // Index 1 differs from what Concept stored and from the choice just saved, so it is a change
    // in any case, and the missing question is due to the button.
    Veld<QComboBox>("cbAftrek")->setCurrentIndex(1);
    server.WisVerzoeken();
    Druk(u"Nieuwe regel"_s, v->Kaart());
    Verwerk();
    EXPECT_TRUE(vragen.isEmpty());
    // The header goes first, then the new line. As every POST is listed, this also shows that no
    // treatment command was sent.
    EXPECT_EQ(Volgorde({u"PUT"_s, u"POST"_s}), (QStringList{u"PUT InkoopFactuur(10)"_s, u"POST InkoopFactuurRegel"_s}));
    EXPECT_TRUE(vorm->findChild<TKvlVenster*>(u"inkoopregel"_s)) << "the line dialog opened";
}

TEST_F(InkoopBewerk, BookedLineSaveAsksForACorrectionAndKeepsTheOrder)
{
    Geboekt();
    // Fixed answers, unlike RegelsVolgenDeServer: the stored line stays at 100 whatever is sent,
    // so the dialog reads the old values again each time it opens.
    server.Antwoord(u"POST"_s, u"inkoop/CorrigeerRegel"_s, TNepAntwoord::Waarde("\"Gecorrigeerd.\""));
    server.Antwoord(u"POST"_s, u"inkoop/KoppelArtikel"_s, TNepAntwoord::Waarde("\"Voorraad +5 bijgewerkt.\""));
    TKvlVenster* v = Open(12);
    ASSERT_TRUE(v);
    auto regelDialoog = [&] {
        TKvlGrid* regels = v->Kaart()->findChild<TKvlGrid*>();
        regels->Kies(121);
        Druk(u"Regel wijzigen"_s, v->Kaart());
        return vorm->findChild<TKvlVenster*>(u"inkoopregel"_s);
    };
    TKvlVenster* r = regelDialoog();
    ASSERT_TRUE(r);
    EXPECT_EQ(Veld<QComboBox>("cbS")->currentText(), u"Materialen"_s);
    EXPECT_EQ(Veld<QLineEdit>("edI")->text(), u"121,00"_s);
    // Index 1 is article 40. Together with the new amount this press needs two commands: a
    // correction for the amount and a link for the article.
    Veld<QComboBox>("cbArt")->setCurrentIndex(1);
    Veld<QLineEdit>("edE")->setText(u"90"_s);
    server.WisVerzoeken();
    Druk(u"Opslaan"_s, r->Kaart());
    Verwerk();
    EXPECT_EQ(vragen, QStringList{u"De factuur is al geboekt. Deze regel corrigeren? De totalen worden opnieuw "
                                  u"berekend en de boeking in het grootboek wordt bijgewerkt. De wijziging wordt "
                                  u"vastgelegd in het logboek."_s});
    // The correction goes before the link, and the lines are read once, after both. The prefix
    // with a small i picks the commands and leaves out requests on the InkoopFactuurRegel entity
    // itself, which has a capital.
    EXPECT_EQ(Volgorde({u"POST inkoop"_s, u"GET InkoopFactuurRegel"_s}),
              (QStringList{u"POST inkoop/CorrigeerRegel"_s, u"POST inkoop/KoppelArtikel"_s,
                           u"GET InkoopFactuurRegel"_s}));
    const QJsonObject c = Naar(u"POST"_s, u"inkoop/CorrigeerRegel"_s).at(0).Json();
    EXPECT_EQ(c.value(u"BedragExclBtw"_s).toDouble(), 90);
    EXPECT_EQ(c.value(u"KostensoortId"_s).toInt(), 6);
    EXPECT_EQ(Naar(u"POST"_s, u"inkoop/KoppelArtikel"_s).at(0).Json().value(u"ProductId"_s).toInt(), 40);
    // The answers of both steps are shown in one message, in the order the steps were done.
    EXPECT_EQ(meldingen, QStringList{u"Gecorrigeerd.\r\nVoorraad +5 bijgewerkt."_s});

    // the store did not change: a new link alone asks nothing and only links
    vragen.clear();
    meldingen.clear();
    r = regelDialoog();
    ASSERT_TRUE(r);
    // Only the quantity changes. That belongs to the article link and touches no amounts, so there
    // is no correction to ask about.
    Veld<QLineEdit>("edA")->setText(u"6"_s);
    server.WisVerzoeken();
    Druk(u"Opslaan"_s, r->Kaart());
    Verwerk();
    EXPECT_TRUE(vragen.isEmpty());
    EXPECT_EQ(Volgorde({u"POST inkoop"_s}), QStringList{u"POST inkoop/KoppelArtikel"_s});

    // a failing step keeps the line dialog open
    server.Antwoord(u"POST"_s, u"inkoop/KoppelArtikel"_s,
                    TNepAntwoord::Fout(400, u"Regel"_s, u"Deze regel bestaat niet meer."_s));
    meldingen.clear();
    r = regelDialoog();
    ASSERT_TRUE(r);
    Veld<QLineEdit>("edA")->setText(u"7"_s);
    Druk(u"Opslaan"_s, r->Kaart());
    Verwerk();
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(u"Opslaan is niet gelukt: "_s));
    EXPECT_FALSE(r->Gesloten());
    Druk(u"Annuleren"_s, r->Kaart());
    Druk(u"Annuleren"_s, v->Kaart());
    Verwerk();
    // Two of the three presses saved something, yet the caller is told once, when the invoice
    // dialog closes, and even though it was closed with "Annuleren".
    EXPECT_EQ(klaar, 1) << "lines were saved: the caller hears of it once";
}

TEST_F(InkoopBewerk, LoadFailureShowsTheMessageAndNoDialog)
{
    server.ZetEntiteiten(u"InkoopFactuur"_s, {});
    server.ZetEntiteiten(u"InkoopFactuurRegel"_s, {});
    EXPECT_EQ(Open(99), nullptr);
    EXPECT_EQ(meldingen, QStringList{u"Deze inkoopfactuur bestaat niet meer."_s});
    Verwerk();
    EXPECT_EQ(klaar, 0);
}

// A booked line's correction and article link through a link that loses
// answers: the server applies what reached it, so the stored line tells
// what a press did. A step whose answer was lost is checked, never sent
// again; a step that went through is not repeated at the next press.
TEST_F(InkoopBewerk, ALostAnswerOnABookedLineIsCheckedNotSentAgain)
{
    RegelsVolgenDeServer();
    Lijn();
    const QString weg = u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."_s;
    const QString vervolg = u" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is."_s;
    struct Geval {
        const char* pad; // the step whose answer is lost
        TLek lek;
        const char* melding; // told after the press that saved
        const char* eerst = ""; // lost on the way in: what precedes the reason at the first press
    };
    for (const Geval& g : {Geval{"inkoop/CorrigeerRegel", TLek::ResetVoorAntwoord,
                                 "De regel is gecorrigeerd.\r\nVoorraad +5 bijgewerkt."},
                           Geval{"inkoop/KoppelArtikel", TLek::ResetNaStatusregel,
                                 "Gecorrigeerd.\r\nHet artikel is gekoppeld."},
                           Geval{"inkoop/CorrigeerRegel", TLek::NaTimeout,
                                 "De regel is gecorrigeerd.\r\nVoorraad +5 bijgewerkt."},
                           Geval{"inkoop/CorrigeerRegel", TLek::NietDoorgegeven,
                                 "Gecorrigeerd.\r\nVoorraad +5 bijgewerkt.", "Opslaan is niet gelukt: "},
                           Geval{"inkoop/KoppelArtikel", TLek::NietDoorgegeven, "Voorraad +5 bijgewerkt.",
                                 "Gecorrigeerd.\r\nHet artikel koppelen is niet gelukt: "}}) {
        const QString pad = QString::fromLatin1(g.pad);
        SCOPED_TRACE(pad.toStdString() + ' ' + std::to_string(int(g.lek)));
        Geboekt();
        TKvlVenster* v = Open(12);
        ASSERT_TRUE(v);
        QPointer<TKvlVenster> r = RegelDialoog(v, 121);
        ASSERT_TRUE(r);
        Veld<QComboBox>("cbArt")->setCurrentIndex(1);
        Veld<QLineEdit>("edE")->setText(u"90"_s);
        // The link holds the answer for 3000 ms while the client waits 1000 ms for it, so the
        // client gives up although the server did the work.
        if (g.lek == TLek::NaTimeout) {
            lijn->ZetVertragingMs(3000);
            TClientSession::Instance().Client().ZetTimeouts(5000, 1000);
        }
        // Set after both dialogs are open, so that the loss hits the save and not the loading.
        lijn->Verlies(u"POST"_s, pad, g.lek);
        server.WisVerzoeken();
        meldingen.clear();
        Druk(u"Opslaan"_s, r->Kaart());
        Verwerk();
        // The client is a single instance shared by the whole program, so the short timeout must
        // be undone before the next press, the next case and other tests.
        TClientSession::Instance().Client().ZetTimeouts(20000, 120000);
        // Here the request did not reach the server, so the check finds nothing done and the user
        // has to press again. The second press sends the missing step.
        if (g.lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(meldingen, QStringList{QString::fromUtf8(g.eerst) + weg + vervolg});
            ASSERT_TRUE(r);
            EXPECT_FALSE(r->Gesloten()) << "the input stays";
            meldingen.clear();
            Druk(u"Opslaan"_s, r->Kaart());
            Verwerk();
        }
        // The requests were not cleared between the two presses, so these counts cover both. The
        // server records what reached it: one of each means that the step that went through was
        // not repeated and the lost one was sent just once more.
        EXPECT_EQ(Naar(u"POST"_s, u"inkoop/CorrigeerRegel"_s).size(), 1u);
        EXPECT_EQ(Naar(u"POST"_s, u"inkoop/KoppelArtikel"_s).size(), 1u);
        EXPECT_EQ(meldingen, QStringList{QString::fromUtf8(g.melding)});
        EXPECT_TRUE(r.isNull() || r->Gesloten());
        // The stored line proves that both steps took effect, the amount by the correction and the
        // article by the link, whatever the messages said.
        const QJsonObject opgeslagen = server.Entiteit(u"InkoopFactuurRegel"_s, 121);
        EXPECT_EQ(opgeslagen.value(u"BedragExclBtw"_s).toDouble(), 90);
        EXPECT_EQ(opgeslagen.value(u"Product@xdata.ref"_s).toString(), u"Product(40)"_s);
        Druk(u"Annuleren"_s, v->Kaart());
        Verwerk();
    }
}

// A booked line's correction that went through while its article link was
// refused: the user hears what was done and sees the corrected line; the
// next press only links, asking nothing. (A lost link's answer: above.)
TEST_F(InkoopBewerk, ACorrectionThatWentThroughIsToldWhenTheLinkFails)
{
    RegelsVolgenDeServer();
    Geboekt();
    TKvlVenster* v = Open(12);
    ASSERT_TRUE(v);
    TKvlGrid* regels = v->Kaart()->findChild<TKvlGrid*>();
    QPointer<TKvlVenster> r = RegelDialoog(v, 121);
    ASSERT_TRUE(r);
    Veld<QComboBox>("cbArt")->setCurrentIndex(1);
    Veld<QLineEdit>("edE")->setText(u"90"_s);
    // Refuses the first link and lets the second through. The correction is not affected, so the
    // press ends halfway.
    weigerKoppeling = 1;
    server.WisVerzoeken();
    Druk(u"Opslaan"_s, r->Kaart());
    Verwerk();
    EXPECT_EQ(vragen.size(), 1) << "the correction asked";
    EXPECT_EQ(meldingen,
              QStringList{u"Gecorrigeerd.\r\nHet artikel koppelen is niet gelukt: Dit artikel is niet meer actief."_s});
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Gesloten()) << "the input stays";
    // Column 4 holds the amount excluding VAT. It shows 90 while the dialog is still open, so the
    // lines were read again even though the press as a whole failed.
    EXPECT_EQ(regels->Model()->Waarden(0).value(4), u"€ 90,00"_s) << "the line as the server holds it";
    EXPECT_EQ(Naar(u"POST"_s, u"inkoop/CorrigeerRegel"_s).size(), 1u);

    server.WisVerzoeken();
    meldingen.clear();
    vragen.clear();
    Druk(u"Opslaan"_s, r->Kaart());
    Verwerk();
    // The input is the same as at the first press. The dialog must hold it against the corrected
    // line, where 90 is no longer a change, and so only the link is left to do.
    EXPECT_EQ(vragen, QStringList()) << "the correction is not asked again";
    EXPECT_EQ(Naar(u"POST"_s, u"inkoop/CorrigeerRegel"_s).size(), 0u);
    EXPECT_EQ(Naar(u"POST"_s, u"inkoop/KoppelArtikel"_s).size(), 1u);
    EXPECT_EQ(meldingen, QStringList{u"Voorraad +5 bijgewerkt."_s});
    EXPECT_TRUE(r.isNull() || r->Gesloten());
    EXPECT_EQ(server.Entiteit(u"InkoopFactuurRegel"_s, 121).value(u"Product@xdata.ref"_s).toString(), u"Product(40)"_s);
}

// A line's save that went through while the lines' read after it did not
// answer: the user hears that it was saved, the lines show it once read.
TEST_F(InkoopBewerk, ASaveWhoseReadAfterFailsSaysItWasSaved)
{
    Lijn();
    struct Geval {
        const char* naam;
        bool ontwerp; // a concept invoice
        int overslaan; // the lines' reads before the one after the save
        const char* melding;
    };
    for (const Geval& g : {Geval{"concept", true, 1, "De regel is opgeslagen."},
                           Geval{"geboekt", false, 0, "De btw-behandeling is gewijzigd."}}) {
        SCOPED_TRACE(g.naam);
        const int id = g.ontwerp ? 101 : 121;
        if (g.ontwerp)
            Concept(true);
        else
            Geboekt();
        TKvlVenster* v = Open(g.ontwerp ? 10 : 12);
        ASSERT_TRUE(v);
        TKvlGrid* regels = v->Kaart()->findChild<TKvlGrid*>();
        QPointer<TKvlVenster> r = RegelDialoog(v, id);
        ASSERT_TRUE(r);
        // The concept line gets another description. The booked line gets another treatment only,
        // which is saved without the question a correction brings, so vragen stays empty in both
        // cases.
        if (g.ontwerp)
            Veld<QLineEdit>("edO")->setText(u"Gaasjes steriel"_s);
        else
            Veld<QComboBox>("cbAf")->setCurrentIndex(2);
        lijn->ZetVertragingMs(3000);
        TClientSession::Instance().Client().ZetTimeouts(5000, 1000);
        // Lets overslaan reads of the lines pass and then slows the next one beyond the client's
        // 1000 ms. The number differs because saving a concept line takes one more read before the
        // one aimed at here.
        lijn->Verlies(u"GET"_s, u"InkoopFactuurRegel"_s, TLek::Traag, 1, g.overslaan);
        meldingen.clear();
        vragen.clear();
        Druk(u"Opslaan"_s, r->Kaart());
        Verwerk();
        TClientSession::Instance().Client().ZetTimeouts(20000, 120000);
        EXPECT_EQ(vragen, QStringList());
        // What was saved comes first and the failed read second, so the user does not take the
        // failure for a lost change and enter it again.
        EXPECT_EQ(meldingen, QStringList{QString::fromUtf8(g.melding) +
                                         u"\r\nDe regels opnieuw lezen is niet gelukt: De server antwoordt niet op "
                                         u"tijd."_s});
        if (g.ontwerp) {
            EXPECT_EQ(regels->Model()->Waarden(0).value(0), u"Gaasjes steriel"_s) << "the lines read again";
        }
        Druk(u"Annuleren"_s, r->Kaart());
        Druk(u"Annuleren"_s, v->Kaart());
        Verwerk();
    }
}

// A booked line's correction whose answer was lost and whose check could not
// read the lines, then the dialogs closed: the server took it, so the
// caller hears of it and its list shows what the server holds.
TEST_F(InkoopBewerk, LeavingAfterAnUnknownCorrectionTellsTheCaller)
{
    RegelsVolgenDeServer();
    Lijn();
    Geboekt();
    TKvlVenster* v = Open(12);
    ASSERT_TRUE(v);
    QPointer<TKvlVenster> r = RegelDialoog(v, 121);
    ASSERT_TRUE(r);
    Veld<QLineEdit>("edE")->setText(u"90"_s);
    // Two losses in one press: the server applies the correction but its answer is cut off, and
    // then the read that should settle the matter is too slow. The dialog cannot tell which way it
    // went.
    lijn->Verlies(u"POST"_s, u"inkoop/CorrigeerRegel"_s, TLek::ResetVoorAntwoord);
    lijn->ZetVertragingMs(3000);
    TClientSession::Instance().Client().ZetTimeouts(5000, 1000);
    lijn->Verlies(u"GET"_s, u"InkoopFactuurRegel"_s, TLek::Traag);
    Druk(u"Opslaan"_s, r->Kaart());
    Verwerk();
    TClientSession::Instance().Client().ZetTimeouts(20000, 120000);
    EXPECT_EQ(meldingen, QStringList{u"Opslaan is niet gelukt: De verbinding viel weg voordat de server antwoordde; "
                                     u"mogelijk is het toch verwerkt. Bij een nieuwe poging wordt eerst nagekeken of "
                                     u"het al verwerkt is."_s});
    // The server did take the 90, although the message above could only say that saving did not
    // succeed and may have been processed.
    EXPECT_EQ(server.Entiteit(u"InkoopFactuurRegel"_s, 121).value(u"BedragExclBtw"_s).toDouble(), 90);
    Druk(u"Annuleren"_s, r->Kaart());
    Druk(u"Annuleren"_s, v->Kaart());
    Verwerk();
    // No save was ever confirmed, yet the caller is told, because an unknown outcome counts as a
    // possible change. Contrast the booked invoice that was only looked at, where klaar stays 0.
    EXPECT_EQ(klaar, 1);
}

// "Nieuwe regel" in the dialog through a link that loses answers: the line
// the server made is found and opened, never made twice.
TEST_F(InkoopBewerk, ALostAnswerOnANewLineMakesOneLine)
{
    Lijn();
    const QString weg = u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."_s;
    const QString vervolg = u" Bij een nieuwe poging wordt eerst nagekeken of het al verwerkt is."_s;
    // Counts the lines in the whole store. Concept leaves one behind, so 1 means that no line was
    // made and 2 that exactly one was.
    auto regels = [this] { return server.Entiteiten(u"InkoopFactuurRegel"_s).size(); };
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(int(lek));
        Concept(true);
        QPointer<TKvlVenster> v = Open(10);
        ASSERT_TRUE(v);
        lijn->Verlies(u"POST"_s, u"InkoopFactuurRegel"_s, lek);
        server.WisVerzoeken();
        meldingen.clear();
        Druk(u"Nieuwe regel"_s, v->Kaart());
        Verwerk();
        // The request was dropped before the server, so nothing was made: no line in the store, no
        // line dialog, and a message that asks for another try. The second press makes the line.
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(Naar(u"POST"_s, u"InkoopFactuurRegel"_s).size(), 0u);
            EXPECT_EQ(meldingen, QStringList{weg + vervolg});
            EXPECT_EQ(vorm->findChild<TKvlVenster*>(u"inkoopregel"_s), nullptr);
            EXPECT_EQ(regels(), 1u);
            meldingen.clear();
            Druk(u"Nieuwe regel"_s, v->Kaart());
            Verwerk();
        }
        // Holds for both kinds of loss. After a lost answer the line is found by reading instead
        // of by a second POST; after a dropped request the second press is the first one the
        // server sees.
        EXPECT_EQ(Naar(u"POST"_s, u"InkoopFactuurRegel"_s).size(), 1u);
        EXPECT_EQ(meldingen, QStringList()) << "made, as after its own answer";
        EXPECT_EQ(regels(), 2u);
        QPointer<TKvlVenster> r = vorm->findChild<TKvlVenster*>(u"inkoopregel"_s);
        ASSERT_TRUE(r) << "the new line opened";
        EXPECT_EQ(vorm->findChild<QLineEdit*>(u"edO"_s)->text(), u"Nieuwe regel"_s);
        Druk(u"Annuleren"_s, r->Kaart());
        Druk(u"Annuleren"_s, v->Kaart());
        Verwerk();
    }
}
