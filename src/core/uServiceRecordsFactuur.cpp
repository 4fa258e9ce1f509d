/*
 * Hands the header's invoice and payment record list to KVL_RECORDS_HIER, so additions belong
 * there.
 */
#include "uServiceRecordsFactuur.h"

KVL_RECORDS_HIER(KVL_SERVICE_RECORDS_FACTUUR)
