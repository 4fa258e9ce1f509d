#include "uPraktijkClient.h"
