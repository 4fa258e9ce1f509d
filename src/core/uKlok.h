#pragma once
// The one clock of the program. Screens ask it for today and now instead of
// the system, so that tests can pin a moment.

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <functional>
#include <memory>

namespace Klok {

// The current local date-time (the system's, unless a source is set).
QDateTime Nu();
QDate Vandaag();
QTime Tijd();

// Replaces the source of Nu; an empty function restores the system clock.
void ZetBron(std::function<QDateTime()> bron);

} // namespace Klok

// Pins the clock at a moment for as long as it lives (tests).
class TVasteKlok {
public:
    explicit TVasteKlok(const QDateTime& moment);
    ~TVasteKlok();
    TVasteKlok(const TVasteKlok&) = delete;
    TVasteKlok& operator=(const TVasteKlok&) = delete;
    // Moves the pinned moment on.
    void Zet(const QDateTime& moment);
    void Verder(qint64 seconden);

private:
    struct TStaat;
    std::shared_ptr<TStaat> FStaat;
};
