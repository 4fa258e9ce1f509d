// The list-and-edit screen on a small list of its own against the fake
// server: the bar, the search, the info line, the card dialog and its save
// chain, cancel, toggle, delete, a read-only list, reference lists, and
// printing and export.

#include "BeheerOmgeving.h"
#include "LekkeLijn.h"
#include "uEntities.h"
#include "uKlok.h"
#include "uKvlGrid.h"
#include "uKvlRapport.h"

#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <atomic>

namespace {

using S = TBeheerSoort;
using B = TBehandelingType;

// Builds one treatment record in the JSON form the fake server stores. Every key is present except
// the account reference, which depends on rekening; a call without omschrijving stores an explicit
// JSON null there.
QJsonObject Behandeling(int id, const QString& naam, int duur, double prijs, double btw, bool declarabel,
                        int rekening, bool actief, const QJsonValue& omschrijving = QJsonValue::Null)
{
    QJsonObject o{{QStringLiteral("Id"), id},
                  {QStringLiteral("Naam"), naam},
                  {QStringLiteral("DuurMinuten"), duur},
                  {QStringLiteral("Prijs"), prijs},
                  {QStringLiteral("PrijsAmbulant"), 0},
                  {QStringLiteral("BtwPercentage"), btw},
                  {QStringLiteral("Declarabel"), declarabel},
                  {QStringLiteral("Omschrijving"), omschrijving},
                  {QStringLiteral("Actief"), actief}};
    // Account 0 means no reference, so the key is left out altogether; 8999 becomes
    // "Grootboekrekening(8999)" whether or not the server holds such an account.
    if (rekening)
        o.insert(QStringLiteral("OmzetRekening@xdata.ref"), QStringLiteral("Grootboekrekening(%1)").arg(rekening));
    return o;
}

QJsonObject Rekening(int id, const QString& nummer, const QString& naam)
{
    // Each account is active, which matters because the screen asks for its accounts with the
    // filter "Actief eq true".
    return QJsonObject{{QStringLiteral("Id"), id},       {QStringLiteral("Nummer"), nummer},
                       {QStringLiteral("Naam"), naam},   {QStringLiteral("Soort"), QStringLiteral("rsOmzet")},
                       {QStringLiteral("Actief"), true}, {QStringLiteral("Toewijzing"), QStringLiteral("btBelast")}};
}

// A list with a field of every kind that has a grid column, a memo without
// one, and a reference to a ledger account.
TBeheerConfig ProefConfig()
{
    TBeheerConfig c;
    c.Naam = QStringLiteral("proefbeheer");
    c.Titel = QStringLiteral("Proeflijst");
    c.Enkelvoud = QStringLiteral("behandeling");
    // The flag for inactive records is ignored here, so the inactive Consult is in the list
    // whether the box is ticked or not, and the row counts in the tests stay at three.
    c.Lijst = [](bool) { return TBeheerData::Lijst<B>(QStringLiteral("$orderby=Naam")); };
    // A new object starts out active; the test that posts one expects Actief to be true without
    // having touched its check box.
    c.Nieuw = [] {
        B b;
        b.Actief = true;
        return BeheerObject(std::move(b));
    };
    c.IdVan = [](const TBeheerObj& o) { return Als<B>(o).Id; };
    c.IsActief = [](const TBeheerObj& o) { return Als<B>(o).Actief; };
    c.ZetActief = [](const TBeheerObj& o, bool aan) { Als<B>(o).Actief = aan; };
    // Reader and writer both deal in text, and this order of fields is also the order of the grid
    // columns. Tests rely on the positions: Kolom(0) is the name, Kolom(5) the account, and
    // Velden[1] is replaced by index in the test with the raising writer.
    TBeheerVeld naam = BeheerVeld<B>(
        QStringLiteral("Naam"), S::bsTekst, 150, [](const B& b) { return b.Naam; },
        [](B& b, const QString& v) { b.Naam = v; });
    // A required field refuses a text of spaces only: saving "   " gives the message that Naam
    // must be filled in.
    naam.Verplicht = true;
    c.Velden.push_back(naam);
    c.Velden.push_back(BeheerVeld<B>(
        QStringLiteral("Duur"), S::bsGetal, 60, [](const B& b) { return BeheerIntTekst(b.DuurMinuten); },
        [](B& b, const QString& v) { b.DuurMinuten = BeheerInt(v); }));
    // One value has two forms: 39.5 appears as "39,50" in the dialog's edit box and as "€ 39,50"
    // in the grid. Typed back, "12,50" is stored as 12.5.
    c.Velden.push_back(BeheerVeld<B>(
        QStringLiteral("Prijs"), S::bsBedrag, 80, [](const B& b) { return BeheerBedragTekst(b.Prijs); },
        [](B& b, const QString& v) { b.Prijs = BeheerBedrag(v); }));
    // Decimals come without padding: 21 shows as "21" and not as "21,00", while "1,75" is stored
    // as 1.75.
    c.Velden.push_back(BeheerVeld<B>(
        QStringLiteral("Btw %"), S::bsDecimaal, 60, [](const B& b) { return BeheerGetalTekst(b.BtwPercentage); },
        [](B& b, const QString& v) { b.BtwPercentage = BeheerGetal(v); }));
    c.Velden.push_back(BeheerVeld<B>(
        QStringLiteral("Declarabel"), S::bsVink, 80, [](const B& b) { return BeheerBoolTekst(b.Declarabel); },
        [](B& b, const QString& v) { b.Declarabel = BeheerBool(v); }));
    // The stored description may be null, so it is read and written through the null-aware
    // helpers. Its texts are in no grid cell, so the search cannot find them.
    c.Velden.push_back(BeheerVeld<B>(
        QStringLiteral("Omschrijving"), S::bsMemo, 0, [](const B& b) { return LeesNullTekst(b.Omschrijving); },
        [](B& b, const QString& v) { b.Omschrijving = BeheerNullTekst(v); }));
    // The field's own value is the account id as text; the reference list turns it into what is
    // shown, so 8000 becomes "8000  Omzet behandelingen". An id that the list lacks, such as 8999,
    // gives an empty cell.
    c.Velden.push_back(BeheerRefVeld(
        QStringLiteral("Rekening"), 170, GrootboekRefs,
        BeheerLeesVan<B>([](const B& b) { return BeheerIntTekst(b.OmzetRekening.Id()); }),
        BeheerSchrijfVan<B>([](B& b, const QString& v) { b.OmzetRekening.ZetId(BeheerInt(v)); })));
    // The same member is reached in two ways: through this check box in the dialog, and through
    // ZetActief from the bar's toggle button.
    c.Velden.push_back(BeheerVeld<B>(
        QStringLiteral("Actief"), S::bsVink, 55, [](const B& b) { return BeheerBoolTekst(b.Actief); },
        [](B& b, const QString& v) { b.Actief = BeheerBool(v); }));
    return c;
}

// Fixture with three treatments and two ledger accounts on the fake server. A test builds its
// screen with MaakEnLaad, works it through the helpers of BeheerTest, and then looks at the
// recorded requests, the messages and the server's records.
class Beheer : public BeheerTest {
protected:
    void SetUp() override
    {
        BeheerTest::SetUp();
        Proefdata();
        // Account 8999, to which Nagelreparatie refers, is left out on purpose of the tests: it is
        // the reference that the list cannot resolve.
        server.ZetEntiteiten(QStringLiteral("Grootboekrekening"),
                             {Rekening(8000, QStringLiteral("8000"), QStringLiteral("Omzet behandelingen")),
                              Rekening(8010, QStringLiteral("8010"), QStringLiteral("Omzet aan huis"))});
    }
    // The three treatment types the list starts with.
    void Proefdata()
    {
        // Each record brings its own edge: Consult is inactive, costs nothing and has no account;
        // Nagelreparatie points at an account that is not there; Voetbehandeling has everything,
        // with a CR LF inside its memo. They stand in order of name, and tests address rows 0, 1
        // and 2 by that order.
        server.ZetEntiteiten(
            QStringLiteral("BehandelingType"),
            {Behandeling(5, QStringLiteral("Consult"), 15, 0, 21, false, 0, false),
             Behandeling(6, QStringLiteral("Nagelreparatie"), 30, 25, 9, false, 8999, true),
             Behandeling(7, QStringLiteral("Voetbehandeling"), 45, 39.5, 21, true, 8000, true,
                         QStringLiteral("Met nagels\r\nknippen"))});
    }
    // The list afresh, and a new "Pedicure" of 40 minutes typed into its dialog.
    void NieuwePedicure()
    {
        // Going back to three records lets a loop call this every round and still expect exactly
        // four after one save. The requests are wiped by MaakEnLaad and the messages just after
        // it, so each round counts from zero.
        Proefdata();
        MaakEnLaad();
        meldingen.clear();
        Tik(QStringLiteral("Nieuw..."));
        Typ(QStringLiteral("Naam"), QStringLiteral("Pedicure"));
        Typ(QStringLiteral("Duur"), QStringLiteral("40"));
    }
    // Builds the screen, loads it and forgets the requests of that load, so a test that expects
    // one GET means one reload. The records on the server are left as they are; the default
    // argument makes a fresh configuration for each call.
    TFmxBeheer* MaakEnLaad(TBeheerConfig c = ProefConfig())
    {
        TFmxBeheer* s = Maak(std::move(c));
        s->Laad();
        server.WisVerzoeken();
        return s;
    }
};

TEST_F(Beheer, BarFollowsTheFlags)
{
    // Each case changes a fresh configuration and names the buttons that must remain, in the order
    // of the bar.
    struct TGeval {
        const char* Naam;
        std::function<void(TBeheerConfig&)> Pas;
        QStringList Knoppen;
        QString Vink;  // empty: no inactive filter
    };
    // Width 0 leaves the choice to the screen, which makes the button 110 wide; a button with a
    // width of its own, such as 95, keeps that.
    const TBeheerKnop extra{QStringLiteral("Kamers..."), 0, {}};
    const TGeval gevallen[] = {
        {"all", [&](TBeheerConfig& c) { c.Knoppen = {extra}; },
         {QStringLiteral("Nieuw..."), QStringLiteral("Wijzigen..."), QStringLiteral("Actief / inactief"),
          QStringLiteral("Kamers..."), QStringLiteral("Lijst  \u25BE")},
         QStringLiteral("Ook inactieve")},
        {"delete, no new",
         [](TBeheerConfig& c) {
             // Three flags, three effects: without Nieuw there is no "Nieuw...", without ZetActief
             // no toggle button, and without IsActief no box for the inactive ones. The read-only
             // case clears only ZetActief and therefore still has the box.
             c.Nieuw = {};
             c.IsActief = {};
             c.ZetActief = {};
             c.MagVerwijderen = true;
         },
         {QStringLiteral("Wijzigen..."), QStringLiteral("Verwijderen..."), QStringLiteral("Lijst  \u25BE")},
         QString()},
        {"toggle wins over delete",
         [](TBeheerConfig& c) {
             // With both ZetActief and MagVerwijderen set, the bar offers only the toggle. Tests
             // of deletion must therefore clear ZetActief first.
             c.MagVerwijderen = true;
             c.InactiefTekst = QStringLiteral("Ook oude");
         },
         {QStringLiteral("Nieuw..."), QStringLiteral("Wijzigen..."), QStringLiteral("Actief / inactief"),
          QStringLiteral("Lijst  \u25BE")},
         QStringLiteral("Ook oude")},
        {"read-only",
         [&](TBeheerConfig& c) {
             // A read-only list loses "Nieuw..." and "Wijzigen...", but keeps the configured
             // buttons, the list menu and the inactive filter.
             c.AlleenLezen = true;
             c.Knoppen = {extra};
             c.ZetActief = {};
         },
         {QStringLiteral("Kamers..."), QStringLiteral("Lijst  \u25BE")}, QStringLiteral("Ook inactieve")},
    };
    // A button added to a case needs its width here as well, because at() throws for a label it
    // does not know.
    const std::map<QString, int> breedtes{{QStringLiteral("Nieuw..."), 80},          {QStringLiteral("Wijzigen..."), 90},
                                          {QStringLiteral("Actief / inactief"), 120}, {QStringLiteral("Verwijderen..."), 105},
                                          {QStringLiteral("Kamers..."), 110},         {QStringLiteral("Lijst  \u25BE"), 80}};
    for (const TGeval& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        TBeheerConfig c = ProefConfig();
        g.Pas(c);
        Maak(std::move(c));
        // Compares the whole list, so an extra button or another order fails just as a missing one
        // does.
        EXPECT_EQ(BalkKnoppen(), g.Knoppen);
        for (const QString& k : g.Knoppen)
            EXPECT_EQ(BalkKnop(k)->width(), breedtes.at(k)) << k.toStdString();
        EXPECT_EQ(scherm->Zoek()->width(), 200);
        EXPECT_EQ(scherm->Zoek()->placeholderText(), u"Zoek in de lijst");
        if (g.Vink.isEmpty()) {
            EXPECT_EQ(scherm->Inactief(), nullptr);
        } else {
            // A fatal check, because the lines after it use the pointer.
            ASSERT_NE(scherm->Inactief(), nullptr);
            EXPECT_EQ(scherm->Inactief()->text(), g.Vink);
            EXPECT_FALSE(scherm->Inactief()->isChecked());
            EXPECT_EQ(KvlMargesVan(scherm->Inactief()).right(), 14);
            // After every button of the bar.
            EXPECT_GT(scherm->Inactief()->x(), BalkKnop(QStringLiteral("Lijst  \u25BE"))->x());
        }
    }
    // Laad is not called in the loop, so a request seen here could only come from building a
    // screen.
    EXPECT_TRUE(server.Verzoeken().empty()) << "building loads nothing";
}

TEST_F(Beheer, CellsAndInfoLine)
{
    MaakEnLaad();
    // Seven headings for eight fields: Omschrijving is absent.
    EXPECT_EQ(scherm->Grid()->Koppen(),
              (QStringList{QStringLiteral("Naam"), QStringLiteral("Duur"), QStringLiteral("Prijs"), QStringLiteral("Btw %"),
                           QStringLiteral("Declarabel"), QStringLiteral("Rekening"), QStringLiteral("Actief")}));
    // False shows as an empty cell and true as "Ja", but a price of zero is still written out as
    // "€ 0,00". The account is empty in two rows for different reasons: Consult has none, and the
    // 8999 of Nagelreparatie is not in the reference list.
    const std::vector<QStringList> verwacht{
        {QStringLiteral("Consult"), QStringLiteral("15"), QStringLiteral("€ 0,00"), QStringLiteral("21"), QString(),
         QString(), QString()},
        {QStringLiteral("Nagelreparatie"), QStringLiteral("30"), QStringLiteral("€ 25,00"), QStringLiteral("9"), QString(),
         QString(), QStringLiteral("Ja")},
        {QStringLiteral("Voetbehandeling"), QStringLiteral("45"), QStringLiteral("€ 39,50"), QStringLiteral("21"),
         QStringLiteral("Ja"), QStringLiteral("8000  Omzet behandelingen"), QStringLiteral("Ja")}};
    EXPECT_EQ(Rijen(), verwacht);
    EXPECT_EQ(Info(), u"3 regels. Dubbelklik (of Enter) om te wijzigen.");
    // The inactive row in grey, the others in the grid's own colour.
    const QAbstractItemModel* m = scherm->Grid()->Grid()->model();
    EXPECT_EQ(m->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0x6D, 0x6D, 0x6D));
    // An invalid value means that the model gives no colour at all, so the grid falls back on its
    // own; a check on black would tie the test to a theme.
    EXPECT_FALSE(m->index(1, 0).data(Qt::ForegroundRole).isValid());
}

