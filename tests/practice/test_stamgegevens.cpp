// The master-data lists that refer to other lists, and their two dialogs,
// on the screen against the fake server: the query each sends, and the
// edits as they reach the server.

#include "BeheerOmgeving.h"
#include "KeuzeBladProef.h"
#include "LekkeLijn.h"
#include "uBeheerLijsten.h"
#include "uEntities.h"
#include "uFout.h"
#include "uKlok.h"
#include "uStamgegevens.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <atomic>

namespace {

using namespace Qt::Literals::StringLiterals;

// Opens the master-data lists from their configurations and checks two things: the query each list
// sends and the JSON a save writes. A test fills the fake server, opens a list with OpenLijst,
// works the controls found by their caption and reads the last query or body back from the
// recorded requests. The windows that lists open on their own, for rooms and for working hours,
// hang over the form and are found by their title. Messages and requests add up within a test, so
// they are cleared, or counted beforehand, ahead of the step being judged. A derived fixture
// further down adds an employee with stored working hours.
class Stam : public BeheerTest {
protected:
    // A list as the main window opens it: its routine by name, then a load.
    TFmxBeheer* OpenLijst(const QString& routine)
    {
        std::optional<TBeheerConfig> c = BeheerConfigVan(routine, &vorm);
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and the null is returned by hand.
        EXPECT_TRUE(c.has_value()) << routine.toStdString();
        if (!c)
            return nullptr;
        TFmxBeheer* s = Maak(std::move(*c));
        s->Laad();
        return s;
    }
    // Gives the last query in readable form, percent signs decoded. "<geen>" keeps a request that
    // was not made apart from one with an empty query.
    QString LaatsteQuery(const QString& set) const
    {
        const auto v = Verzoeken(u"GET"_s, set);
        return v.empty() ? u"<geen>"_s : QUrl::fromPercentEncoding(v.back().RuweQuery.toUtf8());
    }
    // Without a matching request the body is an empty object. A member that is absent reads as
    // undefined and not as null, so the isNull checks in the tests also prove that the member was
    // really sent.
    QJsonObject LaatsteBody(const QString& methode, const QString& set) const
    {
        const auto v = Verzoeken(methode, set);
        return v.empty() ? QJsonObject() : Json(v.back());
    }
    void LogIn(const QString& rol)
    {
        // The login answer is built around the role, since the role decides what the lists allow.
        // The name in it, "Ans de Vries", is what the incident dialog later fills in as the
        // reporter.
        server.Antwoord(u"POST"_s, u"auth/Login"_s,
                        TNepAntwoord::Json(200, QByteArray(R"({"Token":"tok-1","VolledigeNaam":"Ans de Vries","Rol":")") +
                                                    rol.toUtf8() + R"(","MedewerkerId":3,"MfaStap":"","MfaTicket":""})"));
        ASSERT_TRUE(TClientSession::Instance().Login(u"ans"_s, u"x"_s));
        // The login's own request is removed, so that it does not turn up in the counts of a test.
        server.WisVerzoeken();
    }
    // The dialogs the lists open of their own, over the form.
    std::vector<TKvlVenster*> OpenVensters() const
    {
        // A closed window can remain a child of the form until it is deleted, hence the check on
        // Gesloten.
        std::vector<TKvlVenster*> uit;
        for (auto* v : vorm.findChildren<TKvlVenster*>())
            if (!v->Gesloten())
                uit.push_back(v);
        return uit;
    }
    // Compares the beginning of the title alone, because the name of the location or employee
    // follows it.
    TKvlVenster* EigenVenster(const QString& titelBegin) const
    {
        for (TKvlVenster* v : OpenVensters())
            if (v->Titel()->text().startsWith(titelBegin))
                return v;
        return nullptr;
    }
    // Presses the first button with exactly this caption. A missing button fails the test by name
    // instead of passing in silence.
    static void Klik(TKvlVenster* v, const QString& tekst)
    {
        ASSERT_NE(v, nullptr);
        for (auto* b : v->Kaart()->findChildren<QPushButton*>())
            if (b->text() == tekst) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        FAIL() << "geen knop " << tekst.toStdString();
    }
    static QJsonObject Obj(std::initializer_list<std::pair<QString, QJsonValue>> leden)
    {
        QJsonObject o;
        for (const auto& [k, w] : leden)
            o.insert(k, w);
        return o;
    }
};

// ---------- the queries ----------

TEST_F(Stam, EachListSendsItsQueryWithAndWithoutTheBox)
{
    // The time of day is set on purpose: the blocks must be asked for from midnight,
    // 2026-12-15T00:00:00, and not from 10:30.
    TVasteKlok klok(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    // The configuration is a function, so that a list that needs an id, such as the rooms of
    // location 7, fits the same table. Zonder is the query with the box off, Met the one with it
    // on.
    struct TGeval {
        std::function<TBeheerConfig(QWidget*)> Config;
        const char* Set;
        const char* Zonder;
        const char* Met;  // empty: the list has no box and asks the same either way
        const char* Vink;
    };
    // Wraps a routine name in such a function. The name must exist, as the optional is read
    // without a check.
    const auto routine = [](const char* r) {
        return [r](QWidget* v) { return *BeheerConfigVan(QString::fromUtf8(r), v); };
    };
    // Ticking the box mostly just drops the condition on Actief. The rooms keep their location in
    // both forms. The blocks change more: instead of those ending from today on, the last 1000 are
    // asked for, the latest first.
    const TGeval gevallen[] = {
        {routine("KostensoortenConfig"), "Kostensoort",
         "$filter=Actief eq true&$orderby=Volgorde,Naam&$expand=Grootboekrekening",
         "$orderby=Volgorde,Naam&$expand=Grootboekrekening", "Ook inactieve"},
        {routine("ArtikelgroepenConfig"), "ArtikelGroep", "$filter=Actief eq true&$orderby=Volgorde,Naam",
         "$orderby=Volgorde,Naam", "Ook inactieve"},
        {routine("LeveranciersConfig"), "Leverancier", "$filter=Actief eq true&$orderby=Naam&$expand=StandaardKostensoort",
         "$orderby=Naam&$expand=StandaardKostensoort", "Ook inactieve"},
        {routine("VestigingenConfig"), "Vestiging", "$filter=Actief eq true&$orderby=Volgorde,Naam",
         "$orderby=Volgorde,Naam", "Ook inactieve"},
        {[](QWidget*) { return KamersConfig(7); }, "Behandelkamer",
         "$filter=Vestiging/Id eq 7 and Actief eq true&$orderby=Volgorde,Naam",
         "$filter=Vestiging/Id eq 7&$orderby=Volgorde,Naam", "Ook inactieve"},
        {routine("WkkgzConfig"), "WkkgzMelding", "$orderby=Afgehandeld,Datum desc&$top=500&$expand=Klant", "", ""},
        {routine("KortingenConfig"), "KortingSoort", "$filter=Actief eq true&$orderby=Volgorde,Naam",
         "$orderby=Volgorde,Naam", "Ook inactieve"},
        {routine("MedewerkersConfig"), "Medewerker", "$filter=Actief eq true&$orderby=Naam", "$orderby=Naam",
         "Ook inactieve"},
        {routine("VasteLastenConfig"), "VasteLast",
         "$filter=Actief eq true&$orderby=Omschrijving&$expand=Kostensoort,Leverancier",
         "$orderby=Omschrijving&$expand=Kostensoort,Leverancier", "Ook inactieve"},
        {routine("BlokkadesConfig"), "Blokkade",
         "$filter=EindTijd ge 2026-12-15T00:00:00&$orderby=StartTijd&$expand=Medewerker",
         "$orderby=StartTijd desc&$top=1000&$expand=Medewerker", "Ook voorbij"},
        {routine("ToegangslogConfig"), "AuditLog", "$orderby=Tijdstip desc&$top=1000", "", ""},
    };
    for (const TGeval& g : gevallen) {
        SCOPED_TRACE(g.Set);
        const QString set = QString::fromUtf8(g.Set);
        // The set is made empty so that the info line can be compared with "0 regels." below.
        server.ZetEntiteiten(set, {});
        server.WisVerzoeken();
        TFmxBeheer* s = Maak(g.Config(&vorm));
        s->Laad();
        EXPECT_EQ(LaatsteQuery(set), QString::fromUtf8(g.Zonder));
        // The nine characters are "0 regels." with its point. A list whose load had failed would
        // not report a count.
        EXPECT_EQ(Info().left(9), u"0 regels.") << "the query was accepted";
        if (*g.Met == 0) {
            EXPECT_EQ(s->Inactief(), nullptr);
            // There is no box to tick, so the load routine is called with true directly; it has to
            // ask for the same thing.
            s->Config().Lijst(true);
            EXPECT_EQ(LaatsteQuery(set), QString::fromUtf8(g.Zonder));
            continue;
        }
        ASSERT_NE(s->Inactief(), nullptr);
        EXPECT_EQ(s->Inactief()->text(), QString::fromUtf8(g.Vink));
        s->Inactief()->setChecked(true);
        EXPECT_EQ(LaatsteQuery(set), QString::fromUtf8(g.Met));
        // Ticking the box reloads at once, so together with the first load there are exactly two
        // reads.
        EXPECT_EQ(Verzoeken(u"GET"_s, set).size(), 2u);
    }
}

// ---------- cost types, article groups and suppliers ----------

TEST_F(Stam, CostTypeShowsItsAccountAndKeepsAnInactiveOne)
{
    // Two active accounts and an inactive one, 4900, which just the second cost type still uses.
    server.ZetEntiteiten(u"Grootboekrekening"_s,
                         {Obj({{u"Id"_s, 40}, {u"Nummer"_s, u"4000"_s}, {u"Naam"_s, u"Inkoop materialen"_s}, {u"Actief"_s, true}}),
                          Obj({{u"Id"_s, 41}, {u"Nummer"_s, u"4100"_s}, {u"Naam"_s, u"Huisvesting"_s}, {u"Actief"_s, true}}),
                          Obj({{u"Id"_s, 49}, {u"Nummer"_s, u"4900"_s}, {u"Naam"_s, u"Oud"_s}, {u"Actief"_s, false}})});
    server.ZetEntiteiten(u"Kostensoort"_s,
                         {Obj({{u"Id"_s, 1}, {u"Code"_s, u"MAT"_s}, {u"Naam"_s, u"Materialen"_s},
                               {u"StandaardAftrekType"_s, u"atGemengd"_s}, {u"StandaardBtwPercentage"_s, 9},
                               {u"IsVasteLast"_s, false}, {u"Volgorde"_s, 1}, {u"Actief"_s, true},
                               {u"Grootboekrekening@xdata.ref"_s, u"Grootboekrekening(40)"_s}}),
                          Obj({{u"Id"_s, 2}, {u"Code"_s, u"OUD"_s}, {u"Naam"_s, u"Oude kosten"_s},
                               {u"StandaardAftrekType"_s, u"atBelast100"_s}, {u"StandaardBtwPercentage"_s, 21},
                               {u"IsVasteLast"_s, true}, {u"Volgorde"_s, 2}, {u"Actief"_s, true},
                               {u"Grootboekrekening@xdata.ref"_s, u"Grootboekrekening(49)"_s}})});
    OpenLijst(u"KostensoortenConfig"_s);
    // In the list the cell of the inactive account stays empty, although the record refers to it;
    // the dialog below does show it. A false flag also gives an empty cell and not a "Nee".
    EXPECT_EQ(Rijen(), (std::vector<QStringList>{
                           {u"MAT"_s, u"Materialen"_s, u"4000  Inkoop materialen"_s, u"Naar rato (pro-rata)"_s, u"9"_s,
                            QString(), u"1"_s, u"Ja"_s},
                           {u"OUD"_s, u"Oude kosten"_s, QString(), u"Volledig terugvorderbaar"_s, u"21"_s, u"Ja"_s, u"2"_s,
                            u"Ja"_s}}));
    // The inactive account shows as what a save keeps; saved untouched it stays.
    Open(2);
    ASSERT_NE(Venster(), nullptr);
    auto* rek = Control<QComboBox>(u"Grootboekrekening"_s);
    ASSERT_NE(rek, nullptr);
    // The four entries are "(geen)", the two active accounts and the inactive one that this record
    // uses. That last one is there so that a save does not lose it.
    EXPECT_EQ(rek->count(), 4);
    EXPECT_EQ(rek->currentText(), u"4900  Oud (inactief)");
    Typ(u"Naam"_s, u"Oude kosten (vervallen)"_s);
    VensterTik(u"Opslaan"_s);
    QJsonObject b = LaatsteBody(u"PUT"_s, u"Kostensoort(2)"_s);
    // A reference travels as "set(id)" under the member name with "@xdata.ref" behind it.
    EXPECT_EQ(b.value(u"Grootboekrekening@xdata.ref").toString(), u"Grootboekrekening(49)");
    EXPECT_EQ(b.value(u"Naam").toString(), u"Oude kosten (vervallen)");

    // One choice of "(geen)" clears it; chosen back, it is kept again.
    for (const bool terug : {true, false}) {
        Open(2);
        rek = Control<QComboBox>(u"Grootboekrekening"_s);
        ASSERT_NE(rek, nullptr);
        // Index 0 is "(geen)" and index 3 the inactive account at the end. The round that chooses
        // it back has to come first: once the reference is cleared and saved, the record no longer
        // uses account 49.
        rek->setCurrentIndex(0);
        if (terug)
            rek->setCurrentIndex(3);
        VensterTik(u"Opslaan"_s);
        b = LaatsteBody(u"PUT"_s, u"Kostensoort(2)"_s);
        if (terug)
            EXPECT_EQ(b.value(u"Grootboekrekening@xdata.ref").toString(), u"Grootboekrekening(49)");
        else
            EXPECT_TRUE(b.contains(u"Grootboekrekening") && b.value(u"Grootboekrekening").isNull());
    }

    // "(geen)" chosen on purpose clears it; another account is written as its reference.
    Open(1);
    Control<QComboBox>(u"Grootboekrekening"_s)->setCurrentIndex(0);
    VensterTik(u"Opslaan"_s);
    b = LaatsteBody(u"PUT"_s, u"Kostensoort(1)"_s);
    // Clearing has to send an explicit null. A body without the member would say nothing about the
    // reference.
    EXPECT_TRUE(b.contains(u"Grootboekrekening"));
    EXPECT_TRUE(b.value(u"Grootboekrekening").isNull());
    Open(1);
    // Index 2 is the second active account after "(geen)", number 4100 with id 41.
    Control<QComboBox>(u"Grootboekrekening"_s)->setCurrentIndex(2);
    VensterTik(u"Opslaan"_s);
    EXPECT_EQ(LaatsteBody(u"PUT"_s, u"Kostensoort(1)"_s).value(u"Grootboekrekening@xdata.ref").toString(),
              u"Grootboekrekening(41)");
}

TEST_F(Stam, NewCostTypeStartsAtFullVatAndCutsItsCode)
{
    // No cost types and no accounts: the defaults of a new one must not depend on stored data.
    server.ZetEntiteiten(u"Kostensoort"_s, {});
    server.ZetEntiteiten(u"Grootboekrekening"_s, {});
    OpenLijst(u"KostensoortenConfig"_s);
    Tik(u"Nieuw..."_s);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Control<QLineEdit>(u"Btw %"_s)->text(), u"21");
    EXPECT_EQ(Control<QComboBox>(u"Btw-behandeling"_s)->currentText(), u"Volledig terugvorderbaar");
    EXPECT_EQ(Control<QComboBox>(u"Grootboekrekening"_s)->currentText(), u"(geen)");
    EXPECT_TRUE(Control<QCheckBox>(u"Actief"_s)->isChecked());
    VensterTik(u"Opslaan"_s);
    // The name is required and is checked before anything is sent, so there is no POST yet. The
    // dialog stays open for the second attempt.
    EXPECT_EQ(meldingen, QStringList{u"Vul \"Naam\" in."_s});
    EXPECT_TRUE(Verzoeken(u"POST"_s).empty());
    Typ(u"Code"_s, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s);
    Typ(u"Naam"_s, u"Scholing"_s);
    // Index 1 is the fully exempt treatment. It is sent by name, atVrijgesteld100, and leaves the
    // percentage at 21.
    Control<QComboBox>(u"Btw-behandeling"_s)->setCurrentIndex(1);
    VensterTik(u"Opslaan"_s);
    const QJsonObject b = LaatsteBody(u"POST"_s, u"Kostensoort"_s);
    // The code is cut to 20 characters without a message: 26 letters go in and A to T are stored.
    EXPECT_EQ(b.value(u"Code").toString(), u"ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(b.value(u"StandaardAftrekType").toString(), u"atVrijgesteld100");
    EXPECT_EQ(b.value(u"StandaardBtwPercentage").toDouble(), 21.0);
    EXPECT_TRUE(b.value(u"Grootboekrekening").isNull());
}

TEST_F(Stam, ArticleGroupsAreReadOnlyWithoutTheRightToManageStock)
{
    server.ZetEntiteiten(u"ArtikelGroep"_s,
                         {Obj({{u"Id"_s, 3}, {u"Naam"_s, u"Crèmes"_s}, {u"Factor"_s, 1.8}, {u"Volgorde"_s, 1}, {u"Actief"_s, true}})});
    struct TGeval {
        const char* Rol;
        bool Lezen;
    };
    // Two roles that may just look and one that may manage. The same list is opened for each,
    // after a fresh login.
    for (const TGeval g : {TGeval{"medewerker", true}, TGeval{"balie", true}, TGeval{"beheer", false}}) {
        SCOPED_TRACE(g.Rol);
        LogIn(QString::fromUtf8(g.Rol));
        OpenLijst(u"ArtikelgroepenConfig"_s);
        EXPECT_EQ(Info(), u"1 regel. De factor rekent de verkoopprijs uit de inkoopprijs (bv. 2 = twee keer de inkoopprijs).");
        // Without the right, the buttons are absent from the bar rather than greyed out.
        EXPECT_EQ(BalkKnop(u"Nieuw..."_s) == nullptr, g.Lezen);
        EXPECT_EQ(BalkKnop(u"Actief / inactief"_s) == nullptr, g.Lezen);
        Open(3);
        ASSERT_NE(Venster(), nullptr);
        EXPECT_EQ(Control<QLineEdit>(u"Factor"_s)->isEnabled(), !g.Lezen);
        // A dialog that can only be read has "Sluiten" in place of save and cancel, and its fields
        // are disabled.
        EXPECT_EQ(VensterKnoppen(), g.Lezen ? QStringList{u"Sluiten"_s} : (QStringList{u"Opslaan"_s, u"Annuleren"_s}));
        if (!g.Lezen) {
            // A comma is the decimal sign; a lone point too.
            Typ(u"Factor"_s, u"1,75"_s);
            VensterTik(u"Opslaan"_s);
            EXPECT_EQ(LaatsteBody(u"PUT"_s, u"ArtikelGroep(3)"_s).value(u"Factor").toDouble(), 1.75);
            Open(3);
            Typ(u"Factor"_s, u"2.5"_s);
            VensterTik(u"Opslaan"_s);
            EXPECT_EQ(LaatsteBody(u"PUT"_s, u"ArtikelGroep(3)"_s).value(u"Factor").toDouble(), 2.5);
        } else {
            VensterTik(u"Sluiten"_s);
            EXPECT_TRUE(Verzoeken(u"PUT"_s).empty());
        }
        // Destroys the list so that the next role builds its own. Buttons and fields follow the
        // rights at the moment the list is made.
        scherm.reset();
    }
}

TEST_F(Stam, SupplierDialogHoldsEveryFieldSearchOnlyTheColumns)
{
    server.ZetEntiteiten(u"Kostensoort"_s,
                         {Obj({{u"Id"_s, 5}, {u"Naam"_s, u"Materialen"_s}, {u"Volgorde"_s, 1}, {u"Actief"_s, true}})});
    // InleesVoorstel has no field in the dialog. It is here to see whether a save leaves alone
    // what the dialog does not show.
    server.ZetEntiteiten(u"Leverancier"_s,
                         {Obj({{u"Id"_s, 8}, {u"Naam"_s, u"Voetzorg Groothandel"_s}, {u"Plaats"_s, u"Zwolle"_s},
                               {u"Telefoon"_s, u"038-1234567"_s}, {u"Iban"_s, u"NL91ABNA0417164300"_s},
                               {u"StandaardAftrekType"_s, u"atBelast100"_s}, {u"BetaaltermijnDagen"_s, 30},
                               {u"Actief"_s, true}, {u"InleesVoorstel"_s, u"bewaar mij"_s},
                               {u"StandaardKostensoort@xdata.ref"_s, u"Kostensoort(5)"_s}})});
    OpenLijst(u"LeveranciersConfig"_s);
    EXPECT_EQ(scherm->Grid()->Koppen(), (QStringList{u"Naam"_s, u"Plaats"_s, u"Telefoon"_s, u"Mobiel"_s, u"E-mail"_s,
                                                     u"Standaard kostensoort"_s, u"Actief"_s}));
    EXPECT_EQ(Rijen().at(0).at(5), u"Materialen");
    // The search looks through the columns of the list and not through the whole record, so a
    // value that is visible in the dialog alone gives no hits.
    QTest::keyClicks(scherm->Zoek(), u"NL91"_s);
    EXPECT_EQ(scherm->Grid()->Aantal(), 0) << "the IBAN has no column";
    scherm->Zoek()->clear();
    // Part of a word is enough and capitals do not matter: "zwol" finds Zwolle.
    QTest::keyClicks(scherm->Zoek(), u"zwol"_s);
    EXPECT_EQ(scherm->Grid()->Aantal(), 1);

    Open(8);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Venster()->Kaart()->width(), 640);
    for (const char* kop : {"WhatsApp (leeg = mobiel)", "Betaaltermijn (dagen)", "Adres", "Postcode", "Website", "KvK-nummer",
                            "Btw-nummer", "IBAN"})
        EXPECT_NE(Control<QLineEdit>(QString::fromUtf8(kop)), nullptr) << kop;
    EXPECT_NE(Control<QPlainTextEdit>(u"Instructies bij inlezen (Mistral)"_s), nullptr);
    EXPECT_NE(Control<QPlainTextEdit>(u"Notitie"_s), nullptr);
    // The payment term takes whole numbers. A fraction is refused with the caption of the field in
    // the message, and the dialog stays open.
    Typ(u"Betaaltermijn (dagen)"_s, u"30,5"_s);
    VensterTik(u"Opslaan"_s);
    EXPECT_EQ(meldingen, QStringList{u"\"Betaaltermijn (dagen)\" moet een heel getal zijn."_s});
    Typ(u"Betaaltermijn (dagen)"_s, QString());
    Typ(u"IBAN"_s, u"  "_s);
    Typ(u"KvK-nummer"_s, u" 12345678 "_s);
    VensterTik(u"Opslaan"_s);
    const QJsonObject b = LaatsteBody(u"PUT"_s, u"Leverancier(8)"_s);
    // An emptied number is stored as 0. The fallback of -1 keeps a real zero apart from a member
    // that is null or absent.
    EXPECT_EQ(b.value(u"BetaaltermijnDagen").toInt(-1), 0);
    // Blanks alone become null, and blanks around a value are cut off, as the chamber of commerce
    // number shows.
    EXPECT_TRUE(b.value(u"Iban").isNull());
    EXPECT_EQ(b.value(u"KvkNummer").toString(), u"12345678");
    EXPECT_EQ(b.value(u"StandaardKostensoort@xdata.ref").toString(), u"Kostensoort(5)");
    // Read from the server's record after the save: the member without a field must still be
    // there.
    EXPECT_EQ(server.Entiteit(u"Leverancier"_s, 8).value(u"InleesVoorstel").toString(), u"bewaar mij");
}

// ---------- locations and rooms ----------

TEST_F(Stam, RoomsOpenInTheirOwnDialogAndGoWithIt)
{
    server.ZetEntiteiten(u"Vestiging"_s,
                         {Obj({{u"Id"_s, 7}, {u"Naam"_s, u"Epe"_s}, {u"Volgorde"_s, 1}, {u"OnlineBoekbaar"_s, true}, {u"Actief"_s, true}})});
    server.ZetEntiteiten(u"Behandelkamer"_s,
                         {Obj({{u"Id"_s, 70}, {u"Naam"_s, u"Kamer 1"_s}, {u"Volgorde"_s, 1}, {u"Actief"_s, true},
                               {u"Vestiging@xdata.ref"_s, u"Vestiging(7)"_s}})});
    OpenLijst(u"VestigingenConfig"_s);
    EXPECT_EQ(scherm->Grid()->Koppen(), (QStringList{u"Naam"_s, u"Adres"_s, u"Postcode"_s, u"Plaats"_s, u"Telefoon"_s,
                                                     u"Mobiel"_s, u"Online boekbaar"_s, u"Volgorde"_s, u"Actief"_s}));
    Tik(u"Kamers..."_s);
    // Rooms belong to a location, so without a chosen row there is a message and no window.
    EXPECT_EQ(meldingen, QStringList{u"Kies eerst een vestiging."_s});
    EXPECT_TRUE(OpenVensters().empty());

    // Clears the requests of the list's own load, so that the check at the end sees what the rooms
    // window caused.
    server.WisVerzoeken();
    scherm->Grid()->Kies(7);
    Tik(u"Kamers..."_s);
    TKvlVenster* kamers = EigenVenster(u"Behandelkamers"_s);
    ASSERT_NE(kamers, nullptr);
    EXPECT_EQ(kamers->Titel()->text(), u"Behandelkamers \u2013 Epe");
    EXPECT_EQ(kamers->Kaart()->width(), 680);
    EXPECT_EQ(kamers->Kaart()->height(), 460);
    // Held in a QPointer, because the test wants to see the embedded list being destroyed with its
    // window.
    QPointer<TFmxBeheer> binnen = kamers->findChild<TFmxBeheer*>();
    ASSERT_FALSE(binnen.isNull());
    EXPECT_EQ(binnen->Grid()->Aantal(), 1);
    EXPECT_EQ(binnen->Grid()->Naam(), u"kamers");

    // A new room belongs to the location whose dialog is open.
    QTest::mouseClick([&] {
        for (auto* b : binnen->Balk()->findChildren<QPushButton*>())
            if (b->text() == u"Nieuw...")
                return b;
        return static_cast<QPushButton*>(nullptr);
    }(), Qt::LeftButton);
    TKvlVenster* kaart = binnen->Venster();
    ASSERT_NE(kaart, nullptr);
    EXPECT_EQ(kaart->Titel()->text(), u"Nieuw: Kamer");
    auto* naam = kaart->Kaart()->findChild<QLineEdit*>(u"Naam"_s);
    ASSERT_NE(naam, nullptr);
    QTest::keyClicks(naam, u"Kamer 2"_s);
    Klik(kaart, u"Opslaan"_s);
    const QJsonObject b = LaatsteBody(u"POST"_s, u"Behandelkamer"_s);
    // The user did not fill in a location. The reference comes from the id with which the rooms
    // list was made.
    EXPECT_EQ(b.value(u"Vestiging@xdata.ref").toString(), u"Vestiging(7)");
    EXPECT_TRUE(b.value(u"Actief").toBool());
    EXPECT_EQ(binnen->Grid()->Aantal(), 2);

    // Closing frees the embedded list; the locations are not asked again.
    Klik(kamers, u"Sluiten"_s);
    QApplication::processEvents();
    // A plain round of the event loop does not carry out a pending deleteLater here, so the
    // deferred deletes are sent explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(binnen.isNull());
    EXPECT_TRUE(Verzoeken(u"GET"_s, u"Vestiging"_s).size() == 1u) << "only the lookup of the new room's location";
    // The one read of locations looks up number 7 for the new room. Closing the rooms window adds
    // none.
    EXPECT_EQ(LaatsteQuery(u"Vestiging"_s), u"$filter=Id eq 7");
}

TEST_F(Stam, ANewRoomWhoseLocationIsGoneIsRefused)
{
    server.ZetEntiteiten(u"Vestiging"_s, {});
    const TBeheerConfig c = KamersConfig(7);
    try {
        // Making the object already looks up the location, so the refusal comes as an exception
        // before there is a dialog or a room. Reaching the next line means that it was not
        // refused.
        c.Nieuw();
        FAIL() << "no refusal";
    } catch (const EKvlFout& e) {
        EXPECT_EQ(e.Bericht(), u"De vestiging is niet gevonden.");
    }
    EXPECT_TRUE(Verzoeken(u"POST"_s).empty());
    // By contrast a new location needs nothing looked up. It starts active and open for online
    // booking.
    const TBeheerObj nieuw = VestigingenConfig(&vorm).Nieuw();
    EXPECT_TRUE(Als<TVestiging>(nieuw).OnlineBoekbaar);
    EXPECT_TRUE(Als<TVestiging>(nieuw).Actief);
}

// ---------- incidents and discounts ----------

TEST_F(Stam, IncidentSettleRuleAndStatus)
{
    TVasteKlok klok(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    const TBeheerConfig c = WkkgzConfig();
    // Finds a field by its caption and throws with that caption if it is missing. The reference
    // points into c, which therefore has to stay alive as long as it is used.
    const auto veld = [&c](const char* kop) -> const TBeheerVeld& {
        for (const TBeheerVeld& v : c.Velden)
            if (v.Kop == QString::fromUtf8(kop))
                return v;
        throw std::logic_error(kop);
    };
    // The state before, the value written from the tick box ("1" or "0"), and the state and status
    // text afterwards.
    struct TGeval {
        bool WasAf;
        std::optional<QDate> WasOp;
        const char* Vink;
        bool Af;
        std::optional<QDate> Op;
        const char* Status;
    };
    const QDate eerder(2026, 11, 2), vandaag(2026, 12, 15);
    // Ticking an open incident stamps it with today, 15 December. Ticking one that was settled
    // already keeps its date of 2 November, or its lack of one, so a later edit does not shift the
    // moment of settling. Unticking clears the date. Settled without a date leaves "Afgehandeld "
    // with a blank behind it.
    const TGeval gevallen[] = {
        {false, std::nullopt, "1", true, vandaag, "Afgehandeld 15-12-2026"},
        {true, eerder, "1", true, eerder, "Afgehandeld 02-11-2026"},
        {true, eerder, "0", false, std::nullopt, "OPEN"},
        {false, std::nullopt, "0", false, std::nullopt, "OPEN"},
        {true, std::nullopt, "1", true, std::nullopt, "Afgehandeld "},
    };
    for (const TGeval& g : gevallen) {
        TWkkgzMelding m;
        m.Afgehandeld = g.WasAf;
        m.AfgehandeldOp = g.WasOp;
        // The field functions work on the wrapped object, so the result is read back from o and
        // not from m.
        const TBeheerObj o = BeheerObject(m);
        veld("Afgehandeld").Schrijf(o, QString::fromUtf8(g.Vink));
        EXPECT_EQ(Als<TWkkgzMelding>(o).Afgehandeld, g.Af);
        EXPECT_EQ(Als<TWkkgzMelding>(o).AfgehandeldOp, g.Op);
        EXPECT_EQ(veld("Status").Lees(o), QString::fromUtf8(g.Status));
    }
    // The choice is held as an index, "0" for an incident and "1" for a complaint, and read
    // without regard to capitals. Anything else counts as an incident: "melding" reads as "0" and
    // is written back as "Incident".
    for (const auto& [opgeslagen, gelezen, terug] :
         {std::tuple{"klacht", "1", "Klacht"}, std::tuple{"KLACHT", "1", "Klacht"}, std::tuple{"Incident", "0", "Incident"},
          std::tuple{"melding", "0", "Incident"}, std::tuple{"", "0", "Incident"}}) {
        TWkkgzMelding m;
        m.Soort = QString::fromUtf8(opgeslagen);
        const TBeheerObj o = BeheerObject(m);
        const QString v = veld("Soort").Lees(o);
        EXPECT_EQ(v, QString::fromUtf8(gelezen)) << opgeslagen;
        veld("Soort").Schrijf(o, v);
        EXPECT_EQ(Als<TWkkgzMelding>(o).Soort, QString::fromUtf8(terug));
    }
    veld("Soort").Schrijf(BeheerObject(TWkkgzMelding{}), u"7"_s);  // clamped, no crash
}

TEST_F(Stam, IncidentReportRefersToThePickedClient)
{
    TVasteKlok klok(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    // The login comes first, because the dialog takes the reporter's name from the session.
    LogIn(u"admin"_s);
    server.ZetEntiteiten(u"Klant"_s, {Obj({{u"Id"_s, 8}, {u"Voornaam"_s, u"Ans"_s}, {u"Achternaam"_s, u"Bos"_s},
                                           {u"Plaats"_s, u"Ede"_s}, {u"Actief"_s, true}})});
    server.ZetEntiteiten(u"WkkgzMelding"_s,
                         {Obj({{u"Id"_s, 1}, {u"Soort"_s, u"klacht"_s}, {u"Datum"_s, u"2026-12-01"_s},
                               {u"Omschrijving"_s, u"Lang\r\ngewacht"_s}, {u"Afgehandeld"_s, false},
                               {u"GemeldDoor"_s, u"Mila"_s}, {u"Klant@xdata.ref"_s, u"Klant(8)"_s}})});
    OpenLijst(u"WkkgzConfig"_s);
    // Incidents can be added and changed here. The bar has no button to delete them or to make
    // them inactive.
    EXPECT_EQ(BalkKnoppen(), (QStringList{u"Nieuw..."_s, u"Wijzigen..."_s, u"Lijst  \u25BE"_s}));
    EXPECT_EQ(scherm->Inactief(), nullptr);
    // The line break in the description becomes a blank, so the text stays on one line in its
    // cell.
    EXPECT_EQ(Rijen().at(0), (QStringList{u"01-12-2026"_s, u"Klacht"_s, u"Ans Bos"_s, u"Lang gewacht"_s, u"Mila"_s, u"OPEN"_s}));

    Tik(u"Nieuw..."_s);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Venster()->Kaart()->width(), 640);
    EXPECT_EQ(Control<QDateEdit>(u"Datum"_s)->date(), QDate(2026, 12, 15));
    EXPECT_EQ(Control<QComboBox>(u"Soort"_s)->currentText(), u"Incident");
    EXPECT_EQ(Control<QLineEdit>(u"Gemeld door"_s)->text(), u"Ans de Vries");
    // The reporter is filled in and locked, so a report carries the name of the user who is logged
    // in.
    EXPECT_FALSE(Control<QLineEdit>(u"Gemeld door"_s)->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(u"Afgehandeld"_s)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(u"Klant"_s)->text(), QString());
    VensterTik(u"Opslaan"_s);
    EXPECT_EQ(meldingen, QStringList{u"Vul \"Omschrijving\" in."_s});

    // The picker: the search text answers the input, then a click on the client.
    invoer = u"Bos"_s;
    // The button first asks for a search text, which the fixture answers, and then shows the
    // matches to click.
    VensterTik(u"Kiezen..."_s);
    ASSERT_TRUE(KiesInBlad(vorm, u"Ans Bos (Ede)"_s));
    QApplication::processEvents();
    // The place was there just to tell clients apart in the picker. The field shows the name
    // alone.
    EXPECT_EQ(Control<QLineEdit>(u"Klant"_s)->text(), u"Ans Bos");
    Control<QPlainTextEdit>(u"Omschrijving"_s)->setPlainText(u"Uitgegleden bij de drempel"_s);

    // The client vanishes before the save: the dialog says so, nothing is sent.
    meldingen.clear();
    // A copy of the clients is kept, so that the same save can be tried again once they are back.
    const auto klanten = server.Entiteiten(u"Klant"_s);
    server.ZetEntiteiten(u"Klant"_s, {});
    VensterTik(u"Opslaan"_s);
    EXPECT_EQ(meldingen, QStringList{u"De gekozen klant is niet gevonden."_s});
    EXPECT_TRUE(Verzoeken(u"POST"_s, u"WkkgzMelding"_s).empty());
    // The dialog is still open with its choice and text, so the second press below needs nothing
    // typed again.
    ASSERT_NE(Venster(), nullptr);

    server.ZetEntiteiten(u"Klant"_s, klanten);
    VensterTik(u"Opslaan"_s);
    const QJsonObject b = LaatsteBody(u"POST"_s, u"WkkgzMelding"_s);
    EXPECT_EQ(b.value(u"Klant@xdata.ref").toString(), u"Klant(8)");
    EXPECT_EQ(b.value(u"Soort").toString(), u"Incident");
    EXPECT_EQ(b.value(u"GemeldDoor").toString(), u"Ans de Vries");
    EXPECT_EQ(b.value(u"Datum").toString(), u"2026-12-15");
    EXPECT_FALSE(b.value(u"Afgehandeld").toBool());
    // An incident that is not settled sends its settling date as null.
    EXPECT_TRUE(b.value(u"AfgehandeldOp").isNull());
}

TEST_F(Stam, DiscountIsAPercentageOrAnAmount)
{
    server.ZetEntiteiten(u"KortingSoort"_s, {});
    OpenLijst(u"KortingenConfig"_s);
    // Percentage and amount as typed, whether the pair is refused, and the amount that must be
    // stored.
    struct TGeval {
        const char* Percentage;
        const char* Bedrag;
        bool Geweigerd;
        double Opgeslagen;
    };
    // Both fields filled is refused. "0,00" counts as not filled, so it may stand beside 10
    // percent, and an empty amount is stored as 0. A discount with neither is accepted.
    for (const TGeval g : {TGeval{"10", "2,50", true, 0}, TGeval{"10", "0,00", false, 0}, TGeval{"0", "2,50", false, 2.5},
                           TGeval{"0", "", false, 0}}) {
        SCOPED_TRACE(std::string(g.Percentage) + " / " + g.Bedrag);
        meldingen.clear();
        // The posts of earlier turns stay recorded, so each turn compares with the count from just
        // before it.
        const size_t voor = Verzoeken(u"POST"_s).size();
        Tik(u"Nieuw..."_s);
        ASSERT_NE(Venster(), nullptr);
        Typ(u"Naam"_s, u"Proef"_s);
        Typ(u"Percentage"_s, QString::fromUtf8(g.Percentage));
        Typ(u"Bedrag"_s, QString::fromUtf8(g.Bedrag));
        VensterTik(u"Opslaan"_s);
        if (g.Geweigerd) {
            EXPECT_EQ(meldingen, QStringList{u"Vul een percentage \u00F3f een bedrag in, niet allebei."_s});
            EXPECT_EQ(Verzoeken(u"POST"_s).size(), voor);
            // The refused dialog is still open and has to go before the next turn opens a new one.
            VensterTik(u"Annuleren"_s);
            continue;
        }
        EXPECT_TRUE(meldingen.isEmpty());
        ASSERT_EQ(Verzoeken(u"POST"_s).size(), voor + 1);
        const QJsonObject b = LaatsteBody(u"POST"_s, u"KortingSoort"_s);
        EXPECT_EQ(b.value(u"Percentage").toDouble(), QString::fromUtf8(g.Percentage).toDouble());
        EXPECT_EQ(b.value(u"Bedrag").toDouble(), g.Opgeslagen);
    }
}

// ---------- staff and working hours ----------

class Werktijden : public Stam {
protected:
    // Each test starts with the staff list open and one employee, number 3, who has three stored
    // rows for working hours.
    void SetUp() override
    {
        Stam::SetUp();
        server.ZetEntiteiten(u"Medewerker"_s, {Obj({{u"Id"_s, 3}, {u"Naam"_s, u"Mila"_s}, {u"Functie"_s, u"Pedicure"_s},
                                                  {u"AgendaKleur"_s, u"#2E86C1"_s}, {u"Actief"_s, true}})});
        const auto rij = [](int id, int dag, bool werkt, const char* van, const char* tot) {
            return Obj({{u"Id"_s, id}, {u"Medewerker@xdata.ref"_s, u"Medewerker(3)"_s}, {u"DagVanWeek"_s, dag},
                        {u"Werkt"_s, werkt}, {u"StartTijd"_s, QString::fromUtf8(van)}, {u"EindTijd"_s, QString::fromUtf8(tot)}});
        };
        // Days run from 1 for Monday to 7 for Sunday. The rows for 0 and 8 lie outside the week:
        // the dialog has no place to show them, but a save must clear them away too.
        server.ZetEntiteiten(u"Werktijd"_s, {rij(30, 0, true, "06:00", "07:00"), rij(31, 3, true, "08:30", "12:30"),
                                             rij(32, 8, true, "20:00", "21:00")});
        OpenLijst(u"MedewerkersConfig"_s);
    }
    // Chooses the employee, presses the button and looks up the window. If none opened, week is
    // null, and the tests assert on that.
    void OpenWeek()
    {
        scherm->Grid()->Kies(3);
        Tik(u"Werktijden..."_s);
        week = EigenVenster(u"Werktijden"_s);
    }
    // The controls of a day are named by kind and number, such as "Werkt.3" for the tick box of
    // Wednesday.
    template <class W>
    W* Dag(const char* soort, int dag) const
    {
        return week ? week->Kaart()->findChild<W*>(QString::fromUtf8(soort) + u'.' + QString::number(dag)) : nullptr;
    }
    // The rows of employee 3 as the server now has them, whatever the dialog shows.
    std::vector<QJsonObject> Week() const
    {
        std::vector<QJsonObject> uit;
        for (const QJsonObject& o : server.Entiteiten(u"Werktijd"_s))
            if (o.value(u"Medewerker@xdata.ref").toString() == u"Medewerker(3)")
                uit.push_back(o);
        return uit;
    }
    // A plain pointer that does not notice the window being deleted. After a successful save or a
    // cancel the tests look at OpenVensters instead of following it.
    TKvlVenster* week = nullptr;
};

TEST_F(Werktijden, OpeningFillsTheDaysOfTheStoredRows)
{
    Tik(u"Werktijden..."_s);
    EXPECT_EQ(meldingen, QStringList{u"Kies eerst een medewerker."_s});
    EXPECT_TRUE(OpenVensters().empty());

    server.WisVerzoeken();
    OpenWeek();
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(week->Titel()->text(), u"Werktijden \u2013 Mila");
    EXPECT_EQ(week->Kaart()->width(), 520);
    // The read is limited to the chosen employee and sorted by day.
    EXPECT_EQ(LaatsteQuery(u"Werktijd"_s), u"$filter=Medewerker/Id eq 3&$orderby=DagVanWeek");
    const QStringList dagen{u"Maandag"_s, u"Dinsdag"_s, u"Woensdag"_s, u"Donderdag"_s,
                            u"Vrijdag"_s, u"Zaterdag"_s, u"Zondag"_s};
    for (int d = 1; d <= 7; ++d) {
        SCOPED_TRACE(d);
        ASSERT_NE(Dag<QCheckBox>("Werkt", d), nullptr);
        EXPECT_EQ(Dag<QCheckBox>("Werkt", d)->text(), dagen[d - 1]);
        // Wednesday alone has a usable row. The other days are off and show 09:00 to 17:00 as a
        // proposal.
        EXPECT_EQ(Dag<QCheckBox>("Werkt", d)->isChecked(), d == 3);
        EXPECT_EQ(Dag<QLineEdit>("Van", d)->text(), d == 3 ? u"08:30"_s : u"09:00"_s);
        EXPECT_EQ(Dag<QLineEdit>("Tot", d)->text(), d == 3 ? u"12:30"_s : u"17:00"_s);
    }
    Klik(week, u"Annuleren"_s);
    EXPECT_TRUE(OpenVensters().empty());
    // Cancelling leaves the stored rows as they are, those outside the week included.
    EXPECT_TRUE(Verzoeken(u"DELETE"_s).empty());
}

TEST_F(Werktijden, AnUnreadableTimeStopsTheSaveOnAnyDay)
{
    OpenWeek();
    ASSERT_NE(week, nullptr);
    // Friday is not a working day here, and still its times are checked, because the save writes a
    // row for each day, worked or not.
    ASSERT_FALSE(Dag<QCheckBox>("Werkt", 5)->isChecked());
    QLineEdit* tot = Dag<QLineEdit>("Tot", 5);
    tot->selectAll();
    QTest::keyClicks(tot, u"negen"_s);
    server.WisVerzoeken();
    Klik(week, u"Opslaan"_s);
    EXPECT_EQ(meldingen, QStringList{u"Schrijf de tijden van Vrijdag als 09:00 en 17:00."_s});
    // No request at all: the check of all times comes before the first delete, so a typing error
    // cannot cost the stored week.
    EXPECT_EQ(server.Aantal(), 0u);
    EXPECT_FALSE(week->Gesloten());
}

TEST_F(Werktijden, SaveReplacesTheWeekWithSevenRowsAsTyped)
{
    OpenWeek();
    ASSERT_NE(week, nullptr);
    QLineEdit* van = Dag<QLineEdit>("Van", 1);
    van->selectAll();
    // Blanks around the time are cut off, but "9:00" is not padded to "09:00". What is understood
    // as a time is stored the way it was typed.
    QTest::keyClicks(van, u" 9:00 "_s);
    // Monday was off; the click turns it on, which makes it a working day next to Wednesday.
    QTest::mouseClick(Dag<QCheckBox>("Werkt", 1), Qt::LeftButton);
    QLineEdit* tot = Dag<QLineEdit>("Tot", 2);
    tot->selectAll();
    QTest::keyClicks(tot, u"17:30:00"_s);
    server.WisVerzoeken();
    Klik(week, u"Opslaan"_s);
    EXPECT_EQ(meldingen, QStringList{u"Werktijden opgeslagen. Online boekbare tijden volgen deze werktijden direct."_s});
    EXPECT_TRUE(OpenVensters().empty());

    QStringList volgorde;
    for (const auto& v : server.Verzoeken())
        volgorde << v.Methode + u' ' + v.Pad.section(u'/', -1);
    // The old rows go first, all three of them, then the employee is looked up once, and then a
    // row is written for each day from Monday to Sunday.
    EXPECT_EQ(volgorde, (QStringList{u"DELETE Werktijd(30)"_s, u"DELETE Werktijd(31)"_s, u"DELETE Werktijd(32)"_s,
                                     u"GET Medewerker"_s, u"POST Werktijd"_s, u"POST Werktijd"_s, u"POST Werktijd"_s,
                                     u"POST Werktijd"_s, u"POST Werktijd"_s, u"POST Werktijd"_s, u"POST Werktijd"_s}));
    const auto posts = Verzoeken(u"POST"_s, u"Werktijd"_s);
    ASSERT_EQ(posts.size(), 7u);
    for (int d = 1; d <= 7; ++d) {
        SCOPED_TRACE(d);
        const QJsonObject b = Json(posts[size_t(d - 1)]);
        EXPECT_EQ(b.value(u"DagVanWeek").toInt(), d);
        EXPECT_EQ(b.value(u"Medewerker@xdata.ref").toString(), u"Medewerker(3)");
        // Days off get a row as well, with Werkt set to false and their times kept.
        EXPECT_EQ(b.value(u"Werkt").toBool(), d == 1 || d == 3);
        EXPECT_EQ(b.value(u"StartTijd").toString(), d == 1 ? u"9:00"_s : d == 3 ? u"08:30"_s : u"09:00"_s);
        EXPECT_EQ(b.value(u"EindTijd").toString(), d == 2 ? u"17:30:00"_s : d == 3 ? u"12:30"_s : u"17:00"_s);
    }
    EXPECT_EQ(Week().size(), 7u);
}

TEST_F(Werktijden, AFailedPostKeepsTheDialogAndTheRetryLeavesSevenRows)
{
    int posts = 0;
    // This route takes over the storing of new rows, in order to refuse exactly the third one. The
    // others get the id 900 plus the count and are added to the set, so later reads and deletes
    // see them.
    server.Route(u"POST"_s, u"Werktijd"_s, [this, &posts](const TOpgenomenVerzoek& v) {
        if (++posts == 3)
            return TNepAntwoord::Fout(500, u"Fout"_s, u"Database bezet"_s);
        QJsonObject o = v.Json();
        o[u"Id"_s] = 900 + posts;
        auto alles = server.Entiteiten(u"Werktijd"_s);
        alles.push_back(o);
        server.ZetEntiteiten(u"Werktijd"_s, alles);
        TNepAntwoord a = TNepAntwoord::Json(201, QJsonDocument(o).toJson(QJsonDocument::Compact));
        // Mimics the answer to a newly made record: status 201, the stored object and a location
        // header that points to it.
        a.Koppen.push_back({u"location"_s, server.BasisUrl() + u"/Werktijd(%1)"_s.arg(900 + posts)});
        return a;
    });
    OpenWeek();
    ASSERT_NE(week, nullptr);
    Klik(week, u"Opslaan"_s);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(u"Opslaan is niet gelukt: "));
    EXPECT_TRUE(meldingen[0].contains(u"Database bezet"));
    EXPECT_FALSE(week->Gesloten());
    // The save stops at the first failure and does not try the remaining four days.
    EXPECT_EQ(posts, 3);
    EXPECT_EQ(Week().size(), 2u) << "the two posts before the failure";

    meldingen.clear();
    server.WisVerzoeken();
    Klik(week, u"Opslaan"_s);
    EXPECT_EQ(meldingen, QStringList{u"Werktijden opgeslagen. Online boekbare tijden volgen deze werktijden direct."_s});
    // The dialog cannot rely on the rows it read when opening, as those are gone. It reads the
    // week again, finds the two rows of the failed attempt, deletes them and writes all seven.
    EXPECT_EQ(Verzoeken(u"GET"_s, u"Werktijd"_s).size(), 1u) << "the week read again";
    EXPECT_EQ(Verzoeken(u"DELETE"_s).size(), 2u);
    EXPECT_EQ(Week().size(), 7u);
}

TEST_F(Werktijden, AStaffMemberGoneOrAFailedReadSendsNothingMore)
{
    OpenWeek();
    ASSERT_NE(week, nullptr);
    // The employee disappears while the dialog is open, so the lookup that precedes the new rows
    // finds nobody.
    server.ZetEntiteiten(u"Medewerker"_s, {});
    server.WisVerzoeken();
    Klik(week, u"Opslaan"_s);
    EXPECT_EQ(meldingen, QStringList{u"Opslaan is niet gelukt: De medewerker is niet gevonden."_s});
    EXPECT_TRUE(Verzoeken(u"POST"_s).empty());
    EXPECT_FALSE(week->Gesloten());
    Klik(week, u"Annuleren"_s);

    // A week that cannot be read: its message alone, no dialog.
    meldingen.clear();
    server.Antwoord(u"GET"_s, u"Werktijd"_s, TNepAntwoord::Fout(500, u"Fout"_s, u"Werktijden zijn even weg"_s));
    Tik(u"Werktijden..."_s);
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].contains(u"Werktijden zijn even weg"));
    // Nothing was being saved at this point, so the message must not speak of saving.
    EXPECT_FALSE(meldingen[0].startsWith(u"Opslaan"));
    EXPECT_TRUE(OpenVensters().empty());
}

