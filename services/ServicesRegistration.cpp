#include "services/ServicesRegistration.h"

void registerServices()
{
}
