#include "uZorgData.h"
