#include "uKantoorData.h"
