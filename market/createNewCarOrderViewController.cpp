/*
 * Runs a new-car order form on top of PurchaseOrderForm, with m_stock deciding its shape.
 * startRequests loads the colours and posts checkCarState for the model. For a brokerage order the
 * reply moves m_stock from Unanswered to Listed or None, while an intention order keeps its state
 * and always shows the model form. The title, card, footer, sections, rows, heights, taps,
 * endpoint and deposit all read m_stock and showsModelForm(). Picking a listed car moves to Chosen
 * and giving it up returns to Listed. Paging goes through m_cursor, and the refresh controls exist
 * only while a brokerage list is Listed.
 */
#include "market/createNewCarOrderViewController.h"

#include "core/lists/ListRowCell.h"
#include "core/lists/ReplyValue.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "core/payment/paymentChannelCell.h"
#include "market/ExistCarDetailCell.h"
#include "market/ExistCarDetailRow.h"
#include "market/PurchaseOrderParameters.h"
#include "market/VMCarListCell.h"
#include "market/VMExistCarDetailCellReoformer.h"
#include "platform/widgets/RefreshControl.h"
#include "ui/RetryStateView.h"
#include "ui/VMControlsFactory.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Sent as pagesize with every checkCarState request: the first load, a refresh and a load-more.
constexpr int pageSize = 20;
// Height of each customer-form row (section 1) in every layout.
constexpr double formRowHeight = 44;
constexpr double channelRowHeight = 60;
// Shown when a request fails outright, or when a refused reply carries no info text of its own.
const QString stockFailedText = u"数据请求失败，请重试"_s;

} // namespace

createNewCarOrderViewController::createNewCarOrderViewController(QWidget *parent)
    : PurchaseOrderForm(PurchaseOrderParameters::customerDefaults(), parent)
{
    // Lets ListRowCell::cellForRow build an ExistCarDetailCell for each stock row the reformer
    // produces.
    ListRowCell::registerKind<ExistCarDetailCell>(tableView(), ExistCarDetailRow::kind());
    // A brokerage form has nothing to show until the stock is known: a failure says so there.
    // Asking again runs the whole first load: the colours may have failed with the stock.
    m_retryView = new RetryStateView(tableView()->viewport());
    connect(m_retryView, &RetryStateView::retryRequested, this, &createNewCarOrderViewController::startRequests);
}

createNewCarOrderViewController::~createNewCarOrderViewController() = default;

// The colours and the stock are requested side by side; the retry view calls this again, so both
// are asked for anew.
void createNewCarOrderViewController::startRequests()
{
    loadColours();
    existCarOfSeriesId(norModelId());
}

void createNewCarOrderViewController::existCarOfSeriesId(const QString &modelId)
{
    // Hidden before every attempt so an earlier failure's message does not stay over the form
    // while the new request runs.
    m_retryView->hide();
    // Both callbacks capture the token, which keeps it alive until one of them runs; each callback
    // ends m_stockBusy first.
    const BusyGuard::Token busy = m_stockBusy.begin(view());
    // The first page is requested through the cursor, but pageArrived records it only when the
    // reply lists cars.
    const PageCursor::Request request = m_cursor.refresh();
    helper()->post(
        ServerAddress::client(u"checkCarState"_s),
        QJsonObject{{u"modelId"_s, modelId}, {u"pageno"_s, request.page}, {u"pagesize"_s, pageSize}},
        [this, busy, request](const QJsonObject &reply) {
            m_stockBusy.end();
            if (!ServerReply::succeeded(reply)) {
                const QString info = ServerReply::info(reply);
                stockFailed(info.isEmpty() ? stockFailedText : info);
                return;
            }
            // Kept for guidPrice (model row and chosen car) and series_level_id (deposit level).
            m_dataDic = ServerReply::dataObject(reply);
            // The model row is dropped so modelRow() rebuilds it with the new guidPrice; the
            // QPointer turns null when the object is deleted.
            delete m_modelRow.data();
            // An intention order never leaves Unanswered, because showsModelForm() is already true
            // for it.
            if (!isPersonalOrder()) {
                m_stockRows = VMExistCarDetailCellReoformer().reformData(reply);
                // No rows means None, which shows the model form with the "no stock, book it" note
                // under the footer button.
                m_stock = m_stockRows.isEmpty() ? Stock::None : Stock::Listed;
                if (m_stock == Stock::Listed)
                    m_cursor.pageArrived(request);
            }
            updateLayout();
        },
        [this, busy](const HttpError &) {
            m_stockBusy.end();
            stockFailed(stockFailedText);
        });
}