TEST_F(Werktijden, NewStaffMemberDefaultsAndColourCut)
{
    Tik(u"Nieuw..."_s);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Venster()->Kaart()->width(), 620);
    EXPECT_EQ(Control<QLineEdit>(u"Functie"_s)->text(), u"Pedicure");
    EXPECT_EQ(Control<QLineEdit>(u"Agendakleur (#RRGGBB)"_s)->text(), u"#2E86C1");
    EXPECT_TRUE(Control<QCheckBox>(u"Actief"_s)->isChecked());
    Typ(u"Naam (in de agenda)"_s, u"Noor"_s);
    Typ(u"Agendakleur (#RRGGBB)"_s, u"#AABBCCDDEE"_s);
    VensterTik(u"Opslaan"_s);
    const QJsonObject b = LaatsteBody(u"POST"_s, u"Medewerker"_s);
    // The colour is cut to nine characters, the # and eight digits: the final "EE" of
    // "#AABBCCDDEE" is dropped.
    EXPECT_EQ(b.value(u"AgendaKleur").toString(), u"#AABBCCDD");
    // A field left empty is sent as null and not as an empty text.
    EXPECT_TRUE(b.value(u"Voorletters").isNull());
}

// ---------- recurring costs ----------

TEST_F(Stam, RecurringCostStoresItsVatAndMakesInvoices)
{
    // The time of day is there to be dropped: both the proposed dates and the date sent with the
    // invoice request must hold the day alone.
    TVasteKlok klok(QDateTime(QDate(2026, 12, 15), QTime(14, 45)));
    server.ZetEntiteiten(u"VasteLast"_s, {});
    server.ZetEntiteiten(u"Leverancier"_s,
                         {Obj({{u"Id"_s, 2}, {u"Naam"_s, u"Verhuur BV"_s}, {u"Actief"_s, true}})});
    server.ZetEntiteiten(u"Kostensoort"_s, {});
    OpenLijst(u"VasteLastenConfig"_s);
    EXPECT_EQ(BalkKnop(u"Inkoopfacturen maken"_s)->width(), 150);
    Tik(u"Nieuw..."_s);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Control<QComboBox>(u"Frequentie"_s)->currentText(), u"Per maand");
    EXPECT_EQ(Control<QDateEdit>(u"Startdatum"_s)->date(), QDate(2026, 12, 15));
    EXPECT_EQ(Control<QDateEdit>(u"Volgende vervaldatum"_s)->date(), QDate(2026, 12, 15));
    EXPECT_EQ(Control<QComboBox>(u"Btw-behandeling"_s)->currentText(), u"Volledig terugvorderbaar");
    EXPECT_EQ(Control<QComboBox>(u"Betaalwijze"_s)->currentText(), u"Incasso");
    EXPECT_EQ(Control<QLineEdit>(u"Btw %"_s)->text(), u"21");
    Typ(u"Omschrijving"_s, u"Huur praktijkruimte"_s);
    // Index 1 is the single supplier, after "(geen)".
    Control<QComboBox>(u"Leverancier"_s)->setCurrentIndex(1);
    Typ(u"Bedrag excl. btw"_s, u"10,05"_s);
    VensterTik(u"Opslaan"_s);
    const QJsonObject b = LaatsteBody(u"POST"_s, u"VasteLast"_s);
    // The tax is worked out at the save and rounded to cents: 21 percent of 10.05 is 2.1105,
    // stored as 2.11. The total adds the rounded tax, 10.05 + 2.11 = 12.16.
    EXPECT_EQ(b.value(u"BtwBedrag").toDouble(), 2.11);
    EXPECT_EQ(b.value(u"BedragInclBtw").toDouble(), 12.16);
    EXPECT_EQ(b.value(u"Leverancier@xdata.ref").toString(), u"Leverancier(2)");
    EXPECT_TRUE(b.value(u"Kostensoort").isNull());
    EXPECT_EQ(b.value(u"Betaalwijze").toString(), u"biIncasso");
    EXPECT_TRUE(b.value(u"Einddatum").isNull());

    // The button: its question, the request with today at midnight, both endings.
    struct TGeval {
        int Aantal;
        const char* Tekst;
    };
    // One invoice takes the singular; zero and three take the plural.
    for (const TGeval g : {TGeval{1, "1 inkoopfactuur gemaakt (zie Inkoop > Concept)."},
                           TGeval{0, "0 inkoopfacturen gemaakt (zie Inkoop > Concept)."},
                           TGeval{3, "3 inkoopfacturen gemaakt (zie Inkoop > Concept)."}}) {
        server.Antwoord(u"POST"_s, u"inkoop/GenereerVasteLasten"_s, TNepAntwoord::Waarde(QByteArray::number(g.Aantal)));
        server.WisVerzoeken();
        meldingen.clear();
        Tik(u"Inkoopfacturen maken"_s);
        // Two messages in this order: the question, which the fixture answers with yes, and the
        // result with the server's count in it.
        EXPECT_EQ(meldingen, (QStringList{u"Inkoopfacturen (concept) maken voor alle vaste lasten die tot en met vandaag vervallen zijn?"_s,
                                          QString::fromUtf8(g.Tekst)}));
        const auto v = Verzoeken(u"POST"_s, u"inkoop/GenereerVasteLasten"_s);
        ASSERT_EQ(v.size(), 1u);
        // Midnight travels as the date alone; any other time would follow it.
        EXPECT_EQ(Json(v[0]).value(u"TotDatum").toString(), u"2026-12-15");
        EXPECT_TRUE(Verzoeken(u"GET"_s).empty()) << "nothing reloaded";
    }
    ja = false;
    server.WisVerzoeken();
    Tik(u"Inkoopfacturen maken"_s);
    // A "no" to the question ends it there; not one request is sent.
    EXPECT_EQ(server.Aantal(), 0u);
    ja = true;
    meldingen.clear();
    server.Antwoord(u"POST"_s, u"inkoop/GenereerVasteLasten"_s, TNepAntwoord::Fout(500, u"Fout"_s, u"Geen boekjaar open"_s));
    Tik(u"Inkoopfacturen maken"_s);
    // The question counts as the first message, so the error is the second.
    ASSERT_EQ(meldingen.size(), 2);
    // The server's own text, without a prefix of the screen's.
    EXPECT_EQ(meldingen[1], u"Geen boekjaar open"_s);
}