TEST_F(Beheer, InfoLineForms)
{
    struct TGeval {
        QString Info;
        bool AlleenLezen;
        QString Zoek;
        QString Verwacht;
    };
    // A configured Info text takes the place of the hint about double-clicking, and a read-only
    // list without one shows just the count. The count is that of the rows left by the search: 3
    // without a search, 1 for "consult", 0 for "niets".
    const TGeval gevallen[] = {
        {QStringLiteral("Zo werkt het."), false, QStringLiteral("consult"), QStringLiteral("1 regel. Zo werkt het.")},
        {QStringLiteral("Zo werkt het."), false, QString(), QStringLiteral("3 regels. Zo werkt het.")},
        {QString(), true, QStringLiteral("consult"), QStringLiteral("1 regels.")},
        {QString(), false, QStringLiteral("consult"), QStringLiteral("1 regels. Dubbelklik (of Enter) om te wijzigen.")},
        {QString(), false, QStringLiteral("niets"), QStringLiteral("0 regels. Dubbelklik (of Enter) om te wijzigen.")},
    };
    for (const TGeval& g : gevallen) {
        SCOPED_TRACE(g.Verwacht.toStdString());
        TBeheerConfig c = ProefConfig();
        c.Info = g.Info;
        c.AlleenLezen = g.AlleenLezen;
        // A fresh screen per case also means an empty search box, so no text of the previous case
        // is left to filter on.
        MaakEnLaad(std::move(c));
        Toetsen(scherm->Zoek(), g.Zoek);
        EXPECT_EQ(Info(), g.Verwacht);
    }
}

