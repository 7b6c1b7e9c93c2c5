#include "market/VMCarListViewController.h"

#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/Pickers.h"
#include "core/refdata/TNCarModelModel.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "market/CarListEntries.h"
#include "market/VMCarDetailViewController.h"
#include "market/VMCarListCell.h"
#include "market/VMCarListReformer.h"
#include "market/carListAdvancedScreeningViewController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/RefreshControl.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/RJDropDownMenu.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString allBrandsTitle = u"全部品牌"_s;
const QString advancedFilterTitle = u"高级筛选"_s;
const QString failureMessage = u"数据请求失败，请重试"_s;
constexpr int barHeight = 32;
constexpr int footerInset = 30;

} // namespace

VMCarListViewController::VMCarListViewController(QWidget *parent)
    : Screen(parent)
{
    setStyleSheet(u"VMCarListViewController { background: %1; }"_s.arg(UIColor::css(UIColor::backgroundColor())));

    // The scene: the bar on top, the list, and the dreamed-model button under it.
    m_dropDownMenu = new RJDropDownMenu(this);
    m_dropDownMenu->setFixedHeight(barHeight);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_dreamedCarModelButton = VMControlsFactory::confirmButtonWithTitle(u"找不到心仪车型？委托经纪人找车"_s);
    m_dreamedCarModelButton->setParent(this);
    m_dreamedCarModelButton->setFont(ViewStyle::systemFont(16));
    m_dreamedCarModelButton->setFixedHeight(44);
    connect(m_dreamedCarModelButton, &QPushButton::clicked, this, &VMCarListViewController::chooseCarModel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_dropDownMenu);
    layout->addWidget(m_tableView, 1);
    layout->addWidget(m_dreamedCarModelButton);
}

VMCarListViewController::~VMCarListViewController()
{
    // The table outlives this part of the object; it must not call back into it.
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void VMCarListViewController::viewDidLoad()
{
    setTitle(u"车辆列表"_s);
    auto *blankHeader = new QWidget;
    blankHeader->resize(Window::Width, 10);
    m_tableView->setTableHeaderView(blankHeader);
    m_tableView->setSeparatorsVisible(false);
    addHeadAndFooterRefreshToTableview(m_tableView);
    m_dropDownMenu->setDidChangeSelectedSubMenus([this](const QString &choice) { sortChosen(choice); });
    m_dropDownMenu->setSelctedNoSubMenuTitle([this](const QString &title) { titleTapped(title); });
    beginRefreshing();
}

void VMCarListViewController::addHeadAndFooterRefreshToTableview(TableView *tableView)
{
    m_refreshHeader = new RefreshControl(tableView, RefreshControl::Edge::Top, [this] { refreshData(); });
    m_refreshHeader->setAutomaticallyChangeAlpha(true);
    m_loadMoreFooter = new RefreshControl(tableView, RefreshControl::Edge::Bottom, [this] { loadMoreData(); });
    QMargins inset = tableView->contentInset();
    inset.setBottom(footerInset);
    tableView->setContentInset(inset);
    m_loadMoreFooter->setIgnoredContentInsetBottom(footerInset);
}

void VMCarListViewController::setHasPurposeCarModelEntrance(bool hasPurposeCarModelEntrance)
{
    m_hasPurposeCarModelEntrance = hasPurposeCarModelEntrance;
    if (!hasPurposeCarModelEntrance)
        return;
    m_paraDic.setPurposeMode();
    // Before the view is loaded there is no header yet: loading starts the first refresh.
    if (m_refreshHeader)
        beginRefreshing();
}

void VMCarListViewController::beginRefreshing()
{
    // A change made while a refresh runs is asked for again once that refresh is done,
    // so the rows always end up matching the bar and the filter.
    if (m_refreshHeader->isRefreshing())
        m_refreshAgain = true;
    else
        m_refreshHeader->beginRefreshing();
}

RJBaseHttpRequestHelper *VMCarListViewController::helper()
{
    if (!m_helper)
        m_helper = new RJBaseHttpRequestHelper(this);
    return m_helper;
}

void VMCarListViewController::refreshData()
{
    fetchObjectsOnPage(1, true);
}

void VMCarListViewController::loadMoreData()
{
    fetchObjectsOnPage(m_currentPage, false);
}

void VMCarListViewController::fetchObjectsOnPage(qint64 page, bool refresh)
{
    m_paraDic.setPage(page);
    if (refresh)
        ++m_refreshCount;
    const quint64 refreshCount = m_refreshCount;
    helper()->post(
        ServerAddress::client(u"carList"_s), m_paraDic.paraDic(),
        [this, refresh, refreshCount](const QJsonObject &reply) {
            if (!ServerReply::succeeded(reply))
                pageFailed(refresh);
            // A page asked for before the latest refresh belongs to the rows that refresh replaced.
            else if (!refresh && refreshCount != m_refreshCount)
                endRefreshing(refresh);
            else
                pageArrived(reply, refresh);
        },
        [this, refresh](const HttpError &) { pageFailed(refresh); });
}

void VMCarListViewController::pageArrived(const QJsonObject &reply, bool refresh)
{
    if (refresh) {
        // The table lets the old rows go on the reload below.
        m_cellsArray.clear();
        m_currentPage = 2;
    } else {
        ++m_currentPage;
    }
    m_cellsArray.append(VMCarListReformer().carCells(reply));
    endRefreshing(refresh);
    m_tableView->reloadData();
}

void VMCarListViewController::pageFailed(bool refresh)
{
    endRefreshing(refresh);
    VMControlsFactory::textOnlyHUD(failureMessage);
}

void VMCarListViewController::endRefreshing(bool refresh)
{
    if (!refresh) {
        m_loadMoreFooter->endRefreshing();
        return;
    }
    m_refreshHeader->endRefreshing();
    if (m_refreshAgain) {
        m_refreshAgain = false;
        m_refreshHeader->beginRefreshing();
    }
}

int VMCarListViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_cellsArray.size());
}

