// The sheet after a check-out and the refund note, offscreen against the
// fake server: the options, what reaches the server and what the user reads.

#include "KassaOmgeving.h"
#include "KeuzeBladProef.h"
#include "uFmxKassaHulp.h"
#include "uKlok.h"
#include "uKvlPdf.h"

namespace {

// Drives the two functions that open sheets over the form, FmxNaAfrekenen and FmxZorgnota, with a
// fake server behind them. Each step puts a canned answer on the server, opens a sheet, picks an
// option by its index through Kies, and then looks at two records: the requests that Naar returns
// and the dialogs kept in dialogen. Canned answers, entities and both records are shared by the
// steps of one test, so an answer must be set before the option that needs it, and a record is
// cleared before a step that counts from zero.
class KassaDialogen : public KassaOmgeving {
protected:
    void SetUp() override
    {
        KassaOmgeving::SetUp();
        LogIn();
    }
    TKvlBlad* Blad() const { return OpenBlad(vorm); }
    // The leading :: is needed: inside the class this member hides the free function of the same
    // name, so the call with vorm would not compile.
    QStringList BladTeksten() const { return ::BladTeksten(vorm); }
    // Options count from 0. A failed ASSERT_TRUE leaves just this helper, before Verwerk, and the
    // calling test goes on, so later checks in it can fail as a consequence.
    void Kies(int i)
    {
        ASSERT_TRUE(KiesNummerInBlad(vorm, i));
        Verwerk();
    }
};

TEST_F(KassaDialogen, NaAfrekenenDrieOfVierKeuzes)
{
    // The 8 comes back as FactuurId in the mail request below. The last argument decides whether
    // the refund note is among the options: absent with false here, present with true further on.
    FmxNaAfrekenen(&vorm, 8, QStringLiteral("2024-0012"), 5, false);
    QStringList t = BladTeksten();
    EXPECT_TRUE(t.contains(QStringLiteral("Factuur 2024-0012 aangemaakt. Afdrukken of mailen?")));
    EXPECT_TRUE(t.contains(QStringLiteral("Factuur bekijken / afdrukken")));
    EXPECT_TRUE(t.contains(QStringLiteral("Mailen naar de klant")));
    EXPECT_TRUE(t.contains(QStringLiteral("Klaar")));
    EXPECT_FALSE(t.contains(QStringLiteral("Restitutienota (zorgverzekeraar)")));
    // mail: the server's text is shown
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/MailFactuur"),
                    TNepAntwoord::Waarde(R"("Verstuurd naar piet@example.nl")"));
    Kies(1);
    // The server answers with a JSON string, and the user must see its contents without the
    // quotes.
    EXPECT_EQ(Teksten(), QStringList{QStringLiteral("Verstuurd naar piet@example.nl")});
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/MailFactuur")).at(0).Json().value(
                  QStringLiteral("FactuurId")).toInt(),
              8);
    EXPECT_EQ(Blad(), nullptr) << "the sheet does not come back";

    // care: four options; the refund note opens its own choice
    FmxNaAfrekenen(&vorm, 8, QStringLiteral("2024-0012"), 5, true);
    EXPECT_TRUE(BladTeksten().contains(QStringLiteral("Restitutienota (zorgverzekeraar)")));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/ControleerZorgnota"), TNepAntwoord::Waarde(R"("")"));
    // Without a single trajectory stored, the choice sheet must still open.
    server.ZetEntiteiten(QStringLiteral("Zorgtraject"), {});
    Kies(2);
    EXPECT_TRUE(BladTeksten().contains(QStringLiteral("Zorgnota: voor welk zorgtraject?")));
    Kies(-1);

    // the PDF in the document overlay; a failure says where to go later
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/FactuurPdf"), TNepAntwoord::Waarde(R"("JVBERi0xLjQK")"));
    FmxNaAfrekenen(&vorm, 8, QStringLiteral("2024-0012"), 5, false);
    Kies(0);
    // The overlay is looked up as a child of the form. The lookup gives null when it did not open,
    // hence the ASSERT before its title is read.
    auto* pdf = vorm.findChild<TKvlPdfVenster*>();
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->FTitel->text(), QStringLiteral("Factuur 2024-0012"));
    pdf->SluitTik();
    // The mail step has already left a dialog; without clearing, the count of one below would not
    // hold.
    dialogen.clear();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/FactuurPdf"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Geen opmaak")));
    FmxNaAfrekenen(&vorm, 8, QStringLiteral("2024-0012"), 5, false);
    Kies(0);
    ASSERT_EQ(dialogen.size(), 1u);
    EXPECT_TRUE(dialogen[0].tekst.startsWith(QStringLiteral("Mislukt: ")));
    // Start and end are checked apart, which leaves the words between prefix and server text free
    // to change.
    EXPECT_TRUE(dialogen[0].tekst.endsWith(QStringLiteral("Geen opmaak\r\nAfdrukken of mailen kan ook later via Facturen.")));

    // no invoice id: nothing is asked
    server.WisVerzoeken();
    FmxNaAfrekenen(&vorm, 0, QString(), 5, false);
    Kies(1);
    EXPECT_TRUE(server.Verzoeken().empty());
}

