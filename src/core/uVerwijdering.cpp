/*
 * Recognises a 404 answer by exception type and status; other exceptions give false.
 */
#include "uVerwijdering.h"

#include "uXDataClient.h"

bool IsNietGevonden(const std::exception& e)
{
    const auto* x = dynamic_cast<const EXDataClientFout*>(&e);
    return x && x->Status() == 404;
}
