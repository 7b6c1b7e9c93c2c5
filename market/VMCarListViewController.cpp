/*
 * Sets up the car list screen: a drop-down bar above the paged list and the dreamed-model button
 * below it. The list fetches `carList` pages, takes their parameters from m_paraDic, and has
 * VMCarListReformer turn each reply into rows. Every sort choice, brand pick or filter result
 * first updates m_paraDic and then refreshes the list. Purpose mode, set through
 * setHasPurposeCarModelEntrance, changes the request parameters and shows each cell's commission.
 * It also hands the detail a copy of the chosen cell and sends the dreamed-model button to the
 * used-car order form instead of the user's intention order.
 */
#include "market/VMCarListViewController.h"

#include "core/lists/PagedListView.h"
#include "core/net/ServerAddress.h"
#include "core/refdata/Pickers.h"
#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarModelModel.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "market/CarListEntries.h"
#include "market/VMCarDetailViewController.h"
#include "market/VMCarListCell.h"
#include "market/VMCarListReformer.h"
#include "market/VMCarListRow.h"
#include "market/carListAdvancedScreeningViewController.h"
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

// Passed to the bar as the title to replace, and shown again when the brand picker returns no
// brand.
const QString allBrandsTitle = u"全部品牌"_s;
// titleTapped compares the tapped bar title with this text. Any other title opens the brand
// picker, so it must match the bar's title exactly.
const QString advancedFilterTitle = u"高级筛选"_s;
constexpr int barHeight = 32;
// The same bottom inset is added to the table and handed to the load-more footer as the inset it
// ignores.
constexpr int footerInset = 30;

} // namespace

VMCarListViewController::VMCarListViewController(QWidget *parent)
    : PagedListScreen(parent)
{
    ViewStyle::setBackgroundColor(this, UIColor::backgroundColor());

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
    // The lambda stores the requested page in m_paraDic before returning the parameters. Each page
    // load therefore carries the current sort, brand and filter.
    list->setRequest(ServerAddress::client(u"carList"_s), [this](qint64 page) {
        m_paraDic.setPage(page);
        return m_paraDic.paraDic();
    });
    list->setReformer(std::make_unique<VMCarListReformer>());
    // Registered under the same kind string that every VMCarListRow reports, so the reformer's
    // rows find this cell.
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
    // An empty header 10 points high puts a gap above the first row.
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
    // Switching purpose mode off only clears the flag. Nothing here undoes setPurposeMode on the
    // parameters.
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
    // A row that is not a car row opens nothing.
    const auto *car = dynamic_cast<const VMCarListRow *>(&row);
    if (!car)
        return;
    auto *detail = new VMCarDetailViewController;
    detail->setCarId(car->carId);
    // In purpose mode the detail offers the car, with a copy of its row as shown (photo included),
    // for a used-car order.
    if (m_hasPurposeCarModelEntrance) {
        // Only section 0 is looked up. When the row's cell is on screen it is copied, so the copy
        // keeps its loaded photo.
        auto *shown = qobject_cast<VMCarListCell *>(tableView()->cellForRowAtIndexPath({0, index}));
        // A cell is built from the row only when none is on screen. This temporary is freed when
        // the block ends, after it has been copied.
        std::unique_ptr<VMCarListCell> made(shown ? nullptr : VMCarListCell::cellWithRow(*car));
        // The detail owns the copy. The on-screen cell stays in the table.
        detail->setCarListCell(std::unique_ptr<VMCarListCell>((shown ? shown : made.get())->copy()));
        detail->setDisplayDetailType(VMCarDetailDisplayTypeChooseCar);
    }
    pushOrDiscard(detail);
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
    Pickers::BrandOptions options;
    // Only a brand is picked here. The unlimited choice returns no brand, which puts back the
    // all-brands title and clears the brand id.
    options.selectLever = TNSelectLeverFirst;
    options.allowUnlimited = true;
    Pickers::pickBrand(this, options, [this](const Pickers::BrandChoice &choice) {
        m_dropDownMenu->setTitleTextFrom(allBrandsTitle, choice.brand ? choice.brand->name : allBrandsTitle);
        m_paraDic.setBrandId(choice.brand ? choice.brand->code : QString());
        refreshData();
    });
}

void VMCarListViewController::openAdvancedFilter()
{
    auto *filter = new carListAdvancedScreeningViewController;
    // The callback holds only a guarded pointer, so a result that arrives after this screen is
    // destroyed is dropped.
    filter->setFilterResultBlock([self = QPointer<VMCarListViewController>(this)](const QJsonObject &rules) {
        if (!self)
            return;
        // The purpose flag goes along so the rules are applied to match the current mode.
        self->m_paraDic.applyFilterRules(rules, self->m_hasPurposeCarModelEntrance);
        // The filter is still on top: the refresh starts once the list shows again.
        self->refreshData();
    });
    pushOrDiscard(filter);
}

void VMCarListViewController::chooseCarModel()
{
    if (m_hasPurposeCarModelEntrance) {
        chooseModelForUsedCarOrder();
        return;
    }
    // Outside purpose mode, the button opens the user's own intention-order entry through
    // CarListEntries.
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
        // Only a full brand, series and model choice makes an intention row. A partial choice does
        // nothing.
        if (!choice.brand || !choice.series || !choice.model)
            return;
        // The intention cell lives only until this callback returns, whether or not a form was
        // made.
        const std::unique_ptr<VMCarListCell> intention(
            VMCarListCell::cellWithBrandName(choice.brand->name, choice.series->name, choice.model->name));
        // The false argument is isPersonalOrder. When no form is returned, nothing is pushed.
        if (Screen *form = CarListEntries::usedCarOrder().make(
                {intention.get(), choice.brand->code, choice.series->code, choice.model->code, false}))
            pushOrDiscard(form);
    });
}
