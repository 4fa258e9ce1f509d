// Practice data access against the fake server, and its text routines.

#include "DataProef.h"
#include "uPraktijkData.h"

namespace {

// Builds a local date and time; without hour and minute it is midnight, which the tests use for
// whole days.
QDateTime Moment(int j, int m, int d, int u = 0, int min = 0)
{
    return QDateTime(QDate(j, m, d), QTime(u, min));
}

// ---- text routines ----

TEST(PraktijkTijden, LeesTijd)
{
    // minuten counts from midnight and has a meaning only where ok is true.
    struct Geval {
        const char16_t* tekst;
        bool ok;
        int minuten;
    };
    // Full stop and colon both separate: 9.05 gives 9*60 + 5 = 545. The highest result is 24*60 =
    // 1440. A bare hour, a missing minute part and seconds are refused.
    const Geval gevallen[] = {
        {u"9.05", true, 545},  {u" 9:05 ", true, 545}, {u"24:00", true, 1440}, {u"0:00", true, 0},
        {u"25:00", false, 0},  {u"9:60", false, 0},    {u"9:00:00", false, 0}, {u"9", false, 0},
        {u"", false, 0},       {u"a:10", false, 0},    {u"-1:10", false, 0},   {u"9:", false, 0},
        // 24:00 ends a day; no other time past 23:59
        {u"24:45", false, 0},  {u"24:01", false, 0},   {u"24.30", false, 0},   {u"23:59", true, 1439},
    };
    for (const Geval& g : gevallen) {
        // On refusal the output must still hold this -7, so a caller can keep a default in the
        // variable.
        int minuten = -7;
        EXPECT_EQ(LeesTijd(QString::fromUtf16(g.tekst), minuten), g.ok) << QString::fromUtf16(g.tekst).toStdString();
        EXPECT_EQ(minuten, g.ok ? g.minuten : -7) << QString::fromUtf16(g.tekst).toStdString();
    }
}

// Blocks are split on comma or semicolon and written back as HH:MM-HH:MM joined by semicolons.
// Empty input is valid and means no blocks. Blocks are not sorted, and an end equal to or before
// its start is refused.
TEST(PraktijkTijden, NormaliseerTijdblokken)
{
    struct Geval {
        const char16_t* tekst;
        bool ok;
        const char16_t* uit;
    };
    // After a refusal the output holds the blocks that came before the bad one: "9:00-12:00;13:00"
    // leaves "09:00-12:00". Callers must therefore look at the return value before using the text.
    const Geval gevallen[] = {
        {u"9:00-12:30, 13.00-17.00", true, u"09:00-12:30;13:00-17:00"},
        {u"", true, u""},
        {u"   ", true, u""},
        {u" ; 8:5 - 9:15 ;", true, u"08:05-09:15"},
        {u"13:00-17:00;9:00-12:00", true, u"13:00-17:00;09:00-12:00"}, // input order kept
        {u"12:00-09:00", false, u""},
        {u"9:00-9:00", false, u""},
        {u"9:00-12:00;13:00", false, u"09:00-12:00"},
        {u"9:00-10:00-11:00", false, u""},
        {u"18:00-24:00", true, u"18:00-24:00"},
        {u"23:00-24:30", false, u""},
        {u"9:00-12:00;23:00-24:30", false, u"09:00-12:00"},
    };
    for (const Geval& g : gevallen) {
        // Old content must go in every case, also when the first block is already refused; those
        // rows expect empty text.
        QString uit = QStringLiteral("oud");
        EXPECT_EQ(NormaliseerTijdblokken(QString::fromUtf16(g.tekst), uit), g.ok)
            << QString::fromUtf16(g.tekst).toStdString();
        EXPECT_EQ(uit, QString::fromUtf16(g.uit)) << QString::fromUtf16(g.tekst).toStdString();
    }
}

// Reads day, month, year and then a time, with hyphen, slash or full stop in the date and a
// two-digit year taken as 20xx. 24:00 moves to the next day, so the last evening of 2026 ends at 1
// January 2027, 0:00.
TEST(PraktijkTijden, LeesDatumTijd)
{
    struct Geval {
        const char16_t* tekst;
        bool ok;
        QDateTime waarde;
    };
    // The rows for 29 March and 25 October assume a local time zone with the Central European
    // clock changes. On 29 March the clock goes from 1:59 to 3:00, so 2:00 and 2:30 do not exist
    // there.
    const Geval gevallen[] = {
        {u"5-3-26 9:30", true, Moment(2026, 3, 5, 9, 30)},
        {u" 05/03/2026   09.30 ", true, Moment(2026, 3, 5, 9, 30)},
        {u"31.12.2026 24:00", true, Moment(2027, 1, 1, 0, 0)},
        {u"5-3-2026", false, {}},
        {u"31-2-2026 9:00", false, {}},
        {u"2026-03-05 9:00", false, {}},
        {u"5-3-26 9:30 extra", false, {}},
        {u"5-3-26 25:00", false, {}},
        {u"31.12.2026 24:45", false, {}},
        // a time the clock skips is refused; the hour it repeats reads as its first pass
        {u"29-3-2026 2:30", false, {}},
        {u"29-3-2026 2:00", false, {}},
        {u"29-3-2026 3:00", true, Moment(2026, 3, 29, 3, 0)},
        {u"29-3-2026 1:59", true, Moment(2026, 3, 29, 1, 59)},
        // (its first pass is 00:30 UTC, made from UTC so that no guess of the
        // C library decides which one is expected)
        {u"25-10-2026 2:30", true, QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC).toLocalTime()},
    };
    for (const Geval& g : gevallen) {
        QDateTime waarde;
        EXPECT_EQ(LeesDatumTijd(QString::fromUtf16(g.tekst), waarde), g.ok) << QString::fromUtf16(g.tekst).toStdString();
        // The output is compared for accepted input alone; what it holds after a refusal is left
        // open.
        if (g.ok) {
            EXPECT_EQ(waarde, g.waarde) << QString::fromUtf16(g.tekst).toStdString();
        }
    }
}