QWidget *VMCarListViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    VMCarListCell *cell = m_cellsArray.value(indexPath.row);
    if (cell && m_hasPurposeCarModelEntrance)
        cell->commissionLabel()->show();
    return cell;
}

double VMCarListViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const VMCarListCell *cell = m_cellsArray.value(indexPath.row);
    return cell ? cell->cellHeight() : 0;
}

void VMCarListViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const VMCarListCell *cell = m_cellsArray.value(indexPath.row);
    if (!cell)
        return;
    auto *detail = new VMCarDetailViewController;
    detail->setCarId(cell->carId());
    // In purpose mode the detail offers the car, with a copy of its row, for a used-car order.
    if (m_hasPurposeCarModelEntrance) {
        detail->setCarListCell(std::unique_ptr<VMCarListCell>(cell->copy()));
        detail->setDisplayDetailType(VMCarDetailDisplayTypeChooseCar);
    }
    pushOrDiscard(detail);
}

void VMCarListViewController::sortChosen(const QString &choice)
{
    m_paraDic.chooseSort(choice);
    beginRefreshing();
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
    Pickers::BrandOptions options;
    options.selectLever = TNSelectLeverFirst;
    options.allowUnlimited = true;
    Pickers::pickBrand(this, options, [this](const Pickers::BrandChoice &choice) {
        m_dropDownMenu->setTitleTextFrom(allBrandsTitle, choice.brand ? choice.brand->name : allBrandsTitle);
        m_paraDic.setBrandId(choice.brand ? choice.brand->code : QString());
        beginRefreshing();
    });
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
        self->beginRefreshing();
    });
    navigation->pushViewController(filter, true);
}

void VMCarListViewController::chooseCarModel()
{
    if (m_hasPurposeCarModelEntrance) {
        chooseModelForUsedCarOrder();
        return;
    }
    CarListEntries::wantedCarType().open(this);
}

void VMCarListViewController::chooseModelForUsedCarOrder()
{
    // Without the order form the pickers would lead nowhere.
    if (!CarListEntries::usedCarOrder().isSet())
        return;
    Pickers::BrandOptions options;
    // The form goes over the pickers, which stay beneath it.
    options.popBack = false;
    Pickers::pickBrand(this, options, [this](const Pickers::BrandChoice &choice) {
        NavigationController *navigation = navigationController();
        if (!navigation || !choice.brand || !choice.series || !choice.model)
            return;
        const std::unique_ptr<VMCarListCell> intention(
            VMCarListCell::cellWithBrandName(choice.brand->name, choice.series->name, choice.model->name));
        if (Screen *form = CarListEntries::usedCarOrder().make(
                {intention.get(), choice.brand->code, choice.series->code, choice.model->code, false}))
            navigation->pushViewController(form, true);
    });
}
