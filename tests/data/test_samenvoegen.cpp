// A save of a record loaded earlier, with another desk changing it at the
// server between the load and the save: every kind of save keeps both
// desks' changes, asks where both changed one member, sends nothing on
// "no", refuses a record gone meanwhile and sends today's body when nothing
// changed at the server.

#include "DataProef.h"
#include "uAgendaData.h"
#include "uEntities.h"
#include "uKlantData.h"
#include "uPrijsData.h"
#include "uVoorraadData.h"
#include "uSamenvoegen.h"
#include "uUitkomst.h"

#include <functional>

namespace {

// Text that doesn't parse gives a null document and so an empty object, with no error raised. A
// typo in a row's JSON therefore shows up as a record without members, not as a parse failure.
QJsonObject Obj(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The entity as loaded with one member replaced, as a screen's field would.
template <class E>
E MetLid(const E& e, const QString& lid, const QJsonValue& w)
{
    // The change goes through JSON so that the member can be picked by its JSON name at run time.
    // The result is read into a fresh E, so it carries what NaarJson writes and LeesJson reads
    // back, and the entity passed in stays as it was loaded.
    QJsonObject o = QJsonDocument::fromJson(kvl::NaarJson(e)).object();
    o.insert(lid, w);
    E uit;
    kvl::LeesJson(o, uit);
    return uit;
}

// What a screen does: it loads, the user edits, and later it saves. The
// edit is kept here; the save runs when asked; `vandaag` is the body the
// save sent before it merged (empty: not an entity put).
struct TOpslag {
    // The closures share the edited record through a shared pointer and hold the loaded one by
    // value, so they stay valid after the load has returned. Calling it a second time works on
    // that same edited object, which the lost-answer test uses as a second press.
    std::function<void()> Bewaar;
    // Filled when the edit is made, before Bewaar runs, so nothing the save does to the record can
    // leak into the expected body.
    QByteArray Vandaag;
};

// One row of the table that the tests run through. The rows are filled by position, so a field
// added or moved here shifts the values of every row; the verb stands last because it has a
// default that rows may leave out.
struct TGeval {
    const char* soort;
    // The entity set under which the fake server stores the record. Two rows may share a set and
    // an id, as the two client rows do.
    QString set;
    // Must equal the "Id" inside opgeslagen and the id that laad asks for, since the tests look
    // the record up in the store by this number.
    int id;
    // Put back into the store at the start of each round, so what an earlier row or answer left
    // behind has no influence.
    QJsonObject opgeslagen;
    // The other desk changes a member the user leaves ...
    QString anderLid;
    // Has to differ from the value in opgeslagen, and its member from eigenLid; otherwise the
    // other desk changes nothing, or causes a clash where none is meant.
    QJsonValue anderWaarde;
    // ... and, in the clash, the user's member to a value of its own.
    QJsonValue botsWaarde;
    // The user's member, and what the store holds for it after the save.
    QString eigenLid;
    // Written as the store holds it, which can differ from what the user typed: in the report row
    // the user adds "Clavus", but the member becomes the old text, CR LF and "Clavus".
    QJsonValue eigenWaarde;
    // What the question shows: the caption, the other desk's value, the user's.
    QString kop, botsTekst, eigenTekst;
    // Compared as the start of the error, so the message may go on after it.
    QString verwijderdTekst;
    // The screen's load and edit; the save it will do.
    std::function<TOpslag()> laad;
    // The path of the write and its verb.
    QString schrijfPad;
    // The lost-answer test skips rows with another verb, because it replaces the handler of a PUT.
    QString schrijfVerb = QStringLiteral("PUT");
};

// Puts a scripted answer in place of the real question and lets a test act as the second desk. The
// questions are recorded, so a test can check both that one was asked and what it said.
class Samenvoegen : public TDataProef {
protected:
    void SetUp() override
    {
        TDataProef::SetUp();
        // The hook replaced here is kept for TearDown. The lambda holds this fixture, so it must
        // not stay installed once the test is over. Since `ja` starts as false, a question that a
        // test did not expect is answered with "no".
        vorig = ZetOpnieuwVraag([this](const QString& vraag) -> std::optional<bool> {
            vragen << vraag;
            return ja;
        });
        // The appointment editor's save, applied to the store as the server does.
        server.Route(QStringLiteral("POST"), QStringLiteral("agenda/WijzigAfspraak"), [this](const TOpgenomenVerzoek& v) {
            const QJsonObject p = v.Json();
            QJsonObject a = server.Entiteit(QStringLiteral("Afspraak"), p.value(u"AfspraakId").toInt());
            // An empty object stands for an id that is not in the store.
            if (a.isEmpty())
                return TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("Afspraak niet gevonden"));
            const QDateTime start = QDateTime::fromString(p.value(u"StartTijd").toString(), Qt::ISODateWithMs);
            a.insert(u"StartTijd", p.value(u"StartTijd"));
            // The request carries a start and a length while the store keeps an end, so the end is
            // worked out: a start of 10:00 with DuurMinuten 45 is stored as 10:45. The offset in
            // the start text is kept in the end.
            a.insert(u"EindTijd", start.addSecs(60 * p.value(u"DuurMinuten").toInt()).toString(Qt::ISODateWithMs));
            // Start, end and note are overwritten whatever the user changed. When the other desk
            // changed the note and the user the start, the note "graag de hoek, rolstoel" survives
            // only if the request carries that newer text; a request without the member would
            // remove it from the record.
            a.insert(u"Notitie", p.value(u"Notitie"));
            // This replaces the contents of the whole set, which is enough because a row keeps one
            // record in it.
            server.ZetEntiteiten(QStringLiteral("Afspraak"), {a});
            return TNepAntwoord::Leeg(204);
        });
    }
    void TearDown() override
    {
        // Put back before the base class cleans up, the reverse of the order in SetUp.
        ZetOpnieuwVraag(vorig);
        TDataProef::TearDown();
    }

    // Another desk saves the record with one member changed.
    void AndereBalie(const TGeval& g, const QString& lid, const QJsonValue& w)
    {
        // Starts from what the store holds now and writes straight into it, outside the client.
        // The loading screen gets no sign of the change and can find it only by reading the record
        // again.
        QJsonObject o = server.Entiteit(g.set, g.id);
        o.insert(lid, w);
        server.ZetEntiteiten(g.set, {o});
    }
    TOpnieuwVraag vorig;
    // Grows over the rows of a test, so a test clears it before the save it wants to judge.
    QStringList vragen;
    bool ja = false;
};

// Built on the first call and shared by the tests. The rows keep no state of their own: laad reads
// the record and makes a new edit each time it is called, so one row can be run repeatedly. It
// needs the row's record in the store at that moment.
const std::vector<TGeval>& Gevallen()
{
    static const std::vector<TGeval> gevallen = [] {
        std::vector<TGeval> g;
        // The user moves Straat from "Dorpsweg" to "Molenweg". Without a clash the other desk
        // changes Telefoon; in the clash it sets Straat to "Kerkstraat", and the question must
        // show both street names.
        g.push_back({"client card", QStringLiteral("Klant"), 5,
                     Obj(R"j({"Id":5,"Voornaam":"Els","Achternaam":"Bakker","Telefoon":"0201111","Straat":"Dorpsweg",
                             "Allergieen":null,"Actief":true,"AangemaaktOp":"2020-01-02T03:04:05"})j"),
                     QStringLiteral("Telefoon"), QStringLiteral("0202222"), QStringLiteral("Kerkstraat"),
                     QStringLiteral("Straat"), QStringLiteral("Molenweg"), QStringLiteral("Straat"),
                     QStringLiteral("Kerkstraat"), QStringLiteral("Molenweg"),
                     QStringLiteral("De klant is intussen op een andere plek verwijderd"),
                     [] {
                         // The untouched copy is what the save compares against: a member where
                         // the edit differs from it was changed by the user, one where the server
                         // differs from it was changed elsewhere.
                         const TKlant geladen = TKlantData::Haal(5);
                         auto k = std::make_shared<TKlant>(MetLid(geladen, QStringLiteral("Straat"),
                                                                  QStringLiteral("Molenweg")));
                         // The edited record and the loaded one travel together into the save.
                         // Passing the edited one for both would make the user's change invisible.
                         return TOpslag{[k, geladen] {
                                            TKlantData::Bewaar(*k, &geladen,
                                                               {QStringLiteral("De klant"),
                                                                {{QStringLiteral("Straat"), QStringLiteral("Straat")}}});
                                        },
                                        kvl::NaarJson(*k)};
                     },
                     QStringLiteral("Klant(5)")});
        // The member is null at the load, so this row covers two desks that each fill in an empty
        // field: "jodium" against "pleister" must count as a clash. The caption "Allergieën" is
        // spelled differently from the member, which shows that the question uses the caption.
        g.push_back({"client's medical field", QStringLiteral("Klant"), 5,
                     Obj(R"j({"Id":5,"Voornaam":"Els","Achternaam":"Bakker","Allergieen":null,"Diabetes":false,
                             "Actief":true})j"),
                     QStringLiteral("Diabetes"), true, QStringLiteral("jodium"), QStringLiteral("Allergieen"),
                     QStringLiteral("pleister"), QStringLiteral("Allergieën"), QStringLiteral("jodium"),
                     QStringLiteral("pleister"), QStringLiteral("De klant is intussen op een andere plek verwijderd"),
                     [] {
                         const TKlant geladen = TKlantData::Haal(5);
                         auto k = std::make_shared<TKlant>(geladen);
                         k->Allergieen = QStringLiteral("pleister");
                         return TOpslag{[k, geladen] {
                                            TKlantData::Bewaar(
                                                *k, &geladen,
                                                {QStringLiteral("De klant"),
                                                 {{QStringLiteral("Allergieen"), QStringLiteral("Allergieën")}}});
                                        },
                                        kvl::NaarJson(*k)};
                     },
                     QStringLiteral("Klant(5)")});
        // This row calls the general merge directly. Its record also holds a reference to the
        // client, which has to come through the save unchanged for the body to match.
        g.push_back({"note", QStringLiteral("KlantNotitie"), 8,
                     Obj(R"j({"Id":8,"Klant@xdata.ref":"Klant(5)","Datum":"2026-03-02T10:00:00","Tekst":"Belt terug",
                             "ToonBijAfspraak":false,"ToonInKassa":false,"Afgehandeld":false})j"),
                     QStringLiteral("ToonInKassa"), true, QStringLiteral("Belt morgen"), QStringLiteral("Tekst"),
                     QStringLiteral("Belt terug, na 14 uur"), QStringLiteral("Tekst van de notitie"),
                     QStringLiteral("Belt morgen"), QStringLiteral("Belt terug, na 14 uur"),
                     QStringLiteral("De notitie is intussen op een andere plek verwijderd"),
                     [] {
                         auto& c = TClientSession::Instance().Client();
                         const TKlantNotitie geladen = *c.Get<TKlantNotitie>(8);
                         auto n = std::make_shared<TKlantNotitie>(geladen);
                         n->Tekst = QStringLiteral("Belt terug, na 14 uur");
                         return TOpslag{[n, geladen] {
                                            // The first text is the subject that opens the
                                            // messages, as in "De notitie is intussen ..."; the
                                            // pairs translate a member's name into the caption
                                            // shown in the question.
                                            kvl::PutSamengevoegd(
                                                TClientSession::Instance().Client(), geladen, *n,
                                                {QStringLiteral("De notitie"),
                                                 {{QStringLiteral("Tekst"), QStringLiteral("Tekst van de notitie")}}});
                                        },
                                        kvl::NaarJson(*n)};
                     },
                     QStringLiteral("KlantNotitie(8)")});
        // The user's text is stored with CR LF but expected in the question as a line feed and
        // eight spaces, the indent of a value's further lines.
        g.push_back({"treatment report", QStringLiteral("Behandeling"), 12,
                     Obj(R"j({"Id":12,"Klant@xdata.ref":"Klant(5)","Datum":"2026-03-02T10:00:00","Verslag":"Nagels geknipt",
                             "Verrichtingen":"knippen","AdviesVolgendeAfspraakWeken":6})j"),
                     QStringLiteral("AdviesVolgendeAfspraakWeken"), 8, QStringLiteral("Eelt verwijderd"),
                     QStringLiteral("Verslag"), QStringLiteral("Nagels geknipt\r\nClavus"), QStringLiteral("Verslag"),
                     QStringLiteral("Eelt verwijderd"), QStringLiteral("Nagels geknipt\n        Clavus"),
                     QStringLiteral("De behandeling is intussen op een andere plek verwijderd"),
                     [] {
                         auto b = std::make_shared<TBehandeling>(*TClientSession::Instance().Client().Get<TBehandeling>(12));
                         // The record itself stays as loaded, because this save takes the added
                         // line as an argument and does the joining. The expected body is
                         // therefore made from a copy that holds the joined text.
                         TBehandeling verwacht = *b;
                         verwacht.Verslag = QStringLiteral("Nagels geknipt\r\nClavus");
                         return TOpslag{[b] { TKlantData::VoegVerslagToe(*b, QStringLiteral("Clavus")); },
                                        kvl::NaarJson(verwacht)};
                     },
                     QStringLiteral("Behandeling(12)")});
        // The other desk raises Prijs from 42.5 to 44.75 while the user renames the treatment, so
        // a number and a text have to land side by side.
        g.push_back({"master data: a treatment", QStringLiteral("BehandelingType"), 3,
                     Obj(R"j({"Id":3,"Naam":"Medische pedicure","DuurMinuten":45,"Prijs":42.5,"PrijsAmbulant":47.5,
                             "Declarabel":false,"BtwPercentage":0,"Actief":true})j"),
                     QStringLiteral("Prijs"), 44.75, QStringLiteral("Pedicure medisch"), QStringLiteral("Naam"),
                     QStringLiteral("Medische voetzorg"), QStringLiteral("Naam"), QStringLiteral("Pedicure medisch"),
                     QStringLiteral("Medische voetzorg"),
                     QStringLiteral("Deze behandeling is intussen op een andere plek verwijderd"),
                     [] {
                         auto& c = TClientSession::Instance().Client();
                         const TBehandelingType geladen = *c.Get<TBehandelingType>(3);
                         auto t = std::make_shared<TBehandelingType>(geladen);
                         t->Naam = QStringLiteral("Medische voetzorg");
                         return TOpslag{[t, geladen] {
                                            kvl::PutSamengevoegd(TClientSession::Instance().Client(), geladen, *t,
                                                                 {QStringLiteral("Deze behandeling"),
                                                                  {{QStringLiteral("Naam"), QStringLiteral("Naam")}}});
                                        },
                                        kvl::NaarJson(*t)};
                     },
                     QStringLiteral("BehandelingType(3)")});
        // Here the clash is between two amounts. The store holds 1234.5 and 44.75, but the
        // question must show them as money: "€ 1.234,50" and "€ 44,75".
        g.push_back({"master data: a price against a price", QStringLiteral("BehandelingType"), 3,
                     Obj(R"j({"Id":3,"Naam":"Medische pedicure","DuurMinuten":45,"Prijs":42.5,"Actief":true})j"),
                     QStringLiteral("Naam"), QStringLiteral("Pedicure medisch"), 1234.5, QStringLiteral("Prijs"), 44.75,
                     QStringLiteral("Prijs"), QStringLiteral("€ 1.234,50"), QStringLiteral("€ 44,75"),
                     QStringLiteral("Deze behandeling is intussen op een andere plek verwijderd"),
                     [] {
                         auto& c = TClientSession::Instance().Client();
                         const TBehandelingType geladen = *c.Get<TBehandelingType>(3);
                         auto t = std::make_shared<TBehandelingType>(geladen);
                         // The amount is given in ten-thousandths: 447500 / 10000 = 44.75, the
                         // value the row expects in the store.
                         t->Prijs = Currency::VanEenheden(447500);
                         return TOpslag{[t, geladen] {
                                            kvl::PutSamengevoegd(TClientSession::Instance().Client(), geladen, *t,
                                                                 {QStringLiteral("Deze behandeling"),
                                                                  {{QStringLiteral("Prijs"), QStringLiteral("Prijs")}}});
                                        },
                                        kvl::NaarJson(*t)};
                     },
                     QStringLiteral("BehandelingType(3)")});
        // The new name differs from the old one by an accent, so the comparison and the body must
        // both keep characters outside ASCII.
        g.push_back({"article card", QStringLiteral("Product"), 15,
                     Obj(R"j({"Id":15,"Naam":"Eeltcreme","Inkoopprijs":4.1,"Verkoopprijs":9.95,"BtwPercentage":21,
                             "MinimumVoorraad":2,"Actief":true})j"),
                     QStringLiteral("Verkoopprijs"), 10.5, QStringLiteral("Eeltcreme 75 ml"), QStringLiteral("Naam"),
                     QStringLiteral("Eeltcrème"), QStringLiteral("Naam"), QStringLiteral("Eeltcreme 75 ml"),
                     QStringLiteral("Eeltcrème"), QStringLiteral("Het artikel is intussen op een andere plek verwijderd"),
                     [] {
                         const TProduct geladen = *TClientSession::Instance().Client().Get<TProduct>(15);
                         auto w = std::make_shared<TProduct>(geladen);
                         w->Naam = QStringLiteral("Eeltcrème");
                         return TOpslag{[w, geladen] {
                                            // Whatever the save does to its argument stays in this
                                            // copy, so a second press starts again from the same
                                            // edit.
                                            TProduct p = *w;
                                            TVoorraadData::Bewaar(p, false, &geladen);
                                        },
                                        kvl::NaarJson(*w)};
                     },
                     QStringLiteral("Product(15)")});
        // The asset dialog holds its own record: the merge starts from the read it does first.
        g.push_back({"asset", QStringLiteral("Bedrijfsmiddel"), 3,
                     Obj(R"j({"Id":3,"Omschrijving":"Stoel","Aanschafdatum":"2024-03-31","Aanschafwaarde":4500,
                             "Restwaarde":500,"LevensduurJaren":8,"Notitie":"oud","Actief":true})j"),
                     QStringLiteral("Restwaarde"), 750, QStringLiteral("Behandelstoel"), QStringLiteral("Omschrijving"),
                     QStringLiteral("Stoel Ergo"), QStringLiteral("Omschrijving"), QStringLiteral("Behandelstoel"),
                     QStringLiteral("Stoel Ergo"), QStringLiteral("Bedrijfsmiddel niet gevonden."),
                     [] {
                         // The screen loads a list here. Index 0 is the right record because the
                         // store holds one asset when laad runs.
                         const TMiddel geladen = TPrijsData::Middelen().at(0);
                         auto m = std::make_shared<TMiddel>(geladen);
                         m->Omschrijving = QStringLiteral("Stoel Ergo");
                         // The expected body is left empty, which makes the unchanged-server test
                         // skip its comparison of bytes; the count of writes and the stored value
                         // are still checked.
                         return TOpslag{[m, geladen] { TPrijsData::BewaarMiddel(*m, &geladen); }, {}};
                     },
                     QStringLiteral("Bedrijfsmiddel(3)")});
        // Moved meanwhile across the spring clock change: shown as the clock reads it.
        g.push_back({"appointment editor", QStringLiteral("Afspraak"), 40,
                     Obj(R"j({"Id":40,"StartTijd":"2026-03-27T10:00:00.000+01:00",
                             "EindTijd":"2026-03-27T10:45:00.000+01:00","Status":"asGepland","Locatie":"loPraktijk",
                             "Notitie":"graag de hoek"})j"),
                     QStringLiteral("Notitie"), QStringLiteral("graag de hoek, rolstoel"),
                     QStringLiteral("2026-03-30T10:00:00.000+02:00"), QStringLiteral("StartTijd"),
                     QStringLiteral("2026-03-28T10:00:00.000+01:00"), QStringLiteral("Begintijd"),
                     QStringLiteral("30-03-2026 10:00"), QStringLiteral("28-03-2026 10:00"),
                     QStringLiteral("De afspraak is intussen op een andere plek verwijderd"),
                     [] {
                         const TAfspraakGegevens geladen = TAgendaData::Afspraak(40);
                         auto a = std::make_shared<TAfspraakGegevens>(geladen);
                         // Made without a zone, so it is local time. It equals the row's
                         // 10:00+01:00 only where the local clock is one hour ahead of UTC on that
                         // day.
                         a->Start = QDateTime(QDate(2026, 3, 28), QTime(10, 0));
                         return TOpslag{[a, geladen] {
                                            // The caption is looked up under "Start", the member
                                            // of the screen's own type, while the store calls the
                                            // same value "StartTijd".
                                            TAgendaData::WijzigSamengevoegd(
                                                geladen, *a,
                                                {QStringLiteral("De afspraak"),
                                                 {{QStringLiteral("Start"), QStringLiteral("Begintijd")}}},
                                                {});
                                        },
                                        {}};
                     },
                     QStringLiteral("agenda/WijzigAfspraak"), QStringLiteral("POST")});
        return g;
    }();
    return gevallen;
}

