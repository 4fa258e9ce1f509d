// The staff picker against the fake server, and button captions.
#include "KeuzeBladProef.h"
#include "NepServer.h"
#include "TestJson.h"
#include "TestOmgeving.h"
#include "Wachten.h"
#include "uClientSession.h"
#include "uFmxRooster.h"
#include "uKvlBouw.h"
#include "uKvlDock.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for each test, so the recorded dialogs and picks start empty. The
// members are destroyed only after TearDown, in reverse order, so the window goes before the
// server it was filled from.
class Rooster : public ::testing::Test {
protected:
    void SetUp() override
    {
        MaakSessieOp(server.BasisUrl(), map.path());
        // Messages are recorded and answered with true at once, so no dialog waits for a user. The
        // lambda holds this fixture's pointer; TearDown has to put the old hook back before the
        // fixture is gone.
        vorigeHaak = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            dialogen << d.tekst;
            return KvlDialoogAntwoord{true, {}};
        });
        vorm.resize(800, 600);
        TKvlDock::Van(&vorm);
        vorm.show();
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void TearDown() override
    {
        KvlZetDialoogHaak(vorigeHaak);
        TClientSession::Release();
        TClientSession::ZetOmgeving({});
    }
    // The open sheet's options, then a pick (or -1 to cancel).
    QStringList KiesEnKijk(bool metAlle, const QString& alle, int keuze)
    {
        // The pick itself arrives through this callback, in gekozen; the return value holds only
        // the sheet's texts.
        KvlKiesMedewerker(&vorm, metAlle, alle, [this](int id, const QString& naam) { gekozen.emplace_back(id, naam); });
        const QStringList opties = BladTeksten(vorm);
        // An empty result means that no pick could be made. The test without staff uses that to
        // tell that no sheet opened.
        if (!KiesNummerInBlad(vorm, keuze))
            return {};
        // Handles events still queued after the pick, so that their effects are in before the
        // caller checks gekozen.
        QApplication::processEvents();
        return opties;
    }

    TNepServer server;
    QTemporaryDir map;
    QWidget vorm;
    KvlDialoogHaak vorigeHaak;
    QStringList dialogen;
    // The id and name of each pick, in the order made; id 0 stands for the everyone entry.
    std::vector<std::pair<int, QString>> gekozen;
};

TEST_F(Rooster, PicksAnEmployeeOrEveryoneAndNothingOnCancel)
{
    // Two employees of one name: each pick answers its own id.
    server.ZetEntiteiten(QStringLiteral("Medewerker"), {J(R"({"Id":7,"Naam":"Anna","Actief":true})"),
                                                         J(R"({"Id":9,"Naam":"Anna","Actief":true})"),
                                                         J(R"({"Id":4,"Naam":"Bram","Actief":true})")});
    // The everyone entry takes index 0 and moves the staff up by one: index 2 is the second Anna,
    // id 9. Without that entry, index 0 is the first Anna, id 7.
    const QStringList opties = KiesEnKijk(true, QStringLiteral("Iedereen"), 2);
    EXPECT_TRUE(opties.contains(QStringLiteral("Welke medewerker?")));
    EXPECT_EQ(opties.count(QStringLiteral("Anna")), 2);
    EXPECT_TRUE(opties.contains(QStringLiteral("Iedereen")));
    KiesEnKijk(true, QStringLiteral("Iedereen"), 0);
    KiesEnKijk(false, QString(), 0);
    KiesEnKijk(false, QString(), -1);
    // Four calls, three picks: the cancelled one never reaches the callback.
    EXPECT_EQ(gekozen, (std::vector<std::pair<int, QString>>{
                           {9, QStringLiteral("Anna")}, {0, QStringLiteral("Iedereen")}, {7, QStringLiteral("Anna")}}));
    EXPECT_TRUE(dialogen.isEmpty());
    const auto v = server.Verzoeken();
    ASSERT_FALSE(v.empty());
    EXPECT_TRUE(v.back().Pad.endsWith(QStringLiteral("Medewerker")));
}

TEST_F(Rooster, NoStaffOrAFailedListShowsAMessageAndNoSheet)
{
    server.ZetEntiteiten(QStringLiteral("Medewerker"), {});
    EXPECT_TRUE(KiesEnKijk(false, QString(), 0).isEmpty());
    EXPECT_EQ(dialogen, QStringList{QStringLiteral("Er zijn geen actieve medewerkers.")});
    // With the everyone entry the sheet still opens with only that entry.
    KiesEnKijk(true, QStringLiteral("Maakt niet uit"), 0);
    // One pick in total: the refused call above added nothing, and the entry carries the caption
    // passed in.
    EXPECT_EQ(gekozen, (std::vector<std::pair<int, QString>>{{0, QStringLiteral("Maakt niet uit")}}));

    dialogen.clear();
    server.Route(QStringLiteral("GET"), QStringLiteral("Medewerker"), [](const TOpgenomenVerzoek&) {
        return TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Personeel onbereikbaar"));
    });
    // Unlike an empty list, a failed one opens no sheet even when the everyone entry is asked for.
    EXPECT_TRUE(KiesEnKijk(true, QStringLiteral("Iedereen"), 0).isEmpty());
    ASSERT_EQ(dialogen.size(), 1);
    EXPECT_TRUE(dialogen[0].contains(QStringLiteral("Personeel onbereikbaar"))) << dialogen[0].toStdString();
    EXPECT_EQ(gekozen.size(), 1u);
}

TEST(RoosterKnop, TextGoesOnTheButtonOrItsOwnCaptionOnly)
{
    QPushButton knop(QStringLiteral("Iedereen"));
    ZetKnopTekst(&knop, QStringLiteral("Anna"));
    EXPECT_EQ(knop.text(), QStringLiteral("Anna"));

    QWidget vlak;
    auto* kop = new TKvlLabel(&vlak);
    kop->setText(QStringLiteral("oud"));
    // Declared after its parent, so it is destroyed first and leaves the parent's child list; the
    // other way round the parent would delete an object on the stack. The label inside it is a
    // grandchild of vlak, which a recursive search would also find.
    QWidget binnen(&vlak);
    auto* dieper = new TKvlLabel(&binnen);
    dieper->setText(QStringLiteral("diep"));
    ZetKnopTekst(&vlak, QStringLiteral("nieuw"));
    EXPECT_EQ(kop->text(), QStringLiteral("nieuw"));
    EXPECT_EQ(dieper->text(), QStringLiteral("diep"));

    QWidget leeg;
    // With no label to write to, nothing is created; a null widget is accepted too.
    ZetKnopTekst(&leeg, QStringLiteral("x"));
    ZetKnopTekst(nullptr, QStringLiteral("x"));
    EXPECT_TRUE(leeg.findChildren<QWidget*>().isEmpty());
}

} // namespace
