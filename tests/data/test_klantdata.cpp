// Client data access against the fake server, and the BSN check.

#include "DataProef.h"
#include "uKlantData.h"

#include <QUrl>

namespace {

// A BSN passes when the sum S of its nine digits, weighted 9, 8, 7, 6, 5, 4, 3, 2 and -1, can be
// divided by 11. For 111222333 that is 9+8+7 + 2*(6+5+4) + 3*(3+2-1) = 66 = 6*11. The table also
// fixes the rules around the sum: which characters drop out, which lengths are accepted and which
// message belongs to which refusal.
TEST(Bsn, Elfproef)
{
    // An empty fout means that the number is accepted. BsnFout reports by text alone, so callers
    // must test for an empty result.
    struct Geval {
        const char16_t* tekst;
        const char16_t* fout;
    };
    // Text without digits counts as "not filled in" and gives no error. Eight digits get a leading
    // zero, seven or ten are a length error. The rows with a letter, a hyphen or wide digits are
    // nine characters long, so their length cannot be what gets them refused.
    const Geval gevallen[] = {
        {u"", u""},
        {u"  . . ", u""},
        {u"111222333", u""},       // S = 66
        {u"000000000", u""},       // S = 0
        {u" 1112.22.333 ", u""},   // blanks and full stops go
        {u"11122233", u"Dit BSN klopt niet (elfproef)."}, // read as 011122233, S = 48
        {u"123456789", u"Dit BSN klopt niet (elfproef)."}, // S = 147
        {u"1234567890", u"Een BSN heeft 9 cijfers."},
        {u"1234567", u"Een BSN heeft 9 cijfers."},
        {u"12345678a", u"Een BSN bestaat alleen uit cijfers."},
        {u"12345-789", u"Een BSN bestaat alleen uit cijfers."},
        {u"１２３４５６７８９", u"Een BSN bestaat alleen uit cijfers."}, // wide digits are no digits
        {u"100000009", u""},       // S = 9 - 9 = 0
        {u"010000009", u"Dit BSN klopt niet (elfproef)."}, // S = 8 - 9 = -1
    };
    // The input is streamed behind the check because a mismatch in the result alone would not tell
    // which row of the table failed.
    for (const Geval& g : gevallen)
        EXPECT_EQ(BsnFout(QString::fromUtf16(g.tekst)), QString::fromUtf16(g.fout)) << QString::fromUtf16(g.tekst).toStdString();
}

// Adds nothing to the base; its name becomes the suite name in the test output. GoogleTest builds
// a new fixture object for each TEST_F, so members set in one test do not reach the next.
class KlantData : public TDataProef {};

TEST_F(KlantData, ZoekSendsTheTermAsTypedAndMapsTheRows)
{
    // The rows come back as given here, whatever filter the request carries: the second client
    // does not match the term and is still expected below. Selection is therefore tested through
    // the query text, mapping through the rows.
    Lijst(QStringLiteral("Klant"),
          R"([{"Id":1,"Voornaam":"Sean","Achternaam":"O'Brien","Plaats":"Epe","Mobiel":" 0612345678 ","Telefoon":null,
               "Geboortedatum":"1950-07-04","SimmsClassificatie":2,"Diabetes":true,"Email":"  "},
              {"Id":2,"Voornaam":"Ans","Tussenvoegsel":"de","Achternaam":"Vries","Plaats":"Ede","Mobiel":null,
               "Telefoon":"0318-123456","Geboortedatum":null,"Email":"ans@example.nl"}])");
    // The term has blanks around it, a quote and an ampersand. The outer blanks are trimmed, the
    // quote is doubled for the filter literal, and the ampersand has to be escaped in the URL or
    // it would start a new query parameter.
    const auto rijen = TKlantData::Zoek(QStringLiteral("  O'Brien & Zn  "));
    // Decoded by the server, the term stands once in each literal, its quote
    // doubled once: "&" did not split the query.
    const QString filter = Een(QStringLiteral("GET"), QStringLiteral("Klant")).QueryWaarde(QStringLiteral("$filter"));
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Actief eq true and (contains(Achternaam,'O''Brien & Zn') or "
                                                 "contains(Voornaam,'O''Brien & Zn')")))
        << filter.toStdString();
    // The prefix above shows two of the six literals, so four more conditions carry the same term.
    // Adding or dropping a searched field changes this number.
    EXPECT_EQ(filter.count(QStringLiteral("'O''Brien & Zn'")), 6);
    EXPECT_EQ(Een(QStringLiteral("GET"), QStringLiteral("Klant")).QueryWaarde(QStringLiteral("$top")), QStringLiteral("200"));
    ASSERT_EQ(rijen.size(), 2u);
    // With no Tussenvoegsel in the row the name has a single blank between its parts.
    EXPECT_EQ(rijen[0].Naam, QStringLiteral("Sean O'Brien"));
    // The mobile number comes first and loses its outer blanks.
    EXPECT_EQ(rijen[0].Telefoon, QStringLiteral("0612345678"));
    // The server's year-month-day becomes day-month-year. Day 4 and month 7 differ, so swapping
    // them would show here.
    EXPECT_EQ(rijen[0].Geboorte, QStringLiteral("04-07-1950"));
    EXPECT_EQ(rijen[0].Simms, 2);
    EXPECT_TRUE(rijen[0].Diabetes);
    EXPECT_FALSE(rijen[0].GeenContact); // a mobile number is known
    EXPECT_EQ(rijen[1].Naam, QStringLiteral("Ans de Vries"));
    // Mobiel is null in this row, so the ordinary telephone number takes its place.
    EXPECT_EQ(rijen[1].Telefoon, QStringLiteral("0318-123456"));
    EXPECT_EQ(rijen[1].Geboorte, QString());
    // This client has a mail address and no mobile number. One of the two is enough to count as
    // reachable.
    EXPECT_FALSE(rijen[1].GeenContact);
}

