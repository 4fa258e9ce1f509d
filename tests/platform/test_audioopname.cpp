// Recorded audio arrives as 16 kHz mono Int16 whatever the device delivers,
// and the generated input gives a known tone.

#include "uAudioOpname.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

namespace {

// Feeds sample bytes to AudioNaarSpraak and compares the result with figures worked out by hand,
// then takes TNepAudioOpname through Open, Neem and Stop, and last checks what
// MaakStandaardAudioOpname returns with and without a maker. Monsters and Herhaal build input in
// the machine's own byte order, and Lees turns output back into numbers. The maker set by
// ZetSysteemAudioMaker outlives a test, so tests that set one clear it again.
template <typename T>
QByteArray Monsters(std::initializer_list<T> waarden)
{
    QByteArray b;
    for (T w : waarden)
        b.append(reinterpret_cast<const char*>(&w), sizeof(T));
    return b;
}

// The same frame repeated: a steady signal.
template <typename T>
QByteArray Herhaal(std::initializer_list<T> frame, int keer)
{
    QByteArray b;
    const QByteArray een = Monsters(frame);
    for (int i = 0; i < keer; ++i)
        b += een;
    return b;
}

// Copies with memcpy because the bytes need not be aligned for qint16. A lone last byte is
// dropped: 3 bytes give one value.
QList<qint16> Lees(const QByteArray& b)
{
    QList<qint16> uit;
    for (qsizetype i = 0; i + 1 < b.size(); i += 2) {
        qint16 v;
        std::memcpy(&v, b.constData() + i, 2);
        uit << v;
    }
    return uit;
}

struct Omzetting {
    const char* naam;
    QByteArray invoer;
    TAudioVorm vorm;
    QList<qint16> verwacht;
};

TEST(AudioNaarSpraak, ZetOmNaar16kHzMonoInt16)
{
    using S = TAudioVorm;
    // Channels are averaged first: (1000 + 3000) / 2 = 2000. At 48 kHz three samples become one,
    // (0 + 3 + 6) / 3 = 3, and the left-over 30 is dropped. Float scales by 32767 and is then
    // limited, so -1.0 gives -32767 but -1.5 gives -32768. UInt8 has its zero at 128: (255 - 128)
    // * 256 = 32512. Int32 keeps its upper 16 bits. From 8 kHz the gap is filled with the midpoint
    // 500, and the last sample repeats.
    const Omzetting gevallen[] = {
        {"al goed", Monsters<qint16>({-5, 0, 32767, -32768}), {16000, 1, S::Int16}, {-5, 0, 32767, -32768}},
        {"half frame valt af", Monsters<qint16>({7, 9}).left(3), {16000, 1, S::Int16}, {7}},
        {"stereo naar mono", Monsters<qint16>({1000, 3000, -100, 100}), {16000, 2, S::Int16}, {2000, 0}},
        {"48 kHz middelt per drie", Monsters<qint16>({0, 3, 6, 9, 12, 15, 30}), {48000, 1, S::Int16}, {3, 12}},
        {"48 kHz stereo Int16", Herhaal<qint16>({1000, 3000}, 6), {48000, 2, S::Int16}, {2000, 2000}},
        {"48 kHz stereo Float", Herhaal<float>({0.25f, 0.75f}, 6), {48000, 2, S::Float}, {16384, 16384}},
        {"Float wordt begrensd", Monsters<float>({1.5f, -1.5f, -1.0f, 0.25f}), {16000, 1, S::Float}, {32767, -32768, -32767, 8192}},
        {"UInt8", Monsters<quint8>({128, 255, 0}), {16000, 1, S::UInt8}, {0, 32512, -32768}},
        {"Int32", Monsters<qint32>({65536 * 1000, -65536 * 2}), {16000, 1, S::Int32}, {1000, -2}},
        {"8 kHz rekt uit", Monsters<qint16>({0, 1000}), {8000, 1, S::Int16}, {0, 500, 1000, 1000}},
        {"44,1 kHz: de duur blijft", Herhaal<qint16>({-700}, 441), {44100, 1, S::Int16}, QList<qint16>(160, -700)},
        {"onbekend formaat", Monsters<qint16>({1, 2}), {16000, 1, S::Onbekend}, {}},
        {"leeg", QByteArray(), {48000, 2, S::Float}, {}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        EXPECT_EQ(Lees(AudioNaarSpraak(g.invoer, g.vorm)), g.verwacht);
    }
}

TEST(AudioNaarSpraak, EenSecondeWordt16000Monsters)
{
    const QByteArray seconde(48000 * 2 * 4, '\0');  // 48 kHz stereo Float
    EXPECT_EQ(AudioNaarSpraak(seconde, {48000, 2, TAudioVorm::Float}).size(), 32000);
    // 44100 is no whole multiple of 16000, so rounding per sample could change the length; a
    // second must still give 16000 samples of 2 bytes.
    const QByteArray cd(44100 * 2 * 2, '\0');  // 44.1 kHz stereo Int16
    EXPECT_EQ(AudioNaarSpraak(cd, {44100, 2, TAudioVorm::Int16}).size(), 32000);
}

TEST(NepAudioOpname, GeeftEenToonVan440HzBijStop)
{
    TNepAudioOpname nep;
    // Half a second at 16000 samples a second gives the 8000 samples expected below.
    nep.Seconden = 0.5;
    QString reden;
    ASSERT_TRUE(nep.Open(reden));
    ASSERT_TRUE(nep.Neem(reden));
    const QList<qint16> s = Lees(nep.Stop());
    ASSERT_EQ(s.size(), 8000);
    // 8000 * sin(2 pi 440 i / 16000)
    EXPECT_EQ(s.mid(0, 6), (QList<qint16>{0, 1375, 2710, 3964, 5099, 6083}));
    // The peak is exact: at i = 300 the phase is 440 * 300 / 16000 = 8.25 periods, a crest.
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 8000);
    EXPECT_EQ(nep.Geopend, 1);
    EXPECT_EQ(nep.Gesloten, 1);
    EXPECT_TRUE(nep.Stop().isEmpty()) << "a second stop has nothing left";
}

TEST(NepAudioOpname, FoutenPerStap)
{
    TNepAudioOpname nep;
    nep.OpenFout = QStringLiteral("geen toegang tot het apparaat");
    QString reden;
    EXPECT_FALSE(nep.Open(reden));
    EXPECT_EQ(reden, QStringLiteral("geen toegang tot het apparaat"));
    EXPECT_EQ(nep.Geopend, 0);

    // The same object goes on, so its counters carry over from the failed Open, which counted
    // nothing.
    nep.OpenFout.clear();
    nep.NeemFout = QStringLiteral("onderbroken opname");
    ASSERT_TRUE(nep.Open(reden));
    EXPECT_FALSE(nep.Neem(reden));
    EXPECT_EQ(reden, QStringLiteral("onderbroken opname"));
    // Stop was not called here: Neem itself closed the input.
    EXPECT_EQ(nep.Gesloten, 1) << "a failed start closes the input";
}

} // namespace

