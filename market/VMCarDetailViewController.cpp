/*
 * The car-detail screen. It loads one car through carInfo and shows it in a four-section table
 * whose rows are widgets the screen builds and owns, with a footer chosen by the display type:
 * booking a viewing and paying a deposit, or choosing the car. viewDidLoad builds the table, the
 * background cards and the footer, then fetches the car. carInfoArrived stores the reply in
 * m_dataDic, parses it into m_car, builds the rows, shows the cards, reloads the table and enables
 * the footer. Booking and paying each check both m_bookingBusy and m_payment, so only one of them
 * runs at a time. A deposit first creates an order through lineBookingBuyCar and then pays it; the
 * order id stays in m_unpaidOrderId until the paid signal clears it.
 */
#include "market/VMCarDetailViewController.h"

#include "core/lists/userOperationBaseViewController.h"
#include "core/login/Config.h"
#include "core/login/LoginGate.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "core/refdata/TNProvinceCityDataManager.h"
#include "market/CarDetailEntries.h"
#include "market/VMCarListCell.h"
#include "platform/base/Application.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/CICarImagesCell.h"
#include "ui/RetryStateView.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/UIView+disabledTap.h"
#include "ui/VMControlsFactory.h"
#include "ui/carConfigretionSpotCell.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Must match the Section enum and the size of m_rows.
constexpr int SectionCount = 4;
enum Section : int { SectionPhotos, SectionFacts, SectionHighlights, SectionContent };
// Each of the 13 fact rows; the facts card behind them uses the same height.
constexpr double FactRowHeight = 44;
constexpr double HighlightsRowHeight = 300;
constexpr double ContentRowHeight = 126;
constexpr double SectionSpacing = 10;
// The fact values' right gap; the address label keeps the same gap on its right.
constexpr int ValueRightInset = 23;
// The address label starts here, clear of the row title.
constexpr int AddressLeft = 80;
constexpr int FooterHeight = 100;
constexpr int FooterButtonHeight = 48;
// Above this purchase-order state the deposit has been paid.
constexpr int DepositPaidAfterState = 29;

// bookThenPay compares the tapped button text with alipayTitle to pick the channel, so the buttons
// must use these same strings.
const QString alipayTitle = u"支付宝支付"_s;
const QString weChatTitle = u"微信支付"_s;
const QString carInfoFailedText = u"未请求到数据，请稍候再试"_s;
// Shown when a booking request fails on the network, both for a plain booking and for a booking
// made before a deposit.
const QString bookingNotSent = u"预约创建失败，请稍后再试"_s;

// Alipay's outcome for the order a deposit booked. Unpaid, the order stands: the message says
// so in the purchase-order forms' words rather than call the order failed.
PaymentMessages newOrderAlipayMessages()
{
    return {u"创建订单成功"_s, u"订单已创建，订金支付未成功，请重试"_s};
}

// The photo row: three quarters of the screen's width less its margins.
double photoRowHeight()
{
    // With a width of 375 this gives 0.75 × 359 = 269.25.
    return 0.75 * (Window::Width - 16);
}

// The value of a fact row: its right edge 23 points inside the cell's, centred vertically.
void placeLikeAValue(QWidget *view)
{
    // The frame uses the view's size hint rather than the size it is offered: in a 375×44 cell, a
    // hint of 80×20 gives QRect(272, 12, 80, 20).
    FrameConstraint::keep(view, [view](const QSize &cell, const QSize &) {
        const QSize size = view->sizeHint();
        return QRect(cell.width() - ValueRightInset - size.width(), (cell.height() - size.height()) / 2, size.width(),
                     size.height());
    });
}

} // namespace

VMCarDetailViewController::VMCarDetailViewController(QWidget *parent)
    : Screen(parent)
    , m_payment(new CheckoutPayment(this))
    , m_rows(SectionCount)
{
    // Once paid, the order is no longer one to pay again: the next deposit tap opens the contact
    // alert instead.
    connect(m_payment, &CheckoutPayment::paid, this, [this] { m_unpaidOrderId.clear(); });
}

VMCarDetailViewController::~VMCarDetailViewController() = default;