// GeenContact looks at mail and mobile alone. A mobile number of blanks counts as missing, and the
// landline number is still shown in Telefoon without making the client reachable.
TEST_F(KlantData, ZoekGeenContactWithoutMailAndMobile)
{
    // the birth date comes as the server's zero date: none
    Lijst(QStringLiteral("Klant"), R"([{"Id":3,"Voornaam":"Piet","Achternaam":"Bos","Mobiel":" ","Email":null,
                                        "Telefoon":"0318-1","Geboortedatum":"1899-12-30T00:00:00"}])");
    const auto rijen = TKlantData::Zoek(QString());
    ASSERT_EQ(rijen.size(), 1u);
    EXPECT_EQ(rijen[0].Geboorte, QString());
    EXPECT_TRUE(rijen[0].GeenContact);
    EXPECT_EQ(rijen[0].Telefoon, QStringLiteral("0318-1"));
    // Without a term the contains conditions are left out altogether, and the limit of 200 rows
    // stays.
    EXPECT_EQ(Query(QStringLiteral("Klant")), QStringLiteral("$filter=Actief eq true&$orderby=Achternaam,Voornaam&$top=200"));
}

// Follows a client through reading, updating and inserting. In the calls here the second argument
// of Bewaar points to a client when an existing one is saved (a PUT on its key) and is nullptr for
// a new one.
TEST_F(KlantData, HaalNieuwEnBewaar)
{
    // Actief starts as false so that the true in the PUT body can only have been set by Bewaar.
    server.ZetEntiteiten(QStringLiteral("Klant"),
                         {Obj(R"({"Id":5,"Voornaam":"Jan","Achternaam":"Bos","Actief":false,
                                  "AangemaaktOp":"2020-01-02T03:04:05"})")});
    TKlant k = TKlantData::Haal(5);
    EXPECT_EQ(k.VolledigeNaam(), QStringLiteral("Jan Bos"));
    // Key 6 is not stored. Haal must end in this message and not return an empty client, which a
    // caller could mistake for a new one.
    EXPECT_EQ(Fout([] { TKlantData::Haal(6); }), QStringLiteral("Klant niet gevonden"));

    // An existing client is put active again, its creation moment untouched.
    TKlantData::Bewaar(k, &k);
    const QJsonObject put = Een(QStringLiteral("PUT"), QStringLiteral("Klant(5)")).Json();
    EXPECT_TRUE(put.value(u"Actief").toBool());
    // The moment was read without a fraction and goes back with milliseconds; the value itself is
    // the same.
    EXPECT_EQ(put.value(u"AangemaaktOp").toString(), QStringLiteral("2020-01-02T03:04:05.000"));

    TKlant n = TKlantData::Nieuw();
    EXPECT_TRUE(n.HerinneringPerEmail);
    EXPECT_TRUE(n.Actief);
    // Id 0 marks a client the server has not stored yet.
    EXPECT_EQ(n.Id, 0);
    n.Voornaam = QStringLiteral("Els");
    // The second of slack lets a moment that was cut to whole seconds pass. At 10:00:05.800 the
    // bound is 10:00:04.800, so 10:00:05.000 still counts as later.
    const QDateTime voor = QDateTime::currentDateTime().addSecs(-1);
    TKlantData::Bewaar(n, nullptr);
    // Bewaar writes the key and the creation moment back into the caller's object, so the same
    // object can be used on as an existing client.
    EXPECT_GT(n.Id, 0); // the server's new key
    EXPECT_GE(n.AangemaaktOp, voor);
    EXPECT_EQ(server.Entiteit(QStringLiteral("Klant"), n.Id).value(u"Voornaam").toString(), QStringLiteral("Els"));
}

// A save fills in Actief and the creation moment, as the test above shows. When the server refuses
// the insert, those changes may not stay behind in the caller's object, or a client that was not
// stored would look like one that was.
TEST_F(KlantData, BewaarThatFailsLeavesTheClientAsItWas)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("Klant"),
                    TNepAntwoord::Fout(400, QStringLiteral("Ongeldig"), QStringLiteral("Achternaam ontbreekt")));
    TKlant n = TKlantData::Nieuw();
    // Set against the default of true; otherwise a leftover change by Bewaar could not be told
    // from the starting value.
    n.Actief = false;
    EXPECT_TRUE(Fout([&] { TKlantData::Bewaar(n, nullptr); }).contains(QStringLiteral("Achternaam ontbreekt")));
    EXPECT_EQ(n.Id, 0);
    EXPECT_FALSE(n.Actief);
    EXPECT_FALSE(n.AangemaaktOp.isValid());
}

