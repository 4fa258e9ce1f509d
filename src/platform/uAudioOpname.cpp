#include "uAudioOpname.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr int SpraakFrequentie = 16000;

int BytesPerMonster(TAudioVorm::TSoort soort)
{
    switch (soort) {
    case TAudioVorm::UInt8: return 1;
    case TAudioVorm::Int16: return 2;
    case TAudioVorm::Int32: return 4;
    case TAudioVorm::Float: return 4;
    case TAudioVorm::Onbekend: break;
    }
    return 0;
}

// One sample on the scale of Int16.
double Monster(const char* p, TAudioVorm::TSoort soort)
{
    switch (soort) {
    case TAudioVorm::UInt8: return (static_cast<unsigned char>(*p) - 128) * 256.0;
    case TAudioVorm::Int16: { qint16 v; std::memcpy(&v, p, 2); return v; }
    case TAudioVorm::Int32: { qint32 v; std::memcpy(&v, p, 4); return v / 65536.0; }
    case TAudioVorm::Float: { float v; std::memcpy(&v, p, 4); return double(v) * 32767.0; }
    case TAudioVorm::Onbekend: break;
    }
    return 0;
}

void SchrijfInt16(QByteArray& uit, double v)
{
    const long r = std::lround(std::clamp(v, -32768.0, 32767.0));
    char b[2];
    qToLittleEndian<qint16>(static_cast<qint16>(r), b);
    uit.append(b, 2);
}

QString Reden(QAudio::Error fout)
{
    switch (fout) {
    case QAudio::OpenError: return QStringLiteral("geen toegang tot het apparaat");
    case QAudio::IOError: return QStringLiteral("fout in de gegevensstroom");
    case QAudio::UnderrunError: return QStringLiteral("onderbroken opname");
    case QAudio::FatalError: return QStringLiteral("het apparaat gaf een fout");
    case QAudio::NoError: break;
    }
    return QStringLiteral("onbekende fout");
}

TAudioVorm Vorm(const QAudioFormat& f)
{
    TAudioVorm v;
    v.Frequentie = f.sampleRate();
    v.Kanalen = f.channelCount();
    switch (f.sampleFormat()) {
    case QAudioFormat::UInt8: v.Soort = TAudioVorm::UInt8; break;
    case QAudioFormat::Int16: v.Soort = TAudioVorm::Int16; break;
    case QAudioFormat::Int32: v.Soort = TAudioVorm::Int32; break;
    case QAudioFormat::Float: v.Soort = TAudioVorm::Float; break;
    default: v.Soort = TAudioVorm::Onbekend; break;
    }
    return v;
}

class TSysteemAudioOpname : public IAudioOpname {
public:
    ~TSysteemAudioOpname() override { Sluit(); }

    bool HeeftInvoer() override { return !QMediaDevices::audioInputs().isEmpty(); }

    bool Open(QString& reden) override
    {
        Sluit();
        const QAudioDevice apparaat = QMediaDevices::defaultAudioInput();
        if (apparaat.isNull()) {
            reden = QStringLiteral("er is geen standaardmicrofoon ingesteld");
            return false;
        }
        QAudioFormat f;
        f.setSampleRate(SpraakFrequentie);
        f.setChannelCount(1);
        f.setSampleFormat(QAudioFormat::Int16);
        if (!apparaat.isFormatSupported(f))
            f = apparaat.preferredFormat();
        FVorm = Vorm(f);
        if (!f.isValid() || FVorm.Soort == TAudioVorm::Onbekend || FVorm.Kanalen < 1 || FVorm.Frequentie < 1) {
            reden = QStringLiteral("het apparaat levert geen bruikbaar geluid");
            return false;
        }
        FBron = std::make_unique<QAudioSource>(apparaat, f);
        if (FBron->error() != QAudio::NoError) {
            reden = Reden(FBron->error());
            Sluit();
            return false;
        }
        return true;
    }

    bool Neem(QString& reden) override
    {
        if (!FBron) {
            reden = QStringLiteral("het apparaat is niet geopend");
            return false;
        }
        FGegevens.clear();
        FBuffer.setBuffer(&FGegevens);
        if (!FBuffer.open(QIODevice::WriteOnly)) {
            reden = QStringLiteral("er is geen geheugen voor de opname");
            Sluit();
            return false;
        }
        FBron->start(&FBuffer);
        if (FBron->error() != QAudio::NoError || FBron->state() == QAudio::StoppedState) {
            reden = Reden(FBron->error() == QAudio::NoError ? QAudio::OpenError : FBron->error());
            Sluit();
            return false;
        }
        return true;
    }

