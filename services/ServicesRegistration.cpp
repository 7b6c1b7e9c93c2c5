/*
 * Attaches the car-wash and body-repair screens to their home-screen entries. It also registers,
 * under fixed names, the reformers and row cells that show the user's wash and spray orders.
 */
#include "services/ServicesRegistration.h"

#include "core/app/HomeEntries.h"
#include "core/lists/ListRowCellRegistry.h"
#include "core/lists/VMReformerRegistry.h"
#include "services/VMServiceOrderRow.h"
#include "services/VMSparyOrderCell.h"
#include "services/VMSparyOrderCellReformer.h"
#include "services/VMWashOrderCell.h"
#include "services/VMWashOrderCellReformer.h"
#include "services/sprayCarViewController.h"
#include "services/washCarViewController.h"

using namespace Qt::StringLiterals;

void registerServices()
{
    // Each use of an entry makes a new screen; the entry's arguments are ignored.
    HomeEntries::carWash().set([](const NoArguments &) { return new washCarViewController; });
    HomeEntries::bodyRepair().set([](const NoArguments &) { return new sprayCarViewController; });

    // The rows of the user's service orders, which the user centre lists by these names.
    VMReformerRegistry::registerReformer(u"VMWashOrderCellReformer"_s,
                                         [] { return std::make_unique<VMWashOrderCellReformer>(); });
    // Each lookup of a name makes a new reformer.
    VMReformerRegistry::registerReformer(u"VMSparyOrderCellReformer"_s,
                                         [] { return std::make_unique<VMSparyOrderCellReformer>(); });
    // The cells are keyed by the names VMServiceOrderRow gives its kinds.
    ListRowCellRegistry::registerKind<VMWashOrderCell>(VMServiceOrderRow::kindName(VMServiceOrderRow::Kind::Wash));
    ListRowCellRegistry::registerKind<VMSparyOrderCell>(VMServiceOrderRow::kindName(VMServiceOrderRow::Kind::Spray));
}
