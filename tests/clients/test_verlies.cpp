// The client card and its dossier pages through a link that loses answers:
// the server applies a write and the answer goes missing, or the write
// never arrives. One press makes one client, one report line, one note, one
// document, one form; the next press reads back first; the user is told
// what is known.

#include "DossierOmgeving.h"
#include "KeuzeBladProef.h"
#include "LekkeLijn.h"
#include "uFmxDossierFotos.h"
#include "uFmxKlantKaart.h"
#include "uFmxVoetenkaart.h"
#include "uJsonSchrijver.h"
#include "uRiabDefinitie.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Drives the client card, its pages and the foot chart through a link that drops chosen requests,
// and checks what the server stored and what the user was told. The session talks to the address
// of lijn, which passes requests on to the fake server. A test loads its page first, then arms a
// loss for one method and path, clears the records and presses a button. The request count, the
// stored rows and the list of messages then tell whether the write was done once. The record of
// requests usually runs on over a second press, so a count of one covers both presses.
const QString kNietBekend = U8("De verbinding viel weg voordat de server antwoordde; mogelijk is het toch verwerkt. Bij "
                               "een nieuwe poging wordt eerst nagekeken of het al verwerkt is.");

// Builds the JSON array that the list routes answer with. An empty vector gives "[]", a valid
// empty list, so a page reading it sees no rows instead of a failed read.
QByteArray Lijst(const std::vector<QJsonObject>& v)
{
    QJsonArray a;
    for (const QJsonObject& o : v)
        a.append(o);
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

// The card of client 5 on a server that applies what it is sent: the entity
// store, and the dossier services kept in lists here.
class Verlies : public DossierTest {
protected:
    // The order matters: the base fixture brings up the server, the session is then moved onto the
    // leaking line, the sets and routes are filled, and the card is made and opened last. A card
    // opened earlier would do its first reads without these routes in place.
    void SetUp() override
    {
        DossierTest::SetUp();
        lijn = std::make_unique<TLekkeLijn>(server);
        MaakSessieOp(lijn->BasisUrl(), thuis.path());
        // The ids here are referred to by later tests: treatment 70 points at BehandelingType(2)
        // and Medewerker(3), so removing either row would leave that reference without a target.
        server.ZetEntiteiten(QStringLiteral("BehandelingType"), {J(R"j({"Id":1,"Naam":"Medische pedicure","Actief":true})j"),
                                                                 J(R"j({"Id":2,"Naam":"Nagelzorg","Actief":true})j")});
        server.ZetEntiteiten(QStringLiteral("Medewerker"), {J(R"j({"Id":3,"Naam":"Mila","Actief":true})j")});
        server.ZetEntiteiten(QStringLiteral("KlantNotitie"), {});
        server.ZetEntiteiten(QStringLiteral("DossierFoto"), {});
        const QString get = QStringLiteral("GET"), post = QStringLiteral("POST");
        // The photos the service lists are the stored ones of the client.
        server.Route(get, QStringLiteral("klantdossier/Fotos"), [this](const TOpgenomenVerzoek& v) {
            std::vector<QJsonObject> uit;
            for (const QJsonObject& f : server.Entiteiten(QStringLiteral("DossierFoto")))
                if (f.value(u"Klant@xdata.ref").toString() == QStringLiteral("Klant(%1)").arg(v.QueryWaarde(QStringLiteral("KlantId"))))
                    uit.push_back({{QStringLiteral("Id"), f.value(u"Id")},
                                   {QStringLiteral("Datum"), f.value(u"Datum")},
                                   {QStringLiteral("Omschrijving"), f.value(u"Omschrijving").toString()}});
            return TNepAntwoord::Waarde(Lijst(uit));
        });
        // This route and the ones below work on lists that the test body also changes, so both
        // sides take FSlot before touching them.
        server.Route(get, QStringLiteral("klantdossier/IntakeInzendingen"), [this](const TOpgenomenVerzoek&) {
            std::lock_guard slot(FSlot);
            return TNepAntwoord::Waarde(Lijst(inzendingen));
        });
        server.Route(post, QStringLiteral("klantdossier/IntakeInvullen"), [this](const TOpgenomenVerzoek& v) {
            std::lock_guard slot(FSlot);
            // The id follows from the number of submissions before the new one is added: the first
            // gets 60, a second would get 61. A write applied twice therefore shows up as a second
            // row instead of overwriting the first.
            const int id = 60 + int(inzendingen.size());
            inzendingen.push_back({{QStringLiteral("Id"), id},
                                   {QStringLiteral("FormulierId"), v.Json().value(u"FormulierId").toInt()},
                                   {QStringLiteral("FormulierNaam"), QStringLiteral("Intake nieuwe klant")},
                                   {QStringLiteral("Status"), QStringLiteral("ingevuld")},
                                   {QStringLiteral("IngevuldOp"), QStringLiteral("2026-03-10T11:30:00")},
                                   {QStringLiteral("Antwoorden"), QStringLiteral("[]")}});
            return TNepAntwoord::Waarde(QByteArray::number(id));
        });
        // The questions travel as a JSON string that itself holds JSON text, so the array is
        // quoted once more before it is sent.
        Waarde(get, QStringLiteral("klantdossier/IntakeVragen"),
               TJsonSchrijver::Gequoot(QStringLiteral(R"([{"id":5,"tekst":"Naam"}])")).toUtf8());
        Waarde(post, QStringLiteral("klantdossier/IntakeVersturen"), R"("De vragenlijst is gemaild.")");
        server.ZetEntiteiten(QStringLiteral("IntakeFormulier"),
                             {J(R"j({"Id":2,"Naam":"Intake nieuwe klant","Actief":true,"Volgorde":1})j")});
        server.Route(get, QStringLiteral("klantdossier/Documenten"), [this](const TOpgenomenVerzoek&) {
            std::lock_guard slot(FSlot);
            return TNepAntwoord::Waarde(Lijst(documenten));
        });
        server.Route(post, QStringLiteral("klantdossier/DocumentToevoegen"), [this](const TOpgenomenVerzoek& v) {
            const QJsonObject b = v.Json();
            std::lock_guard slot(FSlot);
            const int id = 900 + int(documenten.size());
            // The size is that of the decoded content, not of the base64 text: a file of 3000
            // bytes is sent as 4000 characters and is listed here as 3000.
            documenten.push_back(
                {{QStringLiteral("Id"), id},
                 {QStringLiteral("Datum"), QStringLiteral("2026-03-10T11:30:00")},
                 {QStringLiteral("Bestandsnaam"), b.value(u"Bestandsnaam").toString()},
                 {QStringLiteral("Grootte"), int(QByteArray::fromBase64(b.value(u"InhoudBase64").toString().toLatin1()).size())},
                 {QStringLiteral("Omschrijving"), b.value(u"Omschrijving").toString()}});
            return TNepAntwoord::Waarde(QByteArray::number(id));
        });
        server.Route(get, QStringLiteral("riab-svc/Lijst"), [this](const TOpgenomenVerzoek&) {
            std::lock_guard slot(FSlot);
            std::vector<QJsonObject> uit;
            // The map is ordered by id, so the forms are listed from the lowest id up, whatever
            // order they were made in.
            for (const auto& [id, f] : riabs)
                uit.push_back(f);
            return TNepAntwoord::Waarde(Lijst(uit));
        });
        server.Route(get, QStringLiteral("riab-svc/Haal"), [this](const TOpgenomenVerzoek& v) {
            std::lock_guard slot(FSlot);
            const auto i = riabs.find(v.QueryWaarde(QStringLiteral("Id")).toInt());
            // An id that is gone answers 204 without a body, not an error. This is the answer a
            // read back gets after a delete that was applied although its own answer was lost.
            return i == riabs.end() ? TNepAntwoord::Leeg(204)
                                    : TNepAntwoord::Json(200, QJsonDocument(i->second).toJson(QJsonDocument::Compact));
        });
        server.Route(post, QStringLiteral("riab-svc/Nieuw"), [this](const TOpgenomenVerzoek&) {
            std::lock_guard slot(FSlot);
            // The size is taken before the insert, so the first form after a clear gets id 70 and
            // the next 71.
            const int id = 70 + int(riabs.size());
            riabs[id] = Form(id, "concept", QStringLiteral("{}"));
            return TNepAntwoord::Waarde(QByteArray::number(id));
        });
        // A concept gone is not found.
        server.Route(post, QStringLiteral("riab-svc/Verwijder"), [this](const TOpgenomenVerzoek& v) {
            std::lock_guard slot(FSlot);
            // The erase returns the number of entries removed, so the first delete of an id
            // answers 204 and a repeat answers 404. The tests expect no repeat: a delete that was
            // applied has to be recognised by reading back.
            return riabs.erase(v.Json().value(u"Id").toInt()) ? TNepAntwoord::Leeg(204)
                                                               : TNepAntwoord::Json(404, R"({"error":{"message":"Niet gevonden"}})");
        });
        server.Route(post, QStringLiteral("riab-svc/Afronden"), [this](const TOpgenomenVerzoek& v) {
            std::lock_guard slot(FSlot);
            const int id = v.Json().value(u"Id").toInt();
            // Finishing changes the form in place, so doing it twice would leave no extra row
            // behind. That is why the test of the finish counts the requests and not the forms.
            riabs[id].insert(QStringLiteral("Status"), QStringLiteral("afgerond"));
            riabs[id].insert(QStringLiteral("AntwoordenJson"), v.Json().value(u"AntwoordenJson").toString());
            return TNepAntwoord::Waarde(R"("")");
        });
        Maak();
        Open();
    }
    // A form as the service returns it, for client 5, the one the card shows. Both times are
    // fixed; the status and the answers are what the tests vary.
    static QJsonObject Form(int id, const char* status, const QString& antwoorden)
    {
        return {{QStringLiteral("Id"), id},
                {QStringLiteral("KlantId"), 5},
                {QStringLiteral("Aangemaakt"), QStringLiteral("2026-03-10T11:30:00")},
                {QStringLiteral("Ingevuld"), QStringLiteral("2026-03-10T11:30:00")},
                {QStringLiteral("Status"), U8(status)},
                {QStringLiteral("Sims"), -1},
                {QStringLiteral("AntwoordenJson"), antwoorden}};
    }
    // Arms the loss and wipes what was recorded so far, so that counts and messages start at the
    // press that follows. Call it after the page has loaded: reads done before it are forgotten,
    // reads done after it count. Most tests press a second time without lifting the rule, so they
    // rely on the first request using it up.
    void Laat(const QString& methode, const QString& pad, TLek lek)
    {
        lijn->Verlies(methode, pad, lek);
        server.WisVerzoeken();
        meldingen.clear();
        dialogen.clear();
    }
    // Gives the loss a readable label for SCOPED_TRACE, so a failure inside a loop tells which
    // round it belongs to. The switch has no default, which lets a compiler warn when a new kind
    // of loss has no label; the return after it covers a value outside the enum.
    static const char* Naam(TLek lek)
    {
        switch (lek) {
        case TLek::ResetVoorAntwoord:
            return "reset before the answer";
        case TLek::ResetNaStatusregel:
            return "reset after the status line";
        case TLek::NaTimeout:
            return "answer after the time-out";
        case TLek::Traag:
            return "slow";
        case TLek::NietDoorgegeven:
            return "never arrived";
        case TLek::Poort504:
            return "gateway time-out after it was stored";
        case TLek::Poort502:
            return "bad gateway after it was stored";
        case TLek::Poort503:
            return "unavailable, never passed on";
        }
        return "";
    }
    // Counts what is stored, where Aantal counts the requests that reached the server. The tests
    // check both, since a write can be applied while its answer is lost.
    size_t Rijen(const QString& set) const { return server.Entiteiten(set).size(); }
    // Presses "Verwijderen" on a page whose delete (methode, pad) loses its
    // answer as g says, and, when g.nakijkenFaalt, the read of leesPad right
    // after it. Where that leaves it unknown, the user is told, the page
    // stays and the user presses once more; each press asks vraag first.
    void VerwijderNaVerlies(TIosScherm* s, const TVerwijderVerlies& g, const QString& methode, const QString& pad,
                            const QString& leesPad, const QString& vraag)
    {
        Laat(methode, pad, g.lek);
        // The rule for the read is added beside the one for the delete. Both have to be in force
        // before the press, because the page reads back by itself as soon as the delete's answer
        // is missing.
        if (g.nakijkenFaalt)
            lijn->Verlies(QStringLiteral("GET"), leesPad, TLek::NietDoorgegeven, 2);
        Klik(s, QStringLiteral("Verwijderen"));
        Verwerk();
        // The outcome stays unknown in two cases: the read back failed, or the delete never
        // arrived and the item is still there. Both give the same message and leave the delete
        // button on the page.
        if (g.nakijkenFaalt || !g.bewaard) {
            EXPECT_EQ(meldingen, (QStringList{vraag, U8("Verwijderen mislukt: ") + kNietBekend}));
            EXPECT_TRUE(Knoppen(s).contains(QStringLiteral("Verwijderen")));
            // Rules that were not used up would hit the second press too, so they are lifted
            // first. The recorded requests are left alone, so a caller that finds one delete
            // afterwards knows it covers both presses.
            lijn->WisRegels();
            meldingen.clear();
            Klik(s, QStringLiteral("Verwijderen"));
            Verwerk();
        }
        // The question is recorded among the messages as well. One question and nothing else means
        // that the last press ended without an alarm, whether it sent the delete or found the item
        // already gone.
        EXPECT_EQ(meldingen, QStringList{vraag});
    }

    // The link between the session and the server; rules set on it decide which requests or
    // answers get lost.
    std::unique_ptr<TLekkeLijn> lijn;
    // Guards the three containers below against the route handlers and the test body using them at
    // once. Release it before a press or a page read: the route that answers takes the same lock,
    // and a std::mutex cannot be taken twice. That is why the tests put it in small blocks of its
    // own.
    std::mutex FSlot;
    std::vector<QJsonObject> inzendingen;
    std::vector<QJsonObject> documenten;
    // Keyed by id, so the single form left after a clear and one creation is found with begin().
    std::map<int, QJsonObject> riabs;
};

// §3.9: a new client's "Opslaan" whose answer is lost in each way a network
// loses it, a gateway's time-out in front of the server among them. Stored,
// the card finds the client and opens it as after a success; never arrived,
// the card keeps what was typed and says so, and the next press posts it
// once.
TEST_F(Verlies, ANewClientWhoseAnswerIsLostIsMadeOnce)
{
    // The 503 is left out of this list because it has a test of its own: there the outcome is
    // known and the message differs.
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::ResetNaStatusregel, TLek::NaTimeout, TLek::NietDoorgegeven,
                           TLek::Poort504, TLek::Poort502}) {
        SCOPED_TRACE(Naam(lek));
        // Every round starts again with one client, so two rows afterwards mean exactly one was
        // added.
        server.ZetEntiteiten(QStringLiteral("Klant"), {KlantJson(5, QStringLiteral("Sean"), QStringLiteral("Bakker"))});
        kaart->OpenNieuw();
        kaart->edVoornaam->setText(QStringLiteral("Pieter"));
        kaart->edAchternaam->setText(QStringLiteral("Post"));
        kaart->edMobiel->setText(QStringLiteral("0612345678"));
        // To let the answer come too late, the line holds it for 1500 ms while the client is set
        // to give up after 400. The write has reached the server by then, so the card has to find
        // the client by reading back.
        if (lek == TLek::NaTimeout) {
            TClientSession::Instance().Client().ZetTimeouts(5000, 400);
            lijn->ZetVertragingMs(1500);
        }
        Laat(QStringLiteral("POST"), QStringLiteral("Klant"), lek);
        QTest::mouseClick(kaart->FKnopOpslaan, Qt::LeftButton);
        Verwerk();
        // The session is one shared instance, so the short time-out is undone at once. Otherwise
        // the later rounds would run with it and could lose answers they are meant to get.
        if (lek == TLek::NaTimeout)
            TClientSession::Instance().Client().ZetTimeouts(20000, 120000);
        // With nothing stored, the read back finds no such client. The card therefore still has id
        // 0, keeps the typed name and reports the unknown outcome.
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("Klant")), 0u);
            EXPECT_EQ(meldingen, QStringList{U8("Opslaan mislukt: ") + kNietBekend});
            EXPECT_EQ(kaart->KlantId(), 0);
            EXPECT_EQ(kaart->edAchternaam->text(), QStringLiteral("Post"));
            // Cleared before the second press, so that the empty list checked below speaks of that
            // press alone.
            meldingen.clear();
            QTest::mouseClick(kaart->FKnopOpslaan, Qt::LeftButton);
            Verwerk();
        }
        // The requests of both presses are counted together here: one POST in total, whether it
        // was the first press that got through or the second.
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("Klant")), 1u);
        EXPECT_EQ(Rijen(QStringLiteral("Klant")), 2u);
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
        // Id 5 is the client that was there before, so a higher id shows that the card moved on to
        // the new one. It is an ASSERT because the id is used for the lookup that follows.
        ASSERT_GT(kaart->KlantId(), 5);
        EXPECT_EQ(server.Entiteit(QStringLiteral("Klant"), kaart->KlantId()).value(u"Achternaam").toString(),
                  QStringLiteral("Post"));
    }
}

