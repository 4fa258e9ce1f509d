// The ZorgMail mailbox against the fake server, and its reply rules.

#include "KassaOmgeving.h"
#include "../support/Wachten.h"
#include "KeuzeBladProef.h"
#include "KopMaat.h"
#include "uFmxZorgMail.h"
#include "uKvlPdf.h"
#include "uLogboek.h"
#include "uKvlVenster.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <mutex>

// Checks the reply helpers on plain strings, then drives the ZorgMail screen against a fake server
// whose routes the fixture registers. A test loads the screen, opens a message by its id and
// presses buttons, then compares the recorded requests, the dialog texts and the grid rows.
// Answers for a dialog are queued before the step that opens it, and the request log is cleared
// before a count that must not include earlier traffic. The last tests lose server answers on
// purpose, to see that nothing is filed or sent twice unasked.
TEST(ZmAntwoord, OnderwerpEnCitaat)
{
    struct Geval { const char* in; const char* uit; };
    // A subject counts as a reply when "re:" comes first, whatever its case and after leading
    // spaces; it then stays exactly as it was, spaces included. "Re Verwijzing" has no colon, so
    // it still gets the prefix, and an empty subject becomes "Re: ".
    const Geval gevallen[] = {
        {"Verwijzing", "Re: Verwijzing"}, {"RE: Verwijzing", "RE: Verwijzing"}, {"  re:x", "  re:x"},
        {"Re Verwijzing", "Re: Re Verwijzing"}, {"", "Re: "},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(ZmAntwoordOnderwerp(QString::fromLatin1(g.in)), QString::fromLatin1(g.uit)) << g.in;
    // The two empty lines leave room above the quote. The body ends in a line break, so splitting
    // it gives three parts, and the empty last one is quoted as well: that is the closing "> "
    // line.
    EXPECT_EQ(ZmAntwoordTekst(QStringLiteral("podo@zorgmail.nl"), QDateTime(QDate(2025, 1, 6), QTime(9, 5)),
                              QStringLiteral("Beste,\r\nZie bijlage.\r\n")),
              QStringLiteral("\r\n\r\n----- podo@zorgmail.nl schreef op 06-01-2025 09:05:\r\n"
                             "> Beste,\r\n> Zie bijlage.\r\n> \r\n"));
    // a message without a date (the server's zero date) is quoted without one
    for (const QDateTime& geen : {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QDateTime()})
        EXPECT_EQ(ZmAntwoordTekst(QStringLiteral("podo@zorgmail.nl"), geen, QStringLiteral("Ok")),
                  QStringLiteral("\r\n\r\n----- podo@zorgmail.nl schreef:\r\n> Ok\r\n"));
}

namespace {
// Builds one message in the server's field names. Sender, address, body, date and Status are
// fixed, which is why the tests can expect 06-01-2025 09:05 and the same quoted text for each
// message; the arguments are what the status column, the buttons and the client column depend on.
QJsonObject Bericht(int id, const char* richting, const char* onderwerp, bool gelezen, const char* plan,
                    int klantId = 0, const char* klant = "", const char* fout = "", int bijlagen = 0)
{
    return QJsonObject{{QStringLiteral("Id"), id},
                       {QStringLiteral("Richting"), QString::fromLatin1(richting)},
                       {QStringLiteral("Van"), QStringLiteral("podo@zorgmail.nl")},
                       {QStringLiteral("Aan"), QStringLiteral("praktijk@zorgmail.nl")},
                       {QStringLiteral("Onderwerp"), QString::fromLatin1(onderwerp)},
                       {QStringLiteral("Tekst"), QStringLiteral("Beste collega,\r\nZie bijlage.")},
                       {QStringLiteral("Datum"), QStringLiteral("2025-01-06T09:05:00")},
                       {QStringLiteral("Gelezen"), gelezen},
                       {QStringLiteral("KlantId"), klantId},
                       {QStringLiteral("KlantNaam"), QString::fromLatin1(klant)},
                       {QStringLiteral("Status"), QStringLiteral("ontvangen")},
                       {QStringLiteral("Fout"), QString::fromLatin1(fout)},
                       {QStringLiteral("AantalBijlagen"), bijlagen},
                       {QStringLiteral("PlanStatus"), QString::fromLatin1(plan)}};
}
// Wraps a list, number or text in the {"value": ...} envelope. The folder, the attachments and the
// action answers come this way, while Status and a single message are sent bare through Object.
TNepAntwoord Waarde(const QJsonValue& v)
{
    return TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("value"), v}}).toJson(QJsonDocument::Compact));
}
// Sends the object itself as the body, without the value envelope; a handler that used Waarde here
// would put the fields one level too deep.
TNepAntwoord Object(const QJsonObject& o)
{
    return TNepAntwoord::Json(200, QJsonDocument(o).toJson(QJsonDocument::Compact));
}
// Gives the first parameter with this name. A missing parameter gives a null QString, which Qt
// compares equal to an empty one, so a test on QString() accepts both "not sent" and "sent empty".
QString QueryWaarde(const TOpgenomenVerzoek& v, const QString& naam)
{
    for (const auto& [k, w] : v.Query)
        if (k == naam)
            return w;
    return {};
}
} // namespace

