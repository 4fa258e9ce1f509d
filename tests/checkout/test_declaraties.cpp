// The care-claims overview offscreen against the fake server: no call
// without a client, the year choice, rows with their total and the texts
// for empty, failed and offline loads.

#include "KassaOmgeving.h"
#include "KeuzeBladProef.h"
#include "uFmxDeclaraties.h"
#include "uKlok.h"
#include "uKvlBouw.h"

#include <QComboBox>
#include <QPushButton>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// Fixture for the tests of this screen. SetUp logs in and gives the server three claims, a test
// sets up what it needs beyond that, and Maak then builds the screen and lets the pending events
// run. What a test checks comes from the screen's widgets and from the requests the server
// recorded.
class Declaraties : public KassaOmgeving {
protected:
    void SetUp() override
    {
        KassaOmgeving::SetUp();
        LogIn();
        // The three rows differ on purpose: one with an amount of 48, one with an amount of 0, and
        // one of 29.5 without details. Their sum is 77.5, which the totals row must show.
        server.Antwoord(u"GET"_s, u"declaratie/DeclaratieOverzicht"_s, TNepAntwoord::Waarde(R"([
 {"Datum":"2026-02-03T10:00:00","Soort":"zorg","Titel":"Medisch pedicure","Details":"F 2026-012","Bedrag":48},
 {"Datum":"2026-03-05T10:00:00","Soort":"zorg","Titel":"Nagelbeugel","Details":"F 2026-031","Bedrag":0},
 {"Datum":"2026-04-01T10:00:00","Soort":"zorg","Titel":"Kloven behandelen","Details":"","Bedrag":29.5}])"));
    }
    void TearDown() override
    {
        // The screen goes first: it was built on vorm and ouder of the base fixture and holds a
        // lambda that reads this fixture, so it must be gone before the base tears down.
        scherm.reset();
        KassaOmgeving::TearDown();
    }
    void Maak()
    {
        scherm = std::make_unique<TFmxDeclaraties>(nullptr, &vorm, ouder);
        // The lambda reads the flag at the moment the screen asks, so a test can set online to
        // false after Maak and the same screen is then offline.
        scherm->OpOnline = [this] { return online; };
        scherm->Laad();
        Verwerk();
    }
    std::vector<TOpgenomenVerzoek> Overzichten() const
    {
        return Naar(u"GET"_s, u"declaratie/DeclaratieOverzicht"_s);
    }

    // The fixed date makes 2026 the current year, from which the screen derives its choice of
    // 2026, 2025 and 2024. A real clock would break the expected years.
    TVasteKlok klok{QDateTime(QDate(2026, 6, 10), QTime(11, 0))};
    std::unique_ptr<TFmxDeclaraties> scherm;
    bool online = true;
};

TEST_F(Declaraties, WithoutClientNothingIsAsked)
{
    Maak();
    EXPECT_EQ(scherm->FGrid->InfoLabel()->text(), u"Kies eerst een klant."_s);
    QStringList jaren;
    for (int i = 0; i < scherm->FJaarKeuze->count(); ++i)
        jaren << scherm->FJaarKeuze->itemText(i);
    EXPECT_EQ(jaren, (QStringList{u"2026"_s, u"2025"_s, u"2024"_s}));
    // Index 2 is 2024. The choice changes what Jaar() returns, but without a client it still sends
    // no request.
    scherm->FJaarKeuze->setCurrentIndex(2);
    Verwerk();
    EXPECT_EQ(scherm->Jaar(), 2024);
    EXPECT_TRUE(Overzichten().empty());
    EXPECT_EQ(scherm->FKlantKnop->text(), u"Klant kiezen..."_s);
    // offline the picker is refused
    online = false;
    QTest::mouseClick(scherm->FKlantKnop, Qt::LeftButton);
    EXPECT_EQ(Teksten(), QStringList{u"Dit kan alleen met verbinding."_s});
}

