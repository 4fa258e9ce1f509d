/*
 * Records the default audio input into memory through QAudioSource and converts the result when
 * the recording stops. The order is Open, Neem, then Stop or Sluit. Open settles the format and
 * keeps it in FVorm, Neem lets the source write into FGegevens through FBuffer, and Stop passes
 * both to AudioNaarSpraak. Sluit brings the object back to its unopened state; the destructor and
 * the failure paths after the source is made use it too.
 */
#include "uAudioOpnameSysteem.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>

#include <memory>

namespace {

constexpr int SpraakFrequentie = 16000;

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

// A sample format without a counterpart becomes Onbekend, which Open then refuses.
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
    // Needed because members are destroyed in reverse order: FBuffer and FGegevens would go before
    // FBron, the source that writes into them.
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
        // The device's own format may differ in rate, channels and sample type; Stop converts it
        // through FVorm.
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
        // A source can be stopped without naming an error. That is reported as OpenError, so the
        // user reads that there is no access rather than an unknown fault.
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
        // The source stops first, so that it no longer writes when the buffer closes.
        FBron->stop();
        FBuffer.close();
        // Taken before Sluit, which clears FGegevens. QByteArray shares its data until one side
        // changes, so this copies no samples.
        const QByteArray ruw = FGegevens;
        const TAudioVorm vorm = FVorm;
        Sluit();
        return AudioNaarSpraak(ruw, vorm);
    }

    void Sluit() override
    {
        // Works in every state, also before Open or twice in a row. The source goes before the
        // buffer it writes to.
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

std::unique_ptr<IAudioOpname> MaakSysteemAudioOpname()
{
    return std::make_unique<TSysteemAudioOpname>();
}
