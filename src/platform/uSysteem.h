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
} // namespace Systeem
