// The system's audio input through QAudioSource, against a private sound
// server of this test with a 440 Hz sine as its default source.

#include "uAudioOpnameSysteem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <signal.h>

namespace {

// A PulseAudio daemon in its own folders, so that tests running at the same
// time (or a server of the user) are not disturbed; also runs as root.
class TPriveGeluidServer {
public:
    bool Start(QString& fout)
    {
        if (!FMap.isValid()) {
            fout = QStringLiteral("geen tijdelijke map");
            return false;
        }
        const QString run = FMap.path() + QStringLiteral("/run");
        for (const QString& m : {run, FMap.path() + QStringLiteral("/thuis")}) {
            QDir().mkpath(m);
            QFile::setPermissions(m, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        FServer = QStringLiteral("unix:") + FMap.path() + QStringLiteral("/native");
        FOmgeving = QProcessEnvironment::systemEnvironment();
        FOmgeving.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        FOmgeving.insert(QStringLiteral("PULSE_RUNTIME_PATH"), run + QStringLiteral("/pulse"));
        FOmgeving.insert(QStringLiteral("PULSE_STATE_PATH"), FMap.path() + QStringLiteral("/staat"));
        FOmgeving.insert(QStringLiteral("HOME"), FMap.path() + QStringLiteral("/thuis"));
        FOmgeving.insert(QStringLiteral("PULSE_SERVER"), FServer);
        const QStringList args = {
            QStringLiteral("-n"), QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + FMap.path() + QStringLiteral("/native"),
            QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=null rate=16000"),
            QStringLiteral("-L"), QStringLiteral("module-sine-source source_name=sine rate=16000 frequency=440")};
        if (!Draai(QStringLiteral("pulseaudio"), args, fout))
            return false;
        FDraait = true;
        return Draai(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), QStringLiteral("sine")}, fout);
    }

    ~TPriveGeluidServer()
    {
        if (!FDraait)
            return;
        const QString pidPad = FMap.path() + QStringLiteral("/run/pulse/pid");
        int pid = 0;
        QFile f(pidPad);
        if (f.open(QIODevice::ReadOnly))
            pid = f.readAll().trimmed().toInt();
        f.close();
        QString fout;
        if (!Draai(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")}, fout) && pid > 1)
            ::kill(pid, SIGTERM);
        // The daemon clears its folder as it ends; remove it only after that.
        QElapsedTimer t;
        t.start();
        while (QFile::exists(pidPad) && t.elapsed() < 30000)
            QThread::msleep(20);
    }

    QString Server() const { return FServer; }

private:
    bool Draai(const QString& programma, const QStringList& args, QString& fout)
    {
        QProcess p;
        p.setProcessEnvironment(FOmgeving);
        p.start(programma, args);
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            fout = programma + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError());
            return false;
        }
        return true;
    }

    QTemporaryDir FMap{QDir::tempPath() + QStringLiteral("/geluid-XXXXXX")};
    QProcessEnvironment FOmgeving;
    QString FServer;
    bool FDraait = false;
};

void Wacht(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

TEST(SysteemAudioOpname, NeemtDeSinusVanDeGeluidServerOp)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        GTEST_SKIP() << "pulseaudio is not installed";
    TPriveGeluidServer server;
    QString fout;
    ASSERT_TRUE(server.Start(fout)) << fout.toStdString();
    // Before Qt looks for a server for the first time in this process.
    qputenv("PULSE_SERVER", server.Server().toUtf8());

    const auto opname = MaakSysteemAudioOpname();
    ASSERT_TRUE(opname->HeeftInvoer());
    QString reden;
    ASSERT_TRUE(opname->Open(reden)) << reden.toStdString();
    QElapsedTimer duur;
    duur.start();
    ASSERT_TRUE(opname->Neem(reden)) << reden.toStdString();
    Wacht(4500);
    const QByteArray pcm = opname->Stop();
    const double seconden = double(duur.elapsed()) / 1000.0;

    // 16000 samples a second; the source hands them over in blocks of about
    // two seconds, ahead of or behind the clock by up to one block.
    const qsizetype monsters = pcm.size() / 2;
    EXPECT_EQ(pcm.size() % 2, 0);
    EXPECT_GE(double(monsters), 16000.0 * (seconden - 2.1)) << seconden << " s";
    EXPECT_LE(double(monsters), 16000.0 * (seconden + 2.1)) << seconden << " s";
    qint64 grootste = 0;
    qint64 kruisingen = 0;
    qint16 vorige = 0;
    for (qsizetype i = 0; i < monsters; ++i) {
        qint16 v;
        std::memcpy(&v, pcm.constData() + 2 * i, 2);
        grootste = std::max<qint64>(grootste, std::abs(int(v)));
        if (i > 0 && (vorige < 0) != (v < 0))
            ++kruisingen;
        vorige = v;
    }
    EXPECT_GT(grootste, 1000) << "not silent";
    // 440 Hz crosses zero 880 times a second.
    const double perSeconde = double(kruisingen) * 16000.0 / double(std::max<qsizetype>(monsters, 1));
    EXPECT_NEAR(perSeconde, 880.0, 40.0);

    opname->Sluit();
    EXPECT_TRUE(opname->Stop().isEmpty());
}

} // namespace