TEST_F(Beheer, SearchOnShownTextsOnlyWithoutRequests)
{
    MaakEnLaad();
    // The search ignores case and outer spaces and runs over the shown cells of a row as one text.
    // "ja" finds Nagelreparatie through Actief alone, "39,5" matches inside "€ 39,50", and
    // "behandelingen ja" starts in the account cell and ends in the Actief cell beside it.
    const std::pair<const char*, QStringList> gevallen[] = {
        {"ja", {QStringLiteral("Nagelreparatie"), QStringLiteral("Voetbehandeling")}},
        {"€ 25", {QStringLiteral("Nagelreparatie")}},
        {"39,5", {QStringLiteral("Voetbehandeling")}},
        {"knippen", {}},  // the memo has no column
        {"behandelingen ja", {QStringLiteral("Voetbehandeling")}},  // across two neighbouring columns
        {"  CONSULT ", {QStringLiteral("Consult")}},
        {"", {QStringLiteral("Consult"), QStringLiteral("Nagelreparatie"), QStringLiteral("Voetbehandeling")}},
    };
    for (const auto& [zoek, namen] : gevallen) {
        SCOPED_TRACE(zoek);
        // Typing adds to what is in the box, so it has to be emptied first.
        scherm->Zoek()->clear();
        // The table holds plain char strings, and the euro sign takes several bytes in them;
        // fromUtf8 puts it back into one character.
        Toetsen(scherm->Zoek(), QString::fromUtf8(zoek));
        EXPECT_EQ(Kolom(0), namen);
    }
    // Filtering works on the rows already loaded; no search goes to the server.
    EXPECT_TRUE(server.Verzoeken().empty());
}

TEST_F(Beheer, SearchAfterAReloadFindsTheNewTexts)
{
    MaakEnLaad();
    // The search text stays in the box during the reload below, which is what makes the test work:
    // the filter must then be applied to the new texts.
    Toetsen(scherm->Zoek(), QStringLiteral("consult"));
    EXPECT_EQ(Kolom(0), QStringList{QStringLiteral("Consult")});
    // As many rows as before; only a name has changed on the server.
    server.ZetEntiteiten(
        QStringLiteral("BehandelingType"),
        {Behandeling(5, QStringLiteral("Intake"), 15, 0, 21, false, 0, false),
         Behandeling(6, QStringLiteral("Nagelreparatie"), 30, 25, 9, false, 8999, true),
         Behandeling(7, QStringLiteral("Voetbehandeling"), 45, 39.5, 21, true, 8000, true,
                     QStringLiteral("Met nagels\r\nknippen"))});
    // The row count is three before and after, so a cache of search texts that is renewed only
    // when the count changes would still find "Consult" in the row now named Intake.
    scherm->Laad();
    // Empty for two reasons at once: the search still applies after a reload, and it no longer
    // sees the old name.
    EXPECT_EQ(Kolom(0), QStringList{});
    scherm->Zoek()->clear();
    Toetsen(scherm->Zoek(), QStringLiteral("intake"));
    EXPECT_EQ(Kolom(0), QStringList{QStringLiteral("Intake")});
    scherm->Zoek()->clear();
    EXPECT_EQ(Kolom(0).size(), 3);
}

TEST_F(Beheer, NewObjectIsPostedOnceAndChosenAfterTheReload)
{
    // Collects the callbacks in the order they run, with the number of POSTs the server had
    // received at that moment, to show which side of the save each one is on.
    std::vector<QString> volgorde;
    TBeheerConfig c = ProefConfig();
    // An empty text means that the object is accepted. The name arrives here already trimmed: "
    // Pedicure " is logged as "Controle Pedicure".
    c.Controle = [&](const TBeheerObj& o) {
        volgorde.push_back(QStringLiteral("Controle ") + Als<B>(o).Naam);
        return QString();
    };
    c.VoorOpslaan = [&](const TBeheerObj&, bool nieuw) {
        // The flag for a new object is formatted as a number, so "VoorOpslaan 1 0" reads as: new,
        // and no POST sent yet.
        volgorde.push_back(QStringLiteral("VoorOpslaan %1 %2").arg(nieuw).arg(Verzoeken(QStringLiteral("POST")).size()));
    };
    c.NaOpslaan = [&](const TBeheerObj& o) {
        volgorde.push_back(QStringLiteral("NaOpslaan %1").arg(Verzoeken(QStringLiteral("POST")).size()));
        // By the time of NaOpslaan the object carries the id that the server gave it.
        EXPECT_GT(Als<B>(o).Id, 0);
    };
    MaakEnLaad(std::move(c));
    Tik(QStringLiteral("Nieuw..."));
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Venster()->Titel()->text(), u"Nieuw: Behandeling");
    EXPECT_EQ(VensterKnoppen(), (QStringList{QStringLiteral("Opslaan"), QStringLiteral("Annuleren")}));
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Duur"))->text(), u"0");
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Prijs"))->text(), u"0,00");
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Btw %"))->text(), u"0");
    auto* rekening = Control<QComboBox>(QStringLiteral("Rekening"));
    ASSERT_NE(rekening, nullptr);
    // Three entries: "(geen)" and the accounts 8000 and 8010, in order of number. Index 2, chosen
    // further on, is therefore 8010.
    EXPECT_EQ(rekening->count(), 3);
    EXPECT_EQ(rekening->itemText(0), u"(geen)");
    EXPECT_EQ(rekening->currentIndex(), 0);

    Typ(QStringLiteral("Naam"), QStringLiteral("  Pedicure "));
    Typ(QStringLiteral("Duur"), QStringLiteral("40"));
    Typ(QStringLiteral("Prijs"), QStringLiteral("12,50"));
    Typ(QStringLiteral("Btw %"), QStringLiteral("1,75"));
    // The point lies near the left edge, where the box itself is drawn. Without a point QTest
    // clicks the middle of the control, which in a wide one can fall past the box and its label.
    QTest::mouseClick(Control<QCheckBox>(QStringLiteral("Declarabel")), Qt::LeftButton, {}, QPoint(8, 12));
    rekening->setCurrentIndex(2);
    // The edit control keeps line breaks as a single LF, so the CR LF expected in the request has
    // to be put back when the memo is written to the object.
    Control<QPlainTextEdit>(QStringLiteral("Omschrijving"))->setPlainText(QStringLiteral("Eelt\r\nen nagels"));
    VensterTik(QStringLiteral("Opslaan"));

    const auto posts = Verzoeken(QStringLiteral("POST"), QStringLiteral("BehandelingType"));
    ASSERT_EQ(posts.size(), 1u);
    const QJsonObject body = Json(posts[0]);
    EXPECT_EQ(body.value(u"Naam").toString(), u"Pedicure");
    EXPECT_EQ(body.value(u"DuurMinuten").toInt(), 40);
    EXPECT_EQ(body.value(u"Prijs").toDouble(), 12.5);
    EXPECT_EQ(body.value(u"BtwPercentage").toDouble(), 1.75);
    EXPECT_TRUE(body.value(u"Declarabel").toBool());
    EXPECT_TRUE(body.value(u"Actief").toBool());
    // A memo goes with CR LF line breaks, as the practice's texts are stored.
    EXPECT_EQ(body.value(u"Omschrijving").toString(), u"Eelt\r\nen nagels");
    EXPECT_EQ(body.value(u"OmzetRekening@xdata.ref").toString(), u"Grootboekrekening(8010)");
    // The check comes first, then VoorOpslaan with no POST sent, then NaOpslaan with one sent.
    EXPECT_EQ(volgorde, (std::vector<QString>{QStringLiteral("Controle Pedicure"), QStringLiteral("VoorOpslaan 1 0"),
                                               QStringLiteral("NaOpslaan 1")}));
    EXPECT_EQ(Venster(), nullptr);
    EXPECT_EQ(meldingen, QStringList());
    // Reloaded, on the new row; before the post only the highest id was read.
    const auto gets = Verzoeken(QStringLiteral("GET"), QStringLiteral("BehandelingType"));
    ASSERT_EQ(gets.size(), 2u);
    // The first GET, with $top=1, fetches only the highest id. The second has no $top and is the
    // reload of the full list after the save.
    EXPECT_EQ(gets[0].QueryWaarde(QStringLiteral("$top")), u"1");
    EXPECT_EQ(gets[1].QueryWaarde(QStringLiteral("$top")), QString());
    // The server hands out the id, so it is looked up by name. It must be above 7, the highest one
    // in the test data; 0 would mean that the record was not found.
    int nieuwId = 0;
    for (const QJsonObject& o : server.Entiteiten(QStringLiteral("BehandelingType")))
        if (o.value(u"Naam").toString() == u"Pedicure")
            nieuwId = o.value(u"Id").toInt();
    ASSERT_GT(nieuwId, 7);
    // The selection follows the new id, not the row number, as the new row comes in at its place
    // in the order of names.
    EXPECT_EQ(scherm->Grid()->GekozenId(), nieuwId);
    EXPECT_TRUE(Kolom(0).contains(QStringLiteral("Pedicure")));
}

