#include "uEntitiesFactuur.h"
// The entities its references lead to.
#include "uEntities.h"

KVL_RECORDS_HIER(KVL_ENTITIES_FACTUUR)
