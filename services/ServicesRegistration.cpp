#include "services/ServicesRegistration.h"

#include "core/lists/ListCellKinds.h"
#include "core/lists/VMReformerRegistry.h"
#include "services/VMServiceOrderRow.h"
#include "services/VMSparyOrderCell.h"
#include "services/VMSparyOrderCellReformer.h"
#include "services/VMWashOrderCell.h"
#include "services/VMWashOrderCellReformer.h"

using namespace Qt::StringLiterals;

void registerServices()
{
    // The rows of the user's service orders, which the user centre lists by these names.
    VMReformerRegistry::registerReformer(u"VMWashOrderCellReformer"_s,
                                         [] { return std::make_unique<VMWashOrderCellReformer>(); });
    VMReformerRegistry::registerReformer(u"VMSparyOrderCellReformer"_s,
                                         [] { return std::make_unique<VMSparyOrderCellReformer>(); });
    ListCellKinds::registerKind<VMWashOrderCell>(VMServiceOrderRow::kindName(VMServiceOrderRow::Kind::Wash));
    ListCellKinds::registerKind<VMSparyOrderCell>(VMServiceOrderRow::kindName(VMServiceOrderRow::Kind::Spray));
}