TEST(PraktijkTijden, MinutenTekst)
{
    // 150 = 2*60 + 30. Minutes are padded to two digits, hours are not.
    EXPECT_EQ(MinutenTekst(150), QStringLiteral("2:30 u"));
    EXPECT_EQ(MinutenTekst(5), QStringLiteral("0:05 u"));
    EXPECT_EQ(MinutenTekst(600), QStringLiteral("10:00 u"));
}

// Describes an absence as seen on one day: whole day or times, kind, reason, and the range of days
// when it lasts longer than a day.
TEST(PraktijkTijden, AfwezigTekst)
{
    struct Geval {
        const char* naam;
        TAfwezigInfo a;
        QDateTime dag;
        const char16_t* tekst;
    };
    // Noon, while the absences start and end at other hours, so the text has to work from the
    // calendar day and not from the exact moment passed in.
    const QDateTime dinsdag = Moment(2026, 3, 3, 12);
    // The end is exclusive: up to midnight of 4 March prints as "t/m 03-03". The range appears
    // above one day's length, so 14:00 to 13:00 the next day has none and 14:00 to 15:00 does. The
    // times shown are those of the whole block, not the part on the asked day. A kind outside the
    // list is left out of the text.
    const Geval gevallen[] = {
        {"several days, kind 4", {1, Moment(2026, 3, 2), Moment(2026, 3, 4), 4, {}, false}, dinsdag,
         u"Hele dag   Ziek   (02-03 t/m 03-03)"},
        {"hours with reason and practice", {2, Moment(2026, 3, 3, 9), Moment(2026, 3, 3, 12, 30), 0,
                                            QStringLiteral("Overleg"), true},
         dinsdag, u"09:00 - 12:30   Administratie (wel werkuren) \u2013 Overleg   (hele praktijk)"},
        {"exactly the day", {3, Moment(2026, 3, 3), Moment(2026, 3, 4), 5, {}, false}, dinsdag, u"Hele dag   Vrij/Vakantie"},
        {"kind out of range", {4, Moment(2026, 3, 3, 8), Moment(2026, 3, 3, 9), 9, {}, false}, dinsdag, u"08:00 - 09:00"},
        {"less than a day over two days", {5, Moment(2026, 3, 2, 14), Moment(2026, 3, 3, 13), 6, {}, false}, dinsdag,
         u"14:00 - 13:00   Overig"},
        {"more than a day, not the whole day", {6, Moment(2026, 3, 2, 14), Moment(2026, 3, 3, 15), 6, {}, false}, dinsdag,
         u"14:00 - 15:00   Overig   (02-03 t/m 03-03)"},
        // the days the clock changes are one calendar day each
        {"25 October, 25 hours", {7, Moment(2026, 10, 25), Moment(2026, 10, 26), 5, {}, false}, Moment(2026, 10, 25, 12),
         u"Hele dag   Vrij/Vakantie"},
        {"29 March, 23 hours", {8, Moment(2026, 3, 29), Moment(2026, 3, 30), 5, {}, false}, Moment(2026, 3, 29, 12),
         u"Hele dag   Vrij/Vakantie"},
        {"over 29 March", {9, Moment(2026, 3, 28), Moment(2026, 3, 30), 5, {}, false}, Moment(2026, 3, 29, 12),
         u"Hele dag   Vrij/Vakantie   (28-03 t/m 29-03)"},
        {"over 25 October", {10, Moment(2026, 10, 24), Moment(2026, 10, 26), 5, {}, false}, Moment(2026, 10, 25, 12),
         u"Hele dag   Vrij/Vakantie   (24-10 t/m 25-10)"},
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(g.a.Tekst(g.dag), QString::fromUtf16(g.tekst)) << g.naam;
        // Both methods must give the same text; a change to one has to reach the other.
        EXPECT_EQ(g.a.Omschrijving(g.dag), g.a.Tekst(g.dag)) << g.naam;
    }
}

