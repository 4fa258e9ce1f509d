#pragma once
// Our own boxes and dialogs run a nested event loop under the code that
// opened them, and that code runs on when they close. While one is open,
// work that would free what that code runs on (the screens at sign-out)
// waits until every box has returned and its caller is back at the event
// loop.

#include <functional>

class TKvlOpenDialoog {
public:
    TKvlOpenDialoog();
    ~TKvlOpenDialoog();
    TKvlOpenDialoog(const TKvlOpenDialoog&) = delete;
    TKvlOpenDialoog& operator=(const TKvlOpenDialoog&) = delete;
    // Closed by KvlSluitDialogen while open: its answer counts as cancelled.
    bool Gesloten() const;

private:
    unsigned FRonde;
};

// How many of our boxes and dialogs are open now.
int KvlOpenDialogen();
// Runs the work at once when no box is open; else from the event loop once
// the last open box has returned, in the order given.
void KvlNaDialogen(std::function<void()> werk);
// Sign-out: every open box closes as cancelled, and until the work waiting
// for them has run no new box shows (each answers cancelled at once).
void KvlSluitDialogen();
// True while boxes answer cancelled at once (see KvlSluitDialogen).
bool KvlDialogenSluiten();
