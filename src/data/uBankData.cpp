#include "uBankData.h"
