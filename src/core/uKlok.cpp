/*
 * Answers time queries through one replaceable, process-wide source. Nu falls back to the system
 * clock when that source is empty. TVasteKlok installs a source reading its own locked moment.
 */
#include "uKlok.h"

#include <memory>
#include <mutex>

namespace {

std::mutex& BronSlot()
{
    static std::mutex slot;
    return slot;
}

std::function<QDateTime()>& Bron()
{
    static std::function<QDateTime()> bron;
    return bron;
}

} // namespace

namespace Klok {

QDateTime Nu()
{
    std::function<QDateTime()> bron;
    {
        std::lock_guard slot(BronSlot());
        // Copied so that the source runs unlocked; one calling Klok itself would otherwise
        // deadlock.
        bron = Bron();
    }
    return bron ? bron() : QDateTime::currentDateTime();
}

QDate Vandaag() { return Nu().date(); }

QTime Tijd() { return Nu().time(); }

void ZetBron(std::function<QDateTime()> bron)
{
    std::lock_guard slot(BronSlot());
    Bron() = std::move(bron);
}

} // namespace Klok

struct TVasteKlok::TStaat {
    std::mutex Slot;
    QDateTime Moment;
};

TVasteKlok::TVasteKlok(const QDateTime& moment) : FStaat(std::make_shared<TStaat>())
{
    FStaat->Moment = moment;
    // Captures the shared state, not this: a copy held by Nu may outlive the object.
    Klok::ZetBron([staat = FStaat] {
        std::lock_guard slot(staat->Slot);
        return staat->Moment;
    });
}

// Restores the system clock, not a source set earlier.
TVasteKlok::~TVasteKlok() { Klok::ZetBron({}); }

void TVasteKlok::Zet(const QDateTime& moment)
{
    std::lock_guard slot(FStaat->Slot);
    FStaat->Moment = moment;
}

void TVasteKlok::Verder(qint64 seconden)
{
    std::lock_guard slot(FStaat->Slot);
    // Negative seconds move the moment back.
    FStaat->Moment = FStaat->Moment.addSecs(seconden);
}