// The server makes each due term once, so a press after a lost answer makes
// nothing twice: the lost one is told as possibly done, the next press
// finds no term left.
TEST_F(Stam, RecurringCostInvoicesAfterALostAnswerAreMadeOnce)
{
    TLekkeLijn lijn(server);
    // From here on the client talks to the server through the line, which can drop a chosen
    // answer.
    MaakSessieOp(lijn.BasisUrl(), map.path());
    server.ZetEntiteiten(u"VasteLast"_s, {});
    server.ZetEntiteiten(u"InkoopFactuur"_s, {});
    // The number of terms that are due. It is shared with the route, which takes it down to zero.
    auto termijnen = std::make_shared<std::atomic<int>>(2);
    server.Route(u"POST"_s, u"inkoop/GenereerVasteLasten"_s, [s = &server, termijnen](const TOpgenomenVerzoek&) {
        // exchange reads the count and sets it to zero in one step, so the first request gets both
        // terms and each later one gets none.
        const int n = termijnen->exchange(0);
        std::vector<QJsonObject> f = s->Entiteiten(u"InkoopFactuur"_s);
        for (int i = 0; i < n; ++i)
            f.push_back(QJsonObject{{u"Id"_s, int(f.size()) + 1}, {u"Status"_s, u"ikConcept"_s}});
        s->ZetEntiteiten(u"InkoopFactuur"_s, f);
        return TNepAntwoord::Waarde(QByteArray::number(n));
    });
    OpenLijst(u"VasteLastenConfig"_s);
    const QString vraag = u"Inkoopfacturen (concept) maken voor alle vaste lasten die tot en met vandaag vervallen zijn?"_s;
    const auto posts = [&] { return Verzoeken(u"POST"_s, u"inkoop/GenereerVasteLasten"_s).size(); };
    server.WisVerzoeken();
    meldingen.clear();
    // The answer is cut off after the server has done its work, which is why two invoices exist
    // although the user saw no count.
    lijn.Verlies(u"POST"_s, u"inkoop/GenereerVasteLasten"_s, TLek::ResetVoorAntwoord);
    Tik(u"Inkoopfacturen maken"_s);
    EXPECT_EQ(meldingen, (QStringList{vraag, u"De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt."_s}));
    // The client did not repeat the request by itself. One press is one POST, and a second one is
    // left to the user.
    EXPECT_EQ(posts(), 1u);
    EXPECT_EQ(server.Entiteiten(u"InkoopFactuur"_s).size(), 2u);
    meldingen.clear();
    Tik(u"Inkoopfacturen maken"_s);
    // With no term left the server makes nothing, and the user reads a plain zero and no error.
    EXPECT_EQ(meldingen, (QStringList{vraag, u"0 inkoopfacturen gemaakt (zie Inkoop > Concept)."_s}));
    EXPECT_EQ(posts(), 2u);
    EXPECT_EQ(server.Entiteiten(u"InkoopFactuur"_s).size(), 2u);
}

