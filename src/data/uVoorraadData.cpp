#include "uVoorraadData.h"
