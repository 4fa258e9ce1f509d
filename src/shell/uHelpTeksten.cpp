#include "uHelpTeksten.h"
