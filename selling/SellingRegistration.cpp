/*
 * Installs the factories that make car selling reachable from the rest of the app. The home
 * screen's sell entry builds a VMSaleCarViewController, and a scene in the Main storyboard builds
 * the titled used-car order form. The order lists get a reformer name, a cell kind for published
 * cars, and an entry that opens VMUploadCarController with the row's car and order ids. It must
 * run before any of these entries is used.
 */
#include "selling/SellingRegistration.h"

#include "core/app/HomeEntries.h"
#include "core/app/OrderListEntries.h"
#include "core/lists/ListCellKinds.h"
#include "core/lists/VMReformerRegistry.h"
#include "platform/widgets/Storyboard.h"
#include "selling/VMSaleCarViewController.h"
#include "selling/VMUploadCarCell.h"
#include "selling/VMUploadCarCellReformer.h"
#include "selling/VMUploadCarController.h"
#include "selling/VMUploadCarRow.h"
#include "selling/publishUsedCarOrderViewController.h"

using namespace Qt::StringLiterals;

void registerSelling()
{
    HomeEntries::sellCar().set([](const NoArguments &) { return new VMSaleCarViewController; });

    // The scene name is the same constant that openPublishUsedCarOrder looks up, so the two stay
    // in step.
    Storyboard::registerScene(u"Main"_s, VMSaleCarViewController::publishUsedCarOrderScene, [] {
        auto *form = new publishUsedCarOrderViewController;
        form->setTitle(u"发布二手车信息"_s);
        return form;
    });

    // The user's published cars: their rows in the order lists, and the view a row opens.
    VMReformerRegistry::registerReformer(u"VMUploadCarCellReformer"_s,
                                         [] { return std::make_unique<VMUploadCarCellReformer>(); });
    ListCellKinds::registerKind<VMUploadCarCell>(VMUploadCarRow::kind());
    // The ids come from the tapped row's PublishedCar, and both are set before the view is
    // returned.
    OrderListEntries::publishedCar().set([](const OrderListEntries::PublishedCar &car) {
        auto *view = new VMUploadCarController;
        view->setCarId(car.carId);
        view->setCarOrderId(car.carOrderId);
        return view;
    });
}
