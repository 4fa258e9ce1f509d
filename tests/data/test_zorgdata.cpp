// Care messaging, claims and care notes against the fake server.

#include "DataProef.h"
#include "uZorgData.h"

#include <QLocale>

namespace {

// The unit is chosen before rounding, at 1024 and 1048576 bytes. 1535 / 1024 = 1.499 gives 1 kB
// and 1536 / 1024 = 1.5 gives 2 kB. 1048575 is one byte short of a megabyte, so it stays in kB and
// rounds to 1024 kB. Only megabytes get a decimal, also when it is zero.
TEST(ZorgGrootte, GrootteTekst)
{
    struct Geval {
        qint64 grootte;
        const char16_t* tekst;
    };
    const Geval gevallen[] = {
        {0, u"0 B"},          {1023, u"1023 B"},       {1024, u"1 kB"},       {1535, u"1 kB"},
        {1536, u"2 kB"},      {1048575, u"1024 kB"},   {1048576, u"1,0 MB"},  {1572864, u"1,5 MB"},
        {10485760, u"10,0 MB"},
    };
    // A decimal comma whatever the regional setting.
    const QLocale vorige;
    // American English would write a decimal point, so this locale shows whether the comma is
    // fixed in the code or borrowed from the default locale.
    for (const QLocale& l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Dutch)}) {
        QLocale::setDefault(l);
        for (const Geval& g : gevallen)
            EXPECT_EQ(GrootteTekst(g.grootte), QString::fromUtf16(g.tekst)) << g.grootte << ' ' << l.name().toStdString();
    }
    // The default locale belongs to the whole process. Without this line later tests in the same
    // run would work with the Dutch one. The checks above are EXPECTs, which do not leave the
    // test, so a wrong text does not skip the restore.
    QLocale::setDefault(vorige);
}

class ZorgData : public TDataProef {};

// Used both as an element of a list and as a single object. Richting is written in capitals here,
// unlike the lower-case uit in the list test, to cover the comparison without regard to case.
constexpr const char* Bericht = R"({"Id":5,"Richting":"IN","Van":"huisarts@zorgmail.nl","Aan":"praktijk@zorgmail.nl",
    "Onderwerp":"Verwijzing","Tekst":"Graag behandelen","Datum":"2026-03-05T09:15:00","Gelezen":true,"KlantId":12,
    "KlantNaam":"Jan Bos","Status":"ontvangen","Fout":"","AantalBijlagen":2,"PlanStatus":"voorstel"})";

TEST_F(ZorgData, StatusCopiesTheFields)
{
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("zorgmail/Status"),
                    TNepAntwoord::Json(200, R"({"Ingesteld":true,"Klantnummer":"K1","Adres":"p@zorgmail.nl",
                        "SleutelIngesteld":true,"LaatsteOphaal":"05-03 09:00","Ongelezen":3,"Melding":"ok"})"));
    const TZmStatus s = TZorgMailData::Status();
    EXPECT_TRUE(s.Ingesteld);
    EXPECT_EQ(s.Klantnummer, QStringLiteral("K1"));
    EXPECT_EQ(s.Adres, QStringLiteral("p@zorgmail.nl"));
    EXPECT_TRUE(s.SleutelIngesteld);
    EXPECT_EQ(s.LaatsteOphaal, QStringLiteral("05-03 09:00"));
    EXPECT_EQ(s.Ongelezen, 3);
    EXPECT_EQ(s.Melding, QStringLiteral("ok"));
}

TEST_F(ZorgData, AbsentObjectResultsRaiseAClearMessage)
{
    // 404 gives no object; nothing may be read from it.
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("zorgmail/Status"),
                    TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("x")));
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("zorgmail/Bericht"),
                    TNepAntwoord::Fout(404, QStringLiteral("NotFound"), QStringLiteral("x")));
    // For this call the absence is a success status without a body, whereas the two reads above
    // get an error status. Both routes must end in an exception with the call's own text, not in a
    // result with empty fields.
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakRestitutieNota"), TNepAntwoord::Leeg(204));
    EXPECT_EQ(Fout([] { TZorgMailData::Status(); }), QStringLiteral("De server gaf geen ZorgMail-status terug."));
    EXPECT_EQ(Fout([] { TZorgMailData::Bericht(5); }), QStringLiteral("Bericht niet gevonden."));
    EXPECT_EQ(Fout([] { TZorgnotaData::Maak(8, 0, QStringLiteral("x"), QDateTime()); }),
              QStringLiteral("De server gaf geen uitslag van de zorgnota terug."));
}

