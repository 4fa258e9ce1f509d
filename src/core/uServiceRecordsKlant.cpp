/*
 * Hands the header's client and care record list to KVL_RECORDS_HIER, so additions belong there.
 */
#include "uServiceRecordsKlant.h"

KVL_RECORDS_HIER(KVL_SERVICE_RECORDS_KLANT)
