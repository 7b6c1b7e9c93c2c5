/*
 * Keeps the car list's two entry points, each a function-local static made on first call and
 * shared by every caller.
 */
#include "market/CarListEntries.h"

using namespace Qt::StringLiterals;

namespace CarListEntries {

EntryPoint<> &wantedCarType()
{
    static EntryPoint<> entry(u"car list: intention order"_s);
    return entry;
}

EntryPoint<UsedCarOrder> &usedCarOrder()
{
    static EntryPoint<UsedCarOrder> entry(u"car list: used-car order"_s);
    return entry;
}

} // namespace CarListEntries
