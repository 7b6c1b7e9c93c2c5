#include "selling/SellingRegistration.h"

void registerSelling()
{
}
