#include "services/ServicesRegistration.h"

#include "core/app/HomeEntries.h"
#include "core/lists/VMReformerRegistry.h"
#include "services/VMCarStoreListReformer.h"
#include "services/VMWashListReformer.h"
#include "services/sprayCarViewController.h"
#include "services/washCarViewController.h"

using namespace Qt::StringLiterals;

void registerServices()
{
    HomeEntries::carWash().set([](const NoArguments &) { return new washCarViewController; });
    HomeEntries::bodyRepair().set([](const NoArguments &) { return new sprayCarViewController; });

    VMReformerRegistry::registerReformer(u"VMCarStoreListReformer"_s,
                                         [] { return std::make_unique<VMCarStoreListReformer>(); });
    VMReformerRegistry::registerReformer(u"VMWashListReformer"_s, [] { return std::make_unique<VMWashListReformer>(); });
}
