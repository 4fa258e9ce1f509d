// Importing a treatment plan: the reading rules, the dialog's rules and
// requests, the background reading and the dialog against the fake server.

#include "KassaOmgeving.h"
#include "../support/MuisGebaren.h"
#include "../support/Wachten.h"
#include "uFmxBehandelplan.h"
#include "uKlok.h"
#include "uKvlVenster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {
// Parses a literal into an object. Text that is malformed, or whose top level is no object, gives
// an empty object and no error, so a typing mistake in a test literal shows up as missing keys in
// the checks that follow.
QJsonObject Obj(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}
} // namespace

// ---------- reading rules ----------

TEST(BpLeesregels, GetalTekstWaar)
{
    // Each key holds another kind of value, read by the table below as a number and as text. Key
    // "zz" is left out on purpose and stands for a key that is absent.
    const QJsonObject o = Obj(R"({"a":3.5,"b":2.5,"c":"4","d":" x ","e":null,"f":true,"g":"true","h":7,"i":"abc",
                                  "j":-1.5,"k":12.25})");
    struct Geval { const char* naam; int standaard; int getal; const char* tekst; };
    // Columns are key, default, expected number and expected text. Halves round to the even
    // neighbour: 3.5 gives 4, 2.5 gives 2 and -1.5 gives -2. The string "4" counts as a number,
    // while "abc", null and the absent key fall back on the default. Text is trimmed, so " x "
    // gives "x", and a number as text keeps its decimals.
    const Geval gevallen[] = {
        {"a", 0, 4, "3.5"},  {"b", 0, 2, "2.5"},   {"c", 0, 4, "4"},     {"d", 9, 9, "x"},
        {"e", 5, 5, ""},     {"f", 1, 1, "true"},  {"h", -1, 7, "7"},    {"i", 3, 3, "abc"},
        {"j", 0, -2, "-1.5"}, {"k", 0, 12, "12.25"}, {"zz", 13, 13, ""},
    };
    for (const Geval& g : gevallen) {
        const QString n = QString::fromLatin1(g.naam);
        EXPECT_EQ(JsonGetal(&o, n, g.standaard), g.getal) << g.naam;
        EXPECT_EQ(JsonTekst(&o, n), QString::fromLatin1(g.tekst)) << g.naam;
    }
    EXPECT_TRUE(JsonWaar(&o, QStringLiteral("f")));
    EXPECT_FALSE(JsonWaar(&o, QStringLiteral("g"))) << "only the literal true";
    EXPECT_FALSE(JsonWaar(&o, QStringLiteral("h")));
    // nothing asked of a missing object
    EXPECT_EQ(JsonTekst(nullptr, QStringLiteral("a")), QString());
    // The default of 13 comes back unchanged, so a caller can chain a missing object into
    // JsonGetal without testing the pointer first.
    EXPECT_EQ(JsonGetal(nullptr, QStringLiteral("a"), 13), 13);
    EXPECT_FALSE(JsonWaar(nullptr, QStringLiteral("f")));
    EXPECT_FALSE(JsonObject(nullptr, QStringLiteral("a")).has_value());
    // JsonObject yields a value for a nested object and an empty optional for a value of another
    // type, here the string under "s". The ASSERT has to come before the arrow on the optional in
    // the next check.
    const QJsonObject n = Obj(R"({"o":{"x":1},"s":"y"})");
    ASSERT_TRUE(JsonObject(&n, QStringLiteral("o")).has_value());
    EXPECT_EQ(JsonObject(&n, QStringLiteral("o"))->value(u"x").toInt(), 1);
    EXPECT_FALSE(JsonObject(&n, QStringLiteral("s")).has_value());
}