TEST_F(Beheer, RefusalsKeepTheDialogAndSendNothing)
{
    TBeheerConfig c = ProefConfig();
    // Refuses one particular name only, so the cases before it in the table are stopped by the
    // field checks and the last one by this callback.
    c.Controle = [](const TBeheerObj& o) { return Als<B>(o).Naam == u"Fout" ? QStringLiteral("Zo niet.") : QString(); };
    MaakEnLaad(std::move(c));
    struct TGeval {
        const char* Veld;
        const char* Tekst;
        const char* Melding;
    };
    // The point is the decimal trap here: "1.5" is no whole number, and "1.234.567" is no valid
    // percentage. The last case passes every field check and shows that the text of Controle is
    // reported unchanged.
    const TGeval gevallen[] = {
        {"Naam", "   ", "Vul \"Naam\" in."},
        {"Duur", "1.5", "\"Duur\" moet een heel getal zijn."},
        {"Prijs", "twaalf", "\"Prijs\" moet een bedrag zijn, bv. 12,50."},
        {"Btw %", "1.234.567", "\"Btw %\" moet een getal zijn."},
        {"Naam", "Fout", "Zo niet."},
    };
    // One dialog serves all the cases, so surviving a refusal is tested again with each row.
    Open(7);
    ASSERT_NE(Venster(), nullptr);
    for (const TGeval& g : gevallen) {
        SCOPED_TRACE(g.Melding);
        // The good value is put back at the end of the round. Left in place, a refused text would
        // still be wrong when the next case is saved.
        const QString vorige = Control<QLineEdit>(QString::fromUtf8(g.Veld))->text();
        Typ(QString::fromUtf8(g.Veld), QString::fromUtf8(g.Tekst));
        meldingen.clear();
        VensterTik(QStringLiteral("Opslaan"));
        EXPECT_EQ(meldingen, QStringList{QString::fromUtf8(g.Melding)});
        ASSERT_NE(Venster(), nullptr);
        // The refused text must stay as the user typed it, not be corrected or reset.
        EXPECT_EQ(Control<QLineEdit>(QString::fromUtf8(g.Veld))->text(), QString::fromUtf8(g.Tekst));
        Typ(QString::fromUtf8(g.Veld), vorige);
    }
    // Five refusals led to neither a save nor a reload.
    EXPECT_TRUE(server.Verzoeken().empty());
}

TEST_F(Beheer, FailedPutKeepsTheValuesAndCancelReloads)
{
    MaakEnLaad();
    // Only the PUT on record 7 gets this prepared answer; reading the list still works, which the
    // cancel at the end needs.
    server.Antwoord(QStringLiteral("PUT"), QStringLiteral("BehandelingType(7)"),
                    TNepAntwoord::Fout(409, QStringLiteral("Conflict"), QStringLiteral("Naam bestaat al")));
    Open(7);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Venster()->Titel()->text(), u"Behandeling");
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Prijs"))->text(), u"39,50");
    // The stored text has CR LF, but QPlainTextEdit gives its contents back with LF only.
    EXPECT_EQ(Control<QPlainTextEdit>(QStringLiteral("Omschrijving"))->toPlainText(), u"Met nagels\nknippen");
    EXPECT_EQ(Control<QComboBox>(QStringLiteral("Rekening"))->currentText(), u"8000  Omzet behandelingen");
    Typ(QStringLiteral("Naam"), QStringLiteral("Voetbehandeling plus"));
    VensterTik(QStringLiteral("Opslaan"));
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(u"Opslaan is niet gelukt: ")) << meldingen[0].toStdString();
    // The reason given by the server is passed on to the user behind the screen's own opening
    // words.
    EXPECT_TRUE(meldingen[0].contains(u"Naam bestaat al"));
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Naam"))->text(), u"Voetbehandeling plus");
    EXPECT_EQ(Verzoeken(QStringLiteral("PUT")).size(), 1u);
    EXPECT_TRUE(Verzoeken(QStringLiteral("GET"), QStringLiteral("BehandelingType")).empty()) << "no reload";

    // Cancelling throws the refused values away: the list comes again from the server.
    VensterTik(QStringLiteral("Annuleren"));
    EXPECT_EQ(Venster(), nullptr);
    EXPECT_EQ(Verzoeken(QStringLiteral("GET"), QStringLiteral("BehandelingType")).size(), 1u);
    // value(2) gives an empty string when the row is missing, so a short list fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(Kolom(0).value(2), u"Voetbehandeling");
    // Still the one PUT from before: cancelling sends nothing of what was typed.
    EXPECT_EQ(Verzoeken(QStringLiteral("PUT")).size(), 1u);
}

// Another desk saves the record between this dialog's opening and its
// save: a price changed there stays when a name is changed here; both
// changing the price is asked with the field's caption and amounts as the
// list shows them, and "Nee" sends nothing and keeps the dialog as typed.
TEST_F(Beheer, ASaveKeepsWhatAnotherDeskChangedMeanwhile)
{
    MaakEnLaad();
    // Changes record 7 directly in the server's store, outside the screen, so that the open dialog
    // knows nothing of it. The whole list is read, altered and put back.
    const auto andereBalie = [&](const char* lid, const QJsonValue& w) {
        std::vector<QJsonObject> alle = server.Entiteiten(QStringLiteral("BehandelingType"));
        for (QJsonObject& o : alle)
            if (o.value(u"Id").toInt() == 7)
                o.insert(QString::fromUtf8(lid), w);
        server.ZetEntiteiten(QStringLiteral("BehandelingType"), alle);
    };
    // Reads the server's store itself, so the checks do not depend on what the grid shows.
    const auto opgeslagen = [&](const char* lid) {
        return server.Entiteit(QStringLiteral("BehandelingType"), 7).value(QString::fromUtf8(lid));
    };
    Open(7);
    // The order matters: the dialog has already been opened with 39.5 when the server gets 42.5.
    // As only the name is typed here, the save must leave 42.5 alone and not write 39.5 back over
    // it.
    andereBalie("Prijs", 42.5);
    Typ(QStringLiteral("Naam"), QStringLiteral("Voetbehandeling plus"));
    VensterTik(QStringLiteral("Opslaan"));
    EXPECT_EQ(Venster(), nullptr);
    EXPECT_EQ(opgeslagen("Prijs").toDouble(), 42.5);
    EXPECT_EQ(opgeslagen("Naam").toString(), QStringLiteral("Voetbehandeling plus"));
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();

    Open(7);
    // Now three prices are in play: 42.50 at opening, 1250 stored meanwhile and 44.75 typed here.
    // With the same field changed on both sides the user has to choose.
    andereBalie("Prijs", 1250);
    Typ(QStringLiteral("Prijs"), QStringLiteral("44,75"));
    // The next question is answered with "Nee".
    ja = false;
    // The first save did send a PUT; without this the check below for no PUT at all would fail on
    // it.
    server.WisVerzoeken();
    VensterTik(QStringLiteral("Opslaan"));
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Deze behandeling is intussen op een andere plek opgeslagen")))
        << meldingen[0].toStdString();
    EXPECT_TRUE(meldingen[0].contains(QStringLiteral("\nPrijs\n"))) << meldingen[0].toStdString();
    EXPECT_TRUE(meldingen[0].contains(QString::fromUtf8("bij het openen: € 42,50")));
    EXPECT_TRUE(meldingen[0].contains(QString::fromUtf8("daar opgeslagen: € 1.250,00")));
    EXPECT_TRUE(meldingen[0].contains(QString::fromUtf8("door u ingevuld: € 44,75")));
    EXPECT_TRUE(Verzoeken(QStringLiteral("PUT")).empty());
    ASSERT_NE(Venster(), nullptr) << "the dialog stays";
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Prijs"))->text(), QStringLiteral("44,75"));
    EXPECT_EQ(opgeslagen("Prijs").toDouble(), 1250);
    // The same dialog is saved once more, now with "Ja": the typed 44.75 replaces the 1250 of the
    // other desk.
    ja = true;
    meldingen.clear();
    VensterTik(QStringLiteral("Opslaan"));
    EXPECT_EQ(opgeslagen("Prijs").toDouble(), 44.75);
    EXPECT_EQ(Venster(), nullptr);
}

