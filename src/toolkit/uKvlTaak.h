#pragma once
// Background work of a screen: the work runs on the shared thread pool, its
// result or failure text comes back on the user-interface thread. An answer
// is dropped when the screen it belongs to is gone, or when a newer request
// of the same task replaced it, so a slow answer never overwrites a newer
// one nor touches a closed page.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TKvlTaak {
public:
    // ontvanger: the screen or page the answers belong to; nullptr when
    // only the task itself must still exist.
    explicit TKvlTaak(QObject* ontvanger = nullptr);
    ~TKvlTaak();
    TKvlTaak(const TKvlTaak&) = delete;
    TKvlTaak& operator=(const TKvlTaak&) = delete;

    using TFout = std::function<void(const QString&)>;

    // Runs werk on the pool; klaar gets its result on the UI thread, fout
    // the failure text (no fout: the text is shown with KvlMelding). A
    // later Start replaces this one: its answer is then dropped.
    template <class T, class W, class K>
    void Start(W werk, K klaar, TFout fout = {})
    {
        StartIntern(
            [werk = std::move(werk), klaar = std::move(klaar)]() mutable -> std::function<void()> {
                T uitslag = werk();
                return [klaar = std::move(klaar), uitslag = std::move(uitslag)]() mutable {
                    klaar(std::move(uitslag));
                };
            },
            std::move(fout));
    }
    // The same for work without a result.
    void StartLeeg(std::function<void()> werk, std::function<void()> klaar, TFout fout = {});

    // A task repeated on a timer: its failures are not logged at every
    // try; the caller logs an outage once, and its end.
    void ZetPeiling(bool aan) { FPeiling = aan; }
    // Inside fout: writes the failure's full technical text to the log,
    // after context (the user's text is what fout was given).
    void LogUitzondering(const QString& context) const;
    // Inside fout: the work was a write that went out without an answer
    // telling what it did; the server may have done it.
    bool UitkomstOnbekend() const;

    // True from Start until its answer has arrived (or was forgotten).
    bool Bezig() const;
    // Drops what is under way; Bezig turns false at once.
    void Vergeet();

    // Waits on the UI thread until the answer under way was delivered or
    // dropped, at most ms milliseconds (tests, and closing a screen).
    bool WachtOp(int ms = 30000);

private:
    struct TStaat;
    void StartIntern(std::function<std::function<void()>()> werk, TFout fout);
    QPointer<QObject> FOntvanger;
    bool FMetOntvanger;
    bool FPeiling = false;
    std::shared_ptr<TStaat> FStaat;
};

// The text a failure of background work shows: the exception's message,
// "Onbekende fout" when it has none, "Onverwachte fout" for anything that
// is not a standard exception. loggen false: without the log line.
QString KvlTaakFoutTekst(std::exception_ptr fout, bool loggen = true);