TEST(BpLeesregels, DatumEnRegel)
{
    struct Geval { const char* tekst; QDate datum; };
    // A time part after the date is ignored. The other rows must give a null date: day-first
    // order, a 30th of February, a letter among the digits, and empty text. Two null QDate values
    // compare equal, which is how those rows are checked.
    const Geval gevallen[] = {
        {"2025-01-06", QDate(2025, 1, 6)},        {"1950-03-07T00:00:00", QDate(1950, 3, 7)},
        {"7-3-1950", QDate()},                    {"2025-02-30", QDate()},
        {"2025-1x-06", QDate()},                  {"", QDate()},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(IsoDatum(QString::fromLatin1(g.tekst)), g.datum) << g.tekst;
    EXPECT_EQ(IsoDatumTekst(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));

    // The limit counts the ellipsis: 51 characters at a limit of 50 become 49 characters plus the
    // ellipsis, 50 together. Exactly 50 characters stay whole, and a CR LF pair turns into one
    // space rather than two.
    const QString v51 = QString(51, u'a');
    const QString uit = EenRegel(v51, 50);
    EXPECT_EQ(uit, QString(49, u'a') + QChar(0x2026));
    EXPECT_EQ(EenRegel(QString(50, u'b'), 50), QString(50, u'b'));
    EXPECT_EQ(EenRegel(QStringLiteral("een\r\ntwee"), 60), QStringLiteral("een twee"));
}

// ---------- planning rules ----------

TEST(BpPlanning, DatumsEnWeigeringen)
{
    // The first date is itself the first treatment, so six dates at two weeks span five steps: 6
    // January plus 70 days is 17 March.
    const std::vector<QDate> verwacht{QDate(2025, 1, 6), QDate(2025, 1, 20), QDate(2025, 2, 3),
                                      QDate(2025, 2, 17), QDate(2025, 3, 3), QDate(2025, 3, 17)};
    EXPECT_EQ(BpDatums(QDate(2025, 1, 6), 6, 2), verwacht);

    // There are two refusals: one for the count alone and one shared by the treatment, the
    // employee, the interval and the first date. An empty string means that the plan is accepted.
    const QString aantalFout = QStringLiteral("Vul bij Aantal behandelingen 0 tot 52 in.");
    const QString restFout =
        QStringLiteral("Vul de behandeling, medewerker, het aantal weken (1-52) en de eerste datum in.");
    const QDate d(2025, 1, 6);
    struct Geval { int aantal, interval; QDate eerste; bool medw, beh; QString fout; };
    // Columns are count, interval, first date, employee chosen, treatment chosen and expected
    // message. The row with count 0 has every other field wrong and is still accepted, because
    // without treatments there is nothing to plan. The last two rows hold the limits that are
    // still allowed, 52 with 52 and 1 with 1.
    const Geval gevallen[] = {
        {53, 2, d, true, true, aantalFout},  {-1, 2, d, true, true, aantalFout},
        {3, 0, d, true, true, restFout},     {3, 53, d, true, true, restFout},
        {3, 2, QDate(), true, true, restFout}, {3, 2, d, false, true, restFout},
        {3, 2, d, true, false, restFout},    {0, -1, QDate(), false, false, QString()},
        {52, 52, d, true, true, QString()},  {1, 1, d, true, true, QString()},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(BpPlanWeigering(g.aantal, g.interval, g.eerste, g.medw, g.beh), g.fout) << g.aantal << "/" << g.interval;
}

TEST(BpPlanning, ControleVerzoekEnAntwoord)
{
    // The request is compared as text, so the order of the keys and the absence of spaces are part
    // of what is checked, and so is the year-first notation of the dates.
    EXPECT_EQ(BpControleJson(3, 8, 45, QStringLiteral("09:00"), {QDate(2025, 1, 6), QDate(2025, 1, 20)}),
              QStringLiteral(R"({"medewerkerId":3,"behandelingTypeId":8,"duur":45,"tijd":"09:00",)"
                             R"("data":["2025-01-06","2025-01-20"]})"));
    // Six lines cover the three statuses. A "geen" line occurs once without "start" and once with
    // an empty one; both must count as not planned.
    const QString antwoord = QStringLiteral(R"({"regels":[
        {"status":"ok","tekst":"ma 6-1-2025 09:00","start":"2025-01-06T09:00:00"},
        {"status":"verschoven","tekst":"di 21-1-2025 10:00","start":"2025-01-21T10:00:00"},
        {"status":"geen","tekst":"ma 3-2-2025"},
        {"status":"ok","tekst":"ma 17-2-2025 09:00","start":"2025-02-17T09:00:00"},
        {"status":"geen","tekst":"ma 3-3-2025","start":""},
        {"status":"ok","tekst":"ma 17-3-2025 09:00","start":"2025-03-17T09:00:00"}]})");
    // Starts with a leftover value, so that the comparison further down also proves that the
    // function replaces the list instead of adding to it.
    QStringList starts{QStringLiteral("oud")};
    // Positions are padded to two places, which gives the leading space before 1 to 6. The last
    // line counts what can be planned against the number asked for: six lines minus two with
    // "geen" makes 4 of 6.
    EXPECT_EQ(BpControleUitleg(antwoord, 6, starts),
              QStringLiteral(" 1. ma 6-1-2025 09:00\r\n"
                             " 2. di 21-1-2025 10:00  (verschoven)\r\n"
                             " 3. ma 3-2-2025  - wordt NIET ingepland\r\n"
                             " 4. ma 17-2-2025 09:00\r\n"
                             " 5. ma 3-3-2025  - wordt NIET ingepland\r\n"
                             " 6. ma 17-3-2025 09:00\r\n"
                             "4 van 6 afspraken kunnen worden ingepland."));
    // For the shifted line the list takes the new time from the reply, 21 January at 10:00, not
    // the date that was asked for. These strings go on unchanged into the processing request.
    EXPECT_EQ(starts, (QStringList{QStringLiteral("2025-01-06T09:00:00"), QStringLiteral("2025-01-21T10:00:00"),
                                   QStringLiteral("2025-02-17T09:00:00"), QStringLiteral("2025-03-17T09:00:00")}));
    // an element that is no object still counts its position
    EXPECT_EQ(BpControleUitleg(QStringLiteral(R"({"regels":[5,{"tekst":"x","start":"s"}]})"), 2, starts),
              QStringLiteral(" 2. x\r\n1 van 2 afspraken kunnen worden ingepland."));
    // A reply without "regels" is no error: the total of 3 comes from the argument. The list is
    // reused from the calls above, so its being empty afterwards shows that this path clears it
    // too.
    EXPECT_EQ(BpControleUitleg(QStringLiteral("{}"), 3, starts), QStringLiteral("0 van 3 afspraken kunnen worden ingepland."));
    EXPECT_TRUE(starts.isEmpty());
}

TEST(BpPlanning, VerwerkVerzoek)
{
    // A new client: id 0 makes the request carry the full "klant" block, with unset fields as
    // empty strings. Dossier and Bevestigen are left alone here, so the expected true and false
    // are their defaults.
    TBpVerwerking nieuw;
    nieuw.KlantId = 0;
    nieuw.Klant.Voorletters = QStringLiteral(" J. ");
    nieuw.Klant.Voornaam = QStringLiteral("Jan");
    nieuw.Klant.Achternaam = QStringLiteral("Crème");
    nieuw.Klant.Geslacht = QStringLiteral("man");
    nieuw.Klant.Geboortedatum = QDate(1950, 3, 7);
    nieuw.Klant.Plaats = QStringLiteral("Ede");
    // One line of each kind. The yes/no line is sent as a boolean, the number line takes the last
    // member and ignores its empty text, and the text line loses its surrounding blanks and line
    // end.
    nieuw.Medisch = {{QStringLiteral("diabetes"), TMedSoort::msJaNee, QStringLiteral("ja"), 0},
                     {QStringLiteral("zorgprofiel"), TMedSoort::msGetal, {}, 2},
                     {QStringLiteral("medicatie"), TMedSoort::msTekst, QStringLiteral(" Metformine\n "), 0}};
    nieuw.Bijzonderheden = QStringLiteral(" let op ");
    nieuw.Notitie = QStringLiteral("Notitie\t1 ");
    EXPECT_EQ(BpVerwerkJson(nieuw),
              QStringLiteral(R"({"klantId":0,"klant":{"voorletters":"J.","voornaam":"Jan","tussenvoegsel":"",)"
                             R"("achternaam":"Cr\u00E8me","geslacht":"man","geboortedatum":"1950-03-07","bsn":"",)"
                             R"("straat":"","huisnummer":"","postcode":"","plaats":"Ede","telefoon":"","mobiel":"",)"
                             R"("email":"","verzekeraar":"","polisnummer":""},)"
                             R"("medisch":{"diabetes":true,"zorgprofiel":2,"medicatie":"Metformine",)"
                             R"("bijzonderheden_erbij":"let op"},"klantNotitie":"Notitie\u00091",)"
                             R"("bijlagenNaarDossier":true,"bevestigen":false})"));

    // An existing client: with id 41 the "klant" block is left out. Empty remarks leave out
    // "bijzonderheden_erbij" as well.
    TBpVerwerking kand;
    kand.KlantId = 41;
    kand.Medisch = {{QStringLiteral("roken"), TMedSoort::msJaNee, QStringLiteral("nee"), 0}};
    kand.Notitie = QStringLiteral("Crème");
    kand.Dossier = false;
    kand.Bevestigen = true;
    kand.MedewerkerId = 3;
    kand.BehandelingTypeId = 8;
    kand.Duur = 30;
    // A filled list of starts brings in the planning keys: employee, treatment type, duration,
    // appointment note and "afspraken". The request above, which has no starts, contains none of
    // them.
    kand.Starts = {QStringLiteral("2025-01-06T09:00:00"), QStringLiteral("2025-01-20T09:00:00")};
    EXPECT_EQ(BpVerwerkJson(kand),
              QStringLiteral(R"({"klantId":41,"medisch":{"roken":false},"klantNotitie":"Cr\u00E8me",)"
                             R"("bijlagenNaarDossier":false,"bevestigen":true,"medewerkerId":3,"behandelingTypeId":8,)"
                             R"("duur":30,"afspraakNotitie":"Behandelplan podotherapeut",)"
                             R"("afspraken":["2025-01-06T09:00:00","2025-01-20T09:00:00"]})"));
    // an id below 1 counts as a new client
    TBpVerwerking min;
    min.KlantId = -1;
    EXPECT_TRUE(BpVerwerkJson(min).startsWith(QStringLiteral(R"({"klantId":0,"klant":{)")));
}

