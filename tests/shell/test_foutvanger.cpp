// The application object catches what escapes a slot or event handler: it
// logs it with the sender's name, shows it, and the program goes on.

#include "TestOmgeving.h"
#include "uFoutVanger.h"
#include "uKvlBouw.h"
#include "../support/Wachten.h"
#include "uLogboek.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
QString Log()
{
    QFile f(LogBestand());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class FoutVanger : public ::testing::Test {
protected:
    void SetUp() override
    {
        FVorige = KvlZetDialoogHaak([this](const KvlDialoog& d) {
            meldingen << d.tekst;
            return KvlDialoogAntwoord{true, {}};
        });
    }
    void TearDown() override { KvlZetDialoogHaak(FVorige); }
    QStringList meldingen;
    KvlDialoogHaak FVorige;
};
}

TEST_F(FoutVanger, UitzonderingInSlotGelogdEnGetoond)
{
    QObject opslaan;
    opslaan.setObjectName(QStringLiteral("OpslaanKnop"));
    int na = 0;
    // A queued slot runs from the event loop, as a click's handler does.
    QMetaObject::invokeMethod(&opslaan, [] { throw std::runtime_error("schijf vol"); }, Qt::QueuedConnection);
    QTimer::singleShot(0, [&na] { ++na; });
    KvlWachtTot([&] { return na > 0; });
    EXPECT_EQ(meldingen, QStringList{QStringLiteral("schijf vol")});
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("|FOUT|Onverwachte fout in OpslaanKnop - "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("schijf vol")));
    // The loop went on.
    EXPECT_EQ(na, 1);
}

TEST_F(FoutVanger, ZonderAfzenderEnOnbekendeUitzondering)
{
    TFoutVanger::Fout(nullptr, nullptr);
    QObject naamloos;
    const std::runtime_error e("kapot");
    TFoutVanger::Fout(&naamloos, &e);
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("|FOUT|Onverwachte fout - onbekende fout")));
    EXPECT_TRUE(log.contains(QStringLiteral("|FOUT|Onverwachte fout in  - ")));
    EXPECT_EQ(meldingen.size(), 2);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    TKvlApplicatie app(argc, argv);
    StartLogboek({});
    const int uitkomst = RUN_ALL_TESTS();
    StopLogboek();
    return uitkomst;
}
