/*
 * Fills the "Main" storyboard with its first scene and the car-list scene, has the price
 * evaluation register itself, and registers the screens that home advertisements and car-list rows
 * open.
 */
#include "core/app/MainStoryboard.h"

#include "core/app/HomeRouteScreens.h"
#include "core/app/VMWebAdViewController.h"
#include "core/app/ViewController.h"
#include "market/VMCarDetailViewController.h"
#include "market/VMCarListCell.h"
#include "market/VMCarListRoutes.h"
#include "market/VMCarListViewController.h"
#include "market/PriceEvaluationRegistration.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Storyboard.h"

void registerMainStoryboard()
{
    const QString main = QStringLiteral("Main");
    Storyboard::registerInitialScene(main, [] { return new NavigationController(new ViewController); });
    Storyboard::registerScene(main, QStringLiteral("carListVc"), [] { return new VMCarListViewController; });
    registerPriceEvaluation();

    // What the home screen's advertisements open, as each screen exists.
    HomeRouteScreens::registerScreen(HomeRoute::Kind::WebAdvertisement, [](const HomeRoute &route) {
        auto *page = new VMWebAdViewController;
        page->setDisplayAdString(route.memo);
        return page;
    });
    HomeRouteScreens::registerScreen(HomeRoute::Kind::CarDetail, [](const HomeRoute &route) {
        auto *detail = new VMCarDetailViewController;
        // Only the id is passed; the advertisement's other fields do not reach the detail screen.
        detail->setCarId(route.carId);
        return detail;
    });

    // What the car list's rows open.
    VMCarListRoutes::setCarDetailFactory(
        [](const QString &carId, std::unique_ptr<VMCarListCell> carListCell, int displayDetailType) {
            auto *detail = new VMCarDetailViewController;
            detail->setCarId(carId);
            // The row's cell is moved in, so the detail screen owns it from here on.
            detail->setCarListCell(std::move(carListCell));
            // Any other display type leaves the detail screen's own default in place.
            if (displayDetailType == VMCarDetailDisplayTypeChooseCar)
                detail->setDisplayDetailType(VMCarDetailDisplayTypeChooseCar);
            return detail;
        });
}