TEST_F(ZorgData, BerichtenAskTheBoxAndMapEachMessage)
{
    // The second message has only three fields, so a list must cope with absent keys.
    Waarde(QStringLiteral("GET"), QStringLiteral("zorgmail/Berichten"),
           QByteArray("[") + Bericht + R"(,{"Id":6,"Richting":"uit","Onderwerp":"Antwoord"}])");
    server.Antwoord(QStringLiteral("GET"), QStringLiteral("zorgmail/Bericht"), TNepAntwoord::Json(200, Bericht));
    struct Geval {
        bool inkomend;
        const char16_t* zoek;
        const char16_t* map;
        const char16_t* verzonden;
    };
    // The flag selects the box, in or uit. The search text is trimmed before it is sent, and one
    // that holds only spaces becomes empty, so it does not act as a search for spaces.
    for (const Geval& g : {Geval{true, u"  verwijzing ", u"in", u"verwijzing"}, Geval{false, u"   ", u"uit", u""}}) {
        // Both rounds ask the same path. Without clearing, the request of the first round would
        // still be there when the second one is looked up.
        server.WisVerzoeken();
        const auto lijst = TZorgMailData::Berichten(g.inkomend, QString::fromUtf16(g.zoek));
        const auto v = Een(QStringLiteral("GET"), QStringLiteral("zorgmail/Berichten"));
        EXPECT_EQ(v.QueryWaarde(QStringLiteral("Map")), QString::fromUtf16(g.map));
        EXPECT_EQ(v.QueryWaarde(QStringLiteral("Zoek")), QString::fromUtf16(g.verzonden));
        // The customer filter is sent as 0 although Berichten was called without a customer.
        EXPECT_EQ(v.QueryWaarde(QStringLiteral("KlantId")), QStringLiteral("0"));
        ASSERT_EQ(lijst.size(), 2u);
        EXPECT_TRUE(lijst[0].Inkomend); // "IN" in any case
        // The server gives the same two messages in both rounds, so Inkomend has to come from
        // Richting in each message and not from the box that was asked for.
        EXPECT_FALSE(lijst[1].Inkomend);
    }
    const TZmBericht b = TZorgMailData::Bericht(5);
    EXPECT_EQ(Een(QStringLiteral("GET"), QStringLiteral("zorgmail/Bericht")).QueryWaarde(QStringLiteral("Id")), QStringLiteral("5"));
    EXPECT_TRUE(b.Inkomend);
    EXPECT_EQ(b.Van, QStringLiteral("huisarts@zorgmail.nl"));
    EXPECT_EQ(b.Aan, QStringLiteral("praktijk@zorgmail.nl"));
    EXPECT_EQ(b.Onderwerp, QStringLiteral("Verwijzing"));
    EXPECT_EQ(b.Tekst, QStringLiteral("Graag behandelen"));
    EXPECT_EQ(b.Datum, QDateTime(QDate(2026, 3, 5), QTime(9, 15)));
    EXPECT_TRUE(b.Gelezen);
    EXPECT_EQ(b.KlantId, 12);
    EXPECT_EQ(b.KlantNaam, QStringLiteral("Jan Bos"));
    EXPECT_EQ(b.Status, QStringLiteral("ontvangen"));
    EXPECT_EQ(b.AantalBijlagen, 2);
    EXPECT_EQ(b.PlanStatus, QStringLiteral("voorstel"));
}

