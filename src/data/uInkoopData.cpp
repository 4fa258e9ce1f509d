#include "uInkoopData.h"