// A gateway that is down (503) never passed the client on: a refusal, told
// as such, and the next press posts it at once, without a check.
TEST_F(Verlies, ANewClientRefusedByAnUnavailableGatewayIsPostedAgain)
{
    server.ZetEntiteiten(QStringLiteral("Klant"), {KlantJson(5, QStringLiteral("Sean"), QStringLiteral("Bakker"))});
    kaart->OpenNieuw();
    kaart->edVoornaam->setText(QStringLiteral("Ria"));
    kaart->edAchternaam->setText(QStringLiteral("Mulder"));
    Laat(QStringLiteral("POST"), QStringLiteral("Klant"), TLek::Poort503);
    QTest::mouseClick(kaart->FKnopOpslaan, Qt::LeftButton);
    Verwerk();
    // The text names the status instead of saying the outcome is unknown: a 503 counts as a plain
    // refusal, so there is nothing to look up before trying again.
    EXPECT_EQ(meldingen, QStringList{U8("Opslaan mislukt: De server meldt een fout (status 503).")});
    EXPECT_EQ(Rijen(QStringLiteral("Klant")), 1u);
    meldingen.clear();
    // The record is wiped between the presses here, so the single POST counted below belongs to
    // the second press.
    server.WisVerzoeken();
    QTest::mouseClick(kaart->FKnopOpslaan, Qt::LeftButton);
    Verwerk();
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("Klant")), 1u);
    EXPECT_EQ(Rijen(QStringLiteral("Klant")), 2u);
}

