#include "uRegistreerInkoop.h"

#include "uSchermen.h"

void RegistreerInkoop()
{
}
