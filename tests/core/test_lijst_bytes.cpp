// An entity list read straight from the answer's bytes: what that reading
// takes gives the values worked out below, through the fake server and the
// real transport; what it leaves to the document reading (references to
// earlier objects, included objects, malformed answers) still reads, or
// fails, as before.

#include "NepServer.h"
#include "uDatum.h"
#include "uEntities.h"
#include "uXDataClient.h"

#include <QTimeZone>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {

QDateTime Utc(int j, int m, int d, int u, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(j, m, d), QTime(u, mi, s, ms), Qt::UTC);
}

class LijstBytesTest : public ::testing::Test {
protected:
    void SetUp() override { client.ZetBasisAdres(server.BasisUrl()); }
    std::vector<TAfspraak> Lijst(const QByteArray& json)
    {
        server.Antwoord(QStringLiteral("GET"), QStringLiteral("Afspraak"), TNepAntwoord::Json(200, json));
        return client.List<TAfspraak>();
    }
    TNepServer server;
    TXDataClient client;
};

// One appointment as the server writes it, with `extra` members added.
QByteArray Afspraak(const QByteArray& start, const QByteArray& extra = {})
{
    return "{\"$id\":1,\"Id\":41,\"Klant@xdata.ref\":\"Klant(7)\",\"StartTijd\":\"" + start +
           "\",\"Status\":\"asBevestigd\"" + extra + "}";
}

} // namespace

// Local date-times in the server's form, on both daylight-saving days of
// 2026 and on the zero date; the instant is worked out by hand (CET +1,
// CEST +2; in 1899 the zone's local mean time, +0:19:32).
TEST_F(LijstBytesTest, DatumTijdenRondDeKlokwissels)
{
    const struct {
        const char* tekst;
        QDateTime utc;
    } gevallen[] = {
        {"2026-05-12T09:30:00", Utc(2026, 5, 12, 7, 30)},
        {"2026-05-12T09:30:00.250", Utc(2026, 5, 12, 7, 30, 0, 250)},
        {"2026-03-29T01:59:59", Utc(2026, 3, 29, 0, 59, 59)},
        // The hour the clock skips: the first moment after it.
        {"2026-03-29T02:00:00", Utc(2026, 3, 29, 1, 0)},
        {"2026-03-29T02:30:00", Utc(2026, 3, 29, 1, 0)},
        {"2026-03-29T03:00:00", Utc(2026, 3, 29, 1, 0)},
        {"2026-03-29T03:30:00", Utc(2026, 3, 29, 1, 30)},
        {"2026-10-25T01:30:00", Utc(2026, 10, 24, 23, 30)},
        {"2026-10-25T03:00:00", Utc(2026, 10, 25, 2, 0)},
        {"2026-12-31T23:59:59.999", Utc(2026, 12, 31, 22, 59, 59, 999)},
        {"1899-12-30T00:00:00", Utc(1899, 12, 29, 23, 40, 28)},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.tekst);
        const QByteArray json = "{\"value\":[" + Afspraak(g.tekst) + "]}";
        ASSERT_TRUE(kvl::LeesLijstBytes<TAfspraak>(json, nullptr)) << "read straight from the bytes";
        const std::vector<TAfspraak> lijst = Lijst(json);
        ASSERT_EQ(lijst.size(), 1u);
        EXPECT_EQ(lijst[0].StartTijd.timeSpec(), Qt::LocalTime);
        EXPECT_EQ(lijst[0].StartTijd.toUTC(), g.utc);
    }
    // The hour that happens twice: the wall clock as sent, and one of its
    // two moments (which one the C library's conversion picks depends on
    // what it converted before).
    const std::vector<TAfspraak> dubbel = Lijst("{\"value\":[" + Afspraak("2026-10-25T02:30:00") + "]}");
    ASSERT_EQ(dubbel.size(), 1u);
    EXPECT_EQ(dubbel[0].StartTijd.date(), QDate(2026, 10, 25));
    EXPECT_EQ(dubbel[0].StartTijd.time(), QTime(2, 30));
    const QDateTime utc = dubbel[0].StartTijd.toUTC();
    EXPECT_TRUE(utc == Utc(2026, 10, 25, 0, 30) || utc == Utc(2026, 10, 25, 1, 30)) << utc.toString(Qt::ISODate).toStdString();
    const std::vector<TAfspraak> nul = Lijst("{\"value\":[" + Afspraak("1899-12-30T00:00:00") + "]}");
    ASSERT_EQ(nul.size(), 1u);
    EXPECT_FALSE(kvl::IsEchteDatum(nul[0].StartTijd));
}

