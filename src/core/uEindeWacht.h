#pragma once
// The end of the program and the background work it waits for.

// Waits at most ms for the work on the shared thread pool, but not for the
// sign-up question (only a read), neither the early one nor one a page
// waits for. True when nothing is under way any more; false tells the
// program to end without waiting (a session would wait for its question).
bool WachtOpWerkBijEinde(int ms);
