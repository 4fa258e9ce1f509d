// The client picker against the fake server: the search that reaches the
// server, the hits offered and what the caller gets.

#include "KeuzeBladProef.h"
#include "NepServer.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFactuurData.h"
#include "uKvlBouw.h"
#include "uKvlKiesKlant.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds one client with the field names the picker searches and shows. An empty plaats stays in
// the object as an empty string, which lets a test see how a hit without a place is written.
QJsonObject Klant(int id, const QString& voornaam, const QString& achternaam, const QString& plaats)
{
    return QJsonObject{{QStringLiteral("Id"), id},
                       {QStringLiteral("Voornaam"), voornaam},
                       {QStringLiteral("Achternaam"), achternaam},
                       {QStringLiteral("Plaats"), plaats},
                       {QStringLiteral("Actief"), true}};
}

// Each test gets its own fake server, host window and recorded results. The tests set invoer and
// invoerOk first, call Kies, and then look at the sheet through Blad or at what the callback
// stored.
class KiesKlant : public ::testing::Test {
protected:
    void SetUp() override
    {
        MaakSessieOp(server.BasisUrl(), map.path());
        // Stands in for the modal dialogs, so Kies returns without a user. It reads invoerOk and
        // invoer at the moment of the call, so a test may change them between two calls. The
        // prompt is kept only for input dialogs; a later message box therefore cannot overwrite
        // it.
        vorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            dialogen << d.tekst;
            if (d.soort == KvlDialoog::Soort::Invoer)
                prompt = d.prompt;
            return KvlDialoogAntwoord{invoerOk, invoer};
        });
        vorm.resize(500, 700);
        TKvlDock::Van(&vorm);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void TearDown() override
    {
        // The hook's lambda holds this fixture's address, so it must be gone before the fixture is
        // destroyed.
        KvlZetDialoogHaak(vorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    // Null when no sheet is open, which the tests use as the sign that the picker stopped early.
    TKvlBlad* Blad() const { return vorm.findChild<TKvlBlad*>(); }
    QStringList Opties() const { return BladTeksten(vorm); }
    void Kies(bool metGeen)
    {
        KvlKiesKlant(&vorm, metGeen, [this](int id, const QString& naam) {
            gekozenId = id;
            gekozenNaam = naam;
            ++keer;
        });
    }
    QTemporaryDir map;
    TNepServer server;
    QWidget vorm;
    KvlDialoogHaak vorigeHaak;
    QStringList dialogen;
    QString prompt, invoer;
    bool invoerOk = true;
    // The id starts at -1 because 0 is a real result, the choice for no client. keer counts the
    // callbacks, so a test can tell a reported choice from silence.
    int gekozenId = -1, keer = 0;
    QString gekozenNaam;
};

TEST_F(KiesKlant, OffersTenHitsWithPlaceAndPassesNameOnly)
{
    std::vector<QJsonObject> lijst{Klant(7, QStringLiteral("Piet"), QStringLiteral("Jansen"), QStringLiteral("Zwolle")),
                                   Klant(8, QStringLiteral("Ans"), QStringLiteral("Bos"), QString())};
    // With these 23 there are 25 clients. Sorted by surname the ten offered are Bos, Jansen and
    // Nr00 to Nr07, so Nr08 is the first one left out.
    for (int i = 0; i < 23; ++i)
        lijst.push_back(Klant(100 + i, QStringLiteral("K"), QStringLiteral("Nr%1").arg(i, 2, 10, QLatin1Char('0')),
                              QStringLiteral("Ede")));
    // The term is in every e-mail address, so that all of them are hits.
    for (QJsonObject& k : lijst)
        k.insert(QStringLiteral("Email"), QStringLiteral("jan'sen@example.nl"));
    server.ZetEntiteiten(QStringLiteral("Klant"), lijst);
    invoer = QStringLiteral("  jan'sen ");
    Kies(false);
    EXPECT_EQ(dialogen.value(0), QStringLiteral("Klant kiezen"));
    EXPECT_EQ(prompt, QStringLiteral("Zoek op naam, plaats of telefoon"));
    ASSERT_NE(Blad(), nullptr);
    const QStringList opties = Opties();
    EXPECT_TRUE(opties.contains(QStringLiteral("Welke klant?")));
    EXPECT_TRUE(opties.contains(QStringLiteral("Piet Jansen (Zwolle)")));
    // A client without a place gets no empty brackets behind the name.
    EXPECT_TRUE(opties.contains(QStringLiteral("Ans Bos")));
    EXPECT_TRUE(opties.contains(QStringLiteral("K Nr07 (Ede)")));
    EXPECT_FALSE(opties.contains(QStringLiteral("K Nr08 (Ede)"))) << "only ten hits";
    EXPECT_FALSE(opties.contains(QStringLiteral("Geen klant")));
    // the search that reached the server: trimmed, the quote doubled once
    const auto verzoeken = server.Verzoeken();
    ASSERT_FALSE(verzoeken.empty());
    // The search is the last request made; its filter is looked up by key among the query pairs.
    QString filter;
    for (const auto& [k, w] : verzoeken.back().Query)
        if (k == QStringLiteral("$filter"))
            filter = w;
    EXPECT_TRUE(filter.contains(QStringLiteral("contains(Achternaam,'jan''sen')"))) << filter.toStdString();
    // The index counts from 0, so 1 is Jansen, although the server was given him first. The caller
    // gets the name without the place that the option showed.
    Blad()->Kies(1); // by name: Bos, Jansen, Nr00, ...
    EXPECT_EQ(gekozenId, 7);
    EXPECT_EQ(gekozenNaam, QStringLiteral("Piet Jansen"));
}

TEST_F(KiesKlant, NoClientOptionAndEmptyTexts)
{
    // A blank term without the no-client option ends after the input: one dialog, no sheet and no
    // request.
    invoer = QStringLiteral("  ");
    Kies(false);
    EXPECT_EQ(Blad(), nullptr);
    EXPECT_EQ(dialogen.size(), 1);
    EXPECT_TRUE(server.Verzoeken().empty());
    // With the option on, the same blank term still opens a sheet, as there is one thing to
    // choose, and the server is still not asked.
    Kies(true);
    ASSERT_NE(Blad(), nullptr);
    EXPECT_TRUE(Opties().contains(QStringLiteral("Geen klant")));
    EXPECT_TRUE(server.Verzoeken().empty());
    // The option is the sheet's first entry. It does call back, with id 0 and an empty name.
    Blad()->Kies(0);
    EXPECT_EQ(gekozenId, 0);
    EXPECT_EQ(gekozenNaam, QString());
    // cancelling the input or the sheet reports nothing
    invoerOk = false;
    // keer stays at the 1 of the choice above, so the cancelled input added no callback.
    Kies(true);
    EXPECT_EQ(Blad(), nullptr);
    EXPECT_EQ(keer, 1);
}

TEST_F(KiesKlant, NoHitsAndServerErrors)
{
    server.ZetEntiteiten(QStringLiteral("Klant"), {});
    invoer = QStringLiteral("xyz");
    Kies(false);
    // Entry 0 is the input dialog, entry 1 the message after it. value() gives an empty string
    // when the message is missing, so the check fails without a crash.
    EXPECT_EQ(dialogen.value(1), QStringLiteral("Geen klant gevonden."));
    EXPECT_EQ(Blad(), nullptr);
    Kies(true);
    ASSERT_NE(Blad(), nullptr);
    // Index -1 closes the sheet without a choice.
    Blad()->Kies(-1);
    EXPECT_EQ(keer, 0);
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Klant"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Database niet bereikbaar")));
    // Cleared so that entry 1 is once more the message that follows the input.
    dialogen.clear();
    Kies(false);
    ASSERT_EQ(dialogen.size(), 2);
    EXPECT_TRUE(dialogen[1].contains(QStringLiteral("Database niet bereikbaar"))) << dialogen[1].toStdString();
    EXPECT_EQ(keer, 0);
}

} // namespace
