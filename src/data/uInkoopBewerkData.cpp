#include "uInkoopBewerkData.h"
