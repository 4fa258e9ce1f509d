// Terms acceptance after login, against the fake server: the texts as plain
// lines, accepting with version, name and position, refusing and closing,
// and the outcomes without a dialog.

#include "InlogOmgeving.h"
#include "uFmxVoorwaarden.h"

#include <QPlainTextEdit>

namespace {

// One status reply that fills the whole dialog. Versie ("v7") is the value the acceptance must
// send back; AvVersie and VwoVersie only appear in the headings above the two texts. Tests compare
// literal pieces of this reply, so a change here has to be repeated there.
const QByteArray kStatus =
    R"({"Nodig":true,"MagAkkoord":true,"Versie":"v7","Uitleg":"Lees en accepteer de nieuwe voorwaarden.",)"
    R"("AvTitel":"Algemene voorwaarden","AvVersie":"3.0","AvTekst":"# Artikel 1\n**Kravelin** levert.",)"
    R"("VwoTitel":"Verwerkersovereenkomst","VwoVersie":"2.1","VwoTekst":"## Doel\n- gegevens",)"
    R"("LaatsteAkkoord":"1-2-2025 door Piet"})";

// Adds the terms step to the login fixture. A test registers the status reply, logs in, and then
// either works in the dialog that opens or checks the login card when none does.
class Voorwaarden : public InlogTest {
protected:
    // Logs in with the terms still to be accepted.
    void LogIn()
    {
        // Must be registered before the click in KlikInloggen, because that click sends the
        // request.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                        TNepAntwoord::Json(200, TokenJson(true)));
        Typ(QStringLiteral("ans"), QStringLiteral("geheim-1"));
        KlikInloggen();
    }
    // Registers the status reply before logging in, since the login itself leads to the status
    // request. The result can be null when no dialog opened, so callers assert it before use.
    TKvlVenster* NaarVenster()
    {
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("voorwaarden/Status"), TNepAntwoord::Json(200, kStatus));
        LogIn();
        return Open(QStringLiteral("VoorwaardenVenster"));
    }
    // Finds the boxes through the dialog's card and copies the list into a vector. The pointers
    // stay owned by the dialog and are valid only as long as it exists.
    static std::vector<QCheckBox*> Vinken(TKvlVenster* v)
    {
        const auto lijst = v->Kaart()->findChildren<QCheckBox*>();
        return {lijst.begin(), lijst.end()};
    }
    const QString kGeweigerd =
        QStringLiteral("Niet ingelogd: de praktijk moet eerst akkoord gaan met de algemene voorwaarden.");
};

