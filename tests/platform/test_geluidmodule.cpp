// The program's audio module: the audio stack is loaded on the first
// recorder, not at start, and a missing module leaves the program without
// audio input rather than without a recorder.

#include "uAudioOpname.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool MultimediaGeladen()
{
    QFile kaart(QStringLiteral("/proc/self/maps"));
    return kaart.open(QIODevice::ReadOnly) && kaart.readAll().contains("libQt6Multimedia");
}

} // namespace

TEST(GeluidModule, LaadtHetGeluidPasBijDeEersteOpname)
{
    QTemporaryDir map;
    ASSERT_TRUE(map.isValid());
    // No sound server: the device then has no input of its own.
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + map.path() + QStringLiteral("/geen-server")).toUtf8());
    qputenv("PULSE_RUNTIME_PATH", map.path().toUtf8());

    ZetSysteemAudioModule(QStringLiteral(KRAVELIN_GELUIDMODULE));
    EXPECT_FALSE(MultimediaGeladen()) << "setting the module loads nothing";
    const auto opname = MaakStandaardAudioOpname();
    ASSERT_NE(opname, nullptr);
    EXPECT_TRUE(MultimediaGeladen());
    QString reden;
    EXPECT_FALSE(opname->Open(reden));
    // The system's device says why, not the stand-in without input.
    EXPECT_EQ(reden, QStringLiteral("er is geen standaardmicrofoon ingesteld"));
    ZetSysteemAudioMaker({});
}

TEST(GeluidModule, OntbrekendeModuleGeeftGeenInvoer)
{
    QTemporaryDir map;
    ASSERT_TRUE(map.isValid());
    ZetSysteemAudioModule(map.path() + QStringLiteral("/kravelin-geluid.so"));
    const auto opname = MaakStandaardAudioOpname();
    ASSERT_NE(opname, nullptr);
    EXPECT_FALSE(opname->HeeftInvoer());
    QString reden;
    EXPECT_FALSE(opname->Open(reden));
    EXPECT_EQ(reden, QStringLiteral("er is geen geluidsinvoer"));
    ZetSysteemAudioMaker({});
}