// A choice the client does not know (a newer server's value) shows as it
// came, in the list and in the dialog, and goes back unchanged when the
// user picks nothing else; a picked value is sent as its name.
TEST_F(Stam, AnUnknownChoiceShowsAsItCameAndGoesBackUnchanged)
{
    // A choice as the server sends it. The value is kept as JSON because it can be a name or a
    // number. InLijst tells whether the list has a column for it as well.
    struct TKeuze {
        const char* Kop;
        const char* Lid;
        QJsonValue Waarde;  // as the server sends it
        const char* Getoond;
        bool InLijst;
    };
    struct TGeval {
        const char* Routine;
        const char* Set;
        int Id;
        QJsonObject Entiteit;
        std::vector<TKeuze> Keuzes;
    };
    // An unknown name is shown as that name. An unknown number tells a user nothing and shows as
    // "onbekend".
    const TGeval gevallen[] = {
        {"VasteLastenConfig", "VasteLast", 9, Obj({{u"Omschrijving"_s, u"Huur"_s}}),
         {{"Frequentie", "Frequentie", u"fqDagelijks"_s, "fqDagelijks", true},
          {"Btw-behandeling", "AftrekType", 7, "onbekend", false},
          {"Betaalwijze", "Betaalwijze", u"biIdeal"_s, "biIdeal", false}}},
        {"RekeningschemaConfig", "Grootboekrekening", 13, Obj({{u"Nummer"_s, u"0100"_s}, {u"Naam"_s, u"Kas"_s}}),
         {{"Soort", "Soort", u"rsEigenVermogen"_s, "rsEigenVermogen", true},
          {"Btw-toewijzing", "Toewijzing", 9, "onbekend", true}}},
        {"KostensoortenConfig", "Kostensoort", 4, Obj({{u"Naam"_s, u"Huur"_s}}),
         {{"Btw-behandeling", "StandaardAftrekType", u"atHalf"_s, "atHalf", true}}},
        {"LeveranciersConfig", "Leverancier", 2, Obj({{u"Naam"_s, u"Verhuur BV"_s}}),
         {{"Btw-behandeling", "StandaardAftrekType", u"atNul"_s, "atNul", false}}},
    };
    for (const TGeval& g : gevallen) {
        SCOPED_TRACE(g.Routine);
        const QString set = QString::fromUtf8(g.Set);
        // These lists refer to each other, so all four sets are emptied, and nothing from the case
        // before can turn up in a combo.
        for (const char* s : {"VasteLast", "Grootboekrekening", "Kostensoort", "Leverancier"})
            server.ZetEntiteiten(QString::fromUtf8(s), {});
        QJsonObject e = g.Entiteit;
        e.insert(u"Id"_s, g.Id);
        e.insert(u"Actief"_s, true);
        for (const TKeuze& k : g.Keuzes)
            e.insert(QString::fromUtf8(k.Lid), k.Waarde);
        server.ZetEntiteiten(set, {e});
        OpenLijst(QString::fromUtf8(g.Routine));
        ASSERT_EQ(Rijen().size(), 1u);
        for (const TKeuze& k : g.Keuzes)
            EXPECT_EQ(Rijen()[0].contains(QString::fromUtf8(k.Getoond)), k.InLijst) << k.Kop;
        Open(g.Id);
        ASSERT_NE(Venster(), nullptr);
        for (const TKeuze& k : g.Keuzes) {
            auto* cb = Control<QComboBox>(QString::fromUtf8(k.Kop));
            ASSERT_NE(cb, nullptr) << k.Kop;
            // No entry is selected. The unknown value stands in the placeholder text, so it is
            // visible without being one of the choices.
            EXPECT_EQ(cb->currentIndex(), -1) << k.Kop;
            EXPECT_EQ(cb->placeholderText(), QString::fromUtf8(k.Getoond)) << k.Kop;
        }
        server.WisVerzoeken();
        VensterTik(u"Opslaan"_s);
        const QJsonObject b = LaatsteBody(u"PUT"_s, set + u'(' + QString::number(g.Id) + u')');
        // The JSON values themselves are compared, so a number has to go back as a number: 7 must
        // not return as "7" or as "onbekend".
        for (const TKeuze& k : g.Keuzes)
            EXPECT_EQ(b.value(QString::fromUtf8(k.Lid)), k.Waarde) << k.Kop;
    }

    // Picking a value replaces the unknown one.
    Open(2);
    // The list is still the one of the last case, with supplier 2 and its unknown treatment atNul.
    ASSERT_NE(Venster(), nullptr);
    QComboBox* cb = Control<QComboBox>(u"Btw-behandeling"_s);
    ASSERT_NE(cb, nullptr);
    cb->setFocus();
    // With nothing selected, the Down key goes to the first entry. From there an ordinary known
    // value is sent.
    QTest::keyClick(cb, Qt::Key_Down);
    ASSERT_EQ(cb->currentIndex(), 0);
    VensterTik(u"Opslaan"_s);
    EXPECT_EQ(LaatsteBody(u"PUT"_s, u"Leverancier(2)"_s).value(u"StandaardAftrekType").toString(), u"atBelast100");
}

