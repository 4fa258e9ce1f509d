#include "uFmxLogin.h"
