/*
 * Shows one published car in the sell form, read-only, and offers taking the car off sale or
 * choosing a dealer's quote. viewDidLoad sets up the table's header, backgrounds and button
 * footer, makes this object the data source and delegate, and then calls fetchData. fetchData
 * posts `myCarInfo` with m_carId, so the car id must be set before the screen loads. showCar fills
 * SellCarFormRows and rebuilds the photo cell. Every table callback passes through to
 * SellCarFormRows, except that the photo section gets m_photoCell. deleteCar and choosePrice each
 * send the same car id.
 */
#include "selling/VMUploadCarController.h"

#include "core/lists/QuoteRow.h"
#include "core/lists/userOperationBaseViewController.h"
#include "core/login/Config.h"
#include "core/login/LoginGate.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "selling/PublishedCarInfo.h"
#include "selling/SellCarFormRows.h"
#include "ui/CICarImagesCell.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"
#include "ui/VMTouchTableView.h"
#include "ui/carConfigretionSpotCell.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The buttons sit at y 20 and are 48 tall, which leaves 32 below them in the 100-high footer.
constexpr int footerHeight = 100;
constexpr int buttonHeight = 48;

} // namespace

VMUploadCarController::VMUploadCarController(QWidget *parent)
    : Screen(parent)
{
    m_tableView = new VMTouchTableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(u"uploadCarTable"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    m_rows = new SellCarFormRows(this);
    m_rows->setReadOnly(true);
    // Nothing typed here is kept or sent, so the description is locked like the rest.
    m_rows->carDescriptionTextView()->setReadOnly(true);
    // An empty photo cell lets the photo section return a widget before the car arrives; as a
    // child of the screen it is deleted with it.
    m_photoCell = CICarImagesCell::cellWithTableView(m_tableView, {}, {});
    m_photoCell->setParent(this);
    m_photoCell->hide();
}

VMUploadCarController::~VMUploadCarController() = default;

double VMUploadCarController::photoRowHeight()
{
    // For example, if Window::Width were 375, the height would be 0.75 × 359 = 269.25.
    return 0.75 * (Window::Width - 16);
}

void VMUploadCarController::viewDidLoad()
{
    // Tapping the table ends any editing in the form.
    m_tableView->setTouchesEndedBlock([this] { m_rows->endEditing(); });
    m_tableView->setSeparatorsVisible(false);
    ViewStyle::setBackgroundColor(m_tableView->viewport(), UIColor::backgroundColor());
    m_tableView->setTableHeaderView(SellCarFormRows::tableHeaderView());
    m_rows->addBackGroundViews(m_tableView, VMControlsFactory::backGroundViewWithHeight(photoRowHeight()),
                               photoRowHeight());
    m_tableView->setTableFooterView(footerView());
    // The data source is set only after the header, backgrounds and footer are in place; the reply
    // reloads the table again.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
    fetchData();
}

QWidget *VMUploadCarController::footerView()
{
    auto *footer = new QWidget;
    footer->resize(Window::Width, footerHeight);
    // Each button is (Width − 100) / 2 wide; with the left one at 20 and the right one ending at
    // Width − 20, a 60-wide gap lies between them.
    constexpr int width = (Window::Width - 100) / 2;
    const auto button = [footer](const QString &name, const QString &title, int x) {
        QPushButton *made = VMControlsFactory::confirmButtonWithTitle(title);
        made->setObjectName(name);
        made->setFocusPolicy(Qt::NoFocus);
        made->setParent(footer);
        made->setGeometry(x, 20, width, buttonHeight);
        return made;
    };
    m_downButton = button(u"downButton"_s, u"下架车辆"_s, 20);
    m_quoteButton = button(u"quoteButton"_s, u"选择报价"_s, Window::Width - 20 - width);
    connect(m_downButton, &QPushButton::clicked, this, &VMUploadCarController::deleteCar);
    connect(m_quoteButton, &QPushButton::clicked, this, &VMUploadCarController::choosePrice);
    return footer;
}

void VMUploadCarController::fetchData()
{
    // The busy state covers the view until either callback calls end.
    const BusyGuard::Token busy = m_loadBusy.begin(view());
    // An unset car id is sent as an empty `id`.
    helper()->post(
        ServerAddress::client(u"myCarInfo"_s), QJsonObject{{u"id"_s, m_carId}},
        [this, busy](const QJsonObject &reply) {
            m_loadBusy.end();
            // A refusal leaves the form empty without a word; the buttons still work.
            if (ServerReply::succeeded(reply))
                showCar(PublishedCarInfo::fromData(ServerReply::dataObject(reply)));
        },
        [this, busy](const HttpError &) {
            m_loadBusy.end();
            // Only a network failure shows a message; a refusal shows none.
            VMControlsFactory::textOnlyHUD(u"未请求到数据，请稍候再试"_s);
        });
}

void VMUploadCarController::showCar(const PublishedCarInfo &car)
{
    // The URL lists are kept so the photo cell can be rebuilt from them.
    m_carThumbPicUrlArray = car.thumbnailUrls;
    m_carPicUrlArray = car.imageUrls;
    m_rows->vinCodeField()->setText(car.vinNum);
    m_rows->brandLable()->setText(car.modelName);
    m_rows->cardDateLabel()->setText(car.licenceTime);
    m_rows->cityLocationLabel()->setText(car.cityName);
    m_rows->carMileageField()->setText(car.drivingRange);
    m_rows->ownedTimesField()->setText(car.transferTime);
    m_rows->carColorLabel()->setText(car.carColorName);
    m_rows->expectPriceField()->setText(car.price);
    m_rows->spotCell()->setSpotConfigArray(car.configureFlags);
    m_rows->ownerNameField()->setText(car.name);
    m_rows->ownerSexSeg()->setSelectedSegmentIndex(car.sexIndex);
    m_rows->ownerContactNumberField()->setText(car.phone);
    m_rows->carDescriptionTextView()->setPlainText(car.carContect);

    // The photo row is made again over the car's photos.
    CICarImagesCell *old = m_photoCell;
    // The new cell is made while the old one still exists.
    m_photoCell = CICarImagesCell::cellWithTableView(m_tableView, m_carThumbPicUrlArray, m_carPicUrlArray);
    m_photoCell->setParent(this);
    m_photoCell->hide();
    m_tableView->reloadData();
    // The old cell is deleted only after reloadData has switched the table to the new cell.
    delete old;
}

void VMUploadCarController::deleteCar()
{
    // Taps made while a take-down request is outstanding are ignored.
    if (m_downBusy.isBusy())
        return;
    const QString userNo = Config::getUserNo();
    const QString pinCode = Config::getUserPinCode();
    // Without the login's number and code the server cannot check who asks: log in first.
    if (userNo.isEmpty() || pinCode.isEmpty()) {
        LoginGate::logIn(this);
        return;
    }
    // The down button is handed to the guard together with the view.
    const BusyGuard::Token busy = m_downBusy.begin(view(), {m_downButton});
    helper()->post(
        ServerAddress::client(u"downCar"_s),
        QJsonObject{{u"mobileNo"_s, userNo}, {u"pw"_s, pinCode}, {u"carId"_s, m_carId}},
        [this, busy](const QJsonObject &reply) { tookDown(ServerReply::succeeded(reply)); },
        [this, busy](const HttpError &) { tookDown(false); });
}

// Both callbacks of deleteCar end here, and an HTTP error counts as a failure.
void VMUploadCarController::tookDown(bool succeeded)
{
    m_downBusy.end();
    if (!succeeded) {
        VMControlsFactory::textOnlyHUD(u"下架车辆失败，请稍后再试"_s);
        return;
    }
    VMControlsFactory::textOnlyHUD(u"下架车辆成功！"_s);
    // The list the car was opened from must not keep offering it.
    userOperationBaseViewController::listsBeneathChanged(this);
    // The screen is popped only when it sits in a navigation controller; otherwise it stays open
    // after the success message.
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void VMUploadCarController::choosePrice()
{
    // The list is named by its reformer's class name, and its parameters carry the car's `id`.
    auto *quotes = new userOperationBaseViewController(u"报价列表"_s, {ServerAddress::client(u"quoteList"_s)},
                                                       {u"VMQuotePriceCellReformer"_s},
                                                       std::make_shared<QJsonObject>(QJsonObject{{u"id"_s, m_carId}}));
    // Each quote row gives its own height.
    quotes->setHeightOfCellBlock([](const ListRow &row, int) { return row.cellHeight(); });
    // The dealers quote on a car once its quotes are asked for, so its row beneath moves on
    // from "等待报价".
    userOperationBaseViewController::listsBeneathChanged(this);
    // The choice names the car by its id under `carOrderId`, as the server expects.
    quotes->setSelectedCell(
        [carId = m_carId](const ListRow &row, NavigationController *, userOperationBaseViewController *list) {
            // Rows other than QuoteRow do nothing when tapped.
            const auto *quote = dynamic_cast<const QuoteRow *>(&row);
            if (!quote)
                return;
            list->choosePersonalPrice(
                QJsonObject{{u"quoteId"_s, quote->Id}, {u"carOrderId"_s, carId}, {u"mobileNo"_s, Config::getUserNo()}},
                ServerAddress::client(u"choiceQuote"_s));
        });
    pushOrDiscard(quotes);
}

int VMUploadCarController::numberOfSectionsInTableView(TableView *)
{
    return SellCarFormRows::SectionCount;
}

int VMUploadCarController::numberOfRowsInSection(TableView *, int section)
{
    return SellCarFormRows::numberOfRowsInSection(section);
}

QWidget *VMUploadCarController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // This cell is replaced on each showCar.
    if (indexPath.section == SellCarFormRows::PhotoSection)
        return m_photoCell;
    return m_rows->cellForRow(indexPath);
}

double VMUploadCarController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // The photo row takes photoRowHeight; SellCarFormRows sizes the other rows.
    return SellCarFormRows::heightForRow(indexPath, photoRowHeight());
}

double VMUploadCarController::heightForHeaderInSection(TableView *, int section)
{
    return SellCarFormRows::heightForHeaderInSection(section);
}

double VMUploadCarController::heightForFooterInSection(TableView *, int section)
{
    return SellCarFormRows::heightForFooterInSection(section);
}

QWidget *VMUploadCarController::viewForHeaderInSection(TableView *, int section)
{
    return SellCarFormRows::viewForHeaderInSection(section);
}

QWidget *VMUploadCarController::viewForFooterInSection(TableView *, int section)
{
    return SellCarFormRows::viewForFooterInSection(section);
}
