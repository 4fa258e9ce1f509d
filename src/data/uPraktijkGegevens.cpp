#include "uPraktijkGegevens.h"
