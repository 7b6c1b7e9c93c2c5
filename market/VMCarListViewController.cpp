#include "market/VMCarListViewController.h"

#include "core/lists/PagedListView.h"
#include "core/net/ServerAddress.h"
#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCarModelModel.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "market/VMCarListCell.h"
#include "market/VMCarListReformer.h"
#include "market/VMCarListRoutes.h"
#include "market/VMCarListRow.h"
#include "market/carListAdvancedScreeningViewController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/RefreshControl.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/RJDropDownMenu.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UINavigationController+popToSpecificController.h"
#include "ui/VMControlsFactory.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString allBrandsTitle = u"全部品牌"_s;
const QString advancedFilterTitle = u"高级筛选"_s;
constexpr int barHeight = 32;
constexpr int footerInset = 30;
// VMCarDetailDisplayTypeChooseCar of the car detail: offer the car for a used-car order.
constexpr int chooseCarDisplayType = 1;

} // namespace

VMCarListViewController::VMCarListViewController(QWidget *parent)
    : PagedListScreen(parent)
{
    setStyleSheet(u"VMCarListViewController { background: %1; }"_s.arg(UIColor::css(UIColor::backgroundColor())));

    // The scene: the bar on top, the list, and the dreamed-model button under it.
    m_dropDownMenu = new RJDropDownMenu(this);
    m_dropDownMenu->setFixedHeight(barHeight);
    m_dreamedCarModelButton = VMControlsFactory::confirmButtonWithTitle(u"找不到心仪车型？委托经纪人找车"_s);
    m_dreamedCarModelButton->setParent(this);
    m_dreamedCarModelButton->setFont(ViewStyle::systemFont(16));
    m_dreamedCarModelButton->setFixedHeight(44);
    connect(m_dreamedCarModelButton, &QPushButton::clicked, this, &VMCarListViewController::chooseCarModel);
    contentLayout()->insertWidget(0, m_dropDownMenu);
    contentLayout()->addWidget(m_dreamedCarModelButton);

    PagedListView *list = pagedList();
    list->setRequest(ServerAddress::client(u"carList"_s), [this](qint64 page) {
        m_paraDic.setPage(page);
        return m_paraDic.paraDic();
    });
    list->setReformer(std::make_unique<VMCarListReformer>());
    ListRowCell::registerKind<VMCarListCell>(tableView(), VMCarListRow::kind());
    list->setWillDisplayCell([this](QWidget *cell, const ListRow &) {
        // Purpose mode offers each car for a brokerage order with its commission.
        if (m_hasPurposeCarModelEntrance)
            static_cast<VMCarListCell *>(cell)->commissionLabel()->show();
    });
}

VMCarListViewController::~VMCarListViewController() = default;

void VMCarListViewController::viewDidLoad()
{
    setTitle(u"车辆列表"_s);
    auto *blankHeader = new QWidget;
    blankHeader->resize(Window::Width, 10);
    tableView()->setTableHeaderView(blankHeader);
    tableView()->setSeparatorsVisible(false);
    addHeadAndFooterRefreshToTableview();
    m_dropDownMenu->setDidChangeSelectedSubMenus([this](const QString &choice) { sortChosen(choice); });
    m_dropDownMenu->setSelctedNoSubMenuTitle([this](const QString &title) { titleTapped(title); });
    PagedListScreen::viewDidLoad();
}

void VMCarListViewController::addHeadAndFooterRefreshToTableview()
{
    refreshHeader()->setAutomaticallyChangeAlpha(true);
    QMargins inset = tableView()->contentInset();
    inset.setBottom(footerInset);
    tableView()->setContentInset(inset);
    loadMoreFooter()->setIgnoredContentInsetBottom(footerInset);
}

void VMCarListViewController::setHasPurposeCarModelEntrance(bool hasPurposeCarModelEntrance)
{
    m_hasPurposeCarModelEntrance = hasPurposeCarModelEntrance;
    if (!hasPurposeCarModelEntrance)
        return;
    m_paraDic.setPurposeMode();
    // Before the view is loaded the first refresh is still to come.
    if (isViewLoaded())
        refreshData();
}

void VMCarListViewController::refreshData()
{
    // A change made while a refresh runs is asked for again once that refresh is done,
    // so the rows always end up matching the bar and the filter.
    pagedList()->refresh();
}

void VMCarListViewController::loadMoreData()
{
    pagedList()->loadMore();
}

