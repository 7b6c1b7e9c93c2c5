#include "core/app/OrderListEntries.h"

using namespace Qt::StringLiterals;

namespace OrderListEntries {

EntryPoint<CarDetail> &carDetail()
{
    static EntryPoint<CarDetail> entry(u"order list: car detail"_s);
    return entry;
}

} // namespace OrderListEntries