TEST_F(ZorgData, BijlagenAdresboekEnInhoud)
{
    Waarde(QStringLiteral("GET"), QStringLiteral("zorgmail/Bijlagen"),
           R"([{"Id":3,"Bestandsnaam":"verwijzing.pdf","MimeType":"application/pdf","Grootte":2048}])");
    Waarde(QStringLiteral("GET"), QStringLiteral("zorgmail/Adresboek"),
           R"([{"Naam":"Dr. Jansen","Adres":"jansen@zorgmail.nl","Organisatie":"HAP","Plaats":"Ede","Details":"x"}])");
    Waarde(QStringLiteral("GET"), QStringLiteral("zorgmail/BijlageInhoud"), R"("JVBERi0=")");
    const auto bijlagen = TZorgMailData::Bijlagen(5);
    ASSERT_EQ(bijlagen.size(), 1u);
    // The field has another name than the key: Bestandsnaam in the answer becomes Naam in the
    // record.
    EXPECT_EQ(bijlagen[0].Naam, QStringLiteral("verwijzing.pdf"));
    EXPECT_EQ(bijlagen[0].MimeType, QStringLiteral("application/pdf"));
    EXPECT_EQ(bijlagen[0].Grootte, 2048);
    EXPECT_EQ(Een(QStringLiteral("GET"), QStringLiteral("zorgmail/Bijlagen")).QueryWaarde(QStringLiteral("BerichtId")),
              QStringLiteral("5"));
    const auto adressen = TZorgMailData::Adresboek(QStringLiteral("  jans "));
    ASSERT_EQ(adressen.size(), 1u);
    EXPECT_EQ(adressen[0].Adres, QStringLiteral("jansen@zorgmail.nl"));
    EXPECT_EQ(adressen[0].Organisatie, QStringLiteral("HAP"));
    EXPECT_EQ(adressen[0].Plaats, QStringLiteral("Ede"));
    // As with the messages, the search text loses its outer spaces before it is sent.
    EXPECT_EQ(Een(QStringLiteral("GET"), QStringLiteral("zorgmail/Adresboek")).QueryWaarde(QStringLiteral("Zoek")),
              QStringLiteral("jans"));
    // The answer is a JSON string with base64 text; the caller gets the decoded bytes.
    EXPECT_EQ(TZorgMailData::BijlageInhoud(3), QByteArray("%PDF-"));
}

TEST_F(ZorgData, PostCallsSendTheirParameters)
{
    Waarde(QStringLiteral("POST"), QStringLiteral("zorgmail/Verstuur"), R"("Verstuurd")");
    Waarde(QStringLiteral("POST"), QStringLiteral("zorgmail/Ophalen"), R"("2 nieuwe berichten")");
    Waarde(QStringLiteral("POST"), QStringLiteral("zorgmail/Test"), R"("Verbinding in orde")");
    Waarde(QStringLiteral("POST"), QStringLiteral("zorgmail/BijlageNaarDossier"), "77");
    // The answer is a JSON string whose contents happen to be JSON. The client takes off one layer
    // of quoting and hands the inner text on without reading it.
    Waarde(QStringLiteral("POST"), QStringLiteral("zorgmail/PlanBehandelplan"), R"("{\"ok\":true}")");
    Waarde(QStringLiteral("POST"), QStringLiteral("zorgmail/VerwerkBehandelplan"), R"("Verwerkt")");
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/KoppelKlant"), TNepAntwoord::Leeg());
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/NegeerBehandelplan"), TNepAntwoord::Leeg());

    // The address and subject are trimmed, but the message text keeps its leading space and final
    // line break. The attachment name, attachment contents and document id are not given here, yet
    // the body still holds them as empty texts and 0.
    EXPECT_EQ(TZorgMailData::Verstuur(QStringLiteral(" a@zorgmail.nl "), QStringLiteral(" Onderwerp "),
                                      QStringLiteral(" Tekst\r\n"), 12),
              QStringLiteral("Verstuurd"));
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("zorgmail/Verstuur")).Inhoud,
              QByteArray(R"({"Aan":"a@zorgmail.nl","Onderwerp":"Onderwerp","Tekst":" Tekst\r\n","KlantId":12,)"
                         R"("BijlageNaam":"","BijlageBase64":"","DocumentId":0})"));
    EXPECT_EQ(TZorgMailData::Ophalen(), QStringLiteral("2 nieuwe berichten"));
    EXPECT_EQ(TZorgMailData::Test(), QStringLiteral("Verbinding in orde"));
    // Customer 0 is passed on as a value and not refused by the client.
    TZorgMailData::KoppelKlant(5, 0);
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("zorgmail/KoppelKlant")).Json(), Obj(R"({"BerichtId":5,"KlantId":0})"));
    // Unlike the subject of a message, this description is sent with its spaces.
    EXPECT_EQ(TZorgMailData::BijlageNaarDossier(3, 12, QStringLiteral(" Verwijzing ")), 77);
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("zorgmail/BijlageNaarDossier")).Json(),
              Obj(R"({"BijlageId":3,"KlantId":12,"Omschrijving":" Verwijzing "})"));
    EXPECT_EQ(TZorgMailData::PlanBehandelplan(QStringLiteral(R"({"plan":1})")), QStringLiteral(R"({"ok":true})"));
    // The plan is sent as text inside the Json field, so its quotes are escaped in the body.
    // Sending it as a nested object would fail this comparison.
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("zorgmail/PlanBehandelplan")).Json(), Obj(R"({"Json":"{\"plan\":1}"})"));
    EXPECT_EQ(TZorgMailData::VerwerkBehandelplan(5, QStringLiteral("{}")), QStringLiteral("Verwerkt"));
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("zorgmail/VerwerkBehandelplan")).Json(),
              Obj(R"({"BerichtId":5,"Json":"{}"})"));
    TZorgMailData::NegeerBehandelplan(5);
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("zorgmail/NegeerBehandelplan")).Json(), Obj(R"({"BerichtId":5})"));
}

