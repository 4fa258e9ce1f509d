#include "uRegistreerAgenda.h"

#include "uSchermen.h"

void RegistreerAgenda()
{
}