void VMCarDetailViewController::setCarListCell(std::unique_ptr<VMCarListCell> carListCell)
{
    // The screen takes ownership of the cell; chooseCarAction hands on only a raw pointer to it.
    m_carListCell = std::move(carListCell);
}

void VMCarDetailViewController::setDisplayDetailType(VMCarDetailDisplayType displayDetailType)
{
    m_displayDetailType = displayDetailType;
    // Before the view loads, loading makes the footer for the type set by then.
    if (isViewLoaded())
        showFooter();
}

void VMCarDetailViewController::viewDidLoad()
{
    setTitle(u"车辆详情"_s);

    m_collectionButton = new QAction(this);
    m_collectionButton->setObjectName(u"collectionButton"_s);
    connect(m_collectionButton, &QAction::triggered, this, &VMCarDetailViewController::collectCarAction);
    setRightBarItems({m_collectionButton});

    ViewStyle::setBackgroundColor(this, UIColor::backgroundColor());
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setSeparatorsVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);

    // A car that failed to arrive says so over the empty table, with a way to ask again.
    m_retryView = new RetryStateView(m_tableView->viewport());
    connect(m_retryView, &RetryStateView::retryRequested, this, &VMCarDetailViewController::fetchCarInfo);

    // The cards are made before the fetch starts but stay hidden until carInfoArrived.
    addCards();
    auto *header = new QWidget;
    // The header is one SectionSpacing high, which the card positions in addCards count on.
    header->resize(Window::Width, int(SectionSpacing));
    m_tableView->setTableHeaderView(header);
    showFooter();
    fetchCarInfo();
}

void VMCarDetailViewController::addCards()
{
    // Behind the four sections; their places follow from the fixed heights of the rows,
    // the table header and the section spacing.
    const double h0 = photoRowHeight();
    QWidget *photos = VMControlsFactory::backGroundViewWithHeight(h0);
    QWidget *facts = VMControlsFactory::backGroundViewWithRowHeight(FactRowHeight, VMCarDetailData::FactRowCount, {});
    QWidget *highlights = VMControlsFactory::backGroundViewWithHeight(HighlightsRowHeight);
    QWidget *content = VMControlsFactory::backGroundViewWithHeight(ContentRowHeight);
    // Photos start at 10 (header) + 10 (section header) = 20. Facts start at 20 + h0 + 10 + 10 =
    // h0 + 40. Highlights start at h0 + 40 + 13 × 44 + 20 = h0 + 632, and content at h0 + 632 +
    // 300 + 20 = h0 + 952.
    const QList<std::pair<QWidget *, double>> places = {
        {photos, 20}, {facts, h0 + 40}, {highlights, h0 + 632}, {content, h0 + 952}};
    for (const auto &[card, y] : places) {
        card->setParent(m_tableView->contentView());
        changeOriginY(card, y);
        // Lowering keeps each card beneath the rows placed over it.
        card->lower();
        // Until the car arrives the table has no rows for the cards to lie under.
        card->hide();
        m_cards.append(card);
    }
}

void VMCarDetailViewController::showFooter()
{
    QWidget *footer = nullptr;
    switch (m_displayDetailType) {
    case VMCarDetailDisplayTypeBooking:
        footer = bookingFooter();
        break;
    case VMCarDetailDisplayTypeChooseCar:
        footer = chooseCarFooter();
        break;
    }
    // Any other value leaves the footer, and the buttons kept for it, as they were.
    if (!footer)
        return;
    m_tableView->setTableFooterView(footer);
    // New buttons start disabled unless the car has already arrived.
    updateFooterButtons();
}

QWidget *VMCarDetailViewController::bookingFooter()
{
    auto *footer = new QWidget;
    footer->resize(Window::Width, FooterHeight);
    // With a width of 375 each button is 137 wide: booking at x 20, deposit at 375 − 20 − 137 =
    // 218.
    const int width = (Window::Width - 100) / 2;
    QPushButton *booking = VMControlsFactory::confirmButtonWithTitle(u"线下预约"_s);
    booking->setObjectName(u"bookingButton"_s);
    booking->setParent(footer);
    booking->setGeometry(20, 20, width, FooterButtonHeight);
    connect(booking, &QPushButton::clicked, this, &VMCarDetailViewController::bookingAction);
    QPushButton *deposit = VMControlsFactory::confirmButtonWithTitle(u"支付订金"_s);
    deposit->setObjectName(u"depositButton"_s);
    deposit->setParent(footer);
    deposit->setGeometry(Window::Width - 20 - width, 20, width, FooterButtonHeight);
    connect(deposit, &QPushButton::clicked, this, &VMCarDetailViewController::depositAction);
    m_footerButtons = {booking, deposit};
    for (QPushButton *button : std::as_const(m_footerButtons))
        onTapWhileDisabled(button, [this, button] { explainDisabledFooterButton(button); });
    return footer;
}

