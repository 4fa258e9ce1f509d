#pragma once
// Registers the screen makers of this area with the shell; main calls it
// once at start, before the main window exists.

void RegistreerInkoop();
