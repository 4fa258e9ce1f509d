#pragma once
// The server's service contracts: one class per contract with its route
// segment and one declaration per method (verb, result, parameters by name
// and kind, in the server's order). Each method call is one request through
// the entity client; what it returns belongs to the caller. A single record
// result is optional: 404 or 204 gives none.
//
// Each area has its own header so that a unit compiles only the contracts it
// calls; this one brings them all.

#include "uServiceInterfacesStart.h"
#include "uServiceInterfacesAgenda.h"
#include "uServiceInterfacesKlant.h"
#include "uServiceInterfacesFactuur.h"
#include "uServiceInterfacesInkoop.h"
