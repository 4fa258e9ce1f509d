// The stock-locations screen on the fake server: the list, inactive ones
// in grey, a new location's order, the main location kept active, and a
// branch or employee no longer active kept by an unchanged save.

#include "KopMaat.h"
#include "VoorraadOmgeving.h"
#include "uFmxVoorraadLocaties.h"
#include "uKvlGrid.h"

namespace {

// Drives the stock-location screen from load to save against a fake server. The fixture sets the
// server's answers, logs in and loads the screen; each test then clicks and types, and judges the
// result by the grid, the messages shown and the requests the server recorded. The answers are
// fixed: a save does not change the list a later GET returns, so what was saved is read from the
// body of the last POST. The locations, branches and employees refer to each other by Id, and the
// tests lean on those numbers.
const char* const Actief = R"([
 {"Id":1,"Naam":"Praktijk","VestigingId":1,"VestigingNaam":"Praktijk","Hoofdlocatie":true,"Standaard":true,"Volgorde":1,"Actief":true},
 {"Id":2,"Naam":"Bus","VestigingId":1,"VestigingNaam":"Praktijk","MedewerkerId":3,"MedewerkerNaam":"Mila","Volgorde":2,"Actief":true},
 {"Id":3,"Naam":"Magazijn","VestigingId":9,"VestigingNaam":"Dependance","MedewerkerId":8,"MedewerkerNaam":"Sem","Volgorde":3,"Actief":true},
 {"Id":4,"Naam":"Winkel","VestigingId":2,"VestigingNaam":"Centrum","Standaard":true,"Volgorde":4,"Actief":true}])";

} // namespace

class Locaties : public VoorraadSchermTest {
protected:
    void SetUp() override
    {
        VoorraadSchermTest::SetUp();
        // The query decides the answer: "true" gives the four active rows, any other value gives
        // five.
        server.Route(u"GET"_s, u"voorraad/Locaties"_s, [](const TOpgenomenVerzoek& v) {
            if (v.QueryWaarde(u"AlleenActief"_s) == u"true")
                return TNepAntwoord::Waarde(Actief);
            QByteArray alle(Actief);
            // Cuts off the closing "]" so that a fifth object can follow, then the appended text
            // closes the array again. This needs the constant to end exactly on that bracket, with
            // no space or newline after it.
            alle.chop(1);
            alle += R"(,{"Id":5,"Naam":"Oude kast","VestigingId":2,"VestigingNaam":"Centrum","Volgorde":5,"Actief":false}])";
            return TNepAntwoord::Waarde(alle);
        });
        // Branch 9 and, below, employee 8 are inactive, yet location 3 refers to both. The test on
        // kept references rests on that combination.
        server.ZetEntiteiten(u"Vestiging"_s, {QJsonObject{{u"Id"_s, 1}, {u"Naam"_s, u"Praktijk"_s}, {u"Volgorde"_s, 1}, {u"Actief"_s, true}},
                                               QJsonObject{{u"Id"_s, 2}, {u"Naam"_s, u"Centrum"_s}, {u"Volgorde"_s, 2}, {u"Actief"_s, true}},
                                               QJsonObject{{u"Id"_s, 9}, {u"Naam"_s, u"Dependance"_s}, {u"Actief"_s, false}}});
        server.ZetEntiteiten(u"Medewerker"_s, {QJsonObject{{u"Id"_s, 3}, {u"Naam"_s, u"Mila"_s}, {u"Actief"_s, true}},
                                                QJsonObject{{u"Id"_s, 8}, {u"Naam"_s, u"Sem"_s}, {u"Actief"_s, false}}});
        server.Antwoord(u"POST"_s, u"voorraad/SlaLocatieOp"_s, TNepAntwoord::Waarde("6"));
        LogIn(u"beheer"_s);
        scherm = std::make_unique<TFmxVoorraadLocaties>(nullptr, vorm.get(), ouder);
        // The routes, entities and login above have to be in place before this load, and the load
        // has to be finished when SetUp returns, because the tests read the grid at once.
        scherm->Laad();
        Verwerk();
    }
    // Gives the body of the latest save, or an empty object when there was none. A missing key
    // reads as 0 or as an empty string, so it takes a check on a nonzero value or a text to prove
    // that a save took place.
    QJsonObject Opgeslagen() const
    {
        const auto l = Naar(u"POST"_s, u"voorraad/SlaLocatieOp"_s);
        return l.empty() ? QJsonObject() : l.back().Json();
    }
    // Belongs to the derived fixture, so it is destroyed before the members of the base class.
    std::unique_ptr<TFmxVoorraadLocaties> scherm;
};