// The check right after the loss cannot read either: the next press finds
// the client, and the phone number typed meanwhile goes over it.
TEST_F(Verlies, AnUncheckedNewClientIsFoundAndWhatWasTypedSinceGoesOverIt)
{
    // The flag is shared with the route, which stays registered on the server after the test body
    // has moved on; the copied pointer keeps it alive for as long as the handler exists. It is
    // atomic because the handler may run on another thread than the test.
    auto leesFout = std::make_shared<std::atomic<bool>>(true);
    // Only the GET on the set is taken over. The POST still goes to the store, so the client is
    // made while the card cannot see it. Once the flag is off, the read falls through to the same
    // store.
    server.Route(QStringLiteral("GET"), QStringLiteral("Klant"), [this, leesFout](const TOpgenomenVerzoek& v) {
        if (leesFout->load())
            return TNepAntwoord::Fout(500, U8("X"), U8("Even niet"));
        return server.Opslag(v);
    });
    kaart->OpenNieuw();
    kaart->edVoornaam->setText(QStringLiteral("Pieter"));
    kaart->edAchternaam->setText(QStringLiteral("Post"));
    Laat(QStringLiteral("POST"), QStringLiteral("Klant"), TLek::ResetVoorAntwoord);
    QTest::mouseClick(kaart->FKnopOpslaan, Qt::LeftButton);
    Verwerk();
    EXPECT_EQ(meldingen, QStringList{U8("Opslaan mislukt: ") + kNietBekend});
    // The client is already stored beside the existing one, although the user has just been told
    // that the outcome is not known.
    EXPECT_EQ(Rijen(QStringLiteral("Klant")), 2u);

    // Reading works again before the second press, and the phone number is typed only now. The
    // lost POST did not carry it, so finding the client is not enough: the card also has to send
    // what changed since.
    leesFout->store(false);
    kaart->edMobiel->setText(QStringLiteral("0687654321"));
    meldingen.clear();
    QTest::mouseClick(kaart->FKnopOpslaan, Qt::LeftButton);
    Verwerk();
    EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
    // Still the one POST of the first press. The second press found the client and went on with a
    // PUT to its id, so the row count stays at two.
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("Klant")), 1u);
    EXPECT_EQ(Rijen(QStringLiteral("Klant")), 2u);
    const int id = kaart->KlantId();
    ASSERT_GT(id, 5);
    const QJsonObject put = LaatsteBody(QStringLiteral("PUT"), QStringLiteral("Klant(%1)").arg(id));
    EXPECT_EQ(put.value(u"Mobiel").toString(), QStringLiteral("0687654321"));
    // The time it was created stays the one it was made with.
    EXPECT_TRUE(put.value(u"AangemaaktOp").toString().startsWith(QStringLiteral("2026-03-10T11:30:00")));
    EXPECT_EQ(server.Entiteit(QStringLiteral("Klant"), id).value(u"Mobiel").toString(), QStringLiteral("0687654321"));
}

