#include "KlantenOmgeving.h"
