#pragma once
// A load that makes several calls tells a failure once: while a
// TKvlEenMelding lives, KvlMelding collects its texts instead of showing a
// box per call, and at its end they show as one message.

#include <QString>
#include <QStringList>

class TKvlEenMelding {
public:
    TKvlEenMelding();
    ~TKvlEenMelding();
    TKvlEenMelding(const TKvlEenMelding&) = delete;
    TKvlEenMelding& operator=(const TKvlEenMelding&) = delete;

    // True when a collector took the text (KvlMelding then shows nothing).
    static bool Neem(const QString& tekst);

private:
    TKvlEenMelding* FVorige;
    QStringList FTeksten;
};