QWidget *VMCarDetailViewController::chooseCarFooter()
{
    auto *footer = new QWidget;
    footer->resize(Window::Width, FooterHeight);
    QPushButton *choose = VMControlsFactory::confirmButtonWithTitle(u"选中该车"_s);
    choose->setObjectName(u"chooseCarButton"_s);
    choose->setParent(footer);
    // The button spans the full width less 8 on each side.
    choose->setGeometry(8, 20, Window::Width - 16, FooterButtonHeight);
    connect(choose, &QPushButton::clicked, this, &VMCarDetailViewController::chooseCarAction);
    m_footerButtons = {choose};
    onTapWhileDisabled(choose, [this, choose] { explainDisabledFooterButton(choose); });
    return footer;
}

void VMCarDetailViewController::updateFooterButtons()
{
    // Nothing is booked, paid or chosen before the car is known: a deposit needs its
    // series level, and a level of 0 would ask for no money at all.
    const bool arrived = m_dataDic.has_value();
    for (QPushButton *button : std::as_const(m_footerButtons)) {
        const bool deposit = button->objectName() == u"depositButton";
        // For a car with level 0, booking is enabled and deposit stays off; the choose button
        // needs only the car.
        button->setEnabled(arrived && (!deposit || m_car.seriesLevelId > 0));
    }
}

void VMCarDetailViewController::explainDisabledFooterButton(const QPushButton *button)
{
    // Off while a booking or a payment runs, which the spinner says already.
    if (m_bookingBusy.isBusy() || m_payment->isBusy())
        return;
    if (!m_dataDic) {
        // While any request of the helper is pending, the tap only asks the user to wait.
        if (helper()->pendingCount() > 0) {
            VMControlsFactory::textOnlyHUD(u"正在获取车辆信息，请稍候"_s);
            return;
        }
        // The car's request failed or was refused: the tap asks for it again.
        VMControlsFactory::textOnlyHUD(u"未获取到车辆信息，正在重新获取"_s);
        fetchCarInfo();
        return;
    }
    // Once the car is known, only the deposit button can still be off for its own reason, a series
    // level of 0.
    if (button->objectName() == u"depositButton")
        VMControlsFactory::textOnlyHUD(u"该车暂不支持支付订金"_s);
}

void VMCarDetailViewController::fetchCarInfo()
{
    m_retryView->hide();
    // Both callbacks capture the token, so the busy state lasts until one of them runs.
    const BusyGuard::Token busy = m_loadBusy.begin(view());
    const QJsonObject params{
        {u"id"_s, m_carId},
        {u"mobileNo"_s, Config::getUserLoginState() ? Config::getUserNo() : QString()},
    };
    helper()->post(
        ServerAddress::client(u"carInfo"_s), params,
        [this, busy](const QJsonObject &reply) {
            // Both outcomes end the busy state before anything else.
            m_loadBusy.end();
            if (ServerReply::succeeded(reply)) {
                carInfoArrived(ServerReply::dataObject(reply));
                return;
            }
            const QString info = ServerReply::info(reply);
            // The server's own message is preferred; the fixed text stands in only when it sends
            // none.
            m_retryView->showMessage(info.isEmpty() ? carInfoFailedText : info, true);
        },
        [this, busy](const HttpError &) {
            m_loadBusy.end();
            // A network failure shows both a toast and the retry view.
            VMControlsFactory::textOnlyHUD(carInfoFailedText);
            m_retryView->showMessage(carInfoFailedText, true);
        });
}