// ---- server operations ----

class PraktijkData : public TDataProef {};

// Selection and order are left to the server. The rows keep the order of the reply: Bea with key 4
// stays before Cor with key 2.
TEST_F(PraktijkData, StaffAndTreatmentsAreTheActiveOnesByName)
{
    Lijst(QStringLiteral("Medewerker"), R"([{"Id":4,"Naam":"Bea"},{"Id":2,"Naam":"Cor"}])");
    Lijst(QStringLiteral("BehandelingType"), R"([{"Id":7,"Naam":"Medisch","DuurMinuten":45}])");
    const auto m = TPraktijkData::Medewerkers();
    const auto b = TPraktijkData::Behandelingen();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].Id, 4);
    EXPECT_EQ(m[1].Naam, QStringLiteral("Cor"));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].DuurMinuten, 45);
    EXPECT_EQ(Query(QStringLiteral("Medewerker")), QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
    EXPECT_EQ(Query(QStringLiteral("BehandelingType")), QStringLiteral("$filter=Actief eq true&$orderby=Naam"));
}

// Before a login there is no employee and the result is 0. The number then comes from the login
// reply, without a lookup of the employee.
TEST_F(PraktijkData, EigenMedewerkerIdComesFromTheLogin)
{
    EXPECT_EQ(TPraktijkData::EigenMedewerkerId(), 0);
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("auth/Login"),
                    TNepAntwoord::Json(200, R"({"Token":"t","VolledigeNaam":"Ans","Rol":"admin","MedewerkerId":3})"));
    ASSERT_TRUE(TClientSession::Instance().Login(QStringLiteral("ans"), QStringLiteral("geheim")));
    EXPECT_EQ(TPraktijkData::EigenMedewerkerId(), 3);
}

