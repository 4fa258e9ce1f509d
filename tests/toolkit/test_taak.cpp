// Background tasks of screens: answers on the UI thread, dropped when the
// screen is gone or a newer request replaced them.

#include "uKvlTaak.h"

#include "uFout.h"

#include <QApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// The tests start work through TKvlTaak and record in local variables which callbacks ran. WachtOp
// waits for the answer of the current request. Where an answer must be dropped, most tests hold
// the work on a semaphore until the request is no longer wanted, then let the thread pool finish
// and process events, so that a late answer would have had its chance to arrive.
struct Uitkomst {
    int Aantal = 0;
    QString Waarde;
    QString Fout;
    bool OpUiDraad = false;
};

} // namespace

TEST(KvlTaak, GeeftUitslagOpDeUiDraad)
{
    QWidget scherm;
    TKvlTaak taak(&scherm);
    Uitkomst u;
    taak.Start<QString>([] { return QStringLiteral("klaar"); },
                        [&u](QString w) {
                            ++u.Aantal;
                            u.Waarde = w;
                            u.OpUiDraad = QThread::currentThread() == qApp->thread();
                        });
    // Still busy even if the work is already done, because the answer is delivered on this thread,
    // which has not waited yet.
    EXPECT_TRUE(taak.Bezig());
    ASSERT_TRUE(taak.WachtOp());
    EXPECT_FALSE(taak.Bezig());
    EXPECT_EQ(u.Aantal, 1);
    EXPECT_EQ(u.Waarde, QStringLiteral("klaar"));
    EXPECT_TRUE(u.OpUiDraad);
}

TEST(KvlTaak, FoutTekstenPerSoortFout)
{
    struct Geval {
        std::function<void()> Gooi;
        QString Verwacht;
    };
    // An exception with a text shows that text; one with an empty text, and a thrown value that is
    // no exception, each get their own fixed text.
    const std::vector<Geval> gevallen = {
        {[] { throw EKvlFout(QStringLiteral("Server zegt nee")); }, QStringLiteral("Server zegt nee")},
        {[] { throw std::runtime_error("geen verbinding"); }, QStringLiteral("geen verbinding")},
        {[] { throw std::runtime_error(""); }, QStringLiteral("Onbekende fout")},
        {[] { throw 42; }, QStringLiteral("Onverwachte fout")},
    };
    for (const Geval& g : gevallen) {
        QWidget scherm;
        TKvlTaak taak(&scherm);
        Uitkomst u;
        taak.StartLeeg(g.Gooi, [&u] { ++u.Aantal; }, [&u](const QString& f) { u.Fout = f; });
        ASSERT_TRUE(taak.WachtOp());
        EXPECT_EQ(u.Aantal, 0);
        EXPECT_EQ(u.Fout, g.Verwacht);
    }
}

TEST(KvlTaak, NieuwerVerzoekVervangtOuder)
{
    QWidget scherm;
    TKvlTaak taak(&scherm);
    // Starts at zero, so the first request blocks in acquire until the release below.
    QSemaphore eerste;
    QStringList ontvangen;
    // The first request answers only after the second has been started.
    taak.Start<QString>(
        [&eerste] {
            eerste.acquire();
            return QStringLiteral("oud");
        },
        [&ontvangen](QString w) { ontvangen << w; });
    taak.Start<QString>([] { return QStringLiteral("nieuw"); }, [&ontvangen](QString w) { ontvangen << w; });
    // The first request is still blocked here, so WachtOp has to wait for the newest one only.
    ASSERT_TRUE(taak.WachtOp());
    eerste.release();
    // The work holds a reference to the local semaphore, so it has to end before the test returns.
    QThreadPool::globalInstance()->waitForDone(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(ontvangen, QStringList{QStringLiteral("nieuw")});
}

TEST(KvlTaak, AntwoordVoorGeslotenSchermVervalt)
{
    auto scherm = std::make_unique<QWidget>();
    TKvlTaak taak(scherm.get());
    QSemaphore los;
    int aantal = 0;
    // Both callbacks raise the same counter, so zero at the end means that neither an answer nor
    // an error came through.
    taak.Start<int>(
        [&los] {
            los.acquire();
            return 1;
        },
        [&aantal](int) { ++aantal; }, [&aantal](const QString&) { ++aantal; });
    scherm.reset();
    los.release();
    QThreadPool::globalInstance()->waitForDone(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(aantal, 0);
}

TEST(KvlTaak, AntwoordNaEindeVanDeTaakVervalt)
{
    QSemaphore los;
    int aantal = 0;
    {
        // The release comes after this block, so the destructor must not wait for the work: it
        // would wait forever. The semaphore and the counter stand outside because the work
        // outlives the task.
        TKvlTaak taak;
        taak.Start<int>(
            [&los] {
                los.acquire();
                return 1;
            },
            [&aantal](int) { ++aantal; });
    }
    los.release();
    QThreadPool::globalInstance()->waitForDone(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(aantal, 0);
}

TEST(KvlTaak, VergeetLaatBezigVallen)
{
    QWidget scherm;
    TKvlTaak taak(&scherm);
    int aantal = 0;
    taak.Start<int>([] { return 1; }, [&aantal](int) { ++aantal; });
    // The work may be finished already, but its answer still has to pass through this thread, so
    // Vergeet is in time either way.
    taak.Vergeet();
    EXPECT_FALSE(taak.Bezig());
    QThreadPool::globalInstance()->waitForDone(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(aantal, 0);
}