void VMCarDetailViewController::carInfoArrived(const QJsonObject &data)
{
    // m_dataDic is set first because the row counts and the footer state depend on it.
    m_dataDic = data;
    m_car = VMCarDetailData::fromCarInfo(data, [](const QString &cityId) {
        return TNProvinceCityDataManager::sharedDataManager().cityNameByCityId(cityId);
    });
    setCollectTag(m_car.collected ? CollectTagCollected : CollectTagNotCollected);
    // The rows are built before the reload, since cellForRowAtIndexPath hands out the stored
    // widgets.
    buildRows();
    for (QWidget *card : std::as_const(m_cards))
        card->show();
    m_tableView->reloadData();
    updateFooterButtons();
}

void VMCarDetailViewController::buildRows()
{
    // The rows are the screen's: the table only borrows the ones it shows, so rows never
    // scrolled into view go with the screen, and rows of an earlier reply go now.
    for (const QList<QWidget *> &section : std::as_const(m_rows))
        qDeleteAll(section);
    // The photo section has a single row holding both image lists.
    m_rows[SectionPhotos] = {CICarImagesCell::cellWithTableView(m_tableView, m_car.thumbImages, m_car.hdImages)};

    // The labels are rebuilt in step with the fact rows, one entry per row.
    m_factValueLabels.clear();
    m_rows[SectionFacts].clear();
    for (int row = 0; row < VMCarDetailData::FactRowCount; ++row)
        m_rows[SectionFacts].append(factCell(row));

    auto *highlights = new carConfigretionSpotCell;
    highlights->setDisplayOnly(true);
    highlights->setSpotConfigArray(m_car.configureFlags);
    m_rows[SectionHighlights] = {highlights};

    QWidget *content = VMControlsFactory::blankCell();
    m_contentView = new QTextEdit(content);
    m_contentView->setObjectName(u"carContect"_s);
    m_contentView->setReadOnly(true);
    m_contentView->setFrameShape(QFrame::NoFrame);
    m_contentView->setFont(ViewStyle::systemFont(15));
    ViewStyle::setTextColor(m_contentView, UIColor::textColor());
    m_contentView->setPlainText(m_car.carContect);
    // Inset 8 from the cell's left and right, flush top and bottom.
    FrameConstraint::pinEdges(m_contentView, 8, 0, 8, 0);
    m_rows[SectionContent] = {content};
    for (const QList<QWidget *> &section : std::as_const(m_rows)) {
        for (QWidget *row : section) {
            // Parenting to the screen makes it their owner; they stay hidden until the table
            // places them.
            row->setParent(this);
            row->hide();
        }
    }
}

QWidget *VMCarDetailViewController::factCell(int row)
{
    // Titles and values both have FactRowCount entries, so row indexes them directly.
    QWidget *cell = VMControlsFactory::cellWithTitle(m_car.factTitles.at(row));
    const QString value = m_car.factValues.at(row);
    if (row == VMCarDetailData::FactMerchantPhone) {
        // The merchant's phone shows as a flat button that dials through callMerchantAction.
        m_phoneButton = new QPushButton(value, cell);
        m_phoneButton->setObjectName(u"phoneButton"_s);
        m_phoneButton->setFlat(true);
        m_phoneButton->setFont(ViewStyle::systemFont(13));
        ViewStyle::setFlatLook(m_phoneButton, {Qt::transparent, UIColor::textColor()});
        placeLikeAValue(m_phoneButton);
        connect(m_phoneButton, &QPushButton::clicked, this, &VMCarDetailViewController::callMerchantAction);
        // A null entry for the phone row keeps factValueLabel(row) aligned with row numbers.
        m_factValueLabels.append(nullptr);
        return cell;
    }
    QLabel *label = VMControlsFactory::detailLableOfTableViewCell();
    label->setParent(cell);
    label->setText(value);
    if (row == VMCarDetailData::FactMerchantAddress) {
        // The address wraps and spans from 80 on the left to 23 from the right, at full row
        // height.
        label->setWordWrap(true);
        FrameConstraint::pinEdges(label, AddressLeft, 0, ValueRightInset, 0);
    } else {
        placeLikeAValue(label);
    }
    m_factValueLabels.append(label);
    return cell;
}