// ---------- medical lines ----------

TEST(BpMedisch, RegelsOnderHunVoorwaarden)
{
    // Mixes values that pass with values that must drop out: "JA" is accepted in capitals,
    // "misschien" is neither yes nor no, 4 is refused as simms_classificatie while 2 passes as
    // zorgprofiel, and the empty allergieen gives no line.
    const QJsonObject med = Obj(R"({"diabetes":"JA","reuma":"misschien","roken":"nee","simms_classificatie":4,
                                    "zorgprofiel":2,"medicatie":"Metformine","allergieen":""})");
    const QJsonObject pat = Obj(R"({"huisarts":"Dr. Bos"})");
    // Name and organisation of the sender are joined with a comma into one podotherapeut line; the
    // huisarts line comes from the patient object.
    const QJsonObject afz = Obj(R"({"naam":"P. Voet","organisatie":"Podo Ede"})");
    QStringList sleutels;
    // Flattens each line to "key=value", taking the number or the text according to its kind.
    // Comparing the whole list then checks the order of the lines along with their content.
    for (const TMedVoorstel& r : BpMedischeRegels(&med, &pat, &afz))
        sleutels << r.Sleutel + u'=' + (r.Soort == TMedSoort::msGetal ? QString::number(r.NieuwGetal) : r.NieuwTekst);
    EXPECT_EQ(sleutels, (QStringList{QStringLiteral("diabetes=ja"), QStringLiteral("roken=nee"),
                                     QStringLiteral("zorgprofiel=2"), QStringLiteral("medicatie=Metformine"),
                                     QStringLiteral("huisarts=Dr. Bos"), QStringLiteral("podotherapeut=P. Voet, Podo Ede")}));
    // The reverse of the object above: zorgprofiel 5 is refused, and simms_classificatie 0 is
    // kept. Zero is thus a real value here and must not be treated as absent.
    const QJsonObject med2 = Obj(R"({"zorgprofiel":5,"simms_classificatie":0})");
    const auto r2 = BpMedischeRegels(&med2, nullptr, nullptr);
    ASSERT_EQ(r2.size(), 1u);
    EXPECT_EQ(r2[0].Sleutel, QStringLiteral("simms_classificatie"));
    EXPECT_TRUE(BpMedischeRegels(nullptr, nullptr, nullptr).empty());
}

