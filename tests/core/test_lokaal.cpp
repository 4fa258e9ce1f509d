// Per-user view and till settings in "desktop.ini".

#include "uClientSession.h"
#include "uIniBestand.h"
#include "uLokaleInstellingen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fresh per-user folder for every test.
class LokaalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FVorige = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (thuis.path() + QStringLiteral("/config")).toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", FVorige); }
    void SchrijfIni(const QByteArray& inhoud)
    {
        QFile f(LokaleInstellingenBestand());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhoud);
    }

    QTemporaryDir thuis;
    QByteArray FVorige;
};

} // namespace

TEST_F(LokaalTest, ZonderBestandDeStandaarden)
{
    EXPECT_EQ(LokaleInstellingenBestand(), thuis.path() + QStringLiteral("/config/Tolmaren/desktop.ini"));
    EXPECT_EQ(LeesWeergave(QStringLiteral("AgendaWeergave"), 1), 1);
    EXPECT_EQ(LeesKassa(QStringLiteral("ReisKmTarief"), QStringLiteral("0,23")), QStringLiteral("0,23"));
    EXPECT_EQ(LeesPinTerminal(), QString());
    EXPECT_FALSE(QFile::exists(LokaleInstellingenBestand()));
}

TEST_F(LokaalTest, SchrijvenEnTeruglezen)
{
    QFile::remove(LokaleInstellingenBestand());
    QDir(thuis.path() + QStringLiteral("/config/Tolmaren")).removeRecursively();
    SchrijfKassa(QStringLiteral("ReisKmTarief"), QStringLiteral("0,23"));
    SchrijfWeergave(QStringLiteral("AgendaHerinneringMin"), 500);
    SchrijfWeergave(QStringLiteral("HelpModus"), 0);
    SchrijfKassa(QStringLiteral("PinTerminal"), QStringLiteral("  T-42  "));

    EXPECT_EQ(LeesKassa(QStringLiteral("ReisKmTarief"), QStringLiteral("0,19")), QStringLiteral("0,23"));
    EXPECT_EQ(LeesWeergave(QStringLiteral("AgendaHerinneringMin"), 10), 500);
    EXPECT_EQ(LeesWeergave(QStringLiteral("HelpModus"), 1), 0);
    EXPECT_EQ(LeesPinTerminal(), QStringLiteral("T-42"));

    // The file as another program of this user reads it.
    const TIniBestand ini(LokaleInstellingenBestand());
    EXPECT_EQ(ini.Lees(QStringLiteral("Kassa"), QStringLiteral("ReisKmTarief")), QStringLiteral("0,23"));
    EXPECT_EQ(ini.Lees(QStringLiteral("Weergave"), QStringLiteral("AgendaHerinneringMin")), QStringLiteral("500"));
}

TEST_F(LokaalTest, GeenGetalGeeftDeStandaard)
{
    SchrijfIni("[Weergave]\r\nAgendaWeergave=week\r\nAgendaMedewerkersNaastElkaar= 0 \r\nLeeg=\r\n"
               "[Kassa]\r\nPinTerminal=\r\n");
    EXPECT_EQ(LeesWeergave(QStringLiteral("AgendaWeergave"), 1), 1);
    EXPECT_EQ(LeesWeergave(QStringLiteral("agendamedewerkersnaastelkaar"), 1), 0);
    EXPECT_EQ(LeesWeergave(QStringLiteral("Leeg"), 7), 7);
    // A key that is present but empty reads as empty, not as the default.
    EXPECT_EQ(LeesKassa(QStringLiteral("PinTerminal"), QStringLiteral("x")), QString());
    // Other sections do not count.
    EXPECT_EQ(LeesKassa(QStringLiteral("AgendaWeergave"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(LokaalTest, SchrijvenHoudtDeRestVanHetBestand)
{
    SchrijfIni("; eigen notitie\r\n[Weergave]\r\nAgendaWeergave=2\r\n[Anders]\r\nSleutel=waarde\r\n");
    SchrijfWeergave(QStringLiteral("AgendaWeergave"), 3);
    QFile f(LokaleInstellingenBestand());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhoud = f.readAll();
    EXPECT_TRUE(inhoud.contains("; eigen notitie"));
    EXPECT_TRUE(inhoud.contains("Sleutel=waarde"));
    EXPECT_EQ(LeesWeergave(QStringLiteral("AgendaWeergave"), 1), 3);
}