QString VMCarDetailViewController::factTitle(int row) const
{
    // value() gives null for a row out of range or before the first reply, so the title is empty.
    const QWidget *cell = m_rows.at(SectionFacts).value(row);
    // Looks for a child QLabel named "cellTitleLabel"; a cell without one gives empty text.
    const auto *title = cell ? cell->findChild<QLabel *>(u"cellTitleLabel"_s) : nullptr;
    return title ? title->text() : QString();
}

QLabel *VMCarDetailViewController::factValueLabel(int row) const
{
    // Null for the phone row and for any row out of range.
    return m_factValueLabels.value(row);
}

int VMCarDetailViewController::numberOfSectionsInTableView(TableView *)
{
    return SectionCount;
}

int VMCarDetailViewController::numberOfRowsInSection(TableView *, int section)
{
    // Every section has 0 rows until the car arrives, so the table stays empty under the retry
    // view.
    return m_dataDic ? int(m_rows.value(section).size()) : 0;
}

QWidget *VMCarDetailViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Null for an index outside the stored rows.
    return m_rows.value(indexPath.section).value(indexPath.row);
}

double VMCarDetailViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    switch (Section(indexPath.section)) {
    case SectionPhotos:
        return photoRowHeight();
    case SectionFacts:
        return FactRowHeight;
    case SectionHighlights:
        return HighlightsRowHeight;
    case SectionContent:
        return ContentRowHeight;
    }
    // Reached only for a section outside the enum.
    return 0;
}

double VMCarDetailViewController::heightForHeaderInSection(TableView *, int)
{
    return SectionSpacing;
}

double VMCarDetailViewController::heightForFooterInSection(TableView *, int)
{
    return SectionSpacing;
}

void VMCarDetailViewController::setCollectTag(int tag)
{
    m_collectTag = tag;
    // Any tag other than the two known ones shows no icon.
    switch (tag) {
    case CollectTagNotCollected:
        m_collectionButton->setIcon(Images::imageNamed(u"notCollect.png"_s));
        break;
    case CollectTagCollected:
        m_collectionButton->setIcon(Images::imageNamed(u"collected.png"_s));
        break;
    default:
        m_collectionButton->setIcon(QIcon());
        break;
    }
}

void VMCarDetailViewController::collectCarAction()
{
    // Login is ensured first, and a tap while a favourite request is running is ignored.
    if (!LoginGate::loggedInOrLogIn(this) || m_collectBusy.isBusy())
        return;
    // Only a car known not to be a favourite is added; any other state takes it off.
    const bool collect = m_collectTag == CollectTagNotCollected;
    const QJsonObject params{{u"id"_s, m_carId}, {u"mobileNo"_s, Config::getUserNo()}};
    // The guard covers the collection button for as long as the request runs.
    const BusyGuard::Token busy = m_collectBusy.begin(nullptr, {m_collectionButton});
    helper()->post(
        ServerAddress::client(collect ? u"collectCar"_s : u"cancleCollectCar"_s), params,
        [this, collect, busy](const QJsonObject &reply) {
            m_collectBusy.end();
            // A refused reply leaves the tag and the icon unchanged and shows nothing.
            if (!ServerReply::succeeded(reply))
                return;
            // The icon changes only after the server agrees.
            setCollectTag(collect ? CollectTagCollected : CollectTagNotCollected);
            VMControlsFactory::textOnlyHUD(collect ? u"收藏车辆成功"_s : u"取消收藏车辆成功"_s);
            // The favourites list this car was opened from follows.
            userOperationBaseViewController::listsBeneathChanged(this);
        },
        [this, collect, busy](const HttpError &) {
            m_collectBusy.end();
            if (collect) {
                VMControlsFactory::textOnlyHUD(u"收藏失败，请稍后再试"_s);
            } else {
                VMControlsFactory::textOnlyHUD(u"取消收藏失败，请稍后再试"_s);
            }
        });
}

