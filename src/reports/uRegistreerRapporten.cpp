#include "uRegistreerRapporten.h"

#include "uSchermen.h"

void RegistreerRapporten()
{
}
