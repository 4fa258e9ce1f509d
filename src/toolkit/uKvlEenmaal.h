#pragma once
// One press, one effect: the toolkit's side of writes whose answer may be
// lost (TSchrijfActie in uUitkomst.h) and of clicks that queue up while a
// server call holds the UI thread.

#include "uKvlBouw.h"
#include "uUitkomst.h"

#include <QCoreApplication>
#include <QPointer>

// Runs a control's server action with `vlag` set: clicks and keys that
// queued up while the call held the UI thread are delivered before the
// flag drops, so that a handler which returns at once while the flag
// stands ignores them instead of repeating the action. The owner may be
// gone when the action returns.
template <class T, class F>
void KvlAfgeschermd(T* eigenaar, bool T::*vlag, F&& actie)
{
    QPointer<T> zelf(eigenaar);
    eigenaar->*vlag = true;
    try {
        actie();
    } catch (...) {
        if (zelf)
            zelf->*vlag = false;
        throw;
    }
    if (!zelf)
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (zelf)
        zelf->*vlag = false;
}

// True inside the handler of EAfgezien: the user said not to send again,
// so the press's failure message has nothing to tell (KvlMelding shows none).
bool KvlAfgezienInBehandeling();

// For an action that no read can check: runs `doe` at once, or, while
// the last write of `sleutel` went out without an answer, first asks
// `vraag` ("... is misschien al verstuurd. Toch nog een keer?"); yes
// forgets that write and runs `doe`. `eigenaar` holds the action.
template <class R>
void KvlEerstVragen(QObject* eigenaar, TSchrijfActie<R>& actie, const QString& sleutel, const QString& vraag,
                    TProc doe)
{
    if (!actie.Onzeker(sleutel) || actie.KanNakijken(sleutel)) {
        doe();
        return;
    }
    QPointer<QObject> zelf(eigenaar);
    KvlVraag(vraag, [zelf, &actie, sleutel, doe = std::move(doe)] {
        if (!zelf)
            return;
        actie.Vergeet(sleutel);
        doe();
    });
}
