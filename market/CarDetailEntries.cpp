/*
 * Keeps the one entry point by which the car detail opens the used-car order, made on first call
 * and shared afterwards.
 */
#include "market/CarDetailEntries.h"

using namespace Qt::StringLiterals;

namespace CarDetailEntries {

EntryPoint<ChosenCar> &usedCarOrder()
{
    static EntryPoint<ChosenCar> entry(u"car detail: used-car order"_s);
    return entry;
}

} // namespace CarDetailEntries
