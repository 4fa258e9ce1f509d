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
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {
// Reads the whole log again on each call. The log is started once in main, so it also holds the
// lines of earlier tests.
QString Log()
{
    QFile f(LogBestand());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class FoutVanger : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Records each dialog and answers it at once, so no test waits for a user. The lambda
        // holds this, which is why TearDown must put the previous hook back before the fixture is
        // gone.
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
    // Queued behind the throwing slot. That it still runs shows the exception did not end the
    // event loop.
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
    // Calls the handler directly with nothing known: without a sender the "in ..." part is left
    // out, and without an exception the text becomes "onbekende fout".
    TFoutVanger::Fout(nullptr, nullptr);
    QObject naamloos;
    const std::runtime_error e("kapot");
    TFoutVanger::Fout(&naamloos, &e);
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("|FOUT|Onverwachte fout - onbekende fout")));
    // A sender with an empty object name still gets the "in" part, hence the two spaces before the
    // dash.
    EXPECT_TRUE(log.contains(QStringLiteral("|FOUT|Onverwachte fout in  - ")));
    EXPECT_EQ(meldingen.size(), 2);
}

// The standard library's failures speak English; the user reads Dutch, the
// log keeps the class and the text. Our own texts are shown as they are.
TEST_F(FoutVanger, BibliotheekfoutInHetNederlands)
{
    // Stands for a program's own error class. std::system_error and filesystem_error derive from
    // std::runtime_error too, yet must get the general Dutch text, so the base class alone cannot
    // decide what is shown.
    struct EEigen : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    const std::string pad = "/tmp/x";
    const struct {
        const char* Naam;
        std::function<void()> Gooi;
        const char* Getoond;
        // Only a part of the log line, because the rest of a library message may differ per
        // platform. For EEigen just the text is expected, without a class name.
        const char* Gelogd;
    } gevallen[] = {
        {"geheugen", [] { throw std::bad_alloc(); }, "Er is niet genoeg geheugen om dit af te maken.", "std::bad_alloc"},
        {"te lang", [] { throw std::length_error("vector::reserve"); }, "Er is niet genoeg geheugen om dit af te maken.",
         "std::length_error: vector::reserve"},
        {"buiten bereik", [] { throw std::out_of_range("vector::_M_range_check: __n (which is 3) >= this->size() (which is 2)"); },
         "Er ging iets onverwacht mis in het programma.", "std::out_of_range: vector::_M_range_check"},
        {"systeem", [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
         "Er ging iets onverwacht mis in het programma.", "std::system_error: "},
        {"bestandssysteem",
         [&] { throw std::filesystem::filesystem_error("cannot copy", pad, std::make_error_code(std::errc::permission_denied)); },
         "Er ging iets onverwacht mis in het programma.", "filesystem_error: filesystem error: cannot copy"},
        {"eigen runtime_error", [] { throw std::runtime_error("Het rapport kon niet worden geschreven."); },
         "Het rapport kon niet worden geschreven.", "std::runtime_error: Het rapport kon niet worden geschreven."},
        {"eigen afgeleide", [] { throw EEigen("De QR-code past niet."); }, "De QR-code past niet.", "De QR-code past niet."},
    };
    QObject knop;
    knop.setObjectName(QStringLiteral("Knop"));
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        meldingen.clear();
        bool klaar = false;
        // The lambda refers to the loop's own variables, so the wait below must finish before the
        // next round starts.
        QMetaObject::invokeMethod(&knop, [&] { g.Gooi(); }, Qt::QueuedConnection);
        QTimer::singleShot(0, [&klaar] { klaar = true; });
        KvlWachtTot([&] { return klaar; });
        // The list is cleared for each row, so this also checks that one failure gives exactly one
        // message.
        EXPECT_EQ(meldingen, QStringList{QString::fromUtf8(g.Getoond)});
        EXPECT_THAT(Log().toStdString(), ::testing::HasSubstr(std::string("|FOUT|Onverwachte fout in Knop - ")));
        EXPECT_THAT(Log().toStdString(), ::testing::HasSubstr(g.Gelogd));
    }
}

int main(int argc, char** argv)
{
    // A platform chosen from outside is kept. The choice has to be made before the application
    // object exists, as Qt reads it there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    // Declared before the application, so it is destroyed after it and the directory outlasts
    // everything that uses it.
    QTemporaryDir thuis;
    ZetTestOmgeving(thuis.path());
    // This class instead of a plain QApplication, since its event handling does the catching under
    // test.
    TKvlApplicatie app(argc, argv);
    StartLogboek({});
    const int uitkomst = RUN_ALL_TESTS();
    StopLogboek();
    return uitkomst;
}
