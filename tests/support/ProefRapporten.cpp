#include "ProefGebieden.h"

// Sample data of this area on the sample practice.
void ProefRapporten(TNepServer& server)
{
}
