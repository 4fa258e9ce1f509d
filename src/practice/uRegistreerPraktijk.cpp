#include "uRegistreerPraktijk.h"

#include "uSchermen.h"

void RegistreerPraktijk()
{
}