// Puts the mailbox screen on top of the shared environment, with five messages and default answers
// for the read requests. A test that needs another answer registers the same path again before its
// own call.
class ZorgMail : public KassaOmgeving {
protected:
    void SetUp() override
    {
        KassaOmgeving::SetUp();
        LogIn();
        // One message per case: 1 is unread, has a proposed plan, a client and two attachments; 2
        // has a processed plan; 3 failed with a reason; 4 has neither subject nor plan status; 5
        // is the one sent message. The first four therefore form grid rows 0 to 3 of the incoming
        // folder.
        lijst = {Bericht(1, "in", "Verwijzing Bos", false, "voorstel", 41, "Jan Bos", "", 2),
                 Bericht(2, "in", "Behandelplan Smit", true, "verwerkt"),
                 Bericht(3, "in", "Vraag", true, "fout", 0, "", "Niet te lezen"),
                 Bericht(4, "in", "", true, ""),
                 Bericht(5, "uit", "Re: Vraag", true, "")};
        // The status says that a key is set but does not carry the key itself; the settings test
        // relies on this when it expects an empty key field.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("zorgmail/Status"),
                        Object(QJsonObject{{QStringLiteral("Ingesteld"), true},
                                           {QStringLiteral("LaatsteOphaal"), QStringLiteral("06-01-2025 09:10")},
                                           {QStringLiteral("SleutelIngesteld"), true},
                                           {QStringLiteral("Klantnummer"), QStringLiteral("K-17")},
                                           {QStringLiteral("Adres"), QStringLiteral("praktijk@zorgmail.nl")}}));
        // The handler reads lijst at each request instead of copying it, so it answers with what
        // the fixture holds at that moment.
        server.Route(QStringLiteral("GET"), QStringLiteral("zorgmail/Berichten"), [this](const TOpgenomenVerzoek& v) {
            QJsonArray a;
            const QString map = QueryWaarde(v, QStringLiteral("Map"));
            // The folder may arrive bare or between quotes. For 'in' with its quotes the size is
            // 4, so mid(1, 2) gives in; the second comparison takes the bare form.
            for (const QJsonObject& b : lijst)
                if (b.value(u"Richting").toString() == map.mid(1, map.size() - 2) ||
                    b.value(u"Richting").toString() == map)
                    a.append(b);
            return Waarde(a);
        });
        // Looks the message up by id in the same list that fills the folder, so the grid and the
        // opened message agree. An unknown id gives a 404 instead of an empty object.
        server.Route(QStringLiteral("GET"), QStringLiteral("zorgmail/Bericht"), [this](const TOpgenomenVerzoek& v) {
            const int id = QueryWaarde(v, QStringLiteral("Id")).toInt();
            for (const QJsonObject& b : lijst)
                if (b.value(u"Id").toInt() == id)
                    return Object(b);
            return TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("Niet gevonden"));
        });
        // The same two attachments come back for whichever message is asked. Their order matters:
        // BijlageTik takes the position, so 0 is plan.pdf with id 71 and 1 is brief.html with id
        // 72.
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("zorgmail/Bijlagen"),
                        Waarde(QJsonArray{QJsonObject{{QStringLiteral("Id"), 71},
                                                      {QStringLiteral("Bestandsnaam"), QStringLiteral("plan.pdf")},
                                                      {QStringLiteral("Grootte"), 1536}},
                                          QJsonObject{{QStringLiteral("Id"), 72},
                                                      {QStringLiteral("Bestandsnaam"), QStringLiteral("brief.html")},
                                                      {QStringLiteral("Grootte"), 900}}}));
        // The screen is made after the routes, so that a request it sends finds an answer. It must
        // not load by itself here: the first test counts exactly one status request after its own
        // Laad, without clearing the log.
        scherm = new TFmxZorgMail(nullptr, &vorm, ouder);
        Verwerk();
    }
    void TearDown() override
    {
        // The screen was built on vorm and ouder from the base fixture, so it goes before the base
        // cleans up.
        delete scherm;
        KassaOmgeving::TearDown();
    }
    // Lists the button texts of the detail pane in the order findChildren meets them. The tests
    // compare whole lists, so a button that moves fails them just as a missing one does.
    QStringList Knoppen() const
    {
        QStringList uit;
        for (TKvlKnopVlak* k : scherm->FLD->Detail()->findChildren<TKvlKnopVlak*>())
            uit << k->Tekst();
        return uit;
    }
    // Finds a button of the detail pane by its exact text, or gives nullptr. Call it again for
    // each press instead of keeping the pointer, because the pane changes with the message and a
    // button's text can change after an action.
    TKvlKnopVlak* KnopVlak(const QString& s) const
    {
        for (TKvlKnopVlak* k : scherm->FLD->Detail()->findChildren<TKvlKnopVlak*>())
            if (k->Tekst() == s)
                return k;
        return nullptr;
    }
    QString Info() const { return scherm->FGrid->InfoLabel()->text(); }
    // The fake server's mailbox. No action route writes to it, so a change that shows in the grid
    // after linking a client comes from the screen itself.
    std::vector<QJsonObject> lijst;
    TFmxZorgMail* scherm = nullptr;
};

// One load must cost one status request and one folder request; the search after it works on the
// rows already held.
TEST_F(ZorgMail, LoadAsksStatusAndFolderAndFiltersInTheClient)
{
    scherm->Laad();
    const auto st = Naar(QStringLiteral("GET"), QStringLiteral("zorgmail/Status"));
    const auto ber = Naar(QStringLiteral("GET"), QStringLiteral("zorgmail/Berichten"));
    ASSERT_EQ(st.size(), 1u);
    ASSERT_EQ(ber.size(), 1u);
    EXPECT_EQ(QueryWaarde(ber[0], QStringLiteral("Zoek")), QString());
    const auto rijen = Rijen(scherm->FGrid);
    ASSERT_EQ(rijen.size(), 4u);
    // The columns are date, sender, subject, client, number of attachments and status. Message 1
    // has a proposed plan too, but being unread wins and the status reads Nieuw.
    EXPECT_EQ(rijen[0], (QStringList{QStringLiteral("06-01-2025 09:05"), QStringLiteral("podo@zorgmail.nl"),
                                     QStringLiteral("Verwijzing Bos"), QStringLiteral("Jan Bos"), QStringLiteral("2"),
                                     QStringLiteral("Nieuw")}));
    QStringList status;
    for (const auto& r : rijen)
        status << r[5];
    // Where each text comes from: unread gives Nieuw, a processed plan gives Plan verwerkt, a
    // failed one shows its reason after "Fout: ", and without a plan status the server's own
    // Status is shown as it came.
    EXPECT_EQ(status, (QStringList{QStringLiteral("Nieuw"), QStringLiteral("Plan verwerkt"),
                                   QStringLiteral("Fout: Niet te lezen"), QStringLiteral("ontvangen")}));
    EXPECT_EQ(rijen[3][2], QStringLiteral("(geen onderwerp)"));
    EXPECT_EQ(Info(), QStringLiteral("4 bericht(en). Dubbelklik (of Enter) om een bericht te openen.  Laatst opgehaald: "
                                     "06-01-2025 09:10 (dat gaat elke 10 minuten vanzelf)."));
    // Cleared before the typing, so that the check at the end covers both searches.
    server.WisVerzoeken();
    // The subject is "Behandelplan Smit"; the capitals show that the filter ignores case.
    QTest::keyClicks(scherm->FZoek, QStringLiteral("SMIT"));
    EXPECT_EQ(Rijen(scherm->FGrid).size(), 1u);
    // Twelve characters is just "1 bericht(en", which leaves the fixed hint and the last fetch
    // time out of the comparison.
    EXPECT_EQ(Info().left(12), QStringLiteral("1 bericht(en"));
    // The keys are added to what is already in the field, so the filter is now SMITxyz and matches
    // no row.
    QTest::keyClicks(scherm->FZoek, QStringLiteral("xyz"));
    EXPECT_TRUE(Rijen(scherm->FGrid).empty());
    EXPECT_EQ(Info(), QStringLiteral("Geen berichten."));
    EXPECT_TRUE(server.Verzoeken().empty()) << "searching stays in the client";
}

