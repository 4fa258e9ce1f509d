#include "uFmxMfa.h"