// The answer is unwrapped in one case only: an object whose value holds a text gives that text.
// With a null value, without a value key, or when the answer is not JSON at all, the whole body
// comes back unchanged, so the caller must be prepared for text that is not a plan.
TEST_F(ZorgData, LeesBehandelplanPostsRawAndReadsTheValue)
{
    struct Geval {
        const char* naam;
        bool opnieuw;
        QByteArray antwoord;
        QString verwacht;
    };
    const Geval gevallen[] = {
        {"value text", true, R"({"value":"{\"regels\":[]}"})", QStringLiteral(R"({"regels":[]})")},
        {"value null", false, R"({"value":null})", QStringLiteral(R"({"value":null})")},
        {"no JSON", false, "Plan: niet leesbaar", QStringLiteral("Plan: niet leesbaar")},
        {"object without value", false, R"({"plan":1})", QStringLiteral(R"({"plan":1})")},
    };
    for (const Geval& g : gevallen) {
        server.WisVerzoeken();
        // The answer differs per case, so it is set again in each round before the call.
        server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/LeesBehandelplan"),
                        TNepAntwoord::Json(200, g.antwoord));
        EXPECT_EQ(TZorgMailData::LeesBehandelplan(5, g.opnieuw), g.verwacht) << g.naam;
        EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("zorgmail/LeesBehandelplan")).Inhoud,
                  g.opnieuw ? QByteArray(R"({"BerichtId":5,"Opnieuw":true})") : QByteArray(R"({"BerichtId":5,"Opnieuw":false})"))
            << g.naam;
    }
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("zorgmail/LeesBehandelplan"),
                    TNepAntwoord::Fout(500, QStringLiteral("x"), QStringLiteral("AI niet beschikbaar")));
    // On a 500 the exception carries exactly the server's message. The raw fallback for unreadable
    // answers must not hide an error status by returning its body as a plan.
    EXPECT_EQ(Fout([] { TZorgMailData::LeesBehandelplan(5, false); }), QStringLiteral("AI niet beschikbaar"));
}

TEST_F(ZorgData, InstellenWritesTrimmedAndKeepsAnEmptyKey)
{
    server.ZetTekstSleutel(QStringLiteral("Instelling"), QStringLiteral("Sleutel"));
    // The customer number and the key exist beforehand, the address does not. Instellen must
    // therefore change one setting and create another in a single call.
    server.ZetEntiteiten(QStringLiteral("Instelling"),
                         {Obj(R"({"Sleutel":"ZorgMailKlantnummer","Waarde":"oud"})"),
                          Obj(R"({"Sleutel":"ZorgMailSleutel","Waarde":"geheim"})")});
    // A key of only spaces counts as not filled in and leaves the stored one alone, so the user
    // can save the other two settings without typing the key again.
    TZorgMailData::Instellen(QStringLiteral(" K-42 "), QStringLiteral(" p@zorgmail.nl "), QStringLiteral("   "));
    EXPECT_EQ(server.Entiteit(QStringLiteral("Instelling"), QStringLiteral("ZorgMailKlantnummer")).value(u"Waarde").toString(),
              QStringLiteral("K-42"));
    EXPECT_EQ(server.Entiteit(QStringLiteral("Instelling"), QStringLiteral("ZorgMailAdres")).value(u"Waarde").toString(),
              QStringLiteral("p@zorgmail.nl"));
    EXPECT_EQ(server.Entiteit(QStringLiteral("Instelling"), QStringLiteral("ZorgMailSleutel")).value(u"Waarde").toString(),
              QStringLiteral("geheim"));
    // Equal contents afterwards could also come from writing the old value back. This loop rules
    // out requests addressed to the key by name, reads included.
    for (const auto& v : server.Verzoeken())
        EXPECT_FALSE(v.Pad.contains(QStringLiteral("ZorgMailSleutel"))) << v.Pad.toStdString();

    // Empty means something different per argument: an empty customer number is written and clears
    // the setting, whereas an empty key would be skipped. A filled key is trimmed before it is
    // stored.
    TZorgMailData::Instellen(QString(), QString(), QStringLiteral(" nieuw "));
    EXPECT_EQ(server.Entiteit(QStringLiteral("Instelling"), QStringLiteral("ZorgMailKlantnummer")).value(u"Waarde").toString(),
              QString());
    EXPECT_EQ(server.Entiteit(QStringLiteral("Instelling"), QStringLiteral("ZorgMailSleutel")).value(u"Waarde").toString(),
              QStringLiteral("nieuw"));
}