// ---------- blocks and the access log ----------

TEST_F(Stam, BlocksShowTheirEmployeeAndKindAndRefuseBadTimes)
{
    TVasteKlok klok(QDateTime(QDate(2026, 12, 15), QTime(12, 0)));
    // The second employee is inactive but is still named in a block, as with the inactive account
    // in the cost types.
    server.ZetEntiteiten(u"Medewerker"_s, {Obj({{u"Id"_s, 3}, {u"Naam"_s, u"Mila"_s}, {u"Actief"_s, true}}),
                                            Obj({{u"Id"_s, 6}, {u"Naam"_s, u"Oud"_s}, {u"Actief"_s, false}})});
    // The first block ended at 11:00, an hour before the clock's noon, but still falls within
    // today. The second is for no employee and has a kind the client does not know.
    server.ZetEntiteiten(u"Blokkade"_s,
                         {Obj({{u"Id"_s, 1}, {u"StartTijd"_s, u"2026-12-15T08:00:00"_s}, {u"EindTijd"_s, u"2026-12-15T11:00:00"_s},
                               {u"Soort"_s, u"ziek"_s}, {u"Reden"_s, QJsonValue::Null}, {u"Medewerker@xdata.ref"_s, u"Medewerker(6)"_s}}),
                          Obj({{u"Id"_s, 2}, {u"StartTijd"_s, u"2026-12-24T00:00:00"_s}, {u"EindTijd"_s, u"2026-12-27T00:00:00"_s},
                               {u"Soort"_s, u"KERST"_s}, {u"Reden"_s, u"Kerst"_s}, {u"Medewerker"_s, QJsonValue::Null}})});
    OpenLijst(u"BlokkadesConfig"_s);
    EXPECT_EQ(BalkKnoppen(), (QStringList{u"Nieuw..."_s, u"Wijzigen..."_s, u"Verwijderen..."_s, u"Lijst  \u25BE"_s}));
    // A missing employee reads as the whole practice, a known kind is recognised in small letters
    // too, and the unknown kind shows as "Overig".
    EXPECT_EQ(Rijen(), (std::vector<QStringList>{
                           {u"15-12-2026 08:00"_s, u"15-12-2026 11:00"_s, u"Oud"_s, u"Ziek"_s, QString()},
                           {u"24-12-2026 00:00"_s, u"27-12-2026 00:00"_s, u"(hele praktijk)"_s, u"Overig"_s, u"Kerst"_s}}));
    // Active while the end is at or after now.
    const TBeheerConfig& c = scherm->Config();
    for (const auto& [eind, actief] : {std::pair{QDateTime(QDate(2026, 12, 15), QTime(11, 59)), false},
                                       std::pair{QDateTime(QDate(2026, 12, 15), QTime(12, 0)), true},
                                       std::pair{QDateTime(QDate(2026, 12, 16), QTime(0, 0)), true}}) {
        TBlokkade b;
        b.EindTijd = eind;
        EXPECT_EQ(c.IsActief(BeheerObject(b)), actief) << eind.toString().toStdString();
    }

    // Kinds go back in capitals; an unknown one as "OVERIG".
    Open(1);
    ASSERT_NE(Venster(), nullptr);
    EXPECT_EQ(Control<QComboBox>(u"Soort"_s)->currentText(), u"Ziek");
    // The inactive employee is offered here because this block uses him, with a mark behind the
    // name.
    EXPECT_EQ(Control<QComboBox>(u"Medewerker (leeg = hele praktijk)"_s)->currentText(), u"Oud (inactief)");
    VensterTik(u"Opslaan"_s);
    QJsonObject b = LaatsteBody(u"PUT"_s, u"Blokkade(1)"_s);
    EXPECT_EQ(b.value(u"Soort").toString(), u"ZIEK");
    EXPECT_EQ(b.value(u"Medewerker@xdata.ref").toString(), u"Medewerker(6)") << "the inactive employee stays";
    // Just the beginning is compared, so it does not matter what follows the seconds in the sent
    // value.
    EXPECT_TRUE(b.value(u"StartTijd").toString().startsWith(u"2026-12-15T08:00:00"));
    Open(2);
    VensterTik(u"Opslaan"_s);
    // Saving a block with an unknown kind does change it: "KERST" goes back as "OVERIG", even when
    // the user touched nothing.
    EXPECT_EQ(LaatsteBody(u"PUT"_s, u"Blokkade(2)"_s).value(u"Soort").toString(), u"OVERIG");

    // Equal times and an unreadable time are refused with the same text; nothing is sent.
    const QString fout = u"De eindtijd moet na de begintijd liggen. Schrijf de tijden als 24-12-2026 09:00."_s;
    // The end has to lie after the start, so equal times fail. 31 February has the right form but
    // does not exist, and a word is no time at all.
    for (const auto& [van, tot] : {std::pair{"24-12-2026 09:00", "24-12-2026 09:00"},
                                   std::pair{"31-02-2026 09:00", "24-12-2026 09:00"},
                                   std::pair{"24-12-2026 09:00", "morgen"}}) {
        SCOPED_TRACE(std::string(van) + " / " + tot);
        meldingen.clear();
        const size_t voor = Verzoeken(u"PUT"_s).size();
        Open(2);
        ASSERT_NE(Venster(), nullptr);
        Typ(u"Van (dd-mm-jjjj uu:mm)"_s, QString::fromUtf8(van));
        Typ(u"Tot (dd-mm-jjjj uu:mm)"_s, QString::fromUtf8(tot));
        VensterTik(u"Opslaan"_s);
        EXPECT_EQ(meldingen, QStringList{fout});
        EXPECT_EQ(Verzoeken(u"PUT"_s).size(), voor);
        // Cancelled so that the next turn starts from the stored block and not from the refused
        // text.
        VensterTik(u"Annuleren"_s);
    }

    // A new block: tomorrow to the day after, on holiday, the whole practice.
    Tik(u"Nieuw..."_s);
    ASSERT_NE(Venster(), nullptr);
    // Both ends come from the clock: the 15th gives the 16th and the 17th, at midnight.
    EXPECT_EQ(Control<QLineEdit>(u"Van (dd-mm-jjjj uu:mm)"_s)->text(), u"16-12-2026 00:00");
    EXPECT_EQ(Control<QLineEdit>(u"Tot (dd-mm-jjjj uu:mm)"_s)->text(), u"17-12-2026 00:00");
    EXPECT_EQ(Control<QComboBox>(u"Soort"_s)->currentText(), u"Vrij/Vakantie");
    Typ(u"Tot (dd-mm-jjjj uu:mm)"_s, u"18-12-2026"_s);
    VensterTik(u"Opslaan"_s);
    b = LaatsteBody(u"POST"_s, u"Blokkade"_s);
    // A date without a time is accepted and means midnight at the start of that day.
    EXPECT_TRUE(b.value(u"EindTijd").toString().startsWith(u"2026-12-18T00:00:00"));
    EXPECT_EQ(b.value(u"Soort").toString(), u"VRIJ");
    // Without a chosen employee the reference is null, which the list shows as the whole practice.
    EXPECT_TRUE(b.value(u"Medewerker").isNull());
    EXPECT_TRUE(b.value(u"Reden").isNull());
}

