#include "uVerzamelData.h"