TEST(BpMedisch, KoppenEnVinken)
{
    // What the client's record holds now. It has an explicit null and an empty text, and lacks
    // pacemaker and type_voet, because the caption and the tick react differently to those cases.
    const QJsonObject huidig = Obj(R"({"diabetes":true,"reuma":false,"roken":null,"zorgprofiel":2,
                                       "medicatie":"Aspirine","huisarts":"dr. bos","podotherapeut":"Oud",
                                       "allergieen":""})");
    // Builds a yes/no line. The members are filled by position, so a change in the order of the
    // TMedVoorstel members breaks these helpers and the rows that spell the struct out.
    auto ja = [](const char* s, const char* n, const char* w) {
        return TMedVoorstel{QString::fromLatin1(s), QString::fromLatin1(n), TMedSoort::msJaNee, QString::fromLatin1(w), 0};
    };
    auto tk = [](const char* s, const char* n, const char* w) {
        return TMedVoorstel{QString::fromLatin1(s), QString::fromLatin1(n), TMedSoort::msTekst, QString::fromLatin1(w), 0};
    };
    struct Geval { TMedVoorstel r; bool metHuidig; const char* kop; bool vink; };
    // A yes/no or number line is ticked when it differs from the current value, with a missing
    // yes/no counted as no. Null shows as "nu: nee", while an absent key shows nothing. A text
    // line is ticked when the current text is empty or absent. Where other text is present,
    // huisarts and podotherapeut are ticked but medicatie is not, so existing medication is
    // replaced only if the user asks for it. Texts that differ in case or outer blanks count as
    // equal.
    const Geval gevallen[] = {
        {ja("diabetes", "Diabetes", "nee"), true, "Diabetes: nee (nu: ja)", true},
        {ja("diabetes", "Diabetes", "ja"), true, "Diabetes: ja (nu: ja)", false},
        {ja("reuma", "Reuma", "nee"), true, "Reuma: nee (nu: nee)", false},
        {ja("roken", "Roken", "ja"), true, "Roken: ja (nu: nee)", true},
        {ja("pacemaker", "Pacemaker", "nee"), true, "Pacemaker: nee", false},
        {ja("pacemaker", "Pacemaker", "ja"), false, "Pacemaker: ja", true},
        {{QStringLiteral("zorgprofiel"), QStringLiteral("Zorgprofiel"), TMedSoort::msGetal, {}, 2}, true,
         "Zorgprofiel: 2 (nu: 2)", false},
        {{QStringLiteral("zorgprofiel"), QStringLiteral("Zorgprofiel"), TMedSoort::msGetal, {}, 3}, true,
         "Zorgprofiel: 3 (nu: 2)", true},
        {{QStringLiteral("zorgprofiel"), QStringLiteral("Zorgprofiel"), TMedSoort::msGetal, {}, 0}, false,
         "Zorgprofiel: 0", true},
        {tk("medicatie", "Medicatie", "Metformine"), true, "Medicatie bijwerken (nu: Aspirine)", false},
        {tk("huisarts", "Huisarts", " Dr. Bos "), true, "Huisarts bijwerken (nu: dr. bos)", false},
        {tk("huisarts", "Huisarts", "Dr. Jansen"), true, "Huisarts bijwerken (nu: dr. bos)", true},
        {tk("podotherapeut", "Podotherapeut", "P. Voet"), true, "Podotherapeut bijwerken (nu: Oud)", true},
        {tk("allergieen", "Allergieen", "Pinda"), true, "Allergieen invullen", true},
        {tk("type_voet", "Type voet", "Plat"), true, "Type voet invullen", true},
        {tk("medicatie", "Medicatie", "Metformine"), false, "Medicatie invullen", true},
    };
    for (const Geval& g : gevallen) {
        // A null pointer stands for a client without current values, as with a new client. Then
        // the caption has no "nu:" part, and even a zorgprofiel of 0 is ticked.
        const TMedWeergave w = BpMedWeergave(g.r, g.metHuidig ? &huidig : nullptr);
        EXPECT_EQ(w.Kop, QString::fromLatin1(g.kop));
        EXPECT_EQ(w.Vink, g.vink) << g.kop;
    }
    // long current texts are cut in the caption only
    const QJsonObject lang = Obj(R"({"medicatie":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})");
    // The current text is held to 50 characters including the ellipsis, the same result as
    // EenRegel gives at that limit.
    EXPECT_EQ(BpMedWeergave(tk("medicatie", "Medicatie", "x"), &lang).Kop,
              QStringLiteral("Medicatie bijwerken (nu: ") + QString(49, u'a') + QChar(0x2026) + u')');
}

TEST(BpTeksten, KandidaatNotitieBijzonderheden)
{
    // The birth date is rewritten day first without leading zeros, and its time part disappears.
    // Two spaces separate the reason from the rest.
    EXPECT_EQ(BpKandidaatTekst(Obj(R"({"naam":"Jan Bos","geboortedatum":"1950-03-07T00:00:00","plaats":"Ede",
                                       "reden":"naam en geboortedatum"})")),
              QStringLiteral("Jan Bos, geb. 7-3-1950, Ede  (naam en geboortedatum)"));
    // Missing birth date and place leave no stray comma, but the brackets for the reason remain,
    // empty.
    EXPECT_EQ(BpKandidaatTekst(Obj(R"({"naam":"Jan Bos"})")), QStringLiteral("Jan Bos  ()"));
    // the server's zero date is no birth date
    EXPECT_EQ(BpKandidaatTekst(Obj(R"({"naam":"Jan Bos","geboortedatum":"1899-12-30T00:00:00","reden":"naam"})")),
              QStringLiteral("Jan Bos  (naam)"));

    const QJsonObject afz = Obj(R"({"naam":"P. Voet"})");
    // The count and the interval in the note come from this object; the plan supplies the wording
    // of the treatment, the instructions and the evaluation.
    const QJsonObject vs = Obj(R"({"aantal":6,"intervalWeken":2})");
    const QJsonObject plan = Obj(R"({"behandeling":"Medische pedicure","instructies":"Drukvrij","evaluatie":"Na 3 mnd",
                                     "doelen":"Wond dicht"})");
    // The goals from the plan are missing from this note on purpose: they belong to the remarks
    // checked further down.
    EXPECT_EQ(BpNotitie(&afz, &vs, &plan),
              QStringLiteral("Behandelplan P. Voet: 6 behandelingen, elke 2 weken (Medische pedicure). "
                             "Instructies: Drukvrij Evaluatie: Na 3 mnd"));
    // With nothing to go on the fixed frame is left, the word and the closing full stop.
    EXPECT_EQ(BpNotitie(nullptr, nullptr, nullptr), QStringLiteral("Behandelplan ."));

    const QJsonObject med = Obj(R"({"bijzonderheden":"Kwetsbare huid"})");
    // The date passed in is put in front, so that remarks added on different days can be told
    // apart in the record. The remarks come first and the goals of the plan after them; either
    // part may be missing.
    EXPECT_EQ(BpBijzonderheden(&med, &plan, QDate(2025, 1, 6)),
              QStringLiteral("6-1-2025 (behandelplan): Kwetsbare huid Doelen behandelplan: Wond dicht"));
    EXPECT_EQ(BpBijzonderheden(nullptr, &plan, QDate(2025, 1, 6)),
              QStringLiteral("6-1-2025 (behandelplan): Doelen behandelplan: Wond dicht"));
    EXPECT_EQ(BpBijzonderheden(&med, nullptr, QDate(2025, 1, 6)).isEmpty(), false);
    // Without remarks and goals the result is empty, not a bare date prefix. Together with the
    // rule that empty remarks are not sent, this keeps an empty entry out of the request.
    EXPECT_EQ(BpBijzonderheden(nullptr, nullptr, QDate(2025, 1, 6)), QString());
}

// ---------- the reading and the dialog ----------