// The four pick lists share one query, active rows by name, but differ when the server fails:
// Groepen gives an empty list, Verzekeraars passes the error on.
TEST_F(KlantData, PickListsAndGroups)
{
    Lijst(QStringLiteral("Verzekeraar"), R"([{"Id":1,"Naam":"Zilveren Kruis","UzoviCode":"3311"}])");
    Lijst(QStringLiteral("BehandelingType"), R"([{"Id":7,"Naam":"Medisch"}])");
    Lijst(QStringLiteral("Medewerker"), R"([{"Id":3,"Naam":"Bea"}])");
    Lijst(QStringLiteral("KlantGroep"), R"([{"Id":2,"Naam":"Zorgcentrum"}])");
    const auto v = TKlantData::Verzekeraars();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].UzoviCode, QStringLiteral("3311"));
    const auto t = TKlantData::Behandeltypes();
    const auto m = TKlantData::Medewerkers();
    const auto g = TKlantData::Groepen();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].Naam, QStringLiteral("Medisch"));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].Id, 3);
    ASSERT_EQ(g.size(), 1u);
    for (const char16_t* set : {u"Verzekeraar", u"BehandelingType", u"Medewerker", u"KlantGroep"})
        EXPECT_EQ(Query(QString::fromUtf16(set)), QStringLiteral("$filter=Actief eq true&$orderby=Naam"));

    // The new answer takes the place of the list set above. A failing group list is swallowed, so
    // a caller cannot tell "no groups" from "could not be read".
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("KlantGroep"),
                    TNepAntwoord::Fout(500, QStringLiteral("x"), QStringLiteral("kapot")));
    EXPECT_TRUE(TKlantData::Groepen().empty());
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Verzekeraar"),
                    TNepAntwoord::Fout(500, QStringLiteral("x"), QStringLiteral("kapot")));
    EXPECT_TRUE(Fout([] { TKlantData::Verzekeraars(); }).contains(QStringLiteral("kapot")));
}

