#include "uFmxVoorwaarden.h"