TEST_F(ZorgData, DeclaratieOverzicht)
{
    Waarde(QStringLiteral("GET"), QStringLiteral("declaratie/DeclaratieOverzicht"),
           R"([{"Datum":"2026-03-05T10:00:00","Soort":"zorg","Titel":"Medisch","Details":"F-8","Bedrag":45,"ReferentieId":8}])");
    const auto lijst = TDeclaratieData::Overzicht(12, 2026);
    const auto v = Een(QStringLiteral("GET"), QStringLiteral("declaratie/DeclaratieOverzicht"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("KlantId")), QStringLiteral("12"));
    EXPECT_EQ(v.QueryWaarde(QStringLiteral("Jaar")), QStringLiteral("2026"));
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_EQ(lijst[0].Titel, QStringLiteral("Medisch"));
    EXPECT_EQ(lijst[0].Details, QStringLiteral("F-8"));
    EXPECT_EQ(lijst[0].Soort, QStringLiteral("zorg"));
    // The amount is a whole number in the JSON and must become 45 whole currency units, not 45 of
    // the ten-thousandths in which Currency counts.
    EXPECT_EQ(lijst[0].Bedrag, Currency::VanHeel(45));
}

TEST_F(ZorgData, ZorgnotaTrajectenControleEnMaak)
{
    Lijst(QStringLiteral("Zorgtraject"),
          R"([{"Id":3,"Nummer":"ZT-3","Naam":"Diabetes","StartDatum":"2026-01-05"},
              {"Id":2,"Nummer":"ZT-2","Naam":"Reuma","StartDatum":"2025-06-01"}])");
    // The check's answer has spaces around it and a line break at the end. Controleer strips both,
    // so an answer with only whitespace would come out empty.
    Waarde(QStringLiteral("GET"), QStringLiteral("facturen-svc/ControleerZorgnota"), R"("  Verwijzing ontbreekt\r\n ")");
    server.Antwoord(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakRestitutieNota"),
                    TNepAntwoord::Json(200, R"({"ZorgtrajectId":4,"ZorgtrajectNummer":"ZT-4","Ontbreekt":"  AGB-code \r\n"})"));
    const auto t = TZorgnotaData::Trajecten(12);
    // The customer and the active state are filtered by the server, newest start date first. The
    // client adds no sorting of its own.
    EXPECT_EQ(Query(QStringLiteral("Zorgtraject")),
              QStringLiteral("$filter=Klant/Id eq 12 and Actief eq true&$orderby=StartDatum desc"));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Nummer, QStringLiteral("ZT-3"));
    EXPECT_EQ(t[0].Naam, QStringLiteral("Diabetes"));
    EXPECT_EQ(t[0].Start, QDate(2026, 1, 5).startOfDay());
    EXPECT_EQ(TZorgnotaData::Controleer(8), QStringLiteral("Verwijzing ontbreekt"));
    // Three conversions meet here. The blank name is sent as an empty text, the date-time shrinks
    // to 2026-03-06, and trajectory 0 is passed on as it is. The number ZT-4 in the result comes
    // from the answer, and what is lacking arrives trimmed like the text from Controleer.
    const TZorgnotaUitslag u = TZorgnotaData::Maak(8, 0, QStringLiteral("   "), QDateTime(QDate(2026, 3, 6), QTime(0, 0)));
    EXPECT_EQ(u.TrajectNummer, QStringLiteral("ZT-4"));
    EXPECT_EQ(u.Ontbreekt, QStringLiteral("AGB-code"));
    EXPECT_EQ(Een(QStringLiteral("POST"), QStringLiteral("facturen-svc/MaakRestitutieNota")).Json(),
              Obj(R"({"FactuurId":8,"ZorgtrajectId":0,"NieuwNaam":"","NieuwStart":"2026-03-06"})"));
}

} // namespace