class Behandelplan : public KassaOmgeving {
protected:
    // Runs before each test. The base set-up and the login come first, since the dialog talks to
    // the fake server. The clock is set to 2 January 2025 at 10:00, so the date rules do not
    // depend on the day the tests run.
    void SetUp() override
    {
        KassaOmgeving::SetUp();
        LogIn();
        klok = std::make_unique<TVasteKlok>(QDateTime(QDate(2025, 1, 2), QTime(10, 0)));
        // The two types differ in name and duration so that a test can see which one was chosen:
        // 45 minutes points to type 8, 30 to type 9.
        Entiteiten("BehandelingType", R"([{"Id":8,"Naam":"Medische voetzorg","DuurMinuten":45,"Actief":true},
                                          {"Id":9,"Naam":"Pedicure","DuurMinuten":30,"Actief":true}])");
        Entiteiten("Medewerker", R"([{"Id":3,"Naam":"Ans de Vries","Actief":true}])");
    }
    // Sets the server's answer to a reading. The proposal is JSON packed as a string inside
    // "value", so the argument is JSON within JSON. A delay in milliseconds leaves the reading
    // under way while the test cancels it or frees its form.
    void Voorstel(const QByteArray& json, int vertraging = 0)
    {
        TNepAntwoord a = TNepAntwoord::Json(200, json);
        a.VertragingMs = vertraging;
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/LeesBehandelplan"), a);
    }
    // Finds an open window by its exact title. Closed ones are skipped because they can still be
    // children of the form for a while. Null means that no such window is open, which tests use to
    // check that a dialog has gone.
    TKvlVenster* Venster(const QString& titel) const
    {
        for (TKvlVenster* v : vorm.findChildren<TKvlVenster*>())
            if (v->Titel()->text() == titel && !v->Gesloten())
                return v;
        return nullptr;
    }
    // Waits for the queued hand-back of a reading.
    void WachtOpLezen()
    {
        // The reading window opens within the call to KvlBehandelplan, so it exists by the time
        // this wait starts. Once it has gone, the remaining queued work is handled, after which
        // the next dialog or message can be looked up.
        KvlWachtTot([this] { return Venster(QStringLiteral("Behandelplan lezen")) == nullptr; });
        Verwerk();
    }
    // Matches the full caption within one window, so that equal buttons in another open window are
    // not picked up. Null if there is none.
    QPushButton* Knop(TKvlVenster* v, const QString& s) const
    {
        for (QPushButton* k : v->Kaart()->findChildren<QPushButton*>())
            if (k->text() == s)
                return k;
        return nullptr;
    }
    // Goes from the caption to its parent and takes the line edit directly below that. Looking at
    // direct children alone matters: a date edit has a line edit of its own inside, which a deeper
    // search would return.
    QLineEdit* Veld(TKvlVenster* v, const QString& kop) const
    {
        for (TKvlLabel* l : v->Kaart()->findChildren<TKvlLabel*>())
            if (l->text() == kop && l->parentWidget())
                if (auto* e = l->parentWidget()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
                    return e;
        return nullptr;
    }
    // Compares the beginning of the caption only, because the "(nu: ...)" part changes with the
    // chosen client.
    QCheckBox* Vink(TKvlVenster* v, const QString& begin) const
    {
        for (QCheckBox* c : v->Kaart()->findChildren<QCheckBox*>())
            if (c->text().startsWith(begin))
                return c;
        return nullptr;
    }
    // Held by the fixture so that the fixed time lasts for the whole test.
    std::unique_ptr<TVasteKlok> klok;
    // Counts the calls of the callback that tests hand to KvlBehandelplan. GoogleTest makes a new
    // fixture for each test, so it starts at 0 each time.
    int klaar = 0;
};

// Cancelling closes the window but does not call back the request. Both answers still arrive, and
// must then be dropped without a message or a follow-up dialog.
TEST_F(Behandelplan, CancelBeforeTheAnswerShowsNothingAndMayStartAgain)
{
    Voorstel(R"({"value":"{}"})", 600);
    // What a reading holds goes when its answer has been handled.
    auto teken = std::make_shared<int>();
    // Watches the token without keeping it alive. Both callbacks hold a copy, so it expires when
    // the last of them has been destroyed.
    const std::weak_ptr<int> afgehandeld = teken;
    KvlBehandelplan(&vorm, 5, true, [this, teken] { ++klaar; });
    TKvlVenster* w = Venster(QStringLiteral("Behandelplan lezen"));
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(Knop(w, QStringLiteral("Annuleren")), Qt::LeftButton);
    // start again at once, and cancel that one with Esc
    KvlBehandelplan(&vorm, 5, false, [teken] {});
    // Drops the test's own reference. Without this the token could not expire and the wait below
    // would run out.
    teken.reset();
    // The first window has been closed, so this lookup finds that of the second reading.
    TKvlVenster* w2 = Venster(QStringLiteral("Behandelplan lezen"));
    ASSERT_NE(w2, nullptr);
    QTest::keyClick(w2->Dim(), Qt::Key_Escape);
    ASSERT_TRUE(KvlWachtTot([&] { return afgehandeld.expired(); })) << "both answers handled, no dialog holding them";
    Verwerk();
    EXPECT_TRUE(dialogen.empty());
    EXPECT_EQ(Venster(QStringLiteral("Behandelplan verwerken")), nullptr);
    const auto v = Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/LeesBehandelplan"));
    // Each reading runs on its own task, so the two may reach the server in either order.
    QList<QByteArray> inhoud;
    for (const auto& r : v)
        inhoud << r.Inhoud;
    // Sorting makes the comparison independent of arrival. The bodies are equal up to the boolean,
    // and "false" sorts before "true".
    std::sort(inhoud.begin(), inhoud.end());
    EXPECT_EQ(inhoud, (QList<QByteArray>{QByteArray(R"({"BerichtId":5,"Opnieuw":false})"),
                                         QByteArray(R"({"BerichtId":5,"Opnieuw":true})")}));
}

// Two ways for a reading to fail, each with one message and no processing dialog: an error from
// the server, and an answer that arrives but holds no usable proposal.
TEST_F(Behandelplan, ErrorsAndUnreadableProposal)
{
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/LeesBehandelplan"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Mistral is niet bereikbaar")));
    KvlBehandelplan(&vorm, 5, true, {});
    WachtOpLezen();
    EXPECT_EQ(Teksten(), QStringList{QStringLiteral("Lezen is niet gelukt: Mistral is niet bereikbaar")});
    EXPECT_EQ(Venster(QStringLiteral("Behandelplan lezen")), nullptr);

    dialogen.clear();
    // The inner text is valid JSON, yet an array. A proposal has to be an object, so this must be
    // refused and not opened as an empty one.
    Voorstel(R"({"value":"[1,2]"})");
    KvlBehandelplan(&vorm, 5, true, {});
    WachtOpLezen();
    EXPECT_EQ(Teksten(), QStringList{QStringLiteral("Het voorstel van de server is niet leesbaar.")});
    EXPECT_EQ(Venster(QStringLiteral("Behandelplan verwerken")), nullptr);
}