TEST_F(Beheer, CancelAndEscape)
{
    MaakEnLaad();
    // A new object is dropped without a request; Esc takes the same path.
    Tik(QStringLiteral("Nieuw..."));
    ASSERT_NE(Venster(), nullptr);
    Typ(QStringLiteral("Naam"), QStringLiteral("Weg"));
    // The key goes to the dimming layer behind the card, not to a field.
    QTest::keyClick(Venster()->Dim(), Qt::Key_Escape);
    EXPECT_EQ(Venster(), nullptr);
    // A new object was never on the server, so cancelling it does not even need a reload.
    EXPECT_TRUE(server.Verzoeken().empty());

    // An existing one reloads after a refused save, also on Esc.
    TBeheerConfig c = ProefConfig();
    // Refuses every save, so whatever is typed can never reach the server.
    c.Controle = [](const TBeheerObj&) { return QStringLiteral("Nee."); };
    MaakEnLaad(std::move(c));
    Open(6);
    Typ(QStringLiteral("Naam"), QStringLiteral("Anders"));
    VensterTik(QStringLiteral("Opslaan"));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Nee.")});
    ASSERT_NE(Venster(), nullptr);
    QTest::keyClick(Venster()->Dim(), Qt::Key_Escape);
    EXPECT_EQ(Venster(), nullptr);
    // The screen was rebuilt with MaakEnLaad just before, so this single GET is the reload caused
    // by Esc.
    EXPECT_EQ(Verzoeken(QStringLiteral("GET"), QStringLiteral("BehandelingType")).size(), 1u);
    EXPECT_EQ(Kolom(0).value(1), u"Nagelreparatie");
    EXPECT_TRUE(Verzoeken(QStringLiteral("PUT")).empty());
}

TEST_F(Beheer, UntouchedOutOfListReferenceGoesBack)
{
    MaakEnLaad();
    Open(6);  // its account 8999 is not among the active ones
    auto* rekening = Control<QComboBox>(QStringLiteral("Rekening"));
    ASSERT_NE(rekening, nullptr);
    // shown as what will be saved: the stored account, marked inactive
    EXPECT_TRUE(rekening->currentText().endsWith(u"(inactief)")) << rekening->currentText().toStdString();
    // Only the duration is touched. The save sends the whole object, so the account has to come
    // along unchanged, although the list of choices does not contain it as an active one.
    Typ(QStringLiteral("Duur"), QStringLiteral("35"));
    VensterTik(QStringLiteral("Opslaan"));
    auto puts = Verzoeken(QStringLiteral("PUT"), QStringLiteral("BehandelingType(6)"));
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(Json(puts[0]).value(u"OmzetRekening@xdata.ref").toString(), u"Grootboekrekening(8999)");
    EXPECT_EQ(Json(puts[0]).value(u"DuurMinuten").toInt(), 35);

    // Chosen by the user it changes, "(geen)" included.
    Open(6);
    rekening = Control<QComboBox>(QStringLiteral("Rekening"));
    // Goes by way of another entry, so that ending on "(geen)" is a real change of choice.
    rekening->setCurrentIndex(1);
    rekening->setCurrentIndex(0);
    VensterTik(QStringLiteral("Opslaan"));
    puts = Verzoeken(QStringLiteral("PUT"), QStringLiteral("BehandelingType(6)"));
    // Nothing is wiped between the two saves, so the count includes the first PUT.
    ASSERT_EQ(puts.size(), 2u);
    // The key must be there with the value null: for a missing key QJsonValue is undefined, and
    // isNull would give false.
    EXPECT_TRUE(Json(puts[1]).value(u"OmzetRekening").isNull());
}

TEST_F(Beheer, ReferenceListsOncePerLoadAndFailingOnesGiveNone)
{
    MaakEnLaad();
    Open(7);
    VensterTik(QStringLiteral("Annuleren"));  // reloads
    Open(6);
    // One GET after two openings and one reload: the accounts come with the load of the list, and
    // opening a dialog uses what is already there. The second cancel below reloads and brings the
    // count to two.
    EXPECT_EQ(Verzoeken(QStringLiteral("GET"), QStringLiteral("Grootboekrekening")).size(), 1u);
    EXPECT_EQ(Verzoeken(QStringLiteral("GET"), QStringLiteral("BehandelingType")).size(), 1u);
    VensterTik(QStringLiteral("Annuleren"));
    EXPECT_EQ(Verzoeken(QStringLiteral("GET"), QStringLiteral("Grootboekrekening")).size(), 2u);
    const auto refs = Verzoeken(QStringLiteral("GET"), QStringLiteral("Grootboekrekening"));
    EXPECT_EQ(refs[0].QueryWaarde(QStringLiteral("$filter")), u"Actief eq true");
    EXPECT_EQ(refs[0].QueryWaarde(QStringLiteral("$orderby")), u"Nummer");

    // From here the accounts cannot be read while the treatments still can.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Grootboekrekening"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Stuk")));
    scherm->Laad();
    EXPECT_EQ(Kolom(0).size(), 3);
    // Column 5 is the account. Without its list even 8000 has no text to show, but the three rows
    // themselves are there.
    EXPECT_EQ(Kolom(5), (QStringList{QString(), QString(), QString()}));
    Open(7);
    // "(geen)" and the stored account, which the failed list no longer holds
    auto* rekening = Control<QComboBox>(QStringLiteral("Rekening"));
    ASSERT_EQ(rekening->count(), 2);
    EXPECT_EQ(rekening->itemText(0), u"(geen)");
    EXPECT_TRUE(rekening->itemText(1).endsWith(u"(inactief)")) << rekening->itemText(1).toStdString();
    // A failed reference list is passed over silently; only its effect is visible.
    EXPECT_TRUE(meldingen.isEmpty());
}

