#include "ProefGebieden.h"

// Sample data of the practice settings, master data and marketing.
void ProefInstellingen(TNepServer& server)
{
}