// The server's zero date is no time: a block or log line that carries it
// shows an empty cell, not 30-12-1899.
TEST_F(Stam, AZeroDateShowsEmpty)
{
    // Reads one cell by the caption of its column. The configurations passed in are temporaries;
    // they last until the call is over, and the text comes back by value.
    const auto lees = [](const TBeheerConfig& c, const char* kop, const TBeheerObj& o) {
        for (const TBeheerVeld& v : c.Velden)
            if (v.Kop == QString::fromUtf8(kop))
                return v.Lees(o);
        throw std::logic_error(kop);
    };
    // Day zero of the server's date type is 30 December 1899, so a date that was not set arrives
    // as this moment.
    const QDateTime nul(QDate(1899, 12, 30), QTime(0, 0));
    // An ordinary moment next to it, chosen in the hour that European clocks pass twice when
    // summer time ends. It must show the same clock time, not one shifted by an hour.
    const QDateTime echt(QDate(2026, 10, 25), QTime(2, 30));
    TBlokkade b;
    b.StartTijd = nul;
    b.EindTijd = echt;
    const TBeheerObj blok = BeheerObject(b);
    EXPECT_EQ(lees(BlokkadesConfig(), "Van (dd-mm-jjjj uu:mm)", blok), QString());
    EXPECT_EQ(lees(BlokkadesConfig(), "Tot (dd-mm-jjjj uu:mm)", blok), u"25-10-2026 02:30");
    TAuditLog a;
    a.Tijdstip = nul;
    EXPECT_EQ(lees(ToegangslogConfig(), "Tijdstip", BeheerObject(a)), QString());
}

