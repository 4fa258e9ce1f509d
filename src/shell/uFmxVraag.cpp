#include "uFmxVraag.h"