// The form disappears while the answer is still on its way. The late answer has to be handled and
// released without touching the freed form.
TEST_F(Behandelplan, FormFreedDuringReading)
{
    Voorstel(R"({"value":"{}"})", 400);
    // A form of its own below the fixture's form, so that it can be deleted while the fixture
    // stays usable for the checks.
    auto* form = new QWidget(&vorm);
    form->resize(1000, 800);
    auto teken = std::make_shared<int>();
    const std::weak_ptr<int> afgehandeld = teken;
    KvlBehandelplan(form, 5, true, [teken] {});
    teken.reset();
    delete form;
    ASSERT_TRUE(KvlWachtTot([&] { return afgehandeld.expired(); })) << "the answer handled, no dialog holding it";
    Verwerk();
    EXPECT_TRUE(dialogen.empty());
    EXPECT_EQ(Venster(QStringLiteral("Behandelplan verwerken")), nullptr);
}

// An empty object is readable, unlike the array above, so the dialog opens and each field falls
// back on its default.
TEST_F(Behandelplan, EmptyProposalOpensWithDefaults)
{
    Voorstel(R"({"value":"{}"})");
    KvlBehandelplan(&vorm, 5, true, {});
    WachtOpLezen();
    TKvlVenster* v = Venster(QStringLiteral("Behandelplan verwerken"));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(dialogen.empty());
    auto* klant = v->Kaart()->findChild<QComboBox*>();
    ASSERT_NE(klant, nullptr);
    EXPECT_EQ(klant->currentText(), QStringLiteral("Nieuwe klant aanmaken (gegevens hieronder)"));
    // Without candidates two items remain: the new client at index 0 and searching for another
    // client at index 1.
    EXPECT_EQ(klant->count(), 2);
    EXPECT_EQ(Veld(v, QStringLiteral("Aantal behandelingen"))->text(), QStringLiteral("0"));
    // Without an interval in the proposal the field starts at 13 weeks, while the count starts at
    // 0 and so plans nothing by itself.
    EXPECT_EQ(Veld(v, QStringLiteral("Elke ... weken"))->text(), QStringLiteral("13"));
    EXPECT_EQ(Veld(v, QStringLiteral("Voorkeurstijd"))->text(), QStringLiteral("09:00"));
    EXPECT_EQ(Veld(v, QStringLiteral("Duur (min.)"))->text(), QStringLiteral("45")) << "the 'medisch' type";
    EXPECT_EQ(Vink(v, QStringLiteral("Toevoegen aan")) ->isChecked(), false);
    // Esc sends nothing
    QTest::keyClick(v->Dim(), Qt::Key_Escape);
    Verwerk();
    EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/VerwerkBehandelplan")).empty());
}

namespace {
// A proposal with deliberate conflicts. The plan speaks of 6 treatments but "voorstel" of 3, and
// the 3 must win. The second candidate scores higher than the first, and the first must still be
// chosen. The duration of 40 differs from that of both treatment types. The huisarts equals the
// current one except for capitals.
const char* const VolVoorstel = R"({"ai":{"samenvatting":"Verwijzing voor medische voetzorg.",
  "afzender":{"naam":"P. Voet","organisatie":"Podo Ede"},"is_behandelplan":true,
  "patient":{"voornaam":"Jan","achternaam":"Bos","geboortedatum":"1950-03-07","geslacht":"MAN","huisarts":"Dr. Jansen"},
  "medisch":{"diabetes":"nee","medicatie":"Metformine"},
  "plan":{"behandeling":"pedicure","aantal_behandelingen":6}},
  "bronnen":"bericht","voorstel":{"aantal":3,"intervalWeken":2,"start":"2025-01-06","duur":40},
  "kandidaten":[{"id":41,"naam":"Jan Bos","geboortedatum":"1950-03-07T00:00:00","plaats":"Ede","reden":"naam","score":85,
                 "huidig":{"diabetes":true,"medicatie":"Aspirine","huisarts":"dr. jansen"}},
                {"id":42,"naam":"J. Bos","score":95,"reden":"naam"}]})";
}