// Walks one dialog through four clicks on "Akkoord": one box missing, name too short, server
// error, success. The steps build on each other, because ticks and entries carry over from one to
// the next.
TEST_F(Voorwaarden, AkkoordStuurtVersieNaamEnFunctie)
{
    TKvlVenster* v = NaarVenster();
    ASSERT_TRUE(v);
    // The password was accepted, but the login does not count until the terms are.
    EXPECT_FALSE(Ingelogd());
    EXPECT_EQ(v->Titel()->text(), QStringLiteral("Algemene voorwaarden en verwerkersovereenkomst"));
    const QStringList teksten = Teksten(v);
    EXPECT_TRUE(teksten.contains(QStringLiteral("Lees en accepteer de nieuwe voorwaarden.")));
    EXPECT_TRUE(teksten.contains(QStringLiteral("Vorige keer: 1-2-2025 door Piet")));
    EXPECT_TRUE(teksten.contains(QStringLiteral("Algemene voorwaarden (versie 3.0)")));
    EXPECT_TRUE(teksten.contains(QStringLiteral("Verwerkersovereenkomst (versie 2.1)")));
    auto* av = Kind<QPlainTextEdit>(v, QStringLiteral("MemoAv"));
    ASSERT_TRUE(av);
    EXPECT_TRUE(av->isReadOnly());
    // A "#" heading becomes capitals and the ** marks disappear. The editor gives its lines back
    // joined by \n, whereas VoorwaardenAlsTekst produces \r\n.
    EXPECT_EQ(av->toPlainText(), QStringLiteral("ARTIKEL 1\nKravelin levert."));
    EXPECT_EQ(Kind<QPlainTextEdit>(v, QStringLiteral("MemoVwo"))->toPlainText(), QStringLiteral("Doel\n• gegevens"));
    auto* naam = Kind<QLineEdit>(v, QStringLiteral("EdNaam"));
    auto* functie = Kind<QLineEdit>(v, QStringLiteral("EdFunctie"));
    EXPECT_EQ(naam->text(), QStringLiteral("Ans de Vries"));
    EXPECT_EQ(functie->placeholderText(), QStringLiteral("bijv. eigenaar"));
    const auto vinken = Vinken(v);
    ASSERT_EQ(vinken.size(), 2u);
    // Consent has to be given by hand, so neither box may start ticked.
    EXPECT_FALSE(vinken[0]->isChecked());
    EXPECT_FALSE(vinken[1]->isChecked());

    // One box, then a name that is too short: messages, nothing sent.
    vinken[0]->setChecked(true);
    Klik(v, QStringLiteral("Akkoord"));
    EXPECT_EQ(meldingen.last(), QStringLiteral("Vink beide vakjes aan om akkoord te gaan."));
    // With both boxes ticked the next check gets its turn. " Jo " has four characters but only two
    // after trimming, which is too short for a full name.
    vinken[1]->setChecked(true);
    naam->setText(QStringLiteral(" Jo "));
    Klik(v, QStringLiteral("Akkoord"));
    EXPECT_EQ(meldingen.last(), QStringLiteral("Vul uw volledige naam in."));
    EXPECT_TRUE(Naar(QStringLiteral("voorwaarden/Akkoord")).empty());

    // The server cannot record it: the dialog and its entries stay.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("voorwaarden/Akkoord"),
                    TNepAntwoord::Fout(500, QStringLiteral("x"), QStringLiteral("Database weg")));
    // The spaces around both values are deliberate: the body checked further on must hold them
    // trimmed.
    naam->setText(QStringLiteral("  Ans de Vries "));
    functie->setText(QStringLiteral(" eigenaar "));
    Klik(v, QStringLiteral("Akkoord"));
    EXPECT_TRUE(meldingen.last().startsWith(QStringLiteral("Akkoord vastleggen is niet gelukt: ")));
    EXPECT_TRUE(meldingen.last().contains(QStringLiteral("Database weg")));
    // The same pointer proves that the dialog stayed open instead of being rebuilt, so naam,
    // functie and vinken can still be used below.
    EXPECT_EQ(Open(QStringLiteral("VoorwaardenVenster")), v);
    EXPECT_TRUE(vinken[1]->isChecked());
    EXPECT_FALSE(Ingelogd());

    server.Antwoord(QStringLiteral("POST"), QStringLiteral("voorwaarden/Akkoord"),
                    TNepAntwoord::Waarde("\"Bedankt, de bevestiging is gemaild.\""));
    Klik(v, QStringLiteral("Akkoord"));
    const auto akkoord = Naar(QStringLiteral("voorwaarden/Akkoord"));
    // The failed attempt was recorded too, so the accepted request is the second one, at index 1.
    // The two clicks stopped by the input checks sent nothing.
    ASSERT_EQ(akkoord.size(), 2u);
    // Compared byte for byte, so the order of the keys counts as well as the trimmed values.
    EXPECT_EQ(akkoord[1].Inhoud, QByteArray(R"({"Versie":"v7","Naam":"Ans de Vries","Functie":"eigenaar"})"));
    EXPECT_EQ(akkoord[1].Kop(QStringLiteral("Authorization")), QStringLiteral("Bearer tok-xyz"));
    EXPECT_EQ(meldingen.last(), QStringLiteral("Bedankt, de bevestiging is gemaild."));
    EXPECT_EQ(OpenAantal(), 0);
    EXPECT_TRUE(Ingelogd());
    EXPECT_FALSE(TClientSession::Instance().VoorwaardenNodig());
    // The failed attempt did not fetch the terms again.
    EXPECT_EQ(Naar(QStringLiteral("voorwaarden/Status")).size(), 1u);
}

struct TWeigerGeval {
    const char* Naam;
    bool MetEsc;
};

// Voorwaarden already derives from the test base class, so only the parameter interface is added.
// TestWithParam would bring in a second test base.
class VoorwaardenWeigeren : public Voorwaarden, public ::testing::WithParamInterface<TWeigerGeval> {};