// Unread rows are bold, and bold text is wider than the normal font, so a column measured with the
// normal font could cut the date off. The test measures with the font the cell really uses.
TEST_F(ZorgMail, AnUnreadMessagesBoldDateShowsWhole)
{
    scherm->Laad();
    TKvlGrid* g = scherm->FGrid;
    EXPECT_EQ(AfgekapteKoppen(g), QStringList());
    // Goes from the message to its place in the sorted and filtered view. The date text is
    // asserted first, so that the font and width below surely belong to the date column.
    const QModelIndex cel = g->Proxy()->index(g->ProxyRijVan(1), g->Off());
    ASSERT_EQ(cel.data().toString(), QStringLiteral("06-01-2025 09:05"));
    const QFont letter = cel.data(Qt::FontRole).value<QFont>();
    ASSERT_TRUE(letter.bold()) << "unread";
    // The widest date and time there is, with the cell's margins.
    EXPECT_LE(QFontMetrics(letter).horizontalAdvance(QStringLiteral("28-08-2028 08:08")) + 8,
              g->Grid()->columnWidth(cel.column()));
}

// Opens each of the five messages in turn and checks which buttons its plan status gives. For the
// incoming ones it then presses the reading button and checks what is sent.
TEST_F(ZorgMail, ButtonsAndReadingPerPlanStatus)
{
    scherm->Laad();
    // lees is the text of the button that starts the reading, or nullptr when the message has
    // none, as for the sent one. opnieuw is the flag that press must send: false for a proposed or
    // processed plan, true after a failure or when there is no plan status yet.
    struct Geval { int id; QStringList knoppen; const char* lees; bool opnieuw; };
    const Geval gevallen[] = {
        {1, {QStringLiteral("Behandelplan verwerken"), QStringLiteral("Beantwoorden"), QStringLiteral("Andere klant koppelen")},
         "Behandelplan verwerken", false},
        {2, {QStringLiteral("Beantwoorden"), QStringLiteral("Behandelplan opnieuw bekijken"), QStringLiteral("Aan klant koppelen")},
         "Behandelplan opnieuw bekijken", false},
        {3, {QStringLiteral("Beantwoorden"), QStringLiteral("Als behandelplan verwerken"), QStringLiteral("Aan klant koppelen")},
         "Als behandelplan verwerken", true},
        {4, {QStringLiteral("Beantwoorden"), QStringLiteral("Als behandelplan verwerken"), QStringLiteral("Aan klant koppelen")},
         "Als behandelplan verwerken", true},
        {5, {QStringLiteral("Aan klant koppelen")}, nullptr, false},
    };
    // The value is a string that holds JSON, here an empty list, and not a JSON list itself. With
    // nothing in it the reading ends in a dialog, which the loop below waits for.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/LeesBehandelplan"),
                    TNepAntwoord::Json(200, R"({"value":"[]"})"));
    for (const Geval& g : gevallen) {
        scherm->OpenBericht(g.id);
        EXPECT_TRUE(scherm->FLD->DetailOpen());
        EXPECT_EQ(Knoppen(), g.knoppen) << g.id;
        if (!g.lees)
            continue;
        // Both logs are emptied for each message; otherwise an earlier dialog would end the wait
        // at once and the count of one request would fail from the second message on.
        server.WisVerzoeken();
        dialogen.clear();
        QTest::mouseClick(KnopVlak(QString::fromLatin1(g.lees)), Qt::LeftButton);
        // The answer may come after the click has returned, so the test waits for the dialog
        // instead of checking straight away.
        KvlWachtTot([&] { return !dialogen.empty(); });
        const auto v = Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/LeesBehandelplan"));
        ASSERT_EQ(v.size(), 1u) << g.id;
        // Compares the raw bytes, so the order of the fields and the absence of spaces count too.
        // For message 3 the body is {"BerichtId":3,"Opnieuw":true}.
        EXPECT_EQ(v[0].Inhoud, QStringLiteral(R"({"BerichtId":%1,"Opnieuw":%2})")
                                   .arg(g.id)
                                   .arg(g.opnieuw ? QStringLiteral("true") : QStringLiteral("false"))
                                   .toUtf8());
    }
    // a sent message shows its server status, and opening marks read in memory only
    EXPECT_EQ(ZmStatusTekst(TZmBericht{}), QString());
    scherm->Terug();
    EXPECT_EQ(Rijen(scherm->FGrid)[0][5], QStringLiteral("Nieuw")) << "the grid is not refilled";
}