TEST_F(Stam, AccessLogIsReadOnly)
{
    server.ZetEntiteiten(u"AuditLog"_s,
                         {Obj({{u"Id"_s, 5}, {u"Tijdstip"_s, u"2026-12-15T08:01:02"_s}, {u"Gebruiker"_s, u"ans"_s},
                               {u"Actie"_s, u"Ingelogd"_s}, {u"Details"_s, u"via\r\nwachtwoord"_s},
                               {u"ApparaatSoort"_s, u"Desktop"_s}, {u"ApparaatNaam"_s, QJsonValue::Null},
                               {u"IpAdres"_s, u"10.0.0.4"_s}}),
                          Obj({{u"Id"_s, 6}, {u"Tijdstip"_s, u"2026-12-15T09:00:00"_s}, {u"Gebruiker"_s, u"mila"_s},
                               {u"Actie"_s, u"Klant bekeken"_s}, {u"ApparaatSoort"_s, QJsonValue::Null},
                               {u"ApparaatNaam"_s, u"BALIE-PC"_s}})});
    OpenLijst(u"ToegangslogConfig"_s);
    // The log offers no button to add, change or delete; the list menu is all there is.
    EXPECT_EQ(BalkKnoppen(), QStringList{u"Lijst  \u25BE"_s});
    EXPECT_EQ(Info(), u"2 regels. De laatste 1000 regels: wie heeft wanneer ingelogd en wat gedaan (AVG).");
    // The later line comes first although it was stored second. Line breaks turn into blanks, and
    // members that are null or absent give empty cells.
    EXPECT_EQ(Rijen(), (std::vector<QStringList>{
                           {u"15-12-2026 09:00:00"_s, u"mila"_s, u"Klant bekeken"_s, QString(), u"BALIE-PC"_s, QString()},
                           {u"15-12-2026 08:01:02"_s, u"ans"_s, u"Ingelogd"_s, u"via wachtwoord"_s, u"Desktop"_s,
                            u"10.0.0.4"_s}}));
    // The moment shows whole, seconds included: the grid's 4-px cell padding
    // on both sides and its 1-px line, in the cells' own font.
    QApplication::processEvents();
    QTableView* tabel = scherm->Grid()->Grid();
    const int ruimte = tabel->horizontalHeader()->sectionSize(0) - 9;
    EXPECT_LE(tabel->fontMetrics().horizontalAdvance(u"15-12-2026 09:00:00"_s), ruimte);
    Open(5);
    ASSERT_NE(Venster(), nullptr);
    // A row can still be opened to read it, but the dialog just closes and its fields are locked.
    EXPECT_EQ(VensterKnoppen(), QStringList{u"Sluiten"_s});
    EXPECT_FALSE(Control<QLineEdit>(u"Gebruiker"_s)->isEnabled());
}

} // namespace

