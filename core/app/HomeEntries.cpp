/*
 * Holds each home-screen entry point as a function-local static, so it exists from its first call
 * and every caller, consumer or registration, gets the same object; its name is what the
 * missing-screen log shows.
 */
#include "core/app/HomeEntries.h"

using namespace Qt::StringLiterals;

namespace HomeEntries {

EntryPoint<> &carWash()
{
    static EntryPoint<> entry(u"home: car wash"_s);
    return entry;
}

EntryPoint<> &bodyRepair()
{
    static EntryPoint<> entry(u"home: body repair"_s);
    return entry;
}

EntryPoint<> &sellCar()
{
    static EntryPoint<> entry(u"home: sell a car"_s);
    return entry;
}

EntryPoint<CarDetail> &carDetail()
{
    static EntryPoint<CarDetail> entry(u"home: car detail"_s);
    return entry;
}

EntryPoint<> &userProfile()
{
    static EntryPoint<> entry(u"home: user profile"_s);
    return entry;
}

} // namespace HomeEntries