// §3.10: "Verslag opslaan" onto today's treatment, its answer lost. Stored,
// the report read back holds the text once; never arrived, the next press
// appends it once.
TEST_F(Verlies, TheReportOntoTodaysTreatmentIsAppendedOnce)
{
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(Naam(lek));
        // The treatment is put back in every round with the report "Eelt", because the previous
        // round changed it. Its date is the day on which the fixture's clock stands, which makes
        // it today's treatment for the card.
        server.ZetEntiteiten(QStringLiteral("Behandeling"),
                             {J(R"j({"Id":70,"Klant@xdata.ref":"Klant(5)","BehandelingType@xdata.ref":"BehandelingType(2)",
                                     "Medewerker@xdata.ref":"Medewerker(3)","Datum":"2026-03-10T09:15:00","Verslag":"Eelt"})j")});
        kaart->memVerslag->setPlainText(QStringLiteral("Nagels geknipt"));
        Laat(QStringLiteral("PUT"), QStringLiteral("Behandeling(70)"), lek);
        // One full press: the button, then the first choice in the sheet that opens. The ASSERT
        // sits in a lambda, so on failure it leaves the lambda and not the test.
        const auto druk = [&] {
            QTest::mouseClick(kaart->FKnopVerslag, Qt::LeftButton);
            ASSERT_TRUE(KiesNummerInBlad(vorm, 0)); // onto this treatment
            Verwerk();
        };
        druk();
        if (lek == TLek::NietDoorgegeven) {
            // The PUT did not reach the server, the typed report is still in the box, and the
            // second press can use it unchanged.
            EXPECT_EQ(Aantal(QStringLiteral("PUT"), QStringLiteral("Behandeling(70)")), 0u);
            EXPECT_EQ(meldingen, QStringList{U8("Opslaan mislukt: ") + kNietBekend});
            EXPECT_EQ(kaart->memVerslag->toPlainText(), QStringLiteral("Nagels geknipt"));
            meldingen.clear();
            druk();
        }
        EXPECT_EQ(Aantal(QStringLiteral("PUT"), QStringLiteral("Behandeling(70)")), 1u);
        // The old and new text are joined by one CRLF. Appended twice it would read "Eelt",
        // "Nagels geknipt", "Nagels geknipt", which a count of rows could not show, as the
        // treatment stays a single row.
        EXPECT_EQ(server.Entiteit(QStringLiteral("Behandeling"), 70).value(u"Verslag").toString(),
                  QStringLiteral("Eelt\r\nNagels geknipt"));
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
        EXPECT_EQ(kaart->memVerslag->toPlainText(), QString());
    }
}

// A treatment and a quick anamnesis each made once after a lost answer.
TEST_F(Verlies, ANewTreatmentAndAnAnamnesisAfterALostAnswer)
{
    // Two writes that differ in how they are started but follow the same pattern of loss, so they
    // share one loop. The name of the set serves as the path of the POST and for counting the
    // rows.
    const struct {
        const char* Set;
        std::function<void()> Druk;
        QStringList Voor; // what the user is asked before the write
    } gevallen[] = {
        {"Behandeling",
         [&] {
             // After a failed save the dialog is still open with its contents. The second press
             // then goes straight to OK; pressing the report button again would start a new
             // dialog.
             if (!kaart->DialoogOpen()) {
                 QTest::mouseClick(kaart->FKnopVerslag, Qt::LeftButton);
                 ASSERT_TRUE(kaart->DialoogOpen());
             }
             KlikDialoog(QStringLiteral("OK"));
             Verwerk();
         },
         {}},
        {"Anamnese",
         [&] {
             // The prompt for the text takes its answer from this queue, so each press has to put
             // one in before it clicks. The title of the prompt ends up among the messages, hence
             // the question listed for this case.
             antwoorden.push_back({true, QStringLiteral("pijn bij lopen"), {}});
             QTest::mouseClick(kaart->FKnopAnamnese, Qt::LeftButton);
             Verwerk();
         },
         {QStringLiteral("Nieuwe anamnese")}},
    };
    for (const auto& g : gevallen)
        for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
            SCOPED_TRACE(std::string(g.Set) + ", " + Naam(lek));
            // With no treatment of today in the store there is nothing to append to, so the report
            // button opens the dialog for a new one instead of the sheet of the previous test.
            server.ZetEntiteiten(QStringLiteral("Behandeling"), {});
            server.ZetEntiteiten(QStringLiteral("Anamnese"), {});
            kaart->memVerslag->setPlainText(QStringLiteral("Likdoorn"));
            Laat(QStringLiteral("POST"), U8(g.Set), lek);
            g.Druk();
            if (lek == TLek::NietDoorgegeven) {
                EXPECT_EQ(Rijen(U8(g.Set)), 0u);
                // The question comes first and the failure after it. For a treatment there is no
                // question, and the list then holds the failure alone.
                EXPECT_EQ(meldingen, g.Voor + QStringList{U8("Opslaan mislukt: ") + kNietBekend});
                meldingen.clear();
                g.Druk();
            }
            EXPECT_EQ(Aantal(QStringLiteral("POST"), U8(g.Set)), 1u);
            EXPECT_EQ(Rijen(U8(g.Set)), 1u);
            EXPECT_EQ(meldingen, g.Voor);
            EXPECT_FALSE(kaart->DialoogOpen());
        }
}

