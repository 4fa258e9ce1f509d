#include "uRegistreerBoekhouding.h"

#include "uSchermen.h"

void RegistreerBoekhouding()
{
}