TEST_F(PraktijkData, WeekRoosterSendsTheDayAndCopiesTheCells)
{
    // The second row leaves out most fields, which must not stop the mapping.
    Waarde(QStringLiteral("GET"), QStringLiteral("rooster/WeekRooster"),
           R"([{"MedewerkerId":3,"MedewerkerNaam":"Bea","Datum":"2026-03-02T00:00:00","Werk":"09:00-17:00",
                "Online":"-","OnlineBlokken":"","Pauze":"12:00-12:30","PauzeMinuten":30,"Afwijkend":true,
                "Opmerking":"cursus","WerkMinuten":450,"OnlineMinuten":0,"AfwezigMinuten":60,
                "Afwezigheid":"Ziek","AfwezigSoort":"ZIEK"},
               {"MedewerkerId":3,"Datum":"2026-03-03T00:00:00"}])");
    // The afternoon time tests that the parameter is cut to the date; 15:45 must not reach the
    // server. The day itself is sent as given, and the caller chooses the Monday.
    const auto dagen = TPraktijkData::WeekRooster(Moment(2026, 3, 2, 15, 45), 3);
    const auto v = Een(QStringLiteral("GET"), QStringLiteral("rooster/WeekRooster"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("Maandag")), QStringLiteral("2026-03-02"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("MedewerkerId")), QStringLiteral("3"));
    ASSERT_EQ(dagen.size(), 2u);
    const TRoosterDag& d = dagen[0];
    EXPECT_EQ(d.MedewerkerNaam, QStringLiteral("Bea"));
    EXPECT_EQ(d.Datum, Moment(2026, 3, 2));
    EXPECT_EQ(d.Werk, QStringLiteral("09:00-17:00"));
    EXPECT_EQ(d.Online, QStringLiteral("-"));
    EXPECT_EQ(d.Pauze, QStringLiteral("12:00-12:30"));
    EXPECT_EQ(d.Opmerking, QStringLiteral("cursus"));
    EXPECT_EQ(d.Afwezigheid, QStringLiteral("Ziek"));
    EXPECT_TRUE(d.Afwijkend);
    EXPECT_EQ(d.WerkMinuten, 450);
    EXPECT_EQ(d.AfwezigMinuten, 60);
    EXPECT_EQ(dagen[1].Datum, Moment(2026, 3, 3));
}

// Both calls send a bare date, so 23:59 on 5 March stays 5 March. The remark goes out with its
// blanks, unlike the texts of the waiting list, which are trimmed.
TEST_F(PraktijkData, ZetEnHerstelRoosterSendTheDay)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("rooster/ZetRooster"), TNepAntwoord::Leeg());
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("rooster/HerstelRooster"), TNepAntwoord::Leeg());
    TPraktijkData::ZetRooster(3, Moment(2026, 3, 4, 10, 15), QStringLiteral("09:00-12:00"), QString(),
                              QStringLiteral("10:00-10:15"), QStringLiteral(" notitie "), true);
    TPraktijkData::HerstelRooster(3, Moment(2026, 3, 5, 23, 59));
    const QJsonObject zet = Een(QStringLiteral("POST"), QStringLiteral("rooster/ZetRooster")).Json();
    // Compares the whole body, so an extra or missing field fails as well as a wrong value. The
    // empty Online is sent as empty text and not left out.
    EXPECT_EQ(zet, Obj(R"({"MedewerkerId":3,"Datum":"2026-03-04","Werk":"09:00-12:00","Online":"",
                           "Pauze":"10:00-10:15","Opmerking":" notitie ","VastRooster":true})"));
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("rooster/HerstelRooster")).Json(),
              Obj(R"({"MedewerkerId":3,"Datum":"2026-03-05"})"));
}

