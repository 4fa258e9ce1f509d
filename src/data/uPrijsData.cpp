#include "uPrijsData.h"