TEST_F(Locaties, LijstMetOokInactieve)
{
    EXPECT_EQ(Naar(u"GET"_s, u"voorraad/Locaties"_s).at(0).QueryWaarde(u"AlleenActief"_s), u"true"_s);
    EXPECT_EQ(Ids(scherm->Grid()), (std::vector<int>{1, 2, 3, 4}));
    // Location 1 has no employee in its JSON, so the third cell is empty; its two marks and its
    // active state show as "ja".
    EXPECT_EQ(RijVan(scherm->Grid(), 1),
              (QStringList{u"Praktijk"_s, u"Praktijk"_s, QString(), u"ja"_s, u"ja"_s, u"1"_s, u"ja"_s}));
    EXPECT_EQ(RijVan(scherm->Grid(), 2).at(2), u"Mila"_s);
    EXPECT_EQ(scherm->Grid()->InfoLabel()->text(),
              u"Eén hoofdlocatie (kan niet uit); per vestiging één standaardlocatie voor verkoop en verbruik. Een "
              u"locatie met een medewerker is voorraad voor behandelingen aan huis."_s);
    // Ticking the box fetches the list again with the other query value, which is why the next
    // check takes the last request and not the first.
    scherm->Inactief()->setChecked(true);
    Verwerk();
    EXPECT_EQ(Naar(u"GET"_s, u"voorraad/Locaties"_s).back().QueryWaarde(u"AlleenActief"_s), u"false"_s);
    EXPECT_EQ(Ids(scherm->Grid()), (std::vector<int>{1, 2, 3, 4, 5}));
    // The 5 is the Id of the row, not its position. Active row 4 is checked as well, so that a
    // grid that is grey all over does not pass.
    EXPECT_EQ(Cel(scherm->Grid(), 5, 0, Qt::ForegroundRole).value<QBrush>().color().rgba(), 0xFF909090u);
    EXPECT_NE(Cel(scherm->Grid(), 4, 0, Qt::ForegroundRole).value<QBrush>().color().rgba(), 0xFF909090u);
    EXPECT_FALSE(scherm->Terug());
}

TEST_F(Locaties, DeKoppenPassen)
{
    EXPECT_EQ(AfgekapteKoppen(scherm->Grid()), QStringList());
}

TEST_F(Locaties, NieuweLocatie)
{
    // No row has been chosen yet, so editing is refused with a message.
    Druk(u"Wijzigen..."_s);
    EXPECT_EQ(meldingen, QStringList{u"Kies eerst een locatie."_s});
    Druk(u"Nieuwe locatie"_s);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Open()->Titel()->text(), u"Nieuwe voorraadlocatie"_s);
    // The loaded rows run up to order 4, so 5 is proposed.
    EXPECT_EQ(In<QLineEdit>(u"Volgorde"_s)->text(), u"5"_s);
    // A new location has no old reference to keep, so inactive branch 9 is not offered.
    EXPECT_EQ(Items(In<QComboBox>(u"Vestiging"_s)), (QStringList{u"(geen)"_s, u"Praktijk"_s, u"Centrum"_s}));
    // Only spaces count as no name, and the refusal comes before a request is made.
    Typ(In<QLineEdit>(u"Naam (kast, winkel, magazijn, auto)"_s), u"   "_s);
    Druk(u"Opslaan"_s, Open()->Kaart());
    EXPECT_EQ(meldingen.last(), u"Naam is verplicht."_s);
    EXPECT_TRUE(Naar(u"POST"_s, u"voorraad/SlaLocatieOp"_s).empty());
    Typ(In<QLineEdit>(u"Naam (kast, winkel, magazijn, auto)"_s), u" Auto Mila "_s);
    // Index 0 is "(geen)", so index 1 is the first active employee, Id 3. In the branch list index
    // 2 is Id 2.
    In<QComboBox>(u"Medewerker (voorraad aan huis)"_s)->setCurrentIndex(1);
    In<QComboBox>(u"Vestiging"_s)->setCurrentIndex(2);
    Typ(In<QLineEdit>(u"Volgorde"_s), u"zes"_s);
    Druk(u"Opslaan"_s, Open()->Kaart());
    Verwerk();
    const QJsonObject b = Opgeslagen();
    EXPECT_EQ(b.value(u"Id"_s).toInt(), 0);
    EXPECT_EQ(b.value(u"Naam"_s).toString(), u"Auto Mila"_s);
    EXPECT_EQ(b.value(u"VestigingId"_s).toInt(), 2);
    EXPECT_EQ(b.value(u"MedewerkerId"_s).toInt(), 3);
    EXPECT_EQ(b.value(u"Volgorde"_s).toInt(), 0) << "not a whole number";
    EXPECT_TRUE(b.value(u"Actief"_s).toBool());
    EXPECT_FALSE(Open());
    // One GET comes from SetUp and one from the reload after the save.
    EXPECT_EQ(Naar(u"GET"_s, u"voorraad/Locaties"_s).size(), 2u) << "reloaded";
}