TEST_F(Declaraties, RowsTotalAndTheYearBefore)
{
    Maak();
    scherm->VoorKlant(12, u"Ans Bos"_s);
    ASSERT_EQ(Overzichten().size(), 1u);
    EXPECT_EQ(Overzichten()[0].QueryWaarde(u"KlantId"_s), u"12"_s);
    EXPECT_EQ(Overzichten()[0].QueryWaarde(u"Jaar"_s), u"2026"_s);
    EXPECT_EQ(scherm->FKlantKnop->text(), u"Ans Bos"_s);
    // An amount of 0 gives an empty cell instead of "€ 0,00", and empty details stay empty.
    EXPECT_EQ(Rijen(scherm->FGrid),
              (std::vector<QStringList>{{u"03-02-2026"_s, u"Medisch pedicure"_s, u"F 2026-012"_s, u"€ 48,00"_s},
                                        {u"05-03-2026"_s, u"Nagelbeugel"_s, u"F 2026-031"_s, QString()},
                                        {u"01-04-2026"_s, u"Kloven behandelen"_s, QString(), u"€ 29,50"_s}}));
    // The row with amount 0 counts as a treatment too: 3 rows, and 48 + 0 + 29.50 = 77.50.
    EXPECT_EQ(TotaalRij(scherm->FGrid),
              (QStringList{QString(), u"Totaal (3 behandelingen)"_s, QString(), u"€ 77,50"_s}));
    EXPECT_EQ(scherm->FGrid->InfoLabel()->text(),
              u"Ans Bos - 2026. Afdrukken voor de verzekeraar: klantkaart > Declaratie-overzicht."_s);

    // Forgetting the earlier request makes the size check below count the reload for the other
    // year alone.
    server.WisVerzoeken();
    scherm->FJaarKeuze->setCurrentIndex(1);
    Verwerk();
    ASSERT_EQ(Overzichten().size(), 1u);
    EXPECT_EQ(Overzichten()[0].QueryWaarde(u"Jaar"_s), u"2025"_s);
}

// The year items are made when the screen is; after New Year each still
// loads the year it shows.
TEST_F(Declaraties, TheChosenItemsYearAcrossNewYear)
{
    klok.Zet(QDateTime(QDate(2026, 12, 31), QTime(23, 58)));
    Maak();
    scherm->VoorKlant(12, u"Ans Bos"_s);
    klok.Zet(QDateTime(QDate(2027, 1, 1), QTime(0, 5)));
    // Index 0 comes last because it is the index the screen starts on: a combo box signals no
    // change when it is set to the index it already has, so starting with 0 would load nothing.
    const struct {
        int Index;
        const char16_t* Jaar;
    } keuzes[] = {{1, u"2025"}, {2, u"2024"}, {0, u"2026"}};
    for (const auto& k : keuzes) {
        server.WisVerzoeken();
        scherm->FJaarKeuze->setCurrentIndex(k.Index);
        Verwerk();
        ASSERT_EQ(Overzichten().size(), 1u) << k.Index;
        EXPECT_EQ(Overzichten()[0].QueryWaarde(u"Jaar"_s), QString::fromUtf16(k.Jaar));
        EXPECT_EQ(scherm->Jaar(), QString::fromUtf16(k.Jaar).toInt());
    }
}

TEST_F(Declaraties, ThePickerChoosesTheClient)
{
    Entiteiten("Klant", R"([{"Id":12,"Voornaam":"Ans","Achternaam":"Bos","Plaats":"Epe","Actief":true},
                            {"Id":13,"Voornaam":"Piet","Achternaam":"Bos","Actief":true}])");
    Maak();
    // The answer to the search prompt has to be ready before the click that opens it.
    Antwoord(true, u"Bos"_s);
    QTest::mouseClick(scherm->FKlantKnop, Qt::LeftButton);
    Verwerk();
    ASSERT_NE(OpenBlad(vorm), nullptr);
    const QStringList opties = BladTeksten(vorm);
    EXPECT_FALSE(opties.contains(u"Geen klant"_s));
    EXPECT_TRUE(opties.contains(u"Ans Bos (Epe)"_s));
    server.WisVerzoeken();
    // The choices count from 0 without the title, so 1 is the second hit, Piet Bos with id 13.
    ASSERT_TRUE(KiesNummerInBlad(vorm, 1));
    Verwerk();
    ASSERT_EQ(Overzichten().size(), 1u);
    EXPECT_EQ(Overzichten()[0].QueryWaarde(u"KlantId"_s), u"13"_s);
    EXPECT_EQ(scherm->FKlantKnop->text(), u"Piet Bos"_s);
}