// The HUD always appears, but the retry view does not: an intention order or an answered stock
// keeps its form on screen.
void createNewCarOrderViewController::stockFailed(const QString &message)
{
    VMControlsFactory::textOnlyHUD(message);
    // An intention order's form is there already; a brokerage one has nothing else to offer.
    if (!isPersonalOrder() && m_stock == Stock::Unanswered)
        m_retryView->showMessage(message, true);
}

void createNewCarOrderViewController::refreshData()
{
    fetchObjectsOnPage(m_cursor.refresh());
}

void createNewCarOrderViewController::loadMoreData()
{
    fetchObjectsOnPage(m_cursor.loadMore());
}

void createNewCarOrderViewController::fetchObjectsOnPage(const PageCursor::Request &request)
{
    // Ends whichever control started this request; the null check covers controls deleted by
    // setRefreshControls while the request was running.
    const auto ended = [this, request] {
        RefreshControl *control = request.refresh ? m_refreshHeader : m_loadMoreFooter;
        if (control)
            control->endRefreshing();
    };
    helper()->post(
        ServerAddress::client(u"checkCarState"_s),
        QJsonObject{{u"modelId"_s, norModelId()}, {u"pageno"_s, request.page}, {u"pagesize"_s, pageSize}},
        [this, request, ended](const QJsonObject &reply) {
            ended();
            if (!ServerReply::succeeded(reply)) {
                VMControlsFactory::textOnlyHUD(stockFailedText);
                return;
            }
            // A page asked before the latest refresh, or after a car was chosen, belongs to no list shown.
            if (!m_cursor.isCurrent(request) || m_stock != Stock::Listed)
                return;
            // A refresh replaces the list and a load-more appends to it; both are recorded in the
            // cursor before the rows are added.
            if (request.refresh)
                m_stockRows.clear();
            m_cursor.pageArrived(request);
            m_stockRows.append(VMExistCarDetailCellReoformer().reformData(reply));
            // Only the table reloads: the state stays Listed, so the title, card and controls need
            // no change.
            tableView()->reloadData();
        },
        [ended](const HttpError &) {
            ended();
            VMControlsFactory::textOnlyHUD(stockFailedText);
        });
}

void createNewCarOrderViewController::setRefreshControls(bool shown)
{
    // Returns when the controls already match, so repeated updateLayout calls do not rebuild them.
    if (shown == (m_refreshHeader != nullptr))
        return;
    if (!shown) {
        delete m_refreshHeader;
        delete m_loadMoreFooter;
        m_refreshHeader = nullptr;
        m_loadMoreFooter = nullptr;
        // Removing the controls also removes the 10-point bottom inset that was added with them.
        tableView()->setContentInset({});
        return;
    }
    m_refreshHeader = new RefreshControl(tableView(), RefreshControl::Edge::Top, [this] { refreshData(); });
    m_refreshHeader->setAutomaticallyChangeAlpha(true);
    m_loadMoreFooter = new RefreshControl(tableView(), RefreshControl::Edge::Bottom, [this] { loadMoreData(); });
    // The bottom inset gives the list 10 points under its last row, and the footer is told to
    // ignore those 10 points.
    tableView()->setContentInset(QMargins(0, 0, 0, 10));
    m_loadMoreFooter->setIgnoredContentInsetBottom(10);
}