// Links message 4 to a client and removes the link again. The fake server's list stays unchanged
// throughout, so the new name in the grid can only come from the choice made in the sheet.
TEST_F(ZorgMail, LinkAndUnlinkThroughThePicker)
{
    Entiteiten("Klant", R"([{"Id":12,"Voornaam":"Ans","Achternaam":"Bos","Plaats":"Epe","Actief":true}])");
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/KoppelKlant"), TNepAntwoord::Leeg());
    scherm->Laad();
    scherm->OpenBericht(4);
    // Queued before the click, because the click opens the prompt for a search text; true accepts
    // it with "Bos".
    Antwoord(true, QStringLiteral("Bos"));
    QTest::mouseClick(KnopVlak(QStringLiteral("Aan klant koppelen")), Qt::LeftButton);
    Verwerk();
    ASSERT_TRUE(KiesInBlad(vorm, QStringLiteral("Ans Bos (Epe)")));
    Verwerk();
    auto k = Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/KoppelKlant"));
    ASSERT_EQ(k.size(), 1u);
    // Compared as objects, so the order of the fields in the body does not matter here.
    EXPECT_EQ(QJsonDocument::fromJson(k[0].Inhoud).object(),
              (QJsonObject{{QStringLiteral("BerichtId"), 4}, {QStringLiteral("KlantId"), 12}}));
    // Row 3 is message 4. The client column takes the name without the town that the sheet showed,
    // and the button text follows the link.
    EXPECT_EQ(Rijen(scherm->FGrid)[3][3], QStringLiteral("Ans Bos"));
    EXPECT_TRUE(Knoppen().contains(QStringLiteral("Andere klant koppelen")));

    Antwoord(true, QStringLiteral("Bos"));
    QTest::mouseClick(KnopVlak(QStringLiteral("Andere klant koppelen")), Qt::LeftButton);
    Verwerk();
    // The same sheet also offers no client at all; that choice goes to the server as client id 0.
    ASSERT_TRUE(KiesInBlad(vorm, QStringLiteral("Geen klant")));
    Verwerk();
    k = Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/KoppelKlant"));
    // The log was not cleared in between, so the unlinking is the second request, at index 1.
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(QJsonDocument::fromJson(k[1].Inhoud).object().value(u"KlantId").toInt(), 0);
    EXPECT_EQ(Rijen(scherm->FGrid)[3][3], QString());
    EXPECT_TRUE(Knoppen().contains(QStringLiteral("Aan klant koppelen")));
}

// Follows one reply from quoting to sending: an address from the address book, a refusal for a
// missing subject, the confirmation, and then the sent folder.
TEST_F(ZorgMail, ReplyWithAddressBookAndSendToTheSentFolder)
{
    QJsonArray adressen;
    // Twenty addresses is more than the sheet shows. Just the first has an organisation, so both
    // forms appear: "Podo 0 - Podo Ede, Ede" with one and "Podo 11, Ede" without.
    for (int i = 0; i < 20; ++i)
        adressen.append(QJsonObject{{QStringLiteral("Naam"), QStringLiteral("Podo %1").arg(i)},
                                    {QStringLiteral("Adres"), QStringLiteral("podo%1@zorgmail.nl").arg(i)},
                                    {QStringLiteral("Organisatie"), i == 0 ? QStringLiteral("Podo Ede") : QString()},
                                    {QStringLiteral("Plaats"), QStringLiteral("Ede")}});
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("zorgmail/Adresboek"), Waarde(adressen));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/Verstuur"), Waarde(QStringLiteral("Verstuurd.")));
    scherm->Laad();
    scherm->OpenBericht(3);
    QTest::mouseClick(KnopVlak(QStringLiteral("Beantwoorden")), Qt::LeftButton);
    EXPECT_EQ(scherm->FOnderwerp->text(), QStringLiteral("Re: Vraag"));
    // The reply is built with \r\n, but QPlainTextEdit gives its text back with \n, so the
    // expected text here differs from the one in the first test.
    EXPECT_EQ(scherm->FTekst->toPlainText(),
              QStringLiteral("\n\n----- podo@zorgmail.nl schreef op 06-01-2025 09:05:\n> Beste collega,\n> Zie bijlage.\n"));
    Antwoord(true, QStringLiteral("podo"));
    QTest::mouseClick(KnopVlak(QStringLiteral("Zoek in het adresboek")), Qt::LeftButton);
    Verwerk();
    TKvlBlad* blad = OpenBlad(vorm);
    ASSERT_NE(blad, nullptr);
    const QStringList opties = BladTeksten(vorm);
    EXPECT_TRUE(opties.contains(QStringLiteral("Podo 0 - Podo Ede, Ede")));
    EXPECT_TRUE(opties.contains(QStringLiteral("Podo 11, Ede")));
    EXPECT_FALSE(opties.contains(QStringLiteral("Podo 12, Ede"))) << "twelve at most";
    // The position counts from 0, so 11 is the twelfth and last address in the sheet, Podo 11.
    blad->Kies(11);
    Verwerk();
    EXPECT_EQ(scherm->FAan->text(), QStringLiteral("podo11@zorgmail.nl"));

    // An empty subject is refused before the confirmation is asked: the refusal is the one dialog
    // that appears, and the compose page stays open for the next attempt.
    scherm->FOnderwerp->clear();
    dialogen.clear();
    QTest::mouseClick(KnopVlak(QStringLiteral("Versturen")), Qt::LeftButton);
    EXPECT_EQ(Teksten(), QStringList{QStringLiteral("Vul een onderwerp in.")});
    QTest::keyClicks(scherm->FOnderwerp, QStringLiteral("Re: Vraag"));
    dialogen.clear();
    server.WisVerzoeken();
    QTest::mouseClick(KnopVlak(QStringLiteral("Versturen")), Qt::LeftButton);
    Verwerk();
    // No answer is queued for the confirmation, so the test environment accepts it. The second
    // text is the server's own answer, shown as it came.
    EXPECT_EQ(Teksten(), (QStringList{QStringLiteral("Bericht via ZorgMail versturen aan podo11@zorgmail.nl?"),
                                      QStringLiteral("Verstuurd.")}));
    const auto v = Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/Verstuur"));
    ASSERT_EQ(v.size(), 1u);
    const QJsonObject o = QJsonDocument::fromJson(v[0].Inhoud).object();
    EXPECT_EQ(o.value(u"Aan").toString(), QStringLiteral("podo11@zorgmail.nl"));
    EXPECT_EQ(o.value(u"Onderwerp").toString(), QStringLiteral("Re: Vraag"));
    EXPECT_EQ(scherm->FMapKeuze->currentText(), QStringLiteral("Verstuurd"));
    // Selecting the sent folder in code could start a load through the change of the list, on top
    // of the load after sending; the count guards against that double request.
    const auto ber = Naar(QStringLiteral("GET"), QStringLiteral("zorgmail/Berichten"));
    ASSERT_EQ(ber.size(), 1u) << "one reload, not one from the folder change as well";
    // The single row is message 5, which was in the folder from the start; the fake server does
    // not add the message just sent.
    EXPECT_EQ(Rijen(scherm->FGrid).size(), 1u);
    EXPECT_FALSE(scherm->FLD->DetailOpen());
}