void VMCarListViewController::didSelectRow(const ListRow &row, int index)
{
    const auto *car = dynamic_cast<const VMCarListRow *>(&row);
    const VMCarListRoutes::CarDetailFactory detail = VMCarListRoutes::carDetailFactory();
    if (!car || !detail || !navigationController())
        return;
    Screen *screen = nullptr;
    if (m_hasPurposeCarModelEntrance) {
        // The detail gets a copy of the row as shown, its photo included.
        auto *shown = qobject_cast<VMCarListCell *>(tableView()->cellForRowAtIndexPath({0, index}));
        std::unique_ptr<VMCarListCell> made(shown ? nullptr : VMCarListCell::cellWithRow(*car));
        screen = detail(car->carId, std::unique_ptr<VMCarListCell>((shown ? shown : made.get())->copy()),
                        chooseCarDisplayType);
    } else {
        screen = detail(car->carId, nullptr, 0);
    }
    if (screen)
        navigationController()->pushViewController(screen, true);
}

void VMCarListViewController::sortChosen(const QString &choice)
{
    m_paraDic.chooseSort(choice);
    refreshData();
}

void VMCarListViewController::titleTapped(const QString &title)
{
    if (title == advancedFilterTitle)
        openAdvancedFilter();
    else
        chooseBrand();
}

void VMCarListViewController::chooseBrand()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *picker = new TNCarBrandSelectOfBrandViewController;
    picker->setSourceType(TNSourceTypeNormal);
    picker->setSelectLever(TNSelectLeverFirst);
    picker->setAllowUnlimited(true);
    picker->setCompleteBlock([self = QPointer<VMCarListViewController>(this)](
                                 const std::shared_ptr<TNCarBrandModel> &brand, const std::shared_ptr<TNCarSeriesModel> &,
                                 const std::shared_ptr<TNCarModelModel> &) {
        if (!self)
            return;
        self->m_dropDownMenu->setTitleTextFrom(allBrandsTitle, brand ? brand->name : allBrandsTitle);
        self->m_paraDic.setBrandId(brand ? brand->code : QString());
        popToSpecificController(self->navigationController(), self);
        self->refreshData();
    });
    navigation->pushViewController(picker, true);
}

void VMCarListViewController::openAdvancedFilter()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *filter = new carListAdvancedScreeningViewController;
    filter->setFilterResultBlock([self = QPointer<VMCarListViewController>(this)](const QJsonObject &rules) {
        if (!self)
            return;
        self->m_paraDic.applyFilterRules(rules, self->m_hasPurposeCarModelEntrance);
        // The filter is still on top: the refresh starts once the list shows again.
        self->refreshData();
    });
    navigation->pushViewController(filter, true);
}

void VMCarListViewController::chooseCarModel()
{
    if (m_hasPurposeCarModelEntrance) {
        chooseModelForUsedCarOrder();
        return;
    }
    const VMCarListRoutes::WantedCarTypeFactory entry = VMCarListRoutes::wantedCarTypeFactory();
    Screen *screen = entry ? entry() : nullptr;
    if (screen && navigationController())
        navigationController()->pushViewController(screen, true);
    else
        delete screen;
}

void VMCarListViewController::chooseModelForUsedCarOrder()
{
    // Without the order form the pickers would lead nowhere.
    NavigationController *navigation = navigationController();
    if (!navigation || !VMCarListRoutes::usedCarOrderFactory())
        return;
    auto *picker = new TNCarBrandSelectOfBrandViewController;
    picker->setSourceType(TNSourceTypeNormal);
    picker->setCompleteBlock([navigation = QPointer<NavigationController>(navigation)](
                                 const std::shared_ptr<TNCarBrandModel> &brand,
                                 const std::shared_ptr<TNCarSeriesModel> &series,
                                 const std::shared_ptr<TNCarModelModel> &model) {
        const VMCarListRoutes::UsedCarOrderFactory order = VMCarListRoutes::usedCarOrderFactory();
        if (!navigation || !order || !brand || !series || !model)
            return;
        std::unique_ptr<VMCarListCell> intention(
            VMCarListCell::cellWithBrandName(brand->name, series->name, model->name));
        // Over the pickers, which stay beneath it.
        if (Screen *form = order(std::move(intention), brand->code, series->code, model->code, false))
            navigation->pushViewController(form, true);
    });
    navigation->pushViewController(picker, true);
}
