// Without a sound server the computer has no audio input.

#include "uAudioOpnameSysteem.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SysteemAudioOpname, ZonderGeluidServerGeenInvoer)
{
    QTemporaryDir map;
    ASSERT_TRUE(map.isValid());
    // Before Qt looks for a server for the first time in this process.
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + map.path() + QStringLiteral("/geen-server")).toUtf8());
    qputenv("PULSE_RUNTIME_PATH", map.path().toUtf8());

    const auto opname = MaakSysteemAudioOpname();
    EXPECT_FALSE(opname->HeeftInvoer());
    QString reden;
    EXPECT_FALSE(opname->Open(reden));
    EXPECT_FALSE(reden.isEmpty());
    EXPECT_TRUE(opname->Stop().isEmpty());
}
