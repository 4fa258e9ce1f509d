#pragma once
// Every area's screens in the registry, as the program registers them at
// start; the program-level tests register them the same way.

#include "uRegistreerAgenda.h"
#include "uRegistreerBoekhouding.h"
#include "uRegistreerInkoop.h"
#include "uRegistreerKassa.h"
#include "uRegistreerKlanten.h"
#include "uRegistreerPraktijk.h"
#include "uRegistreerRapporten.h"

inline void RegistreerGebieden()
{
    RegistreerAgenda();
    RegistreerKlanten();
    RegistreerKassa();
    RegistreerInkoop();
    RegistreerBoekhouding();
    RegistreerPraktijk();
    RegistreerRapporten();
}
