#include "core/refdata/Pickers.h"

#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCarColorSelectViewController.h"
#include "core/refdata/TNCitySelectOfProvinceViewController.h"
#include "platform/base/PhoneScreen.h"
#include "platform/widgets/NavigationController.h"
#include "ui/UINavigationController+popToSpecificController.h"

#include <QPointer>

#include <initializer_list>

namespace Pickers {

namespace {

// The answer for `caller`, run only while it lives, after the stack is cut back to it.
template <typename... Levels>
auto answerTo(Screen *caller, bool popBack, std::function<void(Levels...)> answer)
{
    return [caller = QPointer<Screen>(caller), popBack, answer = std::move(answer)](Levels... levels) {
        // Popping may delete the picker that holds this function: keep what runs after it.
        const QPointer<Screen> target = caller;
        const auto run = answer;
        if (!target)
            return;
        if (popBack)
            popToSpecificController(target->navigationController(), target);
        if (target && run)
            run(levels...);
    };
}

bool canOpen(Screen *caller)
{
    return caller && caller->navigationController();
}

} // namespace

void pickBrand(Screen *caller, const BrandOptions &options, std::function<void(const BrandChoice &choice)> answer)
{
    if (!canOpen(caller))
        return;
    auto *picker = new TNCarBrandSelectOfBrandViewController;
    picker->setSourceType(options.sourceType);
    picker->setSelectLever(options.selectLever);
    picker->setAllowUnlimited(options.allowUnlimited);
    using Levels =
        std::function<void(const std::shared_ptr<TNCarBrandModel> &, const std::shared_ptr<TNCarSeriesModel> &,
                           const std::shared_ptr<TNCarModelModel> &)>;
    picker->setCompleteBlock(
        answerTo(caller, options.popBack,
                 Levels([answer = std::move(answer)](const auto &brand, const auto &series, const auto &model) {
                     answer({brand, series, model});
                 })));
    caller->pushOrDiscard(picker);
}

void pickRegion(Screen *caller, const RegionOptions &options, std::function<void(const RegionChoice &choice)> answer)
{
    if (!canOpen(caller))
        return;
    auto *picker = new TNCitySelectOfProvinceViewController;
    picker->setSourceType(options.sourceType);
    picker->setSelectLever(options.selectLever);
    picker->setAllowUnlimited(options.allowUnlimited);
    using Levels = std::function<void(const std::shared_ptr<TNProvinceModel> &, const std::shared_ptr<TNCityModel> &,
                                      const std::shared_ptr<TNDistrictModel> &)>;
    picker->setCompleteBlock(
        answerTo(caller, true,
                 Levels([answer = std::move(answer)](const auto &province, const auto &city, const auto &district) {
                     answer({province, city, district});
                 })));
    caller->pushOrDiscard(picker);
}

void pickColour(Screen *caller, const ColourOptions &options,
                std::function<void(const std::shared_ptr<TNCarColorModel> &colour)> answer)
{
    if (!canOpen(caller))
        return;
    auto *picker = new TNCarColorSelectViewController;
    picker->setSelectType(options.selectType);
    picker->setAllowUnlimited(options.allowUnlimited);
    if (options.colours)
        picker->setColorArray(*options.colours);
    picker->setCompleteBlock(answerTo(caller, true, std::move(answer)));
    caller->pushOrDiscard(picker);
}

void prepareAhead()
{
    // A picker's first open pays for what every picker shares (the table's first cells and their
    // polish, the fonts' glyphs, the reference databases opened), several frames on its own: the
    // brand and the province pickers are opened here once, off the screen, and let go.
    for (ReferencePickerScreen *picker : std::initializer_list<ReferencePickerScreen *>{
             new TNCarBrandSelectOfBrandViewController, new TNCitySelectOfProvinceViewController}) {
        picker->setAttribute(Qt::WA_DontShowOnScreen);
        picker->resize(PhoneScreen::width, PhoneScreen::height);
        picker->loadViewIfNeeded();
        picker->show();
        picker->grab();
        delete picker;
    }
}

} // namespace Pickers
