/*
 * Each accessor owns one function-local static EntryPoint, built on its first call with its own
 * label, so every caller of the same accessor reaches the same entry point.
 */
#include "core/app/OrderListEntries.h"

using namespace Qt::StringLiterals;

namespace OrderListEntries {

EntryPoint<CarDetail> &carDetail()
{
    static EntryPoint<CarDetail> entry(u"order lists: car detail"_s);
    return entry;
}

EntryPoint<PublishedCar> &publishedCar()
{
    static EntryPoint<PublishedCar> entry(u"order lists: published car"_s);
    return entry;
}

EntryPoint<QuoteList> &quoteList()
{
    static EntryPoint<QuoteList> entry(u"order lists: quote list"_s);
    return entry;
}

EntryPoint<UserOrders> &userOrders()
{
    static EntryPoint<UserOrders> entry(u"order lists: the user's orders"_s);
    return entry;
}

} // namespace OrderListEntries
