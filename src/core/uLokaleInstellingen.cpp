/*
 * Keeps small per-user settings in one ini file, integers in one section and texts in another.
 * Each call builds the path and its own TIniBestand, so calls share no state in memory. Exceptions
 * stop here: a reader falls back to the caller's default, a writer returns without telling the
 * caller.
 */
#include "uLokaleInstellingen.h"

#include "uClientSession.h"
#include "uIniBestand.h"

namespace {
const QString SectieWeergave = QStringLiteral("Weergave");
const QString SectieKassa = QStringLiteral("Kassa");
} // namespace

QString LokaleInstellingenBestand()
{
    return GebruikersMap() + QStringLiteral("/desktop.ini");
}

int LeesWeergave(const QString& sleutel, int standaard)
{
    try {
        return TIniBestand(LokaleInstellingenBestand()).LeesGetal(SectieWeergave, sleutel, standaard);
    } catch (...) {
        return standaard;
    }
}

void SchrijfWeergave(const QString& sleutel, int waarde)
{
    try {
        TIniBestand ini(LokaleInstellingenBestand());
        ini.SchrijfGetal(SectieWeergave, sleutel, waarde);
        // Saves only after the value is set; a throw in an earlier step skips this one.
        ini.Bewaar();
    } catch (...) {
    }
}

QString LeesKassa(const QString& sleutel, const QString& standaard)
{
    try {
        return TIniBestand(LokaleInstellingenBestand()).Lees(SectieKassa, sleutel, standaard);
    } catch (...) {
        return standaard;
    }
}

void SchrijfKassa(const QString& sleutel, const QString& waarde)
{
    try {
        TIniBestand ini(LokaleInstellingenBestand());
        ini.Schrijf(SectieKassa, sleutel, waarde);
        ini.Bewaar();
    } catch (...) {
    }
}

QString LeesPinTerminal()
{
    // Trimming also turns a value of only spaces into the empty text, which reads as no terminal.
    return LeesKassa(QStringLiteral("PinTerminal"), QString()).trimmed();
}