// A new note: its time and text read back after a lost answer.
TEST_F(Verlies, ANewNoteIsPostedOnce)
{
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(Naam(lek));
        // The page is opened anew in each round, after the set is emptied, so the one block
        // counted at the end is the note made in this round.
        server.ZetEntiteiten(QStringLiteral("KlantNotitie"), {});
        Tik(kaart->FKnopNotities);
        TIosNotities* p = kaart->Notities();
        ASSERT_NE(p, nullptr);
        Klik(p->Scherm(), QStringLiteral("+ Nieuwe notitie"));
        Verwerk();
        p->FMemo->setPlainText(QStringLiteral("Wil om 9 uur komen"));
        Laat(QStringLiteral("POST"), QStringLiteral("KlantNotitie"), lek);
        Klik(p->Scherm(), QStringLiteral("Opslaan"));
        Verwerk();
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(meldingen, QStringList{U8("Opslaan mislukt: ") + kNietBekend});
            // The editor has to survive the failed save. The pointer is checked with an ASSERT
            // because the next line reads the text through it.
            ASSERT_NE(p->FMemo, nullptr);
            EXPECT_EQ(p->FMemo->toPlainText(), QStringLiteral("Wil om 9 uur komen"));
            meldingen.clear();
            Klik(p->Scherm(), QStringLiteral("Opslaan"));
            Verwerk();
        }
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("KlantNotitie")), 1u);
        EXPECT_EQ(Rijen(QStringLiteral("KlantNotitie")), 1u);
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
        EXPECT_EQ(Blokken(p->Scherm()).size(), 1);
        // Closing the page lets the next round open it again and read the emptied set, instead of
        // going on with the list of this round.
        Klik(p->Scherm(), QStringLiteral("Sluiten"));
        Verwerk();
    }
}

// A note delete whose answer is lost. Stored, the note gone from the
// server is the delete done and nothing alarming is said. When the read
// right after the loss finds no server, the user is told and the editor
// stays; the next press finds the note gone and is done without sending
// again. Never arrived, the next press deletes it once.
TEST_F(Verlies, ANoteDeleteWhoseAnswerIsLostIsDone)
{
    const QString pad = QStringLiteral("KlantNotitie(7)");
    const QString vraag = QStringLiteral("Deze notitie verwijderen?");
    for (const TVerwijderVerlies& g : kVerwijderVerliezen) {
        SCOPED_TRACE(g.naam);
        // The note is put back for every kind of loss, as the round before ended with it deleted.
        server.ZetEntiteiten(QStringLiteral("KlantNotitie"),
                             {J(R"j({"Id":7,"Klant@xdata.ref":"Klant(5)","Datum":"2026-03-01T09:15:00","Tekst":"Belt eerst",)j"
                                R"j("Door":"Ans de Vries","ToonBijAfspraak":true,"ToonInKassa":false,"Afgehandeld":false})j")});
        Tik(kaart->FKnopNotities);
        TIosNotities* p = kaart->Notities();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(Blokken(p->Scherm()).size(), 1);
        KlikBlok(p->Scherm(), 0);
        Verwerk();
        // The path is passed twice because an entity is deleted and read back under the same
        // address; the methods DELETE and GET tell the two rules apart.
        VerwijderNaVerlies(p->Scherm(), g, QStringLiteral("DELETE"), pad, pad, vraag);
        EXPECT_EQ(Aantal(QStringLiteral("DELETE"), pad), 1u);
        EXPECT_EQ(Rijen(QStringLiteral("KlantNotitie")), 0u);
        EXPECT_TRUE(Blokken(p->Scherm()).isEmpty());
        Klik(p->Scherm(), QStringLiteral("Sluiten"));
        Verwerk();
    }
}

// The intake filled in at the desk is one new submission; the mail, which
// no read can check, is asked about before it goes again.
TEST_F(Verlies, TheIntakeIsFilledInOnceAndMailedAgainOnlyAfterAsking)
{
    // The page is opened once and stays open over the rounds; ToonLijst brings it back to its list
    // each time.
    Tik(kaart->FKnopIntake);
    TIosIntake* p = kaart->Intake();
    ASSERT_NE(p, nullptr);
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(Naam(lek));
        {
            std::lock_guard slot(FSlot);
            inzendingen.clear();
        }
        p->ToonLijst();
        Klik(p->Scherm(), QStringLiteral("Samen invullen"));
        Verwerk();
        KlikBlok(p->Scherm(), 0);
        Verwerk();
        Laat(QStringLiteral("POST"), QStringLiteral("klantdossier/IntakeInvullen"), lek);
        Klik(p->Scherm(), QStringLiteral("Opslaan"));
        Verwerk();
        if (lek == TLek::NietDoorgegeven) {
            // The message stands without a prefix here, unlike the other pages, where it follows
            // "Opslaan mislukt" or the like.
            EXPECT_EQ(meldingen, QStringList{kNietBekend});
            meldingen.clear();
            Klik(p->Scherm(), QStringLiteral("Opslaan"));
            Verwerk();
        }
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("klantdossier/IntakeInvullen")), 1u);
        EXPECT_EQ(meldingen, QStringList{QStringLiteral("De intake is opgeslagen.")});
        std::lock_guard slot(FSlot);
        EXPECT_EQ(inzendingen.size(), 1u);
    }

    // The mail: lost, it says so; the next send asks, and no sends nothing.
    p->ToonLijst();
    Klik(p->Scherm(), QStringLiteral("Per mail versturen"));
    Verwerk();
    // The request is applied and only the answer is dropped, so the server counts one mail
    // although the page reports a failure.
    Laat(QStringLiteral("POST"), QStringLiteral("klantdossier/IntakeVersturen"), TLek::ResetVoorAntwoord);
    KlikBlok(p->Scherm(), 0);
    Verwerk();
    EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("klantdossier/IntakeVersturen")), 1u);
    // The advice differs from the other writes: there is no stored row to look up, so the page
    // asks the user to check instead of promising to do so itself.
    EXPECT_EQ(meldingen, QStringList{U8("Versturen mislukt: De verbinding viel weg voordat de server antwoordde; mogelijk "
                                        "is het toch verwerkt. Kijk dat na voordat u het opnieuw probeert.")});
    const QString vraag = U8("De vragenlijst is misschien al gemaild. Toch nog een keer versturen?");
    // First the question is answered with no, then with yes. The doubt has to outlast the no,
    // otherwise the second round would not start with the question again.
    for (const bool toch : {false, true}) {
        meldingen.clear();
        ja = toch;
        Klik(p->Scherm(), QStringLiteral("Per mail versturen"));
        Verwerk();
        KlikBlok(p->Scherm(), 0);
        Verwerk();
        ja = true;
        ASSERT_FALSE(meldingen.isEmpty());
        EXPECT_EQ(meldingen.first(), vraag);
        // The count runs on from the lost mail: it stays 1 after the no and becomes 2 after the
        // yes.
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("klantdossier/IntakeVersturen")), toch ? 2u : 1u);
        // Not sent: the form choice stays until the user goes back.
        if (!toch) {
            Klik(p->Scherm(), QStringLiteral("Annuleren"));
            Verwerk();
        }
    }
    EXPECT_EQ(meldingen.last(), QStringLiteral("De vragenlijst is gemaild."));
    // Sent and answered: the next mail goes without a question.
    meldingen.clear();
    Klik(p->Scherm(), QStringLiteral("Per mail versturen"));
    Verwerk();
    KlikBlok(p->Scherm(), 0);
    Verwerk();
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("De vragenlijst is gemaild.")});
}