// A stored value, a date-time read as a moment.
QJsonValue Vorm(const QJsonValue& w)
{
    // Makes different spellings of one moment equal: "2026-03-28T10:00:00.000+01:00" and
    // "2026-03-28T09:00:00Z" both become 1774688400. Without this a test would fail on a mere
    // change of offset or of milliseconds.
    if (w.isString()) {
        const QDateTime t = QDateTime::fromString(w.toString(), Qt::ISODateWithMs);
        // A plain date such as "2024-03-31" also parses, but is exactly ten characters long and so
        // stays text. It is a day, and turning it into a moment would tie it to the local zone.
        if (t.isValid() && w.toString().size() > 10)
            return t.toMSecsSinceEpoch() / 1000.0;
    }
    return w;
}

TEST_F(Samenvoegen, BothDesksChangesLand)
{
    for (const TGeval& g : Gevallen()) {
        SCOPED_TRACE(g.soort);
        // The order is what makes the case: store, load, change by the other desk, save. A change
        // made before the load would simply be part of what the screen read.
        server.ZetEntiteiten(g.set, {g.opgeslagen});
        const TOpslag o = g.laad();
        AndereBalie(g, g.anderLid, g.anderWaarde);
        vragen.clear();
        // Called without FoutVan, so an error from the save fails the test instead of being
        // returned as text.
        o.Bewaar();
        const QJsonObject na = server.Entiteit(g.set, g.id);
        EXPECT_EQ(Vorm(na.value(g.anderLid)), Vorm(g.anderWaarde));
        EXPECT_EQ(Vorm(na.value(g.eigenLid)), Vorm(g.eigenWaarde));
        // The desks changed different members, so there is nothing to choose between and the user
        // must not be bothered.
        EXPECT_TRUE(vragen.isEmpty()) << vragen.join(u'\n').toStdString();
    }
}