TEST_F(Locaties, HoofdlocatieBlijftActiefEnInactieveVerwijzingenBlijven)
{
    DubbelKlik(scherm->Grid(), 1, 0);
    Verwerk();
    ASSERT_TRUE(Open());
    EXPECT_EQ(Open()->Titel()->text(), u"Voorraadlocatie - Praktijk"_s);
    QCheckBox* actief = nullptr;
    for (QCheckBox* c : Open()->Kaart()->findChildren<QCheckBox*>())
        if (c->text() == u"Actief")
            actief = c;
    ASSERT_TRUE(actief);
    EXPECT_TRUE(actief->isChecked());
    EXPECT_FALSE(actief->isEnabled());
    EXPECT_TRUE(Teksten(Open()->Kaart()).contains(u"Dit is de hoofdlocatie; die kan niet uit."_s));
    // Qt lets code untick a disabled box. The save must still send true, so it cannot rely on the
    // box alone for the main location.
    actief->setChecked(false);
    Druk(u"Opslaan"_s, Open()->Kaart());
    Verwerk();
    QJsonObject b = Opgeslagen();
    EXPECT_TRUE(b.value(u"Actief"_s).toBool());
    EXPECT_FALSE(b.contains(u"Hoofdlocatie"_s)) << "the main mark is never sent";

    // branch and employee no longer active: shown by name and kept
    DubbelKlik(scherm->Grid(), 3, 0);
    Verwerk();
    ASSERT_TRUE(Open());
    EXPECT_EQ(In<QComboBox>(u"Vestiging"_s)->currentText(), u"Dependance (inactief)"_s);
    EXPECT_EQ(In<QComboBox>(u"Medewerker (voorraad aan huis)"_s)->currentText(), u"Sem (inactief)"_s);
    Druk(u"Opslaan"_s, Open()->Kaart());
    Verwerk();
    b = Opgeslagen();
    // Id 3 also shows that this is the new save and not the earlier one of location 1.
    EXPECT_EQ(b.value(u"Id"_s).toInt(), 3);
    EXPECT_EQ(b.value(u"VestigingId"_s).toInt(), 9);
    EXPECT_EQ(b.value(u"MedewerkerId"_s).toInt(), 8);
    // picking "(geen)" does drop it
    DubbelKlik(scherm->Grid(), 3, 0);
    Verwerk();
    // The fake list still holds the employee, so the dialog opened with that name again and index
    // 0 really changes the choice. The check reads 0 whether the key is sent as 0 or left out.
    In<QComboBox>(u"Medewerker (voorraad aan huis)"_s)->setCurrentIndex(0);
    Druk(u"Opslaan"_s, Open()->Kaart());
    Verwerk();
    EXPECT_EQ(Opgeslagen().value(u"MedewerkerId"_s).toInt(), 0);
}

TEST_F(Locaties, FoutenHoudenDeDialoogOpen)
{
    // Takes the place of the answer set in SetUp, so the save in this test fails.
    server.Antwoord(u"POST"_s, u"voorraad/SlaLocatieOp"_s,
                    TNepAntwoord::Fout(400, u"Regel"_s, u"Er is al een standaardlocatie"_s));
    DubbelKlik(scherm->Grid(), 4, 0);
    Verwerk();
    Typ(In<QLineEdit>(u"Naam (kast, winkel, magazijn, auto)"_s), u"Winkel 2"_s);
    Druk(u"Opslaan"_s, Open()->Kaart());
    Verwerk();
    ASSERT_FALSE(meldingen.isEmpty());
    EXPECT_TRUE(meldingen.last().startsWith(u"Opslaan mislukt: "_s));
    EXPECT_TRUE(meldingen.last().contains(u"Er is al een standaardlocatie"_s));
    ASSERT_TRUE(Open());
    EXPECT_EQ(In<QLineEdit>(u"Naam (kast, winkel, magazijn, auto)"_s)->text(), u"Winkel 2"_s);
    // The grid keeps the stored name: a typed name does not reach the list when the save fails.
    EXPECT_EQ(RijVan(scherm->Grid(), 4).at(0), u"Winkel"_s);
    Open()->Sluit();

    // The same dialog opened without trouble in the first half, so this error can only show if the
    // branches are fetched again on opening. Without the choices there is one message and no
    // dialog.
    server.Antwoord(u"GET"_s, u"Vestiging"_s, TNepAntwoord::Fout(500, u"X"_s, u"weg"_s));
    meldingen.clear();
    DubbelKlik(scherm->Grid(), 4, 0);
    Verwerk();
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0].startsWith(u"Vestigingen en medewerkers ophalen mislukt: "_s));
    EXPECT_FALSE(Open());
}