    QByteArray Stop() override
    {
        if (!FBron)
            return {};
        FBron->stop();
        FBuffer.close();
        const QByteArray ruw = FGegevens;
        const TAudioVorm vorm = FVorm;
        Sluit();
        return AudioNaarSpraak(ruw, vorm);
    }

    void Sluit() override
    {
        if (FBron) {
            FBron->stop();
            FBron.reset();
        }
        if (FBuffer.isOpen())
            FBuffer.close();
        FBuffer.setBuffer(nullptr);
        FGegevens.clear();
    }

private:
    std::unique_ptr<QAudioSource> FBron;
    QByteArray FGegevens;
    QBuffer FBuffer;
    TAudioVorm FVorm;
};

} // namespace

QByteArray AudioNaarSpraak(const QByteArray& pcm, const TAudioVorm& vorm)
{
    const int breedte = BytesPerMonster(vorm.Soort);
    if (breedte == 0 || vorm.Kanalen < 1 || vorm.Frequentie < 1)
        return {};
    const qsizetype frame = qsizetype(breedte) * vorm.Kanalen;
    const qsizetype n = pcm.size() / frame;
    if (vorm.Frequentie == SpraakFrequentie && vorm.Kanalen == 1 && vorm.Soort == TAudioVorm::Int16)
        return pcm.left(n * frame);

    std::vector<double> mono(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const char* p = pcm.constData() + i * frame;
        double som = 0;
        for (int k = 0; k < vorm.Kanalen; ++k)
            som += Monster(p + qsizetype(k) * breedte, vorm.Soort);
        mono[size_t(i)] = som / vorm.Kanalen;
    }

    const qint64 r = vorm.Frequentie;
    const qint64 m = qint64(n) * SpraakFrequentie / r;
    QByteArray uit;
    uit.reserve(qsizetype(m) * 2);
    for (qint64 j = 0; j < m; ++j) {
        if (r == SpraakFrequentie) {
            SchrijfInt16(uit, mono[size_t(j)]);
        } else if (r > SpraakFrequentie) {
            const qint64 a = j * r / SpraakFrequentie;
            const qint64 b = std::min<qint64>((j + 1) * r / SpraakFrequentie, n);
            double som = 0;
            for (qint64 k = a; k < b; ++k)
                som += mono[size_t(k)];
            SchrijfInt16(uit, b > a ? som / double(b - a) : 0.0);
        } else {
            const double plek = double(j) * double(r) / SpraakFrequentie;
            const qint64 i0 = qint64(plek);
            const qint64 i1 = std::min<qint64>(i0 + 1, n - 1);
            const double deel = plek - double(i0);
            SchrijfInt16(uit, mono[size_t(i0)] * (1 - deel) + mono[size_t(i1)] * deel);
        }
    }
    return uit;
}

std::unique_ptr<IAudioOpname> MaakSysteemAudioOpname()
{
    return std::make_unique<TSysteemAudioOpname>();
}

bool TNepAudioOpname::HeeftInvoer()
{
    return Invoer;
}

bool TNepAudioOpname::Open(QString& reden)
{
    if (!OpenFout.isEmpty()) {
        reden = OpenFout;
        return false;
    }
    ++Geopend;
    return true;
}

bool TNepAudioOpname::Neem(QString& reden)
{
    if (!NeemFout.isEmpty()) {
        reden = NeemFout;
        ++Gesloten;
        return false;
    }
    FNeemt = true;
    return true;
}

QByteArray TNepAudioOpname::Stop()
{
    ++Gesloten;
    if (!FNeemt)
        return {};
    FNeemt = false;
    const qint64 aantal = std::llround(SpraakFrequentie * Seconden);
    QByteArray uit;
    uit.reserve(qsizetype(std::max<qint64>(aantal, 0)) * 2);
    for (qint64 i = 0; i < aantal; ++i)
        SchrijfInt16(uit, 8000.0 * std::sin(2 * std::numbers::pi * 440.0 * double(i) / SpraakFrequentie));
    return uit;
}

void TNepAudioOpname::Sluit()
{
    ++Gesloten;
    FNeemt = false;
}