TEST_F(Beheer, ToggleAsksPutsAndReloads)
{
    MaakEnLaad();
    Tik(QStringLiteral("Actief / inactief"));
    // Without a chosen row the button asks for one and stops there.
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Kies eerst een behandeling in de lijst.")});
    meldingen.clear();

    scherm->Grid()->Kies(7);
    Tik(QStringLiteral("Actief / inactief"));
    // The messages also hold the questions, which are answered with the value of ja; here that is
    // yes, as the PUT below shows.
    EXPECT_EQ(meldingen, QStringList{QStringLiteral(
                             "Inactief maken? Dan is deze behandeling niet meer te kiezen; bestaande gegevens blijven bewaard.")});
    auto puts = Verzoeken(QStringLiteral("PUT"), QStringLiteral("BehandelingType(7)"));
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_FALSE(Json(puts[0]).value(u"Actief").toBool());
    // The PUT carries the complete object, not just the changed flag.
    EXPECT_EQ(Json(puts[0]).value(u"Naam").toString(), u"Voetbehandeling");
    EXPECT_EQ(Verzoeken(QStringLiteral("GET"), QStringLiteral("BehandelingType")).size(), 1u);

    // No: nothing happens.
    meldingen.clear();
    server.WisVerzoeken();
    ja = false;
    // Consult is inactive, so the question is the opposite one.
    scherm->Grid()->Kies(5);
    Tik(QStringLiteral("Actief / inactief"));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Weer actief maken?")});
    EXPECT_TRUE(server.Verzoeken().empty());

    // A failing put reports and still reloads.
    ja = true;
    meldingen.clear();
    // Only the PUT for 5 fails, and that row is still the chosen one, since answering no left the
    // list as it was.
    server.Antwoord(QStringLiteral("PUT"), QStringLiteral("BehandelingType(5)"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Even niet")));
    Tik(QStringLiteral("Actief / inactief"));
    // Two entries: first the question, then the report of the failure.
    ASSERT_EQ(meldingen.size(), 2);
    EXPECT_TRUE(meldingen[1].startsWith(u"Opslaan is niet gelukt: ")) << meldingen[1].toStdString();
    // The requests were wiped before the answer no, which sent nothing, so this GET belongs to the
    // failed toggle.
    EXPECT_EQ(Verzoeken(QStringLiteral("GET"), QStringLiteral("BehandelingType")).size(), 1u);

    // The box asks for the inactive ones again.
    server.WisVerzoeken();
    QTest::mouseClick(scherm->Inactief(), Qt::LeftButton);
    EXPECT_EQ(Verzoeken(QStringLiteral("GET"), QStringLiteral("BehandelingType")).size(), 1u);
}

TEST_F(Beheer, DeleteAndItsFailureBothReload)
{
    TBeheerConfig c = ProefConfig();
    // The toggle would take the place of the delete button, so it is switched off here.
    c.ZetActief = {};
    c.MagVerwijderen = true;
    MaakEnLaad(std::move(c));
    // Refuses the deletion of 6 only; the later one of 5 is carried out by the fake server's own
    // store.
    server.Antwoord(QStringLiteral("DELETE"), QStringLiteral("BehandelingType(6)"),
                    TNepAntwoord::Fout(409, QStringLiteral("Conflict"), QStringLiteral("In gebruik")));
    scherm->Grid()->Kies(6);
    Tik(QStringLiteral("Verwijderen..."));
    ASSERT_EQ(meldingen.size(), 2);
    EXPECT_EQ(meldingen[0], u"Deze behandeling verwijderen?");
    EXPECT_TRUE(meldingen[1].startsWith(u"Verwijderen is niet gelukt (wordt hij nog gebruikt?): "))
        << meldingen[1].toStdString();
    EXPECT_EQ(Verzoeken(QStringLiteral("DELETE")).size(), 1u);
    // The refused deletion reloads as well, and the row is still in the list.
    EXPECT_EQ(Verzoeken(QStringLiteral("GET"), QStringLiteral("BehandelingType")).size(), 1u);
    EXPECT_EQ(Kolom(0).size(), 3);

    scherm->Grid()->Kies(5);
    Tik(QStringLiteral("Verwijderen..."));
    EXPECT_EQ(Verzoeken(QStringLiteral("DELETE"), QStringLiteral("BehandelingType(5)")).size(), 1u);
    EXPECT_EQ(Kolom(0), (QStringList{QStringLiteral("Nagelreparatie"), QStringLiteral("Voetbehandeling")}));
}

TEST_F(Beheer, ReadOnlyListOpensDisabledWithOnlyClose)
{
    TBeheerConfig c = ProefConfig();
    c.AlleenLezen = true;
    MaakEnLaad(std::move(c));
    Open(7);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(VensterKnoppen(), QStringList{QStringLiteral("Sluiten")});
    // All eight fields, the memo without a column included, must be shown but disabled.
    for (const char* kop : {"Naam", "Duur", "Prijs", "Btw %", "Declarabel", "Omschrijving", "Rekening", "Actief"}) {
        auto* w = Control(QString::fromUtf8(kop));
        ASSERT_NE(w, nullptr) << kop;
        EXPECT_FALSE(w->isEnabled()) << kop;
    }
    // Enter does not save here.
    QTest::keyClick(Venster()->Dim(), Qt::Key_Return);
    // A fatal check, because the closing button of this same dialog is pressed next.
    ASSERT_NE(Venster(), nullptr);
    VensterTik(QStringLiteral("Sluiten"));
    EXPECT_EQ(Venster(), nullptr);
    EXPECT_TRUE(Verzoeken(QStringLiteral("PUT")).empty());
    // Double click opens too.
    const QRect r = scherm->Grid()->Grid()->visualRect(scherm->Grid()->Grid()->model()->index(1, 0));
    // Press, release, then the double click the window system makes of the second press.
    QWidget* vp = scherm->Grid()->Grid()->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, r.center());
    QMouseEvent dubbel(QEvent::MouseButtonDblClick, r.center(), vp->mapToGlobal(r.center()), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &dubbel);
    ASSERT_NE(Venster(), nullptr);
    // Row 1 in order of name is Nagelreparatie, so the double click opened the row under the mouse
    // and not the one opened earlier.
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Naam"))->text(), u"Nagelreparatie");
}

TEST_F(Beheer, OfflineAndFailedLoads)
{
    bool online = false;
    TFmxBeheer* s = Maak(ProefConfig());
    // The screen asks through this callback, which sees the local variable; changing that variable
    // is all it takes to break or restore the connection. It is set before Laad, which already
    // depends on it.
    s->OpOnline = [&] { return online; };
    s->Laad();
    // Without a connection the load stops before any request and explains itself in the info line,
    // without a message box.
    EXPECT_EQ(Info(), u"Dit onderdeel werkt alleen met verbinding.");
    EXPECT_TRUE(Rijen().empty());
    Tik(QStringLiteral("Nieuw..."));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Dit kan alleen met verbinding.")});
    EXPECT_EQ(Venster(), nullptr);
    EXPECT_TRUE(server.Verzoeken().empty());

    // Loaded while connected, changed while not: the dialog opens, toggling refuses.
    online = true;
    s->Laad();
    // The rows loaded before remain, so there is still something to choose and open.
    online = false;
    meldingen.clear();
    s->Grid()->Kies(7);
    Tik(QStringLiteral("Actief / inactief"));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Dit kan alleen met verbinding.")});
    Tik(QStringLiteral("Wijzigen..."));
    ASSERT_NE(Venster(), nullptr);
    VensterTik(QStringLiteral("Annuleren"));

    online = true;
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("BehandelingType"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Database weg")));
    s->Laad();
    // A failed load also reports in the info line and leaves the grid empty, so that no old rows
    // pass for current ones.
    EXPECT_TRUE(Info().startsWith(u"Ophalen is niet gelukt: ")) << Info().toStdString();
    EXPECT_TRUE(Info().contains(u"Database weg"));
    EXPECT_TRUE(Rijen().empty());
    Tik(QStringLiteral("Wijzigen..."));
    // With the grid empty nothing can be chosen. The last message is taken, because those of the
    // steps before are still in the list.
    EXPECT_EQ(meldingen.back(), u"Kies eerst een behandeling in de lijst.");
}

TEST_F(Beheer, RaisingWriterReachesTheCallerAndTheDialogStays)
{
    TBeheerConfig c = ProefConfig();
    // Index 1 is the Duur field of ProefConfig; another field order there would make a different
    // writer raise.
    c.Velden[1].Schrijf = [](const TBeheerObj&, const QString&) { throw std::runtime_error("kapot"); };
    MaakEnLaad(std::move(c));
    Open(7);
    ASSERT_NE(Venster(), nullptr);
    // Straight to the save: an exception must not unwind through Qt's own frames.
    EXPECT_THROW(scherm->OpslaanTik(), std::runtime_error);
    EXPECT_NE(Venster(), nullptr);
    // The exception comes while the typed values are copied into the object, before the first
    // request of the save.
    EXPECT_TRUE(server.Verzoeken().empty());
}

TEST_F(Beheer, ConfigurationButtonGetsTheChosenObject)
{
    std::vector<int> gekregen;
    TBeheerConfig c = ProefConfig();
    // The button also works without a chosen row and then receives a null object, so o is tested
    // before it is read; that press is logged as 0.
    c.Knoppen.push_back({QStringLiteral("Kamers..."), 95, [&](const TBeheerObj& o) {
                             gekregen.push_back(o ? Als<B>(o).Id : 0);
                         }});
    MaakEnLaad(std::move(c));
    EXPECT_EQ(BalkKnop(QStringLiteral("Kamers..."))->width(), 95);
    Tik(QStringLiteral("Kamers..."));
    scherm->Grid()->Kies(6);
    Tik(QStringLiteral("Kamers..."));
    // First the press without a choice, then the one with row 6 chosen.
    EXPECT_EQ(gekregen, (std::vector<int>{0, 6}));
}

TEST_F(Beheer, PrintAndExportTheList)
{
    // Both dates in this test come from this clock: "10-03-2026 14:05" in the report and
    // "2026-03-10" in the proposed file name.
    TVasteKlok klok(QDateTime(QDate(2026, 3, 10), QTime(14, 5)));
    QStringList geopend;
    // Catches the path of the report instead of opening it. The previous hook is kept and put back
    // at the end, because this lambda refers to local variables that are gone after the test.
    const KvlOpenHaak vorigeOpen = KvlZetOpenHaak([&](const QString& pad) {
        geopend << pad;
        return true;
    });
    QString voorstel;
    const QString doel = map.filePath(QStringLiteral("lijst.csv"));
    // Takes the place of the file dialog: it notes the proposed name and answers with a path in
    // the test's own folder.
    const KvlBestandHaak vorigeBestand = KvlZetBestandHaak([&](const KvlBestandVraag& v) {
        voorstel = v.voorstel;
        return doel;
    });
    MaakEnLaad();
    // Opens the list menu, checks its two entries and triggers the one at the index: 0 prints, 1
    // exports. The fatal check inside leaves only this lambda, not the test.
    const auto kies = [&](int index) {
        Tik(QStringLiteral("Lijst  \u25BE"));
        QMenu* menu = KvlHuidigMenu();
        ASSERT_NE(menu, nullptr);
        QStringList teksten;
        for (QAction* a : menu->actions())
            teksten << a->text();
        EXPECT_EQ(teksten, (QStringList{QStringLiteral("Lijst afdrukken"), QStringLiteral("Exporteren naar Excel...")}));
        menu->actions().at(index)->trigger();
        menu->close();
        // Handles what is still queued before the caller looks at the result.
        QApplication::processEvents();
    };
    kies(0);
    ASSERT_EQ(geopend.size(), 1);
    // The hook may be given a file URL or a plain path; both end up as a local file name.
    QFile rapport(QUrl(geopend[0]).isLocalFile() ? QUrl(geopend[0]).toLocalFile() : geopend[0]);
    ASSERT_TRUE(rapport.open(QIODevice::ReadOnly)) << geopend[0].toStdString();
    const QString html = QString::fromUtf8(rapport.readAll());
    EXPECT_TRUE(html.contains(u"<h1>Proeflijst</h1>")) << html.left(400).toStdString();
    EXPECT_TRUE(html.contains(u"Voetbehandeling"));
    EXPECT_TRUE(html.contains(u"Afgedrukt op 10-03-2026 14:05"));

    kies(1);
    EXPECT_EQ(voorstel, u"Proeflijst 2026-03-10.csv");
    QFile csv(doel);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString inhoud = QString::fromUtf8(csv.readAll());
    // The heading row has the grid's columns, separated by semicolons, so the memo is missing here
    // too.
    EXPECT_TRUE(inhoud.contains(u"Naam;Duur;Prijs;Btw %;Declarabel;Rekening;Actief"));
    EXPECT_TRUE(inhoud.contains(u"Nagelreparatie"));
    KvlZetOpenHaak(vorigeOpen);
    KvlZetBestandHaak(vorigeBestand);
}

TEST_F(Beheer, FetchOneByIdOnlyForAPositiveId)
{
    // Zero and negative ids cannot exist on the server, so they give null at once, without a
    // request.
    EXPECT_EQ(TBeheerData::Haal<TGrootboekrekening>(0), nullptr);
    EXPECT_EQ(TBeheerData::Haal<TGrootboekrekening>(-3), nullptr);
    EXPECT_TRUE(server.Verzoeken().empty());
    const TBeheerObj o = TBeheerData::Haal<TGrootboekrekening>(8010);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Als<TGrootboekrekening>(o).Naam, u"Omzet aan huis");
    ASSERT_EQ(server.Verzoeken().size(), 1u);
    // The object is fetched through a filter on the list, so an unknown id such as 12 is an empty
    // answer and comes back as null.
    EXPECT_EQ(server.Laatste().QueryWaarde(QStringLiteral("$filter")), u"Id eq 8010");
    EXPECT_EQ(TBeheerData::Haal<TGrootboekrekening>(12), nullptr);  // unknown to the server
}

// The client field: a read-only name beside "Kiezen...".
class BeheerKlant : public BeheerTest {
protected:
    // Note 1 belongs to client 7; client 8 is found by searching "Bos" (the fake server compares case-sensitively).
    void MaakNotities()
    {
        using N = TKlantNotitie;
        server.ZetEntiteiten(QStringLiteral("KlantNotitie"),
                             {QJsonObject{{QStringLiteral("Id"), 1},
                                          {QStringLiteral("Tekst"), QStringLiteral("Bellen over eelt")},
                                          {QStringLiteral("Klant@xdata.ref"), QStringLiteral("Klant(7)")}}});
        // Client 7 of the note is not among the records here; its name comes from Toon in the
        // configuration. Only client 8 can be found by a search.
        server.ZetEntiteiten(QStringLiteral("Klant"),
                             {QJsonObject{{QStringLiteral("Id"), 8}, {QStringLiteral("Voornaam"), QStringLiteral("Ans")},
                                          {QStringLiteral("Achternaam"), QStringLiteral("Bos")},
                                          {QStringLiteral("Plaats"), QStringLiteral("Ede")}, {QStringLiteral("Actief"), true}}});
        TBeheerConfig c;
        c.Naam = QStringLiteral("proefnotities");
        c.Enkelvoud = QStringLiteral("notitie");
        c.Lijst = [](bool) { return TBeheerData::Lijst<N>(QStringLiteral("$orderby=Id")); };
        c.IdVan = [](const TBeheerObj& o) { return Als<N>(o).Id; };
        c.Velden.push_back(BeheerVeld<N>(
            QStringLiteral("Tekst"), S::bsTekst, 200, [](const N& n) { return n.Tekst; },
            [](N& n, const QString& v) { n.Tekst = v; }));
        // The value of this field is the client's id as text, "7" for the stored note. What the
        // user sees comes from Toon.
        TBeheerVeld klant = BeheerVeld<N>(
            QStringLiteral("Klant"), S::bsKlant, 0, [](const N& n) { return BeheerIntTekst(n.Klant.Id()); },
            [](N& n, const QString& v) { n.Klant.ZetId(BeheerInt(v)); });
        // Turns the id of the object into a name: 7 and 8 have one, and any other id, also that of
        // an empty reference, shows as an empty text.
        klant.Toon = BeheerLeesVan<N>([](const N& n) {
            return n.Klant.Id() == 7 ? QStringLiteral("Piet Jansen") : n.Klant.Id() == 8 ? QStringLiteral("Ans Bos") : QString();
        });
        c.Velden.push_back(klant);
        // Unlike MaakEnLaad this keeps the requests of the load, so the tests on this fixture
        // count only PUTs.
        Maak(std::move(c))->Laad();
    }
    // Gives null without a dialog or without such a button; the caller has to check.
    QPushButton* KiesKnop() const
    {
        if (!Venster())
            return nullptr;
        for (auto* b : Venster()->Kaart()->findChildren<QPushButton*>())
            if (b->text() == u"Kiezen...")
                return b;
        return nullptr;
    }
    // Null as long as no sheet is open, which the tests use to see that it has closed.
    TKvlBlad* Blad() const { return vorm.findChild<TKvlBlad*>(); }
    // The options are recognised by their accessible name; surfaces without one, which are no
    // choices, are skipped.
    QStringList Opties() const
    {
        QStringList uit;
        if (Blad())
            for (auto* o : Blad()->findChildren<TKvlVlak*>())
                if (!o->accessibleName().isEmpty())
                    uit << o->accessibleName();
        return uit;
    }
    // "Kiezen..." with the search text as the answer to the input question.
    void Zoek(const QString& zoek)
    {
        // Set before the click, because the question for the search text is asked and answered
        // while the click is being handled.
        invoer = zoek;
        QPushButton* kies = KiesKnop();
        ASSERT_NE(kies, nullptr);
        QTest::mouseClick(kies, Qt::LeftButton);
    }
    // A click on an option of the sheet, as the user picks.
    void KlikOptie(const QString& optie)
    {
        ASSERT_NE(Blad(), nullptr);
        TKvlVlak* gekozen = nullptr;
        for (auto* o : Blad()->findChildren<TKvlVlak*>())
            if (o->accessibleName() == optie)
                gekozen = o;
        // On failure the message lists the options that were offered, so a changed label is easy
        // to spot.
        ASSERT_NE(gekozen, nullptr) << optie.toStdString() << " in " << Opties().join(u'|').toStdString();
        QTest::mouseClick(gekozen, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A failed check in Zoek ends only Zoek, so KlikOptie tests for itself that there is a sheet.
    void KiesKlant(const QString& zoek, const QString& optie)
    {
        Zoek(zoek);
        KlikOptie(optie);
    }
};

TEST_F(BeheerKlant, ShowsTheNameReadOnlyBesideThePickButton)
{
    MaakNotities();
    Open(1);
    ASSERT_NE(Venster(), nullptr);
    auto* naam = Control<QLineEdit>(QStringLiteral("Klant"));
    ASSERT_NE(naam, nullptr);
    EXPECT_EQ(naam->text(), u"Piet Jansen");
    // The name cannot be typed over; the client changes only through the button.
    EXPECT_TRUE(naam->isReadOnly());
    EXPECT_EQ(naam->width(), 360);
    QPushButton* kies = nullptr;
    for (auto* b : Venster()->Kaart()->findChildren<QPushButton*>())
        if (b->text() == u"Kiezen...")
            kies = b;
    ASSERT_NE(kies, nullptr);
    EXPECT_EQ(kies->width(), 90);

}

TEST_F(BeheerKlant, APickedClientIsSavedAndNoClientClearsIt)
{
    MaakNotities();
    Open(1);
    KiesKlant(QStringLiteral("Bos"), QStringLiteral("Ans Bos (Ede)"));
    EXPECT_EQ(Blad(), nullptr) << "the sheet closes after a choice";
    ASSERT_NE(Venster(), nullptr) << "the card stays open";
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Klant"))->text(), u"Ans Bos");
    // Picking changes the dialog only; nothing is sent before "Opslaan".
    EXPECT_TRUE(Verzoeken(QStringLiteral("PUT")).empty());
    VensterTik(QStringLiteral("Opslaan"));
    auto puts = Verzoeken(QStringLiteral("PUT"), QStringLiteral("KlantNotitie(1)"));
    ASSERT_EQ(puts.size(), 1u);
    // The search label "Ans Bos (Ede)" stood for client 8, and it is the id that is saved, not the
    // name.
    EXPECT_EQ(Json(puts[0]).value(QStringLiteral("Klant@xdata.ref")).toString(), u"Klant(8)");
    EXPECT_EQ(Json(puts[0]).value(QStringLiteral("Tekst")).toString(), u"Bellen over eelt");
    EXPECT_EQ(Venster(), nullptr);

    // "Geen klant" is offered first and empties the field; an empty reference goes as "Klant": null.
    Open(1);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Klant"))->text(), u"Ans Bos") << "stored and reloaded";
    // "Geen klant" is an entry of the same sheet, so a search has to come first here too.
    KiesKlant(QStringLiteral("Bos"), QStringLiteral("Geen klant"));
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Klant"))->text(), QString());
    VensterTik(QStringLiteral("Opslaan"));
    puts = Verzoeken(QStringLiteral("PUT"), QStringLiteral("KlantNotitie(1)"));
    // The PUT of the first save is still counted.
    ASSERT_EQ(puts.size(), 2u);
    const QJsonObject body = Json(puts[1]);
    EXPECT_FALSE(body.contains(QStringLiteral("Klant@xdata.ref")));
    ASSERT_TRUE(body.contains(QStringLiteral("Klant")));
    EXPECT_TRUE(body.value(QStringLiteral("Klant")).isNull());
}

TEST_F(BeheerKlant, CancellingThePickKeepsTheClient)
{
    MaakNotities();
    Open(1);
    Zoek(QStringLiteral("Bos"));
    ASSERT_NE(Blad(), nullptr);
    // The fixed entries stand around the clients found: "Geen klant" first and "Annuleren" last.
    EXPECT_EQ(Opties(), (QStringList{QStringLiteral("Geen klant"), QStringLiteral("Ans Bos (Ede)"),
                                     QStringLiteral("Annuleren")}));
    KlikOptie(QStringLiteral("Annuleren"));
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Klant"))->text(), u"Piet Jansen");
    VensterTik(QStringLiteral("Opslaan"));
    const auto puts = Verzoeken(QStringLiteral("PUT"), QStringLiteral("KlantNotitie(1)"));
    ASSERT_EQ(puts.size(), 1u);
    // Saving after a cancelled pick sends the old client again, and does not clear the reference.
    EXPECT_EQ(Json(puts[0]).value(QStringLiteral("Klant@xdata.ref")).toString(), u"Klant(7)");
}

} // namespace

// A new object's "Opslaan" through a link that loses the answer. Stored,
// the dialog finds the object among those made since and closes as after a
// success; never arrived, it keeps what was typed and says so, and the next
// press posts it once.
TEST_F(Beheer, ANewObjectWhoseAnswerIsLostIsMadeOnce)
{
    // The whole message expected when the object did not arrive; the second half comes from the
    // program's own text function, so a change of wording there needs none here.
    const QString nietBekend = QStringLiteral("Opslaan is niet gelukt: ") + VerbindingWegTekst(true);
    TLekkeLijn lijn(server);
    // The session must go through the leaky line before a screen is built, otherwise the POST
    // would reach the server directly and nothing would be lost.
    MaakSessieOp(lijn.BasisUrl(), map.path());
    // Aangekomen tells whether the server stored the object. In the first two cases only the
    // answer is lost; in the third the request itself never gets there.
    const struct {
        const char* Naam;
        TLek Lek;
        bool Aangekomen;
    } gevallen[] = {{"reset before the answer", TLek::ResetVoorAntwoord, true},
                    {"reset after the status line", TLek::ResetNaStatusregel, true},
                    {"never arrived", TLek::NietDoorgegeven, false}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        NieuwePedicure();
        // Set after the dialog has been filled in, and for the POST on this list only, so the
        // loading before it and the checks after it get through.
        lijn.Verlies(QStringLiteral("POST"), QStringLiteral("BehandelingType"), g.Lek);
        VensterTik(QStringLiteral("Opslaan"));
        if (!g.Aangekomen) {
            // The three records of the start: nothing was stored, so offering the same dialog
            // again cannot make a double.
            EXPECT_EQ(server.Entiteiten(QStringLiteral("BehandelingType")).size(), 3u);
            EXPECT_EQ(meldingen, QStringList{nietBekend});
            ASSERT_NE(Venster(), nullptr);
            EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Naam"))->text(), u"Pedicure");
            meldingen.clear();
            VensterTik(QStringLiteral("Opslaan"));
        }
        // Also one in the last case, with two presses: the server did not see the first POST, so
        // only the second is counted.
        EXPECT_EQ(Verzoeken(QStringLiteral("POST"), QStringLiteral("BehandelingType")).size(), 1u);
        EXPECT_TRUE(Verzoeken(QStringLiteral("PUT")).empty());
        const auto rijen = server.Entiteiten(QStringLiteral("BehandelingType"));
        ASSERT_EQ(rijen.size(), 4u);
        // The newest record stands last in the store, and both its name and its id are taken from
        // there.
        EXPECT_EQ(rijen.back().value(u"Naam").toString(), u"Pedicure");
        EXPECT_EQ(meldingen, QStringList());
        EXPECT_EQ(Venster(), nullptr);
        EXPECT_EQ(scherm->Grid()->GekozenId(), rijen.back().value(u"Id").toInt());
        EXPECT_EQ(Kolom(0).count(QStringLiteral("Pedicure")), 1);
    }
}

// The check right after the loss cannot read either. The next press finds
// the object by its name (not the other one made meanwhile under another
// name) and puts the duration changed since over it; a dialog closed
// instead shows the list as the server holds it.
TEST_F(Beheer, AnUncheckedNewObjectIsFoundAndWhatWasTypedSinceGoesOverIt)
{
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), map.path());
    // The handler keeps its own share of the flag, so the flag lives as long as the route does,
    // even past the end of the test body. It is atomic in case the server answers on another
    // thread.
    auto leesFout = std::make_shared<std::atomic<bool>>(false);
    // Fails only the query for records above a known id, which is how the dialog looks for an
    // object that may have been stored. Ordinary loads and the query for the highest id go on to
    // the server's store.
    server.Route(QStringLiteral("GET"), QStringLiteral("BehandelingType"), [this, leesFout](const TOpgenomenVerzoek& v) {
        if (leesFout->load() && v.QueryWaarde(QStringLiteral("$filter")).contains(QStringLiteral("Id gt")))
            return TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Even niet"));
        return server.Opslag(v);
    });
    for (const bool sluiten : {false, true}) {
        SCOPED_TRACE(sluiten ? "closed" : "pressed again");
        NieuwePedicure();
        // Both are switched on only now: the POST loses its answer, and the look for the stored
        // object fails too, so the dialog cannot know what happened.
        leesFout->store(true);
        lijn.Verlies(QStringLiteral("POST"), QStringLiteral("BehandelingType"), TLek::ResetVoorAntwoord);
        VensterTik(QStringLiteral("Opslaan"));
        ASSERT_EQ(meldingen.size(), 1);
        EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Opslaan is niet gelukt: De verbinding viel weg")))
            << meldingen[0].toStdString();
        // The record did arrive: three from the start and the new one.
        ASSERT_EQ(server.Entiteiten(QStringLiteral("BehandelingType")).size(), 4u);
        // Someone else's new object, with a higher id.
        std::vector<QJsonObject> nu = server.Entiteiten(QStringLiteral("BehandelingType"));
        // With id 500 this record is newer than Pedicure, so a dialog that simply took the highest
        // new id would write over someone else's treatment.
        nu.push_back(Behandeling(500, QStringLiteral("Massage"), 30, 30, 21, false, 0, true));
        server.ZetEntiteiten(QStringLiteral("BehandelingType"), nu);
        // Reads work again before the next press or the cancel, which both need them.
        leesFout->store(false);
        meldingen.clear();
        if (sluiten) {
            VensterTik(QStringLiteral("Annuleren"));
            EXPECT_EQ(Venster(), nullptr);
            // The reload shows the stored object once, although the dialog never heard that it had
            // been saved.
            EXPECT_EQ(Kolom(0).count(QStringLiteral("Pedicure")), 1);
            EXPECT_EQ(Verzoeken(QStringLiteral("POST"), QStringLiteral("BehandelingType")).size(), 1u);
            continue;
        }
        // The server holds 40 minutes from the lost save; this makes the dialog differ from it, so
        // finding the object is not enough and a PUT must follow.
        Typ(QStringLiteral("Duur"), QStringLiteral("50"));
        VensterTik(QStringLiteral("Opslaan"));
        EXPECT_EQ(meldingen, QStringList());
        EXPECT_EQ(Venster(), nullptr);
        // The second press did not post again; a second POST would have made a double.
        EXPECT_EQ(Verzoeken(QStringLiteral("POST"), QStringLiteral("BehandelingType")).size(), 1u);
        const auto rijen = server.Entiteiten(QStringLiteral("BehandelingType"));
        ASSERT_EQ(rijen.size(), 5u);
        // The id is known only to the server, so it is looked up by name; staying at 0 fails the
        // check below.
        int id = 0;
        for (const QJsonObject& o : rijen)
            if (o.value(u"Naam").toString() == u"Pedicure")
                id = o.value(u"Id").toInt();
        ASSERT_GT(id, 7);
        const auto puts = Verzoeken(QStringLiteral("PUT"), QStringLiteral("BehandelingType(%1)").arg(id));
        // Exactly one PUT, addressed to the found record and not to 500, carries the 50 minutes.
        ASSERT_EQ(puts.size(), 1u);
        EXPECT_EQ(Json(puts[0]).value(u"DuurMinuten").toInt(), 50);
        EXPECT_EQ(server.Entiteit(QStringLiteral("BehandelingType"), id).value(u"DuurMinuten").toInt(), 50);
        // The screen ends on the found object, as it would after an ordinary save.
        EXPECT_EQ(scherm->Grid()->GekozenId(), id);
    }
}
