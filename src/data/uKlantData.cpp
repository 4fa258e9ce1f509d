#include "uKlantData.h"
