#include "uRegistreerKlanten.h"

#include "uSchermen.h"

void RegistreerKlanten()
{
}