// Both lists are asked for one client, newest first. Treatments need $expand because type and
// employee are separate entities, whose names are copied flat into the row.
TEST_F(KlantData, BehandelingenEnAnamneses)
{
    Lijst(QStringLiteral("Behandeling"),
          R"([{"Id":9,"Datum":"2026-03-05T10:30:00","BehandelingType":{"Id":7,"Naam":"Medisch"},
               "Medewerker":{"Id":3,"Naam":"Bea"},"Verslag":"Likdoorn verwijderd"},
              {"Id":8,"Datum":"2026-02-01T09:00:00","BehandelingType":null,"Medewerker":null,"Verslag":null}])");
    Lijst(QStringLiteral("Anamnese"),
          R"([{"Id":4,"Datum":"2026-01-10","Hoofdklacht":"Pijn","Conclusie":null,"SimmsClassificatie":1}])");
    const auto b = TKlantData::Behandelingen(12);
    const auto a = TKlantData::Anamneses(12);
    EXPECT_EQ(Query(QStringLiteral("Behandeling")),
              QStringLiteral("$filter=Klant/Id eq 12&$orderby=Datum desc&$expand=BehandelingType,Medewerker"));
    EXPECT_EQ(Query(QStringLiteral("Anamnese")), QStringLiteral("$filter=Klant/Id eq 12&$orderby=Datum desc"));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].Datum, QDateTime(QDate(2026, 3, 5), QTime(10, 30)));
    EXPECT_EQ(b[0].Behandeling, QStringLiteral("Medisch"));
    EXPECT_EQ(b[0].Medewerker, QStringLiteral("Bea"));
    EXPECT_EQ(b[0].Verslag, QStringLiteral("Likdoorn verwijderd"));
    // A null reference and a null text both end as empty text. QString() equals an empty string in
    // the comparison, so this does not tell null from empty.
    EXPECT_EQ(b[1].Behandeling, QString());
    EXPECT_EQ(b[1].Medewerker, QString());
    EXPECT_EQ(b[1].Verslag, QString());
    ASSERT_EQ(a.size(), 1u);
    // A date without a time part reads as midnight of that day.
    EXPECT_EQ(a[0].Datum, QDateTime(QDate(2026, 1, 10), QTime(0, 0)));
    EXPECT_EQ(a[0].Hoofdklacht, QStringLiteral("Pijn"));
    EXPECT_EQ(a[0].Conclusie, QString());
    EXPECT_EQ(a[0].Simms, 1);
}

