// The support page against the fake server.

#include "LekkeLijn.h"
#include "ShellOmgeving.h"
#include "uFmxSupport.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {
// Fixture that puts the support page in a real, shown window and works it through its own memo and
// button. A test gives the server an answer, logs in if it needs to, and sends a text with Stuur.
// The outcome is then read from the result label, the messages shown (meldingen), the text left in
// the memo and the number of uploads that reached the server.
class SupportPagina : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        vorm.resize(900, 700);
        TKvlDock::Van(&vorm);
        pagina = std::make_unique<TFmxSupport>(nullptr, &vorm, &vorm);
        vorm.show();
        // The tests click with simulated mouse events, so the window has to be on screen first. A
        // failure here also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vorm));
    }
    void TearDown() override
    {
        // The page goes before the base class clears up, so it does not outlive what ShellTest set
        // up.
        pagina.reset();
        ShellTest::TearDown();
    }
    void Stuur(const QString& tekst)
    {
        // This replaces the whole text. To press again with the text that was left, a test clicks
        // the button itself.
        pagina->FMemo->setPlainText(tekst);
        QTest::mouseClick(pagina->FKnop, Qt::LeftButton);
    }
    void LogIn()
    {
        LoginAntwoord(QStringLiteral("admin"));
        // A failing ASSERT returns from LogIn only; the test then goes on without a session.
        ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("ans"), QStringLiteral("geheim-1")));
    }
    size_t Uploads() const
    {
        size_t n = 0;
        // Counts what the server received, not the presses, and compares the full path, so the
        // login request is not included.
        for (const auto& v : server.Verzoeken())
            n += v.Pad == TNepServer::Prefix() + QStringLiteral("/clientlog/Support");
        return n;
    }
    QWidget vorm;
    // Declared after vorm, so it is destroyed first; the page was given pointers to that window.
    std::unique_ptr<TFmxSupport> pagina;
};

// Naam becomes part of the test name, so it may hold only letters, digits and underscores.
// Antwoord is the server's body and Code the text the page must make of it.
struct TSupportGeval {
    const char* Naam;
    QByteArray Antwoord;
    QString Code;
};
class SupportCode : public SupportPagina, public ::testing::WithParamInterface<TSupportGeval> {};
}

TEST_F(SupportPagina, LegeOmschrijvingWordtGeweigerd)
{
    LogIn();
    // Blanks and a line break count as empty. The user is logged in, so the refusal can only be
    // about the text.
    Stuur(QStringLiteral("  \n "));
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Beschrijf eerst kort wat er misging.")});
    EXPECT_EQ(Uploads(), 0u);
    EXPECT_FALSE(pagina->Terug());
}

TEST_F(SupportPagina, UitgelogdBlijftDeTekstStaan)
{
    // There is no login before this, and the page must stop without sending while the typed text
    // stays for later.
    Stuur(QStringLiteral("Agenda bleef leeg"));
    const QString tekst = QStringLiteral("Versturen is niet gelukt: Log eerst in; daarna kunt u het logboek versturen.");
    EXPECT_EQ(pagina->FUitslag->text(), tekst);
    EXPECT_EQ(meldingen, QStringList{tekst});
    EXPECT_EQ(pagina->FMemo->toPlainText(), QStringLiteral("Agenda bleef leeg"));
    EXPECT_EQ(Uploads(), 0u);
}

TEST_P(SupportCode, CodeGetoondEnOmschrijvingGeleegd)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Support"),
                    TNepAntwoord::Json(200, GetParam().Antwoord));
    LogIn();
    Stuur(QStringLiteral("  Agenda bleef leeg  "));
    EXPECT_EQ(pagina->FUitslag->text(), QStringLiteral("Verstuurd. Uw code: ") + GetParam().Code);
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("Het logboek is verstuurd.\r\n\r\nGeef deze code door aan support: ") +
                                     GetParam().Code});
    // Clearing the memo is kept for success; the failing cases in the other tests check that the
    // text is still there.
    EXPECT_TRUE(pagina->FMemo->toPlainText().isEmpty());
    ASSERT_EQ(Uploads(), 1u);
    for (const auto& v : server.Verzoeken()) {
        // The list also holds the login, so the upload is picked out by its path. Its description
        // arrives without the blanks around it.
        if (v.Pad.endsWith(QStringLiteral("/clientlog/Support"))) {
            EXPECT_EQ(v.Json().value(u"Omschrijving").toString(), QStringLiteral("Agenda bleef leeg"));
        }
    }
}

// The second case is a 200 without a value: the upload still counts as sent, and the page shows
// "(onbekend)" in place of a code.
INSTANTIATE_TEST_SUITE_P(Antwoorden, SupportCode,
                         ::testing::Values(TSupportGeval{"MetCode", R"({"value":"SUP-4711"})", QStringLiteral("SUP-4711")},
                                           TSupportGeval{"ZonderValue", R"({"iets":1})", QStringLiteral("(onbekend)")}),
                         [](const auto& info) { return std::string(info.param.Naam); });

