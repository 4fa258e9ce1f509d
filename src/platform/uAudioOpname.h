#pragma once
// Recording from the computer's audio input into memory, as 16 kHz mono
// 16-bit little-endian PCM. The system's device sits behind QAudioSource;
// tests put a generated tone in its place.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class IAudioOpname {
public:
    virtual ~IAudioOpname() = default;
    // At least one audio input exists.
    virtual bool HeeftInvoer() = 0;
    // Opens the default input; false with a short Dutch reason.
    virtual bool Open(QString& reden) = 0;
    // Starts recording on the opened input; false with a short Dutch reason
    // (the input is then closed again).
    virtual bool Neem(QString& reden) = 0;
    // Ends the recording and closes the input: everything recorded, already
    // converted to 16 kHz mono Int16. Empty when nothing was recorded.
    virtual QByteArray Stop() = 0;
    // Ends a recording and closes the input, keeping nothing.
    virtual void Sluit() = 0;
};

// How a device delivers its samples: interleaved frames of Kanalen samples,
// in the machine's byte order.
struct TAudioVorm {
    enum TSoort { Onbekend, UInt8, Int16, Int32, Float };
    int Frequentie = 16000;
    int Kanalen = 1;
    TSoort Soort = Int16;
};

// Samples of that shape as 16 kHz mono Int16 (little-endian): the channels
// averaged, the rate brought to 16000 (averaging the samples of each output
// sample when going down, a straight line between neighbours when going
// up). An incomplete last frame is dropped; an unknown shape gives nothing.
QByteArray AudioNaarSpraak(const QByteArray& pcm, const TAudioVorm& vorm);

// The device the program records from: the one the program's maker makes
// (ZetSysteemAudioModule at start), else one without any input; so is a
// maker that gives none (the audio stack could not be loaded). Only the
// program loads the audio stack; tests and tools never load it.
using TAudioMaker = std::function<std::unique_ptr<IAudioOpname>()>;
void ZetSysteemAudioMaker(TAudioMaker maker);
std::unique_ptr<IAudioOpname> MaakStandaardAudioOpname();
// Makes the recorder use the system's input from the audio module at
// `module`, loaded when the first recorder is made: the audio stack stays out
// of the program's start. A module that cannot be loaded gives no input.
void ZetSysteemAudioModule(const QString& module);

// A generated input: a 440 Hz tone of Seconden seconds (amplitude 8000),
// handed over at Stop. The fields let tests make each step fail.
class TNepAudioOpname : public IAudioOpname {
public:
    bool Invoer = true;
    double Seconden = 1.0;
    QString OpenFout;   // non-empty: Open fails with this reason
    QString NeemFout;   // non-empty: Neem fails with this reason
    int Geopend = 0;    // calls of Open that succeeded
    int Gesloten = 0;   // calls of Stop and Sluit

    bool HeeftInvoer() override;
    bool Open(QString& reden) override;
    bool Neem(QString& reden) override;
    QByteArray Stop() override;
    void Sluit() override;

private:
    bool FNeemt = false;
};
