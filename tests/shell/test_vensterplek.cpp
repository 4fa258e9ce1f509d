// Where the main window opens: on a 1400 x 860 screen at 125 % (1120 x 688
// to the program) and on the screens practices use. Its own program: the
// screen is set before the application object exists.

#include "LaptopTestMain.h"
#include "TestOmgeving.h"
#include "uClientSession.h"
#include "uFrmMainFmx.h"
#include "uKvlBouw.h"
#include "uKvlVeld.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

struct TPlekGeval {
    const char* Naam;
    QRect Vrij;
    QRect Geometrie;
    bool Maximaal;
};

class Vensterplek : public ::testing::TestWithParam<TPlekGeval> {};

TEST_P(Vensterplek, BinnenHetVrijeDeelVanHetScherm)
{
    const TVensterPlek plek = VensterPlek(QSize(1400, 860), GetParam().Vrij);
    EXPECT_EQ(plek.Geometrie, GetParam().Geometrie);
    EXPECT_EQ(plek.Maximaal, GetParam().Maximaal);
}

INSTANTIATE_TEST_SUITE_P(
    Schermen, Vensterplek,
    ::testing::Values(
        // Full HD with a task bar of 40: the designed size, centred.
        TPlekGeval{"FullHd", QRect(0, 0, 1920, 1040), QRect(260, 90, 1400, 860), false},
        // 1400 x 860 at 125 %: as large as it goes with the frame, maximised.
        TPlekGeval{"Geschaald125", QRect(0, 0, 1120, 688), QRect(8, 32, 1104, 648), true},
        TPlekGeval{"Laptop", QRect(0, 0, 1366, 728), QRect(8, 32, 1350, 688), true},
        // Just room: the frame stays on the screen.
        TPlekGeval{"NetGenoeg", QRect(0, 0, 1416, 900), QRect(8, 32, 1400, 860), false},
        // A second screen to the right, its task bar at the top.
        TPlekGeval{"TweedeScherm", QRect(1920, 30, 2560, 1410), QRect(2500, 305, 1400, 860), false}),
    [](const auto& info) { return std::string(info.param.Naam); });

// The window as the program makes it, on the scaled screen.
TEST(Hoofdvensterplek, OpentBinnenEenGeschaaldScherm)
{
    const QScreen* scherm = QGuiApplication::primaryScreen();
    ASSERT_TRUE(scherm);
    ASSERT_EQ(scherm->availableGeometry(), QRect(0, 0, 1120, 688)) << "the test's screen";
    QTemporaryDir map;
    MaakSessieOp(QStringLiteral("http://127.0.0.1:9/tolmaren"), map.path());
    {
        TFrmMainFmx venster;
        EXPECT_TRUE(scherm->availableGeometry().contains(venster.geometry()))
            << venster.x() << "," << venster.y() << " " << venster.width() << "x" << venster.height();
        EXPECT_TRUE(venster.OpentMaximaal());
        venster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&venster));
        EXPECT_TRUE(scherm->availableGeometry().contains(venster.frameGeometry()));
    }
    TClientSession::Release();
    TClientSession::ZetOmgeving({});
}

} // namespace

int main(int argc, char** argv)
{
    return LaptopTestMain(argc, argv);
}
