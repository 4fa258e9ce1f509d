#pragma once
// The one dictation recorder of the program: records the audio input and
// hands the recording over as the bytes of a WAV file (16 kHz, mono, 16 bit)
// for the speech service. All state is shared; UI thread only.

#include <QByteArray>
#include <QString>

#include <memory>

class IAudioOpname;

class TSpraakOpname {
public:
    // At least one audio input.
    static bool Beschikbaar();
    // True when a recording runs after the call (also when one already
    // ran); false with a message otherwise.
    static bool Start(QString& melding);
    // Ends the recording and answers the WAV bytes, empty on failure with a
    // message. Never raises. mimeType is always "audio/wav"; duurSec is
    // Seconden taken before stopping.
    static QByteArray Stop(QString& mimeType, int& duurSec, QString& melding);
    // Ends a running recording without keeping anything.
    static void Annuleer();
    static bool Bezig();
    // Whole seconds since the last successful start (on the program's
    // clock); 0 when none was ever started.
    static int Seconden();
    static QString VorigeFout() { return QString(); }

    // The device behind the recorder; nullptr restores the system's. A
    // running recording is cancelled first and the recorder starts afresh
    // (Seconden 0). Tests put a TNepAudioOpname here.
    static void ZetApparaat(std::unique_ptr<IAudioOpname> apparaat);
    // The device in use (tests inspect the fake through it).
    static IAudioOpname* Apparaat();
    // The folder the recording passes through on its way out; empty restores
    // the program's private temporary folder (tests point it elsewhere).
    static void ZetOpnameMap(const QString& map);
};

// A WAV file around 16 kHz mono 16-bit little-endian samples.
QByteArray SpraakWav(const QByteArray& pcm);
