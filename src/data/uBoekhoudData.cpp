#include "uBoekhoudData.h"