TEST_F(KlantData, NieuweAnamneseCopiesCareDataFromTheClient)
{
    // An empty set gives the POST a collection to arrive in.
    server.ZetEntiteiten(QStringLiteral("Anamnese"), {});
    TKlant k;
    k.Id = 12;
    k.SimmsClassificatie = 3;
    k.Zorgprofiel = 2;
    TKlantData::NieuweAnamnese(k, QString());
    const QJsonObject body = Een(QStringLiteral("POST"), QStringLiteral("Anamnese")).Json();
    // The client goes along as a reference to its key and not as a nested object. That is why
    // setting k.Id is enough to link the two.
    EXPECT_EQ(body.value(u"Klant@xdata.ref").toString(), QStringLiteral("Klant(12)"));
    EXPECT_EQ(body.value(u"Datum").toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_TRUE(body.value(u"Hoofdklacht").isString()); // a value, also when empty
    EXPECT_EQ(body.value(u"SimmsClassificatie").toInt(), 3);
    EXPECT_EQ(body.value(u"Zorgprofiel").toInt(), 2);
}

// Three server operations return the same row shape, so one body serves as the answer to each and
// the loop checks the results alike. The parameters sent are checked per operation afterwards.
TEST_F(KlantData, HistorieDeclaratieEnZorgverlenerShareTheMapping)
{
    const QByteArray items = R"([{"Datum":"2026-03-05T10:00:00","Soort":"factuur","Titel":"F2026-001",
                                  "Details":"Medisch","Bedrag":45.5,"ReferentieId":3},
                                 {"Datum":"2026-03-01T10:00:00","Soort":"behandeling","Titel":"Medisch",
                                  "Details":"","Bedrag":0,"ReferentieId":4}])";
    Waarde(QStringLiteral("GET"), QStringLiteral("dossier/KlantHistorie"), items);
    Waarde(QStringLiteral("GET"), QStringLiteral("declaratie/DeclaratieOverzicht"), items);
    Waarde(QStringLiteral("GET"), QStringLiteral("dossier/ZorgverlenerRapport"), items);
    const std::vector<THistorieRegel> lijsten[] = {
        TKlantData::Historie(12, QString()),
        TKlantData::Declaratie(12, 2026),
        TKlantData::Zorgverlener(12, QStringLiteral("Huisarts & co"), QStringLiteral("Dr. Jansen")),
    };
    for (const auto& l : lijsten) {
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].Titel, QStringLiteral("F2026-001"));
        // Currency counts in ten-thousandths: 45.5 * 10000 = 455000.
        EXPECT_EQ(l[0].Bedrag, Currency::VanEenheden(455000));
        EXPECT_EQ(l[0].Datum, QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        EXPECT_EQ(l[1].Soort, QStringLiteral("behandeling"));
    }
    const auto h = Een(QStringLiteral("GET"), QStringLiteral("dossier/KlantHistorie"));
    EXPECT_EQ(h.QueryWaarde(QStringLiteral("KlantId")), QStringLiteral("12"));
    EXPECT_EQ(h.QueryWaarde(QStringLiteral("Soort")), QString());
    EXPECT_EQ(Een(QStringLiteral("GET"), QStringLiteral("declaratie/DeclaratieOverzicht")).QueryWaarde(QStringLiteral("Jaar")),
              QStringLiteral("2026"));
    const auto z = Een(QStringLiteral("GET"), QStringLiteral("dossier/ZorgverlenerRapport"));
    // Shows that the ampersand was escaped; unescaped, the value would have ended after "Huisarts
    // ".
    EXPECT_EQ(z.QueryWaarde(QStringLiteral("BestemdVoor")), QStringLiteral("Huisarts & co"));
    EXPECT_EQ(z.QueryWaarde(QStringLiteral("AangevraagdDoor")), QStringLiteral("Dr. Jansen"));
}

// The result is today's treatment, if there is one; the output parameter gets the type of the
// newest treatment, whatever its day. The dates are made from the clock because the method
// compares with the current day.
TEST_F(KlantData, BehandelingVandaag)
{
    const QString vandaag = QDate::currentDate().toString(Qt::ISODate);
    const QString gisteren = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    struct Geval {
        const char* naam;
        QString lijst;
        int verwachtId; // 0: none
        int laatsteType;
    };
    // The second row shows that the two answers are independent: treatment 9 is today's, and its
    // missing type gives 0 without a look at type 6 of the row below. Its single arg() fills both
    // %1 marks. In the third row yesterday's treatment still supplies type 6.
    const Geval gevallen[] = {
        {"today's is the newest",
         QStringLiteral(R"([{"Id":9,"Datum":"%1T10:00:00","BehandelingType":{"Id":7,"Naam":"Medisch"}},
                            {"Id":8,"Datum":"%2T10:00:00","BehandelingType":{"Id":6,"Naam":"Basis"}}])")
             .arg(vandaag, gisteren),
         9, 7},
        {"newest without type, today's second",
         QStringLiteral(R"([{"Id":9,"Datum":"%1T16:00:00","BehandelingType":null},
                            {"Id":8,"Datum":"%1T09:00:00","BehandelingType":{"Id":6,"Naam":"Basis"}}])")
             .arg(vandaag),
         9, 0},
        {"none today", QStringLiteral(R"([{"Id":8,"Datum":"%1T10:00:00","BehandelingType":{"Id":6}}])").arg(gisteren), 0, 6},
        {"no treatments", QStringLiteral("[]"), 0, 0},
    };
    for (const Geval& g : gevallen) {
        // Clears the requests of the previous round, so that the Query check below looks at this
        // round's request.
        server.WisVerzoeken();
        Lijst(QStringLiteral("Behandeling"), g.lijst.toUtf8());
        // Starts at -1, a value no row expects, so the method has to write the parameter even when
        // there are no treatments.
        int laatste = -1;
        const auto b = TKlantData::BehandelingVandaag(12, laatste);
        EXPECT_EQ(b ? b->Id : 0, g.verwachtId) << g.naam;
        EXPECT_EQ(laatste, g.laatsteType) << g.naam;
        // The query holds no date condition. The 20 newest treatments are fetched and the choice
        // of today's is made on this side.
        EXPECT_EQ(Query(QStringLiteral("Behandeling")),
                  QStringLiteral("$filter=Klant/Id eq 12&$orderby=Datum desc&$top=20&$expand=Klant,BehandelingType,Medewerker"))
            << g.naam;
    }
}