// Saves the settings twice, first with the key field empty and then with a key typed in. The key
// must reach the server once and show up in no dialog and no log file.
TEST_F(ZorgMail, SettingsWithEmptyKeyWriteOnlyNumberAndAddress)
{
    server.ZetEntiteiten(QStringLiteral("Instelling"), {});
    server.ZetTekstSleutel(QStringLiteral("Instelling"), QStringLiteral("Sleutel"));
    scherm->InstellingenTik();
    TKvlVenster* v = nullptr;
    // The dialog is a child of the form and is not handed back by the call, so it is looked up by
    // its title.
    for (TKvlVenster* w : vorm.findChildren<TKvlVenster*>())
        if (w->Titel()->text() == QStringLiteral("ZorgMail instellen"))
            v = w;
    ASSERT_NE(v, nullptr);
    const auto velden = v->Kaart()->findChildren<QLineEdit*>();
    QLineEdit* sleutel = nullptr;
    QLineEdit* adres = nullptr;
    for (QLineEdit* e : velden) {
        // The key field is known by its password echo and the address field by the address that
        // the status answer filled in, so the test does not depend on the order of the fields.
        if (e->echoMode() == QLineEdit::Password)
            sleutel = e;
        if (e->text() == QStringLiteral("praktijk@zorgmail.nl"))
            adres = e;
    }
    ASSERT_NE(sleutel, nullptr);
    ASSERT_NE(adres, nullptr);
    EXPECT_EQ(sleutel->text(), QString());
    // With the field empty, this hint is how the user sees that a key is already set and that
    // leaving it empty keeps it.
    EXPECT_EQ(sleutel->placeholderText(), QStringLiteral("Ingesteld - leeg laten = ongewijzigd"));
    QPushButton* opslaan = nullptr;
    for (QPushButton* k : v->Kaart()->findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Opslaan"))
            opslaan = k;
    // Without an @ the address is refused before anything is written, so the other settings do not
    // go out either.
    adres->setText(QStringLiteral("praktijk.zorgmail.nl"));
    server.WisVerzoeken();
    QTest::mouseClick(opslaan, Qt::LeftButton);
    EXPECT_EQ(Teksten().value(0), QStringLiteral("Het ZorgMail-adres is niet geldig."));
    EXPECT_TRUE(server.Verzoeken().empty());
    adres->setText(QStringLiteral("nieuw@zorgmail.nl"));
    QTest::mouseClick(opslaan, Qt::LeftButton);
    // Collects the names of the settings written, in order; reads are skipped. The field Sleutel
    // in these bodies is the name of the setting, not the secret key. A third name would mean that
    // the empty key field had overwritten the stored key.
    QStringList geschreven;
    for (const auto& r : server.Verzoeken())
        if (r.Methode != QStringLiteral("GET"))
            geschreven << QJsonDocument::fromJson(r.Inhoud).object().value(u"Sleutel").toString();
    EXPECT_EQ(geschreven, (QStringList{QStringLiteral("ZorgMailKlantnummer"), QStringLiteral("ZorgMailAdres")}));

    // a typed key is written once, then the field is empty again
    server.WisVerzoeken();
    QTest::keyClicks(sleutel, QStringLiteral("geheim-123"));
    QTest::mouseClick(opslaan, Qt::LeftButton);
    EXPECT_EQ(sleutel->text(), QString());
    // Searches the whole body of every request, so the key is counted wherever it might turn up
    // and not just in the setting it belongs to.
    int metSleutel = 0;
    for (const auto& r : server.Verzoeken())
        if (r.Inhoud.contains("geheim-123"))
            ++metSleutel;
    EXPECT_EQ(metSleutel, 1);
    for (const KvlDialoog& d : dialogen)
        EXPECT_FALSE(d.tekst.contains(QStringLiteral("geheim")));
    // closing the dialog reloads, and the key is in no log line
    for (QPushButton* k : v->Kaart()->findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Sluiten")) {
            QTest::mouseClick(k, Qt::LeftButton);
            break;
        }
    Verwerk();
    EXPECT_FALSE(Naar(QStringLiteral("GET"), QStringLiteral("zorgmail/Berichten")).empty());
    // Both the log and its queue file are read. One that does not exist fails to open and is
    // passed over, since it cannot hold the key.
    for (const QString& pad : {LogBestand(), LogWachtrijBestand()}) {
        QFile f(pad);
        if (f.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(f.readAll().contains("geheim-123")) << pad.toStdString();
        }
    }
}

// Goes through both choices for an attachment: viewing, tried on the HTML file, and filing in the
// client's dossier, tried on the PDF.
TEST_F(ZorgMail, ViewAndFileAttachments)
{
    // The content travels as base64 in the value envelope. Id 72 gives HTML with a script in it;
    // another id gives a PDF that is no more than its first line, enough because the PDF is filed
    // here and not viewed.
    server.Route(QStringLiteral("GET"), QStringLiteral("zorgmail/BijlageInhoud"), [](const TOpgenomenVerzoek& v) {
        const bool html = QueryWaarde(v, QStringLiteral("Id")) == QStringLiteral("72");
        const QByteArray inhoud = html ? QByteArray("<script>alert(1)</script>") : QByteArray("%PDF-1.4 kapot");
        return Waarde(QString::fromLatin1(inhoud.toBase64()));
    });
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/BijlageNaarDossier"), Waarde(88));
    scherm->Laad();
    scherm->OpenBericht(1);
    // view the html attachment: shown in the overlay, never offered to the desktop
    scherm->BijlageTik(1);
    TKvlBlad* blad = OpenBlad(vorm);
    ASSERT_NE(blad, nullptr);
    const QStringList opties = BladTeksten(vorm);
    EXPECT_TRUE(opties.contains(QStringLiteral("Bekijken")));
    // The dossier option carries the name of the linked client, which message 1 has; filing needs
    // that client's id.
    EXPECT_TRUE(opties.contains(QStringLiteral("In het dossier van Jan Bos")));
    blad->Kies(0);
    Verwerk();
    auto* overlay = vorm.findChild<TKvlPdfVenster*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->FTitel->text(), QStringLiteral("brief.html"));
    // The overlay holds no button, so it offers no way to open the file outside the program.
    EXPECT_EQ(overlay->findChild<QPushButton*>(), nullptr);
    // Removed by hand, so that the overlay does not lie over the form during the second half.
    delete overlay;

    // file the PDF with the proposed description, as typed
    scherm->BijlageTik(0);
    Antwoord(true, QStringLiteral("Verwijsbrief"));
    // Option 1 is the dossier. Choosing it opens the prompt for the description, so the answer has
    // to be queued before this line.
    ASSERT_TRUE(KiesNummerInBlad(vorm, 1));
    Verwerk();
    const auto d = Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/BijlageNaarDossier"));
    ASSERT_EQ(d.size(), 1u);
    // The client id 41 comes from the opened message and the attachment id 71 from position 0 in
    // the list.
    EXPECT_EQ(QJsonDocument::fromJson(d[0].Inhoud).object(),
              (QJsonObject{{QStringLiteral("BijlageId"), 71}, {QStringLiteral("KlantId"), 41},
                           {QStringLiteral("Omschrijving"), QStringLiteral("Verwijsbrief")}}));
    ASSERT_GE(dialogen.size(), 2u);
    // The last dialog but one is the prompt: it proposes the file name without its extension, so
    // plan.pdf becomes plan. What the user typed over it is what was sent.
    EXPECT_EQ(dialogen[dialogen.size() - 2].waarde, QStringLiteral("plan"));
    EXPECT_EQ(dialogen.back().tekst, QStringLiteral("De bijlage staat nu bij de documenten van Jan Bos."));
}