TEST_F(KassaDialogen, Restitutienota)
{
    // Fixes today at 6 March 2024 until the test ends; the start date sent for a new trajectory is
    // compared with it.
    TVasteKlok klok(QDateTime(QDate(2024, 3, 6), QTime(11, 0)));
    // In a raw string \r\n stays an escape for the JSON reader. The two problems thus arrive on
    // separate lines, and the sheet must join them with "; ".
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/ControleerZorgnota"),
                    TNepAntwoord::Waarde(R"("Verwijzing ontbreekt\r\nAGB-code ontbreekt")"));
    // The trajectory refers to Klant(5), the same 5 that FmxZorgnota receives as its last
    // argument.
    server.ZetEntiteiten(QStringLiteral("Zorgtraject"),
                         Objecten(R"J([{"Id":3,"Nummer":"ZT-3","Naam":"Diabetes","StartDatum":"2026-01-05","Actief":true,
                                       "Klant@xdata.ref":"Klant(5)"}])J"));
    server.ZetEntiteiten(QStringLiteral("Klant"), Objecten(R"([{"Id":5,"Achternaam":"Jansen"}])"));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakRestitutieNota"),
                    TNepAntwoord::Json(200, R"({"ZorgtrajectId":4,"ZorgtrajectNummer":"ZT-4","Ontbreekt":"AGB-code"})"));
    FmxZorgnota(&vorm, 8, 5);
    const QStringList t = BladTeksten();
    EXPECT_TRUE(t.contains(QStringLiteral("Zorgnota: voor welk zorgtraject?\r\nNog niet compleet: Verwijzing ontbreekt; "
                                          "AGB-code ontbreekt")))
        << t.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Nieuw zorgtraject (eerste behandeling)")));
    // The new trajectory is option 0 and existing ones follow, so ZT-3 is option 1. Its stored
    // date 2026-01-05 is shown day first.
    EXPECT_TRUE(t.contains(QStringLiteral("ZT-3 - Diabetes (sinds 05-01-2026)")));

    // a new trajectory needs a name
    Antwoord(true, QStringLiteral("   "));
    Kies(0);
    // Two dialogs, in this order: the question for the name, then the refusal, because a name of
    // spaces counts as no name.
    ASSERT_EQ(dialogen.size(), 2u);
    EXPECT_EQ(dialogen[0].tekst, QStringLiteral("Nieuw zorgtraject"));
    EXPECT_EQ(dialogen[0].prompt, QStringLiteral("Naam (intern), bv. Behandeling kloven hiel"));
    EXPECT_EQ(dialogen[1].tekst, QStringLiteral("Vul een naam voor het zorgtraject in."));
    EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakRestitutieNota")).empty());

    dialogen.clear();
    // The refused name ended the choice, so the sheet is opened anew.
    FmxZorgnota(&vorm, 8, 5);
    Antwoord(true, QStringLiteral("Kloven hiel"));
    Kies(0);
    auto posts = Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakRestitutieNota"));
    ASSERT_EQ(posts.size(), 1u);
    const QJsonObject o = posts[0].Json();
    EXPECT_EQ(o.value(QStringLiteral("FactuurId")).toInt(), 8);
    // Id 0 asks the server for a new trajectory, which NieuwNaam and NieuwStart then describe.
    EXPECT_EQ(o.value(QStringLiteral("ZorgtrajectId")).toInt(), 0);
    EXPECT_EQ(o.value(QStringLiteral("NieuwNaam")).toString(), QStringLiteral("Kloven hiel"));
    EXPECT_TRUE(o.value(QStringLiteral("NieuwStart")).toString().startsWith(QStringLiteral("2024-03-06")));
    // ZT-4 and the missing AGB-code are taken from the server's answer to the POST, not from the
    // earlier check.
    EXPECT_EQ(dialogen.back().tekst,
              QStringLiteral("Restitutienota gemaakt (zorgtraject ZT-4). Met Factuur bekijken of Mailen gaat de nota naar "
                             "de klant.\r\n\r\nDeze gegevens ontbreken nog (de nota wordt na aanvullen opnieuw "
                             "opgebouwd):\r\nAGB-code"));

    // an existing trajectory; then a refusal
    FmxZorgnota(&vorm, 8, 5);
    Kies(1);
    posts = Naar(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakRestitutieNota"));
    // The requests were not wiped, so this list still holds the first POST and the new one is at
    // index 1.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].Json().value(QStringLiteral("ZorgtrajectId")).toInt(), 3);
    // Takes the place of the successful answer set for this same path at the start.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakRestitutieNota"),
                    TNepAntwoord::Fout(400, QStringLiteral("X"), QStringLiteral("Geen zorg op factuur")));
    FmxZorgnota(&vorm, 8, 5);
    Kies(1);
    EXPECT_TRUE(dialogen.back().tekst.startsWith(QStringLiteral("Zorgnota: ")));
    EXPECT_TRUE(dialogen.back().tekst.contains(QStringLiteral("Geen zorg op factuur")));

    // a failed check ends before the choice
    dialogen.clear();
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("facturen-svc/ControleerZorgnota"),
                    TNepAntwoord::Fout(500, QStringLiteral("X"), QStringLiteral("Stuk")));
    FmxZorgnota(&vorm, 8, 5);
    EXPECT_EQ(Blad(), nullptr);
    ASSERT_EQ(dialogen.size(), 1u);
    EXPECT_TRUE(dialogen[0].tekst.startsWith(QStringLiteral("Zorgnota: ")));
}

} // namespace
