/*
 * Connects the market screens to the rest of the app by name: storyboard scenes, entry points that
 * other modules call to open the car detail or the order forms, and the reformers and cell kinds
 * that list screens look up. registerMarket fills registries that other code reads, so it has to
 * run before anything looks these names up. Each entry lambda builds a new controller on every
 * call and copies the caller's arguments into it through setters.
 */
#include "market/MarketRegistration.h"

#include "core/app/HomeEntries.h"
#include "core/app/OrderListEntries.h"
#include "core/lists/ListRowCellRegistry.h"
#include "core/lists/VMReformerRegistry.h"
#include "market/CarDetailEntries.h"
#include "market/CarListEntries.h"
#include "market/VMCarDetailViewController.h"
#include "market/VMCarListCell.h"
#include "market/VMCarListReformer.h"
#include "market/VMCarListRow.h"
#include "market/VMCarListViewController.h"
#include "market/VMChoosePersonalWantedCarTypeController.h"
#include "market/VMManagerOrderCell.h"
#include "market/VMManagerOrderCellReformer.h"
#include "market/VMManagerTypeController.h"
#include "market/VMOrderToBuyCell.h"
#include "market/VMOrderToBuyCellReformer.h"
#include "market/VMQuotePriceCell.h"
#include "market/VMQuotePriceCellReformer.h"
#include "market/createUsedCarOrderViewController.h"
#include "market/judegePriceViewController.h"
#include "platform/widgets/Storyboard.h"

using namespace Qt::StringLiterals;

void registerMarket()
{
    // Each factory makes a new controller every time the scene is requested.
    Storyboard::registerScene(u"Main"_s, u"carListVc"_s, [] { return new VMCarListViewController; });
    Storyboard::registerScene(u"Main"_s, u"judgePrice"_s, [] { return new judegePriceViewController; });
    Storyboard::registerScene(u"Main"_s, u"orderManageVc"_s, [] { return new VMManagerTypeController; });

    // From the home screen only the car id is passed; the order-list entry below also passes the
    // order id and state.
    HomeEntries::carDetail().set([](const HomeEntries::CarDetail &car) {
        auto *detail = new VMCarDetailViewController;
        detail->setCarId(car.carId);
        return detail;
    });

    OrderListEntries::carDetail().set([](const OrderListEntries::CarDetail &args) {
        auto *detail = new VMCarDetailViewController;
        detail->setCarId(args.carId);
        detail->setOrderId(args.orderId);
        detail->setOrderState(args.orderState);
        return detail;
    });

    // This entry carries no data, so the lambda ignores its argument.
    CarListEntries::wantedCarType().set(
        [](const NoArguments &) { return new VMChoosePersonalWantedCarTypeController; });
    // Both used-car order entries build the same form. The list passes the personal flag, while
    // the detail passes the chosen car id and series level instead. The cell pointer is handed
    // over as is.
    CarListEntries::usedCarOrder().set([](const CarListEntries::UsedCarOrder &order) {
        auto *form = new createUsedCarOrderViewController;
        form->setIntentCarCell(order.intentCarCell);
        form->setNorBrandId(order.norBrandId);
        form->setNorSeriesId(order.norSeriesId);
        form->setNorModelId(order.norModelId);
        form->setIsPersonalOrder(order.isPersonalOrder);
        return form;
    });
    CarDetailEntries::usedCarOrder().set([](const CarDetailEntries::ChosenCar &car) {
        auto *form = new createUsedCarOrderViewController;
        form->setIntentCarCell(car.intentCarCell);
        form->setNorBrandId(car.norBrandId);
        form->setNorSeriesId(car.norSeriesId);
        form->setNorModelId(car.norModelId);
        form->setCarId(car.carId);
        form->setLevel(car.level);
        return form;
    });

    // Reformers are registered as factories, so each lookup gets its own instance.
    VMReformerRegistry::registerReformer(u"VMCarListReformer"_s, [] { return std::make_unique<VMCarListReformer>(); });
    VMReformerRegistry::registerReformer(u"VMOrderToBuyCellReformer"_s,
                                         [] { return std::make_unique<VMOrderToBuyCellReformer>(); });
    VMReformerRegistry::registerReformer(u"VMManagerOrderCellReformer"_s,
                                         [] { return std::make_unique<VMManagerOrderCellReformer>(); });
    VMReformerRegistry::registerReformer(u"VMQuotePriceCellReformer"_s,
                                         [] { return std::make_unique<VMQuotePriceCellReformer>(); });
    // The car list's kind comes from its row type; the other three are written out and must match
    // the names their rows are looked up by.
    ListRowCellRegistry::registerKind<VMCarListCell>(VMCarListRow::kind());
    ListRowCellRegistry::registerKind<VMOrderToBuyCell>(u"VMOrderToBuyCell"_s);
    ListRowCellRegistry::registerKind<VMManagerOrderCell>(u"VMManagerOrderCell"_s);
    ListRowCellRegistry::registerKind<VMQuotePriceCell>(u"VMQuotePriceCell"_s);
}
