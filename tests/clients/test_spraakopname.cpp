// The dictation recorder over a generated input: its states and messages,
// the WAV it hands over, and that the recording leaves no file behind.

#include "uAudioOpname.h"
#include "uKlok.h"
#include "uSpraakOpname.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Drives the static TSpraakOpname calls through a fake audio device, a fixed clock and a temporary
// folder, so the results need no microphone and no waiting. Device, folder and start time are
// shared by the whole process, which is why each test begins with a fresh fake and TearDown swaps
// it out again. A test first sets fields on the fake, then calls Start, moves the clock and calls
// Stop or Annuleer. The amount of audio comes from the fake's Seconden, the reported duration from
// the clock; the two are independent.
class SpraakOpnameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fatal on purpose: without a valid folder, an empty listing from Bestanden would prove
        // nothing.
        ASSERT_TRUE(map.isValid());
        TSpraakOpname::ZetOpnameMap(map.path());
        Nieuw();
    }
    // Runs before the members are destroyed, so the recorder no longer points at map when
    // QTemporaryDir removes it. Replacing the device also ends a recording that a failed test left
    // running.
    void TearDown() override
    {
        TSpraakOpname::ZetApparaat(std::make_unique<TNepAudioOpname>());
        TSpraakOpname::ZetOpnameMap(QString());
    }
    // A new fake brings fresh counters and error texts. The recorder owns the device, so a
    // reference from an earlier call is invalid after this.
    TNepAudioOpname& Nieuw()
    {
        TSpraakOpname::ZetApparaat(std::make_unique<TNepAudioOpname>());
        return Nep();
    }
    // The cast is unchecked: it holds because each device installed in these tests is a
    // TNepAudioOpname or derives from it.
    static TNepAudioOpname& Nep() { return *static_cast<TNepAudioOpname*>(TSpraakOpname::Apparaat()); }
    // Hidden entries are listed too, so a leftover under a dotted name also fails the check.
    QStringList Bestanden() const { return QDir(map.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir map;
    TVasteKlok klok{QDateTime(QDate(2026, 12, 15), QTime(10, 0))};
};

enum class Actie { Start, Stop, Annuleer };

// One call and what must hold directly after it. The two counts are running totals for the whole
// case, not per step.
struct Stap {
    Actie actie;
    bool gelukt;       // Start's answer, or Stop gave bytes
    const char* melding;
    bool bezig;
    int geopend;
    int gesloten;
};

// The four values after the name are put on the fake before the first step and stay the same
// during the case.
struct Verloop {
    const char* naam;
    bool invoer;
    const char* openFout;
    const char* neemFout;
    double seconden;
    std::vector<Stap> stappen;
};

TEST_F(SpraakOpnameTest, Toestanden)
{
    const char* geen = "Er loopt geen opname.";
    // The counts show that an opened device is closed again: a failing start after opening gives 1
    // and 1, while a failing open gives 0 and 0. Cancelling and recording again goes from 1 and 1
    // to 2 and 1, then 2 and 2.
    const Verloop gevallen[] = {
        {"stop zonder start", true, "", "", 1, {{Actie::Stop, false, geen, false, 0, 0}}},
        {"start en stop", true, "", "", 1,
         {{Actie::Start, true, "", true, 1, 0}, {Actie::Stop, true, "", false, 1, 1}, {Actie::Stop, false, geen, false, 1, 1}}},
        {"tweede start houdt de opname", true, "", "", 1,
         {{Actie::Start, true, "", true, 1, 0}, {Actie::Start, true, "", true, 1, 0}, {Actie::Stop, true, "", false, 1, 1}}},
        {"annuleren zonder opname", true, "", "", 1,
         {{Actie::Annuleer, false, "", false, 0, 0}, {Actie::Stop, false, geen, false, 0, 0}}},
        {"annuleren tijdens opname", true, "", "", 1,
         {{Actie::Start, true, "", true, 1, 0}, {Actie::Annuleer, false, "", false, 1, 1}, {Actie::Stop, false, geen, false, 1, 1},
          {Actie::Start, true, "", true, 2, 1}, {Actie::Stop, true, "", false, 2, 2}}},
        {"geen microfoon", false, "", "", 1,
         {{Actie::Start, false, "Er is geen microfoon gevonden op deze computer.", false, 0, 0}, {Actie::Stop, false, geen, false, 0, 0}}},
        {"openen mislukt", true, "geen toegang tot het apparaat", "", 1,
         {{Actie::Start, false, "De microfoon kan niet worden geopend: geen toegang tot het apparaat", false, 0, 0}}},
        {"starten mislukt", true, "", "onderbroken opname", 1,
         {{Actie::Start, false, "De opname kon niet starten: onderbroken opname", false, 1, 1}, {Actie::Stop, false, geen, false, 1, 1}}},
        {"niets opgenomen", true, "", "", 0,
         {{Actie::Start, true, "", true, 1, 0}, {Actie::Stop, false, "Er is niets opgenomen.", false, 1, 1}}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        // Renewed per case, because the expected counts start from zero each time.
        auto& nep = Nieuw();
        nep.Invoer = g.invoer;
        nep.OpenFout = QString::fromUtf8(g.openFout);
        nep.NeemFout = QString::fromUtf8(g.neemFout);
        nep.Seconden = g.seconden;
        int nr = 0;
        for (const Stap& s : g.stappen) {
            SCOPED_TRACE(++nr);
            // A stale text, so a successful call must clear the message itself to match the
            // expected empty one.
            QString melding = QStringLiteral("oud");
            bool gelukt = false;
            switch (s.actie) {
            case Actie::Start:
                gelukt = TSpraakOpname::Start(melding);
                break;
            case Actie::Stop: {
                QString mime;
                int duur = -1;
                gelukt = !TSpraakOpname::Stop(mime, duur, melding).isEmpty();
                // The type is filled in even when there are no bytes to return.
                EXPECT_EQ(mime, QStringLiteral("audio/wav"));
                break;
            }
            case Actie::Annuleer:
                TSpraakOpname::Annuleer();
                // Annuleer reports no message, so the stale text is cleared here to let the shared
                // check below expect an empty one.
                melding.clear();
                break;
            }
            EXPECT_EQ(gelukt, s.gelukt);
            EXPECT_EQ(melding, QString::fromUtf8(s.melding));
            EXPECT_EQ(TSpraakOpname::Bezig(), s.bezig);
            EXPECT_EQ(nep.Geopend, s.geopend);
            EXPECT_EQ(nep.Gesloten, s.gesloten);
        }
        EXPECT_TRUE(Bestanden().isEmpty()) << Bestanden().join(u' ').toStdString();
    }
}

TEST_F(SpraakOpnameTest, BeschikbaarVolgtDeInvoer)
{
    EXPECT_TRUE(TSpraakOpname::Beschikbaar());
    Nep().Invoer = false;
    EXPECT_FALSE(TSpraakOpname::Beschikbaar());
}

TEST_F(SpraakOpnameTest, SecondenOpDeKlokVanHetProgramma)
{
    QString melding, mime;
    int duur = -1;
    EXPECT_EQ(TSpraakOpname::Seconden(), 0);
    // Stop without a recording still writes the duration: -1 becomes 0.
    EXPECT_TRUE(TSpraakOpname::Stop(mime, duur, melding).isEmpty());
    EXPECT_EQ(duur, 0) << "never started";

    ASSERT_TRUE(TSpraakOpname::Start(melding));
    klok.Zet(QDateTime(QDate(2026, 12, 15), QTime(10, 0, 1, 999)));
    EXPECT_EQ(TSpraakOpname::Seconden(), 1) << "whole seconds, rounded down";
    klok.Zet(QDateTime(QDate(2026, 12, 15), QTime(10, 0, 5)));
    ASSERT_TRUE(TSpraakOpname::Start(melding));
    EXPECT_EQ(TSpraakOpname::Seconden(), 5) << "a second start keeps the start time";
    klok.Zet(QDateTime(QDate(2026, 12, 15), QTime(10, 1, 5)));
    // From 10:00:00 to 10:01:05 is 65 seconds, although the fake delivers its own fixed amount of
    // audio.
    EXPECT_FALSE(TSpraakOpname::Stop(mime, duur, melding).isEmpty());
    EXPECT_EQ(duur, 65);
    klok.Verder(10);
    EXPECT_EQ(TSpraakOpname::Seconden(), 75) << "kept after the stop";

    // A failed start leaves the last start time.
    Nep().NeemFout = QStringLiteral("onderbroken opname");
    // The clock has moved on 75 seconds since the last good start; a failing start must not reset
    // that to 0.
    EXPECT_FALSE(TSpraakOpname::Start(melding));
    EXPECT_EQ(TSpraakOpname::Seconden(), 75);
    Nep().NeemFout.clear();
    ASSERT_TRUE(TSpraakOpname::Start(melding));
    EXPECT_EQ(TSpraakOpname::Seconden(), 0);
    klok.Verder(3);
    TSpraakOpname::Annuleer();
    // Cancelling keeps the start time as well, so this empty Stop still reports the 3 seconds.
    EXPECT_TRUE(TSpraakOpname::Stop(mime, duur, melding).isEmpty());
    EXPECT_EQ(duur, 3);
}

TEST_F(SpraakOpnameTest, WavVanTweeSecondenToon)
{
    Nep().Seconden = 2;
    QString melding, mime;
    int duur = -1;
    ASSERT_TRUE(TSpraakOpname::Start(melding));
    klok.Verder(2);
    const QByteArray wav = TSpraakOpname::Stop(mime, duur, melding);
    EXPECT_EQ(melding, QString());
    EXPECT_EQ(mime, QStringLiteral("audio/wav"));
    EXPECT_EQ(duur, 2);
    // A 44-byte header, then 2 seconds of 16000 samples of 2 bytes: 64000 bytes.
    ASSERT_EQ(wav.size(), 44 + 64000);
    // The RIFF size is 36 + 64000 = 64036, or FA24 in hex, stored low byte first. The explicit
    // length is needed because of the zero bytes, and "data" is a separate literal because its d
    // and a would otherwise be read as part of the hex escape before it.
    const QByteArray kop("RIFF\x24\xFA\x00\x00WAVE"
                         "fmt \x10\x00\x00\x00\x01\x00\x01\x00\x80\x3E\x00\x00\x00\x7D\x00\x00\x02\x00\x10\x00"
                         "data\x00\xFA\x00\x00",
                         44);
    EXPECT_EQ(wav.left(44).toHex(' '), kop.toHex(' '));
    // 8000 * sin(2 pi 440 i / 16000) for i = 0..3, little-endian.
    EXPECT_EQ(wav.mid(44, 8).toHex(' '), QByteArray("00 00 5f 05 96 0a 7c 0f"));
    qint16 grootste = 0;
    for (qsizetype i = 44; i < wav.size(); i += 2) {
        qint16 v;
        std::memcpy(&v, wav.constData() + i, 2);
        grootste = std::max(grootste, v);
    }
    // The exact peak is reached: sample 300 lies at 440 * 300 / 16000 = 8.25 periods, the top of
    // the sine.
    EXPECT_EQ(grootste, 8000) << "not silent";
    EXPECT_TRUE(Bestanden().isEmpty());
}

TEST_F(SpraakOpnameTest, WavKopVanLegeEnKorteGegevens)
{
    // Without data the RIFF size is just the 36 header bytes that follow it, hex 24, and the data
    // size is 0.
    EXPECT_EQ(SpraakWav(QByteArray()).toHex(' '),
              QByteArray("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x80\x3E\x00\x00\x00\x7D\x00\x00"
                         "\x02\x00\x10\x00" "data\x00\x00\x00\x00", 44).toHex(' '));
    const QByteArray vier = SpraakWav(QByteArray("\x01\x02\x03\x04", 4));
    // 36 + 4 = 40, hex 28.
    EXPECT_EQ(vier.mid(4, 4).toHex(), QByteArray("28000000"));
    EXPECT_EQ(vier.mid(40).toHex(), QByteArray("0400000001020304"));
}

TEST_F(SpraakOpnameTest, DePriveTijdelijkeMap)
{
    // Drops the test folder, so the recorder has to find a place of its own; one second of audio
    // must still come back whole.
    TSpraakOpname::ZetOpnameMap(QString());
    QString melding, mime;
    int duur = 0;
    ASSERT_TRUE(TSpraakOpname::Start(melding));
    const QByteArray wav = TSpraakOpname::Stop(mime, duur, melding);
    EXPECT_EQ(melding, QString());
    EXPECT_EQ(wav.size(), 44 + 32000);
}

TEST_F(SpraakOpnameTest, BewarenMisluktZonderUitzondering)
{
    // A folder below a plain file cannot be written, not even by root.
    QFile gewoon(map.path() + QStringLiteral("/gewoon"));
    ASSERT_TRUE(gewoon.open(QIODevice::WriteOnly));
    gewoon.close();
    // And a folder in the place of the recording cannot be deleted as a file.
    const QString bezet = map.path() + QStringLiteral("/bezet");
    // The inner folder keeps it from being empty, so removing it as an empty directory fails too.
    ASSERT_TRUE(QDir().mkpath(bezet + QStringLiteral("/tolmaren-opname.wav/iets")));
    const QString mappen[] = {gewoon.fileName() + QStringLiteral("/onder"), bezet};
    for (const QString& m : mappen) {
        SCOPED_TRACE(m.toStdString());
        TSpraakOpname::ZetOpnameMap(m);
        QString melding, mime;
        int duur = -1;
        ASSERT_TRUE(TSpraakOpname::Start(melding));
        QByteArray wav;
        EXPECT_NO_THROW(wav = TSpraakOpname::Stop(mime, duur, melding));
        EXPECT_TRUE(wav.isEmpty());
        EXPECT_TRUE(melding.startsWith(QStringLiteral("De opname kon niet worden bewaard: "))) << melding.toStdString();
        EXPECT_GT(melding.size(), QStringLiteral("De opname kon niet worden bewaard: ").size()) << "with a reason";
        EXPECT_FALSE(TSpraakOpname::Bezig());
        EXPECT_EQ(mime, QStringLiteral("audio/wav"));
        // Afterwards a recording in a good folder works again.
        TSpraakOpname::ZetOpnameMap(map.path() + QStringLiteral("/bezet/tolmaren-opname.wav"));
        // The good folder is the very directory that blocked the name one level up, which shows
        // that the failure left no state behind.
        ASSERT_TRUE(TSpraakOpname::Start(melding));
        EXPECT_EQ(TSpraakOpname::Stop(mime, duur, melding).size(), 44 + 32000);
        // Only files are listed, since the inner folder made above is still there.
        EXPECT_EQ(QDir(map.path() + QStringLiteral("/bezet/tolmaren-opname.wav")).entryList(QDir::Files), QStringList());
    }
}

TEST_F(SpraakOpnameTest, AnderApparaatBreektDeOpnameAf)
{
    struct TGeteld : TNepAudioOpname {
        // The count lives outside the device, because the device is gone once it has been replaced
        // and could not be asked any more.
        int* sluit = nullptr;
        void Sluit() override
        {
            ++*sluit;
            TNepAudioOpname::Sluit();
        }
    };
    int gesloten = 0;
    auto geteld = std::make_unique<TGeteld>();
    geteld->sluit = &gesloten;
    TSpraakOpname::ZetApparaat(std::move(geteld));
    QString melding;
    ASSERT_TRUE(TSpraakOpname::Start(melding));
    klok.Verder(4);
    auto nieuw = std::make_unique<TNepAudioOpname>();
    // Taken before the move, which leaves the unique_ptr empty.
    auto* nieuwPtr = nieuw.get();
    TSpraakOpname::ZetApparaat(std::move(nieuw));
    EXPECT_EQ(gesloten, 1) << "the running recording was cancelled";
    EXPECT_FALSE(TSpraakOpname::Bezig());
    EXPECT_EQ(TSpraakOpname::Apparaat(), nieuwPtr);
    EXPECT_EQ(TSpraakOpname::Seconden(), 0);
    // The cancelling closed the old device and did not touch the new one.
    EXPECT_EQ(nieuwPtr->Gesloten, 0);
}

} // namespace
