#include "uHelpModus.h"
