/*
 * Runs work on Qt's global thread pool and brings its outcome back to the UI thread as a queued
 * call. Every start raises a number, and an answer counts only while its number is still the
 * newest. Running work holds the shared state weakly, so the task object may be destroyed in the
 * meantime; the answer is then dropped.
 */
#include "uKvlTaak.h"

#include "uFout.h"
#include "uGebruikersTekst.h"
#include "uGebruikersTekstStil.h"
#include "uKvlBouw.h"
#include "uLogboek.h"
#include "uUitkomst.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QScopeGuard>
#include <QThreadPool>

#include <exception>

struct TKvlTaak::TStaat {
    int Volgnummer = 0; // of the newest request; UI thread only
    bool Bezig = false;
    std::exception_ptr Fout; // while fout runs
};

// FMetOntvanger remembers that a receiver was given: an empty QPointer alone cannot tell "none"
// from "destroyed since".
TKvlTaak::TKvlTaak(QObject* ontvanger)
    : FOntvanger(ontvanger), FMetOntvanger(ontvanger != nullptr), FStaat(std::make_shared<TStaat>())
{
}

TKvlTaak::~TKvlTaak() = default;

bool TKvlTaak::Bezig() const { return FStaat->Bezig; }

// The work itself runs on; its answer no longer fits. With request 3 running the number becomes 4,
// and answer 3 is dropped.
void TKvlTaak::Vergeet()
{
    ++FStaat->Volgnummer;
    FStaat->Bezig = false;
}

QString KvlTaakFoutTekst(std::exception_ptr fout, bool loggen)
{
    try {
        std::rethrow_exception(fout);
    } catch (const std::exception& e) {
        const QString tekst = loggen ? GebruikersTekst(e) : GebruikersTekstStil(e);
        return tekst.isEmpty() ? QStringLiteral("Onbekende fout") : tekst;
    } catch (...) {
        return QStringLiteral("Onverwachte fout");
    }
}

// Runs werk on the pool thread and hands klaar back as the step for the UI thread. klaar is moved
// out, so this wrapper serves one call.
void TKvlTaak::StartLeeg(std::function<void()> werk, std::function<void()> klaar, TFout fout)
{
    StartIntern(
        [werk = std::move(werk), klaar = std::move(klaar)]() mutable -> std::function<void()> {
            werk();
            return std::move(klaar);
        },
        std::move(fout));
}

void TKvlTaak::StartIntern(std::function<std::function<void()>()> werk, TFout fout)
{
    const int nummer = ++FStaat->Volgnummer;
    FStaat->Bezig = true;
    const std::weak_ptr<TStaat> staat = FStaat;
    const QPointer<QObject> ontvanger = FOntvanger;
    const bool metOntvanger = FMetOntvanger;
    // Copied before the start, since the pool thread may not touch this object, which can be gone
    // by then.
    const bool loggen = !FPeiling;
    QThreadPool::globalInstance()->start([werk = std::move(werk), fout = std::move(fout), staat, ontvanger,
                                          metOntvanger, nummer, loggen]() mutable {
        std::function<void()> stap;
        QString foutTekst;
        std::exception_ptr uitzondering;
        bool mislukt = false;
        try {
            stap = werk();
        } catch (...) {
            uitzondering = std::current_exception();
            foutTekst = KvlTaakFoutTekst(uitzondering, loggen);
            mislukt = true;
        }
        // Only the UI thread looks at screens; the application object
        // outlives them all, so the answer is queued there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [stap = std::move(stap), fout = std::move(fout), foutTekst, uitzondering, mislukt, staat, ontvanger,
             metOntvanger, nummer]() mutable {
                // Holding the state here keeps it alive when a handler destroys the task.
                const std::shared_ptr<TStaat> s = staat.lock();
                if (!s || (metOntvanger && !ontvanger) || s->Volgnummer != nummer)
                    return;
                // Cleared before the handlers run, so that one of them can start a new request
                // without its busy mark being wiped.
                s->Bezig = false;
                if (mislukt) {
                    if (fout) {
                        s->Fout = uitzondering;
                        // Cleared even when the handler throws.
                        const auto wis = qScopeGuard([&s] { s->Fout = nullptr; });
                        fout(foutTekst);
                    } else {
                        KvlMelding(foutTekst);
                    }
                    return;
                }
                if (stap)
                    stap();
            },
            Qt::QueuedConnection);
    });
}

// Works inside the fout handler; outside it Fout is empty and nothing is logged. Throwing again
// recovers the exception's real type.
void TKvlTaak::LogUitzondering(const QString& context) const
{
    if (!FStaat->Fout)
        return;
    try {
        std::rethrow_exception(FStaat->Fout);
    } catch (const std::exception& e) {
        ::LogUitzondering(e, context);
    } catch (...) {
        LogFout(context + QStringLiteral(" - onbekende fout"));
    }
}

// Also meant for inside the fout handler: elsewhere, and for exceptions not derived from
// std::exception, it answers false.
bool TKvlTaak::UitkomstOnbekend() const
{
    if (!FStaat->Fout)
        return false;
    try {
        std::rethrow_exception(FStaat->Fout);
    } catch (const std::exception& e) {
        return IsOnbekend(e);
    } catch (...) {
        return false;
    }
}

bool TKvlTaak::WachtOp(int ms)
{
    QDeadlineTimer eind(ms);
    while (FStaat->Bezig && !eind.hasExpired()) {
        // The answer arrives as a queued event, so Bezig would stay true if this loop merely
        // slept. After a timeout the request goes on and can still deliver.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return !FStaat->Bezig;
}
