#include "market/MarketRegistration.h"

#include "core/app/HomeEntries.h"
#include "core/app/OrderListEntries.h"
#include "core/lists/VMReformerRegistry.h"
#include "market/VMCarDetailViewController.h"
#include "market/VMCarListReformer.h"
#include "market/VMCarListViewController.h"
#include "market/judegePriceViewController.h"
#include "platform/widgets/Storyboard.h"

using namespace Qt::StringLiterals;

void registerMarket()
{
    Storyboard::registerScene(u"Main"_s, u"carListVc"_s, [] { return new VMCarListViewController; });
    Storyboard::registerScene(u"Main"_s, u"judgePrice"_s, [] { return new judegePriceViewController; });

    HomeEntries::carDetail().set([](const HomeEntries::CarDetail &car) {
        auto *detail = new VMCarDetailViewController;
        detail->setCarId(car.carId);
        return detail;
    });
    OrderListEntries::carDetail().set([](const OrderListEntries::CarDetail &args) {
        auto *detail = new VMCarDetailViewController;
        detail->setCarId(args.carId);
        detail->setOrderId(args.orderId);
        detail->setOrderState(int(args.orderState));
        return detail;
    });

    VMReformerRegistry::registerReformer(u"VMCarListReformer"_s, [] { return std::make_unique<VMCarListReformer>(); });
}