// Filing an attachment in the client's dossier behind a link that loses the
// answer after the server filed it (a reset, a gateway's 504): the press
// finds the document it made, so the dossier holds it once and the user
// reads that it is there. When the dossier cannot be read first it is
// filed all the same; its answer lost then too, the next press asks.
TEST_F(ZorgMail, AnAttachmentWhoseAnswerIsLostIsFiledOnce)
{
    // The line that can lose answers has to stand before Verlies is called on it, and the login is
    // done again after it, before the screen loads.
    Lijn();
    LogIn();
    struct TDossier {
        std::mutex slot;
        std::vector<QJsonObject> documenten;
        bool lijstFout = false;
    };
    // Shared ownership: the two routes and the counting helper each hold a copy, so the dossier
    // lives as long as a handler can still be called. The lock keeps a count from reading the list
    // while a handler adds to it.
    auto dossier = std::make_shared<TDossier>();
    server.Route(QStringLiteral("POST"), QStringLiteral("zorgmail/BijlageNaarDossier"), [dossier](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(dossier->slot);
        // Ids count on from 88, so two documents that are alike in everything else still differ in
        // their id.
        const int id = 88 + int(dossier->documenten.size());
        // Stored before the answer is returned. An answer lost on the way therefore leaves the
        // document in the dossier, which is the situation under test. Name and size are those of
        // attachment 71, and the description is taken from the request.
        dossier->documenten.push_back(
            {{QStringLiteral("Id"), id}, {QStringLiteral("Datum"), QStringLiteral("2025-01-06T09:20:00")},
             {QStringLiteral("Bestandsnaam"), QStringLiteral("plan.pdf")},
             {QStringLiteral("MimeType"), QStringLiteral("application/pdf")}, {QStringLiteral("Grootte"), 1536},
             {QStringLiteral("Omschrijving"), v.Json().value(u"Omschrijving")},
             {QStringLiteral("Door"), QStringLiteral("Ans de Vries")}});
        return Waarde(id);
    });
    server.Route(QStringLiteral("GET"), QStringLiteral("klantdossier/Documenten"), [dossier](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(dossier->slot);
        // Another client's dossier gives the same error as an unreadable one, so a question about
        // the wrong client cannot pass for an empty dossier.
        if (dossier->lijstFout || QueryWaarde(v, QStringLiteral("KlantId")) != QStringLiteral("41"))
            return TNepAntwoord::Fout(500, QStringLiteral("Intern"), QStringLiteral("Het dossier is even niet te lezen."));
        QJsonArray a;
        for (const QJsonObject& d : dossier->documenten)
            a.append(d);
        return Waarde(a);
    });
    const auto gearchiveerd = [dossier] {
        std::lock_guard slot(dossier->slot);
        return dossier->documenten.size();
    };
    scherm->Laad();
    scherm->OpenBericht(1);
    // One complete press: choose the attachment, queue the description, choose the dossier. The
    // ASSERT leaves just this lambda when it fails; the test itself goes on to its next check.
    const auto archiveer = [this] {
        dialogen.clear();
        scherm->BijlageTik(0);
        Antwoord(true, QStringLiteral("Verwijsbrief"));
        ASSERT_TRUE(KiesNummerInBlad(vorm, 1));
        Verwerk();
    };
    const QString erin = QStringLiteral("De bijlage staat nu bij de documenten van Jan Bos.");
    // In the second round the dossier already holds a document with the same name, size and
    // description. Finding one that looks alike is thus not enough: the press has to tell the
    // document it just made from the older one.
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::Poort504}) {
        const size_t voor = gearchiveerd();
        lijn->Verlies(QStringLiteral("POST"), QStringLiteral("zorgmail/BijlageNaarDossier"), lek);
        archiveer();
        EXPECT_EQ(gearchiveerd(), voor + 1);
        // Just the prompt and the success text: the user sees neither a connection error nor a
        // question.
        EXPECT_EQ(Teksten(), (QStringList{QStringLiteral("In het dossier"), erin}));
    }

    // The dossier cannot be read: filed all the same, once.
    dossier->lijstFout = true;
    server.WisVerzoeken();
    // With the dossier unreadable there is no list to compare with, but this time the answer does
    // arrive, so the press can report success on that alone.
    archiveer();
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/BijlageNaarDossier")).size(), 1u);
    EXPECT_EQ(gearchiveerd(), 3u);
    EXPECT_EQ(Teksten().back(), erin);
    // Lost then too: nothing tells what it made, so the next press asks.
    lijn->Verlies(QStringLiteral("POST"), QStringLiteral("zorgmail/BijlageNaarDossier"), TLek::ResetVoorAntwoord);
    archiveer();
    // The count goes from 3 to 4 although the user reads that the connection was lost: the server
    // did file it.
    EXPECT_EQ(gearchiveerd(), 4u);
    EXPECT_EQ(Teksten().back(), QStringLiteral("De verbinding viel weg voordat de server antwoordde; mogelijk is het "
                                               "toch verwerkt. Kijk dat na voordat u het opnieuw probeert."));
    const QString vraag = QStringLiteral("De bijlage staat misschien al in het dossier. Toch nog een keer toevoegen?");
    dialogen.clear();
    scherm->BijlageTik(0);
    // Two dialogs follow each other, so two answers are queued in that order: the description is
    // accepted, then the question whether to add it again is refused.
    Antwoord(true, QStringLiteral("Verwijsbrief"));
    Antwoord(false);
    ASSERT_TRUE(KiesNummerInBlad(vorm, 1));
    Verwerk();
    EXPECT_EQ(Teksten(), (QStringList{QStringLiteral("In het dossier"), vraag}))
        << "no: nothing sent, nothing more said";
    EXPECT_EQ(gearchiveerd(), 4u);
    // The helper queues an answer for the description alone; the question after it is accepted by
    // the test environment, so this press files the document once more and the count becomes 5.
    archiveer();
    EXPECT_EQ(Teksten(), (QStringList{QStringLiteral("In het dossier"), vraag, erin}));
    EXPECT_EQ(gearchiveerd(), 5u) << "yes: filed once more";
}

