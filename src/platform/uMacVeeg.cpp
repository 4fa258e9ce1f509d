/*
 * Ignores the handler it is given and always reports nothing attached.
 */
#include "uMacVeeg.h"

void MacVeegKoppel(QObject*, QObject*, TVeegHandler) {}

void MacVeegOntkoppel(QObject*) {}

bool MacVeegGekoppeld() { return false; }
