#include "usercentre/UsercentreRegistration.h"

void registerUsercentre()
{
}