// The query selects by time alone; choosing by employee happens after the reply. Blocks without an
// employee hold for the whole practice and stay, employee 3's own blocks stay, and block 13 of
// employee 4 drops out.
TEST_F(PraktijkData, AfwezigheidKeepsPracticeAndOwnBlocks)
{
    server.ZetEntiteiten(QStringLiteral("Medewerker"), {Obj(R"({"Id":3,"Naam":"Bea"})"), Obj(R"({"Id":4,"Naam":"Cor"})")});
    Lijst(QStringLiteral("Blokkade"),
          R"([{"Id":11,"Medewerker":null,"StartTijd":"2026-03-06T00:00:00","EindTijd":"2026-03-07T00:00:00",
               "Reden":"Koningsdag","Soort":"FEESTDAG"},
              {"Id":12,"Medewerker":{"Id":3,"Naam":"Bea"},"StartTijd":"2026-03-06T09:00:00",
               "EindTijd":"2026-03-06T10:00:00","Reden":null,"Soort":"ziek"},
              {"Id":13,"Medewerker":{"Id":4,"Naam":"Cor"},"StartTijd":"2026-03-06T09:00:00",
               "EindTijd":"2026-03-06T10:00:00","Soort":"VRIJ"},
              {"Id":14,"Medewerker":{"Id":3,"Naam":"Bea"},"StartTijd":"2026-03-06T13:00:00",
               "EindTijd":"2026-03-06T14:00:00","Soort":null}])");
    const auto lijst = TPraktijkData::Afwezigheid(3, Moment(2026, 3, 6, 14, 30));
    // 14:30 is widened to the whole of 6 March. A block overlaps that day when it starts before
    // the next midnight and ends after the first one. Both comparisons are strict, so a block that
    // ends exactly at 0:00 on 6 March does not count.
    EXPECT_EQ(Query(QStringLiteral("Blokkade")),
              QStringLiteral("$filter=StartTijd lt 2026-03-07T00:00:00 and EindTijd gt 2026-03-06T00:00:00"
                             "&$orderby=StartTijd&$expand=Medewerker"));
    ASSERT_EQ(lijst.size(), 3u);
    EXPECT_EQ(lijst[0].Id, 11);
    EXPECT_TRUE(lijst[0].Praktijk);
    // Kind codes become positions in the list used by the absence text: FEESTDAG is 3, ZIEK is 4.
    // A null kind falls to 6, which that text shows as "Overig".
    EXPECT_EQ(lijst[0].SoortIndex, 3);
    EXPECT_EQ(lijst[0].Reden, QStringLiteral("Koningsdag"));
    EXPECT_EQ(lijst[0].Van, Moment(2026, 3, 6));
    EXPECT_EQ(lijst[1].Id, 12);
    EXPECT_FALSE(lijst[1].Praktijk);
    EXPECT_EQ(lijst[1].SoortIndex, 4); // "ziek" in lower case
    EXPECT_EQ(lijst[1].Reden, QString());
    EXPECT_EQ(lijst[2].Id, 14);
    EXPECT_EQ(lijst[2].SoortIndex, 6); // no kind
}

// Employee 0 stands for the whole practice and is sent as null; another number is looked up and
// sent as a reference. The kind goes out as its code.
TEST_F(PraktijkData, VoegAfwezigToePostsTheBlock)
{
    server.ZetEntiteiten(QStringLiteral("Medewerker"), {Obj(R"({"Id":3,"Naam":"Bea","Actief":true})")});
    server.ZetEntiteiten(QStringLiteral("Blokkade"), {});
    struct Geval {
        const char* naam;
        int medewerker;
        int soort;
        const char16_t* reden;
        QJsonObject verwacht;
    };
    // Kinds 7 and -1 lie outside the list and are sent as null, not refused. A blank reason is
    // null too, others are trimmed. The first row needs the J delimiter because "Medewerker(3)"
    // contains the two characters that would end a plain raw string.
    const Geval gevallen[] = {
        {"employee, kind, reason", 3, 4, u"  griep ",
         Obj(R"J({"Medewerker@xdata.ref":"Medewerker(3)","StartTijd":"2026-03-06T09:00:00.000",
                 "EindTijd":"2026-03-06T17:00:00.000","Reden":"griep","Soort":"ZIEK"})J")},
        {"whole practice", 0, 3, u"", Obj(R"({"Medewerker":null,"StartTijd":"2026-03-06T09:00:00.000",
                                              "EindTijd":"2026-03-06T17:00:00.000","Reden":null,"Soort":"FEESTDAG"})")},
        {"kind 7 and blank reason", 0, 7, u"   ", Obj(R"({"Medewerker":null,"StartTijd":"2026-03-06T09:00:00.000",
                                                          "EindTijd":"2026-03-06T17:00:00.000","Reden":null,"Soort":null})")},
        {"kind -1", 0, -1, u"", Obj(R"({"Medewerker":null,"StartTijd":"2026-03-06T09:00:00.000",
                                        "EindTijd":"2026-03-06T17:00:00.000","Reden":null,"Soort":null})")},
    };
    for (const Geval& g : gevallen) {
        server.WisVerzoeken();
        TPraktijkData::VoegAfwezigToe(g.medewerker, Moment(2026, 3, 6, 9), Moment(2026, 3, 6, 17), g.soort,
                                      QString::fromUtf16(g.reden));
        QJsonObject body = Een(QStringLiteral("POST"), QStringLiteral("Blokkade")).Json();
        // The key is no part of what this test fixes, so it is taken out before the whole body is
        // compared.
        body.remove(QStringLiteral("Id"));
        EXPECT_EQ(body, g.verwacht) << g.naam << ": " << QJsonDocument(body).toJson().toStdString();
    }
    // WisVerzoeken clears the recorded requests and not the stored entities, so the four rounds
    // add up to four blocks.
    EXPECT_EQ(server.Entiteiten(QStringLiteral("Blokkade")).size(), 4u);
}