// Not set up: the grid says how to set it up and no folder is asked; offline
// the screen asks nothing at all and the actions refuse with their texts;
// "Nu ophalen" shows the server's answer and reloads once.
TEST_F(ZorgMail, NotSetUpOfflineAndFetchNow)
{
    // Takes the place of the fixture's status answer for the rest of this test, the part after the
    // connection returns included.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("zorgmail/Status"),
                    Object(QJsonObject{{QStringLiteral("Ingesteld"), false},
                                       {QStringLiteral("Melding"), QStringLiteral("Het klantnummer ontbreekt.")}}));
    server.WisVerzoeken();
    scherm->Laad();
    EXPECT_TRUE(Rijen(scherm->FGrid).empty());
    // The server's Melding stands in the middle of the screen's own text, so the user reads which
    // setting is missing.
    EXPECT_EQ(Info(), QStringLiteral("ZorgMail is nog niet ingesteld. Het klantnummer ontbreekt. Stel het klantnummer "
                                     "en de sleutel in via Zorg > ZorgMail > Instellingen."));
    EXPECT_TRUE(Naar(QStringLiteral("GET"), QStringLiteral("zorgmail/Berichten")).empty());
    scherm->NieuwTik();
    EXPECT_EQ(Teksten().back(), QStringLiteral("ZorgMail is nog niet ingesteld. Doe dat eerst op de desktop."));

    bool online = false;
    // The screen asks this function for the state of the connection, so changing the variable
    // later is enough to bring it back online.
    scherm->OpOnline = [&online] { return online; };
    server.WisVerzoeken();
    scherm->Laad();
    EXPECT_EQ(Info(), QStringLiteral("ZorgMail werkt alleen met verbinding. Zodra er weer verbinding is, kunt u hier "
                                     "verder."));
    const struct {
        const char* naam;
        std::function<void()> tik;
    } acties[] = {{"ophalen", [this] { scherm->OphalenTik(); }},
                  {"nieuw", [this] { scherm->NieuwTik(); }},
                  {"instellingen", [this] { scherm->InstellingenTik(); }}};
    // Each action has its own check for a connection, and the name in the message tells which one
    // failed.
    for (const auto& a : acties) {
        a.tik();
        EXPECT_EQ(Teksten().back(), QStringLiteral("Dit kan alleen met verbinding.")) << a.naam;
    }
    EXPECT_TRUE(server.Verzoeken().empty()) << "offline nothing is asked";

    online = true;
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/Ophalen"),
                    Waarde(QJsonValue(QStringLiteral("2 nieuwe berichten opgehaald."))));
    server.WisVerzoeken();
    scherm->OphalenTik();
    EXPECT_EQ(Teksten().back(), QStringLiteral("2 nieuwe berichten opgehaald."));
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/Ophalen")).size(), 1u);
    // The status still says that nothing is set up, so the reload stops after that request. That
    // is why the status requests are counted here and not those for the folder.
    EXPECT_EQ(Naar(QStringLiteral("GET"), QStringLiteral("zorgmail/Status")).size(), 1u) << "one reload";
}

