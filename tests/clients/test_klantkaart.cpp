// The client card's frame: what each role sees and what is asked of the
// server, header and banner, the chosen tab, a new client and the card's
// own dialog.

#include "KlantenOmgeving.h"
#include "uFmxDossierFotos.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Drives the client card against a fake server and checks after each step which widgets show and
// which requests went out. A test builds the card with Maak, opens a client, and then reads the
// card's own widgets. Server answers are set with Waarde, Faal or ZetEntiteiten before the step
// that asks for them, because the card fetches while it opens or when ZetLetOp runs. Work that the
// card postpones is run with Verwerk before its result is checked.
class Kaart : public KaartTest {};

TEST_F(Kaart, WhatEachRoleSeesAndAsks)
{
    struct Geval {
        const char* rol;
        bool tabs, dossierKnoppen, notities, banner;
        int knoppenBreedte; // 80 + 90 + 120 + 100, each with 6 before it
    };
    const Geval gevallen[] = {
        {"admin", true, true, true, true, 414},
        {"beheer", true, true, true, true, 414},
        {"medewerker", true, true, true, true, 414},
        {"balie", false, false, true, true, 106},
        {"gast", false, false, false, false, 0}, // an unknown role holds no right
    };
    // Set once for all roles. The body is a JSON string with blanks around the text, while the
    // banner is expected to show it trimmed behind "LET OP: ".
    Waarde(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"), "\"  Loopt met krukken \"");
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.rol);
        Maak(QString::fromUtf8(g.rol));
        kaart->Open(5);
        EXPECT_EQ(kaart->FTabs->isVisible(), g.tabs);
        EXPECT_EQ(kaart->FKnopRiab->isVisible(), g.dossierKnoppen);
        EXPECT_EQ(kaart->FKnopIntake->isVisible(), g.dossierKnoppen);
        EXPECT_EQ(kaart->FKnopDocumenten->isVisible(), g.dossierKnoppen);
        EXPECT_EQ(kaart->FKnopNotities->isVisible(), g.notities);
        EXPECT_EQ(kaart->FLetOp->isVisible(), g.banner);
        // With all four buttons 80 + 90 + 120 + 100 = 390 plus 4 × 6 gives 414. With the notes
        // button alone it is 100 + 6 = 106.
        EXPECT_EQ(KvlBreedteVan(kaart->FKopKnoppen), g.knoppenBreedte);
        if (g.banner) {
            EXPECT_EQ(kaart->FLetOpTekst->text(), QStringLiteral("LET OP: Loopt met krukken"));
        }
        EXPECT_TRUE(kaart->FPaginas[0]->isVisible());
        EXPECT_EQ(kaart->edAchternaam->text(), QStringLiteral("Bakker"));
        // Hiding the tabs is not enough: a role without them must not send the requests behind
        // them either. The count stays 1 on each pass, so requests of earlier roles may not add
        // up.
        const size_t lijsten = g.tabs ? 1 : 0;
        EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("Behandeling")), lijsten);
        EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("Anamnese")), lijsten);
        EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("dossier/KlantHistorie")), lijsten);
        EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("klantdossier/Fotos")), lijsten);
        EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje")), g.banner ? 1u : 0u);
        // The card goes before the session it works with ends; the next pass starts with a new
        // card under another role.
        kaart.reset();
        TClientSession::Instance().Uitloggen();
    }
}

TEST_F(Kaart, HeaderAndBannerTextsAndHeights)
{
    Maak();
    EXPECT_EQ(kaart->KlantId(), 0);
    EXPECT_FALSE(kaart->Gewijzigd());
    Waarde(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"), "\"" + QByteArray(300, 'x') + "\"");
    Open(J(R"({"Geboortedatum":"1950-07-04","Diabetes":true,"SimmsClassificatie":3,"Tussenvoegsel":"de"})"));
    EXPECT_EQ(kaart->FKopNaam->text(), QStringLiteral("Sean de Bakker"));
    // Only birth date, diabetes, Simm's class and the infix are passed above; place and phone come
    // from the client that Open sets up.
    EXPECT_EQ(kaart->FKopSub->text(), U8("geb. 04-07-1950   ·   Epe   ·   06125   ·   Simm's 3   ·   diabetes"));
    // 300 characters at 120 to a line make 300 div 120 + 1 = 3 lines, so 3 × 18 + 18 = 72.
    EXPECT_EQ(KvlHoogteVan(kaart->FLetOp), 72);

    // Eleven short lines: here the line breaks count, not the length. The height stops at five
    // lines, 5 × 18 + 18 = 108.
    Waarde(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"), "\"1\\n2\\n3\\n4\\n5\\n6\\n7\\n8\\n9\\n10\\n11\"");
    kaart->ZetLetOp();
    EXPECT_EQ(KvlHoogteVan(kaart->FLetOp), 108);
    // The banner never fails: an error is an empty cheat sheet.
    Faal(QStringLiteral("GET"), QStringLiteral("klantbeheer/Spiekbriefje"), QStringLiteral("weg"));
    kaart->ZetLetOp();
    EXPECT_FALSE(kaart->FLetOp->isVisible());
    EXPECT_TRUE(meldingen.isEmpty());
}

