#include "uIosStart.h"
