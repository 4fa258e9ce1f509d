#pragma once
// Choices of one user on one computer: agenda view, reminders, help mode,
// the card terminal at this till and the kilometre rate. Kept in
// "desktop.ini" in the per-user folder, section "Weergave" (integers) and
// "Kassa" (texts). Every call opens the file anew, so a value written by one
// screen is seen at once by the next reader. Nothing here raises.

#include <QString>

// Path of "desktop.ini" in the per-user folder.
QString LokaleInstellingenBestand();

// The integer under the key; the default when missing, not a number or unreadable.
int LeesWeergave(const QString& sleutel, int standaard);
// A write that fails leaves the old value.
void SchrijfWeergave(const QString& sleutel, int waarde);
// The text under the key; the default when missing or unreadable.
QString LeesKassa(const QString& sleutel, const QString& standaard);
void SchrijfKassa(const QString& sleutel, const QString& waarde);
// The card terminal paired with this till, trimmed; empty when none.
QString LeesPinTerminal();