TEST_F(Samenvoegen, BothChangedOneMemberAsksAndNoSendsNothing)
{
    for (const TGeval& g : Gevallen()) {
        SCOPED_TRACE(g.soort);
        // Both answers run from a freshly filled store and a new load, so the "yes" round does not
        // build on what the "no" round left.
        for (const bool antwoord : {false, true}) {
            server.ZetEntiteiten(g.set, {g.opgeslagen});
            const TOpslag o = g.laad();
            // The same helper as in the test above, but now aimed at the user's own member, which
            // turns the second change into a clash.
            AndereBalie(g, g.eigenLid, g.botsWaarde);
            vragen.clear();
            ja = antwoord;
            // Cleared after the load, so the requests counted below belong to the save alone.
            server.WisVerzoeken();
            const QString fout = FoutVan(o.Bewaar);
            // Stops the test here if no question was asked, since the next checks read vragen[0].
            // Two questions for one save are wrong too.
            ASSERT_EQ(vragen.size(), 1);
            EXPECT_TRUE(vragen[0].contains(g.kop)) << vragen[0].toStdString();
            EXPECT_TRUE(vragen[0].contains(g.botsTekst)) << vragen[0].toStdString();
            EXPECT_TRUE(vragen[0].contains(g.eigenTekst)) << vragen[0].toStdString();
            const QJsonObject na = server.Entiteit(g.set, g.id);
            if (!antwoord) {
                EXPECT_EQ(fout, QStringLiteral("Niet opnieuw verstuurd."));
                // The stored value alone could not prove this: a write that sent the other desk's
                // value back would leave the same store.
                EXPECT_EQ(Naar(g.schrijfVerb, g.schrijfPad).size(), 0u);
                EXPECT_EQ(Vorm(na.value(g.eigenLid)), Vorm(g.botsWaarde));
            } else {
                EXPECT_EQ(fout, QString());
                // "Yes" replaces the member as a whole. In the report row the store ends with
                // "Nagels geknipt\r\nClavus", and the other desk's "Eelt verwijderd" is gone.
                EXPECT_EQ(Vorm(na.value(g.eigenLid)), Vorm(g.eigenWaarde));
            }
        }
    }
}