// The full route for an existing client: read, check the dates, change a field, check again,
// confirm and process. The final request must combine the ticked lines with the times the server
// gave.
TEST_F(Behandelplan, CandidateCheckedAndProcessed)
{
    // Putting the text in as a JSON value lets Qt escape the quotes and line ends of the raw
    // string.
    QJsonObject w{{QStringLiteral("value"), QString::fromUtf8(VolVoorstel)}};
    Voorstel(QJsonDocument(w).toJson(QJsonDocument::Compact));
    // The reply is the same for each check, whatever dates are asked: one accepted, one shifted
    // and one refused. So two appointments remain out of three.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/PlanBehandelplan"),
                    TNepAntwoord::Json(200, QJsonDocument(QJsonObject{{QStringLiteral("value"), QStringLiteral(
        R"({"regels":[{"status":"ok","tekst":"a","start":"2025-01-06T09:00:00"},)"
        R"({"status":"verschoven","tekst":"b","start":"2025-01-21T09:00:00"},{"status":"geen","tekst":"c"}]})")}})
                                                .toJson(QJsonDocument::Compact)));
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/VerwerkBehandelplan"),
                    TNepAntwoord::Waarde(R"("Klant Jan Bos bijgewerkt, 2 afspraken.")"));
    KvlBehandelplan(&vorm, 5, false, [this] { ++klaar; });
    WachtOpLezen();
    TKvlVenster* v = Venster(QStringLiteral("Behandelplan verwerken"));
    ASSERT_NE(v, nullptr);
    auto* klant = v->Kaart()->findChild<QComboBox*>();
    EXPECT_EQ(klant->currentText(), QStringLiteral("Jan Bos, geb. 7-3-1950, Ede  (naam)")) << "first at 80 or more";
    // The pointer is kept on purpose: a change of client updates the caption and the tick of this
    // same box, which the checks below rely on.
    QCheckBox* diabetes = Vink(v, QStringLiteral("Diabetes"));
    ASSERT_NE(diabetes, nullptr);
    EXPECT_EQ(diabetes->text(), QStringLiteral("Diabetes: nee (nu: ja)"));
    EXPECT_TRUE(diabetes->isChecked());
    // The candidate already has other medication, so replacing it is left to the user.
    EXPECT_FALSE(Vink(v, QStringLiteral("Medicatie"))->isChecked());
    EXPECT_FALSE(Vink(v, QStringLiteral("Huisarts"))->isChecked()) << "same doctor in other case";
    // choosing the new-client item drops the current values at once
    klant->setCurrentIndex(2);
    // Index 2 is the new client, after the two candidates. Without current values a "nee" adds
    // nothing, so the tick goes too.
    EXPECT_EQ(diabetes->text(), QStringLiteral("Diabetes: nee"));
    EXPECT_FALSE(diabetes->isChecked());
    // Back to the first candidate, which restores the comparison with the current values. The tick
    // for diabetes depends on this, and the request checked at the end contains that line.
    klant->setCurrentIndex(0);
    // The duration in the proposal goes before the 30 minutes of the chosen treatment type.
    EXPECT_EQ(Veld(v, QStringLiteral("Duur (min.)"))->text(), QStringLiteral("40"));

    QTest::mouseClick(Knop(v, QStringLiteral("Data controleren")), Qt::LeftButton);
    auto plan = Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/PlanBehandelplan"));
    ASSERT_EQ(plan.size(), 1u);
    const QJsonObject planVerzoek = QJsonDocument::fromJson(plan[0].Inhoud).object();
    // The body carries the plan as a string under "Json", so it is unpacked once and then compared
    // as text. Type 9 follows from the word "pedicure", and three dates two weeks apart follow
    // from 6 January.
    EXPECT_EQ(planVerzoek.value(u"Json").toString(),
              QStringLiteral(R"({"medewerkerId":3,"behandelingTypeId":9,"duur":40,"tijd":"09:00",)"
                             R"("data":["2025-01-06","2025-01-20","2025-02-03"]})"))
        << "treatment by the plan's wording";
    // a change of the preferred time makes Verwerken check again
    QLineEdit* tijd = Veld(v, QStringLiteral("Voorkeurstijd"));
    tijd->clear();
    QTest::keyClicks(tijd, QStringLiteral("10:00"));
    QTest::mouseClick(Knop(v, QStringLiteral("Verwerken")), Qt::LeftButton);
    Verwerk();
    plan = Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/PlanBehandelplan"));
    // The earlier check was made for 09:00 and no longer holds after the change, so a second
    // request must precede the processing, now with 10:00.
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_TRUE(QJsonDocument::fromJson(plan[1].Inhoud).object().value(u"Json").toString().contains(
        QStringLiteral(R"("tijd":"10:00")")));
    // Guards the two indexes used below: first the question, then the result.
    ASSERT_GE(dialogen.size(), 2u);
    EXPECT_EQ(dialogen[0].tekst, QStringLiteral("Verwerken voor Jan Bos, geb. 7-3-1950, Ede  (naam)?\r\n"
                                                "Er worden 2 afspraken ingepland (zie de lijst)."));
    const auto verwerk = Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/VerwerkBehandelplan"));
    ASSERT_EQ(verwerk.size(), 1u);
    const QJsonObject vv = QJsonDocument::fromJson(verwerk[0].Inhoud).object();
    EXPECT_EQ(vv.value(u"BerichtId").toInt(), 5);
    // Built with the 3 treatments and 2 weeks of "voorstel", not the 6 named in the plan.
    const QString notitie = QStringLiteral("Behandelplan P. Voet: 3 behandelingen, elke 2 weken (pedicure).");
    // Unticked lines are left out, so medicatie and huisarts are missing. The "klant" block is
    // absent because 41 exists already. The appointments are the times from the server's reply,
    // with 21 January for the shifted one and none for the refused one.
    EXPECT_EQ(vv.value(u"Json").toString(),
              QStringLiteral(R"({"klantId":41,"medisch":{"diabetes":false,"podotherapeut":"P. Voet, Podo Ede"},"klantNotitie":")") + notitie +
                  QStringLiteral(R"(","bijlagenNaarDossier":true,"bevestigen":false,"medewerkerId":3,)"
                                 R"("behandelingTypeId":9,"duur":40,"afspraakNotitie":"Behandelplan podotherapeut",)"
                                 R"("afspraken":["2025-01-06T09:00:00","2025-01-21T09:00:00"]})"));
    EXPECT_EQ(dialogen[1].tekst, QStringLiteral("Behandelplan verwerkt.\r\nKlant Jan Bos bijgewerkt, 2 afspraken."));
    // The callback runs once, after success, and the dialog is closed by then.
    EXPECT_EQ(klaar, 1);
    EXPECT_EQ(Venster(QStringLiteral("Behandelplan verwerken")), nullptr);
}

