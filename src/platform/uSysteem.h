#pragma once
// What the client asks of the operating system.

#include <QString>

namespace Systeem {
// Path of the running program's executable.
QString ProgrammaPad();
// Folder of the running program's executable.
QString ProgrammaMap();
// Base of per-user configuration ($XDG_CONFIG_HOME, else ~/.config).
QString ConfiguratieMap();
// The computer's name: "COMPUTERNAME" when set, else the host name.
QString ComputerNaam();
// Description of the running system: name, version and kernel build.
QString BesturingssysteemTekst();
// Names the machine's time zone in TZ when TZ is unset. Without it the C
// library looks at the zone file again on every local-time conversion,
// which made reading a list of appointments several times slower. Call at
// the start of main, before any thread runs.
void VastTijdzone();
} // namespace Systeem