TEST_F(KlantData, VoegVerslagToeAppendsOnANewLine)
{
    // The three old reports take different paths: text is kept with its trailing blank and gets CR
    // LF before the addition, while blanks alone or null are replaced, so no report starts with an
    // empty line.
    server.ZetEntiteiten(QStringLiteral("Behandeling"),
                         {Obj(R"({"Id":9,"Datum":"2026-03-05T10:00:00","Verslag":"Eelt "})"),
                          Obj(R"({"Id":10,"Datum":"2026-03-05T11:00:00","Verslag":"   "})"),
                          Obj(R"({"Id":11,"Datum":"2026-03-05T12:00:00","Verslag":null})")});
    struct Geval {
        int id;
        const char16_t* verwacht;
    };
    for (const Geval& g : {Geval{9, u"Eelt \r\nNagels geknipt"}, Geval{10, u"Nagels geknipt"}, Geval{11, u"Nagels geknipt"}}) {
        TBehandeling b = *TClientSession::Instance().Client().Get<TBehandeling>(g.id);
        TKlantData::VoegVerslagToe(b, QStringLiteral("Nagels geknipt"));
        // Both copies are checked: the caller's object and the entity stored on the server.
        EXPECT_EQ(b.Verslag.value_or(QString()), QString::fromUtf16(g.verwacht)) << g.id;
        EXPECT_EQ(server.Entiteit(QStringLiteral("Behandeling"), g.id).value(u"Verslag").toString(),
                  QString::fromUtf16(g.verwacht))
            << g.id;
    }
}

// The longer report may reach the caller's object only after the server has accepted it. Were it
// kept after a failed PUT, a second try would append again and give "Eelt", "extra", "extra".
TEST_F(KlantData, VoegVerslagToeKeepsTheTreatmentWhenThePutFails)
{
    server.ZetEntiteiten(QStringLiteral("Behandeling"), {Obj(R"({"Id":9,"Datum":"2026-03-05T10:00:00","Verslag":"Eelt"})")});
    TBehandeling b = *TClientSession::Instance().Client().Get<TBehandeling>(9);
    server.Antwoord(QStringLiteral("PUT"), QStringLiteral("Behandeling(9)"),
                    TNepAntwoord::Fout(409, QStringLiteral("Conflict"), QStringLiteral("Gewijzigd door een ander")));
    EXPECT_TRUE(Fout([&] { TKlantData::VoegVerslagToe(b, QStringLiteral("extra")); })
                    .contains(QStringLiteral("Gewijzigd door een ander")));
    EXPECT_EQ(b.Verslag.value_or(QString()), QStringLiteral("Eelt"));
}