// A document added once: the list read back after a lost answer.
TEST_F(Verlies, ADocumentIsAddedOnce)
{
    const QString pad = thuis.path() + QStringLiteral("/Verwijzing.pdf");
    {
        // The block closes the file before the page opens it, so the 3000 bytes are written out by
        // then.
        QFile uit(pad);
        ASSERT_TRUE(uit.open(QIODevice::WriteOnly));
        uit.write(QByteArray(3000, 'x'));
    }
    // The hook stands in for the file dialog and returns this path. The earlier hook is kept and
    // put back at the end, so it does not stay in force for what runs later.
    const KvlBestandHaak vorige = KvlZetBestandHaak([&](const KvlBestandVraag&) { return pad; });
    Tik(kaart->FKnopDocumenten);
    TIosDocumenten* p = kaart->Documenten();
    ASSERT_NE(p, nullptr);
    const auto voeg = [&] {
        antwoorden.push_back({true, QStringLiteral("Brief podotherapeut"), {}});
        Klik(p->Scherm(), QStringLiteral("Bestand toevoegen..."));
        Verwerk();
    };
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(Naam(lek));
        {
            std::lock_guard slot(FSlot);
            documenten.clear();
        }
        // The list is shown before the loss is armed, so its read is done and does not mix with
        // the read back after the press.
        p->ToonLijst();
        Laat(QStringLiteral("POST"), QStringLiteral("klantdossier/DocumentToevoegen"), lek);
        voeg();
        const QString vraag = QStringLiteral("Document toevoegen");
        if (lek == TLek::NietDoorgegeven) {
            // The prompt for the description is recorded first, the failure second. The list stays
            // empty, because the read back found no document.
            EXPECT_EQ(meldingen, (QStringList{vraag, U8("Toevoegen mislukt: ") + kNietBekend}));
            EXPECT_TRUE(Blokken(p->Scherm()).isEmpty());
            meldingen.clear();
            voeg();
        }
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("klantdossier/DocumentToevoegen")), 1u);
        EXPECT_EQ(meldingen, QStringList{vraag});
        EXPECT_EQ(Blokken(p->Scherm()).size(), 1);
    }
    KvlZetBestandHaak(vorige);
}

// A document delete whose answer is lost: gone from the list read back
// right after, the delete is done and nothing alarming is said; never
// arrived, the user is told and the next press deletes it once.
TEST_F(Verlies, ADocumentDeleteWhoseAnswerIsLostIsDone)
{
    // Deleting an id that is gone answers 204 as well, so the server would not object to a second
    // delete. The count of requests is what shows that the page did not send one.
    server.Route(QStringLiteral("POST"), QStringLiteral("klantdossier/DocumentVerwijderen"), [this](const TOpgenomenVerzoek& v) {
        std::lock_guard slot(FSlot);
        const int id = v.Json().value(u"Id").toInt();
        std::erase_if(documenten, [id](const QJsonObject& d) { return d.value(u"Id").toInt() == id; });
        return TNepAntwoord::Leeg(204);
    });
    // Opening a document fetches its content, so a small real picture is served to match the name
    // "voet.png".
    QImage beeld(4, 4, QImage::Format_RGB32);
    beeld.fill(Qt::white);
    QByteArray png;
    QBuffer buf(&png);
    ASSERT_TRUE(buf.open(QIODevice::WriteOnly));
    ASSERT_TRUE(beeld.save(&buf, "PNG"));
    // The content is answered as a JSON string. Base64 holds no characters that need escaping
    // there, so putting quotes around it is enough.
    Waarde(QStringLiteral("GET"), QStringLiteral("klantdossier/DocumentInhoud"), '"' + png.toBase64() + '"');
    Tik(kaart->FKnopDocumenten);
    TIosDocumenten* p = kaart->Documenten();
    ASSERT_NE(p, nullptr);
    // Delete is reached by opening the document first. After an unknown outcome the list is on
    // screen again with its block, so the second press can run the same steps from the start.
    const auto verwijder = [&] {
        KlikBlok(p->Scherm(), 0);
        Verwerk();
        Klik(p->Scherm(), QStringLiteral("Verwijderen"));
        Verwerk();
    };
    const QString vraag = QStringLiteral("Document \"voet.png\" verwijderen?");
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(Naam(lek));
        {
            std::lock_guard slot(FSlot);
            documenten = {{{QStringLiteral("Id"), 900},
                           {QStringLiteral("Datum"), QStringLiteral("2026-03-10T11:30:00")},
                           {QStringLiteral("Bestandsnaam"), QStringLiteral("voet.png")},
                           {QStringLiteral("Grootte"), int(png.size())},
                           {QStringLiteral("Omschrijving"), QString()}}};
        }
        p->ToonLijst();
        ASSERT_EQ(Blokken(p->Scherm()).size(), 1);
        Laat(QStringLiteral("POST"), QStringLiteral("klantdossier/DocumentVerwijderen"), lek);
        verwijder();
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(meldingen, (QStringList{vraag, U8("Verwijderen mislukt: ") + kNietBekend}));
            EXPECT_EQ(Blokken(p->Scherm()).size(), 1);
            EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("klantdossier/DocumentVerwijderen")), 0u);
            meldingen.clear();
            verwijder();
        }
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("klantdossier/DocumentVerwijderen")), 1u);
        EXPECT_EQ(meldingen, QStringList{vraag});
        EXPECT_TRUE(Blokken(p->Scherm()).isEmpty());
        std::lock_guard slot(FSlot);
        EXPECT_TRUE(documenten.empty());
    }
}

// A new risk inventory and its finish, each once after a lost answer.
TEST_F(Verlies, ANewRiskInventoryAndItsFinishAfterALostAnswer)
{
    Tik(kaart->FKnopRiab);
    TIosRiab* p = kaart->Riab();
    ASSERT_NE(p, nullptr);
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(Naam(lek));
        {
            std::lock_guard slot(FSlot);
            riabs.clear();
        }
        p->ToonLijst();
        Laat(QStringLiteral("POST"), QStringLiteral("riab-svc/Nieuw"), lek);
        Klik(p->Scherm(), QStringLiteral("+ Nieuw RIAB"));
        Verwerk();
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(meldingen, QStringList{U8("Nieuw RIAB maken mislukt: ") + kNietBekend});
            // The first button is still the one for a new form, so the page has stayed on its list
            // and has not opened a form that does not exist.
            EXPECT_EQ(Knoppen(p->Scherm()).value(0), QStringLiteral("+ Nieuw RIAB"));
            meldingen.clear();
            Klik(p->Scherm(), QStringLiteral("+ Nieuw RIAB"));
            Verwerk();
        }
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("riab-svc/Nieuw")), 1u);
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
        // Found by the read back or made by the second press, the new form is opened in both
        // cases, as after a plain success.
        EXPECT_TRUE(p->HeeftForm());
        {
            std::lock_guard slot(FSlot);
            EXPECT_EQ(riabs.size(), 1u);
        }

        // Every required question answered, then finished.
        int id = 0;
        {
            std::lock_guard slot(FSlot);
            id = riabs.begin()->first;
            // The answers are put straight into the stored form, which spares filling in the page.
            // The page still holds the empty ones, so it has to open the form again before it can
            // be finished.
            riabs[id].insert(QStringLiteral("AntwoordenJson"), VolledigeRiab());
        }
        p->Open(id);
        Verwerk();
        // Arming again also wipes the record, so the count below is about the finish and not about
        // the creation before it.
        Laat(QStringLiteral("POST"), QStringLiteral("riab-svc/Afronden"), lek);
        Klik(p->Scherm(), QStringLiteral("Klaar & afronden"));
        Verwerk();
        if (lek == TLek::NietDoorgegeven) {
            // Only the last message is compared, as the press may give others before it. The form
            // must stay editable, since the server did not get the finish.
            EXPECT_EQ(meldingen.last(), U8("Afronden mislukt: ") + kNietBekend);
            EXPECT_FALSE(p->AlleenLezen());
            meldingen.clear();
            Klik(p->Scherm(), QStringLiteral("Klaar & afronden"));
            Verwerk();
        }
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("riab-svc/Afronden")), 1u);
        EXPECT_EQ(meldingen.last(), QStringLiteral("Het RIAB is afgerond."));
        EXPECT_TRUE(p->AlleenLezen());
    }
}