// "Eerste datum" clicked into its day and typed whole, as users type a
// date, plans from that date; the field shows no fault.
TEST_F(Behandelplan, AFirstDateTypedWhereClickedIsPlanned)
{
    QJsonObject w{{QStringLiteral("value"), QString::fromUtf8(VolVoorstel)}};
    Voorstel(QJsonDocument(w).toJson(QJsonDocument::Compact));
    // An answer without lines is enough, because this test looks at the request and not at the
    // explanation.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/PlanBehandelplan"),
                    TNepAntwoord::Json(200, R"({"value":"{\"regels\":[]}"})"));
    KvlBehandelplan(&vorm, 5, false, [this] { ++klaar; });
    WachtOpLezen();
    TKvlVenster* v = Venster(QStringLiteral("Behandelplan verwerken"));
    ASSERT_NE(v, nullptr);
    // Same route from caption to field as in Veld, but for a date edit, which that helper does not
    // return.
    QDateEdit* eerste = nullptr;
    for (TKvlLabel* l : v->Kaart()->findChildren<TKvlLabel*>())
        if (l->text() == QStringLiteral("Eerste datum") && l->parentWidget())
            eerste = l->parentWidget()->findChild<QDateEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(eerste, nullptr);
    // Clicks at position 1, inside the day, so that typing starts with the cursor in the middle of
    // a section instead of at its beginning.
    ASSERT_TRUE(KvlTestKlikOpTeken(eerste, 1)) << eerste->text().toStdString();
    // Eight digits without separators: 31, 12 and 2026 have to land in day, month and year by
    // themselves. The keys go to the widget that has the focus after the click.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31122026"));
    QTest::mouseClick(Knop(v, QStringLiteral("Data controleren")), Qt::LeftButton);
    Verwerk();
    EXPECT_EQ(eerste->date(), QDate(2026, 12, 31)) << eerste->text().toStdString();
    EXPECT_FALSE(eerste->property("kvlFout").toBool());
    const auto plan = Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/PlanBehandelplan"));
    ASSERT_EQ(plan.size(), 1u);
    // The dates run on from the typed one and cross the year: 31 December 2026 plus 14 days is 14
    // January 2027, and another 14 gives 28 January.
    EXPECT_TRUE(QJsonDocument::fromJson(plan[0].Inhoud).object().value(u"Json").toString().contains(
        QStringLiteral(R"("data":["2026-12-31","2027-01-14","2027-01-28"])")))
        << QJsonDocument::fromJson(plan[0].Inhoud).object().value(u"Json").toString().toStdString();
}

// One dialog goes through its refusals in turn, then a failing request, and finally the choice not
// to process. It has to stay open and usable until that last step.
TEST_F(Behandelplan, OtherClientNewClientAndIgnoring)
{
    Voorstel(R"({"value":"{\"ai\":{\"patient\":{\"voornaam\":\"Jan\",\"tussenvoegsel\":\"\",\"achternaam\":\"Bos\"}},\"voorstel\":{\"aantal\":0}}"})");
    // Processing fails on the server here, to show what the dialog does with a request that was
    // sent but refused.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/VerwerkBehandelplan"),
                    TNepAntwoord::Fout(500, QStringLiteral("Fout"), QStringLiteral("Klant bestaat al")));
    KvlBehandelplan(&vorm, 7, true, [this] { ++klaar; });
    WachtOpLezen();
    TKvlVenster* v = Venster(QStringLiteral("Behandelplan verwerken"));
    ASSERT_NE(v, nullptr);
    auto* klant = v->Kaart()->findChild<QComboBox*>();
    // the picker is cancelled: the item stays chosen without a client
    Antwoord(false);
    klant->setCurrentIndex(1);
    Verwerk();
    EXPECT_EQ(klant->currentText(), QStringLiteral("Andere klant zoeken..."));
    dialogen.clear();
    QTest::mouseClick(Knop(v, QStringLiteral("Verwerken")), Qt::LeftButton);
    // A cancelled search leaves no client to process, so the request is stopped before any
    // question is asked.
    EXPECT_EQ(Teksten(), QStringList{QStringLiteral("Zoek eerst de klant, of kies een gevonden of nieuwe klant.")});

    // a new client needs a surname
    klant->setCurrentIndex(0);
    QLineEdit* achternaam = Veld(v, QStringLiteral("Achternaam"));
    // The proposal had filled in the surname. It has to be emptied to reach the refusal for a new
    // client.
    achternaam->clear();
    dialogen.clear();
    QTest::mouseClick(Knop(v, QStringLiteral("Verwerken")), Qt::LeftButton);
    EXPECT_EQ(Teksten(), QStringList{QStringLiteral("Vul voor de nieuwe klant minstens de achternaam in.")});

    // count 0: checked without a server call; a failure keeps the dialog
    QTest::keyClicks(achternaam, QStringLiteral("Bos"));
    dialogen.clear();
    QTest::mouseClick(Knop(v, QStringLiteral("Verwerken")), Qt::LeftButton);
    // With count 0 there are no dates to check, so Verwerken goes straight on to the question.
    EXPECT_TRUE(Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/PlanBehandelplan")).empty());
    ASSERT_EQ(Teksten().size(), 2);
    // The empty tussenvoegsel leaves no double space in the name, and without appointments the
    // question has no second line about planning.
    EXPECT_EQ(Teksten()[0], QStringLiteral("Verwerken voor een nieuwe klant (Jan Bos)?"));
    EXPECT_TRUE(Teksten()[1].startsWith(QStringLiteral("Verwerken is niet gelukt: "))) << Teksten()[1].toStdString();
    EXPECT_TRUE(Teksten()[1].contains(QStringLiteral("Klant bestaat al")));
    const auto verwerk = Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/VerwerkBehandelplan"));
    ASSERT_EQ(verwerk.size(), 1u);
    // Without starts the planning keys are left out of the request altogether.
    EXPECT_FALSE(QJsonDocument::fromJson(verwerk[0].Inhoud).object().value(u"Json").toString().contains(u"afspraken"));
    EXPECT_NE(Venster(QStringLiteral("Behandelplan verwerken")), nullptr);
    // A failure is not a completion: the callback has not run and what was filled in remains, so
    // the user can try again.
    EXPECT_EQ(klaar, 0);

    // not processing: asked, then ignored on the server
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/NegeerBehandelplan"), TNepAntwoord::Leeg());
    dialogen.clear();
    QTest::mouseClick(Knop(v, QStringLiteral("Niet verwerken")), Qt::LeftButton);
    Verwerk();
    // Choosing not to process asks one question, and a successful call adds no further message.
    EXPECT_EQ(Teksten(), QStringList{QStringLiteral(
                             "Dit bericht niet als behandelplan verwerken? Het bericht blijft gewoon bewaard.")});
    const auto negeer = Naar(QStringLiteral("POST"), QStringLiteral("zorgmail/NegeerBehandelplan"));
    ASSERT_EQ(negeer.size(), 1u);
    EXPECT_EQ(QJsonDocument::fromJson(negeer[0].Inhoud).object().value(u"BerichtId").toInt(), 7);
    // Ignoring the message also completes the dialog, so the caller is told in the same way as
    // after processing. The count is 1 because the failed attempt added nothing.
    EXPECT_EQ(klaar, 1);
    EXPECT_EQ(Venster(QStringLiteral("Behandelplan verwerken")), nullptr);
}
