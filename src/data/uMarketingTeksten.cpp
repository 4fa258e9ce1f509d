#include "uMarketingTeksten.h"