// A concept risk inventory deleted whose answer is lost, as the deletes of
// notes and markers: stored, the concept gone is the delete done and the
// list shows; when the read right after the loss finds no server, the user
// is told and the next press finds it gone without sending again; never
// arrived, the form stays and the next press deletes it once.
TEST_F(Verlies, ARiskInventoryDeleteWhoseAnswerIsLostIsDone)
{
    Tik(kaart->FKnopRiab);
    TIosRiab* p = kaart->Riab();
    ASSERT_NE(p, nullptr);
    const QString pad = QStringLiteral("riab-svc/Verwijder");
    const QString vraag = QStringLiteral("Dit concept-RIAB verwijderen?");
    for (const TVerwijderVerlies& g : kVerwijderVerliezen) {
        SCOPED_TRACE(g.naam);
        {
            std::lock_guard slot(FSlot);
            // A concept with a known id is put in directly, so the test does not depend on the
            // creation that the previous one covers.
            riabs = {{72, Form(72, "concept", QStringLiteral("{}"))}};
        }
        p->Open(72);
        Verwerk();
        ASSERT_TRUE(p->HeeftForm());
        // Unlike a note, the form is deleted with a POST to one service and read back through
        // another, so the two paths differ. Haal answers 204 once the form is gone, and that
        // counts as the delete done.
        VerwijderNaVerlies(p->Scherm(), g, QStringLiteral("POST"), pad, QStringLiteral("riab-svc/Haal"), vraag);
        EXPECT_EQ(Aantal(QStringLiteral("POST"), pad), 1u);
        // The first button is that of the list page, so the form has been left.
        EXPECT_EQ(Knoppen(p->Scherm()).value(0), QStringLiteral("+ Nieuw RIAB"));
        EXPECT_TRUE(Blokken(p->Scherm()).isEmpty());
        std::lock_guard slot(FSlot);
        EXPECT_TRUE(riabs.empty());
    }
}

// A photo added once: the photos read back after a lost answer.
TEST_F(Verlies, APhotoIsAddedOnce)
{
    QImage beeld(40, 20, QImage::Format_RGB32);
    beeld.fill(Qt::red);
    const QString pad = thuis.path() + QStringLiteral("/voet.png");
    ASSERT_TRUE(beeld.save(pad, "PNG"));
    const KvlBestandHaak vorige = KvlZetBestandHaak([&](const KvlBestandVraag&) { return pad; });
    TFmxDossierFotos* f = kaart->FFotos;
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        SCOPED_TRACE(Naam(lek));
        server.ZetEntiteiten(QStringLiteral("DossierFoto"), {});
        // Loading after the set is emptied makes the panel start each round without photos, so the
        // one counted at the end is new.
        f->Laad(5);
        f->edOmschrijving->setText(QStringLiteral("Hiel links"));
        Laat(QStringLiteral("POST"), QStringLiteral("DossierFoto"), lek);
        QTest::mouseClick(f->FKnopToevoegen, Qt::LeftButton);
        // The press ends in one of two visible ways: a message on failure or a cleared description
        // on success. The wait takes either and gives up after 5000 ms. It needs a filled
        // description and an empty message list beforehand, or it would end at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !meldingen.isEmpty() || f->edOmschrijving->text().isEmpty(); }, 5000));
        if (lek == TLek::NietDoorgegeven) {
            EXPECT_EQ(meldingen, QStringList{U8("Foto toevoegen mislukt: ") + kNietBekend});
            EXPECT_EQ(f->edOmschrijving->text(), QStringLiteral("Hiel links"));
            meldingen.clear();
            QTest::mouseClick(f->FKnopToevoegen, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !meldingen.isEmpty() || f->edOmschrijving->text().isEmpty(); }, 5000));
        }
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("DossierFoto")), 1u);
        EXPECT_EQ(Rijen(QStringLiteral("DossierFoto")), 1u);
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
        // The panel shows one photo, which also tells that it picked up the stored one after the
        // answer was lost.
        EXPECT_EQ(f->Aantal(), 1);
    }
    KvlZetBestandHaak(vorige);
}