TEST_F(SupportPagina, ServerfoutLaatDeOmschrijvingStaan)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Support"),
                    TNepAntwoord::Fout(500, QStringLiteral("x"), QStringLiteral("Opslag vol")));
    LogIn();
    Stuur(QStringLiteral("Kassa hing"));
    EXPECT_TRUE(pagina->FUitslag->text().startsWith(QStringLiteral("Versturen is niet gelukt: ")));
    EXPECT_TRUE(pagina->FUitslag->text().contains(QStringLiteral("Opslag vol"))) << pagina->FUitslag->text().toStdString();
    // A refusal by the server keeps the description, so the user can try again without retyping.
    EXPECT_EQ(pagina->FMemo->toPlainText(), QStringLiteral("Kassa hing"));
}

// The upload's answer lost: whether support has the log is not known, so
// the user is told so, the description stays, and the next press sends it
// again only when the user says yes.
TEST_F(SupportPagina, ALostAnswerIsToldAsUnknownAndTheNextPressAsksFirst)
{
    const QString onbekend = QStringLiteral(
        "Versturen is niet gelukt: De verbinding viel weg voordat de server antwoordde; mogelijk is het logboek toch "
        "aangekomen. Kijk dat na voordat u het opnieuw probeert.");
    const QString vraag = QStringLiteral("Het logboek is misschien al verstuurd. Toch nog een keer versturen?");
    const QString verstuurd = QStringLiteral("Het logboek is verstuurd.\r\n\r\nGeef deze code door aan support: SUP-9");
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("clientlog/Support"), TNepAntwoord::Waarde(R"("SUP-9")"));
    // This line sits between client and server and can lose an answer. The session must be pointed
    // at its address before LogIn, so that the later requests pass through it.
    TLekkeLijn lijn(server);
    MaakSessieOp(lijn.BasisUrl(), thuis.path());
    LogIn();
    const struct {
        const char* Naam;
        TLek Lek;
        // How many uploads the server saw while the client got no answer. The client cannot tell 1
        // from 0, so the user gets the same text in the three cases.
        size_t Aangekomen;
    } gevallen[] = {{"reset before the answer", TLek::ResetVoorAntwoord, 1},
                    {"reset after the status line", TLek::ResetNaStatusregel, 1},
                    {"never arrived", TLek::NietDoorgegeven, 0}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        // A new page for each case, so that no doubt about an earlier upload carries over.
        pagina = std::make_unique<TFmxSupport>(nullptr, &vorm, &vorm);
        // Also removes the requests of the previous case, so Uploads starts from 0.
        server.WisVerzoeken();
        meldingen.clear();
        lijn.Verlies(QStringLiteral("POST"), QStringLiteral("clientlog/Support"), g.Lek);
        Stuur(QStringLiteral("Kassa hing"));
        EXPECT_EQ(Uploads(), g.Aangekomen);
        // The message stands alone: the first press is not preceded by a question.
        EXPECT_EQ(meldingen, QStringList{onbekend});
        EXPECT_EQ(pagina->FUitslag->text(), onbekend);
        EXPECT_EQ(pagina->FMemo->toPlainText(), QStringLiteral("Kassa hing"));

        // Asked, and no: nothing goes out.
        ja = false;
        meldingen.clear();
        // A bare click, so the memo keeps the text left by the lost upload.
        QTest::mouseClick(pagina->FKnop, Qt::LeftButton);
        EXPECT_EQ(meldingen, QStringList{vraag});
        EXPECT_EQ(Uploads(), g.Aangekomen);
        EXPECT_EQ(pagina->FMemo->toPlainText(), QStringLiteral("Kassa hing"));

        // Asked again, and yes: sent once more.
        ja = true;
        meldingen.clear();
        QTest::mouseClick(pagina->FKnop, Qt::LeftButton);
        // The order matters: first the question, then the confirmation. The loss set above does
        // not hit this second upload.
        EXPECT_EQ(meldingen, (QStringList{vraag, verstuurd}));
        // After a reset the server now has 1 + 1 = 2 copies; when the first did not arrive it has
        // 0 + 1 = 1.
        EXPECT_EQ(Uploads(), g.Aangekomen + 1);
        EXPECT_EQ(pagina->FUitslag->text(), QStringLiteral("Verstuurd. Uw code: SUP-9"));
        EXPECT_TRUE(pagina->FMemo->toPlainText().isEmpty());

        // Once it went through, the next upload is not asked about.
        meldingen.clear();
        Stuur(QStringLiteral("Agenda traag"));
        // The list holds the confirmation alone, so the success has cleared the doubt.
        EXPECT_EQ(meldingen, QStringList{QStringLiteral("Het logboek is verstuurd.\r\n\r\nGeef deze code door aan "
                                                        "support: SUP-9")});
        EXPECT_EQ(Uploads(), g.Aangekomen + 2);
    }
}
