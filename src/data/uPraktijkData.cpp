#include "uPraktijkData.h"