TEST_F(PraktijkData, VoegAfwezigToeRefusesBadInputWithoutPosting)
{
    server.ZetEntiteiten(QStringLiteral("Medewerker"), {});
    server.ZetEntiteiten(QStringLiteral("Blokkade"), {});
    // Begin and end are equal, which is refused like an end before the begin. The check comes
    // before the employee lookup, so no request is made at all.
    EXPECT_EQ(Fout([] { TPraktijkData::VoegAfwezigToe(3, Moment(2026, 3, 6, 9), Moment(2026, 3, 6, 9), 4, {}); }),
              QStringLiteral("De eindtijd moet na de begintijd liggen."));
    EXPECT_EQ(server.Aantal(), 0u);
    // An employee that is not there must not block the whole practice.
    EXPECT_EQ(Fout([] { TPraktijkData::VoegAfwezigToe(99, Moment(2026, 3, 6, 9), Moment(2026, 3, 6, 10), 4, {}); }),
              QStringLiteral("Medewerker niet gevonden; de afwezigheid is niet opgeslagen."));
    EXPECT_EQ(Query(QStringLiteral("Medewerker")), QStringLiteral("$filter=Id eq 99"));
    EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("Blokkade")).empty());
    EXPECT_TRUE(server.Entiteiten(QStringLiteral("Blokkade")).empty());
}

// The block is looked up by key and the first row found is deleted. A key that is no longer there
// is no error, so deleting a block twice is harmless to the caller.
TEST_F(PraktijkData, VerwijderAfwezigDeletesTheFirstHitOnly)
{
    // Two rows for one key, more than the filter should give, show that the second is left alone.
    Lijst(QStringLiteral("Blokkade"), R"([{"Id":21},{"Id":22}])");
    server.Antwoord(QStringLiteral("DELETE"), QStringLiteral("Blokkade(21)"), TNepAntwoord::Leeg(204));
    TPraktijkData::VerwijderAfwezig(21);
    EXPECT_EQ(Query(QStringLiteral("Blokkade")), QStringLiteral("$filter=Id eq 21"));
    EXPECT_EQ(Naar(QStringLiteral("DELETE"), QStringLiteral("Blokkade(21)")).size(), 1u);
    // One lookup and one DELETE; a request for block 22 would make it three.
    EXPECT_EQ(server.Aantal(), 2u);

    server.WisVerzoeken();
    Lijst(QStringLiteral("Blokkade"), "[]");
    TPraktijkData::VerwijderAfwezig(23);
    EXPECT_EQ(server.Aantal(), 1u); // only the lookup
}