// A new room whose location is gone is the list's own message, given before
// anything opens or is written.
TEST_F(Stam, ANewRoomWhoseLocationIsGoneIsTheListsMessage)
{
    server.ZetEntiteiten(u"Vestiging"_s, {});
    server.ZetEntiteiten(u"Behandelkamer"_s, {});
    // The list itself loads without trouble: an empty set of rooms is no error. The missing
    // location comes to light when a new room is asked for.
    Maak(KamersConfig(7))->Laad();
    Tik(u"Nieuw..."_s);
    EXPECT_EQ(meldingen, QStringList{u"De vestiging is niet gevonden."_s});
    // The error raised while the new room is being made must end as a message, with no half-filled
    // dialog left behind.
    EXPECT_EQ(Venster(), nullptr);
    EXPECT_TRUE(Verzoeken(u"POST"_s).empty());
}

// The incident's client answers the check before the save, then the server
// fails when it is written into the incident: the dialog says so in the
// user's words, nothing is sent and the dialog stays open.
TEST_F(Stam, AClientThatFailsWhileTheIncidentIsWrittenIsTheDialogsMessage)
{
    LogIn(u"admin"_s);
    // The same client is used in the store and in the canned answer below, so the picker and the
    // first check agree.
    const QJsonObject ans = Obj({{u"Id"_s, 8}, {u"Voornaam"_s, u"Ans"_s}, {u"Achternaam"_s, u"Bos"_s},
                                 {u"Plaats"_s, u"Ede"_s}, {u"Actief"_s, true}});
    server.ZetEntiteiten(u"Klant"_s, {ans});
    server.ZetEntiteiten(u"WkkgzMelding"_s, {});
    OpenLijst(u"WkkgzConfig"_s);
    Tik(u"Nieuw..."_s);
    ASSERT_NE(Venster(), nullptr);
    invoer = u"Bos"_s;
    VensterTik(u"Kiezen..."_s);
    ASSERT_TRUE(KiesInBlad(vorm, u"Ans Bos (Ede)"_s));
    QApplication::processEvents();
    Control<QPlainTextEdit>(u"Omschrijving"_s)->setPlainText(u"Uitgegleden bij de drempel"_s);
    int gevraagd = 0;
    // The route is set after the client has been picked, so the count starts at the save. The
    // first read gives the client and each later one fails.
    server.Route(u"GET"_s, u"Klant"_s, [&gevraagd, ans](const TOpgenomenVerzoek&) {
        return ++gevraagd == 1
                   ? TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{u"value"_s, QJsonArray{ans}}}).toJson(QJsonDocument::Compact))
                   : TNepAntwoord::Fout(500, u"Fout"_s, u"Database bezet"_s);
    });
    meldingen.clear();
    VensterTik(u"Opslaan"_s);
    // Two reads in one save: the check that the client exists and the lookup when the reference is
    // written. Success of the first does not promise the second, so both need their own handling.
    EXPECT_EQ(gevraagd, 2);
    // Here the dialog's prefix does come before the server's text, because the failure happens in
    // the middle of saving.
    EXPECT_EQ(meldingen, QStringList{u"Opslaan is niet gelukt: Database bezet"_s});
    EXPECT_TRUE(Verzoeken(u"POST"_s, u"WkkgzMelding"_s).empty());
    EXPECT_NE(Venster(), nullptr);
}
