#include "ActieOmgeving.h"