TEST_F(PraktijkData, WachtlijstCallsAndMapping)
{
    Waarde(QStringLiteral("GET"), QStringLiteral("agenda/Wachtlijst"),
           R"([{"Id":5,"KlantId":8,"KlantNaam":"Jan Bos","Telefoon":"0612","BehandelingTypeId":7,
                "Behandeling":"Medisch","DuurMinuten":45,"MedewerkerId":0,"MedewerkerNaam":"",
                "Toegevoegd":"2026-03-01T10:00:00","VanafDatum":"2026-03-09T00:00:00",
                "Voorkeur":"ochtend","Notitie":"bellen"}])");
    // These operations answer with a bare number, which the methods return as the new key.
    Waarde(QStringLiteral("POST"), QStringLiteral("agenda/VoegToeAanWachtlijst"), "41");
    Waarde(QStringLiteral("POST"), QStringLiteral("agenda/PlanUitWachtlijst"), "900");
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("agenda/VerwijderUitWachtlijst"), TNepAntwoord::Leeg());

    const auto lijst = TPraktijkData::Wachtlijst();
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_EQ(lijst[0].KlantNaam, QStringLiteral("Jan Bos"));
    EXPECT_EQ(lijst[0].BehandelingTypeId, 7);
    EXPECT_EQ(lijst[0].DuurMinuten, 45);
    EXPECT_EQ(lijst[0].Voorkeur, QStringLiteral("ochtend"));
    EXPECT_EQ(lijst[0].Notitie, QStringLiteral("bellen"));
    EXPECT_EQ(lijst[0].VanafDatum, Moment(2026, 3, 9));
    EXPECT_EQ(lijst[0].Toegevoegd, Moment(2026, 3, 1, 10));

    // An invalid date means no starting day and goes out as the zero date 1899-12-30. Both texts
    // lose their outer blanks, and employee 0 is passed on as it is.
    EXPECT_EQ(TPraktijkData::ZetOpWachtlijst(8, 7, 0, QDateTime(), QStringLiteral("  ochtend "), QStringLiteral(" x ")), 41);
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("agenda/VoegToeAanWachtlijst")).Json(),
              Obj(R"({"KlantId":8,"BehandelingTypeId":7,"MedewerkerId":0,"VanafDatum":"1899-12-30",
                      "Voorkeur":"ochtend","Notitie":"x"})"));
    // The start goes out to the minute, without seconds.
    EXPECT_EQ(TPraktijkData::PlanIn(5, 3, Moment(2026, 3, 9, 9, 30)), 900);
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("agenda/PlanUitWachtlijst")).Json(),
              Obj(R"({"Id":5,"MedewerkerId":3,"StartTijd":"2026-03-09T09:30"})"));
    TPraktijkData::HaalVanWachtlijst(5);
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("agenda/VerwijderUitWachtlijst")).Json(), Obj(R"({"Id":5})"));
}

// The caller's last day is included, while the server gets the day after it as Tot. Van and Tot
// both on 2 March at 15:00 therefore become 2 and 3 March, one full day; sending 2 March twice
// would ask for an empty span.
TEST_F(PraktijkData, OnlineBoekingenAskWholeDaysUpToAndIncludingTot)
{
    Waarde(QStringLiteral("GET"), QStringLiteral("onlinebeheer/Overzicht"),
           R"([{"Id":1,"Aangemaakt":"2026-03-01T20:15:00","AfspraakStart":"2026-03-02T09:00:00","KlantNaam":"Ans",
                "Behandelingen":"Medisch","Status":"ok","StatusTekst":"Bevestigd","Bedrag":42.5,"NieuweKlant":true,
                "GeannuleerdDoor":"","Melding":"","AfspraakId":77}])");
    const auto lijst = TPraktijkData::OnlineBoekingen(Moment(2026, 3, 2, 15), Moment(2026, 3, 2, 15));
    const auto v = Een(QStringLiteral("GET"), QStringLiteral("onlinebeheer/Overzicht"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("Van")), QStringLiteral("2026-03-02"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("Tot")), QStringLiteral("2026-03-03"));
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_EQ(lijst[0].AfspraakId, 77);
    // 42.5 in ten-thousandths is 425000.
    EXPECT_EQ(lijst[0].Bedrag, Currency::VanEenheden(425000));
    EXPECT_TRUE(lijst[0].NieuweKlant);
    EXPECT_EQ(lijst[0].StatusTekst, QStringLiteral("Bevestigd"));
    EXPECT_EQ(lijst[0].AfspraakStart, Moment(2026, 3, 2, 9));
}