// The foot chart on its own: a marker placed and a chart made, each once.
class VoetVerlies : public KlantenTest {
protected:
    // The session is moved onto the leaking line before the login, and the client and the marker
    // category are stored before the chart is built, so the chart finds them when it loads.
    void SetUp() override
    {
        KlantenTest::SetUp();
        lijn = std::make_unique<TLekkeLijn>(server);
        MaakSessieOp(lijn->BasisUrl(), thuis.path());
        server.ZetEntiteiten(QStringLiteral("Klant"), {KlantJson(5, QStringLiteral("Sean"), QStringLiteral("Bakker"))});
        server.ZetEntiteiten(QStringLiteral("MarkeringCategorie"),
                             {J(R"j({"Id":1,"Naam":"Likdoorn","Symbool":"cirkel","KleurHex":"#E03030","Volgorde":1,"Actief":true})j")});
        LogIn(QStringLiteral("admin"));
        kaart = std::make_unique<TFmxVoetenkaart>(nullptr, &vorm, &vorm, false);
        // The chart is shown and laid out here because the tests place a marker at a fraction of
        // its width and height; without a layout pass those sizes would not be settled.
        kaart->FVlak->show();
        vorm.layout()->activate();
        QCoreApplication::processEvents();
    }
    // The chart goes first, while the form, the session and the server still exist, and the events
    // it leaves behind are handled before the base fixture is taken down.
    void TearDown() override
    {
        kaart.reset();
        Verwerk();
        KlantenTest::TearDown();
    }
    // Sends a press and a release straight to the drawing at a point in its own coordinates. At
    // the release the set of held buttons is already empty, as Qt reports it for a real mouse,
    // while the button that caused the event is still the left one.
    void Druk(QPointF p)
    {
        for (const QEvent::Type soort : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(soort, p, kaart->FVoeten->mapToGlobal(p), Qt::LeftButton,
                          soort == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(kaart->FVoeten, &e);
        }
        Verwerk();
    }
    std::unique_ptr<TLekkeLijn> lijn;
    std::unique_ptr<TFmxVoetenkaart> kaart;
};

// The chart comes first because a marker has to belong to one. Each round takes both steps through
// the same kind of loss, with a loss armed separately for each.
TEST_F(VoetVerlies, AChartAndAMarkerAreEachMadeOnce)
{
    for (const TLek lek : {TLek::ResetVoorAntwoord, TLek::NietDoorgegeven}) {
        const bool bewaard = lek == TLek::ResetVoorAntwoord;
        SCOPED_TRACE(bewaard ? "stored" : "never arrived");
        server.ZetEntiteiten(QStringLiteral("Voetenkaart"), {});
        server.ZetEntiteiten(QStringLiteral("VoetMarkering"), {});
        kaart->Laad(5);

        lijn->Verlies(QStringLiteral("POST"), QStringLiteral("Voetenkaart"), lek);
        server.WisVerzoeken();
        meldingen.clear();
        QTest::mouseClick(kaart->FKnopNieuw, Qt::LeftButton);
        Verwerk();
        if (!bewaard) {
            EXPECT_EQ(meldingen, QStringList{U8("Nieuwe kaart maken mislukt: ") + kNietBekend});
            // No chart was stored, so the choice list must not show one that the server does not
            // know.
            EXPECT_EQ(kaart->cbKaarten->count(), 0);
            meldingen.clear();
            QTest::mouseClick(kaart->FKnopNieuw, Qt::LeftButton);
            Verwerk();
        }
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("Voetenkaart")), 1u);
        EXPECT_EQ(server.Entiteiten(QStringLiteral("Voetenkaart")).size(), 1u);
        EXPECT_EQ(kaart->cbKaarten->count(), 1);
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();

        kaart->cbSoort->setCurrentIndex(1);
        kaart->edNotitieNieuw->setText(QStringLiteral("pijnlijk"));
        // Armed only after the chart is there, so the loss hits the marker. This fixture has no
        // helper like Laat, so the record is wiped by hand.
        lijn->Verlies(QStringLiteral("POST"), QStringLiteral("VoetMarkering"), lek);
        server.WisVerzoeken();
        // Three quarters across and halfway down: on a drawing of 400 by 300 that is the point
        // (300, 150). The point is kept so that the second press lands on the same spot.
        const QPointF plek(kaart->FVoeten->width() * 0.75, kaart->FVoeten->height() / 2.0);
        Druk(plek);
        if (!bewaard) {
            EXPECT_EQ(meldingen, QStringList{U8("Markering opslaan mislukt: ") + kNietBekend});
            // The note typed for the marker is kept after the failure, so the second press can
            // send it; after the success it is cleared, as checked below.
            EXPECT_EQ(kaart->edNotitieNieuw->text(), QStringLiteral("pijnlijk"));
            meldingen.clear();
            Druk(plek);
        }
        EXPECT_EQ(Aantal(QStringLiteral("POST"), QStringLiteral("VoetMarkering")), 1u);
        EXPECT_EQ(server.Entiteiten(QStringLiteral("VoetMarkering")).size(), 1u);
        EXPECT_EQ(kaart->Markeringen().size(), 1u);
        EXPECT_TRUE(kaart->edNotitieNieuw->text().isEmpty());
        EXPECT_TRUE(meldingen.isEmpty()) << meldingen.join(u'|').toStdString();
    }
}

// A marker delete whose answer is lost. Stored, the marker gone from the
// server is the delete done: the list shows it gone and nothing alarming
// is said; when the read right after the loss finds no server, the user is
// told it is not known and the list read after it shows it gone. Never
// arrived, the user is told, the marker stays and the next press deletes
// it once.
TEST_F(VoetVerlies, AMarkerDeleteWhoseAnswerIsLostIsDone)
{
    const QString pad = QStringLiteral("VoetMarkering(41)");
    // Selects the first marker in the list and presses delete. The rows are looked up anew on
    // every call, because the list is read again after a delete and an older row may be gone. The
    // ASSERT leaves only this lambda, so the caller checks for messages itself.
    const auto verwijder = [&] {
        const QList<TKvlVlak*> rijen =
            kaart->FLijst->Inhoud()->findChildren<TKvlVlak*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_FALSE(rijen.isEmpty());
        QTest::mouseClick(rijen.front(), Qt::LeftButton);
        QTest::mouseClick(kaart->FKnopVerwijder, Qt::LeftButton);
        Verwerk();
    };
    for (const TVerwijderVerlies& g : kVerwijderVerliezen) {
        SCOPED_TRACE(g.naam);
        server.ZetEntiteiten(QStringLiteral("Voetenkaart"),
                             {J(R"j({"Id":1,"Klant@xdata.ref":"Klant(5)","Datum":"2026-03-10","RiabFormulierId":0,"RiabAfgerond":false})j")});
        server.ZetEntiteiten(QStringLiteral("VoetMarkering"),
                             {J(R"j({"Id":41,"Voetenkaart@xdata.ref":"Voetenkaart(1)","Voet":"vzRechts","RelX":0.5,"RelY":0.5,)j"
                                R"j("Categorie@xdata.ref":"MarkeringCategorie(1)","Notitie":"pijnlijk"})j")});
        kaart->Laad(5);
        ASSERT_EQ(kaart->Markeringen().size(), 1u);
        VerliesVerwijdering(*lijn, g, pad);
        server.WisVerzoeken();
        meldingen.clear();
        verwijder();
        ASSERT_FALSE(meldingen.isEmpty());
        // The question is taken from the messages, as only its start is fixed. It numbers the
        // marker 1 while its id is 41, so the number is not the id.
        const QString vraag = meldingen.front();
        EXPECT_TRUE(vraag.startsWith(QStringLiteral("Markering 1 - "))) << vraag.toStdString();
        // The message is the same for a failed read back and a delete that never arrived; what
        // differs is whether the marker is still on the server.
        if (g.nakijkenFaalt || !g.bewaard)
            EXPECT_EQ(meldingen, (QStringList{vraag, U8("Verwijderen mislukt: ") + kNietBekend}));
        else
            EXPECT_EQ(meldingen, QStringList{vraag});
        EXPECT_EQ(Aantal(QStringLiteral("DELETE"), pad), g.bewaard ? 1u : 0u);
        // Only a delete that never arrived needs a second press. With the read back failed the
        // marker is gone already, and the list read afterwards shows that without another delete,
        // unlike on the pages where the editor or form stays open.
        if (!g.bewaard) {
            EXPECT_EQ(kaart->Markeringen().size(), 1u);
            meldingen.clear();
            verwijder();
            EXPECT_EQ(meldingen, QStringList{vraag});
            EXPECT_EQ(Aantal(QStringLiteral("DELETE"), pad), 1u);
        }
        EXPECT_TRUE(server.Entiteiten(QStringLiteral("VoetMarkering")).empty());
        EXPECT_TRUE(kaart->Markeringen().empty());
        // Drops a rule that was not used up, so that it cannot hit the chart's load in the next
        // round.
        lijn->WisRegels();
    }
}

} // namespace
