#include "core/refdata/Pickers.h"

#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCarColorSelectViewController.h"
#include "core/refdata/TNCitySelectOfProvinceViewController.h"
#include "platform/base/ApplicationTeardown.h"
#include "platform/base/PhoneScreen.h"
#include "platform/widgets/IdleWork.h"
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

namespace {

// Each picker that a first open of any picker pays for: the brand and the province pickers.
using PickerMaker = ReferencePickerScreen *(*)();
const PickerMaker warmedPickers[] = {
    []() -> ReferencePickerScreen * { return new TNCarBrandSelectOfBrandViewController; },
    []() -> ReferencePickerScreen * { return new TNCitySelectOfProvinceViewController; },
};

// A picker opened off the screen: made, its rows read and laid out as large as the window.
ReferencePickerScreen *openOffScreen(PickerMaker make)
{
    ReferencePickerScreen *picker = make();
    picker->setAttribute(Qt::WA_DontShowOnScreen);
    picker->resize(PhoneScreen::width, PhoneScreen::height);
    picker->loadViewIfNeeded();
    picker->show();
    return picker;
}

// A picker between the two pieces of its warm-up, deleted with the app-wide objects should the
// app end between them.
class OpenedOffScreen : public QObject
{
public:
    ~OpenedOffScreen() override { delete picker; }

    QPointer<ReferencePickerScreen> picker;
};

} // namespace

void prepareAhead()
{
    // A picker's first open pays for what every picker shares (the table's first cells and their
    // polish, the fonts' glyphs, the reference databases opened), several frames on its own: the
    // brand and the province pickers are opened here once, off the screen, and let go.
    for (const PickerMaker make : warmedPickers) {
        ReferencePickerScreen *picker = openOffScreen(make);
        picker->grab();
        delete picker;
    }
}

void prepareAheadWhenIdle()
{
    // Opening a picker and painting it are each about a frame: a piece each.
    for (const PickerMaker make : warmedPickers) {
        auto *opened = new OpenedOffScreen;
        ApplicationTeardown::own(opened);
        const QPointer<OpenedOffScreen> held(opened);
        IdleWork::whenIdle([held, make] {
            if (held)
                held->picker = openOffScreen(make);
        });
        IdleWork::whenIdle([held] {
            if (held && held->picker)
                held->picker->grab();
            delete held.data();
        });
    }
}

} // namespace Pickers