TEST_F(Samenvoegen, DeletedMeanwhileIsToldAndNothingIsMade)
{
    for (const TGeval& g : Gevallen()) {
        SCOPED_TRACE(g.soort);
        server.ZetEntiteiten(g.set, {g.opgeslagen});
        const TOpslag o = g.laad();
        // Deletes the record after the load by emptying its set.
        server.ZetEntiteiten(g.set, {});
        server.WisVerzoeken();
        const QString fout = FoutVan(o.Bewaar);
        EXPECT_FALSE(fout.isEmpty());
        EXPECT_TRUE(fout.startsWith(g.verwijderdTekst)) << fout.toStdString();
        // The save may read to find out that the record is gone, but any other verb could bring it
        // back or make a new one.
        for (const auto& v : server.Verzoeken())
            EXPECT_EQ(v.Methode, QStringLiteral("GET")) << v.Pad.toStdString();
        // Checked apart from the requests, because the store must still be empty whatever path the
        // save took.
        EXPECT_TRUE(server.Entiteiten(g.set).empty());
    }
}

TEST_F(Samenvoegen, NothingChangedAtTheServerSendsTodaysPut)
{
    for (const TGeval& g : Gevallen()) {
        SCOPED_TRACE(g.soort);
        server.ZetEntiteiten(g.set, {g.opgeslagen});
        const TOpslag o = g.laad();
        // Leaves the load out of the count, so one write here means one write by the save.
        server.WisVerzoeken();
        o.Bewaar();
        const auto puts = Naar(g.schrijfVerb, g.schrijfPad);
        ASSERT_EQ(puts.size(), 1u);
        if (!o.Vandaag.isEmpty()) {
            // Compared byte for byte, so the order of the members and the notation of numbers
            // count as well. Rows without an expected body skip this.
            EXPECT_EQ(puts[0].Inhoud, o.Vandaag);
        }
        EXPECT_EQ(Vorm(server.Entiteit(g.set, g.id).value(g.eigenLid)),
                  Vorm(g.eigenWaarde));
    }
}

} // namespace