TEST_F(Declaraties, EmptyFailedAndOffline)
{
    Maak();
    server.Antwoord(u"GET"_s, u"declaratie/DeclaratieOverzicht"_s, TNepAntwoord::Waarde("[]"));
    scherm->VoorKlant(12, u"Ans Bos"_s);
    EXPECT_TRUE(Rijen(scherm->FGrid).empty());
    EXPECT_TRUE(TotaalRij(scherm->FGrid).isEmpty());
    EXPECT_EQ(scherm->FGrid->InfoLabel()->text(), u"Geen declarabele behandelingen van Ans Bos in 2026."_s);

    server.Antwoord(u"GET"_s, u"declaratie/DeclaratieOverzicht"_s,
                    TNepAntwoord::Fout(500, u"X"_s, u"Overzicht niet beschikbaar"_s));
    scherm->Laad();
    ASSERT_EQ(Teksten().size(), 1);
    EXPECT_TRUE(Teksten()[0].contains(u"Overzicht niet beschikbaar"_s));
    // The failed load leaves the text of the empty load before it in place; the error itself goes
    // to the dialog.
    EXPECT_EQ(scherm->FGrid->InfoLabel()->text(), u"Geen declarabele behandelingen van Ans Bos in 2026."_s);

    online = false;
    server.WisVerzoeken();
    scherm->Laad();
    EXPECT_TRUE(Overzichten().empty());
    EXPECT_EQ(scherm->FGrid->InfoLabel()->text(), u"Declaraties zijn alleen met verbinding te bekijken."_s);
}

} // namespace

#include "ProefAfdruk.h"
#include "uFmxFacturen.h"
#include "uFmxVerzamel.h"

namespace {

// Grabs of the three screens on the sample practice at the room beside the
// side menu (KRAVELIN_AFDRUK names the folder).
TEST(FacturenAfdruk, DISABLED_SampleScreens)
{
    TProefAfdruk afdruk;
    ASSERT_FALSE(afdruk.Map.isEmpty());
    afdruk.Server.Antwoord(u"POST"_s, u"auth/Login"_s,
                           TNepAntwoord::Json(200, R"({"Token":"t","VolledigeNaam":"Ans de Vries","Rol":"admin",
                                                      "MedewerkerId":3,"MfaStap":"","MfaTicket":""})"));
    ASSERT_TRUE(TClientSession::Instance().Login(u"ans"_s, u"x"_s));
    // Builds one screen in a fresh window, loads it and saves a picture; with a second step given,
    // it runs that and saves another under the name with "-2". A failed ASSERT in here leaves the
    // lambda only, so the next screen is still tried.
    auto toon = [&](const char* naam, const std::function<TFmxScherm*(QWidget*, QWidget*)>& maak,
                    const std::function<void(TFmxScherm*)>& daarna) {
        QWidget vorm;
        TProefAfdruk::ZetVorm(vorm);
        vorm.resize(1150, 860);
        auto* ouder = new QWidget(&vorm);
        KvlDock(ouder, KvlUitlijn::Vullen);
        TKvlDock::Van(ouder);
        // Declared after the window, so it is destroyed before the window it was built on.
        std::unique_ptr<TFmxScherm> s(maak(&vorm, ouder));
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        s->Laad();
        afdruk.Bewaar(vorm, QString::fromUtf8(naam));
        if (daarna) {
            daarna(s.get());
            afdruk.Bewaar(vorm, QString::fromUtf8(naam) + u"-2"_s);
        }
    };
    toon("facturen", [](QWidget* v, QWidget* o) { return new TFmxFacturen(nullptr, v, o); },
         [](TFmxScherm* s) {
             auto* f = static_cast<TFmxFacturen*>(s);
             // Takes the id of the third row of the model, so the step does not depend on the ids
             // in the sample data.
             f->FGrid->Kies(f->FGrid->Model()->Id(2));
             f->OpenTik();
         });
    toon("verzamel", [](QWidget* v, QWidget* o) { return new TFmxVerzamel(nullptr, v, o); }, {});
    toon("declaraties", [](QWidget* v, QWidget* o) { return new TFmxDeclaraties(nullptr, v, o); },
         [](TFmxScherm* s) { static_cast<TFmxDeclaraties*>(s)->VoorKlant(500, u"Anna Bakker"_s); });
}

} // namespace