// Type and employee are looked up by key first, and the POST follows only when both are found. The
// new treatment refers to them and to the client by key.
TEST_F(KlantData, NieuweBehandeling)
{
    server.ZetEntiteiten(QStringLiteral("Behandeling"), {});
    Lijst(QStringLiteral("BehandelingType"), R"([{"Id":7,"Naam":"Medisch"}])");
    Lijst(QStringLiteral("Medewerker"), R"([{"Id":3,"Naam":"Bea"}])");
    TKlant k;
    k.Id = 12;
    const QDateTime voor = QDateTime::currentDateTime().addSecs(-1);
    TKlantData::NieuweBehandeling(k, 7, 3, QStringLiteral("Verslag"));
    const auto types = Een(QStringLiteral("GET"), QStringLiteral("BehandelingType"));
    EXPECT_EQ(types.QueryWaarde(QStringLiteral("$filter")), QStringLiteral("Id eq 7"));
    EXPECT_EQ(Een(QStringLiteral("GET"), QStringLiteral("Medewerker")).QueryWaarde(QStringLiteral("$filter")),
              QStringLiteral("Id eq 3"));
    const QJsonObject body = Een(QStringLiteral("POST"), QStringLiteral("Behandeling")).Json();
    EXPECT_EQ(body.value(u"Klant@xdata.ref").toString(), QStringLiteral("Klant(12)"));
    EXPECT_EQ(body.value(u"Medewerker@xdata.ref").toString(), QStringLiteral("Medewerker(3)"));
    EXPECT_EQ(body.value(u"BehandelingType@xdata.ref").toString(), QStringLiteral("BehandelingType(7)"));
    EXPECT_EQ(body.value(u"Verslag").toString(), QStringLiteral("Verslag"));
    EXPECT_GE(QDateTime::fromString(body.value(u"Datum").toString(), Qt::ISODateWithMs), voor);

    server.WisVerzoeken();
    // The type list set earlier still answers, so the missing employee alone causes the refusal.
    // The message is one text for both lookups.
    Lijst(QStringLiteral("Medewerker"), "[]");
    EXPECT_EQ(Fout([&] { TKlantData::NieuweBehandeling(k, 7, 99, QStringLiteral("x")); }),
              QStringLiteral("Behandeling of medewerker niet gevonden"));
    EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("Behandeling")).empty());
}

// Reads practice settings by a text key. An empty PraktijkTelefoon falls back to WebTelefoon; a
// null value, an unknown key and a server error each give empty text, so a caller gets no sign of
// a failure.
TEST_F(KlantData, PraktijkFollowsTheFallbacks)
{
    server.ZetTekstSleutel(QStringLiteral("Instelling"), QStringLiteral("Sleutel"));
    server.ZetEntiteiten(QStringLiteral("Instelling"),
                         {Obj(R"({"Sleutel":"PraktijkNaam","Waarde":"Voetzorg O'Brien & Zn"})"),
                          Obj(R"({"Sleutel":"PraktijkTelefoon","Waarde":""})"),
                          Obj(R"({"Sleutel":"WebTelefoon","Waarde":"0318-555"})"),
                          Obj(R"({"Sleutel":"Leeg","Waarde":null})")});
    EXPECT_EQ(TKlantData::Praktijk(QStringLiteral("PraktijkNaam")), QStringLiteral("Voetzorg O'Brien & Zn"));
    EXPECT_EQ(TKlantData::Praktijk(QStringLiteral("PraktijkTelefoon")), QStringLiteral("0318-555"));
    EXPECT_EQ(TKlantData::Praktijk(QStringLiteral("Leeg")), QString());
    EXPECT_EQ(TKlantData::Praktijk(QStringLiteral("Bestaat'niet")), QString());
    // This key was read with a value above. The empty result now shows that the earlier value is
    // not kept and that the setting is asked again.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("Instelling('PraktijkNaam')"),
                    TNepAntwoord::Fout(500, QStringLiteral("x"), QStringLiteral("kapot")));
    EXPECT_EQ(TKlantData::Praktijk(QStringLiteral("PraktijkNaam")), QString());
}

} // namespace
