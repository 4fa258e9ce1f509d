#include "uRegistreerKassa.h"

#include "uSchermen.h"

void RegistreerKassa()
{
}
