// Pictures of the bank and price-calculation screens and their dialogs on
// the sample practice, to look at by hand.

#include "ProefAfdruk.h"
#include "uFmxBank.h"
#include "uFmxPrijsberekening.h"
#include "uKvlVenster.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Clicks the first visible button whose caption equals tekst exactly. findChildren also returns
// hidden buttons, such as those on a tab that is not showing, hence the isVisible check. With no
// match it does nothing, so a changed caption gives a picture without the dialog and not a
// failure.
void Druk(QWidget& vorm, const QString& tekst)
{
    for (auto* k : vorm.findChildren<QPushButton*>())
        if (k->text() == tekst && k->isVisible()) {
            k->click();
            return;
        }
}

// Closes the open dialog through its cancel button, then runs the event loop for 30 ms so that
// pending events are handled before the next step.
void Sluit(QWidget& vorm)
{
    Druk(vorm, QStringLiteral("Annuleren"));
    QTest::qWait(30);
}

// Not a check: run with --gtest_also_run_disabled_tests and KRAVELIN_AFDRUK
// set to a folder to get pictures of the screens on the sample practice.
// The screen gets the room beside the side menu.
TEST(BankAfdruk, DISABLED_SampleScreens)
{
    const TProefAfdruk afdruk(ProefBoekhouding);
    ASSERT_FALSE(afdruk.Map.isEmpty());
    // Answers dialogs without a user: the first field is true for an Invoer dialog and false for
    // other kinds, and the text is 30 in both cases.
    const KvlDialoogHaak vorige = KvlZetDialoogHaak([](const KvlDialoog& d) {
        return KvlDialoogAntwoord{d.soort == KvlDialoog::Soort::Invoer, QStringLiteral("30")};
    });
    {
        // The window is declared before the screen, so the screen is destroyed first, while the
        // window it points to still exists. The block also ends this pair before the second window
        // is made.
        QWidget vorm;
        vorm.resize(1150, 860);
        TKvlDock::Van(&vorm);
        TFmxBank scherm(nullptr, &vorm, &vorm);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        scherm.Laad();
        scherm.CbStatus()->setCurrentIndex(0);
        scherm.GKop()->Kies(5);
        afdruk.Bewaar(vorm, QStringLiteral("bank"));
        Druk(vorm, QStringLiteral("Rekening koppelen..."));
        afdruk.Bewaar(vorm, QStringLiteral("bank-koppelen"));
        Sluit(vorm);
        scherm.CbStatus()->setCurrentIndex(1);
        // The supplier's combined payment of 100.
        for (int id = 1; id < 60; ++id) {
            // The id of the wanted payment is not fixed here, so ids 1 to 59 are tried in turn.
            // Comparing GekozenId with id skips numbers that could not be selected, and then
            // column 3 must contain the invoice reference.
            scherm.GTrans()->Kies(id);
            if (scherm.GTrans()->GekozenId() == id
                && scherm.GTrans()->Model()->Waarden(scherm.GTrans()->ProxyRijVan(id)).value(3).contains(u"I-2026-44"))
                break;
        }
        scherm.GTrans()->OnOpen(scherm.GTrans()->GekozenId());
        afdruk.Bewaar(vorm, QStringLiteral("bank-verdeling"));
        Sluit(vorm);
        Druk(vorm, QStringLiteral("Nu ophalen"));
        QTest::qWait(300);
        afdruk.Bewaar(vorm, QStringLiteral("bank-ophalen"));
        // Waits while the screen reports that it is still fetching, at most 100 rounds of 100 ms
        // or about ten seconds, before the block destroys the screen.
        for (int i = 0; i < 100 && scherm.Ophalen(); ++i)
            QTest::qWait(100);
    }
    {
        QWidget vorm;
        vorm.resize(1150, 860);
        TKvlDock::Van(&vorm);
        TFmxPrijsberekening scherm(nullptr, &vorm, &vorm);
        vorm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
        scherm.Laad();
        afdruk.Bewaar(vorm, QStringLiteral("prijs-uitgang"));
        scherm.Tabs()->setCurrentIndex(1);
        afdruk.Bewaar(vorm, QStringLiteral("prijs-middelen"));
        Druk(vorm, QStringLiteral("Nieuw bedrijfsmiddel"));
        afdruk.Bewaar(vorm, QStringLiteral("prijs-middel"));
        Sluit(vorm);
        scherm.Tabs()->setCurrentIndex(2);
        scherm.GridBeh()->Kies(1);
        QTest::qWait(30);
        afdruk.Bewaar(vorm, QStringLiteral("prijs-behandelingen"));
        Druk(vorm, QStringLiteral("Toevoegen..."));
        afdruk.Bewaar(vorm, QStringLiteral("prijs-materiaal"));
        Sluit(vorm);
        scherm.Tabs()->setCurrentIndex(3);
        scherm.GridArt()->Kies(501);
        afdruk.Bewaar(vorm, QStringLiteral("prijs-artikelen"));
        Druk(vorm, QStringLiteral("Wijzigen..."));
        afdruk.Bewaar(vorm, QStringLiteral("prijs-artikel"));
        Sluit(vorm);
    }
    // Puts the earlier hook back, so that later tests in the same process do not get these fixed
    // answers.
    KvlZetDialoogHaak(vorige);
}

} // namespace