void VMCarDetailViewController::bookingAction()
{
    // Nothing happens before the car arrives or while a booking or payment is running.
    if (!m_dataDic || m_bookingBusy.isBusy() || m_payment->isBusy())
        return;
    // A deposit's order books the car as well.
    if (!m_orderId.isEmpty() || !m_unpaidOrderId.isEmpty()) {
        VMControlsFactory::textOnlyHUD(u"您已经预约过该车辆！"_s);
        return;
    }
    // The "already booked" check comes before login, so it can show even when logged out.
    if (!LoginGate::loggedInOrLogIn(this))
        return;
    presentViewController(VMCarDetailContactAlert::alertWithTitle(
                              u"线下预约"_s, u"请完善您的联系方式"_s, {u"确认预约"_s},
                              [this](const QString &, const VMCarDetailContactAlert::Contact &contact) {
                                  // Checked again at the tap, since another booking or payment may
                                  // have started while the alert was open.
                                  if (m_bookingBusy.isBusy() || m_payment->isBusy())
                                      return;
                                  const BusyGuard::Token busy =
                                      m_bookingBusy.begin(view(), {m_footerButtons.cbegin(), m_footerButtons.cend()});
                                  helper()->post(
                                      ServerAddress::client(u"lineBookingBuyCar"_s), bookingParams(contact),
                                      [this, busy](const QJsonObject &reply) {
                                          m_bookingBusy.end();
                                          if (!ServerReply::succeeded(reply)) {
                                              // Shows the server's message, which may be empty
                                              // text.
                                              VMControlsFactory::textOnlyHUD(ServerReply::info(reply));
                                              return;
                                          }
                                          VMControlsFactory::textOnlyHUD(u"预约创建成功"_s);
                                          // After a successful booking the screen returns to the
                                          // root of its navigation.
                                          popToRoot(this);
                                      },
                                      [this, busy](const HttpError &) {
                                          m_bookingBusy.end();
                                          VMControlsFactory::textOnlyHUD(bookingNotSent);
                                      });
                              },
                              m_typedContact),
                          true);
}

void VMCarDetailViewController::depositAction()
{
    // A level of 0 or below is refused here too, since the amount is level × 1000.
    if (!m_dataDic || m_car.seriesLevelId <= 0 || m_bookingBusy.isBusy() || m_payment->isBusy())
        return;
    if (!LoginGate::loggedInOrLogIn(this))
        return;
    if (!m_orderId.isEmpty()) {
        // With the threshold of 29, state 30 counts as already paid, while 25 gets the payment
        // alert.
        if (m_orderState > DepositPaidAfterState)
            VMControlsFactory::textOnlyHUD(u"已支付过订金！"_s);
        else
            payExistingOrder(m_orderId, {u"支付订金成功"_s, u"支付订金失败，请重试"_s});
        return;
    }
    // The car was booked by a deposit left unpaid: that order is paid, the car not booked again.
    if (!m_unpaidOrderId.isEmpty()) {
        // This order came from a deposit booking, so Alipay's messages use the new-order wording.
        payExistingOrder(m_unpaidOrderId, newOrderAlipayMessages());
        return;
    }
    const auto chosen = [this](const QString &button, const VMCarDetailContactAlert::Contact &contact) {
        bookThenPay(button, contact);
    };
    presentViewController(VMCarDetailContactAlert::alertWithTitle(u"支付订金"_s, u"请完善您的联系方式及选择付款方式"_s,
                                                                  {alipayTitle, weChatTitle}, chosen, m_typedContact),
                          true);
}

void VMCarDetailViewController::payExistingOrder(const QString &orderId, const PaymentMessages &alipayMessages)
{
    // Offers a channel for an order that already exists; cancel does nothing.
    AlertController *alert = AlertController::alertControllerWithTitle(u"提示"_s, u"请选择支付方式"_s);
    alert->addAction({alipayTitle, AlertActionStyle::Default,
                      [this, orderId, alipayMessages] { pay(orderId, PaymentFlow::Channel::Alipay, alipayMessages); }});
    alert->addAction(
        {weChatTitle, AlertActionStyle::Default, [this, orderId] { pay(orderId, PaymentFlow::Channel::WeChat); }});
    alert->addAction({u"取消"_s, AlertActionStyle::Cancel, {}});
    presentViewController(alert, true);
}

