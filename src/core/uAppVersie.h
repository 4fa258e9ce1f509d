#pragma once
// Build stamp and operating-system text, sent with every typed call.

#include <QString>

// The version text sent as "X-App-Versie"; fixed, not read from the program.
inline constexpr char16_t AppVersie[] = u"2026.11.14.1";

// Last-write time of the program as "yyyy-mm-dd hh:nn"; empty when unreadable.
QString BouwStempel();
// The running system's description, at most 100 characters.
QString SysteemTekst();

// The stamp of a given file (the program's, in BouwStempel).
QString BouwStempelVan(const QString& pad);
