#include "uAgendaData.h"
