#include "uServerInstelling.h"
