#include "market/MarketRegistration.h"

#include "core/app/HomeEntries.h"
#include "core/lists/VMReformerRegistry.h"
#include "market/CarDetailEntries.h"
#include "market/CarListEntries.h"
#include "market/VMChoosePersonalWantedCarTypeController.h"
#include "market/VMCarDetailViewController.h"
#include "market/VMCarListReformer.h"
#include "market/VMCarListViewController.h"
#include "market/VMExistCarDetailCellReoformer.h"
#include "market/VMManagerTypeController.h"
#include "market/createUsedCarOrderViewController.h"
#include "market/judegePriceViewController.h"
#include "platform/widgets/Storyboard.h"

using namespace Qt::StringLiterals;

void registerMarket()
{
    Storyboard::registerScene(u"Main"_s, u"carListVc"_s, [] { return new VMCarListViewController; });
    Storyboard::registerScene(u"Main"_s, u"judgePrice"_s, [] { return new judegePriceViewController; });
    Storyboard::registerScene(u"Main"_s, u"orderManageVc"_s, [] { return new VMManagerTypeController; });

    HomeEntries::carDetail().set([](const HomeEntries::CarDetail &car) {
        auto *detail = new VMCarDetailViewController;
        detail->setCarId(car.carId);
        return detail;
    });

    CarListEntries::wantedCarType().set([](const NoArguments &) { return new VMChoosePersonalWantedCarTypeController; });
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

    VMReformerRegistry::registerReformer(u"VMExistCarDetailCellReoformer"_s,
                                         [] { return std::make_unique<VMExistCarDetailCellReoformer>(); });
    VMReformerRegistry::registerReformer(u"VMCarListReformer"_s, [] { return std::make_unique<VMCarListReformer>(); });
}