TEST(StandaardAudioOpname, ZonderMakerGeenInvoerMetMakerDiensApparaat)
{
    // Without a maker the result is still an object, so callers can use it without a null check
    // and get the reason as text.
    auto geen = MaakStandaardAudioOpname();
    EXPECT_FALSE(geen->HeeftInvoer());
    QString reden;
    EXPECT_FALSE(geen->Open(reden));
    EXPECT_EQ(reden, QStringLiteral("er is geen geluidsinvoer"));
    EXPECT_TRUE(geen->Stop().isEmpty());

    ZetSysteemAudioMaker([] { return std::make_unique<TNepAudioOpname>(); });
    auto nep = MaakStandaardAudioOpname();
    // The cast shows that the maker's own object is handed over, not a wrapper around it.
    EXPECT_NE(dynamic_cast<TNepAudioOpname*>(nep.get()), nullptr);
    ZetSysteemAudioMaker({});
    EXPECT_FALSE(MaakStandaardAudioOpname()->HeeftInvoer());
}

TEST(StandaardAudioOpname, MakerZonderApparaatGeeftGeenInvoer)
{
    // The program's maker gives none when the audio stack cannot be loaded.
    ZetSysteemAudioMaker([] { return std::unique_ptr<IAudioOpname>(); });
    auto geen = MaakStandaardAudioOpname();
    // A null from the maker is replaced by the object without input.
    ASSERT_NE(geen, nullptr);
    EXPECT_FALSE(geen->HeeftInvoer());
    QString reden;
    // Neem without an earlier Open must fail with the same reason, not crash.
    EXPECT_FALSE(geen->Neem(reden));
    EXPECT_EQ(reden, QStringLiteral("er is geen geluidsinvoer"));
    ZetSysteemAudioMaker({});
}