// Texts, numbers, choices and references as they come, each read as the
// document reading reads them.
TEST_F(LijstBytesTest, WaardenZoalsZeKomen)
{
    const QByteArray json =
        "{\"@xdata.count\":2, \"value\" : [\n"
        "  {\"Id\":1.0e3,\"Status\":\"ASVOLTOOID\",\"Locatie\":1,\"ReeksId\":12,\"HerinneringVerzonden\":true,"
        "   \"Notitie\":\"caf\\u00e9 \\\"Ëlsink\\\"\\\\\\n\\ud83d\\ude00\",\"Onbekend\":{\"a\":[1,{\"$id\":9}]},"
        "   \"Kamer@xdata.ref\":\"Behandelkamer(3)\",\"Klant@xdata.ref\":\"Klant(1500)\",\"EindTijd\":null},\n"
        "  {\"Id\":\"7\",\"Status\":\"asNieuw\",\"ReeksId\":null,\"Notitie\":\"\",\"Vestiging\":null}\n"
        "], \"extra\": [true, false, null, -0.5e-3]}";
    ASSERT_TRUE(kvl::LeesLijstBytes<TAfspraak>(json, nullptr)) << "read straight from the bytes";
    const std::vector<TAfspraak> lijst = Lijst(json);
    ASSERT_EQ(lijst.size(), 2u);
    const TAfspraak& a = lijst[0];
    EXPECT_EQ(a.Id, 1000);
    EXPECT_EQ(a.Status, TAfspraakStatus::asVoltooid);
    EXPECT_EQ(a.Locatie, TLocatieSoort::loAmbulant);
    EXPECT_EQ(a.ReeksId, 12);
    EXPECT_TRUE(a.HerinneringVerzonden);
    EXPECT_EQ(a.Notitie, QString::fromUtf8("café \"Ëlsink\"\\\n\xF0\x9F\x98\x80"));
    EXPECT_EQ(a.Kamer.Id(), 3);
    EXPECT_EQ(a.Kamer.Adres(), QStringLiteral("Behandelkamer(3)"));
    EXPECT_EQ(a.Klant.Id(), 1500);
    EXPECT_FALSE(a.Medewerker.Heeft());
    EXPECT_FALSE(a.EindTijd.isValid());
    const TAfspraak& b = lijst[1];
    EXPECT_EQ(b.Id, 7);
    EXPECT_FALSE(b.Status.IsBekend());
    EXPECT_EQ(kvl::EnumNaam(b.Status), QStringLiteral("asNieuw"));
    EXPECT_TRUE(b.Locatie.IsAfwezig());
    EXPECT_FALSE(b.ReeksId.has_value());
    ASSERT_TRUE(b.Notitie.has_value());
    EXPECT_TRUE(b.Notitie->isEmpty());
    EXPECT_FALSE(b.Vestiging.Heeft());
    // Written back as read: the unknown choice as it came, the absent one not.
    const QJsonObject terug = QJsonDocument::fromJson(kvl::NaarJson(b)).object();
    EXPECT_EQ(terug.value(u"Status"), QJsonValue(QStringLiteral("asNieuw")));
    EXPECT_FALSE(terug.contains(u"Locatie"));
}

// A negative zero reads as zero, as the document reading gives it, so no
// percentage shows as "-0".
TEST_F(LijstBytesTest, NegatieveNulIsNul)
{
    for (const char* getal : {"-0.0", "-0e0", "-0.000", "-0", "-0E+2"}) {
        const QByteArray json = QByteArray("{\"value\":[{\"Id\":1,\"BtwPercentage\":") + getal + "}]}";
        const auto lijst = kvl::LeesLijstBytes<TBehandelingType>(json, nullptr);
        ASSERT_TRUE(lijst && lijst->size() == 1) << getal;
        EXPECT_EQ(lijst->front().BtwPercentage, 0.0) << getal;
        EXPECT_FALSE(std::signbit(lijst->front().BtwPercentage)) << getal;
    }
}

// What only the document reading handles is left to it, and reads or
// fails as it always did.
TEST_F(LijstBytesTest, WatDeBytesNietNemenLeestAlsVoorheen)
{
    const struct {
        const char* wat;
        QByteArray json;
        int klant; // Id of the first appointment's client; -1: the read fails
        const char* fout;
    } gevallen[] = {
        {"a reference to an earlier object",
         "{\"value\":[{\"$id\":1,\"Id\":1,\"Klant\":{\"$id\":2,\"Id\":7,\"Achternaam\":\"Bos\"}},"
         "{\"$id\":3,\"Id\":2,\"Klant\":{\"$ref\":2}}]}",
         7, nullptr},
        {"an included object", "{\"value\":[{\"Id\":1,\"Klant\":{\"Id\":8,\"Achternaam\":\"Bos\"}}]}", 8, nullptr},
        {"an escaped member name", "{\"value\":[{\"Id\":1,\"Klant\\u0040xdata.ref\":\"Klant(9)\"}]}", 9, nullptr},
        {"a member twice", "{\"value\":[{\"Id\":1,\"Klant@xdata.ref\":\"Klant(4)\",\"Klant@xdata.ref\":\"Klant(4)\"}]}",
         4, nullptr},
        {"a byte-order mark", "\xEF\xBB\xBF{\"value\":[{\"Id\":1,\"Klant@xdata.ref\":\"Klant(5)\"}]}", 5, nullptr},
        {"cut off", "{\"value\":[{\"Id\":1,\"Klant@xdata.ref\":\"Klant(5)\"}", -1, "Ongeldig antwoord van de server"},
        {"a number with a leading zero", "{\"value\":[{\"Id\":01}]}", -1, "Ongeldig antwoord van de server"},
        {"invalid UTF-8", "{\"value\":[{\"Id\":1,\"Notitie\":\"\xC3\x28\"}]}", -1, "Ongeldig antwoord van de server"},
        {"something after the answer", "{\"value\":[]} x", -1, "Ongeldig antwoord van de server"},
        {"a value that does not read", "{\"value\":[{\"Id\":1,\"HerinneringVerzonden\":\"ja\"}]}", -1,
         "Onleesbaar antwoord van de server: HerinneringVerzonden \"ja\" is geen ja of nee."},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.wat);
        EXPECT_FALSE(kvl::LeesLijstBytes<TAfspraak>(g.json, nullptr)) << "left to the document reading";
        try {
            const std::vector<TAfspraak> lijst = Lijst(g.json);
            ASSERT_GE(g.klant, 0) << "read without a word";
            ASSERT_FALSE(lijst.empty());
            EXPECT_EQ(lijst.front().Klant.Id(), g.klant);
            EXPECT_EQ(lijst.back().Klant.Id(), g.klant);
        } catch (const EKvlFout& e) {
            ASSERT_LT(g.klant, 0) << e.Bericht().toStdString();
            EXPECT_THAT(e.Bericht().toStdString(), HasSubstr(g.fout));
        }
    }
}