namespace {

// The server applies the save but its answer is lost (a gateway's 504): the
// next press finds its own write, asks nothing, and what both desks changed
// stands.
TEST_F(Samenvoegen, ALostAnswerThenTheNextPressFindsItsOwnWrite)
{
    for (const TGeval& g : Gevallen()) {
        if (g.schrijfVerb != u"PUT")
            continue;
        SCOPED_TRACE(g.soort);
        server.ZetEntiteiten(g.set, {g.opgeslagen});
        const TOpslag o = g.laad();
        AndereBalie(g, g.anderLid, g.anderWaarde);
        int puts = 0;
        // Replaces the handling of a PUT on this path. Klant(5) and BehandelingType(3) each serve
        // two rows, so a later route for the same path has to win over the earlier one.
        server.Route(QStringLiteral("PUT"), g.schrijfPad, [&](const TOpgenomenVerzoek& v) {
            ++puts;
            QJsonObject a = server.Entiteit(g.set, g.id);
            const QJsonObject b = v.Json();
            // Lays the sent members over the stored record, so members that the body leaves out
            // keep their value.
            for (auto it = b.begin(); it != b.end(); ++it)
                a.insert(it.key(), it.value());
            // Stored before the answer is chosen. That order is the case itself: the client hears
            // of a failure although the write has landed.
            server.ZetEntiteiten(g.set, {a});
            return puts == 1 ? TNepAntwoord::Fout(504, QStringLiteral("Gateway"), QStringLiteral("Time-out"))
                             : TNepAntwoord::Json(200, QJsonDocument(a).toJson(QJsonDocument::Compact));
        });
        vragen.clear();
        // The first press has to report the 504; the user would otherwise believe that the save
        // was confirmed.
        EXPECT_FALSE(FoutVan(o.Bewaar).isEmpty());
        // The second press still compares with the original load. For the client card that is
        // "Dorpsweg", while the server and the user now both have "Molenweg": changed on both
        // sides but equal, so no clash. It must end without an error.
        const QString fout = FoutVan(o.Bewaar);
        EXPECT_EQ(fout, QString());
        EXPECT_TRUE(vragen.isEmpty()) << vragen.join(u'\n').toStdString();
        const QJsonObject na = server.Entiteit(g.set, g.id);
        EXPECT_EQ(Vorm(na.value(g.anderLid)), Vorm(g.anderWaarde));
        // The report row also guards against joining twice: the stored text must hold "Clavus"
        // once, not a second time from the second press.
        EXPECT_EQ(Vorm(na.value(g.eigenLid)), Vorm(g.eigenWaarde));
        // Leaves open whether the second press writes again or sees that nothing is left to send,
        // but allows no more than one write per press.
        EXPECT_LE(puts, 2);
        // The route holds this row's locals: none is left to call them.
        server.Route(QStringLiteral("PUT"), g.schrijfPad, [](const TOpgenomenVerzoek&) { return TNepAntwoord::Leeg(404); });
    }
}

// A note of several lines, as stored (CR LF) or typed (LF): its further
// lines stand indented under its first, never at the left like a heading;
// "&" and markup stay as they are.
TEST_F(Samenvoegen, TheQuestionKeepsTheLinesOfAValueUnderIt)
{
    vragen.clear();
    ja = true;
    // Calls the question directly, without a save or a server. After the caption come the value at
    // the load, the value stored elsewhere and the user's own, in the order in which the text
    // lists them.
    kvl::VraagOverschrijven(QStringLiteral("Deze notitie"),
                            {{QStringLiteral("Tekst"), QStringLiteral("loopt slecht\r\nbril"),
                              QStringLiteral("Jansen & Zn. <b>vet</b>\r\nregel twee"),
                              QStringLiteral("loopt slecht\nbril & stok")}});
    ASSERT_EQ(vragen.size(), 1);
    // The whole text is compared, so spacing counts: four spaces before a label, eight before a
    // value's further lines. The CR LF of the stored values and the LF of the typed one both come
    // out as a single line feed.
    EXPECT_EQ(vragen[0], u"Deze notitie is intussen op een andere plek opgeslagen, met een andere waarde voor wat u "
                         u"hebt gewijzigd:\n"
                         u"\nTekst"
                         u"\n    bij het openen: loopt slecht\n        bril"
                         u"\n    daar opgeslagen: Jansen & Zn. <b>vet</b>\n        regel twee"
                         u"\n    door u ingevuld: loopt slecht\n        bril & stok\n"
                         u"\nUw waarde opslaan in plaats van die van de ander? Bij Nee wordt niets opgeslagen."_qs);
}

} // namespace