void VMCarDetailViewController::bookThenPay(const QString &button, const VMCarDetailContactAlert::Contact &contact)
{
    if (m_bookingBusy.isBusy() || m_payment->isBusy())
        return;
    const PaymentFlow::Channel channel =
        button == alipayTitle ? PaymentFlow::Channel::Alipay : PaymentFlow::Channel::WeChat;
    // Busy from this tap until the payment app has answered: nothing is booked or paid twice.
    const BusyGuard::Token busy = m_payment->begin({m_footerButtons.cbegin(), m_footerButtons.cend()});
    helper()->post(
        ServerAddress::client(u"lineBookingBuyCar"_s), bookingParams(contact),
        [this, busy, channel](const QJsonObject &reply) {
            if (!ServerReply::succeeded(reply)) {
                m_payment->end();
                VMControlsFactory::textOnlyHUD(ServerReply::info(reply));
                return;
            }
            // Only a non-empty text orderId is accepted; a number or a missing value is treated as
            // a failed order.
            const QJsonValue orderId = ServerReply::dataObject(reply).value(u"orderId"_s);
            if (!orderId.isString() || orderId.toString().isEmpty()) {
                m_payment->end();
                VMControlsFactory::textOnlyHUD(u"创建订单失败，请重试"_s);
                return;
            }
            // Kept until paid: a cancelled or failed payment leaves the car booked, and the
            // next deposit pays this order instead of booking the car again.
            m_unpaidOrderId = orderId.toString();
            // The payment continues within the busy state begun here, so pay sees isBusy and does
            // not begin another.
            pay(m_unpaidOrderId, channel, newOrderAlipayMessages());
        },
        [this, busy](const HttpError &) {
            m_payment->end();
            VMControlsFactory::textOnlyHUD(bookingNotSent);
        });
}

QJsonObject VMCarDetailViewController::bookingParams(const VMCarDetailContactAlert::Contact &contact)
{
    // The contact is remembered for the next alert, even if the request then fails.
    m_typedContact = contact;
    return {
        {u"carId"_s, m_carId},
        {u"name"_s, contact.name},
        {u"sex"_s, contact.sex},
        {u"phoneNo"_s, contact.phoneNo},
        {u"mobileNo"_s, Config::getUserNo()},
        {u"payMentState"_s, 0},
    };
}

void VMCarDetailViewController::pay(const QString &orderId, PaymentFlow::Channel channel,
                                    const PaymentMessages &alipayMessages)
{
    PaymentOrder order;
    order.payType = RJPayTypeCarDeposit;
    order.orderId = orderId;
    // Level 3 gives "3000".
    order.amount = VMCarDetailData::depositAmount(m_car.seriesLevelId);
    order.productName = u"买车订金"_s;
    // The pay type's number followed by "|0".
    order.productDescription = QString::number(RJPayTypeCarDeposit) + u"|0"_s;
    order.mobileNo = Config::getUserNo();
    const PaymentMessages messages = channel == PaymentFlow::Channel::Alipay
        ? alipayMessages
        : PaymentMessages{u"订单创建成功！"_s, u"支付未成功，请重试！"_s};
    // A channel chosen for an order that exists: busy from that tap.
    const BusyGuard::Token busy =
        m_payment->isBusy() ? nullptr : m_payment->begin({m_footerButtons.cbegin(), m_footerButtons.cend()});
    m_payment->pay(order, channel, messages);
}

void VMCarDetailViewController::callMerchantAction()
{
    // The number is the phone row's value, which is empty when the reply had no text phone.
    const QString phone = m_car.factValues.value(VMCarDetailData::FactMerchantPhone);
    if (phone.isEmpty())
        return;
    // The number is the URL's path, so nothing in it can reach another part of the URL.
    QUrl url;
    url.setScheme(u"tel"_s);
    url.setPath(phone);
    Application::sharedApplication()->openURL(url);
}

void VMCarDetailViewController::chooseCarAction()
{
    // Choosing needs both the car and the list cell set through setCarListCell.
    if (!m_dataDic || !m_carListCell)
        return;
    CarDetailEntries::ChosenCar car;
    // A raw pointer; the screen keeps ownership of the cell.
    car.intentCarCell = m_carListCell.get();
    car.norBrandId = m_car.norBrandId;
    car.norSeriesId = m_car.norSeriesId;
    car.norModelId = m_car.norModelId;
    car.carId = m_carId;
    // The level is passed as it stands, 0 included.
    car.level = m_car.seriesLevelId;
    CarDetailEntries::usedCarOrder().open(this, car);
}
