#include "ProefGebieden.h"

// Sample data of this area on the sample practice.
void ProefInkoop(TNepServer& server)
{
}
