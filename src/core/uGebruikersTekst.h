#pragma once
// What a screen shows of a failure. The exception keeps its full text (the
// log and support read it); the user reads the part that means something to
// them, after the screen's own prefix ("Mislukt: ").

#include <QString>
#include <exception>

// The server's own message when it gave one, else a Dutch sentence for the
// kind of failure (no connection, time-out, server error with its status,
// unreadable answer); our own messages and those of raw calls unchanged. Where that is not the
// whole text, the full text goes to the application log.
QString GebruikersTekst(const std::exception& e);