// "Verbinding testen" shows the server's answer, or its refusal, in the
// dialog's status line, and sends one request each time.
TEST_F(ZorgMail, TestingTheConnectionShowsTheAnswerInTheDialog)
{
    server.ZetEntiteiten(QStringLiteral("Instelling"), {});
    scherm->InstellingenTik();
    TKvlVenster* v = nullptr;
    for (TKvlVenster* w : vorm.findChildren<TKvlVenster*>())
        if (w->Titel()->text() == QStringLiteral("ZorgMail instellen"))
            v = w;
    ASSERT_NE(v, nullptr);
    QPushButton* test = nullptr;
    for (QPushButton* k : v->Kaart()->findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Verbinding testen"))
            test = k;
    ASSERT_NE(test, nullptr);
    // Searches all labels of the dialog for part of a text, so the test does not depend on which
    // label holds the status.
    const auto labelMet = [v](const QString& deel) {
        for (TKvlLabel* l : v->Kaart()->findChildren<TKvlLabel*>())
            if (l->text().contains(deel))
                return true;
        return false;
    };
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/Test"),
                    Waarde(QJsonValue(QStringLiteral("Inloggen bij ZorgMail gelukt."))));
    server.WisVerzoeken();
    QTest::mouseClick(test, Qt::LeftButton);
    // Checked straight after the click, without Verwerk in between: the answer has to be on the
    // label by the time the press returns.
    EXPECT_TRUE(labelMet(QStringLiteral("Inloggen bij ZorgMail gelukt.")));
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/Test")).size(), 1u);

    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/Test"),
                    TNepAntwoord::Fout(400, QStringLiteral("Inloggen"), QStringLiteral("Sleutel wordt geweigerd.")));
    QTest::mouseClick(test, Qt::LeftButton);
    EXPECT_TRUE(labelMet(QStringLiteral("Sleutel wordt geweigerd.")));
    // The refusal takes the place of the earlier success; both showing together would leave the
    // user unsure whether the login works.
    EXPECT_FALSE(labelMet(QStringLiteral("Inloggen bij ZorgMail gelukt.")));
    // The log was cleared before the first press and not since, so two presses make two.
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/Test")).size(), 2u);
    v->Sluit();
}

// The address-book sheet stays open while the compose page is replaced (an
// opened message); choosing on it then fills nothing of the freed page.
TEST_F(ZorgMail, AddressChosenAfterTheComposePageIsGone)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("zorgmail/Adresboek"),
                    Waarde(QJsonArray{QJsonObject{{QStringLiteral("Naam"), QStringLiteral("Podo")},
                                                  {QStringLiteral("Adres"), QStringLiteral("podo@zorgmail.nl")}}}));
    scherm->Laad();
    scherm->OpenBericht(3);
    QTest::mouseClick(KnopVlak(QStringLiteral("Beantwoorden")), Qt::LeftButton);
    Antwoord(true, QStringLiteral("podo"));
    QTest::mouseClick(KnopVlak(QStringLiteral("Zoek in het adresboek")), Qt::LeftButton);
    Verwerk();
    // This pointer is kept across the change of page: the sheet belongs to the form and not to the
    // compose page, so it outlives it.
    TKvlBlad* blad = OpenBlad(vorm);
    ASSERT_NE(blad, nullptr);
    scherm->OpenBericht(2);
    // Qt puts off a deleteLater, and ordinary event processing may leave it waiting. Sending the
    // deferred deletes by hand makes sure the compose page is really gone before the choice is
    // made; otherwise the test could pass on a page that still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Verwerk();
    blad->Kies(0);
    Verwerk();
    // The screen's reference to the address field reads as null once the field is destroyed, which
    // is what lets the late choice see that there is nothing left to fill.
    EXPECT_TRUE(!scherm->FAan) << "the compose page is gone";
    EXPECT_TRUE(scherm->FLD->DetailOpen());
    EXPECT_EQ(KnopVlak(QStringLiteral("Versturen")), nullptr);
}

// A send whose answer was lost: no read tells whether the message went, so
// the next press asks in those words before it sends again; no sends
// nothing.
TEST_F(ZorgMail, ALostSendAsksBeforeSendingAgain)
{
    Lijn();
    LogIn();
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/Verstuur"), Waarde(QStringLiteral("Verstuurd.")));
    scherm->Laad();
    scherm->OpenBericht(3);
    QTest::mouseClick(KnopVlak(QStringLiteral("Beantwoorden")), Qt::LeftButton);
    // Filled in directly, so that no address-book dialog mixes with the texts compared below.
    scherm->FAan->setText(QStringLiteral("podo@zorgmail.nl"));
    const QString bevestig = QStringLiteral("Bericht via ZorgMail versturen aan podo@zorgmail.nl?");
    const QString misschien = QStringLiteral("Dit bericht aan podo@zorgmail.nl is misschien al verstuurd: het antwoord "
                                             "van de server kwam niet aan. Kijk bij Verstuurd. Toch nog een keer "
                                             "versturen?");
    // The loss applies to one request: the send at the end of this test goes over the same line
    // and gets its answer.
    lijn->Verlies(QStringLiteral("POST"), QStringLiteral("zorgmail/Verstuur"), TLek::ResetVoorAntwoord);
    server.WisVerzoeken();
    dialogen.clear();
    QTest::mouseClick(KnopVlak(QStringLiteral("Versturen")), Qt::LeftButton);
    Verwerk();
    // The first press still asks the ordinary confirmation, as nothing is in doubt yet; the
    // warning comes after it.
    EXPECT_EQ(Teksten(), (QStringList{bevestig, QStringLiteral("De verbinding viel weg voordat de server antwoordde; "
                                                               "mogelijk is het toch verwerkt. Kijk dat na voordat u "
                                                               "het opnieuw probeert.")}));
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/Verstuur")).size(), 1u);
    ASSERT_NE(scherm->FOnderwerp, nullptr) << "the message stays";

    // no: nothing goes out, and the question stays for the next press
    for (int keer = 0; keer < 2; ++keer) {
        // Done twice, because a "no" must not wipe out the doubt: after one refusal the next press
        // has to ask the same question again.
        Antwoord(false);
        dialogen.clear();
        QTest::mouseClick(KnopVlak(QStringLiteral("Versturen")), Qt::LeftButton);
        Verwerk();
        // The question takes the place of the ordinary confirmation instead of coming on top of
        // it, so one dialog appears for each press.
        EXPECT_EQ(Teksten(), QStringList{misschien});
        EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/Verstuur")).size(), 1u);
        ASSERT_NE(scherm->FOnderwerp, nullptr);
    }
    // yes: sent once more
    dialogen.clear();
    // No answer is queued now, so the question is accepted and the message goes out.
    QTest::mouseClick(KnopVlak(QStringLiteral("Versturen")), Qt::LeftButton);
    Verwerk();
    EXPECT_EQ(Teksten(), (QStringList{misschien, QStringLiteral("Verstuurd.")}));
    // One send whose answer was lost and one after the "yes"; the log has run on since before the
    // first press.
    EXPECT_EQ(Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/Verstuur")).size(), 2u);
    EXPECT_EQ(scherm->FMapKeuze->currentText(), QStringLiteral("Verstuurd"));
}