// There are three layouts: the model form with a booking button, a chosen car whose "创建订单" button
// appears only once a channel is chosen, and otherwise (Unanswered or Listed) no card and no
// footer.
void createNewCarOrderViewController::updateLayout()
{
    setTitle(isPersonalOrder() ? u"新车意向订单"_s : u"新车经纪订单"_s);
    if (showsModelForm()) {
        showCard(6, {0, 1}, 150);
        showFooter(u"点击预订"_s, isPersonalOrder() ? QString() : u"该车型暂无现货，需要预订"_s);
    } else if (m_stock == Stock::Chosen) {
        showCard(4, {}, 304);
        if (chosenChannel())
            showFooter(u"创建订单"_s);
        else
            removeFooter();
    } else {
        removeCard();
        removeFooter();
    }
    setRefreshControls(!isPersonalOrder() && m_stock == Stock::Listed);
    tableView()->reloadData();
}

QString createNewCarOrderViewController::sectionTitle(int section) const
{
    // Any section past the third gets an empty title, from QStringList::value.
    static const QStringList titles{u"意向车辆"_s, u"完善信息"_s, u"付订金方式"_s};
    return titles.value(section);
}

// The default case is Unanswered for a brokerage order: no sections, so only the retry view or the
// busy state shows.
int createNewCarOrderViewController::numberOfSectionsInTableView(TableView *)
{
    if (showsModelForm())
        return 2;
    switch (m_stock) {
    case Stock::Listed:
        return 1;
    case Stock::Chosen:
        return 3;
    default:
        return 0;
    }
}

// Example: the model form has 1 model row and 6 form rows; a chosen car has 1 car row, 4 customer
// rows and one row per payment channel.
int createNewCarOrderViewController::numberOfRowsInSection(TableView *, int section)
{
    if (showsModelForm())
        return section == 0 ? 1 : 6;
    if (m_stock == Stock::Listed)
        return int(m_stockRows.size());
    if (m_stock == Stock::Chosen) {
        static constexpr std::array<int, 2> fixedRows{1, 4};
        return section < 2 ? fixedRows.at(std::size_t(section)) : int(paymentArray().size());
    }
    return 0;
}

QWidget *createNewCarOrderViewController::modelRow()
{
    // Built lazily from the names and guidPrice, owned by this screen, and hidden until the table
    // places it.
    if (!m_modelRow) {
        m_modelRow = VMCarListCell::cellWithBrandName(m_norBrandName, m_norSeriesName, m_norModelName,
                                                      m_dataDic.value(u"guidPrice"_s));
        m_modelRow->setParent(this);
        m_modelRow->hide();
    }
    return m_modelRow;
}

// Example: in the model form row 0 is BodyColour; for a chosen car row 0 maps to index 2, Name, so
// the colour rows are skipped. Any index outside 0–5 returns nullptr.
QWidget *createNewCarOrderViewController::customerCell(int row)
{
    static const std::array<std::pair<FormRow, QString>, 6> rows{
        std::pair{FormRow::BodyColour, u"外观颜色"_s}, std::pair{FormRow::InteriorColour, u"内饰颜色"_s},
        std::pair{FormRow::Name, u"购车客户"_s},       std::pair{FormRow::Sex, u"性别"_s},
        std::pair{FormRow::Phone, u"联系电话"_s},      std::pair{FormRow::Price, u"期望价格"_s}};
    // The chosen car's form starts at the customer's name.
    const int index = showsModelForm() ? row : row + 2;
    if (index < 0 || index >= int(rows.size()))
        return nullptr;
    const auto &[formRow, title] = rows.at(std::size_t(index));
    return formCell(formRow, title);
}

QWidget *createNewCarOrderViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath)
{
    // The stock list is the only layout whose cells come from ListRowCell; the row is
    // bounds-checked first.
    if (m_stock == Stock::Listed && !showsModelForm()) {
        if (indexPath.row < 0 || indexPath.row >= m_stockRows.size())
            return nullptr;
        return ListRowCell::cellForRow(table, *m_stockRows.at(indexPath.row));
    }
    switch (indexPath.section) {
    case 0:
        return showsModelForm() ? modelRow() : m_chosenCar.data();
    case 1:
        return customerCell(indexPath.row);
    default:
        // QList::value gives nullptr for a row beyond the channel list.
        return paymentArray().value(indexPath.row);
    }
}

double createNewCarOrderViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (m_stock == Stock::Listed && !showsModelForm())
        return ExistCarDetailRow::rowHeight;
    switch (indexPath.section) {
    case 0:
        return showsModelForm() ? VMCarListCell::listRowHeight : VMCarListCell::stockCarRowHeight;
    case 1:
        return formRowHeight;
    default:
        return channelRowHeight;
    }
}

// In the model form only the two colour rows react, since the other rows take their input in
// place. A listed row chooses that car, the chosen car's own row gives it up, and section 2 picks
// a channel.
void createNewCarOrderViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (showsModelForm()) {
        if (indexPath.section == 1 && indexPath.row == 0)
            pickColour(FormRow::BodyColour);
        else if (indexPath.section == 1 && indexPath.row == 1)
            pickColour(FormRow::InteriorColour);
        return;
    }
    if (m_stock == Stock::Listed)
        chooseStockCar(indexPath.row);
    else if (m_stock == Stock::Chosen && indexPath.section == 0)
        giveUpStockCar();
    else if (m_stock == Stock::Chosen && indexPath.section == 2)
        paymentRowTapped(indexPath.row);
}

void createNewCarOrderViewController::chooseStockCar(int row)
{
    if (row < 0 || row >= m_stockRows.size())
        return;
    // Every row in m_stockRows comes from VMExistCarDetailCellReoformer, so it is taken as an
    // ExistCarDetailRow.
    const auto &car = static_cast<const ExistCarDetailRow &>(*m_stockRows.at(row));
    m_chosenCar = VMCarListCell::managerOrderExistNewCarCellWithBrandName(
        m_norBrandName, m_norSeriesName, m_norModelName, m_dataDic.value(u"guidPrice"_s), car.carId, car.commission,
        car.carColorId, car.carColorname, car.merchantName, car.minPrice);
    m_chosenCar->setParent(this);
    m_chosenCar->hide();
    // The state changes before updateLayout, which reads it for the title, card, footer, sections
    // and refresh controls.
    m_stock = Stock::Chosen;
    resetChannels();
    updateLayout();
}

void createNewCarOrderViewController::giveUpStockCar()
{
    // The listed rows are kept, so going back shows the same list without a new request.
    delete m_chosenCar.data();
    forgetUnpaidOrder();
    resetChannels();
    m_stock = Stock::Listed;
    updateLayout();
}

// An intention order always uses the personal endpoint; a brokerage order uses one for a chosen
// car and another for booking the model.
QString createNewCarOrderViewController::orderEndpoint() const
{
    if (isPersonalOrder())
        return u"createPersonalNewBuyCarn"_s;
    return m_stock == Stock::Chosen ? u"createNewBuyCary"_s : u"createNewBuyCarn"_s;
}

// Any carId already in paraDic is dropped, and only a deposit-bearing order, that is a chosen car,
// sends one back.
QJsonObject createNewCarOrderViewController::orderParameters() const
{
    QJsonObject parameters = paraDic();
    parameters.remove(u"carId"_s);
    if (offersDeposit())
        parameters.insert(u"carId"_s, m_chosenCar->carId());
    return parameters;
}

bool createNewCarOrderViewController::offersDeposit() const
{
    // Checks the QPointer too, so a deleted chosen car means no deposit.
    return !isPersonalOrder() && m_stock == Stock::Chosen && m_chosenCar;
}

qint64 createNewCarOrderViewController::depositLevel() const
{
    // 0 when series_level_id is missing or ReplyValue::integer yields no value.
    return ReplyValue::integer(m_dataDic.value(u"series_level_id"_s)).value_or(0);
}

QString createNewCarOrderViewController::depositProductName() const
{
    return u"新车经纪订单订金"_s;
}