TEST_F(Kaart, TheChosenTabSurvivesAnotherClient)
{
    Maak();
    Open();
    QTest::mouseClick(kaart->FTabs->Knoppen()[3], Qt::LeftButton);
    EXPECT_TRUE(kaart->FPaginas[3]->isVisible());
    EXPECT_FALSE(kaart->FPaginas[0]->isVisible());
    // Both clients must be on the server before Open(6) asks for the second one.
    server.ZetEntiteiten(QStringLiteral("Klant"),
                         {KlantJson(5, QStringLiteral("Sean"), QStringLiteral("Bakker")),
                          KlantJson(6, QStringLiteral("Ria"), QStringLiteral("Smit"))});
    kaart->Open(6);
    // Open keeps the chosen tab, whereas OpenNieuw goes back to the first.
    EXPECT_EQ(kaart->FTabs->Index(), 3);
    EXPECT_TRUE(kaart->FPaginas[3]->isVisible());
    EXPECT_EQ(kaart->FKopNaam->text(), QStringLiteral("Ria Smit"));
}

TEST_F(Kaart, ANewClientShowsOnlyItsPersonalData)
{
    Maak();
    Open();
    // Leaves the first tab, so that index 0 further on proves that OpenNieuw resets it.
    QTest::mouseClick(kaart->FTabs->Knoppen()[2], Qt::LeftButton);
    kaart->OpenNieuw();
    EXPECT_EQ(kaart->KlantId(), 0);
    EXPECT_EQ(kaart->FKopNaam->text(), QStringLiteral("Nieuwe klant"));
    EXPECT_EQ(kaart->FKopSub->text(), QStringLiteral("Vul de gegevens in en klik op Opslaan."));
    EXPECT_FALSE(kaart->FTabs->isVisible());
    EXPECT_FALSE(kaart->FKopKnoppen->isVisible());
    EXPECT_FALSE(kaart->FLetOp->isVisible());
    EXPECT_TRUE(kaart->FPaginas[0]->isVisible());
    EXPECT_FALSE(kaart->FPaginas[2]->isVisible());
    EXPECT_EQ(kaart->FTabs->Index(), 0);
    EXPECT_TRUE(kaart->chkHerinnering->isChecked());
    // The list must be emptied too, or a new client would show the treatments of the one opened
    // before.
    EXPECT_EQ(Titels(kaart->FBehLijst), QStringList());
    // No birth date until one is chosen; stepping starts in 1960.
    EXPECT_TRUE(kaart->dtGeboorte->Leeg());
    kaart->dtGeboorte->setFocus();
    QTest::keyClick(kaart->dtGeboorte, Qt::Key_Up);
    EXPECT_EQ(kaart->dtGeboorte->date(), QDate(1960, 1, 1));
    EXPECT_EQ(Aantal(QStringLiteral("GET"), QStringLiteral("Behandeling")), 0u);
}

TEST_F(Kaart, TheDialogClosesOnlyOnATrueOkAfterTheClick)
{
    Maak();
    Open();
    bool antwoord = false;
    int keer = 0;
    // The callback holds both locals by reference, so the test can change the answer between two
    // clicks on the same dialog.
    QWidget* inhoud = kaart->MaakDialoog(QStringLiteral("Eerste"), 440, 250, [&] {
        ++keer;
        return antwoord;
    });
    auto* veld = new QLineEdit(inhoud);
    KvlDock(veld, KvlUitlijn::Boven, {}, -1, 30);
    // The field is filled in after the dialog was shown; the first keys typed go into it.
    vorm.activateWindow();
    // Without an active window focusWidget() can be null, and the keys below would have no
    // receiver.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vorm));
    Verwerk();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ja"));
    EXPECT_EQ(veld->text(), QStringLiteral("ja"));
    EXPECT_EQ(keer, 0) << "no key pressed OK";
    // A QPointer becomes null when its widget is deleted, which lets the checks below tell a
    // closed dialog from a deleted one.
    QPointer<QWidget> eerste = kaart->Dialoog();
    ASSERT_TRUE(eerste);
    EXPECT_EQ(eerste->parentWidget(), &vorm);
    EXPECT_EQ(static_cast<TKvlVlak*>(eerste.data())->Vulling(), 0x66000000u);
    EXPECT_EQ(eerste->geometry(), vorm.rect());

    KlikDialoog(QStringLiteral("OK"));
    Verwerk();
    EXPECT_EQ(keer, 1);
    EXPECT_TRUE(kaart->DialoogOpen()) << "a false answer keeps the dialog and its input";

    antwoord = true;
    KlikDialoog(QStringLiteral("OK"));
    // Deleting the dialog inside its own button's click would pull the button away under the
    // running handler, so removal waits until Verwerk runs the events.
    EXPECT_TRUE(eerste) << "still there while the click is handled";
    Verwerk();
    EXPECT_FALSE(kaart->DialoogOpen());
    EXPECT_FALSE(eerste);

    // One at a time; Annuleren and Terug close at once.
    kaart->MaakDialoog(QStringLiteral("A"), 300, 200, [] { return true; });
    QPointer<QWidget> a = kaart->Dialoog();
    kaart->MaakDialoog(QStringLiteral("B"), 300, 200, [] { return true; });
    // The replaced dialog may still wait for its deletion; until then it has to be hidden.
    EXPECT_TRUE(a.isNull() || a->isHidden());
    EXPECT_NE(kaart->Dialoog(), a.data());
    KlikDialoog(QStringLiteral("Annuleren"));
    EXPECT_FALSE(kaart->DialoogOpen());
    kaart->MaakDialoog(QStringLiteral("C"), 300, 200, [] { return true; });
    // Terug tells whether it had a dialog to close: true here, false on the second call.
    EXPECT_TRUE(kaart->Terug());
    EXPECT_FALSE(kaart->DialoogOpen());
    EXPECT_FALSE(kaart->Terug());
    Verwerk();
    // Once the postponed deletions have run, no dimming layer of the closed dialogs may remain on
    // the form.
    EXPECT_EQ(vorm.findChildren<TKvlDimLaag*>().size(), 0);
}

} // namespace