TEST_P(VoorwaardenWeigeren, EindigtHetInloggen)
{
    TKvlVenster* v = NaarVenster();
    ASSERT_TRUE(v);
    if (GetParam().MetEsc) {
        // The key goes to whatever has the focus, as it does for a user; without a focused widget
        // there is no target for it.
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
    } else {
        Klik(v, QStringLiteral("Niet akkoord"));
    }
    EXPECT_EQ(OpenAantal(), 0);
    EXPECT_FALSE(Ingelogd());
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(login->Status()->text(), kGeweigerd);
    // The login had already produced a token, so refusing has to drop it again.
    EXPECT_TRUE(TClientSession::Instance().Token().isEmpty());
    EXPECT_TRUE(Naar(QStringLiteral("voorwaarden/Akkoord")).empty());

    // The next login asks again.
    LogIn();
    EXPECT_TRUE(Open(QStringLiteral("VoorwaardenVenster")));
    // One request from the refused login and one from the new one: the refusal is not remembered.
    EXPECT_EQ(Naar(QStringLiteral("voorwaarden/Status")).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Voorwaarden, VoorwaardenWeigeren,
                         ::testing::Values(TWeigerGeval{"NietAkkoord", false}, TWeigerGeval{"Esc", true}),
                         [](const auto& info) { return std::string(info.param.Naam); });

// Outcomes of the check that show no dialog.
struct TUitkomstGeval {
    // Becomes the last part of the test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* Naam;
    int Status;
    const char* Antwoord;
    const char* Melding;    // starts the message shown; empty: none
    bool Ingelogd;
    const char* StatusRegel; // starts the login card's line
};

class VoorwaardenUitkomst : public Voorwaarden, public ::testing::WithParamInterface<TUitkomstGeval> {};

TEST_P(VoorwaardenUitkomst, ZonderVenster)
{
    const TUitkomstGeval& g = GetParam();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("voorwaarden/Status"),
                    TNepAntwoord::Json(g.Status, QByteArray(g.Antwoord)));
    LogIn();
    EXPECT_EQ(OpenAantal(), 0);
    EXPECT_EQ(Ingelogd(), g.Ingelogd);
    const QString melding = QString::fromUtf8(g.Melding);
    // Every string starts with an empty one, so "no message" needs its own branch; startsWith
    // would pass whatever was shown.
    if (melding.isEmpty()) {
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
    } else {
        EXPECT_TRUE(!meldingen.isEmpty() && meldingen.last().startsWith(melding))
            << meldingen.join(u'|').toStdString();
    }
    const QString regel = QString::fromUtf8(g.StatusRegel);
    if (regel.isEmpty()) {
        EXPECT_TRUE(login->Status()->text().isEmpty()) << login->Status()->text().toStdString();
    } else {
        EXPECT_TRUE(login->Status()->text().startsWith(regel)) << login->Status()->text().toStdString();
    }
    // A token remains exactly when the login succeeded.
    EXPECT_EQ(TClientSession::Instance().Token().isEmpty(), !g.Ingelogd);
    if (g.Ingelogd) {
        EXPECT_FALSE(TClientSession::Instance().VoorwaardenNodig());
    }
}

// Only NietNodig lets the user in. MagNiet shows the server's own explanation and leaves the
// refusal line on the card, while both failed fetches put the same fetch error in the message and
// on the card.
INSTANTIATE_TEST_SUITE_P(
    Voorwaarden, VoorwaardenUitkomst,
    ::testing::Values(
        TUitkomstGeval{"NietNodig", 200, R"({"Nodig":false,"MagAkkoord":true})", "", true, ""},
        TUitkomstGeval{"MagNiet", 200, R"({"Nodig":true,"MagAkkoord":false,"Uitleg":"Alleen de eigenaar."})",
                       "Alleen de eigenaar.", false,
                       "Niet ingelogd: de praktijk moet eerst akkoord gaan met de algemene voorwaarden."},
        // Not a refusal: the line says the terms could not be fetched.
        TUitkomstGeval{"OphalenMislukt", 500, R"({"error":{"code":"x","message":"Storing"}})",
                       "De voorwaarden konden niet worden opgehaald: ", false,
                       "De voorwaarden konden niet worden opgehaald: "},
        TUitkomstGeval{"GeenAntwoord", 404, R"({"error":{"code":"NotFound","message":"weg"}})",
                       "De voorwaarden konden niet worden opgehaald: ", false,
                       "De voorwaarden konden niet worden opgehaald: "}),
    [](const auto& info) { return std::string(info.param.Naam); });

// Pairs of input and expected output. Output lines end in \r\n whichever of \r\n, \r or \n came
// in, and empty lines drop out, except for the one put before a "##" heading that follows other
// text. In the table case the |---| row disappears and the cells of a row are joined with a dash.
TEST(VoorwaardenTekst, MarkeringWordtPlatteTekst)
{
    const std::pair<const char*, const char*> gevallen[] = {
        {"# Artikel 1", "ARTIKEL 1"},
        {"Intro\n## Definities", "Intro\r\n\r\nDefinities"},
        {"## Definities\nTekst", "Definities\r\nTekst"}, // trimmed: no empty line on top
        {"Lijst\n  - eerste punt", "Lijst\r\n  • eerste punt"},
        {"### Klein\n> Citaat  ", "Klein\r\nCitaat"},
        {"Een **vet** woord", "Een vet woord"},
        {"Prijzen\n| Dienst | Prijs |\n|---|:--:|\n| Agenda | 10 |", "Prijzen\r\n  Dienst  -  Prijs\r\n  Agenda  -  10"},
        {"  - eerste punt", "• eerste punt"}, // the result is trimmed
        {"a\r\n\r\nb\rc\n\nd", "a\r\nb\r\nc\r\nd"},
        {"a\n   \nb", "a\r\n   \r\nb"}, // a line of blanks stays
        {"-geen punt", "-geen punt"},
    };
    // Streaming the input shows which pair failed, as all pairs run in one test.
    for (const auto& [in, uit] : gevallen)
        EXPECT_EQ(VoorwaardenAlsTekst(QString::fromUtf8(in)), QString::fromUtf8(uit)) << in;
}

} // namespace