// Days and their nested stops are copied in one pass. As with the online bookings the end moves to
// the day after, but this operation gets its bounds with a time part, at midnight.
TEST_F(PraktijkData, ReisdagenCopiesDaysAndStops)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"),
                    TNepAntwoord::Json(200, R"({"value":[
                        {"Datum":"2026-03-02T00:00:00","MedewerkerId":3,"MedewerkerNaam":"Bea","TotaalKm":23.5,
                         "TotaalMinuten":40,"Geschat":true,"Melding":"",
                         "Stops":[{"Volgorde":1,"Soort":"vertrek","AfspraakId":0,"Tijd":"2026-03-02T08:30:00",
                                   "Omschrijving":"Praktijk","Adres":"Dorpsstraat 1","Km":0,"Minuten":0,
                                   "Geschat":false,"Melding":""},
                                  {"Volgorde":2,"Soort":"afspraak","AfspraakId":9,"Tijd":"2026-03-02T09:00:00",
                                   "Omschrijving":"Jan Bos","Adres":"Laan 2","Km":null,"Minuten":12,
                                   "Geschat":true,"Melding":"adres onbekend"}]},
                        {"Datum":"2026-03-03T00:00:00","MedewerkerId":3,"Stops":null}]})"));
    const auto dagen = TPraktijkData::Reisdagen(Moment(2026, 3, 2, 15), Moment(2026, 3, 2, 15), 3);
    const auto v = Een(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("VanDatum")), QStringLiteral("2026-03-02T00:00:00"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("TotDatum")), QStringLiteral("2026-03-03T00:00:00"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("MedewerkerId")), QStringLiteral("3"));
    ASSERT_EQ(dagen.size(), 2u);
    EXPECT_EQ(dagen[0].MedewerkerNaam, QStringLiteral("Bea"));
    EXPECT_DOUBLE_EQ(dagen[0].TotaalKm, 23.5);
    EXPECT_EQ(dagen[0].TotaalMinuten, 40);
    EXPECT_TRUE(dagen[0].Geschat);
    ASSERT_EQ(dagen[0].Stops.size(), 2u);
    EXPECT_EQ(dagen[0].Stops[0].Soort, QStringLiteral("vertrek"));
    EXPECT_EQ(dagen[0].Stops[0].Tijd, Moment(2026, 3, 2, 8, 30));
    EXPECT_EQ(dagen[0].Stops[1].Adres, QStringLiteral("Laan 2"));
    // Km of the second stop is null and reads as 0, the same as a true distance of zero; Geschat
    // and Melding tell the two apart in this reply.
    EXPECT_DOUBLE_EQ(dagen[0].Stops[1].Km, 0.0);
    EXPECT_EQ(dagen[0].Stops[1].Minuten, 12);
    EXPECT_EQ(dagen[0].Stops[1].Melding, QStringLiteral("adres onbekend"));
    // Stops is null here, which must give an empty list and keep the day itself.
    EXPECT_TRUE(dagen[1].Stops.empty());
}

// A successful reply without a body counts as no days. A 500 is not treated that way: its message
// has to reach the caller, or a broken route service would look like a week without travel.
TEST_F(PraktijkData, ReisdagenOfAnEmptyReplyGiveNoDaysAndFailuresPassOn)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"), TNepAntwoord::Tekst(200, ""));
    EXPECT_TRUE(TPraktijkData::Reisdagen(Moment(2026, 3, 2), Moment(2026, 3, 8), 0).empty());
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("reizen/Reisdagen"),
                    TNepAntwoord::Fout(500, QStringLiteral("x"), QStringLiteral("Routeplanner onbereikbaar")));
    EXPECT_TRUE(Fout([] { TPraktijkData::Reisdagen(Moment(2026, 3, 2), Moment(2026, 3, 8), 0); })
                    .contains(QStringLiteral("Routeplanner onbereikbaar")));
}

// The text that reaches the caller starts with the general request error and also holds the
// server's own message. Code that shows or searches it must expect both parts.
TEST_F(PraktijkData, ServerFailuresPassUnchanged)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("rooster/WeekRooster"),
                    TNepAntwoord::Fout(403, QStringLiteral("Verboden"), QStringLiteral("Geen recht op het rooster")));
    const QString fout = Fout([] { TPraktijkData::WeekRooster(Moment(2026, 3, 2), 3); });
    EXPECT_TRUE(fout.startsWith(QStringLiteral("XData server request error."))) << fout.toStdString();
    EXPECT_TRUE(fout.contains(QStringLiteral("Geen recht op het rooster"))) << fout.toStdString();
}

} // namespace
